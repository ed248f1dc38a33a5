#pragma once
// IObjText: the graphic object of kind 4, one text placed on the map, as the
// code below the text object's own class reaches it. The class adds its
// display attributes; this holds what tables and lists show of it.
#include "kernel/objects/GrfObject.h"

class IObjText : public virtual IGrfObject
{
public:
    virtual QString GetText() const = 0;
    virtual void SetText(const QString& Value) = 0;
};
using IObjTextPtr = std::shared_ptr<IObjText>;
