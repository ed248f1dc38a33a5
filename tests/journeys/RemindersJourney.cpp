// A user logs in and makes a graphic file active. The reminder tool bar is
// there and its label counts the reminders due today ("Dnes nejsou
// připomínky" for none); "Seznamy → Připomínky → Správa všech připomínek ..."
// opens the list of every user's reminders, which he closes. Then he draws a
// node, picks it in the map and opens its reminders with "Objekt →
// Prohlížení připomínek": the list of his reminders of that object, empty.
#include "journeys/Journey.h"

#include "kernel/base/services/LayerGRF.h"
#include "kernel/display/MapWindow.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/registers/gui/ReminderBrw.h"
#include "kernel/registers/gui/TbReminder.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

namespace remindersjourney {

using journey::ChooseSelectionMode;
using journey::CreateGraphicFile;
using journey::CreateObjectByHand;
using journey::TJourney;
using journey::TScript;

const QString ManageTitle = QStringLiteral("Seznam připomínek");

struct TSeen
{
    bool ToolBarThere = false;
    QString Label;
    bool ManageEnabled = false;
    QString Title;
    QString ObjectTitle;
    int ObjectRows = -1;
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

    auto mapWindowUp =
        J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapWindowUp;
    auto selecting = ChooseSelectionMode(J);
    co_await selecting;
    TMapWindow* window = TJourney::ActiveMapWindow();
    const TMapRectF view = window->GetProjection()->Rect();
    const TMapCoordF centre((view.P1.Y + view.P2.Y) / 2, (view.P1.X + view.P2.X) / 2);
    QStringList created;
    // The file's first level is the nodes of the reduced network: a node
    // wants its number.
    auto drawn = CreateObjectByHand(J, {centre}, {{QStringLiteral("NumberEdi"), QStringLiteral("5")}}, created);
    co_await drawn;
    auto selectingAgain = ChooseSelectionMode(J);
    co_await selectingAgain;
    J.MapClick(centre);
    auto picked = J.UntilTrue(QStringLiteral("the node to be picked"), [] {
        const std::shared_ptr<ILayerGRF> layer = GrfLayer();
        return layer && layer->WorkCount() == 1;
    });
    co_await picked;
    J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Prohlížení připomínek")});
    auto objectList = J.Until(QStringLiteral("the object's reminders"), [] {
        QWidget* w = QApplication::activeModalWidget();
        return w && w->windowTitle().startsWith(QStringLiteral("Seznam připomínek pro Vás  (Id obj.: ")) ? w : nullptr;
    });
    QWidget* list = co_await objectList;
    S.ObjectTitle = list->windowTitle();
    if (auto* brw = qobject_cast<TReminderBrw*>(list))
        S.ObjectRows = int(brw->IdaBrowser->RootNode()->Children.size());
    const QString objectTitle = S.ObjectTitle;
    J.Key(list, Qt::Key_Escape);
    auto listClosed = J.Gone(objectTitle);
    co_await listClosed;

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
    EXPECT_TRUE(seen.ManageEnabled);
    EXPECT_EQ(seen.Title, ManageTitle);
    EXPECT_TRUE(seen.ObjectTitle.startsWith(QStringLiteral("Seznam připomínek pro Vás  (Id obj.: ")))
        << seen.ObjectTitle.toStdString();
    EXPECT_EQ(seen.ObjectRows, 0);
}

} // namespace remindersjourney
