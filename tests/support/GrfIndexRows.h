#pragma once
// The spatial index of a graphic file against its rows: each row as the
// index must hold it (the group and the least and greatest value of each
// axis of its rectangle) and the index's entries as the store keeps them,
// both sorted, so that the two compare as they are.
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/GrfSpatialIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace karbo::test {

using TGrfIndexRows = std::vector<std::array<qint64, 5>>;

inline TGrfIndexRows GrfIndexByTheRows(const IGrfFilePtr& File)
{
    TGrfIndexRows out;
    const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
    EXPECT_TRUE(table);
    if (!table)
        return out;
    std::vector<char> row(size_t(table->GetRecordSize()), 0);
    for (bool more = table->First(); more; more = table->Next()) {
        EXPECT_TRUE(table->RecordRead(row.data(), false));
        const TGrfFileRec r = TGrfFile::RowToRec(*table, row.data());
        const qint64 x1 = uint32_t(r.Rect.P1.X), y1 = uint32_t(r.Rect.P1.Y), x2 = uint32_t(r.Rect.P2.X),
                     y2 = uint32_t(r.Rect.P2.Y);
        out.push_back({GrfRectIndexGroup(r.Idt.Kind, r.Idt.Level), std::min(x1, x2), std::min(y1, y2),
                       std::max(x1, x2), std::max(y1, y2)});
        table->RecordNull(row.data());
    }
    std::sort(out.begin(), out.end());
    return out;
}

inline TGrfIndexRows GrfIndexAsStored(const IGrfFilePtr& File)
{
    TGrfIndexRows out;
    const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
    TidaSpatialIndexRows rows;
    EXPECT_TRUE(table && GrfRectIndexRows(*table, rows));
    for (const auto& r : rows)
        out.push_back({r[1], r[2], r[3], r[4], r[5]});
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace karbo::test
