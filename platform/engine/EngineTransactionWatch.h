#pragma once
#include <functional>

// What state that follows a store's transaction hears of it: a copy of
// something stored that is kept in memory while a transaction runs, written
// once before the transaction commits, and put back as it was whenever a
// level it changed is rolled back.
struct TTransactionWatch
{
    // Before the transaction itself commits, still inside it: the place to
    // write what was kept. False refuses the commit (it is rolled back).
    std::function<bool()> Committing;
    // A level ended (1: the transaction, deeper: its save points): committed
    // into the level around it, or rolled back with everything written in
    // it. After level 1 ends the store forgets the watch.
    std::function<void(int Level, bool Committed)> Ended;
};
