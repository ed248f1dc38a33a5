/*
 * Compares the constant colour tables and word arrays from CanvasTypes.h with full copies written
 * out here. Colours go through TableCase, which pairs a table and its count with an expected list,
 * and one loop checks both by position. Words go through WordCase, where the position in the array
 * has to equal the enumeration value it is looked up with. A changed, moved, added or removed
 * colour entry therefore needs the same edit in the list here. The arrays are read only and the
 * cases do not depend on each other.
 */
#include "kernel/base/CanvasTypes.h"

#include <gtest/gtest.h>

#include <iterator>

namespace palettetablestest {

namespace {

// One expected table row. Rows are matched by position and not by colour or name, since both
// repeat: 0xFF00FFFF is "Vodová" at index 2 and "Modrozelená" at index 20 of the named colours,
// and "Tmavě fialová" stands for three different colours.
struct ExpectedColor
{
    // Alpha in the high byte, then red, green and blue. Alpha is part of the comparison, which is
    // what tells the transparent 0x00FFFFFF from the opaque white 0xFFFFFFFF in the named colours.
    uint32_t Color;
    // UTF-8 text, decoded with QString::fromUtf8 before comparing. Trailing spaces count, as in
    // "Světle žlutá ". A null pointer means that any name will do as long as there is one.
    const char* Name;
};

// The built-in palette, entry by entry.
const ExpectedColor ExpectedPalette[] = {
    {0xFF000000U, "Černá"},
    {0xFF000080U, "Námořnická modř"},
    {0xFF008000U, "Zelená"},
    {0xFF008080U, "Kachní modř"},
    {0xFF800000U, "Kaštanová"},
    {0xFF800080U, "Purpurová"},
    {0xFF808000U, "Olivová"},
    {0xFFC0C0C0U, "Stříbrná"},
    {0xFF808080U, "Šedá"},
    {0xFF0000FFU, "Modrá"},
    {0xFF00FF00U, "Limeta"},
    {0xFF00FFFFU, "Vodová"},
    {0xFFFF0000U, "Červená"},
    {0xFFFF00FFU, "Světle fialová"},
    {0xFFFFFF00U, "Žlutá"},
    {0xFFFFFFFFU, "Průhledná"},
    {0xFFFFFFFEU, "kontrastní bílá"},
    {0xFFF0F0F0U, ""},
    {0xFFD8D8D8U, ""},
    {0xFFC0C0C0U, "Stříbrná"},
    {0xFFA8A8A8U, ""},
    {0xFF909090U, ""},
    {0xFF787878U, ""},
    {0xFF606060U, ""},
    {0xFFFFCCCCU, ""},
    {0xFFFF9999U, ""},
    {0xFFFF6666U, ""},
    {0xFFFF3333U, ""},
    {0xFFFF0000U, "Červená"},
    {0xFFCC0000U, ""},
    {0xFF990000U, ""},
    {0xFF660000U, ""},
    {0xFFFFE6CCU, ""},
    {0xFFFFCC99U, ""},
    {0xFFFFB266U, ""},
    {0xFFFF9933U, ""},
    {0xFFFF8000U, ""},
    {0xFFCC6600U, ""},
    {0xFF994C00U, ""},
    {0xFF663300U, ""},
    {0xFFFFFFCCU, ""},
    {0xFFFFFF99U, ""},
    {0xFFFFFF66U, ""},
    {0xFFFFFF33U, ""},
    {0xFFFFFF00U, "Žlutá"},
    {0xFFCCCC00U, ""},
    {0xFF999900U, ""},
    {0xFF666600U, ""},
    {0xFFE6FFCCU, ""},
    {0xFFCCFF99U, ""},
    {0xFFB2FF66U, ""},
    {0xFF99FF33U, ""},
    {0xFF7FFF00U, "Světle zelená"},
    {0xFF66CC00U, ""},
    {0xFF4C9900U, ""},
    {0xFF336600U, ""},
    {0xFFCCFFCCU, ""},
    {0xFF99FF99U, ""},
    {0xFF66FF66U, ""},
    {0xFF33FF33U, ""},
    {0xFF00FF00U, "Limeta"},
    {0xFF00CC00U, ""},
    {0xFF009900U, ""},
    {0xFF006600U, ""},
    {0xFFCCFFE6U, ""},
    {0xFF99FFCCU, ""},
    {0xFF66FFB3U, ""},
    {0xFF33FF99U, ""},
    {0xFF00FF80U, ""},
    {0xFF00CC66U, ""},
    {0xFF00994DU, ""},
    {0xFF006633U, ""},
    {0xFFCCFFFFU, ""},
    {0xFF99FFFFU, ""},
    {0xFF66FFFFU, ""},
    {0xFF33FFFFU, ""},
    {0xFF00FFFFU, "Vodová"},
    {0xFF00CCCCU, ""},
    {0xFF009999U, ""},
    {0xFF006666U, ""},
    {0xFFCCE6FFU, ""},
    {0xFF99CCFFU, ""},
    {0xFF66B2FFU, ""},
    {0xFF3399FFU, ""},
    {0xFF007FFFU, ""},
    {0xFF0066CCU, ""},
    {0xFF004C99U, ""},
    {0xFF003366U, ""},
    {0xFFCCCCFFU, ""},
    {0xFF9999FFU, ""},
    {0xFF6666FFU, ""},
    {0xFF3333FFU, ""},
    {0xFF0000FFU, "Modrá"},
    {0xFF0000CCU, ""},
    {0xFF000099U, ""},
    {0xFF000066U, ""},
    {0xFFE5CCFFU, ""},
    {0xFFCC99FFU, ""},
    {0xFFB266FFU, ""},
    {0xFF9933FFU, ""},
    {0xFF7F00FFU, ""},
    {0xFF6600CCU, ""},
    {0xFF4C0099U, ""},
    {0xFF330066U, ""},
    {0xFFFFCCFFU, ""},
    {0xFFFF99FFU, ""},
    {0xFFFF66FFU, ""},
    {0xFFFF33FFU, ""},
    {0xFFFF00FFU, "Světle fialová"},
    {0xFFCC00CCU, ""},
    {0xFF990099U, ""},
    {0xFF660066U, ""},
    {0xFFFFCCE6U, ""},
    {0xFFFF99CCU, ""},
    {0xFFFF66B3U, ""},
    {0xFFFF3399U, ""},
    {0xFFFF0080U, ""},
    {0xFFCC0066U, ""},
    {0xFF99004DU, ""},
    {0xFF660033U, ""},
};

// The named colours; a null name is the one not given in words here.
const ExpectedColor ExpectedNamedColors[] = {
    {0xFFF0F8FFU, "Eliščina modř"},
    {0xFFFAEBD7U, "Antická bílá"},
    {0xFF00FFFFU, "Vodová"},
    {0xFF7FFFD4U, "Akvamarínová"},
    {0xFFF0FFFFU, "Azurová"},
    {0xFFF5F5DCU, "Béžová"},
    {0xFFFFE4C4U, "Nepolévaný porcelán"},
    {0xFF000000U, "Černá"},
    {0xFFFFEBCDU, "Mandlová"},
    {0xFF0000FFU, "Modrá"},
    {0xFF8A2BE2U, "Modrofialová"},
    {0xFFA52A2AU, "Hnědá"},
    {0xFFDEB887U, "BurlyWood"},
    {0xFF5F9EA0U, "Vojenská modrá"},
    {0xFF7FFF00U, "Světle zelená"},
    {0xFFD2691EU, "Čokoládová"},
    {0xFFFF7F50U, "Korálová"},
    {0xFF6495EDU, "Chrpová modř"},
    {0xFFFFF8DCU, "Cornsilk"},
    {0xFFDC143CU, "Karmínová"},
    {0xFF00FFFFU, "Modrozelená"},
    {0xFF00008BU, "Tmavě modrá"},
    {0xFF008B8BU, "Tmavě modrozelená"},
    {0xFFB8860BU, "Tmavě zlatistá"},
    {0xFFA9A9A9U, "Tmavě šedá"},
    {0xFF006400U, "Tmavě zelená"},
    {0xFFBDB76BU, "Tmavá khaki"},
    {0xFF8B008BU, "Tmavě fialová"},
    {0xFF556B2FU, "Tmavá olivově zelená"},
    {0xFFFF8C00U, "Tmavě oranžová"},
    {0xFF9932CCU, "Tmavě fialová"},
    {0xFF8B0000U, "Tmavě červená"},
    {0xFFE9967AU, "Tmavě lososová"},
    {0xFF8FBC8BU, "Tmavá mořská modř"},
    {0xFF483D8BU, "Tmavá břidlicová modř"},
    {0xFF2F4F4FU, "Tmavě šedá břidlicová modř"},
    {0xFF00CED1U, "Tyrkysová"},
    {0xFF9400D3U, "Tmavě fialová"},
    {0xFFFF1493U, "Temně růžová"},
    {0xFF00BFFFU, "Temná nebeská modř"},
    {0xFF696969U, "Matná šeď"},
    {0xFF1E90FFU, "DodgerBlue"},
    {0xFFB22222U, "Ohnivě cihelná"},
    {0xFFFFFAF0U, "Květinová bílá"},
    {0xFF228B22U, "Lesní zeleň"},
    {0xFFFF00FFU, "Světle fialová"},
    {0xFFDCDCDCU, "Gainsboro"},
    {0xFFF8F8FFU, "Přízračná bílá"},
    {0xFFFFD700U, "Zlatá"},
    {0xFFDAA520U, "Tmavě zlatistá"},
    {0xFF808080U, "Šedá"},
    {0xFF008000U, "Zelená"},
    {0xFFADFF2FU, "Zelenožlutá"},
    {0xFFF0FFF0U, "Medovinová"},
    {0xFFFF69B4U, "Ostře růžová"},
    {0xFFCD5C5CU, "Indiánská červeň"},
    {0xFF4B0082U, "Indigová modř"},
    {0xFFFFFFF0U, "Slonovinově bílá"},
    {0xFFF0E68CU, "Khaki"},
    {0xFFE6E6FAU, "Levandulová"},
    {0xFFFFF0F5U, "Levandulově nachová "},
    {0xFF7CFC00U, "Travní zeleň"},
    {0xFFFFFACDU, "Nadýchaná citrónová žluť"},
    {0xFFADD8E6U, "Světle modrá"},
    {0xFFF08080U, "Světle korálová"},
    {0xFFE0FFFFU, "Světle modrozelená"},
    {0xFFFAFAD2U, "Světle zlatistá žluť"},
    {0xFFD3D3D3U, "Světle šedá"},
    {0xFF90EE90U, "Svetle zelená"},
    {0xFFFFB6C1U, "Světle růžová"},
    {0xFFFFA07AU, "Světle lososová"},
    {0xFF20B2AAU, "Světlá mořská zeleň"},
    {0xFF87CEFAU, "Světlá nebeská modř"},
    {0xFF778899U, "Světlá šedá břidlicová modř"},
    {0xFFB0C4DEU, "Světle ocelová modř"},
    {0xFFFFFFE0U, "Světle žlutá "},
    {0xFF00FF00U, "Limeta"},
    {0xFF32CD32U, "Limetová zeleň"},
    {0xFFFAF0E6U, "Plátěná"},
    {0xFFFF00FFU, "Fialová"},
    {0xFF800000U, "Kaštanová"},
    {0xFF66CDAAU, "Středně akvamarínová"},
    {0xFF0000CDU, "Středně modrá"},
    {0xFFBA55D3U, "Středně fialová"},
    {0xFF9370DBU, "Středně purpurová"},
    {0xFF3CB371U, "Střední mořská zeleň"},
    {0xFF7B68EEU, "Střední břidlicová modř"},
    {0xFF00FA9AU, "Střední jarní zeleň"},
    {0xFF48D1CCU, "Středně tyrkysová"},
    {0xFFC71585U, "Středně fialovočervená"},
    {0xFF191970U, "Půlnoční modř"},
    {0xFFF5FFFAU, "Mátově krémová"},
    {0xFFFFE4E1U, "Mlhavá růžová červeň"},
    {0xFFFFE4B5U, nullptr},
    {0xFFFFDEADU, "Navažská běloba"},
    {0xFF000080U, "Námořnická modř"},
    {0xFFFDF5E6U, "Starokrajková"},
    {0xFF808000U, "Olivová"},
    {0xFF6B8E23U, "Olivově šedohnědá"},
    {0xFFFFA500U, "Oranžová"},
    {0xFFFF4500U, "Oranžovočervená"},
    {0xFFDA70D6U, "Fialová"},
    {0xFFEEE8AAU, "Bledě zlatistá"},
    {0xFF98FB98U, "Bledě zelená"},
    {0xFFAFEEEEU, "Bledě tyrkysová"},
    {0xFFDB7093U, "Bledě fialovočervená"},
    {0xFFFFEFD5U, "PapayaWhip"},
    {0xFFFFDAB9U, "Broskvová nadýchaná"},
    {0xFFCD853FU, "Peru"},
    {0xFFFFC0CBU, "Růžová"},
    {0xFFDDA0DDU, "Švestková"},
    {0xFFB0E0E6U, "Práškově modrá"},
    {0xFF800080U, "Purpurová"},
    {0xFFFF0000U, "Červená"},
    {0xFFBC8F8FU, "Růžově hnědá"},
    {0xFF4169E1U, "Pruská modř"},
    {0xFF8B4513U, "Sedlová hněď"},
    {0xFFFA8072U, "Lososová"},
    {0xFFF4A460U, "Písková hněď"},
    {0xFF2E8B57U, "Mořská zeleň"},
    {0xFFFFF5EEU, "Perleťová"},
    {0xFFA0522DU, "Siena pálená"},
    {0xFFC0C0C0U, "Stříbrná"},
    {0xFF87CEEBU, "Nebeská modř"},
    {0xFF6A5ACDU, "Břidlicová modř"},
    {0xFF708090U, "Šedá břidlicová modř"},
    {0xFFFFFAFAU, "Sněhobílá"},
    {0xFF00FF7FU, "Jarní zeleň"},
    {0xFF4682B4U, "Ocelová modř"},
    {0xFFD2B48CU, "Žlutohnědá"},
    {0xFF008080U, "Kachní modř"},
    {0xFFD8BFD8U, "Bodláková"},
    {0xFFFF6347U, "Rajská červeň"},
    {0x00FFFFFFU, "Průhledná"},
    {0xFF40E0D0U, "Tyrkysová"},
    {0xFFEE82EEU, "Fialová"},
    {0xFFF5DEB3U, "Pšeničná žluť"},
    {0xFFFFFFFFU, "Bílá"},
    {0xFFF5F5F5U, "Kouřově bílá"},
    {0xFFFFFF00U, "Žlutá"},
    {0xFF9ACD32U, "Žlutozelená"},
};

// Describes one colour table under test together with the list it must match. It only points to
// the arrays and owns nothing, so both have to live as long as the tests; arrays at namespace
// scope do.
struct TableCase
{
    const char* Table;
    // First element of the table under test. The pointer carries no length, so LandedCount has to
    // travel with it.
    const TPaletteRec* Landed;
    int LandedCount;
    const ExpectedColor* Expected;
    // Taken from the list with std::size, so it follows when rows are added or removed, and the
    // count check then reports a table that was not changed along with it.
    int ExpectedCount;
    // The one entry whose colour is known to differ: the landed table keeps
    // the CSS value of dark sea green.
    int KnownDifference;
    // The colour required at index KnownDifference. It is compared for equality as well, so the
    // exception does not let other values through; when KnownDifference is -1 it is not read.
    uint32_t KnownLandedColor;
};

// Shows the table name in test output in place of the pointers and counts of the case.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.Table; }

class LandedPalettes : public ::testing::TestWithParam<TableCase>
{
};

// Walks both arrays in step and checks colour and name of each row separately. The EXPECT checks
// do not stop the loop, so one run lists every row that differs, each with its index.
TEST_P(LandedPalettes, MatchTheListsEntryByEntry)
{
    const TableCase& c = GetParam();
    // Has to be a fatal check and come before the loop: the loop runs to ExpectedCount and indexes
    // both arrays, so a shorter table under test would be read past its end.
    ASSERT_EQ(c.LandedCount, c.ExpectedCount);
    for (int i = 0; i < c.ExpectedCount; ++i) {
        const TPaletteRec& landed = c.Landed[i];
        const ExpectedColor& expected = c.Expected[i];
        // Only the colour is exempt at this index; the name is still checked below. With
        // KnownDifference at -1 the condition is never true, because i starts at 0.
        if (i == c.KnownDifference)
            EXPECT_EQ(landed.Color, c.KnownLandedColor) << i;
        else
            EXPECT_EQ(landed.Color, expected.Color) << i << " " << landed.Name.toStdString();
        // Without this branch a null name would be decoded to an empty QString and the test would
        // demand an entry with no name, the opposite of what the null marks.
        if (expected.Name)
            EXPECT_EQ(landed.Name, QString::fromUtf8(expected.Name)) << i;
        else
            EXPECT_FALSE(landed.Name.isEmpty()) << i;
    }
}

// BasicPalette is the list of 120 entries, not the 16 colours that SetBasicPalette gives. In the
// named colours row 33 is listed as 0xFF8FBC8B but must be 0xFF8FBC8F in the table, so the two
// differ in blue only, 0x8B against 0x8F. Inserting or removing a row before it means moving the
// 33 as well.
INSTANTIATE_TEST_SUITE_P(
    Tables, LandedPalettes,
    ::testing::Values(TableCase{"BasicPalette", BasicPalette, BasicPaletteCount, ExpectedPalette,
                                int(std::size(ExpectedPalette)), -1, 0},
                      TableCase{"WebColorPalette", WebColorPalette, WebColorPaletteCount, ExpectedNamedColors,
                                int(std::size(ExpectedNamedColors)), 33, 0xFF8FBC8FU}));

// Pairs an array of display words with the words expected at its first positions.
struct WordCase
{
    const char* Table;
    // First element of a plain array without a count. Expected alone sets how far it is read.
    const QString* Landed;
    // Must not hold more words than the array behind Landed, or the loop reads past the end of
    // that array.
    std::vector<const char*> Expected;
};

void PrintTo(const WordCase& c, std::ostream* os) { *os << c.Table; }

class LandedWords : public ::testing::TestWithParam<WordCase>
{
};

// The order is what matters here, because code that indexes these arrays with an enumeration value
// would show a wrong word after a swap even though all words are still present.
TEST_P(LandedWords, MatchTheEnumerationOrder)
{
    const WordCase& c = GetParam();
    // The index is added to the message, so a failure tells which enumeration value has the wrong
    // word.
    for (size_t i = 0; i < c.Expected.size(); ++i)
        EXPECT_EQ(c.Landed[i], QString::fromUtf8(c.Expected[i])) << i;
}

// The vertical words show the dependence on order: "na řádek" sits at 2 and "dolů" at 3, and
// jvBottom has the value 3. The two line cap arrays run from small to large with "normální" in the
// middle, and differ in their outer words because one describes width and the other height. Font
// style names and letters share one order, so "podtržené" and "U" are both at index 2.
INSTANTIATE_TEST_SUITE_P(
    Tables, LandedWords,
    ::testing::Values(
        WordCase{"FontStyleNames", FontStyleNames, {"tučné", "kurzíva", "podtržené", "přeškrtnuté"}},
        WordCase{"FontStyleLetters", FontStyleLetters, {"B", "I", "U", "S"}},
        WordCase{"HorzJustificationShortNames", HorzJustificationShortNames, {"doleva", "doprostřed", "doprava"}},
        WordCase{"VertJustificationShortNames", VertJustificationShortNames,
                 {"nahoru", "doprostřed", "na řádek", "dolů"}},
        WordCase{"LineCapWidthNames", LineCapWidthNames, {"úzká", "normální", "široká"}},
        WordCase{"LineCapHeightNames", LineCapHeightNames, {"krátká", "normální", "dlouhá"}}));

} // namespace

} // namespace palettetablestest
