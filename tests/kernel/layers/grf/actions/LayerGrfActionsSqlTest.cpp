// The SQL queries of the graphic-file layer's commands over a real graphic
// file of a store of the embedded engine: the user's SELECT run into a new
// temporary table with the row number, the selection column of object
// queries and the declared columns, what the result browser is given, the
// query error, the stored queries of the submenu with the item of the
// wizard, a stored query run from its item, and the wizard's query run and
// kept as the current one.
#include "LayerGrfActionsWorld.h"

#include "kernel/base/Xml.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/ToolScale.h"
#include "kernel/ida/IdaKeptPasswords.h"

#include <sqlite3.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <QMenu>
#include <QRegularExpression>

#include <map>
#include <optional>
#include <ostream>

namespace layergrfactionssqltest {

using namespace grfactions_world;

namespace {

// Stored query templates in memory, by access.
class TSqlTemplates : public ITemplateMgr
{
public:
    // Keyed by the access as a number. Asking for an access not stored yet adds an empty map, so
    // the methods below need no check for it.
    std::map<int, QMap<QString, QString>> Stored;
    // Names that are listed and exist but whose reading fails. They let a test reach the read
    // error after the menu has offered the query.
    QSet<QString> Unreadable;
    // One entry for each attempt, as access and name: "1/Mosty" is the common query, "0/Moje" a
    // private one.
    QStringList Reads;

    void Activate() override {}
    void Deactivate() override {}
    void RegisterRights(const std::shared_ptr<IRightsReg>&) override {}
    bool HasRight(TTemplateMode, TTemplateAccess) override { return true; }
    bool HasRight(TTemplateMode) override { return true; }
    bool Exists(TTemplateMode Mode, const QString& Group, TTemplateAccess Access, const QString& Name) override
    {
        return Mode == tmSqlQuery && Group.isEmpty() && Stored[Access].contains(Name);
    }
    bool Read(TTemplateMode Mode, const QString& Group, TTemplateAccess Access, const QString& Name,
              QString& Data) override
    {
        // Noted before the checks, so a failed reading is seen as well.
        Reads << QString::number(int(Access)) + QLatin1Char('/') + Name;
        if (!Exists(Mode, Group, Access, Name) || Unreadable.contains(Name))
            return false;
        Data = Stored[Access].value(Name);
        return true;
    }
    bool Read(TTemplateMode Mode, const QString& Group, TTemplateCfg& Template) override
    {
        // Cleared first, so that a failed reading leaves no text of an earlier query in the
        // template.
        Template.Data.clear();
        return Read(Mode, Group, Template.Access, Template.Name, Template.Data);
    }
    bool Write(TTemplateMode, const QString&, TTemplateAccess, const QString&, const QString&, bool) override
    {
        return false;
    }
    bool Delete(TTemplateMode, const QString&, TTemplateAccess, const QString&) override { return false; }
    void ListNames(TTemplateMode Mode, const QString& Group, TTemplateAccess Access, QStringList& List) override
    {
        List.clear();
        // QMap gives its keys in sorted order. The submenu test stores Silnice before Mosty and
        // still expects Mosty first.
        if (Mode == tmSqlQuery && Group.isEmpty())
            List = Stored[Access].keys();
    }
    int Count(TTemplateMode, const QString&, TTemplateAccess Access) override { return int(Stored[Access].size()); }
    QString Default(TTemplateMode, const QString&) override { return {}; }
    QString DefaultFactory(TTemplateMode, const QString&) override { return {}; }
    void RegisterTemplate(TTemplateMode, const QString&, const QString&, const QString&, bool) override {}
};

class TSqlTools : public TTools
{
public:
    std::shared_ptr<ITemplateMgr> GetTemplate() override { return Templates; }
    // Null stands for an application without a template manager. Tests reset it after the start to
    // get there.
    std::shared_ptr<TSqlTemplates> Templates;
};

// One column of a template: name and, for a field, type and caption.
struct TColumnDecl
{
    // A member left at its default is not written to the XML: an empty name or caption, or a type
    // of -1. The cases use this to see which names the query run fills in itself.
    QString Name;
    int DataType = -1;
    QString Caption;
};

// The XML text of a query template.
QString TemplateXml(const QString& Query, const std::optional<QList<TColumnDecl>>& Fields = std::nullopt,
                    const std::optional<QList<TColumnDecl>>& Wizards = std::nullopt,
                    const QString& DatabaseName = QString(), const QString& Passwords = QString())
{
    // Fields and Wizards are optional in two steps: without a value the node is missing
    // altogether, while an empty list would write a node without children.
    const IXmlDocumentPtr doc = TXmlDocument::Create(u("SqlQuery"));
    const IXmlNodePtr root = doc->DocumentElement();
    root->WriteUniStr(u("Query"), Query);
    root->WriteUniStr(u("DatabaseName"), DatabaseName);
    // The run is expected to ignore this entry; the test of the protected table fills it with the
    // right password and is asked all the same.
    root->WriteUniStr(u("Passwords"), Passwords);
    const auto list = [&root](const QString& Name, const QString& Child, const QList<TColumnDecl>& Columns) {
        const IXmlNodePtr node = root->Write(Name, QVariant());
        for (const TColumnDecl& c : Columns) {
            const IXmlNodePtr child = node->Write(Child, QVariant());
            // A column without a name still gets its node, so it keeps its place in the list. The
            // run then names it by that place, as in Field1.
            if (!c.Name.isEmpty())
                child->WriteUniStr(u("Name"), c.Name);
            if (c.DataType >= 0)
                child->WriteInteger(u("DataType"), c.DataType);
            if (!c.Caption.isEmpty())
                child->WriteUniStr(u("Caption"), c.Caption);
        }
    };
    if (Fields)
        list(u("Fields"), u("Field"), *Fields);
    if (Wizards)
        list(u("Wizards"), u("Wizard"), *Wizards);
    QString text;
    doc->SaveToXml(text);
    return text;
}

// What the result browser was shown.
struct TShownResult
{
    // Everything is copied out while the browser is open, because the result table is gone once it
    // has closed.
    QString Table;
    QStringList Columns;   // name:caption
    QStringList Wizards;   // name or name(type,visible)
    QList<QStringList> Rows;
    bool MultiSelect = false;
    QString Caption;
    QString Name;
};

// Runs queries over ROADS with points 1 to 3 and replaces the result browser by one that writes
// down the table, columns, wizards and rows it was given. Tests read Results for what was shown
// and Errors for what was reported.
class LayerGrfActionsSql : public LayerGrfActionsMenuWorld
{
public:
    void SetUp() override
    {
        LayerGrfActionsMenuWorld::SetUp();
        if (HasFatalFailure())
            return;
        IGrfFilePtr roads = OpenFile(u("ROADS"));
        ASSERT_TRUE(roads);
        // Together with point 1 of the world's file this makes three objects of kind 1, the rows
        // most queries here select.
        for (int n = 2; n <= 3; ++n)
            ASSERT_TRUE(roads->ObjectInsert(Point(1, 0, n, 1000 + n, 2000 + n), false));
        roads->Close();
        SqlTools = std::make_shared<TSqlTools>();
        // The new tools take the place of the world's, so the code book and the companies are
        // carried over and just the templates are new.
        SqlTools->CodeBook = Tools->CodeBook;
        SqlTools->Companies = Tools->Companies;
        SqlTools->Templates = std::make_shared<TSqlTemplates>();
        Map->SetDbTools(SqlTools);
        Registered << u("TbrwSql");
        // Reads the whole result during the call and keeps plain values. Holding on to the data
        // source would outlive the temporary table.
        RegisterClassCreator(u("TbrwSql"), [this](QVariantMap& Params) {
            TShownResult r;
            const auto source = Params.value(u("DataSource")).value<IidaDataSourcePtr>();
            r.MultiSelect = Params.value(u("MultiSelect")).toBool();
            r.Caption = Params.value(u("Caption")).toString();
            r.Name = Params.value(u("Name")).toString();
            // A wizard with an unchanged type and normal visibility is written as its bare name.
            // As soon as one of the two differs, both numbers follow, as in "Kind(24,0)".
            for (const TWizardField& w : Params.value(u("Wizards")).value<TWizardFields>())
                r.Wizards << (w.DataType == wtUnchanged && w.Visible == wvShow
                                  ? w.Name
                                  : QStringLiteral("%1(%2,%3)").arg(w.Name).arg(int(w.DataType)).arg(int(w.Visible)));
            if (source) {
                r.Table = source->GetName();
                for (int i = 0; i < source->GetFieldCount(); ++i)
                    r.Columns << source->GetFields(i).Name + QLatin1Char(':') + source->GetFields(i).Caption;
                // Raw memory of the record size the source gives, zeroed before the first reading.
                std::vector<char> rec(size_t(source->GetRecordSize()), 0);
                if (source->GetRecordCount() > 0)
                    for (bool ok = source->First(); ok; ok = source->Next()) {
                        if (!source->RecordRead(rec.data(), false))
                            break;
                        QStringList row;
                        for (int i = 0; i < source->GetFieldCount(); ++i)
                            row << source->GetValue(rec.data(), i).toString();
                        r.Rows << row;
                    }
                // The record is set to null through the source before the vector goes, since a
                // vector of char runs no clean-up for values kept in its bytes.
                source->RecordNull(rec.data());
            }
            // Added even when no data source came, so the size of Results counts the openings of
            // the browser.
            Results << r;
            return true;
        });
        // Started after the tools and the browser are in place, so the module meets them from the
        // beginning.
        Start();
    }

    void Run(const QString& Xml, const QString& Name = QString())
    {
        // Goes straight to the run of a query, past the wizard and the stored templates. The tests
        // at the end of the file cover those two ways in.
        Module->RunSqlQuery(TXmlDocument::CreateFromXml(Xml), Name);
    }
    QStringList Errors() const { return ShownOf(dtERR); }

    std::shared_ptr<TSqlTools> SqlTools;
    QList<TShownResult> Results;
};

// ---- the run of a query ----------------------------------------------------------------------

struct TRunCase
{
    const char* Name;
    const char* Query;
    // Without a value the columns take their names and captions from the query itself.
    std::optional<QList<TColumnDecl>> Fields;
    std::optional<QList<TColumnDecl>> Wizards;
    // True when the result has the four columns of an object's identifier, so that its rows can be
    // selected as objects.
    bool MultiSelect;
    // Each entry is name:caption. The row number comes first in all cases.
    QStringList Columns;
    QStringList Wizard;
    // Values as text. The first is the row number, counted from 1 over the result and independent
    // of the object's number.
    QList<QStringList> Rows;
};

void PrintTo(const TRunCase& C, std::ostream* Os) { *Os << C.Name; }

// The row column when the template declares its fields: the caption then lacks the # at the end.
// Without declared fields, name and caption are the same.
const QString RowCol = u("SYSTEM_ROW#:SYSTEM_ROW");
const QString RowWiz = u("SYSTEM_ROW#(0,2)");
const QString SelWiz = u("Select(48,0)");

// A query with Kind, Level, Specif and Number, in any case of letters, is an object query and gets
// a Select column after the row number, "false" in each row. A query that brings its own Select
// keeps it where it stands: Number = 2 gives 0, 1, 0. Two rows with the numbers 2 and 3 become 1,2
// and 2,3, because the row number counts the result. A declared column without a name is called
// after its position from zero, so the second becomes Field1 or Wizard1.
const TRunCase RunCases[] = {
    {"ObjectQueryGetsTheSelectColumn",
     "SELECT Kind, Level, Specif, Number FROM ROADS WHERE Kind = 1 ORDER BY Number",
     std::nullopt,
     std::nullopt,
     true,
     {u("SYSTEM_ROW#:SYSTEM_ROW#"), u("Select:Výběr"), u("Kind:Kind"), u("Level:Level"), u("Specif:Specif"),
      u("Number:Number")},
     {RowWiz, SelWiz, u("Kind"), u("Level"), u("Specif"), u("Number")},
     {{u("1"), u("false"), u("1"), u("1"), u("0"), u("1")},
      {u("2"), u("false"), u("1"), u("1"), u("0"), u("2")},
      {u("3"), u("false"), u("1"), u("1"), u("0"), u("3")}}},
    {"OwnSelectColumnIsKept",
     "SELECT Kind AS kind, Level AS LEVEL, Specif AS specif, Number AS NUMBER, Number = 2 AS \"Select\" FROM ROADS "
     "WHERE Kind = 1 ORDER BY Number",
     std::nullopt,
     std::nullopt,
     true,
     {u("SYSTEM_ROW#:SYSTEM_ROW#"), u("kind:kind"), u("LEVEL:LEVEL"), u("specif:specif"), u("NUMBER:NUMBER"),
      u("Select:Select")},
     {RowWiz, u("kind"), u("LEVEL"), u("specif"), u("NUMBER"), SelWiz},
     {{u("1"), u("1"), u("1"), u("0"), u("1"), u("0")},
      {u("2"), u("1"), u("1"), u("0"), u("2"), u("1")},
      {u("3"), u("1"), u("1"), u("0"), u("3"), u("0")}}},
    {"PlainQueryHasNoSelection",
     "SELECT Number FROM ROADS WHERE Kind = 1 AND Number > 1 ORDER BY Number",
     std::nullopt,
     std::nullopt,
     false,
     {u("SYSTEM_ROW#:SYSTEM_ROW#"), u("Number:Number")},
     {RowWiz, u("Number")},
     {{u("1"), u("2")}, {u("2"), u("3")}}},
    {"LowerCaseSelectRuns",
     "select Number from ROADS where Kind = 1 and Number = 3",
     std::nullopt,
     std::nullopt,
     false,
     {u("SYSTEM_ROW#:SYSTEM_ROW#"), u("Number:Number")},
     {RowWiz, u("Number")},
     {{u("1"), u("3")}}},
    {"CommonTableExpressionThenSelectRuns",
     "WITH r AS (SELECT Number FROM ROADS WHERE Kind = 1) SELECT Number FROM r WHERE Number > 1 ORDER BY Number",
     std::nullopt,
     std::nullopt,
     false,
     {u("SYSTEM_ROW#:SYSTEM_ROW#"), u("Number:Number")},
     {RowWiz, u("Number")},
     {{u("1"), u("2")}, {u("2"), u("3")}}},
    {"BlanksAroundTheQueryDoNotCount",
     "  \n SELECT Number FROM ROADS WHERE Kind = 1 AND Number = 2 \n ",
     std::nullopt,
     std::nullopt,
     false,
     {u("SYSTEM_ROW#:SYSTEM_ROW#"), u("Number:Number")},
     {RowWiz, u("Number")},
     {{u("1"), u("2")}}},
    {"DeclaredFieldsNameTheColumns",
     "SELECT Number, Level FROM ROADS WHERE Kind = 1 AND Number = 1",
     QList<TColumnDecl>{{u("Cislo"), int(idaInt32), u("Číslo")}, {QString(), int(idaWord16), QString()}},
     std::nullopt,
     false,
     {RowCol, u("Cislo:Číslo"), u("Field1:")},
     {RowWiz, u("Cislo"), u("Field1")},
     {{u("1"), u("1"), u("1")}}},
    {"DeclaredObjectFieldsAndWizards",
     "SELECT Kind, Level, Specif, Number FROM ROADS WHERE Kind = 1 AND Number = 2",
     QList<TColumnDecl>{{u("Kind"), int(idaByte), QString()},
                        {u("Level"), int(idaWord16), QString()},
                        {u("Specif"), int(idaInt32), QString()},
                        {u("Number"), int(idaInt32), QString()}},
     QList<TColumnDecl>{{u("Kind"), int(wtGrfKind), QString()}, {QString(), -1, QString()}},
     true,
     {RowCol, u("Select:Výběr"), u("Kind:"), u("Level:"), u("Specif:"), u("Number:")},
     {RowWiz, SelWiz, u("Kind(24,0)"), u("Wizard1")},
     {{u("1"), u("false"), u("1"), u("1"), u("0"), u("2")}}},
};

class LayerGrfActionsSqlRun : public LayerGrfActionsSql, public testing::WithParamInterface<TRunCase>
{
};

TEST_P(LayerGrfActionsSqlRun, ResultTableHoldsTheRowsWithTheFixedColumns)
{
    const TRunCase& c = GetParam();
    Run(TemplateXml(QString::fromUtf8(c.Query), c.Fields, c.Wizards), u("Dotaz"));
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u"|").toStdString();
    // The line after it reads the first result, so the test stops here when the browser did not
    // open exactly once.
    ASSERT_EQ(Results.size(), 1);
    const TShownResult& r = Results.at(0);
    EXPECT_EQ(r.MultiSelect, c.MultiSelect);
    EXPECT_EQ(r.Columns, c.Columns);
    EXPECT_EQ(r.Wizards, c.Wizard);
    EXPECT_EQ(r.Rows, c.Rows);
    // The name of the temporary table is not fixed, just its form: <Sql, four digits and >.
    EXPECT_TRUE(QRegularExpression(u("^<Sql\\d{4}>$")).match(r.Table).hasMatch()) << r.Table.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerGrfActionsSqlRun, testing::ValuesIn(RunCases),
                         [](const testing::TestParamInfo<TRunCase>& Info) { return std::string(Info.param.Name); });

TEST_F(LayerGrfActionsSql, CaptionAndBrowserNameFollowTheQuerysName)
{
    const QString xml = TemplateXml(u("SELECT Number FROM ROADS WHERE Kind = 1"));
    // With a name, the caption gets " - Mosty" and the browser's name ends in Mosty, so each
    // stored query has a browser name of its own. The run without a name gives the bare forms.
    Run(xml, u("Mosty"));
    Run(xml);
    ASSERT_EQ(Results.size(), 2);
    EXPECT_EQ(Results.at(0).Caption, u("Sql sestava - Mosty"));
    EXPECT_EQ(Results.at(0).Name, u("BrwSqlMosty"));
    EXPECT_EQ(Results.at(1).Caption, u("Sql sestava"));
    EXPECT_EQ(Results.at(1).Name, u("BrwSql"));
}

TEST_F(LayerGrfActionsSql, EachRunHasATableOfItsOwnThatGoesWithTheBrowser)
{
    const QString xml = TemplateXml(u("SELECT Number FROM ROADS WHERE Kind = 1"));
    // Three runs in a row, each with three rows. If a run wrote into the table of the one before,
    // the counts would be 3, 6 and 9.
    for (int i = 0; i < 3; ++i)
        Run(xml);
    ASSERT_EQ(Results.size(), 3);
    for (const TShownResult& r : Results) {
        EXPECT_TRUE(QRegularExpression(u("^<Sql\\d{4}>$")).match(r.Table).hasMatch()) << r.Table.toStdString();
        // Every run starts from an empty table: the rows of one run only.
        EXPECT_EQ(r.Rows.size(), 3);
    }
    // Once the browser has closed, the table is gone.
    const IidaSessionPtr session = Store->Ida->SessionOpen(Store->Ida->GetDefaultSession());
    // The database is opened anew through the default session, and a null session gives a null
    // database, which the assertion catches.
    const IidaDatabasePtr db = session ? session->DatabaseOpen(Db) : nullptr;
    ASSERT_TRUE(db);
    QStringList tables;
    db->TableList(tables);
    // No name may begin with <Sql, whatever its digits, so tables left by any of the three runs
    // are found.
    for (const QString& t : tables)
        EXPECT_FALSE(t.startsWith(u("<Sql"))) << t.toStdString();
}

struct TErrorCase
{
    const char* Name;
    const char* Query;
    // Left empty, the run takes the database of the active file, which the error shows as GrfData.
    const char* Database;
    // The end of the message is the database's own description, so the case fixes the part in
    // front of it.
    const char* Shown; // the beginning of the error shown
};

void PrintTo(const TErrorCase& C, std::ostream* Os) { *Os << C.Name; }

// The message shows the query as it was run: SYSTEM_ROW# has been put in after SELECT. The text is
// escaped for display, so <b> in the query appears as &lt;b&gt; and does not turn the message
// bold. A database that does not exist is named in the message in place of GrfData.
const TErrorCase ErrorCases[] = {
    {"MissingTable", "SELECT Number FROM Missing", "",
     "<B>Chyba při vykonávání SQL dotazu</B><BR>Databáze: <I>GrfData</I><BR>Dotaz: <I>SELECT SYSTEM_ROW#, Number "
     "FROM Missing</I><BR>Popis chyby: <I>"},
    {"MarkupIsShownAsText", "SELECT <b>x</b> FROM ROADS", "",
     "<B>Chyba při vykonávání SQL dotazu</B><BR>Databáze: <I>GrfData</I><BR>Dotaz: <I>SELECT SYSTEM_ROW#, "
     "&lt;b&gt;x&lt;/b&gt; FROM ROADS</I><BR>Popis chyby: <I>"},
    {"MissingDatabase", "SELECT Number FROM ROADS", "NoSuchDb",
     "<B>Chyba při vykonávání SQL dotazu</B><BR>Databáze: <I>NoSuchDb</I><BR>Dotaz: <I>SELECT SYSTEM_ROW#, Number "
     "FROM ROADS</I><BR>Popis chyby: <I>"},
};

class LayerGrfActionsSqlError : public LayerGrfActionsSql, public testing::WithParamInterface<TErrorCase>
{
};

TEST_P(LayerGrfActionsSqlError, FailedQueryShowsTheQueryErrorAndNoBrowser)
{
    const TErrorCase& c = GetParam();
    LogCapture log;
    Run(TemplateXml(QString::fromUtf8(c.Query), std::nullopt, std::nullopt, QString::fromUtf8(c.Database)));
    EXPECT_TRUE(Results.isEmpty());
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors().at(0).startsWith(QString::fromUtf8(c.Shown))) << Errors().at(0).toStdString();
    EXPECT_TRUE(Errors().at(0).endsWith(u("</I>")));
    // The description of the database's error follows.
    EXPECT_GT(Errors().at(0).size(), QString::fromUtf8(c.Shown).size() + 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerGrfActionsSqlError, testing::ValuesIn(ErrorCases),
                         [](const testing::TestParamInfo<TErrorCase>& Info) { return std::string(Info.param.Name); });

// ---- one read-only statement -----------------------------------------------------------------

// The rows of a table as the store file holds them, counted beside the
// engine through SQLite itself; -1 when the table is gone.
int StoredRowCount(const QString& Folder, const QString& Table)
{
    sqlite3* db = nullptr;
    // SQLite takes the path as UTF-8 on all platforms.
    const QByteArray path = QDir(Folder).filePath(u("karbolinex.sqlite")).toUtf8();
    // Opened for reading only, so the check cannot create a missing store file or change its
    // contents. A failed opening gives -2, apart from the -1 of a missing table.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite may hand out a handle even when opening fails, and it has to be closed then too.
        sqlite3_close(db);
        return -2;
    }
    // The engine may hold a lock on the file at this moment. SQLite then waits up to ten seconds
    // instead of failing at once.
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = (u("SELECT count(*) FROM \"") + Table + u("\"")).toUtf8();
    int count = -1;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        count = sqlite3_column_int(st, 0);
    // The statement goes before the connection, because sqlite3_close refuses to close while a
    // statement is open. A statement that was not prepared is null, which sqlite3_finalize
    // accepts.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return count;
}

// Adds tables with three rows each to the store: t without a password, and TAJNE_A and TAJNE_B
// with a common one. Password prompts are answered through a hook in the input dialog, so no test
// waits for a user.
class LayerGrfActionsSqlStore : public LayerGrfActionsSql
{
public:
    void SetUp() override
    {
        // Kept passwords are static and outlive a test. One left by an earlier test would let a
        // query run without the prompt that is being tested.
        TidaKeptPasswords::Clear();
        LayerGrfActionsSql::SetUp();
        if (HasFatalFailure())
            return;
        CreateTable(u("t"), QString());
        CreateTable(u("TAJNE_A"), u("heslo1"));
        CreateTable(u("TAJNE_B"), u("heslo1"));
    }
    void TearDown() override
    {
        // The hook is static and its lambda holds this fixture, so it has to go before the fixture
        // does.
        TInputEditDlg::OnShownForTest = nullptr;
        TidaKeptPasswords::Clear();
        LayerGrfActionsSql::TearDown();
    }
    IidaDatabasePtr Database() const
    {
        // Opened on each call; callers assert the result, as it is null when the session or the
        // database is not available.
        const IidaSessionPtr session = Store->Ida->SessionOpen(Store->Ida->GetDefaultSession());
        return session ? session->DatabaseOpen(Db) : nullptr;
    }
    void CreateTable(const QString& Name, const QString& Password)
    {
        const IidaDatabasePtr db = Database();
        ASSERT_TRUE(db);
        const TidaFields fields = {TidaField::Make(u("a"), QString(), idaInt32, 0, fmData, u("a"))};
        ASSERT_TRUE(db->TableCreate(Name, Password, fields, TidaIndices(), TidaTableInfo(), true, QString()))
            << db->GetLastErrorText().toStdString();
        // Writes the values 1, 2 and 3. This is the count of 3 that the tests of refused
        // statements expect to find again.
        for (int i = 1; i <= 3; ++i) {
            // The rows of a protected table are inserted with its password. The name is quoted as
            // an identifier, so it is not read as part of the statement.
            const IidaQueryPtr q = db->ExecQuery(Password, u("INSERT INTO %1 (a) VALUES (%2)").arg(SqlQuotedIdent(Name)).arg(i),
                                                 60000);
            ASSERT_TRUE(q) << db->GetLastErrorText().toStdString();
            // Each insert is closed before the next one is run.
            q->Close();
        }
    }
    // The password prompt answered with the next of Answers (an empty one
    // cancels); the titles asked are kept.
    void AnswerPrompts(const QStringList& Answers)
    {
        // Replaces answers left from an earlier call, while Prompts and PromptMasked go on growing
        // until a test clears them.
        FAnswers = Answers;
        TInputEditDlg::OnShownForTest = [this](TInputEditDlg& d) {
            Prompts << d.windowTitle();
            // When the answers run out, the prompt is cancelled. One prompt too many thus ends the
            // run instead of leaving a dialog open.
            const QString answer = FAnswers.isEmpty() ? QString() : FAnswers.takeFirst();
            auto* edit = qobject_cast<QLineEdit*>(d.RowControl(0));
            if (answer.isEmpty() || !edit) {
                QTest::mouseClick(d.CancelBtn(), Qt::LeftButton);
                return;
            }
            // Noted for answered prompts; a cancelled one leaves an entry in Prompts alone.
            PromptMasked << (edit->echoMode() == QLineEdit::Password);
            edit->setText(answer);
            QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
        };
    }
    QStringList Prompts;
    QList<bool> PromptMasked;

private:
    QStringList FAnswers;
};

struct TRefusedCase
{
    const char* Name;
    const char* Query;
};

void PrintTo(const TRefusedCase& C, std::ostream* Os) { *Os << C.Name; }

// The first word is not enough to let a statement pass: WITH may lead to a DELETE, and a SELECT
// may be followed by a second statement. If one got through, the count of t would give it away: 0
// after a DELETE, 4 after the INSERT, -1 after the DROP. An unknown first word and an empty query
// have to end in the same error.
const TRefusedCase RefusedCases[] = {
    {"Delete", "DELETE FROM t"},
    {"Update", "UPDATE t SET a=1"},
    {"DeleteAfterCommonTable", "WITH x AS (SELECT 1) DELETE FROM t"},
    {"SecondStatementAfterSelect", "SELECT 1; DROP TABLE t"},
    {"SelectThenInsert", "SELECT a FROM t; INSERT INTO t (a) VALUES (9)"},
    {"AnotherFirstWord", "pick!! a FROM t"},
    {"Empty", ""},
};

class LayerGrfActionsSqlRefused : public LayerGrfActionsSqlStore, public testing::WithParamInterface<TRefusedCase>
{
};

TEST_P(LayerGrfActionsSqlRefused, ShowsTheQueryErrorAndLeavesTheTableIntact)
{
    LogCapture log;
    Run(TemplateXml(QString::fromUtf8(GetParam().Query)));
    EXPECT_TRUE(Results.isEmpty());
    ASSERT_EQ(Errors().size(), 1);
    // Compared up to the database, since the text after it differs from case to case.
    EXPECT_TRUE(Errors().at(0).startsWith(u("<B>Chyba při vykonávání SQL dotazu</B><BR>Databáze: <I>GrfData</I>")))
        << Errors().at(0).toStdString();
    // Counted by SQLite itself from the store file, so the answer does not pass through the engine
    // that ran the query.
    EXPECT_EQ(StoredRowCount(Dir.path(), u("t")), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerGrfActionsSqlRefused, testing::ValuesIn(RefusedCases),
                         [](const testing::TestParamInfo<TRefusedCase>& Info) { return std::string(Info.param.Name); });

TEST_F(LayerGrfActionsSqlStore, ProtectedTableAsksOnceAndKeepsTheAnswerForTheLogin)
{
    // The template's own passwords (an older form) are not read: the right
    // password there still leaves the table to the prompt.
    const QString xml = TemplateXml(u("SELECT a FROM TAJNE_A ORDER BY a"), std::nullopt, std::nullopt, QString(),
                                    u("heslo1"));
    // One answer for three runs. Had the second or third run asked again, the prompt would have
    // been cancelled and its result would be missing.
    AnswerPrompts({u("heslo1")});
    Run(xml);
    EXPECT_EQ(Prompts, QStringList{u("Tabulka TAJNE_A")});
    EXPECT_EQ(PromptMasked, QList<bool>{true});
    ASSERT_EQ(Results.size(), 1);
    EXPECT_EQ(Results.at(0).Rows.size(), 3);
    // A second run, and a table of the same graphic table, ask nothing.
    Run(xml);
    Run(TemplateXml(u("SELECT a FROM TAJNE_B")));
    EXPECT_EQ(Prompts.size(), 1);
    EXPECT_EQ(Results.size(), 3);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u"|").toStdString();
    // There is no table TAJNE_X, yet the password is found: it is kept for the common part of the
    // name, not for one table. That is why TAJNE_B asked nothing.
    EXPECT_EQ(TidaKeptPasswords::Find(Db, u("TAJNE_X")), u("heslo1"));
    // The logout forgets it: the next login asks again.
    TidaKeptPasswords::Clear();
    // The first answer has been used up, so a new one is laid out. Prompts is not cleared and goes
    // from 1 to 2.
    AnswerPrompts({u("heslo1")});
    Run(xml);
    EXPECT_EQ(Prompts.size(), 2);
    EXPECT_EQ(Results.size(), 4);
}

TEST_F(LayerGrfActionsSqlStore, AWrongPasswordAsksAgainAndCancelRunsNothing)
{
    const QString xml = TemplateXml(u("SELECT a FROM TAJNE_A"));
    AnswerPrompts({u("spatne"), u("heslo1")});
    Run(xml);
    // The wrong answer brings the same prompt again, with the same title, and the right one then
    // runs the query once.
    EXPECT_EQ(Prompts, (QStringList{u("Tabulka TAJNE_A"), u("Tabulka TAJNE_A")}));
    EXPECT_EQ(Results.size(), 1);
    // The right password was kept by the first run. Without this the second run would ask nothing
    // and the cancel could not be tried.
    TidaKeptPasswords::Clear();
    Prompts.clear();
    AnswerPrompts({u("spatne"), QString()});
    Run(xml);
    // One prompt for the wrong password and one that is cancelled. The number of results stays at
    // 1 from the first run, and a cancel shows no error.
    EXPECT_EQ(Prompts.size(), 2);
    EXPECT_EQ(Results.size(), 1);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u"|").toStdString();
    // A password that did not open the table must not be kept, or later runs would take it up.
    EXPECT_TRUE(TidaKeptPasswords::Find(Db, u("TAJNE_A")).isEmpty());
}

// ---- the submenu of stored queries -----------------------------------------------------------

QStringList MenuLines(const QMenu& Menu)
{
    QStringList out;
    // Each line is the text, the Tag and the font size, parted by blanks. An item without a Tag
    // leaves its place empty, which is why the wizard's lines have two blanks before the size.
    for (QAction* a : Menu.actions())
        out << (a->isSeparator() ? u("-")
                                 : a->text() + QLatin1Char(' ') + a->property("Tag").toString() + QLatin1Char(' ') +
                                       QString::number(a->font().pointSize()));
    return out;
}

struct TMenuCase
{
    const char* Name;
    // False removes the template manager, and with it the stored queries and the separators around
    // them.
    bool Manager;
    // Decides between a new query and one to edit: empty gives the item for a new query.
    const char* Data;
    const char* QueryName;
    // %1 marks the place of the font size, filled in by the test.
    QStringList Lines;
};

void PrintTo(const TMenuCase& C, std::ostream* Os) { *Os << C.Name; }

// Computed by the same function as the tools' fonts, so the expected lines hold on a platform with
// other point sizes.
const int Pt8 = ToolFontPointSize(100);

// Tag 1 marks the common queries and Tag 0 the private ones. The last item depends on the current
// query: no data offers a new query, data with the name Mosty offers to edit Mosty, and data
// without a name the user's own query.
const TMenuCase MenuCases[] = {
    {"StoredQueriesAndNewQuery", true, "", "",
     {u("Mosty 1 %1"), u("Silnice 1 %1"), u("-"), u("Moje 0 %1"), u("-"), u("Nový dotaz ...  %1")}},
    {"NamedQueryIsEdited", true, "<x/>", "Mosty",
     {u("Mosty 1 %1"), u("Silnice 1 %1"), u("-"), u("Moje 0 %1"), u("-"), u("Upravit dotaz Mosty  ...  %1")}},
    {"UnnamedQueryIsTheUsersQuery", true, "<x/>", "",
     {u("Mosty 1 %1"), u("Silnice 1 %1"), u("-"), u("Moje 0 %1"), u("-"), u("Upravit uživatelský dotaz ...  %1")}},
    {"WithoutTemplateManagerOnlyTheWizard", false, "", "", {u("Nový dotaz ...  %1")}},
};

class LayerGrfActionsSqlMenu : public LayerGrfActionsSql, public testing::WithParamInterface<TMenuCase>
{
};

TEST_P(LayerGrfActionsSqlMenu, SubmenuListsCommonThenPrivateQueriesThenTheWizard)
{
    const TMenuCase& c = GetParam();
    SqlTools->Templates->Stored[tacCommon] = {{u("Silnice"), u("<a/>")}, {u("Mosty"), u("<b/>")}};
    SqlTools->Templates->Stored[tacPrivate] = {{u("Moje"), u("<c/>")}};
    // The stored queries are filled in first, as the templates can no longer be reached after the
    // reset.
    if (!c.Manager)
        SqlTools->Templates.reset();
    Module->FSqlQuery.Make(tacPrivate, u(c.QueryName), u(c.Data));
    QMenu menu;
    // An item left from an earlier opening. It is not among the expected lines, so the submenu has
    // to be emptied before it is filled.
    menu.addAction(u("stará položka"));
    Module->SqlMenuPopup(&menu);
    QStringList expected;
    for (const QString& l : c.Lines)
        expected << (l == u("-") ? l : l.arg(Pt8));
    EXPECT_EQ(MenuLines(menu), expected);
    // The wizard's item runs the wizard's action.
    Record(u("TfrmSqlWizard"), false);
    // The wizard answers false here, so the test ends with the opening of the wizard and no query
    // runs.
    menu.actions().last()->trigger();
    EXPECT_EQ(RunNames(), QStringList{u("TfrmSqlWizard")});
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerGrfActionsSqlMenu, testing::ValuesIn(MenuCases),
                         [](const testing::TestParamInfo<TMenuCase>& Info) { return std::string(Info.param.Name); });

TEST_F(LayerGrfActionsSql, SubmenuIsShownWithTheWizardsAction)
{
    Module->A_GrfBrwSql->setVisible(true);
    EXPECT_TRUE(Module->SqlMenuVisible());
    Module->A_GrfBrwSql->setVisible(false);
    EXPECT_FALSE(Module->SqlMenuVisible());
}

TEST_F(LayerGrfActionsSql, StoredQueryRunsFromItsItemAndBecomesTheCurrentOne)
{
    const QString xml = TemplateXml(u("SELECT Number FROM ROADS WHERE Kind = 1 AND Number = 3"));
    SqlTools->Templates->Stored[tacCommon] = {{u("Mosty"), xml}};
    // The same name stored as a private query that cannot run. Taking the wrong access would show
    // in Reads and in an error instead of a result.
    SqlTools->Templates->Stored[tacPrivate] = {{u("Mosty"), TemplateXml(u("SELECT nothing FROM nowhere"))}};
    QMenu menu;
    Module->SqlMenuPopup(&menu);
    ASSERT_FALSE(menu.actions().isEmpty());
    // Common queries come first, so this is the common Mosty.
    menu.actions().first()->trigger();
    EXPECT_EQ(SqlTools->Templates->Reads, QStringList{u("1/Mosty")});
    ASSERT_EQ(Results.size(), 1);
    EXPECT_EQ(Results.at(0).Name, u("BrwSqlMosty"));
    EXPECT_EQ(Results.at(0).Rows, (QList<QStringList>{{u("1"), u("3")}}));
    // Access, name and text are all taken over, so that the wizard opened next starts from the
    // query that has just run.
    EXPECT_EQ(Module->FSqlQuery.Access, tacCommon);
    EXPECT_EQ(Module->FSqlQuery.Name, u("Mosty"));
    EXPECT_EQ(Module->FSqlQuery.Data, xml);
}

TEST_F(LayerGrfActionsSql, UnreadableStoredQueryIsReportedAndNotRun)
{
    SqlTools->Templates->Stored[tacPrivate] = {{u("Moje"), TemplateXml(u("SELECT Number FROM ROADS"))}};
    SqlTools->Templates->Unreadable << u("Moje");
    QMenu menu;
    Module->SqlMenuPopup(&menu);
    // With no common queries the separator stands at 0 and Moje at 1.
    menu.actions().at(1)->trigger();
    EXPECT_EQ(SqlTools->Templates->Reads, QStringList{u("0/Moje")});
    EXPECT_EQ(Errors(), QStringList{u("Chyba při čtení záznamu šablony")});
    EXPECT_TRUE(Results.isEmpty());
    // A failed reading must not make the query the current one, or the submenu would offer to edit
    // a query without text.
    EXPECT_FALSE(Module->SqlQueryDefined());
}

TEST_F(LayerGrfActionsSql, StoredQueryWithoutTemplateManagerIsReported)
{
    SqlTools->Templates.reset();
    QAction item(u("Mosty"));
    // The item is made by hand, because the submenu lists no stored queries without a template
    // manager. The Tag carries the access, as on a real item.
    item.setProperty("Tag", 1);
    Module->SqlTemplateClick(&item);
    EXPECT_EQ(Errors(), QStringList{u("Není aktivní modul šablon")});
    EXPECT_TRUE(Results.isEmpty());
}

// ---- the wizard ------------------------------------------------------------------------------

TEST_F(LayerGrfActionsSql, WizardsQueryRunsAndBecomesTheCurrentOne)
{
    const QString xml = TemplateXml(u("SELECT Number FROM ROADS WHERE Kind = 1 AND Number = 2"));
    QVariantMap given;
    Registered << u("TfrmSqlWizard");
    RegisterClassCreator(u("TfrmSqlWizard"), [&](QVariantMap& Params) {
        // Copied before the answers are inserted, so it shows what the command gave the wizard:
        // the query that was current until then.
        given = Params;
        // The wizard hands back access, name and text in the same parameters it was given them in,
        // and true for accepted.
        Params.insert(u("Access"), int(tacCommon));
        Params.insert(u("Name"), u("Nový"));
        Params.insert(u("Data"), xml);
        return true;
    });
    Module->FSqlQuery.Make(tacPrivate, u("Starý"), u("<x/>"));
    Module->A_GrfBrwSql->trigger();
    EXPECT_EQ(given.value(u("Name")).toString(), u("Starý"));
    EXPECT_EQ(given.value(u("Data")).toString(), u("<x/>"));
    EXPECT_EQ(given.value(u("Access")).toInt(), int(tacPrivate));
    EXPECT_EQ(Module->FSqlQuery.Name, u("Nový"));
    EXPECT_EQ(Module->FSqlQuery.Access, tacCommon);
    ASSERT_EQ(Results.size(), 1);
    EXPECT_EQ(Results.at(0).Caption, u("Sql sestava - Nový"));
    // The row comes from the new text; the old <x/> holds no query that could give it.
    EXPECT_EQ(Results.at(0).Rows, (QList<QStringList>{{u("1"), u("2")}}));
}

TEST_F(LayerGrfActionsSql, CancelledWizardKeepsTheQueryAndRunsNothing)
{
    Record(u("TfrmSqlWizard"), false);
    Module->FSqlQuery.Make(tacPrivate, u("Starý"), u("<x/>"));
    Module->A_GrfBrwSql->trigger();
    EXPECT_EQ(RunNames(), QStringList{u("TfrmSqlWizard")});
    // The wizard's false leaves the current query as it was, and the old text is not run in its
    // place.
    EXPECT_EQ(Module->FSqlQuery.Name, u("Starý"));
    EXPECT_TRUE(Results.isEmpty());
    EXPECT_TRUE(Errors().isEmpty());
}

} // namespace

} // namespace layergrfactionssqltest
