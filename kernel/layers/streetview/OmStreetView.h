#pragma once
// TOmStreetView: the map operating mode in which the user picks a place and
// a direction for Street View. Over a street the pointer shows the grey
// target, elsewhere a dotted circle; a click takes the place and the
// direction of the nearest street section and shows the Street View window
// there. Walking and turning in the panorama come back as InfoCoord and
// InfoAngle, which the mode marks with one of sixteen direction pictures,
// keeping the active map window on the place.
//
// Registered with the dispatcher by its class name under the number the
// login gives (omStreetView). Main thread only.
#include "kernel/display/MapOperatingMode.h"

#include <array>
#include <memory>

class IPicture;

class IOmStreetView
{
public:
    virtual ~IOmStreetView() = default;
    virtual TMapCoordF GetInfoCoord() const = 0;
    virtual void SetInfoCoord(const TMapCoordF& Value) = 0;
    virtual float GetInfoAngle() const = 0;
    virtual void SetInfoAngle(float Value) = 0;
};
using IOmStreetViewPtr = std::shared_ptr<IOmStreetView>;

class TOmStreetView : public TOperatingMode, public IOmStreetView
{
public:
    static inline const QString ClassName = QStringLiteral("TOmStreetView");
    // The largest entry of the kernel's pointer tolerances, taken whatever
    // the user's setting: a street is hard to hit at the scales of a town.
    static constexpr int TolerancePixels = 15;
    static constexpr int PictureCount = 16;

    TOmStreetView(TOperatingModeType ModeType, TDBAction Action);

    // Both components within 1e-4 of 0.
    static bool IsNullCoord(const TMapCoordF& C);
    // The picture of a heading in radians: sixteen sectors of 22.5 degrees.
    static int InfoPictureIndex(float Angle);
    // The direction, from +X towards +Y (0 to 2π, +X itself giving 2π), of
    // the segment of Line whose straight line lies nearest to P (the first
    // of equal ones); 0 for a zero-length segment or a line of fewer than
    // two vertices.
    static float SectionAngle(const TDynCoordFArray& Line, const TMapCoordF& P);
    // The heading in whole degrees sent to the panorama, halves to even.
    static int HeadingDegrees(float Angle);

    TMapCoordF GetInfoCoord() const override { return FInfoCoord; }
    // Keeps the place; the active map window repaints its marks when the
    // place lies in its view, else it is centred on it at the same scale
    // and rotation.
    void SetInfoCoord(const TMapCoordF& Value) override;
    float GetInfoAngle() const override { return FInfoAngle; }
    void SetInfoAngle(float Value) override;

    TMapCoordF MoveCoord() const { return FMoveCoord; }
    TMapCoordF SnapCoord() const { return FSnapCoord; }
    const std::shared_ptr<IPicture>& SnapPicture() const { return FSnapPicture; }
    const std::shared_ptr<IPicture>& InfoPicture(int Index) const { return FInfoPictures.at(size_t(Index)); }

    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceLeave(const std::shared_ptr<IMapWindow>& MapWin) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;

protected:
    void DoOnCreate() override;

private:
    // Whether a street lies within the tolerance of RP in MapWin; without
    // the street-network layer every point does.
    bool OnStreet(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP) const;

    std::shared_ptr<IPicture> FSnapPicture;
    std::array<std::shared_ptr<IPicture>, PictureCount> FInfoPictures;
    TMapCoordF FMoveCoord;
    TMapCoordF FSnapCoord;
    TMapCoordF FInfoCoord;
    float FInfoAngle = 0;
};

// Makes the pictures of Street View known to the resource modules (once).
void EnsureStreetViewResources();

// Makes the mode known by its class name: the call with the parameter
// "Mode" registers it with the dispatcher under that number.
void RegisterStreetViewModeClass();
