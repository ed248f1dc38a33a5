/*
 * Keeps databases and tables in one Store, and gives the session, database, table and query
 * classes of the engine an implementation over it. A MemDatabase looks a TableData up by name, and
 * a MemTable holds it through a shared pointer, so several tables can be open on the same rows
 * while each keeps its own position and range. Tables and queries share the navigation of
 * MemCursor, which reaches records through the virtual rows(). The cursor works on a list of
 * record ids, view(), with FPos as the index into it, so a change to the rows, order or range
 * calls for invalidate() before the list is used again.
 */
#pragma once
// A small in-memory driver for the tests of the database layer: sessions,
// databases, tables and a few queries over records kept in memory, with the
// cursor rules of the real engine (First and Last stand on the gaps before
// and after the records; the next operation lands on a record).
#include "kernel/ida/IdaTable.h"

#include <map>
#include <vector>

namespace memdrv {

// Pass this around by TableDataPtr. A member-wise copy would repeat the raw record bytes, with the
// references inside them, without taking new references.
struct TableData
{
    TidaFields Fields;
    TidaIndices Indices;
    TidaTableInfo Info;
    QString Password;
    QString Params;
    std::map<uint64_t, std::vector<char>> Rows; // records owning their references
    // Both counters live with the data and not with a cursor, so tables open on the same data draw
    // from one sequence and their ids cannot collide in Rows.
    uint64_t NextId = 1;
    uint32_t NextAutoInc = 1;
    QMap<QString, QByteArray> Streams;
    int Opened = 0;
    bool Exclusive = false;
    // Freeing the vectors in Rows frees bytes only, so the references stored in those bytes need a
    // destructor of their own. It runs when the last TableDataPtr goes: data dropped from the
    // store lives on while an open table still holds it.
    ~TableData();
};
using TableDataPtr = std::shared_ptr<TableData>;

// QMap compares keys case-sensitively, so a name must be put in upper case before a lookup:
// "Orders" does not find "ORDERS". Reading a missing table with operator[] on a non-const map
// would insert a null pointer under that name.
struct Store
{
    // database (upper case) -> table (upper case) -> data
    QMap<QString, QMap<QString, TableDataPtr>> Databases;
};
// Bind the result to a reference. Changes to the maps of a copied Store would not reach the shared
// one, although both copies would still point to the same TableData objects.
Store& TheStore();
void ResetStore();

class MemSession : public TidaSession
{
public:
    MemSession(IidaManager* Mgr, const QString& Name, TidaConnectionType ConnectionType,
               const QString& Host, uint16_t Port, const QString& User, const QString& Password,
               const QString& TablePassword, const QString& Params);
    TidaConnectionTypes GetConnectionTypes() override { return {ctLocalServer}; }
    bool DatabaseCreate(const QString& Name, const QVariantList& Params) override;
    bool DatabaseDelete(const QString& Name) override;
    void DatabaseList(QStringList& List) override;
    bool DatabaseExists(const QString& Name) override;
    void DatabaseInfo(const QString& Name, QStringList& Info) override;
    bool ValidTableName(const QString& TableName) override;
    // The reply stream is left untouched, so a caller has to test the result before using it.
    bool ProcessRequest(uint32_t, uint32_t, const void*, uint32_t, IStreamPtr&, TIdaError& Error) override
    {
        Error = TIdaError(idaNotSupported);
        return false;
    }

protected:
    IidaDatabasePtr NewDatabase(const IidaSessionPtr& Session, const QString& Name) override;
};

class MemDatabase : public TidaDatabase
{
public:
    MemDatabase(const IidaSessionPtr& Session, const QString& Name);
    bool TableCreate(const QString& Name, const QString& Password, const TidaFields& Fields,
                     const TidaIndices& Indices, const TidaTableInfo& TableInfo, bool CanOverwrite,
                     const QString& Params) override;
    // With no error parameter to fill, the reason for the refusal is left in FLastError.
    bool TableRestructure(const QString&, const QString&, const TidaFields&, const TidaIndices&,
                          TVersion, const QString&) override
    {
        FLastError = TIdaError(idaNotSupported);
        return false;
    }
    bool TableDelete(const QString& Name) override;
    bool TablePack(const QString& Name, const QString& Password) override;
    bool TableEmpty(const QString& Name, const QString& Password) override;
    void TableList(QStringList& List) override;
    bool TableExists(const QString& Name) override;
    bool TableRename(const QString& OldName, const QString& NewName) override;
    bool TableChangePassword(const QString& Name, const QString& OldPassword,
                             const QString& NewPassword) override;
    // A transaction is this flag and nothing more: no rows are saved here, and commit and rollback
    // both just clear it.
    bool TransactionStart(bool) override
    {
        FInTransaction = true;
        return true;
    }
    bool TransactionCommit() override { FInTransaction = false; return true; }
    void TransactionRollback() override { FInTransaction = false; }
    void TransactionMarkCorrupted() override {}
    bool TransactionInProgress() override { return FInTransaction; }
    bool TableInfo(const QString& Table, const QString& Password, TidaTableInfo& Info) override;
    bool TableParams(const QString& Table, const QString& Password, QString& Params) override;
    IidaTablePtr NewTable(const QString& Name, const QString& Password, const TidaFields& Fields,
                          const TidaIndices& Indices, const TidaTableInfo& TableInfo,
                          TidaTableOpenOptions OpenOptions, const TidaStoredProcedure& StoredProc,
                          const TidaBeforeRestructureProcedure& BeforeRestructure) override;
    IidaQueryPtr NewQuery(const QString& Passwords, const QString& Query, int Timeout) override;

    // The result shares ownership, so the data stays valid for the caller even if the table leaves
    // the store meanwhile.
    TableDataPtr Find(const QString& Name) const;

private:
    bool FInTransaction = false;
};

// The cursor over a list of stored records, shared by tables and queries.
template <class Base>
class MemCursor : public Base
{
public:
    using Base::Base;
    int GetTimeout() const override { return FTimeout; }
    void SetTimeout(int Value) override { FTimeout = Value; }
    int GetRecordCount() override;
    void SetActiveIndex(const QString& Value) override;
    int GetBookmarkSize() override { return 8; }
    TRecReadProc GetOnCursorChange() const override { return FOnCursorChange; }
    void SetOnCursorChange(const TRecReadProc& Value) override { FOnCursorChange = Value; }
    bool First() override;
    bool Last() override;
    bool Next() override;
    bool Prior() override;
    bool Move(int Count) override;
    bool Seek(const void* Rec, bool SearchEqual, int FieldCount,
              TidaTableReadingDirection Direction) override;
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
    void Close() override;

protected:
    // The records this cursor walks.
    virtual std::map<uint64_t, std::vector<char>>& rows() = 0;
    // FView caches the list and FViewValid says whether it still holds. Do not keep the returned
    // reference across an invalidate(), since the next call may refill the vector.
    const std::vector<uint64_t>& view();
    // FPos stays as it was, so after a rebuild the same position may name another record or lie
    // past the end. With FPos 4 and a list shrunk from 5 ids to 3, onRecord() gives false. Only
    // this cursor is affected; another table on the same data has its own flag.
    void invalidate() { FViewValid = false; }
    bool land();
    // False on both gaps: with 3 records, positions 0 to 2 are records, while -1 and 3 are not. In
    // an empty view no position passes.
    bool onRecord() { return FPos >= 0 && FPos < int(view().size()); }
    // Call only after onRecord() returned true, as the index is not checked. The map's operator[]
    // inserts an empty record for an unknown id, so the view must be in step with the rows. The
    // pointer is good until that record is erased or its vector is resized.
    const char* current() { return rows()[view()[FPos]].data(); }
    // Has the same precondition as current(). With a view of ids 4, 7, 9 and FPos 1 the result is
    // 7. Unlike FPos, the id still names the same record after the view is rebuilt.
    uint64_t currentId() { return view()[FPos]; }
    // Copies a stored record out: new references, blob fields only WithBlobs.
    void copyOut(const char* Src, void* Dest, bool WithBlobs);
    int keyCompare(const char* Stored, const void* Key, int FieldCount);
    bool passes(const char* Rec);

    int FTimeout = 0;
    TRecReadProc FOnCursorChange;
    // Starts on the gap before the first record, so a new cursor is on no record until it is
    // moved.
    int FPos = -1;
    bool FAdjusted = true;
    TidaTableReadingDirection FDirection = rdForward;
    std::vector<uint64_t> FView;
    bool FViewValid = false;
    std::vector<char> FRangeLo, FRangeHi;
    // Each bound has its own count, as in RangeApply, so the two ends can fix different numbers of
    // key fields.
    int FRangeLoCount = 0, FRangeHiCount = 0;
    bool FRange = false;
    // The passes of a read by area, which a record must meet one of; none
    // outside such a read.
    std::vector<TidaAreaPass> FAreaPasses;
    TidaSpatialIndexDesc FAreaDesc;
};

class MemTable : public MemCursor<TidaTable>
{
public:
    MemTable(const IidaDatabasePtr& Database, const QString& Name, const QString& Password,
             const TidaFields& Fields, const TidaIndices& Indices, const TidaTableInfo& TableInfo,
             TidaTableOpenOptions OpenOptions, const TidaStoredProcedure& StoredProc);
    ~MemTable() override;

    TidaTableInfo GetTableInfo() override;
    bool SetTableInfo(const TidaTableInfo& Value) override;
    QString GetTableParams() override;
    bool RecordAdd(const void* Rec) override;
    bool RecordsAdd(const void* Recs, int RecCount) override;
    bool RecordModify(const void* Rec, bool WithBlobs) override;
    bool RecordDelete() override;
    bool Clear() override;
    void TableStreamList(QStringList& List) override;
    bool TableStreamRead(const QString& Name, QIODevice& Stream) override;
    bool TableStreamWrite(const QString& Name, QIODevice& Stream) override;
    bool TableStreamDelete(const QString& Name) override;
    // The lock methods keep no state: acquiring succeeds each time, and the table still reports
    // ltNotAtAll right afterwards. The record locks below behave the same way.
    bool TableLockAcquire() override { return true; }
    bool TableLockRelease() override { return true; }
    TidaLockType TableIsLocked() override { return ltNotAtAll; }
    bool TableChangePassword(const QString& NewPassword) override;
    bool RecordLockAcquire() override { return true; }
    bool RecordLockRelease() override { return true; }
    TidaLockType RecordIsLocked() override { return ltNotAtAll; }
    bool Locate(const QStringList& Fields, const QVariantList& Values, bool CaseSensitiv) override;
    // Reads by area by comparing each record's fields with the passes, in
    // the order index's order whatever the order asked.
    bool AreaReadOpen(const TidaAreaRead& Read) override;
    void AreaReadClose() override;
    void Close() override;

protected:
    // FData is not checked here, so it must be set before any cursor method runs. Changes made
    // through this reference are seen by the other tables on the same data.
    std::map<uint64_t, std::vector<char>>& rows() override { return FData->Rows; }

private:
    // True when Rec would duplicate a unique key of another record.
    bool duplicatesKey(const char* Rec, uint64_t Except);
    void store(std::vector<char>& Dest, const void* Rec, bool WithBlobs, bool Fresh);
    TableDataPtr FData;
    // TableData::Exclusive is shared by the tables on that data and cannot tell which of them set
    // it, so each table needs a flag of its own.
    bool FOwnsExclusive = false;
};

class MemQuery : public MemCursor<TidaQuery>
{
public:
    MemQuery(const IidaDatabasePtr& Database, const QString& Passwords, const QString& Query, int Timeout);
    // FRows holds raw bytes outside any TableData, so the destructor of TableData does not cover
    // references kept in them.
    ~MemQuery() override;
    // No error is recorded, so the caller has to test the pointer itself.
    IidaDataSourcePtr Duplicate() override { return nullptr; }
    bool CopyToTable(const QString&, const QString&, const QString&, const TidaIndices&,
                     const TidaTableInfo&) override
    {
        return SetError(TIdaError(idaNotSupported));
    }

protected:
    std::map<uint64_t, std::vector<char>>& rows() override { return FRows; }

private:
    // These rows belong to the query alone: adding or erasing entries here leaves the store's
    // tables as they are.
    std::map<uint64_t, std::vector<char>> FRows;
};

// Registers the driver for stSqLite (the tests' session type).
void RegisterMemDriver();

} // namespace memdrv
