// Read snapshots and the records a cursor reads ahead while the store holds
// still: every move and read answers as it would without them, the changes
// of others show from the next snapshot on, the connection's own writes at
// once, and a write inside a snapshot never trips over its older state.
#include "EngineTestSupport.h"

#include <QThread>
#include <functional>

namespace readsnapshottest {

namespace {

constexpr int Rows = 300;

TnxDictionary NumNameDict()
{
    TnxDictionary d;
    d.Fields = {Fld("Num", nxtInt32), Fld("Name", nxtWideString, 20)};
    d.Indexes = {Idx("ByNum", {Key("Num")}), Idx("ByName", {Key("Name", true)})};
    return d;
}

// Runs F on a connection of its own, in another thread, as another user would.
void OnOtherConnection(const QString& folder, const std::function<void(TEngineDatabase&)>& f)
{
    std::unique_ptr<QThread> t(QThread::create([&] {
        std::shared_ptr<TEngineDatabase> other;
        if (TEngineDatabase::Open(nullptr, akPath, folder, omReadWrite, 2000, other) != nxOK) {
            ADD_FAILURE() << LastEngineMessage().toStdString();
            return;
        }
        f(*other);
    }));
    t->start();
    t->wait();
}

// The record of Num in Table through Db's own cursor on index ByNum.
std::unique_ptr<TEngineCursor> CursorOn(TEngineDatabase& db, const QString& table, int num)
{
    auto c = OpenCursor(db, table);
    EXPECT_EQ(c->SwitchToIndex("ByNum"), nxOK);
    TnxValues key{TnxValue::Int(num), TnxValue()}, rec;
    EXPECT_EQ(c->FindKey(key, 1, rec, false), nxOK) << "Num " << num;
    return c;
}

void Rename(TEngineDatabase& db, const QString& table, int num, const QString& name)
{
    auto c = CursorOn(db, table, num);
    TnxValues rec{TnxValue::Int(num), TnxValue::Text(name)};
    EXPECT_EQ(c->Modify(rec), nxOK) << LastEngineMessage().toStdString();
}

void Remove(TEngineDatabase& db, const QString& table, int num)
{
    auto c = CursorOn(db, table, num);
    EXPECT_EQ(c->Delete(), nxOK) << LastEngineMessage().toStdString();
}

class ReadSnapshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = OpenDb(dir.path());
        ASSERT_EQ(db->TableBuild(false, "T", "", NumNameDict()), nxOK) << LastEngineMessage().toStdString();
        auto c = OpenCursor(*db, "T");
        std::vector<TnxValues> recs;
        for (int i = 1; i <= Rows; ++i)
            // Names repeat and some are missing, so that index ByName has ties and NULLs.
            recs.push_back({TnxValue::Int(i), i % 11 == 0 ? TnxValue() : TnxValue::Text(QStringLiteral("n%1").arg(i % 37))});
        ASSERT_EQ(c->InsertBatch(recs), nxOK) << LastEngineMessage().toStdString();
        cur = OpenCursor(*db, "T");
        ASSERT_EQ(cur->SwitchToIndex("ByNum"), nxOK);
    }
    // The Num and Name of the record the cursor stands on.
    static QString Current(TEngineCursor& c)
    {
        TnxValues r;
        if (TnxResult e = c.RecordGet(r, false))
            return QStringLiteral("error %1").arg(e);
        return QStringLiteral("%1 %2").arg(r[0].AsInt()).arg(r[1].IsNull() ? QStringLiteral("-") : r[1].AsText());
    }
    QString StepAndRead(bool forward)
    {
        const TnxResult r = forward ? cur->Next() : cur->Prior();
        return r == nxOK ? Current(*cur) : QStringLiteral("end %1").arg(r);
    }
    karbo::test::TempDir dir;
    std::shared_ptr<TEngineDatabase> db;
    std::unique_ptr<TEngineCursor> cur;
};

// A walk: how the cursor is set up and which moves it makes; every answer is
// written down, once inside a snapshot and once without one.
struct TWalkCase
{
    const char* Name;
    const char* Index;
    bool Range;       // Num from 50 to 180
    const char* Filter;
    std::vector<int> Moves; // n > 0: n steps forward, n < 0: -n steps back
    bool FromEnd = false;
    bool Bookmarks = false; // then every seventh record met again by its bookmark
};

void PrintTo(const TWalkCase& c, std::ostream* os) { *os << c.Name; }

class ReadSnapshotWalkTest : public ReadSnapshotTest, public ::testing::WithParamInterface<TWalkCase>
{
protected:
    // The cursor's index, range, filter and starting end.
    void SetUpCursor()
    {
        const TWalkCase& w = GetParam();
        EXPECT_EQ(cur->SwitchToIndex(QString::fromLatin1(w.Index)), nxOK);
        if (w.Range) {
            TnxValues lo{TnxValue::Int(50), TnxValue()}, hi{TnxValue::Int(180), TnxValue()};
            EXPECT_EQ(cur->SetRange(&lo, 1, &hi, 1), nxOK);
        }
        if (w.Filter) {
            quint32 id = 0;
            EXPECT_EQ(cur->AddFilter(QString::fromUtf8(w.Filter), id), nxOK) << LastEngineMessage().toStdString();
        }
        if (w.FromEnd)
            cur->SetToEnd();
        else
            cur->SetToBegin();
    }
    QStringList Walk()
    {
        const TWalkCase& w = GetParam();
        QStringList trace;
        SetUpCursor();
        std::vector<QByteArray> marks;
        for (int m : w.Moves)
            for (int i = 0; i < std::abs(m); ++i) {
                trace << StepAndRead(m > 0);
                QByteArray b;
                if (w.Bookmarks && trace.size() % 7 == 0 && cur->GetBookmark(b) == nxOK)
                    marks.push_back(b);
            }
        for (const QByteArray& b : marks) {
            trace << QStringLiteral("mark %1").arg(cur->SetToBookmark(b)) << Current(*cur) << StepAndRead(true)
                  << StepAndRead(false) << StepAndRead(false);
        }
        if (w.Filter)
            cur->RemoveFilter(0);
        if (w.Range)
            cur->ResetRange();
        return trace;
    }
};

TEST_P(ReadSnapshotWalkTest, AnswersAsWithoutASnapshot)
{
    const QStringList plain = Walk();
    QStringList held;
    {
        TEngineReadSnapshot snapshot(*db);
        held = Walk();
    }
    EXPECT_EQ(held, plain);
    // Something was read at all, and the walk ran off where it should.
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_FALSE(plain.front().startsWith("end"));
}

TEST_P(ReadSnapshotWalkTest, SnapshotsOneAfterAnotherAnswerAlike)
{
    const QStringList plain = Walk();
    // Each move in a snapshot of its own, as a browser reads screen after screen.
    const TWalkCase& w = GetParam();
    SetUpCursor();
    QStringList held;
    for (int m : w.Moves)
        for (int i = 0; i < std::abs(m); ++i) {
            TEngineReadSnapshot snapshot(*db);
            held << StepAndRead(m > 0);
        }
    EXPECT_EQ(held, plain.mid(0, held.size()));
}

const TWalkCase WalkCases[] = {
    {"forward_by_number", "ByNum", false, nullptr, {Rows + 2}},
    {"backward_by_name_with_ties_and_nulls", "ByName", false, nullptr, {-(Rows + 2)}, true},
    {"zigzag_across_reads_ahead", "ByNum", false, nullptr, {40, -25, 70, -90, 300, -5, 3}},
    {"zigzag_by_name", "ByName", false, nullptr, {17, -16, 33, -2, 200, -199, 1}},
    {"range_both_ways", "ByNum", true, nullptr, {150, -150}},
    {"filter_both_ways", "ByName", false, "\"Num\" > 120 AND \"Num\" < 260", {20, -10, 200, -300}},
    {"range_and_filter", "ByNum", true, "\"Name\" IS NOT NULL", {60, -30, 100}},
    {"bookmarks", "ByName", false, nullptr, {120, -40}, false, true},
    {"bookmarks_from_the_end", "ByNum", false, nullptr, {-100, 30}, true, true},
};

INSTANTIATE_TEST_SUITE_P(Walks, ReadSnapshotWalkTest, ::testing::ValuesIn(WalkCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ReadSnapshotTest, ChangesOfOthersShowFromTheNextSnapshotOn)
{
    cur->SetToBegin();
    QByteArray five;
    {
        TEngineReadSnapshot snapshot(*db);
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(cur->Next(), nxOK);
        ASSERT_EQ(cur->GetBookmark(five), nxOK);
        OnOtherConnection(dir.path(), [](TEngineDatabase& other) {
            Rename(other, "T", 6, "changed");
            Remove(other, "T", 7);
        });
        // The snapshot holds still: the records as they were when it began.
        EXPECT_EQ(StepAndRead(true), "6 n6");
        EXPECT_EQ(StepAndRead(true), "7 n7");
    }
    TEngineReadSnapshot snapshot(*db);
    ASSERT_EQ(cur->SetToBookmark(five), nxOK);
    EXPECT_EQ(StepAndRead(true), "6 changed");
    EXPECT_EQ(StepAndRead(true), "8 n8");
    EXPECT_EQ(StepAndRead(false), "6 changed");
}

TEST_F(ReadSnapshotTest, OwnWritesThroughAnotherCursorShowAtOnce)
{
    TEngineReadSnapshot snapshot(*db);
    cur->SetToBegin();
    ASSERT_EQ(StepAndRead(true), "1 n1");
    Rename(*db, "T", 2, "mine");
    Remove(*db, "T", 3);
    EXPECT_EQ(StepAndRead(true), "2 mine");
    EXPECT_EQ(StepAndRead(true), "4 n4");
    // A record added behind the cursor's back, between two it read ahead.
    auto other = OpenCursor(*db, "T");
    TnxValues rec{TnxValue::Int(4), TnxValue::Text("added")};
    ASSERT_EQ(other->Insert(rec), nxOK);
    EXPECT_EQ(StepAndRead(true), "4 added");
    EXPECT_EQ(StepAndRead(true), "5 n5");
}

TEST_F(ReadSnapshotTest, WritesInsideASnapshotStartFromTheStoreAsItIsNow)
{
    cur->SetToBegin();
    {
        // A write that commits at once (a delete) and one in a transaction
        // of its own (a change): the store would refuse either from the
        // snapshot's older state once others committed meanwhile.
        TEngineReadSnapshot snapshot(*db);
        ASSERT_EQ(StepAndRead(true), "1 n1");
        OnOtherConnection(dir.path(), [](TEngineDatabase& other) { Rename(other, "T", 10, "theirs"); });
        ASSERT_EQ(cur->Delete(), nxOK) << LastEngineMessage().toStdString();
        // The snapshot ended with the write: later reads see the others' change.
        EXPECT_EQ(Current(*CursorOn(*db, "T", 10)), "10 theirs");
        EXPECT_EQ(StepAndRead(true), "2 n2");
    }
    {
        TEngineReadSnapshot snapshot(*db);
        ASSERT_EQ(StepAndRead(true), "3 n3");
        OnOtherConnection(dir.path(), [](TEngineDatabase& other) { Rename(other, "T", 11, "theirs too"); });
        TnxValues rec{TnxValue::Int(3), TnxValue::Text("third")};
        ASSERT_EQ(cur->Modify(rec), nxOK) << LastEngineMessage().toStdString();
        EXPECT_EQ(Current(*CursorOn(*db, "T", 11)), "11 theirs too");
    }
    {
        TEngineReadSnapshot snapshot(*db);
        ASSERT_EQ(StepAndRead(true), "4 n4");
        OnOtherConnection(dir.path(), [](TEngineDatabase& other) { Rename(other, "T", 12, "theirs at last"); });
        ASSERT_EQ(db->TransactionStart(false), nxOK) << LastEngineMessage().toStdString();
        EXPECT_EQ(Current(*CursorOn(*db, "T", 12)), "12 theirs at last");
        Rename(*db, "T", 13, "in a transaction");
        ASSERT_EQ(db->TransactionCommit(), nxOK) << LastEngineMessage().toStdString();
    }
    OnOtherConnection(dir.path(), [](TEngineDatabase& other) {
        auto c = OpenCursor(other, "T");
        ASSERT_EQ(c->SwitchToIndex("ByNum"), nxOK);
        c->SetToBegin();
        ASSERT_EQ(c->Next(), nxOK);
        EXPECT_EQ(ReadSnapshotTest::Current(*c), "2 n2");
        EXPECT_EQ(ReadSnapshotTest::Current(*CursorOn(other, "T", 3)), "3 third");
        EXPECT_EQ(ReadSnapshotTest::Current(*CursorOn(other, "T", 13)), "13 in a transaction");
    });
}

TEST_F(ReadSnapshotTest, ARolledBackWriteIsNotHandedOn)
{
    TEngineReadSnapshot snapshot(*db);
    ASSERT_EQ(db->TransactionStart(false), nxOK);
    Rename(*db, "T", 2, "undone");
    cur->SetToBegin();
    EXPECT_EQ(StepAndRead(true), "1 n1");
    EXPECT_EQ(StepAndRead(true), "2 undone");
    ASSERT_EQ(cur->Prior(), nxOK);
    ASSERT_EQ(db->TransactionRollback(), nxOK);
    EXPECT_EQ(StepAndRead(true), "2 n2");
}

TEST_F(ReadSnapshotTest, TablesInMemoryShowChangesOfOtherThreadsInTheNextSnapshot)
{
    ASSERT_EQ(db->TableBuild(false, "<M>", "", NumNameDict()), nxOK) << LastEngineMessage().toStdString();
    {
        auto c = OpenCursor(*db, "<M>");
        for (int i = 1; i <= 3; ++i) {
            TnxValues rec{TnxValue::Int(i), TnxValue::Text(QStringLiteral("m%1").arg(i))};
            ASSERT_EQ(c->Insert(rec), nxOK);
        }
    }
    auto m = OpenCursor(*db, "<M>");
    ASSERT_EQ(m->SwitchToIndex("ByNum"), nxOK);
    QByteArray first;
    {
        TEngineReadSnapshot snapshot(*db);
        m->SetToBegin();
        ASSERT_EQ(m->Next(), nxOK);
        ASSERT_EQ(m->GetBookmark(first), nxOK);
        ASSERT_EQ(m->Next(), nxOK);
    }
    // The store file does not change, so only the table itself can tell.
    OnOtherConnection(dir.path(), [](TEngineDatabase& other) { Rename(other, "<M>", 2, "moved on"); });
    TEngineReadSnapshot snapshot(*db);
    ASSERT_EQ(m->SetToBookmark(first), nxOK);
    ASSERT_EQ(m->Next(), nxOK);
    EXPECT_EQ(Current(*m), "2 moved on");
}

TEST_F(ReadSnapshotTest, AFilterOverATableInMemorySeesItsChangesInTheNextSnapshot)
{
    ASSERT_EQ(db->TableBuild(false, "<Sel>", "", NumNameDict()), nxOK) << LastEngineMessage().toStdString();
    auto sel = OpenCursor(*db, "<Sel>");
    for (int i : {3, 4, 5}) {
        TnxValues rec{TnxValue::Int(i), TnxValue()};
        ASSERT_EQ(sel->Insert(rec), nxOK);
    }
    quint32 id = 0;
    ASSERT_EQ(cur->AddFilter(QStringLiteral("\"Num\" IN (SELECT \"Num\" FROM \"<Sel>\")"), id), nxOK)
        << LastEngineMessage().toStdString();
    QByteArray three;
    {
        TEngineReadSnapshot snapshot(*db);
        cur->SetToBegin();
        ASSERT_EQ(StepAndRead(true), "3 n3");
        ASSERT_EQ(cur->GetBookmark(three), nxOK);
        ASSERT_EQ(StepAndRead(true), "4 n4");
    }
    OnOtherConnection(dir.path(), [](TEngineDatabase& other) { Remove(other, "<Sel>", 4); });
    TEngineReadSnapshot snapshot(*db);
    ASSERT_EQ(cur->SetToBookmark(three), nxOK);
    EXPECT_EQ(StepAndRead(true), "5 n5");
}

// Whether the store holds still after each of a few steps of one connection.
struct THoldCase
{
    const char* Name;
    std::function<void(TEngineDatabase&, std::unique_ptr<TEngineReadSnapshot>&)> Steps;
    bool Held;
};

void PrintTo(const THoldCase& c, std::ostream* os) { *os << c.Name; }

class ReadSnapshotHoldTest : public ReadSnapshotTest, public ::testing::WithParamInterface<THoldCase>
{
};

TEST_P(ReadSnapshotHoldTest, StoreHoldsStillOnlyWhileNothingEndedTheSnapshot)
{
    std::unique_ptr<TEngineReadSnapshot> snapshot;
    GetParam().Steps(*db, snapshot);
    EXPECT_EQ(db->StoreHoldsStill(), GetParam().Held);
    // Without a transaction the level is refused.
    int level = 0;
    if (db->TransactionGetLevel(level) == nxOK && level > 0) {
        EXPECT_EQ(db->TransactionRollback(), nxOK);
    }
}

const THoldCase HoldCases[] = {
    {"Nothing", [](TEngineDatabase&, std::unique_ptr<TEngineReadSnapshot>&) {}, false},
    {"Snapshot",
     [](TEngineDatabase& d, std::unique_ptr<TEngineReadSnapshot>& s) { s = std::make_unique<TEngineReadSnapshot>(d); },
     true},
    {"SnapshotEnded",
     [](TEngineDatabase& d, std::unique_ptr<TEngineReadSnapshot>& s) {
         s = std::make_unique<TEngineReadSnapshot>(d);
         s.reset();
     },
     false},
    {"NestedSnapshotEnded",
     [](TEngineDatabase& d, std::unique_ptr<TEngineReadSnapshot>& s) {
         s = std::make_unique<TEngineReadSnapshot>(d);
         TEngineReadSnapshot inner(d);
     },
     true},
    {"WriteInsideSnapshot",
     [](TEngineDatabase& d, std::unique_ptr<TEngineReadSnapshot>& s) {
         s = std::make_unique<TEngineReadSnapshot>(d);
         Rename(d, "T", 2, "mine");
     },
     false},
    {"Transaction", [](TEngineDatabase& d, std::unique_ptr<TEngineReadSnapshot>&) { EXPECT_EQ(d.TransactionStart(false), nxOK); },
     true},
    {"TransactionCommittedInsideSnapshot",
     [](TEngineDatabase& d, std::unique_ptr<TEngineReadSnapshot>& s) {
         s = std::make_unique<TEngineReadSnapshot>(d);
         EXPECT_EQ(d.TransactionStart(false), nxOK);
         Rename(d, "T", 2, "mine");
         EXPECT_EQ(d.TransactionCommit(), nxOK);
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Holds, ReadSnapshotHoldTest, ::testing::ValuesIn(HoldCases),
                         [](const ::testing::TestParamInfo<THoldCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace readsnapshottest
