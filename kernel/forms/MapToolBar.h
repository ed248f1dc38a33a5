#pragma once
// The base of the tool bars: an owner of its actions and items (a plain
// QObject) with a QToolBar of the main window that shows them, docked at
// the top by default, floating on demand, following the operating modes,
// keeping its place per user and offering its context menu. The GUI
// registry creates the bars (Create<T>), loads and saves their settings
// under "ToolBars\Map\" + the class name, updates them on idle and frees
// them at logout. Main thread only.
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/forms/MapGUITool.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QMenu;
#include <QToolBar>
class QToolButton;

// The cursor of a tool-bar item dragged to be copied.
constexpr TCursor crDragCopy = -23;

// How a bar shows items that do not fit: 0 none, 1 wrap into rows,
// 2 the chevron menu.
enum TTBShrinkMode : uint8_t { tbsmNone, tbsmWrap, tbsmChevron };

namespace karbo::detail {
template <class T>
class TBarMade;
}

class TMapToolBar : public QObject, public TMapGUITool
{
    Q_OBJECT

public:
    explicit TMapToolBar(QWidget* Owner);
    ~TMapToolBar() override;

    // A bar of class T whose creation hook runs after construction and whose
    // actions are registered; T's DoOnDestroy runs before T goes.
    template <class T>
    static T* Create(QWidget* Owner);

    // Refreshes the registered bar of class T; nothing without a GUI
    // registry or such a bar.
    template <class T>
    static void UpdateControlls()
    {
        UpdateControllsOf(T::staticMetaObject);
    }
    static void UpdateControllsOf(const QMetaObject& Class);

    QToolBar* ToolBar() const { return FToolBar; }
    // The bar's actions; subclasses fill it.
    QObject* TBActions = nullptr;
    QMenu* TBXPopupMenu() const { return PopupMenu(); }
    QAction* mniShrinkMode = nullptr;
    bool Shrinkable() const;
    void SetShrinkable(bool Value);
    TTBShrinkMode ShrinkMode() const { return FShrinkMode; }
    void SetShrinkMode(TTBShrinkMode Value);
    bool CfgHasRight() const { return FCfgHasRight; }
    // Whether the user may close the bar; only such bars are offered in the
    // visibility menu and kept in the saved tool visibility (the main menu
    // is not).
    bool CloseButton = true;

    virtual void DoOnCreate() { CurrentControlSize = 100; }
    virtual void DoOnDestroy() {}

    // The docked bars put in their places: in each dock by their rows, and
    // in a row by their positions, whatever order they were made or loaded
    // in. Floating bars stay where they are.
    static void ArrangeDocked(const QList<TMapToolBar*>& Bars);
    // Notes each docked bar's row in its dock and its offset along the row
    // as they are on screen, for the configuration to keep.
    static void NoteDockPlaces(const QList<TMapToolBar*>& Bars);

    void SetCfgFrame(const QString& Value) override;
    void UpdateControls() override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void MenuPopup() override;

    // An item of the registered action of that name, its font at the
    // user's control size; null (and nothing added) when there is none.
    QToolButton* AddActionItem(const QString& ActionName);
    // The same with a submenu that OnPopup fills as it opens.
    QToolButton* AddActionSubmenu(const QString& ActionName, const std::function<void(QMenu*)>& OnPopup);
    QAction* AddSeparator();

    // An action of the bar named Name, with its caption, hint (tool tip and
    // status tip) and image of the shared GUI images (none below 0).
    static QAction* NewItem(QObject* Owner, const char* Name, const QString& Caption, const QString& Hint,
                            int Image);
    // The application's action of that name in the GUI registry; null
    // without it.
    static QAction* AppAction(const QString& Name);
    // Item stands for the application's action of that name: it takes the
    // action's image and the bar's own caption and hint (tool tip and status
    // tip). The action found; null without it.
    static QAction* BindAppAction(QAction* Item, const QString& ActionName, const QString& Caption,
                                  const QString& Hint);
    // Whether the GUI registry has an active map window.
    static bool HasActiveMapWindow();

    int DockPlaces() const override;
    void SetDockPlaces(int AreaBits) override;
    int CurrentDock() const override;
    void SetCurrentDock(int Dock) override;
    QWidget* FloatingWidget() const override;

protected:
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    template <class T>
    friend class karbo::detail::TBarMade;
    void AfterCreate();
    void UpdateCfgMnu();

    QPointer<QToolBar> FToolBar;
    // The tool bar as the object its events come from: compared only, never
    // cast, since its events come also while it is destroyed.
    const QObject* FToolBarObject = nullptr;
    QPointer<QWidget> FOwner;
    bool FCfgHasRight = false;
    TTBShrinkMode FShrinkMode = tbsmChevron;
    int FFloatingWidth = 0;
};

namespace karbo::detail {

// The most derived class of every bar made through TMapToolBar::Create.
template <class T>
class TBarMade final : public T
{
public:
    explicit TBarMade(QWidget* Owner) : T(Owner)
    {
        this->DoOnCreate();
        this->AfterCreate();
    }
    ~TBarMade() override { this->DoOnDestroy(); }
};

} // namespace karbo::detail

template <class T>
T* TMapToolBar::Create(QWidget* Owner)
{
    return new karbo::detail::TBarMade<T>(Owner);
}
