/*
 * Shows the shared user information as a list and lets the user refresh, exchange and edit its
 * records. Activate opens the table into FUsersInfo and hands the browser a duplicate of its
 * source; until that succeeds there is nothing to select, and inserting returns at once. Insert,
 * edit and delete work through FUsersInfo by kind and identifier and then reread the browser at
 * that key, while refresh, import and export go through the administration manager. UpdateActions
 * follows focus changes and rereads, so that the enabled actions match the rows.
 */
#include "kernel/users/gui/UsersInfoAdminFrame.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/users/gui/UsersAdminPages.h"
#include "kernel/users/gui/UsersBrowsers.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString cFrameSection = QStringLiteral("TUsersInfoAdminFrame");
const QString cFilter = QStringLiteral("Informační soubor uživatelů (*.uif)|*.uif");
const QString cWriteError = QStringLiteral("Chyba při zápisu informačního záznamu!");
// Both fields together identify a record, since the same number may be used under different kinds.
// Reposition passes its values in this order.
const QStringList cKey{QStringLiteral("Kind"), QStringLiteral("ID")};
constexpr int cRowWidth = 120;

// Null without a map, so callers check the result and fall back to a default or stop. The object
// is asked for anew at each use and not kept.
IAscPtr CurrentAsc() { return Map ? Map->GetAsc() : nullptr; }
ISysAdminMgrPtr CurrentAdmin() { return Map ? Map->GetSysAdmin() : nullptr; }

// Keeps the order of UserInfoKindNames, because the insert dialog casts the chosen index straight
// to TUserInfoKind.
QStringList KindNames()
{
    QStringList names;
    for (const QString& n : UserInfoKindNames)
        names << n;
    return names;
}

} // namespace

TUsersInfoAdminFrame::TUsersInfoAdminFrame(QWidget* Owner) : TAdminFrame(Owner)
{
    setObjectName(QStringLiteral("UsersInfoAdminFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    brwUsersInfo = usersadmin::MakeBrowser(
        this, QStringLiteral("brwUsersInfo"),
        [](const IidaDataSourcePtr& Source, const void* Rec, int, const QString& Field) {
            // Asked for at each call, not captured when the frame is built, so that the images
            // follow the user active at that moment; 0 stands for no manager.
            const ISysAdminMgrPtr admin = CurrentAdmin();
            return TbrwUsersInfoDlg::CellImage(Source, Rec, Field, admin ? admin->ActiveUser() : 0);
        });
    layout->addWidget(brwUsersInfo, 1);
    tlbTools = new QToolBar(this);
    tlbTools->setObjectName(QStringLiteral("tlbTools"));
    tlbTools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(tlbTools);

    using usersadmin::MakeAction;
    A_RefreshUserInfo = MakeAction(this, QStringLiteral("A_RefreshUserInfo"), QStringLiteral("Obnovit ..."),
                                   QStringLiteral("Obnovit záznamy podle aktuálního stavu uživatelů, skupin a serveru"),
                                   [this] { A_RefreshUserInfoExecute(); });
    A_ImportUserInfo = MakeAction(this, QStringLiteral("A_ImportUserInfo"), QStringLiteral("Importovat ..."),
                                  QStringLiteral("Importovat záznamy ze souboru  "), [this] { A_ImportUserInfoExecute(); });
    A_ExportUserInfo = MakeAction(this, QStringLiteral("A_ExportUserInfo"), QStringLiteral("Exportovat ..."),
                                  QStringLiteral("Exportování informačních záznamu do souboru"),
                                  [this] { A_ExportUserInfoExecute(); });
    A_InsertUserInfo = MakeAction(this, QStringLiteral("A_InsertUserInfo"), QStringLiteral("Vložit"),
                                  QStringLiteral("Vložit informační záznam"), [this] { A_InsertUserInfoExecute(); });
    A_EditUserInfo = MakeAction(this, QStringLiteral("A_EditUserInfo"), QStringLiteral("Upravit "),
                                QStringLiteral("Upravit informační záznam"), [this] { A_EditUserInfoExecute(); });
    A_DeleteUserInfo = MakeAction(this, QStringLiteral("A_DeleteUserInfo"), QStringLiteral("Smazat "),
                                  QStringLiteral("Vymazat informační záznam"), [this] { A_DeleteUserInfoExecute(); });

    pmnUsersInfoAdmin = new QMenu(this);
    pmnUsersInfoAdmin->setObjectName(QStringLiteral("pmnUsersInfoAdmin"));
    // One list feeds both the toolbar and the menu and so keeps their order the same; a null entry
    // becomes a separator in each.
    const QList<QAction*> order{A_RefreshUserInfo, nullptr, A_InsertUserInfo, A_EditUserInfo, A_DeleteUserInfo,
                                nullptr,           A_ImportUserInfo, A_ExportUserInfo};
    for (QAction* a : order) {
        if (!a) {
            tlbTools->addSeparator();
            pmnUsersInfoAdmin->addSeparator();
            continue;
        }
        tlbTools->addAction(a);
        pmnUsersInfoAdmin->addAction(a);
    }
    brwUsersInfo->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view the requested position is relative to the viewport, so it is mapped
    // from there; mapping from the browser itself would shift the menu by the header and frame.
    connect(brwUsersInfo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& At) { pmnUsersInfoAdmin->popup(brwUsersInfo->viewport()->mapToGlobal(At)); });
    // Goes through the action instead of calling the handler, so a double click does nothing while
    // editing is disabled.
    connect(brwUsersInfo, &QAbstractItemView::doubleClicked, this, [this] { A_EditUserInfo->trigger(); });
    // The previous handler is copied into the lambda before the assignment replaces it, and it
    // runs first. Without the copy the browser's own reaction to a focus change would be lost.
    brwUsersInfo->OnFocusChanged = [this, base = brwUsersInfo->OnFocusChanged](TCustomVirtualStringTree* Sender,
                                                                              PVirtualNode Node, int Column) {
        if (base)
            base(Sender, Node, Column);
        UpdateActions();
    };
    UpdateActions();
}

QString TUsersInfoAdminFrame::Caption() const { return QStringLiteral("Informační soubor"); }

QString TUsersInfoAdminFrame::StatusText() const
{
    const IidaDataSourcePtr source = brwUsersInfo->DataSource();
    return QStringLiteral(" Počet záznamů: ") + QString::number(source ? source->GetRecordCount() : 0);
}

// Without a source it returns false before touching the browser. FUsersInfo has to outlive this
// call because the browser gets only a duplicate, and records are read, written and deleted
// through the file object.
bool TUsersInfoAdminFrame::Activate()
{
    FUsersInfo = TUsersInfoFile::Open(true);
    const IidaDataSourcePtr source = FUsersInfo ? FUsersInfo->GetDataSource() : nullptr;
    if (!source)
        return false;
    // The browser's own cursor: moving in it never moves the table file's.
    brwUsersInfo->Activate(source->Duplicate(), UsersInfoWizards(), true);
    UpdateActions();
    return true;
}

// The actions are updated after the reread, since both the record count and the selection may have
// changed with it.
void TUsersInfoAdminFrame::Update()
{
    brwUsersInfo->RereadRecords();
    UpdateActions();
}

// The state lies in a subsection of its own, "Section\TUsersInfoAdminFrame". SaveConfiguration
// must build the same path, or the saved state would not be found again.
void TUsersInfoAdminFrame::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    usersadmin::LoadBrowserState(brwUsersInfo, Cfg, Section + u'\\' + cFrameSection, QStringLiteral("Name"));
    UpdateActions();
}

void TUsersInfoAdminFrame::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    usersadmin::SaveBrowserState(brwUsersInfo, Cfg, Section + u'\\' + cFrameSection, cKey);
}

// The shortcuts exist only while the page is shown: Insert, Delete and Return are common keys that
// a hidden page must not take from the others. DoOnHide clears the same four, in the reverse order
// towards the base class.
void TUsersInfoAdminFrame::DoOnShow()
{
    TAdminFrame::DoOnShow();
    usersadmin::SetShortcuts({{A_RefreshUserInfo, QKeySequence(Qt::CTRL | Qt::Key_R)},
                              {A_InsertUserInfo, QKeySequence(Qt::Key_Insert)},
                              {A_EditUserInfo, QKeySequence(Qt::Key_Return)},
                              {A_DeleteUserInfo, QKeySequence(Qt::Key_Delete)}},
                             true);
}

void TUsersInfoAdminFrame::DoOnHide()
{
    usersadmin::SetShortcuts({{A_RefreshUserInfo, {}}, {A_InsertUserInfo, {}}, {A_EditUserInfo, {}},
                              {A_DeleteUserInfo, {}}},
                             false);
    TAdminFrame::DoOnHide();
}

// Export needs at least one record, edit and delete need a selected one. The other actions stay
// enabled and check in their handlers what they need. The source may be null here, as the
// constructor calls this before Activate.
void TUsersInfoAdminFrame::UpdateActions()
{
    const IidaDataSourcePtr source = brwUsersInfo->DataSource();
    const bool selected = brwUsersInfo->IsSelected();
    A_ExportUserInfo->setEnabled(source && source->GetRecordCount() > 0);
    A_EditUserInfo->setEnabled(selected);
    A_DeleteUserInfo->setEnabled(selected);
}

// Takes only the key from the browser's row and reads the record itself from the file by it.
// Callers thus edit the stored record with all its fields, not just those the list shows.
bool TUsersInfoAdminFrame::SelectedRec(TUserInfoRec& Rec)
{
    const IidaDataSourcePtr source = brwUsersInfo->DataSource();
    if (!source || !FUsersInfo)
        return false;
    TidaRecordBuffer rec(source);
    if (!brwUsersInfo->GetSelected(rec.Data()))
        return false;
    const auto kind = TUserInfoKind(source->GetTrueValue(rec.Data(), QStringLiteral("Kind")).toInt());
    const uint32_t id = source->GetTrueValue(rec.Data(), QStringLiteral("ID")).toUInt();
    return FUsersInfo->RecordRead(kind, id, Rec);
}

// The kind goes in as a plain int to be compared with the field's value. The actions are updated
// because the reread may leave another row, or none, selected.
void TUsersInfoAdminFrame::Reposition(TUserInfoKind Kind, uint32_t ID)
{
    usersadmin::RereadAt(brwUsersInfo, cKey, {int(Kind), QVariant::fromValue(ID)});
    UpdateActions();
}

// Without a manager nothing is uploaded, but the list is still reread.
void TUsersInfoAdminFrame::A_RefreshUserInfoExecute()
{
    if (const ISysAdminMgrPtr admin = CurrentAdmin())
        admin->UploadInfo();
    Update();
}

void TUsersInfoAdminFrame::A_ExportUserInfoExecute()
{
    TAplikRes* res = AplikRes();
    const ISysAdminMgrPtr admin = CurrentAdmin();
    // Checked before the dialog opens, so that nobody is asked for a file name that could not be
    // used.
    if (!res || !admin)
        return;
    // The dialog belongs to the resource module and is not created here, so the extension, filter,
    // options and name are all set before each run.
    TFileDialog* dialog = res->SaveDialog();
    dialog->SetDefaultExt(QStringLiteral(".uif"));
    dialog->SetFilter(cFilter);
    dialog->SetOptions(TOpenOptions{ofOverwritePrompt});
    const IAscPtr asc = CurrentAsc();
    dialog->SetFileName((asc ? asc->GetAppName() : QStringLiteral("UsersInfo")) + QStringLiteral(".uif"));
    if (!dialog->Execute())
        return;
    if (admin->ExportInfoFile(dialog->FileName()))
        MessageInfo(QStringLiteral("Export uživatelů úspěšně dokončen."));
    else
        MessageError(QStringLiteral("Chyba při exportu uživatelů!"));
}

void TUsersInfoAdminFrame::A_ImportUserInfoExecute()
{
    TAplikRes* res = AplikRes();
    const ISysAdminMgrPtr admin = CurrentAdmin();
    if (!res || !admin)
        return;
    TFileDialog* dialog = res->OpenDialog();
    dialog->SetDefaultExt(QStringLiteral(".uif"));
    dialog->SetFilter(cFilter);
    dialog->SetOptions(TOpenOptions{ofFileMustExist});
    // Clears any name left in the dialog by an earlier use.
    dialog->SetFileName(QString());
    if (!dialog->Execute())
        return;
    if (admin->ImportInfoFile(dialog->FileName())) {
        // Rereads before the message, so the list behind it already shows the imported records.
        Update();
        MessageInfo(QStringLiteral("Import souboru uživatelů úspěšně dokončen."));
    } else {
        MessageError(QStringLiteral("Nepodařilo se importovat soubor uživatelů!"));
    }
}

void TUsersInfoAdminFrame::A_InsertUserInfoExecute()
{
    if (!FUsersInfo)
        return;
    int32_t kind = uikUser;
    uint32_t id = 0;
    QString name, description;
    {
        TInputEditDlg dlg;
        // The dialog edits the local variables; a cancelled one returns before any record is
        // built.
        dlg.AddCombo(QStringLiteral("Druh"), cRowWidth, kind, KindNames(), 0);
        dlg.AddCardinal(QStringLiteral("Číslo"), cRowWidth, id, 0, UINT32_MAX, 1, QString(), ipRequired);
        dlg.AddString(QStringLiteral("Jméno"), cRowWidth, name, 0, ipRequired);
        dlg.AddString(QStringLiteral("Popis"), cRowWidth, description, 0, 0);
        if (!dlg.Execute(QStringLiteral("Nový informační záznam")))
            return;
    }
    const IAscPtr asc = CurrentAsc();
    TUserInfoRec rec;
    // Keeps the index within the known kinds before the cast: -1 would become 0, and anything
    // above uikOperator becomes uikOperator.
    rec.Kind = TUserInfoKind(qBound(0, kind, int(uikOperator)));
    rec.ID = id;
    rec.Name = name;
    rec.Description = description;
    // A new record starts with equal times, taken from the server when there is a connection and
    // from the local clock otherwise.
    rec.CreateTime = rec.UpdateTime = asc ? asc->ServerTime() : Now();
    rec.AppName = asc ? asc->GetAppName() : QString();
    // RecordWrite also stores edited records over existing ones, so without this check an insert
    // with a used key would overwrite that record. The list moves to the existing record instead.
    if (FUsersInfo->RecordExists(rec.Kind, rec.ID)) {
        MessageWarningFmt(QStringLiteral("Informační záznam už existuje!"), {});
        Reposition(rec.Kind, rec.ID);
        return;
    }
    if (FUsersInfo->RecordWrite(rec))
        Reposition(rec.Kind, rec.ID);
    else
        MessageError(cWriteError);
}

void TUsersInfoAdminFrame::A_EditUserInfoExecute()
{
    TUserInfoRec rec;
    if (!SelectedRec(rec))
        return;
    int32_t kind = rec.Kind;
    uint32_t id = rec.ID;
    QString name = rec.Name, description = rec.Description;
    {
        TInputEditDlg dlg;
        // Kind and number are read-only because they are the key: with a changed key the write
        // would go to another record and leave the old one behind.
        dlg.AddCombo(QStringLiteral("Druh"), cRowWidth, kind, KindNames(), ipReadOnly);
        dlg.AddCardinal(QStringLiteral("Číslo"), cRowWidth, id, 0, UINT32_MAX, 1, QString(), ipReadOnly);
        dlg.AddString(QStringLiteral("Jméno"), cRowWidth, name, 0, ipRequired);
        dlg.AddString(QStringLiteral("Popis"), cRowWidth, description, 0, 0);
        if (!dlg.Execute(QStringLiteral("Upravit informační záznam")))
            return;
    }
    const IAscPtr asc = CurrentAsc();
    rec.Name = name;
    rec.Description = description;
    // CreateTime keeps the value read from the file; only the update time moves. The server, owner
    // and application are stamped again from the current connection.
    rec.UpdateTime = asc ? asc->ServerTime() : Now();
    rec.Server = asc ? asc->ServerId() : 0;
    // An owner is nobody's: its own record never names one.
    rec.Owner = rec.Kind == uikOwner ? 0 : (asc ? asc->GetAppOwner() : 0);
    // Only users and groups carry the application's name; for the other kinds it is emptied, even
    // if the record read had one.
    rec.AppName = rec.Kind == uikUser || rec.Kind == uikGroup ? (asc ? asc->GetAppName() : QString()) : QString();
    if (FUsersInfo->RecordWrite(rec))
        Reposition(rec.Kind, rec.ID);
    else
        MessageError(cWriteError);
}

QString TUsersInfoAdminFrame::DeleteQuestion(const TUserInfoRec& Rec)
{
    // The kind comes from stored data and indexes an array, so it is clamped first; an unknown
    // kind is shown under the nearest known name.
    const int kind = qBound(0, int(Rec.Kind), int(uikOperator));
    return QStringLiteral("Skutečne odebrat informační záznam:<br>") + UserInfoKindNames[size_t(kind)] +
           QStringLiteral(" č. ") + FloatToStrGrouped(0, false, double(Rec.ID)) + QStringLiteral(" - ") + Rec.Name;
}

void TUsersInfoAdminFrame::A_DeleteUserInfoExecute()
{
    TUserInfoRec rec;
    if (!SelectedRec(rec))
        return;
    if (!MessageQuestion(DeleteQuestion(rec)))
        return;
    if (!FUsersInfo->RecordDelete(rec.Kind, rec.ID))
        MessageError(QStringLiteral("Chyba při mazání informačního záznamu"));
    // Runs after a failed delete as well, so the list shows what the table really holds.
    Reposition(rec.Kind, rec.ID);
}
