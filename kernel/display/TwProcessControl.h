#pragma once
// The progress tool window of the process control: while a map window draws
// or identifies, it shows the layer being processed with its count of
// objects and offers "Přerušit"; afterwards it shows the title and the total
// time and offers the report of the times per layer. The process control
// brings it up to date at its display updates (OnRefreshWindow); the GUI
// registry creates it at login. Main thread only.
#include "kernel/forms/MapToolWindow.h"

#include <memory>

class QAction;
class QLabel;
class QProgressBar;
class QToolBar;
class TProcessControlMgr;

class TTwProcessControl : public TMapToolWindow
{
    Q_OBJECT

public:
    explicit TTwProcessControl(QWidget* Owner);
    ~TTwProcessControl() override;

    // The window's image among the GUI images.
    static constexpr int Image = 533;

    void DoOnCreate() override;
    // Its docks (all four), its first place (dock 3, row 0, position 3)
    // and its size as the user may change it.
    void SetProperties() override;
    // The two commands by flag 2; while a process runs the layer and its
    // count with the moving bar, afterwards the title and the total time.
    void UpdateControls() override;
    // The height follows the control size: round(p × 19 / 100) + 6 pixels,
    // the label's font p × 8 / 100 points.
    void RefreshCfg() override;

    QAction* A_ProcessInfo = nullptr;
    QAction* A_ProcessAbort = nullptr;
    QToolBar* ToolBar = nullptr;
    QLabel* Text = nullptr;
    QProgressBar* Progress = nullptr;

private:
    // The process control that the window shows; the registry's at creation.
    std::shared_ptr<TProcessControlMgr> Process() const;

    std::weak_ptr<TProcessControlMgr> FProcess;
};
