/*
 * Names a layer's section and gives shared graphic tables an empty draw configuration.
 */
#include "kernel/forms/layer/LayerConfig.h"

const QString LayerRenderQualityNames[lrqBest + 1] = {QStringLiteral("společná"), QStringLiteral("standardní"),
                                                      QStringLiteral("vysoká")};

QString TLayerConfig::GetCfgSection() const
{
    return QStringLiteral("Layers\\") + LayerTypeCodes[FLayerType];
}

void TLayerConfig::GetDrawCfg(const QString&, const TIdaFullName& Table, TGrfDrawCfg& Cfg)
{
    // Cfg is reset as a whole first, so Table must be set afterwards.
    Cfg = EmptyGrfDrawCfg;
    Cfg.Table = Table;
}
