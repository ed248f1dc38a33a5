#pragma once
// Reads by area: the records of a table whose rectangle (four fields of the
// record) meets an area, group by group, where a group is the records with
// given values in a few leading fields (a graphic file's kind and level).
// The table answers them with what its store has: a spatial index for a
// small area, a walk along an index, or a plain scan of the store for an
// area that holds most of the table. The rows a read gives are the same
// whichever way it goes; their order is the one the read asks for.
#include "kernel/ida/IdaTypes.h"

#include <QList>
#include <QString>

#include <array>
#include <vector>

// A table's spatial index: per record its group (the sum of each group
// field's value times its factor) and its rectangle, each coordinate held as
// value - Offset.
struct TidaSpatialIndexDesc
{
    struct TGroupTerm
    {
        QString Field;
        qint64 Factor = 1;
    };
    QList<TGroupTerm> Group;
    QString X1, Y1, X2, Y2;
    qint64 Offset = 0;
};

// One group of a read and the area its rectangles must meet (edges count),
// in stored units.
struct TidaAreaPass
{
    // The value of each group field of the description, in its order.
    QList<qint64> Group;
    qint64 X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    // The area covers little of the group's records: candidates from the
    // spatial index cost less than a walk through the group.
    bool Narrow = false;
    // The group's records in the area are a large share of the table's:
    // when the order is free, a plain scan of the store costs less than a
    // walk along an index that looks every record up on its own.
    bool Most = false;
};

enum TidaAreaOrder : uint8_t {
    // Group by group in the order of the passes' index (OrderIndex), within
    // a group in that index's order.
    aoIndex,
    // Within a group in whatever order the store gives them cheapest.
    aoStore
};

// A read by area: all its passes through one statement.
struct TidaAreaRead
{
    TidaSpatialIndexDesc Spatial;
    // The index whose leading fields are the group fields; aoIndex gives the
    // rows in its order.
    QString OrderIndex;
    TidaAreaOrder Order = aoIndex;
    std::vector<TidaAreaPass> Passes;
    // A further condition in the system's SQL dialect, or empty.
    QString Filter;
    TidaTableReadingDirection Direction = rdForward;
};

// The rows of the spatial index (record key, group, x1, y1, x2, y2), ordered
// by record key; for checking it against its table.
using TidaSpatialIndexRows = std::vector<std::array<qint64, 6>>;

// The condition that selects a pass's records by their fields alone, as any
// driver evaluates it: each group field equal to its value (GroupSuffix
// written after the field's name) and the rectangle meeting the area.
QString IdaAreaPassCondition(const TidaAreaRead& Read, const TidaAreaPass& Pass,
                             const QString& GroupSuffix = QString());
// The passes' conditions joined: a record of any of them.
QString IdaAreaCondition(const TidaAreaRead& Read, const QString& GroupSuffix = QString());
