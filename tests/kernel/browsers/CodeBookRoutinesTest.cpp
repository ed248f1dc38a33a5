// The text-set form of a code list and the depth of a code-book item.
#include "kernel/browsers/CodeBookTypes.h"

#include <gtest/gtest.h>

#include <ostream>

namespace codebookroutinestest {

namespace {

struct StrCase {
    const char* name;
    TInt64DynArray codes;
    const char* text;
};

void PrintTo(const StrCase& c, std::ostream* os) { *os << c.name; }

class CodeSetToStrCases : public testing::TestWithParam<StrCase>
{
};

TEST_P(CodeSetToStrCases, WritesTheTextSet)
{
    // The expected text is read as UTF-8 and compared whole, separators included.
    EXPECT_EQ(CodeSetToStr(GetParam().codes), QString::fromUtf8(GetParam().text));
}

// A separator stands before, between and after the codes, so a code can be sought as ";5;" without
// matching 15. An empty list gives an empty text, not a lone separator. Codes are neither sorted
// nor checked for range.
INSTANTIATE_TEST_SUITE_P(Cases, CodeSetToStrCases,
                         testing::Values(StrCase{"Empty", {}, ""}, StrCase{"One", {7}, ";7;"},
                                         StrCase{"TwoInOrderGiven", {1, 5}, ";1;5;"},
                                         StrCase{"Unsorted", {70, 0, 3}, ";70;0;3;"},
                                         StrCase{"Negative", {-2}, ";-2;"}),
                         [](const testing::TestParamInfo<StrCase>& i) { return std::string(i.param.name); });

TCodeBookRec Item(int64_t Code, int64_t Parent)
{
    TCodeBookRec rec;
    rec.Code = Code;
    rec.ParentCode = Parent;
    return rec;
}

// 1 and 5 are roots; 2 below 1, 3 below 2, 4 below 3; 9 hangs from a missing
// 8; 6 and 7 are each other's parent.
const TCodeBookRecs Items{Item(1, 0), Item(2, 1), Item(3, 2), Item(4, 3), Item(5, 0),
                          Item(9, 8), Item(6, 7), Item(7, 6)};

struct LevelCase {
    const char* name;
    int index;
    int limit;
    int level;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class CodeBookItemLevelCases : public testing::TestWithParam<LevelCase>
{
};

TEST_P(CodeBookItemLevelCases, GivesTheDepth)
{
    EXPECT_EQ(CodeBookItemLevel(Items, GetParam().index, GetParam().limit), GetParam().level);
}

// The index is a position in Items, not a code. Index 3 is code 4, three steps below root 1, so a
// limit of 2 cuts it to 2. Index 5 is code 9, whose parent is missing: it gets the whole limit.
// Index 6 is in the cycle, where only the limit ends the walk. A limit of -1 gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, CodeBookItemLevelCases,
                         testing::Values(LevelCase{"Root", 0, 10, 0}, LevelCase{"OtherRoot", 4, 10, 0},
                                         LevelCase{"Child", 1, 10, 1}, LevelCase{"Grandchild", 2, 10, 2},
                                         LevelCase{"ThirdLevel", 3, 10, 3},
                                         LevelCase{"MissingParentGetsLimit", 5, 10, 10},
                                         LevelCase{"DeeperThanLimitStopsAtLimit", 3, 2, 2},
                                         LevelCase{"LimitExactlyTheDepth", 2, 2, 2},
                                         LevelCase{"ZeroLimit", 3, 0, 0}, LevelCase{"NegativeLimit", 1, -1, 0},
                                         LevelCase{"CycleEndsAtLimit", 6, 5, 5}),
                         [](const testing::TestParamInfo<LevelCase>& i) { return std::string(i.param.name); });

TEST(CodeBookItemLevel, TheLastItemOfTheParentCodeDecides)
{
    // Code 2 is there twice: first as a root, then below 1.
    const TCodeBookRecs items{Item(2, 0), Item(1, 0), Item(2, 1), Item(3, 2)};
    // Index 3 is code 3, below code 2. The later item 2 hangs from 1, so the depth is 2; the first
    // one, a root, would give 1.
    EXPECT_EQ(CodeBookItemLevel(items, 3, 10), 2);
}

} // namespace

} // namespace codebookroutinestest
