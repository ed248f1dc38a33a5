#include "kernel/base/AnsiText.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <random>

namespace ansitexttest {

namespace {

struct LetterByte
{
    char16_t letter;
    unsigned char byte;
};

// Every accented letter of Czech (and the Slovak ones met in our data) with
// its windows-1250 byte as the published code page gives it.
const LetterByte kCzechLetters[] = {
    {u'á', 0xE1}, {u'Á', 0xC1}, {u'č', 0xE8}, {u'Č', 0xC8}, {u'ď', 0xEF}, {u'Ď', 0xCF},
    {u'é', 0xE9}, {u'É', 0xC9}, {u'ě', 0xEC}, {u'Ě', 0xCC}, {u'í', 0xED}, {u'Í', 0xCD},
    {u'ň', 0xF2}, {u'Ň', 0xD2}, {u'ó', 0xF3}, {u'Ó', 0xD3}, {u'ř', 0xF8}, {u'Ř', 0xD8},
    {u'š', 0x9A}, {u'Š', 0x8A}, {u'ť', 0x9D}, {u'Ť', 0x8D}, {u'ú', 0xFA}, {u'Ú', 0xDA},
    {u'ů', 0xF9}, {u'Ů', 0xD9}, {u'ý', 0xFD}, {u'Ý', 0xDD}, {u'ž', 0x9E}, {u'Ž', 0x8E},
    {u'ä', 0xE4}, {u'Ä', 0xC4}, {u'ô', 0xF4}, {u'Ô', 0xD4}, {u'ĺ', 0xE5}, {u'Ĺ', 0xC5},
    {u'ľ', 0xBE}, {u'Ľ', 0xBC}, {u'ŕ', 0xE0}, {u'Ŕ', 0xC0}, {u'ö', 0xF6}, {u'ü', 0xFC},
};

TEST(AnsiText, EveryCzechLetterHasItsPublishedByte)
{
    for (const auto& lb : kCzechLetters) {
        bool ok = false;
        EXPECT_EQ(CharToAnsiByte(lb.letter, &ok), lb.byte) << QString(QChar(lb.letter)).toStdString();
        EXPECT_TRUE(ok);
        EXPECT_EQ(AnsiByteToChar(lb.byte), lb.letter) << int(lb.byte);
        const QByteArray encoded = AnsiEncode(QString(QChar(lb.letter)));
        ASSERT_EQ(encoded.size(), 1);
        EXPECT_EQ(static_cast<unsigned char>(encoded[0]), lb.byte);
    }
}

TEST(AnsiText, EveryByteRoundTripsIncludingTheUndefinedOnes)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = AnsiDecode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_TRUE(IsAnsiText(text));
    EXPECT_EQ(AnsiEncode(text), all);
    // The holes of the code page stand for the C1 control of the same value.
    for (unsigned char hole : {0x81, 0x83, 0x88, 0x90, 0x98})
        EXPECT_EQ(text[hole].unicode(), hole);
    EXPECT_EQ(text[0x80].unicode(), 0x20AC);  // euro sign
    EXPECT_EQ(text[0xA0].unicode(), 0x00A0);  // no-break space of the Czech number forms
    EXPECT_EQ(text[0].unicode(), 0);          // a NUL byte is a NUL character
}

// The decoder takes plain ASCII eight bytes at a time: a high byte at any
// place of a run of any length, before, inside or after those words, still
// becomes its own character.
TEST(AnsiText, AHighByteAnywhereInARunOfAnyLengthDecodesAsItsCharacter)
{
    for (int length = 1; length <= 40; ++length)
        for (int at = 0; at < length; ++at)
            for (const unsigned char high : {0x80, 0x9A, 0xE8, 0xFF}) {
                QByteArray bytes(length, 'a');
                for (int i = 0; i < length; ++i)
                    bytes[i] = char('a' + i % 26);
                bytes[at] = char(high);
                if (at + 9 < length)
                    bytes[at + 9] = char(0xF8);
                const QString text = AnsiDecode(bytes);
                ASSERT_EQ(text.size(), length);
                for (int i = 0; i < length; ++i)
                    ASSERT_EQ(text[i].unicode(), AnsiByteToChar(static_cast<unsigned char>(bytes[i])))
                        << "length " << length << " high byte at " << at << " checked at " << i;
            }
    EXPECT_FALSE(AnsiDecode(QByteArray()).isNull());
    EXPECT_TRUE(AnsiDecode(QByteArray()).isEmpty());
}

// What a store keeping UTF-8 holds of a decoded text, made from the bytes
// without the text: the same bytes as the text's own UTF-8, for every byte
// at every place of runs of any length; bytes of ASCII alone are their own.
TEST(AnsiText, TheUtf8OfDecodedBytesIsTheTextsOwn)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(AnsiDecodedUtf8(all), AnsiDecode(all).toUtf8());
    for (int length = 1; length <= 24; ++length)
        for (int at = 0; at < length; ++at)
            for (int high = 0x80; high <= 0xFF; ++high) {
                QByteArray bytes(length, 'x');
                bytes[at] = char(high);
                if (at + 9 < length)
                    bytes[at + 9] = char(0x80 + (high * 7) % 128);
                ASSERT_EQ(AnsiDecodedUtf8(bytes), AnsiDecode(bytes).toUtf8())
                    << "length " << length << " byte " << high << " at " << at;
            }
    const QByteArray document("<?xml version=\"1.0\"?><record><nazev caption=\"N\xC3\xA1zev\">\xC5\x99" "eka</nazev></record>");
    EXPECT_EQ(AnsiDecodedUtf8(document), AnsiDecode(document).toUtf8());
    const QByteArray ascii(5000, 'A');
    EXPECT_EQ(AnsiDecodedUtf8(ascii).constData(), ascii.constData()) << "plain ASCII was copied";
    EXPECT_TRUE(AnsiDecodedUtf8(QByteArray()).isEmpty());
}

TEST(AnsiText, CharactersWithoutAByteBecomeQuestionMarks)
{
    struct Case
    {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("Ωmega"), QByteArray("?mega")},
        {QString::fromUtf8("a\U0001F600b"), QByteArray("a?b")},  // one mark per code point
        {QString(QChar(0xD800)) + u'x', QByteArray("?x")},       // a lone surrogate
        {QStringLiteral("日本"), QByteArray("??")},
        {QString(), QByteArray()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiEncode(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(IsAnsiText(c.text), c.text.isEmpty());
    }
    bool ok = true;
    EXPECT_EQ(CharToAnsiByte(U'\x3A9', &ok), '?');
    EXPECT_FALSE(ok);
    EXPECT_EQ(CharToAnsiByte(U'?', &ok), '?');
    EXPECT_TRUE(ok);
    EXPECT_EQ(CharToAnsiByte(0, &ok), 0);
    EXPECT_TRUE(ok);
}

TEST(AnsiText, CaseFoldsEveryLetterWithoutALocale)
{
    EXPECT_EQ(AnsiUpperCase(QStringLiteral("žluťoučký kůň úpěl ďábelské ódy")),
              QStringLiteral("ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY"));
    EXPECT_EQ(AnsiLowerCase(QStringLiteral("ŘEŘICHA Ä")), QStringLiteral("řeřicha ä"));
    EXPECT_TRUE(AnsiSameText(QStringLiteral("ČEŠTINA"), QStringLiteral("čeština")));
    EXPECT_FALSE(AnsiSameText(QStringLiteral("cestina"), QStringLiteral("čeština")));
    // The Turkish dotless i stays apart whatever the environment says.
    EXPECT_EQ(AnsiUpperCase(QStringLiteral("i")), QStringLiteral("I"));
}

TEST(AnsiText, PlainCaseFormsFoldOnlyAscii)
{
    EXPECT_EQ(UpperCase(QStringLiteral("abc žluť")), QStringLiteral("ABC žLUť"));
    EXPECT_EQ(LowerCase(QStringLiteral("ABC ŽLUŤ")), QStringLiteral("abc ŽluŤ"));
    EXPECT_TRUE(SameText(QStringLiteral("Grf"), QStringLiteral("gRF")));
    EXPECT_FALSE(SameText(QStringLiteral("Č"), QStringLiteral("č")));
    EXPECT_FALSE(SameText(QStringLiteral("ab"), QStringLiteral("abc")));
    EXPECT_LT(CompareText(QStringLiteral("ab"), QStringLiteral("ABC")), 0);
    EXPECT_GT(CompareText(QStringLiteral("b"), QStringLiteral("A")), 0);
    EXPECT_EQ(CompareText(QString(), QString()), 0);
}

TEST(CzechCollation, SortsNamesAsACzechReaderExpects)
{
    const QStringList expected = {
        QStringLiteral("-x"),      QStringLiteral("123"),      QStringLiteral("Ábel"),
        QStringLiteral("Adam"),    QStringLiteral("Cihla"),    QStringLiteral("Czech"),
        QStringLiteral("Čáp"),     QStringLiteral("Čapek"),      QStringLiteral("Dvořák"),
        QStringLiteral("Hrubý"),   QStringLiteral("Chalupa"),  QStringLiteral("Ivan"),
        QStringLiteral("Novák"),   QStringLiteral("Rybář"),    QStringLiteral("Řezníček"),
        QStringLiteral("Svoboda"), QStringLiteral("Šťastný"),  QStringLiteral("Zeman"),
        QStringLiteral("Žák"),     QStringLiteral("Ωmega"),
    };
    std::mt19937 rng(7);
    for (int round = 0; round < 5; ++round) {
        QStringList names = expected;
        std::shuffle(names.begin(), names.end(), rng);
        std::sort(names.begin(), names.end(),
                  [](const QString& a, const QString& b) { return AnsiCompareText(a, b) < 0; });
        EXPECT_EQ(names, expected);
    }
}

TEST(CzechCollation, LevelsDecideInOrder)
{
    struct Case
    {
        const char* a;
        const char* b;
        int insensitive;
        int sensitive;
    } cases[] = {
        {"a", "á", -1, -1},           // accents decide between equal letters
        {"áa", "ab", -1, -1},         // but letters come first
        {"a", "A", 0, -1},            // small before capital, only when case counts
        {"CHATA", "chata", 0, 1},
        {"chata", "Chata", 0, -1},
        {"čaj", "chata", -1, -1},     // č right after c, ch after h
        {"hrad", "chrám", -1, -1},
        {"chrám", "ibis", -1, -1},
        {"Čáp", "Čáp", 0, 0},
        {"", "a", -1, -1},
        {"", "", 0, 0},
        {"z", "ž", -1, -1},
        {"ž", "Ω", -1, -1},           // other scripts after the Latin letters
        {"9", "a", -1, -1},
        {" ", "0", -1, -1},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(AnsiCompareText(a, b), c.insensitive) << c.a << " / " << c.b;
        EXPECT_EQ(AnsiCompareText(b, a), -c.insensitive) << c.b << " / " << c.a;
        EXPECT_EQ(AnsiCompareStr(a, b), c.sensitive) << c.a << " / " << c.b;
        EXPECT_EQ(AnsiCompareStr(b, a), -c.sensitive) << c.b << " / " << c.a;
    }
}

TEST(CzechCollation, DecomposedAndComposedFormsAreEqual)
{
    const QString composed = QStringLiteral("Čeněk");
    const QString decomposed = composed.normalized(QString::NormalizationForm_D);
    ASSERT_NE(composed, decomposed);
    EXPECT_EQ(AnsiCompareStr(composed, decomposed), 0);
    EXPECT_EQ(AnsiCompareText(composed, QStringLiteral("ČENĚK")), 0);
    // A combining mark with no letter before it still compares without harm.
    EXPECT_EQ(AnsiCompareText(QString(QChar(0x030C)), QString(QChar(0x030C))), 0);
    EXPECT_LT(AnsiCompareText(QString(QChar(0x030C)), QStringLiteral("a")), 0);
}

} // namespace

} // namespace ansitexttest
