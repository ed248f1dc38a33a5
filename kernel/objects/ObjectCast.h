#pragma once
// The interface an operation needs of another map object: copies and
// comparisons take it from their argument and refuse an object without it.
#include "kernel/objects/MapObject.h"

#include <type_traits>

// I of Object (const when Object is); EIntfCastError "<class>: <Missing>"
// when Object does not carry it.
template <class I, class O>
std::conditional_t<std::is_const_v<O>, const I&, I&> ObjectAs(O& Object, const char* Missing)
{
    using Ptr = std::conditional_t<std::is_const_v<O>, const I*, I*>;
    const Ptr p = dynamic_cast<Ptr>(&Object);
    if (!p)
        throw EIntfCastError(Object.ClassName() + QStringLiteral(": ") + QLatin1String(Missing));
    return *p;
}
