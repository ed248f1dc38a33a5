/*
 * Puts the SQL condition together as text: a fixed first term, then parts that are either empty or
 * bring their own leading "and", so any of them can drop out without leaving a stray operator.
 */
#include "kernel/attributes/SelectBasicCondition.h"

#include "platform/engine/SqlLiterals.h"

QString SelectInPart(const QString& Field, const TSelectTreeState& Tree)
{
    if (!Tree.Mixed)
        return QString();
    // Keeps the first occurrence and the order: a mixed tree with Ids 2, 5, 2 on Level gives
    // "and(Level in (2,5))".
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

QString SelectBoundPart(const QString& Field, const char* Operator, const std::optional<TDateTime>& Value)
{
    if (!Value)
        return QString();
    return QStringLiteral("and(") + Field + QLatin1Char(' ') + QLatin1String(Operator) + QLatin1Char(' ') +
           DateTimeToSqlStr(*Value) + QLatin1Char(')');
}

QString SelectBasicCondition(const TSelectBasicState& State)
{
    // This term has to stay first, because the parts behind it start with "and". It also keeps
    // rows of kind 128 and above out of every result.
    return QStringLiteral("(Kind<128)") + SelectInPart(QStringLiteral("Kind"), State.Kinds) +
           SelectInPart(QStringLiteral("Level"), State.Levels) +
           SelectBoundPart(QStringLiteral("CreationTime"), ">=", State.CreationFrom) +
           SelectBoundPart(QStringLiteral("CreationTime"), "<=", State.CreationTo) +
           SelectInPart(QStringLiteral("CreationUser"), State.CreationUsers) +
           SelectBoundPart(QStringLiteral("UpdateTime"), ">=", State.UpdateFrom) +
           SelectBoundPart(QStringLiteral("UpdateTime"), "<=", State.UpdateTo) +
           SelectInPart(QStringLiteral("UpdateUser"), State.UpdateUsers);
}
