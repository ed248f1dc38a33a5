#pragma once
// The searching side of the location service: the objects of a map window
// whose texts match, and showing one object in the active map window. The
// registry's Localization slot answers it when its service searches (found
// by a cast of that slot); callers do nothing without it. Main thread only.
#include "kernel/base/MapTypes.h"

#include <QString>
#include <memory>

class IMapObject;
class IMapObjects;

class ILocalizationSearch
{
public:
    virtual ~ILocalizationSearch() = default;
    // The matching objects of the layers of window WinID; never null.
    virtual std::shared_ptr<IMapObjects> FindText(TWinID WinID, const QString& Text) = 0;
    // Shows the object (also a group of objects) in the active map window.
    virtual void Localize(const std::shared_ptr<IMapObject>& MapObject) = 0;
};
