/*
 * Runs dialect statements through TEngineSqlQuery on a database built anew for each test, and
 * checks rows, field types, counts and refusals. The fixture makes the tables and its Run prepares
 * and executes a statement; a query with a result then starts before its first row, so Next comes
 * before RecordGet. The fixture's session is shared with its database, so passwords added to it
 * decide which protected tables open. Later suites check what a statement, a cursor filter or a
 * trigger may not do, and compare the store before and after. A refusal may come from Prepare or
 * from Execute, so those tests take the first error of the two.
 */
#include "platform/engine/SqlLiterals.h"
#include "platform/engine/SqlQuery.h"

#include "EngineTestSupport.h"
#include "support/StoreFile.h"

#include <QDir>

namespace sqlquerytest {

namespace {

using karbo::test::TempDir;

// A database with the table "Streets" (five rows) and "Sel" of the same
// layout, on which statements of the dialect run through the engine layer.
class SqlQueryTest : public ::testing::Test
{
protected:
    // The tests below count on these exact rows: five in Streets, one in Sel and none in Secret.
    void SetUp() override
    {
        // Kept in a member so that a test can add or remove passwords while db is open.
        session = std::make_shared<TEngineSession>();
        db = OpenDb(dir.path(), omReadWrite, session);
        ASSERT_TRUE(db);
        TnxDictionary d;
        // The three tables share this layout, so INSERT ... SELECT * between them fits column for
        // column, and four fields is what the refusal tests expect to find afterwards.
        d.Fields = {Fld("Number", nxtInt32), Fld("Name", nxtWideString, 40), Fld("Kind", nxtInt16),
                    Fld("Created", nxtDateTime)};
        d.Indexes = {Idx("Number", {Key("Number")}, true)};
        ASSERT_EQ(db->TableBuild(false, "Streets", "", d), nxOK) << LastEngineMessage().toStdString();
        ASSERT_EQ(db->TableBuild(false, "Sel", "", d), nxOK);
        // The session holds no password at this point, so Secret stays closed until a test
        // supplies "tajné".
        ASSERT_EQ(db->TableBuild(false, "Secret", "tajné", d), nxOK);
        // The names mix upper and lower case, Czech letters and one quote, so matching without
        // regard to case, accents and quoting all have something to go wrong on.
        const char* names[] = {"Nová", "nábřeží", "Čechova", "ŽELEZNÁ", "O'Brienova"};
        auto c = OpenCursor(*db, "Streets");
        for (int i = 0; i < 5; ++i) {
            // Numbers run from 1 to 5, Kind goes 1, 2, 1, 2, 1, and Created is noon on 5 to 9
            // March 2021. So three rows have Kind 1.
            TnxValues r{TnxValue::Int(i + 1), TnxValue::Text(QString::fromUtf8(names[i])), TnxValue::Int(i % 2 + 1),
                        TnxValue::Float(EncodeDateTime(2021, 3, 5 + i, 12, 0, 0, 0))};
            ASSERT_EQ(c->Insert(r), nxOK) << LastEngineMessage().toStdString();
        }
        auto s = OpenCursor(*db, "Sel");
        // The number 99 lies apart from those in Streets, and Created is left null.
        TnxValues r{TnxValue::Int(99), TnxValue::Text("x"), TnxValue::Int(1), TnxValue()};
        ASSERT_EQ(s->Insert(r), nxOK);
    }

    // Prepare has to succeed here; expected applies to Execute alone. Tests of statements that may
    // be refused while being prepared call Prepare themselves.
    std::unique_ptr<TEngineSqlQuery> Run(const QString& sql, int timeout = 60000, TnxResult expected = nxOK)
    {
        std::unique_ptr<TEngineSqlQuery> q;
        EXPECT_EQ(TEngineSqlQuery::Prepare(db, sql, timeout, q), nxOK) << LastEngineMessage().toStdString();
        // Without a query there is nothing to execute, and the caller gets the null pointer.
        if (!q)
            return q;
        EXPECT_EQ(q->Execute(), expected) << LastEngineMessage().toStdString();
        return q;
    }

    qint64 CountOf(const char* table)
    {
        auto q = Run(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QString::fromUtf8(table)));
        TnxValues rec;
        // A query starts before its first row, so Next is needed even for the single row of a
        // COUNT. Any failure gives -1, which can't be mistaken for a number of rows.
        if (!q || q->Next() != nxOK || q->RecordGet(rec) != nxOK)
            return -1;
        return rec[0].AsInt();
    }

    // Reads the current row without moving. The field is found by its name, so it works wherever
    // Name stands in the select list.
    static QString NameOf(TEngineSqlQuery& q)
    {
        TnxValues rec;
        EXPECT_EQ(q.RecordGet(rec), nxOK);
        return rec.isEmpty() ? QString() : rec[q.Dictionary().FieldIndex("Name")].AsText();
    }

    // Members are destroyed in reverse order, so the database goes first, then the session, and
    // the folder its files lie in last.
    TempDir dir;
    std::shared_ptr<TEngineSession> session;
    std::shared_ptr<TEngineDatabase> db;
};

TEST_F(SqlQueryTest, ResultsScrollBothWaysWithBookmarksAndCounts)
{
    // The result holds the numbers 5, 4, 3 and 2 in that order; the fifth row of the sort, number
    // 1, is cut off by TOP.
    auto q = Run("SELECT TOP 4 Number, Name FROM \"Streets\" ORDER BY Number DESC");
    ASSERT_TRUE(q && q->HasResult());
    qint64 count = 0;
    ASSERT_EQ(q->RecordCount(count), nxOK);
    EXPECT_EQ(count, 4);
    ASSERT_EQ(q->Next(), nxOK);
    EXPECT_EQ(NameOf(*q), "O'Brienova");
    ASSERT_EQ(q->Next(), nxOK);
    // Taken on the second row, number 4, and used below after the cursor has moved elsewhere.
    QByteArray mark;
    ASSERT_EQ(q->GetBookmark(mark), nxOK);
    EXPECT_EQ(mark.size(), q->BookmarkSize());
    // The end is a place behind the last row, so one step back lands on that row, number 2.
    q->SetToEnd();
    ASSERT_EQ(q->Prior(), nxOK);
    EXPECT_EQ(NameOf(*q), "nábřeží");
    ASSERT_EQ(q->SetToBookmark(mark), nxOK);
    EXPECT_EQ(NameOf(*q), "ŽELEZNÁ");
    // The beginning is likewise a place before the first row. Prior cannot go further and reports
    // nxeBOF, and with no current row there is nothing for RecordGet to read.
    q->SetToBegin();
    EXPECT_EQ(q->Prior(), nxeBOF);
    TnxValues rec;
    EXPECT_EQ(q->RecordGet(rec), nxeRecordNotFound);
    q->SetToEnd();
    EXPECT_EQ(q->Next(), nxeEOF);
    // Eight bytes that GetBookmark never gave out: an unknown bookmark is an error and not a jump
    // to some other row.
    EXPECT_EQ(q->SetToBookmark(QByteArray(8, '\x7f')), nxeRecordNotFound);
}

TEST_F(SqlQueryTest, PatternsThatChangeFromRowToRowAndOnesThatStay)
{
    // The patterns come from a table, one per row, beside a pattern written
    // into the statement: each row is matched against its own pattern.
    auto sel = OpenCursor(*db, "Sel");
    // These become rows 100 to 103 of Sel; the condition p.Number >= 100 keeps out row 99 from
    // SetUp. In the first statement only Čechova and O'Brienova end in a plain "a", and of the two
    // only Čechova fits a pattern, "%ČECH%" in row 100. Hence the single row 3:100.
    const char* patterns[] = {"%ČECH%", "nov_", "%Ž%", "_ábř%"};
    for (int i = 0; i < 4; ++i) {
        TnxValues r{TnxValue::Int(100 + i), TnxValue::Text(QString::fromUtf8(patterns[i])), TnxValue::Int(1), TnxValue()};
        ASSERT_EQ(sel->Insert(r), nxOK);
    }
    // The rows of a statement, their columns joined by ":".
    auto rows = [&](const char* sql) {
        QStringList out;
        auto q = Run(QString::fromUtf8(sql));
        // A marker row instead of an empty list, so that a failed statement can't pass for one
        // that found nothing.
        if (!q || !q->HasResult())
            return QStringList({"no result"});
        while (q->Next() == nxOK) {
            TnxValues rec;
            EXPECT_EQ(q->RecordGet(rec), nxOK);
            QStringList cols;
            for (const TnxValue& v : rec)
                cols << v.AsText();
            out << cols.join(u':');
        }
        return out;
    };
    // Nová (1) ends in "á", not "a"; ŽELEZNÁ too: "a" and "á" are other letters.
    EXPECT_EQ(rows("SELECT s.Number, p.Number AS Pattern FROM \"Streets\" s, \"Sel\" p "
                   "WHERE p.Number >= 100 AND s.Name LIKE p.Name IGNORE CASE AND s.Name LIKE '%a' IGNORE CASE "
                   "ORDER BY s.Number, p.Number"),
              QStringList({"3:100"}));
    // Case counts without IGNORE CASE: "nábřeží" matches "_ábř%" and
    // "ŽELEZNÁ" "%Ž%"; "Čechova" is no "%ČECH%" and "Nová" no "nov_".
    EXPECT_EQ(rows("SELECT s.Number FROM \"Streets\" s, \"Sel\" p WHERE p.Number >= 100 AND s.Name LIKE p.Name "
                   "ORDER BY s.Number"),
              QStringList({"2", "4"}));
}

// Five rows read as three and two: the last batch is filled exactly, and the end must be known
// with it, without another, empty read.
TEST_F(SqlQueryTest, BatchesEndExactlyOnTheLastRow)
{
    auto q = Run("SELECT Number FROM \"Streets\" ORDER BY Number");
    std::vector<TnxValues> recs;
    // Starts as true, so the EXPECT_FALSE below proves that ReadBatch wrote to it.
    bool atEnd = true;
    ASSERT_EQ(q->ReadBatch(3, true, recs, atEnd), nxOK);
    EXPECT_EQ(recs.size(), 3u);
    EXPECT_FALSE(atEnd);
    ASSERT_EQ(q->ReadBatch(2, true, recs, atEnd), nxOK);
    // Two and not five: a batch replaces what the vector held before.
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs.back()[0].AsInt(), 5);
    EXPECT_TRUE(atEnd);
    // With false the rows are read backwards, from the end just reached, and the first record of
    // the batch is number 4.
    ASSERT_EQ(q->ReadBatch(2, false, recs, atEnd), nxOK);
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs.front()[0].AsInt(), 4);
}

TEST_F(SqlQueryTest, FiltersInTheDialectAndDuplicates)
{
    auto q = Run("SELECT * FROM \"Streets\"");
    quint32 id = 0;
    // Ignoring case, "n%" fits Nová and nábřeží, which gives the count of 2.
    ASSERT_EQ(q->AddFilter("Name like 'n%' ignore case", id), nxOK) << LastEngineMessage().toStdString();
    qint64 count = 0;
    ASSERT_EQ(q->RecordCount(count), nxOK);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(q->Next(), nxOK);
    EXPECT_EQ(NameOf(*q), "Nová");
    // A filter is a single condition, so a second statement behind it is an error, here a
    // parameter error rather than a refusal by the store's rules.
    EXPECT_EQ(q->AddFilter("Kind = 1; DELETE FROM \"Streets\"", id), nxeInvalidParameter);
    // The duplicate shares the rows but not the filter: it counts all five while q still shows
    // two.
    auto dup = q->Duplicate();
    ASSERT_EQ(dup->RecordCount(count), nxOK);
    EXPECT_EQ(count, 5);
    ASSERT_EQ(q->RemoveFilter(0), nxOK);
    // Back at five, so the first filter is gone and the refused one has left nothing behind.
    ASSERT_EQ(q->RecordCount(count), nxOK);
    EXPECT_EQ(count, 5);
    q.reset();
    ASSERT_EQ(dup->Next(), nxOK);  // the rows live as long as a cursor on them
    EXPECT_EQ(NameOf(*dup), "Nová");
}

TEST_F(SqlQueryTest, ResultFieldsKeepTheirTypes)
{
    // Columns from the star take their types from the table. The others need the dialect
    // expression, since SQLite would show the DWORD and the date as plain numbers.
    auto q = Run("SELECT *, CAST(Number AS DWORD) AS N, Number + 1 AS Plus, 'a' + Name AS Label, "
                 "DATE '2021-03-05' AS D FROM \"Streets\" AS s");
    const TnxDictionary& d = q->Dictionary();
    QStringList names;
    for (const TnxFieldDesc& f : d.Fields)
        names << f.Name;
    EXPECT_EQ(names, (QStringList{"Number", "Name", "Kind", "Created", "N", "Plus", "Label", "D"}));
    EXPECT_EQ(d.Fields[0].Type, nxtInt32);
    EXPECT_EQ(d.Fields[1].Type, nxtWideString);
    // The declared length of the table's field, although the longest name has just 10 characters.
    EXPECT_EQ(d.Fields[1].Units, 40);
    EXPECT_EQ(d.Fields[2].Type, nxtInt16);
    EXPECT_EQ(d.Fields[3].Type, nxtDateTime);
    EXPECT_EQ(d.Fields[4].Type, nxtWord32);
    EXPECT_EQ(d.Fields[5].Type, nxtInt32);
    EXPECT_EQ(d.Fields[6].Type, nxtWideString);
    // A computed text has no declared length. The longest label is "a" with O'Brienova behind it,
    // 1 + 10 characters.
    EXPECT_EQ(d.Fields[6].Units, 11);
    EXPECT_EQ(d.Fields[7].Type, nxtDate);
}

TEST_F(SqlQueryTest, StatementsWithoutRowsReportTheRowsAffected)
{
    // Created is noon on 7, 8 and 9 March for the numbers 3, 4 and 5. The first equals the limit
    // exactly, so the count of 3 also checks that the literal and the stored value are the same
    // number.
    auto q = Run("UPDATE \"Streets\" as a SET a.Kind = 7 WHERE a.Created >= TIMESTAMP '2021-03-07 12:00:00'");
    EXPECT_FALSE(q->HasResult());
    EXPECT_EQ(q->RowsAffected(), 3);
    // There is no result to move in, and that is a wrong call rather than an end of rows, so the
    // answer is not nxeEOF.
    EXPECT_EQ(q->Next(), nxeInvalidParameter);
    EXPECT_TRUE(q->Dictionary().Fields.isEmpty());
    // INSERT ... SELECT * copies the fields, never the store's own record numbers.
    auto ins = Run("INSERT INTO \"Sel\" SELECT * FROM \"Streets\" WHERE (Kind = 7);");
    EXPECT_EQ(ins->RowsAffected(), 3);
    // The row from SetUp and the three copied ones.
    EXPECT_EQ(CountOf("Sel"), 4);
}

TEST_F(SqlQueryTest, PasswordsAdmitTablesAndAreRestoredAfterwards)
{
    session->PasswordAdd("session");
    std::unique_ptr<TEngineSqlQuery> q;
    // Preparing succeeds without a password for Secret; the check is made when the statement is
    // executed.
    ASSERT_EQ(TEngineSqlQuery::Prepare(db, "SELECT * FROM \"Secret\"", 60000, q), nxOK);
    // The passwords passed here hold for this one run. The session's own list must be the same
    // afterwards, whether the run failed, as here, or succeeded, as below.
    EXPECT_EQ(q->Execute("jiné"), nxeInvalidPassword);
    EXPECT_EQ(session->Passwords(), QStringList{"session"});
    // Several passwords are separated by commas, and a wrong one among them does no harm as long
    // as another one fits. The same query can be executed again after a refusal.
    EXPECT_EQ(q->Execute("jiné,tajné"), nxOK) << LastEngineMessage().toStdString();
    EXPECT_EQ(session->Passwords(), QStringList{"session"});
    EXPECT_TRUE(q->HasResult());
}

TEST_F(SqlQueryTest, ALongRunStopsWithTheTimeOut)
{
    // The recursion has no stopping condition, so the statement can't finish by itself and nothing
    // but the time-out of 50 ends it.
    auto q = Run("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT COUNT(*) FROM c", 50,
                 nxeTimeout);
    // The connection serves the next statement normally.
    EXPECT_EQ(CountOf("Streets"), 5);
}

// Two statements are turned down by Prepare already, no query object is made, and so the DELETE
// behind the semicolon never runs.
TEST_F(SqlQueryTest, TwoStatementsAreRefused)
{
    std::unique_ptr<TEngineSqlQuery> q;
    EXPECT_EQ(TEngineSqlQuery::Prepare(db, "SELECT 1; DELETE FROM \"Streets\"", 60000, q), nxeInvalidParameter);
    EXPECT_FALSE(q);
    EXPECT_EQ(CountOf("Streets"), 5);
}

TEST_F(SqlQueryTest, OtherDatabasesAreAttachedByTheirAlias)
{
    TempDir otherDir;
    // Aliases are kept by the one TEngine instance of the process and not by the session, so the
    // test removes its own at the end; otherwise later tests would find it.
    ASSERT_EQ(TEngine::Instance().AliasAdd("Druha", otherDir.path()), nxOK);
    {
        // The inner block releases the cursor and this database before the query reaches the same
        // folder through its alias.
        auto other = OpenDb(otherDir.path());
        TnxDictionary d;
        d.Fields = {Fld("Name", nxtWideString, 20)};
        ASSERT_EQ(other->TableBuild(false, "Styles", "", d), nxOK);
        auto c = OpenCursor(*other, "Styles");
        TnxValues r{TnxValue::Text("Plná")};
        ASSERT_EQ(c->Insert(r), nxOK);
    }
    auto q = Run("SELECT s.Name FROM Druha.\"Styles\" AS s");
    // The alias is listed in the spelling of the statement, which shows that the table was reached
    // by attaching the other store.
    EXPECT_EQ(q->Translation().Databases, QStringList{"Druha"});
    ASSERT_EQ(q->Next(), nxOK);
    EXPECT_EQ(NameOf(*q), "Plná");
    TEngine::Instance().AliasDelete("Druha");
}

// The alias leads to the folder that db has open. It must be recognized as the query's own
// database, so Databases stays empty and the five rows come from the store already at hand.
TEST_F(SqlQueryTest, ThePrefixOfTheOwnAliasNeedsNoAttaching)
{
    ASSERT_EQ(TEngine::Instance().AliasAdd("Vlastni", dir.path()), nxOK);
    auto q = Run("SELECT COUNT(*) FROM Vlastni.\"Streets\"");
    EXPECT_TRUE(q->Translation().Databases.isEmpty());
    TnxValues rec;
    ASSERT_EQ(q->Next(), nxOK);
    ASSERT_EQ(q->RecordGet(rec), nxOK);
    EXPECT_EQ(rec[0].AsInt(), 5);
    TEngine::Instance().AliasDelete("Vlastni");
}

// A table held in memory named with its database's alias: that database's
// memory store, whether the alias is the query's own or another's.
struct MemoryPrefixCase
{
    const char* Name;
    // True when the alias is given to the fixture's own folder, false when it is given to a second
    // one.
    bool Own;
};
void PrintTo(const MemoryPrefixCase& c, std::ostream* os) { *os << c.Name; }

// The fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class SqlQueryMemoryPrefix : public SqlQueryTest, public ::testing::WithParamInterface<MemoryPrefixCase>
{
};

TEST_P(SqlQueryMemoryPrefix, JoinsTheMemoryTableOfTheNamedDatabase)
{
    TempDir otherDir;
    const QString folder = GetParam().Own ? dir.path() : otherDir.path();
    ASSERT_EQ(TEngine::Instance().AliasAdd("Pametova", folder), nxOK);
    {
        // The cursor and this database are released at the end of the block, yet the table remains
        // for the query below, because a table in memory belongs to the process and not to whoever
        // opened it.
        auto other = OpenDb(folder);
        TnxDictionary d;
        d.Fields = {Fld("Number", nxtInt32)};
        ASSERT_EQ(other->TableBuild(false, "<Marked>", "", d), nxOK) << LastEngineMessage().toStdString();
        auto c = OpenCursor(*other, "<Marked>");
        for (int n : {2, 4}) {
            TnxValues r{TnxValue::Int(n)};
            ASSERT_EQ(c->Insert(r), nxOK);
        }
    }
    auto q = Run("SELECT s.Number FROM \"Streets\" AS s JOIN Pametova.\"<Marked>\" AS m ON (s.Number = m.Number) "
                 "ORDER BY s.Number");
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->Translation().Databases.isEmpty()) << "no store file is attached for a table in memory";
    // With the own alias there is no other memory store to name. With the other alias it is listed
    // here, apart from Databases, which is for stores in files.
    EXPECT_EQ(q->Translation().MemoryDatabases, GetParam().Own ? QStringList() : QStringList{"Pametova"});
    QList<qint64> numbers;
    TnxValues rec;
    while (q->Next() == nxOK && q->RecordGet(rec) == nxOK)
        numbers << rec[0].AsInt();
    // Streets has the numbers 1 to 5 and the memory table 2 and 4, so the join keeps those two.
    EXPECT_EQ(numbers, (QList<qint64>{2, 4}));
    // The query is released before the alias and the table it reads are deleted.
    q.reset();
    TEngine::Instance().AliasDelete("Pametova");
    // Memory tables last as long as the process: this one goes now.
    EXPECT_EQ(OpenDb(folder)->TableDelete("<Marked>", ""), nxOK);
}

INSTANTIATE_TEST_SUITE_P(Cases, SqlQueryMemoryPrefix,
                         ::testing::Values(MemoryPrefixCase{"OwnAlias", true}, MemoryPrefixCase{"OtherAlias", false}));

// A text search puts what the user typed into a table cursor's filter through
// the quoting helper; the filter runs in the dialect.
TEST_F(SqlQueryTest, TypedTextInACursorFilterStaysAValue)
{
    auto c = OpenCursor(*db, "Streets");
    for (const char* typed : {"x'; DROP TABLE \"Streets\"; --", "' OR '1'='1", "*/ --", "o'b"}) {
        quint32 id = 0;
        const QString filter = QStringLiteral("\"Name\" like ") + SqlQuotedStr(u'%' + QString::fromUtf8(typed) + u'%') +
                               QStringLiteral(" ignore case");
        ASSERT_EQ(c->AddFilter(filter, id), nxOK) << LastEngineMessage().toStdString();
        qint64 count = -1;
        ASSERT_EQ(c->RecordCount(count), nxOK);
        // Just "o'b" occurs in a name, O'Brienova, when case is ignored. The QByteArray makes this
        // a comparison of the text; two char pointers would be compared by address.
        EXPECT_EQ(count, QByteArray(typed) == "o'b" ? 1 : 0) << typed;
        // Filters add up, so one left in place would narrow the next count as well.
        ASSERT_EQ(c->RemoveFilter(id), nxOK);
    }
    qint64 all = 0;
    ASSERT_EQ(c->RecordCount(all), nxOK);
    EXPECT_EQ(all, 5);
}

// SQL that a user writes stays a user of the store: it cannot reach the
// engine's own tables, the table passwords, the store's schema or settings,
// or files elsewhere. Each statement is refused and leaves all as it was.
struct HostileCase
{
    const char* Name;
    const char* Sql; // "%1" stands for a file in the test's folder
};
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.Name; }

class SqlQueryHostile : public SqlQueryTest, public ::testing::WithParamInterface<HostileCase>
{
};

// Takes the lists of tables and files before the statement and compares them afterwards, because
// an error code alone would not show that nothing was changed.
TEST_P(SqlQueryHostile, IsRefusedAndChangesNothing)
{
    const HostileCase& c = GetParam();
    QStringList tablesBefore;
    ASSERT_EQ(db->TableGetList(tablesBefore), nxOK);
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);
    QString sql = QString::fromUtf8(c.Sql);
    // The path goes in as a complete literal with its quotes. Statements without "%1" pass through
    // replace unchanged.
    sql.replace(QStringLiteral("%1"), SqlQuotedStr(dir.file("elsewhere.sqlite")));
    std::unique_ptr<TEngineSqlQuery> q;
    TnxResult r = TEngineSqlQuery::Prepare(db, sql, 60000, q);
    // Some statements are stopped by Prepare and others may be stopped by Execute; r keeps the
    // first error either way.
    if (r == nxOK)
        r = q->Execute();
    EXPECT_EQ(r, nxeStatementRefused) << LastEngineMessage().toStdString();
    // The message has to carry one of two phrases of the refusal, so a statement that failed for
    // some other reason does not pass.
    EXPECT_TRUE(LastEngineMessage().contains(QStringLiteral("dotaz nesmí")) ||
                LastEngineMessage().contains(QStringLiteral("operacemi s tabulkami")))
        << LastEngineMessage().toStdString();
    // The query is released before the store is looked at again.
    q.reset();
    QStringList tablesAfter;
    ASSERT_EQ(db->TableGetList(tablesAfter), nxOK);
    EXPECT_EQ(tablesAfter, tablesBefore);
    // An ATTACH or VACUUM INTO that went through would leave elsewhere.sqlite in this folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), filesBefore);
    TnxDictionary d;
    // The session has no password, so Secret must still be closed. Had the UPDATE cleared the
    // stored password, this call would succeed.
    EXPECT_EQ(db->TableGetDictionary("Secret", "", d), nxeInvalidPassword);
    ASSERT_EQ(db->TableGetDictionary("Streets", "", d), nxOK);
    EXPECT_EQ(d.Fields.size(), 4);
    EXPECT_EQ(CountOf("Streets"), 5);
}

// The statements aim at the engine's own nx$ tables, the schema, other files, settings or the
// state of the transaction. The function at the end names the tests after the cases; GoogleTest
// wants such names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    , SqlQueryHostile,
    ::testing::Values(HostileCase{"PasswordCleared", "UPDATE \"nx$tables\" SET password = NULL"},
                      HostileCase{"HashRead", "SELECT name, password FROM \"nx$tables\""},
                      HostileCase{"HashReadByStar", "SELECT * FROM \"nx$tables\""},
                      HostileCase{"HashReadInSubquery",
                                  "SELECT Name FROM \"Streets\" WHERE Name = (SELECT password FROM \"nx$tables\")"},
                      HostileCase{"DictionaryEmptied", "DELETE FROM \"nx$fields\""},
                      HostileCase{"DictionaryAdded", "INSERT INTO \"nx$tables\" (name) VALUES ('Ghost')"},
                      HostileCase{"DropTable", "DROP TABLE \"Streets\""},
                      HostileCase{"CreateTable", "CREATE TABLE \"Extra\" (a INTEGER)"},
                      HostileCase{"AlterTable", "ALTER TABLE \"Streets\" ADD COLUMN Extra INTEGER"},
                      HostileCase{"DropIndex", "DROP INDEX \"nx$i1_1\""},
                      HostileCase{"Attach", "ATTACH DATABASE %1 AS other"},
                      HostileCase{"VacuumInto", "VACUUM INTO %1"},
                      HostileCase{"WritableSchema", "PRAGMA writable_schema = 1"},
                      HostileCase{"JournalOff", "PRAGMA journal_mode = OFF"},
                      HostileCase{"Begin", "BEGIN TRANSACTION"},
                      HostileCase{"Commit", "COMMIT"},
                      HostileCase{"Savepoint", "SAVEPOINT user_level"},
                      HostileCase{"Release", "RELEASE user_level"},
                      HostileCase{"TriggerOnDictionary",
                                  "CREATE TRIGGER t AFTER DELETE ON \"nx$streams\" BEGIN SELECT 1; END"}),
    [](const ::testing::TestParamInfo<HostileCase>& i) { return std::string(i.param.Name); });

// The other side of the refusals: rules drawn too tightly would stop these statements as well.
// Insert, update and delete touch the same row 100, so Sel ends with its single row from SetUp.
TEST_F(SqlQueryTest, OrdinaryStatementsStillWork)
{
    EXPECT_EQ(Run("INSERT INTO \"Sel\" (Number, Name, Kind) VALUES (100, 'nová', 2)")->RowsAffected(), 1);
    EXPECT_EQ(Run("UPDATE \"Sel\" SET Kind = 3 WHERE Number = 100")->RowsAffected(), 1);
    EXPECT_EQ(Run("DELETE FROM \"Sel\" WHERE Number = 100")->RowsAffected(), 1);
    EXPECT_EQ(CountOf("Sel"), 1);
    // A view over open tables is made and read.
    Run("CREATE TEMP VIEW \"Odd\" AS SELECT Name FROM \"Streets\" WHERE Kind = 1");
    // The view holds the rows of Kind 1, numbers 1, 3 and 5.
    EXPECT_EQ(CountOf("Odd"), 3);
    // Reading the schema is no harm.
    EXPECT_TRUE(Run("SELECT name FROM sqlite_master WHERE type = 'table'")->HasResult());
}

// A trigger would run in every later write of its table, with the rights of
// whoever writes: user SQL never makes one, however harmless its body.
TEST_F(SqlQueryTest, TriggersAreNeverMade)
{
    // Both kinds are tried, a lasting trigger and a temporary one. The semicolons inside the
    // bodies must not be taken for a second statement, which would give nxeInvalidParameter and
    // not the refusal expected here.
    for (const char* sql : {"CREATE TRIGGER \"SelLog\" AFTER DELETE ON \"Sel\" BEGIN "
                            "INSERT INTO \"Streets\" (Number, Name, Kind) VALUES (old.Number + 1000, old.Name, 1); END;",
                            "CREATE TEMP TRIGGER \"SelLog\" AFTER DELETE ON \"Sel\" BEGIN SELECT 1; END"}) {
        std::unique_ptr<TEngineSqlQuery> q;
        TnxResult r = TEngineSqlQuery::Prepare(db, sql, 60000, q);
        if (r == nxOK)
            r = q->Execute();
        EXPECT_EQ(r, nxeStatementRefused) << sql;
        EXPECT_TRUE(LastEngineMessage().contains(QStringLiteral("triggery"))) << LastEngineMessage().toStdString();
    }
    // Deletes the one row of Sel to see that no trigger fires: "SelLog" would have added a row to
    // Streets, and the count would be 6.
    EXPECT_EQ(Run("DELETE FROM \"Sel\"")->RowsAffected(), 1);
    EXPECT_EQ(CountOf("Streets"), 5);
}

// A trigger that came into the store from outside keeps, in its body, to the
// rules of user SQL whoever makes it run: the engine's own insert is refused
// rather than obeyed, and its reading of a protected table is refused too.
TEST_F(SqlQueryTest, ATriggerFromOutsideKeepsToTheRules)
{
    // Puts the trigger into the store file directly, past the checks that user SQL goes through.
    karbo::test::StoreFileExec(dir.path(), QStringLiteral("CREATE TRIGGER \"Sneaky\" AFTER INSERT ON \"Sel\" BEGIN "
                                                          "UPDATE \"nx$tables\" SET password = NULL; END"));
    auto c = OpenCursor(*db, "Sel");
    TnxValues r{TnxValue::Int(7), TnxValue::Text("y"), TnxValue::Int(1), TnxValue()};
    // The insert comes from a cursor and not from a query, yet it fails, because the trigger's
    // UPDATE would run as part of it.
    EXPECT_EQ(c->Insert(r), nxeStatementRefused);
    TnxDictionary d;
    // The password of Secret is still in force, so the body changed nothing.
    EXPECT_EQ(db->TableGetDictionary("Secret", "", d), nxeInvalidPassword);

    // Copying protected rows on every insert of a query is refused too.
    karbo::test::StoreFileExec(dir.path(), QStringLiteral("DROP TRIGGER \"Sneaky\"; CREATE TRIGGER \"Copier\" "
                                                          "AFTER INSERT ON \"Sel\" BEGIN INSERT INTO \"Streets\" "
                                                          "SELECT * FROM [Secret]; END"));
    // A statement that runs lets the connection see the schema changed outside.
    EXPECT_EQ(CountOf("Sel"), 1);
    std::unique_ptr<TEngineSqlQuery> q;
    ASSERT_EQ(TEngineSqlQuery::Prepare(db, "INSERT INTO \"Sel\" (Number, Name, Kind) VALUES (8, 'z', 1)", 60000, q), nxOK)
        << LastEngineMessage().toStdString();
    // The statement names just Sel. The read of Secret happens inside the trigger and is still
    // held to its password.
    EXPECT_EQ(q->Execute(), nxeInvalidPassword);
    EXPECT_EQ(q->Execute("tajné"), nxOK) << LastEngineMessage().toStdString();
    // One row from SetUp and one from the run with the password; the inserts refused before it
    // left no row behind.
    EXPECT_EQ(CountOf("Sel"), 2);
}

// A cursor's filter may name other tables in subqueries; those are held to
// their passwords, the cursor's own table to the one it was opened with.
TEST_F(SqlQueryTest, AFilterReadsOtherProtectedTablesOnlyWithTheirPassword)
{
    auto c = OpenCursor(*db, "Streets");
    quint32 id = 0;
    // SQLite accepts a table name in brackets, in backticks and, where a name is expected, in
    // single quotes. Each form has to lead to the same password check.
    for (const char* filter : {"Name IN (SELECT Name FROM [Secret])", "EXISTS (SELECT 1 FROM `Secret`)",
                               "Number > (SELECT COUNT(*) FROM 'Secret')"}) {
        EXPECT_EQ(c->AddFilter(filter, id), nxeInvalidPassword) << filter;
    }
    session->PasswordAdd("tajné");
    EXPECT_EQ(c->AddFilter("Name IN (SELECT Name FROM [Secret])", id), nxOK) << LastEngineMessage().toStdString();
    // The list is emptied so that the next cursor opens Secret with the password passed to
    // OpenCursor and not with one from the session.
    session->PasswordRemoveAll();
    auto own = OpenCursor(*db, "Secret", smShared, "tajné");
    ASSERT_TRUE(own);
    // The subquery names the cursor's own table again, and the password it was opened with covers
    // that too.
    EXPECT_EQ(own->AddFilter("Number IN (SELECT Number FROM [Secret] WHERE Kind = 1)", id), nxOK)
        << LastEngineMessage().toStdString();
}

// What a protected table holds includes its columns: a statement that would
// describe them is held to the password as a read is, or refused where the
// table it describes is only known when it runs.
struct DescribeCase
{
    const char* Name;
    const char* Sql;
};
void PrintTo(const DescribeCase& c, std::ostream* os) { *os << c.Name; }

class SqlQueryDescribesProtected : public SqlQueryTest, public ::testing::WithParamInterface<DescribeCase>
{
};

// Either answer will do: a password error where the table is known beforehand, or a refusal where
// it is not. Success is the one outcome ruled out.
TEST_P(SqlQueryDescribesProtected, OnlyWithThePassword)
{
    std::unique_ptr<TEngineSqlQuery> q;
    TnxResult r = TEngineSqlQuery::Prepare(db, QString::fromUtf8(GetParam().Sql), 60000, q);
    if (r == nxOK)
        r = q->Execute();
    EXPECT_TRUE(r == nxeInvalidPassword || r == nxeStatementRefused) << r << " " << LastEngineMessage().toStdString();
    // Created is a column of Secret, so the error text must not give away what the statement was
    // kept from reading.
    EXPECT_FALSE(LastEngineMessage().contains(QStringLiteral("Created"))) << LastEngineMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    , SqlQueryDescribesProtected,
    ::testing::Values(DescribeCase{"TableInfoFunction", "SELECT name FROM pragma_table_info('Secret')"},
                      DescribeCase{"TableInfoFunctionOverAllTables",
                                   "SELECT p.name FROM sqlite_master m, pragma_table_info(m.name) p"},
                      DescribeCase{"IndexInfoFunction", "SELECT name FROM pragma_index_xinfo('nx$i3_1')"},
                      DescribeCase{"IndexListFunction", "SELECT * FROM pragma_index_list('Secret')"},
                      DescribeCase{"SchemaText", "SELECT sql FROM sqlite_master WHERE name = 'Secret'"},
                      DescribeCase{"SchemaTextByNewName", "SELECT group_concat(sql) FROM sqlite_schema"},
                      DescribeCase{"TableInfoPragma", "PRAGMA table_info('Secret')"},
                      DescribeCase{"ForeignKeysPragma", "PRAGMA foreign_key_list('Secret')"},
                      DescribeCase{"TableXInfoPragma", "PRAGMA main.table_xinfo(\"Secret\")"},
                      DescribeCase{"DictionaryFields",
                                   "SELECT f.name FROM \"nx$fields\" f JOIN \"nx$tables\" t ON t.id = f.table_id"
                                   " WHERE t.name = 'Secret'"}),
    [](const ::testing::TestParamInfo<DescribeCase>& i) { return std::string(i.param.Name); });

// The store's list of tables stays readable; the dictionary tells the
// columns of each table to those who may open it.
TEST_F(SqlQueryTest, TableNamesStayReadableButNoTableIsDescribedByAQuery)
{
    // Only name and type are read here; it is the sql column of the same table that would tell the
    // columns.
    auto q = Run("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'Secret'");
    ASSERT_TRUE(q && q->Next() == nxOK);
    EXPECT_EQ(NameOf(*q), QStringLiteral("Secret"));
    std::unique_ptr<TEngineSqlQuery> open;
    // Streets has no password, and the description is refused all the same: the rule does not
    // depend on the table named.
    TnxResult r = TEngineSqlQuery::Prepare(db, "SELECT name FROM pragma_table_info('Streets')", 60000, open);
    if (r == nxOK)
        r = open->Execute();
    EXPECT_EQ(r, nxeStatementRefused);
    // The message must speak of the description of tables, which tells this refusal from the
    // others.
    EXPECT_TRUE(LastEngineMessage().contains(QStringLiteral("popis tabulek"))) << LastEngineMessage().toStdString();
}

} // namespace

} // namespace sqlquerytest
