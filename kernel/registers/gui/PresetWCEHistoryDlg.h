#pragma once
// The preset of one layer's event for the batch setting: the event dialog's
// firm, operation, date, performer, movement, financing, legislative
// document and notes without an object, so no counts, no total and no
// admission by the object's code-book values. Main thread only.
#include "kernel/forms/BaseForm.h"
#include "kernel/registers/WCEBatchSetting.h"
#include "kernel/registers/gui/WCEDlgParts.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TcrCodeBook;
class TcrComboBox;
class TcrDateEdit;
class TcrEdit;
class TcrMemo;
class TcrNumericEdit;

class TPresetWCEHistoryDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TPresetWCEHistoryDlg(QWidget* Owner = nullptr);
    ~TPresetWCEHistoryDlg() override;

    // Shows Rec for the layer Rec.IdPrice.Level; true, with the confirmed
    // values in Rec, on OK.
    static bool Execute(TPresetWCEHistoryRec& Rec);

    bool DoExecute() override;
    void BeforeExecute() override;

    // The event type of the radio buttons.
    uint8_t WCEType() const;
    // The operation list set up for the type chosen, as a layer change does.
    void TypeRule();
    void ShowPrice(const TWCE_IdPriceRec& IdPrice, const TWCE_SpecifPriceRec& SpecifPrice);
    void ShowLegislative();
    // "Volba operace": a price of the firm for the preset's layer.
    void SelectOperationClick();
    void SelectLegislativeClick();
    bool Validate();
    void StoreValues();

    TPresetWCEHistoryRec FRec;
    int32_t FLegislative = 0;
    uint16_t FLevel = 0;

    QTabWidget* pcPages = nullptr;
    QWidget* tsMain = nullptr;
    QWidget* tsPrices = nullptr;
    QRadioButton* rbWorking = nullptr;
    QRadioButton* rbCapital = nullptr;
    wcedlg::TFirmGroup* gbFirma = nullptr;
    TcrComboBox* cbLevel = nullptr;
    TcrCodeBook* cisOperation = nullptr;
    QCheckBox* cbLinkage = nullptr;
    TcrEdit* edNameCodebook = nullptr;
    TcrCodeBook* cisValue = nullptr;
    QPushButton* SelectOperationBtn = nullptr;
    TcrDateEdit* dtFinishDate = nullptr;
    TcrEdit* edPerformer = nullptr;
    TcrEdit* edPohyb = nullptr;
    TcrCodeBook* cisSourceFinance = nullptr;
    QGroupBox* gbLegislative = nullptr;
    TcrNumericEdit* cbCisloLegislative = nullptr;
    QToolButton* btnCisloLegislative = nullptr;
    TcrEdit* edSpecifLegislative = nullptr;
    QGroupBox* gbPrice = nullptr;
    QCheckBox* cbPriceBySlope = nullptr;
    TcrNumericEdit* edPriceUM1 = nullptr;
    TcrNumericEdit* edPriceUM2 = nullptr;
    TcrNumericEdit* edPriceUM3 = nullptr;
    TcrMemo* memComment = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void buildMain();
    void buildPrices();
    bool refuse(QWidget* Page, QWidget* Field, const QString& Text);

    std::unique_ptr<wcedlg::TOperationFields> Operation;
    std::unique_ptr<wcedlg::TSlopeValues> Prices;
};
