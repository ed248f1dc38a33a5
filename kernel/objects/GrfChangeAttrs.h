#pragma once
// The attribute changes that an attribute editor hands to its owner: per
// object kind 1 to 9 the attributes of that kind with their values and what
// the user did with them. The selection by attributes and the batch dialogs
// read them; header only.
#include "kernel/objects/GrfAttrDefs.h"

#include <QList>
#include <QVariant>
#include <array>

struct TChangeGrfAttr
{
    TGrfAttrKind Kind = akNone;
    QVariant Value;
    TGrfAttrState State = asDisabled;
};
using TChangeGrfAttrs = QList<TChangeGrfAttr>;

// Indexed by the object kind; index 0 is unused.
struct TObjChangeGrfAttrs
{
    std::array<TChangeGrfAttrs, 10> Kinds;
    TChangeGrfAttrs& operator[](int Kind) { return Kinds[size_t(Kind)]; }
    const TChangeGrfAttrs& operator[](int Kind) const { return Kinds[size_t(Kind)]; }
};
