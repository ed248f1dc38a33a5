/*
 * Checks text helpers against tables of expected results: splitting by separators, searching,
 * padding, Czech wording of amounts and counts, code page conversion and comma text. Parameterised
 * suites hold the long tables, each with a PrintTo that labels a failing case, while plain tests
 * take the inputs that do not fit a table, such as NaN, NULs and unknown code pages. Where two
 * routines are inverses, as with the code pages and the writing and reading of comma text, the
 * result is also converted back. Expected Czech texts are kept as UTF-8 and turned into QString
 * before comparing.
 */
#include "kernel/base/StringRoutines.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <vector>

namespace stringroutinestest {

namespace {

TEST(Tokens, CountGetAndDeleteWithComma)
{
    const QString sep = QStringLiteral(",");
    // A separator at the end opens no further token, while one at the start leaves an empty token
    // before it. Hence "a,b," and ",a" both count 2, a lone "," counts 1 and an empty text 0.
    EXPECT_EQ(TokenCount(QStringLiteral("a,b,"), sep), 2);
    EXPECT_EQ(TokenCount(QStringLiteral(",a"), sep), 2);
    EXPECT_EQ(TokenCount(QStringLiteral("a,,b"), sep), 3);
    EXPECT_EQ(TokenCount(QStringLiteral(","), sep), 1);
    EXPECT_EQ(TokenCount(QString(), sep), 0);
    EXPECT_EQ(TokenCount(QStringLiteral("no separators"), sep), 1);

    EXPECT_EQ(GetToken(QStringLiteral(",a"), 0, sep), QString());
    EXPECT_EQ(GetToken(QStringLiteral(",a"), 1, sep), QStringLiteral("a"));
    // Token indexes start at 0, and an index outside the range, negative included, gives an empty
    // text. The result alone cannot tell a missing token from an empty one.
    EXPECT_EQ(GetToken(QStringLiteral("a,b"), 2, sep), QString());
    EXPECT_EQ(GetToken(QStringLiteral("a,b"), -1, sep), QString());
    EXPECT_EQ(GetToken(QStringLiteral("no separators"), 0, sep), QStringLiteral("no separators"));

    EXPECT_EQ(DeleteToken(QStringLiteral("a,b,c"), 1, sep), QStringLiteral("a,c"));
    // The neighbouring separator goes together with the token, so no empty token is left in its
    // place.
    EXPECT_EQ(DeleteToken(QStringLiteral("a,b,c"), 0, sep), QStringLiteral("b,c"));
    // Index 7 does not exist and no token is removed, yet the separator at the end is still lost.
    EXPECT_EQ(DeleteToken(QStringLiteral("a,b,"), 7, sep), QStringLiteral("a,b"));
    EXPECT_EQ(DeleteToken(QString(), 0, sep), QString());
}

TEST(Tokens, MultiCharacterAndEmptySeparators)
{
    const QString sep = QStringLiteral("||");
    const QString s = QStringLiteral("jedna||dvě||tři");
    EXPECT_EQ(TokenCount(s, sep), 3);
    EXPECT_EQ(GetToken(s, 1, sep), QStringLiteral("dvě"));
    // Deleting the last token takes the separator before it, both of its characters.
    EXPECT_EQ(DeleteToken(s, 2, sep), QStringLiteral("jedna||dvě"));
    // The search is case-sensitive: "X" does not split at "x".
    EXPECT_EQ(TokenCount(QStringLiteral("axbxc"), QStringLiteral("X")), 1);
    // An empty separator splits nothing: the whole text is token 0.
    EXPECT_EQ(TokenCount(QStringLiteral("abc"), QString()), 1);
    EXPECT_EQ(GetToken(QStringLiteral("abc"), 0, QString()), QStringLiteral("abc"));
}

TEST(Tokens, ExistsComparesWithoutRegardToCaseAndUntrimmed)
{
    const QString list = QStringLiteral("Čáp,žába, Kos");
    // Folding the case has to cover accented letters too, not just ASCII.
    EXPECT_TRUE(TokenExists(QStringLiteral("ČÁP"), list, QStringLiteral(",")));
    EXPECT_TRUE(TokenExists(QStringLiteral("ŽÁBA"), list, QStringLiteral(",")));
    // The third token is " Kos" with its blank, so the bare word does not match it and the next
    // check, with the blank, does.
    EXPECT_FALSE(TokenExists(QStringLiteral("Kos"), list, QStringLiteral(",")));
    EXPECT_TRUE(TokenExists(QStringLiteral(" kos"), list, QStringLiteral(",")));
    // An empty text has no tokens, so not even an empty one is found in it.
    EXPECT_FALSE(TokenExists(QString(), QString(), QStringLiteral(",")));
}

TEST(Positions, LastPosAndPosFrom)
{
    // Positions count from 1, which leaves 0 free for "not found". Matches may overlap: "aa"
    // occurs in "aaa" at 1 and at 2, and the last one is wanted.
    EXPECT_EQ(LastPos(QStringLiteral("aa"), QStringLiteral("aaa")), 2);
    EXPECT_EQ(LastPos(QStringLiteral("\\"), QStringLiteral("C:\\Data\\x.txt")), 8);
    EXPECT_EQ(LastPos(QStringLiteral("z"), QStringLiteral("abc")), 0);
    EXPECT_EQ(LastPos(QString(), QStringLiteral("abc")), 0);

    EXPECT_EQ(PosFrom(QStringLiteral("b"), QStringLiteral("abcabc"), 1), 2);
    // The result counts from the start of the text and not from the search position: looking from
    // 3 on finds the second b at 5.
    EXPECT_EQ(PosFrom(QStringLiteral("b"), QStringLiteral("abcabc"), 3), 5);
    EXPECT_EQ(PosFrom(QStringLiteral("b"), QStringLiteral("abcabc"), 6), 0);
    // A start behind the end, or 0, is no error and finds nothing, even where the text would match
    // at 1.
    EXPECT_EQ(PosFrom(QStringLiteral("b"), QStringLiteral("abc"), 4), 0);
    EXPECT_EQ(PosFrom(QStringLiteral("a"), QStringLiteral("abc"), 0), 0);
}

TEST(Padding, PadLeftIntToStrZerosAndConcat)
{
    EXPECT_EQ(PadLeft(QStringLiteral("7"), 3, u'0'), QStringLiteral("007"));
    // The width is a minimum; a longer text is not cut.
    EXPECT_EQ(PadLeft(QStringLiteral("1234"), 3, u'0'), QStringLiteral("1234"));
    EXPECT_EQ(PadLeft(QString(), 2, u' '), QStringLiteral("  "));
    EXPECT_EQ(IntToStrZeros(5, 3), QStringLiteral("005"));
    // The sign is not counted in the width: three digits follow the minus.
    EXPECT_EQ(IntToStrZeros(-5, 3), QStringLiteral("-005"));
    EXPECT_EQ(IntToStrZeros(12345, 3), QStringLiteral("12345"));
    // The lowest value has no positive counterpart in 64 bits, so getting its digits by plain
    // negation would overflow.
    EXPECT_EQ(IntToStrZeros(std::numeric_limits<int64_t>::min(), 1),
              QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(ConcatWithSep(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral(", ")),
              QStringLiteral("a, b"));
    // The separator is set only between two parts that are both there, so a list can be built up
    // from an empty text.
    EXPECT_EQ(ConcatWithSep(QString(), QStringLiteral("b"), QStringLiteral(", ")), QStringLiteral("b"));
    EXPECT_EQ(ConcatWithSep(QStringLiteral("a"), QString(), QStringLiteral(", ")), QStringLiteral("a"));
}

struct WordsCase
{
    double amount;
    // Turned off, it joins the number words only; the currency words stay separated.
    bool withSpaces;
    const char* words;
};

// The default six digits would show 999999999999.999 as 1e+12, the same as the case of the full
// limit; fifteen digits keep the two apart.
void PrintTo(const WordsCase& c, std::ostream* os)
{
    *os << std::setprecision(15) << c.amount << (c.withSpaces ? "" : "_joined");
}

class AmountInWords : public ::testing::TestWithParam<WordsCase>
{
};

// Compares whole texts, so the blank that ends an amount without hellers is part of what is
// expected.
TEST_P(AmountInWords, ReadsAsCzechWords)
{
    const WordsCase& c = GetParam();
    EXPECT_EQ(CurrencyToWords(c.withSpaces, c.amount), QString::fromUtf8(c.words)) << c.amount;
}

// The amount is rounded to hellers before anything else is decided. So 1.999 reads as two crowns,
// -0.001 loses its minus along with its value, and 999999999999.999 becomes a full billion of the
// long scale and meets the limit. The noun follows the whole number, not its last digit: 21 ends
// in "jedna" but takes "korun českých". An amount out of range gives a sentence instead of an
// error.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmountInWords,
    ::testing::Values(
        WordsCase{0, true, "nula korun českých "},
        WordsCase{1, true, "jedna koruna česká "},
        WordsCase{-1, true, "mínus jedna koruna česká "},
        WordsCase{2, true, "dvě koruny české "},
        WordsCase{21, true, "dvacet jedna korun českých "},
        WordsCase{100, true, "jedno sto korun českých "},
        WordsCase{1001.50, true, "jeden tisíc jedna korun českých padesát haléřů"},
        WordsCase{231, false, "dvěstětřicetjedna korun českých "},
        WordsCase{5000, true, "pět tisíc korun českých "},
        WordsCase{1000000, true, "jeden milion korun českých "},
        WordsCase{2000000, true, "dva miliony korun českých "},
        WordsCase{3000000000.0, true, "tři miliardy korun českých "},
        WordsCase{999999999999.0, true,
                  "devět set devadesát devět miliard devět set devadesát devět milionů devět set "
                  "devadesát devět tisíc devět set devadesát devět korun českých "},
        WordsCase{0.01, true, "nula korun českých jeden haléř"},
        WordsCase{0.02, true, "nula korun českých dva haléře"},
        WordsCase{0.12, true, "nula korun českých dvanáct haléřů"},
        WordsCase{0.21, true, "nula korun českých dvacet jedna haléřů"},
        WordsCase{12.21, false, "dvanáct korun českých dvacetjedna haléřů"},
        WordsCase{1.999, true, "dvě koruny české "},
        WordsCase{-0.001, true, "nula korun českých "},
        WordsCase{1000000000000.0, true, "Částka musí být menší než jeden bilión."},
        WordsCase{999999999999.999, true, "Částka musí být menší než jeden bilión."},
        WordsCase{-1000000000000.0, true, "Částka musí být větší než mínus jeden bilión."},
        WordsCase{std::numeric_limits<double>::infinity(), true, "Částka musí být menší než jeden bilión."}));

struct PluralCase
{
    const char* name;
    // May be negative; the form of the noun then follows the number without its sign.
    int64_t count;
    const char* text;
};

void PrintTo(const PluralCase& c, std::ostream* os)
{
    *os << c.name;
}

class CzechCountOfFiles : public ::testing::TestWithParam<PluralCase>
{
};

// Three forms are passed in: for 1, for 2 to 4, and for everything else. The last digit does not
// decide, so 22 takes the form of 5 and not that of 2.
TEST_P(CzechCountOfFiles, TakesTheNounsFormForTheCount)
{
    const PluralCase& c = GetParam();
    EXPECT_EQ(CzechCount(c.count, QStringLiteral("soubor"), QStringLiteral("soubory"), QString::fromUtf8("souborů")),
              QString::fromUtf8(c.text));
}

// The lowest 64-bit number belongs here because its absolute value does not fit the type; it still
// has to reach the third form with its digits intact.
INSTANTIATE_TEST_SUITE_P(Cases, CzechCountOfFiles,
                         ::testing::Values(PluralCase{"Zero", 0, "0 souborů"}, PluralCase{"One", 1, "1 soubor"},
                                           PluralCase{"Two", 2, "2 soubory"}, PluralCase{"Four", 4, "4 soubory"},
                                           PluralCase{"Five", 5, "5 souborů"}, PluralCase{"Eleven", 11, "11 souborů"},
                                           PluralCase{"TwentyOne", 21, "21 souborů"},
                                           PluralCase{"TwentyTwo", 22, "22 souborů"},
                                           PluralCase{"MinusOne", -1, "-1 soubor"},
                                           PluralCase{"MinusThree", -3, "-3 soubory"},
                                           PluralCase{"Lowest", std::numeric_limits<int64_t>::min(),
                                                      "-9223372036854775808 souborů"}));

// NaN compares false with both limits, so a range check alone would let it through to the wording.
// Infinity, in the table above, does meet the upper limit and gets its sentence.
TEST(AmountInWords, NotANumberIsAClearError)
{
    EXPECT_THROW(CurrencyToWords(true, std::nan("")), EConvertError);
}

// Every accented Czech letter: its byte in the code pages 0 to 8, as the
// published code pages give them (5 to 7 drop the accents CP437/ASCII lack).
struct LetterBytes
{
    char16_t letter;
    // Indexed by the cp constants, so the columns must stay in the order of their values.
    unsigned char bytes[CzechCodePageCount];
};

// Serves as source and as target alike: a row gives both the byte to convert and the byte
// expected, which is why one wrong entry shows up in several conversions.
const LetterBytes kLetters[] = {
    {u'á', {0xA0, 0xE1, 0xE1, 0xE1, 0xA0, 0xA0, 0x61, 0x61, 0x87}},
    {u'Á', {0x8F, 0xC1, 0xC1, 0xC1, 0xB5, 0x41, 0x41, 0x41, 0xE7}},
    {u'č', {0x87, 0xE8, 0xE8, 0xE8, 0x9F, 0x63, 0x63, 0x63, 0x8B}},
    {u'Č', {0x80, 0xC8, 0xC8, 0xC8, 0xAC, 0x43, 0x43, 0x43, 0x89}},
    {u'ď', {0x83, 0xEF, 0xEF, 0xEF, 0xD4, 0x64, 0x64, 0x64, 0x93}},
    {u'Ď', {0x85, 0xCF, 0xCF, 0xCF, 0xD2, 0x44, 0x44, 0x44, 0x91}},
    {u'é', {0x82, 0xE9, 0xE9, 0xE9, 0x82, 0x82, 0x65, 0x65, 0x8E}},
    {u'É', {0x90, 0xC9, 0xC9, 0xC9, 0x90, 0x90, 0x45, 0x45, 0x83}},
    {u'ě', {0x88, 0xEC, 0xEC, 0xEC, 0xD8, 0x65, 0x65, 0x65, 0x9E}},
    {u'Ě', {0x89, 0xCC, 0xCC, 0xCC, 0xB7, 0x45, 0x45, 0x45, 0x9D}},
    {u'í', {0xA1, 0xED, 0xED, 0xED, 0xA1, 0xA1, 0x69, 0x69, 0x92}},
    {u'Í', {0x8B, 0xCD, 0xCD, 0xCD, 0xD6, 0x49, 0x49, 0x49, 0xEA}},
    {u'ň', {0xA4, 0xF2, 0xF2, 0xF2, 0xE5, 0x6E, 0x6E, 0x6E, 0xCB}},
    {u'Ň', {0xA5, 0xD2, 0xD2, 0xD2, 0xD5, 0x4E, 0x4E, 0x4E, 0xC5}},
    {u'ó', {0xA2, 0xF3, 0xF3, 0xF3, 0xA2, 0xA2, 0x6F, 0x6F, 0x97}},
    {u'Ó', {0x95, 0xD3, 0xD3, 0xD3, 0xE0, 0x4F, 0x4F, 0x4F, 0xEE}},
    {u'ř', {0xA9, 0xF8, 0xF8, 0xF8, 0xFD, 0x72, 0x72, 0x72, 0xDE}},
    {u'Ř', {0x9E, 0xD8, 0xD8, 0xD8, 0xFC, 0x52, 0x52, 0x52, 0xDB}},
    {u'š', {0xA8, 0x9A, 0x9A, 0xB9, 0xE7, 0x73, 0x73, 0x73, 0xE4}},
    {u'Š', {0x9B, 0x8A, 0x8A, 0xA9, 0xE6, 0x53, 0x53, 0x53, 0xE1}},
    {u'ť', {0x9F, 0x9D, 0x9D, 0xBB, 0x9C, 0x74, 0x74, 0x74, 0xE9}},
    {u'Ť', {0x86, 0x8D, 0x8D, 0xAB, 0x9B, 0x54, 0x54, 0x54, 0xE8}},
    {u'ú', {0xA3, 0xFA, 0xFA, 0xFA, 0xA3, 0xA3, 0x75, 0x75, 0x9C}},
    {u'Ú', {0x97, 0xDA, 0xDA, 0xDA, 0xE9, 0x55, 0x55, 0x55, 0xF2}},
    {u'ů', {0x96, 0xF9, 0xF9, 0xF9, 0x85, 0x75, 0x75, 0x75, 0xF3}},
    {u'Ů', {0xA6, 0xD9, 0xD9, 0xD9, 0xDE, 0x55, 0x55, 0x55, 0xF1}},
    {u'ý', {0x98, 0xFD, 0xFD, 0xFD, 0xEC, 0x79, 0x79, 0x79, 0xF9}},
    {u'Ý', {0x9D, 0xDD, 0xDD, 0xDD, 0xED, 0x59, 0x59, 0x59, 0xF8}},
    {u'ž', {0x91, 0x9E, 0x9E, 0xBE, 0xA7, 0x7A, 0x7A, 0x7A, 0xEC}},
    {u'Ž', {0x92, 0x8E, 0x8E, 0xAE, 0xA6, 0x5A, 0x5A, 0x5A, 0xEB}},
};

// Makes a text of a single byte. The cast is needed because the values from 0x80 up do not fit a
// signed char.
QByteArray one(unsigned char b) { return QByteArray(1, static_cast<char>(b)); }

TEST(CodePages, EveryCzechLetterConvertsByteForByte)
{
    for (const auto& l : kLetters) {
        const QString name = QString(QChar(l.letter));
        // The starting byte for the conversions to every code page, as this page has a byte of its
        // own for each letter in the table.
        const unsigned char kam = l.bytes[cpKamenicky];
        // Covers the pages without accents as targets only. There é and ě can both become 0x65, so
        // nothing can lead back from them, and the pairs below leave those pages out.
        for (int to = 0; to < CzechCodePageCount; ++to)
            EXPECT_EQ(ConvertCodePage(one(kam), cpKamenicky, to), one(l.bytes[to]))
                << name.toStdString() << " to " << to;
        // Code pages that keep the letter convert among each other and back.
        for (int from : {cpKamenicky, cpWin1250Plain, cpWin1250, cpIso8859_2, cpPcLatin2, cpMacCE})
            for (int to : {cpKamenicky, cpWin1250Plain, cpWin1250, cpIso8859_2, cpPcLatin2, cpMacCE})
                EXPECT_EQ(ConvertCodePage(one(l.bytes[from]), from, to), one(l.bytes[to]))
                    << name.toStdString() << " " << from << " -> " << to;
        // The system's own code page and table 2 agree.
        EXPECT_EQ(one(l.bytes[cpWin1250]), AnsiEncode(name)) << name.toStdString();
    }
}

// Decodes the converted byte through AnsiToWideStr, which ties the result to a real character and
// not just to another entry of the table.
TEST(CodePages, KamenickyCapitalCToWindowsAndBack)
{
    const QByteArray kam("\x80", 1);
    const QByteArray win = ConvertCodePage(kam, cpKamenicky, cpWin1250);
    EXPECT_EQ(AnsiToWideStr(win), QStringLiteral("Č"));
    EXPECT_EQ(ConvertCodePage(win, cpWin1250, cpKamenicky), kam);
}

TEST(CodePages, WholeTextsAndTheirLimits)
{
    const QString text = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy");
    const QByteArray latin2 = ConvertCodePage(AnsiEncode(text), cpWin1250, cpPcLatin2);
    // Guards the round trip below: if the conversion did nothing, the text would come back
    // unchanged and the next check would pass all the same.
    EXPECT_NE(latin2, AnsiEncode(text));
    EXPECT_EQ(AnsiToWideStr(ConvertCodePage(latin2, cpPcLatin2, cpWin1250)), text);
    // Each accented letter becomes its bare one, byte for byte, so the length stays the same.
    EXPECT_EQ(ConvertCodePage(AnsiEncode(text), cpWin1250, cpAscii),
              QByteArray("Prilis zlutoucky kun upel dabelske ody"));

    // Bytes below 128 (NUL included) never change; nor do bytes a table lacks.
    const QByteArray low("a\0z\x7F", 4);
    // Tried from every source page, with a NUL in the middle, so the conversion has to go by the
    // length and not stop at a zero byte.
    for (int cp = 0; cp < CzechCodePageCount; ++cp)
        EXPECT_EQ(ConvertCodePage(low, cp, cpKamenicky), low);
    // A byte with no counterpart passes through as it is instead of raising or turning into a
    // question mark.
    EXPECT_EQ(ConvertCodePage(one(0xFF), cpKamenicky, cpWin1250), one(0xFF));
    EXPECT_EQ(ConvertCodePage(one(0x80), cpPcLatinUS, cpKamenicky), one(0x80));  // CP437 Ç
    EXPECT_EQ(ConvertCodePage(QByteArray(), cpKamenicky, cpWin1250), QByteArray());

    // Signs: box drawing becomes ASCII where the target has none.
    EXPECT_EQ(ConvertCodePage(one(0xB3), cpKamenicky, cpWin1250), QByteArray("|"));
    // The same sign stays a box line when the target page has one, here even under the same byte.
    EXPECT_EQ(ConvertCodePage(one(0xB3), cpKamenicky, cpPcLatin2), one(0xB3));
    EXPECT_EQ(ConvertCodePage(one(0xAD), cpKamenicky, cpWin1250), AnsiEncode(QStringLiteral("§")));
    // Plain ASCII has no section sign, so the nearest letter stands in for it.
    EXPECT_EQ(ConvertCodePage(one(0xAD), cpKamenicky, cpAscii), QByteArray("S"));
}

// These letters are not in kLetters, which lists the Czech ones, so they are checked here in both
// directions.
TEST(CodePages, MacintoshKeepsTheSlovakLetters)
{
    // Published Mac Central European codes: ä 0x8A, Ä 0x80, ľ 0xBC, Ľ 0xBB.
    EXPECT_EQ(ConvertCodePage(AnsiEncode(QStringLiteral("äÄľĽ")), cpWin1250, cpMacCE),
              QByteArray("\x8A\x80\xBC\xBB"));
    EXPECT_EQ(ConvertCodePage(QByteArray("\x8A\x80\xBC\xBB"), cpMacCE, cpWin1250),
              AnsiEncode(QStringLiteral("äÄľĽ")));
}

TEST(CodePages, UnknownCodePageIsAClearError)
{
    // Valid pages run from 0 to CzechCodePageCount - 1, that is 8, so 9 is the first one beyond.
    // The source and the target are both checked.
    EXPECT_THROW(ConvertCodePage(QByteArray("x"), 9, 0), EArgumentException);
    EXPECT_THROW(ConvertCodePage(QByteArray("x"), 0, -1), EArgumentException);
    try {
        // The pages are checked before the text is looked at: an empty text with a wrong page
        // still raises.
        ConvertCodePage(QByteArray(), 2, 12);
        FAIL() << "no error";
    } catch (const EArgumentException& e) {
        // The message has to name the offending number, which EXPECT_THROW cannot look into; hence
        // the try block.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("12")));
    }
}

// ---- comma text -------------------------------------------------------------------

struct CommaReadCase
{
    const char* name;
    const char* text;
    // Told apart from a list with one empty item: no items is {}, one empty item is {""}.
    std::vector<const char*> items;
};

void PrintTo(const CommaReadCase& c, std::ostream* os) { *os << c.name; }

class CommaTextRead : public ::testing::TestWithParam<CommaReadCase>
{
};

// Turns the UTF-8 literals of a case into the list type the routines use; no items give an empty
// list.
QStringList list(const std::vector<const char*>& items)
{
    QStringList out;
    for (const char* i : items)
        out << QString::fromUtf8(i);
    return out;
}

TEST_P(CommaTextRead, GivesTheItems)
{
    EXPECT_EQ(CommaTextToList(QString::fromUtf8(GetParam().text)), list(GetParam().items)) << GetParam().text;
}

// A comma or a blank ends an unquoted item, and blanks around items are dropped. Unlike
// TokenCount, a comma at the end does open another item, so "a," gives two. A quote opens a quoted
// item only at its start, so a"b stays as written; inside quotes a doubled quote stands for one,
// and the end of the text closes a quote left open. A closing quote ends its item at once, so "x"y
// gives two.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommaTextRead,
    ::testing::Values(CommaReadCase{"Empty", "", {}}, CommaReadCase{"Plain", "a,b,c", {"a", "b", "c"}},
                      CommaReadCase{"TextAfterAClosingQuote", "\"x\"y,z", {"x", "y", "z"}},
                      CommaReadCase{"EmptyItemInside", "a,,b", {"a", "", "b"}},
                      CommaReadCase{"TrailingComma", "a,", {"a", ""}},
                      CommaReadCase{"CommaAlone", ",", {"", ""}},
                      CommaReadCase{"QuotedEmpty", "\"\"", {""}},
                      CommaReadCase{"QuotedEmptyLast", "a,\"\"", {"a", ""}},
                      CommaReadCase{"BlanksAroundItems", "  a , b  ", {"a", "b"}},
                      CommaReadCase{"BlankSplits", "a b", {"a", "b"}},
                      CommaReadCase{"QuotedBlankAndComma", "\"a b\",\"c,d\"", {"a b", "c,d"}},
                      CommaReadCase{"DoubledQuotes", "\"say \"\"hi\"\"\"", {"say \"hi\""}},
                      CommaReadCase{"QuoteInsideAnUnquotedItem", "a\"b,c", {"a\"b", "c"}},
                      CommaReadCase{"UnclosedQuote", "\"open, end", {"open, end"}},
                      CommaReadCase{"NameValuePairs", "file-type=3,\"comment=Silnice I. třídy\"",
                                    {"file-type=3", "comment=Silnice I. třídy"}}));

// The result is that of the same text without its NULs: "a,", NUL, ",b" reads like "a,,b" and
// gives an empty item in the middle, and a NUL alone gives no item. The reader also has to move
// past each NUL, or it would not come to an end.
TEST(CommaTextRead, NulOfADamagedStoreIsLeftOutAndTheReadingEnds)
{
    const QChar nul(0);
    // Built from QString pieces because the const char* of CommaReadCase would end at the first
    // NUL.
    const QPair<QString, QStringList> cases[] = {
        {QString(nul), {}},
        {QStringLiteral("a,") + nul + QStringLiteral(",b"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("ab") + nul + QStringLiteral("cd"), {QStringLiteral("abcd")}},
        {QStringLiteral("\"x") + nul + QStringLiteral("y\",z") + nul, {QStringLiteral("xy"), QStringLiteral("z")}},
        {QString(nul) + nul + QStringLiteral(" a"), {QStringLiteral("a")}},
    };
    // Shows the length to identify a failing case, since a text with NULs prints badly.
    for (const auto& c : cases)
        EXPECT_EQ(CommaTextToList(c.first), c.second) << c.first.size();
}

struct CommaWriteCase
{
    const char* name;
    std::vector<const char*> items;
    const char* text;
};

void PrintTo(const CommaWriteCase& c, std::ostream* os) { *os << c.name; }

class CommaTextWrite : public ::testing::TestWithParam<CommaWriteCase>
{
};

// Checks the exact text first and then reads it back, so quoting must be both as expected and
// enough for the reader to restore the items.
TEST_P(CommaTextWrite, WritesAndReadsBack)
{
    const QStringList items = list(GetParam().items);
    const QString text = ListToCommaText(items);
    EXPECT_EQ(text, QString::fromUtf8(GetParam().text));
    EXPECT_EQ(CommaTextToList(text), items) << GetParam().text;
}

// An item is quoted when the reader would otherwise lose or split it: when it is empty, or holds a
// blank, a comma, a quote or a control character. Without the quotes a single empty item would be
// written as an empty text and read back as no item at all. Letters outside ASCII need no quotes.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommaTextWrite,
    ::testing::Values(CommaWriteCase{"NoItem", {}, ""}, CommaWriteCase{"OneEmptyItem", {""}, "\"\""},
                      CommaWriteCase{"Plain", {"a", "b"}, "a,b"},
                      CommaWriteCase{"EmptyItems", {"", "a", "", ""}, "\"\",a,\"\",\"\""},
                      CommaWriteCase{"Blank", {"a b"}, "\"a b\""},
                      CommaWriteCase{"Comma", {"c,d"}, "\"c,d\""},
                      CommaWriteCase{"Quote", {"q\"x"}, "\"q\"\"x\""},
                      CommaWriteCase{"ControlCharacter", {"tab\there"}, "\"tab\there\""},
                      CommaWriteCase{"LeadingBlank", {" a"}, "\" a\""},
                      CommaWriteCase{"Czech", {"Žluťoučký", "kůň"}, "Žluťoučký,kůň"}));

} // namespace

} // namespace stringroutinestest
