#pragma once
// TLayerRAS: the map layer of raster images (kind ltRas, "Rastrové snímky").
// It draws the attached raster tables of a window one after another in the
// window's order, each at the level of its pyramid that suits the view's
// scale and the layer's quality, reading only the tiles of that level that
// meet the view (never a whole level or file). Tiles carrying clip polygons
// are drawn inside them only; every picture is toned by its file's settings.
// It offers no identification or text search. Main thread only.
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/PictureIntf.h"
#include "kernel/layers/LayerComm.h"
#include "kernel/layers/raster/LayerRasCfg.h"
#include "kernel/layers/raster/RasClipes.h"

#include <functional>

// Decodes one tile's picture; null when it cannot.
using TRasTileDecoder = std::function<IPicturePtr(const IStreamPtr& Tile)>;

// Draws the tiles of one file at one level onto a canvas.
class TRasExecutive
{
public:
    // Opaque draws the tiles at full opacity whatever the file's setting:
    // they are composed into one picture that gets the opacity once.
    explicit TRasExecutive(IMapCanvas& Canvas, bool Opaque = false) : FCanvas(Canvas), FOpaque(Opaque) {}

    IRasFileCfgPtr GetFileCfg() const { return FCfg; }
    void SetFileCfg(const IRasFileCfgPtr& Value);
    TRasLevel GetLevel() const { return FLevel; }
    void SetLevel(const TRasLevel& Value) { FLevel = Value; }

    // Draws one tile record.
    void RecExecute(const TRasFileRec& Tile);

    // Tiles of the current file not drawn because their picture was more
    // than twice the size their level implies, or would not decode.
    int BadTiles() const { return FBadTiles; }
    // Tiles of the current file whose clip stream had a head of no known form.
    int BadClips() const { return FBadClips; }

    // The decoder of every executive; the default reads the picture's header
    // first and refuses a picture too large for its level before decoding it.
    static void SetTileDecoder(const TRasTileDecoder& Decoder);
    static IPicturePtr DecodeTile(const IStreamPtr& Tile, int MaxSide);

private:
    IMapCanvas& FCanvas;
    bool FOpaque = false;
    IRasFileCfgPtr FCfg;
    TRasLevel FLevel;
    int FBadTiles = 0;
    int FBadClips = 0;
};

class ILayerRAS
{
public:
    virtual ~ILayerRAS() = default;
    virtual ILayerRASCfgPtr GetCfg() = 0;
};

class TLayerRAS : public TLayerComm, public ILayerRAS
{
public:
    TLayerRAS();

    static inline const QString ActionModuleClass = QStringLiteral("TLayerRasActions");

    ILayerConfigPtr CreateLayerConfig() override;
    void Activate() override;
    void Deactivate() override {}
    TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas) override;
    ILayerRASCfgPtr GetCfg() override;
    using TLayerComm::Cfg;

    // The clip polygons of a tile's stream; outside drawing a head of no
    // known form is shown as an error. False when no polygons result.
    static bool BufReadRasClipes(const IStreamPtr& Stream, TLines& Lines, TRasClipesResult* Result = nullptr);

    // The level a window draws: the coarsest whose pixel size is below the
    // window's pixel size times the quality's factor; the finest when none is.
    static int ChooseLevel(const TRasLevels& Levels, double ScreenPixel, TRasQuality Quality);
};

// Makes the layer manager create the raster layer for ltRas.
void RegisterLayerRasClass();
