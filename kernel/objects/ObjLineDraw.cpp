// How a line paints itself: the body with the standard pen or a user line
// pattern in each draw mode, direction arrows, stationing values, labels laid along the line,
// cross-out marks along it and the sample of previews.
//
// Arrows, labels, stationing and cross-out marks are spaced by lengths from
// the draw configuration or the drawn width. A step of zero or less places
// none, and no step is taken below one pixel, so that a tiny step cannot
// place millions of marks; an element of fewer than two points has no
// segment and gets none.
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DrawingProblems.h"
#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/objects/CustomPatterns.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjDrawModes.h"

#include <cmath>

namespace {

constexpr uint32_t InvisibleWhite = 0x00FFFFFFu;

// The elements that have a segment to place marks on.
TLines WithSegments(const TLines& Lines)
{
    TLines r;
    for (const TDynCoordFArray& e : Lines)
        if (e.size() >= 2)
            r.append(e);
    return r;
}

// A step of the configuration as placed: none at or below zero, else at
// least one pixel.
bool PlacementStep(const IMapProjection& Projection, double Step, double& Result)
{
    if (!(Step > 0))
        return false;
    Result = std::max(Step, Projection.OnePixelSize());
    return true;
}

// Point P moved by (dY, dX) in the frame turned by Angle about P.
TMapCoordF ShiftedInTurnedFrame(const TMapCoordF& P, double Angle, double DY, double DX)
{
    TTransformation T;
    T.Rotation(P, -Angle);
    T.Move(DY, DX);
    T.Rotation(P, Angle);
    return T.T(P);
}

void AssignPlainPen(IMCPen& Pen, TMCDashStyle Dash, const TMapSize& Width, uint32_t Color)
{
    Pen.Assign(Dash, Width, Color, lcNone, lcwStandard, lchStandard, lcsCenter, lcNone, lcwStandard, lchStandard,
               lcsCenter, dcFlat);
}

} // namespace

void TObjLine::DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode)
{
    try {
        // Only the part near the view reaches the canvas; a line wholly
        // inside is drawn as it is, without a copy of its description (a
        // redraw draws every line of the view).
        TLines Clipped;
        const TLines* Drawn = &FDescription;
        if (MC.PaintsPixels() && (FDefinition == gdObject || FDefinition == gdGroup || FDefinition == gdLineDef)) {
            const TMapRectF Clip = DrawClipRect(MC);
            if (!RectInRect(DrawnRect(), Clip)) {
                Clipped = ClipLinesToRect(FDescription, Clip);
                Drawn = &Clipped;
            }
        }
        const TLines& Lines = *Drawn;
        if (Lines.isEmpty())
            return;
        TLineDisplay Disp = FDisplay;
        QString StyleName;
        StyleApplyDisp(Cfg, StyleName, TObjDisplayRef(Disp));
        LLineWidth = TMapSize{0, muMeter};
        IMCPen& Pen = *MC.Pen();
        switch (Disp.LineMode) {
        case dmStandard: {
            LLineWidth = Disp.LineWidth;
            const uint32_t Color =
                ObjColor(MC, Cfg, ocpOutline, !StyleName.isEmpty(), Disp.LineOpacity, Disp.LineColor);
            Pen.Assign(Disp.LineDashStyle, ObjSize(MC, Cfg, ospLine, Disp.LineWidth), Color, Disp.LineStartCap,
                       Disp.LineStartCapZoom.Width, Disp.LineStartCapZoom.Height, Disp.LineStartCapShift,
                       Disp.LineEndCap, Disp.LineEndCapZoom.Width, Disp.LineEndCapZoom.Height, Disp.LineEndCapShift,
                       Disp.LineDashCap);
            if (Mode == dmErase)
                Pen.SetColor(MC.BkColor());
            else if (const IHighLightedCfgPtr Highlight = HighlightCfg(Mode))
                Pen.SetColor(Highlight->GetCfg().FillingColor);
            MC.DrawLines(Lines);
            if (IsHighlightMode(Mode)) {
                HighlightPen(Pen, Mode);
                MC.DrawLines(Lines);
            }
            if (FTrafficDirection != tdTwoWay)
                DrawArrows(MC, Cfg, Mode);
            if (FStatDraw)
                DrawStationing(MC, Cfg, Mode);
            break;
        }
        case dmCustom: {
            if (FDefinition == gdLineDef || FDefinition == gdHatchDef) {
                WriteLogLine(mtErr, QStringLiteral("Uživatelská čára nesmí být použita v definici!"));
                return;
            }
            TGrfDrawCfg DC;
            if (const auto Def = UserDefinition<IObjLineDef>(*this, Cfg, StyleName, Disp.CustomDefLink,
                                                             Disp.CustomDefNumber, Disp.CustomOwnAttribs, DC)) {
                const double Zoom = Cfg.Obj.LineZoom;
                LLineWidth = TMapSize{Def->GetWidth() * Disp.CustomZoomWidth * Zoom, Disp.CustomUnit};
                IMapProjection& Projection = *MC.Projection();
                // The pattern keeps its phase along the whole line; only the
                // sections near the view are drawn on pixel canvases.
                const TMapRectF Clip = DrawClipRect(MC);
                {
                    const TCustomBracket Bracket(MC, 135);
                    CustomLine(Projection, {FDescription}, Def,
                               DefinitionObjectPainter(MC, DC, Mode, GetLayerType(), Disp.CustomOwnAttribs), false,
                               Disp.CustomLayout, Projection.MapSize(Disp.CustomZoomLength * Zoom, Disp.CustomUnit),
                               Projection.MapSize(Disp.CustomZoomWidth * Zoom, Disp.CustomUnit),
                               MC.PaintsPixels() ? &Clip : nullptr);
                }
                // An invisible line along the whole line keeps it hit-testable.
                AssignPlainPen(Pen, dsSolid, TMapSize{3, muPoint}, InvisibleWhite);
                MC.DrawLines(Lines);
                break;
            }
            LLineWidth = TMapSize{3, muPoint};
            AssignPlainPen(Pen, dsSolid, LLineWidth, MC.ErrorColor());
            HighlightPen(Pen, Mode);
            if (Mode == dmErase)
                Pen.SetColor(MC.BkColor());
            MC.DrawLines(Lines);
            break;
        }
        case dmNone:
            break;
        }
    } catch (const Exception& E) {
        // Never a dialog while painting: the fault is logged at once and
        // shown on the drawing report after the pass; the other objects are
        // drawn.
        ReportDrawingProblem(Format(QStringLiteral("%s: Error in Draw (Idt: %s; text: %s)"),
                                    {ClassName(), GrfIdtToStr(GetIdt()), E.Message()}));
    }
}

void TObjLine::DrawArrows(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode)
{
    IMapProjection& Projection = *MC.Projection();
    double Step = 0;
    if (!PlacementStep(Projection, Cfg.Obj.LineDirectionArrowStep, Step))
        return;
    MC.Brush()->AssignSolid(MC.Pen()->Color());
    const double Size = Projection.MapSize(Cfg.Obj.LineDirectionArrowSize);
    DistributeAlongLines(
        WithSegments(FDescription), int(FTrafficDirection),
        [&](const TMapCoordF& P, float Angle) {
            TTransformation T;
            T.Make(P, Size, Size, 0, Angle);
            // An arrowhead Size long, its tip at local X -1, the back edge
            // indented a quarter of its length.
            MC.FillPolygon(TDynCoordFArray{T.T(0, -0.25), T.T(-0.5, 0), T.T(0, -1), T.T(0.5, 0)});
        },
        Step);
}

void TObjLine::DrawStationing(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode)
{
    if (FDescription.size() != 1 || FDescription.first().size() < 2 || !(FStationing.Stat2 > FStationing.Stat1))
        return;
    const TDynCoordFArray& Element = FDescription.first();
    IMapProjection& Projection = *MC.Projection();
    // The distance is in metres of stationing; no two values closer than a
    // pixel along the element.
    const double Span = double(FStationing.Stat2) - double(FStationing.Stat1);
    const double Length = PolylineLength(Element);
    double Dist = Cfg.Obj.LineStationingDist;
    if (!(Dist > 0) || Length <= 0)
        return;
    Dist = std::max(Dist, Span * Projection.OnePixelSize() / Length);

    const TTextCfg& D = Cfg.Obj.LineStationingDisplay;
    uint32_t Filling = 0, Outline = InvisibleWhite;
    TMapSize OutlineWidth{0, muMeter};
    if (Mode == dmErase)
        Filling = MC.BkColor();
    else if (Mode == dmMask)
        Filling = OpaqueBlack;
    else if (const IHighLightedCfgPtr Highlight = HighlightCfg(Mode)) {
        const THighLightedCfgRec H = Highlight->GetCfg();
        Filling = H.FillingColor;
        Outline = H.OutlineColor;
        OutlineWidth = H.OutlineWidth;
    } else
        Filling = ObjColor(MC, Cfg, ocpOutline, false, D.Opacity, D.Color);
    MC.Font()->Assign(D.FontName, D.Height, D.FontStyles, D.Justification, OutlineWidth, Outline, Filling);
    const double DY = Projection.MapSize(D.MoveY, D.Height.Units);
    const double DX = Projection.MapSize(D.MoveX, D.Height.Units);
    StationMarksAlongLine(
        Element, FStationing,
        [&](const TMapCoordF& P, double Value, float Angle) {
            MC.DrawString(ShiftedInTurnedFrame(P, Angle, DY, DX), Angle, 1, 0, FloatToStrGrouped(3, false, Value));
        },
        Dist);
}

void TObjLine::DrawLabel(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode)
{
    if (Cfg.Obj.LineLabel == llDefault) {
        TObjLineDisplay::DrawLabel(MC, Cfg, Mode);
        return;
    }
    const TGrfLabel Label = GetLabel(Cfg.LabelTheme);
    if (!Label.Show)
        return;
    QString Text = Label.Text;
    const ILayerMgrPtr Layers = Map ? Map->GetLayers() : nullptr;
    if (const ILayerGRFPtr Grf = GetLayerType() == ltGrf && Layers ? Layers->GetGrf() : nullptr)
        if (const IGrfAppInterfacePtr App = Grf->GetApp())
            App->BeforeLabelPaint(*this, Cfg, Text);
    if (Text.isEmpty())
        return;
    IMapProjection& Projection = *MC.Projection();
    double Step = 0;
    if (!PlacementStep(Projection, Cfg.Obj.LineLabelStep, Step))
        return;

    const TTextCfg D = LabelDisplayOf(Cfg);
    uint32_t Filling = 0, Outline = InvisibleWhite;
    if (Mode == dmErase)
        Filling = MC.BkColor();
    else if (Mode == dmMask)
        Filling = Outline = OpaqueBlack;
    else if (const IHighLightedCfgPtr Highlight = HighlightCfg(Mode))
        Filling = Highlight->GetCfg().OutlineColor;
    else
        Filling = ObjColor(MC, Cfg, ocpText, false, D.Opacity, D.Color);
    MC.Font()->Assign(D.FontName, ObjSize(MC, Cfg, ospPlain, D.Height), D.FontStyles, D.Justification,
                      TMapSize{0, muMeter}, Outline, Filling);
    const double DY = Projection.MapSize(D.MoveY, D.Height.Units);
    const double DX = Projection.MapSize(D.MoveX, D.Height.Units);

    // The text's estimated width: 0.7 of the height per character of its
    // longest line.
    double W = 0;
    if (Cfg.Obj.LineLabel == llMappedSize) {
        qsizetype Longest = 0;
        for (const QString& Part : Text.split(QLatin1Char('\r')))
            Longest = std::max(Longest, Part.trimmed().size());
        W = Projection.MapSize(double(Longest) * 0.7 * D.Height.Size, D.Height.Units);
    }
    const double Justify = D.Justification.Horz == jhLeft ? W / 2 : D.Justification.Horz == jhRight ? -W / 2 : 0;
    const double ViewRotation = Projection.Rotation();
    LabelPlacesAlongLines(
        WithSegments(FDescription),
        [&](const TMapCoordF& P, double Run, float Angle) {
            if (Run < W)
                return;
            double A = Angle;
            // Upright on the screen.
            if (NormalizeAngle(ViewRotation + A + M_PI / 2) > M_PI)
                A += M_PI;
            MC.DrawString(ShiftedInTurnedFrame(P, A, DY + Justify, DX), float(A), 1, 0, Text);
        },
        Step);
}

void TObjLine::DrawCrossOut(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode)
{
    TCrossOut Cross = FCrossOut;
    QString StyleName;
    StyleApplyCrossOut(Cfg, StyleName, Cross);
    if (Cross.Kind == ckNone)
        return;
    IMapProjection& Projection = *MC.Projection();
    const double Width = std::max(Projection.MapSize(LLineWidth), 2.5 * Projection.OnePixelSize());
    if (!(Width > 0))
        return;
    IMCPen& Pen = *MC.Pen();
    const uint32_t Color = Mode == dmErase ? MC.BkColor()
                                           : ObjColor(MC, Cfg, ocpOutline, !StyleName.isEmpty(), Cross.LineOpacity,
                                                      Cross.LineColor);
    AssignPlainPen(Pen, dsSolid, ObjSize(MC, Cfg, ospLine, Cross.LineWidth), Color);
    HighlightPen(Pen, Mode);
    const double Half = 0.7 * Width;
    for (const TDynCoordFArray& Element : WithSegments(FDescription))
        DistributeAlongLine(
            Element,
            [&](const TMapCoordF& P, float Angle) {
                const TMapRectF Square{TMapCoordF(P.Y - Half, P.X - Half), TMapCoordF(P.Y + Half, P.X + Half), 0};
                DrawCrossOutFigure(MC, RotateRect(Square, P, Angle), Cross.Kind);
            },
            5 * Width);
}

void TObjLine::DrawSample(IMapCanvas& MC)
{
    const auto Sample = std::dynamic_pointer_cast<TObjLine>(Duplicate());
    if (!Sample)
        return;
    Sample->SetLabelDraw(false);
    IMapProjection& Projection = *MC.Projection();
    const int W = Projection.ClientWidth(), H = Projection.ClientHeight();
    Sample->SetElements(
        {{Projection.TransformW2R(QPoint(4, H / 2)), Projection.TransformW2R(QPoint(W - 4, H / 2))}});
    if (FDisplay.LineMode == dmCustom) {
        // The pattern is made to fit the sample's height.
        const TMapRectF R = LinesRect(Sample->Contour(Projection), 0);
        const TMapCoordF C = Projection.Center();
        const double D = std::max(std::fabs(R.P1.X - C.X), std::fabs(R.P2.X - C.X));
        const double F = D <= 1e-4 ? 1 : std::min(1.0, Projection.ViewHeight() / D / 2);
        Sample->SetCustomZoomWidth(float(F));
        Sample->SetCustomZoomLength(float(F));
    }
    Sample->Draw(MC, dmNormal);
}
