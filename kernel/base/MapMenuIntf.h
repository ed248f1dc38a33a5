#pragma once
// The main menu as the modules see it: a tree of items that each module
// fills by tag name and position while it activates, and that the menu
// turns into menu-bar entries when it is built. Declared here, below every
// module that adds items; the menu itself (TTbMainMenu) lives in kernel/app.
//
// Items are reference counted; a parent holds its children. Main thread only.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/MapInterface.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;

enum TmnuItemKind { mikItem, mikSeparator, mikVisibilityToggle, mikMDIWindowList };

class IMapMenuItem;
using IMapMenuItemPtr = std::shared_ptr<IMapMenuItem>;

// Fills a submenu at the moment it opens.
using TMenuPopupEvent = std::function<void(QMenu* Menu)>;
// Decides the visibility of an item that has no action.
using TOnVisible = std::function<bool()>;

class IMapMenuItem
{
public:
    virtual ~IMapMenuItem() = default;
    virtual TmnuItemKind Kind() const = 0;
    virtual QString TagName() const = 0;
    // The sort key among the siblings; negative: after the positioned ones,
    // in the order added.
    virtual double Position() const = 0;
    // The item's own caption; when it has none, that of its built entry.
    virtual QString Caption() const = 0;
    virtual QAction* Action() const = 0;
    // The first child of that tag name (ASCII letters without regard to
    // case); null when none.
    virtual IMapMenuItemPtr GetItem(const QString& TagName) const = 0;
    // The child at Ind; null outside the children.
    virtual IMapMenuItemPtr GetItem(int Ind) const = 0;
    virtual int ItemCount() const = 0;
    virtual void SetCaption(const QString& Value) = 0;
    // An item with children cannot have an action: raises
    // "TMapMenuItem.SetAction: SumenuItem cannot have an action.".
    virtual void SetAction(QAction* Value) = 0;
    virtual void SetOnPopup(const TMenuPopupEvent& Value) = 0;
    virtual void SetOnVisible(const TOnVisible& Value) = 0;
    // Builds the item into Parent (the menu bar or a menu); Level 0 builds
    // only the children, straight into Parent.
    virtual void Build(QWidget* Parent, int Level) = 0;
    // A new child; separators, visibility toggles and window lists refuse
    // children.
    virtual IMapMenuItemPtr Add(TmnuItemKind Kind, const QString& TagName = QString(), double Position = -1) = 0;
    virtual void Clear() = 0;
    // Sets the built entries' font to ControlSize percent and their
    // visibility; answers whether the item shows.
    virtual bool UpdateVisibility(int ControlSize) = 0;
    // The first child whose caption equals aCaption without regard to case.
    virtual IMapMenuItemPtr FindItemByCaption(const QString& aCaption) const = 0;
    // The entry of the last build; null before it.
    virtual QAction* TBItem() const = 0;
};

// An item that shows and hides a control.
class IVisibilityToggleMenuItem
{
public:
    virtual ~IVisibilityToggleMenuItem() = default;
    virtual QWidget* Control() const = 0;
    virtual QString Hint() const = 0;
    virtual void SetControl(QWidget* Value) = 0;
    virtual void SetHint(const QString& Value) = 0;
};

class IMapMainMenu
{
public:
    virtual ~IMapMainMenu() = default;
    // A top-level menu by its tag name; null when none.
    virtual IMapMenuItemPtr GetItem(const QString& TagName) const = 0;
    // The action reachable by F12 besides its own shortcut; null for none.
    virtual void SetActiveBrowser(QAction* Value) = 0;
    virtual void SetActiveFind(QAction* Value) = 0;
    virtual QAction* ActiveBrowser() const = 0;
    virtual QAction* ActiveFind() const = 0;
    // A new top-level menu.
    virtual IMapMenuItemPtr Add(const QString& TagName, const QString& Caption, double Position) = 0;
    // Builds the menu bar anew from the tree.
    virtual void Build() = 0;
    // The visibility of the items is computed again at the next idle update.
    virtual void UpdateVisibility() = 0;
};

// What a GUI registry that has a main menu offers besides IMapGUI.
class IMapMainMenuSource
{
public:
    virtual ~IMapMainMenuSource() = default;
    // Null when no main menu is registered.
    virtual IMapMainMenu* MainMenu() const = 0;
};

// The running GUI registry's main menu; null without one.
inline IMapMainMenu* MapMainMenu()
{
    if (!Map)
        return nullptr;
    auto* source = dynamic_cast<IMapMainMenuSource*>(Map->GetGUI().get());
    return source ? source->MainMenu() : nullptr;
}

// Where the items of each layer kind go among their siblings, in the order
// of TLayerType; −1: after the positioned ones.
inline constexpr std::array<double, LayerTypeCount> LayerMenuPositions = {
    -1, 17, 10, 8, 5, 6, 0, 2, 1, 2.5, 13, 12, 11, 14.2, 14.4, -1, 9, 7, 4, 14, 15, 16, 3, 18, 2.1};
