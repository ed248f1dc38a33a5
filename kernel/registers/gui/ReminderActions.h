#pragma once
// TReminderActions: the rights of reminders, the management list of all
// users' reminders under the browsers menu, and the two reminder actions of
// the graphic-file layer's object menu (show and edit the reminders of the
// first work object). Main thread.
#include "kernel/base/DbActions.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/gui/MapGUI.h"

class TReminderActions : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TReminderActions(QObject* Owner = nullptr);

    static const QString ClassName; // "TReminderActions"

    void Activate() override;
    void UpdateActions() override;
    void RegisterRights(const IRightsRegPtr& Rights) override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;

    void A_ManageReminderHistoryExecute();
    // dbaShowREM shows the first work object's reminders, dbaEditREM edits
    // them; other actions are ignored.
    static void ActionExecute(TDBAction Action);
    static void ShowReminderExecute();
    static void EditReminderExecute();

    QAction* A_ManageReminderHistory = nullptr;

private:
    TRightCache ORight;
};

// Registers the reminders: the action module and the tool bar for the
// login's application step, the module's database actions for the
// application interface, and the link tables of the graphic files.
void RegisterReminders();
