// The administrator logs in on a fresh installation: the layer of areas of
// influence comes with the login and its commands with it in the tools
// menu. The user makes two areas as the program offers it: "Nástroje ›
// Oblasti vlivu › Nová oblast", a name typed into its dialog, the outline
// clicked on the map and the mode ended with "Režimy › Ukončit reřim"; the
// first one also makes the layer's tables. "Seznam oblastí..." then lists
// both; the first is renamed through the list's rename button and shows the
// new name in its row, the list is closed, and "Nová oblast" is opened once
// more and left with "Návrat". The program ends through the menu.
#include "journeys/Journey.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapWindow.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/sectors/LayerSec.h"
#include "kernel/layers/sectors/SecBrw.h"

#include <QAction>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace sectorsjourney {

using journey::TJourney;
using journey::TScript;
using namespace sectortables;

// The names in the rows of the shown list.
QStringList ListNames(QWidget* Window)
{
    QStringList names;
    auto* list = qobject_cast<TSecBrw*>(Window);
    if (!list)
        return names;
    for (const auto& node : list->IdaBrowser->RootNode()->Children)
        names << list->IdaBrowser->DataSource()
                     ->GetTrueValue(list->IdaBrowser->Row(node.get())->Record.data(), "Name")
                     .toString();
    return names;
}

// The corners of a square of the active map window's view: Column and Row
// (0 or 1) pick one of four squares about the view's centre, each a tenth
// of the view wide.
QList<TMapCoordF> SquareInView(int Column, int Row)
{
    TMapWindow* window = TJourney::ActiveMapWindow();
    const TMapRectF view = window->GetProjection()->Rect();
    const double side = std::abs(view.P2.Y - view.P1.Y) / 10;
    const double y = (view.P1.Y + view.P2.Y) / 2 + (Column - 1) * side;
    const double x = (view.P1.X + view.P2.X) / 2 + (Row - 1) * side;
    return {{y + side * 0.1, x + side * 0.1}, {y + side * 0.9, x + side * 0.1}, {y + side * 0.9, x + side * 0.9},
            {y + side * 0.1, x + side * 0.9}};
}

TEST(SectorsJourney, TheAreasAreListedRenamedAndANewOneOffered)
{
    TJourney j;
    bool menuThere = false;
    QStringList listed;
    QStringList afterRename;
    QString renamed;
    bool newOffered = false;
    bool drawn = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto layerThere = J.UntilTrue(QStringLiteral("the layer of areas of influence"), [] {
            const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
            return layers && layers->GetSec();
        });
        co_await layerThere;
        auto menuShown = J.UntilTrue(QStringLiteral("its commands in the tools menu"), [] {
            return TJourney::MenuItem({QStringLiteral("Nástroje"), QStringLiteral("Oblasti vlivu"),
                                       QStringLiteral("Seznam oblastí...")}) != nullptr;
        }, 5000);
        co_await menuShown;
        menuThere = TJourney::MenuItem({QStringLiteral("Nástroje"), QStringLiteral("Oblasti vlivu"),
                                        QStringLiteral("Nová oblast")}) != nullptr;

        // Two areas made as a user makes them.
        for (const auto& [name, square] : {std::pair{QStringLiteral("Sever"), SquareInView(0, 1)},
                                           std::pair{QStringLiteral("Jih"), SquareInView(1, 1)}}) {
            auto made = journey::CreateAreaOfInfluence(J, name, square);
            co_await made;
        }
        drawn = Map->GetLayers()->GetSec()->GetObject(1) && Map->GetLayers()->GetSec()->GetObject(2);

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Oblasti vlivu"), QStringLiteral("Seznam oblastí...")});
        auto listShown = J.Window(QStringLiteral("Oblasti vlivu"));
        QWidget* list = co_await listShown;
        auto filled = J.UntilTrue(QStringLiteral("the two areas listed"),
                                  [list] { return ListNames(list).size() == 2; }, 5000);
        co_await filled;
        listed = ListNames(list);
        listed.sort();
        auto* brw = qobject_cast<TSecBrw*>(list);
        if (brw) {
            for (const auto& node : brw->IdaBrowser->RootNode()->Children)
                if (brw->IdaBrowser->DataSource()
                        ->GetTrueValue(brw->IdaBrowser->Row(node.get())->Record.data(), "Number")
                        .toInt() == 1)
                    brw->IdaBrowser->SetFocusedNode(node.get());
            brw->UpdateControls();
            J.Click(brw->Toolbar->widgetForAction(brw->RenameBtn));
        }
        auto askShown = J.Window(QStringLiteral("Přejmenovat oblast č. 1"));
        QWidget* ask = co_await askShown;
        J.Type(ask, QStringLiteral("Edi0"), QStringLiteral("Centrum"));
        J.Click(ask, QStringLiteral("OkBtn"));
        // The rename redraws the area's objects under a progress window first.
        auto reread = J.UntilTrue(QStringLiteral("the new name in its row"),
                                  [list] { return ListNames(list).contains(QStringLiteral("Centrum")); });
        co_await reread;
        afterRename = ListNames(list);
        renamed = Map->GetLayers()->GetSec()->Name(1, QString());
        J.Click(list, QStringLiteral("Návrat"));
        auto listGone = J.Gone(QStringLiteral("Oblasti vlivu"));
        co_await listGone;

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Oblasti vlivu"), QStringLiteral("Nová oblast")});
        auto newShown = J.Window(QStringLiteral("Vytvořit novou oblast?"));
        QWidget* offer = co_await newShown;
        newOffered = true;
        J.Click(offer, QStringLiteral("Návrat"));
        auto offerGone = J.Gone(QStringLiteral("Vytvořit novou oblast?"));
        co_await offerGone;

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* question = co_await questionShown;
        J.Click(question, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(menuThere);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(listed, (QStringList{"Jih", "Sever"}));
    EXPECT_TRUE(afterRename.contains(QStringLiteral("Centrum"))) << afterRename.join(u'|').toStdString();
    EXPECT_EQ(renamed, QStringLiteral("Centrum"));
    EXPECT_TRUE(newOffered);
}

} // namespace sectorsjourney
