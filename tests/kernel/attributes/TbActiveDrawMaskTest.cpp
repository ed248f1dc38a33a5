// The draw-mask tool bar in the real GUI registry over the graphic-file
// layer's real configuration and the saved selections of a real store: its
// items, ticks, colours and enabling by the program's state, the mask chosen,
// switched off, toggled, made from the selection and deleted, the submenu
// under Tools, Styles, and the rebuild when the active file changes.
#include "SavedWorld.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"

#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tbactivedrawmasktest {

using namespace savedworld;

// Runs the draw-mask tool bar through the program's states and commands, and checks its items,
// ticks and enabling together with the configuration and saved tables behind it. A test first
// prepares masks and the active file's configuration, then calls Start, and reads the bar after
// that. State changed behind the bar's back needs an Idle before it shows, while the bar's own
// commands show their effect at once. The active mask lives in the configuration of the active
// file, so FileCfg is the reference for most commands.
class DrawMaskBar : public SavedWorld
{
public:
    void SetUp() override
    {
        SavedWorld::SetUp();
        // A fatal failure in the base leaves only the base's SetUp, so this stops before Gui is
        // used half prepared.
        if (HasFatalFailure())
            return;
        QVariantMap params;
        ASSERT_TRUE(RunClassCreator(u("TTbActiveDrawMask"), params, u("test")));
        // The second run must succeed as well: registering the bar again is allowed, and the
        // lookup below still finds it.
        ASSERT_TRUE(RunClassCreator(u("TTbActiveDrawMask"), params, u("test")));
        Bar = qobject_cast<TTbActiveDrawMask*>(Gui->FindToolBar(TTbActiveDrawMask::staticMetaObject));
        ASSERT_TRUE(Bar);
    }
    void TearDown() override
    {
        // Undoes the state set by the process_running case before the base is taken down.
        AppState = 0;
        SavedWorld::TearDown();
    }
    // Saved selections "Mosty" and "Lavky" of ROADS.
    void PutMasks()
    {
        // Saved as Mosty, then Lavky, while the bar is expected to list Lavky first. Object 3
        // remains selected afterwards, so tests that depend on the selection make their own.
        Select({1, 2});
        ASSERT_TRUE(SaveAs(u("Mosty")));
        Select({3});
        ASSERT_TRUE(SaveAs(u("Lavky")));
    }
    // Asked for anew at each call, so after Activate it belongs to the file that is active now.
    IGrfFileCfgPtr FileCfg() const { return Cfg->GetActiveFileCfg(); }
    // Compares the exact text, including case. Gives null for a mask not on the bar, so callers
    // that use the result directly must be sure it is listed.
    QAction* MaskItem(const QString& Name) const
    {
        for (QAction* a : Bar->MaskItems())
            if (a->text() == Name)
                return a;
        return nullptr;
    }
    // The colour is set on the button, not on the action, so it is read from the palette of the
    // action's widget. An action without a tool button counts as not navy.
    bool Navy(QAction* A) const
    {
        auto* b = qobject_cast<QToolButton*>(Bar->ToolBar()->widgetForAction(A));
        return b && b->palette().color(QPalette::ButtonText) == QColor(0, 0, 128);
    }
    // "1"/"0" for A_ActiveDrawMask, A_DrawMasked, A_ClearMask, A_SeleToMask, A_DeleteMask.
    QString Enabling() const
    {
        QString out;
        for (QAction* a : {Bar->A_ActiveDrawMask, Bar->A_DrawMasked, Bar->A_ClearMask, Bar->A_SeleToMask,
                           Bar->A_DeleteMask})
            out += a->isEnabled() ? u'1' : u'0';
        return out;
    }

    TTbActiveDrawMask* Bar = nullptr;
};

// The last three states share the same saved masks and the active mask; they differ only in what
// the program is doing.
enum TBarState { bsNoFile, bsNoSaved, bsMasks, bsEditing, bsProcess };

struct TBarCase
{
    const char* name;
    TBarState state;
    // As Items gives them: commands by object name, masks by their text, and "|" for a separator.
    QStringList items;
    const char* enabling;
    QStringList ticked;  // the mask items ticked
    // Also the expected enabling of the mask items, as the two go together in every case.
    bool navy;           // the mask items drawn in navy
};
void PrintTo(const TBarCase& c, std::ostream* os) { *os << c.name; }

class DrawMaskBarStates : public DrawMaskBar, public testing::WithParamInterface<TBarCase>
{
};

TEST_P(DrawMaskBarStates, ItemsTicksColoursAndEnablingFollowTheProgramsState)
{
    const TBarCase& c = GetParam();
    if (c.state != bsNoFile && c.state != bsNoSaved) {
        PutMasks();
        // Written in lower case on purpose: the item "Lavky" must be ticked all the same.
        FileCfg()->SetActiveDrawMask(u("lavky"));
    }
    if (c.state == bsNoFile)
        Cfg->FileClear();
    Start();
    // Something is selected in every case, so a disabled A_SeleToMask comes from the state and not
    // from an empty selection.
    Select({4});
    if (c.state == bsNoFile)
        Grf->SetSelectFile(nullptr);
    if (c.state == bsEditing)
        Modes->Running = {omEditLine};
    if (c.state == bsProcess)
        SetAppState(asProcess);
    // The edit mode and the running process are set after Start, so the bar takes them up only in
    // this pass.
    Idle();
    EXPECT_EQ(Bar->Items(), c.items);
    EXPECT_EQ(Enabling(), u(c.enabling));
    QStringList ticked;
    for (QAction* a : Bar->MaskItems()) {
        if (a->isChecked())
            ticked << a->text();
        EXPECT_EQ(a->isEnabled(), c.navy) << a->text().toStdString();
        EXPECT_EQ(Navy(a), c.navy) << a->text().toStdString();
    }
    EXPECT_EQ(ticked, c.ticked);
    // "vypnuto" is ticked while the file has a configuration and no mask.
    EXPECT_EQ(Bar->A_ClearMask->isChecked(), c.state == bsNoSaved);
}

// The tail common to all cases. WithMasks is built from it, so it has to be defined first.
const QStringList BarTools{u("|"), u("A_DrawMasked"), u("A_SeleToMask"), u("A_DeleteMask")};
// In the order of the database's table list.
const QStringList WithMasks = QStringList{u("A_ClearMask"), u("Lavky"), u("Mosty")} + BarTools;

// The digits follow the order in Enabling. For example "11110" has only A_DeleteMask off, as no
// mask is active to be deleted, and "10100" leaves just A_ActiveDrawMask and A_ClearMask on when
// there is no file.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawMaskBarStates,
    testing::Values(TBarCase{"no_active_file", bsNoFile, BarTools, "10100", {}, true},
                    TBarCase{"no_saved_selections", bsNoSaved, BarTools, "11110", {}, true},
                    TBarCase{"masks_present", bsMasks, WithMasks, "11111", {u("Lavky")}, true},
                    TBarCase{"line_edited", bsEditing, WithMasks, "00000", {u("Lavky")}, false},
                    TBarCase{"process_running", bsProcess, WithMasks, "00000", {u("Lavky")}, false}),
    [](const testing::TestParamInfo<TBarCase>& i) { return std::string(i.param.name); });

TEST_F(DrawMaskBar, TheBarsPropertiesAndCaptions)
{
    Start();
    EXPECT_EQ(Bar->ToolBar()->windowTitle(), u("Aktivní maska kresby"));
    EXPECT_EQ(Bar->ImageIndex, 627);
    EXPECT_TRUE(Bar->Hidden);
    EXPECT_FALSE(Bar->DefaultVisible);
    EXPECT_EQ(Bar->A_ClearMask->text(), u("vypnuto"));
    EXPECT_EQ(Bar->A_ClearMask->toolTip(), u("Nepoužít žádnou masku kresby"));
    EXPECT_EQ(Bar->A_SeleToMask->text(), u("Nová maska"));
    EXPECT_EQ(Bar->A_SeleToMask->toolTip(), u("Ustavit novou masku podle výběru"));
    EXPECT_EQ(Bar->A_DeleteMask->text(), u("Vymazat"));
    EXPECT_EQ(Bar->A_DeleteMask->toolTip(), u("Vymazat vybranou masku"));
    EXPECT_EQ(Bar->A_ActiveDrawMask->text(), u("Aktivní maska zobrazení"));
}

TEST_F(DrawMaskBar, ChoosingSwitchingOffAndTogglingTheMask)
{
    PutMasks();
    Start();
    EXPECT_TRUE(Bar->A_ClearMask->isChecked());
    // Choosing one mask moves the tick from "vypnuto" to it and makes deleting possible; switching
    // off reverses both.
    MaskItem(u("Mosty"))->trigger();
    EXPECT_EQ(FileCfg()->GetActiveDrawMask(), u("Mosty"));
    EXPECT_TRUE(MaskItem(u("Mosty"))->isChecked());
    EXPECT_FALSE(MaskItem(u("Lavky"))->isChecked());
    EXPECT_FALSE(Bar->A_ClearMask->isChecked());
    EXPECT_TRUE(Bar->A_DeleteMask->isEnabled());

    Bar->A_ClearMask->trigger();
    EXPECT_TRUE(FileCfg()->GetActiveDrawMask().isEmpty());
    EXPECT_TRUE(Bar->A_ClearMask->isChecked());
    EXPECT_FALSE(Bar->A_DeleteMask->isEnabled());

    FileCfg()->SetDrawMasked(true);
    // The flag was set directly in the configuration, so image and hint follow only after this
    // pass. The triggers below need none.
    Idle();
    EXPECT_EQ(Bar->A_DrawMasked->property("ImageIndex").toInt(), TTbActiveDrawMask::OutlineImage);
    EXPECT_EQ(Bar->A_DrawMasked->toolTip(), u("objekty mimo masku kreslit obrysem"));
    Bar->A_DrawMasked->trigger();
    EXPECT_FALSE(FileCfg()->GetDrawMasked());
    EXPECT_EQ(Bar->A_DrawMasked->property("ImageIndex").toInt(), TTbActiveDrawMask::HiddenImage);
    EXPECT_EQ(Bar->A_DrawMasked->toolTip(), u("objekty mimo masku nekreslit vůbec"));
    Bar->A_DrawMasked->trigger();
    EXPECT_TRUE(FileCfg()->GetDrawMasked());
    EXPECT_EQ(Bar->A_DrawMasked->property("ImageIndex").toInt(), TTbActiveDrawMask::OutlineImage);
}

TEST_F(DrawMaskBar, ANewMaskIsTheSelectionSavedUnderTheNameGiven)
{
    Start();
    Select({2, 5});
    // Lets the bar notice the selection, on which the enabling of A_SeleToMask depends.
    Idle();
    ASSERT_TRUE(Bar->A_SeleToMask->isEnabled());
    AnswerInput({u("Nova")});
    Bar->A_SeleToMask->trigger();
    EXPECT_EQ(FileCfg()->GetActiveDrawMask(), u("Nova"));
    // The table's name is made of _SAVE_, the file and the name given, and it holds the two
    // selected objects whole.
    EXPECT_EQ(Rows(u("_SAVE_ROADS_Nova"), u("ROADS")), Whole({2, 5}));
    EXPECT_EQ(Bar->Items(), (QStringList{u("A_ClearMask"), u("Nova")} + BarTools));
    EXPECT_TRUE(MaskItem(u("Nova"))->isChecked());
}

TEST_F(DrawMaskBar, ANewMaskThatCannotBeSavedLeavesTheMaskAsItWas)
{
    PutMasks();
    FileCfg()->SetActiveDrawMask(u("Mosty"));
    Start();
    Select({2});
    // The slash makes the name unusable for saving. The mask may change only after a successful
    // save, so Mosty stays active and no table appears.
    AnswerInput({u("Ne/platne")});
    Bar->A_SeleToMask->trigger();
    EXPECT_EQ(FileCfg()->GetActiveDrawMask(), u("Mosty"));
    EXPECT_FALSE(Exists(u("_SAVE_ROADS_Ne/platne")));
}

TEST_F(DrawMaskBar, DeletingTheMaskAsksDeletesItsTableAndSwitchesTheMaskOffEvenWhenTheDeleteFails)
{
    PutMasks();
    FileCfg()->SetActiveDrawMask(u("Mosty"));
    Start();
    Messages.clear();
    // Refused first: mask and table both stay. The same command confirmed then removes the table,
    // the mask and its item.
    Answers = {false};
    Bar->A_DeleteMask->trigger();
    EXPECT_EQ(Messages, QStringList{u("Vymazat uložený výběr Mosty?")});
    EXPECT_EQ(FileCfg()->GetActiveDrawMask(), u("Mosty"));
    Answers = {true};
    Bar->A_DeleteMask->trigger();
    EXPECT_FALSE(Exists(u("_SAVE_ROADS_Mosty")));
    EXPECT_TRUE(FileCfg()->GetActiveDrawMask().isEmpty());
    EXPECT_EQ(Bar->Items(), (QStringList{u("A_ClearMask"), u("Lavky")} + BarTools));

    // A mask whose table is gone already.
    FileCfg()->SetActiveDrawMask(u("Zmizela"));
    Idle();
    Messages.clear();
    Answers = {true};
    Bar->A_DeleteMask->trigger();
    // The question comes first, then the failure. The mask is switched off even so, or the file
    // would keep pointing to a selection that does not exist.
    EXPECT_EQ(Messages,
              (QStringList{u("Vymazat uložený výběr Zmizela?"), u("Zapamatovaný výběr Zmizela nejde smazat!")}));
    EXPECT_TRUE(FileCfg()->GetActiveDrawMask().isEmpty());
}

TEST_F(DrawMaskBar, TheSubmenuUnderStylesOffersTheMasksWithoutTheOutlineToggle)
{
    PutMasks();
    FileCfg()->SetActiveDrawMask(u("Lavky"));
    Start();
    IMapMainMenu* menu = MapMainMenu();
    ASSERT_TRUE(menu);
    const IMapMenuItemPtr tools = menu->GetItem(u("ToolsMnu"));
    const IMapMenuItemPtr styles = tools ? tools->GetItem(u("GrfStyles")) : nullptr;
    const IMapMenuItemPtr item = styles ? styles->GetItem(u("GrfActiveDrawMask")) : nullptr;
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Action(), Bar->A_ActiveDrawMask);
    QMenu popup;
    Bar->OnPopup(&popup);
    QStringList lines;
    // Mask items all carry the object name "Mask", so they are told apart by their text; a tick is
    // added as " *", giving "Lavky *".
    for (QAction* a : popup.actions())
        lines << (a->isSeparator() ? u("|") : (a->objectName() == u("Mask") ? a->text() : a->objectName())) +
                     (a->isChecked() ? u(" *") : QString());
    EXPECT_EQ(lines, (QStringList{u("A_ClearMask"), u("Lavky *"), u("Mosty"), u("|"), u("A_SeleToMask"),
                                  u("A_DeleteMask")}));
    for (QAction* a : popup.actions())
        if (a->text() == u("Mosty"))
            a->trigger();
    EXPECT_EQ(FileCfg()->GetActiveDrawMask(), u("Mosty"));

    // Without saved selections only the two commands are offered.
    Activate(u("Praha"));
    // The same menu is filled a second time, and the exact list below shows that the earlier
    // entries are gone.
    Bar->OnPopup(&popup);
    lines.clear();
    for (QAction* a : popup.actions())
        lines << (a->isSeparator() ? u("|") : a->objectName());
    EXPECT_EQ(lines, (QStringList{u("|"), u("A_SeleToMask"), u("A_DeleteMask")}));
}

TEST_F(DrawMaskBar, AnotherActiveFileBringsItsOwnSavedSelections)
{
    PutMasks();
    // The two file names are chosen to overlap: by the naming of saved tables, a selection of
    // ROADS_OLD also begins with _SAVE_ROADS_. Going back to ROADS must still list only Lavky and
    // Mosty.
    Activate(u("ROADS_OLD"));
    Select({6});
    ASSERT_TRUE(SaveAs(u("Stare")));
    Start();
    EXPECT_EQ(Bar->Items(), (QStringList{u("A_ClearMask"), u("Stare")} + BarTools));
    Activate(u("ROADS"));
    EXPECT_EQ(Bar->Items(), WithMasks);
}

} // namespace tbactivedrawmasktest
