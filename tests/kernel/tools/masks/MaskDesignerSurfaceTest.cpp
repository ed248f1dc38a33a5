// The designer's surface offscreen: new components and rubber bands drawn
// with the mouse on a page, the selection and its active component, group
// drags, and the operations of the designer on the selection (remove,
// select all, deselect, align, copy and paste through the real clipboard).
#include "kernel/base/Exceptions.h"
#include "kernel/tools/masks/MaskDocument.h"
#include "kernel/tools/masks/MaskWizard.h"
#include "support/MouseGestures.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace maskdesignersurfacetest {

using karbo::test::Drag;
using karbo::test::MoveHeld;
using karbo::test::Press;
using karbo::test::Release;

// Decodes a literal as UTF-8 whatever the local 8-bit encoding is, so expected messages compare as
// QString values.
QString u(const char* s) { return QString::fromUtf8(s); }

// A designer of 600 × 400 with the grid off and a chosen type to create.
struct Designer
{
    // The callbacks capture this, so a Designer has to stay where it was built and must not be
    // copied. The events are processed after show() so that the page and its viewport have their
    // real geometry before a test maps points.
    Designer()
    {
        W.SetMode(mmWizard);
        W.resize(600, 400);
        W.SetGridUse(false);
        // Type is a reference that the wizard reads back. Chosen is looked up at each call, so a
        // test may set it at any time before its gesture.
        W.OnBeforeComponentCreate = [this](QObject*, TmwComponentType& Type) { Type = Chosen; };
        W.OnAfterComponentCreate = [this](QObject*, QWidget* C) { Created << C; };
        W.OnComponentChange = [this](QObject*, QWidget* C) { Changed << C; };
        W.show();
        QApplication::processEvents();
    }
    TmwPage* Page() const { return W.ActiveMaskPage(); }
    // Mouse events go to the viewport, the widget inside the page that receives them. Its origin
    // may differ from the page's, which is why gesture points pass through At().
    QWidget* Surface() const { return Page()->viewport(); }
    // A point of the page as the viewport's point that lands there.
    QPoint At(QPoint PagePoint) const { return Surface()->mapFrom(Page(), PagePoint); }
    // Places a component without the mouse. The bounds are taken as given, even off the grid, and
    // the new component starts unselected, so each test builds its own selection. The cast is used
    // unchecked: Type must be one whose widget derives from TmwCustomComponent.
    TmwCustomComponent* Add(TmwComponentType Type, QRect Bounds)
    {
        auto* c = dynamic_cast<TmwCustomComponent*>(W.ComponentAdd(Type));
        c->SetBounds(Bounds.left(), Bounds.top(), Bounds.width(), Bounds.height());
        return c;
    }
    // The result follows the page's component order, not the order of selecting. Expected lists
    // therefore name the components in the order they were added.
    QList<TmwCustomComponent*> Selected() const
    {
        QList<TmwCustomComponent*> list;
        for (TmwCustomComponent* c : Page()->DesignComponents())
            if (c->Selected())
                list << c;
        return list;
    }

    TcrMaskWizard W;
    // With mwctNone a drag on the free page draws the rubber band. With any other type here the
    // same gesture creates a component.
    TmwComponentType Chosen = mwctNone;
    QList<QWidget*> Created;
    // Tests look with contains(), not by count, because one component may be reported several
    // times.
    QList<QWidget*> Changed;
};

// ---------------------------------------------------------------------------
// Gestures

struct GestureCase
{
    const char* Name;
    bool Grid;
    // Both points are in page coordinates. Equal points make a click.
    QPoint From, To;
    QRect Expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the raw bytes of the struct.
void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.Name; }

class MaskDesignerGesture : public ::testing::TestWithParam<GestureCase>
{
};

TEST_P(MaskDesignerGesture, AnEditIsCreatedWhereTheMouseWent)
{
    const GestureCase& g = GetParam();
    Designer d;
    // The constructor switched the grid off, so the case's own setting has to come after it and
    // before the drag.
    d.W.SetGridUse(g.Grid);
    d.Chosen = mwctEdit;
    Drag(d.Surface(), d.At(g.From), d.At(g.To));
    // An assertion that ends the test, since first() on an empty list is not allowed.
    ASSERT_EQ(d.Created.size(), 1);
    auto* c = dynamic_cast<TmwCustomComponent*>(d.Created.first());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ComponentType(), mwctEdit);
    EXPECT_EQ(c->geometry(), g.Expected);
    EXPECT_TRUE(c->Selected());
    EXPECT_EQ(d.Page()->ActiveComponent(), c);
    EXPECT_TRUE(d.W.Changed());
    EXPECT_TRUE(d.Page()->SelectRect().isEmpty()) << "the band is gone once the mouse is up";
}

// The grid step is 10 and halves go to the even multiple: 33 becomes 30 and 47 becomes 50, while
// 25 (2.5 steps) becomes 20 and 35 (3.5 steps) becomes 40. A move of 3 pixels across stays a click
// even with 50 pixels down, and keeps the default 150 × 19. A drag from 40 to 140 gives a width of
// 100, the plain difference, without counting the end pixel.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaskDesignerGesture,
    testing::Values(GestureCase{"ClickKeepsTheDefaultSize", false, {33, 47}, {33, 47}, {33, 47, 150, 19}},
                    GestureCase{"ClickSnapsToTheGrid", true, {33, 47}, {33, 47}, {30, 50, 150, 19}},
                    GestureCase{"HalfAStepGoesToTheEvenMultiple", true, {25, 35}, {25, 35}, {20, 40, 150, 19}},
                    GestureCase{"ThreePixelsAreStillAClick", false, {40, 40}, {43, 90}, {40, 40, 150, 19}},
                    GestureCase{"ADragGivesTheBounds", false, {40, 40}, {140, 70}, {40, 40, 100, 30}},
                    GestureCase{"ADragUpwardsIsNormalised", false, {140, 70}, {40, 40}, {40, 40, 100, 30}}),
    [](const testing::TestParamInfo<GestureCase>& i) { return std::string(i.param.Name); });

TEST(MaskDesignerSurface, TheRubberBandIsDrawnWhileDraggingAndReplacesOrAddsToTheSelection)
{
    Designer d;
    TmwCustomComponent* a = d.Add(mwctEdit, {20, 20, 100, 19});
    TmwCustomComponent* b = d.Add(mwctEdit, {20, 80, 100, 19});
    TmwCustomComponent* c = d.Add(mwctEdit, {300, 200, 100, 19});
    // Selected beforehand and far outside the first band, so its loss shows that the selection was
    // replaced and not extended.
    c->SetSelected(true);
    Press(d.Surface(), d.At({10, 10}));
    MoveHeld(d.Surface(), d.At({150, 50}));
    // A QRect built from two points includes both corners, so this band is 141 × 41, unlike the
    // bounds of a component drawn by the same kind of drag.
    EXPECT_EQ(d.Page()->SelectRect(), QRect(QPoint(10, 10), QPoint(150, 50)));
    Release(d.Surface(), d.At({150, 50}));
    EXPECT_EQ(d.Selected(), QList<TmwCustomComponent*>{a}) << "without Shift the band replaces the selection";
    EXPECT_FALSE(d.W.AdditiveSelection());

    // This band covers y from 70 to 120. It meets b, at 80 to 98, but not a, which ends at 38, so
    // a can stay selected only because of Shift.
    Drag(d.Surface(), d.At({10, 70}), d.At({150, 120}), Qt::ShiftModifier);
    EXPECT_EQ(d.Selected(), (QList<TmwCustomComponent*>{a, b})) << "with Shift it adds what it touches";
    // Adding to the selection does not move the activity: a was there first and keeps it.
    EXPECT_EQ(d.Page()->ActiveComponent(), a);

    // A click on the free page deselects all.
    Drag(d.Surface(), d.At({500, 20}), d.At({500, 20}));
    EXPECT_TRUE(d.Selected().isEmpty());
    EXPECT_EQ(d.Page()->ActiveComponent(), nullptr);
}

TEST(MaskDesignerSurface, ATypeChosenDrawsTheNewComponentOverAnOldOne)
{
    Designer d;
    TmwCustomComponent* old = d.Add(mwctMemo, {20, 20, 200, 100});
    d.Chosen = mwctLabel;
    // The press lands on the old component's handler.
    QWidget* handler = old->Handler();
    // Both points are the page point (50, 50) in the handler's coordinates, so this is a click.
    // The handler would normally take the press as the start of a move; a chosen type has to win
    // over that.
    Drag(handler, handler->mapFrom(d.Page(), QPoint(50, 50)), handler->mapFrom(d.Page(), QPoint(50, 50)));
    ASSERT_EQ(d.Created.size(), 1);
    EXPECT_EQ(d.Created.first()->geometry().topLeft(), QPoint(50, 50));
    EXPECT_EQ(old->geometry(), QRect(20, 20, 200, 100)) << "the old component did not move";
}

// ---------------------------------------------------------------------------
// Selection

TEST(MaskDesignerSurface, APlainSelectMakesTheComponentActiveAndDeselectsTheOthers)
{
    Designer d;
    TmwCustomComponent* a = d.Add(mwctEdit, {20, 20, 100, 19});
    TmwCustomComponent* b = d.Add(mwctEdit, {20, 80, 100, 19});
    TmwCustomComponent* c = d.Add(mwctLabel, {20, 140, 100, 19});
    d.W.ComponentsSelectAll();
    EXPECT_EQ(d.Selected().size(), 3);
    EXPECT_EQ(d.Page()->ActiveComponent(), a) << "the first one alone selected became active";
    EXPECT_TRUE(a->Active());
    // b is still selected from select all. It is cleared first so that the next line is a real
    // change from unselected to selected, made without additive selection.
    b->SetSelected(false);
    b->SetSelected(true);
    EXPECT_EQ(d.Selected(), QList<TmwCustomComponent*>{b});
    EXPECT_EQ(d.Page()->ActiveComponent(), b);
    EXPECT_FALSE(a->Active());
    EXPECT_TRUE(b->Active());

    // Deselecting the active one makes the first selected active.
    d.W.SetAdditiveSelection(true);
    // c is selected before a on purpose. When b goes, a becomes active because it comes first on
    // the page, not because of when it was selected.
    c->SetSelected(true);
    a->SetSelected(true);
    d.W.SetAdditiveSelection(false);
    EXPECT_EQ(d.Page()->ActiveComponent(), b);
    b->SetSelected(false);
    EXPECT_EQ(d.Page()->ActiveComponent(), a);
    a->SetSelected(false);
    c->SetSelected(false);
    EXPECT_EQ(d.Page()->ActiveComponent(), nullptr);
    EXPECT_TRUE(d.Changed.contains(c));
}

TEST(MaskDesignerSurface, DraggingOneOfThreeSelectedMovesAllThree)
{
    Designer d;
    TmwCustomComponent* a = d.Add(mwctEdit, {20, 20, 100, 19});
    TmwCustomComponent* b = d.Add(mwctEdit, {20, 80, 100, 19});
    TmwCustomComponent* c = d.Add(mwctEdit, {200, 80, 100, 19});
    TmwCustomComponent* other = d.Add(mwctEdit, {200, 200, 100, 19});
    d.W.ComponentsSelectAll();
    // Takes one component out of the full selection and leaves a, b and c for the drag. The
    // changed flag is reset next, so that only the drag can set it.
    other->SetSelected(false);
    d.W.SetChanged(false);
    QWidget* handler = b->Handler();
    const QPoint from = handler->rect().center();
    Press(handler, from);
    MoveHeld(handler, from + QPoint(30, 10));
    // While dragging only the frames move.
    EXPECT_EQ(a->geometry(), QRect(20, 20, 100, 19));
    // The handler's frame reaches 2 pixels beyond the component on the left and top: 20 + 30 - 2 =
    // 48 and 20 + 10 - 2 = 28.
    EXPECT_EQ(a->Handler()->geometry().topLeft(), QPoint(20 + 30 - 2, 20 + 10 - 2));
    // The mask counts as changed already during the move, before the release has given the
    // components their new bounds.
    EXPECT_TRUE(d.W.Changed());
    // The release is at the last move's point, so the whole step stays (30, 10) and each selected
    // component gets exactly that added.
    Release(handler, from + QPoint(30, 10));
    EXPECT_EQ(a->geometry().topLeft(), QPoint(50, 30));
    EXPECT_EQ(b->geometry().topLeft(), QPoint(50, 90));
    EXPECT_EQ(c->geometry().topLeft(), QPoint(230, 90));
    EXPECT_EQ(other->geometry().topLeft(), QPoint(200, 200)) << "unselected components stay";
}

TEST(MaskDesignerSurface, AStepOfNothingMarksNothing)
{
    Designer d;
    TmwCustomComponent* a = d.Add(mwctEdit, {20, 20, 100, 19});
    a->SetSelected(true);
    d.W.SetChanged(false);
    // Starts as false, so a true afterwards proves that the callback itself allowed the step.
    bool allowed = false;
    // The callback is called directly, without the mouse: a step of (0, 0) is allowed but leaves
    // the changed flag alone, while one pixel sets it.
    a->OnMoving(a, 0, 0, allowed);
    EXPECT_TRUE(allowed);
    EXPECT_FALSE(d.W.Changed());
    a->OnMoving(a, 1, 0, allowed);
    EXPECT_TRUE(d.W.Changed());
}

// ---------------------------------------------------------------------------
// Operations

TEST(MaskDesignerSurface, RemoveSelectAllAndDeselectKeepTheActiveComponentRight)
{
    Designer d;
    TmwCustomComponent* a = d.Add(mwctEdit, {20, 20, 100, 19});
    TmwCustomComponent* b = d.Add(mwctEdit, {20, 80, 100, 19});
    TmwCustomComponent* c = d.Add(mwctEdit, {20, 140, 100, 19});
    d.W.ComponentsSelectAll();
    // With true the active component survives the deselect; with false, as further down, it is
    // cleared too.
    d.W.ComponentsDeselect(true);
    EXPECT_EQ(d.Selected(), QList<TmwCustomComponent*>{a}) << "the active one stays";
    d.W.ComponentsSelectAll();
    d.W.SetChanged(false);
    // cfUnselect removes the components that are not selected. With all of them selected there is
    // nothing to do, and the mask must not be marked as changed.
    d.W.ComponentsRemove(cfUnselect);
    EXPECT_EQ(d.Page()->DesignComponents().size(), 3) << "nothing unselected to remove";
    EXPECT_FALSE(d.W.Changed());
    d.W.ComponentsDeselect(false);
    // Selected alone and first, so b is the active one when c joins. Removing the unselected a
    // must then leave both.
    b->SetSelected(true);
    d.W.SetAdditiveSelection(true);
    c->SetSelected(true);
    d.W.SetAdditiveSelection(false);
    ASSERT_EQ(d.Page()->ActiveComponent(), b);
    d.W.ComponentsRemove(cfUnselect);
    EXPECT_EQ(d.Page()->DesignComponents(), (QList<TmwCustomComponent*>{b, c}));
    d.W.ComponentsDeselect(false);
    // This time c is selected first and is active although b precedes it on the page. Removing the
    // selection takes the active component with it, and no stale pointer to it may remain.
    c->SetSelected(true);
    d.W.SetAdditiveSelection(true);
    b->SetSelected(true);
    d.W.SetAdditiveSelection(false);
    d.W.ComponentsRemove(cfSelect);
    EXPECT_TRUE(d.Page()->DesignComponents().isEmpty());
    EXPECT_EQ(d.Page()->ActiveComponent(), nullptr);
    EXPECT_TRUE(d.W.Changed());
}

struct AlignCase
{
    const char* Name;
    TComponentAlignment Command;
    // Other holds the second component's bounds before the command, Expected those after it.
    QRect Other;
    QRect Expected;
};
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.Name; }

class MaskDesignerAlign : public ::testing::TestWithParam<AlignCase>
{
};

// The active component A at (100, 40) 60 × 30 (grid 10); the other selected
// one's new bounds.
TEST_P(MaskDesignerAlign, RelativeToTheActiveComponentSizesUnchanged)
{
    const AlignCase& k = GetParam();
    Designer d;
    // The grid is on, yet Add() keeps bounds such as 15 and 125 as they are, so the off-grid
    // starting positions of the cases survive.
    d.W.SetGridUse(true);
    TmwCustomComponent* a = d.Add(mwctEdit, {100, 40, 60, 30});
    TmwCustomComponent* o = d.Add(mwctEdit, k.Other);
    // A has to be selected first: the first one selected becomes active, and the active one is the
    // reference for the alignment.
    a->SetSelected(true);
    d.W.SetAdditiveSelection(true);
    o->SetSelected(true);
    d.W.SetAdditiveSelection(false);
    ASSERT_EQ(d.Page()->ActiveComponent(), a);
    d.W.SetChanged(false);
    d.W.ComponentsAlignment(k.Command);
    EXPECT_EQ(o->geometry(), k.Expected);
    // Holds for caBringToFront as well, which leaves the bounds alone but still marks the mask.
    EXPECT_TRUE(d.W.Changed());
    if (k.Command != caAlignToGrid) {
        EXPECT_EQ(a->geometry(), QRect(100, 40, 60, 30));
    }
}

// A spans x 100 to 160 and y 40 to 70. Right edges give 160 - 41 = 119, bottom edges 70 - 21 = 49.
// Centres use whole halves: 130 - 20 = 110 across and 55 - 10 = 45 down. VerticalCenters changes
// the top and HorizontalCenters the left. On the grid 15 goes up to 20, but 25 goes down to 20 and
// 125 to 120, halves going to the even multiple.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaskDesignerAlign,
    testing::Values(AlignCase{"LeftEdges", caLeftEdges, {15, 125, 41, 21}, {100, 125, 41, 21}},
                    AlignCase{"RightEdges", caRightEdges, {15, 125, 41, 21}, {119, 125, 41, 21}},
                    AlignCase{"VerticalCenters", caVerticalCenters, {15, 125, 41, 21}, {15, 45, 41, 21}},
                    AlignCase{"TopEdges", caTopEdges, {15, 125, 41, 21}, {15, 40, 41, 21}},
                    AlignCase{"BottomEdges", caBottomEdges, {15, 125, 41, 21}, {15, 49, 41, 21}},
                    AlignCase{"HorizontalCenters", caHorizontalCenters, {15, 125, 41, 21}, {110, 125, 41, 21}},
                    AlignCase{"GridFifteenGoesUp", caAlignToGrid, {15, 125, 41, 21}, {20, 120, 41, 21}},
                    AlignCase{"GridTwentyFiveGoesDown", caAlignToGrid, {25, 134, 41, 21}, {20, 130, 41, 21}},
                    AlignCase{"BringToFrontDoesNothing", caBringToFront, {15, 125, 41, 21}, {15, 125, 41, 21}}),
    [](const testing::TestParamInfo<AlignCase>& i) { return std::string(i.param.Name); });

TEST(MaskDesignerSurface, AlignmentWithoutAnActiveComponentMovesNothing)
{
    Designer d;
    // Lies off the grid in both directions, so an alignment that ran without an active component
    // would show at once.
    TmwCustomComponent* a = d.Add(mwctEdit, {15, 25, 41, 21});
    d.W.ComponentsAlignment(caAlignToGrid);
    EXPECT_EQ(a->geometry(), QRect(15, 25, 41, 21));
}

// ---------------------------------------------------------------------------
// Clipboard

TEST(MaskDesignerSurface, CopyAndPasteOnTheSamePageGiveNewNamesShiftedAndSelected)
{
    Designer d;
    TmwCustomComponent* a = d.Add(mwctEdit, {20, 20, 100, 19});
    TmwCustomComponent* b = d.Add(mwctLabel, {20, 80, 60, 13});
    // Stays unselected and must not be copied: three components plus two pasted make the five
    // expected below.
    d.Add(mwctEdit, {300, 200, 100, 19});
    a->SetSelected(true);
    d.W.SetAdditiveSelection(true);
    b->SetSelected(true);
    d.W.SetAdditiveSelection(false);
    d.W.ComponentsCopyToClipboard();
    ASSERT_TRUE(ClipboardHasMaskComponents());
    // Forgets the changes reported while selecting, so what is found later comes from the paste.
    d.Changed.clear();
    d.W.ComponentsPasteFromClipboard();
    const QList<TmwCustomComponent*> all = d.Page()->DesignComponents();
    ASSERT_EQ(all.size(), 5);
    // Pasted components go to the end of the page's list in the order they were copied, hence the
    // indices 3 and 4.
    TmwCustomComponent* pa = all.at(3);
    TmwCustomComponent* pb = all.at(4);
    EXPECT_EQ(pa->geometry(), QRect(25, 25, 100, 19)) << "5 pixels right and down without the grid";
    EXPECT_EQ(pb->geometry().topLeft(), QPoint(25, 85));
    EXPECT_NE(pa->Name(), a->Name());
    EXPECT_NE(pb->Name(), b->Name());
    EXPECT_EQ(d.Selected(), (QList<TmwCustomComponent*>{pa, pb})) << "the pasted ones are the selection";
    EXPECT_TRUE(d.Changed.contains(pa));
    EXPECT_TRUE(d.Changed.contains(pb));
    EXPECT_FALSE(d.W.AdditiveSelection());

    d.W.SetGridUse(true);
    d.W.ComponentsPasteFromClipboard();
    // The step counts from the copied position, not from the previous paste: 20 + 10 = 30, whereas
    // the first paste went to 25. Index 5 is the first component of this second paste.
    EXPECT_EQ(d.Page()->DesignComponents().at(5)->geometry().topLeft(), QPoint(30, 30)) << "one grid step";
}

TEST(MaskDesignerSurface, PastingTextDoesNothingAndAnotherDocumentRaises)
{
    Designer d;
    d.Add(mwctEdit, {20, 20, 100, 19})->SetSelected(true);
    // The text looks like a clipboard document but lacks the mask format, so the paste is silently
    // ignored.
    QApplication::clipboard()->setText(QStringLiteral("<db-mask-clipboard/>"));
    d.W.ComponentsPasteFromClipboard();
    EXPECT_EQ(d.Page()->DesignComponents().size(), 1);

    // Not deleted here because setMimeData() hands the object over to the clipboard.
    auto* mime = new QMimeData;
    // The format is right but the root is another one. Unlike plain text, this has to raise an
    // error.
    mime->setData(MaskClipboardFormat(), QByteArray("<?xml version=\"1.0\"?><db-mask><pages/></db-mask>"));
    QApplication::clipboard()->setMimeData(mime);
    try {
        d.W.ComponentsPasteFromClipboard();
        ADD_FAILURE() << "another kind of document was pasted";
    } catch (const EMsg& e) {
        EXPECT_EQ(e.Message(), u("Invalid XML structure."));
    }
    EXPECT_EQ(d.Page()->DesignComponents().size(), 1);
    EXPECT_EQ(d.Selected().size(), 1) << "the selection stays when nothing is pasted";
    EXPECT_FALSE(d.W.AdditiveSelection());
}

TEST(MaskDesignerSurface, KeyboardStepsMoveAndSizeTheSelection)
{
    Designer d;
    TmwCustomComponent* a = d.Add(mwctEdit, {20, 20, 100, 19});
    TmwCustomComponent* b = d.Add(mwctEdit, {20, 80, 100, 19});
    a->SetSelected(true);
    // The first two arguments move and the last two resize: left 20 + 10 = 30, then width 100 - 1
    // = 99 and height 19 - 1 = 18.
    d.W.ComponentsMoveBy(10, 0, 0, 0);
    d.W.ComponentsMoveBy(0, 0, -1, -1);
    EXPECT_EQ(a->geometry(), QRect(30, 20, 99, 18));
    EXPECT_EQ(b->geometry(), QRect(20, 80, 100, 19));
}

} // namespace maskdesignersurfacetest
