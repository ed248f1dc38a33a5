/*
 * Checks the Czech ordering of EngineTextCompare through the sign of its result: negative when the
 * first text sorts earlier, positive when later, zero when equal. A table of ordered pairs feeds
 * one parameterized test, which compares each pair in both directions. Pairs that must be equal
 * cannot go in that table, so a separate plain test holds them. No state is shared between the
 * cases.
 */
#include "platform/engine/EngineCollation.h"

#include <gtest/gtest.h>

namespace collationtest {

namespace {

struct TOrderCase
{
    // Both texts end at their first null character, because fromUtf16 gets no length.
    const char16_t* Lower;
    const char16_t* Higher;
    bool CaseSensitive;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TOrderCase; otherwise a failure shows the raw bytes of the struct.
void PrintTo(const TOrderCase& c, std::ostream* os)
{
    *os << '"' << QString::fromUtf16(c.Lower).toStdString() << "\" before \"" << QString::fromUtf16(c.Higher).toStdString()
        << '"' << (c.CaseSensitive ? " by case" : "");
}

class CzechOrder : public ::testing::TestWithParam<TOrderCase>
{
};

TEST_P(CzechOrder, SortsTheFirstBeforeTheSecond)
{
    const TOrderCase& c = GetParam();
    QString a = QString::fromUtf16(c.Lower), b = QString::fromUtf16(c.Higher);
    EXPECT_LT(EngineTextCompare(a, b, c.CaseSensitive), 0) << a.toStdString() << " / " << b.toStdString();
    // The swapped call catches a comparison that answers "less" whatever the order of its
    // arguments.
    EXPECT_GT(EngineTextCompare(b, a, c.CaseSensitive), 0);
}

// Cases are named by their position, so one inserted in the middle renumbers those after it. For
// "abci" and "abch", skipping the shared "abc" would compare i with h and reverse the result; "ch"
// must be weighed whole against "c".
INSTANTIATE_TEST_SUITE_P(Cases, CzechOrder,
                         ::testing::Values(TOrderCase{u"hrad", u"chata", false},   // ch after h
                                           TOrderCase{u"chata", u"internet", false}, // and before i
                                           TOrderCase{u"cukr", u"čaj", false},      // č after c
                                           TOrderCase{u"rys", u"řeka", false},
                                           TOrderCase{u"sova", u"šachy", false},
                                           TOrderCase{u"zub", u"žába", false},
                                           TOrderCase{u"Zzzz", u"ŽŽŽ", false},
                                           TOrderCase{u"abcžluť", u"abcŽŽŽ", false},
                                           TOrderCase{u"ab", u"áb", false},          // accent decides last
                                           TOrderCase{u"áb", u"ac", false},          // letters first
                                           TOrderCase{u"9", u"a", false},            // digits before letters
                                           TOrderCase{u"a b", u"ab", false},
                                           TOrderCase{u"praha", u"Praha", true},     // lower case first
                                           TOrderCase{u"Praha", u"prahy", true},
                                           TOrderCase{u"", u"a", false},
                                           // A shared beginning must not cut an element:
                                           TOrderCase{u"abci", u"abch", false},      // "ch" after "ci"
                                           TOrderCase{u"abcz", u"abc\u030C", false}, // c with a caron after "cz"
                                           TOrderCase{u"abc\u030C", u"abd", false},  // and before d
                                           TOrderCase{u"abc", u"ab\u0301c", false},  // the mark stays with its b
                                           TOrderCase{u"Šablona 10", u"Šablona 9", false}, // digit by digit
                                           TOrderCase{u"Šablona číslo 1", u"Šablona číslo 2", false},
                                           TOrderCase{u"abch", u"abcH", true},      // capitals of "ch" decide
                                           TOrderCase{u"most-a", u"mostA", false}));   // symbols first

TEST(EngineTextCompare, WithoutCaseOnlyCaseDifferencesAreEqual)
{
    EXPECT_EQ(EngineTextCompare(u"PRAHA", u"praha", false), 0);
    EXPECT_EQ(EngineTextCompare(u"ŽLUŤOUČKÝ", u"žluťoučký", false), 0);
    EXPECT_EQ(EngineTextCompare(u"CHATA", u"chata", false), 0);
    // Ignoring case does not ignore accents: u and ů, n and ň still differ.
    EXPECT_NE(EngineTextCompare(u"kun", u"kůň", false), 0);
    // The pair that was equal above differs once case counts.
    EXPECT_NE(EngineTextCompare(u"PRAHA", u"praha", true), 0);
    EXPECT_EQ(EngineTextCompare(u"Praha", u"Praha", true), 0);
}

} // namespace

} // namespace collationtest
