/*
 * Gives the callback forms of sort and search one shared body each: the sorts hand their callbacks
 * to HeapSortWith, and the searches run one binary search.
 */
#include "kernel/base/HeapSort.h"

namespace {

template <typename Compare>
int sortedIndexOf(int count, Compare&& compare)
{
    if (count <= 0)
        return -1;
    int lo = 0;
    int hi = count - 1;
    // Stops at one or two positions left, never none, as m lies strictly between lo and hi. With
    // count 5 and a key above the item at 2, lo becomes 3 and hi stays 4, both tested below.
    while (lo + 1 < hi) {
        const int m = (lo + hi) / 2;
        const TValueRelationship r = compare(m);
        if (r == 0)
            return m;
        if (r < 0)
            lo = m + 1;
        else
            hi = m - 1;
    }
    if (compare(lo) == 0)
        return lo;
    if (compare(hi) == 0)
        return hi;
    return -1;
}

} // namespace

void HeapSort(int Count, const THeapSortSwapFunc& Swap, const THeapSortCompareFunc& Compare)
{
    HeapSortWith(Count, Swap, Compare);
}

void HeapSort(void* P, void* Cookie, int Count, THeapSortSwap Swap, THeapSortCompare Compare)
{
    HeapSortWith(
        Count, [&](int i, int j) { Swap(P, Cookie, i, j); },
        [&](int i, int j) { return Compare(P, Cookie, i, j); });
}

int SortedIndexOf(int Count, const THeapSortCompareKeyFunc& Compare)
{
    return sortedIndexOf(Count, Compare);
}

int SortedIndexOf(void* P, void* Cookie, int Count, THeapSortCompare2 Compare, const QVariant& Value)
{
    return sortedIndexOf(Count, [&](int i) { return Compare(P, Cookie, i, Value); });
}
