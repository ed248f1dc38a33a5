/*
 * Pins the lookup tables that are indexed by drawing enumerations, the layout of the basic
 * palette, and the packing of two small enumerations into one number. Captions run through one
 * list of cases and are compared as decoded UTF-8 text; a palette entry is compared with its
 * colour and name together. A value added to an enumeration without its caption, or an entry moved
 * in a table, fails here.
 */
#include "kernel/base/CanvasTypes.h"

#include <QSet>
#include <gtest/gtest.h>

namespace canvastypestest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(CanvasTypes, CaptionTablesHaveOneEntryPerValue)
{
    // The table member is a plain pointer and no longer knows the array's length, so std::size is
    // taken in the list below, where the array type is still known. The values member is the last
    // enumerator plus one, which is the number of values as long as the enumeration starts at 0
    // and has no gaps.
    struct Case
    {
        const QString* table;
        size_t count;
        int values;
        const char* first;
        const char* last;
    } cases[] = {
        {PointTypeNames, std::size(PointTypeNames), ptFullCircle + 1, "čtverec", "kolečko"},
        {PointSizeNames, std::size(PointSizeNames), ps19 + 1, "1", "19"},
        {DashStyleNames, std::size(DashStyleNames), dsThinestDashDotDot + 1, "plná", "nejřidší dvojčerchovaná"},
        {DashCapStyleNames, std::size(DashCapStyleNames), dcTriangle + 1, "čtverec", "diamant"},
        {LineCapStyleNames, std::size(LineCapStyleNames), lcFillRightFlag + 1, "normální",
         "vyplněný praporek doprava"},
        {LineCapWidthNames, std::size(LineCapWidthNames), lcwLarge + 1, "úzká", "široká"},
        {LineCapHeightNames, std::size(LineCapHeightNames), lchLarge + 1, "krátká", "dlouhá"},
        {LineCapShiftNames, std::size(LineCapShiftNames), lcsOuther + 1, "uvnitř", "vně"},
        {RenderQualityNames, std::size(RenderQualityNames), rqBest + 1, "standardní", "vysoká"},
        {HorzJustificationNames, std::size(HorzJustificationNames), jhRight + 1, "zarovnat doleva",
         "zarovnat doprava"},
        {VertJustificationNames, std::size(VertJustificationNames), jvBottom + 1, "zarovnat nahoru", "zarovnat dolů"},
        {HorzJustificationShortNames, std::size(HorzJustificationShortNames), jhRight + 1, "doleva", "doprava"},
        {VertJustificationShortNames, std::size(VertJustificationShortNames), jvBottom + 1, "nahoru", "dolů"},
        {FontStyleHints, std::size(FontStyleHints), fsStrikeOut + 1, "Styl písma - tučné",
         "Styl písma - přeškrtnuté"},
        {FontStyleNames, std::size(FontStyleNames), fsStrikeOut + 1, "tučné", "přeškrtnuté"},
        {FontStyleLetters, std::size(FontStyleLetters), fsStrikeOut + 1, "B", "S"},
        {SymbolRotationNames, std::size(SymbolRotationNames), srNone + 1, "podle natočení objektu",
         "vodorovně podle výřezu"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.count, static_cast<size_t>(c.values)) << c.first;
        EXPECT_EQ(c.table[0], u(c.first));
        EXPECT_EQ(c.table[c.count - 1], u(c.last));
    }
    // The first and last captions would not notice two entries swapped in between, so two from the
    // middle are checked as well.
    EXPECT_EQ(LineCapStyleNames[lcFillBar], u("Vyplněný čtverec"));
    EXPECT_EQ(DashStyleNames[dsDashDot], u("čerchovaná"));
}

TEST(CanvasTypes, BasicPaletteLayout)
{
    EXPECT_EQ(BasicPalette[0], (TPaletteRec{0xFF000000u, u("Černá")}));
    EXPECT_EQ(BasicPalette[15], (TPaletteRec{0xFFFFFFFFu, u("Průhledná")}));
    // Differs from entry 15 by one in the lowest byte, so the two whites can still be told apart
    // by colour.
    EXPECT_EQ(BasicPalette[16], (TPaletteRec{0xFFFFFFFEu, u("kontrastní bílá")}));
    EXPECT_EQ(BasicPalette[17], (TPaletteRec{0xFFF0F0F0u, QString()}));
    EXPECT_EQ(BasicPalette[119], (TPaletteRec{0xFF660033u, QString()}));
    // Twelve hue groups of eight, the pure hue fifth in each.
    const uint32_t pure[12] = {0xFF0000, 0xFF8000, 0xFFFF00, 0x7FFF00, 0x00FF00, 0x00FF80,
                               0x00FFFF, 0x007FFF, 0x0000FF, 0x7F00FF, 0xFF00FF, 0xFF0080};
    for (int g = 0; g < 12; ++g)
        EXPECT_EQ(BasicPalette[24 + g * 8 + 4].Color, 0xFF000000u | pure[g]) << g;
    for (const TPaletteRec& r : BasicPalette)
        EXPECT_EQ(r.Color >> 24, 0xFFu);
}

TEST(CanvasTypes, PackedPairsPutTheFirstFieldInTheLowByte)
{
    // Width 2 goes into the low byte and height 0 into the high one, giving 0x0002. The other way
    // round, 0x0201 splits into width 1 and height 2.
    const TMCLineCapZoom z{lcwLarge, lchSmall};
    EXPECT_EQ(z.Both(), 0x0002);
    EXPECT_EQ(TMCLineCapZoom::FromBoth(0x0201), (TMCLineCapZoom{lcwStandard, lchLarge}));
    const TJustification j{jhCenter, jvBottom};
    EXPECT_EQ(j.Both(), 0x0301);
    EXPECT_EQ(TJustification::FromBoth(j.Both()), j);
}

} // namespace

} // namespace canvastypestest
