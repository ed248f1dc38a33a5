#include "kernel/base/HeapSort.h"

namespace {

// A max-heap built by sifting up, then taken apart from the end by sifting down.
template <typename Swap, typename Compare>
void heapSort(int count, Swap&& swap, Compare&& compare)
{
    if (count < 2)
        return;
    for (int k = 1; k < count; ++k) {
        int c = k;
        while (c > 0) {
            const int parent = (c - 1) / 2;
            if (compare(c, parent) <= 0)
                break;
            swap(c, parent);
            c = parent;
        }
    }
    for (int n = count - 1; n >= 1; --n) {
        swap(n, 0);
        int r = 0;
        bool stopped = false;
        while (2 * r + 2 < n) {
            const int l = 2 * r + 1;
            const int c = 2 * r + 2;
            if (compare(r, l) >= 0 && compare(r, c) >= 0) {
                stopped = true;
                break;
            }
            // On a tie between the children the right one goes up.
            const int chosen = compare(l, c) > 0 ? l : c;
            swap(r, chosen);
            r = chosen;
        }
        // Only the left child lies inside the heap.
        if (!stopped && 2 * r + 2 == n && compare(r, 2 * r + 1) < 0)
            swap(r, 2 * r + 1);
    }
}

template <typename Compare>
int sortedIndexOf(int count, Compare&& compare)
{
    if (count <= 0)
        return -1;
    int lo = 0;
    int hi = count - 1;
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
    heapSort(Count, Swap, Compare);
}

void HeapSort(void* P, void* Cookie, int Count, THeapSortSwap Swap, THeapSortCompare Compare)
{
    heapSort(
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
