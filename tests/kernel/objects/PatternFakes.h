#pragma once
// Small user line and hatch definitions for the pattern tests: graphic
// objects in the definitions' local frame with origin (1,000,000,
// 1,000,000), and a recorder of what the painters produce.
#include "FakeTables.h"
#include "kernel/base/Polyline.h"
#include "kernel/objects/CustomPatterns.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"

namespace patterns {

constexpr double O = DefFrameOrigin;

// A line in the local frame: points given as (along Y, across X) offsets.
inline std::shared_ptr<TObjLine> LocalLine(std::initializer_list<TMapCoordF> Offsets)
{
    auto o = NewMapObject<TObjLine>();
    TDynCoordFArray Points;
    for (const TMapCoordF& d : Offsets)
        Points.append(TMapCoordF(O + d.Y, O + d.X));
    o->ElementAdd(Points);
    return o;
}

// A rectangle in the local frame from (Y0, X0) to (Y1, X1) offsets.
inline std::shared_ptr<tObjArea> LocalBox(double Y0, double X0, double Y1, double X1)
{
    auto o = NewMapObject<tObjArea>();
    o->ElementAdd({TMapCoordF(O + Y0, O + X0), TMapCoordF(O + Y0, O + X1), TMapCoordF(O + Y1, O + X1),
                   TMapCoordF(O + Y1, O + X0)});
    return o;
}

class TFakeLineDef : public TFakeNVBase, public IObjLineDef
{
public:
    TFakeLineDef() { FIdt.Kind = 135; }
    float GetWidth() const override { return Rec.Width; }
    float GetLength() const override { return Rec.Length; }
    float GetStartLength() const override { return Rec.StartLength; }
    float GetEndLength() const override { return Rec.EndLength; }
    int ObjectCount() const override { return int(Objects.size()); }
    IGrfObjectPtr GetObjects(int Index) const override { return Objects.value(Index).Obj; }
    TLineObjPlacement GetObjectPlacement(int Index) const override { return Objects.value(Index).Placement; }
    uint16_t GetObjectPeriode(int Index) const override { return Objects.value(Index).Periode; }
    uint16_t GetObjectShift(int Index) const override { return Objects.value(Index).Shift; }
    bool GetObjectInstant(int Index) const override { return Objects.value(Index).Instant; }

    void Add(TLineObjPlacement Placement, const IGrfObjectPtr& Obj, bool Instant = false, uint16_t Periode = 0,
             uint16_t Shift = 0)
    {
        Objects.append(tLineDefObject{Placement, Periode, Shift, Instant, Obj});
    }
    TLineDefRec Rec;
    QList<tLineDefObject> Objects;
};

class TFakeHatchDef : public TFakeNVBase, public IObjHatchDef
{
public:
    TFakeHatchDef() { FIdt.Kind = 136; }
    float GetWidth() const override { return Rec.Width; }
    float GetHeight() const override { return Rec.Height; }
    float GetAngle() const override { return Rec.Angle; }
    int ObjectCount() const override { return int(Objects.size()); }
    IGrfObjectPtr GetObjects(int Index) const override { return Objects.value(Index).Obj; }
    bool GetObjectXInfinity(int Index) const override { return Objects.value(Index).XInfinity; }
    bool GetObjectYInfinity(int Index) const override { return Objects.value(Index).YInfinity; }

    void Add(const IGrfObjectPtr& Obj, bool XInfinity = false, bool YInfinity = false)
    {
        Objects.append(THatchDefObject{YInfinity, XInfinity, Obj});
    }
    THatchDefRec Rec;
    QList<THatchDefObject> Objects;
};

// Collects the produced objects; stops after StopAfter of them when set.
struct TProduced
{
    QList<IGrfObjectPtr> Objects;
    int StopAfter = -1;
    TCustomCallback Callback()
    {
        return [this](const IGrfObjectPtr& Obj, bool& Abort) {
            Objects.append(Obj);
            if (StopAfter > 0 && Objects.size() >= StopAfter)
                Abort = true;
        };
    }
    // The elements of the produced lines and areas, one list per object.
    QList<TLines> Elements() const
    {
        QList<TLines> r;
        for (const IGrfObjectPtr& o : Objects) {
            if (auto* l = dynamic_cast<IObjLine*>(o.get()))
                r << l->GetElements();
            else if (auto* a = dynamic_cast<IObjArea*>(o.get()))
                r << a->GetElements();
        }
        return r;
    }
};

} // namespace patterns
