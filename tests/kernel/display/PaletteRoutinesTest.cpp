/*
 * Pins the results of the palette, colour, display text, scale, symbol rotation and spread
 * routines for fixed inputs. The table-driven groups share one path: a case struct holds input and
 * expected value, a PrintTo overload labels it, a fixture class receives it as parameter and a
 * single TEST_P body does the comparison. Plain TESTs cover behaviour that takes several related
 * calls to show. Routines that depend on the view get a fresh TurnedCanvas or projection inside
 * the test body, so no view state passes from one case to the next.
 */
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapProjection.h"

#include <gtest/gtest.h>

#include <numbers>

namespace paletteroutinestest {

namespace {

constexpr double Pi = std::numbers::pi;
// The separator between the two ends of a scale range. A hyphen looks similar but does not
// separate: "500-25000" reads back as {0, 0}.
const QString Dash(QChar(0x2014));

// A canvas whose view is turned by Rotation.
struct TurnedCanvas
{
    // Rotation is in radians, so a view turned by 30 degrees is passed as Pi / 6.
    explicit TurnedCanvas(float Rotation = 0) : Image(50, 50, QImage::Format_ARGB32_Premultiplied)
    {
        Canvas = TMapCanvasGdi::CreateFromImage(&Image);
        Canvas->Projection()->SetProjection(96, {0, 0}, 1000, Rotation);
    }
    // Must stay declared before Canvas, which is created from its address. Members are built in
    // declaration order and destroyed in reverse, so the image exists before the canvas and
    // outlives it.
    QImage Image;
    TMapCanvasGdi::Ptr Canvas;
};

// Turns the fill-by-reference call into a value, which lets the case tables below use a palette
// inside an initializer.
TPalette DefaultPalette()
{
    TPalette p;
    SetDefaultPalette(p);
    return p;
}

TPalette BasicColors()
{
    TPalette p;
    SetBasicPalette(p);
    return p;
}

struct IndexCase
{
    const char* Name;
    TPalette Palette;
    TPaletteColor Index;
    uint8_t Alpha;
    // The RGB part comes from the palette entry or the error colour, the top byte from Alpha in
    // both cases.
    uint32_t Expected;
};

// GoogleTest finds this overload through the namespace of the argument type and uses it to show
// the parameter. It has to stay in the same namespace as the struct, otherwise failures show raw
// bytes instead of the name.
void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.Name; }

class PaletteIndex : public ::testing::TestWithParam<IndexCase>
{
};

TEST_P(PaletteIndex, GivesTheEntryOrTheErrorColourWithTheAlpha)
{
    const IndexCase& c = GetParam();
    TurnedCanvas t;
    // This RGB value occurs nowhere in the 120 entries, so a fallback result cannot be mistaken
    // for a palette hit.
    t.Canvas->SetErrorColor(0xFF123456);
    EXPECT_EQ(PaletteIndexToColor(*t.Canvas, c.Palette, c.Index, c.Alpha), c.Expected);
}

// Valid indexes run from 0 to size - 1: 119 is the last hit of the default palette and 120 already
// falls back. For index 120 and alpha 0x40 the error colour 0xFF123456 becomes 0x40123456, its own
// alpha being replaced too.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaletteIndex,
    ::testing::Values(IndexCase{"first_half_alpha", DefaultPalette(), 0, 0x80, 0x80000000},
                      IndexCase{"last_entry", DefaultPalette(), 119, 0xFF, 0xFF660033},
                      IndexCase{"index_120_error_colour", DefaultPalette(), 120, 0x40, 0x40123456},
                      IndexCase{"basic_16_error_colour", BasicColors(), 16, 0xFF, 0xFF123456},
                      IndexCase{"basic_15_transparent_alpha", BasicColors(), 15, 0, 0x00FFFFFF},
                      IndexCase{"empty_palette", TPalette{}, 0, 0xFF, 0xFF123456}));

TEST(Palettes, DefaultHas120AndBasicTheFirst16)
{
    const TPalette all = DefaultPalette();
    const TPalette basic = BasicColors();
    ASSERT_EQ(all.size(), 120);
    ASSERT_EQ(basic.size(), 16);
    EXPECT_EQ(all.mid(0, 16), basic);
    // Starts from a filled palette to show that SetBasicPalette replaces the content: the 120 old
    // entries are gone and 16 remain, not 136.
    TPalette reused = all;
    SetBasicPalette(reused);
    EXPECT_EQ(reused, basic);
}

struct NearestCase
{
    const char* Name;
    uint32_t Color;
    TPalette Palette;
    TPaletteColor Expected;
};

void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.Name; }

class Nearest : public ::testing::TestWithParam<NearestCase>
{
};

TEST_P(Nearest, IsTheFirstOfTheClosestInRgb)
{
    const NearestCase& c = GetParam();
    EXPECT_EQ(NearestPaletteIndex(c.Color, c.Palette), c.Expected);
}

// Ties go to the lowest index: silver stands at 7 and 19 and gives 7. White 0xFFFFFFFF is exact at
// 15, while 0xFFFFFFFE is exact at 16 and one step of blue away from 15. 0xFE7F02 differs from
// entry 36, 0xFF8000, by only 1, 1 and 2. An empty palette gives 0, so the result is not proof
// that an entry exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, Nearest,
    ::testing::Values(NearestCase{"silver_7_not_19", 0xFFC0C0C0, DefaultPalette(), 7},
                      NearestCase{"alpha_does_not_count", 0x00C0C0C0, DefaultPalette(), 7},
                      NearestCase{"white_15_before_16", 0xFFFFFFFF, DefaultPalette(), 15},
                      NearestCase{"contrast_white", 0xFFFFFFFE, DefaultPalette(), 16},
                      NearestCase{"near_black", 0xFF030201, DefaultPalette(), 0},
                      NearestCase{"orange_group", 0xFFFE7F02, DefaultPalette(), 36},
                      NearestCase{"empty_palette", 0xFF808080, TPalette{}, 0}));

struct NameCase
{
    uint32_t Color;
    const char* Expected;
};

// These cases have no name of their own, so the colour in hexadecimal identifies them.
void PrintTo(const NameCase& c, std::ostream* os) { *os << std::hex << c.Color; }

class ColorNames : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(ColorNames, AreTheFirstNamedColourEqualInRgb)
{
    EXPECT_EQ(ColorToName(GetParam().Color), QString::fromUtf8(GetParam().Expected));
}

// Order decides between names that share an RGB value. Opaque white is reported as "Průhledná"
// because alpha is ignored and that entry comes before "Bílá"; black with alpha 0x80 is still
// "Černá".
INSTANTIATE_TEST_SUITE_P(Cases, ColorNames,
                         ::testing::Values(NameCase{0xFFFFFFFF, "Průhledná"}, NameCase{0xFF00FFFF, "Vodová"},
                                           NameCase{0xFFFF00FF, "Světle fialová"},
                                           NameCase{0x80000000, "Černá"}, NameCase{0xFF9ACD32, "Žlutozelená"},
                                           NameCase{0xFF123457, ""}));

TEST(Colors, Parts)
{
    // Checked while compiling, so these helpers must stay constexpr. The layout is alpha, red,
    // green, blue from the high byte down: 0x12345678 splits into 0x12, 0x34, 0x56 and 0x78.
    static_assert(ColorWithAlpha(0x12345678, 0xAB) == 0xAB345678);
    static_assert(ColorAlpha(0x12345678) == 0x12 && ColorRed(0x12345678) == 0x34);
    static_assert(ColorGreen(0x12345678) == 0x56 && ColorBlue(0x12345678) == 0x78);
    static_assert(SameColorRGB(0x00ABCDEF, 0xFFABCDEF) && !SameColorRGB(0xFFABCDEF, 0xFFABCDEE));
    SUCCEED();
}

struct TextCase
{
    const char* Name;
    // Already computed when the case table is built, before the test body runs; the body only
    // compares two finished strings.
    QString Actual;
    QString Expected;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.Name; }

class DisplayTexts : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(DisplayTexts, AreWrittenAsShown)
{
    EXPECT_EQ(GetParam().Actual, GetParam().Expected);
}

// Builds a set, so the order of List has no effect: {fsUnderline, fsBold} is still written with
// bold first.
TMapFontStyles Styles(std::initializer_list<TMapFontStyle> List)
{
    TMapFontStyles s;
    for (TMapFontStyle v : List)
        s.Include(v);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayTexts,
    ::testing::Values(
        TextCase{"scale_25000_4", ScaleToStr(25000.4), QStringLiteral("1 : 25 000")},
        TextCase{"scale_half", ScaleToStr(0.5), QStringLiteral("2 : 1")},
        TextCase{"scale_one", ScaleToStr(1), QStringLiteral("1 : 1")},
        TextCase{"scale_zero", ScaleToStr(0), QString()},
        TextCase{"scale_negative", ScaleToStr(-100), QString()},
        TextCase{"scale_millions", ScaleToStr(1234567), QStringLiteral("1 : 1 234 567")},
        TextCase{"range_zeros", ScaleRangeToStr({0, 0}), QStringLiteral("0") + Dash + QStringLiteral("0")},
        TextCase{"range_decimal", ScaleRangeToStr({0.5, 25000}), QStringLiteral("0,5") + Dash + QStringLiteral("25000")},
        TextCase{"styles_none", FontStylesToStr({}), QString()},
        TextCase{"styles_bold", FontStylesToStr(Styles({fsBold})), QStringLiteral("tučné")},
        TextCase{"styles_bold_underline", FontStylesToStr(Styles({fsUnderline, fsBold})),
                 QStringLiteral("tučné, podtržené")},
        TextCase{"styles_all", FontStylesToStr(Styles({fsBold, fsItalic, fsUnderline, fsStrikeOut})),
                 QStringLiteral("tučné, kurzíva, podtržené, přeškrtnuté")},
        TextCase{"variant_bold_underline", FontStylesToVariant(Styles({fsBold, fsUnderline})).toString(),
                 QStringLiteral("B U")},
        TextCase{"variant_none", FontStylesToVariant({}).toString(), QString()},
        TextCase{"justify_centre_baseline", JustificationToStr({jhCenter, jvBaseLine}),
                 QStringLiteral("doprostřed, na řádek")},
        TextCase{"justify_right_bottom", JustificationToStr({jhRight, jvBottom}), QStringLiteral("doprava, dolů")},
        TextCase{"capzoom_large_small", LineCapZoomToStr({lcwLarge, lchSmall}), QStringLiteral("široká, krátká")},
        TextCase{"capzoom_standard", LineCapZoomToStr({lcwStandard, lchStandard}),
                 QStringLiteral("normální, normální")},
        TextCase{"distance_km", DistanceToStr(12345), QStringLiteral("12 km")},
        TextCase{"distance_km_decimal", DistanceToStr(1500), QStringLiteral("1,5 km")},
        TextCase{"distance_m", DistanceToStr(250), QStringLiteral("250 m")},
        TextCase{"distance_m_decimal", DistanceToStr(2.5), QStringLiteral("2,5 m")},
        TextCase{"distance_cm", DistanceToStr(0.35), QStringLiteral("35 cm")}));

TEST(FontStyleVariants, ReadBackTheCodesAnywhereInTheText)
{
    const TMapFontStyles both = Styles({fsBold, fsUnderline});
    EXPECT_EQ(VariantToFontStyles(FontStylesToVariant(both)), both);
    // Letters are searched for one by one, so foreign characters and order do not matter: "xSxI"
    // yields strikeout and italic.
    EXPECT_EQ(VariantToFontStyles(QVariant(QStringLiteral("xSxI"))), Styles({fsItalic, fsStrikeOut}));
    EXPECT_TRUE(VariantToFontStyles(QVariant()).IsEmpty());
}

TEST(Packing, SecondArgumentInTheHighByte)
{
    // jhRight is 2 and jvBottom is 3, hence 3 * 256 + 2 = 0x0302.
    EXPECT_EQ(MakeJustification(jhRight, jvBottom), 0x0302);
    EXPECT_EQ(MakeLineCapZoom(lcwSmall, lchLarge), 0x0200);
    // The parentheses around the braced value keep the preprocessor from splitting the macro
    // argument at its comma.
    EXPECT_EQ(TJustification::FromBoth(MakeJustification(jhCenter, jvTop)), (TJustification{jhCenter, jvTop}));
}

struct RangeCase
{
    const char* Name;
    QString Text;
    TMapScaleRange Expected;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.Name; }

class ScaleRanges : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(ScaleRanges, ReadTheNumbersAroundTheDash)
{
    EXPECT_EQ(StrToScaleRange(GetParam().Text), GetParam().Expected);
}

// Each side is read on its own and becomes 0 when it holds no number, so "abc" on the left still
// leaves 1000 on the right. Without the dash neither side is read.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleRanges,
    ::testing::Values(RangeCase{"both", QStringLiteral("500") + Dash + QStringLiteral("25000"), {500, 25000}},
                      RangeCase{"decimal_comma", QStringLiteral("0,5") + Dash + QStringLiteral("1000"), {0.5, 1000}},
                      RangeCase{"hyphen_is_no_dash", QStringLiteral("500-25000"), {0, 0}},
                      RangeCase{"empty", QString(), {0, 0}},
                      RangeCase{"no_number_left", QStringLiteral("abc") + Dash + QStringLiteral("1000"), {0, 1000}},
                      RangeCase{"nothing_right", QStringLiteral("200") + Dash, {200, 0}},
                      RangeCase{"round_trip", ScaleRangeToStr({1234.5, 0}), {1234.5, 0}}));

struct LimitCase
{
    const char* Name;
    TMapScaleRange Range;
    double Value;
    double Expected;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.Name; }

class Limits : public ::testing::TestWithParam<LimitCase>
{
};

TEST_P(Limits, HoldTheValueInsideTheSetBounds)
{
    EXPECT_EQ(LimitToScaleRange(GetParam().Range, GetParam().Value), GetParam().Expected);
}

// A bound counts only when it is positive; zero and negative bounds leave that side open, so {-5,
// -1} passes 3 through unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, Limits,
                         ::testing::Values(LimitCase{"open_range", {0, 0}, 1234, 1234},
                                           LimitCase{"below_min", {500, 0}, 100, 500},
                                           LimitCase{"above_max", {0, 1000}, 5000, 1000},
                                           LimitCase{"inside", {500, 1000}, 700, 700},
                                           LimitCase{"negative_bounds_open", {-5, -1}, 3, 3}));

struct SnapCase
{
    const char* Name;
    double Scale;
    double Tolerance;
    double Expected;
};

void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.Name; }

class Snaps : public ::testing::TestWithParam<SnapCase>
{
};

TEST_P(Snaps, TakeTheFirstRoundScaleWithinTheTolerance)
{
    EXPECT_EQ(SnapToRoundScale(GetParam().Scale, GetParam().Tolerance), GetParam().Expected);
}

// The tolerance is relative. 1020 lies about 2 percent from 1000, so it snaps at 0.05 and stays at
// 0.01. For 300 at 0.1 no round scale is near enough and the input is returned as it was.
INSTANTIATE_TEST_SUITE_P(Cases, Snaps,
                         ::testing::Values(SnapCase{"1020_by_5_percent", 1020, 0.05, 1000},
                                           SnapCase{"1020_by_1_percent", 1020, 0.01, 1020},
                                           SnapCase{"48_to_50", 48, 0.05, 50},
                                           SnapCase{"52000_to_50000", 52000, 0.05, 50000},
                                           SnapCase{"300_stays", 300, 0.1, 300}));

struct RotationCase
{
    const char* Name;
    TSymbolRotation Mode;
    double Angle;
    double Expected;
};

void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.Name; }

class SymbolRotation : public ::testing::TestWithParam<RotationCase>
{
};

TEST_P(SymbolRotation, InAViewTurnedBy30Degrees)
{
    TurnedCanvas t(float(Pi / 6));
    // The tolerance absorbs the rounding of Pi / 6 to float in the canvas, which is far below
    // 1e-6.
    EXPECT_NEAR(SymbolRotationAngle(*t.Canvas, GetParam().Mode, GetParam().Angle), GetParam().Expected, 1e-6);
}

// Upright means cancelling the view rotation, hence -Pi / 6. srNonZeroAngle does so for 0 and also
// for a full turn of 2 * Pi, while srNone does so whatever the angle; srObject returns the angle
// even when it is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SymbolRotation,
    ::testing::Values(RotationCase{"object", srObject, 0.5, 0.5}, RotationCase{"object_zero", srObject, 0, 0},
                      RotationCase{"nonzero_zero_upright", srNonZeroAngle, 0, -Pi / 6},
                      RotationCase{"nonzero_full_turn_upright", srNonZeroAngle, 2 * Pi, -Pi / 6},
                      RotationCase{"nonzero_keeps", srNonZeroAngle, 0.5, 0.5},
                      RotationCase{"none_upright", srNone, 0.5, -Pi / 6}));

TEST(Spread, TakesTheLargerOfMetresAndPoints)
{
    TMapProjection pr(100, 100);
    pr.SetProjection(96, {0, 0}, 1000, 0);
    const double point = 1000 * 0.0254 / 72; // one printer point at 1:1000
    TSpreadCfg cfg;
    // Each pair is metres first, then printer points. At this scale a point is about 0.353 m, so
    // 10 points, about 3.53 m, beat 1 m here, whereas 5 m beat one point for Text.
    cfg.Point = {1, 10};
    cfg.Text = {5, 1};
    cfg.LineStyle = {0, 0};
    const TMapSpread s = SpreadToMapUnits(cfg, pr);
    EXPECT_NEAR(s.Point, 10 * point, 1e-9);
    EXPECT_NEAR(s.Text, 5, 1e-9);
    EXPECT_EQ(s.LineStyle, 0);
}

TEST(ScaleToFit, ZeroWindowGivesTheMinimum)
{
    const TDynCoordFArray polygon{{0, 0}, {200, 0}, {200, 100}, {0, 100}};
    EXPECT_EQ(ScaleToFit(polygon, 0, 2, 1.5, 10), 10);
    // A height this close to zero is handled like zero instead of producing a huge scale.
    EXPECT_EQ(ScaleToFit(polygon, 2, 0.00001, 1.5, 10), 10);
    // Span of Y 200 per width 2 beats span of X 100 per height 2.
    EXPECT_DOUBLE_EQ(ScaleToFit(polygon, 2, 2, 1.5, 10), 150);
    // The height now decides: 100 / 0.5 = 200 exceeds 200 / 2 = 100, and the factor is 1.
    EXPECT_DOUBLE_EQ(ScaleToFit(polygon, 2, 0.5, 1, 10), 200);
    // The fit alone would give 150, so the minimum of 500 wins.
    EXPECT_EQ(ScaleToFit(polygon, 2, 2, 1.5, 500), 500);
}

} // namespace

} // namespace paletteroutinestest
