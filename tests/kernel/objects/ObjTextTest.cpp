// The text object: its display and description sections in every stored
// version, the XML description, attributes by kind, own attributes of
// symbols, description lines, labels it never stores, and the
// transformation taken apart into origin, rotation, height and proportion.
#include "LineTestSupport.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/Xml.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjText.h"
#include "kernel/objects/ObjectFactory.h"

#include <functional>
#include <gtest/gtest.h>
#include <numbers>

namespace objtexttest {

using namespace objtest;

namespace {

constexpr double Pi = std::numbers::pi;

std::shared_ptr<TObjText> NewText() { return NewMapObject<TObjText>(); }

// The using-declarations lift InfoDescription and InfoDisplay into the public part, so that a test
// can call them on their own and look at the lines each one adds.
class TInfoText : public TObjText
{
public:
    using TObjText::InfoDescription;
    using TObjText::InfoDisplay;
};

// The byte strings of the tests are put together from these builders field by field, in stored
// order. Short and Long give the two forms of an ANSI text that the old versions use; the newest
// versions hold their texts as UTF-16 instead.
QByteArray U8(int v) { return U8Field(v); }
QByteArray U16(int v) { return U16Field(v); }
QByteArray Short(const char* t) { return Ansi8Field(QByteArray(t)); }
QByteArray Long(const char* t) { return Ansi32Field(QByteArray(t)); }

// Letters such as Ř and ě do not exist in Latin-1, and the text has a line break, so a path that
// narrows the characters or stops at the first line shows up in the comparison.
const QString TwoLines = QStringLiteral("Náměstí Míru\nŘečice");

// The outline and the filling carry different colours (3 and 1) and opacities (200 and 100), so
// that exchanging the two pairs fails a test. The fractions 2.5, 0.75, 0.25 and 0.5 are exact in
// binary, which lets the tests compare by equality after storing them as floats.
TTextDisplay FullDisplay()
{
    TTextDisplay d;
    d.FontName = QStringLiteral("Liberation Serif");
    d.Height = TMapSize{2.5, muPoint};
    d.Proportion = 0.75f;
    d.Skew = 0.25f;
    d.FontStyles = TMapFontStyles{fsBold, fsUnderline};
    d.Justification = TJustification{jhCenter, jvBaseLine};
    d.OutlineWidth = TMapSize{0.5, muPixel};
    d.OutlineColor = 3;
    d.OutlineOpacity = 200;
    d.FillingColor = 1;
    d.FillingOpacity = 100;
    return d;
}

TEST(ObjText, IsKindFourFromTheFactory)
{
    // The classes are registered before the factory is asked for a kind. Several tests of this
    // program do the same in one process, so registering has to bear being repeated.
    RegisterGrfObjectClasses();
    const IMapObjectPtr o = CreateMapObjectByKind(4);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->ClassName(), QStringLiteral("TObjText"));
    EXPECT_EQ(o->GetKind(), 4);
}

TEST(ObjText, DisplayVersion5IsWrittenBitExactAndReadBack)
{
    auto t = NewText();
    t->SetDisplay(FullDisplay());
    // The font styles are stored as a bit mask with bold in bit 0, italic in bit 1, underline in
    // bit 2 and strike-out in bit 3, so bold with underline gives 0b0101. The expected bytes are
    // built by hand and also serve as input below; a mistake made alike in writing and reading
    // would therefore still be found.
    const QByteArray expected = U8(5) + Utf16Field(QStringLiteral("Liberation Serif")) + SizeField(2.5, muPoint)
                                + FloatField(0.75f) + FloatField(0.25f) + U8(0b0101) + U8(jhCenter) + U8(jvBaseLine)
                                + SizeField(0.5, muPixel) + U16(3) + U8(200) + U16(1) + U8(100);
    EXPECT_EQ(DisplaySectionOf(*t), expected);
    auto back = NewText();
    LoadDisplayOf(*back, expected);
    EXPECT_EQ(back->GetDisplay(), FullDisplay());
}

TEST(ObjText, DescriptionVersion4KeepsACzechTwoLineText)
{
    auto t = NewText();
    // The first argument is Y and the second X, here and in PointField. Both numbers end in a
    // binary fraction (1/8 and 1/2), so the stored origin can be compared without a tolerance.
    t->SetOrigin(TMapCoordF(1043210.125, 745000.5));
    t->SetRotation(0.5f);
    t->SetText(TwoLines);
    const QByteArray expected =
        U8(4) + PointField(1043210.125, 745000.5) + FloatField(0.5f) + Utf16Field(TwoLines);
    EXPECT_EQ(DescriptionSectionOf(*t), expected);
    auto back = NewText();
    LoadDescriptionOf(*back, expected);
    EXPECT_EQ(back->GetDescription(), t->GetDescription());
}

TEST(ObjText, TheWholeObjectRoundTripsThroughItsStoredForms)
{
    RegisterGrfObjectClasses();
    auto t = NewText();
    t->SetIdt(TGrfIdt::Make(4, 3, 1, 77));
    t->SetDisplay(FullDisplay());
    t->SetOrigin(TMapCoordF(100.25, 200.5));
    t->SetRotation(1.25f);
    t->SetText(TwoLines);
    // Two separate paths start from the same object: the binary record, which must return the
    // description exactly, and the XML, where the rotation is rounded.
    TGrfFileRec rec;
    t->SaveToData(rec);
    auto back = NewText();
    QString log;
    ASSERT_TRUE(back->LoadFromData(rec, log)) << log.toStdString();
    EXPECT_EQ(back->GetDisplay(), FullDisplay());
    EXPECT_EQ(back->GetDescription(), t->GetDescription());
    auto xml = NewText();
    xml->LoadFromXML(t->SaveToXML());
    EXPECT_EQ(xml->GetText(), TwoLines);
    // Rounding to three decimals moves a value by at most half of the last one, 0.0005, which is
    // the tolerance.
    EXPECT_NEAR(xml->GetRotation(), 1.25, 5e-4) << "three decimals";
    EXPECT_NEAR(xml->GetOrigin().Y, 100.25, 1e-9);
    EXPECT_EQ(xml->GetDisplay(), FullDisplay());
}

// ---- older display versions -------------------------------------------------------------

// The tail of versions 0 to 4: dropped fields around the filling colour 5
// and opacity 99.
QByteArray OldTail() { return U8(0x77) + SizeField(9, muPixel) + FloatField(8) + U16(5) + U8(99) + U16(0x4242) + U8(7); }
// Width, colour and opacity stand in the same order as in version 5. In every old version tested
// here they come directly before the tail.
QByteArray Outline() { return SizeField(0.5, muPixel) + U16(3) + U8(200); }

// The display every complete old version below describes.
TTextDisplay OldDisplay(bool WithStretch)
{
    TTextDisplay d;
    d.FontName = QStringLiteral("Times");
    d.Height = TMapSize{3, muMeter};
    d.FontStyles = TMapFontStyles{fsItalic};
    d.Justification = TJustification{jhCenter, jvCenter};
    // Among the old display versions tested here, 4 is the one that stores proportion and skew.
    // For the others the two fields keep the values of a fresh TTextDisplay.
    if (WithStretch) {
        d.Proportion = 0.5f;
        d.Skew = -0.125f;
    }
    d.OutlineWidth = TMapSize{0.5, muPixel};
    d.OutlineColor = 3;
    d.OutlineOpacity = 200;
    // Colour 5 and opacity 99 lie in the middle of OldTail. A reader that skips one byte too many
    // or too few in front of them gets neighbouring bytes instead, and the comparison fails.
    d.FillingColor = 5;
    d.FillingOpacity = 99;
    return d;
}

// The check is a function and not a plain expected display, because the version 0 cases with a
// style name also look at the style.
struct OldDisplayCase
{
    const char* name;
    QByteArray bytes;
    std::function<void(TObjText&)> expect;
    TGrfDefinition definition = gdObject;
};
// GoogleTest finds this function by the type of its argument and prints the name of the case;
// without it a failure would show the raw bytes of the structure.
void PrintTo(const OldDisplayCase& c, std::ostream* os) { *os << c.name; }

class TextOldDisplay : public ::testing::TestWithParam<OldDisplayCase>
{};

TEST_P(TextOldDisplay, Reads)
{
    auto t = NewText();
    // The definition has to be set before loading, because the version 0 reader depends on it:
    // with the same style name in the bytes, a gdStyle object takes the stored look and an
    // ordinary object does not.
    t->SetDefinition(GetParam().definition);
    LoadDisplayOf(*t, GetParam().bytes);
    GetParam().expect(*t);
}

// The style name comes before the font, and one more byte, here 0x55, stands between the font name
// and the height. It appears in no expected value, but it has to be consumed for the height and
// everything after it to line up. Horz and Vert go in as raw numbers, since version 0 numbers them
// differently from the enumerations.
QByteArray Version0(const char* Style, int Horz, int Vert)
{
    return U8(0) + Short(Style) + Short("Times") + U8(0x55) + SizeField(3, muMeter) + U8(0b10) + U8(Horz) + U8(Vert)
           + Outline() + OldTail();
}

// The expected display is captured by value, because the returned function runs much later, inside
// the test body, when the argument is long gone.
const auto ExpectOld = [](TTextDisplay Expected) {
    return [Expected](TObjText& t) { EXPECT_EQ(t.GetDisplay(), Expected); };
};
const auto ExpectJustified = [](THorzJustification Horz, TVertJustification Vert) {
    TTextDisplay d = OldDisplay(false);
    d.Justification = TJustification{Horz, Vert};
    return ExpectOld(d);
};

// Version 0 counts the justification from the opposite end: 0 means right and bottom, 2 means left
// and 3 means top. In the later numbering 2 is right and 3 is bottom. The vertical centre shows
// the difference: version 0 stores it as 2, versions 1, 2 and 4 as 1. A reader that casts the old
// numbers directly to the enumerations would mirror the text around its origin.
INSTANTIATE_TEST_SUITE_P(
    Versions, TextOldDisplay,
    ::testing::Values(
        OldDisplayCase{"v0_justification_0_0_is_right_bottom", Version0("", 0, 0), ExpectJustified(jhRight, jvBottom)},
        OldDisplayCase{"v0_justification_1_2_is_center_center", Version0("", 1, 2),
                       ExpectJustified(jhCenter, jvCenter)},
        OldDisplayCase{"v0_justification_2_3_is_left_top", Version0("", 2, 3), ExpectJustified(jhLeft, jvTop)},
        OldDisplayCase{"v0_style_keeps_the_default_look", Version0("Ulice", 1, 2),
                       [](TObjText& t) {
                           EXPECT_EQ(t.GetStyle(0), QStringLiteral("Ulice"));
                           // The bytes do hold Times, 3 m and italic, yet an ordinary object with
                           // a style name keeps the default display; what it takes from them is
                           // the name, filed under theme 0.
                           EXPECT_EQ(t.GetDisplay(), DefaultTextDisplay());
                       }},
        OldDisplayCase{"v0_style_object_reads_its_look", Version0("Ulice", 1, 2),
                       [](TObjText& t) {
                           EXPECT_EQ(t.GetStyle(0), QStringLiteral("Ulice"));
                           // For a style object the same bytes are the definition of the look, so
                           // here they must reach the display.
                           EXPECT_EQ(t.GetDisplay(), OldDisplay(false));
                       },
                       gdStyle},
        OldDisplayCase{"v1_old_tail_dropped",
                       U8(1) + Short("") + Long("Times") + SizeField(3, muMeter) + U8(0b10) + U8(1) + U8(1)
                           + Outline() + OldTail(),
                       ExpectOld(OldDisplay(false))},
        OldDisplayCase{"v2_without_style_name",
                       U8(2) + Long("Times") + SizeField(3, muMeter) + U8(0b10) + U8(1) + U8(1) + Outline() + OldTail(),
                       ExpectOld(OldDisplay(false))},
        OldDisplayCase{"v3_outline_and_filling_only", U8(3) + Outline() + OldTail(),
                       [](TObjText& t) {
                           // Version 3 of the display has no font, height, styles or
                           // justification. These fields stay as a fresh TTextDisplay has them
                           // until a description of version 3 brings them.
                           TTextDisplay d;
                           d.OutlineWidth = TMapSize{0.5, muPixel};
                           d.OutlineColor = 3;
                           d.OutlineOpacity = 200;
                           d.FillingColor = 5;
                           d.FillingOpacity = 99;
                           EXPECT_EQ(t.GetDisplay(), d);
                       }},
        OldDisplayCase{"v4_with_stretch_and_skew",
                       U8(4) + Long("Times") + SizeField(3, muMeter) + FloatField(0.5f) + FloatField(-0.125f)
                           + U8(0b10) + U8(1) + U8(1) + Outline() + OldTail(),
                       ExpectOld(OldDisplay(true))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObjText, AnUnknownDisplayVersionFailsWithItsNumber)
{
    auto t = NewText();
    try {
        // 6 is one above the newest version. The 40 zero bytes behind it give a reader enough data
        // to go on with, so the error has to come from the version check and not from the end of
        // the section.
        LoadDisplayOf(*t, U8(6) + QByteArray(40, '\0'));
        FAIL() << "no error";
    } catch (const Exception& E) {
        // The message is compared whole, which EXPECT_THROW could not do, because it has to tell
        // the user which version number was met.
        EXPECT_EQ(E.Message(), QStringLiteral("neznámá verze zobrazovacích atributů (6)"));
    }
}

// ---- older description versions ---------------------------------------------------------

struct OldDescriptionCase
{
    const char* name;
    QByteArray bytes;
    tTextDescription description;
    TTextDisplay display;
};
void PrintTo(const OldDescriptionCase& c, std::ostream* os) { *os << c.name; }

class TextOldDescription : public ::testing::TestWithParam<OldDescriptionCase>
{};

TEST_P(TextOldDescription, Reads)
{
    auto t = NewText();
    LoadDescriptionOf(*t, GetParam().bytes);
    EXPECT_EQ(t->GetDescription(), GetParam().description);
    // For versions 0 and 1 this proves that reading a description leaves the display at its
    // defaults.
    EXPECT_EQ(t->GetDisplay(), GetParam().display);
}

const tTextDescription OldPlace{TMapCoordF(1200.5, 800.25), 0.5f, QStringLiteral("Ahoj")};
// Versions 1 to 3 begin with this same body; version 2 adds proportion and skew behind it, and
// version 3 the font as well.
QByteArray V1Body() { return PointField(1200.5, 800.25) + FloatField(0.5f) + Long("Ahoj"); }
// 0.8 has no exact binary form. Equality still holds because the same float literal goes into the
// bytes and into the expected value, so both carry the same rounding.
TTextDisplay Stretched()
{
    TTextDisplay d;
    d.Proportion = 0.8f;
    d.Skew = 0.25f;
    return d;
}
TTextDisplay WithFont()
{
    TTextDisplay d = Stretched();
    d.FontName = QStringLiteral("Times");
    // Version 3 stores the height as a bare float without a unit, and the reader takes it as
    // metres: 4.5 becomes 4.5 m.
    d.Height = TMapSize{4.5, muMeter};
    d.FontStyles = TMapFontStyles{fsBold, fsStrikeOut};
    d.Justification = TJustification{jhRight, jvCenter};
    return d;
}

// Behind the common body, versions 2 and 3 have one byte more before the proportion. It is 0x33
// here and 0 in the next test with the same look as the result, so its value must not matter, only
// its place. The style mask 0b1001 is bold (bit 0) with strike-out (bit 3).
INSTANTIATE_TEST_SUITE_P(
    Versions, TextOldDescription,
    ::testing::Values(
        OldDescriptionCase{"v0_raw_doubles_short_text",
                           U8(0) + DoubleField(1200.5) + DoubleField(800.25) + FloatField(0.5f) + Short("Ahoj"), OldPlace,
                           TTextDisplay()},
        OldDescriptionCase{"v1_compact_origin_long_text", U8(1) + V1Body(), OldPlace, TTextDisplay()},
        OldDescriptionCase{"v2_stretch_and_skew", U8(2) + V1Body() + U8(0x33) + FloatField(0.8f) + FloatField(0.25f),
                           OldPlace, Stretched()},
        OldDescriptionCase{"v3_font_height_in_metres_styles_justification",
                           U8(3) + V1Body() + U8(0x33) + FloatField(0.8f) + FloatField(0.25f) + Long("Times")
                               + FloatField(4.5f) + U8(0b1001) + U8(jhRight) + U8(jvCenter),
                           OldPlace, WithFont()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObjText, Version3DisplayAndDescriptionTogetherGiveTheWholeLook)
{
    auto t = NewText();
    // Version 3 splits the look between two sections: outline and filling come from the display,
    // font, height, stretch and justification from the description. Loading the description second
    // must therefore add to the display already read and not start it afresh.
    LoadDisplayOf(*t, U8(3) + Outline() + OldTail());
    LoadDescriptionOf(*t, U8(3) + V1Body() + U8(0) + FloatField(0.8f) + FloatField(0.25f) + Long("Times")
                              + FloatField(4.5f) + U8(0b1001) + U8(jhRight) + U8(jvCenter));
    TTextDisplay d = WithFont();
    d.OutlineWidth = TMapSize{0.5, muPixel};
    d.OutlineColor = 3;
    d.OutlineOpacity = 200;
    d.FillingColor = 5;
    d.FillingOpacity = 99;
    EXPECT_EQ(t->GetDisplay(), d);
}

TEST(ObjText, AnUnknownDescriptionVersionFailsWithItsNumber)
{
    auto t = NewText();
    try {
        // 5 is one above the newest description version, and the zeros behind it again keep a
        // short section from being the cause of the error.
        LoadDescriptionOf(*t, U8(5) + QByteArray(20, '\0'));
        FAIL() << "no error";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("neznámá verze popisu tvaru (5)"));
    }
}

TEST(ObjText, ALongTextLengthBeyondTheSectionFailsWithoutAllocating)
{
    auto t = NewText();
    // The section ends right after the length, so no text can follow. 0x7FFFFFF0 is positive and
    // passes a mere test for negative lengths; doubled to bytes for two-byte characters in 32-bit
    // arithmetic it would wrap to -32. The length has to be compared with what is left in the
    // section.
    EXPECT_THROW(LoadDescriptionOf(*t, U8(4) + PointField(1, 1) + FloatField(0) + Int32Field(0x7FFFFFF0)), Exception);
}

// ---- labels ---------------------------------------------------------------------------------

TEST(ObjText, StoresNoLabelsEvenWhenItHoldsThem)
{
    RegisterGrfObjectClasses();
    auto t = NewText();
    t->SetText(QStringLiteral("x"));
    t->SetLabelText(0, QStringLiteral("popis"));
    TTextCfg label = DefaultLabelDisplay;
    // The colour makes the label display differ from the default. Otherwise its absence from the
    // stored data would prove nothing.
    label.Color = 3;
    t->SetLabelDisplay(label);
    EXPECT_FALSE(t->EntityExist(dynLabels));
    EXPECT_FALSE(t->EntityExist(dynLabelDisplay));
    auto back = NewText();
    auto dyn = NewMemoryIStream(DynBytes(*t));
    back->LoadFromDataDyn(*dyn);
    EXPECT_TRUE(back->GetLabels().isEmpty());
    EXPECT_EQ(back->GetLabelDisplay(), DefaultLabelDisplay);
    // The text arrives through the same bytes, which shows that the labels are missing because
    // they were not written and not because nothing was read.
    EXPECT_EQ(back->GetText(), QStringLiteral("x"));
}

// ---- attributes by kind ---------------------------------------------------------------------

struct AttrCase
{
    const char* name;
    TGrfAttrKind kind;
    QVariant value;
    QVariant read;
    std::function<void(TObjText&)> expect;
};
void PrintTo(const AttrCase& c, std::ostream* os) { *os << c.name; }

class TextAttributes : public ::testing::TestWithParam<AttrCase>
{};

TEST_P(TextAttributes, SetAndRead)
{
    auto t = NewText();
    // Starting from 1 makes the case with "?" meaningful: the zero read back must have been
    // written by the call and cannot be a rotation left untouched.
    t->SetRotation(1.0f);
    t->SetAttributeByKind(GetParam().kind, GetParam().value);
    EXPECT_EQ(t->GetAttributeByKind(GetParam().kind), GetParam().read);
    // Calling an empty std::function throws std::bad_function_call, hence the test for cases that
    // pass nullptr.
    if (GetParam().expect)
        GetParam().expect(*t);
}

const auto HeightIs = [](double Size, TMapUnit Units) {
    return [Size, Units](TObjText& t) { EXPECT_EQ(t.GetHeight(), (TMapSize{Size, Units})); };
};

// Numbers accept a comma or a dot, and unit signs ignore case. An unreadable number falls back to
// a value of its kind: "?" gives rotation 0, but "x" gives proportion 1. A height needs its unit:
// "2" becomes 0 m, while "4 yd" keeps the 4 and turns into metres. From "SxB" the letters S and B
// are picked, x is passed over, and the result is listed as "B S".
INSTANTIATE_TEST_SUITE_P(
    Kinds, TextAttributes,
    ::testing::Values(
        AttrCase{"text", akTextDescription, TwoLines, TwoLines, nullptr},
        AttrCase{"rotation_comma", akTextRotation, QStringLiteral("0,5"), 0.5, nullptr},
        AttrCase{"rotation_not_a_number_is_zero", akTextRotation, QStringLiteral("?"), 0.0, nullptr},
        AttrCase{"font_name", akFontName, QStringLiteral("Times"), QStringLiteral("Times"), nullptr},
        AttrCase{"height_point_dot", akFontHeight, QStringLiteral("2.5 pt"), QStringLiteral("2.5 pt"),
                 HeightIs(2.5, muPoint)},
        AttrCase{"height_comma_and_capitals", akFontHeight, QStringLiteral("2,5 PT"), QStringLiteral("2.5 pt"),
                 HeightIs(2.5, muPoint)},
        AttrCase{"height_without_unit_is_zero_metres", akFontHeight, QStringLiteral("2"), QStringLiteral("0 m"),
                 HeightIs(0, muMeter)},
        AttrCase{"height_unknown_sign_is_metres", akFontHeight, QStringLiteral("4 yd"), QStringLiteral("4 m"),
                 HeightIs(4, muMeter)},
        AttrCase{"proportion_default_one", akFontProportion, QStringLiteral("x"), 1.0, nullptr},
        AttrCase{"skew", akFontSkew, QStringLiteral("-0.25"), -0.25, nullptr},
        AttrCase{"styles_letters_anywhere", akFontStyles, QStringLiteral("SxB"), QStringLiteral("B S"),
                 [](TObjText& t) { EXPECT_EQ(t.GetFontStyles(), (TMapFontStyles{fsBold, fsStrikeOut})); }},
        AttrCase{"horizontal_justification", akFontHorzJustification, 2, 2,
                 [](TObjText& t) { EXPECT_EQ(t.GetJustification().Horz, jhRight); }},
        AttrCase{"vertical_justification", akFontVertJustification, 3, 3,
                 [](TObjText& t) { EXPECT_EQ(t.GetJustification().Vert, jvBottom); }},
        AttrCase{"outline_width", akLineWidth, QStringLiteral("0,3 px"), QStringLiteral("0.3 px"),
                 [](TObjText& t) { EXPECT_EQ(t.GetOutlineWidth(), (TMapSize{0.3, muPixel})); }},
        AttrCase{"outline_colour", akLineColor, 7, 7, [](TObjText& t) { EXPECT_EQ(t.GetOutlineColor(), 7); }},
        AttrCase{"outline_opacity", akLineOpacity, 128, 128, nullptr},
        AttrCase{"characters_colour", akFillingFgColor, 9, 9, [](TObjText& t) { EXPECT_EQ(t.GetFillingColor(), 9); }},
        AttrCase{"characters_opacity", akFillingFgOpacity, 64, 64, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObjText, ReportsItsAttributeKinds)
{
    const TGrfAttrKinds k = NewText()->GetAttrKinds();
    for (const TGrfAttrKind Kind :
         {akStyle, akTextDescription, akTextRotation, akFontName, akFontVertJustification, akLineWidth, akLineColor,
          akLineOpacity, akFillingFgColor, akFillingFgOpacity, akCrossOutKind, akCrossOutLineOpacity})
        EXPECT_TRUE(k.Contains(Kind)) << int(Kind);
    // A text has no separate font colour; its characters are painted with the filling colour,
    // reached through akFillingFgColor.
    for (const TGrfAttrKind Kind : {akFontColor, akLabelText, akPointDefLink, akLineDashStyle})
        EXPECT_FALSE(k.Contains(Kind)) << int(Kind);
}

// ---- own attributes of symbols --------------------------------------------------------------

struct OwnCase
{
    const char* name;
    TMapSize outline;
    TTextAdaptation adaptation;
    TPaletteColor filling;
    TPaletteColor outlineColor;
    TOpacity fillingOpacity;
};
void PrintTo(const OwnCase& c, std::ostream* os) { *os << c.name; }

class TextOwnAttribs : public ::testing::TestWithParam<OwnCase>
{};

TEST_P(TextOwnAttribs, Apply)
{
    // The object starts with outline colour 2, characters colour 1 and full opacity, and the own
    // attributes ask for outline colour 7 and opacity 50. Since the numbers are all different, the
    // result shows which part was recoloured and that the other one was left alone.
    auto t = NewText();
    t->SetOutlineWidth(GetParam().outline);
    t->SetOutlineColor(2);
    t->SetFillingColor(1);
    t->SetFillingOpacity(255);
    TOwnAttribs a;
    a.UseOutlineColor = true;
    a.OutlineColor = 7;
    a.UseOutlineOpacity = true;
    a.OutlineOpacity = 50;
    a.TextAdaptation = GetParam().adaptation;
    t->SetOwnAttribs(a);
    EXPECT_EQ(t->GetFillingColor(), GetParam().filling);
    EXPECT_EQ(t->GetOutlineColor(), GetParam().outlineColor);
    EXPECT_EQ(t->GetFillingOpacity(), GetParam().fillingOpacity);
}

// An own outline colour goes to the characters when the text has no outline of its own (width 0)
// and the adaptation is taNormal: the filling becomes 7 with opacity 50 and the outline keeps 2.
// With taOutline, or with an outline 0.5 pt wide, the outline takes the 7 and the characters keep
// 1 and 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextOwnAttribs,
    ::testing::Values(OwnCase{"no_outline_normal_recolours_characters", {0, muPoint}, taNormal, 7, 2, 50},
                      OwnCase{"no_outline_outline_adaptation_recolours_outline", {0, muPoint}, taOutline, 1, 7, 255},
                      OwnCase{"with_outline_normal_recolours_outline", {0.5, muPoint}, taNormal, 1, 7, 255}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObjText, OwnAttributesInUseReplaceEveryOutlineAndFillingValue)
{
    auto t = NewText();
    t->SetOutlineWidth(TMapSize{1, muPoint});
    TOwnAttribs a;
    // The width, the filling colour and the filling opacity are switched on here. The outline
    // colour is not, so taOutline has nothing to redirect.
    a.UseOutlineWidth = a.UseFillingColor = a.UseFillingOpacity = true;
    a.OutlineWidth = TMapSize{2, muPixel};
    a.FillingColor = 4;
    a.FillingOpacity = 10;
    a.TextAdaptation = taOutline;
    t->SetOwnAttribs(a);
    EXPECT_EQ(t->GetOutlineWidth(), (TMapSize{2, muPixel}));
    EXPECT_EQ(t->GetFillingColor(), 4);
    EXPECT_EQ(t->GetFillingOpacity(), 10);
    EXPECT_EQ(t->GetOutlineColor(), 0) << "not in use";
}

TEST(ObjText, ZoomScalesOnlyAnOutlineInMetres)
{
    auto t = NewText();
    t->SetOutlineWidth(TMapSize{0.5, muMeter});
    // Metres are lengths on the map and grow with it: 0.5 m times 4 is 2 m. Points do not follow
    // the map, so the second outline keeps its 0.5 pt.
    t->ZoomDisplayAttribs(4);
    EXPECT_EQ(t->GetOutlineWidth(), (TMapSize{2, muMeter}));
    t->SetOutlineWidth(TMapSize{0.5, muPoint});
    t->ZoomDisplayAttribs(4);
    EXPECT_EQ(t->GetOutlineWidth(), (TMapSize{0.5, muPoint}));
    EXPECT_EQ(t->GetHeight(), (TMapSize{2, muMeter})) << "the height changes with the transformation only";
}

TEST(ObjText, ALabelDisplayBecomesTheTextsDisplay)
{
    auto t = NewText();
    // Proportion, skew and outline are set first, although a label display has no such fields. The
    // expected display below starts from a fresh TTextDisplay, so the assignment has to reset them
    // and not merely overwrite the common fields.
    t->SetDisplay(FullDisplay());
    TTextCfg c;
    c.FontName = QStringLiteral("Courier");
    c.Height = TMapSize{8, muPoint};
    c.FontStyles = TMapFontStyles{fsItalic};
    c.Justification = TJustification{jhRight, jvBottom};
    c.Color = 6;
    c.Opacity = 77;
    t->AssignTextCfg(c);
    TTextDisplay d;
    d.FontName = c.FontName;
    d.Height = c.Height;
    d.FontStyles = c.FontStyles;
    d.Justification = c.Justification;
    d.FillingColor = 6;
    d.FillingOpacity = 77;
    EXPECT_EQ(t->GetDisplay(), d);
}

// ---- transformation -------------------------------------------------------------------------

struct TranCase
{
    const char* name;
    std::function<void(TTransformation&)> make;
    TMapCoordF origin;
    double rotation, height, proportion, skew;
};
void PrintTo(const TranCase& c, std::ostream* os) { *os << c.name; }

class TextTransformation : public ::testing::TestWithParam<TranCase>
{};

// The text starts at Y 10, X 20 with a height of 2 pt. Its width runs along Y and its height along
// X, so stretching Y alone by 2 changes the proportion to 2 and leaves the height at 2.
TEST_P(TextTransformation, TakesTheFrameApart)
{
    auto t = NewText();
    t->SetOrigin(TMapCoordF(10, 20));
    t->SetHeight(TMapSize{2, muPoint});
    TTransformation Tran;
    GetParam().make(Tran);
    t->Transformation(Tran);
    EXPECT_NEAR(t->GetOrigin().Y, GetParam().origin.Y, 1e-9);
    EXPECT_NEAR(t->GetOrigin().X, GetParam().origin.X, 1e-9);
    // Rotation, proportion and skew are floats, hence the wider tolerance: Pi rounded to a float
    // is off by about 9e-8.
    EXPECT_NEAR(t->GetRotation(), GetParam().rotation, 1e-6);
    EXPECT_NEAR(t->GetHeight().Size, GetParam().height, 1e-9);
    EXPECT_EQ(t->GetHeight().Units, muPoint) << "the unit is kept";
    EXPECT_NEAR(t->GetProportion(), GetParam().proportion, 1e-6);
    EXPECT_NEAR(t->GetSkew(), GetParam().skew, 1e-6);
}

// Mirroring X turns the height direction round, but the height stays positive. The result is
// therefore a half turn, which reverses both directions, with proportion -1, which sets the width
// direction back. Scaling by 3 about zero moves the origin from (10, 20) to (30, 60) and raises
// the height from 2 to 6, while the proportion stays 1 because both directions grow alike.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextTransformation,
    ::testing::Values(
        TranCase{"uniform_scale_3", [](TTransformation& T) { T.Zoom(TMapCoordF(0, 0), 3, 3); }, TMapCoordF(30, 60), 0,
                 6, 1, 0},
        TranCase{"mirror_x", [](TTransformation& T) { T.Zoom(TMapCoordF(0, 0), 1, -1); }, TMapCoordF(10, -20), Pi, 2,
                 -1, 0},
        TranCase{"turn_quarter", [](TTransformation& T) { T.Rotation(TMapCoordF(10, 20), Pi / 2); },
                 TMapCoordF(10, 20), Pi / 2, 2, 1, 0},
        TranCase{"stretch_across", [](TTransformation& T) { T.Zoom(TMapCoordF(10, 20), 2, 1); }, TMapCoordF(10, 20),
                 0, 2, 2, 0},
        TranCase{"move", [](TTransformation& T) { T.Move(5, -5); }, TMapCoordF(15, 15), 0, 2, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- description lines ----------------------------------------------------------------------

TEST(ObjText, DescriptionLinesNameEveryField)
{
    auto t = std::make_shared<TInfoText>();
    // Clear comes before the setters, so that it cannot undo them.
    t->Clear();
    t->SetDisplay(FullDisplay());
    t->SetText(QStringLiteral("Řečice"));
    QStringList display, description;
    t->InfoDisplay(display);
    t->InfoDescription(description);
    ASSERT_EQ(display.size(), 12);
    EXPECT_EQ(display[0], QStringLiteral("Název písma: Liberation Serif"));
    EXPECT_EQ(display[1], QStringLiteral("Výška znaku: 2.5 pt"));
    // Ratios are shown as percentages with one decimal and a decimal comma, whereas sizes are
    // shown with a dot.
    EXPECT_EQ(display[2], QStringLiteral("Roztažení: 75,0%"));
    EXPECT_EQ(display[3], QStringLiteral("Zkosení: 25,0%"));
    EXPECT_EQ(display[4], QStringLiteral("Styl: ") + FontStylesToStr(TMapFontStyles{fsBold, fsUnderline}));
    EXPECT_EQ(display[6], QString());
    EXPECT_EQ(display[7], QStringLiteral("Šířka obrysu: 0.5 px"));
    // Opacity runs from 0 to 255 and is shown as a whole percentage: 200 / 255 is 78.4, shown as
    // 78, and below 100 / 255 is 39.2, shown as 39.
    EXPECT_EQ(display[9], QStringLiteral("Krytí obrysu: 78 %"));
    EXPECT_EQ(display[11], QStringLiteral("Krytí vzorku: 39 %"));
    ASSERT_EQ(description.size(), 3);
    EXPECT_EQ(description[0], QStringLiteral("   Text: Řečice"));
    EXPECT_TRUE(description[1].startsWith(QStringLiteral("   Střed: ")));
    EXPECT_EQ(description[2], QStringLiteral("   Natočení: ") + FormatAngle(afDeg, 1, true, 0));
}

TEST(ObjText, AssignCopiesATextAndRefusesAnotherClass)
{
    RegisterGrfObjectClasses();
    auto t = NewText();
    t->SetDisplay(FullDisplay());
    t->SetText(TwoLines);
    auto copy = NewText();
    copy->Assign(*t);
    EXPECT_EQ(copy->GetDisplay(), FullDisplay());
    EXPECT_EQ(copy->GetText(), TwoLines);
    const IMapObjectPtr point = CreateMapObjectByKind(1);
    ASSERT_TRUE(point);
    // Assign takes its source through the general object type, so a wrong class is found only at
    // run time and is reported by an exception.
    EXPECT_THROW(copy->Assign(*point), EIntfCastError);
}

} // namespace

} // namespace objtexttest
