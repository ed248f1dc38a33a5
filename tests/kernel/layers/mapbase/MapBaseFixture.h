#pragma once
// The map base over real stores: a stand-in application server whose client
// names the configuration database "KarboCfg" (DigInfo, DigPalette) and the
// map-base database "MapBase" (the pile tables and the code lists of
// levels and groups), the layer created by the real layer manager and its
// configuration loaded from a real configuration store. Tests write their
// rows, code lists and piles before LogIn.
#include "kernel/base/MapInterface.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/forms/PileAttrDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/mapbase/LayerDig.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "support/PileLayerTools.h"
#include "support/StandInWorld.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace mapbasetest {

inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The database manager that refuses to delete the tables named in Refused.
class TRefusingIda : public TidaManager
{
public:
    bool TableDelete(const QString& Session, const QString& Database, const QString& Table) override
    {
        if (Refused.contains(Table))
            return false;
        return TidaManager::TableDelete(Session, Database, Table);
    }
    QStringList Refused;
};

using TWorld = karbo::test::TStandInWorld<TStandInAsc, TStandInSysAdminMgr, TRefusingIda>;

// The codes, elements and case names of the pile layers' tests.
using namespace karbo::test::piles;

class MapBaseTest : public testing::Test
{
public:
    // A row of DigInfo: the table, its identifier, use, extent in metres,
    // kinds and levels.
    static TDigInfoRow Row(const QString& Table, uint16_t Id, bool Use = true, const QString& Kinds = u("PLT"),
                           const QString& Levels = u("1"), TMapRectF Rect = {{0, 0}, {1000, 1000}, 0})
    {
        TDigInfoRow r;
        r.TableName = Table;
        r.Id = Id;
        r.Use = Use;
        r.RectY1 = uint32_t(Rect.P1.Y * 1000);
        r.RectX1 = uint32_t(Rect.P1.X * 1000);
        r.RectY2 = uint32_t(Rect.P2.Y * 1000);
        r.RectX2 = uint32_t(Rect.P2.X * 1000);
        r.Kinds = Kinds;
        r.Levels = Levels;
        r.Count = 10;
        return r;
    }

protected:
    static inline const QString CfgDb = QStringLiteral("KarboCfg");
    static inline const QString DigDb = QStringLiteral("MapBase");
    static inline const QString Section = QStringLiteral("Layers\\DIG");

    void SetUp() override
    {
        World.App.AppDbName = DigDb;
        ASSERT_TRUE(World.Start({CfgDb, DigDb}));
        ASSERT_TRUE(World.LogIn({{7, QStringLiteral("user7")}}, 7));
        World.Install();
        RegisterGrfObjectClasses();
        // The level styles are stored through them, as the program installs
        // them at start-up.
        InstallPileAttrServices();
        RegisterLayerDigClass();
        Layers = std::make_shared<TLayerMgr>();
        Map->SetLayers(Layers);
    }
    void TearDown() override
    {
        if (Layers)
            Layers->FreeLayers();
        Layers.reset();
        RegisterLayerClass(ltDig, nullptr);
        PileAttrServices.reset();
        World.Stop();
    }

    bool AddRows(const QList<TDigInfoRow>& Rows)
    {
        TIdaError error;
        const TDigInfoFilePtr file = TDigInfoFile::Open(error);
        if (!file) {
            ADD_FAILURE() << "DigInfo did not open: " << IdaErrorToStr(error).toStdString();
            return false;
        }
        for (const TDigInfoRow& r : Rows)
            if (!file->WriteRow(r)) {
                ADD_FAILURE() << "the row of " << r.TableName.toStdString() << " was not written";
                return false;
            }
        file->Close();
        return true;
    }

    TDigInfoRows StoredRows()
    {
        TIdaError error;
        TDigInfoRows rows;
        const TDigInfoFilePtr file = TDigInfoFile::Open(error);
        if (file) {
            file->ReadAll(rows);
            file->Close();
        }
        return rows;
    }

    // The code lists of levels and groups in "DigCodeFile" of the map-base
    // database.
    bool AddCodes(const QList<TCode>& Levels, const QList<TCode>& Groups)
    {
        return karbo::test::piles::WriteCodeLists(ftDigCodeFile, DigDb, TLayerDigCfg::CodeTableName,
                                                  TLayerDigCfg::LevelsCodeName, TLayerDigCfg::GroupsCodeName, Levels,
                                                  Groups);
    }

    // A pile table of the map-base database with these elements.
    bool WritePile(const QString& Table, const QList<IPileElementPtr>& Elements, const QString& Database = DigDb)
    {
        return karbo::test::piles::WritePileTable(World.Ida->GetSession(World.Session), Database, Table, Elements);
    }

    bool TableExists(const QString& Database, const QString& Table)
    {
        return World.Ida->TableExists(World.Session, Database, Table);
    }

    // The layer the manager creates and activates at login, its
    // configuration loaded from Store.
    std::shared_ptr<TLayerDIG> LogIn()
    {
        TLayerSet layers;
        layers.Include(ltDig);
        Layers->CreateLayers(layers, nullptr);
        Layers->InitLayers();
        const auto dig = std::dynamic_pointer_cast<TLayerDIG>(Layers->GetDig());
        if (dig)
            Cfg()->LoadConfiguration(Store, Section);
        return dig;
    }
    std::shared_ptr<TLayerDigCfg> Cfg() const
    {
        const auto dig = Layers->GetDig();
        return dig ? std::dynamic_pointer_cast<TLayerDigCfg>(dig->GetCfg()) : nullptr;
    }

    TWorld World{QStringLiteral("Karbolinex"), CfgDb};
    std::shared_ptr<TLayerMgr> Layers;
    IMapCfgStoragePtr Store = TMapCfgStorage::Create();
};

} // namespace mapbasetest
