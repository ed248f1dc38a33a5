// The tool bar of the creation along the street network in the real GUI
// registry: its properties, the separation choice offered by the layers
// that exist and shown only when the application allows several objects,
// the enabled states by the running mode and the work file's kind, and the
// options it writes to the mode and takes from it.
#include "CreateByStnWorld.h"

#include "kernel/modes/TbCreateByStn.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QToolBar>

#include <ostream>

namespace createbystntoolbartest {

using namespace createbystnworld;

// SetUp only registers the command; the bar does not exist until a test calls MakeBar. A test
// therefore puts its district and cadastral layers in place first, then calls MakeBar, and only
// then uses Bar or Items, which dereferences Bar without a check.
class CreateByStnBar : public CreateByStnWorld
{
protected:
    void SetUp() override
    {
        CreateByStnWorld::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so it has to be asked for
        // here before Main and Gui2 are used.
        if (HasFatalFailure())
            return;
        Command = new QAction(cz("Tvorba podle uliční sítě"), Main.get());
        Command->setObjectName(QStringLiteral("A_CreateByStn"));
        QObject::connect(Command, &QAction::triggered, [this] { ++Commanded; });
        // Registered before MakeBar creates the bar, because the bar's own menu item has to reach
        // this action.
        Gui2->GetActions()->RegisterAction(Command);
    }
    // The bar as the GUI registry makes it at login, with the layers that
    // exist then.
    void MakeBar()
    {
        Bar = Gui2->RegisterToolBar<TTbCreateByStn>();
        Gui2->LoadConfiguration(TMapCfgStorage::Create());
        Gui2->Activate();
        Idle();
    }
    void TearDown() override
    {
        // Layers can be null when SetUp stopped early. Both layers are cleared whichever of them
        // the test set, and before the base class takes the world down; the base clears ltGrf
        // itself.
        if (Layers) {
            Layers->SetLayer(ltDst, nullptr);
            Layers->SetLayer(ltCad, nullptr);
        }
        CreateByStnWorld::TearDown();
    }
    void Idle()
    {
        // Enabled states are brought up to date here, so a test calls this after changing the
        // mode, the file kind or Active and before reading them.
        Gui2->RefreshControls();
        Gui2->UpdateControls();
    }
    QStringList Items() const
    {
        QStringList out;
        for (int i = 0; i < Bar->cbiSeparationType->count(); ++i)
            out << Bar->cbiSeparationType->itemText(i);
        return out;
    }

    // Main is the parent and owns it; the fixture never deletes it.
    QAction* Command = nullptr;
    int Commanded = 0;
    TTbCreateByStn* Bar = nullptr;
};

TEST_F(CreateByStnBar, PropertiesAndTheCommand)
{
    MakeBar();
    ASSERT_TRUE(Bar);
    EXPECT_EQ(Bar->ToolBar()->windowTitle(), cz("Grafická tvorba podle uliční sítě"));
    EXPECT_EQ(Bar->ImageIndex, 337);
    EXPECT_FALSE(Bar->DefaultVisible);
    EXPECT_TRUE(Bar->DependentModes.Contains(omCreateByStn));
    EXPECT_EQ(Bar->actStreetAtOnce->text(), cz("Celá komunikace najednou"));
    EXPECT_EQ(Bar->actInversionStreetLaps->text(), cz("Inverze úseků komunikace"));
    EXPECT_EQ(Bar->lbiSeparationType->text(), cz("Rozdělovat na hranici"));
    EXPECT_EQ(Items(), QStringList{cz("Nerozdělovat")}) << "no territorial layer";
    // The lambda connected in SetUp counts triggers, so Commanded goes from 0 to exactly 1; a
    // doubled connection would give 2.
    Bar->mniCreateByStn->trigger();
    EXPECT_EQ(Commanded, 1) << "the item stands for the application's command";
}

// In the rows below, Shown is true exactly when Count is above 1 and AppSeparation is false.
struct TShowCase
{
    const char* Name;
    bool Districts;
    uint8_t Count;
    bool AppSeparation;
    bool Shown;
};

// GoogleTest finds this by the argument's type and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const TShowCase& C, std::ostream* Os) { *Os << C.Name; }

class SeparationChoice : public CreateByStnBar, public testing::WithParamInterface<TShowCase>
{
};

TEST_P(SeparationChoice, IsShownOnlyWhenItMeansSomething)
{
    if (GetParam().Districts)
        Layers->SetLayer(ltDst, std::make_shared<TDistricts>());
    // Set in every row, so the cadastral item is always last: one item for no separation, one for
    // cadasters and, with Districts, one more, giving 3 or 2.
    Layers->SetLayer(ltCad, std::make_shared<TCadasters>());
    Grf->App->ObjectCount = GetParam().Count;
    Grf->App->UseAppSeparation = GetParam().AppSeparation;
    MakeBar();
    EXPECT_EQ(Items().size(), GetParam().Districts ? 3 : 2);
    EXPECT_EQ(Items().last(), cz("Katastru"));
    EXPECT_EQ(Bar->cbiSeparationTypeItem->isVisible(), GetParam().Shown);
    EXPECT_EQ(Bar->lbiSeparationTypeItem->isVisible(), GetParam().Shown);
}

// The last argument turns Name into the test's suffix, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Bar, SeparationChoice,
                         testing::Values(TShowCase{"TwoAllowed", true, 2, false, true},
                                         TShowCase{"OneAllowed", true, 1, false, false},
                                         TShowCase{"ApplicationCuts", true, 3, true, false},
                                         TShowCase{"CadastersOnly", false, 2, false, true}),
                         [](const testing::TestParamInfo<TShowCase>& I) { return std::string(I.param.Name); });

TEST_F(CreateByStnBar, TheOptionsNeedTheModeALineTemplateAndTheActiveWorkFile)
{
    Layers->SetLayer(ltDst, std::make_shared<TDistricts>());
    MakeBar();
    // The file kind already suits a line here, so the missing mode alone explains the disabled
    // action.
    Grf->FileCfg->SetActiveKind(2);
    Idle();
    EXPECT_FALSE(Bar->actStreetAtOnce->isEnabled()) << "no mode";
    const auto mode = Start(2);
    ASSERT_TRUE(mode);
    Idle();
    EXPECT_TRUE(Bar->actStreetAtOnce->isEnabled());
    EXPECT_TRUE(Bar->cbiSeparationType->isEnabled());
    EXPECT_FALSE(Bar->actInversionStreetLaps->isEnabled()) << "inversion only with the whole street";
    // The trigger reaches the mode at once, but the inversion action is enabled only by the Idle
    // that follows.
    Bar->actStreetAtOnce->trigger();
    EXPECT_TRUE(mode->GetStreetAtOnce());
    Idle();
    EXPECT_TRUE(Bar->actInversionStreetLaps->isEnabled());
    Bar->actInversionStreetLaps->trigger();
    EXPECT_TRUE(mode->GetInversionStreetLaps());
    // Index 0 is no separation; index 1 is the district item, present because ltDst was set before
    // MakeBar.
    Bar->cbiSeparationType->setCurrentIndex(1);
    EXPECT_EQ(mode->GetSeparationType(), stDistrict);

    // The mode still runs with the whole street switched on, so only the file kind can disable the
    // three controls.
    Grf->FileCfg->SetActiveKind(1);
    Idle();
    EXPECT_FALSE(Bar->actStreetAtOnce->isEnabled()) << "points: no street options";
    EXPECT_FALSE(Bar->cbiSeparationType->isEnabled());
    EXPECT_FALSE(Bar->actInversionStreetLaps->isEnabled());
    // Back to lines first, so that the next check depends on Active alone.
    Grf->FileCfg->SetActiveKind(2);
    Grf->Active = false;
    Idle();
    EXPECT_FALSE(Bar->actStreetAtOnce->isEnabled()) << "the work file is not the active one";
}

TEST_F(CreateByStnBar, ATypeWhoseLayerIsMissingFallsBackToTheSelectedItem)
{
    Layers->SetLayer(ltDst, std::make_shared<TDistricts>());
    MakeBar();
    const auto mode = Start(2);
    ASSERT_TRUE(mode);
    mode->SetStreetAtOnce(true);
    mode->SetSeparationType(stDistrict);
    // The options were set directly on the mode; this call makes the bar take them over.
    Bar->ActivateDependentMode();
    EXPECT_TRUE(Bar->actStreetAtOnce->isChecked());
    EXPECT_FALSE(Bar->actInversionStreetLaps->isChecked());
    EXPECT_EQ(Bar->cbiSeparationType->currentText(), cz("Městské části"));
    mode->SetSeparationType(stCadaster);
    // Here the value travels the other way: stCadaster has no item in the list, so the bar keeps
    // the district item selected and writes stDistrict back to the mode.
    Bar->ActivateDependentMode();
    EXPECT_EQ(mode->GetSeparationType(), stDistrict) << "no cadastral layer: the selected item holds";
}

} // namespace createbystntoolbartest

namespace createbystntoolbartest {

struct TBlockCase
{
    const char* Name;
    TOperatingModeType Mode;
    bool Usable;
};

void PrintTo(const TBlockCase& C, std::ostream* Os) { *Os << C.Name; }

class BlockingModes : public CreateByStnBar, public testing::WithParamInterface<TBlockCase>
{
};

// Another mode running beside the creation: some leave the bar usable,
// those of editing and of connecting do not.
TEST_P(BlockingModes, DecideWhetherTheBarIsUsable)
{
    MakeBar();
    Grf->FileCfg->SetActiveKind(2);
    ASSERT_TRUE(Start(2));
    Omd->RegisterMode(GetParam().Mode, QStringLiteral("TOtherMode"),
                      [](TOperatingModeType M, TDBAction A) -> IOperatingModePtr {
                          return TOperatingMode::Create<karbo::test::TOtherMode>(M, A);
                      });
    Omd->ModeActivate(GetParam().Mode, dbaNone);
    // Without this the Zoom row would pass even if the second mode had never started.
    ASSERT_TRUE(Omd->RunningModes().Contains(GetParam().Mode));
    EXPECT_EQ(TTbCreateByStn::Usable(), GetParam().Usable);
    // Ending the other mode must make the bar usable again, which shows that the block lasts only
    // while that mode runs.
    ASSERT_TRUE(Omd->ModeDeactivate(GetParam().Mode));
    EXPECT_TRUE(TTbCreateByStn::Usable());
}

INSTANTIATE_TEST_SUITE_P(Bar, BlockingModes,
                         testing::Values(TBlockCase{"EditLine", omEditLine, false},
                                         TBlockCase{"StnConnect", omStnConnect, false},
                                         TBlockCase{"SelectArea", omSelectArea, false},
                                         TBlockCase{"Zoom", omZoom, true}),
                         [](const testing::TestParamInfo<TBlockCase>& I) { return std::string(I.param.Name); });

} // namespace createbystntoolbartest
