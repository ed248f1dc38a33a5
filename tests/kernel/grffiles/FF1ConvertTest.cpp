// Entities of older graphic files turned into graphic objects, by hand-made
// entities of each kind: lines and their parts, the area display table and
// holes, rotated texts, dimensions, arcs, special points, placed cells with
// their names, groups, shared-group definitions and raster images, which
// are looked for only inside the folder the caller names.
#include "FF1Fixture.h"

#include "kernel/base/ElfHash.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Radix50.h"
#include "kernel/definitions/ObjPointDef.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjDimension.h"
#include "kernel/objects/ObjEllipse.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPicture.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjText.h"

#include <QFile>
#include <QImage>
#include <cmath>
#include <cstring>
#include <numbers>
#include <ostream>

using namespace ff1test;
namespace ff1convert {
}
using namespace ff1convert;

namespace ff1convert {

// Builds entity records byte by byte, converts them through a file opened for each test and
// compares the resulting graphic objects. The put helpers lay numbers and texts into a body at
// fixed offsets, the record builders combine them for one kind of entity, and Convert casts the
// result to the expected class. The tests of groups and shared definitions insert their records
// into the file and read them back, while the others hand a record straight to GetGrfObj. Stored
// places are centimetres with X first and come out as metres with Y first.
constexpr double Pi = std::numbers::pi;

// Writes the low byte first. The cast to unsigned comes before the shift, so a negative value is
// split by its two's complement bits. The buffer must already reach Pos + 3.
void put32(QByteArray& B, int Pos, int32_t V)
{
    for (int i = 0; i < 4; ++i)
        B[Pos + i] = char((uint32_t(V) >> (8 * i)) & 0xFF);
}

void put16(QByteArray& B, int Pos, uint16_t V)
{
    B[Pos] = char(V & 0xFF);
    B[Pos + 1] = char(V >> 8);
}

// Copies the bits into an integer and shifts them out low byte first, so the stored layout does
// not depend on the byte order of the machine running the test.
void putF64(QByteArray& B, int Pos, double V)
{
    uint64_t u;
    std::memcpy(&u, &V, sizeof u);
    for (int i = 0; i < 8; ++i)
        B[Pos + i] = char((u >> (8 * i)) & 0xFF);
}

// One length byte, then the characters without a terminator: "12,5" at 38 puts 4 there and the
// text at 39 to 42. The rest of the field keeps the zeros it was created with.
void putCounted(QByteArray& B, int Pos, const QByteArray& Text)
{
    B[Pos] = char(Text.size());
    for (int i = 0; i < Text.size(); ++i)
        B[Pos + 1 + i] = Text[i];
}

class FF1Convert : public FF1Fixture
{
public:
    // The base fixture must be set up before OpenFile is called. A failed ASSERT here makes the
    // framework skip the test body, so the tests use File without checking it again.
    void SetUp() override
    {
        FF1Fixture::SetUp();
        File = OpenFile();
        ASSERT_TRUE(File);
    }

    // Gives null in two cases: when nothing was converted and when the object is of another class
    // than T. A test that expects no object therefore calls GetGrfObj directly.
    template <class T>
    std::shared_ptr<T> Convert(const tObjectVarRec& E)
    {
        return std::dynamic_pointer_cast<T>(File->GetGrfObj(&E));
    }

    std::shared_ptr<TFF1GrfFile> File;
};

// A square with corners at 10 and 50 m, turned from a line into an area by its kind 254. The low
// four bits of the first display byte carry the style and the high four the width code, so style 3
// is stored as 0x23.
tObjectVarRec areaOf(uint8_t Style, std::array<uint8_t, 3> SpecDisp = {})
{
    tObjectVarRec a = LineOf({{1000, 1000}, {1000, 5000}, {5000, 5000}, {5000, 1000}}, 6);
    a.Id.Druh = 254;
    a.DispHdr = {uint8_t(Style | 0x20), 11, 5};
    a.SpecDisp = SpecDisp;
    return a;
}

} // namespace ff1convert

// ---- identifier and attributes -----------------------------------------------------------

TEST_F(FF1Convert, TheIdentifierAndTimeComeAcrossWithTheOldSpecifKept)
{
    tObjectVarRec e = LineOf({{1000, 2000}, {3000, 4000}}, 17, 9);
    e.Id.Specif = QStringLiteral("A1");
    // 20 May 2012 12:00:00.
    e.DTime = ((32u << 9 | 5u << 5 | 20u) << 16) | (12u << 11);
    e.TextPopis = QByteArrayLiteral("Popis#1");
    const auto line = Convert<TObjLine>(e);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetLevel(), 9);
    EXPECT_EQ(line->GetNumber(), 17);
    // The textual Specif cannot be kept in a number, so its hash takes its place and the text
    // itself goes into the application data.
    EXPECT_EQ(line->GetSpecif(), int32_t(ElfHash(QByteArrayLiteral("A1"))));
    EXPECT_EQ(line->GetAppData(QStringLiteral("OldSpecif")), QStringLiteral("A1"));
    // Three digits for the length and then for each character code: 002 for two characters, 065
    // for A and 049 for 1.
    EXPECT_EQ(line->GetAppData(QStringLiteral("SavedFFSpecif")), QStringLiteral("002065049"));
    EXPECT_EQ(line->GetStore1(), 255);
    // The packed date counts years from 1980, so 32 means 2012. The month starts at bit 5 and the
    // day at bit 0 of the upper half, the hour at bit 11 of the lower half.
    EXPECT_DOUBLE_EQ(line->GetCreationTime(), EncodeDateTime(2012, 5, 20, 12, 0, 0, 0));
    // The # of the stored description is dropped from the label.
    EXPECT_EQ(line->GetLabelText(0), QStringLiteral("Popis1"));
    EXPECT_EQ(line->GetIdtHistory().size(), 1);
}

TEST_F(FF1Convert, DataInTheDescriptionIsKeptAsNumbersWithTheMinimalHeight)
{
    tObjectVarRec e = LineOf({{1000, 2000}, {3000, 4000}});
    e.SetStatusBit(ff1sbDescriptionData, true);
    e.SetStatusBit(ff1sbMinHeight, true);
    e.TextPopisData = QByteArray(16, '\0');
    // 1250 cm as the first four bytes.
    put32(e.TextPopisData, 0, 1250);
    const auto line = Convert<TObjLine>(e);
    ASSERT_TRUE(line);
    // 1250 is 0x04E2, stored low byte first as 226 and 4. All 16 bytes are listed, the zeros too.
    EXPECT_EQ(line->GetAppData(QStringLiteral("OldTextDesc")), QStringLiteral("226;4;0;0;0;0;0;0;0;0;0;0;0;0;0;0"));
    // 1250 cm are 12.5 m, kept as the whole number 13.
    EXPECT_EQ(line->GetAppData(QStringLiteral("minZ")), QStringLiteral("13"));
    // With the data bit set, the description holds bytes and no text, so there must be no label
    // made from them.
    EXPECT_TRUE(line->GetLabelText(0).isEmpty());
}

TEST_F(FF1Convert, TheGlobalIdentifierComesFromTheFirstTwoLinks)
{
    tObjectVarRec e = LineOf({{1000, 2000}, {3000, 4000}});
    e.SetStatusBit(ff1sbExtDB, true);
    e.TablExtDB[0] = {1, 5};
    e.TablExtDB[1] = {2, 3};
    const auto line = Convert<TObjLine>(e);
    ASSERT_TRUE(line);
    // The second number of each link counts: 5 from the first link fills the low 32 bits, 3 from
    // the second the high ones. The cast to 64 bits is needed, as shifting a 32-bit one by 32
    // places is undefined.
    EXPECT_EQ(line->GetGid(), 3 * (int64_t(1) << 32) + 5);
}

// ---- lines -------------------------------------------------------------------------------

TEST_F(FF1Convert, AMarkedPointStartsANewPart)
{
    // The negative pair only marks the start of a part. Its point is still (3, 3), and it belongs
    // to the new part, not to the end of the previous one.
    const auto line = Convert<TObjLine>(LineOf({{100, 100}, {200, 200}, {-300, -300}, {400, 400}}));
    ASSERT_TRUE(line);
    ASSERT_EQ(line->GetElementCount(), 2);
    EXPECT_EQ(line->GetElement(0), (TDynCoordFArray{{1, 1}, {2, 2}}));
    EXPECT_EQ(line->GetElement(1), (TDynCoordFArray{{3, 3}, {4, 4}}));
    const TLineDisplay d = line->GetDisplay();
    EXPECT_EQ(d.LineMode, dmStandard);
}

// The low digit of 0x57 is the style 7. Three stored points become four, the last equal to the
// first.
TEST_F(FF1Convert, StyleSevenIsACustomLineClosedOnItsFirstPoint)
{
    tObjectVarRec e = LineOf({{100, 100}, {500, 100}, {500, 500}});
    e.DispHdr = {0x57, 12, 3};
    const auto line = Convert<TObjLine>(e);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetElement(0), (TDynCoordFArray{{1, 1}, {1, 5}, {5, 5}, {1, 1}}));
    const TLineDisplay d = line->GetDisplay();
    EXPECT_EQ(d.LineMode, dmCustom);
    // The stored pattern counts from 0 and definitions from 1, so 3 becomes 4. The same step of
    // one appears with areas, arcs and special points below.
    EXPECT_EQ(d.CustomDefNumber, 4);
    EXPECT_EQ(d.LineDashStyle, dsSolid);
    // The width code 5 in the high digit has no effect on a custom line, which stays at one pixel.
    EXPECT_EQ(d.LineWidth, (TMapSize{1, muPixel}));
    EXPECT_EQ(d.LineColor, 12);
}

// 0x32 splits into width code 3, which gives 3 + 1 = 4 pixels, and style 2, which gives the
// dash-dot line.
TEST_F(FF1Convert, AStandardLineTakesItsWidthAndDashFromTheDisplayBytes)
{
    tObjectVarRec e = LineOf({{100, 100}, {500, 100}});
    e.DispHdr = {0x32, 7, 3};
    const auto line = Convert<TObjLine>(e);
    ASSERT_TRUE(line);
    const TLineDisplay d = line->GetDisplay();
    EXPECT_EQ(d.LineWidth, (TMapSize{4, muPixel}));
    EXPECT_EQ(d.LineDashStyle, dsDashDot);
    EXPECT_EQ(d.LineOpacity, 255);
}

TEST_F(FF1Convert, LinesThatAreNoneGiveNothing)
{
    tObjectVarRec negative = LineOf({{100, 100}, {500, 100}});
    // The line is sound except for this limit, so the limit alone makes the conversion give
    // nothing.
    negative.Meze.Xp = 0;
    EXPECT_FALSE(File->GetGrfObj(&negative));
    tObjectVarRec deleted = LineOf({{100, 100}, {500, 100}});
    deleted.Stav = 255;
    EXPECT_FALSE(File->GetGrfObj(&deleted));
    // A street-network line whose section number equals its number.
    tObjectVarRec street = LineOf({{100, 100}, {500, 100}}, 0);
    street.Id.Druh = 249;
    street.Id.Specif = QString();
    // Computes the section number of an empty Specif and uses it as the number, which is the case
    // that gives no object. With 5 the same record converts, and the 5 lands in the second store.
    street.Id.Cislo = FF1StreetSpecif(QString());
    EXPECT_FALSE(File->GetGrfObj(&street));
    street.Id.Cislo = 5;
    const auto kept = Convert<TObjLine>(street);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetStore2(), 5);
    EXPECT_EQ(kept->GetStore1(), kept->GetSpecif());
    // A null record is accepted and gives no object.
    EXPECT_FALSE(File->GetGrfObj(nullptr));
}

// ---- areas -------------------------------------------------------------------------------

namespace ff1convert {
// One row of the display table: the style and its three extra bytes go in, the remaining fields
// are expected. Dash, OutlineWidth and Hatch are compared only for the standard mode, and the
// colours only where there is an outline or a filling.
struct TFF1AreaCase
{
    const char* Name;
    uint8_t Style;
    std::array<uint8_t, 3> SpecDisp;
    tDisplayMode Outline;
    tDisplayMode Filling;
    TMCDashStyle Dash;
    TPaletteColor OutlineColor;
    double OutlineWidth;
    // Compared as a number with the hatch style; it equals the stored pattern 5 without the step
    // of one that custom definitions take.
    int Hatch;
    TPaletteColor FillColor;
};
// The test framework finds this by the namespace of the argument, so it must stay beside the type.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const TFF1AreaCase& C, std::ostream* Os) { *Os << C.Name; }
} // namespace ff1convert

class FF1AreaDisplay : public FF1Convert, public testing::WithParamInterface<TFF1AreaCase>
{
};

// Width code 2 (0x20 in SpcTyp), colour 11, pattern 5; c2 = 3, c2h = 1.
TEST_P(FF1AreaDisplay, EachStyleCodeGivesItsOutlineAndFilling)
{
    const TFF1AreaCase& c = GetParam();
    const auto area = Convert<tObjArea>(areaOf(c.Style, c.SpecDisp));
    ASSERT_TRUE(area);
    const TAreaDisplay d = area->GetDisplay();
    EXPECT_EQ(d.OutlineMode, c.Outline);
    EXPECT_EQ(d.FillingMode, c.Filling);
    if (c.Outline == dmStandard) {
        EXPECT_EQ(d.OutlineDashStyle, c.Dash);
        EXPECT_EQ(d.OutlineWidth, (TMapSize{c.OutlineWidth, muPixel}));
    }
    if (c.Outline != dmNone) {
        EXPECT_EQ(d.OutlineColor, c.OutlineColor);
    }
    if (c.Outline == dmCustom) {
        // Pattern 5 counted from 1.
        EXPECT_EQ(d.CustomOutlineDefNumber, 6);
    }
    if (c.Filling == dmStandard) {
        EXPECT_EQ(int(d.FillingHatchStyle), c.Hatch);
    }
    if (c.Filling == dmCustom) {
        EXPECT_EQ(d.CustomFillingDefNumber, 6);
    }
    if (c.Filling != dmNone) {
        EXPECT_EQ(d.FillingFgColor, c.FillColor);
    }
    // Checked outside the conditions, so it holds for rows without a filling as well.
    EXPECT_EQ(d.FillingHatchSize, (TMapSize{1, muPixel}));
}

// The extra bytes change their role with the style. For style 11 a first byte of 1 adds a filling
// to the custom outline. For 12 and 14 a second byte other than 0 adds a standard outline: 4 gives
// dash-dot, 2 the thick dash. The names become parts of the test names, so they must be unique and
// use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Styles, FF1AreaDisplay,
    testing::Values(TFF1AreaCase{"Fill", 0, {0, 0, 0x13}, dmNone, dmStandard, dsSolid, 0, 1, 5, 11},
                    TFF1AreaCase{"FillOutline3", 1, {0, 0, 0x13}, dmStandard, dmStandard, dsSolid, 18, 3, 5, 11},
                    TFF1AreaCase{"FillDash", 3, {0, 0, 0x13}, dmStandard, dmStandard, dsThickDash, 18, 4, 5, 11},
                    TFF1AreaCase{"Outline3", 6, {0, 0, 0x13}, dmStandard, dmNone, dsThickDash, 18, 3, 0, 0},
                    TFF1AreaCase{"OutlineDot", 9, {0, 0, 0x13}, dmStandard, dmNone, dsThickDot, 18, 4, 0, 0},
                    TFF1AreaCase{"CustomOutline", 11, {0, 0, 0x13}, dmCustom, dmNone, dsSolid, 18, 1, 0, 0},
                    TFF1AreaCase{"CustomOutlineFill", 11, {1, 0, 0x13}, dmCustom, dmStandard, dsSolid, 18, 1, 5, 11},
                    TFF1AreaCase{"CustomFill", 12, {30, 0, 0x13}, dmNone, dmCustom, dsSolid, 0, 1, 0, 11},
                    TFF1AreaCase{"CustomFillOutline", 12, {30, 4, 0x13}, dmStandard, dmCustom, dsDashDot, 18, 4, 0, 11},
                    TFF1AreaCase{"CustomBoth", 13, {30, 0, 0x13}, dmCustom, dmCustom, dsSolid, 18, 1, 0, 11},
                    TFF1AreaCase{"CustomFillTurned", 14, {30, 0, 0x13}, dmNone, dmCustom, dsSolid, 0, 1, 0, 11},
                    TFF1AreaCase{"CustomFillTurnedOutline", 14, {30, 2, 0x13}, dmStandard, dmCustom, dsThickDash, 18, 4,
                              0, 11},
                    TFF1AreaCase{"CustomBothTurned", 15, {30, 0, 0x13}, dmCustom, dmCustom, dsSolid, 18, 1, 0, 11}),
    [](const testing::TestParamInfo<TFF1AreaCase>& I) { return std::string(I.param.Name); });

TEST_F(FF1Convert, ACustomFillingTurnsByItsAngleFromTheFirstSide)
{
    // The first extra byte is the angle in degrees, here 30.
    const auto area = Convert<tObjArea>(areaOf(12, {30, 0, 0}));
    ASSERT_TRUE(area);
    // The first side runs from (Y 10, X 10) to (Y 50, X 10): straight
    // against the east, half a turn from it.
    const double expected = 30 * Pi / 180 + Pi;
    // 30 degrees are 0.5236 and half a turn 3.1416, together 3.6652.
    EXPECT_NEAR(area->GetDisplay().CustomFillingAngle, expected, 1e-5);
}

// Four stored points hold only two distinct ones once neighbouring duplicates go, too few to
// enclose an area.
TEST_F(FF1Convert, AnAreaCollapsingToTwoPointsIsNone)
{
    tObjectVarRec a = LineOf({{1000, 1000}, {1000, 1000}, {5000, 5000}, {5000, 5000}});
    a.Id.Druh = 254;
    EXPECT_FALSE(File->GetGrfObj(&a));
}

// The holes come in as the second argument instead of being looked up in the file. Ring 0 is the
// outline and ring 1 the hole, whose four points shrink to three because the first is repeated.
TEST_F(FF1Convert, HolesGivenBeforehandBecomeFurtherRings)
{
    tObjectVarRec a = areaOf(0);
    a.SetStatusBit(ff1sbHasHoles, true);
    a.SetStatusBit(ff1sbIsHole, true);
    tObjPtrs holes;
    holes << std::make_shared<tObjectVarRec>(LineOf({{2000, 2000}, {2000, 2000}, {2500, 2000}, {2500, 2500}}, 6000));
    const auto area = std::dynamic_pointer_cast<tObjArea>(File->GetGrfObj(&a, holes));
    ASSERT_TRUE(area);
    ASSERT_EQ(area->GetElementCount(), 2);
    EXPECT_EQ(area->GetElement(1).size(), 3) << "duplicates removed";
    EXPECT_EQ(area->GetAppData(QStringLiteral("Hole")), QStringLiteral("1"));
}

// ---- texts, dimensions, arcs -------------------------------------------------------------

namespace ff1convert {

// A header of 29 bytes followed by the characters. It holds the place at 0 and 4, the letter width
// at 12, the degrees at 16, both justification codes at 26 and 27 and the text length at 28. The
// length says 4 although five characters follow, so a reader that takes the rest of the body would
// show itself.
tObjectVarRec rotatedText(uint8_t PosX, uint8_t PosY, uint16_t Degrees)
{
    QByteArray b(29 + 5, '\0');
    put32(b, 0, 10000);
    put32(b, 4, 20000);
    put32(b, 12, 250);
    put16(b, 16, Degrees);
    b[22] = 1;
    b[26] = char(PosX);
    b[27] = char(PosY);
    b[28] = 4;
    std::memcpy(b.data() + 29, "Ulice", 5);
    tObjectVarRec e = WithBody(Entity(251, 2, QString(), 3), b);
    e.DispHdr.Barva = 6;
    return e;
}

} // namespace ff1convert

TEST_F(FF1Convert, ARotatedTextTakesItsPlaceHeightJustificationAndRotation)
{
    const auto text = Convert<TObjText>(rotatedText(1, 3, 90));
    ASSERT_TRUE(text);
    const TTextDisplay d = text->GetDisplay();
    EXPECT_EQ(d.Justification.Horz, jhCenter);
    EXPECT_EQ(d.Justification.Vert, jvTop);
    EXPECT_TRUE(d.FontStyles.Contains(fsBold));
    EXPECT_EQ(d.FontName, QStringLiteral("Arial"));
    // The stored 250 is the width of a letter, 2.5 m. The height is derived from it, so only a
    // lower bound is checked.
    EXPECT_GT(d.Height.Size, 2.5) << "the letter's height exceeds its width";
    EXPECT_EQ(d.Height.Units, muMeter);
    EXPECT_EQ(d.FillingColor, 6);
    const tTextDescription t = text->GetDescription();
    // Four characters as the length byte says, not the five in the body.
    EXPECT_EQ(t.Text, QStringLiteral("Ulic"));
    EXPECT_EQ(t.Origin, TMapCoordF(200, 100));
    // The stored angle turns the other way: 90 degrees become 2 Pi - Pi / 2 = 1.5 Pi.
    EXPECT_NEAR(t.Rotation, 1.5 * Pi, 1e-5);

    const auto bottom = Convert<TObjText>(rotatedText(2, 4, 0));
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->GetDisplay().Justification.Horz, jhRight);
    EXPECT_EQ(bottom->GetDisplay().Justification.Vert, jvBottom);
    EXPECT_NEAR(bottom->GetDescription().Rotation, 0, 1e-5);
    EXPECT_EQ(Convert<TObjText>(rotatedText(0, 1, 0))->GetDisplay().Justification.Vert, jvBaseLine);
}

// Cuts the body inside the 29-byte header. The count is lowered to the same 20, so the record
// agrees with itself and only its shortness is tested.
TEST_F(FF1Convert, ATextBodyShorterThanItsHeaderIsNone)
{
    tObjectVarRec e = rotatedText(0, 0, 0);
    e.BodyObj.truncate(20);
    e.PocetBodu = 20;
    EXPECT_FALSE(File->GetGrfObj(&e));
}

namespace ff1convert {

// Three points as X and Y pairs from 0, the leader distance at 24, the units at 36, the text with
// its length at 38 and the letter height at 81. Turn and Place are varied by the caller; offsets
// not written stay zero.
tObjectVarRec dimensionOf(uint8_t Units, uint8_t Turn, uint8_t Place)
{
    QByteArray b(142, '\0');
    put32(b, 0, 1000), put32(b, 4, 1000);
    put32(b, 8, 5000), put32(b, 12, 1000);
    put32(b, 16, 3000), put32(b, 20, 3000);
    put32(b, 24, 250);
    b[36] = char(Units);
    b[37] = 2;
    putCounted(b, 38, QByteArrayLiteral("12,5"));
    put32(b, 71, 50);
    b[80] = 4;
    put32(b, 81, 300);
    b[85] = char(Turn);
    b[86] = char(Place);
    b[91] = 2;
    b[92] = 9;
    b[98] = 2;
    put32(b, 99, 120);
    return WithBody(Entity(245, 1, QString(), 1), b);
}

} // namespace ff1convert

namespace ff1convert {
struct TFF1UnitCase
{
    const char* Name;
    uint8_t Code;
    TDimensionUnits Units;
};
void PrintTo(const TFF1UnitCase& C, std::ostream* Os) { *Os << C.Name; }
} // namespace ff1convert

class FF1DimensionUnits : public FF1Convert, public testing::WithParamInterface<TFF1UnitCase>
{
};

// Only the units code differs between the cases; the rest of the body is the same valid dimension.
TEST_P(FF1DimensionUnits, EachCodeGivesItsUnits)
{
    const auto dim = Convert<TObjDimension>(dimensionOf(GetParam().Code, 0, 0));
    ASSERT_TRUE(dim);
    EXPECT_EQ(dim->GetUnits(), GetParam().Units);
}

// The codes do not follow the size of the units: 1 is decimetres and 2 centimetres. Codes 4 and 5
// both mean hectometres, and 9, which has no meaning of its own, falls back to metres.
INSTANTIATE_TEST_SUITE_P(Codes, FF1DimensionUnits,
                         testing::Values(TFF1UnitCase{"mm", 0, duMM}, TFF1UnitCase{"dm", 1, duDM}, TFF1UnitCase{"cm", 2, duCM},
                                         TFF1UnitCase{"m", 3, duM}, TFF1UnitCase{"hm4", 4, duhM}, TFF1UnitCase{"hm5", 5, duhM},
                                         TFF1UnitCase{"km", 6, duKM}, TFF1UnitCase{"unknownIsMetres", 9, duM}),
                         [](const testing::TestParamInfo<TFF1UnitCase>& I) { return std::string(I.param.Name); });

TEST_F(FF1Convert, ADimensionTakesItsPointsTextAndPlacement)
{
    const auto dim = Convert<TObjDimension>(dimensionOf(3, 1, 2));
    ASSERT_TRUE(dim);
    EXPECT_EQ(dim->GetPointA(), TMapCoordF(10, 10));
    // Stored as X 5000, Y 1000; the other two points have equal coordinates and would not reveal a
    // missing exchange.
    EXPECT_EQ(dim->GetPointB(), TMapCoordF(10, 50));
    EXPECT_EQ(dim->GetPointC(), TMapCoordF(30, 30));
    // 250 cm become 2.5 m with the sign reversed.
    EXPECT_FLOAT_EQ(dim->GetLeaderDistance(), -2.5f);
    EXPECT_EQ(dim->GetText(), QStringLiteral("12,5"));
    EXPECT_EQ(dim->GetTextPlacement(), dpLeftDown);
    EXPECT_EQ(dim->GetDecimalPlaces(), 2);
    EXPECT_EQ(dim->GetFontHeight(), (TMapSize{3, muMeter}));
    EXPECT_EQ(dim->GetLeaderWidth(), (TMapSize{2, muPixel}));
    EXPECT_EQ(dim->GetLeaderColor(), 9);
    EXPECT_EQ(dim->GetArrowStyle(), TDimensionArrowStyle(0));
    EXPECT_TRUE(dim->GetSkew());
}

namespace ff1convert {

// The centre at 0 and 4, the half-axes at 8 and 12, then rotation, start and sweep as doubles in
// degrees. The closed flag is at 41, the filling colour at 46 and the hatch at 47. SpcTyp carries
// style and width as for lines.
tObjectVarRec arcOf(uint8_t SpcTyp, double Start, double Sweep, uint8_t Closed = 0)
{
    QByteArray b(48, '\0');
    put32(b, 0, 10000), put32(b, 4, 20000);
    put32(b, 8, 300), put32(b, 12, 500);
    putF64(b, 16, 30);
    putF64(b, 24, Start);
    putF64(b, 32, Sweep);
    b[41] = char(Closed);
    b[46] = 7;
    b[47] = 3;
    tObjectVarRec e = WithBody(Entity(246, 1, QString(), 1), b);
    e.DispHdr = {SpcTyp, 8, 1};
    return e;
}

} // namespace ff1convert

TEST_F(FF1Convert, AnArcRunsClockwiseFromNorthInEitherSweep)
{
    const auto arc = Convert<tObjArc>(arcOf(0x21, 0, 90));
    ASSERT_TRUE(arc);
    const TArcDescription d = arc->GetArcDescription();
    // The result counts anticlockwise from the east. A sweep of 90 clockwise from north ends in
    // the east, so the arc covers 0 to Pi / 2 and the stored start becomes the end angle.
    EXPECT_NEAR(d.EndAngle, Pi / 2, 1e-9);
    EXPECT_NEAR(d.StartAngle, 0, 1e-9);
    // The half-axes change places like the coordinates: 300 and 500 cm stored give 5 and 3 m.
    EXPECT_NEAR(d.AxisA, 5, 1e-9);
    EXPECT_NEAR(d.AxisB, 3, 1e-9);
    // 30 degrees clockwise, written as the positive angle 330 degrees.
    EXPECT_NEAR(d.Rotation, 2 * Pi - Pi / 6, 1e-9);
    EXPECT_EQ(d.Origin, TMapCoordF(200, 100));
    EXPECT_EQ(arc->GetDisplay().LineWidth, (TMapSize{3, muPixel}));
    EXPECT_EQ(arc->GetDisplay().LineDashStyle, dsThickDash);

    const auto back = Convert<tObjArc>(arcOf(0x01, 0, -90));
    ASSERT_TRUE(back);
    // The sweep of -90 runs from north to the west, Pi / 2 to Pi. Here the stored start stays the
    // start angle.
    EXPECT_NEAR(back->GetArcDescription().StartAngle, Pi / 2, 1e-9);
    EXPECT_NEAR(back->GetArcDescription().EndAngle, Pi, 1e-9);
}

// The first record leaves the closed flag at 0 and still gives an ellipse, with custom outline 1 +
// 1 = 2. The second sets the flag with style 0 and has neither outline nor filling, though the
// colour and hatch bytes are present.
TEST_F(FF1Convert, AClosedOrFilledArcIsAnEllipse)
{
    const auto filled = Convert<tObjEllipse>(arcOf(0x07, 0, 360));
    ASSERT_TRUE(filled);
    const TAreaDisplay d = filled->GetDisplay();
    EXPECT_EQ(d.OutlineMode, dmCustom);
    EXPECT_EQ(d.CustomOutlineDefNumber, 2);
    EXPECT_EQ(d.FillingMode, dmStandard);
    EXPECT_EQ(d.FillingFgColor, 7);
    EXPECT_EQ(int(d.FillingHatchStyle), 3);
    const auto closed = Convert<tObjEllipse>(arcOf(0x00, 0, 360, 1));
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->GetDisplay().OutlineMode, dmNone);
    EXPECT_EQ(closed->GetDisplay().FillingMode, dmNone);
}

// ---- points ------------------------------------------------------------------------------

TEST_F(FF1Convert, ASpecialPointTakesItsDefinitionParametersAndLines)
{
    QByteArray b(78, '\0');
    b[0] = 0;
    // The red component is in the lowest byte.
    put32(b, 1, 0x0000FF);   // red
    put32(b, 5, 0x123456);   // no basic colour
    put32(b, 9, 0x000000);   // black
    putCounted(b, 17, QByteArrayLiteral("Prvni"));
    putCounted(b, 43, QByteArrayLiteral("Treti"));
    put32(b, 69, 10);
    b[73] = 0;
    b[74] = 1;
    b[75] = 1;
    put16(b, 76, 5);
    tObjectVarRec e = WithBody(Entity(247, 1, QString(), 1), b);
    // The point has no place in its body; the expected origin is the first pair of these limits, Y
    // before X.
    e.Meze = {3000, 4000, 2999, 3999};
    const auto point = Convert<TObjPoint>(e);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->GetDefLink(), QStringLiteral("BodSpec"));
    EXPECT_EQ(point->GetDefNumber(), 6);
    // The hash is taken from the name in capitals, while the link keeps its mixed case.
    EXPECT_EQ(point->GetSpecif(), int32_t(ElfHash(QByteArrayLiteral("BODSPEC"))));
    // The bytes between the two texts are zero, and that empty line is left out instead of giving
    // a blank one.
    EXPECT_EQ(point->GetParameter(QStringLiteral("Text")), QStringLiteral("Prvni\r\nTreti"));
    EXPECT_EQ(point->GetParameter(QStringLiteral("FillingOpacity")), QStringLiteral("0"));
    EXPECT_EQ(point->GetParameter(QStringLiteral("FillingColor")), QStringLiteral("0"));
    EXPECT_NE(point->GetParameter(QStringLiteral("OutlineColor")), QStringLiteral("0"));
    EXPECT_EQ(point->GetOrigin(), TMapCoordF(40, 30));
    EXPECT_FLOAT_EQ(point->GetXZoom(), 1.0f);

    b[0] = 3;
    // The assignment yields the stored record, so its address can be passed and the record lives
    // through the call.
    EXPECT_FALSE(File->GetGrfObj(&(e = WithBody(e, b)))) << "an unknown form";
}

TEST_F(FF1Convert, APlacedCellIsLabelledByItsRadix50Name)
{
    QByteArray b(54, '\0');
    // The name is packed into one number, which serves as the definition number and is unpacked
    // again for the label.
    const int32_t def = StrToRadix50(QStringLiteral("ZN1"));
    put32(b, 0, def);
    put32(b, 4, 10000), put32(b, 8, 20000);
    putF64(b, 12, 90);
    putF64(b, 20, 0.5);
    putF64(b, 28, 2);
    put16(b, 52, 4);
    tObjectVarRec e = WithBody(Entity(243, 1, QString(), 1), b);
    e.SetStatusBit(ff1sbCellName, true);
    e.SetStatusBit(ff1sbDescriptionData, true);
    e.TextPopisData = QByteArray(16, '\0');
    // Move (X 150, Y -250) cm, label turned by 45 degrees against the cell.
    e.TextPopisData[0] = char(150);
    e.TextPopisData[3] = char(250 & 0xFF);
    e.TextPopisData[4] = char(0);
    // The move is stored as three bytes per axis, a magnitude with the sign in the top bit of the
    // third byte: 250, 0, 0x80 reads as -250.
    e.TextPopisData[5] = char(0x80);
    // Hundredths of a degree, so 4500 is 45 degrees.
    put32(e.TextPopisData, 6, 4500);
    e.DispHdr.SpcTyp = 8;
    const auto point = Convert<TObjPoint>(e);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->GetDefLink(), QStringLiteral("LINK4"));
    EXPECT_EQ(point->GetDefNumber(), def);
    EXPECT_EQ(point->GetLabelText(0), QStringLiteral("ZN1"));
    EXPECT_NEAR(point->GetRotation(), 1.5 * Pi, 1e-5);
    // The label angle is normalized first, since the same direction may be given with whole turns
    // added.
    EXPECT_NEAR(NormalizeAngle(point->GetLabelRotation(0)), 1.5 * Pi - Pi / 4, 1e-5);
    EXPECT_EQ(point->GetLabelMove(0), TMapCoordF(-2.5, 1.5));
    EXPECT_FLOAT_EQ(point->GetXZoom(), 2.0f);
    // The scales follow the exchange of axes: 2 at offset 28 is the X zoom, while 0.5 at offset 20
    // belongs to Y and is raised to 1.
    EXPECT_FLOAT_EQ(point->GetYZoom(), 1.0f) << "at least 1";
    EXPECT_NE(point->GetCrossOut().Kind, ckNone);
}

TEST_F(FF1Convert, ARasterPointConvertsOnlyOnItsOwn)
{
    tObjectVarRec e = Entity(253, 1, QString(), 1);
    e.Meze = {2001, 3001, 2000, 3000};
    const auto point = Convert<TObjPoint>(e);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->GetOrigin(), TMapCoordF(30, 20));
    // Passing a list, even an empty one, selects another path than leaving the argument out, and
    // there a raster point gives nothing.
    EXPECT_FALSE(File->GetGrfObj(&e, tObjPtrs()));
}

// ---- groups and definitions read from the file -------------------------------------------

TEST_F(FF1Convert, AGroupTakesItsMembersUntilTheFirstMissing)
{
    const tObjectVarRec group = WithBody(Entity(244, 2, QStringLiteral("G"), 7), QByteArray());
    ASSERT_TRUE(File->ObjectInsert(group));
    // A member shares the level and Specif of its group and is numbered from 1000 times the group
    // number: member 2 of group 7 is 7002. Its own kind is replaced by 241, so the description
    // carries the original one as text.
    auto member = [&](int I, const QByteArray& Kind, const tObjectVarRec& Shape) {
        tObjectVarRec m = Shape;
        m.Id = {241, 2, QStringLiteral("G"), 7000 + I};
        m.TextPopis = Kind;
        ASSERT_TRUE(File->ObjectInsert(m));
    };
    member(1, QByteArrayLiteral("255"), LineOf({{1000, 1000}, {2000, 2000}}));
    member(2, QByteArrayLiteral("251"), rotatedText(0, 0, 0));
    // A raster point member is skipped, yet the members go on.
    tObjectVarRec raster = Entity(253, 2, QString(), 1);
    member(3, QByteArrayLiteral("253"), raster);
    member(4, QByteArrayLiteral("254"), areaOf(0));
    // Number 6 follows a gap: it is no member.
    member(6, QByteArrayLiteral("255"), LineOf({{1000, 1000}, {2000, 2000}}));
    IMapObjectPtr obj;
    ASSERT_TRUE(File->ObjectRead(group.Id, obj));
    const auto g = std::dynamic_pointer_cast<tObjGroup>(obj);
    ASSERT_TRUE(g);
    // Members 1, 2 and 4 count. The raster point at 3 is passed over, and the search ends at the
    // missing 5 before it reaches 6.
    EXPECT_EQ(g->GetObjectCount(), 3);
    EXPECT_EQ(g->GetLevel(), 2);
}

TEST_F(FF1Convert, ASharedGroupDefinitionShiftsItsMembersToTheirReferencePoint)
{
    const int32_t number = 15;
    tObjectVarRec def = WithBody(Entity(242, 0, QString(), number), QByteArray());
    def.TextPopis = QByteArrayLiteral("ZNACKA");
    ASSERT_TRUE(File->ObjectInsert(def));
    tObjectVarRec m = LineOf({{11000, 22000}, {12000, 22000}});
    // The member finds its way to the definition by its Specif, which encodes the definition's
    // number, and has its own order as the number.
    m.Id = {240, 0, FF1EncodeNumberSpecif(number), 1};
    m.SetStatusBit(ff1sbDescriptionData, true);
    m.TextPopisData = QByteArray(16, '\0');
    // The original kind, here a line, stands in the first data byte; the reference point follows
    // as X at 1 and Y at 5.
    m.TextPopisData[0] = char(255);
    put32(m.TextPopisData, 1, 10000);
    put32(m.TextPopisData, 5, 20000);
    ASSERT_TRUE(File->ObjectInsert(m));
    IMapObjectPtr obj;
    ASSERT_TRUE(File->ObjectRead(def.Id, obj));
    const auto d = std::dynamic_pointer_cast<tObjPointDef>(obj);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetDefName(), QStringLiteral("ZNACKA"));
    EXPECT_EQ(d->GetNumber(), number);
    EXPECT_EQ(d->GetVersion().ToWord(), 256);
    ASSERT_EQ(d->GetObjectCount(), 1);
    const auto line = std::dynamic_pointer_cast<IObjLine>(d->GetObjects(0));
    ASSERT_TRUE(line);
    // X 11000 - 10000 is 10 m and Y 22000 - 20000 is 20 m, so the first point is (20, 10); the
    // second has X 12000 and gives (20, 20).
    EXPECT_EQ(line->GetElement(0), (TDynCoordFArray{{20, 10}, {20, 20}}));
}

// ---- raster images -----------------------------------------------------------------------

TEST_F(FF1Convert, ARasterImageIsLoadedOnlyFromInsideTheNamedFolder)
{
    karbo::test::TempDir pictures;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(pictures.file(QStringLiteral("mapa.png"))));
    // The name with its length at the start of an 80-byte body, the size as two numbers at 76 and
    // 78. Only the name differs between the calls, so it alone decides whether a picture comes
    // out.
    auto entityNamed = [&](const QByteArray& Name) {
        QByteArray b(80, '\0');
        putCounted(b, 0, Name);
        b[75] = char(64 | 128);
        put16(b, 76, 3);
        put16(b, 78, 2);
        tObjectVarRec e = WithBody(Entity(248, 1, QString(), 1), b);
        e.Meze = {5001, 6001, 5000, 6000};
        return e;
    };
    tObjectVarRec good = entityNamed(QByteArrayLiteral("mapa.png"));
    EXPECT_FALSE(File->GetGrfObj(&good)) << "no folder named";
    File->SetPictureFolder(pictures.path());
    const auto picture = Convert<TObjPicture>(good);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetSrcFileName(), QStringLiteral("mapa.png"));
    // 300 by 200 follows the stored 3 and 2, not the 4 by 3 pixels of the saved image.
    EXPECT_FLOAT_EQ(picture->GetWidth(), 300);
    EXPECT_FLOAT_EQ(picture->GetHeight(), 200);
    EXPECT_EQ(picture->GetOrigin(), TMapCoordF(60, 50));

    // A real image outside the named folder, so its full path is not refused merely because the
    // file is missing.
    QFile outside(Dir.file(QStringLiteral("tajne.png")));
    ASSERT_TRUE(image.save(outside.fileName()));
    // Paths that climb with either slash, a full path, a drive path, a missing file and the folder
    // itself. The drive path ends in mapa.png, which does exist in the folder, so cutting a name
    // down to its last part would wrongly load it.
    for (const QByteArray& name :
         {QByteArrayLiteral("../../etc/passwd"), QByteArrayLiteral("..\\tajne.png"),
          outside.fileName().toUtf8(), QByteArrayLiteral("C:\\mapa.png"), QByteArrayLiteral("chybi.png"),
          QByteArrayLiteral(".")}) {
        tObjectVarRec bad = entityNamed(name);
        EXPECT_FALSE(File->GetGrfObj(&bad)) << name.toStdString();
    }
}
