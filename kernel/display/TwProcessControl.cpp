/*
 * Shows the state of the process control in a small tool window and passes the user's abort and
 * information commands back to it. DoOnCreate builds the controls, keeps a weak pointer to the
 * process control and hangs UpdateControls on its OnRefreshWindow, which the destructor takes off
 * again. From then on UpdateControls derives everything shown from the current state.
 * SetProperties and RefreshCfg use the label, so DoOnCreate has to run before them.
 */
#include "kernel/display/TwProcessControl.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/display/ProcessControl.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolBar>
#include <cmath>

TTwProcessControl::TTwProcessControl(QWidget* Owner) : TMapToolWindow(Owner) {}

TTwProcessControl::~TTwProcessControl()
{
    // The process control must not call a window that is gone.
    if (const auto process = Process())
        process->OnRefreshWindow = nullptr;
}

std::shared_ptr<TProcessControlMgr> TTwProcessControl::Process() const { return FProcess.lock(); }

void TTwProcessControl::DoOnCreate()
{
    if (ToolWin())
        ToolWin()->setWindowTitle(QStringLiteral("Průběh kreslení"));
    ImageIndex = Image;

    A_ProcessInfo = new QAction(QStringLiteral("Informace"), TWActions);
    A_ProcessInfo->setObjectName(QStringLiteral("A_ProcessInfo"));
    A_ProcessInfo->setToolTip(QStringLiteral("Informace o průběhu kreslení / identifikace"));
    A_ProcessAbort = new QAction(QStringLiteral("Přerušit"), TWActions);
    A_ProcessAbort->setObjectName(QStringLiteral("A_ProcessAbort"));
    A_ProcessAbort->setToolTip(QStringLiteral("Přerušit kreslení / identifikaci"));
    // Both handlers lock the weak pointer at each click, so a command that comes after the process
    // control is gone does nothing.
    connect(A_ProcessInfo, &QAction::triggered, this, [this] {
        if (const auto process = Process())
            process->Info();
    });
    connect(A_ProcessAbort, &QAction::triggered, this, [this] {
        if (const auto process = Process())
            process->SetAbort(true);
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->addAction(A_ProcessInfo);
    ToolBar->addSeparator();
    ToolBar->addAction(A_ProcessAbort);
    layout->addWidget(ToolBar);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 0, 2, 0);
    panelLayout->setSpacing(0);
    Text = new QLabel(panel);
    Text->setObjectName(QStringLiteral("Text"));
    // The text changes with every layer drawn: the window keeps its width
    // (the text is cut at its edge), so the map beside it does not move.
    Text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Text->setMinimumWidth(0);
    Progress = new QProgressBar(panel);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setTextVisible(false);
    panelLayout->addWidget(Text);
    panelLayout->addWidget(Progress);
    layout->addWidget(panel, 1);

    // The cast gives null for another implementation of the service; the window then stays with an
    // empty text and its commands have no effect.
    if (Map)
        FProcess = std::dynamic_pointer_cast<TProcessControlMgr>(Map->GetProcessControl());
    if (const auto process = Process())
        process->OnRefreshWindow = [this] { UpdateControls(); };
    // Must come after FProcess is set and the controls exist: this call gives the first texts and,
    // when nothing runs, puts the bar into its moving mode.
    UpdateControls();
}

void TTwProcessControl::SetProperties()
{
    SetDockPlaces(DockAreaBit(0) | DockAreaBit(1) | DockAreaBit(2) | DockAreaBit(3));
    FDockRow = 0;
    FDockPos = 3;
    FLastDock = 3;
    // Docking must not show it: the window is hidden until the user or the
    // stored desktop shows it.
    const bool visible = ToolVisible();
    SetCurrentDock(3);
    SetToolVisible(visible);
    DefaultVisible = false;
    if (ToolWin())
        ToolWin()->Resizeable = true;
    RefreshCfg();
}

void TTwProcessControl::UpdateControls()
{
    TMapToolWindow::UpdateControls();
    // A disabled parent disables its children in Qt, so the window is enabled whatever state the
    // base call left; otherwise the abort button could not be reached during a process.
    setEnabled(true);
    // The commands follow the application state, while the text and the bar below follow the
    // process control's own running flag.
    const bool running = IsAppState(asProcess);
    A_ProcessInfo->setEnabled(!running);
    A_ProcessAbort->setEnabled(running);
    const auto process = Process();
    if (process && process->GetRunning()) {
        Progress->setVisible(true);
        Text->setText(process->GetActiveLayerName() + QLatin1Char(' ') +
                      FloatToStrGrouped(0, false, process->GetLayerCount()));
    } else {
        Text->setText(process ? process->GetTitle() + QStringLiteral(" - ") +
                                    FloatToStrGrouped(3, false, process->GetTotalTime()) + QStringLiteral(" s")
                              : QString());
        Progress->setVisible(false);
        // The moving bar of the next process.
        Progress->setValue(0);
        // Equal limits of 0 make QProgressBar show a busy bar instead of a percentage. The running
        // branch only makes the bar visible and relies on this range.
        Progress->setRange(0, 0);
    }
}

void TTwProcessControl::RefreshCfg()
{
    TMapToolWindow::RefreshCfg();
    int size = 100;
    if (Map)
        if (const ICfgMgrPtr cfg = Map->GetCfg())
            size = cfg->GetControlSize();
    // A size of 100, also the fallback without a configuration, gives 19 + 6 = 25 pixels.
    const int height = int(std::nearbyint(size * 19 / 100.0)) + 6;
    setMinimumHeight(height);
    setMinimumWidth(100);
    resize(width(), height);
    QFont font = Text->font();
    // The integer division cuts down: 100 gives 8 points, 90 gives 7. The lower bound is needed
    // because QFont accepts only sizes above 0, and a size of 12 would give 0.
    font.setPointSize(std::max(1, size * 8 / 100));
    Text->setFont(font);
}
