#pragma once
// The dialog of one company of a company code book: shown read-only,
// edited or created on four pages (general data with address and contacts,
// bank connection, comment, history). It follows the code book's settings of
// the application (required values, values that may repeat, editable
// identifiers), checks the user's rights, helps with input (name from the
// person, tax number from IČ or birth number, selections from code books and
// map layers, the business-register lookup) and checks everything before it
// lets the user confirm. Main thread only.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/UserRecords.h"
#include "kernel/browsers/AresData.h"
#include "kernel/forms/BaseForm.h"

#include <QTimer>
#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;
class QUrl;
class QWidget;
class TcrCheckBox;
class TcrComboBox;
class TcrDateEdit;
class TcrEdit;
class TcrMaskEdit;
class TcrMemo;
class TcrNumericEdit;

// How long the name hint stays up: the pause after which the program hides
// its hints.
constexpr int cHintHidePause = 2500;

class TfrmCompany : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmCompany(QWidget* Owner = nullptr);
    ~TfrmCompany() override;

    // Shows, edits or creates aRec (matShow, matEdit, matCreate); true with
    // the confirmed values in aRec. matShow always gives false.
    static bool Execute(TMaskActionType aActionType, TCompanyRec& aRec);
    // The same, and aRepair: whether the records that refer to the company
    // are to follow a changed identifier (false unless confirmed).
    static bool Execute(TMaskActionType aActionType, TCompanyRec& aRec, bool& aRepair);
    // Shows the company of that code book and identifier, read from the
    // system's company register.
    static void View(const QString& aCodeBookName, uint32_t aId);

    // Opening an address in the desktop's browser; true when it opened.
    using TOpenUrlProc = std::function<bool(const QUrl& Url)>;
    // Installs the opener and returns the one it replaces (null: the
    // desktop's own).
    static TOpenUrlProc SetOpenUrl(TOpenUrlProc Proc);
    // The business-register query: true with the subjects found, false with
    // the reason in ErrStr.
    using TAresLookupProc =
        std::function<bool(const QString& Value, tAresFind Find, TAresSubjects& Subjects, QString& ErrStr)>;
    // Installs the query and returns the one it replaces (null: the
    // dialog's own tAresData).
    static TAresLookupProc SetAresLookup(TAresLookupProc Proc);

    bool DoExecute() override;
    void BeforeExecute() override;
    bool ExecuteResult(int ModalResult) override;

    // The right that the mode asks for; empty for modes without a check.
    QString RightName() const;
    // Applies the rules of the selected type to the person, IČ, DIČ and
    // birth controls.
    void TypeChanged();
    // The checks of the OK button, in order; false after the first failing
    // one, its warning shown and its field focused.
    bool Validate();
    // The controls' values into FRec (and FRepair).
    void StoreValues();
    // The on-line lookup and the stamp item.
    void AresLookup();
    void CopyStamp();
    // The buttons beside the fields.
    void PersonButtonClick();
    void StreetButtonClick();
    void VillageButtonClick();
    void DistrictButtonClick();
    void CountryButtonClick();
    void BankButtonClick();
    void URLButtonClick();
    // Leaving the person field: the name made from the person's name.
    void PersonExit();
    // Entering the tax number: proposed from the birth number or IČ.
    void DICEnter();
    // Entering the name: the hint that the name can be made from the person.
    void NameEnter();
    void HideNameHint();
    bool NameHintVisible() const;

    // The birth number and postal code as the record keeps them.
    QString RCValue() const;
    QString PSCValue() const;

    TMaskActionType FActionType = matShow;
    TCompanyRec FRec;
    TUserName FPersonName;
    std::unique_ptr<tAresData> FAresData;
    QLabel* FNameHint = nullptr;
    bool FRepair = false;
    // The code book's registration (empty when the application has none).
    TAppCompanyRec FSettings;

    QTabWidget* pcPages = nullptr;
    QWidget* tsGeneral = nullptr;
    QWidget* tsBank = nullptr;
    QWidget* tsComment = nullptr;
    QWidget* tsHistory = nullptr;
    QGroupBox* gbBasic = nullptr;
    QGroupBox* gbAddress = nullptr;
    QGroupBox* gbContact = nullptr;

    QLabel* lblID = nullptr;
    TcrNumericEdit* edID = nullptr;
    QLabel* lblPublicID = nullptr;
    TcrNumericEdit* edPublicID = nullptr;
    TcrComboBox* cbType = nullptr;
    TcrEdit* edName = nullptr;
    TcrEdit* edShortName = nullptr;
    TcrEdit* edPerson = nullptr;
    QToolButton* btnPerson = nullptr;
    TcrEdit* edIC = nullptr;
    TcrEdit* edDIC = nullptr;
    TcrMaskEdit* edRC = nullptr;
    TcrDateEdit* edBirthday = nullptr;
    TcrEdit* edDataBox = nullptr;
    TcrCheckBox* chbActive = nullptr;
    TcrCheckBox* chbRepair = nullptr;

    TcrEdit* edStreet = nullptr;
    QToolButton* btnStreet = nullptr;
    TcrEdit* edDescNumber = nullptr;
    TcrEdit* edOrientNumber = nullptr;
    TcrEdit* edVillage = nullptr;
    QToolButton* btnVillage = nullptr;
    TcrEdit* edDistrict = nullptr;
    QToolButton* btnDistrict = nullptr;
    TcrMaskEdit* edPSC = nullptr;
    TcrEdit* edCountry = nullptr;
    QToolButton* btnCountry = nullptr;

    TcrEdit* edPhone1 = nullptr;
    TcrEdit* edPhone2 = nullptr;
    TcrEdit* edFax = nullptr;
    TcrEdit* edEmail1 = nullptr;
    TcrEdit* edEmail2 = nullptr;
    TcrEdit* edURL = nullptr;
    QToolButton* btnURL = nullptr;

    TcrEdit* edBankName = nullptr;
    TcrEdit* edAccountPrefix = nullptr;
    TcrEdit* edAccountNumber = nullptr;
    TcrEdit* edBankCode = nullptr;
    QToolButton* btnBank = nullptr;

    TcrMemo* memComment = nullptr;

    TcrEdit* edCreationUser = nullptr;
    TcrEdit* edCreationDate = nullptr;
    TcrEdit* edCreationTime = nullptr;
    QLabel* lblUpdateUser = nullptr;
    TcrEdit* edUpdateUser = nullptr;
    QLabel* lblUpdateDate = nullptr;
    TcrEdit* edUpdateDate = nullptr;
    TcrEdit* edUpdateTime = nullptr;

    QToolBar* tbTools = nullptr;
    QAction* actAres = nullptr;
    QAction* actStamp = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnClose = nullptr;
    QTimer tmrHint;

protected:
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    void buildGeneralPage();
    void buildOtherPages();
    void prepare();
    void setupMode();
    void enableSources();
    void updateAresEnabled();
    // The typed person text split into FPersonName when it was edited.
    void decomposePerson();
    // The warning of a failed check: the page to the front, the field focused.
    bool refuse(QWidget* Field, const QString& Fmt, const TVarRecs& Args);
    bool personRequired() const;
    bool icRequired() const;
    TCompanyType selectedType() const;
    // The time that stamps the record: the server's, else the local one.
    static TDateTime stampTime();
    static uint32_t loggedInUser();
    QString codeBookCaption() const;
    QString companiesDatabase() const;
    QWidget* pageOf(QWidget* Field) const;
    QList<QWidget*> inputs() const;
};
