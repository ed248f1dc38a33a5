// The saved views tool bar in the application's GUI registry over a real
// map window, the registry's real tools, the layer display tool window and
// the template store: its buttons by the views' positions, the look-ups by
// index, a click that applies a view as its use says, the right that hides
// the dialog, the show options and the bar's settings.
#include "SavedViewsWorld.h"
#include "kernel/base/gui/HintMarkup.h"

#include "kernel/app/TbMainMenu.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/display/TbViewManager.h"
#include "kernel/display/ViewControl.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <ostream>

namespace viewmanagertoolbartest {

using namespace karbo::test;

QString u(const char* Text) { return QString::fromUtf8(Text); }

class TRightsRecorder : public IRightsReg
{
public:
    void RegisterRight(const QStringList& Name, TSystemGroup, const QStringList& Description) override
    {
        Rights << Name.join(u'\\') + u'=' + Description.join(u'\\');
    }
    QStringList Rights;
};

class ViewBar : public TSavedViewsWorld
{
protected:
    void SetUp() override
    {
        TSavedViewsWorld::SetUp();
        // The main menu, whose settings menu offers the dialog.
        Gui->RegisterToolBar<TTbMainMenu>();
        Bar = Gui->RegisterToolBar<TTBViewManager>();
        Gui->LoadConfiguration(TMapCfgStorage::Create());
        Gui->Activate();
        Gui->RefreshRights();
        Gui->UpdateControls();
    }
    // A list of views as the bar's template.
    void SetViews(const QList<TSavedViewPtr>& Views)
    {
        TTemplateCfg cfg;
        cfg.Make(tacPrivate, QString(), SavedViewsToXml(Views));
        Bar->SetCfg(cfg);
    }
    static TSavedViewPtr View(const QString& Caption, TViewUses Use)
    {
        auto v = std::make_shared<TSavedView>();
        v->Caption = Caption;
        v->Use = Use;
        v->Center = {-741500, -1044500};
        v->Scale = 2000;
        v->Rotation = 0.5f;
        return v;
    }
    QList<int> ButtonTags() const
    {
        QList<int> tags;
        for (QToolButton* b : Bar->ViewButtons)
            tags << b->property("Tag").toInt();
        return tags;
    }

    TTBViewManager* Bar = nullptr;
};

TEST_F(ViewBar, PropertiesActionAndMenu)
{
    EXPECT_EQ(Bar->ToolBar()->windowTitle(), u("Uložené pohledy"));
    EXPECT_EQ(Bar->ImageIndex, 259);
    EXPECT_FALSE(Bar->DefaultVisible);
    EXPECT_EQ(Bar->A_ViewManager->text(), u("Nastavení uložených pohledů ..."));
    EXPECT_EQ(Bar->A_ViewManager->toolTip(), u("Nastavení zapamatovaných pohledů"));
    EXPECT_EQ(Bar->A_ViewManager->property("Category").toString(), u("Nastavení"));
    EXPECT_EQ(Gui->GetActions()->Find(u("A_ViewManager")), Bar->A_ViewManager);
    EXPECT_EQ(Bar->ShowMnu->title(), u("Zobrazovat"));
    EXPECT_EQ(Bar->ShowCaptionMnu->text(), u("Název pohledu"));
    EXPECT_EQ(Bar->ShowSetupMnu->text(), u("Tlačítko \"Nastavení\""));
    EXPECT_EQ(Bar->ShowPreviewMnu->statusTip(), u("Zobrazovat náhledy pohledů  v hintu"));
    // The settings menu of the main menu offers the dialog.
    IMapMainMenu* menu = MapMainMenu();
    ASSERT_NE(menu, nullptr);
    const IMapMenuItemPtr settings = menu->GetItem(u("SettingsMnu"));
    ASSERT_NE(settings, nullptr);
    const IMapMenuItemPtr item = settings->GetItem(u("ViewManager"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Action(), Bar->A_ViewManager);
}

TEST_F(ViewBar, AViewWithoutUsesHasNoButtonAndTheOthersKeepTheirIndexes)
{
    SetViews({View(u("První"), {vuClip}), View(u("Nic"), {}), View(u("Třetí"), {vuTools}),
              View(u("Čtvrtý"), {vuVisibility, vuTools})});
    EXPECT_EQ(ButtonTags(), (QList<int>{0, 2, 3}));
    ASSERT_EQ(Bar->ViewButtons.size(), 3);
    EXPECT_EQ(Bar->ViewButtons[1]->text(), u("Třetí"));
    EXPECT_EQ(HintMarkup(*Bar->ViewButtons[1]), u("%VIEW:2"));
    EXPECT_EQ(Bar->ViewButtons[0]->property("ImageIndex").toInt(), 256);
    EXPECT_EQ(Bar->ViewButtons[1]->property("ImageIndex").toInt(), 258);
    EXPECT_EQ(Bar->ViewButtons[2]->property("ImageIndex").toInt(), 257);
    EXPECT_EQ(Bar->ViewButtons[0]->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(Bar->GetViewCaption(1), u("Nic"));
    EXPECT_TRUE(Bar->GetViewUse(1).IsEmpty());
    EXPECT_EQ(Bar->GetViewUse(3), (TViewUses{vuVisibility, vuTools}));
    // Past the end.
    EXPECT_EQ(Bar->GetViewCaption(4), u("???"));
    EXPECT_EQ(Bar->GetViewCaption(-1), u("???"));
    EXPECT_TRUE(Bar->GetViewUse(4).IsEmpty());
    EXPECT_EQ(Bar->GetViewPicture(4), nullptr);
    // The set-up button follows, captioned "Nastavení".
    ASSERT_NE(Bar->SetupButton, nullptr);
    EXPECT_EQ(Bar->SetupButton->text(), u("Nastavení"));
}

TEST_F(ViewBar, TheShowOptionsRebuildTheButtons)
{
    SetViews({View(u("První"), {vuClip}), View(u("Druhý"), {vuClip})});
    Bar->ShowCaptionMnu->setChecked(false);
    ASSERT_EQ(Bar->ViewButtons.size(), 2);
    EXPECT_EQ(Bar->ViewButtons[0]->toolButtonStyle(), Qt::ToolButtonIconOnly);
    Bar->ShowPreviewMnu->setChecked(false);
    EXPECT_TRUE(Bar->ViewButtons[1]->toolTip().isEmpty());
    Bar->ShowSetupMnu->setChecked(false);
    EXPECT_EQ(Bar->SetupButton, nullptr);
    EXPECT_FALSE(Bar->ToolBar()->actions().contains(Bar->A_ViewManager));
    Bar->ShowSetupMnu->setChecked(true);
    EXPECT_TRUE(Bar->ToolBar()->actions().contains(Bar->A_ViewManager));
    EXPECT_EQ(Bar->ViewButtons.size(), 2);
}

TEST_F(ViewBar, AClickAppliesTheCutOutAndRecordsItInTheWindowsHistory)
{
    SetViews({View(u("Náměstí"), {vuClip})});
    ASSERT_EQ(Bar->ViewButtons.size(), 1);
    Bar->ViewButtons[0]->click();
    const IMapProjectionPtr pr = Window->GetProjection();
    EXPECT_NEAR(pr->Center().Y, -741500, 1e-6);
    EXPECT_NEAR(pr->Center().X, -1044500, 1e-6);
    EXPECT_DOUBLE_EQ(pr->Scale(), 2000);
    EXPECT_EQ(pr->Rotation(), 0.5f);
    EXPECT_EQ(Window->ViewCaption(0), u("Náměstí"));
    EXPECT_EQ(Window->ViewIconIndex(0), 256);
}

TEST_F(ViewBar, AViewWithoutCentreIsCentredOnTheWorkingRectangleAndWithoutScaleKeepsTheWindows)
{
    Store->Asc->SetWorkingRect({{-750000, -1050000}, {-730000, -1040000}});
    SetViews({});
    TTemplateCfg cfg;
    cfg.Make(tacPrivate, QString(),
             u("<ViewManager><view><caption>Bez středu</caption><scale>1500</scale></view>"
               "<view><caption>Bez měřítka</caption><rotation>0.25</rotation></view></ViewManager>"));
    Bar->SetCfg(cfg);
    Bar->ApplyView(0);
    const IMapProjectionPtr pr = Window->GetProjection();
    EXPECT_NEAR(pr->Center().Y, -740000, 1e-6);
    EXPECT_NEAR(pr->Center().X, -1045000, 1e-6);
    EXPECT_DOUBLE_EQ(pr->Scale(), 1500);
    // Without a scale the window keeps its own instead of losing its view.
    Bar->ApplyView(1);
    EXPECT_DOUBLE_EQ(pr->Scale(), 1500);
    EXPECT_EQ(pr->Rotation(), 0.25f);
    EXPECT_TRUE(pr->Assigned());
}

TEST_F(ViewBar, AClickAppliesTheLayerSwitchesAndTheToolsAsTheUseSays)
{
    // A view taken while "silnice" was off and the layer window hidden.
    Layers->Values[{u("silnice"), int(atDraw), 0}] = false;
    LayerWindow->SetToolVisible(false);
    auto v = View(u("Bez silnic"), {vuVisibility});
    CaptureView(*v, *Window, 100);
    Layers->Values.clear();
    LayerWindow->SetToolVisible(true);
    ASSERT_TRUE(LayerWindow->ToolVisible());
    const double scale = Window->GetProjection()->Scale();

    // The visibility only: the layer switches come back, the tools and the
    // cut-out stay.
    SetViews({v});
    Bar->ViewButtons[0]->click();
    EXPECT_FALSE(Layers->Value(atDraw, u("silnice"), 0));
    EXPECT_TRUE(Layers->Value(atDraw, u("reky"), 0));
    EXPECT_TRUE(LayerWindow->ToolVisible());
    EXPECT_DOUBLE_EQ(Window->GetProjection()->Scale(), scale);

    // With the tools the layer window is hidden again.
    v->Use = {vuTools};
    SetViews({v});
    ASSERT_TRUE(Bar->GetViewUse(0).Contains(vuTools));
    Bar->ViewClick(Bar->ViewButtons[0]);
    EXPECT_FALSE(LayerWindow->ToolVisible());
}

struct TClickCase
{
    const char* Name;
    // A press and release of the mouse on the button, or the handler called.
    bool Mouse;
    // Whether the view was taken while the bar itself was shown: a view
    // taken without it hides the bar whose button applies it.
    bool BarInView;
};

void PrintTo(const TClickCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class ViewBarClick : public ViewBar, public testing::WithParamInterface<TClickCase>
{
};

// The same view applied by the handler and by the user's click on the shown
// bar: the cut-out, the layer switches and the tools all follow it.
TEST_P(ViewBarClick, AClickAppliesEveryPartTheViewUses)
{
    const TClickCase& c = GetParam();
    Main->resize(1000, 700);
    Main->show();
    Bar->SetToolVisible(c.BarInView);
    Layers->Values[{u("silnice"), int(atDraw), 0}] = false;
    LayerWindow->SetToolVisible(false);
    auto v = View(u("Celý"), {vuClip, vuVisibility, vuTools});
    CaptureView(*v, *Window, 100);
    v->Center = {-741500, -1044500};
    v->Scale = 2000;
    v->Rotation = 0.5f;
    Layers->Values.clear();
    LayerWindow->SetToolVisible(true);
    Bar->SetToolVisible(true);
    SetViews({v});
    ASSERT_EQ(Bar->ViewButtons.size(), 1);
    QToolButton* button = Bar->ViewButtons[0];
    QApplication::processEvents();
    // Laid out in the shown main window, the button is on the bar, not in
    // its overflow: the user can reach it.
    ASSERT_TRUE(button->isVisible());

    if (c.Mouse)
        QTest::mouseClick(button, Qt::LeftButton);
    else
        Bar->ViewClick(button);

    EXPECT_FALSE(LayerWindow->ToolVisible());
    EXPECT_FALSE(LayerWindow->ToolWin()->isVisible());
    EXPECT_EQ(Bar->ToolVisible(), c.BarInView);
    EXPECT_FALSE(Layers->Value(atDraw, u("silnice"), 0));
    EXPECT_TRUE(Layers->Value(atDraw, u("reky"), 0));
    const IMapProjectionPtr pr = Window->GetProjection();
    EXPECT_NEAR(pr->Center().Y, -741500, 1e-6);
    EXPECT_NEAR(pr->Center().X, -1044500, 1e-6);
    EXPECT_DOUBLE_EQ(pr->Scale(), 2000);
    EXPECT_EQ(pr->Rotation(), 0.5f);
    EXPECT_EQ(Window->ViewCaption(0), u("Celý"));
    EXPECT_EQ(Window->ViewIconIndex(0), 256);
}

INSTANTIATE_TEST_SUITE_P(Ways, ViewBarClick,
                         testing::Values(TClickCase{"handler", false, true}, TClickCase{"mouse", true, true},
                                         TClickCase{"handlerHidingTheBar", false, false},
                                         TClickCase{"mouseHidingTheBar", true, false}),
                         [](const testing::TestParamInfo<TClickCase>& I) { return std::string(I.param.Name); });

struct TScaleCase
{
    const char* Name;
    const char* ScaleNode;
};

void PrintTo(const TScaleCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class ViewBarScale : public ViewBar, public testing::WithParamInterface<TScaleCase>
{
};

// A view kept without a usable scale moves the window to its centre and
// rotation at the window's own scale.
TEST_P(ViewBarScale, AViewWithoutAUsableScaleKeepsTheWindowsScale)
{
    const IMapProjectionPtr pr = Window->GetProjection();
    const double before = pr->Scale();
    ASSERT_GT(before, 0);
    TTemplateCfg cfg;
    cfg.Make(tacPrivate, QString(),
             u("<ViewManager><view><caption>Bez</caption>") + QString::fromUtf8(GetParam().ScaleNode) +
                 u("<rotation>0.25</rotation><center ver=\"1\" format=\"JTSK\"><y>-742000</y><x>-1046000</x>"
                   "</center></view></ViewManager>"));
    Bar->SetCfg(cfg);
    Bar->ApplyView(0);
    EXPECT_TRUE(pr->Assigned());
    EXPECT_DOUBLE_EQ(pr->Scale(), before);
    EXPECT_NEAR(pr->Center().Y, -742000, 1e-6);
    EXPECT_NEAR(pr->Center().X, -1046000, 1e-6);
    EXPECT_EQ(pr->Rotation(), 0.25f);
    EXPECT_EQ(Window->ViewCaption(0), u("Bez"));
}

INSTANTIATE_TEST_SUITE_P(Scales, ViewBarScale,
                         testing::Values(TScaleCase{"missing", ""}, TScaleCase{"zero", "<scale>0.000</scale>"},
                                         TScaleCase{"negative", "<scale>-500</scale>"},
                                         TScaleCase{"notANumber", "<scale>velké</scale>"}),
                         [](const testing::TestParamInfo<TScaleCase>& I) { return std::string(I.param.Name); });

TEST_F(ViewBar, ADamagedListGivesNoButtons)
{
    SetViews({View(u("První"), {vuClip})});
    TTemplateCfg cfg;
    cfg.Make(tacCommon, u("Sdílené"), u("<ViewManager><view><caption>x</view>"));
    Bar->SetCfg(cfg);
    EXPECT_TRUE(Bar->ViewButtons.isEmpty());
    EXPECT_EQ(Bar->GetViewCaption(0), u("???"));
    EXPECT_TRUE(Bar->GetViewUse(0).IsEmpty());
    EXPECT_EQ(Bar->GetViewPicture(0), nullptr);
    const TMapCoordF before = Window->GetProjection()->Center();
    Bar->ApplyView(0);
    EXPECT_EQ(Window->GetProjection()->Center(), before);
    EXPECT_NE(Bar->SetupButton, nullptr);
}

TEST_F(ViewBar, NoActiveWindowAppliesNothing)
{
    SetViews({View(u("Náměstí"), {vuClip})});
    const TMapCoordF before = Window->GetProjection()->Center();
    Windows->SetWindow(0, nullptr);
    ASSERT_EQ(Windows->GetActiveWindow(), nullptr);
    Bar->ApplyView(0);
    EXPECT_EQ(Window->GetProjection()->Center(), before);
    EXPECT_TRUE(Window->ViewCaption(0).isEmpty() || Window->ViewCaption(0) != u("Náměstí"));
    Windows->SetWindow(0, Window->Intf());
    Windows->SetActive(0);
}

TEST_F(ViewBar, WithoutTheRightTheDialogCannotBeReached)
{
    auto rights = std::make_shared<TRightsRecorder>();
    Bar->RegisterRights(rights);
    EXPECT_EQ(rights->Rights, QStringList{u("Settings\\ViewManager=Nastavení\\Uložené pohledy")});
    EXPECT_TRUE(Bar->A_ViewManager->isVisible());
    EXPECT_TRUE(Bar->A_ViewManager->isEnabled());
    Store->SysAdmin->Granted->Deny(u("Settings\\ViewManager"));
    Gui->RefreshRights();
    Gui->UpdateControls();
    EXPECT_FALSE(Bar->A_ViewManager->isVisible());
    EXPECT_FALSE(Bar->A_ViewManager->isEnabled());
    // With it go the set-up button and the settings menu's item.
    ASSERT_NE(Bar->SetupButton, nullptr);
    Bar->SetToolVisible(true);
    EXPECT_FALSE(Bar->SetupButton->isVisibleTo(Bar->ToolBar()));
    const IMapMenuItemPtr item = MapMainMenu()->GetItem(u("SettingsMnu"))->GetItem(u("ViewManager"));
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->Action()->isVisible());
    // A long process disables it too.
    Store->SysAdmin->Granted->Denied.clear();
    Gui->RefreshRights();
    SetAppState(asProcess);
    Bar->UpdateControls();
    EXPECT_FALSE(Bar->A_ViewManager->isEnabled());
    AppState = 0;
}

TEST_F(ViewBar, SettingsAndTemplateMakeARoundTrip)
{
    const QString section = u("ToolBars\\Map\\TTBViewManager");
    SetViews({View(u("První"), {vuClip}), View(u("Druhý"), {vuTools})});
    const TTemplateCfg saved = Bar->Cfg();
    Bar->ShowSetupMnu->setChecked(false);
    Bar->ShowPreviewMnu->setChecked(false);
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    Bar->SaveConfiguration(cfg, section);
    EXPECT_TRUE(cfg->ReadBoolean(section, u("ShowCaption"), false));
    EXPECT_FALSE(cfg->ReadBoolean(section, u("ShowSetup"), true));
    EXPECT_FALSE(cfg->ReadBoolean(section, u("ShowPreview"), true));
    EXPECT_FALSE(cfg->ReadString(section, u("Data"), QString()).isEmpty());

    // Everything changed, then read back.
    SetViews({});
    Bar->ShowSetupMnu->setChecked(true);
    Bar->ShowCaptionMnu->setChecked(false);
    Bar->LoadConfiguration(cfg, section);
    EXPECT_EQ(Bar->Cfg().Data, saved.Data);
    EXPECT_TRUE(Bar->ShowCaptionMnu->isChecked());
    EXPECT_FALSE(Bar->ShowSetupMnu->isChecked());
    EXPECT_FALSE(Bar->ShowPreviewMnu->isChecked());
    EXPECT_EQ(Bar->GetViewCaption(1), u("Druhý"));
    EXPECT_EQ(ButtonTags(), (QList<int>{0, 1}));
    EXPECT_EQ(Bar->SetupButton, nullptr);

    // Without the keys every option is on and there are no views.
    Bar->LoadConfiguration(TMapCfgStorage::Create(), section);
    EXPECT_TRUE(Bar->ShowSetupMnu->isChecked());
    EXPECT_TRUE(Bar->ShowPreviewMnu->isChecked());
    EXPECT_TRUE(Bar->ViewButtons.isEmpty());
    EXPECT_NE(Bar->SetupButton, nullptr);
}

} // namespace viewmanagertoolbartest
