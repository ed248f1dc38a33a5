#pragma once
// The accident application's tables on a real store: the database "Nehody"
// of the stand-in world in a temporary folder, for tables named after the
// graphic file's table "MAPA". Messages the database layer would show are
// collected in Shown instead.
#include "kernel/base/Messages.h"
#include "kernel/ida/IdaTypes.h"
#include "support/StandInWorld.h"

#include <QStringList>

#include <gtest/gtest.h>

class TAccidentStoreTest : public testing::Test
{
protected:
    static inline const QString Db = QStringLiteral("Nehody");
    static inline const QString Grf = QStringLiteral("MAPA");

    void SetUp() override
    {
        ASSERT_TRUE(World.Start({Db}));
        World.Install();
    }
    void TearDown() override { World.Stop(); }

    // The header of a table of the database as it is stored.
    TidaTableInfo StoredInfo(const QString& Table)
    {
        TidaTableInfo info;
        const IidaDatabasePtr db = World.Ida->GetSession(World.Session)->DatabaseOpen(Db);
        EXPECT_TRUE(db && db->TableInfo(Table, QString(), info)) << Table.toStdString();
        return info;
    }

    karbo::test::TStandInWorld<> World{QStringLiteral("Karbolinex"), QStringLiteral("Nehody")};
    QStringList Shown;
    TMessagePresenterScope Presenter{
        [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
            Shown << Msg;
            return true;
        }};
};
