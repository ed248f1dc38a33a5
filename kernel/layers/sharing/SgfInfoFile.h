#pragma once
// The table SfgInfo of the configuration database: one row per sharing of
// the application, with its name, whether it is in use and its definition
// as the text form of a configuration store. The sharing layer opens it to
// read the sharings, the administration dialog to rewrite them all under the
// table lock. Main thread of the registry that holds the database manager.
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/layers/sharing/SgfInfoTable.h"

#include <QList>
#include <QString>

// One row as stored; Cfg is null for a row without a definition.
struct TSgfInfo
{
    QString SharingName;
    bool Use = false;
    IStreamPtr Cfg;
};
using TSgfInfoArray = QList<TSgfInfo>;

class TSgfInfoFile : public TIdaFile
{
public:
    using TIdaFile::TIdaFile;

    static inline const QString TableName = sgfinfotable::TableName;
    static constexpr TVersion TableVersion = sgfinfotable::TableVersion;
    static constexpr int32_t TableRecordSize = sgfinfotable::TableRecordSize;
    static constexpr int MaxNameLength = sgfinfotable::MaxNameLength;
    static const TidaFields& Fields() { return sgfinfotable::Fields(); }
    static const TidaIndices& Indices() { return sgfinfotable::Indices(); }
    static TidaTableInfo TableInfo(uint32_t Owner, const QString& AppName)
    {
        return sgfinfotable::TableInfo(Owner, AppName);
    }
    // The options of the layer's open; the administration opens without
    // restructuring, so that it never changes a table another program uses.
    static TidaTableOpenOptions OpenOptions(bool ForAdministration);

    // Opens the table of the configuration database the client names,
    // creating it when missing. Null with Error when it cannot
    // (idaNotImplemented without the database manager or the client).
    static std::shared_ptr<TSgfInfoFile> Open(bool ForAdministration, TIdaError& Error);
    // The same, and a failure shown as the common open error.
    static std::shared_ptr<TSgfInfoFile> OpenOrReport(bool ForAdministration);
    // Shows the open error of the table with the database's name.
    static void ReportOpenError(const TIdaError& Error);

    // Every row, by name without regard to case.
    bool ReadAll(TSgfInfoArray& Rows);
    // Replaces every row by Rows in one transaction: on any failure the
    // rows before stay and false is returned (the reason in
    // WriteErrorText). An empty Rows leaves the table empty.
    bool WriteAll(const TSgfInfoArray& Rows);
    // The engine's lock of the table, seen by every other process and
    // session; false while another one holds it.
    bool Lock();
    void Unlock();
    QString WriteErrorText() const { return FLastErrorText; }
    // The table itself; null when it is not open.
    IidaTablePtr Table() const { return FTable; }

    // The definition of a row: empty when the row carries none.
    static IMapCfgStoragePtr DefinitionOf(const TSgfInfo& Row);
    // The stored form of a definition.
    static IStreamPtr DefinitionStream(const IMapCfgStoragePtr& Definition);

private:
    QString FLastErrorText;
    bool FLocked = false;
};
using TSgfInfoFilePtr = std::shared_ptr<TSgfInfoFile>;
