#pragma once
// Helpers of the point, line and hatch definition tests: graphic objects in
// the definition frame given by offsets from DefOrigin, the stored entry of
// an object as the definitions write it, and the offsets of an object's
// vertices for comparing transformations.
#include "DefinitionTestSupport.h"
#include "kernel/base/IStream.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPointDefIntf.h"

#include <cmath>

namespace deftest {

inline TMapCoordF Off(double Y, double X) { return TMapCoordF(DefOrigin.Y + Y, DefOrigin.X + X); }

inline std::shared_ptr<TObjLine> FrameLine(std::initializer_list<TMapCoordF> Offsets, TPaletteColor Color = 1)
{
    auto Line = NewMapObject<TObjLine>();
    TDynCoordFArray Points;
    for (const TMapCoordF& d : Offsets)
        Points.append(Off(d.Y, d.X));
    Line->SetElements({Points});
    Line->SetLineColor(Color);
    return Line;
}

inline std::shared_ptr<tObjArea> FrameBox(double Y0, double X0, double Y1, double X1, TPaletteColor Outline = 2,
                                          TPaletteColor Filling = 3)
{
    auto Area = NewMapObject<tObjArea>();
    Area->SetElements({{Off(Y0, X0), Off(Y0, X1), Off(Y1, X1), Off(Y1, X0)}});
    Area->SetOutlineColor(Outline);
    Area->SetFillingFgColor(Filling);
    return Area;
}

// The object's Dyn data as it stores them.
inline QByteArray ObjectDyn(IGrfObject& Obj)
{
    TMemoryIStream Data;
    Obj.SaveToDataDyn(Data);
    return Data.Data();
}

// An object entry of the definitions' stored forms: the kind byte, then the
// object's Dyn data.
inline QByteArray Entry(IGrfObject& Obj) { return QByteArray(1, char(Obj.GetKind())) + ObjectDyn(Obj); }

// The vertices of a line or an area as offsets from DefOrigin, rounded to
// micrometres, as "y,x" texts.
inline QStringList Offsets(const IGrfObjectPtr& Obj)
{
    TLines Lines;
    if (auto* l = dynamic_cast<IObjLine*>(Obj.get()))
        Lines = l->GetElements();
    else if (auto* a = dynamic_cast<IObjArea*>(Obj.get()))
        Lines = a->GetElements();
    QStringList r;
    const auto Round = [](double v) {
        const double m = std::round(v * 1e6) / 1e6;
        return QString::number(m == 0 ? 0.0 : m);
    };
    for (const TDynCoordFArray& Line : Lines)
        for (const TMapCoordF& p : Line)
            r << Round(p.Y - DefOrigin.Y) + u',' + Round(p.X - DefOrigin.X);
    return r;
}

// The offsets of every object of a definition, one list per object.
inline QList<QStringList> AllOffsets(const IObjDef& Def)
{
    QList<QStringList> r;
    for (int i = 0; i < Def.GetObjectCount(); ++i)
        r << Offsets(Def.GetObjects(i));
    return r;
}

} // namespace deftest
