/*
 * Checks how a password becomes a stored text of four parts joined by '$' (tag, iteration count,
 * salt, hash) and how a typed password is compared with it. Two forms of one password differ, so
 * the tests match them through PasswordHashCheck and not as strings. Empty, foreign and spoilt
 * forms must simply give false.
 */
#include "kernel/base/PasswordHash.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace passwordhashtest {

TEST(PasswordHash, StoredFormIsTaggedSaltedAndFitsTheColumn)
{
    const QString a = PasswordHashMake(QStringLiteral("Heslo-1"));
    const QString b = PasswordHashMake(QStringLiteral("Heslo-1"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("pbkdf2-sha256$120000$"))) << a.toStdString();
    EXPECT_NE(a, b) << "one password must give different forms under different salts";
    EXPECT_LE(a.size(), PasswordHashMaxLength);
    // A bare run of 32 hex digits is the shape of an MD5 digest, and a new form must not be
    // mistaken for one.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("^[0-9a-fA-F]{32}$")).match(a).hasMatch());
    EXPECT_TRUE(PasswordHashCheck(QStringLiteral("Heslo-1"), a));
    EXPECT_TRUE(PasswordHashCheck(QStringLiteral("Heslo-1"), b));
    EXPECT_FALSE(PasswordHashCheck(QStringLiteral("heslo-1"), a));
    EXPECT_FALSE(PasswordHashCheck(QString(), a));
}

TEST(PasswordHash, NonAsciiPasswordsAreHashedAsUtf8)
{
    const QString s = PasswordHashMake(QStringLiteral("Žluťoučký kůň"));
    EXPECT_TRUE(PasswordHashCheck(QStringLiteral("Žluťoučký kůň"), s));
    EXPECT_FALSE(PasswordHashCheck(QStringLiteral("Zlutoucky kun"), s));
}

TEST(PasswordHash, TheDummyFormHasTheShapeAndCostOfARealOneAndMatchesNothing)
{
    // Same tag, cost, salt and hash sizes as a real form: a check against it
    // passes every test of the form and runs the whole derivation.
    const QStringList real = PasswordHashMake(QStringLiteral("-")).split(QLatin1Char('$'));
    const QString dummy = PasswordHashDummy();
    const QStringList parts = dummy.split(QLatin1Char('$'));
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], real[0]);
    EXPECT_EQ(parts[1], real[1]);
    const auto size = [](const QString& Base64) {
        // Without the abort flag Qt skips characters outside the Base64 alphabet, and a broken
        // part would still yield a size.
        const auto decoded = QByteArray::fromBase64Encoding(Base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return decoded ? decoded.decoded.size() : -1;
    };
    EXPECT_EQ(size(parts[2]), size(real[2]));
    EXPECT_EQ(size(parts[3]), size(real[3]));
    // The dummy is made anew at each call, so the checks below must use the one kept in dummy.
    EXPECT_NE(PasswordHashDummy(), dummy);
    for (const QString& password : {QString(), QStringLiteral("-"), QStringLiteral("Heslo-1")})
        EXPECT_FALSE(PasswordHashCheck(password, dummy));
}

struct DamagedCase
{
    const char* name;
    QString (*make)(const QString& good);
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DamagedCase.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class PasswordHashDamaged : public testing::TestWithParam<DamagedCase>
{
};

TEST_P(PasswordHashDamaged, MatchesNothing)
{
    const QString good = PasswordHashMake(QStringLiteral("x"));
    EXPECT_FALSE(PasswordHashCheck(QStringLiteral("x"), GetParam().make(good)));
}

// The lambdas capture nothing and so convert to the plain function pointer in DamagedCase.
// other_tag turns pbkdf2-sha256 into scrypt-sha256; cut_hash drops eight characters, two Base64
// groups, so the rest may still decode. The names become parts of test names: letters, digits and
// underscores only, no duplicates.
INSTANTIATE_TEST_SUITE_P(
    Forms, PasswordHashDamaged,
    testing::Values(
        DamagedCase{"empty", [](const QString&) -> QString { return QString(); }},
        DamagedCase{"md5_hex", [](const QString&) -> QString { return QStringLiteral("9dd4e461268c8034f5c8564e155c67a6"); }},
        DamagedCase{"other_tag", [](const QString& g) -> QString { return QString(g).replace(0, 6, QStringLiteral("scrypt")); }},
        DamagedCase{"few_iterations",
                    [](const QString& g) -> QString { return QString(g).replace(QStringLiteral("$120000$"), QStringLiteral("$1000$")); }},
        DamagedCase{"cut_hash", [](const QString& g) -> QString { return g.left(g.size() - 8); }},
        DamagedCase{"extra_part", [](const QString& g) -> QString { return g + QStringLiteral("$x"); }}),
    [](const testing::TestParamInfo<DamagedCase>& i) { return std::string(i.param.name); });

TEST(PasswordHash, RandomPasswordsHaveTheLengthAndDiffer)
{
    const QString a = RandomPassword(16), b = RandomPassword(16);
    EXPECT_EQ(a.size(), 16);
    EXPECT_NE(a, b);
    // The digits 0 and 1 are outside the allowed set.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z2-9]{16}$")).match(a).hasMatch()) << a.toStdString();
}

} // namespace passwordhashtest
