/*
 * Shows, edits and creates one company record of a code book in a tabbed dialog. FActionType and
 * FRec must be set before DoExecute, which loads the settings of the code book, asks for the
 * right, and then has prepare copy the record into the widgets and setupMode adapt them to the
 * mode. The chosen company type decides through TypeChanged which fields are enabled and required.
 * Nothing typed reaches FRec until OK is pressed: Validate must accept the input first, then
 * StoreValues writes it back. Lookups in the business register and the selection buttons only fill
 * widgets, so leaving the dialog with Cancel drops their results too.
 */
#include "kernel/browsers/gui/FrmCompany.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/ServiceTypes.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/browsers/gui/BrwCodeFile.h"
#include "kernel/browsers/gui/CompanyFormParts.h"
#include "kernel/browsers/gui/FrmAres.h"
#include "kernel/controls/ColorProfile.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace companyform;

namespace {

// Preset by prepare in a new record, replacing whatever country the caller passed in.
const QString cDefaultCountry = QStringLiteral("Česká republika");
// TypeChanged makes this the tooltip of edName for types other than ctPO, and NameEnter shows the
// tooltip as a hint while the name is empty.
const QString cNameHintText = QStringLiteral("Název lze automaticky vygenerovat zadáním jména");
// The widest the name hint may grow.
constexpr int cNameHintMaxWidth = 300;
// The empty postal code: its mask with no digit typed.
const QString cEmptyPSC = QStringLiteral("      ");

// Holds the replacement for the lookup in the business register. The static lives inside the
// function, so it is constructed on first use, and the returned reference lets SetAresLookup
// exchange it. While it is empty, AresLookup uses FAresData.
TfrmCompany::TAresLookupProc& aresLookupProc()
{
    static TfrmCompany::TAresLookupProc proc;
    return proc;
}

// The digits that make a postal code whole, and the least a birth number
// has before its optional last four.
constexpr int cPSCDigits = 5;
constexpr int cRCDigits = 6;

// Null when there is no Map; enableSources then leaves the buttons for street, village and
// district disabled.
ILayerMgrPtr layerMgr()
{
    return Map ? Map->GetLayers() : nullptr;
}

// Null without a Map or its database tools, so callers have to test it. Validate then skips the
// search for duplicates, and View reports that the record could not be read.
ICompanyFilePtr companyRegister()
{
    if (!Map || !Map->GetDbTools())
        return nullptr;
    return Map->GetDbTools()->GetCompanyFile();
}

// Finds the settings of a code book by its name. A negative index means that the name is unknown;
// this case and a missing application both give a default-constructed record, so callers need no
// error path.
TAppCompanyRec codeBookSettings(const QString& CodeBookName)
{
    const std::shared_ptr<ILayerGRF> grf = GrfLayer();
    const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
    if (!app)
        return {};
    const int index = app->GetCompanyIndex(CodeBookName);
    return index >= 0 ? app->GetCompany(index) : TAppCompanyRec();
}

} // namespace

// Builds the pages first and the toolbar after them. FormStorage.Section is taken from
// objectName(), so the object name has to be set before it.
TfrmCompany::TfrmCompany(QWidget* Owner) : TxForm(Owner), FAresData(std::make_unique<tAresData>())
{
    setObjectName(QStringLiteral("frmCompany"));
    setWindowTitle(QStringLiteral("Údaje firmy"));
    FormStorage.Section = objectName();

    pcPages = new QTabWidget(this);
    pcPages->setObjectName(QStringLiteral("pcPages"));
    // Handlers connected in here reach actAres, which is created only further down. No text of
    // edName or edIC may therefore be set while the pages are being built.
    buildGeneralPage();
    buildOtherPages();

    tbTools = new QToolBar(this);
    tbTools->setObjectName(QStringLiteral("tbTools"));
    tbTools->setIconSize(QSize(16, 16));
    actAres = tbTools->addAction(QStringLiteral("ARES"));
    actAres->setObjectName(QStringLiteral("actAres"));
    actStamp = tbTools->addAction(QStringLiteral("Razítko"));
    actStamp->setObjectName(QStringLiteral("actStamp"));
    actStamp->setToolTip(QStringLiteral("Zkopírovat údaje do schránky"));
    connect(actAres, &QAction::triggered, this, [this] { AresLookup(); });
    connect(actStamp, &QAction::triggered, this, [this] { CopyStamp(); });

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Návrat"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnClose = new QPushButton(QStringLiteral("Zavřít"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setVisible(false);
    // A refused Validate keeps the dialog open and FRec unchanged. StoreValues must run before
    // accept, because FRec is what Execute hands back to the caller.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (!Validate())
            return;
        StoreValues();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Close and Cancel both reject; setupMode shows only the one that suits the mode.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(tbTools);
    bottom->addStretch(1);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    bottom->addWidget(btnClose);
    auto* main = new QVBoxLayout(this);
    main->addWidget(pcPages, 1);
    main->addLayout(bottom);

    // One timeout for each showing of the name hint: NameEnter starts the timer and HideNameHint
    // stops it.
    tmrHint.setSingleShot(true);
    tmrHint.setInterval(cHintHidePause);
    connect(&tmrHint, &QTimer::timeout, this, [this] { HideNameHint(); });
}

TfrmCompany::~TfrmCompany() = default;

// Creates the widgets of the first page, lays them out and connects them. The fields stay empty
// here; prepare fills them. A new input field must also be added to inputs(), prepare and
// StoreValues, or it stays editable in the view mode, starts empty, or loses what was typed.
void TfrmCompany::buildGeneralPage()
{
    tsGeneral = new QWidget;
    tsGeneral->setObjectName(QStringLiteral("tsGeneral"));
    pcPages->addTab(tsGeneral, QStringLiteral("Obecné"));

    gbBasic = new QGroupBox(QStringLiteral("Základní údaje"), tsGeneral);
    gbBasic->setObjectName(QStringLiteral("gbBasic"));
    auto* basic = new QGridLayout(gbBasic);
    edID = new TcrNumericEdit(gbBasic);
    edID->setObjectName(QStringLiteral("edID"));
    // The editor works with 64 bits because the limit of 4294967295 does not fit a signed 32-bit
    // number. The limit itself keeps the later casts to uint32_t from cutting the value.
    edID->SetNumberType(ntInt64);
    edID->SetMinValue(0);
    edID->SetMaxValue(qint64(UINT32_MAX));
    edPublicID = new TcrNumericEdit(gbBasic);
    edPublicID->setObjectName(QStringLiteral("edPublicID"));
    edPublicID->SetNumberType(ntInt64);
    edPublicID->SetMinValue(0);
    edPublicID->SetMaxValue(qint64(UINT32_MAX));
    cbType = new TcrComboBox(gbBasic);
    cbType->setObjectName(QStringLiteral("cbType"));
    cbType->SetIndicateAsRequired(true);
    edName = new TcrEdit(gbBasic);
    edName->setObjectName(QStringLiteral("edName"));
    edName->SetMaxLength(200);
    edName->SetIndicateAsRequired(true);
    edShortName = new TcrEdit(gbBasic);
    edShortName->setObjectName(QStringLiteral("edShortName"));
    edPerson = new TcrEdit(gbBasic);
    edPerson->setObjectName(QStringLiteral("edPerson"));
    btnPerson = SelectionButton(QStringLiteral("btnPerson"), gbBasic);
    edIC = new TcrEdit(gbBasic);
    edIC->setObjectName(QStringLiteral("edIC"));
    edIC->SetKeyboardFilter(kfNumInteger);
    edIC->SetMaxLength(8);
    // Two letters of the country, then digits; shown in upper case.
    edDIC = new TPositionEdit(DicKeyAccepted, gbBasic);
    edDIC->setObjectName(QStringLiteral("edDIC"));
    edDIC->SetMaxLength(12);
    // textEdited comes only from the user's typing, not from setText, so the correction does not
    // call itself again. setText would leave the cursor at the end, so its position is put back: a
    // "z" typed between "C" and "12" gives "CZ12" with the cursor still after the "Z".
    connect(edDIC, &QLineEdit::textEdited, this, [this](const QString& Text) {
        const QString upper = Text.toUpper();
        if (upper == Text)
            return;
        const int position = edDIC->cursorPosition();
        edDIC->setText(upper);
        edDIC->setCursorPosition(position);
    });
    edRC = new TcrMaskEdit(gbBasic);
    edRC->setObjectName(QStringLiteral("edRC"));
    // Six digits, a backslash that is only shown, four digits.
    edRC->SetEditMask(QStringLiteral("000000\\\\9999;_"));
    edRC->OnValidate = [](QObject* Sender) { BeepWhenPartial(Sender, cRCDigits); };
    edBirthday = new TcrDateEdit(gbBasic);
    edBirthday->setObjectName(QStringLiteral("edBirthday"));
    edDataBox = new TcrEdit(gbBasic);
    edDataBox->setObjectName(QStringLiteral("edDataBox"));
    chbActive = new TcrCheckBox(QStringLiteral("Aktivní"), gbBasic);
    chbActive->setObjectName(QStringLiteral("chbActive"));
    chbRepair = new TcrCheckBox(QStringLiteral("Přečíslovat záznamy"), gbBasic);
    chbRepair->setObjectName(QStringLiteral("chbRepair"));

    lblID = AddLabel(basic, QStringLiteral("ID"), 0, 0, edID);
    basic->addWidget(edID, 0, 1);
    lblPublicID = AddLabel(basic, QStringLiteral("Veřejné ID"), 0, 2, edPublicID);
    basic->addWidget(edPublicID, 0, 3);
    AddLabel(basic, QStringLiteral("Typ"), 1, 0, cbType);
    basic->addWidget(cbType, 1, 1, 1, 3);
    AddLabel(basic, QStringLiteral("Název"), 2, 0, edName);
    basic->addWidget(edName, 2, 1, 1, 3);
    AddLabel(basic, QStringLiteral("Zkratka"), 3, 0, edShortName);
    basic->addWidget(edShortName, 3, 1, 1, 3);
    AddLabel(basic, QStringLiteral("Jméno"), 4, 0, edPerson);
    basic->addWidget(WithButton(edPerson, btnPerson), 4, 1, 1, 3);
    AddLabel(basic, QStringLiteral("IČ"), 5, 0, edIC);
    basic->addWidget(edIC, 5, 1);
    AddLabel(basic, QStringLiteral("DIČ"), 5, 2, edDIC);
    basic->addWidget(edDIC, 5, 3);
    AddLabel(basic, QStringLiteral("Rodné číslo"), 6, 0, edRC);
    basic->addWidget(edRC, 6, 1);
    AddLabel(basic, QStringLiteral("Datum narození"), 6, 2, edBirthday);
    basic->addWidget(edBirthday, 6, 3);
    AddLabel(basic, QStringLiteral("ID datové schránky"), 7, 0, edDataBox);
    basic->addWidget(edDataBox, 7, 1);
    basic->addWidget(chbActive, 7, 2);
    basic->addWidget(chbRepair, 7, 3);

    gbAddress = new QGroupBox(QStringLiteral("Adresa"), tsGeneral);
    gbAddress->setObjectName(QStringLiteral("gbAddress"));
    auto* address = new QGridLayout(gbAddress);
    edStreet = new TcrEdit(gbAddress);
    edStreet->setObjectName(QStringLiteral("edStreet"));
    edStreet->SetMaxLength(50);
    btnStreet = SelectionButton(QStringLiteral("btnStreet"), gbAddress);
    edDescNumber = new TcrEdit(gbAddress);
    edDescNumber->setObjectName(QStringLiteral("edDescNumber"));
    edOrientNumber = new TcrEdit(gbAddress);
    edOrientNumber->setObjectName(QStringLiteral("edOrientNumber"));
    edVillage = new TcrEdit(gbAddress);
    edVillage->setObjectName(QStringLiteral("edVillage"));
    btnVillage = SelectionButton(QStringLiteral("btnVillage"), gbAddress);
    edDistrict = new TcrEdit(gbAddress);
    edDistrict->setObjectName(QStringLiteral("edDistrict"));
    btnDistrict = SelectionButton(QStringLiteral("btnDistrict"), gbAddress);
    edPSC = new TcrMaskEdit(gbAddress);
    edPSC->setObjectName(QStringLiteral("edPSC"));
    // Three digits, a blank that belongs to the code, two digits.
    edPSC->SetEditMask(QStringLiteral("000 00; "));
    edPSC->OnValidate = [](QObject* Sender) { BeepWhenPartial(Sender, cPSCDigits); };
    edCountry = new TcrEdit(gbAddress);
    edCountry->setObjectName(QStringLiteral("edCountry"));
    btnCountry = SelectionButton(QStringLiteral("btnCountry"), gbAddress);
    AddLabel(address, QStringLiteral("Ulice"), 0, 0, edStreet);
    address->addWidget(WithButton(edStreet, btnStreet), 0, 1);
    AddLabel(address, QStringLiteral("Č.p."), 0, 2, edDescNumber);
    address->addWidget(edDescNumber, 0, 3);
    AddLabel(address, QStringLiteral("Č.o."), 0, 4, edOrientNumber);
    address->addWidget(edOrientNumber, 0, 5);
    AddLabel(address, QStringLiteral("Obec"), 1, 0, edVillage);
    address->addWidget(WithButton(edVillage, btnVillage), 1, 1);
    AddLabel(address, QStringLiteral("PSČ"), 1, 2, edPSC);
    address->addWidget(edPSC, 1, 3, 1, 3);
    AddLabel(address, QStringLiteral("Část obce"), 2, 0, edDistrict);
    address->addWidget(WithButton(edDistrict, btnDistrict), 2, 1);
    AddLabel(address, QStringLiteral("Stát"), 2, 2, edCountry);
    address->addWidget(WithButton(edCountry, btnCountry), 2, 3, 1, 3);

    gbContact = new QGroupBox(QStringLiteral("Spojení"), tsGeneral);
    gbContact->setObjectName(QStringLiteral("gbContact"));
    auto* contact = new QGridLayout(gbContact);
    // "+" or a digit first, then digits, blanks, brackets and dashes.
    const TPositionEdit::TRule phoneRule = PhoneKeyAccepted;
    // The three phone fields share one rule for the accepted keys and the limit of 17 characters.
    auto phone = [&](const char* Name) {
        auto* edit = new TPositionEdit(phoneRule, gbContact);
        edit->setObjectName(QString::fromLatin1(Name));
        edit->SetMaxLength(17);
        return edit;
    };
    edPhone1 = phone("edPhone1");
    edPhone2 = phone("edPhone2");
    edFax = phone("edFax");
    edEmail1 = new TcrEdit(gbContact);
    edEmail1->setObjectName(QStringLiteral("edEmail1"));
    edEmail1->SetMaxLength(50);
    edEmail2 = new TcrEdit(gbContact);
    edEmail2->setObjectName(QStringLiteral("edEmail2"));
    edEmail2->SetMaxLength(50);
    edURL = new TcrEdit(gbContact);
    edURL->setObjectName(QStringLiteral("edURL"));
    edURL->SetMaxLength(100);
    btnURL = SelectionButton(QStringLiteral("btnURL"), gbContact);
    AddLabel(contact, QStringLiteral("Telefon"), 0, 0, edPhone1);
    contact->addWidget(edPhone1, 0, 1);
    AddLabel(contact, QStringLiteral("E-mail"), 0, 2, edEmail1);
    contact->addWidget(edEmail1, 0, 3);
    AddLabel(contact, QStringLiteral("Telefon 2"), 1, 0, edPhone2);
    contact->addWidget(edPhone2, 1, 1);
    AddLabel(contact, QStringLiteral("E-mail 2"), 1, 2, edEmail2);
    contact->addWidget(edEmail2, 1, 3);
    AddLabel(contact, QStringLiteral("Fax"), 2, 0, edFax);
    contact->addWidget(edFax, 2, 1);
    AddLabel(contact, QStringLiteral("WWW"), 2, 2, edURL);
    contact->addWidget(WithButton(edURL, btnURL), 2, 3);

    auto* page = new QVBoxLayout(tsGeneral);
    page->addWidget(gbBasic);
    page->addWidget(gbAddress);
    page->addWidget(gbContact);
    page->addStretch(1);

    // prepare blocks this signal while it fills the list and calls TypeChanged itself, so the
    // handler serves the user's later choices.
    connect(cbType, &QComboBox::currentIndexChanged, this, [this] { TypeChanged(); });
    // The hint is about an empty name, so it goes away with the first change. The lookup needs a
    // name or an IČ, hence both fields refresh the state of its action.
    connect(edName, &QLineEdit::textChanged, this, [this] {
        HideNameHint();
        updateAresEnabled();
    });
    connect(edIC, &QLineEdit::textChanged, this, [this] { updateAresEnabled(); });
    connect(edURL, &QLineEdit::textChanged, this, [this](const QString& Text) {
        btnURL->setEnabled(!Text.trimmed().isEmpty());
    });
    connect(btnPerson, &QToolButton::clicked, this, [this] { PersonButtonClick(); });
    connect(btnStreet, &QToolButton::clicked, this, [this] { StreetButtonClick(); });
    connect(btnVillage, &QToolButton::clicked, this, [this] { VillageButtonClick(); });
    connect(btnDistrict, &QToolButton::clicked, this, [this] { DistrictButtonClick(); });
    connect(btnCountry, &QToolButton::clicked, this, [this] { CountryButtonClick(); });
    connect(btnURL, &QToolButton::clicked, this, [this] { URLButtonClick(); });
    // eventFilter needs the focus events of the first three fields and the mouse releases of the
    // postal code. Without these calls the name hint, the name made from the person, the proposed
    // DIČ and the cursor correction would not work.
    edName->installEventFilter(this);
    edPerson->installEventFilter(this);
    edDIC->installEventFilter(this);
    edPSC->installEventFilter(this);
}

// Builds the pages for the bank account, the comment and the history. The account is split into
// prefix, number and bank code, shown as prefix-number/code, and each part has its own field in
// the record.
void TfrmCompany::buildOtherPages()
{
    tsBank = new QWidget;
    tsBank->setObjectName(QStringLiteral("tsBank"));
    pcPages->addTab(tsBank, QStringLiteral("Bankovní spojení"));
    auto* bank = new QGridLayout(tsBank);
    edBankName = new TcrEdit(tsBank);
    edBankName->setObjectName(QStringLiteral("edBankName"));
    edBankName->SetMaxLength(50);
    // Digits only, with a limit on the length. The limit stops input that is too long; input that
    // is too short is left to Validate.
    auto digits = [this](const char* Name, int Length) {
        auto* edit = new TcrEdit(tsBank);
        edit->setObjectName(QString::fromLatin1(Name));
        edit->SetKeyboardFilter(kfNumInteger);
        edit->SetMaxLength(Length);
        return edit;
    };
    edAccountPrefix = digits("edAccountPrefix", 6);
    edAccountNumber = digits("edAccountNumber", 10);
    edBankCode = digits("edBankCode", 4);
    btnBank = SelectionButton(QStringLiteral("btnBank"), tsBank);
    btnBank->setToolTip(QStringLiteral("Číselník bank"));
    connect(btnBank, &QToolButton::clicked, this, [this] { BankButtonClick(); });
    AddLabel(bank, QStringLiteral("Název"), 0, 0, edBankName);
    bank->addWidget(edBankName, 0, 1, 1, 6);
    AddLabel(bank, QStringLiteral("Číslo účtu"), 1, 0, edAccountPrefix);
    bank->addWidget(edAccountPrefix, 1, 1);
    bank->addWidget(new QLabel(QStringLiteral("-")), 1, 2);
    bank->addWidget(edAccountNumber, 1, 3);
    bank->addWidget(new QLabel(QStringLiteral("/")), 1, 4);
    bank->addWidget(edBankCode, 1, 5);
    bank->addWidget(btnBank, 1, 6);
    bank->setRowStretch(2, 1);

    tsComment = new QWidget;
    tsComment->setObjectName(QStringLiteral("tsComment"));
    pcPages->addTab(tsComment, QStringLiteral("Poznámka"));
    memComment = new TcrMemo(tsComment);
    memComment->setObjectName(QStringLiteral("memComment"));
    auto* comment = new QVBoxLayout(tsComment);
    comment->addWidget(memComment);

    tsHistory = new QWidget;
    tsHistory->setObjectName(QStringLiteral("tsHistory"));
    pcPages->addTab(tsHistory, QStringLiteral("Historie"));
    auto* history = new QGridLayout(tsHistory);
    // The history fields are read-only from the start, in each mode, which is why inputs() does
    // not list them.
    auto shown = [this](const char* Name) {
        auto* edit = new TcrEdit(tsHistory);
        edit->setObjectName(QString::fromLatin1(Name));
        edit->SetReadOnly(true);
        return edit;
    };
    edCreationUser = shown("edCreationUser");
    edCreationDate = shown("edCreationDate");
    edCreationTime = shown("edCreationTime");
    edUpdateUser = shown("edUpdateUser");
    edUpdateDate = shown("edUpdateDate");
    edUpdateTime = shown("edUpdateTime");
    AddLabel(history, QStringLiteral("Založil"), 0, 0, edCreationUser);
    history->addWidget(edCreationUser, 0, 1, 1, 2);
    AddLabel(history, QStringLiteral("Datum založení"), 1, 0, edCreationDate);
    history->addWidget(edCreationDate, 1, 1);
    history->addWidget(edCreationTime, 1, 2);
    lblUpdateUser = AddLabel(history, QStringLiteral("Změnil"), 2, 0, edUpdateUser);
    history->addWidget(edUpdateUser, 2, 1, 1, 2);
    lblUpdateDate = AddLabel(history, QStringLiteral("Datum změny"), 3, 0, edUpdateDate);
    history->addWidget(edUpdateDate, 3, 1);
    history->addWidget(edUpdateTime, 3, 2);
    history->setRowStretch(4, 1);
}

// The qualified name is needed: a plain SetOpenUrl would find this method itself and recurse
// without end.
TfrmCompany::TOpenUrlProc TfrmCompany::SetOpenUrl(TOpenUrlProc Proc)
{
    return companyform::SetOpenUrl(std::move(Proc));
}

// Returns the lookup that was set before, so that a caller can put it back afterwards. An empty
// Proc brings back the lookup through FAresData.
TfrmCompany::TAresLookupProc TfrmCompany::SetAresLookup(TAresLookupProc Proc)
{
    return std::exchange(aresLookupProc(), std::move(Proc));
}

// For callers with no interest in the renumbering of records; the user's choice in chbRepair is
// dropped.
bool TfrmCompany::Execute(TMaskActionType aActionType, TCompanyRec& aRec)
{
    bool repair = false;
    return Execute(aActionType, aRec, repair);
}

// The first callback hands mode and record to the form, the second takes the edited record and the
// renumbering choice back. The form works on its own copy of aRec.
bool TfrmCompany::Execute(TMaskActionType aActionType, TCompanyRec& aRec, bool& aRepair)
{
    // Cleared up front, so the caller gets false when the second callback does not run.
    aRepair = false;
    return ExecuteWith<TfrmCompany>(
        [&](TfrmCompany& Form) {
            Form.FActionType = aActionType;
            Form.FRec = aRec;
        },
        [&](TfrmCompany& Form) {
            aRec = Form.FRec;
            aRepair = Form.FRepair;
        });
}

// Reads the record from the register by its ID and shows it read-only. There is no result: a
// failed read and a thrown Exception are both reported to the user here and not passed on.
void TfrmCompany::View(const QString& aCodeBookName, uint32_t aId)
{
    try {
        TfrmCompany form;
        form.FActionType = matShow;
        form.FRec.Init(aCodeBookName, aId);
        const ICompanyFilePtr file = companyRegister();
        // Init has put the code book and the ID into the record, and those say what is to be read.
        // Without a register the message still appears, with blank names of the database and the
        // file.
        if (!file || !file->RecordRead(form.FRec, true)) {
            MessageErrorFmt(QStringLiteral("<B>Záznam se nepodařilo přečíst!</B><BR>%s: <I>%s</I><BR>Databáze: "
                                           "<I>%s</I><BR>Soubor: <I>%s</I>"),
                            {QStringLiteral("Id"), QString::number(aId), file ? file->GetDatabaseName() : QString(),
                             file ? file->GetTableName() : QString()});
            return;
        }
        form.DoExecute();
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TfrmCompany"));
    }
}

// Gives the path of the right that the mode needs, ending with the name of the code book, so each
// code book has rights of its own. Creating asks for the same "Edit" right as editing. For any
// other mode the result is empty, which DoExecute takes as no right to ask for.
QString TfrmCompany::RightName() const
{
    QString action;
    if (FActionType == matShow)
        action = QStringLiteral("Show");
    else if (FActionType == matEdit || FActionType == matCreate)
        action = QStringLiteral("Edit");
    else
        return QString();
    return JoinPath({QStringLiteral("Tools"), QStringLiteral("Grf"), QStringLiteral("Companies"), action,
                     FRec.CodeBookName});
}

// Returns false without opening the dialog when the right is missing; otherwise the result comes
// from ExecuteResult.
bool TfrmCompany::DoExecute()
{
    // Must come first: the captions in the messages below, prepare, setupMode, TypeChanged and
    // Validate all read FSettings.
    FSettings = codeBookSettings(FRec.CodeBookName);
    const QString right = RightName();
    // Without a system administration nobody is logged in whose rights
    // could be asked: the program then runs for one user with all rights.
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    // Each link may be missing: with an empty right or without a rights manager the dialog opens
    // unasked.
    if (!right.isEmpty() && rights && !rights->HasRight(right)) {
        if (FActionType == matShow)
            MessageWarningFmt(
                QStringLiteral("Nemáte právo prohlížet záznam firmy!<BR>Název číselníku: %s<BR>Název firmy: %s"),
                {codeBookCaption(), FRec.Name});
        else if (FActionType == matEdit)
            MessageWarningFmt(
                QStringLiteral("Nemáte právo upravovat záznam firmy!<BR>Název číselníku: %s<BR>Název firmy: %s"),
                {codeBookCaption(), FRec.Name});
        else
            MessageWarningFmt(QStringLiteral("Nemáte právo tvořit nový záznam firmy!<BR>Název číselníku: %s"),
                              {codeBookCaption()});
        return false;
    }
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

// prepare has to run before setupMode. It sets the values and, for a new record, the history that
// setupMode then looks at, and its call of TypeChanged sets button states that enableSources goes
// over afterwards.
void TfrmCompany::BeforeExecute()
{
    TxForm::BeforeExecute();
    prepare();
    setupMode();
}

// Viewing gives false however the dialog was closed, so a caller does not take a record that was
// merely shown for a changed one.
bool TfrmCompany::ExecuteResult(int ModalResult)
{
    return FActionType != matShow && TxForm::ExecuteResult(ModalResult);
}

// The caption from the application's settings wins; the one carried by the record serves when the
// settings have none.
QString TfrmCompany::codeBookCaption() const
{
    return FSettings.Caption.isEmpty() ? FRec.CodeBookCaption : FSettings.Caption;
}

// Takes the server's time when there is a server connection object, else the clock of this
// computer.
TDateTime TfrmCompany::stampTime()
{
    if (Map && Map->GetAsc())
        return Map->GetAsc()->ServerTime();
    return Now();
}

// Gives 0 when there is no system administration and therefore no logged-in user.
uint32_t TfrmCompany::loggedInUser()
{
    return Map && Map->GetSysAdmin() ? Map->GetSysAdmin()->ActiveUser() : 0;
}

// An empty name means that no database is known; enableSources then treats the tables of countries
// and banks as missing.
QString TfrmCompany::companiesDatabase() const
{
    return Map && Map->GetAsc() ? Map->GetAsc()->GetAppModuleProxy(amCompany) : QString();
}

// Copies FRec into the widgets, after marking the required fields and presetting a new record. The
// marks of the person and the IČ are not set here, since they depend on the company type as well;
// TypeChanged sets them.
void TfrmCompany::prepare()
{
    const TRequiredFieldsRec& required = FSettings.RequiredFields;
    edRC->SetIndicateAsRequired(required.RC);
    edDIC->SetIndicateAsRequired(required.DIC);
    edStreet->SetIndicateAsRequired(required.Street);
    edDescNumber->SetIndicateAsRequired(required.Street);
    edOrientNumber->SetIndicateAsRequired(required.Street);
    edVillage->SetIndicateAsRequired(required.Village);
    edPSC->SetIndicateAsRequired(required.PSC);

    {
        // Filling an empty combo box selects its first item and would run TypeChanged with a type
        // that is not the record's. The order of CompanyTypeNames has to match TCompanyType,
        // because the index is cast to the type and back.
        const QSignalBlocker block(cbType);
        cbType->clear();
        for (const QString& name : CompanyTypeNames)
            cbType->addItem(name);
    }

    // Overwrites only these fields, so other values the caller put into the record appear as a
    // prefilled form. The creating user is fixed here, while StoreValues takes the creation time
    // anew on OK.
    if (FActionType == matCreate) {
        FRec.Active = true;
        FRec.Country = cDefaultCountry;
        FRec.History.CreationUser = loggedInUser();
        FRec.History.CreationTime = stampTime();
    }

    // FPersonName is the working copy of the name split into its parts; edPerson shows only the
    // joined text. Changes stay in the copy until StoreValues.
    FPersonName = FRec.PersonName;
    edID->SetValue(qint64(FRec.Id));
    edPublicID->SetValue(qint64(FRec.PublicID));
    {
        const QSignalBlocker block(cbType);
        cbType->setCurrentIndex(int(FRec.Type));
    }
    edName->setText(FRec.Name);
    edShortName->setText(FRec.ShortName);
    edPerson->setText(FRec.PersonName.FullName());
    // An unmodified field tells decomposePerson that FPersonName already matches the text, so the
    // stored parts are not split anew from the joined name.
    edPerson->setModified(false);
    edIC->setText(FRec.IC);
    edDIC->setText(FRec.DIC);
    // Only the digits are set; the separator comes from the mask. The same goes for the postal
    // code below.
    edRC->setText(DigitsOf(FRec.RC));
    edRC->setCursorPosition(0);
    edBirthday->SetDate(FRec.Birthday);
    edDataBox->setText(FRec.IdDataBox);
    chbActive->setChecked(FRec.Active);
    // In the edit mode renumbering is on unless the user unticks it. The box keeps this state even
    // when setupMode hides it.
    chbRepair->setChecked(FActionType == matEdit);
    edStreet->setText(FRec.Street);
    edDescNumber->setText(FRec.DescriptiveNumber);
    edOrientNumber->setText(FRec.OrientationNumber);
    edVillage->setText(FRec.Village);
    edDistrict->setText(FRec.District);
    edPSC->setText(DigitsOf(FRec.PSC));
    edPSC->setCursorPosition(0);
    edCountry->setText(FRec.Country);
    edPhone1->setText(FRec.Phone_1);
    edPhone2->setText(FRec.Phone_2);
    edFax->setText(FRec.Fax);
    edEmail1->setText(FRec.Email_1);
    edEmail2->setText(FRec.Email_2);
    edURL->setText(FRec.URL);
    btnURL->setEnabled(!FRec.URL.trimmed().isEmpty());
    edBankName->setText(FRec.Bank.Name);
    edAccountPrefix->setText(FRec.Bank.AccountPrefix);
    edAccountNumber->setText(FRec.Bank.AccountNumber);
    edBankCode->setText(FRec.Bank.Code);
    memComment->setPlainText(FRec.Comment);
    // Called by hand because the signal was blocked above, and also needed when the type is the
    // one the combo box already had.
    TypeChanged();

    const THistoryRec& h = FRec.History;
    edCreationUser->setText(UserNameOf(h.CreationUser));
    // A time of 0 means that none is recorded; the field stays blank instead of showing the date
    // that 0 stands for.
    edCreationDate->setText(h.CreationTime != 0 ? DateToStr(h.CreationTime) : QString());
    edCreationTime->setText(h.CreationTime != 0 ? TimeToStr(h.CreationTime) : QString());
    edUpdateUser->setText(UserNameOf(h.UpdateUser));
    edUpdateDate->setText(h.UpdateTime != 0 ? DateToStr(h.UpdateTime) : QString());
    edUpdateTime->setText(h.UpdateTime != 0 ? TimeToStr(h.UpdateTime) : QString());
}

// Adapts titles, buttons and visible fields to viewing, editing or creating. Hidden fields keep
// the value that prepare gave them, and StoreValues writes it back.
void TfrmCompany::setupMode()
{
    pcPages->setCurrentWidget(tsGeneral);
    const bool show = FActionType == matShow;
    const bool edit = FActionType == matEdit;
    const bool create = FActionType == matCreate;
    if (show)
        setWindowTitle(QStringLiteral("Zobrazení údajů firmy"));
    else if (edit)
        setWindowTitle(QStringLiteral("Oprava údajů firmy"));
    else if (create)
        setWindowTitle(QStringLiteral("Založení nové firmy"));
    if (edit)
        actAres->setToolTip(QStringLiteral("Doplnit údaje on-line"));
    else if (create)
        actAres->setToolTip(QStringLiteral("Vyhledat firmu on-line"));
    btnOK->setVisible(!show);
    btnCancel->setVisible(!show);
    btnClose->setVisible(show);

    const bool idShown = FSettings.IDEditable;
    lblID->setVisible(idShown);
    edID->setVisible(idShown);
    // The public ID needs both the setting of the code book and an administrator. Without a system
    // administration nobody counts as one, so the field stays hidden.
    bool administrator = false;
    if (Map && Map->GetSysAdmin())
        administrator = Map->GetSysAdmin()->GetActiveUserRec().Common.Properties.Administrator;
    const bool publicShown = FSettings.PublicIDEditable && administrator;
    lblPublicID->setVisible(publicShown);
    edPublicID->setVisible(publicShown);
    chbActive->setVisible(edit);
    chbRepair->setVisible(edit && idShown);

    const THistoryRec& h = FRec.History;
    // StoreValues gives a new record the same time for creation and update. Equal times therefore
    // mean that the record has not been changed since, and the update row would only repeat the
    // creation row.
    const bool updateShown = !create && h.UpdateTime != 0 && h.UpdateTime != h.CreationTime;
    lblUpdateUser->setVisible(updateShown);
    edUpdateUser->setVisible(updateShown);
    lblUpdateDate->setVisible(updateShown);
    edUpdateDate->setVisible(updateShown);
    edUpdateTime->setVisible(updateShown);
    // While creating, the time from prepare is provisional, as StoreValues replaces it; only the
    // date is shown.
    edCreationTime->setVisible(!create);

    if (show) {
        // Read-only widgets still let the user select and copy their text, so this is preferred to
        // disabling. Widgets that fit none of the three classes, such as the check boxes, are
        // disabled instead.
        for (QWidget* w : inputs()) {
            if (auto* e = dynamic_cast<TcrCustomEdit*>(w))
                e->SetReadOnly(true);
            else if (auto* c = dynamic_cast<TcrCustomComboBox*>(w))
                c->SetReadOnly(true);
            else if (auto* m = dynamic_cast<TcrMemo*>(w))
                m->SetReadOnly(true);
            else
                w->setEnabled(false);
        }
    }
    enableSources();
    actAres->setVisible(!show);
    actStamp->setVisible(show);
    updateAresEnabled();
}

// The fields that setupMode locks for viewing. A field left out of this list could still be
// changed there, although the change would not be stored.
QList<QWidget*> TfrmCompany::inputs() const
{
    return {edID,       edPublicID,     cbType,      edName,       edShortName,    edPerson,        edIC,
            edDIC,      edRC,           edBirthday,  edDataBox,    chbActive,      chbRepair,       edStreet,
            edDescNumber, edOrientNumber, edVillage, edDistrict,   edPSC,          edCountry,       edPhone1,
            edPhone2,   edFax,          edEmail1,    edEmail2,     edURL,          edBankName,      edAccountPrefix,
            edAccountNumber, edBankCode, memComment};
}

// Enables each selection button only where its source of data exists. The button of the web
// address is not handled here: it changes no field, so it stays usable while viewing.
void TfrmCompany::enableSources()
{
    const bool show = FActionType == matShow;
    const ILayerMgrPtr layers = layerMgr();
    const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
    const std::shared_ptr<ILayerVlg> vlg = layers ? layers->GetVlg() : nullptr;
    const std::shared_ptr<ILayerCad> cad = layers ? layers->GetCad() : nullptr;
    // A read-only dialog offers no selection that would change a field.
    btnPerson->setEnabled(!show);
    // The null test has to stand before the question about the file, as the layers may be missing.
    btnStreet->setEnabled(!show && stn && stn->ExistsStreetFile());
    btnVillage->setEnabled(!show && vlg && vlg->ExistsDataFile());
    btnDistrict->setEnabled(!show && cad && cad->ExistsDataFile());

    bool countries = false;
    bool banks = false;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const QString database = companiesDatabase();
    // Tables are looked for only when both the database manager and the name of the database are
    // known; otherwise both flags stay false.
    if (ida && !database.isEmpty()) {
        const QString session = ida->GetDefaultSession();
        countries = ida->TableExists(session, database, CountryTable);
        banks = ida->TableExists(session, database, BankTable);
    }
    btnCountry->setEnabled(!show && countries);
    // A missing table of banks hides the button altogether, whereas the other buttons are only
    // disabled.
    btnBank->setVisible(banks);
    btnBank->setEnabled(!show && banks);
}

// A lookup needs a name or an IČ that is more than blanks, and it is off while viewing because its
// result would overwrite the fields.
void TfrmCompany::updateAresEnabled()
{
    actAres->setEnabled(FActionType != matShow &&
                        (!edName->text().trimmed().isEmpty() || !edIC->text().trimmed().isEmpty()));
}

// The index is the number of the type. No selection, which is -1, and an index beyond ctPO both
// give ctNone, so a type added after ctPO would need a new upper bound here.
TCompanyType TfrmCompany::selectedType() const
{
    const int index = cbType->currentIndex();
    return index >= 0 && index <= int(TCompanyType::ctPO) ? TCompanyType(index) : TCompanyType::ctNone;
}

// Applies the rules of the chosen type. ctPO turns off the person, the birth number and the
// birthday and requires the IČ; ctFO turns off the IČ and the DIČ and requires the person. ctOSVC
// keeps both groups and requires the person, with the IČ left to the settings; ctNone follows the
// settings for both. Text in a disabled field is not erased, so switching the type back shows it
// again.
void TfrmCompany::TypeChanged()
{
    const TCompanyType type = selectedType();
    const TRequiredFieldsRec& required = FSettings.RequiredFields;
    const bool legal = type == TCompanyType::ctPO;
    const bool natural = type == TCompanyType::ctFO;
    // For ctPO the tooltip is empty, which NameEnter also reads as a sign to show no hint.
    edName->setToolTip(legal ? QString() : cNameHintText);
    edPerson->setEnabled(!legal);
    btnPerson->setEnabled(!legal && FActionType != matShow);
    edPerson->SetIndicateAsRequired(type == TCompanyType::ctNone ? required.PersonName : !legal);
    edIC->setEnabled(!natural);
    edIC->SetIndicateAsRequired(natural ? false : legal ? true : required.IC);
    edDIC->setEnabled(!natural);
    edRC->setEnabled(!legal);
    edBirthday->setEnabled(!legal);
    if (legal)
        HideNameHint();
}

// The mark alone is not enough, as a disabled field cannot be filled in by the user.
bool TfrmCompany::personRequired() const
{
    return edPerson->isEnabled() && edPerson->IndicateAsRequired();
}

bool TfrmCompany::icRequired() const
{
    return edIC->isEnabled() && edIC->IndicateAsRequired();
}

// Splits the typed name into FPersonName, but only after the user has edited the text. Without
// that test, parts set exactly by the record or by TfrmUserName would be replaced by a guess from
// the joined text. Clearing the flag makes a repeated call do nothing.
void TfrmCompany::decomposePerson()
{
    if (!edPerson->isModified())
        return;
    FPersonName.Decompose(edPerson->text());
    edPerson->setModified(false);
}

// The birth number without the mask's separator, as it is stored: a field showing 123456\7890
// gives "1234567890".
QString TfrmCompany::RCValue() const
{
    QString value = edRC->text();
    value.remove(u'\\');
    return value.trimmed();
}

// Uses the displayed text so that the blank in the middle is kept: "110 00" has six characters and
// five digits. A code typed in part also comes back with its blanks, and Validate refuses it by
// counting the digits.
QString TfrmCompany::PSCValue() const
{
    // An untouched code is kept as no code at all.
    const QString shown = edPSC->displayText();
    return shown.trimmed().isEmpty() ? QString() : shown;
}

// Finds the tab that holds a field by going through the widget tree; the general page is the
// fallback.
QWidget* TfrmCompany::pageOf(QWidget* Field) const
{
    for (QWidget* page : {tsGeneral, tsBank, tsComment, tsHistory})
        if (page->isAncestorOf(Field))
            return page;
    return tsGeneral;
}

// Shows the message, then brings up the field's page and only then sets the focus, because a field
// on a hidden page cannot take it. The constant false lets Validate warn and fail in one
// statement.
bool TfrmCompany::refuse(QWidget* Field, const QString& Fmt, const TVarRecs& Args)
{
    MessageWarningFmt(Fmt, Args);
    pcPages->setCurrentWidget(pageOf(Field));
    Field->setFocus();
    return false;
}

// Checks the input in three stages: required fields, duplicates in the register, and the form of
// the postal code and bank account. It stops at the first failure, with the focus on the field
// concerned. It may split the person's name and pad the IČ on the way, but it does not touch FRec.
bool TfrmCompany::Validate()
{
    const TVarRecs none;
    if (FSettings.IDEditable) {
        // An ID of 0 is accepted when the user agrees to have one generated; the 0 then goes out
        // in the record. A refusal takes the user back to the field.
        if (edID->AsInt64() == 0 &&
            !ShowOptionalQuestion(QStringLiteral("Číselník firem\\Automatické generování ID"),
                                  QStringLiteral("ID firmy není vyplněno.<BR>Chcete ID vygenerovat automaticky?"),
                                  true)) {
            pcPages->setCurrentWidget(tsGeneral);
            edID->setFocus();
            return false;
        }
    }
    const QString name = edName->text().trimmed();
    if (name.isEmpty())
        return refuse(edName, QStringLiteral("Název firmy musí být vyplněn."), none);
    if (personRequired()) {
        if (edPerson->text().trimmed().isEmpty())
            return refuse(edPerson, QStringLiteral("Jméno musí být vyplněno."), none);
        // The surname can be tested only after the typed text has been split.
        decomposePerson();
        if (FPersonName.Last.trimmed().isEmpty())
            return refuse(edPerson, QStringLiteral("Příjmení musí být vyplněno."), none);
    }
    // The value is passed apart from the field, because the masked fields need their mask
    // characters removed first. The mark set by prepare stays on when TypeChanged disables a
    // field, hence the test of isEnabled.
    auto requiredEmpty = [](TcrCustomEdit* Edit, const QString& Value) {
        return Edit->isEnabled() && Edit->IndicateAsRequired() && Value.trimmed().isEmpty();
    };
    if (icRequired() && edIC->text().trimmed().isEmpty())
        return refuse(edIC, QStringLiteral("Identifikační číslo musí být vyplněno."), none);
    if (requiredEmpty(edRC, RCValue()))
        return refuse(edRC, QStringLiteral("Rodné číslo musí být vyplněno."), none);
    if (requiredEmpty(edDIC, edDIC->text()))
        return refuse(edDIC, QStringLiteral("Daňové identifikační číslo musí být vyplněno."), none);
    if (requiredEmpty(edStreet, edStreet->text()))
        return refuse(edStreet, QStringLiteral("Název ulice musí být vyplněn."), none);
    // prepare marks both numbers as required along with the street, but one of them is enough.
    if (FSettings.RequiredFields.Street && edDescNumber->text().trimmed().isEmpty() &&
        edOrientNumber->text().trimmed().isEmpty())
        return refuse(edDescNumber, QStringLiteral("Číslo popisné nebo orientační musí být vyplněno."), none);
    if (requiredEmpty(edVillage, edVillage->text()))
        return refuse(edVillage, QStringLiteral("Název obce musí být vyplněn."), none);
    if (requiredEmpty(edPSC, PSCValue()))
        return refuse(edPSC, QStringLiteral("PSČ musí být vyplněno"), none);

    const TCompanyType type = selectedType();
    const bool create = FActionType == matCreate;
    const bool edit = FActionType == matEdit;
    // Without a register the duplicates cannot be looked up and this whole stage is skipped; the
    // checks of form below still run.
    if (const ICompanyFilePtr file = companyRegister()) {
        const QString book = FRec.CodeBookName;
        const uint32_t id = uint32_t(edID->AsInt64());
        // 0 stands for an ID yet to be assigned and can collide with nothing.
        if (create && id != 0 && file->IdExists(book, id))
            return refuse(edID,
                          QStringLiteral("Firma se zadaným ID již existuje.<BR>Zadejte prosím jiné ID firmy.<BR><BR>"
                                         "Název nalezené firmy: <I>%s</I>"),
                          {file->GetName(book, id, QStringLiteral("??? (%d)"))});
        // When editing, only a changed name is looked up, since the unchanged one would find the
        // record itself. The checks below compare with FRec for the same reason, which works
        // because FRec still holds the values from before the edit.
        if (!FSettings.CanBeDuplicateFields.Name && (create || (edit && !AnsiSameText(name, FRec.Name))) &&
            file->NameExists(book, name)) {
            // The message names the ID of the company found only where users can see IDs;
            // otherwise it names the IČ.
            if (FSettings.IDEditable)
                return refuse(edName,
                              QStringLiteral("Firma se zadaným názvem již existuje.<BR>Zadejte prosím jiný název "
                                             "firmy.<BR><BR>ID nalezené firmy: <I>%d</I>"),
                              {qint64(file->GetIdFromName(book, name))});
            return refuse(edName,
                          QStringLiteral("Firma se zadaným názvem již existuje.<BR>Zadejte prosím jiný název "
                                         "firmy.<BR><BR>IČ nalezené firmy: <I>%s</I>"),
                          {file->GetICFromName(book, name, QStringLiteral("Nevyplněno"))});
        }
        if (!FSettings.CanBeDuplicateFields.PersonName && edPerson->isEnabled()) {
            // The person may be optional and not yet split by the check above; the comparison and
            // the search both need the parts.
            decomposePerson();
            if (!edPerson->text().trimmed().isEmpty() &&
                (create || (edit && !AnsiSameText(FPersonName.FullName(), FRec.PersonName.FullName()))) &&
                file->PersonNameExists(book, FPersonName))
                return refuse(edPerson,
                              QStringLiteral("Fyzická osoba se zadaným jménem již existuje.<BR>Zadejte prosím jiné "
                                             "jméno.<BR><BR>Název nalezené firmy: <I>%s</I>"),
                              {file->GetNameFromPersonName(book, FPersonName, QStringLiteral("??? (%s)"))});
        }
        const uint32_t publicId = uint32_t(edPublicID->AsInt64());
        // Unlike the name, the person and the birth number, the public ID has no setting here that
        // would permit duplicates; 0 means that none is given.
        if (publicId != 0 && (create || (edit && publicId != FRec.PublicID)) && file->PublicIDExists(book, publicId))
            return refuse(edPublicID,
                          QStringLiteral("Firma se zadaným veřejným ID již existuje.<BR>Zadejte prosím jiné veřejné "
                                         "ID firmy.<BR><BR>Název nalezené firmy: <I>%s</I>"),
                          {file->GetNameFromPublicID(book, publicId, QStringLiteral("??? (%d)"))});
        // A natural person keeps no IČ, a legal one no birth number: what
        // is not stored is not checked.
        if (type != TCompanyType::ctFO) {
            // Blanks are dropped and a short number is filled with zeros from the left, so
            // "123456" becomes "00123456". The result goes back into the field, so the search and
            // StoreValues use the same form. A number equal to the stored one is neither padded
            // nor searched for.
            QString ic = edIC->text();
            ic.remove(u' ');
            if (!ic.isEmpty() && (create || (edit && ic != FRec.IC))) {
                if (ic.size() < 8)
                    ic = ic.rightJustified(8, u'0');
                edIC->setText(ic);
                uint32_t found = 0;
                if (file->ICExists(book, ic, true, found))
                    return refuse(edIC,
                                  QStringLiteral("Firma se zadaným identifikačním číslem již existuje.<BR>Zadejte "
                                                 "prosím jiné IČ firmy.<BR><BR>Název nalezené firmy: <I>%s</I>"),
                                  {file->GetName(book, found, QStringLiteral("??? (%d)"))});
            }
        }
        const QString rc = RCValue();
        if (type != TCompanyType::ctPO && !FSettings.CanBeDuplicateFields.RC && !rc.isEmpty() &&
            (create || (edit && rc != FRec.RC)) && file->RCExists(book, rc))
            return refuse(edRC,
                          QStringLiteral("Fyzická osoba se zadaným rodným číslem již existuje.<BR>Zadejte prosím "
                                         "jiné rodné číslo.<BR><BR>Název nalezené firmy: <I>%s</I>"),
                          {file->GetNameFromRC(book, rc, QStringLiteral("??? (r.č. %s)"))});
    }

    // An empty code passes here, as the check of required fields has dealt with it. Otherwise
    // exactly five digits are needed: "110 00" passes, "110 0" is refused.
    if (!PSCValue().isEmpty() && DigitsOf(PSCValue()).size() != cPSCDigits)
        return refuse(edPSC, QStringLiteral("Nekorektní PSČ. <BR>Zadejte prosím PSČ znovu."), none);

    const QString account = edAccountNumber->text().trimmed();
    const QString bankCode = edBankCode->text().trimmed();
    // The account number and the bank code belong together: both or neither. With number 123 and
    // no code, the focus goes to the empty code.
    if (account.isEmpty() != bankCode.isEmpty())
        return refuse(account.isEmpty() ? edAccountNumber : edBankCode,
                      QStringLiteral("Nekorektní číslo účtu.<BR>Zadejte prosím číslo účtu znovu."), none);
    // An empty number has passed above only with an empty bank code, so no account at all is
    // accepted.
    if (!account.isEmpty() && account.size() < 2)
        return refuse(edAccountNumber,
                      QStringLiteral("Číslo účtu musí obsahovat nejméně 2 číslice.<BR>Zadejte prosím číslo účtu "
                                     "znovu."),
                      none);
    if (!bankCode.isEmpty() && bankCode.size() != 4)
        return refuse(edBankCode, QStringLiteral("Kód banky musí obsahovat 4 číslice.<BR>Zadejte prosím kód znovu."),
                      none);
    return true;
}

// Writes the fields back into FRec. It expects that Validate has accepted them and makes no checks
// of its own. What does not belong to the type is cleared, even if the disabled field still shows
// text.
void TfrmCompany::StoreValues()
{
    const TCompanyType type = selectedType();
    // The box is visible only while editing; for a new record it carries the true that prepare
    // set.
    FRec.Active = chbActive->isChecked();
    FRec.Type = type;
    FRec.Name = edName->text();
    FRec.ShortName = edShortName->text();
    if (type == TCompanyType::ctPO) {
        FRec.PersonName.Clear();
    } else {
        // Takes in text that Validate did not need to split, for example when neither the person
        // was required nor duplicates were forbidden.
        decomposePerson();
        FRec.PersonName = FPersonName;
    }
    FRec.Id = uint32_t(edID->AsInt64());
    FRec.PublicID = uint32_t(edPublicID->AsInt64());
    FRepair = chbRepair->isChecked();
    FRec.IC = type == TCompanyType::ctFO ? QString() : edIC->text();
    FRec.DIC = type == TCompanyType::ctFO ? QString() : edDIC->text();
    if (type == TCompanyType::ctPO) {
        FRec.RC.clear();
        FRec.Birthday = 0;
    } else {
        FRec.RC = RCValue();
        FRec.Birthday = edBirthday->Date();
    }
    FRec.IdDataBox = edDataBox->text();
    FRec.Street = edStreet->text();
    FRec.DescriptiveNumber = edDescNumber->text();
    FRec.OrientationNumber = edOrientNumber->text();
    FRec.Village = edVillage->text();
    FRec.District = edDistrict->text();
    FRec.PSC = PSCValue();
    FRec.Country = edCountry->text();
    FRec.Phone_1 = edPhone1->text();
    FRec.Phone_2 = edPhone2->text();
    FRec.Fax = edFax->text();
    FRec.Email_1 = edEmail1->text();
    FRec.Email_2 = edEmail2->text();
    FRec.URL = edURL->text();
    FRec.Bank.Name = edBankName->text();
    FRec.Bank.AccountPrefix = edAccountPrefix->text();
    FRec.Bank.AccountNumber = edAccountNumber->text();
    FRec.Bank.Code = edBankCode->text();
    FRec.Comment = memComment->toPlainText();
    // Read once, so that a new record gets exactly the same time for creation and update;
    // setupMode relies on their being equal.
    const TDateTime now = stampTime();
    FRec.History.UpdateUser = loggedInUser();
    FRec.History.UpdateTime = now;
    if (FActionType == matCreate)
        FRec.History.CreationTime = now;
}

// Makes the company's name from the person when the user leaves that field. A name that is already
// there is kept.
void TfrmCompany::PersonExit()
{
    if (!edName->text().trimmed().isEmpty())
        return;
    decomposePerson();
    edName->setText(NameFromPerson(FPersonName));
}

// The typed text is split first, so that the name dialog opens with what the user has just
// written.
void TfrmCompany::PersonButtonClick()
{
    decomposePerson();
    if (!TfrmUserName::Execute(FPersonName))
        return;
    edPerson->setText(FPersonName.FullName());
    // FPersonName already holds the exact parts from the dialog; a modified field would have them
    // split again from the text.
    edPerson->setModified(false);
    edPerson->setFocus();
    // Called directly, because the focus has just been moved to the person and the filter runs
    // this only when the focus is lost.
    PersonExit();
}

// Proposes a DIČ when the user enters the empty field: "CZ" and the birth number, or the IČ if
// there is none, for ctOSVC, and "CZ" and the IČ for ctPO. An IČ of 12345678 gives "CZ12345678";
// with ten digits of a birth number the text just fits the limit of 12. Other types get no
// proposal.
void TfrmCompany::DICEnter()
{
    if (!edDIC->text().isEmpty())
        return;
    const TCompanyType type = selectedType();
    const QString ic = edIC->text().trimmed();
    const QString rc = RCValue();
    QString proposal;
    if (type == TCompanyType::ctOSVC)
        proposal = !rc.isEmpty() ? rc : ic;
    else if (type == TCompanyType::ctPO)
        proposal = ic;
    if (proposal.isEmpty())
        return;
    edDIC->setText(QStringLiteral("CZ") + proposal);
    // Selected, so that the first key typed replaces the proposal.
    edDIC->selectAll();
}

// Shows the hint that the name can be made from the person, as long as the name is empty and the
// type is not ctPO. The label is created at the first need and then reused; as a child of the form
// it is deleted with it.
void TfrmCompany::NameEnter()
{
    if (selectedType() == TCompanyType::ctPO || !edName->text().isEmpty() || edName->toolTip().isEmpty())
        return;
    if (!FNameHint) {
        FNameHint = new QLabel(this, Qt::ToolTip);
        FNameHint->setObjectName(QStringLiteral("NameHint"));
        FNameHint->setWordWrap(true);
        FNameHint->setMaximumWidth(cNameHintMaxWidth);
        FNameHint->setFrameShape(QFrame::Box);
    }
    FNameHint->setText(edName->toolTip());
    FNameHint->adjustSize();
    // Places the hint at the right edge of the field, three pixels above its top. Screen
    // coordinates are needed because the label is a window of its own.
    const QPoint at = edName->mapToGlobal(QPoint(edName->width(), -3));
    FNameHint->move(at);
    FNameHint->show();
    tmrHint.start();
}

// May be called at any time, as the label does not exist before the first hint. Stopping the timer
// drops a timeout that is no longer wanted.
void TfrmCompany::HideNameHint()
{
    tmrHint.stop();
    if (FNameHint)
        FNameHint->hide();
}

bool TfrmCompany::NameHintVisible() const
{
    return FNameHint && FNameHint->isVisible();
}

// Only reacts to the events and passes each one on to the base class, so the fields still handle
// them as usual.
bool TfrmCompany::eventFilter(QObject* Watched, QEvent* e)
{
    if (Watched == edName) {
        if (e->type() == QEvent::FocusIn)
            NameEnter();
        else if (e->type() == QEvent::FocusOut)
            HideNameHint();
    } else if (Watched == edPerson && e->type() == QEvent::FocusOut) {
        if (LeavesTheControl(static_cast<QFocusEvent*>(e)))
            PersonExit();
    } else if (Watched == edDIC && e->type() == QEvent::FocusIn) {
        // After the edit's own focus handling, which would undo the selection.
        QTimer::singleShot(0, this, [this] { DICEnter(); });
    } else if (Watched == edPSC && e->type() == QEvent::MouseButtonRelease) {
        // In an empty code a click may put the cursor in the middle of the mask, and the first
        // digit would land there. Moving it to the start waits until the field has handled the
        // click itself.
        if (PSCValue().isEmpty())
            QTimer::singleShot(0, this, [this] { edPSC->setCursorPosition(0); });
    }
    return TxForm::eventFilter(Watched, e);
}

void TfrmCompany::StreetButtonClick()
{
    PickStreet(edStreet);
}

void TfrmCompany::VillageButtonClick()
{
    PickVillage(edVillage);
}

void TfrmCompany::DistrictButtonClick()
{
    PickDistrict(edDistrict);
}

void TfrmCompany::CountryButtonClick()
{
    PickCountry(companiesDatabase(), edCountry);
}

// After a bank has been picked, the number of the account is what remains to be typed, so the
// focus goes there.
void TfrmCompany::BankButtonClick()
{
    if (!PickBank(companiesDatabase(), edBankCode, edBankName))
        return;
    pcPages->setCurrentWidget(tsBank);
    edAccountNumber->setFocus();
}

// The text in the field wins over the stored address, so an address can be tried out before it is
// saved.
void TfrmCompany::URLButtonClick()
{
    QString text = edURL->text().trimmed();
    if (text.isEmpty())
        text = FRec.URL.trimmed();
    OpenWebAddress(text);
}

// Searches the business register by name or by IČ and fills the form from the subject the user
// picks. FRec is not changed, so Cancel undoes the result.
void TfrmCompany::AresLookup()
{
    const TScreenCursorScope cursor(crHourGlass);
    const QString name = edName->text().trimmed();
    const QString ic = edIC->text().trimmed();
    QString value;
    tAresFind find = afNAME;
    // The field with the focus decides, which works because a click on a toolbar button does not
    // take the focus away. With both fields filled, the cursor in the IČ searches by IČ; with the
    // focus elsewhere the name goes first.
    if (edName->hasFocus() && !name.isEmpty()) {
        value = name;
    } else if (edIC->hasFocus() && !ic.isEmpty()) {
        value = ic;
        find = afICO;
    } else if (!name.isEmpty()) {
        value = name;
    } else if (!ic.isEmpty()) {
        value = ic;
        find = afICO;
    } else {
        MessageWarning(QStringLiteral("Pro on-line vyhledávání zadejte prosím IČ firmy nebo část názvu firmy."));
        return;
    }
    TAresSubjects subjects;
    QString error;
    bool found = false;
    // A lookup set by SetAresLookup replaces the built-in one completely and fills the same three
    // results.
    if (aresLookupProc()) {
        found = aresLookupProc()(value, find, subjects, error);
    } else {
        found = FAresData->Execute(value, find);
        subjects = FAresData->Subjects();
        error = FAresData->ErrStr();
    }
    if (!found) {
        // The reason is shown as it came, percent signs and all.
        MessageErrorFmt(QStringLiteral("%s"), {error});
        return;
    }
    tSubData subject;
    if (!TfrmAres::Execute(subjects, subject))
        return;
    // Overwrites the fields even where the subject has an empty value, so that parts of two
    // addresses do not mix. The type, the DIČ and the country are left as they were.
    edName->setText(subject.ObchodniNazev);
    edIC->setText(subject.ICO);
    edStreet->setText(subject.Ulice);
    edDescNumber->setText(subject.CisloDomovni);
    edOrientNumber->setText(subject.CisloOrient);
    edVillage->setText(subject.Obec);
    edDistrict->setText(subject.CastObce);
    // The register's five digits: three, the mask's blank, two.
    edPSC->setText(DigitsOf(subject.PSC.left(3) + u' ' + subject.PSC.mid(3, 2)));
}

// Takes the text from the record and not from the fields. setupMode offers the action only while
// viewing, when the fields cannot differ from the record by the user's typing.
void TfrmCompany::CopyStamp()
{
    QGuiApplication::clipboard()->setText(AsStamp(FRec));
}
