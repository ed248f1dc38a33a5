#pragma once
// A bulk fill of a table inside a transaction: its indexes that admit
// duplicates go while the rows come in and are made again once, each sorted
// in one pass, where adding the rows to every index row by row costs a
// search of each index per row. The unique indexes stay, so that a row that
// would break one is refused as it comes.
#include "kernel/ida/IdaIntf.h"

// A table whose indexes can wait for the end of a bulk fill.
class IidaBulkFillTarget
{
public:
    virtual ~IidaBulkFillTarget() = default;
    // Drops the table's indexes that admit duplicates until IndexesRebuild;
    // only inside a transaction of the table's database, whose rollback
    // gives them back. False when the store refused (all indexes then stay).
    virtual bool IndexesDefer() = 0;
    // Makes those indexes again over the table's rows; false when the store
    // refused (none is made): the caller then rolls the transaction back.
    virtual bool IndexesRebuild() = 0;
    // Drops the table's spatial index until SpatialIndexEnsure puts the
    // rows in it in one pass; only inside a transaction of the table's
    // database, whose rollback gives it back. False when the store refused
    // (the index then stays).
    virtual bool SpatialIndexDefer() = 0;
    // Drops the stamping of the table's change time that each row written
    // runs, until ChangeTimeRestore stamps the table once; only inside a
    // transaction of the table's database, whose rollback gives it back.
    // False when nothing was dropped (the store stamps as before, and
    // nothing needs restoring).
    virtual bool ChangeTimeDefer() { return false; }
    // Makes the stamping again, as it was, and stamps the table once; false
    // when the store refused: the caller then rolls the transaction back.
    virtual bool ChangeTimeRestore() { return true; }
};

// The table's bulk fill, or null when its store keeps the indexes row by row.
inline IidaBulkFillTarget* IdaBulkFillTarget(IidaDataSource& Table)
{
    return dynamic_cast<IidaBulkFillTarget*>(&Table);
}

// The change-time stamping of a table held while a bulk fill writes its rows
// and stamped once by Restore (a rollback without Restore gives it back).
class TidaChangeTimeDeferral
{
public:
    explicit TidaChangeTimeDeferral(IidaDataSource* Table)
        : FBulk(Table ? IdaBulkFillTarget(*Table) : nullptr), FHeld(FBulk && FBulk->ChangeTimeDefer())
    {
    }
    TidaChangeTimeDeferral(const TidaChangeTimeDeferral&) = delete;
    TidaChangeTimeDeferral& operator=(const TidaChangeTimeDeferral&) = delete;
    bool Held() const { return FHeld; }
    // False when the stamping was not made again.
    bool Restore()
    {
        if (!FHeld)
            return true;
        FHeld = false;
        return FBulk->ChangeTimeRestore();
    }

private:
    IidaBulkFillTarget* FBulk;
    bool FHeld;
};

