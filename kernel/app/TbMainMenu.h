#pragma once
// The main menu: a menu bar inside a movable tool bar of the main window,
// built from a tree of items that every module fills while it activates.
// Items are found by tag name and ordered by a floating-point position
// (negative: after the positioned ones, in the order added); an item shows
// while its action is visible, its OnVisible handler agrees or one of its
// children shows. One browser action is the active browser, reachable by
// F12 besides its own shortcut.
//
// Built entries: an item bound to an action puts that very action into the
// menu (so its caption, state and shortcut follow the action); a submenu is
// a QMenu; the entries the menu makes itself it also frees when it builds
// again. Main thread only.
#include "kernel/base/MapMenuIntf.h"
#include "kernel/app/MdiMenuButtons.h"
#include "kernel/forms/MapToolBar.h"

#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <memory>
#include <vector>

class TMapMenuItem : public IMapMenuItem, public std::enable_shared_from_this<TMapMenuItem>
{
public:
    TMapMenuItem(TmnuItemKind Kind, const QString& TagName, double Position);
    ~TMapMenuItem() override;

    TmnuItemKind Kind() const override { return FKind; }
    QString TagName() const override { return FTagName; }
    double Position() const override { return FPosition; }
    QString Caption() const override;
    QAction* Action() const override { return FAction; }
    IMapMenuItemPtr GetItem(const QString& TagName) const override;
    IMapMenuItemPtr GetItem(int Ind) const override;
    int ItemCount() const override { return int(FSubItems.size()); }
    void SetCaption(const QString& Value) override;
    void SetAction(QAction* Value) override;
    void SetOnPopup(const TMenuPopupEvent& Value) override;
    void SetOnVisible(const TOnVisible& Value) override { FOnVisible = Value; }
    void Build(QWidget* Parent, int Level) override;
    // Separators, visibility toggles and window lists refuse children.
    IMapMenuItemPtr Add(TmnuItemKind Kind, const QString& TagName = QString(), double Position = -1) override;
    void Clear() override { FSubItems.clear(); }
    bool UpdateVisibility(int ControlSize) override;
    IMapMenuItemPtr FindItemByCaption(const QString& aCaption) const override;
    QAction* TBItem() const override { return FTBItem; }

    // The submenu of the last build; null when the item was built as a
    // plain entry.
    QMenu* SubMenu() const { return FMenu; }

    // A new item of the class of Kind.
    static std::shared_ptr<TMapMenuItem> Create(TmnuItemKind Kind, const QString& TagName, double Position);

protected:
    // The entry of this item for Owner (the menu bar or the menu it goes
    // into); the caller adds it.
    virtual QAction* CreateTBItem(QWidget* Owner);
    // Marks an entry as the menu's own, freed when the menu builds again.
    static void MarkBuilt(QObject* Entry);
    // The submenu's entry follows Source's caption, image and state.
    void FollowAction(QAction* Source);

    std::vector<IMapMenuItemPtr> FSubItems;
    QPointer<QAction> FTBItem;
    QPointer<QMenu> FMenu;
    TmnuItemKind FKind;
    QString FTagName;
    double FPosition;
    QString FCaption;
    QPointer<QAction> FAction;
    TMenuPopupEvent FOnPopUp;
    TOnVisible FOnVisible;
    QMetaObject::Connection FFollow;

private:
    // Puts Entry where the built entry stands and forgets the old one.
    void ReplaceTBItem(QAction* Entry);
};

class TSeparatorMenuItem : public TMapMenuItem
{
public:
    using TMapMenuItem::TMapMenuItem;

protected:
    QAction* CreateTBItem(QWidget* Owner) override;
};

class TVisibilityToggleMenuItem : public TMapMenuItem, public IVisibilityToggleMenuItem
{
public:
    using TMapMenuItem::TMapMenuItem;
    QWidget* Control() const override { return FControl; }
    QString Hint() const override { return FHint; }
    void SetControl(QWidget* Value) override;
    void SetHint(const QString& Value) override;

protected:
    QAction* CreateTBItem(QWidget* Owner) override;

private:
    void Follow();
    QPointer<QWidget> FControl;
    QString FHint;
};

// The open map windows as entries of the menu that holds this item, listed
// each time that menu opens.
class TMDIWindowMenuItem : public TMapMenuItem
{
public:
    using TMapMenuItem::TMapMenuItem;

    // The mark where the entries go stays hidden; the item answers true.
    bool UpdateVisibility(int ControlSize) override;
    // The entries of the windows as the list shows them now.
    QList<QAction*> WindowEntries() const;

protected:
    QAction* CreateTBItem(QWidget* Owner) override;

private:
    void Fill(QMenu* Menu);
    QList<QPointer<QAction>> FEntries;
};

// The menu titles Captions with one accelerator each (Alt and the letter
// after "&"): a caption keeps its letter unless an earlier one holds it
// (letters compare without case); then it gets the first letter of its
// text that none holds, a plain Latin letter before an accented one, or
// none when every letter is held. Captions without "&" stay as they are.
QStringList DistinctMnemonics(const QStringList& Captions);

// The key that reaches the active browser.
inline const QKeySequence ActiveBrowserKey = QKeySequence(Qt::Key_F12);

class TTbMainMenu : public TMapToolBar, public IMapMainMenu
{
    Q_OBJECT

public:
    explicit TTbMainMenu(QWidget* Owner);
    ~TTbMainMenu() override;

    void DoOnCreate() override;
    void DoOnDestroy() override;
    void SetProperties() override;
    void Activate() override;
    void RefreshCfg() override;
    void UpdateControls() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    IMapMenuItemPtr GetItem(const QString& TagName) const override;
    void SetActiveBrowser(QAction* Value) override;
    // The active find stays empty: the program keeps F11 for nothing else.
    void SetActiveFind(QAction* Value) override;
    QAction* ActiveBrowser() const override { return FActiveBrowser; }
    QAction* ActiveFind() const override { return FActiveFind; }
    IMapMenuItemPtr Add(const QString& TagName, const QString& Caption, double Position) override;
    void Build() override;
    // Also asks the GUI registry for an idle update, where it happens.
    void UpdateVisibility() override;

    IMapMenuItemPtr RootItem() const { return FRootItem; }
    QMenuBar* MenuBar() const { return FMenuBar; }
    // The buttons of a maximised map window on the bar; null until the
    // menu is activated in the application's user interface.
    TMdiMenuButtons* MdiButtons() const { return FMdiButtons; }

private:
    QPointer<QMenuBar> FMenuBar;
    QPointer<TMdiMenuButtons> FMdiButtons;
    IMapMenuItemPtr FRootItem;
    QPointer<QAction> FActiveBrowser;
    QPointer<QAction> FActiveFind;
    QString FABName;
    QString FAFName;
    bool FUpdateVisibility = false;
};

// Shortcuts of an action beyond its own: each a shortcut of Host's window
// that triggers the action while it is enabled. The registry's stored
// shortcut of the action stays its own.
// True while the main menu bar or one of its submenus handles an event (a
// command chosen from it runs inside that handler).
bool MainMenuBusy();

void AddSecondaryShortCut(QAction* Action, const QKeySequence& Key, QWidget* Host);
void ClearSecondaryShortCuts(QAction* Action);
QList<QKeySequence> SecondaryShortCuts(const QAction* Action);
