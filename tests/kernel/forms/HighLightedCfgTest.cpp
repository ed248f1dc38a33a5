#include "kernel/forms/HighLightedCfg.h"

#include "kernel/forms/cfg/MapCfgStorage.h"

#include <gtest/gtest.h>

namespace {

const THighLightedCfgRec Selected{true, dsDash, {2, muPixel}, 0xFFFF00FF, 0x40FF00FF};
const THighLightedCfgRec Other{false, dsThinDot, {0.5, muMeter}, 0xFF00FF00, 0x2000FF00};
const QString Section = QStringLiteral("Paint\\Select");

void ExpectReads(const IHighLightedCfg& Cfg, const THighLightedCfgRec& Rec)
{
    EXPECT_EQ(Cfg.GetUse(), Rec.Use);
    EXPECT_EQ(Cfg.GetCfg(), Rec);
    EXPECT_EQ(Cfg.GetFillingColor(), Rec.FillingColor);
    EXPECT_EQ(Cfg.GetOutlineDashStyle(), Rec.OutlineDashStyle);
    EXPECT_EQ(Cfg.GetOutlineColor(), Rec.OutlineColor);
    EXPECT_EQ(Cfg.GetOutlineWidth(), Rec.OutlineWidth);
}

TEST(HighLightedCfg, ANewObjectReadsItsDefaults)
{
    const IHighLightedCfgPtr cfg = THighLightedCfg::Create(Selected);
    ExpectReads(*cfg, Selected);
}

TEST(HighLightedCfg, WritesChangeOnlyTheCurrentSettings)
{
    const auto cfg = THighLightedCfg::Create(Selected);
    cfg->SetUse(false);
    cfg->SetOutlineDashStyle(dsDashDot);
    cfg->SetOutlineWidth({4, muPoint});
    cfg->SetOutlineColor(1);
    cfg->SetFillingColor(2);
    ExpectReads(*cfg, {false, dsDashDot, {4, muPoint}, 1, 2});
    EXPECT_EQ(cfg->Default(), Selected);
    cfg->SetCfg(Other);
    ExpectReads(*cfg, Other);
}

TEST(HighLightedCfg, ASectionWithoutKeysPutsTheDefaultsBack)
{
    const auto cfg = THighLightedCfg::Create(Selected);
    cfg->SetCfg(Other);
    const auto store = TMapCfgStorage::Create();
    store->WriteString(QStringLiteral("Paint\\Ident"), QStringLiteral("Use"), QStringLiteral("0"));
    cfg->LoadConfiguration(store, Section);
    ExpectReads(*cfg, Selected);
}

TEST(HighLightedCfg, SavedValuesLoadIntoAnObjectWithOtherDefaults)
{
    const auto store = TMapCfgStorage::Create();
    const auto first = THighLightedCfg::Create(Selected);
    const THighLightedCfgRec current{false, dsThinestDashDotDot, {2.5, muPoint}, 0x80123456, 0x00FFFFFF};
    first->SetCfg(current);
    first->SaveConfiguration(store, Section);

    // The stored forms of the five keys.
    EXPECT_TRUE(store->KeyExists(Section, QStringLiteral("Use")));
    EXPECT_FALSE(store->ReadBoolean(Section, QStringLiteral("Use"), true));
    EXPECT_EQ(store->ReadInteger(Section, QStringLiteral("OutlineDashStyle"), -1), int(dsThinestDashDotDot));
    EXPECT_EQ(store->ReadString(Section, QStringLiteral("OutlineWidth"), {}), QStringLiteral("2.5 pt"));
    EXPECT_EQ(store->ReadLongWord(Section, QStringLiteral("OutlineColor"), 0), 0x80123456u);
    EXPECT_EQ(store->ReadLongWord(Section, QStringLiteral("FillingColor"), 0), 0x00FFFFFFu);

    const auto second = THighLightedCfg::Create(Other);
    second->LoadConfiguration(store, Section);
    ExpectReads(*second, current);
    EXPECT_EQ(second->Default(), Other);
}

TEST(HighLightedCfg, AStoredDashStyleOutsideTheStylesReadsAsTheDefault)
{
    const auto store = TMapCfgStorage::Create();
    const auto cfg = THighLightedCfg::Create(Selected);
    for (const int bad : {17, -1, 1000}) {
        store->WriteInteger(Section, QStringLiteral("OutlineDashStyle"), bad);
        cfg->SetOutlineDashStyle(dsDot);
        cfg->LoadConfiguration(store, Section);
        EXPECT_EQ(cfg->GetOutlineDashStyle(), Selected.OutlineDashStyle) << bad;
    }
    store->WriteInteger(Section, QStringLiteral("OutlineDashStyle"), 16);
    cfg->LoadConfiguration(store, Section);
    EXPECT_EQ(cfg->GetOutlineDashStyle(), dsThinestDashDotDot);
}

} // namespace
