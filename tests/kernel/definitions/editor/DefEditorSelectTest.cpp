// The definition editor's own selection and dropper modes, offscreen, in
// the editor's mode dispatcher and window: clicks walking down through
// stacked objects, Shift, the 3-pixel line between a click and a
// rectangle, the edit commands over the definition (select all and invert,
// cut with undo, copy and paste with what lines keep per object, the kinds
// a definition refuses, a cancelled placement), and the dropper's cursors
// and gestures that end elsewhere.
#include "ObjDefEditorFixture.h"

#include "kernel/base/Messages.h"
#include "kernel/definitions/DefsSamples.h"
#include "kernel/definitions/ObjDefTestSupport.h"
#include "kernel/controls/Resources.h"
#include "kernel/modes/OmMyDropper.h"
#include "kernel/modes/OmMyGrfSelect.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjDimension.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjPoint.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <ostream>

namespace defeditorselecttest {

namespace {

using karbo::test::TFakeTranMode;
using karbo::test::TObjDefEditorTest;
using deftest::Off;

QString u(const char* s) { return QString::fromUtf8(s); }

// Three lines crossing at the origin: 0 lies lowest, 2 on top.
IObjDefPtr Stacked()
{
    auto d = defsamples::Point(7, u("Hvězda"));
    // Drops the parts the sample comes with, so that the lines added next get the indices 0, 1 and
    // 2.
    d->SetObjectCount(0);
    d->ObjectAdd(deftest::FrameLine({{-5, 0}, {5, 0}}, 1));
    d->ObjectAdd(deftest::FrameLine({{0, -5}, {0, 5}}, 2));
    d->ObjectAdd(deftest::FrameLine({{-5, -5}, {5, 5}}, 3));
    return d;
}

// Line k stands k metres left of the origin and has the colour k + 1. The colour identifies a line
// after a cut has moved the indices: colour 5 is what was object 4.
IObjDefPtr SixApart()
{
    auto d = defsamples::Point(8, u("Šest"));
    d->SetObjectCount(0);
    for (int k = 0; k < 6; ++k)
        d->ObjectAdd(deftest::FrameLine({{-double(k), -5}, {-double(k), 5}}, TPaletteColor(k + 1)));
    return d;
}

// Six lines 3 m apart, far enough for the pointer to tell them apart.
IObjDefPtr SixWide()
{
    auto d = defsamples::Point(9, u("Široká"));
    d->SetObjectCount(0);
    // The 3 m step is repeated in DefEditorDropper::On, which has to change with it.
    for (int k = 0; k < 6; ++k)
        d->ObjectAdd(deftest::FrameLine({{-3.0 * k, -5}, {-3.0 * k, 5}}, TPaletteColor(k + 1)));
    return d;
}

// Gives -1 for null or for an object that is not a line, a value apart from the colours 1 to 6
// used in these definitions.
TPaletteColor ColorOf(const IGrfObjectPtr& Obj)
{
    const auto line = std::dynamic_pointer_cast<TObjLine>(Obj);
    return line ? line->GetLineColor() : TPaletteColor(-1);
}

} // namespace

class DefEditorSelect : public TObjDefEditorTest
{
protected:
    void SetUp() override
    {
        TObjDefEditorTest::SetUp();
        RegisterMyGrfSelectModeClass();
        RegisterMyDropperModeClass();
        // Message boxes end here instead of on the screen: the text is kept in Messages for the
        // test to compare, and the call returns at once.
        FPresenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Messages << Msg;
                return true;
            });
    }
    void TearDown() override
    {
        // Released before the base class tears down, because the handler writes into this
        // fixture's Messages.
        FPresenter.reset();
        TObjDefEditorTest::TearDown();
    }
    // The editor open on Def with its selection mode running.
    TObjDefDlg& Open(uint8_t Kind, const IObjDefPtr& Def)
    {
        TObjDefDlg& d = OpenEditor(Kind, Def);
        // Activated after the editor is open, so that it starts in the editor's dispatcher; Mode()
        // and the clicks depend on it.
        Map->GetOMD()->ModeActivate(omGrfSelect, dbaNone);
        return d;
    }
    static std::shared_ptr<TOMMyGrfSelect> Mode()
    {
        // Null when no mode runs or when the running one is of another class, so the tests can
        // tell the editor's own selection mode from a different one.
        return std::dynamic_pointer_cast<TOMMyGrfSelect>(Map->GetOMD()->RunningActiveMode());
    }
    static IMapWindowPtr Window() { return Map->GetGUI()->GetMapWindows()->GetActiveWindow(); }
    // The size of one pixel in map units, asked anew each time because it depends on the window's
    // current scale. Drag multiplies its pixel offsets by it.
    static double Pixel() { return Window()->GetProjection()->OnePixelSize(); }
    // A press at P1 and a release at P2 (offsets from the origin in pixels).
    static void Drag(double Y1, double X1, double Y2, double X2, bool Shift = false)
    {
        const double p = Pixel();
        const TMapCoordF a = Off(Y1 * p, X1 * p), b = Off(Y2 * p, X2 * p);
        // The move to the end point comes before the release, as with a real pointer, so the mode
        // has seen the whole distance when the button goes up. In a click all three calls get the
        // same point.
        Mode()->PointingDeviceDown(Window(), a, Shift);
        Mode()->PointingDeviceMove(Window(), b, Shift);
        Mode()->PointingDeviceUp(Window(), b, Shift);
    }
    static void Click(double Y, double X, bool Shift = false) { Drag(Y, X, Y, X, Shift); }
    // The transformation mode the paste starts, kept by the test.
    void RegisterTran()
    {
        // The mode is made later, when a paste starts it, so the creator and the fixture share a
        // holder that the creator fills. Registering under omGrfTran puts the fake in the place of
        // the real transformation mode.
        auto made = std::make_shared<std::shared_ptr<TFakeTranMode>>();
        Map->GetOMD()->RegisterMode(omGrfTran, u("TestTran"), [made](TOperatingModeType M, TDBAction A) {
            *made = TOperatingMode::Create<TFakeTranMode>(M, A);
            return std::static_pointer_cast<IOperatingMode>(*made);
        });
        FTran = made;
    }
    // Null both before RegisterTran and while no paste has started the mode; the second case is
    // how a refused paste is recognised.
    std::shared_ptr<TFakeTranMode> Tran() const { return FTran ? *FTran : nullptr; }

    QStringList Messages;

private:
    std::unique_ptr<TMessagePresenterScope> FPresenter;
    std::shared_ptr<std::shared_ptr<TFakeTranMode>> FTran;
};

TEST_F(DefEditorSelect, TheEditorRunsItsOwnSelectionMode)
{
    Open(134, Stacked());
    ASSERT_TRUE(Mode());
    EXPECT_EQ(Map->GetOMD()->ActiveMode(), omGrfSelect);
}

TEST_F(DefEditorSelect, ClicksAtOnePlaceWalkDownThroughStackedObjects)
{
    TObjDefDlg& d = Open(134, Stacked());
    ASSERT_TRUE(Mode());
    Click(0, 0);
    EXPECT_EQ(d.GetSelected(), QList<int>{2});
    // A pixel aside still counts as the same place, so the walk goes on. The four clicks take 2,
    // 1, 0 and then 2 again, each replacing the selection before it.
    Click(1, 0);
    EXPECT_EQ(d.GetSelected(), QList<int>{1});
    Click(0, 1);
    EXPECT_EQ(d.GetSelected(), QList<int>{0});
    Click(0, 0);
    EXPECT_EQ(d.GetSelected(), QList<int>{2});
}

TEST_F(DefEditorSelect, ShiftTogglesTheClickedObjectsIntoTheSelection)
{
    TObjDefDlg& d = Open(134, Stacked());
    Click(0, 0, true);
    Click(0, 0, true);
    // The list keeps the order of the clicks, the topmost object first, and is not sorted by
    // index.
    EXPECT_EQ(d.GetSelected(), (QList<int>{2, 1}));
    // The third click adds object 0, giving 2, 1, 0; the fourth is back at object 2, which is
    // already selected and so is taken out.
    Click(0, 0, true);
    Click(0, 0, true);
    // The walk starts at the top again: object 2 leaves the selection.
    EXPECT_EQ(d.GetSelected(), (QList<int>{1, 0}));
}

TEST_F(DefEditorSelect, AClickElsewhereStartsAtTheTop)
{
    TObjDefDlg& d = Open(134, Stacked());
    Click(0, 0);
    Click(0, 0);
    EXPECT_EQ(d.GetSelected(), QList<int>{1});
    // 40 pixels along the diagonal only object 2 lies.
    const double p = 40 / std::sqrt(2.0);
    Click(p, p);
    EXPECT_EQ(d.GetSelected(), QList<int>{2});
    EXPECT_EQ(Mode()->MemoryIndex(), 0);
}

struct TDragCase
{
    const char* Name;
    // The drag runs along Y alone, so the rectangle has a length but no height.
    double Length; // pixels
    QList<int> Selected;
};

// GoogleTest finds this overload through the namespace of the argument, so it has to stay beside
// the type. A failing case is then reported by name instead of as raw bytes.
void PrintTo(const TDragCase& C, std::ostream* Os) { *Os << C.Name; }

class DragLength : public DefEditorSelect, public ::testing::WithParamInterface<TDragCase>
{
};

TEST_P(DragLength, ThreePixelsMakeARectangle)
{
    const TDragCase& c = GetParam();
    TObjDefDlg& d = Open(134, Stacked());
    // All three lines pass through the starting point, so a rectangle catches all of them while a
    // click takes the topmost one. That makes the result tell which of the two the drag was.
    Drag(0, 0, c.Length, 0);
    QList<int> selected = d.GetSelected();
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, c.Selected);
}

// The limit itself is among the cases: 2 pixels are still a click and 3 are already a rectangle.
// Names become part of the test's name, so they may hold letters, digits and underscores but no
// spaces.
INSTANTIATE_TEST_SUITE_P(Cases, DragLength,
                         ::testing::Values(TDragCase{"TwoPixelsAClick", 2, {2}},
                                           TDragCase{"ThreePixelsARectangle", 3, {0, 1, 2}},
                                           TDragCase{"TenPixelsARectangle", 10, {0, 1, 2}}),
                         [](const ::testing::TestParamInfo<TDragCase>& I) { return std::string(I.param.Name); });

TEST_F(DefEditorSelect, SelectAllAndInvert)
{
    TObjDefDlg& d = Open(134, SixApart());
    auto mode = Mode();
    // Nothing is selected yet, so there is nothing to copy, while selecting all is possible.
    EXPECT_FALSE(mode->CanCopySelect());
    EXPECT_TRUE(mode->CanSelectAll());
    d.SetSelected(1, true);
    // With object 1 alone selected the inversion gives the other five. They are sorted before the
    // comparison because their order is not what is tested.
    mode->InvertSelect();
    QList<int> selected = d.GetSelected();
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (QList<int>{0, 2, 3, 4, 5}));
    mode->UnselectAll();
    EXPECT_TRUE(d.GetSelected().isEmpty());
    mode->SelectAll();
    EXPECT_EQ(d.GetSelected().size(), 6);
}

TEST_F(DefEditorSelect, TheActiveRectangleIsTheSelectionsOrEveryObjects)
{
    TObjDefDlg& d = Open(134, SixApart());
    auto mode = Mode();
    // The lines stand 0 .. 5 m left of the origin, 10 m long.
    const TMapRectF all = mode->ActiveRect(0);
    EXPECT_NEAR(all.P1.Y, DefOrigin.Y - 5, 0.5);
    EXPECT_NEAR(all.P2.Y, DefOrigin.Y, 0.5);
    EXPECT_NEAR(all.P2.X - all.P1.X, 10, 1);
    d.SetSelected(4, true);
    // With object 4 selected the rectangle shrinks to that line, 4 m left of the origin, so both
    // of its Y limits nearly meet.
    const TMapRectF one = mode->ActiveRect(0);
    EXPECT_NEAR(one.P1.Y, DefOrigin.Y - 4, 0.5);
    EXPECT_NEAR(one.P2.Y, DefOrigin.Y - 4, 0.5);
    EXPECT_TRUE(mode->IsActiveRect());
}

TEST_F(DefEditorSelect, CuttingTwoOfSixLeavesFourInOrderAndUndoRestoresThem)
{
    TObjDefDlg& d = Open(134, SixApart());
    // Selected in the reverse order, 4 before 1, so that a clipboard filled in the order of
    // selection would fail the checks below.
    d.SetSelected(4, true);
    d.SetSelected(1, true);
    auto clip = std::make_shared<TMapObjects>();
    Mode()->CutSelect(clip);
    ASSERT_EQ(clip->GetCount(), 2);
    // The clipboard holds them in the definition's order.
    EXPECT_EQ(ColorOf(std::dynamic_pointer_cast<IGrfObject>(clip->GetObject(0))), 2);
    EXPECT_EQ(ColorOf(std::dynamic_pointer_cast<IGrfObject>(clip->GetObject(1))), 5);
    ASSERT_EQ(d.Obj()->GetObjectCount(), 4);
    QList<int> colors;
    for (int i = 0; i < 4; ++i)
        colors << int(ColorOf(d.Obj()->GetObjects(i)));
    // Objects 1 and 4 had the colours 2 and 5; the remaining ones close up without changing their
    // order.
    EXPECT_EQ(colors, (QList<int>{1, 3, 4, 6}));
    EXPECT_TRUE(d.GetSelected().isEmpty());
    EXPECT_EQ(Mode()->UndoCaption(), u("vyjmout"));
    ASSERT_TRUE(Mode()->CanUndo());
    Mode()->Undo();
    EXPECT_EQ(d.Obj()->GetObjectCount(), 6);
    // Undo has to put the lines back where they were, not at the end: colour 5 is at index 4
    // again.
    EXPECT_EQ(ColorOf(d.Obj()->GetObjects(4)), 5);
}

TEST_F(DefEditorSelect, LineObjectsPastedIntoAnotherLineKeepPeriodShiftAndInstant)
{
    auto source = defsamples::Line(3, u("Zdroj"));
    source->SetObjectPeriode(0, 4);
    // The shift is held in 16 unsigned bits, so -2 goes in as 65534; the check after the paste
    // casts it back to a signed value.
    source->SetObjectShift(0, uint16_t(int16_t(-2)));
    source->SetObjectInstant(0, true);
    auto clip = std::make_shared<TMapObjects>();
    {
        // The source editor lives in this block alone and is closed before the target's opens. The
        // clipboard outlives it and has to carry the per-line values by itself.
        TObjDefDlg& d = Open(135, source);
        d.SetSelected(0, true);
        Mode()->CopySelect(clip);
        Editor->hide();
        Editor.reset();
    }
    ASSERT_EQ(clip->GetCount(), 1);
    auto target = defsamples::Line(4, u("Cíl"));
    TObjDefDlg& d = Open(135, target);
    // Registered before the paste, which starts this mode; otherwise there would be no fake to
    // hold the callback that finishes the placement.
    RegisterTran();
    Mode()->PasteSelect(clip);
    ASSERT_TRUE(Tran());
    EXPECT_EQ(Tran()->Mode, tmDuplicate);
    ASSERT_EQ(Tran()->Objects->GetCount(), 1);
    TTransformation t;
    t.Move(TMapCoordF{1, 0});
    // Plays the user's part: true says that the objects were placed, and t moves them by 1 m. The
    // target definition is expected to have its second object after this call.
    Tran()->CallBack(dbaGrfPaste, true, t);
    ASSERT_EQ(d.Obj()->GetObjectCount(), 2);
    const IObjLineDefPtr line = d.LineObj();
    EXPECT_EQ(line->GetObjectPeriode(1), 4);
    EXPECT_EQ(int16_t(line->GetObjectShift(1)), -2);
    EXPECT_TRUE(line->GetObjectInstant(1));
    // The line part is not carried over from the source: a pasted object joins the part the target
    // editor is working on.
    EXPECT_EQ(line->GetObjectPlacement(1), d.LinePlacement());
    // Period, shift and instant are now held by the definition under the object's index, and the
    // object itself is left with no attached data.
    EXPECT_EQ(d.Obj()->GetObjects(1)->GetAppDataCount(), 0);
    EXPECT_EQ(d.GetSelected(), QList<int>{1});
    EXPECT_EQ(d.UndoCaption(), u("vložit"));
}

TEST_F(DefEditorSelect, ACancelledPlacementAddsNothing)
{
    TObjDefDlg& d = Open(134, SixApart());
    auto clip = std::make_shared<TMapObjects>();
    clip->Add(deftest::FrameLine({{0, 0}, {1, 1}}, 1));
    RegisterTran();
    // Counted before the paste, so an undo step recorded at its start would show as well as one
    // recorded by the cancelled placement.
    const int steps = d.MemoryCount();
    Mode()->PasteSelect(clip);
    ASSERT_TRUE(Tran());
    // False stands for a placement the user gave up; the transformation passed with it must have
    // no effect.
    Tran()->CallBack(dbaGrfPaste, false, TTransformation());
    EXPECT_EQ(d.Obj()->GetObjectCount(), 6);
    EXPECT_EQ(d.MemoryCount(), steps);
}

struct TRefusedCase
{
    const char* Name;
    // 134 makes a point definition, 135 a line definition; any other value gets a hatch, here 136.
    uint8_t DefKind;
    int ObjKind; // 1 point, 6 dimension, 8 group
};

void PrintTo(const TRefusedCase& C, std::ostream* Os) { *Os << C.Name; }

class RefusedPaste : public DefEditorSelect, public ::testing::WithParamInterface<TRefusedCase>
{
};

TEST_P(RefusedPaste, WarnsAndChangesNothing)
{
    const TRefusedCase& c = GetParam();
    // The samples return pointers to different classes, so the last two are converted to
    // IObjDefPtr to give the conditional operator one type.
    const IObjDefPtr def = c.DefKind == 134   ? SixApart()
                           : c.DefKind == 135 ? IObjDefPtr(defsamples::Line(3, u("Čára")))
                                              : IObjDefPtr(defsamples::Hatch(4, u("Šrafa")));
    TObjDefDlg& d = Open(c.DefKind, def);
    const int count = d.Obj()->GetObjectCount();
    auto clip = std::make_shared<TMapObjects>();
    IGrfObjectPtr obj;
    if (c.ObjKind == 1)
        obj = NewMapObject<TObjPoint>();
    else if (c.ObjKind == 6)
        obj = NewMapObject<TObjDimension>();
    else
        obj = NewMapObject<tObjGroup>();
    // The last branch above makes a group for every remaining kind, so this stops a new case whose
    // kind has no branch of its own.
    ASSERT_EQ(obj->GetIdt().Kind, c.ObjKind);
    clip->Add(obj);
    // The fake is registered although it must not start: a null Tran() then means that the paste
    // refused, not that there was no fake to start.
    RegisterTran();
    Mode()->PasteSelect(clip);
    EXPECT_FALSE(Tran());
    EXPECT_EQ(Messages, QStringList{u("Schránka neobsahuje objekty vhodné k vložení do definice")});
    EXPECT_EQ(d.Obj()->GetObjectCount(), count);
    // Nothing to place: the selection goes on.
    EXPECT_EQ(Map->GetOMD()->ActiveMode(), omGrfSelect);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedPaste,
                         ::testing::Values(TRefusedCase{"PointIntoPoint", 134, 1},
                                           TRefusedCase{"DimensionIntoPoint", 134, 6},
                                           TRefusedCase{"GroupIntoPoint", 134, 8},
                                           TRefusedCase{"GroupIntoLine", 135, 8},
                                           TRefusedCase{"GroupIntoHatch", 136, 8}),
                         [](const ::testing::TestParamInfo<TRefusedCase>& I) { return std::string(I.param.Name); });

// ---- the dropper ----------------------------------------------------------------------

class DefEditorDropper : public DefEditorSelect
{
protected:
    TObjDefDlg& OpenDropper()
    {
        // Loaded before the mode runs, since CursorName recognises a cursor by comparing it with
        // what MapCursor returns for each name.
        LoadMapCursors();
        TObjDefDlg& d = OpenEditor(134, SixWide());
        Map->GetOMD()->ModeActivate(omDropper, dbaDropper);
        return d;
    }
    static std::shared_ptr<TOmMyDropper> Dropper()
    {
        return std::dynamic_pointer_cast<TOmMyDropper>(Map->GetOMD()->RunningActiveMode());
    }
    // On line K, or on empty space for -1.
    static TMapCoordF On(int K) { return K < 0 ? Off(15, 15) : Off(-3.0 * K, 0); }
    static QString Cursor() { return CursorName(Dropper()->LastCursor()); }
    static QString CursorName(TCursor C)
    {
        for (const char* n : {"CUR_DROPPER", "CUR_DROPPERSELECT", "CUR_DROPPERDROP", "CUR_FILLER", "CUR_FILLERSELECT",
                              "CUR_FILLERFILL"})
            if (MapCursor(QString::fromLatin1(n)) == C)
                return QString::fromLatin1(n);
        return QString();
    }
    // Reads what a pick has stored under the editor's section for creation attributes; it is empty
    // until a pick has succeeded.
    QString LastKind() const
    {
        return Cfg->Store->ReadString(Editor->CreationAttribsSection(), u("LastKind"), QString());
    }
};

struct TCursorCase
{
    const char* Name;
    int Press; // the line pressed on, -1 none (no press: -2)
    int Now;   // the line the pointer is over, -1 empty space
    bool Shift;
    const char* Cursor;
};

void PrintTo(const TCursorCase& C, std::ostream* Os) { *Os << C.Name; }

class DropperCursors : public DefEditorDropper, public ::testing::WithParamInterface<TCursorCase>
{
};

TEST_P(DropperCursors, TellWhatAPressDoes)
{
    const TCursorCase& c = GetParam();
    OpenDropper();
    ASSERT_TRUE(Dropper());
    // -2 skips the press and tests the idle cursor, while -1 does press, but on empty space. Shift
    // has the same state for the press and the move.
    if (c.Press >= -1)
        Dropper()->PointingDeviceDown(Window(), On(c.Press), c.Shift);
    Dropper()->PointingDeviceMove(Window(), On(c.Now), c.Shift);
    EXPECT_EQ(Cursor(), u(c.Cursor));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DropperCursors,
    ::testing::Values(TCursorCase{"IdleOnNothing", -2, -1, false, "CUR_DROPPER"},
                      TCursorCase{"IdleOnNothingShift", -2, -1, true, "CUR_FILLER"},
                      TCursorCase{"IdleOnAnObject", -2, 2, false, "CUR_DROPPERSELECT"},
                      TCursorCase{"IdleOnAnObjectShift", -2, 2, true, "CUR_FILLERSELECT"},
                      TCursorCase{"PickingOnThePressedObject", 2, 2, false, "CUR_DROPPERDROP"},
                      TCursorCase{"PickingElsewhere", 2, 4, false, "CUR_DROPPER"},
                      TCursorCase{"FillingOnThePressedObject", 2, 2, true, "CUR_FILLERFILL"},
                      TCursorCase{"FillingElsewhere", 2, -1, true, "CUR_FILLER"},
                      TCursorCase{"PressOnNothingStaysIdle", -1, 3, false, "CUR_DROPPERSELECT"}),
    [](const ::testing::TestParamInfo<TCursorCase>& I) { return std::string(I.param.Name); });

TEST_F(DefEditorDropper, AGestureEndingOnAnotherObjectChangesNothing)
{
    TObjDefDlg& d = OpenDropper();
    ASSERT_TRUE(Dropper());
    // A pick dragged from line 1 to line 3 keeps nothing.
    Dropper()->PointingDeviceDown(Window(), On(1), false);
    // The press on an object starts the pick, but its attributes are kept at the release and then
    // only if it is on the same object.
    EXPECT_EQ(Dropper()->MovingMode(), TDropperMovingMode::mmDrop);
    Dropper()->PointingDeviceUp(Window(), On(3), false);
    EXPECT_EQ(Dropper()->MovingMode(), TDropperMovingMode::mmNone);
    EXPECT_TRUE(LastKind().isEmpty());
    // A pick that ends where it began keeps line 1's attributes.
    Dropper()->PointingDeviceDown(Window(), On(1), false);
    Dropper()->PointingDeviceUp(Window(), On(1), false);
    EXPECT_EQ(LastKind(), u("2"));
    // A fill dragged from line 4 to line 5 changes nothing.
    const int steps = d.MemoryCount();
    Dropper()->PointingDeviceDown(Window(), On(4), true);
    EXPECT_EQ(Dropper()->MovingMode(), TDropperMovingMode::mmFill);
    Dropper()->PointingDeviceUp(Window(), On(5), true);
    EXPECT_EQ(d.MemoryCount(), steps);
    EXPECT_EQ(ColorOf(d.Obj()->GetObjects(4)), 5);
    // One that ends on line 4 fills it with line 1's attributes.
    Dropper()->PointingDeviceDown(Window(), On(4), true);
    Dropper()->PointingDeviceUp(Window(), On(4), true);
    EXPECT_EQ(d.MemoryCount(), steps + 1);
    EXPECT_EQ(ColorOf(d.Obj()->GetObjects(4)), 2);
    EXPECT_EQ(ColorOf(d.Obj()->GetObjects(5)), 6);
}

TEST_F(DefEditorDropper, APressWhileAGestureRunsIsIgnored)
{
    OpenDropper();
    Dropper()->PointingDeviceDown(Window(), On(1), false);
    Dropper()->PointingDeviceDown(Window(), On(3), true);
    EXPECT_EQ(Dropper()->MovingMode(), TDropperMovingMode::mmDrop);
    EXPECT_EQ(Dropper()->PressedObject().Idt.Number, 1);
}

} // namespace defeditorselecttest
