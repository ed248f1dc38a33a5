// The join dialog of the SQL query wizard over real tables of two
// databases: its rows and editor list, the conditions it answers (a
// constant read by its field's type and quoted by the database layer's
// helper, so that it runs as a literal), the refusal without any
// condition; and the database choice with its status texts.
#include "kernel/attributes/SelectDb.h"
#include "kernel/attributes/SqlJoin.h"
#include "kernel/browsers/gui/BrowserFormSupport.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/grffiles/GrfFixture.h"
#include "platform/engine/SqlLiterals.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QSet>
#include <QToolButton>

#include <ostream>

namespace sqljointest {

namespace {

// Reads a literal as UTF-8, which the Czech letters in the expected texts need.
QString u(const char* Text) { return QString::fromUtf8(Text); }

const QString D2 = u("SqlDruha");

// Table A of the fixture's database plays the table already in the query; B and C of a second
// database are the ones joined to it. B is small, with a repeated Kind, a name with a quote and a
// NULL name; C has too many distinct values for the editor to list.
class SqlJoinWorld : public grftest::GrfFixture
{
public:
    void SetUp() override
    {
        grftest::GrfFixture::SetUp();
        // If this fails, the tables are not made and the test's body does not run, but TearDown
        // still does.
        ASSERT_TRUE(Store->Session->DatabaseCreate(D2, {Other.path()}));
        // The last argument is the text the dialog shows, while the conditions use the first one:
        // the list says A.Číslo and the condition T1."Number".
        Make(grftest::Db, u("A"),
             {TidaField::Make(u("Number"), QString(), idaInt32, 0, fmData, u("Číslo")),
              TidaField::Make(u("Name"), QString(), idaUniString, 20, fmData, u("Jméno"))},
             {u("1, 'Most'"), u("2, 'Silnice'")});
        Make(D2, u("B"),
             {TidaField::Make(u("Id"), QString(), idaInt32, 0, fmData, u("Identifikátor")),
              TidaField::Make(u("Kind"), QString(), idaInt32, 0, fmData, u("Druh")),
              TidaField::Make(u("Name"), QString(), idaUniString, 20, fmData, u("Název"))},
             {u("1, 5, 'abc'"), u("2, 7, 'O''Brien'"), u("3, 5, NULL")});
        QStringList many;
        // Row 3 becomes 3, 30, 'x': Id and Kind differ in all 25 rows.
        for (int i = 1; i <= 25; ++i)
            many << u("%1, %2, 'x'").arg(i).arg(i * 10);
        Make(D2, u("C"),
             {TidaField::Make(u("Id"), QString(), idaInt32, 0, fmData, QString()),
              TidaField::Make(u("Kind"), QString(), idaInt32, 0, fmData, QString()),
              TidaField::Make(u("Name"), QString(), idaUniString, 20, fmData, QString())},
             many);
    }
    void TearDown() override
    {
        // The second database is removed through the session before the base takes its world down.
        Store->Session->DatabaseDelete(D2);
        grftest::GrfFixture::TearDown();
    }
    // Each entry of Rows is pasted into the INSERT as the SQL text of its values, in the order of
    // Fields. Strings therefore carry their own quotes, and a quote inside one is doubled, as in
    // 'O''Brien'. A failed assertion ends only this helper.
    void Make(const QString& Database, const QString& Table, const TidaFields& Fields, const QStringList& Rows)
    {
        const IidaDatabasePtr db = Store->Session->DatabaseOpen(Database);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->TableCreate(Table, QString(), Fields, TidaIndices(), TidaTableInfo(), true, QString()))
            << db->GetLastErrorText().toStdString();
        for (const QString& r : Rows) {
            const IidaQueryPtr q =
                db->ExecQuery(QString(), u("INSERT INTO %1 VALUES (%2)").arg(SqlQuotedIdent(Table), r), 60000);
            ASSERT_TRUE(q) << db->GetLastErrorText().toStdString();
            q->Close();
        }
    }
    // Messages of other kinds, such as errors, are left out, so an empty list says only that no
    // warning or information was shown.
    QStringList Warnings() const
    {
        QStringList out;
        for (const auto& m : Shown)
            if (m.Kind == dtWRN || m.Kind == dtINF)
                out << m.Msg;
        return out;
    }
    // Runs the dialog for table Joined of D2 after A; Body acts on it.
    bool Join(const QString& Joined, const std::function<void(TfrmSqlJoin&)>& Body, QString& Result)
    {
        // Body is registered before Execute, because Execute returns only once the dialog has
        // ended. Body has to close the dialog itself, by OK, Cancel or reject.
        karbo::test::WhileModal<TfrmSqlJoin>(Body);
        // The joined table comes first, as T2, then the tables already in the query, here A as T1.
        // These aliases appear in all the expected conditions.
        return TfrmSqlJoin::Execute({D2, Joined, QString(), u("T2")}, {{grftest::Db, u("A"), QString(), u("T1")}},
                                    Result);
    }

    // The folder of D2; the database list is checked against this path.
    karbo::test::TempDir Other;
};

// Finds a row by the field's name in the table, such as Kind, not by the shown text Druh. Null
// when there is no such row.
PVirtualNode RowOf(TfrmSqlJoin& f, const QString& Field)
{
    for (PVirtualNode n = f.trvSqlJoin->GetFirst(); n; n = f.trvSqlJoin->GetNextSibling(n))
        if (f.trvSqlJoin->GetNodeData<TSqlJoinRowData>(n)->FieldName == Field)
            return n;
    return nullptr;
}

// Opens the row's editor; its list.
QComboBox* Edit(TfrmSqlJoin& f, const QString& Field)
{
    PVirtualNode n = RowOf(f, Field);
    EXPECT_TRUE(n);
    // The focus alone may open the editor, so EditNode is called only if none is open. Column 1
    // holds the link or value.
    f.trvSqlJoin->SetFocusedNode(n);
    if (!f.trvSqlJoin->IsEditing())
        f.trvSqlJoin->EditNode(n, 1);
    // The editor of this edit: an ended one may still wait for its deletion.
    QComboBox* combo = nullptr;
    // The returned list belongs to the running edit; use it before EndEditNode or CancelEditNode.
    for (QComboBox* c : f.trvSqlJoin->findChildren<QComboBox*>())
        if (c->isVisible())
            combo = c;
    EXPECT_TRUE(combo);
    return combo;
}

QStringList Items(const QComboBox& Combo)
{
    QStringList items;
    for (int i = 0; i < Combo.count(); ++i)
        items << Combo.itemText(i);
    return items;
}

// Item is a position in the editor's list. The fields of A come first, so 0 links to Number and 1
// to Name. The choice is taken over by EndEditNode.
void Choose(TfrmSqlJoin& f, const QString& Field, int Item)
{
    QComboBox* combo = Edit(f, Field);
    combo->setCurrentIndex(Item);
    f.trvSqlJoin->EndEditNode();
}

void Type(TfrmSqlJoin& f, const QString& Field, const QString& Text)
{
    QComboBox* combo = Edit(f, Field);
    // The list position is cleared first, because clearing it also empties the edit line; after
    // setEditText it would wipe the typed text.
    combo->setCurrentIndex(-1);
    combo->setEditText(Text);
    f.trvSqlJoin->EndEditNode();
}

// ---- conditions by data type -------------------------------------------------------------------

struct TConditionCase
{
    const char* Name;
    TidaFieldType Type;
    const char* Text;
    const char* Condition; // empty: none
};

// Lets googletest print a failing case by its name rather than as raw bytes.
void PrintTo(const TConditionCase& C, std::ostream* Os) { *Os << C.Name; }

// Each case compares against field F of T2. Numbers lose surrounding blanks and take a comma for
// the decimal point; a text counts only if the whole of it reads as the type, so "5 or 1=1" is no
// integer and 31.2.2020 no date. Strings compare by like without regard to case, a single
// character by =.
const TConditionCase ConditionCases[] = {
    {"Integer", idaInt32, "5", "(T2.\"F\" = 5)"},
    {"IntegerWithBlanks", idaInt16, " 12 ", "(T2.\"F\" = 12)"},
    {"IntegerInjection", idaInt32, "5 or 1=1", ""},
    {"IntegerFromText", idaInt64, "abc", ""},
    {"Float", idaDouble, "2.5", "(T2.\"F\" = 2.5)"},
    {"FloatWithComma", idaSingle, "2,5", "(T2.\"F\" = 2.5)"},
    {"BooleanTrue", idaBoolean, "true", "(T2.\"F\" = TRUE)"},
    {"BooleanOther", idaBoolean, "snad", ""},
    {"Date", idaDate, "31.1.2020", "(T2.\"F\" = DATE '2020-01-31')"},
    {"DateWrong", idaDate, "31.2.2020", ""},
    {"Time", idaTime, "6:30", "(T2.\"F\" = TIME '06:30:00')"},
    {"Timestamp", idaDateTime, "2020-01-31 18:05:09", "(T2.\"F\" = TIMESTAMP '2020-01-31 18:05:09')"},
    {"Character", idaUniChar, "a", "(T2.\"F\" = 'a')"},
    {"String", idaUniString, "abc", "(T2.\"F\" like 'abc' ignore case)"},
    {"StringWithQuote", idaAnsiString, "O'Brien", "(T2.\"F\" like 'O''Brien' ignore case)"},
    {"Unsupported", idaBlob, "1", ""},
};

class SqlJoinConditions : public testing::TestWithParam<TConditionCase>
{
};

TEST_P(SqlJoinConditions, AConstantReadsAsItsFieldsType)
{
    const TConditionCase& c = GetParam();
    QString condition;
    // The expected answer follows from the table: true exactly when the case has a condition. A
    // refused text must also leave the condition empty, which the next line checks.
    EXPECT_EQ(SqlJoinConstantCondition(c.Type, u("T2"), u("F"), u(c.Text), condition), *c.Condition != 0);
    EXPECT_EQ(condition, u(c.Condition));
}

// The names become part of the test names, so they must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Types, SqlJoinConditions, testing::ValuesIn(ConditionCases),
                         [](const testing::TestParamInfo<TConditionCase>& Info) { return std::string(Info.param.Name); });

// ---- the dialog ------------------------------------------------------------------------------------

TEST_F(SqlJoinWorld, ALinkAndAConstantGiveTheJoinedConditions)
{
    QString join;
    QStringList items;
    QStringList texts;
    EXPECT_TRUE(Join(
        u("B"),
        [&](TfrmSqlJoin& f) {
            EXPECT_EQ(f.windowTitle(), u("Propojení tabulek"));
            EXPECT_EQ(f.trvSqlJoin->Header().Columns()[0]->Text(), u("Položka (B)"));
            EXPECT_EQ(f.trvSqlJoin->Header().Columns()[1]->Text(), u("Linkovací položka / Hodnota"));
            // Read before any edit, so every row still shows that it is not linked.
            for (PVirtualNode n = f.trvSqlJoin->GetFirst(); n; n = f.trvSqlJoin->GetNextSibling(n))
                texts << f.trvSqlJoin->Text(n, 0) + u("|") + f.trvSqlJoin->Text(n, 1);
            // Kind holds 5, 7 and 5 again, and the repeated 5 is listed once. The edit is then
            // cancelled, so looking at the list sets nothing.
            items = Items(*Edit(f, u("Kind")));
            f.trvSqlJoin->CancelEditNode();
            // One row gets a link and one a constant; Name stays unlinked and must add nothing to
            // the answer. The two conditions are joined by AND.
            Choose(f, u("Id"), 0);
            Type(f, u("Kind"), u("5"));
            f.OKBtn->click();
        },
        join));
    EXPECT_EQ(texts, (QStringList{u("Identifikátor|nepropojeno"), u("Druh|nepropojeno"), u("Název|nepropojeno")}));
    // The link fields first, then the field's own distinct values.
    EXPECT_EQ(items, (QStringList{u("A.Číslo"), u("A.Jméno"), u("5"), u("7")}));
    EXPECT_EQ(join, u("(T1.\"Number\" = T2.\"Id\") AND (T2.\"Kind\" = 5)"));
    EXPECT_TRUE(Warnings().isEmpty());
}

TEST_F(SqlJoinWorld, AValueOfTheListAndATextOfAStringField)
{
    QString join;
    EXPECT_TRUE(Join(
        u("B"),
        [&](TfrmSqlJoin& f) {
            QComboBox* combo = Edit(f, u("Name"));
            const QStringList items = Items(*combo);
            // Two links and two values; the size is checked before the list is split at position
            // 2.
            ASSERT_EQ(items.size(), 4);
            EXPECT_EQ(items.mid(0, 2), (QStringList{u("A.Číslo"), u("A.Jméno")}));
            // The empty value is not offered.
            EXPECT_EQ(QSet<QString>(items.begin() + 2, items.end()), (QSet<QString>{u("O'Brien"), u("abc")}));
            // A value picked from the list gives the same kind of condition as a typed constant.
            combo->setCurrentIndex(combo->findText(u("abc")));
            f.trvSqlJoin->EndEditNode();
            EXPECT_EQ(f.trvSqlJoin->Text(RowOf(f, u("Name")), 1), u("abc"));
            f.OKBtn->click();
        },
        join));
    EXPECT_EQ(join, u("(T2.\"Name\" like 'abc' ignore case)"));
}

TEST_F(SqlJoinWorld, AConstantWithAQuoteRunsAsALiteral)
{
    QString join;
    EXPECT_TRUE(Join(
        u("B"),
        [&](TfrmSqlJoin& f) {
            Type(f, u("Name"), u("O'Brien"));
            f.OKBtn->click();
        },
        join));
    // Must hold before the query below is put together from this text.
    ASSERT_EQ(join, u("(T2.\"Name\" like 'O''Brien' ignore case)"));
    // The aliases T1 and T2 have to match those the dialog was given. The condition is appended
    // after arg has filled in the database name, so a percent sign in it would not be taken for a
    // placeholder.
    const IidaQueryPtr q = Store->Ida->ExecQuery(
        u("Local"), grftest::Db, QString(),
        u("SELECT T1.*, T2.* FROM \"A\" AS T1 JOIN %1.\"B\" AS T2 ON ").arg(D2) + join, 60000);
    ASSERT_TRUE(q);
    // Every row of A meets the one row of B.
    EXPECT_EQ(q->GetRecordCount(), 2);
    q->Close();
}

TEST_F(SqlJoinWorld, AConstantThatIsNoNumberKeepsTheFormerValue)
{
    QString join;
    EXPECT_TRUE(Join(
        u("B"),
        [&](TfrmSqlJoin& f) {
            Type(f, u("Kind"), u("5"));
            // Refused as a number; both the shown text and the final condition must still come
            // from the 5 entered before.
            Type(f, u("Kind"), u("5 or 1=1"));
            EXPECT_EQ(f.trvSqlJoin->Text(RowOf(f, u("Kind")), 1), u("5"));
            f.OKBtn->click();
        },
        join));
    EXPECT_EQ(join, u("(T2.\"Kind\" = 5)"));
}

TEST_F(SqlJoinWorld, MoreThanTwentyValuesOfferOnlyTheLinks)
{
    QString join;
    QStringList items;
    Join(
        u("C"),
        [&](TfrmSqlJoin& f) {
            // Kind of C has 25 distinct values, so the list ends after the two link fields.
            items = Items(*Edit(f, u("Kind")));
            f.trvSqlJoin->CancelEditNode();
            f.reject();
        },
        join);
    EXPECT_EQ(items, (QStringList{u("A.Číslo"), u("A.Jméno")}));
}

TEST_F(SqlJoinWorld, OkWithoutAConditionWarnsAndStaysCancelGivesNothing)
{
    // Starts with a text, so that the empty result at the end proves that cancelling clears it.
    QString join = u("stará");
    bool stayed = false;
    EXPECT_FALSE(Join(
        u("B"),
        [&](TfrmSqlJoin& f) {
            f.OKBtn->click();
            stayed = f.isVisible();
            // Sets a valid link before Cancel: the answer must be empty even though a condition
            // was there to give.
            Choose(f, u("Id"), 1);
            f.CancelBtn->click();
        },
        join));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(Warnings(), QStringList{u("Nastavte prosím propojení tabulek.")});
    EXPECT_TRUE(join.isEmpty());
}

// ---- the database choice -----------------------------------------------------------------------------

struct TPathCase
{
    const char* Name;
    const char* Path;
    // A length in characters, including the closing slash. The last folder is kept even when the
    // result is longer than this.
    int Max;
    const char* Shown;
};

void PrintTo(const TPathCase& C, std::ostream* Os) { *Os << C.Name; }

// The full path ends with a slash and has 22 characters, so it fits into 40. For 15, leading
// folders are replaced until /../data/karbo/ has exactly 15. For 5, /../karbo/ stays with its 10.
// A relative path keeps its first three characters, db/, and reaches 12.
const TPathCase PathCases[] = {
    {"Fits", "/home/user/data/karbo", 40, "/home/user/data/karbo/"},
    {"LeadingFoldersGiveWay", "/home/user/data/karbo/", 15, "/../data/karbo/"},
    {"LastFolderStays", "/home/user/data/karbo/", 5, "/../karbo/"},
    {"RelativeKeepsThreeCharacters", "db/one/two/three/", 12, "db/../three/"},
};

class SelectDbPaths : public testing::TestWithParam<TPathCase>
{
};

TEST_P(SelectDbPaths, ThePathIsShortenedToThePanel)
{
    EXPECT_EQ(ShortenedDbPath(u(GetParam().Path), GetParam().Max), u(GetParam().Shown));
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectDbPaths, testing::ValuesIn(PathCases),
                         [](const testing::TestParamInfo<TPathCase>& Info) { return std::string(Info.param.Name); });

TEST_F(SqlJoinWorld, TheDatabasesAreListedInTheSessionsOrderWithTheirTables)
{
    QStringList session;
    Store->Session->DatabaseList(session);
    QList<TSelectDbRow> rows;
    QString status0, status1;
    QStringList chosen;
    karbo::test::WhileModal<TfrmSelectDb>([&](TfrmSelectDb& f) {
        rows = f.RowsShown();
        // D2 focused: its path and its three tables.
        for (PVirtualNode n = f.Tree->GetFirst(); n; n = f.Tree->GetNextSibling(n))
            if (f.Tree->GetNodeData<TSelectDbRow>(n)->Name.compare(D2, Qt::CaseInsensitive) == 0)
                f.Tree->SetFocusedNode(n);
        // Called directly, so the panels are read for the row just focused.
        f.UpdateStatus();
        status0 = f.stbStatus->Panels().Items(0)->Text();
        status1 = f.stbStatus->Panels().Items(1)->Text();
        // Both chosen, the later row first: the answer keeps the tree's order.
        f.Tree->ClearSelection();
        f.Tree->SetSelected(f.Tree->GetLast(), true);
        f.Tree->SetSelected(f.Tree->GetFirst(), true);
        f.sbtOK->click();
    });
    EXPECT_TRUE(TfrmSelectDb::Execute(Store->Session, chosen));
    QStringList names;
    for (const TSelectDbRow& r : rows)
        names << r.Name;
    EXPECT_EQ(names, session);
    int matched = 0;
    for (const TSelectDbRow& r : rows) {
        if (r.Name.compare(D2, Qt::CaseInsensitive) == 0) {
            ++matched;
            // Compared as QDir, so a closing slash on one side makes no difference.
            EXPECT_EQ(QDir(r.Path), QDir(Other.path()));
        }
    }
    // Without this count the loop would also pass if D2 were not listed at all.
    EXPECT_EQ(matched, 1);
    // SetUp made B and C in D2.
    EXPECT_EQ(status1, u(" Tabulek: 2"));
    EXPECT_TRUE(status0.endsWith(u("/"))) << status0.toStdString();
    // With fewer than two databases the first and last row would be the same, and the check of the
    // order below would mean nothing.
    ASSERT_GE(session.size(), 2);
    EXPECT_EQ(chosen, (QStringList{session.first(), session.last()}));
}

TEST_F(SqlJoinWorld, TheSingleChoiceTakesTheCaptionAndTheFocusedRow)
{
    QString title;
    QString chosen;
    bool stayed = false;
    karbo::test::WhileModal<TfrmSelectDb>([&](TfrmSelectDb& f) {
        title = f.windowTitle();
        // Without a focused row OK has nothing to answer: it warns once and the dialog stays open.
        // The second OK, with the last row focused, ends it.
        f.Tree->SetFocusedNode(nullptr);
        f.sbtOK->click();
        stayed = f.isVisible();
        f.Tree->SetFocusedNode(f.Tree->GetLast());
        f.sbtOK->click();
    });
    EXPECT_TRUE(TfrmSelectDb::Selekce(Store->Session, chosen, u("Databáze exportu")));
    QStringList session;
    Store->Session->DatabaseList(session);
    EXPECT_EQ(title, u("Databáze exportu"));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(Warnings(), QStringList{u("Položka není vybrána !")});
    // The focused row decides the single choice, here the last database of the session's list.
    EXPECT_EQ(chosen, session.last());
}

} // namespace

} // namespace sqljointest
