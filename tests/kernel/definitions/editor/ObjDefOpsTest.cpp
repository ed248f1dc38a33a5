// The definition editor's operations, offscreen: the undo memory of whole
// copies with its limit, the selection stepping, the order of the objects,
// the refusals of the object actions, creation and editing through an edit
// mode on the kernel's edit-mode base, duplication and transformation
// through a transformation mode, the attribute transfer kept per definition
// kind, and the dimensions dialog of a hatch.
#include "ObjDefEditorFixture.h"

#include "kernel/base/DbActionTable.h"
#include "kernel/base/GrfTranModesIntf.h"
#include "kernel/base/Transformation.h"
#include "kernel/base/Messages.h"
#include "kernel/definitions/DefsSamples.h"
#include "kernel/definitions/ObjDefTestSupport.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/modes/EditMode.h"
#include "kernel/objects/MapObjects.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <numbers>
#include <ostream>

namespace objdefopstest {

namespace {

using karbo::test::TObjDefEditorTest;

// A point symbol of six lines; line k has the colour k + 1 and lies k metres
// right of the origin.
IObjDefPtr SixLines()
{
    auto d = defsamples::Point(7, QStringLiteral("Šest"));
    // Drops the objects that came with the sample, so that the indices 0 to 5 belong to the six
    // lines alone.
    d->SetObjectCount(0);
    // The first coordinate carries the line's position and the second runs from -5 to 5. Since
    // index and colour are tied together, a line can be recognised after it has been moved, copied
    // or reordered: colour 4 is the line that began at index 3.
    for (int k = 0; k < 6; ++k)
        d->ObjectAdd(deftest::FrameLine({{-double(k), -5}, {-double(k), 5}}, TPaletteColor(k + 1)));
    return d;
}

// A null pointer or an object that is no line gives the colour -1, which none of the six lines
// has, so a wrong object fails the comparison instead of crashing the test.
TPaletteColor ColorOf(const IGrfObjectPtr& Obj)
{
    const auto line = std::dynamic_pointer_cast<TObjLine>(Obj);
    return line ? line->GetLineColor() : TPaletteColor(-1);
}

// The line edit mode as the editor meets it: the kernel's edit-mode base
// over a new line.
class TLineMode : public TOMEdit
{
public:
    using TOMEdit::TOMEdit;
    bool IsActiveRect() override { return true; }

protected:
    void DoOnCreate() override
    {
        // The line is put in place before the base's DoOnCreate runs, so that the base starts with
        // an object to work on.
        FObj = std::dynamic_pointer_cast<IGrfObject>(NewMapObject<TObjLine>());
        TOMEdit::DoOnCreate();
    }
};

using karbo::test::TFakeTranMode;

class ObjDefOps : public TObjDefEditorTest
{
protected:
    void TearDown() override
    {
        // The hook is static and outlives the test, while the lambdas put into it capture local
        // variables by reference. Left set, it would run in a later test with references to
        // variables that no longer exist.
        TInputEditDlg::OnShownForTest = nullptr;
        TObjDefEditorTest::TearDown();
    }

    template <class T>
    void Register(TOperatingModeType Mode)
    {
        // A shared holder with an empty pointer in it. The dispatcher creates the mode only when
        // it is activated, so the creator writes the instance here and the test reads it later.
        // The holder also keeps the mode alive after it is deactivated.
        auto made = std::make_shared<std::shared_ptr<T>>();
        Map->GetOMD()->RegisterMode(Mode, QStringLiteral("TestMode"), [made](TOperatingModeType M, TDBAction A) {
            *made = TOperatingMode::Create<T>(M, A);
            return std::static_pointer_cast<IOperatingMode>(*made);
        });
        // The type is erased so that one member can serve any mode class. Each call replaces the
        // previous holder, so Running sees only the mode registered last.
        Made = [made] { return std::static_pointer_cast<void>(*made); };
    }

    template <class T>
    std::shared_ptr<T> Running() const
    {
        // T must be exactly the class given to Register, since the pointer comes back from void
        // and nothing checks it. The result is null as long as the dispatcher has not created the
        // mode, and Register must have been called before.
        return std::static_pointer_cast<T>(Made());
    }

    // Moves object 0 by one metre and records it.
    void Change(TObjDefDlg& D, const QString& Caption)
    {
        // The object is changed in place first and recorded afterwards, so a stored state is the
        // one after the change that its caption names.
        TTransformation t;
        t.Move(TMapCoordF{1, 0});
        D.Obj()->GetObjects(0)->Transformation(t);
        D.Memory(Caption);
    }

    // How far object 0 lies from the origin along Y, in metres. It starts at 0 and each Change
    // adds 1, so the number tells which state is shown.
    double Shift(TObjDefDlg& D) const { return D.Obj()->GetObjects(0)->Rect(0).P1.Y - DefOrigin.Y; }

    std::function<std::shared_ptr<void>()> Made;
};

// ---- the undo memory ------------------------------------------------------------------------

struct TUndoCase
{
    const char* Name;
    int Changes;
    int Undos;
    int More;
    // Stored states, with the one from opening the editor counted in: after three changes it is 4.
    int Count;
    bool CanUndo;
    bool CanRedo;
    // Caption of the change that the next undo would take back; empty when there is none.
    const char* UndoCaption;
    const char* RedoCaption;
    double Shift; // of object 0 after the steps
};

void PrintTo(const TUndoCase& C, std::ostream* Os) { *Os << C.Name; }

class ObjDefOpsUndo : public ObjDefOps, public testing::WithParamInterface<TUndoCase>
{
};

TEST_P(ObjDefOpsUndo, TheMemoryKeepsWholeStatesUpToItsLimit)
{
    const TUndoCase& c = GetParam();
    TObjDefDlg& d = OpenEditor(134, SixLines());
    for (int i = 1; i <= c.Changes; ++i)
        Change(d, QStringLiteral("změna %1").arg(i));
    // Undo is called without asking CanUndo, so calls past the oldest state must do nothing. One
    // case undoes three times after a single change.
    for (int i = 0; i < c.Undos; ++i)
        d.Undo();
    for (int i = 1; i <= c.More; ++i)
        Change(d, QStringLiteral("další %1").arg(i));
    // The limit is 200 states. After 201 changes there would be 202 with the opening one, so the
    // two oldest are gone and the oldest left is the state after the second change. Undoing
    // everything then ends at a shift of 2 with the third change next to redo.
    EXPECT_EQ(d.MemoryCount(), c.Count);
    EXPECT_EQ(d.CanUndo(), c.CanUndo);
    EXPECT_EQ(d.CanRedo(), c.CanRedo);
    EXPECT_EQ(d.UndoCaption(), QString::fromUtf8(c.UndoCaption));
    EXPECT_EQ(d.RedoCaption(), QString::fromUtf8(c.RedoCaption));
    EXPECT_DOUBLE_EQ(Shift(d), c.Shift);
}

// Three changes and two undos stand on the first change: the new change
// drops the two undone ones and follows it.
INSTANTIATE_TEST_SUITE_P(
    Steps, ObjDefOpsUndo,
    testing::Values(TUndoCase{"RightAfterShow", 0, 0, 0, 1, false, false, "", "", 0},
                    TUndoCase{"ThreeChangesTwoUndos", 3, 2, 0, 4, true, true, "změna 1", "změna 2", 1},
                    TUndoCase{"ThreeChangesTwoUndosOneChange", 3, 2, 1, 3, true, false, "další 1", "", 2},
                    TUndoCase{"UndoBeyondTheStart", 1, 3, 0, 2, false, true, "", "změna 1", 0},
                    TUndoCase{"TwoHundredChanges", 199, 0, 0, 200, true, false, "změna 199", "", 199},
                    TUndoCase{"TheTwoHundredAndFirstDropsTheOldest", 201, 0, 0, 200, true, false, "změna 201", "",
                              201},
                    TUndoCase{"AllUndoneAfterTheDropReachesTheSecondChange", 201, 250, 0, 200, false, true, "",
                              "změna 3", 2}),
    [](const testing::TestParamInfo<TUndoCase>& I) { return std::string(I.param.Name); });

TEST_F(ObjDefOps, UndoGivesACopySoTheStoredStateStaysAsItWas)
{
    TObjDefDlg& d = OpenEditor(134, SixLines());
    Change(d, QStringLiteral("posun"));
    // A selection is made so that the undo has something to clear: it consists of indices, which
    // need not fit the restored state.
    d.SetSelected(2, true);
    d.Undo();
    EXPECT_TRUE(d.GetSelected().isEmpty());
    EXPECT_DOUBLE_EQ(Shift(d), 0);
    // Changing the restored definition leaves the memory's state intact.
    Change(d, QStringLiteral("jiný posun"));
    // The first undo returned to the opening state, and the change after it moved the object that
    // is shown. Had the memory handed out its own object, the stored state would have moved along
    // and the shift here would be 1.
    d.Undo();
    EXPECT_DOUBLE_EQ(Shift(d), 0);
    EXPECT_EQ(d.RedoCaption(), QStringLiteral("jiný posun"));
}

// ---- the selection ----------------------------------------------------------------------------

struct TStepCase
{
    const char* Name;
    QList<int> Selected;
    // True triggers A_SelectNext, false A_SelectPrev.
    bool Next;
    int Expected;
};

void PrintTo(const TStepCase& C, std::ostream* Os) { *Os << C.Name; }

class ObjDefOpsStep : public ObjDefOps, public testing::WithParamInterface<TStepCase>
{
};

TEST_P(ObjDefOpsStep, OneObjectIsSelectedInListOrderWrappingAtBothEnds)
{
    const TStepCase& c = GetParam();
    TObjDefDlg& d = OpenEditor(134, SixLines());
    // Objects are added one by one, because the order of selecting matters: with 2 then 5 the next
    // one is 3, and with 5 then 2 the previous one is 4. In both cases the step starts at the
    // object selected first.
    for (int i : c.Selected)
        d.SetSelected(i, true);
    (c.Next ? d.A_SelectNext : d.A_SelectPrev)->trigger();
    EXPECT_EQ(d.GetSelected(), QList<int>{c.Expected});
    // Stepping through the selection is no undo step; the opening state stays the only one.
    EXPECT_EQ(d.MemoryCount(), 1);
}

// At the ends the step wraps, from 5 to 0 and from 0 to 5. With nothing selected, next begins at
// the first object and previous at the last.
INSTANTIATE_TEST_SUITE_P(Selections, ObjDefOpsStep,
                         testing::Values(TStepCase{"NextAfterTwoAndFive", {2, 5}, true, 3},
                                         TStepCase{"PrevBeforeTwoAndFive", {5, 2}, false, 4},
                                         TStepCase{"NextAtTheLastWraps", {5}, true, 0},
                                         TStepCase{"PrevAtTheFirstWraps", {0}, false, 5},
                                         TStepCase{"NextWithNothing", {}, true, 0},
                                         TStepCase{"PrevWithNothing", {}, false, 5}),
                         [](const testing::TestParamInfo<TStepCase>& I) { return std::string(I.param.Name); });

TEST_F(ObjDefOps, SelectingKeepsTheOrderOfSelectionAndUnselectingRemoves)
{
    TObjDefDlg& d = OpenEditor(134, SixLines());
    d.SetSelected(4, true);
    d.SetSelected(1, true);
    // Selecting an object again neither adds it twice nor moves it to the end.
    d.SetSelected(4, true);
    EXPECT_EQ(d.GetSelected(), (QList<int>{4, 1}));
    EXPECT_TRUE(d.GetSelected(1));
    d.SetSelected(4, false);
    EXPECT_EQ(d.GetSelected(), QList<int>{1});
    EXPECT_FALSE(d.GetSelected(4));
}

// ---- the order --------------------------------------------------------------------------------

struct TOrderCase
{
    const char* Name;
    int Selected;
    const char* Action;
    // Position i holds the object that was at Order[i]. For 1 brought to the front the list is 0,
    // 2, 3, 4, 5, 1: the objects above it move down by one and it takes the last place.
    QList<int> Order; // the old indices in the new order
    int NewSelected;
    const char* Caption;
};

void PrintTo(const TOrderCase& C, std::ostream* Os) { *Os << C.Name; }

class ObjDefOpsOrder : public ObjDefOps, public testing::WithParamInterface<TOrderCase>
{
};

TEST_P(ObjDefOpsOrder, TheSelectedObjectMovesAndStaysSelected)
{
    const TOrderCase& c = GetParam();
    TObjDefDlg& d = OpenEditor(134, SixLines());
    // The objects as they stood before the action. They are compared by colour afterwards, which
    // is different for each of the six.
    QList<IGrfObjectPtr> before;
    for (int i = 0; i < 6; ++i)
        before << d.Obj()->GetObjects(i);
    d.SetSelected(c.Selected, true);
    // The ordering actions follow the selection on the next idle update.
    QApplication::processEvents();
    // The action is found by its object name, so the names in the table must match those the
    // dialog gives its actions.
    d.findChild<QAction*>(QString::fromLatin1(c.Action))->trigger();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ColorOf(d.Obj()->GetObjects(i)), ColorOf(before[c.Order[i]])) << "position " << i;
    EXPECT_EQ(d.GetSelected(), QList<int>{c.NewSelected});
    EXPECT_EQ(d.UndoCaption(), QString::fromUtf8(c.Caption));
}

// Up and down swap with one neighbour, while front and bottom go to the end and shift the rest. An
// action with no room leaves the order, the selection and the undo caption as they were, so no
// empty step is recorded.
INSTANTIATE_TEST_SUITE_P(
    Actions, ObjDefOpsOrder,
    testing::Values(TOrderCase{"FrontFromOne", 1, "A_BringFront", {0, 2, 3, 4, 5, 1}, 5, "zařadit navrch"},
                    TOrderCase{"UpFromOne", 1, "A_BringUp", {0, 2, 1, 3, 4, 5}, 2, "zařadit nahoru"},
                    TOrderCase{"DownFromThree", 3, "A_BringDown", {0, 1, 3, 2, 4, 5}, 2, "zařadit dolů"},
                    TOrderCase{"BottomFromFour", 4, "A_BringBottom", {4, 0, 1, 2, 3, 5}, 0, "zařadit dospod"},
                    TOrderCase{"FrontAtTheTopChangesNothing", 5, "A_BringFront", {0, 1, 2, 3, 4, 5}, 5, ""},
                    TOrderCase{"UpAtTheTopChangesNothing", 5, "A_BringUp", {0, 1, 2, 3, 4, 5}, 5, ""}),
    [](const testing::TestParamInfo<TOrderCase>& I) { return std::string(I.param.Name); });

TEST_F(ObjDefOps, WithTheTopObjectSelectedFrontAndUpAreDisabled)
{
    TObjDefDlg& d = OpenEditor(134, SixLines());
    d.SetSelected(5, true);
    d.Gui().RefreshControls();
    d.Gui().UpdateControls();
    EXPECT_FALSE(d.A_BringFront->isEnabled());
    EXPECT_FALSE(d.A_BringUp->isEnabled());
    EXPECT_TRUE(d.A_BringDown->isEnabled());
    EXPECT_TRUE(d.A_BringBottom->isEnabled());
}

// ---- the object actions ------------------------------------------------------------------------

struct TAcceptCase
{
    const char* Name;
    // The mode that is active when the action is asked for; omNone starts none.
    TOperatingModeType Running;
    TDBAction Action;
    QList<int> Selected;
    const char* Text; // empty: accepted
};

void PrintTo(const TAcceptCase& C, std::ostream* Os) { *Os << C.Name; }

class ObjDefOpsAccept : public ObjDefOps, public testing::WithParamInterface<TAcceptCase>
{
};

TEST_P(ObjDefOpsAccept, TheActionStartsOnlyUnderASuitableModeAndSelection)
{
    const TAcceptCase& c = GetParam();
    TObjDefDlg& d = OpenEditor(134, SixLines());
    for (int i : c.Selected)
        d.SetSelected(i, true);
    if (c.Running != omNone)
        RunMode(c.Running);
    // Filled beforehand to show that an accepted action also empties the text and does not leave
    // an old refusal in it.
    QString text = QStringLiteral("stale");
    const bool ok = d.AcceptAction(c.Action, text);
    EXPECT_EQ(ok, *c.Text == 0);
    EXPECT_EQ(text, QString::fromUtf8(c.Text));
}

// The case of editing under the line mode has exactly one object selected, so its refusal comes
// from the mode alone. The geodetic and zoom modes do not stand in the way of creation. Editing
// wants exactly one object, duplication and transformation at least one, aligning at least two.
INSTANTIATE_TEST_SUITE_P(
    Refusals, ObjDefOpsAccept,
    testing::Values(
        TAcceptCase{"EditUnderTheLineMode", omEditLine, dbaGrfEdit, {1},
                    "Akci  <b>Grafická editace</b> nelze zahájit v tomto operačním módu!"},
        TAcceptCase{"CreateUnderTheTransformation", omGrfTran, dbaCreate, {},
                    "Akci  <b>Tvorba objektu</b> nelze zahájit v tomto operačním módu!"},
        TAcceptCase{"CreateUnderTheGeodeticMode", omGeodetic, dbaCreate, {}, ""},
        TAcceptCase{"CreateUnderTheViewZoom", omZoom, dbaCreate, {}, ""},
        TAcceptCase{"EditWithTwoSelected", omNone, dbaGrfEdit, {1, 2}, "Musí být vybrán právě jeden objekt!"},
        TAcceptCase{"EditWithOneSelected", omNone, dbaGrfEdit, {2}, ""},
        TAcceptCase{"DuplicateWithNothing", omNone, dbaDuplicate, {}, "Musí být vybrán alespoň jeden objekt!"},
        TAcceptCase{"TransformWithNothing", omNone, dbaTran, {}, "Musí být vybrán alespoň jeden objekt!"},
        TAcceptCase{"AlignWithOne", omNone, dbaAlign, {3}, "Musí být vybrán alespoň dva objekty!"},
        TAcceptCase{"AlignWithTwo", omNone, dbaAlign, {3, 4}, ""}),
    [](const testing::TestParamInfo<TAcceptCase>& I) { return std::string(I.param.Name); });

TEST_F(ObjDefOps, TheStoredPointKindCreatesALineAppendedWhenAccepted)
{
    TObjDefDlg& d = OpenEditor(134, SixLines());
    Register<TLineMode>(omEditLine);
    // Kind 1 is not taken over as it is: the active kind reads back as 2, which creates a line,
    // and the line mode registered above starts.
    TObjDefDlg::SetActiveKind(1);
    EXPECT_EQ(TObjDefDlg::GetActiveKind(), 2);
    d.ExecuteAction(dbaCreate);
    ASSERT_EQ(Map->GetOMD()->ActiveMode(), omEditLine);
    const auto mode = Running<TLineMode>();
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->GetAction(), dbaCreate);
    // Numbers count from 1 and indices from 0. The new object gets 7 after the six existing ones
    // and lands at index 6.
    EXPECT_EQ(mode->GetGrfObject()->GetNumber(), 7);
    EXPECT_TRUE(mode->GetAllowEditAttributes());
    EXPECT_TRUE(mode->GetAllowMoreElements());
    const auto line = std::dynamic_pointer_cast<TObjLine>(mode->GetGrfObject());
    line->SetElements({{deftest::Off(1, 1), deftest::Off(2, 2)}});
    line->SetLineColor(9);
    mode->Accept();
    Map->GetOMD()->ModeDeactivate(omEditLine);
    ASSERT_EQ(d.Obj()->GetObjectCount(), 7);
    EXPECT_EQ(ColorOf(d.Obj()->GetObjects(6)), 9);
    EXPECT_EQ(d.Obj()->GetObjects(6)->GetDefinition(), gdObject);
    EXPECT_EQ(d.UndoCaption(), QStringLiteral("tvorba"));
    // The default of 0 shows a value that was not stored, so 2 proves that the accepted creation
    // wrote the kind under the point editor's section.
    EXPECT_EQ(Cfg->Store->ReadInteger(QStringLiteral("GrfCreationAttribs\\PointDef"), QStringLiteral("LastKind"), 0),
              2);
    // The next line starts with the attributes of the last one.
    d.ExecuteAction(dbaCreate);
    EXPECT_EQ(ColorOf(Running<TLineMode>()->GetGrfObject()), 9);
}

TEST_F(ObjDefOps, ACancelledCreationAddsNothing)
{
    TObjDefDlg& d = OpenEditor(134, SixLines());
    Register<TLineMode>(omEditLine);
    TObjDefDlg::SetActiveKind(2);
    d.ExecuteAction(dbaCreate);
    ASSERT_EQ(Map->GetOMD()->ActiveMode(), omEditLine);
    // The mode ends without Accept, which is how a cancelled creation reaches the dialog: no
    // object and no new state.
    Map->GetOMD()->ModeDeactivate(omEditLine);
    EXPECT_EQ(d.Obj()->GetObjectCount(), 6);
    EXPECT_EQ(d.MemoryCount(), 1);
}

TEST_F(ObjDefOps, AKindWithoutAModeIsNamedAndNothingStarts)
{
    TObjDefDlg& d = OpenEditor(134, SixLines());
    QStringList shown;
    // Takes the messages over for as long as this object lives, so the text is collected and no
    // message window waits for an answer. The lambda captures the list by reference, so the list
    // is declared first.
    TMessagePresenterScope presenter([&](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool,
                                         bool, bool&) {
        shown << Msg;
        return true;
    });
    TObjDefDlg::SetActiveKind(6);
    d.ExecuteAction(dbaCreate);
    // The message gives the kind's name and not the number 6, and it comes exactly once.
    EXPECT_EQ(shown, QStringList{QStringLiteral("Tvorba druhu Kóta není implementována!")});
    EXPECT_EQ(Map->GetOMD()->ActiveMode(), omNone);
}

TEST_F(ObjDefOps, AnEditedObjectIsHiddenWhileEditedAndReplacedWhenAccepted)
{
    TObjDefDlg& d = OpenEditor(134, SixLines());
    Register<TLineMode>(omEditLine);
    d.SetSelected(3, true);
    d.ExecuteAction(dbaGrfEdit);
    const auto mode = Running<TLineMode>();
    ASSERT_TRUE(mode);
    EXPECT_EQ(d.JustEdited(), QList<int>{3});
    // The object keeps its place, so index 3 is edited under the number 4 and not under the next
    // free one as in creation.
    EXPECT_EQ(mode->GetGrfObject()->GetNumber(), 4);
    std::dynamic_pointer_cast<TObjLine>(mode->GetGrfObject())->SetLineColor(12);
    // The mode works on its own copy.
    EXPECT_EQ(ColorOf(d.Obj()->GetObjects(3)), 4);
    // The mode keeps a memory of its own. Its step "barva" does not reach the dialog, which
    // records the accepted edit as the single step "editovat".
    mode->Memory(QStringLiteral("barva"));
    mode->Accept();
    Map->GetOMD()->ModeDeactivate(omEditLine);
    EXPECT_TRUE(d.JustEdited().isEmpty());
    EXPECT_EQ(ColorOf(d.Obj()->GetObjects(3)), 12);
    EXPECT_EQ(d.UndoCaption(), QStringLiteral("editovat"));
}

TEST_F(ObjDefOps, AnEditedObjectGoesBackToItsPlaceWhateverIsSelectedMeanwhile)
{
    TObjDefDlg& d = OpenEditor(134, SixLines());
    Register<TLineMode>(omEditLine);
    d.SetSelected(3, true);
    d.ExecuteAction(dbaGrfEdit);
    const auto mode = Running<TLineMode>();
    ASSERT_TRUE(mode);
    std::dynamic_pointer_cast<TObjLine>(mode->GetGrfObject())->SetLineColor(12);
    // The dialog must remember which object it gave to the mode. If the result went to the current
    // selection instead, object 1 would turn to colour 12 and object 3 would keep 4.
    d.SetSelected(QList<int>{1});
    mode->Memory(QStringLiteral("barva"));
    mode->Accept();
    Map->GetOMD()->ModeDeactivate(omEditLine);
    EXPECT_EQ(ColorOf(d.Obj()->GetObjects(3)), 12);
    EXPECT_EQ(ColorOf(d.Obj()->GetObjects(1)), 2);
}

TEST_F(ObjDefOps, DuplicatingFourAndOneAppendsMovedCopiesAndSelectsThem)
{
    TObjDefDlg& d = OpenEditor(134, SixLines());
    Register<TFakeTranMode>(omGrfTran);
    // Object 4 is selected before object 1, and the copies keep that order: colour 5 comes first
    // and colour 2 second, both in the mode's list and in the definition.
    d.SetSelected(4, true);
    d.SetSelected(1, true);
    d.ExecuteAction(dbaDuplicate);
    const auto mode = Running<TFakeTranMode>();
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->Mode, tmDuplicate);
    // The fake mode starts with AllowAccept true, so false can only have been set by the editor.
    EXPECT_FALSE(mode->AllowAccept);
    ASSERT_EQ(mode->Objects->GetCount(), 2);
    EXPECT_EQ(ColorOf(std::dynamic_pointer_cast<IGrfObject>(mode->Objects->GetObject(0))), 5);
    // Lines 1 and 4 lie 1 and 4 m right of the origin, 10 m long.
    EXPECT_NEAR(mode->Rect.P2.Y - mode->Rect.P1.Y, 3, 0.5);
    EXPECT_NEAR(mode->Rect.P2.X - mode->Rect.P1.X, 10, 0.5);
    // Nothing is hidden while duplicating, since the originals stay where they are.
    EXPECT_TRUE(d.JustEdited().isEmpty());
    TTransformation t;
    t.Move(TMapCoordF{0, 20});
    // The fake mode never calls back by itself, so the test plays its part and reports an accepted
    // move of 20 along X, the second coordinate.
    mode->CallBack(dbaDuplicate, true, t);
    ASSERT_EQ(d.Obj()->GetObjectCount(), 8);
    EXPECT_EQ(d.GetSelected(), (QList<int>{6, 7}));
    EXPECT_EQ(ColorOf(d.Obj()->GetObjects(6)), 5);
    EXPECT_EQ(ColorOf(d.Obj()->GetObjects(7)), 2);
    EXPECT_NEAR(d.Obj()->GetObjects(6)->Rect(0).P1.X, d.Obj()->GetObjects(4)->Rect(0).P1.X + 20, 1e-6);
    EXPECT_EQ(d.UndoCaption(), QStringLiteral("duplikace"));
}

TEST_F(ObjDefOps, ATransformationMovesTheSelectedObjectsWhenAccepted)
{
    TObjDefDlg& d = OpenEditor(134, SixLines());
    Register<TFakeTranMode>(omGrfTran);
    d.SetSelected(2, true);
    d.ExecuteAction(dbaTran);
    const auto mode = Running<TFakeTranMode>();
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->Mode, tmTransformation);
    // Unlike in duplication, the object itself is on the move, so it counts as edited until the
    // mode reports back.
    EXPECT_EQ(d.JustEdited(), QList<int>{2});
    TTransformation t;
    t.Move(TMapCoordF{0, 3});
    const double before = d.Obj()->GetObjects(2)->Rect(0).P1.X;
    // A refusal through the callback must release the object, leave it in place and record
    // nothing.
    mode->CallBack(dbaTran, false, t);
    EXPECT_TRUE(d.JustEdited().isEmpty());
    EXPECT_DOUBLE_EQ(d.Obj()->GetObjects(2)->Rect(0).P1.X, before);
    EXPECT_EQ(d.MemoryCount(), 1);
    // The acceptance is handed straight to the dialog without starting the mode again. Object 2 is
    // still the selected one and is moved by 3 along X as one undo step.
    d.GrfTransformationDone(true, t);
    EXPECT_NEAR(d.Obj()->GetObjects(2)->Rect(0).P1.X, before + 3, 1e-6);
    EXPECT_EQ(d.UndoCaption(), QStringLiteral("transformace"));
}

// ---- the attribute transfer -------------------------------------------------------------------

TEST_F(ObjDefOps, ADropBeforeAnyPickChangesNothing)
{
    TObjDefDlg& d = OpenEditor(134, SixLines());
    // Without an earlier pick there are no attributes to give, so the object keeps its colour and
    // no state is recorded.
    d.DropperDrop(0);
    EXPECT_EQ(ColorOf(d.Obj()->GetObjects(0)), 1);
    EXPECT_EQ(d.MemoryCount(), 1);
}

TEST_F(ObjDefOps, APickIsKeptUnderTheHatchEditorsOwnSection)
{
    auto hatch = defsamples::Hatch(4, QStringLiteral("Cihly"));
    hatch->ObjectAdd(deftest::FrameLine({{1, 1}, {5, 5}}, 6));
    TObjDefDlg& d = OpenEditor(136, hatch);
    // The added line has index 1, after the sample's own object. Picking from it writes its kind
    // and attributes to the configuration but changes no object, so it makes no undo step.
    d.DropperPick(1);
    EXPECT_EQ(d.MemoryCount(), 1);
    EXPECT_EQ(Cfg->Store->ReadInteger(QStringLiteral("GrfCreationAttribs\\HatchDef"), QStringLiteral("LastKind"), 0),
              2);
    // The stored attributes are read back through a new line, from the section of the editor and
    // the object kind, so the colour 6 can come only from the store.
    auto fresh = NewMapObject<TObjLine>();
    fresh->LoadAttributes(*Cfg->Store, QStringLiteral("GrfCreationAttribs\\HatchDef\\Linie"), {afStyle, afDisplay});
    EXPECT_EQ(fresh->GetLineColor(), 6);
    // The map's creation attributes stay apart.
    EXPECT_EQ(Cfg->Store->ReadInteger(QStringLiteral("GrfCreationAttribs\\Map"), QStringLiteral("LastKind"), 0), 0);
    d.DropperDrop(0);
    EXPECT_EQ(ColorOf(d.Obj()->GetObjects(0)), 6);
    EXPECT_EQ(d.UndoCaption(), QStringLiteral("přenos atributů"));
}

// ---- the whole definition ----------------------------------------------------------------------

TEST_F(ObjDefOps, AHatchAngleIsShownInWholeDegreesAndStoredBackInRadians)
{
    auto hatch = defsamples::Hatch(4, QStringLiteral("Cihly"));
    // 0.7854 radians are about 45.0001 degrees and are shown as 45. Confirming the dialog
    // untouched stores 45 degrees again, so the angle becomes 0.785398.
    hatch->SetAngle(0.7854f);
    TObjDefDlg& d = OpenEditor(136, hatch);
    QString shown, title;
    // Called when the dialog appears. It has to press a button, or the dialog would keep waiting
    // for input and the trigger below would not return.
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& I) {
        title = I.windowTitle();
        shown = dynamic_cast<TcrNumericEdit*>(I.RowControl(2))->Value().toString();
        QTest::mouseClick(I.OkBtn(), Qt::LeftButton);
    };
    d.A_Dimensions->trigger();
    EXPECT_EQ(title, QStringLiteral("Rozměry definice"));
    EXPECT_EQ(shown, QStringLiteral("45"));
    EXPECT_NEAR(d.HatchObj()->GetAngle(), 45 / 180.0 * std::numbers::pi, 1e-7);
    EXPECT_FLOAT_EQ(d.HatchObj()->GetAngle(), 0.785398f);
    EXPECT_EQ(d.UndoCaption(), QStringLiteral("nastavení rozměrů"));
}

struct TDimensionsViewCase
{
    const char* Name;
    // The user moved the view before typing the dimensions.
    bool Moved;
};

void PrintTo(const TDimensionsViewCase& C, std::ostream* Os) { *Os << C.Name; }

class ObjDefOpsDimensionsView : public ObjDefOps, public testing::WithParamInterface<TDimensionsViewCase>
{
};

// A new point symbol starts with a small frame; one typed larger is still
// shown whole while the user has not moved the view, and a view he chose
// stays as it is.
TEST_P(ObjDefOpsDimensionsView, ANewFrameIsShownWholeUntilTheViewWasMoved)
{
    const TDimensionsViewCase& c = GetParam();
    auto def = NewMapObject<tObjPointDef>();
    def->SetLeft(5);
    def->SetRight(5);
    def->SetTop(5);
    def->SetBottom(5);
    TObjDefDlg& d = OpenEditor(134, def);
    // A view recorded with wzMark stands for the user's own move. The projection itself is not
    // changed here, so the two cases differ only in what the window remembers.
    if (c.Moved)
        d.Window().Memory(QStringLiteral("posun"), 32, wzMark);
    const TMapRectF before = d.Window().GetProjection()->Rect();
    TInputEditDlg::OnShownForTest = [](TInputEditDlg& I) {
        // All four sides are set from 5 to 20, so the frame grows from 10 to 40 in both
        // directions, past the frame the view was opened on.
        for (int i = 0; i < 4; ++i)
            dynamic_cast<TcrNumericEdit*>(I.RowControl(i))->SetValue(20.0);
        QTest::mouseClick(I.OkBtn(), Qt::LeftButton);
    };
    d.A_Dimensions->trigger();
    ASSERT_FLOAT_EQ(d.PointObj()->GetLeft(), 20);
    const TMapRectF shown = d.Window().GetProjection()->Rect();
    const TMapRectF frame{{DefOriginCoord - 20, DefOriginCoord - 20}, {DefOriginCoord + 20, DefOriginCoord + 20}};
    // The view may be larger than the frame but must contain it on all four sides.
    const bool whole = shown.P1.Y <= frame.P1.Y && shown.P1.X <= frame.P1.X && shown.P2.Y >= frame.P2.Y &&
                       shown.P2.X >= frame.P2.X;
    EXPECT_EQ(whole, !c.Moved);
    if (c.Moved) {
        // A moved view must be the very one from before the dialog, and not merely one that fails
        // to show the whole frame.
        EXPECT_DOUBLE_EQ(shown.P1.Y, before.P1.Y);
        EXPECT_DOUBLE_EQ(shown.P2.X, before.P2.X);
    }
}

INSTANTIATE_TEST_SUITE_P(Views, ObjDefOpsDimensionsView,
                         testing::Values(TDimensionsViewCase{"Untouched", false}, TDimensionsViewCase{"Moved", true}),
                         [](const testing::TestParamInfo<TDimensionsViewCase>& I) { return std::string(I.param.Name); });

struct TResizeCase
{
    const char* Name;
    uint8_t Kind;
    const char* First;
    const char* Second;
};

void PrintTo(const TResizeCase& C, std::ostream* Os) { *Os << C.Name; }

class ObjDefOpsResize : public ObjDefOps, public testing::WithParamInterface<TResizeCase>
{
};

// The first factor goes along Y (a line's length), the second along X.
TEST_P(ObjDefOpsResize, TheWholeDefinitionIsResizedByTheTwoFactorsAsked)
{
    const TResizeCase& c = GetParam();
    const IObjDefPtr def = c.Kind == 135 ? IObjDefPtr(defsamples::Line(3, QStringLiteral("Plot")))
                                         : IObjDefPtr(defsamples::Point(2, QStringLiteral("Kříž")));
    TObjDefDlg& d = OpenEditor(c.Kind, def);
    const TMapRectF before = d.Obj()->GetObjects(0)->Rect(0);
    QStringList labels;
    QString title;
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& I) {
        title = I.windowTitle();
        // The labels are found by the names Lab0 and Lab1. One that is absent is left out of the
        // list, so the comparison below fails and no null pointer is used.
        for (int i = 0; i < 2; ++i)
            if (auto* l = I.Panel1()->findChild<QLabel*>(QStringLiteral("Lab%1").arg(i)))
                labels << l->text();
        // The factors differ, 2 and 3, so that swapped directions would be noticed. Object 0 must
        // come out twice as long along Y and three times along X.
        dynamic_cast<TcrNumericEdit*>(I.RowControl(0))->SetValue(2.0);
        dynamic_cast<TcrNumericEdit*>(I.RowControl(1))->SetValue(3.0);
        QTest::mouseClick(I.OkBtn(), Qt::LeftButton);
    };
    d.A_Resize->trigger();
    EXPECT_EQ(title, QStringLiteral("Změnit rozměry definice"));
    EXPECT_EQ(labels, (QStringList{QString::fromUtf8(c.First), QString::fromUtf8(c.Second)}));
    const TMapRectF after = d.Obj()->GetObjects(0)->Rect(0);
    EXPECT_NEAR(after.P2.Y - after.P1.Y, 2 * (before.P2.Y - before.P1.Y), 1e-6);
    EXPECT_NEAR(after.P2.X - after.P1.X, 3 * (before.P2.X - before.P1.X), 1e-6);
    EXPECT_EQ(d.UndoCaption(), QStringLiteral("změna velikosti"));
}

// The two directions have other names for each kind: Y is the width of a point symbol but the
// length of a line, and X is the height of the one and the width of the other.
INSTANTIATE_TEST_SUITE_P(Kinds, ObjDefOpsResize,
                         testing::Values(TResizeCase{"Point", 134, "šířka", "výška"},
                                         TResizeCase{"Line", 135, "délka", "šířka"}),
                         [](const testing::TestParamInfo<TResizeCase>& I) { return std::string(I.param.Name); });

TEST_F(ObjDefOps, TheGridSizeIsAskedUnderTheEditorsCaptionAndIsNoUndoStep)
{
    TObjDefDlg& d = OpenEditor(134, SixLines());
    QString title;
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& I) {
        title = I.windowTitle();
        dynamic_cast<TcrNumericEdit*>(I.RowControl(0))->SetValue(0.5);
        QTest::mouseClick(I.OkBtn(), Qt::LeftButton);
    };
    d.A_GridSize->trigger();
    EXPECT_EQ(title, d.windowTitle());
    EXPECT_DOUBLE_EQ(d.GridSize, 0.5);
    EXPECT_EQ(d.MemoryCount(), 1);
    // The second round is cancelled, and the grid size from the first must remain.
    TInputEditDlg::OnShownForTest = [](TInputEditDlg& I) { QTest::mouseClick(I.CancelBtn(), Qt::LeftButton); };
    d.A_GridSize->trigger();
    EXPECT_DOUBLE_EQ(d.GridSize, 0.5);
}

TEST_F(ObjDefOps, SwitchesAndTheActiveKindAreStoredAtOncePerDefinitionKind)
{
    {
        TObjDefDlg& d = OpenEditor(136, defsamples::Hatch(4, QStringLiteral("Cihly")));
        EXPECT_TRUE(d.A_GridUse->isChecked());
        // The two switches are turned off and the kind is set to 5, all away from what a newly
        // opened editor shows, so the values found later must come from the store.
        d.A_GridUse->setChecked(false);
        d.A_LabelShow->setChecked(false);
        TObjDefDlg::SetActiveKind(5);
    }
    // Gone without closing: only what was stored at once remains.
    Editor.reset();
    // The previous dialog was destroyed before this call. OpenEditor builds the new dialog before
    // its assignment destroys the old one, and the two must not hold the replaced services at the
    // same time.
    TObjDefDlg& h = OpenEditor(136, defsamples::Hatch(4, QStringLiteral("Cihly")));
    EXPECT_FALSE(h.A_GridUse->isChecked());
    EXPECT_FALSE(h.A_LabelShow->isChecked());
    // This switch was not touched and stays on, so the switches are stored one by one and not as a
    // group.
    EXPECT_TRUE(h.A_GridShow->isChecked());
    EXPECT_EQ(TObjDefDlg::GetActiveKind(), 5);
    Editor.reset();
    // A point symbol keeps its own.
    TObjDefDlg& p = OpenEditor(134, SixLines());
    // The point editor still has its own values: the grid is in use and the active kind is 2,
    // although the hatch editor stored other ones.
    EXPECT_TRUE(p.A_GridUse->isChecked());
    EXPECT_EQ(TObjDefDlg::GetActiveKind(), 2);
}

TEST_F(ObjDefOps, ATurnOfTheWholeDefinitionIsOneUndoStep)
{
    TObjDefDlg& d = OpenEditor(134, SixLines());
    const double before = d.Obj()->GetObjects(5)->Rect(0).P1.Y;
    d.A_Rotate180->trigger();
    EXPECT_EQ(d.UndoCaption(), QStringLiteral("natočit o 180°"));
    // A half turn about the origin changes the sign of the distance and swaps the edges of the
    // rectangle. If the lower edge was at distance a from the origin, the upper edge is now at -a.
    EXPECT_NEAR(d.Obj()->GetObjects(5)->Rect(0).P2.Y - DefOrigin.Y, DefOrigin.Y - before, 1e-6);
    // One undo must bring the whole definition back, although the turn moved all its objects.
    d.Undo();
    EXPECT_NEAR(d.Obj()->GetObjects(5)->Rect(0).P1.Y, before, 1e-9);
}

} // namespace

} // namespace objdefopstest
