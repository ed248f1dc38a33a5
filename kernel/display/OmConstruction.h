#pragma once
// The two short construction modes that the snapping manager starts for
// its intersection and interpolation kinds: TOMIntersection (omIntersection)
// holds and shows the first picked segment until the manager gets the
// second, TOMInterpolation (omInterpolation) holds the first picked point
// and marks the midpoint to the pointer. A plain left click abandons the
// intersection, and delivers the interpolation's midpoint to the mode
// beneath as a click. RegisterConstructionModeClasses makes both known by
// their class names, as the login registers modes. Main thread only.
#include "kernel/base/ConstructionModesIntf.h"
#include "kernel/display/MapOperatingMode.h"

class TOMIntersection : public TOperatingMode, public IOMIntersection
{
public:
    // The first segment's line is drawn this far either way, map units.
    static constexpr double LineReach = 10000;
    static constexpr uint32_t LineColor = 0xFFFFFF00;
    static constexpr uint32_t SegmentColor = 0xFFFFFFFF;

    using TOperatingMode::TOperatingMode;

    void SetAbcissa(const TAbscissa& Value) override;
    TAbscissa GetAbcissa() override { return FAbscissa; }

    TSnapTypes CanSnap() override;
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;

private:
    TAbscissa FAbscissa;
};

class TOMInterpolation : public TOperatingMode, public IOMInterpolation
{
public:
    // Each arm of the midpoint's cross, in pixels.
    static constexpr double CrossPixels = 10;

    using TOperatingMode::TOperatingMode;

    void SetPoint(const TMapCoordF& Value) override;
    TMapCoordF GetPoint() override { return FPoint; }

    TSnapTypes CanSnap() override;
    TMapCoordF ActiveCoord() override { return FPoint; }
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    // The midpoint of the first point and RP; the mode ends, then the mode
    // on top gets the midpoint as a click.
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;

    // The last pointer position.
    TMapCoordF Pointer() const { return FM; }
    // Whether the XOR cross is on the window now.
    bool CrossShown() const { return FCrossShown; }

private:
    void DrawCross(const std::shared_ptr<IMapWindow>& MapWin);

    TMapCoordF FPoint;
    TMapCoordF FM;
    bool FCrossShown = false;
};

void RegisterConstructionModeClasses();
