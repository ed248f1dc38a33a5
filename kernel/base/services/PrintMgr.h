#pragma once
// The print manager: the user's settings of how the map is drawn on paper
// and the drawing of the active map window onto a canvas made for paper.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/services/MapCfgService.h"

#include <cstdint>
#include <memory>

class IMapCanvas;

// The print settings of a user; colours carry their alpha in the high byte.
struct TPrintCfgRec
{
    uint32_t BackgroundColor = 0xFFFFFFFF;
    // The colour the canvas draws with when no palette answers.
    uint32_t ErrorColor = 0xFFFF0000;
    // What a drawing colour that clashes with the background becomes.
    uint32_t ConflictColor = 0xFF000000;
    bool ResolveConflict = true;
    // Every colour drawn opaque.
    bool Saturated = false;
    bool Monochrome = false;
    // The frame of the print area; 0 draws none.
    TMapSize BorderSize{1.0, muPoint};
    uint32_t BorderColor = 0xFF000000;
    // How the print-area mode fills the area on screen (a canvas hatch style).
    uint8_t BorderFillingHatchStyle = 0;
    uint32_t BorderFillingColor = 0x19C8C800;
    // The frames of the sheets of a print over several sheets; 0 draws none.
    TMapSize TileBorderSize{1.0, muPoint};
    // Also the colour of the sheet numbers.
    uint32_t TileBorderColor = 0xFF000000;
    // Millimetres on paper that each sheet repeats of its neighbours.
    double TileOverSize = 5.0;
    // A print over several sheets begins with an overview of the sheets.
    bool TilePreview = true;
    bool ShowSelected = true;
    bool ShowLocalized = true;
    TRenderQuality RenderQuality = rqBest;
    // Factors of line and hatch dimensions given in pixels and in points.
    double PixelZoom = 1.0;
    double PointZoom = 1.0;
    bool operator==(const TPrintCfgRec&) const = default;
};

// The factory settings: a fresh user and every key missing from a store.
inline constexpr TPrintCfgRec PrintCfgDefault{};

// Print manager. The bodies here are those of a registry without one: the
// factory settings, nothing drawn.
class IPrintMgr : public IMapCfgService
{
public:
    virtual ~IPrintMgr() = default;
    // The settings change only through LoadConfiguration.
    virtual const TPrintCfgRec& Cfg() const { return PrintCfgDefault; }
    bool GetResolveConflict() const { return Cfg().ResolveConflict; }
    uint32_t GetBackgroundColor() const { return Cfg().BackgroundColor; }
    uint32_t GetErrorColor() const { return Cfg().ErrorColor; }
    uint32_t GetConflictColor() const { return Cfg().ConflictColor; }
    TMapSize GetBorderSize() const { return Cfg().BorderSize; }
    uint32_t GetBorderColor() const { return Cfg().BorderColor; }
    uint8_t GetBorderFillingHatchStyle() const { return Cfg().BorderFillingHatchStyle; }
    uint32_t GetBorderFillingColor() const { return Cfg().BorderFillingColor; }
    TMapSize GetTileBorderSize() const { return Cfg().TileBorderSize; }
    uint32_t GetTileBorderColor() const { return Cfg().TileBorderColor; }
    double GetTileOverSize() const { return Cfg().TileOverSize; }
    bool GetTilePreview() const { return Cfg().TilePreview; }
    bool GetMonochrome() const { return Cfg().Monochrome; }
    bool GetShowSelected() const { return Cfg().ShowSelected; }
    bool GetShowLocalized() const { return Cfg().ShowLocalized; }
    bool GetSaturated() const { return Cfg().Saturated; }
    TRenderQuality GetRenderQuality() const { return Cfg().RenderQuality; }
    double GetPixelZoom() const { return Cfg().PixelZoom; }
    double GetPointZoom() const { return Cfg().PointZoom; }
    // Paints the map of the active map window on MapCanvas, whose projection
    // the caller has set to the sheet; nothing without an active window.
    virtual void PrintMap(IMapCanvas& MapCanvas) { (void)MapCanvas; }
};
using IPrintMgrPtr = std::shared_ptr<IPrintMgr>;
