/*
 * Keeps a sheet's rectangle and the area ring derived from it. SetMapRect is the step that turns
 * the rectangle into the ring held by the area base, and Assign goes through it too. Rect, InArea
 * and DrawBody start from the rectangle, so a ring set by other means changes neither what is
 * drawn nor what is measured.
 */
#include "kernel/layers/mapsheets/ObjMapSheet.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/objects/ObjDrawModes.h"
#include "kernel/objects/ObjectCast.h"
#include "kernel/objects/ObjectFactory.h"

void TObjMapSheet::Clear()
{
    tObjArea::Clear();
    SetLayerType(ltMsh);
    SetBodyDraw(true);
    SetLabelDraw(true);
    // The base has no knowledge of these two fields, so they are reset here.
    FRect = TMapRectF();
    FRec = TMapSheetRec();
}

void TObjMapSheet::Assign(const IMapObject& Source)
{
    tObjArea::Assign(Source);
    const IObjMapSheet& sheet = ObjectAs<const IObjMapSheet>(Source, "the source is no map sheet");
    FRec = sheet.GetMapSheet();
    // Taken through SetMapRect, so that the ring is made anew from the copied rectangle.
    SetMapRect(sheet.GetMapRect());
}

TDynCoordFArray TObjMapSheet::Corners() const
{
    const auto corners = MapRectToCoords(FRect);
    return TDynCoordFArray(corners.begin(), corners.end());
}

void TObjMapSheet::SetMapRect(const TMapRectF& Value)
{
    FRect = Value;
    SetElements(TLines{Corners()});
}

TMapRectF TObjMapSheet::Rect(float)
{
    return FRect;
}

double TObjMapSheet::InArea(const TLines& Area)
{
    return GetAreasSize(IntersectAreas(TLines{Corners()}, Area, iaoIntersection));
}

void TObjMapSheet::DrawBody(IMapCanvas& MC, const TGrfDrawCfg&, TDrawMode Mode)
{
    IMCBrush& brush = *MC.Brush();
    IMCPen& pen = *MC.Pen();
    // Normal and erasing modes differ in the pen's colour alone; style and width are shared.
    const auto assignPen = [&pen](uint32_t Color) {
        pen.Assign(dsSolid, OutlineWidth, Color, lcNone, lcwStandard, lchStandard, lcsCenter, lcNone, lcwStandard,
                   lchStandard, lcsCenter, dcFlat);
    };
    switch (Mode) {
    case dmNormal:
    case dmPrint:
    case dmMask:
        brush.AssignSolid(FillColor);
        assignPen(OutlineColor);
        break;
    case dmErase:
        brush.AssignSolid(MC.BkColor());
        assignPen(ErasePenColor);
        break;
    case dmIdent:
    case dmLocated:
    case dmSelect:
        HighlightBrush(brush, Mode);
        HighlightPen(pen, Mode);
        break;
    }
    const TDynCoordFArray ring = Corners();
    // Filled first, so that the filling does not cover the inner half of the outline.
    MC.FillPolygon(ring);
    MC.DrawPolygon(ring);
}

void RegisterObjMapSheet()
{
    // Kind 0: known by name only, kind 3 stays the plain area's.
    RegisterMapObjectClass(0, QStringLiteral("TObjMapSheet"), [] { return IMapObjectPtr(NewMapObject<TObjMapSheet>()); });
}
