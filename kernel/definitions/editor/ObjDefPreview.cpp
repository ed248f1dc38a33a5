// The sample of the edited definition as it looks in use: a point symbol on
// a point, a user line along a sample line, a user hatch in a sample area,
// drawn through the graphic-file cache's preview definition so that the
// unsaved state shows.
#include "kernel/base/MapInterface.h"
#include "kernel/base/Transformation.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/definitions/editor/ObjDefDlg.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"

#include <cmath>
#include <numbers>

namespace {

constexpr uint32_t White = 0xFFFFFFFF;
constexpr uint32_t Black = 0xFF000000;

// While it lives the cache answers with the edited definition; the stored
// one comes back however the drawing ends.
class TPreviewDefGuard
{
public:
    explicit TPreviewDefGuard(const INVObjectPtr& Def) : FCache(Map ? Map->GetGRFCache() : nullptr)
    {
        if (FCache)
            FCache->SetPreviewDef(Def);
    }
    ~TPreviewDefGuard()
    {
        if (FCache)
            FCache->SetPreviewDef(nullptr);
    }
    TPreviewDefGuard(const TPreviewDefGuard&) = delete;
    TPreviewDefGuard& operator=(const TPreviewDefGuard&) = delete;

private:
    IGRFCachePtr FCache;
};

// A black cross with a white copy one pixel off, at every point.
void MarkVertices(IMapCanvas& Canvas, const TDynCoordFArray& Points)
{
    Canvas.DrawPoints(Points, White, ptCross, ps11, 1, 1);
    Canvas.DrawPoints(Points, Black, ptCross, ps11, 0, 0);
}

// Sample points are given in eighths of the view.
TTransformation EighthsOfView(const IMapProjection& Pr)
{
    TTransformation t;
    t.Zoom(TMapCoordF(), Pr.ViewWidth() / 8, Pr.ViewHeight() / 8);
    t.Move(Pr.BoundingRect().P1);
    return t;
}

// Nine points of a quarter circle of radius 3 about (C, C), in eighths.
void QuarterCircle(const TTransformation& T, double C, TDynCoordFArray& Points)
{
    for (int i = 0; i <= 8; ++i) {
        const double a = i * std::numbers::pi / 16;
        Points.append(T.T(TMapCoordF{C + 3 * std::cos(a), C + 3 * std::sin(a)}));
    }
}

} // namespace

void TObjDefDlg::Preview(IMapCanvas& Canvas, bool ShowVertices, double YZoom, double XZoom, TLineLayout LineLayout,
                         float AreaAngle)
{
    if (!FObj)
        return;
    const IMapProjectionPtr pr = Canvas.Projection();
    if (const IObjPointDefPtr point = PointObj()) {
        auto sample = NewMapObject<TObjPoint>();
        sample->SetLayerType(ltGrf);
        const double width = point->GetLeft() + point->GetRight();
        const double height = point->GetTop() + point->GetBottom();
        // The centre of the symbol's frame falls on the origin.
        sample->SetOrigin(TMapCoordF{DefOrigin.Y + point->GetRight() - width / 2,
                                     DefOrigin.X + point->GetTop() - height / 2});
        sample->SetDefNumber(FObj->GetNumber());
        {
            const TPreviewDefGuard guard(FObj);
            sample->Draw(Canvas, FDrawCfg, dmNormal);
        }
        if (ShowVertices) {
            Canvas.DrawPoint(sample->GetOrigin(), White, ptCross, ps11, 1, 1);
            Canvas.DrawPoint(sample->GetOrigin(), Black, ptCross, ps11, 0, 0);
        }
    } else if (const IObjLineDefPtr line = LineObj()) {
        if (!pr)
            return;
        const TTransformation t = EighthsOfView(*pr);
        TDynCoordFArray corner{t.T(TMapCoordF{6, 1}), t.T(TMapCoordF{6, 6}), t.T(TMapCoordF{1, 6})};
        TDynCoordFArray arc;
        QuarterCircle(t, 1, arc);
        auto sample = NewMapObject<TObjLine>();
        sample->SetLayerType(ltGrf);
        sample->SetElements({corner, arc});
        sample->SetLineMode(dmCustom);
        sample->SetCustomDefLink(QString());
        sample->SetCustomDefNumber(FObj->GetNumber());
        sample->SetCustomZoomWidth(float(XZoom));
        sample->SetCustomZoomLength(float(YZoom));
        sample->SetCustomLayout(LineLayout);
        // A definition without a length draws nothing but would never end.
        if (line->GetLength() > 0) {
            const TPreviewDefGuard guard(FObj);
            sample->Draw(Canvas, FDrawCfg, dmNormal);
        }
        if (ShowVertices) {
            MarkVertices(Canvas, corner);
            MarkVertices(Canvas, arc);
        }
    } else if (const IObjHatchDefPtr hatch = HatchObj()) {
        if (!pr)
            return;
        const TTransformation t = EighthsOfView(*pr);
        TDynCoordFArray outline{t.T(TMapCoordF{0.5, 7.5}), t.T(TMapCoordF{7.5, 7.5}), t.T(TMapCoordF{7.5, 0.5})};
        QuarterCircle(t, 0.5, outline);
        auto sample = NewMapObject<tObjArea>();
        sample->SetLayerType(ltGrf);
        sample->SetElements({outline});
        sample->SetOutlineMode(dmNone);
        sample->SetFillingMode(dmCustom);
        sample->SetCustomFillingDefLink(QString());
        sample->SetCustomFillingDefNumber(FObj->GetNumber());
        sample->SetCustomFillingZoomWidth(float(YZoom));
        sample->SetCustomFillingZoomHeight(float(XZoom));
        sample->SetCustomFillingAngle(AreaAngle);
        if (hatch->GetHeight() > 0) {
            const TPreviewDefGuard guard(FObj);
            sample->Draw(Canvas, FDrawCfg, dmNormal);
        }
        if (ShowVertices)
            MarkVertices(Canvas, outline);
    }
}
