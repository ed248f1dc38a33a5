// The distance measuring mode in an offscreen map window, driven by pointer
// events through the real dispatcher: points added, inserted, dragged,
// selected and deleted, the undo memory and its captions, snapped points,
// the label rules and the labels as the window shows them.
#include "MeasureWorld.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Polyline.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapProjection.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>
#include <ostream>

namespace measuredistancetest {

using namespace karbo::test;

// The expected captions are Czech literals with diacritics, so they are decoded as UTF-8 before a
// comparison. An empty literal gives an empty QString, which Qt treats as equal to a null one, so
// "" can stand for "no step".
QString u(const char* Text) { return QString::fromUtf8(Text); }

// ---- the edge cases of editing ----------------------------------------------------------

class MeasureEditing;

// One row of the editing table: the starting points, an action, and the state expected afterwards.
// Act takes the fixture by reference, which is why MeasureEditing is declared ahead of this
// struct.
struct TEditCase
{
    // Reaches the test output through PrintTo only; the suites are instantiated without a name
    // generator, so the test names themselves carry an index.
    const char* Name;
    // The points the mode starts with, in window pixels.
    QList<QPoint> Start;
    // Runs after the starting points are set, on the live fixture, and may send as many events as
    // the case needs.
    std::function<void(MeasureEditing&)> Act;
    // Expected points after Act, in window pixels and in the order of the line.
    QList<QPoint> Points;
    // Expected indices into Points. The comparison is element by element, so their order counts
    // too.
    QList<int32_t> Selected;
    // Caption of the step that an undo would take back after Act; "" means that Act left no step
    // in the memory.
    const char* UndoCaption;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of TEditCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TEditCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

// The table's lambdas are not members of the fixture, so the using declarations and the two
// accessors put what they need into the public part. WithParamInterface adds only the parameter,
// since TMeasureWorld already brings the test base.
class MeasureEditing : public TMeasureWorld, public ::testing::WithParamInterface<TEditCase>
{
public:
    using TMeasureWorld::Click;
    using TMeasureWorld::Drag;
    using TMeasureWorld::Now;
    using TMeasureWorld::Press;
    using TMeasureWorld::Release;
    using TMeasureWorld::MoveTo;
    std::shared_ptr<TOmMeasureDistance> M() { return Mode(); }
    TMapOMD& Dispatcher() { return *Omd; }
};

// Drives one table row: start the mode, set the points, run the action, then compare points,
// selection and undo caption. All three are checked in each case, so a row also proves what its
// action leaves alone.
TEST_P(MeasureEditing, EndsWithThePointsSelectionAndStep)
{
    const TEditCase& c = GetParam();
    const auto mode = Start();
    ASSERT_NE(mode, nullptr);
    TDynCoordFArray start;
    for (const QPoint& p : c.Start)
        start << At(p.x(), p.y());
    // Setting the points must not count as a step: the row that only selects by rectangle expects
    // an empty undo caption after it.
    mode->SetPoints(start);
    c.Act(*this);
    EXPECT_EQ(PointPixels(), c.Points);
    // As vectors: Qt's own comparison of an emptied list with an empty one
    // hands memcmp a null pointer, which the sanitizer build stops at.
    const QList<int32_t> selected = mode->Selected();
    EXPECT_EQ(std::vector<int32_t>(selected.begin(), selected.end()),
              std::vector<int32_t>(c.Selected.begin(), c.Selected.end()));
    EXPECT_EQ(mode->UndoCaption(), u(c.UndoCaption));
}

// Two points on row 100 and one on row 200. The rectangle (30, 80) to (270, 120) used by several
// cases therefore encloses points 0 and 1 and leaves out point 2.
const QList<QPoint> Three = {{50, 100}, {250, 100}, {250, 200}};

// Near misses are deliberate in these rows. A click at (150, 102) lies two pixels off the segment
// on row 100, and the inserted point must be its projection (150, 100), at index 1. A drag that
// ends at (252, 103) must land exactly on the neighbour at (250, 100), leaving two points at the
// same place.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeasureEditing,
    ::testing::Values(
        TEditCase{"ShortClickAddsPoint", {}, [](MeasureEditing& T) { T.Click({100, 80}); }, {{100, 80}}, {},
                  "přidat nový bod"},
        TEditCase{"LongPressWithoutMovingAddsPoint", {},
                  [](MeasureEditing& T) {
                      T.Press({100, 80});
                      // The fixture's clock is moved by hand between press and release, so the
                      // press is long without the test waiting. With no movement it must still add
                      // a point, unlike the long drag in the next case.
                      T.Now += 500;
                      T.Release({100, 80});
                  },
                  {{100, 80}}, {}, "přidat nový bod"},
        TEditCase{"LongDragSelectsByRectangleAndAddsNothing", Three,
                  [](MeasureEditing& T) { T.Drag({30, 80}, {270, 120}); }, Three, {0, 1}, ""},
        TEditCase{"ClickWhileSelectedOnlyClearsSelection", Three,
                  [](MeasureEditing& T) {
                      T.Drag({30, 80}, {270, 120});
                      // Empty ground, far from points and segments. With nothing selected such a
                      // click would add a point; here it may only drop the selection.
                      T.Click({150, 250});
                  },
                  Three, {}, ""},
        TEditCase{"PressOnSegmentInsertsProjectedPoint", {{50, 100}, {250, 100}},
                  [](MeasureEditing& T) { T.Click({150, 102}); }, {{50, 100}, {150, 100}, {250, 100}}, {1},
                  "vložit bod"},
        TEditCase{"DraggedPointSnapsOntoUnselectedPoint", Three,
                  [](MeasureEditing& T) { T.Drag({250, 200}, {252, 103}); },
                  {{50, 100}, {250, 100}, {250, 100}}, {2}, "posunout bod"},
        TEditCase{"ShiftPressOnSelectedPointDeselectsIt", Three,
                  [](MeasureEditing& T) {
                      // A plain click on a point selects it and already records the "posunout bod"
                      // step, although nothing moved. The Shift click that follows removes the
                      // selection and leaves that caption in place.
                      T.Click({50, 100});
                      T.Click({50, 100}, Qt::ShiftModifier);
                  },
                  Three, {}, "posunout bod"},
        TEditCase{"DragOfSelectionMovesAllSelected", Three,
                  [](MeasureEditing& T) {
                      T.Drag({30, 80}, {270, 120});
                      // The drag starts on point 1, which is selected, so its offset of (10, 40)
                      // applies to both selected points: (50, 100) becomes (60, 140) and (250,
                      // 100) becomes (260, 140). Point 2 stays.
                      T.Drag({250, 100}, {260, 140});
                  },
                  {{60, 140}, {260, 140}, {250, 200}}, {0, 1}, "posunout vybrané body"},
        TEditCase{"DeleteLastPoint", Three, [](MeasureEditing& T) { T.M()->DeleteLastPoint(); },
                  {{50, 100}, {250, 100}}, {}, "smazat poslední bod"},
        TEditCase{"DeleteSelectedPoints", Three,
                  [](MeasureEditing& T) {
                      T.Drag({30, 80}, {270, 120});
                      // Goes through the dispatcher, not the mode. Points 0 and 1 disappear, and
                      // the selection must be emptied as well, or its indices would refer to
                      // points that are gone.
                      T.Dispatcher().DeleteSelect();
                  },
                  {{250, 200}}, {}, "vymazat vybrané body"},
        TEditCase{"ClearDeletesAll", Three, [](MeasureEditing& T) { T.Dispatcher().Clear(); }, {}, {},
                  "vymazat celou čáru"},
        TEditCase{"UndoAfterClearRestoresPointsAndSelection", Three,
                  [](MeasureEditing& T) {
                      // Selects point 2 and leaves a step of its own, so the undo after Clear has
                      // both a selection to restore and an earlier caption to return to.
                      T.Click({250, 200});
                      T.Dispatcher().Clear();
                      T.Dispatcher().Undo();
                  },
                  Three, {2}, "posunout bod"},
        TEditCase{"RedoRepeatsTheStep", Three,
                  [](MeasureEditing& T) {
                      T.Dispatcher().Clear();
                      T.Dispatcher().Undo();
                      // Needs the undo before it; the end state must equal that of a single Clear,
                      // caption included.
                      T.Dispatcher().Redo();
                  },
                  {}, {}, "vymazat celou čáru"}));

// Follows the captions through three steps: two insertions and a deletion. After one undo, the
// undo caption names the second insertion and the redo caption names the deletion.
TEST_F(TMeasureWorld, UndoAndRedoCaptionsNameTheSteps)
{
    const auto mode = Start();
    Click({100, 100});
    Click({200, 100});
    mode->DeleteLastPoint();
    EXPECT_EQ(Omd->UndoCaption(), u("smazat poslední bod"));
    EXPECT_TRUE(Omd->CanUndo());
    EXPECT_FALSE(Omd->CanRedo());
    Omd->Undo();
    EXPECT_EQ(Omd->UndoCaption(), u("přidat nový bod"));
    EXPECT_EQ(Omd->RedoCaption(), u("smazat poslední bod"));
    // The undo has brought back the point that DeleteLastPoint removed.
    EXPECT_EQ(mode->GetPoints().size(), 2);
    // A new step drops the one that could be redone.
    Click({150, 200});
    EXPECT_FALSE(Omd->CanRedo());
    EXPECT_EQ(mode->GetPoints().size(), 3);
    // Only the first three sounds are compared, those of the two clicks and the deletion; whatever
    // the undo and the later click add is left out.
    EXPECT_EQ(QList<TBeepType>(Sound->Beeps.mid(0, 3)), (QList<TBeepType>{btInsertPoint, btInsertPoint, btDeletePoint}));
}

// A double click begins with an ordinary click, which selects the point and records a step. That
// step has to be withdrawn, so that the deletion is the only one left in the memory.
TEST_F(TMeasureWorld, DoubleClickOnPointDeletesIt)
{
    const auto mode = Start();
    mode->SetPoints(Points({{50, 100}, {250, 100}, {250, 200}}));
    DoubleClick({250, 100});
    EXPECT_EQ(PointPixels(), (QList<QPoint>{{50, 100}, {250, 200}}));
    EXPECT_TRUE(mode->Selected().isEmpty());
    EXPECT_EQ(mode->UndoCaption(), u("vymazat vybrané body"));
    // The click's own step was taken back: one undo reaches the start.
    mode->Undo();
    // Index 0 is the starting state, with the three points given to SetPoints.
    EXPECT_EQ(mode->MemoryIndex(), 0);
    EXPECT_EQ(mode->GetPoints().size(), 3);
}

TEST_F(TMeasureWorld, DoubleClickWithoutStepsKeepsTheStartingState)
{
    const auto mode = Start();
    // The double-click event is sent alone, without the press and release that DoubleClick would
    // bring, so there is no click step to withdraw. The index must stay at 0 and not run below the
    // starting state.
    Omd->PointingDeviceDblClick(Window->Intf(), At(10, 10), Qt::LeftButton, {});
    EXPECT_EQ(mode->MemoryIndex(), 0);
    EXPECT_EQ(mode->UndoCaption(), QString());
    EXPECT_FALSE(mode->CanUndo());
    // The memory is still whole: the next step is undone as usual.
    Click({60, 60});
    // Had the lone double click damaged the memory, this undo would not lead back to index 0 and
    // an empty line.
    Omd->Undo();
    EXPECT_EQ(mode->MemoryIndex(), 0);
    EXPECT_TRUE(mode->GetPoints().isEmpty());
}

// ---- the hint under the pointer -----------------------------------------------------------

struct THintCase
{
    const char* Name;
    // Pointer position in window pixels, mostly a pixel or two off its target, so the cases also
    // cover the catching distance.
    QPoint At;
    // Selects points 0 and 1 by rectangle instead of point 1 alone, because the hint over a
    // selected point depends on how many are selected.
    bool TwoSelected;
    const char* Hint;
};

void PrintTo(const THintCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class MeasureHint : public TMeasureWorld, public ::testing::WithParamInterface<THintCase>
{
};

// The hint must announce what a press at that place would do, in the same words as the step
// captions; only "vybrat bod" has no counterpart among the steps tested here.
TEST_P(MeasureHint, PointerOverPointSegmentOrNothingTellsWhatAPressDoes)
{
    const THintCase& c = GetParam();
    const auto mode = Start();
    mode->SetPoints(Points({{50, 100}, {250, 100}, {250, 200}}));
    // Point 1 is selected; with TwoSelected point 0 too.
    if (c.TwoSelected)
        Drag({30, 80}, {270, 120});
    else
        Click({250, 100});
    // A bare move with no press before it: the hint has to follow from the pointer's position and
    // the present selection alone.
    Omd->PointingDeviceMove(Window->Intf(), At(c.At.x(), c.At.y()), {});
    EXPECT_EQ(Omd->Hint(), u(c.Hint));
}

INSTANTIATE_TEST_SUITE_P(Cases, MeasureHint,
                         ::testing::Values(THintCase{"Nothing", {150, 250}, false, "přidat nový bod"},
                                           THintCase{"Segment", {150, 102}, false, "vložit bod"},
                                           THintCase{"UnselectedPoint", {251, 199}, false, "vybrat bod"},
                                           THintCase{"TheSelectedPoint", {249, 101}, false, "posunout bod"},
                                           THintCase{"OneOfSelectedPoints", {51, 99}, true,
                                                     "posunout vybrané body"}));

// ---- snapped points ------------------------------------------------------------------------

struct TSnapCase
{
    const char* Name;
    // True snaps to a grid node, false to a vertex of an object's outline.
    bool Grid;
    // With a selected point the snap moves that point; without one it appends a new point.
    bool WithSelection;
    const char* Caption;
};

void PrintTo(const TSnapCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class MeasureSnap : public TMeasureWorld, public ::testing::WithParamInterface<TSnapCase>
{
};

// Prepares one snap source, grid or outline, then clicks near it with the right button. The result
// is compared in map coordinates, since comparing whole pixels could not tell the snapped place
// from the clicked one.
TEST_P(MeasureSnap, SnappedPointIsTakenWithTheSnapTypeAsStep)
{
    const TSnapCase& c = GetParam();
    const auto mode = Start();
    mode->SetPoints(Points({{50, 50}, {100, 50}}));
    TMapCoordF target;
    QPoint at(300, 200);
    if (c.Grid) {
        const auto grid = Paint->GetGrid();
        grid->SetWidth(2);
        grid->SetHeight(2);
        grid->SetOrigin(TMapCoordF());
        grid->SetWindowSnap(0, true);
        // The grid itself supplies the expected node, and the click then goes to the pixel nearest
        // to it, so the node is within reach whatever the window's scale.
        target = grid->Snap(At(300, 200));
        at = Pixel(target).toPoint();
    } else {
        // An object's outline: a vertex near the click.
        target = At(300.4, 200.3);
        TSnapInfo info;
        info.Layer = ltGrf;
        info.TableName = QStringLiteral("G");
        // The vertex sits at a fraction of a pixel, (300.4, 200.3), while the click goes to (300,
        // 200), so an unsnapped point would miss the target. The outline's other end at (380, 280)
        // is far enough away not to compete.
        Snap->ObjectAdd(0, info);
        Snap->OutlineAdd(0, TDynCoordIArray{CoordFToI(target), CoordFToI(At(380, 280))}, false);
        // Outlines hold integer coordinates. Converting the target there and back gives it the
        // same rounding, which the tolerance of 0.0001 would otherwise not forgive.
        target = CoordIToF(CoordFToI(target));
    }
    if (c.WithSelection)
        Click({100, 50});
    // The right button snaps where the mode takes snapped points.
    Press(at, {}, Qt::RightButton);
    Release(at, {}, Qt::RightButton);
    ASSERT_EQ(mode->UndoCaption(), u(c.Caption));
    const TDynCoordFArray points = mode->GetPoints();
    if (c.WithSelection) {
        // The selected point lands on the snapped point.
        ASSERT_EQ(points.size(), 2);
        EXPECT_LT(CoordDistance(points[1], target), 0.0001);
    } else {
        ASSERT_EQ(points.size(), 3);
        EXPECT_LT(CoordDistance(points[2], target), 0.0001);
    }
}

// All four combinations of source and selection. The caption follows the source alone, whether the
// point was appended or moved.
INSTANTIATE_TEST_SUITE_P(Cases, MeasureSnap,
                         ::testing::Values(TSnapCase{"ObjectVertexAppended", false, false, "kliknutím"},
                                           TSnapCase{"GridNodeAppended", true, false, "na mřížku"},
                                           TSnapCase{"ObjectVertexMovesSelection", false, true, "kliknutím"},
                                           TSnapCase{"GridNodeMovesSelection", true, true, "na mřížku"}));

TEST_F(TMeasureWorld, SnapTypesHaveTheirCaptions)
{
    const std::pair<TSnapType, const char*> expected[] = {
        {stUnknown, "neznámý"},         {stClick, "kliknutím"},        {stGrid, "na mřížku"},
        {stPrecissionInput, "přesné zadání"}, {stGpsNmea, "GPS pozice"}, {stGpsInput, "GPS zadání"},
        {stGeodetic, "Geodetická funkce"},   {stLocation, "Senzor pozice"}};
    // The number of the type is added to the message, as the loop would otherwise not show which
    // row failed.
    for (const auto& [type, caption] : expected)
        EXPECT_EQ(TOmMeasureDistance::SnapTypeCaption(type), u(caption)) << int(type);
}

TEST_F(TMeasureWorld, SnappingTheLastPointAgainAddsNothing)
{
    const auto mode = Start();
    mode->SetPoints(Points({{50, 50}}));
    // The snapped coordinate is taken from the mode itself, so it equals the last point exactly.
    // No duplicate is added, yet the step is recorded under the caption of its snap type.
    Omd->RunningActiveMode()->SnapTo(Window->Intf(), mode->GetPoints()[0], stPrecissionInput, {});
    EXPECT_EQ(mode->GetPoints().size(), 1);
    EXPECT_EQ(mode->UndoCaption(), u("přesné zadání"));
}

// ---- labels ----------------------------------------------------------------------------------

struct TLabelCase
{
    const char* Name;
    // The segment's length in pixels; every label is 40 pixels wide.
    double Pixels;
    // Whether the segment's own length label is expected.
    bool Length;
    // Whether the running total at the segment's end is expected.
    bool Total;
};

void PrintTo(const TLabelCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class MeasureLabels : public ::testing::TestWithParam<TLabelCase>
{
};

// Labels is static and gets the text width from a callback, so the rule can be tested without a
// window or a font. The fixed 40 makes the limits independent of the machine's fonts.
TEST_P(MeasureLabels, ShortSegmentsLoseTheirLabels)
{
    const TLabelCase& c = GetParam();
    // Half a metre per pixel.
    const double pixel = 0.5;
    // The length is given in pixels and turned into metres here: 51 pixels become 25.5 m, which
    // Labels has to turn back into 51 by the pixel size.
    const TDynCoordFArray points{TMapCoordF(1000, 2000), TMapCoordF(1000, 2000 + c.Pixels * pixel)};
    const QList<TMeasureLabel> labels =
        TOmMeasureDistance::Labels(points, pixel, 0, [](const QString&) { return 40.0; });
    bool length = false, total = false;
    // The conditional yields one of the two variables itself, so each label sets the flag of its
    // own kind.
    for (const TMeasureLabel& l : labels)
        (l.Total ? total : length) = true;
    EXPECT_EQ(length, c.Length);
    EXPECT_EQ(total, c.Total);
}

// The rows stand on both sides of each limit. With labels 40 pixels wide, the total needs more
// than 20 pixels (20 fails, 21 passes) and the length more than 50 (50 fails, 51 passes).
INSTANTIATE_TEST_SUITE_P(Cases, MeasureLabels,
                         ::testing::Values(TLabelCase{"Px10NoLabels", 10, false, false},
                                           TLabelCase{"Px20NoTotal", 20, false, false},
                                           TLabelCase{"Px21TotalOnly", 21, false, true},
                                           TLabelCase{"Px50TotalOnly", 50, false, true},
                                           TLabelCase{"Px51Both", 51, true, true},
                                           TLabelCase{"Px300Both", 300, true, true}));

// At 0.1 m per pixel both segments are at least 1000 pixels long, so no label is dropped. They
// come in pairs, length then total: 1234.56 m gives "1 234,6 m" twice, then 100 m gives "100,0 m"
// and the sum 1334.56 gives "1 334,6 m".
TEST(MeasureLabelTexts, LengthsAndTotalsWithOneDecimalGroupedAndLastTotalRed)
{
    const TDynCoordFArray points{TMapCoordF(0, 0), TMapCoordF(0, 1234.56), TMapCoordF(100, 1234.56)};
    const QList<TMeasureLabel> labels =
        TOmMeasureDistance::Labels(points, 0.1, 0, [](const QString&) { return 40.0; });
    QStringList texts;
    for (const TMeasureLabel& l : labels)
        texts << l.Text;
    EXPECT_EQ(texts, (QStringList{u("1 234,6 m"), u("1 234,6 m"), u("100,0 m"), u("1 334,6 m")}));
    // Stops the test if the count is wrong, because the lines below index the list directly.
    ASSERT_EQ(labels.size(), 4);
    EXPECT_EQ(labels[0].Color, TOmMeasureDistance::LabelColor);
    EXPECT_EQ(labels[1].Color, TOmMeasureDistance::LabelColor);
    // The last segment's length label keeps the colour before it; its
    // running total is red.
    EXPECT_EQ(labels[2].Color, TOmMeasureDistance::LabelColor);
    EXPECT_TRUE(labels[3].Total);
    EXPECT_EQ(labels[3].Color, TOmMeasureDistance::LastLabelColor);
}

// ---- the running total reads upright ----------------------------------------------------------

struct TUprightCase
{
    const char* Name;
    // The measured segment on the window, in pixels from its start.
    double Dx, Dy;
    // In radians, as the M_PI fractions in the table show.
    float ViewRotation;
};

void PrintTo(const TUprightCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

// Judges the orientation by painted pixels rather than by the label's angle, so the signs used by
// the label, the view rotation and the canvas are tested together.
class MeasureTotalUpright : public ::testing::TestWithParam<TUprightCase>
{
protected:
    // The centre of the pixels that Text paints at Pos and Angle, as the
    // mode paints its labels.
    static QPointF InkCentre(const TMapCoordF& Pos, float Angle, float ViewRotation, const QString& Text)
    {
        QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            // The inner block ends the canvas before the pixels are read, so its painting is over
            // by then.
            const auto canvas = TMapCanvasGdi::CreateFromImage(&image);
            // Must match the projection in the test body; otherwise Pos would fall on another
            // pixel than the one the label was worked out for.
            canvas->Projection()->SetProjection(0.0254, {0, 0}, 1, ViewRotation);
            // At one map metre per pixel a size of 40 metres gives letters of about 40 pixels,
            // large enough to keep the two marks well apart.
            canvas->Font()->Assign(QStringLiteral("Tahoma"), TMapSize{40, muMeter}, TMapFontStyles(),
                                   TJustification{jhCenter, jvCenter}, 0xFF000000);
            canvas->DrawString(Pos, Angle, 1, 0, Text);
        }
        double x = 0, y = 0;
        int n = 0;
        for (int v = 0; v < image.height(); ++v)
            for (int u = 0; u < image.width(); ++u)
                if (qGray(image.pixel(u, v)) < 128) {
                    x += u;
                    y += v;
                    ++n;
                }
        // (-1, -1) means that nothing dark was painted. It also avoids a division by zero, and the
        // caller's checks for x of at least 0 catch it.
        return n ? QPointF(x / n, y / n) : QPointF(-1, -1);
    }
};

TEST_P(MeasureTotalUpright, TheTotalIsNeverDrawnUpsideDown)
{
    const TUprightCase& c = GetParam();
    // One map metre per pixel; the segment starts at the window's centre.
    const auto projection = TMapProjection::Create(400, 400);
    projection->SetProjection(0.0254, {0, 0}, 1, c.ViewRotation);
    // Window pixels are converted back through the rotated projection, so Dx and Dy keep their
    // direction on the window whatever the view rotation is.
    const auto at = [&](double U, double V) { return projection->TransformWF2R(TPointF{float(U), float(V)}); };
    const TDynCoordFArray points{at(200, 200), at(200 + c.Dx, 200 + c.Dy)};
    const QList<TMeasureLabel> labels = TOmMeasureDistance::Labels(
        points, projection->OnePixelSize(), projection->Rotation(), [](const QString&) { return 40.0; });
    const auto total = std::find_if(labels.begin(), labels.end(), [](const TMeasureLabel& l) { return l.Total; });
    ASSERT_NE(total, labels.end());
    // A mark over the line and one under it: from the second to the first
    // points the text's up.
    const QPointF over = InkCentre(total->Pos, total->Angle, c.ViewRotation, QString(QChar(0x00AF)));
    const QPointF under = InkCentre(total->Pos, total->Angle, c.ViewRotation, QStringLiteral("_"));
    ASSERT_GE(over.x(), 0);
    ASSERT_GE(under.x(), 0);
    const QPointF up = over - under;
    // If the marks nearly coincided, the direction between them would be noise and the verdict
    // below meaningless.
    ASSERT_GT(std::hypot(up.x(), up.y()), 10) << "the marks lie apart";
    // Upright: its up points up the window; a text standing on end reads
    // from the bottom up, its up to the left.
    const bool upright = up.y() < -3 || (std::abs(up.y()) <= 3 && up.x() < 0);
    EXPECT_TRUE(upright) << "up (" << up.x() << ", " << up.y() << ")";
}

INSTANTIATE_TEST_SUITE_P(Cases, MeasureTotalUpright,
                         ::testing::Values(TUprightCase{"Right", 150, 0, 0}, TUprightCase{"Left", -150, 0, 0},
                                           TUprightCase{"Down", 0, 150, 0}, TUprightCase{"Up", 0, -150, 0},
                                           TUprightCase{"DownRight", 110, 100, 0},
                                           TUprightCase{"DownLeft", -110, 100, 0},
                                           TUprightCase{"UpLeft", -110, -100, 0},
                                           TUprightCase{"DownTurnedView", 0, 150, float(M_PI / 3)},
                                           TUprightCase{"RightTurnedView", 150, 0, float(M_PI / 3)},
                                           TUprightCase{"UpTurnedBack", 0, -150, float(-2 * M_PI / 3)}));

// The pixels of the overlay that are text of a colour, strongly red or
// dark, away from the marks of the points.
QList<QPoint> TextPixels(const QImage& Image, bool Red, const QList<QPointF>& Points)
{
    QList<QPoint> r;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            // A square of under 8 pixels to each side of every point is skipped, so the point
            // marks cannot pass for text.
            bool nearPoint = false;
            for (const QPointF& p : Points)
                nearPoint = nearPoint || (std::abs(p.x() - x) < 8 && std::abs(p.y() - y) < 8);
            if (nearPoint)
                continue;
            // The thresholds leave out the blurred edges of letters as well as the measuring line;
            // the unlabelled overlay, where the line remains, is expected to yield no pixels of
            // either kind.
            const QColor c = Image.pixelColor(x, y);
            if (Red ? (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                    : (c.red() < 90 && c.green() < 90 && c.blue() < 90))
                r << QPoint(x, y);
        }
    return r;
}

TEST_F(TMeasureWorld, OverlayShowsBlackLengthsAndTheLastTotalInRed)
{
    const auto mode = Start();
    // Two segments of 160 pixels each, so there is a total that is not the last one and must not
    // be red.
    mode->SetPoints(Points({{40, 150}, {200, 150}, {360, 150}}));
    Window->RedrawModes();
    QList<QPointF> pixels;
    for (const TMapCoordF& p : mode->GetPoints())
        pixels << Pixel(p);
    const QImage shown = Window->CreateCachedBitmap();
    EXPECT_GT(TextPixels(shown, false, pixels).size(), 20);
    // The red text sits beside the last point, where the last total is.
    const QList<QPoint> red = TextPixels(shown, true, pixels);
    EXPECT_GT(red.size(), 5);
    // Red near the middle point at x = 200 would be 160 pixels away from 360 and fail, which shows
    // that only the last total is coloured.
    for (const QPoint& p : red)
        EXPECT_LT(std::abs(p.x() - 360), 60) << p.x() << "," << p.y();

    // RedrawModes is not called again here: the next bitmap has to show the change without it.
    mode->SetShowSize(ssNone);
    const QImage bare = Window->CreateCachedBitmap();
    EXPECT_TRUE(TextPixels(bare, false, pixels).isEmpty());
    EXPECT_TRUE(TextPixels(bare, true, pixels).isEmpty());
}

// The least red pixel of column 200 about the line at row 150: the line's
// strongest blue.
int LineRed(const QImage& Image)
{
    // Starts at white, so 255 comes back when no line is there. The band of eleven rows allows for
    // the line's width and rounding.
    int red = 255;
    for (int y = 145; y <= 155; ++y)
        red = std::min(red, Image.pixelColor(200, y).red());
    return red;
}

TEST_F(TMeasureWorld, ModeBelowAnotherIsFaded)
{
    const auto mode = Start();
    mode->SetPoints(Points({{40, 150}, {360, 150}}));
    // Column 200 is the middle of this segment. Labels are switched off so that dark text there
    // cannot lower the value measured for the line.
    mode->SetShowSize(ssNone);
    Window->RedrawModes();
    const int on = LineRed(Window->CreateCachedBitmap());
    // Starting another mode puts the measuring mode in the background, while its points must stay
    // visible.
    StartOther(omZoom);
    Window->RedrawModes();
    const int faded = LineRed(Window->CreateCachedBitmap());
    EXPECT_FALSE(mode->Active());
    // Drawn at a third of its strength over the white ground, the blue
    // line keeps much more of the ground's red.
    EXPECT_LT(on, 200);
    // With a line whose red is 0, a third of its strength over white gives about 170. The upper
    // limit of 255 in the next check makes sure that the line has faded and not vanished.
    EXPECT_GT(faded, on + 50);
    EXPECT_LT(faded, 255);
}

TEST_F(TMeasureWorld, ActivePointIsTheLastSelectedElseTheLastPoint)
{
    const auto mode = Start();
    // With no points there is nothing to be active, and the coordinate must be null rather than an
    // out-of-range access.
    EXPECT_TRUE(mode->ActiveCoord().IsNull());
    mode->SetPoints(Points({{50, 50}, {100, 50}, {150, 50}}));
    EXPECT_EQ(Pixel(mode->ActiveCoord()).toPoint(), QPoint(150, 50));
    Click({50, 50});
    // The selection takes precedence over the order of the line: point 0 is active although point
    // 2 is the last.
    EXPECT_EQ(Pixel(mode->ActiveCoord()).toPoint(), QPoint(50, 50));
    EXPECT_TRUE(mode->CanSnap().Contains(stClick));
    // No grid has been set up in this test, so grid snapping is not offered, while snapping by
    // click is.
    EXPECT_FALSE(mode->CanSnap().Contains(stGrid));
}

} // namespace measuredistancetest
