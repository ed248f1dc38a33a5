#pragma once
// The road connect tool bar: starts the connection of the edited object (the
// application's "A_RdnConnect"), shows the candidate of the running road
// connect mode (a lap's two junction numbers or a junction's number, and the
// road), offers the lap and junction browsers to choose the candidate from,
// clears the connection and confirms it. It holds no state of its own:
// everything is read from the running mode. Hidden while the application
// offers no road connection. Main thread only.
#include "kernel/layers/networks/NetConnectBar.h"

#include <memory>

class QAction;
class QLineEdit;
class TOmRdnConnect;

class TTbRdnConnect : public TNetConnectBar
{
    Q_OBJECT

public:
    explicit TTbRdnConnect(QWidget* Owner);

    static constexpr int Image = 152;
    static inline const QString Caption = QStringLiteral("Připojení úseku silniční sítě");

    QAction* RdnConnectBtn = nullptr;
    QLineEdit* LapNumber1Edi = nullptr;
    QLineEdit* LapNumber2Edi = nullptr;
    QLabel* RoadLab = nullptr;
    QLineEdit* LapNameEdi = nullptr;
    QAction* A_RoadLapSelect = nullptr;
    QAction* A_RoadCrossSelect = nullptr;
    QAction* A_RoadLapAccept = nullptr;
    QAction* A_RoadLapClear = nullptr;

    void Activate() override;
    void UpdateControls() override;

    void A_RoadLapSelectExecute();
    void A_RoadCrossSelectExecute();
    void A_RoadLapAcceptExecute();
    void A_RoadLapClearExecute();

private:
    // The road connect mode when it runs.
    static std::shared_ptr<TOmRdnConnect> Running();
};

