/*
 * Draws the outline of the territory from the pile file, both for the layer itself and for the
 * preview. Draw takes the window switches, scale range and line style from the configuration and
 * lets DrawPile decide when to read; Preview uses the fixed PreviewLine. Both end in ReadOutline,
 * which sets one pen on the canvas and then has each element draw itself. Both ObjectName
 * overloads return an empty string.
 */
#include "kernel/layers/thematic/LayerCnt.h"

#include "kernel/base/PaletteRoutines.h"

const TLineCfg TLayerCnt::PreviewLine{dsSolid, {1.2, muPoint}, 12, 128};

TLayerCnt::TLayerCnt() : TLayerThemPile(ltCnt, PileTableName) {}

ILayerConfigPtr TLayerCnt::CreateLayerConfig()
{
    return TLayerConfig::Create<TLayerCntCfg>();
}

std::shared_ptr<ILayerCntCfg> TLayerCnt::GetCfg()
{
    return std::dynamic_pointer_cast<ILayerCntCfg>(Cfg());
}

TReadResult TLayerCnt::ReadOutline(IMapCanvas& MapCanvas, const TLineCfg& Line, bool Progress)
{
    const IMapProjectionPtr projection = MapCanvas.Projection();
    // One pen for the whole outline: the pile's palette colour with the
    // style's opacity, no caps at the ends, flat dash caps.
    MapCanvas.Pen()->Assign(Line.DashStyle, Line.Width,
                            PaletteIndexToColor(MapCanvas, FPileFile->GetPalette(), Line.Color, Line.Opacity),
                            lcNone, lcwStandard, lchStandard, lcsCenter, lcNone, lcwStandard, lchStandard, lcsCenter,
                            dcFlat);
    // Shared by the three callbacks through references: the first sets it to zero, the second
    // counts the elements drawn, the third reports the sum. It has to live until ReadRect returns.
    int32_t count = 0;
    return FPileFile->ReadRect(
        pmNone, QString(), {OutlineLevel}, TPileKindArray{KindLine}, projection->OnePixelSize(),
        projection->BoundingRect(), [&count](uint16_t, uint8_t, bool&) { count = 0; },
        [&count, &MapCanvas](const IPileElementPtr& E) {
            ++count;
            E->DrawDescription(MapCanvas);
        },
        [&count, Progress](uint16_t, uint8_t, bool& Stop) {
            // With Progress false the short circuit skips AdvanceProgress, so a preview neither
            // moves the progress nor stops here.
            if (Progress && AdvanceProgress(count))
                Stop = true;
        },
        true);
}

TReadResult TLayerCnt::Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
{
    const ILayerCntCfgPtr cfg = GetCfg();
    if (!cfg)
        return lrOK;
    return DrawPile(Target, MapCanvas, cfg->GetDraw(WinID), cfg->GetScaleRange(),
                    [&] { return ReadOutline(MapCanvas, cfg->GetDisplay()->GetDisplay(), true); });
}

TReadResult TLayerCnt::Preview(IMapCanvas& MapCanvas)
{
    // The result is dropped; what counts is FPileFile after the call, so the test must stay below
    // it.
    ExistsPileFile();
    if (!FPileFile)
        return lrError;
    // ReadOutline dereferences the projection without a test, so a canvas without one has to end
    // here, with nothing drawn.
    if (!MapCanvas.Projection())
        return lrOK;
    return ReadOutline(MapCanvas, PreviewLine, false);
}

QString TLayerCnt::ObjectName(const IMapObject& MapObject)
{
    (void)MapObject;
    return QString();
}

QString TLayerCnt::ObjectName(const QString& TableName, const TGrfIdt& aIdt)
{
    (void)TableName;
    (void)aIdt;
    return QString();
}
