#pragma once
// The location search: brings a map object into view in the active map
// window (centred or zoomed on it, the view remembered, the object flashing),
// remembers the objects found, and searches coordinates typed by the user
// and texts in the map layers. Main thread only.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/services/MapCfgService.h"

#include <QString>
#include <cstdint>
#include <memory>

class IGrfObject;
class IMapCanvas;
class IMapObjects;

// Which found objects stay drawn over the map until the next search: none,
// the last one, the last ones of one layer, all.
enum TLocalizationMemory : uint8_t { lmNone, lmLast, lmLastLayer, lmAll };

// Location search. The bodies here are those of a registry without one:
// nothing is remembered, shown or found.
class ILocalizationMgr : public IMapCfgService
{
public:
    virtual ~ILocalizationMgr() = default;
    // The remembered objects: the list itself, not a copy; null without one.
    virtual std::shared_ptr<IMapObjects> GetObj() { return nullptr; }
    // The object shown last.
    virtual std::shared_ptr<IGrfObject> GetLastObj() { return nullptr; }
    virtual TLocalizationMemory GetMemory() { return lmNone; }
    // The scales at which a found object is shown.
    virtual TMapScaleRange GetScaleRange() { return {}; }
    // The greatest number of objects one layer's text search collects.
    virtual int32_t GetFindTextMax() { return 20; }
    // Takes a layer type out of the text search and the location commands
    // (a layer whose tables are missing); ExcludedLayers lists such types.
    virtual void ExcludeLayer(TLayerType Layer) { (void)Layer; }
    virtual TLayerSet ExcludedLayers() { return {}; }
    // Shows the object in the active map window under the caption of its
    // kind and name; a null object only forgets the last one.
    virtual void Localize(const std::shared_ptr<IGrfObject>& GrfObj) { (void)GrfObj; }
    // The same under the caption given (the view memory shows "vyhledat "
    // and the caption).
    virtual void Localize(const QString& Caption4p, const std::shared_ptr<IGrfObject>& GrfObj)
    {
        (void)Caption4p, (void)GrfObj;
    }
    // Shows all remembered objects at once.
    virtual void ShowLocalized() {}
    // Ask the user for a point of the national grid, or of WGS84, and show it.
    virtual void LocateJtsk() {}
    virtual void LocateWgs84() {}
    // Shows the point of the national grid or of WGS84 that Text names;
    // false when Text names no point (and is to be searched as a text).
    virtual bool LocateText(const QString& Text)
    {
        (void)Text;
        return false;
    }
    // The objects of the layers of window WinID whose texts match; never
    // null from a manager that searches.
    virtual std::shared_ptr<IMapObjects> FindText(TWinID WinID, const QString& Text)
    {
        (void)WinID, (void)Text;
        return nullptr;
    }
    // Draws the remembered objects over a map being painted.
    virtual void Draw(IMapCanvas& MC) { (void)MC; }
};
using ILocalizationMgrPtr = std::shared_ptr<ILocalizationMgr>;
