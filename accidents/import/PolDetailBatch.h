#pragma once
// TPolDetailBatch: the detail rows that a police import adds to a detail
// table that began empty, held until they go in together: a few statements
// of many rows each and one save point for all of them, where a row written
// alone costs a statement and a save point of its own (the store's
// change-time trigger makes every statement keep a statement journal).
//
// Whoever holds a batch writes it (Flush) before anything reads or rewrites
// the same table, and before the run's transaction ends.
//
// A batch that the store refuses goes in again row by row, as rows written
// alone would have gone: every row the store refuses is handed to Refused,
// and the rows numbered after it in its group (the pedestrians of an
// accident, the persons of an accident's vehicle: numbered by counting the
// rows written) take the numbers down by one, so that a refused row leaves
// its number to the next one. A vehicle keeps the number it was given.
// Main thread only.
#include "accidents/data/NehodaPol.h"

#include <cstdint>
#include <functional>
#include <vector>

class TPolDetailBatch
{
public:
    // A refused row and its group; Refused may raise, which drops the rest.
    using TRefused = std::function<void(const TSouborPolRow& Row, int64_t Group)>;

    // The rows a batch holds before it writes them itself: as many as the
    // store's statements of many rows carry a few times over, so that a
    // refused batch costs little to write again row by row.
    static constexpr int Capacity = 250;

    // The batch writes into Table (null: none, nothing is held); rows held
    // for another table are dropped.
    void Reset(const INehodaPolPtr& Table);
    bool Active() const { return FTable != nullptr; }
    bool Empty() const { return FRows.empty(); }
    bool Full() const { return int(FRows.size()) >= Capacity; }
    // Holds Row, whose key the caller knows is neither in the table nor
    // held, in Group.
    void Add(TSouborPolRow&& Row, int64_t Group);
    // Writes what is held; the batch is empty afterwards, whatever the
    // answer. False when the store itself failed (a full disk, a lost lock):
    // nothing of the batch was written and the table's last error says why.
    bool Flush(const TRefused& Refused);

private:
    INehodaPolPtr FTable;
    TSouborPolRows FRows;
    std::vector<int64_t> FGroups;
};
