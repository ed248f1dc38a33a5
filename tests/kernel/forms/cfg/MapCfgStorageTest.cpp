// The map configuration storage: the stored text of each map value type, the
// readings of stored texts that the user or an older program wrote, and the
// round trip of every type.
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace mapcfgstoragetest {

namespace {

// One backslash in the section name itself; the second is the C++ escape.
const QString Sec = QStringLiteral("Map\\Window");

IMapCfgStoragePtr NewStorage()
{
    return TMapCfgStorage::Create();
}

// The stored lines "Section|Ident=Value", in the storage's order.
QStringList Items(const IMapCfgStorage& Cfg)
{
    QStringList items;
    for (int i = 0; i < Cfg.GetCount(); ++i)
        items << Cfg.GetItems(i);
    return items;
}

TEST(MapCfgStorage, CoordinateKeepsMillimetresUnderTwoKeysYFirst)
{
    const IMapCfgStoragePtr cfg = NewStorage();
    // The constructor takes Y before X, so -743.12345 is Y and is stored to three decimals as
    // -743.123. Swapping the arguments would still compile.
    cfg->WriteMapCoord(Sec, QStringLiteral("Center"), TMapCoordF(-743.12345, -104.5));
    EXPECT_EQ(cfg->ReadString(Sec, QStringLiteral("Center\\Y"), QString()), QStringLiteral("-743.123"));
    EXPECT_EQ(cfg->ReadString(Sec, QStringLiteral("Center\\X"), QString()), QStringLiteral("-104.5"));
    EXPECT_EQ(Items(*cfg), (QStringList{"Map\\Window|Center\\X=-104.5", "Map\\Window|Center\\Y=-743.123"}));

    // The default differs from the stored numbers in both parts, so a read that fell back to it
    // would show. What comes back is the rounded Y, not the one written.
    const TMapCoordF back = cfg->ReadMapCoord(Sec, QStringLiteral("Center"), TMapCoordF(1, 2));
    EXPECT_DOUBLE_EQ(back.Y, -743.123);
    EXPECT_DOUBLE_EQ(back.X, -104.5);
    // The backslash is part of the key: no sub-section "Map\Window\Center" appears.
    EXPECT_FALSE(cfg->ExistsSection(Sec + QStringLiteral("\\Center")));
}

TEST(MapCfgStorage, RectangleHasFiveKeysAndEachComponentDefaultsOnItsOwn)
{
    const IMapCfgStoragePtr cfg = NewStorage();
    // The inner braces hold Y and then X, so the first pair becomes Y1=-700000.25 and
    // X1=-1000000.5. Numbers of this size must be stored in plain digits, without an exponent.
    cfg->WriteMapRect(Sec, QStringLiteral("View"), TMapRectF{{-700000.25, -1000000.5}, {-690000, -990000}, 1.5f});
    EXPECT_EQ(Items(*cfg), (QStringList{"Map\\Window|View\\Angle=1.5", "Map\\Window|View\\X1=-1000000.5",
                                  "Map\\Window|View\\X2=-990000", "Map\\Window|View\\Y1=-700000.25",
                                  "Map\\Window|View\\Y2=-690000"}));

    // With one of the five keys present, Y1 comes from the storage as 10 and the other four
    // components keep their own defaults 2, 3, 4 and 0.25. A half-written rectangle is therefore
    // mixed, not rejected.
    cfg->WriteString(Sec, QStringLiteral("Part\\Y1"), QStringLiteral("10"));
    const TMapRectF part = cfg->ReadMapRect(Sec, QStringLiteral("Part"), TMapRectF{{1, 2}, {3, 4}, 0.25f});
    EXPECT_DOUBLE_EQ(part.P1.Y, 10);
    EXPECT_DOUBLE_EQ(part.P1.X, 2);
    EXPECT_DOUBLE_EQ(part.P2.Y, 3);
    EXPECT_DOUBLE_EQ(part.P2.X, 4);
    EXPECT_FLOAT_EQ(part.Angle, 0.25f);
}

// ---- sizes ----------------------------------------------------------------------

struct SizeCase
{
    const char* stored;
    double size;
    TMapUnit unit;
};

// GoogleTest finds this by argument lookup and uses it to show the parameter in its messages. The
// quotes keep the case with an empty text visible.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << '"' << c.stored << '"'; }

class MapCfgStorageSize : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(MapCfgStorageSize, StoredTextReadsAsSizeAndUnit)
{
    const SizeCase& c = GetParam();
    const IMapCfgStoragePtr cfg = NewStorage();
    cfg->WriteString(Sec, QStringLiteral("Width"), QString::fromUtf8(c.stored));
    // No case expects 7 points, so the test also shows that a stored text which can't be read does
    // not bring back the default. The default is for a missing key.
    const TMapSize size = cfg->ReadMapSize(Sec, QStringLiteral("Width"), TMapSize{7, muPoint});
    EXPECT_DOUBLE_EQ(size.Size, c.size);
    EXPECT_EQ(size.Units, c.unit);
}

// The number may use a comma or a point and the unit sign may be in either case, so "2,5 PX" is
// 2.5 pixels. A unit that is not known reads as metres without any conversion: "3 km" gives 3, not
// 3000, and "5 px extra" gives 5 metres. A text without a space, such as "12", loses its number
// too and reads as 0.
INSTANTIATE_TEST_SUITE_P(Cases, MapCfgStorageSize,
                         ::testing::Values(SizeCase{"2,5 PX", 2.5, muPixel}, SizeCase{"12", 0, muMeter},
                                           SizeCase{"3 km", 3, muMeter}, SizeCase{"0.125 pt", 0.125, muPoint},
                                           SizeCase{"4 Dn", 4, muDynamic}, SizeCase{"x px", 0, muPixel},
                                           SizeCase{"", 0, muMeter}, SizeCase{"5 px extra", 5, muMeter},
                                           SizeCase{"-1.5 m", -1.5, muMeter}));

TEST(MapCfgStorage, SizeIsWrittenWithThreeDecimalsAndTheUnitSign)
{
    const IMapCfgStoragePtr cfg = NewStorage();
    cfg->WriteMapSize(Sec, QStringLiteral("A"), TMapSize{2.34567, muPixel});
    // A whole number gets no decimals and no exponent, even at a million.
    cfg->WriteMapSize(Sec, QStringLiteral("B"), TMapSize{1000000, muDynamic});
    EXPECT_EQ(cfg->ReadString(Sec, QStringLiteral("A"), QString()), QStringLiteral("2.346 px"));
    EXPECT_EQ(cfg->ReadString(Sec, QStringLiteral("B"), QString()), QStringLiteral("1000000 dn"));
    // With no key at all the default comes back whole, size and unit together.
    const TMapSize missing = cfg->ReadMapSize(Sec, QStringLiteral("C"), TMapSize{0.5, muPoint});
    EXPECT_EQ(missing, (TMapSize{0.5, muPoint}));
}

// ---- window checks ----------------------------------------------------------------

struct WindowCheckCase
{
    const char* stored;
    // One flag per window, where the index is the digit that stands for the window in the stored
    // text.
    TWindowCheck windows;
};

void PrintTo(const WindowCheckCase& c, std::ostream* os) { *os << '"' << c.stored << '"'; }

class MapCfgStorageWindowCheck : public ::testing::TestWithParam<WindowCheckCase>
{
};

TEST_P(MapCfgStorageWindowCheck, EveryDigitOfAWindowChecksItWhateverTheDefault)
{
    const WindowCheckCase& c = GetParam();
    const IMapCfgStoragePtr cfg = NewStorage();
    cfg->WriteString(Sec, QStringLiteral("Draw"), QString::fromUtf8(c.stored));
    // Reading with both defaults proves that the default has no say once the key exists, even when
    // its text is empty.
    EXPECT_EQ(cfg->ReadMapWindowCheck(Sec, QStringLiteral("Draw"), true), c.windows);
    EXPECT_EQ(cfg->ReadMapWindowCheck(Sec, QStringLiteral("Draw"), false), c.windows);
}

// The order of the digits does not matter, a repeated digit changes nothing, and characters other
// than 0 to 3 are skipped: "a2;2" checks window 2 alone and "456789" checks none.
INSTANTIATE_TEST_SUITE_P(Cases, MapCfgStorageWindowCheck,
                         ::testing::Values(WindowCheckCase{"31", {false, true, false, true}},
                                           WindowCheckCase{"0123", {true, true, true, true}},
                                           WindowCheckCase{"", {false, false, false, false}},
                                           WindowCheckCase{"a2;2", {false, false, true, false}},
                                           WindowCheckCase{"456789", {false, false, false, false}},
                                           WindowCheckCase{"10", {true, true, false, false}}));

TEST(MapCfgStorage, MissingWindowCheckIsAllOrNoneByTheDefault)
{
    const IMapCfgStoragePtr cfg = NewStorage();
    // A missing key is the one case where the default counts: true checks the four windows, false
    // checks none.
    EXPECT_EQ(cfg->ReadMapWindowCheck(Sec, QStringLiteral("Draw"), true), (TWindowCheck{true, true, true, true}));
    EXPECT_EQ(cfg->ReadMapWindowCheck(Sec, QStringLiteral("Draw"), false), TWindowCheck{});
}

TEST(MapCfgStorage, WindowCheckWithoutWindowsIsStoredEmptyAndStaysEmpty)
{
    const IMapCfgStoragePtr cfg = NewStorage();
    cfg->WriteMapWindowCheck(Sec, QStringLiteral("Draw"), TWindowCheck{});
    // No window checked is stored as a key with an empty text, not by leaving the key out. Without
    // the key the read below, whose default is true, would check all four windows and lose the
    // user's choice.
    EXPECT_TRUE(cfg->KeyExists(Sec, QStringLiteral("Draw")));
    EXPECT_EQ(cfg->ReadString(Sec, QStringLiteral("Draw"), QStringLiteral("?")), QString());
    EXPECT_EQ(cfg->ReadMapWindowCheck(Sec, QStringLiteral("Draw"), true), TWindowCheck{});

    // The digits are written in ascending order: flags 0, 2 and 3 are set, which gives "023".
    cfg->WriteMapWindowCheck(Sec, QStringLiteral("Ident"), TWindowCheck{true, false, true, true});
    EXPECT_EQ(cfg->ReadString(Sec, QStringLiteral("Ident"), QString()), QStringLiteral("023"));
}

// ---- scale ranges -----------------------------------------------------------------

struct ScaleRangeCase
{
    const char* stored;
    double min;
    double max;
};

void PrintTo(const ScaleRangeCase& c, std::ostream* os) { *os << '"' << c.stored << '"'; }

class MapCfgStorageScaleRange : public ::testing::TestWithParam<ScaleRangeCase>
{
};

TEST_P(MapCfgStorageScaleRange, StoredTextReadsInTheRegionalFormat)
{
    const ScaleRangeCase& c = GetParam();
    const IMapCfgStoragePtr cfg = NewStorage();
    cfg->WriteString(Sec, QStringLiteral("Scale"), QString::fromUtf8(c.stored));
    // The default of 100 to 200 appears in none of the expected results: a stored text that can't
    // be read gives zeros instead.
    const TMapScaleRange range = cfg->ReadMapScaleRange(Sec, QStringLiteral("Scale"), TMapScaleRange{100, 200});
    EXPECT_DOUBLE_EQ(range.Min, c.min);
    EXPECT_DOUBLE_EQ(range.Max, c.max);
}

// The em dash parts the two numbers and the comma is the decimal sign. Each side is read on its
// own and becomes 0 when it is no number: "1.5—2" gives 0 and 2, and "3—4—5" gives 3 and 0.
// Without an em dash both are 0, so "500" and "1-2" with its plain hyphen give nothing.
INSTANTIATE_TEST_SUITE_P(Cases, MapCfgStorageScaleRange,
                         ::testing::Values(ScaleRangeCase{"500", 0, 0}, ScaleRangeCase{"", 0, 0},
                                           ScaleRangeCase{"1000—5000", 1000, 5000},
                                           ScaleRangeCase{"0,5—2500,25", 0.5, 2500.25},
                                           ScaleRangeCase{"abc—7", 0, 7}, ScaleRangeCase{"—", 0, 0},
                                           ScaleRangeCase{"1.5—2", 0, 2}, ScaleRangeCase{"1-2", 0, 0},
                                           ScaleRangeCase{"3—4—5", 3, 0}));

TEST(MapCfgStorage, ScaleRangeIsWrittenWithTheDecimalCommaAndAnEmDash)
{
    const IMapCfgStoragePtr cfg = NewStorage();
    // The minimum 1000.5 is written as "1000,5": a decimal comma and no sign between the
    // thousands. The reader takes the same form.
    cfg->WriteMapScaleRange(Sec, QStringLiteral("Scale"), TMapScaleRange{1000.5, 25000});
    EXPECT_EQ(cfg->ReadString(Sec, QStringLiteral("Scale"), QString()), QStringLiteral("1000,5\u201425000"));
    EXPECT_EQ(cfg->ReadMapScaleRange(Sec, QStringLiteral("Missing"), TMapScaleRange{0.25, 3}),
              (TMapScaleRange{0.25, 3}));
}

// ---- angle formats ----------------------------------------------------------------

struct AngleCase
{
    const char* stored;
    TMapAngleFormat format;       // read with the default afRad
    TSettingMapAngleFormat setting; // read with the default safRad
};

void PrintTo(const AngleCase& c, std::ostream* os) { *os << '"' << c.stored << '"'; }

class MapCfgStorageAngleFormat : public ::testing::TestWithParam<AngleCase>
{
};

TEST_P(MapCfgStorageAngleFormat, OrdinalsOutsideTheEnumerationReadAsTheDefault)
{
    const AngleCase& c = GetParam();
    const IMapCfgStoragePtr cfg = NewStorage();
    cfg->WriteString(Sec, QStringLiteral("Angle"), QString::fromUtf8(c.stored));
    // The type of the default picks the overload, so one stored number is read here as two
    // different enumerations. The same text can be valid for one and out of range for the other,
    // as "3" is: it reads as safGrad but falls back to afRad.
    EXPECT_EQ(cfg->ReadMapAngleFormat(Sec, QStringLiteral("Angle"), afRad), c.format);
    EXPECT_EQ(cfg->ReadMapAngleFormat(Sec, QStringLiteral("Angle"), safRad), c.setting);
}

// The number 258 reads as afGrad just like 2, since 258 is 256 + 2 and the low byte is what
// counts. So a large number does not always bring the default, while 7, -1 and texts that are no
// number do here.
INSTANTIATE_TEST_SUITE_P(Cases, MapCfgStorageAngleFormat,
                         ::testing::Values(AngleCase{"0", afDeg, safCommon}, AngleCase{"2", afGrad, safRad},
                                           AngleCase{"3", afRad, safGrad}, AngleCase{"7", afRad, safRad},
                                           AngleCase{"258", afGrad, safRad}, AngleCase{"-1", afRad, safRad},
                                           AngleCase{"x", afRad, safRad}, AngleCase{"", afRad, safRad}));

// ---- palette colours --------------------------------------------------------------

TEST(MapCfgStorage, PaletteColourIsAnUnsignedNumberAndANameBesideIt)
{
    const IMapCfgStoragePtr cfg = NewStorage();
    // The colour is stored as an unsigned decimal: 0xFF102030 is 4279246896. As a signed 32-bit
    // number it would come out negative, because the top bit is set.
    cfg->WritePaletteColor(Sec, QStringLiteral("Color1"), TPaletteRec{0xFF102030u, QStringLiteral("Žlutá")});
    EXPECT_EQ(cfg->ReadString(Sec, QStringLiteral("Color1.Color"), QString()), QStringLiteral("4279246896"));
    EXPECT_EQ(cfg->ReadString(Sec, QStringLiteral("Color1.Name"), QString()), QStringLiteral("Žlutá"));

    // The colour is no number and the name key is missing, so both parts of the result come from
    // the default.
    cfg->WriteString(Sec, QStringLiteral("Color2.Color"), QStringLiteral("červená"));
    const TPaletteRec damaged =
        cfg->ReadPaletteColor(Sec, QStringLiteral("Color2"), TPaletteRec{0x80FFFFFFu, QStringLiteral("Bílá")});
    EXPECT_EQ(damaged, (TPaletteRec{0x80FFFFFFu, QStringLiteral("Bílá")}));
}

// ---- every type -------------------------------------------------------------------

struct RoundTripCase
{
    const char* name;
    std::function<void(IMapCfgStorage&)> write;
    // Returns the verdict instead of checking by itself, because the test runs it twice, on the
    // storage written to and on its copy.
    std::function<bool(const IMapCfgStorage&)> readsBack;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class MapCfgStorageRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
};

TEST_P(MapCfgStorageRoundTrip, ReadsBackWhatWasWrittenAlsoThroughTheStreamForm)
{
    const RoundTripCase& c = GetParam();
    const IMapCfgStoragePtr cfg = NewStorage();
    c.write(*cfg);
    EXPECT_TRUE(c.readsBack(*cfg));

    // The copy starts empty, so what it reads back can have come through the stream alone.
    const IMapCfgStoragePtr copy = NewStorage();
    copy->LoadFromStream(cfg->SaveToStream());
    EXPECT_TRUE(c.readsBack(*copy));
}

const QString K = QStringLiteral("Key");

// The values fit what the stored text can hold, with three decimals at the most, so they can be
// compared exactly. A finer value would come back rounded and fail. The lambdas capture nothing
// and use the section and key constants when the test runs.
INSTANTIATE_TEST_SUITE_P(
    Types, MapCfgStorageRoundTrip,
    ::testing::Values(
        RoundTripCase{"Coord", [](IMapCfgStorage& s) { s.WriteMapCoord(Sec, K, TMapCoordF(-1.234, 5)); },
                      [](const IMapCfgStorage& s) {
                          return s.ReadMapCoord(Sec, K, TMapCoordF()) == TMapCoordF(-1.234, 5);
                      }},
        RoundTripCase{"Rect",
                      [](IMapCfgStorage& s) { s.WriteMapRect(Sec, K, TMapRectF{{1, 2}, {3.5, -4}, -0.75f}); },
                      [](const IMapCfgStorage& s) {
                          const TMapRectF r = s.ReadMapRect(Sec, K, TMapRectF());
                          return r.P1 == TMapCoordF(1, 2) && r.P2 == TMapCoordF(3.5, -4) && r.Angle == -0.75f;
                      }},
        RoundTripCase{"ScaleRange",
                      [](IMapCfgStorage& s) { s.WriteMapScaleRange(Sec, K, TMapScaleRange{0.125, 1e7}); },
                      [](const IMapCfgStorage& s) {
                          return s.ReadMapScaleRange(Sec, K, TMapScaleRange()) == TMapScaleRange{0.125, 1e7};
                      }},
        RoundTripCase{"SizeEveryUnit",
                      [](IMapCfgStorage& s) {
                          // Goes by ordinals from muMeter to muDynamic, so a new unit is covered
                          // if it stands between the two. The size differs with the unit, and each
                          // has its own key, so a mix-up of keys would show.
                          for (int u = muMeter; u <= muDynamic; ++u)
                              s.WriteMapSize(Sec, K + QString::number(u), TMapSize{u + 0.5, TMapUnit(u)});
                      },
                      [](const IMapCfgStorage& s) {
                          for (int u = muMeter; u <= muDynamic; ++u) {
                              if (s.ReadMapSize(Sec, K + QString::number(u), TMapSize()) != TMapSize{u + 0.5, TMapUnit(u)})
                                  return false;
                          }
                          return true;
                      }},
        RoundTripCase{"AngleFormat",
                      [](IMapCfgStorage& s) {
                          // Both enumerations go into one storage under separate keys, and each is
                          // read back with a default other than the value written.
                          s.WriteMapAngleFormat(Sec, K, afGrad);
                          s.WriteMapAngleFormat(Sec, K + QStringLiteral("S"), safCommon);
                      },
                      [](const IMapCfgStorage& s) {
                          return s.ReadMapAngleFormat(Sec, K, afDeg) == afGrad
                                 && s.ReadMapAngleFormat(Sec, K + QStringLiteral("S"), safGrad) == safCommon;
                      }},
        RoundTripCase{"WindowCheckAllSixteen",
                      [](IMapCfgStorage& s) {
                          // The bits of m stand for the windows: m = 5 checks windows 0 and 2.
                          // Counting to 15 covers each combination, with none and all four among
                          // them.
                          for (int m = 0; m < 16; ++m)
                              s.WriteMapWindowCheck(Sec, K + QString::number(m),
                                                    TWindowCheck{bool(m & 1), bool(m & 2), bool(m & 4), bool(m & 8)});
                      },
                      [](const IMapCfgStorage& s) {
                          for (int m = 0; m < 16; ++m) {
                              const TWindowCheck w{bool(m & 1), bool(m & 2), bool(m & 4), bool(m & 8)};
                              // The default is the opposite of the first flag. A read that fell
                              // back on it would get window 0 wrong, so it could not pass for any
                              // of the sixteen.
                              if (s.ReadMapWindowCheck(Sec, K + QString::number(m), !w[0]) != w)
                                  return false;
                          }
                          return true;
                      }},
        RoundTripCase{"PaletteColor",
                      [](IMapCfgStorage& s) {
                          // The highest 32-bit value needs an unsigned read. The comma and the
                          // percent sign show that the name is stored as plain text.
                          s.WritePaletteColor(Sec, K, TPaletteRec{0xFFFFFFFFu, QStringLiteral("Bílá, 100%")});
                      },
                      [](const IMapCfgStorage& s) {
                          return s.ReadPaletteColor(Sec, K, TPaletteRec()) ==
                                 TPaletteRec{0xFFFFFFFFu, QStringLiteral("Bílá, 100%")};
                      }}));

TEST(MapCfgStorage, NoBadStoredTextRaises)
{
    // Separators with nothing around them, numbers beyond the range of a double such as "1e999"
    // and a thousand nines, and texts that only look like numbers.
    const QStringList bad = {QStringLiteral("—"), QStringLiteral("1e999"), QStringLiteral("$zz"),
                             QStringLiteral(" "), QStringLiteral("-"), QStringLiteral("NaN px"),
                             QString(1000, QLatin1Char('9')), QStringLiteral("\u2014\u2014 \u2014")};
    // The plain key and the names that the readers build from it, so that each part of a
    // coordinate, rectangle or colour meets the bad text.
    const QStringList keys = {K, K + QStringLiteral("\\Y"), K + QStringLiteral("\\X"), K + QStringLiteral("\\Y1"),
                              K + QStringLiteral("\\X1"), K + QStringLiteral("\\Y2"), K + QStringLiteral("\\X2"),
                              K + QStringLiteral("\\Angle"), K + QStringLiteral(".Color"), K + QStringLiteral(".Name")};
    for (const QString& text : bad) {
        const IMapCfgStoragePtr cfg = NewStorage();
        for (const QString& key : keys)
            cfg->WriteString(Sec, key, text);
        // The results are dropped, as the one thing checked is that no read throws. The block is a
        // macro argument: a comma in it must stand inside parentheses, because braces do not
        // protect it.
        EXPECT_NO_THROW({
            cfg->ReadMapCoord(Sec, K, TMapCoordF());
            cfg->ReadMapRect(Sec, K, TMapRectF());
            cfg->ReadMapScaleRange(Sec, K, TMapScaleRange());
            cfg->ReadMapSize(Sec, K, TMapSize());
            cfg->ReadMapAngleFormat(Sec, K, afDeg);
            cfg->ReadMapAngleFormat(Sec, K, safCommon);
            cfg->ReadMapWindowCheck(Sec, K, true);
            cfg->ReadPaletteColor(Sec, K, TPaletteRec());
        }) << text.toStdString();
    }
}

TEST(MapCfgStorage, IsAConfigurationStorageForTheBaseOperations)
{
    const IMapCfgStoragePtr user = NewStorage();
    const IMapCfgStoragePtr standard = NewStorage();
    user->WriteMapSize(Sec, QStringLiteral("Width"), TMapSize{1, muPixel});
    standard->WriteMapSize(Sec, QStringLiteral("Width"), TMapSize{2, muPoint});
    standard->WriteMapWindowCheck(Sec, QStringLiteral("Draw"), TWindowCheck{true, false, false, false});
    // The argument wins: Width becomes the user's 1 px. Draw, which the user's storage lacks,
    // keeps the standard value.
    standard->Merge(user);
    EXPECT_EQ(standard->ReadMapSize(Sec, QStringLiteral("Width"), TMapSize()), (TMapSize{1, muPixel}));
    EXPECT_EQ(standard->ReadMapWindowCheck(Sec, QStringLiteral("Draw"), false),
              (TWindowCheck{true, false, false, false}));
    // The plain object beneath gives the same entry as its stored text, so code that knows nothing
    // of map types sees the merged value too.
    EXPECT_EQ(standard->GetIniFileObject()->ReadString(Sec, QStringLiteral("Width"), QString()),
              QStringLiteral("1 px"));
}

} // namespace

} // namespace mapcfgstoragetest
