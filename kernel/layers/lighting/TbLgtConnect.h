#pragma once
// The lighting connection tool bar ("Připojení světelného zařízení"):
// starts changing the device of the edited object (the application's
// "A_LgtConnect"), shows the inventory number of the running lighting
// connection mode, offers the device browser to choose it from, and the
// kernel's clear, accept and cancel commands. It keeps no state of its own:
// everything is read from the running mode. Hidden while the application
// offers no lighting connection. Main thread only.
#include "kernel/layers/PointConnectBar.h"

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class TOMLgtConnect;

class TTBLgtConnect : public TPointConnectBar
{
    Q_OBJECT

public:
    explicit TTBLgtConnect(QWidget* Owner);

    static constexpr int Image = 492;
    static inline const QString Caption = QStringLiteral("Připojení světelného zařízení");
    static inline const QString Category = QStringLiteral("Režimy\\Připojení světelného zařízení");

    QAction* A_LgtSelect = nullptr;
    QAction* LgtConnectBtn = nullptr;
    QLabel* TBXLabelItem3 = nullptr;
    QLineEdit* InventoryNumberEdi = nullptr;

    // The device browser at the mode's device; a chosen device becomes the
    // mode's.
    void A_LgtSelectExecute();

protected:
    void ShowMode(bool Editing) override;

private:
    static std::shared_ptr<TOMLgtConnect> Running();
};

// Registers the tool bar's class by its name, as the lighting layer's
// activation asks: the bar goes into the GUI registry once.
void RegisterLgtConnectToolBarClass();
