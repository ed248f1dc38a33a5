#pragma once
// TMapCanvasGroup: a map canvas that paints nothing and turns every drawing
// call into plain graphic objects (lines, areas, arcs, ellipses, texts and
// pictures) of one table and level, with colours as indexes of one palette.
// Whatever draws itself on a canvas (an object's contour, a group, a symbol,
// a label) thus becomes objects that a graphic file or a drawing format that
// knows only those kinds can hold.
//
// Two switches decide how far the conversion goes. With dash splitting a
// dashed line, and a line whose width is in metres or dynamic units, becomes
// one filled band per dash, so that its look no longer depends on the pen.
// With hatch splitting a hatched fill becomes the separate bands and lines
// of the hatch.
//
// Every colour becomes the nearest entry of the palette with its alpha as
// the opacity; the exact ARGB is kept in the object's application data
// ("LineColor", "OutlineColor", "FillingFgColor", "FillingBgColor",
// "FillingColor") as the decimal text of the 32-bit value, so that nothing
// of the colour is lost to the palette.
//
// Objects are made through the object factory: a kind that no class
// registered is logged by the factory and adds nothing. A canvas lives on
// the thread that made it, like every canvas. A library of its own above
// the map objects, which it creates.
#include "kernel/base/Records.h"
#include "kernel/display/CanvasGeometry.h"
#include "kernel/display/MapCanvas.h"
#include "kernel/objects/MapCanvasGroup.h"

class IObjLineDisplay;
class IObjAreaDisplay;
struct TArcDescription;

class TMapCanvasGroup : public TMapCanvas, public IMapCanvasGroup
{
public:
    // The canvas has a client of 100 by 100 pixels; the caller sets its
    // projection, through which sizes in points and pixels become metres.
    TMapCanvasGroup(const TIdaFullName& Table, const TPalette& Palette, uint16_t Level, bool DashSplit,
                    bool HatchSplit);

    IMapCanvas& Canvas() override { return *this; }
    // Exactly the objects added since the last Clear, in drawing order.
    TGrfObjects Objects() override;
    // The length of the collection, of which the first Objects are in use;
    // it grows to twice its length, at least 8.
    qsizetype Capacity() const { return FObjects.size(); }

    using TMapCanvas::Clear;
    using TMapCanvas::DrawImage;
    using TMapCanvas::DrawLine;
    using TMapCanvas::FillPolygons;

    // Both forget the objects; the colour is of no use here.
    void Clear() override;
    void Clear(uint32_t Color) override;
    void DrawLine(const TDynCoordFArray& Line) override;
    void DrawPolygon(const TDynCoordFArray& Line) override;
    // The outline of the rings just filled joins that area instead of
    // making a second one.
    void DrawPolygons(const TLines& Lines) override;
    void FillPolygons(const TLines& Lines) override;
    void DrawArc(const TMapCoordF& Origin, double AxisB, double AxisA, double Rotation, double StartAngle,
                 double EndAngle, int Density) override;
    // The outline of the ellipse just filled joins it likewise.
    void DrawEllipse(const TMapCoordF& Origin, double AxisB, double AxisA, double Rotation, double StartAngle,
                     double EndAngle, int Density) override;
    void FillEllipse(const TMapCoordF& Origin, double AxisB, double AxisA, double Rotation, double StartAngle,
                     double EndAngle, int Density) override;
    void DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew,
                    const QString& Text) override;
    // The object gets a copy of the picture, made through its stream.
    void DrawPicture(const IPicturePtr& Picture, const TMapCoordF& Origin, double Width, double Height, double Skew,
                     double Rotation, uint32_t MonoColor, float Brightness, float Contrast, float Gamma,
                     uint8_t Alpha) override;
    // Images at pixel places have no size on the map: nothing.
    void DrawImage(const IPicturePtr& Picture, const TMapCoordF& P1, const TMapCoordF& P2, const TMapCoordF& P3,
                   uint32_t MonoColor, float Brightness, float Contrast, float Gamma, uint8_t Alpha) override;
    void DrawImage(const IPicturePtr& Picture, const TMapCoordF& S) override;

private:
    void Add(const std::shared_ptr<IGrfObject>& Obj);
    // A new object of Kind made by the object factory (nothing when no
    // class is registered for it), filled by Fill and added.
    template <class I, class F>
    void AddNew(uint8_t Kind, const F& Fill);
    TPaletteColor ColorIndex(uint32_t Color) const;
    // Whether the current pen's line becomes bands, and their width W in
    // metres.
    bool DashSplitting(double& W) const;
    // Each piece of two or more points as a band W wide in the pen colour.
    TLinesSink DashSink(double W);
    // When the current pen's line becomes bands, the bands of the dashes
    // along the lines Lines() gives, and true.
    template <class F>
    bool DashesSplit(const F& Lines);
    // Whether the current brush's hatch becomes its pieces.
    bool HatchSplitting() const;
    // The brush's hatch over Areas as separate bands and lines.
    void HatchPieces(const TLines& Areas);
    void SetLineColor(IObjLineDisplay& Obj, uint32_t Color);
    void SetLinePen(IObjLineDisplay& Obj, const TMCPenData& Pen);
    void SetOutlinePen(IObjAreaDisplay& Obj, const TMCPenData& Pen);
    void SetSolidFilling(IObjAreaDisplay& Obj, uint32_t Color);
    void SetBrushFilling(IObjAreaDisplay& Obj, const TMCBrushData& Brush);
    TArcDescription ArcOf(const TMapCoordF& Origin, double AxisB, double AxisA, double Rotation,
                          double StartAngle, double EndAngle, int Density) const;
    std::shared_ptr<IGrfObject> LastObject() const { return FCount > 0 ? FObjects[FCount - 1] : nullptr; }

    TGrfObjects FObjects;
    qsizetype FCount = 0;
    TIdaFullName FTable;
    TPalette FPalette;
    bool FDashSplit;
    bool FHatchSplit;
    uint16_t FLevel;
};

// Makes the group canvas the one that graphic objects draw their contour
// objects on. The program calls it at start-up.
void RegisterMapCanvasGroup();
