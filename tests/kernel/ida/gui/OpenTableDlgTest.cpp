/*
 * Drives a table-choosing dialog over a real embedded engine session and checks its tree, status
 * bar, password questions and returned names. SetUp builds two databases in temporary directories
 * and publishes their manager through the global Map, which TearDown puts back. Dialog() fills the
 * dialog's fields and runs BeforeExecute without a modal loop; Node() and Data() then turn a path
 * into a tree node and its data. Tests act by moving the focus, selecting nodes and calling
 * OkBtnClick. Password questions are answered through a static hook, so AnswerPasswords has to run
 * before the step that asks.
 */
#include "kernel/ida/gui/OpenTableDlg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/StoredPassword.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/ida/IdaManager.h"
#include "support/EmptyRegistry.h"
#include "support/EngineSession.h"
#include "support/ShownMessages.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace opentabledlgtest {

namespace {

// The literals hold Czech letters, so they are decoded as UTF-8 explicitly, whatever the
// platform's narrow encoding is.
QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

// One name for creating the session, opening it and passing it to Execute: the three must agree.
const QString SessionName = QStringLiteral("Local");

// A registry that offers just an IDA manager. It shares ownership with the fixture, so the manager
// lives until both have let go of it.
class TIdaRegistry : public TEmptyRegistry
{
public:
    explicit TIdaRegistry(std::shared_ptr<IidaManager> Ida) : FIda(std::move(Ida)) {}
    std::shared_ptr<IidaManager> GetIda() const override { return FIda; }
    void SetIda(const std::shared_ptr<IidaManager>& Value) override { FIda = Value; }
    void FreeInterfaces() override { FIda.reset(); }

private:
    std::shared_ptr<IidaManager> FIda;
};

// One integer field is enough for every table here: the tests look at a table's information and
// password and put no rows in.
const TidaFields Fields = MakeIdaFields({TidaField::Make("Id", "", idaInt32, 0, fmData, u("Číslo"))});

// The default version 1.4 and the application name come back as status bar text in the test of
// kind, version and application, so they change together with it.
TidaTableInfo Info(TidaFileType Type, uint8_t Major = 1, uint8_t Minor = 4)
{
    TidaTableInfo i;
    i.FileType = Type;
    i.Version = TVersion::Make(Major, Minor);
    i.AppName = QStringLiteral("Karbolinex");
    return i;
}

// Two databases of the embedded engine: "Mapy" with graphic files, one of
// them, and one template, behind a password (the second by the digest of
// the same password), and "Data" with users' tables.
class OpenTableDlg : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the first assertion, since a failed ASSERT leaves SetUp at once and
        // TearDown still puts this value back into Map.
        FSavedMap = Map;
        Ida = std::make_shared<TidaManager>();
        ASSERT_TRUE(AddEngineSession(*Ida, SessionName, QStringLiteral("MaxRAM=64")));
        Session = Ida->SessionOpen(SessionName);
        ASSERT_TRUE(Session);
        ASSERT_TRUE(Session->DatabaseCreate(QStringLiteral("Mapy"), {MapsDir.path()}));
        ASSERT_TRUE(Session->DatabaseCreate(QStringLiteral("Data"), {DataDir.path()}));
        const IidaDatabasePtr maps = Session->DatabaseOpen(QStringLiteral("Mapy"));
        ASSERT_TRUE(maps);
        ASSERT_TRUE(maps->TableCreate(u("Ulice"), QString(), Fields, {}, Info(ftGrf), false, QString()));
        ASSERT_TRUE(maps->TableCreate(u("Vodstvo"), u("tajné"), Fields, {}, Info(ftGrf), false, QString()));
        // This table's password is the hex digest itself. Once unlocked by typing the plain word,
        // its node is expected to hold the digest and not the word.
        ASSERT_TRUE(
            maps->TableCreate(u("Lesy"), Md5LowerHex(u("tajné")), Fields, {}, Info(ftGrf, 2, 0), false, QString()));
        ASSERT_TRUE(maps->TableCreate(u("Šablona"), u("tajné"), Fields, {}, Info(ftTemplate), false, QString()));
        // A password of its own: this table has to stay locked when the password shared by the
        // other three is given.
        ASSERT_TRUE(maps->TableCreate(u("Jiné"), u("jiné"), Fields, {}, Info(ftGrf), false, QString()));
        const IidaDatabasePtr data = Session->DatabaseOpen(QStringLiteral("Data"));
        ASSERT_TRUE(data);
        // "osoby" is created before "Auta", so creation order differs from the sorted order that
        // the multiple choice has to return.
        ASSERT_TRUE(data->TableCreate(u("osoby"), QString(), Fields, {}, Info(ftUsers), false, QString()));
        ASSERT_TRUE(data->TableCreate(u("Auta"), QString(), Fields, {}, Info(ftUsers), false, QString()));
        // Published last, when the session and all tables are ready, so nothing reaches a
        // half-built manager through Map.
        Map = std::make_shared<TIdaRegistry>(Ida);
    }
    void TearDown() override
    {
        // The hook is static and its lambda holds this fixture's pointer, so it must not outlast
        // the fixture.
        TInputEditDlg::OnShownForTest = nullptr;
        Map = FSavedMap;
        // The databases are deleted while the session is still held; only then are the session
        // and, last, the manager let go.
        Session->DatabaseDelete(QStringLiteral("Mapy"));
        Session->DatabaseDelete(QStringLiteral("Data"));
        Session.reset();
        Ida.reset();
    }

    // Stands in for the static Execute: the fields are set by hand and BeforeExecute builds the
    // tree, so a test can look at the dialog without a modal loop. With ReadInfo off and no Types,
    // "Mapy" lists all five of its tables, whatever their kind.
    std::unique_ptr<TOpenTableDlg> Dialog(const QString& Database, const QString& Table, bool Lock,
                                          TidaFileTypes Types = {}, bool ReadInfo = false, bool Multi = false,
                                          bool Create = false)
    {
        auto d = std::make_unique<TOpenTableDlg>();
        d->FSession = Session;
        d->FTable = TIdaFullName::Make(Database, Table, QString());
        d->FDatabaseLock = Lock;
        d->FFileTypes = Types;
        d->FReadTableInfo = ReadInfo;
        d->FMultiSelect = Multi;
        d->FAllowCreateTable = Create;
        d->BeforeExecute();
        // Delivers what BeforeExecute may have posted to the event queue, so that tests meet the
        // dialog in its settled state.
        QCoreApplication::processEvents();
        return d;
    }
    // The reference points into the node's own data. Fetch it again after a step that may remove
    // nodes, such as unlocking a table of a kind that was not asked for.
    static const TOpenTableNodeData& Data(TOpenTableDlg& D, PVirtualNode Node)
    {
        return *D.Tree->GetNodeData<TOpenTableNodeData>(Node);
    }
    // The node at "database" or "database/table".
    static PVirtualNode Node(TOpenTableDlg& D, const QString& Path)
    {
        const QStringList parts = Path.split(QLatin1Char('/'));
        for (PVirtualNode db = D.Tree->GetFirstChild(D.Tree->RootNode()); db; db = D.Tree->GetNextSibling(db)) {
            // Database names match without regard to case, table names exactly: "data/Auta" finds
            // its node, "Data/auta" gives null.
            if (Data(D, db).Name.compare(parts[0], Qt::CaseInsensitive) != 0)
                continue;
            if (parts.size() == 1)
                return db;
            // A database may still be collapsed when the choice is free, so it is expanded before
            // its children are walked. Looking up a table therefore leaves its database expanded.
            D.Tree->SetExpanded(db, true);
            for (PVirtualNode t = D.Tree->GetFirstChild(db); t; t = D.Tree->GetNextSibling(t))
                if (Data(D, t).Name == parts[1])
                    return t;
        }
        return nullptr;
    }
    // Gives the names in tree order, or an empty list when the database is not found. A bare
    // database name does not make Node() expand it, so call this where the database is already
    // open, as a locked one is.
    static QStringList Children(TOpenTableDlg& D, const QString& Database)
    {
        QStringList names;
        PVirtualNode db = Node(D, Database);
        for (PVirtualNode t = db ? D.Tree->GetFirstChild(db) : nullptr; t; t = D.Tree->GetNextSibling(t))
            names << Data(D, t).Name;
        return names;
    }
    // Answers the next password questions in turn; an empty answer cancels.
    void AnswerPasswords(const QStringList& Answers)
    {
        FAnswers = Answers;
        // The record starts afresh with each call, so a test counts just the questions asked since
        // then: two for the wrong and cancelled answers, later one for the right answer.
        Asked.clear();
        TInputEditDlg::OnShownForTest = [this](TInputEditDlg& Dlg) {
            Asked << Dlg.windowTitle();
            // When the answers run out, further questions get an empty one and are cancelled, so
            // an unexpected question cannot leave the test waiting; its title still lands in
            // Asked.
            const QString answer = FAnswers.isEmpty() ? QString() : FAnswers.takeFirst();
            auto* edit = qobject_cast<QLineEdit*>(Dlg.RowControl(0));
            ASSERT_TRUE(edit);
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
            if (answer.isEmpty()) {
                Dlg.reject();
                return;
            }
            edit->setText(answer);
            // A real click on the button takes the same path as a user's, including what the
            // dialog does before it accepts.
            QTest::mouseClick(Dlg.OkBtn(), Qt::LeftButton);
        };
    }

    // Declared first and so destroyed last, after the members that may hold files in these
    // directories.
    karbo::test::TempDir MapsDir, DataDir;
    std::shared_ptr<TidaManager> Ida;
    IidaSessionPtr Session;
    // Window titles of the questions in the order asked, such as "Tabulka Vodstvo"; the title
    // tells which table a question was for.
    QStringList Asked;

private:
    IMapInterfacePtr FSavedMap;
    QStringList FAnswers;
};

struct TCaptionCase
{
    const char* Name;
    bool Lock;
    bool Multi;
    const char* Caption;
};

// GoogleTest finds this overload through the namespace of the type and prints the case's name on
// failure instead of the raw bytes of the struct.
void PrintTo(const TCaptionCase& Case, std::ostream* os)
{
    *os << Case.Name;
}

class OpenTableCaption : public OpenTableDlg, public ::testing::WithParamInterface<TCaptionCase>
{
};

TEST_P(OpenTableCaption, NamesWhatIsChosen)
{
    const TCaptionCase& c = GetParam();
    const auto d = Dialog(QStringLiteral("Data"), QString(), c.Lock, {}, false, c.Multi);
    EXPECT_EQ(d->windowTitle(), u(c.Caption));
    // A locked choice shows the preset database alone, a free one both databases of the session.
    EXPECT_EQ(d->Tree->RootNodeCount(), c.Lock ? 1 : 2);
    // The dialog is not shown here, and isVisible would be false for any of its children.
    // isVisibleTo tells whether the panel would appear together with the dialog.
    EXPECT_FALSE(d->pnlAllowCreateTable->isVisibleTo(d.get()));
}

// The lambda's result becomes part of the test name, where GoogleTest takes only letters, digits
// and underscores; hence "lockedSingle" without a blank.
INSTANTIATE_TEST_SUITE_P(Cases, OpenTableCaption,
                         ::testing::Values(TCaptionCase{"lockedSingle", true, false, "Výběr tabulky"},
                                           TCaptionCase{"lockedMultiple", true, true, "Výběr tabulek"},
                                           TCaptionCase{"freeSingle", false, false, "Výběr databáze a tabulky"},
                                           TCaptionCase{"freeMultiple", false, true, "Výběr databází a tabulek"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(OpenTableDlg, LockedDatabaseOpensExpandedWithThePresetTableChosen)
{
    // The preset is written "ulice" while the table is "Ulice": the dialog has to find it without
    // regard to case and show the stored spelling.
    const auto d = Dialog(QStringLiteral("Mapy"), u("ulice"), true);
    ASSERT_EQ(d->Tree->RootNodeCount(), 1);
    PVirtualNode db = d->Tree->GetFirstChild(d->Tree->RootNode());
    EXPECT_TRUE(d->Tree->Expanded(db));
    EXPECT_EQ(Data(*d, db).Path, MapsDir.path());
    PVirtualNode focused = d->Tree->FocusedNode();
    ASSERT_TRUE(focused);
    EXPECT_EQ(Data(*d, focused).Name, u("Ulice"));
    EXPECT_TRUE(d->Tree->Selected(focused));
    EXPECT_EQ(d->Tree->SelectedCount(), 1);
    EXPECT_TRUE(d->OkBtn->isEnabled());
    EXPECT_TRUE(Asked.isEmpty());
}

TEST_F(OpenTableDlg, FreeChoiceFocusesThePresetDatabase)
{
    const auto d = Dialog(QStringLiteral("data"), QString(), false);
    PVirtualNode focused = d->Tree->FocusedNode();
    ASSERT_TRUE(focused);
    EXPECT_EQ(Data(*d, focused).Name.toUpper(), QStringLiteral("DATA"));
    EXPECT_TRUE(d->Tree->Selected(focused));
    EXPECT_FALSE(d->Tree->Expanded(focused));
    EXPECT_TRUE(d->StatusBar->SimplePanel());
    EXPECT_EQ(d->StatusBar->SimpleText(), QStringLiteral("Database: ") + DataDir.path());
    // The focused and selected node is a database, and OK needs a table.
    EXPECT_FALSE(d->OkBtn->isEnabled());
}

TEST_F(OpenTableDlg, ATableShowsItsKindVersionAndApplication)
{
    const auto d = Dialog(QStringLiteral("Mapy"), u("Ulice"), true, TidaFileTypes{ftGrf}, true);
    ASSERT_TRUE(d->Tree->FocusedNode());
    // With its information read, a table fills three separate panels; the single simple text
    // serves for database paths and errors.
    EXPECT_FALSE(d->StatusBar->SimplePanel());
    EXPECT_EQ(d->StatusBar->Panels().Items(0)->Text(), QStringLiteral(" typ: ") + IdaFileTypeNames[ftGrf]);
    EXPECT_EQ(d->StatusBar->Panels().Items(1)->Text(), QStringLiteral(" ver.: 1.4"));
    EXPECT_EQ(d->StatusBar->Panels().Items(2)->Text(), QStringLiteral(" aplikace: Karbolinex"));
    const QFontMetrics metrics(d->StatusBar->font());
    // The panel is as wide as its text in the status bar's own font plus 15 pixels, so the
    // expected width is computed and holds for any font.
    EXPECT_EQ(d->StatusBar->Panels().Items(1)->Width(), metrics.horizontalAdvance(QStringLiteral(" ver.: 1.4")) + 15);
}

TEST_F(OpenTableDlg, OnlyTablesOfTheChosenKindsAreListedWhenTheirInformationIsRead)
{
    const auto all = Dialog(QStringLiteral("Mapy"), QString(), true);
    EXPECT_EQ(Children(*all, QStringLiteral("Mapy")).size(), 5);

    // Set before the dialog is made: a question asked already on opening would then show up in
    // Asked and break the check for exactly one.
    AnswerPasswords({u("tajné")});
    const auto d = Dialog(QStringLiteral("Mapy"), QString(), true, TidaFileTypes{ftGrf}, true);
    // The protected tables cannot tell their kind yet: they stay listed.
    QStringList listed = Children(*d, QStringLiteral("Mapy"));
    // The order in the tree is not the point here, so both sides are sorted. QString compares by
    // code unit, which puts "Šablona" after "Vodstvo", since Š lies beyond the plain letters.
    listed.sort();
    EXPECT_EQ(listed, QStringList({u("Jiné"), u("Lesy"), u("Ulice"), u("Vodstvo"), u("Šablona")}));
    // The template's password shows it is of another kind: it goes, and
    // the graphic files sharing the password are unlocked with it.
    d->Tree->SetFocusedNode(Node(*d, u("Mapy/Šablona")));
    EXPECT_EQ(Asked, QStringList{u("Tabulka Šablona")});
    listed = Children(*d, QStringLiteral("Mapy"));
    listed.sort();
    EXPECT_EQ(listed, QStringList({u("Jiné"), u("Lesy"), u("Ulice"), u("Vodstvo")}));
    // Neither table was ever focused: the password typed for the template has unlocked both, and
    // the single title in Asked shows nothing more was asked.
    EXPECT_EQ(Data(*d, Node(*d, u("Mapy/Vodstvo"))).Error.Number, idaNone);
    EXPECT_EQ(Data(*d, Node(*d, u("Mapy/Lesy"))).Error.Number, idaNone);
}

TEST_F(OpenTableDlg, OnePasswordUnlocksEveryTableThatTakesItOrItsDigest)
{
    // Templates are allowed as well, so "Šablona" stays in the tree after unlocking and its state
    // can be checked below.
    const auto d = Dialog(QStringLiteral("Mapy"), QString(), true, TidaFileTypes{ftGrf, ftTemplate}, true);
    PVirtualNode vodstvo = Node(*d, u("Mapy/Vodstvo"));
    ASSERT_EQ(Data(*d, vodstvo).Error.Number, idaTblInvalidPassword);
    // A table waiting for its password stays enabled, unlike one that fails to open for another
    // reason.
    EXPECT_FALSE(vodstvo->Disabled);

    // A wrong password and a cancelled question leave the nodes as they are;
    // the wrong one is said to be wrong, the cancel says nothing.
    AnswerPasswords({u("špatně"), QString()});
    {
        const TShownMessages shown;
        d->Tree->SetFocusedNode(vodstvo);
        // The question comes with a change of focus, so the focus goes to an open table and back.
        // The first visit takes the wrong password, the second the empty answer that cancels.
        d->Tree->SetFocusedNode(Node(*d, u("Mapy/Ulice")));
        d->Tree->SetFocusedNode(vodstvo);
        EXPECT_EQ(shown.Texts, QStringList({u("Chybné heslo k tabulce Vodstvo")}));
    }
    EXPECT_EQ(Asked, QStringList({u("Tabulka Vodstvo"), u("Tabulka Vodstvo")}));
    EXPECT_EQ(Data(*d, vodstvo).Error.Number, idaTblInvalidPassword);
    EXPECT_EQ(d->StatusBar->SimpleText(), u("Zaheslovaný soubor"));
    EXPECT_FALSE(d->OkBtn->isEnabled());

    // Leaves the locked table first; otherwise focusing it again would be no change and would ask
    // nothing.
    d->Tree->SetFocusedNode(Node(*d, u("Mapy/Ulice")));
    AnswerPasswords({u("tajné")});
    d->Tree->SetFocusedNode(vodstvo);
    EXPECT_EQ(Asked.size(), 1);
    EXPECT_EQ(Data(*d, vodstvo).Error.Number, idaNone);
    EXPECT_EQ(Data(*d, vodstvo).Password, u("tajné"));
    EXPECT_EQ(Data(*d, Node(*d, u("Mapy/Lesy"))).Error.Number, idaNone);
    EXPECT_EQ(Data(*d, Node(*d, u("Mapy/Lesy"))).Password, Md5LowerHex(u("tajné")));
    EXPECT_EQ(Data(*d, Node(*d, u("Mapy/Šablona"))).Error.Number, idaNone);
    // Its password differs, so trying the typed one on it must leave it locked and not mark it
    // with another error.
    EXPECT_EQ(Data(*d, Node(*d, u("Mapy/Jiné"))).Error.Number, idaTblInvalidPassword);
    EXPECT_TRUE(d->OkBtn->isEnabled());
    EXPECT_EQ(d->StatusBar->Panels().Items(2)->Text(), QStringLiteral(" aplikace: Karbolinex"));

    // The unlocked table is chosen with its password.
    d->Tree->ClearSelection();
    // Picks a table that was never asked about itself, to show that the returned password is the
    // one stored in the node and not the text last typed.
    d->Tree->SetSelected(Node(*d, u("Mapy/Lesy")), true);
    d->OkBtnClick();
    EXPECT_EQ(d->result(), 1);
    EXPECT_EQ(d->FTable.TableName, u("Lesy"));
    EXPECT_EQ(d->FTable.Password, Md5LowerHex(u("tajné")));
}

TEST_F(OpenTableDlg, ATableThatDoesNotOpenIsDisabledAndShowsItsError)
{
    // An exclusive hold makes the dialog's own attempt to open "Auta" fail with something other
    // than a wrong password. The pointer has to live until the end of the test, as releasing it
    // would free the table.
    const IidaTablePtr held = Ida->TableOpen(SessionName, QStringLiteral("Data"), u("Auta"), QString(), {}, {}, {},
                                             {ooExclusive}, nullptr, nullptr);
    ASSERT_TRUE(held);
    const auto d = Dialog(QStringLiteral("Data"), QString(), true, TidaFileTypes{ftUsers}, true);
    PVirtualNode auta = Node(*d, u("Data/Auta"));
    ASSERT_TRUE(auta);
    const TIdaError error = Data(*d, auta).Error;
    ASSERT_NE(error.Number, idaNone);
    // A wrong password would lead to a question instead of a disabled node, so the test makes sure
    // it got the other kind of error.
    ASSERT_NE(error.Number, idaTblInvalidPassword);
    // Initialises the node by hand, since the dialog is never painted and the test cannot count on
    // the tree having done it.
    d->Tree->InitNode(auta);
    EXPECT_TRUE(auta->Disabled);
    d->Tree->SetFocusedNode(auta);
    EXPECT_TRUE(d->StatusBar->SimplePanel());
    EXPECT_EQ(d->StatusBar->SimpleText(), QStringLiteral("Chyba: ") + IdaErrorMessage(error.Number));
    EXPECT_FALSE(d->OkBtn->isEnabled());
}

// A wrong pick before (a table that is not there) leaves the database and
// the session with an error: the tables listed afterwards are all choosable,
// with and without their information read.
TEST_F(OpenTableDlg, AnEarlierFailureGreysNoTable)
{
    for (const bool readInfo : {false, true}) {
        SCOPED_TRACE(readInfo);
        const IidaDatabasePtr data = Session->DatabaseOpen(QStringLiteral("Data"));
        ASSERT_TRUE(data);
        EXPECT_FALSE(data->TableOpen(u("Neni"), QString(), {}, {}, {}, {}, nullptr, nullptr));
        // Makes sure the stale error is really there; without it the checks below would pass and
        // prove nothing.
        ASSERT_NE(data->GetLastError().Number, idaNone);
        EXPECT_FALSE(Session->DatabaseOpen(QStringLiteral("Nikde")));
        const auto d = Dialog(QStringLiteral("Data"), QString(), true, TidaFileTypes{ftUsers}, readInfo);
        for (const QString& name : {u("Auta"), u("osoby")}) {
            PVirtualNode t = Node(*d, u("Data/") + name);
            ASSERT_TRUE(t) << name.toStdString();
            EXPECT_EQ(Data(*d, t).Error.Number, idaNone) << name.toStdString();
            d->Tree->InitNode(t);
            EXPECT_FALSE(t->Disabled) << name.toStdString();
        }
        EXPECT_EQ(Data(*d, Node(*d, u("Data"))).Error.Number, idaNone);
    }
}

TEST_F(OpenTableDlg, ADatabaseThatDoesNotOpenListsNothingAndShowsItsError)
{
    const auto d = Dialog(QStringLiteral("Chybí"), QString(), true);
    PVirtualNode db = d->Tree->GetFirstChild(d->Tree->RootNode());
    ASSERT_TRUE(db);
    EXPECT_EQ(d->Tree->ChildCount(db), 0);
    ASSERT_NE(Data(*d, db).Error.Number, idaNone);
    // Dropping the focus first makes the next line a real change, which is what refreshes the
    // status bar.
    d->Tree->SetFocusedNode(nullptr);
    d->Tree->SetFocusedNode(db);
    EXPECT_EQ(d->StatusBar->SimpleText(), QStringLiteral("Chyba: ") + IdaErrorMessage(Data(*d, db).Error.Number));
}

TEST_F(OpenTableDlg, MultipleChoiceIsOrderedByDatabaseThenTable)
{
    const auto d = Dialog(QString(), QString(), false, {}, false, true);
    d->Tree->ClearSelection();
    d->Tree->SetSelected(Node(*d, u("Mapy")), true);
    d->Tree->SetSelected(Node(*d, u("Data")), true);
    d->OkBtnClick();
    // Two selected databases without any table are no choice: OK neither accepts nor fills
    // FTables.
    EXPECT_NE(d->result(), 1);
    EXPECT_TRUE(d->FTables.isEmpty());

    // Added to the two databases still selected, in the order Mapy/Ulice, Data/osoby, Data/Auta.
    // The result leaves the databases out and sorts the rest: DATA/Auta, DATA/osoby, MAPY/Ulice.
    d->Tree->SetSelected(Node(*d, u("Mapy/Ulice")), true);
    d->Tree->SetSelected(Node(*d, u("Data/osoby")), true);
    d->Tree->SetSelected(Node(*d, u("Data/Auta")), true);
    d->OkBtnClick();
    EXPECT_EQ(d->result(), 1);
    QStringList chosen;
    for (const TIdaFullName& t : d->FTables)
        chosen << t.DatabaseName.toUpper() + QLatin1Char('/') + t.TableName;
    EXPECT_EQ(chosen, QStringList({u("DATA/Auta"), u("DATA/osoby"), u("MAPY/Ulice")}));
}

TEST_F(OpenTableDlg, ADatabaseAloneIsNoChoice)
{
    const auto d = Dialog(QStringLiteral("Data"), QString(), false);
    ASSERT_TRUE(d->Tree->Selected(Node(*d, u("Data"))));
    d->OkBtnClick();
    EXPECT_NE(d->result(), 1);
}

// One typed name and its fate. Returned is compared only when Accepted is true.
struct TNameCase
{
    const char* Name;
    const char* Typed;
    bool Accepted;
    const char* Returned;
};

void PrintTo(const TNameCase& Case, std::ostream* os)
{
    *os << Case.Name;
}

class OpenTableNewName : public OpenTableDlg, public ::testing::WithParamInterface<TNameCase>
{
};

TEST_P(OpenTableNewName, IsJudgedTrimmedAndReturnedSo)
{
    const TNameCase& c = GetParam();
    const auto d = Dialog(QStringLiteral("Data"), QString(), true, {}, false, false, true);
    EXPECT_TRUE(d->pnlAllowCreateTable->isVisibleTo(d.get()));
    d->Tree->ClearSelection();
    // The database and no table is selected, so the name can come only from the edit field.
    d->Tree->SetSelected(Node(*d, u("Data")), true);
    // setText sends no key events and so goes past the filter on typing; what is tested here is
    // the check made on OK.
    d->edtTable->setText(u(c.Typed));
    d->edtPassword->setText(u("heslo"));
    const TShownMessages shown;
    d->OkBtnClick();
    EXPECT_EQ(d->result() == 1, c.Accepted);
    if (c.Accepted) {
        EXPECT_TRUE(shown.Texts.isEmpty());
        EXPECT_EQ(d->FTable.DatabaseName.toUpper(), u("DATA"));
        EXPECT_EQ(d->FTable.TableName, u(c.Returned));
        EXPECT_EQ(d->FTable.Password, u("heslo"));
    } else if (QString(u(c.Typed)).trimmed().isEmpty()) {
        // A name of blanks alone is refused without a word, while one with forbidden characters is
        // answered with a message.
        EXPECT_TRUE(shown.Texts.isEmpty());
    } else {
        EXPECT_EQ(shown.Texts, QStringList{u("Název souboru obsahuje nepovolené znaky.")});
    }
}

// Blanks go from the ends only: "  nova  " becomes "nova", but "Nehody 2026" keeps its inner one.
// ".." is refused though it holds no separator.
INSTANTIATE_TEST_SUITE_P(Cases, OpenTableNewName,
                         ::testing::Values(TNameCase{"blanksTrimmed", "  nova  ", true, "nova"},
                                           TNameCase{"plain", "Nehody 2026", true, "Nehody 2026"},
                                           TNameCase{"slash", "a/b", false, ""}, TNameCase{"dots", "..", false, ""},
                                           TNameCase{"colon", "a:b", false, ""},
                                           TNameCase{"blanksOnly", "   ", false, ""}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(OpenTableDlg, TheNewNameRefusesSomeCharactersAsTyped)
{
    const auto d = Dialog(QStringLiteral("Data"), QString(), true, {}, false, false, true);
    d->edtTable->setFocus();
    // Typed key by key, each with the text it carries.
    for (const QChar c : u("a\"b'c*d+e,f/g:h;i<j=k>l?m[n]o|p\\ž")) {
        // The key code is 0 and only the text is set, so the field has to judge the character and
        // not the key. Of this string 15 characters are dropped, while the backslash and ž get
        // through.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(d->edtTable, &press);
    }
    EXPECT_EQ(d->edtTable->text(), u("abcdefghijklmnop\\ž"));
}

TEST_F(OpenTableDlg, ExecuteNeedsASessionAndALockedDatabaseForANewTable)
{
    const TShownMessages shown;
    TIdaFullName table = TIdaFullName::Make(QStringLiteral("Data"), QString(), QString());
    EXPECT_FALSE(TOpenTableDlg::Execute(QStringLiteral("Nikde"), table, true, {}, false, false));
    EXPECT_FALSE(TOpenTableDlg::Execute(SessionName, table, false, {}, false, true));
    // Filled beforehand, so that the empty list below shows Execute clearing it even when it
    // fails.
    TIdaFullNames tables{TIdaFullName::Make(QStringLiteral("x"), QStringLiteral("y"), QString())};
    EXPECT_FALSE(TOpenTableDlg::Execute(QStringLiteral("Nikde"), QStringLiteral("Data"), tables, true, {}, false));
    EXPECT_TRUE(tables.isEmpty());
    // One message for each refused call, in call order; the second call has a valid session and
    // fails only on the unlocked database.
    EXPECT_EQ(shown.Texts,
              QStringList({u("Připojení není aktivní"), u("Nelze zakládat tabulky není-li zamknuta databáze!"),
                           u("Připojení není aktivní")}));
}

} // namespace

} // namespace opentabledlgtest
