#pragma once
// The batch setting of the event register: the register layers ticked with
// one preset event each, optionally priced first ("Pouze zjistit cenu") and
// then spread to a requested total ("Provést rozpočítání ceny") with chosen
// layers locked at their price-list prices, and "Spustit" adding one event
// to every selected object of the active graphic file. Main thread only.
#include "kernel/forms/BaseForm.h"
#include "kernel/registers/WCEBatchSetting.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QToolButton;
class TcrNumericEdit;

class TSettingWCEHistoryDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TSettingWCEHistoryDlg(QWidget* Owner = nullptr);
    ~TSettingWCEHistoryDlg() override;

    // The dialog run modally; the hook may change or refuse each object's
    // event (none: every admitted object gets its event).
    static void Execute(const TModifySettingWCEHistoryFunc& aModifySettingWCEHistory = {});
    // Installs the dialog as the action module's batch command.
    static void Register();

    bool DoExecute() override;
    void BeforeExecute() override;

    // The preset of the list's item Index edited; the item checked on OK,
    // unchecked on Návrat while the preset has no firm.
    void EditPreset(int Index);
    void ZamekClick();
    void SeznamSeleClick();
    void SpreadingRule();
    void SpustitClick();
    // What the spreading controls ask for.
    TWCESpreading Spreading() const;

    TWCEBatchSetting Batch;
    // The outcome of the last run (TRegisterBatchOutcome); -1 before any.
    int FOutcome = -1;

    QGroupBox* gbVrstvy = nullptr;
    QListWidget* VrstvyCheckBox = nullptr;
    QToolButton* VrstvyBtn = nullptr;
    QToolButton* ZamekBtn = nullptr;
    QCheckBox* RozpocitatCenuCb = nullptr;
    QGroupBox* gbCena = nullptr;
    QRadioButton* ZjistitCenuRb = nullptr;
    QRadioButton* RozpocitatCenuRb = nullptr;
    QList<QLabel*> CenaLabels;
    TcrNumericEdit* CenaCelkovaEd = nullptr;
    TcrNumericEdit* CenaVypoctenaEd = nullptr;
    QCheckBox* chbArchivovat = nullptr;
    QToolButton* SeznamSeleBtn = nullptr;
    QLabel* PocetPanel = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void setControlsEnabled(bool Value);
    void showCount();
    void itemChanged(QListWidgetItem* Item);
    // A preset or a check changed: the computed total no longer holds.
    void totalOutdated();

    bool FFilling = false;
    bool FSelection = false;
};
