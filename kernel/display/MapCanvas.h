/*
 * Declares the style objects and the abstract canvas that owns one of each. Callers set pen, brush
 * and font through the pointers the canvas hands out, then issue drawing calls; the styles notify
 * nobody, so a derived canvas must read them when it draws. Settings that influence FilterColor
 * take another route: their setters pass through ChangeColorRule, which calls ColorRulesChanged
 * after the new value is in place. A derived canvas must supply the pure virtual calls and can
 * override the empty defaults for clipping, points and text measures.
 */
#pragma once
// TMapCanvas: the base of every map canvas. It holds the projection, the pen,
// brush and font records and the colour settings, applies the colour rules
// (conflict, saturated, monochrome), turns sizes into pixels, and reduces the
// compound operations (arcs, circles, ellipses, integer coordinates, lists,
// pictures) to the few that a concrete canvas must supply.
#include "kernel/base/MapCanvasIntf.h"

#include <memory>

// Needed before its definition because the style classes keep a pointer to their canvas.
class TMapCanvas;
// Only pointers to it appear here, so the full projection header is not needed by users of this
// one.
class TMapProjection;

// The style objects keep plain records; their writers only store, and the
// concrete canvas applies the values at its next drawing call.
class TMCPen : public IMCPen
{
public:
    explicit TMCPen(TMapCanvas* Parent) : FParent(Parent) {}
    // Hands out the whole record by value, so a caller can keep it, change the pen for a while and
    // put the old state back with SetData.
    TMCPenData Data() const override { return FData; }
    void SetData(const TMCPenData& Value) override { FData = Value; }
    TMCDashStyle DashStyle() const override { return FData.DashStyle; }
    void SetDashStyle(TMCDashStyle Value) override { FData.DashStyle = Value; }
    TMapSize Width() const override { return FData.Width; }
    void SetWidth(const TMapSize& Value) override { FData.Width = Value; }
    // The colour as it was set; the rules of FilterColor are not applied to the record, so
    // switching a rule off brings the original colour back.
    uint32_t Color() const override { return FData.Color; }
    void SetColor(uint32_t Value) override { FData.Color = Value; }
    TMCDashCapStyle DashCap() const override { return FData.DashCap; }
    void SetDashCap(TMCDashCapStyle Value) override { FData.DashCap = Value; }
    TMCLineCapStyle StartCap() const override { return FData.StartCap; }
    void SetStartCap(TMCLineCapStyle Value) override { FData.StartCap = Value; }
    TMCLineCapStyle EndCap() const override { return FData.EndCap; }
    void SetEndCap(TMCLineCapStyle Value) override { FData.EndCap = Value; }
    TMcLineCapShift EndCapShift() const override { return FData.EndCapShift; }
    // The zoom holds width and height of the cap together, so changing one of them means reading
    // the pair, altering it and setting it again. Assign takes the two as separate arguments.
    TMCLineCapZoom EndCapZoom() const override { return FData.EndCapZoom; }
    TMcLineCapShift StartCapShift() const override { return FData.StartCapShift; }
    TMCLineCapZoom StartCapZoom() const override { return FData.StartCapZoom; }
    void SetEndCapShift(TMcLineCapShift Value) override { FData.EndCapShift = Value; }
    void SetEndCapZoom(const TMCLineCapZoom& Value) override { FData.EndCapZoom = Value; }
    void SetStartCapShift(TMcLineCapShift Value) override { FData.StartCapShift = Value; }
    void SetStartCapZoom(const TMCLineCapZoom& Value) override { FData.StartCapZoom = Value; }
    void Assign(TMCDashStyle aDashStyle, const TMapSize& aWidth, uint32_t aColor, TMCLineCapStyle aStartCap,
                TMCLineCapWidth aStartCapWidth, TMCLineCapHeight aStartCapHeight, TMcLineCapShift aStartCapShift,
                TMCLineCapStyle aEndCap, TMCLineCapWidth aEndCapWidth, TMCLineCapHeight aEndCapHeight,
                TMcLineCapShift aEndCapShift, TMCDashCapStyle aDashCap) override;

    TMapCanvas* Parent() const { return FParent; }

private:
    TMCPenData FData;
    // Not owned. The canvas owns the pen, so the pointer stays valid for the pen's lifetime.
    TMapCanvas* FParent;
};

// Works as the pen does: values are stored as given, with their units, and become pixels only
// where the drawing code converts them. A later change of zoom therefore needs no new assignment.
class TMCBrush : public IMCBrush
{
public:
    explicit TMCBrush(TMapCanvas* Parent) : FParent(Parent) {}
    TMCBrushData Data() const override { return FData; }
    void SetData(const TMCBrushData& Value) override { FData = Value; }
    TMCHatchStyle HatchStyle() const override { return FData.HatchStyle; }
    void SetHatchStyle(TMCHatchStyle Value) override { FData.HatchStyle = Value; }
    TMapSize SizeY() const override { return FData.SizeY; }
    void SetSizeY(const TMapSize& Value) override { FData.SizeY = Value; }
    TMapSize SizeX() const override { return FData.SizeX; }
    void SetSizeX(const TMapSize& Value) override { FData.SizeX = Value; }
    TMapSize MoveY() const override { return FData.MoveY; }
    void SetMoveY(const TMapSize& Value) override { FData.MoveY = Value; }
    TMapSize MoveX() const override { return FData.MoveX; }
    void SetMoveX(const TMapSize& Value) override { FData.MoveX = Value; }
    float Angle() const override { return FData.Angle; }
    void SetAngle(float Value) override { FData.Angle = Value; }
    uint32_t FgColor() const override { return FData.FgColor; }
    void SetFgColor(uint32_t Value) override { FData.FgColor = Value; }
    uint32_t BgColor() const override { return FData.BgColor; }
    void SetBgColor(uint32_t Value) override { FData.BgColor = Value; }
    void Assign(TMCHatchStyle aHatchStyle, const TMapSize& aSizeY, const TMapSize& aSizeX, const TMapSize& aMoveY,
                const TMapSize& aMoveX, float aAngle, uint32_t aFgColor, uint32_t aBgColor) override;
    // The short way to a plain fill, with no background colour and no hatch measures.
    void AssignSolid(uint32_t aFgColor) override;

    TMapCanvas* Parent() const { return FParent; }

private:
    TMCBrushData FData;
    TMapCanvas* FParent;
};

// Stores the text style only; measuring and drawing text belong to the canvas.
class TMCFont : public IMCFont
{
public:
    explicit TMCFont(TMapCanvas* Parent) : FParent(Parent) {}
    TMCFontData Data() const override { return FData; }
    void SetData(const TMCFontData& Value) override { FData = Value; }
    QString Name() const override { return FData.Name; }
    // Name and field differ: the filling colour is kept in HatchColor, so code working on the raw
    // record through Data or SetData must use that field.
    uint32_t FillingColor() const override { return FData.HatchColor; }
    TMapFontStyles FontStyles() const override { return FData.FontStyles; }
    TMapSize Height() const override { return FData.Height; }
    TJustification Justify() const override { return FData.Justify; }
    uint32_t OutlineColor() const override { return FData.OutlineColor; }
    TMapSize OutlineWidth() const override { return FData.OutlineWidth; }
    void SetName(const QString& Value) override { FData.Name = Value; }
    void SetFillingColor(uint32_t Value) override { FData.HatchColor = Value; }
    void SetFontStyles(TMapFontStyles Value) override { FData.FontStyles = Value; }
    void SetHeight(const TMapSize& Value) override { FData.Height = Value; }
    void SetJustify(const TJustification& Value) override { FData.Justify = Value; }
    void SetOutlineColor(uint32_t Value) override { FData.OutlineColor = Value; }
    void SetOutlineWidth(const TMapSize& Value) override { FData.OutlineWidth = Value; }
    void Assign(const QString& aName, const TMapSize& aHeight, TMapFontStyles aFontStyles,
                const TJustification& aJustification, const TMapSize& aOutlineWidth, uint32_t aOutlineColor,
                uint32_t aFillingColor) override;
    // The form without outline arguments. It does not keep an existing outline but clears it.
    void Assign(const QString& aName, const TMapSize& aHeight, TMapFontStyles aFontStyles,
                const TJustification& aJustification, uint32_t aFillingColor) override;

    TMapCanvas* Parent() const { return FParent; }

private:
    TMCFontData FData;
    TMapCanvas* FParent;
};

class TMapCanvas : public IMapCanvas
{
public:
    // A canvas of that client size with its own projection, which the owner
    // sets up afterwards.
    TMapCanvas(int ClientWidth, int ClientHeight);
    ~TMapCanvas() override;
    // A copy could not work as it stands: the style objects are held by unique_ptr and point back
    // to their one canvas.
    TMapCanvas(const TMapCanvas&) = delete;
    TMapCanvas& operator=(const TMapCanvas&) = delete;

    // Returns a reference to the canvas's own pointer, which SetProjectionObject can replace. Copy
    // it to keep one particular projection alive.
    const IMapProjectionPtr& Projection() const override { return FPr; }
    // The three style pointers are borrowed: they stay the same for the canvas's whole life and
    // end with it.
    IMCFont* Font() const override { return FFont.get(); }
    IMCBrush* Brush() const override { return FBrush.get(); }
    IMCPen* Pen() const override { return FPen.get(); }
    uint32_t BkColor() const override { return FBkColor; }
    bool TestIdent(const TMapRectF& Rect) override;
    bool Saturated() const override { return FSaturated; }
    uint32_t ErrorColor() const override { return FErrorColor; }
    uint32_t ConflictColor() const override { return FConflictColor; }
    bool Monochrome() const override { return FMonochrome; }
    bool ResolveConflict() const override { return FResolveConflict; }
    // The background takes part in both the conflict and the monochrome comparison, so changing it
    // alters filtered colours and has to be announced.
    void SetBkColor(uint32_t Value) override { ChangeColorRule(FBkColor, Value); }
    void SetSaturated(bool Value) override { ChangeColorRule(FSaturated, Value); }
    // Stored without a notice, since FilterColor does not read the error colour.
    void SetErrorColor(uint32_t Value) override { FErrorColor = Value; }
    void SetConflictColor(uint32_t Value) override { ChangeColorRule(FConflictColor, Value); }
    void SetMonochrome(bool Value) override { ChangeColorRule(FMonochrome, Value); }
    void SetResolveConflict(bool Value) override { ChangeColorRule(FResolveConflict, Value); }
    TRenderQuality Quality() const override { return FQuality; }
    void SetQuality(TRenderQuality Value) override { FQuality = Value; }
    double PixelZoom() const override { return FPixelZoom; }
    // Takes effect at the next SizeToPixels call. No notice is sent for either zoom, so a canvas
    // that keeps converted sizes must check for a change itself.
    void SetPixelZoom(double Value) override { FPixelZoom = Value; }
    double PointZoom() const override { return FPointZoom; }
    void SetPointZoom(double Value) override { FPointZoom = Value; }
    bool PaintsPixels() const override;

    // The colour rules for pen, point and font colours (not brush colours),
    // in this order: a colour equal to the background in RGB takes the
    // conflict colour's RGB (ResolveConflict); alpha above 32 becomes opaque
    // and the rest transparent (Saturated); everything but the background
    // becomes opaque black or nothing (Monochrome).
    virtual uint32_t FilterColor(uint32_t Color) const;
    // The projection's pixels of Size, times PointZoom for points and
    // PixelZoom for pixels.
    virtual double SizeToPixels(const TMapSize& Size) const;

    void Clear() override;
    void Clear(uint32_t Color) override;
    // Empty in the base, as is ClipRestore; on a canvas that overrides neither, drawing goes on
    // unclipped.
    void ClipArea(const TLines& Area) override;
    void ClipRestore() override;
    void DrawLine(const TMapCoordF& P1, const TMapCoordF& P2) override;
    // Receives arcs, circles, single segments and the members of line lists. The callers do not
    // check the number of points, so an implementation must cope with short lists. Overriding this
    // one in a derived class hides the other DrawLine overloads when called on that class; a using
    // declaration brings them back, while calls through the interface are unaffected.
    void DrawLine(const TDynCoordFArray& Line) override = 0;
    void DrawLine(const TDynCoordIArray& Line) override;
    void DrawLines(const TLines& Lines) override;
    // Gets the outlines of ellipses and polygon lists, also without a test of their length.
    void DrawPolygon(const TDynCoordFArray& Line) override = 0;
    void DrawPolygons(const TLines& Lines) override;
    void FillPolygon(const TDynCoordFArray& Line) override;
    void FillPolygon(const TDynCoordIArray& Line) override;
    // Every fill of this class ends here. The single-polygon calls have dropped outlines of fewer
    // than three points by then, but a list passed directly or in integer coordinates has not been
    // checked.
    void FillPolygons(const TLines& Lines) override = 0;
    void FillPolygons(const TLinesI& Lines) override;
    // Drawn through DrawArc and so as a line, whereas the filled circle goes through FillEllipse
    // as a polygon.
    void DrawCircle(const TMapCoordF& Origin, double Radius) override;
    void FillCircle(const TMapCoordF& Origin, double Radius) override;
    // AxisB comes before AxisA, here and in the ellipse calls. Swapping them goes unnoticed with a
    // circle, where both are the radius.
    void DrawArc(const TMapCoordF& Origin, double AxisB, double AxisA, double Rotation, double StartAngle,
                 double EndAngle, int Density) override;
    void DrawEllipse(const TMapCoordF& Origin, double AxisB, double AxisA, double Rotation, double StartAngle,
                     double EndAngle, int Density) override;
    void FillEllipse(const TMapCoordF& Origin, double AxisB, double AxisA, double Rotation, double StartAngle,
                     double EndAngle, int Density) override;
    // Has no reduction to simpler calls, so each concrete canvas must draw text in its own way.
    void DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew,
                    const QString& Text) override = 0;
    // The base returns an empty polygon, so callers must be ready for a result without points.
    TDynCoordFArray StringBoundPolygon(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew,
                                       const QString& Text) override;
    float StringWidth(const QString& Text) override;
    float StringHeight(const QString& Text) override;
    float StringAscent() override;
    // Empty in the base: a canvas that does not override it draws no points, and DrawPoints then
    // has no effect either.
    void DrawPoint(const TMapCoordF& Pos, uint32_t Color, TPointType PointType, TPointSize PointSize, int DX,
                   int DY) override;
    void DrawPoints(const TDynCoordFArray& Points, uint32_t Color, TPointType PointType, TPointSize PointSize,
                    int DX, int DY) override;
    void DrawPicture(const IPicturePtr& Picture, const TMapCoordF& Origin, double Width, double Height, double Skew,
                     double Rotation, uint32_t MonoColor, float Brightness, float Contrast, float Gamma,
                     uint8_t Alpha) override;
    // The target of DrawPicture, which passes the upper-left, upper-right and lower-left corners
    // in this order. With skew or rotation they no longer form an upright rectangle, so an
    // implementation must map the picture onto a parallelogram.
    void DrawImage(const IPicturePtr& Picture, const TMapCoordF& P1, const TMapCoordF& P2, const TMapCoordF& P3,
                   uint32_t MonoColor, float Brightness, float Contrast, float Gamma, uint8_t Alpha) override = 0;
    void DrawImage(const IPicturePtr& Picture, const TMapCoordF& S) override = 0;

protected:
    // Called after a setting that FilterColor depends on changed, so that a
    // canvas drops the colours it derived.
    virtual void ColorRulesChanged() {}

    // Replaces the canvas's own projection (a canvas over a foreign painter
    // that draws in the owner's view).
    void SetProjectionObject(const IMapProjectionPtr& Projection);
    // The projection when it is the program's own, whose transformation a
    // canvas may apply inline to every point; null for any other.
    const TMapProjection* OwnProjection() const { return FOwnPr; }

private:
    // T is deduced from both arguments, so field and value must have exactly the same type.
    template <class T>
    void ChangeColorRule(T& Field, T Value)
    {
        // Stored first, so that an override of ColorRulesChanged already sees the new rule when it
        // calls FilterColor. There is no test for an unchanged value: setting the same one twice
        // gives two notices.
        Field = Value;
        ColorRulesChanged();
    }

    // The points of an elliptic arc closed through its centre when partial.
    TDynCoordFArray SectorCoords(const TMapCoordF& Origin, double AxisB, double AxisA, double Rotation,
                                 double StartAngle, double EndAngle, int Density) const;

    // Opaque white, which is also the first value of the conflict colour. Until one of the two
    // changes, turning ResolveConflict on replaces white by white and has no visible effect.
    uint32_t FBkColor = 0xFFFFFFFF;
    uint32_t FErrorColor = 0xFFFF0000;
    uint32_t FConflictColor = 0xFFFFFFFF;
    bool FResolveConflict = false;
    bool FMonochrome = false;
    bool FSaturated = false;
    // At 1.0 both zooms are neutral and SizeToPixels returns the projection's own figure.
    double FPixelZoom = 1.0;
    double FPointZoom = 1.0;
    TRenderQuality FQuality = rqStandard;
    // Shared ownership: a projection set by a derived canvas may also be in use by the view it
    // came from, and changes made there show here as well.
    IMapProjectionPtr FPr;
    // The same object as FPr, seen as its concrete class, or null. It owns nothing and is valid
    // only as long as FPr holds that object, so the two must change together.
    const TMapProjection* FOwnPr = nullptr;
    // Created in the constructor and not replaced afterwards, which is why the raw pointers handed
    // out stay valid.
    std::unique_ptr<TMCPen> FPen;
    std::unique_ptr<TMCBrush> FBrush;
    std::unique_ptr<TMCFont> FFont;
};
