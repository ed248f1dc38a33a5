#include "kernel/grffiles/GrfSpatialIndex.h"

const TidaSpatialIndexDesc& GrfRectIndexDesc()
{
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

bool GrfRectIndexRows(IidaTable& Table, TidaSpatialIndexRows& Rows)
{
    return Table.SpatialIndexRows(GrfRectIndexDesc(), Rows);
}
