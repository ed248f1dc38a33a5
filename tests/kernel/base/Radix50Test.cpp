/*
 * Checks single-bit access in a byte buffer, including positions outside it, and the packing of
 * short names into a 32-bit value and back.
 */
#include "kernel/base/Radix50.h"

#include <gtest/gtest.h>

#include <array>

TEST(BufferBits, LeastSignificantBitFirstWithinEachByte)
{
    std::array<uint8_t, 3> buf{};
    // The second argument is the index of the last byte, not the size: 2 admits bits 0 to 23. Bit
    // 9 falls into byte 1 as its bit 1, hence 0x02.
    SetBufferBit(buf.data(), 2, 0, true);
    SetBufferBit(buf.data(), 2, 9, true);
    SetBufferBit(buf.data(), 2, 23, true);
    EXPECT_EQ(buf[0], 0x01);
    EXPECT_EQ(buf[1], 0x02);
    EXPECT_EQ(buf[2], 0x80);
    EXPECT_TRUE(GetBufferBit(buf.data(), 2, 9));
    EXPECT_FALSE(GetBufferBit(buf.data(), 2, 8));
    SetBufferBit(buf.data(), 2, 9, false);
    EXPECT_EQ(buf[1], 0x00);
}

TEST(BufferBits, BitsPastTheBufferReadZeroAndAreNeverWritten)
{
    // A guard byte after the two-byte buffer shows a write past its end.
    std::array<uint8_t, 3> buf{0xFF, 0xFF, 0x00};
    EXPECT_FALSE(GetBufferBit(buf.data(), 1, 16));
    EXPECT_FALSE(GetBufferBit(buf.data(), 1, -1));
    SetBufferBit(buf.data(), 1, 16, true);
    SetBufferBit(buf.data(), 1, -3, false);
    EXPECT_EQ(buf[0], 0xFF);
    EXPECT_EQ(buf[1], 0xFF);
    EXPECT_EQ(buf[2], 0x00);
    EXPECT_FALSE(GetBufferBit(nullptr, 1, 0));
}

TEST(Radix50Names, AValueWithTheTopBitSetDecodesAsUnsigned)
{
    // "ZZZ" in the high word passes 2^31: the stored pattern is negative.
    const int32_t v = StrToRadix50(QStringLiteral("ZZZAB"));
    EXPECT_LT(v, 0);
    // Decoding must treat the value as unsigned, or the negative pattern would break the divisions
    // that recover the characters.
    EXPECT_EQ(Radix50ToStr(v), QStringLiteral("ZZZAB"));
    EXPECT_EQ(Radix50ToStr(0), QString());
}
