#pragma once
// Sorting and searching through index callbacks: the collection is never seen,
// only a comparer of positions and a swapper of positions, so that any list
// (arrays, lists of records, parallel arrays) sorts the same way.
#include <QVariant>

#include <functional>

// The relation of one item to another: only its sign counts.
using TValueRelationship = int;

// Plain callbacks: Data is the collection, Cookie any caller data, both
// handed through unchanged.
using THeapSortSwap = void (*)(void* Data, void* Cookie, int Ind1, int Ind2);
using THeapSortCompare = TValueRelationship (*)(void* Data, void* Cookie, int Ind1, int Ind2);
using THeapSortCompare2 = TValueRelationship (*)(void* Data, void* Cookie, int Ind, const QVariant& Value);

using THeapSortSwapFunc = std::function<void(int Ind1, int Ind2)>;
using THeapSortCompareFunc = std::function<TValueRelationship(int Ind1, int Ind2)>;
// The relation of the item at Ind to the sought key.
using THeapSortCompareKeyFunc = std::function<TValueRelationship(int Ind)>;

// Sorts positions 0 .. Count - 1 ascending by Compare, moving items only
// through Swap. Not stable: equal items may change their order.
void HeapSort(int Count, const THeapSortSwapFunc& Swap, const THeapSortCompareFunc& Compare);

// HeapSort with the callbacks inlined, for a sort in a loop that runs often:
// a max-heap built by sifting up, then taken apart from the end by sifting
// down.
template <typename Swap, typename Compare>
void HeapSortWith(int count, Swap&& swap, Compare&& compare)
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

void HeapSort(void* P, void* Cookie, int Count, THeapSortSwap Swap, THeapSortCompare Compare);

// A position of an ascending collection whose item compares equal to the key
// (any one of several equal ones), or -1.
int SortedIndexOf(int Count, const THeapSortCompareKeyFunc& Compare);
int SortedIndexOf(void* P, void* Cookie, int Count, THeapSortCompare2 Compare, const QVariant& Value);
