// How an ellipse paints itself: the filling by mode (also the transparent
// fill that keeps an unfilled ellipse of the map layers hit-testable), then
// the outline, and the sample of previews. The standard looks go to the
// canvas's own FillEllipse and DrawEllipse with the exact parameters, so that
// the canvas approximates the curve; user hatches and lines are laid over
// the shape's points at the canvas's scale. The ellipse is not clipped.
// Errors are written to the log only: a dialog while painting would stop
// every repaint behind it.
#include "kernel/base/Log.h"
#include "kernel/objects/CustomPatterns.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjEllipse.h"
#include "kernel/objects/ObjDrawModes.h"

namespace {

constexpr uint32_t InvisibleWhite = 0x00FFFFFFu;

} // namespace

void tObjEllipse::DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode)
{
    try {
        TAreaDisplay Disp = FDisplay;
        QString StyleName;
        StyleApplyDisp(Cfg, StyleName, TObjDisplayRef(Disp));
        const bool Styled = !StyleName.isEmpty();
        const bool InDefinition = FDefinition == gdLineDef || FDefinition == gdHatchDef;
        IMCBrush& Brush = *MC.Brush();
        IMCPen& Pen = *MC.Pen();
        const TArcDescription& D = FDescription;
        const auto FillEllipse = [&] {
            MC.FillEllipse(D.Origin, D.AxisB, D.AxisA, D.Rotation, D.StartAngle, D.EndAngle, D.Density);
        };
        const auto DrawEllipse = [&] {
            MC.DrawEllipse(D.Origin, D.AxisB, D.AxisA, D.Rotation, D.StartAngle, D.EndAngle, D.Density);
        };

        const tDisplayMode Filling = Mode == dmMask || IsHighlightMode(Mode) ? dmStandard : Disp.FillingMode;
        switch (Filling) {
        case dmStandard:
            AssignStandardFillingBrush(Brush, MC, Cfg, Mode, Disp, Styled);
            FillEllipse();
            break;
        case dmCustom: {
            if (InDefinition) {
                WriteLogLine(mtErr, QStringLiteral("Uživatelská šrafa nesmí být použita v definici!"));
                return;
            }
            TGrfDrawCfg DC;
            if (const auto Def =
                    UserDefinition<IObjHatchDef>(*this, Cfg, StyleName, Disp.CustomFillingDefLink,
                                                 Disp.CustomFillingDefNumber, Disp.CustomFillingOwnAttribs, DC)) {
                IMapProjection& Projection = *MC.Projection();
                const TDynCoordFArray Polygon = Coords(Projection);
                const double Zoom = Cfg.Obj.HatchZoom;
                const TMapUnit Unit = Disp.CustomFillingUnit;
                {
                    const TCustomBracket Bracket(MC, IObjHatchDef::DefinitionKind);
                    // The grid's moves stay as they are when the hatch is
                    // zoomed: only the cells grow.
                    CustomHatch(Projection, {TLines{Polygon}}, Def,
                                DefinitionObjectPainter(MC, DC, Mode, GetLayerType(), Disp.CustomFillingOwnAttribs),
                                Disp.CustomFillingAngle, Projection.MapSize(Disp.CustomFillingZoomWidth * Zoom, Unit),
                                Projection.MapSize(Disp.CustomFillingZoomHeight * Zoom, Unit),
                                Projection.MapSize(Disp.CustomFillingMoveY, Unit),
                                Projection.MapSize(Disp.CustomFillingMoveX, Unit));
                }
                // A transparent fill keeps the inside hit-testable.
                Brush.AssignSolid(InvisibleWhite);
                MC.FillPolygon(Polygon);
                break;
            }
            Brush.AssignSolid(MC.ErrorColor());
            FillEllipse();
            break;
        }
        case dmNone: {
            const TLayerType Layer = GetLayerType();
            if (Layer == ltGrf || Layer == ltSgf || Layer == ltRef || Layer == ltSap) {
                // Clicking inside an unfilled map-layer ellipse still finds it.
                Brush.AssignSolid(InvisibleWhite);
                FillEllipse();
            }
            break;
        }
        }

        switch (Disp.OutlineMode) {
        case dmStandard:
            AssignCaplessPen(Pen, Disp.OutlineDashStyle, ObjSize(MC, Cfg, ospLine, Disp.OutlineWidth),
                             ObjColor(MC, Cfg, ocpOutline, Styled, Disp.OutlineOpacity, Disp.OutlineColor),
                             Disp.OutlineDashCap);
            if (Mode == dmErase)
                Pen.SetColor(MC.BkColor());
            else if (const IHighLightedCfgPtr Highlight = HighlightCfg(Mode))
                Pen.SetColor(Highlight->GetCfg().FillingColor);
            DrawEllipse();
            if (IsHighlightMode(Mode)) {
                HighlightPen(Pen, Mode);
                DrawEllipse();
            }
            break;
        case dmCustom: {
            if (InDefinition) {
                WriteLogLine(mtErr, QStringLiteral("Uživatelská čára nesmí být použita v definici!"));
                return;
            }
            TGrfDrawCfg DC;
            if (const auto Def =
                    UserDefinition<IObjLineDef>(*this, Cfg, StyleName, Disp.CustomOutlineDefLink,
                                                Disp.CustomOutlineDefNumber, Disp.CustomOutlineOwnAttribs, DC)) {
                IMapProjection& Projection = *MC.Projection();
                const TDynCoordFArray Polygon = Coords(Projection);
                const double Zoom = Cfg.Obj.LineZoom;
                const TMapUnit Unit = Disp.CustomOutlineUnit;
                {
                    const TCustomBracket Bracket(MC, IObjLineDef::DefinitionKind);
                    CustomLine(Projection, {TLines{Polygon}}, Def,
                               DefinitionObjectPainter(MC, DC, Mode, GetLayerType(), Disp.CustomOutlineOwnAttribs),
                               true, Disp.CustomOutlineLayout,
                               Projection.MapSize(Disp.CustomOutlineZoomLength * Zoom, Unit),
                               Projection.MapSize(Disp.CustomOutlineZoomWidth * Zoom, Unit));
                }
                // A transparent outline keeps the curve hit-testable.
                AssignCaplessPen(Pen, dsSolid, TMapSize{3, muPoint}, InvisibleWhite, dcFlat);
                MC.DrawPolygon(Polygon);
                break;
            }
            AssignCaplessPen(Pen, dsSolid, TMapSize{3, muPoint}, MC.ErrorColor(), dcFlat);
            DrawEllipse();
            break;
        }
        case dmNone:
            break;
        }
    } catch (const Exception& E) {
        LogDrawError(E);
    }
}
