// The lock identifier of an event, against the ELF hash written out again
// from its definition.
#include "kernel/registers/WCEHistoryLock.h"

#include <gtest/gtest.h>

#include <string>

namespace wcehistorylocktest {

namespace {

uint32_t Elf(const std::string& Bytes)
{
    uint32_t h = 0;
    for (unsigned char c : Bytes) {
        h = (h << 4) + c;
        const uint32_t g = h & 0xF0000000u;
        if (g)
            h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

TEST(WCEHistoryLock, IsAPseudoObjectNumberedByTheHashOfTheJoinedKey)
{
    const TGrfIdt l = WCEHistoryLockIdt(1, TGrfIdt::Make(2, 12, 7, 123456), 3);
    EXPECT_EQ(l.Kind, 0);
    EXPECT_EQ(l.Level, 0);
    EXPECT_EQ(l.Specif, 0);
    EXPECT_EQ(static_cast<uint32_t>(l.Number), Elf("1\\2\\12\\7\\123456\\3"));
    // Negative parts keep their sign in the text.
    EXPECT_EQ(static_cast<uint32_t>(WCEHistoryLockIdt(0, TGrfIdt::Make(1, 255, -5, 9), -1).Number),
              Elf("0\\1\\255\\-5\\9\\-1"));
    EXPECT_NE(WCEHistoryLockIdt(0, TGrfIdt::Make(1, 12, 0, 1), 2), WCEHistoryLockIdt(0, TGrfIdt::Make(1, 12, 0, 1), 3));
}

} // namespace

} // namespace wcehistorylocktest
