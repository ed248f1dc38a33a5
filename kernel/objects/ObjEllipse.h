#pragma once
// tObjEllipse: the graphic object of kind 5, a filled and outlined ellipse,
// circle or elliptic or circular sector, drawn with an area display. The
// standard filling and outline go to the canvas's own FillEllipse and
// DrawEllipse with the exact parameters; user hatches and lines, the
// measures and the conversions use the curve's points, a sector closed
// through its centre. The description section is the arc's. Drawing is in
// ObjEllipseDraw.cpp.
#include "kernel/objects/AreaDisplay.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjArcShape.h"
#include "kernel/objects/ObjArea.h"

class IObjEllipse : public virtual IObjAreaDisplay, public virtual IObjArcShape
{
public:
    // A new area of the shape's points with the ellipse's layer kind, table
    // and display, and nothing else of the ellipse.
    virtual IObjAreaPtr AsArea() = 0;
    virtual IObjAreaPtr AsArea(const IMapProjection& Projection) = 0;
    // A new arc of the same shape and identifier (kind 9) whose line
    // display is the ellipse's outline; the filling is not carried.
    virtual IObjArcPtr AsArc() = 0;
};
using IObjEllipsePtr = std::shared_ptr<IObjEllipse>;

class tObjEllipse : public TObjArcShape<tObjAreaDisplay, IObjEllipse>
{
public:
    QString ClassName() const override { return QStringLiteral("tObjEllipse"); }

    // Kind 5.
    void Clear() override;
    // The source must be an ellipse (EIntfCastError otherwise); the shape is
    // copied as it is.
    void Assign(const IMapObject& Source) override;

    // ---- geometry ----
    // The area of the shape's polygon; its length is the graphic object's
    // (0).
    double AreaSize() override;
    double InArea(const TLines& Area) override;
    // The other object must be an ellipse (EIntfCastError otherwise): the
    // share of this one's area inside it.
    double Overlap(IGrfObject& GrfObj) override;
    // The outline as a pile arc (unless it is off), then the filling as a
    // pile area (unless it is off).
    TPileElements AsPileElements() override;
    IObjAreaPtr AsArea() override;
    IObjAreaPtr AsArea(const IMapProjection& Projection) override;
    IObjArcPtr AsArc() override;
    IGrfObjectPtr SegmentedForm() override { return AsArea(); }

    // ---- drawing ----
    // The filling by mode, then the outline; the canvas's own ellipse
    // primitives for the standard looks, user hatches and lines over the
    // shape's points at the canvas's scale. Errors are logged only.
    void DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) override;
    void DrawSample(IMapCanvas& MC) override { DrawShapeSample(MC); }

protected:
    bool Sector() const override { return true; }
    void InfoDescription(QStringList& Info) override;
    IMapObjectPtr NewInstance() const override { return NewMapObject<tObjEllipse>(); }

private:
    IObjAreaPtr AreaOf(const TDynCoordFArray& Points) const;
    double InPolygons(const TLines& Area);
};

// Registers tObjEllipse for kind 5 in the object factory.
void RegisterObjEllipse();
