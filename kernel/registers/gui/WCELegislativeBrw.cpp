/*
 * Lists one table of legislative documents, or offers it as a picker, and runs the commands on the
 * selected row. The static entry points that open a window build the form, open the table into FDb
 * through Prepare and then run the browser; FormShow already uses FDb, so Prepare must have
 * succeeded by then. FEdit and FInsert decide, through Changing(), whether records may be changed.
 * A command reads its row through SelectedDoc, passes the record to TWCELegislativeDlg, writes the
 * confirmed values through FDb itself and brings the grid up to date with RereadAt.
 */
#include "kernel/registers/gui/WCELegislativeBrw.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/browsers/gui/DocumentsColumn.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/documents/browsers/BrwDocumentLink.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/registers/gui/WCEDlgParts.h"
#include "kernel/registers/gui/WCELegislativeDlg.h"

#include <QScopeGuard>
#include <QToolBar>

using namespace wcedlg;

namespace {

const QString Caption = QStringLiteral("Seznam legislativních dokumentů PKU");

// The trailing space matters: the deletion check appends the lock manager's message directly, so
// record 12 gives "Záznam leg. dokumentu PKU 12 " followed by that message.
QString LockText(int32_t Id)
{
    return QStringLiteral("Záznam leg. dokumentu PKU ") + QString::number(Id) + u' ';
}

} // namespace

TWCELegislativeBrw::TWCELegislativeBrw(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("WCELegislativeBrw"));
    // Ties a button's name and hint to the method its click runs. The buttons are added in the
    // order of the calls below, so moving a line moves the button on the toolbar.
    const auto item = [this](const char* Name, const char* Hint, void (TWCELegislativeBrw::*Click)()) {
        return AddToolItem(Toolbar, this, Name, Hint, [this, Click] { (this->*Click)(); });
    };
    Toolbar->addSeparator();
    ShowBtn = item("ShowBtn", "Prohlížení záznamu", &TWCELegislativeBrw::ShowBtnClick);
    InsertBtn = item("InsertBtn", "Nový záznam", &TWCELegislativeBrw::InsertBtnClick);
    EditBtn = item("EditBtn", "Editace záznamu", &TWCELegislativeBrw::EditBtnClick);
    DeleteBtn = item("DeleteBtn", "Vymazání záznamu", &TWCELegislativeBrw::DeleteBtnClick);
    Toolbar->addSeparator();
    ShowDocBtn = item("ShowDocBtn", "Prohlížení dokumentace", &TWCELegislativeBrw::ShowDocBtnClick);
    EditDocBtn = item("EditDocBtn", "Editace dokumentace", &TWCELegislativeBrw::EditDocBtnClick);
    ShowDocumentsPictures(*IdaBrowser);
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, [this] { GridDoubleClick(); });
}

TWCELegislativeBrw::~TWCELegislativeBrw() = default;

// ---------------------------------------------------------------- class operations

bool TWCELegislativeBrw::Prepare(TidaTableOpenOptions Options, const QString& DatabaseName, const QString& TableName,
                                 const QString& Password, bool CheckRight)
{
    // CheckRight is false for the overloads that are given their own database and table; there the
    // View right is not asked for.
    if (CheckRight && !HasRight("View")) {
        MessageInfo(QStringLiteral("Nemáte právo prohlížet provozní a kapitálové události"));
        return false;
    }
    TIdaError error;
    // A failed open leaves FDb null and is reported here, so the callers just return false without
    // a message of their own.
    FDb = TWCELegislativeFile::Open(Options, DatabaseName, TableName, Password, error);
    if (!FDb) {
        MessageOpenError(QStringLiteral("databáze legislativních dokumentů PKU"), DatabaseName, TableName, error);
        return false;
    }
    return true;
}

void TWCELegislativeBrw::Execute(bool Edit)
{
    Guarded(
        "TWCELegislativeBrw",
        [&] {
            TWCELegislativeBrw form;
            // This entry point alone asks for the table to be created or restructured on opening;
            // the pickers, Show and Find pass no such options.
            if (!form.Prepare(IdaTableChecks({ooCanCreate, ooCanRestructure}), ApplicationDatabase(),
                              WCELegislativeTableName, QString(), true))
                return false;
            // Both flags follow Edit. With false the command buttons stay visible, since this is
            // not the picker, but UpdateControls disables them because Changing() is false.
            form.FEdit = Edit;
            form.FInsert = Edit;
            const IidaDataSourcePtr source = form.FDb->GetDataSource();
            // The source is handled as an interface, so the primary index is activated just when
            // it really is a table. This comes before Duplicate() below, which hands the browser a
            // second source.
            if (const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(source))
                table->ActivatePrimaryIndex();
            form.InternalExecute(source->Duplicate(), WCELegislativeWizards(), QStringLiteral("WCELegislative"),
                                 QStringLiteral("WCELegislative"), Caption);
            return true;
        },
        false);
}

bool TWCELegislativeBrw::Vyber(int32_t& Id, bool aInsert)
{
    return Guarded(
        "TWCELegislativeBrw",
        [&] {
            TWCELegislativeBrw form;
            if (!form.Prepare(IdaTableChecks(), ApplicationDatabase(), WCELegislativeTableName, QString(), true))
                return false;
            // FEdit stays false even when commands are wanted: aInsert alone makes Changing()
            // true, and that admits creating, editing and deleting alike. A double click in the
            // picker still chooses the row, because GridDoubleClick tests select mode first.
            form.FEdit = false;
            form.FInsert = aInsert;
            const IidaDataSourcePtr source = form.FDb->GetDataSource();
            if (const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(source))
                table->ActivatePrimaryIndex();
            // The buffer works both ways. It goes in holding the caller's Id as the starting row
            // and comes back holding the chosen one. When the picker is cancelled the function
            // returns before Id is assigned, so the caller's value stays as it was.
            TidaRecordBuffer rec(source);
            source->SetValue(rec.Data(), QStringLiteral("Id"), Id);
            if (!form.InternalSelect(source, WCELegislativeWizards(), QStringLiteral("WCELegislative"),
                                     QStringLiteral("VWCELegislative"),
                                     QStringLiteral("Volba legislativního dokumentu PKU"), rec.Data()))
                return false;
            Id = source->GetTrueValue(rec.Data(), QStringLiteral("Id")).toInt();
            return true;
        },
        false);
}

// FEdit and FInsert keep their initial false here, so in select mode the insert, edit, delete and
// document editing buttons are all hidden. Id is changed on a confirmed choice alone, as in the
// other overload.
bool TWCELegislativeBrw::Vyber(const QString& DatabaseName, const QString& TableName, int32_t& Id,
                               const QString& Password)
{
    return Guarded(
        "TWCELegislativeBrw",
        [&] {
            TWCELegislativeBrw form;
            if (!form.Prepare(IdaTableChecks(), DatabaseName, TableName, Password, false))
                return false;
            const IidaDataSourcePtr source = form.FDb->GetDataSource();
            TidaRecordBuffer rec(source);
            source->SetValue(rec.Data(), QStringLiteral("Id"), Id);
            if (!form.InternalSelect(source, WCELegislativeWizards(), QStringLiteral("WCELegislative"),
                                     QStringLiteral("VWCELegislative"),
                                     QStringLiteral("Volba legislativního dokumentu PKU"), rec.Data()))
                return false;
            Id = source->GetTrueValue(rec.Data(), QStringLiteral("Id")).toInt();
            return true;
        },
        false);
}

void TWCELegislativeBrw::Show(const QString& DatabaseName, const QString& TableName, const QString& Password)
{
    Guarded(
        "TWCELegislativeBrw",
        [&] {
            TWCELegislativeBrw form;
            if (!form.Prepare(IdaTableChecks(), DatabaseName, TableName, Password, false))
                return false;
            const IidaDataSourcePtr source = form.FDb->GetDataSource();
            // With neither flag set, a double click in this list opens the record for viewing.
            form.InternalExecute(source->Duplicate(), WCELegislativeWizards(), QStringLiteral("WCELegislative"),
                                 QStringLiteral("WCELegislative"), Caption);
            return true;
        },
        false);
}

bool TWCELegislativeBrw::Find(int32_t Id, TWCELegislativeRec& Rec, bool WithBlobs)
{
    return Find(ApplicationDatabase(), WCELegislativeTableName, QString(), Id, Rec, WithBlobs);
}

bool TWCELegislativeBrw::Find(const QString& DatabaseName, const QString& TableName, const QString& Password,
                              int32_t Id, TWCELegislativeRec& Rec, bool WithBlobs)
{
    TIdaError error;
    // Opens the table anew for this one read, independently of any browser. A table that cannot be
    // opened and a record that is not found both give false; the open error is not shown, so a
    // caller that needs a message must supply it.
    const IWCELegislativeFilePtr file =
        TWCELegislativeFile::Open(IdaTableChecks(), DatabaseName, TableName, Password, error);
    return file && file->ReadRec(Id, Rec, WithBlobs);
}

void TWCELegislativeBrw::View(int32_t Id)
{
    View(ApplicationDatabase(), QString(), WCELegislativeTableName, Id);
}

// The password comes before the table name here, while Find takes the table name first. All are
// QStrings, so the compiler will not notice a swap; the call below reorders them. If the record is
// not found, nothing is shown.
void TWCELegislativeBrw::View(const QString& DatabaseName, const QString& Password, const QString& TableName,
                              int32_t Id)
{
    TWCELegislativeRec rec;
    if (Find(DatabaseName, TableName, Password, Id, rec, true))
        TWCELegislativeDlg::Execute(rec, wcematShow, TableName);
}

// ---------------------------------------------------------------- controls

void TWCELegislativeBrw::FormShow()
{
    TBrowserDlg::FormShow();
    // Runs once the base class has set up its side of the form, and before UpdateControls.
    FDb->OpenFirm();
    UpdateControls();
}

void TWCELegislativeBrw::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    const bool selected = IdaBrowser->IsSelected();
    // Decides visibility, while Changing() decides what is enabled. A picker with FInsert false
    // hides the commands; a plain list with both flags false shows them disabled; a picker with
    // FInsert true shows them, and those that need a row wait for a selection.
    const bool commands = !FSelectMode || FInsert;
    ShowBtn->setVisible(!FSelectMode);
    for (QAction* a : {InsertBtn, EditBtn, DeleteBtn, EditDocBtn})
        a->setVisible(commands);
    ShowBtn->setEnabled(selected);
    InsertBtn->setEnabled(Changing());
    EditBtn->setEnabled(Changing() && selected);
    EditDocBtn->setEnabled(Changing() && selected);
    DeleteBtn->setEnabled(Changing() && selected && HasRight("Delete"));
    void* record = nullptr;
    // The order of the tests matters: record is filled by GetSelectedPointer and may be read by
    // RowDocuments only after that call has succeeded. A row without documents leaves the button
    // disabled.
    ShowDocBtn->setEnabled(selected && IdaBrowser->GetSelectedPointer(record) && RowDocuments(*IdaBrowser, record) > 0);
}

// ---------------------------------------------------------------- records

bool TWCELegislativeBrw::SelectedDoc(TWCELegislativeRec& Rec)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return false;
    // The grid's row supplies just the Id; the record itself is read from the table with its
    // blobs, so the dialog gets the comment and history as stored. False means no source, no
    // selected row or a failed read.
    TidaRecordBuffer rec(source);
    return IdaBrowser->GetSelected(rec.Data()) &&
           FDb->ReadRec(source->GetTrueValue(rec.Data(), QStringLiteral("Id")).toInt(), Rec, true);
}

void TWCELegislativeBrw::RereadAt(const TWCELegislativeRec& Rec)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    TidaRecordBuffer record(source);
    // The grid is repositioned by a record in the table's own layout, so Rec is converted first.
    // RecToRecord is reached through the concrete file class, hence the cast from the interface.
    // Deleting calls this too, with the values of the record that is gone.
    std::dynamic_pointer_cast<TWCELegislativeFile>(FDb)->RecToRecord(Rec, record.Data());
    IdaBrowser->RereadFromRecord(record.Data());
    UpdateControls();
    RestartRecordCounter();
}

void TWCELegislativeBrw::ShowBtnClick()
{
    TWCELegislativeRec rec;
    if (SelectedDoc(rec))
        TWCELegislativeDlg::Execute(rec, wcematShow, FDb->GetTableName());
}

void TWCELegislativeBrw::InsertBtnClick()
{
    if (!Changing())
        return;
    TWCELegislativeRec rec;
    QString log;
    // Failing to propose a number does not stop the insertion. The dialog then opens with 0, which
    // its Validate refuses, so the user has to enter or generate an identifier before OK succeeds.
    if (!FDb->UniqueId(rec.Id, log)) {
        rec.Id = 0;
        Warn(log);
    }
    if (!TWCELegislativeDlg::Execute(rec, wcematCreate, FDb->GetTableName()))
        return;
    // The dialog has tested the number already, but through its own file object. The test is
    // repeated here just before the record is added, and a clash drops the entered values.
    if (FDb->ExistId(rec.Id)) {
        Fail(QStringLiteral("Záznam s požadovaným identifikátorem již existuje!"));
        return;
    }
    if (!FDb->AddRec(rec)) {
        Fail(QStringLiteral("Záznam se nepodařilo zapsat!"));
        return;
    }
    RereadAt(rec);
}

void TWCELegislativeBrw::EditBtnClick()
{
    TWCELegislativeRec rec;
    if (!Changing() || !SelectedDoc(rec))
        return;
    const QString table = FDb->GetTableName();
    // The dialog and the write both run inside the callback, so the lock spans the whole edit and
    // not just the moment of saving. Cancelling returns from the callback without writing or
    // rereading.
    UnderRecordLock(FDb->GetDatabaseName(), table, TWCELegislativeFile::DocIdt(rec.Id), LockText(rec.Id), [&] {
        if (!TWCELegislativeDlg::Execute(rec, wcematEdit, table))
            return;
        if (!FDb->WriteRec(rec)) {
            Fail(QStringLiteral("Záznam se nepodařilo zapsat!"));
            return;
        }
        RereadAt(rec);
    });
}

void TWCELegislativeBrw::DeleteBtnClick()
{
    TWCELegislativeRec rec;
    if (!Changing() || !HasRight("Delete") || !SelectedDoc(rec))
        return;
    const QString question = QStringLiteral("Vymazat záznam legislativního dokumentu PKU ") + QString::number(rec.Id) + u'?';
    if (!MessageQuestionFmt(QStringLiteral("%s"), {question}))
        return;
    // Deleting takes no lock of its own; it asks whether the record is locked and gives up with
    // the lock manager's message if so. The question comes after the confirmation, so it reflects
    // the state just before the deletion. Without a lock manager the test is skipped.
    const ILockMgrPtr locks = Locks();
    if (locks && !locks->Unlocked(FDb->GetDatabaseName(), FDb->GetTableName(), TWCELegislativeFile::DocIdt(rec.Id),
                                  IgnoreOwnLock())) {
        Warn(LockText(rec.Id) + locks->LastMsg());
        return;
    }
    if (!FDb->DeleteRec(rec)) {
        Fail(QStringLiteral("Záznam se nepodařilo vymazat!"));
        return;
    }
    RereadAt(rec);
}

void TWCELegislativeBrw::ShowDocBtnClick()
{
    TWCELegislativeRec rec;
    if (!SelectedDoc(rec))
        return;
    // A table's documents are kept under its own name with "_DC" added; the editing command and
    // the dialog build the name the same way, so the suffix must change in all of them together.
    ExecuteBrwDocumentLink(TWCELegislativeFile::DocIdt(rec.Id), FDb->GetDatabaseName(),
                           DocumentSiteLocalBit | DocumentSiteSharedBit | DocumentSitePelmoBit, AllDocumentTypes,
                           ltGrf, false, QString(), FDb->GetTableName() + QStringLiteral("_DC"));
    UpdateControls();
}

void TWCELegislativeBrw::EditDocBtnClick()
{
    TWCELegislativeRec rec;
    if (!Changing() || !SelectedDoc(rec))
        return;
    RecordDocuments(rec.Id, FDb->GetDatabaseName(), FDb->GetTableName() + QStringLiteral("_DC"), true,
                    QStringLiteral("editace dokumentace legislativních dokumentů PKU"));
    // Editing may have added the first document or removed the last, which changes whether
    // ShowDocBtn is enabled.
    UpdateControls();
}

void TWCELegislativeBrw::GridDoubleClick()
{
    // Select mode must be tested first: in a picker a double click means choosing the row,
    // whatever the flags allow.
    if (FSelectMode)
        OkBtnClick();
    else if (FEdit)
        EditBtnClick();
    else
        ShowBtnClick();
}
