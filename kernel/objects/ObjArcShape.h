#pragma once
// The shape that arcs (kind 9) and ellipses (kind 5) share: a centre, two
// semi-axes, a rotation and a start and an end parametric angle, kept exact
// and turned into points along the curve only where a polyline is needed.
// AxisA lies along the shape's own X axis, AxisB along its Y axis (the RX
// and RY of kernel/base/EllipticArc.h). Equal start and end angles (both 0
// after normalising) mean the whole curve.
//
// Density, the points per full turn of that polyline, is kept within 0
// (automatic) to MaxArcDensity by every way in (setter, stored forms), so
// that its stored 16 bits hold it exactly.
//
// TObjArcShape adds the shared operations to a display class (the line
// display for the arc, the area display for the ellipse); the classes give
// their measures, conversions and drawing.
#include "kernel/base/EllipticArc.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/objects/CustomPatterns.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfObject.h"

#include <QVariant>
#include <cmath>

constexpr int32_t MaxArcDensity = 3600;

struct TArcDescription
{
    TMapCoordF Origin;
    double AxisB = 0;
    double AxisA = 0;
    double Rotation = 0;
    double StartAngle = 0;
    double EndAngle = 0;
    bool LockAxes = true;
    int32_t Density = 0;

    friend bool operator==(const TArcDescription&, const TArcDescription&) = default;
};
using TEllipseDescription = TArcDescription;

// The operations both shape interfaces declare.
class IObjArcShape
{
public:
    virtual ~IObjArcShape() = default;
    virtual TArcDescription GetArcDescription() const = 0;
    // Written as it is (no normalising or locking; Density kept in range).
    virtual void SetArcDescription(const TArcDescription& Value) = 0;
    virtual void SetOrigin(const TMapCoordF& Value) = 0;
    virtual double GetAxisB() const = 0;
    // With LockAxes both semi-axes.
    virtual void SetAxisB(double Value) = 0;
    virtual double GetAxisA() const = 0;
    virtual void SetAxisA(double Value) = 0;
    // The distance of each focus from the centre.
    virtual double GetFocus() const = 0;
    virtual double GetRotation() const = 0;
    // Angles are brought into 0 to 2 pi (within 1e-8 of either end: 0).
    virtual void SetRotation(double Value) = 0;
    virtual double GetStartAngle() const = 0;
    virtual void SetStartAngle(double Value) = 0;
    virtual double GetEndAngle() const = 0;
    virtual void SetEndAngle(double Value) = 0;
    virtual bool GetLockAxes() const = 0;
    // Setting it makes a circle of the mean semi-axis, turning the angles by
    // the rotation, which becomes 0.
    virtual void SetLockAxes(bool Value) = 0;
    virtual int32_t GetDensity() const = 0;
    // Kept within 0 to MaxArcDensity.
    virtual void SetDensity(int32_t Value) = 0;
    // The curve as points: without a projection 120 per full turn unless
    // Density says otherwise; with one, as many as the size in pixels asks.
    virtual TDynCoordFArray Coords() const = 0;
    virtual TDynCoordFArray Coords(const IMapProjection& Projection) const = 0;
    // The point at parametric angle RelAngle.
    virtual TMapCoordF Point(double RelAngle) const = 0;
    virtual TMapCoordF F1() const = 0;
    virtual TMapCoordF F2() const = 0;
    // The circle through A, B and C; three points on one line (or two that
    // coincide) have none: the shape stays as it was and a WRN line is logged.
    virtual void Circle3Points(const TMapCoordF& A, const TMapCoordF& B, const TMapCoordF& C) = 0;
};

// ---- the shared routines -------------------------------------------------------------

int32_t BoundedArcDensity(int64_t Value);
// LockAxes set on D, with its side effects.
void LockArcAxes(TArcDescription& D, bool Value);
// The curve's points with the pixel step Step (0: none); a sector is closed
// through the centre.
TDynCoordFArray ArcShapeCoords(const TArcDescription& D, double Step, bool Sector);
TMapCoordF ArcShapeFocus(const TArcDescription& D, bool Second);
// False, changing nothing, when the three points have no circle.
bool ArcShapeCircle(TArcDescription& D, const TMapCoordF& A, const TMapCoordF& B, const TMapCoordF& C);
// The whole circle's box, else the box of Coords, in the frame of Angle.
TMapRectF ArcShapeRect(const TArcDescription& D, float Angle, bool Sector);
// Centre, semi-axes, rotation and angles carried through Tran.
void TransformArcShape(TArcDescription& D, const TTransformation& Tran);

// The description section (version 1) and its readers (versions 0 and 1).
void WriteArcShape(TStreamWriter& W, const TArcDescription& D);
// The version byte is there unless Owner was stored as version 0.0; another
// version than 0 or 1 raises EObjectReadError "neznámá verze popisu tvaru (n)".
void LoadArcShape(IStream& Data, const TGrfObject& Owner, TArcDescription& D);
void SaveArcShapeXml(const IXmlNodePtr& ObjNode, const TArcDescription& D);
void LoadArcShapeXml(const IXmlNodePtr& ObjNode, TArcDescription& D);
// From "Střed: " to "Hustota: "; LockedText and FreeText end the axis lock's
// line.
void ArcShapeInfo(QStringList& Info, const TArcDescription& D, const QString& CentreText, const char* LockedText,
                  const char* FreeText);
bool IsArcShapeAttr(TGrfAttrKind Kind);
// The pen of arcs and ellipses: no caps at either end.
void AssignCaplessPen(IMCPen& Pen, TMCDashStyle Dash, const TMapSize& Width, uint32_t Color, TMCDashCapStyle DashCap);
QVariant ArcShapeAttr(const TArcDescription& D, TGrfAttrKind Kind);
void SetArcShapeAttr(TArcDescription& D, TGrfAttrKind Kind, const QVariant& Value);

template <typename Base, typename Intf>
class TObjArcShape : public Base, public virtual Intf, public IGrfSegmentedForm
{
public:
    TArcDescription GetArcDescription() const override { return FDescription; }
    void SetArcDescription(const TArcDescription& Value) override
    {
        FDescription = Value;
        FDescription.Density = BoundedArcDensity(Value.Density);
    }
    TMapCoordF GetOrigin() override { return FDescription.Origin; }
    void SetOrigin(const TMapCoordF& Value) override { FDescription.Origin = Value; }
    double GetAxisB() const override { return FDescription.AxisB; }
    void SetAxisB(double Value) override
    {
        FDescription.AxisB = Value;
        if (FDescription.LockAxes)
            FDescription.AxisA = Value;
    }
    double GetAxisA() const override { return FDescription.AxisA; }
    void SetAxisA(double Value) override
    {
        FDescription.AxisA = Value;
        if (FDescription.LockAxes)
            FDescription.AxisB = Value;
    }
    double GetFocus() const override
    {
        return std::sqrt(std::fabs(FDescription.AxisB * FDescription.AxisB - FDescription.AxisA * FDescription.AxisA));
    }
    double GetRotation() const override { return FDescription.Rotation; }
    void SetRotation(double Value) override { FDescription.Rotation = NormalizeAngle(Value); }
    double GetStartAngle() const override { return FDescription.StartAngle; }
    void SetStartAngle(double Value) override { FDescription.StartAngle = NormalizeAngle(Value); }
    double GetEndAngle() const override { return FDescription.EndAngle; }
    void SetEndAngle(double Value) override { FDescription.EndAngle = NormalizeAngle(Value); }
    bool GetLockAxes() const override { return FDescription.LockAxes; }
    void SetLockAxes(bool Value) override { LockArcAxes(FDescription, Value); }
    int32_t GetDensity() const override { return FDescription.Density; }
    void SetDensity(int32_t Value) override { FDescription.Density = BoundedArcDensity(Value); }

    TDynCoordFArray Coords() const override { return ArcShapeCoords(FDescription, 0, Sector()); }
    TDynCoordFArray Coords(const IMapProjection& Projection) const override
    {
        return ArcShapeCoords(FDescription, Projection.OnePixelSize(), Sector());
    }
    TMapCoordF Point(double RelAngle) const override
    {
        const TArcDescription& d = FDescription;
        return EllipsePoint(d.Origin, d.AxisB, d.AxisA, d.Rotation, RelAngle);
    }
    TMapCoordF F1() const override { return ArcShapeFocus(FDescription, false); }
    TMapCoordF F2() const override { return ArcShapeFocus(FDescription, true); }
    void Circle3Points(const TMapCoordF& A, const TMapCoordF& B, const TMapCoordF& C) override
    {
        if (!ArcShapeCircle(FDescription, A, B, C))
            WriteLogLineFmt(mtWrn, QStringLiteral("%s: Circle3Points - the points lie on one line, no circle"),
                            {this->ClassName()});
    }

    void ClearDescription() override
    {
        Base::ClearDescription();
        FDescription = TArcDescription();
    }
    void SaveDescription(IStream& Data) override
    {
        TStreamWriter W = DynWriter(Data);
        WriteArcShape(W, FDescription);
    }
    void LoadDescription(IStream& Data) override { LoadArcShape(Data, *this, FDescription); }
    void SaveDescriptionXML(const IXmlNodePtr& ObjNode) override { SaveArcShapeXml(ObjNode, FDescription); }
    void LoadDescriptionXML(const IXmlNodePtr& ObjNode) override { LoadArcShapeXml(ObjNode, FDescription); }

    TGrfAttrKinds GetAttrKinds() const override
    {
        TGrfAttrKinds k = Base::GetAttrKinds();
        for (int i = akArcAxisB; i <= akArcEndAngle; ++i)
            k.Include(TGrfAttrKind(i));
        return k;
    }
    QVariant GetAttributeByKind(TGrfAttrKind Kind) override
    {
        return IsArcShapeAttr(Kind) ? ArcShapeAttr(FDescription, Kind) : Base::GetAttributeByKind(Kind);
    }
    void SetAttributeByKind(TGrfAttrKind Kind, const QVariant& Value) override
    {
        if (IsArcShapeAttr(Kind))
            SetArcShapeAttr(FDescription, Kind, Value);
        else
            Base::SetAttributeByKind(Kind, Value);
    }

    TMapRectF Rect(float Angle) override { return ArcShapeRect(FDescription, Angle, Sector()); }
    // The curve, and the centre alone.
    TLines BasicContour() override { return {Coords(), TDynCoordFArray{FDescription.Origin}}; }
    void Transformation(const TTransformation& Tran) override
    {
        try {
            Base::Transformation(Tran);
            TransformArcShape(FDescription, Tran);
        } catch (const Exception& E) {
            WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in transformation (Idt: %s; text: %s)"),
                            {this->ClassName(), GrfIdtToStr(this->GetIdt()), E.Message()});
        }
    }

protected:
    bool ExistDescription() override { return true; }
    // Arcs are open curves, ellipses closed through the centre.
    virtual bool Sector() const = 0;
    void ArcInfo(QStringList& Info, const char* LockedText, const char* FreeText)
    {
        ArcShapeInfo(Info, FDescription, this->CoordText(FDescription.Origin), LockedText, FreeText);
    }
    TMapRectF CrossOutRect(IMapProjection& Projection, const TGrfDrawCfg& Cfg) override
    {
        return LinesRect(this->Contour(Projection, Cfg), float(FDescription.Rotation));
    }
    // A copy filling the canvas (4 pixels in at the sides, 2 at top and
    // bottom), drawn with its own configuration and no labels.
    void DrawShapeSample(IMapCanvas& MC)
    {
        const auto Sample = std::dynamic_pointer_cast<IObjArcShape>(this->Duplicate());
        const auto Obj = std::dynamic_pointer_cast<IGrfObject>(Sample);
        if (!Sample || !Obj)
            return;
        Obj->SetLabelDraw(false);
        const IMapProjection& Projection = *MC.Projection();
        Sample->SetOrigin(Projection.Center());
        Sample->SetRotation(0);
        Sample->SetAxisB(Projection.ViewWidth() / 2 - 4 * Projection.OnePixelSize());
        Sample->SetAxisA(Projection.ViewHeight() / 2 - 2 * Projection.OnePixelSize());
        Obj->Draw(MC, dmNormal);
    }
    // The error line of a drawing that failed: logged only, never a dialog
    // while painting.
    void LogDrawError(const Exception& E) const
    {
        const TGrfIdt Idt = this->GetIdt();
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in Draw (Idt: %d/%d/%d/%d; text: %s)"),
                        {this->ClassName(), int(Idt.Kind), int(Idt.Level), Idt.Specif, Idt.Number, E.Message()});
    }

    TArcDescription FDescription;
};
