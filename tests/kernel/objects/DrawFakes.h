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
    void LoadConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void SaveConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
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


#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"

#include <gtest/gtest.h>

// A fixture that draws under a registry of the database manager, the fake
// paint service, cache and layers, with a palette of black, red, green and
// blue and the zooms 1.
class TDrawServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Map = TMapInterface::Create();
        Map->SetIda(std::make_shared<TidaManager>());
        Map->SetPaint(Paint);
        Map->SetGRFCache(Cache);
        Map->SetLayers(Layers);
        Cfg.Palette = std::make_shared<TFakePalette>(
            QList<uint32_t>{0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu});
        Cfg.Obj.LineZoom = 1;
        Cfg.Obj.HatchZoom = 1;
    }
    void TearDown() override { Map.reset(); }

    std::shared_ptr<TFakePaint> Paint = std::make_shared<TFakePaint>();
    std::shared_ptr<TFakeCache> Cache = std::make_shared<TFakeCache>();
    std::shared_ptr<TFakeLayers> Layers = std::make_shared<TFakeLayers>();
    TGrfDrawCfg Cfg;
};
