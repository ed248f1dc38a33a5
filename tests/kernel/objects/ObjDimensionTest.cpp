// The dimension object: its display and description sections in every stored
// version, the XML description, the measured value and its text, the
// measures and plain geometry (rectangle, contour, area share, overlap,
// transformation, swapped points), attributes by kind, own attributes and the
// description lines.
#include "LineTestSupport.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/Variants.h"
#include "kernel/base/Xml.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjDimension.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <numbers>

namespace objdimensiontest {

using namespace objtest;

namespace {

// Gives a cleared dimension: default display, unset points and the template "# $".
std::shared_ptr<TObjDimension> NewDimension() { return NewMapObject<TObjDimension>(); }

// The using declarations make both description calls public, so that a test can compare their
// lines directly.
class TInfoDimension : public TObjDimension
{
public:
    using TObjDimension::InfoDescription;
    using TObjDimension::InfoDisplay;
};

QByteArray U8(int v) { return U8Field(v); }
QByteArray U16(int v) { return U16Field(v); }

// Holds both placeholders and accented letters that windows-1250 can also store, so the same text
// serves for the UTF-16 and the ANSI form of the template.
const QString CzechTemplate = QStringLiteral("Šířka vozovky: # $ (měřeno)");

// A display differing from the default in every field.
TDimensionDisplay FullDisplay()
{
    // Fields of one type hold different values (opacities 200, 100 and 50, colours 3, 2 and 1), so
    // a reader or writer that swaps two of them is caught. The sizes are binary fractions and
    // compare equal after a round trip.
    TDimensionDisplay d;
    d.Units = duDM;
    d.DecimalPlaces = 3;
    d.TextSpace = TMapSize{0.25, muPoint};
    d.FontName = QStringLiteral("Písmo Čéčko");
    d.FontHeight = TMapSize{12, muPixel};
    d.FontStyles = TMapFontStyles{fsBold, fsItalic};
    d.FontColor = 3;
    d.FontOpacity = 200;
    d.LeaderRip = TMapSize{0.75, muMeter};
    d.LeaderLap = TMapSize{1.5, muDynamic};
    d.LeaderDashStyle = dsDot;
    d.LeaderWidth = TMapSize{0.5, muPixel};
    d.LeaderColor = 2;
    d.LeaderOpacity = 100;
    d.ArrowStyle = dasInner;
    d.ArrowSize = TMapSize{2, muPoint};
    d.ArrowDashStyle = dsDash;
    d.ArrowWidth = TMapSize{1.5, muPoint};
    d.ArrowColor = 1;
    d.ArrowOpacity = 50;
    return d;
}

// The stored fields of FullDisplay from Units on, in the order of version 2,
// with the font name as Name gives it.
QByteArray FullDisplayFields(const QByteArray& Name)
{
    // The font name is passed in ready encoded because the versions store it differently, while
    // the fields around it stay the same. The style byte 0b0011 has the bits of bold and italic
    // set; colours take two bytes, opacities one.
    return U8(1) + U8(3) + SizeField(0.25, muPoint) + Name + SizeField(12, muPixel) + U8(0b0011) + U16(3) + U8(200)
           + SizeField(0.75, muMeter) + SizeField(1.5, muDynamic) + U8(dsDot) + SizeField(0.5, muPixel) + U16(2)
           + U8(100) + U8(dasInner) + SizeField(2, muPoint) + U8(dsDash) + SizeField(1.5, muPoint) + U16(1) + U8(50);
}

// Fields after the font name: steps from the font height on.
QByteArray AfterFontName()
{
    // Must stay equal to the part of FullDisplayFields behind the name. It stands alone because
    // version 0 has one more byte between the name and the font height.
    return SizeField(12, muPixel) + U8(0b0011) + U16(3) + U8(200) + SizeField(0.75, muMeter)
           + SizeField(1.5, muDynamic) + U8(dsDot) + SizeField(0.5, muPixel) + U16(2) + U8(100) + U8(dasInner)
           + SizeField(2, muPoint) + U8(dsDash) + SizeField(1.5, muPoint) + U16(1) + U8(50);
}

TDimensionDescription FullDescription()
{
    // Coordinates and offset are exact binary fractions, so the descriptions can be compared for
    // equality and not only for nearness. C differs from A and B, as an oblique dimension needs a
    // direction of its own.
    TDimensionDescription d;
    d.PointA = TMapCoordF(1043210.125, 745000.5);
    d.PointB = TMapCoordF(1043220.25, 745010.75);
    d.PointC = TMapCoordF(1043230.5, 745000.5);
    d.LeaderDistance = -2.5f;
    d.Skew = true;
    d.Text = CzechTemplate;
    d.TextPlacement = dpRightDown;
    return d;
}

// The counterpart of SetDescription. Both name the same seven fields; a new field has to be added
// to both, or the round trips would pass without looking at it.
TDimensionDescription DescriptionOf(const IObjDimension& o)
{
    TDimensionDescription d;
    d.PointA = o.GetPointA();
    d.PointB = o.GetPointB();
    d.PointC = o.GetPointC();
    d.LeaderDistance = o.GetLeaderDistance();
    d.Skew = o.GetSkew();
    d.Text = o.GetText();
    d.TextPlacement = o.GetTextPlacement();
    return d;
}

void SetDescription(TObjDimension& o, const TDimensionDescription& d)
{
    o.SetPointA(d.PointA);
    o.SetPointB(d.PointB);
    o.SetPointC(d.PointC);
    o.SetLeaderDistance(d.LeaderDistance);
    o.SetSkew(d.Skew);
    o.SetText(d.Text);
    o.SetTextPlacement(d.TextPlacement);
}

// A straight dimension from A along +X over Length with the offset LD.
std::shared_ptr<TObjDimension> Straight(double Length, float LD = 0)
{
    auto o = NewDimension();
    o->SetPointA(TMapCoordF(100, 100));
    o->SetPointB(TMapCoordF(100, 100 + Length));
    o->SetLeaderDistance(LD);
    return o;
}

// Within 1e-6 on each axis, since constructed points come out of floating-point trigonometry or
// division.
void ExpectNear(const TMapCoordF& Actual, const TMapCoordF& Expected, const char* What)
{
    EXPECT_NEAR(Actual.Y, Expected.Y, 1e-6) << What;
    EXPECT_NEAR(Actual.X, Expected.X, 1e-6) << What;
}

// ---- class and defaults ---------------------------------------------------------------------

TEST(ObjDimension, IsKindSixFromTheFactory)
{
    // The factory finds classes by kind or by name only after they are registered. The name is
    // matched without regard to case, as the lower-case lookup below shows.
    RegisterGrfObjectClasses();
    const IMapObjectPtr o = CreateMapObjectByKind(6);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->ClassName(), QStringLiteral("TObjDimension"));
    EXPECT_EQ(o->GetKind(), 6);
    EXPECT_TRUE(std::dynamic_pointer_cast<IObjDimension>(CreateMapObjectByClassName(QStringLiteral("tobjdimension"))));
}

// A dimension that still has these values writes no display section, as
// AClearedDimensionWritesNeitherSection checks. Changing a default therefore also changes which
// objects store their look. Both points are unset, hence no solution.
TEST(ObjDimension, ADefaultDimensionHasTheDocumentedLook)
{
    auto o = NewDimension();
    const TDimensionDisplay d = o->GetDisplay();
    EXPECT_EQ(d.Units, duM);
    EXPECT_EQ(d.DecimalPlaces, 2);
    EXPECT_EQ(d.TextSpace, (TMapSize{0.1, muMeter}));
    EXPECT_EQ(d.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(d.FontHeight, (TMapSize{2.0, muMeter}));
    EXPECT_EQ(d.LeaderRip, (TMapSize{0.5, muMeter}));
    EXPECT_EQ(d.LeaderLap, (TMapSize{1.0, muMeter}));
    EXPECT_EQ(d.LeaderWidth, (TMapSize{0.6, muPoint}));
    EXPECT_EQ(d.ArrowSize, (TMapSize{1.0, muMeter}));
    EXPECT_EQ(d.ArrowWidth, (TMapSize{1.2, muPoint}));
    EXPECT_EQ(d.ArrowStyle, dasStandard);
    EXPECT_EQ(d.FontOpacity, 255);
    EXPECT_EQ(o->GetText(), QStringLiteral("# $"));
    EXPECT_EQ(o->GetTextPlacement(), dpCenterUp);
    EXPECT_FALSE(o->GetSkew());
    EXPECT_FALSE(o->Solution());
}

// ---- stored forms ---------------------------------------------------------------------------

TEST(ObjDimension, DisplayVersion2IsWrittenBitExactAndReadBack)
{
    auto o = NewDimension();
    o->SetDisplay(FullDisplay());
    const QByteArray expected = U8(2) + FullDisplayFields(Utf16Field(QStringLiteral("Písmo Čéčko")));
    EXPECT_EQ(DisplaySectionOf(*o), expected);
    auto back = NewDimension();
    LoadDisplayOf(*back, expected);
    EXPECT_EQ(back->GetDisplay(), FullDisplay());
}

TEST(ObjDimension, DescriptionVersion1KeepsACzechTemplate)
{
    auto o = NewDimension();
    SetDescription(*o, FullDescription());
    // Version byte, points A, B and C, the offset in single precision, one byte for oblique, the
    // UTF-16 template and one byte for the placement.
    const QByteArray expected = U8(1) + PointField(1043210.125, 745000.5) + PointField(1043220.25, 745010.75)
                                + PointField(1043230.5, 745000.5) + FloatField(-2.5f) + U8(1)
                                + Utf16Field(CzechTemplate) + U8(dpRightDown);
    EXPECT_EQ(DescriptionSectionOf(*o), expected);
    auto back = NewDimension();
    LoadDescriptionOf(*back, expected);
    EXPECT_EQ(DescriptionOf(*back), FullDescription());
}

// Unlike the section tests this goes through the complete record, so it also covers how the
// sections are put together and found again.
TEST(ObjDimension, TheWholeObjectRoundTripsThroughItsRecord)
{
    RegisterGrfObjectClasses();
    auto o = NewDimension();
    o->SetIdt(TGrfIdt::Make(6, 3, 1, 77));
    o->SetDisplay(FullDisplay());
    SetDescription(*o, FullDescription());
    TGrfFileRec rec;
    o->SaveToData(rec);
    auto back = NewDimension();
    QString log;
    ASSERT_TRUE(back->LoadFromData(rec, log)) << log.toStdString();
    EXPECT_EQ(back->GetDisplay(), FullDisplay());
    EXPECT_EQ(DescriptionOf(*back), FullDescription());
}

TEST(ObjDimension, AClearedDimensionWritesNeitherSection)
{
    auto o = NewDimension();
    EXPECT_FALSE(o->EntityExist(dynDisplay));
    EXPECT_FALSE(o->EntityExist(dynDescription));
    // With both sections left out, a single byte remains of the object's dynamic data.
    EXPECT_EQ(DynBytes(*o), Hex("fe"));
    // A direction point alone is no shape either.
    o->SetPointC(TMapCoordF(5, 5));
    EXPECT_FALSE(o->EntityExist(dynDescription));
    o->SetDisplay(FullDisplay());
    SetDescription(*o, FullDescription());
    EXPECT_TRUE(o->EntityExist(dynDisplay));
    EXPECT_TRUE(o->EntityExist(dynDescription));
    // Clearing has to restore every field; one forgotten field would bring its section back and
    // change the bytes.
    o->ClearDisplay();
    o->ClearDescription();
    EXPECT_EQ(DynBytes(*o), Hex("fe"));
}

struct ExistCase
{
    const char* name;
    // One single change to a new dimension, enough to make its section exist.
    std::function<void(TObjDimension&)> change;
    int tag;
};
void PrintTo(const ExistCase& c, std::ostream* os) { *os << c.name; }

class DimensionSectionExists : public ::testing::TestWithParam<ExistCase>
{};

// The change must create its own section and leave the other absent, so a shape edit does not
// store a look and the reverse.
TEST_P(DimensionSectionExists, AfterOneChange)
{
    auto o = NewDimension();
    GetParam().change(*o);
    EXPECT_TRUE(o->EntityExist(uint8_t(GetParam().tag)));
    EXPECT_FALSE(o->EntityExist(uint8_t(GetParam().tag == dynDisplay ? dynDescription : dynDisplay)));
}

// Some changes are as small as they can be: one coordinate of a point, a template without the
// unit, and "arial" for "Arial", which shows that the font name is compared with regard to case.
INSTANTIATE_TEST_SUITE_P(
    Fields, DimensionSectionExists,
    ::testing::Values(
        ExistCase{"point_a", [](TObjDimension& o) { o.SetPointA(TMapCoordF(1, 0)); }, dynDescription},
        ExistCase{"point_b", [](TObjDimension& o) { o.SetPointB(TMapCoordF(0, 1)); }, dynDescription},
        ExistCase{"leader_distance", [](TObjDimension& o) { o.SetLeaderDistance(0.5f); }, dynDescription},
        ExistCase{"skew", [](TObjDimension& o) { o.SetSkew(true); }, dynDescription},
        ExistCase{"template", [](TObjDimension& o) { o.SetText(QStringLiteral("#")); }, dynDescription},
        ExistCase{"placement", [](TObjDimension& o) { o.SetTextPlacement(dpLeftUp); }, dynDescription},
        ExistCase{"font_name", [](TObjDimension& o) { o.SetFontName(QStringLiteral("arial")); }, dynDisplay},
        ExistCase{"units", [](TObjDimension& o) { o.SetUnits(duKM); }, dynDisplay},
        ExistCase{"arrow_opacity", [](TObjDimension& o) { o.SetArrowOpacity(254); }, dynDisplay}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- older display versions -------------------------------------------------------------

struct OldDisplayCase
{
    const char* name;
    QByteArray bytes;
    // Decides what a version 0 display with a style name means: an ordinary object stops reading
    // behind the name, a style object goes on to the fields.
    TGrfDefinition definition;
    QString style;
    TDimensionDisplay display;
};
void PrintTo(const OldDisplayCase& c, std::ostream* os) { *os << c.name; }

class DimensionOldDisplay : public ::testing::TestWithParam<OldDisplayCase>
{};

// The definition is set before loading because the reader depends on it. Set later, the last case
// would keep the default display instead of the stored one.
TEST_P(DimensionOldDisplay, Reads)
{
    auto o = NewDimension();
    o->SetDefinition(GetParam().definition);
    LoadDisplayOf(*o, GetParam().bytes);
    EXPECT_EQ(o->GetDisplay(), GetParam().display);
    EXPECT_EQ(o->GetStyle(0), GetParam().style);
}

// "Šablona" in windows-1250: the first letter is byte 0x8A.
const QByteArray AnsiName("\x8a" "ablona");
// Older versions hold the same values as FullDisplay and differ in the font name only, so one
// expected display serves them all.
TDimensionDisplay Named(const QString& Name)
{
    TDimensionDisplay d = FullDisplay();
    d.FontName = Name;
    return d;
}
QByteArray Version0(const QByteArray& Style)
{
    // The layout differs from the later versions in three ways: a style name stands before the
    // units, both strings are ANSI with a short length, and a byte that no expected field shows
    // follows the font name. Reading that byte as part of the height would shift everything behind
    // it.
    return U8(0) + Ansi8Field(Style) + U8(1) + U8(3) + SizeField(0.25, muPoint) + Ansi8Field(AnsiName) + U8(0x5A)
           + AfterFontName();
}

// With the style "Kóty" an ordinary object keeps the default display although the fields follow in
// the data; the style object reads them. An empty style name never stops the read.
INSTANTIATE_TEST_SUITE_P(
    Versions, DimensionOldDisplay,
    ::testing::Values(
        OldDisplayCase{"v1_ansi_font_name", U8(1) + FullDisplayFields(Ansi32Field(AnsiName)), gdObject, QString(),
                       Named(QStringLiteral("Šablona"))},
        OldDisplayCase{"v0_without_style", Version0(""), gdObject, QString(), Named(QStringLiteral("Šablona"))},
        OldDisplayCase{"v0_style_ends_the_read", Version0("K\xf3ty"), gdObject, QStringLiteral("Kóty"),
                       TDimensionDisplay()},
        OldDisplayCase{"v0_style_object_reads_its_look", Version0("K\xf3ty"), gdStyle, QStringLiteral("Kóty"),
                       Named(QStringLiteral("Šablona"))}),
    [](const auto& info) { return std::string(info.param.name); });

// In data of object version 0.0 the sections start at their first field. The reader must take
// version 0 from the object's version; otherwise it would use up the first data byte as a version
// number. mid(1) cuts that byte from the display, and the description is built without it.
TEST(ObjDimension, AnObjectStoredAsVersionNullHasNoVersionByte)
{
    auto o = NewDimension();
    LoadDisplayOf(*o, Version0("").mid(1), TVersion{0, 0});
    EXPECT_EQ(o->GetDisplay(), Named(QStringLiteral("Šablona")));
    auto d = NewDimension();
    LoadDescriptionOf(*d, PointField(10, 20) + PointField(30, 40) + PointField(0, 0) + FloatField(1) + U8(0)
                              + Ansi8Field("D\xe9lka #"),
                      TVersion{0, 0});
    EXPECT_EQ(d->GetText(), QStringLiteral("Délka #"));
    EXPECT_EQ(d->GetPointB(), TMapCoordF(30, 40));
}

TEST(ObjDimension, DescriptionVersion0HasAShortAnsiTemplate)
{
    auto o = NewDimension();
    // Only the template differs from version 1: one byte per letter instead of UTF-16. The literal
    // is split before "eno" because e is a hex digit and would otherwise be taken into the escape
    // \xf8.
    LoadDescriptionOf(*o, U8(0) + PointField(1043210.125, 745000.5) + PointField(1043220.25, 745010.75)
                              + PointField(1043230.5, 745000.5) + FloatField(-2.5f) + U8(1)
                              + Ansi8Field("\x8a\xed\xf8ka vozovky: # $ (m\xec\xf8" "eno)") + U8(dpRightDown));
    EXPECT_EQ(DescriptionOf(*o), FullDescription());
}

// The first unknown numbers are used, 3 for the display and 2 for the description. The zero bytes
// behind them keep the sections from being merely too short, so it is the version that fails. Each
// message must name its number.
TEST(ObjDimension, UnknownVersionsFailWithTheirNumbers)
{
    auto o = NewDimension();
    try {
        LoadDisplayOf(*o, U8(3) + QByteArray(80, '\0'));
        // Reached only when loading did not throw; without it the test would pass silently.
        FAIL() << "no error";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("neznámá verze zobrazovacích atributů (3)"));
    }
    try {
        LoadDescriptionOf(*o, U8(2) + QByteArray(40, '\0'));
        FAIL() << "no error";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("neznámá verze popisu tvaru (2)"));
    }
}

// On this level the exception turns into a false result and its text into the log: the 09 in the
// section comes back as "(9)".
TEST(ObjDimension, AnUnknownVersionFailsTheObjectsLoadWithTheReadError)
{
    auto o = NewDimension();
    const TGrfFileRec rec = MakeRec(6, CurrentObjectVersion, Hex("f0 09 00") + Hex("fe"));
    QString log;
    EXPECT_FALSE(o->LoadFromData(rec, log));
    EXPECT_TRUE(log.contains(QStringLiteral("neznámá verze zobrazovacích atributů (9)"))) << log.toStdString();
}

// All fields before the string are valid, so it is the length that has to fail. It must be checked
// against the bytes left before use: the numbers are so large that doubling either one, as
// two-byte characters would need, no longer fits a signed 32-bit integer.
TEST(ObjDimension, LengthsBeyondTheSectionFailWithoutAllocating)
{
    auto o = NewDimension();
    EXPECT_THROW(LoadDescriptionOf(*o, U8(1) + PointField(1, 1) + PointField(2, 2) + PointField(0, 0) + FloatField(0)
                                           + U8(0) + Int32Field(0x7FFFFFF0)),
                 Exception);
    EXPECT_THROW(LoadDisplayOf(*o, U8(2) + U8(3) + U8(2) + SizeField(0.1, muMeter) + Int32Field(0x40000000)),
                 Exception);
}

TEST(ObjDimension, AnEnumerationOutOfRangeReadsAsTheDefaultWithAWarning)
{
    // Must exist before the loads, since the warnings are written while reading.
    karbo::test::LogCapture Log;
    auto o = NewDimension();
    QByteArray bytes = U8(2) + FullDisplayFields(Utf16Field(QStringLiteral("A")));
    // Byte 0 is the version, so byte 1 is the units. The bad value is replaced, not skipped:
    // decimal places still read as 3, so the reader stays in step with the fields.
    bytes[1] = char(9);                                 // Units
    LoadDisplayOf(*o, bytes);
    EXPECT_EQ(o->GetUnits(), duM);
    EXPECT_EQ(o->GetDecimalPlaces(), 3) << "the rest is read";
    LoadDescriptionOf(*o, U8(1) + PointField(1, 1) + PointField(2, 2) + PointField(0, 0) + FloatField(0) + U8(0)
                              + Utf16Field(QStringLiteral("#")) + U8(6));
    EXPECT_EQ(o->GetTextPlacement(), dpCenterUp);
    const QStringList Warnings = Log.Lines(mtWrn);
    // One warning for each bad value, in reading order and with the field's name. The count is
    // asserted because both entries are indexed below.
    ASSERT_EQ(Warnings.size(), 2) << Warnings.join(u'|').toStdString();
    EXPECT_TRUE(Warnings[0].contains(QStringLiteral("Units"))) << Warnings[0].toStdString();
    EXPECT_TRUE(Warnings[1].contains(QStringLiteral("TextPlacement"))) << Warnings[1].toStdString();
}

// A label can be set on the object but is left out of its data. The distance of 10 shows that the
// rest was loaded, so the empty label list is no sign of a failed read.
TEST(ObjDimension, NoLabelsAreStored)
{
    RegisterGrfObjectClasses();
    auto o = Straight(10);
    o->SetLabelText(0, QStringLiteral("popis"));
    auto back = NewDimension();
    auto dyn = NewMemoryIStream(DynBytes(*o));
    back->LoadFromDataDyn(*dyn);
    EXPECT_TRUE(back->GetLabels().isEmpty());
    EXPECT_NEAR(back->GetDistance(), 10, 1e-9);
    EXPECT_TRUE(o->AsPileElements().isEmpty()) << "no pile form";
}

// ---- XML --------------------------------------------------------------------------------------

TEST(ObjDimension, XmlDescriptionRoundTripsAndWritesPointCOnlyWhenOblique)
{
    auto o = NewDimension();
    SetDescription(*o, FullDescription());
    const IXmlNodePtr node = TXmlNode::Create(QStringLiteral("grf-object"));
    o->SaveDescriptionXML(node);
    const IXmlNodePtr desc = node->Find(QStringLiteral("description"));
    ASSERT_TRUE(desc);
    EXPECT_EQ(desc->Caption(), QStringLiteral("grafický popis"));
    EXPECT_TRUE(desc->Find(QStringLiteral("point-c")));
    // XML uses a decimal point whatever the display does; GetFinalText writes a comma.
    EXPECT_EQ(VarToStr(desc->Find(QStringLiteral("leader-distance"))->Value()), QStringLiteral("-2.5"));
    EXPECT_EQ(desc->Find(QStringLiteral("text-placement"))->Description(), QStringLiteral("vpravo dole"));
    auto back = NewDimension();
    back->LoadDescriptionXML(node);
    EXPECT_EQ(DescriptionOf(*back), FullDescription());

    // The object still holds C, but without the flag it has no meaning and is not written. Saving
    // and loading a straight dimension therefore loses it.
    o->SetSkew(false);
    const IXmlNodePtr straight = TXmlNode::Create(QStringLiteral("grf-object"));
    o->SaveDescriptionXML(straight);
    EXPECT_FALSE(straight->Find(QStringLiteral("description"))->Find(QStringLiteral("point-c")));
}

// The written nodes say not oblique and right below. With them deleted, the reader's own fallbacks
// apply, and these differ from a new object's defaults (not oblique, centre above). Using the
// object's defaults for absent nodes would change how such XML reads.
TEST(ObjDimension, XmlWithoutSkewIsObliqueAndWithoutPlacementLeftUp)
{
    auto o = Straight(10, 1.5f);
    o->SetTextPlacement(dpRightDown);
    const IXmlNodePtr node = TXmlNode::Create(QStringLiteral("grf-object"));
    o->SaveDescriptionXML(node);
    const IXmlNodePtr desc = node->Find(QStringLiteral("description"));
    ASSERT_TRUE(desc->Delete(QStringLiteral("skew")));
    ASSERT_TRUE(desc->Delete(QStringLiteral("text-placement")));
    auto back = NewDimension();
    back->LoadDescriptionXML(node);
    EXPECT_TRUE(back->GetSkew());
    EXPECT_EQ(back->GetTextPlacement(), dpLeftUp);
    EXPECT_FLOAT_EQ(back->GetLeaderDistance(), 1.5f);
    EXPECT_EQ(back->GetPointB(), TMapCoordF(100, 110));
    // The result is oblique without a direction. Such a dimension measures straight from A to B,
    // as AnObliqueDimensionMeasuresAlongItsDirection shows.
    EXPECT_EQ(back->GetPointC(), TMapCoordF()) << "no point-c: unset";
}

// Display and description together; the tests above cover the description alone.
TEST(ObjDimension, TheWholeObjectRoundTripsThroughXml)
{
    RegisterGrfObjectClasses();
    auto o = NewDimension();
    o->SetDisplay(FullDisplay());
    SetDescription(*o, FullDescription());
    auto back = NewDimension();
    back->LoadFromXML(o->SaveToXML());
    EXPECT_EQ(back->GetDisplay(), FullDisplay());
    EXPECT_EQ(DescriptionOf(*back), FullDescription());
}

// ---- the measured value and its text ------------------------------------------------------

struct TextCase
{
    const char* name;
    double length;
    TDimensionUnits units;
    int decimals;
    // Each # becomes the number and each $ the unit; other characters stay as they are.
    const char* templ;
    const char* shown;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class DimensionFinalText : public ::testing::TestWithParam<TextCase>
{};

// The length is in metres. It is converted to the unit, rounded to the decimals and put into the
// template: 1250 m in kilometres is 1.25, with one decimal "1,3", and "# $" makes "1,3 km".
TEST_P(DimensionFinalText, Shows)
{
    auto o = Straight(GetParam().length);
    o->SetUnits(GetParam().units);
    o->SetDecimalPlaces(uint8_t(GetParam().decimals));
    // The cases are plain char literals, so accented letters have to be decoded as UTF-8 before
    // they are compared.
    o->SetText(QString::fromUtf8(GetParam().templ));
    EXPECT_EQ(o->GetFinalText(), QString::fromUtf8(GetParam().shown));
}

// 12.375 and 12.5 are exact in binary and so true halves: they give 12,38 and 13, where rounding
// to even would give 12 for the second. Two units show another name than their constant suggests:
// duDM multiplies by 100 and shows cm, duCM multiplies by 10 and shows dm.
INSTANTIATE_TEST_SUITE_P(
    Cases, DimensionFinalText,
    ::testing::Values(TextCase{"default_metres_half_up", 12.375, duM, 2, "# $", "12,38 m"},
                      TextCase{"mm", 1.5, duMM, 2, "# $", "1500,00 mm"},
                      TextCase{"unit1_is_centimetres", 1.5, duDM, 2, "# $", "150,00 cm"},
                      TextCase{"unit2_is_decimetres", 1.5, duCM, 2, "# $", "15,00 dm"},
                      TextCase{"hectometres", 1.5, duhM, 3, "# $", "0,015 hm"},
                      TextCase{"kilometres", 1250, duKM, 1, "# $", "1,3 km"},
                      TextCase{"no_decimals_half_away_from_zero", 12.5, duM, 0, "# $", "13 m"},
                      TextCase{"twice", 1.5, duM, 1, "##", "1,51,5"},
                      TextCase{"no_hash_unchanged", 1.5, duM, 2, "Kóta", "Kóta"},
                      TextCase{"unit_only", 1.5, duDM, 2, "[$]", "[cm]"},
                      TextCase{"czech_template", 3.25, duM, 2, "Šířka: # $", "Šířka: 3,25 m"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- measures -----------------------------------------------------------------------------

TEST(ObjDimension, AnObliqueDimensionMeasuresAlongItsDirection)
{
    auto o = NewDimension();
    // The direction from A to C runs along X, so of the way (3, 4) to B only the 4 counts.
    // Measured straight it is the hypotenuse of 3 and 4, which is 5.
    o->SetPointA(TMapCoordF(0, 0));
    o->SetPointC(TMapCoordF(0, 10));
    o->SetPointB(TMapCoordF(3, 4));
    o->SetSkew(true);
    EXPECT_NEAR(o->GetDistance(), 4, 1e-9);
    EXPECT_NEAR(o->LineLength(), 4, 1e-9);
    // A default C counts as unset; the flag alone does not make the measure oblique.
    o->SetPointC(TMapCoordF());
    EXPECT_NEAR(o->GetDistance(), 5, 1e-9) << "without C: A to B";
    o->SetPointC(TMapCoordF(0, 10));
    o->SetSkew(false);
    EXPECT_NEAR(o->GetDistance(), 5, 1e-9) << "not oblique: C ignored";
    o->SetSkew(true);
    o->SetPointB(TMapCoordF(0.00005, 0));
    EXPECT_EQ(o->GetDistance(), 0) << "below 1e-4";
}

// Nearness to the zero point means unset, and nearness of A and B means equal, so tiny differences
// must not count: 0.00005 apart is still one point, and (0.00001, 0) is still unset. In the last
// case B is set first, so that A alone is to blame.
TEST(ObjDimension, SolvableOnlyWithTwoSetDifferentPoints)
{
    auto o = Straight(10);
    EXPECT_TRUE(o->Solution());
    o->SetPointB(TMapCoordF(100.00005, 100));
    EXPECT_FALSE(o->Solution()) << "A equals B";
    o->SetPointB(TMapCoordF());
    EXPECT_FALSE(o->Solution()) << "B unset";
    o->SetPointB(TMapCoordF(5, 5));
    o->SetPointA(TMapCoordF(0.00001, 0));
    EXPECT_FALSE(o->Solution()) << "A unset";
}

// The dimension line lies 2 towards lower Y, so S is (98, 100) and E is (98, 110). The contour
// goes A, S, E, B and is not closed. Later tests index it in this order. The origin is the centre
// of the rectangle: (98 + 100) / 2 and (100 + 110) / 2.
TEST(ObjDimension, RectAndContourHoldThePointsAndTheDimensionLine)
{
    auto o = Straight(10, 2);
    const TMapRectF r = o->Rect(0);
    ExpectNear(r.P1, TMapCoordF(98, 100), "lower corner");
    ExpectNear(r.P2, TMapCoordF(100, 110), "upper corner");
    const TLines c = o->BasicContour();
    ASSERT_EQ(c.size(), 1);
    ASSERT_EQ(c[0].size(), 4);
    ExpectNear(c[0][0], TMapCoordF(100, 100), "A");
    ExpectNear(c[0][1], TMapCoordF(98, 100), "S");
    ExpectNear(c[0][2], TMapCoordF(98, 110), "E");
    ExpectNear(c[0][3], TMapCoordF(100, 110), "B");
    ExpectNear(o->GetOrigin(), TMapCoordF(99, 105), "origin: the centre");
    // An unset B must stay out of the rectangle; its zero coordinates would stretch it to the
    // map's origin. C is taken in even though the dimension is not oblique.
    o->SetPointB(TMapCoordF());
    EXPECT_TRUE(o->BasicContour().isEmpty());
    o->SetPointC(TMapCoordF(90, 95));
    const TMapRectF unsolved = o->Rect(0);
    ExpectNear(unsolved.P1, TMapCoordF(90, 95), "A and C only");
    ExpectNear(unsolved.P2, TMapCoordF(100, 100), "A and C only");
}

// The area reaches to X 105 and the segment runs from X 100 to 110, so 5 of its 10 metres lie
// inside.
TEST(ObjDimension, InAreaGivesTheShareOfTheSegmentInside)
{
    auto o = Straight(10, 5);
    const TLines area{TDynCoordFArray{TMapCoordF(90, 95), TMapCoordF(110, 95), TMapCoordF(110, 105),
                                      TMapCoordF(90, 105), TMapCoordF(90, 95)}};
    EXPECT_NEAR(o->InArea(area), 0.5, 1e-9);
    // With no length there is no share to compute: the result is exactly 0 and not a division by
    // zero.
    o->SetPointB(TMapCoordF(100, 100));
    EXPECT_EQ(o->InArea(area), 0);
}

TEST(ObjDimension, OverlapComparesTheThreePoints)
{
    RegisterGrfObjectClasses();
    auto o = Straight(10, 2);
    // C takes part in the comparison even when the dimension is not oblique, so a shift of 0.001
    // is enough to end the overlap.
    o->SetPointC(TMapCoordF(120, 100));
    const auto copy = std::dynamic_pointer_cast<TObjDimension>(o->Duplicate());
    ASSERT_TRUE(copy);
    EXPECT_EQ(o->Overlap(*copy), 1);
    copy->SetLeaderDistance(-7);
    EXPECT_EQ(o->Overlap(*copy), 1) << "the offset is not compared";
    copy->SetPointC(TMapCoordF(120.001, 100));
    EXPECT_EQ(o->Overlap(*copy), 0);
    const auto point = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(1));
    ASSERT_TRUE(point);
    // Another class is refused with an exception, not answered with 0, so a caller has to check
    // the kind first.
    EXPECT_THROW(o->Overlap(*point), EIntfCastError);
}

// ---- transformation and swapped points ------------------------------------------------------

struct TranCase
{
    const char* name;
    std::function<void(TTransformation&)> make;
    bool oblique;
    // Leader distance and factor of the measured length expected afterwards.
    double leader;
    double scale;
};
void PrintTo(const TranCase& c, std::ostream* os) { *os << c.name; }

class DimensionTransformation : public ::testing::TestWithParam<TranCase>
{};

// The object transforms its points and offset and then constructs S and E anew. The test
// transforms the old contour directly, and both ways must meet. Scaling by 3 makes the offset 2 *
// 3 = 6 and the length 10 * 3 = 30. A mirror turns the side, so the offset becomes -2.
TEST_P(DimensionTransformation, TheDimensionLineFollows)
{
    auto o = Straight(10, 2);
    if (GetParam().oblique) {
        // The direction from A to C runs along Y here, so the measured length is 4 and B lies 3 to
        // its side.
        o->SetPointB(TMapCoordF(104, 103));
        o->SetPointC(TMapCoordF(110, 100));
        o->SetSkew(true);
    }
    // QList::value gives an empty list when there is no contour, so the size check fails cleanly
    // instead of an index running out of range.
    const TDynCoordFArray before = o->BasicContour().value(0);
    ASSERT_EQ(before.size(), 4);
    const double length = o->GetDistance();
    TTransformation T;
    GetParam().make(T);
    o->Transformation(T);
    const TDynCoordFArray after = o->BasicContour().value(0);
    ASSERT_EQ(after.size(), 4);
    const char* names[] = {"A", "S", "E", "B"};
    for (int i = 0; i < 4; ++i)
        ExpectNear(after[i], T.T(before[i]), names[i]);
    // A wider tolerance than for the points because the offset is kept in single precision.
    EXPECT_NEAR(o->GetLeaderDistance(), GetParam().leader, 1e-5);
    EXPECT_NEAR(o->GetDistance(), length * GetParam().scale, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DimensionTransformation,
    ::testing::Values(
        TranCase{"move", [](TTransformation& T) { T.Move(5, -5); }, false, 2, 1},
        TranCase{"turn", [](TTransformation& T) { T.Rotation(TMapCoordF(50, 50), 1.0); }, false, 2, 1},
        TranCase{"scale_3", [](TTransformation& T) { T.Zoom(TMapCoordF(0, 0), 3, 3); }, false, 6, 3},
        TranCase{"mirror_flips_the_side", [](TTransformation& T) { T.Zoom(TMapCoordF(0, 0), 1, -1); }, false, -2, 1},
        TranCase{"oblique_turn", [](TTransformation& T) { T.Rotation(TMapCoordF(100, 100), 0.5); }, true, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing moves, not even the points that are set. Moving the unset B by (10, 10) would make it
// look like a real point and the dimension solvable.
TEST(ObjDimension, AnUnsolvableDimensionKeepsItsPointsUnderATransformation)
{
    auto o = NewDimension();
    o->SetPointA(TMapCoordF(100, 100));
    o->SetPointC(TMapCoordF(5, 5));
    o->SetLeaderDistance(3);
    TTransformation T;
    T.Move(10, 10);
    o->Transformation(T);
    EXPECT_EQ(o->GetPointA(), TMapCoordF(100, 100));
    EXPECT_EQ(o->GetPointB(), TMapCoordF());
    EXPECT_EQ(o->GetPointC(), TMapCoordF(5, 5));
    EXPECT_FLOAT_EQ(o->GetLeaderDistance(), 3);
}

struct SwapCase
{
    const char* name;
    TMapCoordF b;
    TMapCoordF c;
    bool skew;
};
void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }

class DimensionSwap : public ::testing::TestWithParam<SwapCase>
{};

// Swapping reverses the direction, and the offset is counted from it, so an unchanged offset would
// throw the line to the other side. The straight case needs -2. In the oblique case the line runs
// from (100, 102) to (104, 102), just 1 from the former B, so the offset becomes 1.
TEST_P(DimensionSwap, KeepsTheDimensionLineInPlace)
{
    auto o = Straight(10, 2);
    o->SetPointB(GetParam().b);
    o->SetPointC(GetParam().c);
    o->SetSkew(GetParam().skew);
    // Taken before the swap, for comparison with the exchanged points.
    const TMapCoordF A = o->GetPointA(), B = o->GetPointB();
    const TDynCoordFArray before = o->BasicContour().value(0);
    ASSERT_EQ(before.size(), 4);
    const double length = o->GetDistance();
    o->SwapPoints();
    EXPECT_EQ(o->GetPointA(), B);
    EXPECT_EQ(o->GetPointB(), A);
    const TDynCoordFArray after = o->BasicContour().value(0);
    ASSERT_EQ(after.size(), 4);
    ExpectNear(after[1], before[2], "S is the former E");
    ExpectNear(after[2], before[1], "E is the former S");
    EXPECT_NEAR(o->GetDistance(), length, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DimensionSwap,
    ::testing::Values(SwapCase{"straight", TMapCoordF(100, 110), TMapCoordF(), false},
                      SwapCase{"straight_with_c_ignored", TMapCoordF(103, 107), TMapCoordF(130, 100), false},
                      SwapCase{"oblique", TMapCoordF(104, 103), TMapCoordF(110, 100), true}),
    [](const auto& info) { return std::string(info.param.name); });

// A turn by half about the middle of A and B is A + B - C: (100 + 104 - 110, 100 + 103 - 100) =
// (94, 103). From the new A at (104, 103) this runs exactly against the old direction, so the
// measure stays the same.
TEST(ObjDimension, SwapTurnsCAboutTheMiddleAndLeavesAnUnsolvableOneAlone)
{
    auto o = Straight(10, 2);
    o->SetPointB(TMapCoordF(104, 103));
    o->SetPointC(TMapCoordF(110, 100));
    o->SetSkew(true);
    o->SwapPoints();
    ExpectNear(o->GetPointC(), TMapCoordF(94, 103), "C turned by pi about (102, 101.5)");
    // B is unset, so a swap would move the zero point into A. The object is left as it was
    // instead.
    auto u = NewDimension();
    u->SetPointA(TMapCoordF(100, 100));
    u->SetPointC(TMapCoordF(110, 100));
    u->SetLeaderDistance(2);
    u->SwapPoints();
    EXPECT_EQ(u->GetPointA(), TMapCoordF(100, 100));
    EXPECT_EQ(u->GetPointC(), TMapCoordF(110, 100));
    EXPECT_FLOAT_EQ(u->GetLeaderDistance(), 2);
}

// ---- attributes by kind -----------------------------------------------------------------------

struct AttrCase
{
    const char* name;
    TGrfAttrKind kind;
    QVariant value;
    // May differ from the value set, because reading gives the normal form: "0,3 pt" is read back
    // as "0.3 pt" and "1.5 PT" as "1.5 pt".
    QVariant read;
    std::function<void(const TObjDimension&)> expect;
};
void PrintTo(const AttrCase& c, std::ostream* os) { *os << c.name; }

class DimensionAttributes : public ::testing::TestWithParam<AttrCase>
{};

// The offset starts at 1.5, which is what the case with an unreadable number must still find
// afterwards.
TEST_P(DimensionAttributes, SetAndRead)
{
    auto o = Straight(10, 1.5f);
    o->SetAttributeByKind(GetParam().kind, GetParam().value);
    EXPECT_EQ(o->GetAttributeByKind(GetParam().kind), GetParam().read);
    // Some cases give no extra check, and calling an empty std::function would throw.
    if (GetParam().expect)
        GetParam().expect(*o);
}

// Builds the check for a size from the getter to call. The returned lambda holds copies of the
// getter, number and unit, because it runs long after this call has ended.
const auto SizeIs = [](TMapSize (TObjDimension::*Get)() const, double Size, TMapUnit Units) {
    return [=](const TObjDimension& o) { EXPECT_EQ((o.*Get)(), (TMapSize{Size, Units})); };
};

// Bad input never throws but is handled differently by kind: a size without a unit becomes 0 m,
// while an offset that is no number leaves the old one. Font styles are picked out of any text by
// their letters, so "IxB" gives bold and italic and reads back as "B I".
INSTANTIATE_TEST_SUITE_P(
    Kinds, DimensionAttributes,
    ::testing::Values(
        AttrCase{"units", akDimensionUnits, 1, 1, [](const TObjDimension& o) { EXPECT_EQ(o.GetUnits(), duDM); }},
        AttrCase{"decimals", akDimensionDecimalPlaces, 4, 4,
                 [](const TObjDimension& o) { EXPECT_EQ(o.GetDecimalPlaces(), 4); }},
        AttrCase{"text_space", akDimensionTextSpace, QStringLiteral("0,3 pt"), QStringLiteral("0.3 pt"),
                 SizeIs(&TObjDimension::GetTextSpace, 0.3, muPoint)},
        AttrCase{"text_space_without_unit_is_zero_metres", akDimensionTextSpace, QStringLiteral("5"),
                 QStringLiteral("0 m"), SizeIs(&TObjDimension::GetTextSpace, 0, muMeter)},
        AttrCase{"leader_distance", akDimensionLeaderDistance, QStringLiteral("-2,5"), -2.5, nullptr},
        AttrCase{"leader_distance_no_number_keeps", akDimensionLeaderDistance, QStringLiteral("x"), 1.5, nullptr},
        AttrCase{"leader_rip", akDimensionLeaderRip, QStringLiteral("0.25 m"), QStringLiteral("0.25 m"),
                 SizeIs(&TObjDimension::GetLeaderRip, 0.25, muMeter)},
        AttrCase{"leader_lap", akDimensionLeaderLap, QStringLiteral("2 px"), QStringLiteral("2 px"),
                 SizeIs(&TObjDimension::GetLeaderLap, 2, muPixel)},
        AttrCase{"leader_dash", akDimensionLeaderDashStyle, int(dsDot), int(dsDot),
                 [](const TObjDimension& o) { EXPECT_EQ(o.GetLeaderDashStyle(), dsDot); }},
        AttrCase{"leader_width", akDimensionLeaderWidth, QStringLiteral("1.5 PT"), QStringLiteral("1.5 pt"),
                 SizeIs(&TObjDimension::GetLeaderWidth, 1.5, muPoint)},
        AttrCase{"leader_colour", akDimensionLeaderColor, 3, 3,
                 [](const TObjDimension& o) { EXPECT_EQ(o.GetLeaderColor(), 3); }},
        AttrCase{"leader_opacity", akDimensionLeaderOpacity, 128, 128, nullptr},
        AttrCase{"arrow_style", akDimensionArrowStyle, 1, 1,
                 [](const TObjDimension& o) { EXPECT_EQ(o.GetArrowStyle(), dasInner); }},
        AttrCase{"arrow_size", akDimensionArrowSize, QStringLiteral("3 dn"), QStringLiteral("3 dn"),
                 SizeIs(&TObjDimension::GetArrowSize, 3, muDynamic)},
        AttrCase{"arrow_dash", akDimensionArrowDashStyle, int(dsDash), int(dsDash), nullptr},
        AttrCase{"arrow_width", akDimensionArrowWidth, QStringLiteral("0.8 px"), QStringLiteral("0.8 px"),
                 SizeIs(&TObjDimension::GetArrowWidth, 0.8, muPixel)},
        AttrCase{"arrow_colour", akDimensionArrowColor, 2, 2, nullptr},
        AttrCase{"arrow_opacity", akDimensionArrowOpacity, 7, 7,
                 [](const TObjDimension& o) { EXPECT_EQ(o.GetArrowOpacity(), 7); }},
        AttrCase{"font_name", akFontName, QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Sans"),
                 nullptr},
        AttrCase{"font_height", akFontHeight, QStringLiteral("3,5 m"), QStringLiteral("3.5 m"),
                 SizeIs(&TObjDimension::GetFontHeight, 3.5, muMeter)},
        AttrCase{"font_styles_letters_anywhere", akFontStyles, QStringLiteral("IxB"), QStringLiteral("B I"),
                 [](const TObjDimension& o) { EXPECT_EQ(o.GetFontStyles(), (TMapFontStyles{fsBold, fsItalic})); }},
        AttrCase{"font_colour", akFontColor, 9, 9, [](const TObjDimension& o) { EXPECT_EQ(o.GetFontColor(), 9); }},
        AttrCase{"font_opacity", akFontOpacity, 77, 77, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObjDimension, ReportsItsAttributeKinds)
{
    const TGrfAttrKinds k = NewDimension()->GetAttrKinds();
    // Relies on the dimension kinds being numbered without gaps from the units to the mark
    // opacity. A kind added between them is checked without a change here.
    for (int Kind = akDimensionUnits; Kind <= akDimensionArrowOpacity; ++Kind)
        EXPECT_TRUE(k.Contains(TGrfAttrKind(Kind))) << Kind;
    for (const TGrfAttrKind Kind : {akStyle, akFontName, akFontHeight, akFontStyles, akFontColor, akFontOpacity,
                                    akCrossOutKind, akCrossOutLineWidth, akCrossOutLineColor, akCrossOutLineOpacity})
        EXPECT_TRUE(k.Contains(Kind)) << int(Kind);
    // The label kinds are missing because a dimension stores no labels.
    for (const TGrfAttrKind Kind : {akLabelText, akLabelOpacity, akFontProportion, akLineWidth, akTextDescription})
        EXPECT_FALSE(k.Contains(Kind)) << int(Kind);
}

// Of the own attributes only the outline ones count: the width goes to lines and marks, colour and
// opacity also to the text. The filling is ignored even when it is marked as used.
TEST(ObjDimension, OwnAttributesRecolourLinesMarksAndText)
{
    auto o = NewDimension();
    o->SetDisplay(FullDisplay());
    TOwnAttribs a;
    a.UseOutlineWidth = true;
    a.OutlineWidth = TMapSize{2, muPixel};
    a.UseFillingColor = a.UseFillingOpacity = true;
    a.FillingColor = 8;
    a.FillingOpacity = 9;
    o->SetOwnAttribs(a);
    EXPECT_EQ(o->GetLeaderWidth(), (TMapSize{2, muPixel}));
    EXPECT_EQ(o->GetArrowWidth(), (TMapSize{2, muPixel}));
    EXPECT_EQ(o->GetFontColor(), 3) << "filling is not used";
    EXPECT_EQ(o->GetLeaderColor(), 2);
    // Starts from an empty set, so the width is no longer in use. It still reads 2 px at the end
    // because the first call wrote it into the display; applying another set does not undo an
    // earlier one.
    a = TOwnAttribs();
    a.UseOutlineColor = a.UseOutlineOpacity = true;
    a.OutlineColor = 6;
    a.OutlineOpacity = 33;
    o->SetOwnAttribs(a);
    for (const TPaletteColor c : {o->GetFontColor(), o->GetLeaderColor(), o->GetArrowColor()})
        EXPECT_EQ(c, 6);
    for (const TOpacity op : {o->GetFontOpacity(), o->GetLeaderOpacity(), o->GetArrowOpacity()})
        EXPECT_EQ(op, 33);
    EXPECT_EQ(o->GetLeaderWidth(), (TMapSize{2, muPixel})) << "width not in use";
}

// ---- description lines and copies ---------------------------------------------------------

TEST(ObjDimension, DescriptionLinesNameEveryField)
{
    // Built directly as the derived class, hence the explicit Clear before any field is set.
    auto o = std::make_shared<TInfoDimension>();
    o->Clear();
    o->SetDisplay(FullDisplay());
    SetDescription(*o, FullDescription());
    QStringList display, description;
    o->InfoDisplay(display);
    o->InfoDescription(description);
    // Opacities are shown in percent of 255 and rounded: 200 gives 78.4, so 78, and 50 gives 19.6,
    // so 20. Empty lines part the groups, and units are named as in the final text, so duDM reads
    // cm.
    const QStringList expected{
        QStringLiteral("Jednotky rozměru: cm"),
        QStringLiteral("Desetinná místa rozměru: 3"),
        QStringLiteral("Vzdálenost textu od vynášecí čáry: 0.25 pt"),
        QString(),
        QStringLiteral("Název písma: Písmo Čéčko"),
        QStringLiteral("Výška znaku: 12 px"),
        QStringLiteral("Styl: tučné, kurzíva"),
        QStringLiteral("Barva textu: 3"),
        QStringLiteral("Krytí textu: 78 %"),
        QString(),
        QStringLiteral("Odtrh vynášecí čáry: 0.75 m"),
        QStringLiteral("Přesah vynášecí čáry: 1.5 dn"),
        QStringLiteral("Styl vynášecí čáry: tečkovaná"),
        QStringLiteral("Šířka vynášecí čáry: 0.5 px"),
        QStringLiteral("Barva vynášecí čáry: 2"),
        QStringLiteral("Krytí vynášecí čáry: 39 %"),
        QString(),
        QStringLiteral("  Styl kótovací šipky: staré (vnitřní)"),
        QStringLiteral("  Velikost kótovacích šipek: 2 pt"),
        QStringLiteral("  Styl čáry kótovací šipky: čárkovaná"),
        QStringLiteral("  Šířka čáry kótovací šipky: 1.5 pt"),
        QStringLiteral("  Barva kótovací šipky: 1"),
        QStringLiteral("  Krytí kótovací šipky: 20 %"),
    };
    EXPECT_EQ(display, expected);
    // Uses the same formatting call for the expected points, so this test checks their order and
    // labels, not the coordinate format.
    const auto Coord = [](const TMapCoordF& P) { return FormatCoord(P, cfJTSKmm, QStringLiteral("[%s, %s]")); };
    const TDimensionDescription d = FullDescription();
    EXPECT_EQ(description, (QStringList{QStringLiteral("   Bod A: ") + Coord(d.PointA),
                                        QStringLiteral("   Bod B: ") + Coord(d.PointB), QStringLiteral("   Šikmá kóta"),
                                        QStringLiteral("   Bod C: ") + Coord(d.PointC),
                                        QStringLiteral("   Vzdálenost vynášecí čáry: -2,50 m"),
                                        QStringLiteral("   Text: ") + CzechTemplate,
                                        QStringLiteral("   Text: vpravo dole")}));
    // Seven lines become five: the note that the dimension is oblique and the line for C go
    // together.
    o->SetSkew(false);
    // Emptied first, so that the count covers this call alone.
    description.clear();
    o->InfoDescription(description);
    EXPECT_EQ(description.size(), 5) << "no oblique lines";
}

// Copies both sections field by field into a separate object. A point is refused with an
// exception; it shares no display or description with a dimension.
TEST(ObjDimension, AssignCopiesADimensionAndRefusesAnotherClass)
{
    RegisterGrfObjectClasses();
    auto o = NewDimension();
    o->SetDisplay(FullDisplay());
    SetDescription(*o, FullDescription());
    auto copy = NewDimension();
    copy->Assign(*o);
    EXPECT_EQ(copy->GetDisplay(), FullDisplay());
    EXPECT_EQ(DescriptionOf(*copy), FullDescription());
    const IMapObjectPtr point = CreateMapObjectByKind(1);
    ASSERT_TRUE(point);
    EXPECT_THROW(copy->Assign(*point), EIntfCastError);
}

} // namespace

} // namespace objdimensiontest
