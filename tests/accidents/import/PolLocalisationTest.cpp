// An imported accident placed on the reduced network of a graphic file in a
// real store: node points (level 1), node areas (level 3) and section areas
// (level 4); the police's numbers checked against them, the nearest node
// within the search distance, and the information line of each case. Then
// the search distance from the user's settings, and the street, district and
// cadastre from the layers that exist.
#include "PolImportWorld.h"

#include "accidents/import/PolLocalisation.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfgdb/MapCfgFile.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjPoint.h"

namespace pollocalisationtest {


using namespace polimport_world;

const QString iconInfo = u("<icon=40> ");

// The network lies this far from the grid's origin: a file counts only
// objects on positive coordinates in its statistics, by which it reads.
constexpr double base = 10000;

// Squares of 100 map units given by their lower corner (x, y) from base.
TDynCoordFArray square(double X, double Y)
{
    X += base;
    Y += base;
    return {TMapCoordF(Y, X), TMapCoordF(Y, X + 100), TMapCoordF(Y + 100, X + 100), TMapCoordF(Y + 100, X),
            TMapCoordF(Y, X)};
}

struct TLocCase
{
    const char* Name;
    int16_t Kind;
    int32_t Red1;
    int32_t Red2;
    double X;
    double Y;
    int32_t Distance;
    bool Single;
    int32_t ExpRed1;
    int32_t ExpRed2;
    int16_t ExpKind;
    const char* Line; // "": no line
};

void PrintTo(const TLocCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The network: node 120's area (0,0) with a section area 20-21 over it, node
// 121's area (200,0), section areas 15-16 (0,200) and 16-17 (50,200), node
// points 120 at (50,50), 121 at (250,50) and 300 at (1000,1000).
const TLocCase locCases[] = {
    {"NodeInItsOwnArea", 4, 0, 120, 20, 20, 1000, false, 0, 120, 4, ""},
    {"NodeInTheAreaOfAnother", 4, 0, 120, 250, 20, 1000, false, 0, 121, 4,
     "Nehoda L1 graficky zařazena k uzlu <b>121</b>. Policií připojena k uzlu: <b>120</b>"},
    {"NodeWithoutArea", 4, 0, 120, 5000, 5000, 1000, false, 0, 120, 4,
     "Nehoda L1 zařazena k uzlu <b>120</b> policií (graficky nezařazena)"},
    {"RoadInASectionArea", 3, 0, 0, 25, 250, 1000, false, 15, 16, 5, ""},
    {"RoadInTwoSectionAreasTakesThePolice", 3, 17, 16, 75, 250, 1000, false, 17, 16, 5, ""},
    {"RoadInANodeAreaOnly", 3, 0, 0, 250, 20, 1000, false, 0, 121, 4, ""},
    {"RoadInNodeAndSectionAreaTakesTheSection", 3, 0, 0, 20, 20, 1000, false, 20, 21, 5, ""},
    {"OffNetworkNearestNode", 2, 0, 0, 1040, 1000, 1000, false, 300, 0, 6,
     "Nehoda mimo uzlovou síť L1 zařazena graficky k nejbližšímu uzlu <b>300</b>"},
    {"OffNetworkNoNodeWithinReach", 7, 0, 0, 5000, 5000, 1000, false, 0, 0, 7,
     "Nehodu mimo uzlovou síť L1 se nepodařilo graficky zařadit k nejbližšímu uzlu"},
    {"SectionByPoliceWithoutArea", 5, 15, 16, 5000, 5000, 1000, false, 15, 16, 5,
     "Nehoda L1 zařazena k úseku <b>15-16</b> policií (graficky nezařazena)"},
    {"DistanceZeroFindsTheNodeAtThePoint", 2, 0, 0, 1000, 1000, 0, false, 300, 0, 6,
     "Nehoda mimo uzlovou síť L1 zařazena graficky k nejbližšímu uzlu <b>300</b>"},
    {"DistanceZeroFindsNoNodeBeside", 2, 0, 0, 1000.5, 1000, 0, false, 0, 0, 6,
     "Nehodu mimo uzlovou síť L1 se nepodařilo graficky zařadit k nejbližšímu uzlu"},
    {"SingleFileTakesTheFirstArea", 3, 0, 0, 20, 20, 1000, true, 0, 120, 3, ""},
    {"SingleFileWithoutArea", 2, 0, 0, 5000, 5000, 1000, true, 0, 0, 2, ""},
};

class PolLocalisation : public PolImportWorld
{
protected:
    void SetUp() override
    {
        PolImportWorld::SetUp();
        RegisterGrfObjectClasses();
        File = OpenGrf();
        ASSERT_TRUE(File);
        PutArea(3, 1, 0, 120, square(0, 0));
        PutArea(3, 2, 0, 121, square(200, 0));
        PutArea(4, 1, 15, 16, square(0, 200));
        PutArea(4, 2, 16, 17, square(50, 200));
        PutArea(4, 3, 20, 21, square(0, 0));
        PutNode(1, 120, 50, 50);
        PutNode(2, 121, 250, 50);
        PutNode(3, 300, 1000, 1000);
        // Reads by area go by the file's statistics, made when it closes.
        File->Close();
        File = OpenGrf();
        ASSERT_TRUE(File);
    }
    void TearDown() override
    {
        if (File)
            File->Close();
        File.reset();
        PolImportWorld::TearDown();
    }
    void PutArea(uint16_t Level, int32_t Number, int32_t Store1, int32_t Store2, const TDynCoordFArray& Ring)
    {
        auto a = NewMapObject<tObjArea>();
        a->SetIdt(TGrfIdt::Make(3, Level, 0, Number));
        a->ElementAdd(Ring);
        a->SetStore1(Store1);
        a->SetStore2(Store2);
        ASSERT_TRUE(File->ObjectInsert(a, false));
    }
    void PutNode(int32_t Number, int32_t Node, double X, double Y)
    {
        auto p = NewMapObject<TObjPoint>();
        p->SetIdt(TGrfIdt::Make(1, 1, 0, Number));
        p->SetOrigin(TMapCoordF(base + Y, base + X));
        p->SetStore2(Node);
        ASSERT_TRUE(File->ObjectInsert(p, false));
    }
    QStringList InfoLines() const
    {
        QStringList out;
        for (const QString& l : Progress->Lines)
            if (l.startsWith(iconInfo))
                out << l.mid(iconInfo.size());
        return out;
    }

    IGrfFilePtr File;
};

class PolLocalisationCases : public PolLocalisation, public testing::WithParamInterface<TLocCase>
{
};

TEST_P(PolLocalisationCases, GiveThePairKindAndLine)
{
    const TLocCase& c = GetParam();
    TNehodaPolRec r;
    r.Id = u("L1");
    r.DruhKomunikace = c.Kind;
    r.Red1 = c.Red1;
    r.Red2 = c.Red2;
    ProgressInit(pmProgress, 1, u("test"));
    if (c.Single)
        FindSingleLocalisation(r, TMapCoordF(base + c.Y, base + c.X), *File);
    else
        FindLocalisation(r, TMapCoordF(base + c.Y, base + c.X), *File, c.Distance);
    const QStringList lines = InfoLines();
    ProgressDone();
    EXPECT_EQ(r.Red1, c.ExpRed1);
    EXPECT_EQ(r.Red2, c.ExpRed2);
    EXPECT_EQ(r.DruhKomunikace, c.ExpKind);
    EXPECT_EQ(lines, *c.Line ? QStringList{u(c.Line)} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(Police, PolLocalisationCases, testing::ValuesIn(locCases),
                         [](const testing::TestParamInfo<TLocCase>& i) { return std::string(i.param.Name); });

// ---- the search distance

TEST_F(PolLocalisation, SearchDistanceComesFromTheUsersFormSettings)
{
    // No table, so no record of the user yet (it is written at the first
    // logout): the first session searches as every later one does, and the
    // reading makes no table.
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    const QString cfgDb = Map->GetAsc()->GetCfgDbName();
    ASSERT_FALSE(ida->TableExists(ida->GetDefaultSession(), cfgDb, TMapCfgFile::TableName));
    EXPECT_EQ(LocalizeDistance(), 1000);
    EXPECT_FALSE(ida->TableExists(ida->GetDefaultSession(), cfgDb, TMapCfgFile::TableName));
    IMapCfgFilePtr cfg;
    TMapCfgFile::Open(false, cfg);
    ASSERT_TRUE(cfg);
    const IMapCfgStoragePtr dyn = TMapCfgStorage::Create();
    dyn->WriteString(u("Forms\\Other"), u("x"), u("y"));
    ASSERT_TRUE(cfg->Write(5, nullptr, dyn));
    // A record without the setting: the default.
    EXPECT_EQ(LocalizeDistance(), 1000);
    dyn->WriteInteger(u("Forms\\TFrmCrossTest"), u("DbLocalizeObject\\LocDist"), 250);
    ASSERT_TRUE(cfg->Write(5, nullptr, dyn));
    cfg->Close();
    EXPECT_EQ(LocalizeDistance(), 250);
}

// The configuration manager of a logged-in user whose store holds what the
// session set so far.
class TLiveCfg : public ICfgMgr
{
public:
    IMapCfgStoragePtr Dyn = TMapCfgStorage::Create();
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
};

TEST_F(PolLocalisation, TheSessionsOwnSettingWinsOverTheStoredRecord)
{
    IMapCfgFilePtr cfg;
    TMapCfgFile::Open(false, cfg);
    ASSERT_TRUE(cfg);
    const IMapCfgStoragePtr stored = TMapCfgStorage::Create();
    stored->WriteInteger(u("Forms\\TFrmCrossTest"), u("DbLocalizeObject\\LocDist"), 250);
    ASSERT_TRUE(cfg->Write(5, nullptr, stored));
    cfg->Close();
    const auto live = std::make_shared<TLiveCfg>();
    const ICfgMgrPtr old = Map->GetCfg();
    Map->SetCfg(live);
    const auto back = qScopeGuard([&] { Map->SetCfg(old); });
    // The session's store is loaded from the record at the login and kept
    // up to date: it alone counts while a user is logged in.
    EXPECT_EQ(LocalizeDistance(), 1000);
    live->Dyn->WriteInteger(u("Forms\\TFrmCrossTest"), u("DbLocalizeObject\\LocDist"), 400);
    EXPECT_EQ(LocalizeDistance(), 400);
}

// ---- street, district and cadastre

TEST_F(PolLocalisation, LayersThatExistLocateTheAccidentOthersLeaveZero)
{
    const auto point = NewMapObject<TObjPoint>();
    TNehodaPolRec r;
    LocateInLayers(r, point);
    EXPECT_EQ(r.Street, 0);
    EXPECT_EQ(r.District, 0);
    EXPECT_EQ(r.Cadaster, 0);

    Layers->Stn = std::make_shared<TFixedStreets>();
    Layers->Stn->Answer.StreetNumber = 31;
    Layers->Stn->Answer.StreetLap.Crossing1 = 7;
    Layers->Stn->Answer.StreetLap.Crossing2 = 8;
    Layers->Dst = std::make_shared<TFixedDistricts>();
    Layers->Dst->Answer = 12;
    LocateInLayers(r, point);
    EXPECT_EQ(r.Street, 31);
    EXPECT_EQ(r.StreetLap.Crossing1, 7);
    EXPECT_EQ(r.StreetLap.Crossing2, 8);
    EXPECT_EQ(r.District, 12);
    EXPECT_EQ(r.Cadaster, 0);

    Layers->Cad = std::make_shared<TFixedCadasters>();
    Layers->Cad->Answer = 44;
    LocateInLayers(r, point);
    EXPECT_EQ(r.Cadaster, 44);
}

} // namespace pollocalisationtest
