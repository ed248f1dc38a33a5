#pragma once
// The map sheets over a real store: a stand-in application server whose
// client maps the map-sheet layer to the database "MapDb" on the embedded
// engine, and the table MapSheets written there with the setices a test
// names (the wrapper itself never writes it).
#include "kernel/base/MapInterface.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/mapsheets/MSHFile.h"
#include "support/StandInWorld.h"

#include <gtest/gtest.h>

#include <QList>

namespace mapsheetstest {

struct TSetice
{
    const char* Name;
    int16_t Y; // km
    int16_t X; // km
};

// Lhota as in the worked example, its neighbour along Y, its neighbour
// along X and one far away.
inline const QList<TSetice> FourSetices = {
    {"Lhota", 725, 1060}, {"Zábřeh", 750, 1060}, {"Rovné", 725, 1080}, {"Dolní Ves", 500, 1200}};

class MapSheetsTest : public testing::Test
{
protected:
    static inline const QString CfgDb = QStringLiteral("KarboCfg");
    static inline const QString MshDb = QStringLiteral("MapDb");

    void SetUp() override
    {
        World.App.AppDbName = MshDb;
        ASSERT_TRUE(World.Start({CfgDb, MshDb}));
        ASSERT_TRUE(World.LogIn({{7, QStringLiteral("user7")}}, 7));
        World.Install();
    }
    void TearDown() override { World.Stop(); }

    // MapSheets with exactly these setices.
    bool WriteSetices(const QList<TSetice>& Setices)
    {
        TIdaError error;
        const auto file = TIdaFile::Open<TIdaFile>(
            World.Ida->GetSession(World.Session), MshDb, TMSHFile::TableName, QString(), TMSHFile::Fields(),
            TMSHFile::Indices(), TMSHFile::TableInfo(World.App.AppOwner, World.App.AppName),
            IdaTableChecks({ooCanCreate}), error);
        const auto table = file ? std::dynamic_pointer_cast<IidaTable>(file->GetDataSource()) : nullptr;
        if (!table) {
            ADD_FAILURE() << "MapSheets did not open: " << IdaErrorToStr(error).toStdString();
            return false;
        }
        for (const TSetice& s : Setices) {
            TidaRecordBuffer rec(table);
            table->SetValue(rec.Data(), QStringLiteral("Name"), QString::fromUtf8(s.Name));
            table->SetValue(rec.Data(), QStringLiteral("Y"), int(s.Y));
            table->SetValue(rec.Data(), QStringLiteral("X"), int(s.X));
            if (!table->RecordAdd(rec.Data())) {
                ADD_FAILURE() << "the setice was not added: " << table->GetLastErrorText().toStdString();
                return false;
            }
        }
        file->Close();
        return true;
    }

    karbo::test::TStandInWorld<> World{QStringLiteral("Karbolinex"), CfgDb};
};

} // namespace mapsheetstest
