#pragma once
// INVObject: a map object that is never drawn and holds one table-specific
// part of content (the definition tables of a graphic file: levels, palette,
// styles, link tables, point, line and hatch definitions, ...). The tables'
// own interfaces derive from it, so that a table reached through any of them
// is also a map object with its identifier, history and stored forms.
#include "kernel/objects/MapObject.h"

class INVObject : public virtual IMapObject
{
};
using INVObjectPtr = std::shared_ptr<INVObject>;
