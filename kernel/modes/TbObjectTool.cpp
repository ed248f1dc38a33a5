/*
 * Builds a tool bar, the objects menu and a pop-up menu from one table of database actions, and
 * keeps one QAction per usable action in FDbActions, indexed by the action's number. BuildActions
 * fills that array, RefreshRights decides what is visible, and UpdateControls decides what is
 * enabled, checked and hinted. A click goes to ActionExecute, which either ends the running action
 * or starts it. Questions and commands go to the object definition dialog when the GUI kind is not
 * 0, and to the graphic application otherwise.
 */
#include "kernel/modes/TbObjectTool.h"
#include "kernel/base/gui/HintMarkup.h"

#include "kernel/gui/MapGUI.h"
#include "kernel/base/DbActionTable.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/controls/Resources.h"
#include "kernel/definitions/editor/ObjDefDlg.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/ToolScale.h"
#include "kernel/layers/grf/LayerGrf.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QToolBar>

namespace {

// The left dock of the main window.
constexpr int LeftDock = 2;
// Where the bar stands in its dock.
constexpr int DockPosition = 1;
constexpr int DockRow = 0;

const QString ObjectsMenuTag = QStringLiteral("ObjectActionsMnu");
const QString RunningSuffix = QStringLiteral(" - ukončit");
const QString LogTextPrefix = QStringLiteral("%LOGTEXT:");

// Null without a graphic layer, and the callers then treat every action as unavailable.
IGrfAppInterfacePtr App()
{
    const ILayerGRFPtr grf = GrfLayer();
    return grf ? grf->GetApp() : nullptr;
}

// Zero also stands for a missing map or GUI, so those cases take the application's path and not
// the dialog's.
int GuiKind()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? gui->GUIKind() : 0;
}

IMapOMDPtr Omd()
{
    return Map ? Map->GetOMD() : nullptr;
}

bool Placed(TDBAction Action, TDbActionAddType Place)
{
    return DbActionRec(Action).AddTo.Contains(Place);
}

} // namespace

// Only the pop-up menu is made here, as a child of the tool bar. The actions follow in
// SetProperties.
TTbObjectTool::TTbObjectTool(QWidget* Owner) : TMapToolBar(Owner)
{
    TBXActionPopupMenu = new QMenu(ToolBar());
    TBXActionPopupMenu->setObjectName(QStringLiteral("TBXActionPopupMenu"));
    TBXActionPopupMenu->setToolTipsVisible(true);
}

void TTbObjectTool::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(Caption);
    FDockPos = DockPosition;
    FDockRow = DockRow;
    SetCurrentDock(LeftDock);
    DefaultVisible = true;
    SetShrinkable(true);
    ImageIndex = Image;
    BuildActions();
}

QAction* TTbObjectTool::MakeAction(TDBAction Action)
{
    const TDbActionRec& rec = DbActionRec(Action);
    auto* a = new QAction(rec.Caption, TBActions);
    a->setObjectName(rec.Name);
    a->setToolTip(rec.Caption);
    a->setStatusTip(rec.Caption);
    SetActionImage(a, rec.Icon);
    a->setShortcut(QKeySequence::fromString(rec.ShortCut, QKeySequence::PortableText));
    // The number of the action travels with the QAction: ActionOf reads it back from here when a
    // click arrives.
    a->setData(int(Action));
    a->setProperty("Tag", int(Action));
    a->setProperty("Category", Category);
    // Checkable so that a running action looks pressed. A click flips the mark by itself, and
    // UpdateControls sets it again from what really runs.
    a->setCheckable(true);
    a->setVisible(true);
    // A weak pointer, since BuildActions deletes its actions when it runs again.
    QPointer<QAction> self(a);
    connect(a, &QAction::triggered, this, [this, self] {
        if (self)
            ActionExecute(self);
    });
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        if (IMapActions* actions = gui->GetActions())
            actions->RegisterAction(a);
    return a;
}

// Copies text, icon, hints and enabled state once, so later changes of Action do not reach the
// submenu. ActionsMenuPopup therefore makes a new one at each opening. The entries are filled in
// just before the submenu shows.
QMenu* TTbObjectTool::BoundSubmenu(QWidget* Parent, QAction* Action, TDBAction DbAction)
{
    auto* menu = new QMenu(Action->text(), Parent);
    menu->setIcon(Action->icon());
    menu->menuAction()->setToolTip(Action->toolTip());
    menu->menuAction()->setStatusTip(Action->statusTip());
    menu->menuAction()->setEnabled(Action->isEnabled());
    connect(menu, &QMenu::aboutToShow, this, [this, menu, DbAction] { ActionPopup(DbAction, menu); });
    return menu;
}

void TTbObjectTool::BuildActions()
{
    // The loop runs by reference so that each slot is cleared along with its action. Slots skipped
    // below stay null, which the other methods test for.
    for (QAction*& a : FDbActions) {
        delete a;
        a = nullptr;
    }
    ToolBar()->clear();

    const IMapMenuItemPtr objects = MapMainMenu() ? MapMainMenu()->GetItem(ObjectsMenuTag) : nullptr;
    if (objects) {
        // The menu item may outlive the bar, so its callback holds the bar weakly and does nothing
        // once it is gone.
        QPointer<TTbObjectTool> self(this);
        objects->SetOnPopup([self](QMenu*) {
            if (self)
                self->ObjectsMenuPopup();
        });
    }
    const IGrfAppInterfacePtr app = App();
    for (unsigned i = 0; i < DBActionCount; ++i) {
        const auto v = TDBAction(i);
        // Taken before the filter below, so a group is set apart on the bar even when its first
        // action is left out.
        const bool group = DbActionStartsGroup(v);
        if (group)
            AddSeparator();
        const TDbActionRec& rec = DbActionRec(v);
        // An action needs a name, at least one place to appear and an application that knows it.
        // Without an application the bar stays empty.
        if (rec.Name.isEmpty() || rec.AddTo.IsEmpty() || !app || !app->ActionExists(v))
            continue;
        QAction* a = MakeAction(v);
        FDbActions[i] = a;
        if (rec.AddTo.Contains(TDbActionAddType::atObjects)) {
            if (rec.Mode == damSubMenu)
                AddActionSubmenu(rec.Name, [this, v](QMenu* Menu) { ActionPopup(v, Menu); });
            else
                AddActionItem(rec.Name);
        }
        if (!objects)
            continue;
        // A second build finds the items of the first and binds them anew.
        if (group && !objects->GetItem(QStringLiteral("Sep") + rec.Name))
            objects->Add(mikSeparator, QStringLiteral("Sep") + rec.Name);
        if (!rec.AddTo.Contains(TDbActionAddType::atMenu))
            continue;
        IMapMenuItemPtr item = objects->GetItem(rec.Name);
        if (!item)
            item = objects->Add(mikItem, rec.Name);
        // Binds the item to the new action, also when the item was found from an earlier build
        // whose action has been deleted.
        item->SetAction(a);
        if (rec.Mode == damSubMenu) {
            QPointer<TTbObjectTool> self(this);
            item->SetOnPopup([self, v](QMenu* Menu) {
                if (self)
                    self->ActionPopup(v, Menu);
            });
        }
    }
}

TDBAction TTbObjectTool::ActionOf(const QAction* Action)
{
    return Action ? TDBAction(Action->data().toInt()) : dbaNone;
}

// Asks whichever side is in charge. In the editor without an open dialog the answer is no, and
// LogText stays as the caller passed it.
bool TTbObjectTool::AcceptAction(TDBAction Action, QString& LogText)
{
    if (GuiKind() != 0)
        return ActiveObjDefDlg && ActiveObjDefDlg->AcceptAction(Action, LogText);
    const IGrfAppInterfacePtr app = App();
    return app && app->AcceptAction(Action, LogText);
}

void TTbObjectTool::UpdateControls()
{
    TMapToolBar::UpdateControls();
    const IMapOMDPtr omd = Omd();
    const TDBAction running = omd ? omd->ActiveAction() : dbaNone;
    for (unsigned i = 0; i < DBActionCount; ++i) {
        QAction* a = FDbActions[i];
        if (!a)
            continue;
        const auto v = TDBAction(i);
        const TDbActionRec& rec = DbActionRec(v);
        QString hint;
        if (v == running) {
            // The running action is not asked through AcceptAction: it must stay clickable, since
            // the click is what ends it.
            a->setEnabled(a->isVisible());
            a->setChecked(true);
            hint = rec.Caption + RunningSuffix;
            SetActionImage(a, rec.IconCheck);
        } else {
            // An invisible action is not asked: its reason stays empty.
            QString reason;
            a->setEnabled(a->isVisible() && AcceptAction(v, reason));
            a->setChecked(false);
            // Puts the reason for a refusal before the caption, split by one backslash: reason R
            // and caption C give "%LOGTEXT:R\C". An accepted action may leave the reason empty.
            hint = LogTextPrefix + reason + QLatin1Char('\\') + rec.Caption;
            SetActionImage(a, rec.Icon);
        }
        SetHintMarkup(*a, hint);
    }
}

void TTbObjectTool::RefreshRights(const IRightsMgrPtr& Rights)
{
    TMapToolBar::RefreshRights(Rights);
    const bool editor = GuiKind() != 0;
    const IGrfAppInterfacePtr app = App();
    // The editor shows every action, the application only the permitted ones. Enabling depends on
    // visibility, so UpdateControls has to run afterwards to bring it in line.
    for (unsigned i = 0; i < DBActionCount; ++i)
        if (QAction* a = FDbActions[i])
            a->setVisible(editor || (app && app->GetActionPermited(TDBAction(i))));
}

void TTbObjectTool::ObjectsMenuPopup()
{
    // The states are worked out when the menu opens, so they match the moment of the click.
    UpdateControls();
}

void TTbObjectTool::ActionExecute(QObject* Sender)
{
    auto* a = qobject_cast<QAction*>(Sender);
    if (!a) {
        MessageError(QStringLiteral("Chyba při volání akce"));
        return;
    }
    const TDBAction v = ActionOf(a);
    const IMapOMDPtr omd = Omd();
    // A second click on a running action ends it, even when other modes lie above it.
    if (omd && omd->RunningActions().Contains(v)) {
        // The modes started on top of the action end first; a mode that
        // refuses to end stops the whole ending, or it would be asked for ever.
        for (;;) {
            // The top is read anew each round because every ending changes it. With v below B and
            // C, C ends first, then B, and then the loop stops at v.
            const IOperatingModePtr top = omd->RunningActiveMode();
            if (!top)
                return;
            if (top->GetAction() == v)
                break;
            if (!omd->ModeDeactivate(omd->ActiveMode()))
                return;
        }
        omd->ModeDeactivate(omd->ActiveMode());
        return;
    }
    if (GuiKind() != 0) {
        if (ActiveObjDefDlg)
            ActiveObjDefDlg->ExecuteAction(v);
        // Returns even without a dialog, so the editor never runs an action through the
        // application.
        return;
    }
    if (const IGrfAppInterfacePtr app = App())
        app->ActionExecute(v);
}

// Fills the submenu of the two actions that have one here; for any other action the menu is left
// as it is.
void TTbObjectTool::ActionPopup(TDBAction Action, QMenu* Menu)
{
    if (!Menu)
        return;
    if (Action == dbaExternalDbShow) {
        if (const ILayerGRFPtr grf = GrfLayer())
            grf->ExternalDbPopup(Menu);
    } else if (Action == dbaReport) {
        // ReportPopup is called on the concrete layer class, so the interface pointer is cast
        // first and another kind of layer adds nothing.
        if (auto* grf = dynamic_cast<TLayerGRF*>(GrfLayer().get()))
            grf->ReportPopup(Menu);
    }
}

void TTbObjectTool::ActionsMenuPopup(int X, int Y)
{
    TBXActionPopupMenu->clear();
    // Must come before the loop, which picks the actions by their enabled state.
    UpdateControls();
    QFont font = TBXActionPopupMenu->font();
    font.setPointSize(ToolFontPointSize(ConfiguredControlSize()));
    bool any = false;
    for (unsigned i = 0; i < DBActionCount; ++i) {
        const auto v = TDBAction(i);
        // Added even if the group turns out empty: QMenu by default merges neighbouring separators
        // and hides those at the ends.
        if (DbActionStartsGroup(v))
            TBXActionPopupMenu->addSeparator();
        QAction* a = FDbActions[i];
        if (!a || !Placed(v, TDbActionAddType::atPopup) || !a->isEnabled())
            continue;
        if (DbActionRec(v).Mode == damSubMenu) {
            QMenu* sub = BoundSubmenu(TBXActionPopupMenu, a, v);
            sub->setFont(font);
            TBXActionPopupMenu->addMenu(sub);
        } else {
            TBXActionPopupMenu->addAction(a);
        }
        a->setFont(font);
        any = true;
    }
    // A menu without actions would tell the user nothing, so a disabled line explains it instead.
    if (!any) {
        QAction* none = TBXActionPopupMenu->addAction(NoActionCaption);
        none->setObjectName(QStringLiteral("NoActionItem"));
        none->setEnabled(false);
        none->setToolTip(NoActionHint);
        none->setStatusTip(NoActionHint);
    }
    // Takes screen coordinates and returns at once while the menu is still open, so the menu has
    // to be a member and not a local.
    TBXActionPopupMenu->popup(QPoint(X, Y));
}

void RegisterObjectToolClass()
{
    RegisterClassCreator(QStringLiteral("TTbObjectTool"), [](QVariantMap&) {
        // Without a GUI there is nothing to register with, and the creator reports that with
        // false.
        TMapGUI* gui = MapGUI();
        if (!gui)
            return false;
        // One bar however often the layer is activated.
        if (!gui->FindToolBar(TTbObjectTool::staticMetaObject))
            gui->RegisterToolBar<TTbObjectTool>();
        return true;
    });
}
