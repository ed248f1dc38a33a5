// The point object: its display and description sections in every stored
// version, the XML description, attributes by kind, description lines,
// parameters, rotation, geometry and transformation.
#include "LineTestSupport.h"
#include "kernel/base/Xml.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/objects/PilePoint.h"

#include <functional>
#include <gtest/gtest.h>
#include <numbers>

namespace objpointtest {

using namespace objtest;

namespace {

constexpr double Pi = std::numbers::pi;

std::shared_ptr<TObjPoint> NewPoint() { return NewMapObject<TObjPoint>(); }

// The two using declarations re-export these members as public, which lets InformationLines call
// them directly on a point without adding any behaviour to it.
class TInfoPoint : public TObjPoint
{
public:
    using TObjPoint::InfoDescription;
    using TObjPoint::InfoDisplay;
};

QByteArray U8(int v) { return U8Field(v); }
QByteArray U16(int v) { return U16Field(v); }

// Builds the own-attribute block in its stored order: the five use flags first, one byte each,
// then the values. A value is written even when its flag is off, so the block keeps its full set
// of fields whichever attributes are in use.
QByteArray Own(const TOwnAttribs& a)
{
    return U8(a.UseOutlineWidth) + U8(a.UseOutlineColor) + U8(a.UseOutlineOpacity) + U8(a.UseFillingColor)
           + U8(a.UseFillingOpacity) + SizeField(a.OutlineWidth.Size, a.OutlineWidth.Units) + U16(a.OutlineColor)
           + U8(a.OutlineOpacity) + U16(a.FillingColor) + U8(a.FillingOpacity) + U8(a.TextAdaptation);
}

// The two zooms differ, so that swapped fields show up in a comparison, and 1.5 and 0.25 are exact
// in a float, so they may be compared with equality. Two of the five use flags are set, which also
// exposes flags written in the wrong order.
tPointDisplay FullDisplay()
{
    tPointDisplay d;
    d.DefLink = QStringLiteral("Značky");
    d.DefNumber = 42;
    d.ZoomWidth = 1.5f;
    d.ZoomHeight = 0.25f;
    d.Units = muPoint;
    d.OwnAttribs.UseOutlineColor = true;
    d.OwnAttribs.OutlineColor = 7;
    d.OwnAttribs.UseFillingOpacity = true;
    d.OwnAttribs.FillingOpacity = 99;
    d.OwnAttribs.TextAdaptation = taOutline;
    return d;
}

TEST(ObjPoint, DisplayVersion8IsWrittenBitExactAndReadBack)
{
    auto p = NewPoint();
    p->SetDisplay(FullDisplay());
    // Put together by hand from field helpers instead of being taken from the object. The reader
    // below gets these same bytes, so a matching mistake in writer and reader cannot cancel itself
    // out.
    const QByteArray expected = U8(8) + Utf16Field(QStringLiteral("Značky")) + Int32Field(42) + FloatField(1.5f)
                                + FloatField(0.25f) + U8(muPoint) + Own(FullDisplay().OwnAttribs);
    EXPECT_EQ(DisplaySectionOf(*p), expected);
    auto back = NewPoint();
    LoadDisplayOf(*back, expected);
    EXPECT_TRUE(SamePointDisplay(back->GetDisplay(), FullDisplay()));
}

TEST(ObjPoint, DescriptionVersion7StoresTheOriginInThousandths)
{
    auto p = NewPoint();
    // The first coordinate is Y and the second X. Each is stored as an unsigned 32-bit count of
    // thousandths: 12.3456 becomes 12345.6 and is rounded to 12346, while 700000.5 becomes
    // 700000500 exactly.
    p->SetOrigin(TMapCoordF(12.3456, 700000.5));
    p->SetRotation(0.5f);
    p->SetYZoom(2);
    p->SetXZoom(-1);
    p->SetSkew(0.125f);
    p->SetParameter(QStringLiteral("text"), QStringLiteral("Ano"));
    // After the origin come rotation, Y zoom, X zoom and skew, then a 32-bit parameter count and
    // each parameter as one name=value text. Y stands before X here, the reverse of the
    // description versions 0 to 2.
    const QByteArray expected = U8(7) + UInt32Field(12346) + UInt32Field(700000500) + FloatField(0.5f) + FloatField(2)
                                + FloatField(-1) + FloatField(0.125f) + Int32Field(1)
                                + Utf16Field(QStringLiteral("text=Ano"));
    EXPECT_EQ(DescriptionSectionOf(*p), expected);
    auto back = NewPoint();
    LoadDescriptionOf(*back, expected);
    // What was rounded away on writing does not come back: 12.3456 returns as 12.346. X had no
    // more than three decimals and returns unchanged.
    EXPECT_DOUBLE_EQ(back->GetOrigin().Y, 12.346);
    EXPECT_DOUBLE_EQ(back->GetOrigin().X, 700000.5);
    EXPECT_EQ(back->GetXZoom(), -1);
    EXPECT_EQ(back->GetParameter(QStringLiteral("text")), QStringLiteral("Ano"));
}

TEST(ObjPoint, ANewPointWritesOnlyItsDescription)
{
    auto p = NewPoint();
    // A point still at its defaults has no display section to store, whereas the description is
    // there from the start because it holds the origin. One changed display value, here the units,
    // is enough to make the display section exist.
    EXPECT_FALSE(p->EntityExist(dynDisplay));
    EXPECT_TRUE(p->EntityExist(dynDescription));
    p->SetUnits(muPixel);
    EXPECT_TRUE(p->EntityExist(dynDisplay));
    // The whole record form reads back.
    p->SetOrigin(TMapCoordF(1000, 2000));
    // SaveToData and LoadFromData carry both sections through one record. The log text is attached
    // to the assertion, so a refused load tells its reason.
    TGrfFileRec rec;
    rec.Idt = TGrfIdt::Make(1, 3, 0, 5);
    p->SaveToData(rec);
    auto back = NewPoint();
    QString log;
    ASSERT_TRUE(back->LoadFromData(rec, log)) << log.toStdString();
    EXPECT_EQ(back->GetUnits(), muPixel);
    EXPECT_EQ(back->GetOrigin(), TMapCoordF(1000, 2000));
}

TEST(ObjPoint, UnknownVersionsNameTheSection)
{
    auto p = NewPoint();
    try {
        // Versions 9 and 8 are each one above the version the object writes for that section. FAIL
        // leaves the test function by returning, so the handler below does not swallow it, and a
        // load that accepts the version cannot pass unnoticed.
        LoadDisplayOf(*p, U8(9));
        FAIL();
    } catch (const EObjectReadError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("neznámá verze zobrazovacích atributů (9)"));
    }
    try {
        LoadDescriptionOf(*p, U8(8));
        FAIL();
    } catch (const EObjectReadError& e) {
        // The two sections have different texts, and both carry the number that was read, so a
        // message in a log identifies the section as well as the version.
        EXPECT_EQ(e.Message(), QStringLiteral("neznámá verze popisu tvaru (8)"));
    }
}

// ---- older display versions ----

struct OldDisplay
{
    const char* name;
    // Set on the point before loading, because the same bytes are read differently for an ordinary
    // object and for a style.
    TGrfDefinition definition;
    QByteArray bytes;
    std::function<void(TObjPoint&)> expect;
    // Defaults to the current object version, so a row names it just when the bytes start without
    // a version byte, as in v0_unversioned_object.
    TVersion version = CurrentObjectVersion;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name. Without it
// a failing case would be shown as a dump of the struct's raw bytes.
void PrintTo(const OldDisplay& c, std::ostream* os) { *os << c.name; }

class PointOldDisplay : public ::testing::TestWithParam<OldDisplay>
{};

TEST_P(PointOldDisplay, Reads)
{
    auto p = NewPoint();
    // Has to precede the load: for version 6 the definition decides whether the two stored factors
    // go to the Y and X zooms or to the display zooms.
    p->SetDefinition(GetParam().definition);
    // Values a zoom reset puts back.
    p->SetZoomWidth(3);
    p->SetZoomHeight(4);
    p->SetUnits(muPixel);
    LoadDisplayOf(*p, GetParam().bytes, GetParam().version);
    GetParam().expect(*p);
}

// Holds for versions that store no zooms. The test loads over 3, 4 and pixels, so finding 1, 1 and
// metres proves that the reader put the defaults back and did not just leave the values alone.
void ExpectZoomReset(TObjPoint& p)
{
    EXPECT_EQ(p.GetZoomWidth(), 1.0f);
    EXPECT_EQ(p.GetZoomHeight(), 1.0f);
    EXPECT_EQ(p.GetUnits(), muMeter);
}

// Strings of the older sections. In the display rows the parameters change from Short to Long at
// version 4 and the link at version 5; the current version uses UTF-16 fields for the link.
QByteArray Short(const char* t) { return Ansi8Field(QByteArray(t)); }
QByteArray Long(const char* t) { return Ansi32Field(QByteArray(t)); }

// Shared by the rows with and without a version byte, which must give the same point. An empty
// style name lets the reader go on to the link, the number and the parameters, the latter preceded
// by a 16-bit count.
const auto Version0Open = [](TObjPoint& p) {
    EXPECT_EQ(p.GetStyle(0), QString());
    EXPECT_EQ(p.GetDefLink(), QStringLiteral("Ln"));
    EXPECT_EQ(p.GetDefNumber(), 7);
    EXPECT_EQ(p.Parameters(), (QStringList{QStringLiteral("a=1"), QStringLiteral("b=2")}));
    ExpectZoomReset(p);
};

TCrossKind CrossOf(TObjPoint& p) { return p.GetCrossOut().Kind; }

// The rows show how the layout grew. Version 0 has style name, link, number and parameters;
// version 1 adds an own-attribute type byte and version 2 a cross-out byte, both before the
// parameters. Version 5 has neither style name nor parameters. Version 6 puts two factors, units
// and skew before the two type bytes, and version 7 keeps all of these but the skew.
INSTANTIATE_TEST_SUITE_P(
    Versions, PointOldDisplay,
    ::testing::Values(
        OldDisplay{"v0_gate_open", gdObject,
                   U8(0) + Short("") + Short("Ln") + Int32Field(7) + U16(2) + Short("a=1") + Short("b=2"),
                   Version0Open},
        OldDisplay{"v0_unversioned_object", gdObject,
                   Short("") + Short("Ln") + Int32Field(7) + U16(2) + Short("a=1") + Short("b=2"), Version0Open,
                   TVersion{0, 0}},
        OldDisplay{"v0_style_closes_the_gate", gdObject, U8(0) + Short("Styl") + Short("Ln") + Int32Field(7),
                   [](TObjPoint& p) {
                       // For an ordinary object a style name that is not empty ends the reading.
                       // The link Ln and the number 7 do follow in the bytes, yet the point keeps
                       // an empty link and number 0.
                       EXPECT_EQ(p.GetStyle(0), QStringLiteral("Styl"));
                       EXPECT_EQ(p.GetDefLink(), QString());
                       EXPECT_EQ(p.GetDefNumber(), 0);
                       ExpectZoomReset(p);
                   }},
        OldDisplay{"v0_style_object_reads_past_its_name", gdStyle,
                   U8(0) + Short("Styl") + Short("Ln") + Int32Field(7) + U16(0),
                   [](TObjPoint& p) {
                       // The same leading bytes under a style definition: the name does not stop
                       // the reader here, so number 7 arrives.
                       EXPECT_EQ(p.GetStyle(0), QStringLiteral("Styl"));
                       EXPECT_EQ(p.GetDefNumber(), 7);
                   }},
        OldDisplay{"v1_own_type_1_no_filling", gdObject, U8(1) + Short("") + Short("") + Int32Field(3) + U8(1) + U16(0),
                   [](TObjPoint& p) {
                       // One type byte is expanded into the whole attribute set. Type 1 gives a
                       // filling opacity of 0 and leaves the outline alone, with its flags off and
                       // its opacity at 255.
                       const TOwnAttribs a = p.GetOwnAttribs();
                       EXPECT_EQ(a.FillingOpacity, 0);
                       EXPECT_FALSE(a.UseOutlineWidth);
                       EXPECT_FALSE(a.UseOutlineColor);
                       EXPECT_EQ(a.OutlineOpacity, 255);
                   }},
        OldDisplay{"v1_own_type_2_outline_used", gdObject,
                   U8(1) + Short("") + Short("") + Int32Field(3) + U8(2) + U16(0),
                   [](TObjPoint& p) {
                       // Type 2 has the transparent filling of type 1 and also switches on the own
                       // outline width and colour.
                       const TOwnAttribs a = p.GetOwnAttribs();
                       EXPECT_EQ(a.FillingOpacity, 0);
                       EXPECT_TRUE(a.UseOutlineWidth);
                       EXPECT_TRUE(a.UseOutlineColor);
                       EXPECT_FALSE(a.UseFillingColor);
                   }},
        OldDisplay{"v2_cross_out_1_up", gdObject, U8(2) + Short("") + Short("") + Int32Field(3) + U8(0) + U8(1) + U16(0),
                   [](TObjPoint& p) { EXPECT_EQ(CrossOf(p), ckSimpleUp); }},
        OldDisplay{"v2_cross_out_2_down", gdObject,
                   U8(2) + Short("") + Short("") + Int32Field(3) + U8(0) + U8(2) + U16(0),
                   [](TObjPoint& p) { EXPECT_EQ(CrossOf(p), ckSimpleDown); }},
        OldDisplay{"v2_cross_out_5_cross", gdObject,
                   U8(2) + Short("") + Short("") + Int32Field(3) + U8(0) + U8(5) + U16(1) + Short("x=y"),
                   [](TObjPoint& p) {
                       // Cross-out bytes are codes and not the enum's own values: 1 is up, 2 is
                       // down, 5 gives a cross and 6 gives none. The parameter behind the byte
                       // shows that reading continues at the right place.
                       EXPECT_EQ(CrossOf(p), ckCross);
                       EXPECT_EQ(p.Parameters(), QStringList{QStringLiteral("x=y")});
                   }},
        OldDisplay{"v2_cross_out_6_none", gdObject,
                   U8(2) + Short("") + Short("") + Int32Field(3) + U8(0) + U8(6) + U16(0),
                   [](TObjPoint& p) { EXPECT_EQ(CrossOf(p), ckNone); }},
        OldDisplay{"v3_parameters_after_the_reset", gdObject,
                   U8(3) + Short("") + Short("Ln") + Int32Field(3) + U8(0) + U8(3) + U16(1) + Short("q=1"),
                   [](TObjPoint& p) {
                       EXPECT_EQ(CrossOf(p), ckCross);
                       // The parameter must survive the reset of zooms and units that this version
                       // also performs.
                       EXPECT_EQ(p.Parameters(), QStringList{QStringLiteral("q=1")});
                       ExpectZoomReset(p);
                   }},
        OldDisplay{"v3_style_object_has_no_parameters", gdStyle,
                   U8(3) + Short("") + Short("Ln") + Int32Field(3) + U8(0) + U8(0) + U16(1) + Short("q=1"),
                   [](TObjPoint& p) { EXPECT_TRUE(p.Parameters().isEmpty()); }},
        OldDisplay{"v4_long_parameters", gdObject,
                   U8(4) + Short("") + Short("Ln") + Int32Field(3) + U8(0) + U8(0) + U16(1) + Long("dlouh\xFD=ano"),
                   [](TObjPoint& p) { EXPECT_EQ(p.GetParameter(QStringLiteral("dlouhý")), QStringLiteral("ano")); }},
        OldDisplay{"v5_long_link", gdObject, U8(5) + Long("Spoj") + Int32Field(9) + U8(1) + U8(4),
                   [](TObjPoint& p) {
                       // The link now comes directly after the version byte. Own type 1 and
                       // cross-out code 4 are decoded as in the earlier versions, giving filling
                       // opacity 0 and a cross.
                       EXPECT_EQ(p.GetDefLink(), QStringLiteral("Spoj"));
                       EXPECT_EQ(p.GetDefNumber(), 9);
                       EXPECT_EQ(p.GetOwnAttribs().FillingOpacity, 0);
                       EXPECT_EQ(CrossOf(p), ckCross);
                       ExpectZoomReset(p);
                   }},
        OldDisplay{"v6_ordinary_takes_the_magnifications", gdObject,
                   U8(6) + Long("") + Int32Field(9) + FloatField(2) + FloatField(3) + U8(muPoint) + FloatField(0.5f)
                       + U8(0) + U8(0),
                   [](TObjPoint& p) {
                       // For an ordinary object the stored 2 and 3 become the point's own Y and X
                       // zooms, and the display zooms return to 1. The units are still taken from
                       // the bytes, so no metres here.
                       EXPECT_EQ(p.GetYZoom(), 2.0f);
                       EXPECT_EQ(p.GetXZoom(), 3.0f);
                       EXPECT_EQ(p.GetZoomWidth(), 1.0f);
                       EXPECT_EQ(p.GetZoomHeight(), 1.0f);
                       EXPECT_EQ(p.GetUnits(), muPoint);
                       EXPECT_EQ(p.GetSkew(), 0.5f);
                   }},
        OldDisplay{"v6_style_takes_the_display_zooms", gdStyle,
                   U8(6) + Long("") + Int32Field(9) + FloatField(2) + FloatField(3) + U8(muPoint) + FloatField(0.5f)
                       + U8(0) + U8(0),
                   [](TObjPoint& p) {
                       // The same bytes as in the row above, read for a style: 2 goes to the
                       // display width and 3 to the display height, while the Y and X zooms stay
                       // at 1.
                       EXPECT_EQ(p.GetZoomWidth(), 2.0f);
                       EXPECT_EQ(p.GetZoomHeight(), 3.0f);
                       EXPECT_EQ(p.GetYZoom(), 1.0f);
                       EXPECT_EQ(p.GetXZoom(), 1.0f);
                   }},
        OldDisplay{"v7_zooms_and_units", gdObject,
                   U8(7) + Long("L") + Int32Field(9) + FloatField(2) + FloatField(3) + U8(muDynamic) + U8(2) + U8(1),
                   [](TObjPoint& p) {
                       // From this version an ordinary object also gets the two factors as display
                       // zooms, where version 6 would have put them into the Y and X zooms.
                       EXPECT_EQ(p.GetZoomWidth(), 2.0f);
                       EXPECT_EQ(p.GetZoomHeight(), 3.0f);
                       EXPECT_EQ(p.GetUnits(), muDynamic);
                       EXPECT_TRUE(p.GetOwnAttribs().UseOutlineColor);
                       EXPECT_EQ(CrossOf(p), ckSimpleUp);
                   }}),
    karbo::test::CaseName());

// ---- older descriptions ----

struct OldDescription
{
    const char* name;
    QByteArray bytes;
    std::function<void(TObjPoint&)> expect;
    TVersion version = CurrentObjectVersion;
    // Stands last, so a row that needs another definition must also spell out the version before
    // it, as old_point_definition_origin does.
    TGrfDefinition definition = gdObject;
};
void PrintTo(const OldDescription& c, std::ostream* os) { *os << c.name; }

class PointOldDescription : public ::testing::TestWithParam<OldDescription>
{};

TEST_P(PointOldDescription, Reads)
{
    auto p = NewPoint();
    // Set before loading, because the definition decides the scale of the stored origin.
    p->SetDefinition(GetParam().definition);
    p->SetSkew(9); // versions without a skew put 0
    // Tells two behaviours apart: versions without parameters leave old=1 in place, versions with
    // parameters replace the whole list.
    p->SetParameter(QStringLiteral("old"), QStringLiteral("1"));
    LoadDescriptionOf(*p, GetParam().bytes, GetParam().version);
    GetParam().expect(*p);
}

// Origin and rotation, the common start of the rows for versions 0 to 6. The quarter is exact in a
// float, so the checks can use equality.
const QByteArray Head = PointField(100, 200) + FloatField(0.25f);
// Versions 0 to 2 store the X zoom first, so 2 is X and 3 is Y. They have no skew, and the 9 set
// beforehand must drop to 0, whereas the earlier parameter remains.
const auto XFirst = [](TObjPoint& p) {
    EXPECT_EQ(p.GetOrigin(), TMapCoordF(100, 200));
    EXPECT_EQ(p.GetRotation(), 0.25f);
    EXPECT_EQ(p.GetXZoom(), 2.0f);
    EXPECT_EQ(p.GetYZoom(), 3.0f);
    EXPECT_EQ(p.GetSkew(), 0.0f);
    EXPECT_EQ(p.Parameters(), QStringList{QStringLiteral("old=1")});
};
// From version 3 the Y zoom comes first, so the same two numbers land the other way round: 2 is Y
// and 3 is X. The expected list has one entry, which shows that old=1 was replaced and not added
// to.
const auto YFirstWithParams = [](TObjPoint& p) {
    EXPECT_EQ(p.GetYZoom(), 2.0f);
    EXPECT_EQ(p.GetXZoom(), 3.0f);
    EXPECT_EQ(p.GetSkew(), 0.5f);
    EXPECT_EQ(p.Parameters(), QStringList{QStringLiteral("n=č")});
};

INSTANTIATE_TEST_SUITE_P(
    Versions, PointOldDescription,
    ::testing::Values(
        OldDescription{"v0_x_zoom_first", U8(0) + Head + FloatField(2) + FloatField(3), XFirst},
        OldDescription{"v0_unversioned", Head + FloatField(2) + FloatField(3), XFirst, TVersion{0, 0}},
        OldDescription{"v1_skips_a_byte", U8(1) + Head + FloatField(2) + FloatField(3) + U8(0xEE), XFirst},
        OldDescription{"v2_as_v0", U8(2) + Head + FloatField(2) + FloatField(3), XFirst},
        OldDescription{"v3_y_first_with_skew", U8(3) + Head + FloatField(2) + FloatField(3) + FloatField(0.5f),
                       [](TObjPoint& p) {
                           EXPECT_EQ(p.GetYZoom(), 2.0f);
                           EXPECT_EQ(p.GetSkew(), 0.5f);
                           // Version 3 ends after the skew, so the parameter set beforehand is
                           // still there.
                           EXPECT_EQ(p.Parameters(), QStringList{QStringLiteral("old=1")});
                       }},
        OldDescription{"v4_ansi_parameters",
                       U8(4) + Head + FloatField(2) + FloatField(3) + FloatField(0.5f) + Int32Field(1)
                           + Long("n=\xE8"),
                       YFirstWithParams},
        OldDescription{"v5_parameters_without_zooms", U8(5) + Head + Int32Field(1) + Long("n=\xE8"),
                       [](TObjPoint& p) {
                           EXPECT_EQ(p.GetRotation(), 0.25f);
                           EXPECT_EQ(p.GetYZoom(), 1.0f);
                           // Version 5 stores neither zooms nor skew and does not touch them: the
                           // skew keeps the 9 set before the load, unlike versions 0 to 2, which
                           // put it to 0.
                           EXPECT_EQ(p.GetSkew(), 9.0f);
                           EXPECT_EQ(p.Parameters(), QStringList{QStringLiteral("n=č")});
                       }},
        OldDescription{"v6_as_v4",
                       U8(6) + Head + FloatField(2) + FloatField(3) + FloatField(0.5f) + Int32Field(1)
                           + Long("n=\xE8"),
                       YFirstWithParams},
        OldDescription{"old_point_definition_origin", U8(7) + UInt32Field(2000000000) + UInt32Field(4000000000u)
                                                          + FloatField(0) + FloatField(1) + FloatField(1)
                                                          + FloatField(0) + Int32Field(0),
                       [](TObjPoint& p) { EXPECT_EQ(p.GetOrigin(), TMapCoordF(0.5, 1)); }, CurrentObjectVersion,
                       gdOldPointDef}),
    karbo::test::CaseName());

TEST(ObjPoint, ParameterCountsBeyondTheBytesLeftFailTheSection)
{
    auto p = NewPoint();
    // The count announces a million texts but one follows. The reader must answer with its own
    // read error, so that callers handle it like any other bad section.
    EXPECT_THROW(LoadDescriptionOf(*p, U8(7) + Head + FloatField(1) + FloatField(1) + FloatField(0)
                                           + Int32Field(1000000) + Utf16Field(QStringLiteral("a=b"))),
                 EObjectReadError);
    // The 16-bit count of the old display section is held to the same rule: 60000 fits the field,
    // but no bytes follow it.
    EXPECT_THROW(LoadDisplayOf(*p, U8(0) + Short("") + Short("") + Int32Field(1) + U16(60000)), EObjectReadError);
    // A short stream leaves zeros: a truncated description reads without a
    // fault up to its parameters.
    const QByteArray full = DescriptionSectionOf(*p);
    // Starts with an empty section, where even the version byte is absent, and tries each shorter
    // length. A new point is used every time, so one cut cannot influence the next. This relies on
    // a description without parameters, since a cut right behind a nonzero count would be the
    // error case above.
    for (int n = 0; n < full.size(); ++n) {
        auto q = NewPoint();
        EXPECT_NO_THROW(LoadDescriptionOf(*q, full.left(n))) << n;
    }
}

// ---- XML ----

TEST(ObjPoint, XmlDescriptionWithFiveDecimalsAndPercentTexts)
{
    auto p = NewPoint();
    p->SetOrigin(TMapCoordF(1000.25, 2000.5));
    // Values are written with five decimals and without trailing zeros: half of pi, 1.570796, is
    // rounded to 1.57080 and stored as 1.5708. In the same way 0.123456 becomes 0.12346.
    p->SetRotation(float(Pi / 2));
    p->SetYZoom(1.5f);
    p->SetXZoom(0.123456f);
    p->SetSkew(0);
    p->SetParameter(QStringLiteral("popis"), QStringLiteral("Most"));
    const IXmlNodePtr node = TXmlNode::Create(QStringLiteral("grf-object"));
    p->SaveDescriptionXML(node);
    const IXmlNodePtr desc = node->Find(QStringLiteral("description"));
    ASSERT_TRUE(desc);
    EXPECT_EQ(desc->Caption(), QStringLiteral("grafický popis"));
    EXPECT_EQ(desc->Find(QStringLiteral("origin"))->Caption(), QStringLiteral("střed"));
    const IXmlNodePtr rot = desc->Find(QStringLiteral("rotation"));
    EXPECT_EQ(rot->Value().toString(), QStringLiteral("1.5708"));
    EXPECT_EQ(rot->Description(), QStringLiteral("90 °"));
    const IXmlNodePtr y = desc->Find(QStringLiteral("YZoom"));
    EXPECT_EQ(y->Value().toString(), QStringLiteral("1.5"));
    // The description is text for people and uses a decimal comma, while the value beside it keeps
    // the point for reading back.
    EXPECT_EQ(y->Description(), QStringLiteral("150,0 %"));
    EXPECT_EQ(y->Caption(), QStringLiteral("zvětšení v Y"));
    EXPECT_EQ(desc->Find(QStringLiteral("XZoom"))->Value().toString(), QStringLiteral("0.12346"));
    EXPECT_EQ(desc->Find(QStringLiteral("Skew"))->Caption(), QStringLiteral("zkorení"));
    // Each parameter is an entry of its own, with the parameter name as the key.
    EXPECT_EQ(desc->Find(QStringLiteral("parameters"))->ReadStr(QStringLiteral("popis"), 0, QString()),
              QStringLiteral("Most"));

    auto back = NewPoint();
    // Takes the object's node and finds the description child itself, just as saving creates that
    // child under the given node.
    back->LoadDescriptionXML(node);
    EXPECT_EQ(back->GetOrigin(), TMapCoordF(1000.25, 2000.5));
    EXPECT_NEAR(back->GetRotation(), Pi / 2, 1e-5);
    EXPECT_EQ(back->GetYZoom(), 1.5f);
    // Compared with the rounded 0.12346 and not with the 0.123456 that was set, because the lost
    // decimals cannot return.
    EXPECT_NEAR(back->GetXZoom(), 0.12346, 1e-7);
    EXPECT_EQ(back->Parameters(), QStringList{QStringLiteral("popis=Most")});
}

TEST(ObjPoint, XmlDescriptionReadsCommasAndDefaults)
{
    const IXmlNodePtr node = TXmlNode::Create(QStringLiteral("grf-object"));
    const IXmlNodePtr desc = node->Write(QStringLiteral("description"), QVariant());
    desc->Write(QStringLiteral("YZoom"), QStringLiteral("2,5"));
    desc->Write(QStringLiteral("Skew"), QStringLiteral("nic"));
    auto p = NewPoint();
    p->LoadDescriptionXML(node);
    EXPECT_EQ(p->GetYZoom(), 2.5f);
    EXPECT_EQ(p->GetXZoom(), 1.0f) << "missing: the default";
    EXPECT_EQ(p->GetSkew(), 0.0f) << "not a number: 0";
    EXPECT_EQ(p->GetOrigin(), TMapCoordF());
    // Without a description nothing changes.
    p->LoadDescriptionXML(TXmlNode::Create(QStringLiteral("grf-object")));
    // A missing element inside a description gives its default, but a missing description leaves
    // the point untouched: the Y zoom is still 2.5 and not back at 1.
    EXPECT_EQ(p->GetYZoom(), 2.5f);
}

TEST(ObjPoint, TheWholeXmlElementReadsBack)
{
    auto p = NewPoint();
    p->SetDisplay(FullDisplay());
    p->SetOrigin(TMapCoordF(1234.5, 678.25));
    p->SetRotation(2.0f);
    p->SetXZoom(0.5f);
    p->SetParameter(QStringLiteral("a"), QStringLiteral("b"));
    p->SetNumber(12);
    const IXmlNodePtr node = p->SaveToXML();
    auto back = NewPoint();
    back->LoadFromXML(node);
    // Compared field by field instead of with SamePointDisplay, because the size of the unused own
    // width does not come back as it was set.
    const tPointDisplay d = back->GetDisplay();
    EXPECT_EQ(d.DefLink, FullDisplay().DefLink);
    EXPECT_EQ(d.DefNumber, 42);
    EXPECT_EQ(d.ZoomWidth, 1.5f);
    EXPECT_EQ(d.ZoomHeight, 0.25f);
    EXPECT_EQ(d.Units, muPoint);
    // An unused own width reads back unused (its size is the attribute
    // text's -1); the rest as written.
    EXPECT_FALSE(d.OwnAttribs.UseOutlineWidth);
    EXPECT_TRUE(d.OwnAttribs.UseOutlineColor);
    EXPECT_EQ(d.OwnAttribs.OutlineColor, 7);
    EXPECT_FALSE(d.OwnAttribs.UseOutlineOpacity);
    EXPECT_TRUE(d.OwnAttribs.UseFillingOpacity);
    EXPECT_EQ(d.OwnAttribs.FillingOpacity, 99);
    EXPECT_EQ(d.OwnAttribs.TextAdaptation, taOutline);
    EXPECT_EQ(back->GetOrigin(), TMapCoordF(1234.5, 678.25));
    EXPECT_NEAR(back->GetRotation(), 2.0, 1e-5);
    EXPECT_EQ(back->GetXZoom(), 0.5f);
    EXPECT_EQ(back->Parameters(), QStringList{QStringLiteral("a=b")});
    EXPECT_EQ(back->GetNumber(), 12);
}

// ---- attributes ----

TEST(ObjPoint, AttributeKinds)
{
    // A point offers kinds shared with other objects as well as its own, and must not offer those
    // of lines or groups.
    const TGrfAttrKinds k = NewPoint()->GetAttrKinds();
    EXPECT_TRUE(k.Contains(akStyle));
    EXPECT_TRUE(k.Contains(akPointDefLink));
    EXPECT_TRUE(k.Contains(akPointTextAdaptation));
    EXPECT_TRUE(k.Contains(akCrossOutKind));
    EXPECT_TRUE(k.Contains(akLabelOpacity));
    EXPECT_FALSE(k.Contains(akLabelSymbolRotation));
    EXPECT_FALSE(k.Contains(akLineMode));
    EXPECT_FALSE(k.Contains(akGroupOwnOutlineColor));
}

struct AttrCase
{
    const char* name;
    TGrfAttrKind kind;
    QVariant value;
    // Kept apart from the value set, because reading gives the normalised form: setting the own
    // width to "2 -" reads back as "-1 -".
    QVariant read;
    // May be empty when the value read back says enough. The test therefore checks it first, as
    // calling an empty std::function throws.
    std::function<void(TObjPoint&)> expect;
};
void PrintTo(const AttrCase& c, std::ostream* os) { *os << c.name; }

class PointAttributes : public ::testing::TestWithParam<AttrCase>
{};

TEST_P(PointAttributes, SetAndRead)
{
    auto p = NewPoint();
    // Gives the row with an unparsable rotation something to keep; with the default 0 it could not
    // be told from a reset.
    p->SetRotation(1.0f);
    p->SetAttributeByKind(GetParam().kind, GetParam().value);
    EXPECT_EQ(p->GetAttributeByKind(GetParam().kind), GetParam().read);
    if (GetParam().expect)
        GetParam().expect(*p);
}

// Texts that are no number are handled by kind: a zoom becomes 1, the skew 0, and the rotation
// keeps its old value. A rotation of 7.5 is stored as given although it is more than one turn,
// whereas SetRotation would reduce it to about 1.217.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PointAttributes,
    ::testing::Values(
        AttrCase{"link", akPointDefLink, QStringLiteral("Z"), QStringLiteral("Z"), nullptr},
        AttrCase{"number", akPointDefNumber, 12, 12, nullptr},
        AttrCase{"y_zoom_comma", akPointYZoom, QStringLiteral("2,5"), 2.5, nullptr},
        AttrCase{"x_zoom_not_a_number_is_one", akPointXZoom, QStringLiteral("x"), 1.0, nullptr},
        AttrCase{"zoom_width", akPointZoomWidth, QStringLiteral("0.5"), 0.5, nullptr},
        AttrCase{"unit", akPointUnit, int(muPixel), int(muPixel), nullptr},
        AttrCase{"rotation_unparsable_keeps", akPointRotation, QStringLiteral("?"), 1.0, nullptr},
        AttrCase{"rotation_stored_as_given", akPointRotation, QStringLiteral("7.5"), 7.5, nullptr},
        AttrCase{"skew_default_zero", akPointSkew, QStringLiteral("-"), 0.0, nullptr},
        AttrCase{"params_comma_text", akPointParams, QStringLiteral("a=1,\"b=x y\",\"c=\"\"q\"\"\""),
                 QStringLiteral("a=1,\"b=x y\",\"c=\"\"q\"\"\""),
                 [](TObjPoint& p) {
                     // The parameters travel as one comma-separated text. Quotes enclose an entry
                     // with a space or a quote in it, and a doubled quote inside stands for one,
                     // so the third entry arrives as c="q".
                     EXPECT_EQ(p.Parameters(), (QStringList{QStringLiteral("a=1"), QStringLiteral("b=x y"),
                                                            QStringLiteral("c=\"q\"")}));
                 }},
        AttrCase{"own_width_dash_unused", akPointOwnOutlineWidth, QStringLiteral("2 -"),
                 QStringLiteral("-1 -"),
                 [](TObjPoint& p) { EXPECT_FALSE(p.GetOwnAttribs().UseOutlineWidth); }},
        AttrCase{"own_width_in_points", akPointOwnOutlineWidth, QStringLiteral("2,5 pt"), QStringLiteral("2.5 pt"),
                 [](TObjPoint& p) { EXPECT_TRUE(p.GetOwnAttribs().UseOutlineWidth); }},
        AttrCase{"own_outline_colour_minus_one_clears", akPointOwnOutlineColor, -1, -1,
                 [](TObjPoint& p) {
                     // Minus one means no own colour: the flag goes off and the colour itself
                     // becomes 0. Reading still gives -1, so the result depends on the flag and
                     // not on the stored 0.
                     EXPECT_FALSE(p.GetOwnAttribs().UseOutlineColor);
                     EXPECT_EQ(p.GetOwnAttribs().OutlineColor, 0);
                 }},
        AttrCase{"own_outline_colour_five", akPointOwnOutlineColor, 5, 5,
                 [](TObjPoint& p) { EXPECT_TRUE(p.GetOwnAttribs().UseOutlineColor); }},
        AttrCase{"own_filling_opacity_minus_one_opaque", akPointOwnFillingOpacity, -1, -1,
                 [](TObjPoint& p) { EXPECT_EQ(p.GetOwnAttribs().FillingOpacity, 255); }},
        AttrCase{"own_filling_colour_five", akPointOwnFillingColor, 5, 5, nullptr},
        AttrCase{"text_adaptation", akPointTextAdaptation, int(taOutline), int(taOutline), nullptr}),
    karbo::test::CaseName());

// ---- description lines ----

TEST(ObjPoint, InformationLines)
{
    auto p = NewMapObject<TInfoPoint>();
    p->SetDisplay(FullDisplay());
    p->SetOrigin(TMapCoordF(1000, 2000));
    p->SetRotation(float(Pi));
    p->SetYZoom(1.25f);
    p->SetSkew(0.1f);
    p->SetParameter(QStringLiteral("a"), QStringLiteral("b"));
    QStringList display, description;
    p->InfoDisplay(display);
    p->InfoDescription(description);
    // Zooms are shown as whole percentages, 1.5 as 150 and 0.25 as 25. The first six lines are
    // compared as a block and the own attributes below by position.
    EXPECT_EQ(display.mid(0, 6), (QStringList{QStringLiteral("Index definičního souboru: Značky"),
                                              QStringLiteral("Číslo definice: 42"),
                                              QStringLiteral("Zvětšení šířky definice: 150 %"),
                                              QStringLiteral("Zvětšení výšky definice: 25 %"),
                                              QStringLiteral("Jednotky: body"), QStringLiteral("Vlastní atributy:")}));
    // QStringList::value returns an empty string for an index beyond the end, so a list that is
    // too short fails the comparison instead of stopping the program.
    EXPECT_EQ(display.value(7), QStringLiteral("  barva obrysu: 7"));
    EXPECT_EQ(display.value(6), QStringLiteral("  tloušťka obrysu: neměnit"));
    // The rotation is turned from radians into degrees and the skew into a percentage, 0.1 as 10.
    // Parameters are numbered from 1 here, although GetParameterName counts from 0.
    EXPECT_EQ(description,
              (QStringList{QStringLiteral("Střed: [Y 1 000 m, X 2 000 m]"), QStringLiteral("Natočení: 180 °"),
                           QStringLiteral("Zvětšení v Y: 125 %"), QStringLiteral("Zvětšení v X: 100 %"),
                           QStringLiteral("Zkosení: 10 %"), QString(), QStringLiteral("Parametry:"),
                           QStringLiteral("1: a=b")}));
}

// ---- parameters, rotation, assign ----

TEST(ObjPoint, ParametersByName)
{
    auto p = NewPoint();
    p->SetParameter(QStringLiteral("a"), QStringLiteral("1"));
    p->SetParameter(QStringLiteral("b"), QStringLiteral("x=y"));
    p->SetParameter(QStringLiteral("a"), QStringLiteral("2"));
    // Setting a again replaces its value in place, so the order stays. Only the first equals sign
    // divides name from value, which lets b hold x=y.
    EXPECT_EQ(p->Parameters(), (QStringList{QStringLiteral("a=2"), QStringLiteral("b=x=y")}));
    EXPECT_EQ(p->GetParameter(QStringLiteral("b")), QStringLiteral("x=y"));
    EXPECT_EQ(p->GetParameterName(1), QStringLiteral("b"));
    EXPECT_EQ(p->GetParameter(QStringLiteral("c")), QString());
    // An empty value removes the entry, so a parameter with an empty value cannot be told from one
    // that was never set.
    p->SetParameter(QStringLiteral("a"), QString());
    EXPECT_EQ(p->GetParameterCount(), 1);
}

TEST(ObjPoint, RotationIsKeptWithinOneTurn)
{
    auto p = NewPoint();
    p->SetRotation(float(-Pi / 2));
    EXPECT_NEAR(p->GetRotation(), 3 * Pi / 2, 1e-6);
    // As a float, two pi lies slightly above the double value, and a plain remainder would leave
    // about 1.7e-7. The result must nevertheless be exactly 0.
    p->SetRotation(float(2 * Pi));
    EXPECT_EQ(p->GetRotation(), 0.0f);
    p->SetRotation(float(5 * Pi));
    EXPECT_NEAR(p->GetRotation(), Pi, 1e-5);
}

TEST(ObjPoint, AssignCopiesAndRefusesOtherClasses)
{
    auto p = NewPoint();
    p->SetDisplay(FullDisplay());
    p->SetOrigin(TMapCoordF(5, 6));
    p->SetAlter(TMapCoordF(7, 8));
    // Goes through the attribute text, where b= has no value and so yields no parameter.
    p->SetAttributeByKind(akPointParams, QStringLiteral("a=1,b="));
    auto copy = std::dynamic_pointer_cast<TObjPoint>(p->Duplicate());
    EXPECT_TRUE(SamePointDisplay(copy->GetDisplay(), FullDisplay()));
    EXPECT_EQ(copy->GetOrigin(), TMapCoordF(5, 6));
    EXPECT_EQ(copy->GetAlter(), TMapCoordF(7, 8));
    EXPECT_EQ(copy->Parameters(), QStringList{QStringLiteral("a=1")}) << "an empty value is no parameter";
    auto line = NewMapObject<TObjLine>();
    // A line is a map object too, so the mismatch can be noticed no earlier than at run time, and
    // it is reported by an exception instead of a partial copy.
    EXPECT_THROW(p->Assign(*line), EIntfCastError);
    p->Clear();
    // Clearing resets the contents, such as the alternative position, but the kind belongs to the
    // class and stays.
    EXPECT_EQ(p->GetKind(), 1);
    EXPECT_EQ(p->GetAlter(), TMapCoordF());
}

// ---- geometry ----

TEST(ObjPoint, Geometry)
{
    auto p = NewPoint();
    p->SetOrigin(TMapCoordF(10, 20));
    // A point has no extent: both corners fall on the origin, and the angle asked for is passed
    // through to the rectangle.
    const TMapRectF r = p->Rect(0.5f);
    EXPECT_EQ(r.P1, TMapCoordF(10, 20));
    EXPECT_EQ(r.P2, TMapCoordF(10, 20));
    EXPECT_EQ(r.Angle, 0.5f);
    EXPECT_EQ(p->BasicContour(), TLines{TDynCoordFArray{TMapCoordF(10, 20)}});
    // The corners span 0 to 30 in both directions. The origin (10, 20) lies inside and gives 1;
    // (40, 20) is beyond the edge in Y and gives 0.
    const TLines square{{TMapCoordF(0, 0), TMapCoordF(0, 30), TMapCoordF(30, 30), TMapCoordF(30, 0)}};
    EXPECT_EQ(p->InArea(square), 1);
    p->SetOrigin(TMapCoordF(40, 20));
    EXPECT_EQ(p->InArea(square), 0);
    auto q = NewPoint();
    // Points overlap within a small tolerance: a distance of 0.00005 still counts as the same
    // place, 0.001 no longer does.
    q->SetOrigin(TMapCoordF(40.00005, 20));
    EXPECT_EQ(p->Overlap(*q), 1);
    q->SetOrigin(TMapCoordF(40.001, 20));
    EXPECT_EQ(p->Overlap(*q), 0);
    bool abort = false;
    p->SetDefNumber(3);
    // The callback gets link and number by reference, and what it writes there must end up in the
    // point.
    p->ChangeDefs([](uint8_t Kind, QString& Link, int32_t& Number, void*, bool&) {
        EXPECT_EQ(Kind, 134);
        Link = QStringLiteral("Nový");
        Number = 4;
    }, nullptr, abort);
    EXPECT_EQ(p->GetDefLink(), QStringLiteral("Nový"));
    EXPECT_EQ(p->GetDefNumber(), 4);
}

TEST(ObjPoint, RotationAboutTheOriginAddsToTheRotation)
{
    auto p = NewPoint();
    p->SetOrigin(TMapCoordF(100, 200));
    p->SetRotation(0.5f);
    p->SetYZoom(2);
    p->SetXZoom(3);
    p->SetSkew(0.25f);
    p->SetLabelMove(0, TMapCoordF(10, 0));
    TTransformation t;
    // The centre is the point's own origin, so the origin must not move and the angle is simply
    // added: 0.5 + 1.0 = 1.5. Zooms and skew come through a pure rotation unchanged.
    t.Rotation(TMapCoordF(100, 200), 1.0);
    p->Transformation(t);
    EXPECT_NEAR(p->GetOrigin().Y, 100, 1e-9);
    EXPECT_NEAR(p->GetOrigin().X, 200, 1e-9);
    EXPECT_NEAR(p->GetRotation(), 1.5, 1e-6);
    EXPECT_NEAR(p->GetYZoom(), 2, 1e-6);
    EXPECT_NEAR(p->GetXZoom(), 3, 1e-6);
    EXPECT_NEAR(p->GetSkew(), 0.25, 1e-6);
    // The label turns with the point.
    const TMapCoordF expected = t.T(TMapCoordF(110, 200)) - TMapCoordF(100, 200);
    EXPECT_NEAR(p->GetLabelMove(0).Y, expected.Y, 1e-9);
    EXPECT_NEAR(p->GetLabelMove(0).X, expected.X, 1e-9);
    // A full turn more comes back within 0 to 2 pi.
    t.Null();
    t.Rotation(TMapCoordF(100, 200), 6.0);
    p->Transformation(t);
    EXPECT_NEAR(p->GetRotation(), 7.5 - 2 * Pi, 1e-5);
}

TEST(ObjPoint, AMirrorGivesANegativeXZoom)
{
    auto p = NewPoint();
    p->SetOrigin(TMapCoordF(100, 200));
    p->SetZoomWidth(4);
    TTransformation t;
    // Index 0 of the matrix belongs to X, the second coordinate, so (100, 200) goes to (100,
    // -200).
    t.K[0][0] = -1; // X -> -X
    p->Transformation(t);
    EXPECT_EQ(p->GetOrigin(), TMapCoordF(100, -200));
    EXPECT_EQ(p->GetRotation(), 0.0f);
    EXPECT_EQ(p->GetYZoom(), 1.0f);
    // A mirror could also be expressed as half a turn with a negative Y zoom. The rule here is
    // that the sign goes to X, with the rotation at 0 and the Y zoom positive.
    EXPECT_EQ(p->GetXZoom(), -1.0f);
    EXPECT_EQ(p->GetZoomWidth(), 4.0f) << "the display stays";
    // A move only moves.
    t.Null();
    // The shift is given as Y, then X: 100 + 5 = 105 and -200 + 6 = -194. The mirrored X zoom
    // keeps its sign, as a move has no effect on zooms.
    t.Move(5, 6);
    p->Transformation(t);
    EXPECT_EQ(p->GetOrigin(), TMapCoordF(105, -194));
    EXPECT_EQ(p->GetXZoom(), -1.0f);
}

TEST(ObjPoint, PilePointAndFactory)
{
    auto p = NewPoint();
    p->SetLevel(6);
    p->SetOrigin(TMapCoordF(10.5, 20.25));
    p->SetRotation(1.0f);
    p->SetDefNumber(8);
    p->SetYZoom(2);
    p->SetZoomWidth(0.5f);
    p->SetXZoom(3);
    p->SetUnits(muPoint);
    p->SetSkew(0.5f);
    const TPileElements piles = p->AsPileElements();
    ASSERT_EQ(piles.size(), 1);
    // The list keeps ownership of the element, so this plain pointer is valid just as long as
    // piles exists.
    auto* pile = dynamic_cast<TPilePoint*>(piles[0].get());
    ASSERT_TRUE(pile);
    EXPECT_EQ(pile->GetLevel(), 6);
    EXPECT_EQ(pile->GetOrigin(), TMapCoordF(10.5, 20.25));
    EXPECT_EQ(pile->GetDefNumber(), 8);
    // The pile element has one zoom per direction, the product of the point's own zoom and the
    // display zoom. In Y this is 2 * 0.5 = 1.0, with the width; in X the 3 stays 3.0, as the
    // height was not changed.
    EXPECT_EQ(pile->GetYZoom(), 1.0);
    EXPECT_EQ(pile->GetXZoom(), 3.0);
    EXPECT_EQ(pile->GetUnits(), muPoint);
    EXPECT_EQ(pile->GetSkew(), 0.5);
    EXPECT_NEAR(pile->GetRotation(), 1.0, 1e-4);
    // The classes are registered before the factory is asked for them. Kind 1 is the same number
    // that GetKind gives for a point.
    RegisterGrfObjectClasses();
    EXPECT_EQ(CreateMapObjectByKind(1)->ClassName(), QStringLiteral("TObjPoint"));
    EXPECT_EQ(CreateMapObjectByKind(8)->ClassName(), QStringLiteral("tObjGroup"));
}

} // namespace

} // namespace objpointtest
