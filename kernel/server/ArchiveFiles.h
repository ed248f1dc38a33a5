#pragma once
// The two tables of the archive of changes of one database. The action table
// ("Archive_Act") holds one header per user operation: who did what, when,
// where, and how many objects and records it changed. The record table
// ("Archive_Db") holds, per changed object or record, its image before and
// after the change as XML text. The live archive is "Archive_Act" and
// "Archive_Db"; the same pair under another base name holds actions moved
// out of it. A name beginning with "<" is a table of the engine's memory.
//
// Records are exchanged with the tables field by field, by the fields'
// names, so that an older action table (version 2.4, without "DeviceId" and
// "Lock"), opened as it is by the server, is read and written the same way.
// Main thread of the registry that holds the database manager.
#include "kernel/base/SmallRecords.h"
#include "kernel/base/SyncTypes.h"
#include "kernel/ida/IdaFile.h"

#include <functional>
#include <array>

extern const QString cArchiveActTable; // "Archive_Act"
extern const QString cArchiveDbTable;  // "Archive_Db"

// The captions of TArchiveState: empty, "založit", "smazat", "upravit".
extern const QStringList ArchiveStateTexts;

// One archived change of an object or a record.
struct TArchiveDbRec
{
    int32_t GroupId = 0;
    // The change's order within its action, from 1.
    int32_t Id = 0;
    QString TableName;
    // All zero for a record that belongs to no object.
    TGrfIdt Idt;
    // A map object of a graphic file, not a database record.
    bool GrfObject = false;
    TArchiveState State = asNone;
    QString OldRec;
    QString NewRec;
    // The images as the bytes of their XML documents, of which OldRec and
    // NewRec are AnsiDecode's reading: how the archive of an action writes
    // them, without the texts made. An image given so is not read from the
    // text (left empty).
    QByteArray OldXml;
    QByteArray NewXml;
    bool operator==(const TArchiveDbRec&) const = default;
};
using TArchiveDbRecs = QList<TArchiveDbRec>;

// The state that the two images give: create, delete or edit.
TArchiveState ArchiveStateOf(bool HasOld, bool HasNew);

class IArchiveActFile : public virtual IidaFile
{
public:
    using IidaFile::RecordDelete;
    // Modifies the action with Rec's GroupId, or adds it.
    virtual bool Write(const TArchiveActRec& Rec) = 0;
    virtual bool Delete(int32_t GroupId) = 0;
    // Rec is cleared first.
    virtual bool Read(int32_t GroupId, TArchiveActRec& Rec) = 0;
    // The first action, in the order of the index "Original", of that server
    // and number.
    virtual bool Find(uint32_t OriginalServerId, uint32_t OriginalId, TArchiveActRec& Rec) = 0;
    // Each change joined with its action, in the same order; the action's
    // fields stay empty for an action that does not exist.
    virtual TArchiveDbHistoryRecs DbHistory(const TArchiveDbRecs& Recs) = 0;
    // The highest GroupId plus 1, 1 for an empty table, 0 when not open.
    virtual int32_t FreeGroupId() = 0;
    // A random number below 2147483647 that no action of the server uses
    // yet; 0 when the table is not open.
    virtual uint32_t UniqueOriginalId(uint32_t OriginalServer) = 0;
};
using IArchiveActFilePtr = std::shared_ptr<IArchiveActFile>;

class IArchiveDbFile : public virtual IidaFile
{
public:
    using IidaFile::RecordDelete;
    using TDbRecProc = std::function<void(const TArchiveDbRec& Rec)>;
    using TDbRecsProc = std::function<void(const TArchiveDbRecs& Recs)>;

    // Adds the first Count records of Recs (never more than it holds) in one
    // operation: all of them or none. True at once for Count 0 or less.
    virtual bool RecordsAdd(const TArchiveDbRecs& Recs, int Count) = 0;
    // Deletes the action's records from FromId on, in one operation.
    virtual bool Delete(int32_t GroupId, int32_t FromId) = 0;
    // Every archived change of the objects in the table named TableName
    // (the whole name, without regard to case), identifier by identifier,
    // in index order.
    virtual TArchiveDbRecs DbHistory(const TGrfIdts& Idts, const QString& TableName) = 0;
    // Every record of the action, with its images, forward or backward.
    virtual TReadResult ReadActionRecs(TProgressMode Progress, const QString& ProgressCaption, int32_t GroupId,
                                       TidaTableReadingDirection Direction, const TDbRecProc& ReadProc) = 0;
    // The action's records from FromDbId on in batches of at most MaxCount;
    // lrAbort when the user interrupts.
    virtual TReadResult ReadActionRecs(TProgressMode Progress, const QString& ProgressCaption, int32_t GroupId,
                                       int32_t FromDbId, int MaxCount, const TDbRecsProc& ReadProc) = 0;
    virtual bool Find(int32_t GroupId, int32_t Id, TArchiveDbRec& Rec) = 0;
    // Moves every record of action OldId into Dest under NewId. Nothing is
    // lost or doubled: in one transaction when both tables lie in one
    // database; else the source goes only after every record was added, and
    // a failed add takes the added ones back. False on a failure, which
    // leaves both tables as they were.
    virtual bool ActMove(int32_t OldId, int32_t NewId, const std::shared_ptr<IArchiveDbFile>& Dest) = 0;
};
using IArchiveDbFilePtr = std::shared_ptr<IArchiveDbFile>;

// The random numbers of UniqueOriginalId; tests put in a generator of their
// own. Each call answers a number below 2147483647.
using TArchiveRandom = std::function<uint32_t()>;
void SetArchiveRandom(TArchiveRandom Random);

class TArchiveActFile : public TIdaFile, public virtual IArchiveActFile
{
public:
    using IArchiveActFile::RecordDelete;
    using TIdaFile::TIdaFile;

    // Opens or creates the table, restructuring an older one; null on a
    // failure, shown with "archiv změn - akce" when ErrorMsg.
    static IArchiveActFilePtr Open(const IidaSessionPtr& Session, const QString& DatabaseName,
                                   const QString& TableName, const QString& AppName, uint32_t AppOwner,
                                   bool ErrorMsg);
    // Opens the table as it is, never restructured: version 2.4 or 2.5.
    static IArchiveActFilePtr ServerOpen(const IidaSessionPtr& Session, const QString& DatabaseName,
                                         const QString& TableName, const QString& AppName, uint32_t AppOwner,
                                         TIdaError& Error);
    static const TidaFields& Fields();
    static const TidaIndices& Indices();
    static const TWizardFields& Wizards();
    static TidaTableInfo TableInfo(uint32_t Owner, const QString& AppName);

    bool Write(const TArchiveActRec& Rec) override;
    bool Delete(int32_t GroupId) override;
    bool Read(int32_t GroupId, TArchiveActRec& Rec) override;
    bool Find(uint32_t OriginalServerId, uint32_t OriginalId, TArchiveActRec& Rec) override;
    TArchiveDbHistoryRecs DbHistory(const TArchiveDbRecs& Recs) override;
    int32_t FreeGroupId() override;
    uint32_t UniqueOriginalId(uint32_t OriginalServer) override;

private:
    // The table holds the older layout of version 2.4.
    bool OlderLayout() const;
    void RecToRecord(const TArchiveActRec& Rec, void* Record) const;
    TArchiveActRec RecordToRec(const void* Record) const;
    bool FindGroup(int32_t GroupId, void* Record);
};

class TArchiveDbFile : public TIdaFile, public virtual IArchiveDbFile
{
public:
    using IArchiveDbFile::RecordDelete;
    using TIdaFile::TIdaFile;

    // Opens or creates the table; null on a failure, shown with "archiv
    // změn - záznamy" when ErrorMsg.
    static IArchiveDbFilePtr Open(const IidaSessionPtr& Session, const QString& DatabaseName,
                                  const QString& TableName, const QString& AppName, uint32_t AppOwner,
                                  bool ErrorMsg);
    static IArchiveDbFilePtr ServerOpen(const IidaSessionPtr& Session, const QString& DatabaseName,
                                        const QString& TableName, const QString& AppName, uint32_t AppOwner,
                                        TIdaError& Error);
    static const TidaFields& Fields();
    static const TidaIndices& Indices();
    static const TWizardFields& Wizards();
    static TidaTableInfo TableInfo(uint32_t Owner, const QString& AppName);

    // How many records ActMove reads and adds at a time.
    static constexpr int MoveBatch = 1000;

    bool RecordsAdd(const TArchiveDbRecs& Recs, int Count) override;
    bool Delete(int32_t GroupId, int32_t FromId) override;
    TArchiveDbRecs DbHistory(const TGrfIdts& Idts, const QString& TableName) override;
    TReadResult ReadActionRecs(TProgressMode Progress, const QString& ProgressCaption, int32_t GroupId,
                               TidaTableReadingDirection Direction, const TDbRecProc& ReadProc) override;
    TReadResult ReadActionRecs(TProgressMode Progress, const QString& ProgressCaption, int32_t GroupId,
                               int32_t FromDbId, int MaxCount, const TDbRecsProc& ReadProc) override;
    bool Find(int32_t GroupId, int32_t Id, TArchiveDbRec& Rec) override;
    bool ActMove(int32_t OldId, int32_t NewId, const IArchiveDbFilePtr& Dest) override;

private:
    friend class TArchiveDbMove;
    // The numbers of the fields RecToRecord sets (-1: the table lacks it).
    using TDbRecFields = std::array<int, 11>;
    void RecToRecord(const TArchiveDbRec& Rec, void* Record, const TDbRecFields& Fields) const;
    TArchiveDbRec RecordToRec(const void* Record) const;
    // Within a work bracket: the records of the action from FromId on, at
    // most MaxCount of them, in key order.
    bool ReadRange(int32_t GroupId, int32_t FromId, int MaxCount, TArchiveDbRecs& Recs);
    bool DeleteRange(int32_t GroupId, int32_t FromId);
    // Adds within the caller's bracket.
    bool AddRecords(const TArchiveDbRecs& Recs, int Count);
};
