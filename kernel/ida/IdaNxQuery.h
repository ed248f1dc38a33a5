#pragma once
// The embedded-engine query: one SQL statement of the system's dialect run
// through a database of the engine driver, its rows offered as a read-only
// data source that moves, reads single records and batches, keeps bookmarks
// and filters, but has no indices, keys or ranges.
#include "kernel/ida/IdaNxDriver.h"
#include "platform/engine/SqlQuery.h"

class TidaNexusQuery : public TidaQuery
{
public:
    // Runs Query on Database; Passwords (comma text) open the tables it names
    // for the time of the run. Failures raise EidaException idaSqlCannotAlloc,
    // idaSqlCannotPrepare or idaSqlCannotExec with the engine's answer.
    // With ReadOnly, text of more than one statement and a statement that
    // the store does not report as only reading are refused before the run
    // (idaSqlCannotPrepare with nxeStatementRefused).
    TidaNexusQuery(const IidaDatabasePtr& Database, const QString& Passwords, const QString& Query, int Timeout,
                   bool ReadOnly = false);
    ~TidaNexusQuery() override;

    int GetTimeout() const override;
    void SetTimeout(int Value) override;
    int GetRecordCount() override;
    void SetActiveIndex(const QString& Value) override;
    TidaDataSet* GetDataSet() override;
    int GetBookmarkSize() override;
    IidaDataSourcePtr Duplicate() override;
    // A query has no cursor-change notification and copies to no table.
    TRecReadProc GetOnCursorChange() const override { return nullptr; }
    void SetOnCursorChange(const TRecReadProc&) override {}
    bool CopyToTable(const QString&, const QString&, const QString&, const TidaIndices&,
                     const TidaTableInfo&) override
    {
        return false;
    }

    bool First() override;
    bool Last() override;
    bool Next() override;
    bool Prior() override;
    bool Move(int Count) override;
    bool Seek(const void* Rec, bool SearchEqual, int FieldCount, TidaTableReadingDirection Direction) override;
    bool SeekF(const QVariantList& Fields, bool SearchEqual) override;
    bool RecordFind(void* Rec, bool WithBlobs, int FieldCount) override;
    bool RecordFindF(const QVariantList& Fields, void* Rec, bool WithBlobs) override;
    bool RecordRead(void* Rec, bool WithBlobs) override;
    bool RecordReadBlobs(void* Rec, const QStringList& BlobFields) override;
    bool RecordsRead(void* Recs, int RecCount, int& RecRead, bool WithBlobs,
                     TidaTableReadingDirection Direction) override;
    bool GetBookmark(QByteArray& Bookmark) override;
    bool SetToBookmark(const QByteArray& Bookmark) override;
    bool RangeApply(const void* Rec1, const void* Rec2, int FieldCount1, int FieldCount2) override;
    bool RangeApplyF(const QVariantList& Fields1, const QVariantList& Fields2) override;
    void RangeClear() override;
    bool FilterApply(const QString& Name, const QString& Definition) override;
    bool FilterRemove(const QString& Name) override;

    // The engine's result cursor (null for a statement without result set).
    TEngineSqlQuery* EngineQuery() { return FCursor.get(); }

private:
    // A copy over the same result set (Duplicate).
    TidaNexusQuery(const TidaNexusQuery& Source, std::unique_ptr<TEngineSqlQuery> Cursor);
    void FieldsFromDictionary();
    bool NoResult();
    bool NoKeys();
    void Land();
    // First (forward) or Last; Next (forward) or Prior.
    bool ToEnd(bool Forward);
    bool Step(bool Forward);
    // The row the cursor stands on into Rec.
    bool ReadCurrent(void* Rec, bool WithBlobs, const QStringList& BlobFields);
    bool Fail(TidaErrorNumber Number, TnxResult Code);

    std::unique_ptr<TEngineSqlQuery> FCursor;
    bool FHasBlobs = false;
    bool FCanModify = false;
    bool FReadRecsStop = false;
    TNxStatusPos FStatusPos;
};
