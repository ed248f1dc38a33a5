/*
 * Drives a design element and the handler laid over it with synthetic mouse events and direct
 * calls, and checks selection, moving, resizing, stacking order, painting and hints. The handler
 * is the element's rectangle grown by 2 pixels at each side. A press selects and starts an action,
 * moves change the handler's geometry alone, and the release or an End call hands the bounds to
 * the element. Hooks of the owner can refuse a step or take over the drag. Surface supplies a
 * shown parent with one element at (40, 50, 60, 30), from which many expected coordinates derive.
 */
#include "kernel/controls/DesigningComponent.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace designingcomponenttest {

// Mouse events at a point of the screen, delivered straight to a widget.
void SendAt(QWidget* W, QEvent::Type Type, QPoint Global, Qt::MouseButton Button, Qt::MouseButtons Buttons,
            Qt::KeyboardModifiers Mods = Qt::NoModifier)
{
    // The local position is worked out anew for every event, because the handler moves under the
    // mouse during a drag while the screen point stays meaningful.
    QMouseEvent e(Type, QPointF(W->mapFromGlobal(Global)), QPointF(Global), Button, Buttons, Mods);
    QApplication::sendEvent(W, &e);
}
void PressAt(QWidget* W, QPoint Global, Qt::KeyboardModifiers Mods = Qt::NoModifier,
             Qt::MouseButton Button = Qt::LeftButton)
{
    // As in Qt's own events, a press already counts its button among those held, a move names no
    // button, and a release no longer counts the one let go.
    SendAt(W, QEvent::MouseButtonPress, Global, Button, Button, Mods);
}
void MoveAt(QWidget* W, QPoint Global, Qt::MouseButtons Buttons = Qt::LeftButton)
{
    SendAt(W, QEvent::MouseMove, Global, Qt::NoButton, Buttons);
}
void ReleaseAt(QWidget* W, QPoint Global, Qt::MouseButton Button = Qt::LeftButton)
{
    SendAt(W, QEvent::MouseButtonRelease, Global, Button, Qt::NoButton);
}

// A plain element that paints white; its hint may be its own.
class TElement : public TDesigningComponent
{
public:
    using TDesigningComponent::TDesigningComponent;
    QString Description() const override { return QStringLiteral("Element"); }
    void LoadFromXML(const IXmlNodePtr&, int) override {}
    void SaveToXML(const IXmlNodePtr&) override {}
    void UpdateHint(QWidget* Sender, const QRect& NewRect, TComponentHandlerAction Action, QString& Hint) override
    {
        // The action's number and the new corner go into the text, so a test can tell which
        // arguments arrived.
        if (OwnHint)
            Hint = QStringLiteral("own %1 %2,%3").arg(int(Action)).arg(NewRect.left()).arg(NewRect.top());
        else
            TDesigningComponent::UpdateHint(Sender, NewRect, Action, Hint);
    }
    bool OwnHint = false;

protected:
    void Paint(QPainter& P) override { P.fillRect(rect(), Qt::white); }
};

// A design surface that records where its children are put and when its
// layout may run again.
class TTestSurface : public QWidget, public IDesignSurface
{
public:
    void SetChildOrder(QWidget* Child, int Position) override
    {
        // Records the request, then really carries it out, so tests can check both the call and
        // the resulting order.
        Orders.push_back({Child, Position});
        SetWidgetChildOrder(Child, Position);
    }
    std::vector<std::pair<QWidget*, int>> Orders;
    int Releases = 0;

protected:
    void AlignReleased() override { ++Releases; }
};

// One element on a shown parent, with its selection changes logged. The parent deletes the
// element, so E and H are not freed here. The hook captures this; the QWidget member keeps the
// struct from being copied away from it.
struct Surface
{
    TTestSurface Parent;
    TElement* E;
    TComponentHandler* H;
    std::vector<TSelectMode> Changes;
    Surface()
    {
        Parent.resize(400, 300);
        E = new TElement(&Parent);
        H = E->Handler();
        // The handler becomes (38, 48, 64, 34). Its local point (30, 17), used by many tests, lies
        // near the middle and touches no grab square, so a press there moves.
        E->SetBounds(40, 50, 60, 30);
        E->OnSelectChange = [this](QWidget* Sender, TSelectMode Mode) {
            EXPECT_EQ(Sender, E);
            Changes.push_back(Mode);
        };
        Parent.show();
    }
    // A point of the handler on the screen.
    QPoint G(QPoint Local) const { return H->mapToGlobal(Local); }
    QPoint Centre(TDiamondType Type) const
    {
        // DiamondRects is indexed by the type's own number, and the integer midpoint of a square
        // from 0 to 5 is 2.
        const TDiamondRect& r = H->DiamondRects()[size_t(Type)];
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
};

// ---------------------------------------------------------------------------
// Grab squares

struct GrabCase
{
    const char* Name;
    QSize Handler;
    // Squares in the order of TDiamondType: the top row, the two at the sides, then the bottom
    // row, left to right in each; the four numbers are left, top, right, bottom.
    TDiamondRectArray Expected;
};
void PrintTo(const GrabCase& c, std::ostream* os)
{
    *os << c.Name;
}

class GrabSquares : public ::testing::TestWithParam<GrabCase>
{};

TEST_P(GrabSquares, FollowTheHandlersSize)
{
    Surface s;
    const GrabCase& c = GetParam();
    s.E->SetBounds(10, 10, c.Handler.width() - 4, c.Handler.height() - 4);
    EXPECT_EQ(s.H->size(), c.Handler);
    for (size_t k = 0; k < 8; ++k) {
        const TDiamondRect& r = s.H->DiamondRects()[k];
        const TDiamondRect& e = c.Expected[k];
        EXPECT_EQ(r, e) << "square " << k << ": " << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    }
}

// A middle square starts at half the size minus 2, rounded down: 24 gives 10, 23 gives 9, 100
// gives 48. The last one starts at the size minus 5. At 5 by 5 both come to 0, so all eight
// coincide.
INSTANTIATE_TEST_SUITE_P(
    DesigningComponent, GrabSquares,
    ::testing::Values(GrabCase{"Handler24x23",
                               {24, 23},
                               {{{0, 0, 5, 5},
                                 {10, 0, 15, 5},
                                 {19, 0, 24, 5},
                                 {0, 9, 5, 14},
                                 {19, 9, 24, 14},
                                 {0, 18, 5, 23},
                                 {10, 18, 15, 23},
                                 {19, 18, 24, 23}}}},
                      GrabCase{"Handler5x5",
                               {5, 5},
                               {{{0, 0, 5, 5},
                                 {0, 0, 5, 5},
                                 {0, 0, 5, 5},
                                 {0, 0, 5, 5},
                                 {0, 0, 5, 5},
                                 {0, 0, 5, 5},
                                 {0, 0, 5, 5},
                                 {0, 0, 5, 5}}}},
                      GrabCase{"Handler100x40",
                               {100, 40},
                               {{{0, 0, 5, 5},
                                 {48, 0, 53, 5},
                                 {95, 0, 100, 5},
                                 {0, 18, 5, 23},
                                 {95, 18, 100, 23},
                                 {0, 35, 5, 40},
                                 {48, 35, 53, 40},
                                 {95, 35, 100, 40}}}}),
    [](const ::testing::TestParamInfo<GrabCase>& i) { return std::string(i.param.Name); });

TEST(DesigningComponent, TheHitTestCountsEdgesAndTakesTheFirstSquare)
{
    Surface s;
    s.E->SetBounds(10, 10, 20, 19); // a handler of 24 x 23
    EXPECT_EQ(s.H->HitTest({0, 0}), rdNone) << "not selected";
    s.E->SetSelected(true);
    // A square includes its right and bottom numbers: the first spans 0 to 5, so (5, 5) hits it
    // and (6, 6) below does not.
    EXPECT_EQ(s.H->HitTest({5, 5}), rdLeftTop);
    EXPECT_EQ(s.H->HitTest({15, 0}), rdCenterTop);
    EXPECT_EQ(s.H->HitTest({19, 5}), rdRightTop);
    EXPECT_EQ(s.H->HitTest({5, 9}), rdLeftCenter);
    EXPECT_EQ(s.H->HitTest({24, 14}), rdRightCenter);
    EXPECT_EQ(s.H->HitTest({0, 18}), rdLeftBottom);
    EXPECT_EQ(s.H->HitTest({10, 23}), rdCenterBottom);
    EXPECT_EQ(s.H->HitTest({24, 23}), rdRightBottom);
    EXPECT_EQ(s.H->HitTest({12, 11}), rdNone);
    EXPECT_EQ(s.H->HitTest({6, 6}), rdNone);
    // On a handler of 5 x 5 every square covers every point: the first wins.
    s.E->SetBounds(10, 10, 1, 1);
    EXPECT_EQ(s.H->HitTest({2, 2}), rdLeftTop);
    EXPECT_EQ(s.H->HitTest({5, 5}), rdLeftTop);
}

TEST(DesigningComponent, TheCursorOverEachSquareIsItsSizingArrow)
{
    Surface s;
    s.E->SetSelected(true);
    const std::vector<std::pair<TDiamondType, Qt::CursorShape>> cases = {
        {dtLeftTop, Qt::SizeFDiagCursor},   {dtCenterTop, Qt::SizeVerCursor},    {dtRightTop, Qt::SizeBDiagCursor},
        {dtLeftCenter, Qt::SizeHorCursor},  {dtRightCenter, Qt::SizeHorCursor},  {dtLeftBottom, Qt::SizeBDiagCursor},
        {dtCenterBottom, Qt::SizeVerCursor}, {dtRightBottom, Qt::SizeFDiagCursor}};
    for (const auto& [type, shape] : cases) {
        // No button is held and no press came before, so the moves hover instead of dragging.
        MoveAt(s.H, s.G(s.Centre(type)), Qt::NoButton);
        EXPECT_EQ(s.H->cursor().shape(), shape) << "square " << int(type);
    }
    MoveAt(s.H, s.G({30, 17}), Qt::NoButton);
    EXPECT_EQ(s.H->cursor().shape(), Qt::ArrowCursor);
}

// ---------------------------------------------------------------------------
// Mouse down

struct PressCase
{
    const char* Name;
    bool SelectedBefore;
    Qt::KeyboardModifiers Mods;
    Qt::MouseButton Button;
    int Snatch; // -1 no handler, 0 answers false, 1 answers true
    bool SelectedAfter;
    TSelectMode Mode;
    std::vector<TSelectMode> Changes;
    TComponentHandlerAction Action;
};
void PrintTo(const PressCase& c, std::ostream* os)
{
    *os << c.Name;
}

class MouseDown : public ::testing::TestWithParam<PressCase>
{};

TEST_P(MouseDown, SelectsAndStartsTheAction)
{
    const PressCase& c = GetParam();
    Surface s;
    if (c.SelectedBefore) {
        s.E->SetSelected(true);
        // Drops the report of the preparation, so that Changes holds what the press caused.
        s.Changes.clear();
    }
    std::vector<TSnatchAction> snatches;
    if (c.Snatch >= 0)
        s.E->OnSnatchAction = [&](QWidget*, TSnatchAction Kind, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            snatches.push_back(Kind);
            // The answer decides who gets the drag: true hands it to the owner as chaSnatchAction,
            // false leaves the handler to move.
            return c.Snatch == 1;
        };
    const QRect before = s.E->geometry();
    PressAt(s.H, s.G({30, 17}), c.Mods, c.Button);
    EXPECT_EQ(s.E->Selected(), c.SelectedAfter);
    EXPECT_EQ(s.E->SelectMode(), c.Mode);
    EXPECT_EQ(s.Changes, c.Changes);
    EXPECT_EQ(s.H->Action(), c.Action);
    // The hook is asked about the left button alone: the right-button case installs one that would
    // answer true, yet expects no call and chaNone.
    const std::vector<TSnatchAction> asked =
        c.Snatch >= 0 && c.Button == Qt::LeftButton ? std::vector<TSnatchAction>{saMouseDown} : std::vector<TSnatchAction>{};
    EXPECT_EQ(snatches, asked);
    ReleaseAt(s.H, s.G({30, 17}), c.Button);
    EXPECT_EQ(s.H->Action(), chaNone);
    EXPECT_EQ(s.E->geometry(), before) << "a release without moving keeps the bounds";
    if (c.Action == chaSnatchAction) {
        EXPECT_EQ(snatches, (std::vector<TSnatchAction>{saMouseDown, saMouseUp}));
    }
}

// A plain press ends selected, and is silent if the element already was; Shift toggles. Whichever
// way the selection goes, an unclaimed left press starts a move, even when Shift has just removed
// the element from the selection.
INSTANTIATE_TEST_SUITE_P(
    DesigningComponent, MouseDown,
    ::testing::Values(
        PressCase{"PlainClickSelects", false, Qt::NoModifier, Qt::LeftButton, -1, true, smSelect, {smSelect}, chaMoving},
        PressCase{"PlainClickOnSelectedFiresNothing", true, Qt::NoModifier, Qt::LeftButton, -1, true, smSelect, {},
                  chaMoving},
        PressCase{"ShiftOnSelectedRemoves", true, Qt::ShiftModifier, Qt::LeftButton, -1, false, smRemove, {smRemove},
                  chaMoving},
        PressCase{"ShiftOnUnselectedAdds", false, Qt::ShiftModifier, Qt::LeftButton, -1, true, smAdd, {smAdd},
                  chaMoving},
        PressCase{"RightButtonOnlySelects", false, Qt::NoModifier, Qt::RightButton, 1, true, smSelect, {smSelect},
                  chaNone},
        PressCase{"SnatchTakesTheAction", false, Qt::NoModifier, Qt::LeftButton, 1, true, smSelect, {smSelect},
                  chaSnatchAction},
        PressCase{"SnatchDeclinedMoves", false, Qt::NoModifier, Qt::LeftButton, 0, true, smSelect, {smSelect},
                  chaMoving}),
    [](const ::testing::TestParamInfo<PressCase>& i) { return std::string(i.param.Name); });

TEST(DesigningComponent, PressingAGrabSquareOfASelectedComponentResizes)
{
    Surface s;
    s.E->SetSelected(true);
    // On a handler of 64 by 34 this square is (59, 15, 64, 20), so the press lands at (61, 17).
    PressAt(s.H, s.G(s.Centre(dtRightCenter)));
    EXPECT_EQ(s.H->Action(), chaResizing);
    EXPECT_EQ(s.H->Direction(), rdRightCenter);
    ReleaseAt(s.H, s.G(s.Centre(dtRightCenter)));
    // A shift-click that deselects finds no square there and only moves.
    PressAt(s.H, s.G(s.Centre(dtRightCenter)), Qt::ShiftModifier);
    // Deselection takes effect before the hit test, and an unselected element has no squares to
    // hit.
    EXPECT_FALSE(s.E->Selected());
    EXPECT_EQ(s.H->Action(), chaMoving);
    ReleaseAt(s.H, s.G(s.Centre(dtRightCenter)));
}

TEST(DesigningComponent, ASnatchActionGetsTheMovesAndTheRelease)
{
    Surface s;
    std::vector<std::pair<TSnatchAction, QPoint>> seen;
    s.E->OnSnatchAction = [&](QWidget*, TSnatchAction Kind, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
        seen.push_back({Kind, {X, Y}});
        return true;
    };
    const QPoint start = s.G({30, 17});
    PressAt(s.H, start);
    MoveAt(s.H, start + QPoint(10, 5));
    ReleaseAt(s.H, start + QPoint(10, 5));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(saMouseDown, QPoint(30, 17)));
    // Coordinates are local to the handler. It stands still during a snatch, so the step of (10,
    // 5) turns (30, 17) into (40, 22).
    EXPECT_EQ(seen[1], std::make_pair(saMouseMove, QPoint(40, 22)));
    EXPECT_EQ(seen[2], std::make_pair(saMouseUp, QPoint(40, 22)));
    EXPECT_EQ(s.E->pos(), QPoint(40, 50)) << "the snatch moves nothing";
}

// ---------------------------------------------------------------------------
// Moving

TEST(DesigningComponent, TheGridMovesInWholeStepsAndTheRemainderCarries)
{
    Surface s;
    s.E->SetGridUse(true);
    s.E->SetGridSize(10);
    const QPoint start = s.G({30, 17});
    const QPoint h0 = s.H->pos();
    PressAt(s.H, start);
    // 9 is less than a whole step, so nothing moves and the last position stays behind to let the
    // distance add up.
    MoveAt(s.H, start + QPoint(9, 0));
    EXPECT_EQ(s.H->pos(), h0);
    EXPECT_EQ(s.H->LastPos(), start);
    MoveAt(s.H, start + QPoint(11, 0));
    EXPECT_EQ(s.H->pos(), h0 + QPoint(10, 0));
    // Just the 10 pixels used are booked; the eleventh stays as remainder for the next event.
    EXPECT_EQ(s.H->LastPos(), start + QPoint(10, 0));
    // −15 from the last position is −10 (towards zero), the rest carries.
    MoveAt(s.H, start + QPoint(-5, 0));
    EXPECT_EQ(s.H->pos(), h0);
    EXPECT_EQ(s.H->LastPos(), start);
    MoveAt(s.H, start + QPoint(-10, -19));
    EXPECT_EQ(s.H->pos(), h0 + QPoint(-10, -10));
    ReleaseAt(s.H, start + QPoint(-10, -19));
    EXPECT_EQ(s.E->pos(), QPoint(30, 40));
}

TEST(DesigningComponent, AGridOfZeroIsNoGrid)
{
    Surface s;
    s.E->SetGridUse(true);
    // Zero cannot serve as a step width, so the drag runs pixel by pixel: 40 + 7 = 47 and 50 - 3 =
    // 47.
    s.E->SetGridSize(0);
    const QPoint start = s.G({30, 17});
    PressAt(s.H, start);
    MoveAt(s.H, start + QPoint(7, -3));
    ReleaseAt(s.H, start + QPoint(7, -3));
    EXPECT_EQ(s.E->pos(), QPoint(47, 47));
}

TEST(DesigningComponent, AMoveRefusedFreezesTheFrameButTheMouseGoesOn)
{
    Surface s;
    bool allow = false;
    std::vector<QPoint> asked;
    int moved = 0;
    s.E->OnMoving = [&](QWidget*, int dx, int dy, bool& Allowed) {
        // The hook receives the step since the last event, not the distance from the press.
        asked.push_back({dx, dy});
        Allowed = allow;
    };
    s.E->OnMoved = [&](QWidget*) { ++moved; };
    const QPoint start = s.G({30, 17});
    const QRect handler = s.H->geometry();
    PressAt(s.H, start);
    MoveAt(s.H, start + QPoint(5, 6));
    EXPECT_EQ(s.H->geometry(), handler);
    // The last position advances although the step was refused, so the refused (5, 6) is not made
    // up later: the next step is (12, 6) - (5, 6) = (7, 0).
    EXPECT_EQ(s.H->LastPos(), start + QPoint(5, 6));
    allow = true;
    MoveAt(s.H, start + QPoint(12, 6));
    EXPECT_EQ(s.H->geometry(), handler.translated(7, 0));
    // The component stays until the release.
    EXPECT_EQ(s.E->geometry(), QRect(40, 50, 60, 30));
    EXPECT_EQ(moved, 0);
    ReleaseAt(s.H, start + QPoint(12, 6));
    EXPECT_EQ(s.E->geometry(), QRect(47, 50, 60, 30));
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(asked, (std::vector<QPoint>{{5, 6}, {7, 0}}));
}

TEST(DesigningComponent, MovesGivenByTheOwnerReportNothingAndEndWithTheBounds)
{
    Surface s;
    int events = 0;
    s.E->OnMoving = [&](QWidget*, int, int, bool&) { ++events; };
    s.E->OnMoved = [&](QWidget*) { ++events; };
    s.E->OnResizing = [&](QWidget*, int, int, TResizingDirection, bool&) { ++events; };
    s.E->OnResize = [&](QWidget*) { ++events; };
    // CursorPos is a static hook, not tied to one handler; a fixed point replaces the real mouse,
    // which BeginMove takes as its last position.
    TComponentHandler::CursorPos = [] { return QPoint(500, 600); };
    s.E->BeginMove();
    EXPECT_EQ(s.H->LastPos(), QPoint(500, 600));
    s.E->BeginMove(); // the running action is not started again
    s.E->Move(7, 3);
    EXPECT_EQ(s.E->pos(), QPoint(40, 50));
    s.E->EndMove();
    EXPECT_EQ(s.E->pos(), QPoint(47, 53));
    s.E->BeginResize(rdLeftCenter);
    s.E->Resize(-4, 9);
    s.E->EndResize();
    // Puts the real cursor back for the tests that follow. The checks in between use EXPECT, so a
    // failure still gets here.
    TComponentHandler::CursorPos = [] { return QCursor::pos(); };
    // The left edge takes -4, from 47 to 43, and the width grows from 60 to 64; the 9 is ignored
    // because this direction has no vertical part.
    EXPECT_EQ(s.E->geometry(), QRect(43, 53, 64, 30));
    EXPECT_EQ(events, 0);
}

// ---------------------------------------------------------------------------
// Resizing

struct ResizeCase
{
    const char* Name;
    TResizingDirection Direction;
    QRect Handler; // after a step of (3, 4) from (38, 48, 64, 34)
};
void PrintTo(const ResizeCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ResizeStep : public ::testing::TestWithParam<ResizeCase>
{};

TEST_P(ResizeStep, ChangesTheEdgesOfItsDirection)
{
    const ResizeCase& c = GetParam();
    Surface s;
    s.E->BeginResize(c.Direction);
    s.E->Resize(3, 4);
    EXPECT_EQ(s.H->geometry(), c.Handler);
    EXPECT_EQ(s.H->Direction(), c.Direction);
    s.E->EndResize();
    EXPECT_EQ(s.E->geometry(), c.Handler.adjusted(2, 2, -2, -2));
}

// A moved left or top edge changes position and size together: 38 + 3 = 41 with 64 - 3 = 61. A
// right or bottom edge changes the size alone: 64 + 3 = 67. An edge not named stays put.
INSTANTIATE_TEST_SUITE_P(DesigningComponent, ResizeStep,
                         ::testing::Values(ResizeCase{"LeftTop", rdLeftTop, {41, 52, 61, 30}},
                                           ResizeCase{"CenterTop", rdCenterTop, {38, 52, 64, 30}},
                                           ResizeCase{"RightTop", rdRightTop, {38, 52, 67, 30}},
                                           ResizeCase{"LeftCenter", rdLeftCenter, {41, 48, 61, 34}},
                                           ResizeCase{"RightCenter", rdRightCenter, {38, 48, 67, 34}},
                                           ResizeCase{"LeftBottom", rdLeftBottom, {41, 48, 61, 38}},
                                           ResizeCase{"CenterBottom", rdCenterBottom, {38, 48, 64, 38}},
                                           ResizeCase{"RightBottom", rdRightBottom, {38, 48, 67, 38}}),
                         [](const ::testing::TestParamInfo<ResizeCase>& i) { return std::string(i.param.Name); });

TEST(DesigningComponent, DraggingTheLeftTopSquarePastTheRightEdgeTurnsItIntoTheRightTopSquare)
{
    Surface s;
    s.E->SetBounds(40, 50, 20, 30);
    s.E->SetSelected(true);
    int resized = 0;
    s.E->OnResize = [&](QWidget*) { ++resized; };
    const QPoint start = s.G(s.Centre(dtLeftTop));
    PressAt(s.H, start);
    ASSERT_EQ(s.H->Direction(), rdLeftTop);
    // The element is 20 wide, so 30 to the right carries the left edge 10 past the right one; the
    // direction flips at once, before the release.
    MoveAt(s.H, start + QPoint(30, 0));
    EXPECT_EQ(s.H->Direction(), rdRightTop);
    ReleaseAt(s.H, start + QPoint(30, 0));
    EXPECT_EQ(s.E->geometry(), QRect(59, 50, 10, 30));
    EXPECT_EQ(resized, 1);
}

// The component (40, 50, 20, 10) dragged by one square past the opposite edge.
struct OvershootCase
{
    const char* Name;
    TDiamondType Square;
    QPoint Drag;
    TResizingDirection After;
    // The result after the release: as wide or high as the overshoot on a crossed axis, 30 - 20 =
    // 10 or 25 - 10 = 15, and unchanged on the other.
    QRect Component;
};
void PrintTo(const OvershootCase& c, std::ostream* os)
{
    *os << c.Name;
}

class Overshoot : public ::testing::TestWithParam<OvershootCase>
{};

TEST_P(Overshoot, MirrorsTheDirectionAndFlipsTheComponent)
{
    const OvershootCase& c = GetParam();
    Surface s;
    s.E->SetBounds(40, 50, 20, 10);
    s.E->SetSelected(true);
    // The handler is 24 by 14 here, so squares at the side touch or overlap their neighbours.
    // Their centres still lie in one square each: (2, 7) for the left centre is below the first
    // square's 5 and above the last one's 9.
    const QPoint start = s.G(s.Centre(c.Square));
    PressAt(s.H, start);
    // TResizingDirection has rdNone in front and then follows the order of the squares, hence the
    // offset of one.
    ASSERT_EQ(s.H->Direction(), TResizingDirection(c.Square + 1));
    MoveAt(s.H, start + c.Drag);
    EXPECT_EQ(s.H->Direction(), c.After);
    ReleaseAt(s.H, start + c.Drag);
    EXPECT_EQ(s.E->geometry(), c.Component);
}

// Left edge +30: 59..69; right edge −30: 31..41; top edge +25: 59..74;
// bottom edge −25: 36..51.
INSTANTIATE_TEST_SUITE_P(
    DesigningComponent, Overshoot,
    ::testing::Values(OvershootCase{"LeftTopHorizontal", dtLeftTop, {30, 0}, rdRightTop, {59, 50, 10, 10}},
                      OvershootCase{"LeftTopVertical", dtLeftTop, {0, 25}, rdLeftBottom, {40, 59, 20, 15}},
                      OvershootCase{"LeftTopBoth", dtLeftTop, {30, 25}, rdRightBottom, {59, 59, 10, 15}},
                      OvershootCase{"CenterTopVertical", dtCenterTop, {0, 25}, rdCenterBottom, {40, 59, 20, 15}},
                      OvershootCase{"RightTopHorizontal", dtRightTop, {-30, 0}, rdLeftTop, {31, 50, 10, 10}},
                      OvershootCase{"RightTopVertical", dtRightTop, {0, 25}, rdRightBottom, {40, 59, 20, 15}},
                      OvershootCase{"RightTopBoth", dtRightTop, {-30, 25}, rdLeftBottom, {31, 59, 10, 15}},
                      OvershootCase{"LeftCenterHorizontal", dtLeftCenter, {30, 0}, rdRightCenter, {59, 50, 10, 10}},
                      OvershootCase{"RightCenterHorizontal", dtRightCenter, {-30, 0}, rdLeftCenter, {31, 50, 10, 10}},
                      OvershootCase{"LeftBottomHorizontal", dtLeftBottom, {30, 0}, rdRightBottom, {59, 50, 10, 10}},
                      OvershootCase{"LeftBottomVertical", dtLeftBottom, {0, -25}, rdLeftTop, {40, 36, 20, 15}},
                      OvershootCase{"LeftBottomBoth", dtLeftBottom, {30, -25}, rdRightTop, {59, 36, 10, 15}},
                      OvershootCase{"CenterBottomVertical", dtCenterBottom, {0, -25}, rdCenterTop, {40, 36, 20, 15}},
                      OvershootCase{"RightBottomHorizontal", dtRightBottom, {-30, 0}, rdLeftBottom, {31, 50, 10, 10}},
                      OvershootCase{"RightBottomVertical", dtRightBottom, {0, -25}, rdRightTop, {40, 36, 20, 15}},
                      OvershootCase{"RightBottomBoth", dtRightBottom, {-30, -25}, rdLeftTop, {31, 36, 10, 15}}),
    [](const ::testing::TestParamInfo<OvershootCase>& i) { return std::string(i.param.Name); });

TEST(DesigningComponent, ARefusedResizeChangesNothingAndAnAllowedOneReportsItsDirection)
{
    Surface s;
    s.E->SetSelected(true);
    std::vector<TResizingDirection> directions;
    bool allow = false;
    s.E->OnResizing = [&](QWidget*, int, int, TResizingDirection d, bool& Allowed) {
        directions.push_back(d);
        Allowed = allow;
    };
    const QPoint start = s.G(s.Centre(dtRightBottom));
    PressAt(s.H, start);
    MoveAt(s.H, start + QPoint(10, 5));
    EXPECT_EQ(s.H->geometry(), QRect(38, 48, 64, 34));
    allow = true;
    // The drag is now (20, 10) from the start, but the refused first half is lost, so the element
    // grows by (10, 5) from 60 by 30 to 70 by 35.
    MoveAt(s.H, start + QPoint(20, 10));
    ReleaseAt(s.H, start + QPoint(20, 10));
    EXPECT_EQ(s.E->geometry(), QRect(40, 50, 70, 35));
    // The hook heard of both steps, the refused one included.
    EXPECT_EQ(directions, (std::vector<TResizingDirection>{rdRightBottom, rdRightBottom}));
}

// ---------------------------------------------------------------------------
// Z-order

TEST(DesigningComponent, TheEndOfAnActionPutsTheHandlerDirectlyAboveItsComponent)
{
    TTestSurface parent;
    parent.resize(300, 200);
    auto* a = new TElement(&parent);
    auto* b = new TElement(&parent);
    auto* c = new TElement(&parent);
    a->SetBounds(10, 10, 30, 20);
    b->SetBounds(50, 10, 30, 20);
    c->SetBounds(90, 10, 30, 20);
    parent.show();
    // Children are listed from back to front, with a handler right after its element.
    EXPECT_EQ(ChildWidgetsInOrder(&parent),
              (QList<QWidget*>{a, a->Handler(), b, b->Handler(), c, c->Handler()}));
    const QPoint start = a->Handler()->mapToGlobal(QPoint(10, 10));
    PressAt(a->Handler(), start);
    EXPECT_EQ(ChildWidgetsInOrder(&parent).last(), a->Handler()) << "on top while the action runs";
    // Layout stays blocked from the press to the release, which lets it run again once.
    EXPECT_TRUE(parent.AlignDisabled());
    MoveAt(a->Handler(), start + QPoint(3, 3));
    ReleaseAt(a->Handler(), start + QPoint(3, 3));
    EXPECT_FALSE(parent.AlignDisabled());
    EXPECT_EQ(parent.Releases, 1);
    ASSERT_EQ(parent.Orders.size(), 1u);
    // Element a is child 0, so its handler returns to place 1, the one right above it, and not to
    // the top where the drag had put it.
    EXPECT_EQ(parent.Orders[0], std::make_pair(static_cast<QWidget*>(a->Handler()), 1));
    EXPECT_EQ(ChildWidgetsInOrder(&parent),
              (QList<QWidget*>{a, a->Handler(), b, b->Handler(), c, c->Handler()}));

    // Element and handler travel as a pair; moving one alone would break the rule that the handler
    // lies directly above.
    b->BringToFront();
    EXPECT_EQ(ChildWidgetsInOrder(&parent),
              (QList<QWidget*>{a, a->Handler(), c, c->Handler(), b, b->Handler()}));
    c->SendToBackAction()->trigger();
    EXPECT_EQ(ChildWidgetsInOrder(&parent),
              (QList<QWidget*>{c, c->Handler(), a, a->Handler(), b, b->Handler()}));
    a->BringToFrontAction()->trigger();
    EXPECT_EQ(ChildWidgetsInOrder(&parent).mid(4), (QList<QWidget*>{a, a->Handler()}));
}

TEST(DesigningComponent, ThePopupMenuHasItsTwoCommandsWithPictures)
{
    Surface s;
    const QList<QAction*> actions = s.H->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Přesunout dopředu"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Přesunout dozadu"));
    EXPECT_FALSE(actions[0]->icon().isNull());
    EXPECT_FALSE(actions[1]->icon().isNull());
    // With this policy Qt builds the context menu from actions(), so their order is the menu's
    // order.
    EXPECT_EQ(s.H->contextMenuPolicy(), Qt::ActionsContextMenu);
}

// ---------------------------------------------------------------------------
// Bounds, painting, hints

TEST(DesigningComponent, SetBoundsWithNoSizeOnlyMovesAndTheHandlerFollows)
{
    Surface s;
    // Zero means keep: both sizes stay 60 by 30 here, and further down a zero height keeps 30
    // while the width becomes 70.
    s.E->SetBounds(10, 20, 0, 0);
    EXPECT_EQ(s.E->geometry(), QRect(10, 20, 60, 30));
    EXPECT_EQ(s.H->ComponentRect(), s.E->geometry());
    EXPECT_EQ(s.H->geometry(), QRect(8, 18, 64, 34));
    s.E->SetBounds(1, 2, 70, 0);
    EXPECT_EQ(s.E->geometry(), QRect(1, 2, 70, 30));
    // A plain move of the widget takes the handler along too.
    s.E->move(5, 6);
    EXPECT_EQ(s.H->ComponentRect(), QRect(5, 6, 70, 30));
    EXPECT_EQ(s.H->ClientComponentRect(), QRect(2, 2, 70, 30));
}

TEST(DesigningComponent, TheSquaresAreSilverUntilTheHandlerIsActive)
{
    Surface s;
    auto image = [&] {
        QImage image(s.H->size(), QImage::Format_ARGB32);
        // A white background makes pixels that the handler leaves unpainted recognisable.
        image.fill(Qt::white);
        s.H->render(&image);
        return image;
    };
    auto pixel = [&](QPoint P) { return image().pixelColor(P); };
    EXPECT_EQ(pixel({2, 2}), QColor(Qt::white)) << "nothing while unselected";
    s.E->SetSelected(true);
    // (2, 2) is inside the first square and (0, 0) on its outline.
    EXPECT_EQ(pixel({2, 2}), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(pixel({0, 0}), QColor(Qt::black)) << "the outline";
    // In this format the low byte is red, unlike QRgb, where 0x0000FF would be blue.
    s.E->SetDiamondColor(0x0000FF); // red as a control colour
    s.E->SetActive(true);
    EXPECT_EQ(pixel({2, 2}), QColor(Qt::red));
    EXPECT_EQ(pixel({0, 0}), QColor(Qt::red));
    // A drag draws the dotted frame instead of the squares.
    s.E->BeginMove();
    const QImage frame = image();
    EXPECT_EQ(frame.pixelColor(0, 0), QColor(Qt::white));
    int red = 0, white = 0;
    // The dotted frame runs along the element's edge, 2 pixels inside the handler; the loop covers
    // its 60 columns and counts colours because the dot pattern itself is left open.
    for (int x = 2; x < s.H->width() - 2; ++x)
        (frame.pixelColor(x, 2) == QColor(Qt::red) ? red : white) += 1;
    EXPECT_GT(red, 5) << "the frame's top edge";
    EXPECT_GT(white, 5) << "is dotted";
    EXPECT_EQ(frame.pixelColor(30, 17), QColor(Qt::white)) << "and not filled";
    s.E->EndMove();
}

TEST(DesigningComponent, HintsShowWhileMovingAndResizingAndClearAfterwards)
{
    Surface s;
    s.E->SetSelected(true);
    const QPoint start = s.G({30, 17});
    PressAt(s.H, start);
    MoveAt(s.H, start + QPoint(5, 5));
    // The hint gives the element's future position, 40 + 5 and 50 + 5, although the element itself
    // has not moved yet.
    EXPECT_EQ(s.H->toolTip(), QStringLiteral("Pozice: 45, 55 [px]"));
    EXPECT_EQ(s.Parent.toolTip(), QStringLiteral("Pozice: 45, 55 [px]"));
    EXPECT_EQ(s.Parent.statusTip(), QStringLiteral("Pozice: 45, 55 [px]"));
    ReleaseAt(s.H, start + QPoint(5, 5));
    EXPECT_EQ(s.H->toolTip(), QString());
    EXPECT_EQ(s.Parent.statusTip(), QString());

    const QPoint corner = s.G(s.Centre(dtRightBottom));
    PressAt(s.H, corner);
    MoveAt(s.H, corner + QPoint(10, 1));
    EXPECT_EQ(s.E->CurrentHint(), QStringLiteral("Rozměry: 70x31 [px]"));
    ReleaseAt(s.H, corner + QPoint(10, 1));
    EXPECT_EQ(s.E->CurrentHint(), QString());

    // The component's own hint replaces the default one.
    s.E->OwnHint = true;
    PressAt(s.H, s.G({30, 17}));
    MoveAt(s.H, s.G({30, 17}) + QPoint(1, 0));
    // The 1 is the number of the moving action, and 46, 55 is the corner after one step from 45,
    // 55.
    EXPECT_EQ(s.Parent.toolTip(), QStringLiteral("own 1 46,55"));
    // The handler has followed by one pixel, so the same local point is where the mouse already
    // was and the release adds no step.
    ReleaseAt(s.H, s.G({30, 17}));

    // A handler without a hint event builds the same texts itself.
    s.H->OnUpdateHint = nullptr;
    s.E->BeginResize(rdRightBottom);
    s.E->Resize(2, 3);
    // The element is 70 by 31 by now, so adding (2, 3) gives 72 by 34.
    EXPECT_EQ(s.H->Hint(), QStringLiteral("Rozměry: 72x34 [px]"));
    s.E->EndResize();
}

TEST(DesigningComponent, TheMouseThatReachesTheComponentGoesToItsHandler)
{
    Surface s;
    const QPoint start = s.E->mapToGlobal(QPoint(10, 10));
    // The events go to the element; the outcome must match a drag on the handler itself: 40 + 4
    // and 50 + 2.
    PressAt(s.E, start);
    EXPECT_TRUE(s.E->Selected());
    EXPECT_EQ(s.H->Action(), chaMoving);
    MoveAt(s.E, start + QPoint(4, 2));
    ReleaseAt(s.E, start + QPoint(4, 2));
    EXPECT_EQ(s.E->pos(), QPoint(44, 52));
}

TEST(DesigningComponent, TheHandlerFollowsTheComponentsParentAndVisibility)
{
    QWidget first, second;
    auto* e = new TElement(&first);
    EXPECT_EQ(e->Handler()->parentWidget(), &first);
    e->setParent(&second);
    EXPECT_EQ(e->Handler()->parentWidget(), &second);
    second.show();
    // Changing the parent leaves a Qt widget hidden, so it needs its own show().
    e->show();
    EXPECT_TRUE(e->Handler()->isVisible());
    e->hide();
    EXPECT_FALSE(e->Handler()->isVisible());
    // QPointer turns null when its object is destroyed, which allows the check after the delete.
    QPointer<TComponentHandler> handler = e->Handler();
    delete e;
    EXPECT_TRUE(handler.isNull()) << "the handler dies with its component";
}

} // namespace designingcomponenttest
