#include "kernel/controls/DesigningComponent.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

namespace designingcomponenttest {

// Mouse events delivered straight to the widget, in its own coordinates.
void Send(QWidget* W, QEvent::Type Type, QPoint Local, Qt::MouseButton Button, Qt::MouseButtons Buttons,
          Qt::KeyboardModifiers Mods = Qt::NoModifier)
{
    QMouseEvent e(Type, QPointF(Local), QPointF(W->mapToGlobal(Local)), Button, Buttons, Mods);
    QApplication::sendEvent(W, &e);
}
void Press(QWidget* W, QPoint P, Qt::KeyboardModifiers Mods = Qt::NoModifier)
{
    Send(W, QEvent::MouseButtonPress, P, Qt::LeftButton, Qt::LeftButton, Mods);
}
void MoveHeld(QWidget* W, QPoint P)
{
    Send(W, QEvent::MouseMove, P, Qt::NoButton, Qt::LeftButton);
}
void Release(QWidget* W, QPoint P, Qt::KeyboardModifiers Mods = Qt::NoModifier)
{
    Send(W, QEvent::MouseButtonRelease, P, Qt::LeftButton, Qt::NoButton, Mods);
}

// A plain element that paints white, so that the grab squares stand out.
class TElement : public TDesigningComponent
{
public:
    using TDesigningComponent::TDesigningComponent;
    void UpdateHint(THintKind Kind, const QRect& Bounds, QString& Text) override
    {
        Text = Kind == hkMoving ? QStringLiteral("move %1,%2").arg(Bounds.left()).arg(Bounds.top())
                                : QStringLiteral("size %1x%2").arg(Bounds.width()).arg(Bounds.height());
        Hints.push_back(Text);
    }
    std::vector<QString> Hints;

protected:
    void Paint(QPainter& P) override { P.fillRect(rect(), Qt::white); }
};

struct Surface
{
    QWidget Parent;
    TElement* E;
    std::vector<TSelectMode> Changes;
    Surface()
    {
        Parent.resize(400, 300);
        E = new TElement(&Parent);
        E->SetBounds(40, 50, 60, 30);
        E->OnSelectChange = [this](TDesigningComponent*, TSelectMode Mode) { Changes.push_back(Mode); };
        Parent.show();
    }
};

TEST(DesigningComponent, SetBoundsKeepsTheOldWidthOrHeightForZero)
{
    Surface s;
    s.E->SetBounds(10, 20, 0, 40);
    EXPECT_EQ(s.E->geometry(), QRect(10, 20, 60, 40));
    s.E->SetBounds(1, 2, 70, 0);
    EXPECT_EQ(s.E->geometry(), QRect(1, 2, 70, 40));
}

TEST(DesigningComponent, AClickSelectsAndShiftClicksAddAndRemove)
{
    Surface s;
    Press(s.E, {30, 15});
    Release(s.E, {30, 15});
    EXPECT_TRUE(s.E->Selected());
    Press(s.E, {30, 15}, Qt::ShiftModifier);
    Release(s.E, {30, 15}, Qt::ShiftModifier);
    EXPECT_FALSE(s.E->Selected());
    Press(s.E, {30, 15}, Qt::ShiftModifier);
    Release(s.E, {30, 15}, Qt::ShiftModifier);
    EXPECT_TRUE(s.E->Selected());
    EXPECT_EQ(s.Changes, (std::vector<TSelectMode>{smSelect, smRemove, smAdd}));
    // The element's own mode is back after each click.
    EXPECT_EQ(s.E->SelectMode(), smSelect);
}

TEST(DesigningComponent, GrabSquaresShowOnlyWhenSelected)
{
    Surface s;
    auto corner = [&] {
        QImage image(s.E->size(), QImage::Format_ARGB32);
        image.fill(Qt::gray);
        s.E->render(&image);
        return image.pixelColor(0, 0);
    };
    EXPECT_EQ(corner(), QColor(Qt::white));
    s.E->SetSelected(true);
    EXPECT_EQ(corner(), QColor(Qt::black));
    s.E->SetDiamondColor(0x0000FF); // red as a control colour
    EXPECT_EQ(corner(), QColor(Qt::red));
    EXPECT_EQ(s.E->GrabAt({59, 29}), rdRightBottom);
    EXPECT_EQ(s.E->GrabAt({30, 15}), rdNone);
}

TEST(DesigningComponent, ADragSnapsToTheGridAndReportsEachStepAndTheEnd)
{
    Surface s;
    s.E->SetGridUse(true);
    s.E->SetGridSize(5);
    s.E->SetSelected(true);
    int movedDx = 0, movedDy = 0, ends = 0;
    s.E->OnMoving = [&](TDesigningComponent*, int dx, int dy) {
        movedDx += dx;
        movedDy += dy;
    };
    s.E->OnMoved = [&](TDesigningComponent*) { ++ends; };
    Press(s.E, {30, 15});
    MoveHeld(s.E, {37, 18});
    EXPECT_EQ(s.E->pos(), QPoint(45, 55));
    EXPECT_EQ(s.E->CurrentHint(), QStringLiteral("move 45,55"));
    // Coordinates stay the element's: the press point moved with it.
    MoveHeld(s.E, {30 + 13 - 5, 15 + 12 - 5});
    Release(s.E, {30 + 13 - 15, 15 + 12 - 10});
    EXPECT_EQ(s.E->pos(), QPoint(55, 60));
    EXPECT_EQ(QPoint(movedDx, movedDy), QPoint(15, 10));
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(s.E->CurrentHint().isEmpty());
}

TEST(DesigningComponent, DraggingTheCornerSquareResizesFromThatCorner)
{
    Surface s;
    s.E->SetSelected(true);
    int ends = 0;
    std::vector<TResizeDirection> directions;
    s.E->OnResizing = [&](TDesigningComponent*, int, int, TResizeDirection d) { directions.push_back(d); };
    s.E->OnResize = [&](TDesigningComponent*) { ++ends; };
    Press(s.E, {58, 28});
    MoveHeld(s.E, {68, 33});
    Release(s.E, {68, 33});
    EXPECT_EQ(s.E->geometry(), QRect(40, 50, 70, 35));
    EXPECT_EQ(ends, 1);
    ASSERT_FALSE(directions.empty());
    EXPECT_EQ(directions.front(), rdRightBottom);
    EXPECT_EQ(s.E->Hints.back(), QStringLiteral("size 70x35"));
}

TEST(DesigningComponent, TheLeftTopSquareMovesTheCornerAndKeepsTheOppositeOne)
{
    Surface s;
    s.E->SetSelected(true);
    Press(s.E, {1, 1});
    MoveHeld(s.E, {-9, -4});
    // The pointer stays where it went: on the element's new corner.
    Release(s.E, {1, 1});
    EXPECT_EQ(s.E->geometry(), QRect(30, 45, 70, 35));
}

TEST(DesigningComponent, MovesAndResizesGivenByTheOwnerReportNothing)
{
    Surface s;
    int events = 0;
    s.E->OnMoving = [&](TDesigningComponent*, int, int) { ++events; };
    s.E->OnMoved = [&](TDesigningComponent*) { ++events; };
    s.E->OnResizing = [&](TDesigningComponent*, int, int, TResizeDirection) { ++events; };
    s.E->OnResize = [&](TDesigningComponent*) { ++events; };
    s.E->BeginMove();
    s.E->Move(7, 3);
    s.E->EndMove();
    s.E->BeginResize(rdLeft);
    s.E->Resize(-4, 9);
    s.E->EndResize();
    EXPECT_EQ(s.E->geometry(), QRect(43, 53, 64, 30));
    EXPECT_EQ(events, 0);
}

TEST(DesigningComponent, TheOwnerTakesAPressAndGetsTheRestOfTheAction)
{
    Surface s;
    std::vector<TSnatchKind> seen;
    s.E->OnSnatchAction = [&](TDesigningComponent*, TSnatchKind Kind, QPoint, Qt::MouseButtons,
                              Qt::KeyboardModifiers) {
        seen.push_back(Kind);
        return true;
    };
    Press(s.E, {30, 15});
    MoveHeld(s.E, {40, 20});
    Release(s.E, {40, 20});
    EXPECT_EQ(seen, (std::vector<TSnatchKind>{skPress, skMove, skRelease}));
    EXPECT_FALSE(s.E->Selected());
    EXPECT_EQ(s.E->pos(), QPoint(40, 50));
}

} // namespace designingcomponenttest
