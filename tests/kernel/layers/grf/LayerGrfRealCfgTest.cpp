// The graphic-file layer over its real configuration: the layer manager
// gives it a TLayerGrfCfg, whose attached files, use flags and active index
// the layer reads, and the display configuration of the work table.
#include "LayerGrfFixture.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/LayerMgr.h"

#include <QScopeGuard>

namespace layergrfrealcfgtest {

using namespace grftest;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// SetUp has the layer manager build the layer and fetches the layer's configuration through a
// cast, so the tests change Cfg and watch the effect through Grf.
class LayerGrfRealCfg : public LayerGrfFixture
{
protected:
    void SetUp() override
    {
        LayerGrfFixture::SetUp();
        // Must come before CreateLayers, which makes the layer from the class registered for its
        // type.
        RegisterLayerGrfClass();
        Mgr = std::make_shared<TLayerMgr>();
        TLayerSet layers;
        layers.Include(ltGrf);
        Mgr->CreateLayers(layers, nullptr);
        Grf = std::dynamic_pointer_cast<TLayerGRF>(Mgr->GetGrf());
        ASSERT_TRUE(Grf);
        Cfg = std::dynamic_pointer_cast<TLayerGrfCfg>(Grf->Cfg());
        ASSERT_TRUE(Cfg);
        // Both tables hold a point numbered 1, so P(1) exists whichever of them a test makes
        // active.
        for (const QString& table : {u("ROADS"), u("SIGNS")}) {
            IGrfFilePtr file = OpenFile(table);
            ASSERT_TRUE(file);
            ASSERT_TRUE(file->ObjectInsert(Point(1, 0, 1, 1000, 2000), false));
            file->Close();
        }
    }
    void TearDown() override
    {
        // Mgr is still null when the base SetUp fails early. The layers are freed while Grf and
        // Cfg still hold their objects.
        if (Mgr)
            Mgr->FreeLayers();
        Grf.reset();
        Cfg.reset();
        Mgr.reset();
        // The registration is made outside the fixture's members, so it has to be undone here or
        // it would stay for later tests.
        RegisterLayerClass(ltGrf, nullptr);
        LayerGrfFixture::TearDown();
    }

    std::shared_ptr<TLayerMgr> Mgr;
    TLayerGRFPtr Grf;
    TLayerGrfCfgPtr Cfg;
};

TEST_F(LayerGrfRealCfg, TheLayerReadsTheAttachedFilesAndTheActiveFileOfItsConfiguration)
{
    EXPECT_FALSE(Grf->IsActiveFile());
    Cfg->FileAdd(true, u("ROADS"), QString());
    Cfg->FileAdd(true, u("SIGNS"), u("tajne"));
    // Indexes count from 0 in the order of adding, so 1 is SIGNS, with its own password.
    Cfg->SetActiveFileIndex(1);
    ASSERT_EQ(Cfg->GetActiveFileIndex(), 1);
    EXPECT_TRUE(Grf->IsActiveFile());
    EXPECT_EQ(Grf->ActiveTableName(), u("SIGNS"));
    EXPECT_EQ(Grf->ActivePassword(), u("tajne"));
    EXPECT_EQ(Grf->ActiveDatabaseName(), Db);
    // Reached on the layer itself: it has one layer base.
    EXPECT_EQ(Grf->GetLayerType(), ltGrf);
    EXPECT_EQ(Grf->Cfg(), Cfg);

    Cfg->SetActiveFileIndex(0);
    const IGrfFilePtr active = Grf->ActiveFile(false);
    ASSERT_TRUE(active);
    EXPECT_EQ(active->GetFullName().TableName, u("ROADS"));
    EXPECT_TRUE(active->ObjectExists(P(1)));

    // A file switched off is not active any more.
    Cfg->SetFileUse(0, false);
    // Index 0 is both the active file and the one switched off. SIGNS stays attached, but the
    // layer does not move on to it.
    EXPECT_FALSE(Grf->IsActiveFile());
    EXPECT_TRUE(Grf->ActiveTableName().isEmpty());
    EXPECT_FALSE(Grf->ActiveFile(false));
}

TEST_F(LayerGrfRealCfg, TheWorkFileConfigurationIsThatOfTheAttachedWorkTable)
{
    Cfg->FileAdd(true, u("ROADS"), QString());
    Cfg->FileAdd(true, u("SIGNS"), QString());
    Cfg->SetActiveFileIndex(0);
    Grf->Activate();
    // The "select" entry works on the active file.
    ASSERT_TRUE(Grf->WorkFileCfg());
    // Pointers are compared: the layer hands out the configuration's own entry, not an equal copy.
    EXPECT_EQ(Grf->WorkFileCfg(), Cfg->GetFileCfg(0));
    // The table is given in lower case and still finds the entry attached as SIGNS.
    Grf->WorkActivate(u("label"), u("signs"), QString(), P(1));
    EXPECT_EQ(Grf->WorkFileCfg(), Cfg->GetFileCfg(1));
    EXPECT_EQ(Grf->WorkFileCfg()->GetTableName(), u("SIGNS"));
    Grf->WorkActivate(u("label"), u("LOST"), QString(), P(1));
    // A work table that is not attached gives null, not the configuration of the active file.
    EXPECT_EQ(Grf->WorkFileCfg(), nullptr);
    Grf->WorkDeactivate(u("label"));
    // One deactivation ends both activations made under the same label, and the active file, index
    // 0, counts again.
    EXPECT_EQ(Grf->WorkFileCfg(), Cfg->GetFileCfg(0));
}

TEST_F(LayerGrfRealCfg, DeactivationReleasesTheFilesOfTheConfiguration)
{
    Cfg->FileAdd(true, u("ROADS"), QString());
    Cfg->SetActiveFileIndex(0);
    // Asking for the read cache first means that FreeLayers has a file in use to release.
    ASSERT_TRUE(Cfg->GetFileReadCache(0));
    Mgr->FreeLayers();
    // Cfg and Grf are still held by the fixture, so they can be questioned after the manager has
    // let them go. TearDown then calls FreeLayers a second time.
    EXPECT_EQ(Cfg->GetFileCount(), 0);
    EXPECT_FALSE(Grf->IsActiveFile());
}

} // namespace

} // namespace layergrfrealcfgtest
