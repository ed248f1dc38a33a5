/*
 * Shows one firm record in a tabbed dialog for viewing, creating or editing. Execute copies the
 * caller's record into D; BeforeExecute then fills the widgets from D and sets up the mode given
 * by FAction. OK runs Validate and, only if that passes, StoreValues, which carries the widgets
 * back into D. FOriginal keeps the starting state for the duplicate checks, and FPersonName holds
 * the person's name in parts beside the single text field. The firm table and the document link
 * table are opened on first use and then kept.
 */
#include "kernel/registers/gui/WCEFirmDlg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/ServiceTypes.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/gui/CompanyFormParts.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/documents/browsers/BrwDocumentLink.h"
#include "kernel/registers/gui/WCEDlgParts.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace companyform;

namespace {

const QString DefaultCountry = QStringLiteral("Česká republika");
// Serves as the tool tip of the name field and, through that tool tip, as the text of the pop-up
// hint.
const QString NameHintText = QStringLiteral("Název lze automaticky vygenerovat zadáním jména");
constexpr int NameHintMaxWidth = 300;
constexpr int NameHintPause = 2500;
constexpr int PSCDigits = 5;

// A MaxLength of 0 sets no limit here; the person's name uses this, as its text is put together
// from several parts.
TcrEdit* Edit(const char* Name, int MaxLength, QWidget* Parent)
{
    auto* e = new TcrEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    if (MaxLength > 0)
        e->SetMaxLength(MaxLength);
    return e;
}

TcrEdit* PhoneEdit(const char* Name, QWidget* Parent)
{
    auto* e = new TPositionEdit(PhoneKeyAccepted, Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetMaxLength(17);
    return e;
}

TcrEdit* DigitsEdit(const char* Name, int MaxLength, QWidget* Parent)
{
    TcrEdit* e = Edit(Name, MaxLength, Parent);
    e->SetKeyboardFilter(kfNumInteger);
    return e;
}

} // namespace

// Pages are built before the buttons, yet a change of the number calls UpdateDocButtons, which
// uses those buttons. So no page may set CisloEdi while it is being built; values arrive later, in
// fill.
TWCEFirmDlg::TWCEFirmDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("WCEFirmDlg"));
    setWindowTitle(QStringLiteral("Záznam firmy pro provozní a kapitálové události"));
    FormStorage.Section = objectName();
    pcPages = new QTabWidget(this);
    pcPages->setObjectName(QStringLiteral("pcPages"));
    buildMainPage();
    buildOtherPages();

    CancelBtn = new QPushButton(QStringLiteral("Návrat"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    DocumentsShowBtn = new QPushButton(QStringLiteral("Dokumenty"), this);
    DocumentsShowBtn->setObjectName(QStringLiteral("DocumentsShowBtn"));
    DocumentsShowBtn->setToolTip(QStringLiteral("Prohlížení dokumentů"));
    DocumentsEditBtn = new QPushButton(QStringLiteral("Editace dokumentů"), this);
    DocumentsEditBtn->setObjectName(QStringLiteral("DocumentsEditBtn"));
    DocumentsEditBtn->setToolTip(QStringLiteral("Editace dokumentů"));
    chbActive = new TcrCheckBox(QStringLiteral("Aktivní"), this);
    chbActive->setObjectName(QStringLiteral("chbActive"));
    // Validate must pass before StoreValues touches D. A refusal leaves the dialog open with the
    // typed text in place.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (!Validate())
            return;
        StoreValues();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(DocumentsShowBtn, &QPushButton::clicked, this, [this] { DocumentsShowClick(); });
    connect(DocumentsEditBtn, &QPushButton::clicked, this, [this] { DocumentsEditClick(); });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chbActive);
    bottom->addWidget(DocumentsShowBtn);
    bottom->addWidget(DocumentsEditBtn);
    bottom->addStretch(1);
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    auto* main = new QVBoxLayout(this);
    main->addWidget(pcPages, 1);
    main->addLayout(bottom);

    // Single shot: each start gives the hint one period of 2500 ms, after which HideNameHint
    // removes it.
    tmrName.setSingleShot(true);
    tmrName.setInterval(NameHintPause);
    connect(&tmrName, &QTimer::timeout, this, [this] { HideNameHint(); });
}

TWCEFirmDlg::~TWCEFirmDlg() = default;

void TWCEFirmDlg::buildMainPage()
{
    tsMain = new QWidget;
    tsMain->setObjectName(QStringLiteral("tsMain"));
    pcPages->addTab(tsMain, QStringLiteral("Hlavní"));

    auto* idRow = new QHBoxLayout;
    CisloEdi = new TcrNumericEdit(tsMain);
    CisloEdi->setObjectName(QStringLiteral("CisloEdi"));
    // Ten digits can spell 9999999999, far above the int32_t limit of 2147483647, so the length
    // alone is not enough. The 64-bit type can hold such an entry and the maximum bounds it; the
    // narrowing in identifier() relies on that bound.
    CisloEdi->SetNumberType(ntInt64);
    CisloEdi->SetMinValue(0);
    CisloEdi->SetMaxValue(qint64(2147483647));
    CisloEdi->SetMaxLength(10);
    CisloEdi->SetIndicateAsRequired(true);
    LastNumBtn = SelectionButton(QStringLiteral("LastNumBtn"), tsMain);
    LastNumBtn->setToolTip(QStringLiteral("Vyhledání posledního volného čísla"));
    FirstFreeNumBtn = SelectionButton(QStringLiteral("FirstFreeNumBtn"), tsMain);
    FirstFreeNumBtn->setToolTip(QStringLiteral(
        "Vyhledání prvního volného čísla\n( Provádí postupné vyhledávání \nod zadaného čísla včetně )"));
    UniqNumBtn = SelectionButton(QStringLiteral("UniqNumBtn"), tsMain);
    UniqNumBtn->setToolTip(QStringLiteral("Generování unikátního čísla"));
    auto* idLabel = new QLabel(QStringLiteral("Identifikátor : "), tsMain);
    idLabel->setBuddy(CisloEdi);
    idRow->addWidget(idLabel);
    idRow->addWidget(CisloEdi, 1);
    idRow->addWidget(LastNumBtn);
    idRow->addWidget(FirstFreeNumBtn);
    idRow->addWidget(UniqNumBtn);

    auto* basicBox = new QGroupBox(QStringLiteral("Základní údaje"), tsMain);
    auto* basic = new QGridLayout(basicBox);
    NazevEdi = Edit("NazevEdi", 50, basicBox);
    NazevEdi->SetIndicateAsRequired(true);
    NazevEdi->setToolTip(NameHintText);
    cmbType = new TcrComboBox(basicBox);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    // The item index is cast straight to TCompanyType elsewhere, so CompanyTypeNames must keep the
    // order of the enumeration, starting at 0.
    for (const QString& name : CompanyTypeNames)
        cmbType->addItem(name);
    edtShortName = Edit("edtShortName", 20, basicBox);
    cbePersonName = Edit("cbePersonName", 0, basicBox);
    btnPersonName = SelectionButton(QStringLiteral("btnPersonName"), basicBox);
    icoEdi = DigitsEdit("icoEdi", 8, basicBox);
    edtRC = new TcrMaskEdit(basicBox);
    edtRC->setObjectName(QStringLiteral("edtRC"));
    // Six digits, a backslash that is only shown, four digits.
    edtRC->SetEditMask(QStringLiteral("000000\\\\9999;_"));
    dicEdi = new TPositionEdit(DicKeyAccepted, basicBox);
    dicEdi->setObjectName(QStringLiteral("dicEdi"));
    dicEdi->SetMaxLength(12);
    // textEdited reports typing only, so the setText below does not call this again. setText moves
    // the cursor to the end, hence the restore: z typed into C|123 gives Cz123 with the cursor at
    // 2, then CZ123 with the cursor back at 2 instead of 5.
    connect(dicEdi, &QLineEdit::textEdited, this, [this](const QString& Text) {
        const QString upper = Text.toUpper();
        if (upper == Text)
            return;
        const int position = dicEdi->cursorPosition();
        dicEdi->setText(upper);
        dicEdi->setCursorPosition(position);
    });
    edtIdDataBox = Edit("edtIdDataBox", 10, basicBox);
    AddLabel(basic, QStringLiteral("Název"), 0, 0, NazevEdi);
    basic->addWidget(NazevEdi, 0, 1, 1, 3);
    AddLabel(basic, QStringLiteral("Typ"), 1, 0, cmbType);
    basic->addWidget(cmbType, 1, 1);
    AddLabel(basic, QStringLiteral("Zkratka"), 1, 2, edtShortName);
    basic->addWidget(edtShortName, 1, 3);
    AddLabel(basic, QStringLiteral("Jméno"), 2, 0, cbePersonName);
    basic->addWidget(WithButton(cbePersonName, btnPersonName), 2, 1, 1, 3);
    AddLabel(basic, QStringLiteral("IČ"), 3, 0, icoEdi);
    basic->addWidget(icoEdi, 3, 1);
    AddLabel(basic, QStringLiteral("Rodné číslo"), 3, 2, edtRC);
    basic->addWidget(edtRC, 3, 3);
    AddLabel(basic, QStringLiteral("DIČ"), 4, 0, dicEdi);
    basic->addWidget(dicEdi, 4, 1);
    AddLabel(basic, QStringLiteral("ID datové schránky"), 4, 2, edtIdDataBox);
    basic->addWidget(edtIdDataBox, 4, 3);

    auto* addressBox = new QGroupBox(QStringLiteral("Adresa"), tsMain);
    auto* address = new QGridLayout(addressBox);
    UliceEdi = Edit("UliceEdi", 50, addressBox);
    btnUlice = SelectionButton(QStringLiteral("btnUlice"), addressBox);
    edtDescriptiveNumber = Edit("edtDescriptiveNumber", 10, addressBox);
    edtOrientationNumber = Edit("edtOrientationNumber", 10, addressBox);
    edtVillage = Edit("edtVillage", 50, addressBox);
    btnVillage = SelectionButton(QStringLiteral("btnVillage"), addressBox);
    cbeDistrict = Edit("cbeDistrict", 50, addressBox);
    btnDistrict = SelectionButton(QStringLiteral("btnDistrict"), addressBox);
    edtPSC = new TcrMaskEdit(addressBox);
    edtPSC->setObjectName(QStringLiteral("edtPSC"));
    // Three digits, a blank that belongs to the code, two digits.
    edtPSC->SetEditMask(QStringLiteral("000 00; "));
    // Five is the number of digits in the mask, without the blank.
    edtPSC->OnValidate = [](QObject* Sender) { BeepWhenPartial(Sender, PSCDigits); };
    cbeCountry = Edit("cbeCountry", 50, addressBox);
    btnCountry = SelectionButton(QStringLiteral("btnCountry"), addressBox);
    AddLabel(address, QStringLiteral("Ulice "), 0, 0, UliceEdi);
    address->addWidget(WithButton(UliceEdi, btnUlice), 0, 1);
    AddLabel(address, QStringLiteral("Č.p."), 0, 2, edtDescriptiveNumber);
    address->addWidget(edtDescriptiveNumber, 0, 3);
    AddLabel(address, QStringLiteral("Č.o."), 0, 4, edtOrientationNumber);
    address->addWidget(edtOrientationNumber, 0, 5);
    AddLabel(address, QStringLiteral("Obec"), 1, 0, edtVillage);
    address->addWidget(WithButton(edtVillage, btnVillage), 1, 1);
    AddLabel(address, QStringLiteral("PSČ"), 1, 2, edtPSC);
    address->addWidget(edtPSC, 1, 3, 1, 3);
    AddLabel(address, QStringLiteral("Část obce"), 2, 0, cbeDistrict);
    address->addWidget(WithButton(cbeDistrict, btnDistrict), 2, 1);
    AddLabel(address, QStringLiteral("Stát"), 2, 2, cbeCountry);
    address->addWidget(WithButton(cbeCountry, btnCountry), 2, 3, 1, 3);

    auto* contactBox = new QGroupBox(QStringLiteral("Spojení"), tsMain);
    auto* contact = new QGridLayout(contactBox);
    edtPhone_1 = PhoneEdit("edtPhone_1", contactBox);
    edtPhone_2 = PhoneEdit("edtPhone_2", contactBox);
    edtFax = PhoneEdit("edtFax", contactBox);
    edtEmail_1 = Edit("edtEmail_1", 50, contactBox);
    edtEmail_2 = Edit("edtEmail_2", 50, contactBox);
    edtURL = Edit("edtURL", 100, contactBox);
    sbtGoToURL = SelectionButton(QStringLiteral("sbtGoToURL"), contactBox);
    AddLabel(contact, QStringLiteral("Telefon"), 0, 0, edtPhone_1);
    contact->addWidget(edtPhone_1, 0, 1);
    AddLabel(contact, QStringLiteral("E-mail"), 0, 2, edtEmail_1);
    contact->addWidget(edtEmail_1, 0, 3);
    AddLabel(contact, QStringLiteral("Telefon 2"), 1, 0, edtPhone_2);
    contact->addWidget(edtPhone_2, 1, 1);
    AddLabel(contact, QStringLiteral("E-mail 2"), 1, 2, edtEmail_2);
    contact->addWidget(edtEmail_2, 1, 3);
    AddLabel(contact, QStringLiteral("Fax"), 2, 0, edtFax);
    contact->addWidget(edtFax, 2, 1);
    AddLabel(contact, QStringLiteral("WWW"), 2, 2, edtURL);
    contact->addWidget(WithButton(edtURL, sbtGoToURL), 2, 3);

    auto* page = new QVBoxLayout(tsMain);
    page->addLayout(idRow);
    page->addWidget(basicBox);
    page->addWidget(addressBox);
    page->addWidget(contactBox);
    page->addStretch(1);

    // Connected only now because adding the first item to a combo box already changes its index;
    // TypeChanged would then run before the fields it switches were built.
    connect(cmbType, &QComboBox::currentIndexChanged, this, [this] { TypeChanged(); });
    // Any change of the name ends the hint, also one made by the program, such as the name taken
    // over from the person.
    connect(NazevEdi, &QLineEdit::textChanged, this, [this] { HideNameHint(); });
    connect(edtURL, &QLineEdit::textChanged, this,
            [this](const QString& Text) { sbtGoToURL->setEnabled(!Text.trimmed().isEmpty()); });
    // Runs on each change of the number, typed or set by the numbering buttons, so the document
    // buttons follow the number shown and not the one the dialog was opened with.
    connect(CisloEdi, &QLineEdit::textChanged, this, [this] { UpdateDocButtons(); });
    connect(LastNumBtn, &QToolButton::clicked, this, [this] { LastNumClick(); });
    connect(FirstFreeNumBtn, &QToolButton::clicked, this, [this] { FirstFreeNumClick(); });
    connect(UniqNumBtn, &QToolButton::clicked, this, [this] { UniqNumClick(); });
    connect(btnPersonName, &QToolButton::clicked, this, [this] { PersonButtonClick(); });
    connect(btnUlice, &QToolButton::clicked, this, [this] { PickStreet(UliceEdi); });
    connect(btnVillage, &QToolButton::clicked, this, [this] { PickVillage(edtVillage); });
    connect(btnDistrict, &QToolButton::clicked, this, [this] { PickDistrict(cbeDistrict); });
    connect(btnCountry, &QToolButton::clicked, this, [this] { PickCountry(applicationDatabase(), cbeCountry); });
    connect(sbtGoToURL, &QToolButton::clicked, this, [this] { URLClick(); });
    // The focus events of these two fields drive the name hint and the taking over of the person's
    // name; see eventFilter.
    NazevEdi->installEventFilter(this);
    cbePersonName->installEventFilter(this);
}

void TWCEFirmDlg::buildOtherPages()
{
    tsBank = new QWidget;
    tsBank->setObjectName(QStringLiteral("tsBank"));
    pcPages->addTab(tsBank, QStringLiteral("Bankovní spojení"));
    auto* bank = new QGridLayout(tsBank);
    edtBankAccountPrefix = DigitsEdit("edtBankAccountPrefix", 6, tsBank);
    edtBankAccountNumber = DigitsEdit("edtBankAccountNumber", 10, tsBank);
    edtBankCode = DigitsEdit("edtBankCode", 4, tsBank);
    edtBankName = Edit("edtBankName", 50, tsBank);
    sbtSelectBank = SelectionButton(QStringLiteral("sbtSelectBank"), tsBank);
    sbtSelectBank->setToolTip(QStringLiteral("Číselník bank"));
    AddLabel(bank, QStringLiteral("Číslo účtu"), 0, 0, edtBankAccountPrefix);
    bank->addWidget(edtBankAccountPrefix, 0, 1);
    bank->addWidget(new QLabel(QStringLiteral("-")), 0, 2);
    bank->addWidget(edtBankAccountNumber, 0, 3);
    bank->addWidget(new QLabel(QStringLiteral("/")), 0, 4);
    bank->addWidget(edtBankCode, 0, 5);
    AddLabel(bank, QStringLiteral("Název"), 1, 0, edtBankName);
    bank->addWidget(WithButton(edtBankName, sbtSelectBank), 1, 1, 1, 5);
    bank->setRowStretch(2, 1);
    connect(sbtSelectBank, &QToolButton::clicked, this, [this] { BankClick(); });

    memComment = wcedlg::AddCommentPage(pcPages, tsComment);
    // FHistory keeps the widgets together for Fill; the members below are second pointers to the
    // same widgets.
    FHistory = wcedlg::AddHistoryPage(pcPages);
    tsHistory = FHistory.Page;
    ZalozeniEdi = FHistory.ZalozeniEdi;
    ZalozeniDat = FHistory.ZalozeniDat;
    ZmenaEdi = FHistory.ZmenaEdi;
    ZmenaDat = FHistory.ZmenaDat;
}

// aFirmName is a table name, and an empty one selects the standard firm table. The first function
// prepares the form before it runs, the second copies D into the caller's Rec.
bool TWCEFirmDlg::Execute(TWCEFirmRec& Rec, TWCEMaskActionType aAction, const QString& aFirmName)
{
    return ExecuteWith<TWCEFirmDlg>(
        [&](TWCEFirmDlg& Form) {
            Form.D = Rec;
            Form.FAction = aAction;
            Form.FFirmName = aFirmName.isEmpty() ? WCEFirmTableName : aFirmName;
        },
        [&](TWCEFirmDlg& Form) { Rec = Form.D; });
}

bool TWCEFirmDlg::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

// fill comes first because setupMode looks at the number already in CisloEdi when it sets the
// document buttons.
void TWCEFirmDlg::BeforeExecute()
{
    TxForm::BeforeExecute();
    fill();
    setupMode();
}

bool TWCEFirmDlg::ExecuteResult(int ModalResult)
{
    // Viewing returns false whichever button closed the dialog, so a caller never takes it for a
    // confirmed change.
    return FAction != wcematShow && TxForm::ExecuteResult(ModalResult);
}

// Gives an empty name when there is no Map or no Asc.
QString TWCEFirmDlg::applicationDatabase() const
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltGrf) : QString();
}

// Opens the table on the first call and keeps it. A failed open leaves FDb null, so the next call
// tries again; the error is not shown, and callers must test the result.
IWCEFirmFilePtr TWCEFirmDlg::db()
{
    if (!FDb) {
        TIdaError error;
        FDb = TWCEFirmFile::Open(IdaTableChecks(), applicationDatabase(), FFirmName, QString(), error);
    }
    return FDb;
}

// Same pattern as db(): kept once open, tried again after a failure, null when not available.
IDocumentLinkFilePtr TWCEFirmDlg::docs()
{
    if (!FDbDoc) {
        TIdaError error;
        FDbDoc = TDocumentLinkFile::Open(QStringLiteral("applic"), applicationDatabase(),
                                         FFirmName + QStringLiteral("_DC"), QString(), true, error);
    }
    return FDbDoc;
}

// 0 stands for no identifier: Validate refuses it and UpdateDocButtons treats it as a record
// without documents.
int32_t TWCEFirmDlg::identifier() const
{
    return int32_t(CisloEdi->Value().toLongLong());
}

void TWCEFirmDlg::fill()
{
    // A new record starts active and with the default country, whatever the caller put into these
    // two fields.
    if (FAction == wcematCreate) {
        D.Active = true;
        D.Country = DefaultCountry;
    }
    // Taken after the defaults and before any typing; Validate compares with it to see what the
    // user changed.
    FOriginal = D;
    FPersonName = D.PersonName;
    CisloEdi->SetValue(qint64(D.Id));
    NazevEdi->setText(D.Nazev);
    {
        // Without the blocker TypeChanged would run in the middle of filling. It is called once at
        // the end instead, which also covers a type equal to the index already set, where no
        // signal would come.
        const QSignalBlocker block(cmbType);
        cmbType->setCurrentIndex(int(D.Type));
    }
    edtShortName->setText(D.ShortName);
    cbePersonName->setText(D.PersonName.FullName());
    // An unmodified field tells decomposePerson that FPersonName already holds the right parts, so
    // they are not split again from the joined text.
    cbePersonName->setModified(false);
    icoEdi->setText(D.IC);
    // Only the digits go in, since the mask supplies the separator itself; PSC below is handled
    // the same way. The cursor is put at 0 so that typing starts at the first place of the mask.
    edtRC->setText(DigitsOf(D.RC));
    edtRC->setCursorPosition(0);
    dicEdi->setText(D.DIC);
    edtIdDataBox->setText(D.IdDataBox);
    UliceEdi->setText(D.Ulice);
    edtDescriptiveNumber->setText(D.DescriptiveNumber);
    edtOrientationNumber->setText(D.OrientationNumber);
    edtVillage->setText(D.Village);
    cbeDistrict->setText(D.District);
    edtPSC->setText(DigitsOf(D.PSC));
    edtPSC->setCursorPosition(0);
    cbeCountry->setText(D.Country);
    edtPhone_1->setText(D.Phone_1);
    edtPhone_2->setText(D.Phone_2);
    edtFax->setText(D.Fax);
    edtEmail_1->setText(D.Email_1);
    edtEmail_2->setText(D.Email_2);
    edtURL->setText(D.URL);
    // Set directly because textChanged does not fire when an empty address replaces an empty
    // field.
    sbtGoToURL->setEnabled(!D.URL.trimmed().isEmpty());
    edtBankAccountPrefix->setText(D.Bank.AccountPrefix);
    edtBankAccountNumber->setText(D.Bank.AccountNumber);
    edtBankCode->setText(D.Bank.Code);
    edtBankName->setText(D.Bank.Name);
    memComment->setPlainText(D.Comment);
    chbActive->setChecked(D.Active);
    // The history is for display; StoreValues does not read these widgets back.
    FHistory.Fill(D.History);
    TypeChanged();
}

// The fields made read-only for viewing. CisloEdi is not among them because its state depends on
// creation and is set in setupMode; a new input field has to be added here or it would stay
// editable in a view.
QList<QWidget*> TWCEFirmDlg::inputs() const
{
    return {NazevEdi,   cmbType,    edtShortName, cbePersonName,        icoEdi,
            edtRC,      dicEdi,     edtIdDataBox, UliceEdi,             edtDescriptiveNumber,
            edtOrientationNumber,   edtVillage,   cbeDistrict,          edtPSC,
            cbeCountry, edtPhone_1, edtPhone_2,   edtFax,               edtEmail_1,
            edtEmail_2, edtURL,     edtBankAccountPrefix,               edtBankAccountNumber,
            edtBankCode, edtBankName, memComment, chbActive};
}

void TWCEFirmDlg::setupMode()
{
    pcPages->setCurrentWidget(tsMain);
    const bool create = FAction == wcematCreate;
    const bool show = FAction == wcematShow;
    // The identifier can be entered only for a new record. An existing one is locked and has its
    // documents linked by this number, so it must not change during an edit.
    CisloEdi->SetReadOnly(!create);
    LastNumBtn->setVisible(create);
    UniqNumBtn->setVisible(create);
    // Needs both a new record and a table that LocalNumbering accepts; the other two numbering
    // buttons need only the first.
    FirstFreeNumBtn->setVisible(create && wcedlg::LocalNumbering(applicationDatabase(), FFirmName));
    if (show) {
        wcedlg::SetReadOnly(inputs());
        wcedlg::ShowModeButtons(OKBtn, CancelBtn);
    }
    // Documents hang on a stored identifier, so they can be edited from here only for an existing
    // record, not while one is being created.
    DocumentsEditBtn->setVisible(FAction == wcematEdit);
    const bool banks = TableAvailable(applicationDatabase(), BankTable);
    // The pick button is hidden when there is no bank table, while the address buttons below are
    // only disabled when their lists are missing.
    sbtSelectBank->setVisible(banks && !show);
    btnUlice->setEnabled(!show && StreetsAvailable());
    btnVillage->setEnabled(!show && VillagesAvailable());
    btnDistrict->setEnabled(!show && DistrictsAvailable());
    btnCountry->setEnabled(!show && TableAvailable(applicationDatabase(), CountryTable));
    btnPersonName->setEnabled(!show);
    UpdateDocButtons();
}

void TWCEFirmDlg::UpdateDocButtons()
{
    const int32_t id = identifier();
    DocumentsShowBtn->setVisible(id != 0);
    DocumentsEditBtn->setEnabled(id != 0);
    // Stops before docs(), so the link table is not opened while there is no number to look up.
    if (id == 0)
        return;
    const IDocumentLinkFilePtr links = docs();
    // Viewing is offered only when at least one document is linked; a link table that did not open
    // counts as none.
    DocumentsShowBtn->setEnabled(links && links->AnyDoc(TWCEFirmFile::DocIdt(id)));
}

void TWCEFirmDlg::DocumentsShowClick()
{
    wcedlg::RecordDocuments(identifier(), applicationDatabase(), FFirmName + QStringLiteral("_DC"), false, QString());
}

void TWCEFirmDlg::DocumentsEditClick()
{
    wcedlg::RecordDocuments(identifier(), applicationDatabase(), FFirmName + QStringLiteral("_DC"), true,
                            QStringLiteral("editace dokumentace firmy PKU"));
    // Editing may have added the first document or removed the last one, which decides whether
    // viewing is enabled.
    UpdateDocButtons();
}

// ---------------------------------------------------------------- type and person

void TWCEFirmDlg::TypeChanged()
{
    // Three types steer the fields. ctPO locks the person and the RC and requires the IC; ctFO
    // requires the person and locks IC and DIC; ctOSVC requires both person and IC and locks
    // neither. Other values lock and require nothing.
    const int type = cmbType->currentIndex();
    const bool legal = type == int(TCompanyType::ctPO);
    cbePersonName->setEnabled(!legal);
    btnPersonName->setEnabled(!legal && FAction != wcematShow);
    cbePersonName->SetIndicateAsRequired(PersonRequired());
    icoEdi->setEnabled(type != int(TCompanyType::ctFO));
    dicEdi->setEnabled(type != int(TCompanyType::ctFO));
    icoEdi->SetIndicateAsRequired(ICRequired());
    edtRC->setEnabled(!legal);
    // The hint offers to build the name from a person, which does not apply to a legal person.
    if (legal)
        HideNameHint();
}

// Used both for the required mark in TypeChanged and for the check in Validate, so the two cannot
// disagree; ICRequired works the same way.
bool TWCEFirmDlg::PersonRequired() const
{
    const int type = cmbType->currentIndex();
    return type == int(TCompanyType::ctFO) || type == int(TCompanyType::ctOSVC);
}

bool TWCEFirmDlg::ICRequired() const
{
    const int type = cmbType->currentIndex();
    return type == int(TCompanyType::ctOSVC) || type == int(TCompanyType::ctPO);
}

void TWCEFirmDlg::decomposePerson()
{
    // Splits the text only after real typing. Parts set through the name dialog would otherwise be
    // replaced by a guess made from the joined text. Clearing the flag afterwards makes repeated
    // calls do nothing.
    if (!cbePersonName->isModified())
        return;
    FPersonName.Decompose(cbePersonName->text());
    cbePersonName->setModified(false);
}

void TWCEFirmDlg::PersonButtonClick()
{
    // Typed text is split first, so the name dialog opens with what the user sees and not with
    // older parts.
    decomposePerson();
    if (!TfrmUserName::Execute(FPersonName))
        return;
    cbePersonName->setText(FPersonName.FullName());
    // Marks the text as matching FPersonName, so that the parts just confirmed are kept as
    // entered.
    cbePersonName->setModified(false);
    cbePersonName->setFocus();
    // Called by hand because the focus now enters the person field, and no leaving event comes
    // until the user moves on.
    PersonExit();
}

void TWCEFirmDlg::PersonExit()
{
    // A name already present is never overwritten; the person's name only fills an empty field.
    if (!NazevEdi->text().isEmpty())
        return;
    decomposePerson();
    NazevEdi->setText(NameFromPerson(FPersonName));
}

void TWCEFirmDlg::NameEnter()
{
    // The hint makes sense only while the name is empty and the type can have a person. It shows
    // the field's tool tip, so a field without one gets no hint.
    if (cmbType->currentIndex() == int(TCompanyType::ctPO) || !NazevEdi->text().isEmpty() ||
        NazevEdi->toolTip().isEmpty())
        return;
    if (!FNameHint) {
        FNameHint = new QLabel(this, Qt::ToolTip);
        FNameHint->setObjectName(QStringLiteral("NameHint"));
        FNameHint->setWordWrap(true);
        FNameHint->setMaximumWidth(NameHintMaxWidth);
        FNameHint->setFrameShape(QFrame::Box);
    }
    FNameHint->setText(NazevEdi->toolTip());
    FNameHint->adjustSize();
    // Places the hint at the right edge of the field, 3 pixels above its top: for a field 200
    // wide, the local point (200, -3) turned into screen coordinates.
    FNameHint->move(NazevEdi->mapToGlobal(QPoint(NazevEdi->width(), -3)));
    FNameHint->show();
    tmrName.start();
}

void TWCEFirmDlg::HideNameHint()
{
    // May be called with no hint on screen, as each change of the name does. deleteLater leaves
    // the deletion to the event loop, while the pointer is cleared at once, so NameEnter can build
    // a new label straight away.
    tmrName.stop();
    if (FNameHint) {
        FNameHint->deleteLater();
        FNameHint = nullptr;
    }
}

bool TWCEFirmDlg::NameHintVisible() const
{
    return FNameHint && FNameHint->isVisible();
}

bool TWCEFirmDlg::eventFilter(QObject* Watched, QEvent* e)
{
    if (Watched == NazevEdi) {
        if (e->type() == QEvent::FocusIn)
            NameEnter();
        else if (e->type() == QEvent::FocusOut)
            HideNameHint();
    } else if (Watched == cbePersonName && e->type() == QEvent::FocusOut) {
        // The event type was checked above, which makes the cast valid. LeavesTheControl sorts out
        // focus losses that should not count as leaving, so the name is not filled in too early.
        if (LeavesTheControl(static_cast<QFocusEvent*>(e)))
            PersonExit();
    }
    // The events are only watched: they go on to the base class, and the fields still handle their
    // focus as usual.
    return TxForm::eventFilter(Watched, e);
}

void TWCEFirmDlg::URLClick()
{
    OpenWebAddress(edtURL->text());
}

void TWCEFirmDlg::BankClick()
{
    if (!PickBank(applicationDatabase(), edtBankCode, edtBankName))
        return;
    pcPages->setCurrentWidget(tsBank);
    // The picker supplies the bank's code and name; the account number is what remains for the
    // user to type.
    edtBankAccountNumber->setFocus();
}

// ---------------------------------------------------------------- numbering

void TWCEFirmDlg::LastNumClick()
{
    const IWCEFirmFilePtr file = db();
    if (!file)
        return;
    int32_t id = 0;
    QString log;
    // The field changes only on success; otherwise the number already there stays and the reason
    // is shown.
    if (file->UniqueId(id, log))
        CisloEdi->SetValue(qint64(id));
    else
        MessageWarning(log);
}

void TWCEFirmDlg::FirstFreeNumClick()
{
    // The search starts from the number in the field, that number included, so the user can choose
    // where a series begins.
    if (const IWCEFirmFilePtr file = db())
        CisloEdi->SetValue(qint64(file->FirstFreeId(identifier())));
}

void TWCEFirmDlg::UniqNumClick()
{
    // Needs no open table, unlike the other two buttons. Whether the number is free is decided on
    // OK, by the ExistId check in Validate.
    CisloEdi->SetValue(qint64(wcedlg::ClockNumber()));
}

// ---------------------------------------------------------------- OK

QString TWCEFirmDlg::RCValue() const
{
    QString value = edtRC->text();
    // The backslash belongs to the mask and not to the value: 123456\7890 is stored as 1234567890.
    value.remove(u'\\');
    return DigitsOf(value);
}

QString TWCEFirmDlg::PSCValue() const
{
    // The displayed text keeps the blank of the mask, so digits 12345 are stored as "123 45". An
    // untouched field shows blanks only and is stored as an empty string.
    const QString shown = edtPSC->displayText();
    return shown.trimmed().isEmpty() ? QString() : shown;
}

// Returns false so that a check can end with a single return. The page is switched before the
// focus is set, because a field on a hidden page cannot take it; Field must therefore lie on
// tsMain.
bool TWCEFirmDlg::refuse(QWidget* Field, const QString& Text)
{
    MessageWarning(Text);
    pcPages->setCurrentWidget(tsMain);
    Field->setFocus();
    return false;
}

// Runs from simple to costly: required fields first, then the lookups in the table. The first
// failure ends it, so the user sees one message at a time.
bool TWCEFirmDlg::Validate()
{
    if (identifier() == 0)
        return refuse(CisloEdi, QStringLiteral("Identifikátor firmy musí být zadán!"));
    const QString name = NazevEdi->text().trimmed();
    if (name.isEmpty())
        return refuse(NazevEdi, QStringLiteral("Název firmy musí být zadán !"));
    if (PersonRequired()) {
        if (cbePersonName->text().trimmed().isEmpty())
            return refuse(cbePersonName, QStringLiteral("Jméno musí být vyplněno."));
        // The split is needed before the surname can be tested; text that is not blank may still
        // yield no surname.
        decomposePerson();
        if (FPersonName.Last.trimmed().isEmpty())
            return refuse(cbePersonName, QStringLiteral("Příjmení musí být vyplněno."));
    }
    const QString ic = icoEdi->text().trimmed();
    const QString dic = dicEdi->text().trimmed();
    if (ICRequired() && ic.isEmpty())
        return refuse(icoEdi, QStringLiteral("IČ musí být vyplněno."));
    if (FAction != wcematCreate && FAction != wcematEdit)
        return true;
    const IWCEFirmFilePtr file = db();
    // Without an open table the duplicate checks are left out and the entry passes; the browser
    // asks for the identifier again before it adds a record.
    if (!file)
        return true;
    const bool create = FAction == wcematCreate;
    // An edited record finds itself in the table, so a value is looked up only if it differs from
    // the original. Case does not count: changing "Alfa" to "ALFA" is no change here, while "Alfa"
    // to "Beta" is looked up. A new record is always looked up.
    const auto changed = [&](const QString& Now, const QString& Then) {
        return create || Now.compare(Then, Qt::CaseInsensitive) != 0;
    };
    if (create && file->ExistId(identifier()))
        return refuse(CisloEdi, QStringLiteral("Firma se zadaným identifikátorem již existuje !\rZměňte identifikátor !"));
    if (changed(name, FOriginal.Nazev) && file->ExistNazev(name))
        return refuse(NazevEdi, QStringLiteral("Firma se zadaným názvem již existuje !"));
    // An empty IC is not looked up, so several firms may be without one; the same holds for DIC
    // below.
    if (!ic.isEmpty() && changed(ic, FOriginal.IC) && file->ExistIC(ic))
        return refuse(icoEdi, QStringLiteral("Firma se zadaným IČ již existuje !"));
    if (!dic.isEmpty() && changed(dic, FOriginal.DIC) && file->ExistDIC(dic))
        return refuse(dicEdi, QStringLiteral("Firma se zadaným DIČ již existuje !"));
    return true;
}

void TWCEFirmDlg::StoreValues()
{
    D.Id = identifier();
    D.Active = chbActive->isChecked();
    const int type = cmbType->currentIndex();
    // An index of -1, which a combo box has when nothing is selected, becomes ctNone; the upper
    // bound takes ctPO as the last type.
    D.Type = type >= 0 && type <= int(TCompanyType::ctPO) ? TCompanyType(type) : TCompanyType::ctNone;
    D.Nazev = NazevEdi->text().trimmed();
    D.ShortName = edtShortName->text();
    // Called again because Validate splits the name only for types that require a person.
    decomposePerson();
    // A legal person has no person's name, whatever was typed before the
    // type was chosen.
    D.PersonName = D.Type == TCompanyType::ctPO ? TUserName() : FPersonName;
    D.IC = icoEdi->text().trimmed();
    D.RC = RCValue();
    D.DIC = dicEdi->text().trimmed();
    D.IdDataBox = edtIdDataBox->text();
    D.Ulice = UliceEdi->text();
    D.DescriptiveNumber = edtDescriptiveNumber->text();
    D.OrientationNumber = edtOrientationNumber->text();
    D.Village = edtVillage->text();
    D.District = cbeDistrict->text();
    D.PSC = PSCValue();
    D.Country = cbeCountry->text();
    D.Phone_1 = edtPhone_1->text();
    D.Phone_2 = edtPhone_2->text();
    D.Fax = edtFax->text();
    D.Email_1 = edtEmail_1->text();
    D.Email_2 = edtEmail_2->text();
    D.URL = edtURL->text();
    D.Bank.AccountPrefix = edtBankAccountPrefix->text();
    D.Bank.AccountNumber = edtBankAccountNumber->text();
    D.Bank.Code = edtBankCode->text();
    D.Bank.Name = edtBankName->text();
    D.Comment = memComment->toPlainText();
    // Stamped last, on the history that came with the record, and only reached after Validate has
    // passed.
    wcedlg::StampConfirmed(D.History);
}
