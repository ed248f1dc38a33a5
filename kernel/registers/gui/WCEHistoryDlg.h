#pragma once
// One operating or capital event of a graphic object, created, edited or
// shown: the firm and the priced operation chosen from the firm's price
// list (never typed), the counts of units and the total, the date,
// performer, movement, financing, legislative document, the EU and other
// transfers of a capital event, notes and history. Two process-wide
// buffers, one per event type, carry an event's common parts from one
// object to the next. Main thread only.
#include "kernel/forms/BaseForm.h"
#include "kernel/registers/WCETypes.h"
#include "kernel/registers/gui/WCEDlgParts.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TcrCodeBook;
class TcrComboBox;
class TcrDateEdit;
class TcrEdit;
class TcrMemo;
class TcrNumericEdit;

class TWCEHistoryDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TWCEHistoryDlg(QWidget* Owner = nullptr);
    ~TWCEHistoryDlg() override;

    // Shows Rec in the mode; true, with the confirmed values in Rec, on OK.
    // The object's values in its layer's linkage code books, proposed counts
    // and a proposed unit may be given (null: none).
    static bool Execute(TWCEHistoryRec& Rec, TWCEMaskActionType aAction,
                        const tWCE_ValuesCodebook* aValuesCodebook = nullptr,
                        const TWCE_CountUnitsMeasure* aCountUnitsMeasure = nullptr,
                        const uint8_t* aUnitMeasure = nullptr);
    // Empties both buffers (the program's start state).
    static void ClearClipboards();
    static bool ClipboardFilled(uint8_t WCEType);

    bool DoExecute() override;
    void BeforeExecute() override;
    bool ExecuteResult(int ModalResult) override;

    // A price's identification and unit prices shown.
    void ShowPrice(const TWCE_IdPriceRec& IdPrice, const TWCE_SpecifPriceRec& SpecifPrice);
    void ShowLegislative();
    void OperationRule();
    void SlopeRule();
    void SustainabilityRule();
    void CalculateTotal();
    void UnitChanged();
    // "Volba operace": a price of the firm for the object's layer.
    void SelectOperationClick();
    void SelectLegislativeClick();
    void DeleteLegislativeClick();
    void InfoLegislativeClick();
    void TransferPriceClick();
    void CopyClick();
    void PasteClick();
    bool Validate();
    void StoreValues();

    TWCEHistoryRec D;
    TWCEMaskActionType FAction = wcematShow;
    TGrfIdt FIdt;
    uint8_t FWCEType = WCETypeWorking;
    int32_t FLegislative = 0;
    const tWCE_ValuesCodebook* FValuesCodebook = nullptr;
    const TWCE_CountUnitsMeasure* FCountUnitsMeasure = nullptr;
    const uint8_t* FUnitMeasure = nullptr;

    QTabWidget* pcPages = nullptr;
    QWidget* tsMain = nullptr;
    QWidget* tsPrices = nullptr;
    QWidget* tsTransfer = nullptr;
    QWidget* tsComment = nullptr;
    TcrEdit* edIdtObj = nullptr;
    QLabel* lbOrder = nullptr;
    TcrEdit* edOrder = nullptr;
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
    QGroupBox* gbPrice = nullptr;
    QCheckBox* cbPriceBySlope = nullptr;
    TcrNumericEdit* edPriceUM1 = nullptr;
    TcrNumericEdit* edPriceUM2 = nullptr;
    TcrNumericEdit* edPriceUM3 = nullptr;
    QGroupBox* gbCount = nullptr;
    TcrNumericEdit* edCountUM1 = nullptr;
    TcrNumericEdit* edCountUM2 = nullptr;
    TcrNumericEdit* edCountUM3 = nullptr;
    TcrComboBox* cbUnitMeasure = nullptr;
    TcrNumericEdit* edTotalPrice = nullptr;
    TcrNumericEdit* edCalculatedTotalPrice = nullptr;
    QPushButton* TransferPriceBtn = nullptr;
    TcrCodeBook* cisSourceFinance = nullptr;
    QGroupBox* gbLegislative = nullptr;
    TcrNumericEdit* cbCisloLegislative = nullptr;
    QToolButton* btnCisloLegislative = nullptr;
    TcrEdit* edSpecifLegislative = nullptr;
    TcrCodeBook* cisTypLegislative = nullptr;
    TcrDateEdit* dtDatumLegislative = nullptr;
    QToolButton* InfoLegislativeBtn = nullptr;
    QToolButton* DeleteLegislativeBtn = nullptr;
    QList<QLabel*> LegislativeLabels;
    TcrNumericEdit* edtTransferEU = nullptr;
    QLabel* lbUdrzitelnosti = nullptr;
    TcrDateEdit* dtDatUdrzitelnosti = nullptr;
    TcrNumericEdit* edtTransferOst = nullptr;
    TcrMemo* memComment = nullptr;
    wcedlg::THistoryPage History;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* CopyBtn = nullptr;
    QPushButton* PasteBtn = nullptr;

private:
    void buildMain();
    void buildPrices();
    void buildTransfer();
    void fill();
    // The unit's caption of the count box and the decimals of the counts.
    void showUnit(uint8_t Unit);
    bool admitted(const TWCE_IdPriceRec& IdPrice) const;
    bool refuse(QWidget* Page, QWidget* Field, const QString& Text);

    std::unique_ptr<wcedlg::TOperationFields> Operation;
    std::unique_ptr<wcedlg::TSlopeValues> Prices;
    std::unique_ptr<wcedlg::TSlopeValues> Counts;
};
