// A graphic object's XML names its level from the levels table of its own
// graphic file, which the graphic-file cache hands out.
#include "kernel/definitions/ObjLevels.h"
#include "kernel/display/MapInterface.h"
#include "kernel/objects/TestObjects.h"
#include "support/StandInGrfCache.h"

#include <gtest/gtest.h>

namespace leveldescriptiontest {

namespace {

// A cache whose one graphic file has a levels table; it records what it was
// asked for.
class TLevelsCache : public TStandInGrfCache
{
public:
    std::shared_ptr<INVObject> CreateDefinition(TLayerType LayerType, const TIdaFullName& FullName, uint8_t Kind,
                                                int32_t Specif, int32_t Number, bool CanCreate) override
    {
        // Each request becomes one text of layer, database.table, kind/specif/number and the
        // CanCreate flag. The expected "GRF Mapy.Praha 128/0/0 0" therefore also proves that the
        // lookup did not ask for a missing table to be created.
        Asked << QStringLiteral("%1 %2.%3 %4/%5/%6 %7")
                     .arg(LayerTypeCodes[LayerType], FullName.DatabaseName, FullName.TableName)
                     .arg(Kind)
                     .arg(Specif)
                     .arg(Number)
                     .arg(CanCreate);
        return Kind == TObjLevels::Kind ? Levels : nullptr;
    }
    std::shared_ptr<TObjLevels> Levels = NewMapObject<TObjLevels>();
    QStringList Asked;
};

class LevelDescription : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Map = TMapInterface::Create();
        Cache = std::make_shared<TLevelsCache>();
        // The full name has two parts joined by a backslash. The description is expected to hold
        // just the last one, "Hlavní".
        Cache->Levels->AddLevel(12, QStringLiteral("Silnice\\Hlavní"));
        Map->SetGRFCache(Cache);
    }
    void TearDown() override { Map.reset(); }

    static QString Described(uint16_t Level)
    {
        // A fresh object is made on each call, so a description cannot come from an object written
        // earlier. Layer type and table name must both be set, as they are what the cache is asked
        // with.
        auto o = NewMapObject<TTestObj<1>>();
        o->SetIdt(TGrfIdt::Make(1, Level, 0, 5));
        o->SetLayerType(ltGrf);
        o->SetTable(TIdaFullName{QStringLiteral("Mapy"), QStringLiteral("Praha"), QStringLiteral("heslo")});
        return o->SaveToXML()->Find(QStringLiteral("idt"))->Find(QStringLiteral("level"))->Description();
    }
    std::shared_ptr<TLevelsCache> Cache;
};

TEST_F(LevelDescription, ShortNameOfTheLevel)
{
    EXPECT_EQ(Described(12), QStringLiteral("Hlavní"));
    // Comparing the whole list also fixes the number of requests: one for one object written.
    EXPECT_EQ(Cache->Asked, QStringList{QStringLiteral("GRF Mapy.Praha 128/0/0 0")});
}

TEST_F(LevelDescription, UnknownLevelOrNoTable)
{
    EXPECT_EQ(Described(13), QStringLiteral("???"));
    Cache->Levels.reset();
    EXPECT_EQ(Described(12), QStringLiteral("???"));
}

} // namespace

} // namespace leveldescriptiontest
