// How a point shows its symbol: the point definition found through the
// graphic-file cache, placed by the point's origin, zooms, skew and angle,
// its parameters filled in and its parts drawn with the point's own
// attributes; the mark of a missing definition; the symbol's rectangle in
// border mode; the sample of previews; the symbol as a group and the point as
// a pile point.
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DrawingProblems.h"
#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/OutlineCanvas.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/PilePoint.h"
#include "kernel/objects/ObjDrawModes.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

// The radius in pixels of a point without a definition of its own.
constexpr double PlainPointRadius = 3;

void AssignPlainPen(IMCPen& Pen, const TMapSize& Width, uint32_t Color)
{
    Pen.Assign(dsSolid, Width, Color, lcNone, lcwStandard, lchStandard, lcsCenter, lcNone, lcwStandard, lchStandard,
               lcsCenter, dcFlat);
}

// Decimals of the coordinate formats: millimetres, centimetres, decimetres,
// metres, then the three WGS84 forms.
constexpr std::array<int, 7> CoordDecimals{3, 2, 1, 0, 3, 2, 1};

// Closes an open definition block of a window canvas however drawing ends.
class TCustomBlock
{
public:
    explicit TCustomBlock(IMapCanvasWindow* Window) : FWindow(Window)
    {
        if (FWindow)
            FWindow->CustomBegin(134);
    }
    ~TCustomBlock()
    {
        if (FWindow)
            FWindow->CustomEnd();
    }
    TCustomBlock(const TCustomBlock&) = delete;
    TCustomBlock& operator=(const TCustomBlock&) = delete;
    void End()
    {
        if (FWindow)
            FWindow->CustomEnd();
        FWindow = nullptr;
    }

private:
    IMapCanvasWindow* FWindow;
};

// The copy of the last definition drawn on this thread, reused by the next
// point of that definition: its parts are put back to the definition's
// before each use, which costs much less than a new copy. Drawing changes
// only the shape and the display of lines and areas, so theirs are put back
// alone (parts with labels, other parts and every part after parameters were
// applied are assigned whole). A drawing that nests (a part that draws a
// point) finds the scratch taken and makes its own copy.
struct TScratchPart
{
    IGrfObjectPtr From;
    IObjLine* LineFrom = nullptr;
    IObjLine* LineTo = nullptr;
    IObjArea* AreaFrom = nullptr;
    IObjArea* AreaTo = nullptr;
};
struct TScratchDef
{
    std::weak_ptr<IObjPointDef> Source;
    IObjPointDefPtr Copy;
    std::vector<TScratchPart> Parts;
    bool Parameters = false;
};
thread_local TScratchDef ScratchDef;

// The typed views of each part of a fresh copy and of the definition.
std::vector<TScratchPart> ScratchParts(const IObjPointDef& Def, const IObjPointDef& Copy)
{
    std::vector<TScratchPart> Parts(size_t(Def.GetObjectCount()));
    for (int i = 0; i < Def.GetObjectCount(); ++i) {
        const IGrfObjectPtr From = Def.GetObjects(i), To = Copy.GetObjects(i);
        TScratchPart& P = Parts[size_t(i)];
        P.From = From;
        if (!From || !To || From->GetLabels().size() > 0)
            continue;
        if (From->GetKind() == 2) {
            P.LineFrom = dynamic_cast<IObjLine*>(From.get());
            P.LineTo = dynamic_cast<IObjLine*>(To.get());
        } else if (From->GetKind() == 3) {
            P.AreaFrom = dynamic_cast<IObjArea*>(From.get());
            P.AreaTo = dynamic_cast<IObjArea*>(To.get());
        }
    }
    return Parts;
}

// A copy of Def whose parts are Def's, with its typed parts; null when
// Def's copy is no point definition.
IObjPointDefPtr CopyOfDef(const IObjPointDefPtr& Def, std::vector<TScratchPart>& Parts)
{
    IObjPointDefPtr Copy = std::move(ScratchDef.Copy);
    // The same definition with the same parts (a definition under edit may
    // change them).
    bool Same = Copy && ScratchDef.Source.lock() == Def && Copy->GetObjectCount() == Def->GetObjectCount()
                && int(ScratchDef.Parts.size()) == Def->GetObjectCount();
    for (int i = 0; Same && i < Def->GetObjectCount(); ++i)
        Same = Def->GetObjects(i) == ScratchDef.Parts[size_t(i)].From;
    if (Same) {
        Parts = std::move(ScratchDef.Parts);
        for (int i = 0; i < Def->GetObjectCount(); ++i) {
            const TScratchPart& P = Parts[size_t(i)];
            if (!ScratchDef.Parameters && P.LineFrom && P.LineTo) {
                P.LineTo->SetElements(P.LineFrom->GetElements());
                P.LineTo->SetDisplay(P.LineFrom->GetDisplay());
            } else if (!ScratchDef.Parameters && P.AreaFrom && P.AreaTo) {
                P.AreaTo->SetElements(P.AreaFrom->GetElements());
                P.AreaTo->SetDisplay(P.AreaFrom->GetDisplay());
            } else if (const IGrfObjectPtr Part = Def->GetObjects(i)) {
                if (const IGrfObjectPtr Scratch = Copy->GetObjects(i))
                    Scratch->Assign(*Part);
            }
        }
        return Copy;
    }
    Copy = std::dynamic_pointer_cast<IObjPointDef>(Def->Duplicate());
    if (Copy)
        Parts = ScratchParts(*Def, *Copy);
    return Copy;
}

// Hands the copy back for the next point.
void KeepCopyOfDef(const IObjPointDefPtr& Def, IObjPointDefPtr Copy, std::vector<TScratchPart> Parts,
                   bool Parameters)
{
    ScratchDef.Source = Def;
    ScratchDef.Copy = std::move(Copy);
    ScratchDef.Parts = std::move(Parts);
    ScratchDef.Parameters = Parameters;
}

} // namespace

TObjPoint::TFoundDef TObjPoint::FindDef(const TGrfDrawCfg& Cfg)
{
    TFoundDef Found;
    Found.Disp = FDisplay;
    StyleApplyDisp(Cfg, Found.StyleName, TObjDisplayRef(Found.Disp));
    Found.Table = GetDefTable(Cfg, Found.StyleName, Found.Disp.DefLink);
    if (Found.Table.DatabaseName.isEmpty() || Found.Table.TableName.isEmpty() || Found.Disp.DefNumber == 0 || !Map)
        return Found;
    if (const IGRFCachePtr Cache = Map->GetGRFCache())
        Found.Def = std::dynamic_pointer_cast<IObjPointDef>(
            Cache->CreateDefinition(GetLayerType(), Found.Table, 134, 0, Found.Disp.DefNumber, false));
    return Found;
}

IObjPointDefPtr TObjPoint::Def(const TGrfDrawCfg& Cfg) { return FindDef(Cfg).Def; }

TTransformation TObjPoint::Placement(const IMapCanvas& MC, const TGrfDrawCfg& Cfg, const tPointDisplay& Disp) const
{
    const tPointDescription& d = FDescription;
    const IMapProjection& Projection = *MC.Projection();
    TTransformation T;
    T.Move(d.Origin.Y - PointDefOrigin, d.Origin.X - PointDefOrigin);
    const double Width = Projection.MapSize(double(d.YZoom) * Disp.ZoomWidth, Disp.Units) * Cfg.Obj.PointZoom;
    const double Height = Projection.MapSize(double(d.XZoom) * Disp.ZoomHeight, Disp.Units) * Cfg.Obj.PointZoom;
    T.Zoom(d.Origin, Width, Height);
    T.Skew(d.Origin, d.Skew);
    T.Rotation(d.Origin, SymbolRotationAngle(MC, Cfg.Obj.SymbolRotation, d.Rotation));
    return T;
}

QString TObjPoint::FillPlaceholders(const QString& Value) const
{
    if (!Value.contains(QLatin1Char('#')))
        return Value;
    const ICfgMgrPtr Cfg = Map ? Map->GetCfg() : nullptr;
    const TCoordFormat CoordFormat = Cfg ? Cfg->GetCoordFormat() : cfJTSKmm;
    const TMapAngleFormat AngleFormat = Cfg ? Cfg->GetAngleFormat() : afDeg;
    const int Decimals = CoordDecimals[size_t(CoordFormat) < CoordDecimals.size() ? CoordFormat : cfJTSKmm];
    const TMapCoordF& O = FDescription.Origin;
    QString Text = Value;
    // "#originX" before "#origin", so it is not read as "#origin" and an X.
    Text.replace(QStringLiteral("#originY"), FloatToStrGrouped(Decimals, true, O.Y));
    Text.replace(QStringLiteral("#originX"), FloatToStrGrouped(Decimals, true, O.X));
    Text.replace(QStringLiteral("#origin"), FormatCoord(O, CoordFormat, QStringLiteral("[%s, %s]")));
    Text.replace(QStringLiteral("#rotation"), FormatAngle(AngleFormat, 1, true, FDescription.Rotation));
    Text.replace(QStringLiteral("#number"), FloatToStrGrouped(0, false, FIdt.Number));
    Text.replace(QStringLiteral("#specif"), FloatToStrGrouped(0, false, FIdt.Specif));
    return Text;
}

void TObjPoint::DrawMissingMark(IMapCanvas& MC, TDrawMode Mode, const tPointDisplay& Disp)
{
    const TMapCoordF& O = FDescription.Origin;
    const double Pixel = MC.Projection()->OnePixelSize();
    TTransformation T;
    T.Move(O);
    T.Zoom(O, Pixel * 7 * Disp.ZoomWidth, Pixel * 10 * Disp.ZoomHeight);
    T.Rotation(O, FDescription.Rotation);
    const TDynCoordFArray Square{T.T(-1, -1), T.T(1, -1), T.T(1, 1), T.T(-1, 1)};
    if (Mode == dmMask) {
        MC.Brush()->AssignSolid(0xFF000000u);
        MC.FillPolygon(Square);
        return;
    }
    IMCPen& Pen = *MC.Pen();
    if (Mode == dmErase)
        AssignPlainPen(Pen, TMapSize{1.2, muPoint}, MC.BkColor());
    else {
        const IPaintMgrPtr Paint = Map ? Map->GetPaint() : nullptr;
        AssignPlainPen(Pen, TMapSize{0.6, muPoint}, Paint ? Paint->GetErrorColor() : MC.ErrorColor());
        if (IsHighlightMode(Mode))
            HighlightPen(Pen, Mode);
    }
    MC.DrawPolygon(Square);
    MC.DrawLine(Square[0], Square[2]);
    MC.DrawLine(Square[1], Square[3]);
}

void TObjPoint::DrawPlainPoint(IMapCanvas& MC, TDrawMode Mode, const tPointDisplay& Disp)
{
    const TMapCoordF& O = FDescription.Origin;
    const double Pixel = MC.Projection()->OnePixelSize();
    TTransformation T;
    T.Move(O);
    T.Zoom(O, Pixel * PlainPointRadius * Disp.ZoomWidth, Pixel * PlainPointRadius * Disp.ZoomHeight);
    TDynCoordFArray Ring;
    for (int i = 0; i < 8; ++i)
        Ring.push_back(T.T(std::cos(i * std::numbers::pi / 4), std::sin(i * std::numbers::pi / 4)));
    uint32_t Color = 0xFF000000u;
    if (Mode == dmErase)
        Color = MC.BkColor();
    IMCPen& Pen = *MC.Pen();
    AssignPlainPen(Pen, TMapSize{Mode == dmErase ? 1.2 : 0.6, muPoint}, Color);
    if (IsHighlightMode(Mode))
        HighlightPen(Pen, Mode);
    MC.Brush()->AssignSolid(Mode == dmMask ? 0xFF000000u : Pen.Color());
    MC.FillPolygon(Ring);
    if (Mode != dmMask)
        MC.DrawPolygon(Ring);
}

void TObjPoint::DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode)
{
    // Parts of definitions are drawn by the objects that place them.
    if (FDefinition == gdPointDef || FDefinition == gdLineDef || FDefinition == gdHatchDef)
        return;
    IMapCanvasWindow* Window = FDefinition == gdObject ? dynamic_cast<IMapCanvasWindow*>(&MC) : nullptr;
    try {
        TCustomBlock Block(Window);
        const TFoundDef Found = FindDef(Cfg);
        if (Found.Def) {
            const TTransformation T = Placement(MC, Cfg, Found.Disp);
            if (FBorder) {
                const double Y = PointDefOrigin, X = PointDefOrigin;
                const IObjPointDef& D = *Found.Def;
                const TMapCoordF First = T.T(Y - D.GetRight(), X - D.GetTop());
                MC.DrawLine(TDynCoordFArray{First, T.T(Y + D.GetLeft(), X - D.GetTop()),
                                            T.T(Y + D.GetLeft(), X + D.GetBottom()),
                                            T.T(Y - D.GetRight(), X + D.GetBottom()), First});
                return;
            }
            TGrfDrawCfg DefCfg;
            GetDrawCfgForTable(Cfg, Found.Disp.OwnAttribs, Found.Table, !Found.StyleName.isEmpty(), DefCfg);
            // Parameters and placement change the definition: the cached one
            // is shared, so a copy is drawn.
            std::vector<TScratchPart> Typed;
            const IObjPointDefPtr Copy = CopyOfDef(Found.Def, Typed);
            if (!Copy)
                throw EIntfCastError(QStringLiteral("the copy of point definition %1 is no point definition")
                                         .arg(Found.Disp.DefNumber));
            for (int i = 0; i < FParams.size(); ++i) {
                const QString Name = GetParameterName(i);
                Copy->ParameterApply(Name, FillPlaceholders(FParams[i].mid(Name.size() + 1)));
            }
            const double Zoom = std::sqrt(std::fabs(T.K[0][0] * T.K[1][1] - T.K[0][1] * T.K[1][0]));
            for (int i = 0; i < Copy->GetObjectCount(); ++i) {
                const IGrfObjectPtr Part = Copy->GetObjects(i);
                if (!Part)
                    continue;
                Part->SetLayerType(GetLayerType());
                Part->Transformation(T);
                Part->ZoomDisplayAttribs(Zoom);
                Part->SetOwnAttribs(Found.Disp.OwnAttribs);
                Part->Draw(MC, DefCfg, Mode);
            }
            KeepCopyOfDef(Found.Def, Copy, std::move(Typed), !FParams.isEmpty());
        } else if (Found.Disp.DefNumber == 0) {
            // No definition named is no definition missing: what is
            // imported or drawn without a symbol shows where it lies. Its
            // outline (what picks, frames and transforms it) stays the
            // mark's: a frame of a few pixels would leave the transform's
            // handles no room apart and a click on the point none between.
            if (dynamic_cast<IMapCanvasOutline*>(&MC))
                DrawMissingMark(MC, Mode, Found.Disp);
            else
                DrawPlainPoint(MC, Mode, Found.Disp);
        }
        else if (Cfg.Obj.ShowUnknownPointDef)
            DrawMissingMark(MC, Mode, Found.Disp);
        if (Window) {
            Block.End();
            Window->SnapPoint(CoordFToI(FDescription.Origin));
        }
    } catch (const std::exception& E) {
        // Never a dialog while painting: the log and the drawing report.
        const TGrfIdt Idt = GetIdt();
        ReportDrawingProblem(Format(QStringLiteral("%s: Error in Draw (Idt: %d/%d/%d/%d; text: %s)"),
                                    {ClassName(), int(Idt.Kind), int(Idt.Level), Idt.Specif, Idt.Number,
                                     QString::fromUtf8(E.what())}));
    }
}

TDynCoordFArray TObjPoint::Border(IMapProjection& Projection)
{
    const TOutlineCanvas MC = CreateOutlineCanvas(Projection.ClientWidth(), Projection.ClientHeight());
    MC.Canvas->Projection()->SetProjection(Projection);
    TGrfDrawCfg Cfg;
    GetDrawCfg(Cfg);
    Cfg.Obj.ShowUnknownPointDef = true;
    FBorder = true;
    struct TReset
    {
        bool& Flag;
        ~TReset() { Flag = false; }
    } Reset{FBorder};
    DrawBody(*MC.Canvas, Cfg, dmNormal);
    const TLines Lines = MC.Outline->Lines();
    return Lines.isEmpty() ? TDynCoordFArray() : Lines.first();
}

void TObjPoint::DrawSample(IMapCanvas& MC)
{
    const auto Sample = std::dynamic_pointer_cast<TObjPoint>(Duplicate());
    if (!Sample)
        return;
    Sample->SetLabelDraw(false);
    Sample->SetRotation(0);
    IMapProjection& Projection = *MC.Projection();
    const TMapCoordF O = Projection.Center();
    Sample->SetOrigin(O);
    const TMapRectF R = LinesRect(Sample->Contour(Projection), 0);
    const TMapCoordF C = RectCentre(R);
    double k = 1;
    const double SizeY = RectSizeY(R), SizeX = RectSizeX(R);
    if (SizeY > 1e-4 && SizeX > 1e-4)
        k = std::min({Projection.ViewHeight() / SizeX, Projection.ViewWidth() / SizeY, 1.0});
    const double f = 0.95 * k;
    Sample->SetOrigin(TMapCoordF(O.Y + f * (O.Y - C.Y), O.X + f * (O.X - C.X)));
    Sample->SetYZoom(float(Sample->GetYZoom() * f));
    Sample->SetXZoom(float(Sample->GetXZoom() * f));
    Sample->Draw(MC, dmNormal);
}

IObjGroupPtr TObjPoint::AsGroup(IMapProjection& Projection)
{
    const auto Group = NewMapObject<tObjGroup>();
    Group->SetLayerType(GetLayerType());
    Group->SetTable(GetTable());
    Group->Assign(*this);
    TGrfDrawCfg Cfg;
    GetDrawCfg(Cfg);
    const TFoundDef Found = FindDef(Cfg);
    if (!Found.Def)
        return Group;
    const tPointDescription& d = FDescription;
    TTransformation T;
    T.Move(d.Origin.Y - PointDefOrigin, d.Origin.X - PointDefOrigin);
    const double Width = Projection.MapSize(Found.Disp.ZoomWidth, Found.Disp.Units) * d.YZoom;
    const double Height = Projection.MapSize(Found.Disp.ZoomHeight, Found.Disp.Units) * d.XZoom;
    T.Zoom(d.Origin, Width, Height);
    T.Skew(d.Origin, d.Skew);
    T.Rotation(d.Origin, d.Rotation);
    const double Zoom = std::sqrt(std::fabs(Width * Height));
    for (int i = 0; i < Found.Def->GetObjectCount(); ++i) {
        const IGrfObjectPtr Part = Found.Def->GetObjects(i);
        if (!Part)
            continue;
        const IGrfObjectPtr Copy = Part->DuplicateGrf();
        Copy->Transformation(T);
        Copy->ZoomDisplayAttribs(Zoom);
        Group->ObjectAdd(Copy);
    }
    return Group;
}

TPileElements TObjPoint::AsPileElements()
{
    const auto Pile = std::make_shared<TPilePoint>();
    Pile->SetLevel(GetLevel());
    Pile->SetOrigin(FDescription.Origin);
    Pile->SetRotation(FDescription.Rotation);
    Pile->SetDefNumber(FDisplay.DefNumber);
    Pile->SetYZoom(double(FDescription.YZoom) * FDisplay.ZoomWidth);
    Pile->SetXZoom(double(FDescription.XZoom) * FDisplay.ZoomHeight);
    Pile->SetUnits(FDisplay.Units);
    Pile->SetSkew(FDescription.Skew);
    return {Pile};
}
