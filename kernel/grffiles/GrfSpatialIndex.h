#pragma once
// The spatial index of a graphic file's table: per row the group
// Kind * 65536 + Level and the row's rectangle (RectX1..RectY2, unsigned
// thousandths of a metre, held by the index as value - 2^31, which is exact
// for every one of them). The store keeps it inside every transaction that
// writes the table; it is made with the table and, for tables made before
// (or whose index the store keeps in an earlier form), when the table is
// opened.
#include "kernel/ida/IdaIntf.h"

#include <array>
#include <vector>

inline constexpr qint64 GrfRectIndexOffset = qint64(1) << 31;

inline qint64 GrfRectIndexGroup(uint8_t Kind, uint16_t Level)
{
    return qint64(Kind) * 65536 + Level;
}

// Makes the index of the table when it lacks it; false when the engine
// refused. A database not of the engine in this process (a remote one) is
// left to the process that serves it, and a read-only one keeps what it has.
bool EnsureGrfRectIndex(const IidaDatabasePtr& Database, const QString& Table, const QString& Password);

// The index's rows (row key, group, x1, y1, x2, y2), ordered by row key.
bool GrfRectIndexRows(const IidaDatabasePtr& Database, const QString& Table, const QString& Password,
                      std::vector<std::array<qint64, 6>>& Rows);
