/*
 * Checks the display settings of points, texts, lines and areas: how they are stored, how they are
 * read back and which editors their configuration page declares. MakeSet wraps any of the four
 * kinds in the same few functions, so one parameterised test can cover them all, and the KeyCases
 * table gives the expected stored text of each key. The page tests register a set with a recorder,
 * open the registered frame on a recording page and compare the lines it wrote. The palette tests
 * go further and put a registry with a single layer into the global Map, which must be emptied
 * again before the last test runs.
 */
#include "kernel/forms/layer/ObjDisplayCfg.h"

#include "kernel/base/MapInterface.h"
#include "support/CfgRegRecorder.h"
#include "support/EmptyRegistry.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

namespace objdisplaycfgtest {

namespace {

using karbo::test::LogCapture;

// The one section most storage tests write to and read from; the sets take it as an argument and
// do not derive it.
const QString Section = QStringLiteral("Layers\\STN\\Points");

// Creation defaults and a second set of values, each different in every key.
const TPointCfg PointDef{srNonZeroAngle, {3.5, muPoint}, 7, 200};
// Colour 65535 and opacity 0 take the values far from the defaults, so a setting lost on the way
// shows up.
const TPointCfg PointChg{srNone, {0.25, muMeter}, 65535, 0};
// The initialisers follow the field order of the record: after the rotation come MoveY, MoveX,
// colour and opacity. MoveY stands before MoveX, so 1.5 is the vertical key's value and -2 the
// horizontal one's.
const TTextCfg TextDef{QStringLiteral("Arial"), {2.5, muDynamic}, TMapFontStyles{fsBold}, {jhCenter, jvBaseLine},
                       srObject, 1.5, -2.0, 3, 255};
// The two moves, -0.25 and 40.125, are exact in binary and need at most three decimals, so they
// survive being written as text and can be compared with plain equality.
const TTextCfg TextChg{QStringLiteral("DejaVu Sans"), {12, muPoint}, TMapFontStyles{fsBold, fsUnderline},
                       {jhRight, jvBottom}, srNone, -0.25, 40.125, 1000, 17};
const TLineCfg LineDef{dsDash, {0.5, muMeter}, 4, 128};
const TLineCfg LineChg{dsThinestDashDotDot, {2, muPixel}, 9, 64};
// The angle is no three-decimal number: a missing key must still give it exactly.
const TAreaCfg AreaDef{hsDouble, {1.25, muPoint}, float(std::numbers::pi / 4), 5, 100, 6, 50};
// Unlike the default angle, 1.5 loses nothing when stored with three decimals, so the round trip
// can demand an equal record.
const TAreaCfg AreaChg{hsBrick, {3, muMeter}, 1.5f, 11, 255, 12, 0};

enum TKind { kPoint, kText, kLine, kArea };

// One set of any kind, made with its creation defaults.
struct TAnySet
{
    // Both go straight to the LoadConfiguration and SaveConfiguration of the wrapped set, with the
    // storage and section the test chooses.
    std::function<void(const IMapCfgStoragePtr&, const QString&)> Load, Save;
    std::function<void()> Change; // every value to the second set's
    std::function<bool(bool Changed)> Holds; // the whole record equals the defaults or the second set
};

// Creates a fresh set of the given kind and hands back functions that work on it. Every function
// holds its own copy of the shared pointer, so the set lives as long as the returned TAnySet, and
// two calls never share values.
TAnySet MakeSet(TKind Kind)
{
    switch (Kind) {
    case kPoint: {
        auto set = TObjPointCfg::Create(PointDef, ltStn);
        return {[set](auto& c, auto& s) { set->LoadConfiguration(c, s); },
                [set](auto& c, auto& s) { set->SaveConfiguration(c, s); },
                [set] {
                    // The values go in through the single setters, so each of them is exercised,
                    // and a setter that stored nothing would make Holds(true) fail.
                    set->SetRotation(PointChg.Rotation);
                    set->SetHeight(PointChg.Height);
                    set->SetColor(PointChg.Color);
                    set->SetOpacity(PointChg.Opacity);
                },
                [set](bool Changed) {
                    // The record is put together from the getters in field order, which ties each
                    // getter to its own value.
                    const TPointCfg read{set->GetRotation(), set->GetHeight(), set->GetColor(), set->GetOpacity()};
                    return read == (Changed ? PointChg : PointDef);
                }};
    }
    case kText: {
        auto set = TObjTextCfg::Create(TextDef, ltStn);
        return {[set](auto& c, auto& s) { set->LoadConfiguration(c, s); },
                [set](auto& c, auto& s) { set->SaveConfiguration(c, s); },
                [set] {
                    // Texts are changed value by value but compared below as a whole through
                    // GetDisplay, so the single setters and the complete record must agree.
                    set->SetFontName(TextChg.FontName);
                    set->SetHeight(TextChg.Height);
                    set->SetFontStyle(TextChg.FontStyles);
                    set->SetJustification(TextChg.Justification);
                    set->SetRotation(TextChg.Rotation);
                    set->SetMoveY(TextChg.MoveY);
                    set->SetMoveX(TextChg.MoveX);
                    set->SetColor(TextChg.Color);
                    set->SetOpacity(TextChg.Opacity);
                },
                [set](bool Changed) { return set->GetDisplay() == (Changed ? TextChg : TextDef); }};
    }
    case kLine: {
        auto set = TObjLineCfg::Create(LineDef, ltStn);
        return {[set](auto& c, auto& s) { set->LoadConfiguration(c, s); },
                [set](auto& c, auto& s) { set->SaveConfiguration(c, s); },
                [set] {
                    set->SetDashStyle(LineChg.DashStyle);
                    set->SetWidth(LineChg.Width);
                    set->SetColor(LineChg.Color);
                    set->SetOpacity(LineChg.Opacity);
                },
                [set](bool Changed) {
                    // Lines are read in two ways, by the single getters and by GetDisplay; both
                    // must give the same record, or Holds answers false.
                    const TLineCfg read{set->GetDashStyle(), set->GetWidth(), set->GetColor(), set->GetOpacity()};
                    return read == (Changed ? LineChg : LineDef) && set->GetDisplay() == read;
                }};
    }
    case kArea: {
        auto set = TObjAreaCfg::Create(AreaDef, ltStn);
        return {[set](auto& c, auto& s) { set->LoadConfiguration(c, s); },
                [set](auto& c, auto& s) { set->SaveConfiguration(c, s); },
                [set] {
                    set->SetHatchStyle(AreaChg.HatchStyle);
                    set->SetHatchSize(AreaChg.HatchSize);
                    set->SetHatchAngle(AreaChg.HatchAngle);
                    set->SetFgColor(AreaChg.FgColor);
                    set->SetFgOpacity(AreaChg.FgOpacity);
                    set->SetBgColor(AreaChg.BgColor);
                    set->SetBgOpacity(AreaChg.BgOpacity);
                },
                [set](bool Changed) {
                    // As for lines, the getters and GetDisplay have to agree with each other as
                    // well as with the expected record.
                    const TAreaCfg read{set->GetHatchStyle(), set->GetHatchSize(), set->GetHatchAngle(),
                                        set->GetFgColor(),    set->GetFgOpacity(), set->GetBgColor(),
                                        set->GetBgOpacity()};
                    return read == (Changed ? AreaChg : AreaDef) && set->GetDisplay() == read;
                }};
    }
    }
    // Reached only by a kind outside the enumeration. The functions in the result are then empty,
    // and calling one throws std::bad_function_call.
    return {};
}

// Every key of every set, with the stored form of its creation default and
// of the second value.
struct TKeyCase
{
    const char* Name;
    TKind Kind;
    const char* Key;
    // The text found in the store, not the value in memory: enumerations appear as numbers, sizes
    // with their unit and font styles as letters.
    const char* StoredDef;
    const char* StoredChg;
};

void PrintTo(const TKeyCase& Case, std::ostream* os) { *os << Case.Name; }

// A new key needs a row here, because the counts and the expected texts of the tests below are
// taken from this table. The justification is one field in the record but two keys in the store.
// The default area angle shows the rounding: pi / 4 is 0.78539..., stored as "0.785".
const TKeyCase KeyCases[] = {
    {"PointRotation", kPoint, "Rotation", "1", "2"},
    {"PointHeight", kPoint, "Height", "3.5 pt", "0.25 m"},
    {"PointColor", kPoint, "Color", "7", "65535"},
    {"PointOpacity", kPoint, "Opacity", "200", "0"},
    {"TextFontName", kText, "FontName", "Arial", "DejaVu Sans"},
    {"TextHeight", kText, "Height", "2.5 dn", "12 pt"},
    {"TextFontStyles", kText, "FontStyles", "B", "B, U"},
    {"TextJustificationHorz", kText, "JustificationHorz", "1", "2"},
    {"TextJustificationVert", kText, "JustificationVert", "2", "3"},
    {"TextRotation", kText, "Rotation", "0", "2"},
    {"TextMoveY", kText, "MoveY", "1.5", "-0.25"},
    {"TextMoveX", kText, "MoveX", "-2", "40.125"},
    {"TextColor", kText, "Color", "3", "1000"},
    {"TextOpacity", kText, "Opacity", "255", "17"},
    {"LineDashStyle", kLine, "DashStyle", "2", "16"},
    {"LineWidth", kLine, "Width", "0.5 m", "2 px"},
    {"LineColor", kLine, "Color", "4", "9"},
    {"LineOpacity", kLine, "Opacity", "128", "64"},
    {"AreaHatchStyle", kArea, "HatchStyle", "2", "23"},
    {"AreaHatchSize", kArea, "HatchSize", "1.25 pt", "3 m"},
    {"AreaHatchAngle", kArea, "HatchAngle", "0.785", "1.5"},
    {"AreaFgColor", kArea, "FgColor", "5", "11"},
    {"AreaFgOpacity", kArea, "FgOpacity", "100", "255"},
    {"AreaBgColor", kArea, "BgColor", "6", "12"},
    {"AreaBgOpacity", kArea, "BgOpacity", "50", "0"},
};

// Number of keys a kind writes, counted from the table: 4 for points, 10 for texts, 4 for lines
// and 7 for areas.
int KeyCount(TKind Kind)
{
    int count = 0;
    // The comparison adds 1 for a row of the wanted kind and 0 for any other.
    for (const TKeyCase& c : KeyCases)
        count += c.Kind == Kind;
    return count;
}

class DisplaySetKeys : public testing::TestWithParam<TKeyCase>
{
};

// Saves twice into the same store, so the second save must also replace the text left by the first
// one.
TEST_P(DisplaySetKeys, StoreTheDefaultAndAChangedValueInTheirForm)
{
    const TKeyCase& c = GetParam();
    const auto store = TMapCfgStorage::Create();
    TAnySet set = MakeSet(c.Kind);
    set.Save(store, Section);
    // The fallback "missing" is no stored form in the table, so a key that was never written
    // cannot pass as a match.
    EXPECT_EQ(store->ReadString(Section, QLatin1String(c.Key), QStringLiteral("missing")), QString::fromUtf8(c.StoredDef));
    set.Change();
    set.Save(store, Section);
    EXPECT_EQ(store->ReadString(Section, QLatin1String(c.Key), QStringLiteral("missing")), QString::fromUtf8(c.StoredChg));
}

TEST_P(DisplaySetKeys, AMissingKeyReadsItsDefaultBesideStoredOthers)
{
    const TKeyCase& c = GetParam();
    const auto store = TMapCfgStorage::Create();
    TAnySet writer = MakeSet(c.Kind);
    // The writer holds the changed values, so that in the result a default can only come from the
    // key left out.
    writer.Change();
    writer.Save(store, Section);
    QStringList lines;
    store->GetSection(Section, lines);
    const auto without = TMapCfgStorage::Create();
    // Copies the section line by line without the tested key. Each line is split at its first
    // equals sign and the rest is kept whole, so a value may contain that sign itself.
    for (const QString& line : lines)
        if (line.section(QLatin1Char('='), 0, 0) != QLatin1String(c.Key))
            without->WriteString(Section, line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    // Makes sure that all keys were there to begin with; otherwise the key could be absent merely
    // because it was never saved.
    ASSERT_EQ(lines.size(), KeyCount(c.Kind));
    ASSERT_FALSE(without->KeyExists(Section, QLatin1String(c.Key)));

    TAnySet reader = MakeSet(c.Kind);
    // The reader still has its defaults, so every changed value found later must have come from
    // the store.
    reader.Load(without, Section);
    // Saving the reader again allows a comparison by key in stored form, without knowing the types
    // behind the keys.
    const auto check = TMapCfgStorage::Create();
    reader.Save(check, Section);
    for (const TKeyCase& other : KeyCases) {
        if (other.Kind != c.Kind)
            continue;
        // Only the removed key should show its default. Without PointColor, for example, Color
        // reads "7" while Height still reads "0.25 m". QLatin1String makes this a comparison of
        // the text, as plain char pointers would compare addresses.
        const char* expected = QLatin1String(other.Key) == QLatin1String(c.Key) ? other.StoredDef : other.StoredChg;
        EXPECT_EQ(check->ReadString(Section, QLatin1String(other.Key), QString()), QString::fromUtf8(expected))
            << other.Key;
    }
}

// The row's name becomes part of the test name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(All, DisplaySetKeys, testing::ValuesIn(KeyCases),
                         [](const testing::TestParamInfo<TKeyCase>& Info) { return Info.param.Name; });

// Parameter for the tests that treat a set as a whole, with one case for each kind.
struct TKindCase
{
    const char* Name;
    TKind Kind;
};
void PrintTo(const TKindCase& Case, std::ostream* os) { *os << Case.Name; }

class DisplaySets : public testing::TestWithParam<TKindCase>
{
};

// The test of single keys already proves that each listed key is written, so an equal count here
// leaves no room for an extra one.
TEST_P(DisplaySets, WriteTheirKeysAndNothingElse)
{
    const auto store = TMapCfgStorage::Create();
    MakeSet(GetParam().Kind).Save(store, Section);
    QStringList keys;
    store->GetSection(Section, keys);
    EXPECT_EQ(keys.size(), KeyCount(GetParam().Kind)) << keys.join(',').toStdString();
}

// Loading replaces the current values even when nothing is stored: a missing key gives the
// creation default and not what the set held before.
TEST_P(DisplaySets, StartWithTheirDefaultsAndAnEmptySectionPutsThemBack)
{
    TAnySet set = MakeSet(GetParam().Kind);
    EXPECT_TRUE(set.Holds(false));
    set.Change();
    EXPECT_TRUE(set.Holds(true));
    const auto store = TMapCfgStorage::Create();
    // Color is also a key of points, lines and texts, so a load that ignored the section would
    // pick up the 9.
    store->WriteString(QStringLiteral("Other"), QStringLiteral("Color"), QStringLiteral("9"));
    set.Load(store, Section);
    // For areas this also demands the exact float of pi / 4, so the default must not pass through
    // its rounded form 0.785.
    EXPECT_TRUE(set.Holds(false));
}

// Writer and reader are separate sets, so the values can only travel through the store.
TEST_P(DisplaySets, ChangedValuesRoundTripThroughTheStore)
{
    TAnySet writer = MakeSet(GetParam().Kind);
    writer.Change();
    const auto store = TMapCfgStorage::Create();
    writer.Save(store, Section);
    TAnySet reader = MakeSet(GetParam().Kind);
    reader.Load(store, Section);
    EXPECT_TRUE(reader.Holds(true));
}

INSTANTIATE_TEST_SUITE_P(All, DisplaySets,
                         testing::Values(TKindCase{"Points", kPoint}, TKindCase{"Texts", kText},
                                         TKindCase{"Lines", kLine}, TKindCase{"Areas", kArea}),
                         [](const testing::TestParamInfo<TKindCase>& Info) { return Info.param.Name; });

// ---- numbers outside their enumerations ----

struct TBadCase
{
    const char* Name;
    TKind Kind;
    const char* Key;
    const char* Stored;
};
void PrintTo(const TBadCase& Case, std::ostream* os) { *os << Case.Name; }

class DisplaySetOutOfRange : public testing::TestWithParam<TBadCase>
{
};

// One bad value must cost only its own key: the load goes on, warns once and reports no error.
TEST_P(DisplaySetOutOfRange, ReadsTheDefaultWithOneWarning)
{
    const TBadCase& c = GetParam();
    const auto store = TMapCfgStorage::Create();
    TAnySet writer = MakeSet(c.Kind);
    writer.Change();
    writer.Save(store, Section);
    // Spoils one key after a complete save, so the other keys still hold valid changed values.
    store->WriteString(Section, QLatin1String(c.Key), QLatin1String(c.Stored));

    // Capturing starts only now, so anything logged while the writer was prepared is not counted.
    LogCapture log;
    TAnySet reader = MakeSet(c.Kind);
    reader.Load(store, Section);
    const QStringList warnings = log.Lines(mtWrn);
    ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
    // The warning has to name both the key and the rejected text, so the bad entry can be found in
    // the configuration.
    EXPECT_TRUE(warnings[0].contains(QLatin1String(c.Key))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QLatin1String(c.Stored))) << warnings[0].toStdString();
    EXPECT_TRUE(log.Lines(mtErr).isEmpty());

    // The bad key reads as its creation default, every other key as stored.
    const auto check = TMapCfgStorage::Create();
    reader.Save(check, Section);
    for (const TKeyCase& k : KeyCases)
        if (k.Kind == c.Kind) {
            const bool bad = QLatin1String(k.Key) == QLatin1String(c.Key);
            EXPECT_EQ(check->ReadString(Section, QLatin1String(k.Key), QString()),
                      QString::fromUtf8(bad ? k.StoredDef : k.StoredChg))
                << k.Key;
        }
}

// Several cases lie just past the highest accepted number: the table stores rotation 2, dash style
// 16 and hatch style 23, and here 3, 17 and 24 must fail. The number 258 matters because cut down
// to a byte it would become 258 - 256 = 2, a valid rotation, so the range has to be checked before
// any narrowing.
INSTANTIATE_TEST_SUITE_P(
    All, DisplaySetOutOfRange,
    testing::Values(TBadCase{"PointRotation3", kPoint, "Rotation", "3"},
                    TBadCase{"PointRotationNegative", kPoint, "Rotation", "-1"},
                    TBadCase{"PointRotationAbove255", kPoint, "Rotation", "258"},
                    TBadCase{"TextRotation7", kText, "Rotation", "7"},
                    TBadCase{"TextHorz3", kText, "JustificationHorz", "3"},
                    TBadCase{"TextVert4", kText, "JustificationVert", "4"},
                    TBadCase{"TextVertNegative", kText, "JustificationVert", "-2"},
                    TBadCase{"LineDash17", kLine, "DashStyle", "17"},
                    TBadCase{"AreaHatch24", kArea, "HatchStyle", "24"},
                    TBadCase{"AreaHatch300", kArea, "HatchStyle", "300"}),
    [](const testing::TestParamInfo<TBadCase>& Info) { return Info.param.Name; });

// ---- font styles ----

struct TStylesCase
{
    const char* Name;
    const char* Stored;
    TMapFontStyles Styles;
};
void PrintTo(const TStylesCase& Case, std::ostream* os) { *os << Case.Name; }

class TextFontStyles : public testing::TestWithParam<TStylesCase>
{
};

// TextDef is bold by default, so a result without bold shows that the stored text replaced the
// default and was not added to it.
TEST_P(TextFontStyles, ReadWithoutRegardToCaseOrBlanks)
{
    const auto store = TMapCfgStorage::Create();
    store->WriteString(Section, QStringLiteral("FontStyles"), QString::fromUtf8(GetParam().Stored));
    const auto set = TObjTextCfg::Create(TextDef, ltStn);
    set->LoadConfiguration(store, Section);
    EXPECT_EQ(set->GetFontStyle(), GetParam().Styles);
}

// Letters may come in any order and case, with blanks around them. A piece must match as a whole:
// in "X, i, Bold" the last one does not count as B, so only italic remains.
INSTANTIATE_TEST_SUITE_P(
    All, TextFontStyles,
    testing::Values(TStylesCase{"Canonical", "B, U", TMapFontStyles{fsBold, fsUnderline}},
                    TStylesCase{"LowerWithBlanks", "b,  u", TMapFontStyles{fsBold, fsUnderline}},
                    TStylesCase{"Reversed", "U,B", TMapFontStyles{fsBold, fsUnderline}},
                    TStylesCase{"All", " s ,i,B,u ", TMapFontStyles{fsBold, fsItalic, fsUnderline, fsStrikeOut}},
                    TStylesCase{"UnknownIgnored", "X, i, Bold", TMapFontStyles{fsItalic}},
                    TStylesCase{"EmptyIsNone", "", TMapFontStyles{}}),
    [](const testing::TestParamInfo<TStylesCase>& Info) { return Info.param.Name; });

// The order of the output is fixed as B, I, U, S, whatever order the set was filled in, so equal
// sets give equal text in the store.
TEST(TextFontStyles, WriteThePresentLettersInTheirOrder)
{
    EXPECT_EQ(TObjTextCfg::FontStylesToStr(TMapFontStyles{fsUnderline, fsBold}), QStringLiteral("B, U"));
    EXPECT_EQ(TObjTextCfg::FontStylesToStr(TMapFontStyles{fsStrikeOut, fsItalic, fsUnderline, fsBold}),
              QStringLiteral("B, I, U, S"));
    EXPECT_EQ(TObjTextCfg::FontStylesToStr(TMapFontStyles{}), QString());
}

// ---- pages ----

// The recording page, with the images of the button rows as well.
class TImageRecordingFrame : public TCfgRecordingFrame
{
public:
    // Palette handed over by the latest PaletteColor call; on a page with several colour editors
    // the earlier ones are overwritten.
    TPalette LastPalette;
    // Tells a page that passed an empty palette from a page that declared no colour editor at all.
    int PaletteCalls = 0;

    void ComboButtons(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                      const QList<int>& Images, const QStringList& Hints, int Default) override
    {
        // The base has to run first, since it adds the line that AddImages then extends.
        TCfgRecordingFrame::ComboButtons(Row, Column, Name, Caption, Hint, Images, Hints, Default);
        AddImages(Images);
    }
    void GroupButtons(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                      const QList<int>& Images, const QStringList& Signs, const QStringList& Hints,
                      const QString& Default) override
    {
        TCfgRecordingFrame::GroupButtons(Row, Column, Name, Caption, Hint, Images, Signs, Hints, Default);
        AddImages(Images);
    }
    void PaletteColor(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                      const TPalette& Palette, TPaletteColor Default) override
    {
        // The recorded line stays as the base writes it; the palette itself is kept apart so that
        // tests can compare its entries.
        TCfgRecordingFrame::PaletteColor(Row, Column, Name, Caption, Hint, Palette, Default);
        LastPalette = Palette;
        ++PaletteCalls;
    }

private:
    // Adds the image numbers to the last recorded line, for instance " | images 142/143/144".
    // There must be such a line already, because last() may not be called on an empty list.
    void AddImages(const QList<int>& Images)
    {
        QStringList numbers;
        for (int image : Images)
            numbers << QString::number(image);
        Lines.last() += QStringLiteral(" | images ") + numbers.join('/');
    }
};

// Plays the part of the configuration window: it sets the section and caption and then lets the
// registered callback fill the page. A frame without a callback leaves the page as it was.
QStringList OpenPage(const TRegisterFrame& Frame, TImageRecordingFrame& Page)
{
    Page.SetSection(Frame.Section);
    Page.SetCaption(Frame.Caption);
    if (Frame.OnActivate)
        Frame.OnActivate(Page);
    return Page.Lines;
}

// Captions of the rotation choices, shared by the point page and the text page, which differ in
// the width of that row.
const QString Rotations = QStringLiteral(
    "podle natočení objektu/natočené podle objektu / nenatočené vodorovně/vodorovně podle výřezu");

// The current values are changed before registering, yet the page must still offer rotation 1 and
// 3.5 pt, the creation defaults. An editor's default is what a missing key means, not what the set
// holds at the moment.
TEST(DisplaySetPages, PointsDeclareTheirDefaultsNotTheCurrentValues)
{
    const auto set = TObjPointCfg::Create(PointDef, ltStn, QStringLiteral("ulice"));
    set->SetRotation(srObject);
    set->SetHeight({9, muPixel});
    const auto reg = std::make_shared<TCfgRegRecorder>();
    set->RegisterConfiguration(reg, Section, QStringLiteral("Uliční síť\\Body"));
    const TRegisterFrame* frame = reg->Find(Section);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Description, QStringLiteral("Uliční síť\\Body"));
    EXPECT_EQ(frame->Caption, QStringLiteral("Atributy zobrazení bodů"));
    EXPECT_EQ(frame->FrameType, cftUni);
    TImageRecordingFrame page;
    EXPECT_EQ(OpenPage(*frame, page),
              QStringList({QStringLiteral("Combo 0,0 | Rotation | Natočení |  | ") + Rotations + QStringLiteral(" | w340 | 1"),
                           QStringLiteral("MapSize 1,0 | Height | Velikost značky |  | positive | 3.5 pt"),
                           QStringLiteral("PaletteColor 2,0 | Color | Barva značky |  | 0 | 7"),
                           QStringLiteral("Opacity 2,1 | Opacity | Sytost |  | 200")}));
}

// Both sets hold their second values when registered, so any of those on a page would show that
// current values were used in place of defaults.
TEST(DisplaySetPages, LinesAndAreasDeclareTheirEditors)
{
    const auto reg = std::make_shared<TCfgRegRecorder>();
    const auto line = TObjLineCfg::Create(LineDef, ltStn);
    line->SetDisplay(LineChg);
    line->RegisterConfiguration(reg, QStringLiteral("L"), QStringLiteral("Čáry"));
    const auto area = TObjAreaCfg::Create(AreaDef, ltStn);
    area->SetDisplay(AreaChg);
    area->RegisterConfiguration(reg, QStringLiteral("A"), QStringLiteral("Plochy"));

    ASSERT_NE(reg->Find(QStringLiteral("L")), nullptr);
    EXPECT_EQ(reg->Find(QStringLiteral("L"))->Caption, QStringLiteral("Atributy zobrazení čar"));
    TImageRecordingFrame linePage;
    EXPECT_EQ(OpenPage(*reg->Find(QStringLiteral("L")), linePage),
              QStringList({QStringLiteral("DashStyle 0,0 | DashStyle | Styl čáry |  | 2"),
                           QStringLiteral("MapSize 1,0 | Width | Šířka čáry |  | positive | 0.5 m"),
                           QStringLiteral("PaletteColor 2,0 | Color | Barva vzorku |  | 0 | 4"),
                           QStringLiteral("Opacity 2,1 | Opacity | Sytost |  | 128")}));

    ASSERT_NE(reg->Find(QStringLiteral("A")), nullptr);
    EXPECT_EQ(reg->Find(QStringLiteral("A"))->Caption, QStringLiteral("Atributy zobrazení ploch"));
    TImageRecordingFrame areaPage;
    // The angle's default is printed with QString::number, which gives six significant digits,
    // 0.785398, and not the three decimals used in the store.
    EXPECT_EQ(OpenPage(*reg->Find(QStringLiteral("A")), areaPage),
              QStringList({QStringLiteral("HatchStyle 0,0 | HatchStyle | Styl vzorku |  | 2"),
                           QStringLiteral("MapSize 1,0 | HatchSize | Šířka vzorku |  | positive | 1.25 pt"),
                           QStringLiteral("MapAngle 2,0 | HatchAngle | Natočení vzorku |  | ") +
                               QString::number(float(std::numbers::pi / 4)),
                           QStringLiteral("PaletteColor 3,0 | FgColor | Barva vzorku |  | 0 | 5"),
                           QStringLiteral("Opacity 3,1 | FgOpacity | Krytí vzorku |  | 100"),
                           QStringLiteral("PaletteColor 4,0 | BgColor | Barva podbarvení |  | 0 | 6"),
                           QStringLiteral("Opacity 4,1 | BgOpacity | Krytí podbarvení |  | 50")}));
}

// Unlike the other kinds, a text set takes its page caption from the caller, ahead of the
// description.
TEST(DisplaySetPages, TextsOfferEveryRowWithTheCallersCaption)
{
    const auto set = TObjTextCfg::Create(TextDef, ltStn);
    set->SetDisplay(TextChg);
    const auto reg = std::make_shared<TCfgRegRecorder>();
    set->RegisterConfiguration(reg, Section, QStringLiteral("Popisy ulic"), QStringLiteral("Uliční síť\\Popisy"));
    const TRegisterFrame* frame = reg->Find(Section);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Caption, QStringLiteral("Popisy ulic"));
    EXPECT_EQ(frame->Description, QStringLiteral("Uliční síť\\Popisy"));
    // The middle part both move rows have in common; only the key, the caption and the default
    // differ.
    const QString move = QStringLiteral(" | jednotky stejné jako u velikosti | -99999..99999 | step 1 | 1 dec | w60 | [] | ");
    TImageRecordingFrame page;
    // The style row has its default as letters, "B", while the alignment rows use the position of
    // the button: 1 for jhCenter and 2 for jvBaseLine.
    EXPECT_EQ(
        OpenPage(*frame, page),
        QStringList(
            {QStringLiteral("FontName 0,0 | FontName | Název písma |  | Arial"),
             QStringLiteral("MapSize 1,0 | Height | Velikost písma |  | positive | 2.5 dn"),
             QStringLiteral("GroupButtons 2,0 | FontStyles | Styl písma |  | 4 | B/I/U/S | "
                            "tučné/kurzíva/podtržené/přeškrtnuté | B | images 99/100/101/102"),
             QStringLiteral("ComboButtons 3,0 | JustificationHorz | Zarovnat |  | 3 | "
                            "zarovnat doleva/zarovnat doprostřed/zarovnat doprava | 1 | images 142/143/144"),
             QStringLiteral("ComboButtons 3,1 | JustificationVert | Zarovnat |  | 4 | zarovnat nahoru/zarovnat "
                            "doprostřed/zarovnat na řádek/zarovnat dolů | 2 | images 619/620/621/622"),
             QStringLiteral("Combo 4,0 | Rotation | Natočení |  | ") + Rotations + QStringLiteral(" | w335 | 0"),
             QStringLiteral("Float 5,0 | MoveY | Posun doleva") + move + QStringLiteral("1.5"),
             QStringLiteral("Float 5,1 | MoveX | dolů") + move + QStringLiteral("-2"),
             QStringLiteral("PaletteColor 6,0 | Color | Barva textu |  | 0 | 3"),
             QStringLiteral("Opacity 6,1 | Opacity | Sytost |  | 255")}));
}

// The rows to hide and the keys that should therefore be missing from the page.
struct THiddenCase
{
    const char* Name;
    TObjTextHidden Hidden;
    QStringList Missing;
};
void PrintTo(const THiddenCase& Case, std::ostream* os) { *os << Case.Name; }

class TextHiddenRows : public testing::TestWithParam<THiddenCase>
{
};

TEST_P(TextHiddenRows, AreNotDeclared)
{
    const auto set = TObjTextCfg::Create(TextDef, ltGrf, GetParam().Hidden, QStringLiteral("mapa"));
    const auto reg = std::make_shared<TCfgRegRecorder>();
    set->RegisterConfiguration(reg, Section, QStringLiteral("Staničení"), QStringLiteral("Staničení"));
    ASSERT_NE(reg->Find(Section), nullptr);
    TImageRecordingFrame page;
    const QStringList lines = OpenPage(*reg->Find(Section), page);
    QStringList keys;
    // The second field of a recorded line is its key: "MapSize 1,0 | Height | ..." gives Height.
    for (const QString& line : lines)
        keys << line.section(QStringLiteral(" | "), 1, 1);
    const QStringList all{QStringLiteral("FontName"), QStringLiteral("Height"), QStringLiteral("FontStyles"),
                          QStringLiteral("JustificationHorz"), QStringLiteral("JustificationVert"),
                          QStringLiteral("Rotation"), QStringLiteral("MoveY"), QStringLiteral("MoveX"),
                          QStringLiteral("Color"), QStringLiteral("Opacity")};
    // Built by leaving keys out of the full list, so the comparison also checks that the remaining
    // rows keep their order.
    QStringList expected;
    for (const QString& key : all)
        if (!GetParam().Missing.contains(key))
            expected << key;
    EXPECT_EQ(keys, expected);
}

// thHideMove covers two rows, MoveY and MoveX, while thHideRotation covers one.
INSTANTIATE_TEST_SUITE_P(
    All, TextHiddenRows,
    testing::Values(THiddenCase{"Both", TObjTextHidden{thHideMove, thHideRotation},
                                {QStringLiteral("Rotation"), QStringLiteral("MoveY"), QStringLiteral("MoveX")}},
                    THiddenCase{"MoveOnly", TObjTextHidden{thHideMove},
                                {QStringLiteral("MoveY"), QStringLiteral("MoveX")}},
                    THiddenCase{"RotationOnly", TObjTextHidden{thHideRotation}, {QStringLiteral("Rotation")}},
                    THiddenCase{"None", TObjTextHidden{}, {}}),
    [](const testing::TestParamInfo<THiddenCase>& Info) { return Info.param.Name; });

// The registry may open a page long after registration, so the callback must not rely on the
// caller still owning the set.
TEST(DisplaySetPages, APageOpensAfterItsOwnerLetTheSetGo)
{
    const auto reg = std::make_shared<TCfgRegRecorder>();
    {
        // The only pointer the test has to the set ends with this block, before the page is
        // opened.
        const auto set = TObjLineCfg::Create(LineDef, ltStn);
        set->RegisterConfiguration(reg, Section, QStringLiteral("Čáry"));
    }
    ASSERT_NE(reg->Find(Section), nullptr);
    TImageRecordingFrame page;
    EXPECT_EQ(OpenPage(*reg->Find(Section), page).size(), 4);
}

// A null registry is a permitted argument: the call simply has to return without throwing.
TEST(DisplaySetPages, WithoutARegistryNothingIsRegistered)
{
    const auto set = TObjAreaCfg::Create(AreaDef, ltStn);
    EXPECT_NO_THROW(set->RegisterConfiguration(nullptr, Section, QStringLiteral("Plochy")));
}

// ---- the owning layer's palette ----

const TPalette StreetPalette{{0xFF000000u, QStringLiteral("Černá")},
                             {0xFFFF0000u, QStringLiteral("Červená")},
                             {0x8000FF00u, QStringLiteral("Zelená")}};

// A layer that knows the palette of the table "ulice" only, answers an empty one for other tables
// and notes each name it was asked for.
class TPaletteLayer : public ILayerComm
{
public:
    TPalette DrawPalette(const QString& TableName) override
    {
        Asked << TableName;
        return TableName == QLatin1String("ulice") ? StreetPalette : TPalette();
    }
    QStringList Asked;
};

class TOneLayerMgr : public ILayerMgr
{
public:
    // Answers the one layer for ltStn and null for every other type, which is how a layer that is
    // not there looks to the caller.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltStn ? FLayer : nullptr; }
    std::shared_ptr<TPaletteLayer> FLayer = std::make_shared<TPaletteLayer>();
};

class TLayersRegistry : public TEmptyRegistry
{
public:
    ILayerMgrPtr GetLayers() const override { return FLayers; }
    // Public and replaceable, so a test can take the manager away while the registry stays in
    // place.
    std::shared_ptr<TOneLayerMgr> FLayers = std::make_shared<TOneLayerMgr>();
};

// Installs a registry in the global Map for each test. The fixture keeps its own pointer as well,
// so the test can still reach the registry after emptying Map.
class DisplaySetPalette : public testing::Test
{
protected:
    void SetUp() override
    {
        FRegistry = std::make_shared<TLayersRegistry>();
        Map = FRegistry;
    }
    // Map outlives the fixture, so it has to be emptied here; the last test requires that no
    // registry is set.
    void TearDown() override { Map.reset(); }

    // Opens the page of an area set (two palette editors) and answers the
    // palette of the last one; both must be the same.
    TPalette PageColours(TLayerType LayerType, const QString& TableName)
    {
        const auto set = TObjAreaCfg::Create(AreaDef, LayerType, TableName);
        const auto reg = std::make_shared<TCfgRegRecorder>();
        set->RegisterConfiguration(reg, Section, QStringLiteral("Plochy"));
        TImageRecordingFrame page;
        OpenPage(*reg->Find(Section), page);
        // An area page asks for FgColor first and BgColor second, so the palette returned below is
        // the one given to BgColor.
        EXPECT_EQ(page.PaletteCalls, 2);
        return page.LastPalette;
    }

    std::shared_ptr<TLayersRegistry> FRegistry;
};

TEST_F(DisplaySetPalette, IsTheOwningLayersPaletteOfTheTable)
{
    LogCapture log;
    EXPECT_EQ(PageColours(ltStn, QStringLiteral("ulice")), StreetPalette);
    // The page has two colour editors but the layer was asked once, so the palette is fetched one
    // time per opened page and used for both.
    EXPECT_EQ(FRegistry->FLayers->FLayer->Asked, QStringList{QStringLiteral("ulice")});
    // A table the layer does not know gives an empty palette, and this is not logged as an error.
    EXPECT_TRUE(PageColours(ltStn, QStringLiteral("jiná")).isEmpty());
    EXPECT_TRUE(log.Lines(mtErr).isEmpty());
}

// Removes one link of the chain after another: first the layer, then the manager, then the
// registry itself. Each time the page must still open with both colour editors, an empty palette
// and no warning or error.
TEST_F(DisplaySetPalette, IsEmptyWithoutTheLayerOrTheManager)
{
    LogCapture log;
    EXPECT_TRUE(PageColours(ltAdr, QStringLiteral("ulice")).isEmpty());
    FRegistry->FLayers.reset();
    EXPECT_TRUE(PageColours(ltStn, QStringLiteral("ulice")).isEmpty());
    Map.reset();
    EXPECT_TRUE(PageColours(ltStn, QStringLiteral("ulice")).isEmpty());
    EXPECT_TRUE(log.Lines(mtErr).isEmpty());
    EXPECT_TRUE(log.Lines(mtWrn).isEmpty());
}

// The suite name ends in an underscore because GoogleTest demands the same fixture class for all
// tests of a suite. This test has to do without DisplaySetPalette, whose SetUp would fill Map.
TEST(DisplaySetPalette_, ATextSetOfTheGraphicLayerWorksWithoutAnyLayer)
{
    // The graphic-file display configuration holds text sets before any layer exists.
    ASSERT_FALSE(Map);
    // The empty braces hide no rows, so all ten rows are expected on the page below.
    const auto set = TObjTextCfg::Create(TextDef, ltGrf, {}, QStringLiteral("mapa"));
    const auto store = TMapCfgStorage::Create();
    set->SetDisplay(TextChg);
    set->SaveConfiguration(store, QStringLiteral("LabelStyle"));
    // A second set with the same defaults does the loading, so TextChg can only have reached it
    // through the store.
    const auto copy = TObjTextCfg::Create(TextDef, ltGrf, {}, QStringLiteral("mapa"));
    copy->LoadConfiguration(store, QStringLiteral("LabelStyle"));
    EXPECT_EQ(copy->GetDisplay(), TextChg);
    const auto reg = std::make_shared<TCfgRegRecorder>();
    copy->RegisterConfiguration(reg, QStringLiteral("LabelStyle"), QStringLiteral("Popisy"), QStringLiteral("Popisy"));
    TImageRecordingFrame page;
    EXPECT_EQ(OpenPage(*reg->Find(QStringLiteral("LabelStyle")), page).size(), 10);
    EXPECT_TRUE(page.LastPalette.isEmpty());
}

} // namespace

} // namespace objdisplaycfgtest
