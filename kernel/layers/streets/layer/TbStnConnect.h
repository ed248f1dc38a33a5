#pragma once
// The street connect tool bar: starts the connection of the edited object
// (the application's "A_StnConnect"), shows the target of the running
// street connect mode (a lap's two numbers or a crossing's number, the
// street's name and the global id), offers the lap and crossing lists to
// choose the target from, and the application's clear, accept and cancel
// commands. It holds no state of its own: everything is read from the
// running mode. Hidden while the application offers no street connection.
// Main thread only.
#include "kernel/layers/networks/NetConnectBar.h"

#include <QPointer>
#include <array>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class TOmStnConnect;

class TTbStnConnect : public TNetConnectBar
{
    Q_OBJECT

public:
    explicit TTbStnConnect(QWidget* Owner);

    static constexpr int Image = 152;
    static inline const QString Caption = QStringLiteral("Připojení úseku uliční sítě");

    QAction* StnConnectBtn = nullptr;
    QLineEdit* Crossing1Edi = nullptr;
    QLineEdit* Crossing2Edi = nullptr;
    QLabel* StreetLab = nullptr;
    QLineEdit* LapNameEdi = nullptr;
    QLabel* GIDLab = nullptr;
    QLineEdit* GidEdi = nullptr;
    QAction* A_StreetLapSelect = nullptr;
    QAction* A_StreetCrossSelect = nullptr;
    QAction* ClearBtn = nullptr;
    QAction* AcceptBtn = nullptr;
    QAction* CancelBtn = nullptr;

    void Activate() override;
    void UpdateControls() override;

    // The lap list (the crossing list) positioned on the current target; a
    // chosen lap (crossing) becomes the mode's target.
    void A_StreetLapSelectExecute();
    void A_StreetCrossSelectExecute();

private:
    // The street connect mode when it runs.
    static std::shared_ptr<TOmStnConnect> Running();
    void Bind(size_t Index, const QString& ActionName, const QString& Hint);

    // StnConnectBtn, AcceptBtn, CancelBtn and ClearBtn, and the
    // application's commands they stand for once bound.
    std::array<QAction*, 4> FBoundItems{};
    std::array<QPointer<QAction>, 4> FBound;
};
