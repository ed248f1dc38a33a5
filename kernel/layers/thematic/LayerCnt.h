#pragma once
// TLayerCnt: the outline of the processed territory (kind ltCnt,
// "Zpracovávané území"), lines on level 1 of "Contour_Pile". It only draws
// and previews: nothing in it is identified, found, named or browsed, and
// it touches neither the location service nor the identification window.
#include "kernel/layers/thematic/CntCfg.h"
#include "kernel/layers/thematic/ThemPile.h"

class TLayerCnt : public TLayerThemPile, public virtual ILayerCnt
{
public:
    static inline const QString PileTableName = QStringLiteral("Contour_Pile");
    static constexpr uint16_t OutlineLevel = 1;
    static constexpr uint8_t KindLine = 2;
    // The overview map's line, whatever the settings say.
    static const TLineCfg PreviewLine;

    TLayerCnt();

    ILayerConfigPtr CreateLayerConfig() override;
    std::shared_ptr<ILayerCntCfg> GetCfg() override;

    TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas) override;
    TReadResult Preview(IMapCanvas& MapCanvas) override;
    QString ObjectName(const IMapObject& MapObject) override;
    QString ObjectName(const QString& TableName, const TGrfIdt& aIdt) override;
    using TLayerComm::ObjectName;

private:
    // Reads the outline over the canvas's view, each line drawn with the
    // pen of Line; after each block the progress, when Progress says so.
    TReadResult ReadOutline(IMapCanvas& MapCanvas, const TLineCfg& Line, bool Progress);
};
