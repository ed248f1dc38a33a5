/*
 * Provides the menu commands for user administration, password change and the user log. The
 * constructor creates the actions and ties them to their conditions, and Activate puts them in the
 * system menu. RefreshRights decides what is visible from the active user and the rights, and
 * UpdateActions enables only what is visible. RegisterSysAdminActions makes the module available
 * by name.
 */
#include "kernel/users/gui/SysAdminActions.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/UserLogin.h"
#include "kernel/users/UsersLogFile.h"
#include "kernel/users/gui/SysAdminDlg.h"

#include <QAction>

// Used both to register the right and to ask for it, so the two cannot drift apart.
const QStringList TSysAdminActions::UsersLogRight = {QStringLiteral("SystemMnu"), QStringLiteral("UsersLog")};

// Empty until someone assigns it, hence the test before the call.
std::function<void()> SysAdminLoginAgain;

namespace {

const QString cCategory = QStringLiteral("Systém");

// Gives a default record when there is no manager, so callers can read its properties without a
// null test.
TUserRec ActiveUserRec()
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin ? admin->GetActiveUserRec() : TUserRec();
}

// The characters are overwritten before the buffer is let go; clear alone would leave them in the
// released memory.
void Wipe(QString& Text)
{
    Text.fill(QLatin1Char(' '));
    Text.clear();
}

} // namespace

TSysAdminActions::TSysAdminActions(QObject* Owner) : TMapActionModule(Owner)
{
    setObjectName(QStringLiteral("SysAdminActions"));
    actShowSysAdmin = AddAction(QStringLiteral("actShowSysAdmin"), cCategory, QStringLiteral("Administrace ..."),
                                QStringLiteral("Administrace uživatelských účtů"), -1, 0);
    actChangePassword = AddAction(QStringLiteral("actChangePassword"), cCategory, QStringLiteral("Změna hesla ..."),
                                  QStringLiteral("Změnit heslo aktivního uživatele"), -1, 0);
    actUsersLog =
        AddAction(QStringLiteral("actUsersLog"), cCategory, QStringLiteral("Deník uživatelů  ..."), QString(), -1, 0);
    connect(actShowSysAdmin, &QAction::triggered, this, &TSysAdminActions::actShowSysAdminExecute);
    connect(actChangePassword, &QAction::triggered, this, &TSysAdminActions::actChangePasswordExecute);
    connect(actUsersLog, &QAction::triggered, this, &TSysAdminActions::actUsersLogExecute);
    // Looks at Map on every call instead of keeping a pointer, so the conditions follow a manager
    // or connection that appears or goes away later.
    const auto admin = [] { return Map && Map->GetSysAdmin(); };
    RequirePiece(actShowSysAdmin, admin, QStringLiteral("Správa uživatelů není k dispozici"));
    RequirePiece(
        actChangePassword, [admin] { return admin() && Map->GetAsc(); },
        QStringLiteral("Spojení se serverem nenavázáno"));
    RequirePiece(actUsersLog, admin, QStringLiteral("Správa uživatelů není k dispozici"));
}

void TSysAdminActions::Activate()
{
    IMapMainMenu* menu = MapMainMenu();
    const IMapMenuItemPtr system = menu ? menu->GetItem(QStringLiteral("SystemMnu")) : nullptr;
    if (!system)
        return;
    system->Add(mikItem, QString(), 1.0)->SetAction(actShowSysAdmin);
    system->Add(mikItem, QString(), 3.0)->SetAction(actChangePassword);
    system->Add(mikItem, QString(), 1.1)->SetAction(actUsersLog);
}

void TSysAdminActions::UpdateActions()
{
    // A running process disables all three commands. Visibility is tested too, so a command hidden
    // by RefreshRights is also disabled.
    const bool free = !IsAppState(asProcess);
    for (QAction* a : {actShowSysAdmin, actChangePassword, actUsersLog})
        a->setEnabled(free && a->isVisible());
}

void TSysAdminActions::RegisterRights(const IRightsRegPtr& Rights)
{
    // The captions run parallel to the parts of the right's path: "Systém" for SystemMnu and
    // "Deník uživatelů" for UsersLog.
    if (Rights)
        Rights->RegisterRight(UsersLogRight, sgAdministrators, {cCategory, QStringLiteral("Deník uživatelů")});
}

// Each command has its own condition: the administrator flag, a login that is not a system one,
// and the registered right. Without a rights manager the log is hidden.
void TSysAdminActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    const TUserRec user = ActiveUserRec();
    actShowSysAdmin->setVisible(user.Common.Properties.Administrator);
    actChangePassword->setVisible(!user.Common.Properties.SystemLogin);
    actUsersLog->setVisible(Rights && Rights->HasRight(UsersLogRight));
}

void TSysAdminActions::actShowSysAdminExecute()
{
    // Asked again now: the command may be run by other means than the menu.
    if (!ActiveUserRec().Common.Properties.Administrator)
        return;
    TfrmSysAdmin::Execute();
    // The dialog may have changed the rights of the active user, so visibility and controls are
    // worked out again.
    if (TMapGUI* gui = MapGUI()) {
        gui->RefreshRights();
        gui->RefreshControls();
    }
}

// Repeats dialog and login until the server accepts or the user cancels. The type and text of a
// refusal come back from Login and head the next round of the dialog.
void TSysAdminActions::actChangePasswordExecute()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc)
        return;
    try {
        TUserLoginRec rec;
        // Always the logged-in user's own account: the name is shown, not
        // edited, and the request carries it whatever the dialog hands back.
        const QString loginName = ActiveUserRec().Common.LoginName;
        rec.LoginName = loginName;
        TMsgType stateType = mtInf;
        QString stateMsg = QStringLiteral("Zadejte staré a 2x nové heslo");
        for (;;) {
            // The dialog asks for the new password every time: a refusal of
            // the old one comes back without the server's demand for a
            // change, and a login without a new password would be taken
            // for a change that never happened.
            if (!TfrmAppLogin::Execute(rec, stateType, stateMsg, false, true, true)) {
                Wipe(rec.Password);
                Wipe(rec.NewPassword);
                return;
            }
            uint32_t userId = 0;
            bool changePassword = false;
            // Emptied so that the opening prompt cannot appear as the reason for a refusal.
            stateMsg.clear();
            const bool accepted =
                asc->Login(loginName, rec.Password, rec.NewPassword, userId, stateType, stateMsg, changePassword);
            // Both passwords go as soon as the server has answered, accepted or not, so the next
            // round starts with blank fields.
            Wipe(rec.Password);
            Wipe(rec.NewPassword);
            rec.LoginName = loginName;
            if (accepted)
                break;
        }
        MessageInfo(QStringLiteral("Heslo bylo změněno."));
        // The password is already changed here; when the log cannot be opened, only the entry is
        // left out.
        if (const IUsersLogFilePtr log = TUsersLogFile::Open(true))
            log->WriteLog(QStringLiteral("změna hesla"));
    } catch (const Exception& e) {
        MessageError(e.Message());
        // The session's state is unknown after a failure in the middle of
        // the change: the user logs in again.
        if (SysAdminLoginAgain)
            SysAdminLoginAgain();
    }
}

void TSysAdminActions::actUsersLogExecute()
{
    const IUsersLogFilePtr log = TUsersLogFile::Open(true);
    if (!log)
        return;
    const IidaDataSourcePtr source = log->GetDataSource();
    // The browser gets a duplicate of the log's source, so it does not work on the log's own one.
    TBrowserDlg::Execute(source ? source->Duplicate() : nullptr, UsersLogWizards(), QStringLiteral("UsersLog"),
                         QStringLiteral("UsersLog"), QStringLiteral("Deník uživatelů"));
}

void RegisterSysAdminActions()
{
    // The module is created only when a GUI exists, but the creator reports success either way.
    RegisterClassCreator(QStringLiteral("TSysAdminActions"), [](QVariantMap&) {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterActionModule<TSysAdminActions>();
        return true;
    });
}
