#include "kernel/forms/layer/LayerConfig.h"

const QString LayerRenderQualityNames[lrqBest + 1] = {QStringLiteral("společná"), QStringLiteral("standardní"),
                                                      QStringLiteral("vysoká")};

QString TLayerConfig::GetCfgSection() const
{
    return QStringLiteral("Layers\\") + LayerTypeCodes[FLayerType];
}

TGrfDrawCfg TLayerConfig::GetDrawCfg(const QString&, const TIdaFullName& Table)
{
    TGrfDrawCfg result = EmptyGrfDrawCfg;
    result.Table = Table;
    return result;
}
