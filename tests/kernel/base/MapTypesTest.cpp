/*
 * Checks the map coordinate and size types: the tolerance of floating-point coordinates, the
 * wrap-around of integer ones, and sizes that carry a unit. Coordinates are given as Y first, then
 * X. The last test samples the caption tables, which are indexed by enum values.
 */
#include "kernel/base/MapTypes.h"

#include <gtest/gtest.h>

namespace maptypestest {

TEST(MapCoordF, NullWithinATenthOfAMillimetrePerComponent)
{
    // Each component is compared by absolute value with 0.0001, and the limit itself no longer
    // counts as null.
    EXPECT_TRUE(TMapCoordF(0.00005, -0.00009).IsNull());
    EXPECT_FALSE(TMapCoordF(0.0001, 0).IsNull());
    EXPECT_TRUE(TMapCoordF(0, 0.0001).NotNull());
    TMapCoordF p(5, 6);
    // Null() stores exact zeros, not merely values within the tolerance.
    p.Null();
    EXPECT_EQ(p.Y, 0.0);
    EXPECT_EQ(p.X, 0.0);
}

// Because of the tolerance, equality doesn't carry over: 0 equals 0.00009 and that equals 0.00018,
// but 0 doesn't equal 0.00018.
TEST(MapCoordF, EqualityToleranceIsStrict)
{
    EXPECT_TRUE(TMapCoordF(100.0, 200.0) == TMapCoordF(100.00009, 199.99991));
    EXPECT_TRUE(TMapCoordF(100.0, 200.0) != TMapCoordF(100.0002, 200.0));
    // A difference of exactly the tolerance (as exact as binary floats allow) is unequal.
    EXPECT_TRUE(TMapCoordF(0.0, 0.0) != TMapCoordF(0.0001, 0.0));
    // The tolerance is per component, not on the distance.
    EXPECT_TRUE(TMapCoordF(0, 0) == TMapCoordF(0.00009, 0.00009));
}

TEST(MapCoordF, ArithmeticAndScale)
{
    TMapCoordF a;
    a.Make(1, 2);
    EXPECT_EQ(a.Y, 1.0);
    EXPECT_EQ(a.X, 2.0);
    const TMapCoordF s = a + TMapCoordF(10, 20);
    EXPECT_EQ(s.Y, 11.0);
    EXPECT_EQ(s.X, 22.0);
    const TMapCoordF d = a - TMapCoordF(10, 20);
    EXPECT_EQ(d.Y, -9.0);
    EXPECT_EQ(d.X, -18.0);
    EXPECT_EQ((-a).X, -2.0);
    EXPECT_TRUE(a.Scale(0).IsNull());
    // Scale returns a new value. The X of a is still 2 after Scale(0), so 2 * 2.5 gives 5.
    EXPECT_EQ(a.Scale(2.5).X, 5.0);
    const TPointF pf = TMapCoordF(2.0, 1.0).asPointF();
    EXPECT_EQ(pf.X, 1.0f);
    EXPECT_EQ(pf.Y, 2.0f);
}

// Components are unsigned 32-bit numbers, so 0 - 1 gives 0xFFFFFFFF and 0xFFFFFFFF + 1 gives 0. A
// negative difference must not be tested with "less than zero".
TEST(MapCoordI, NullAndWrapAround)
{
    EXPECT_TRUE(TMapCoordI(0, 0).IsNull());
    EXPECT_TRUE(TMapCoordI(0, 1).NotNull());
    const TMapCoordI w = TMapCoordI(0, 1) - TMapCoordI(1, 2);
    EXPECT_EQ(w.Y, 0xFFFFFFFFu);
    EXPECT_EQ(w.X, 0xFFFFFFFFu);
    EXPECT_EQ((-TMapCoordI(1, 0)).Y, 0xFFFFFFFFu);
    EXPECT_TRUE(TMapCoordI(0xFFFFFFFFu, 3) + TMapCoordI(1, 1) == TMapCoordI(0, 4));
}

// The factor changes the number and leaves the unit alone: 2.5 / 4 is 0.625 points.
TEST(MapSize, MultiplyAndDivideKeepTheUnit)
{
    const TMapSize s{2.5, muPoint};
    EXPECT_EQ(s * 2, (TMapSize{5.0, muPoint}));
    EXPECT_EQ(s / 4, (TMapSize{0.625, muPoint}));
}

TEST(MapTypes, CaptionTables)
{
    EXPECT_EQ(MapUnitNames[muPixel], QStringLiteral("pixely"));
    EXPECT_EQ(MapUnitSigns[muDynamic], QStringLiteral("dn"));
    EXPECT_EQ(MapAngleFormatNames[afRad], QStringLiteral("v radiánech"));
    EXPECT_EQ(MapAngleFormatSigns[afDeg], QStringLiteral("°"));
    EXPECT_EQ(SettingMapAngleFormatNames[safCommon], QStringLiteral("společný"));
    EXPECT_EQ(CoordFormatNames[cfWGSsec], QStringLiteral("WGS84 ve vteřinách"));
    EXPECT_EQ(CoordFormatNames[cfJTSKdm], QStringLiteral("JTSK na decimetry"));
}

} // namespace maptypestest
