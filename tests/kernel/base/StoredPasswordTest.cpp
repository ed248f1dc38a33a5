/*
 * Checks how stored passwords are enciphered: a key is derived from a table name and a user name,
 * and text enciphered under it comes back only under the same pair. The digest function is tested
 * first against known values, because the key test then uses it to compute its own expectation.
 */
#include "kernel/base/StoredPassword.h"

#include <gtest/gtest.h>

namespace storedpasswordtest {

namespace {

// Literals in this file are UTF-8, so accented text has to pass through here to become the right
// characters.
QString u(const char* s) { return QString::fromUtf8(s); }

struct TDigestCase
{
    const char* Name;
    const char* Text;
    const char* Digest;
};

void PrintTo(const TDigestCase& c, std::ostream* os) { *os << c.Name; }

class Md5LowerHexTest : public ::testing::TestWithParam<TDigestCase>
{
};

// The digests of RFC 1321's test suite, and of Czech text by its
// windows-1250 bytes ("ž" is 0x9E there).
TEST_P(Md5LowerHexTest, GivesTheDigestInLowerCaseHex)
{
    EXPECT_EQ(Md5LowerHex(u(GetParam().Text)), QString::fromLatin1(GetParam().Digest));
}

// Empty text gives an empty string, not the digest of zero bytes. In the last row the two UTF-8
// bytes decode to the single character "ž" before it is digested.
INSTANTIATE_TEST_SUITE_P(
    Digests, Md5LowerHexTest,
    ::testing::Values(TDigestCase{"Empty", "", ""},
                      TDigestCase{"a", "a", "0cc175b9c0f1b6a831c399e269772661"},
                      TDigestCase{"abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
                      TDigestCase{"MessageDigest", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
                      TDigestCase{"Alphabet", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
                      TDigestCase{"AnsiByte", "\xC5\xBE", "cef5c0b7ced3eec92731bc66e4ed0b9f"}),
    [](const ::testing::TestParamInfo<TDigestCase>& i) { return std::string(i.param.Name); });

TEST(StoredPassword, TheKeyIsTheDigestOfThePrefixTableAndUser)
{
    EXPECT_EQ(StoredPasswordKeyPrefix.size(), 3);
    const QString key = StoredPasswordKey(u("Silnice"), u("NOVAK"));
    // Table and user are joined with no separator after the prefix, in that order and in the case
    // given.
    EXPECT_EQ(key, Md5LowerHex(StoredPasswordKeyPrefix + u("SilniceNOVAK")));
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(key, key.toLower());
    EXPECT_NE(key, StoredPasswordKey(u("Silnice"), u("SVOBODA")));
    EXPECT_NE(key, StoredPasswordKey(u("Reky"), u("NOVAK")));
}

TEST(StoredPassword, ARoundTripNeedsTheSameTableAndUser)
{
    const QString stored = EncipherStoredPassword(u("Silnice"), u("NOVAK"), u("tajné heslo"));
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(u("tajné")));
    EXPECT_EQ(DecipherStoredPassword(u("Silnice"), u("NOVAK"), stored), u("tajné heslo"));
    // Another user's key yields some other text; nothing here promises an error, so callers cannot
    // count on one.
    EXPECT_NE(DecipherStoredPassword(u("Silnice"), u("SVOBODA"), stored), u("tajné heslo"));
    EXPECT_EQ(EncipherStoredPassword(u("Silnice"), u("NOVAK"), QString()), QString());
    EXPECT_EQ(DecipherStoredPassword(u("Silnice"), u("NOVAK"), QString()), QString());
}

} // namespace

} // namespace storedpasswordtest
