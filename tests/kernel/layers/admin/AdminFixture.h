#pragma once
// The administrative areas over a real store: a stand-in application server
// whose client names the database "SysDb" for every layer kind, with the
// registers, object tables and pile tables of the three levels written
// there by the test (the layers themselves never write them), and the layer
// manager of the thread's registry creating and activating the layers.
//
// The map of the tests, in S-JTSK metres (Y, X):
// regions   1 "Praha"        700 000–701 000 × 1 040 000–1 041 000, a hole
//                             700 300–700 600 × 1 040 300–1 040 600
//           2 "Středočeský"  701 000–703 000 × 1 040 000–1 042 000
//           3 "Stará hora"   703 000–704 000 × 1 040 000–1 041 000
// (small: a pile cuts each element into tiles of 100 m)
// districts 3, 7, 9 on level 110 over the same squares as regions 1, 2, 3;
// municipalities on level 120 (and 121 for those with extended powers)
// likewise.
#include "kernel/base/MapInterface.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/admin/AdminTables.h"
#include "kernel/layers/admin/LayerAdmin.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/PilePoint.h"
#include "support/StandInWorld.h"
#include "AdminTablesWriter.h"

#include <gtest/gtest.h>

namespace admintest {

using namespace admintables;

inline const QString SysDb = QStringLiteral("SysDb");
inline const QString CfgDb = QStringLiteral("KarboCfg");

inline const TSquare Square1{700000, 1040000, 701000, 1041000};
inline const TSquare Hole1{700300, 1040300, 700600, 1040600};
inline const TSquare Square2{701000, 1040000, 703000, 1042000};
inline const TSquare Square3{703000, 1040000, 704000, 1041000};

inline QList<TAreaSpec> ThreeAreas(int32_t N1, int32_t N2, int32_t N3, const QString& A, const QString& B,
                                   const QString& C)
{
    return {{N1, A, {Ring(Square1), Ring(Hole1)}}, {N2, B, {Ring(Square2)}}, {N3, C, {Ring(Square3)}}};
}

inline TMapCoordF CentreOf(const TSquare& S)
{
    return TMapCoordF((S.Y1 + S.Y2) / 2, (S.X1 + S.X2) / 2);
}

// The database manager that counts how often it is asked whether a table exists.
class TCountingIda : public TidaManager
{
public:
    int TableAsks = 0;
    bool TableExists(const QString& Session, const QString& Database, const QString& Table) override
    {
        ++TableAsks;
        return TidaManager::TableExists(Session, Database, Table);
    }
};

class AdminTest : public testing::Test
{
protected:
    void SetUp() override
    {
        World.App.AppDbName = SysDb;
        ASSERT_TRUE(World.Start({CfgDb, SysDb}));
        ASSERT_TRUE(World.LogIn({{7, QStringLiteral("user7")}}, 7));
        World.Install();
        RegisterGrfObjectClasses();
        RegisterLayerAdminClasses();
        Layers = std::make_shared<TLayerMgr>();
        Map->SetLayers(Layers);
    }
    void TearDown() override
    {
        if (Layers)
            Layers->FreeLayers();
        Layers.reset();
        for (TLayerType t : {ltReg, ltTws, ltVlg})
            RegisterLayerClass(t, nullptr);
        World.Stop();
    }

    // The layers the manager creates and activates.
    void LogIn(std::initializer_list<TLayerType> Kinds = {ltReg, ltTws, ltVlg})
    {
        TLayerSet set;
        for (TLayerType t : Kinds)
            set.Include(t);
        Layers->CreateLayers(set, nullptr);
        Layers->InitLayers();
    }
    std::shared_ptr<TLayerReg> Reg() { return std::dynamic_pointer_cast<TLayerReg>(Layers->GetLayer(ltReg)); }
    std::shared_ptr<TLayerTws> Tws() { return std::dynamic_pointer_cast<TLayerTws>(Layers->GetLayer(ltTws)); }
    std::shared_ptr<TLayerVlg> Vlg() { return std::dynamic_pointer_cast<TLayerVlg>(Layers->GetLayer(ltVlg)); }

    IidaSessionPtr Session() { return World.Ida->GetSession(World.Session); }

    void WriteRegions(const QList<TAreaSpec>& Areas) { admintest::WriteRegions(SysDb, Areas); }
    template <class TFile>
    std::shared_ptr<typename TFile::Intf> OpenRegister(const QString& Table)
    {
        TIdaError error;
        auto file = TFile::Open(World.Session, SysDb, Table, true, error);
        EXPECT_TRUE(file) << IdaErrorToStr(error).toStdString();
        return file;
    }
    void WriteTownships(const QList<TTownshipRec>& Recs)
    {
        const auto file = OpenRegister<TTwsFile>(TownshipTable);
        ASSERT_TRUE(file);
        for (const TTownshipRec& r : Recs)
            ASSERT_TRUE(file->Write(r)) << r.Name.toStdString();
        file->Close();
    }
    void WriteVillages(const QList<TVillageRec>& Recs)
    {
        const auto file = OpenRegister<TVlgFile>(VillageTable);
        ASSERT_TRUE(file);
        for (const TVillageRec& r : Recs)
            ASSERT_TRUE(file->Write(r)) << r.Name.toStdString();
        file->Close();
    }
    void WriteObjects(const QString& Table, uint16_t Level, const QList<TAreaSpec>& Areas)
    {
        admintest::WriteObjects(SysDb, Table, Level, Areas);
    }
    void WritePile(const QString& Table, uint16_t Level, const QList<TAreaSpec>& Areas, float LabelAngle = 0)
    {
        admintest::WritePile(Session(), SysDb, Table, Level, Areas, LabelAngle);
    }

    // The three regions in all three tables.
    void WriteRegionWorld(float LabelAngle = 0)
    {
        const auto areas = ThreeAreas(1, 2, 3, QStringLiteral("Praha"), QStringLiteral("Středočeský"),
                                      QStringLiteral("Stará hora"));
        WriteRegions(areas);
        WriteObjects(RegionObjTable, RegionLevel, areas);
        WritePile(RegionPileTable, RegionLevel, areas, LabelAngle);
    }
    // Districts 3, 7, 9 in all three tables (in regions 1, 2, 3).
    void WriteTownshipWorld()
    {
        WriteTownships({{1, 3, QStringLiteral("Benešov")}, {2, 7, QStringLiteral("Kladno")},
                        {3, 9, QStringLiteral("Beroun")}});
        const auto areas = ThreeAreas(3, 7, 9, QStringLiteral("Benešov"), QStringLiteral("Kladno"),
                                      QStringLiteral("Beroun"));
        WriteObjects(TownshipObjTable, TownshipLevel, areas);
        WritePile(TownshipPileTable, TownshipLevel, areas);
    }
    // Municipalities: 11 "Kolín" a town with extended powers and an
    // authorised office, 12 "Lhota" a plain municipality, 13 "Lhota" another
    // of the same name; 11 has its level-121 area (the square of 12 and 11
    // together: squares 1 and 2).
    void WriteVillageWorld()
    {
        WriteVillages({{3, 11, QStringLiteral("Kolín"), true, true, true},
                       {7, 12, QStringLiteral("Lhota"), false, false, false},
                       {9, 13, QStringLiteral("Lhota"), false, false, false}});
        const auto areas =
            ThreeAreas(11, 12, 13, QStringLiteral("Kolín"), QStringLiteral("Lhota"), QStringLiteral("Lhota"));
        const QList<TAreaSpec> ec = {{11, QStringLiteral("Kolín"), {Ring(TSquare{700000, 1040000, 703000, 1042000})}}};
        WriteObjects(VillageObjTable, VillageLevel, areas);
        WriteObjects(VillageObjTable, VillageEcLevel, ec);
        WritePile(VillagePileTable, VillageLevel, areas);
        WritePile(VillagePileTable, VillageEcLevel, ec);
    }

    karbo::test::TStandInWorld<TStandInAsc, TStandInSysAdminMgr, TCountingIda> World{
        QStringLiteral("Karbolinex"), CfgDb};
    std::shared_ptr<TLayerMgr> Layers;
};

} // namespace admintest
