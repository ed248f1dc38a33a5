// The definition editor's own tools, offscreen, in the editor's GUI world:
// the object list (rows by object, checks as the selection, the line part
// shown, Space over several rows), the line and hatch tool bars (the line
// part kept per user and corrected when empty, period and shift within the
// table's 16 bits, Ctrl+Space and Ctrl+J, the hatch's axes), and the
// graphic attributes of the chosen objects through the attributes dialog
// reached by class name.
#include "ObjDefEditorFixture.h"

#include "kernel/attributes/GrfAttrDefDlg.h"
#include "kernel/attributes/frame/GrfAttributesFrame.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/definitions/DefsSamples.h"
#include "kernel/definitions/ObjDefTestSupport.h"
#include "kernel/definitions/editor/TbLineDef.h"
#include "kernel/definitions/editor/TwDefList.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/modes/TbObjectTool.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace defeditortoolstest {

namespace {

using karbo::test::TObjDefEditorTest;

QString u(const char* s) { return QString::fromUtf8(s); }

// A point symbol of Count lines.
IObjDefPtr Lines(int Count)
{
    auto d = defsamples::Point(7, u("Čáry"));
    // The sample's own parts go first, so Lines(0) gives a definition with no objects and line k
    // is always object k.
    d->SetObjectCount(0);
    for (int k = 0; k < Count; ++k)
        d->ObjectAdd(deftest::FrameLine({{-double(k), -5}, {-double(k), 5}}, TPaletteColor(k + 1)));
    return d;
}

// A line style with six lines; those at 1 and 4 belong to the end part,
// 5 to the start part, the rest to the normal section.
std::shared_ptr<TObjLineDef> LineStyle(float EndLength, float StartLength)
{
    auto d = defsamples::Line(3, u("Styl"));
    d->SetObjectCount(0);
    // A length of 0 makes a part empty for the editor although objects 1, 4 or 5 are still
    // assigned to it; the tests use that to disable a part.
    d->SetEndLength(EndLength);
    d->SetStartLength(StartLength);
    for (int k = 0; k < 6; ++k) {
        d->ObjectAdd(deftest::FrameLine({{0, double(k)}, {4, double(k)}}, TPaletteColor(k + 1)));
        // The cases of refused period texts expect to read this 1 back.
        d->SetObjectPeriode(k, 1);
    }
    d->SetObjectPlacement(1, lopEnd);
    d->SetObjectPlacement(4, lopEnd);
    d->SetObjectPlacement(5, lopStart);
    return d;
}

// A hatch tile with a line (0) and an area (1).
std::shared_ptr<TObjHatchDef> HatchTile()
{
    auto d = defsamples::Hatch(4, u("Šrafa"));
    // The sample already holds the line as object 0, so the box becomes object 1, as the axis
    // cases assume.
    d->ObjectAdd(deftest::FrameBox(2, 2, 6, 6, 2, 2));
    return d;
}

} // namespace

class DefEditorTools : public TObjDefEditorTest
{
protected:
    void SetUp() override
    {
        TObjDefEditorTest::SetUp();
        // The tools are registered before a test opens the editor, because the editor makes its
        // tools while opening.
        RegisterDefListToolWindow();
        RegisterLineHatchDefToolBars();
        RegisterObjectToolClass();
    }
    static TTwDefList* List()
    {
        return qobject_cast<TTwDefList*>(Map->GetGUI()->FindToolWindow(TTwDefList::staticMetaObject));
    }
    static TtbLineDef* LineBar()
    {
        return qobject_cast<TtbLineDef*>(Map->GetGUI()->FindToolBar(TtbLineDef::staticMetaObject));
    }
    static TtbHatchDef* HatchBar()
    {
        return qobject_cast<TtbHatchDef*>(Map->GetGUI()->FindToolBar(TtbHatchDef::staticMetaObject));
    }
    // One idle update of the editor's tools.
    static void Idle(TObjDefDlg& D)
    {
        // Tests call this after changing the selection, the mode or the definition directly, as
        // the tools take such changes over at the idle update. Refreshing comes before updating.
        D.Gui().RefreshControls();
        D.Gui().UpdateControls();
    }
    static QStringList Rows(TTwDefList& L)
    {
        // A row is given by its text, with " [x]" added when it is checked, so one comparison
        // covers the rows listed, their order and the selection they show.
        QStringList out;
        for (PVirtualNode n = L.Tree->GetFirstNoInit(); n; n = L.Tree->GetNextNoInit(n))
            out << L.RowText(n) + (n->CheckState == csCheckedNormal ? u(" [x]") : QString());
        return out;
    }
    // Counts rows, not objects: in a list cut down to one line part, row 0 may stand for object 1.
    // Gives null when there are fewer rows.
    static PVirtualNode Row(TTwDefList& L, int Position)
    {
        PVirtualNode n = L.Tree->GetFirstNoInit();
        for (int i = 0; n && i < Position; ++i)
            n = L.Tree->GetNextNoInit(n);
        return n;
    }
};

// ---- the object list ------------------------------------------------------------------

TEST_F(DefEditorTools, AnEmptyDefinitionGivesAnEmptyList)
{
    OpenEditor(134, Lines(0));
    ASSERT_TRUE(List());
    List()->RebuildList();
    EXPECT_EQ(List()->Tree->RootNodeCount(), 0);
}

TEST_F(DefEditorTools, TheListFollowsTheSelectionAndFocusesOnlyASingleOne)
{
    TObjDefDlg& d = OpenEditor(134, Lines(3));
    TTwDefList& list = *List();
    Idle(d);
    EXPECT_EQ(Rows(list), (QStringList{u("1. Linie"), u("2. Linie"), u("3. Linie")}));
    EXPECT_EQ(list.Tree->FocusedNode(), nullptr);
    d.SetSelected(2, true);
    Idle(d);
    EXPECT_EQ(Rows(list), (QStringList{u("1. Linie"), u("2. Linie"), u("3. Linie [x]")}));
    // The focus goes to the row of a single selected object; with none, or with two as below, no
    // row has it. IndexOf turns the row back into the object's index.
    EXPECT_EQ(list.IndexOf(list.Tree->FocusedNode()), 2);
    d.SetSelected(0, true);
    Idle(d);
    EXPECT_EQ(Rows(list), (QStringList{u("1. Linie [x]"), u("2. Linie"), u("3. Linie [x]")}));
    EXPECT_EQ(list.Tree->FocusedNode(), nullptr);
}

TEST_F(DefEditorTools, ACheckBoxSelectsItsObjectOnly)
{
    TObjDefDlg& d = OpenEditor(134, Lines(3));
    TTwDefList& list = *List();
    Idle(d);
    // Choosing rows and checking them are separate: rows 0 and 1 are chosen, but the check on row
    // 1 alone puts an object into the editor's selection.
    list.Tree->SetSelected(Row(list, 0), true);
    list.Tree->SetSelected(Row(list, 1), true);
    list.Tree->SetCheckState(Row(list, 1), csCheckedNormal);
    EXPECT_EQ(d.GetSelected(), QList<int>{1});
    // The rows the user chose stay chosen over the next idle update.
    Idle(d);
    EXPECT_TRUE(list.Tree->Selected(Row(list, 0)));
    EXPECT_TRUE(list.Tree->Selected(Row(list, 1)));
    list.Tree->SetCheckState(Row(list, 1), csUncheckedNormal);
    EXPECT_TRUE(d.GetSelected().isEmpty());
}

TEST_F(DefEditorTools, OnTheEndPartOnlyEndObjectsAreListedWithTheirOwnNumbers)
{
    TObjDefDlg& d = OpenEditor(135, LineStyle(6, 4));
    RunMode(omGrfSelect);
    ASSERT_TRUE(LineBar());
    // The list follows the chosen part at once, with no idle update in between. Each number is the
    // object's index plus one, so objects 1 and 4 are listed as 2 and 5.
    LineBar()->SetLinePlacement(lopEnd);
    EXPECT_EQ(Rows(*List()), (QStringList{u("2. Linie"), u("5. Linie")}));
    LineBar()->SetLinePlacement(lopStart);
    EXPECT_EQ(Rows(*List()), QStringList{u("6. Linie")});
    LineBar()->SetLinePlacement(lopNormal);
    EXPECT_EQ(Rows(*List()), (QStringList{u("1. Linie"), u("3. Linie"), u("4. Linie")}));
    EXPECT_EQ(d.LinePlacement(), lopNormal);
}

TEST_F(DefEditorTools, SpaceOverSelectedRowsChecksThemAllAndAgainUnchecksThem)
{
    TObjDefDlg& d = OpenEditor(134, Lines(4));
    TTwDefList& list = *List();
    d.SetSelected(3, true);
    Idle(d);
    // Rows 0, 1 and 2 chosen; the focused one (2) is unchecked.
    for (int r : {0, 1, 2})
        list.Tree->SetSelected(Row(list, r), true);
    // The focused row decides the direction for all the chosen rows: row 2 is unchecked, so Space
    // checks them.
    list.Tree->SetFocusedNode(Row(list, 2));
    // The idle update has chosen row 3 along with object 3; it is let go here so that Space works
    // on the first three rows alone.
    list.Tree->SetSelected(Row(list, 3), false);
    QTest::keyClick(list.Tree, Qt::Key_Space);
    EXPECT_EQ(Rows(list), (QStringList{u("1. Linie [x]"), u("2. Linie [x]"), u("3. Linie [x]"), u("4. Linie [x]")}));
    QList<int> selected = d.GetSelected();
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (QList<int>{0, 1, 2, 3}));
    // The focused row is checked by now, so the same key unchecks rows 0 to 2. Row 3 is not among
    // the chosen ones and keeps its check.
    QTest::keyClick(list.Tree, Qt::Key_Space);
    EXPECT_EQ(Rows(list), (QStringList{u("1. Linie"), u("2. Linie"), u("3. Linie"), u("4. Linie [x]")}));
    EXPECT_EQ(d.GetSelected(), QList<int>{3});
}

TEST_F(DefEditorTools, SpaceWithoutAFocusedRowChecksTheSelectedRows)
{
    TObjDefDlg& d = OpenEditor(134, Lines(3));
    TTwDefList& list = *List();
    Idle(d);
    list.Tree->SetSelected(Row(list, 0), true);
    list.Tree->SetSelected(Row(list, 2), true);
    // With no focused row to take the direction from, the unchecked rows that are chosen get
    // checked and row 1 between them stays as it was.
    list.Tree->SetFocusedNode(nullptr);
    ASSERT_EQ(list.Tree->FocusedNode(), nullptr);
    EXPECT_TRUE(list.TreeSpace());
    EXPECT_EQ(Rows(list), (QStringList{u("1. Linie [x]"), u("2. Linie"), u("3. Linie [x]")}));
    QList<int> selected = d.GetSelected();
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (QList<int>{0, 2}));
}

// ---- the line tool bar ----------------------------------------------------------------

struct TFieldCase
{
    const char* Name;
    bool Periode; // the period field, else the shift field
    const char* Text;
    bool Accepted;
    int Stored; // the value read back (the old one when refused)
};

void PrintTo(const TFieldCase& C, std::ostream* Os) { *Os << C.Name; }

class LineFields : public DefEditorTools, public ::testing::WithParamInterface<TFieldCase>
{
};

TEST_P(LineFields, AreRefusedOutsideTheTablesRange)
{
    const TFieldCase& c = GetParam();
    // Both end parts are empty, which leaves the normal part, to which object 0 belongs. It is
    // selected alone because the fields work on a single object.
    TObjDefDlg& d = OpenEditor(135, LineStyle(0, 0));
    RunMode(omGrfSelect);
    d.SetSelected(0, true);
    Idle(d);
    TtbLineDef& bar = *LineBar();
    ASSERT_TRUE(bar.EdPeriode->isEnabled());
    const int steps = d.MemoryCount();
    // The text goes straight to the field's accept handler, whose result says whether it was
    // taken. A refused text must leave the value and the undo steps as they were.
    const bool accepted = c.Periode ? bar.EdPeriodeAcceptText(u(c.Text)) : bar.EDShiftAcceptText(u(c.Text));
    EXPECT_EQ(accepted, c.Accepted);
    const IObjLineDefPtr line = d.LineObj();
    // The shift is read through int16_t because it is held unsigned: a stored -2 would otherwise
    // read as 65534.
    if (c.Periode)
        EXPECT_EQ(int(line->GetObjectPeriode(0)), c.Stored);
    else
        EXPECT_EQ(int(int16_t(line->GetObjectShift(0))), c.Stored);
    EXPECT_EQ(d.MemoryCount(), steps + (c.Accepted ? 1 : 0));
    if (c.Accepted) {
        EXPECT_EQ(d.UndoCaption(), c.Periode ? u("nastavit periodu") : u("nastavit posun periody"));
        // The field shows the object's value as it is stored.
        TtbLineDef::Update();
        EXPECT_EQ((c.Periode ? bar.EdPeriode : bar.EDShift)->text(), QString::number(c.Stored));
    }
}

// The range ends at 32767, the largest signed 16-bit value: 40000 would wrap round to -25536, and
// a shift of -32769 to 32767. A period has to be at least 1, while a shift may be negative.
INSTANTIATE_TEST_SUITE_P(Cases, LineFields,
                         ::testing::Values(TFieldCase{"PeriodZero", true, "0", false, 1},
                                           TFieldCase{"PeriodNegative", true, "-3", false, 1},
                                           TFieldCase{"PeriodText", true, "dva", false, 1},
                                           TFieldCase{"PeriodPast16Bits", true, "40000", false, 1},
                                           TFieldCase{"PeriodFour", true, "4", true, 4},
                                           TFieldCase{"PeriodLargest", true, "32767", true, 32767},
                                           TFieldCase{"ShiftNegative", false, "-2", true, -2},
                                           TFieldCase{"ShiftPast16Bits", false, "40000", false, 0},
                                           TFieldCase{"ShiftBelow16Bits", false, "-32769", false, 0},
                                           TFieldCase{"ShiftText", false, "x", false, 0}),
                         [](const ::testing::TestParamInfo<TFieldCase>& I) { return std::string(I.param.Name); });

TEST_F(DefEditorTools, AStoredEndPartOfAnEmptyEndBecomesTheNormalPart)
{
    // The byte 0 stands for the end part, as the check after opening shows. It is written before
    // the editor opens, when the tool bar reads it.
    Cfg->Store->WriteByte(u("ToolBars\\LineDef\\TtbLineDef"), u("LinePlacement"), 0);
    TObjDefDlg& d = OpenEditor(135, LineStyle(6, 4));
    ASSERT_TRUE(LineBar());
    EXPECT_EQ(LineBar()->LinePlacement(), lopEnd);
    EXPECT_EQ(d.LinePlacement(), lopEnd);
    // The end is emptied behind the tool bar's back, so the bar finds out at the idle update; it
    // then corrects both its own part and the editor's.
    d.LineObj()->SetEndLength(0);
    RunMode(omGrfSelect);
    Idle(d);
    EXPECT_EQ(LineBar()->LinePlacement(), lopNormal);
    EXPECT_EQ(d.LinePlacement(), lopNormal);
    EXPECT_TRUE(LineBar()->A_LDNormal->isChecked());
    EXPECT_FALSE(LineBar()->A_LDEnd->isEnabled());
}

TEST_F(DefEditorTools, ThePartChosenIsKeptPerUser)
{
    {
        TObjDefDlg& d = OpenEditor(135, LineStyle(6, 4));
        RunMode(omGrfSelect);
        Idle(d);
        LineBar()->A_LDStart->trigger();
        EXPECT_EQ(d.LinePlacement(), lopStart);
        Editor->hide();
        Editor.reset();
    }
    // The fallback 9 would come back if nothing had been stored, so the 2 for the start part
    // proves that the choice was written.
    EXPECT_EQ(Cfg->Store->ReadByte(u("ToolBars\\LineDef\\TtbLineDef"), u("LinePlacement"), 9), 2);
    TObjDefDlg& d = OpenEditor(135, LineStyle(6, 4));
    EXPECT_EQ(LineBar()->LinePlacement(), lopStart);
    EXPECT_EQ(d.LinePlacement(), lopStart);
}

TEST_F(DefEditorTools, CtrlSpaceStepsToTheNextPartAndDoesNothingWhenItIsEmpty)
{
    TObjDefDlg& d = OpenEditor(135, LineStyle(0, 4));
    RunMode(omGrfSelect);
    Idle(d);
    TtbLineDef& bar = *LineBar();
    const QKeySequence ctrlSpace(Qt::CTRL | Qt::Key_Space);
    // The shortcut moves from action to action and sits on the part that comes next: on the start
    // part while the normal one is shown. Qt fires neither of two enabled actions that share a
    // key, so the others go without it.
    EXPECT_EQ(bar.A_LDStart->shortcut(), ctrlSpace);
    EXPECT_TRUE(bar.A_LDNormal->shortcut().isEmpty());
    bar.A_LDStart->trigger();
    Idle(d);
    // From the start part the key goes to the end part, which is empty.
    EXPECT_EQ(bar.A_LDEnd->shortcut(), ctrlSpace);
    EXPECT_FALSE(bar.A_LDEnd->isEnabled());
    // A disabled QAction ignores the trigger, so the start part stays chosen; the empty end part
    // is not skipped in favour of the normal one.
    bar.A_LDEnd->activate(QAction::Trigger);
    Idle(d);
    EXPECT_EQ(bar.LinePlacement(), lopStart);
}

TEST_F(DefEditorTools, CtrlJInTheLineEditorIsTheInstantSwitch)
{
    // The object tool bar's align command, with its Ctrl+J, comes among the
    // editor's tools before the line tool bar, as it does in the program.
    QObject owner;
    QPointer<QAction> align;
    // Stands in for the object tool bar under its class name and has to be registered before the
    // editor opens and makes its tools. The creator holds references to this test's locals, so it
    // must not run after the test.
    RegisterClassCreator(u("TTbEquidistantLine"), [&owner, &align](QVariantMap&) {
        align = new QAction(u("Zarovnat"), &owner);
        align->setObjectName(u("A_Align"));
        align->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
        // The action has to be among the registered ones for the editor to see that two commands
        // want the same key.
        MapGUI()->GetActions()->RegisterAction(align);
        return true;
    });
    TObjDefDlg& d = OpenEditor(135, LineStyle(0, 0));
    ASSERT_TRUE(align);
    RunMode(omGrfSelect);
    d.SetSelected(0, true);
    Idle(d);
    TtbLineDef& bar = *LineBar();
    const QKeySequence ctrlJ(Qt::CTRL | Qt::Key_J);
    ASSERT_TRUE(bar.A_LDInstant->isEnabled());
    EXPECT_TRUE(bar.A_LDInstant->shortcuts().contains(ctrlJ));
    // Two enabled actions with Ctrl+J would block each other, so the editor takes the key from the
    // align command while the instant switch is enabled, and notes it as held back so that it can
    // be returned.
    EXPECT_FALSE(align->shortcuts().contains(ctrlJ));
    EXPECT_TRUE(d.Gui().HeldBackKeys(align).contains(ctrlJ));
    bar.A_LDInstant->trigger();
    EXPECT_TRUE(d.LineObj()->GetObjectInstant(0));
    EXPECT_EQ(d.UndoCaption(), u("kreslit objekt nezalomený"));
    bar.A_LDInstant->trigger();
    EXPECT_FALSE(d.LineObj()->GetObjectInstant(0));
    EXPECT_EQ(d.UndoCaption(), u("povolit zalomení v objektu"));
    // With nothing to switch the align command holds the key, and shows it.
    d.SetSelected(0, false);
    Idle(d);
    EXPECT_FALSE(bar.A_LDInstant->isEnabled());
    EXPECT_TRUE(align->shortcuts().contains(ctrlJ));
    // Closed here rather than in TearDown, because the align action dies with the local owner at
    // the end of the test and the editor must not outlive it.
    Editor->hide();
    Editor.reset();
}

TEST_F(DefEditorTools, WithoutTheSelectModeOrASingleObjectTheFieldsAreDisabled)
{
    TObjDefDlg& d = OpenEditor(135, LineStyle(6, 4));
    // One object is selected but the select mode does not run yet, and that alone keeps both the
    // part and the instant switch disabled.
    d.SetSelected(0, true);
    Idle(d);
    TtbLineDef& bar = *LineBar();
    EXPECT_FALSE(bar.A_LDNormal->isEnabled());
    EXPECT_FALSE(bar.A_LDInstant->isEnabled());
    RunMode(omGrfSelect);
    // With the mode running and two objects selected, the part can be chosen again, while the
    // fields that belong to one object stay disabled.
    d.SetSelected(2, true);
    Idle(d);
    EXPECT_TRUE(bar.A_LDNormal->isEnabled());
    EXPECT_FALSE(bar.A_LDInstant->isEnabled());
    EXPECT_FALSE(bar.EdPeriode->isEnabled());
}

// ---- the hatch tool bar ---------------------------------------------------------------

struct TAxisCase
{
    const char* Name;
    int Object; // 0 the line, 1 the area
    bool AlongY; // the action used
    bool StartY, StartX;
    bool EndY, EndX;
    const char* Caption;
};

void PrintTo(const TAxisCase& C, std::ostream* Os) { *Os << C.Name; }

class HatchAxes : public DefEditorTools, public ::testing::WithParamInterface<TAxisCase>
{
};

TEST_P(HatchAxes, ToggleAndRecord)
{
    const TAxisCase& c = GetParam();
    auto tile = HatchTile();
    tile->SetObjectYInfinity(c.Object, c.StartY);
    tile->SetObjectXInfinity(c.Object, c.StartX);
    TObjDefDlg& d = OpenEditor(136, tile);
    RunMode(omGrfSelect);
    d.SetSelected(c.Object, true);
    Idle(d);
    TtbHatchDef& bar = *HatchBar();
    // A disabled action would ignore the trigger and leave the tile as it was, so the test stops
    // here instead of reporting wrong axes.
    ASSERT_TRUE(bar.A_HDYInfinity->isEnabled());
    (c.AlongY ? bar.A_HDYInfinity : bar.A_HDXInfinity)->trigger();
    EXPECT_EQ(d.HatchObj()->GetObjectYInfinity(c.Object), c.EndY);
    EXPECT_EQ(d.HatchObj()->GetObjectXInfinity(c.Object), c.EndX);
    // The check marks have to match the tile right after the trigger, without an idle update.
    EXPECT_EQ(bar.A_HDYInfinity->isChecked(), c.EndY);
    EXPECT_EQ(bar.A_HDXInfinity->isChecked(), c.EndX);
    EXPECT_EQ(d.UndoCaption(), u(c.Caption));
}

// A line can be endless along one axis, an area along both. Starting from X and switching Y on,
// the line ends with Y alone while the area has both; switching Y off in the last case clears X as
// well.
INSTANTIATE_TEST_SUITE_P(
    Cases, HatchAxes,
    ::testing::Values(
        TAxisCase{"LineWithXTakesYAlone", 0, true, false, true, true, false, "protáhnutí objekt v Y do nekonečna"},
        TAxisCase{"AreaWithXKeepsBoth", 1, true, false, true, true, true, "protáhnutí objekt v Y do nekonečna"},
        TAxisCase{"LineWithYTakesXAlone", 0, false, true, false, false, true, "protáhnutí objekt v X do nekonečna"},
        TAxisCase{"YTurnedOff", 1, true, true, false, false, false, "zrušit protáhnutí objekt v Y do nekonečna"}),
    [](const ::testing::TestParamInfo<TAxisCase>& I) { return std::string(I.param.Name); });

TEST_F(DefEditorTools, HatchAxesNeedALineOrAnAreaAlone)
{
    TObjDefDlg& d = OpenEditor(136, HatchTile());
    RunMode(omGrfSelect);
    Idle(d);
    EXPECT_FALSE(HatchBar()->A_HDYInfinity->isEnabled());
    d.SetSelected(1, true);
    Idle(d);
    EXPECT_TRUE(HatchBar()->A_HDXInfinity->isEnabled());
    // Either object alone would allow the axes; both together do not.
    d.SetSelected(0, true);
    Idle(d);
    EXPECT_FALSE(HatchBar()->A_HDXInfinity->isEnabled());
}

// ---- graphic attributes of the chosen objects -----------------------------------------

class EditorAttributes : public DefEditorTools
{
protected:
    void SetUp() override
    {
        DefEditorTools::SetUp();
        TfrmGrfAttrDef::Register();
        FOldExec = TAplikRes::ExecDialog;
        // Takes the place of running dialogs, so the test needs no user and no modal loop. Dialogs
        // of other classes go on to the handler that was set before, or to their own exec.
        TAplikRes::ExecDialog = [this](QDialog& D) {
            auto* dialog = dynamic_cast<TfrmGrfAttrDef*>(&D);
            if (!dialog)
                return FOldExec ? FOldExec(D) : D.exec();
            dialog->show();
            ++Shown;
            // Returning 0 plays the cancelled dialog; 1 follows after a line width has been
            // entered and the perform button's handler called.
            if (!Perform)
                return 0;
            PVirtualNode node = dialog->GrfAttributesFrame->FindAttrNode(2, akLineWidth);
            EXPECT_TRUE(node);
            if (node)
                dialog->GrfAttributesFrame->StoreEditedValue(node, u("3 m"));
            dialog->sbtPerformClick();
            return 1;
        };
    }
    void TearDown() override
    {
        // Put back before the base class tears down, since the handler uses this fixture's
        // members.
        TAplikRes::ExecDialog = FOldExec;
        DefEditorTools::TearDown();
    }
    static QVariant Width(TObjDefDlg& D, int Index)
    {
        const IGrfObjectPtr line = D.Obj()->GetObjects(Index);
        return line ? line->GetAttributeByKind(akLineWidth) : QVariant();
    }
    bool Perform = true;
    int Shown = 0;

private:
    std::function<int(QDialog&)> FOldExec;
};

TEST_F(EditorAttributes, TheSelectedObjectTakesTheAttributesAsOneStep)
{
    TObjDefDlg& d = OpenEditor(134, Lines(3));
    d.SetSelected(1, true);
    Idle(d);
    ASSERT_TRUE(d.actEditGrfAttr->isEnabled());
    // The lines start with equal widths, so the width of object 0 serves as the old value for all
    // three.
    const QVariant width = Width(d, 0);
    const int steps = d.MemoryCount();
    d.actEditGrfAttr->trigger();
    EXPECT_EQ(Shown, 1);
    EXPECT_EQ(Width(d, 0), width);
    EXPECT_NE(Width(d, 1), width);
    EXPECT_EQ(Width(d, 2), width);
    EXPECT_EQ(d.MemoryCount(), steps + 1);
    EXPECT_EQ(d.UndoCaption(), u("editace atributů"));
    // The selected line is changed and undone as a whole: one step more, and a single Undo brings
    // the old width back.
    d.Undo();
    EXPECT_EQ(Width(d, 1), width);
}

TEST_F(EditorAttributes, WithNoSelectionEveryObjectTakesThem)
{
    TObjDefDlg& d = OpenEditor(134, Lines(3));
    const QVariant width = Width(d, 0);
    d.actEditGrfAttr->trigger();
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(Width(d, i), width) << i;
}

TEST_F(EditorAttributes, ACancelledDialogRecordsNothing)
{
    TObjDefDlg& d = OpenEditor(134, Lines(3));
    Perform = false;
    const int steps = d.MemoryCount();
    d.actEditGrfAttr->trigger();
    // Shows that the command did open the dialog, so the unchanged step count is due to the cancel
    // and not to a command that never ran.
    EXPECT_EQ(Shown, 1);
    EXPECT_EQ(d.MemoryCount(), steps);
}

TEST_F(DefEditorTools, WithoutTheAttributesDialogTheCommandIsDisabledWithItsReason)
{
    // A null creator leaves the class name with nothing to make the dialog, and replaces one an
    // earlier test may have registered. It comes before OpenEditor so that the editor has no
    // dialog from the start.
    RegisterClassCreator(u("TfrmGrfAttrDef"), nullptr);
    TObjDefDlg& d = OpenEditor(134, Lines(3));
    Idle(d);
    EXPECT_FALSE(d.actEditGrfAttr->isEnabled());
    EXPECT_EQ(d.actEditGrfAttr->toolTip(), MissingClassReason(u("TfrmGrfAttrDef")));
}

} // namespace defeditortoolstest
