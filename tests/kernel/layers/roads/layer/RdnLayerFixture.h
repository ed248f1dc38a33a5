#pragma once
// The road-network layer logged in over the network of RoadNetWriter.h in
// the stand-in world: the network database "RoadNet" of the client's
// session, the layer created and activated by the real layer manager, its
// configuration loaded from a real store. A test chooses what the import
// left (WriteNetwork) before LogIn attaches the tables.
#include "RoadNetWriter.h"

#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/roads/layer/LayerRdn.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "support/StandInWorld.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace rdnlayertest {

inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The stand-in client that tells a time of its own for each table of the
// network database it is asked about: a day after 46 000 by the table's
// place in Times, 0 for any other.
class TRdnAsc : public TStandInAsc
{
public:
    using TStandInAsc::TStandInAsc;
    TDateTime GetTableTime(const QString& DatabaseName, const QString& TableName) override
    {
        return DatabaseName == GetDbProxy(ltRdn) ? TimeOf(TableName) : 0;
    }
    static TDateTime TimeOf(const QString& TableName)
    {
        const qsizetype at = Times.indexOf(TableName);
        return at < 0 ? 0 : 46000 + at + 1;
    }
    static inline const QStringList Times{QStringLiteral("RoadNet_Obj"), QStringLiteral("RoadNet_Roa"),
                                          QStringLiteral("RoadNet_Lap"), QStringLiteral("RoadNet_Jun")};
};

class RdnLayerTest : public testing::Test
{
protected:
    static inline const QString Db = QStringLiteral("RoadNet");
    static inline const QString AppName = QStringLiteral("Karbolinex");
    static inline const QString Section = QStringLiteral("Layers\\RDN");
    static inline const QString LapSection = QStringLiteral("Layers\\RDN\\Roadlap");
    static inline const QString JunctionSection = QStringLiteral("Layers\\RDN\\Junction");
    // The colours of the object file's palette object, unlike the pile's.
    static inline const TPalette ObjPalette{{0xFF102030u, QStringLiteral("Silnice")},
                                            {0xFFC0C0C0u, QStringLiteral("Krajnice")}};

    void SetUp() override
    {
        World.App.AppDbName = Db;
        ASSERT_TRUE(World.Start({Db}));
        ASSERT_TRUE(World.LogIn({{7, QStringLiteral("user7")}}, 7));
        World.Install();
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        RegisterLayerRdnClass();
        Layers = std::make_shared<TLayerMgr>();
        Map->SetLayers(Layers);
    }
    void TearDown() override
    {
        if (Layers)
            Layers->FreeLayers();
        Layers.reset();
        RegisterLayerClass(ltRdn, nullptr);
    }

    // What the network's import leaves: the tables, the object file, the pile.
    bool WriteNetwork(bool Tables = true, bool Objects = true, bool Pile = true)
    {
        return (!Tables || rdntest::WriteTables(*World.Ida, World.Session, Db, World.App.AppOwner, AppName)) &&
               (!Objects || rdntest::WriteObjects(Db, ObjPalette)) &&
               (!Pile || rdntest::WritePile(World.Ida->GetSession(World.Session), Db));
    }

    // The layer the manager creates and activates at login, its
    // configuration loaded from Store.
    std::shared_ptr<TLayerRdn> LogIn()
    {
        TLayerSet set;
        set.Include(ltRdn);
        Layers->CreateLayers(set, nullptr);
        Layers->InitLayers();
        const auto rdn = std::dynamic_pointer_cast<TLayerRdn>(Layers->GetRdn());
        if (rdn && Cfg())
            Cfg()->LoadConfiguration(Store, Section);
        return rdn;
    }
    std::shared_ptr<TLayerRdnCfg> Cfg() const
    {
        const auto rdn = std::dynamic_pointer_cast<TLayerRdn>(Layers->GetRdn());
        return rdn ? std::dynamic_pointer_cast<TLayerRdnCfg>(rdn->GetCfg()) : nullptr;
    }
    bool TableExists(const QString& Table) const
    {
        return World.Ida->TableExists(World.Ida->GetDefaultSession(), Db, Table);
    }

    karbo::test::TStandInWorld<TRdnAsc> World{AppName, QStringLiteral("KarboCfg")};
    std::shared_ptr<TLayerMgr> Layers;
    IMapCfgStoragePtr Store = TMapCfgStorage::Create();
};

// Every case of a table prints as its name.
template <class TCase>
    requires requires(const TCase& c) { std::string(c.Name); }
void PrintTo(const TCase& C, std::ostream* os)
{
    *os << C.Name;
}

template <class TCase>
std::string CaseName(const testing::TestParamInfo<TCase>& Info)
{
    return Info.param.Name;
}

} // namespace rdnlayertest
