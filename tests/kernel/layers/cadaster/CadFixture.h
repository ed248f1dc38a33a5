#pragma once
// The cadastral areas and city districts over a real store: a stand-in
// application server whose client names the database "SysDb" for every
// layer kind, the data tables, the ward code book, the object tables and
// the pile tables written there by the test (the layers only read them),
// and the layer manager of the thread's registry creating and activating
// the layers.
//
// The map of the tests, in S-JTSK metres (Y, X), the squares of the
// administrative layers' tests:
// cadastral areas 11 "Hradčany"   square 1 with a hole (910 000 m²)
//                 12 "Bubeneč"    square 2 (4 000 000 m²)
//                 13 "Černý Most" square 3 (1 000 000 m²)
// districts       20 "Praha 1" (ward 1), 21 "Praha 2" (ward 2) and
//                 22 "Čakovice" (ward 9, which the book lacks) on the same
//                 squares, level 50
// wards           1 "Obvod Praha 1", 2 "Obvod Praha 2"
#include "../admin/AdminFixture.h"

#include "kernel/layers/cadaster/LayerCad.h"

#include <gtest/gtest.h>

namespace cadtest {

using namespace admintest;
using namespace cadtables;

inline QList<TAreaSpec> CadAreas()
{
    return ThreeAreas(11, 12, 13, QStringLiteral("Hradčany"), QStringLiteral("Bubeneč"),
                      QStringLiteral("Černý Most"));
}

inline QList<TAreaSpec> DstAreas()
{
    return ThreeAreas(20, 21, 22, QStringLiteral("Praha 1"), QStringLiteral("Praha 2"), QStringLiteral("Čakovice"));
}

inline const QList<TCadasterRec> CadRecs = {{500, 11, QStringLiteral("Hradčany"), 711},
                                            {500, 12, QStringLiteral("Bubeneč"), 712},
                                            {501, 13, QStringLiteral("Černý Most"), 713}};
inline const QList<TDistrictRec> DstRecs = {{20, QStringLiteral("Praha 1"), 1},
                                            {21, QStringLiteral("Praha 2"), 2},
                                            {22, QStringLiteral("Čakovice"), 9}};

class CadTest : public AdminTest
{
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        RegisterLayerCadClasses();
    }
    void TearDown() override
    {
        if (Layers)
            Layers->FreeLayers();
        for (TLayerType t : {ltCad, ltDst})
            RegisterLayerClass(t, nullptr);
        AdminTest::TearDown();
    }

    void LogInCad(std::initializer_list<TLayerType> Kinds = {ltCad, ltDst}) { LogIn(Kinds); }
    std::shared_ptr<TLayerCad> Cad() { return std::dynamic_pointer_cast<TLayerCad>(Layers->GetLayer(ltCad)); }
    std::shared_ptr<TLayerDst> Dst() { return std::dynamic_pointer_cast<TLayerDst>(Layers->GetLayer(ltDst)); }
    std::shared_ptr<TAdminLayerCfg> CadCfg() { return std::dynamic_pointer_cast<TAdminLayerCfg>(Cad()->Cfg()); }
    std::shared_ptr<TAdminLayerCfg> DstCfg() { return std::dynamic_pointer_cast<TAdminLayerCfg>(Dst()->Cfg()); }

    ICadFilePtr OpenCad()
    {
        TIdaError error;
        auto file = TCadFile::Open(World.Session, SysDb, CadasterTable, IdaTableChecks({ooCanCreate}), error);
        EXPECT_TRUE(file) << IdaErrorToStr(error).toStdString();
        return file;
    }
    IDstFilePtr OpenDst()
    {
        TIdaError error;
        auto file = TDstFile::Open(World.Session, SysDb, DistrictTable, IdaTableChecks({ooCanCreate}), error);
        EXPECT_TRUE(file) << IdaErrorToStr(error).toStdString();
        return file;
    }
    void WriteCadasters(const QList<TCadasterRec>& Recs = CadRecs)
    {
        const auto file = OpenCad();
        ASSERT_TRUE(file);
        for (const TCadasterRec& r : Recs)
            ASSERT_TRUE(file->Write(r)) << r.Name.toStdString();
        file->Close();
    }
    void WriteDistricts(const QList<TDistrictRec>& Recs = DstRecs)
    {
        const auto file = OpenDst();
        ASSERT_TRUE(file);
        for (const TDistrictRec& r : Recs)
            ASSERT_TRUE(file->Write(r)) << r.Name.toStdString();
        file->Close();
    }
    void WriteWards()
    {
        TIdaError error;
        const ICodeFilePtr file = TCodeFile::Open(ftWard, SysDb, WardTable, true, error);
        ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
        ASSERT_TRUE(file->Add(WardCodeName, QStringLiteral("Obvody"), 1, QStringLiteral("Obvod Praha 1")));
        ASSERT_TRUE(file->Add(WardCodeName, QStringLiteral("Obvody"), 2, QStringLiteral("Obvod Praha 2")));
        file->Close();
    }
    // All three cadastral tables.
    void WriteCadWorld(float LabelAngle = 0)
    {
        WriteCadasters();
        WriteObjects(CadasterObjTable, CadasterLevel, CadAreas());
        WritePile(CadasterPileTable, CadasterLevel, CadAreas(), LabelAngle);
    }
    // All four district tables.
    void WriteDstWorld(bool WithWards = true)
    {
        WriteDistricts();
        if (WithWards)
            WriteWards();
        WriteObjects(DistrictObjTable, DistrictLevel, DstAreas());
        WritePile(DistrictPileTable, DistrictLevel, DstAreas());
    }
    // The tables of the store's database.
    QStringList Tables()
    {
        const IidaDatabasePtr db = Session()->GetDatabase(SysDb);
        QStringList names;
        if (db)
            db->TableList(names);
        names.sort();
        return names;
    }
};

} // namespace cadtest
