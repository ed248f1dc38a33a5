// The drawing frame of graphic objects: the draw configuration, the object
// bracket of a window canvas, body, cross-out and label in turn, the colour,
// size and highlight helpers that the object classes draw with, and the
// contours that hit tests and rectangles are made of.
#include "kernel/base/CoordText.h"
#include "kernel/base/DrawingProblems.h"
#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/OutlineCanvas.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjDrawModes.h"

#include <QScopeGuard>

#include <array>
#include <cmath>
#include <typeinfo>

namespace {

TMapCanvasGroupMaker& GroupMaker()
{
    static TMapCanvasGroupMaker Maker;
    return Maker;
}

// The object's table as a window canvas registers it: the sharing name
// or the database in front of the table name for the layers whose tables
// are not unique by name alone.
QString WindowTableName(TLayerType Layer, const QString& SharingName, const TIdaFullName& Table)
{
    QString Front;
    if (Layer == ltSgf)
        Front = SharingName;
    else if (Layer == ltSap)
        Front = Table.DatabaseName;
    // Every object drawn asks: the names are shared, not put together anew,
    // where one of them is all there is.
    if (Front.isEmpty())
        return Table.TableName;
    if (Table.TableName.isEmpty())
        return Front;
    return Front + QLatin1Char('\\') + Table.TableName;
}

// The window interface of a canvas. A redraw asks for it with every object
// on one canvas: the cast is made again only for another canvas, or another
// kind of canvas made where a freed one stood.
IMapCanvasWindow* WindowOf(IMapCanvas& MC)
{
    thread_local const IMapCanvas* canvas = nullptr;
    thread_local const std::type_info* type = nullptr;
    thread_local IMapCanvasWindow* window = nullptr;
    const std::type_info& t = typeid(MC);
    if (&MC != canvas || &t != type) {
        canvas = &MC;
        type = &t;
        window = dynamic_cast<IMapCanvasWindow*>(&MC);
    }
    return window;
}

// An outline canvas over a copy of Projection with the body drawn on it.
TOutlineCanvas OutlineOf(TGrfObject& Obj, IMapProjection& Projection, const TGrfDrawCfg& Cfg)
{
    TOutlineCanvas MC = CreateOutlineCanvas(Projection.ClientWidth(), Projection.ClientHeight());
    MC.Canvas->Projection()->SetProjection(Projection);
    Obj.DrawBody(*MC.Canvas, Cfg, dmNormal);
    return MC;
}

// The rectangle's corner in its own frame: (-Y, -X), (-Y, +X), (+Y, +X),
// (+Y, -X) for 0 to 3.
std::array<TMapCoordF, 4> CrossCorners(const TMapRectF& R)
{
    const TMapCoordF C = RectCentre(R);
    const TMapRectF Q = RotateRect(R, C, 0);
    const double Y1 = std::min(Q.P1.Y, Q.P2.Y), Y2 = std::max(Q.P1.Y, Q.P2.Y);
    const double X1 = std::min(Q.P1.X, Q.P2.X), X2 = std::max(Q.P1.X, Q.P2.X);
    TTransformation T;
    T.Rotation(C, R.Angle);
    return {T.T(Y1, X1), T.T(Y1, X2), T.T(Y2, X2), T.T(Y2, X1)};
}

// Draws A-B and, when Double, the two lines at the perpendicular distance
// D on either side instead.
void CrossLine(IMapCanvas& MC, const TMapCoordF& A, const TMapCoordF& B, bool Double, double D)
{
    if (!Double) {
        MC.DrawLine(A, B);
        return;
    }
    const double DY = B.Y - A.Y, DX = B.X - A.X;
    const double L = std::hypot(DY, DX);
    if (L <= 0) {
        MC.DrawLine(A, B);
        return;
    }
    // The unit normal of the line, times D.
    const TMapCoordF N(-DX / L * D, DY / L * D);
    MC.DrawLine(A + N, B + N);
    MC.DrawLine(A - N, B - N);
}

} // namespace

void SetMapCanvasGroupMaker(TMapCanvasGroupMaker Maker) { GroupMaker() = std::move(Maker); }
const TMapCanvasGroupMaker& MapCanvasGroupMaker() { return GroupMaker(); }

// ---- draw configuration ---------------------------------------------------------

void TGrfObject::GetDrawCfgForTable(const TGrfDrawCfg& Cfg, const TOwnAttribs& OwnAttribs, const TIdaFullName& Table,
                                    bool UseStylesPalette, TGrfDrawCfg& DrawCfg)
{
    DrawCfg = Cfg;
    DrawCfg.Table = Table;
    const IObjPalettePtr OwnPalette = UseStylesPalette ? Cfg.StylesPalette : Cfg.Palette;
    IObjPalettePtr TablePalette;
    bool TableAsked = false;
    const auto PaletteOfTable = [&] {
        if (!TableAsked && Map) {
            TableAsked = true;
            if (const IGRFCachePtr Cache = Map->GetGRFCache())
                TablePalette = std::dynamic_pointer_cast<IObjPalette>(
                    Cache->CreateDefinition(GetLayerType(), Table, 130, 0, 0, false));
        }
        return TablePalette;
    };
    DrawCfg.OutlinePalette = OwnAttribs.UseOutlineColor ? OwnPalette : PaletteOfTable();
    DrawCfg.FillingPalette = OwnAttribs.UseFillingColor ? OwnPalette : PaletteOfTable();
}

// ---- the frame -------------------------------------------------------------------

void TGrfObject::Draw(IMapCanvas& MC, TDrawMode Mode)
{
    TGrfDrawCfg Cfg;
    GetDrawCfg(Cfg);
    Draw(MC, Cfg, Mode);
}

void TGrfObject::Draw(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode)
{
    // A redraw draws every object of the view: the caller's name for the log
    // is put together only when an interface is missing.
    constexpr uint8_t Needed = cmiIda | cmiPaint | cmiGRFCache;
    if (!(Map && Map->Holds(Needed)) &&
        !CheckMapInterfaces(ClassName() + QStringLiteral(".Draw"), Needed))
        return;
    if (IsHighlightMode(Mode)) {
        const IHighLightedCfgPtr Highlight = HighlightCfg(Mode);
        if (!Highlight || !Highlight->GetUse())
            Mode = dmNormal;
    }
    FInDraw = true;
    FDrawnRectKnown = false;
    const auto drawn = qScopeGuard([this] { FInDraw = FDrawnRectKnown = false; });
    IMapCanvasWindow* Window = FDefinition == gdObject ? WindowOf(MC) : nullptr;
    bool Bracket = false;
    if (Window && (Mode == dmNormal || Mode == dmErase)) {
        const QString TableName = WindowTableName(FLayerType, FSharingName, FTable);
        if (Mode == dmNormal)
            Window->ObjectBegin(GetLayerType(), TableName, GetIdt(), GetOrigin());
        else
            Window->ObjectErase(GetLayerType(), TableName, GetIdt());
        Bracket = true;
    }
    try {
        if (FBodyDraw) {
            DrawBody(MC, Cfg, Mode);
            // Only the object's own cross-out or one its style gives is
            // drawn: most objects of a map have neither, and the call alone
            // costs them as much as a short line's stroke.
            if (FCrossOut.Kind != ckNone || !FStyles.isEmpty())
                DrawCrossOut(MC, Cfg, Mode);
        }
        if (FLabelDraw && FDefinition == gdObject)
            DrawLabel(MC, Cfg, Mode);
    } catch (const std::exception& E) {
        // One object's fault never stops the map, and never opens a dialog
        // while painting: it is logged at once and shown after the pass.
        const TGrfIdt Idt = GetIdt();
        ReportDrawingProblem(Format(QStringLiteral("%s: Error in Draw (Idt: %d/%d/%d/%d; text: %s)"),
                                    {ClassName(), int(Idt.Kind), int(Idt.Level), Idt.Specif, Idt.Number,
                                     QString::fromUtf8(E.what())}));
    }
    if (Bracket)
        Window->ObjectEnd();
}

void TGrfObject::DrawCrossOut(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode)
{
    TCrossOut Cross = FCrossOut;
    QString StyleName;
    StyleApplyCrossOut(Cfg, StyleName, Cross);
    if (Cross.Kind == ckNone)
        return;
    const TMapSize Width = ObjSize(MC, Cfg, ospLine, Cross.LineWidth);
    uint32_t Color = 0;
    if (Mode == dmErase)
        Color = MC.BkColor();
    else if (!IsHighlightMode(Mode))
        Color = ObjColor(MC, Cfg, ocpOutline, !StyleName.isEmpty(), Cross.LineOpacity, Cross.LineColor);
    IMCPen& Pen = *MC.Pen();
    Pen.Assign(dsSolid, Width, Color, lcNone, lcwSmall, lchSmall, lcsInner, lcNone, lcwSmall, lchSmall, lcsInner,
               dcFlat);
    HighlightPen(Pen, Mode);

    DrawCrossOutFigure(MC, ScaleRectF(CrossOutRect(*MC.Projection(), Cfg), 1.2), Cross.Kind);
}

void DrawCrossOutFigure(IMapCanvas& MC, const TMapRectF& R, TCrossKind Kind)
{
    const std::array<TMapCoordF, 4> C = CrossCorners(R);
    const double D = 1.5 * MC.Projection()->MapSize(MC.Pen()->Width());
    const bool Double = Kind == ckDoubleUp || Kind == ckDoubleDown || Kind == ckDoubleCross;
    const bool Up = Kind == ckSimpleUp || Kind == ckCross || Kind == ckDoubleUp || Kind == ckDoubleCross;
    const bool Down = Kind == ckSimpleDown || Kind == ckCross || Kind == ckDoubleDown || Kind == ckDoubleCross;
    if (Up)
        CrossLine(MC, C[0], C[2], Double, D);
    if (Down)
        CrossLine(MC, C[1], C[3], Double, D);
}

TTextCfg TGrfObject::LabelDisplayOf(const TGrfDrawCfg& Cfg)
{
    if (Cfg.Obj.LabelDisplayMode == ldmCfg)
        return Cfg.Obj.LabelCfg;
    TTextCfg Rec = FLabelDisplay;
    QString StyleName;
    StyleApplyLabelDisp(Cfg, StyleName, Rec);
    return Rec;
}

TMapRectF TGrfObject::CrossOutRect(IMapProjection& Projection, const TGrfDrawCfg& Cfg)
{
    const TLines Lines = Contour(Projection, Cfg);
    // The enclosing rectangle narrowest across: every 10 degrees first, then
    // every degree about the best of those.
    double Best = 1e32;
    double BestAngle = 0;
    const auto Try = [&](double Angle) {
        const TMapRectF R = LinesRect(Lines, float(Angle));
        const double Extent = RectSizeX(R);
        if (Extent < Best) {
            Best = Extent;
            BestAngle = Angle;
        }
    };
    const double Degree = M_PI / 180;
    for (int i = 0; i < 18; ++i)
        Try(i * 10 * Degree);
    const double Coarse = BestAngle;
    for (int i = -9; i <= 9; ++i)
        Try(Coarse + i * Degree);
    return LinesRect(Lines, float(BestAngle));
}

void TGrfObject::DrawLabel(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode)
{
    const uint8_t Kind = GetKind();
    if (!(Kind == 1 || Kind == 2 || Kind == 3 || Kind == 5 || Kind == 7 || Kind == 8 || Kind == 9))
        return;
    const TGrfLabel Label = GetLabel(Cfg.LabelTheme);
    if (!Label.Show)
        return;

    QString Text = Label.Text;
    const ILayerMgrPtr Layers = Map ? Map->GetLayers() : nullptr;
    const ILayerGRFPtr Grf = GetLayerType() == ltGrf && Layers ? Layers->GetGrf() : nullptr;
    if (Grf) {
        switch (Cfg.Obj.LabelMode) {
        case lmObject:
            break;
        case lmObjectName:
            Text = GetObjectName();
            break;
        case lmGrfIdt:
            Text = GrfIdtToStr(GetIdt());
            break;
        case lmGrfIdtObject:
            Text = GrfIdtToStr(GetIdt()) + QLatin1Char(' ') + Label.Text;
            break;
        }
        if (const IGrfAppInterfacePtr App = Grf->GetApp())
            App->BeforeLabelPaint(*this, Cfg, Text);
    }
    if (Text.isEmpty())
        return;

    TTextCfg Rec = LabelDisplayOf(Cfg);
    const TGrfMonostyleRec& Mono = Cfg.Obj.Monostyle;
    if (Mono.Use) {
        if (Mono.OwnAttribs.UseOutlineColor)
            Rec.Color = Mono.OwnAttribs.OutlineColor;
        if (Mono.OwnAttribs.UseOutlineOpacity)
            Rec.Opacity = Mono.OwnAttribs.OutlineOpacity;
    }

    uint32_t Color = 0;
    const IHighLightedCfgPtr Highlight = IsHighlightMode(Mode) ? HighlightCfg(Mode) : nullptr;
    if (Mode == dmErase)
        Color = MC.BkColor();
    else if (Mode == dmMask)
        Color = 0xFF000000u;
    else if (Highlight)
        Color = Highlight->GetCfg().OutlineColor;
    else
        Color = ObjColor(MC, Cfg, ocpText, !GetStyle(Cfg.StyleTheme).isEmpty(), Rec.Opacity, Rec.Color);
    MC.Font()->Assign(Rec.FontName, ObjSize(MC, Cfg, ospPlain, Rec.Height), Rec.FontStyles, Rec.Justification,
                      Color);

    const double Angle = SymbolRotationAngle(MC, Rec.Rotation, Label.Rotation);
    IMapProjection& Projection = *MC.Projection();
    TTransformation Turn;
    Turn.Rotation(TMapCoordF(), Angle);
    const TMapCoordF Shift = Turn.T(Projection.MapSize(Rec.MoveY, Rec.Height.Units),
                                    Projection.MapSize(Rec.MoveX, Rec.Height.Units));
    const TMapCoordF Anchor = GetOrigin() + Label.Move + Shift;
    MC.DrawString(Anchor, float(Angle), 1, 0, Text);
}

// ---- helpers of the classes ----------------------------------------------------------

uint32_t TGrfObject::ObjColor(const IMapCanvas& MC, const TGrfDrawCfg& Cfg, TObjColorPart Part, bool Styled,
                              TOpacity Opacity, TPaletteColor Color)
{
    IObjPalettePtr Palette;
    if (Styled)
        Palette = Cfg.StylesPalette;
    else if (Part == ocpFilling || Part == ocpSymbolText)
        Palette = Cfg.FillingPalette ? Cfg.FillingPalette : Cfg.Palette;
    else if (Part == ocpText)
        Palette = Cfg.Palette;
    else
        Palette = Cfg.OutlinePalette ? Cfg.OutlinePalette : Cfg.Palette;
    const TGrfMonostyleRec& Mono = Cfg.Obj.Monostyle;
    if (Mono.Use) {
        const TOwnAttribs& Own = Mono.OwnAttribs;
        const bool Filling = Part == ocpFilling || (Part == ocpSymbolText && Own.TextAdaptation == taOutline);
        if (Filling) {
            if (Own.UseFillingColor) {
                Palette = Cfg.Palette;
                Color = Own.FillingColor;
            }
            if (Own.UseFillingOpacity)
                Opacity = Own.FillingOpacity;
        } else {
            if (Own.UseOutlineColor) {
                Palette = Cfg.Palette;
                Color = Own.OutlineColor;
            }
            if (Own.UseOutlineOpacity)
                Opacity = Own.OutlineOpacity;
        }
    }
    if (!Palette || Color >= Palette->GetColorCount())
        return MC.ErrorColor();
    return ColorWithAlpha(Palette->GetColor(Color), Opacity);
}

TMapSize TGrfObject::ObjSize(const IMapCanvas&, const TGrfDrawCfg& Cfg, TObjSizePart Part, const TMapSize& Size)
{
    TMapSize Result = Size;
    const TGrfMonostyleRec& Mono = Cfg.Obj.Monostyle;
    const bool OwnWidth = Mono.Use && Mono.OwnAttribs.UseOutlineWidth;
    switch (Part) {
    case ospPlain:
        break;
    case ospLine:
        if (OwnWidth)
            Result = Mono.OwnAttribs.OutlineWidth;
        Result.Size *= Cfg.Obj.LineZoom;
        break;
    case ospHatch:
        Result.Size *= Cfg.Obj.HatchZoom;
        break;
    case ospSymbolOutline:
        if (OwnWidth)
            Result = Mono.OwnAttribs.TextAdaptation == taNormal ? TMapSize{0, muMeter}
                                                                : Mono.OwnAttribs.OutlineWidth;
        Result.Size *= Cfg.Obj.LineZoom;
        break;
    }
    return Result;
}

IHighLightedCfgPtr TGrfObject::HighlightCfg(TDrawMode Mode)
{
    // Every object drawn asks, mostly in a mode without a highlight.
    if (!IsHighlightMode(Mode) || !Map || !Map->GetPaint())
        return nullptr;
    IPaintMgr* Paint = Map->GetPaint().get();
    switch (Mode) {
    case dmIdent:
        return Paint->DisplayIdent();
    case dmLocated:
        return Paint->DisplayLocalization();
    case dmSelect:
        return Paint->DisplaySelected();
    default:
        return nullptr;
    }
}

void TGrfObject::HighlightPen(IMCPen& Pen, TDrawMode Mode)
{
    if (const IHighLightedCfgPtr Highlight = HighlightCfg(Mode)) {
        const THighLightedCfgRec Rec = Highlight->GetCfg();
        Pen.SetDashStyle(Rec.OutlineDashStyle);
        Pen.SetWidth(Rec.OutlineWidth);
        Pen.SetColor(Rec.OutlineColor);
    }
}

void TGrfObject::HighlightBrush(IMCBrush& Brush, TDrawMode Mode)
{
    if (const IHighLightedCfgPtr Highlight = HighlightCfg(Mode))
        Brush.AssignSolid(Highlight->GetCfg().FillingColor);
}

TMapRectF TGrfObject::DrawClipRect(const IMapCanvas& MC)
{
    // Asked for every object drawn, over a view that changes seldom: the
    // rectangle is worked out again only for another view.
    thread_local TMapRectF view, clip = ScaleRectF(view, 2);
    const TMapRectF bounds = MC.Projection()->BoundingRect();
    if (bounds.P1.Y != view.P1.Y || bounds.P1.X != view.P1.X || bounds.P2.Y != view.P2.Y ||
        bounds.P2.X != view.P2.X || bounds.Angle != view.Angle) {
        view = bounds;
        clip = ScaleRectF(view, 2);
    }
    return clip;
}

QString TGrfObject::CoordText(const TMapCoordF& Coord) const
{
    TMapCoordF P = Coord;
    if (FDefinition == gdPointDef || FDefinition == gdLineDef || FDefinition == gdHatchDef)
        P = TMapCoordF(P.Y - 1000000, P.X - 1000000);
    const ICfgMgrPtr Cfg = Map ? Map->GetCfg() : nullptr;
    return FormatCoord(P, Cfg ? Cfg->GetCoordFormat() : cfJTSKmm, QStringLiteral("[%s, %s]"));
}

// ---- contours -----------------------------------------------------------------------

TLines TGrfObject::Contour(IMapProjection& Projection)
{
    TGrfDrawCfg Cfg;
    GetDrawCfg(Cfg);
    return Contour(Projection, Cfg);
}

TLines TGrfObject::Contour(IMapProjection& Projection, const TGrfDrawCfg& Cfg)
{
    return OutlineOf(*this, Projection, Cfg).Outline->Lines();
}

TMapRectF TGrfObject::ContourRect(IMapProjection& Projection, const TGrfDrawCfg& Cfg, double Angle)
{
    return LinesRect(Contour(Projection, Cfg), float(Angle));
}

double TGrfObject::ContourArea(IMapProjection& Projection)
{
    TGrfDrawCfg Cfg;
    GetDrawCfg(Cfg);
    return OutlineOf(*this, Projection, Cfg).Outline->Area();
}

TGrfObjects TGrfObject::ContourObjects(IMapProjection& Projection, bool BodyDraw, bool LabelDraw)
{
    const TMapCanvasGroupMaker& Maker = MapCanvasGroupMaker();
    if (!Maker) {
        WriteLogLine(mtErr, ClassName() + QStringLiteral(".ContourObjects: no group canvas"));
        return {};
    }
    TGrfDrawCfg Cfg;
    GetDrawCfg(Cfg);
    const TPalette Palette = Cfg.Palette ? Cfg.Palette->GetPalette() : TPalette();
    const std::unique_ptr<IMapCanvasGroup> Group = Maker(Projection, GetTable(), Palette, GetLevel(), false, false);
    if (!Group)
        return {};
    IMapCanvas& MC = Group->Canvas();
    if (BodyDraw) {
        DrawBody(MC, Cfg, dmNormal);
        DrawCrossOut(MC, Cfg, dmNormal);
    }
    if (LabelDraw)
        DrawLabel(MC, Cfg, dmNormal);
    return Group->Objects();
}
