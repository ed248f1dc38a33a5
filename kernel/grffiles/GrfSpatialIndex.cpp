/*
 * Describes, makes and reads the spatial index over a graphic file table's kind, level and
 * rectangle. One shared description serves both making the index and listing its rows. For bulk
 * writes the guard types put off its upkeep when constructed, and Restore must run before the
 * commit.
 */
#include "kernel/grffiles/GrfSpatialIndex.h"

#include "kernel/ida/IdaBulkFill.h"

#include <algorithm>

const TidaSpatialIndexDesc& GrfRectIndexDesc()
{
    // Kind 2 with Level 3 gives the group 2 * 65536 + 3 = 131075; the factors must agree with
    // GrfRectIndexGroup.
    static const TidaSpatialIndexDesc d{{{QStringLiteral("Kind"), 65536}, {QStringLiteral("Level"), 1}},
                                        QStringLiteral("RectX1"),
                                        QStringLiteral("RectY1"),
                                        QStringLiteral("RectX2"),
                                        QStringLiteral("RectY2"),
                                        GrfRectIndexOffset};
    return d;
}

bool EnsureGrfRectIndex(IidaTable& Table)
{
    return Table.SpatialIndexEnsure(GrfRectIndexDesc());
}

TGrfRectIndexDeferral::TGrfRectIndexDeferral(const IidaDataSourcePtr& Table)
    : FTable(std::dynamic_pointer_cast<IidaTable>(Table))
{
    IidaBulkFillTarget* const bulk = FTable ? IdaBulkFillTarget(*FTable) : nullptr;
    FDeferred = bulk && bulk->SpatialIndexDefer();
}

bool TGrfRectIndexDeferral::Restore()
{
    if (!FDeferred)
        return true;
    // Cleared first, so a second call returns true without touching the table.
    FDeferred = false;
    return EnsureGrfRectIndex(*FTable);
}

TGrfBulkFill::TGrfBulkFill(const IidaDataSourcePtr& Table, qint64 Incoming)
{
    if (!Table || Incoming <= 0 || !IdaBulkFillTarget(*Table) || Table->GetRecordCount() > Incoming)
        return;
    FStamps.emplace(Table.get());
    FRect.emplace(Table);
}

bool TGrfBulkFill::Restore()
{
    // When the stamping fails to come back the index is not attempted; both guards are dropped
    // either way.
    const bool ok = (!FStamps || FStamps->Restore()) && (!FRect || FRect->Restore());
    FStamps.reset();
    FRect.reset();
    return ok;
}

bool GrfRectIndexRows(IidaTable& Table, TidaSpatialIndexRows& Rows)
{
    return Table.SpatialIndexRows(GrfRectIndexDesc(), Rows);
}

bool GrfRectCoversLittle(const TMapRectF& R, const TMapRectF& Extent)
{
    const double w = Extent.P2.X - Extent.P1.X, h = Extent.P2.Y - Extent.P1.Y;
    if (!(w > 0 && h > 0))
        return false;
    // In a 100 by 100 extent an overlap of 40 by 50 (2000) is little, one of 50 by 50 (2500) is
    // not. The signs are tested because two negative sides would multiply to a positive area.
    const double iw = std::min(R.P2.X, Extent.P2.X) - std::max(R.P1.X, Extent.P1.X);
    const double ih = std::min(R.P2.Y, Extent.P2.Y) - std::max(R.P1.Y, Extent.P1.Y);
    // Less than a quarter of the extent.
    return iw <= 0 || ih <= 0 || iw * ih < 0.25 * w * h;
}
