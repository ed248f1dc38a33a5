#pragma once
// The condition of the basic selection: from what the dialog's four trees
// and four date boxes say to the SQL condition on the rows of a graphic file.
// A pure function, so that every combination can be checked against the
// store without the dialog.
#include "kernel/base/DateTime.h"

#include <QList>
#include <QString>
#include <optional>

// One tree as the condition needs it.
struct TSelectTreeState
{
    // The root is partly ticked: only the listed values are wanted. A fully
    // ticked root wants everything and adds nothing to the condition.
    bool Mixed = false;
    // The values of the fully ticked leaves in tree order (levels, kinds or
    // users; group nodes never carry one).
    QList<int32_t> Ids;
};

struct TSelectBasicState
{
    TSelectTreeState Kinds;
    TSelectTreeState Levels;
    TSelectTreeState CreationUsers;
    TSelectTreeState UpdateUsers;
    // A ticked date box with its date and time; none when unticked.
    std::optional<TDateTime> CreationFrom;
    std::optional<TDateTime> CreationTo;
    std::optional<TDateTime> UpdateFrom;
    std::optional<TDateTime> UpdateTo;
};

// "(Kind<128)" and, in this order, the parts of the mixed kind and level
// trees, the creation bounds, the creation users, the update bounds and the
// update users; each list without repeated values, joined by "," with no
// blanks.
QString SelectBasicCondition(const TSelectBasicState& State);

// The parts the selection conditions are made of: "and(Field in (1,2))" for a
// mixed tree (nothing for a fully ticked one), without repeated values, and
// "and(Field >= TIMESTAMP '...')" for a bound that is there.
QString SelectInPart(const QString& Field, const TSelectTreeState& Tree);
QString SelectBoundPart(const QString& Field, const char* Operator, const std::optional<TDateTime>& Value);
