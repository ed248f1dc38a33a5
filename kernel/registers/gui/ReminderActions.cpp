/*
 * Gives access to reminders in two ways: a menu entry that manages those of all users, and the
 * show and edit actions for the first work object. RegisterReminders hooks everything up;
 * ActionExecute then sends both object actions through OpenReminders, while the menu action has
 * its own checks. RefreshRights decides whether the menu action is visible, and UpdateActions
 * builds on that to enable it.
 */
#include "kernel/registers/gui/ReminderActions.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/grf/LinkReminderIntf.h"
#include "kernel/registers/gui/ReminderBrw.h"
#include "kernel/registers/gui/RegisterModules.h"
#include "kernel/registers/gui/ReminderRoutines.h"
#include "kernel/registers/gui/TbReminder.h"

#include <QAction>

using namespace reminders;

const QString TReminderActions::ClassName = QStringLiteral("TReminderActions");

namespace {

const QString ModuleName = QStringLiteral("ReminderActions");

// The application may veto the action first, with its own message; then the view right is
// required. Without a graphic layer nothing opens and no message appears.
void OpenReminders(TDBAction Action, bool Edit)
{
    const ILayerGRFPtr grf = GrfLayer();
    const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
    QString message;
    if (app && !app->AcceptAction(Action, message)) {
        Warn(message);
        return;
    }
    if (!Granted(RightView)) {
        Warn(QStringLiteral("Nemáte právo prohlížet historii připomínek"));
        return;
    }
    // A missing edit right does not refuse the call but lowers it: dbaEditREM without RightEdit
    // opens the same list with the edit flag false.
    if (grf)
        TReminderBrw::Execute(grf->WorkFirstIdt(), Edit && Granted(RightEdit));
}

} // namespace

TReminderActions::TReminderActions(QObject* Owner) : TMapActionModule(Owner)
{
    setObjectName(ModuleName);
    A_ManageReminderHistory =
        AddAction(QStringLiteral("A_ManageReminderHistory"), QStringLiteral("Seznamy\\Připomínky"),
                  QStringLiteral("Správa všech připomínek ..."), QStringLiteral("Správa všech připomínek"), -1, 0);
    connect(A_ManageReminderHistory, &QAction::triggered, this, [this] { A_ManageReminderHistoryExecute(); });
}

void TReminderActions::Activate()
{
    IMapMainMenu* menu = MapMainMenu();
    const IMapMenuItemPtr browsers = menu ? menu->GetItem(QStringLiteral("BrowsersMnu")) : nullptr;
    // The REM item marks the menu as already filled, so a repeated activation adds neither a
    // second separator nor a second entry.
    if (!browsers || browsers->GetItem(QStringLiteral("REM")))
        return;
    browsers->Add(mikSeparator);
    const IMapMenuItemPtr rem = browsers->Add(mikItem, QStringLiteral("REM"));
    rem->SetCaption(QStringLiteral("Připomínky"));
    rem->Add(mikItem)->SetAction(A_ManageReminderHistory);
}

void TReminderActions::UpdateActions()
{
    const ILayerGRFPtr grf = GrfLayer();
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    // Visibility carries the result of RefreshRights. The layer is tested before IsActiveFile is
    // called on it, and with no rights manager the right counts as held. ORight is the cache
    // handed to this repeated query.
    A_ManageReminderHistory->setEnabled(A_ManageReminderHistory->isVisible() && !IsAppState(asProcess) && grf &&
                                        grf->IsActiveFile() && (!rights || rights->HasRight(RightOtherUsers, ORight)));
}

void TReminderActions::RegisterRights(const IRightsRegPtr& Rights)
{
    TMapActionModule::RegisterRights(Rights);
    if (!Rights)
        return;
    // The parts are decoded as UTF-8 because they contain Czech letters, which Latin-1 would
    // garble.
    const auto describe = [](const char* Section, const char* Leaf) {
        return QStringList{QString::fromUtf8(Section), QStringLiteral("Připomínky"), QString::fromUtf8(Leaf)};
    };
    // Splitting at the backslash turns a right's name into its path, so a name of the form a\b is
    // registered as b under a.
    Rights->RegisterRight(RightView.split(u'\\'), sgUsers, describe("Seznamy", "Prohlížení"));
    Rights->RegisterRight(RightEdit.split(u'\\'), sgUsers, describe("Seznamy", "Editace"));
    Rights->RegisterRight(RightDelete.split(u'\\'), sgAdministrators, describe("Seznamy", "Mazání"));
    Rights->RegisterRight(RightEntering.split(u'\\'), sgUsers, describe("Nástroje", "Zadávání"));
    Rights->RegisterRight(RightOtherUsers.split(u'\\'), sgAdministrators, describe("Nástroje", "Správa všech uživatelů"));
}

void TReminderActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    // Both rights are needed, the same pair that the action checks when it runs; with no rights
    // manager the action stays visible.
    A_ManageReminderHistory->setVisible(!Rights || (Rights->HasRight(RightView) && Rights->HasRight(RightOtherUsers)));
}

// The rights are checked again here, because visibility and enabling only reflect the last refresh
// and the method can also be called directly. Each missing right has its own message.
void TReminderActions::A_ManageReminderHistoryExecute()
{
    if (!Granted(RightView)) {
        Warn(QStringLiteral("Nemáte právo prohlížet historii připomínek"));
        return;
    }
    if (!Granted(RightOtherUsers)) {
        Warn(QStringLiteral("Nemáte právo spravovat připomínky všech uživatelů"));
        return;
    }
    TReminderBrw::Manage();
}

void TReminderActions::ActionExecute(TDBAction Action)
{
    if (Action == dbaShowREM)
        ShowReminderExecute();
    else if (Action == dbaEditREM)
        EditReminderExecute();
}

void TReminderActions::ShowReminderExecute()
{
    OpenReminders(dbaShowREM, false);
}

void TReminderActions::EditReminderExecute()
{
    OpenReminders(dbaEditREM, true);
}

// The module is only registered here and made later by the login's step, so this has to run before
// that step.
void RegisterReminders()
{
    // The login's application step runs these pieces by their class names.
    RegisterRegisterModule<TReminderActions>(ModuleName);
    RegisterTbReminder();
    // Deleting an object removes its reminder links in the edit's own transaction.
    SetLinkReminderOpen(&TLinkReminderFile::Open);
}
