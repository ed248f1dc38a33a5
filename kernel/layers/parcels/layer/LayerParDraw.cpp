// The parcel layer's drawing and identification: the pile (boundaries,
// parcel areas by land-use category, buildings), the selected parcels and
// the parcel numbers, in that order, each source only while the call's
// result is still lrOK. Each call keeps its state in a closure of its own.
#include "kernel/layers/parcels/layer/LayerPar.h"
#include "kernel/layers/ScaleRange.h"
#include "kernel/layers/LayerReadReport.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/objects/PileTypes.h"

#include <QScopeGuard>

namespace {

constexpr uint8_t KindArea = 1;
constexpr uint8_t KindLine = 2;

using layerscale::InScaleRange;

// Null when there is no Map; callers have to test the result.
IProcessControlMgrPtr processControl()
{
    return Map ? Map->GetProcessControl() : nullptr;
}

// Advances the process control by Count; true when the user aborted.
bool advance(int32_t Count)
{
    // Without a process control nothing is counted and nothing can be aborted, so the work simply
    // runs on.
    const IProcessControlMgrPtr control = processControl();
    if (!control)
        return false;
    control->Increment(Count);
    return control->Aborted();
}

void setPen(IMapCanvas& MC, const TPalette& Palette, TMCDashStyle Dash, const TMapSize& Width, TPaletteColor Color,
            TOpacity Opacity)
{
    MC.Pen()->Assign(Dash, Width, PaletteIndexToColor(MC, Palette, Color, Opacity), lcNone, lcwStandard,
                     lchStandard, lcsCenter, lcNone, lcwStandard, lchStandard, lcsCenter, dcFlat);
}

void setBrush(IMapCanvas& MC, const TPalette& Palette, const TPileAttr& A, float Angle)
{
    // A zero size still carries a unit, taken here from the filling size it is passed along with.
    const TMapSize none{0, A.FillingSize.Units};
    MC.Brush()->Assign(A.FillingStyle, A.FillingSize, A.FillingSize, none, none, Angle,
                       PaletteIndexToColor(MC, Palette, A.FillingFgColor, A.FillingFgOpacity),
                       PaletteIndexToColor(MC, Palette, A.FillingBgColor, A.FillingBgOpacity));
}

} // namespace

// The result is empty for a purpose other than drawing or identification. Both callers treat an
// empty list as nothing to do and return lrOK.
QList<uint16_t> TLayerPar::GetLevelsForScale(int Purpose, TWinID WinID, double Scale)
{
    QList<uint16_t> levels;
    const std::shared_ptr<ILayerParCfg> cfg = GetCfg();
    if (!cfg || (Purpose != lpDraw && Purpose != lpIdent))
        return levels;
    const bool draw = Purpose == lpDraw;
    const QList<uint16_t> available = ParLevels();
    // A level is listed only when its switch for this window is on, the scale lies in the level's
    // own range and the level is among ParLevels().
    const auto take = [&](uint16_t Level, bool Check, const TMapScaleRange& Range) {
        if (Check && InScaleRange(Range, Scale) && available.contains(Level))
            levels << Level;
    };
    take(LevelNumbers, draw ? cfg->GetPlotNumDraw(WinID) : cfg->GetPlotNumIdent(WinID), cfg->GetNumScaleRange());
    take(LevelLines, draw ? cfg->GetPlotLineDraw(WinID) : cfg->GetPlotLineIdent(WinID), cfg->GetLineScaleRange());
    take(LevelBuildings, draw ? cfg->GetBuildingDraw(WinID) : cfg->GetBuildingIdent(WinID),
         cfg->GetBuildingScaleRange());
    take(LevelAreas, draw ? cfg->GetPlotAreaDraw(WinID) : cfg->GetPlotAreaIdent(WinID), cfg->GetAreaScaleRange());
    // The selected level depends on the areas: it needs all that LevelAreas needs, plus its own
    // switch, and is never listed for identification.
    if (draw && cfg->GetPlotAreaDraw(WinID) && InScaleRange(cfg->GetAreaScaleRange(), Scale) &&
        available.contains(LevelAreas) && cfg->GetPlotSeleAreaDraw(WinID))
        levels << LevelSelected;
    return levels;
}

void TLayerPar::SetFont(IMapCanvas& MC, const TPalette& Palette) const
{
    // The const_cast is there only to reach Cfg() from a const method. Without a configuration or
    // number attributes the canvas keeps the font it had.
    const auto cfg = std::dynamic_pointer_cast<ILayerParCfg>(const_cast<TLayerPar*>(this)->Cfg());
    const IObjTextCfgPtr text = cfg ? cfg->GetNumAttr() : nullptr;
    if (!text)
        return;
    MC.Font()->Assign(text->GetFontName(), text->GetHeight(), text->GetFontStyle(), text->GetJustification(),
                      TMapSize{0, muMeter}, 0x00FFFFFFu,
                      PaletteIndexToColor(MC, Palette, text->GetColor(), text->GetOpacity()));
}

// What one Draw or Ident call shares between its sources.
class TLayerPar::TDrawClosure
{
public:
    // Layer, MC and Cfg are held by reference and must outlive the closure; Draw and Ident keep
    // the configuration alive through their own shared pointer. FWindow is null when the canvas is
    // not a window canvas.
    TDrawClosure(TLayerPar& Layer, TTarget Target, TWinID WinID, IMapCanvas& MC, ILayerParCfg& Cfg)
        : FLayer(Layer), FTarget(Target), FWin(WinID), FMC(MC), FCfg(Cfg),
          FWindow(dynamic_cast<IMapCanvasWindow*>(&MC))
    {
    }

    // Starts as lrOK and stays so when a source has nothing to read, so a missing pile or an empty
    // selection does not keep the next source from running.
    TReadResult Result = lrOK;
    // An identification reads the numbers without reporting their failure.
    bool Identifying = false;

    void Pile(const QList<uint16_t>& Levels)
    {
        const IPileFilePtr& pile = FLayer.ParPileFile();
        if (!pile || !FLayer.GetExistsPileFile())
            return;
        // Set before the read, because Prepare takes its colours from this palette for each
        // element.
        FPalette = pile->GetPalette();
        const IMapProjectionPtr& projection = FMC.Projection();
        // The read works in groups of one level and kind. The first callback resets the count and
        // decides whether the group is read, the second draws an element, the third reports the
        // group's count. An abort is therefore noticed between groups, not between elements.
        Result = pile->ReadRect(
            pmNone, QString(), Levels, MakePileKindArray({KindArea, KindLine}), projection->OnePixelSize(),
            projection->BoundingRect(),
            [this](uint16_t Level, uint8_t Kind, bool& Read) {
                FCount = 0;
                Read = LevelDrawn(Level, Kind);
            },
            [this](const IPileElementPtr& E) { Element(*E); },
            [this](uint16_t, uint8_t, bool& Stop) {
                if (advance(FCount)) {
                    Stop = true;
                    FAborted = true;
                }
            },
            true);
        // Only a clean result becomes lrAbort; an error from the read is kept.
        if (Result == lrOK && FAborted)
            Result = lrAbort;
        // Reported for screen painting only; other targets just get the result back.
        if (Result == lrError && FTarget == twPaint)
            ReportLayerReadError(pile->GetTableName(), pile.get());
    }

    void Selection()
    {
        const std::shared_ptr<ISelectPlotFile> sele = FLayer.SelectPlotFile();
        // Having no selected parcels is not an error: Result keeps its value and the numbers still
        // follow.
        if (!FCfg.GetPlotSeleAreaDraw(FWin) || !sele || sele->Count() < 1)
            return;
        Result = sele->ReadObjectsRect(
            [this](const IGrfObjectPtr& Obj, void*, bool& Stop) {
                if (!Obj)
                    return;
                // The layer is told of the object before it draws itself, whatever the target.
                FLayer.SetDisplaySeleObj(Obj);
                // Preview draws like the screen, print has a mode of its own. Other targets draw
                // nothing here, yet the object still counts as progress.
                if (FTarget == twPaint || FTarget == twPreview)
                    Obj->Draw(FMC, dmNormal);
                else if (FTarget == twPrint)
                    Obj->Draw(FMC, dmPrint);
                // Progress goes object by object here, so an abort takes effect after the current
                // one, sooner than in the pile.
                if (advance(1)) {
                    Stop = true;
                    FAborted = true;
                }
            },
            nullptr, FMC.Projection()->BoundingRect());
        if (Result == lrOK && FAborted)
            Result = lrAbort;
    }

    // The parcel numbers whose labels may reach Rect; Each gets each record.
    void Numbers(const TMapRectF& Rect, const std::function<void(const tPlotRec&)>& Each)
    {
        const IPARFilePtr list = FLayer.GetParLstFile();
        if (!list || !FLayer.ExistsLstFile())
            return;
        // Set before any record is read, since both drawing a number and measuring its box rely on
        // the canvas font.
        FLayer.SetFont(FMC, FLayer.DrawPalette(QString()));
        const IObjTextCfgPtr text = FCfg.GetNumAttr();
        // A label's point can lie outside Rect while its text reaches in, so the read is widened
        // by ten text heights. With a height of 2.5 in map units the margin is 25, and a Y range
        // of 100 to 200 is read as 75 to 225. Rect's corners may come in either order.
        const double margin = text ? 10 * FMC.Projection()->MapSize(text->GetHeight()) : 0;
        const TMapRectF wide{TMapCoordF(std::min(Rect.P1.Y, Rect.P2.Y) - margin,
                                        std::min(Rect.P1.X, Rect.P2.X) - margin),
                             TMapCoordF(std::max(Rect.P1.Y, Rect.P2.Y) + margin,
                                        std::max(Rect.P1.X, Rect.P2.X) + margin),
                             0};
        // DrawNumber and NumberReaches use this value, so they are meant to be called from within
        // Each.
        FRotation = text ? text->GetRotation() : srNone;
        bool aborted = false;
        Result = list->ReadRecords(pmNone, QString(), wide, [&](void* Rec) {
            if (aborted)
                return;
            Each(*static_cast<const tPlotRec*>(Rec));
            // The read has no way to be stopped from here: it runs
            // on without drawing, and ends as aborted.
            aborted = advance(1);
        });
        // As the read itself ran to its end, its result says nothing of the abort, which is put in
        // here unless there was an error.
        if (aborted && Result == lrOK)
            Result = lrAbort;
        if (Result == lrError && !Identifying)
            ReportLayerReadError(list->GetTableName(), list.get());
    }

    void DrawNumber(const tPlotRec& Rec)
    {
        // Record coordinates are whole thousandths of a map unit: a stored 1234567 is drawn at
        // 1234.567.
        FMC.DrawString(TMapCoordF(Rec.Point.Y / 1000.0, Rec.Point.X / 1000.0),
                       float(SymbolRotationAngle(FMC, FRotation, Rec.Rotation)), 1.0f, 0.0f,
                       Rec.PlotID.PlotNumber.ToString());
    }

    // Whether the number's text, as DrawNumber would lay it out, reaches
    // into Rect. Asked of the text's own box rather than of the canvas:
    // the canvas keeps what earlier labels and layers painted, which would
    // count every later label as touching once one did.
    bool NumberReaches(const tPlotRec& Rec, const TMapRectF& Rect)
    {
        // Position, rotation, scaling and text must stay the same as in DrawNumber, or
        // identification would answer for a place where the label is not seen.
        const TDynCoordFArray box = FMC.StringBoundPolygon(
            TMapCoordF(Rec.Point.Y / 1000.0, Rec.Point.X / 1000.0),
            float(SymbolRotationAngle(FMC, FRotation, Rec.Rotation)), 1.0f, 0.0f, Rec.PlotID.PlotNumber.ToString());
        // Fewer than three points enclose no area and could not form a ring.
        if (box.size() < 3)
            return false;
        // Rings are closed by repeating their first point; the rectangle below is written out with
        // five points for the same reason.
        TDynCoordFArray ring = box;
        ring << box.first();
        const double y1 = std::min(Rect.P1.Y, Rect.P2.Y), y2 = std::max(Rect.P1.Y, Rect.P2.Y);
        const double x1 = std::min(Rect.P1.X, Rect.P2.X), x2 = std::max(Rect.P1.X, Rect.P2.X);
        const TDynCoordFArray rect{{y1, x1}, {y2, x1}, {y2, x2}, {y1, x2}, {y1, x1}};
        // The shared area has to be greater than zero, so a text that merely touches Rect's edge
        // does not count, nor does any text when Rect itself has no area.
        return GetAreasSize(IntersectAreas({ring}, {rect}, iaoIntersection)) > 0;
    }

private:
    // A coarse filter that spares reading whole groups; what depends on the single element, such
    // as its land-use category, is left to Prepare. Levels without a case here, LevelSelected
    // among them, are not read from the pile.
    bool LevelDrawn(uint16_t Level, uint8_t Kind) const
    {
        switch (Level) {
        case LevelLines:
            return FCfg.GetPlotLineDraw(FWin);
        case LevelAreas:
            // Kind indexes PileKindTypes, so the bound has to be tested first.
            return Kind < PileKindCount && FCfg.GetPlotAreaTypeDraw(int(PileKindTypes[Kind]), FWin);
        case LevelBuildings:
            return FCfg.GetBuildingDraw(FWin);
        default:
            return false;
        }
    }

    void LinePen()
    {
        // Without line attributes the canvas keeps the pen it last had.
        if (const IObjLineCfgPtr line = FCfg.GetLineAttr())
            setPen(FMC, FPalette, line->GetDashStyle(), line->GetWidth(), line->GetColor(), line->GetOpacity());
    }

    // Sets the canvas up for the element; false when it is not drawn.
    bool Prepare(const IPileElement& E)
    {
        // The top bit of the kind is masked off before comparing: 129 & 127 is 1, so kind 129
        // counts as an area just as kind 1 does.
        const bool area = (E.GetKind() & 127) == KindArea;
        switch (E.GetLevel()) {
        case LevelLines:
            LinePen();
            return true;
        case LevelAreas: {
            // For elements of this level GetTemp1 holds the land-use category, which picks both
            // the switch and the style. Ident reads it the same way.
            const int category = E.GetTemp1();
            if (!FCfg.GetShowAreaDraw(category, FWin))
                return false;
            if (E.GetSpecif() < 1) {
                const TPileAttr style = FCfg.GetPlotUtilizationStyle(category);
                // An area needs only a brush and any other kind only a pen, so just one of them is
                // set. An area whose style has no filling is skipped altogether.
                if (area) {
                    if (!style.FillingUse)
                        return false;
                    setBrush(FMC, FPalette, style, 0);
                } else
                    setPen(FMC, FPalette, style.LineStyle, style.LineWidth, style.LineColor, style.LineOpacity);
                return true;
            }
            // Drawing beside the land-use areas: only its lines, with the
            // boundaries' pen, while boundaries are drawn.
            if (area || !FCfg.GetPlotLineDraw(FWin))
                return false;
            LinePen();
            return true;
        }
        case LevelBuildings: {
            const IPileAttribCfgPtr building = FCfg.GetBuildingAttr();
            if (!building)
                return false;
            const TPileAttr style = building->GetCfg();
            if (area) {
                if (!style.FillingUse)
                    return false;
                // Buildings turn their filling by the configured angle, while land-use areas pass
                // 0.
                setBrush(FMC, FPalette, style, style.FillingAngle);
            } else
                setPen(FMC, FPalette, style.LineStyle, style.LineWidth, style.LineColor, style.LineOpacity);
            return true;
        }
        default:
            return false;
        }
    }

    void Element(const IPileElement& E)
    {
        // Counted before Prepare, so elements that are then not drawn still move the progress on.
        ++FCount;
        if (!Prepare(E))
            return;
        IMapCanvasWindow* window = FWindow;
        // Ties what is painted in between to the element's identifier. The guard calls ObjectEnd
        // even when drawing throws, which matters because Draw catches the exception and the
        // canvas lives on.
        if (window)
            window->ObjectBegin(ltPar, QString(), E.GetIdt(), E.GetOrigin());
        const auto end = qScopeGuard([window] {
            if (window)
                window->ObjectEnd();
        });
        E.DrawDescription(FMC);
    }

    TLayerPar& FLayer;
    const TTarget FTarget;
    const TWinID FWin;
    IMapCanvas& FMC;
    ILayerParCfg& FCfg;
    IMapCanvasWindow* const FWindow;
    TPalette FPalette;
    TSymbolRotation FRotation = srNone;
    // Elements met since the current group began; handed to the process control when the group
    // ends.
    int32_t FCount = 0;
    bool FAborted = false;
};

// A layer that is switched off, out of its scale range or without levels to show returns lrOK, as
// does a missing configuration or projection: nothing to draw is not a failure.
TReadResult TLayerPar::Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
{
    const std::shared_ptr<ILayerParCfg> cfg = GetCfg();
    const IMapProjectionPtr& projection = MapCanvas.Projection();
    if (!cfg || !projection)
        return lrOK;
    const double scale = projection->Scale();
    if (!cfg->GetDraw(WinID) || !InScaleRange(cfg->GetScaleRange(), scale))
        return lrOK;
    const QList<uint16_t> levels = GetLevelsForScale(lpDraw, WinID, scale);
    if (levels.isEmpty())
        return lrOK;
    TDrawClosure c(*this, Target, WinID, MapCanvas, *cfg);
    try {
        // The order is the painting order: numbers come last and so lie over the areas and the
        // selection. Each step runs only while Result is lrOK, so an abort or error in one leaves
        // out the rest.
        c.Pile(levels);
        if (c.Result == lrOK)
            c.Selection();
        if (c.Result == lrOK && levels.contains(LevelNumbers))
            c.Numbers(projection->BoundingRect(), [&c](const tPlotRec& Rec) { c.DrawNumber(Rec); });
    } catch (const std::exception& e) {
        // Exceptions end here: they are logged and turned into lrError, so the caller only has to
        // look at the result.
        WriteLogLineFmt(mtErr, QStringLiteral("TLayerPAR: Error in Draw (%s)"), {LayerExceptionText(e)});
        c.Result = lrError;
    }
    return c.Result;
}

TReadResult TLayerPar::Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects)
{
    const std::shared_ptr<ILayerParCfg> cfg = GetCfg();
    const IMapProjectionPtr& projection = MapCanvas.Projection();
    if (!cfg || !projection)
        return lrOK;
    const double scale = projection->Scale();
    // Identification needs the layer to be drawn in this window as well as identifiable.
    if (!cfg->GetDraw(WinID) || !cfg->GetIdent(WinID) || !InScaleRange(cfg->GetScaleRange(), scale))
        return lrOK;
    const QList<uint16_t> levels = GetLevelsForScale(lpIdent, WinID, scale);
    if (levels.isEmpty())
        return lrOK;
    EnsureIdentFrame();
    TDrawClosure c(*this, twIdent, WinID, MapCanvas, *cfg);
    // Must be set before Numbers runs, or a failed read of the list would be reported to the user.
    c.Identifying = true;
    // A null object, or one that is not an IMapObject, is dropped here, so callers need not test
    // what GetObject gave them.
    const auto add = [&Objects](const std::shared_ptr<IGrfObject>& Obj) {
        if (const auto obj = std::dynamic_pointer_cast<IMapObject>(Obj))
            Objects.Add(obj);
    };
    try {
        if (levels.contains(LevelNumbers)) {
            const double y1 = std::min(Rect.P1.Y, Rect.P2.Y), y2 = std::max(Rect.P1.Y, Rect.P2.Y);
            const double x1 = std::min(Rect.P1.X, Rect.P2.X), x2 = std::max(Rect.P1.X, Rect.P2.X);
            c.Numbers(Rect, [&](const tPlotRec& Rec) {
                const double y = Rec.Point.Y / 1000.0, x = Rec.Point.X / 1000.0;
                // The plain comparison of the point comes first and spares building the text's
                // polygon. It also accepts a label whose point lies in Rect whatever its box is.
                if (y >= y1 && y <= y2 && x >= x1 && x <= x2) {
                    add(GetObject(Rec));
                    return;
                }
                if (c.NumberReaches(Rec, Rect))
                    add(GetObject(Rec));
            });
        }
        // After an abort or error among the numbers the pile is not read; objects already added
        // stay in Objects.
        if (c.Result != lrOK || !GetExistsPileFile())
            return c.Result;
        // The pile is asked about the centre alone, as a rectangle of no size: for Y 100 to 110
        // and X 200 to 204 that is the point 105, 202. What it returns is then tested against the
        // whole of Rect with InRect.
        const TMapCoordF centre((Rect.P1.Y + Rect.P2.Y) / 2, (Rect.P1.X + Rect.P2.X) / 2);
        int32_t count = 0;
        bool aborted = false;
        c.Result = FParPileFile->ReadRect(
            pmNone, QString(), levels, MakePileKindArray({KindArea, KindLine}), 0, TMapRectF{centre, centre, 0},
            [&count](uint16_t, uint8_t, bool&) { count = 0; },
            [&](const IPileElementPtr& E) {
                ++count;
                bool take = false;
                // The identification switches are used here, which are separate from the drawing
                // ones; for areas the land-use category decides. Elements of other levels are
                // counted but not taken.
                switch (E->GetLevel()) {
                case LevelLines:
                    take = cfg->GetPlotLineIdent(WinID);
                    break;
                case LevelAreas:
                    take = cfg->GetShowAreaIdent(E->GetTemp1(), WinID);
                    break;
                case LevelBuildings:
                    take = cfg->GetBuildingIdent(WinID);
                    break;
                default:
                    break;
                }
                if (take && E->InRect(Rect, projection.get()))
                    add(GetObject(E->GetIdt()));
            },
            [&](uint16_t, uint8_t, bool& Stop) {
                // As in drawing, progress and the abort are handled once per group.
                if (advance(count)) {
                    Stop = true;
                    aborted = true;
                }
            },
            true);
        if (c.Result == lrOK && aborted)
            c.Result = lrAbort;
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("TLayerPAR: Error in Ident (%s)"), {LayerExceptionText(e)});
        c.Result = lrError;
    }
    return c.Result;
}
