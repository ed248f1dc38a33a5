#include "kernel/base/ElfHash.h"
#include "kernel/users/UsersTables.h"

#include <gtest/gtest.h>

namespace groupidtest {

TEST(GroupId, ElfHashOfKnownText)
{
    // h over "ab": ('a' << 4) + 'b' = 0x672
    EXPECT_EQ(ElfHash(QByteArray("ab")), 0x672u);
    EXPECT_EQ(ElfHash(QByteArray()), 0u);
    // Long texts keep the top nibble clear.
    EXPECT_EQ(ElfHash(QByteArray(64, 'z')) & 0xF0000000u, 0u);
}

TEST(GroupId, SystemGroupsAreFoundByTheirNameInAnyCase)
{
    const uint32_t id = MakeGroupID(7, QStringLiteral("Karbolinex"), QStringLiteral("správci"));
    EXPECT_EQ(id, MakeGroupID(7, QStringLiteral("KARBOLINEX"), QStringLiteral("SPRÁVCI")));
    TSystemGroup g = sgGuests;
    ASSERT_TRUE(FindSystemGroup(7, QStringLiteral("Karbolinex"), id, g));
    EXPECT_EQ(g, sgAdministrators);
    EXPECT_FALSE(FindSystemGroup(8, QStringLiteral("Karbolinex"), id, g));
}

} // namespace groupidtest
