// SQL statements through the embedded-engine driver: result sets as read-only
// data sources, statements without result, passwords, and what a result set
// cannot do.
#include "NxFixture.h"
#include "kernel/ida/IdaLinkStream.h"
#include "kernel/ida/IdaNxQuery.h"

#include <QFile>

#include <gtest/gtest.h>

namespace idanxquerytest {

namespace {

using namespace nxtest;

// Runs SQL through Mgr->ExecQuery against a database filled with five People rows and checks the
// query object that comes back. A SELECT yields a read-only cursor already placed on its first
// row, while a statement without result yields an object that answers only with counts and errors.
// A refused statement yields a null pointer, so its error is read from Mgr and not from the query.
// Rows are added through the People table, then read back through queries on the same database,
// which lets the tests compare both views. The fixture is extended further down with a
// password-protected table and a list of statements that try to reach it.
class IdaNxQuery : public NxFixture
{
protected:
    // The five rows get the Ids 1 to 5 in this order, and many tests rely on it: Id > 1 starts at
    // Bára, Id <= 3 covers three rows. Changing the list or its order breaks the expected names
    // and counts.
    void SetUp() override
    {
        NxFixture::SetUp();
        People = Open();
        ASSERT_TRUE(People);
        for (const char* n : {"Adam", "Bára", "Cyril", "Dana", "Emil"})
            Add(People, QString::fromUtf8(n), 40000);
    }
    // The table is released before the base fixture takes down what it was opened from.
    void TearDown() override
    {
        People.reset();
        NxFixture::TearDown();
    }
    // Returns null when the statement is refused; the tests then look at Mgr->GetLastError(), as
    // there is no query object to ask.
    IidaQueryPtr Query(const QString& sql, const QString& passwords = {})
    {
        return Mgr->ExecQuery(QStringLiteral("Local"), QStringLiteral("Data"), passwords, sql, 0);
    }
    IidaDatabasePtr Db() { return Session->DatabaseOpen(QStringLiteral("Data")); }
    QString Name(const IidaQueryPtr& q)
    {
        Rec r(q);
        if (!q->RecordRead(r.data(), false))
            return QStringLiteral("<none>");
        return q->GetValue(r.data(), "Name").toString();
    }

    IidaTablePtr People;
};

TEST_F(IdaNxQuery, ResultSetMovesAndReadsLikeATable)
{
    IidaQueryPtr q = Query(QStringLiteral("SELECT Id, Name FROM People WHERE Id > 1 ORDER BY Id"));
    ASSERT_TRUE(q) << Mgr->GetLastErrorText().toStdString();
    // Ids 2 to 5 match, hence four rows.
    EXPECT_EQ(q->GetRowsReaded(), 4);
    EXPECT_EQ(q->GetRecordCount(), 4);
    ASSERT_EQ(q->GetFieldCount(), 2);
    EXPECT_EQ(q->GetFields(0).Name, "Id");
    EXPECT_EQ(q->GetFields(1).DataType, idaUniString);
    EXPECT_EQ(q->GetIndexCount(), 0);

    EXPECT_EQ(Name(q), QString::fromUtf8("Bára"));  // First is done by the run itself
    ASSERT_TRUE(q->First());
    ASSERT_TRUE(q->Next());
    EXPECT_EQ(Name(q), "Cyril");
    // Last stands on Emil and Prior steps back to Dana, so the bookmark below is taken on neither
    // the first nor the last row and returning to it proves something.
    ASSERT_TRUE(q->Last());
    ASSERT_TRUE(q->Prior());
    EXPECT_EQ(Name(q), "Dana");

    QByteArray mark;
    ASSERT_TRUE(q->GetBookmark(mark));
    EXPECT_EQ(mark.size(), q->GetBookmarkSize());
    ASSERT_TRUE(q->First());
    ASSERT_TRUE(q->SetToBookmark(mark));
    EXPECT_EQ(Name(q), "Dana");

    // A move past the end answers False without an error.
    ASSERT_TRUE(q->First());
    // Ten rows on from the first of four is past the end.
    EXPECT_FALSE(q->Move(10));
    EXPECT_EQ(q->GetLastError().Number, idaNone);
}

TEST_F(IdaNxQuery, BatchesStopAtTheEndAndThenAnswerNothing)
{
    // Seven more rows after the fixture's five make 12, which is no multiple of the batch size, so
    // the last batch is a partial one.
    for (int i = 0; i < 7; ++i)
        Add(People, QStringLiteral("P%1").arg(i), 0);
    IidaQueryPtr q = Query(QStringLiteral("SELECT * FROM People ORDER BY Id"));
    ASSERT_TRUE(q);
    ASSERT_EQ(q->GetRecordCount(), 12);
    // One flat block for five records laid end to end; record i begins at i * GetRecordSize().
    std::vector<char> buf(size_t(q->GetRecordSize()) * 5, 0);
    std::vector<int> sizes;
    QStringList names;
    int n = 0;
    ASSERT_TRUE(q->First());
    // A partial batch still returns true and sets n to the rows really read. For 12 rows the calls
    // give 5, 5 and 2, and only the fourth returns false and ends the loop.
    while (q->RecordsRead(buf.data(), 5, n, true, rdForward)) {
        sizes.push_back(n);
        for (int i = 0; i < n; ++i) {
            void* rec = buf.data() + size_t(i) * q->GetRecordSize();
            names << q->GetValue(rec, "Name").toString();
            // The buffer is plain bytes, so no destructor clears the records in it. Each one is
            // nulled here before the next batch is read over it; with blobs requested a record may
            // hold more than its own bytes.
            q->RecordNull(rec);
        }
    }
    EXPECT_EQ(sizes, (std::vector<int>{5, 5, 2}));
    EXPECT_EQ(q->GetLastError().Number, idaNone);
    EXPECT_EQ(names.first(), "Adam");
    EXPECT_EQ(names.last(), "P6");

    // Backwards from the end, the first batch begins with the last row.
    ASSERT_TRUE(q->Last());
    ASSERT_TRUE(q->RecordsRead(buf.data(), 5, n, false, rdBackward));
    EXPECT_EQ(q->GetValue(buf.data(), "Name").toString(), "P6");
    // Only the n records that were filled are cleared, not the whole capacity of the buffer.
    for (int i = 0; i < n; ++i)
        q->RecordNull(buf.data() + size_t(i) * q->GetRecordSize());
}

TEST_F(IdaNxQuery, AnEmptyResultEndsItsFirstBatchWithEof)
{
    IidaQueryPtr q = Query(QStringLiteral("SELECT * FROM People WHERE Id > 100"));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->GetRowsReaded(), 0);
    std::vector<char> buf(size_t(q->GetRecordSize()) * 2, 0);
    // Starts at -1 so that the 0 expected below can only come from the call itself.
    int n = -1;
    EXPECT_FALSE(q->RecordsRead(buf.data(), 2, n, false, rdForward));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(q->GetLastError().Number, idaTblEof);
}

TEST_F(IdaNxQuery, AStatementWithoutResultCountsTheRowsItChanged)
{
    IidaQueryPtr q = Query(QStringLiteral("UPDATE People SET Code = 'X' WHERE Id <= 3"));
    ASSERT_TRUE(q) << Mgr->GetLastErrorText().toStdString();
    // -1 marks a statement that has no result set, as distinct from 0, which a SELECT without
    // matching rows gives.
    EXPECT_EQ(q->GetRowsReaded(), -1);
    EXPECT_EQ(q->GetRowsAffected(), 3);
    // First and GetDataSet fail with different error numbers, so each number is checked right
    // after its own call, before the next call can replace it.
    EXPECT_FALSE(q->First());
    EXPECT_EQ(q->GetLastError().Number, idaTblUnknown);
    EXPECT_EQ(q->GetDataSet(), nullptr);
    EXPECT_EQ(q->GetLastError().Number, idaTblEmpty);
    EXPECT_EQ(q->GetRecordCount(), 0);

    // A separate SELECT confirms that the three reported rows were really written.
    IidaQueryPtr check = Query(QStringLiteral("SELECT * FROM People WHERE Code = 'X'"));
    ASSERT_TRUE(check);
    EXPECT_EQ(check->GetRecordCount(), 3);
}

TEST_F(IdaNxQuery, HasNoIndicesKeysOrRanges)
{
    IidaQueryPtr q = Query(QStringLiteral("SELECT * FROM People"));
    ASSERT_TRUE(q);
    // An empty name selects no index, which a query can satisfy; naming an index raises an
    // exception.
    EXPECT_NO_THROW(q->SetActiveIndex(QString()));
    EXPECT_THROW(q->SetActiveIndex(QStringLiteral("ById")), Exception);
    Rec r(q);
    q->SetValue(r.data(), "Id", 2);
    // Searching by key is answered with False and idaTblNoRecord even though a row with Id 2
    // exists, whereas setting a range raises. Callers have to handle both ways of refusing.
    EXPECT_FALSE(q->RecordFind(r.data(), false, 1));
    EXPECT_EQ(q->GetLastError().Number, idaTblNoRecord);
    EXPECT_FALSE(q->SeekF({2}, true));
    EXPECT_EQ(q->GetLastError().Number, idaTblNoRecord);
    // Written as try and catch instead of EXPECT_THROW because the message text is checked too.
    // ADD_FAILURE covers the case where nothing is thrown.
    try {
        q->RangeApplyF({1}, {2});
        ADD_FAILURE() << "a range on a query must raise";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "TidaNexusQuery.RangeApplyF: no active index");
    }
    EXPECT_THROW(q->RangeApply(r.data(), r.data(), 1, 1), Exception);
    // Clearing is allowed without a range: it does not raise and leaves no error behind.
    q->RangeClear();
    EXPECT_EQ(q->GetLastError().Number, idaNone);
}

TEST_F(IdaNxQuery, FiltersNarrowTheResultAndAnEmptyDefinitionRemovesOne)
{
    IidaQueryPtr q = Query(QStringLiteral("SELECT Id, Name FROM People"));
    ASSERT_TRUE(q);
    // The lower-case pattern matches Dana only because of "ignore case"; no other name begins with
    // a D.
    ASSERT_TRUE(q->FilterApply(QStringLiteral("f"), QStringLiteral("Name like 'd%' ignore case")))
        << q->GetLastErrorText().toStdString();
    EXPECT_EQ(q->GetRecordCount(), 1);
    ASSERT_TRUE(q->First());
    EXPECT_EQ(Name(q), "Dana");
    EXPECT_EQ(q->GetFilterCount(), 1);
    EXPECT_TRUE(q->GetFilters(0).Definition.isEmpty());  // a query keeps no definition text
    // Applying an empty definition under an existing name removes that filter, so the count falls
    // to 0 and all five rows return.
    ASSERT_TRUE(q->FilterApply(QStringLiteral("f"), QString()));
    EXPECT_EQ(q->GetFilterCount(), 0);
    EXPECT_EQ(q->GetRecordCount(), 5);
    // Removing a name that was never applied counts as success.
    EXPECT_TRUE(q->FilterRemove(QStringLiteral("unknown")));
    // Filters under different names add up: Id > 2 and Id < 5 leave only the Ids 3 and 4.
    ASSERT_TRUE(q->FilterApply(QStringLiteral("a"), QStringLiteral("Id > 2")));
    ASSERT_TRUE(q->FilterApply(QStringLiteral("b"), QStringLiteral("Id < 5")));
    EXPECT_EQ(q->GetRecordCount(), 2);
    // The name "*" removes all filters at once.
    ASSERT_TRUE(q->FilterRemove(QStringLiteral("*")));
    EXPECT_EQ(q->GetRecordCount(), 5);
    // A condition that is not one is the engine's error, not a crash.
    EXPECT_FALSE(q->FilterApply(QStringLiteral("bad"), QStringLiteral("Id > 1; DELETE FROM People")));
    EXPECT_NE(q->GetLastError().Number, idaNone);
    // Counted through the table and not through q, to show that the DELETE behind the semicolon
    // did not run.
    EXPECT_EQ(People->GetRecordCount(), 5);
}

TEST_F(IdaNxQuery, DuplicateIsAnIndependentCursorOverTheSameRows)
{
    // Descending order gives Emil, Dana, Cyril, Bára, Adam, so after Next the original stands on
    // Dana.
    IidaQueryPtr q = Query(QStringLiteral("SELECT Name FROM People ORDER BY Name DESC"));
    ASSERT_TRUE(q);
    ASSERT_TRUE(q->Next());
    IidaDataSourcePtr d = q->Duplicate();
    ASSERT_TRUE(d);
    // Duplicate returns the general data source type; the cast checks that the copy is a query as
    // well and gives access to GetRowsReaded.
    auto dq = std::dynamic_pointer_cast<IidaQuery>(d);
    ASSERT_TRUE(dq);
    EXPECT_EQ(dq->GetRowsReaded(), 5);
    EXPECT_EQ(dq->GetRecordCount(), 5);
    // The copy starts on its own first row instead of taking over the position of q, and reading
    // it leaves q on Dana.
    EXPECT_EQ(Name(dq), "Emil");
    EXPECT_EQ(Name(q), "Dana");
    d->Close();
}

TEST_F(IdaNxQuery, TextColumnsReadBackAsThroughTheTable)
{
    {
        Rec r(People);
        People->SetValue(r.data(), "Name", "Text");
        // Accented letters, typographic quotes and a CRLF line break must all come back unchanged.
        People->SetValue(r.data(), "Note", QString::fromUtf8("Žluťoučký kůň\r\n„úpěl“ ďábelské ódy"));
        ASSERT_TRUE(People->RecordAdd(r.data()));
    }
    IidaQueryPtr q = Query(QStringLiteral("SELECT Note FROM People WHERE Name = 'Text'"));
    ASSERT_TRUE(q);
    ASSERT_EQ(q->GetFieldCount(), 1);
    EXPECT_EQ(q->GetFields(0).DataType, idaUniText);
    Rec r(q);
    ASSERT_TRUE(q->RecordRead(r.data(), true));
    EXPECT_EQ(q->GetValue(r.data(), "Note").toString(), QString::fromUtf8("Žluťoučký kůň\r\n„úpěl“ ďábelské ódy"));
    // Without blobs the text stays unread.
    Rec plain(q);
    // The read still succeeds when blobs are not requested; the column simply yields an empty
    // string.
    ASSERT_TRUE(q->RecordRead(plain.data(), false));
    EXPECT_EQ(q->GetValue(plain.data(), "Note").toString(), QString());
}

TEST_F(IdaNxQuery, ColumnsOfTypesTheLayerDoesNotKnowAreLeftOut)
{
    // The table is built on the engine's own database object, because it needs a column type that
    // the layer above does not offer.
    auto* db = dynamic_cast<TidaNexusDatabase*>(Db().get());
    ASSERT_TRUE(db);
    TnxDictionary dict;
    // The GUID column sits between the two known ones on purpose: leaving out a middle column is
    // what makes logical and physical positions differ.
    dict.Fields = {{"A", "", nxtInt32, 0, 0, false},
                   {"G", "", nxtGuid, 16, 0, false},
                   {"B", "", nxtDouble, 0, 0, false}};
    ASSERT_EQ(db->GetEngineDatabase().TableBuild(false, QStringLiteral("Odd"), QString(), dict), nxOK);
    IidaQueryPtr ins = Query(QStringLiteral("INSERT INTO Odd (A, B) VALUES (7, 2.5)"));
    ASSERT_TRUE(ins) << Mgr->GetLastErrorText().toStdString();
    EXPECT_EQ(ins->GetRowsAffected(), 1);
    IidaQueryPtr q = Query(QStringLiteral("SELECT * FROM Odd"));
    ASSERT_TRUE(q) << Mgr->GetLastErrorText().toStdString();
    ASSERT_EQ(q->GetFieldCount(), 2);
    const TidaFieldsInfo& f = q->GetFieldsInfo();
    EXPECT_EQ(f[0].Def.Name, "A");
    EXPECT_EQ(f[1].Def.Name, "B");
    // B is the second visible column but the third stored one, so LogIndex is 1 while PhyIndex
    // stays 2. Its offset follows directly after A, and the record size is the sum of the two
    // visible fields: the omitted column takes no room in the record.
    EXPECT_EQ(f[1].LogIndex, 1);
    EXPECT_EQ(f[1].LogOffset, f[0].LogSize);
    EXPECT_EQ(f[1].PhyIndex, 2);
    EXPECT_EQ(q->GetRecordSize(), f[0].LogSize + f[1].LogSize);
    Rec r(q);
    ASSERT_TRUE(q->RecordRead(r.data(), false));
    EXPECT_EQ(q->GetValue(r.data(), "A").toInt(), 7);
    EXPECT_EQ(q->GetValue(r.data(), "B").toDouble(), 2.5);
}

TEST_F(IdaNxQuery, PasswordsOpenProtectedTablesOnlyForTheRun)
{
    auto* db = dynamic_cast<TidaNexusDatabase*>(Db().get());
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->TableCreate(QStringLiteral("Secret"), QStringLiteral("tajne"), PeopleFields, PeopleIndices,
                                PeopleInfo(), false, QString()));
    // The session's password list is noted first and compared after both the refused and the
    // successful run, so that a password given for one statement does not stay behind for later
    // ones.
    const QStringList before = db->NexusSession().GetEngineSession()->Passwords();

    EXPECT_FALSE(Query(QStringLiteral("SELECT * FROM Secret")));
    EXPECT_EQ(Mgr->GetLastError().Number, idaSqlCannotExec);
    EXPECT_EQ(Mgr->GetLastError().DbResult, 10015);
    EXPECT_EQ(db->NexusSession().GetEngineSession()->Passwords(), before);

    // Several passwords are passed as one comma-separated string. The first does not fit this
    // table, which shows that a wrong one does not keep the next from working.
    IidaQueryPtr q = Query(QStringLiteral("SELECT * FROM Secret"), QStringLiteral("jine,tajne"));
    ASSERT_TRUE(q) << Mgr->GetLastErrorText().toStdString();
    // The table was created and never filled, so a successful run reads 0 rows.
    EXPECT_EQ(q->GetRowsReaded(), 0);
    EXPECT_EQ(db->NexusSession().GetEngineSession()->Passwords(), before);
}

TEST_F(IdaNxQuery, BadStatementsAreRefusedWithTheirErrors)
{
    struct Case
    {
        const char* Sql;
        TidaErrorNumber Error;
    };
    // The second case is two valid statements in one string. It is refused as a whole, and the row
    // count after the loop shows that its DELETE had no effect.
    const Case cases[] = {
        {"SELEKT * FROM People", idaSqlCannotPrepare},
        {"SELECT * FROM People; DELETE FROM People", idaSqlCannotPrepare},
        {"SELECT * FROM NoSuchTable", idaSqlCannotPrepare},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sql);
        EXPECT_FALSE(Query(QString::fromUtf8(c.Sql)));
        EXPECT_EQ(Mgr->GetLastError().Number, c.Error);
    }
    EXPECT_EQ(People->GetRecordCount(), 5);
}

TEST_F(IdaNxQuery, ALinkedBlobWhoseFileIsGoneFailsTheReadClearly)
{
    const QString gone = Dir.path() + QStringLiteral("/gone.jpg");
    {
        // The file is written and closed before a link to it is stored.
        QFile f(gone);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("obsah");
    }
    {
        Rec r(People);
        People->SetValue(r.data(), "Name", "Link");
        People->SetValue(r.data(), "Photo", QVariant::fromValue(TFileLinkStream::Create(gone)));
        ASSERT_TRUE(People->RecordAdd(r.data())) << People->GetLastErrorText().toStdString();
    }
    IidaQueryPtr q = Query(QStringLiteral("SELECT Name, Photo FROM People WHERE Name = 'Link'"));
    ASSERT_TRUE(q) << Mgr->GetLastErrorText().toStdString();
    {
        // Reading works while the file exists. The inner scope ends the record, and whatever it
        // holds, before the file is deleted.
        Rec r(q);
        ASSERT_TRUE(q->RecordRead(r.data(), true)) << q->GetLastErrorText().toStdString();
    }
    ASSERT_TRUE(QFile::remove(gone));
    // The same query object is used again without running the SQL anew, so the failure shows that
    // linked content is fetched when the record is read, not when the statement runs.
    ASSERT_TRUE(q->First());
    Rec r(q);
    EXPECT_FALSE(q->RecordRead(r.data(), true));
    EXPECT_EQ(q->GetLastError().Number, idaTblCannotReadBlob);
    // The error has to name the missing file, so that a user can tell which link is broken.
    EXPECT_TRUE(q->GetLastError().Info.contains(gone)) << q->GetLastError().Info.toStdString();
    ASSERT_TRUE(q->First());
    std::vector<char> recs(size_t(q->GetRecordSize()) * 2, 0);
    int n = -1;
    // The batch read must report the blob error too, and not pass the failure off as the end of
    // the data.
    EXPECT_FALSE(q->RecordsRead(recs.data(), 2, n, true, rdForward));
    EXPECT_EQ(q->GetLastError().Number, idaTblCannotReadBlob);
}

// Statements that reach a password-protected table however they name it:
// quoted in each way SQL knows, in parentheses, in a subquery, a join, a
// common table expression, a compound, a view, a trigger, and as the target
// of a write. Without the password each is refused with the engine's error and
// changes nothing; with it each runs (a trigger is never made).
struct HostileCase
{
    // Becomes part of the test's name through the lambda at the end of the list, so it must be
    // unique and, as GoogleTest demands, made of letters, digits and underscores only.
    const char* Name;
    const char* Sql;
    int DbResult;          // the engine's code of the refusal
    // False for the lasting view and the trigger, which stay refused even when the right password
    // is given.
    bool RunsWithPassword;
};
// GoogleTest finds this function by argument lookup, so it must stay in the namespace of
// HostileCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.Name; }

// Adds a protected table with two rows to the five People, so that a statement can both read from
// it and write to it. Each test gets one HostileCase as its parameter.
class IdaNxQueryHostile : public IdaNxQuery, public testing::WithParamInterface<HostileCase>
{
protected:
    void SetUp() override
    {
        IdaNxQuery::SetUp();
        auto* db = dynamic_cast<TidaNexusDatabase*>(Db().get());
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->TableCreate(QStringLiteral("Secret"), QStringLiteral("tajne"), PeopleFields, PeopleIndices,
                                    PeopleInfo(), false, QString()));
        // Opened with its password just to add the rows; the pointer is local, so this handle is
        // given up when SetUp returns.
        IidaTablePtr secret = Mgr->TableOpen(QStringLiteral("Local"), QStringLiteral("Data"), QStringLiteral("Secret"),
                                             QStringLiteral("tajne"), PeopleFields, PeopleIndices, PeopleInfo(),
                                             {}, nullptr, nullptr);
        ASSERT_TRUE(secret) << Mgr->GetLastErrorText().toStdString();
        for (const char* n : {"Adam", "Tajný"})
            Add(secret, QString::fromUtf8(n), 41000);
    }
    // Everything a statement could have changed: the rows of both tables
    // and the store's schema (views, triggers).
    QStringList State()
    {
        QStringList out;
        // The schema as the store lists it: SQLite's own table, or the
        // server's catalogue of the database's schema.
        const char* schema = EngineStoreIsServer()
                                 ? "SELECT table_type, table_name FROM information_schema.tables WHERE table_schema = "
                                   "current_schema() UNION ALL SELECT 'trigger', trigger_name FROM "
                                   "information_schema.triggers WHERE trigger_schema = current_schema() ORDER BY 1, 2"
                                 : "SELECT type, name FROM sqlite_master ORDER BY type, name";
        for (const char* sql : {"SELECT Id, Name, Born FROM Secret ORDER BY Id", "SELECT Id, Name, Born FROM People ORDER BY Id",
                                schema}) {
            IidaQueryPtr q = Query(QString::fromUtf8(sql), QStringLiteral("tajne"));
            // EXPECT and a continue are used because GoogleTest's ASSERT macros return without a
            // value and cannot stand in a function that returns a list.
            EXPECT_TRUE(q) << Mgr->GetLastErrorText().toStdString();
            if (!q)
                continue;
            Rec r(q);
            // Ends at the first move or read that fails; First returning False skips an empty
            // result altogether.
            for (bool more = q->First(); more && q->RecordRead(r.data(), false); more = q->Next()) {
                QStringList row;
                for (int i = 0; i < q->GetFieldCount(); ++i)
                    row << q->GetValue(r.data(), q->GetFields(i).Name.toUtf8().constData()).toString();
                out << row.join(QLatin1Char('|'));
            }
        }
        return out;
    }
};

TEST_P(IdaNxQueryHostile, WithoutThePasswordIsRefusedAndChangesNothing)
{
    const QStringList before = State();
    // Two empty lists would compare equal below and prove nothing.
    ASSERT_FALSE(before.isEmpty());
    EXPECT_FALSE(Query(QString::fromUtf8(GetParam().Sql)));
    // The error is checked before State() is called again, since that runs further queries through
    // the same manager.
    EXPECT_EQ(Mgr->GetLastError().DbResult, GetParam().DbResult) << Mgr->GetLastErrorText().toStdString();
    EXPECT_EQ(State(), before);
}

TEST_P(IdaNxQueryHostile, WithThePasswordRuns)
{
    // Only whether the statement is accepted is tested here, not what it changes. For the view and
    // the trigger the expected outcome is still a null query.
    const IidaQueryPtr q = Query(QString::fromUtf8(GetParam().Sql), QStringLiteral("tajne"));
    EXPECT_EQ(bool(q), GetParam().RunsWithPassword) << Mgr->GetLastErrorText().toStdString();
}

// Each case runs through both tests above. Most expect code 10015 without the password; the
// lasting view and the trigger expect 12293, since they are refused for what they create and a
// password makes no difference. The spellings matter as much as the statements: "secret" and
// [sEcReT] must be recognised as the same table as Secret, and COUNT or EXISTS must be refused
// although they return no column of it.
INSTANTIATE_TEST_SUITE_P(
    , IdaNxQueryHostile,
    testing::Values(
        HostileCase{"Plain", "SELECT * FROM Secret", 10015, true},
        HostileCase{"Brackets", "SELECT * FROM [Secret]", 10015, true},
        HostileCase{"Backticks", "SELECT * FROM `Secret`", 10015, true},
        HostileCase{"SingleQuotes", "SELECT * FROM 'Secret'", 10015, true},
        HostileCase{"DoubleQuotes", "SELECT * FROM \"secret\"", 10015, true},
        HostileCase{"Parentheses", "SELECT * FROM (Secret)", 10015, true},
        HostileCase{"OtherCase", "SELECT Name FROM [sEcReT]", 10015, true},
        HostileCase{"CountOnly", "SELECT COUNT(*) FROM [Secret]", 10015, true},
        HostileCase{"Exists", "SELECT EXISTS (SELECT 1 FROM `Secret`)", 10015, true},
        HostileCase{"Subquery", "SELECT Name FROM People WHERE Name IN (SELECT Name FROM [Secret])", 10015, true},
        HostileCase{"Join", "SELECT p.Name FROM People p JOIN [Secret] s ON s.Name = p.Name", 10015, true},
        HostileCase{"With", "WITH s AS (SELECT Name FROM [Secret]) SELECT Name FROM s", 10015, true},
        HostileCase{"Union", "SELECT Name FROM People UNION SELECT Name FROM 'Secret'", 10015, true},
        // A lasting view would be read later by others: refused like a trigger.
        HostileCase{"View", "CREATE VIEW Leak AS SELECT Name FROM [Secret]", 12293, false},
        HostileCase{"TempView", "CREATE TEMP VIEW Leak AS SELECT Name FROM (Secret)", 10015, true},
        HostileCase{"Trigger",
                    "CREATE TRIGGER Leak AFTER INSERT ON People BEGIN "
                    "INSERT INTO People (Name) SELECT Name FROM [Secret]; END",
                    12293, false},
        HostileCase{"Update", "UPDATE [Secret] SET Name = 'x'", 10015, true},
        HostileCase{"InsertSelect", "INSERT INTO People (Name) SELECT Name FROM [Secret]", 10015, true},
        HostileCase{"InsertInto", "INSERT INTO `Secret` (Name) VALUES ('x')", 10015, true},
        HostileCase{"Delete", "DELETE FROM 'Secret'", 10015, true},
        HostileCase{"DeleteBySubquery", "DELETE FROM People WHERE Name IN (SELECT Name FROM [Secret])", 10015, true}),
    [](const testing::TestParamInfo<HostileCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace idanxquerytest
