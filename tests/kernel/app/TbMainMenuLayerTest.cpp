// The main menu and the graphic-file layer together: once the layer has
// started, a change of its active file makes the running menu recompute
// which of the layer's commands it shows.
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/TbMainMenu.h"
#include "kernel/base/MapInterface.h"
#include "kernel/display/MapInterface.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/grf/LayerGrf.h"

#include "GuiRegistryFixture.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace tbmainmenulayertest {

namespace {

class TSizeCfgMgr : public ICfgMgr
{
public:
    int32_t GetControlSize() override { return 100; }
};

// The program's layers as far as the menu test needs them: the graphic-file
// layer alone.
class TGrfLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
    TLayerGRFPtr Grf = std::make_shared<TLayerGRF>();
};

class MainMenuLayer : public TGuiRegistryTest
{
public:
    void SetUp() override
    {
        TGuiRegistryTest::SetUp();
        Map->SetCfg(std::make_shared<TSizeCfgMgr>());
        Menu = Gui->RegisterToolBar<TTbMainMenu>();
        Gui->Activate();

        Layers = std::make_shared<TGrfLayers>();
        Map->SetLayers(Layers);
        Grf = Layers->Grf;
        Cfg = TLayerConfig::Create<TLayerGrfCfg>();
        Grf->SetCfg(Cfg);

        // An entry of the layer that only makes sense with an active file.
        const IMapMenuItemPtr edit = Menu->GetItem(QStringLiteral("EditMnu"));
        ASSERT_TRUE(edit);
        Item = edit->Add(mikItem, QStringLiteral("GrfObjects"));
        Item->SetCaption(QStringLiteral("Seznam objektů"));
        const TLayerGRFPtr grf = Grf;
        Item->SetOnVisible([grf] { return grf->IsActiveFile(); });
        Cfg->FileAdd(true, QStringLiteral("ROADS"), QString());
        Cfg->FileAdd(true, QStringLiteral("SIGNS"), QString());
        Cfg->SetFileUse(1, false);
        Cfg->SetActiveFileIndex(-1);
        Menu->Build();
        Idle();
    }
    void TearDown() override
    {
        LayerGrfToolBarHooks() = TLayerGrfToolBarHooks();
        Map->SetLayers(nullptr);
        Grf.reset();
        Cfg.reset();
        Layers.reset();
        Item.reset();
        TGuiRegistryTest::TearDown();
    }
    // The idle update that runs when the program waits for input.
    void Idle()
    {
        Gui->RefreshControls();
        Gui->UpdateControls();
    }
    // Whether the entry is shown after the active file became Index and the
    // program waited for input.
    bool ShownWithActiveFile(int32_t Index)
    {
        Cfg->SetActiveFileIndex(Index);
        Idle();
        return CommandShown();
    }
    // Whether the entry is in the built menu and shown, and its menu too.
    bool CommandShown() const
    {
        const QAction* editEntry = Menu->GetItem(QStringLiteral("EditMnu"))->TBItem();
        const QAction* entry = Item->TBItem();
        return editEntry && entry && editEntry->menu() && editEntry->menu()->actions().contains(entry) &&
               entry->isVisible() && editEntry->isVisible();
    }

    TTbMainMenu* Menu = nullptr;
    std::shared_ptr<TGrfLayers> Layers;
    TLayerGRFPtr Grf;
    TLayerGrfCfgPtr Cfg;
    IMapMenuItemPtr Item;
};

TEST_F(MainMenuLayer, AfterTheLayerStartsTheMenuFollowsItsActiveFile)
{
    Grf->Activate();
    Idle();
    ASSERT_FALSE(Grf->IsActiveFile());
    EXPECT_FALSE(CommandShown());

    EXPECT_TRUE(ShownWithActiveFile(0));
    // A file that is attached but not used is no active file.
    EXPECT_FALSE(ShownWithActiveFile(1));
    ASSERT_FALSE(Grf->IsActiveFile());
    EXPECT_TRUE(ShownWithActiveFile(0));
    EXPECT_FALSE(ShownWithActiveFile(-1));
}

TEST_F(MainMenuLayer, BeforeTheLayerStartsNothingAsksTheMenu)
{
    ASSERT_FALSE(CommandShown());
    // The layer has not started: the menu keeps what it computed last.
    Cfg->SetActiveFileIndex(0);
    Idle();
    ASSERT_TRUE(Grf->IsActiveFile());
    EXPECT_FALSE(CommandShown());
    // Its start puts the menu in the loop; the next change reaches it.
    Grf->Activate();
    Cfg->SetActiveFileIndex(-1);
    Cfg->SetActiveFileIndex(0);
    Idle();
    EXPECT_TRUE(CommandShown());
}

TEST_F(MainMenuLayer, AChangeWithoutAMenuChangesOnlyTheLayer)
{
    Grf->Activate();
    Map->SetGUI(nullptr);
    Cfg->SetActiveFileIndex(0);
    EXPECT_TRUE(Grf->IsActiveFile());
    Map->SetGUI(Gui);
    Menu->UpdateVisibility();
    Idle();
    EXPECT_TRUE(CommandShown());
}

} // namespace

} // namespace tbmainmenulayertest
