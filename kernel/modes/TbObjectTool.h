#pragma once
// The object tool bar "Nástroje objektu": the graphic application's object
// actions (the rows of the action table) made into registered actions and
// offered as buttons of this bar, as items of the main menu's "Objekt"
// submenu and as the context menu that the selection mode opens over the
// selected objects. Every action shows whether it can run now and, when it
// cannot, why (the reason travels in its hint); a running action is checked
// and its button ends it.
//
// The answers come from the graphic application; while the GUI edits a
// definition (GUIKind not 0) they come from the open definition editor. The
// registered actions carry their state to every button and menu item bound
// to them, the identification frame's among them. Main thread only.
#include "kernel/base/DbActions.h"
#include "kernel/forms/MapToolBar.h"

#include <array>

class QAction;
class QMenu;

class TTbObjectTool : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTbObjectTool(QWidget* Owner);

    static constexpr int Image = 43;
    static inline const QString Caption = QStringLiteral("Nástroje objektu");
    static inline const QString Category = QStringLiteral("Akce objektu");
    // The context menu's only item when no action is enabled.
    static inline const QString NoActionCaption = QStringLiteral("Nenalezena žádná akce");
    static inline const QString NoActionHint = QStringLiteral(
        "Pro zjištění proč není k dispozici některá z akcí najeďte myší nad ikonu akce v Nástrojích objektu");

    // The context menu of object actions, refilled each time it opens.
    QMenu* TBXActionPopupMenu = nullptr;
    // The action made for each database action; null where none was.
    std::array<QAction*, DBActionCount> FDbActions{};

    // Caption, the left dock, visible by default; then the actions are built.
    void SetProperties() override;
    // The base step, then the state of every action.
    void UpdateControls() override;
    // Every action is visible when the user has its right; in the definition
    // editor every action stays visible.
    void RefreshRights(const IRightsMgrPtr& Rights) override;
    void Activate() override {}
    void RegisterRights(const IRightsRegPtr& Rights) override { (void)Rights; }

    // The pop-up handler of the main menu's object submenu: the menu shows
    // the current state. (MenuPopup is the bar's own context menu.)
    void ObjectsMenuPopup();
    // Fills the context menu with the enabled actions and opens it at the
    // screen point (X, Y).
    void ActionsMenuPopup(int X, int Y);
    // The execute handler of every action made here: ends a running action
    // (with the modes started on top of it), else starts it.
    void ActionExecute(QObject* Sender);
    // Fills the submenu of an action: the external databases of the selected
    // objects, or the print reports; other actions have no submenu content.
    void ActionPopup(TDBAction Action, QMenu* Menu);

    // The database action an action made here stands for.
    static TDBAction ActionOf(const QAction* Action);
    // Whether an action may start now, with the reason why not; from the
    // definition editor while the GUI edits a definition.
    static bool AcceptAction(TDBAction Action, QString& LogText);

private:
    // Frees the actions and the bar's items, then makes them anew.
    void BuildActions();
    QAction* MakeAction(TDBAction Action);
    // A submenu bound to Action whose opening fills it.
    QMenu* BoundSubmenu(QWidget* Parent, QAction* Action, TDBAction DbAction);
};

// Registers the class "TTbObjectTool": the graphic-file layer's activation
// and the definition editor run it, and the GUI registry then has the bar.
void RegisterObjectToolClass();
