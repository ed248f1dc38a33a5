// The geometry of a picture (the quadrilateral its image covers) and how it
// shows itself: the image drawn by the canvas onto the border with its colour
// adjustments and then the border line, or the border filled in the erase,
// mask and highlight modes; the pictogram of previews.
#include "kernel/base/AreaOps.h"
#include "kernel/base/Log.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/objects/ObjPicture.h"
#include "kernel/objects/ObjectCast.h"
#include "kernel/objects/ObjDrawModes.h"

#include <cmath>

namespace {

// The canvas draws the picture in its natural colours.
constexpr uint32_t NoMonoColor = 0xFFFFFFFFu;
// An origin with both coordinates below this counts as not set, and DrawBody then draws nothing.
constexpr double NoSize = 1e-4;

} // namespace

// Maps the corners of a unit square centred on zero through the picture's frame, anew on each
// call. Unrotated and unskewed, a picture 100 wide and 50 high at Y 1000, X 2000 gives (950,
// 1975), (1050, 1975), (1050, 2025), (950, 2025), Y first.
TDynCoordFArray TObjPicture::Border()
{
    const TPictureDescription& d = FDescription;
    TTransformation T;
    T.Make(d.Origin, d.Width, d.Height, d.Skew, d.Rotation);
    return {T.T(-0.5, -0.5), T.T(0.5, -0.5), T.T(0.5, 0.5), T.T(-0.5, 0.5)};
}

TMapRectF TObjPicture::Rect(float Angle) { return LinesRect({Border()}, Angle); }

TLines TObjPicture::BasicContour()
{
    TDynCoordFArray Closed = Border();
    // Border() leaves the ring open, so the first corner is repeated; the origin follows as a line
    // of one point.
    Closed.append(Closed.first());
    return {Closed, TDynCoordFArray{FDescription.Origin}};
}

double TObjPicture::AreaSize() { return GetAreaSize(Border()); }

double TObjPicture::InArea(const TLines& Area)
{
    // A picture without area would divide by zero. With an area of 200 and 50 of it inside, the
    // result is 0.25.
    const double Size = AreaSize();
    if (Size <= 0)
        return 0;
    return GetAreasSize(IntersectAreas({Border()}, Area, iaoIntersection)) / Size;
}

double TObjPicture::Overlap(IGrfObject& GrfObj)
{
    // Tested ahead of the cast, so a picture without area returns 0 even for an object of another
    // class. The share is measured against this picture, so swapping the two can change the
    // result.
    if (AreaSize() <= 0)
        return 0;
    return InArea({ObjectAs<IObjPicture>(GrfObj, "the object is no picture").Border()});
}

TMapRectF TObjPicture::CrossOutRect(IMapProjection& Projection, const TGrfDrawCfg& Cfg)
{
    return LinesRect(Contour(Projection, Cfg), FDescription.Rotation);
}

void TObjPicture::DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode)
{
    const TPictureDescription& s = FDescription;
    // Width and height are compared with zero exactly, because a mirrored picture has a negative
    // height and must still be drawn.
    if (FPicture->IsEmpty() || (std::fabs(s.Origin.Y) < NoSize && std::fabs(s.Origin.X) < NoSize) || s.Width == 0
        || s.Height == 0)
        return;
    try {
        // Style and monostyle change this copy alone; the object's own display stays as stored.
        TPictureDisplay D = FDisplay;
        QString StyleName;
        StyleApplyDisp(Cfg, StyleName, TObjDisplayRef(D));
        const bool Styled = !StyleName.isEmpty();
        const TGrfMonostyleRec& Mono = Cfg.Obj.Monostyle;
        // Applied after the style, so the monostyle's opacity wins over it.
        if (Mono.Use) {
            if (Mono.OwnAttribs.UseFillingColor)
                D.MonochromeUse = true;
            if (Mono.OwnAttribs.UseFillingOpacity)
                D.Opacity = Mono.OwnAttribs.FillingOpacity;
        }
        const TDynCoordFArray B = Border();
        IMCBrush& Brush = *MC.Brush();
        IMCPen& Pen = *MC.Pen();
        switch (Mode) {
        case dmErase:
            Brush.AssignSolid(MC.BkColor());
            MC.FillPolygon(B);
            break;
        case dmMask:
            Brush.AssignSolid(OpaqueBlack);
            MC.FillPolygon(B);
            break;
        default:
            if (IsHighlightMode(Mode)) {
                HighlightBrush(Brush, Mode);
                HighlightPen(Pen, Mode);
                MC.FillPolygon(B);
                MC.DrawPolygon(B);
                break;
            }
            {
                // The colour is asked for at opacity 255, since DrawPicture gets D.Opacity as an
                // argument of its own.
                const uint32_t MonoColor =
                    D.MonochromeUse ? ObjColor(MC, Cfg, ocpFilling, Styled, 255, D.MonochromeColor) : NoMonoColor;
                MC.DrawPicture(FPicture, s.Origin, s.Width, s.Height, s.Skew, s.Rotation, MonoColor, D.Brightness,
                               D.Contrast, D.Gamma, D.Opacity);
                // The border is drawn after the image so that its line lies on top.
                Pen.Assign(dsSolid, ObjSize(MC, Cfg, ospLine, D.BorderWidth),
                           ObjColor(MC, Cfg, ocpOutline, Styled, D.BorderOpacity, D.BorderColor), lcNone,
                           lcwStandard, lchStandard, lcsCenter, lcNone, lcwStandard, lchStandard, lcsCenter, dcFlat);
                if (Pen.Width().Size > 0)
                    MC.DrawPolygon(B);
            }
            break;
        }
    } catch (const std::exception& E) {
        // Painting goes on: the log only, never a message.
        const TGrfIdt Idt = GetIdt();
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in Draw (Idt: %d/%d/%d/%d; text: %s)"),
                        {ClassName(), int(Idt.Kind), int(Idt.Level), Idt.Specif, Idt.Number,
                         QString::fromUtf8(E.what())});
    }
}

void TObjPicture::DrawSample(IMapCanvas& MC)
{
    if (FPicture->IsEmpty())
        return;
    // A fixed pictogram: a hill and the sun on a pale yellow field.
    IMapProjection& P = *MC.Projection();
    // Replaces the canvas's projection with a field of 16 by 8, in which the coordinates below are
    // given.
    P.SetProjection(P.ClientDpi(), TMapRectF{TMapCoordF(0, 0), TMapCoordF(16, 8), 0}, TMapScaleRange{});
    IMCBrush& Brush = *MC.Brush();
    const TMapCoordF C = P.Center();
    // The mask drops the alpha FF and the OR sets 40, giving 40FFFF00: yellow at 64 of 255.
    Brush.AssignSolid((0xFFFFFF00u & 0x00FFFFFFu) | 0x40000000u);
    MC.FillPolygon(TDynCoordFArray{TMapCoordF(C.Y - 8, C.X - 4), TMapCoordF(C.Y + 8, C.X - 4),
                                   TMapCoordF(C.Y + 8, C.X + 4), TMapCoordF(C.Y - 8, C.X + 4)});
    Brush.AssignSolid(0xFF808080u);
    MC.FillPolygon(TDynCoordFArray{TMapCoordF(16, 8), TMapCoordF(12, 2), TMapCoordF(10, 5), TMapCoordF(8, 3),
                                   TMapCoordF(0, 8)});
    MC.FillCircle(TMapCoordF(4, 2), 2);
}
