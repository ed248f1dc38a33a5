/*
 * Paints the attached raster tables of one window and supplies the layer's registration and clip
 * reading. Draw walks the window's file order, picks a pyramid level and lets ReadRect hand each
 * tile to a TRasExecutive, which clips, decodes and draws it. Files with partial opacity may take
 * a detour through TComposedTiles. Bad tiles and clips are counted by the executive and reported
 * once per file after its read. The tile decoder and the drawing depth are function statics shared
 * by all layers.
 */
#include "kernel/layers/raster/LayerRas.h"
#include "kernel/layers/LayerReadReport.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/raster/RasClipes.h"
#include "kernel/layers/ScaleRange.h"

#include <QBuffer>
#include <QImageReader>
#include <QScopeGuard>

#include <cmath>
#include <optional>

using layerscale::DrawnScale;
using layerscale::OutOfScaleRange;

namespace {

// Tiles overlap by a pixel and meet on pixels that both cover in part:
// drawn one by one below full opacity, those pixels get the colour twice
// and show as seams. Below full opacity on a canvas of pixels the tiles are
// composed at full opacity into one picture of the view first, which is
// drawn once with the opacity. Views larger than this many pixels (64 MB of
// picture: a large print) are drawn tile by tile.
constexpr qint64 MaxComposedPixels = qint64(16) * 1024 * 1024;

// FCanvas paints into FImage through a pointer, so the image must stay in place and unchanged in
// size while the canvas lives.
class TComposedTiles
{
public:
    TComposedTiles(IMapCanvas& Target, const IMapProjectionPtr& Projection)
        : FTarget(Target), FWidth(Projection->ClientWidth()), FHeight(Projection->ClientHeight())
    {
        // Pixels no tile covers stay transparent, so what the target already shows there remains
        // visible when the picture is drawn over it.
        FImage = QImage(FWidth, FHeight, QImage::Format_ARGB32_Premultiplied);
        FImage.fill(Qt::transparent);
        FCanvas = TMapCanvasGdi::CreateFromImage(&FImage);
        // With the target's projection each tile lands on the same pixels here as it would on the
        // target.
        FCanvas->Projection()->SetProjection(*Projection);
        FCanvas->SetQuality(Target.Quality());
    }
    // The canvas goes before the image it points to; the declaration order of the members gives
    // the same sequence.
    ~TComposedTiles() { FCanvas.reset(); }
    static bool Wanted(const IMapCanvas& Target, const IMapProjectionPtr& Projection, uint8_t Alpha)
    {
        const qint64 w = Projection->ClientWidth(), h = Projection->ClientHeight();
        // Alpha 0 and 255 need no composing. The product is taken in 64 bits, so a huge print
        // cannot overflow it: 4096 x 4096 just fits the limit, 8000 x 3000 does not.
        return Alpha < 255 && Alpha > 0 && Target.PaintsPixels() && w > 0 && h > 0 && w * h <= MaxComposedPixels;
    }
    IMapCanvas& Canvas() { return *FCanvas; }
    // The composed view onto the target with Alpha, registered as the
    // file's picture where the target keeps what it draws.
    void Draw(const QString& Table, uint8_t Alpha)
    {
        const IMapProjectionPtr& pr = FCanvas->Projection();
        auto picture = std::make_shared<TGdiPicture>();
        picture->LoadFromImage(FImage);
        auto* window = dynamic_cast<IMapCanvasWindow*>(&FTarget);
        if (window)
            window->ObjectBegin(ltRas, Table, TGrfIdt(), TMapCoordF());
        // The corners are top left, top right and bottom left, as DrawImage takes them. The file's
        // tone was already applied when the tiles were drawn into the picture, so only Alpha comes
        // from the file here.
        FTarget.DrawImage(picture, pr->TransformW2R(QPoint(0, 0)), pr->TransformW2R(QPoint(FWidth, 0)),
                          pr->TransformW2R(QPoint(0, FHeight)), 0xFFFFFFFFu, 0, 0, 1, Alpha);
        if (window)
            window->ObjectEnd();
    }

private:
    IMapCanvas& FTarget;
    int FWidth, FHeight;
    QImage FImage;
    TMapCanvasGdi::Ptr FCanvas;
};

constexpr auto report = &AddToDrawingReport;

// Empty until SetTileDecoder is called; RecExecute then uses DecodeTile. Being a local static, it
// is constructed at its first use.
TRasTileDecoder& tileDecoder()
{
    static TRasTileDecoder decoder;
    return decoder;
}

// Whether the code runs inside a layer's drawing: a bad clip is then logged
// and reported instead of shown in the middle of a paint.
int& drawingDepth()
{
    // A count rather than a flag, so the end of a nested Draw does not clear the state of the
    // outer one.
    static int depth = 0;
    return depth;
}

} // namespace

// ---------------------------------------------------------------- executive

void TRasExecutive::SetFileCfg(const IRasFileCfgPtr& Value)
{
    // The counts belong to one file and restart with it. The level is not touched, so SetLevel
    // must follow before tiles of the new file are drawn.
    FCfg = Value;
    FBadTiles = 0;
    FBadClips = 0;
}

void TRasExecutive::SetTileDecoder(const TRasTileDecoder& Decoder)
{
    // Passing an empty function brings DecodeTile back.
    tileDecoder() = Decoder;
}

IPicturePtr TRasExecutive::DecodeTile(const IStreamPtr& Tile, int MaxSide)
{
    if (!Tile)
        return nullptr;
    QByteArray bytes;
    if (TMemoryIStream* memory = Tile->AsMemory()) {
        bytes = memory->Data();
    } else {
        // Seeking to the end yields the size; the second seek returns to the start for reading.
        // Empty streams and those above 256 MB are refused before memory is reserved.
        const int64_t size = Tile->Seek(0, IStream::STREAM_SEEK_END);
        Tile->Seek(0, IStream::STREAM_SEEK_SET);
        if (size <= 0 || size > int64_t(256) * 1024 * 1024)
            return nullptr;
        bytes.resize(qsizetype(size));
        // Read may deliver fewer bytes than asked or fail with a negative count; the array is cut
        // to what really arrived.
        bytes.resize(qsizetype(std::max<int64_t>(0, Tile->Read(bytes.data(), size))));
    }
    // The header says how large the picture is before anything is decoded.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // A header that cannot be read gives an invalid size and is refused too. With MaxSide 0 no
    // picture of even one pixel passes.
    if (!size.isValid() || size.width() > MaxSide || size.height() > MaxSide)
        return nullptr;
    auto picture = std::make_shared<TGdiPicture>();
    picture->LoadFromBytes(bytes);
    if (picture->IsEmpty())
        return nullptr;
    return picture;
}

void TRasExecutive::RecExecute(const TRasFileRec& Tile)
{
    bool clipped = false;
    if (Tile.Clip) {
        TLines lines;
        TRasClipesResult r = rcrNone;
        // A clipped tile without usable polygons is left out entirely rather than drawn unclipped
        // over its neighbours. This return comes before any clip is set, so nothing has to be
        // restored.
        const bool any = TLayerRAS::BufReadRasClipes(Tile.Clipes, lines, &r);
        if (r == rcrUnknown)
            ++FBadClips;
        if (!any)
            return;
        FCanvas.ClipArea(lines);
        clipped = true;
    }
    // The guards run in reverse order on every way out, exceptions included: first the object is
    // ended, then the clip is restored, so no clip leaks into the next tile.
    const auto unclip = qScopeGuard([&] {
        if (clipped)
            FCanvas.ClipRestore();
    });
    auto* window = dynamic_cast<IMapCanvasWindow*>(&FCanvas);
    if (window)
        window->ObjectBegin(ltRas, FCfg ? FCfg->GetTable().TableName : QString(), TGrfIdt(), TMapCoordF());
    const auto end = qScopeGuard([window] {
        if (window)
            window->ObjectEnd();
    });
    // A picture more than twice the size its level implies is not drawn.
    const double side = FLevel.PixelSize > 0 ? double(FLevel.TileSize) / FLevel.PixelSize : 0;
    // A tile of 1000 map units at 2 units per pixel implies 500 pixels, so up to 1000 are
    // accepted. A level without a sensible side gives 0, which refuses its pictures; the bound of
    // 1e6 also keeps the conversion to int in range.
    const int maxSide = side > 0 && side < 1e6 ? int(std::ceil(side * 2)) : 0;
    const IPicturePtr picture = tileDecoder() ? tileDecoder()(Tile.Tile) : DecodeTile(Tile.Tile, maxSide);
    // A replaced decoder is not told the limit, so the size is checked again on the finished
    // picture.
    if (!picture || picture->Width() > maxSide || picture->Height() > maxSide) {
        ++FBadTiles;
    } else {
        // The picture is stretched by one pixel beyond the tile, which makes neighbours overlap
        // instead of leaving gaps. Y falls to the right and X grows downwards: for Y 1000, X 2000,
        // size 500 and pixel 1 the corners are (1501, 2000), (1000, 2000) and (1501, 2501).
        const double s = double(FLevel.TileSize) + FLevel.PixelSize;
        const TRasDrawTone tone = TRasFileCfg::DrawTone(FCfg ? FCfg->GetCfg() : TRasFileCfg::Defaults());
        FCanvas.DrawImage(picture, TMapCoordF(Tile.Y + s, Tile.X), TMapCoordF(Tile.Y, Tile.X),
                          TMapCoordF(Tile.Y + s, Tile.X + s), tone.MonoColor, tone.Brightness, tone.Contrast,
                          tone.Gamma, FOpaque ? uint8_t(255) : tone.Alpha);
    }
    // Progress advances for bad tiles as well as drawn ones, and a user's abort is noticed between
    // two tiles.
    if (const IProcessControlMgrPtr control = Map ? Map->GetProcessControl() : nullptr) {
        control->Increment(1);
        if (control->Aborted())
            ProgressInterrupt();
    }
}

// ---------------------------------------------------------------- layer

TLayerRAS::TLayerRAS() : TLayerComm(ltRas) {}

ILayerConfigPtr TLayerRAS::CreateLayerConfig()
{
    return TLayerConfig::Create<TLayerRasCfg>();
}

ILayerRASCfgPtr TLayerRAS::GetCfg()
{
    return std::dynamic_pointer_cast<ILayerRASCfg>(Cfg());
}

void TLayerRAS::Activate()
{
    // The menu module is found by its class name, so the layer does not depend on the module's
    // header.
    QVariantMap module;
    RunClassCreator(ActionModuleClass, module, QStringLiteral("TLayerRAS.Activate"));
}

bool TLayerRAS::BufReadRasClipes(const IStreamPtr& Stream, TLines& Lines, TRasClipesResult* Result)
{
    const TRasClipesResult r = ReadRasClipes(Stream, Lines);
    if (Result)
        *Result = r;
    // Error boxes are for callers outside drawing; Draw sums the same failure up per file through
    // BadClips.
    if (r == rcrUnknown) {
        if (drawingDepth() > 0)
            WriteLogLine(mtErr, RasClipesUnknownText);
        else
            MessageError(RasClipesUnknownText);
    } else if (r == rcrShort) {
        WriteLogLine(mtErr, QStringLiteral("BufReadRasClipes: ořez je kratší, než udávají jeho počty"));
    }
    // A stream that ends early counts as failed even if some polygons were read from it.
    return r == rcrOK && !Lines.isEmpty();
}

// The last level below the limit wins, so the levels must run from finest to coarsest. With pixel
// sizes 1, 2, 4, 8 and a screen pixel of 3, normal quality gives the limit 4.5 and level 2, high
// quality the limit 3 and level 1. An empty list also gives 0, so callers check for that first.
int TLayerRAS::ChooseLevel(const TRasLevels& Levels, double ScreenPixel, TRasQuality Quality)
{
    int level = 0;
    const double limit = ScreenPixel * RasQualityFactor(Quality);
    for (int i = 1; i < Levels.size(); ++i)
        if (Levels[i].PixelSize < limit)
            level = i;
    return level;
}

TReadResult TLayerRAS::Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
{
    (void)Target;
    TReadResult result = lrOK;
    ++drawingDepth();
    const auto leave = qScopeGuard([] { --drawingDepth(); });
    try {
        const ILayerRASCfgPtr cfg = GetCfg();
        const IMapProjectionPtr projection = MapCanvas.Projection();
        const std::optional<double> drawn = DrawnScale(cfg, projection, WinID);
        if (!drawn)
            return lrOK;
        const double scale = *drawn;
        const TMapRectF view = projection->BoundingRect();
        const double pixel = projection->OnePixelSize();
        for (int32_t index : cfg->GetWindowFileOrder(WinID)) {
            const IRasFileCfgPtr fileCfg = cfg->GetFileCfg(index);
            if (!fileCfg || !cfg->GetFileUse(index) || !fileCfg->GetDraw(WinID) ||
                OutOfScaleRange(fileCfg->GetScaleRange(), scale))
                continue;
            const uint8_t alpha = TRasFileCfg::DrawTone(fileCfg->GetCfg()).Alpha;
            std::optional<TComposedTiles> composed;
            // Each file gets its own picture, because each has its own opacity.
            if (TComposedTiles::Wanted(MapCanvas, projection, alpha))
                composed.emplace(MapCanvas, projection);
            // The executive keeps a reference to the chosen canvas, so composed has to be declared
            // before it and outlive it.
            TRasExecutive executive(composed ? composed->Canvas() : MapCanvas, composed.has_value());
            executive.SetFileCfg(fileCfg);
            const QString table = fileCfg->GetTable().TableName;
            const IRasFilePtr file = cfg->GetFileReadCache(index);
            const TRasLevels levels = file ? file->GetLevels() : TRasLevels();
            if (levels.isEmpty()) {
                // One empty or missing table must not hide the files after it.
                report(table + QStringLiteral(": ") +
                       (file ? file->GetLastErrorStr() : QStringLiteral("soubor není připojen")));
                continue;
            }
            const int level = ChooseLevel(levels, pixel, cfg->GetQuality());
            executive.SetLevel(levels[level]);
            result = file->ReadRect(pmNone, QString(), uint8_t(level), levels[level].TileSize, view,
                                    [&executive](const TRasFileRec& Tile) { executive.RecExecute(Tile); });
            // An aborted read discards the composed picture; after a read error the tiles that did
            // arrive are still shown.
            if (composed && result != lrAbort)
                composed->Draw(table, alpha);
            if (executive.BadClips() > 0)
                report(table + QStringLiteral(": ") + RasClipesUnknownText);
            if (result == lrAbort)
                return lrAbort;
            if (result == lrError)
                report(table + QStringLiteral(": ") + file->GetLastErrorStr());
            else if (executive.BadTiles() > 0)
                report(table + QStringLiteral(": ") +
                       QStringLiteral("%1 dlaždic nelze načíst nebo přesahují velikost své úrovně")
                           .arg(executive.BadTiles()));
        }
    } catch (const std::exception& e) {
        // The drawing ends here without passing a standard exception on to the painting code; the
        // result is that of the last finished read, or lrOK if there was none.
        WriteLogLineFmt(mtErr, QStringLiteral("TLayerRAS: Error in Draw (%s)"), {LayerExceptionText(e)});
    }
    return result;
}

void RegisterLayerRasClass()
{
    RegisterLayerClass(ltRas, [] { return std::make_shared<TLayerRAS>(); });
}
