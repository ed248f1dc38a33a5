#pragma once
// The dialog in which the user chooses how the Street View panel gets the
// web-map key: not at all, the key shared by all applications of the server,
// a key of this application, or the installation's built-in key. Choice and
// keys go to the key store at the application server; the server key is
// shown masked, so that it is not read over a shoulder, and a masked text
// left unchanged keeps the stored key. No key is ever logged.
//
// Run by the GUI action "Nastavení Google API Key ..." through its class
// name. Main thread only.
#include "kernel/forms/BaseForm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmStreetViewApiKey : public TxForm
{
    Q_OBJECT

public:
    static inline const QString ClassName = QStringLiteral("TfrmStreetViewApiKey");

    explicit TfrmStreetViewApiKey(QWidget* Owner = nullptr);

    // A key of three characters or more as its first third, "..." and its
    // last third (thirds rounded down); a shorter key whole.
    static QString MaskKey(const QString& Key);

    // Reads the mode and the keys into the controls.
    void BeforeExecute() override;
    // On OK stores the mode and the keys the controls say, then asks the GUI
    // registry to refresh its controls.
    bool ExecuteResult(int ModalResult) override;

    QCheckBox* chbUse = nullptr;
    QRadioButton* rbtUnAut = nullptr;
    QRadioButton* rbtSrv = nullptr;
    QLineEdit* edtSrv = nullptr;
    QRadioButton* rbtApp = nullptr;
    QLineEdit* edtApp = nullptr;
    QPushButton* sbtOK = nullptr;
    QPushButton* sbtCancel = nullptr;

private:
    void UseRule();
    void ModeRule();

    QString FOrigSrvKey;
};

// Makes the dialog known by its class name.
void RegisterStreetViewApiKeyDlg();
