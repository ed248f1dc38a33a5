#pragma once
// The archive manager: records every change of map objects and database
// records that an operation of the user makes. An operation opens a memory
// block (MemoryBegin) over the databases it writes, reports each change with
// the record before and after it, and closes the block (MemoryEnd). The
// outermost block becomes one archived action per database it changed, in
// the tables "Archive_Act" and "Archive_Db" of that database, and one undo
// step kept in memory and in the user's configuration.
//
// Only changes made through the main session inside a block to tables of
// the store are archived. No failure raises to the caller: each is shown
// and recording goes on. The manager belongs to the thread that made it.
#include "kernel/base/services/ArchiveMarks.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/server/ArchiveFiles.h"

#include <functional>

class IGrfFile;
class IMapObject;

// The object of an archived image of a graphic file: a row of the file's
// table (root "record") or the object's own XML form, given the file's
// layer type and table. Null with LogText when it does not load.
std::shared_ptr<IMapObject> ArchiveImageObject(const std::shared_ptr<IGrfFile>& File, const QString& Image,
                                               QString& LogText);

// One database's action of an undo step.
struct TArchiveMemoryDb
{
    QString DatabaseName;
    int32_t GroupId = 0;
    bool operator==(const TArchiveMemoryDb&) const = default;
};

// One undo step: the outermost block's caption, the summary of what it
// changed, and its action in each database.
struct TArchiveMemoryStep
{
    QString Caption;
    QString ObjectName;
    QList<TArchiveMemoryDb> Db;
    bool operator==(const TArchiveMemoryStep&) const = default;
};

struct TArchiveCfg
{
    bool MemoryUse = true;
    bool MemorySave = true;
    // The most steps kept; 0 keeps all.
    int32_t MemoryMaxStep = 20;
};

class TArchiveMgr : public IArchiveMgr, public IArchiveMarks
{
public:
    // Records before and after buffering: a block writes its records in
    // batches of this many, or sooner when their texts reach BufferChars.
    static constexpr int BufferRecords = 1000;
    static constexpr qsizetype BufferChars = 1000000;

    void Activate() override;
    void ActivateForImport(const QString& SessionName, const QString& AppName, uint32_t AppOwner) override;
    void Deactivate() override;
    void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                               const QString& Description) override;
    void MemoryBegin(const QString& Caption, const QStringList& DatabaseNames, uint32_t User,
                     TDateTime StartTime) override;
    void MemoryEnd() override;
    void MemoryObj(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt, const QString& ObjectName,
                   const void* OldRec, const void* NewRec) override;
    void MemoryDb(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt, const void* OldRec,
                  const void* NewRec) override;
    // Archives the difference of the two sets: a record only in OldRecs as
    // deleted, only in NewRecs as created, in both (by the primary key) and
    // changed as edited.
    void MemoryDbArray(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt,
                       const QList<const void*>& OldRecs, const QList<const void*>& NewRecs) override;
    void MemoryObjInfo(const QString& DatabaseName, const QString& ObjectName, const TMapRectF& Rect) override;
    TMapRectF MemoryRect(const QString& DatabaseName) override;
    void MemoryStreet(const QString& DatabaseName, int32_t Street) override;
    void MemoryMark() override;
    void MemoryBackToMark() override;
    // A step to take back, and one to repeat.
    bool HasUndoStep() const { return FMemoryIndex > 0; }
    bool HasRedoStep() const { return FMemoryIndex < FMemory.size(); }
    // While an action is recorded or a step replayed (its progress lets the
    // program answer in between) no step is offered: the replay has moved
    // the position before it ends, and a second one started inside it
    // would nest in its block.
    bool Busy() const { return FMemoryOff || !FArchiveCaption.isEmpty(); }
    bool CanUndo() override { return HasUndoStep() && !Busy(); }
    bool CanRedo() override { return HasRedoStep() && !Busy(); }
    QString UndoCaption() override;
    QString RedoCaption() override;
    // Replays the step below (above) the position after the user's yes to
    // the optional question; the replay is recorded as a new action but
    // makes no undo step of its own.
    void Undo() override;
    void Redo() override;
    void ArchiveUndo(TArchiveAction Action, const QString& Caption, const QString& DatabaseName, int32_t GroupId,
                     int32_t Id) override;
    void ArchiveRedo(TArchiveAction Action, const QString& Caption, const QString& DatabaseName, int32_t GroupId,
                     int32_t Id) override;
    // The graphic files and tables that the running replay holds open;
    // none outside a replay.
    int ReplayOpenCount() const { return int(LGrf.size() + LDb.size()); }
    void ClearAllTables(const QString& SessionName, const QString& DatabaseName, const QString& AppName,
                        uint32_t AppOwner) override;

    const TArchiveCfg& Cfg() const { return FCfg; }
    void SetCfg(const TArchiveCfg& Value) { FCfg = Value; }
    const QList<TArchiveMemoryStep>& Steps() const { return FMemory; }
    int MemoryIndex() const { return int(FMemoryIndex); }
    QString SessionName() const { return FSessionName; }
    // Called with the record table's name and the count before each write
    // of a block's buffer: a window for tests and diagnostics.
    std::function<void(const QString& TableName, int Count)> OnRecordsAdd;

private:
    // One restore of a replay: the change's table and identifier, the state
    // to restore and the state expected now (empty: absent), and the two
    // decisions of the replay's conflicts. False when the user stopped.
    struct TRestore
    {
        QString DatabaseName;
        QString TableName;
        TGrfIdt Idt;
        QString Target;
        QString Expected;
        QString Msg;
        TCollisionSolution* ChangeDecision = nullptr;
        TCollisionSolution* DeleteDecision = nullptr;
    };
    void StepReplay(bool Backward);
    // False when the user broke the replay off: then nothing of it stays,
    // neither the restored objects nor the archive's record of the replay.
    bool Replay(bool Backward, TArchiveAction Action, const QString& Caption, const QString& DatabaseName,
                int32_t GroupId, int32_t Id);
    bool Restore(const TArchiveDbRec& Rec, bool Backward, TRestore& R);
    bool RestoreGrfObject(TRestore& R);
    bool RestoreDbRecord(TRestore& R);
    // The replay's open graphic file or table of that name; opened and kept
    // at the first use.
    std::shared_ptr<IGrfFile> ReplayFile(const QString& DatabaseName, const QString& TableName, QString& Error);
    IidaTablePtr ReplayTable(const QString& DatabaseName, const QString& TableName, QString& Error);
    void ReplayRelease();
    // Forgets the open block of that database with what it wrote to the
    // archive: the action it recorded did not take place.
    void MemoryAbandon(const QString& DatabaseName);
    // Asks the map windows to draw the changed data anew.
    static void RedrawMaps();

    struct TBlock
    {
        QString DatabaseName;
        TArchiveActRec Act;
        TArchiveActRec MarkAct;
        // The tables were tried; they stay null when they could not be opened.
        bool Opened = false;
        IArchiveActFilePtr ActFile;
        IArchiveDbFilePtr DbFile;
        TArchiveDbRecs Buffer;
        qsizetype BufferSize = 0;
        // The records of Buffer that came before the mark.
        qsizetype MarkBuffer = 0;
    };

    // The block of the table's database when the change is to be archived.
    TBlock* Admit(const std::shared_ptr<IidaDataSource>& Table);
    TBlock* Block(const QString& DatabaseName);
    // Opens the block's tables and writes its header at the first change;
    // false when the block's changes cannot be archived.
    bool ArchiveOpen(TBlock& B);
    void Buffer(TBlock& B, TArchiveDbRec Rec, const QString& Operation);
    void Flush(TBlock& B, const QString& ErrorPrefix);
    static void Grow(TMapRectI& Rect, const TMapRectI& By);
    void Record(TBlock& B, const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt, const void* OldRec,
                const void* NewRec, bool GrfObject, const QString& Operation);

    TArchiveCfg FCfg;
    QString FSessionName;
    QString FAppName;
    uint32_t FAppOwner = 0;
    QStringList FArchiveCaption;
    QList<TBlock> FArchive;
    bool FMemoryOff = false;
    // A graphic object was written since the outermost block began.
    bool FMapChanged = false;
    QList<TArchiveMemoryStep> FMemory;
    qsizetype FMemoryIndex = 0;
    // The files and tables of the running replay, by "database\table" in
    // lower case.
    QList<std::pair<QString, std::shared_ptr<IGrfFile>>> LGrf;
    QList<std::pair<QString, IidaTablePtr>> LDb;
};
