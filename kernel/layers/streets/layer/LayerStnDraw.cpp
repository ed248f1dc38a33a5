// Drawing of the street network from its pile: the window's scale and the
// configuration choose the pile levels (1 laps, 3 crossings, 4 own labels),
// the pile hands over the elements of the window's rectangle, and each element
// is drawn after the canvas was prepared for it: the lap pen by the chosen
// highlight, the arrow fill and size, the composed lap label (left out where
// the lap is too short for it), the crossing symbol and label. Own labels
// bring their own display.
//
// The element data of the pile are stored input: every read is bounded by
// the stream, a short stream reads as zeros and never past its end.
#include "kernel/layers/streets/layer/LayerStn.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/definitions/StreetLapRoutines.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/LayerPilePass.h"
#include "kernel/layers/networks/NetDraw.h"
#include "kernel/layers/networks/NetNames.h"
#include "kernel/layers/ScaleRange.h"
#include "kernel/objects/PilePoint.h"

#include <QtEndian>

#include <cmath>
#include <numbers>

namespace {

using layerscale::InScaleRange;
using namespace netnames;

// A lap label is allowed 0.7 of its height per character.
constexpr double LabelCharWidth = 0.7;
// A crossing symbol's outline is this part of its height.
constexpr double CrossingPenPart = 0.05;

// Little-endian values read from an element's stored data, straight from
// its stream (a drawing pass reads tens of thousands of them); what lies past
// the end reads as 0.
class TAppDataReader
{
public:
    explicit TAppDataReader(IStreamPtr Data) : FData(std::move(Data))
    {
        if (FData) {
            FSize = std::max<int64_t>(FData->Seek(0, IStream::STREAM_SEEK_END), 0);
            FData->Seek(0, IStream::STREAM_SEEK_SET);
        }
    }
    uint8_t U8()
    {
        uchar b[1];
        return Take(b, 1) ? b[0] : 0;
    }
    uint32_t U32()
    {
        uchar b[4];
        return Take(b, 4) ? qFromLittleEndian<uint32_t>(b) : 0;
    }
    // N bytes as windows-1250 text; empty (and the rest skipped) when the
    // data hold fewer.
    QString Ansi(int64_t N)
    {
        if (N <= 0 || N > FSize - FPos) {
            FPos = FSize;
            return QString();
        }
        QByteArray bytes(qsizetype(N), Qt::Uninitialized);
        return Take(bytes.data(), N) ? AnsiDecode(bytes) : QString();
    }

private:
    bool Take(void* To, int64_t N)
    {
        if (FPos + N > FSize) {
            FPos = FSize;
            return false;
        }
        FPos += N;
        return N == 0 || FData->Read(To, N) == N;
    }

    IStreamPtr FData;
    int64_t FSize = 0;
    int64_t FPos = 0;
};

QByteArray AppDataBytes(const IPileElement& E)
{
    const IStreamPtr data = E.GetAppData();
    return data ? IStreamToBytes(data) : QByteArray();
}

// The shoulders text of a crossing label: a NUL inside the text is a line
// break, one at its end closes it.
QString ShouldersText(const QByteArray& Data)
{
    QString text = AnsiDecode(Data);
    if (text.endsWith(QChar(0)))
        text.chop(1);
    text.replace(QChar(0), QChar(u'\n'));
    return text;
}

// The characters of the longest line; the label composition joins its parts
// with carriage returns, and texts may break with line feeds (a CR LF pair
// leaves an empty line between, which does not count).
int LongestLine(const QString& Text)
{
    int longest = 0;
    int current = 0;
    for (const QChar c : Text) {
        if (c == u'\r' || c == u'\n') {
            current = 0;
            continue;
        }
        longest = std::max(longest, ++current);
    }
    return longest;
}

// Sets the canvas pen and fill from a line look: dash, width, palette colour.
void SetLapPen(IMapCanvas& MC, const TPalette& Palette, TMCDashStyle Dash, const TMapSize& Width,
               TPaletteColor Color, TOpacity Opacity, bool Fill)
{
    const uint32_t color = PaletteIndexToColor(MC, Palette, Color, Opacity);
    if (Fill) {
        MC.Brush()->AssignSolid(color);
        return;
    }
    MC.Pen()->SetDashStyle(Dash);
    MC.Pen()->SetWidth(Width);
    MC.Pen()->SetColor(color);
}

// The labels' background.
constexpr uint32_t LabelBackColor = 0xFFFFFFFFu;

void SetTextFont(IMapCanvas& MC, const TPalette& Palette, const IObjTextCfg* Display)
{
    netdraw::SetTextFont(MC, Palette, Display, LabelBackColor);
}

} // namespace

// The state of one pass over the pile: what the caller does with each
// element, the pile's palette, the canvas, the window and the element count
// of the current level and kind.
class TLayerStn::TPaintPass
{
public:
    TPaintPass(TLayerStn& Layer, IMapCanvas& MC, TWinID WinID, const TPileElementProc& Proc, TPalette Palette)
        : FPass(ltStn, TLayerStn::PileTableName, MC, Proc), FCfg(Layer.GetCfg()), FMC(MC), FWinID(WinID),
          FPalette(std::move(Palette)), FScale(MC.Projection() ? MC.Projection()->Scale() : 0)
    {
    }

    void BeforeLevel(uint16_t Level, uint8_t Kind, bool& Draw)
    {
        FPass.BeginLevel();
        if (!FCfg)
            return;
        const ILayerStnCfg& cfg = *FCfg;
        switch (Level) {
        case StreetLapLevel:
            if (Kind == PileLineKind || Kind == PileSymbolKind)
                Draw = cfg.GetStreetlapLineDraw(FWinID) && InScaleRange(cfg.GetStreetlapLineScaleRange(), FScale);
            else if (Kind == PileTextKind) {
                Draw = cfg.GetStreetlapLabelDraw(FWinID) && InScaleRange(cfg.GetStreetlapLabelScaleRange(), FScale);
                SetTextFont(FMC, FPalette, cfg.GetStreetlapLabelDisplay().get());
            }
            break;
        case CrossingLevel:
            if (Kind == PileTextKind) {
                Draw = cfg.GetCrossingLabelDraw(FWinID) && InScaleRange(cfg.GetCrossingLabelScaleRange(), FScale);
                SetTextFont(FMC, FPalette, cfg.GetCrossingLabelDisplay().get());
            } else if (Kind == PileSymbolKind)
                Draw = cfg.GetCrossingSymbolDraw(FWinID) && InScaleRange(cfg.GetCrossingSybmolScaleRange(), FScale);
            break;
        case OwnLabelLevel:
            SetTextFont(FMC, FPalette, cfg.GetOwnLabelDisplay().get());
            break;
        default:
            break;
        }
    }

    void Element(const IPileElementPtr& E)
    {
        FPass.Element(E, [this](IPileElement& Element) { return !FCfg || Prepare(Element, *FCfg); });
    }

    void AfterLevel(bool& Stop) { FPass.AfterLevel(Stop); }

    const TPalette& Palette() const { return FPalette; }

private:
    // Prepares the canvas (and the element) for drawing; false skips it.
    bool Prepare(IPileElement& E, const ILayerStnCfg& Cfg)
    {
        const uint8_t kind = E.GetKind() & 127;
        if (E.GetLevel() == StreetLapLevel) {
            if (kind == PileLineKind || kind == PileSymbolKind) {
                TAppDataReader data(E.GetAppData());
                const uint8_t cls = data.U8();
                const int32_t type = int32_t(data.U32());
                SetLapLook(Cfg, E.GetSpecif(), cls, type, kind == PileSymbolKind);
                if (kind == PileSymbolKind)
                    if (auto* point = dynamic_cast<IPilePoint*>(&E))
                        point->SetSize(Cfg.GetStreetlapArrowSize());
                return true;
            }
            if (kind == PileTextKind)
                return PrepareLapLabel(E, Cfg);
        } else if (E.GetLevel() == CrossingLevel) {
            if (kind == PileTextKind)
                PrepareCrossingLabel(E, Cfg);
            else if (kind == PileSymbolKind)
                PrepareCrossingSymbol(E, Cfg);
        }
        return true;
    }

    void SetLapLook(const ILayerStnCfg& Cfg, int32_t Street, uint8_t Class, int32_t Type, bool Fill)
    {
        const TStreetLapTypeHighlight highlight = Cfg.GetStreetLapTypeHighlight();
        // A class beyond the class table has no display: such a lap keeps
        // the look of its lap type.
        if (highlight == shCommType || (highlight == shCommClass && Class < RoadClassCount)) {
            const TPileAttr attr = highlight == shCommClass ? Cfg.GetStreetlapClassDisplay(TCommunicationClass(Class))
                                                            : Cfg.GetStreetLapCommTypeDisplay(Type);
            SetLapPen(FMC, FPalette, attr.LineStyle, attr.LineWidth, attr.LineColor, attr.LineOpacity, Fill);
            return;
        }
        if (const IObjLineCfgPtr line = Cfg.GetStreetlapDisplay(Street < 1 ? ctNN : ctLap))
            SetLapPen(FMC, FPalette, line->GetDashStyle(), line->GetWidth(), line->GetColor(), line->GetOpacity(),
                      Fill);
    }

    bool PrepareLapLabel(IPileElement& E, const ILayerStnCfg& Cfg)
    {
        auto* text = dynamic_cast<IPileText*>(&E);
        if (!text || (!Cfg.GetStreetlapLabelShowNoname() && E.GetSpecif() < 0))
            return false;
        const IObjTextCfgPtr display = Cfg.GetStreetlapLabelDisplay();
        const IMapProjectionPtr projection = FMC.Projection();
        if (!display || !projection)
            return false;
        TAppDataReader data(E.GetAppData());
        const double length = data.U32() / 1000.0;
        const int64_t n = int32_t(data.U32());
        const TStreetLapCompound compound = Cfg.GetStreetlapLabelCompound();
        // The communication number is only read when the label shows it.
        const QString number = compound.Contains(scCommunicationNumber) ? data.Ansi(n) : QString();
        const QString label =
            ComposeStreetLapLabel(uint8_t(compound.ToMask()), text->GetText(), E.GetSpecif(), number);
        text->SetText(label);
        const TMapSize height = display->GetHeight();
        const double width = projection->MapSize(LongestLine(label) * LabelCharWidth * height.Size, height.Units);
        if (length < width)
            return false;
        // No label upside down on the screen.
        if (NormalizeAngle(text->GetRotation() + std::numbers::pi / 2 + projection->Rotation()) > std::numbers::pi)
            text->SetRotation(float(text->GetRotation() + std::numbers::pi));
        text->MoveOrigin(FMC, height.Units, display->GetMoveY(), display->GetMoveX());
        const THorzJustification justify = display->GetJustification().Horz;
        if (justify == jhLeft)
            text->MoveOrigin(FMC, muMeter, 0.5 * height.Size, 0);
        else if (justify == jhRight)
            text->MoveOrigin(FMC, muMeter, -0.5 * height.Size, 0);
        return true;
    }

    void PrepareCrossingLabel(IPileElement& E, const ILayerStnCfg& Cfg)
    {
        auto* text = dynamic_cast<IPileText*>(&E);
        const IObjTextCfgPtr display = Cfg.GetCrossingLabelDisplay();
        if (!text || !display)
            return;
        const QString shoulders = ShouldersText(AppDataBytes(E));
        text->SymbolRotation(FMC, uint8_t(display->GetRotation()));
        text->MoveOrigin(FMC, display->GetHeight().Units, display->GetMoveY(), display->GetMoveX());
        text->SetText(ComposeCrossingLabel(uint8_t(Cfg.GetCrossingLabelCompound().ToMask()), text->GetText(),
                                           E.GetNumber(), shoulders));
    }

    void PrepareCrossingSymbol(IPileElement& E, const ILayerStnCfg& Cfg)
    {
        auto* point = dynamic_cast<IPilePoint*>(&E);
        const int32_t type = point ? point->GetDefNumber() - 1 : -1;
        if (type < 0 || type >= CrossingTypeCount)
            return;
        const IObjPointCfgPtr display = Cfg.GetCrossingDisplay(TCrossingType(type));
        if (!display)
            return;
        const TMapSize height = display->GetHeight();
        const uint32_t color = PaletteIndexToColor(FMC, FPalette, display->GetColor(), display->GetOpacity());
        FMC.Pen()->SetDashStyle(dsSolid);
        FMC.Pen()->SetWidth(TMapSize{CrossingPenPart * height.Size, height.Units});
        FMC.Pen()->SetColor(color);
        FMC.Brush()->AssignSolid(color);
        point->SetSize(height);
    }

    TLayerPilePass FPass;
    ILayerStnCfgPtr FCfg;
    IMapCanvas& FMC;
    TWinID FWinID;
    TPalette FPalette;
    double FScale;
};

QList<uint16_t> TLayerStn::DrawLevels(TWinID WinID, double Scale)
{
    QList<uint16_t> levels;
    const ILayerStnCfgPtr cfg = GetCfg();
    if (!cfg || !cfg->GetDraw(WinID))
        return levels;
    if (cfg->GetStreetlapDraw(WinID) &&
        ((cfg->GetStreetlapLineDraw(WinID) && InScaleRange(cfg->GetStreetlapLineScaleRange(), Scale)) ||
         (cfg->GetStreetlapLabelDraw(WinID) && InScaleRange(cfg->GetStreetlapLabelScaleRange(), Scale))))
        levels << StreetLapLevel;
    if (cfg->GetCrossingDraw(WinID) &&
        ((cfg->GetCrossingSymbolDraw(WinID) && InScaleRange(cfg->GetCrossingSybmolScaleRange(), Scale)) ||
         (cfg->GetCrossingLabelDraw(WinID) && InScaleRange(cfg->GetCrossingLabelScaleRange(), Scale))))
        levels << CrossingLevel;
    if (cfg->GetOwnLabelDraw(WinID) && InScaleRange(cfg->GetOwnLabelScaleRange(), Scale) && ExistsOwnLabels())
        levels << OwnLabelLevel;
    return levels;
}

TReadResult TLayerStn::Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
{
    const IMapProjectionPtr projection = MapCanvas.Projection();
    const QList<uint16_t> levels = DrawLevels(WinID, projection ? projection->Scale() : 0);
    TPalette palette;
    const TReadResult result = Paint(
        WinID, MapCanvas,
        [&MapCanvas, &palette](const IPileElementPtr& E) {
            // The layer prepared the canvas for its own levels; own labels
            // bring their display.
            if (E->GetLevel() == OwnLabelLevel)
                E->Draw(MapCanvas, palette);
            else
                E->DrawDescription(MapCanvas);
        },
        levels, &palette);
    if (result == lrError && Target == twPaint)
        ReportPileError();
    return result;
}

TReadResult TLayerStn::Paint(TWinID WinID, IMapCanvas& MapCanvas, const TPileElementProc& Proc,
                             const QList<uint16_t>& Levels, TPalette* PassPalette)
{
    if (!FPileFile)
        return lrError;
    if (!PileTableThere())
        return lrOK;
    const IMapProjectionPtr projection = MapCanvas.Projection();
    if (!projection)
        return lrError;
    TPaintPass pass(*this, MapCanvas, WinID, Proc, FPileFile->GetPalette());
    if (PassPalette)
        *PassPalette = pass.Palette();
    return netdraw::ReadPass(*FPileFile, Levels, *projection, pass);
}

void TLayerStn::ReportPileError()
{
    TLayerPilePass::ReportError(PileTableName, FPileFile.get());
}

bool TLayerStn::PileTableThere()
{
    if (FPileFile->GetTableExists())
        return true;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const QString session = FPileFile->GetSessionName();
    // Without a session the read fails and the report says why.
    if (!ida || session.isEmpty())
        return true;
    if (!ida->TableExists(session, FPileFile->GetDatabaseName(), PileTableName))
        return false;
    CloseAndNil(FPileFile);
    FPileFile = TPileFile::Attach(ida->GetSession(session), NetDatabase(), PileTableName, QString(), false);
    return FPileFile != nullptr;
}
