/*
 * Checks the heap sort and the binary search, which know positions but not the data. The caller
 * passes a count and callbacks: the sort asks for the sign of a comparison of two positions and
 * for their exchange, and the search asks how the item at one position relates to the wanted key.
 * Results are compared with the standard library on random data and with small cases worked out by
 * hand. Both routines are also tested in a form that takes plain function pointers with a data
 * pointer and a cookie.
 */
#include "kernel/base/HeapSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace heapsorttest {

namespace {

// Takes the vector by value, so the caller's data stays as it was. The callbacks refer to this
// local copy, which is sorted in place and then returned.
std::vector<int> heapSorted(std::vector<int> v, int* swaps = nullptr)
{
    int n = 0;
    HeapSort(
        static_cast<int>(v.size()),
        [&](int i, int j) {
            std::swap(v[i], v[j]);
            ++n;
        },
        [&](int i, int j) { return v[i] < v[j] ? -1 : (v[i] > v[j] ? 1 : 0); });
    if (swaps)
        *swaps = n;
    return v;
}

TEST(HeapSort, SmallCases)
{
    EXPECT_EQ(heapSorted({1, 2, 3, 2, 1}), (std::vector<int>{1, 1, 2, 2, 3}));
    EXPECT_EQ(heapSorted({2, 1}), (std::vector<int>{1, 2}));
    EXPECT_EQ(heapSorted({7}), (std::vector<int>{7}));
}

TEST(HeapSort, EmptyOrSingleCollectionCallsNothing)
{
    // A negative count is treated like an empty collection. One counter serves both callbacks, so
    // a stray comparison fails the test as well as a stray swap.
    for (int count : {-1, 0, 1}) {
        int calls = 0;
        HeapSort(
            count, [&](int, int) { ++calls; },
            [&](int, int) {
                ++calls;
                return 0;
            });
        EXPECT_EQ(calls, 0) << count;
    }
}

TEST(HeapSort, RandomDataMatchesStdSort)
{
    // A fixed seed gives the same numbers on each run, so a failing round can be repeated.
    std::mt19937 rng(20261214);
    for (int round = 0; round < 300; ++round) {
        // Sizes run from 0 to 199, so empty and single-item vectors can occur among the random
        // ones too.
        const int n = static_cast<int>(rng() % 200);
        // Narrow ranges give many equal keys, wide ones few.
        const int range = round % 3 == 0 ? 5 : 1000000;
        // Subtracting half the range after the cast to int brings in negative values: a range of 5
        // gives -2 to 2, and a range of 1000000 gives -500000 to 499999.
        std::vector<int> v(n);
        for (int& x : v)
            x = static_cast<int>(rng() % range) - range / 2;
        std::vector<int> expected = v;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(heapSorted(v), expected) << "round " << round;
    }
}

// Not stable: equal keys keep no particular order. Two equal items even
// change places, since the largest is always swapped to the end.
TEST(HeapSort, EqualItemsMayChangeOrder)
{
    std::vector<std::pair<int, char>> v = {{1, 'a'}, {1, 'b'}};
    // The comparison sees just the number, so both items are equal to it and the letter reveals
    // that they moved.
    HeapSort(
        2, [&](int i, int j) { std::swap(v[i], v[j]); },
        [&](int i, int j) { return v[i].first - v[j].first; });
    EXPECT_EQ(v, (std::vector<std::pair<int, char>>{{1, 'b'}, {1, 'a'}}));
}

TEST(HeapSort, RandomRecordsKeepEveryItem)
{
    std::mt19937 rng(99);
    for (int round = 0; round < 100; ++round) {
        std::vector<std::pair<int, int>> v(rng() % 150);
        // The second member is the original position, which makes each record unique even when its
        // key repeats.
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = {static_cast<int>(rng() % 10), static_cast<int>(i)};
        auto expected = v;
        // Gives the expected order of the keys. Equal keys may come out of the heap sort in
        // another order, so the records themselves can't be compared yet.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        HeapSort(
            static_cast<int>(v.size()), [&](int i, int j) { std::swap(v[i], v[j]); },
            [&](int i, int j) { return v[i].first - v[j].first; });
        // Keys in order; the items of each key are the same, in any order.
        for (size_t i = 0; i < v.size(); ++i)
            ASSERT_EQ(v[i].first, expected[i].first);
        // Sorting whole pairs puts the records of each key in order of their original position.
        // After that, equality proves that no record was lost or doubled by the swaps.
        std::sort(v.begin(), v.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(v, expected);
    }
}

// The callback returns values far from -1 and 1, for example (50 - -300) * 1000 = 350000. The sort
// must look at the sign and not at the size.
TEST(HeapSort, CompareOnlyBySign)
{
    std::vector<int> v = {50, -300, 7, 1000, 0};
    HeapSort(
        5, [&](int i, int j) { std::swap(v[i], v[j]); }, [&](int i, int j) { return (v[i] - v[j]) * 1000; });
    EXPECT_EQ(v, (std::vector<int>{-300, 0, 7, 50, 1000}));
}

// Parallel arrays sort together, since only positions move.
struct TPair
{
    std::vector<int> keys;
    std::vector<char> tags;
};

// Both arrays must be exchanged in the same call, or keys and tags would drift apart. The cookie
// is dereferenced as an int counter, so a null cookie can't be used with this callback.
void pairSwap(void* data, void* cookie, int i, int j)
{
    auto* p = static_cast<TPair*>(data);
    std::swap(p->keys[i], p->keys[j]);
    std::swap(p->tags[i], p->tags[j]);
    ++*static_cast<int*>(cookie);
}

TValueRelationship pairCompare(void* data, void*, int i, int j)
{
    auto* p = static_cast<TPair*>(data);
    return p->keys[i] - p->keys[j];
}

// The item stands on the left: a negative result means that it lies before the wanted value.
// Turning the subtraction round would send the search the wrong way.
TValueRelationship keyCompare(void* data, void*, int i, const QVariant& value)
{
    return static_cast<TPair*>(data)->keys[i] - value.toInt();
}

TEST(HeapSort, PlainCallbacksGetDataAndCookie)
{
    TPair p{{30, 10, 20, 40}, {'c', 'a', 'b', 'd'}};
    int swaps = 0;
    HeapSort(&p, &swaps, 4, pairSwap, pairCompare);
    EXPECT_EQ(p.keys, (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(p.tags, (std::vector<char>{'a', 'b', 'c', 'd'}));
    EXPECT_GT(swaps, 0);
    // keyCompare ignores its cookie, so null will do here. The search needs the order made by the
    // sort above: 30 is then at position 2, while 31 would fall between 30 and 40 and gives -1.
    EXPECT_EQ(SortedIndexOf(&p, nullptr, 4, keyCompare, QVariant(30)), 2);
    EXPECT_EQ(SortedIndexOf(&p, nullptr, 4, keyCompare, QVariant(31)), -1);
}

// Wraps the search for a plain vector, which must already be sorted in ascending order.
int find(const std::vector<int>& v, int key)
{
    return SortedIndexOf(static_cast<int>(v.size()), [&](int i) { return v[i] < key ? -1 : (v[i] > key ? 1 : 0); });
}

// Covers hits at both ends and in the middle, misses below, between and above the items, and
// collections of no item and one item.
TEST(SortedIndexOf, Cases)
{
    const std::vector<int> v = {1, 3, 5, 7};
    EXPECT_EQ(find(v, 5), 2);
    EXPECT_EQ(find(v, 4), -1);
    EXPECT_EQ(find(v, 1), 0);
    EXPECT_EQ(find(v, 7), 3);
    EXPECT_EQ(find(v, 0), -1);
    EXPECT_EQ(find(v, 8), -1);
    EXPECT_EQ(find({}, 1), -1);
    EXPECT_EQ(find({9}, 9), 0);
    EXPECT_EQ(find({9}, 8), -1);
}

TEST(SortedIndexOf, FindsEveryKeyOfRandomSortedData)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<int> v(rng() % 60);
        for (int& x : v)
            x = static_cast<int>(rng() % 100);
        std::sort(v.begin(), v.end());
        // Values lie between 0 and 99, so keys -1 and 100 are certain misses on either side.
        for (int key = -1; key <= 100; ++key) {
            const int i = find(v, key);
            const bool present = std::binary_search(v.begin(), v.end(), key);
            if (present) {
                // Must stop the test on failure, because the next line would otherwise index the
                // vector with -1.
                ASSERT_GE(i, 0);
                // Keys may repeat, and the test leaves open which of the equal items is found. It
                // therefore compares the value and not the position.
                EXPECT_EQ(v[i], key);
            } else {
                EXPECT_EQ(i, -1);
            }
        }
    }
}

} // namespace

} // namespace heapsorttest
