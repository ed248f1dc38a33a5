#pragma once
// The record of one firm of the event register, created, edited or shown:
// its identifier (numbered locally, through the synchronisation server or
// from the clock), name, type with the person and number fields it needs,
// address, contacts, bank connection, notes and history, and its documents.
// Main thread only.
#include "kernel/forms/BaseForm.h"
#include "kernel/registers/WCEFirmFile.h"
#include "kernel/registers/WCETypes.h"
#include "kernel/registers/gui/WCEDlgParts.h"

#include <QTimer>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TcrComboBox;
class TcrEdit;
class TcrMaskEdit;
class TcrMemo;
class TcrNumericEdit;

class TWCEFirmDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TWCEFirmDlg(QWidget* Owner = nullptr);
    ~TWCEFirmDlg() override;

    // Shows Rec in the mode; true, with the confirmed values in Rec, on OK.
    // aFirmName names the firm table (its documents are in aFirmName_DC).
    static bool Execute(TWCEFirmRec& Rec, TWCEMaskActionType aAction, const QString& aFirmName);

    bool DoExecute() override;
    void BeforeExecute() override;
    bool ExecuteResult(int ModalResult) override;

    // The rules of the selected type for the person and number fields.
    void TypeChanged();
    // The checks of OK in their order; false after the first that fails,
    // its warning shown, the first page current and its field focused.
    bool Validate();
    void StoreValues();
    void LastNumClick();
    void FirstFreeNumClick();
    void UniqNumClick();
    void DocumentsShowClick();
    void DocumentsEditClick();
    void PersonButtonClick();
    // Leaving the person field: an empty firm name made from the person.
    void PersonExit();
    void NameEnter();
    void HideNameHint();
    bool NameHintVisible() const;
    void URLClick();
    void BankClick();
    // The document buttons after a change of the identifier.
    void UpdateDocButtons();

    bool PersonRequired() const;
    bool ICRequired() const;
    // The birth number as ten digits and the postal code with its blank.
    QString RCValue() const;
    QString PSCValue() const;

    TWCEFirmRec D;
    TWCEMaskActionType FAction = wcematShow;
    QString FFirmName = WCEFirmTableName;
    TUserName FPersonName;
    // The values the dialog was opened with, for the checks of changed ones.
    TWCEFirmRec FOriginal;

    QTabWidget* pcPages = nullptr;
    QWidget* tsMain = nullptr;
    QWidget* tsBank = nullptr;
    QWidget* tsComment = nullptr;
    QWidget* tsHistory = nullptr;
    TcrNumericEdit* CisloEdi = nullptr;
    QToolButton* LastNumBtn = nullptr;
    QToolButton* FirstFreeNumBtn = nullptr;
    QToolButton* UniqNumBtn = nullptr;
    TcrEdit* NazevEdi = nullptr;
    TcrComboBox* cmbType = nullptr;
    TcrEdit* edtShortName = nullptr;
    TcrEdit* cbePersonName = nullptr;
    QToolButton* btnPersonName = nullptr;
    TcrEdit* icoEdi = nullptr;
    TcrMaskEdit* edtRC = nullptr;
    TcrEdit* dicEdi = nullptr;
    TcrEdit* edtIdDataBox = nullptr;
    TcrEdit* UliceEdi = nullptr;
    QToolButton* btnUlice = nullptr;
    TcrEdit* edtDescriptiveNumber = nullptr;
    TcrEdit* edtOrientationNumber = nullptr;
    TcrEdit* edtVillage = nullptr;
    QToolButton* btnVillage = nullptr;
    TcrEdit* cbeDistrict = nullptr;
    QToolButton* btnDistrict = nullptr;
    TcrMaskEdit* edtPSC = nullptr;
    TcrEdit* cbeCountry = nullptr;
    QToolButton* btnCountry = nullptr;
    TcrEdit* edtPhone_1 = nullptr;
    TcrEdit* edtPhone_2 = nullptr;
    TcrEdit* edtFax = nullptr;
    TcrEdit* edtEmail_1 = nullptr;
    TcrEdit* edtEmail_2 = nullptr;
    TcrEdit* edtURL = nullptr;
    QToolButton* sbtGoToURL = nullptr;
    TcrEdit* edtBankAccountPrefix = nullptr;
    TcrEdit* edtBankAccountNumber = nullptr;
    TcrEdit* edtBankCode = nullptr;
    TcrEdit* edtBankName = nullptr;
    QToolButton* sbtSelectBank = nullptr;
    TcrMemo* memComment = nullptr;
    TcrEdit* ZalozeniEdi = nullptr;
    TcrEdit* ZalozeniDat = nullptr;
    TcrEdit* ZmenaEdi = nullptr;
    TcrEdit* ZmenaDat = nullptr;
    QCheckBox* chbActive = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DocumentsShowBtn = nullptr;
    QPushButton* DocumentsEditBtn = nullptr;
    QLabel* FNameHint = nullptr;
    QTimer tmrName;

protected:
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    void buildMainPage();
    void buildOtherPages();
    void fill();
    void setupMode();
    QList<QWidget*> inputs() const;
    QString applicationDatabase() const;
    // The firm table, opened at the first need; null when it cannot open.
    IWCEFirmFilePtr db();
    IDocumentLinkFilePtr docs();
    int32_t identifier() const;
    bool refuse(QWidget* Field, const QString& Text);
    void decomposePerson();

    IWCEFirmFilePtr FDb;
    IDocumentLinkFilePtr FDbDoc;
    wcedlg::THistoryPage FHistory;
};
