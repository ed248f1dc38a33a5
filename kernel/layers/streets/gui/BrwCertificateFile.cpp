/*
 * Shows the certificates of one type in a grid and turns the toolbar commands into reads and
 * writes of the code book. A class operation builds the form, Prepare checks the right and opens
 * the code book, and the overridden InternalExecute or InternalSelect narrows the source to the
 * type before the base class runs the dialog. The record commands read the selected row afresh
 * through SelectedCertificate, and the ones that change something then bring the grid up to date
 * through RereadAt. FCertificateFile is set by Prepare, so a command must not run before it has
 * succeeded.
 */
#include "kernel/layers/streets/gui/BrwCertificateFile.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/gui/DocumentsColumn.h"
#include "kernel/browsers/gui/RecordBrowsers.h"
#include "kernel/controls/Resources.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/streets/gui/FrmCertificate.h"

#include <QIcon>
#include <QScopeGuard>
#include <QToolBar>

namespace {

const QString FilterName = QStringLiteral("BrwCertificate");
const QString BrowserName = QStringLiteral("StreetNet_Cer");
const QString DocTableName = CertificateTableName + QStringLiteral("_Doc");


// Without a map, an administrator or a rights service there is nothing to ask and the answer is
// true; with a rights service, its answer on the one path decides.
bool HasShowRight()
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return !rights ||
           rights->HasRight(JoinPath({QStringLiteral("Tools"), QStringLiteral("Stn"), QStringLiteral("ShowStreetlap")}));
}

// The type's filter on the browsed source, taken off on every way out; only
// the type's number reaches the condition.
class TTypeFilter
{
public:
    TTypeFilter(const IidaDataSourcePtr& Source, TCertificateType Type) : FSource(Source)
    {
        // For a type whose number is 1 the condition reads CertificateType = 1. A null source is
        // accepted: neither the constructor nor the destructor then does anything.
        if (FSource)
            FSource->FilterApply(FilterName, QStringLiteral("CertificateType = %1").arg(int(Type)));
    }
    ~TTypeFilter()
    {
        if (FSource)
            FSource->FilterRemove(FilterName);
    }
    // A copy would take the filter off in its own destructor while the first object still relies
    // on it, so copying is ruled out.
    TTypeFilter(const TTypeFilter&) = delete;
    TTypeFilter& operator=(const TTypeFilter&) = delete;

private:
    IidaDataSourcePtr FSource;
};

// The columns with the type's number as the search constant of the type's
// column, so that the grid's search stays within the type.
TWizardFields TypeWizards(const TWizardFields& Wizards, TCertificateType Type)
{
    // The change goes into a copy, so the caller's column list stays free of one type's constant.
    // When no column bears the name, in whatever case, the copy comes back unchanged.
    TWizardFields wizards = Wizards;
    for (TWizardField& w : wizards)
        if (w.Name.compare(QStringLiteral("CertificateType"), Qt::CaseInsensitive) == 0)
            w.SearchConst = QString::number(int(Type));
    return wizards;
}

// Opens a group of the archive on the database when the program has an
// archive; the group closes when the last copy of the answer goes.
std::shared_ptr<IArchiveMgr> ArchiveGroup(const QString& Caption, const QString& DatabaseName)
{
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    if (!archive)
        return nullptr;
    archive->MemoryBegin(Caption, {DatabaseName}, 0, 0);
    // The deleter ends the group instead of freeing the manager. It holds its own copy of archive,
    // which keeps the manager alive until MemoryEnd has run, also when an exception unwinds the
    // holder. The null answer above comes before MemoryBegin, so there is no group to close then.
    return std::shared_ptr<IArchiveMgr>(archive.get(), [archive](IArchiveMgr*) { archive->MemoryEnd(); });
}

} // namespace

TBrwCertificateFile::TBrwCertificateFile(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("BrwCertificateFile"));
    // Makes one command: a separator, then an action whose caption is also its tooltip, bound to
    // the given member function. The form is the action's parent, so the action goes with it.
    const auto item = [this](const char* Name, const char* Caption, void (TBrwCertificateFile::*Click)()) {
        Toolbar->addSeparator();
        auto* action = new QAction(QString::fromUtf8(Caption), this);
        action->setObjectName(QLatin1String(Name));
        action->setToolTip(QString::fromUtf8(Caption));
        Toolbar->addAction(action);
        // The signal carries a checked flag that the click methods do not take; the lambda drops
        // it.
        connect(action, &QAction::triggered, this, [this, Click] { (this->*Click)(); });
        return action;
    };
    mniRecordShow = item("mniRecordShow", "Prohlížení záznamu", &TBrwCertificateFile::mniRecordShowClick);
    mniRecordEdit = item("mniRecordEdit", "Editace záznamu", &TBrwCertificateFile::mniRecordEditClick);
    mniRecordAdd = item("mniRecordAdd", "Přidání záznamu", &TBrwCertificateFile::mniRecordAddClick);
    mniRecordDelete = item("mniRecordDelete", "Vymazání záznamu", &TBrwCertificateFile::mniRecordDeleteClick);
    mniDocumentsShow =
        item("mniDocumentsShow", "Prohlížení dokumentace", &TBrwCertificateFile::mniDocumentsShowClick);
    mniDocumentsEdit =
        item("mniDocumentsEdit", "Editace dokumentace", &TBrwCertificateFile::mniDocumentsEditClick);
    ShowDocumentsPictures(*IdaBrowser);
}

TBrwCertificateFile::~TBrwCertificateFile() = default;

// ---------------------------------------------------------------- class operations

bool TBrwCertificateFile::Prepare(TCertificateType aType, bool aEditable)
{
    // Both values are kept in the form because the filter, the search constant and UpdateControls
    // read them long after this call.
    FCertificateType = aType;
    FEditable = aEditable;
    // The right is asked for before the code book is opened, so a refusal leaves FCertificateFile
    // null.
    if (!HasShowRight()) {
        MessageWarningFmt(QStringLiteral("Nemáte právo prohlížet číselník %s!"), {CertificateTypeNames(aType)});
        return false;
    }
    const QString database = StreetNetDatabase();
    TIdaError error;
    FCertificateFile = TCertificateFile::Open(database, CertificateTableName, error);
    if (!FCertificateFile) {
        MessageOpenError(QStringLiteral("číselník ") + CertificateTypeNames(aType), database, CertificateTableName,
                         error);
        return false;
    }
    return true;
}

// The form lives on the stack for one run, and the code book goes with it. When Prepare answers
// false it has already shown the reason, so nothing more is reported here.
void TBrwCertificateFile::Execute(TCertificateType aType, bool aEditable)
{
    try {
        TBrwCertificateFile form;
        if (form.Prepare(aType, aEditable))
            form.InternalExecute(form.FCertificateFile->GetDataSource(), CertificateWizards(), BrowserName, QString(),
                                 QStringLiteral("Číselník ") + CertificateTypeNames(aType));
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TBrwCertificateFile"));
    }
}

// Picking runs with editing switched off. The chosen row supplies just the Id, and the certificate
// itself is then read from the code book into aRec. False covers a refused right, a failed
// opening, a pick that was not made, a failed read and a caught exception alike.
bool TBrwCertificateFile::Select(TCertificateType aType, TCertificateRec& aRec)
{
    try {
        TBrwCertificateFile form;
        if (!form.Prepare(aType, false))
            return false;
        const IidaDataSourcePtr source = form.FCertificateFile->GetDataSource();
        TidaRecordBuffer rec(source);
        if (!form.InternalSelect(source, CertificateWizards(), BrowserName, QString(),
                                 QStringLiteral("Číselník ") + CertificateTypeNames(aType), rec.Data()))
            return false;
        const uint32_t id = source->GetTrueValue(rec.Data(), QStringLiteral("Id")).toUInt();
        return form.FCertificateFile->RecordRead(aType, id, aRec);
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TBrwCertificateFile"));
        return false;
    }
}

void TBrwCertificateFile::InternalExecute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                          const QString& BrowserName_, const QString& ConfigName,
                                          const QString& BrowserCaption)
{
    // The guard has to be a named local: it then lives until the base call returns and takes the
    // filter off even when that call throws. An unnamed temporary would remove the filter before
    // the grid was shown.
    const TTypeFilter filter(DataSource, FCertificateType);
    TBrowserDlg::InternalExecute(DataSource, TypeWizards(Wizards, FCertificateType), BrowserName_, ConfigName,
                                 BrowserCaption);
}

bool TBrwCertificateFile::InternalSelect(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                         const QString& BrowserName_, const QString& ConfigName,
                                         const QString& BrowserCaption, void* Rec)
{
    const TTypeFilter filter(DataSource, FCertificateType);
    return TBrowserDlg::InternalSelect(DataSource, TypeWizards(Wizards, FCertificateType), BrowserName_, ConfigName,
                                       BrowserCaption, Rec);
}

// ---------------------------------------------------------------- controls

void TBrwCertificateFile::UpdateControls()
{
    // The base class goes first, so the states set below are the ones that stand.
    TBrowserDlg::UpdateControls();
    const bool selected = IdaBrowser->IsSelected();
    for (QAction* a : {mniRecordAdd, mniRecordEdit, mniRecordDelete, mniDocumentsEdit})
        a->setVisible(!SelectMode());
    mniRecordShow->setEnabled(selected);
    // Adding needs no selected row; editing, deleting and document editing need both the
    // permission and a row.
    mniRecordAdd->setEnabled(FEditable);
    mniRecordEdit->setEnabled(FEditable && selected);
    mniRecordDelete->setEnabled(FEditable && selected);
    mniDocumentsEdit->setEnabled(FEditable && selected);
    void* record = nullptr;
    // The conditions run from left to right: GetSelectedPointer fills record before RowDocuments
    // reads it, and without a selection neither is called.
    mniDocumentsShow->setEnabled(selected && IdaBrowser->GetSelectedPointer(record) &&
                                 RowDocuments(*IdaBrowser, record) > 0);
}

void TBrwCertificateFile::IdaBrowserGetImageIndex(PVirtualNode Node, int Column, int& ImageIndex)
{
    DocumentsPicture(*IdaBrowser, Node, Column, ImageIndex);
}

// ---------------------------------------------------------------- records

void TBrwCertificateFile::ShowFailure(const QString& Format, const QString& Caption, const QString& Value)
{
    MessageErrorFmt(Format, {Caption, Value, FCertificateFile->GetDatabaseName(), FCertificateFile->GetTableName()});
}

bool TBrwCertificateFile::SelectedCertificate(const QString& Caption, TCertificateRec& Rec)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (source) {
        TidaRecordBuffer rec(source);
        if (IdaBrowser->GetSelected(rec.Data()) &&
            FCertificateFile->RecordRead(FCertificateType, source->GetTrueValue(rec.Data(), QStringLiteral("Id")).toUInt(),
                                         Rec))
            return true;
    }
    ShowFailure(ReadFailure, Caption, QStringLiteral("???"));
    return false;
}

// The grid finds its place by a row buffer, so the certificate is first turned back into one. The
// controls follow the reread because the selected row may have changed.
void TBrwCertificateFile::RereadAt(const TCertificateRec& Rec)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    TidaRecordBuffer record(source);
    std::dynamic_pointer_cast<TCertificateFile>(FCertificateFile)->RecToRecord(Rec, record.Data());
    IdaBrowser->RereadFromRecord(record.Data());
    UpdateControls();
    RestartRecordCounter();
}

void TBrwCertificateFile::Write(TCertificateRec& Rec, bool New)
{
    // A failed write returns before the reread, so the grid keeps its place.
    if (!(New ? FCertificateFile->RecordInsert(Rec) : FCertificateFile->RecordWrite(Rec))) {
        ShowFailure(WriteFailure, QStringLiteral("Číslo jednací"), Rec.ReferenceNumber);
        return;
    }
    RereadAt(Rec);
}

void TBrwCertificateFile::mniRecordShowClick()
{
    TCertificateRec rec;
    if (SelectedCertificate(QStringLiteral("Číslo jednací"), rec))
        TfrmCertificate::Execute(matShow, rec);
}

void TBrwCertificateFile::mniRecordEditClick()
{
    TCertificateRec rec;
    // The order of the conditions matters: the dialog opens only on a certificate that was read,
    // and a cancelled dialog returns before anything is written.
    if (!SelectedCertificate(QStringLiteral("Název"), rec) || !TfrmCertificate::Execute(matEdit, rec))
        return;
    Write(rec, false);
}

void TBrwCertificateFile::mniRecordAddClick()
{
    TCertificateRec rec;
    rec.CertificateType = FCertificateType;
    if (!TfrmCertificate::Execute(matCreate, rec))
        return;
    // The identifier is asked for after the dialog is confirmed, so a cancelled entry asks for
    // none and the time spent in the dialog does not age the number.
    rec.Id = FCertificateFile->GetLastId(FCertificateType);
    Write(rec, true);
}

// The steps are read, ask, delete, archive, reread. Because rec is read before the deletion, it
// can still supply the archived row afterwards. A declined question or a failed deletion returns
// before the archive is touched.
void TBrwCertificateFile::mniRecordDeleteClick()
{
    TCertificateRec rec;
    if (!SelectedCertificate(QStringLiteral("Číslo jednací"), rec))
        return;
    if (!MessageQuestionFmt(QStringLiteral("Chcete odstranit %s s číslem jednacím \"%s\"?"),
                            {CertificateTypeName(FCertificateType), rec.ReferenceNumber}))
        return;
    if (!FCertificateFile->RecordDelete(rec.CertificateType, rec.Id)) {
        ShowFailure(DeleteFailure, QStringLiteral("číslo jednací"), rec.ReferenceNumber);
        return;
    }
    // The group's scope is this if statement, so it is closed before the grid is reread. Without
    // an archive the block is skipped.
    if (const auto group = ArchiveGroup(QStringLiteral("vymazání ") + CertificateTypeName(FCertificateType),
                                        FCertificateFile->GetDatabaseName())) {
        const IidaDataSourcePtr table = FCertificateFile->GetDataSource();
        TidaRecordBuffer old(table);
        std::dynamic_pointer_cast<TCertificateFile>(FCertificateFile)->RecToRecord(rec, old.Data());
        group->MemoryDb(table, TGrfIdt(), old.Data(), nullptr);
    }
    RereadAt(rec);
}

void TBrwCertificateFile::ShowDocuments(bool Editable)
{
    TCertificateRec rec;
    if (!SelectedCertificate(QStringLiteral("Číslo jednací"), rec))
        return;
    ExecuteBrwDocumentLink(CertificateDocIdt(rec.CertificateType, rec.Id), StreetNetDatabase(), CertificateDocSites,
                           AllDocumentTypes, ltStn, Editable, QString(), DocTableName);
}

void TBrwCertificateFile::mniDocumentsShowClick() { ShowDocuments(false); }

void TBrwCertificateFile::mniDocumentsEditClick()
{
    // The variable is not read again; it holds the archive group open until ShowDocuments has
    // returned.
    const auto group = ArchiveGroup(QStringLiteral("editace dokumentace"), StreetNetDatabase());
    ShowDocuments(true);
}
