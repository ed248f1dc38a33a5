/*
 * Browses a table of firms and runs the commands on its rows: viewing, creating, editing,
 * deleting, document work and picking. Execute, Show and Vyber build a form on the stack, let
 * Prepare open the table into FDb and pass its data source to the base browser. Commands on an
 * existing row read the full record through SelectedFirm; after a successful change RereadAt
 * brings the grid up to date. FEdit gates the changing commands twice, in UpdateControls and again
 * in the click handlers, so it must be settled before the browser runs.
 */
#include "kernel/registers/gui/WCEFirmBrw.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/gui/DocumentsColumn.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/documents/browsers/BrwDocumentLink.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/registers/gui/WCEDlgParts.h"
#include "kernel/registers/gui/WCEFirmDlg.h"

#include <QScopeGuard>
#include <QToolBar>

using namespace wcedlg;

namespace {

const QString Caption = QStringLiteral("Seznam firem pro provozní a kapitálové události");
// The key under which InternalSelect both applies and removes its filter; with two different texts
// the filter would stay on the source.
const QString ActiveFilter = QStringLiteral("WCEFirm");
} // namespace

TWCEFirmBrw::TWCEFirmBrw(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("WCEFirmBrw"));
    // The inner lambda copies this and the member pointer, so the tool buttons go on working after
    // item itself is gone at the end of the constructor.
    const auto item = [this](const char* Name, const char* Hint, void (TWCEFirmBrw::*Click)()) {
        return AddToolItem(Toolbar, this, Name, Hint, [this, Click] { (this->*Click)(); });
    };
    Toolbar->addSeparator();
    ShowBtn = item("ShowBtn", "Prohlížení záznamu", &TWCEFirmBrw::ShowBtnClick);
    InsertBtn = item("InsertBtn", "Nový záznam", &TWCEFirmBrw::InsertBtnClick);
    EditBtn = item("EditBtn", "Editace záznamu", &TWCEFirmBrw::EditBtnClick);
    DeleteBtn = item("DeleteBtn", "Vymazání záznamu", &TWCEFirmBrw::DeleteBtnClick);
    Toolbar->addSeparator();
    ShowDocBtn = item("ShowDocBtn", "Prohlížení dokumentace", &TWCEFirmBrw::ShowDocBtnClick);
    EditDocBtn = item("EditDocBtn", "Editace dokumentace", &TWCEFirmBrw::EditDocBtnClick);
    ShowDocumentsPictures(*IdaBrowser);
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, [this] { GridDoubleClick(); });
}

TWCEFirmBrw::~TWCEFirmBrw() = default;

// ---------------------------------------------------------------- class operations

bool TWCEFirmBrw::Prepare(TidaTableOpenOptions Options, const QString& DatabaseName, const QString& TableName,
                          const QString& Password, bool CheckRight)
{
    // The right is tested before the open, so a refused user causes no table access and sees one
    // message only.
    if (CheckRight && !HasRight("View")) {
        MessageInfo(QStringLiteral("Nemáte právo prohlížet provozní a kapitálové události"));
        return false;
    }
    TIdaError error;
    FDb = TWCEFirmFile::Open(Options, DatabaseName, TableName, Password, error);
    if (!FDb) {
        MessageOpenError(QStringLiteral("databáze firem PKU"), DatabaseName, TableName, error);
        return false;
    }
    return true;
}

// Works from FDb, so it may be called only after Prepare has returned true. Without a Map or an
// Asc there is nothing to ask, and FEdit stays as requested.
void TWCEFirmBrw::DecideEditing(bool Edit)
{
    FEdit = Edit;
    if (!Edit)
        return;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc)
        return;
    bool synchronised = false;
    QString message;
    // Two questions in order: a failed SyncTableExists ends editing at once, and SyncTableAccess
    // is asked only when the first call set synchronised. A table that is not synchronised
    // therefore stays editable. The browser still opens after a refusal, but read-only.
    if (!asc->SyncTableExists(FDb->GetDatabaseName(), FDb->GetTableName(), synchronised, message)) {
        Warn(message);
        FEdit = false;
    } else if (synchronised && !asc->SyncTableAccess(FDb->GetDatabaseName(), FDb->GetTableName(), false, message)) {
        Warn(message);
        FEdit = false;
    }
}

void TWCEFirmBrw::Execute(bool Edit)
{
    Guarded("TWCEFirmBrw",
        [&] {
            TWCEFirmBrw form;
            // Of the operations here this one alone passes the create and restructure options; the
            // others open the table with no such options.
            if (!form.Prepare(IdaTableChecks({ooCanCreate, ooCanRestructure}), ApplicationDatabase(),
                              WCEFirmTableName, QString(), true))
                return false;
            form.DecideEditing(Edit);
            const IidaDataSourcePtr source = form.FDb->GetDataSource();
            if (const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(source))
                table->ActivatePrimaryIndex();
            form.InternalExecute(source->Duplicate(), WCEFirmWizards(), QStringLiteral("WCEFirm"),
                                 QStringLiteral("WCEFirm"), Caption);
            return true;
        },
        false);
}

bool TWCEFirmBrw::Vyber(int32_t& Id)
{
    return Vyber(ApplicationDatabase(), WCEFirmTableName, Id, QString());
}

bool TWCEFirmBrw::Vyber(const QString& DatabaseName, const QString& TableName, int32_t& Id, const QString& Password)
{
    return Guarded("TWCEFirmBrw",
        [&] {
            TWCEFirmBrw form;
            // The View right is asked for the application's own firm table only; if either the
            // database or the table name differs, CheckRight is false.
            const bool own = DatabaseName == ApplicationDatabase() && TableName == WCEFirmTableName;
            if (!form.Prepare(IdaTableChecks(), DatabaseName, TableName, Password, own))
                return false;
            form.FEdit = false;
            const IidaDataSourcePtr source = form.FDb->GetDataSource();
            if (const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(source))
                table->ActivatePrimaryIndex();
            // One buffer serves both ways: it carries the starting Id into the picker and the
            // chosen row out of it. Id is written only after a confirmed choice, so a cancelled
            // picker leaves the caller's value alone.
            TidaRecordBuffer rec(source);
            source->SetValue(rec.Data(), QStringLiteral("Id"), Id);
            if (!form.InternalSelect(source, WCEFirmWizards(), QStringLiteral("WCEFirm"), QStringLiteral("VWCEFirm"),
                                     QStringLiteral("Volba firmy PKU"), rec.Data()))
                return false;
            Id = source->GetTrueValue(rec.Data(), QStringLiteral("Id")).toInt();
            return true;
        },
        false);
}

void TWCEFirmBrw::Show(const QString& DatabaseName, const QString& TableName, const QString& Password)
{
    Guarded("TWCEFirmBrw",
        [&] {
            // DecideEditing is not called here, so FEdit keeps its initial false and the changing
            // commands stay disabled.
            TWCEFirmBrw form;
            if (!form.Prepare(IdaTableChecks(), DatabaseName, TableName, Password, false))
                return false;
            const IidaDataSourcePtr source = form.FDb->GetDataSource();
            form.InternalExecute(source->Duplicate(), WCEFirmWizards(), QStringLiteral("WCEFirm"),
                                 QStringLiteral("WCEFirm"), Caption);
            return true;
        },
        false);
}

bool TWCEFirmBrw::Find(int32_t Id, TWCEFirmRec& Rec, bool WithBlobs)
{
    return Find(ApplicationDatabase(), WCEFirmTableName, QString(), Id, Rec, WithBlobs);
}

bool TWCEFirmBrw::Find(const QString& DatabaseName, const QString& TableName, const QString& Password, int32_t Id,
                       TWCEFirmRec& Rec, bool WithBlobs)
{
    TIdaError error;
    const IWCEFirmFilePtr file = TWCEFirmFile::Open(IdaTableChecks(), DatabaseName, TableName, Password, error);
    // A table that did not open gives false, the same result as a record that could not be read;
    // the error details are not passed on.
    return file && file->ReadRec(Id, Rec, WithBlobs);
}

void TWCEFirmBrw::View(int32_t Id)
{
    View(ApplicationDatabase(), QString(), WCEFirmTableName, Id);
}

// Password comes before TableName here but after it in Find. All are QString, so the compiler
// would accept a swapped call.
void TWCEFirmBrw::View(const QString& DatabaseName, const QString& Password, const QString& TableName, int32_t Id)
{
    TWCEFirmRec rec;
    if (Find(DatabaseName, TableName, Password, Id, rec, true))
        TWCEFirmDlg::Execute(rec, wcematShow, TableName);
}

bool TWCEFirmBrw::InternalSelect(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                 const QString& BrowserName, const QString& ConfigName,
                                 const QString& BrowserCaption, void* Rec)
{
    // Only active firms may be chosen; the filter lasts as long as the choice.
    DataSource->FilterApply(ActiveFilter, QStringLiteral("(Active)"));
    // The guard runs on every way out, exceptions included. Vyber passes FDb's own source rather
    // than a duplicate, so a filter left behind would go on hiding inactive firms there.
    const auto remove = qScopeGuard([&] { DataSource->FilterRemove(ActiveFilter); });
    return TBrowserDlg::InternalSelect(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption, Rec);
}

// ---------------------------------------------------------------- controls

void TWCEFirmBrw::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    const bool selected = IdaBrowser->IsSelected();
    // ShowDocBtn is left out of the list on purpose of the mode: documents can still be viewed
    // while a firm is being picked.
    for (QAction* a : {ShowBtn, InsertBtn, EditBtn, DeleteBtn, EditDocBtn})
        a->setVisible(!SelectMode());
    ShowBtn->setEnabled(selected);
    InsertBtn->setEnabled(FEdit);
    EditBtn->setEnabled(FEdit && selected);
    DeleteBtn->setEnabled(FEdit && selected && HasRight("Delete"));
    EditDocBtn->setEnabled(FEdit && selected);
    void* record = nullptr;
    // The order of the conditions matters: GetSelectedPointer fills record, and RowDocuments may
    // read it only after that succeeded.
    ShowDocBtn->setEnabled(selected && IdaBrowser->GetSelectedPointer(record) && RowDocuments(*IdaBrowser, record) > 0);
}

// ---------------------------------------------------------------- records

bool TWCEFirmBrw::SelectedFirm(TWCEFirmRec& Rec)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return false;
    // The grid row supplies just the Id; the record is then read afresh from FDb with its blobs,
    // so the dialog works on the stored state and not on what the grid shows.
    TidaRecordBuffer rec(source);
    return IdaBrowser->GetSelected(rec.Data()) &&
           FDb->ReadRec(source->GetTrueValue(rec.Data(), QStringLiteral("Id")).toInt(), Rec, true);
}

// Turns the record back into a table row and lets the grid reread from it. The cast needs FDb to
// hold a TWCEFirmFile, the class through which Prepare opens it.
void TWCEFirmBrw::RereadAt(const TWCEFirmRec& Rec)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    TidaRecordBuffer record(source);
    std::dynamic_pointer_cast<TWCEFirmFile>(FDb)->RecToRecord(Rec, record.Data());
    IdaBrowser->RereadFromRecord(record.Data());
    UpdateControls();
    RestartRecordCounter();
}

void TWCEFirmBrw::ShowBtnClick()
{
    TWCEFirmRec rec;
    if (SelectedFirm(rec))
        TWCEFirmDlg::Execute(rec, wcematShow, FDb->GetTableName());
}

void TWCEFirmBrw::InsertBtnClick()
{
    if (!FEdit)
        return;
    TWCEFirmRec rec;
    QString log;
    // A failed number proposal does not stop the insert: Id becomes 0, which the dialog refuses on
    // OK, so the user has to enter a number.
    if (!FDb->UniqueId(rec.Id, log)) {
        rec.Id = 0;
        Warn(log);
    }
    if (!TWCEFirmDlg::Execute(rec, wcematCreate, FDb->GetTableName()))
        return;
    // Asked again although the dialog checks it too: the dialog skips its check when it cannot
    // open the table, and the number may have been taken in between.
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

void TWCEFirmBrw::EditBtnClick()
{
    TWCEFirmRec rec;
    if (!FEdit || !SelectedFirm(rec))
        return;
    const QString table = FDb->GetTableName();
    // The dialog, the write and the reread sit in one callable, so the lock covers the whole edit.
    // The lock name is built from rec.Id, which stays valid because the dialog makes the
    // identifier read-only outside creation.
    UnderRecordLock(FDb->GetDatabaseName(), table, TWCEFirmFile::DocIdt(rec.Id),
                    QStringLiteral("Záznam firmy PKU ") + QString::number(rec.Id) + u' ', [&] {
                        if (!TWCEFirmDlg::Execute(rec, wcematEdit, table))
                            return;
                        if (!FDb->WriteRec(rec, true, true)) {
                            Fail(QStringLiteral("Záznam se nepodařilo zapsat!"));
                            return;
                        }
                        RereadAt(rec);
                    });
}

void TWCEFirmBrw::DeleteBtnClick()
{
    TWCEFirmRec rec;
    if (!FEdit || !HasRight("Delete") || !SelectedFirm(rec))
        return;
    const QString question = QStringLiteral("Vymazat záznam firmy PKU ") + QString::number(rec.Id) + u'?';
    // The text goes in as an argument of "%s", so nothing in it is read as a format.
    if (!MessageQuestionFmt(QStringLiteral("%s"), {question}))
        return;
    const ILockMgrPtr locks = Locks();
    // Checked after the question, so that the answer reflects the locks at the time of deletion
    // and not those before the user made up their mind.
    if (locks && !locks->Unlocked(FDb->GetDatabaseName(), FDb->GetTableName(), TWCEFirmFile::DocIdt(rec.Id),
                                  IgnoreOwnLock())) {
        Warn(QStringLiteral("Záznam firmy PKU ") + QString::number(rec.Id) + u' ' + locks->LastMsg());
        return;
    }
    if (!FDb->DeleteRec(rec)) {
        Fail(QStringLiteral("Záznam se nepodařilo vymazat!"));
        return;
    }
    // The deleted record still supplies the position from which the grid rereads.
    RereadAt(rec);
}

void TWCEFirmBrw::ShowDocuments(bool Editable)
{
    TWCEFirmRec rec;
    if (!SelectedFirm(rec))
        return;
    // The links live in a companion table named after the firm table, for example X_DC for a table
    // X; the dialog builds the same name.
    ExecuteBrwDocumentLink(TWCEFirmFile::DocIdt(rec.Id), FDb->GetDatabaseName(), DocumentSiteLocalBit,
                           AllDocumentTypes, ltGrf, Editable, QString(), FDb->GetTableName() + QStringLiteral("_DC"));
    UpdateControls();
}

void TWCEFirmBrw::ShowDocBtnClick()
{
    ShowDocuments(false);
}

void TWCEFirmBrw::EditDocBtnClick()
{
    if (!FEdit)
        return;
    // The step must be a named object: it lives until the method returns and so spans the document
    // editing. An unnamed temporary would end before ShowDocuments began.
    const TWCERegisterFile::TArchiveStep step(QStringLiteral("editace dokumentace firem PKU"),
                                              FDb->GetDatabaseName());
    ShowDocuments(true);
}

// Picking comes first, since a double click in select mode means OK; otherwise it opens the
// strongest command allowed, editing or viewing.
void TWCEFirmBrw::GridDoubleClick()
{
    if (SelectMode())
        OkBtnClick();
    else if (FEdit)
        EditBtnClick();
    else
        ShowBtnClick();
}
