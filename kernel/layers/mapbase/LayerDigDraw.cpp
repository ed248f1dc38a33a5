// Drawing and identification of the map base: for each attached file in
// view, the pile reader visits its blocks (one level and one element kind of
// one tile) in the window's level and kind sequences. The hook before a
// block sets the canvas up from the level's style (or the uniform style),
// the hook for each element draws or tests it, the hook after a block
// advances the progress and asks the reader to stop on the user's abort.
// Files whose stored extent, kinds or levels exclude them are never read.
#include "kernel/layers/mapbase/LayerDig.h"
#include "kernel/layers/LayerReadReport.h"
#include "kernel/layers/PileDrawCount.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/PilePoint.h"
#include "kernel/objects/PileTypes.h"
#include "kernel/layers/ScaleRange.h"

#include <QScopeGuard>

using layerscale::DrawnScale;
using layerscale::OutOfScaleRange;

namespace {

// Element kinds as they read once the top bit is masked off with & 127.
constexpr uint8_t KindText = 5;
constexpr uint8_t KindPoint = 8;

// A text element takes the level's zoom, colour and opacity.
void applyTextStyle(IPileElement& E, const TPileAttr& Style)
{
    // Other elements fail the cast and are left as they are, so the caller need not know the
    // element's class.
    auto* text = dynamic_cast<IPileText*>(&E);
    if (!text)
        return;
    TMapSize height = text->GetHeight();
    // The zoom multiplies the element's own height and keeps its units: a height of 2 with a zoom
    // of 1.5 gives 3. The element itself is changed, so applying the style twice to one element
    // would zoom it twice.
    height.Size *= Style.TextZoom;
    text->SetHeight(height);
    text->SetColor(Style.TextColor);
    text->SetOpacity(Style.TextOpacity);
}

} // namespace

// The state the three hooks of one drawing read share.
class TLayerDIG::TDrawPass
{
public:
    TDrawPass(IMapCanvas& MC, const ILayerDigCfgPtr& Cfg, const TPalette& Palette)
        : FMC(MC), FCount(MC), FPalette(Palette)
    {
        // The uniform style is read once for the whole pass. A change made to it during the read
        // has no effect on the files still to come.
        if (const auto mono = Cfg->MonoStyle(); mono && mono->GetUse()) {
            FMono = true;
            FMonoRec = mono->GetCfg();
        }
        FCfg = Cfg;
    }

    QString TableName;

    // Runs before each block and leaves the level's style in FStyle, where Element finds it for
    // the texts of that block.
    void BeforeLevel(uint16_t Level, uint8_t Kind, bool& Read)
    {
        FCount.BeginLevel();
        FStyle = FCfg->GetLevelStyle(Level);
        // A level with practically no line width and no filling has nothing to show, so its whole
        // block is skipped. The test looks at the level's own style even when the uniform one is
        // in use.
        Read = FStyle.LineWidth.Size > 0.0001 || FStyle.FillingUse;
        // The kind indexes PileKindTypes below, so a number beyond the table must leave before
        // that. Its block is still read, with the canvas as the previous block left it.
        if (!Read || Kind >= PileKindCount)
            return;
        // The pen or brush is set once for the block and not for each element, which works because
        // a block holds a single kind.
        switch (PileKindTypes[Kind]) {
        case ptFill:
            // The uniform style comes first and overrides the level's. A level without filling
            // gets a solid brush whose colour has a zero top byte, so that the brush of an earlier
            // block does not carry over.
            if (FMono)
                FMC.Brush()->AssignSolid(FMonoRec.FillingColor);
            else if (FStyle.FillingUse)
                FMC.Brush()->Assign(
                    FStyle.FillingStyle, FStyle.FillingSize, FStyle.FillingSize, TMapSize{0, FStyle.FillingSize.Units},
                    TMapSize{0, FStyle.FillingSize.Units}, FStyle.FillingAngle,
                    PaletteIndexToColor(FMC, FPalette, FStyle.FillingFgColor, FStyle.FillingFgOpacity),
                    PaletteIndexToColor(FMC, FPalette, FStyle.FillingBgColor, FStyle.FillingBgOpacity));
            else
                FMC.Brush()->AssignSolid(0x00FFFFFFu);
            break;
        case ptDraw:
            if (FMono) {
                FMC.Pen()->SetDashStyle(FMonoRec.OutlineDashStyle);
                FMC.Pen()->SetWidth(FMonoRec.OutlineWidth);
                FMC.Pen()->SetColor(FMonoRec.OutlineColor);
            } else {
                FMC.Pen()->SetDashStyle(FStyle.LineStyle);
                FMC.Pen()->SetWidth(FStyle.LineWidth);
                FMC.Pen()->SetColor(PaletteIndexToColor(FMC, FPalette, FStyle.LineColor, FStyle.LineOpacity));
            }
            break;
        // Texts need no setup here: each one takes its style in Element.
        case ptText:
            break;
        }
    }

    void Element(const IPileElementPtr& E)
    {
        // The returned object lives to the end of the method, so the drawing below takes place
        // while it exists.
        const auto bracket = FCount.Element(ltDig, TableName, E->GetIdt(), E->GetOrigin());
        // The mask drops the top bit, so kinds 5 and 133 are both treated as text.
        if ((E->GetKind() & 127) == KindText) {
            applyTextStyle(*E, FStyle);
            E->DrawDisplay(FMC, FPalette);
            // This has to follow DrawDisplay, so that the uniform colour is the last one set
            // before the text is drawn. Texts use the outline colour of the uniform style.
            if (FMono)
                FMC.Font()->SetFillingColor(FMonoRec.OutlineColor);
        }
        E->DrawDescription(FMC);
    }

    void AfterLevel(bool& Stop) { FCount.AfterLevel(Stop); }
    bool Aborted() const { return FCount.Aborted(); }

private:
    IMapCanvas& FMC;
    TPileDrawCount FCount;
    ILayerDigCfgPtr FCfg;
    // Only a reference is kept, so the palette has to outlive the pass.
    const TPalette& FPalette;
    bool FMono = false;
    THighLightedCfgRec FMonoRec;
    TPileAttr FStyle;
};

// The state the hooks of one identification read share.
class TLayerDIG::TIdentPass
{
public:
    TIdentPass(IMapCanvas& MC, const ILayerDigCfgPtr& Cfg, const TPalette& Palette, IMapObjects& Objects,
               const TMapRectF& Rect)
        : FMC(MC), FCfg(Cfg), FPalette(Palette), FObjects(Objects), FRect(Rect)
    {
    }

    TIdaFullName Table;

    // Only the style is needed, since the height of a text decides what area it covers. The read
    // flag is left alone, so levels that drawing skips as invisible are still tested.
    void BeforeLevel(uint16_t Level, uint8_t, bool&) { FStyle = FCfg->GetLevelStyle(Level); }

    void Element(const IPileElementPtr& E)
    {
        const uint8_t kind = E->GetKind() & 127;
        if (kind == KindText) {
            applyTextStyle(*E, FStyle);
            // The text is set up just as for drawing before it is tested, so that the hit area
            // matches what the user sees.
            E->DrawDisplay(FMC, FPalette);
        }
        if (E->TestDescription(FMC, FRect)) {
            // An element that was hit may still yield no object, and then nothing is added. The
            // last argument tells whether the element is a point.
            if (const IMapObjectPtr object = TPileDrawCount::IdentObject(FMC, E, kind == KindPoint)) {
                object->SetLayerType(ltDig);
                object->SetTable(Table);
                FObjects.Add(object);
            }
        }
        // Counts every element tested, hit or not.
        TPileDrawCount::IdentCounted();
    }

private:
    IMapCanvas& FMC;
    ILayerDigCfgPtr FCfg;
    const TPalette& FPalette;
    IMapObjects& FObjects;
    TMapRectF FRect;
    TPileAttr FStyle;
};

// Decides from the stored summary alone whether a file can hold anything for this view. The
// callers rely on it to refuse a file without a reader, because they use ReadCache unchecked
// afterwards.
bool TLayerDIG::FileWanted(const TDigInfo& Info, const TMapRectF& View, const QList<uint8_t>& Kinds,
                           const QList<uint16_t>& Levels) const
{
    if (!Info.ReadCache || !RectIntersect(Info.Info.Rect, View))
        return false;
    // True when the two lists share a value. An empty list on either side shares nothing, so a
    // file with no recorded kinds or levels is left out, and so is every file when the window
    // wants none.
    const auto anyOf = [](const auto& Have, const auto& Wanted) {
        for (const auto& v : Have)
            if (Wanted.contains(v))
                return true;
        return false;
    };
    return anyOf(Info.Info.Kinds, Kinds) && anyOf(Info.Info.Levels, Levels);
}

void TLayerDIG::ReportReadError(const TDigInfo& Info)
{
    // A file of the map base's own list that cannot be read is reported
    // even when its table is gone: the list names it.
    ReportLayerReadError(Info.TableName, Info.ReadCache.get(), QStringLiteral("soubor nelze otevřít"), true);
}

// Draws the files in list order and stops at the first one that does not end with lrOK, whose
// result is returned. A layer that is not to be drawn at this scale counts as lrOK.
TReadResult TLayerDIG::Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
{
    TReadResult result = lrOK;
    try {
        const ILayerDigCfgPtr cfg = GetCfg();
        const IMapProjectionPtr projection = MapCanvas.Projection();
        const std::optional<double> drawn = DrawnScale(cfg, projection, WinID);
        if (!drawn)
            return lrOK;
        const double scale = *drawn;
        const QList<uint16_t> levels = cfg->GetLevelDrawSequence(WinID);
        const QList<uint8_t> kinds = cfg->GetKindDrawSequence(WinID);
        const TPileVerticesCfg vertices = cfg->GetVertices();
        // Only a window canvas can mark vertices. On any other canvas the pointer is null and the
        // marks are left out.
        auto* window = dynamic_cast<IMapCanvasWindow*>(&MapCanvas);
        // The marks have their own switch and scale range, both of which must hold in addition to
        // those of the layer.
        const bool marked = WinID < WinIDCount && vertices.Draw[size_t(WinID)] &&
                            !OutOfScaleRange(vertices.ScaleRange, scale);
        if (marked && window)
            window->VerticesBegin(vertices.Symbol, vertices.Size,
                                  PaletteIndexToColor(MapCanvas, FPalette, vertices.Color, vertices.Opacity));
        // The guard ends the marking on every way out, an exception included, so that marks do not
        // spill over into what is drawn next.
        const auto end = qScopeGuard([window] {
            if (window)
                window->VerticesEnd();
        });
        const TMapRectF view = projection->BoundingRect();
        TDrawPass pass(MapCanvas, cfg, FPalette);
        // A copy: a message handled during the read may reload the list.
        const TDigInfos files = FDigInfo;
        for (int i = 0; i < files.size(); ++i) {
            const TDigInfo& info = files[i];
            // The position in the attached list is also the file's index in the configuration, so
            // the two lists must keep the same order. The cheap switch is asked before the extent
            // and the lists are compared.
            if (!cfg->GetFileDraw(i, WinID) || !FileWanted(info, view, kinds, levels))
                continue;
            pass.TableName = info.TableName;
            // The three hooks share one pass object, which is captured by reference and therefore
            // has to live until the read returns.
            result = info.ReadCache->ReadRect(
                pmNone, QString(), levels, kinds, projection->OnePixelSize(), view,
                [&pass](uint16_t Level, uint8_t Kind, bool& Read) { pass.BeforeLevel(Level, Kind, Read); },
                [&pass](const IPileElementPtr& E) { pass.Element(E); },
                [&pass](uint16_t, uint8_t, bool& Stop) { pass.AfterLevel(Stop); }, true);
            // The hook can stop a read that still reports lrOK. Turning that into lrAbort ends the
            // loop, so the remaining files are not read, and lets the caller know.
            if (result == lrOK && pass.Aborted())
                result = lrAbort;
            // The user is told of an unreadable file only when painting. Other targets just get
            // the error as the result.
            if (result == lrError && Target == twPaint)
                ReportReadError(info);
            if (result != lrOK)
                break;
        }
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("TLayerDIG: Error in Draw (%s)"), {LayerExceptionText(e)});
    }
    return result;
}

TReadResult TLayerDIG::Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects)
{
    TReadResult result = lrOK;
    try {
        const ILayerDigCfgPtr cfg = GetCfg();
        const IMapProjectionPtr projection = MapCanvas.Projection();
        if (!cfg || !projection)
            return lrOK;
        // Identification has its own switch for the window but shares the layer's scale range with
        // drawing, so objects hidden by the scale cannot be picked.
        if (!cfg->GetIdent(WinID) || OutOfScaleRange(cfg->GetScaleRange(), projection->Scale()))
            return lrOK;
        const QList<uint16_t> levels = cfg->GetLevelIdentSequence(WinID);
        const QList<uint8_t> kinds = cfg->GetKindIdentSequence(WinID);
        // Files and blocks are chosen by the whole view, and the small rectangle around the pick
        // is tested for each element in the pass. A text may reach the pick from an origin outside
        // that rectangle.
        const TMapRectF view = projection->BoundingRect();
        TIdentPass pass(MapCanvas, cfg, FPalette, Objects, Rect);
        const QString database = DigDatabase();
        const TDigInfos files = FDigInfo;
        for (int i = 0; i < files.size(); ++i) {
            const TDigInfo& info = files[i];
            if (!cfg->GetFileIdent(i, WinID) || !FileWanted(info, view, kinds, levels))
                continue;
            // Set before the read, because each object found takes this name as its source table.
            pass.Table = TIdaFullName::Make(database, info.TableName, QString());
            // No hook follows the blocks here, so this read has no way to stop on an abort as
            // drawing has.
            result = info.ReadCache->ReadRect(
                pmNone, QString(), levels, kinds, 0, view,
                [&pass](uint16_t Level, uint8_t Kind, bool& Read) { pass.BeforeLevel(Level, Kind, Read); },
                [&pass](const IPileElementPtr& E) { pass.Element(E); }, nullptr, true);
            if (result == lrError)
                ReportReadError(info);
        }
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("TLayerDIG: Error in Ident (%s)"), {LayerExceptionText(e)});
    }
    return result;
}

// Tells whether an object already known by its table and identity may be identified in the window.
// It must pass four switches in turn: layer, file, element kind and level. Unlike Ident it finds
// the file by table name, and an unknown table gives false.
bool TLayerDIG::IsIdent(TWinID WinID, const TSnapInfo& Info)
{
    const ILayerDigCfgPtr cfg = GetCfg();
    if (!cfg || !cfg->GetIdent(WinID))
        return false;
    const int file = cfg->GetFileIndex(Info.TableName);
    if (file < 0 || !cfg->GetFileIdent(file, WinID))
        return false;
    // The top bit is dropped before the lookup, so 133 is checked as kind 5. The range test keeps
    // the index within PileKindTypes.
    const uint8_t kind = Info.Idt.Kind & 127;
    if (kind >= PileKindCount || !cfg->GetTypeIdent(PileKindTypes[kind], WinID))
        return false;
    return cfg->GetLevelIdent(Info.Idt.Level, WinID);
}

QString TLayerDIG::ObjectName(const IMapObject& MapObject)
{
    const ILayerDigCfgPtr cfg = GetCfg();
    const uint16_t level = MapObject.GetLevel();
    return cfg ? cfg->LevelName(level, QStringLiteral("???"), QStringLiteral("\\"), true, true)
               : QString::number(level) + QStringLiteral(" ???");
}

// The table name plays no part, since level names belong to the configuration as a whole and not
// to single files.
QString TLayerDIG::ObjectName(const QString& TableName, const TGrfIdt& aIdt)
{
    (void)TableName;
    const ILayerDigCfgPtr cfg = GetCfg();
    return cfg ? cfg->LevelName(aIdt.Level, QStringLiteral("???"), QStringLiteral("\\"), true, true)
               : QString::number(aIdt.Level) + QStringLiteral(" ???");
}
