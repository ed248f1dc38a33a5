/*
 * Turns a read by area into a text condition on the group and rectangle fields and runs it as a
 * named filter over the table. AreaReadOpen chooses the index, AreaReadStart applies the filter
 * and goes to the starting end, and AreaReadClose drops the range and the filter and returns to
 * the primary index.
 */
#include "kernel/ida/IdaAreaRead.h"

#include "kernel/ida/IdaTable.h"

#include <QStringList>

#include <limits>

const QString TidaTable::AreaFilterName = QStringLiteral("Area");

QString IdaAreaPassCondition(const TidaAreaRead& Read, const TidaAreaPass& Pass, const QString& GroupSuffix)
{
    QStringList terms;
    const TidaSpatialIndexDesc& d = Read.Spatial;
    for (int i = 0; i < d.Group.size() && i < Pass.Group.size(); ++i)
        terms << QStringLiteral("(%1%2=%3)").arg(d.Group[i].Field, GroupSuffix).arg(Pass.Group[i]);
    // A side of the area left open (the least or the greatest number)
    // tests nothing: every stored rectangle lies on its inner side.
    constexpr qint64 Least = std::numeric_limits<qint64>::min(), Greatest = std::numeric_limits<qint64>::max();
    // A rectangle meets the area when its far edge is not before the area's near edge and the
    // reverse. For an area with Y from 10 to 20, a record from 5 to 10 passes (10>=10, 5<=20) and
    // one from 21 to 30 fails (21<=20).
    if (Pass.Y1 != Least)
        terms << QStringLiteral("(%1>=%2)").arg(d.Y2).arg(Pass.Y1);
    if (Pass.Y2 != Greatest)
        terms << QStringLiteral("(%1<=%2)").arg(d.Y1).arg(Pass.Y2);
    if (Pass.X1 != Least)
        terms << QStringLiteral("(%1>=%2)").arg(d.X2).arg(Pass.X1);
    if (Pass.X2 != Greatest)
        terms << QStringLiteral("(%1<=%2)").arg(d.X1).arg(Pass.X2);
    // With no group fields and all four sides open there is still a valid condition, which callers
    // can put in brackets.
    if (terms.isEmpty())
        return QStringLiteral("1=1");
    return terms.join(QStringLiteral(" and "));
}

QString IdaAreaCondition(const TidaAreaRead& Read, const QString& GroupSuffix)
{
    if (Read.Passes.size() == 1)
        return IdaAreaPassCondition(Read, Read.Passes.front(), GroupSuffix);
    QStringList passes;
    for (const TidaAreaPass& p : Read.Passes)
        passes << QLatin1Char('(') + IdaAreaPassCondition(Read, p, GroupSuffix) + QLatin1Char(')');
    return passes.join(QStringLiteral(" or "));
}

bool TidaTable::AreaReadOpen(const TidaAreaRead& Read)
{
    if (Read.Passes.empty())
        return SetError(TIdaError(idaError));
    // A driver without a cheaper order gives the index's order for both.
    SetActiveIndex(Read.OrderIndex);
    return AreaReadStart(IdaAreaCondition(Read), Read);
}

bool TidaTable::AreaReadStart(const QString& Condition, const TidaAreaRead& Read)
{
    QString condition = Condition;
    // The brackets matter: several passes are joined by "or", and without them "and" would bind
    // the filter to the last pass alone.
    if (!Read.Filter.isEmpty())
        condition = QLatin1Char('(') + condition + QStringLiteral(") and (") + Read.Filter + QLatin1Char(')');
    if (!FilterApply(AreaFilterName, condition))
        return false;
    // The filter is in place before the move, so reading starts at a record of the area, from the
    // end when the direction is not forward.
    if (Read.Direction == rdForward)
        First();
    else
        Last();
    return true;
}

void TidaTable::AreaReadClose()
{
    ActivatePrimaryIndex();
    RangeClear();
    FilterRemove(AreaFilterName);
}

bool TidaTable::SpatialIndexRows(const TidaSpatialIndexDesc&, TidaSpatialIndexRows& Rows)
{
    // The rows are cleared even though the call fails, so a caller never takes old rows for an
    // answer.
    Rows.clear();
    return SetError(TIdaError(idaNotSupported));
}
