/*
 * Checks the rights of reminders, opens their tables with the messages for a failed open, and
 * passes record changes to the archive. Services come from the global Map and are fetched again in
 * each function that needs one; where Map or the service is null, the function falls back to a
 * default instead of failing. For a recorded change, a TReminderArchiveAction has to be alive
 * around the ArchiveReminder calls, because it begins and ends the action that they add to.
 */
#include "kernel/registers/gui/ReminderRoutines.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/documents/browsers/BrwDocumentLink.h"
#include "kernel/ida/IdaRecordBuffer.h"

namespace reminders {

namespace {

// The modes under which the reminder tools stay usable: none of them edits.
const TOperatingModeTypes NonEditingModes = {
    omNone,    omGrfSelect,        omZoom,           omMoveView,  omRotateView,
    omScaleView, omSkewView,       omMeasureDistance, omFollowContour, omGeodetic,
    omVideo,   omTestIntersection, omStreetView,     omCreateParcel, OmSetLocation};

} // namespace

bool Granted(const QString& Right)
{
    // Each step passes a null on, so a missing Map, administration or rights manager all end as a
    // null rights, which grants.
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return !rights || rights->HasRight(Right);
}

void Warn(const QString& Text)
{
    MessageWarningFmt(QStringLiteral("%s"), {Text});
}

bool ToolsFree()
{
    if (IsAppState(asProcess))
        return false;
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    if (!omd)
        return true;
    const TOperatingModeTypes running = omd->RunningModes();
    // One running mode outside NonEditingModes is enough to block the tools, whatever else runs
    // beside it. A mode newly added to the enumeration therefore blocks them until it is listed
    // there.
    for (unsigned m = 0; m < OperatingModeTypeCount; ++m)
        if (running.Contains(TOperatingModeType(m)) && !NonEditingModes.Contains(TOperatingModeType(m)))
            return false;
    return true;
}

IReminderFilePtr OpenReminders()
{
    TIdaError error;
    // The name is read once, so the message names the very database that was tried.
    const QString db = ReminderDatabaseName();
    IReminderFilePtr file = TReminderFile::Open(db, ReminderTableName, error, QString());
    if (!file)
        MessageOpenError(QStringLiteral("připomínky "), db, ReminderTableName, error);
    return file;
}

IUserReminderFilePtr OpenUserReminders()
{
    TIdaError error;
    const QString db = ReminderDatabaseName();
    IUserReminderFilePtr file = TUserReminderFile::Open(db, UserReminderTableName, error, QString());
    if (!file)
        MessageOpenError(QStringLiteral("soubor vazby připomínek uživatele "), db, UserReminderTableName, error);
    return file;
}

ILinkReminderFilePtr OpenWorkLinks(const QString& LinkSubject)
{
    TIdaError error;
    QString db, table;
    // OpenWork picks the database and table itself and hands their names back, which is why they
    // start empty and serve only the message.
    ILinkReminderFilePtr file = TLinkReminderFile::OpenWork(error, db, table);
    if (!file)
        MessageOpenError(LinkSubject, db, table, error);
    return file;
}

IDocumentLinkFilePtr OpenReminderDocs(bool CanCreate)
{
    // The error stays in this function and no message is shown, unlike in the openings above; the
    // caller sees only the null.
    TIdaError error;
    return TDocumentLinkFile::Open(ReminderSession, ReminderDatabaseName(), ReminderDocTableName, QString(),
                                   CanCreate, error);
}

void ShowReminderDocs(uint32_t Id, bool Editable)
{
    ExecuteBrwDocumentLink(ReminderDocIdt(Id), ReminderDatabaseName(), DocumentSiteLocalBit, AllDocumentTypes, ltGrf,
                           Editable, QString(), ReminderDocTableName);
}

TReminderArchiveAction::TReminderArchiveAction(const QString& Caption, const QString& Database)
{
    if (const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr) {
        archive->MemoryBegin(Caption, {Database}, 0, 0);
        // Set only once MemoryBegin has returned, so that the destructor ends no action that was
        // not begun.
        FOpen = true;
    }
}

TReminderArchiveAction::~TReminderArchiveAction()
{
    if (FOpen)
        if (const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr)
            archive->MemoryEnd();
}

void ArchiveReminder(const IReminderFilePtr& File, const TReminderRec* Old, const TReminderRec* New)
{
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    const IidaTablePtr table = File ? File->Table() : nullptr;
    if (!archive || !table)
        return;
    // Both buffers take their layout from the table and must live until MemoryDb returns, since it
    // gets pointers into them. An addition passes null and newRec, a deletion oldRec and null.
    TidaRecordBuffer oldRec(table), newRec(table);
    if (Old)
        File->RecToRecord(*Old, oldRec.Data());
    if (New)
        File->RecToRecord(*New, newRec.Data());
    archive->MemoryDb(table, TGrfIdt(), Old ? oldRec.Data() : nullptr, New ? newRec.Data() : nullptr);
}

void RecordFailed(const QString& Fmt, const QString& What, const QString& Id, const IReminderFilePtr& File)
{
    // The order of the values matches the four %s of the record texts. Without File the default
    // names of the reminder table stand in.
    MessageErrorFmt(Fmt, {What, Id, File ? File->GetDatabaseName() : ReminderDatabaseName(),
                          File ? File->GetTableName() : ReminderTableName});
}

TDateTime StampTime()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->ServerTime() : Now();
}

} // namespace reminders
