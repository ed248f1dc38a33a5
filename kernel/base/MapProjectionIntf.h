#pragma once
// The map projection: turns national-grid coordinates into the pixels of one
// raster (a map window, a preview, a printed page, an exported picture) and
// back. Declared here because map objects, layers and the drawing code below
// the display library use it; TMapProjection (kernel/display) implements it.
// A projection belongs to its owner and is used on the owner's thread.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/MapTypes.h"

#include <QPoint>
#include <memory>

class IXmlDocument;

class IMapProjection
{
public:
    virtual ~IMapProjection() = default;

    virtual double ClientDpi() const = 0;
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    virtual TMapCoordF Center() const = 0;
    // Scale denominator: 1000 means 1:1000.
    virtual double Scale() const = 0;
    // Rotation of the map in radians.
    virtual float Rotation() const = 0;
    // False until the first SetProjection that succeeded.
    virtual bool Assigned() const = 0;
    // The axis-parallel rectangle that holds the whole raster.
    virtual TMapRectF BoundingRect() const = 0;
    // The view rectangle in the rotated frame of the view.
    virtual TMapRectF Rect() const = 0;
    // Ground size of the raster in metres.
    virtual double ViewWidth() const = 0;
    virtual double ViewHeight() const = 0;
    // Metres per pixel.
    virtual double OnePixelSize() const = 0;

    // Store the raster size only; the owner calls SetProjection afterwards.
    virtual void SetClientWidth(int Value) = 0;
    virtual void SetClientHeight(int Value) = 0;

    virtual void SetProjection(double ClientDpi, const TMapCoordF& Center, double Scale, float Rotation) = 0;
    // Fits the rectangle into the raster within the scale range.
    virtual void SetProjection(double ClientDpi, const TMapRectF& Rect, const TMapScaleRange& ScaleRange) = 0;
    // Takes over the view of another projection; the own raster size stays.
    virtual void SetProjection(const IMapProjection& Projection) = 0;

    virtual QPoint TransformR2W(const TMapCoordF& P) const = 0;
    virtual TPointF TransformR2WF(const TMapCoordF& P) const = 0;
    virtual TMapCoordF TransformW2R(const QPoint& P) const = 0;
    virtual TMapCoordF TransformWF2R(const TPointF& P) const = 0;

    // A size in its units as metres on the map.
    virtual double MapSize(const TMapSize& Size) const = 0;
    virtual double MapSize(double Size, TMapUnit Units) const = 0;
    // A size in its units as pixels of the raster.
    virtual double PixelSize(const TMapSize& Size) const = 0;

    // The view and its derived coefficients as an XML document; write-only.
    virtual std::shared_ptr<IXmlDocument> SaveAsXML() const = 0;
};
using IMapProjectionPtr = std::shared_ptr<IMapProjection>;
