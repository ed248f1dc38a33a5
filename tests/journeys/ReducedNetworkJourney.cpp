// The administrator on a fresh installation works with the reduced road
// network: the list of the street laps linked to the sections opened from
// the menu "Seznamy"; two nodes and the section between them drawn on the
// map with the creation command of the menu "Objekt" and recorded through
// their dialogs (the section drawn near the nodes, from the higher number to
// the lower, is stored from the lower to the higher and lies on its nodes);
// the section picked on the map and its linking to the street network
// started from the menu, its tool window shown and confirmed. A fresh
// installation has no street network, so no street lap can be clicked.
#include "journeys/Journey.h"

#include "accidents/data/DaradDbFile.h"
#include "accidents/data/RedNetRecords.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjLine.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <QImage>
#include <gtest/gtest.h>

namespace reducednetworkjourney {

using journey::TJourney;
using journey::TScript;

const QString cBrowserCaption = QStringLiteral("Úseky silniční sítě připojené k úsekům QXU");

TEST(ReducedNetworkJourney, TheLinkedStreetLapsAreListedFromTheMenu)
{
    TJourney j;
    bool itemEnabled = false;
    bool browserShown = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;

        const QStringList path = {QStringLiteral("Seznamy"), QStringLiteral("Úseky QXU ...")};
        auto itemReady = J.UntilTrue(QStringLiteral("the menu item of the linked laps"), [&] {
            QAction* item = TJourney::MenuItem(path);
            return item && item->isEnabled();
        });
        co_await itemReady;
        itemEnabled = true;
        J.ChooseMenu(path);
        auto browserUp = J.Window(cBrowserCaption);
        QWidget* browser = co_await browserUp;
        browserShown = browser != nullptr;
        J.Click(browser, QStringLiteral("Návrat"));
        auto browserGone = J.Gone(cBrowserCaption);
        co_await browserGone;

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* question = co_await questionShown;
        J.Click(question, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(itemEnabled) << "the command is there once its browser is";
    EXPECT_TRUE(browserShown);
}

// ---------------------------------------------------------------- drawing and linking

ILayerGRFPtr GrfLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

uint16_t ActiveLevel()
{
    const ILayerGRFPtr layer = GrfLayer();
    const auto cfg = layer ? std::dynamic_pointer_cast<ILayerGrfCfg>(layer->GetCfg()) : nullptr;
    return cfg ? cfg->GetActiveLevel() : 0;
}

QString RunningModes()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd ? omd->RunningModesStr() : QString();
}

// The row of the display tree along the path of captions (a row's caption
// starts with its part), each opened on the way as a person opens it.
PVirtualNode TreePath(TldTreeView* Tree, const QStringList& Path)
{
    PVirtualNode parent = nullptr;
    for (const QString& part : Path) {
        PVirtualNode found = nullptr;
        for (PVirtualNode n = parent ? Tree->GetFirstChild(parent) : Tree->GetFirst(); n; n = Tree->GetNextSibling(n))
            if (Tree->Text(n, 0).startsWith(part)) {
                found = n;
                break;
            }
        if (!found)
            return nullptr;
        Tree->SetExpanded(found, true);
        parent = found;
    }
    return parent;
}

// Clicks the active marker (the second column) of the level's row of the
// active file, as a person makes a level the active one.
void MakeLevelActive(QString Level)
{
    QTimer::singleShot(0, qApp, [Level] {
        TMapMainForm* main = TJourney::MainWindow();
        TldTreeView* tree = main ? main->findChild<TldTreeView*>(QStringLiteral("vstLayers")) : nullptr;
        const PVirtualNode row =
            tree ? TreePath(tree, {QStringLiteral("Aplikační soubory"), QStringLiteral("Nehody"), QStringLiteral("Vrstvy"),
                                   QStringLiteral("Liniová síť QXU"), Level})
                 : nullptr;
        if (!row)
            return;
        tree->ScrollIntoView(row);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->GetDisplayRect(row, 1).center());
    });
}

// What the journey saw, checked when the program has ended.
struct TSeen
{
    double Scale = 0;
    QStringList Created;
    QString SectionNodes;
    QStringList StoredSection;
    QStringList Nodes;
    bool LinkingShown = false;
    // The tool window as painted: its updates on, the share of its light
    // pixels (per cent) and the number of its dark ones.
    bool LinkingUpdates = false;
    int LinkingLight = -1;
    int LinkingDark = -1;
    QString ModesWhileLinking;
    QString ModesAfterLinking;
};

// Draws one object of the active level; the dialog's node edits are noted.
TScript DrawObject(TJourney& J, TSeen& S, QList<TMapCoordF> Points, QList<std::pair<QString, QString>> Typed)
{
    auto drawn = journey::CreateObjectByHand(J, Points, Typed, S.Created, [&S](QWidget* Dialog) {
        if (auto* n1 = qobject_cast<QLineEdit*>(TJourney::Control(Dialog, QStringLiteral("Number1Edi"))))
            S.SectionNodes = n1->text() + QStringLiteral(" - ") +
                             qobject_cast<QLineEdit*>(TJourney::Control(Dialog, QStringLiteral("Number2Edi")))->text();
    });
    co_await drawn;
}

TScript DrawAndLink(TJourney& J, TSeen& S)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapUp;
    auto settled = J.Pause(300);
    co_await settled;

    // The view comes close to a crossroads of the town, as a person zooms in
    // with the zoom mode's clicks.
    TMapWindow* window = TJourney::ActiveMapWindow();
    const TMapRectF view = window->GetProjection()->Rect();
    const TMapCoordF centre(std::round((view.P1.Y + view.P2.Y) / 2), std::round((view.P1.X + view.P2.X) / 2));
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Zvětšit/zmenšit výřez")});
    auto zoomMode = J.UntilTrue(QStringLiteral("the zoom mode"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->ActiveMode() == omZoom;
    });
    co_await zoomMode;
    for (int i = 0; i < 40 && window->GetProjection()->Scale() > 2000; ++i) {
        const double before = window->GetProjection()->Scale();
        J.MapClick(centre);
        auto zoomed = J.UntilTrue(QStringLiteral("the map zoomed in"),
                                  [window, before] { return window->GetProjection()->Scale() < before * 0.99; }, 5000);
        co_await zoomed;
    }
    S.Scale = window->GetProjection()->Scale();
    const TMapCoordF node7(centre.Y - 100, centre.X), node12(centre.Y + 100, centre.X);

    // Objects are drawn from the selection mode.
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Výběr grafických objektů")});
    auto selectingFirst = J.UntilTrue(QStringLiteral("the selection mode"), [] { return RunningModes() == QStringLiteral("Výběr"); });
    co_await selectingFirst;

    // Two nodes of the reduced network.
    MakeLevelActive(QStringLiteral("1 Uzly"));
    auto nodesActive = J.UntilTrue(QStringLiteral("the nodes to be the active level"), [] { return ActiveLevel() == 1; });
    co_await nodesActive;
    auto first = DrawObject(J, S, {node7}, {{QStringLiteral("NumberEdi"), QStringLiteral("7")}});
    co_await first;
    auto second = DrawObject(J, S, {node12}, {{QStringLiteral("NumberEdi"), QStringLiteral("12")}});
    co_await second;

    // The section between them, drawn a little off the nodes from 12 to 7.
    MakeLevelActive(QStringLiteral("2 Úseky"));
    auto sectionsActive = J.UntilTrue(QStringLiteral("the sections to be the active level"), [] { return ActiveLevel() == 2; });
    co_await sectionsActive;
    auto section = DrawObject(J, S, {TMapCoordF(node12.Y + 4, node12.X + 3), TMapCoordF(node7.Y - 3, node7.X - 4)},
                              {{QStringLiteral("UliceEdi"), QStringLiteral("Hlavni")},
                               {QStringLiteral("ZacatekEdi"), QStringLiteral("U skoly")},
                               {QStringLiteral("KonecEdi"), QStringLiteral("Na navsi")}});
    co_await section;
    if (const ILayerGRFPtr layer = GrfLayer())
        if (const IGrfFilePtr file = layer->ActiveFile(false))
            file->ReadObjects(pmNone, QString(), [&S](const IGrfObjectPtr& Obj) {
                if (Obj->GetIdt().Level == 1) {
                    const TMapCoordF p = Obj->GetOrigin();
                    S.Nodes << QStringLiteral("%1 %2 at %3,%4")
                                   .arg(Obj->GetStore2())
                                   .arg(Obj->GetLabelText(0))
                                   .arg(p.Y, 0, 'f', 1)
                                   .arg(p.X, 0, 'f', 1);
                }
                const auto line = std::dynamic_pointer_cast<IObjLine>(Obj);
                if (!line || Obj->GetIdt().Level != 2)
                    return;
                S.StoredSection << QStringLiteral("%1-%2").arg(Obj->GetStore1()).arg(Obj->GetStore2());
                for (const TMapCoordF& p : line->GetElement(0))
                    S.StoredSection << QStringLiteral("%1,%2").arg(p.Y, 0, 'f', 1).arg(p.X, 0, 'f', 1);
            });

    // The section picked on the map and linked to the street network.
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Výběr grafických objektů")});
    auto selecting = J.UntilTrue(QStringLiteral("the selection mode"), [] { return RunningModes() == QStringLiteral("Výběr"); });
    co_await selecting;
    J.MapClick(centre);
    auto picked = J.UntilTrue(QStringLiteral("the section to be selected"), [] {
        const ILayerGRFPtr layer = GrfLayer();
        return layer && layer->WorkCount() == 1;
    });
    co_await picked;
    J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Připojení k ul. síti")});
    auto linking = J.Window(QStringLiteral("Připojení k uliční síti"));
    QWidget* tool = co_await linking;
    S.LinkingShown = tool != nullptr;
    auto shownTool = J.Pause(300);
    co_await shownTool;
    // What the screen shows of the window: its buttons and list painted on
    // its light background, not an empty box.
    S.LinkingUpdates = tool->updatesEnabled();
    {
        const QImage shown = tool->grab().toImage();
        int light = 0, dark = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const int g = qGray(shown.pixel(x, y));
                light += g > 160;
                dark += g < 100;
            }
        S.LinkingLight = shown.isNull() ? 0 : 100 * light / (shown.width() * shown.height());
        S.LinkingDark = dark;
    }
    S.ModesWhileLinking = RunningModes();
    J.Click(tool, QStringLiteral("OkBtn"));
    auto linked = J.UntilTrue(QStringLiteral("the linking to end"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->ActiveMode() != omQxuLap;
    });
    co_await linked;
    S.ModesAfterLinking = RunningModes();

    auto closed = J.CloseProgram();
    co_await closed;
}

TEST(ReducedNetworkJourney, TwoNodesAndASectionAreDrawnAndTheSectionIsLinked)
{
    TJourney j;
    TSeen seen;
    const int code = j.Run([&](TJourney& J) { return DrawAndLink(J, seen); });
    EXPECT_EQ(code, 0);
    EXPECT_LE(seen.Scale, 2000);
    ASSERT_EQ(seen.Created.size(), 5) << seen.Created.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(seen.Created[0].endsWith(QStringLiteral("Uzly - zakládání (gr.č.: 1)"))) << seen.Created[0].toStdString();
    EXPECT_TRUE(seen.Created[1].startsWith(QStringLiteral("Číslo uzlu liniové sítě není zadáno!")))
        << seen.Created[1].toStdString();
    EXPECT_TRUE(seen.Created[2].endsWith(QStringLiteral("Uzly - zakládání (gr.č.: 2)"))) << seen.Created[2].toStdString();
    EXPECT_TRUE(seen.Created[4].endsWith(QStringLiteral("Úseky - zakládání (gr.č.: 1)"))) << seen.Created[4].toStdString();
    EXPECT_EQ(seen.SectionNodes, QStringLiteral("7 - 12")) << "the nodes found near the ends, the lower first";
    // Each node carries its number and shows it as its label.
    ASSERT_EQ(seen.Nodes.size(), 2) << seen.Nodes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(seen.Nodes[0].startsWith(QStringLiteral("7 7 at "))) << seen.Nodes[0].toStdString();
    EXPECT_TRUE(seen.Nodes[1].startsWith(QStringLiteral("12 12 at "))) << seen.Nodes[1].toStdString();
    // Drawn from 12 to 7 a few metres off the nodes: stored from 7 to 12,
    // its ends on the nodes.
    EXPECT_EQ(seen.StoredSection, (QStringList{QStringLiteral("7-12"), seen.Nodes[0].section(QStringLiteral(" at "), 1),
                                               seen.Nodes[1].section(QStringLiteral(" at "), 1)}));
    EXPECT_TRUE(seen.LinkingShown);
    EXPECT_TRUE(seen.LinkingUpdates) << "the tool window never paints";
    EXPECT_GT(seen.LinkingLight, 50) << "the tool window shows no background";
    EXPECT_GT(seen.LinkingDark, 20) << "the tool window shows no captions";
    EXPECT_EQ(seen.ModesWhileLinking, QStringLiteral("Výběr - Připojení k ul. síti"));
    EXPECT_EQ(seen.ModesAfterLinking, QStringLiteral("Výběr")) << "confirmed in its tool window";
}

} // namespace reducednetworkjourney
