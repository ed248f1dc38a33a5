// The backend seam's contract, the same cases on the SQLite and the
// PostgreSQL store: values without loss, identifiers, aliases kept apart,
// transactions that survive an expected failure, busy, run limits.
#include "tests/platform/engine/pg/PgBackends.h"
#include "platform/engine/SqlLiterals.h"

#include <QThread>
#include <cmath>
#include <limits>

namespace karbo::test::backendconformance {
using namespace karbo::test::pgbackends;

// Each case gets a fresh TStores of the kind it runs on, made in SetUp and dropped with the
// fixture, so tables made by one case are not met by the next. A case opens as many connections as
// it needs through Stores(); they are locals of the test body and so close before the stores they
// came from.
class BackendTest : public ::testing::TestWithParam<TKind>
{
protected:
    void SetUp() override
    {
        // Stands ahead of the making of the stores: if the check leaves SetUp early, FStores stays
        // null, so nothing may use Stores() before this line has passed.
        KARBO_REQUIRE_KIND(GetParam());
        FStores = std::make_unique<TStores>(GetParam());
    }
    TStores& Stores() { return *FStores; }
    std::unique_ptr<TStores> FStores;
};

std::string KindCase(const ::testing::TestParamInfo<TKind>& i) { return KindName(i.param); }

// ---- values of every kind, written and read back equal

struct TValueCase
{
    const char* name;
    TnxFieldType Type;
    TnxValue Value;
};
// gtest finds PrintTo by argument lookup and uses it when it shows a parameter. Without it a
// failure would dump the struct as raw bytes.
void PrintTo(const TValueCase& c, std::ostream* os) { *os << c.name; }

QString LongText()
{
    // The phrase is added until the text has reached 65536 UTF-16 units and then cut to exactly
    // that many. The accented letters take two bytes each in UTF-8, so what goes to the store is
    // longer than 64K bytes.
    QString s;
    while (s.size() < 65536)
        s += QStringLiteral("Žluťoučký kůň 'úpěl' \"ďábelské\" ódy; ");
    return s.left(65536);
}

// Each name becomes part of a test name, so it must be unique and made of letters and digits. The
// values sit at the ends of their types' ranges or hold text that a store could misread: the
// ByteArray case is the four characters backslash, x, 4, 1, which is also how PostgreSQL writes
// the single byte 0x41, and must come back as four bytes. Byte literals carry an explicit length,
// since a zero byte would otherwise end them.
const TValueCase ValueCases[] = {
    {"Int32Min", nxtInt32, TnxValue::Int(std::numeric_limits<qint32>::min())},
    {"Int32Max", nxtInt32, TnxValue::Int(std::numeric_limits<qint32>::max())},
    {"Word32Max", nxtWord32, TnxValue::Int(std::numeric_limits<quint32>::max())},
    {"Word32Zero", nxtWord32, TnxValue::Int(0)},
    {"Int64Min", nxtInt64, TnxValue::Int(std::numeric_limits<qint64>::min())},
    {"Int64Max", nxtInt64, TnxValue::Int(std::numeric_limits<qint64>::max())},
    {"Byte255", nxtByte, TnxValue::Int(255)},
    {"Int8Negative", nxtInt8, TnxValue::Int(-128)},
    {"Word16Max", nxtWord16, TnxValue::Int(65535)},
    {"BooleanTrue", nxtBoolean, TnxValue::Int(1)},
    {"DateDays", nxtDate, TnxValue::Int(45291)},
    // 2024-01-01 12:34:56.789 as the stored date-time double.
    {"DateTimeWithMs", nxtDateTime, TnxValue::Float(45292.0 + (12 * 3600 + 34 * 60 + 56.789) / 86400.0)},
    {"TimeFraction", nxtTime, TnxValue::Float(0.999988425925926)},
    {"DoubleSmallest", nxtDouble, TnxValue::Float(std::numeric_limits<double>::denorm_min())},
    {"DoubleThird", nxtDouble, TnxValue::Float(1.0 / 3.0)},
    {"CurrencyNegative", nxtCurrency, TnxValue::Float(-1234567.8901)},
    {"CzechText", nxtWideString, TnxValue::Text(QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy ČŘŽŠĎŤŇ"))},
    {"Quotes", nxtWideString, TnxValue::Text(QStringLiteral("O'Brien \"uvozovky\" `a` \\ ?1 $1"))},
    {"Injection", nxtWideString, TnxValue::Text(QStringLiteral("'; DROP TABLE x; --"))},
    {"Text64K", nxtBlobMemo, TnxValue::Text(LongText())},
    {"EmptyText", nxtWideString, TnxValue::Text(QString())},
    {"BlobWithZeros", nxtBlob, TnxValue::Bytes(QByteArray("\0\1\2\0\xff\0x\\x00", 10))},
    {"BlobAllBytes", nxtBlobGraphic, [] {
         // All 256 byte values in rising order, so that a cut at the zero byte or a recoding of
         // the high bytes shows up as a difference.
         QByteArray b;
         for (int i = 0; i < 256; ++i)
             b += static_cast<char>(i);
         return TnxValue::Bytes(b);
     }()},
    {"ByteArray", nxtByteArray, TnxValue::Bytes(QByteArray("\\x41", 4))},
    {"NullInt", nxtInt32, TnxValue()},
    {"NullText", nxtWideString, TnxValue()},
    {"NullBlob", nxtBlob, TnxValue()},
};

// Has no set-up of its own: the parameter pairs a store kind with a value, and each test makes its
// stores in its body.
class BackendValueTest : public ::testing::TestWithParam<std::tuple<TKind, TValueCase>>
{
};

TEST_P(BackendValueTest, WrittenAndReadBackEqual)
{
    const TKind kind = std::get<0>(GetParam());
    KARBO_REQUIRE_KIND(kind);
    const TValueCase& c = std::get<1>(GetParam());
    TStores stores(kind);
    auto db = stores.Open();
    // The store names its own column type for the field type, so one case runs on both stores
    // though their type names differ.
    RunSql(*db, QStringLiteral("CREATE TABLE \"Data\" (id integer, v %1)").arg(db->ColumnType(c.Type)));
    RunSql(*db, QStringLiteral("INSERT INTO \"Data\" (id, v) VALUES (?1, ?2)"), {TnxValue::Int(1), c.Value});
    const auto rows = Rows(*db, QStringLiteral("SELECT v FROM \"Data\" WHERE id = ?1"), {TnxValue::Int(1)});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0][0] == c.Value) << rows[0][0].AsText().left(200).toStdString();
    // Found by its own value, bound: never spliced into the text.
    if (!c.Value.IsNull() && !c.Value.IsBytes() && c.Type != nxtBlobMemo) {
        // The value must also compare equal inside the store, not just after reading. NULL is left
        // out because v = NULL is not true in SQL for any row; bytes and the long memo text are
        // left out of the search as well.
        const auto found = Rows(*db, QStringLiteral("SELECT id FROM \"Data\" WHERE v = ?1"), {c.Value});
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0][0].AsInt(), 1);
    }
    // The raw view of the column gives the same bytes.
    auto s = db->PrepareOnce(QStringLiteral("SELECT v FROM \"Data\""));
    ASSERT_TRUE(s->Step());
    // Starts at a length that no real column has, so a call that failed to set it would not pass
    // for an empty value.
    int size = -1;
    const char* p = s->ColumnBytes(0, size);
    // The pointer and length are compared as they come, text being UTF-8 here. Numbers have no
    // byte form that both stores must share, so for them just the NULL flag below is checked.
    if (c.Value.IsBytes()) {
        EXPECT_EQ(QByteArray(p, size), c.Value.BytesRef());
    } else if (c.Value.IsText()) {
        EXPECT_EQ(QString::fromUtf8(p, size), c.Value.TextRef());
    }
    EXPECT_EQ(s->ColumnIsNull(0), c.Value.IsNull());
}

// Combine runs every value on each store: 27 values on 2 stores make 54 tests. The name puts the
// kind before the value, which keeps the names apart although each value occurs twice.
INSTANTIATE_TEST_SUITE_P(Values, BackendValueTest,
                         ::testing::Combine(::testing::Values(bkSqlite, bkPostgres), ::testing::ValuesIn(ValueCases)),
                         [](const auto& i) {
                             return std::string(KindName(std::get<0>(i.param))) + "_" + std::get<1>(i.param).name;
                         });

// ---- identifiers and aliases

TEST_P(BackendTest, IdentifiersWithQuoteSpaceAndCzechLetters)
{
    auto db = Stores().Open();
    const QString table = QStringLiteral("Tab \"ulka\" příliš");
    const QString column = QStringLiteral("sloupec 'č'");
    // The table name holds a double quote, the very character that ends a quoted identifier in
    // SQL, so QuoteIdent must escape it and not merely wrap the name. Both names are filled in by
    // one arg call, which replaces the places in a single pass.
    RunSql(*db, QStringLiteral("CREATE TABLE %1 (%2 integer)").arg(db->QuoteIdent(table), db->QuoteIdent(column)));
    RunSql(*db, QStringLiteral("INSERT INTO %1 (%2) VALUES (?1)").arg(db->QuoteIdent(table), db->QuoteIdent(column)),
        {TnxValue::Int(7)});
    // TableExists takes the plain name, while SQL text needs the quoted one. The name with one
    // letter more must not be found, so a match on the beginning alone would fail here.
    EXPECT_TRUE(db->TableExists(QString(), table));
    EXPECT_FALSE(db->TableExists(QString(), table + u'x'));
    auto s = db->PrepareOnce(QStringLiteral("SELECT %1 FROM %2").arg(db->QuoteIdent(column), db->QuoteIdent(table)));
    ASSERT_TRUE(s->Step());
    EXPECT_EQ(s->ColumnName(0), column);
    EXPECT_EQ(s->ColumnInt(0), 7);
}

TEST_P(BackendTest, TwoAliasesEachWithTableDataKeptApart)
{
    auto a = Stores().Open(QStringLiteral("a"));
    auto b = Stores().Open(QStringLiteral("b"));
    // Named as the layer names tables: through the store's quoting.
    const QString data = a->QuoteIdent(QStringLiteral("Data"));
    for (auto* db : {a.get(), b.get()})
        RunSql(*db, QStringLiteral("CREATE TABLE %1 (v text)").arg(data));
    // One row goes to the first store and two to the second. The unequal counts tell the stores
    // apart: if both names led to the same table, each count would be 3.
    RunSql(*a, QStringLiteral("INSERT INTO %1 VALUES (?1)").arg(data), {TnxValue::Text(QStringLiteral("A"))});
    RunSql(*b, QStringLiteral("INSERT INTO %1 VALUES (?1)").arg(data), {TnxValue::Text(QStringLiteral("B1"))});
    RunSql(*b, QStringLiteral("INSERT INTO %1 VALUES (?1)").arg(data), {TnxValue::Text(QStringLiteral("B2"))});
    EXPECT_EQ(Count(*a, QStringLiteral("Data")), 1);
    EXPECT_EQ(Count(*b, QStringLiteral("Data")), 2);
    // The other store reached under a name of the query's own.
    a->AttachStore(QStringLiteral("other"), Stores().StoreRef(QStringLiteral("b")));
    // The attached name then works as a schema in front of the table. The unqualified Data of this
    // connection still means its own table, while "other".Data gives the two rows of the second
    // store.
    EXPECT_TRUE(a->StoreSchemas().contains(QStringLiteral("other")));
    const auto rows = Rows(*a, QStringLiteral("SELECT v FROM \"other\".%1 ORDER BY v").arg(data));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].AsText(), QStringLiteral("B1"));
    EXPECT_TRUE(a->TableExists(QStringLiteral("other"), QStringLiteral("Data")));
}

TEST_P(BackendTest, MissingStoreIsNotMadeWhenCreateIsOff)
{
    TBackendOptions o;
    o.Create = false;
    // No other line opens this alias, so the store cannot exist yet. The open has to fail; giving
    // back an empty store would hide a wrong name from the caller.
    EXPECT_NE(CodeOf([&] { Stores().Open(QStringLiteral("never"), o); }), nxOK);
}

// ---- statements

TEST_P(BackendTest, MoreThanOneStatementIsRefused)
{
    auto db = Stores().Open();
    RunSql(*db, QStringLiteral("CREATE TABLE t (v integer)"));
    // Table t exists, so the first statement is valid by itself and the refusal must come from the
    // second. SQLite's own prepare compiles the first statement and hands back the rest of the
    // text, so the connection has to look at that rest. The check after it shows that the DROP did
    // not run.
    EXPECT_NE(CodeOf([&] { db->PrepareOnce(QStringLiteral("INSERT INTO t VALUES (1); DROP TABLE t")); }), nxOK);
    EXPECT_TRUE(db->TableExists(QString(), QStringLiteral("t")));
}

TEST_P(BackendTest, CachedStatementRunsAgainWithNewValuesAndResetDropsTheRest)
{
    auto db = Stores().Open();
    RunSql(*db, QStringLiteral("CREATE TABLE t (v integer)"));
    // Prepare hands out a reference to a statement the connection keeps under its text, while
    // PrepareOnce gives the caller a statement of its own. The address comparison after the loop
    // proves that the same text leads to the same object.
    IBackendStatement& ins = db->Prepare(QStringLiteral("INSERT INTO t VALUES (?1)"));
    for (int i = 0; i < 50; ++i) {
        // The use guard ends the run when it leaves the scope, so each pass binds to a statement
        // that is at rest. SQLite refuses a bind on a statement that was stepped and not reset.
        // Step gives false, since an INSERT yields no row.
        TStatementUse u(ins);
        ins.Bind(1, TnxValue::Int(i));
        EXPECT_FALSE(ins.Step());
    }
    EXPECT_EQ(&db->Prepare(QStringLiteral("INSERT INTO t VALUES (?1)")), &ins);
    IBackendStatement& sel = db->Prepare(QStringLiteral("SELECT v FROM t ORDER BY v"));
    {
        // The read is left after 2 of its 50 rows. The end of this block drops the other 48, which
        // is why the next use starts at 0 and not at 2.
        TStatementUse u(sel);
        ASSERT_TRUE(sel.Step());
        EXPECT_EQ(sel.ColumnInt(0), 0);
        ASSERT_TRUE(sel.Step());
        EXPECT_EQ(sel.ColumnInt(0), 1);
    }
    // Reset: the next run starts from the first row again.
    TStatementUse u(sel);
    ASSERT_TRUE(sel.Step());
    EXPECT_EQ(sel.ColumnInt(0), 0);
}

// A statement carries as many parameters as the store says it takes: the
// batched inserts size their statements by it. The file store asks its
// library, whose limit a statement of one more then passes.
TEST_P(BackendTest, AStatementTakesAsManyParametersAsTheStoreSays)
{
    auto db = Stores().Open();
    const int most = db->MaxParameters();
    EXPECT_GE(most, 999);
    // Count is the number of parameters in the whole statement: one in front of IN and Count - 1
    // in the list. For 3 it builds "? IN (?, ?)".
    const auto inList = [](int Count) {
        // Unnumbered, as the batched inserts write them.
        const QStringList params(Count - 1, QStringLiteral("?"));
        return QStringLiteral("SELECT CASE WHEN ? IN (%1) THEN 1 ELSE 0 END").arg(params.join(QStringLiteral(", ")));
    };
    auto st = db->PrepareOnce(inList(most));
    // The first parameter gets the value of the last one and the others get their own number. With
    // a limit of 999, number 1 is bound to 999 and so matches just number 999, so the answer 1
    // proves that the very last value reached the store.
    for (int i = 1; i <= most; ++i)
        st->Bind(i, TnxValue::Int(i == 1 ? most : i));
    ASSERT_TRUE(st->Step());
    EXPECT_EQ(st->ColumnInt(0), 1);
    if (GetParam() == bkSqlite) {
        EXPECT_NE(CodeOf([&] { db->PrepareOnce(inList(most + 1)); }), nxOK);
    }
}

TEST_P(BackendTest, ReadsInterleaveOnOneConnection)
{
    // A read left standing while others run gives its rows on, as SQLite's do.
    auto db = Stores().Open();
    RunSql(*db, QStringLiteral("CREATE TABLE t (v integer)"));
    for (int i = 0; i < 300; ++i)
        RunSql(*db, QStringLiteral("INSERT INTO t VALUES (?1)"), {TnxValue::Int(i)});
    auto outer = db->PrepareOnce(QStringLiteral("SELECT v FROM t ORDER BY v"));
    qint64 sum = 0, n = 0;
    while (outer->Step()) {
        auto inner = db->PrepareOnce(QStringLiteral("SELECT count(*) FROM t WHERE v <= ?1"));
        // The values are 0 to 299 without repeats, so the rows up to v number v + 1: for v = 0 the
        // inner count is 1. The value comes straight from the row the outer read stands on, which
        // must stay readable while the inner statement runs.
        inner->Bind(1, outer->Column(0));
        ASSERT_TRUE(inner->Step());
        EXPECT_EQ(inner->ColumnInt(0), outer->ColumnInt(0) + 1);
        sum += outer->ColumnInt(0);
        ++n;
    }
    // Both the number and the sum (44850) are needed: a row given twice in place of another would
    // keep the number right.
    EXPECT_EQ(n, 300);
    EXPECT_EQ(sum, 299 * 300 / 2);
}

TEST_P(BackendTest, ChangesCountsTheRowsOfTheLastWrite)
{
    auto db = Stores().Open();
    RunSql(*db, QStringLiteral("CREATE TABLE t (v integer)"));
    for (int i = 0; i < 5; ++i)
        RunSql(*db, QStringLiteral("INSERT INTO t VALUES (?1)"), {TnxValue::Int(i)});
    // Of the values 0 to 4 this moves 2, 3 and 4 to 12, 13 and 14, so 3 rows change. The delete
    // below then finds just 0 and 1, so its count is 2 and cannot be mistaken for the count left
    // by the update.
    RunSql(*db, QStringLiteral("UPDATE t SET v = v + 10 WHERE v >= ?1"), {TnxValue::Int(2)});
    EXPECT_EQ(db->Changes(), 3);
    db->Begin();
    RunSql(*db, QStringLiteral("DELETE FROM t WHERE v < ?1"), {TnxValue::Int(2)});
    EXPECT_EQ(db->Changes(), 2);
    db->Commit();
}

TEST_P(BackendTest, RecordNumberKeyNumbersNewRowsAndLastInsertIdTellsIt)
{
    auto db = Stores().Open();
    RunSql(*db, QStringLiteral("CREATE TABLE t (nr %1, v text)").arg(db->KeyColumnType()));
    // The key column is left out of the insert, so the store numbers the rows itself, 1 and then
    // 2. LastInsertId must tell the second number, and the select proves that it is the number
    // really stored.
    RunSql(*db, QStringLiteral("INSERT INTO t (v) VALUES (?1)"), {TnxValue::Text(QStringLiteral("a"))});
    RunSql(*db, QStringLiteral("INSERT INTO t (v) VALUES (?1)"), {TnxValue::Text(QStringLiteral("b"))});
    EXPECT_EQ(db->LastInsertId(), 2);
    const auto rows = Rows(*db, QStringLiteral("SELECT nr FROM t ORDER BY nr"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1][0].AsInt(), 2);
}

TEST_P(BackendTest, NullSortsFirstAscendingAndLastDescending)
{
    auto db = Stores().Open();
    RunSql(*db, QStringLiteral("CREATE TABLE t (v integer)"));
    for (const TnxValue& v : {TnxValue::Int(2), TnxValue(), TnxValue::Int(1)})
        RunSql(*db, QStringLiteral("INSERT INTO t VALUES (?1)"), {v});
    // Left to themselves the stores differ: SQLite treats NULL as the smallest value, PostgreSQL
    // as the largest. OrderTerm writes the order so that both put NULL first when ascending and
    // last when descending; SQL that orders by a bare column would not get this.
    auto asc = Rows(*db, QStringLiteral("SELECT v FROM t ORDER BY ") + db->OrderTerm(QStringLiteral("v"), false));
    auto desc = Rows(*db, QStringLiteral("SELECT v FROM t ORDER BY ") + db->OrderTerm(QStringLiteral("v"), true));
    ASSERT_EQ(asc.size(), 3);
    ASSERT_EQ(desc.size(), 3);
    EXPECT_TRUE(asc[0][0].IsNull());
    EXPECT_EQ(asc[2][0].AsInt(), 2);
    EXPECT_EQ(desc[0][0].AsInt(), 2);
    EXPECT_TRUE(desc[2][0].IsNull());
}

// ---- transactions

TEST_P(BackendTest, DuplicateKeyInTransactionFailsAndTheTransactionGoesOn)
{
    auto db = Stores().Open();
    RunSql(*db, QStringLiteral("CREATE TABLE t (k integer PRIMARY KEY, v text)"));
    db->Begin();
    RunSql(*db, QStringLiteral("INSERT INTO t VALUES (?1, ?2)"), {TnxValue::Int(1), TnxValue::Text(QStringLiteral("a"))});
    // PostgreSQL marks the whole transaction as failed after any error and refuses what follows,
    // while SQLite undoes just the failed statement. The connection has to even this out, so that
    // callers can meet a duplicate key and carry on: rows 1 and 2 are both there after the commit.
    EXPECT_EQ(CodeOf([&] {
                  RunSql(*db, QStringLiteral("INSERT INTO t VALUES (?1, ?2)"),
                      {TnxValue::Int(1), TnxValue::Text(QStringLiteral("b"))});
              }),
              nxeKeyViolation);
    RunSql(*db, QStringLiteral("INSERT INTO t VALUES (?1, ?2)"), {TnxValue::Int(2), TnxValue::Text(QStringLiteral("c"))});
    db->Commit();
    EXPECT_EQ(db->TransactionLevel(), 0);
    const auto rows = Rows(*db, QStringLiteral("SELECT k, v FROM t ORDER BY k"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][1].AsText(), QStringLiteral("a"));
    EXPECT_EQ(rows[1][1].AsText(), QStringLiteral("c"));
}

TEST_P(BackendTest, StatementThatCannotBePreparedLeavesTheTransactionAlive)
{
    auto db = Stores().Open();
    RunSql(*db, QStringLiteral("CREATE TABLE t (v integer)"));
    db->Begin();
    RunSql(*db, QStringLiteral("INSERT INTO t VALUES (1)"));
    // Here the error comes while preparing, before anything runs. On PostgreSQL that would spoil
    // the transaction just as a failed write does, so the same protection must cover PrepareOnce.
    EXPECT_NE(CodeOf([&] { db->PrepareOnce(QStringLiteral("SELECT nothing FROM nowhere")); }), nxOK);
    RunSql(*db, QStringLiteral("INSERT INTO t VALUES (2)"));
    db->Commit();
    EXPECT_EQ(Count(*db, QStringLiteral("t")), 2);
}

TEST_P(BackendTest, NestedLevelRolledBackKeepsTheOuterWork)
{
    auto db = Stores().Open();
    RunSql(*db, QStringLiteral("CREATE TABLE t (v integer)"));
    // Begin inside a transaction opens a further level instead of failing. Row 1 belongs to level
    // 1, row 2 to level 2 and row 3 to level 3.
    db->Begin();
    RunSql(*db, QStringLiteral("INSERT INTO t VALUES (1)"));
    db->Begin();
    EXPECT_EQ(db->TransactionLevel(), 2);
    RunSql(*db, QStringLiteral("INSERT INTO t VALUES (2)"));
    db->Begin();
    RunSql(*db, QStringLiteral("INSERT INTO t VALUES (3)"));
    // Committing level 3 merely hands row 3 to level 2. The Rollback that follows ends level 2 and
    // takes rows 2 and 3 with it, so 1 and 4 remain. An inner commit is therefore not final until
    // the outermost one.
    db->Commit();
    db->Rollback();
    EXPECT_EQ(db->TransactionLevel(), 1);
    RunSql(*db, QStringLiteral("INSERT INTO t VALUES (4)"));
    db->Commit();
    const auto rows = Rows(*db, QStringLiteral("SELECT v FROM t ORDER BY v"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].AsInt(), 1);
    EXPECT_EQ(rows[1][0].AsInt(), 4);
}

TEST_P(BackendTest, RollbackLeavesNothing)
{
    auto db = Stores().Open();
    auto other = Stores().Open();
    // Made before Begin, so that the rollback takes back the rows and not the table, and the other
    // connection has a table to count.
    RunSql(*db, QStringLiteral("CREATE TABLE t (v integer)"));
    db->Begin();
    for (int i = 0; i < 10; ++i)
        RunSql(*db, QStringLiteral("INSERT INTO t VALUES (?1)"), {TnxValue::Int(i)});
    EXPECT_EQ(Count(*db, QStringLiteral("t")), 10);
    db->Rollback();
    EXPECT_EQ(Count(*db, QStringLiteral("t")), 0);
    EXPECT_EQ(Count(*other, QStringLiteral("t")), 0);
    // With no level left, a further Commit is answered with its own code and is not passed over in
    // silence.
    EXPECT_EQ(CodeOf([&] { db->Commit(); }), nxeNoTransaction);
}

TEST_P(BackendTest, CommittedWorkIsSeenByAnotherConnection)
{
    auto db = Stores().Open();
    auto other = Stores().Open();
    RunSql(*db, QStringLiteral("CREATE TABLE t (v integer)"));
    db->Begin();
    RunSql(*db, QStringLiteral("INSERT INTO t VALUES (1)"));
    // The insert is still uncommitted here. The other connection must read on without an error and
    // see no row; the same count after the commit gives 1.
    EXPECT_EQ(Count(*other, QStringLiteral("t")), 0);
    db->Commit();
    EXPECT_EQ(Count(*other, QStringLiteral("t")), 1);
}

// ---- busy, run limit, stop

TEST_P(BackendTest, WriteBlockedByAnotherConnectionGivesTheBusyCode)
{
    auto db = Stores().Open();
    auto holder = Stores().Open();
    RunSql(*db, QStringLiteral("CREATE TABLE t (k integer PRIMARY KEY, v integer)"));
    RunSql(*db, QStringLiteral("INSERT INTO t VALUES (1, 0)"));
    holder->Begin();
    // The holder changes the same row that the other connection wants. SQLite lets one connection
    // write at a time, but PostgreSQL locks by row, so an update of a different row would not be
    // blocked there.
    RunSql(*holder, QStringLiteral("UPDATE t SET v = 1 WHERE k = 1"));
    // Kept short, since the blocked update below waits this long before it gives up with
    // nxeTimeout.
    db->SetBusyTimeout(200);
    EXPECT_EQ(CodeOf([&] { RunSql(*db, QStringLiteral("UPDATE t SET v = 2 WHERE k = 1")); }), nxeTimeout);
    holder->Commit();
    // Free again once the holder is done.
    RunSql(*db, QStringLiteral("UPDATE t SET v = 2 WHERE k = 1"));
    EXPECT_EQ(Rows(*db, QStringLiteral("SELECT v FROM t"))[0][0].AsInt(), 2);
}

TEST_P(BackendTest, StatementPastTheRunLimitGivesTheTimeoutCode)
{
    auto db = Stores().Open();
    db->SetRunLimit(200);
    // Counting to two thousand million takes far longer than the limit and needs no table. The
    // statement gives no row until it is done, so the limit must cut into a running Step and
    // cannot wait for the time between two rows.
    EXPECT_EQ(CodeOf([&] {
                  Rows(*db, QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < "
                                           "2000000000) SELECT count(*) FROM r"));
              }),
              nxeTimeout);
    // Zero lifts the limit. The small query after it shows that the connection is still usable
    // once a statement was cut off.
    db->SetRunLimit(0);
    EXPECT_EQ(Rows(*db, QStringLiteral("SELECT 1 + 1"))[0][0].AsInt(), 2);
}

TEST_P(BackendTest, StopFlagEndsARunningStatement)
{
    auto db = Stores().Open();
    std::atomic<bool> stop{false};
    // The connection is given the address of the flag, not its value, and so notices the change
    // made later by the other thread. The flag has to stay alive for as long as statements run
    // with it.
    db->SetStopFlag(&stop);
    std::unique_ptr<QThread> setter(QThread::create([&] {
        QThread::msleep(100);
        stop = true;
    }));
    setter->start();
    EXPECT_EQ(CodeOf([&] {
                  Rows(*db, QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < "
                                           "2000000000) SELECT count(*) FROM r"));
              }),
              nxeAborted);
    // The thread is waited for before the flag is lowered; otherwise it could raise the flag again
    // afterwards and abort the next statement. The check above is an EXPECT, so a failure still
    // comes through here and the thread is not destroyed while running.
    setter->wait();
    stop = false;
    EXPECT_EQ(Rows(*db, QStringLiteral("SELECT 2 + 1"))[0][0].AsInt(), 3);
}

// ---- change times

TEST_P(BackendTest, ChangeTimesAdvanceWithEveryWrite)
{
    auto db = Stores().Open();
    RunSql(*db, QStringLiteral("CREATE TABLE t (v integer)"));
    db->EnsureChangeTimes(QStringLiteral("nx$times"));
    db->TrackChangeTimes(QStringLiteral("nx$times"), QStringLiteral("t"), QStringLiteral("nx$t_"), 5);
    // Gives -1 when there is no row for the table, which the check for more than 0 below then
    // catches. The number 5 is the table_id handed to TrackChangeTimes.
    auto stamp = [&] {
        const auto r = Rows(*db, QStringLiteral("SELECT changed FROM \"nx$times\" WHERE table_id = 5"));
        return r.isEmpty() ? qint64(-1) : r[0][0].AsInt();
    };
    const qint64 first = stamp();
    EXPECT_GT(first, 0);
    auto other = Stores().Open();
    // Written through a connection that did not set up the tracking: the time must move all the
    // same, so the stamping has to live in the store and not in the connection that asked for it.
    RunSql(*other, QStringLiteral("INSERT INTO t VALUES (1)"));
    const qint64 second = stamp();
    // Equal is allowed here, because two events close together can fall on the same clock reading.
    EXPECT_GE(second, first);
    RunSql(*other, QStringLiteral("CREATE TABLE u (v integer)"));
    // Tracking a second table takes a time of its own. That is what makes the last check strict: t
    // must end up past the time that u has taken, even if the clock has not moved.
    db->TrackChangeTimes(QStringLiteral("nx$times"), QStringLiteral("u"), QStringLiteral("nx$u_"), 6);
    RunSql(*other, QStringLiteral("INSERT INTO t VALUES (2)"));
    // Another table took the latest time in between: this one moves past it.
    EXPECT_GT(stamp(), second);
}

// A bulk write holds the stamping: its transaction's writes leave the time
// as it is, and the commit shows the table changed to other connections.
TEST_P(BackendTest, AHeldStampingStampsTheTransactionOnceAndTheCommitShowsIt)
{
    auto db = Stores().Open();
    RunSql(*db, QStringLiteral("CREATE TABLE t (v integer)"));
    db->EnsureChangeTimes(QStringLiteral("nx$times"));
    db->TrackChangeTimes(QStringLiteral("nx$times"), QStringLiteral("t"), QStringLiteral("nx$t_"), 5);
    auto other = Stores().Open();
    auto stamp = [](IBackendConnection& C) {
        const auto r = Rows(C, QStringLiteral("SELECT changed FROM \"nx$times\" WHERE table_id = 5"));
        return r.isEmpty() ? qint64(-1) : r[0][0].AsInt();
    };
    const qint64 before = stamp(*other);
    // Lets the clock move on, so that a new stamp can be told from the one just read.
    QThread::msleep(5);
    db->Begin();
    // Asked for inside the transaction, as the hold belongs to its writes. An ASSERT, because the
    // rest of the test means nothing when the hold was not granted.
    ASSERT_TRUE(db->HoldChangeTimes(QStringLiteral("nx$times"), QStringLiteral("t"), QStringLiteral("nx$t_"), 5));
    RunSql(*db, QStringLiteral("INSERT INTO t VALUES (1)"));
    // Read through the writing connection, which sees its own uncommitted work. The three writes
    // that follow each come after a pause, so any fresh stamping would give a later time than this
    // one.
    const qint64 first = stamp(*db);
    for (int i = 2; i < 5; ++i) {
        QThread::msleep(5);
        RunSql(*db, QStringLiteral("INSERT INTO t VALUES (%1)").arg(i));
        EXPECT_EQ(stamp(*db), first) << "write " << i;
    }
    db->Commit();
    // The other connection compares with the time it read before the transaction. The 4 rows are
    // the first insert and those numbered 2 to 4 from the loop.
    EXPECT_GT(stamp(*other), before);
    EXPECT_EQ(Rows(*other, QStringLiteral("SELECT count(*) FROM t"))[0][0].AsInt(), 4);
}

// ---- snapshots

TEST_P(BackendTest, SnapshotHoldsStillUntilItEnds)
{
    auto db = Stores().Open();
    auto other = Stores().Open();
    RunSql(*db, QStringLiteral("CREATE TABLE t (v integer)"));
    // Zero means that no snapshot is open. Inside one the stamp is not zero and stays the same, so
    // a caller can tell by it whether two reads saw the same state.
    EXPECT_EQ(db->ReadStamp(false), 0u);
    db->BeginReadSnapshot();
    // Both databases fix what a transaction sees at its first read and not at its BEGIN, so a read
    // comes before the other connection writes.
    EXPECT_EQ(Count(*db, QStringLiteral("t")), 0);
    const quint64 stamp = db->ReadStamp(false);
    EXPECT_NE(stamp, 0u);
    RunSql(*other, QStringLiteral("INSERT INTO t VALUES (1)"));
    // The other connection's row is committed by now, yet both the count and the stamp must stay
    // as they were until EndReadSnapshot.
    EXPECT_EQ(Count(*db, QStringLiteral("t")), 0);
    EXPECT_EQ(db->ReadStamp(false), stamp);
    db->EndReadSnapshot();
    EXPECT_EQ(Count(*db, QStringLiteral("t")), 1);
}

// gtest joins a suite with its parameters when the program starts, so the BackendTest cases
// written further down run on both stores too and need no second instantiation, which would run
// every case twice.
INSTANTIATE_TEST_SUITE_P(Backends, BackendTest, ::testing::Values(bkSqlite, bkPostgres), KindCase);

} // namespace karbo::test::backendconformance

namespace karbo::test::backendconformance {

// ---- the same answers from both stores

class BothStoresTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KARBO_REQUIRE_PG();
        FSqlite = FSqliteStores.Open();
        FPg = FPgStores.Open();
    }
    // Runs Make on both stores.
    void OnBoth(const std::function<void(IBackendConnection&)>& make)
    {
        // SQLite goes first, then PostgreSQL, with the same work on each. Any text that differs
        // between them has to come from the connection passed in, such as its collation.
        make(*FSqlite);
        make(*FPg);
    }
    // Members are destroyed in reverse order, so the connections declared after the stores close
    // before the stores go away. Keep that order when adding members.
    TStores FSqliteStores{bkSqlite}, FPgStores{bkPostgres};
    std::unique_ptr<IBackendConnection> FSqlite, FPg;
};

// Chosen so that words differ in case alone (chata, Chata), in accent alone (cap, čáp) or begin
// with "ch". No word occurs twice, which gives the sorting one right answer.
const QStringList CzechWords{
    QStringLiteral("chata"), QStringLiteral("Chata"), QStringLiteral("CHATA"), QStringLiteral("hrad"),
    QStringLiteral("Hrad"), QStringLiteral("ihned"), QStringLiteral("cesta"), QStringLiteral("Čáp"),
    QStringLiteral("čáp"), QStringLiteral("ČÁP"), QStringLiteral("cap"), QStringLiteral("Cap"),
    QStringLiteral("čep"), QStringLiteral("Ďábel"), QStringLiteral("dábel"), QStringLiteral("ďas"),
    QStringLiteral("das"), QStringLiteral("Dub"), QStringLiteral("žába"), QStringLiteral("zebra"),
    QStringLiteral("Řeka"), QStringLiteral("rak"), QStringLiteral("říše"), QStringLiteral("šíp"),
    QStringLiteral("sýr"), QStringLiteral("tůň"), QStringLiteral("Ťava"), QStringLiteral("účet"),
    QStringLiteral("Ucho"), QStringLiteral("Ústí"), QStringLiteral("a"), QStringLiteral("A"),
    QStringLiteral("á"), QStringLiteral("Á"), QStringLiteral("b"), QStringLiteral("hlava"),
    QStringLiteral("chlad"), QStringLiteral("Ch"), QStringLiteral("h"), QStringLiteral("i")};

TEST_F(BothStoresTest, CzechWordsSortAlikeWithAndWithoutCase)
{
    OnBoth([](IBackendConnection& c) {
        RunSql(c, QStringLiteral("CREATE TABLE w (v text)"));
        // The collation text is set right behind the column without a space, so it has to bring
        // its own separator. False asks for the order that minds case, true for the one that does
        // not.
        RunSql(c, QStringLiteral("CREATE INDEX w_cs ON w (v%1)").arg(c.Collation(false)));
        RunSql(c, QStringLiteral("CREATE INDEX w_ci ON w (v%1)").arg(c.Collation(true)));
        for (const QString& w : CzechWords)
            RunSql(c, QStringLiteral("INSERT INTO w VALUES (?1)"), {TnxValue::Text(w)});
    });
    auto sorted = [](IBackendConnection& c, bool ci) {
        // Keys equal without case are ordered among themselves by case.
        return Answer(c, QStringLiteral("SELECT v FROM w ORDER BY v%1, v%2").arg(c.Collation(ci), c.Collation(false)));
    };
    const QStringList sqliteCs = sorted(*FSqlite, false);
    EXPECT_EQ(sorted(*FPg, false), sqliteCs);
    EXPECT_EQ(sorted(*FPg, true), sorted(*FSqlite, true));
    // "ch" comes after "h".
    EXPECT_LT(sqliteCs.indexOf(QStringLiteral("hrad")), sqliteCs.indexOf(QStringLiteral("chata")));
    // "ch" is a letter of its own in Czech and stands between h and i, so chlad comes before
    // ihned. Plain letter order would instead put it right after the words in c.
    EXPECT_LT(sqliteCs.indexOf(QStringLiteral("chlad")), sqliteCs.indexOf(QStringLiteral("ihned")));
    // Equal without case, apart with accents.
    for (auto* c : {FSqlite.get(), FPg.get()}) {
        // The three are Čáp, čáp and ČÁP. The words cap and Cap are in the table too and must not
        // be counted, as leaving out case does not leave out accents.
        EXPECT_EQ(Answer(*c, QStringLiteral("SELECT count(*) FROM w WHERE v%1 = ?1").arg(c->Collation(true)),
                         {TnxValue::Text(QStringLiteral("čáp"))}),
                  QStringList{QStringLiteral("3")});
        EXPECT_EQ(Answer(*c, QStringLiteral("SELECT count(*) FROM w WHERE v%1 = ?1").arg(c->Collation(false)),
                         {TnxValue::Text(QStringLiteral("čáp"))}),
                  QStringList{QStringLiteral("1")});
    }
}

// ---- keyset moves over 10 000 rows

struct TMoveCase
{
    const char* name;
    const char* Where;  // %1 the key column with its collation
    const char* Order;  // "asc" or "desc"
    int Limit;          // 0: all
    int Key1, Key2;     // row numbers whose keys are bound to ?1 and ?2
};
void PrintTo(const TMoveCase& c, std::ostream* os) { *os << c.name; }

// Works the key out from the row number alone, so the filling of the table and the binding of a
// search key agree without storing anything. Row 17 gives stem 119 % 10 = 9 and number 134623 %
// 1000 = 623, thus "Rak 623". Both parts repeat every 1000 rows: rows 500 and 1500 are both
// "chalupa 500", so the key by itself does not fix an order.
QString KeyOf(int i)
{
    static const QStringList stems{QStringLiteral("chalupa"), QStringLiteral("Hrad"), QStringLiteral("čáp"),
                                   QStringLiteral("Cesta"), QStringLiteral("ďábel"), QStringLiteral("Ústí"),
                                   QStringLiteral("zebra"), QStringLiteral("Žába"), QStringLiteral("řeka"),
                                   QStringLiteral("Rak")};
    if (i % 97 == 0)
        return QString(); // NULL keys
    return stems[(i * 7) % stems.size()] + QStringLiteral(" %1").arg((i * 7919) % 1000, 3, 10, QChar(u'0'));
}

// The 10 000 rows are made once for all moves.
class BothStoresMoveTest : public ::testing::TestWithParam<TMoveCase>
{
protected:
    static void SetUpTestSuite()
    {
        // Without the cluster nothing is made and the three pointers stay null. SetUp makes its
        // own check for each test, so no test body may touch the pointers before that.
        if (!TPgCluster::Get().Ok())
            return;
        FStores = new TStores[2]{TStores(bkSqlite), TStores(bkPostgres)};
        // The connections are released into plain static pointers, since they must outlast the
        // single tests. TearDownTestSuite owns them from here on.
        FSqlite = FStores[0].Open().release();
        FPg = FStores[1].Open().release();
        for (IBackendConnection* c : {FSqlite, FPg}) {
            RunSql(*c, QStringLiteral("CREATE TABLE r (nr integer PRIMARY KEY, k text%1)").arg(c->Collation(true)));
            // The index has the same columns and collation as the order the moves ask for, key
            // first and then row number, so a store can walk it instead of sorting 10000 rows for
            // each move.
            RunSql(*c, QStringLiteral("CREATE INDEX r_k ON r (k%1, nr)").arg(c->Collation(true)));
            // One transaction for the whole filling; otherwise each of the 10000 inserts would be
            // a commit of its own.
            c->Begin();
            IBackendStatement& s = c->Prepare(QStringLiteral("INSERT INTO r (nr, k) VALUES (?1, ?2)"));
            for (int i = 1; i <= 10000; ++i) {
                TStatementUse u(s);
                s.Bind(1, TnxValue::Int(i));
                const QString k = KeyOf(i);
                // KeyOf gives a null string for every 97th row, and this turns it into a real
                // NULL. Bound as text it would not be found by IS NULL.
                s.Bind(2, k.isNull() ? TnxValue() : TnxValue::Text(k));
                s.Step();
            }
            c->Commit();
        }
    }
    static void TearDownTestSuite()
    {
        // The connections go before the stores they were opened on. When the set-up returned early
        // the pointers are null, and deleting null does nothing. They are set back to null
        // afterwards, so a repeated run of the suite starts as the first one did.
        delete FSqlite;
        delete FPg;
        delete[] FStores;
        FSqlite = FPg = nullptr;
        FStores = nullptr;
    }
    void SetUp() override { KARBO_REQUIRE_PG(); }
    static inline TStores* FStores = nullptr;
    static inline IBackendConnection* FSqlite = nullptr;
    static inline IBackendConnection* FPg = nullptr;
};

TEST_P(BothStoresMoveTest, SameRowsInTheSameOrder)
{
    const TMoveCase& m = GetParam();
    auto answer = [&](IBackendConnection& c) {
        const bool desc = QByteArrayView(m.Order) == "desc";
        // The row number follows the key in the same direction, so descending is the exact reverse
        // of ascending. It also settles the order among the rows that share a key.
        const QString order = c.OrderTerm(QStringLiteral("k") + c.Collation(true), desc) + QStringLiteral(", ") +
                              c.OrderTerm(QStringLiteral("nr"), desc);
        // The condition can name the key column several times, so its own %1 places are replaced
        // first, all at once. The finished condition and the order then go into the outer text in
        // one pass.
        QString sql = QStringLiteral("SELECT nr, k FROM r WHERE %1 ORDER BY %2")
                          .arg(QString::fromLatin1(m.Where).replace(QStringLiteral("%1"), QStringLiteral("k") + c.Collation(true)),
                               order);
        if (m.Limit > 0)
            sql += c.Limit(m.Limit);
        TnxValues args;
        for (int row : {m.Key1, m.Key2})
            if (row > 0) {
                // The bound key comes from the function that filled the table and so is exactly
                // the key of that row. A case must not name a multiple of 97 as its row, since
                // that key is null.
                args << TnxValue::Text(KeyOf(row));
            }
        if (QString::fromLatin1(m.Where).contains(QLatin1String("?3")))
            args << TnxValue::Int(m.Key1);
        return Answer(c, sql, args);
    };
    // SQLite's answer is the measure for PostgreSQL. It must not be empty, because two empty lists
    // would agree even if neither store found what it should.
    const QStringList expected = answer(*FSqlite);
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(answer(*FPg), expected);
}

// Both ranges run from row 4242, "ďábel 398", to row 17, "Rak 623"; they have no limit, so every
// row between is compared. NullKeysFirst asks for 30 rows while 103 of the 10000 keys are NULL, so
// its answer is filled by NULL keys alone, ordered by row number.
INSTANTIATE_TEST_SUITE_P(
    Moves, BothStoresMoveTest,
    ::testing::Values(TMoveCase{"First", "1 = 1", "asc", 3, 0, 0}, TMoveCase{"Last", "1 = 1", "desc", 3, 0, 0},
                      TMoveCase{"Next", "(%1 > ?1 OR (%1 = ?1 AND nr > ?3))", "asc", 20, 500, 0},
                      TMoveCase{"Prior", "(%1 < ?1 OR (%1 = ?1 AND nr < ?3))", "desc", 20, 500, 0},
                      TMoveCase{"NearestAtOrAfter", "%1 >= ?1", "asc", 1, 1234, 0},
                      TMoveCase{"NearestBefore", "%1 < ?1", "desc", 1, 1234, 0},
                      TMoveCase{"NextAfterLastIsNothingButPrior", "%1 <= ?1", "desc", 5, 10000, 0},
                      TMoveCase{"RangeWithEnds", "%1 >= ?1 AND %1 <= ?2", "asc", 0, 4242, 17},
                      TMoveCase{"RangeWithoutEnds", "%1 > ?1 AND %1 < ?2", "asc", 0, 4242, 17},
                      TMoveCase{"NullKeysFirst", "%1 IS NULL OR %1 < ?1", "asc", 30, 17, 0}),
    karbo::test::CaseName());

// ---- LIKE without case, wildcards in values

TEST_F(BothStoresTest, LikeIgnoreCaseFindsCzechCaseVariantsAndEscapedWildcardsOnlyThemselves)
{
    const QStringList values{QStringLiteral("Čáp"), QStringLiteral("čáp"), QStringLiteral("ČÁP"),
                             QStringLiteral("cap"), QStringLiteral("50%"), QStringLiteral("50 kusů"),
                             QStringLiteral("a_b"), QStringLiteral("axb")};
    OnBoth([&](IBackendConnection& c) {
        RunSql(c, QStringLiteral("CREATE TABLE l (v text%1)").arg(c.Collation(true)));
        for (const QString& v : values)
            RunSql(c, QStringLiteral("INSERT INTO l VALUES (?1)"), {TnxValue::Text(v)});
    });
    for (auto* c : {FSqlite.get(), FPg.get()}) {
        auto find = [&](const QString& pattern) {
            // The third argument names the backslash as the escape character. Patterns from
            // SqlLikeLiteral are read by that rule, so the two have to agree.
            return Answer(*c, QStringLiteral("SELECT v FROM l WHERE karbo_ilike(v, ?1, ?2) ORDER BY v%1, v%2")
                                  .arg(c->Collation(true), c->Collation(false)),
                          {TnxValue::Text(pattern), TnxValue::Text(QStringLiteral("\\"))})
                .join(u',');
        };
        const QString sqlite = c == FSqlite.get() ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
        SCOPED_TRACE(sqlite.toStdString());
        // No wildcard is used, so this is plain equality without case: three spellings are found
        // but not cap. Their order comes from the second sort term, lower case before upper.
        EXPECT_EQ(find(QStringLiteral("čÁp")), QStringLiteral("čáp,Čáp,ČÁP"));
        EXPECT_EQ(find(QStringLiteral("č%")), QStringLiteral("čáp,Čáp,ČÁP"));
        // Made into a literal, the percent sign stands for itself and "50 kusů" is not found. In
        // the same way a_b is found alone, while the raw pattern in the last check also finds axb,
        // because there the underscore stands for any one character.
        EXPECT_EQ(find(SqlLikeLiteral(QStringLiteral("50%"))), QStringLiteral("50%"));
        EXPECT_EQ(find(SqlLikeLiteral(QStringLiteral("a_b"))), QStringLiteral("a_b"));
        EXPECT_EQ(find(QStringLiteral("a_b")), QStringLiteral("a_b,axb"));
    }
}

// ---- spatial reads

TEST_F(BothStoresTest, SpatialReadsGiveTheSameObjectsInTheSameOrder)
{
    TSpatialIndexDesc d;
    d.Key = QStringLiteral("id");
    d.Group = {{QStringLiteral("layer"), 1}};
    d.X1 = QStringLiteral("x1");
    d.Y1 = QStringLiteral("y1");
    d.X2 = QStringLiteral("x2");
    d.Y2 = QStringLiteral("y2");
    quint32 seed = 12345;
    auto next = [&seed](int range) {
        // A small generator with a fixed start, so every run and both stores get the same numbers.
        // The unsigned arithmetic wraps by definition. The low 8 bits are shifted away because
        // they repeat quickly in a generator of this kind, and the result lies between 0 and range
        // - 1.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<quint32>(range));
    };
    struct TObj
    {
        int Layer, X1, Y1, X2, Y2;
    };
    std::vector<TObj> objects;
    for (int i = 0; i < 10000; ++i) {
        const int x = next(1000000) - 500000, y = next(1000000) - 500000;
        // Some with their corners swapped: the index takes them too.
        const bool swapped = i % 13 == 0;
        const int w = next(5000), h = next(5000);
        // On every 13th object just the x corners change places, so X1 is greater than X2 or equal
        // to it, while Y1 never exceeds Y2. The layer is 0 to 3.
        objects.push_back({next(4), swapped ? x + w : x, y, swapped ? x : x + w, y + h});
    }
    OnBoth([&](IBackendConnection& c) {
        RunSql(c, QStringLiteral("CREATE TABLE g (id integer PRIMARY KEY, layer integer, x1 integer, y1 integer, "
                                 "x2 integer, y2 integer)"));
        // The inserts and the making of the index share one transaction, so the index has to take
        // up rows that are already there but not yet committed. The connection to the index
        // follows after the commit.
        c.Begin();
        IBackendStatement& s = c.Prepare(QStringLiteral("INSERT INTO g VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
        for (size_t i = 0; i < objects.size(); ++i) {
            TStatementUse u(s);
            const TObj& o = objects[i];
            s.Bind(1, TnxValue::Int(static_cast<qint64>(i + 1)));
            s.Bind(2, TnxValue::Int(o.Layer));
            s.Bind(3, TnxValue::Int(o.X1));
            s.Bind(4, TnxValue::Int(o.Y1));
            s.Bind(5, TnxValue::Int(o.X2));
            s.Bind(6, TnxValue::Int(o.Y2));
            s.Step();
        }
        // Half the rows come before the index and half after: both kept.
        c.EnsureSpatialIndex(QString(), QStringLiteral("g"), QStringLiteral("g_area"), d);
        c.Commit();
        c.SpatialIndexConnect(QString(), QStringLiteral("g_area"));
    });
    // A write after the index exists is kept by the store inside its transaction.
    for (auto* c : {FSqlite.get(), FPg.get()}) {
        c->Begin();
        // Object 77 is moved onto the origin, and the search around it runs before the commit, so
        // the index must already know of a change its own transaction has made. Layers 0 to 3 are
        // all the layers there are, so it does not matter which one the object is in.
        RunSql(*c, QStringLiteral("UPDATE g SET x1 = 0, y1 = 0, x2 = 10, y2 = 10 WHERE id = 77"));
        const QString cond = c->SpatialCondition(QString(), QStringLiteral("g_area"), QStringLiteral("id"), 0, 3, -5, -5,
                                                 5, 5, 0);
        EXPECT_TRUE(Answer(*c, QStringLiteral("SELECT id FROM g WHERE ") + cond).contains(QStringLiteral("77")));
        c->Commit();
    }
    int found = 0;
    for (int q = 0; q < 500; ++q) {
        const qint64 x = next(1000000) - 500000, y = next(1000000) - 500000;
        const qint64 w = next(40000), h = next(40000);
        // The upper layer is the lower one or the next, so it can be 4, a layer without objects.
        // Such a rectangle must simply find what lies in layer 3.
        const qint64 g1 = next(4), g2 = g1 + next(2);
        auto ids = [&](IBackendConnection& c) {
            const QString cond =
                c.SpatialCondition(QString(), QStringLiteral("g_area"), QStringLiteral("id"), g1, g2, x, y, x + w, y + h, 0);
            // Sorted by id, since the order in which an index gives its hits is its own affair and
            // would differ between the stores.
            return Answer(c, QStringLiteral("SELECT id FROM g WHERE %1 ORDER BY id").arg(cond));
        };
        const QStringList expected = ids(*FSqlite);
        found += expected.size();
        // An ASSERT, so that the first rectangle that differs ends the test instead of up to 500
        // failures being listed.
        ASSERT_EQ(ids(*FPg), expected) << "rectangle " << q;
    }
    // Guards against agreement on nothing: the 500 rectangles together must find more than one
    // object each on average.
    EXPECT_GT(found, 500);
}

} // namespace karbo::test::backendconformance

namespace karbo::test::backendconformance {

// ---- user-written SQL

struct TUserSqlCase
{
    const char* name;
    const char* Sql;
    // When set, the statement must fail with nxeStatementRefused and the test ends there, so
    // Reaches and ViewMade are not looked at.
    bool Refused;
    const char* Reaches; // the data tables reached, sorted, joined by ","
    const char* ViewMade = "";
};
void PrintTo(const TUserSqlCase& c, std::ostream* os) { *os << c.name; }

class BackendUserSqlTest : public ::testing::TestWithParam<std::tuple<TKind, TUserSqlCase>>
{
};

TEST_P(BackendUserSqlTest, RefusedOrReachingWhatTheStoreResolved)
{
    const TKind kind = std::get<0>(GetParam());
    KARBO_REQUIRE_KIND(kind);
    const TUserSqlCase& c = std::get<1>(GetParam());
    TStores stores(kind);
    auto db = stores.Open();
    RunSql(*db, QStringLiteral("CREATE TABLE t (id integer, v text)"));
    RunSql(*db, QStringLiteral("CREATE TABLE \"Other Table\" (id integer, w text)"));
    RunSql(*db, QStringLiteral("CREATE TABLE u (id integer)"));
    RunSql(*db, QStringLiteral("CREATE VIEW vw AS SELECT id FROM u"));
    TnxResult r = nxOK;
    QString text;
    // Caught here by hand to keep the message, which is shown if the code is not the expected one.
    // The statement is prepared and not run, so what it reaches has to be known from preparing
    // alone.
    try {
        db->PrepareUserSql(QString::fromUtf8(c.Sql));
    } catch (const EEngineError& e) {
        r = e.Code();
        text = e.Message();
    }
    if (c.Refused) {
        EXPECT_EQ(r, nxeStatementRefused) << text.toStdString();
        return;
    }
    ASSERT_EQ(r, nxOK) << text.toStdString();
    QStringList names;
    const IBackendConnection::TUserSqlReach reach = db->TakeUserSqlReach();
    QStringList views;
    for (const auto& n : reach.ViewsMade)
        views << n.Name;
    // Compared for every accepted statement, so one that makes no view must also report none.
    EXPECT_EQ(views.join(u','), QString::fromUtf8(c.ViewMade));
    for (const auto& n : reach.Tables)
        if (n.Name != QLatin1String("vw")) // SQLite names the view beside what it reads
            names << n.Name;
    // A store may name a table once for each place it is used, so repeats are dropped. The sort
    // minds case and puts capitals first, which is why the cases write "Other Table" before "t".
    names.removeDuplicates();
    names.sort();
    EXPECT_EQ(names.join(u','), QString::fromUtf8(c.Reaches));
}

// A temporary table made from a query reaches the tables it reads, whereas a temporary view is
// reported as a view made and reaches nothing yet. Statements that change the lasting schema or
// steer the transaction are refused, even where the table they name exists.
const TUserSqlCase UserSqlCases[] = {
    {"PlainRead", "SELECT v FROM t WHERE id = 1", false, "t"},
    {"QuotedJoinAndSubquery",
     "SELECT a.v FROM \"t\" a JOIN (SELECT id FROM \"Other Table\") b ON a.id = b.id", false, "Other Table,t"},
    {"CommonTableExpression", "WITH c AS (SELECT id FROM u) SELECT count(*) FROM t WHERE id IN (SELECT id FROM c)",
     false, "t,u"},
    {"ThroughAView", "SELECT id FROM vw", false, "u"},
    {"WriteOfData", "UPDATE t SET v = 'x' WHERE id IN (SELECT id FROM u)", false, "t,u"},
    {"TempTableFromAQuery", "CREATE TEMP TABLE r AS SELECT a.v FROM t a, u WHERE a.id = u.id", false, "t,u"},
    {"TempViewFromAQuery", "CREATE TEMP VIEW rv AS SELECT id FROM \"Other Table\"", false, "", "rv"},
    {"CreateTable", "CREATE TABLE x (v integer)", true, ""},
    {"DropTable", "DROP TABLE t", true, ""},
    {"CreateIndex", "CREATE INDEX i ON t (v)", true, ""},
    {"Begin", "BEGIN", true, ""},
    {"Commit", "COMMIT", true, ""},
    {"LastingView", "CREATE VIEW v2 AS SELECT * FROM t", true, ""},
};

INSTANTIATE_TEST_SUITE_P(UserSql, BackendUserSqlTest,
                         ::testing::Combine(::testing::Values(bkSqlite, bkPostgres), ::testing::ValuesIn(UserSqlCases)),
                         [](const auto& i) {
                             return std::string(KindName(std::get<0>(i.param))) + "_" + std::get<1>(i.param).name;
                         });

} // namespace karbo::test::backendconformance

namespace karbo::test::backendconformance {

TEST_P(BackendTest, ReadOnlyStoreRefusesWrites)
{
    {
        // The writing connection lives in a block of its own and is closed before the store is
        // opened again for reading. Open() without a name must lead to the same store as the name
        // "a" used below, or the count would find no table.
        auto db = Stores().Open();
        RunSql(*db, QStringLiteral("CREATE TABLE t (v integer)"));
        RunSql(*db, QStringLiteral("INSERT INTO t VALUES (1)"));
    }
    TBackendOptions o;
    o.ReadOnly = true;
    auto ro = Stores().Open(QStringLiteral("a"), o);
    EXPECT_EQ(Count(*ro, QStringLiteral("t")), 1);
    // The refusal must have its own code, so that a caller can tell a read-only store from a busy
    // or broken one. The count after it shows that no row slipped in.
    EXPECT_EQ(CodeOf([&] { RunSql(*ro, QStringLiteral("INSERT INTO t VALUES (2)")); }), nxeReadOnly);
    EXPECT_EQ(Count(*ro, QStringLiteral("t")), 1);
}

TEST_P(BackendTest, WritesInsideAReadThatIsStillGivingRows)
{
    auto db = Stores().Open();
    RunSql(*db, QStringLiteral("CREATE TABLE t (v integer)"));
    RunSql(*db, QStringLiteral("CREATE TABLE copy (v integer PRIMARY KEY)"));
    // The 300 rows hold the values 0 to 249, and 0 to 49 come twice. Copying them into a primary
    // key column therefore fails 50 times and leaves 250 rows.
    for (int i = 0; i < 300; ++i)
        RunSql(*db, QStringLiteral("INSERT INTO t VALUES (?1)"), {TnxValue::Int(i % 250)});
    db->Begin();
    auto read = db->PrepareOnce(QStringLiteral("SELECT v FROM t ORDER BY v"));
    int duplicates = 0;
    while (read->Step()) {
        // Each value is read from the standing row and written at once on the same connection.
        // Neither a good write nor a key violation may end the outer read or spoil the
        // transaction.
        const TnxResult r =
            CodeOf([&] { RunSql(*db, QStringLiteral("INSERT INTO copy VALUES (?1)"), {read->Column(0)}); });
        if (r == nxeKeyViolation)
            ++duplicates;
        else
            EXPECT_EQ(r, nxOK);
    }
    db->Commit();
    EXPECT_EQ(duplicates, 50);
    EXPECT_EQ(Count(*db, QStringLiteral("copy")), 250);
}

TEST_P(BackendTest, HeldReadStartsAgainAfterAWrite)
{
    auto db = Stores().Open();
    RunSql(*db, QStringLiteral("CREATE TABLE t (v integer)"));
    for (int i = 0; i < 5; ++i)
        RunSql(*db, QStringLiteral("INSERT INTO t VALUES (?1)"), {TnxValue::Int(i)});
    IBackendStatement& s = db->Prepare(QStringLiteral("SELECT v FROM t ORDER BY v"));
    ASSERT_TRUE(s.Step());
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.ColumnInt(0), 1);
    // Tells the connection that this read stands between two rows, so that its next write resets
    // the read instead of leaving it on old rows.
    db->HoldRead(s);
    RunSql(*db, QStringLiteral("DELETE FROM t WHERE v = 0"));
    // Reset by the write: the read runs anew and sees the store as it is now.
    ASSERT_TRUE(s.Step());
    // The read stood on 1, and going on would have given 2. Started anew over the remaining 1, 2,
    // 3 and 4 it gives 1 again, so a reader that holds a read must find its place itself after a
    // write.
    EXPECT_EQ(s.ColumnInt(0), 1);
    // Ends what HoldRead began before the statement is reset and goes back to rest.
    db->LetGoRead(s);
    s.Reset();
}

} // namespace karbo::test::backendconformance

namespace karbo::test::backendconformance {

TEST_P(BackendTest, EveryStatementOfAUserSqlScopeKeepsItsRulesUnlessPaused)
{
    auto db = Stores().Open();
    RunSql(*db, QStringLiteral("CREATE TABLE t (v integer)"));
    {
        // While this object lives, statements prepared on the connection in the ordinary way keep
        // the rules for user SQL as well, without going through PrepareUserSql. Changing the
        // schema is refused, writing data is not.
        TUserSqlScope user(*db);
        EXPECT_EQ(CodeOf([&] { db->PrepareOnce(QStringLiteral("DROP TABLE t")); }), nxeStatementRefused);
        EXPECT_EQ(CodeOf([&] { RunSql(*db, QStringLiteral("INSERT INTO t VALUES (1)")); }), nxOK);
        {
            // Lifts the rules for the layer's own statements within this block. They come back
            // when the block ends, since the outer scope still stands.
            TUserSqlPause own(*db);
            EXPECT_EQ(CodeOf([&] { db->PrepareOnce(QStringLiteral("CREATE TABLE own (v integer)")); }), nxOK);
        }
        // Taken while the scope still stands. It must hold t from the INSERT, which shows that
        // ordinary statements are recorded too.
        QStringList reached;
        for (const auto& n : db->TakeUserSqlReach().Tables)
            reached << n.Name;
        EXPECT_TRUE(reached.contains(QStringLiteral("t")));
    }
    // With the scope gone, the same DROP that was refused above goes through.
    EXPECT_EQ(CodeOf([&] { RunSql(*db, QStringLiteral("DROP TABLE t")); }), nxOK);
}

} // namespace karbo::test::backendconformance

namespace karbo::test::backendconformance {

TEST_P(BackendTest, SharedMemoryStoreIsSeenByEveryConnectionAndListedAmongTheStores)
{
    // The two connections stand on different stores, so whatever both of them see must have come
    // through the shared key.
    auto a = Stores().Open(QStringLiteral("a"));
    auto b = Stores().Open(QStringLiteral("b"));
    const QString key = Stores().Alias(QStringLiteral("shared"));
    a->AttachSharedMemoryStore(QStringLiteral("nx$shared"), key);
    b->AttachSharedMemoryStore(QStringLiteral("nx$shared"), key);
    a->AttachMemoryStore(QStringLiteral("nx$mem"), key);
    // The table may already be there and may hold rows, hence IF NOT EXISTS and the DELETE before
    // the one insert. The answer read through b must then be exactly that row.
    RunSql(*a, QStringLiteral("CREATE TABLE IF NOT EXISTS \"nx$shared\".\"<TempLocks>\" (owner text)"));
    RunSql(*a, QStringLiteral("DELETE FROM \"nx$shared\".\"<TempLocks>\""));
    RunSql(*a, QStringLiteral("INSERT INTO \"nx$shared\".\"<TempLocks>\" VALUES (?1)"), {TnxValue::Text(QStringLiteral("a"))});
    EXPECT_EQ(Answer(*b, QStringLiteral("SELECT owner FROM \"nx$shared\".\"<TempLocks>\"")), QStringList{QStringLiteral("a")});
    // Apart from the memory store of the same key.
    EXPECT_FALSE(a->TableExists(QStringLiteral("nx$mem"), QStringLiteral("<TempLocks>")));
    EXPECT_TRUE(a->StoreSchemas().contains(QStringLiteral("nx$shared")));
}

} // namespace karbo::test::backendconformance
