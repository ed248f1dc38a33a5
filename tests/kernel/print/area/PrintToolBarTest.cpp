// The print tool bar in the application's GUI registry over the print-area
// mode: its properties and items, when the mode can be switched, the cut
// modes, the typed scale and turn with their refusals, the clip-polygon
// editor, the template drop-down over the template manager's factory
// templates, and the controls as they follow the running modes.
#include "PrintModeWorld.h"
#include "kernel/app/MapKernelActions.h"
#include "kernel/base/EditModesIntf.h"
#include "kernel/display/ViewControlMgr.h"
#include "kernel/forms/templates/Template.h"
#include "kernel/modes/EditAreaMode.h"
#include "kernel/print/area/TbPrint.h"
#include "support/ShownMessages.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>

namespace printtoolbartest {

using namespace karbo::test;

// The program's template manager without its tables: the factory templates,
// and one private template that cannot be read.
class TFactoryTemplates : public TTemplate
{
public:
    // The base call runs first, but for tacPrivate its result is replaced and not extended, so
    // that group holds exactly one name whatever the base found.
    void ListNames(TTemplateMode Mode, const QString& GroupName, TTemplateAccess Access, QStringList& Names) override
    {
        TTemplate::ListNames(Mode, GroupName, Access, Names);
        if (Access == tacPrivate)
            Names = QStringList{QStringLiteral("poškozená")};
    }
    // The refusal goes by the name alone, whatever the access, and leaves Data as the caller
    // passed it. The name has to match the one in ListNames, or the drop-down's broken entry would
    // go to the base class instead of failing here.
    bool Read(TTemplateMode Mode, const QString& GroupName, TTemplateAccess Access, const QString& Name,
              QString& Data) override
    {
        if (Name == QStringLiteral("poškozená"))
            return false;
        return TTemplate::Read(Mode, GroupName, Access, Name, Data);
    }
    using TTemplate::Read;
    // Both overloads answer from the one flag, so a single assignment to Editable takes the
    // editing right away for every mode and access.
    bool HasRight(TTemplateMode, TTemplateAccess) override { return Editable; }
    bool HasRight(TTemplateMode) override { return Editable; }
    bool Editable = true;
};

// Templates is kept with its concrete type beside the interface getter, so a test can change
// Editable on the very object that GetTemplate hands out.
class TTools : public IDbToolsMgr
{
public:
    std::shared_ptr<ITemplateMgr> GetTemplate() override { return Templates; }
    std::shared_ptr<TFactoryTemplates> Templates = std::make_shared<TFactoryTemplates>();
};

class PrintBar : public PrintMode
{
protected:
    void SetUp() override
    {
        PrintMode::SetUp();
        // The template manager is on the map and active before LoadConfiguration below, because
        // that step gives the mode its default factory template.
        Map->SetDbTools(Tools);
        // Without tables: the factory templates only.
        Tools->Templates->Activate();
        // The creator found here goes back in TearDown, so this fixture's registration does not
        // outlast the test.
        FSavedArea = FindClassCreator(QStringLiteral("TOMEditArea"));
        RegisterEditAreaModeClass();
        // The polygon editor is created for omSelectArea, the mode under which the clip test later
        // looks it up.
        QVariantMap params{{QStringLiteral("Mode"), int(omSelectArea)}};
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOMEditArea"), params, QStringLiteral("test")));
        // The actions and the bar are registered before the configuration is loaded and the GUI
        // activated, so that both steps find them in the registry. The closing Idle brings the
        // controls up to date for the first check.
        Commands = Gui->RegisterActionModule<TMapKernelActions>();
        Bar = Gui->RegisterToolBar<TtbPrint>();
        Gui->LoadConfiguration(TMapCfgStorage::Create());
        Gui->Activate();
        Idle();
    }
    // The templates are deactivated while the world still stands, and the saved creator returns
    // after the base has torn the world down.
    void TearDown() override
    {
        Tools->Templates->Deactivate();
        PrintMode::TearDown();
        RegisterClassCreator(QStringLiteral("TOMEditArea"), FSavedArea);
    }
    // Tests call this between a change of the modes and a look at the buttons, since it is here
    // that the registry is asked to bring its controls in line.
    void Idle()
    {
        Gui->RefreshControls();
        Gui->UpdateControls();
    }
    // setText by itself sends neither returnPressed nor editingFinished, so the Return key is
    // needed to confirm the value as a user would.
    static void Type(QLineEdit* Edit, const QString& Text)
    {
        Edit->setText(Text);
        QTest::keyClick(Edit, Qt::Key_Return);
    }
    // Goes through the button and not through ModeActivate, so the bar's own handler is part of
    // the test. The result can be null, so callers assert it before use.
    std::shared_ptr<TOmPrint> StartByBar()
    {
        Bar->A_Print->trigger();
        Idle();
        return Print();
    }

    std::shared_ptr<TTools> Tools = std::make_shared<TTools>();
    // Commands and Bar are plain pointers to what the registry returned; the fixture does not
    // delete them.
    TMapKernelActions* Commands = nullptr;
    TtbPrint* Bar = nullptr;

private:
    TClassCreator FSavedArea;
};

TEST_F(PrintBar, PropertiesItemsAndTexts)
{
    EXPECT_EQ(Bar->ToolBar()->windowTitle(), QStringLiteral("Tiskový výstup mapy"));
    EXPECT_EQ(Bar->ImageIndex, 42);
    EXPECT_FALSE(Bar->DefaultVisible);
    EXPECT_TRUE(Bar->DependentModes.Contains(omPrint));
    // An exact match of the flags: top and bottom are allowed, the two sides are not.
    EXPECT_EQ(Bar->DockPlaces(), int(Qt::TopToolBarArea | Qt::BottomToolBarArea));
    // The actions are looked up by name in the registry and not through the bar's members, so a
    // changed name shows here.
    for (const char* name : {"A_Print", "A_PrintClipArea", "A_PrintStretch", "A_PrintFloat", "A_PrintTiles",
                             "A_PrintScale", "A_PrintRotation", "A_PrintPreview", "A_PrinterSetup"})
        EXPECT_NE(Gui->GetActions()->Find(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(Bar->A_Print->text(), QStringLiteral("Tisk"));
    EXPECT_EQ(Bar->A_Print->toolTip(), QStringLiteral("Režim tiskového výstupu mapy"));
    EXPECT_EQ(Bar->A_PrintFloat->toolTip(), QStringLiteral("Jedna (plovoucí) stránka v měřítku"));
    EXPECT_EQ(Bar->A_PrintTiles->toolTip(), QStringLiteral("Více stránek jako dlaždice v měřítku"));
    QStringList scales;
    for (QAction* a : Bar->ScaleItems)
        scales << a->text();
    EXPECT_EQ(scales, QStringList({"1:20000", "1:10000", "1:5000", "1:2880", "1:2000", "1:1000", "1:500", "1:200",
                                   "1:100", "1:50"}));
    // The tag holds the bare denominator: the item with index 3 reads 1:2880 and carries 2880.
    EXPECT_EQ(Bar->ScaleItems[3]->property("Tag").toInt(), 2880);
    // The turns go in steps of 45 degrees: R[7] is 7 × 45 = 315 and R[2] below is 2 × 45 = 90.
    EXPECT_EQ(Bar->R[7]->property("Tag").toInt(), 315);
    EXPECT_EQ(Bar->R[2]->toolTip(), QStringLiteral("Natočit mapu pod úhlem 90°"));
    EXPECT_EQ(Bar->TemplateBtn->toolTip(), QStringLiteral("Tisková předloha"));
    EXPECT_EQ(Bar->CancelBtn->toolTip(), QStringLiteral("Zrušit tisk"));
}

TEST_F(PrintBar, AnEditModeBlocksPrintingAZoomModeEndsForIt)
{
    StartOther(omEditLine);
    Idle();
    EXPECT_FALSE(Bar->A_Print->isEnabled());
    // The line editor has to end before the zoom starts, otherwise it would go on blocking the
    // button and the next check would say nothing about the zoom.
    ASSERT_TRUE(Omd->ModeDeactivate(omEditLine));
    StartOther(omZoom);
    Idle();
    ASSERT_TRUE(Bar->A_Print->isEnabled());
    const auto mode = StartByBar();
    ASSERT_NE(mode, nullptr);
    EXPECT_FALSE(Omd->GetIsRunning(omZoom));
    EXPECT_EQ(Omd->ActiveMode(), omPrint);
    EXPECT_TRUE(Bar->A_Print->isChecked());
    // One button starts and ends the mode, and its image tells the state: 292 while printing runs,
    // 42 again after the second press.
    EXPECT_EQ(Bar->A_Print->property("ImageIndex").toInt(), 292);
    Bar->A_Print->trigger();
    Idle();
    EXPECT_FALSE(Omd->GetIsRunning(omPrint));
    EXPECT_EQ(Bar->A_Print->property("ImageIndex").toInt(), 42);
}

TEST_F(PrintBar, StretchDisablesTheScaleAndRefreshesTheTemplate)
{
    const auto mode = StartByBar();
    ASSERT_NE(mode, nullptr);
    Bar->A_PrintTiles->trigger();
    Idle();
    EXPECT_TRUE(Bar->A_PrintTiles->isChecked());
    EXPECT_TRUE(Bar->A_PrintScale->isEnabled());
    const double page = mode->GetPageWidth();
    // A width of 1 is plainly not the template's. If the switch to stretch did not read the
    // template again, the last check would find 1 and not the saved width.
    mode->EditData().PageWidth = 1;
    Bar->A_PrintStretch->trigger();
    Idle();
    EXPECT_EQ(mode->GetCutMode(), pcmStretch);
    EXPECT_TRUE(Bar->A_PrintStretch->isChecked());
    EXPECT_FALSE(Bar->A_PrintScale->isEnabled());
    // The page size came back from the template.
    EXPECT_DOUBLE_EQ(mode->GetPageWidth(), page);
}

TEST_F(PrintBar, TypedValuesAreLimitedAndTurnsBroughtIntoAFullTurn)
{
    auto view = std::make_shared<TViewControlMgr>();
    auto cfg = TMapCfgStorage::Create();
    // The range is written and loaded under the same section, V. With this view control on the
    // map, typed scales are held between 500 and 50000.
    cfg->WriteMapScaleRange(QStringLiteral("V"), QStringLiteral("ZoomScaleRange"), TMapScaleRange{500, 50000});
    view->LoadConfiguration(cfg, QStringLiteral("V"));
    Map->SetViewControl(view);
    const auto mode = StartByBar();
    ASSERT_NE(mode, nullptr);
    // Tiles are chosen because the scale action is disabled in stretch mode.
    mode->SetCutMode(pcmTiles);
    // 0 lies below the range and becomes its lower end, 500, both in the edit and in the mode.
    Type(Bar->ScaleEdit, QStringLiteral("0"));
    EXPECT_EQ(Bar->ScaleEdit->text(), QStringLiteral("500"));
    EXPECT_DOUBLE_EQ(mode->GetScale(), 500);
    // 450 − 360 = 90 degrees. The edit shows degrees while the mode keeps radians, hence π/2.
    Type(Bar->RotationEdit, QStringLiteral("450"));
    EXPECT_NEAR(mode->GetRotation(), std::numbers::pi / 2, 1e-6);
    EXPECT_EQ(Bar->RotationEdit->text(), QStringLiteral("90"));
    Idle();
    EXPECT_EQ(Bar->A_PrintScale->text(), QStringLiteral("1 : 500"));
    EXPECT_TRUE(Bar->A_PrintRotation->text().startsWith(QStringLiteral("90")));
    // Text that is no number: the error sound and no change.
    Sound->Beeps.clear();
    // The count is compared after the refused texts, so that they add no step to the mode's memory
    // either.
    const int steps = mode->MemoryCount();
    Type(Bar->ScaleEdit, QStringLiteral("abc"));
    Type(Bar->RotationEdit, QStringLiteral("x1"));
    EXPECT_EQ(Sound->Beeps, (QList<TBeepType>{btError, btError}));
    EXPECT_DOUBLE_EQ(mode->GetScale(), 500);
    EXPECT_NEAR(mode->GetRotation(), std::numbers::pi / 2, 1e-6);
    EXPECT_EQ(mode->MemoryCount(), steps);
    // 20000 lies inside the range of 500 to 50000, so it is taken unchanged.
    Bar->ScaleItems[0]->trigger();
    EXPECT_DOUBLE_EQ(mode->GetScale(), 20000);
    // The item sets the turn and does not add to it: from 90 degrees the result is 45, or π/4, and
    // not 135.
    Bar->R[1]->trigger();
    EXPECT_NEAR(mode->GetRotation(), std::numbers::pi / 4, 1e-6);
}

TEST_F(PrintBar, TheClipButtonRunsThePolygonEditorAndItsEndSetsOrRemovesTheClip)
{
    const auto mode = StartByBar();
    ASSERT_NE(mode, nullptr);
    auto clip = NewMapObject<tObjArea>();
    clip->SetElements({TDynCoordFArray{At(150, 130), At(250, 130), At(250, 170)}});
    // With a clip already set, the editor is expected to open holding an object, which the check
    // of GetGrfObject below relies on.
    mode->SetClipArea(clip);
    Idle();
    ASSERT_TRUE(Bar->A_PrintClipArea->isEnabled());
    Bar->A_PrintClipArea->trigger();
    Idle();
    ASSERT_TRUE(Omd->GetIsRunning(omSelectArea));
    EXPECT_TRUE(Bar->A_PrintClipArea->isChecked());
    EXPECT_EQ(Bar->A_PrintClipArea->property("ImageIndex").toInt(), 476);
    EXPECT_FALSE(mode->Active());
    const auto editor = std::dynamic_pointer_cast<IOMEdit>(Omd->GetRunningMode(omSelectArea));
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->GetGrfObject(), nullptr);
    // The callback is copied while the editor runs, because the test calls it by hand after the
    // editor has ended.
    const TGrfEditCallBack end = editor->GetCallBack();
    ASSERT_TRUE(bool(end));
    // A second press ends the editor.
    Bar->A_PrintClipArea->trigger();
    Idle();
    EXPECT_FALSE(Omd->GetIsRunning(omSelectArea));
    EXPECT_EQ(Bar->A_PrintClipArea->property("ImageIndex").toInt(), 116);
    // Its end with an empty polygon removes the clip; with a ring sets it.
    end(dbaNone, true, NewMapObject<tObjArea>());
    EXPECT_EQ(mode->GetClipArea(), nullptr);
    auto ring = NewMapObject<tObjArea>();
    ring->SetElements({TDynCoordFArray{At(10, 10), At(50, 10), At(50, 50)}});
    end(dbaNone, true, ring);
    ASSERT_NE(mode->GetClipArea(), nullptr);
    EXPECT_EQ(mode->GetClipArea()->GetElementCount(), 1);
    // With false as the second argument even an empty polygon changes nothing: the ring set just
    // before stays.
    end(dbaNone, false, NewMapObject<tObjArea>());
    EXPECT_NE(mode->GetClipArea(), nullptr);
}

TEST_F(PrintBar, TheTemplateDropDownListsTheTemplatesAndAppliesTheChosenOne)
{
    const auto mode = StartByBar();
    ASSERT_NE(mode, nullptr);
    // The menu is filled anew on every call, so the captions hold for the state at that moment.
    // Actions are fetched from the menu again after a refill.
    const auto captionsOf = [&] {
        Bar->FillTemplateMenu();
        QStringList captions;
        for (QAction* a : Bar->mnTemplate->actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return captions;
    };
    // The configuration gave the mode the default factory template.
    Idle();
    EXPECT_EQ(Bar->TemplateBtn->text(), QStringLiteral("měřítko, růžice"));
    EXPECT_EQ(captionsOf(), QStringList({u"měřítko, růžice"_qs, "-", "-", u"poškozená"_qs, "-", u"Bez předlohy"_qs,
                                         u"Úprava předlohy ..."_qs}));
    // The indices count separators too: 0 is the factory template, 3 the private one, 5 the entry
    // for no template and 6 the editing entry.
    const QList<QAction*> items = Bar->mnTemplate->actions();
    EXPECT_EQ(items[0]->property("Tag").toInt(), int(tacFactory));
    EXPECT_EQ(items[0]->property("ImageIndex").toInt(), -1);
    EXPECT_EQ(items[3]->property("Tag").toInt(), int(tacPrivate));
    EXPECT_EQ(items[3]->property("ImageIndex").toInt(), 126);
    EXPECT_EQ(items[5]->property("ImageIndex").toInt(), 39);
    EXPECT_EQ(items[6]->property("ImageIndex").toInt(), 133);
    items[5]->trigger();
    EXPECT_TRUE(mode->IsTemplateEmpty());
    Idle();
    EXPECT_EQ(Bar->TemplateBtn->text(), QStringLiteral("Bez předlohy"));
    // Once the mode has no template, the entry for dropping it is left out, so positions in the
    // menu shift.
    EXPECT_FALSE(captionsOf().contains(QStringLiteral("Bez předlohy")));
    Bar->mnTemplate->actions()[0]->trigger();
    EXPECT_EQ(mode->Template().Name, QStringLiteral("měřítko, růžice"));
    EXPECT_EQ(mode->Template().Access, tacFactory);
    EXPECT_FALSE(mode->IsTemplateEmpty());
    Idle();
    EXPECT_EQ(Bar->TemplateBtn->text(), QStringLiteral("měřítko, růžice"));
    {
        TShownMessages shown;
        Bar->FillTemplateMenu();
        // The broken entry is found by its caption, which does not depend on how many entries
        // stand before it.
        QAction* broken = nullptr;
        for (QAction* a : Bar->mnTemplate->actions())
            if (a->text() == QStringLiteral("poškozená"))
                broken = a;
        ASSERT_NE(broken, nullptr);
        broken->trigger();
        EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Chyba při čtení šablony poškozená")});
        // A failed read shows its message and leaves the template chosen before in place.
        EXPECT_EQ(mode->Template().Name, QStringLiteral("měřítko, růžice"));
    }
    Tools->Templates->Editable = false;
    Bar->FillTemplateMenu();
    for (QAction* a : Bar->mnTemplate->actions())
        EXPECT_NE(a->text(), QStringLiteral("Úprava předlohy ..."));
}

// Print starts the mode through the bar, and EditorOnTop puts another mode over it. Cut is read
// only when Print is true.
struct ControlsCase
{
    const char* name;
    bool Print;
    bool EditorOnTop;
    TOmPrintCutMode Cut;
    bool WantModeControls, WantScale, WantAccept, WantPrintEnabled;
};
// GoogleTest finds this through argument-dependent lookup and prints the case's name instead of
// the raw bytes of the struct.
void PrintTo(const ControlsCase& c, std::ostream* os) { *os << c.name; }

// The parameter interface sits in a class of its own, so PrintBar stays usable with TEST_F.
class PrintBarControls : public PrintBar, public ::testing::WithParamInterface<ControlsCase>
{
};

TEST_P(PrintBarControls, TheControlsFollowTheRunningModes)
{
    const ControlsCase& c = GetParam();
    if (c.Print) {
        const auto mode = StartByBar();
        ASSERT_NE(mode, nullptr);
        mode->SetCutMode(c.Cut);
    }
    // The mode put on top is a zoom, which leaves the print button enabled. A line editor would
    // disable it, and WantPrintEnabled would no longer hold.
    if (c.EditorOnTop)
        StartOther(omZoom);
    Idle();
    for (QAction* a : {Bar->A_PrintStretch, Bar->A_PrintFloat, Bar->A_PrintTiles, Bar->A_PrintRotation,
                       Bar->A_PrintPreview, Bar->TemplateBtn})
        EXPECT_EQ(a->isEnabled(), c.WantModeControls) << a->objectName().toStdString();
    EXPECT_EQ(Bar->A_PrintScale->isEnabled(), c.WantScale);
    EXPECT_EQ(Bar->AcceptBtn->isEnabled(), c.WantAccept);
    EXPECT_EQ(Bar->A_Print->isEnabled(), c.WantPrintEnabled);
    EXPECT_EQ(Bar->A_Print->isChecked(), c.Print);
    EXPECT_TRUE(Bar->A_PrinterSetup->isEnabled());
    // A running mode has a caption even without a template, so an empty text means that no print
    // mode runs.
    EXPECT_EQ(Bar->TemplateBtn->text().isEmpty(), !c.Print);
}

// In FloatUnderZoom the mode still runs, so the button stays checked and the template text filled,
// yet the mode's controls, scale and accept are off because it is not on top. The pcmStretch of
// NoMode is not used.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintBarControls,
    ::testing::Values(ControlsCase{"NoMode", false, false, pcmStretch, false, false, false, true},
                      ControlsCase{"StretchOnTop", true, false, pcmStretch, true, false, true, true},
                      ControlsCase{"TilesOnTop", true, false, pcmTiles, true, true, true, true},
                      ControlsCase{"FloatUnderZoom", true, true, pcmFloat, false, false, false, true}),
    CaseName());

} // namespace printtoolbartest
