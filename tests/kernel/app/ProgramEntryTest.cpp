// The program's entry end to end in this process: the embedded server on a
// fresh folder, the login answered in the dialog, the main window with the
// server's title, and the ordered end when the window closes.
#include "kernel/app/CfgActions.h"
#include "kernel/app/DisplayPieces.h"
#include "kernel/app/GuiActions.h"
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapInit.h"
#include "kernel/app/MapLogin.h"
#include "kernel/app/LoginPieces.h"
#include "kernel/app/MapKernelActions.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/ProgramEntry.h"
#include "kernel/app/StartupPieces.h"
#include "kernel/app/TbFind.h"
#include "kernel/app/TbMain.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Paths.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/TbMeasureDistance.h"
#include "kernel/forms/UserLogin.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/IdentMode.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/UsersFile.h"
#include "kernel/users/UsersTables.h"
#include "kernel/users/gui/UsersBrowser.h"
#include "platform/appserver/AppServerLibrary.h"
#include "support/LogCapture.h"
#include "support/ProgramRun.h"
#include "support/ProgramStart.h"
#include "support/ShownMessages.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

namespace programentrytest {

namespace {

const char* const cPassword = "Heslo-správce-42";

// What one run of the entry saw.
struct TRun
{
    int Code = -1;
    QStringList DialogNames;
    QString Title;
    QString User;
    bool Shown = false;
    bool LoggedOutAtClose = false;
    // The configuration manager was active, and what the desktop storage
    // held under "Test|Mark" when the window was up (the run then writes
    // "seen" there).
    bool CfgActive = false;
    QString DesktopMark;
    // The main menu's shown top-level menus, the entries of its settings
    // menu (separators as "-") and of the tools' submenu as it opens.
    QStringList Menus;
    QStringList Settings;
    QStringList Tools;
};

// The entries of a menu bar or menu; only the shown ones unless asked.
QStringList Entries(const QWidget* Menu, bool All = false)
{
    QStringList result;
    if (Menu)
        for (QAction* a : Menu->actions())
            if (All || a->isVisible())
                result << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return result;
}

class ProgramEntry : public testing::Test
{
protected:
    void SetUp() override
    {
        Start.emplace(Dir.path(), QByteArray(cPassword));
        StartupHooks.InstallServer = [this](bool) {
            AppServerConfigure(AppServerDataPath(AppServerConnectionFile()),
                               [this](const QString&, const QString&) { ++Provisioned; });
            InstallAppServerLibrary();
        };
        RegisterKernelStartupPieces();
        // The display's services and the GUI pieces (the main menu among
        // them), as the program registers them.
        RegisterDisplayStartupPieces();
        // The settings menu's configuration command, as the kernel's
        // actions bring it.
        RegisterCfgActions();
    }
    void TearDown() override { Start.reset(); }

    // Runs the entry with "admin" as its argument; the login dialog is
    // answered with the password, the main window closed once it is up.
    TRun Run()
    {
        TRun run;
        TProgramRun entry;
        entry.Answer = Answer;
        entry.WhenUp = [&](TMapMainForm& main) {
            run.Shown = main.isVisible();
            run.Title = main.windowTitle();
            if (const auto* bar = main.findChild<QMenuBar*>(QStringLiteral("MainMenuBar"))) {
                run.Menus = Entries(bar);
                for (QAction* a : bar->actions())
                    if (a->text() == QStringLiteral("N&astavení") && a->menu()) {
                        run.Settings = Entries(a->menu(), true);
                        QMenu* tools = nullptr;
                        for (QAction* item : a->menu()->actions())
                            if (item->text() == QStringLiteral("Zobrazit nástroje"))
                                tools = item->menu();
                        if (tools) {
                            Q_EMIT tools->aboutToShow();
                            run.Tools = Entries(tools);
                        }
                    }
            }
            if (Map && Map->GetSysAdmin())
                run.User = Map->GetSysAdmin()->GetActiveUserRec().Common.LoginName;
            if (const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr) {
                const auto dyn = cfg->GetDyn();
                run.CfgActive = dyn && DesktopIniFile == dyn->GetIniFileObject();
                if (dyn) {
                    run.DesktopMark = dyn->ReadString(QStringLiteral("Test"), QStringLiteral("Mark"), QString());
                    dyn->WriteString(QStringLiteral("Test"), QStringLiteral("Mark"), QStringLiteral("seen"));
                }
            }
            if (WhenUp)
                WhenUp();
        };
        entry.WhenClosed = [&](TMapMainForm& main) {
            // The logout releases the administration's tables and its
            // rights; the last user's record stays with it.
            const auto admin = std::dynamic_pointer_cast<TSysAdminMgr>(Map->GetSysAdmin());
            run.LoggedOutAtClose = !main.LoggedIn() && admin && !admin->UsersFile() && !admin->InfoFile() &&
                                   !admin->RightsMgr()->RightsFile();
        };
        run.Code = entry.Run(QString::fromUtf8(cPassword));
        run.DialogNames = entry.DialogNames;
        return run;
    }

    karbo::test::TempDir Dir;
    TShownMessages Messages;
    // Runs when the main window is up, before it closes.
    std::function<void()> WhenUp;
    // Answers the login dialog in place of the administrator's password.
    std::function<int(TfrmAppLogin&)> Answer;
    int Provisioned = 0;
    std::optional<TProgramStartScope> Start;
};

} // namespace

TEST_F(ProgramEntry, StartsLogsInShowsTheMainWindowAndEndsInOrderTwice)
{
    const TRun first = Run();
    EXPECT_EQ(first.Code, 0);
    // The silent attempt as ADMIN without a password was refused; the dialog
    // came with that name, and the first password got in together with a
    // new one, which the dialog asked for next.
    EXPECT_EQ(first.DialogNames, QStringList({QStringLiteral("ADMIN"), QStringLiteral("ADMIN")}));
    EXPECT_TRUE(first.Shown);
    EXPECT_EQ(first.Title, QStringLiteral("Karbolinex"));
    EXPECT_EQ(first.User.toUpper(), QStringLiteral("ADMIN"));
    EXPECT_TRUE(first.LoggedOutAtClose);
    // The exit question was asked once.
    EXPECT_EQ(Messages.Texts.count(QStringLiteral("Ukončit program?")), 1);
    // The finalisation freed the window and the registry, and the lock is free.
    EXPECT_EQ(MapMainForm(), nullptr);
    EXPECT_EQ(Map, nullptr);
    EXPECT_FALSE(IsAppState(0));
    {
        TSingleInstance probe;
        EXPECT_TRUE(probe.Acquire());
    }
    // The password came from the environment: nothing was drawn, and the
    // first start named where it came from, once.
    EXPECT_EQ(Provisioned, 1);
    EXPECT_TRUE(QFileInfo::exists(Dir.file(QStringLiteral("data"))));

    // The user's configuration was loaded at the login and its desktop
    // stored at the logout: the next login reads it back.
    EXPECT_TRUE(first.CfgActive);
    EXPECT_EQ(first.DesktopMark, QString());
    // The main menu came up with the settings the registry and the GUI
    // settings put there; the tools' submenu offers the tools, not the menu.
    EXPECT_TRUE(first.Menus.contains(QStringLiteral("N&astavení"))) << first.Menus.join(u'|').toStdString();
    EXPECT_EQ(first.Settings, QStringList({"Konfigurace ...", "Zobrazit nástroje", "-", "Vlastní nástrojové panely", "Horké klávesy",
                                           "Nastavení Google API Key ...", "-",
                                           "Nastavení uložených pohledů ..."}));
    EXPECT_EQ(first.Tools.value(first.Tools.size() - 1), QStringLiteral("Uzamknout panely nástrojů"));
    EXPECT_FALSE(first.Tools.contains(QStringLiteral("Hlavní nabídka")));
    EXPECT_GT(first.Tools.size(), 2) << first.Tools.join(u'|').toStdString();

    const TRun second = Run();
    EXPECT_EQ(second.Code, 0);
    EXPECT_EQ(second.DesktopMark, QStringLiteral("seen"));
    EXPECT_EQ(second.DialogNames, QStringList{QStringLiteral("ADMIN")}) << "the new password is not asked again";
    EXPECT_EQ(second.User, first.User);
    EXPECT_TRUE(second.LoggedOutAtClose);
    EXPECT_EQ(Provisioned, 1);
    // No password reached the log.
    QFile log(StartupLogFileName);
    if (log.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(log.readAll().contains(QByteArray(cPassword)));
    }
}

TEST_F(ProgramEntry, AWindowClosedBeforeTheLoginEndsTheProgramWithoutALogin)
{
    // The window is closed as it appears, before any event loop runs: the
    // program ends there, where the close used to be lost and the loop
    // waited for ever behind a hidden, logged-in window.
    struct TCloseAtShow : QObject
    {
        bool eventFilter(QObject* Watched, QEvent* Event) override
        {
            if (auto* main = qobject_cast<TMapMainForm*>(Watched); main && Event->type() == QEvent::Show && !Closed) {
                Closed = true;
                QTimer::singleShot(0, main, &QWidget::close);
            }
            return false;
        }
        bool Closed = false;
    } closeAtShow;
    qApp->installEventFilter(&closeAtShow);
    const TRun ended = Run();
    qApp->removeEventFilter(&closeAtShow);
    EXPECT_TRUE(closeAtShow.Closed);
    EXPECT_EQ(ended.Code, 0);
    EXPECT_TRUE(ended.DialogNames.isEmpty());
    EXPECT_FALSE(ended.Shown);
    EXPECT_EQ(MapMainForm(), nullptr);
    EXPECT_EQ(Map, nullptr);
    // The next run logs in and ends in order.
    const TRun next = Run();
    EXPECT_EQ(next.Code, 0);
    // The first login of the installation: the dialog asks for a new password too.
    EXPECT_EQ(next.DialogNames, QStringList({QStringLiteral("ADMIN"), QStringLiteral("ADMIN")}));
    EXPECT_TRUE(next.Shown);
    EXPECT_TRUE(next.LoggedOutAtClose);
}

TEST_F(ProgramEntry, ACancelledLoginEndsSilentlyWithTheFinalisation)
{
    LoginNameFromCommandLine = true;
    TAplikRes::ExecDialog = [](QDialog&) { return int(QDialog::Rejected); };
    QByteArray program("karbolinex"), name("admin");
    char* argv[] = {program.data(), name.data(), nullptr};
    EXPECT_EQ(MapProgramEntry(2, argv), 0);
    EXPECT_EQ(MapMainForm(), nullptr);
    EXPECT_EQ(Map, nullptr);
    EXPECT_TRUE(Messages.Texts.isEmpty()) << Messages.Texts.join(u'|').toStdString();
}

TEST_F(ProgramEntry, ARefusedConnectionIsShownOnceAndEndsWithAnError)
{
    QFile f(ConnectionFileOverride);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // No server answers at this address.
    f.write("[Connection]\naddress=127.0.0.1\nport=1\n");
    f.close();
    QByteArray program("karbolinex");
    char* argv[] = {program.data(), nullptr};
    EXPECT_EQ(MapProgramEntry(1, argv), 1);
    EXPECT_EQ(Messages.Texts.size(), 1) << Messages.Texts.join(u'|').toStdString();
    EXPECT_EQ(MapMainForm(), nullptr);
}

// A data path far beyond what the system opens is refused at once, with a
// short message; nothing is made on the disk.
TEST_F(ProgramEntry, AHugeDataPathIsRefusedAtOnceWithAShortMessage)
{
    QFile f(ConnectionFileOverride);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray huge = Dir.file(QStringLiteral("data")).toUtf8() + '/' + QByteArray(1000000, 'd');
    f.write("[Connection]\naddress=<dll>\nport=8403\ndata-path=" + huge + "\n");
    f.close();
    LoginNameFromCommandLine = true;
    TAplikRes::ExecDialog = [](QDialog&) { return int(QDialog::Rejected); };
    QByteArray program("karbolinex"), name("admin");
    char* argv[] = {program.data(), name.data(), nullptr};
    EXPECT_EQ(MapProgramEntry(2, argv), 1);
    ASSERT_EQ(Messages.Texts.size(), 1) << Messages.Texts.join(u'|').left(2000).toStdString();
    EXPECT_TRUE(Messages.Texts[0].contains(QStringLiteral("delší, než systém dovoluje")))
        << Messages.Texts[0].left(2000).toStdString();
    EXPECT_LT(Messages.Texts[0].size(), 1000);
    EXPECT_FALSE(QFileInfo::exists(Dir.file(QStringLiteral("data"))));
    EXPECT_EQ(MapMainForm(), nullptr);
    EXPECT_EQ(Provisioned, 0);
}

TEST_F(ProgramEntry, TheMapWindowsLeftOpenAtTheEndReopenAtTheNextStart)
{
    // The map display's pieces, as the program has them.
    RegisterDisplayStartupPieces();
    auto openWindows = [] {
        QList<int> open;
        const IMapWindowsPtr windows = Map && Map->GetGUI() ? Map->GetGUI()->GetMapWindows() : nullptr;
        for (int n = 0; windows && n < WinIDCount; ++n)
            if (windows->GetWindow(TWinID(n)))
                open << n;
        return open;
    };
    // The frame of the open window of that number in the main window.
    auto frameOf = [](int WinID) -> QWidget* {
        const IMapWindowsPtr windows = Map && Map->GetGUI() ? Map->GetGUI()->GetMapWindows() : nullptr;
        auto* window = windows ? dynamic_cast<QWidget*>(windows->GetWindow(TWinID(WinID)).get()) : nullptr;
        return window ? window->parentWidget() : nullptr;
    };
    const QRect placed[2] = {QRect(10, 20, 330, 240), QRect(120, 90, 300, 220)};
    QList<int> first, second;
    WhenUp = [&] {
        first = openWindows();
        // The user opens the third window (number 2) from the window switcher.
        if (QAction* toggle = Map->GetGUI()->GetActions()->Find(QStringLiteral("A_WinSwitch2")))
            toggle->trigger();
        QCoreApplication::processEvents();
        first << -1 << openWindows();
        // Its view, moved to 1:3 000, is what it opens at the next time.
        if (const IMapWindowPtr third = Map->GetGUI()->GetMapWindows()->GetWindow(2))
            third->GetProjection()->SetProjection(96, TMapCoordF(-740000, -1045000), 3000, 0);
        // So are the places the user gave both windows in the main window.
        for (int n : {0, 2})
            if (QWidget* frame = frameOf(n)) {
                frame->showNormal();
                frame->setGeometry(placed[n == 2]);
            }
        QCoreApplication::processEvents();
    };
    EXPECT_EQ(Run().Code, 0);
    EXPECT_EQ(first, (QList<int>{0, -1, 0, 2}));

    double scale = 0;
    TMapCoordF center;
    QList<QRect> reopened;
    QList<bool> maximised;
    WhenUp = [&] {
        second = openWindows();
        if (const IMapWindowPtr third = Map->GetGUI()->GetMapWindows()->GetWindow(2))
            scale = third->GetProjection()->Scale(), center = third->GetProjection()->Center();
        for (int n : {0, 2})
            if (QWidget* frame = frameOf(n))
                reopened << frame->geometry(), maximised << frame->isMaximized();
    };
    EXPECT_EQ(Run().Code, 0);
    EXPECT_EQ(second, (QList<int>{0, 2}));
    EXPECT_DOUBLE_EQ(scale, 3000);
    EXPECT_DOUBLE_EQ(center.Y, -740000);
    EXPECT_DOUBLE_EQ(center.X, -1045000);
    EXPECT_EQ(reopened, (QList<QRect>{placed[0], placed[1]}));
    EXPECT_EQ(maximised, (QList<bool>{false, false}));
}

TEST_F(ProgramEntry, TheLoggedInAdministratorHoldsTheRightsRegisteredAtLoginThroughHisGroup)
{
    // Logged in, the rights manager answers from the registry the login
    // filled and the administrators' group's defaults: a right registered
    // for users is held, a name nobody registered is not.
    std::optional<bool> custom, unknown;
    WhenUp = [&] {
        const IRightsMgrPtr rights = Map->GetSysAdmin()->Rights();
        if (!rights)
            return;
        custom = rights->HasRight(TGuiActions::CustomToolBarsRight.join(QLatin1Char('\\')));
        unknown = rights->HasRight(QStringLiteral("Settings\\Nothing\\Edit"));
    };
    const TRun run = Run();
    ASSERT_EQ(run.Code, 0);
    EXPECT_EQ(run.User.toUpper(), QStringLiteral("ADMIN"));
    ASSERT_TRUE(custom.has_value()) << "no rights manager after the login";
    EXPECT_TRUE(*custom);
    EXPECT_FALSE(unknown.value_or(true));
}

TEST_F(ProgramEntry, AnAccountResetByTheAdministrationLogsInWithTheEmptyPasswordOnlyTogetherWithANewOne)
{
    // The application's name, as the program sets it: the name the server's
    // tables were made for.
    const QString savedAppName = MapAppName;
    MapAppName = QStringLiteral("Karbolinex");
    const auto restoreAppName = qScopeGuard([&] { MapAppName = savedAppName; });
    // Logged in, the administration deletes the administrator's password.
    bool reset = false;
    WhenUp = [&] {
        const IUsersFilePtr users = TUsersFile::Open(true);
        reset = users && users->PasswordReset(Map->GetSysAdmin()->ActiveUser());
    };
    ASSERT_EQ(Run().Code, 0);
    ASSERT_TRUE(reset) << Messages.Texts.join(u'|').toStdString();
    WhenUp = nullptr;

    // The silent attempt with the empty password gets the change demand: the
    // dialog asks for a new password, and the empty one with it gets in.
    const QString fresh = QStringLiteral("Nové-heslo-7");
    QList<bool> newPasswordAsked;
    Answer = [&](TfrmAppLogin& Login) {
        newPasswordAsked << Login.pnlNewPassword->isVisible();
        Login.edtPassword->setText(QString());
        Login.edtNewPassword->setText(fresh);
        Login.edtConfirmNewPassword->setText(fresh);
        Login.sbtOK->click();
        if (Login.isVisible())
            Login.reject();
        return Login.result();
    };
    const TRun changed = Run();
    EXPECT_EQ(changed.Code, 0);
    EXPECT_EQ(newPasswordAsked, QList<bool>{true});
    EXPECT_TRUE(changed.Shown);
    EXPECT_EQ(changed.User.toUpper(), QStringLiteral("ADMIN"));

    // The old password no longer opens the account, nor does the empty one
    // with a new one: the dialog comes back, and its cancel ends the program.
    for (const QString& tried : {QString::fromUtf8(cPassword), QString()}) {
        int asked = 0;
        Answer = [&](TfrmAppLogin& Login) {
            if (++asked > 1)
                return int(QDialog::Rejected);
            Login.edtPassword->setText(tried);
            Login.edtNewPassword->setText(QStringLiteral("Další-heslo-8"));
            Login.edtConfirmNewPassword->setText(QStringLiteral("Další-heslo-8"));
            Login.sbtOK->click();
            if (Login.isVisible())
                Login.reject();
            return Login.result();
        };
        const TRun refused = Run();
        EXPECT_EQ(refused.Code, 0);
        EXPECT_FALSE(refused.Shown);
        EXPECT_EQ(asked, 2) << tried.toStdString();
    }

    // The new password alone does.
    Answer = [&](TfrmAppLogin& Login) {
        Login.edtPassword->setText(fresh);
        Login.sbtOK->click();
        if (Login.isVisible())
            Login.reject();
        return Login.result();
    };
    const TRun again = Run();
    EXPECT_TRUE(again.Shown);
    EXPECT_EQ(again.User.toUpper(), QStringLiteral("ADMIN"));
}

TEST_F(ProgramEntry, TheLoggedInAdministratorIsNamedByTheSharedUserInformationBeforeAndAfterTheUpload)
{
    // Logged in, the system administration holds the administrator's record
    // and its tables. The shared user information of a new installation
    // names its administrator from the first login; the upload puts its
    // users, groups, server and owner there, which name them from then on,
    // also in a file; the users log
    // keeps an entry of the administrator; the users list answers the
    // chosen user.
    struct
    {
        QString ActiveName, Before, After, Group, Server;
        bool Logged = false, Exported = false, Chosen = false;
        uint32_t Active = 0, LogUser = 0, SelectedId = 0;
    } seen;
    const QString exported = Dir.file(QStringLiteral("lide.uif"));
    // The browser form of the users list, as the program installs it.
    const TUsersBrowserSelect savedSelect = UsersBrowserSelect;
    const auto restoreSelect = qScopeGuard([&] { UsersBrowserSelect = savedSelect; });
    InstallUsersBrowser();
    WhenUp = [&] {
        const auto sys = std::dynamic_pointer_cast<TSysAdminMgr>(Map->GetSysAdmin());
        const IAscPtr asc = Map->GetAsc();
        if (!sys || !asc)
            return;
        seen.Active = sys->ActiveUser();
        seen.ActiveName = sys->ActiveUserName();
        seen.Before = sys->GetUserName(seen.Active);
        sys->UploadInfo();
        seen.After = sys->GetUserName(seen.Active);
        seen.Group = sys->GetGroupName(MakeGroupID(asc->GetAppOwner(), asc->GetAppName(), QStringLiteral("Správci")));
        seen.Server = sys->GetInfo(uikServer, asc->ServerId()).Name;
        seen.Logged = sys->UsersLogFile() && sys->UsersLogFile()->WriteLog(QStringLiteral("změna hesla"));
        if (const IidaTablePtr log = Map->GetIda()->TableOpen(Map->GetIda()->GetDefaultSession(), asc->GetCfgDbName(),
                                                              QStringLiteral("UsersLog"), QString())) {
            std::vector<char> rec(size_t(log->GetRecordSize()), 0);
            if (log->First() && log->RecordRead(rec.data(), false))
                seen.LogUser = log->GetTrueValue(rec.data(), QStringLiteral("UserID")).toUInt();
            log->RecordNull(rec.data());
        }
        seen.Exported = sys->ExportInfoFile(exported);
        // The users list, answered with its first entry.
        const auto saved = TAplikRes::ExecDialog;
        TAplikRes::ExecDialog = [](QDialog& d) {
            auto* form = dynamic_cast<TBrowserDlg*>(&d);
            if (!form)
                return int(QDialog::Rejected);
            form->show();
            QCoreApplication::processEvents();
            if (form->windowTitle() != QStringLiteral("Seznam uživatelů"))
                return int(QDialog::Rejected);
            form->OkBtn->click();
            return form->result();
        };
        uint32_t id = 0;
        seen.Chosen = sys->SelectUser(id);
        seen.SelectedId = id;
        TAplikRes::ExecDialog = saved;
    };
    const TRun run = Run();
    ASSERT_EQ(run.Code, 0);
    EXPECT_TRUE(run.Shown);
    EXPECT_EQ(run.User, QStringLiteral("ADMIN"));
    ASSERT_NE(seen.Active, 0u) << "nobody logged in";
    EXPECT_EQ(seen.ActiveName, QStringLiteral("Správce"));
    EXPECT_EQ(seen.Before, QStringLiteral("Správce")) << "a new installation names its administrator from the start";
    EXPECT_EQ(seen.After, QStringLiteral("Správce"));
    EXPECT_EQ(seen.Group, QStringLiteral("Správci"));
    EXPECT_FALSE(seen.Server.isEmpty());
    EXPECT_FALSE(seen.Server.startsWith(QStringLiteral("neznámý"))) << seen.Server.toStdString();
    EXPECT_TRUE(seen.Logged);
    EXPECT_EQ(seen.LogUser, seen.Active);
    EXPECT_TRUE(seen.Exported);
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<name>Správce</name>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<name>Správci</name>"))) << text.toStdString();
    EXPECT_TRUE(seen.Chosen) << "the users list gave no user";
    EXPECT_EQ(seen.SelectedId, seen.Active) << "the only user of a new installation";
    EXPECT_TRUE(run.LoggedOutAtClose);
}


TEST_F(ProgramEntry, TheMainAndFindToolBarsComeUpInTheMainWindowAndTheSearchedTextsComeBackAtTheNextStart)
{
    // Identification, as the program registers it, searches the texts.
    const TClassCreator savedIdent = FindClassCreator(QStringLiteral("TOMIdent"));
    const auto restoreIdent = qScopeGuard([&] { RegisterClassCreator(QStringLiteral("TOMIdent"), savedIdent); });
    RegisterIdentModeClass();
    struct TBars
    {
        int MainArea = -1;
        int FindArea = -1;
        QString MainTitle;
        QStringList History;
        bool Identifying = false;
    };
    auto barsNow = [] {
        TBars bars;
        QMainWindow* main = MapMainForm();
        TMapGUI* gui = MapGUI();
        if (!main || !gui)
            return bars;
        if (auto* bar = qobject_cast<TTbMain*>(gui->FindToolBar(TTbMain::staticMetaObject));
            bar && bar->ToolBar()->parentWidget() == main) {
            bars.MainArea = int(main->toolBarArea(bar->ToolBar()));
            bars.MainTitle = bar->ToolBar()->windowTitle();
        }
        if (auto* bar = qobject_cast<TTbFind*>(gui->FindToolBar(TTbFind::staticMetaObject));
            bar && bar->ToolBar()->parentWidget() == main) {
            bars.FindArea = int(main->toolBarArea(bar->ToolBar()));
            bars.History = bar->History();
        }
        return bars;
    };
    TBars first, second;
    WhenUp = [&] {
        first = barsNow();
        auto* find = qobject_cast<TTbFind*>(MapGUI()->FindToolBar(TTbFind::staticMetaObject));
        if (!find)
            return;
        for (const char* text : {"Jihlava", "Hlavní 12"}) {
            find->SetText(QString::fromUtf8(text));
            find->A_FindExecute();
        }
        first.Identifying = Map->GetOMD() && Map->GetOMD()->ActiveMode() == omIdent;
    };
    ASSERT_EQ(Run().Code, 0);
    EXPECT_EQ(first.MainArea, int(Qt::LeftToolBarArea));
    EXPECT_EQ(first.MainTitle, QStringLiteral("Hlavní nástroje"));
    EXPECT_EQ(first.FindArea, int(Qt::TopToolBarArea));
    EXPECT_EQ(first.History, QStringList());
    EXPECT_TRUE(first.Identifying);

    WhenUp = [&] { second = barsNow(); };
    ASSERT_EQ(Run().Code, 0);
    EXPECT_EQ(second.MainArea, int(Qt::LeftToolBarArea));
    EXPECT_EQ(second.FindArea, int(Qt::TopToolBarArea));
    EXPECT_EQ(second.History, (QStringList{"Hlavní 12", "Jihlava"}));
    EXPECT_FALSE(Messages.Texts.contains(QStringLiteral("Není zadán text pro vyhledávání!")));
}

TEST_F(ProgramEntry, TheKernelsCommandsStandInTheMainMenuAfterTheLoginAndTheMeasuringBarUsesThem)
{
    // The kernel's own commands come as the program registers them.
    const TLoginGuiRegistrar saved = FindLoginGuiPiece(QStringLiteral("TMapKernelActions"));
    const auto restore = qScopeGuard([&saved] { RegisterLoginGuiPiece(QStringLiteral("TMapKernelActions"), saved); });
    RegisterKernelActions();
    QStringList windows, arrange;
    bool lockCommand = false;
    QString clearAll;
    WhenUp = [&] {
        IMapMainMenu* menu = MapMainMenu();
        const IMapMenuItemPtr item = menu ? menu->GetItem(QStringLiteral("WindowsMnu")) : nullptr;
        if (QMenu* m = item && item->TBItem() ? item->TBItem()->menu() : nullptr) {
            Q_EMIT m->aboutToShow();
            for (QAction* a : m->actions())
                if (a->isVisible())
                    windows << (a->isSeparator() ? QStringLiteral("-") : a->text());
        }
        if (const IMapMenuItemPtr order = item ? item->GetItem(QStringLiteral("OrderWindows")) : nullptr)
            if (QMenu* m = order->TBItem() ? order->TBItem()->menu() : nullptr)
                for (QAction* a : m->actions())
                    arrange << a->text();
        lockCommand = Map->GetGUI()->GetActions()->Find(QStringLiteral("A_SystemLock")) != nullptr;
        if (auto* bar = qobject_cast<TtbMeasureDistance*>(MapGUI()->FindToolBar(TtbMeasureDistance::staticMetaObject)))
            clearAll = bar->tbiDeleteAll->text();
    };
    ASSERT_EQ(Run().Code, 0);
    EXPECT_EQ(windows.mid(0, 3), QStringList({"Nové okno", "Uspořádat", "-"})) << windows.join(u'|').toStdString();
    EXPECT_TRUE(windows.value(3).endsWith(QStringLiteral("Mapové okno č.1"))) << windows.join(u'|').toStdString();
    EXPECT_EQ(arrange, QStringList({"na sebe", "pod sebe", "vedle sebe"}));
    EXPECT_TRUE(lockCommand);
    EXPECT_EQ(clearAll, QStringLiteral("Vymazat vše"));
}

} // namespace programentrytest

namespace programentrytest {

TEST_F(ProgramEntry, TheToolBarsKeepTheirPlacesFromOneLoginToTheNext)
{
    // Each shown tool bar by its title: its dock and its place in the window.
    QStringList places;
    WhenUp = [&] {
        places.clear();
        TMapMainForm* main = MapMainForm();
        ASSERT_NE(main, nullptr);
        QCoreApplication::processEvents();
        for (QToolBar* bar : main->findChildren<QToolBar*>())
            if (bar->isVisible() && !bar->isWindow())
                places << QStringLiteral("%1 @%2 (%3,%4)")
                              .arg(bar->windowTitle())
                              .arg(int(main->toolBarArea(bar)))
                              .arg(bar->geometry().x())
                              .arg(bar->geometry().y());
        places.sort();
    };
    ASSERT_EQ(Run().Code, 0);
    const QStringList first = places;
    ASSERT_FALSE(first.isEmpty());
    // The main menu heads the top dock, the other bars of its dock after it.
    EXPECT_TRUE(first.contains(QStringLiteral("Hlavní nabídka @4 (0,0)"))) << first.join(u'|').toStdString();
    ASSERT_EQ(Run().Code, 0);
    EXPECT_EQ(places, first);
    ASSERT_EQ(Run().Code, 0);
    EXPECT_EQ(places, first);
}

} // namespace programentrytest

namespace programentrytest {

struct TUnhandledCase
{
    const char* Name;
    std::function<void()> Raise;
    // The message shown (and logged); nullptr: nothing, as for EAbort.
    const char* Shown;
};
void PrintTo(const TUnhandledCase& c, std::ostream* os) { *os << c.Name; }

class UnhandledInTheEventLoop : public testing::TestWithParam<TUnhandledCase>
{};

// What an event handler, a timer or a queued call lets through reaches the
// program's application object: shown with its own text, a "%" of it too,
// and logged; the program goes on.
TEST_P(UnhandledInTheEventLoop, IsShownAndLoggedAndTheLoopGoesOn)
{
    const TUnhandledCase& c = GetParam();
    TShownMessages shown;
    karbo::test::LogCapture log;
    const bool delivered = TProgramApplication::Guarded([&] {
        c.Raise();
        return true;
    });
    EXPECT_FALSE(delivered);
    if (!c.Shown) {
        EXPECT_TRUE(shown.Texts.isEmpty());
        EXPECT_TRUE(log.Lines(mtErr).isEmpty());
        return;
    }
    const QString text = QStringLiteral("<B>Neočekávaná chyba!</B><BR>Zpráva : ") + QString::fromUtf8(c.Shown);
    EXPECT_EQ(shown.Texts, QStringList{text});
    ASSERT_EQ(log.Lines(mtErr).size(), 1);
    EXPECT_TRUE(log.Lines(mtErr).first().endsWith(text)) << log.Lines(mtErr).first().toStdString();
    // An event delivered after it is delivered as ever.
    EXPECT_TRUE(TProgramApplication::Guarded([] { return true; }));
}

INSTANTIATE_TEST_SUITE_P(
    Exceptions, UnhandledInTheEventLoop,
    testing::Values(
        TUnhandledCase{"aMessageWithPercentSigns",
                       [] { throw EMsg(QStringLiteral("Soubor nehoda%20D1.avi nelze přehrát: 100%")); },
                       "Soubor nehoda%20D1.avi nelze přehrát: 100%"},
        TUnhandledCase{"aStandardException", [] { throw std::runtime_error("bad_alloc < 5 & %s"); },
                       "bad_alloc &lt; 5 &amp; %s"},
        TUnhandledCase{"anUnknownThrow", [] { throw 42; }, "neznámá výjimka"},
        TUnhandledCase{"anAbortStaysSilent", [] { Abort(); }, nullptr}),
    [](const testing::TestParamInfo<TUnhandledCase>& i) { return std::string(i.param.Name); });

} // namespace programentrytest
