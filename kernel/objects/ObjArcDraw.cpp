// How an arc paints itself: the standard pen through the canvas's own
// DrawArc with the arc's exact parameters (no caps: an arc has none), a user
// line laid along the curve's points at the canvas's scale, cross-out marks
// along the curve and the sample of previews. Errors are written to the log
// only: a dialog while painting would stop every repaint behind it.
#include "kernel/base/Log.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/objects/CustomPatterns.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjDrawModes.h"

namespace {

// Used only for the hit-test line that DrawBody lays along a user pattern.
constexpr uint32_t InvisibleWhite = 0x00FFFFFFu;

} // namespace

void tObjArc::DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode)
{
    try {
        // A copy, because StyleApplyDisp works through a reference to it and the object's own
        // FDisplay must stay as it was set.
        TLineDisplay Disp = FDisplay;
        QString StyleName;
        StyleApplyDisp(Cfg, StyleName, TObjDisplayRef(Disp));
        // Reset first, so that with no line, or after an early return, DrawCrossOut finds width 0
        // and falls back on its other two measures.
        LLineWidth = TMapSize{0, muMeter};
        IMCPen& Pen = *MC.Pen();
        const TArcDescription& D = FDescription;
        const auto DrawArc = [&] {
            MC.DrawArc(D.Origin, D.AxisB, D.AxisA, D.Rotation, D.StartAngle, D.EndAngle, D.Density);
        };
        switch (Disp.LineMode) {
        case dmStandard:
            AssignCaplessPen(Pen, Disp.LineDashStyle, ObjSize(MC, Cfg, ospLine, Disp.LineWidth),
                             ObjColor(MC, Cfg, ocpOutline, !StyleName.isEmpty(), Disp.LineOpacity, Disp.LineColor),
                             Disp.LineDashCap);
            // Overrides the colour of the pen just assigned, so it has to follow the assignment. A
            // mode without a highlight configuration keeps the arc's own colour.
            if (Mode == dmErase)
                Pen.SetColor(MC.BkColor());
            else if (const IHighLightedCfgPtr Highlight = HighlightCfg(Mode))
                Pen.SetColor(Highlight->GetCfg().FillingColor);
            LLineWidth = Disp.LineWidth;
            DrawArc();
            // Highlight modes stroke the arc twice: first in the highlight's filling colour, then
            // over it with the pen as HighlightPen changes it.
            if (IsHighlightMode(Mode)) {
                HighlightPen(Pen, Mode);
                DrawArc();
            }
            break;
        case dmCustom: {
            // An arc that is part of a line or hatch definition may not use a user line itself:
            // this is logged and nothing is drawn.
            if (FDefinition == gdLineDef || FDefinition == gdHatchDef) {
                WriteLogLine(mtErr, QStringLiteral("Uživatelská čára nesmí být použita v definici!"));
                return;
            }
            TGrfDrawCfg DC;
            if (const auto Def = UserDefinition<IObjLineDef>(*this, Cfg, StyleName, Disp.CustomDefLink,
                                                             Disp.CustomDefNumber, Disp.CustomOwnAttribs, DC)) {
                IMapProjection& Projection = *MC.Projection();
                const TDynCoordFArray Points = Coords(Projection);
                const double Zoom = Cfg.Obj.LineZoom;
                // Both zooms scale the definition's width: width 2, CustomZoomWidth 1.5 and
                // LineZoom 2 give 6 in CustomUnit.
                LLineWidth = TMapSize{Def->GetWidth() * Disp.CustomZoomWidth * Zoom, Disp.CustomUnit};
                {
                    // The inner block ends the bracket's life before the pen is set for the
                    // invisible line, which is therefore drawn outside it.
                    const TCustomBracket Bracket(MC, IObjLineDef::DefinitionKind);
                    CustomLine(Projection, {TLines{Points}}, Def,
                               DefinitionObjectPainter(MC, DC, Mode, GetLayerType(), Disp.CustomOwnAttribs), false,
                               Disp.CustomLayout, Projection.MapSize(Disp.CustomZoomLength * Zoom, Disp.CustomUnit),
                               Projection.MapSize(Disp.CustomZoomWidth * Zoom, Disp.CustomUnit));
                }
                // An invisible line along the curve keeps it hit-testable.
                AssignCaplessPen(Pen, dsSolid, TMapSize{3, muPoint}, InvisibleWhite, dcFlat);
                MC.DrawLine(Points);
                break;
            }
            // Reached only when no definition was found, since the found case leaves by its break.
            // The width is kept here too, so that cross-out marks fit this substitute arc.
            LLineWidth = TMapSize{3, muPoint};
            AssignCaplessPen(Pen, dsSolid, LLineWidth, MC.ErrorColor(), dcFlat);
            DrawArc();
            break;
        }
        case dmNone:
            break;
        }
    } catch (const Exception& E) {
        LogDrawError(E);
    }
}

void tObjArc::DrawCrossOut(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode)
{
    TCrossOut Cross = FCrossOut;
    QString StyleName;
    StyleApplyCrossOut(Cfg, StyleName, Cross);
    if (Cross.Kind == ckNone)
        return;
    IMapProjection& Projection = *MC.Projection();
    // The marks are sized by the largest of three map lengths, so they stay visible on thin lines.
    // With a body of 0.5, a cross pen of 0.3 and a pixel of 0.1 the candidates are 0.5, 1.5 and
    // 1.0, and Width is 1.5.
    const double Width = std::max({Projection.MapSize(LLineWidth), 5 * Projection.MapSize(Cross.LineWidth),
                                   10 * Projection.OnePixelSize()});
    // Written as a negation so that NaN leaves here as well; Width is also the base of the spacing
    // below.
    if (!(Width > 0))
        return;
    IMCPen& Pen = *MC.Pen();
    const uint32_t Color = Mode == dmErase ? MC.BkColor()
                                           : ObjColor(MC, Cfg, ocpOutline, !StyleName.isEmpty(), Cross.LineOpacity,
                                                      Cross.LineColor);
    AssignCaplessPen(Pen, dsSolid, ObjSize(MC, Cfg, ospLine, Cross.LineWidth), Color, dcFlat);
    HighlightPen(Pen, Mode);
    // For Width 1.5 the square's side is 2.1 and the spacing 3.75, which leaves gaps between
    // neighbouring marks.
    const double Half = 0.7 * Width;
    DistributeAlongLine(
        Coords(Projection),
        [&](const TMapCoordF& P, float Angle) {
            // Built upright around P, then turned about P by the curve's local angle, so that the
            // figure follows the arc.
            const TMapRectF Square{TMapCoordF(P.Y - Half, P.X - Half), TMapCoordF(P.Y + Half, P.X + Half), 0};
            DrawCrossOutFigure(MC, RotateRect(Square, P, Angle), Cross.Kind);
        },
        2.5 * Width);
}
