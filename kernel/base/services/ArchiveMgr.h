#pragma once
// The archive of changes with undo and redo.
#include "kernel/base/DateTime.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/base/MapTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class IidaDataSource;
class ICfgReg;
class IRightsReg;

// What a replay from the archive takes back or repeats: a whole archived
// action chosen in the action browser, one archived change chosen in the
// record browser, or an undo step of the session.
enum TArchiveAction : uint8_t {
    aaArchiveActUndo,
    aaArchiveActRedo,
    aaArchiveDbUndo,
    aaArchiveDbRedo,
    aaUndo,
    aaRedo
};

// Archive of changes with undo and redo. A type of its own, never converted
// into the database tools although both stand side by side in the registry.
class IArchiveMgr
{
public:
    virtual ~IArchiveMgr() = default;
    // Attach to and detach from the logged-in user.
    virtual void Activate() {}
    // An activation for a program without login (an import run): the
    // session, application name and owner are the caller's; no undo steps.
    virtual void ActivateForImport(const QString& SessionName, const QString& AppName, uint32_t AppOwner)
    {
        (void)SessionName, (void)AppName, (void)AppOwner;
    }
    virtual void Deactivate() {}
    // Its settings in the section "Environment\Archive" of the user's
    // configuration, and its page of the configuration dialog.
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                                       const QString& Description) = 0;
    // Opens an undo step of one operation of the user over those databases;
    // every MemoryBegin is matched by a MemoryEnd, also when the operation fails.
    virtual void MemoryBegin(const QString& Caption, const QStringList& DatabaseNames, uint32_t User,
                             TDateTime StartTime) = 0;
    // Records one change of a record of Table in the open step, with the
    // record buffers before and after it: no old record for an added record,
    // no new one for a deleted record.
    virtual void MemoryDb(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt, const void* OldRec,
                          const void* NewRec) = 0;
    // Records several changes of records of Table in the open step: each of
    // OldRecs as deleted, then each of NewRecs as added. An archive that
    // keeps no lists records them one by one.
    virtual void MemoryDbArray(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt,
                               const QList<const void*>& OldRecs, const QList<const void*>& NewRecs)
    {
        for (const void* rec : OldRecs)
            MemoryDb(Table, Idt, rec, nullptr);
        for (const void* rec : NewRecs)
            MemoryDb(Table, Idt, nullptr, rec);
    }
    virtual void MemoryEnd() = 0;
    // Records one change of a map object of Table (a graphic file) in the
    // open step: its identifier, its name as the user knows it, and the rows
    // before and after it (no old row for an added object, no new one for a
    // deleted one).
    virtual void MemoryObj(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt,
                           const QString& ObjectName, const void* OldRec, const void* NewRec) = 0;
    // Notes in the open step which object of the database it concerned (its
    // name and rectangle) when the step changed no data of it; an archive
    // that keeps no such notes ignores it.
    virtual void MemoryObjInfo(const QString& DatabaseName, const QString& ObjectName, const TMapRectF& Rect)
    {
        (void)DatabaseName, (void)ObjectName, (void)Rect;
    }
    // The bounds of the map objects that the open step changed in the
    // database, before and after each change; an empty rectangle when it
    // changed none or the archive keeps no bounds.
    virtual TMapRectF MemoryRect(const QString& DatabaseName)
    {
        (void)DatabaseName;
        return {};
    }
    // Names the street (its number, 0 for none) that the open step of the
    // database changed; an archive that keeps no streets ignores it.
    virtual void MemoryStreet(const QString& DatabaseName, int32_t Street)
    {
        (void)DatabaseName;
        (void)Street;
    }
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { (void)Rights; }
    // The user's undo and redo of whole steps. An archive that keeps no
    // steps to take back answers False with empty captions and does nothing.
    virtual bool CanUndo() { return false; }
    virtual bool CanRedo() { return false; }
    virtual void Undo() {}
    virtual void Redo() {}
    // What Undo takes back and Redo repeats, for the menu items.
    virtual QString UndoCaption() { return QString(); }
    virtual QString RedoCaption() { return QString(); }
    // Takes back (repeats) archived action GroupId of the database, whole
    // when Id is 0, else only its change Id; the replay is recorded as a new
    // action named Caption. An archive without replays does nothing.
    virtual void ArchiveUndo(TArchiveAction Action, const QString& Caption, const QString& DatabaseName,
                             int32_t GroupId, int32_t Id)
    {
        (void)Action, (void)Caption, (void)DatabaseName, (void)GroupId, (void)Id;
    }
    virtual void ArchiveRedo(TArchiveAction Action, const QString& Caption, const QString& DatabaseName,
                             int32_t GroupId, int32_t Id)
    {
        (void)Action, (void)Caption, (void)DatabaseName, (void)GroupId, (void)Id;
    }
    // Empties the archive tables of the database through that session.
    virtual void ClearAllTables(const QString& SessionName, const QString& DatabaseName, const QString& AppName,
                                uint32_t AppOwner)
    {
        (void)SessionName, (void)DatabaseName, (void)AppName, (void)AppOwner;
    }
};
using IArchiveMgrPtr = std::shared_ptr<IArchiveMgr>;
