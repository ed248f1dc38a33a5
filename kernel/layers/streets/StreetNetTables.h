#pragma once
// What the tables of the street-network database share: the way their
// fields and browser columns are written down, the three ways a table is
// reached (attached, opened, opened with the owner's data), the history
// stamps of a write, the documents-link table they count documents in, and
// the display values of the columns every one of them has (cadastre,
// district, users).
//
// Main thread only, as the tables themselves.
#include "kernel/base/IdaDefs.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/UserRecords.h"
#include "kernel/base/services/Asc.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

namespace streetnet {

TidaField Field(const char* Name, const char* OldName, TidaFieldType Type, int Size, TidaFieldMode Mode,
                const char* Caption);

// One browser column; what is not given takes the neutral default.
struct TColumn
{
    const char* Name;
    TWizardDataType Type;
    TWizardVisible Visible;
    const char* LinkIndex;
    int Width;
    TWizardAlignment Alignment;
    TAgregationType Agregation;
    TWizardFind Find = wfNone;
    bool DefaultIndex = false;
    int Position = 0;
    bool ReadOnly = false;
    const char* Params = "";
};
TWizardField Column(const TColumn& c);
TWizardFields Columns(std::initializer_list<TColumn> List);

// The four fields of a graphic object's identifier (kind, level,
// specif code and number, the number with NumberOldName and
// NumberCaption) that the tables of the network's objects begin with, and
// their columns, shown as Visible says, the number's going by the index
// "Idt".
TidaFields IdtFields(const char* NumberOldName, const char* NumberCaption);
TWizardFields IdtColumns(TWizardVisible Visible);
// The identifier to and from the four identifier fields from First on.
void WriteIdt(IidaDataSource& Table, void* Record, int First, const TGrfIdt& Idt);
TGrfIdt ReadIdt(IidaDataSource& Table, const void* Record, int First);

// The four history fields (creation time and user, update time and user)
// every table of the database stores in this order, and their columns.
TidaFields HistoryFields();
TWizardFields HistoryColumns();
// The calculated "Select" and "Documents" fields every table ends with, and
// their columns.
TidaFields SelectDocumentsFields();
TWizardFields SelectDocumentsColumns();
// The history stamps to and from the four history fields from First on.
void WriteHistory(IidaDataSource& Table, void* Record, int First, const THistoryRec& History);
void ReadHistory(IidaDataSource& Table, const void* Record, int First, THistoryRec& History);

// Update stamps of the logged-in user and the server's time when SetHistory
// is set, each only when its service is there.
void StampHistory(THistoryRec& History, bool SetHistory);
// A new record's creation stamps: those of the update when SetHistory is set.
void CreationFromUpdate(THistoryRec& History, bool SetHistory);

// The record memory of Rec added to the table; AddFailed (when not empty)
// logged as an error when the store refuses it.
template <class TRec, class TToRecord>
bool AddRecord(const IidaTablePtr& Table, const TRec& Rec, TToRecord ToRecord, const QString& AddFailed)
{
    TidaRecordBuffer record(Table);
    ToRecord(Rec, record.Data());
    const bool added = Table->RecordAdd(record.Data());
    if (!added && !AddFailed.isEmpty())
        WriteLogLine(mtErr, AddFailed);
    return added;
}

// Rec read by ToRec from the record of Key on the active index; false when
// the table has no such record.
template <class TRec, class TToRec>
bool ReadRecord(const IidaTablePtr& Table, const QVariantList& Key, TRec& Rec, TToRec ToRec)
{
    TidaRecordBuffer record(Table);
    if (!Table->RecordFindF(Key, record.Data(), true))
        return false;
    ToRec(record.Data(), Rec);
    return true;
}

// The same on the index Index, which stays the active one.
template <class TRec, class TToRec>
bool ReadRecord(const IidaTablePtr& Table, const QString& Index, const QVariantList& Key, TRec& Rec, TToRec ToRec)
{
    Table->SetActiveIndex(Index);
    return ReadRecord(Table, Key, Rec, ToRec);
}

// Rec with its update stamped (and its creation, as it is new) added.
template <class TRec, class TToRecord>
bool AddStamped(const IidaTablePtr& Table, TRec Rec, bool SetHistory, TToRecord ToRecord, const QString& AddFailed)
{
    StampHistory(Rec.History, SetHistory);
    CreationFromUpdate(Rec.History, SetHistory);
    return AddRecord(Table, Rec, ToRecord, AddFailed);
}

// Rec with its update stamped written over the record of Key on the active
// index, or added with its creation stamped when there is none; the texts
// (when not empty) logged when the store refuses the change.
template <class TRec, class TToRecord>
bool WriteStamped(const IidaTablePtr& Table, TRec Rec, bool SetHistory, const QVariantList& Key, TToRecord ToRecord,
                  const QString& ModifyFailed, const QString& AddFailed)
{
    StampHistory(Rec.History, SetHistory);
    if (Table->SeekF(Key, true)) {
        TidaRecordBuffer record(Table);
        ToRecord(Rec, record.Data());
        const bool modified = Table->RecordModify(record.Data(), true);
        if (!modified && !ModifyFailed.isEmpty())
            WriteLogLine(mtErr, ModifyFailed);
        return modified;
    }
    CreationFromUpdate(Rec.History, SetHistory);
    return AddRecord(Table, Rec, ToRecord, AddFailed);
}

// Puts back the index that was active when it was made.
class TKeepIndex
{
public:
    explicit TKeepIndex(IidaTable& Table) : FTable(Table), FIndex(Table.GetActiveIndex()) {}
    ~TKeepIndex() { FTable.SetActiveIndex(FIndex); }
    TKeepIndex(const TKeepIndex&) = delete;
    TKeepIndex& operator=(const TKeepIndex&) = delete;

private:
    IidaTable& FTable;
    QString FIndex;
};

// Deletes the records of the table that pass Condition (a condition of the
// program's own, never typed text), applied as the filter Name and removed
// again; false when the filter or the delete fails.
bool DeleteFiltered(IidaTable& Table, const QString& Name, const QString& Condition);

// The condition of the texts of Column that begin with Prefix, letter by
// letter and without regard to case: a key range cannot give them, since
// under the store's collation "ch" is a letter of its own after "h", so
// "Náchod" lies outside any range of names from "Nác". The prefix's
// wildcards stand for themselves.
QString BeginsWith(const QString& Column, const QString& Prefix);

// Every record of the table under its active index and filter from the
// first, read in blocks with only Fields filled, handed to Each.
void EachRecordInBlocks(IidaTable& Table, const QList<int>& Fields, const std::function<void(const void* Rec)>& Each);

// The documents-link table TableName of the database (the street network's
// when empty), null without the documents subsystem.
IDocumentLinkFilePtr AttachDocs(const QString& DatabaseName, const QString& TableName = QString());
// Documents linked to the identifier: every type, any topic; 0 without the
// table.
int CountDocs(const IDocumentLinkFilePtr& Docs, const TGrfIdt& Idt);

// The display value of a coded column: the name of code Value among Names;
// Value left as it came for a code past them.
template <class TNames>
void NameOfCode(QVariant& Value, const TNames& Names)
{
    const int code = Value.toInt();
    if (code >= 0 && code < int(std::size(Names)))
        Value = Names[size_t(code)];
}

// The display value of a column every table of the database has: the
// cadastre's and the district's names from their layers, the names of the
// users of the stamps. False, with Value left as it came, for any other
// column (LowerName is the column's name in lower case).
bool CommonValue(const QString& LowerName, QVariant& Value);

// The display value of a point table's position columns: "x" and "y" (the
// fields XField and YField, stored in millimetres) in metres, "rotation" in
// the user's angle format, "latitude" and "longitude" in WGS-84 degrees.
// False, with Value left as it came, for any other column.
bool PositionValue(IidaDataSource& Table, const void* Rec, int XField, int YField, const QString& LowerName,
                   QVariant& Value);

// The three ways of reaching a table of the database: null (and
// idaNotImplemented from the Opens) without the registry's database
// manager, reported under Caller. Attach opens at the first operation and
// gives the table back when idle; the Opens open at once and report a
// failure through Error, the second adding ooCanRestructure to Options.
template <class TFile>
struct TTableAccess
{
    QString Caller;
    const TidaFields& Fields;
    const TidaIndices& Indices;
    TidaTableInfo (*Info)(uint32_t Owner, const QString& AppName);
    TidaTableOpenOptions Options;

    std::shared_ptr<TFile> Attach(const QString& DatabaseName, const QString& TableName) const
    {
        if (!CheckMapInterfaces(Caller, cmiIda))
            return nullptr;
        const std::shared_ptr<IidaManager> ida = Map->GetIda();
        const IAscPtr asc = Map->GetAsc();
        return TIdaFile::Attach<TFile>(ida->GetSession(ida->GetDefaultSession()), DatabaseName, TableName, QString(),
                                       Fields, Indices,
                                       Info(asc ? asc->GetAppOwner() : 0, asc ? asc->GetAppName() : QString()),
                                       Options);
    }
    std::shared_ptr<TFile> Open(const QString& DatabaseName, const QString& TableName, TIdaError& Error) const
    {
        Error = TIdaError(idaNotImplemented);
        if (!CheckMapInterfaces(Caller, cmiIda))
            return nullptr;
        const IAscPtr asc = Map->GetAsc();
        return Open(Map->GetIda()->GetDefaultSession(), DatabaseName, TableName, asc ? asc->GetAppOwner() : 0,
                    asc ? asc->GetAppName() : QString(), Options, Error);
    }
    std::shared_ptr<TFile> Open(const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                                uint32_t Owner, const QString& AppName, TidaTableOpenOptions OpenOptions,
                                TIdaError& Error) const
    {
        Error = TIdaError(idaNotImplemented);
        if (!CheckMapInterfaces(Caller, cmiIda))
            return nullptr;
        try {
            Error = TIdaError();
            return TIdaFile::Open<TFile>(Map->GetIda()->GetSession(SessionName), DatabaseName, TableName, QString(),
                                         Fields, Indices, Info(Owner, AppName), OpenOptions + ooCanRestructure,
                                         Error);
        } catch (const std::exception& e) {
            Error = ExceptionToIdaError(e);
            return nullptr;
        }
    }
};

// The first Open of a table whose owner and application's name must come
// from the server client: without the client or the database manager null
// and idaNotImplemented, reported under the access's caller.
template <class TFile>
std::shared_ptr<TFile> OpenWithAsc(const TTableAccess<TFile>& Access, const QString& DatabaseName,
                                   const QString& TableName, TIdaError& Error)
{
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(Access.Caller, cmiAsc | cmiIda))
        return nullptr;
    return Access.Open(DatabaseName, TableName, Error);
}

// The bounds of the key ranges that take every value of a key field; the
// lower one is deliberately not the smallest 32-bit integer.
inline constexpr int32_t RangeLow = -2147483647;
inline constexpr int32_t RangeHigh = 2147483647;

// What a table of the database is stored as: its type, version and record
// size, and whether closing it lets its documents-link table go as well.
struct TTableKind
{
    TidaFileType Type;
    TVersion Version;
    int32_t RecordSize;
    bool ReleaseDocsOnClose = false;
};

// A table of the database answering TIntf, reached in the three ways above
// as TFile describes it (its RegistryCaller, Fields, Indices and Kind), with
// the documents-link table of the same database attached.
template <class TFile, class TIntf>
class TStreetNetFile : public TIdaFile, public virtual TIntf
{
public:
    using TIdaFile::TIdaFile;

    static TidaTableInfo TableInfo(uint32_t Owner, const QString& AppName)
    {
        return TidaTableInfo::Make(TFile::Kind.Type, TFile::Kind.Version, TFile::Kind.RecordSize, Owner, AppName);
    }
    // Closes the table, then, where the kind says so, the documents-link
    // table, which is released.
    void Close() override
    {
        TIdaFile::Close();
        if constexpr (TFile::Kind.ReleaseDocsOnClose)
            FDocFile.reset();
    }

    static std::shared_ptr<TIntf> Attach(const QString& DatabaseName, const QString& TableName)
    {
        return Made(Access().Attach(DatabaseName, TableName));
    }
    static std::shared_ptr<TIntf> Open(const QString& DatabaseName, const QString& TableName, TIdaError& Error)
    {
        return Made(Access().Open(DatabaseName, TableName, Error));
    }
    static std::shared_ptr<TIntf> Open(const QString& SessionName, const QString& DatabaseName,
                                       const QString& TableName, uint32_t Owner, const QString& AppName,
                                       TidaTableOpenOptions Options, TIdaError& Error)
    {
        return Made(Access().Open(SessionName, DatabaseName, TableName, Owner, AppName, Options, Error));
    }
    static TidaTableOpenOptions OpenOptions() { return IdaTableChecks({ooCanRestructure}); }
    // A table of the session opened at once as this table but with Fields
    // (a copy that leaves out calculated fields): the failure in Error.
    static std::shared_ptr<TIntf> OpenFields(const QString& SessionName, const QString& DatabaseName,
                                             const QString& TableName, const TidaFields& Fields,
                                             const TidaTableInfo& Info, TidaTableOpenOptions Options,
                                             TIdaError& Error)
    {
        Error = TIdaError(idaNotImplemented);
        if (!CheckMapInterfaces(TFile::RegistryCaller(), cmiIda))
            return nullptr;
        return Made(TIdaFile::Open<TFile>(Map->GetIda()->GetSession(SessionName), DatabaseName, TableName, QString(),
                                          Fields, TFile::Indices(), Info, Options, Error));
    }

protected:
    // Within one unit of work, the record of Key on Index (the active index
    // when Index is empty) deleted; false without the table or the record.
    // KeepIndex puts the index that was active back after.
    bool DeleteKey(const QString& Index, const QVariantList& Key, bool KeepIndex = false)
    {
        const auto work = Work();
        if (!FTable)
            return false;
        std::optional<TKeepIndex> keep;
        if (KeepIndex)
            keep.emplace(*FTable);
        if (!Index.isEmpty())
            FTable->SetActiveIndex(Index);
        return FTable->SeekF(Key, true) && FTable->RecordDelete();
    }
    // Within one unit of work, Rec written over the record of Key on Index
    // or added (WriteStamped), whatever index a search left active, which
    // is put back after.
    template <class TRec>
    bool WriteKeepingIndex(const QString& Index, const QVariantList& Key, const TRec& Rec, bool SetHistory,
                           const QString& ModifyFailed, const QString& AddFailed)
    {
        const auto work = Work();
        if (!FTable)
            return false;
        const TKeepIndex keep(*FTable);
        FTable->SetActiveIndex(Index);
        return WriteStamped(FTable, Rec, SetHistory, Key, ToRecord(), ModifyFailed, AddFailed);
    }
    // In one unit of work whose range goes after: the range of Value on the
    // first field of the index First, then on that of Second, each applied
    // and handed to Append (with its bounds) in turn.
    template <class TAppend>
    void EachEndRange(const QString& First, const QString& Second, int32_t Value, TAppend Append)
    {
        const auto work = WorkInRange();
        if (!FTable)
            return;
        FTable->SetActiveIndex(First);
        Append(QVariantList{Value, RangeLow}, QVariantList{Value, RangeHigh});
        FTable->RangeClear();
        FTable->SetActiveIndex(Second);
        Append(QVariantList{Value, RangeLow}, QVariantList{Value, RangeHigh});
    }
    // The records of the range From-To of the active index, each made into an
    // entry by Make (from the table and the record), appended to List;
    // nothing when the range cannot be applied.
    template <class TList, class TMake>
    void AppendRange(const QVariantList& From, const QVariantList& To, TList& List, TMake Make)
    {
        if (!FTable->RangeApplyF(From, To))
            return;
        const int count = std::max(0, FTable->GetRecordCount());
        List.reserve(List.size() + count);
        ReadCountedRecords(count, [&](const void* Rec) { List.append(Make(*FTable, Rec)); });
    }
    // How a value hook of a table with the columns every table of the
    // database has begins: false without the table, and for such a column,
    // whose Value it gives (CommonValue); else true with the column's name
    // in lower case in Name, for the hook's own columns.
    bool OwnColumn(const QString& FieldName, QVariant& Value, QString& Name) const
    {
        if (!FTable)
            return false;
        Name = FieldName.toLower();
        return !CommonValue(Name, Value);
    }
    // The writes' way of putting a record of TFile into record memory.
    auto ToRecord() const
    {
        return [this](const auto& Rec, void* Record) { static_cast<const TFile*>(this)->RecToRecord(Rec, Record); };
    }
    // Within one unit of work: Rec read from the record of Key on Index (on
    // the active index when Index is empty), which stays active; false
    // without the table or the record.
    template <class TRec>
    bool ReadKey(const QString& Index, const QVariantList& Key, TRec& Rec)
    {
        const auto work = Work();
        if (!FTable)
            return false;
        const auto toRec = [this](const void* Record, TRec& Out) {
            static_cast<const TFile*>(this)->RecordToRec(Record, Out);
        };
        return Index.isEmpty() ? ReadRecord(FTable, Key, Rec, toRec) : ReadRecord(FTable, Index, Key, Rec, toRec);
    }
    // Within one unit of work, Rec added with its stamps (AddStamped).
    template <class TRec>
    bool AddNew(const TRec& Rec, bool SetHistory, const QString& AddFailed)
    {
        const auto work = Work();
        return FTable && AddStamped(FTable, Rec, SetHistory, ToRecord(), AddFailed);
    }
    // Within one unit of work, whether the first record under the primary
    // index, which stays active, can be read.
    bool FirstRecordRead()
    {
        const auto work = Work();
        if (!FTable)
            return false;
        FTable->ActivatePrimaryIndex();
        TidaRecordBuffer record(FTable);
        return FTable->First() && FTable->RecordRead(record.Data(), false);
    }

    IDocumentLinkFilePtr FDocFile;

private:
    static const TTableAccess<TFile>& Access()
    {
        static const TTableAccess<TFile> access{TFile::RegistryCaller(), TFile::Fields(), TFile::Indices(),
                                                &TFile::TableInfo, OpenOptions()};
        return access;
    }
    static std::shared_ptr<TIntf> Made(const std::shared_ptr<TFile>& File)
    {
        if (File) {
            if constexpr (requires { TFile::DocTableName(); })
                File->FDocFile = AttachDocs(File->FDatabaseName, TFile::DocTableName());
            else
                File->FDocFile = AttachDocs(File->FDatabaseName);
        }
        return File;
    }
};

} // namespace streetnet
