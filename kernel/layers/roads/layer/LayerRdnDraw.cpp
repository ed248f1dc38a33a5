// Drawing of the road network from its pile. The window's switches choose the
// levels (4 stationing and 1 road laps with the laps, 3 junctions), the
// switches and scale ranges each (level, kind) group, and each element is
// drawn after the canvas was prepared for it: the lap pen and the arrow fill
// by the lap's road class, the lap label left out where it does not fit its
// lap and turned to read upright, the junction symbol by its character, the
// labels moved as their displays say.
//
// Road classes and junction characters come from the pile, which is stored
// input: a value beyond the display tables draws with class or character 0.
#include "kernel/layers/roads/layer/LayerRdn.h"

#include "kernel/base/Geometry.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/layers/LayerPilePass.h"
#include "kernel/layers/networks/NetDraw.h"
#include "kernel/layers/networks/NetNames.h"
#include "kernel/layers/ScaleRange.h"
#include "kernel/objects/PilePoint.h"

#include <cmath>
#include <numbers>

namespace {

using layerscale::InScaleRange;
using namespace netnames;

// A lap label is estimated at 0.7 of its height per character.
constexpr double LabelCharWidth = 0.7;
// A junction symbol's outline is this part of its height.
constexpr double JunctionPenPart = 0.1;
// The pile holds a lap's room for its label in thousands of map units.
constexpr double LabelRoomUnit = 1000;

TRoadClass ClassOf(int32_t Value)
{
    return Value >= 0 && Value < RdnRoadClassCount ? TRoadClass(Value) : rcUnknown;
}

TJunctionCharacter CharacterOf(int32_t Value)
{
    return Value >= 0 && Value < JunctionCharacterCount ? TJunctionCharacter(Value) : jcUnknown;
}

// The labels' background.
constexpr uint32_t LabelBackColor = 0x00FFFFFFu;

void SetTextFont(IMapCanvas& MC, const TPalette& Palette, const IObjTextCfg* Display)
{
    netdraw::SetTextFont(MC, Palette, Display, LabelBackColor);
}

} // namespace

bool TLayerRdn::LabelFits(double Length, int32_t Room)
{
    // The room is held as the pile's producer holds it: an unsigned 32-bit
    // count of map units.
    const auto room = uint32_t(int64_t(std::llround(double(Room) * LabelRoomUnit)));
    return Length <= double(room);
}

bool TLayerRdn::TurnsUpright(double Rotation, double ViewRotation)
{
    return NormalizeAngle(Rotation + std::numbers::pi / 2 + ViewRotation) > std::numbers::pi;
}

// The state of one pass over the pile: the frame every pile layer's pass
// has, the configuration, the pile's palette, the canvas and the window.
class TLayerRdn::TPaintPass
{
public:
    TPaintPass(TLayerRdn& Layer, IMapCanvas& MC, TWinID WinID, const TPileElementProc& Proc, TPalette Palette)
        : FPass(ltRdn, QString(), MC, Proc), FCfg(Layer.GetCfg()), FMC(MC), FWinID(WinID),
          FPalette(std::move(Palette)), FProjection(MC.Projection())
    {
    }

    void BeforeLevel(uint16_t Level, uint8_t Kind, bool& Draw)
    {
        FPass.BeginLevel();
        if (!FCfg)
            return;
        const ILayerRdnCfg& cfg = *FCfg;
        const double scale = FProjection ? FProjection->Scale() : 0;
        if (Level == RoadLapLevel) {
            if (Kind == PileLineKind || Kind == PileSymbolKind)
                Draw = cfg.RoadlapLineDraw(FWinID) && InScaleRange(cfg.RoadlapLineScaleRange(), scale);
            else if (Kind == PileTextKind) {
                Draw = cfg.RoadlapLabelDraw(FWinID) && InScaleRange(cfg.RoadlapLabelScaleRange(), scale);
                SetTextFont(FMC, FPalette, cfg.RoadlapLabelDisplay().get());
            }
        } else if (Level == JunctionLevel) {
            if (Kind == PileTextKind) {
                Draw = cfg.JunctionLabelDraw(FWinID);
                SetTextFont(FMC, FPalette, cfg.JunctionLabelDisplay().get());
            } else if (Kind == PileSymbolKind)
                Draw = cfg.JunctionSymbolDraw(FWinID);
        } else if (Level == StationingLevel && Kind == PileTextKind)
            SetTextFont(FMC, FPalette, cfg.RoadlapStatDisplay().get());
    }

    void Element(const IPileElementPtr& E)
    {
        FPass.Element(E, [this](IPileElement& Element) { return !FCfg || Prepare(Element, *FCfg); });
    }

    void AfterLevel(bool& Abort) { FPass.AfterLevel(Abort); }

private:
    // Prepares the canvas (and the element) for drawing; false skips it.
    bool Prepare(IPileElement& E, const ILayerRdnCfg& Cfg)
    {
        const uint8_t kind = E.GetKind() & 127;
        switch (E.GetLevel()) {
        case RoadLapLevel:
            if (kind == PileLineKind)
                PrepareLapLine(Cfg.RoadlapDisplay(ClassOf(E.GetTemp1())).get());
            else if (kind == PileTextKind)
                return PrepareLapLabel(E, Cfg.RoadlapLabelDisplay().get());
            else if (kind == PileSymbolKind)
                PrepareArrow(E, Cfg.RoadlapDisplay(ClassOf(E.GetTemp1())).get(), Cfg.RoadlapRoadLapArrowSize());
            break;
        case JunctionLevel:
            if (kind == PileTextKind)
                MoveLabel(E, Cfg.JunctionLabelDisplay().get(), true);
            else if (kind == PileSymbolKind)
                PrepareJunction(E, Cfg);
            break;
        case StationingLevel:
            if (kind == PileTextKind)
                MoveLabel(E, Cfg.RoadlapStatDisplay().get(), false);
            break;
        default:
            break;
        }
        return true;
    }

    uint32_t Color(TPaletteColor Index, TOpacity Opacity) const
    {
        return PaletteIndexToColor(FMC, FPalette, Index, Opacity);
    }

    void PrepareLapLine(const IObjLineCfg* Display)
    {
        if (!Display)
            return;
        FMC.Pen()->SetDashStyle(Display->GetDashStyle());
        FMC.Pen()->SetWidth(Display->GetWidth());
        FMC.Pen()->SetColor(Color(Display->GetColor(), Display->GetOpacity()));
    }

    void PrepareArrow(IPileElement& E, const IObjLineCfg* Display, const TMapSize& Size)
    {
        if (Display)
            FMC.Brush()->AssignSolid(Color(Display->GetColor(), Display->GetOpacity()));
        if (auto* point = dynamic_cast<IPilePoint*>(&E))
            point->SetSize(Size);
    }

    bool PrepareLapLabel(IPileElement& E, const IObjTextCfg* Display)
    {
        auto* text = dynamic_cast<IPileText*>(&E);
        if (!text || !Display || !FProjection)
            return false;
        const TMapSize height = Display->GetHeight();
        const double length =
            FProjection->MapSize(double(text->GetText().size()) * LabelCharWidth * height.Size, height.Units);
        if (!LabelFits(length, E.GetTemp1()))
            return false;
        // No label upside down on the screen.
        if (TurnsUpright(text->GetRotation(), FProjection->Rotation()))
            text->SetRotation(float(text->GetRotation() + std::numbers::pi));
        text->MoveOrigin(FMC, height.Units, Display->GetMoveY(), Display->GetMoveX());
        return true;
    }

    void MoveLabel(IPileElement& E, const IObjTextCfg* Display, bool Rotate)
    {
        auto* text = dynamic_cast<IPileText*>(&E);
        if (!text || !Display)
            return;
        if (Rotate)
            text->SymbolRotation(FMC, uint8_t(Display->GetRotation()));
        text->MoveOrigin(FMC, Display->GetHeight().Units, Display->GetMoveY(), Display->GetMoveX());
    }

    void PrepareJunction(IPileElement& E, const ILayerRdnCfg& Cfg)
    {
        auto* point = dynamic_cast<IPilePoint*>(&E);
        const IObjPointCfgPtr display = point ? Cfg.JunctionDisplay(CharacterOf(point->GetDefNumber())) : nullptr;
        if (!display)
            return;
        const TMapSize height = display->GetHeight();
        const uint32_t color = Color(display->GetColor(), display->GetOpacity());
        FMC.Pen()->SetDashStyle(dsSolid);
        FMC.Pen()->SetWidth(TMapSize{JunctionPenPart * height.Size, height.Units});
        FMC.Pen()->SetColor(color);
        FMC.Brush()->AssignSolid(color);
        if (const IObjTextCfgPtr label = Cfg.JunctionLabelDisplay())
            point->SymbolRotation(FMC, uint8_t(label->GetRotation()));
        point->SetSize(height);
    }

    TLayerPilePass FPass;
    ILayerRdnCfgPtr FCfg;
    IMapCanvas& FMC;
    TWinID FWinID;
    TPalette FPalette;
    IMapProjectionPtr FProjection;
};

QList<uint16_t> TLayerRdn::DrawLevels(TWinID WinID)
{
    QList<uint16_t> levels;
    const ILayerRdnCfgPtr cfg = GetCfg();
    if (!cfg)
        return levels;
    if (cfg->RoadlapDraw(WinID))
        levels << StationingLevel << RoadLapLevel;
    if (cfg->JunctionDraw(WinID))
        levels << JunctionLevel;
    return levels;
}

TReadResult TLayerRdn::Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
{
    if (!ObjTableThere())
        return lrError;
    const ILayerRdnCfgPtr cfg = GetCfg();
    if (!cfg || !cfg->GetDraw(WinID))
        return lrOK;
    const TReadResult result = Paint(
        WinID, MapCanvas, [&MapCanvas](const IPileElementPtr& E) { E->DrawDescription(MapCanvas); },
        DrawLevels(WinID));
    if (result == lrError && Target == twPaint)
        ReportPileError();
    return result;
}

TReadResult TLayerRdn::Paint(TWinID WinID, IMapCanvas& MapCanvas, const TPileElementProc& Proc,
                             const QList<uint16_t>& Levels)
{
    if (!FPileFile)
        return lrError;
    // A network whose pile is not made yet has nothing to draw; one made
    // after the activation is attached here. A pile that is there and does
    // not open fails in the read, which says why.
    if (!FPileFile->GetTableExists()) {
        if (!TableMade(*FPileFile))
            return lrOK;
        CloseAndNil(FPileFile);
        FPileFile = AttachPile();
        if (!FPileFile)
            return lrError;
    }
    const IMapProjectionPtr projection = MapCanvas.Projection();
    if (!projection)
        return lrError;
    TPaintPass pass(*this, MapCanvas, WinID, Proc, FPileFile->GetPalette());
    return netdraw::ReadPass(*FPileFile, Levels, *projection, pass);
}

void TLayerRdn::ReportPileError()
{
    TLayerPilePass::ReportError(PileTableName, FPileFile.get());
}
