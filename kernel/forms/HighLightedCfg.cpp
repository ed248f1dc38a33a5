#include "kernel/forms/HighLightedCfg.h"

#include "kernel/forms/cfg/MapCfgStorage.h"

void THighLightedCfg::LoadConfiguration(const std::shared_ptr<IMapCfgStorage>& Cfg, const QString& Section)
{
    FCfg.Use = Cfg->ReadBoolean(Section, QStringLiteral("Use"), FDef.Use);
    const int32_t dash = Cfg->ReadInteger(Section, QStringLiteral("OutlineDashStyle"), FDef.OutlineDashStyle);
    FCfg.OutlineDashStyle = dash >= dsSolid && dash <= dsThinestDashDotDot ? TMCDashStyle(dash) : FDef.OutlineDashStyle;
    FCfg.OutlineWidth = Cfg->ReadMapSize(Section, QStringLiteral("OutlineWidth"), FDef.OutlineWidth);
    FCfg.OutlineColor = Cfg->ReadLongWord(Section, QStringLiteral("OutlineColor"), FDef.OutlineColor);
    FCfg.FillingColor = Cfg->ReadLongWord(Section, QStringLiteral("FillingColor"), FDef.FillingColor);
}

void THighLightedCfg::SaveConfiguration(const std::shared_ptr<IMapCfgStorage>& Cfg, const QString& Section)
{
    Cfg->WriteBoolean(Section, QStringLiteral("Use"), FCfg.Use);
    Cfg->WriteInteger(Section, QStringLiteral("OutlineDashStyle"), FCfg.OutlineDashStyle);
    Cfg->WriteMapSize(Section, QStringLiteral("OutlineWidth"), FCfg.OutlineWidth);
    Cfg->WriteLongWord(Section, QStringLiteral("OutlineColor"), FCfg.OutlineColor);
    Cfg->WriteLongWord(Section, QStringLiteral("FillingColor"), FCfg.FillingColor);
}
