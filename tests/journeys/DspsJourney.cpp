// A user reaches the DSPS commands from the main menu: the DSPS layer is
// there after the login with its tables, the tools menu holds its submenu,
// the user opens and leaves the DSPS levels dialog and the code list of the
// kinds of survey, and the commands of the action list are enabled. The
// layer display tree holds the layer's branch; a level written by another
// workstation shows there once the layer reloads, and the layer's drawing
// switch turns its drawing off.
#include "journeys/Journey.h"
#include "journeys/LayerDisplayRows.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/Asc.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/layers/dsps/DspsDatFile.h"
#include "kernel/layers/dsps/LayerDsp.h"
#include "kernel/layers/dsps/LayerDspCfg.h"

#include <QAction>
#include <gtest/gtest.h>

namespace dspsjourney {

using journey::TJourney;
using journey::TScript;

const QString Tools = QStringLiteral("Nástroje");
const QString Dsps = QStringLiteral("DSPS");

std::shared_ptr<TLayerDsp> DspLayer()
{
    const auto layers = Map ? Map->GetLayers() : nullptr;
    return layers ? std::dynamic_pointer_cast<TLayerDsp>(layers->GetDsp()) : nullptr;
}

TEST(DspsJourney, TheDspsCommandsFromTheToolsMenu)
{
    TJourney j;
    bool layer = false, tables = false, listShown = false, listEnabled = true, findShown = false,
         findEnabled = true, levelsSeen = false, codesSeen = false, branchShown = false, levelShown = false,
         drawOff = false;
    QString levelName;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp = J.UntilTrue(QStringLiteral("the first map window"),
                                 [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapUp;
        const std::shared_ptr<TLayerDsp> dsp = DspLayer();
        layer = dsp != nullptr;
        tables = dsp && dsp->ExistsDatFile() && dsp->ExistsObjFile();

        if (QAction* list = TJourney::MenuItem({Tools, Dsps, QStringLiteral("Seznam akcí ...")})) {
            listShown = true;
            listEnabled = list->isEnabled();
        }
        if (QAction* find = TJourney::MenuItem({QStringLiteral("Vyhledat"), QStringLiteral("Akce DSPS ...")})) {
            findShown = true;
            findEnabled = find->isEnabled();
        }

        J.ChooseMenu({Tools, Dsps, QStringLiteral("Vrstvy ...")});
        auto levelsShown = J.Window(QStringLiteral("Vrstvy DSPS"));
        QWidget* levels = co_await levelsShown;
        levelsSeen = levels != nullptr;
        J.Click(levels, QStringLiteral("CancelBtn"));
        auto levelsGone = J.Gone(QStringLiteral("Vrstvy DSPS"));
        co_await levelsGone;

        J.ChooseMenu({Tools, Dsps, QStringLiteral("Správa číselníku ...")});
        auto codesShown = J.Window(QStringLiteral("Druh zaměření"));
        QWidget* codes = co_await codesShown;
        codesSeen = codes != nullptr;
        J.Key(codes, Qt::Key_Escape);
        auto codesGone = J.Gone(QStringLiteral("Druh zaměření"));
        co_await codesGone;

        // The layer's branch of the display tree.
        auto branch = J.UntilTrue(QStringLiteral("the DSPS branch in the display tree"), [] {
            return journey::TreeRow(journey::DisplayTree(), QStringLiteral("DSPS")) != nullptr &&
                   journey::TreeRow(journey::DisplayTree(), QStringLiteral("Druh prvku")) != nullptr;
        }, 5000);
        co_await branch;
        branchShown = journey::TreeRow(journey::DisplayTree(), QStringLiteral("Vrstvy")) != nullptr;

        // Another workstation adds a level in a group: the reload that its
        // message brings rebuilds the tree.
        if (dsp) {
            TIdaError error;
            const QString database = Map->GetAsc() ? Map->GetAsc()->GetDbProxy(ltDsp) : QString();
            if (const ICodeFilePtr codes =
                    TCodeFile::Open(ftDspCodeFile, database, dspstables::CodeTable, true, error)) {
                codes->Write({TLayerDspCfg::GroupsCodeName, QStringLiteral("Skupiny"), 3, QStringLiteral("Sítě")});
                codes->Write({TLayerDspCfg::LevelsCodeName, QStringLiteral("Vrstvy"), 1205,
                              QStringLiteral("Sítě\\Kanalizace")});
                codes->Close();
            }
            dsp->ReloadInfo();
        }
        auto levelRow = J.UntilTrue(QStringLiteral("the new level in the display tree"), [] {
            return journey::TreeRow(journey::DisplayTree(), QStringLiteral("1 205 Kanalizace")) != nullptr;
        }, 5000);
        co_await levelRow;
        levelShown = journey::TreeRow(journey::DisplayTree(), QStringLiteral("Sítě")) != nullptr;
        levelName = dsp && dsp->GetCfg() ? dsp->GetCfg()->LevelName(1205, QString(), QStringLiteral("\\"), true, true)
                                         : QString();

        journey::ClickLayerSwitch(QStringLiteral("DSPS"), 0);
        auto switched = J.UntilTrue(QStringLiteral("the DSPS layer no longer drawn"), [dsp] {
            return dsp && dsp->GetCfg() && !dsp->GetCfg()->GetDraw(0);
        }, 5000);
        co_await switched;
        drawOff = dsp && dsp->GetCfg() && !dsp->GetCfg()->GetDraw(0);

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(layer) << "the layer manager made the DSPS layer";
    EXPECT_TRUE(tables) << "the activation created the action table and the pile";
    EXPECT_TRUE(listShown);
    EXPECT_TRUE(listEnabled) << "the action list is registered by its class name";
    EXPECT_TRUE(findShown);
    EXPECT_TRUE(findEnabled);
    EXPECT_TRUE(levelsSeen);
    EXPECT_TRUE(codesSeen);
    EXPECT_TRUE(branchShown) << "the layer's branch with its levels";
    EXPECT_TRUE(levelShown) << "the new level's group is in the tree";
    EXPECT_EQ(levelName, QStringLiteral("1 205 Sítě\\Kanalizace"));
    EXPECT_TRUE(drawOff) << "the drawing switch of the layer's row";
}

} // namespace dspsjourney
