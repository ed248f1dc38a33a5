#pragma once
// The map canvas: the one drawing surface, in map coordinates, on which map
// objects, layers, the map furniture and the operating modes draw lines,
// areas, arcs, texts, point markers and pictures after setting its pen, brush
// and font. Declared here, QtCore only, because map objects and layers below
// the display library draw on it; the canvases themselves (kernel/display)
// implement it.
//
// A canvas lives for one drawing pass, on the thread that made it. Its pen,
// brush and font belong to it: the pointers it hands out are valid while the
// canvas lives, and attributes set on them take effect at the next drawing
// call. Colours are ARGB (alpha in the top byte); $00FFFFFF is "no colour".
// Angles are radians, sizes TMapSize (a canvas turns them into pixels).
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/PictureIntf.h"

#include <QString>
#include <cstdint>
#include <memory>

// No colour for brushes, fonts and the window canvas.
constexpr uint32_t clNoColor = 0x00FFFFFF;

class IMCPen
{
public:
    virtual ~IMCPen() = default;
    virtual TMCPenData Data() const = 0;
    virtual void SetData(const TMCPenData& Value) = 0;
    virtual TMCDashStyle DashStyle() const = 0;
    virtual void SetDashStyle(TMCDashStyle Value) = 0;
    virtual TMapSize Width() const = 0;
    virtual void SetWidth(const TMapSize& Value) = 0;
    virtual uint32_t Color() const = 0;
    virtual void SetColor(uint32_t Value) = 0;
    virtual TMCDashCapStyle DashCap() const = 0;
    virtual void SetDashCap(TMCDashCapStyle Value) = 0;
    virtual TMCLineCapStyle StartCap() const = 0;
    virtual void SetStartCap(TMCLineCapStyle Value) = 0;
    virtual TMCLineCapStyle EndCap() const = 0;
    virtual void SetEndCap(TMCLineCapStyle Value) = 0;
    virtual TMcLineCapShift EndCapShift() const = 0;
    virtual TMCLineCapZoom EndCapZoom() const = 0;
    virtual TMcLineCapShift StartCapShift() const = 0;
    virtual TMCLineCapZoom StartCapZoom() const = 0;
    virtual void SetEndCapShift(TMcLineCapShift Value) = 0;
    virtual void SetEndCapZoom(const TMCLineCapZoom& Value) = 0;
    virtual void SetStartCapShift(TMcLineCapShift Value) = 0;
    virtual void SetStartCapZoom(const TMCLineCapZoom& Value) = 0;
    virtual void Assign(TMCDashStyle aDashStyle, const TMapSize& aWidth, uint32_t aColor,
                        TMCLineCapStyle aStartCap, TMCLineCapWidth aStartCapWidth,
                        TMCLineCapHeight aStartCapHeight, TMcLineCapShift aStartCapShift,
                        TMCLineCapStyle aEndCap, TMCLineCapWidth aEndCapWidth, TMCLineCapHeight aEndCapHeight,
                        TMcLineCapShift aEndCapShift, TMCDashCapStyle aDashCap) = 0;
};

class IMCBrush
{
public:
    virtual ~IMCBrush() = default;
    virtual TMCBrushData Data() const = 0;
    virtual void SetData(const TMCBrushData& Value) = 0;
    virtual TMCHatchStyle HatchStyle() const = 0;
    virtual void SetHatchStyle(TMCHatchStyle Value) = 0;
    virtual TMapSize SizeY() const = 0;
    virtual void SetSizeY(const TMapSize& Value) = 0;
    virtual TMapSize SizeX() const = 0;
    virtual void SetSizeX(const TMapSize& Value) = 0;
    virtual TMapSize MoveY() const = 0;
    virtual void SetMoveY(const TMapSize& Value) = 0;
    virtual TMapSize MoveX() const = 0;
    virtual void SetMoveX(const TMapSize& Value) = 0;
    virtual float Angle() const = 0;
    virtual void SetAngle(float Value) = 0;
    virtual uint32_t FgColor() const = 0;
    virtual void SetFgColor(uint32_t Value) = 0;
    virtual uint32_t BgColor() const = 0;
    virtual void SetBgColor(uint32_t Value) = 0;
    virtual void Assign(TMCHatchStyle aHatchStyle, const TMapSize& aSizeY, const TMapSize& aSizeX,
                        const TMapSize& aMoveY, const TMapSize& aMoveX, float aAngle, uint32_t aFgColor,
                        uint32_t aBgColor) = 0;
    // A solid fill without background.
    virtual void AssignSolid(uint32_t aFgColor) = 0;
};

class IMCFont
{
public:
    virtual ~IMCFont() = default;
    virtual TMCFontData Data() const = 0;
    virtual void SetData(const TMCFontData& Value) = 0;
    virtual QString Name() const = 0;
    virtual uint32_t FillingColor() const = 0;
    virtual TMapFontStyles FontStyles() const = 0;
    virtual TMapSize Height() const = 0;
    virtual TJustification Justify() const = 0;
    virtual uint32_t OutlineColor() const = 0;
    // Above zero the glyphs are drawn as outlined shapes.
    virtual TMapSize OutlineWidth() const = 0;
    virtual void SetName(const QString& Value) = 0;
    virtual void SetFillingColor(uint32_t Value) = 0;
    virtual void SetFontStyles(TMapFontStyles Value) = 0;
    virtual void SetHeight(const TMapSize& Value) = 0;
    virtual void SetJustify(const TJustification& Value) = 0;
    virtual void SetOutlineColor(uint32_t Value) = 0;
    virtual void SetOutlineWidth(const TMapSize& Value) = 0;
    virtual void Assign(const QString& aName, const TMapSize& aHeight, TMapFontStyles aFontStyles,
                        const TJustification& aJustification, const TMapSize& aOutlineWidth,
                        uint32_t aOutlineColor, uint32_t aFillingColor) = 0;
    // Without outline.
    virtual void Assign(const QString& aName, const TMapSize& aHeight, TMapFontStyles aFontStyles,
                        const TJustification& aJustification, uint32_t aFillingColor) = 0;
};

class IMapCanvas
{
public:
    virtual ~IMapCanvas() = default;

    // The canvas's own projection, which lives as long as the canvas.
    virtual const IMapProjectionPtr& Projection() const = 0;
    virtual IMCFont* Font() const = 0;
    virtual IMCBrush* Brush() const = 0;
    virtual IMCPen* Pen() const = 0;
    virtual uint32_t BkColor() const = 0;
    // Whether anything painted since the last clear lies in Rect (hit tests).
    virtual bool TestIdent(const TMapRectF& Rect) = 0;
    virtual bool Saturated() const = 0;
    // The colour in which callers draw erroneous objects.
    virtual uint32_t ErrorColor() const = 0;
    virtual uint32_t ConflictColor() const = 0;
    virtual bool Monochrome() const = 0;
    virtual bool ResolveConflict() const = 0;
    virtual void SetBkColor(uint32_t Value) = 0;
    virtual void SetSaturated(bool Value) = 0;
    virtual void SetErrorColor(uint32_t Value) = 0;
    virtual void SetConflictColor(uint32_t Value) = 0;
    virtual void SetMonochrome(bool Value) = 0;
    virtual void SetResolveConflict(bool Value) = 0;
    virtual TRenderQuality Quality() const = 0;
    virtual void SetQuality(TRenderQuality Value) = 0;
    virtual double PixelZoom() const = 0;
    virtual void SetPixelZoom(double Value) = 0;
    virtual double PointZoom() const = 0;
    virtual void SetPointZoom(double Value) = 0;
    // Whether the canvas paints pixels at all (an outline canvas does not).
    virtual bool PaintsPixels() const = 0;

    virtual void Clear() = 0;
    virtual void Clear(uint32_t Color) = 0;
    // Push and pop a clip made of the rings of Area; calls must pair.
    virtual void ClipArea(const TLines& Area) = 0;
    virtual void ClipRestore() = 0;
    virtual void DrawLine(const TMapCoordF& P1, const TMapCoordF& P2) = 0;
    virtual void DrawLine(const TDynCoordFArray& Line) = 0;
    // Thousandths of a map unit.
    virtual void DrawLine(const TDynCoordIArray& Line) = 0;
    virtual void DrawLines(const TLines& Lines) = 0;
    virtual void DrawPolygon(const TDynCoordFArray& Line) = 0;
    virtual void DrawPolygons(const TLines& Lines) = 0;
    virtual void FillPolygon(const TDynCoordFArray& Line) = 0;
    virtual void FillPolygon(const TDynCoordIArray& Line) = 0;
    // An area of an outer ring and its holes.
    virtual void FillPolygons(const TLines& Lines) = 0;
    virtual void FillPolygons(const TLinesI& Lines) = 0;
    virtual void DrawCircle(const TMapCoordF& Origin, double Radius) = 0;
    virtual void FillCircle(const TMapCoordF& Origin, double Radius) = 0;
    // Semi-axes in map units; Density points per full turn, 0 automatic.
    virtual void DrawArc(const TMapCoordF& Origin, double AxisB, double AxisA, double Rotation, double StartAngle,
                         double EndAngle, int Density) = 0;
    virtual void DrawEllipse(const TMapCoordF& Origin, double AxisB, double AxisA, double Rotation,
                             double StartAngle, double EndAngle, int Density) = 0;
    virtual void FillEllipse(const TMapCoordF& Origin, double AxisB, double AxisA, double Rotation,
                             double StartAngle, double EndAngle, int Density) = 0;
    // Text of one or more lines laid out about Pos by the font's justification;
    // Rotation adds to the view's, Proportion stretches across, Skew shears.
    virtual void DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew,
                            const QString& Text) = 0;
    // The four map corners of the box that DrawString covers.
    virtual TDynCoordFArray StringBoundPolygon(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew,
                                               const QString& Text) = 0;
    // Pixels of one line in the current font.
    virtual float StringWidth(const QString& Text) = 0;
    virtual float StringHeight(const QString& Text) = 0;
    // The font's ascent as a fraction of ascent plus descent.
    virtual float StringAscent() = 0;
    // A marker of fixed pixel size at the pixel of Pos moved by DX, DY pixels.
    virtual void DrawPoint(const TMapCoordF& Pos, uint32_t Color, TPointType PointType, TPointSize PointSize, int DX,
                           int DY) = 0;
    virtual void DrawPoints(const TDynCoordFArray& Points, uint32_t Color, TPointType PointType,
                            TPointSize PointSize, int DX, int DY) = 0;
    // Centred on Origin, Width and Height in map units. MonoColor $FFFFFFFF
    // keeps the natural colours; Alpha 0 draws nothing.
    virtual void DrawPicture(const IPicturePtr& Picture, const TMapCoordF& Origin, double Width, double Height,
                             double Skew, double Rotation, uint32_t MonoColor, float Brightness, float Contrast,
                             float Gamma, uint8_t Alpha) = 0;
    // Onto the parallelogram of the upper-left, upper-right and lower-left corners.
    virtual void DrawImage(const IPicturePtr& Picture, const TMapCoordF& P1, const TMapCoordF& P2,
                           const TMapCoordF& P3, uint32_t MonoColor, float Brightness, float Contrast, float Gamma,
                           uint8_t Alpha) = 0;
    // At its natural pixel size, centred on the pixel of S.
    virtual void DrawImage(const IPicturePtr& Picture, const TMapCoordF& S) = 0;
};
using IMapCanvasPtr = std::shared_ptr<IMapCanvas>;

// Window-only services of the canvas with which a map window draws: the
// identification bitmap, the window's quick table, snap outlines and vertex
// markers. Other canvases lack it: code asks a canvas with
// dynamic_cast<IMapCanvasWindow*> and skips these calls when it gets null.
class IMapCanvasWindow
{
public:
    virtual ~IMapCanvasWindow() = default;
    // An object starts; what follows up to ObjectEnd belongs to it.
    virtual void ObjectBegin(TLayerType Layer, const QString& TableName, const TGrfIdt& Idt,
                             const TMapCoordF& Origin) = 0;
    virtual void ObjectEnd() = 0;
    // The object is drawn over (erased) rather than drawn.
    virtual void ObjectErase(TLayerType Layer, const QString& TableName, const TGrfIdt& Idt) = 0;
    // Opens and closes a block of one definition; at most six are open at once.
    virtual void CustomBegin(uint8_t Def) = 0;
    virtual void CustomEnd() = 0;
    // A single snap point, in thousandths of a map unit.
    virtual void SnapPoint(const TMapCoordI& Point) = 0;
    virtual void Flush() = 0;
    // Marks the vertices of the geometry drawn until VerticesEnd.
    virtual void VerticesBegin(TPointType Symbol, TPointSize Size, uint32_t Color) = 0;
    virtual void VerticesEnd() = 0;
};

// A canvas that paints nothing and collects what would be drawn: outlines in
// map coordinates and the filled area. Asked for like IMapCanvasWindow.
class IMapCanvasOutline
{
public:
    virtual ~IMapCanvasOutline() = default;
    virtual bool IgnoreStrings() const = 0;
    virtual void SetIgnoreStrings(bool Value) = 0;
    // The collected polylines and rings.
    virtual TLines Lines() const = 0;
    // The summed filled area in square map units.
    virtual double Area() const = 0;
};
