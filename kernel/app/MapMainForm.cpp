#include "kernel/app/MapMainForm.h"

#include "kernel/app/MapGUI.h"
#include "kernel/app/MapLogin.h"
#include "kernel/app/MapWindows.h"
#include "kernel/app/ToolHint.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/base/Paths.h"
#include "kernel/base/UserSettings.h"
#include "kernel/controls/Controls.h"
#include "kernel/display/StatusBarMgr.h"
#include "kernel/forms/ToolScale.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"
#include "platform/engine/EngineTypes.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QWheelEvent>
#include <unistd.h>

namespace {

TMapMainForm* gMainForm = nullptr;

// The grey behind the map windows.
const QColor cClientColor(160, 160, 160);
// How long the warnings before an enforced end stay.
constexpr int cEndWarningSeconds = 5;

void Beep(TBeepType BT)
{
    if (Map)
        if (const ISoundMgrPtr sound = Map->GetSound())
            sound->Beep(BT);
}

} // namespace

std::function<void()> TMapMainForm::TerminateProcess = [] {
    SetLogFileName(QString());
    ::_exit(EnforcedEndStatus);
};
// The program's lock until the user's password is entered; "A_Lock" locks
// the selected objects, which is not what an idle program needs.
std::function<void()> TMapMainForm::LockAction = [] {
    if (TMapGUI* gui = MapGUI())
        if (QAction* a = gui->Actions().Find(QStringLiteral("A_SystemLock")))
            a->trigger();
};
std::function<QDateTime()> TMapMainForm::Now = [] { return QDateTime::currentDateTimeUtc(); };
std::function<bool()> TMapMainForm::AppActive = [] {
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
};

TMapMainForm* MapMainForm() { return gMainForm; }

TMapMainForm::TMapMainForm(QWidget* Parent)
    : QMainWindow(Parent), FMdiArea(new QMdiArea(this)), FStatusBar(new QStatusBar(this)),
      FAutoLockTimer(new QTimer(this)), FToolHintTimer(new QTimer(this)), FStatusBarMnu(new QMenu(this)), FStatusBarCfgMnu(nullptr)
{
    setObjectName(QStringLiteral("MapMainForm"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    FMdiArea->setBackground(cClientColor);
    setCentralWidget(FMdiArea);
    // The first panel takes what the others leave; the second is 100 pixels,
    // the other fourteen 50.
    for (int i = 0; i < 16; ++i) {
        auto* panel = new QLabel(FStatusBar);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        if (i == 0)
            FStatusBar->addWidget(panel, 1);
        else {
            panel->setFixedWidth(i == 1 ? 100 : 50);
            FStatusBar->addPermanentWidget(panel);
        }
        // Shown once the status bar's manager fills it: sixteen empty
        // panels side by side would make the window wider than a small
        // screen before the first fill.
        panel->hide();
        FPanels << panel;
    }
    setStatusBar(FStatusBar);
    FStatusBarMgr = std::make_unique<TStatusBarMgr>(FStatusBar, FPanels);
    FStatusBarMnu->setObjectName(QStringLiteral("StatusBarMnu"));
    FStatusBarCfgMnu = FStatusBarMnu->addAction(QStringLiteral("Vlastnosti"));
    FStatusBarCfgMnu->setObjectName(QStringLiteral("StatusBarCfgMnu"));
    FStatusBarCfgMnu->setToolTip(QStringLiteral("Nastavení vlastností stavového řádku"));
    FStatusBarCfgMnu->setStatusTip(FStatusBarCfgMnu->toolTip());
    connect(FStatusBarCfgMnu, &QAction::triggered, this, [] {
        if (Map && Map->GetCfg())
            Map->GetCfg()->EditCfg(Map->GetSysAdmin() ? Map->GetSysAdmin()->ActiveUser() : 0,
                                   QStringLiteral("Environment\\Statusbar"));
    });
    FStatusBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FStatusBar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { FStatusBarMnu->popup(FStatusBar->mapToGlobal(Pos)); });
    resize(1024, 768);
    FAutoLockTimer->setInterval(1000);
    connect(FAutoLockTimer, &QTimer::timeout, this, &TMapMainForm::AutoLockCheck);
    FAutoLockTimer->start();
    FToolHintTimer->setInterval(200);
    connect(FToolHintTimer, &QTimer::timeout, this, &TMapMainForm::ToolHintCheck);
    FToolHintTimer->start();
    if (qApp)
        qApp->installEventFilter(this);
    InstallReceivers();
    // Told from the event loop, never inside the store call that met the
    // damage (which may run on another thread, or hold the store).
    QPointer<TMapMainForm> self(this);
    SetStoreDamageHandler([self](const QStringList& Files, const QString& Why) {
        QMetaObject::invokeMethod(
            qApp,
            [self, Files, Why] {
                if (self)
                    self->StoreDamaged(Files, Why);
            },
            Qt::QueuedConnection);
    });
    gMainForm = this;
    LoginRestructProcess = [](bool& Abort, const QString& Caption, int32_t Total, int32_t Count) {
        if (gMainForm)
            gMainForm->RestructProcess(Abort, Caption, Total, Count);
    };
}

TMapMainForm::~TMapMainForm()
{
    if (gMainForm == this) {
        gMainForm = nullptr;
        LoginRestructProcess = nullptr;
    }
    if (qApp)
        qApp->removeEventFilter(this);
    RemoveReceivers();
    SetStoreDamageHandler(nullptr);
}

void TMapMainForm::InstallReceivers()
{
    if (!Map || !Map->GetAsc())
        return;
    QPointer<TMapMainForm> self(this);
    Map->GetAsc()->SetReceiveMessage(mtHalt, [self](uint32_t Sender, const QString& Reason) {
        if (self)
            self->ReceiveHalt(Sender, Reason);
    });
    Map->GetAsc()->SetReceiveMessage(mtDialog, [self](uint32_t Sender, const QString& Text) {
        if (self)
            self->ReceiveDialog(Sender, Text);
    });
    Map->GetAsc()->SetOnConnectionLost([self](const QString& Msg) {
        if (self)
            self->ConnectionLost(Msg);
    });
}

void TMapMainForm::RemoveReceivers()
{
    if (!Map || !Map->GetAsc())
        return;
    Map->GetAsc()->SetReceiveMessage(mtHalt, nullptr);
    Map->GetAsc()->SetReceiveMessage(mtDialog, nullptr);
    Map->GetAsc()->SetOnConnectionLost(nullptr);
}

void TMapMainForm::ShowAndLogin()
{
    showMaximized();
    QCoreApplication::processEvents();
    // A close that came while the window appeared ends the program without
    // a login.
    if (FEndRequested || !TMapLogin::Login())
        return;
    FLoggedIn = true;
    FLastMKMessage = Now();
    if (Map && Map->GetAsc()) {
        const IAscPtr asc = Map->GetAsc();
        const QString appTitle = asc->AppTitle();
        QApplication::setApplicationDisplayName(appTitle.isEmpty() ? asc->GetAppName() : appTitle);
        const QString wndTitle = asc->WndTitle();
        setWindowTitle(wndTitle.isEmpty() ? asc->GetAppName() : wndTitle);
    }
}

void TMapMainForm::CloseWithoutQuestion()
{
    FNoQuestion = true;
    // A tracked process runs in a loop of its own: the close waits for its end.
    if (IsAppState(asProcess)) {
        QTimer::singleShot(100, this, &TMapMainForm::CloseWithoutQuestion);
        return;
    }
    close();
}

Qt::ToolBarArea TMapMainForm::GetDock(int Position) const
{
    switch (Position) {
    case dkpBottom:
        return Qt::BottomToolBarArea;
    case dkpLeft:
        return Qt::LeftToolBarArea;
    case dkpRight:
        return Qt::RightToolBarArea;
    default:
        return Qt::TopToolBarArea;
    }
}

void TMapMainForm::UpdateControls() { FToolMenuEnabled = !IsAppState(asProcess); }

void TMapMainForm::RefreshCfg()
{
    // The forms are designed in 8 points at the control size 100.
    const int size = Map && Map->GetCfg() ? Map->GetCfg()->GetControlSize() : 100;
    QFont font = FStatusBarMnu->font();
    font.setPointSize(ToolFontPointSize(size));
    FStatusBarMnu->setFont(font);
    FStatusBarCfgMnu->setFont(font);
    FStatusBarMgr->RefreshCfg();
}

QMenu* TMapMainForm::createPopupMenu()
{
    TMapGUI* gui = MapGUI();
    if (!FToolMenuEnabled || !gui)
        return nullptr;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ToolMenu"));
    gui->CreateMenuVisibilityItems(menu);
    return menu;
}

std::shared_ptr<IMapWindows> TMapMainForm::MakeMapWindows() { return std::make_shared<TMapWindows>(FMdiArea); }

int TMapMainForm::ClientAreaHeight() const { return FMdiArea->viewport()->height(); }
int TMapMainForm::ClientAreaWidth() const { return FMdiArea->viewport()->width(); }

QLabel* TMapMainForm::StatusPanel(int Index) const
{
    return Index >= 0 && Index < FPanels.size() ? FPanels.at(Index) : nullptr;
}

void TMapMainForm::StatusMessage(const QString& Text) { FStatusBarMgr->ShowMessage(Text); }

void TMapMainForm::StatusScaleNote(const QString& Text) { FStatusBarMgr->SetScaleNote(Text); }

void TMapMainForm::UpdateStatus() { FStatusBarMgr->Update(); }

namespace {

QString StatusBarSection(const QString& Section) { return Section + QStringLiteral("\\StatusBar"); }

} // namespace

void TMapMainForm::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    FStatusBarMgr->LoadConfiguration(Cfg, StatusBarSection(Section));
    FStatusBarMgr->Update();
}

void TMapMainForm::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    FStatusBarMgr->SaveConfiguration(Cfg, StatusBarSection(Section));
}

void TMapMainForm::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                                         const QString& Description)
{
    FStatusBarMgr->RegisterConfiguration(Reg, StatusBarSection(Section),
                                         Description + QStringLiteral("\\Stavový řádek"));
}

bool TMapMainForm::event(QEvent* Event)
{
    if (Event->type() == QEvent::StatusTip) {
        FStatusBarMgr->SetHint(static_cast<QStatusTipEvent*>(Event)->tip());
        FStatusBarMgr->Update();
        return true;
    }
    // The window's smallest size changes with its bars and panels; once it
    // allows, the window is brought back within the screen.
    if (Event->type() == QEvent::LayoutRequest || Event->type() == QEvent::Resize)
        QueueKeepOnScreen();
    return QMainWindow::event(Event);
}

void TMapMainForm::QueueKeepOnScreen()
{
    if (FKeepOnScreenQueued)
        return;
    FKeepOnScreenQueued = true;
    QTimer::singleShot(0, this, [this] {
        FKeepOnScreenQueued = false;
        KeepOnScreen();
    });
}

void TMapMainForm::KeepOnScreen()
{
    KeepWindowOnScreen(*this);
}

void TMapMainForm::RestructProcess(bool& Abort, const QString& Caption, int Total, int Count)
{
    if (!FProg) {
        FProg = true;
        FProgValue = 0;
        ProgressInit(pmProgress, Total, Caption, QStringLiteral("Chcete skutečně přerušit průběh?"));
    }
    ProgressIncrement(Count - FProgValue);
    FProgValue = Count;
    if (ProgressInterrupted())
        Abort = true;
    // A run ends when it is broken off or when its last step came: the
    // database layer does not always say so itself.
    if (Abort || (Total > 0 && Count >= Total)) {
        FProg = false;
        ProgressDone();
    }
}

void TMapMainForm::ReceiveDialog(uint32_t Sender, const QString& Text)
{
    const QString time = TimeToStr(::Now());
    if (Sender != 0) {
        const QString name = Map && Map->GetSysAdmin() ? Map->GetSysAdmin()->GetUserName(Sender) : QString();
        MessageInfoFmt(QStringLiteral("Zpráva od uživatele %s (%s):<br><b> %s</b>"), {name, time, Text});
    } else
        MessageInfoFmt(QStringLiteral("Zpráva od operátora Velantrixu (%s):<br><b> %s</b>"), {time, Text});
}

void TMapMainForm::WriteTermination(const QString& TimeKey, const QString& ValueKey, const QString& Value)
{
    const std::unique_ptr<QSettings> reg = OpenUserSettings();
    reg->setValue(TimeKey, QDateTime::currentDateTime());
    reg->setValue(ValueKey, Value);
    reg->sync();
}

void TMapMainForm::ReceiveHalt(uint32_t Sender, const QString& Reason)
{
    const QString name = Sender != 0 && Map && Map->GetSysAdmin() ? Map->GetSysAdmin()->GetUserName(Sender) : QString();
    const QString by = Sender != 0 ? QStringLiteral("uživatelem ") + name : QStringLiteral("operátorem Velantrixu");
    const QString why = Reason.trimmed().isEmpty() ? QString() : QStringLiteral(": ") + Reason.trimmed();
    // The text comes as one argument, so that a "%" in a user's name stays text.
    MessageWarningFmt(QStringLiteral("%s"),
                      {TVarRec(QString(QStringLiteral("Aplikace bude vzdáleně ukončena ") + by + why))},
                      cEndWarningSeconds);
    WriteTermination(QStringLiteral("Terminated-time"), QStringLiteral("Terminated-sender"), name);
    if (TerminateProcess)
        TerminateProcess();
}

void TMapMainForm::ConnectionLost(const QString& Msg)
{
    // The server's own words (often the English of its client library) are
    // for the log; the user is told in his language what happened, that
    // nothing he set up is lost and what to do.
    WriteLogLine(mtErr, QStringLiteral("Spojení se serverem ztraceno: ") + Msg);
    // A mode that edits map objects holds its change until it ends: that
    // change is not among what was stored.
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const TOperatingModeType mode = omd ? omd->ActiveMode() : omNone;
    const bool editing = (mode >= omEditPoint && mode <= omEditGroup) || mode == omGrfTran || mode == omGrfAlign;
    QString text = QString::fromUtf16(cConnectionLostText);
    if (editing)
        text += u' ' + QString::fromUtf16(cEditLostText);
    MessageWarningFmt(QStringLiteral("%s"), {TVarRec(text)}, cEndWarningSeconds);
    WriteTermination(QStringLiteral("Disconnected-time"), QStringLiteral("Disconnected-msg"), Msg);
    if (TerminateProcess)
        TerminateProcess();
}

void TMapMainForm::StoreDamaged(const QStringList& Files, const QString& Why)
{
    // The store's own words are for the log; the user is told which file
    // and what to do, in his language.
    QStringList shown;
    for (const QString& f : Files)
        shown << QDir::toNativeSeparators(f);
    WriteLogLine(mtErr, QStringLiteral("Soubor databáze je poškozený: ") + shown.join(QStringLiteral(", ")) +
                            QStringLiteral(": ") + Why);
    MessageErrorFmt(QStringLiteral("%s <b>%s</b> je poškozený.<br>Co poškození zasáhlo, nelze přečíst ani zapsat; "
                                   "program může ukazovat méně, než soubor držel. Ukončete práci a obnovte "
                                   "soubor ze zálohy."),
                    {Files.size() == 1 ? QStringLiteral("Soubor databáze") : QStringLiteral("Jeden ze souborů databáze"),
                     shown.join(QStringLiteral(", "))});
}

void TMapMainForm::AutoLockCheck()
{
    if (!FLoggedIn || !Map || !Map->GetDbTools() || !Map->GetDbTools()->AutoLockUse())
        return;
    if (FLastMKMessage.secsTo(Now()) <= Map->GetDbTools()->AutoLockInterval())
        return;
    if (!LockAction)
        return;
    FAutoLockTimer->stop();
    LockAction();
    FAutoLockTimer->start();
}

bool TMapMainForm::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type t = Event->type();
    const QDateTime now = Now();
    // The mouse moves that a tip causes as it appears are no input.
    if ((t == QEvent::MouseMove || t == QEvent::KeyPress || t == QEvent::MouseButtonPress) &&
        (!FToolHintTime.isValid() || FToolHintTime.msecsTo(now) > 100))
        FLastMKMessage = now;
    FLastMessage = now;
    return QMainWindow::eventFilter(Watched, Event);
}

TToolHintWindow* TMapMainForm::ToolHint() const { return FToolHint.data(); }

void TMapMainForm::ToolHintCheck()
{
    const std::shared_ptr<IToolHintsMgr> hints = ToolHintsMgr;
    if (!hints)
        return;
    const QDateTime now = Now();
    const bool wanted = hints->GetUse() && FLastMessage.isValid() && FLastMessage.msecsTo(now) < 1000 &&
                        (!FLastMKMessage.isValid() || FLastMKMessage.msecsTo(now) > qint64(hints->GetInterval()) * 1000) &&
                        AppActive && AppActive() && !isMinimized();
    if (wanted && !FToolHint) {
        const QString tip = hints->RandomHint();
        if (tip.isEmpty())
            return;
        FToolHintTime = now;
        FToolHint = new TToolHintWindow(this, tip, hints->GetPlace(), hints->GetFontName(), hints->GetFontSize());
        FToolHint->show();
    } else if (!wanted && FToolHint)
        delete FToolHint.data();
}

bool TMapMainForm::FormCloseQuery()
{
    // The answer Yes can be remembered, never No: a remembered No would keep
    // the program from ending.
    return ShowOptionalQuestion(QStringLiteral("Ukončení programu"), QStringLiteral("Ukončit program?"), true);
}

bool TMapMainForm::EndModes()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    if (!omd)
        return true;
    for (TOperatingModeType mode = omd->ActiveMode(); mode != omNone; mode = omd->ActiveMode()) {
        omd->ModeDeactivate(mode);
        if (omd->ActiveMode() == mode)
            return false;
    }
    return true;
}

void TMapMainForm::keyReleaseEvent(QKeyEvent* Event)
{
    if (TMapGUI* gui = MapGUI())
        if (const std::shared_ptr<IMapWindows> windows = gui->GetMapWindows())
            if (const IMapWindowPtr active = windows->GetActiveWindow())
                active->FocusWindow();
    QMainWindow::keyReleaseEvent(Event);
}

void TMapMainForm::wheelEvent(QWheelEvent* Event)
{
    // Only what no map window took reaches the frame; it stays unhandled.
    Beep(btOK);
    Event->ignore();
}

void TMapMainForm::closeEvent(QCloseEvent* Event)
{
    if (FClosing) {
        Event->accept();
        QCoreApplication::quit();
        return;
    }
    if (!FLoggedIn) {
        // Before the event loop runs a quit would be lost and the loop would
        // then wait for ever behind a closed window: the end is kept for the
        // loop, and a login still running ends in order after it.
        Event->accept();
        FEndRequested = true;
        QTimer::singleShot(0, this, [this] {
            if (FLoggedIn)
                CloseWithoutQuestion();
            else
                QCoreApplication::quit();
        });
        return;
    }
    Event->ignore();
    // A mode that refuses to end keeps the window open without a question.
    if (!FNoQuestion && (!EndModes() || !FormCloseQuery()))
        return;
    if (IsAppState(asProcess)) {
        // A close that comes while a drawing or an identification runs its
        // loop breaks it off; the window closes as soon as it has returned.
        if (const IProcessControlMgrPtr process = Map ? Map->GetProcessControl() : nullptr)
            process->SetAbort(true);
        CloseWithoutQuestion();
        return;
    }
    if (!QueryClose()) {
        Beep(btError);
        FNoQuestion = false;
        return;
    }
    SetAppState(asClosing);
    FClosing = true;
    hide();
    TMapLogin::Logout();
    FLoggedIn = false;
    ResetAppState(asClosing);
    FClosing = false;
    FNoQuestion = false;
    QCoreApplication::quit();
}
