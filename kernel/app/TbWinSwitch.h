#pragma once
// The window switcher: a small tool bar with one toggle per map-window
// number. A toggle is checked while its window is open; clicking it closes
// that window or opens it again on the view it saved last. The toggles wait
// while a tracked long process runs. Main thread only.
#include "kernel/forms/MapToolBar.h"

#include <array>

class QAction;

class TTBWinSwitch : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTBWinSwitch(QWidget* Owner);

    // The category of the toggles.
    static const QString Category;
    // The toggles A_WinSwitch0 … A_WinSwitch3, by window number (also their data).
    std::array<QAction*, 4> A_WinSwitch{};

    void SetProperties() override;
    void UpdateControls() override;
    // Closes window Action's number when it is open, else opens it.
    void A_WinSwitchExecute(QAction* Action);
};
