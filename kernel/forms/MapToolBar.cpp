/*
 * Puts a QToolBar behind the shared tool interface: the object holds the actions and the context
 * menu, and the bar shows them docked or floating. The constructor makes a hidden bar with its
 * menu, AfterCreate registers the actions that a subclass has added and docks the bar, and
 * LoadConfiguration then applies the user's settings and visibility. Order within a dock travels
 * in FDockRow and FDockPos, which NoteDockPlaces fills from the screen and ArrangeDocked turns
 * into an order of adding. The bar is held by a QPointer because its parent window may delete it
 * first.
 */
#include "kernel/forms/MapToolBar.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/controls/Resources.h"

#include <QAction>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace {

// Counts from 1 and never gives a number twice in one run, so the object names built from it in
// LoadConfiguration stay distinct.
int NextBarNumber()
{
    static int number = 0;
    return ++number;
}

// The drag-copy cursor of tool-bar items, registered with the first bar:
// its picture needs the running application, which does not exist yet when
// the program's static data are made.
void RegisterDragCopyCursor()
{
    // Takes the result of the load, so a failed attempt is repeated with the next bar and a
    // successful one is not.
    static bool registered = false;
    if (!registered)
        registered = LoadCursorResourceAs(QStringLiteral("CAT_DRAG_COPY"), crDragCopy);
}

} // namespace

TMapToolBar::TMapToolBar(QWidget* Owner) : FOwner(Owner)
{
    RegisterDragCopyCursor();
    FToolBar = new QToolBar(Owner);
    FToolBarObject = FToolBar.data();
    // Stays hidden through construction and docking; LoadConfiguration decides whether it is
    // shown.
    FToolBar->hide();
    FToolBar->installEventFilter(this);
    // With this policy the bar emits customContextMenuRequested, connected below to the tool's own
    // menu.
    FToolBar->setContextMenuPolicy(Qt::CustomContextMenu);
    TBActions = new QObject(this);
    TBActions->setObjectName(QStringLiteral("TBActions"));
    // The second argument runs inside BuildMenu and already needs PopupMenu(), so the shrink item
    // lands between the dock places and the angle format. The menu members named further down
    // exist only after this call.
    BuildMenu(this,
              {QStringLiteral("Automaticky zobrazovat panel"), QStringLiteral("Automaticky skrývat panel"),
               QStringLiteral("Přichytávat panel"), QStringLiteral("Povolí přichytávání panelu k okrajům hlavního okna")},
              [this] {
                  mniShrinkMode = PopupMenu()->addAction(QStringLiteral("Víceřádkový panel"));
                  mniShrinkMode->setObjectName(QStringLiteral("mniShrinkMode"));
                  const QString hint =
                      QStringLiteral("Zobrazují se vždy všechny položky v panelu za cenu zvýšení počtu řádků panelu");
                  mniShrinkMode->setToolTip(hint);
                  mniShrinkMode->setStatusTip(hint);
                  mniShrinkMode->setCheckable(true);
                  mniShrinkMode->setVisible(false);
                  // The signal is triggered, not toggled: SetShrinkMode calls setChecked, which
                  // emits toggled but not triggered, so the handler does not call itself.
                  connect(mniShrinkMode, &QAction::triggered, this, [this](bool Checked) {
                      if (!Checked) {
                          SetShrinkMode(tbsmChevron);
                          return;
                      }
                      // Through "none" to "wrap", within one update of the bar.
                      FToolBar->setUpdatesEnabled(false);
                      SetShrinkMode(tbsmNone);
                      SetShrinkMode(tbsmWrap);
                      FToolBar->setUpdatesEnabled(true);
                  });
              });
    PopupMenu()->setObjectName(QStringLiteral("TBXPopupMenu"));
    mniAngleFormat->menuAction()->setToolTip(QStringLiteral("Formát zadávaných úhlů"));
    mniAngleFormat->menuAction()->setStatusTip(QStringLiteral("Formát zadávaných úhlů"));
    mniCfg->setObjectName(QStringLiteral("CfgMnu"));
    mniShowTools->setObjectName(QStringLiteral("MniShowTools"));
    connect(FToolBar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { PopupMenu()->exec(FToolBar->mapToGlobal(Pos)); });
    // Virtual calls made during construction stop at this class, so a subclass's
    // AngleFormatChanged does not hear of this first computation.
    SetAngleFormat(safCommon);
}

// The pointer is null when the owner has already deleted the bar, and deleting null does nothing.
TMapToolBar::~TMapToolBar() { delete FToolBar.data(); }

// Runs from TBarMade's constructor, after the subclass's constructor and DoOnCreate. The actions
// they put under TBActions are therefore registered here, while any allowed areas, dock or
// DefaultVisible they set are overwritten.
void TMapToolBar::AfterCreate()
{
    // The class name is the subclass's only because its constructor has finished; in the
    // constructor above it would still be TMapToolBar.
    setObjectName(QString::fromLatin1(metaObject()->className()));
    RegisterToolActions(TBActions);
    QFont font(InstalledFontFamily(QStringLiteral("Tahoma")));
    font.setPointSize(8);
    FToolBar->setFont(font);
    FToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    FToolBar->setMovable(true);
    FToolBar->setFloatable(true);
    SetCurrentDock(0);
    DefaultVisible = false;
    PlaceFloatingAtRandom();
}

void TMapToolBar::UpdateControllsOf(const QMetaObject& Class)
{
    if (!Map)
        return;
    const IMapGUIPtr gui = Map->GetGUI();
    if (!gui)
        return;
    if (auto* bar = qobject_cast<TMapToolBar*>(gui->FindToolBar(Class)))
        bar->UpdateControls();
}

// The item's own visibility flag is the store of this setting; it does not depend on the menu
// being open.
bool TMapToolBar::Shrinkable() const { return mniShrinkMode->isVisible(); }

void TMapToolBar::SetShrinkable(bool Value) { mniShrinkMode->setVisible(Value); }

void TMapToolBar::SetShrinkMode(TTBShrinkMode Value)
{
    // The bar keeps the mode and shows it in the menu; a QToolBar always
    // offers its extension button for items that do not fit.
    FShrinkMode = Value;
    // None and chevron both leave the item unchecked, so the mode itself must be read from
    // FShrinkMode.
    mniShrinkMode->setChecked(Value == tbsmWrap);
}

// Needs both a configuration frame and the right to edit. FCfgHasRight starts false, so the item
// stays hidden until RefreshRights has found the right.
void TMapToolBar::UpdateCfgMnu() { mniCfg->setVisible(!CfgFrame().isEmpty() && FCfgHasRight); }

void TMapToolBar::SetCfgFrame(const QString& Value)
{
    // The base stores the frame first, since UpdateCfgMnu reads it back through CfgFrame().
    TMapGUITool::SetCfgFrame(Value);
    UpdateCfgMnu();
}

void TMapToolBar::UpdateControls()
{
    TMapGUITool::UpdateControls();
    UpdateCfgMnu();
}

void TMapToolBar::RefreshRights(const IRightsMgrPtr& Rights)
{
    // A null rights manager counts as having no right.
    FCfgHasRight = Rights && Rights->HasRight(JoinPath({QStringLiteral("Settings"), QStringLiteral("Cfg"),
                                                        QStringLiteral("Edit")}));
    UpdateCfgMnu();
}

void TMapToolBar::MenuPopup()
{
    mniShrinkMode->setChecked(FShrinkMode == tbsmWrap);
    TMapGUITool::MenuPopup();
}

QAction* TMapToolBar::NewItem(QObject* Owner, const char* Name, const QString& Caption, const QString& Hint,
                              int Image)
{
    auto* a = new QAction(Caption, Owner);
    a->setObjectName(QString::fromLatin1(Name));
    a->setToolTip(Hint);
    a->setStatusTip(Hint);
    // Image 0 still goes through SetItemImage, which records the number at the item; a negative
    // one skips the call.
    if (Image >= 0)
        SetItemImage(a, Image);
    return a;
}

QAction* TMapToolBar::AppAction(const QString& Name)
{
    if (Map)
        if (const IMapGUIPtr gui = Map->GetGUI())
            if (IMapActions* actions = gui->GetActions())
                return actions->Find(Name);
    return nullptr;
}

// The texts are set even when no action is found. The icon is copied once and nothing is
// connected, so a caller that wants the item to run the command must use the returned action.
QAction* TMapToolBar::BindAppAction(QAction* Item, const QString& ActionName, const QString& Caption,
                                    const QString& Hint)
{
    QAction* action = AppAction(ActionName);
    if (action)
        Item->setIcon(action->icon());
    // The bar's own texts, whatever the command calls itself.
    Item->setText(Caption);
    Item->setToolTip(Hint);
    Item->setStatusTip(Hint);
    return action;
}

bool TMapToolBar::HasActiveMapWindow()
{
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        if (const IMapWindowsPtr windows = gui->GetMapWindows())
            return windows->GetActiveWindow() != nullptr;
    return false;
}

QToolButton* TMapToolBar::AddActionItem(const QString& ActionName)
{
    QAction* action = nullptr;
    if (Map)
        if (const IMapGUIPtr gui = Map->GetGUI())
            if (IMapActions* actions = gui->GetActions())
                action = actions->Find(ActionName);
    if (!action)
        return nullptr;
    FToolBar->addAction(action);
    // An action that brings its own widget has no QToolButton; the result is then null although
    // the item was added.
    auto* button = qobject_cast<QToolButton*>(FToolBar->widgetForAction(action));
    if (button) {
        QFont font = button->font();
        font.setPointSize(ToolFontPointSize(ConfiguredControlSize()));
        button->setFont(font);
    }
    return button;
}

QToolButton* TMapToolBar::AddActionSubmenu(const QString& ActionName, const std::function<void(QMenu*)>& OnPopup)
{
    QToolButton* button = AddActionItem(ActionName);
    if (!button)
        return nullptr;
    // The button is the menu's parent because setMenu does not take ownership.
    auto* menu = new QMenu(button);
    // OnPopup runs at each opening on the same menu, so it has to clear earlier items or they pile
    // up.
    if (OnPopup)
        connect(menu, &QMenu::aboutToShow, menu, [menu, OnPopup] { OnPopup(menu); });
    button->setMenu(menu);
    // A click opens the menu and does not trigger the action itself.
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

QAction* TMapToolBar::AddSeparator() { return FToolBar->addSeparator(); }

int TMapToolBar::DockPlaces() const { return FToolBar ? int(FToolBar->allowedAreas()) : 0; }

void TMapToolBar::SetDockPlaces(int AreaBits)
{
    if (FToolBar)
        FToolBar->setAllowedAreas(Qt::ToolBarAreas(AreaBits & Qt::AllToolBarAreas));
}

// Gives −1 for a bar that is gone, floats, or has another parent than the main window. A child of
// the main window that was not added to a dock reports no area, which also ends as −1.
int TMapToolBar::CurrentDock() const
{
    if (!FToolBar || FToolBar->isWindow())
        return -1;
    QMainWindow* main = MainWindowOf(FOwner);
    if (!main || FToolBar->parentWidget() != main)
        return -1;
    return DockOfArea(int(main->toolBarArea(FToolBar)));
}

void TMapToolBar::SetCurrentDock(int Dock)
{
    if (!FToolBar)
        return;
    QMainWindow* main = MainWindowOf(FOwner);
    // Asks isHidden, not isVisible: a bar meant to be shown is not yet visible while its main
    // window is hidden. Removing the bar or changing its window flags hides it, so both branches
    // put this state back at the end.
    const bool visible = !FToolBar->isHidden();
    // Without a main window any dock number floats the bar.
    if (Dock < 0 || !main) {
        // Taken in screen coordinates before the bar leaves its parent, so that it floats where it
        // was docked.
        const QPoint at = FToolBar->mapToGlobal(QPoint(0, 0));
        if (main && FToolBar->parentWidget() == main && !FToolBar->isWindow())
            main->removeToolBar(FToolBar);
        FToolBar->setParent(main ? static_cast<QWidget*>(main) : FOwner.data(), Qt::Tool | Qt::FramelessWindowHint);
        FToolBar->move(at);
        FToolBar->setVisible(visible);
        return;
    }
    // A floating bar has to become a plain child widget again before the main window can lay it
    // out.
    if (FToolBar->isWindow())
        FToolBar->setWindowFlags(Qt::Widget);
    // Adding puts the bar last in its dock, even if it was there already; ArrangeDocked restores
    // the order.
    main->addToolBar(Qt::ToolBarArea(DockAreaBit(Dock)), FToolBar);
    FToolBar->setVisible(visible);
}

QWidget* TMapToolBar::FloatingWidget() const { return FToolBar; }

namespace {

bool Horizontal(Qt::ToolBarArea Area) { return Area == Qt::TopToolBarArea || Area == Qt::BottomToolBarArea; }

} // namespace

// Sorts by dock, row and position, then adds the bars again. With A at row 1, position 0, B at row
// 0, position 200 and C at row 0, position 10 in one dock, the result is C, B, a break, then A.
void TMapToolBar::ArrangeDocked(const QList<TMapToolBar*>& Bars)
{
    struct TPlace
    {
        TMapToolBar* Bar;
        int Dock, Row, Pos, Index;
    };
    std::vector<TPlace> places;
    QMainWindow* main = nullptr;
    for (int i = 0; i < Bars.size(); ++i) {
        TMapToolBar* b = Bars.at(i);
        const int dock = b && b->FToolBar ? b->CurrentDock() : -1;
        if (dock < 0)
            continue;
        main = MainWindowOf(b->FOwner);
        places.push_back({b, dock, b->FDockRow, b->FDockPos, i});
    }
    // Fewer than two docked bars have no order to restore.
    if (!main || places.size() < 2)
        return;
    std::stable_sort(places.begin(), places.end(), [](const TPlace& a, const TPlace& b) {
        return std::tie(a.Dock, a.Row, a.Pos, a.Index) < std::tie(b.Dock, b.Row, b.Pos, b.Index);
    });
    // Taken out and put back in order: a dock lays its bars out in the
    // order they were added, a break starting each further row.
    std::vector<bool> shown;
    for (const TPlace& p : places) {
        // Noted before the removal, which hides the bar; the index matches places, as both follow
        // the sorted order.
        shown.push_back(!p.Bar->FToolBar->isHidden());
        main->removeToolBar(p.Bar->FToolBar);
    }
    for (size_t i = 0; i < places.size(); ++i) {
        const TPlace& p = places[i];
        const auto area = Qt::ToolBarArea(DockAreaBit(p.Dock));
        // Only a change of row within one dock makes a break, so gaps close up: rows 0 and 3
        // become two adjacent lines.
        if (i > 0 && places[i - 1].Dock == p.Dock && places[i - 1].Row != p.Row)
            main->addToolBarBreak(area);
        main->addToolBar(area, p.Bar->FToolBar);
        p.Bar->FToolBar->setVisible(shown[i]);
    }
}

// Bars at the same offset across the dock share a row. In the top dock, bars at y 0, 0 and 26 give
// the lines {0, 26}, so the third gets row 1, and its x becomes its position. Floating bars keep
// their old values.
void TMapToolBar::NoteDockPlaces(const QList<TMapToolBar*>& Bars)
{
    QMainWindow* main = nullptr;
    // The lines of each dock, by their offset across the dock.
    std::map<int, std::set<int>> lines;
    std::vector<TMapToolBar*> docked;
    for (TMapToolBar* b : Bars) {
        if (!b || !b->FToolBar || b->CurrentDock() < 0)
            continue;
        main = MainWindowOf(b->FOwner);
        const QRect g = b->FToolBar->geometry();
        lines[b->CurrentDock()].insert(Horizontal(main->toolBarArea(b->FToolBar)) ? g.y() : g.x());
        docked.push_back(b);
    }
    // A second pass is needed because a row number is the index in the complete sorted set of
    // offsets.
    for (TMapToolBar* b : docked) {
        const QRect g = b->FToolBar->geometry();
        const bool horizontal = Horizontal(main->toolBarArea(b->FToolBar));
        const std::set<int>& l = lines[b->CurrentDock()];
        b->FDockRow = int(std::distance(l.begin(), l.find(horizontal ? g.y() : g.x())));
        b->FDockPos = horizontal ? g.x() : g.y();
    }
}

void TMapToolBar::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    FToolBar->setObjectName(QStringLiteral("ToolBar%1").arg(NextBarNumber()));
    LoadCommon(Cfg, Section, FToolBar->pos());
    FFloatingWidth = Cfg->ReadInteger(Section, QStringLiteral("FloatingWidth"), FFloatingWidth);
    // The stored width applies only to a floating bar; a docked one gets its size from the main
    // window's layout.
    if (FFloatingWidth > 0 && CurrentDock() < 0)
        FToolBar->resize(FFloatingWidth, FToolBar->height());
    const uint8_t mode = Cfg->ReadByte(Section, QStringLiteral("ShrinkMode"), Shrinkable() ? tbsmWrap : FShrinkMode);
    // A stored byte above 2, say 7, is no mode and leaves the current one in force.
    SetShrinkMode(mode <= tbsmChevron ? TTBShrinkMode(mode) : FShrinkMode);
    SetToolVisible(Cfg->ReadBoolean(Section, QStringLiteral("Visible"), DefaultVisible));
    // Comes last, when size and place are settled.
    KeepOnScreen();
}

void TMapToolBar::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    SaveCommon(Cfg, Section);
    // Measured only while floating, so a docked bar writes back the width last loaded or saved.
    if (CurrentDock() < 0)
        FFloatingWidth = FToolBar->width();
    Cfg->WriteInteger(Section, QStringLiteral("FloatingWidth"), FFloatingWidth);
    Cfg->WriteByte(Section, QStringLiteral("ShrinkMode"), FShrinkMode);
    Cfg->WriteBoolean(Section, QStringLiteral("Visible"), ToolVisible());
}

// The event type is tested before the cast, since only key events may be read as QKeyEvent. Taking
// ShortcutOverride as well keeps Esc from going to a shortcut while a process runs.
bool TMapToolBar::eventFilter(QObject* Watched, QEvent* e)
{
    // Esc stops the running long process; otherwise it goes on as usual.
    if (Watched == FToolBarObject && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape && Map) {
        if (const IProcessControlMgrPtr process = Map->GetProcessControl(); process && process->GetRunning()) {
            process->SetAbort(true);
            e->accept();
            return true;
        }
    }
    return QObject::eventFilter(Watched, e);
}
