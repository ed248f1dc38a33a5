/*
 * Runs a modal dialog over one certificate record and hands the confirmed values back to the
 * caller; nothing here writes the record to its table. Execute takes the caller's record, View
 * reads one by type and identifier, and the form works on its own FRec. DoExecute checks the
 * user's right, lets BeforeExecute fill the controls from FRec and UpdateControls adapt them to
 * FActionType, runs the dialog and passes its result to ExecuteResult, which copies the controls
 * back into FRec. FActionType and FRec must therefore be set before DoExecute. While the dialog is
 * open, OK goes through FormCloseQuery, which compares the input with the still unchanged FRec.
 */
#include "kernel/layers/streets/gui/FrmCertificate.h"

#include "kernel/layers/networks/NetNames.h"
#include "kernel/layers/streets/gui/StnDialogRoutines.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/Resources.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/grffiles/DocumentLinkFile.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

using namespace netnames;

// FormShow and mniDocumentsShowClick share this name, so the item is enabled by the same link
// table that the browser then opens.
const QString DocTableName = CertificateTableName + QStringLiteral("_Doc");

ISysAdminMgrPtr SysAdmin() { return Map ? Map->GetSysAdmin() : nullptr; }

// The server's time when the program has its client, else the local time.
TDateTime StampTime()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->ServerTime() : Now();
}

// An empty text stays empty, "abc" becomes "Abc". FormCloseQuery needs this because the type name
// is the first word of its message about a taken number.
QString Capitalised(const QString& Text) { return Text.left(1).toUpper() + Text.mid(1); }

} // namespace

QString StreetNetDatabase()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltStn) : QString();
}

// Builds the controls once and without data: BeforeExecute fills them later, and UpdateControls
// decides which are visible and editable.
TfrmCertificate::TfrmCertificate(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmCertificate"));
    setWindowTitle(QStringLiteral("Údaje osvědčení"));

    pgcCertificate = new QTabWidget(this);
    pgcCertificate->setObjectName(QStringLiteral("pgcCertificate"));

    // Created without a parent: addTab hands the page to the tab widget, which owns it from then
    // on. The other two pages work the same way.
    sbxCommon = new QWidget;
    sbxCommon->setObjectName(QStringLiteral("sbxCommon"));
    pgcCertificate->addTab(sbxCommon, QStringLiteral("Obecné"));
    edtReferenceNumber = new TcrEdit(sbxCommon);
    edtReferenceNumber->setObjectName(QStringLiteral("edtReferenceNumber"));
    edtReferenceNumber->setMaxLength(40);
    edAuthority = new TcrComboBox(sbxCommon);
    edAuthority->setObjectName(QStringLiteral("edAuthority"));
    edDivision = new TcrComboBox(sbxCommon);
    edDivision->setObjectName(QStringLiteral("edDivision"));
    dedDate = new TcrDateEdit(sbxCommon);
    dedDate->setObjectName(QStringLiteral("dedDate"));
    edtDescription = new TcrEdit(sbxCommon);
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    edtDescription->setMaxLength(100);
    edtPlace = new TcrEdit(sbxCommon);
    edtPlace->setObjectName(QStringLiteral("edtPlace"));
    edtPlace->setMaxLength(100);
    auto* common = new QGridLayout(sbxCommon);
    // The captions arrive as plain char strings with Czech letters, hence fromUtf8; the object
    // names elsewhere are plain ASCII and can go through fromLatin1.
    const auto row = [&](int Row, const char* Caption, QWidget* Control) {
        common->addWidget(Label(QString::fromUtf8(Caption), Control, sbxCommon), Row, 0);
        common->addWidget(Control, Row, 1);
    };
    row(0, "Číslo jednací", edtReferenceNumber);
    row(1, "Vydal", edAuthority);
    row(2, "Odbor", edDivision);
    row(3, "Datum vydání", dedDate);
    row(4, "Popis listiny", edtDescription);
    row(5, "Místo", edtPlace);
    // The empty row 6 takes all spare height, so that the six rows above stay together at the top
    // when the dialog grows.
    common->setRowStretch(6, 1);

    sbxComment = new QWidget;
    sbxComment->setObjectName(QStringLiteral("sbxComment"));
    pgcCertificate->addTab(sbxComment, QStringLiteral("Poznámka"));
    memComment = new TcrMemo(sbxComment);
    memComment->setObjectName(QStringLiteral("memComment"));
    auto* comment = new QVBoxLayout(sbxComment);
    comment->addWidget(memComment);

    sbxHistory = new QWidget;
    sbxHistory->setObjectName(QStringLiteral("sbxHistory"));
    pgcCertificate->addTab(sbxHistory, QStringLiteral("Historie"));
    // The history controls are read-only for every action: BeforeExecute fills them,
    // UpdateControls only shows or hides them, and ExecuteResult never reads them back.
    const auto shown = [this](const char* Name) {
        auto* edit = new TcrEdit(sbxHistory);
        edit->setObjectName(QString::fromLatin1(Name));
        edit->SetReadOnly(true);
        return edit;
    };
    edtUpdateUserName = shown("edtUpdateUserName");
    edtCreationUserName = shown("edtCreationUserName");
    const auto date = [this](const char* Name) {
        auto* edit = new TcrDateEdit(sbxHistory);
        edit->setObjectName(QString::fromLatin1(Name));
        edit->SetReadOnly(true);
        return edit;
    };
    dedUpdateTime = date("dedUpdateTime");
    dedCreationTime = date("dedCreationTime");
    const auto time = [this](const char* Name) {
        auto* edit = new TcrTimeEdit(sbxHistory);
        edit->setObjectName(QString::fromLatin1(Name));
        edit->SetReadOnly(true);
        return edit;
    };
    tedUpdateTime = time("tedUpdateTime");
    tedCreationTime = time("tedCreationTime");
    auto* history = new QGridLayout(sbxHistory);
    lblUpdateUser = Label(QStringLiteral("Změnil"), edtUpdateUserName, sbxHistory);
    lblUpdateTime = Label(QStringLiteral("Datum změny"), dedUpdateTime, sbxHistory);
    lblCreationUser = Label(QStringLiteral("Založil"), edtCreationUserName, sbxHistory);
    lblCreationTime = Label(QStringLiteral("Datum založení"), dedCreationTime, sbxHistory);
    history->addWidget(lblUpdateUser, 0, 0);
    // The user's name spans two columns because the rows below it put a date and a time side by
    // side.
    history->addWidget(edtUpdateUserName, 0, 1, 1, 2);
    history->addWidget(lblUpdateTime, 1, 0);
    history->addWidget(dedUpdateTime, 1, 1);
    history->addWidget(tedUpdateTime, 1, 2);
    history->addWidget(lblCreationUser, 2, 0);
    history->addWidget(edtCreationUserName, 2, 1, 1, 2);
    history->addWidget(lblCreationTime, 3, 0);
    history->addWidget(dedCreationTime, 3, 1);
    history->addWidget(tedCreationTime, 3, 2);
    history->setRowStretch(4, 1);

    tlbTools = new QToolBar(this);
    tlbTools->setObjectName(QStringLiteral("tlbTools"));
    mniDocumentsShow = new QAction(QStringLiteral("Prohlížení dokumentace"), this);
    mniDocumentsShow->setObjectName(QStringLiteral("mniDocumentsShow"));
    mniDocumentsShow->setToolTip(QStringLiteral("Prohlížení dokumentace"));
    tlbTools->addAction(mniDocumentsShow);
    connect(mniDocumentsShow, &QAction::triggered, this, [this] { mniDocumentsShowClick(); });

    sbtClose = new QPushButton(QStringLiteral("Zavřít"), this);
    sbtClose->setObjectName(QStringLiteral("sbtClose"));
    // Hidden until UpdateControls knows the action; it replaces OK and the cancel button when the
    // record is only shown.
    sbtClose->setVisible(false);
    sbtOK = new QPushButton(QStringLiteral("OK"), this);
    sbtOK->setObjectName(QStringLiteral("sbtOK"));
    sbtOK->setDefault(true);
    sbtCancel = new QPushButton(QStringLiteral("Návrat"), this);
    sbtCancel->setObjectName(QStringLiteral("sbtCancel"));
    // Close and cancel reject directly, past FormCloseQuery, so the dialog can be left with
    // incomplete input.
    connect(sbtClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(sbtCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog is accepted only after the checks pass; otherwise it stays open with everything
    // the user has typed.
    connect(sbtOK, &QPushButton::clicked, this, [this] {
        if (FormCloseQuery())
            accept();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(tlbTools);
    buttons->addStretch(1);
    buttons->addWidget(sbtClose);
    buttons->addWidget(sbtOK);
    buttons->addWidget(sbtCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(pgcCertificate, 1);
    main->addLayout(buttons);
}

TfrmCertificate::~TfrmCertificate() = default;

// ---------------------------------------------------------------- class operations

bool TfrmCertificate::Execute(TMaskActionType aActionType, TCertificateRec& aRec)
{
    // The first callback gives the form a copy of the record and the second copies it back, so
    // aRec is written nowhere but in the second one.
    return ExecuteWith<TfrmCertificate>(
        [&](TfrmCertificate& Form) {
            Form.FActionType = aActionType;
            Form.FRec = aRec;
        },
        [&](TfrmCertificate& Form) { aRec = Form.FRec; });
}

void TfrmCertificate::View(TCertificateType aType, uint32_t aId)
{
    try {
        TfrmCertificate form;
        // Makes RightName ask for the right to view and UpdateControls lock the input controls.
        form.FActionType = matShow;
        const QString database = StreetNetDatabase();
        TIdaError error;
        const ICertificateFilePtr file = TCertificateFile::Open(database, CertificateTableName, error);
        if (!file) {
            MessageOpenError(QStringLiteral("číselník ") + CertificateTypeNames(aType), database,
                             CertificateTableName, error);
            return;
        }
        // The record has to be in the form before DoExecute runs, because even the refusal for a
        // missing right names its type and reference number.
        if (!file->RecordRead(aType, aId, form.FRec)) {
            MessageErrorFmt(QStringLiteral("<B>Záznam se nepodařilo přečíst!</B><BR>%s: <I>%s</I><BR>Databáze: "
                                           "<I>%s</I><BR>Soubor: <I>%s</I>"),
                            {QStringLiteral("Id"), QString::number(aId), database, CertificateTableName});
            return;
        }
        // The result is dropped: a certificate that is only shown has nothing to hand back.
        form.DoExecute();
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TfrmCertificate"));
    }
}

// ---------------------------------------------------------------- the run

QString TfrmCertificate::RightName() const
{
    // Editing and creating ask for the same right. An empty result makes DoExecute skip the check,
    // so a new action type runs unchecked until it gets a branch here.
    QString action;
    if (FActionType == matShow)
        action = QStringLiteral("ShowStreetlap");
    else if (FActionType == matEdit || FActionType == matCreate)
        action = QStringLiteral("EditStreetlap");
    else
        return QString();
    return JoinPath({QStringLiteral("Tools"), QStringLiteral("Stn"), action});
}

bool TfrmCertificate::DoExecute()
{
    const QString right = RightName();
    // Without a system administration nobody is logged in whose rights
    // could be asked: the program then runs for one user with all rights.
    const ISysAdminMgrPtr admin = SysAdmin();
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    // The check applies only when the action has a right and a rights manager exists; a refusal
    // ends here, before any control is filled.
    if (!right.isEmpty() && rights && !rights->HasRight(right)) {
        const QString text = FActionType == matShow
                                 ? QStringLiteral("Nemáte právo prohlížet záznam číselníku %s!<BR>Jednací číslo: %s")
                                 : QStringLiteral("Nemáte právo upravovat záznam číselníku %s!<BR>Jednací číslo: %s");
        MessageWarningFmt(text, {CertificateTypeNames(FRec.CertificateType), FRec.ReferenceNumber});
        return false;
    }
    // The order matters: the controls must be filled before the dialog runs, and ExecuteResult
    // reads them after it has closed, while the form still exists.
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TfrmCertificate::BeforeExecute()
{
    TxForm::BeforeExecute();
    // The defaults of a new certificate go into FRec before the controls are filled, so the dialog
    // already shows today's date and the active user. Without a system administration CreationUser
    // keeps the caller's value.
    if (FActionType == matCreate) {
        FRec.Date = Date();
        if (const ISysAdminMgrPtr admin = SysAdmin())
            FRec.History.CreationUser = admin->ActiveUser();
        // Provisional: ExecuteResult replaces it with the time of confirmation.
        FRec.History.CreationTime = StampTime();
    }
    edtReferenceNumber->setText(FRec.ReferenceNumber);
    const std::shared_ptr<ILayerStn> stn = StnLayer();
    // Without the street layer the combo gets an empty list, but still the record's own code;
    // ExecuteResult passes that code to SelectedCode again.
    FillCodeCombo(*edAuthority, stn ? stn->AuthorityList() : QStringList(), FRec.Authority);
    FillCodeCombo(*edDivision, stn ? stn->DivisionList() : QStringList(), FRec.Division);
    edtDescription->setText(FRec.Description);
    edtPlace->setText(FRec.Place);
    dedDate->SetDate(FRec.Date);
    memComment->setPlainText(FRec.Comment);
    edtCreationUserName->setText(StnUserName(FRec.History.CreationUser));
    // A TDateTime counts days and holds the time of day as the fraction: 45000.75 splits into the
    // date 45000 and the time 0.75, which is 18:00.
    dedCreationTime->SetDate(std::floor(FRec.History.CreationTime));
    tedCreationTime->SetTime(FRec.History.CreationTime - std::floor(FRec.History.CreationTime));
    edtUpdateUserName->setText(StnUserName(FRec.History.UpdateUser));
    dedUpdateTime->SetDate(std::floor(FRec.History.UpdateTime));
    tedUpdateTime->SetTime(FRec.History.UpdateTime - std::floor(FRec.History.UpdateTime));
    UpdateControls();
}

// Derives captions, buttons, visibility and read-only state from FActionType and FRec alone, so it
// has to run after both have their final values; BeforeExecute calls it last.
void TfrmCertificate::UpdateControls()
{
    pgcCertificate->setCurrentIndex(0);
    const QString name = CertificateTypeName(FRec.CertificateType);
    switch (FActionType) {
    case matShow:
        setWindowTitle(Format(QStringLiteral("Zobrazení údajů %s"), {name}));
        break;
    case matEdit:
        setWindowTitle(Format(QStringLiteral("Oprava údajů %s"), {name}));
        break;
    case matCreate:
        // The Czech adjective must agree with the noun that follows: "nového" for a decree, "nové"
        // for any other type.
        setWindowTitle(Format(FRec.CertificateType == ctDecree ? QStringLiteral("Založení nového %s")
                                                                  : QStringLiteral("Založení nové %s"),
                                 {name}));
        break;
    default:
        break;
    }
    const bool show = FActionType == matShow;
    sbtClose->setVisible(show);
    sbtOK->setVisible(!show);
    sbtCancel->setVisible(!show);
    const THistoryRec& h = FRec.History;
    // A new certificate gets equal creation and update times from ExecuteResult, so equal times
    // mean it was never changed, as does zero. Created at 45000.5 and updated at 45000.5 hides the
    // change rows; updated at 45001.25 shows them.
    const bool updated = h.UpdateTime != 0 && h.UpdateTime != h.CreationTime;
    if (FActionType == matShow || FActionType == matEdit || FActionType == matCreate) {
        const bool visible = FActionType != matCreate && updated;
        for (QWidget* w : std::initializer_list<QWidget*>{lblUpdateUser, edtUpdateUserName, lblUpdateTime,
                                                          dedUpdateTime, tedUpdateTime})
            w->setVisible(visible);
    }
    // Only the date of creation is shown for a new certificate, since the time is not settled
    // until the user confirms.
    if (FActionType == matCreate)
        tedCreationTime->setVisible(false);
    edtReferenceNumber->SetReadOnly(show);
    edAuthority->SetReadOnly(show);
    edDivision->SetReadOnly(show);
    edtDescription->SetReadOnly(show);
    edtPlace->SetReadOnly(show);
    dedDate->SetReadOnly(show);
    memComment->SetReadOnly(show);
}

void TfrmCertificate::showEvent(QShowEvent* e)
{
    // Runs before the base handler, so that the documents' item has its state by the time the
    // form's own show handling starts.
    FormShow();
    TxForm::showEvent(e);
}

void TfrmCertificate::FormShow()
{
    TIdaError error;
    const IDocumentLinkFilePtr docs =
        TDocumentLinkFile::Open(DocumentSessionName, StreetNetDatabase(), DocTableName, QString(), false, error);
    // If the link table cannot be opened, docs is null and the item is just disabled without a
    // message; the certificate can still be shown or edited.
    mniDocumentsShow->setEnabled(docs && docs->AnyDoc(CertificateDocIdt(FRec.CertificateType, FRec.Id)));
}

void TfrmCertificate::mniDocumentsShowClick()
{
    // Identifier, database and table must stay the same as in FormShow, or the item would be
    // enabled for other documents than the browser lists.
    ExecuteBrwDocumentLink(CertificateDocIdt(FRec.CertificateType, FRec.Id), StreetNetDatabase(), CertificateDocSites,
                           AllDocumentTypes, ltStn, false, QString(), DocTableName);
}

bool TfrmCertificate::Refuse(const QString& Text, QWidget* Control)
{
    // The page is switched before the focus is set, because a control on a hidden page could not
    // take it visibly. The constant false lets a check return this call directly.
    MessageWarning(Text);
    pgcCertificate->setCurrentIndex(0);
    Control->setFocus();
    return false;
}

bool TfrmCertificate::FormCloseQuery()
{
    const QString number = edtReferenceNumber->text();
    if (number.isEmpty())
        return Refuse(QStringLiteral("Číslo jednací musí být vyplněno."), edtReferenceNumber);
    // An edited certificate with an unchanged number skips the lookup, which would find the
    // certificate itself and report its own number as taken. FRec still holds the old number here,
    // since ExecuteResult overwrites it only after the dialog has closed.
    if (FActionType == matCreate || (FActionType == matEdit && number != FRec.ReferenceNumber)) {
        const QString database = StreetNetDatabase();
        TIdaError error;
        const ICertificateFilePtr file = TCertificateFile::Open(database, CertificateTableName, error);
        if (!file) {
            MessageOpenError(QStringLiteral("číselník ") + CertificateTypeNames(FRec.CertificateType), database,
                             CertificateTableName, error);
            return true;
        }
        // The lookup takes type and number together, so the message can name the type that already
        // uses the number.
        if (file->RecordExists(FRec.CertificateType, number)) {
            MessageWarningFmt(
                QStringLiteral("%s se zadaným číslem jednacím již existuje.<BR>Zadejte prosím jiné číslo jednací."),
                {Capitalised(CertificateTypeName(FRec.CertificateType))});
            pgcCertificate->setCurrentIndex(0);
            edtReferenceNumber->setFocus();
            return false;
        }
    }
    // The typed text is checked, not a date value of the control, so that an empty field and an
    // unreadable date get different messages. Blanks alone count as empty.
    const QString date = dedDate->text().trimmed();
    TDateTime value = 0;
    if (date.isEmpty())
        return Refuse(QStringLiteral("Datum vydání musí být vyplněn."), dedDate);
    // The parsed value is needed only for this test; ExecuteResult parses the text again.
    if (!TryStrToDate(date, value))
        return Refuse(QStringLiteral("Datum vydání je neplatný.<BR>Zadejte prosím datum znovu."), dedDate);
    return true;
}

bool TfrmCertificate::ExecuteResult(int ModalResult)
{
    // The base class judges the modal result. If it says no, FRec is left untouched, including its
    // update stamp.
    if (!TxForm::ExecuteResult(ModalResult))
        return false;
    FRec.ReferenceNumber = edtReferenceNumber->text();
    FRec.Authority = SelectedCode(*edAuthority, FRec.Authority);
    FRec.Division = SelectedCode(*edDivision, FRec.Division);
    FRec.Description = edtDescription->text();
    FRec.Place = edtPlace->text();
    TDateTime date = 0;
    // FRec.Date is replaced only by a text that parses; otherwise the earlier date stays.
    if (TryStrToDate(dedDate->text().trimmed(), date))
        FRec.Date = date;
    FRec.Comment = memComment->toPlainText();
    // Each confirmation stamps the record, even when no field was changed. Without a system
    // administration the previous UpdateUser remains, while the time is still set.
    if (const ISysAdminMgrPtr admin = SysAdmin())
        FRec.History.UpdateUser = admin->ActiveUser();
    FRec.History.UpdateTime = StampTime();
    // Both times must be identical, because UpdateControls takes a difference for a later change.
    // A dialog opened at 10:00 and confirmed at 10:07 stores 10:07 twice.
    if (FActionType == matCreate)
        FRec.History.CreationTime = FRec.History.UpdateTime;
    return true;
}
