// The byte level of design files against bytes worked out by hand: 32-bit
// values and ranges, VAX D-floats, element and display headers, Radix-50
// names, bit buffers and the running-offset readers.
#include "kernel/exchange/dgn/DgnFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>

namespace dgnencodingtest {

namespace {

// One byte per value, in the order written, so the expected data reads like a hex dump and owes
// nothing to the functions under test.
QByteArray bytes(std::initializer_list<int> b)
{
    QByteArray out;
    for (int v : b)
        out.append(char(v));
    return out;
}

// ---- 32-bit values ----

struct TInt32Case
{
    const char* name;
    int32_t Value;
    // Selects the form used for ranges, in which the sign bit is inverted.
    bool Offset;
    QByteArray Stored;
};

void PrintTo(const TInt32Case& c, std::ostream* os) { *os << c.name; }

class DgnInt32 : public ::testing::TestWithParam<TInt32Case>
{
};

TEST_P(DgnInt32, StoredHighWordFirstAndBack)
{
    const TInt32Case& c = GetParam();
    // Both arrays are compared as hex text so that a failure shows readable bytes. The second
    // check decodes the hand-made bytes, not the encoder's output, so matching errors in both
    // directions cannot hide each other.
    EXPECT_EQ(DgnInt32ToRaw(c.Value, c.Offset).toHex(' '), c.Stored.toHex(' '));
    EXPECT_EQ(DgnRawToInt32(c.Stored.constData(), c.Offset), c.Value);
}

// The high word comes first and each word has its low byte first: 0x12345678 is stored as 34 12 78
// 56. In the range form the top bit is flipped, so -1 becomes 0x7FFFFFFF and the lowest value
// becomes 0. Ranges can then be compared as unsigned numbers.
INSTANTIATE_TEST_SUITE_P(
    Values, DgnInt32,
    ::testing::Values(TInt32Case{"plain_0x12345", 0x00012345, false, bytes({0x01, 0x00, 0x45, 0x23})},
                      TInt32Case{"plain_minus1", -1, false, bytes({0xFF, 0xFF, 0xFF, 0xFF})},
                      TInt32Case{"plain_0x12345678", 0x12345678, false, bytes({0x34, 0x12, 0x78, 0x56})},
                      TInt32Case{"range_minus1", -1, true, bytes({0xFF, 0x7F, 0xFF, 0xFF})},
                      TInt32Case{"range_0", 0, true, bytes({0x00, 0x80, 0x00, 0x00})},
                      TInt32Case{"range_1", 1, true, bytes({0x00, 0x80, 0x01, 0x00})},
                      TInt32Case{"range_0x12345678", 0x12345678, true, bytes({0x34, 0x92, 0x78, 0x56})},
                      TInt32Case{"range_lowest", INT32_MIN, true, bytes({0x00, 0x00, 0x00, 0x00})}));

TEST(DgnSwapWords, ExchangesTheHalves)
{
    EXPECT_EQ(SwapWords(0x12345678u), 0x56781234u);
    // Swapping twice restores the value, so one function serves both reading and writing.
    EXPECT_EQ(SwapWords(SwapWords(0xCAFEBABEu)), 0xCAFEBABEu);
}

// ---- VAX D-floats ----

struct TVaxCase
{
    const char* name;
    double Value;
    QByteArray Stored;
};

void PrintTo(const TVaxCase& c, std::ostream* os) { *os << c.name; }

class DgnVax : public ::testing::TestWithParam<TVaxCase>
{
};

TEST_P(DgnVax, WordsOfTheFormulasBothWays)
{
    const TVaxCase& c = GetParam();
    EXPECT_EQ(DoubleToVax(c.Value).toHex(' '), c.Stored.toHex(' '));
    // Exact equality is intended: each of these values has a short binary fraction and must come
    // back without rounding.
    EXPECT_EQ(VaxToDouble(c.Stored.constData()), c.Value);
}

// The first word holds the sign, eight exponent bits with a bias of 128 and the top seven fraction
// bits, for a mantissa between 0.5 and 1. So 1.0 is 0.5 times 2 to the 1st: exponent 129, shifted
// left by 7, is 0x4080, stored as 80 40. In 1.03125 the extra 1/32 sets bit 2, giving 84. Zero is
// eight zero bytes.
INSTANTIATE_TEST_SUITE_P(
    Values, DgnVax,
    ::testing::Values(TVaxCase{"zero", 0.0, bytes({0, 0, 0, 0, 0, 0, 0, 0})},
                      TVaxCase{"one", 1.0, bytes({0x80, 0x40, 0, 0, 0, 0, 0, 0})},
                      TVaxCase{"half", 0.5, bytes({0x00, 0x40, 0, 0, 0, 0, 0, 0})},
                      TVaxCase{"one_and_half", 1.5, bytes({0xC0, 0x40, 0, 0, 0, 0, 0, 0})},
                      TVaxCase{"three", 3.0, bytes({0x40, 0x41, 0, 0, 0, 0, 0, 0})},
                      TVaxCase{"minus_two", -2.0, bytes({0x00, 0xC1, 0, 0, 0, 0, 0, 0})},
                      TVaxCase{"one_and_1_32", 1.03125, bytes({0x84, 0x40, 0, 0, 0, 0, 0, 0})}));

// Gives the exact bit pattern, which also tells 0.0 from -0.0 where == does not. Copying with
// memcpy avoids reading a double through a pointer of another type.
uint64_t bitsOf(double d)
{
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

TEST(DgnVaxRoundTrip, RandomDoublesComeBackWhole)
{
    // The stored form has three fraction bits more than a double: the
    // double's bits all fit, and those three are written as zero.
    std::mt19937_64 random(20261218);
    // The stored exponent is the double's biased exponent minus 894, for example 1023 - 894 = 129
    // for 1.0. The limits 900 and 1140 become 6 and 246, inside the 1 to 255 that eight bits
    // allow, so no value overflows or collapses to zero.
    std::uniform_int_distribution<uint64_t> exponent(900, 1140);
    int checked = 0;
    for (int i = 0; i < 10000; ++i) {
        const uint64_t fraction = random() & ((uint64_t(1) << 52) - 1);
        const uint64_t sign = random() & 1;
        // The double is put together from sign, exponent and 52 fraction bits. With the exponent
        // kept in that range the result is an ordinary number, not a zero, an infinity or a NaN.
        const uint64_t b = (sign << 63) | (exponent(random) << 52) | fraction;
        double d;
        std::memcpy(&d, &b, sizeof d);
        const QByteArray stored = DoubleToVax(d);
        ASSERT_EQ(stored.size(), 8);
        // Byte 6 is the low byte of the last word and so holds the lowest fraction bits. ASSERT
        // ends the test at the first bad value instead of reporting thousands.
        ASSERT_EQ(uint8_t(stored[6]) & 7, 0) << "value " << d;
        ASSERT_EQ(bitsOf(VaxToDouble(stored.constData())), b) << "value " << d;
        ++checked;
    }
    EXPECT_EQ(checked, 10000);
    // Zero lies outside the generated exponents and has a special form, so it is checked
    // separately.
    EXPECT_EQ(VaxToDouble(DoubleToVax(0.0).constData()), 0.0);
}

TEST(DgnVaxRoundTrip, ReadingDropsTheThreeLowestStoredFractionBits)
{
    QByteArray stored = DoubleToVax(1.03125);
    const double clean = VaxToDouble(stored.constData());
    // Sets the three bits a double has no room for; the value read must stay the same, neither
    // rounded up nor changed otherwise.
    stored[6] = char(uint8_t(stored[6]) | 7);
    EXPECT_EQ(bitsOf(VaxToDouble(stored.constData())), bitsOf(clean));
    // The next bit up is the lowest one a double keeps, so setting it has to change the result.
    // Together the two checks fix the exact place of the cut.
    stored[6] = char(uint8_t(stored[6]) | 8);
    EXPECT_NE(bitsOf(VaxToDouble(stored.constData())), bitsOf(clean));
}

// ---- headers ----

TEST(DgnElementHdr, EncodedByHandAndDecodedBack)
{
    tElementHdr h;
    h.Level = 5;
    h.Complex = true;
    h.Kind = 17;
    h.Words = 30;
    // Three low bounds, then three high bounds, each stored in the form with the flipped sign bit:
    // -1 is FF 7F FF FF and 0 is 00 80 00 00.
    h.Range = {-1, 0, 0, 0x12345678, 1, 0};
    const QByteArray expected = bytes({0x85, 0x11, 0x1E, 0x00, 0xFF, 0x7F, 0xFF, 0xFF, 0x00, 0x80, 0x00, 0x00,
                                       0x00, 0x80, 0x00, 0x00, 0x34, 0x92, 0x78, 0x56, 0x00, 0x80, 0x01, 0x00,
                                       0x00, 0x80, 0x00, 0x00});
    // The first byte joins level 5 with the complex flag 0x80 to 0x85, the second is the type 17 =
    // 0x11, and the word count 30 follows as 1E 00. With six ranges of four bytes the header is 28
    // bytes long.
    EXPECT_EQ(EncodeElementHdr(h).toHex(' '), expected.toHex(' '));
    const tElementHdr d = DecodeElementHdr(expected.constData());
    EXPECT_EQ(d.Level, 5);
    EXPECT_TRUE(d.Complex);
    EXPECT_EQ(d.Kind, 17);
    EXPECT_FALSE(d.Deleted);
    EXPECT_EQ(d.Words, 30);
    EXPECT_EQ(d.Range, h.Range);
}

TEST(DgnElementHdr, DeletedFlagAndLevelMasked)
{
    tElementHdr h;
    h.Level = 0x7F; // only 6 bits of level are stored
    h.Kind = 0xFF;  // only 7 bits of type
    h.Deleted = true;
    const QByteArray raw = EncodeElementHdr(h);
    // Level 0x7F loses bit 6 and becomes 0x3F. The complex flag in bit 7 stays clear, so an
    // oversized level does not turn it on.
    EXPECT_EQ(uint8_t(raw[0]), 0x3F);
    // The type is cut to 0x7F and the deleted flag adds 0x80. The byte alone would look the same
    // without the masking, so the decoded type and flag are checked below.
    EXPECT_EQ(uint8_t(raw[1]), 0xFF);
    const tElementHdr d = DecodeElementHdr(raw.constData());
    EXPECT_EQ(d.Level, 0x3F);
    EXPECT_FALSE(d.Complex);
    EXPECT_EQ(d.Kind, 0x7F);
    EXPECT_TRUE(d.Deleted);
}

TEST(DgnDisplayHdr, EncodedByHandAndDecodedBack)
{
    tDisplayHdr h;
    h.GroupNumber = 0x1234;
    h.AttributeIndex = 10;
    h.ElementClass = 3;
    h.Locked = true;
    h.New = true;
    h.LineStyle = 2;
    // Style and weight share one byte, the weight in the upper five bits: 5 * 8 + 2 = 42 = 0x2A.
    h.LineWidth = 5;
    h.Color = 0x1F;
    // A style alone leaves the attributes-present bit 11 clear: no linkage
    // follows, and a reader would look for one.
    const QByteArray expected = bytes({0x34, 0x12, 0x0A, 0x00, 0x03, 0x03, 0x2A, 0x1F});
    EXPECT_EQ(EncodeDisplayHdr(h).toHex(' '), expected.toHex(' '));
    const tDisplayHdr d = DecodeDisplayHdr(expected.constData());
    EXPECT_EQ(d.GroupNumber, 0x1234);
    EXPECT_EQ(d.AttributeIndex, 10);
    EXPECT_EQ(d.ElementClass, 3);
    EXPECT_TRUE(d.Locked);
    EXPECT_TRUE(d.New);
    EXPECT_FALSE(d.Modified);
    EXPECT_FALSE(d.AttributesExists);
    EXPECT_EQ(d.LineStyle, 2);
    EXPECT_EQ(d.LineWidth, 5);
    EXPECT_EQ(d.Color, 0x1F);
}

TEST(DgnDisplayHdr, EveryPropertyBitAndTheWeightSum)
{
    tDisplayHdr h;
    h.ElementClass = 0x1F; // masked to 4 bits
    // These six flags fill bits 2 to 7 of the high property byte, 0xFC. Locked and New own the two
    // lowest bits and must stay clear.
    h.Modified = h.AttributesExists = h.ViewIndependent = h.Planar = h.NotSnapable = h.Info = true;
    h.LineStyle = 9; // a sum, not masked: carries into the weight
    h.LineWidth = 1;
    const QByteArray raw = EncodeDisplayHdr(h);
    EXPECT_EQ(uint8_t(raw[4]), 0x0F);
    EXPECT_EQ(uint8_t(raw[5]), 0xFC);
    // 1 * 8 + 9 = 17. Decoding splits it into 17 & 7 = 1 for the style and 17 >> 3 = 2 for the
    // weight, so an oversized style does not survive the round trip.
    EXPECT_EQ(uint8_t(raw[6]), 17);
    const tDisplayHdr d = DecodeDisplayHdr(raw.constData());
    EXPECT_TRUE(d.Modified && d.AttributesExists && d.ViewIndependent && d.Planar && d.NotSnapable && d.Info);
    EXPECT_FALSE(d.Locked || d.New);
    EXPECT_EQ(d.LineStyle, 1);
    EXPECT_EQ(d.LineWidth, 2);
}

// ---- Radix-50 ----

struct TRadixCase
{
    const char* name;
    const char* Text;
    // Wider than the 32-bit result so that a row can state the plain sum; the test narrows it
    // before comparing.
    int64_t Value;
    // Kept apart from Text because decoding does not always return the input: letters come back in
    // upper case, a blank as an underscore, and characters past the sixth are gone.
    const char* Decoded;
};

void PrintTo(const TRadixCase& c, std::ostream* os) { *os << c.name; }

class DgnRadix50 : public ::testing::TestWithParam<TRadixCase>
{
};

TEST_P(DgnRadix50, EncodedAndDecoded)
{
    const TRadixCase& c = GetParam();
    const int32_t v = StrToRadix50(QString::fromUtf8(c.Text));
    EXPECT_EQ(v, int32_t(c.Value));
    EXPECT_EQ(Radix50ToStr(v), QString::fromUtf8(c.Decoded));
}

// Three characters make one 16-bit word as c1 * 1600 + c2 * 40 + c3, and the first three take the
// high word. "AB" is 1680 * 65536. "ABCDEFG" is cut to 1683 * 65536 + 6606 = 110303694. "ZZZ"
// gives 42666 * 65536, which exceeds the signed range and wraps to a negative number that must
// still decode.
INSTANTIATE_TEST_SUITE_P(
    Names, DgnRadix50,
    ::testing::Values(TRadixCase{"AB", "AB", 1 * 1600 * 65536LL + 2 * 40 * 65536LL, "AB"},
                      TRadixCase{"lower_ab", "ab", 1 * 1600 * 65536LL + 2 * 40 * 65536LL, "AB"},
                      TRadixCase{"seven_cut_to_six", "ABCDEFG", 110303694, "ABCDEF"},
                      TRadixCase{"blank_inside", "a b", 1 * 1600 * 65536LL + 29 * 40 * 65536LL + 2 * 65536LL, "A_B"},
                      TRadixCase{"digits_and_signs", "$.09", 27 * 1600 * 65536LL + 28 * 40 * 65536LL + 30 * 65536LL + 39 * 1600LL, "$.09"},
                      TRadixCase{"wraps_past_2_31", "ZZZ", 2796158976LL - 4294967296LL, "ZZZ"},
                      TRadixCase{"empty", "", 0, ""}));

TEST(DgnRadix50Decode, ALeadingBlankCodeGivesAnEmptyName)
{
    // The first code is 0 and the second is 2, the code of B. The blank in front hides the B and
    // the name is empty.
    EXPECT_EQ(Radix50ToStr(2 * 40 * 65536), QString());
    EXPECT_EQ(Radix50ToChar(0), QChar(u' '));
    // Codes run from 0 to 39, so 40 is out of range and reads as a blank. In the other direction a
    // character outside the set, such as é, gets 29, the underscore's code.
    EXPECT_EQ(Radix50ToChar(40), QChar(u' '));
    EXPECT_EQ(CharToRadix50(QChar(u'_')), 29);
    EXPECT_EQ(CharToRadix50(QChar(u'é')), 29);
}

// ---- bits and ranges ----

TEST(DgnBufferBits, OutsideTheBufferIgnoredAndReadAsZero)
{
    // The second argument of the bit functions is the index of the last byte, so 7 covers bits 0
    // to 63. The ninth byte is a guard: a write to bit 64 would turn its 0xAA into 0xAB.
    uint8_t buffer[9] = {0, 0, 0, 0, 0, 0, 0, 0xFF, 0xAA};
    EXPECT_FALSE(GetBufferBit(buffer, 7, 64));
    EXPECT_FALSE(GetBufferBit(buffer, 7, -1));
    SetBufferBit(buffer, 7, 64, true);
    EXPECT_EQ(buffer[8], 0xAA);
    EXPECT_TRUE(GetBufferBit(buffer, 7, 63));
    // Bit 9 is bit 1 of byte 1, hence 0x02. Bits are counted from the lowest of each byte, so bit
    // 63 is the top bit of byte 7 and clearing it leaves 0x7F.
    SetBufferBit(buffer, 7, 9, true);
    EXPECT_EQ(buffer[1], 0x02);
    SetBufferBit(buffer, 7, 63, false);
    EXPECT_EQ(buffer[7], 0x7F);
}

TEST(DgnLevelMaskTest, OneBitOfEightBytes)
{
    // Levels count from 1, so level n sets bit n - 1: level 10 is bit 9, the value 2 in the second
    // byte. Level 0 has no bit and gives an empty mask.
    EXPECT_EQ(DgnLevelMask(1), (std::array<uint8_t, 8>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(DgnLevelMask(10), (std::array<uint8_t, 8>{0, 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(DgnLevelMask(64), (std::array<uint8_t, 8>{0, 0, 0, 0, 0, 0, 0, 0x80}));
    EXPECT_EQ(DgnLevelMask(0), (std::array<uint8_t, 8>{}));
}

TEST(DgnRanges, FullEmptyAndOfPoints)
{
    // The argument chooses two dimensions, in which both Z bounds are 0 instead of the integer
    // limits.
    const tDgnRange full2 = FullDgnRange(true), full3 = FullDgnRange(false);
    EXPECT_EQ(full2, (tDgnRange{INT32_MIN, INT32_MIN, 0, INT32_MAX, INT32_MAX, 0}));
    EXPECT_EQ(full3, (tDgnRange{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX}));
    // The bounds are reversed, low at the maximum and high at the minimum, so extending the range
    // by a first point sets both to that point.
    EXPECT_EQ(EmptyDgnRange(true), (tDgnRange{INT32_MAX, INT32_MAX, 0, INT32_MIN, INT32_MIN, 0}));
    EXPECT_EQ(PointsRange({{5, -3}, {-7, 10}, {2, 2}}), (tDgnRange{-7, -3, 0, 5, 10, 0}));
}

// ---- readers ----

TEST(DgnReaders, ReadInOrderAndGiveZeroPastTheEnd)
{
    // The leading single byte puts everything after it at odd offsets, so the readers must not
    // rely on alignment.
    tDgnData d = bytes({0x7F, 0x34, 0x12}) + DgnInt32ToRaw(-5, false) + DgnPointToRaw({7, -8}) + DoubleToVax(1.5);
    int pos = 0;
    EXPECT_EQ(ReadDgnByte(d, pos), 0x7F);
    EXPECT_EQ(ReadDgnWord(d, pos), 0x1234);
    EXPECT_EQ(ReadDgnInt32(d, pos), -5);
    EXPECT_EQ(ReadDgnPoint(d, pos), (tDgnPoint2d{7, -8}));
    EXPECT_EQ(ReadDgnDouble(d, pos), 1.5);
    // Each read moves the offset by the size of its value: 1 + 2 + 4 + 8 + 8 = 23, the length of
    // the data.
    EXPECT_EQ(pos, d.size());
    EXPECT_EQ(ReadDgnByte(d, pos), 0);
    EXPECT_EQ(ReadDgnDouble(d, pos), 0.0);
    // A read past the end gives zero and leaves the offset where it was.
    EXPECT_EQ(pos, d.size());
    // Three bytes remain, too few for a 32-bit value. It is not read in part, and since the offset
    // stays put the word after it can still take the first two of them.
    pos = int(d.size()) - 3;
    EXPECT_EQ(ReadDgnInt32(d, pos), 0);
    EXPECT_EQ(pos, d.size() - 3);
    EXPECT_EQ(ReadDgnWord(d, pos), uint16_t(uint8_t(d[d.size() - 3]) | uint8_t(d[d.size() - 2]) << 8));
}

TEST(DgnReaders, BytesCopyWhatRemainsAndCharsKeepNameCharacters)
{
    // The length 12 includes the terminating zero of the eleven-character literal, so the data
    // ends with a byte that is no name character.
    const tDgnData d("Ab 9;#\x01_{}z", 12);
    int pos = 0;
    // The characters #, 0x01, } and the zero are left out of the text, yet the offset advances by
    // all twelve bytes, so the next field is read from the right place.
    EXPECT_EQ(ReadDgnChars(d, pos, 12), QStringLiteral("Ab 9;_{z"));
    EXPECT_EQ(pos, 12);
    pos = 8;
    char buf[10] = {};
    // Ten bytes are asked for and four remain from offset 8: those four are copied, and the return
    // value tells the caller how many are valid.
    EXPECT_EQ(ReadDgnBytes(d, pos, buf, 10), 4);
    EXPECT_EQ(QByteArray(buf, 4), d.mid(8));
    EXPECT_EQ(pos, 12);
    pos = 0;
    // Without a target nothing is copied and the offset does not move, so a null buffer cannot be
    // used to skip bytes.
    EXPECT_EQ(ReadDgnBytes(d, pos, nullptr, 4), 0);
    EXPECT_EQ(pos, 0);
}

TEST(DgnWriters, PointsAndBytes)
{
    // Points are written X before Y as plain 32-bit values, without the flipped sign bit of
    // ranges: -1 is FF FF FF FF here.
    EXPECT_EQ(DgnPointsToRaw({{1, 2}, {-1, 0x12345}}).toHex(' '),
              QByteArray(DgnInt32ToRaw(1, false) + DgnInt32ToRaw(2, false) + bytes({0xFF, 0xFF, 0xFF, 0xFF}) +
               bytes({0x01, 0x00, 0x45, 0x23}))
                  .toHex(' '));
    const char raw[3] = {1, 2, 3};
    EXPECT_EQ(BytesToDgnData(raw, 3), QByteArray(raw, 3));
    // A null pointer gives empty data even when the size says 3.
    EXPECT_TRUE(BytesToDgnData(nullptr, 3).isEmpty());
}

} // namespace

} // namespace dgnencodingtest
