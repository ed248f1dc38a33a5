// One field's values replaced by a mapping of old values to new ones in one
// pass of the store, held to the locks of other cursors; and the look-up of
// an equal key, whose record the next step takes while the store holds still.
#include "EngineTestSupport.h"

#include <ostream>

namespace replacevaluestest {

namespace {

class ReplaceValuesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Db = OpenDb(Dir.path());
        ASSERT_TRUE(Db);
        TnxDictionary d;
        d.Fields = {Fld("Id", nxtAutoInc), Fld("K", nxtInt32), Fld("N", nxtInt64), Fld("T", nxtWideString, 20)};
        d.Indexes = {Idx("K", {Key("K")}, true), Idx("T", {Key("T")})};
        ASSERT_EQ(Db->TableBuild(false, "R", "", d), nxOK) << LastEngineMessage().toStdString();
    }
    void Fill(const QList<std::pair<qint64, QString>>& Rows)
    {
        auto c = OpenCursor(*Db, "R");
        int k = 0;
        for (const auto& [n, t] : Rows) {
            TnxValues r{TnxValue(), TnxValue::Int(++k), TnxValue::Int(n), TnxValue::Text(t)};
            ASSERT_EQ(c->Insert(r), nxOK) << LastEngineMessage().toStdString();
        }
    }
    // The values of field F of every record, by K.
    QList<TnxValue> Column(int F)
    {
        QList<TnxValue> out;
        auto c = OpenCursor(*Db, "R");
        EXPECT_EQ(c->SwitchToIndex("K"), nxOK);
        c->SetToBegin();
        TnxValues r;
        while (c->Next() == nxOK && c->RecordGet(r, false) == nxOK)
            out << r[F];
        return out;
    }

    karbo::test::TempDir Dir;
    std::shared_ptr<TEngineDatabase> Db;
};

QList<TnxValue> Ints(std::initializer_list<qint64> Values)
{
    QList<TnxValue> out;
    for (qint64 v : Values)
        out << TnxValue::Int(v);
    return out;
}

QList<TnxValue> Texts(std::initializer_list<const char*> Values)
{
    QList<TnxValue> out;
    for (const char* v : Values)
        out << TnxValue::Text(QString::fromUtf8(v));
    return out;
}

struct TReplaceCase
{
    const char* Name;
    int Field;                                   // 2: N (integer), 3: T (text)
    std::vector<std::pair<TnxValue, TnxValue>> Map;
    QList<TnxValue> After;                       // by K
    qint64 Changed;
};

void PrintTo(const TReplaceCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class ReplaceValuesCases : public ReplaceValuesTest, public testing::WithParamInterface<TReplaceCase>
{
};

TEST_P(ReplaceValuesCases, EachRecordTakesTheNewValueOfItsOldValueOnce)
{
    const TReplaceCase& c = GetParam();
    Fill({{3, QStringLiteral("a")}, {5, QStringLiteral("A")}, {7, QStringLiteral("b")}, {3, QStringLiteral("c")}});
    auto cur = OpenCursor(*Db, "R");
    qint64 changed = -1;
    ASSERT_EQ(cur->ReplaceValues(c.Field, c.Map, changed), nxOK) << LastEngineMessage().toStdString();
    EXPECT_EQ(changed, c.Changed);
    EXPECT_EQ(Column(c.Field), c.After);
}

const QList<TReplaceCase> ReplaceCases = {
    {"SwapTradesValues", 2, {{TnxValue::Int(3), TnxValue::Int(5)}, {TnxValue::Int(5), TnxValue::Int(3)}},
     Ints({5, 3, 7, 5}), 3},
    {"NewValueThatIsAnOldOneDoesNotMoveOn", 2,
     {{TnxValue::Int(3), TnxValue::Int(5)}, {TnxValue::Int(5), TnxValue::Int(7)}}, Ints({5, 7, 7, 5}), 3},
    {"NoRecordHoldsAnOldValue", 2, {{TnxValue::Int(4), TnxValue::Int(9)}}, Ints({3, 5, 7, 3}), 0},
    {"TextsCompareWithCaseThoughTheirIndexIgnoresIt", 3, {{TnxValue::Text(QStringLiteral("a")), TnxValue::Text(QStringLiteral("x"))}},
     Texts({"x", "A", "b", "c"}), 1},
    {"NoValuesChangeNothing", 2, {}, Ints({3, 5, 7, 3}), 0},
};

INSTANTIATE_TEST_SUITE_P(Maps, ReplaceValuesCases, testing::ValuesIn(ReplaceCases),
                         [](const testing::TestParamInfo<TReplaceCase>& I) { return std::string(I.param.Name); });

TEST_F(ReplaceValuesTest, ACountOtherThanExpectedUndoesTheWholeCall)
{
    Fill({{3, QStringLiteral("a")}, {3, QStringLiteral("b")}, {5, QStringLiteral("c")}});
    const qint64 before = [&] {
        qint64 t = 0;
        EXPECT_EQ(Db->TableChangeTime("R", t), nxOK);
        return t;
    }();
    auto cur = OpenCursor(*Db, "R");
    qint64 changed = -1;
    EXPECT_EQ(cur->ReplaceValues(2, {{TnxValue::Int(3), TnxValue::Int(4)}}, changed, 1), nxeRecordNotFound);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(Column(2), Ints({3, 3, 5}));
    // Inside a transaction of the caller the call is undone alone.
    ASSERT_EQ(Db->TransactionStart(false), nxOK);
    ASSERT_EQ(cur->ReplaceValues(2, {{TnxValue::Int(5), TnxValue::Int(6)}}, changed, 1), nxOK);
    EXPECT_EQ(cur->ReplaceValues(2, {{TnxValue::Int(3), TnxValue::Int(4)}}, changed, 3), nxeRecordNotFound);
    ASSERT_EQ(Db->TransactionCommit(), nxOK);
    EXPECT_EQ(Column(2), Ints({3, 3, 6}));
    // The store's stamping of the table ran for the write that stayed.
    qint64 after = 0;
    ASSERT_EQ(Db->TableChangeTime("R", after), nxOK);
    EXPECT_GE(after, before);
}

TEST_F(ReplaceValuesTest, LocksOfOtherCursorsAndFieldsItCannotWriteAreRefused)
{
    Fill({{3, QStringLiteral("a")}, {5, QStringLiteral("b")}});
    auto cur = OpenCursor(*Db, "R");
    auto other = OpenCursor(*Db, "R");
    const std::vector<std::pair<TnxValue, TnxValue>> map{{TnxValue::Int(3), TnxValue::Int(4)}};
    qint64 changed = -1;
    // A record lock of another cursor, on any record.
    other->SetToBegin();
    ASSERT_EQ(other->Next(), nxOK);
    ASSERT_EQ(other->Next(), nxOK);
    ASSERT_EQ(other->RecordLockAcquire(), nxOK);
    EXPECT_EQ(cur->ReplaceValues(2, map, changed), nxeRecordLocked);
    ASSERT_EQ(other->RecordLockReleaseAll(), nxOK);
    // A table lock of another cursor.
    ASSERT_EQ(other->TableLockAcquire(nxltReadLock), nxOK);
    EXPECT_EQ(cur->ReplaceValues(2, map, changed), nxeTableLocked);
    ASSERT_EQ(other->TableLockReleaseAll(), nxOK);
    EXPECT_EQ(Column(2), Ints({3, 5}));
    // Its own locks do not keep the cursor out.
    cur->SetToBegin();
    ASSERT_EQ(cur->Next(), nxOK);
    ASSERT_EQ(cur->RecordLockAcquire(), nxOK);
    ASSERT_EQ(cur->ReplaceValues(2, map, changed), nxOK) << LastEngineMessage().toStdString();
    EXPECT_EQ(changed, 1);
    // The counter, a field that does not exist, and a read-only cursor.
    EXPECT_EQ(cur->ReplaceValues(0, {{TnxValue::Int(1), TnxValue::Int(9)}}, changed), nxeInvalidParameter);
    EXPECT_EQ(cur->ReplaceValues(4, map, changed), nxeInvalidParameter);
    std::unique_ptr<TEngineCursor> ro;
    ASSERT_EQ(Db->CursorOpen("R", "", omReadOnly, smShared, 2000, ro), nxOK);
    EXPECT_EQ(ro->ReplaceValues(2, {{TnxValue::Int(4), TnxValue::Int(8)}}, changed), nxeReadOnly);
    EXPECT_EQ(Column(2), Ints({4, 5}));
}

TEST_F(ReplaceValuesTest, AKeyFieldReplacedLeavesTheCursorBeforeTheFirstRecord)
{
    Fill({{3, QStringLiteral("a")}, {5, QStringLiteral("b")}});
    auto cur = OpenCursor(*Db, "R");
    ASSERT_EQ(cur->SwitchToIndex("K"), nxOK);
    cur->SetToEnd();
    ASSERT_EQ(cur->Prior(), nxOK);
    qint64 changed = 0;
    ASSERT_EQ(cur->ReplaceValues(1, {{TnxValue::Int(2), TnxValue::Int(0)}}, changed), nxOK);
    EXPECT_EQ(changed, 1);
    ASSERT_EQ(cur->Next(), nxOK);
    TnxValues r;
    ASSERT_EQ(cur->RecordGet(r, false), nxOK);
    EXPECT_EQ(r[1], TnxValue::Int(0));
    EXPECT_EQ(r[2], TnxValue::Int(5));
}

// --- look-ups of an equal key -------------------------------------------------------

struct TSeekCase
{
    const char* Name;
    bool InTransaction;  // the store holds still: the step may take the record found
};

void PrintTo(const TSeekCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class SeekCases : public ReplaceValuesTest, public testing::WithParamInterface<TSeekCase>
{
};

TEST_P(SeekCases, TheStepAfterALookUpStandsOnTheRecordTheStoreHoldsThen)
{
    Fill({{10, QStringLiteral("a")}, {20, QStringLiteral("b")}, {30, QStringLiteral("c")}});
    if (GetParam().InTransaction) {
        ASSERT_EQ(Db->TransactionStart(false), nxOK);
    }
    auto cur = OpenCursor(*Db, "R");
    auto other = OpenCursor(*Db, "R");
    ASSERT_EQ(cur->SwitchToIndex("K"), nxOK);
    ASSERT_EQ(other->SwitchToIndex("K"), nxOK);
    const auto key = [](qint64 K) { return TnxValues{TnxValue(), TnxValue::Int(K), TnxValue(), TnxValue()}; };
    TnxValues r;
    // Found: the step stands on it, and steps go on from there both ways.
    ASSERT_EQ(cur->SetToKey(skaEqual, key(2), 1), nxOK);
    ASSERT_EQ(cur->Next(), nxOK);
    ASSERT_EQ(cur->RecordGet(r, false), nxOK);
    EXPECT_EQ(r[2], TnxValue::Int(20));
    ASSERT_EQ(cur->Next(), nxOK);
    ASSERT_EQ(cur->RecordGet(r, false), nxOK);
    EXPECT_EQ(r[2], TnxValue::Int(30));
    ASSERT_EQ(cur->SetToKey(skaEqual, key(2), 1), nxOK);
    ASSERT_EQ(cur->Prior(), nxOK);
    ASSERT_EQ(cur->RecordGet(r, false), nxOK);
    EXPECT_EQ(r[2], TnxValue::Int(10));
    // Not found: the answer says so and the cursor stays where it was.
    EXPECT_EQ(cur->SetToKey(skaEqual, key(7), 1), nxeRecordNotFound);
    ASSERT_EQ(cur->RecordGet(r, false), nxOK);
    EXPECT_EQ(r[2], TnxValue::Int(10));
    // Another cursor deletes the record found before the step: the step
    // takes the record that follows now.
    ASSERT_EQ(cur->SetToKey(skaEqual, key(2), 1), nxOK);
    TnxValues found;
    ASSERT_EQ(other->FindKey(key(2), 1, found, false), nxOK);
    ASSERT_EQ(other->Delete(), nxOK);
    ASSERT_EQ(cur->Next(), nxOK);
    ASSERT_EQ(cur->RecordGet(r, false), nxOK);
    EXPECT_EQ(r[2], TnxValue::Int(30));
    // Another position in between: the step goes from there.
    ASSERT_EQ(cur->SetToKey(skaEqual, key(3), 1), nxOK);
    cur->SetToBegin();
    ASSERT_EQ(cur->Next(), nxOK);
    ASSERT_EQ(cur->RecordGet(r, false), nxOK);
    EXPECT_EQ(r[2], TnxValue::Int(10));
    if (GetParam().InTransaction) {
        ASSERT_EQ(Db->TransactionCommit(), nxOK);
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, SeekCases,
                         testing::Values(TSeekCase{"OutsideATransaction", false}, TSeekCase{"InATransaction", true}),
                         [](const testing::TestParamInfo<TSeekCase>& I) { return std::string(I.param.Name); });

// A record written through a cursor that stands on it, in a transaction and
// outside, with other cursors' locks on other records and on it.
TEST_F(ReplaceValuesTest, ModifyHoldsToTheLocksOfOtherCursorsRecordByRecord)
{
    Fill({{1, QStringLiteral("a")}, {2, QStringLiteral("b")}});
    auto cur = OpenCursor(*Db, "R");
    auto other = OpenCursor(*Db, "R");
    ASSERT_EQ(cur->SwitchToIndex("K"), nxOK);
    ASSERT_EQ(other->SwitchToIndex("K"), nxOK);
    other->SetToBegin();
    ASSERT_EQ(other->Next(), nxOK);
    ASSERT_EQ(other->RecordLockAcquire(), nxOK);
    TnxValues r;
    cur->SetToBegin();
    ASSERT_EQ(cur->Next(), nxOK);
    ASSERT_EQ(cur->RecordGet(r, false), nxOK);
    r[2] = TnxValue::Int(100);
    EXPECT_EQ(cur->Modify(r), nxeRecordLocked);
    ASSERT_EQ(cur->Next(), nxOK);
    ASSERT_EQ(cur->RecordGet(r, false), nxOK);
    for (bool transaction : {false, true}) {
        if (transaction) {
            ASSERT_EQ(Db->TransactionStart(false), nxOK);
        }
        r[2] = TnxValue::Int(transaction ? 300 : 200);
        // Only N written: the statement of one set of fields serves again
        // after another set.
        QVector<bool> write(4, false);
        write[2] = true;
        ASSERT_EQ(cur->Modify(r, write), nxOK) << LastEngineMessage().toStdString();
        r[3] = TnxValue::Text(QStringLiteral("z"));
        ASSERT_EQ(cur->Modify(r), nxOK) << LastEngineMessage().toStdString();
        if (transaction) {
            ASSERT_EQ(Db->TransactionCommit(), nxOK);
        }
    }
    EXPECT_EQ(Column(2), Ints({1, 300}));
    EXPECT_EQ(Column(3), Texts({"a", "z"}));
    ASSERT_EQ(other->TableLockAcquire(nxltReadLock), nxOK);
    EXPECT_EQ(cur->Modify(r), nxeTableLocked);
}

} // namespace

} // namespace replacevaluestest
