// The area object: the display section of every version with the older
// hatch codes, attributes by kind, own attributes, the rings with their
// stored and XML forms, measures, clean-up, pile elements and drawing.
#include "support/ImageWindowCanvas.h"
#include "DrawFakes.h"
#include "LineTestSupport.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/base/AreaOps.h"
#include "kernel/base/Polyline.h"
#include "kernel/display/MapInterface.h"
#include "kernel/display/MapProjection.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/objects/PileElement.h"
#include "support/LogCapture.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace areatest {

using namespace objtest;

namespace {

std::shared_ptr<tObjArea> NewArea() { return NewMapObject<tObjArea>(); }

// The using declarations widen access to the two description-line methods, so a test can call them
// on an object that NewMapObject built.
class TInfoArea : public tObjArea
{
public:
    using tObjArea::InfoDescription;
    using tObjArea::InfoDisplay;
};

// The int parameter lets bools, enum values and plain literals be passed without a cast at each
// call.
QByteArray U8(int v) { return U8Field(v); }
QByteArray U16(int v) { return U16Field(v); }

// Every display field away from its default.
TAreaDisplay FullDisplay()
{
    // Paired fields get different values, such as zoom width 1.5 against height 0.5 and move Y
    // 0.25 against move X -0.75, so a reader or writer that swaps two neighbours fails the
    // comparison. The fractions are all exact in binary, so they survive the trip through a 4-byte
    // float unchanged.
    TAreaDisplay d;
    d.OutlineMode = dmCustom;
    d.OutlineDashStyle = dsDash;
    d.OutlineWidth = {0.5, muMeter};
    d.OutlineColor = 3;
    d.OutlineOpacity = 200;
    d.OutlineDashCap = dcRound;
    d.CustomOutlineDefLink = QStringLiteral("L");
    d.CustomOutlineDefNumber = 4;
    d.CustomOutlineZoomWidth = 2;
    d.CustomOutlineZoomLength = 3;
    d.CustomOutlineUnit = muPixel;
    d.CustomOutlineLayout = llFixed;
    d.CustomOutlineOwnAttribs.UseOutlineColor = true;
    d.CustomOutlineOwnAttribs.OutlineColor = 9;
    d.FillingMode = dmStandard;
    d.FillingHatchStyle = hsNet;
    d.FillingHatchSize = {2.5, muMeter};
    d.FillingHatchAngle = 0.25f;
    d.FillingFgColor = 5;
    d.FillingFgOpacity = 100;
    d.FillingBgColor = 6;
    d.FillingBgOpacity = 50;
    d.CustomFillingDefLink = QStringLiteral("H");
    d.CustomFillingDefNumber = 8;
    d.CustomFillingZoomWidth = 1.5f;
    d.CustomFillingZoomHeight = 0.5f;
    d.CustomFillingMoveY = 0.25f;
    d.CustomFillingMoveX = -0.75f;
    d.CustomFillingUnit = muPoint;
    d.CustomFillingAngle = 1.0f;
    d.CustomFillingOwnAttribs.UseFillingOpacity = true;
    d.CustomFillingOwnAttribs.FillingOpacity = 7;
    d.CustomFillingOwnAttribs.TextAdaptation = taOutline;
    return d;
}

QByteArray Own(const TOwnAttribs& a)
{
    // The order is that of the stored form: five one-byte flags first, then the values they
    // govern, then the text adaptation. A value is written even when its flag is off, so the block
    // has the same length for all contents.
    return U8(a.UseOutlineWidth) + U8(a.UseOutlineColor) + U8(a.UseOutlineOpacity) + U8(a.UseFillingColor)
           + U8(a.UseFillingOpacity) + SizeField(a.OutlineWidth.Size, a.OutlineWidth.Units) + U16(a.OutlineColor)
           + U8(a.OutlineOpacity) + U16(a.FillingColor) + U8(a.FillingOpacity) + U8(a.TextAdaptation);
}

QByteArray FullDisplayV7()
{
    const TAreaDisplay d = FullDisplay();
    // Modes, units and caps are mostly written as plain numbers rather than enum names, so
    // renumbering one of those enums breaks the test instead of silently changing the stored form.
    // The leading 7 is the section's own version byte. The filling's move Y comes before its move
    // X.
    return U8(7) + U8(2) + U8(2) + SizeField(0.5, 0) + U16(3) + U8(200) + U8(1) + Utf16Field(QStringLiteral("L"))
           + Int32Field(4) + FloatField(2) + FloatField(3) + U8(2) + U8(1) + Own(d.CustomOutlineOwnAttribs) + U8(1)
           + U8(hsNet) + SizeField(2.5, 0) + FloatField(0.25f) + U16(5) + U8(100) + U16(6) + U8(50)
           + Utf16Field(QStringLiteral("H")) + Int32Field(8) + FloatField(1.5f) + FloatField(0.5f)
           + FloatField(0.25f) + FloatField(-0.75f) + U8(1) + FloatField(1.0f) + Own(d.CustomFillingOwnAttribs);
}

TEST(AreaDisplay, Version7IsWrittenBitExactAndReadBack)
{
    // Writing and reading are checked separately against the same bytes, so an error made alike in
    // both directions can't cancel out.
    auto o = NewArea();
    o->SetDisplay(FullDisplay());
    EXPECT_EQ(DisplaySectionOf(*o), FullDisplayV7());
    auto back = NewArea();
    LoadDisplayOf(*back, FullDisplayV7());
    EXPECT_TRUE(SameAreaDisplay(back->GetDisplay(), FullDisplay()));
    EXPECT_THROW(LoadDisplayOf(*back, U8(8)), EObjectReadError);
    // EXPECT_THROW swallows the exception, so the load is repeated to get at the message. If
    // nothing is thrown here, the check above has already failed.
    try {
        LoadDisplayOf(*back, U8(8));
    } catch (const EObjectReadError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("neznámá verze zobrazovacích atributů (8)"));
    }
}

TEST(AreaDisplay, EveryTruncationReadsWithoutCrash)
{
    // The section is cut at each length from 0 bytes to the whole form, with a new object each
    // time so nothing is left from the previous cut. Only EObjectReadError is caught; another
    // exception would escape and fail the test.
    const QByteArray full = FullDisplayV7();
    int failures = 0;
    for (int n = 0; n <= full.size(); ++n) {
        auto o = NewArea();
        try {
            LoadDisplayOf(*o, full.left(n));
        } catch (const EObjectReadError&) {
            ++failures; // only inside a link's text
        }
    }
    // Both links are one UTF-16 character, two bytes long. A cut that leaves 0 or 1 of those bytes
    // throws, which makes two failures for each link; cuts at other places must read without an
    // exception.
    EXPECT_EQ(failures, 2 + 2);
}

// ---- older versions ----

struct OldCase
{
    const char* name;
    TVersion version;
    // Set on the object before the load, because a version 1 section reads differently in a style
    // definition.
    TGrfDefinition definition;
    QByteArray bytes;
    // Turns a default display into the expected one, so a field it does not touch must still have
    // its default after the load.
    std::function<void(TAreaDisplay&)> expect;
};
// GoogleTest finds this by its name and prints the case name on failure instead of the bytes of
// the struct.
void PrintTo(const OldCase& c, std::ostream* os) { *os << c.name; }

// The object's version, as distinct from the version byte that opens the display section. Most
// cases pass the current one and vary only that byte; the version 0 case passes 0.0 because its
// section has no version byte at all.
const TVersion V14 = CurrentObjectVersion;

// The standard outline of versions 0 to 6 (dash, skip, width, colour,
// opacity, dash cap, skip) and the standard filling (code, size, angle,
// colours and opacities).
QByteArray Outline(int Dash) { return U8(Dash) + U8(0xEE) + SizeField(1, 0) + U16(2) + U8(90) + U8(2) + U8(0xEE); }
// The counterpart of Outline. The 0xEE bytes there must leave no trace here: a reader that forgets
// to skip one shifts the width and everything after it. The dash is a parameter because version 0
// maps its codes, reading 4 as dsThickDot, while code 2 of the later forms reads as dsDash.
void ExpectOutline(TAreaDisplay& d, TMCDashStyle Dash)
{
    d.OutlineMode = dmStandard;
    d.OutlineDashStyle = Dash;
    d.OutlineWidth = {1, muMeter};
    d.OutlineColor = 2;
    d.OutlineOpacity = 90;
    d.OutlineDashCap = dcTriangle;
}
QByteArray Filling(int Code, int FgOpacity = 255)
{
    // Size is 6 pt and angle 0 in each case, so a different size or angle after the load can come
    // only from the hatch code conversion.
    return U8(Code) + SizeField(6.0, 1) + FloatField(0) + U16(4) + U8(FgOpacity) + U16(5) + U8(0);
}
void ExpectFilling(TAreaDisplay& d, TMCHatchStyle Style, double Size, float Angle, int FgOpacity = 255)
{
    // Style, size, angle and foreground opacity are parameters because the conversion may change
    // each of them. For example, code 3 in a version 5 form turns 6 pt at angle 0 into hsSimple,
    // 4.3 pt at 0.7853982 rad (45 degrees). Colours and background opacity pass through unchanged.
    d.FillingMode = dmStandard;
    d.FillingHatchStyle = Style;
    d.FillingHatchSize = {Size, muPoint};
    d.FillingHatchAngle = Angle;
    d.FillingFgColor = 4;
    d.FillingFgOpacity = TOpacity(FgOpacity);
    d.FillingBgColor = 5;
    d.FillingBgOpacity = 0;
}
// Versions 3 to 6: every field; the user parts of versions 4 and up carry
// the own outline colour in place of three unused bytes.
QByteArray AllFields(int Version, int Code)
{
    // The own part takes 4 bytes from version 4 on (flag, two-byte colour, opacity) and 3 bytes
    // before, so reading it by the wrong version displaces all later fields.
    const QByteArray own = Version >= 4 ? U8(1) + U16(11) + U8(12) : U8(0xEE) + U8(0xEE) + U8(0xEE);
    // Both modes are 1, standard, yet the user parts follow all the same: in these versions the
    // fields are present whatever the mode. In version 2 and below only the parts of the modes in
    // force are stored, as the cases further down show. The byte that only versions 4 and up have
    // here is the user line's unit, and the next one is its layout.
    QByteArray b = U8(Version) + U8(1) + Outline(2) + Ansi32Field("Zna") + Int32Field(3) + own + FloatField(2)
                   + FloatField(3) + (Version >= 4 ? U8(2) : QByteArray()) + U8(1) + U8(1) + Filling(Code)
                   + Ansi32Field("Hat") + Int32Field(6) + own + FloatField(4) + FloatField(5);
    // The hatch moves exist from version 5 on, Y first: 0.5 goes to CustomFillingMoveY and 0.75 to
    // CustomFillingMoveX.
    if (Version >= 5)
        b += FloatField(0.5f) + FloatField(0.75f);
    // The unit of the user hatch. It follows the moves where there are any and stands directly
    // after the zooms in version 4.
    if (Version >= 4)
        b += U8(1);
    return b + FloatField(0.125f);
}
void ExpectAll(TAreaDisplay& d, int Version)
{
    // Only the outline and the user parts are set here. The standard filling depends on the hatch
    // code, so each case adds it with ExpectFilling.
    ExpectOutline(d, dsDash);
    d.CustomOutlineDefLink = QStringLiteral("Zna");
    d.CustomOutlineDefNumber = 3;
    d.CustomOutlineZoomWidth = 2;
    d.CustomOutlineZoomLength = 3;
    d.CustomOutlineLayout = llFixed;
    d.CustomFillingDefLink = QStringLiteral("Hat");
    d.CustomFillingDefNumber = 6;
    d.CustomFillingZoomWidth = 4;
    d.CustomFillingZoomHeight = 5;
    d.CustomFillingAngle = 0.125f;
    // A version 3 form has no units or own colours, so those fields must still have their
    // defaults.
    if (Version >= 4) {
        d.CustomOutlineUnit = muPixel;
        d.CustomFillingUnit = muPoint;
        // Both user parts were written from the same four bytes, so both get the same own
        // attributes. The single flag turns on the colour only: opacity 12 is stored, but
        // UseOutlineOpacity stays as it was.
        for (TOwnAttribs* a : {&d.CustomOutlineOwnAttribs, &d.CustomFillingOwnAttribs}) {
            a->UseOutlineColor = true;
            a->OutlineColor = 11;
            a->OutlineOpacity = 12;
        }
    }
    if (Version >= 5) {
        d.CustomFillingMoveY = 0.5f;
        d.CustomFillingMoveX = 0.75f;
    }
}

class AreaDisplayOld : public ::testing::TestWithParam<OldCase>
{};

TEST_P(AreaDisplayOld, ReadsAsTheFormHeldIt)
{
    const OldCase& c = GetParam();
    auto o = NewArea();
    // Must come before the load, since the version 1 reader looks at the definition kind to decide
    // whether the attributes count.
    o->SetDefinition(c.definition);
    LoadDisplayOf(*o, c.bytes, c.version);
    TAreaDisplay expected;
    c.expect(expected);
    const TAreaDisplay got = o->GetDisplay();
    // SameAreaDisplay gives only a yes or no, so the fields most likely to differ are printed with
    // the failure.
    EXPECT_TRUE(SameAreaDisplay(got, expected))
        << "outline " << int(got.OutlineMode) << "/" << int(got.OutlineDashStyle) << " filling "
        << int(got.FillingMode) << "/" << int(got.FillingHatchStyle) << " size " << got.FillingHatchSize.Size
        << " angle " << got.FillingHatchAngle << " opacity " << int(got.FillingFgOpacity) << " link "
        << got.CustomFillingDefLink.toStdString();
}

// The two version 1 cases show the style gate. With a style name in the section, an ordinary
// object keeps its default display although the bytes hold an outline, while a style definition
// takes the attributes. Codes 13 and 16 both become a solid filling with less foreground opacity,
// 255 falling to 128 and 191. Code 3 is converted below version 6 and taken as it stands in
// version 6, where it means hsSimpleDouble and keeps 6 pt and angle 0.
INSTANTIATE_TEST_SUITE_P(
    Versions, AreaDisplayOld,
    ::testing::Values(
        OldCase{"v0_unversioned_dash_mapped", TVersion{0, 0}, gdObject,
                Ansi8Field("") + U8(1) + Outline(4) + U8(0),
                [](TAreaDisplay& d) { ExpectOutline(d, dsThickDot); }},
        OldCase{"v1_style_gate_ordinary", V14, gdObject, U8(1) + Ansi8Field("Les") + U8(1) + Outline(2) + U8(0),
                [](TAreaDisplay&) {}},
        OldCase{"v1_style_gate_style_definition", V14, gdStyle,
                U8(1) + Ansi8Field("Les") + U8(1) + Outline(2) + U8(1) + Filling(3),
                [](TAreaDisplay& d) {
                    // The conversion of code 3 applies in version 1 as well, with the same result
                    // as in version 5.
                    ExpectOutline(d, dsDash);
                    ExpectFilling(d, hsSimple, 4.3, 0.7853982f);
                }},
        OldCase{"v2_none_and_custom_filling", V14, gdObject,
                U8(2) + U8(0) + U8(2) + Ansi32Field("Hat") + Int32Field(6) + U8(0xEE) + U16(0xEEEE) + FloatField(4)
                    + FloatField(5) + FloatField(0.125f),
                [](TAreaDisplay& d) {
                    // The outline mode byte 0 is followed directly by the filling mode, with no
                    // outline fields between them, and mode 2 is followed by the user hatch fields
                    // alone. The three filler bytes after the number are skipped.
                    d.OutlineMode = dmNone;
                    d.FillingMode = dmCustom;
                    d.CustomFillingDefLink = QStringLiteral("Hat");
                    d.CustomFillingDefNumber = 6;
                    d.CustomFillingZoomWidth = 4;
                    d.CustomFillingZoomHeight = 5;
                    d.CustomFillingAngle = 0.125f;
                }},
        OldCase{"v3_every_field_code_13_opacity", V14, gdObject, AllFields(3, 13),
                [](TAreaDisplay& d) {
                    ExpectAll(d, 3);
                    ExpectFilling(d, hsSolid, 6.0, 0, 128);
                }},
        OldCase{"v4_own_colours_and_units", V14, gdObject, AllFields(4, 0),
                [](TAreaDisplay& d) {
                    // Code 0 is already solid, so size, angle and opacity come through unchanged.
                    ExpectAll(d, 4);
                    ExpectFilling(d, hsSolid, 6.0, 0);
                }},
        OldCase{"v5_code_3_converted", V14, gdObject, AllFields(5, 3),
                [](TAreaDisplay& d) {
                    ExpectAll(d, 5);
                    ExpectFilling(d, hsSimple, 4.3, 0.7853982f);
                }},
        OldCase{"v5_code_16_opacity_factor", V14, gdObject, AllFields(5, 16),
                [](TAreaDisplay& d) {
                    ExpectAll(d, 5);
                    ExpectFilling(d, hsSolid, 6.0, 0, 191);
                }},
        OldCase{"v6_code_3_kept", V14, gdObject, AllFields(6, 3),
                [](TAreaDisplay& d) {
                    ExpectAll(d, 6);
                    ExpectFilling(d, hsSimpleDouble, 6.0, 0);
                }}),
    karbo::test::CaseName());

TEST(AreaDisplay, AHatchCodeBeyondTheTableReadsSolidWithAWarning)
{
    // Catches the warning so that its exact text can be compared. An unknown code is not an error:
    // the load goes on, and size and opacity keep their stored values because no conversion is
    // applied.
    karbo::test::LogCapture Log;
    auto o = NewArea();
    LoadDisplayOf(*o, AllFields(5, 60));
    EXPECT_EQ(o->GetFillingHatchStyle(), hsSolid);
    EXPECT_EQ(o->GetFillingHatchSize(), (TMapSize{6.0, muPoint}));
    EXPECT_EQ(o->GetFillingFgOpacity(), 255);
    EXPECT_EQ(Log.Lines(mtWrn),
              QStringList{QStringLiteral("tObjArea: hatch code 60 of an older form is unknown; solid used")});
}

TEST(AreaDisplay, TheConversionTableRows)
{
    // Rows run from 0 to 53. Outside that range the function returns false, and the test does not
    // look at what r then holds. ASSERT guards the good rows, so the checks after a failed lookup
    // don't report stale values.
    TLegacyHatch r{};
    ASSERT_TRUE(LegacyHatchRow(53, r));
    EXPECT_EQ(r.Style, hsRect);
    ASSERT_TRUE(LegacyHatchRow(21, r));
    EXPECT_EQ(r.Style, hs50Width);
    EXPECT_DOUBLE_EQ(r.SizeFactor, 0.3546099290780142);
    EXPECT_EQ(r.Angle, 0.7853982f);
    ASSERT_TRUE(LegacyHatchRow(15, r));
    // An opacity factor is on the scale of 0 to 255, so 204 stands for 80 percent.
    EXPECT_EQ(r.OpacityFactor, 204);
    EXPECT_FALSE(LegacyHatchRow(54, r));
    EXPECT_FALSE(LegacyHatchRow(-1, r));
}

// ---- attributes, description lines, zoom, own attributes ----

using AttrCase = TDisplayAttrCase<TAreaDisplay>;

class AreaAttrGet : public ::testing::TestWithParam<AttrCase>
{};

TEST_P(AreaAttrGet, ReportsTheField)
{
    // The object gets a default display changed only by the case, so an empty setter tests what
    // the default reports.
    auto o = NewArea();
    TAreaDisplay d;
    GetParam().set(d);
    o->SetDisplay(d);
    EXPECT_EQ(o->GetAttributeByKind(GetParam().kind), GetParam().value);
}

// Sizes are reported as text with their unit, and an own attribute not in use reports -1, or "-1
// -" for a width. The own filling opacity case turns on the colour flag only and still expects -1,
// so one own attribute can't borrow the flag of another.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AreaAttrGet,
    ::testing::Values(
        AttrCase{"outline_width", [](TAreaDisplay&) {}, akLineWidth, QStringLiteral("0.6 pt")},
        AttrCase{"hatch_size", [](TAreaDisplay&) {}, akFillingHatchSize, QStringLiteral("6 pt")},
        AttrCase{"own_filling_opacity_by_its_own_flag",
                 [](TAreaDisplay& d) { d.CustomFillingOwnAttribs.UseFillingColor = true; },
                 akFillingCustomOwnFillingOpacity, -1},
        AttrCase{"own_filling_colour_5",
                 [](TAreaDisplay& d) {
                     d.CustomFillingOwnAttribs.UseFillingColor = true;
                     d.CustomFillingOwnAttribs.FillingColor = 5;
                 },
                 akFillingCustomOwnFillingColor, 5},
        AttrCase{"own_width_unused", [](TAreaDisplay&) {}, akFillingCustomOwnOutlineWidth, QStringLiteral("-1 -")},
        AttrCase{"zoom_lock", [](TAreaDisplay&) {}, akFillingCustomZoomLock, true},
        AttrCase{"move_x", [](TAreaDisplay& d) { d.CustomFillingMoveX = -0.5f; }, akFillingCustomMoveX, -0.5},
        AttrCase{"bg_opacity", [](TAreaDisplay&) {}, akFillingBgOpacity, 0}),
    karbo::test::CaseName());

class AreaAttrSet : public ::testing::TestWithParam<AttrCase>
{};

TEST_P(AreaAttrSet, WritesTheField)
{
    // The object starts at its defaults and the whole display is compared afterwards, so a setter
    // that also changes some other field fails too.
    auto o = NewArea();
    o->SetAttributeByKind(GetParam().kind, GetParam().value);
    TAreaDisplay expected;
    GetParam().set(expected);
    EXPECT_TRUE(SameAreaDisplay(o->GetDisplay(), expected));
}

// Text input is taken leniently. A size with no blank between number and unit, such as "3", gives
// 0 m rather than 3 of some unit, and an unreadable angle leaves the default. For an own colour,
// -1 means not in use and leaves the flag off, while 5 sets both the flag and the colour.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AreaAttrSet,
    ::testing::Values(
        AttrCase{"outline_width_px", [](TAreaDisplay& d) { d.OutlineWidth = {2.5, muPixel}; }, akLineWidth,
                 QStringLiteral("2.5 px")},
        AttrCase{"hatch_size_without_blank", [](TAreaDisplay& d) { d.FillingHatchSize = {0, muMeter}; },
                 akFillingHatchSize, QStringLiteral("3")},
        AttrCase{"own_outline_colour_minus_one", [](TAreaDisplay&) {}, akLineCustomOwnOutlineColor, -1},
        AttrCase{"own_outline_colour_5",
                 [](TAreaDisplay& d) {
                     d.CustomOutlineOwnAttribs.UseOutlineColor = true;
                     d.CustomOutlineOwnAttribs.OutlineColor = 5;
                 },
                 akLineCustomOwnOutlineColor, 5},
        AttrCase{"hatch_angle_unreadable_default", [](TAreaDisplay&) {}, akFillingHatchAngle, QStringLiteral("x")},
        AttrCase{"zoom_height", [](TAreaDisplay& d) { d.CustomFillingZoomHeight = 2.5f; },
                 akFillingCustomZoomHeight, QStringLiteral("2.5")},
        AttrCase{"move_y_float", [](TAreaDisplay& d) { d.CustomFillingMoveY = 1.25f; }, akFillingCustomMoveY, 1.25}),
    karbo::test::CaseName());

TEST(AreaDisplay, AttrKindsAndExistDisplay)
{
    auto o = NewArea();
    // The sum is 61 kinds, so adding a kind to the area or taking one away needs a change here.
    EXPECT_EQ(o->GetAttrKinds().Count(), 1u + 6u + 13u + 23u + 4u + 14u);
    EXPECT_FALSE(o->GetAttrKinds().Contains(akLineStartCapStyle));
    EXPECT_FALSE(o->EntityExist(dynDisplay));
    // A link alone, with both modes untouched, is enough for the display section to count as
    // present.
    o->SetCustomFillingDefLink(QStringLiteral("x"));
    EXPECT_TRUE(o->EntityExist(dynDisplay));
    // Needed before the next check, which the link set above would otherwise satisfy by itself. A
    // default-built TOwnAttribs differs from the own attributes a new area has, so setting it
    // makes the section exist.
    o->ClearDisplay();
    o->SetCustomFillingOwnAttribs(TOwnAttribs());
    EXPECT_TRUE(o->EntityExist(dynDisplay)) << "the default own attributes are opaque, 1 px";
}

TEST(AreaDisplay, InfoDisplayLines)
{
    auto o = NewMapObject<TInfoArea>();
    o->SetDisplay(FullDisplay());
    QStringList info;
    o->InfoDisplay(info);
    // The 45 lines fall into outline (0 to 6), user line (7 to 13), its own attributes (14 to 19),
    // a blank line (20), filling (21 to 29), user hatch (30 to 38) and its own attributes (39 to
    // 44). The index checks below rely on this layout.
    ASSERT_EQ(info.size(), 7 + 7 + 6 + 1 + 9 + 9 + 6);
    EXPECT_EQ(info[0], QStringLiteral("Mód obrysu: uživatelský"));
    // Sizes keep a decimal point, unlike the plain numbers and angles further down, which use a
    // comma.
    EXPECT_EQ(info[3], QStringLiteral("  Šířka obrysu: 0.5 m"));
    EXPECT_EQ(info[6], QStringLiteral("  Tvar pera: kulatý"));
    EXPECT_EQ(info[13], QStringLiteral("  Mapování běžného úseku na čáru: přizpůsobená"));
    EXPECT_EQ(info[15], QStringLiteral("  barva obrysu: 9"));
    EXPECT_EQ(info[20], QString());
    EXPECT_EQ(info[21], QStringLiteral("Mód výplně: standardní"));
    EXPECT_EQ(info[23], QStringLiteral("  Vzorek výplně: 21"));
    // Angles are held in radians and shown in degrees: 0.25 rad is 14.32, shown as 14,3.
    EXPECT_EQ(info[25], QStringLiteral("  Úhel natočení vzorku: 14,3 °"));
    // Move Y is listed as the shift to the left and move X as the shift down, in the order of the
    // stored form.
    EXPECT_EQ(info[35], QStringLiteral("  Posun šrafy doleva: 0,25"));
    EXPECT_EQ(info[36], QStringLiteral("  Posun šrafy dolů : -0,75"));
    EXPECT_EQ(info[38], QStringLiteral("  Natočení šrafy: 57,3 °"));
    // Opacity 7 of 255 is 2.7 percent, rounded to 3.
    EXPECT_EQ(info[43], QStringLiteral("  krytí výplně: 3 %"));
    EXPECT_EQ(info.last(), QStringLiteral("  přizpůsobení textů: obrys a výplň"));
}

TEST(AreaDisplay, ZoomOwnAttribsAndChangeDefs)
{
    auto o = NewArea();
    o->SetOutlineWidth({1, muMeter});
    o->SetFillingHatchSize({2, muMeter});
    o->SetCustomFillingUnit(muPixel);
    // Sizes in metres double, 1 to 2 and 2 to 4. The user line's zoom width doubles too, but that
    // of the user hatch stays at 1 because its unit was set to pixels just before.
    o->ZoomDisplayAttribs(2);
    EXPECT_EQ(o->GetOutlineWidth(), (TMapSize{2, muMeter}));
    EXPECT_EQ(o->GetFillingHatchSize(), (TMapSize{4, muMeter}));
    EXPECT_EQ(o->GetCustomOutlineZoomWidth(), 2.0f);
    EXPECT_EQ(o->GetCustomFillingZoomWidth(), 1.0f);

    TOwnAttribs own;
    own.UseOutlineColor = true;
    own.OutlineColor = 7;
    own.UseFillingColor = true;
    own.FillingColor = 8;
    // A hatch takes the outline colour as foreground and the filling colour
    // as background; a solid filling takes the filling colour.
    o->SetFillingMode(dmStandard);
    o->SetFillingHatchStyle(hsNet);
    o->SetOwnAttribs(own);
    EXPECT_EQ(o->GetOutlineColor(), 7);
    EXPECT_EQ(o->GetFillingFgColor(), 7);
    EXPECT_EQ(o->GetFillingBgColor(), 8);
    // A new area is needed because the first one already has background 8. Here the filling colour
    // goes to the foreground and the background stays at 0.
    auto solid = NewArea();
    solid->SetFillingMode(dmStandard);
    solid->SetOwnAttribs(own);
    EXPECT_EQ(solid->GetFillingFgColor(), 8);
    EXPECT_EQ(solid->GetFillingBgColor(), 0);

    QStringList calls;
    bool abort = false;
    // Records only the kind of each definition asked for and leaves the link, number and flag
    // arguments as they came.
    const TChangeDefsCallBack cb = [&](uint8_t Kind, QString&, int32_t&, void*, bool&) {
        calls << QString::number(Kind);
    };
    // Neither mode is custom yet, so there is no user definition to offer and the callback must
    // not run. Once both are custom it runs twice, first with 135 for the user line and then with
    // 136 for the user hatch.
    o->ChangeDefs(cb, nullptr, abort);
    EXPECT_TRUE(calls.isEmpty());
    o->SetOutlineMode(dmCustom);
    o->SetFillingMode(dmCustom);
    o->ChangeDefs(cb, nullptr, abort);
    EXPECT_EQ(calls, (QStringList{"135", "136"}));
}

// ---- rings ----

const TDynCoordFArray Outer{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
// Runs in the opposite direction to Outer. Both rings are stored open, without repeating the first
// point at the end, so code that needs a closed ring has to add that point.
const TDynCoordFArray Hole{{4, 4}, {6, 4}, {6, 6}, {4, 6}};

TEST(ObjArea, MeasuresOfASquareWithAHole)
{
    auto o = NewArea();
    o->SetElements({Outer, Hole});
    // The hole is subtracted from the area, 100 - 4 = 96, but added to the length, 40 + 8 = 48.
    EXPECT_NEAR(o->AreaSize(), 96, 1e-9);
    EXPECT_NEAR(o->ElementSize(0), 100, 1e-9);
    EXPECT_NEAR(o->AreaLength(), 48, 1e-9);
    EXPECT_NEAR(o->ElementLength(1), 8, 1e-9);
    // A strip covering the first coordinate from -1 to 5. It shares 5 x 10 = 50 with the square,
    // less the 1 x 2 = 2 it shares with the hole, which gives 48 of 96.
    const TLines half{{{-1, -1}, {-1, 11}, {5, 11}, {5, -1}}};
    EXPECT_NEAR(o->InArea(half), 48.0 / 96.0, 1e-9);
    auto other = NewArea();
    other->SetElements(half);
    EXPECT_NEAR(o->Overlap(*other), 0.5, 1e-9);
    auto flat = NewArea();
    // Three points on one line enclose no area. The share is then 0 instead of the result of a
    // division by zero.
    flat->SetElements({{{0, 0}, {0, 5}, {0, 10}}});
    EXPECT_EQ(flat->InArea(half), 0);
    // The basic contour is closed: four stored points plus the first one again.
    EXPECT_EQ(o->BasicContour()[0].size(), 5);
    const TMapRectF r = o->Rect(0);
    EXPECT_EQ(r.P1, TMapCoordF(0, 0));
    EXPECT_EQ(r.P2, TMapCoordF(10, 10));
}

TEST(ObjArea, ClockwiseOrderIsIdempotent)
{
    auto o = NewArea();
    // The same square in both directions. Whichever ring has to be turned, its points then come in
    // the same sequence as the other's, so the two can be compared point by point.
    o->SetElements({Outer, ReverseCoords(Outer)});
    o->ClockwiseOrder();
    const TLines once = o->GetElements();
    EXPECT_EQ(once[0], once[1]);
    EXPECT_GE(AreaSignedSize(once[0]), 0);
    // A second call finds the rings already in order and must not turn them again.
    o->ClockwiseOrder();
    EXPECT_EQ(o->GetElements(), once);
}

TEST(ObjArea, CleanUp)
{
    auto o = NewArea();
    o->SetElements({Outer, Hole});
    o->Reduce(false, 0);
    EXPECT_EQ(o->GetElements(), (TLines{Outer, Hole}));
    // The first ring loses its repeated start and also its closing point, which equals the first,
    // and keeps three points. The second is left with two points, too few for a ring, so it is
    // removed altogether.
    o->SetElements({{{0, 0}, {0, 0}, {0, 10}, {10, 10}, {0, 0}}, {{1, 1}, {1, 1}, {2, 2}}});
    o->RemDuplPoints();
    EXPECT_EQ(o->GetElements(), (TLines{{{0, 0}, {0, 10}, {10, 10}}}));
}

struct RingIndexCase
{
    const char* name;
    std::function<void(tObjArea&)> call;
    // All error lines the call is expected to log, joined with a vertical bar when there are
    // several.
    const char* message;
};
void PrintTo(const RingIndexCase& c, std::ostream* os) { *os << c.name; }

class ObjAreaIndex : public ::testing::TestWithParam<RingIndexCase>
{};

TEST_P(ObjAreaIndex, ShowsItsMessage)
{
    QuietScope quiet;
    karbo::test::LogCapture Log;
    auto o = NewArea();
    // Ring 1 exists but is empty and ring 2 does not exist, so the cases can tell an empty ring
    // from a bad index.
    o->SetElements({Outer, {}});
    GetParam().call(*o);
    EXPECT_EQ(Log.Lines(mtErr).join(u'|'), QString::fromUtf8(GetParam().message));
    // A rejected call reports its message and leaves the rings exactly as they were.
    EXPECT_EQ(o->GetElements(), (TLines{Outer, {}}));
}

// An index equal to the count is already out of range for deleting a point and for inserting a
// ring. GetElementFirstCoord with a bad ring logs two lines, because it asks for the point count
// first and that reports the index itself.
INSTANTIATE_TEST_SUITE_P(
    Operations, ObjAreaIndex,
    ::testing::Values(
        RingIndexCase{"cyclic_coords",
                      [](tObjArea& o) {
                          // Point indices wrap round the ring in both directions. With four
                          // points, -1 gives 3, 4 gives 0, and -9 gives -9 + 12 = 3.
                          EXPECT_EQ(o.GetCoord(0, -1), Outer[3]);
                          EXPECT_EQ(o.GetCoord(0, 4), Outer[0]);
                          EXPECT_EQ(o.GetCoord(0, -9), Outer[3]);
                      },
                      ""},
        RingIndexCase{"coord_of_empty_ring", [](tObjArea& o) { EXPECT_EQ(o.GetCoord(1, 0), TMapCoordF()); },
                      "tObjArea: Index out of bounds in GetCoord (1/0)"},
        RingIndexCase{"coord_delete_at_count", [](tObjArea& o) { o.CoordDelete(0, 4); },
                      "tObjArea: Index out of bounds in DeleteCoord (0/4)"},
        RingIndexCase{"coord_add_bad", [](tObjArea& o) { EXPECT_EQ(o.CoordAdd(2, {}), -1); },
                      "tObjArea: Index out of bounds in CoordAdd (2)"},
        RingIndexCase{"set_last_of_empty", [](tObjArea& o) { o.SetElementLastCoord(1, {1, 1}); },
                      "tObjArea: Element is empty in SetElementLastCoord (1)"},
        RingIndexCase{"first_of_bad_ring", [](tObjArea& o) { o.GetElementFirstCoord(5); },
                      "tObjArea: Index out of bounds in GetCoordCount (5)|"
                      "tObjArea: Element is empty in GetElementFirstCoord (5)"},
        RingIndexCase{"set_coord_count", [](tObjArea& o) { o.SetCoordCount(0, -2); },
                      "tObjArea: Index out of bounds in SetCoordCount (0/-2)"},
        RingIndexCase{"element_insert_at_count", [](tObjArea& o) { o.ElementInsert(2, Hole); },
                      "tObjArea: Index out of bounds in ElementInsert (2)"}),
    karbo::test::CaseName());

TEST(ObjArea, RingResults)
{
    auto o = NewArea();
    // ElementAdd returns the index of the new ring, whereas CoordAdd returns the point count after
    // adding: the ring had three points, so the result is 4.
    EXPECT_EQ(o->ElementAdd(Outer.mid(0, 3)), 0);
    EXPECT_EQ(o->CoordAdd(0, Outer[3]), 4);
    // Inserting a point at the count appends it, while ElementInsert rejects a ring at the count.
    o->CoordInsert(0, 4, {5, 5});
    EXPECT_EQ(o->GetElementLastCoord(0), TMapCoordF(5, 5));
    o->SetCoord(0, -1, {6, 6});
    EXPECT_EQ(o->GetElement(0).last(), TMapCoordF(6, 6));
}

// ---- stored forms ----

TEST(ObjArea, DescriptionRoundTripsAndOlderForms)
{
    auto o = NewArea();
    // The extra 0.0004 m is finer than the stored form can hold, so it must come back as exactly
    // 100.
    o->SetElements({{{100.0004, 200}, {110, 200}, {110, 210}}, Hole});
    const QByteArray bytes = DescriptionSectionOf(*o);
    EXPECT_EQ(bytes.left(5), U8(1) + U16(2) + U16(3));
    // Version byte, ring count, then for each ring its point count and 8 bytes a point: three
    // points take 24 bytes and four take 32, 63 in all.
    EXPECT_EQ(bytes.size(), 1 + 2 + 2 + 24 + 2 + 32);
    auto back = NewArea();
    LoadDescriptionOf(*back, bytes);
    EXPECT_EQ(back->GetElements(), (TLines{{{100, 200}, {110, 200}, {110, 210}}, Hole}));
    auto v0 = NewArea();
    // The oldest form has no version byte and carries one extra byte after the ring count, which
    // must not reach the result. The object version 0.0 is what selects this reading.
    LoadDescriptionOf(*v0, U16(1) + U8(0x55) + U16(1) + PointField(3, 4), TVersion{0, 0});
    EXPECT_EQ(v0->GetElements(), (TLines{{{3, 4}}}));
    // Two ways to fail: a version above the known one, and a count of 60000 rings with no data
    // behind it, which must throw rather than yield empty rings.
    EXPECT_THROW(LoadDescriptionOf(*v0, U8(2) + U16(0)), EObjectReadError);
    EXPECT_THROW(LoadDescriptionOf(*v0, U8(1) + U16(60000)), EObjectReadError);
}

TEST(ObjArea, XmlRoundTripAndUnknownVersion)
{
    karbo::test::LogCapture Log;
    auto o = NewArea();
    o->SetElements({Outer, Hole});
    const IXmlNodePtr node = TXmlNode::Create(QStringLiteral("grf-object"));
    o->SaveDescription(node);
    auto back = NewArea();
    back->LoadDescription(node);
    EXPECT_EQ(back->GetElements(), o->GetElements());
    // Changes the saved tree in place, so only the version differs from the form that was just
    // read successfully.
    node->Find(QStringLiteral("description"))->Find(QStringLiteral("ver"))->SetValue(3);
    auto other = NewArea();
    other->LoadDescription(node);
    // Unlike the binary reader, the XML reader does not throw on an unknown version: it logs an
    // error and leaves the object without rings. As the log has been captured from the start, the
    // single line also shows that the good round trip reported nothing.
    EXPECT_EQ(other->GetElementCount(), 0);
    EXPECT_EQ(Log.Lines(mtErr), QStringList{QStringLiteral("tObjArea: LoadDescription - unknown XML version")});
}

TEST(ObjArea, PileElementsAndFactory)
{
    auto o = NewArea();
    o->SetLevel(5);
    o->SetElements({Outer, Hole});
    o->SetFillingMode(dmStandard);
    o->SetFillingHatchStyle(hsNet);
    o->SetOutlineColor(3);
    // One area element holding both rings comes first, then one line element for each ring's
    // outline. The line elements take the outline colour and the object's level, and their points
    // are closed.
    const TPileElements piles = o->AsPileElements();
    ASSERT_EQ(piles.size(), 3);
    auto* area = dynamic_cast<TPileArea*>(piles[0].get());
    // Fatal on purpose, since the pointer is used straight after.
    ASSERT_TRUE(area);
    EXPECT_EQ(area->GetHatchStyle(), hsNet);
    EXPECT_EQ(area->GetDescription().size(), 2);
    for (int i = 1; i < 3; ++i) {
        auto* line = dynamic_cast<TPileLine*>(piles[i].get());
        ASSERT_TRUE(line);
        EXPECT_EQ(line->GetColor(), 3);
        EXPECT_EQ(line->GetLevel(), 5);
        const TDynCoordFArray d = line->GetDescription();
        EXPECT_EQ(d.first(), d.last()) << "closed";
    }
    // The class registration comes before the factory is asked for kind 3.
    RegisterGrfObjectClasses();
    EXPECT_EQ(CreateMapObjectByKind(3)->ClassName(), QStringLiteral("tObjArea"));
}

// ---- drawing ----

constexpr uint32_t Black = 0xFF000000u, Red = 0xFFFF0000u, Green = 0xFF00FF00u, Blue = 0xFF0000FFu;
// Both differ slightly from plain white and plain red, so a background or error colour in the
// results can't be mistaken for an ordinary one.
constexpr uint32_t Background = 0xFFFFFFF0u, ErrorRed = 0xFFEE0011u;
const TMapCoordF Centre(1000, 1000);

// Records fills and outlines with the brush or pen in force.
class TAreaCanvas : public karbo::test::TImageWindowCanvas
{
public:
    explicit TAreaCanvas(QImage* Image) : TImageWindowCanvas(Image)
    {
        // Set before any drawing, so that erasing and the fallback for missing definitions give
        // colours the tests can name.
        SetBkColor(Background);
        SetErrorColor(ErrorRed);
        // At 25.4 dots per inch a pixel is 1 mm, and at 1:1000 that makes 1 m on the map, so the
        // 200-pixel image shows 900 to 1100 in both directions. PixelAt of the fixture must use
        // the same values.
        Projection()->SetProjection(25.4, Centre, 1000, 0);
    }
    void FillPolygons(const TLines& Lines) override
    {
        // Noted before the base class paints, with the ring count and the brush colour as eight
        // hex digits. Skipped while FillPolygon is running, which would otherwise be recorded
        // twice.
        if (!InFill)
            Calls << QStringLiteral("fills %1 %2").arg(Lines.size()).arg(Brush()->FgColor(), 8, 16, QLatin1Char('0'));
        TMapCanvasGdi::FillPolygons(Lines);
    }
    void FillPolygon(const TDynCoordFArray& Ring) override
    {
        Calls << QStringLiteral("fill %1").arg(Brush()->FgColor(), 8, 16, QLatin1Char('0'));
        // The canvas fills one ring as a set of one.
        InFill = true;
        TMapCanvasGdi::FillPolygon(Ring);
        InFill = false;
    }
    void DrawPolygons(const TLines& Lines) override
    {
        Calls << QStringLiteral("outline %1 %2").arg(Lines.size()).arg(Pen()->Color(), 8, 16, QLatin1Char('0'));
        // Keeps the rings in map coordinates, so a test can check where an outline was drawn as
        // well as its colour.
        Outlines << Lines;
        TMapCanvasGdi::DrawPolygons(Lines);
    }
    QStringList Calls;
    QList<TLines> Outlines;
    bool InFill = false;
};

// Uses the same format as the canvas records, so expected calls can be put together from colour
// constants.
QString Hex(uint32_t c) { return QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0')); }

class AreaDraw : public TDrawServicesTest
{
protected:
    void SetUp() override
    {
        TDrawServicesTest::SetUp();
        // Starting from alpha 0 lets a test tell an unpainted pixel from one painted white or in
        // the background colour.
        Image.fill(Qt::transparent);
    }
    // A 40 m square about the centre with a 10 m hole, green outline, blue
    // solid filling.
    std::shared_ptr<tObjArea> Square()
    {
        auto o = NewArea();
        // Both rings run the same way round, so the hole stays open only if they are filled
        // together as one set and not by their direction.
        o->SetElements({{{980, 980}, {980, 1020}, {1020, 1020}, {1020, 980}},
                        {{995, 995}, {995, 1005}, {1005, 1005}, {1005, 995}}});
        // Colours are palette numbers: the tests expect 2 to come out green and 3 blue.
        o->SetOutlineColor(2);
        o->SetOutlineWidth({2, muPixel});
        o->SetFillingMode(dmStandard);
        o->SetFillingFgColor(3);
        return o;
    }
    QRgb PixelAt(double Y, double X) const
    {
        // Builds its own projection, as the canvas may already be gone when pixels are read.
        // Rounding down picks the pixel that contains the point.
        auto P = TMapProjection::Create(200, 200);
        P->SetProjection(25.4, Centre, 1000, 0);
        const QPointF W = P->TransformR2W(TMapCoordF(Y, X));
        return Image.pixel(int(std::floor(W.x())), int(std::floor(W.y())));
    }
    QImage Image{200, 200, QImage::Format_ARGB32_Premultiplied};
};

TEST_F(AreaDraw, FillingThenOutlineWithTheHoleLeftOpen)
{
    auto o = Square();
    {
        // The inner block ends the canvas before the image is read.
        TAreaCanvas MC(&Image);
        o->DrawBody(MC, Cfg, dmNormal);
        EXPECT_EQ(MC.Calls, (QStringList{QStringLiteral("fills 2 ") + Hex(Blue),
                                         QStringLiteral("outline 2 ") + Hex(Green)}));
    }
    // The first point lies between the hole's edge at 1005 and the outer edge at 1020, the second
    // 5 m inside the hole; both are clear of the 2-pixel outline.
    EXPECT_EQ(PixelAt(1010, 1010), Blue);
    EXPECT_EQ(qAlpha(PixelAt(1000, 1000)), 0) << "the hole stays unpainted";
}

struct ModeCase
{
    const char* name;
    TDrawMode mode;
    // Applied to the finished square just before drawing, so it can override what Square has set.
    std::function<void(tObjArea&)> set;
    QStringList calls;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

// AreaDraw is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class AreaDrawModes : public AreaDraw, public ::testing::WithParamInterface<ModeCase>
{};

TEST_P(AreaDrawModes, CallsByMode)
{
    Paint->SetUse(true);
    auto o = Square();
    GetParam().set(*o);
    TAreaCanvas MC(&Image);
    o->DrawBody(MC, Cfg, GetParam().mode);
    EXPECT_EQ(MC.Calls, GetParam().calls);
}

const auto Nothing = [](tObjArea&) {};

// Mask fills in black even when the area has no filling, but keeps the outline's own colour. Erase
// uses the background for both steps. Select fills and outlines in one colour, then draws a second
// outline over the first. A missing user hatch falls back to filling ring by ring in the error
// colour, hence two "fill" entries instead of one "fills 2", while a missing user line keeps the
// single outline call and changes only its colour.
INSTANTIATE_TEST_SUITE_P(
    Modes, AreaDrawModes,
    ::testing::Values(
        ModeCase{"mask_fills_black_also_unfilled", dmMask, [](tObjArea& o) { o.SetFillingMode(dmNone); },
                 {"fills 2 ff000000", "outline 2 " + Hex(Green)}},
        ModeCase{"erase_in_the_background", dmErase, Nothing, {"fills 2 " + Hex(Background), "outline 2 " + Hex(Background)}},
        ModeCase{"select_outlines_twice", dmSelect, Nothing,
                 {"fills 2 ff00ffff", "outline 2 ff00ffff", "outline 2 " + Hex(HighlightOutline)}},
        ModeCase{"user_hatch_missing_each_ring_in_error_colour", dmNormal,
                 [](tObjArea& o) { o.SetFillingMode(dmCustom); },
                 {"fill " + Hex(ErrorRed), "fill " + Hex(ErrorRed), "outline 2 " + Hex(Green)}},
        ModeCase{"unfilled_map_layer_area_transparent_fill", dmNormal,
                 [](tObjArea& o) {
                     // On this layer an unfilled area still makes a fill call, with a colour whose
                     // alpha is 0.
                     o.SetFillingMode(dmNone);
                     o.SetLayerType(ltGrf);
                 },
                 {"fills 2 00ffffff", "outline 2 " + Hex(Green)}},
        ModeCase{"unfilled_other_layer_no_fill", dmNormal,
                 [](tObjArea& o) {
                     // On another layer the same unfilled area makes no fill call at all.
                     o.SetFillingMode(dmNone);
                     o.SetLayerType(ltNone);
                 },
                 {"outline 2 " + Hex(Green)}},
        ModeCase{"user_line_missing_in_error_colour", dmNormal, [](tObjArea& o) { o.SetOutlineMode(dmCustom); },
                 {"fills 2 " + Hex(Blue), "outline 2 " + Hex(ErrorRed)}},
        ModeCase{"user_line_on_a_definition_filling_kept", dmNormal,
                 [](tObjArea& o) {
                     // Inside a definition a user line is left out entirely, without the
                     // error-colour fallback, and the filling is drawn as usual.
                     o.SetOutlineMode(dmCustom);
                     o.SetDefinition(gdLineDef);
                 },
                 {"fills 2 " + Hex(Blue)}},
        ModeCase{"user_hatch_on_a_definition_draws_nothing", dmNormal,
                 [](tObjArea& o) {
                     // Here the outline is dropped as well, unlike the user line case, where the
                     // other half of the object is still drawn.
                     o.SetFillingMode(dmCustom);
                     o.SetDefinition(gdHatchDef);
                 },
                 {}},
        ModeCase{"no_rings_nothing", dmNormal, [](tObjArea& o) { o.SetElementCount(0); }, {}}),
    karbo::test::CaseName());

TEST_F(AreaDraw, DefinitionMisuseIsLogged)
{
    karbo::test::LogCapture Log;
    auto o = Square();
    // The same setup as the hatch-on-a-definition case above, which checks that nothing is drawn;
    // this one checks that the reason is logged, and only once.
    o->SetFillingMode(dmCustom);
    o->SetDefinition(gdHatchDef);
    TAreaCanvas MC(&Image);
    o->DrawBody(MC, Cfg, dmNormal);
    EXPECT_EQ(Log.Lines(mtErr), QStringList{QStringLiteral("Uživatelská šrafa nesmí být použita v definici!")});
}

TEST_F(AreaDraw, TheSampleFillsTheCanvasInsetByItsMargins)
{
    // Wide and low, so that the horizontal and vertical margins can be told apart.
    QImage Small(100, 20, QImage::Format_ARGB32_Premultiplied);
    Small.fill(Qt::transparent);
    TAreaCanvas MC(&Small);
    auto o = Square();
    o->DrawSample(MC);
    // One outline call is expected, and its ring has four points: the sample draws a rectangle of
    // its own, not the two rings of the square.
    ASSERT_EQ(MC.Outlines.size(), 1);
    const TDynCoordFArray R = MC.Outlines[0].value(0);
    ASSERT_EQ(R.size(), 4);
    // The canvas's own projection is used, because the fixture's PixelAt assumes a 200 x 200
    // image.
    IMapProjection& P = *MC.Projection();
    // Opposite corners in pixels: 4 in from the left and right (100 - 4 = 96) and 2 from the top
    // and bottom (20 - 2 = 18).
    EXPECT_EQ(P.TransformR2W(R[0]), QPoint(4, 2));
    EXPECT_EQ(P.TransformR2W(R[2]), QPoint(96, 18));
}

} // namespace

} // namespace areatest
