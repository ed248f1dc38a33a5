/*
 * Moves one highlight look between a settings section and memory, and declares the page on which
 * it is edited. Loading passes the defaults given at construction as the fallback of each read.
 * Saving writes the current values under the same five key names, and the declared page uses those
 * names too, so a key renamed in one of the three places must be renamed in all of them.
 */
#include "kernel/forms/HighLightedCfg.h"

#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

void THighLightedCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    FCfg.Use = Cfg->ReadBoolean(Section, QStringLiteral("Use"), FDef.Use);
    // The stored number is range-checked before the cast: one below dsSolid or above
    // dsThinestDashDotDot would otherwise become an enumeration value that no style has.
    const int32_t dash = Cfg->ReadInteger(Section, QStringLiteral("OutlineDashStyle"), FDef.OutlineDashStyle);
    FCfg.OutlineDashStyle = dash >= dsSolid && dash <= dsThinestDashDotDot ? TMCDashStyle(dash) : FDef.OutlineDashStyle;
    FCfg.OutlineWidth = Cfg->ReadMapSize(Section, QStringLiteral("OutlineWidth"), FDef.OutlineWidth);
    FCfg.OutlineColor = Cfg->ReadLongWord(Section, QStringLiteral("OutlineColor"), FDef.OutlineColor);
    FCfg.FillingColor = Cfg->ReadLongWord(Section, QStringLiteral("FillingColor"), FDef.FillingColor);
}

void THighLightedCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    Cfg->WriteBoolean(Section, QStringLiteral("Use"), FCfg.Use);
    Cfg->WriteInteger(Section, QStringLiteral("OutlineDashStyle"), FCfg.OutlineDashStyle);
    Cfg->WriteMapSize(Section, QStringLiteral("OutlineWidth"), FCfg.OutlineWidth);
    Cfg->WriteLongWord(Section, QStringLiteral("OutlineColor"), FCfg.OutlineColor);
    Cfg->WriteLongWord(Section, QStringLiteral("FillingColor"), FCfg.FillingColor);
}

void THighLightedCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                            const QString& Caption, const QString& Description)
{
    // Without a registry there is nowhere to declare the page, and the look can still be loaded
    // and saved.
    if (!Cfg)
        return;
    // The page needs only the defaults, which never change: a copy keeps the
    // registration valid even when the registry outlives this object.
    const THighLightedCfgRec def = FDef;
    // The lambda captures the copy and not this object; that works because DeclarePage is static
    // and takes the defaults as an argument.
    Cfg->RegisterFrame(Section, Description, TOnActivateCfgUniFrame([def](ICfgUniFrame& UniFrame) {
                           DeclarePage(UniFrame, def);
                       }),
                       Caption);
}

void THighLightedCfg::DeclarePage(ICfgUniFrame& UniFrame, const THighLightedCfgRec& Default)
{
    UniFrame.Check(0, 0, QStringLiteral("Use"), QStringLiteral("Použít"), QString(), Default.Use);
    UniFrame.DashStyle(1, 0, QStringLiteral("OutlineDashStyle"), QStringLiteral("Styl obrysu"), QString(),
                       Default.OutlineDashStyle);
    UniFrame.MapSize(2, 0, QStringLiteral("OutlineWidth"), QStringLiteral("Šířka obrysu"), QString(), msrPositive,
                     Default.OutlineWidth);
    UniFrame.McColor(3, 0, QStringLiteral("OutlineColor"), QStringLiteral("Barva obrysu"), QString(),
                     Default.OutlineColor, true);
    UniFrame.McColor(4, 0, QStringLiteral("FillingColor"), QStringLiteral("Barva výplně"), QString(),
                     Default.FillingColor, true);
}
