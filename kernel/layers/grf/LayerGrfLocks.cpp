// Permanent locks of the objects in hand: a user locks objects against the
// edits of others for a stated reason up to a stated date, and releases them
// again. The locks are the lock manager's permanent ones; both operations
// follow the edit frame of LayerGrfEdit.cpp (ask the application, archive
// step, bracket, per-object acceptance) and report per object in the
// progress list. Main thread only.
#include "kernel/layers/grf/LayerGrfEditFrame.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/Progress.h"

namespace {

bool HasRight(const QString& RightName)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(RightName);
}

void RefreshControls()
{
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        gui->RefreshControls();
}

// "Zamknout vybrané objekty (3)?" and the like; one object by its name,
// escaped for a message (Markup) and as it is for a window caption.
QString Question(TLayerGRF& Layer, const QString& Verb, bool Markup)
{
    const int count = Layer.WorkCount();
    if (count == 1) {
        const QString name = Layer.ObjectName(Layer.WorkTableName(), Layer.WorkFirstIdt());
        return Verb + QStringLiteral(" objekt ") + (Markup ? name.toHtmlEscaped() : name) + QLatin1Char('?');
    }
    return Verb + QStringLiteral(" vybrané objekty (") + QString::number(count) + QStringLiteral(")?");
}

// The right that lets a user release the locks of others.
const QString UnlockAllUsersRight = JoinPath({QStringLiteral("Brw"), QStringLiteral("GrfLock"),
                                              QStringLiteral("UnlockAllUsers")});

} // namespace

void TLayerGRF::Lock()
{
    if (!ActionPrepared(dbaLock))
        return;
    if (WorkCount() == 1) {
        QString msg;
        if (!ObjectUnlocked(WorkDatabaseName(), WorkTableName(), WorkFirstIdt(),
                            ObjectName(WorkTableName(), WorkFirstIdt()), false, msg)) {
            MessageWarningFmt(QStringLiteral("%s"), {msg});
            return;
        }
    }
    QString desc;
    TDateTime exp = 0;
    {
        TInputEditDlg dlg;
        dlg.AddString(QStringLiteral("Popis"), 150, desc, 150, 0);
        dlg.AddDate(QStringLiteral("Datum vypršení"), exp, 0);
        if (!dlg.Execute(Question(*this, QStringLiteral("Zamknout"), false)))
            return;
    }
    // No date: a lock without end.
    if (exp == 0)
        exp = PermanentLockNoExpiry;
    const ILockMgrPtr locks = LockMgr();
    const QString database = WorkDatabaseName();
    const QString table = WorkTableName();
    {
        TEditOperation operation(*this, dbaLock, QStringLiteral("zamčení objektů"));
        WorkObjects(
            pmProgress, QStringLiteral("Zamykám objekty"),
            [&](const IGrfObjectPtr& GrfObj) {
                if (!ObjectAccepted(dbaLock, *GrfObj))
                    return;
                if (!locks || !locks->AcquirePermanent(database, table, GrfObj->GetIdt(), desc, exp))
                    ProgressError(ObjectName(GrfObj).toHtmlEscaped() + QLatin1Char(' ') +
                                  (locks ? locks->LastMsg() : QString()).toHtmlEscaped());
            },
            false);
    }
    RefreshControls();
}

void TLayerGRF::Unlock()
{
    if (!ActionPrepared(dbaUnlock))
        return;
    if (!MessageQuestion(Question(*this, QStringLiteral("Odemknout"), true)))
        return;
    const ILockMgrPtr locks = LockMgr();
    const QString database = WorkDatabaseName();
    const QString table = WorkTableName();
    {
        TEditOperation operation(*this, dbaUnlock, QStringLiteral("odemčení objektů"));
        WorkObjects(
            pmProgress, QStringLiteral("Odemykám objekty"),
            [&](const IGrfObjectPtr& GrfObj) {
                if (!ObjectAccepted(dbaUnlock, *GrfObj))
                    return;
                const bool allUsers = HasRight(UnlockAllUsersRight);
                if (!locks || !locks->ReleasePermanent(database, table, GrfObj->GetIdt(), allUsers))
                    ProgressError(ObjectName(GrfObj).toHtmlEscaped() + QLatin1Char(' ') +
                                  (locks ? locks->LastMsg() : QString()).toHtmlEscaped());
            },
            false);
    }
    RefreshControls();
}
