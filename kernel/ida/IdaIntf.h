#pragma once
// The interfaces through which all other code uses the database layer. The
// driver classes (sessions, databases, tables, queries) implement them.
//
// Threads. The manager is shared: any thread may call it, its list of
// sessions is guarded, and its last error is kept per thread, so that a
// thread reads the error of its own last call. A session and everything
// made through it (databases, tables, queries, data sets) belong to the
// thread that opened the session and are used by that thread alone; their
// last errors need no guard. A thread that works in parallel opens sessions
// of its own (SessionFindByType never hands out another thread's session).
// Record memory (IdaRecord.h) may travel between threads; its references
// are guarded by the pool.
#include "kernel/ida/IdaAreaRead.h"
#include "kernel/ida/IdaTypes.h"
#include "platform/engine/EngineTransactionWatch.h"

#include <QIODevice>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class IXmlDocument;
using IXmlDocumentPtr = std::shared_ptr<IXmlDocument>;
class TidaDataSet;
class IidaStoredRow;

class IidaManager;
class IidaSession;
class IidaDatabase;
class IidaDataSource;
class IidaTable;
class IidaQuery;
using IidaManagerPtr = std::shared_ptr<IidaManager>;
using IidaSessionPtr = std::shared_ptr<IidaSession>;
using IidaDatabasePtr = std::shared_ptr<IidaDatabase>;
using IidaTablePtr = std::shared_ptr<IidaTable>;
using IidaQueryPtr = std::shared_ptr<IidaQuery>;

// Identifier of the thread that created a session.
using TidaThreadId = quintptr;
TidaThreadId IdaCurrentThreadId();

// One cursor over records of a known field list: the common part of tables
// and queries. A record is caller-owned memory of GetRecordSize() bytes laid
// out by the field list (see IdaRecord.h); strings and streams inside it are
// owned references that RecordNull / RecordNullDynFields release.
class IidaDataSource
{
public:
    virtual ~IidaDataSource() = default;

    virtual QString GetName() const = 0;
    virtual QString GetPassword() const = 0;
    virtual TIdaFullName GetFullName() const = 0;
    virtual IidaDatabasePtr GetDatabase() const = 0;
    virtual int GetFieldCount() const = 0;
    virtual int GetIndexCount() const = 0;
    virtual TidaField GetFields(int Index) const = 0;
    virtual TidaIndex GetIndices(int Index) const = 0;
    virtual TidaFields GetFieldList() const = 0;
    virtual TidaIndices GetIndexList() const = 0;
    virtual const TidaFieldsInfo& GetFieldsInfo() const = 0;
    virtual const TidaIndicesInfo& GetIndicesInfo() const = 0;
    virtual bool GetFiltered() const = 0;
    virtual int GetFilterCount() const = 0;
    virtual TidaFilter GetFilters(int Index) const = 0;
    virtual TidaFilters GetFilterList() const = 0;
    virtual int GetRecordSize() const = 0;
    virtual TIdaError GetLastError() const = 0;
    virtual QString GetLastErrorText() const = 0;
    virtual int GetRecordCount() = 0;
    virtual QString GetActiveIndex() const = 0;
    virtual void SetActiveIndex(const QString& Value) = 0;
    virtual QString GetPrimaryIndexName() const = 0;
    virtual bool GetExceptionOnError() const = 0;
    virtual void SetExceptionOnError(bool Value) = 0;
    virtual QString GetIndexFields(int Index, int Col) const = 0;
    virtual int GetIndexFieldCount(int Index) const = 0;
    virtual int GetBookmarkSize() = 0;
    virtual TidaDataSet* GetDataSet() = 0;
    virtual TidaStoredProcedure GetStoredProc() const = 0;
    virtual void SetStoredProc(const TidaStoredProcedure& Value) = 0;
    // The stored procedure's word on its fields' shown forms (see
    // TidaShownByValue); a new stored procedure forgets it.
    virtual void SetShownByValue(const TidaShownByValue& Value) { (void)Value; }
    virtual QString GetFieldCaption(int Index) const = 0;
    virtual void SetFieldCaption(int Index, const QString& Value) = 0;
    virtual TRecReadProc GetOnCursorChange() const = 0;
    virtual void SetOnCursorChange(const TRecReadProc& Value) = 0;
    virtual int GetTimeout() const = 0;
    virtual void SetTimeout(int Value) = 0;

    // A second, independent cursor over the same data.
    virtual IidaDataSourcePtr Duplicate() = 0;
    virtual bool First() = 0;
    virtual bool Last() = 0;
    virtual bool Next() = 0;
    virtual bool Prior() = 0;
    virtual bool Move(int Count) = 0;
    virtual bool Seek(const void* Rec, bool SearchEqual, int FieldCount,
                      TidaTableReadingDirection Direction) = 0;
    virtual bool SeekF(const QVariantList& Fields, bool SearchEqual) = 0;
    virtual bool RecordFind(void* Rec, bool WithBlobs, int FieldCount) = 0;
    virtual bool RecordFindF(const QVariantList& Fields, void* Rec, bool WithBlobs) = 0;
    virtual bool RecordRead(void* Rec, bool WithBlobs) = 0;
    virtual bool RecordReadBlobs(void* Rec, const QStringList& BlobFields) = 0;
    virtual bool RecordsRead(void* Recs, int RecCount, int& RecRead, bool WithBlobs,
                             TidaTableReadingDirection Direction) = 0;
    virtual bool RecordsReadAll(void* Recs, int RecCount, bool WithBlobs,
                                TidaTableReadingDirection Direction) = 0;
    virtual bool GetBookmark(QByteArray& Bookmark) = 0;
    virtual bool SetToBookmark(const QByteArray& Bookmark) = 0;
    virtual bool RangeApply(const void* Rec1, const void* Rec2, int FieldCount1, int FieldCount2) = 0;
    virtual bool RangeApplyF(const QVariantList& Fields1, const QVariantList& Fields2) = 0;
    virtual void RangeClear() = 0;
    virtual bool FilterApply(const QString& Name, const QString& Definition) = 0;
    virtual bool FilterRemove(const QString& Name) = 0;

    virtual void RecordNull(void* Rec) const = 0;
    virtual bool RecordIsNull(const void* Rec) const = 0;
    virtual void RecordNullField(void* Rec, int Field) const = 0;
    virtual void RecordNullField(void* Rec, const QString& Field) const = 0;
    virtual void RecordNullDynFields(void* Rec) const = 0;
    virtual void RecordCopy(const void* Src, void* Dest, bool WithBlobs) const = 0;
    virtual void RecordMove(void* Src, void* Dest) const = 0;
    virtual TValueRelationship FieldCompare(const void* Rec1, const void* Rec2, int FieldIndex,
                                            bool CaseSensitive) const = 0;
    virtual TValueRelationship RecordCompare(const void* Rec1, const void* Rec2,
                                             bool CaseSensitive) const = 0;
    virtual TValueRelationship RecordCompareIndexFields(const void* Rec1, const void* Rec2,
                                                        const QString& IndexName) const = 0;
    virtual void RecordSetIndexFields(void* Rec, const QVariantList& Values,
                                      const QString& IndexName) = 0;
    // name=display value lines of every field.
    virtual void RecordInfo(const void* Rec, QStringList& Strings) = 0;

    virtual IXmlDocumentPtr RecordToXML(const void* Rec, bool WithBlobs, bool SaveCaptions) = 0;
    virtual QString RecordToXMLText(const void* Rec, bool WithBlobs, bool SaveCaptions) = 0;
    // RecordToXMLText of two states of one record, either of them null (its
    // text then empty): a source that can tells the fields both hold alike
    // once.
    virtual void RecordsToXMLText(const void* OldRec, const void* NewRec, bool WithBlobs, bool SaveCaptions,
                                  QString& OldText, QString& NewText)
    {
        OldText = OldRec ? RecordToXMLText(OldRec, WithBlobs, SaveCaptions) : QString();
        NewText = NewRec ? RecordToXMLText(NewRec, WithBlobs, SaveCaptions) : QString();
    }
    virtual void RecordFromXML(void* Rec, const IXmlDocumentPtr& Xml) = 0;
    virtual IStreamPtr RecordToStream(const void* Rec, bool WithBlobs) = 0;
    virtual void RecordToStream(const void* Rec, const IStreamPtr& Data, bool WithBlobs) = 0;
    virtual bool RecordFromStream(void* Rec, const IStreamPtr& Data) = 0;

    virtual QVariant GetValue(const void* Rec, int Field) = 0;
    virtual QVariant GetValue(const void* Rec, const QString& Field) = 0;
    virtual QVariant GetTrueValue(const void* Rec, int Field) = 0;
    virtual QVariant GetTrueValue(const void* Rec, const QString& Field) = 0;
    virtual QString GetValueAsString(const void* Rec, int Field) = 0;
    virtual QString GetValueAsString(const void* Rec, const QString& Field) = 0;
    virtual QVariant GetXMLValue(const void* Rec, int Field) = 0;
    virtual QVariant GetXMLValue(const void* Rec, const QString& Field) = 0;
    virtual void SetValue(void* Rec, int Field, const QVariant& Value) = 0;
    virtual void SetValue(void* Rec, const QString& Field, const QVariant& Value) = 0;
    virtual void SetXMLValue(void* Rec, int Field, const QVariant& Value) = 0;
    virtual void SetXMLValue(void* Rec, const QString& Field, const QVariant& Value) = 0;

    virtual int FieldIndex(const QString& FieldName) const = 0;
    virtual int IndexIndex(const QString& IndexName) const = 0;
    virtual void ActivatePrimaryIndex() = 0;
    virtual void Close() = 0;
};

// An open table: a data source that also writes records, keeps named table
// streams, locks and its table information.
class IidaTable : public virtual IidaDataSource
{
public:
    virtual TidaTableInfo GetTableInfo() = 0;
    virtual bool SetTableInfo(const TidaTableInfo& Value) = 0;
    virtual QString GetComment() = 0;
    virtual void SetComment(const QString& Value) = 0;
    virtual TidaTableStateOptions GetStateOptions() const = 0;
    virtual TVersion GetAuthenticVersion() const = 0;
    // A table restructured to a new version stays marked as needing the
    // repair of its owner until the owner says it is done: every open until
    // then reports it restructured again, with the version it had before.
    virtual bool RepairDone() = 0;
    virtual QString GetCommentValue(const QString& Name) = 0;
    virtual void SetCommentValue(const QString& Name, const QString& Value) = 0;
    virtual IStreamPtr GetTableStreams() = 0;
    virtual void SetTableStreams(const IStreamPtr& Data) = 0;
    virtual QString GetTableParams() = 0;

    virtual bool RecordAdd(const void* Rec) = 0;
    virtual bool RecordsAdd(const void* Recs, int RecCount) = 0;
    virtual bool RecordModify(const void* Rec, bool WithBlobs) = 0;
    // RecordModify of the current record, which the caller has just read
    // whole as OldRec: only the fields whose values differ are written, so
    // that the store keeps every index of the fields that stay. A table that
    // cannot tell writes NewRec whole.
    virtual bool RecordModifyChanged(const void* OldRec, const void* NewRec, bool WithBlobs)
    {
        (void)OldRec;
        return RecordModify(NewRec, WithBlobs);
    }
    // RecordModifyChanged of the stored record with OldRec's key of the
    // active index, which the caller holds whole as OldRec (read as stored,
    // its blobs with it): the table finds the record by its key without
    // reading it again. False, writing nothing, when no record has the key.
    virtual bool RecordModifyByKey(const void* OldRec, const void* NewRec, bool WithBlobs)
    {
        std::vector<char> found(size_t(GetRecordSize()), 0);
        RecordCopy(OldRec, found.data(), false);
        const bool done = RecordFind(found.data(), false, 0) && RecordModifyChanged(OldRec, NewRec, WithBlobs);
        RecordNull(found.data());
        return done;
    }
    virtual bool RecordWrite(const void* Rec) = 0;
    virtual bool RecordDelete() = 0;
    virtual bool Clear() = 0;

    virtual void TableStreamList(QStringList& List) = 0;
    virtual bool TableStreamRead(const QString& Name, QIODevice& Stream) = 0;
    virtual bool TableStreamWrite(const QString& Name, QIODevice& Stream) = 0;
    virtual bool TableStreamDelete(const QString& Name) = 0;
    virtual void TableStreamClear() = 0;

    virtual bool TableLockAcquire() = 0;
    virtual bool TableLockRelease() = 0;
    virtual TidaLockType TableIsLocked() = 0;
    virtual bool TableChangePassword(const QString& NewPassword) = 0;
    virtual bool RecordLockAcquire() = 0;
    virtual bool RecordLockRelease() = 0;
    virtual TidaLockType RecordIsLocked() = 0;
    virtual bool Locate(const QStringList& Fields, const QVariantList& Values, bool CaseSensitiv) = 0;

    // Reads by area (IdaAreaRead.h). AreaReadOpen sets the table to give the
    // records of Read's passes, then RecordsRead gives them batch by batch in
    // Read's order and direction; AreaReadClose puts back the primary index
    // and takes the read's filter and any range off. False with the error
    // when the store refused the read.
    virtual bool AreaReadOpen(const TidaAreaRead& Read) = 0;
    virtual void AreaReadClose() = 0;
    // Makes the table's spatial index when the store keeps one and the table
    // lacks it; true when there is nothing to make.
    virtual bool SpatialIndexEnsure(const TidaSpatialIndexDesc& Desc) = 0;
    // The spatial index's rows; false when the store keeps none.
    virtual bool SpatialIndexRows(const TidaSpatialIndexDesc& Desc, TidaSpatialIndexRows& Rows) = 0;

    // The stored-row read, the fast path of the readers that make their own
    // objects from a row's columns: a driver whose store can hand its rows
    // as it holds them says so here, and then gives the open read's next
    // rows through RecordsReadStored. Every other driver answers false, and
    // its readers read through RecordsRead's record buffers. False too while
    // the table hides fields from its readers (they would see them here).
    virtual bool CanReadStored() { return false; }
    // The next rows of the open read (a batch read, an area read), blobs
    // included, each handed to Take as IidaStoredRow while the store reads
    // it; Take copies what it keeps and must not use this table. RecRead
    // tells how many were handed. Answers as RecordsRead; a table that
    // cannot read so (CanReadStored false) answers false with nothing read.
    virtual bool RecordsReadStored(int RecCount, TidaTableReadingDirection Direction,
                                   const std::function<void(const IidaStoredRow&)>& Take, int& RecRead)
    {
        (void)RecCount;
        (void)Direction;
        (void)Take;
        RecRead = 0;
        return false;
    }
    // The same rows, of which the reader takes only the fields numbered in
    // Fields: a store may leave the others unread (NULL). A driver that
    // cannot leave them out reads them all.
    virtual bool RecordsReadStoredFields(int RecCount, TidaTableReadingDirection Direction, const QList<int>& Fields,
                                         const std::function<void(const IidaStoredRow&)>& Take, int& RecRead)
    {
        (void)Fields;
        return RecordsReadStored(RecCount, Direction, Take, RecRead);
    }
};

// The result of one SQL statement: a read-only data source.
class IidaQuery : public virtual IidaDataSource
{
public:
    virtual QString GetQuery() const = 0;
    virtual int GetRowsAffected() const = 0;
    virtual int GetRowsReaded() const = 0;
    virtual IXmlDocumentPtr XML(const QString& RootNodeName, bool FldDesc, bool BinRec) = 0;
    virtual bool CopyToTable(const QString& Session, const QString& Database, const QString& Table,
                             const TidaIndices& Indices, const TidaTableInfo& TableInfo) = 0;
};

// What preparing a statement without running it told (IidaDatabase::QueryTest).
struct TidaQueryTest
{
    // The store's own verdict that the statement writes nothing.
    bool ReadOnly = false;
    // Its protected tables that the passwords given and the session's do not open.
    QStringList LockedTables;
};

class IidaDatabase
{
public:
    virtual ~IidaDatabase() = default;

    virtual QString GetName() const = 0;
    virtual IidaSessionPtr GetSession() const = 0;
    virtual TIdaError GetLastError() const = 0;
    virtual QString GetLastErrorText() const = 0;
    virtual IidaQueryPtr ExecQuery(const QString& Passwords, const QString& Query, int Timeout) = 0;
    // Prepares Query (exactly one statement) without running it. False with
    // the error when it is no statement the store takes; a driver that
    // cannot tell answers false.
    virtual bool QueryTest(const QString& Passwords, const QString& Query, TidaQueryTest& Info)
    {
        (void)Passwords;
        (void)Query;
        Info = TidaQueryTest();
        return false;
    }
    // ExecQuery of text that a user or a stored definition wrote and that
    // must never change data: exactly one statement that the store reports
    // as only reading. Anything else is refused before it runs: null, with a
    // last error for which IdaStatementRefused is true.
    virtual IidaQueryPtr ExecReadOnlyQuery(const QString& Passwords, const QString& Query, int Timeout) = 0;
    virtual IidaTablePtr TableOpen(const QString& Name, const QString& Password,
                                   const TidaFields& Fields, const TidaIndices& Indices,
                                   const TidaTableInfo& TableInfo, TidaTableOpenOptions OpenOptions,
                                   const TidaStoredProcedure& StoredProc,
                                   const TidaBeforeRestructureProcedure& BeforeRestructure) = 0;
    virtual void ReferenceClose() = 0;

    virtual bool TableCreate(const QString& Name, const QString& Password, const TidaFields& Fields,
                             const TidaIndices& Indices, const TidaTableInfo& TableInfo,
                             bool CanOverwrite, const QString& Params) = 0;
    virtual bool TableRestructure(const QString& Name, const QString& Password,
                                  const TidaFields& NewFields, const TidaIndices& NewIndices,
                                  TVersion NewVersion, const QString& FieldMapping) = 0;
    virtual bool TableDelete(const QString& Name) = 0;
    virtual bool TablePack(const QString& Name, const QString& Password) = 0;
    virtual bool TableEmpty(const QString& Name, const QString& Password) = 0;
    virtual void TableList(QStringList& List) = 0;
    virtual bool TableExists(const QString& Name) = 0;
    virtual bool TableRename(const QString& OldName, const QString& NewName) = 0;
    virtual bool TableChangePassword(const QString& Name, const QString& OldPassword,
                                     const QString& NewPassword) = 0;
    virtual bool TableDuplicate(const QString& OldName, const QString& NewName,
                                const QString& OldPassword, const QString& NewPassword) = 0;
    virtual bool TransactionStart(bool Snapshot) = 0;
    virtual bool TransactionCommit() = 0;
    virtual void TransactionRollback() = 0;
    virtual void TransactionMarkCorrupted() = 0;
    virtual bool TransactionInProgress() = 0;
    // Watch hears of the running transaction's commit and of each of its
    // levels that ends, until it ends (TTransactionWatch); the present level
    // of the transaction, or 0 when none runs or the store cannot tell
    // (then whatever follows it writes at once).
    virtual int TransactionWatch(const std::shared_ptr<TTransactionWatch>& Watch)
    {
        (void)Watch;
        return 0;
    }
    virtual bool TableInfo(const QString& Table, const QString& Password, TidaTableInfo& Info) = 0;
    virtual bool TableParams(const QString& Table, const QString& Password, QString& Params) = 0;
    virtual QString GetUniqueTableName(const QString& Prefix, const QString& Suffix) = 0;
};

// Whether an error is ExecReadOnlyQuery's refusal of a statement (rather
// than a fault of the statement or of the store).
bool IdaStatementRefused(const TIdaError& Error);

class IidaSession
{
public:
    virtual ~IidaSession() = default;

    virtual QString GetName() const = 0;
    virtual bool IsNexus3() const = 0;
    virtual TIdaError GetLastError() const = 0;
    virtual QString GetLastErrorText() const = 0;
    virtual TidaSessionType GetType() const = 0;
    virtual TidaConnectionType GetConnectionType() const = 0;
    virtual TidaThreadId GetThreadId() const = 0;
    virtual IidaDatabasePtr GetDatabase(const QString& Name) = 0;
    virtual TidaConnectionTypes GetConnectionTypes() = 0;
    virtual void SetOnProgress(const TIdaOnProgress& Value) = 0;
    virtual TIdaOnProgress GetOnProgress() const = 0;
    virtual IidaDatabasePtr DatabaseOpen(const QString& Name) = 0;
    virtual bool DatabaseClose(const QString& Name) = 0;
    virtual bool DatabaseCreate(const QString& Name, const QVariantList& Params) = 0;
    virtual bool DatabaseDelete(const QString& Name) = 0;
    virtual void DatabaseList(QStringList& List) = 0;
    virtual bool DatabaseExists(const QString& Name) = 0;
    virtual void DatabaseInfo(const QString& Name, QStringList& Info) = 0;
    virtual bool ValidTableName(const QString& TableName) = 0;
    // One numbered request of the application-server protocol.
    virtual bool ProcessRequest(uint32_t MsgID, uint32_t Timeout, const void* RequestData,
                                uint32_t RequestDataLen, IStreamPtr& Reply, TIdaError& Error) = 0;
    virtual void Close() = 0;
};

class IidaManager
{
public:
    virtual ~IidaManager() = default;

    virtual TIdaError GetLastError() const = 0;
    virtual QString GetLastErrorText() const = 0;
    virtual IidaSessionPtr GetSession(const QString& Name) = 0;
    virtual int GetSessionCount() const = 0;
    virtual TidaSessionConfig GetSessionConfig(int Index) = 0;
    virtual TidaSessionConfig GetSessionConfigByName(const QString& Name) = 0;
    virtual QString GetDefaultSession() const = 0;
    virtual void SetDefaultSession(const QString& Name) = 0;
    virtual IidaSessionPtr SessionOpen(const QString& Name) = 0;
    virtual void SessionClose(const QString& Name) = 0;
    virtual bool SessionAdd(const TidaSessionConfig& Cfg) = 0;
    virtual bool SessionAdd(const IidaSessionPtr& Sess) = 0;
    virtual void SessionList(QStringList& List) = 0;
    virtual bool SessionExists(const QString& Name) = 0;
    virtual void SessionInfo(const QString& Name, QStringList& Info) = 0;
    virtual void SessionInfo(int Index, QStringList& Info) = 0;
    virtual int SessionIndex(const QString& Name) = 0;
    virtual QString SessionFindByType(TidaSessionType DbType) = 0;
    virtual void DatabaseList(const QString& SessionName, QStringList& List) = 0;
    virtual void TableList(const QString& SessionName, const QString& DatabaseName,
                           QStringList& List) = 0;
    virtual IidaQueryPtr ExecQuery(const QString& Session, const QString& Database,
                                   const QString& Passwords, const QString& Query, int Timeout) = 0;
    virtual IidaTablePtr TableOpen(const QString& Session, const QString& Database,
                                   const QString& Table, const QString& Password) = 0;
    virtual IidaTablePtr TableOpen(const QString& Session, const QString& Database,
                                   const QString& Table, const QString& Password,
                                   const TidaFields& Fields, const TidaIndices& Indices,
                                   const TidaTableInfo& TableInfo, TidaTableOpenOptions OpenOptions,
                                   const TidaStoredProcedure& StoredProc,
                                   const TidaBeforeRestructureProcedure& BeforeRestructure) = 0;
    virtual bool TableCreate(const QString& Session, const QString& Database, const QString& Table,
                             const QString& Password, const TidaFields& Fields,
                             const TidaIndices& Indices, const TidaTableInfo& TableInfo,
                             bool CanOverwrite, const QString& Params) = 0;
    virtual IidaTablePtr TableNew(const QString& Session, const QString& Database,
                                  const QString& Table, const QString& Password,
                                  const TidaFields& Fields, const TidaIndices& Indices,
                                  const TidaTableInfo& TableInfo, const QString& CreateParams,
                                  TidaTableOpenOptions OpenOptions,
                                  const TidaStoredProcedure& StoredProc) = 0;
    virtual bool TableDelete(const QString& Session, const QString& Database, const QString& Table) = 0;
    virtual bool TableExists(const QString& Session, const QString& Database, const QString& Table) = 0;
    virtual bool TableRename(const QString& Session, const QString& Database, const QString& OldName,
                             const QString& NewName) = 0;
    virtual bool TableChangePassword(const QString& Session, const QString& Database,
                                     const QString& Name, const QString& OldPassword,
                                     const QString& NewPassword) = 0;
    virtual bool TableDuplicate(const QString& Session, const QString& Database,
                                const QString& OldName, const QString& NewName,
                                const QString& OldPassword, const QString& NewPassword) = 0;
    virtual TReadResult TableCopy(const IidaDataSourcePtr& SrcTable, const QString& DestSessionName,
                                  const QString& DestDatabaseName, const QString& DestTableName,
                                  const QString& DestPassword, uint32_t DestOwner,
                                  const QString& DestAppName, bool CanOverwrite,
                                  const TidaCopyTableProcedure& CopyProc, void* Cookie) = 0;
    virtual bool TablePack(const QString& Session, const QString& Database, const QString& Table,
                           const QString& Password) = 0;
    virtual bool TableEmpty(const QString& Session, const QString& Database, const QString& Table,
                            const QString& Password) = 0;
};
