#pragma once
// TMapProjection: the view of one raster. It holds the raster size and
// resolution, the centre, scale denominator and rotation of the view, and the
// coefficients derived from them that every transformation uses:
//   FprW = FScale * FclW / FDpi * 0.0254   (ground width in metres)
//   FprH = FScale * FclH / FDpi * 0.0254
//   Fkx = FclW / FprW, Fky = FclH / FprH   (pixels per metre)
//   FkS = sin FRot, FkC = cos FRot, Fps = FprW / FclW (metres per pixel)
// The national grid's Y grows to the west and X to the south, so on the
// raster Y runs right to left and X top to bottom.
#include "kernel/base/MapProjectionIntf.h"

class TMapProjection : public IMapProjection
{
public:
    // Not valid (Assigned False) until the first successful SetProjection.
    TMapProjection(int ClientWidth, int ClientHeight);

    static IMapProjectionPtr Create(int ClientWidth, int ClientHeight)
    {
        return std::make_shared<TMapProjection>(ClientWidth, ClientHeight);
    }

    double ClientDpi() const override { return FDpi; }
    int ClientWidth() const override { return FclW; }
    int ClientHeight() const override { return FclH; }
    TMapCoordF Center() const override { return FCenter; }
    double Scale() const override { return FScale; }
    float Rotation() const override { return FRot; }
    bool Assigned() const override { return Fkx != 0; }
    TMapRectF BoundingRect() const override;
    TMapRectF Rect() const override;
    double ViewWidth() const override { return FprW; }
    double ViewHeight() const override { return FprH; }
    double OnePixelSize() const override { return Fps; }

    void SetClientWidth(int Value) override
    {
        FclW = Value;
        FBoundsValid = false;
    }
    void SetClientHeight(int Value) override
    {
        FclH = Value;
        FBoundsValid = false;
    }

    // A resolution, raster size or scale that is not a positive finite number
    // (or a rotation that is not finite) would leave a view that no
    // transformation can use: the call then writes "TMapProjection: Unknown
    // exception (...)" to the log and changes nothing.
    void SetProjection(double ClientDpi, const TMapCoordF& Center, double Scale, float Rotation) override;
    // Does nothing for a resolution of 0.
    void SetProjection(double ClientDpi, const TMapRectF& Rect, const TMapScaleRange& ScaleRange) override;
    void SetProjection(const IMapProjection& Projection) override;

    // Far points are held to the range of an int instead of overflowing.
    QPoint TransformR2W(const TMapCoordF& P) const override;
    TPointF TransformR2WF(const TMapCoordF& P) const override;
    // The zero coordinate while the projection is not valid.
    TMapCoordF TransformW2R(const QPoint& P) const override;
    TMapCoordF TransformWF2R(const TPointF& P) const override;

    double MapSize(const TMapSize& Size) const override { return MapSize(Size.Size, Size.Units); }
    double MapSize(double Size, TMapUnit Units) const override;
    double PixelSize(const TMapSize& Size) const override;

    std::shared_ptr<IXmlDocument> SaveAsXML() const override;

    // The point's window pixel, unrounded: what TransformR2WF gives, for a
    // canvas that turns every point of a map without a virtual call each.
    void MapToWindow(const TMapCoordF& P, double& U, double& V) const
    {
        const double dY = P.Y - FCenter.Y;
        const double dX = P.X - FCenter.X;
        U = FclW / 2.0 - 0.5 - (FkC * dY + FkS * dX) * Fkx;
        V = FclH / 2.0 - 0.5 - (FkS * dY - FkC * dX) * Fky;
    }

private:
    void WindowToMap(double U, double V, TMapCoordF& Result) const;

    int FclW = 0;
    int FclH = 0;
    double FDpi = 0;
    TMapCoordF FCenter;
    double FScale = 0;
    float FRot = 0;
    double FprW = 0;
    double FprH = 0;
    double Fkx = 0;
    double Fky = 0;
    double FkS = 0;
    double FkC = 0;
    double Fps = 0;
    // Every object drawn asks for the bounding rectangle of the view: it is
    // worked out once per change of the view.
    mutable TMapRectF FBounds;
    mutable bool FBoundsValid = false;
};
