// The identifier cache of the imports: insertions that keep it sorted by
// kind, level, specif and number (a true lexicographic order), searches that
// answer the new number and the mark of an entry, and a long random run
// compared with a sorted map.
#include "kernel/exchange/import/ImportTypes.h"
#include "kernel/objects/GrfRoutines.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <random>
#include <vector>

namespace importidtcachetest {

namespace {

// Checks the insert and search functions of the identifier cache against hand-written tables and
// against a reference map. Callers search first and insert only on a miss, and the index an
// insertion answers is then used to set the entry's new number and mark. That index holds only
// until the next insertion, which may shift entries. A search answers 0 for a miss, so the tests
// also watch the mark it passes back by reference. Each test builds its own cache, so they can run
// in any order.
TGrfIdt I(uint8_t Kind, uint16_t Level, int32_t Specif, int32_t Number)
{
    return TGrfIdt::Make(Kind, Level, Specif, Number);
}

// Takes the identifiers in cache order, so one comparison with the expected list checks both
// content and sorting.
std::vector<TGrfIdt> OldIdts(const TGrfIdtCache& Cache)
{
    std::vector<TGrfIdt> out;
    for (const TGrfIdtCacheRec& r : Cache)
        out.push_back(r.OldIdt);
    return out;
}

struct TInsertCase
{
    const char* Name;
    std::vector<TGrfIdt> Inserts;
    // What each insertion answers.
    std::vector<int> Indices;
    // The cache afterwards.
    std::vector<TGrfIdt> Order;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the case
// type; failures then show the case name.
void PrintTo(const TInsertCase& c, std::ostream* os) { *os << c.Name; }

class IdtCacheInsert : public testing::TestWithParam<TInsertCase>
{
};

TEST_P(IdtCacheInsert, KeepsTheCacheSortedAndAnswersTheNewPlace)
{
    const TInsertCase& c = GetParam();
    TGrfIdtCache cache;
    std::vector<int> indices;
    for (const TGrfIdt& idt : c.Inserts) {
        bool save = false;
        // The importers add only what the search does not know, except for
        // the case that shows an equal identifier.
        if (IdtCacheFind(cache, idt, save) == 0) {
            // The flag went in as false and a miss must not touch it. In the case with the
            // repeated A the second search hits, this check is skipped and the identifier is added
            // anyway.
            EXPECT_FALSE(save);
        }
        indices.push_back(IdtCacheAdd(cache, idt));
    }
    // The indices are places at the moment of insertion, not final ones: A, D, B, C answers 0, 1,
    // 1, 2 because B pushes D back and C then pushes it again.
    EXPECT_EQ(indices, c.Indices);
    EXPECT_EQ(OldIdts(cache), c.Order);
    for (const TGrfIdtCacheRec& r : cache) {
        EXPECT_EQ(r.NewNumber, static_cast<uint32_t>(r.OldIdt.Number));
        EXPECT_FALSE(r.Save);
    }
    // Every distinct identifier is found with its own number.
    for (const TGrfIdt& idt : c.Inserts) {
        // Starting from true makes the hit visible: a miss would leave true, a hit overwrites it
        // with the entry's false. For the identifier numbered 0 this is the only proof, since the
        // number 0 is also the answer of a miss.
        bool save = true;
        EXPECT_EQ(IdtCacheFind(cache, idt, save), static_cast<uint32_t>(idt.Number)) << GrfIdtToStr(idt).toStdString();
        EXPECT_FALSE(save);
    }
}

const TGrfIdt A = I(134, 0, 0, 1);
const TGrfIdt B = I(134, 0, 0, 2);
const TGrfIdt C = I(134, 0, 0, 3);
const TGrfIdt D = I(134, 0, 0, 4);

INSTANTIATE_TEST_SUITE_P(
    Cases, IdtCacheInsert,
    testing::Values(
        TInsertCase{"first_into_empty", {B}, {0}, {B}},
        TInsertCase{"descending_each_at_the_front", {D, C, B, A}, {0, 0, 0, 0}, {A, B, C, D}},
        TInsertCase{"ascending_each_at_the_end", {A, B, C}, {0, 1, 2}, {A, B, C}},
        TInsertCase{"into_the_middle", {A, D, B, C}, {0, 1, 1, 2}, {A, B, C, D}},
        TInsertCase{"equal_stays_before_the_new", {A, C, A}, {0, 1, 1}, {A, A, C}},
        TInsertCase{"level_alone_differs",
                    {I(135, 2, 0, 5), I(135, 1, 0, 5)},
                    {0, 0},
                    {I(135, 1, 0, 5), I(135, 2, 0, 5)}},
        TInsertCase{"specif_alone_differs",
                    {I(135, 1, 3, 5), I(135, 1, 2, 5)},
                    {0, 0},
                    {I(135, 1, 2, 5), I(135, 1, 3, 5)}},
        // A greater level with a smaller number still sorts after.
        TInsertCase{"level_before_number",
                    {I(134, 1, 0, 9), I(134, 2, 0, 1)},
                    {0, 1},
                    {I(134, 1, 0, 9), I(134, 2, 0, 1)}},
        TInsertCase{"kind_before_everything",
                    {I(136, 0, 0, 1), I(134, 9, 9, 9), I(135, 0, 0, 0)},
                    {0, 0, 1},
                    {I(134, 9, 9, 9), I(135, 0, 0, 0), I(136, 0, 0, 1)}},
        TInsertCase{"negative_numbers_first",
                    {I(134, 0, 0, 3), I(134, 0, 0, -5)},
                    {0, 0},
                    {I(134, 0, 0, -5), I(134, 0, 0, 3)}}));

TEST(IdtCache, AnEmptyCacheFindsNothingAndLeavesTheMarkAlone)
{
    const TGrfIdtCache cache;
    bool save = true;
    // Tried with the flag both true and false, because a search that wrote a fixed value would
    // pass one of the two.
    EXPECT_EQ(IdtCacheFind(cache, A, save), 0u);
    EXPECT_TRUE(save);
    save = false;
    EXPECT_EQ(IdtCacheFind(cache, A, save), 0u);
    EXPECT_FALSE(save);
}

TEST(IdtCache, AMarkedEntryKeepsItsMarkWhenSmallerOnesComeBeforeIt)
{
    TGrfIdtCache cache;
    // C sits at 0 now and at 2 once A and B are in, so the index must be used before those
    // insertions.
    const int c = IdtCacheAdd(cache, C);
    cache[c].NewNumber = 70;
    cache[c].Save = true;
    EXPECT_EQ(IdtCacheAdd(cache, A), 0);
    EXPECT_EQ(IdtCacheAdd(cache, B), 1);
    cache[0].NewNumber = 50;
    bool save = false;
    EXPECT_EQ(IdtCacheFind(cache, C, save), 70u);
    EXPECT_TRUE(save);
    EXPECT_EQ(IdtCacheFind(cache, A, save), 50u);
    EXPECT_FALSE(save);
    // A search that misses leaves the caller's flag as it was.
    save = true;
    EXPECT_EQ(IdtCacheFind(cache, D, save), 0u);
    EXPECT_TRUE(save);
}

TEST(IdtCache, NumbersTravelAsTheUnsignedDestinationNumber)
{
    TGrfIdtCache cache;
    const TGrfIdt negative = I(134, 0, 0, -5);
    IdtCacheAdd(cache, negative);
    bool save = false;
    // -5 converted to 32 unsigned bits is 4294967296 - 5 = 4294967291, which is 0xFFFFFFFB.
    EXPECT_EQ(IdtCacheFind(cache, negative, save), 0xFFFFFFFBu);
}

struct TIdtLess
{
    // The map needs a strict order, hence less than 0: identifiers that compare as 0 become one
    // key.
    bool operator()(const TGrfIdt& L, const TGrfIdt& R) const { return CompareGrfIdt(L, R) < 0; }
};

struct TRef
{
    uint32_t NewNumber;
    bool Save;
};

TEST(IdtCache, TenThousandRandomIdentifiersMatchASortedMap)
{
    // The fixed seed makes a failure repeatable with the same build.
    std::mt19937 random(20261216);
    // The ranges give 3 * 4 * 4 * 200 = 9600 possible identifiers, so 10000 draws yield about 6200
    // new ones and 3800 repeats, well above both limits checked at the end.
    std::uniform_int_distribution<int> kind(134, 136);
    std::uniform_int_distribution<int> level(0, 3);
    std::uniform_int_distribution<int> specif(-1, 2);
    std::uniform_int_distribution<int> number(1, 200);
    std::uniform_int_distribution<int> coin(0, 9);
    TGrfIdtCache cache;
    std::map<TGrfIdt, TRef, TIdtLess> reference;
    // Starts at 1 because 0 is the answer for an unknown identifier.
    uint32_t next = 1;
    int added = 0;
    int found = 0;
    for (int step = 0; step < 10000; ++step) {
        const TGrfIdt idt = I(uint8_t(kind(random)), uint16_t(level(random)), specif(random), number(random));
        bool save = false;
        const uint32_t known = IdtCacheFind(cache, idt, save);
        const auto ref = reference.find(idt);
        if (ref != reference.end()) {
            ++found;
            ASSERT_EQ(known, ref->second.NewNumber) << step;
            ASSERT_EQ(save, ref->second.Save) << step;
            // Repeats are never inserted, which keeps the cache and the map the same size and
            // their positions comparable.
            continue;
        }
        ASSERT_EQ(known, 0u) << step;
        const int index = IdtCacheAdd(cache, idt);
        ++added;
        const auto placed = reference.emplace(idt, TRef{next, false}).first;
        // The distance counts the smaller keys in the map, which is the place the cache must have
        // chosen.
        ASSERT_EQ(index, int(std::distance(reference.begin(), placed))) << step;
        ASSERT_EQ(cache[index].NewNumber, static_cast<uint32_t>(idt.Number)) << step;
        ASSERT_FALSE(cache[index].Save) << step;
        // The importer gives the definition its destination number and
        // sometimes marks it.
        cache[index].NewNumber = next++;
        // About one entry in ten is marked, in the cache and the map alike, before another
        // insertion can move it.
        if (coin(random) == 0) {
            cache[index].Save = true;
            placed->second.Save = true;
        }
    }
    // Both paths were taken many times.
    EXPECT_GT(added, 5000);
    EXPECT_GT(found, 2000);
    // Must stop the test on a difference, as the loop below indexes the cache by the map's length.
    ASSERT_EQ(cache.size(), qsizetype(reference.size()));
    qsizetype i = 0;
    for (const auto& [idt, ref] : reference) {
        EXPECT_TRUE(SameGrfIdt(cache[i].OldIdt, idt)) << i;
        EXPECT_EQ(cache[i].NewNumber, ref.NewNumber) << i;
        EXPECT_EQ(cache[i].Save, ref.Save) << i;
        ++i;
    }
}

} // namespace

} // namespace importidtcachetest
