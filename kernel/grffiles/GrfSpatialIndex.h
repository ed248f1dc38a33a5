#pragma once
// The spatial index of a graphic file's table: per row the group
// Kind * 65536 + Level and the row's rectangle (RectX1..RectY2, unsigned
// thousandths of a metre, held by the index as value - 2^31, which is exact
// for every one of them). The store keeps it inside every transaction that
// writes the table; it is made with the table and, for tables made before
// (or whose index the store keeps in an earlier form), when the table is
// opened.
#include "kernel/base/MapTypes.h"
#include "kernel/ida/IdaBulkFill.h"
#include "kernel/ida/IdaIntf.h"

#include <array>
#include <optional>
#include <vector>

inline constexpr qint64 GrfRectIndexOffset = qint64(1) << 31;

inline qint64 GrfRectIndexGroup(uint8_t Kind, uint16_t Level)
{
    return qint64(Kind) * 65536 + Level;
}

// The description of the index, as the table's reads by area give it.
const TidaSpatialIndexDesc& GrfRectIndexDesc();

// Whether the rectangle R covers a small part of the extent of a kind and
// level's objects, so that the spatial index yields few of them and serves
// a read of them by area better than a walk through them.
bool GrfRectCoversLittle(const TMapRectF& R, const TMapRectF& Extent);

// Makes the index of the table when it lacks it; false when the store
// refused. A store that keeps no spatial index (or a remote one, whose
// serving process keeps it) has nothing to make, and a read-only one keeps
// what it has.
bool EnsureGrfRectIndex(IidaTable& Table);

// A bulk write of a graphic file's table inside its database's
// transaction: the index goes while the rows come in, and Restore puts
// them all in it in one pass before the transaction commits (a rollback
// gives the old index back by itself). A store that cannot defer its
// index keeps it row by row.
class TGrfRectIndexDeferral
{
public:
    explicit TGrfRectIndexDeferral(const IidaDataSourcePtr& Table);
    TGrfRectIndexDeferral(const TGrfRectIndexDeferral&) = delete;
    TGrfRectIndexDeferral& operator=(const TGrfRectIndexDeferral&) = delete;
    // False when the store refused to make the index: the caller rolls back.
    bool Restore();

private:
    IidaTablePtr FTable;
    bool FDeferred = false;
};

// A bulk write of Incoming objects into a graphic file's table inside its
// database's transaction. Where the table holds no more rows than come, the
// spatial index and the stamping of the table's change time wait for
// Restore, which packs the index once over all the rows and stamps the table
// once: inserting each new rectangle into a tree that grows with the run
// costs a search and splits of its nodes, and the stamping a look-up, for
// every row. Into a larger table the rows go into the index as they come
// (Restore then has nothing to do). A read by area meanwhile finds the rows
// through the table's order instead of the spatial index: the same rows. A
// rollback gives everything back as it was.
class TGrfBulkFill
{
public:
    TGrfBulkFill(const IidaDataSourcePtr& Table, qint64 Incoming);
    TGrfBulkFill(const TGrfBulkFill&) = delete;
    TGrfBulkFill& operator=(const TGrfBulkFill&) = delete;
    // False when the store refused to make the index or the stamping again:
    // the caller rolls back.
    bool Restore();

private:
    std::optional<TidaChangeTimeDeferral> FStamps;
    std::optional<TGrfRectIndexDeferral> FRect;
};

// The index's rows (row key, group, x1, y1, x2, y2), ordered by row key.
bool GrfRectIndexRows(IidaTable& Table, TidaSpatialIndexRows& Rows);
