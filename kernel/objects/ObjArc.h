#pragma once
// tObjArc: the graphic object of kind 9, an elliptic or circular arc, or a
// whole ellipse or circle, drawn with a line display. The standard body goes
// to the canvas's own DrawArc with the exact parameters; user line patterns,
// cross-out marks and the measures use the curve's points. The description
// section is written as version 1 (semi-axes in whole millimetres), versions
// 0 and 1 are read. Drawing is in ObjArcDraw.cpp.
#include "kernel/objects/LineDisplay.h"
#include "kernel/objects/ObjArcShape.h"
#include "kernel/objects/ObjLine.h"

class IObjArc : public virtual IObjLineDisplay, public virtual IObjArcShape
{
public:
    // A new line of the curve's points with the arc's layer kind, table and
    // display, and nothing else of the arc.
    virtual IObjLinePtr AsLine() = 0;
    virtual IObjLinePtr AsLine(const IMapProjection& Projection) = 0;
};
using IObjArcPtr = std::shared_ptr<IObjArc>;

class tObjArc : public TObjArcShape<TObjLineDisplay, IObjArc>
{
public:
    QString ClassName() const override { return QStringLiteral("tObjArc"); }

    // Kind 9.
    void Clear() override;
    // The source must be an arc (EIntfCastError otherwise); the shape is
    // copied as it is.
    void Assign(const IMapObject& Source) override;

    // The line display's kinds without the caps, and the arc's five.
    TGrfAttrKinds GetAttrKinds() const override;

    // ---- geometry ----
    double LineLength() override;
    // The share of the curve's length inside Area.
    double InArea(const TLines& Area) override;
    // The other object must be an arc (EIntfCastError otherwise): the share
    // of this arc's length lying on it, when both have one centre and the
    // same semi-axes; else 0.
    double Overlap(IGrfObject& GrfObj) override;
    // One pile arc with the standard pen.
    TPileElements AsPileElements() override;
    IObjLinePtr AsLine() override;
    IObjLinePtr AsLine(const IMapProjection& Projection) override;
    IGrfObjectPtr SegmentedForm() override { return AsLine(); }

    // ---- drawing ----
    // The standard pen has no caps. A user line runs along the curve's
    // points; a missing one shows as a 3-point arc in the canvas's error
    // colour. Errors are logged only.
    void DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) override;
    // Marks along the curve spaced by 2.5 times the drawn width.
    void DrawCrossOut(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) override;
    void DrawSample(IMapCanvas& MC) override { DrawShapeSample(MC); }

protected:
    bool Sector() const override { return false; }
    void InfoDescription(QStringList& Info) override;
    IMapObjectPtr NewInstance() const override { return NewMapObject<tObjArc>(); }

    // The width with which the body was last drawn, for the cross-out.
    TMapSize LLineWidth;

private:
    IObjLinePtr LineOf(const TDynCoordFArray& Points) const;
};

// Registers tObjArc for kind 9 in the object factory.
void RegisterObjArc();
