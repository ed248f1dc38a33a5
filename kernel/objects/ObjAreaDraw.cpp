// How an area paints itself: the filling by mode (also the transparent fill
// that keeps an unfilled area of the map layers hit-testable), then the
// outline, and the sample of previews. User hatches fill the rings clipped
// near the view; user outline patterns run along the whole rings. A user
// definition that cannot be found shows in the canvas's error colour.
#include "kernel/base/DrawingProblems.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/objects/CustomPatterns.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjDrawModes.h"

namespace {

// The zero top byte makes the colour fully transparent, but shapes painted with it still pass
// through the canvas and can be hit.
constexpr uint32_t InvisibleWhite = 0x00FFFFFFu;

// Gives both line ends the same neutral settings, so that callers choose only the dash, width,
// colour and dash cap.
void AssignPlainPen(IMCPen& Pen, TMCDashStyle Dash, const TMapSize& Width, uint32_t Color, TMCDashCapStyle DashCap)
{
    Pen.Assign(Dash, Width, Color, lcNone, lcwStandard, lchStandard, lcsCenter, lcNone, lcwStandard, lchStandard,
               lcsCenter, DashCap);
}

} // namespace

// The drawing mode decides before the object's own attributes do. Erasing, masking and
// highlighting need one flat brush for the whole shape, so hatch, colours and style are looked at
// only in the remaining modes.
void AssignStandardFillingBrush(IMCBrush& Brush, const IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode,
                                const TAreaDisplay& Disp, bool Styled)
{
    if (Mode == dmErase)
        Brush.AssignSolid(MC.BkColor());
    else if (Mode == dmMask)
        Brush.AssignSolid(OpaqueBlack);
    else if (IsHighlightMode(Mode))
        TGrfObject::HighlightBrush(Brush, Mode);
    else {
        // The single hatch size is passed for both size arguments and the two sizes after it are
        // zero; separate width, height and shifts exist only for user hatches.
        const TMapSize Size = TGrfObject::ObjSize(MC, Cfg, TGrfObject::ospHatch, Disp.FillingHatchSize);
        Brush.Assign(Disp.FillingHatchStyle, Size, Size, TMapSize{0, muMeter}, TMapSize{0, muMeter},
                     Disp.FillingHatchAngle,
                     TGrfObject::ObjColor(MC, Cfg, TGrfObject::ocpFilling, Styled, Disp.FillingFgOpacity,
                                          Disp.FillingFgColor),
                     TGrfObject::ObjColor(MC, Cfg, TGrfObject::ocpFilling, Styled, Disp.FillingBgOpacity,
                                          Disp.FillingBgColor));
    }
}

// The filling is painted before the outline, so the outline stays on top. Clipping and style work
// on the local copies Rings and Disp, and painting therefore leaves the stored rings and
// attributes alone.
void tObjArea::DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode)
{
    try {
        TLines Rings = FDescription;
        // Clipping is limited to pixel canvases and to these kinds of definition. An area whose
        // drawn rectangle already lies within the clip rectangle keeps its rings as they are,
        // which saves the intersection.
        if (MC.PaintsPixels() && (FDefinition == gdObject || FDefinition == gdGroup || FDefinition == gdLineDef)) {
            const TMapRectF Clip = DrawClipRect(MC);
            if (!RectInRect(DrawnRect(), Clip))
                Rings = ClipAreasToRect(FDescription, Clip);
        }
        // Empty either because the object has no rings or because clipping left none of them; the
        // brush and pen have not been touched yet.
        if (Rings.isEmpty())
            return;
        TAreaDisplay Disp = FDisplay;
        QString StyleName;
        StyleApplyDisp(Cfg, StyleName, TObjDisplayRef(Disp));
        // StyleApplyDisp fills in StyleName, so this can be worked out only after the call. The
        // flag goes on to the colour choice.
        const bool Styled = !StyleName.isEmpty();
        // Within a line or hatch definition the user patterns are refused below, so one pattern
        // cannot draw itself through another.
        const bool InDefinition = FDefinition == gdLineDef || FDefinition == gdHatchDef;
        IMCBrush& Brush = *MC.Brush();
        IMCPen& Pen = *MC.Pen();

        // Masks and highlights need the whole shape, so they fill even an area whose own mode is
        // dmNone. Erasing is not among them and follows the area's own mode.
        const tDisplayMode Filling = Mode == dmMask || IsHighlightMode(Mode) ? dmStandard : Disp.FillingMode;
        switch (Filling) {
        case dmStandard:
            AssignStandardFillingBrush(Brush, MC, Cfg, Mode, Disp, Styled);
            MC.FillPolygons(Rings);
            break;
        case dmCustom:
            if (InDefinition) {
                // The return leaves the whole method, so the outline is not drawn either.
                WriteLogLine(mtErr, QStringLiteral("Uživatelská šrafa nesmí být použita v definici!"));
                return;
            }
            {
                TGrfDrawCfg DC;
                // A definition that is found leaves through the break at the end of this block. If
                // there is none, control runs on to the fill in the error colour below.
                if (const auto Def =
                        UserDefinition<IObjHatchDef>(*this, Cfg, StyleName, Disp.CustomFillingDefLink,
                                                     Disp.CustomFillingDefNumber, Disp.CustomFillingOwnAttribs, DC)) {
                    IMapProjection& Projection = *MC.Projection();
                    const double Zoom = Cfg.Obj.HatchZoom;
                    const TMapUnit Unit = Disp.CustomFillingUnit;
                    // Cells only near the view, on every canvas: the work
                    // grows with the view, not with the area (outline
                    // canvases, which take the whole rings, would otherwise
                    // hatch all of a large area for one contour).
                    const TMapRectF Clip = DrawClipRect(MC);
                    {
                        // The inner braces end the bracket before the transparent fill that
                        // follows, so that fill is not part of the bracketed drawing.
                        const TCustomBracket Bracket(MC, 136);
                        CustomHatch(Projection, {Rings}, Def,
                                    DefinitionObjectPainter(MC, DC, Mode, GetLayerType(),
                                                            Disp.CustomFillingOwnAttribs),
                                    Disp.CustomFillingAngle,
                                    Projection.MapSize(Disp.CustomFillingZoomWidth * Zoom, Unit),
                                    Projection.MapSize(Disp.CustomFillingZoomHeight * Zoom, Unit),
                                    Projection.MapSize(Disp.CustomFillingMoveY * Zoom, Unit),
                                    Projection.MapSize(Disp.CustomFillingMoveX * Zoom, Unit), &Clip);
                    }
                    // A transparent fill keeps the inside hit-testable.
                    Brush.AssignSolid(InvisibleWhite);
                    MC.FillPolygons(Rings);
                    break;
                }
            }
            Brush.AssignSolid(MC.ErrorColor());
            // Each ring is filled by itself, not together with the others, so holes are covered by
            // the error colour too.
            for (const TDynCoordFArray& Ring : Rings)
                MC.FillPolygon(Ring);
            break;
        case dmNone: {
            const TLayerType Layer = GetLayerType();
            // On other layers the inside of an unfilled area draws nothing at all.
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
            // Only the colour is replaced, so erasing runs over the same width and dashes as
            // normal drawing. Without a highlight configuration the pen keeps the object's colour.
            if (Mode == dmErase)
                Pen.SetColor(MC.BkColor());
            else if (const IHighLightedCfgPtr Highlight = HighlightCfg(Mode))
                Pen.SetColor(Highlight->GetCfg().FillingColor);
            MC.DrawPolygons(Rings);
            // Highlighting draws the outline twice: first at the object's own width in the
            // highlight's filling colour, then with the highlight pen over it.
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
            {
                TGrfDrawCfg DC;
                if (const auto Def =
                        UserDefinition<IObjLineDef>(*this, Cfg, StyleName, Disp.CustomOutlineDefLink,
                                                    Disp.CustomOutlineDefNumber, Disp.CustomOutlineOwnAttribs, DC)) {
                    IMapProjection& Projection = *MC.Projection();
                    const double Zoom = Cfg.Obj.LineZoom;
                    const TMapUnit Unit = Disp.CustomOutlineUnit;
                    const TMapRectF Clip = DrawClipRect(MC);
                    {
                        const TCustomBracket Bracket(MC, 135);
                        // Along the whole rings, so that the pattern keeps
                        // its phase; only sections near the view are drawn on
                        // pixel canvases.
                        CustomLine(Projection, {FDescription}, Def,
                                   DefinitionObjectPainter(MC, DC, Mode, GetLayerType(), Disp.CustomOutlineOwnAttribs),
                                   true, Disp.CustomOutlineLayout,
                                   Projection.MapSize(Disp.CustomOutlineZoomLength * Zoom, Unit),
                                   Projection.MapSize(Disp.CustomOutlineZoomWidth * Zoom, Unit),
                                   MC.PaintsPixels() ? &Clip : nullptr);
                    }
                    // Does for the ring what the transparent fill does for the inside: the line
                    // can be hit between the drawn pieces of the pattern as well.
                    AssignPlainPen(Pen, dsSolid, TMapSize{3, muPoint}, InvisibleWhite, dcFlat);
                    MC.DrawPolygons(Rings);
                    break;
                }
            }
            AssignPlainPen(Pen, dsSolid, TMapSize{3, muPoint}, MC.ErrorColor(), dcFlat);
            MC.DrawPolygons(Rings);
            break;
        case dmNone:
            // An area without an outline still has to show that it is highlighted; in the other
            // modes nothing is drawn here.
            if (IsHighlightMode(Mode)) {
                HighlightPen(Pen, Mode);
                MC.DrawPolygons(Rings);
            }
            break;
        }
    } catch (const Exception& E) {
        // Never a dialog while painting: the fault is logged at once and
        // shown on the drawing report after the pass; the other objects are
        // drawn.
        const TGrfIdt Idt = GetIdt();
        ReportDrawingProblem(Format(QStringLiteral("%s: Error in Draw (Idt: %d/%d/%d/%d; text: %s)"),
                                    {ClassName(), int(Idt.Kind), int(Idt.Level), Idt.Specif, Idt.Number, E.Message()}));
    }
}

void tObjArea::DrawSample(IMapCanvas& MC)
{
    // The sample is drawn from a duplicate, because its rings and label setting are replaced below
    // and the object must keep its own. If the duplicate is no tObjArea, nothing is painted.
    const auto Sample = std::dynamic_pointer_cast<tObjArea>(Duplicate());
    if (!Sample)
        return;
    Sample->SetLabelDraw(false);
    IMapProjection& Projection = *MC.Projection();
    const int W = Projection.ClientWidth(), H = Projection.ClientHeight();
    // A rectangle with margins of 4 pixels at the sides and 2 at the top and bottom, turned from
    // window into map coordinates because the rings are held in those. A window of 100 by 40 gives
    // the corners (4, 2), (4, 38), (96, 38) and (96, 2).
    Sample->SetElements({{Projection.TransformW2R(QPoint(4, 2)), Projection.TransformW2R(QPoint(4, H - 2)),
                          Projection.TransformW2R(QPoint(W - 4, H - 2)), Projection.TransformW2R(QPoint(W - 4, 2))}});
    Sample->Draw(MC, dmNormal);
}
