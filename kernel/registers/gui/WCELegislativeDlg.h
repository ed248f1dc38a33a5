#pragma once
// The record of one legislative document of the event register, created,
// edited or shown: its identifier (numbered locally, through the
// synchronisation server or from the clock), designation, type, processing
// date, the firm concerned, notes, history and its documents. Main thread
// only.
#include "kernel/forms/BaseForm.h"
#include "kernel/registers/WCELegislativeFile.h"
#include "kernel/registers/WCETypes.h"
#include "kernel/registers/gui/WCEDlgParts.h"

class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TcrCodeBook;
class TcrDateEdit;
class TcrEdit;
class TcrMemo;
class TcrNumericEdit;

class TWCELegislativeDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TWCELegislativeDlg(QWidget* Owner = nullptr);
    ~TWCELegislativeDlg() override;

    // Shows Rec in the mode; true, with the confirmed values in Rec, on OK.
    // aLegName names the table (its documents are in aLegName_DC).
    static bool Execute(TWCELegislativeRec& Rec, TWCEMaskActionType aAction, const QString& aLegName);

    bool DoExecute() override;
    void BeforeExecute() override;
    bool ExecuteResult(int ModalResult) override;

    // The checks of OK in their order; false after the first that fails.
    bool Validate();
    void StoreValues();
    void LastNumClick();
    void FirstFreeNumClick();
    void UniqNumClick();
    void DocumentsShowClick();
    void DocumentsEditClick();
    void UpdateDocButtons();

    TWCELegislativeRec D;
    TWCEMaskActionType FAction = wcematShow;
    QString FLegName = WCELegislativeTableName;

    QTabWidget* pcPages = nullptr;
    QWidget* tsMain = nullptr;
    QWidget* tsComment = nullptr;
    TcrNumericEdit* edCislo = nullptr;
    QToolButton* LastNumBtn = nullptr;
    QToolButton* FirstFreeNumBtn = nullptr;
    QToolButton* UniqNumBtn = nullptr;
    TcrEdit* edSpecif = nullptr;
    TcrCodeBook* cisTyp = nullptr;
    TcrDateEdit* dtDatumZpracovani = nullptr;
    wcedlg::TFirmGroup* gbFirma = nullptr;
    TcrMemo* memComment = nullptr;
    wcedlg::THistoryPage History;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DocumentsShowBtn = nullptr;
    QPushButton* DocumentsEditBtn = nullptr;

private:
    void fill();
    QString applicationDatabase() const;
    IWCELegislativeFilePtr db();
    int32_t identifier() const;
    bool refuse(QWidget* Field, const QString& Text);

    IWCELegislativeFilePtr DB;
    TWCELegislativeRec FOriginal;
};
