// The geodetic construction mode in an offscreen map window over the real
// dispatcher (see MeasureWorld.h), on top of a mode that takes geodetic
// points and records what it gets: the solutions of the four
// constructions against values worked out here, the presses in each
// construction's order with their undo steps, the hit tests, the drags with
// trimming, the XOR feedback, snapped input, the delivery and the painting.
#include "MeasureWorld.h"

#include "kernel/base/Geometry.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapProjection.h"
#include "kernel/display/OmConstruction.h"
#include "kernel/display/OmGeodetic.h"
#include "support/ImageWindowCanvas.h"

#include <QImage>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace geodeticmodetest {

using namespace karbo::test;
using TRec = TOMGeodetic::TGeodeticRec;

// The captions below hold Czech letters in UTF-8 source text; decoding them here lets them be
// compared with the QString the mode returns.
QString u(const char* Text) { return QString::fromUtf8(Text); }

// The mode beneath: takes geodetic points and keeps them.
class TReceiver : public TOtherMode
{
public:
    using TOtherMode::TOtherMode;
    // Recording without acting on the point keeps the mode beneath unchanged, so a test can tell
    // from Got whether anything was delivered, and how often.
    void SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                const TSnapInfo&) override
    {
        Got.push_back({MapWin, RP, SnapType});
    }
    struct TGot
    {
        std::shared_ptr<IMapWindow> Window;
        TMapCoordF Point;
        TSnapType Type;
    };
    std::vector<TGot> Got;
};

// Puts the geodetic mode on top of a running TReceiver in one offscreen window with a fixed centre
// and scale. The tests mostly drive the mode directly through Tap and DragTo, and read what was
// delivered from Receiver.
class GeodeticWorld : public TMeasureWorld
{
protected:
    // The middle of the window's view.
    static inline const TMapCoordF O{700000, 1100000};

    void SetUp() override
    {
        TMeasureWorld::SetUp();
        auto cfg = TMapCfgStorage::Create();
        // Centre and scale go in under the window's own section, because LoadConfiguration then
        // reads that section. With them fixed, the map points used in the tests lie at known
        // places around the middle of the view.
        cfg->WriteMapCoord(Window->Section(), QStringLiteral("Proj\\Center"), O);
        cfg->WriteFloat(Window->Section(), QStringLiteral("Proj\\Scale"), 1000);
        Window->LoadConfiguration(cfg, true);
        // Fetched before the registration that follows puts another creator under the same name;
        // TearDown needs the earlier one to put back.
        FSaved = FindClassCreator(QStringLiteral("TOMGeodetic"));
        RegisterGeodeticModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omGeodetic)}};
        // A fatal failure here leaves SetUp at once, and the framework then skips the test body,
        // so G and Receiver are not used while still null.
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOMGeodetic"), params, QStringLiteral("test")));
        Omd->RegisterMode(omEditLine, QStringLiteral("TReceiver"), [](TOperatingModeType Mode, TDBAction Action) {
            return TOperatingMode::Create<TReceiver>(Mode, Action);
        });
        // The receiver is activated first so that it lies beneath the geodetic mode and can take
        // its result.
        Omd->ModeActivate(omEditLine, dbaCreate);
        Receiver = std::dynamic_pointer_cast<TReceiver>(Omd->GetRunningMode(omEditLine));
        ASSERT_NE(Receiver, nullptr);
        // Has to be set before the geodetic mode starts: this is what marks the receiver as a mode
        // that takes geodetic points.
        Receiver->Snaps.Include(stGeodetic);
        Omd->ModeActivate(omGeodetic, dbaNone);
        G = std::dynamic_pointer_cast<TOMGeodetic>(Omd->GetRunningMode(omGeodetic));
        ASSERT_NE(G, nullptr);
    }
    void TearDown() override
    {
        // The test's own references go first, so that they do not keep the modes alive while the
        // base class takes the world apart.
        G.reset();
        Receiver.reset();
        TMeasureWorld::TearDown();
        // Class creators are registered by name outside this fixture, so the earlier one is put
        // back for whatever runs next, after the world that used the other is gone.
        RegisterClassCreator(QStringLiteral("TOMGeodetic"), FSaved);
    }
    IMapWindowPtr W() const { return Window->Intf(); }
    // Trimming is switched by loading a configuration that holds just this one value. The
    // assertion at the end proves that the value arrived; if it fails, it leaves this helper but
    // not the calling test.
    void SetTrim(bool Value)
    {
        auto cfg = TMapCfgStorage::Create();
        cfg->WriteBoolean(QStringLiteral("Modes"), QStringLiteral("Trim"), Value);
        Omd->LoadConfiguration(cfg, QString());
        ASSERT_EQ(Omd->GetTrim(), Value);
    }
    // Map length of one screen pixel. Tolerances derived from it stay right if the scale in SetUp
    // changes.
    double Pixel() const { return Window->GetProjection()->OnePixelSize(); }
    // A press and a release at P, as the dispatcher hands them on.
    void Tap(const TMapCoordF& P)
    {
        // Press and release share one point with no move between them, so the mode sees a click
        // and not a drag.
        G->PointingDeviceDown(W(), P, false);
        G->PointingDeviceUp(W(), P, false);
    }
    void DragTo(const TMapCoordF& From, const TMapCoordF& To)
    {
        // The press point decides what is grabbed, so From has to lie on the intended point or
        // line. One move is enough, and the release repeats its position.
        G->PointingDeviceDown(W(), From, false);
        G->PointingDeviceMove(W(), To, false);
        G->PointingDeviceUp(W(), To, false);
    }

    std::shared_ptr<TOMGeodetic> G;
    std::shared_ptr<TReceiver> Receiver;

private:
    // The creator found under the name before SetUp replaced it, held until TearDown.
    TClassCreator FSaved;
};

// Whether a pixel within 2 of P has the colour (anti-aliased lines spread).
bool Shows(const QImage& Image, QPoint P, const std::function<bool(const QColor&)>& Colour)
{
    // Searches a square of 5 by 5 pixels, and tests the bounds before reading so that a point near
    // the edge is no error. A negative expectation therefore demands that all 25 pixels lack the
    // colour.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (Image.rect().contains(P + QPoint(dx, dy)) && Colour(Image.pixelColor(P + QPoint(dx, dy))))
                return true;
    return false;
}
// The limits are wide enough for blended edge pixels, yet the 0x404040 background, 64 in each
// channel, passes neither this test nor the one for white.
bool Blue(const QColor& C) { return C.blue() > 200 && C.red() < 100 && C.green() < 100; }
bool White(const QColor& C) { return C.red() > 200 && C.green() > 200 && C.blue() > 200; }

// Compares the two axes separately and strictly, so a difference equal to the tolerance already
// fails.
bool Near(const TMapCoordF& A, const TMapCoordF& B, double Tolerance = 1e-6)
{
    return std::abs(A.Y - B.Y) < Tolerance && std::abs(A.X - B.X) < Tolerance;
}

// ---- solutions ---------------------------------------------------------------------------

struct TSolutionCase
{
    // Doubles as the suffix of the generated test name, so it has to be unique in the list and
    // made of letters, digits or underscores.
    const char* Name;
    // Functions rather than finished values: they are called in the test body, not while the list
    // of cases is being built.
    std::function<TRec()> Make;
    // Both expected solutions (the same point twice where there is one);
    // null: none.
    std::function<std::pair<TMapCoordF, TMapCoordF>()> Expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name on failure; without it
// the parameter would appear as raw bytes.
void PrintTo(const TSolutionCase& Case, std::ostream* Os) { *Os << Case.Name; }

// Needs no window or dispatcher, because both solutions are computed by static functions from the
// record alone.
class GeodeticSolutions : public ::testing::TestWithParam<TSolutionCase>
{
};

TEST_P(GeodeticSolutions, MatchTheIndependentValues)
{
    const TSolutionCase& c = GetParam();
    const TRec r = c.Make();
    // A case without a solution is recognised from the first point alone, so such a case has to
    // give two null points.
    const auto [one, two] = c.Expected();
    const TMapCoordF s1 = TOMGeodetic::Solution(r);
    const TMapCoordF s2 = TOMGeodetic::SecondSolution(r);
    if (one.IsNull()) {
        EXPECT_TRUE(s1.IsNull()) << s1.Y << ", " << s1.X;
        EXPECT_TRUE(s2.IsNull());
        return;
    }
    // The two values of SC give the two points, in either order.
    EXPECT_TRUE((Near(s1, one, 1e-6) && Near(s2, two, 1e-6)) || (Near(s1, two, 1e-6) && Near(s2, one, 1e-6)))
        << s1.Y << ", " << s1.X << " / " << s2.Y << ", " << s2.X;
}

// With the default B the centres lie 10 m apart along Y, which makes the intersections easy to
// work out by hand. Passing A's own coordinates as B gives the case with one centre.
TRec Circles(double Ra, double Rb, TMapCoordF B = {700010, 1100000})
{
    TRec r;
    r.GeodeticMode = gmCirclesIntersection;
    r.A = {700000, 1100000};
    r.B = B;
    r.Ra = Ra;
    r.Rb = Rb;
    r.Ia = r.Ib = true;
    return r;
}

// A circle of radius 5 about (700000, 1100000) and the line X = 1100003
// along +Y, shifted by Rb.
TRec CircleLine(double Rb, TMapCoordF B = {699990, 1100003}, TMapCoordF C = {700010, 1100003})
{
    // The unshifted line passes 3 m from the centre of the circle of radius 5, so it cuts a 3-4-5
    // triangle. B and C are parameters so that a case can give unusable line points.
    TRec r;
    r.GeodeticMode = gmCircleLineIntersection;
    r.A = {700000, 1100000};
    r.Ra = 5;
    r.B = B;
    r.C = C;
    r.Rb = Rb;
    r.Ia = r.Ib = true;
    return r;
}

// Valid while the shifted line still reaches the circle. A shift of 10 m would put a negative
// number under the root (25 − 49 or 25 − 169), so that case expects null points directly instead
// of calling this.
std::pair<TMapCoordF, TMapCoordF> CircleLineExpected(double Rb)
{
    // The shift of the line as the mode's offsets apply it, then the chord
    // about the foot of the perpendicular from the centre.
    const TMapCoordF shift = CoordFromAbscissa({699990, 1100003}, {700010, 1100003}, 0, Rb) -
                             TMapCoordF(699990, 1100003);
    const double x = 1100003 + shift.X;
    const double s = x - 1100000;
    const double h = std::sqrt(25 - s * s);
    // Without a shift, s is 3 and h is 4, which gives the points (700004, 1100003) and (699996,
    // 1100003).
    return {TMapCoordF(700000 + h, x), TMapCoordF(700000 - h, x)};
}

// The null cases mark the limits. Radii 4 and 6 add up to exactly the 10 m between the centres,
// and a mere touch gives no point. Equal centres leave no direction between them. A line with a
// negative coordinate, or with its points 0.00005 m apart, is refused although it would pass 3 m
// from the centre.
INSTANTIATE_TEST_SUITE_P(
    Constructions, GeodeticSolutions,
    ::testing::Values(
        // d = 10, a = (36 − 64 + 100) / 20 = 3.6 along AB, h = 4.8 across.
        TSolutionCase{"TwoCircles", [] { return Circles(6, 8); },
                      [] { return std::pair{TMapCoordF(700003.6, 1100004.8), TMapCoordF(700003.6, 1099995.2)}; }},
        TSolutionCase{"CirclesTouchingFromOutside", [] { return Circles(4, 6); },
                      [] { return std::pair{TMapCoordF(), TMapCoordF()}; }},
        TSolutionCase{"CirclesWithOneCentre", [] { return Circles(4, 6, {700000, 1100000}); },
                      [] { return std::pair{TMapCoordF(), TMapCoordF()}; }},
        TSolutionCase{"CircleAndLine", [] { return CircleLine(0); }, [] { return CircleLineExpected(0); }},
        TSolutionCase{"CircleAndShiftedLine", [] { return CircleLine(1); }, [] { return CircleLineExpected(1); }},
        TSolutionCase{"CircleAndLineShiftedTheOtherWay", [] { return CircleLine(-1); },
                      [] { return CircleLineExpected(-1); }},
        TSolutionCase{"CircleAndLineWithANegativeCoordinate",
                      [] { return CircleLine(0, {-10, 1100003}, {700010, 1100003}); },
                      [] { return std::pair{TMapCoordF(), TMapCoordF()}; }},
        TSolutionCase{"CircleAndLineOfTwoAlmostEqualPoints",
                      [] { return CircleLine(0, {700000, 1100003}, {700000.00005, 1100003}); },
                      [] { return std::pair{TMapCoordF(), TMapCoordF()}; }},
        // Shifted 10 m either way, the line lies 7 or 13 m from the centre.
        TSolutionCase{"CircleMissingTheShiftedLine", [] { return CircleLine(10); },
                      [] { return std::pair{TMapCoordF(), TMapCoordF()}; }}),
    [](const ::testing::TestParamInfo<TSolutionCase>& Info) { return std::string(Info.param.Name); });

// The line runs from A along +X, so station 30 has to give X = 1100030, while the offset of 5
// moves the point along Y alone.
TEST(GeodeticLines, StationAndOffsetMeasureAsTheLineRoutinesDo)
{
    TRec r;
    r.GeodeticMode = gmVerticalLine;
    r.A = {700000, 1100000};
    r.B = {700000, 1100100};
    r.Ra = 30;
    r.Rb = 5;
    const TMapCoordF s = TOMGeodetic::Solution(r);
    EXPECT_NEAR(s.X, 1100030, 1e-6);
    // The absolute value leaves open on which side the point lies; the signed distance checked
    // below settles it with the sign convention of the line routines.
    EXPECT_NEAR(std::abs(s.Y - 700000), 5, 1e-6);
    EXPECT_NEAR(StationOnAbscissa(s, r.A, r.B), 30, 1e-6);
    EXPECT_NEAR(SignedDistanceToLine(s, r.A, r.B), 5, 1e-6);
    // One solution only.
    EXPECT_TRUE(Near(TOMGeodetic::SecondSolution(r), s));
}

// The first line runs along X and the second along Y, so each offset fixes one coordinate: 5 m in
// Y from the first, 7 m in X from the second.
TEST(GeodeticLines, TwoShiftedLinesCrossWhereBothOffsetsHold)
{
    TRec r;
    r.GeodeticMode = gmParalelLinesIntersection;
    r.A = {700000, 1100000};
    r.B = {700000, 1100100};
    r.C = {700000, 1100000};
    r.D = {700100, 1100000};
    r.Ra = 5;
    r.Rb = 7;
    const TMapCoordF s = TOMGeodetic::Solution(r);
    EXPECT_NEAR(std::abs(s.Y - 700000), 5, 1e-6);
    EXPECT_NEAR(std::abs(s.X - 1100000), 7, 1e-6);
    // The absolute values above would accept any of four crossing points; the two signed distances
    // leave one.
    EXPECT_NEAR(SignedDistanceToLine(s, r.A, r.B), 5, 1e-6);
    EXPECT_NEAR(SignedDistanceToLine(s, r.C, r.D), 7, 1e-6);
    // Parallel lines never cross.
    r.D = {700000, 1100200};
    // With D moved, C and D lie on the line through A and B. The offsets of 5 and 7 then give two
    // parallels 2 m apart, which have no common point.
    EXPECT_TRUE(TOMGeodetic::Solution(r).IsNull());
}

// ---- presses in each construction's order --------------------------------------------------

struct TPressCase
{
    const char* Name;
    TGeodeticMode Mode;
    // One click for each entry. Captions needs an entry for every press, since the test collects
    // one caption after each click and compares the whole lists.
    QList<TMapCoordF> Presses;
    QStringList Captions;
    // What is active after the last press. In all the cases it is the last point placed, even
    // though a value was given after it.
    TOMGeodetic::TGMovingMode ActiveMode;
};

void PrintTo(const TPressCase& Case, std::ostream* Os) { *Os << Case.Name; }

// GeodeticWorld is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second test base.
class GeodeticPresses : public GeodeticWorld, public ::testing::WithParamInterface<TPressCase>
{
};

TEST_P(GeodeticPresses, PlaceThePointsAndValuesWithTheirHints)
{
    const TPressCase& c = GetParam();
    G->SetGeodeticMode(c.Mode);
    // Read after the construction is chosen, because that choice is an undo step of its own and
    // must not count among the presses.
    const int start = G->MemoryIndex();
    QStringList captions;
    for (const TMapCoordF& p : c.Presses) {
        Tap(p);
        captions << G->UndoCaption();
    }
    EXPECT_EQ(captions, c.Captions);
    // Exactly one undo step for each press, whether it placed a point or gave a value.
    EXPECT_EQ(G->MemoryIndex(), start + c.Presses.size());
    EXPECT_EQ(G->Data().ActiveMode, c.ActiveMode);
    EXPECT_TRUE(G->CanAccept());
}

// The same point as O in the fixture, which is a protected member and out of reach for the case
// list at namespace scope.
const TMapCoordF A0{700000, 1100000};

// The presses for the two circles give radii 6 and 8 with centres 10 m apart, as in the first
// solution case. In the circle and line case the last press lies on the line itself, so its
// distance is 0, and it still counts as given and leaves the construction ready to accept.
INSTANTIATE_TEST_SUITE_P(
    Constructions, GeodeticPresses,
    ::testing::Values(
        TPressCase{"TwoCircles",
                   gmCirclesIntersection,
                   {A0, {700006, 1100000}, {700010, 1100000}, {700010, 1100008}},
                   {u("umístění prvního středu"), u("zadání prvního poloměru"), u("umístění druhého středu"),
                    u("zadání druhého poloměru")},
                   TOMGeodetic::mmB},
        TPressCase{"CircleAndLine",
                   gmCircleLineIntersection,
                   {A0, {700005, 1100000}, {699990, 1100003}, {700010, 1100003}, {700000, 1100003}},
                   {u("umístění středu kružnice"), u("zadání poloměru kružnice"), u("umístění prvního bodu přímky"),
                    u("umístění druhého bodu přímky"), u("zadáná vzdálenost od přímky")},
                   TOMGeodetic::mmC},
        TPressCase{"StationAndOffset",
                   gmVerticalLine,
                   {A0, {700000, 1100100}, {700000, 1100030}, {700005, 1100030}},
                   {u("umístění prvního bodu přímky"), u("umístění druhého bodu přímky"), u("zadání posunu po přímce"),
                    u("zadání vzdálenosti od přímky")},
                   TOMGeodetic::mmB},
        TPressCase{"TwoShiftedLines",
                   gmParalelLinesIntersection,
                   {A0, {700000, 1100100}, {700005, 1100050}, {699950, 1100000}, {700050, 1100000},
                    {700050, 1100007}},
                   {u("umístění prvního bodu první přímky"), u("umístění druhého bodu první přímky"),
                    u("zadání vzdálenosti od první přímky"), u("umístění prvního bodu druhé přímky"),
                    u("umístění druhého bodu druhé přímky"), u("zadání vzdálenosti od druhé přímky")},
                   TOMGeodetic::mmD}),
    [](const ::testing::TestParamInfo<TPressCase>& Info) { return std::string(Info.param.Name); });

TEST_F(GeodeticWorld, TheClickedValuesAreTheConstructionsDistances)
{
    G->SetGeodeticMode(gmVerticalLine);
    Tap(A0);
    Tap({700000, 1100100});
    // This press lies 3 m off the line. For the station only its foot on the line counts, which
    // gives 30.
    Tap({700003, 1100030});
    // Here the offset alone is taken, 5 m from the line; the press is at station 60, and the
    // station must stay at 30.
    Tap({700005, 1100060});
    EXPECT_NEAR(G->GetRA(), 30, 1e-9);
    EXPECT_NEAR(G->GetRB(), SignedDistanceToLine({700005, 1100060}, A0, {700000, 1100100}), 1e-9);
    EXPECT_NEAR(std::abs(G->GetRB()), 5, 1e-9);
    EXPECT_TRUE(G->GetIA() && G->GetIB());
}

// ---- typed values and constructions ----------------------------------------------------------

TEST_F(GeodeticWorld, TypedValuesAndConstructionChanges)
{
    G->SetGeodeticMode(gmCirclesIntersection);
    EXPECT_EQ(G->UndoCaption(), u("průnik kružnic"));
    // The base for counting: the choice of the circles is already included.
    const int steps = G->MemoryIndex();
    G->SetRA(0);
    // A radius of 0 is no value: it adds no step and leaves GetIA false.
    EXPECT_EQ(G->MemoryIndex(), steps);
    EXPECT_FALSE(G->GetIA());
    G->SetRA(12);
    EXPECT_EQ(G->UndoCaption(), u("zadání prvního poloměru"));
    EXPECT_DOUBLE_EQ(G->GetRA(), 12);

    Tap(A0);
    // Another construction clears everything in one step.
    G->SetGeodeticMode(gmVerticalLine);
    // Three steps since the count was taken: the radius 12, the centre A0 and the change of
    // construction. Clearing the old data belongs to the last one and adds none.
    EXPECT_EQ(G->MemoryIndex(), steps + 3);
    EXPECT_EQ(G->UndoCaption(), u("trasování po přímce"));
    EXPECT_TRUE(G->Data().A.IsNull());
    EXPECT_FALSE(G->GetIA());
    // The same one again changes nothing.
    G->SetGeodeticMode(gmVerticalLine);
    EXPECT_EQ(G->MemoryIndex(), steps + 3);
    // An offset from a line may be negative, which puts it on the other side, unlike a radius.
    G->SetRB(-5);
    EXPECT_EQ(G->UndoCaption(), u("zadání vzdálenosti od přímky"));
    EXPECT_DOUBLE_EQ(G->GetRB(), -5);

    // Undo goes back through the construction change to the circles and
    // their first centre.
    G->Undo();
    // The first undo took back the offset of −5. This one takes back the change of construction
    // and brings the centre and the radius 12 back together, so the cleared data must have been
    // kept with that step.
    G->Undo();
    EXPECT_EQ(G->GetGeodeticMode(), gmCirclesIntersection);
    EXPECT_TRUE(Near(G->Data().A, A0));
    EXPECT_DOUBLE_EQ(G->GetRA(), 12);
    EXPECT_EQ(G->RedoCaption(), u("trasování po přímce"));
}

TEST_F(GeodeticWorld, TheRemainingConstructionsCaptionTheirTypedValues)
{
    const struct
    {
        TGeodeticMode Mode;
        const char* A;
        const char* B;
    } rows[] = {{gmCircleLineIntersection, "zadání poloměru", "zadání vzdálenosti od přímky"},
                {gmVerticalLine, "zadání posunu po přímce", "zadání vzdálenosti od přímky"},
                {gmParalelLinesIntersection, "zadání vzdálenosti od první přímky", "zadání vzdálenosti od druhé přímky"}};
    // All rows run on one mode object. This works because each row changes the construction, and
    // the change clears the values left by the row before.
    for (const auto& row : rows) {
        G->SetGeodeticMode(row.Mode);
        G->SetRA(3);
        EXPECT_EQ(G->UndoCaption(), u(row.A)) << row.Mode;
        G->SetRB(4);
        EXPECT_EQ(G->UndoCaption(), u(row.B)) << row.Mode;
    }
    G->SetGeodeticMode(gmCircleLineIntersection);
    const int steps = G->MemoryIndex();
    G->SetRA(-1);
    // A negative radius is refused without a step, where the same call for a line offset would be
    // accepted.
    EXPECT_EQ(G->MemoryIndex(), steps);
}

// ---- hit tests, drags, the second solution ------------------------------------------------------

TEST_F(GeodeticWorld, TheLastMatchingHitTestWins)
{
    // Radii 6 and 8 with centres 10 m apart give the solutions (700003.6, 1100004.8) and
    // (700003.6, 1099995.2), both well away from the centres.
    G->SetGeodeticMode(gmCirclesIntersection);
    Tap(A0);
    Tap({700006, 1100000});
    Tap({700010, 1100000});
    Tap({700010, 1100008});
    // On the first circle.
    EXPECT_EQ(G->HitTest(W(), {700000, 1099994}).Mode, TOMGeodetic::mmRA);
    EXPECT_EQ(G->HitTest(W(), {700000, 1099994}).Hint, u("změna prvního poloměru"));
    // B lies on neither circle here; at the centre A it is A.
    EXPECT_EQ(G->HitTest(W(), A0).Mode, TOMGeodetic::mmA);
    const TMapCoordF sol = G->GetSolution();
    // Taken before the swap below, since afterwards GetSolution returns this point.
    const TMapCoordF second = TOMGeodetic::SecondSolution(G->Data());
    // Both solutions lie on both circles: the solution tests come last.
    EXPECT_EQ(G->HitTest(W(), sol).Mode, TOMGeodetic::mmSolution);
    EXPECT_EQ(G->HitTest(W(), sol).Hint, u("přijmout řešení"));
    EXPECT_EQ(G->HitTest(W(), second).Mode, TOMGeodetic::mmSolution2);
    EXPECT_EQ(G->HitTest(W(), {710000, 1110000}).Mode, TOMGeodetic::mmNone);

    // A press on the second solution swaps them; undo swaps back.
    const bool sc = G->Data().SC;
    Tap(second);
    EXPECT_NE(G->Data().SC, sc);
    EXPECT_TRUE(Near(G->GetSolution(), second));
    EXPECT_EQ(G->UndoCaption(), u("druhé řešení"));
    G->Undo();
    EXPECT_EQ(G->Data().SC, sc);
    // A single click on the solution does nothing.
    const int steps = G->MemoryIndex();
    // The undo has made this the current solution again. Delivery needs a double click, so a
    // single one must leave neither an undo step nor a delivered point.
    Tap(sol);
    EXPECT_EQ(G->MemoryIndex(), steps);
    EXPECT_TRUE(Receiver->Got.empty());
}

TEST_F(GeodeticWorld, DraggingThePointsAndTheValues)
{
    G->SetGeodeticMode(gmVerticalLine);
    Tap(A0);
    Tap({700000, 1100100});
    Tap({700000, 1100030});
    Tap({700005, 1100030});
    // Five pixels in map units, the trimming tolerance that the following drags stay inside.
    const double t = 5 * Pixel();
    // The station dragged to within the tolerance of A is exactly 0, of B
    // exactly the length of AB.
    DragTo({700000, 1100030}, {700000 + t / 4, 1100000 + t / 2});
    // The pointer ends about 0.56 t from A, inside the tolerance. The comparison is exact because
    // trimming sets the station to 0 and does not merely bring it close.
    EXPECT_EQ(G->GetRA(), 0);
    EXPECT_EQ(G->UndoCaption(), u("změna posunu po přímce"));
    // Pressed on the perpendicular away from A (a press at A drags A).
    DragTo({699980, 1100000}, {700000, 1100100 - t / 2});
    // The release is t / 2 short of B, so following the pointer would give 100 − t / 2; trimming
    // makes it the full 100 m of AB.
    EXPECT_EQ(G->GetRA(), 100);
    // Without trimming the station follows the pointer.
    SetTrim(false);
    // The station is now 100, so its perpendicular runs through B. The press is 20 m to the side
    // of B so that it grabs the station and not the point.
    DragTo({699980, 1100100}, {700000, 1100100 - t / 2});
    EXPECT_NEAR(G->GetRA(), 100 - t / 2, 1e-6);
    // Switched back on before the point drag, so that the rest runs under the setting the test
    // began with.
    SetTrim(true);
    // A point drag moves the point.
    DragTo({700000, 1100100}, {700000, 1100200});
    // The perpendicular of the station passes just t / 2 from B, yet the press at B has to take
    // the point.
    EXPECT_TRUE(Near(G->Data().B, {700000, 1100200}));
    EXPECT_EQ(G->UndoCaption(), u("posun druhého bodu přímky"));
    EXPECT_EQ(G->Data().ActiveMode, TOMGeodetic::mmB);
}

TEST_F(GeodeticWorld, TheDragFeedbackIsDrawnAndErasedByExclusiveOr)
{
    G->SetGeodeticMode(gmCirclesIntersection);
    Tap(A0);
    Tap({700030, 1100000});
    Tap({700050, 1100000});
    Tap({700050, 1100040});
    // Lets pending repaints finish. If one came later, the reference image would differ for
    // reasons other than the feedback.
    QApplication::processEvents();
    // The reference for the whole drag. Drawing the same figure twice by exclusive or restores the
    // pixels, so any unpaired drawing shows up as a difference from this image.
    const QImage before = Window->CreateCachedBitmap();
    G->PointingDeviceDown(W(), A0, false);
    G->PointingDeviceMove(W(), {700010, 1100010}, false);
    EXPECT_NE(Window->CreateCachedBitmap(), before);
    G->PointingDeviceMove(W(), {700020, 1100010}, false);
    // This second move has to erase the figure of the first before drawing its own; a leftover
    // would be caught by the comparison for equality that follows.
    EXPECT_NE(Window->CreateCachedBitmap(), before);
    // Back where it started: nothing is drawn, nothing is left.
    G->PointingDeviceMove(W(), A0, false);
    EXPECT_EQ(Window->CreateCachedBitmap(), before);
    G->PointingDeviceMove(W(), {700010, 1100010}, false);
    G->PointingDeviceUp(W(), {700010, 1100010}, false);
    // The return to the start did not end the drag: the later move and release still move the
    // centre.
    EXPECT_TRUE(Near(G->Data().A, {700010, 1100010}));
}

// ---- snapped input and delivery -----------------------------------------------------------------

TEST_F(GeodeticWorld, SnappedPointsPlaceTheNextPointThenMoveTheActiveOne)
{
    G->SetGeodeticMode(gmVerticalLine);
    G->SnapTo(W(), A0, stPrecissionInput, TSnapInfo());
    EXPECT_TRUE(Near(G->Data().A, A0));
    EXPECT_TRUE(Near(G->ActiveCoord(), A0));
    G->SnapTo(W(), {700000, 1100100}, stPrecissionInput, TSnapInfo());
    // The two values are typed so that no step of the construction stays open. The next snapped
    // point then has nothing to place and goes to the active point.
    G->SetRA(30);
    G->SetRB(5);
    EXPECT_TRUE(Near(G->Data().B, {700000, 1100100}));
    // Nothing is left to place: the active point (the last placed) jumps.
    G->SnapTo(W(), {700000, 1100120}, stPrecissionInput, TSnapInfo());
    EXPECT_TRUE(Near(G->Data().B, {700000, 1100120}));
    // The jump moves B alone; the other point of the line stays.
    EXPECT_TRUE(Near(G->Data().A, A0));
}

TEST_F(GeodeticWorld, ADoubleClickOnTheSolutionDeliversItAndEndsTheMode)
{
    G->SetGeodeticMode(gmVerticalLine);
    Tap(A0);
    Tap({700000, 1100100});
    Tap({700000, 1100030});
    Tap({700005, 1100030});
    const TMapCoordF sol = G->GetSolution();
    // Not on the solution: nothing.
    G->PointingDeviceDblClick(W(), {700000, 1100080}, false);
    EXPECT_TRUE(Receiver->Got.empty());
    G->PointingDeviceDblClick(W(), sol, false);
    // Fatal on purpose: the lines below read the first entry, which must exist.
    ASSERT_EQ(Receiver->Got.size(), 1u);
    EXPECT_TRUE(Near(Receiver->Got[0].Point, sol));
    EXPECT_EQ(Receiver->Got[0].Type, stGeodetic);
    EXPECT_EQ(Receiver->Got[0].Window, W());
    // G still holds the object, so the end of the mode is asked of the dispatcher and not seen
    // from the pointer.
    EXPECT_FALSE(Omd->GetIsRunning(omGeodetic));
}

TEST_F(GeodeticWorld, WithoutAnActiveWindowNothingIsDelivered)
{
    G->SetGeodeticMode(gmVerticalLine);
    Tap(A0);
    Tap({700000, 1100100});
    G->SetRA(30);
    G->SetRB(5);
    // Shows that the construction is complete, so that the missing window is the one reason why
    // nothing arrives.
    ASSERT_TRUE(G->CanAccept());
    Windows->SetWindow(0, nullptr);
    G->Accept();
    EXPECT_TRUE(Receiver->Got.empty());
}

// ---- painting ----------------------------------------------------------------------------------

TEST_F(GeodeticWorld, PaintsTheCirclesLabelsAndTheSolution)
{
    G->SetGeodeticMode(gmCirclesIntersection);
    Tap(A0);
    Tap({700030, 1100000});
    Tap({700050, 1100000});
    Tap({700050, 1100040});
    const IMapProjectionPtr pr = Window->GetProjection();
    // Paints the mode alone onto a fresh image at each call, so pictures taken before and after a
    // change of state can be compared without traces of each other.
    const auto paint = [&] {
        QImage image(pr->ClientWidth(), pr->ClientHeight(), QImage::Format_ARGB32);
        image.fill(0xFF404040);
        TImageWindowCanvas canvas(&image);
        // The canvas takes over the window's projection; without it the pixels computed from that
        // projection below would not match what is painted.
        canvas.Projection()->SetProjection(*pr);
        G->WindowPaint(W(), canvas);
        return image;
    };
    const auto pixel = [&](const TMapCoordF& P) {
        const TPointF p = pr->TransformR2WF(P);
        return QPoint(int(std::lround(p.X)), int(std::lround(p.Y)));
    };
    const QImage image = paint();
    // The first circle in blue, the solution in yellow, the centre in red.
    EXPECT_TRUE(Shows(image, pixel({700000, 1099970}), Blue));
    // An exact comparison at a single pixel, unlike the tolerant search used for the thin lines.
    EXPECT_EQ(image.pixel(pixel(G->GetSolution())), TOMGeodetic::SolutionColor);
    EXPECT_EQ(image.pixel(pixel(A0)), TOMGeodetic::PointColor);
    // The radius line towards its handle in white.
    EXPECT_TRUE(Shows(image, pixel({700004, 1100000}), White));
    // Without distances no radius line.
    G->SetShowDistances(false);
    // The same place that showed white a moment ago; the search covers the pixels around it, so a
    // shifted line would be found too.
    EXPECT_FALSE(Shows(paint(), pixel({700004, 1100000}), White));
    G->SetShowDistances(true);

    // Suspended under another mode: translucent grey.
    StartOther(omZoom);
    EXPECT_FALSE(G->Active());
    const QImage grey = paint();
    const QColor c = QColor::fromRgba(grey.pixel(pixel(G->GetSolution())));
    EXPECT_EQ(c.red(), c.green());
    EXPECT_EQ(c.green(), c.blue());
    // The background is grey as well and would pass the comparisons of the channels, so this
    // proves that something was painted there.
    EXPECT_NE(grey.pixel(pixel(G->GetSolution())), 0xFF404040u);
}

TEST_F(GeodeticWorld, ATypedRadiusPointsItsLineTowardsZero)
{
    G->SetGeodeticMode(gmCirclesIntersection);
    // Typed before a centre exists. No press on the circle gives the radius line a direction, so
    // the painting has to choose one itself.
    G->SetRA(20);
    Tap(A0);
    EXPECT_TRUE(G->Data().C.IsNull());
    const IMapProjectionPtr pr = Window->GetProjection();
    QImage image(pr->ClientWidth(), pr->ClientHeight(), QImage::Format_ARGB32);
    image.fill(0xFF404040);
    {
        // The inner block ends the canvas before the image is read, so that no painter is still at
        // work on it.
        TImageWindowCanvas canvas(&image);
        canvas.Projection()->SetProjection(*pr);
        G->WindowPaint(W(), canvas);
    }
    // Half way along the radius towards (0, 0).
    const TMapCoordF towards = InterpolateCoord(A0, TMapCoordF(), 5 / CoordDistance(A0, TMapCoordF()));
    const TPointF p = pr->TransformR2WF(towards);
    EXPECT_TRUE(Shows(image, QPoint(int(std::lround(p.X)), int(std::lround(p.Y))), White));
}

// The finer the pixel, the more decimals: 5 m gives none, 0.26 m one, 0.03 m two. A pixel of
// 0.0001 m still gives three, not four. The decimal sign is a comma.
TEST(GeodeticLabels, DecimalsFollowThePixelSize)
{
    EXPECT_EQ(TOMGeodetic::ValueLabel(12.3456, 0.26), u("12,3 m"));
    EXPECT_EQ(TOMGeodetic::ValueLabel(12.3456, 5), u("12 m"));
    EXPECT_EQ(TOMGeodetic::ValueLabel(12.3456, 0.0001), u("12,346 m"));
    EXPECT_EQ(TOMGeodetic::ValueLabel(12.3456, 0.03), u("12,35 m"));
}

// ---- the intersection and interpolation modes ---------------------------------------------------

class ConstructionWorld : public GeodeticWorld
{
protected:
    void SetUp() override
    {
        GeodeticWorld::SetUp();
        // Ends the geodetic mode started by the base class, so that the receiver is on top and the
        // construction modes start directly above it.
        Omd->ModeDeactivate(omGeodetic);
        RegisterConstructionModeClasses();
        for (const char* name : {"TOMIntersection", "TOMInterpolation"}) {
            // A fresh parameter map for each class, so nothing carries over from one creator call
            // to the next.
            QVariantMap params;
            ASSERT_TRUE(RunClassCreator(QLatin1String(name), params, QStringLiteral("test")));
        }
    }
    void TearDown() override
    {
        // The base class takes the modes apart first; the two creators are then set to null, since
        // none were saved to be put back.
        GeodeticWorld::TearDown();
        RegisterClassCreator(QStringLiteral("TOMIntersection"), nullptr);
        RegisterClassCreator(QStringLiteral("TOMInterpolation"), nullptr);
    }
    QImage PaintMode(const IOperatingModePtr& Mode)
    {
        // Calls the painting of this one mode on a blank image, so neither the map nor the
        // receiver beneath can add pixels.
        const IMapProjectionPtr pr = Window->GetProjection();
        QImage image(pr->ClientWidth(), pr->ClientHeight(), QImage::Format_ARGB32);
        image.fill(0xFF404040);
        TImageWindowCanvas canvas(&image);
        canvas.Projection()->SetProjection(*pr);
        Mode->WindowPaint(W(), canvas);
        return image;
    }
    QPoint PixelOf(const TMapCoordF& P) const
    {
        const TPointF p = Window->GetProjection()->TransformR2WF(P);
        return QPoint(int(std::lround(p.X)), int(std::lround(p.Y)));
    }
};

// The blue limit keeps it apart from White, which is what tells the extended line from the
// segment.
bool Yellow(const QColor& C) { return C.red() > 200 && C.green() > 200 && C.blue() < 100; }

TEST_F(ConstructionWorld, TheIntersectionShowsBothLinesAndAPlainClickAbandonsIt)
{
    Omd->ModeActivate(omIntersection, dbaNone);
    const auto mode = std::dynamic_pointer_cast<TOMIntersection>(Omd->GetRunningMode(omIntersection));
    ASSERT_NE(mode, nullptr);
    EXPECT_TRUE(mode->CanSnap().Contains(stClick));
    // The mode takes clicked points but not typed ones, unlike the geodetic mode above.
    EXPECT_FALSE(mode->CanSnap().Contains(stPrecissionInput));
    // A segment 10 m long along X. The places checked below lie in its middle, 30 m beyond one
    // end, 40 m before the other and 30 m to the side.
    mode->SetAbcissa({{700000, 1100000}, {700000, 1100010}});
    const QImage image = PaintMode(mode);
    // The segment in white, its line beyond it in yellow.
    EXPECT_TRUE(Shows(image, PixelOf({700000, 1100005}), White));
    EXPECT_TRUE(Shows(image, PixelOf({700000, 1100040}), Yellow));
    EXPECT_TRUE(Shows(image, PixelOf({700000, 1099960}), Yellow));
    EXPECT_FALSE(Shows(image, PixelOf({700030, 1100040}), Yellow));
    mode->PointingDeviceDown(W(), {700020, 1100020}, false);
    EXPECT_FALSE(Omd->GetIsRunning(omIntersection));
    EXPECT_TRUE(Receiver->Got.empty());
    // The receiver is active again, so the click ended the mode without ending the one beneath.
    EXPECT_EQ(Omd->ActiveMode(), omEditLine);
}

TEST_F(ConstructionWorld, TheInterpolationMarksTheMidpointByExclusiveOr)
{
    Omd->ModeActivate(omInterpolation, dbaNone);
    const auto mode = std::dynamic_pointer_cast<TOMInterpolation>(Omd->GetRunningMode(omInterpolation));
    ASSERT_NE(mode, nullptr);
    mode->SetPoint(O);
    EXPECT_TRUE(Near(mode->ActiveCoord(), O));
    QApplication::processEvents();
    const QImage before = Window->CreateCachedBitmap();
    mode->PointingDeviceMove(W(), {700020, 1100020}, false);
    EXPECT_TRUE(mode->CrossShown());
    const QImage marked = Window->CreateCachedBitmap();
    EXPECT_NE(marked, before);
    // The cross stands at the midpoint.
    const QPoint m = PixelOf({700010, 1100010});
    bool changed = false;
    // Looks at 3 by 3 pixels because rounding may move the centre of the cross by one. Any change
    // counts, since exclusive or has no fixed colour.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            changed = changed || marked.pixel(m + QPoint(dx, dy)) != before.pixel(m + QPoint(dx, dy));
    EXPECT_TRUE(changed);
    // Back on the first point: erased, and none drawn there.
    mode->PointingDeviceMove(W(), O, false);
    EXPECT_FALSE(mode->CrossShown());
    EXPECT_EQ(Window->CreateCachedBitmap(), before);
    // It paints nothing of its own.
    const IMapProjectionPtr pr = Window->GetProjection();
    QImage blank(pr->ClientWidth(), pr->ClientHeight(), QImage::Format_ARGB32);
    blank.fill(0xFF404040);
    // The cross lives in the window as feedback alone, so a repaint of the mode has to leave the
    // image as it was.
    EXPECT_EQ(PaintMode(mode), blank);
}

TEST_F(ConstructionWorld, APlainClickDeliversTheMidpointToTheModeBeneathAndEnds)
{
    Omd->ModeActivate(omInterpolation, dbaNone);
    const auto mode = std::dynamic_pointer_cast<TOMInterpolation>(Omd->GetRunningMode(omInterpolation));
    ASSERT_NE(mode, nullptr);
    mode->SetPoint(O);
    // The move goes ahead of the press, as with a real pointer, so the cross is already shown when
    // the click arrives.
    mode->PointingDeviceMove(W(), {700020, 1100030}, false);
    mode->PointingDeviceDown(W(), {700020, 1100030}, false);
    EXPECT_FALSE(Omd->GetIsRunning(omInterpolation));
    ASSERT_EQ(Receiver->Got.size(), 1u);
    // Half of the 20 m in Y and of the 30 m in X; the unequal distances would reveal swapped axes.
    EXPECT_TRUE(Near(Receiver->Got[0].Point, {700010, 1100015}));
    // The midpoint arrives as an ordinary click, not as stGeodetic, so the mode beneath treats it
    // like a point clicked by hand.
    EXPECT_EQ(Receiver->Got[0].Type, stClick);
    EXPECT_EQ(Receiver->Got[0].Window, W());
}

} // namespace geodeticmodetest
