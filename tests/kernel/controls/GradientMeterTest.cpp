/*
 * Tests TGradientMeter from two sides: through its getters and repaint counter, and by rendering
 * it into a QImage and reading pixels back. The parameterised suites run one test body over a
 * table of cases, and each run builds its own meter, so no state passes from one case to the next.
 * Rendering tests start from Fixture, which settles size, text and colour depth; the test then
 * sets a value or style, calls Render() and compares pixels with expected colours converted by
 * rgbOf. Expected positions come from BarRect() or from the fixture's size, so changing a size
 * means checking the numbers that depend on it.
 */
#include "kernel/controls/GradientMeter.h"

#include "CrTestSupport.h"

#include <cmath>

namespace gradientmetertest {

using namespace crtest;

namespace {

// A TColor keeps red in its lowest byte, while QRgb keeps blue there and carries alpha on top.
// Comparing the raw numbers would swap red and blue, so expected colours pass through here before
// they meet image.pixel().
QRgb rgbOf(TColor Color) { return TColorToQColor(Color).rgb(); }

// --- properties ----------------------------------------------------------------

struct PropertyCase
{
    const char* Name;
    // Runs on a freshly built meter, so each case starts from the range 0..100 and the value 50.
    std::function<void(TGradientMeter&)> Act;
    int Min, Max, Value;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of a dump of the struct's bytes. It has to stay in the namespace of
// PropertyCase to be found.
void PrintTo(const PropertyCase& c, std::ostream* os) { *os << c.Name; }

class MeterProperties : public ::testing::TestWithParam<PropertyCase>
{
};

TEST_P(MeterProperties, KeepTheBoundsAndTheValueInOrder)
{
    const PropertyCase& c = GetParam();
    TGradientMeter meter;
    c.Act(meter);
    EXPECT_EQ(meter.MinValue(), c.Min);
    EXPECT_EQ(meter.MaxValue(), c.Max);
    EXPECT_EQ(meter.Value(), c.Value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MeterProperties,
    ::testing::Values(PropertyCase{"Defaults", [](TGradientMeter&) {}, 0, 100, 50},
                      PropertyCase{"ValueAboveMaxIsClamped", [](TGradientMeter& m) { m.SetValue(200); }, 0, 100, 100},
                      PropertyCase{"ValueBelowMinIsClamped", [](TGradientMeter& m) { m.SetValue(-5); }, 0, 100, 0},
                      PropertyCase{"Percent101Ignored", [](TGradientMeter& m) { m.SetPercent(101); }, 0, 100, 50},
                      PropertyCase{"PercentMinus1Ignored", [](TGradientMeter& m) { m.SetPercent(-1); }, 0, 100, 50},
                      PropertyCase{"Percent25", [](TGradientMeter& m) { m.SetPercent(25); }, 0, 100, 25},
                      PropertyCase{"MinEqualToMaxIgnored", [](TGradientMeter& m) { m.SetMinValue(100); }, 0, 100, 50},
                      PropertyCase{"MaxBelowValuePullsItDown", [](TGradientMeter& m) { m.SetMaxValue(10); }, 0, 10,
                                   10},
                      PropertyCase{"MinAboveValueRaisesIt", [](TGradientMeter& m) { m.SetMinValue(70); }, 70, 100,
                                   70},
                      PropertyCase{"MaxNotAboveMinIgnored",
                                   [](TGradientMeter& m) {
                                       // The order matters: the minimum moves to 20 first, which
                                       // leaves the value 50 alone, and only then is a maximum of
                                       // 20 not above the minimum. The refused call leaves the
                                       // maximum at 100.
                                       m.SetMinValue(20);
                                       m.SetMaxValue(20);
                                   },
                                   20, 100, 50},
                      PropertyCase{"AddProgressClamps",
                                   [](TGradientMeter& m) {
                                       // The first call goes from 50 to 80; the second would reach
                                       // 110 and stops at the maximum, 100.
                                       m.AddProgress(30);
                                       m.AddProgress(30);
                                   },
                                   0, 100, 100}));

struct RepaintCase
{
    const char* Name;
    TOptionText Option;
    // Values on a 0..1000 scale, where ten units make one percent. 500 and 504 are 50 % and 50.4
    // %, so both read as 50 %, while 520 reads as 52 %.
    int From, To;
    bool Repaints;
};

void PrintTo(const RepaintCase& c, std::ostream* os) { *os << c.Name; }

class MeterRepaint : public ::testing::TestWithParam<RepaintCase>
{
};

TEST_P(MeterRepaint, FollowsWhatIsShown)
{
    const RepaintCase& c = GetParam();
    TGradientMeter meter;
    // The range has to grow before the value is set, otherwise 500 and 504 would both be clamped
    // to 100 and no case could see a change.
    meter.SetMaxValue(1000);
    meter.SetOptionText(c.Option);
    meter.SetValue(c.From);
    // Taken after the setup, so that repaints requested by the calls above don't count. Only the
    // difference caused by the second SetValue is judged.
    const int before = meter.RepaintRequests();
    meter.SetValue(c.To);
    EXPECT_EQ(meter.RepaintRequests() > before, c.Repaints);
}

INSTANTIATE_TEST_SUITE_P(Cases, MeterRepaint,
                         ::testing::Values(RepaintCase{"SamePercentNoRepaint", otPercent, 500, 504, false},
                                           RepaintCase{"SamePercentShownValueRepaints", otValue, 500, 504, true},
                                           RepaintCase{"NewPercentRepaints", otPercent, 500, 520, true},
                                           RepaintCase{"SameValueNoRepaint", otValue, 500, 500, false}));

TEST(GradientMeter, PercentTextAndMulDivRounding)
{
    TGradientMeter meter;
    meter.SetValue(33);
    EXPECT_EQ(meter.DisplayText(), QStringLiteral("33%"));
    meter.SetOptionText(otValue);
    EXPECT_EQ(meter.DisplayText(), QStringLiteral("33"));
    meter.SetOptionText(otCaption);
    meter.SetCaption(QStringLiteral("Načítám"));
    EXPECT_EQ(meter.DisplayText(), QStringLiteral("Načítám"));
    // Halves away from zero; a zero divisor gives -1.
    EXPECT_EQ(MulDiv(1, 5, 2), 3);
    // The exact result is -2.5. Rounding by adding a half and flooring would give -2, so this pins
    // the symmetric treatment of negative numbers.
    EXPECT_EQ(MulDiv(-1, 5, 2), -3);
    EXPECT_EQ(MulDiv(100, 1, 3), 33);
    EXPECT_EQ(MulDiv(5, 5, 0), -1);
    // 0..1000: 505 is 50.5 % and rounds up.
    meter.SetMaxValue(1000);
    // Needs the wider range from the line above; with the maximum still at 100 the value would be
    // clamped and the percentage would be 100.
    meter.SetValue(505);
    EXPECT_EQ(meter.Percent(), 51);
}

// --- rendering -------------------------------------------------------------------

struct Fixture
{
    // Text is switched off because it inverts the pixels under it and would disturb the samples.
    // The depth is fixed at 32 so that the gradient is drawn whatever display the tests run on; a
    // test for low colour replaces the function afterwards.
    Fixture(int W, int H)
    {
        Meter.resize(W, H);
        Meter.SetOptionText(otNone);
        Meter.DisplayDepth = [] { return 32; };
    }
    TGradientMeter Meter;
};

TEST(GradientMeterRender, ZeroPercentShowsOnlyTheBackgroundAndFullFillsTheBar)
{
    Fixture f(120, 20);
    f.Meter.SetValue(0);
    QImage image = f.Meter.Render();
    SaveArtifact(image, QStringLiteral("gradientmeter_0"));
    const QRect bar = f.Meter.BarRect();
    // The bar is inset by two pixels on each side: 120 - 4 = 116 wide and 20 - 4 = 16 high.
    EXPECT_EQ(bar, QRect(2, 2, 116, 16));
    // Starts at 1 and ends at 118 and 18, leaving out the outermost ring of pixels, which belongs
    // to the bevel.
    for (int x = 1; x < 119; ++x)
        for (int y = 1; y < 19; ++y)
            ASSERT_EQ(image.pixel(x, y), rgbOf(RGB(239, 233, 224))) << x << "," << y;

    f.Meter.SetValue(100);
    image = f.Meter.Render();
    SaveArtifact(image, QStringLiteral("gradientmeter_100"));
    const std::vector<TColor> steps = f.Meter.GradientSteps();
    for (int y = bar.top(); y <= bar.bottom(); ++y)
        for (int x = bar.left(); x <= bar.right(); ++x)
            ASSERT_NE(image.pixel(x, y), rgbOf(RGB(239, 233, 224))) << x << "," << y;
    // Vertical: the first row takes step 0, the rows run through the first
    // N - 1 steps.
    EXPECT_EQ(image.pixel(bar.left(), bar.top()), rgbOf(steps[0]));
    // Sixteen rows share the first fifteen of the sixteen steps, so the bottom row has index 14
    // and the last step isn't reached.
    EXPECT_EQ(image.pixel(bar.left(), bar.bottom()), rgbOf(steps[steps.size() - 2]));
    // The border offset keeps the background around the bar.
    EXPECT_EQ(image.pixel(1, 1), rgbOf(RGB(239, 233, 224)));
}

TEST(GradientMeterRender, HalfFillsTheLeftOrTheRightHalf)
{
    Fixture f(120, 20);
    f.Meter.SetValue(50);
    QImage image = f.Meter.Render();
    const QRect bar = f.Meter.BarRect();
    // 116 * 50 / 100 gives 58 columns. The bar spans x = 2..117, because QRect::right() is the
    // last column inside. Filled from the left, 2..59 are coloured and 60 is the first background
    // column; filled from the right, 59 is the last background column and 60 the first coloured
    // one.
    const int cut = MulDiv(bar.width(), 50, 100);
    const QRgb back = rgbOf(RGB(239, 233, 224));
    EXPECT_NE(image.pixel(bar.left(), 10), back);
    EXPECT_NE(image.pixel(bar.right() - cut, 10), back);
    EXPECT_EQ(image.pixel(bar.right() - cut + 1, 10), back);
    f.Meter.SetDirectionDrift(ddRightToLeft);
    image = f.Meter.Render();
    EXPECT_EQ(image.pixel(bar.left() + cut - 1, 10), back);
    EXPECT_NE(image.pixel(bar.left() + cut, 10), back);
}

struct StepCase
{
    const char* Name;
    int Width, Height;
    TGradientOrientation Orientation;
    // Expected number of steps: the bar's length along the gradient, that is the side less 4, held
    // at 64. A width of 40 gives 36, a width of 246 would give 242 and is cut to 64, and a 4 x 4
    // meter has no bar left and gives 0.
    int Steps;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.Name; }

class MeterSteps : public ::testing::TestWithParam<StepCase>
{
};

TEST_P(MeterSteps, FollowTheFormulaWithTiesToEven)
{
    const StepCase& c = GetParam();
    Fixture f(c.Width, c.Height);
    f.Meter.SetGradientOrientation(c.Orientation);
    const std::vector<TColor> steps = f.Meter.GradientSteps();
    // An ASSERT, because the loop below indexes up to c.Steps and must not run on a shorter
    // vector. With 0 steps this is the whole test.
    ASSERT_EQ(int(steps.size()), c.Steps);
    // Start and end colours of an unchanged meter in the order red, green, blue, matching the
    // shift by 8 * ch below, which takes the lowest byte first.
    const int from[3] = {54, 95, 169};
    const int to[3] = {0, 0, 128};
    for (int i = 0; i < c.Steps; ++i) {
        for (int ch = 0; ch < 3; ++ch) {
            // Dividing by the number of steps, not by one less, means the last step stops short of
            // the end colour: red over 16 steps changes by -3.375 each, so step 15 is 54 - 51 = 3
            // and not 0. The quotient is formed before multiplying; another order could round
            // differently near a tie.
            const double exact = i * (double(to[ch] - from[ch]) / c.Steps);
            // floor goes downwards for negative offsets too, so frac stays in 0..1. Red at step 12
            // of 16 is -40.5: whole is -41, frac 0.5, and the odd whole moves up to -40. fmod
            // gives -1 there, hence the test against 0 rather than 1.
            double whole = std::floor(exact);
            const double frac = exact - whole;
            // Ties to even, computed here by hand.
            if (frac > 0.5 || (frac == 0.5 && std::fmod(whole, 2.0) != 0))
                whole += 1;
            const int expected = (from[ch] + int(whole)) & 0xFF;
            ASSERT_EQ(int((steps[size_t(i)] >> (8 * ch)) & 0xFF), expected) << "step " << i << " channel " << ch;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MeterSteps,
                         ::testing::Values(StepCase{"Horizontal246Uses64", 246, 20, goHorizontal, 64},
                                           StepCase{"Horizontal40Uses36", 40, 20, goHorizontal, 36},
                                           StepCase{"Horizontal44Uses40", 44, 20, goHorizontal, 40},
                                           StepCase{"Vertical20Uses16", 120, 20, goVertical, 16},
                                           StepCase{"TooSmallHasNone", 4, 4, goVertical, 0}));

TEST(GradientMeterRender, TiesGoToEven)
{
    // 16 steps from 0 to 8 make a step of 0.5: 0, 0.5→0, 1, 1.5→2, 2, 2.5→2.
    Fixture f(120, 20);
    f.Meter.Colors().SetColor1(RGB(0, 0, 0));
    f.Meter.Colors().SetColor2(RGB(8, 0, 0));
    const std::vector<TColor> steps = f.Meter.GradientSteps();
    ASSERT_EQ(steps.size(), 16u);
    // Rounding halves upwards would give 0, 1, 1, 2, 2, 3 instead, so the entries at index 1 and 5
    // tell the two rules apart.
    const int expected[6] = {0, 0, 1, 2, 2, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(int(steps[size_t(i)] & 0xFF), expected[i]) << i;
}

struct BevelCase
{
    const char* Name;
    TBevelType Type;
    // Top-left and bottom-right colours of the outer and (two-frame types)
    // second ring; clNone: the ring is background.
    TColor Ring0Top, Ring0Bottom, Ring1Top, Ring1Bottom;
};

void PrintTo(const BevelCase& c, std::ostream* os) { *os << c.Name; }

class MeterBevels : public ::testing::TestWithParam<BevelCase>
{
};

TEST_P(MeterBevels, DrawTheirFrames)
{
    const BevelCase& c = GetParam();
    Fixture f(60, 20);
    f.Meter.BevelStyle().SetBevelOuter(c.Type);
    // An empty bar keeps the gradient out of the picture, so a ring without a frame must show
    // plain background.
    f.Meter.SetValue(0);
    const QImage image = f.Meter.Render();
    SaveArtifact(image, QStringLiteral("gradientmeter_bevel_") + QString::fromLatin1(c.Name));
    const QRgb back = rgbOf(RGB(239, 233, 224));
    // Samples one ring, counted inwards from the edge. 59 and 19 are the last column and row of
    // the 60 x 20 fixture and must follow its size. Edges are sampled three pixels from a corner,
    // so the corner rules checked below can't affect them.
    auto check = [&](int Ring, TColor Top, TColor Bottom) {
        const int l = Ring, t = Ring, r = 59 - Ring, b = 19 - Ring;
        const QRgb top = Top == clNone ? back : rgbOf(Top);
        const QRgb bottom = Bottom == clNone ? back : rgbOf(Bottom);
        EXPECT_EQ(image.pixel(l + 3, t), top) << "top of ring " << Ring;
        EXPECT_EQ(image.pixel(l, t + 3), top) << "left of ring " << Ring;
        EXPECT_EQ(image.pixel(l + 3, b), bottom) << "bottom of ring " << Ring;
        EXPECT_EQ(image.pixel(r, t + 3), bottom) << "right of ring " << Ring;
        // The corners where the colours meet belong to the bottom-right.
        EXPECT_EQ(image.pixel(r, t), bottom) << "top-right of ring " << Ring;
        EXPECT_EQ(image.pixel(l, b), bottom) << "bottom-left of ring " << Ring;
        EXPECT_EQ(image.pixel(l, t), top) << "top-left of ring " << Ring;
    };
    check(0, c.Ring0Top, c.Ring0Bottom);
    check(1, c.Ring1Top, c.Ring1Bottom);
}

constexpr TColor Gray = RGB(128, 128, 128);

INSTANTIATE_TEST_SUITE_P(
    Cases, MeterBevels,
    ::testing::Values(BevelCase{"None", btNone, clNone, clNone, clNone, clNone},
                      BevelCase{"Normal", btNormal, clBlack, clBlack, clNone, clNone},
                      BevelCase{"Lowered", btLowered, Gray, clWhite, clNone, clNone},
                      BevelCase{"Raised", btRaised, clWhite, Gray, clNone, clNone},
                      BevelCase{"FrameLowered", btFrameLowered, Gray, clWhite, clWhite, Gray},
                      BevelCase{"FrameRaised", btFrameRaised, clWhite, Gray, Gray, clWhite}));

TEST(GradientMeterRender, TextIsTheInverseOfWhatLiesUnderIt)
{
    Fixture f(120, 20);
    f.Meter.SetValue(50);
    // Rendered while the text is still off. Everything else stays the same for the second image,
    // so a pixel that differs must come from the text.
    const QImage plain = f.Meter.Render();
    f.Meter.SetOptionText(otPercent);
    const QImage text = f.Meter.Render();
    SaveArtifact(text, QStringLiteral("gradientmeter_text"));
    int inverted = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb a = plain.pixel(x, y) & 0xFFFFFF;
            const QRgb b = text.pixel(x, y) & 0xFFFFFF;
            if (a == b)
                continue;
            // Flipping all 24 colour bits is the exact inverse, so a glyph edge blended with its
            // surroundings would fail here. Alpha was masked off above because it isn't inverted.
            ASSERT_EQ(b, a ^ 0xFFFFFF) << x << "," << y;
            ++inverted;
        }
    // Without this the test would also pass if no text were drawn at all.
    EXPECT_GT(inverted, 10);
    // The text lies over both the bar and the background of a half meter.
    bool overBar = false, overBack = false;
    const QRgb back = rgbOf(RGB(239, 233, 224)) & 0xFFFFFF;
    // Sorts each changed pixel by the plain image: background under it sets overBack, anything
    // else sets overBar.
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if ((plain.pixel(x, y) & 0xFFFFFF) != (text.pixel(x, y) & 0xFFFFFF))
                ((plain.pixel(x, y) & 0xFFFFFF) == back ? overBack : overBar) = true;
    EXPECT_TRUE(overBar);
    EXPECT_TRUE(overBack);
}

TEST(GradientMeterRender, LowColourUsesTheSimpleColours)
{
    Fixture f(120, 20);
    f.Meter.DisplayDepth = [] { return 16; };
    f.Meter.Colors().SetSimpleBack(RGB(200, 200, 200));
    f.Meter.SetValue(50);
    EXPECT_TRUE(f.Meter.LowColor());
    const QImage image = f.Meter.Render();
    SaveArtifact(image, QStringLiteral("gradientmeter_lowcolour"));
    const QRect bar = f.Meter.BarRect();
    // Two points in different rows and columns have the same colour, so the filled part is flat
    // here, where the vertical gradient would change from top to bottom.
    EXPECT_EQ(image.pixel(bar.left(), bar.top()), rgbOf(RGB(0, 0, 128)));
    EXPECT_EQ(image.pixel(bar.left() + 10, bar.bottom()), rgbOf(RGB(0, 0, 128)));
    EXPECT_EQ(image.pixel(bar.right(), bar.top()), rgbOf(RGB(200, 200, 200)));
    // 24 bits already count as full colour, while 16 above do not.
    f.Meter.DisplayDepth = [] { return 24; };
    EXPECT_FALSE(f.Meter.LowColor());
}

TEST(GradientMeterRender, ChangesOfBevelsAndColoursRepaint)
{
    TGradientMeter meter;
    int n = meter.RepaintRequests();
    meter.BevelStyle().SetBevelInner(btRaised);
    EXPECT_GT(meter.RepaintRequests(), n);
    n = meter.RepaintRequests();
    TGradientMeter other;
    other.Colors().SetBackColor(RGB(1, 2, 3));
    meter.SetColors(other.Colors());
    EXPECT_GT(meter.RepaintRequests(), n);
    EXPECT_EQ(meter.Colors().BackColor(), RGB(1, 2, 3));
    n = meter.RepaintRequests();
    meter.SetDirectionDrift(ddRightToLeft);
    // Changing the direction asks for no repaint, even at the default value of 50, where the
    // picture differs; it shows with the next Render().
    EXPECT_EQ(meter.RepaintRequests(), n);
}

} // namespace

} // namespace gradientmetertest
