// The user line painter: sections by layout, the 4-pixel minimum, periodic
// objects, closed rings, joins at corners, the view limit, cancelling and
// the checks.
#include "PatternFakes.h"
#include "TestObjects.h"
#include "kernel/base/AreaOps.h"
#include "kernel/base/DrawingProblems.h"
#include "kernel/base/Geometry.h"
#include "kernel/display/MapProjection.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace customlinetest {

using namespace patterns;

namespace {

// A projection whose pixel is PixelMetres long.
IMapProjectionPtr Projection(double PixelMetres = 0.001)
{
    auto P = TMapProjection::Create(200, 200);
    // The scale is PixelMetres * 1000, so the default makes a 3 m section 3000 pixels long and the
    // 4-pixel minimum stays out of play unless a test passes a larger pixel.
    P->SetProjection(25.4, TMapCoordF(500, 500), PixelMetres * 1000, 0);
    return P;
}

// A definition 1 wide with the start, regular and end sections of the
// lengths given; its markers are short lines across the strip at the
// sections' beginnings, of lengths 0.2 (start), 0.4 (regular), 0.6 (end).
std::shared_ptr<TFakeLineDef> MarkedDef(float Start, float Length, float End)
{
    auto d = std::make_shared<TFakeLineDef>();
    // The checks expect this number in their messages.
    d->SetNumber(7);
    d->Rec.Width = 1;
    d->Rec.Length = Length;
    d->Rec.StartLength = Start;
    d->Rec.EndLength = End;
    // In local coordinates the first value runs along the line and the second across it. A marker
    // at 0 along therefore shows where its section begins, whatever the section's length.
    d->Add(lopStart, LocalLine({{0, -0.1}, {0, 0.1}}), true);
    d->Add(lopNormal, LocalLine({{0, -0.2}, {0, 0.2}}), true);
    d->Add(lopEnd, LocalLine({{0, -0.3}, {0, 0.3}}), true);
    return d;
}

// A line along X at Y 500 from X 500.
TLines AlongX(double Length) { return {{TMapCoordF(500, 500), TMapCoordF(500, 500 + Length)}}; }

struct TMarks
{
    QList<double> Start, Regular, End;
};

// The markers' positions along a line along X, by kind.
TMarks MarksOf(const TProduced& p)
{
    TMarks m;
    for (const TLines& e : p.Elements()) {
        const TDynCoordFArray& l = e.value(0);
        // The length across the line tells the kinds apart, with limits 0.3 and 0.5 between 0.2,
        // 0.4 and 0.6. This works only while the width zoom is 1. The middle of the marker gives
        // its distance from the line's start at X 500.
        const double Len = PolylineLength(l), At = (l.first().X + l.last().X) / 2 - 500;
        (Len < 0.3 ? m.Start : Len < 0.5 ? m.Regular : m.End) << At;
    }
    return m;
}

void ExpectPositions(const QList<double>& Got, const QList<double>& Want, const char* What)
{
    // The size is checked first so that the loop cannot read past the end of Want; the order of
    // the positions counts too.
    ASSERT_EQ(Got.size(), Want.size()) << What;
    for (qsizetype i = 0; i < Got.size(); ++i)
        EXPECT_NEAR(Got[i], Want[i], 1e-6) << What << " " << i;
}

// The lists hold the expected distances of the section beginnings from the line's start, in
// metres.
struct LayoutCase
{
    const char* name;
    TLineLayout layout;
    QList<double> start, regular, end;
};
// Without this overload, found through the type's namespace, GoogleTest would have no readable
// form of a case to print.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class CustomLineLayout : public ::testing::TestWithParam<LayoutCase>
{};

TEST_P(CustomLineLayout, SectionsOfATenMetreLine)
{
    // Start 1, end 1, regular 3 on 10 m: n = round(8 / 3) = 3, R = 11.
    const LayoutCase& c = GetParam();
    TProduced p;
    CustomLine(*Projection(), {AlongX(10)}, MarkedDef(1, 3, 1), p.Callback(), false, c.layout, 1, 1);
    const TMarks m = MarksOf(p);
    ExpectPositions(m.Start, c.start, "start");
    ExpectPositions(m.Regular, c.regular, "regular");
    ExpectPositions(m.End, c.end, "end");
}

// The stretched layout squeezes the whole pattern of 11 m into the 10 m line, so every distance
// along it is multiplied by 10 / 11.
constexpr double F = 10.0 / 11.0;
// Trimmed, the end section stands at 10 - 1 = 9 and cuts the third regular section, begun at 7, to
// 2 m. Fixed, nothing is scaled and the end section follows at 1 + 3 * 3 = 10. A fourth regular
// marker appears at that same place in the fixed and stretched layouts, because a marker lying
// right on the boundary is kept.
INSTANTIATE_TEST_SUITE_P(
    Layouts, CustomLineLayout,
    ::testing::Values(LayoutCase{"trim", llTrim, {0}, {1, 4, 7}, {9}},
                      LayoutCase{"fixed_whole_pattern_of_11", llFixed, {0}, {1, 4, 7, 10}, {10}},
                      LayoutCase{"stretched_by_10_11", llStretched, {0}, {F, 4 * F, 7 * F, 10 * F}, {10 * F}}),
    karbo::test::CaseName());

TEST(CustomLine, StretchedSectionsAreTenEleventhsLong)
{
    auto d = std::make_shared<TFakeLineDef>();
    // The values after the name are width, regular length, start length and end length.
    d->Rec = TLineDefRec{QString(), 1, 3, 1, 1};
    // The line fills its section from end to end, so its measured length is the length of the
    // section: 3 * 10 / 11, about 2.727 m.
    d->Add(lopNormal, LocalLine({{0, 0}, {3, 0}}));
    TProduced p;
    CustomLine(*Projection(), {AlongX(10)}, d, p.Callback(), false, llStretched, 1, 1);
    // The fourth regular section begins where the end section does and is
    // cut away.
    const QList<TLines> e = p.Elements();
    ASSERT_EQ(e.size(), 3);
    for (qsizetype k = 0; k < 3; ++k) {
        EXPECT_NEAR(e[k][0].first().X - 500, F + 3 * F * double(k), 1e-6);
        EXPECT_NEAR(PolylineLength(e[k][0]), 3 * F, 1e-6);
    }
}

TEST(CustomLine, ARegularSectionIsAtLeastFourPixelsLong)
{
    // 2 m sections where a pixel is 1 m become 4 m.
    TProduced p;
    CustomLine(*Projection(1), {AlongX(20)}, MarkedDef(0, 2, 0), p.Callback(), false, llTrim, 1, 1);
    // The 20 m line holds 20 / 4 = 5 sections; without the minimum there would be 10, at every 2
    // m.
    ExpectPositions(MarksOf(p).Regular, {0, 4, 8, 12, 16}, "regular");
}

TEST(CustomLine, APeriodicObjectTakesEverySecondSectionFromTheShift)
{
    auto d = std::make_shared<TFakeLineDef>();
    d->Rec = TLineDefRec{QString(), 1, 1, 0, 0};
    // The last two arguments are the period 2 and the shift 1. Sections of 1 m are counted from 0,
    // so the object stands in 1, 3 and 5, while section 6, cut at 6.5, is even and stays empty.
    d->Add(lopNormal, LocalLine({{0, -0.2}, {0, 0.2}}), true, 2, 1);
    TProduced p;
    CustomLine(*Projection(), {AlongX(6.5)}, d, p.Callback(), false, llTrim, 1, 1);
    ExpectPositions(MarksOf(p).Regular, {1, 3, 5}, "k 1, 3, 5");
}

TEST(CustomLine, AClosedRingIsCoveredOnceAllRound)
{
    auto d = std::make_shared<TFakeLineDef>();
    // The start and end lengths of 5 are set on purpose: if a ring used them, they would leave
    // less room for the regular sections and the total below would change.
    d->Rec = TLineDefRec{QString(), 1, 3, 5, 5};
    d->Add(lopNormal, LocalLine({{0, 0}, {3, 0}}));
    // Start and end sections are not used on rings.
    d->Add(lopStart, LocalLine({{0, 0}, {5, 0}}));
    const TDynCoordFArray Ring{TMapCoordF(500, 500), TMapCoordF(500, 510), TMapCoordF(510, 510),
                               TMapCoordF(510, 500)};
    // The ring may come with or without its first point repeated; the repeated point adds a
    // segment of no length and must not change the result.
    for (const bool Repeated : {false, true}) {
        TDynCoordFArray r = Ring;
        if (Repeated)
            r.append(Ring.first());
        TProduced p;
        CustomLine(*Projection(), {TLines{r}}, d, p.Callback(), true, llTrim, 1, 1);
        // The perimeter is 4 x 10 = 40 m and is no multiple of 3. A gap where the ring closes
        // would make the total smaller, a section running past the start would make it larger.
        double Total = 0;
        for (const TLines& e : p.Elements())
            for (const TDynCoordFArray& l : e) {
                Total += PolylineLength(l);
                for (const TMapCoordF& q : l)
                    EXPECT_LT(DistanceToLine(q, CloseCoords(Ring)), 1e-6);
            }
        EXPECT_NEAR(Total, 40, 1e-6) << (Repeated ? "closing point repeated" : "open ring");
    }
}

TEST(CustomLine, StripsOfTwoSegmentsMeetAtTheCornerWithoutGapOrOverlap)
{
    auto d = std::make_shared<TFakeLineDef>();
    d->Rec = TLineDefRec{QString(), 1, 3, 0, 0};
    // The box fills the whole section and the full width, so the pieces together form a continuous
    // strip.
    d->Add(lopNormal, LocalBox(0, -0.5, 3, 0.5));
    TProduced p;
    const TLines L{{TMapCoordF(500, 500), TMapCoordF(500, 510), TMapCoordF(510, 510)}};
    CustomLine(*Projection(), {L}, d, p.Callback(), false, llTrim, 1, 1);
    double Area = 0;
    const QList<TLines> e = p.Elements();
    for (const TLines& a : e)
        Area += GetAreasSize(a);
    // Two plain 10 x 1 rectangles would overlap in a 0.5 x 0.5 square inside the corner and miss
    // an equal square outside it. A mitred corner swaps one for the other, so the area stays 20.
    EXPECT_NEAR(Area, 20, 1e-6) << "the strip 1 wide along 20 m";
    // Near the outer and the inner corner every point lies in one piece.
    for (const TMapCoordF& q : {TMapCoordF(499.6, 510.2), TMapCoordF(499.8, 510.4), TMapCoordF(500.3, 509.9),
                                TMapCoordF(500.1, 509.6), TMapCoordF(500.3, 510.45)}) {
        // The area alone cannot show a gap balanced by an overlap, so single points are tested as
        // well. They lie on both sides of the corner's diagonal and not on it, since a point on a
        // shared edge could count for both pieces.
        const auto n = std::count_if(e.begin(), e.end(), [&](const TLines& a) { return CoordInAreas(q, a); });
        EXPECT_EQ(n, 1) << q.Y << " " << q.X;
    }
}

TEST(CustomLine, OnlySectionsTouchingTheViewAreProducedInTheirPlaces)
{
    auto d = MarkedDef(0, 3, 0);
    TProduced All, Near;
    const TLines L = AlongX(10000);
    CustomLine(*Projection(), {L}, d, All.Callback(), false, llTrim, 1, 1);
    // The view covers 5000 to 5020 m along the line. Markers stand at multiples of 3 from the
    // line's start, so 5001, 5004 and on to 5019 are expected, seven in all. Counting from the
    // view's edge instead would shift them.
    const TMapRectF View{TMapCoordF(495, 5500), TMapCoordF(505, 5520), 0};
    CustomLine(*Projection(), {L}, d, Near.Callback(), false, llTrim, 1, 1, &View);
    QList<double> Expected;
    // The section begun at 4998 reaches into the view, but its marker lies before it and is not
    // expected.
    for (const double x : MarksOf(All).Regular)
        if (x + 500 >= 5500 && x + 500 <= 5520)
            Expected << x;
    ASSERT_FALSE(Expected.isEmpty());
    ExpectPositions(MarksOf(Near).Regular, Expected, "the same phase");
    EXPECT_GT(All.Objects.size(), 3000);
}

TEST(CustomLine, ACallbackThatAbortsEndsTheRunSilently)
{
    karbo::test::LogCapture Log;
    QStringList Shown;
    // The scope has to be alive during the call, as it collects the problems that would be shown
    // to the user; the log is captured separately.
    const TDrawingProblemScope Scope([&](const QString& t) { Shown << t; });
    TProduced p;
    // A 100 m line yields many more objects, so a single one proves that the abort took effect at
    // once.
    p.StopAfter = 1;
    CustomLine(*Projection(), {AlongX(100)}, MarkedDef(1, 3, 1), p.Callback(), false, llTrim, 1, 1);
    EXPECT_EQ(p.Objects.size(), 1);
    EXPECT_EQ(p.Objects[0]->GetDefinition(), gdLineDef);
    EXPECT_TRUE(Log.Lines(mtErr).isEmpty());
    EXPECT_TRUE(Shown.isEmpty());
}

TEST(CustomLine, AnErrorWhilePlacingIsReportedOnce)
{
    karbo::test::LogCapture Log;
    QStringList Shown;
    const TDrawingProblemScope Scope([&](const QString& t) { Shown << t; });
    int Calls = 0;
    // Throwing on the first object shows that CustomLine catches the exception itself and gives up
    // the run: two runs make two calls, not one for each section.
    const TCustomCallback Failing = [&](const IGrfObjectPtr&, bool&) {
        ++Calls;
        throw Exception(QStringLiteral("boom"));
    };
    CustomLine(*Projection(), {AlongX(100)}, MarkedDef(1, 3, 1), Failing, false, llTrim, 1, 1);
    CustomLine(*Projection(), {AlongX(100)}, MarkedDef(1, 3, 1), Failing, false, llTrim, 1, 1);
    EXPECT_EQ(Calls, 2);
    const QString Text = QStringLiteral("CustomLine: Neznámá chyba - boom");
    // The log receives a message for each run, while the display scope, which spans both runs,
    // passes the repeated text on only once.
    EXPECT_EQ(Log.Lines(mtErr), (QStringList{Text, Text}));
    EXPECT_EQ(Shown, QStringList{Text}) << "repeats within one pass shown once";
}

// Each case has one fault. With noDef set there is no definition to take a number from, so that
// message carries none.
struct CheckCase
{
    const char* name;
    float length;
    double zoomLength, zoomWidth;
    bool noDef;
    const char* log;
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CustomLineChecks : public ::testing::TestWithParam<CheckCase>
{};

TEST_P(CustomLineChecks, AreLoggedAndNothingIsProduced)
{
    const CheckCase& c = GetParam();
    karbo::test::LogCapture Log;
    auto d = MarkedDef(1, c.length, 1);
    TProduced p;
    // The length zoom comes before the width zoom here, whereas CustomHatch takes the width zoom
    // first.
    CustomLine(*Projection(), {AlongX(10)}, c.noDef ? nullptr : d, p.Callback(), false, llTrim, c.zoomLength,
               c.zoomWidth);
    EXPECT_TRUE(p.Objects.isEmpty());
    EXPECT_EQ(Log.Lines(mtErr), QStringList{QString::fromUtf8(c.log)});
}

INSTANTIATE_TEST_SUITE_P(
    Checks, CustomLineChecks,
    ::testing::Values(CheckCase{"no_definition", 3, 1, 1, true, "CustomLine: Def = nil"},
                      CheckCase{"length_zero", 0, 1, 1, false, "CustomLine: Def.Length <= 0 (Number = 7)"},
                      CheckCase{"zoom_length_zero", 3, 0, 1, false, "CustomLine: ZoomLength <= 0 (Number = 7)"},
                      CheckCase{"zoom_width_negative", 3, 1, -1, false, "CustomLine: ZoomWidth <= 0 (Number = 7)"}),
    karbo::test::CaseName());

TEST(CustomLine, ShortAndEmptyElementsProduceNothing)
{
    TProduced p;
    // An empty element, a single point and two equal points all have no length. The fixed layout
    // is the telling one, since it places whole patterns without fitting them to the line.
    CustomLine(*Projection(), {TLines{{}, {TMapCoordF(500, 500)}, {TMapCoordF(500, 500), TMapCoordF(500, 500)}}},
               MarkedDef(1, 3, 1), p.Callback(), false, llFixed, 1, 1);
    // A ring of one point has no length either, and closing it must not create a segment.
    CustomLine(*Projection(), {TLines{{TMapCoordF(500, 500)}}}, MarkedDef(1, 3, 1), p.Callback(), true, llTrim, 1,
               1);
    EXPECT_TRUE(p.Objects.isEmpty());
}

TEST(CustomLine, ATextStaysWholeOnTheSegmentItsFootStandsOn)
{
    // A text mid-section; sections of 10 m on two segments of 10 m.
    auto Text = NewMapObject<TTestObj<4>>();
    // Halfway along a 10 m section, the first text stands 5 m along the first segment. The second
    // stands at 10 + 5 = 15 m, which is 5 m past the corner, at Y 505 and X 510.
    Text->Position = TMapCoordF(O + 5, O);
    Text->Size = 1;
    auto d = std::make_shared<TFakeLineDef>();
    d->Rec = TLineDefRec{QString(), 1, 10, 0, 0};
    d->Add(lopNormal, Text);
    TProduced p;
    const TLines L{{TMapCoordF(500, 500), TMapCoordF(500, 510), TMapCoordF(510, 510)}};
    CustomLine(*Projection(), {L}, d, p.Callback(), false, llTrim, 1, 1);
    // Each section also overlaps the other segment's joins, but its text is
    // emitted once, where it stands.
    ASSERT_EQ(p.Objects.size(), 2);
    const auto* First = dynamic_cast<TTestObj<4>*>(p.Objects[0].get());
    const auto* Second = dynamic_cast<TTestObj<4>*>(p.Objects[1].get());
    // The casts give null for an object of another type, so this must hold before the positions
    // are read.
    ASSERT_TRUE(First && Second);
    EXPECT_NEAR(First->Position.Y, 500, 1e-9);
    EXPECT_NEAR(First->Position.X, 505, 1e-9);
    EXPECT_NEAR(Second->Position.Y, 505, 1e-9);
    EXPECT_NEAR(Second->Position.X, 510, 1e-9);
}

} // namespace

} // namespace customlinetest
