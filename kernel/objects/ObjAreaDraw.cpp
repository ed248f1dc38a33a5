// How an area paints itself: the filling by mode (also the transparent fill
// that keeps an unfilled area of the map layers hit-testable), then the
// outline, and the sample of previews. User hatches and user lines show in
// the canvas's error colour.
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/objects/ObjArea.h"

namespace {

constexpr uint32_t InvisibleWhite = 0x00FFFFFFu;
constexpr uint32_t OpaqueBlack = 0xFF000000u;

bool IsHighlightMode(TDrawMode Mode) { return Mode == dmIdent || Mode == dmLocated || Mode == dmSelect; }

void AssignPlainPen(IMCPen& Pen, TMCDashStyle Dash, const TMapSize& Width, uint32_t Color, TMCDashCapStyle DashCap)
{
    Pen.Assign(Dash, Width, Color, lcNone, lcwStandard, lchStandard, lcsCenter, lcNone, lcwStandard, lchStandard,
               lcsCenter, DashCap);
}

} // namespace

void tObjArea::DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode)
{
    try {
        TLines Rings = FDescription;
        if (MC.PaintsPixels() && (FDefinition == gdObject || FDefinition == gdGroup || FDefinition == gdLineDef)) {
            const TMapRectF Clip = DrawClipRect(MC);
            if (!RectInRect(Rect(0), Clip))
                Rings = ClipAreasToRect(FDescription, Clip);
        }
        if (Rings.isEmpty())
            return;
        TAreaDisplay Disp = FDisplay;
        QString StyleName;
        StyleApplyDisp(Cfg, StyleName, TObjDisplayRef(Disp));
        const bool Styled = !StyleName.isEmpty();
        const bool InDefinition = FDefinition == gdLineDef || FDefinition == gdHatchDef;
        IMCBrush& Brush = *MC.Brush();
        IMCPen& Pen = *MC.Pen();

        const tDisplayMode Filling = Mode == dmMask || IsHighlightMode(Mode) ? dmStandard : Disp.FillingMode;
        switch (Filling) {
        case dmStandard:
            if (Mode == dmErase)
                Brush.AssignSolid(MC.BkColor());
            else if (Mode == dmMask)
                Brush.AssignSolid(OpaqueBlack);
            else if (IsHighlightMode(Mode))
                HighlightBrush(Brush, Mode);
            else {
                const TMapSize Size = ObjSize(MC, Cfg, ospHatch, Disp.FillingHatchSize);
                Brush.Assign(Disp.FillingHatchStyle, Size, Size, TMapSize{0, muMeter}, TMapSize{0, muMeter},
                             Disp.FillingHatchAngle,
                             ObjColor(MC, Cfg, ocpFilling, Styled, Disp.FillingFgOpacity, Disp.FillingFgColor),
                             ObjColor(MC, Cfg, ocpFilling, Styled, Disp.FillingBgOpacity, Disp.FillingBgColor));
            }
            MC.FillPolygons(Rings);
            break;
        case dmCustom:
            if (InDefinition) {
                WriteLogLine(mtErr, QStringLiteral("Uživatelská šrafa nesmí být použita v definici!"));
                return;
            }
            // User hatches are not drawn yet: each ring shows in the error
            // colour, as with a missing definition.
            Brush.AssignSolid(MC.ErrorColor());
            for (const TDynCoordFArray& Ring : Rings)
                MC.FillPolygon(Ring);
            break;
        case dmNone: {
            const TLayerType Layer = GetLayerType();
            if (Layer == ltGrf || Layer == ltSgf || Layer == ltRef || Layer == ltSap) {
                // Clicking inside an unfilled map-layer area still finds it.
                Brush.AssignSolid(InvisibleWhite);
                MC.FillPolygons(Rings);
            }
            break;
        }
        }

        switch (Disp.OutlineMode) {
        case dmStandard:
            AssignPlainPen(Pen, Disp.OutlineDashStyle, ObjSize(MC, Cfg, ospLine, Disp.OutlineWidth),
                           ObjColor(MC, Cfg, ocpOutline, Styled, Disp.OutlineOpacity, Disp.OutlineColor),
                           Disp.OutlineDashCap);
            if (Mode == dmErase)
                Pen.SetColor(MC.BkColor());
            else if (const IHighLightedCfgPtr Highlight = HighlightCfg(Mode))
                Pen.SetColor(Highlight->GetCfg().FillingColor);
            MC.DrawPolygons(Rings);
            if (IsHighlightMode(Mode)) {
                HighlightPen(Pen, Mode);
                MC.DrawPolygons(Rings);
            }
            break;
        case dmCustom:
            if (InDefinition) {
                WriteLogLine(mtErr, QStringLiteral("Uživatelská čára nesmí být použita v definici!"));
                return;
            }
            AssignPlainPen(Pen, dsSolid, TMapSize{3, muPoint}, MC.ErrorColor(), dcFlat);
            MC.DrawPolygons(Rings);
            break;
        case dmNone:
            if (IsHighlightMode(Mode)) {
                HighlightPen(Pen, Mode);
                MC.DrawPolygons(Rings);
            }
            break;
        }
    } catch (const Exception& E) {
        // Never a dialog while painting: the fault goes to the log and the
        // other objects are drawn.
        const TGrfIdt Idt = GetIdt();
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in Draw (Idt: %d/%d/%d/%d; text: %s)"),
                        {ClassName(), int(Idt.Kind), int(Idt.Level), Idt.Specif, Idt.Number, E.Message()});
    }
}

void tObjArea::DrawSample(IMapCanvas& MC)
{
    const auto Sample = std::dynamic_pointer_cast<tObjArea>(Duplicate());
    if (!Sample)
        return;
    Sample->SetLabelDraw(false);
    IMapProjection& Projection = *MC.Projection();
    const int W = Projection.ClientWidth(), H = Projection.ClientHeight();
    Sample->SetElements({{Projection.TransformW2R(QPoint(4, 2)), Projection.TransformW2R(QPoint(4, H - 2)),
                          Projection.TransformW2R(QPoint(W - 4, H - 2)), Projection.TransformW2R(QPoint(W - 4, 2))}});
    Sample->Draw(MC, dmNormal);
}
