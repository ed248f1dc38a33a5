// An installation on a PostgreSQL server of its own: the database
// administrator's "/setup" with a connection file that names the server, the
// administrator's first login with its password change, a new user made in
// "Systém → Administrace ...", and that user's first login, which asks him for
// his own password. Then two programs at once, two processes on the one
// server: the administrator and the plain user see each other in "Aktivní
// relace", a message from one reaches the other, and a right the
// administrator takes away is gone from the running program of the user,
// who is told once that his program ends when his account is deleted. And
// a point drawn on the server is taken back and done again through the
// archive. And a point the administrator edits is refused to the plain
// user, who is a member of the users' group, with the administrator's name,
// and is his to edit once the administrator has ended; a level the
// administrator adds meanwhile is in the user's layer display at his next
// login.
#include "journeys/Journey.h"
#include "journeys/LayerDisplayRows.h"
#include "journeys/PgTwoPrograms.h"
#include "journeys/UsersLogSteps.h"
#include "journeys/ShapefileSteps.h"
#include "kernel/exchange/dgn/DgnFixtures.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapWindow.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/ProgramEntry.h"
#include "kernel/controls/AniMessageDlg.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/attributes/BrwSql.h"
#include "kernel/attributes/ObjStylesDlg.h"
#include "kernel/attributes/SqlWizard.h"
#include "kernel/users/gui/JustifFrame.h"
#include "kernel/users/gui/RightsAdminFrame.h"
#include "kernel/users/gui/RightsFrame.h"
#include "kernel/users/gui/SysAdminDlg.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/PageControl.h"
#include "kernel/users/gui/UserDlg.h"
#include "kernel/users/gui/UsersAdminFrame.h"
#include "support/PgCluster.h"

#include <QSet>
#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QFileInfo>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolBar>
#include <gtest/gtest.h>
#include <sstream>
#include <tuple>
#include <unistd.h>

namespace pgserverjourney {

using journey::TJourney;
using journey::ActiveObjectCount;
using journey::ActiveLevelAndKind;
using journey::EditMenuItem;
using journey::TScript;

using journey::Cells;
using journey::ReadUsersLog;
using journey::LogInAs;
using journey::OpenAdministration;
using journey::AddUser;
using journey::AdministratorAddsNovak;
using journey::EndPeer;
using journey::ProvisionServer;
using journey::TakeConnectionFile;
using journey::TInstallationScope;
using journey::TTwoProgramServer;
using journey::WriteConnectionFile;
using journey::SelectAndChoose;

// The last Count lines of the program's log, for a failure's report.
std::string LastLogLines(const TJourney& J, int Count)
{
    const QStringList lines = J.LogLines();
    return lines.mid(std::max<qsizetype>(0, lines.size() - Count)).join(u'\n').toStdString();
}

// How long one program waits for the other.
constexpr int cPeerPatienceMs = 90000;

const QStringList cSessionsRight{QStringLiteral("Systém"), QStringLiteral("Aktivní relace")};
const QStringList cSessionsCommand{QStringLiteral("Systém"), QStringLiteral("Aktivní relace ...")};

// "Systém → Aktivní relace ..." until it names Other; its cells then.
TScript SeeInSessions(TJourney& J, QString Other, QStringList& Seen)
{
    J.ChooseMenu(cSessionsCommand);
    auto sessionsShown = J.Window(QStringLiteral("Aktivní relace"));
    QWidget* sessions = co_await sessionsShown;
    auto named = J.UntilTrue(QStringLiteral("the sessions naming ") + Other, [&Seen, sessions, Other] {
        Seen = Cells(sessions);
        return Seen.contains(Other);
    }, cPeerPatienceMs);
    co_await named;
}

// "Nástroje → Styly → Definice stylů ...": a style of his own, Name,
// added with Ins and stored with OK; the editor opened again shows it among
// his private styles (Stored).
TScript DefineOwnStyle(TJourney& J, QString Name, bool& Stored)
{
    const QString caption = QStringLiteral("Editor stylů - bez tématu");
    const QStringList command{QStringLiteral("Nástroje"), QStringLiteral("Styly"), QStringLiteral("Definice stylů ...")};
    J.ChooseMenu(command);
    auto shown = J.Window(caption);
    auto* editor = qobject_cast<TfrmObjStyles*>(co_await shown);
    if (!editor) {
        ADD_FAILURE() << "no styles editor";
        co_return;
    }
    J.Key(editor->trvStyles, Qt::Key_Insert);
    auto asked = J.Window(QStringLiteral("Přidat styl"));
    QWidget* ask = co_await asked;
    J.Type(ask, QStringLiteral("Edi0"), Name);
    J.Click(ask, QStringLiteral("OkBtn"));
    auto answered = J.Gone(QStringLiteral("Přidat styl"));
    co_await answered;
    J.Click(editor, QStringLiteral("sbtOK"));
    auto closed = J.Gone(caption);
    co_await closed;
    J.ChooseMenu(command);
    auto again = J.Window(caption);
    auto* reopened = qobject_cast<TfrmObjStyles*>(co_await again);
    for (PVirtualNode n = reopened ? reopened->trvStyles->GetFirstNoInit() : nullptr; n;
         n = reopened->trvStyles->GetNextNoInit(n))
        if (const TStyleNode* d = reopened->Data(n); d && d->Name == Name)
            Stored = d->Origin == soPrivate && !d->Marked;
    J.Click(reopened, QStringLiteral("sbtCancel"));
    auto cancelled = J.Gone(caption);
    co_await cancelled;
}

struct TSeen
{
    int SetupCode = -1;
    QString ConnectionFile;
    QFile::Permissions FileMode;
    QStringList AdminLoginMessages;
    QStringList UsersCells;
    QStringList AdminLogCells;
    QStringList SessionCells;
    QStringList NewUserLoginMessages;
    QString AdminStatus;
    QString NewUserStatus;
    QString NewUserWindow;
    bool NewUserStyleStored = false;
};

TEST(PgServerJourney, TheAdministratorProvisionsTheServerAddsAUserWhoSetsHisOwnPasswordAtTheFirstLogin)
{
    KARBO_REQUIRE_PG();
    TJourney j;
    const QString database = QStringLiteral("karbolinex_j%1").arg(getpid());
    const QString connect = QStringLiteral("karbolinex_connect_j%1").arg(getpid());
    const TInstallationScope installation(database, {QStringLiteral("ADMIN"), QStringLiteral("NOVAK"), connect, PgDataRole(database)});
    WriteConnectionFile(j, database, connect);
    TSeen seen;
    // The database administrator's one command.
    seen.SetupCode = ProvisionServer();
    ASSERT_EQ(seen.SetupCode, 0);
    {
        QFile f(j.File(QStringLiteral("karbolinex.asc")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        seen.ConnectionFile = QString::fromUtf8(f.readAll());
        seen.FileMode = f.permissions();
    }
    EXPECT_TRUE(seen.ConnectionFile.contains(QStringLiteral("connect-password="))) << seen.ConnectionFile.toStdString();
    EXPECT_EQ(seen.FileMode & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());

    // The administrator: his first password, changed at once; then the new
    // user "NOVAK", one of "Uživatelé", through the administration's "Přidat".
    const int adminCode = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword, QStringLiteral("Spravce-Heslo-2026"));
        co_await loggedIn;
        seen.AdminLoginMessages = J.LoginMessages;
        auto adminNamed = J.UntilTrue(QStringLiteral("the status bar naming the user"),
                                      [] { return !journey::StatusUser().isEmpty(); });
        co_await adminNamed;
        seen.AdminStatus = journey::StatusUser();
        QWidget* admin = nullptr;
        auto adminOpen = OpenAdministration(J, admin);
        co_await adminOpen;
        auto added = AddUser(J, admin, QStringLiteral("NOVAK"), QStringLiteral("Jan Novak"), QStringLiteral("Uživatelé"));
        co_await added;
        auto* users = admin->findChild<TUsersAdminFrame*>();
        seen.UsersCells = Cells(users);
        J.Key(admin, Qt::Key_Escape);
        auto adminGone = J.Gone(QStringLiteral("Administrace systému"));
        co_await adminGone;
        // His act stands in the users' log that the installation made.
        auto logRead = ReadUsersLog(J, QStringLiteral("založení uživatele Jan Novak"), seen.AdminLogCells);
        co_await logRead;
        auto named = SeeInSessions(J, QStringLiteral("ADMIN"), seen.SessionCells);
        co_await named;
        QWidget* sessions = TJourney::ShownWindow(QStringLiteral("Aktivní relace"));
        J.Key(sessions, Qt::Key_Escape);
        auto sessionsGone = J.Gone(QStringLiteral("Aktivní relace"));
        co_await sessionsGone;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(adminCode, 0);
    EXPECT_TRUE(seen.UsersCells.contains(QStringLiteral("NOVAK")));
    EXPECT_TRUE(seen.AdminLogCells.contains(QStringLiteral("založení uživatele Jan Novak")))
        << seen.AdminLogCells.join(u'|').toStdString();
    // Stored as his, in the table the installation owns.
    EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT count(*) FROM karbolinexcfg.userslog l JOIN karbolinexcfg.users u "
                                                    "ON u.userid = l.userid JOIN pg_class c ON c.oid = "
                                                    "'karbolinexcfg.userslog'::regclass WHERE u.loginname = 'ADMIN' AND "
                                                    "l.msg = 'založení uživatele Jan Novak' AND "
                                                    "pg_get_userbyid(c.relowner) <> 'ADMIN'"),
                                     database),
              QStringLiteral("1"));
    EXPECT_TRUE(seen.SessionCells.contains(QStringLiteral("ADMIN"))) << seen.SessionCells.join(u'|').toStdString();
    EXPECT_FALSE(seen.SessionCells.contains(QStringLiteral("Uživatel nepřihlášen")));
    // The remote server names its administrator from the first login.
    EXPECT_EQ(seen.AdminStatus, QStringLiteral("Správce"));

    // The new user's first login: no password, the program asks for his own.
    j.LoginMessages.clear();
    const int userCode = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = LogInAs(J, QStringLiteral("NOVAK"), QString(), QStringLiteral("Novak-Heslo-2026"));
        co_await loggedIn;
        seen.NewUserLoginMessages = J.LoginMessages;
        auto userNamed = J.UntilTrue(QStringLiteral("the status bar naming the user"),
                                     [] { return !journey::StatusUser().isEmpty(); });
        co_await userNamed;
        seen.NewUserStatus = journey::StatusUser();
        seen.NewUserWindow = TJourney::MainWindow() ? TJourney::MainWindow()->windowTitle() : QString();
        // His first program keeps a style of his own on the server.
        auto styled = DefineOwnStyle(J, QStringLiteral("Novakova silnice"), seen.NewUserStyleStored);
        co_await styled;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(userCode, 0);
    EXPECT_FALSE(seen.NewUserWindow.isEmpty());
    EXPECT_EQ(seen.NewUserStatus, QStringLiteral("Jan Novak")) << "the new user's information was written";
    EXPECT_TRUE(seen.NewUserStyleStored);
    // On the server it is his style table, under his number.
    EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT count(*) FROM karbolinexcfg.privatestyles p JOIN "
                                                    "karbolinexcfg.users u ON u.userid = p.number WHERE p.kind = 132 "
                                                    "AND u.loginname = 'NOVAK'"),
                                     database),
              QStringLiteral("1"));

    // The password he chose is his: the next login takes it, and asks for
    // no change again.
    bool asked = false;
    const int againCode = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = LogInAs(J, QStringLiteral("NOVAK"), QStringLiteral("Novak-Heslo-2026"), QString());
        co_await loggedIn;
        asked = TJourney::ShownWindow(QStringLiteral("Změna hesla")) != nullptr;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(againCode, 0);
    EXPECT_FALSE(asked);
}


// ---- two programs on the one server

// The second program is a second process of this test binary: the peer test
// below, told by the environment where the first one keeps the connection
// file and the steps both have reached.
const char* const cPeerFolder = journey::cPgPeerFolder;
const char* const cPeerTest = "PgServerJourney.DISABLED_ThePlainUsersProgramBesideTheAdministrators";

// A step this program has reached, for the other one to wait for, with
// what it saw there.
void Reached(const QString& Folder, const QString& Step, const QString& Seen = QString())
{
    QFile f(Folder + QStringLiteral("/step-") + Step + QStringLiteral(".part"));
    if (f.open(QIODevice::WriteOnly))
        f.write(Seen.toUtf8());
    f.close();
    f.rename(Folder + QStringLiteral("/step-") + Step);
}

// What the other program saw at Step; null when it never got there.
QString SeenAt(const QString& Folder, const QString& Step)
{
    QFile f(Folder + QStringLiteral("/step-") + Step);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Until the other program has reached Step.
journey::TWait OtherReached(TJourney& J, const QString& Folder, const QString& Step)
{
    const QString file = Folder + QStringLiteral("/step-") + Step;
    return J.UntilTrue(QStringLiteral("the other program at the step \"%1\"").arg(Step),
                       [file] { return QFile::exists(file); }, cPeerPatienceMs);
}

// Clicks the row of Tree whose cell in Column (any, when negative) reads
// Text; false when none does.
bool ClickTreeRow(TcrCustomTreeView* Tree, int Column, const QString& Text)
{
    for (PVirtualNode n = Tree ? Tree->GetFirst() : nullptr; n; n = Tree->GetNext(n))
        for (int c = Column < 0 ? 0 : Column; c < (Column < 0 ? Tree->Header().Columns().Count() : Column + 1); ++c)
            if (Tree->Text(n, c).trimmed() == Text) {
                Tree->ScrollIntoView(n);
                QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, Tree->GetDisplayRect(n, c).center());
                return true;
            }
    return false;
}

// The rights page of the administration with the right at Path (below
// "Všechna práva") chosen: its holders are listed beside it.
TScript ChooseRight(TJourney& J, QWidget* Admin, QStringList Path, TRightsAdminFrame*& Page)
{
    auto* dialog = qobject_cast<TfrmSysAdmin*>(Admin);
    int index = -1;
    for (int i = 0; dialog && i < dialog->AdminFrames.size(); ++i)
        if (qobject_cast<TRightsAdminFrame*>(dialog->AdminFrames[i]))
            index = i;
    auto there = J.UntilTrue(QStringLiteral("the rights page"), [index] { return index >= 0; });
    co_await there;
    dialog->ChangePage(index);
    auto* rights = qobject_cast<TRightsAdminFrame*>(dialog->AdminFrames[index]);
    auto shown = J.UntilTrue(QStringLiteral("the rights tree shown"), [rights] {
        return rights->isVisible() && Cells(rights->RightsFrame).contains(QStringLiteral("Všechna práva"));
    });
    co_await shown;
    Path.prepend(QStringLiteral("Všechna práva"));
    journey::ClickTreePath(rights->RightsFrame->trvRights, Path, 0);
    auto chosen = J.UntilTrue(QStringLiteral("the right chosen"), [rights] { return rights->sbtAdd->isEnabled(); });
    co_await chosen;
    Page = rights;
}

// The second program's process: told where the first keeps the connection
// file and its steps; it runs its one case whatever shard runs the first,
// and writes no report over that shard's.
void PreparePeer(QProcess& Peer, const QString& Folder)
{
    journey::PrepareSecondProgram(Peer, cPeerFolder, Folder);
}

void StartPeer(QProcess& Peer, const char* Test)
{
    journey::StartSecondProgram(Peer, Test);
}

struct TTwoSeen
{
    QStringList Holders;
    QStringList AdminSessions;
    QStringList HoldersAfter;
    QByteArray PeerOutput;
    int PeerCode = -1;
    bool PeerEnded = false;
};

// The plain user's program, run by the administrator's journey in a process
// of its own.
TEST(PgServerJourney, DISABLED_ThePlainUsersProgramBesideTheAdministrators)
{
    const QString folder = qEnvironmentVariable(cPeerFolder);
    ASSERT_FALSE(folder.isEmpty()) << "run by the administrator's journey, which names " << cPeerFolder;
    TJourney j;
    ASSERT_TRUE(TakeConnectionFile(j, folder));
    QStringList sessionCells, startProblems, mapBaseProblems;
    QString message;
    QString sqlError, sqlKept;
    QStringList sqlRows;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = LogInAs(J, QStringLiteral("NOVAK"), QString(), QStringLiteral("Novak-Heslo-2026"));
        co_await loggedIn;
        auto seenAdmin = SeeInSessions(J, QStringLiteral("ADMIN"), sessionCells);
        co_await seenAdmin;
        // His program, a plain user's, started on what the installation
        // made without a word in its log.
        startProblems = J.LogProblems();
        Reached(folder, QStringLiteral("peer-sees-admin"));
        auto received = J.Message(QStringLiteral("Zpráva od uživatele"), cPeerPatienceMs);
        QWidget* box = co_await received;
        message = TJourney::MessageText(box);
        J.Click(box, QStringLiteral("Ok"));
        auto boxGone = J.UntilTrue(QStringLiteral("the message box closed"),
                                   [] { return !TJourney::ShownWindow(QStringLiteral("Informace")) ||
                                                !QApplication::activeModalWidget(); });
        co_await boxGone;
        // Still in the sessions dialog, which the message came over.
        if (QWidget* sessions = TJourney::ShownWindow(QStringLiteral("Aktivní relace")))
            J.Key(sessions, Qt::Key_Escape);
        auto sessionsGone = J.Gone(QStringLiteral("Aktivní relace"));
        co_await sessionsGone;
        Reached(folder, QStringLiteral("peer-got-message"));

        // His own SQL: a table that is not there is named in plain words
        // and the wizard keeps what he wrote; a query then brings its rows.
        J.ChooseMenu({QStringLiteral("Seznamy"), QStringLiteral("SQL dotazování"), QStringLiteral("Nový dotaz ...")});
        auto wizardShown = J.Until(QStringLiteral("the SQL query wizard"),
                                   [] { return qobject_cast<TfrmSqlWizard*>(QApplication::activeModalWidget()); });
        QWidget* wizard = co_await wizardShown;
        QPointer<QWidget> wizardGuard(wizard);
        J.Type(wizard, QStringLiteral("memSqlQuery"), QStringLiteral("SELECT * FROM nic_takoveho"));
        J.Click(wizard, QStringLiteral("OK"));
        auto refused = J.Message(QStringLiteral("Chyba při vykonávání SQL dotazu"));
        QWidget* error = co_await refused;
        sqlError = TJourney::MessageText(error);
        J.Key(error, Qt::Key_Return);
        auto back = J.UntilTrue(QStringLiteral("the wizard in front again"), [wizardGuard] {
            return wizardGuard && QApplication::activeModalWidget() == wizardGuard.data();
        });
        co_await back;
        if (auto* memo = qobject_cast<QPlainTextEdit*>(TJourney::Control(wizard, QStringLiteral("memSqlQuery"))))
            sqlKept = memo->toPlainText();
        J.Type(wizard, QStringLiteral("memSqlQuery"), QStringLiteral("SELECT * FROM (SELECT 41 AS Cislo UNION ALL SELECT 42) AS q"));
        J.Click(wizard, QStringLiteral("OK"));
        auto browserShown = J.Until(QStringLiteral("the SQL result browser"),
                                    [] { return qobject_cast<TbrwSql*>(QApplication::activeModalWidget()); });
        QWidget* browser = co_await browserShown;
        auto rows = J.UntilTrue(QStringLiteral("the query's rows"), [&sqlRows, browser] {
            sqlRows = Cells(browser);
            return sqlRows.contains(QStringLiteral("42"));
        });
        co_await rows;
        QPointer<QWidget> browserGuard(browser);
        J.Key(browser, Qt::Key_Escape);
        auto browserGone = J.UntilTrue(QStringLiteral("the browser to close"),
                                       [browserGuard] { return !browserGuard || !browserGuard->isVisible(); });
        co_await browserGone;

        // The map base's table of files and its palette, saved by him as a
        // plain user holds their rights: both in the installation's tables.
        const qsizetype problemsBefore = J.LogProblems().size();
        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Mapový podklad"), QStringLiteral("Tabulka souborů ...")});
        auto filesShown = J.Window(QStringLiteral("Tabulka připojených souborů s mapovým podkladem"));
        QWidget* files = co_await filesShown;
        J.Click(files, QStringLiteral("OkBtn"));
        auto filesGone = J.Gone(QStringLiteral("Tabulka připojených souborů s mapovým podkladem"));
        co_await filesGone;
        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Mapový podklad"), QStringLiteral("Paleta ...")});
        auto paletteShown = J.Window(QStringLiteral("Editor palety"));
        QWidget* palette = co_await paletteShown;
        J.Click(palette, QStringLiteral("OkBtn"));
        auto paletteGone = J.Gone(QStringLiteral("Editor palety"));
        co_await paletteGone;
        mapBaseProblems = J.LogProblems().mid(problemsBefore);

        auto revoked = OtherReached(J, folder, QStringLiteral("admin-revoked"));
        co_await revoked;
        // Without a new login the command goes away from his menu.
        auto gone = J.UntilTrue(QStringLiteral("the sessions command taken away"), [] {
            QAction* item = TJourney::MenuItem(cSessionsCommand);
            return !item || !item->isVisible() || !item->isEnabled();
        });
        co_await gone;
        // His program ends by itself at the next step, without the test's
        // summary: what he saw goes to the administrator's journey first.
        QStringList problems;
        const auto check = [&problems](bool Ok, const QString& What) {
            if (!Ok)
                problems << What;
        };
        check(sessionCells.contains(QStringLiteral("ADMIN")), QStringLiteral("sessions: ") + sessionCells.join(u'|'));
        check(startProblems.isEmpty(), QStringLiteral("log at the start: ") + startProblems.join(u'|'));
        check(mapBaseProblems.isEmpty(), QStringLiteral("log of the map base's dialogs: ") + mapBaseProblems.join(u'|'));
        // The sender by his name, as the users' information gives it.
        check(message.contains(QStringLiteral("Zpráva od uživatele Správce")) &&
                  message.contains(QStringLiteral("Porada v deset")),
              QStringLiteral("message: ") + message);
        check(sqlError.contains(QStringLiteral("\"nic_takoveho\"")) && !sqlError.contains(QStringLiteral("&quot;")),
              QStringLiteral("SQL error: ") + sqlError);
        check(sqlKept == QStringLiteral("SELECT * FROM nic_takoveho"), QStringLiteral("SQL kept: ") + sqlKept);
        check(sqlRows.contains(QStringLiteral("41")), QStringLiteral("SQL rows: ") + sqlRows.join(u'|'));
        Reached(folder, QStringLiteral("peer-right-gone"), problems.join(u'\n'));
        // The administrator deletes his account while he works: he is told
        // once, and the program ends.
        auto told = J.Until(QStringLiteral("the message of the ended session"),
                            [] { return qobject_cast<TAniDialog*>(QApplication::activeModalWidget()); }, cPeerPatienceMs);
        QWidget* endBox = co_await told;
        Reached(folder, QStringLiteral("peer-told"), TJourney::MessageText(endBox));
        J.Key(endBox, Qt::Key_Return);
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    ADD_FAILURE() << "the program went on after the notice that his session ends (" << code << ")";
    if (HasFailure())
        ADD_FAILURE() << "the user's log:\n" << LastLogLines(j, 60);
}

TEST(PgServerJourney, TheAdministratorAndAPlainUserWorkAtOnceInTwoProgramsOnTheServer)
{
    KARBO_REQUIRE_PG();
    TJourney j;
    TTwoProgramServer server(j, QStringLiteral("k"));
    ASSERT_EQ(server.SetupCode, 0);
    const QString& folder = server.Folder;
    QProcess& peer = server.Peer;
    TTwoSeen seen;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword, QStringLiteral("Spravce-Heslo-2026"));
        co_await loggedIn;
        QWidget* admin = nullptr;
        auto adminOpen = OpenAdministration(J, admin);
        co_await adminOpen;
        auto added = AddUser(J, admin, QStringLiteral("NOVAK"), QStringLiteral("Jan Novak"));
        co_await added;
        // The sessions' right for him, so that he sees who works beside him.
        TRightsAdminFrame* rights = nullptr;
        auto chosen = ChooseRight(J, admin, cSessionsRight, rights);
        co_await chosen;
        J.Click(rights->sbtAdd);
        auto pickShown = J.Window(QStringLiteral("Vybrat oprávněné uživatele/skupiny"));
        QWidget* pick = co_await pickShown;
        auto offered = J.UntilTrue(QStringLiteral("the new user offered"), [pick] {
            return Cells(pick).contains(QStringLiteral("Jan Novak"));
        });
        co_await offered;
        if (auto* form = qobject_cast<TfrmJustif*>(pick))
            ClickTreeRow(form->JustifFrame->vstJustif, 0, QStringLiteral("Jan Novak"));
        J.Click(pick, QStringLiteral("sbtOK"));
        auto question = J.Message(QStringLiteral("Chcete přidat oprávnění"));
        QWidget* asked = co_await question;
        J.Click(asked, QStringLiteral("Ano"));
        auto granted = J.UntilTrue(QStringLiteral("the user among the holders"), [rights] {
            return Cells(rights->JustifFrame).contains(QStringLiteral("Jan Novak"));
        });
        co_await granted;
        seen.Holders = Cells(rights->JustifFrame);
        J.Key(admin, Qt::Key_Escape);
        auto adminGone = J.Gone(QStringLiteral("Administrace systému"));
        co_await adminGone;

        // His program starts on another "machine" with the same connection file.
        StartPeer(peer, cPeerTest);
        auto seesAdmin = OtherReached(J, folder, QStringLiteral("peer-sees-admin"));
        co_await seesAdmin;
        auto seenUser = SeeInSessions(J, QStringLiteral("NOVAK"), seen.AdminSessions);
        co_await seenUser;
        QWidget* sessions = TJourney::ShownWindow(QStringLiteral("Aktivní relace"));
        auto* clients = sessions->findChild<TcrTreeView*>(QStringLiteral("trvClients"));
        ClickTreeRow(clients, 4, QStringLiteral("NOVAK"));
        auto picked = J.UntilTrue(QStringLiteral("the message command enabled for him"), [sessions] {
            auto* send = sessions->findChild<QAction*>(QStringLiteral("actSendMessage"));
            return send && send->isEnabled();
        });
        co_await picked;
        auto* tools = sessions->findChild<QToolBar*>();
        J.Click(tools->widgetForAction(sessions->findChild<QAction*>(QStringLiteral("actSendMessage"))));
        auto writeShown = J.Window(QStringLiteral("Poslat zprávu"));
        QWidget* write = co_await writeShown;
        J.Type(write, write->findChild<QPlainTextEdit*>()->objectName(), QStringLiteral("Porada v deset"));
        J.Click(write, QStringLiteral("OkBtn"));
        auto writeGone = J.Gone(QStringLiteral("Poslat zprávu"));
        co_await writeGone;
        J.Key(sessions, Qt::Key_Escape);
        auto sessionsGone = J.Gone(QStringLiteral("Aktivní relace"));
        co_await sessionsGone;
        auto delivered = OtherReached(J, folder, QStringLiteral("peer-got-message"));
        co_await delivered;

        // The right taken away again while he works; the dialog opens on
        // its rights page, where he left it.
        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Administrace ...")});
        auto againShown = J.Window(QStringLiteral("Administrace systému"));
        admin = co_await againShown;
        auto again = ChooseRight(J, admin, cSessionsRight, rights);
        co_await again;
        auto holders = J.UntilTrue(QStringLiteral("the user among the holders"), [rights] {
            return Cells(rights->JustifFrame).contains(QStringLiteral("Jan Novak"));
        });
        co_await holders;
        ClickTreeRow(rights->JustifFrame->vstJustif, 0, QStringLiteral("Jan Novak"));
        auto removable = J.UntilTrue(QStringLiteral("the remove button enabled"), [rights] { return rights->sbtRemove->isEnabled(); });
        co_await removable;
        J.Click(rights->sbtRemove);
        auto removeAsked = J.Message(QStringLiteral("Chcete odebrat oprávnění"));
        QWidget* removeQuestion = co_await removeAsked;
        J.Click(removeQuestion, QStringLiteral("Ano"));
        auto revoked = J.UntilTrue(QStringLiteral("the user no more among the holders"), [rights] {
            return !Cells(rights->JustifFrame).contains(QStringLiteral("Jan Novak"));
        });
        co_await revoked;
        seen.HoldersAfter = Cells(rights->JustifFrame);
        J.Key(admin, Qt::Key_Escape);
        auto adminClosed = J.Gone(QStringLiteral("Administrace systému"));
        co_await adminClosed;
        Reached(folder, QStringLiteral("admin-revoked"));

        // His account deleted while his program runs.
        auto rightGone = OtherReached(J, folder, QStringLiteral("peer-right-gone"));
        co_await rightGone;
        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Administrace ...")});
        auto deleteShown = J.Window(QStringLiteral("Administrace systému"));
        admin = co_await deleteShown;
        // Back on the users page, which lists everyone once it shows.
        qobject_cast<TfrmSysAdmin*>(admin)->ChangePage(0);
        auto* users = admin->findChild<TUsersAdminFrame*>();
        auto usersListed = J.UntilTrue(QStringLiteral("the users page's list"), [users] {
            return users->isVisible() && Cells(users).contains(QStringLiteral("NOVAK"));
        });
        co_await usersListed;
        ClickTreeRow(users->brwUsers, -1, QStringLiteral("NOVAK"));
        auto userRemovable = J.UntilTrue(QStringLiteral("the remove command enabled"),
                                     [users] { return users->actRemoveUser->isEnabled(); });
        co_await userRemovable;
        J.Click(users->tlbTools->widgetForAction(users->actRemoveUser));
        auto userRemoveAsked = J.Message(QStringLiteral("Chcete odebrat uživatele Jan Novak (NOVAK)?"));
        QWidget* userRemoveQuestion = co_await userRemoveAsked;
        J.Click(userRemoveQuestion, QStringLiteral("Ano"));
        auto deleted = J.UntilTrue(QStringLiteral("the user gone from the list"), [users] {
            return !QApplication::activeModalWidget() || QApplication::activeModalWidget() == users->window()
                       ? !Cells(users).contains(QStringLiteral("NOVAK"))
                       : false;
        });
        co_await deleted;
        J.Key(admin, Qt::Key_Escape);
        auto adminDone = J.Gone(QStringLiteral("Administrace systému"));
        co_await adminDone;

        auto peerEnded = J.UntilTrue(QStringLiteral("the user's program ended"),
                                     [&peer] { return peer.state() == QProcess::NotRunning; }, cPeerPatienceMs);
        co_await peerEnded;
        seen.PeerEnded = true;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    std::tie(seen.PeerCode, seen.PeerOutput) = EndPeer(peer);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(seen.Holders.contains(QStringLiteral("Jan Novak"))) << seen.Holders.join(u'|').toStdString();
    EXPECT_TRUE(seen.AdminSessions.contains(QStringLiteral("ADMIN"))) << seen.AdminSessions.join(u'|').toStdString();
    EXPECT_FALSE(seen.HoldersAfter.contains(QStringLiteral("Jan Novak")));
    EXPECT_TRUE(seen.PeerEnded);
    EXPECT_EQ(SeenAt(folder, QStringLiteral("peer-right-gone")), QString()) << "the user's program saw otherwise";
    // His program told him once that it ends, and ended.
    const QString told = SeenAt(folder, QStringLiteral("peer-told"));
    EXPECT_TRUE(told.startsWith(QStringLiteral("Aplikace bude vzdáleně ukončena uživatelem "))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("neznámý"))) << told.toStdString();
    EXPECT_EQ(seen.PeerCode, TMapMainForm::EnforcedEndStatus) << "the user's program:\n" << seen.PeerOutput.right(20000).toStdString();
    if (HasFailure())
        ADD_FAILURE() << "the administrator's log:\n" << LastLogLines(j, 60);
}


// ---- a point of the administrator's on the server, taken back through the archive

TEST(PgServerJourney, APointDrawnOnTheServerIsTakenBackThroughTheArchive)
{
    KARBO_REQUIRE_PG();
    TJourney j;
    const QString database = QStringLiteral("karbolinex_a%1").arg(getpid());
    const QString connect = QStringLiteral("karbolinex_connect_a%1").arg(getpid());
    const TInstallationScope installation(database, {QStringLiteral("ADMIN"), connect, PgDataRole(database)});
    WriteConnectionFile(j, database, connect);
    ASSERT_EQ(ProvisionServer(), 0);
    int created = -1, undone = -1, redone = -1;
    QString undoCaption, question, redoCaption;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword, QStringLiteral("Spravce-Heslo-2026"));
        co_await loggedIn;
        auto mapWindowUp =
            J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapWindowUp;
        auto file = journey::CreateGraphicFile(J, QStringLiteral("SPOLECNE"));
        co_await file;
        auto selecting = journey::ChooseSelectionMode(J);
        co_await selecting;
        TMapCoordF at;
        auto drawn = journey::DrawPointOfOwnLevel(J, QStringLiteral("SPOLECNE"), at);
        co_await drawn;
        created = ActiveObjectCount();
        auto archived = J.UntilTrue(QStringLiteral("the undo item naming the creation"), [] {
            const QAction* a = EditMenuItem(QStringLiteral("Zpět"));
            return a && a->isEnabled() && TJourney::Plain(a->text()) != QStringLiteral("Zpět");
        });
        co_await archived;
        undoCaption = TJourney::Plain(EditMenuItem(QStringLiteral("Zpět"))->text());
        J.ChooseMenu({QStringLiteral("Úpravy"), undoCaption});
        auto asked = J.Message(QStringLiteral("Zpět"));
        QWidget* box = co_await asked;
        question = TJourney::MessageText(box);
        J.Click(box, QStringLiteral("Ano"));
        auto back = J.UntilTrue(QStringLiteral("the point taken back"), [] { return ActiveObjectCount() == 0; });
        co_await back;
        undone = ActiveObjectCount();
        // And done again from the archive.
        auto redoOffered = J.UntilTrue(QStringLiteral("the redo item naming the creation"), [] {
            const QAction* a = EditMenuItem(QStringLiteral("Znovu"));
            return a && a->isEnabled() && TJourney::Plain(a->text()) != QStringLiteral("Znovu");
        });
        co_await redoOffered;
        redoCaption = TJourney::Plain(EditMenuItem(QStringLiteral("Znovu"))->text());
        J.ChooseMenu({QStringLiteral("Úpravy"), redoCaption});
        auto redoAsked = J.Message(QStringLiteral("Znovu"));
        QWidget* redoBox = co_await redoAsked;
        J.Click(redoBox, QStringLiteral("Ano"));
        auto again = J.UntilTrue(QStringLiteral("the point there again"), [] { return ActiveObjectCount() == 1; });
        co_await again;
        redone = ActiveObjectCount();
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(undone, 0) << undoCaption.toStdString() << " / " << question.toStdString();
    EXPECT_EQ(redone, 1) << redoCaption.toStdString();
    if (HasFailure())
        ADD_FAILURE() << "the log:\n" << LastLogLines(j, 40);
}

} // namespace pgserverjourney

// ---- an object in the hand of one user, refused to the other

namespace pgserverjourney {

const char* const cLockPeerTest = "PgServerJourney.DISABLED_ThePlainUserMeetsTheAdministratorsEdit";

// The point the administrator drew, as the step's text carries it.
QString PointText(const TMapCoordF& P)
{
    return QStringLiteral("%1 %2").arg(P.Y, 0, 'f', 3).arg(P.X, 0, 'f', 3);
}
TMapCoordF PointOf(const QString& Text)
{
    const QStringList parts = Text.split(u' ');
    return parts.size() == 2 ? TMapCoordF(parts[0].toDouble(), parts[1].toDouble()) : TMapCoordF();
}

bool EditingPoint()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd && omd->ActiveMode() == omEditPoint;
}

// The one object at At selected, then "Objekt → Grafická editace" chosen.
TScript SelectAndEdit(TJourney& J, TMapCoordF At)
{
    auto chosen = SelectAndChoose(J, At, QStringLiteral("Grafická editace"));
    co_await chosen;
}

bool Transforming()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd && omd->ActiveMode() == omGrfTran;
}

// The mode Wanted of the main window, or the message in front of it.
journey::TWait ModeOrMessage(TJourney& J, const QString& What, std::function<bool()> Wanted, int TimeoutMs = cPeerPatienceMs)
{
    return J.Until(What, [Wanted]() -> QWidget* {
        if (Wanted())
            return TJourney::MainWindow();
        QWidget* front = QApplication::activeModalWidget();
        return TJourney::MessageText(front).isEmpty() ? nullptr : front;
    }, TimeoutMs);
}

// Then he draws a point At of a level of his own in the application's file,
// which every user of the installation works in.
TScript AdministratorAddsNovakAndDrawsAPoint(TJourney& J, TMapCoordF& At)
{
    auto added = AdministratorAddsNovak(J);
    co_await added;
    auto mapWindowUp =
        J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapWindowUp;
    auto drawn = journey::DrawPointOfOwnLevel(J, GrfLayer()->ActiveTableName(), At);
    co_await drawn;
}

// NOVAK's first login beside the administrator's program: the application's
// file, attached at once, is in his layer display with the administrator's
// level, and his view is zoomed to the point At the administrator's step
// Step names.
TScript NovakFindsTheAdministratorsPoint(TJourney& J, QString Folder, QString Step, TMapCoordF& At)
{
    auto loggedIn = LogInAs(J, QStringLiteral("NOVAK"), QString(), QStringLiteral("Novak-Heslo-2026"));
    co_await loggedIn;
    auto levelShown = J.UntilTrue(QStringLiteral("the administrator's level in the layer display"), [] {
        return journey::TreeRow(journey::DisplayTree(), QStringLiteral("100 Body")) != nullptr;
    });
    co_await levelShown;
    At = PointOf(SeenAt(Folder, Step));
    auto zoomed = journey::ZoomInAt(J, At, 10000);
    co_await zoomed;
}

// The plain user's program beside the administrator's, who edits the point
// he drew: the user's edit of it is refused with the holder's name, and
// taken once the administrator has ended.
TEST(PgServerJourney, DISABLED_ThePlainUserMeetsTheAdministratorsEdit)
{
    const QString folder = qEnvironmentVariable(cPeerFolder);
    ASSERT_FALSE(folder.isEmpty()) << "run by the administrator's journey, which names " << cPeerFolder;
    TJourney j;
    // The point the administrator edits is refused to him.
    j.ExpectInLog(QStringLiteral("dočasně uzamčeno"));
    ASSERT_TRUE(TakeConnectionFile(j, folder));
    const int code = j.Run([&](TJourney& J) -> TScript {
        TMapCoordF at;
        auto found = NovakFindsTheAdministratorsPoint(J, folder, QStringLiteral("admin-editing"), at);
        co_await found;
        auto edit = SelectAndEdit(J, at);
        co_await edit;
        auto refused = J.Message(QStringLiteral("uzamčeno"), cPeerPatienceMs);
        QWidget* box = co_await refused;
        const QString refusal = TJourney::MessageText(box);
        const bool editedAnyway = EditingPoint();
        J.Key(box, Qt::Key_Return);
        auto boxGone = J.UntilTrue(QStringLiteral("the refusal closed"), [] { return !QApplication::activeModalWidget(); });
        co_await boxGone;
        Reached(folder, QStringLiteral("peer-refused"),
                refusal + (editedAnyway ? QStringLiteral("\n(the edit mode ran)") : QString()));
        // Once the administrator has ended, the point is his to edit.
        auto released = OtherReached(J, folder, QStringLiteral("admin-ended"));
        co_await released;
        J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Grafická editace")});
        auto editing = ModeOrMessage(J, QStringLiteral("his edit of the point, or a message"), [] { return EditingPoint(); });
        QWidget* answer = co_await editing;
        Reached(folder, QStringLiteral("peer-edits"), answer == TJourney::MainWindow() ? QString() : TJourney::MessageText(answer));
        if (answer != TJourney::MainWindow())
            J.Key(answer, Qt::Key_Return);
        else
            J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Ukončit reřim")});
        auto ended = J.UntilTrue(QStringLiteral("the edit mode ended"), [] { return !EditingPoint() && !QApplication::activeModalWidget(); });
        co_await ended;
        // The administrator adds another level to the file while he works:
        // his next login shows it to him.
        auto levelAdded = OtherReached(J, folder, QStringLiteral("admin-level-added"));
        co_await levelAdded;
        auto again = journey::LogOutAndIn(J, QStringLiteral("Novak-Heslo-2026"));
        co_await again;
        auto newLevel = J.UntilTrue(QStringLiteral("the administrator's new level in the layer display"), [] {
            return journey::TreeRow(journey::DisplayTree(), QStringLiteral("101 Druhé body")) != nullptr;
        });
        co_await newLevel;
        Reached(folder, QStringLiteral("peer-sees-new-level"));
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    if (HasFailure())
        ADD_FAILURE() << "the user's log:\n" << LastLogLines(j, 60);
}

TEST(PgServerJourney, APointInTheAdministratorsEditIsRefusedToThePlainUserWithTheHoldersNameUntilHeEnds)
{
    KARBO_REQUIRE_PG();
    TJourney j;
    TTwoProgramServer server(j, QStringLiteral("l"));
    ASSERT_EQ(server.SetupCode, 0);
    const QString& folder = server.Folder;
    QProcess& peer = server.Peer;
    bool adminEditing = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        TMapCoordF at;
        auto drawn = AdministratorAddsNovakAndDrawsAPoint(J, at);
        co_await drawn;
        // He edits it.
        auto edit = SelectAndEdit(J, at);
        co_await edit;
        auto editing = J.UntilTrue(QStringLiteral("his edit of the point"), [] { return EditingPoint(); });
        co_await editing;
        adminEditing = true;
        Reached(folder, QStringLiteral("admin-editing"), PointText(at));
        // The user's program starts meanwhile on another machine.
        StartPeer(peer, cLockPeerTest);
        auto refused = OtherReached(J, folder, QStringLiteral("peer-refused"));
        co_await refused;
        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Ukončit reřim")});
        auto ended = J.UntilTrue(QStringLiteral("his edit ended"), [] { return !EditingPoint(); });
        co_await ended;
        Reached(folder, QStringLiteral("admin-ended"));
        auto edited = OtherReached(J, folder, QStringLiteral("peer-edits"));
        co_await edited;
        auto levelAdded = journey::AddLevelByHand(J, 101, QStringLiteral("Druhé body"));
        co_await levelAdded;
        Reached(folder, QStringLiteral("admin-level-added"));
        auto peerEnded = J.UntilTrue(QStringLiteral("the user's program ended"),
                                     [&peer] { return peer.state() == QProcess::NotRunning; }, cPeerPatienceMs);
        co_await peerEnded;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    const auto [peerCode, peerOutput] = EndPeer(peer);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(adminEditing);
    // The refusal names the administrator by his name, as the users'
    // information gives it.
    const QString refusal = SeenAt(folder, QStringLiteral("peer-refused"));
    EXPECT_TRUE(refusal.contains(QStringLiteral("uzamčeno uživatelem Správce"))) << refusal.toStdString();
    EXPECT_FALSE(refusal.contains(QStringLiteral("(the edit mode ran)"))) << refusal.toStdString();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/step-peer-edits")));
    EXPECT_EQ(SeenAt(folder, QStringLiteral("peer-edits")), QString()) << "his edit after the administrator's end";
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/step-peer-sees-new-level"))) << "a level added while he works";
    EXPECT_EQ(peerCode, 0) << "the user's program:\n" << peerOutput.right(20000).toStdString();
    if (HasFailure())
        ADD_FAILURE() << "the administrator's log:\n" << LastLogLines(j, 60);
}

} // namespace pgserverjourney

// ---- a program killed while it holds an object

namespace pgserverjourney {

const char* const cKillPeerTest = "PgServerJourney.DISABLED_ThePlainUserKilledInTheMiddleOfATransformation";

// The plain user's program: it starts the transformation of the point the
// administrator drew, and is killed in the middle of it.
TEST(PgServerJourney, DISABLED_ThePlainUserKilledInTheMiddleOfATransformation)
{
    const QString folder = qEnvironmentVariable(cPeerFolder);
    ASSERT_FALSE(folder.isEmpty()) << "run by the administrator's journey, which names " << cPeerFolder;
    TJourney j;
    ASSERT_TRUE(TakeConnectionFile(j, folder));
    j.Run([&](TJourney& J) -> TScript {
        TMapCoordF at;
        auto found = NovakFindsTheAdministratorsPoint(J, folder, QStringLiteral("admin-drew"), at);
        co_await found;
        auto chosen = SelectAndChoose(J, at, QStringLiteral("Transformace"));
        co_await chosen;
        auto answer = ModeOrMessage(J, QStringLiteral("his transformation of the point"), [] { return Transforming(); });
        QWidget* front = co_await answer;
        auto moving = J.Pause(200);
        co_await moving;
        Reached(folder, QStringLiteral("peer-transforming"),
                front == TJourney::MainWindow() ? QString() : TJourney::MessageText(front));
        // Killed here by the administrator's journey.
        auto killed = OtherReached(J, folder, QStringLiteral("never"));
        co_await killed;
    });
    ADD_FAILURE() << "the program was not killed";
}

TEST(PgServerJourney, AProgramKilledInTheMiddleOfATransformationHoldsNothingForTheOtherAtOnce)
{
    KARBO_REQUIRE_PG();
    TJourney j;
    TTwoProgramServer server(j, QStringLiteral("t"));
    ASSERT_EQ(server.SetupCode, 0);
    const QString& folder = server.Folder;
    QProcess& peer = server.Peer;
    bool peerKilled = false;
    QString takenAnswer, sessionsCount;
    QStringList sessionCells;
    const int code = j.Run([&](TJourney& J) -> TScript {
        TMapCoordF at;
        auto drawn = AdministratorAddsNovakAndDrawsAPoint(J, at);
        co_await drawn;
        Reached(folder, QStringLiteral("admin-drew"), PointText(at));
        StartPeer(peer, cKillPeerTest);
        auto transforming = OtherReached(J, folder, QStringLiteral("peer-transforming"));
        co_await transforming;
        // The user's program dies (kill -9) in the middle of his move.
        peer.kill();
        auto dead = J.UntilTrue(QStringLiteral("the user's program dead"),
                                [&peer] { return peer.state() == QProcess::NotRunning; });
        co_await dead;
        peerKilled = true;
        // The administrator's program, running all the while, takes the
        // point at once.
        auto chosen = SelectAndChoose(J, at, QStringLiteral("Transformace"));
        co_await chosen;
        auto answer = ModeOrMessage(J, QStringLiteral("his transformation of the point, or a refusal"),
                                    [] { return Transforming(); }, 10000);
        QWidget* front = co_await answer;
        if (front != TJourney::MainWindow()) {
            takenAnswer = TJourney::MessageText(front);
            J.Key(front, Qt::Key_Return);
        } else {
            // He moves it, and ends the mode: the move is stored.
            const TMapCoordF to(at.Y + 20, at.X + 20);
            J.MapDrag(at, to);
            auto dragged = J.Pause(300);
            co_await dragged;
            J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Ukončit reřim")});
        }
        auto ended = J.UntilTrue(QStringLiteral("the transformation ended"),
                                 [] { return !Transforming() && !QApplication::activeModalWidget(); });
        co_await ended;
        // The sessions: his own alone.
        J.ChooseMenu(cSessionsCommand);
        auto sessionsShown = J.Window(QStringLiteral("Aktivní relace"));
        QWidget* sessions = co_await sessionsShown;
        auto listed = J.UntilTrue(QStringLiteral("the sessions listed"), [&sessionCells, sessions] {
            sessionCells = Cells(sessions);
            return sessionCells.contains(QStringLiteral("ADMIN"));
        });
        co_await listed;
        if (auto* count = sessions->findChild<QLabel*>(QStringLiteral("stbClients")))
            sessionsCount = count->text().trimmed();
        J.Key(sessions, Qt::Key_Escape);
        auto sessionsGone = J.Gone(QStringLiteral("Aktivní relace"));
        co_await sessionsGone;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    const auto [peerCode, peerOutput] = EndPeer(peer);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(peerKilled);
    EXPECT_EQ(SeenAt(folder, QStringLiteral("peer-transforming")), QString()) << "the user's transformation began";
    EXPECT_EQ(takenAnswer, QString()) << "the point was refused after its holder died";
    EXPECT_FALSE(sessionCells.contains(QStringLiteral("NOVAK"))) << sessionCells.join(u'|').toStdString();
    EXPECT_EQ(sessionsCount, QStringLiteral("Počet aktivních relací : 1"));
    if (HasFailure())
        ADD_FAILURE() << "the administrator's log:\n" << LastLogLines(j, 60) << "\nthe user's program:\n"
                      << peerOutput.right(20000).toStdString();
}

} // namespace pgserverjourney

// ---- the server restarted under two programs

namespace pgserverjourney {

const char* const cRestartPeerTest = "PgServerJourney.DISABLED_AProgramWhoseServerIsRestarted";
const char* const cPeerUser = "KARBO_JOURNEY_PEER_USER";

// One of the two programs the server is restarted under: the administrator
// makes a file of his own (attached at once), the plain user logs in for the
// first time; each then waits for what his program tells him.
TEST(PgServerJourney, DISABLED_AProgramWhoseServerIsRestarted)
{
    const QString folder = qEnvironmentVariable(cPeerFolder);
    const QString user = qEnvironmentVariable(cPeerUser);
    ASSERT_FALSE(folder.isEmpty() || user.isEmpty()) << "run by the restart journey, which names " << cPeerFolder;
    TJourney j;
    ASSERT_TRUE(TakeConnectionFile(j, folder));
    j.Run([&](TJourney& J) -> TScript {
        if (user == QStringLiteral("ADMIN")) {
            auto loggedIn = LogInAs(J, user, QStringLiteral("Spravce-Heslo-2026"), QString());
            co_await loggedIn;
            auto mapWindowUp =
                J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
            co_await mapWindowUp;
            auto file = journey::CreateGraphicFile(J, QStringLiteral("DNESNI"));
            co_await file;
        } else {
            auto loggedIn = LogInAs(J, user, QString(), QStringLiteral("Novak-Heslo-2026"));
            co_await loggedIn;
        }
        // What he did is stored as he did it: a moment later the server
        // goes away.
        auto worked = J.Pause(1500);
        co_await worked;
        Reached(folder, user + QStringLiteral("-ready"));
        auto told = J.Message(QStringLiteral("spojení"), cPeerPatienceMs);
        QWidget* box = co_await told;
        Reached(folder, user + QStringLiteral("-told"), TJourney::MessageText(box));
        // The program ends itself after the message.
        auto ended = OtherReached(J, folder, QStringLiteral("never"));
        co_await ended;
    });
    ADD_FAILURE() << "the program went on without its server";
}

TEST(PgServerJourney, TheServerRestartedUnderTwoProgramsEachSaysSoInCzechAndNothingTheUserSetUpIsLost)
{
    KARBO_REQUIRE_PG();
    TJourney j;
    TTwoProgramServer server(j, QStringLiteral("r"));
    ASSERT_EQ(server.SetupCode, 0);
    const QString& folder = server.Folder;
    // The administrator's first login and the plain user's account.
    const int setupCode = j.Run([&](TJourney& J) -> TScript {
        auto added = AdministratorAddsNovak(J);
        co_await added;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    ASSERT_EQ(setupCode, 0);
    // Both programs at work.
    QProcess adminPeer, userPeer;
    const auto start = [&](QProcess& Peer, const QString& User) {
        PreparePeer(Peer, folder);
        QProcessEnvironment env = Peer.processEnvironment();
        env.insert(QString::fromLatin1(cPeerUser), User);
        Peer.setProcessEnvironment(env);
        StartPeer(Peer, cRestartPeerTest);
    };
    start(adminPeer, QStringLiteral("ADMIN"));
    start(userPeer, QStringLiteral("NOVAK"));
    const auto waitFor = [&](const QString& Step, int Ms) {
        for (int i = 0; i < Ms / 100 && !QFile::exists(folder + QStringLiteral("/step-") + Step); ++i)
            QTest::qWait(100);
        return QFile::exists(folder + QStringLiteral("/step-") + Step);
    };
    const bool ready = waitFor(QStringLiteral("ADMIN-ready"), cPeerPatienceMs) &&
                       waitFor(QStringLiteral("NOVAK-ready"), cPeerPatienceMs);
    EXPECT_TRUE(ready);
    // The database administrator restarts the server for maintenance.
    const bool restarted = ready && TPgCluster::Get().Restart();
    EXPECT_TRUE(restarted);
    adminPeer.waitForFinished(cPeerPatienceMs);
    userPeer.waitForFinished(cPeerPatienceMs);
    const auto [adminCode, adminOutput] = EndPeer(adminPeer);
    const auto [userCode, userOutput] = EndPeer(userPeer);
    for (const QString& who : {QStringLiteral("ADMIN"), QStringLiteral("NOVAK")}) {
        const QString told = SeenAt(folder, who + QStringLiteral("-told"));
        EXPECT_TRUE(told.contains(QStringLiteral("spojení se serverem bylo ztraceno")) &&
                    told.contains(QStringLiteral("restartován")) && told.contains(QStringLiteral("jsou uloženy")))
            << who.toStdString() << ": " << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("terminating")) || told.contains(QStringLiteral("FATAL")))
            << who.toStdString() << ": " << told.toStdString();
    }
    EXPECT_EQ(adminCode, TMapMainForm::EnforcedEndStatus) << adminOutput.right(20000).toStdString();
    EXPECT_EQ(userCode, TMapMainForm::EnforcedEndStatus) << userOutput.right(20000).toStdString();

    // His next start: the file he made is attached and in his display
    // tree, and nothing asks to attach the application's file again.
    j.LoginMessages.clear();
    bool fileShown = false;
    const int againCode = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = LogInAs(J, QStringLiteral("ADMIN"), QStringLiteral("Spravce-Heslo-2026"), QString());
        co_await loggedIn;
        auto shown = J.UntilTrue(QStringLiteral("his file in the display tree"), [] {
            return journey::TreeRow(journey::DisplayTree(), QStringLiteral("DNESNI")) != nullptr;
        }, 10000);
        co_await shown;
        fileShown = true;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(againCode, 0);
    EXPECT_TRUE(fileShown);
    EXPECT_FALSE(j.LoginMessages.join(u'|').contains(QStringLiteral("Připojit aplikační soubor")))
        << j.LoginMessages.join(u'|').toStdString();
    if (HasFailure())
        ADD_FAILURE() << "the log:\n" << LastLogLines(j, 60) << "\nthe administrator's program:\n"
                      << adminOutput.right(20000).toStdString();
}

} // namespace pgserverjourney

// ---- the server going away in the middle of a big import

namespace pgserverjourney {

const char* const cImportPeerTest = "PgServerJourney.DISABLED_AProgramImportingWhenItsServerGoesAway";
const char* const cImportSource = "KARBO_JOURNEY_PEER_IMPORT";
// Enough that the import's transaction runs well over a second on the
// server, on a fast machine too, so that the strike falls inside it.
constexpr int cImportedPoints = 8000;
constexpr int cImportedLines = 8000;
const QString cImportFile = QStringLiteral("HROMADNY");

// The log's problems apart, as one may hold lines of its own.
const QChar cProblemsApart(0x1e);

// What a program saw so far, written over at each new message.
void ReachedAgain(const QString& Folder, const QString& Step, const QString& Seen)
{
    QFile::remove(Folder + QStringLiteral("/step-") + Step);
    Reached(Folder, Step, Seen);
}

// A shapefile of Count points on a grid around Y 740 000, X 1 045 000 of
// the national grid, in the east-north form other programs write.
bool MakePointsShapefile(const QString& Dir, int Count, QString& File, QString& Error)
{
    QStringList features;
    features.reserve(Count);
    for (int i = 0; i < Count; ++i)
        features << QStringLiteral("{\"type\":\"Feature\",\"properties\":{\"CISLO\":%1},\"geometry\":"
                                   "{\"type\":\"Point\",\"coordinates\":[%2,%3]}}")
                        .arg(i)
                        .arg(-(740000.0 + (i % 200) * 5), 0, 'f', 2)
                        .arg(-(1045000.0 + (i / 200) * 5), 0, 'f', 2);
    const QByteArray json = (QStringLiteral("{\"type\":\"FeatureCollection\",\"features\":[") + features.join(u',') +
                             QStringLiteral("]}")).toUtf8();
    File = Dir + QStringLiteral("/body.shp");
    return journey::MakeShapefile(Dir, QStringLiteral("body"), json, Error);
}

// A drawing of Count line strings of three vertices on level 5, in the
// millimetres of the national grid around Y 740 000, X 1 045 000, laid
// element by element as another system writes it.
bool MakeLinesDrawing(const QString& Dir, int Count, QString& File)
{
    QByteArray data = dgnfixtures::Seed();
    for (int i = 0; i < Count; ++i) {
        const int y = 740000000 + (i % 100) * 10000, x = 1045000000 + (i / 100) * 10000;
        data += dgnfixtures::Vertices(4, {{y, x}, {y + 4000, x + 1000}, {y + 8000, x}}, {.Level = 5});
    }
    File = Dir + QStringLiteral("/linie.dgn");
    return dgnfixtures::WriteFile(File, data + dgnfixtures::EndOfDesign());
}

// The command of "Nástroje → Aktivní soubor → Importovat" that brings File
// in, and its wizard's title: a design file's or a shapefile's.
std::pair<QString, QString> ImportCommandOf(const QString& File)
{
    if (File.endsWith(QStringLiteral(".dgn")))
        return {QStringLiteral("grafiku ze souboru formátu DGN ..."), QStringLiteral("Import z DGN do aktivního souboru")};
    return {QStringLiteral("grafiku ze souboru formátu Shapefile ..."),
            QStringLiteral("Import ze Shapefile do aktivního souboru")};
}

// File imported into the active file through its wizard, each message on
// the way read into Messages (and shown to Note) and confirmed.
TScript ImportIntoActiveFile(TJourney& J, QString File, QStringList* Messages,
                             std::function<void(const QString&)> Note = {})
{
    const auto [command, title] = ImportCommandOf(File);
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Importovat"), command});
    auto wizard = journey::RunWizard(J, title, {{QStringLiteral("cbeSourceFileName"), File}}, Messages, {}, {},
                                     [Note](const QString& Text) {
                                         if (Note)
                                             Note(Text);
                                         return QString();
                                     });
    co_await wizard;
}

// The administrator's program that imports the shapefile or the drawing
// into his file on the server, which goes away meanwhile: every message it
// shows is written down for the journey, and the log's problems with the
// last one.
TEST(PgServerJourney, DISABLED_AProgramImportingWhenItsServerGoesAway)
{
    const QString folder = qEnvironmentVariable(cPeerFolder);
    const QString source = qEnvironmentVariable(cImportSource);
    ASSERT_FALSE(folder.isEmpty() || source.isEmpty()) << "run by the import journey, which names " << cPeerFolder;
    TJourney j;
    ASSERT_TRUE(TakeConnectionFile(j, folder));
    j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = LogInAs(J, QStringLiteral("ADMIN"), QStringLiteral("Spravce-Heslo-2026"), QString());
        co_await loggedIn;
        auto active = J.UntilTrue(QStringLiteral("his file active"), [] { return ActiveObjectCount() == 0; }, 10000);
        co_await active;
        auto selecting = journey::ChooseSelectionMode(J);
        co_await selecting;
        Reached(folder, QStringLiteral("import-ready"));
        QStringList seen;
        const auto note = [&](const QString& Text) {
            ReachedAgain(folder, QStringLiteral("import-problems"), J.LogProblems().join(cProblemsApart));
            ReachedAgain(folder, QStringLiteral("import-messages"), seen.join(QStringLiteral("\n|\n")));
            if (Text.contains(QStringLiteral("spojení se serverem bylo ztraceno")))
                Reached(folder, QStringLiteral("import-told"), Text);
        };
        auto wizard = ImportIntoActiveFile(J, source, &seen, note);
        co_await wizard;
        note(QString());
        // The import has ended; the program tells him that its server went
        // away, and ends itself after the message.
        auto told = J.Message(QStringLiteral("spojení se serverem bylo ztraceno"), cPeerPatienceMs);
        QWidget* box = co_await told;
        seen << TJourney::MessageText(box);
        note(TJourney::MessageText(box));
        auto ended = OtherReached(J, folder, QStringLiteral("never"));
        co_await ended;
    });
    ADD_FAILURE() << "the program went on without its server";
}

// How the server goes away under the import, and what is imported.
enum class TImportStrike { Restart, ConnectionCut };
enum class TImportSource { Shapefile, Drawing };

struct TImportCase
{
    TImportStrike Strike;
    TImportSource Source;
};

void PrintTo(const TImportCase& Case, std::ostream* Os)
{
    *Os << (Case.Source == TImportSource::Drawing ? "Dgn" : "")
        << (Case.Strike == TImportStrike::Restart ? "ServerRestarted" : "ConnectionCut");
}

class PgServerImportStrike : public ::testing::TestWithParam<TImportCase>
{
};

TEST_P(PgServerImportStrike, TheProgramSaysSoKeepsNoneOfTheImportAndTheSameImportThenSucceedsWhole)
{
    KARBO_REQUIRE_PG();
    const TImportStrike strike = GetParam().Strike;
    const bool drawing = GetParam().Source == TImportSource::Drawing;
    TJourney j;
    TTwoProgramServer server(j, QStringLiteral("i%1%2")
                                    .arg(drawing ? QStringLiteral("d") : QString())
                                    .arg(strike == TImportStrike::Restart ? QStringLiteral("r") : QStringLiteral("c")));
    ASSERT_EQ(server.SetupCode, 0);
    const QString& folder = server.Folder;
    QString source, error;
    ASSERT_TRUE(QDir().mkpath(j.File(QStringLiteral("data"))));
    if (drawing)
        ASSERT_TRUE(MakeLinesDrawing(j.File(QStringLiteral("data")), cImportedLines, source));
    else
        ASSERT_TRUE(MakePointsShapefile(j.File(QStringLiteral("data")), cImportedPoints, source, error))
            << error.toStdString();
    const int imported = drawing ? cImportedLines : cImportedPoints;
    // The administrator's first login, with his own password; his file on
    // the server with a level of his own for the points.
    const int setupCode = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword, QStringLiteral("Spravce-Heslo-2026"));
        co_await loggedIn;
        auto mapWindowUp =
            J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapWindowUp;
        auto file = journey::CreateGraphicFile(J, cImportFile);
        co_await file;
        auto levelAdded = journey::AddLevelByHand(J, 100, QStringLiteral("Místní data\\Body"));
        co_await levelAdded;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    ASSERT_EQ(setupCode, 0);
    // His program imports; the strike comes when its write has run a while
    // on the server.
    QProcess& peer = server.Peer;
    QProcessEnvironment env = peer.processEnvironment();
    env.insert(QString::fromLatin1(cImportSource), source);
    peer.setProcessEnvironment(env);
    StartPeer(peer, cImportPeerTest);
    const auto writing = [&] {
        return TPgCluster::Get().Psql(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = '%1' AND "
                                                     "backend_xid IS NOT NULL AND now() - xact_start > interval '1 second'")
                                          .arg(server.Database)) != QStringLiteral("0");
    };
    bool struck = false;
    for (int i = 0; i < cPeerPatienceMs / 100 && peer.state() != QProcess::NotRunning && !struck; ++i) {
        if (QFile::exists(folder + QStringLiteral("/step-import-ready")) && writing()) {
            if (strike == TImportStrike::Restart)
                struck = TPgCluster::Get().Restart();
            else
                struck = TPgCluster::Get().Psql(QStringLiteral("SELECT bool_and(pg_terminate_backend(pid)) FROM "
                                                               "pg_stat_activity WHERE datname = '%1'")
                                                    .arg(server.Database)) == QStringLiteral("t");
            break;
        }
        QTest::qWait(100);
    }
    EXPECT_TRUE(struck) << "the import never wrote a second long on the server";
    peer.waitForFinished(cPeerPatienceMs);
    const auto [peerCode, peerOutput] = EndPeer(peer);
    const QString messages = SeenAt(folder, QStringLiteral("import-messages"));
    const QString problems = SeenAt(folder, QStringLiteral("import-problems"));
    // Told in Czech that the import was not stored and that the server went
    // away, and the program ended by itself; never that the import
    // succeeded.
    const QString told = SeenAt(folder, QStringLiteral("import-told"));
    EXPECT_TRUE(messages.contains(QStringLiteral("Import se nepodařilo uložit, cílový soubor zůstal beze změny!")))
        << messages.toStdString();
    EXPECT_FALSE(messages.contains(QStringLiteral("úspěšně"))) << messages.toStdString();
    // Of the loss he reads the failed write, the import not stored and the
    // program's end, not a box for each request that met the loss meanwhile.
    for (const QString& shown : messages.split(QStringLiteral("\n|\n"), Qt::SkipEmptyParts))
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Objekt se nepodařilo zapsat!")) ||
                    shown.startsWith(QStringLiteral("Import se nepodařilo uložit")) ||
                    shown.startsWith(QStringLiteral("Aplikace odpojena od Velantrixu")))
            << shown.toStdString();
    // Why, in Czech: the server's own words are for the log.
    EXPECT_TRUE(messages.contains(QStringLiteral("Popis chyby: spojení se serverem ztraceno"))) << messages.toStdString();
    EXPECT_FALSE(messages.contains(QStringLiteral("terminating")) || messages.contains(QStringLiteral("FATAL")) ||
                 messages.contains(QStringLiteral("server closed")))
        << messages.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("restartován")) && told.contains(QStringLiteral("jsou uloženy")))
        << told.toStdString() << "\n" << messages.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("terminating")) || told.contains(QStringLiteral("FATAL")))
        << told.toStdString();
    EXPECT_EQ(peerCode, TMapMainForm::EnforcedEndStatus) << peerOutput.right(20000).toStdString();
    // Its log: the lost connection, the one write it failed and the import
    // not stored, nothing else; it stopped at its first failed write.
    QStringList others;
    int failedWrites = 0;
    for (const QString& line : problems.split(cProblemsApart, Qt::SkipEmptyParts)) {
        if (line.contains(QStringLiteral("TGrfFile.ObjectInsert")) || line.contains(QStringLiteral("TGrfFile.ObjectWrite")))
            ++failedWrites;
        if (!line.contains(QStringLiteral("spojení se serverem"), Qt::CaseInsensitive) &&
            !line.contains(QStringLiteral("Import se nepodařilo uložit")))
            others << line;
    }
    EXPECT_TRUE(problems.contains(QStringLiteral("Spojení se serverem ztraceno"))) << problems.toStdString();
    EXPECT_LE(failedWrites, 1) << problems.left(3000).toStdString();
    EXPECT_EQ(others, QStringList()) << others.join(u'\n').left(3000).toStdString();

    // His next start: the file is there, empty, and the same import brings
    // every point in once.
    int before = -2, after = -2;
    QStringList summary;
    const int againCode = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = LogInAs(J, QStringLiteral("ADMIN"), QStringLiteral("Spravce-Heslo-2026"), QString());
        co_await loggedIn;
        auto shown = J.UntilTrue(QStringLiteral("his file active"), [] { return ActiveObjectCount() >= 0; }, 10000);
        co_await shown;
        before = ActiveObjectCount();
        auto selecting = journey::ChooseSelectionMode(J);
        co_await selecting;
        auto importedAgain = ImportIntoActiveFile(J, source, &summary);
        co_await importedAgain;
        after = ActiveObjectCount();
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(againCode, 0);
    EXPECT_EQ(before, 0);
    EXPECT_TRUE(summary.join(u'|').contains(QStringLiteral("Import úspěšně dokončen")))
        << summary.join(u'|').toStdString();
    EXPECT_EQ(after, imported);
    if (HasFailure())
        ADD_FAILURE() << "the log:\n" << LastLogLines(j, 60) << "\nthe importing program's problems:\n"
                      << problems.split(cProblemsApart).join(u'\n').left(6000).toStdString()
                      << "\nthe importing program:\n" << peerOutput.right(20000).toStdString();
}

INSTANTIATE_TEST_SUITE_P(PgServerJourney, PgServerImportStrike,
                         ::testing::Values(TImportCase{TImportStrike::Restart, TImportSource::Shapefile},
                                           TImportCase{TImportStrike::ConnectionCut, TImportSource::Shapefile},
                                           TImportCase{TImportStrike::Restart, TImportSource::Drawing}),
                         [](const ::testing::TestParamInfo<TImportCase>& Info) {
                             std::ostringstream os;
                             PrintTo(Info.param, &os);
                             return os.str();
                         });

} // namespace pgserverjourney

// ---- no password in the server's log

namespace pgserverjourney {

// A database administrator troubleshooting with log_statement = 'all' and
// the bound values logged in full (the server's defaults for them).
class TFullStatementLog
{
public:
    TFullStatementLog()
    {
        TPgCluster::Get().Psql(QStringLiteral("ALTER SYSTEM SET log_parameter_max_length = -1"));
        TPgCluster::Get().Psql(QStringLiteral("ALTER SYSTEM SET log_parameter_max_length_on_error = -1"));
        TPgCluster::Get().Psql(QStringLiteral("SELECT pg_reload_conf()"));
        QFile log(TPgCluster::Get().LogFile());
        FStart = log.size();
    }
    ~TFullStatementLog()
    {
        TPgCluster::Get().Psql(QStringLiteral("ALTER SYSTEM RESET log_parameter_max_length"));
        TPgCluster::Get().Psql(QStringLiteral("ALTER SYSTEM RESET log_parameter_max_length_on_error"));
        TPgCluster::Get().Psql(QStringLiteral("SELECT pg_reload_conf()"));
    }
    TFullStatementLog(const TFullStatementLog&) = delete;
    TFullStatementLog& operator=(const TFullStatementLog&) = delete;
    // What the server logged since.
    QString Text() const
    {
        QFile log(TPgCluster::Get().LogFile());
        if (!log.open(QIODevice::ReadOnly) || !log.seek(FStart))
            return QString();
        return QString::fromUtf8(log.readAll());
    }

private:
    qint64 FStart = 0;
};

TEST(PgServerJourney, UnderAFullStatementLogThePasswordChangedAndTheNewUsersPasswordReachNoLog)
{
    KARBO_REQUIRE_PG();
    const TFullStatementLog log;
    ASSERT_EQ(TPgCluster::Get().Psql(QStringLiteral("SHOW log_parameter_max_length")), QStringLiteral("-1"));
    TJourney j;
    const QString database = QStringLiteral("karbolinex_p%1").arg(getpid());
    const QString connect = QStringLiteral("karbolinex_connect_p%1").arg(getpid());
    const TInstallationScope installation(database, {QStringLiteral("ADMIN"), QStringLiteral("NOVAK"), connect, PgDataRole(database)});
    WriteConnectionFile(j, database, connect);
    ASSERT_EQ(ProvisionServer(), 0);
    // The administrator changes his first password and makes a user.
    const int adminCode = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword, QStringLiteral("Spravce-Heslo-2026"));
        co_await loggedIn;
        QWidget* admin = nullptr;
        auto adminOpen = OpenAdministration(J, admin);
        co_await adminOpen;
        auto added = AddUser(J, admin, QStringLiteral("NOVAK"), QStringLiteral("Jan Novak"));
        co_await added;
        J.Key(admin, Qt::Key_Escape);
        auto adminGone = J.Gone(QStringLiteral("Administrace systému"));
        co_await adminGone;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(adminCode, 0);
    // The user's first login gives his password; his next login opens
    // with it.
    const int userCode = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = LogInAs(J, QStringLiteral("NOVAK"), QString(), QStringLiteral("Novak-Heslo-2026"));
        co_await loggedIn;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(userCode, 0);
    const int againCode = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = LogInAs(J, QStringLiteral("NOVAK"), QStringLiteral("Novak-Heslo-2026"), QString());
        co_await loggedIn;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(againCode, 0);
    const QString text = log.Text();
    // The log was kept, and shows the logins it would have shown the
    // passwords of.
    EXPECT_TRUE(text.contains(QStringLiteral("karbo_srv.login("))) << text.right(3000).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("karbo_srv.set_deleted_password("))) << text.right(3000).toStdString();
    for (const QString& secret : {TJourney::FirstPassword, QStringLiteral("Spravce-Heslo-2026"),
                                  QStringLiteral("Novak-Heslo-2026")})
        EXPECT_FALSE(text.contains(secret))
            << secret.toStdString() << " in the server's log: "
            << text.mid(std::max<qsizetype>(0, text.indexOf(secret) - 300), 600).toStdString();
    // Nor a password's stored form: a verifier (the functions' own text
    // names only its prefix) or a hash of the history.
    static const QRegularExpression form(QStringLiteral(R"(SCRAM-SHA-256\$\d+:|\$[0-9a-f]{64}\b)"));
    const QRegularExpressionMatch found = form.match(text);
    EXPECT_FALSE(found.hasMatch()) << "a password form in the server's log: "
                                   << text.mid(std::max<qsizetype>(0, found.capturedStart() - 300), 600).toStdString();
    // The server still checks the rules from the password itself: a
    // repeated one is refused by the server's own function.
    EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT o_code FROM karbo_srv.password_rule('NOVAK', "
                                                    "'Novak-Heslo-2026', 'Novak-Heslo-2026')"),
                                     database),
              QStringLiteral("8"));
}

} // namespace pgserverjourney
