#pragma once
// The areas of influence over a real store: a stand-in application server
// whose client names the database "SysDb" for every layer kind, the code
// list "Sector", the objects "Sector_Obj" and the pile "Sector_Pile" written
// there as the data would bring them, and the layer manager of the thread's
// registry creating and activating the layer. The rights are a small
// manager of the test's own that grants what the test lists and registers
// anew through the layer manager, as the program's does.
//
// The map of the tests, in S-JTSK metres (Y, X):
// sector 1 "Sever"  700 000–701 000 × 1 040 000–1 041 000, a hole
//                   700 300–700 600 × 1 040 300–1 040 600
// sector 2 "Střed"  701 000–703 000 × 1 040 000–1 042 000
// sector 3 "Jih"    703 000–704 000 × 1 040 000–1 041 000
#include "../admin/AdminTablesWriter.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/sectors/LayerSec.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "support/StandInWorld.h"

#include <QSet>

#include <gtest/gtest.h>

namespace sectest {

using namespace admintest;
using namespace sectortables;

inline const QString SysDb = QStringLiteral("SysDb");
inline const QString CfgDb = QStringLiteral("KarboCfg");

inline const TSquare Square1{700000, 1040000, 701000, 1041000};
inline const TSquare Hole1{700300, 1040300, 700600, 1040600};
inline const TSquare Square2{701000, 1040000, 703000, 1042000};
inline const TSquare Square3{703000, 1040000, 704000, 1041000};

inline TMapCoordF CentreOf(const TSquare& S)
{
    return TMapCoordF((S.Y1 + S.Y2) / 2, (S.X1 + S.X2) / 2);
}

inline QList<TAreaSpec> ThreeSectors()
{
    return {{1, QStringLiteral("Sever"), {Ring(Square1), Ring(Hole1)}},
            {2, QStringLiteral("Střed"), {Ring(Square2)}},
            {3, QStringLiteral("Jih"), {Ring(Square3)}}};
}

// The rights of the logged-in user: those listed; registered through the
// layer manager, as the program's manager asks every service.
class TSecRights : public IRightsMgr, public IRightsReg, public std::enable_shared_from_this<TSecRights>
{
public:
    QSet<QString> Granted;
    struct TReg
    {
        QStringList Name;
        TSystemGroup Group;
        QStringList Description;
    };
    QList<TReg> Registered;
    int Registrations = 0;

    bool HasRight(const QString& RightName) override { return Granted.contains(RightName); }
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return Time; }
    void DoRegisterRights() override
    {
        ++Registrations;
        Registered.clear();
        if (const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr)
            layers->RegisterRights(shared_from_this());
    }
    void RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description) override
    {
        Registered << TReg{Name, DefaultGroups, Description};
    }
    void Grant(const QString& Name)
    {
        Granted << Name;
        Time += 1;
    }
    TDateTime Time = 1;
};

class TSecAdmin : public ISysAdminMgr
{
public:
    std::shared_ptr<TSecRights> RightsMgr = std::make_shared<TSecRights>();
    uint32_t ActiveUser() override { return 7; }
    QString GetUserName(uint32_t) override { return QStringLiteral("user7"); }
    TUserRec GetActiveUserRec() override { return {}; }
    IRightsMgrPtr Rights() override { return RightsMgr; }
    void Activate(uint32_t) override {}
    void Deactivate() override {}
    QString GetGroupName(uint32_t) override { return {}; }
};

class SecTest : public testing::Test
{
protected:
    void SetUp() override
    {
        World.App.AppDbName = SysDb;
        ASSERT_TRUE(World.Start({CfgDb, SysDb}));
        World.Install();
        Admin = std::make_shared<TSecAdmin>();
        Map->SetSysAdmin(Admin);
        RegisterGrfObjectClasses();
        RegisterLayerSecClasses();
        Layers = std::make_shared<TLayerMgr>();
        Map->SetLayers(Layers);
    }
    void TearDown() override
    {
        if (Layers)
            Layers->FreeLayers();
        Layers.reset();
        RegisterLayerClass(ltSec, nullptr);
        World.Stop();
    }

    void LogIn()
    {
        TLayerSet set;
        set.Include(ltSec);
        Layers->CreateLayers(set, nullptr);
        Layers->InitLayers();
    }
    std::shared_ptr<TLayerSec> Sec() { return std::dynamic_pointer_cast<TLayerSec>(Layers->GetLayer(ltSec)); }
    std::shared_ptr<TLayerSecCfg> Cfg() { return std::dynamic_pointer_cast<TLayerSecCfg>(Sec()->Cfg()); }
    IidaSessionPtr Session() { return World.Ida->GetSession(World.Session); }
    TSecRights& Rights() { return *Admin->RightsMgr; }

    // The code list as the data bring it: the sector table's own definition.
    void WriteCodeList(const QList<TAreaSpec>& Areas)
    {
        TIdaError error;
        const auto file = TIdaFile::Open<TSecFile>(
            World.Ida->GetSession(World.Ida->GetDefaultSession()), SysDb, DataTable, QString(), TSecFile::Fields(),
            TCodeFile::Indices(), TCodeFile::TableInfo(ftSec, 0, QString()),
            TidaTableOpenOptions{ooCanCreate, ooTestType, ooTestVersion, ooTestRecordSize, ooTestFields,
                                 ooTestIndices},
            error);
        ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
        for (const TAreaSpec& a : Areas)
            ASSERT_TRUE(file->Add(CodeName, CodeCaption, a.Number, a.Name));
        file->Close();
    }
    void WriteObjects(const QList<TAreaSpec>& Areas) { admintest::WriteObjects(SysDb, ObjTable, SecLevel, Areas); }
    void WritePile(const QList<TAreaSpec>& Areas) { admintest::WritePile(Session(), SysDb, PileTable, SecLevel, Areas); }
    void WriteWorld()
    {
        const auto areas = ThreeSectors();
        WriteCodeList(areas);
        WriteObjects(areas);
        WritePile(areas);
    }

    karbo::test::TStandInWorld<> World{QStringLiteral("Karbolinex"), CfgDb};
    std::shared_ptr<TSecAdmin> Admin;
    std::shared_ptr<TLayerMgr> Layers;
};

} // namespace sectest
