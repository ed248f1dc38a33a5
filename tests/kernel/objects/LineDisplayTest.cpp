// The display of line objects: the stored section of every version, the
// default display, description lines, attributes by kind, zoom, own
// attributes and the relinking of user definitions.
#include "LineTestSupport.h"
#include "kernel/objects/ObjLine.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace linedisplaytest {

using namespace objtest;

namespace {

// Exposes the description lines of the display.
class TInfoLine : public TObjLine
{
public:
    using TObjLine::InfoDescription;
    using TObjLine::InfoDisplay;
};

std::shared_ptr<TObjLine> NewLine() { return NewMapObject<TObjLine>(); }

// Short names for the field writers of the test support, so that a whole section can be read as
// one sum of fields.
QByteArray U8(int v) { return U8Field(v); }
QByteArray U16(int v) { return U16Field(v); }
QByteArray Size9(double v, int unit) { return SizeField(v, unit); }
QByteArray Ansi8(const QByteArray& t) { return Ansi8Field(t); }
QByteArray Ansi32(const QByteArray& t) { return Ansi32Field(t); }

// Every field away from its default.
TLineDisplay FullDisplay()
{
    // Starts from the default so that a field added later has a defined value, though a new field
    // also needs a line here to be covered by the version-6 tests.
    TLineDisplay d = DefaultLineDisplay();
    d.LineMode = dmCustom;
    d.LineDashStyle = dsDot;
    d.LineWidth = {1.5, muPixel};
    // The two bytes differ, so a swapped byte order shows. The description lines print it as 258.
    d.LineColor = 0x0102;
    d.LineOpacity = 200;
    d.LineStartCap = lcArrow;
    d.LineStartCapZoom = {lcwLarge, lchSmall};
    d.LineStartCapShift = lcsInner;
    d.LineEndCap = lcFillCircle;
    d.LineEndCapZoom = {lcwSmall, lchLarge};
    d.LineEndCapShift = lcsOuther;
    d.LineDashCap = dcRound;
    d.CustomDefLink = QStringLiteral("Ulice");
    d.CustomDefNumber = 77;
    d.CustomZoomWidth = 2.5f;
    d.CustomZoomLength = 0.5f;
    d.CustomUnit = muPoint;
    d.CustomLayout = llStretched;
    TOwnAttribs& a = d.CustomOwnAttribs;
    a.UseOutlineWidth = true;
    // Two of the five flags stay false while their values are set below: the section must carry a
    // value even when its flag is off.
    a.UseOutlineColor = false;
    a.UseOutlineOpacity = true;
    a.UseFillingColor = false;
    a.UseFillingOpacity = true;
    a.OutlineWidth = {3.0, muMeter};
    a.OutlineColor = 9;
    a.OutlineOpacity = 128;
    a.FillingColor = 4;
    a.FillingOpacity = 64;
    a.TextAdaptation = taOutline;
    return d;
}

// The same display written by hand in the version-6 form.
QByteArray FullDisplayV6()
{
    // Other tests change bytes by position: mode at 1, dash style at 2, width at 3 to 11, colour
    // at 12 and 13 with the low byte first, link length at 24, link text at 28 to 37. A field
    // moved or resized here breaks them.
    return U8(6) + U8(2) + U8(6) + Size9(1.5, 2) + U16(0x0102) + U8(200)        // mode, pen
           + U8(1) + U8(2) + U8(0) + U8(0) + U8(10) + U8(0) + U8(2) + U8(2) + U8(1) // caps, dash cap
           + Utf16Field(QStringLiteral("Ulice")) + Int32Field(77) + FloatField(2.5f) + FloatField(0.5f) + U8(1)
           + U8(2)                                                               // unit, layout
           + U8(1) + U8(0) + U8(1) + U8(0) + U8(1) + Size9(3.0, 0) + U16(9) + U8(128) + U16(4) + U8(64) + U8(1);
}

TEST(LineDisplay, Version6IsWrittenBitExactWithEveryField)
{
    auto o = NewLine();
    o->SetDisplay(FullDisplay());
    const QByteArray bytes = DisplaySectionOf(*o);
    EXPECT_EQ(bytes, FullDisplayV6());
    // Pins the size apart from the content: 24 bytes up to the dash cap, 14 for the link, 14 up to
    // the layout and 21 for the own attributes.
    EXPECT_EQ(bytes.size(), 73);
}

TEST(LineDisplay, Version6WritesTheCustomPartAlsoForAStandardPen)
{
    auto o = NewLine();
    TLineDisplay d = FullDisplay();
    d.LineMode = dmNone;
    o->SetDisplay(d);
    QByteArray expected = FullDisplayV6();
    // Byte 1 is the mode. The rest stays equal, so the user part is written even though the mode
    // does not use it.
    expected[1] = 0;
    EXPECT_EQ(DisplaySectionOf(*o), expected);
}

TEST(LineDisplay, Version6ReadsBackEveryField)
{
    auto o = NewLine();
    LoadDisplayOf(*o, FullDisplayV6());
    EXPECT_TRUE(SameLineDisplay(o->GetDisplay(), FullDisplay()));
    // Both zooms in one word, width in the low byte and height in the high one: large width 2 and
    // small height 0 give 2.
    EXPECT_EQ(o->GetLineStartCapZoom().Both(), 2);
}

TEST(LineDisplay, AnUnknownVersionIsRefused)
{
    auto o = NewLine();
    // Caught by hand because the message is checked as well; FAIL covers the case that nothing is
    // thrown.
    try {
        LoadDisplayOf(*o, U8(7) + U8(1));
        FAIL() << "no error";
    } catch (const EObjectReadError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("neznámá verze zobrazovacích atributů (7)"));
    }
}

// ---- older versions, from hand-made bytes ----

struct OldCase
{
    const char* name;
    TVersion version;
    // Set on the line before the read: version 1 treats a style definition differently from an
    // ordinary object.
    TGrfDefinition definition;
    QByteArray bytes;
    // Takes the default display and changes just what the bytes should have set, so fields outside
    // the old form are checked to stay at their defaults.
    std::function<void(TLineDisplay&)> expect; // applied to the default display
    QString style;                             // style of theme 0 afterwards
};
void PrintTo(const OldCase& c, std::ostream* os) { *os << c.name; }

// The standard part of versions 1 to 4: dash, skip, width, colour,
// opacity, caps with zoom and shift, dash cap, skip.
QByteArray Standard(int Dash)
{
    // 0xEE marks the two bytes the reader must skip. If one were taken as a value, the fields
    // after it would shift and the comparison would fail.
    return U8(Dash) + U8(0xEE) + Size9(0.25, 0) + U16(3) + U8(100) + U8(3) + U8(0) + U8(2) + U8(1) + U8(5) + U8(2)
           + U8(1) + U8(0) + U8(2) + U8(0xEE);
}
void ExpectStandard(TLineDisplay& d, TMCDashStyle Dash)
{
    // Sets the mode as well, so ExpectCustom has to come after it when a section holds both parts;
    // the other way round the mode would end as standard.
    d.LineMode = dmStandard;
    d.LineDashStyle = Dash;
    d.LineWidth = {0.25, muMeter};
    d.LineColor = 3;
    d.LineOpacity = 100;
    d.LineStartCap = lcFillArrow;
    d.LineStartCapZoom = {lcwSmall, lchLarge};
    d.LineEndCap = lcTriangleArrow;
    d.LineEndCapZoom = {lcwLarge, lchStandard};
    d.LineEndCapShift = lcsInner;
    d.LineDashCap = dcTriangle;
}
// The user part of versions 1 to 4.
QByteArray Custom(const QByteArray& Link)
{
    // The link comes in already encoded, because version 2 stores it with the short length and
    // versions 3 and 4 with the long one. The three 0xEE bytes are skipped.
    return Link + Int32Field(12) + U8(0xEE) + U8(0xEE) + U8(0xEE) + FloatField(3.0f) + FloatField(4.0f) + U8(1);
}
void ExpectCustom(TLineDisplay& d)
{
    d.LineMode = dmCustom;
    d.CustomDefLink = QStringLiteral("Zna");
    d.CustomDefNumber = 12;
    d.CustomZoomWidth = 3.0f;
    d.CustomZoomLength = 4.0f;
    d.CustomLayout = llFixed;
}

// The version given to the object for the read. It is separate from the section's own first byte,
// which the version-0 form does not have.
const TVersion V14 = CurrentObjectVersion;
const TVersion V00{0, 0};

class LineDisplayOld : public ::testing::TestWithParam<OldCase>
{};

TEST_P(LineDisplayOld, ReadsAsTheFormHeldIt)
{
    const OldCase& c = GetParam();
    auto o = NewLine();
    // Has to come before the load, since the version-1 row with a style name gives a different
    // result for gdObject and gdStyle.
    o->SetDefinition(c.definition);
    LoadDisplayOf(*o, c.bytes, c.version);
    TLineDisplay expected = DefaultLineDisplay();
    c.expect(expected);
    // Read once and then used for both the comparison and the message, which prints the fields
    // most useful for telling which part was misread.
    const TLineDisplay got = o->GetDisplay();
    EXPECT_TRUE(SameLineDisplay(got, expected))
        << "mode " << int(got.LineMode) << " dash " << int(got.LineDashStyle) << " colour " << got.LineColor
        << " link " << got.CustomDefLink.toStdString() << " own " << got.CustomOwnAttribs.FillingColor;
    EXPECT_EQ(o->GetStyle(0), c.style);
}

// In version 1 a named style makes an ordinary object keep the default display, while a style
// definition reads its pen too. In the version-2 row with mode none, the bytes of the standard
// part follow but must not be applied.
INSTANTIATE_TEST_SUITE_P(
    Versions, LineDisplayOld,
    ::testing::Values(
        // Version 0 has no version byte and no cap details; dash code 4 is
        // the old thick dot.
        OldCase{"v0_unversioned_legacy_dash", V00, gdObject,
                Ansi8("") + U8(1) + U8(4) + U8(0xEE) + Size9(0.25, 0) + U16(3) + U8(100) + U8(3) + U8(5) + U8(2)
                    + U8(0xEE),
                [](TLineDisplay& d) {
                    ExpectStandard(d, dsThickDot);
                    // ExpectStandard fills in zooms and a shift that version 0 has no bytes for,
                    // so they go back to the standard values here.
                    d.LineStartCapZoom = {lcwStandard, lchStandard};
                    d.LineEndCapZoom = {lcwStandard, lchStandard};
                    d.LineEndCapShift = lcsCenter;
                },
                QString()},
        OldCase{"v1_style_gate_ordinary_object", V14, gdObject, U8(1) + Ansi8("Cesta") + U8(1) + Standard(2),
                [](TLineDisplay&) {}, QStringLiteral("Cesta")},
        OldCase{"v1_style_gate_style_definition", V14, gdStyle, U8(1) + Ansi8("Cesta") + U8(1) + Standard(12),
                [](TLineDisplay& d) { ExpectStandard(d, dsThinDashDotDot); }, QStringLiteral("Cesta")},
        OldCase{"v2_dash_unmapped", V14, gdObject, U8(2) + Ansi8("") + U8(1) + Standard(16),
                [](TLineDisplay& d) { ExpectStandard(d, dsThinestDashDotDot); }, QString()},
        OldCase{"v2_none_reads_only_name_and_mode", V14, gdObject, U8(2) + Ansi8("") + U8(0) + Standard(2),
                [](TLineDisplay& d) { d.LineMode = dmNone; }, QString()},
        OldCase{"v2_custom_short_link", V14, gdObject, U8(2) + Ansi8("") + U8(2) + Custom(Ansi8("Zna")),
                [](TLineDisplay& d) { ExpectCustom(d); }, QString()},
        OldCase{"v3_custom_long_link", V14, gdObject, U8(3) + U8(2) + Custom(Ansi32("Zna")),
                [](TLineDisplay& d) { ExpectCustom(d); }, QString()},
        OldCase{"v4_every_field", V14, gdObject, U8(4) + U8(2) + Standard(2) + Custom(Ansi32("Zna")),
                [](TLineDisplay& d) {
                    // The order matters: both calls set the mode, and the section has mode 2, the
                    // user line.
                    ExpectStandard(d, dsDash);
                    ExpectCustom(d);
                },
                QString()},
        OldCase{"v5_own_outline_copied_to_filling", V14, gdObject,
                U8(5) + U8(2) + Standard(2) + Ansi32("Zna") + Int32Field(12) + U8(1) + U16(7) + U8(100)
                    + FloatField(3.0f) + FloatField(4.0f) + U8(2) + U8(1),
                [](TLineDisplay& d) {
                    ExpectStandard(d, dsDash);
                    ExpectCustom(d);
                    d.CustomUnit = muPixel;
                    TOwnAttribs& a = d.CustomOwnAttribs;
                    // Version 5 stores one flag, one colour and one opacity. The 7 and the 100 go
                    // to the outline and the filling alike, and the flag turns on both colours.
                    a.UseOutlineColor = a.UseFillingColor = true;
                    a.OutlineColor = a.FillingColor = 7;
                    a.OutlineOpacity = a.FillingOpacity = 100;
                },
                QString()}),
    karbo::test::CaseName());

TEST(LineDisplay, AStreamEndingInsideTheSectionLeavesZeros)
{
    auto o = NewLine();
    // Mode, dash and the width's value; unit, colour and the rest missing.
    LoadDisplayOf(*o, U8(6) + U8(1) + U8(3) + DoubleField(2.0));
    EXPECT_EQ(o->GetLineMode(), dmStandard);
    EXPECT_EQ(o->GetLineDashStyle(), dsThinDash);
    // The unit is missing and reads as 0, which is metres, although the default width is in
    // points.
    EXPECT_EQ(o->GetLineWidth(), (TMapSize{2.0, muMeter}));
    // Zero and not the default 255: missing bytes count as zeros, they do not leave the default in
    // place.
    EXPECT_EQ(o->GetLineOpacity(), 0);
    EXPECT_EQ(o->GetCustomZoomWidth(), 0.0f);
}

TEST(LineDisplay, EveryTruncationReadsWithoutCrashOrHugeAllocation)
{
    const QByteArray full = FullDisplayV6();
    // Runs from the empty section to the complete 73 bytes. An exception is accepted just for cuts
    // from 28 to 37; any other length, even a cut inside the link's length field, must read
    // without one.
    for (int n = 0; n <= full.size(); ++n) {
        auto o = NewLine();
        try {
            LoadDisplayOf(*o, full.left(n));
        } catch (const EObjectReadError&) {
            // A cut inside the link's text (its length at 24, its ten bytes
            // from 28): the length exceeds the bytes left.
            EXPECT_GE(n, 28) << n;
            EXPECT_LT(n, 38) << n;
        }
    }
    // A link length of two billion characters fails before allocating.
    auto o = NewLine();
    // Replaces the four length bytes at 24 to 27 and leaves the rest, so the claimed length is far
    // beyond what the stream holds.
    QByteArray huge = full.left(24) + Int32Field(2000000000) + full.mid(28);
    EXPECT_THROW(LoadDisplayOf(*o, huge), EObjectReadError);
}

TEST(LineDisplay, AnOutOfRangeEnumerationReadsAsTheDefault)
{
    karbo::test::LogCapture Log;
    auto o = NewLine();
    QByteArray bytes = FullDisplayV6();
    // Position 2 in the version-6 layout; 40 lies outside the enumeration, so the reader falls
    // back to 0, the solid line.
    bytes[2] = char(40); // dash style
    LoadDisplayOf(*o, bytes);
    EXPECT_EQ(o->GetLineDashStyle(), dsSolid);
    EXPECT_EQ(Log.Lines(mtWrn),
              QStringList{QStringLiteral("TObjLine: value 40 of LineDashStyle is out of range; 0 used")});
}

// ---- a section that repeats the one before ----

struct RepeatCase
{
    const char* name;
    QByteArray first;
    QByteArray second;
    // May be empty. It gives the second line a display of its own before the read, to show what
    // the section leaves untouched.
    std::function<void(TObjLine&)> prepare; // the second line before its read
    std::function<void(TLineDisplay&)> expect; // applied to the default display
};
void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }

class LineDisplayRepeated : public ::testing::TestWithParam<RepeatCase>
{};

// A redraw reads line after line with the same display section: the second
// line reads what its own bytes and its own display before them give, and
// its stream stands right after the section.
TEST_P(LineDisplayRepeated, TheSecondLineReadsItsOwnSection)
{
    const RepeatCase& c = GetParam();
    // Follows both sections as a marker: reading it next proves that the second read stopped
    // exactly at the end of its section.
    const QByteArray next = U8(0x5A);
    auto first = NewLine();
    // This read puts the first section just before the second one, so anything remembered from it
    // would show in the second line.
    LoadDisplayOf(*first, c.first + next);
    auto second = NewLine();
    // An empty std::function throws when called, and most rows have none.
    if (c.prepare)
        c.prepare(*second);
    second->SetVersion(CurrentObjectVersion);
    // The stream is made here instead of through LoadDisplayOf because the test needs it
    // afterwards to read the marker.
    auto stream = NewMemoryIStream(c.second + next);
    second->LoadDisplay(*stream);
    TLineDisplay expected = DefaultLineDisplay();
    c.expect(expected);
    const TLineDisplay got = second->GetDisplay();
    EXPECT_TRUE(SameLineDisplay(got, expected))
        << "mode " << int(got.LineMode) << " colour " << got.LineColor << " number " << got.CustomDefNumber;
    uint8_t after = 0;
    // Asserted first: if the section had consumed the marker, the comparison below would look at
    // the initial 0.
    ASSERT_EQ(stream->Read(&after, 1), 1);
    EXPECT_EQ(after, 0x5A);
}

QByteArray OtherColourV6()
{
    QByteArray b = FullDisplayV6();
    // Changes the low byte of the colour, 0x0102 to 0x0107. The length and the other 72 bytes stay
    // the same, so a comparison by length or by the first bytes would miss it.
    b[12] = char(0x07);
    return b;
}

// Mode 1 without a user part, 26 bytes against the 73 of the version-6 section.
QByteArray StandardV3() { return U8(3) + U8(1) + Standard(1); }

INSTANTIATE_TEST_SUITE_P(
    Cases, LineDisplayRepeated,
    ::testing::Values(
        RepeatCase{"SameSectionAgain", FullDisplayV6(), FullDisplayV6(), nullptr,
                   [](TLineDisplay& d) { d = FullDisplay(); }},
        RepeatCase{"SameLengthOtherColour", FullDisplayV6(), OtherColourV6(), nullptr,
                   [](TLineDisplay& d) {
                       d = FullDisplay();
                       d.LineColor = 0x0107;
                   }},
        RepeatCase{"SameSectionOverAnotherDisplay", StandardV3(), StandardV3(),
                   [](TObjLine& o) { o.SetCustomDefNumber(5); },
                   [](TLineDisplay& d) {
                       ExpectStandard(d, TMCDashStyle(1));
                       // The section has no user part, so the number 5 set before the read must
                       // survive. Copying the first line's whole result would lose it.
                       d.CustomDefNumber = 5;
                   }},
        RepeatCase{"ShorterSectionAfterALongerOne", FullDisplayV6(), StandardV3(), nullptr,
                   [](TLineDisplay& d) { ExpectStandard(d, TMCDashStyle(1)); }}),
    [](const auto& Info) { return std::string(Info.param.name); });

TEST(LineDisplay, AnOutOfRangeValueIsLoggedForEveryLineThatHoldsIt)
{
    karbo::test::LogCapture Log;
    QByteArray bytes = FullDisplayV6();
    bytes[2] = char(40); // dash style
    for (int i = 0; i < 3; ++i) {
        auto o = NewLine();
        // The extra byte keeps the section from ending together with the stream.
        LoadDisplayOf(*o, bytes + U8(0));
        EXPECT_EQ(o->GetLineDashStyle(), dsSolid);
    }
    // One warning for each object, although the three sections are identical: a repeated section
    // must not silence the message.
    EXPECT_EQ(Log.Lines(mtWrn).size(), 3);
}

TEST(LineDisplay, ASectionCutByTheStreamsEndIsNotTakenForTheWholeOne)
{
    const QByteArray full = FullDisplayV6();
    auto cut = NewLine();
    // Twenty bytes reach just past the shape of the end cap, so the zoom is missing and reads as
    // 0.
    LoadDisplayOf(*cut, full.left(20));
    EXPECT_EQ(cut->GetCustomZoomWidth(), 0.0f);
    auto whole = NewLine();
    // Starts with the same 20 bytes as the cut section, so a result kept from that read would
    // wrongly give zeros here.
    LoadDisplayOf(*whole, full + U8(0));
    EXPECT_TRUE(SameLineDisplay(whole->GetDisplay(), FullDisplay()));
    // The other direction: after the complete section, the cut one must not borrow the missing
    // fields from it.
    auto cutAgain = NewLine();
    LoadDisplayOf(*cutAgain, full.left(20));
    EXPECT_EQ(cutAgain->GetCustomZoomWidth(), 0.0f);
}

// ---- the default and ExistDisplay ----

TEST(LineDisplay, AClearedLineHasNoDisplaySectionAndAnyChangeMakesOne)
{
    auto o = NewLine();
    // A new line equals the default, so there is nothing to store and no display section is
    // reported.
    EXPECT_FALSE(o->EntityExist(dynDisplay));
    const std::vector<std::function<void(TLineDisplay&)>> changes = {
        [](TLineDisplay& d) { d.LineMode = dmNone; },
        [](TLineDisplay& d) { d.CustomDefLink = QStringLiteral("x"); },
        [](TLineDisplay& d) { d.CustomZoomLength = 1.5f; },
        [](TLineDisplay& d) { d.CustomOwnAttribs.TextAdaptation = taOutline; },
        [](TLineDisplay& d) { d.CustomOwnAttribs.OutlineWidth.Units = muPoint; },
        [](TLineDisplay& d) { d.LineWidth.Size = 0.7; },
        [](TLineDisplay& d) { d.LineEndCapShift = lcsInner; },
        [](TLineDisplay& d) { d.LineDashCap = dcRound; },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        // Starts from the default each time, so that a change made in an earlier turn can't hide
        // one that goes unnoticed.
        TLineDisplay d = DefaultLineDisplay();
        changes[i](d);
        o->SetDisplay(d);
        EXPECT_TRUE(o->EntityExist(dynDisplay)) << i;
    }
    o->ClearDisplay();
    EXPECT_FALSE(o->EntityExist(dynDisplay));
    // Pins the default values themselves. Since a default display has no section, changing them
    // would alter how stored lines without one look.
    EXPECT_EQ(o->GetCustomOwnAttribs().OutlineWidth, (TMapSize{1.0, muPixel}));
    EXPECT_EQ(o->GetLineWidth(), (TMapSize{0.6, muPoint}));
}

// ---- description lines ----

TEST(LineDisplay, InfoDisplayLines)
{
    auto o = NewMapObject<TInfoLine>();
    o->SetDisplay(FullDisplay());
    QStringList info;
    o->InfoDisplay(info);
    // Opacities print as whole percentages of 255: 200 gives 78, 128 gives 50, 64 gives 25. Widths
    // use a decimal point but zooms a comma, and own values whose flag is off print as "neměnit".
    const QStringList expected = {
        QStringLiteral("Mód obrysu: uživatelský"),
        QStringLiteral("Standardní čára"),
        QStringLiteral("  Vzorek čáry: tečkovaná"),
        QStringLiteral("  Šířka obrysu: 1.5 px"),
        QStringLiteral("  Barva vzoru: 258"),
        QStringLiteral("  Krytí vzoru: 78 %"),
        QStringLiteral("  Tvar čepičky začátku čáry: šipka"),
        QStringLiteral("  Protažení rozšíření čepičky: široká, krátká"),
        QStringLiteral("  Umístění čepičky: uvnitř"),
        QStringLiteral("  Tvar čepičky konce čáry: vyplněný kruh"),
        QStringLiteral("  Protažení rozšíření čepičky: úzká, dlouhá"),
        QStringLiteral("  Umístění čepičky: vně"),
        QStringLiteral("  Tvar pera: kulatý"),
        QStringLiteral("Uživatelská čára"),
        QStringLiteral("  Identifikátor připojeného souboru: Ulice"),
        QStringLiteral("  Index uživatelské čáry: 77"),
        QStringLiteral("  Zvětšení šířky čáry: 2,5 x"),
        QStringLiteral("  Zvětšení délky elementu čáry: 0,5 x"),
        QStringLiteral("  Jednotky: body"),
        QStringLiteral("  Mapování běžného úseku na čáru: natažená"),
        QStringLiteral("  tloušťka obrysu: 3 m"),
        QStringLiteral("  barva obrysu: neměnit"),
        QStringLiteral("  krytí obrysu: 50 %"),
        QStringLiteral("  barva výplně: neměnit"),
        QStringLiteral("  krytí výplně: 25 %"),
        QStringLiteral("  přizpůsobení textů: obrys a výplň"),
    };
    EXPECT_EQ(info, expected);
}

// ---- attributes by kind ----

using AttrCase = TDisplayAttrCase<TLineDisplay>;

class LineAttrGet : public ::testing::TestWithParam<AttrCase>
{};

TEST_P(LineAttrGet, ReportsTheField)
{
    const AttrCase& c = GetParam();
    auto o = NewLine();
    TLineDisplay d = DefaultLineDisplay();
    c.set(d);
    o->SetDisplay(d);
    // Compared as variants, so the rows fix the form as well: widths are text such as "0.6 pt",
    // while zooms, colours and opacities are numbers.
    EXPECT_EQ(o->GetAttributeByKind(c.kind), c.value);
}

// Own values with their flag off report -1, or "-1 -" for the width. Cap zooms are one word:
// height 2 in the high byte gives 2 * 256 = 512.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LineAttrGet,
    ::testing::Values(
        AttrCase{"width_default", [](TLineDisplay&) {}, akLineWidth, QStringLiteral("0.6 pt")},
        AttrCase{"cap_zoom_both_word", [](TLineDisplay& d) { d.LineStartCapZoom = {lcwLarge, lchSmall}; },
                 akLineStartCapZoom, 2},
        AttrCase{"end_cap_zoom_high_byte", [](TLineDisplay& d) { d.LineEndCapZoom = {lcwSmall, lchLarge}; },
                 akLineEndCapZoom, 512},
        AttrCase{"own_width_unused", [](TLineDisplay&) {}, akLineCustomOwnOutlineWidth, QStringLiteral("-1 -")},
        AttrCase{"own_width_used",
                 [](TLineDisplay& d) {
                     // Without the flag the attribute would report "-1 -" in spite of the stored
                     // 2.25.
                     d.CustomOwnAttribs.UseOutlineWidth = true;
                     d.CustomOwnAttribs.OutlineWidth = {2.25, muPoint};
                 },
                 akLineCustomOwnOutlineWidth, QStringLiteral("2.25 pt")},
        AttrCase{"own_colour_unused", [](TLineDisplay&) {}, akLineCustomOwnOutlineColor, -1},
        AttrCase{"own_colour_5",
                 [](TLineDisplay& d) {
                     d.CustomOwnAttribs.UseFillingColor = true;
                     d.CustomOwnAttribs.FillingColor = 5;
                 },
                 akLineCustomOwnFillingColor, 5},
        AttrCase{"own_opacity_unused", [](TLineDisplay&) {}, akLineCustomOwnFillingOpacity, -1},
        AttrCase{"zoom_lock", [](TLineDisplay&) {}, akLineCustomZoomLock, true},
        AttrCase{"zoom_length", [](TLineDisplay& d) { d.CustomZoomLength = 2.5f; }, akLineCustomZoomLength, 2.5},
        AttrCase{"link", [](TLineDisplay& d) { d.CustomDefLink = QStringLiteral("Ulice"); }, akLineCustomDefLink,
                 QStringLiteral("Ulice")},
        AttrCase{"colour", [](TLineDisplay& d) { d.LineColor = 300; }, akLineColor, 300},
        AttrCase{"text_adaptation", [](TLineDisplay& d) { d.CustomOwnAttribs.TextAdaptation = taOutline; },
                 akLineCustomTextAdaptation, 1}),
    karbo::test::CaseName());

class LineAttrSet : public ::testing::TestWithParam<AttrCase>
{};

// Writes the value and compares with the display changed by hand.
TEST_P(LineAttrSet, WritesTheField)
{
    const AttrCase& c = GetParam();
    auto o = NewLine();
    o->SetAttributeByKind(c.kind, c.value);
    TLineDisplay expected = DefaultLineDisplay();
    c.set(expected);
    // Compares the whole display, so a write that touches a second field fails too.
    EXPECT_TRUE(SameLineDisplay(o->GetDisplay(), expected));
}

// Writing -1 turns an own value off. A width without a blank before the unit gives 0 m, an
// unreadable zoom gives 1, and a decimal comma is accepted. The width "-1 -" stores the size -1
// but keeps the pixel unit.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LineAttrSet,
    ::testing::Values(
        AttrCase{"width_pixels", [](TLineDisplay& d) { d.LineWidth = {2.5, muPixel}; }, akLineWidth,
                 QStringLiteral("2.5 px")},
        AttrCase{"width_without_blank", [](TLineDisplay& d) { d.LineWidth = {0.0, muMeter}; }, akLineWidth,
                 QStringLiteral("2.5px")},
        AttrCase{"own_colour_minus_one_clears",
                 [](TLineDisplay& d) { d.CustomOwnAttribs.OutlineColor = 0; }, akLineCustomOwnOutlineColor, -1},
        AttrCase{"own_colour_5",
                 [](TLineDisplay& d) {
                     // Writing a real value switches the flag on as well; the caller does not set
                     // it separately.
                     d.CustomOwnAttribs.UseOutlineColor = true;
                     d.CustomOwnAttribs.OutlineColor = 5;
                 },
                 akLineCustomOwnOutlineColor, 5},
        AttrCase{"own_opacity_minus_one_puts_back_opaque", [](TLineDisplay&) {}, akLineCustomOwnOutlineOpacity,
                 -1},
        AttrCase{"own_width_in_points",
                 [](TLineDisplay& d) {
                     d.CustomOwnAttribs.UseOutlineWidth = true;
                     d.CustomOwnAttribs.OutlineWidth = {0.5, muPoint};
                 },
                 akLineCustomOwnOutlineWidth, QStringLiteral("0.5 PT")},
        AttrCase{"own_width_dash_keeps_unit",
                 [](TLineDisplay& d) { d.CustomOwnAttribs.OutlineWidth = {-1, muPixel}; },
                 akLineCustomOwnOutlineWidth, QStringLiteral("-1 -")},
        AttrCase{"zoom_unreadable_is_one", [](TLineDisplay&) {}, akLineCustomZoomWidth, QStringLiteral("abc")},
        AttrCase{"zoom_comma", [](TLineDisplay& d) { d.CustomZoomWidth = 1.5f; }, akLineCustomZoomWidth,
                 QStringLiteral("1,5")},
        AttrCase{"cap_zoom_word", [](TLineDisplay& d) { d.LineEndCapZoom = {lcwLarge, lchSmall}; }, akLineEndCapZoom,
                 2},
        AttrCase{"number", [](TLineDisplay& d) { d.CustomDefNumber = -4; }, akLineCustomDefNumber, -4}),
    karbo::test::CaseName());

TEST(LineDisplay, AttrKindsAreThePenUserLineCrossOutAndLabelKinds)
{
    const TGrfAttrKinds k = NewLine()->GetAttrKinds();
    // In the order of the test's name, after 1 for the style itself: 12 pen, 13 user line, 4
    // cross-out and 14 label kinds, 44 together.
    EXPECT_EQ(k.Count(), 1u + 12u + 13u + 4u + 14u);
    EXPECT_TRUE(k.Contains(akStyle));
    EXPECT_TRUE(k.Contains(akLineCustomTextAdaptation));
    EXPECT_FALSE(k.Contains(akLabelSymbolRotation));
    EXPECT_FALSE(k.Contains(akFillingMode));
}

// ---- zoom, own attributes, definitions ----

TEST(LineDisplay, ZoomScalesOnlyMetres)
{
    auto o = NewLine();
    o->ZoomDisplayAttribs(2);
    // The default width is in points and stays, while both user zooms go from 1 to 2 in the same
    // call.
    EXPECT_EQ(o->GetLineWidth(), (TMapSize{0.6, muPoint}));
    EXPECT_EQ(o->GetCustomZoomWidth(), 2.0f);
    EXPECT_EQ(o->GetCustomZoomLength(), 2.0f);
    o->SetLineWidth({1.0, muMeter});
    // With the user line in pixels the second call leaves its zoom at 2, where metres would have
    // given 4. The pen, now in metres, doubles.
    o->SetCustomUnit(muPixel);
    o->ZoomDisplayAttribs(2);
    EXPECT_EQ(o->GetLineWidth(), (TMapSize{2.0, muMeter}));
    EXPECT_EQ(o->GetCustomZoomWidth(), 2.0f);
}

TOwnAttribs Own()
{
    TOwnAttribs a;
    // Outline opacity and filling colour are left without their flags, so the tests can see what
    // happens to values that are not given.
    a.UseOutlineWidth = true;
    a.OutlineWidth = {4, muPixel};
    a.UseOutlineColor = true;
    a.OutlineColor = 11;
    a.UseFillingOpacity = true;
    a.FillingOpacity = 10;
    a.TextAdaptation = taOutline;
    return a;
}

TEST(LineDisplay, OwnAttribsOverrideTheStandardPen)
{
    auto o = NewLine();
    // Something other than solid, so that the change back to solid below is visible.
    o->SetLineDashStyle(dsDash);
    o->SetOwnAttribs(Own());
    EXPECT_EQ(o->GetLineDashStyle(), dsSolid);
    EXPECT_EQ(o->GetLineWidth(), (TMapSize{4, muPixel}));
    EXPECT_EQ(o->GetLineColor(), 11);
    // The own attributes carry no outline opacity, so the pen reads fully opaque.
    EXPECT_EQ(o->GetLineOpacity(), 255);
}

TEST(LineDisplay, OwnAttribsMergeIntoAUserLine)
{
    // An ordinary object takes the flags as given; a definition keeps its own.
    for (TGrfDefinition def : {gdObject, gdLineDef}) {
        auto o = NewLine();
        o->SetDefinition(def);
        // In the user mode the own attributes go into the line's own set; in the standard mode
        // they change the pen, as the test before shows.
        o->SetLineMode(dmCustom);
        TOwnAttribs before = DefaultOwnAttribs();
        before.UseOutlineOpacity = true;
        before.OutlineOpacity = 77;
        o->SetCustomOwnAttribs(before);
        o->SetOwnAttribs(Own());
        const TOwnAttribs a = o->GetCustomOwnAttribs();
        EXPECT_TRUE(a.UseOutlineWidth);
        EXPECT_EQ(a.OutlineColor, 11);
        // Own() has this flag off. The ordinary object takes that over and loses its flag; the
        // definition keeps the true it had.
        EXPECT_EQ(a.UseOutlineOpacity, def != gdObject) << int(def);
        // The value stays 77 in both cases, because a value is copied just when the new attributes
        // flag it.
        EXPECT_EQ(a.OutlineOpacity, 77);
        EXPECT_EQ(a.FillingOpacity, 10);
        // The new attributes ask for taOutline, but the text adaptation is not part of the merge.
        EXPECT_EQ(a.TextAdaptation, taNormal);
        // The own width of 4 px went into the user attributes; the pen keeps its default.
        EXPECT_EQ(o->GetLineWidth(), (TMapSize{0.6, muPoint}));
    }
}

TEST(LineDisplay, ChangeDefsOffersOnlyAUserLine)
{
    auto o = NewLine();
    int calls = 0;
    bool abort = false;
    // Link and Number are references, so what the callback assigns is what the line takes over. It
    // counts its calls because the first ChangeDefs must not reach it.
    const TChangeDefsCallBack cb = [&](uint8_t Kind, QString& Link, int32_t& Number, void*, bool&) {
        ++calls;
        EXPECT_EQ(Kind, 135);
        EXPECT_EQ(Link, QStringLiteral("A"));
        Link = QStringLiteral("B");
        Number = 9;
    };
    o->SetCustomDefLink(QStringLiteral("A"));
    // The link is already set, but the mode is still standard, so no definition is offered. The
    // link alone is not enough.
    o->ChangeDefs(cb, nullptr, abort);
    EXPECT_EQ(calls, 0);
    o->SetLineMode(dmCustom);
    o->ChangeDefs(cb, nullptr, abort);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(o->GetCustomDefLink(), QStringLiteral("B"));
    EXPECT_EQ(o->GetCustomDefNumber(), 9);
}

TEST(LineDisplay, AssignFromAnObjectWithoutLineDisplayFails)
{
    auto o = NewLine();
    auto p = NewMapObject<TTestPoint>();
    // The source has no line display to copy from, and the call must say so by throwing rather
    // than assigning just the common part.
    EXPECT_THROW(o->Assign(*p), EIntfCastError);
}

} // namespace

} // namespace linedisplaytest
