#pragma once
// The record of one price of the event register, created, edited or shown:
// the level and event type, the operation of the level's code book, the
// firm, an optional binding to a value of another code book, and the price
// per unit of measure (one per slope class on levels that allow it).
// Main thread only.
#include "kernel/forms/BaseForm.h"
#include "kernel/registers/WCEPriceFile.h"
#include "kernel/registers/gui/WCEDlgParts.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TcrCodeBook;
class TcrComboBox;
class TcrEdit;
class TcrMemo;
class TcrNumericEdit;

class TWCEPriceDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TWCEPriceDlg(QWidget* Owner = nullptr);
    ~TWCEPriceDlg() override;

    // Shows Rec in the mode; true, with the confirmed values in Rec, on OK.
    static bool Execute(TWCEPriceRec& Rec, TWCEMaskActionType aAction);

    bool DoExecute() override;
    void BeforeExecute() override;
    bool ExecuteResult(int ModalResult) override;

    // The operation's code book and the linkage by the level and the type.
    void LevelTypeRule();
    // The value's code book by the linkage box and the code book's name.
    void LinkageRule();
    // The second and third price by the slope box.
    void SlopeRule();
    // The checks of OK in their order; false after the first that fails,
    // its warning shown and its control focused.
    bool Validate();
    void StoreValues();

    // The level chosen in the list, 0 for "nezadáno".
    uint16_t SelectedLevel() const;
    uint8_t SelectedType() const;
    TWCE_IdPriceRec IdPriceShown() const;

    TWCEPriceRec D;
    TWCEMaskActionType FAction = wcematShow;

    QTabWidget* pcPages = nullptr;
    QWidget* tsMain = nullptr;
    QWidget* tsComment = nullptr;
    TcrComboBox* cbLevel = nullptr;
    QRadioButton* rbWorking = nullptr;
    QRadioButton* rbCapital = nullptr;
    QLabel* lbOperation = nullptr;
    TcrCodeBook* cisOperation = nullptr;
    wcedlg::TFirmGroup* gbFirma = nullptr;
    QCheckBox* cbLinkage = nullptr;
    QGroupBox* gbCodebook = nullptr;
    TcrEdit* edNameCodebook = nullptr;
    TcrCodeBook* cisValue = nullptr;
    QGroupBox* gbPrice = nullptr;
    QLabel* lbPriceUM1 = nullptr;
    QLabel* lbPriceUM2 = nullptr;
    QLabel* lbPriceUM3 = nullptr;
    TcrNumericEdit* edPriceUM1 = nullptr;
    TcrNumericEdit* edPriceUM2 = nullptr;
    TcrNumericEdit* edPriceUM3 = nullptr;
    QCheckBox* cbPriceBySlope = nullptr;
    TcrMemo* memComment = nullptr;
    wcedlg::THistoryPage History;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void fill();
    // The price table, opened at the first need; null when it cannot open.
    IWCEPriceFilePtr db();
    bool refuse(QWidget* Field, const QString& Text);

    IWCEPriceFilePtr DB;
    std::unique_ptr<wcedlg::TOperationFields> Operation;
    std::unique_ptr<wcedlg::TSlopeValues> Prices;
};
