#pragma once
// The print manager's settings of how a map is drawn for paper: what a
// drawing made for print (a printed page, a situation picture) gives its
// canvas before the layers draw. The print manager offers them through
// IPrintSettings from the user's print configuration; without a print
// manager every caller gets the factory values below. Header only; main
// thread (it reads the registry).
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/MapInterface.h"

#include <cstdint>
#include <memory>

struct TPrintSettings
{
    uint32_t BackgroundColor = 0xFFFFFFFF;
    // The colour the canvas draws with when no palette answers.
    uint32_t ErrorColor = 0xFFFF0000;
    uint32_t ConflictColor = 0xFF000000;
    bool ResolveConflict = true;
    bool Saturated = false;
    bool Monochrome = false;
    TRenderQuality RenderQuality = rqBest;
    double PixelZoom = 1.0;
    double PointZoom = 1.0;
    bool operator==(const TPrintSettings&) const = default;
};

// The part of a print configuration that a drawing for paper gives its canvas.
inline TPrintSettings PrintSettingsOf(const TPrintCfgRec& Cfg)
{
    return {Cfg.BackgroundColor, Cfg.ErrorColor,    Cfg.ConflictColor, Cfg.ResolveConflict, Cfg.Saturated,
            Cfg.Monochrome,      Cfg.RenderQuality, Cfg.PixelZoom,     Cfg.PointZoom};
}

// Implemented by a print manager that keeps the user's print settings.
class IPrintSettings
{
public:
    virtual ~IPrintSettings() = default;
    virtual TPrintSettings PrintSettings() const = 0;
};

// The settings of the registry's print manager; the factory values when
// there is none or it keeps none.
inline TPrintSettings CurrentPrintSettings()
{
    const IPrintMgrPtr print = Map ? Map->GetPrint() : nullptr;
    if (const auto settings = std::dynamic_pointer_cast<IPrintSettings>(print))
        return settings->PrintSettings();
    return TPrintSettings();
}
