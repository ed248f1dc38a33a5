// The change times that the store keeps of its tables: a table's time moves
// with every committed write of its rows, by the engine or by any other
// connection to the store file, and a table written after another one always
// has the later time.
#include "EngineTestSupport.h"

#include <QDateTime>
#include <QThread>
#include <functional>

namespace changetimetest {

namespace {

class ChangeTimeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Db = OpenDb(Dir.path());
        ASSERT_TRUE(Db);
        TnxDictionary d;
        d.Fields = {Fld("V", nxtInt32)};
        d.Indexes = {Idx("V", {Key("V")})};
        for (const char* name : {"A", "B"}) {
            ASSERT_EQ(Db->TableBuild(false, name, "", d), nxOK) << LastEngineMessage().toStdString();
            auto c = OpenCursor(*Db, name);
            for (int v : {1, 2, 3}) {
                TnxValues r{TnxValue::Int(v)};
                ASSERT_EQ(c->Insert(r), nxOK);
            }
        }
    }
    // A write of the table that wrote last, within the millisecond of its
    // time, leaves every time as it is (the stamping's rule: a bulk write
    // pays one look-up a row); a case that needs the time to move waits
    // until the clock has passed it.
    static void PastTheMillisecondOf(qint64 Time)
    {
        while (QDateTime::currentMSecsSinceEpoch() <= Time)
            QThread::msleep(1);
    }
    qint64 Time(const QString& table)
    {
        qint64 t = 0;
        EXPECT_EQ(Db->TableChangeTime(table, t), nxOK) << LastEngineMessage().toStdString();
        return t;
    }

    karbo::test::TempDir Dir;
    std::shared_ptr<TEngineDatabase> Db;
};

struct TWriteCase
{
    const char* Name;
    std::function<void(ChangeTimeTest&, TEngineDatabase&, const QString& Folder)> Write;
};
void PrintTo(const TWriteCase& c, std::ostream* os) { *os << c.Name; }

class ChangeTimeWrites : public ChangeTimeTest, public testing::WithParamInterface<TWriteCase>
{
};

// The write of B comes right after that of A, within the same millisecond as
// often as not: B's time is still the later one, and A's stays.
TEST_P(ChangeTimeWrites, AWriteMakesTheTableTheLatestWritten)
{
    {
        auto c = OpenCursor(*Db, "A");
        TnxValues r{TnxValue::Int(9)};
        ASSERT_EQ(c->Insert(r), nxOK);
    }
    const qint64 a = Time("A");
    GetParam().Write(*this, *Db, Dir.path());
    EXPECT_GT(Time("B"), a);
    EXPECT_EQ(Time("A"), a);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ChangeTimeWrites,
    testing::Values(
        TWriteCase{"CursorInsert",
                   [](ChangeTimeTest&, TEngineDatabase& db, const QString&) {
                       auto c = OpenCursor(db, "B");
                       TnxValues r{TnxValue::Int(7)};
                       ASSERT_EQ(c->Insert(r), nxOK);
                   }},
        TWriteCase{"CursorDelete",
                   [](ChangeTimeTest&, TEngineDatabase& db, const QString&) {
                       auto c = OpenCursor(db, "B");
                       c->SetToBegin();
                       ASSERT_EQ(c->Next(), nxOK);
                       ASSERT_EQ(c->Delete(), nxOK);
                   }},
        TWriteCase{"TableEmpty",
                   [](ChangeTimeTest&, TEngineDatabase& db, const QString&) {
                       ASSERT_EQ(db.TableEmpty("B", ""), nxOK);
                   }},
        TWriteCase{"OtherConnectionUpdate",
                   [](ChangeTimeTest&, TEngineDatabase&, const QString& folder) {
                       ASSERT_TRUE(StoreFileExec(folder, "UPDATE \"B\" SET \"V\" = \"V\" + 10 WHERE \"V\" = 2"));
                   }},
        TWriteCase{"OtherConnectionInsert",
                   [](ChangeTimeTest&, TEngineDatabase&, const QString& folder) {
                       ASSERT_TRUE(StoreFileExec(folder, "INSERT INTO \"B\" (\"V\") VALUES (44)"));
                   }},
        TWriteCase{"OtherConnectionDeleteAll",
                   [](ChangeTimeTest&, TEngineDatabase&, const QString& folder) {
                       ASSERT_TRUE(StoreFileExec(folder, "DELETE FROM \"B\""));
                   }}),
    [](const testing::TestParamInfo<TWriteCase>& i) { return std::string(i.param.Name); });

TEST_F(ChangeTimeTest, ANewTableAnswersItsCreationTime)
{
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    TnxDictionary d;
    d.Fields = {Fld("V", nxtInt32)};
    ASSERT_EQ(Db->TableBuild(false, "C", "", d), nxOK);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    const qint64 c = Time("C");
    // The store's clock and the process's are the same clock; the time may
    // stand a few milliseconds ahead where writes of other tables came fast.
    EXPECT_GE(c, before);
    EXPECT_LE(c, after + 50);
    EXPECT_GT(c, Time("B"));
}

TEST_F(ChangeTimeTest, AWriteThatIsRolledBackLeavesTheTime)
{
    const qint64 b = Time("B");
    ASSERT_EQ(Db->TransactionStart(false), nxOK);
    {
        auto c = OpenCursor(*Db, "B");
        TnxValues r{TnxValue::Int(5)};
        ASSERT_EQ(c->Insert(r), nxOK);
    }
    ASSERT_EQ(Db->TransactionRollback(), nxOK);
    EXPECT_EQ(Time("B"), b);
}

TEST_F(ChangeTimeTest, ATableThatIsOnlyReadKeepsItsTime)
{
    const qint64 b = Time("B");
    auto c = OpenCursor(*Db, "B");
    c->SetToBegin();
    while (c->Next() == nxOK) {
    }
    EXPECT_EQ(Time("B"), b);
    EXPECT_EQ(Time("B"), b);
}

TEST_F(ChangeTimeTest, AStoreFromBeforeTheTimesGetsThemAtTheNextOpen)
{
    Db.reset();
    ASSERT_TRUE(StoreFileExec(Dir.path(), "DROP TABLE nx$changes; DROP TRIGGER \"nx$c1_I\"; DROP TRIGGER \"nx$c1_U\";"
                                    " DROP TRIGGER \"nx$c1_D\";"));
    Db = OpenDb(Dir.path());
    ASSERT_TRUE(Db);
    const qint64 a = Time("A");
    EXPECT_GT(a, 0);
    ASSERT_TRUE(StoreFileExec(Dir.path(), "INSERT INTO \"A\" (\"V\") VALUES (8)"));
    EXPECT_GT(Time("A"), a);
}

TEST_F(ChangeTimeTest, ADroppedTableHasNoTime)
{
    ASSERT_EQ(Db->TableDelete("B", ""), nxOK);
    qint64 t = 5;
    EXPECT_NE(Db->TableChangeTime("B", t), nxOK);
    EXPECT_EQ(t, 0);
}

// The store's own description of its tables, indexes and triggers.
QStringList Schema(const QString& folder)
{
    QStringList out;
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2((folder + u'/' + EngineStoreFileName).toUtf8().constData(), &raw, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(raw, "SELECT type || ' ' || name || ' ' || coalesce(sql, '') FROM sqlite_master "
                                    "ORDER BY type, name", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(raw);
    return out;
}

// A bulk write with the stamping held: its rows stamp nothing, the restore
// stamps the table once as the latest written, and the store's description
// is what it was, so that the stamping goes on for every later write.
TEST_F(ChangeTimeTest, AHeldStampingStampsTheTableOnceAtTheRestoreAndComesBackAsItWas)
{
    const QStringList schema = Schema(Dir.path());
    ASSERT_TRUE(schema.join(u'\n').contains(u"nx$c2_I"));
    const qint64 a = Time("A");
    const qint64 b = Time("B");
    PastTheMillisecondOf(b);
    ASSERT_EQ(Db->TransactionStart(false), nxOK);
    bool deferred = false;
    ASSERT_EQ(Db->ChangeTimeDefer("B", "", deferred), nxOK) << LastEngineMessage().toStdString();
    EXPECT_TRUE(deferred);
    {
        auto c = OpenCursor(*Db, "B");
        for (int v = 10; v < 20; ++v) {
            TnxValues r{TnxValue::Int(v)};
            ASSERT_EQ(c->Insert(r), nxOK);
        }
    }
    EXPECT_EQ(Time("B"), b);
    ASSERT_EQ(Db->ChangeTimeRestore("B", ""), nxOK) << LastEngineMessage().toStdString();
    const qint64 restored = Time("B");
    EXPECT_GT(restored, b);
    EXPECT_GT(restored, a);
    ASSERT_EQ(Db->TransactionCommit(), nxOK);
    EXPECT_EQ(Time("A"), a);
    EXPECT_EQ(Schema(Dir.path()), schema);
    // The other program's write comes in a later millisecond.
    PastTheMillisecondOf(restored);
    ASSERT_TRUE(StoreFileExec(Dir.path(), "INSERT INTO \"B\" (\"V\") VALUES (44)"));
    EXPECT_GT(Time("B"), restored);
}

// A cursor that wrote and read before the stamping was held goes on with the
// statements it had: they stamp nothing while it is held, its read left
// halfway goes on where it was, and after the restore its writes stamp
// again.
TEST_F(ChangeTimeTest, StatementsMadeBeforeTheStampingWasHeldStampNothingWhileItIs)
{
    auto writer = OpenCursor(*Db, "B");
    TnxValues first{TnxValue::Int(5)};
    ASSERT_EQ(writer->Insert(first), nxOK);
    auto reader = OpenCursor(*Db, "B");
    reader->SetToBegin();
    ASSERT_EQ(reader->Next(), nxOK);
    TnxValues row;
    ASSERT_EQ(reader->RecordGet(row, false), nxOK);
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0].AsInt(), 1);
    const qint64 b = Time("B");
    PastTheMillisecondOf(b);
    ASSERT_EQ(Db->TransactionStart(false), nxOK);
    bool deferred = false;
    ASSERT_EQ(Db->ChangeTimeDefer("B", "", deferred), nxOK) << LastEngineMessage().toStdString();
    ASSERT_TRUE(deferred);
    for (int v = 30; v < 33; ++v) {
        TnxValues r{TnxValue::Int(v)};
        ASSERT_EQ(writer->Insert(r), nxOK) << LastEngineMessage().toStdString();
    }
    EXPECT_EQ(Time("B"), b);
    ASSERT_EQ(reader->Next(), nxOK) << LastEngineMessage().toStdString();
    ASSERT_EQ(reader->RecordGet(row, false), nxOK);
    EXPECT_EQ(row[0].AsInt(), 2);
    ASSERT_EQ(Db->ChangeTimeRestore("B", ""), nxOK) << LastEngineMessage().toStdString();
    ASSERT_EQ(Db->TransactionCommit(), nxOK);
    const qint64 restored = Time("B");
    EXPECT_GT(restored, b);
    PastTheMillisecondOf(restored);
    TnxValues later{TnxValue::Int(40)};
    ASSERT_EQ(writer->Insert(later), nxOK);
    EXPECT_GT(Time("B"), restored);
}

TEST_F(ChangeTimeTest, ARollbackGivesAHeldStampingBack)
{
    const QStringList schema = Schema(Dir.path());
    const qint64 b = Time("B");
    ASSERT_EQ(Db->TransactionStart(false), nxOK);
    bool deferred = false;
    ASSERT_EQ(Db->ChangeTimeDefer("B", "", deferred), nxOK);
    ASSERT_TRUE(deferred);
    ASSERT_EQ(Db->TransactionRollback(), nxOK);
    EXPECT_EQ(Schema(Dir.path()), schema);
    EXPECT_EQ(Time("B"), b);
    PastTheMillisecondOf(b);
    ASSERT_TRUE(StoreFileExec(Dir.path(), "DELETE FROM \"B\" WHERE \"V\" = 1"));
    EXPECT_GT(Time("B"), b);
}

// Outside a transaction nothing is held: a write there would stamp nothing
// and no rollback would give the stamping back.
TEST_F(ChangeTimeTest, OutsideATransactionTheStampingIsNotHeld)
{
    const QStringList schema = Schema(Dir.path());
    bool deferred = true;
    EXPECT_NE(Db->ChangeTimeDefer("B", "", deferred), nxOK);
    EXPECT_FALSE(deferred);
    EXPECT_EQ(Schema(Dir.path()), schema);
}

// A store attached for reading has tables of the same numbers, so triggers
// of the same names: holding and restoring the stamping of a table of the
// store leaves the attached store's alone.
TEST_F(ChangeTimeTest, HoldingTheStampingLeavesAnAttachedStoreAlone)
{
    karbo::test::TempDir otherDir;
    auto other = OpenDb(otherDir.path());
    ASSERT_TRUE(other);
    TnxDictionary d;
    d.Fields = {Fld("V", nxtInt32)};
    ASSERT_EQ(other->TableBuild(false, "X", "", d), nxOK);
    const QStringList otherSchema = Schema(otherDir.path());
    ASSERT_TRUE(otherSchema.join(u'\n').contains(u"nx$c1_I"));
    ASSERT_EQ(Db->AttachForReading("Other", *other), nxOK) << LastEngineMessage().toStdString();
    const QStringList schema = Schema(Dir.path());
    ASSERT_EQ(Db->TransactionStart(false), nxOK);
    bool deferred = false;
    ASSERT_EQ(Db->ChangeTimeDefer("A", "", deferred), nxOK) << LastEngineMessage().toStdString();
    ASSERT_TRUE(deferred);
    ASSERT_EQ(Db->ChangeTimeRestore("A", ""), nxOK) << LastEngineMessage().toStdString();
    ASSERT_EQ(Db->TransactionCommit(), nxOK);
    EXPECT_EQ(Schema(Dir.path()), schema);
    EXPECT_EQ(Schema(otherDir.path()), otherSchema);
}

} // namespace

} // namespace changetimetest
