#pragma once
// The thematic layers over a real store: a stand-in application server whose
// client maps every layer to the database "ThemDb" on the embedded engine,
// and tables of the water and green layers written by the tests.
#include "kernel/base/MapInterface.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/thematic/WtrFile.h"
#include "support/StandInWorld.h"

#include <gtest/gtest.h>

#include <QList>

namespace thematictest {

struct TWater
{
    int32_t Number;
    const char* Name;
    uint8_t LevelType;
};

class ThematicTest : public testing::Test
{
protected:
    static inline const QString CfgDb = QStringLiteral("KarboCfg");
    static inline const QString ThemDb = QStringLiteral("ThemDb");

    void SetUp() override
    {
        World.App.AppDbName = ThemDb;
        ASSERT_TRUE(World.Start({CfgDb, ThemDb}));
        ASSERT_TRUE(World.LogIn({{7, QStringLiteral("user7")}}, 7));
        World.Install();
    }
    void TearDown() override { World.Stop(); }

    // A table of the given definition, created empty.
    IidaTablePtr CreateTable(const QString& Name, const TidaFields& Fields, const TidaIndices& Indices,
                             const TidaTableInfo& Info)
    {
        TIdaError error;
        Keep = TIdaFile::Open<TIdaFile>(World.Ida->GetSession(World.Session), ThemDb, Name, QString(), Fields,
                                        Indices, Info, IdaTableChecks({ooCanCreate}), error);
        const auto table = Keep ? std::dynamic_pointer_cast<IidaTable>(Keep->GetDataSource()) : nullptr;
        if (!table)
            ADD_FAILURE() << Name.toStdString() << " did not open: " << IdaErrorToStr(error).toStdString();
        return table;
    }

    // "Water" with exactly these records.
    bool WriteWater(const QList<TWater>& Rows)
    {
        const IidaTablePtr table =
            CreateTable(TWtrFile::TableName, TWtrFile::Fields(), TWtrFile::Indices(), TWtrFile::TableInfo(0, {}));
        if (!table)
            return false;
        for (const TWater& w : Rows) {
            TidaRecordBuffer rec(table);
            table->SetValue(rec.Data(), QStringLiteral("Number"), w.Number);
            table->SetValue(rec.Data(), QStringLiteral("Name"), QString::fromUtf8(w.Name));
            table->SetValue(rec.Data(), QStringLiteral("LevelType"), uint(w.LevelType));
            if (!table->RecordAdd(rec.Data())) {
                ADD_FAILURE() << "the water area was not added: " << table->GetLastErrorText().toStdString();
                return false;
            }
        }
        Keep->Close();
        Keep.reset();
        return true;
    }

    std::shared_ptr<TIdaFile> Keep;
    karbo::test::TStandInWorld<> World{QStringLiteral("Karbolinex"), CfgDb};
};

} // namespace thematictest
