/*
 * Checks the TLayerConfig base through a small subclass whose overrides append to a caller's
 * string list. The tests build each object with TLayerConfig::Create, which runs the subclass
 * constructor and then DoOnCreate. When the last owner goes, DoOnDestroy runs before the
 * destructor. Most checks go through an ILayerConfigPtr, to show that interface calls reach the
 * overrides, while the window tests look straight into the public arrays. The log must outlive the
 * configurations that write to it, because their last entry is made in the destructor.
 */
#include "kernel/forms/layer/LayerConfig.h"

#include "kernel/display/LayerDisplayItem.h"

#include <gtest/gtest.h>

#include <array>

namespace layerconfigtest {

namespace {

// What a layer's configuration supplies, with a log of the calls the base
// and the interface make.
class TTestLayerCfg : public TLayerConfig
{
public:
    // Log is kept as a plain pointer and written again during destruction, so each test declares
    // its list before the configuration that uses it.
    explicit TTestLayerCfg(TLayerType LayerType, QStringList* Log) : TLayerConfig(LayerType), FLog(Log)
    {
        FLog->append(QStringLiteral("constructed"));
    }
    ~TTestLayerCfg() override { FLog->append(QStringLiteral("destructed")); }

    bool GetDraw(TWinID WinID) override
    {
        // WinIDIndex puts the array index into w and answers false for a number that names no
        // window. The && then stops before FDraw is read, so an unknown window counts as not
        // drawn.
        int w = 0;
        return WinIDIndex(WinID, w) && FDraw[w];
    }
    void SetDraw(TWinID WinID, bool Value) override
    {
        int w = 0;
        // An unknown window is ignored without a word. Writing anyway would hit element 0, the
        // initial value of w, and so change another window's flag.
        if (WinIDIndex(WinID, w))
            FDraw[w] = Value;
    }
    bool GetIdent(TWinID WinID) override
    {
        int w = 0;
        return WinIDIndex(WinID, w) && FIdent[w];
    }
    void SetIdent(TWinID WinID, bool Value) override
    {
        int w = 0;
        if (WinIDIndex(WinID, w))
            FIdent[w] = Value;
    }
    TLayerRenderQuality GetRenderQuality() override { return lrqBest; }
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override
    {
        // The current flag is passed as the default, so a missing Draw0 key leaves the value as it
        // was. Window 0 is the only one stored, which is enough for the round trip below.
        FDraw[0] = Cfg->ReadBoolean(Section, QStringLiteral("Draw0"), FDraw[0]);
    }
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override
    {
        Cfg->WriteBoolean(Section, QStringLiteral("Draw0"), FDraw[0]);
    }
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>&, const QString& Section, const QString&) override
    {
        FLog->append(QStringLiteral("register ") + Section);
    }
    void WDADefine(const std::shared_ptr<IldItem>& RootItem) override
    {
        // The layer type picks the code used as the item's tag, and the item's frame is the
        // layer's own section. For ltStn this gives the tag STN and the frame Layers\STN.
        RootItem->AddItem(QStringLiteral("Layer"), LayerTypeCodes[LayerType()])->SetCfgFrame(GetCfgSection());
    }

    // Both arrays start out all false; DoOnCreate then turns FDraw on and leaves FIdent alone.
    std::array<bool, WinIDCount> FDraw{};
    std::array<bool, WinIDCount> FIdent{};

protected:
    // Runs once the constructor has finished, as the order of the log entries shows, and
    // GetCfgSection already gives the final section here.
    void DoOnCreate() override
    {
        FLog->append(QStringLiteral("create ") + GetCfgSection());
        FDraw.fill(true);
    }
    // Reads FDraw on purpose: the hook has to run while the subclass's members still exist. The
    // bool is printed as a number, so true gives "destroy, draw 1".
    void DoOnDestroy() override { FLog->append(QStringLiteral("destroy, draw ") + QString::number(FDraw[0])); }

private:
    QStringList* FLog;
};

TEST(LayerConfig, CreatedAndDestroyedAroundTheWholeObject)
{
    QStringList log;
    {
        const std::shared_ptr<TTestLayerCfg> cfg = TLayerConfig::Create<TTestLayerCfg>(ltGrf, &log);
        EXPECT_TRUE(cfg->FDraw[3]);   // the subclass's defaults from DoOnCreate
        // A second owner through the interface must add no log entry; the object goes only when
        // both pointers leave the block.
        const ILayerConfigPtr copy = cfg;
        EXPECT_EQ(log, (QStringList{QStringLiteral("constructed"), QStringLiteral("create Layers\\GRF")}));
    }
    EXPECT_EQ(log, (QStringList{QStringLiteral("constructed"), QStringLiteral("create Layers\\GRF"),
                                QStringLiteral("destroy, draw 1"), QStringLiteral("destructed")}));
}

TEST(LayerConfig, SectionByTheLayerTypesCode)
{
    QStringList log;
    // Each temporary configuration dies at the end of its own statement. The log only satisfies
    // the constructor here and is not checked.
    EXPECT_EQ(TLayerConfig::Create<TTestLayerCfg>(ltNone, &log)->GetCfgSection(), QStringLiteral("Layers\\XXX"));
    EXPECT_EQ(TLayerConfig::Create<TTestLayerCfg>(ltDig, &log)->GetCfgSection(), QStringLiteral("Layers\\DIG"));
    EXPECT_EQ(TLayerConfig::Create<TTestLayerCfg>(ltGrf, &log)->GetCfgSection(), QStringLiteral("Layers\\GRF"));
    EXPECT_EQ(TLayerConfig::Create<TTestLayerCfg>(ltSap, &log)->GetCfgSection(), QStringLiteral("Layers\\SAP"));
}

TEST(LayerConfig, BaseDrawConfigurationIsEmptyWithTheTableAndNoXml)
{
    QStringList log;
    const ILayerConfigPtr cfg = TLayerConfig::Create<TTestLayerCfg>(ltRef, &log);
    const TIdaFullName table = TIdaFullName::Make(QStringLiteral("MAPY"), QStringLiteral("ULICE"), QStringLiteral("x"));
    // The base must give the same empty answer whichever sharing name is passed.
    for (const QString& sharing : {QString(), QStringLiteral("sdílení A")}) {
        TGrfDrawCfg d;
        d.LabelTheme = 7; // whatever the caller's record held is replaced
        cfg->GetDrawCfg(sharing, table, d);
        EXPECT_EQ(d.Table, table);
        EXPECT_EQ(d.LabelTheme, 0);
        EXPECT_EQ(d.StyleTheme, 0);
        EXPECT_FALSE(d.Palette || d.OutlinePalette || d.FillingPalette || d.StylesPalette);
        EXPECT_FALSE(d.Styles || d.DefaultStyles || d.LinkTable || d.StylesLinkTable);
        EXPECT_EQ(d.Obj.PointZoom, EmptyGrfDrawCfg.Obj.PointZoom);
        EXPECT_FALSE(d.Obj.Monostyle.Use);
    }
    EXPECT_EQ(cfg->SaveConfigToXMLDoc(), nullptr);
}

TEST(LayerConfig, TheInterfaceReachesTheSubclass)
{
    QStringList log;
    const ILayerConfigPtr cfg = TLayerConfig::Create<TTestLayerCfg>(ltStn, &log);
    EXPECT_EQ(cfg->GetRenderQuality(), lrqBest);
    const auto store = TMapCfgStorage::Create();
    // Window 0 is saved as false and then set to true, so only a load that really reaches the
    // subclass can bring false back.
    cfg->SetDraw(0, false);
    cfg->SaveConfiguration(store, QStringLiteral("Layers\\STN"));
    cfg->SetDraw(0, true);
    cfg->LoadConfiguration(store, QStringLiteral("Layers\\STN"));
    EXPECT_FALSE(cfg->GetDraw(0));
    // The override ignores the registry argument, so a null one is fine here; only the section
    // ends up in the log.
    cfg->RegisterConfiguration(nullptr, QStringLiteral("Layers\\STN"), QStringLiteral("Vrstvy\\Ulice"));
    EXPECT_EQ(log.last(), QStringLiteral("register Layers\\STN"));
    const IldItemPtr root = TldItem::CreateRoot();
    cfg->WDADefine(root);
    ASSERT_EQ(root->ItemCount(), 1);
    EXPECT_EQ(root->Items(0)->Tag(), QVariant(QStringLiteral("STN")));
    EXPECT_EQ(root->Items(0)->CfgFrame(), QStringLiteral("Layers\\STN"));
    EXPECT_EQ(LayerRenderQualityNames[lrqCommon], QStringLiteral("společná"));
    EXPECT_EQ(LayerRenderQualityNames[lrqStandard], QStringLiteral("standardní"));
    EXPECT_EQ(LayerRenderQualityNames[lrqBest], QStringLiteral("vysoká"));
}

// One window number and the array index it should map to. Numbers 0 to 3 and 128 to 131 share the
// same four slots: 130, for example, gives 130 - 128 = 2.
struct WinCase
{
    const char* Name;
    int WinID;
    int Index;   // -1: names no window
};

void PrintTo(const WinCase& c, std::ostream* os)
{
    *os << c.Name;
}

class LayerWindowNumbers : public ::testing::TestWithParam<WinCase>
{
};

TEST_P(LayerWindowNumbers, IndexThePerWindowArraysOrAreRefused)
{
    const WinCase& c = GetParam();
    QStringList log;
    const auto cfg = TLayerConfig::Create<TTestLayerCfg>(ltGrf, &log);
    // DoOnCreate has set every draw flag, so the arrays are cleared first; otherwise the single
    // flag set below could not be told from the rest.
    cfg->FDraw.fill(false);
    cfg->FIdent.fill(false);
    cfg->SetDraw(TWinID(c.WinID), true);
    cfg->SetIdent(TWinID(c.WinID), true);
    // Looks at every slot, so a refused number must leave all of them false and an accepted one
    // must set its own slot alone.
    for (int w = 0; w < WinIDCount; ++w) {
        EXPECT_EQ(cfg->FDraw[w], w == c.Index) << w;
        EXPECT_EQ(cfg->FIdent[w], w == c.Index) << w;
    }
    EXPECT_EQ(cfg->GetDraw(TWinID(c.WinID)), c.Index >= 0);
    EXPECT_EQ(cfg->GetIdent(TWinID(c.WinID)), c.Index >= 0);
    // 77 is no valid index, so finding it unchanged afterwards shows that a refused number leaves
    // the output argument untouched.
    int index = 77;
    EXPECT_EQ(WinIDIndex(c.WinID, index), c.Index >= 0);
    EXPECT_EQ(index, c.Index >= 0 ? c.Index : 77);
}

// The refused numbers sit right at the edges of the two accepted ranges: 4 and 127 between them,
// 132 just above the second, and 255 as the highest byte value.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerWindowNumbers,
    ::testing::Values(WinCase{"w0", 0, 0}, WinCase{"w1", 1, 1}, WinCase{"w2", 2, 2}, WinCase{"w3", 3, 3},
                      WinCase{"w128", 128, 0}, WinCase{"w129", 129, 1}, WinCase{"w130", 130, 2},
                      WinCase{"w131", 131, 3}, WinCase{"w4", 4, -1}, WinCase{"w127", 127, -1},
                      WinCase{"w132", 132, -1}, WinCase{"w255", 255, -1}));

} // namespace

} // namespace layerconfigtest
