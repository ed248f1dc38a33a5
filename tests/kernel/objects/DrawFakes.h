#pragma once
// Services the drawing tests put into the registry: the paint service with
// its three highlight looks, and a graphic-file cache that knows one palette
// per table name and records what it was asked.
#include "FakeTables.h"
#include "support/StandInGrfCache.h"

#include <QMap>

constexpr uint32_t HighlightOutline = 0xFFFF00FFu;

class TFakeHighlight : public IHighLightedCfg
{
public:
    bool GetUse() const override { return Rec.Use; }
    void SetUse(bool Value) override { Rec.Use = Value; }
    THighLightedCfgRec GetCfg() const override { return Rec; }
    void SetCfg(const THighLightedCfgRec& Value) override { Rec = Value; }
    uint32_t GetFillingColor() const override { return Rec.FillingColor; }
    TMCDashStyle GetOutlineDashStyle() const override { return Rec.OutlineDashStyle; }
    uint32_t GetOutlineColor() const override { return Rec.OutlineColor; }
    TMapSize GetOutlineWidth() const override { return Rec.OutlineWidth; }
    void SetFillingColor(uint32_t Value) override { Rec.FillingColor = Value; }
    void SetOutlineDashStyle(TMCDashStyle Value) override { Rec.OutlineDashStyle = Value; }
    void SetOutlineColor(uint32_t Value) override { Rec.OutlineColor = Value; }
    void SetOutlineWidth(const TMapSize& Value) override { Rec.OutlineWidth = Value; }
    void LoadConfiguration(const std::shared_ptr<IMapCfgStorage>&, const QString&) override {}
    void SaveConfiguration(const std::shared_ptr<IMapCfgStorage>&, const QString&) override {}
    THighLightedCfgRec Rec{false, dsSolid, {3, muPixel}, HighlightOutline, 0xFF00FFFFu};
};

class TFakePaint : public IPaintMgr
{
public:
    IHighLightedCfgPtr DisplaySelected() const override { return Selected; }
    IHighLightedCfgPtr DisplayIdent() const override { return Ident; }
    IHighLightedCfgPtr DisplayLocalization() const override { return Located; }
    void SetUse(bool Use) { Selected->Rec.Use = Ident->Rec.Use = Located->Rec.Use = Use; }
    std::shared_ptr<TFakeHighlight> Selected = std::make_shared<TFakeHighlight>();
    std::shared_ptr<TFakeHighlight> Ident = std::make_shared<TFakeHighlight>();
    std::shared_ptr<TFakeHighlight> Located = std::make_shared<TFakeHighlight>();
};

// A cache that knows one palette per table name.
class TFakeCache : public TStandInGrfCache
{
public:
    std::shared_ptr<INVObject> CreateDefinition(TLayerType, const TIdaFullName& Table, uint8_t Kind, int32_t,
                                                int32_t, bool) override
    {
        Asked << QStringLiteral("%1:%2").arg(Table.TableName).arg(Kind);
        return Palettes.value(Table.TableName);
    }
    QMap<QString, std::shared_ptr<TFakePalette>> Palettes;
    QStringList Asked;
};

