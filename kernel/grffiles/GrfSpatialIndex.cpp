#include "kernel/grffiles/GrfSpatialIndex.h"

#include "kernel/ida/IdaNxDriver.h"

namespace {

TEngineDatabase* EngineOf(const IidaDatabasePtr& Database)
{
    auto* nx = dynamic_cast<TidaNexusDatabase*>(Database.get());
    return nx ? &nx->GetEngineDatabase() : nullptr;
}

} // namespace

bool EnsureGrfRectIndex(const IidaDatabasePtr& Database, const QString& Table, const QString& Password)
{
    TEngineDatabase* db = EngineOf(Database);
    if (!db)
        return true;
    TSpatialIndexDesc d;
    d.Group = {{QStringLiteral("Kind"), 65536}, {QStringLiteral("Level"), 1}};
    d.X1 = QStringLiteral("RectX1");
    d.Y1 = QStringLiteral("RectY1");
    d.X2 = QStringLiteral("RectX2");
    d.Y2 = QStringLiteral("RectY2");
    d.Offset = GrfRectIndexOffset;
    return db->SpatialIndexEnsure(Table, Password, d) == nxOK;
}

bool GrfRectIndexRows(const IidaDatabasePtr& Database, const QString& Table, const QString& Password,
                      std::vector<std::array<qint64, 6>>& Rows)
{
    TEngineDatabase* db = EngineOf(Database);
    return db && db->SpatialIndexRows(Table, Password, GrfRectIndexOffset, Rows) == nxOK;
}
