#include "kernel/attributes/SelectBasicCondition.h"

#include "platform/engine/SqlLiterals.h"

namespace {

QString InList(const QString& Field, const TSelectTreeState& Tree)
{
    if (!Tree.Mixed)
        return QString();
    QList<int32_t> unique;
    for (int32_t id : Tree.Ids)
        if (!unique.contains(id))
            unique << id;
    QStringList values;
    for (int32_t id : unique)
        values << QString::number(id);
    return QStringLiteral("and(") + Field + QStringLiteral(" in (") + values.join(QLatin1Char(',')) +
           QStringLiteral("))");
}

QString Bound(const QString& Field, const char* Operator, const std::optional<TDateTime>& Value)
{
    if (!Value)
        return QString();
    return QStringLiteral("and(") + Field + QLatin1Char(' ') + QLatin1String(Operator) + QLatin1Char(' ') +
           DateTimeToSqlStr(*Value) + QLatin1Char(')');
}

} // namespace

QString SelectBasicCondition(const TSelectBasicState& State)
{
    return QStringLiteral("(Kind<128)") + InList(QStringLiteral("Kind"), State.Kinds) +
           InList(QStringLiteral("Level"), State.Levels) +
           Bound(QStringLiteral("CreationTime"), ">=", State.CreationFrom) +
           Bound(QStringLiteral("CreationTime"), "<=", State.CreationTo) +
           InList(QStringLiteral("CreationUser"), State.CreationUsers) +
           Bound(QStringLiteral("UpdateTime"), ">=", State.UpdateFrom) +
           Bound(QStringLiteral("UpdateTime"), "<=", State.UpdateTo) +
           InList(QStringLiteral("UpdateUser"), State.UpdateUsers);
}
