// A transaction that writes many rows of a table holds the table's
// change-time stamping until it commits and stamps the table once then. What
// the store holds afterwards must be what the row-by-row stamping leaves: the
// same rows, the same description of the store (its triggers among it), the
// same tables marked changed, the same answers of each write; and another
// program writing the store afterwards still moves the table's time.
#include "EngineTestSupport.h"
#include "platform/engine/SqlQuery.h"

#include <QDateTime>
#include <QThread>
#include <functional>
#include <map>
#include <set>

namespace heldstampingtest {

namespace {

constexpr int Rows = 300;

// Every row of Sql's answer as text, blobs in hex and NULL told apart.
QStringList RawRows(const QString& folder, const QString& sql)
{
    QStringList out;
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2((folder + u'/' + EngineStoreFileName).toUtf8().constData(), &raw, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                QStringList cells;
                for (int i = 0; i < sqlite3_column_count(st); ++i)
                    switch (sqlite3_column_type(st, i)) {
                    case SQLITE_NULL:
                        cells << QStringLiteral("NULL");
                        break;
                    case SQLITE_BLOB:
                        cells << QStringLiteral("x'%1'").arg(QString::fromLatin1(
                                     QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                                sqlite3_column_bytes(st, i))
                                         .toHex()));
                        break;
                    default:
                        cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                    }
                out << cells.join(u'|');
            }
        else
            ADD_FAILURE() << sqlite3_errmsg(raw);
        sqlite3_finalize(st);
    }
    sqlite3_close(raw);
    return out;
}

// What a scenario leaves in the store, past its change times.
struct TStored
{
    QStringList Schema;
    std::map<QString, QStringList> Tables;
    std::vector<int> Answers;
    std::set<qint64> Moved; // the table numbers whose time moved
};

// The tables T (K unique, V, S text, B blob) and O (K, V), Rows records each.
class TScene
{
public:
    explicit TScene(int HoldFrom) : FHoldFrom(HoldFrom) {}
    ~TScene() { TEngineDatabase::StampOnceFromRows = FSaved; }

    void Build()
    {
        Db = OpenDb(Dir.path());
        ASSERT_TRUE(Db);
        TnxDictionary t;
        t.Fields = {Fld("K", nxtInt32), Fld("V", nxtInt32), Fld("S", nxtWideString, 20), Fld("B", nxtBlob)};
        t.Indexes = {Idx("ByK", {Key("K")}, true)};
        ASSERT_EQ(Db->TableBuild(false, "T", "", t), nxOK) << LastEngineMessage().toStdString();
        TnxDictionary o;
        o.Fields = {Fld("K", nxtInt32), Fld("V", nxtInt32)};
        ASSERT_EQ(Db->TableBuild(false, "O", "", o), nxOK) << LastEngineMessage().toStdString();
        ASSERT_EQ(Db->TransactionStart(false), nxOK);
        {
            auto ct = OpenCursor(*Db, "T");
            auto co = OpenCursor(*Db, "O");
            for (int k = 1; k <= Rows; ++k) {
                TnxValues r{TnxValue::Int(k), TnxValue::Int(0), TnxValue::Text(QStringLiteral("řádek")),
                            TnxValue::Bytes(QByteArray(1, char(k)))};
                ASSERT_EQ(ct->Insert(r), nxOK);
            }
            for (int k = 1; k <= Rows; ++k) {
                TnxValues s{TnxValue::Int(k), TnxValue::Int(0)};
                ASSERT_EQ(co->Insert(s), nxOK);
            }
        }
        ASSERT_EQ(Db->TransactionCommit(), nxOK);
        FTimes = Times();
        // The scene's writes come in a later millisecond than the latest
        // time: each table's first write moves its time.
        while (QDateTime::currentMSecsSinceEpoch() <= FTimes.at(0))
            QThread::msleep(1);
        FSaved = TEngineDatabase::StampOnceFromRows;
        TEngineDatabase::StampOnceFromRows = FHoldFrom;
    }

    // Each row of the table visited in order of K, the cursor on it.
    void Each(const QString& Table, const std::function<void(TEngineCursor&, TnxValues&)>& Visit)
    {
        auto c = OpenCursor(*Db, Table);
        c->SetToBegin();
        TnxValues rec;
        while (c->Next() == nxOK) {
            ASSERT_EQ(c->RecordGet(rec, true), nxOK);
            Visit(*c, rec);
        }
    }
    void Answer(TnxResult R) { Answers.push_back(int(R)); }

    std::map<qint64, qint64> Times()
    {
        std::map<qint64, qint64> out;
        for (const QString& row : RawRows(Dir.path(), QStringLiteral("SELECT table_id, changed FROM nx$changes")))
            out[row.section(u'|', 0, 0).toLongLong()] = row.section(u'|', 1, 1).toLongLong();
        return out;
    }

    TStored Stored()
    {
        TStored s;
        s.Schema = RawRows(Dir.path(), QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
        for (const QString& name : RawRows(
                 Dir.path(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                            "'nx$%' ORDER BY name")))
            s.Tables[name] = RawRows(Dir.path(), QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(name));
        s.Answers = Answers;
        const std::map<qint64, qint64> now = Times();
        std::set<qint64> seen;
        for (const auto& [id, time] : now) {
            const auto before = FTimes.find(id);
            if (id > 0 && (before == FTimes.end() || before->second != time)) {
                s.Moved.insert(id);
                EXPECT_TRUE(before == FTimes.end() || time > before->second) << "table " << id;
            }
            // Two tables never share a time, and row 0 holds the latest.
            if (id > 0) {
                EXPECT_TRUE(seen.insert(time).second) << "table " << id;
                EXPECT_LE(time, now.at(0));
            }
        }
        return s;
    }

    // Another program writes one row of every data table later: each
    // table's time moves.
    void OthersWrite()
    {
        const std::map<qint64, qint64> before = Times();
        while (QDateTime::currentMSecsSinceEpoch() <= before.at(0))
            QThread::msleep(1);
        const QStringList tables = RawRows(
            Dir.path(), QStringLiteral("SELECT t.id, t.name FROM nx$tables t JOIN sqlite_master m ON m.name = t.name "
                                       "AND m.type = 'table'"));
        for (const QString& row : tables) {
            const QByteArray sql =
                QStringLiteral("UPDATE \"%1\" SET V = V + 1000 WHERE K = 5").arg(row.section(u'|', 1)).toUtf8();
            ASSERT_TRUE(StoreFileExec(Dir.path(), sql.constData()));
            const std::map<qint64, qint64> after = Times();
            EXPECT_GT(after.at(row.section(u'|', 0, 0).toLongLong()), before.at(0)) << row.toStdString();
        }
    }

    karbo::test::TempDir Dir;
    std::shared_ptr<TEngineDatabase> Db;
    std::vector<int> Answers;

private:
    int FHoldFrom;
    int FSaved = TEngineDatabase::StampOnceFromRows;
    std::map<qint64, qint64> FTimes;
};

QVector<bool> Only(std::initializer_list<int> Fields, int Count)
{
    QVector<bool> w(Count, false);
    for (int f : Fields)
        w[f] = true;
    return w;
}

struct THeldCase
{
    const char* Name;
    int HoldFrom; // the rows after which the new path holds the stamping
    std::function<void(TScene&)> Run;
};

void PrintTo(const THeldCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

void ModifyAll(TScene& S, const QString& Table, int Value)
{
    S.Each(Table, [&](TEngineCursor& c, TnxValues& r) {
        r[1] = TnxValue::Int(Value);
        S.Answer(c.Modify(r, Only({1}, int(r.size()))));
    });
}

const THeldCase HeldCases[] = {
    {"EveryRowModified", 2,
     [](TScene& S) {
         ASSERT_EQ(S.Db->TransactionStart(false), nxOK);
         ModifyAll(S, "T", 7);
         ASSERT_EQ(S.Db->TransactionCommit(), nxOK);
     }},
    // A write the unique index refuses midway; the rest goes on.
    {"AFailingWriteMidway", 2,
     [](TScene& S) {
         ASSERT_EQ(S.Db->TransactionStart(false), nxOK);
         S.Each("T", [&](TEngineCursor& c, TnxValues& r) {
             if (r[0].AsInt() == 150)
                 r[0] = TnxValue::Int(1);
             r[1] = TnxValue::Int(8);
             S.Answer(c.Modify(r));
         });
         ASSERT_EQ(S.Db->TransactionCommit(), nxOK);
     }},
    // Rows changed and one deleted by another program before the run, which
    // writes every record by its key.
    {"RowsChangedByAnotherProgram", 2,
     [](TScene& S) {
         ASSERT_TRUE(StoreFileExec(S.Dir.path(), "UPDATE \"T\" SET V = V + 100 WHERE K % 3 = 0; DELETE FROM \"T\" WHERE K = 10"));
         ASSERT_EQ(S.Db->TransactionStart(false), nxOK);
         {
             auto c = OpenCursor(*S.Db, "T");
             ASSERT_EQ(c->SwitchToIndex("ByK"), nxOK);
             for (int k = 1; k <= Rows; ++k)
                 S.Answer(c->ModifyByKey({TnxValue::Int(k), {}, {}, {}},
                                         {TnxValue::Int(k), TnxValue::Int(9), {}, {}}, Only({1}, 4)));
         }
         ASSERT_EQ(S.Db->TransactionCommit(), nxOK);
     }},
    {"NullsAndBlobs", 2,
     [](TScene& S) {
         ASSERT_EQ(S.Db->TransactionStart(false), nxOK);
         S.Each("T", [&](TEngineCursor& c, TnxValues& r) {
             const qint64 k = r[0].AsInt();
             r[2] = k % 2 ? TnxValue::Text(QStringLiteral("žluťoučký %1").arg(k)) : TnxValue();
             r[3] = k % 3 == 0   ? TnxValue::Bytes(QByteArray("a\0b", 3))
                    : k % 3 == 1 ? TnxValue()
                                 : TnxValue::Bytes(QByteArray(300, char(k)));
             S.Answer(c.Modify(r, Only({2, 3}, int(r.size()))));
         });
         ASSERT_EQ(S.Db->TransactionCommit(), nxOK);
     }},
    {"InsertsAndDeletes", 2,
     [](TScene& S) {
         ASSERT_EQ(S.Db->TransactionStart(false), nxOK);
         {
             auto c = OpenCursor(*S.Db, "T");
             std::vector<TnxValues> batch;
             for (int k = 1001; k <= 1200; ++k)
                 batch.push_back({TnxValue::Int(k), TnxValue::Int(k), TnxValue::Text(QStringLiteral("nový")), {}});
             S.Answer(c->InsertBatch(batch));
         }
         S.Each("T", [&](TEngineCursor& c, TnxValues& r) {
             if (r[0].AsInt() % 4 == 0)
                 S.Answer(c.Delete());
         });
         ASSERT_EQ(S.Db->TransactionCommit(), nxOK);
     }},
    {"RolledBack", 2,
     [](TScene& S) {
         ASSERT_EQ(S.Db->TransactionStart(false), nxOK);
         ModifyAll(S, "T", 3);
         ASSERT_EQ(S.Db->TransactionRollback(), nxOK);
     }},
    // The hold is made inside a save point that is then rolled back: the
    // stamping comes back with it, and the writes after it are stamped.
    {"ASavePointRolledBackOverTheHold", 20,
     [](TScene& S) {
         ASSERT_EQ(S.Db->TransactionStart(false), nxOK);
         int n = 0;
         S.Each("O", [&](TEngineCursor& c, TnxValues& r) {
             if (++n <= 5) {
                 r[1] = TnxValue::Int(1);
                 S.Answer(c.Modify(r));
             }
         });
         ASSERT_EQ(S.Db->TransactionStart(false), nxOK);
         ModifyAll(S, "T", 4);
         ASSERT_EQ(S.Db->TransactionRollback(), nxOK);
         n = 0;
         S.Each("T", [&](TEngineCursor& c, TnxValues& r) {
             if (++n <= 5) {
                 r[1] = TnxValue::Int(5);
                 S.Answer(c.Modify(r));
             }
         });
         ASSERT_EQ(S.Db->TransactionCommit(), nxOK);
     }},
    // A hold made in a save point that is kept belongs to the transaction.
    {"ASavePointKeptOverTheHold", 20,
     [](TScene& S) {
         ASSERT_EQ(S.Db->TransactionStart(false), nxOK);
         ASSERT_EQ(S.Db->TransactionStart(false), nxOK);
         ModifyAll(S, "T", 6);
         ASSERT_EQ(S.Db->TransactionCommit(), nxOK);
         ASSERT_EQ(S.Db->TransactionStart(false), nxOK);
         ModifyAll(S, "O", 6);
         ASSERT_EQ(S.Db->TransactionRollback(), nxOK);
         ASSERT_EQ(S.Db->TransactionCommit(), nxOK);
     }},
    {"TheTableRenamedAfterwards", 2,
     [](TScene& S) {
         ASSERT_EQ(S.Db->TransactionStart(false), nxOK);
         ModifyAll(S, "T", 2);
         S.Answer(S.Db->TableRename("T", "U", ""));
         ASSERT_EQ(S.Db->TransactionCommit(), nxOK);
     }},
    {"TheTableDroppedAfterwards", 2,
     [](TScene& S) {
         ASSERT_EQ(S.Db->TransactionStart(false), nxOK);
         ModifyAll(S, "O", 2);
         ModifyAll(S, "T", 2);
         S.Answer(S.Db->TableDelete("O", ""));
         ASSERT_EQ(S.Db->TransactionCommit(), nxOK);
     }},
    {"TwoTablesInTurn", 2,
     [](TScene& S) {
         ASSERT_EQ(S.Db->TransactionStart(false), nxOK);
         {
             auto t = OpenCursor(*S.Db, "T");
             auto o = OpenCursor(*S.Db, "O");
             ASSERT_EQ(t->SwitchToIndex("ByK"), nxOK);
             for (int k = 1; k <= Rows; ++k) {
                 S.Answer(t->ModifyByKey({TnxValue::Int(k), {}, {}, {}}, {TnxValue::Int(k), TnxValue::Int(k), {}, {}},
                                         Only({1}, 4)));
                 o->SetToBegin();
                 if (o->Next() == nxOK)
                     S.Answer(o->Modify({TnxValue::Int(1), TnxValue::Int(k)}));
             }
         }
         ASSERT_EQ(S.Db->TransactionCommit(), nxOK);
     }},
    // Writes outside a transaction hold nothing: each is its own.
    {"WritesOutsideATransaction", 2, [](TScene& S) { ModifyAll(S, "T", 1); }},
};

class HeldStamping : public testing::TestWithParam<THeldCase>
{
};

TStored RunScene(const THeldCase& Case, int HoldFrom)
{
    TScene scene(HoldFrom);
    scene.Build();
    Case.Run(scene);
    TStored stored = scene.Stored();
    scene.OthersWrite();
    return stored;
}

TEST_P(HeldStamping, LeavesTheStoreAsTheStampingRowByRowDoes)
{
    const TStored rowByRow = RunScene(GetParam(), 0);
    const TStored held = RunScene(GetParam(), GetParam().HoldFrom);
    EXPECT_EQ(held.Answers, rowByRow.Answers);
    EXPECT_EQ(held.Schema, rowByRow.Schema);
    EXPECT_EQ(held.Tables, rowByRow.Tables);
    EXPECT_EQ(held.Moved, rowByRow.Moved);
    EXPECT_FALSE(rowByRow.Answers.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldStamping, testing::ValuesIn(HeldCases),
                         [](const testing::TestParamInfo<THeldCase>& i) { return std::string(i.param.Name); });

// The stamping triggers of table Id as the engine's own connection sees them.
int StampingTriggers(const std::shared_ptr<TEngineDatabase>& Db, qint64 Id)
{
    std::unique_ptr<TEngineSqlQuery> q;
    const QString sql =
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name IN ('nx$c%1_I', "
                       "'nx$c%1_U', 'nx$c%1_D')")
            .arg(Id);
    if (TEngineSqlQuery::Prepare(Db, sql, 5000, q) != nxOK || q->Execute() != nxOK || q->Next() != nxOK) {
        ADD_FAILURE() << LastEngineMessage().toStdString();
        return -1;
    }
    TnxValues r;
    q->RecordGet(r);
    return r.isEmpty() ? -1 : int(r[0].AsInt());
}

qint64 TableId(const QString& Folder, const char* Name)
{
    const QStringList ids =
        RawRows(Folder, QStringLiteral("SELECT id FROM nx$tables WHERE name = '%1'").arg(QLatin1String(Name)));
    return ids.isEmpty() ? -1 : ids.first().toLongLong();
}

// A bulk write of the default size runs without the stamping, which is there
// again at the commit; a write of a few rows keeps it.
TEST(HeldStampingRun, ABulkWriteHoldsTheStampingUntilTheCommitAndAFewRowsDoNot)
{
    TScene scene(TEngineDatabase::StampOnceFromRows);
    scene.Build();
    const qint64 t = TableId(scene.Dir.path(), "T");
    ASSERT_GT(t, 0);
    ASSERT_EQ(StampingTriggers(scene.Db, t), 3);
    ASSERT_EQ(scene.Db->TransactionStart(false), nxOK);
    int n = 0;
    scene.Each("T", [&](TEngineCursor& c, TnxValues& r) {
        r[1] = TnxValue::Int(11);
        ASSERT_EQ(c.Modify(r), nxOK);
        if (++n == 5) {
            EXPECT_EQ(StampingTriggers(scene.Db, t), 3);
        }
    });
    ASSERT_GT(Rows, TEngineDatabase::StampOnceFromRows);
    EXPECT_EQ(StampingTriggers(scene.Db, t), 0);
    const qint64 before = scene.Times().at(t);
    // Asked inside the transaction, the time is that of its writes.
    qint64 inside = 0;
    ASSERT_EQ(scene.Db->TableChangeTime("T", inside), nxOK);
    EXPECT_GT(inside, before);
    EXPECT_EQ(StampingTriggers(scene.Db, t), 3);
    ASSERT_EQ(scene.Db->TransactionCommit(), nxOK);
    EXPECT_EQ(StampingTriggers(scene.Db, t), 3);
    EXPECT_GE(scene.Times().at(t), inside);
}

} // namespace

} // namespace heldstampingtest
