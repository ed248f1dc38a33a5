/*
 * Shows, creates or edits one legislative document record. Execute copies the caller's record, the
 * action and the table name into the form; BeforeExecute fills the controls from D, and OK runs
 * Validate and then StoreValues, which moves the controls back into D. The dialog does not save
 * the record: the caller gets D back and writes it. The table is opened through db() on first
 * need, for proposing numbers and finding duplicates. The identifier field also governs the
 * document buttons, which follow each change of its text.
 */
#include "kernel/registers/gui/WCELegislativeDlg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/browsers/gui/CompanyFormParts.h"
#include "kernel/browsers/gui/CrCodeBook.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace companyform;

TWCELegislativeDlg::TWCELegislativeDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("WCELegislativeDlg"));
    setWindowTitle(QStringLiteral("Legislativní dokument pro provozní a kapitálové události"));
    // Takes the object name, so it must come after setObjectName; before that the section would be
    // empty.
    FormStorage.Section = objectName();
    pcPages = new QTabWidget(this);
    pcPages->setObjectName(QStringLiteral("pcPages"));
    tsMain = new QWidget;
    tsMain->setObjectName(QStringLiteral("tsMain"));
    pcPages->addTab(tsMain, QStringLiteral("Hlavní"));
    auto* grid = new QGridLayout(tsMain);

    edCislo = new TcrNumericEdit(tsMain);
    edCislo->setObjectName(QStringLiteral("edCislo"));
    edCislo->SetNumberType(ntInt64);
    edCislo->SetMinValue(0);
    // The largest int32_t, which has exactly the 10 digits allowed below. The field itself works
    // in 64 bits, and identifier() relies on this range when it narrows the value.
    edCislo->SetMaxValue(qint64(2147483647));
    edCislo->SetMaxLength(10);
    LastNumBtn = SelectionButton(QStringLiteral("LastNumBtn"), tsMain);
    LastNumBtn->setToolTip(QStringLiteral("Vyhledání posledního volného čísla identifikátoru"));
    FirstFreeNumBtn = SelectionButton(QStringLiteral("FirstFreeNumBtn"), tsMain);
    FirstFreeNumBtn->setToolTip(QStringLiteral("Vyhledání prvního volného čísla identifikátoru\n( Provádí postupné "
                                               "vyhledávání od zadaného \nčísla včetně )"));
    UniqNumBtn = SelectionButton(QStringLiteral("UniqNumBtn"), tsMain);
    UniqNumBtn->setToolTip(QStringLiteral("Generování unikátního čísla identifikátoru"));
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(edCislo, 1);
    idRow->addWidget(LastNumBtn);
    idRow->addWidget(FirstFreeNumBtn);
    idRow->addWidget(UniqNumBtn);
    AddLabel(grid, QStringLiteral("Identifikátor : "), 0, 0, edCislo);
    grid->addLayout(idRow, 0, 1);
    edSpecif = new TcrEdit(tsMain);
    edSpecif->setObjectName(QStringLiteral("edSpecif"));
    edSpecif->SetMaxLength(30);
    AddLabel(grid, QStringLiteral("Specifikace : "), 1, 0, edSpecif);
    grid->addWidget(edSpecif, 1, 1);
    cisTyp = new TcrCodeBook(tsMain);
    cisTyp->setObjectName(QStringLiteral("cisTyp"));
    cisTyp->SetCodeBookName(WCELegislativeTypeCodeBook);
    cisTyp->setToolTip(
        QStringLiteral("Chyba: není zadáno propojení s databází číselníku - obraťte se na programátora!"));
    AddLabel(grid, QStringLiteral("Typ : "), 2, 0, cisTyp);
    grid->addWidget(cisTyp, 2, 1);
    dtDatumZpracovani = new TcrDateEdit(tsMain);
    dtDatumZpracovani->setObjectName(QStringLiteral("dtDatumZpracovani"));
    AddLabel(grid, QStringLiteral("Datum zpracování : "), 3, 0, dtDatumZpracovani);
    grid->addWidget(dtDatumZpracovani, 3, 1);
    gbFirma = new wcedlg::TFirmGroup(tsMain);
    grid->addWidget(gbFirma, 4, 0, 1, 2);
    // Row 5 holds nothing; it takes the spare height so that the fields stay together at the top.
    grid->setRowStretch(5, 1);

    // The comment and history pages are added after tsMain, which keeps the main page the first
    // tab.
    memComment = wcedlg::AddCommentPage(pcPages, tsComment);
    History = wcedlg::AddHistoryPage(pcPages);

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
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(DocumentsShowBtn);
    bottom->addWidget(DocumentsEditBtn);
    bottom->addStretch(1);
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    auto* main = new QVBoxLayout(this);
    main->addWidget(pcPages, 1);
    main->addLayout(bottom);

    // The order is essential: a refused check leaves the dialog open with D untouched, and
    // accept() comes after D has received the values, because Execute copies D to the caller.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (!Validate())
            return;
        StoreValues();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the document buttons have been created, since the handler uses them.
    connect(edCislo, &QLineEdit::textChanged, this, [this] { UpdateDocButtons(); });
    connect(LastNumBtn, &QToolButton::clicked, this, [this] { LastNumClick(); });
    connect(FirstFreeNumBtn, &QToolButton::clicked, this, [this] { FirstFreeNumClick(); });
    connect(UniqNumBtn, &QToolButton::clicked, this, [this] { UniqNumClick(); });
    connect(DocumentsShowBtn, &QPushButton::clicked, this, [this] { DocumentsShowClick(); });
    connect(DocumentsEditBtn, &QPushButton::clicked, this, [this] { DocumentsEditClick(); });
}

TWCELegislativeDlg::~TWCELegislativeDlg() = default;

bool TWCELegislativeDlg::Execute(TWCELegislativeRec& Rec, TWCEMaskActionType aAction, const QString& aLegName)
{
    return ExecuteWith<TWCELegislativeDlg>(
        [&](TWCELegislativeDlg& Form) {
            Form.D = Rec;
            Form.FAction = aAction;
            // An empty name means the standard table. FLegName also gives the documents' table its
            // name, so it has to be set before any button can be used.
            Form.FLegName = aLegName.isEmpty() ? WCELegislativeTableName : aLegName;
        },
        [&](TWCELegislativeDlg& Form) { Rec = Form.D; });
}

bool TWCELegislativeDlg::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

bool TWCELegislativeDlg::ExecuteResult(int ModalResult)
{
    // In show mode the result is false whichever button closed the dialog, so viewing a record
    // never counts as a confirmed change.
    return FAction != wcematShow && TxForm::ExecuteResult(ModalResult);
}

void TWCELegislativeDlg::BeforeExecute()
{
    TxForm::BeforeExecute();
    fill();
}

QString TWCELegislativeDlg::applicationDatabase() const
{
    // Without a map or its service the name is empty, and db() and the document calls then receive
    // that empty name.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltGrf) : QString();
}

IWCELegislativeFilePtr TWCELegislativeDlg::db()
{
    // The opened file is kept in DB for the life of the dialog. After a failed open DB stays null
    // and the next call tries again, so callers must test the result each time; the error is not
    // shown here.
    if (!DB) {
        TIdaError error;
        DB = TWCELegislativeFile::Open(IdaTableChecks(), applicationDatabase(), FLegName, QString(), error);
    }
    return DB;
}

int32_t TWCELegislativeDlg::identifier() const
{
    // Lossless for the range set in the constructor, 0 to 2147483647. Zero stands for "not
    // entered" in Validate and UpdateDocButtons.
    return int32_t(edCislo->Value().toLongLong());
}

void TWCELegislativeDlg::fill()
{
    // Kept so that Validate can tell a changed specification from the stored one; D itself is
    // overwritten by StoreValues.
    FOriginal = D;
    pcPages->setCurrentWidget(tsMain);
    edCislo->SetValue(qint64(D.Id));
    edSpecif->setText(D.Specif);
    cisTyp->SetCode(D.Typ);
    dtDatumZpracovani->SetDate(D.Datum);
    gbFirma->ShowFirm(D.Firm);
    History.Fill(D.History);
    memComment->setPlainText(D.Comment);
    const bool create = FAction == wcematCreate;
    const bool show = FAction == wcematShow;
    // An existing record keeps its number: the field can be typed into during creation alone, and
    // the buttons that propose numbers are hidden otherwise.
    edCislo->SetReadOnly(!create);
    LastNumBtn->setVisible(create);
    UniqNumBtn->setVisible(create);
    // Searching for a gap is offered just where wcedlg::LocalNumbering allows it for this database
    // and table, in addition to the create mode.
    FirstFreeNumBtn->setVisible(create && wcedlg::LocalNumbering(applicationDatabase(), FLegName));
    gbFirma->SetReadOnly(show);
    if (show) {
        wcedlg::SetReadOnly({edSpecif, cisTyp, dtDatumZpracovani, memComment});
        wcedlg::ShowModeButtons(OKBtn, CancelBtn);
    }
    DocumentsEditBtn->setVisible(FAction == wcematEdit);
    // Needed although changing edCislo also triggers it: when the value set above leaves the text
    // as it was, textChanged is not emitted and the buttons would keep their earlier state.
    UpdateDocButtons();
}

void TWCELegislativeDlg::UpdateDocButtons()
{
    const int32_t id = identifier();
    // Documents are attached by identifier, so 0 has none to show. While creating, typing 15 makes
    // the show button appear and clearing the field hides it again; editing documents stays
    // reserved for the edit mode, when the record already exists.
    DocumentsShowBtn->setVisible(id != 0);
    DocumentsEditBtn->setEnabled(id != 0 && FAction == wcematEdit);
}

void TWCELegislativeDlg::LastNumClick()
{
    const IWCELegislativeFilePtr file = db();
    if (!file)
        return;
    int32_t id = 0;
    QString log;
    // On failure the number already in the field is left alone and the reason is shown. A proposed
    // number is not reserved; Validate tests it again on OK.
    if (file->UniqueId(id, log))
        edCislo->SetValue(qint64(id));
    else
        MessageWarningFmt(QStringLiteral("%s"), {log});
}

void TWCELegislativeDlg::FirstFreeNumClick()
{
    // The search starts from the number now in the field and includes it, so the user can steer it
    // by typing a starting value first. If the table cannot be opened, the click does nothing.
    if (const IWCELegislativeFilePtr file = db())
        edCislo->SetValue(qint64(file->FirstFreeNum(identifier())));
}

void TWCELegislativeDlg::UniqNumClick()
{
    // Needs no table, unlike the two other buttons. Whether the number is taken comes out in
    // Validate.
    edCislo->SetValue(qint64(wcedlg::ClockNumber()));
}

void TWCELegislativeDlg::DocumentsShowClick()
{
    wcedlg::RecordDocuments(identifier(), applicationDatabase(), FLegName + QStringLiteral("_DC"), false, QString());
}

void TWCELegislativeDlg::DocumentsEditClick()
{
    // The flag true asks for editing, and the text after it names the activity; the show variant
    // passes false and an empty text.
    wcedlg::RecordDocuments(identifier(), applicationDatabase(), FLegName + QStringLiteral("_DC"), true,
                            QStringLiteral("editace dokumentace legislativních dokumentů PKU"));
    UpdateDocButtons();
}

// Returns false in every case, so that Validate can show the message and fail in one statement.
// The main page is brought forward before the focus is set, because the user may have pressed OK
// on another tab, where the field is out of sight. It therefore suits fields of tsMain alone.
bool TWCELegislativeDlg::refuse(QWidget* Field, const QString& Text)
{
    MessageWarningFmt(QStringLiteral("%s"), {Text});
    pcPages->setCurrentWidget(tsMain);
    Field->setFocus();
    return false;
}

bool TWCELegislativeDlg::Validate()
{
    const int32_t id = identifier();
    if (id == 0)
        return refuse(edCislo, QStringLiteral("Není zadán identifikátor !"));
    // Trimmed before the test, so a specification made of spaces counts as empty. StoreValues
    // trims the same way, which keeps the checked and the stored text equal.
    const QString specif = edSpecif->text().trimmed();
    if (specif.isEmpty())
        return refuse(edSpecif, QStringLiteral("Specifikace musí být zadána"));
    // A missing firm is a question and not a refusal: the user may confirm and go on to the
    // remaining checks. Declining leads back to the firm's field.
    if (gbFirma->Firm() == 0) {
        const QString question = QStringLiteral("Není vybrána firma !\rPožadujete přesto záznam uložit ?");
        if (!MessageQuestionFmt(QStringLiteral("%s"), {question})) {
            pcPages->setCurrentWidget(tsMain);
            gbFirma->cbIdentFirmy->setFocus();
            return false;
        }
    }
    const IWCELegislativeFilePtr file = db();
    if (!file)
        return true;
    // A new record must have both a free number and a free specification. The number is tested
    // first, so when both clash the user is sent to the identifier.
    if (FAction == wcematCreate) {
        if (file->ExistId(id))
            return refuse(edCislo, QStringLiteral("Záznam se zadaným identifikátorem již existuje !"));
        if (file->ExistSpecif(specif))
            return refuse(edSpecif, QStringLiteral("Záznam se zadanou specifikací již existuje !"));
    } else if (FAction == wcematEdit && specif.compare(FOriginal.Specif, Qt::CaseInsensitive) != 0 &&
               file->ExistSpecif(specif)) {
        return refuse(edSpecif, QStringLiteral("Záznam se zadanou specifikací již existuje !"));
    }
    return true;
}

// Runs after a successful Validate and relies on its checks. Fields of D without a control here
// keep the values they came with.
void TWCELegislativeDlg::StoreValues()
{
    D.Id = identifier();
    D.Specif = edSpecif->text().trimmed();
    D.Firm = gbFirma->Firm();
    D.Typ = int32_t(cisTyp->Code());
    D.Datum = dtDatumZpracovani->Date();
    D.Comment = memComment->toPlainText();
    // The history is stamped on confirmation alone, so cancelling or viewing leaves it as it was.
    wcedlg::StampConfirmed(D.History);
}
