#include "platform/engine/SqlQuery.h"

#include "EngineTestSupport.h"
#include "support/StoreFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <random>

namespace spatialindextest {

namespace {

constexpr qint64 Offset = qint64(1) << 31;

TSpatialIndexDesc Desc()
{
    TSpatialIndexDesc d;
    d.Group = {{"K", 65536}, {"L", 1}};
    d.X1 = "X1";
    d.Y1 = "Y1";
    d.X2 = "X2";
    d.Y2 = "Y2";
    d.Offset = Offset;
    return d;
}

class SpatialIndex : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Db = OpenDb(Dir.path());
        TnxDictionary d;
        d.Fields = {Fld("Id", nxtInt32), Fld("K", nxtByte), Fld("L", nxtWord16), Fld("X1", nxtWord32),
                    Fld("Y1", nxtWord32), Fld("X2", nxtWord32), Fld("Y2", nxtWord32)};
        d.Indexes = {Idx("PK", {Key("Id")}, true)};
        d.DefaultIndex = 1;
        ASSERT_EQ(Db->TableBuild(false, "T", "", d), nxOK);
        C = OpenCursor(*Db, "T");
    }
    void Add(qint64 id, qint64 k, qint64 l, qint64 x1, qint64 y1, qint64 x2, qint64 y2)
    {
        TnxValues r{TnxValue::Int(id), TnxValue::Int(k), TnxValue::Int(l), TnxValue::Int(x1),
                    TnxValue::Int(y1), TnxValue::Int(x2), TnxValue::Int(y2)};
        ASSERT_EQ(C->Insert(r), nxOK) << LastEngineMessage().toStdString();
    }
    // The table's rows as the index must hold them (group and rectangle),
    // and the index's rows, both sorted.
    using TRows = std::vector<std::array<qint64, 5>>;
    TRows FromTable()
    {
        TRows out;
        C->SetToBegin();
        TnxValues r;
        while (C->Next() == nxOK) {
            EXPECT_EQ(C->RecordGet(r, false), nxOK);
            out.push_back({r[1].AsInt() * 65536 + r[2].AsInt(), std::min(r[3].AsInt(), r[5].AsInt()),
                           std::min(r[4].AsInt(), r[6].AsInt()), std::max(r[3].AsInt(), r[5].AsInt()),
                           std::max(r[4].AsInt(), r[6].AsInt())});
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    TRows FromIndex()
    {
        std::vector<std::array<qint64, 6>> rows;
        EXPECT_EQ(Db->SpatialIndexRows("T", "", Offset, rows), nxOK) << LastEngineMessage().toStdString();
        TRows out;
        for (const auto& r : rows)
            out.push_back({r[1], r[2], r[3], r[4], r[5]});
        std::sort(out.begin(), out.end());
        return out;
    }

    karbo::test::TempDir Dir;
    std::shared_ptr<TEngineDatabase> Db;
    std::unique_ptr<TEngineCursor> C;
};

TEST_F(SpatialIndex, FollowsTheTableThroughEveryWriteAndRollback)
{
    Add(1, 1, 5, 0, 0, 0, 0);
    Add(2, 2, 7, 4294967295, 4294967295, 4294967295, 4294967295);
    // Made after rows exist: filled from them.
    ASSERT_EQ(Db->SpatialIndexEnsure("T", "", Desc()), nxOK) << LastEngineMessage().toStdString();
    EXPECT_EQ(FromIndex().size(), 2u);
    EXPECT_EQ(FromIndex(), FromTable());

    Add(3, 9, 65535, 1000, 2000, 500, 3000); // corners swapped on X
    Add(4, 143, 0, 2147483647, 2147483648, 2147483649, 2147483650);
    EXPECT_EQ(FromIndex(), FromTable());

    TnxValues r;
    C->SetToBegin();
    ASSERT_EQ(C->Next(), nxOK);
    ASSERT_EQ(C->RecordGet(r, false), nxOK);
    r[2] = TnxValue::Int(6);
    r[5] = TnxValue::Int(123456);
    ASSERT_EQ(C->Modify(r), nxOK);
    EXPECT_EQ(FromIndex(), FromTable());

    C->SetToBegin();
    ASSERT_EQ(C->Next(), nxOK);
    ASSERT_EQ(C->Next(), nxOK);
    ASSERT_EQ(C->Delete(), nxOK);
    EXPECT_EQ(FromIndex().size(), 3u);
    EXPECT_EQ(FromIndex(), FromTable());

    const TRows before = FromTable();
    ASSERT_EQ(Db->TransactionStart(false), nxOK);
    Add(10, 3, 3, 10, 10, 20, 20);
    C->SetToBegin();
    ASSERT_EQ(C->Next(), nxOK);
    ASSERT_EQ(C->Delete(), nxOK);
    EXPECT_EQ(FromIndex(), FromTable());
    ASSERT_EQ(Db->TransactionRollback(), nxOK);
    EXPECT_EQ(FromTable(), before);
    EXPECT_EQ(FromIndex(), before);

    // Asking again keeps what is there; a second connection sees it.
    ASSERT_EQ(Db->SpatialIndexEnsure("T", "", Desc()), nxOK);
    EXPECT_EQ(FromIndex(), before);
    C.reset();
    ASSERT_EQ(Db->TableEmpty("T", ""), nxOK);
    EXPECT_TRUE(FromIndex().empty());
}

TEST_F(SpatialIndex, DeferredForABulkWriteTakesEveryRowInOnePassAndARollbackGivesItBack)
{
    Add(1, 1, 5, 0, 0, 10, 10);
    Add(2, 2, 7, 100, 100, 50, 200);
    ASSERT_EQ(Db->SpatialIndexEnsure("T", "", Desc()), nxOK) << LastEngineMessage().toStdString();
    // Outside a transaction nothing would give the index back.
    EXPECT_EQ(Db->SpatialIndexDefer("T", ""), nxeInvalidParameter);
    EXPECT_EQ(FromIndex(), FromTable());

    ASSERT_EQ(Db->TransactionStart(false), nxOK);
    ASSERT_EQ(Db->SpatialIndexDefer("T", ""), nxOK) << LastEngineMessage().toStdString();
    for (int i = 3; i <= 300; ++i)
        Add(i, i % 4, i % 3, 1000 * i, 700 * i, 1000 * i + 5, 4294967295 - i);
    ASSERT_EQ(Db->SpatialIndexEnsure("T", "", Desc()), nxOK) << LastEngineMessage().toStdString();
    ASSERT_EQ(Db->TransactionCommit(), nxOK);
    EXPECT_EQ(FromIndex().size(), 300u);
    EXPECT_EQ(FromIndex(), FromTable());
    // The index keeps following the rows as before.
    Add(301, 1, 1, 5, 5, 6, 6);
    EXPECT_EQ(FromIndex(), FromTable());

    const TRows before = FromTable();
    ASSERT_EQ(Db->TransactionStart(false), nxOK);
    ASSERT_EQ(Db->SpatialIndexDefer("T", ""), nxOK);
    Add(400, 3, 3, 10, 10, 20, 20);
    ASSERT_EQ(Db->TransactionRollback(), nxOK);
    EXPECT_EQ(FromTable(), before);
    EXPECT_EQ(FromIndex(), before);
    Add(401, 3, 3, 10, 10, 20, 20);
    EXPECT_EQ(FromIndex(), FromTable());
}

// A store whose index keeps the group as the first axis of the tree (the
// form stores were made with before) has it made anew once, on the next
// Ensure, with the same rows; a store opened read-only keeps the old form
// and its conditions still select the same rows.
class SpatialIndexOldForm : public SpatialIndex
{
protected:
    // Puts the index of "T" back into the earlier form through the store file
    // itself (its update trigger only as far as these tests need: they do
    // not modify rows while the old form stands).
    void MakeOldForm()
    {
        C.reset();
        Db.reset();
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open((Dir.path() + u'/' + EngineStoreFileName).toUtf8().constData(), &raw), SQLITE_OK);
        const char* sql =
            "DROP TRIGGER \"nx$s1_ins\"; DROP TRIGGER \"nx$s1_upd\"; DROP TRIGGER \"nx$s1_del\"; "
            "DROP TABLE \"nx$s1\"; "
            "CREATE VIRTUAL TABLE \"nx$s1\" USING rtree_i32(id, g1, g2, x1, x2, y1, y2); "
            "CREATE TRIGGER \"nx$s1_ins\" AFTER INSERT ON \"T\" BEGIN INSERT OR REPLACE INTO \"nx$s1\" VALUES "
            "(NEW.\"nx$rid\", NEW.K * 65536 + NEW.L, NEW.K * 65536 + NEW.L, min(NEW.X1, NEW.X2) - 2147483648, "
            "max(NEW.X1, NEW.X2) - 2147483648, min(NEW.Y1, NEW.Y2) - 2147483648, max(NEW.Y1, NEW.Y2) - 2147483648); END; "
            "CREATE TRIGGER \"nx$s1_upd\" AFTER UPDATE ON \"T\" BEGIN DELETE FROM \"nx$s1\" WHERE id = OLD.\"nx$rid\"; END; "
            "CREATE TRIGGER \"nx$s1_del\" AFTER DELETE ON \"T\" BEGIN DELETE FROM \"nx$s1\" WHERE id = OLD.\"nx$rid\"; END; "
            "INSERT INTO \"nx$s1\" SELECT \"nx$rid\", K * 65536 + L, K * 65536 + L, min(X1, X2) - 2147483648, "
            "max(X1, X2) - 2147483648, min(Y1, Y2) - 2147483648, max(Y1, Y2) - 2147483648 FROM \"T\";";
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(raw);
    }
    // The declaration of the index table as the store keeps it.
    QString IndexSql() { return StoreFileText(Dir.path(), "SELECT sql FROM sqlite_master WHERE name = 'nx$s1'"); }
    // The ids that a condition of the group 1/5 over (X1, Y1)-(X2, Y2) selects.
    std::vector<qint64> Selected(TEngineDatabase& Database, TEngineCursor& Cursor, qint64 X1, qint64 Y1, qint64 X2,
                                 qint64 Y2)
    {
        QString cond;
        EXPECT_EQ(Database.SpatialCondition("T", "", 65536 + 5, 65536 + 5, X1, Y1, X2, Y2, Offset, cond), nxOK);
        quint32 id = 0;
        EXPECT_EQ(Cursor.SwitchToIndex("PK"), nxOK);
        EXPECT_EQ(Cursor.AddFilter(cond, id), nxOK) << LastEngineMessage().toStdString();
        std::vector<qint64> ids;
        TnxValues r;
        Cursor.SetToBegin();
        while (Cursor.Next() == nxOK) {
            EXPECT_EQ(Cursor.RecordGet(r, false), nxOK);
            ids.push_back(r[0].AsInt());
        }
        EXPECT_EQ(Cursor.RemoveFilter(0), nxOK);
        return ids;
    }
    void AddRows()
    {
        Add(1, 1, 5, 100, 100, 200, 200);
        Add(2, 1, 5, 201, 100, 300, 200);
        Add(3, 1, 6, 100, 100, 200, 200);
        Add(4, 2, 5, 150, 150, 160, 160);
        Add(5, 1, 5, 0, 0, 4294967295, 4294967295);
        Add(6, 1, 5, 3000, 3000, 2000, 2000); // corners swapped
    }
};

TEST_F(SpatialIndexOldForm, IsMadeAnewOnceWithTheSameRows)
{
    AddRows();
    ASSERT_EQ(Db->SpatialIndexEnsure("T", "", Desc()), nxOK);
    const TRows rows = FromTable();
    MakeOldForm();
    ASSERT_TRUE(IndexSql().contains("g1, g2")) << IndexSql().toStdString();

    Db = OpenDb(Dir.path());
    C = OpenCursor(*Db, "T");
    EXPECT_EQ(FromIndex(), rows); // the old form still reads
    ASSERT_EQ(Db->SpatialIndexEnsure("T", "", Desc()), nxOK) << LastEngineMessage().toStdString();
    const QString made = IndexSql();
    EXPECT_FALSE(made.contains("g1")) << made.toStdString();
    EXPECT_TRUE(made.contains("+g")) << made.toStdString();
    EXPECT_EQ(FromIndex(), rows);
    EXPECT_EQ(Selected(*Db, *C, 200, 200, 200, 200), (std::vector<qint64>{1, 5}));
    EXPECT_EQ(Selected(*Db, *C, 2500, 2500, 2600, 2600), (std::vector<qint64>{5, 6}));
    // Kept from then on, and kept by every write.
    ASSERT_EQ(Db->SpatialIndexEnsure("T", "", Desc()), nxOK);
    EXPECT_EQ(IndexSql(), made);
    Add(7, 1, 5, 190, 190, 210, 210);
    EXPECT_EQ(FromIndex(), FromTable());
    EXPECT_EQ(Selected(*Db, *C, 200, 200, 200, 200), (std::vector<qint64>{1, 5, 7}));
}

TEST_F(SpatialIndexOldForm, AReadOnlyStoreKeepsTheOldFormAndReadsTheSameRows)
{
    AddRows();
    ASSERT_EQ(Db->SpatialIndexEnsure("T", "", Desc()), nxOK);
    const TRows rows = FromTable();
    MakeOldForm();
    Db = OpenDb(Dir.path(), omReadOnly);
    ASSERT_EQ(Db->CursorOpen("T", "", omReadOnly, smShared, 2000, C), nxOK) << LastEngineMessage().toStdString();
    ASSERT_EQ(Db->SpatialIndexEnsure("T", "", Desc()), nxOK);
    EXPECT_TRUE(IndexSql().contains("g1, g2"));
    EXPECT_EQ(FromIndex(), rows);
    EXPECT_EQ(Selected(*Db, *C, 200, 200, 200, 200), (std::vector<qint64>{1, 5}));
}

// The tree follows an update only where a column its entry is made of
// changed; a store whose update trigger follows every update (as stores
// were made before) has only that trigger replaced, its entries kept.
class SpatialIndexUpdates : public SpatialIndexOldForm
{
protected:
    QString UpdateTriggerSql()
    {
        return StoreFileText(Dir.path(), "SELECT sql FROM sqlite_master WHERE name = 'nx$s1_upd'");
    }
    // Sets column Column of the row Id to Value.
    void Set(qint64 Id, int Column, qint64 Value)
    {
        TnxValues r;
        C->SetToBegin();
        while (C->Next() == nxOK) {
            ASSERT_EQ(C->RecordGet(r, false), nxOK);
            if (r[0].AsInt() == Id) {
                r[Column] = TnxValue::Int(Value);
                ASSERT_EQ(C->Modify(r), nxOK) << LastEngineMessage().toStdString();
                return;
            }
        }
        FAIL() << "no row " << Id;
    }
    void MakeEveryUpdateTrigger()
    {
        C.reset();
        Db.reset();
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open((Dir.path() + u'/' + EngineStoreFileName).toUtf8().constData(), &raw), SQLITE_OK);
        const char* sql =
            "DROP TRIGGER \"nx$s1_upd\"; "
            "CREATE TRIGGER \"nx$s1_upd\" AFTER UPDATE ON \"T\" BEGIN DELETE FROM \"nx$s1\" WHERE id = OLD.\"nx$rid\"; "
            "INSERT OR REPLACE INTO \"nx$s1\" VALUES (NEW.\"nx$rid\", min(NEW.X1, NEW.X2) - 2147483648, "
            "max(NEW.X1, NEW.X2) - 2147483648, min(NEW.Y1, NEW.Y2) - 2147483648, max(NEW.Y1, NEW.Y2) - 2147483648, "
            "NEW.K * 65536 + NEW.L); END;";
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(raw);
        Db = OpenDb(Dir.path());
        C = OpenCursor(*Db, "T");
    }
};

TEST_F(SpatialIndexUpdates, FireOnlyWhenTheEntrysColumnsChange)
{
    AddRows();
    ASSERT_EQ(Db->SpatialIndexEnsure("T", "", Desc()), nxOK);
    const QString trigger = UpdateTriggerSql();
    EXPECT_TRUE(trigger.contains("AFTER UPDATE OF")) << trigger.toStdString();
    EXPECT_TRUE(trigger.contains(" WHEN OLD.")) << trigger.toStdString();
    // Another column alone, then each column the entry is made of.
    Set(2, 0, 22);
    EXPECT_EQ(FromIndex(), FromTable());
    for (int column = 1; column <= 6; ++column) {
        SCOPED_TRACE(column);
        Set(22, column, 7 + column);
        EXPECT_EQ(FromIndex(), FromTable());
    }
    EXPECT_EQ(Selected(*Db, *C, 200, 200, 200, 200), (std::vector<qint64>{1, 5}));
}

TEST_F(SpatialIndexUpdates, AnEveryUpdateTriggerIsReplacedAndTheEntriesKept)
{
    AddRows();
    ASSERT_EQ(Db->SpatialIndexEnsure("T", "", Desc()), nxOK);
    const TRows rows = FromTable();
    MakeEveryUpdateTrigger();
    ASSERT_FALSE(UpdateTriggerSql().contains(" WHEN OLD.")) << UpdateTriggerSql().toStdString();
    const QString index = IndexSql();
    ASSERT_EQ(Db->SpatialIndexEnsure("T", "", Desc()), nxOK) << LastEngineMessage().toStdString();
    EXPECT_TRUE(UpdateTriggerSql().contains(" WHEN OLD.")) << UpdateTriggerSql().toStdString();
    EXPECT_EQ(IndexSql(), index);
    EXPECT_EQ(FromIndex(), rows);
    Set(4, 1, 1); // into the group 1/5
    EXPECT_EQ(FromIndex(), FromTable());
    EXPECT_EQ(Selected(*Db, *C, 155, 155, 155, 155), (std::vector<qint64>{1, 4, 5}));
}

TEST_F(SpatialIndex, RestructureAndDropLeaveNoStaleIndex)
{
    Add(1, 1, 1, 10, 10, 20, 20);
    ASSERT_EQ(Db->SpatialIndexEnsure("T", "", Desc()), nxOK);
    C.reset();
    ASSERT_EQ(Db->TablePack("T", "", {}), nxOK) << LastEngineMessage().toStdString();
    // Made anew by the next Ensure, from the restructured rows.
    ASSERT_EQ(Db->SpatialIndexEnsure("T", "", Desc()), nxOK) << LastEngineMessage().toStdString();
    C = OpenCursor(*Db, "T");
    Add(2, 1, 1, 30, 30, 40, 40);
    EXPECT_EQ(FromIndex().size(), 2u);
    EXPECT_EQ(FromIndex(), FromTable());
}

TEST_F(SpatialIndex, ConditionSelectsExactlyTheMeetingRectanglesOfTheGroups)
{
    ASSERT_EQ(Db->SpatialIndexEnsure("T", "", Desc()), nxOK);
    Add(1, 1, 5, 100, 100, 200, 200);
    Add(2, 1, 5, 201, 100, 300, 200);     // right of the window
    Add(3, 1, 6, 100, 100, 200, 200);     // another level
    Add(4, 1, 5, 150, 150, 150, 150);     // a point inside
    Add(5, 1, 5, 0, 0, 4294967295, 4294967295); // larger than the window
    QString cond;
    ASSERT_EQ(Db->SpatialCondition("T", "", 65536 + 5, 65536 + 5, 200, 200, 200, 200, Offset, cond), nxOK);
    ASSERT_EQ(C->SwitchToIndex("PK"), nxOK);
    quint32 id = 0;
    ASSERT_EQ(C->AddFilter(cond, id), nxOK) << LastEngineMessage().toStdString();
    std::vector<qint64> ids;
    TnxValues r;
    C->SetToBegin();
    while (C->Next() == nxOK) {
        ASSERT_EQ(C->RecordGet(r, false), nxOK);
        ids.push_back(r[0].AsInt());
    }
    EXPECT_EQ(ids, (std::vector<qint64>{1, 5})); // edges count; the point at 150 misses (200,200)
}

// A connection that has not used the index yet filters by it at once: the
// filter runs under the rules of user-written SQL, which refuse the writes
// the index's module prepares when it first connects.
TEST_F(SpatialIndex, AFreshConnectionFiltersByTheIndex)
{
    ASSERT_EQ(Db->SpatialIndexEnsure("T", "", Desc()), nxOK);
    Add(1, 1, 5, 100, 100, 200, 200);
    Add(2, 1, 5, 300, 300, 400, 400);
    C.reset();
    Db.reset();
    std::shared_ptr<TEngineDatabase> fresh = OpenDb(Dir.path());
    std::unique_ptr<TEngineCursor> c = OpenCursor(*fresh, "T");
    QString cond;
    ASSERT_EQ(fresh->SpatialCondition("T", "", 65536 + 5, 65536 + 5, 150, 150, 160, 160, Offset, cond), nxOK);
    quint32 id = 0;
    ASSERT_EQ(c->AddFilter(cond, id), nxOK) << LastEngineMessage().toStdString();
    std::vector<qint64> ids;
    TnxValues r;
    c->SetToBegin();
    while (c->Next() == nxOK) {
        ASSERT_EQ(c->RecordGet(r, false), nxOK);
        ids.push_back(r[0].AsInt());
    }
    EXPECT_EQ(ids, (std::vector<qint64>{1}));
}

// SQL that users write cannot go around the index: a write of an indexed
// table either keeps it or is refused, and a user's trigger may not take the
// engine's names to write its tables.
TEST_F(SpatialIndex, UserSqlNeitherBypassesNorImitatesTheIndexTriggers)
{
    Add(1, 1, 1, 10, 10, 20, 20);
    ASSERT_EQ(Db->SpatialIndexEnsure("T", "", Desc()), nxOK);
    std::unique_ptr<TEngineSqlQuery> q;
    if (TEngineSqlQuery::Prepare(Db, "UPDATE \"T\" SET \"X1\" = 5", 60000, q) == nxOK)
        q->Execute();
    EXPECT_EQ(FromIndex(), FromTable());
    EXPECT_EQ(FromIndex().size(), 1u);
    q.reset();
    const TnxResult r = TEngineSqlQuery::Prepare(
        Db, "CREATE TRIGGER \"nx$s1_x\" AFTER INSERT ON \"T\" BEGIN DELETE FROM \"nx$tables\"; END", 60000, q);
    if (r == nxOK) {
        EXPECT_NE(q->Execute(), nxOK);
    }
    Add(2, 1, 1, 30, 30, 40, 40);
    EXPECT_EQ(FromIndex(), FromTable());
    EXPECT_EQ(FromIndex().size(), 2u);
}

// A cursor's filter is checked as SQL a user wrote: it may read the index
// itself, or a user's view of plain columns, but not the index through a
// user's view (stored code may not use it).
TEST_F(SpatialIndex, FiltersReadTheIndexButNotThroughAUsersView)
{
    Add(1, 1, 1, 10, 10, 20, 20);
    Add(2, 1, 1, 100, 100, 110, 110);
    ASSERT_EQ(Db->SpatialIndexEnsure("T", "", Desc()), nxOK);
    auto ids = [&] {
        std::vector<qint64> out;
        TnxValues r;
        C->SetToBegin();
        while (C->Next() == nxOK) {
            EXPECT_EQ(C->RecordGet(r, false), nxOK);
            out.push_back(r[0].AsInt());
        }
        return out;
    };
    auto run = [&](const QString& Sql) {
        std::unique_ptr<TEngineSqlQuery> q;
        ASSERT_EQ(TEngineSqlQuery::Prepare(Db, Sql, 60000, q), nxOK) << LastEngineMessage().toStdString();
        ASSERT_EQ(q->Execute(), nxOK) << LastEngineMessage().toStdString();
    };
    QString spatial;
    ASSERT_EQ(Db->SpatialCondition("T", "", 65537, 65537, 0, 0, 50, 50, Offset, spatial), nxOK);
    quint32 id = 0;
    ASSERT_EQ(C->AddFilter(spatial, id), nxOK) << LastEngineMessage().toStdString();
    EXPECT_EQ(ids(), std::vector<qint64>{1});
    ASSERT_EQ(C->RemoveFilter(0), nxOK);

    run("CREATE TEMP VIEW \"Far\" AS SELECT \"Id\" FROM \"T\" WHERE \"X1\" > 50");
    ASSERT_EQ(C->AddFilter("\"Id\" IN (SELECT \"Id\" FROM \"Far\")", id), nxOK) << LastEngineMessage().toStdString();
    EXPECT_EQ(ids(), std::vector<qint64>{2});
    ASSERT_EQ(C->RemoveFilter(0), nxOK);

    // User SQL makes no lasting view; one that came into the store from
    // outside is stored code all the same.
    karbo::test::StoreFileExec(Dir.path(), QStringLiteral("CREATE VIEW \"Near\" AS SELECT id FROM \"nx$s1\" "
                                                          "WHERE x1 < -2147483000"));
    EXPECT_NE(C->AddFilter("\"nx$rid\" IN (SELECT id FROM \"Near\")", id), nxOK);
    EXPECT_EQ(ids(), (std::vector<qint64>{1, 2}));
    // The refusal leaves the engine's own writes of the index working.
    Add(3, 1, 1, 30, 30, 40, 40);
    EXPECT_EQ(FromIndex(), FromTable());
}

// An index made over rows that are there already is filled in one pass. The
// tree it gives is sound by SQLite's own check, finds for a window exactly
// what a scan of the rows finds, and keeps following the writes after it,
// for a tree of one leaf, of one full leaf, of two leaves and of three levels.
struct TFillCase
{
    int Rows;
    const char* Name;
};
void PrintTo(const TFillCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SpatialIndexFill : public SpatialIndexOldForm, public ::testing::WithParamInterface<TFillCase>
{
protected:
    struct TRect
    {
        qint64 Id, L, X1, Y1, X2, Y2;
    };
    void AddRect(const TRect& r) { Add(r.Id, 1, r.L, r.X1, r.Y1, r.X2, r.Y2); }
    TRect Random(qint64 Id)
    {
        std::uniform_int_distribution<qint64> at(0, 1000000), size(0, 3000), level(5, 6);
        const qint64 x = at(FRandom), y = at(FRandom);
        // Every seventh with its corners swapped.
        if (Id % 7 == 0)
            return {Id, level(FRandom), x + size(FRandom), y + size(FRandom), x, y};
        return {Id, level(FRandom), x, y, x + size(FRandom), y + size(FRandom)};
    }
    // What a scan finds: the rectangles of level 1/5 that meet the window.
    std::vector<qint64> Scanned(const std::vector<TRect>& Rects, qint64 X1, qint64 Y1, qint64 X2, qint64 Y2)
    {
        std::vector<qint64> ids;
        for (const TRect& r : Rects)
            if (r.L == 5 && std::min(r.X1, r.X2) <= X2 && std::max(r.X1, r.X2) >= X1 && std::min(r.Y1, r.Y2) <= Y2 &&
                std::max(r.Y1, r.Y2) >= Y1)
                ids.push_back(r.Id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    void ExpectSound(const std::vector<TRect>& Rects)
    {
        EXPECT_EQ(StoreFileText(Dir.path(), "SELECT rtreecheck('nx$s1')"), QStringLiteral("ok"));
        EXPECT_EQ(FromIndex(), FromTable());
        std::uniform_int_distribution<qint64> at(0, 1000000), size(0, 60000);
        for (int i = 0; i < 12; ++i) {
            const qint64 x = at(FRandom), y = at(FRandom), x2 = x + size(FRandom), y2 = y + size(FRandom);
            EXPECT_EQ(Selected(*Db, *C, x, y, x2, y2), Scanned(Rects, x, y, x2, y2)) << x << " " << y;
        }
    }
    std::mt19937 FRandom{324};
};

TEST_P(SpatialIndexFill, IsASoundTreeThatFindsWhatAScanFindsAndFollowsTheWritesAfter)
{
    std::vector<TRect> rects;
    ASSERT_EQ(Db->TransactionStart(false), nxOK);
    for (int i = 1; i <= GetParam().Rows; ++i) {
        rects.push_back(Random(i));
        AddRect(rects.back());
    }
    ASSERT_EQ(Db->TransactionCommit(), nxOK);
    ASSERT_EQ(Db->SpatialIndexEnsure("T", "", Desc()), nxOK) << LastEngineMessage().toStdString();
    ExpectSound(rects);

    // Rows added, deleted and moved after the fill.
    for (int i = 0; i < 60; ++i) {
        rects.push_back(Random(GetParam().Rows + 1 + i));
        AddRect(rects.back());
    }
    C->SetToBegin();
    for (int i = 0; i < 30 && C->Next() == nxOK; ++i) {
        TnxValues r;
        ASSERT_EQ(C->RecordGet(r, false), nxOK);
        const qint64 id = r[0].AsInt();
        if (i % 2 == 0) {
            ASSERT_EQ(C->Delete(), nxOK);
            std::erase_if(rects, [&](const TRect& t) { return t.Id == id; });
        } else {
            TRect moved = Random(id);
            r[2] = TnxValue::Int(moved.L);
            r[3] = TnxValue::Int(moved.X1);
            r[4] = TnxValue::Int(moved.Y1);
            r[5] = TnxValue::Int(moved.X2);
            r[6] = TnxValue::Int(moved.Y2);
            ASSERT_EQ(C->Modify(r), nxOK);
            for (TRect& t : rects)
                if (t.Id == id)
                    t = moved;
        }
    }
    ExpectSound(rects);
}

INSTANTIATE_TEST_SUITE_P(Rows, SpatialIndexFill,
                         ::testing::Values(TFillCase{0, "None"}, TFillCase{1, "OneRow"}, TFillCase{51, "OneFullLeaf"},
                                           TFillCase{52, "TwoLeaves"}, TFillCase{2700, "ThreeLevels"}),
                         [](const ::testing::TestParamInfo<TFillCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace spatialindextest
