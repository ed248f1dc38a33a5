// A user reaches the DSPS commands from the main menu: the DSPS layer is
// there after the login with its tables, the tools menu holds its submenu,
// the user opens and leaves the DSPS levels dialog and the code list of the
// kinds of survey, and the commands of the action list are enabled.
#include "journeys/Journey.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/layers/dsps/LayerDsp.h"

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
         findEnabled = true, levelsSeen = false, codesSeen = false;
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
}

} // namespace dspsjourney
