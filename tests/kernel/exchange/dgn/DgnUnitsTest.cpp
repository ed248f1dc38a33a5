// Working units and conversions between design-file units and the map, the
// type control block, and the transformation of cell components.
#include "kernel/exchange/dgn/DgnElement.h"
#include "kernel/exchange/dgn/DgnSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

namespace dgnunitstest {

namespace {

// MasterPerDesign is not set here and keeps its default. The scale that follows from a record is
// the master unit's factor divided by both counts: 1000, 1 and "m" give 1 / 1000 / 1 = 0.001 map
// metres per design unit.
tDgnUnits units(uint32_t UorPerSub, uint32_t SubPerMaster, const char* Master)
{
    tDgnUnits u;
    u.UorPerSub = UorPerSub;
    u.SubPerMaster = SubPerMaster;
    u.NameOfMaster = QString::fromLatin1(Master);
    return u;
}

// One design unit is a millimetre, so map values are multiplied by 1000 on the way out. Kind sets
// the sign of the design coordinates; the zoom, the import move and the global origin keep their
// defaults.
tDgnSettings millimetres(TCoordKind Kind = ckPositive)
{
    tDgnSettings s;
    s.SetUnits(units(1000, 1, "m"));
    s.CoordKind = Kind;
    return s;
}

// ---- the edge cases, one table ----

struct TUnitsCase
{
    const char* name;
    // Runs within the body of Holds, so a failed expectation inside it is reported against that
    // case. Each case builds its own settings and shares nothing with the others.
    std::function<void()> Check;
};

// GoogleTest finds this by the namespace of its argument, so it has to stay beside TUnitsCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const TUnitsCase& c, std::ostream* os) { *os << c.name; }

class DgnUnitsEdges : public ::testing::TestWithParam<TUnitsCase>
{
};

TEST_P(DgnUnitsEdges, Holds)
{
    GetParam().Check();
}

// There is no name generator, so the cases are known by their index and the readable name shows
// only as the printed parameter. A case inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DgnUnitsEdges,
    ::testing::Values(
        TUnitsCase{"master_name_with_blanks_is_m",
                   [] {
                       tDgnSettings s;
                       // Blanks on either side must not hide the unit. An unrecognised name would
                       // count as 1.0 as well, so only " km" with its 1000 proves that the name
                       // was trimmed and found.
                       s.SetUnits(units(1, 1, " m "));
                       EXPECT_DOUBLE_EQ(s.UnitsMultipilier(), 1.0);
                       s.SetUnits(units(1, 1, " km"));
                       EXPECT_DOUBLE_EQ(s.UnitsMultipilier(), 1000.0);
                   }},
        TUnitsCase{"upper_case_M_is_unknown",
                   [] {
                       // Names are matched with their case, and an unknown one gets the factor 1.0
                       // instead of an error. "M" alone could not show this, since metres give 1.0
                       // too; "MM" against "mm" does. Feet are unknown as well.
                       EXPECT_EQ(DgnMasterUnitFactor(QStringLiteral("M")), 1.0);
                       EXPECT_EQ(DgnMasterUnitFactor(QStringLiteral("MM")), 1.0);
                       EXPECT_EQ(DgnMasterUnitFactor(QStringLiteral("mm")), 0.001);
                       EXPECT_EQ(DgnMasterUnitFactor(QStringLiteral("cm")), 0.01);
                       EXPECT_EQ(DgnMasterUnitFactor(QStringLiteral("dm")), 0.1);
                       EXPECT_EQ(DgnMasterUnitFactor(QStringLiteral("ft")), 1.0);
                   }},
        TUnitsCase{"thousand_uor_per_metre",
                   [] { EXPECT_DOUBLE_EQ(millimetres().UnitsMultipilier(), 0.001); }},
        TUnitsCase{"map_y_rounds_positive",
                   [] {
                       // The first member of a map coordinate is Y, and it becomes the design X.
                       // 1234.5678 m is 1234567.8 units, which rounds to 1234568, where cutting
                       // off the fraction would give 1234567.
                       const tDgnPoint2d p = millimetres().ConvertFromMapCoord({1234.5678, 10.0});
                       EXPECT_EQ(p.X, 1234568);
                       EXPECT_EQ(p.Y, 10000);
                   }},
        TUnitsCase{"map_y_rounds_negative",
                   [] {
                       // The negative kind flips both axes, and the magnitude rounds just as in
                       // the positive case.
                       const tDgnPoint2d p = millimetres(ckNegative).ConvertFromMapCoord({1234.5678, 10.0});
                       EXPECT_EQ(p.X, -1234568);
                       EXPECT_EQ(p.Y, -10000);
                   }},
        TUnitsCase{"halves_round_to_even",
                   [] {
                       tDgnSettings s;
                       // With one unit per metre the scaling leaves the numbers alone, so the
                       // exact halves reach the rounding. 2.5 goes down to 2 and 3.5 up to 4;
                       // rounding halves away from zero would give 3 for the first.
                       s.SetUnits(units(1, 1, "m"));
                       const tDgnPoint2d p = s.ConvertFromMapCoord({2.5, 3.5});
                       EXPECT_EQ(p.X, 2);
                       EXPECT_EQ(p.Y, 4);
                       EXPECT_EQ(DgnRound(2.5), 2.0);
                       EXPECT_EQ(DgnRound(-2.5), -2.0);
                       EXPECT_EQ(DgnRound(3.5), 4.0);
                       EXPECT_EQ(DgnRound(2.4), 2.0);
                   }},
        TUnitsCase{"global_origin_gives_import_move",
                   [] {
                       tDgnSettings s = millimetres();
                       s.GlobalOrigin = {5000, -3000, 0};
                       s.ImportMove = {700000.0, 1100000.0};
                       s.ImportZoom = 2.0;
                       // The point at the global origin lands exactly on the import move, whatever
                       // the zoom. The second point is 1000 units further along the design X: 1000
                       // * 0.001 * 2 = 2 m, added to Y.
                       const TMapCoordF m = s.ConvertToMapCoord(tDgnPoint2d{5000, -3000});
                       EXPECT_DOUBLE_EQ(m.Y, 700000.0);
                       EXPECT_DOUBLE_EQ(m.X, 1100000.0);
                       const TMapCoordF n = s.ConvertToMapCoord(tDgnPoint2d{6000, -3000});
                       EXPECT_DOUBLE_EQ(n.Y, 700002.0);
                   }},
        TUnitsCase{"sweep_sign_and_magnitude",
                   [] {
                       // A sweep is stored as a sign bit and a magnitude in 1/360000 of a degree,
                       // not as a two's complement number. The top bit plus 90 * 360000 is
                       // therefore minus 90 degrees.
                       EXPECT_NEAR(tDgnSettings::ConvertSweepAngleToMap(int32_t(0x80000000u + 90 * 360000)),
                                   -M_PI / 2, 1e-12);
                       EXPECT_EQ(tDgnSettings::ConvertSweepAngleToMap(0), 0.0);
                       EXPECT_NEAR(tDgnSettings::ConvertSweepAngleToMap(90 * 360000), M_PI / 2, 1e-12);
                       EXPECT_EQ(tDgnSettings::ConvertSweepAngleToMap(360 * 360000), 0.0) << "a full circle";
                   }},
        TUnitsCase{"angles_by_coordinate_kind",
                   [] {
                       // The conversions for map angles add half a turn in these samples, 0 to 180
                       // degrees and 90 to 270, while the static pair only changes the unit, so pi
                       // stays 180 degrees.
                       const tDgnSettings pos = millimetres(ckPositive), neg = millimetres(ckNegative);
                       EXPECT_EQ(pos.ConvertFromMapAngle(0), 180 * 360000);
                       EXPECT_EQ(neg.ConvertFromMapAngle(M_PI / 2), 270 * 360000);
                       EXPECT_NEAR(pos.ConvertToMapAngle(180 * 360000), 0.0, 1e-9);
                       EXPECT_NEAR(neg.ConvertToMapAngle(270 * 360000), M_PI / 2, 1e-9);
                       EXPECT_EQ(tDgnSettings::ConvertFromAngle(M_PI), 180 * 360000);
                       EXPECT_DOUBLE_EQ(tDgnSettings::ConvertToAngle(90 * 360000), M_PI / 2);
                   }},
        TUnitsCase{"vlozeni_identity",
                   [] {
                       tDgnTrans t;
                       // The matrix is split into an angle, two axis scales and a skew, and the
                       // second argument is kept as the reference point.
                       t.VlozeniMatice({{{1, 0}, {0, 1}}}, {10, 20});
                       EXPECT_NEAR(t.FAngle, 0.0, 1e-12);
                       EXPECT_DOUBLE_EQ(t.FKoefX, 1.0);
                       EXPECT_DOUBLE_EQ(t.FKoefY, 1.0);
                       EXPECT_DOUBLE_EQ(t.FSkew, 0.0);
                       EXPECT_EQ(t.Ref, (tDgnPoint2d{10, 20}));
                   }},
        TUnitsCase{"vlozeni_quarter_turn",
                   [] {
                       tDgnTrans t;
                       t.VlozeniMatice({{{0, -1}, {1, 0}}}, {0, 0});
                       // The angle is given within a full positive turn, so this rotation reads as
                       // 270 degrees and not as minus 90. The matrix itself is stored unchanged
                       // beside the parts derived from it.
                       EXPECT_DOUBLE_EQ(t.FAngle, 3 * M_PI / 2);
                       EXPECT_NEAR(t.FKoefX, 1.0, 1e-12);
                       EXPECT_NEAR(t.FKoefY, 1.0, 1e-12);
                       EXPECT_NEAR(t.FSkew, 0.0, 1e-12);
                       EXPECT_EQ(t.Matice[0][1], -1.0);
                       EXPECT_EQ(t.Matice[1][0], 1.0);
                   }},
        TUnitsCase{"definition_plane_point",
                   [] {
                       tDgnSettings s = millimetres();
                       s.IsDefineCell = true;
                       // An arbitrary global origin shows that it is ignored while a cell is being
                       // defined. The definition plane has its own origin at 1000000, 1000000, so
                       // 10 m beyond it is 10000 units, and the way back adds it again.
                       s.GlobalOrigin = {123456, 654321, 0};
                       const tDgnPoint2d p = s.ConvertFromMapCoord({1000000.0 + 10, 1000000.0 + 20});
                       EXPECT_EQ(p, (tDgnPoint2d{10000, 20000}));
                       const TMapCoordF m = s.ConvertToMapCoord(p);
                       EXPECT_DOUBLE_EQ(m.Y, 1000010.0);
                       EXPECT_DOUBLE_EQ(m.X, 1000020.0);
                   }}));

// ---- failures ----

TEST(DgnUnitsErrors, CoordinateBeyondThe32BitRangeRefused)
{
    const tDgnSettings s = millimetres();
    // 2147484 m is 2147484000 units, just above the largest 32-bit value 2147483647, while 2147483
    // m is 2147483000 and fits. Either axis alone is enough to refuse the point, in either
    // direction.
    EXPECT_THROW(s.ConvertFromMapCoord({2147484.0, 0.0}), EDgnConvertError);
    EXPECT_THROW(s.ConvertFromMapCoord({0.0, -2147484.0}), EDgnConvertError);
    EXPECT_NO_THROW(s.ConvertFromMapCoord({2147483.0, -2147483.0}));
}

TEST(DgnUnitsErrors, ConversionWithUnitsUnsetRaises)
{
    tDgnSettings s;
    // A scale of zero marks units that were never set. The conversions in both directions must
    // raise on it, because dividing by it could give no usable coordinate.
    EXPECT_EQ(s.UnitsMultipilier(), 0.0);
    EXPECT_THROW(s.ConvertFromMapCoord({1.0, 1.0}), EDgnConvertError);
    EXPECT_THROW(s.ConvertFromMapCoordD({1.0, 1.0}), EDgnConvertError);
    EXPECT_THROW(s.ConvertFromMapDist(1.0), EDgnConvertError);
    EXPECT_THROW(s.ConvertToMapCoord(tDgnPoint2d{1, 1}), EDgnConvertError);
    s.SetUnits(units(0, 1000, "m"));
    EXPECT_THROW(s.ConvertFromMapDist(1.0), EDgnConvertError) << "no units of resolution: still unset";
}

TEST(DgnSettingsDefaults, TextFactorsAndZoom)
{
    const tDgnSettings s;
    EXPECT_EQ(s.ImportZoom, 1.0);
    EXPECT_EQ(s.HeightKoefTxt, 0.75);
    EXPECT_EQ(s.WidthKoefTxt, 0.5);
    EXPECT_EQ(s.MoveYKoefTxt, 0.1);
    EXPECT_EQ(s.MoveXKoefTxt, 0.1);
    EXPECT_EQ(s.CoordKind, ckPositive);
    EXPECT_FALSE(s.IsDefineCell);
}

// ---- the type control block ----

tDgnData tcbBody(uint32_t UorPerSub, double OriginX)
{
    // The body starts after the element header, so the offsets below count from there and not from
    // the start of the 1536-byte block. Each piece must be as long as the span it replaces, or the
    // later fields would shift.
    tDgnData body(1536 - DgnElementHdrSize, '\0');
    body.replace(1080, 4, DgnInt32ToRaw(7, false));
    body.replace(1084, 4, DgnInt32ToRaw(100, false));
    body.replace(1088, 4, DgnInt32ToRaw(int32_t(UorPerSub), false));
    body.replace(1092, 2, QByteArray("cm"));
    body.replace(1094, 2, QByteArray("mm"));
    // The origin is stored in VAX floating point. 1024 and -2.5 have exact binary forms, so the
    // test can compare them for equality after the round trip.
    body.replace(1212, 8, DoubleToVax(OriginX));
    body.replace(1220, 8, DoubleToVax(-2.5));
    return body;
}

TEST(DgnTcb, UnitsAndOriginAtTheirOffsets)
{
    tElementHdr h;
    h.Kind = 9;
    h.Level = 8;
    tDgnSettings s;
    // Creating the element is what fills the settings passed in; no further call is needed.
    const tDgnElementPtr e = DgnCreateElement(h, tcbBody(10, 1024.0), &s);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Name(), QStringLiteral("GraphSettings"));
    EXPECT_EQ(s.Units().MasterPerDesign, 7u);
    EXPECT_EQ(s.Units().SubPerMaster, 100u);
    EXPECT_EQ(s.Units().UorPerSub, 10u);
    EXPECT_EQ(s.Units().NameOfMaster, QStringLiteral("cm"));
    EXPECT_EQ(s.GlobalOrigin.X, 1024.0);
    EXPECT_EQ(s.GlobalOrigin.Y, -2.5);
    // One centimetre holds 100 subunits of 10 units each, so a unit is 0.01 / 1000 = 0.00001 m.
    EXPECT_DOUBLE_EQ(s.UnitsMultipilier(), 0.01 / 10 / 100);
}

TEST(DgnTcb, ZeroUnitsOfResolutionIgnored)
{
    tElementHdr h;
    h.Kind = 9;
    tDgnSettings s;
    s.SetUnits(units(1000, 1, "m"));
    s.GlobalOrigin = {1, 2, 3};
    // A count of zero rejects the whole block: the origin of 99 in it must not replace the 1 set
    // before, nor may the units change.
    DgnCreateElement(h, tcbBody(0, 99.0), &s);
    EXPECT_EQ(s.Units().UorPerSub, 1000u);
    EXPECT_EQ(s.GlobalOrigin.X, 1.0);
    // A block cut short reads zeros and changes nothing either.
    DgnCreateElement(h, tDgnData(100, '\x01'), &s);
    EXPECT_EQ(s.Units().UorPerSub, 1000u);
}

// ---- cell transformation ----

TEST(DgnTrans, PointsAxesAndRangeOfATurnedScaledCell)
{
    tDgnTrans t;
    // The arguments are the skew, the scales of X and Y and the angle. The quarter turn moves both
    // scales off the diagonal.
    const tMatrix2x2 m = MakeCellMatrix(0, 2, 3, M_PI / 2);
    EXPECT_NEAR(m[0][0], 0, 1e-12);
    EXPECT_NEAR(m[0][1], 3, 1e-12);
    EXPECT_NEAR(m[1][0], -2, 1e-12);
    EXPECT_NEAR(m[1][1], 0, 1e-12);
    t.VlozeniMatice(m, {100, 200});
    int32_t x = 110, y = 200;
    // Offsets from the reference point multiply the matrix as a row vector: (10, 0) gives (10 * 0,
    // 10 * 3), hence 100 and 230.
    t.New_Point2D(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 230);
    tDgnRange r{100, 200, 0, 110, 201, 0};
    // The corners have to be sorted again after the turn. The Y offset 1 becomes -2 in X, so the
    // new low X is 98 although it comes from the former high corner.
    t.New_Range(r);
    EXPECT_EQ(r, (tDgnRange{98, 200, 0, 100, 230, 0}));

    tDgnTrans s;
    // Lengths along an axis take only that axis's scale, so Y keeps the default of 1. The integer
    // and the floating overloads are both used.
    s.FKoefX = 2;
    EXPECT_EQ(s.New_OsaX(21), 42);
    EXPECT_EQ(s.New_OsaY(21), 21);
    EXPECT_EQ(s.New_OsaX(1.25), 2.5);
}

TEST(DgnTrans, SharedCellShiftAndMatrixRoutines)
{
    tDgnTrans t;
    t.Shift_SharedCell({1000, -500});
    double x = 1, y = 2;
    t.New_Point2D(x, y);
    EXPECT_EQ(x, 1001);
    EXPECT_EQ(y, -498);

    MATRIX m = IdentityMatrix();
    MatrixSkew(m, 0.5);
    EXPECT_EQ(m[0][1], 0.5);
    // Scaling works on columns, so the skew in column 1 is multiplied by the Y scale: 0.5 * 4 =
    // 2.0. By rows it would be 0.5 * 2 = 1.
    MatrixScale(m, 2, 4);
    EXPECT_EQ(m[0][0], 2);
    EXPECT_EQ(m[0][1], 2.0);
    EXPECT_EQ(m[1][1], 4);
    const tMatrix2x2 c = MakeCellMatrix(0.25, 1, 1, 0);
    EXPECT_EQ(c[0][1], 0.25);
    EXPECT_EQ(c[0][0], 1);
}

} // namespace

} // namespace dgnunitstest
