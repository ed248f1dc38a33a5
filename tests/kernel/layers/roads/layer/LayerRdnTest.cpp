// The road-network layer over a real network database of the stand-in world:
// created by the layer manager with its configuration, its tables attached at
// activation (the classes of its tools after them) and released at
// deactivation, the existence queries, palettes and the data set's
// description, and its branch of the display tree the manager builds.
#include "RdnLayerFixture.h"

#include "kernel/base/OperatingModes.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/ClassCreators.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace layerrdntest {

using namespace rdnlayertest;
using rdnlayertest::PrintTo;

// A graphic-file layer that only has to be there.
class TGrfDouble : public ILayerGRF
{
public:
    TLayerType GetLayerType() override { return ltGrf; }
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
};

class LayerRdn : public RdnLayerTest
{
protected:
    // A null creator takes the class out of the register. The recorded ones hold a pointer to this
    // fixture, so they have to go before it does. Tests that recorded nothing pass through here
    // unharmed.
    void TearDown() override
    {
        for (const QString& name : RecordedClasses)
            RegisterClassCreator(name, nullptr);
        RdnLayerTest::TearDown();
    }

    // Records every run of the classes that activation runs, with their
    // parameters; Before runs first in each.
    void RecordClasses(const std::function<void()>& Before = {})
    {
        for (const QString& name : RecordedClasses)
            RegisterClassCreator(name, [this, name, Before](QVariantMap& Params) {
                // Before is called ahead of adding the line, so it can still see Runs as it was
                // and put its own entry in front.
                if (Before)
                    Before();
                QString line = name;
                // The map is walked in the order of its keys, which makes the line the same on
                // each run. A class run without parameters leaves just its name.
                for (auto it = Params.cbegin(); it != Params.cend(); ++it)
                    line += u' ' + it.key() + u'=' + it.value().toString();
                Runs << line;
                return true;
            });
    }

    // The existence queries in the order of the interface.
    static QList<bool> Existence(ILayerRdn& Rdn)
    {
        // The order is objects, roads, laps, junctions. The expected lists of the existence cases
        // are written in the same order.
        return {Rdn.ExistsObjFile(), Rdn.ExistsRoadFile(), Rdn.ExistsRoadLapFile(), Rdn.ExistsJunctionFile()};
    }

    static inline const QStringList RecordedClasses{QStringLiteral("TLayerRdnActions"),
                                                    QStringLiteral("TRdnIdentFrame"), QStringLiteral("TTbRdnConnect"),
                                                    QStringLiteral("TOmRdnConnect")};
    QStringList Runs;
};

TEST_F(LayerRdn, TheLayerManagerCreatesTheRoadNetworkLayerWithItsConfiguration)
{
    const std::shared_ptr<TLayerRdn> rdn = LogIn();
    ASSERT_TRUE(rdn);
    EXPECT_EQ(rdn->GetLayerType(), ltRdn);
    EXPECT_EQ(rdn->GetLayerTypeCaption(), u("Silniční síť"));
    EXPECT_EQ(rdn->GetLayerTypeSign(), QStringLiteral("RDN"));
    EXPECT_TRUE(std::dynamic_pointer_cast<TLayerRdnCfg>(rdn->GetCfg()));
    // The configuration is reached by two ways of different type, and both have to lead to the
    // same object.
    EXPECT_EQ(rdn->GetCfg(), std::dynamic_pointer_cast<ILayerRdnCfg>(rdn->Cfg()));
    // Other parts reach it through the manager's interface.
    const ILayerMgrPtr layers = Layers;
    // The manager hands out the interface of the very layer it created, not a second one.
    EXPECT_EQ(layers->GetRdn(), std::dynamic_pointer_cast<ILayerRdn>(rdn));
}

TEST_F(LayerRdn, WithoutItsCreatorTheManagerSkipsTheLayer)
{
    // Without a creator the login itself goes on, and the layer it returns is simply null.
    RegisterLayerClass(ltRdn, nullptr);
    EXPECT_FALSE(LogIn());
}

// --- existence, palettes, description -------------------------------------------

struct TExistenceCase
{
    const char* Name;
    // Tables stands for the road, lap and junction tables together. Objects and Pile are written
    // separately.
    bool Tables, Objects, Pile;
    QList<bool> Expected;
};

class LayerRdnExistence : public LayerRdn, public testing::WithParamInterface<TExistenceCase>
{
};

// The network is written before the login, so that the activation finds exactly the tables of the
// case.
TEST_P(LayerRdnExistence, EachQueryTellsItsOwnTable)
{
    const TExistenceCase& c = GetParam();
    ASSERT_TRUE(WriteNetwork(c.Tables, c.Objects, c.Pile));
    const std::shared_ptr<TLayerRdn> rdn = LogIn();
    ASSERT_TRUE(rdn);
    EXPECT_EQ(Existence(*rdn), c.Expected);
    // The description goes with the record tables and the drawing palette with the object table.
    // Each is empty when its own table is missing, whatever else is there.
    EXPECT_EQ(rdn->DataFileInfo(), c.Tables ? rdntest::InfoText : QString());
    EXPECT_EQ(rdn->GetDrawPalette(), c.Objects ? ObjPalette : TPalette());
    TPalette pile;
    if (c.Pile)
        SetDefaultPalette(pile);
    // The pile's palette, whatever table is named.
    EXPECT_EQ(rdn->DrawPalette(rdntest::ObjTable), pile);
    EXPECT_EQ(rdn->DrawPalette(QStringLiteral("Jiná")), pile);
}

// "TablesOnly" and "GraphicsOnly" are each other's opposite: {false, true, true, true} against
// {true, false, false, false}. A query that asked about the wrong group of tables would fail in
// both.
INSTANTIATE_TEST_SUITE_P(Cases, LayerRdnExistence,
                         testing::Values(TExistenceCase{"Everything", true, true, true, {true, true, true, true}},
                                         TExistenceCase{"TablesOnly", true, false, false, {false, true, true, true}},
                                         TExistenceCase{"GraphicsOnly", false, true, true, {true, false, false, false}},
                                         TExistenceCase{"Nothing", false, false, false, {false, false, false, false}}),
                         CaseName<TExistenceCase>);

TEST_F(LayerRdn, AnObjectTableMadeAfterTheLoginIsFoundWithoutANewLogin)
{
    const std::shared_ptr<TLayerRdn> rdn = LogIn();
    ASSERT_TRUE(rdn);
    // This query already runs once without the table, so the later true shows that a negative
    // answer is not kept.
    EXPECT_FALSE(rdn->ExistsObjFile());
    // Only the object table is added, and the same layer object is asked again, with no new
    // activation in between.
    ASSERT_TRUE(WriteNetwork(false, true, false));
    EXPECT_TRUE(rdn->ExistsObjFile());
    EXPECT_EQ(rdn->GetDrawPalette(), ObjPalette);
}

TEST_F(LayerRdn, DeactivationReleasesEveryTable)
{
    ASSERT_TRUE(WriteNetwork());
    const std::shared_ptr<TLayerRdn> rdn = LogIn();
    ASSERT_TRUE(rdn);
    // All four are checked as present first, since otherwise the four false answers below would
    // prove nothing.
    ASSERT_EQ(Existence(*rdn), QList<bool>(4, true));
    // After this the layer answers as if the network were empty, although the tables are still in
    // the database until the loop below deletes them.
    rdn->Deactivate();
    EXPECT_EQ(Existence(*rdn), QList<bool>(4, false));
    EXPECT_TRUE(rdn->GetDrawPalette().isEmpty());
    EXPECT_TRUE(rdn->DrawPalette(rdntest::ObjTable).isEmpty());
    EXPECT_TRUE(rdn->DataFileInfo().isEmpty());
    // Released, the tables may go.
    for (const QString& table : {rdntest::PileTable, rdntest::ObjTable, RoadTableName, RoadLapTableName,
                                 JunctionTableName})
        EXPECT_TRUE(World.Ida->TableDelete(World.Session, Db, table)) << table.toStdString();
}

TEST_F(LayerRdn, TheTablesTimesComeFromTheServer)
{
    ASSERT_TRUE(WriteNetwork());
    const std::shared_ptr<TLayerRdn> rdn = LogIn();
    ASSERT_TRUE(rdn);
    // Each time is compared with that of its own table, so two of them exchanged would show.
    EXPECT_EQ(rdn->ObjFileTime(), TRdnAsc::TimeOf(rdntest::ObjTable));
    EXPECT_EQ(rdn->RoadFileTime(), TRdnAsc::TimeOf(RoadTableName));
    EXPECT_EQ(rdn->RoadLapFileTime(), TRdnAsc::TimeOf(RoadLapTableName));
    EXPECT_EQ(rdn->JunctionFileTime(), TRdnAsc::TimeOf(JunctionTableName));
    // With no server to ask, the times turn to 0 on the same active layer, so they are not
    // remembered from the calls above.
    Map->SetAsc(nullptr);
    EXPECT_EQ(rdn->ObjFileTime(), 0);
    EXPECT_EQ(rdn->JunctionFileTime(), 0);
}

// --- activation ---------------------------------------------------------------------

struct TActivationCase
{
    const char* Name;
    // Whether a graphic-file layer is there decides if activation goes on to the connect tools.
    bool GrfLayer;
    QStringList Expected;
};

class LayerRdnActivation : public LayerRdn, public testing::WithParamInterface<TActivationCase>
{
};

TEST_P(LayerRdnActivation, TablesComeFirstThenTheModuleTheFrameAndTheConnectTools)
{
    ASSERT_TRUE(WriteNetwork());
    // The layer has to be in place before Activate runs, because that is when its presence
    // matters.
    if (GetParam().GrfLayer)
        Layers->SetLayer(ltGrf, std::make_shared<TGrfDouble>());
    // Declared ahead of the callback, which takes it by reference and so sees the layer that is
    // created only later.
    std::shared_ptr<TLayerRdn> rdn;
    RecordClasses([&] {
        // Whether every table is attached by the time the first class runs.
        if (rdn && Runs.isEmpty())
            Runs << (Existence(*rdn) == QList<bool>(4, true) && rdn->ExistsRoadFile() ? QStringLiteral("tables")
                                                                                      : QStringLiteral("no tables"));
    });
    // Built directly and not by a login, so that the recording is in place first and the lines
    // come from this one activation.
    rdn = std::make_shared<TLayerRdn>();
    // The login would otherwise give the layer its configuration, so it is set by hand here.
    rdn->SetCfg(rdn->CreateLayerConfig());
    rdn->Activate();
    EXPECT_EQ(Runs, GetParam().Expected);
    rdn->Deactivate();
}

// The word "tables" comes from the callback at the first class run and proves that all four tables
// were attached by then. With the graphic-file layer four classes follow, and without it the list
// ends after the frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerRdnActivation,
    testing::Values(TActivationCase{"WithGraphicFileLayer",
                                    true,
                                    {QStringLiteral("tables"), QStringLiteral("TLayerRdnActions"),
                                     QStringLiteral("TRdnIdentFrame LayerType=%1").arg(int(ltRdn)),
                                     QStringLiteral("TTbRdnConnect"), QStringLiteral("TOmRdnConnect Mode=30")}},
                    TActivationCase{"WithoutGraphicFileLayer",
                                    false,
                                    {QStringLiteral("tables"), QStringLiteral("TLayerRdnActions"),
                                     QStringLiteral("TRdnIdentFrame LayerType=%1").arg(int(ltRdn))}}),
    CaseName<TActivationCase>);

TEST_F(LayerRdn, ClassesNotBuiltAreSkippedWithOneLineEach)
{
    // Needed so that the two connect classes are tried as well; without it only the first two
    // lines would appear.
    Layers->SetLayer(ltGrf, std::make_shared<TGrfDouble>());
    karbo::test::LogCapture log;
    auto rdn = std::make_shared<TLayerRdn>();
    rdn->Activate();
    QStringList skipped;
    // Other parts may log at the same level, so only the lines of this activation are kept, in the
    // order they were written.
    for (const QString& line : log.Lines(mtInf))
        if (line.startsWith(QStringLiteral("TLayerRdn.Activate: ")))
            skipped << line;
    EXPECT_EQ(skipped, (QStringList{u("TLayerRdn.Activate: třída TLayerRdnActions není k dispozici"),
                                    u("TLayerRdn.Activate: třída TRdnIdentFrame není k dispozici"),
                                    u("TLayerRdn.Activate: třída TTbRdnConnect není k dispozici"),
                                    u("TLayerRdn.Activate: třída TOmRdnConnect není k dispozici")}));
    // Nothing of the network there is no failure either.
    EXPECT_TRUE(log.Lines(mtErr).isEmpty()) << log.Lines(mtErr).join(u'|').toStdString();
    rdn->Deactivate();
}

// --- the display tree ---------------------------------------------------------------

// The names of the items below Item, depth first, indented by depth.
void TreeNames(const IldItemPtr& Item, int Depth, QStringList& Names)
{
    // Item itself is not listed, only what lies below it. A parent is added before its children,
    // which gives the tree's reading order.
    for (int i = 0; i < Item->ItemCount(); ++i) {
        const IldItemPtr c = Item->Items(i);
        // Two spaces for each level, then the name, then " D" when the item is visible for
        // drawing. The line symbol two levels down becomes "    RoadlapLine D".
        Names << QString(Depth * 2, u' ') + c->Name() + (c->DrawVisible() ? u(" D") : QString());
        TreeNames(c, Depth + 1, Names);
    }
}

struct TTreeCase
{
    const char* Name;
    bool Objects;
    QStringList Expected;
};

class LayerRdnTree : public LayerRdn, public testing::WithParamInterface<TTreeCase>
{
};

TEST_P(LayerRdnTree, TheManagersTreeHoldsTheBranchesOnlyWithTheObjectTable)
{
    // The record tables are there in both cases, so the difference in the tree can come only from
    // the objects and their pile.
    ASSERT_TRUE(WriteNetwork(true, GetParam().Objects, GetParam().Objects));
    ASSERT_TRUE(LogIn());
    // The tree is built on request after the login, when the layer already knows which tables
    // exist.
    Layers->BuildDisplaySettings(0);
    const IldItemPtr root = Layers->GetDisplaySettings();
    ASSERT_TRUE(root);
    QStringList names;
    TreeNames(root, 0, names);
    EXPECT_EQ(names, GetParam().Expected);
}

// Without the object table the layer's own item stays, but it has no branches and loses its " D"
// as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerRdnTree,
    testing::Values(TTreeCase{"WithObjects",
                              true,
                              {u("Layer D"), u("  Roadlap D"), u("    RoadlapLine D"), u("    RoadlapLabel D"),
                               u("    RoadlapStat D"), u("  Junction D"), u("    JunctionSymbol D"),
                               u("    JunctionLabel D")}},
                    TTreeCase{"WithoutObjects", false, {u("Layer")}}),
    CaseName<TTreeCase>);

} // namespace layerrdntest
