// The reduced network's link table on a real store: the database of the
// stand-in world in a temporary folder, the table opened as the link
// browser and the linking of sections open it.
#include "accidents/data/QxuLap.h"
#include "accidents/data/RedNetRecords.h"
#include "kernel/base/MapInterface.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "tests/accidents/data/AccidentStore.h"

#include <gtest/gtest.h>

namespace qxulapstoretest {

namespace {

const QString cTable = QStringLiteral("MAPA_Qxu");

TQxuLapRec Link(int32_t Red1, int32_t Red2, int32_t Crossing1, int32_t Crossing2)
{
    return TQxuLapRec{Red1, Red2, TStreetLap{Crossing1, Crossing2}};
}

class QxuLapStore : public TAccidentStoreTest
{
protected:
    IQxuLapFilePtr OpenTable(bool CanCreate = true)
    {
        TIdaError error;
        return TQxuLapFile::Open(World.Ida->GetSession(World.Session), Db, cTable, CanCreate, error);
    }
    // The table filled with the rows as they are.
    IQxuLapFilePtr Filled(const TQxuLapRecs& Rows)
    {
        IQxuLapFilePtr f = OpenTable();
        if (!f)
            return f;
        const IidaDataSourcePtr t = f->GetDataSource();
        for (const TQxuLapRec& r : Rows) {
            TidaRecordBuffer b(t);
            EXPECT_TRUE(WriteRow(t->GetFieldList(), r, b.Data()));
            EXPECT_TRUE(f->RecordWrite(b.Data())) << f->GetLastErrorStr().toStdString();
        }
        return f;
    }
    // Every row in the order of the laps.
    TQxuLapRecs All(const IQxuLapFilePtr& F)
    {
        TQxuLapRecs rows;
        const IidaDataSourcePtr t = F->GetDataSource();
        F->ReadRecords(pmNone, QString(), QString(), false, rdForward, [&](void* Rec) {
            TQxuLapRec r;
            if (ReadRow(t->GetFieldList(), Rec, r))
                rows << r;
        });
        return rows;
    }
};

TEST_F(QxuLapStore, IsCreatedWithItsVersionSizeFieldsAndIndexes)
{
    const IQxuLapFilePtr f = OpenTable();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->RecordSize(), 16);
    const IidaDataSourcePtr ds = f->GetDataSource();
    QStringList names, oldNames;
    for (const TidaField& field : ds->GetFieldList()) {
        names << field.Name;
        oldNames << field.OldName;
        EXPECT_EQ(field.DataType, idaInt32) << field.Name.toStdString();
    }
    EXPECT_EQ(names.join(u','), QStringLiteral("Red1,Red2,Lap1,Lap2"));
    EXPECT_EQ(oldNames.join(u','), QStringLiteral("Qxu1,Qxu2,,"));
    EXPECT_EQ(ds->GetPrimaryIndexName(), QStringLiteral("Lap"));
    const TidaIndices indices = tQxuLapDef::Indices();
    ASSERT_EQ(indices.size(), 2);
    EXPECT_TRUE(indices[0].Unique);
    EXPECT_FALSE(indices[1].Unique);
    EXPECT_FALSE(indices[1].Primary);
    EXPECT_EQ(indices[1].Definition, QStringLiteral("Red1;Red2"));
    f->Close();
    const TidaTableInfo info = StoredInfo(cTable);
    EXPECT_EQ(info.Version.ToWord(), 257);
    EXPECT_EQ(info.FileType, ftAppDatabase);
    const TWizardFields w = tQxuLapDef::Wizards();
    ASSERT_EQ(w.size(), 4);
    EXPECT_EQ(w[0].LinkIndex, QStringLiteral("Red"));
    EXPECT_EQ(w[2].LinkIndex, QStringLiteral("Lap"));
}

TEST_F(QxuLapStore, AMissingTableIsNotMadeWithoutCreation)
{
    EXPECT_FALSE(OpenTable(false));
}

TEST_F(QxuLapStore, FindsALapByItsCrossingsInTheirOrder)
{
    const IQxuLapFilePtr f = Filled({Link(3, 7, 101, 102), Link(5, 6, 102, 101)});
    ASSERT_TRUE(f);
    TQxuLapRec r;
    ASSERT_TRUE(f->FindLap({101, 102}, r));
    EXPECT_EQ(r, Link(3, 7, 101, 102));
    ASSERT_TRUE(f->FindLap({102, 101}, r));
    EXPECT_EQ(r, Link(5, 6, 102, 101));
    EXPECT_FALSE(f->FindLap({101, 103}, r));
    EXPECT_EQ(r, TQxuLapRec());
}

TEST_F(QxuLapStore, ListsTheLapsOfOneSectionInOneDirection)
{
    const IQxuLapFilePtr f =
        Filled({Link(3, 7, 120, 121), Link(3, 7, 101, 102), Link(7, 3, 130, 131), Link(3, 8, 140, 141)});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->LapsOf(3, 7), (TQxuLapRecs{Link(3, 7, 101, 102), Link(3, 7, 120, 121)}));
    EXPECT_EQ(f->LapsOf(7, 3), TQxuLapRecs{Link(7, 3, 130, 131)});
    EXPECT_TRUE(f->LapsOf(4, 4).isEmpty());
}

// The section's links in both directions give way to the new list; other
// sections keep theirs.
TEST_F(QxuLapStore, ReplacingTakesTheSectionsLinksBothWays)
{
    const IQxuLapFilePtr f = Filled({Link(3, 7, 101, 102), Link(7, 3, 103, 104), Link(5, 6, 200, 201)});
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->ReplaceLaps(3, 7, {Link(0, 0, 103, 104), Link(9, 9, 105, 106)}));
    EXPECT_EQ(All(f), (TQxuLapRecs{Link(3, 7, 103, 104), Link(3, 7, 105, 106), Link(5, 6, 200, 201)}));
    ASSERT_TRUE(f->ReplaceLaps(7, 3, {}));
    EXPECT_EQ(All(f), TQxuLapRecs{Link(5, 6, 200, 201)});
}

// A lap of another section cannot be added (a lap belongs to one section):
// the whole replacement is undone and the old links stay.
TEST_F(QxuLapStore, AFailedAddKeepsTheOldLinks)
{
    const TQxuLapRecs before = {Link(3, 7, 101, 102), Link(3, 7, 103, 104), Link(5, 6, 200, 201)};
    const IQxuLapFilePtr f = Filled(before);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->ReplaceLaps(3, 7, {Link(3, 7, 101, 102), Link(3, 7, 200, 201)}));
    EXPECT_EQ(All(f), before);
}

} // namespace

} // namespace qxulapstoretest
