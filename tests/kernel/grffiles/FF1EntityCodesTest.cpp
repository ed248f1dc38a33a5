// Specif codes of entities of the older graphic files turned into the
// numbers of the current ones, and the texts kept beside them.
#include "kernel/base/ElfHash.h"
#include "kernel/grffiles/FF1EntityCodes.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

// Texts are held as UTF-8 and turned into QString by the test, so a letter such as Č can stand in
// the table directly.
struct TSpecifCase
{
    const char* Name;
    uint8_t Kind;
    const char* Specif;
    int32_t Number;
    const char* OldSpecif;
};
void PrintTo(const TSpecifCase& C, std::ostream* Os) { *Os << C.Name; }

class FF1Specifs : public testing::TestWithParam<TSpecifCase>
{
};

TEST_P(FF1Specifs, GiveTheirNumberAndTheTextKeptBeside)
{
    const TSpecifCase& c = GetParam();
    // A text left over from before shows that the call overwrites it, even when the kept text is
    // empty.
    QString old = QStringLiteral("zbytek");
    // With the flag false and an empty encoder, only the kind and the text decide the number.
    EXPECT_EQ(FF1SpecifNumber(c.Kind, false, QString::fromUtf8(c.Specif), {}, old), c.Number);
    EXPECT_EQ(old, QString::fromUtf8(c.OldSpecif));
}

// The number comes from the full text in the system's code page, the kept text only from allowed
// characters: "a#b" is hashed with its # but kept as "ab". For kind 249 the bytes are packed
// instead: 0x41 with its top bit set, 0x42, then two zero bytes give 0xC1420000.
INSTANTIATE_TEST_SUITE_P(
    Texts, FF1Specifs,
    testing::Values(TSpecifCase{"digits", 255, "123", 123, ""},
                    TSpecifCase{"letters_hashed", 255, "A1", int32_t(ElfHash(QByteArrayLiteral("A1"))), "A1"},
                    TSpecifCase{"czech_letters_kept", 254, "Č-1", int32_t(ElfHash(QByteArray("\xC8-1"))), "Č-1"},
                    TSpecifCase{"other_characters_dropped", 254, "a#b", int32_t(ElfHash(QByteArrayLiteral("a#b"))), "ab"},
                    TSpecifCase{"empty_hashed", 252, "", int32_t(ElfHash(QByteArray())), ""},
                    TSpecifCase{"street_line_bytes", 249, "AB", int32_t(0xC1420000u), "AB"}),
    [](const testing::TestParamInfo<TSpecifCase>& I) { return std::string(I.param.Name); });

TEST(FF1Specif, TheCallersEncodingComesBeforeTheEncodedNumber)
{
    QString old;
    // Three characters times ten give 30, and nothing is written to the kept text.
    EXPECT_EQ(FF1SpecifNumber(255, true, QStringLiteral("xyz"), [](const QString& S) { return int32_t(S.size() * 10); },
                              old),
              30);
    EXPECT_TRUE(old.isEmpty());
}

class FF1EncodedNumbers : public testing::TestWithParam<int32_t>
{
};

TEST_P(FF1EncodedNumbers, RoundTripThroughTheirFiveCharacters)
{
    const QString text = FF1EncodeNumberSpecif(GetParam());
    ASSERT_EQ(text.size(), 5);
    for (const QChar c : text)
        EXPECT_GE(c.unicode(), 31) << "no control characters in a stored Specif code";
    EXPECT_EQ(FF1DecodeNumberSpecif(text), GetParam());
    QString old;
    // With the flag true and no encoder, a five-character text is decoded, not hashed.
    EXPECT_EQ(FF1SpecifNumber(254, true, text, {}, old), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Numbers, FF1EncodedNumbers,
                         testing::Values(0, 1, -1, 31, 32, 255, 0x20202020, 123456789, INT32_MIN, INT32_MAX));

TEST(FF1Specif, SavedFormCountsAndCodesEachCharacter)
{
    // The count and the character codes take three digits each.
    EXPECT_EQ(FF1SavedSpecif(QStringLiteral("abc")), QStringLiteral("003097098099"));
    EXPECT_EQ(FF1SavedSpecif(QString()), QStringLiteral("000"));
    // Č is byte 200 of the system's code page.
    EXPECT_EQ(FF1SavedSpecif(QStringLiteral("Č")), QStringLiteral("001200"));
}
