#pragma once
// The embedded-engine table: opening with its checks, the table information
// in the stream "INFO", named streams, locks, and the records with their
// cursor movement.
#include "kernel/ida/IdaBulkFill.h"
#include "kernel/ida/IdaFieldsRead.h"
#include "kernel/ida/IdaKeyBlob.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaReadSnapshot.h"
#include "kernel/ida/IdaRecordsCopy.h"
#include "kernel/ida/IdaValuesAdd.h"

// The size at which one batch read of records stops, whatever number of
// records the caller asked for: 1 MiB through a remote engine, 10 MiB from an
// engine in the process. The caller goes on with the next batch.
qint64 NexusBatchCutOff(const TidaNexusSession& Session);
// The error of a failed read: a linked blob file that is missing or cannot be
// read is idaTblCannotReadBlob with the engine's message, anything else Number.
TIdaError EngineReadError(TidaErrorNumber Number, TnxResult Code);

// The table stream that holds the version a restructured table had before,
// until the repair of its owner is done; like "DICT" and "INFO" it is the
// driver's own and no caller reads, writes, lists or deletes it.
extern const QString NexusRepairStream;
bool IsNexusReservedStream(const QString& Name);
// The stream's content and back; false when it holds no version.
QByteArray RepairMarkBytes(TVersion OldVersion);
bool RepairMarkVersion(const QByteArray& Bytes, TVersion& OldVersion);

class TidaNexusTable : public TidaTable,
                       public IidaReadSnapshotSource,
                       public IidaFieldsReadSource,
                       public IidaKeyBlobSource,
                       public IidaRecordsCopyTarget,
                       public IidaBulkFillTarget,
                       public IidaValuesAddTarget
{
public:
    TidaNexusTable(const IidaDatabasePtr& Database, const QString& Name, const QString& Password,
                   const TidaFields& Fields, const TidaIndices& Indices, const TidaTableInfo& TableInfo,
                   TidaTableOpenOptions OpenOptions, const TidaStoredProcedure& StoredProc,
                   const TidaBeforeRestructureProcedure& BeforeRestructure);
    ~TidaNexusTable() override;

    void Close() override;
    bool RepairDone() override;
    std::shared_ptr<void> HoldReadSnapshot() override;
    int GetTimeout() const override;
    void SetTimeout(int Value) override;
    int GetRecordCount() override;
    void SetActiveIndex(const QString& Value) override;
    int GetBookmarkSize() override;
    TRecReadProc GetOnCursorChange() const override { return FOnCursorChange; }
    void SetOnCursorChange(const TRecReadProc& Value) override { FOnCursorChange = Value; }

    bool First() override;
    bool Last() override;
    bool Next() override;
    bool Prior() override;
    bool Move(int Count) override;
    bool Seek(const void* Rec, bool SearchEqual, int FieldCount, TidaTableReadingDirection Direction) override;
    bool SeekF(const QVariantList& Fields, bool SearchEqual) override;
    bool RecordFind(void* Rec, bool WithBlobs, int FieldCount) override;
    bool RecordFindF(const QVariantList& Fields, void* Rec, bool WithBlobs) override;
    bool RecordFindBlob(const void* Rec, int FieldCount, int Field, QByteArray& Blob) override;
    bool RecordRead(void* Rec, bool WithBlobs) override;
    bool RecordReadBlobs(void* Rec, const QStringList& BlobFields) override;
    bool RecordsRead(void* Recs, int RecCount, int& RecRead, bool WithBlobs,
                     TidaTableReadingDirection Direction) override;
    bool RecordsReadFields(void* Recs, int RecCount, int& RecRead, const QList<int>& Fields,
                           TidaTableReadingDirection Direction) override;
    bool RecordsAddFrom(IidaDataSource& Source, int RecCount, int& RecRead) override;
    bool IndexesDefer() override;
    bool IndexesRebuild() override;
    bool SpatialIndexDefer() override;
    bool ChangeTimeDefer() override;
    bool ChangeTimeRestore() override;
    bool GetBookmark(QByteArray& Bookmark) override;
    bool SetToBookmark(const QByteArray& Bookmark) override;
    bool RangeApply(const void* Rec1, const void* Rec2, int FieldCount1, int FieldCount2) override;
    bool RangeApplyF(const QVariantList& Fields1, const QVariantList& Fields2) override;
    void RangeClear() override;
    bool FilterApply(const QString& Name, const QString& Definition) override;
    bool FilterRemove(const QString& Name) override;
    bool AreaReadOpen(const TidaAreaRead& Read) override;
    void AreaReadClose() override;
    bool SpatialIndexEnsure(const TidaSpatialIndexDesc& Desc) override;
    bool SpatialIndexRows(const TidaSpatialIndexDesc& Desc, TidaSpatialIndexRows& Rows) override;

    TidaTableInfo GetTableInfo() override;
    bool SetTableInfo(const TidaTableInfo& Value) override;
    QString GetTableParams() override;
    bool RecordAdd(const void* Rec) override;
    bool RecordsAdd(const void* Recs, int RecCount) override;
    bool RecordsAddValues(const QList<QVariantList>& Rows) override;
    bool RecordsAddRows(const std::vector<TidaAddRow>& Rows) override;
    bool RecordModify(const void* Rec, bool WithBlobs) override;
    bool RecordModifyChanged(const void* OldRec, const void* NewRec, bool WithBlobs) override;
    bool RecordModifyByKey(const void* OldRec, const void* NewRec, bool WithBlobs) override;
    bool RecordDelete() override;
    bool Clear() override;
    void TableStreamList(QStringList& List) override;
    bool TableStreamRead(const QString& Name, QIODevice& Stream) override;
    bool TableStreamWrite(const QString& Name, QIODevice& Stream) override;
    bool TableStreamDelete(const QString& Name) override;
    bool TableLockAcquire() override;
    bool TableLockRelease() override;
    TidaLockType TableIsLocked() override;
    bool TableChangePassword(const QString& NewPassword) override;
    bool RecordLockAcquire() override;
    bool RecordLockRelease() override;
    TidaLockType RecordIsLocked() override;
    bool Locate(const QStringList& Fields, const QVariantList& Values, bool CaseSensitiv) override;

    QString GetXmlNames(int Index) const;
    void SetXmlNames(int Index, const QString& Value);
    TEngineCursor* EngineCursor() { return FCursor.get(); }
    // The next rows of a batch read, blobs included, each handed to Take as
    // the store holds it (the engine's fields in dictionary order: a
    // field's PhyIndex), without record buffers or values between; Take
    // copies what it keeps and must not use this table. RecRead tells how
    // many were handed. Answers as RecordsRead.
    bool RecordsReadStored(int RecCount, TidaTableReadingDirection Direction,
                           const std::function<void(const TnxStoredRow&)>& Take, int& RecRead);
    // The same through the database layer's table: the engine reads every
    // row so, unless the table hides fields from its readers.
    bool CanReadStored() override;
    bool RecordsReadStored(int RecCount, TidaTableReadingDirection Direction,
                           const std::function<void(const IidaStoredRow&)>& Take, int& RecRead) override;
    bool RecordsReadStoredFields(int RecCount, TidaTableReadingDirection Direction, const QList<int>& Fields,
                                 const std::function<void(const IidaStoredRow&)>& Take, int& RecRead) override;

private:
    // Adds Count rows in one batch, Row converting each into the engine's
    // values (false, with the last error set, when one cannot be).
    bool AddEngineRows(int Count, const std::function<bool(int, TnxValues&)>& Row);
    // RecordModify, of only the fields that differ from OldRec when given.
    // Writes Rec over the current record, or with ByKey over the record of
    // OldRec's key (FFindKey), which the cursor then stands on.
    // OldIsKey: FFindKey holds OldRec as the write converts it.
    bool ModifyCurrent(const void* OldRec, const void* Rec, bool WithBlobs, bool ByKey = false, bool OldIsKey = false);
    // A batch of whole records, or with Only (one flag per engine field) of
    // the flagged fields alone.
    bool ReadBatch(void* Recs, int RecCount, int& RecRead, bool WithBlobs, TidaTableReadingDirection Direction,
                   const QVector<bool>* Only);
    // A batch read through Read (the engine's call, answering its count of
    // rows and whether they reach the end), with the table's bookkeeping.
    bool EngineBatch(TidaTableReadingDirection Direction, int& RecRead,
                     const std::function<TnxResult(bool Forward, qint64 CutOff, int& Count, bool& AtEnd)>& Read);
    void OpenCursor(TnxOpenMode mode, TnxShareMode share, TnxResult& result);
    void LoadTableInfo();
    void SaveTableInfo();
    bool BuildAndCheckFieldInfo(const TidaFields& Fields, bool Check);
    bool BuildAndCheckIndexInfo(const TidaIndices& Indices, bool Check);
    bool RestructureToDefinition(const QString& Name, const TidaTableInfo& TableInfo, const TidaIndices& Indices,
                                 const TidaFields& Fields, const QString& Password);
    TidaNexusDatabase& NxDatabase() const;
    QString SessionName() const;

    void Land();
    // The look-up of RecordFind and RecordFindBlob: the row of the key of
    // Rec's first FieldCount key fields in FFindRow (the caller empties it
    // after), the cursor on it; false, with the last error, when none.
    // RowNumberOnly finds the record of Rec's whole key and reads nothing of it.
    bool FindRow(const void* Rec, int FieldCount, bool WithBlobs, const QString& Caller,
                 bool RowNumberOnly = false);
    // A key or range: texts longer than their field are cut to it.
    void IdaToEngine(const void* Rec, TnxValues& Out, bool WithBlobs) const;
    // A record to write: false with the last error set when a value does not
    // fit its field (nothing is cut) or a linked file is missing.
    bool RecordToEngine(const void* Rec, TnxValues& Out, bool WithBlobs);
    void EngineToIda(const TnxValues& In, void* Rec, bool WithBlobs, const QStringList& BlobFields = {}) const;
    void SetKeyFields(void* Rec, const QVariantList& Values, const TidaIndexInfo& Index);
    bool ApplyRange(const void* Rec1, const void* Rec2, int FieldCount1, int FieldCount2);
    bool Fail(TidaErrorNumber Number, TnxResult Code);
    // A read that failed on the file of a linked blob reports the blob, not
    // the record.
    bool ReadFailure(TidaErrorNumber Number, TnxResult Code);
    // A blob to be linked to an outside file needs the file's name.
    bool CheckBlobLinks(const TnxValues& Values);
    bool EngineAnswer(TnxResult Code);
    // The deferral or rebuild of the indexes by the cursor.
    bool IndexesCall(TnxResult (TEngineCursor::*Call)());

    std::unique_ptr<TEngineCursor> FCursor;
    std::vector<TnxValues> FBatchRows; // the rows of the last batch read, reused by the next
    std::shared_ptr<void> FAreaSnapshot; // the store held still while an area read lasts
    TnxValues FFindKey, FFindRow;      // the key and record of a look-up, reused by the next
    TidaTableInfo FTblInfo;
    bool FHasBlobs = false;
    bool FHasCalcFld = false;
    bool FReadRecsStop = false;
    TNxStatusPos FStatusPos;
    bool FCursorChanged = false;
    TRecReadProc FOnCursorChange;
    TnxOpenMode FOpenMode = omReadWrite;
    TnxShareMode FShareMode = smShared;
    QString FSessionName;
    QString FDatabaseName;
    // On the list of temporary tables that the next start deletes after a crash.
    bool FCrashListed = false;
};
