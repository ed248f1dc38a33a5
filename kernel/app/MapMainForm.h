#pragma once
// The main window: the program's one top-level window, an MDI frame for the
// map windows with tool-bar docks on its four edges and a status bar. Its
// first showing runs the login; closing it asks once, then runs the logout.
// It also takes the application server's text messages, remote termination
// and a lost connection, and shows the progress of table restructures.
//
// Main thread only. Exactly one exists while the program runs (MapMainForm).
#include "kernel/base/MapServices.h"
#include "kernel/gui/MainFrame.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QStatusBar;
class QTimer;
class TStatusBarMgr;
class TToolHintWindow;

class TMapMainForm : public QMainWindow, public IMapMainFrame
{
    Q_OBJECT

public:
    explicit TMapMainForm(QWidget* Parent = nullptr);
    ~TMapMainForm() override;

    QMainWindow* GetForm() override { return this; }
    // The window itself: the owner of the tool bars and tool windows.
    QWidget* Control() override { return this; }
    // The map windows' list over the client area.
    std::shared_ptr<IMapWindows> MakeMapWindows() override;

    // Shows the window maximised and runs the login; raises what the login
    // raises.
    void ShowAndLogin();
    // Closes in order (logout, configuration saved) without the exit
    // question, as when the system asks the program to end.
    void CloseWithoutQuestion();
    // True while a user is logged in through this window.
    bool LoggedIn() const { return FLoggedIn; }

    QMdiArea* MdiArea() const { return FMdiArea; }
    // The dock area of an edge; any other value gives the top.
    Qt::ToolBarArea GetDock(int Position) const;
    int ClientAreaHeight() const;
    int ClientAreaWidth() const;
    // The status bar's 16 panels.
    QLabel* StatusPanel(int Index) const;
    // The status bar's manager: its panels, settings and page.
    TStatusBarMgr* StatusBarMgr() const { return FStatusBarMgr.get(); }
    // A message in the status bar for the configured time.
    void StatusMessage(const QString& Text) override;
    void StatusScaleNote(const QString& Text) override;
    // The status bar shows the current hint and the state anew.
    void UpdateStatus() override;

    // The status bar's settings, in Section + "\StatusBar", and its page
    // under the same section.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                               const QString& Description) override;

    // The progress of a table restructure of the default session: opens a
    // progress run at the first call, advances it to Count, sets Abort when
    // the user interrupts, closes it once Abort is set.
    void RestructProcess(bool& Abort, const QString& Caption, int Total, int Count);

    // The docks' menu of the tools is offered only while no tracked long
    // process runs.
    void UpdateControls() override;
    bool ToolMenuEnabled() const { return FToolMenuEnabled; }
    // Takes over the user's control size.
    void RefreshCfg() override;
    // The status bar's menu and its "Vlastnosti" item, which opens the
    // configuration editor at the status bar's page.
    QMenu* StatusBarMnu() const { return FStatusBarMnu; }
    QAction* StatusBarCfgMnu() const { return FStatusBarCfgMnu; }

    // May the window close? True in the kernel; a subclass may refuse.
    virtual bool QueryClose() { return true; }

    // The server's text message from Sender (0: the server's operator).
    void ReceiveDialog(uint32_t Sender, const QString& Text);
    // The server ends the program on behalf of Sender (0: its operator);
    // Reason, when given, is the server's (e.g. the account was locked).
    void ReceiveHalt(uint32_t Sender, const QString& Reason = {});
    // The connection to the server is lost.
    void ConnectionLost(const QString& Msg);
    // A store file found damaged, told once (SetStoreDamageHandler).
    void StoreDamaged(const QStringList& Files, const QString& Why);
    // The exit status of an end that the server enforced or a lost
    // connection caused: the program did not log out.
    static constexpr int EnforcedEndStatus = 3;
    // What a program whose server went away tells its user before it ends.
    static constexpr const char16_t* cConnectionLostText =
        u"Aplikace odpojena od Velantrixu - spojení se serverem bylo ztraceno (server byl zastaven nebo "
        u"restartován, nebo se přerušila síť). Aplikace se nyní ukončí. Připojené soubory a nastavení jsou uloženy "
        u"k poslední změně; spusťte aplikaci znovu, až bude server opět dostupný.";
    // Added when an edit of map objects was in hand: it goes with the connection.
    static constexpr const char16_t* cEditLostText =
        u"Rozpracovaná editace objektů v mapě nebyla uložena: objekty zůstávají, jak byly naposledy uloženy.";
    // How the process ends after a remote termination or a lost connection,
    // without logout; tests replace it. The default ends the process at once
    // with EnforcedEndStatus.
    static std::function<void()> TerminateProcess;

    // When the user last moved the mouse or pressed a key; the end of the
    // login until then.
    QDateTime LastInputTime() const { return FLastMKMessage; }
    // Runs the check of the automatic lock now (the timer runs it every second).
    void AutoLockCheck();
    // Runs the check of the tips window now (a timer runs it every 200 ms):
    // a tip shows after the tips' interval without mouse or key input while
    // the program is active and takes events, and goes when that ends.
    void ToolHintCheck();
    // True while a tip is shown.
    bool ToolHintActive() const { return !FToolHint.isNull(); }
    TToolHintWindow* ToolHint() const;
    // Whether the program is the active one; tests replace it.
    static std::function<bool()> AppActive;

    // The action that the automatic lock runs, by name; empty: nothing.
    static std::function<void()> LockAction;
    // The clock of the automatic lock; tests replace it.
    static std::function<QDateTime()> Now;

protected:
    void closeEvent(QCloseEvent* Event) override;
    // A key released in the frame gives the focus back to the active map
    // window; the wheel over the frame outside the map windows beeps.
    void keyReleaseEvent(QKeyEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    // The docks' menu: the GUI registry's show/hide items of the tools.
    QMenu* createPopupMenu() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // The status tip of the control under the pointer goes to the status
    // bar's hint panel.
    bool event(QEvent* Event) override;

private:
    bool FormCloseQuery();
    // Brings the window back within its screen as far as its smallest size
    // allows; queued, once, after its layout or size changed.
    void QueueKeepOnScreen();
    void KeepOnScreen();
    // Ends the running modes one by one; false when one refuses.
    bool EndModes();
    void InstallReceivers();
    void RemoveReceivers();
    void WriteTermination(const QString& TimeKey, const QString& ValueKey, const QString& Value);

    QMdiArea* FMdiArea;
    QStatusBar* FStatusBar;
    QList<QLabel*> FPanels;
    std::unique_ptr<TStatusBarMgr> FStatusBarMgr;
    QTimer* FAutoLockTimer;
    QTimer* FToolHintTimer;
    QPointer<TToolHintWindow> FToolHint;
    QDateTime FToolHintTime;
    QDateTime FLastMessage;
    QMenu* FStatusBarMnu;
    QAction* FStatusBarCfgMnu;
    bool FToolMenuEnabled = true;
    bool FKeepOnScreenQueued = false;
    bool FLoggedIn = false;
    bool FNoQuestion = false;
    bool FClosing = false;
    // The window was closed before the login ended: the program is to end
    // once its event loop runs.
    bool FEndRequested = false;
    bool FProg = false;
    int FProgValue = 0;
    QDateTime FLastMKMessage;
};

// The running main window; null before the start-up creates it and after the
// finalisation frees it.
TMapMainForm* MapMainForm();
