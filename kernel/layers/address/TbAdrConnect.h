#pragma once
// The address connect tool bar ("Připojení adresy"): starts changing the
// address of the edited object (the application's "A_AdrConnect"), shows
// the address of the running address connect mode (cadastre and
// descriptive number, street and orientation number), offers the address
// list to choose it from, and the kernel's clear, accept and cancel
// commands. It keeps no state of its own: everything is read from the
// running mode. Hidden while the application offers no address connection.
// Main thread only.
#include "kernel/layers/PointConnectBar.h"

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class TOMAdrConnect;

class TTBAdrConnect : public TPointConnectBar
{
    Q_OBJECT

public:
    explicit TTBAdrConnect(QWidget* Owner);

    static constexpr int Image = 363;
    static inline const QString Caption = QStringLiteral("Připojení adresy");
    static inline const QString Category = QStringLiteral("Režimy\\Připojení adresy");

    QAction* AdrConnectBtn = nullptr;
    QLabel* TBXLabelItem3 = nullptr;
    QLineEdit* CadasterEdi = nullptr;
    QLabel* GIDLab = nullptr;
    QLineEdit* DescriptiveNumberEdi = nullptr;
    QLabel* StreetLab = nullptr;
    QLineEdit* StreetEdi = nullptr;
    QLabel* DotLab = nullptr;
    QLineEdit* OrientationNumberEdi = nullptr;
    QAction* A_AdrSelect = nullptr;

    // The address list positioned on the mode's address; a chosen address
    // becomes the mode's.
    void A_AdrSelectExecute();

protected:
    void ShowMode(bool Editing) override;

private:
    // The address connect mode when it runs.
    static std::shared_ptr<TOMAdrConnect> Running();
    // Shows the address of that number (empty edits for none).
    void ShowAddress(int32_t AddressId);
};

// Registers the tool bar's class by its name, as the address layer's
// activation asks: the bar goes into the GUI registry once.
void RegisterAdrConnectToolBarClass();
