/*
 * Takes the program from start to a logged-in state and back again, by running fixed rows of
 * virtual steps on a short-lived TMapLogin object. The steps share little through that object,
 * mainly the address, port and names that the connection step needs; what they build or release
 * hangs on the global Map. Connecting comes first, because the user's login and the application
 * variables are asked of the connected client. Leaving stores the configuration and closes the
 * windows before the user is logged out and the connection ends. Since undoing works through Map,
 * a logout can run on a fresh object, even after a login that stopped halfway.
 */
#include "kernel/app/MapLogin.h"
#include "kernel/ida/IdaKeptPasswords.h"

#include "kernel/app/LoginPieces.h"
#include "kernel/app/NewsDlg.h"
#include "kernel/app/SyncStartDlg.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Paths.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/UserSettings.h"
#include "kernel/browsers/WizardDecoder.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/UserLogin.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/forms/cfg/CfgStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <exception>

#include <netdb.h>
#include <unistd.h>
#include <sys/socket.h>
#include <arpa/inet.h>

TMapLoginFactory MapLoginClass = [] { return std::make_unique<TMapLogin>(); };
bool LoginNameFromCommandLine = true;
QString MapAppName;
QStringList ProgramArguments;
TConnectionDialog ConnectionDialog = ConnectionInputDialog;
// This start value holds until Init_Connection replaces it with the path from the connection file
// or the dialog. A later login in the same process then takes the replaced value as its default.
QString ShareDllPath = QStringLiteral("../ShareDll/");
// Empty until the main form's constructor sets it, and emptied again by that form's destructor, so
// whoever calls it must test it first.
TLoginRestructProcess LoginRestructProcess;
std::function<void(bool Start)> LoginEventsHook;

// The port of a PostgreSQL server that the connection file names without one.
constexpr int cPostgresPort = 5432;

namespace {

// An installed factory may be empty or may return null; in both cases the plain TMapLogin runs the
// sequence, so callers can use the result without a test.
std::unique_ptr<TMapLogin> NewLogin()
{
    std::unique_ptr<TMapLogin> login = MapLoginClass ? MapLoginClass() : nullptr;
    if (!login)
        login = std::make_unique<TMapLogin>();
    return login;
}

// Clears a password field so that it does not outlive its use.
void Wipe(QString& Text)
{
    Text.fill(QChar(u'\0'));
    Text.clear();
}

} // namespace

bool ConnectionInputDialog(TConnectionEntries& Entries)
{
    TInputEditDlg dlg;
    // The port is edited in a local copy and written back after the dialog is accepted, so a
    // cancel leaves Entries.Port as it was. The row's limits, 1024 to 9999, let 8404 through;
    // Init_Connection refuses that one itself.
    int32_t port = Entries.Port;
    dlg.AddString(QStringLiteral("Adresa serveru"), 200, Entries.Address, 0, ipRequired);
    dlg.AddInteger(QStringLiteral("Port"), 50, port, 1024, 9999, 0, QString(), 0);
    dlg.AddString(QStringLiteral("Cesta pro log soubor"), 200, Entries.LogFileName, 0, 0);
    dlg.AddString(QStringLiteral("Cesta knihovny sdílení"), 200, Entries.ShareDllPath, 0, 0);
    if (!dlg.Execute(QStringLiteral("Připojení ke VAD avozodu")))
        return false;
    Entries.Port = port;
    return true;
}

QString LocalClientIp()
{
    char name[256] = {};
    // One byte less than the buffer is offered, so the last byte stays zero and a host name that
    // was cut short is still a terminated string.
    if (gethostname(name, sizeof name - 1) != 0)
        return QString();
    const QByteArray host(name);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    // Nothing has to be freed on this way out: the list is filled only when getaddrinfo succeeds.
    if (host.isEmpty() || getaddrinfo(host.constData(), nullptr, &hints, &list) != 0 || list == nullptr)
        return QString();
    QString result;
    for (addrinfo* a = list; a != nullptr; a = a->ai_next)
        if (a->ai_family == AF_INET && a->ai_addr != nullptr) {
            char text[INET_ADDRSTRLEN] = {};
            const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
            if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr) {
                result = QString::fromLatin1(text);
                break;
            }
        }
    freeaddrinfo(list);
    return result;
}

// Replaces all the global street-state lists together, so that texts, keys, the quoted list and
// the browsers' names agree. An empty value, as from a server without the variable, falls to the
// repair states.
void SelectStreetLapStates(const QString& Zefu)
{
    if (Zefu.compare(QStringLiteral("stav"), Qt::CaseInsensitive) == 0) {
        StreetLapStateTexts = ConstructionStateTexts;
        StreetLapStateKeys = ConstructionStateKeys;
    } else {
        StreetLapStateTexts = RepairStateTexts;
        StreetLapStateKeys = RepairStateKeys;
    }
    QStringList quoted, names;
    for (const QString& t : StreetLapStateTexts) {
        quoted << QLatin1Char('"') + t + QLatin1Char('"');
        // Takes all that follows the first "=": "2=abc" gives the name "abc", while the quoted
        // list keeps "2=abc" whole. A text without "=" gives an empty name, which still holds its
        // place, so the names stay in step with the texts.
        names << t.section(QLatin1Char('='), 1);
    }
    StreetLapStateList = quoted.join(QStringLiteral(", "));
    // The browsers' street-state columns decode by these names.
    SetStreetStateNames(names);
}

TMapLogin::TMapLogin() = default;

bool TMapLogin::Login()
{
    try {
        std::unique_ptr<TMapLogin> login = NewLogin();
        // The file name must be set before Init_Connection, which reads and may rewrite that file.
        // The port set here is the one proposed when there is no file.
        login->FPort = 8403;
        login->FAscFileName = ConnectionFileName();
        login->FClientIp = LocalClientIp();
        login->FAppName = MapAppName.isEmpty() ? GetExeFileName() : MapAppName;
        SetAppState(asStarting);
        login->Init_Connection();
        login->Init_User();
        login->Init_Layers();
        login->Init_MapGUI();
        login->Init_Activate();
        login->Init_AppSpecifics();
        // Rights are registered after the GUI pieces and the application's modules have been
        // installed, and the configuration is loaded after that. A step moved ahead of these would
        // work without them.
        login->Init_Rights();
        login->Init_Configuration();
        login->Init_SyncCheck();
        login->Init_Events();
        login->Init_Finish();
        ResetAppState(asStarting);
        return true;
    } catch (...) {
        // The half-done login is undone while the exception is still being
        // handled, so that the logout does not store the configuration.
        ResetAppState(asStarting);
        // Logout makes an object of its own and finds what to undo through Map. It runs every Done
        // step from the top, also for Init steps that were never reached, so a Done step must cope
        // with parts that were not started.
        Logout();
        throw;
    }
}

void TMapLogin::Logout()
{
    // The table passwords of this login go with it, whatever else fails.
    TidaKeptPasswords::Clear();
    // All steps share one try block: a step that raises skips the rest of the row, the disconnect
    // included. A step whose failure should not stop the others has to catch it itself, as
    // Done_Events does.
    std::unique_ptr<TMapLogin> login = NewLogin();
    try {
        login->Done_Events();
        login->Done_Configuration();
        login->Done_AppSpecifics();
        login->Done_MapGUI();
        login->Done_CfgMgr();
        login->Done_Activate();
        login->Done_Rights();
        login->Done_User();
        login->Done_Cache();
        login->Done_TempFiles();
        login->Done_Connection();
    } catch (const Exception& e) {
        MessageErrorFmt(QStringLiteral("<B>Neočekávaná chyba v modulu %s!</B><BR>Zpráva : %s"),
                        {login->ClassName(), e.Message()});
    } catch (const std::exception& e) {
        MessageErrorFmt(QStringLiteral("<B>Neočekávaná chyba v modulu %s!</B><BR>Zpráva : %s"),
                        {login->ClassName(), QString::fromUtf8(e.what())});
    }
}

// No connection file, dialog or password takes part here: the caller gives the address and the
// port, and the user number goes straight to the administration service. Exceptions pass on to the
// caller.
void TMapLogin::ShareLogin(const QString& Address, uint32_t User, int Port)
{
    std::unique_ptr<TMapLogin> login = NewLogin();
    login->FAddress = Address;
    login->FPort = Port;
    login->FClientIp = LocalClientIp();
    login->FAppName = MapAppName.isEmpty() ? GetExeFileName() : MapAppName;
    login->ConnectServer(apShare, QString());
    if (Map && Map->GetSysAdmin())
        Map->GetSysAdmin()->Activate(User);
    login->Init_Layers();
    login->Init_Activate();
    login->Init_AppSpecifics();
    login->Init_Configuration();
}

void TMapLogin::ShareLogout()
{
    std::unique_ptr<TMapLogin> login = NewLogin();
    login->Done_Configuration();
    login->Done_AppSpecifics();
    login->Done_Activate();
    login->Done_Connection();
}

void TMapLogin::ConnectServer(int Platform, const QString& LocSessionName)
{
    if (!Map || !Map->GetAsc())
        RaiseMsg(QStringLiteral("Chybí klient aplikačního serveru"));
    QString error;
    if (!Map->GetAsc()->Connect(TAppPlatform(Platform), QStringLiteral("applic"), LocSessionName, FAddress,
                                uint16_t(FPort), FAppName, FAppName, FClientIp, error))
        // The server's text is a text, not a format: a "%" in it stays.
        throw EMsg(QStringLiteral("%s"), {error});
}

// Settles the address, port, log file and library path from the connection file, asks the user
// when these do not suffice, and then connects. The dialog appears when the address is empty, or
// when the port is 8404 and the address is not "<dll>". Without a file the address is empty, so
// the dialog proposes "<dll>" and 8403.
void TMapLogin::Init_Connection()
{
    const QString section = QStringLiteral("Connection");
    TCfgStorage storage;
    QString logFileName;
    QString sharePath = ShareDllPath;
    if (QFileInfo::exists(FAscFileName)) {
        try {
            storage.LoadFromFile(FAscFileName);
            FAddress = storage.ReadString(section, QStringLiteral("address"), QString());
            // A server named by its host is PostgreSQL, at its own port
            // unless the file says another; "/setup" reads the file alike.
            const bool host =
                !FAddress.isEmpty() && FAddress.compare(QStringLiteral("<dll>"), Qt::CaseInsensitive) != 0;
            // The default depends on the address just read. With "<dll>" and no port entry the
            // result is 8403; with a host name and no port entry it is 5432. A port in the file
            // wins in both cases.
            FPort = storage.ReadInteger(section, QStringLiteral("port"), host ? cPostgresPort : 8403);
            logFileName = storage.ReadString(section, QStringLiteral("log-file-name"), QString());
            sharePath = storage.ReadString(section, QStringLiteral("share-dll-path"), sharePath);
        } catch (const Exception&) {
            // A read error does not end the login. Values read before it stay in use, and an
            // address still empty leads to the dialog below.
            MessageError(QStringLiteral("Chyba při čtení souboru ASC"));
        }
    }
    const bool isDll = FAddress.compare(QStringLiteral("<dll>"), Qt::CaseInsensitive) == 0;
    if (FAddress.isEmpty() || (FPort == 8404 && !isDll)) {
        TConnectionEntries entries;
        entries.Address = FAddress.isEmpty() ? QStringLiteral("<dll>") : FAddress;
        // The refused port is not offered again: 8404 from the file is shown as 8403, while 5432
        // is shown unchanged.
        entries.Port = FPort == 8404 ? 8403 : FPort;
        entries.LogFileName = logFileName;
        entries.ShareDllPath = sharePath;
        bool accepted = false;
        {
            // No user's configuration is loaded yet: the dialog keeps its
            // placement in the settings of the program.
            const bool saved = FormPlacementInCfg;
            FormPlacementInCfg = false;
            try {
                // An empty ConnectionDialog counts as a cancel, so the login ends with the message
                // below and the file is not rewritten.
                accepted = ConnectionDialog && ConnectionDialog(entries);
            } catch (...) {
                // The flag is global, so it must be put back on the exception path too; otherwise
                // later dialogs would go on keeping their placement outside the user's
                // configuration.
                FormPlacementInCfg = saved;
                throw;
            }
            FormPlacementInCfg = saved;
        }
        if (!accepted)
            RaiseMsg(QStringLiteral("Nezadané připojení k serveru"));
        if (entries.Port == 8404)
            RaiseMsg(QStringLiteral("Nesmí být použit výchozí servisní port"));
        FAddress = entries.Address;
        FPort = entries.Port;
        logFileName = entries.LogFileName;
        sharePath = entries.ShareDllPath;
        // The embedded server's data folder, the database server's root
        // certificate, database and connect role are not rows of the
        // dialog; they survive the rewrite.
        const QStringList keptKeys{QStringLiteral("data-path"), QStringLiteral("ssl-root-cert"),
                                   QStringLiteral("database"), QStringLiteral("connect-user"),
                                   QStringLiteral("connect-password")};
        QStringList kept;
        // These values must be read before storage.Clear() empties the section. A key that is
        // missing or empty reads as an empty string and is left out when the file is written
        // again.
        for (const QString& key : keptKeys)
            kept << storage.ReadString(section, key, QString());
        try {
            storage.Clear();
            storage.WriteString(section, QStringLiteral("address"), FAddress);
            storage.Write(section, QStringLiteral("port"), FPort);
            storage.WriteString(section, QStringLiteral("log-file-name"), logFileName);
            storage.WriteString(section, QStringLiteral("share-dll-path"), sharePath);
            for (qsizetype i = 0; i < keptKeys.size(); ++i)
                if (!kept[i].isEmpty())
                    storage.WriteString(section, keptKeys[i], kept[i]);
            storage.SaveToFile(FAscFileName);
        } catch (const Exception&) {
            // A failed write is only reported: this login goes on with the entered values, which
            // are already in the fields.
            MessageError(QStringLiteral("Chyba při zápisu souboru ASC"));
        }
    }
    ShareDllPath = sharePath;
    // Set before connecting, so that lines logged during the connection already go to the named
    // file. An empty name leaves the current log file in use.
    if (!logFileName.isEmpty())
        SetLogFileName(logFileName);
    ConnectServer(apMap, QStringLiteral("local"));
}

QString TMapLogin::CommandLineLoginName() const
{
    const QStringList args = ProgramArguments.isEmpty() ? QCoreApplication::arguments() : ProgramArguments;
    // Argument 0 is the program itself, so the name is argument 1: from "map", "novak" comes
    // "novak", which Init_User turns into "NOVAK".
    return args.size() > 1 ? args.at(1) : QString();
}

// Asks the server again and again until it accepts or the user cancels the dialog. The first
// attempt is made before any dialog, with the command-line name or an empty one and no password.
// When it is refused, the dialog opens without a message, and each later refusal shows the
// server's text in it.
void TMapLogin::Init_User()
{
    if (!Map || !Map->GetAsc())
        RaiseMsg(QStringLiteral("Chybí klient aplikačního serveru"));
    TUserLoginRec rec;
    if (LoginNameFromCommandLine) {
        // Cleared before the attempt, whatever its result, so a second login in the same process
        // starts with an empty name.
        LoginNameFromCommandLine = false;
        rec.LoginName = CommandLineLoginName().toUpper();
    }
    TMsgType stateType = TMsgType(3);
    bool changePassword = false;
    uint32_t userId = 0;
    for (bool typed = false;; typed = true) {
        QString stateMsg;
        const bool accepted = Map->GetAsc()->Login(rec.LoginName, rec.Password, rec.NewPassword, userId, stateType,
                                                   stateMsg, changePassword);
        // Both passwords are wiped after each attempt, accepted or not, while the login name stays
        // in the record for the next round of the dialog.
        Wipe(rec.Password);
        Wipe(rec.NewPassword);
        if (accepted) {
            // What the server tells the account that logged in (the
            // administrator: what happened to an account meanwhile).
            if (!stateMsg.isEmpty() && stateType == mtWrn)
                MessageWarning(stateMsg);
            break;
        }
        // The first try goes without a password, for an account without one;
        // its refusal is no answer to anything the user typed.
        if (!typed && !changePassword) {
            stateMsg.clear();
            stateType = mtInf;
        }
        if (!TfrmAppLogin::Execute(rec, stateType, stateMsg, true, changePassword)) {
            Wipe(rec.Password);
            Wipe(rec.NewPassword);
            Abort();
        }
    }
    // Reached only after the server accepted, so userId is the number that came with that answer.
    if (Map->GetSysAdmin())
        Map->GetSysAdmin()->Activate(userId);
}

void TMapLogin::Init_SyncCheck()
{
    TSyncStartDlg::Execute();
}

void TMapLogin::Init_Layers()
{
    if (!Map || !Map->GetLayers())
        return;
    TLayerSet all;
    // Covers each value of the enumeration from ltDig to ltSap. A layer type added outside this
    // range would not be created here.
    for (int t = ltDig; t <= ltSap; ++t)
        all.Include(TLayerType(t));
    Map->GetLayers()->CreateLayers(all, nullptr);
}

// Installs the operating modes first, then the GUI, then its pieces. Modes and pieces are looked
// up by class name, and a name without a registrar is passed over, so a program runs with just
// those it has linked in.
void TMapLogin::Init_MapGUI()
{
    if (!Map)
        return;
    if (LoginOmdCreator)
        Map->SetOMD(LoginOmdCreator());
    for (const TLoginModeEntry& m : LoginModes)
        if (const TLoginModeRegistrar r = FindLoginMode(QLatin1String(m.ClassName)))
            r(m.Number);
    if (LoginGuiCreator)
        Map->SetGUI(LoginGuiCreator());
    if (Map->GetGUI()) {
        // The photo tool bar only where the application asks for it and has
        // graphic files to save photos into.
        const bool mgrDoc = IsMgrDocEnabled();
        for (const char* name : LoginGuiPieces) {
            const QString className = QLatin1String(name);
            if (className == QLatin1String("TTbMgrDoc") && !mgrDoc)
                continue;
            if (const TLoginGuiRegistrar r = FindLoginGuiPiece(className))
                r();
        }
    }
    // Table restructures of the default session report their progress in the
    // main window.
    if (const auto ida = Map->GetIda(); ida && !ida->GetDefaultSession().isEmpty())
        if (const IidaSessionPtr session = ida->SessionOpen(ida->GetDefaultSession()))
            session->SetOnProgress([](bool& Abort, const QString& Caption, int32_t Count, int32_t Total) {
                // The session reports Count before Total, while the hook takes Total before Count.
                // Step 3 of 10 arrives as 3, 10 and is passed on as 10, 3. Both are int32_t, so
                // the compiler would not notice a mix-up. The hook is tested at every report
                // because the main form may have gone meanwhile.
                if (LoginRestructProcess)
                    LoginRestructProcess(Abort, Caption, Total, Count);
            });
}

void TMapLogin::Init_Activate()
{
    if (!Map)
        return;
    if (Map->GetDbTools())
        Map->GetDbTools()->Activate();
    if (Map->GetArchive())
        Map->GetArchive()->Activate();
    if (Map->GetGRFCache())
        Map->GetGRFCache()->Activate();
    // The layers are initialised last, once the database tools, the archive and the cache are
    // active. Done_Activate frees them first for the same reason.
    if (Map->GetLayers())
        Map->GetLayers()->InitLayers();
}

void TMapLogin::Init_AppSpecifics()
{
    // The asset register's and the reminders' modules, when linked.
    if (Map && Map->GetGUI())
        for (const char* name : LoginAppPieces)
            if (const TLoginGuiRegistrar r = FindLoginGuiPiece(QLatin1String(name)))
                r();
    // Without a client the value is empty and the repair states are chosen, so the lists are set
    // in any case, even when there is no GUI to register modules with.
    const QString zefu = Map && Map->GetAsc() ? Map->GetAsc()->GetAppvar(QStringLiteral("ZEFU")) : QString();
    SelectStreetLapStates(zefu);
}
void TMapLogin::Init_Configuration()
{
    if (!Map || !Map->GetCfg())
        return;
    Map->GetCfg()->Activate();
    // The manager must be active before it loads. This step comes after the windows and modules
    // were registered; Done_Configuration is its counterpart and saves before they are taken down.
    Map->GetCfg()->LoadConfiguration(true);
}

void TMapLogin::Init_Rights()
{
    if (Map && Map->GetSysAdmin())
        if (const IRightsMgrPtr rights = Map->GetSysAdmin()->Rights())
            rights->DoRegisterRights();
}

void TMapLogin::Init_Events()
{
    if (LoginEventsHook)
        LoginEventsHook(true);
    if (!Map || !Map->GetGUI())
        return;
    // Stands outside the try block on purpose of the outcome: a failure to activate the user
    // interface ends the login and leads to the logout, while a failure of the news is merely
    // logged.
    Map->GetGUI()->Activate();
    // The user interface is up: the news not seen yet end its activation.
    // The user can read them later from the menu, so a failure here does
    // not refuse the login.
    try {
        TNewsDlg::Execute(false);
    } catch (const Exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TNewsDlg.Execute: ") + e.Message());
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TNewsDlg.Execute: ") + QString::fromUtf8(e.what()));
    }
}

void TMapLogin::Init_Finish()
{
    ReportPreviousRunsEnd();
    // The application starts whether or not the previous run left a report.
    if (Map && Map->GetLayers())
        if (const auto grf = Map->GetLayers()->GetGrf())
            grf->ActivateApp();
}

// Reads what TMapMainForm::WriteTermination left behind. An enforced end leaves the process at
// once through _exit, so the full story can be told only at the next login that gets this far.
void TMapLogin::ReportPreviousRunsEnd()
{
    const std::unique_ptr<QSettings> settings = OpenUserSettings();
    QSettings& reg = *settings;
    const QStringList keys = reg.childKeys();
    if (keys.isEmpty())
        return;
    const QString prefix = QStringLiteral("Předchozí běh aplikace byl ");
    auto timeText = [&](const QString& Key) {
        return DateTimeToStr(QDateTimeToDateTime(reg.value(Key).toDateTime()));
    };
    if (keys.contains(QStringLiteral("Terminated-time"))) {
        const QString sender = reg.value(QStringLiteral("Terminated-sender")).toString();
        const QString time = timeText(QStringLiteral("Terminated-time"));
        // The sender's name is empty when the end came from the operator, because ReceiveHalt
        // looks up a name only for a sender other than 0. The name goes in as an argument to "%s",
        // so a "%" in it stays text.
        if (!sender.isEmpty())
            MessageInfoFmt(QStringLiteral("%s"), {QString(prefix + time + QStringLiteral(" vzdáleně ukončen uživatelem ") + sender)});
        else
            MessageInfo(prefix + time + QStringLiteral(" vzdáleně ukončen operátoren Velantrixu"));
    }
    if (keys.contains(QStringLiteral("Disconnected-time")))
        MessageInfo(prefix + timeText(QStringLiteral("Disconnected-time")) +
                    QStringLiteral(" ukončen přerušením spojení s Velantrixem!"));
    // Removed after the messages were shown, so that the same end is not reported again at the
    // next login.
    reg.remove(QStringLiteral("Terminated-time"));
    reg.remove(QStringLiteral("Terminated-sender"));
    reg.remove(QStringLiteral("Disconnected-time"));
    reg.sync();
}

void TMapLogin::Done_Events()
{
    // The hint and idle handlers are disconnected before the user interface is deactivated, the
    // reverse of what a handler needs while it works with live windows.
    if (LoginEventsHook)
        LoginEventsHook(false);
    if (!Map || !Map->GetGUI())
        return;
    // The logout goes on whatever the user interface's end reports.
    try {
        Map->GetGUI()->Deactivate();
    } catch (const Exception& e) {
        WriteLogLine(mtErr, e.Message());
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, QString::fromUtf8(e.what()));
    }
}

void TMapLogin::Done_Configuration()
{
    // A failing login must not overwrite the stored configuration.
    if (std::current_exception())
        return;
    if (!Map || !Map->GetCfg())
        return;
    Map->GetCfg()->SaveConfiguration(true);
    Map->GetCfg()->Deactivate();
}

// Empty here, but still called by Logout and ShareLogout, so a subclass can release what its
// Init_AppSpecifics added.
void TMapLogin::Done_AppSpecifics() {}

void TMapLogin::Done_MapGUI()
{
    if (!Map)
        return;
    if (const auto ida = Map->GetIda(); ida && !ida->GetDefaultSession().isEmpty())
        if (const IidaSessionPtr session = ida->SessionOpen(ida->GetDefaultSession()))
            session->SetOnProgress(nullptr);
    if (Map->GetGUI())
        Map->GetGUI()->CloseMapWindows();
    Map->SetOMD(nullptr);
    Map->SetGUI(nullptr);
}

void TMapLogin::Done_CfgMgr()
{
    // When the user is to log in again, the manager stays: Init_Configuration returns without
    // loading anything if it finds none. It must run after Done_Configuration, which needs the
    // manager for saving.
    if (Map && !IsAppState(asLoginAgain))
        Map->SetCfg(nullptr);
}

void TMapLogin::Done_Activate()
{
    if (!Map)
        return;
    if (Map->GetLayers())
        Map->GetLayers()->FreeLayers();
    if (Map->GetArchive())
        Map->GetArchive()->Deactivate();
    if (Map->GetDbTools())
        Map->GetDbTools()->Deactivate();
    if (Map->GetGRFCache())
        Map->GetGRFCache()->Deactivate();
}
void TMapLogin::Done_Rights() {}

void TMapLogin::Done_User()
{
    if (!Map)
        return;
    // Needs the connection, so it must come before Done_Connection. It also runs when the login
    // was refused or cancelled, as Login undoes every failure through the full logout.
    if (Map->GetAsc())
        Map->GetAsc()->Logout();
    if (Map->GetSysAdmin())
        Map->GetSysAdmin()->Deactivate();
}

void TMapLogin::Done_Connection()
{
    if (Map && Map->GetAsc())
        Map->GetAsc()->Disconnect();
}

void TMapLogin::Done_Cache()
{
    // Runs after Done_Activate, so the cache is already deactivated when its files are emptied.
    if (Map && Map->GetGRFCache())
        Map->GetGRFCache()->EmptyFiles();
}

void TMapLogin::Done_TempFiles()
{
    if (Map && Map->GetAsc())
        RemoveAppTempDir();
}
