#pragma once
// TidaTable: an open table (records, named table streams, locks, table
// information). TidaQuery: the read-only result of one SQL statement. Both
// are abstract; a driver derives them and does the engine work. Both are
// made only by their database (TableOpen, ExecQuery).
#include "kernel/ida/IdaDataSource.h"
#include "kernel/ida/IdaSession.h"

class TidaTable : public TidaDataSource, public virtual IidaTable
{
public:
    // The base keeps Database, Name, Password and StoredProc; the driver's
    // constructor opens (or creates, or restructures) the table, calls
    // SetDefinitions, sets FStateOptions and FAuthenticVersion, and raises
    // EidaException on failure.
    TidaTable(const IidaDatabasePtr& Database, const QString& Name, const QString& Password,
              const TidaStoredProcedure& StoredProc);

    TidaTableStateOptions GetStateOptions() const override { return FStateOptions; }
    TVersion GetAuthenticVersion() const override { return FAuthenticVersion; }
    // A driver without repair marks has nothing to clear.
    bool RepairDone() override { return true; }
    QString GetComment() override;
    void SetComment(const QString& Value) override;
    QString GetCommentValue(const QString& Name) override;
    void SetCommentValue(const QString& Name, const QString& Value) override;
    IStreamPtr GetTableStreams() override;
    void SetTableStreams(const IStreamPtr& Data) override;
    bool RecordWrite(const void* Rec) override;
    void TableStreamClear() override;
    // A second cursor of the same class: same active index and filters, never exclusive.
    IidaDataSourcePtr Duplicate() override;
    // Reads by area through the passes' conditions as a filter and a walk
    // along the order index: every driver can answer them so; a store with a
    // spatial index answers them faster.
    bool AreaReadOpen(const TidaAreaRead& Read) override;
    void AreaReadClose() override;
    bool SpatialIndexEnsure(const TidaSpatialIndexDesc&) override { return true; }
    bool SpatialIndexRows(const TidaSpatialIndexDesc&, TidaSpatialIndexRows&) override;
    // Whether a range limits the records now, for diagnostics and tests.
    bool RangeActive() const { return FActiveRange; }

protected:
    TidaTableStateOptions FStateOptions;
    TVersion FAuthenticVersion;
    bool FActiveRange = false;
    // The name of the filter that a read by area applies.
    static const QString AreaFilterName;
    // Applies a read by area's condition (with the read's own filter) and
    // stands before its first record in its direction; the order index is
    // already chosen.
    bool AreaReadStart(const QString& Condition, const TidaAreaRead& Read);
};

class TidaQuery : public TidaDataSource, public virtual IidaQuery
{
public:
    // The base names the query "TidaQuery(<identity>)" and keeps the
    // passwords and the statement; the driver runs it and fills the fields
    // and row counts, raising EidaException on failure.
    TidaQuery(const IidaDatabasePtr& Database, const QString& Passwords, const QString& Query,
              int Timeout);

    QString GetQuery() const override { return FQuery; }
    int GetRowsAffected() const override { return FRowsAffected; }
    int GetRowsReaded() const override { return FRowsReaded; }
    IXmlDocumentPtr XML(const QString& RootNodeName, bool FldDesc, bool BinRec) override;

protected:
    QString FQuery;
    int FRowsAffected = 0;
    int FRowsReaded = 0;
};
