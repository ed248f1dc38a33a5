// A user logs in and makes a graphic file active. The reminder tool bar is
// there and its label counts the reminders due today ("Dnes nejsou
// připomínky" for none, "Dnes připomínek: 1" once a reminder of his is dated
// today); "Seznamy → Připomínky → Správa všech připomínek ..."
// opens the list of every user's reminders, which he closes.
#include "journeys/Journey.h"

#include "kernel/gui/MapGUI.h"
#include "kernel/registers/ReminderFile.h"
#include "kernel/registers/gui/TbReminder.h"

#include <QAction>
#include <QLabel>
#include <gtest/gtest.h>

namespace remindersjourney {

using journey::CreateGraphicFile;
using journey::TJourney;
using journey::TScript;

const QString ManageTitle = QStringLiteral("Seznam připomínek");

struct TSeen
{
    bool ToolBarThere = false;
    QString Label;
    QString LabelWithOne;
    bool ManageEnabled = false;
    QString Title;
};

TScript Reminders(TJourney& J, TSeen& S)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto created = CreateGraphicFile(J, QStringLiteral("PRIPOMINKY"));
    co_await created;

    TMapGUI* gui = MapGUI();
    auto* bar = gui ? qobject_cast<TTbReminder*>(gui->FindToolBar(TTbReminder::staticMetaObject)) : nullptr;
    S.ToolBarThere = bar != nullptr;
    if (bar) {
        bar->tmrRefreshTimer();
        S.Label = bar->lbInfoREM->text();
        // A reminder of today addressed to him, as another client writes it.
        TIdaError error;
        const IReminderFilePtr reminders =
            TReminderFile::Open(ReminderDatabaseName(), ReminderTableName, error, QString());
        const IUserReminderFilePtr users =
            TUserReminderFile::Open(ReminderDatabaseName(), UserReminderTableName, error, QString());
        TReminderRec r;
        r.Date = Date();
        r.Content = QStringLiteral("Zkontrolovat značení přechodu");
        if (reminders && users && reminders->RecordWrite(r) &&
            users->WriteRec({ReminderActiveUser(), r.Id, tsr_UnRead})) {
            bar->tmrRefreshTimer();
            S.LabelWithOne = bar->lbInfoREM->text();
        }
    }
    const QStringList manage{QStringLiteral("Seznamy"), QStringLiteral("Připomínky"),
                             QStringLiteral("Správa všech připomínek ...")};
    auto enabled = J.UntilTrue(QStringLiteral("the management of reminders enabled"), [&] {
        const QAction* a = TJourney::MenuItem(manage);
        return a && a->isEnabled();
    });
    co_await enabled;
    S.ManageEnabled = true;
    J.ChooseMenu(manage);
    auto shown = J.Window(ManageTitle);
    QWidget* browser = co_await shown;
    S.Title = browser->windowTitle();
    J.Key(browser, Qt::Key_Escape);
    auto closed = J.Gone(ManageTitle);
    co_await closed;

    auto programClosed = J.CloseProgram();
    co_await programClosed;
}

TEST(RemindersJourney, TheToolBarCountsAndTheManagementListOpensFromTheBrowsersMenu)
{
    TJourney journey;
    TSeen seen;
    const int code = journey.Run([&](TJourney& J) { return Reminders(J, seen); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(seen.ToolBarThere);
    EXPECT_EQ(seen.Label, QStringLiteral("Dnes nejsou připomínky"));
    EXPECT_EQ(seen.LabelWithOne, QStringLiteral("Dnes připomínek: 1"));
    EXPECT_TRUE(seen.ManageEnabled);
    EXPECT_EQ(seen.Title, ManageTitle);
}

} // namespace remindersjourney
