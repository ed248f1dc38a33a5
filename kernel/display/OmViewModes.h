#pragma once
// The view modes: zoom by click or rectangle, pan by drag, scale and rotate
// about the window centre by drag, and the tilted 2.5 D look. Each runs on
// top of the working mode and leaves its edit commands available
// (InheritedActions). While the pointer moves they only stretch or XOR over
// the window's cached picture; the map is drawn once, when the new view is
// set on release, and every change is recorded in the window's view memory.
// The skew mode never changes the view at all.
//
// Registered by class name (RegisterViewModeClasses) as the login's mode
// table asks for them. Main thread only.
#include "kernel/display/MapOperatingMode.h"

#include <QImage>
#include <QTimer>
#include <memory>

class IXORCanvas;

// Zoom mode's state between press and release.
enum class TZMovingMode : uint8_t { mmNone, mmZoomIn, mmDestination, mmZoomOut };

class TOMZoom : public TOperatingMode
{
public:
    TOMZoom(TOperatingModeType ModeType, TDBAction Action);

    static constexpr int ZoomInIcon = 5;
    static constexpr int ZoomOutIcon = 6;
    static constexpr int RectIcon = 4;

    void SignalActivate(bool Started) override;
    void SignalDeactivate(bool Finished) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;

    TZMovingMode MovingMode() const { return FMovingMode; }
    TMapCoordF P1, P2;
    float R = 0;

private:
    void ApplyRect(const std::shared_ptr<IMapWindow>& MapWin);
    // Draws (and so erases) the rubber band where it was last drawn.
    void ToggleBand();

    TZMovingMode FMovingMode = TZMovingMode::mmNone;
    std::weak_ptr<IMapWindow> FBandWindow;
    bool FBandShown = false;
};

class TOMMoveView : public TOperatingMode
{
public:
    TOMMoveView(TOperatingModeType ModeType, TDBAction Action);

    static constexpr int MoveIcon = 32;

    void SignalActivate(bool Started) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;

    TMapCoordF FDown, FMove;
};

class TOMScaleView : public TOperatingMode
{
public:
    TOMScaleView(TOperatingModeType ModeType, TDBAction Action);

    static constexpr int ScaleIcon = 32;

    void SignalActivate(bool Started) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;

    // The scale a drag from P1 to P2 about Center gives a view at Scale;
    // Last when P2 reaches the centre, where the ratio would be 0.
    static double PreviewScale(const TMapCoordF& Center, const TMapCoordF& P1, const TMapCoordF& P2, double Scale,
                               bool Trim, double Last);

    bool FDown = false;
    TMapCoordF FP1, FP2;
    double FScale = 0;
};

class TOMRotateView : public TOperatingMode
{
public:
    TOMRotateView(TOperatingModeType ModeType, TDBAction Action);

    static constexpr int RotateIcon = 32;

    void SignalActivate(bool Started) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;

    bool FDown = false;
    TMapCoordF FP1, FP2;
    double FAngle = 0;
};

// What the map window asks of the skew mode for the wheel.
class IOMSkewView
{
public:
    virtual ~IOMSkewView() = default;
    virtual void WheelUp() = 0;
    virtual void WheelDown() = 0;
};

class TOMSkewView : public TOperatingMode, public IOMSkewView
{
public:
    TOMSkewView(TOperatingModeType ModeType, TDBAction Action);

    static constexpr int AnimationInterval = 50;
    static constexpr int AnimationSteps = 10;
    static constexpr uint32_t LightWall = 0xFFD3D3D3;
    static constexpr uint32_t DarkWall = 0xFFA9A9A9;

    void SignalActivate(bool Started) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;
    void WheelUp() override;
    void WheelDown() override;

    // One tick of the opening animation.
    void AnimationStep();
    // The perspective picture of Bmp in a client of Width × Height on
    // Background, for the mode's angle, tilt and enlargement.
    static QImage Perspective(const QImage& Bmp, int Width, int Height, uint32_t Background, double Angle,
                              double Zenit, double Scale);

    QImage FBmp;
    bool FDown = false;
    TMapCoordF FP;
    double FAngle = 0;
    double FZenit = 0;
    double FScale = 1;
    QTimer FTimer;
    int32_t FAnimation = 0;

protected:
    void DoOnCreate() override;
    void DoOnDestroy() override;
};

void RegisterViewModeClasses();
