// The SQL query wizard over real store files of two databases, one table
// protected by a password: the query composed from the ticked tables and
// fields with their joins and order numbers, the question after a hand
// edit, the password asked once per login and kept nowhere else, the
// templates built and applied without passwords, the OK held to one
// read-only statement, and the databases added and removed.
#include "kernel/attributes/SelectDb.h"
#include "kernel/attributes/SqlJoin.h"
#include "kernel/attributes/SqlWizard.h"
#include "kernel/base/Xml.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/browsers/gui/BrowserFormSupport.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/grffiles/GrfFixture.h"
#include "kernel/ida/IdaKeptPasswords.h"
#include "platform/engine/SqlLiterals.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include <map>
#include <ostream>

namespace sqlwizardtest {

namespace {

// Drives the wizard's form against tables really created in two databases, then compares its query
// text, check states and order counter. SqlWizardWorld builds databases, tables and form before
// each test, while small doubles answer for table access and the template store. The dialogs are
// modal, so their answers must be set up before the call that opens them: WhileModal handlers for
// the database choice and the join, AnswerPasswords for the password prompt. Kept passwords
// outlive a form, so set-up and tear-down both clear them. Literals pass through u() as UTF-8,
// because the expected texts are Czech.
QString u(const char* Text) { return QString::fromUtf8(Text); }

// Created in SetUp and deleted in TearDown. Tests that need its prefix in a query read it from the
// tree through DbName rather than rely on this spelling, and AddD2 compares it without regard to
// case.
const QString D2 = u("SqlDruha");

class TWizardAsc : public karbo::test::TAscDouble
{
public:
    // False lets every table through. True refuses the table "Template" alone, so the rest of the
    // world goes on working.
    bool TemplateRefused = false;
    // Only the graphic layer gets a database, the fixture's main one; any other layer gets an
    // empty name.
    QString GetDbProxy(TLayerType Layer) override { return Layer == ltGrf ? grftest::Db : QString(); }
    bool SyncTableAccess(const QString&, const QString& Table, bool, QString& Msg) override
    {
        // A refusal therefore carries no text, only the false result.
        Msg.clear();
        return !(TemplateRefused && Table == u("Template"));
    }
};

// Keeps templates in memory by name alone. Mode, group and access are ignored, so two templates of
// one name in different groups would overwrite each other.
class TTemplates : public ITemplateMgr
{
public:
    // Public, so that a test can look at the exact text that was stored.
    std::map<QString, QString> Written;
    void Activate() override {}
    void Deactivate() override {}
    void RegisterRights(const std::shared_ptr<IRightsReg>&) override {}
    bool HasRight(TTemplateMode, TTemplateAccess) override { return true; }
    bool HasRight(TTemplateMode) override { return true; }
    bool Exists(TTemplateMode, const QString&, TTemplateAccess, const QString& Name) override
    {
        return Written.count(Name) > 0;
    }
    bool Read(TTemplateMode, const QString&, TTemplateAccess, const QString& Name, QString& Data) override
    {
        // The count is asked first because operator[] would insert an empty entry for a missing
        // name, and Exists would then answer true. A missing name empties Data and gives false.
        Data = Written.count(Name) ? Written[Name] : QString();
        return Written.count(Name) > 0;
    }
    bool Read(TTemplateMode M, const QString& G, TTemplateCfg& T) override { return Read(M, G, T.Access, T.Name, T.Data); }
    // Overwrites without asking: the last flag is ignored and the answer is always true.
    bool Write(TTemplateMode, const QString&, TTemplateAccess, const QString& Name, const QString& Data, bool) override
    {
        Written[Name] = Data;
        return true;
    }
    // Nothing is removed, and false says so.
    bool Delete(TTemplateMode, const QString&, TTemplateAccess, const QString&) override { return false; }
    void ListNames(TTemplateMode, const QString&, TTemplateAccess, QStringList& List) override { List.clear(); }
    int Count(TTemplateMode, const QString&, TTemplateAccess) override { return int(Written.size()); }
    QString Default(TTemplateMode, const QString&) override { return {}; }
    QString DefaultFactory(TTemplateMode, const QString&) override { return {}; }
    void RegisterTemplate(TTemplateMode, const QString&, const QString&, const QString&, bool) override {}
};

class TTools : public IDbToolsMgr
{
public:
    // Shared with whoever calls GetTemplate, so what the wizard writes is visible here at once.
    std::shared_ptr<TTemplates> Templates = std::make_shared<TTemplates>();
    std::shared_ptr<ITemplateMgr> GetTemplate() override { return Templates; }
};

class SqlWizardWorld : public grftest::GrfFixture
{
public:
    // The doubles go into Map and the tables into the store before the form is made, so the form
    // starts with all of them in place. A failed assertion here skips the test body, but TearDown
    // still runs and must cope with a Form that is null.
    void SetUp() override
    {
        TidaKeptPasswords::Clear();
        grftest::GrfFixture::SetUp();
        Wasc = std::make_shared<TWizardAsc>();
        Map->SetAsc(Wasc);
        Tools = std::make_shared<TTools>();
        Map->SetDbTools(Tools);
        ASSERT_TRUE(Store->Session->DatabaseCreate(D2, {Other.path()}));
        // The order matters: Make inserts the values 'x' and 1 by position, and the template test
        // expects the fields as Name, then Id.
        const TidaFields nameId = {TidaField::Make(u("Name"), QString(), idaUniString, 20, fmData, QString()),
                                   TidaField::Make(u("Id"), QString(), idaInt32, 0, fmData, QString())};
        Make(grftest::Db, u("A"), QString(), nameId);
        Make(grftest::Db, u("C"), QString(), nameId);
        Make(D2, u("B"), QString(), nameId);
        // The two protected tables share the beginning of their names and the password, so a test
        // can check that one answer opens both.
        Make(grftest::Db, u("TAJNE_X"), u("heslo9"), nameId);
        Make(grftest::Db, u("TAJNE_Y"), u("heslo9"), nameId);
        Form = std::make_unique<TfrmSqlWizard>();
        Form->BeforeExecute();
    }
    void TearDown() override
    {
        // The hook is static and its lambda holds this fixture, so it must go before the fixture
        // does. The form is destroyed next, while the tools and the second database it may refer
        // to still exist; the base comes last because Store and Map are used until then.
        TInputEditDlg::OnShownForTest = nullptr;
        Form.reset();
        Map->SetDbTools(nullptr);
        Store->Session->DatabaseDelete(D2);
        TidaKeptPasswords::Clear();
        grftest::GrfFixture::TearDown();
    }
    // Creates a table and puts one row into it. Fields must be a text followed by a number, to fit
    // the INSERT. A failed assertion leaves only this helper; the caller carries on.
    void Make(const QString& Database, const QString& Table, const QString& Password, const TidaFields& Fields)
    {
        const IidaDatabasePtr db = Store->Session->DatabaseOpen(Database);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->TableCreate(Table, Password, Fields, TidaIndices(), TidaTableInfo(), true, QString()))
            << db->GetLastErrorText().toStdString();
        // This single row is what the OK tests count afterwards to see that table A was left
        // alone.
        const IidaQueryPtr q =
            db->ExecQuery(Password, u("INSERT INTO %1 VALUES ('x', 1)").arg(SqlQuotedIdent(Table)), 60000);
        ASSERT_TRUE(q);
        q->Close();
    }
    // D2 added through the database choice.
    void AddD2()
    {
        // Registered before the action runs, since actDatabaseAddExecute returns only after the
        // dialog has closed.
        karbo::test::WhileModal<TfrmSelectDb>([](TfrmSelectDb& f) {
            // Drops any selection the dialog opens with, so that D2 is the only database
            // confirmed.
            f.Tree->ClearSelection();
            for (PVirtualNode n = f.Tree->GetFirst(); n; n = f.Tree->GetNextSibling(n))
                if (f.Tree->GetNodeData<TSelectDbRow>(n)->Name.compare(D2, Qt::CaseInsensitive) == 0)
                    f.Tree->SetSelected(n, true);
            f.sbtOK->click();
        });
        Form->actDatabaseAddExecute();
    }
    // Reports a missing node as a failure and still returns null, without stopping the test. Where
    // absence is the expected result, call FindNode directly.
    PVirtualNode Node(const QString& Database, const QString& Table = QString(), const QString& Field = QString())
    {
        PVirtualNode n = Form->FindNode(Database, Table, Field);
        EXPECT_TRUE(n) << QString(Database + u("/") + Table + u("/") + Field).toStdString();
        return n;
    }
    // Ticks a table whose join dialog links its field Id to the first
    // link item (Cancel when Link is false).
    void TickJoined(const QString& Database, const QString& Table, bool Link = true)
    {
        // Some other table must be ticked already, as the first one opens no join dialog. A table
        // whose password is not yet known would also bring up the password prompt, which this
        // handler does not answer.
        karbo::test::WhileModal<TfrmSqlJoin>([Link](TfrmSqlJoin& f) {
            if (!Link) {
                f.CancelBtn->click();
                return;
            }
            for (PVirtualNode n = f.trvSqlJoin->GetFirst(); n; n = f.trvSqlJoin->GetNextSibling(n))
                if (f.trvSqlJoin->GetNodeData<TSqlJoinRowData>(n)->FieldName == u("Id"))
                    f.trvSqlJoin->GetNodeData<TSqlJoinRowData>(n)->LinkIndex = 1;
            f.OKBtn->click();
        });
        Form->SetChecked(Node(Database, Table), true);
    }
    QString Query() const { return Form->memSqlQuery->toPlainText(); }
    // The database's name as the tree holds it, for use as a prefix in an expected query; empty
    // when the node is missing.
    QString DbName(const QString& Name)
    {
        PVirtualNode n = Node(Name);
        return n ? Form->Data(n)->Name : QString();
    }
    // Replaces the queue of answers; each prompt takes one from the front. An empty answer, or an
    // exhausted queue, presses Cancel, so an unexpected prompt ends instead of blocking the run.
    // Prompts is not cleared here: a test that counts anew must clear it itself.
    void AnswerPasswords(const QStringList& Answers)
    {
        FAnswers = Answers;
        TInputEditDlg::OnShownForTest = [this](TInputEditDlg& d) {
            // Noted before the answer is chosen, so cancelled prompts are counted too.
            Prompts << d.windowTitle();
            const QString a = FAnswers.isEmpty() ? QString() : FAnswers.takeFirst();
            auto* edit = qobject_cast<QLineEdit*>(d.RowControl(0));
            if (a.isEmpty() || !edit) {
                QTest::mouseClick(d.CancelBtn(), Qt::LeftButton);
                return;
            }
            edit->setText(a);
            QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
        };
    }
    // Warnings and errors only; questions shown to the user are left out, so they do not disturb
    // the counts in the OK tests.
    QStringList Warnings() const
    {
        QStringList out;
        for (const auto& m : Shown)
            if (m.Kind == dtWRN || m.Kind == dtERR)
                out << m.Msg;
        return out;
    }

    // The directory of the second database. As a member it outlives TearDown, which deletes the
    // database first.
    karbo::test::TempDir Other;
    std::shared_ptr<TWizardAsc> Wasc;
    std::shared_ptr<TTools> Tools;
    std::unique_ptr<TfrmSqlWizard> Form;
    QStringList Prompts;

private:
    QStringList FAnswers;
};

TEST_F(SqlWizardWorld, TablesOfTwoDatabasesGiveTheJoinedQuery)
{
    AddD2();
    EXPECT_EQ(Form->Databases().size(), 2);
    // A database is added once however often it is chosen.
    AddD2();
    EXPECT_EQ(Form->Databases().size(), 2);
    // The first table has nothing to be joined to, so a plain SetChecked is enough and no dialog
    // handler is set.
    Form->SetChecked(Node(grftest::Db, u("A")), true);
    EXPECT_EQ(Query(), u("SELECT T1.* FROM \"A\" AS T1"));
    TickJoined(D2, u("B"));
    // B lies outside the first table's database, so its name carries the database prefix, while A
    // stays bare.
    EXPECT_EQ(Query(), u("SELECT T1.*, T2.* FROM \"A\" AS T1 JOIN %1.\"B\" AS T2 ON (T1.\"Id\" = T2.\"Id\")")
                           .arg(DbName(D2)));
    // A table of the first table's database needs no prefix.
    TickJoined(grftest::Db, u("C"));
    EXPECT_TRUE(Query().endsWith(u(" JOIN \"C\" AS T3 ON (T1.\"Id\" = T3.\"Id\")"))) << Query().toStdString();
}

TEST_F(SqlWizardWorld, EveryTablesNameShowsWholeInANarrowPane)
{
    const QString longName = u("NEHODY_USEKY_LOKALIZACE_SOUHRN");
    Make(grftest::Db, longName, QString(),
         {TidaField::Make(u("Name"), QString(), idaUniString, 20, fmData, QString()),
          TidaField::Make(u("Id"), QString(), idaInt32, 0, fmData, QString())});
    // The form from SetUp was made before the long-named table existed, so a new one is built to
    // list it.
    Form.reset();
    Form = std::make_unique<TfrmSqlWizard>();
    Form->BeforeExecute();
    Form->resize(400, 300);
    Form->show();
    // The left pane gets 90 pixels, far less than the thirty characters of the name need.
    Form->FlatSplitter1->setSizes({90, 310});
    // The row must be unfolded and the layout events processed before visualRect can give its real
    // cell.
    Form->trvTables->SetExpanded(Node(grftest::Db), true);
    QApplication::processEvents();
    const PVirtualNode table = Node(grftest::Db, longName);
    ASSERT_TRUE(table);
    const QRect cell = Form->trvTables->visualRect(Form->trvTables->IndexOf(table, 0));
    const int text = Form->trvTables->fontMetrics().horizontalAdvance(longName);
    EXPECT_GE(cell.width(), text) << "the table's name is cut to the column";
    EXPECT_GT(cell.right(), Form->trvTables->viewport()->width()) << "a pane narrower than the name scrolls";
}

// A takes 1 and C takes 2. Unticking C, the highest, gives 2 back, so the counter drops to 1 and
// the next table takes 2 again. With TAJNE_X at 3, unticking C leaves a hole: the counter stays at
// 3 and the alias T3 is kept, so joins already written with it remain valid.
TEST_F(SqlWizardWorld, OrderNumbersAreFreedAtTheTopAndLeaveGapsBelow)
{
    Form->SetChecked(Node(grftest::Db, u("A")), true);
    TickJoined(grftest::Db, u("C"));
    EXPECT_EQ(Form->Order(), 2);
    Form->SetChecked(Node(grftest::Db, u("C")), false);
    EXPECT_EQ(Form->Order(), 1);
    TickJoined(grftest::Db, u("C"));
    // Its password first, so that the tick brings only the join.
    AnswerPasswords({u("heslo9")});
    ASSERT_TRUE(Form->LoadFields(Node(grftest::Db, u("TAJNE_X"))));
    TickJoined(grftest::Db, u("TAJNE_X"));
    EXPECT_EQ(Form->Order(), 3);
    Form->SetChecked(Node(grftest::Db, u("C")), false);
    EXPECT_EQ(Form->Order(), 3);
    EXPECT_EQ(Query(), u("SELECT T1.*, T3.* FROM \"A\" AS T1 JOIN \"TAJNE_X\" AS T3 ON (T1.\"Id\" = T3.\"Id\")"));
}

TEST_F(SqlWizardWorld, AMixedTableListsItsTickedFieldsAndACancelledJoinUnticks)
{
    PVirtualNode a = Node(grftest::Db, u("A"));
    // The field nodes are looked up by name below, so the table's fields are loaded first.
    ASSERT_TRUE(Form->LoadFields(a));
    Form->SetChecked(Node(grftest::Db, u("A"), u("Name")), true);
    Form->SetChecked(Node(grftest::Db, u("A"), u("Id")), true);
    // Both fields ticked count as the whole table and give T1.*; with one unticked the remaining
    // column is named.
    EXPECT_EQ(Query(), u("SELECT T1.* FROM \"A\" AS T1"));
    Form->SetChecked(Node(grftest::Db, u("A"), u("Id")), false);
    EXPECT_EQ(Query(), u("SELECT T1.\"Name\" FROM \"A\" AS T1"));
    TickJoined(grftest::Db, u("C"), false);
    // Cancelling the join must take back the tick as well, or the tree would show a table that the
    // query does not contain.
    EXPECT_EQ(Form->trvTables->CheckState(Node(grftest::Db, u("C"))), csUncheckedNormal);
    EXPECT_EQ(Query(), u("SELECT T1.\"Name\" FROM \"A\" AS T1"));
}

TEST_F(SqlWizardWorld, AfterAHandEditTickingAsksAndNoRestoresTheTick)
{
    Form->SetChecked(Node(grftest::Db, u("A")), true);
    // Text set from outside the wizard's own composing counts as a hand edit, which Changed then
    // reports.
    Form->memSqlQuery->setPlainText(u("SELECT 1"));
    EXPECT_TRUE(Form->Changed());
    // The fixture answers questions with this value, here No.
    Answer = false;
    Form->SetChecked(Node(grftest::Db, u("A")), false);
    // SetChecked asked for unticked, yet the refusal puts the tick back, so the tree agrees with
    // the state before the click.
    EXPECT_EQ(Form->trvTables->CheckState(Node(grftest::Db, u("A"))), csCheckedNormal);
    EXPECT_EQ(Query(), u("SELECT 1"));
    QStringList questions;
    for (const auto& m : Shown)
        if (m.Kind == dtQST)
            questions << m.Msg;
    // Exactly one question: putting the tick back must not ask a second time.
    EXPECT_EQ(questions, QStringList{u("Vepsané změny v sql dotazu budou smazány.")});
}

TEST_F(SqlWizardWorld, APasswordIsAskedOncePerLoginAndNeverStored)
{
    // The wrong answer goes first, so the same table prompts twice and the second answer opens it.
    AnswerPasswords({u("spatne"), u("heslo9")});
    Form->SetChecked(Node(grftest::Db, u("TAJNE_X")), true);
    EXPECT_EQ(Prompts, (QStringList{u("Tabulka TAJNE_X"), u("Tabulka TAJNE_X")}));
    EXPECT_EQ(Query(), u("SELECT T1.* FROM \"TAJNE_X\" AS T1"));
    // The next table of the same graphic table, and a second dialog, ask nothing.
    Prompts.clear();
    // The hook is still set but its answers are used up. A further prompt would be cancelled and
    // recorded, and the empty Prompts below shows that none came.
    TickJoined(grftest::Db, u("TAJNE_Y"));
    TfrmSqlWizard second;
    second.BeforeExecute();
    EXPECT_TRUE(second.LoadFields(second.FindNode(grftest::Db, u("TAJNE_X"))));
    EXPECT_TRUE(Prompts.isEmpty());
    const QString data = Form->BuildTemplateData();
    EXPECT_FALSE(data.contains(u("heslo9")));
    EXPECT_FALSE(data.contains(u("<Password")));
    // After the logout the password is asked again.
    TidaKeptPasswords::Clear();
    TfrmSqlWizard third;
    third.BeforeExecute();
    AnswerPasswords({QString()});
    EXPECT_FALSE(third.LoadFields(third.FindNode(grftest::Db, u("TAJNE_X"))));
    EXPECT_EQ(Prompts, QStringList{u("Tabulka TAJNE_X")});
}

TEST_F(SqlWizardWorld, ATemplateBuiltIsAppliedBackWithItsTreeAndFields)
{
    Form->SetChecked(Node(grftest::Db, u("A")), true);
    TickJoined(grftest::Db, u("C"));
    const QString data = Form->BuildTemplateData();
    const IXmlDocumentPtr doc = TXmlDocument::CreateFromXml(data);
    const IXmlNodePtr fields = doc->DocumentElement()->Find(u("Fields"));
    ASSERT_TRUE(fields);
    QStringList names;
    for (int i = 0; i < fields->ChildCount(); ++i)
        names << fields->GetChildNodes(i)->ReadUniStr(u("Name"), 0, QString());
    // Both tables have Name and Id, so the second table's fields get the suffix _2 to keep the
    // declared names unique.
    EXPECT_EQ(names, (QStringList{u("Name"), u("Id"), u("Name_2"), u("Id_2")}));
    EXPECT_EQ(doc->DocumentElement()->ReadUniStr(u("DatabaseName"), 0, QString()), grftest::Db);
    EXPECT_FALSE(doc->DocumentElement()->Find(u("Passwords")));

    // Applied to a fresh form, so whatever matches afterwards came from the template text alone.
    TfrmSqlWizard other;
    other.BeforeExecute();
    other.ApplyTemplateData(data);
    EXPECT_EQ(other.memSqlQuery->toPlainText(), Query());
    // The counter is restored along with the ticks, and the join of C comes back without its
    // dialog.
    EXPECT_EQ(other.Order(), 2);
    EXPECT_EQ(other.Data(other.FindNode(grftest::Db, u("C")))->Join, u("(T1.\"Id\" = T2.\"Id\")"));
    EXPECT_EQ(other.trvTables->CheckState(other.FindNode(grftest::Db, u("A"))), csCheckedNormal);
    // A hand edit leaves out the declared fields.
    other.memSqlQuery->setPlainText(u("SELECT Name FROM A"));
    EXPECT_FALSE(TXmlDocument::CreateFromXml(other.BuildTemplateData())->DocumentElement()->Find(u("Fields")));
}

TEST_F(SqlWizardWorld, AnOlderTemplateWithPasswordsAppliesWithoutThem)
{
    // This text carries a password in two places, under the table and at the end. Applying it must
    // restore the order number and still leave the table locked.
    const QString older = u("<sql-query><Query>SELECT T1.* FROM \"TAJNE_X\" AS T1</Query><Changed>False</Changed>"
                            "<GrfData.TAJNE_X><CheckState>2</CheckState><Password>heslo9</Password><Order>1</Order>"
                            "<Join></Join><Fields></Fields></GrfData.TAJNE_X><DatabaseName>GrfData</DatabaseName>"
                            "<Passwords>heslo9</Passwords></sql-query>");
    Form->ApplyTemplateData(older);
    EXPECT_EQ(Form->Order(), 1);
    // The table opens only with the password the login is given.
    AnswerPasswords({u("heslo9")});
    EXPECT_TRUE(Form->LoadFields(Node(grftest::Db, u("TAJNE_X"))));
    // One prompt shows that neither password in the template was taken over.
    EXPECT_EQ(Prompts.size(), 1);
    const QString saved = Form->BuildTemplateData();
    EXPECT_FALSE(saved.contains(u("heslo9"))) << saved.toStdString();
    // A document with another root element is refused by an exception, whereas an empty text is
    // valid and resets the form: no query and no ticks.
    EXPECT_THROW(Form->ApplyTemplateData(u("<jiny-koren/>")), Exception);
    Form->ApplyTemplateData(QString());
    EXPECT_TRUE(Query().isEmpty());
    EXPECT_EQ(Form->trvTables->CheckState(Node(grftest::Db, u("TAJNE_X"))), csUncheckedNormal);
}

// One text of the query box and the expected outcome of OK. Message is compared only when the
// query is refused, so accepted cases leave it empty.
struct TOkCase
{
    const char* Name;
    const char* Query;
    bool Accepted;
    const char* Message; // the beginning
};

// Lets GoogleTest name the case in its output instead of dumping the bytes of the structure.
void PrintTo(const TOkCase& C, std::ostream* Os) { *Os << C.Name; }

class SqlWizardOk : public SqlWizardWorld, public testing::WithParamInterface<TOkCase>
{
};

TEST_P(SqlWizardOk, OkTakesOnlyOneReadOnlyStatement)
{
    const TOkCase& c = GetParam();
    Form->memSqlQuery->setPlainText(u(c.Query));
    // OK as its button gives it, without the modal run.
    Form->accept();
    EXPECT_EQ(Form->result() == QDialog::Accepted, c.Accepted);
    if (c.Accepted) {
        EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join(u"|").toStdString();
    } else {
        ASSERT_EQ(Warnings().size(), 1);
        EXPECT_TRUE(Warnings().at(0).startsWith(u(c.Message))) << Warnings().at(0).toStdString();
    }
    // Read past the wizard, straight from the store: A must still exist and hold its one row, so
    // neither the DROP nor the DELETE after a semicolon took effect.
    const IidaQueryPtr q = Store->Ida->ExecQuery(u("Local"), grftest::Db, QString(), u("SELECT * FROM \"A\""), 60000);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->GetRecordCount(), 1);
    q->Close();
}

// The refusals come by different ways. UPDATE is named as a forbidden keyword; an empty text and a
// bare SELECT both count as no query at all; the two texts with a second statement begin as a
// proper SELECT and are stopped with the execution error.
const TOkCase OkCases[] = {
    {"LowerCaseSelect", "select * from A", true, ""},
    {"Update", "UPDATE A SET Id=1", false, "Dotaz nesmí obsahovat klíčové slovo \"UPDATE\"!"},
    {"Empty", "", false, "Dotaz není definován!"},
    {"NoBlank", "SELECT", false, "Dotaz není definován!"},
    {"SecondStatement", "SELECT 1; DROP TABLE A", false, "<B>Chyba při vykonávání SQL dotazu</B>"},
    {"WritingStatement", "SELECT 1 FROM A; DELETE FROM A", false, "<B>Chyba při vykonávání SQL dotazu</B>"},
};

// The names become parts of test names, so they must be unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, SqlWizardOk, testing::ValuesIn(OkCases),
                         [](const testing::TestParamInfo<TOkCase>& Info) { return std::string(Info.param.Name); });

TEST_F(SqlWizardWorld, DatabasesAreRemovedAfterTheQuestion)
{
    AddD2();
    // Called by hand, because enabling is otherwise refreshed only when the actions are updated.
    // With no database selected there is nothing to remove.
    Form->UpdateActions();
    EXPECT_FALSE(Form->actDatabaseRemove->isEnabled());
    Form->trvTables->SetSelected(Node(D2), true);
    Form->UpdateActions();
    EXPECT_TRUE(Form->actDatabaseRemove->isEnabled());
    // Goes through only if the question is answered yes; this test leaves the fixture's Answer as
    // it was set up.
    Form->actDatabaseRemoveExecute();
    EXPECT_EQ(Form->Databases(), QStringList{grftest::Db});
    EXPECT_FALSE(Form->FindNode(D2));
}

TEST_F(SqlWizardWorld, RegisteredQueriesStoreNoPasswordAndFollowTheSynchronisation)
{
    // Needs no form: the static call reaches the template store through the tools put into Map.
    // The password is handed in on purpose, to see that the stored text lacks it.
    EXPECT_TRUE(TfrmSqlWizard::RegisterSqlQuery(QString(), u("Mosty"), grftest::Db, u("heslo9"), u("SELECT * FROM A"),
                                                {TidaField::Make(u("Id"), QString(), idaInt32, 0, fmData, QString())},
                                                {}));
    // Asserted before the operator[] below, which would otherwise create an empty entry.
    ASSERT_EQ(Tools->Templates->Written.count(u("Mosty")), 1u);
    const QString stored = Tools->Templates->Written[u("Mosty")];
    EXPECT_FALSE(stored.contains(u("heslo9")));
    EXPECT_TRUE(stored.contains(u("<Wizards")));
    // A refused access to the table "Template" must give false and leave nothing written.
    Wasc->TemplateRefused = true;
    EXPECT_FALSE(TfrmSqlWizard::RegisterSqlQuery(QString(), u("Silnice"), grftest::Db, QString(), u("SELECT 1"), {}, {}));
    EXPECT_EQ(Tools->Templates->Written.count(u("Silnice")), 0u);
}

} // namespace

} // namespace sqlwizardtest
