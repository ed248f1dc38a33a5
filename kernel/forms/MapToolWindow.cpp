/*
 * Ties a frame to a dock widget of its own, so that it can float or sit at an edge of the main
 * window. The host passes its show, hide and context menu events to the frame, and whichever side
 * goes first clears the other's pointer; this is why FToolWin is tested before use in so many
 * places. The constructor builds the pair and the menu, and AfterCreate must follow it to name,
 * register and place the window. Settings go through inherited helpers, with the size, the Stretch
 * flag and the visibility added here.
 */
#include "kernel/forms/MapToolWindow.h"

#include "kernel/base/MapInterface.h"
#include "kernel/controls/Resources.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>

namespace {

// The design of the frames: 218 x 100 at 8 points, never below 50 x 50.
constexpr QSize DesignSize(218, 100);
constexpr QSize MinimumSize(50, 50);

} // namespace

// ---- the host -------------------------------------------------------------------

TToolWinHost::TToolWinHost(TMapToolWindow* Frame, QWidget* Parent) : QDockWidget(Parent), FFrame(Frame) {}

// This body runs before QWidget's destructor deletes the children, so the frame is still whole
// when HostGone clears its pointer. After Detach there is no frame left to tell.
TToolWinHost::~TToolWinHost()
{
    // The frame is a child of this window and goes with it; it must not
    // free this window once more.
    if (FFrame)
        FFrame->HostGone();
}

void TToolWinHost::showEvent(QShowEvent* e)
{
    QDockWidget::showEvent(e);
    if (FFrame)
        FFrame->DoOnShow(this);
}

void TToolWinHost::hideEvent(QHideEvent* e)
{
    QDockWidget::hideEvent(e);
    if (FFrame)
        FFrame->DoOnHide(this);
}

void TToolWinHost::contextMenuEvent(QContextMenuEvent* e)
{
    if (FFrame && FFrame->PopupMenu()) {
        FFrame->PopupMenu()->exec(e->globalPos());
        e->accept();
        return;
    }
    QDockWidget::contextMenuEvent(e);
}

// ---- the window -----------------------------------------------------------------

int TMapToolWindow::NextHostNumber()
{
    // Starts at 1 for the first host and only goes up, so the number of a freed window is not
    // given out again while the program runs.
    static int number = 0;
    return ++number;
}

TMapToolWindow::TMapToolWindow(QWidget* Owner) : TxFrame(nullptr), FOrigParent(Owner)
{
    FToolWin = new TToolWinHost(this, Owner);
    FToolWin->hide();
    resize(DesignSize);
    setMinimumSize(MinimumSize);
    QFont font(InstalledFontFamily(QStringLiteral("Tahoma")));
    font.setPointSize(8);
    setFont(font);
    FToolWin->setWidget(this);
    TWActions = new QObject(this);
    TWActions->setObjectName(QStringLiteral("TWActions"));
    setContextMenuPolicy(Qt::DefaultContextMenu);
    BuildMenu(this,
              {QStringLiteral("Automaticky zobrazovat okno"), QStringLiteral("Automaticky skrývat okno"),
               QStringLiteral("Přichytávat okno"), QString()},
              [this] {
                  mniStretch = PopupMenu()->addAction(QStringLiteral("Dynamická velikost"));
                  mniStretch->setObjectName(QStringLiteral("mniStretch"));
                  mniStretch->setCheckable(true);
                  // triggered fires for the user's choice and not for setChecked, so MenuPopup can
                  // refresh the check mark without writing Stretch back.
                  connect(mniStretch, &QAction::triggered, this, [this](bool Checked) {
                      if (FToolWin)
                          FToolWin->Stretch = Checked;
                  });
              });
    PopupMenu()->setObjectName(QStringLiteral("TWXPopupMenu"));
    SetAngleFormat(safCommon);
}

TMapToolWindow::~TMapToolWindow()
{
    // The host goes with the window; the window is taken out of it first.
    if (TToolWinHost* host = FToolWin) {
        // Both pointers are cleared before anything is taken apart, so that a hide event raised on
        // the way cannot call into a frame that is half destroyed.
        FToolWin = nullptr;
        host->Detach();
        host->setWidget(nullptr);
        // Deleting the host deletes its children; if it were still one of them, this frame would
        // be destroyed a second time from within its own destructor.
        setParent(nullptr);
        delete host;
    }
}

// Runs from Create once the constructor of the subclass is done, so the class name, minimum size,
// font and size read here are the final ones.
void TMapToolWindow::AfterCreate()
{
    setObjectName(QString::fromLatin1(metaObject()->className()));
    RegisterToolActions(TWActions);
    FToolWin->setObjectName(QStringLiteral("ToolWin%1").arg(NextHostNumber()));
    FToolWin->setMinimumSize(minimumSize());
    FToolWin->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                          QDockWidget::DockWidgetFloatable);
    FToolWin->setFont(font());
    FToolWin->Resizeable = false;
    FToolWin->setAllowedAreas(Qt::NoDockWidgetArea);
    FToolWin->setFloating(true);
    FToolWin->hide();
    FToolWin->resize(size());
    DefaultVisible = false;
    PlaceFloatingAtRandom();
    FOrigSize = size();
}

void TMapToolWindow::UpdateControls() { TMapGUITool::UpdateControls(); }

void TMapToolWindow::MenuPopup()
{
    if (FToolWin)
        mniStretch->setChecked(FToolWin->Stretch);
    TMapGUITool::MenuPopup();
}

int TMapToolWindow::DockPlaces() const { return FToolWin ? int(FToolWin->allowedAreas()) : 0; }

void TMapToolWindow::SetDockPlaces(int AreaBits)
{
    // Bits outside Qt's four areas are dropped: 0x13 is stored as 3, left and right.
    if (FToolWin)
        FToolWin->setAllowedAreas(Qt::DockWidgetAreas(AreaBits & Qt::AllDockWidgetAreas));
}

int TMapToolWindow::CurrentDock() const
{
    // The result -1 covers a floating window, a host that is gone and a missing main window alike.
    if (!FToolWin || FToolWin->isFloating())
        return -1;
    QMainWindow* main = MainWindowOf(FOrigParent);
    return main ? DockOfArea(int(main->dockWidgetArea(FToolWin))) : -1;
}

void TMapToolWindow::SetCurrentDock(int Dock)
{
    if (!FToolWin)
        return;
    QMainWindow* main = MainWindowOf(FOrigParent);
    if (Dock < 0 || !main) {
        FToolWin->setFloating(true);
        return;
    }
    // The host needs a place in the main window's layout before it can stop floating, so it is
    // added first.
    main->addDockWidget(Qt::DockWidgetArea(DockAreaBit(Dock)), FToolWin);
    FToolWin->setFloating(false);
}

QWidget* TMapToolWindow::FloatingWidget() const { return FToolWin; }

void TMapToolWindow::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    LoadCommon(Cfg, Section, QPoint(350, 120));
    // AfterCreate turns Resizeable off, so the size keys are neither read nor written unless it is
    // turned on later.
    if (FToolWin && FToolWin->Resizeable)
        FToolWin->resize(Cfg->ReadInteger(Section, QStringLiteral("ClientWidth"), FToolWin->width()),
                         Cfg->ReadInteger(Section, QStringLiteral("ClientHeight"), FToolWin->height()));
    if (FToolWin)
        FToolWin->Stretch = Cfg->ReadBoolean(Section, QStringLiteral("Stretch"), FToolWin->Stretch);
    // The window is shown only after its size and Stretch are restored, and KeepOnScreen comes
    // last to work on the final geometry.
    SetToolVisible(Cfg->ReadBoolean(Section, QStringLiteral("Visible"), DefaultVisible));
    KeepOnScreen();
}

void TMapToolWindow::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    SaveCommon(Cfg, Section);
    if (FToolWin && FToolWin->Resizeable) {
        Cfg->WriteInteger(Section, QStringLiteral("ClientWidth"), FToolWin->width());
        Cfg->WriteInteger(Section, QStringLiteral("ClientHeight"), FToolWin->height());
    }
    Cfg->WriteBoolean(Section, QStringLiteral("Stretch"), FToolWin && FToolWin->Stretch);
    Cfg->WriteBoolean(Section, QStringLiteral("Visible"), ToolVisible());
}
