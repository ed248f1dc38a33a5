// The sheet system: the worked setice Lhota at every scale (number, name,
// rectangle and key), the corners of a setice, the quarters, and the packed
// identifiers taken apart again for every sheet of every scale, the 1:250
// sheets whose key does not fit 32 bits included.
#include "kernel/layers/mapsheets/MapSheetNumbering.h"

#include <gtest/gtest.h>

#include <ostream>

namespace mapsheetnumberingtest {

// Coordinates are given as Y, X in metres. The point lies 6300 along Y and 7700 along X from the
// origin, which is row 2 (6300 / 2500) and column 3 (7700 / 2000) of the 1:5 000 sheets.
const TMapCoordF LhotaOrigin(725000, 1060000);
const TMapCoordF LhotaPoint(731300, 1067700);

struct TWorkedCase
{
    const char* Name;
    TMapSheetScale Scale;
    int32_t Number;
    const char* SheetName;
    TMapRectF Rect;
    // The packed key is number * 100000 + scale * 10000 + setice, where the setice is Y / 25 km *
    // 100 + X / 20 km. Lhota gives 29 * 100 + 53 = 2953, and its sheet 23 at scale 1 gives 2300000
    // + 10000 + 2953 = 2312953.
    int32_t Key;
};
void PrintTo(const TWorkedCase& C, std::ostream* os)
{
    *os << C.Name;
}

class MapSheetWorkedExample : public testing::TestWithParam<TWorkedCase>
{
};

TEST_P(MapSheetWorkedExample, NumberNameRectangleAndKey)
{
    const TWorkedCase& c = GetParam();
    const int32_t number = MapSheetNumber(LhotaPoint, c.Scale);
    EXPECT_EQ(number, c.Number);
    EXPECT_EQ(MapSheetName(QStringLiteral("Lhota"), c.Scale, number), QString::fromUtf8(c.SheetName));
    const TMapRectF r = MapSheetRect(LhotaOrigin, c.Scale, number);
    EXPECT_DOUBLE_EQ(r.P1.Y, c.Rect.P1.Y);
    EXPECT_DOUBLE_EQ(r.P1.X, c.Rect.P1.X);
    EXPECT_DOUBLE_EQ(r.P2.Y, c.Rect.P2.Y);
    EXPECT_DOUBLE_EQ(r.P2.X, c.Rect.P2.X);
    EXPECT_EQ(r.Angle, 0);
    const TGrfIdt key = MapSheetKey(LhotaOrigin, c.Scale, number);
    EXPECT_EQ(key.Kind, 3);
    // The scales count from 0 for ss50000 to 5 for ss250, so the levels run from 1 to 6.
    EXPECT_EQ(key.Level, c.Scale + 1);
    EXPECT_EQ(key.Specif, 0);
    EXPECT_EQ(key.Number, c.Key);
    // Any point of the setice gives its key, not only the origin.
    EXPECT_EQ(MapSheetKey(LhotaPoint, c.Scale, number), key);
}

// A number is row * division + column. The division is 10 at 1:5 000 and doubles with each finer
// scale: 5 * 20 + 7 = 107, 10 * 40 + 15 = 415, 20 * 80 + 30 = 1630, 40 * 160 + 61 = 6461. Each
// added digit of the name comes from whether row and column are odd: 5 and 7 both are, giving 3,
// then 10 and 15 give 4.
INSTANTIATE_TEST_SUITE_P(
    Lhota, MapSheetWorkedExample,
    testing::Values(
        TWorkedCase{"s50000", ss50000, 0, "Lhota", {{725000, 1060000}, {750000, 1080000}, 0}, 2953},
        TWorkedCase{"s5000", ss5000, 23, "Lhota 2-3", {{730000, 1066000}, {732500, 1068000}, 0}, 2312953},
        TWorkedCase{"s2000", ss2000, 107, "Lhota 2-3/3", {{731250, 1067000}, {732500, 1068000}, 0}, 10722953},
        TWorkedCase{"s1000", ss1000, 415, "Lhota 2-3/34", {{731250, 1067500}, {731875, 1068000}, 0}, 41532953},
        TWorkedCase{"s500", ss500, 1630, "Lhota 2-3/342", {{731250, 1067500}, {731562.5, 1067750}, 0}, 163042953},
        TWorkedCase{"s250", ss250, 6461, "Lhota 2-3/3424", {{731250, 1067625}, {731406.25, 1067750}, 0},
                    646152953}),
    [](const testing::TestParamInfo<TWorkedCase>& I) { return std::string(I.param.Name); });

struct TScaleCase
{
    const char* Name;
    TMapSheetScale Scale;
};
void PrintTo(const TScaleCase& C, std::ostream* os)
{
    *os << C.Name;
}

class MapSheetEveryScale : public testing::TestWithParam<TScaleCase>
{
};

TEST_P(MapSheetEveryScale, TheOriginIsSheetZeroAndTheFarCornerTheLastSheet)
{
    const TMapSheetScale s = GetParam().Scale;
    const int32_t d = MapSheetDivision[s];
    EXPECT_EQ(MapSheetNumber(LhotaOrigin, s), 0);
    // One millimetre inside the far corner, so it still falls into the last row and column, for
    // example 9 * 10 + 9 = 99 at 1:5 000.
    const TMapCoordF nearFar = LhotaOrigin + TMapCoordF(SeticeSizeY - 0.001, SeticeSizeX - 0.001);
    EXPECT_EQ(MapSheetNumber(nearFar, s), d * d - 1);
    // The far corner itself begins the next setice.
    EXPECT_EQ(MapSheetNumber(LhotaOrigin + TMapCoordF(SeticeSizeY, SeticeSizeX), s), 0);
    const TMapRectF last = MapSheetRect(LhotaOrigin, s, d * d - 1);
    EXPECT_DOUBLE_EQ(last.P2.Y, LhotaOrigin.Y + SeticeSizeY);
    EXPECT_DOUBLE_EQ(last.P2.X, LhotaOrigin.X + SeticeSizeX);
    // The step is the side of a sheet counted in 1:250 sheets, so for every scale division and
    // step must multiply to the 160 of the finest grid. A table changed in one place alone fails
    // here.
    EXPECT_EQ(MapSheetDivision[s] * MapSheetStep[s], 160);
}

TEST_P(MapSheetEveryScale, EveryKeyGivesItsSheetBack)
{
    const TMapSheetScale s = GetParam().Scale;
    const int32_t count = MapSheetDivision[s] * MapSheetDivision[s];
    int wide = 0;
    for (int32_t n = 0; n < count; ++n) {
        const TGrfIdt key = MapSheetKey(LhotaOrigin, s, n);
        ASSERT_TRUE(key.NotNull()) << n;
        wide += key.Specif != 0 ? 1 : 0;
        // Only the sheets whose packed key leaves 32 bits are carried aside.
        ASSERT_EQ(key.Specif != 0, int64_t(n) * 100000 + s * 10000 + 2953 > INT32_MAX) << n;
        TMapCoordF origin;
        TMapSheetScale scale = ss50000;
        // No sheet has the number -1, so a call that returned true without writing its result
        // would be noticed.
        int32_t number = -1;
        ASSERT_TRUE(MapSheetFromKey(key, origin, scale, number)) << n;
        ASSERT_EQ(origin, LhotaOrigin) << n;
        ASSERT_EQ(scale, s) << n;
        ASSERT_EQ(number, n) << n;
    }
    // Sheets 21475 to 25599 of 1:250 need the wide form, 4125 in all; at 1:500 the largest key,
    // for sheet 6399, is still far below the limit.
    EXPECT_EQ(wide, s == ss250 ? 25600 - 21475 : 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, MapSheetEveryScale,
                         testing::Values(TScaleCase{"s50000", ss50000}, TScaleCase{"s5000", ss5000},
                                         TScaleCase{"s2000", ss2000}, TScaleCase{"s1000", ss1000},
                                         TScaleCase{"s500", ss500}, TScaleCase{"s250", ss250}),
                         [](const testing::TestParamInfo<TScaleCase>& I) { return std::string(I.param.Name); });

TEST(MapSheetKeys, TheWideFormOfTheFirstAndLastOverflowingSheets)
{
    // Packed, this sheet would be 2147500000 + 52953 = 2147552953, above the limit of 2147483647.
    // The sheet number therefore moves to Specif, and Number keeps just the scale digit 5 and the
    // setice 2953. One sheet lower, 2147452953 still fits.
    const TGrfIdt first = MapSheetKey(LhotaOrigin, ss250, 21475);
    EXPECT_EQ(first.Specif, 21475);
    EXPECT_EQ(first.Number, 52953);
    EXPECT_EQ(first.Level, 6);
    const TGrfIdt lastNarrow = MapSheetKey(LhotaOrigin, ss250, 21474);
    EXPECT_EQ(lastNarrow.Specif, 0);
    EXPECT_EQ(lastNarrow.Number, 2147452953);
    const TGrfIdt last = MapSheetKey(LhotaOrigin, ss250, 25599);
    EXPECT_EQ(last.Specif, 25599);
    EXPECT_EQ(last.Number, 52953);
}

TEST(MapSheetKeys, NoSheetOutsideTheGridOrTheScale)
{
    EXPECT_TRUE(MapSheetKey(LhotaOrigin, ss5000, 100).IsNull());
    EXPECT_TRUE(MapSheetKey(LhotaOrigin, ss5000, -1).IsNull());
    EXPECT_TRUE(MapSheetKey(TMapCoordF(-1, 1060000), ss5000, 0).IsNull());
    // 2500000 / 25000 = 100 needs three digits, but the key has room for two per axis.
    EXPECT_TRUE(MapSheetKey(TMapCoordF(2500000, 1060000), ss5000, 0).IsNull());
    // Half a metre below zero is the tight case, since plain truncation would turn it into row 0;
    // -20000 is exactly one setice below, where a bare remainder would be 0.
    EXPECT_EQ(MapSheetNumber(TMapCoordF(-0.5, 1067700), ss5000), -1);
    EXPECT_EQ(MapSheetNumber(TMapCoordF(731300, -20000), ss250), -1);

    // Recognisable values, to show that a refused key leaves all three results untouched.
    TMapCoordF origin(1, 2);
    TMapSheetScale scale = ss500;
    int32_t number = 7;
    // A scale digit beyond 1:250, a number beyond the scale, a negative key
    // and a wide form with digits above the scale are no sheet.
    for (const TGrfIdt& bad : {TGrfIdt::Make(3, 1, 0, 62953), TGrfIdt::Make(3, 2, 0, 10012953),
                               TGrfIdt::Make(3, 2, 0, -5), TGrfIdt::Make(3, 6, 21475, 152953),
                               TGrfIdt::Make(3, 6, 25600, 52953), TGrfIdt::Make(3, 6, -3, 52953)}) {
        // In digits: 62953 carries scale 6, 10012953 is sheet 100 where 99 is the last, 152953 has
        // a 1 above its scale digit, and 25600 is one past the last 1:250 sheet.
        EXPECT_FALSE(MapSheetFromKey(bad, origin, scale, number)) << bad.ToString().toStdString();
        EXPECT_EQ(origin, TMapCoordF(1, 2));
        EXPECT_EQ(scale, ss500);
        EXPECT_EQ(number, 7);
    }
}

TEST(MapSheetNames, TheSeticeAloneAndAnEmptySeticeName)
{
    EXPECT_EQ(MapSheetName(QStringLiteral("Lhota"), ss50000, 0), QStringLiteral("Lhota"));
    // At 1:50 000 the setice is the whole sheet, so the number is ignored.
    EXPECT_EQ(MapSheetName(QStringLiteral("Lhota"), ss50000, 17), QStringLiteral("Lhota"));
    EXPECT_EQ(MapSheetName(QString(), ss5000, 23), QStringLiteral(" 2-3"));
    EXPECT_EQ(MapSheetName(QString(), ss250, 6461), QStringLiteral(" 2-3/3424"));
    // The browser's hint shows this form.
    // Row 112 and column 51 of 1:250 sheets: 1:5 000 sheet 7-3, then the
    // quarters north-east, north-east, south-east, south-east.
    EXPECT_EQ(MapSheetName(QStringLiteral("Obec"), ss250, 112 * 160 + 51), QStringLiteral("Obec 7-3/2244"));
    // The way back: one metre inside row 112 and column 51 gives the same number. Each 1:5 000
    // sheet spans 16 of these rows and columns, so 112 / 16 = 7 and 51 / 16 = 3.
    EXPECT_EQ(MapSheetNumber(TMapCoordF(112 * 156.25 + 1, 51 * 125 + 1), ss250), 112 * 160 + 51);
}

struct TQuadrantCase
{
    const char* Name;
    int32_t IY, IX, Quadrant;
};
void PrintTo(const TQuadrantCase& C, std::ostream* os)
{
    *os << C.Name;
}

class MapSheetQuadrants : public testing::TestWithParam<TQuadrantCase>
{
};

TEST_P(MapSheetQuadrants, Number)
{
    // Y grows to the west and X to the south, so a non-zero IY means the western half and a
    // non-zero IX the southern one. The values act as flags, which is why 5 and -2 give the same
    // quarter as 1 and 1.
    EXPECT_EQ(MapSheetQuadrant(GetParam().IY, GetParam().IX), GetParam().Quadrant);
}

INSTANTIATE_TEST_SUITE_P(Quarters, MapSheetQuadrants,
                         testing::Values(TQuadrantCase{"NorthWest", 1, 0, 1}, TQuadrantCase{"NorthEast", 0, 0, 2},
                                         TQuadrantCase{"SouthWest", 1, 1, 3}, TQuadrantCase{"SouthEast", 0, 1, 4},
                                         TQuadrantCase{"AnyNonZeroCounts", 5, -2, 3}),
                         [](const testing::TestParamInfo<TQuadrantCase>& I) { return std::string(I.param.Name); });

} // namespace mapsheetnumberingtest
