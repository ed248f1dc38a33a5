/*
 * Shows, edits or creates one reminder in a dialog with three tabs: basic data, comment and
 * history. The record lives in FRec: DoExecute checks the right for the action, BeforeExecute
 * moves FRec into the controls, and ExecuteResult moves the controls back after the dialog is
 * accepted. FActionType has to be set before that, since it decides the right, the buttons and
 * which fields are read-only. Execute works on the caller's record and leaves storing it to the
 * caller, while View reads the record by its Id.
 */
#include "kernel/registers/gui/ReminderDlg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/Resources.h"
#include "kernel/registers/gui/ReminderRoutines.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace reminders;

namespace {

const QString UnexpectedError = QStringLiteral("<B>Neočekávaná chyba v modulu %s!</B><BR>Zpráva : %s");
// The placeholders are filled in order: what was being opened, the database, the file and the
// error text.
const QString OpenErrorText = QStringLiteral(
    "<B>Nepodařilo se otevřít %s ...</B><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I><BR>Popis chyby: <I>%s</I>");
QLabel* Label(const QString& Name, const QString& Caption, QWidget* Parent)
{
    auto* l = new QLabel(Caption, Parent);
    l->setObjectName(Name);
    return l;
}

template <class T>
T* Control(const QString& Name, QWidget* Parent)
{
    auto* c = new T(Parent);
    c->setObjectName(Name);
    return c;
}

// Gives an empty text when there is no map or no user administration, so the history fields are
// then left blank.
QString UserName(uint32_t User)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin ? admin->GetUserName(User) : QString();
}

// Runs Body and reports what it raises as the dialog reports it.
template <class TBody>
bool Guarded(TBody&& Body)
{
    // Handlers are tried from top to bottom: an EMsg shows its own message, the other two put
    // theirs into the general text. After any of them the result is false, the same as for a
    // cancelled dialog, so callers need no error path of their own.
    try {
        return Body();
    } catch (const EMsg& e) {
        e.Show();
    } catch (const Exception& e) {
        MessageErrorFmt(UnexpectedError, {QStringLiteral("TReminderDlg"), e.Message()});
    } catch (const std::exception& e) {
        MessageErrorFmt(UnexpectedError, {QStringLiteral("TReminderDlg"), QString::fromUtf8(e.what())});
    }
    return false;
}

} // namespace

TReminderDlg::TReminderDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("ReminderDlg"));
    setWindowTitle(QStringLiteral("Údaje připomínky"));
    FormStorage.Section = objectName();

    pgcReminder = Control<QTabWidget>(QStringLiteral("pgcReminder"), this);
    // The page is made without a parent because addTab takes it over; the tab widget then owns it
    // and deletes it with the dialog.
    sbxCommon = Control<QWidget>(QStringLiteral("sbxCommon"), nullptr);
    pgcReminder->addTab(sbxCommon, QStringLiteral("Základní"));
    auto* common = new QGridLayout(sbxCommon);
    lblDate = Label(QStringLiteral("lblDate"), QStringLiteral("Datum připomenut í:"), sbxCommon);
    dedDate = Control<TcrDateEdit>(QStringLiteral("dedDate"), sbxCommon);
    lblDate->setBuddy(dedDate);
    lblCislo = Label(QStringLiteral("lblCislo"), QStringLiteral("Obsah :"), sbxCommon);
    edtContent = Control<TcrEdit>(QStringLiteral("edtContent"), sbxCommon);
    edtContent->SetMaxLength(255);
    lblCislo->setBuddy(edtContent);
    common->addWidget(lblDate, 0, 0);
    common->addWidget(dedDate, 0, 1);
    common->addWidget(lblCislo, 1, 0);
    common->addWidget(edtContent, 1, 1);
    common->setRowStretch(2, 1);
    common->setColumnStretch(1, 1);

    sbxComment = Control<QWidget>(QStringLiteral("sbxComment"), nullptr);
    pgcReminder->addTab(sbxComment, QStringLiteral("Poznámka"));
    memComment = Control<TcrMemo>(QStringLiteral("memComment"), sbxComment);
    (new QVBoxLayout(sbxComment))->addWidget(memComment);

    sbxHistory = Control<QWidget>(QStringLiteral("sbxHistory"), nullptr);
    pgcReminder->addTab(sbxHistory, QStringLiteral("Historie"));
    auto* history = new QGridLayout(sbxHistory);
    edtCreationUserName = Control<TcrEdit>(QStringLiteral("edtCreationUserName"), sbxHistory);
    dedCreationTime = Control<TcrDateEdit>(QStringLiteral("dedCreationTime"), sbxHistory);
    tedCreationTime = Control<TcrTimeEdit>(QStringLiteral("tedCreationTime"), sbxHistory);
    lblUpdateUserName = Label(QStringLiteral("lblUpdateUserName"), QStringLiteral("Změnil"), sbxHistory);
    edtUpdateUserName = Control<TcrEdit>(QStringLiteral("edtUpdateUserName"), sbxHistory);
    lblLastUpdate = Label(QStringLiteral("lblLastUpdate"), QStringLiteral("Datum změny"), sbxHistory);
    dedUpdateTime = Control<TcrDateEdit>(QStringLiteral("dedUpdateTime"), sbxHistory);
    tedUpdateTime = Control<TcrTimeEdit>(QStringLiteral("tedUpdateTime"), sbxHistory);
    edtAppName = Control<TcrEdit>(QStringLiteral("edtAppName"), sbxHistory);
    history->addWidget(Label(QStringLiteral("lblCreationUserName"), QStringLiteral("Založil"), sbxHistory), 0, 0);
    history->addWidget(edtCreationUserName, 0, 1, 1, 2);
    history->addWidget(Label(QStringLiteral("lblCreationTime"), QStringLiteral("Datum založení"), sbxHistory), 1, 0);
    history->addWidget(dedCreationTime, 1, 1);
    history->addWidget(tedCreationTime, 1, 2);
    history->addWidget(lblUpdateUserName, 2, 0);
    history->addWidget(edtUpdateUserName, 2, 1, 1, 2);
    history->addWidget(lblLastUpdate, 3, 0);
    history->addWidget(dedUpdateTime, 3, 1);
    history->addWidget(tedUpdateTime, 3, 2);
    history->addWidget(Label(QStringLiteral("lblAppName"), QStringLiteral("Aplikace"), sbxHistory), 4, 0);
    history->addWidget(edtAppName, 4, 1, 1, 2);
    history->setRowStretch(5, 1);
    // The history is for information only, so its fields are read-only in every mode, creating
    // included.
    for (TcrEdit* e : {edtCreationUserName, edtUpdateUserName, edtAppName})
        e->SetReadOnly(true);
    for (TcrDateEdit* e : {dedCreationTime, dedUpdateTime})
        e->SetReadOnly(true);
    for (TcrTimeEdit* e : {tedCreationTime, tedUpdateTime})
        e->setReadOnly(true);

    tlbTools = Control<QToolBar>(QStringLiteral("tlbTools"), this);
    mniDocumentsShow = tlbTools->addAction(QStringLiteral("Prohlížení dokumentace"));
    mniDocumentsShow->setObjectName(QStringLiteral("mniDocumentsShow"));
    mniDocumentsShow->setToolTip(QStringLiteral("Prohlížení dokumentace"));
    // Stays disabled until UpdateDocumentItem has found a document for the record.
    mniDocumentsShow->setEnabled(false);
    sbtClose = new QPushButton(QStringLiteral("Zavřít"), this);
    sbtClose->setObjectName(QStringLiteral("sbtClose"));
    sbtOK = new QPushButton(QStringLiteral("OK"), this);
    sbtOK->setObjectName(QStringLiteral("sbtOK"));
    sbtOK->setDefault(true);
    sbtCancel = new QPushButton(QStringLiteral("Návrat"), this);
    sbtCancel->setObjectName(QStringLiteral("sbtCancel"));
    auto* panel = new QHBoxLayout;
    panel->setObjectName(QStringLiteral("crPanel1"));
    panel->addWidget(tlbTools);
    panel->addStretch(1);
    panel->addWidget(sbtClose);
    panel->addWidget(sbtOK);
    panel->addWidget(sbtCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(pgcReminder, 1);
    main->addLayout(panel);

    // accept() is reached only after the checks pass; otherwise the dialog stays open with the
    // faulty field in focus.
    connect(sbtOK, &QPushButton::clicked, this, [this] {
        if (FormCloseQuery())
            accept();
    });
    connect(sbtCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Close rejects just as Cancel does. It is shown only when viewing, where there is nothing to
    // take over.
    connect(sbtClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(mniDocumentsShow, &QAction::triggered, this, [this] { mniDocumentsShowClick(); });
}

TReminderDlg::~TReminderDlg() = default;

// The first lambda loads the form before it runs, the second hands the edited record back to aRec.
// False can mean cancelled, refused for lack of a right, failed, or merely shown.
bool TReminderDlg::Execute(TMaskActionType aActionType, TReminderRec& aRec)
{
    return Guarded([&] {
        return ExecuteWith<TReminderDlg>(
            [&](TReminderDlg& Form) {
                Form.FRec = aRec;
                Form.FActionType = aActionType;
            },
            [&](TReminderDlg& Form) { aRec = Form.FRec; });
    });
}

void TReminderDlg::View(uint32_t aId)
{
    Guarded([&] {
        TReminderDlg form;
        form.FActionType = matShow;
        TIdaError error;
        const QString db = ReminderDatabaseName();
        const IReminderFilePtr file = TReminderFile::Open(db, ReminderTableName, error, QString());
        // The exception is caught by Guarded around this body, which shows it; the dialog isn't
        // opened.
        if (!file)
            throw EMsg(OpenErrorText, {QStringLiteral("připomínky "), db, ReminderTableName, IdaErrorToStr(error)});
        if (!file->RecordRead(aId, form.FRec)) {
            RecordFailed(RecordReadError, QStringLiteral("Id"), QString::number(aId), file);
            return false;
        }
        return form.DoExecute();
    });
}

bool TReminderDlg::DoExecute()
{
    struct TCheck
    {
        TMaskActionType Type;
        const QString& Right;
        const char* Refusal;
    };
    // Ties each action to its right and its refusal text. The check comes before BeforeExecute, so
    // without the right no data reach the controls.
    static const TCheck checks[] = {
        {matShow, RightView, "Nemáte právo prohlížet záznam připomínek"},
        {matEdit, RightEdit, "Nemáte právo upravovat záznam připomínek"},
        {matCreate, RightEntering, "Nemáte právo zadávání připomínek"},
    };
    for (const TCheck& c : checks)
        if (c.Type == FActionType && !Granted(c.Right)) {
            Warn(QString::fromUtf8(c.Refusal));
            return false;
        }
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TReminderDlg::showUpdateGroup(bool Visible)
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblUpdateUserName, edtUpdateUserName, lblLastUpdate,
                                                      dedUpdateTime, tedUpdateTime})
        w->setVisible(Visible);
}

void TReminderDlg::BeforeExecute()
{
    TxForm::BeforeExecute();
    // A new record gets today's date and the active user as its creator before the controls are
    // filled, so the dialog shows these values at once.
    if (FActionType == matCreate) {
        FRec.Date = Date();
        if (const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr)
            FRec.History.CreationUser = admin->GetActiveUserRec().Common.UserID;
        FRec.History.CreationTime = StampTime();
    }
    dedDate->SetDate(FRec.Date);
    edtContent->setText(FRec.Content);
    memComment->setPlainText(FRec.Comment);
    edtCreationUserName->setText(UserName(FRec.History.CreationUser));
    dedCreationTime->SetDate(DateOf(FRec.History.CreationTime));
    tedCreationTime->SetTime(FRec.History.CreationTime);
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    edtAppName->setText(admin ? admin->GetInfo(uikUser, FRec.History.CreationUser).AppName : QString());
    edtUpdateUserName->setText(UserName(FRec.History.UpdateUser));
    dedUpdateTime->SetDate(DateOf(FRec.History.UpdateTime));
    tedUpdateTime->SetTime(FRec.History.UpdateTime);

    pgcReminder->setCurrentWidget(sbxCommon);
    // Tells whether the record was changed after it was created. ExecuteResult gives a new record
    // the same creation and update time, so such a record counts as unchanged and its update
    // fields stay hidden. An update time of 0 also counts as unchanged.
    const bool changed = FRec.History.UpdateTime != 0 && FRec.History.UpdateTime != FRec.History.CreationTime;
    switch (FActionType) {
    case matShow:
        setWindowTitle(QStringLiteral("Zobrazení údajů připomínky"));
        sbtClose->setVisible(true);
        sbtOK->setVisible(false);
        sbtCancel->setVisible(false);
        showUpdateGroup(changed);
        break;
    case matEdit:
        setWindowTitle(QStringLiteral("Oprava údajů připomínky"));
        sbtClose->setVisible(false);
        showUpdateGroup(changed);
        break;
    case matCreate:
        setWindowTitle(QStringLiteral("Založení nové připomínky"));
        sbtClose->setVisible(false);
        // The creation time is only provisional here, as ExecuteResult stamps it again on OK. The
        // documents item goes too, since documents are found by the Id of a stored reminder.
        tedCreationTime->setVisible(false);
        showUpdateGroup(false);
        mniDocumentsShow->setVisible(false);
        break;
    default:
        sbtClose->setVisible(false);
        break;
    }
    const bool show = FActionType == matShow;
    const bool past = DateOf(FRec.Date) < Date();
    // When editing, a date that has already passed is locked, while today's or a later one can be
    // moved. A new reminder's date is always open. Both sides are compared as whole days, so the
    // hour doesn't matter.
    dedDate->SetReadOnly(show || (FActionType == matEdit && past));
    edtContent->SetReadOnly(show);
    memComment->SetReadOnly(show);
    UpdateDocumentItem();
}

// The file is tested before it is used, and an Id of 0, as in a record not yet stored, never
// enables the item.
void TReminderDlg::UpdateDocumentItem()
{
    const IDocumentLinkFilePtr docs = OpenReminderDocs(true);
    mniDocumentsShow->setEnabled(docs && FRec.Id != 0 && docs->AnyDoc(ReminderDocIdt(FRec.Id)));
}

// The tab is switched before the focus is set, because a field on a hidden page couldn't take it.
// It suits only fields of the basic tab, which is where both checked fields are.
bool TReminderDlg::refuse(QWidget* Field, const QString& Text)
{
    Warn(Text);
    pgcReminder->setCurrentWidget(sbxCommon);
    Field->setFocus();
    return false;
}

bool TReminderDlg::FormCloseQuery()
{
    if (edtContent->text().isEmpty())
        return refuse(edtContent, QStringLiteral("Obsah musí být zadán!"));
    // Validity is tested before the date is read, so the conversion below works only with a date
    // the control accepts.
    if (!dedDate->ValidDate())
        return refuse(dedDate, QStringLiteral("Datum připomenutí je neplatný.<BR>Zadejte prosím datum znovu!"));
    // An empty field becomes 0, so a missing date gets its own message instead of being refused as
    // too early.
    const TDateTime date = dedDate->text().trimmed().isEmpty() ? 0 : dedDate->Date();
    if (date == 0)
        return refuse(dedDate, QStringLiteral("Datum připomenutí musí být vyplněn!"));
    // Compares whole days: today is accepted, yesterday is refused.
    if (DateOf(date) < Date())
        return refuse(dedDate,
                      QStringLiteral("Datum připomenutí nesmí být dřívější než dnešní datum.<BR>Zadejte prosím datum znovu!"));
    return true;
}

bool TReminderDlg::ExecuteResult(int ModalResult)
{
    // Viewing gives false whatever button was used, so FRec isn't changed and the caller takes it
    // that there is nothing to store. A cancelled edit leaves FRec alone in the same way.
    if (!TxForm::ExecuteResult(ModalResult) || FActionType == matShow)
        return false;
    FRec.Date = DateOf(dedDate->Date());
    FRec.Content = edtContent->text();
    FRec.Comment = memComment->toPlainText();
    // Without user administration the previous UpdateUser stays in the record; the time is stamped
    // regardless.
    if (const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr)
        FRec.History.UpdateUser = admin->GetActiveUserRec().Common.UserID;
    FRec.History.UpdateTime = StampTime();
    // Copied from the update time instead of being stamped separately. Two stamps could differ,
    // and BeforeExecute would then show a new reminder as changed.
    if (FActionType == matCreate)
        FRec.History.CreationTime = FRec.History.UpdateTime;
    return true;
}

void TReminderDlg::mniDocumentsShowClick()
{
    // False opens the documents for viewing only; editing them is left to the list.
    ShowReminderDocs(FRec.Id, false);
}
