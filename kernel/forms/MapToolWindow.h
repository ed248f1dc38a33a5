#pragma once
// The base of the dockable tool windows: a frame hosted in a dock widget of
// the main window that floats or docks at one of its four edges, follows
// the operating modes, keeps its place per user and offers its context
// menu. The GUI registry creates the windows (Create<T>), loads and saves
// their settings under "ToolWins\Map\" + the class name and frees them at
// logout. Main thread only.
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/MapGUITool.h"

#include <QDockWidget>
#include <QPointer>
#include <QSize>

class TMapToolWindow;

// The dock widget that hosts a tool window. It is owned by the window and
// tells it when it goes first, so that neither frees the other twice.
class TToolWinHost : public QDockWidget
{
    Q_OBJECT

public:
    TToolWinHost(TMapToolWindow* Frame, QWidget* Parent);
    ~TToolWinHost() override;
    void Detach() { FFrame = nullptr; }

    // Whether the user may change the size; a docked window always follows
    // its dock.
    bool Resizeable = false;
    // "Dynamická velikost": kept and shown in the menu.
    bool Stretch = false;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    TMapToolWindow* FFrame;
};

class TMapToolWindow : public TxFrame, public TMapGUITool
{
    Q_OBJECT

public:
    explicit TMapToolWindow(QWidget* Owner);
    ~TMapToolWindow() override;

    // A window of class T whose creation hook runs after construction and
    // whose actions are registered; T's DoOnDestroy runs before T goes.
    template <class T>
    static T* Create(QWidget* Owner)
    {
        T* window = TxFrame::Create<T>(Owner);
        window->AfterCreate();
        return window;
    }

    TToolWinHost* ToolWin() const { return FToolWin; }
    // The window's actions; subclasses fill it.
    QObject* TWActions = nullptr;
    QMenu* TWXPopupMenu() const { return PopupMenu(); }
    QAction* mniStretch = nullptr;
    QSize OrigSize() const { return FOrigSize; }

    void UpdateControls() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void MenuPopup() override;

    // The host window's visibility: shown and hidden.
    virtual void DoOnShow(QWidget* Host) { (void)Host; }
    virtual void DoOnHide(QWidget* Host) { (void)Host; }

    int DockPlaces() const override;
    void SetDockPlaces(int AreaBits) override;
    int CurrentDock() const override;
    void SetCurrentDock(int Dock) override;
    QWidget* FloatingWidget() const override;

    // The dock widget's number, unique to the instance.
    static int NextHostNumber();

private:
    friend class TToolWinHost;
    void AfterCreate();
    void HostGone() { FToolWin = nullptr; }

    TToolWinHost* FToolWin = nullptr;
    QSize FOrigSize;
    QPointer<QWidget> FOrigParent;
};
