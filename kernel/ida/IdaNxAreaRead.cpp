// Reads by area of the embedded engine's tables: the store keeps a spatial
// index (an R*Tree over each record's group and rectangle) inside every
// transaction that writes the table, and the read chooses between it, the
// order index and a plain scan of the table by what its passes cover.
#include "kernel/ida/IdaNxTable.h"

#include <algorithm>
#include <limits>

namespace {

TSpatialIndexDesc EngineDesc(const TidaSpatialIndexDesc& D)
{
    TSpatialIndexDesc d;
    for (const TidaSpatialIndexDesc::TGroupTerm& t : D.Group)
        d.Group.push_back({t.Field, t.Factor});
    d.X1 = D.X1;
    d.Y1 = D.Y1;
    d.X2 = D.X2;
    d.Y2 = D.Y2;
    d.Offset = D.Offset;
    return d;
}

qint64 GroupOf(const TidaSpatialIndexDesc& D, const TidaAreaPass& P)
{
    qint64 g = 0;
    for (int i = 0; i < D.Group.size() && i < P.Group.size(); ++i)
        g += D.Group[i].Factor * P.Group[i];
    return g;
}

} // namespace

bool TidaNexusTable::AreaReadOpen(const TidaAreaRead& Read)
{
    if (!CheckOpen())
        return false;
    if (Read.Passes.empty())
        return SetError(TIdaError(idaError));
    const bool narrow = std::all_of(Read.Passes.begin(), Read.Passes.end(),
                                    [](const TidaAreaPass& p) { return p.Narrow; });
    const bool most = std::all_of(Read.Passes.begin(), Read.Passes.end(),
                                  [](const TidaAreaPass& p) { return p.Most; });
    // Narrow passes take their candidates from the spatial index: one
    // condition over the range of their groups and the union of their areas
    // (the passes' own conditions then select the rows exactly).
    QString spatial;
    if (narrow) {
        TEngineDatabase::TSpatialArea all{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(),
                                          std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(),
                                          std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min()};
        for (const TidaAreaPass& p : Read.Passes) {
            const qint64 g = GroupOf(Read.Spatial, p);
            all = {std::min(all.Group1, g), std::max(all.Group2, g), std::min(all.X1, p.X1),
                   std::min(all.Y1, p.Y1),  std::max(all.X2, p.X2),  std::max(all.Y2, p.Y2)};
        }
        QStringList out;
        if (NxDatabase().GetEngineDatabase().SpatialConditions(FName, FPassword, {all}, Read.Spatial.Offset, out) ==
                nxOK &&
            out.size() == 1)
            spatial = out[0];
    }
    // A plain scan of the table in the store's own order reads each page
    // once, where a walk along an index looks every record up on its own,
    // in no order of the store: for a read of most of the table, when the
    // order is free.
    const bool scan = Read.Order == aoStore && most && spatial.isEmpty();
    // The group fields compared as expressions (+0) serve from no index:
    // with the spatial index's candidates the store starts from those few
    // instead of walking the order index through every record of the group,
    // and a plain scan stays a scan. Without either the walk along the order
    // index, whose leading fields are the group, serves best. The rows are
    // the same in every form.
    QString condition = IdaAreaCondition(Read, spatial.isEmpty() && !scan ? QString() : QStringLiteral("+0"));
    if (!spatial.isEmpty())
        condition = QLatin1Char('(') + condition + QStringLiteral(") and ") + spatial;
    // An order left free follows the spatial index's candidates or the
    // table itself; the primary index gives a group's rows in about the
    // order they were written, which is the store's order near enough.
    if (scan || (Read.Order == aoStore && !spatial.isEmpty()))
        SetActiveIndex(QString());
    else if (Read.Order == aoStore)
        ActivatePrimaryIndex();
    else
        SetActiveIndex(Read.OrderIndex);
    // The read sees one state of the store from its first batch to its
    // last: the store's statement then goes on from batch to batch where it
    // stopped, instead of running the read's query again for each batch
    // (for a read through the spatial index, all its candidates and their
    // sort each time). A write in between ends that, and the next batch
    // asks the store again.
    FAreaSnapshot = HoldReadSnapshot();
    if (AreaReadStart(condition, Read))
        return true;
    FAreaSnapshot.reset();
    return false;
}

void TidaNexusTable::AreaReadClose()
{
    TidaTable::AreaReadClose();
    FAreaSnapshot.reset();
}

bool TidaNexusTable::SpatialIndexEnsure(const TidaSpatialIndexDesc& Desc)
{
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    return EngineAnswer(NxDatabase().GetEngineDatabase().SpatialIndexEnsure(FName, FPassword, EngineDesc(Desc)));
}

bool TidaNexusTable::SpatialIndexDefer()
{
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    return EngineAnswer(NxDatabase().GetEngineDatabase().SpatialIndexDefer(FName, FPassword));
}

bool TidaNexusTable::ChangeTimeDefer()
{
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    bool deferred = false;
    return EngineAnswer(NxDatabase().GetEngineDatabase().ChangeTimeDefer(FName, FPassword, deferred)) && deferred;
}

bool TidaNexusTable::ChangeTimeRestore()
{
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    return EngineAnswer(NxDatabase().GetEngineDatabase().ChangeTimeRestore(FName, FPassword));
}

bool TidaNexusTable::SpatialIndexRows(const TidaSpatialIndexDesc& Desc, TidaSpatialIndexRows& Rows)
{
    Rows.clear();
    if (!CheckOpen())
        return false;
    FLastError = TIdaError();
    return EngineAnswer(NxDatabase().GetEngineDatabase().SpatialIndexRows(FName, FPassword, Desc.Offset, Rows));
}
