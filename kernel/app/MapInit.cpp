#include "kernel/app/MapInit.h"

#include "kernel/app/LoginPieces.h"
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/Log.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Paths.h"
#include "kernel/browsers/RecordCounter.h"
#include "kernel/controls/AniMessageDlg.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/StartupChecks.h"
#include "kernel/display/MapInterface.h"
#include "kernel/display/omd/MapOMD.h"
#include "kernel/forms/ProgressDlg.h"
#include "platform/commlib/CommLib.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QDialog>
#include <QEvent>
#include <QWidget>
#include <cstdlib>
#include <ctime>
#include <exception>

TMapInitFactory MapInitClass = [] { return std::make_unique<TMapInit>(); };
std::function<QWidget*()> SplashFormClass;
TStartupHooks StartupHooks;
QPointer<QWidget> TMapInit::FSplash;

const QString cStartupFonts = QStringLiteral("Tahoma,Verdana");

const char* const StartupServices[16] = {
    "TidaManager", "TAsc",          "TSysAdminMgr",       "TGrfCache",        "TCfgMgr",         "TIdentMgr",
    "TLayerMgr",   "TPaintMgr",     "TDbToolsMgr",        "TArchiveMgr",      "TProcessControlMgr", "TLocalizationMgr",
    "TViewControlMgr", "TPrintMgr", "TSnapMgr",           "TSoundMgr",
};

namespace {

QHash<QString, TServiceCreator>& Creators()
{
    static QHash<QString, TServiceCreator> creators;
    return creators;
}

std::unique_ptr<TMapInit> NewInit()
{
    std::unique_ptr<TMapInit> init = MapInitClass ? MapInitClass() : nullptr;
    if (!init)
        init = std::make_unique<TMapInit>();
    return init;
}

// The resource module of the running start-up; freed by step 9.
std::unique_ptr<TAplikRes> gAplikRes;
// The main window; freed by step 7.
std::unique_ptr<TMapMainForm> gMainWindow;

// The start-up form stays on top of the program's windows, and so would cover
// the login dialog and every message of the start-up: it steps back for
// good as soon as a dialog or any other modal window is shown.
class TSplashStepsBack : public QObject
{
public:
    explicit TSplashStepsBack(QWidget* Splash) : QObject(Splash), FSplash(Splash) { qApp->installEventFilter(this); }
    ~TSplashStepsBack() override
    {
        if (qApp)
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show && Watched != FSplash && Watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(Watched);
            if (w->isWindow() && (qobject_cast<QDialog*>(w) || w->isModal()) && FSplash)
                FSplash->hide();
        }
        return false;
    }

private:
    QPointer<QWidget> FSplash;
};

} // namespace

void RegisterServiceCreator(const QString& ClassName, const TServiceCreator& Creator)
{
    Creators().insert(ClassName, Creator);
}

TServiceCreator FindServiceCreator(const QString& ClassName) { return Creators().value(ClassName); }

QString DefaultLogFileName()
{
    // The account's own state folder ($XDG_STATE_HOME, else ~/.local/state),
    // never beside the executable: the log names files, users and servers,
    // and the executable's folder is shared by every account of the machine.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty())
        state = QDir::homePath() + QStringLiteral("/.local/state");
    const QString dir = state + QLatin1Char('/') + GetExeFileName();
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir + QLatin1Char('/') + GetExeFileName() + QStringLiteral(".log");
}

QString StartupLogFileName;

void InstallMessageDialog()
{
    TMessagePresenter previous = SetMessagePresenter(nullptr);
    if (previous)
        SetMessagePresenter(std::move(previous));
    else
        InstallAniMessageDlg();
}

void TMapInit::MapInitialization()
{
    SetLogFileName(StartupLogFileName.isEmpty() ? DefaultLogFileName() : StartupLogFileName);
    std::unique_ptr<TMapInit> init = NewInit();
    try {
        init->Init_Randomize();
        init->Init_Libraries();
        init->Init_Resources();
        SetAppState(asStarting);
        if (SplashFormClass)
            ShowSplash(SplashFormClass);
        init->Init_Interfaces();
        init->Init_MainForm();
        init->Init_Cursors();
        if (SplashFormClass)
            HideSplash();
        ResetAppState(asStarting);
    } catch (const EMsg& e) {
        HideSplash();
        ResetAppState(asStarting);
        // The text is shown as it stands: a server's text may hold a "%".
        MessageErrorFmt(QStringLiteral("%s"), {e.Msg()});
        throw;
    } catch (...) {
        HideSplash();
        ResetAppState(asStarting);
        throw;
    }
}

void TMapInit::MapFinalization()
{
    try {
        NewInit()->Finalization();
    } catch (...) {
        // The finalisation never raises; a failing subclass is not let through.
    }
}

void TMapInit::Finalization()
{
    try {
        Done_MainForm();
        Done_Interfaces();
        Done_Resources();
    } catch (const Exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("<B>Neočekávaná chyba v modulu %s!</B><BR>Zpráva : %s"),
                        {ClassName(), e.Message()});
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("<B>Neočekávaná chyba v modulu %s!</B><BR>Zpráva : %s"),
                        {ClassName(), QString::fromUtf8(e.what())});
    }
}

void TMapInit::ShowSplash(const std::function<QWidget*()>& Factory)
{
    HideSplash();
    if (!Factory)
        return;
    QWidget* splash = Factory();
    if (!splash)
        return;
    splash->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    new TSplashStepsBack(splash);
    splash->show();
    FSplash = splash;
    QCoreApplication::processEvents();
}

void TMapInit::HideSplash()
{
    if (!FSplash)
        return;
    FSplash->hide();
    QCoreApplication::processEvents();
    delete FSplash.data();
    FSplash = nullptr;
    QApplication::restoreOverrideCursor();
}

QWidget* TMapInit::Splash() { return FSplash.data(); }

void TMapInit::Init_Randomize() { std::srand(unsigned(std::time(nullptr))); }

void TMapInit::Init_Libraries()
{
    if (!CheckCommLibraryVersion(XARNCommCurrentVersion()))
        Abort();
    if (!InstallMissingFonts(cStartupFonts))
        WriteLogLine(mtWrn, QStringLiteral("Chyba instalace fontu \"") + cStartupFonts + QLatin1Char('"'));
    if (StartupHooks.InstallServer)
        StartupHooks.InstallServer(true);
}

void TMapInit::Init_Resources()
{
    gAplikRes = std::make_unique<TAplikRes>();
    // Every error, warning and question goes through the program's message
    // dialog; long operations show their progress in the progress dialog.
    InstallMessageDialog();
    RegisterProgressDialog();
}

void TMapInit::Init_Interfaces()
{
    Map = TMapInterface::Create();
    for (const char* name : StartupServices)
        if (const TServiceCreator c = FindServiceCreator(QLatin1String(name)))
            c(*Map);
    // The list windows' counts run on sessions of their own.
    TRecordCounter::TServices counter;
    counter.NewRegistry = [] { return IMapInterfacePtr(TMapInterface::Create()); };
    RecordCounterInstall(std::make_shared<TRecordCounter>(counter));
}

void TMapInit::Init_MainForm()
{
    gMainWindow = std::make_unique<TMapMainForm>();
    // The login creates the GUI registry over this window.
    LoginGuiCreator = []() -> IMapGUIPtr {
        return MapMainForm() ? std::make_shared<TMapGUI>(MapMainForm()) : nullptr;
    };
    // The login puts a fresh mode dispatcher into the registry; the modes
    // register their kinds with it as their libraries start.
    LoginOmdCreator = []() -> IMapOMDPtr { return std::make_shared<TMapOMD>(); };
    gMainWindow->ShowAndLogin();
}

void TMapInit::Init_Cursors() { LoadMapCursors(); }

void TMapInit::Done_MainForm()
{
    // A later login in this process must not build on the window that goes.
    LoginGuiCreator = nullptr;
    LoginOmdCreator = nullptr;
    gMainWindow.reset();
}

void TMapInit::Done_Interfaces()
{
    // Every count running ends and its worker is joined before the services
    // it copied its reach from go.
    RecordCounterInstall(nullptr);
    if (!Map)
        return;
    Map->FreeInterfaces();
    Map.reset();
}

void TMapInit::Done_Resources() { gAplikRes.reset(); }
