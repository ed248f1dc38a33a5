#pragma once
#include "kernel/ida/IdaIntf.h"

// A write transaction of the table's database: rolled back unless committed.
class TWriteTransaction
{
public:
    explicit TWriteTransaction(const IidaTablePtr& Table) : TWriteTransaction(Table->GetDatabase()) {}
    // A transaction of the database itself, over all its tables.
    explicit TWriteTransaction(const IidaDatabasePtr& Db) : FDb(Db) { FStarted = FDb && FDb->TransactionStart(false); }
    ~TWriteTransaction()
    {
        if (FStarted)
            FDb->TransactionRollback();
    }
    TWriteTransaction(const TWriteTransaction&) = delete;
    TWriteTransaction& operator=(const TWriteTransaction&) = delete;
    bool Started() const { return FStarted; }
    // A commit that fails is rolled back; Why, when given, takes the
    // database's reason first, as the rollback answers for itself.
    bool Commit(QString* Why = nullptr)
    {
        if (!FStarted)
            return false;
        FStarted = false;
        if (FDb->TransactionCommit())
            return true;
        if (Why)
            *Why = FDb->GetLastErrorText();
        FDb->TransactionRollback();
        return false;
    }

private:
    IidaDatabasePtr FDb;
    bool FStarted = false;
};

// Whether a transaction of Db still takes writes: false once the store gave
// up the running one after a failure (it refuses even a save point then,
// which, taken, undoes nothing); true when none runs.
inline bool TransactionStands(const IidaDatabasePtr& Db)
{
    const TWriteTransaction probe(Db);
    return probe.Started();
}
