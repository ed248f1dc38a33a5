// Documents of the site browser copied and moved between stores: brought in
// from a network or a local store, exported to one, moved to a linked store
// or to the documentation archive and back, with the map objects' links
// re-pointed to the documents' new place. A document whose copy fails stays
// where it was with its links; a move to a linked store deletes the
// document here and re-points its links in one transaction of this store's
// database (the link table lies in it), so a failure keeps both.
#include "kernel/documents/browsers/BrwDocumentSite.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/ArchiveMarks.h"
#include "kernel/base/services/ArchiveMemory.h"
#include "kernel/base/services/Asc.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/documents/store/DocumentSiteFile.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/ida/gui/OpenTableDlg.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfObject.h"

#include <QFileInfo>
#include <QMenu>
#include <QScopeGuard>

// Each menu handler checks that the browser is editable, lets the user pick the other store, opens
// it through OpenOtherStore and closes it with a scope guard. Copies run as one CopyDocsTo call
// over a list of document numbers, while moves go document by document so that an interruption
// falls between whole documents. A move copies first and touches links and the old document after
// that. Changes to stores are wrapped in a TArchiveMemoryBlock naming the databases involved,
// except the export to a local file. The static hooks, when set, replace the desktop dialogs with
// the same signature.
std::function<bool(const QString& Session, TIdaFullName& Table, bool Create)> TBrwDocumentSite::StoreTableChooser;
std::function<QString(bool Save)> TBrwDocumentSite::StoreFileChooser;
std::function<bool(const QString& Session, const TIdaFullName& Store, QList<int32_t>& Docs)>
    TBrwDocumentSite::DocumentPicker;
// Called by the move to a linked store after the document is deleted here and before its links are
// written, and just for documents that have links. Returning false counts as a failed write and
// rolls that document back.
std::function<bool(int32_t Doc)> TBrwDocumentSite::BeforeRepointLinks;

namespace {

// Session names: this one serves stores reached as database tables, the next one stores opened
// from a file.
const QString cApplic = QStringLiteral("applic");
const QString cLocal = QStringLiteral("local");
const QString cTerminate = QStringLiteral("Chcete skutečně přerušit průběh?");

bool DesktopChooseTable(const QString& Session, TIdaFullName& Table, bool Create)
{
    return TOpenTableDlg::Execute(Session, Table, Create, TidaFileTypes{ftDocumentSite}, true, Create);
}

QString DesktopChooseStoreFile(bool Save)
{
    TFileDialog dialog(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen,
                       Save ? TOpenOptions{ofOverwritePrompt} : TOpenOptions{ofFileMustExist});
    dialog.SetFilter(QStringLiteral("Úložiště dokumentů|*.nx3|"));
    dialog.SetDefaultExt(QStringLiteral("nx3"));
    return dialog.Execute() ? dialog.FileName() : QString();
}

bool DesktopPickDocuments(const QString& Session, const TIdaFullName& Store, QList<int32_t>& Docs)
{
    return TBrwDocumentSite::MultiSelect(Session, Store.DatabaseName, Store.TableName, Store.Password, Docs,
                                         AllDocumentTypes);
}

// A local store file: its folder is the database, its name the table.
TIdaFullName LocalStore(const QString& FileName)
{
    const QFileInfo file(FileName);
    return TIdaFullName::Make(file.absolutePath(), file.completeBaseName(), QString());
}

QString FullNameText(const TIdaFullName& Name)
{
    return Name.DatabaseName + QStringLiteral("->") + Name.TableName;
}

// The database names of one undo step, each once.
QStringList StepDatabases(const QString& A, const QString& B)
{
    QStringList names{A};
    if (B.compare(A, Qt::CaseInsensitive) != 0)
        names << B;
    return names;
}

// Null when there is no map, no archive, or an archive without this interface, so callers must
// test the result. The pointer owns nothing; ask for it anew at each use instead of keeping it.
IArchiveMarks* ArchiveMarks()
{
    return dynamic_cast<IArchiveMarks*>(Map ? Map->GetArchive().get() : nullptr);
}

// Another store for one command; null, with the table-open error shown,
// when it does not open. The caller closes it.
IDocumentSiteFilePtr OpenOtherStore(const QString& Session, const TIdaFullName& Name, bool Create)
{
    TIdaError error;
    IDocumentSiteFilePtr store =
        TDocumentSiteFile::Open(Session, Name.DatabaseName, Name.TableName, Name.Password, Create, error);
    if (!store)
        MessageOpenTableError(Name.DatabaseName, Name.TableName, error);
    return store;
}

// One step of a move to or from the archive: anything but lrOK breaks the
// run off, an error with the progress error Name + ErrorTail.
bool ArchiveStep(TReadResult Result, const QString& Name, const QString& ErrorTail)
{
    if (Result == lrOK)
        return true;
    if (Result == lrError)
        ProgressError(Name + ErrorTail);
    ProgressInterrupt();
    return false;
}

// Re-points every object's link From to To, noting each object that Objects
// finds in the open undo step.
void RepointLinks(const IDocumentLinkFilePtr& Links, const TOnGetObjectProc& Objects, const TDocumentLink& From,
                  const TDocumentLink& To)
{
    // Without a map there is no undo recorder; the links are still edited, just without notes
    // about the objects.
    const IArchiveMgrPtr recorder = Map ? Map->GetArchive() : nullptr;
    // The objects are listed once, before the first edit, because each EditLink takes an entry
    // away from From, the very key the list is read by.
    for (const TGrfIdt& idt : Links->ReadObjectLinks(From)) {
        Links->EditLink(idt, From, To);
        // The object lookup is optional and may find nothing for an identifier. Such an object
        // still has its link changed and merely goes unnoted.
        if (const std::shared_ptr<IGrfObject> obj = Objects ? Objects(idt) : nullptr; obj && recorder)
            recorder->MemoryObjInfo(obj->GetTable().DatabaseName, obj->GetObjectName(), obj->Rect(0));
    }
}

} // namespace

// ---------------------------------------------------------------- bringing documents in

void TBrwDocumentSite::CopyFromStore(const QString& Session, const TIdaFullName& Source)
{
    // The focused topic is the possible target of the import, so without a focused node nothing
    // starts, not even the document picker.
    PVirtualNode focused = TopicTree ? TopicTree->FocusedNode() : nullptr;
    const TDocumentTopicNode* node = focused ? TopicNode(focused) : nullptr;
    if (!node)
        return;
    QList<int32_t> docs;
    const auto pick = DocumentPicker ? DocumentPicker : DesktopPickDocuments;
    if (!pick(Session, Source, docs) || docs.isEmpty())
        return;
    // The two radio buttons are bound to these flags, the first being the preset choice. Later
    // code reads asInSource alone, so intoTopic just serves the dialog.
    bool intoTopic = true;
    bool asInSource = false;
    {
        TInputEditDlg dlg;
        dlg.AddRadio(QString(), 250, intoTopic, QStringLiteral("Vše do zvoleného tématu \"") + node->Name + u'"', 0);
        dlg.AddRadio(QString(), 250, asInSource, QStringLiteral("Vytvořit strom podle umístění ve zdroji"), 0);
        if (!dlg.Execute(QStringLiteral("Kopírovat dokumenty (") + QString::number(docs.size()) + u')'))
            return;
    }
    const IDocumentSiteFilePtr source = OpenOtherStore(Session, Source, false);
    if (!source)
        return;
    const auto close = qScopeGuard([&source] { source->Close(); });
    // "*" asks for the topics as they are in the source. Otherwise all documents go to one topic:
    // the empty path for the base topic with code 0, or the full path read from the store, not the
    // node's short name. Focused on "Roads" below "Plans", the import goes to "Plans\Roads".
    const QString topic =
        asInSource ? QStringLiteral("*")
                   : (node->Code == 0 ? QString() : FDocSiteFile->ReadTopic(node->Code, QStringLiteral("???")));
    {
        // The undo step names this store's database alone, as the source is just read. The inner
        // braces end the step before the tree and grid are read again.
        TArchiveMemoryBlock block(QStringLiteral("import dokumentů"), {FDocSiteFile->GetDatabaseName()});
        source->CopyDocsTo(FDocSiteFile, topic, docs, pmProgress, QStringLiteral("Import dokumentů"), gcsRequest);
    }
    // The import can have created topics, so the tree is reloaded before the records and the
    // counts.
    ReloadTopicsKeepingLayout();
    IdaBrowser->RereadRecords();
    RefreshCounts();
}

void TBrwDocumentSite::mniDocumentsCopyFromServerClick()
{
    if (!FEditable || !FDocSiteFile)
        return;
    // The dialog starts in this store's own database with no table chosen; a table name still
    // empty afterwards is treated as a cancel.
    TIdaFullName source = TIdaFullName::Make(FDocSiteFile->GetDatabaseName(), QString(), QString());
    const auto choose = StoreTableChooser ? StoreTableChooser : DesktopChooseTable;
    if (!choose(cApplic, source, false) || source.TableName.isEmpty())
        return;
    // A store must not be copied into itself. Both names are compared without regard to case, so
    // "Docs" and "docs" in one database are the same store; the same table name in another
    // database is accepted.
    if (source.DatabaseName.compare(FDocSiteFile->GetDatabaseName(), Qt::CaseInsensitive) == 0 &&
        source.TableName.compare(FDocSiteFile->GetTableName(), Qt::CaseInsensitive) == 0) {
        MessageWarning(QStringLiteral("Zdrojový soubor má shodné jméno s cílem"));
        return;
    }
    CopyFromStore(cApplic, source);
}

void TBrwDocumentSite::mniDocumentsCopyFromLocalClick()
{
    if (!FEditable || !FDocSiteFile)
        return;
    const QString file = StoreFileChooser ? StoreFileChooser(false) : DesktopChooseStoreFile(false);
    if (file.isEmpty())
        return;
    CopyFromStore(cLocal, LocalStore(file));
}

// ---------------------------------------------------------------- giving documents away

void TBrwDocumentSite::CopyToStore(const QString& Session, const TIdaFullName& Dest, bool Recorded)
{
    const IDocumentSiteFilePtr dest = OpenOtherStore(Session, Dest, true);
    if (!dest)
        return;
    const auto close = qScopeGuard([&dest] { dest->Close(); });
    // The numbers are collected before copying starts, so the copy works on a fixed list and not
    // on a selection being read at the same time.
    QList<int32_t> docs;
    ReadSelect(pmNone, QString(), [&](const TDocumentSiteRec& Head) { docs << Head.DocId; });
    if (docs.isEmpty())
        return;
    // Set by the lambda and read after both branches, so the recorded and the unrecorded copy
    // share one error report. An abort by the user shows no message.
    TReadResult copied = lrOK;
    const auto copy = [&] {
        copied = FDocSiteFile->CopyDocsTo(dest, QStringLiteral("*"), docs, pmProgress,
                                          QStringLiteral("Export dokumentů"), gcsRequest);
    };
    // Just the destination changes, so the undo step names its database and not this one. A local
    // file is written without an undo step.
    if (Recorded) {
        TArchiveMemoryBlock block(QStringLiteral("export dokumentů"), {Dest.DatabaseName});
        copy();
    } else {
        copy();
    }
    // A copy takes nothing from here: the user learns what did not go.
    if (copied == lrError)
        MessageErrorFmt(QStringLiteral("Export dokumentů do %s se nezdařil: %s<BR>Dokumenty v tomto úložišti "
                                       "zůstaly, jak byly."),
                        {FullNameText(Dest), FDocSiteFile->GetLastErrorStr()});
}

void TBrwDocumentSite::mniDocumentsCopyToServerClick()
{
    if (!FEditable || !FDocSiteFile || !HasRecord())
        return;
    TIdaFullName dest = TIdaFullName::Make(FDocSiteFile->GetDatabaseName(), QString(), QString());
    const auto choose = StoreTableChooser ? StoreTableChooser : DesktopChooseTable;
    if (!choose(cApplic, dest, true) || dest.TableName.isEmpty())
        return;
    CopyToStore(cApplic, dest, true);
}

void TBrwDocumentSite::mniDocumentsCopyToLocalClick()
{
    if (!FEditable || !FDocSiteFile || !HasRecord())
        return;
    const QString file = StoreFileChooser ? StoreFileChooser(true) : DesktopChooseStoreFile(true);
    if (file.isEmpty())
        return;
    CopyToStore(cLocal, LocalStore(file), false);
}

// ---------------------------------------------------------------- moving to a linked store

void TBrwDocumentSite::mniDocumentsMoveToLinkPopup()
{
    // The submenu is rebuilt at each opening, so it follows the current link table. When there is
    // nothing to offer, one disabled item tells the user why.
    mniDocumentsMoveToLink->clear();
    const std::shared_ptr<IObjLinkTable> sites = FDocLinkFile ? FDocLinkFile->ReadLinkTable() : nullptr;
    if (!FDocLinkFile) {
        mniDocumentsMoveToLink->addAction(QStringLiteral("Nenalezen soubor odkazů na dokumentaci"))->setEnabled(false);
        return;
    }
    if (!sites || sites->GetLinkCount() == 0) {
        mniDocumentsMoveToLink->addAction(QStringLiteral("Vytvořte odkaz v tabulce úložišť dokumentace"))
            ->setEnabled(false);
        return;
    }
    for (int i = 0; i < sites->GetLinkCount(); ++i) {
        const QString name = sites->GetLinkName(i);
        QAction* item = mniDocumentsMoveToLink->addAction(name);
        // The item keeps the link's name, not its position: the table is read again on the click,
        // and a position could by then mean another store.
        connect(item, &QAction::triggered, this, [this, name] { mniDocumentsMoveToLinkClick(name); });
    }
}

void TBrwDocumentSite::mniDocumentsMoveToLinkClick(const QString& Name)
{
    if (!FEditable || !FDocSiteFile || !FDocLinkFile || !HasRecord())
        return;
    // The link may have vanished since the menu was built, so it is looked up again before
    // anything is asked or opened.
    const std::shared_ptr<IObjLinkTable> sites = FDocLinkFile->ReadLinkTable();
    if (!sites || !sites->LinkExists(Name))
        return;
    const TIdaFullName target = sites->LinkTable(Name);
    if (!MessageQuestion(QStringLiteral("Přemístit vybrané dokumenty (") + SelectedText() +
                         QStringLiteral(") do souboru ") + FullNameText(target) + u'?'))
        return;
    const IDocumentSiteFilePtr dest = OpenOtherStore(cApplic, target, true);
    if (!dest)
        return;
    const auto close = qScopeGuard([&dest] { dest->Close(); });
    {
        // Both databases change in a move, the target by the copy and this one by the deletion and
        // the links. StepDatabases names them once when they are the same.
        TArchiveMemoryBlock block(QStringLiteral("přesun dokumentů"),
                                  StepDatabases(target.DatabaseName, FDocSiteFile->GetDatabaseName()));
        const IidaDatabasePtr db = StoreDatabase();
        ReadSelect(pmProgress, QStringLiteral("Přesun dokumentů"), [&](const TDocumentSiteRec& Head) {
            // ReadSelect may go on calling this for the remaining documents after a cancel; each
            // call then returns before doing anything.
            if (ProgressInterrupted())
                return;
            const QString topic =
                Head.Topic == 0 ? QString() : FDocSiteFile->ReadTopic(Head.Topic, QStringLiteral("???"));
            // The copy comes before the transaction, because it writes to another store. If it
            // does not succeed, neither the document here nor its links have been touched yet.
            if (FDocSiteFile->CopyDocTo(dest, topic, Head.DocId, pmNone, QString(), gcsRequest) != lrOK)
                return;
            // The deletion here and the re-pointed links stand or fall
            // together: links never point to a document that is gone.
            const TDocumentLink here{QString(), Head.DocId};
            const QList<TGrfIdt> objects = FDocLinkFile->ReadObjectLinks(here);
            // The mark is set before the first write to this store, so that a rollback of the
            // database can be matched by taking the undo record back to the same point.
            if (IArchiveMarks* marks = ArchiveMarks())
                marks->MemoryMark();
            const bool transaction = db && db->TransactionStart(false);
            bool ok = FDocSiteFile->DeleteDoc(Head.DocId, pmNone, QString()) == lrOK;
            // A document without links needs just the deletion. Otherwise the chain stops at the
            // first failure, and the old links are removed last, once the new ones are written.
            if (ok && !objects.isEmpty())
                ok = (!BeforeRepointLinks || BeforeRepointLinks(Head.DocId)) &&
                     FDocLinkFile->WriteObjectLinks({Name, Head.DocId}, objects) &&
                     FDocLinkFile->DeleteObjectLinks(here);
            if (transaction) {
                // The commit's own result replaces ok, so a commit that fails leads to the same
                // undo cleanup and message as a failed write.
                if (ok)
                    ok = db->TransactionCommit();
                else
                    db->TransactionRollback();
            }
            if (!ok) {
                if (IArchiveMarks* marks = ArchiveMarks())
                    marks->MemoryBackToMark();
                // The error concerns this document alone; the run is not interrupted here and the
                // next one gets its own transaction.
                ProgressError(Head.SourceName + QStringLiteral(": chyba při přesunu dokumnetu"));
            }
        });
    }
    ShowWithoutMarks();
}

// ---------------------------------------------------------------- the documentation archive

bool TBrwDocumentSite::PelmoTarget(int Index, QString& Database, QString& Table)
{
    if (!FEditable || !FDocSiteFile || !FDocLinkFile)
        return false;
    if (FPelmoTables.isEmpty()) {
        MessageWarning(QStringLiteral("Nejsou k dispozici zádná úložiště archivních dokumentů"));
        return false;
    }
    // The index was stored when the menu items were made, and the table list may be shorter by
    // now.
    if (Index < 0 || Index >= FPelmoTables.size())
        return false;
    Table = FPelmoTables[Index];
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    Database = asc ? asc->GetAppModuleProxy(amPelmo) : QString();
    // The access may have changed since the items were made.
    QString reason;
    if (!asc || !asc->SyncTableAccess(Database, Table, false, reason)) {
        MessageWarning(reason);
        return false;
    }
    return true;
}

void TBrwDocumentSite::mniMoveToPelmoClick(int Index)
{
    QString database, table;
    if (!PelmoTarget(Index, database, table))
        return;
    if (!MessageQuestion(QStringLiteral("Přesunout vybrané dokumenty do archivu dokumentů ") + table + u'?'))
        return;
    const IDocumentSiteFilePtr archive = OpenOtherStore(cApplic, TIdaFullName::Make(database, table, QString()), false);
    if (!archive)
        return;
    const auto close = qScopeGuard([&archive] { archive->Close(); });
    {
        TArchiveMemoryBlock block(QStringLiteral("Přesun dokumentů do archivu"),
                                  {FDocSiteFile->GetDatabaseName(), database});
        std::shared_ptr<IObjLinkTable> sites = FDocLinkFile->ReadLinkTable();
        if (!sites)
            sites = NewMapObject<TObjLinkDocSite>();
        // The archive gets an entry in the link table under its own table name. It must exist
        // before any object link is changed to {table, number}, or those links would name an
        // unknown store. A later run finds it and adds nothing.
        if (!sites->LinkExists(table)) {
            sites->LinkAdd(table, TIdaFullName::Make(database, table, QString()));
            FDocLinkFile->WriteLinkTable(sites);
        }
        ReadSelect(pmProgress, QStringLiteral("Přesun dokumentů do archivu"), [&](const TDocumentSiteRec& Head) {
            // The order copy, links, deletion keeps the links pointing to an existing document
            // wherever the run breaks off. If the deletion fails, the document is in both stores
            // and the links already lead to the archive.
            if (ProgressInterrupted() ||
                !ArchiveStep(FDocSiteFile->CopyDocsTo(archive, QStringLiteral("*"), {Head.DocId}, pmProgress,
                                                      Head.SourceName, gcsRequest),
                             Head.SourceName, QStringLiteral(": chyba při zápisu dokumnetu")))
                return;
            RepointLinks(FDocLinkFile, FOnGetObject, {QString(), Head.DocId}, {table, Head.DocId});
            ArchiveStep(FDocSiteFile->DeleteDocs({Head.DocId}, pmProgress, Head.SourceName), Head.SourceName,
                        QStringLiteral(": chyba při výmazu dokumnetu"));
        });
    }
    ShowWithoutMarks();
}

void TBrwDocumentSite::mniMoveFromPelmoClick(int Index)
{
    QString database, table;
    if (!PelmoTarget(Index, database, table))
        return;
    // The documents are picked in the archive, not in this browser's grid, so the selection and
    // its marks play no part here.
    QList<int32_t> docs;
    const auto pick = DocumentPicker ? DocumentPicker : DesktopPickDocuments;
    if (!pick(cApplic, TIdaFullName::Make(database, table, QString()), docs) || docs.isEmpty())
        return;
    if (!MessageQuestion(QStringLiteral("Přesunout vybrané dokumenty z archivu dokumentace do místního úložiště "
                                        "aplikace?<br>Obkzay z jiných aplikací budou ztraceny!")))
        return;
    const IDocumentSiteFilePtr archive = OpenOtherStore(cApplic, TIdaFullName::Make(database, table, QString()), false);
    if (!archive)
        return;
    const auto close = qScopeGuard([&archive] { archive->Close(); });
    const QString caption = QStringLiteral("Přesun dokumentů z archivu");
    bool whole = true;
    {
        TArchiveMemoryBlock block(caption, {FDocSiteFile->GetDatabaseName(), database});
        // No ReadSelect drives this loop, so the progress is started here with one unit per
        // document; the guard ends it on a break as well as at the normal end.
        ProgressInit(pmProgress, int(docs.size()), caption, cTerminate);
        TProgressDoneGuard done;
        for (const int32_t doc : docs) {
            const QString name = QString::number(doc);
            // A list of one document at a time, so that each is copied, linked and deleted before
            // the next begins.
            if (!ArchiveStep(archive->CopyDocsTo(FDocSiteFile, QStringLiteral("*"), {doc}, pmProgress, QString(),
                                                 gcsRequest),
                             name, QStringLiteral(": chyba při zápisu dokumnetu"))) {
                whole = false;
                break;
            }
            // Only this file's links come back; other applications' links
            // to the archive document are lost with it.
            RepointLinks(FDocLinkFile, FOnGetObject, {table, doc}, {QString(), doc});
            if (!ArchiveStep(archive->DeleteDocs({doc}, pmProgress, QString()), name,
                             QStringLiteral(": chyba při výmazu dokumnetu"))) {
                whole = false;
                break;
            }
            ProgressIncrement(1);
            // Asked after a document is finished: a cancel during the third of ten leaves three
            // moved here and seven untouched in the archive.
            if (ProgressInterrupted()) {
                whole = false;
                break;
            }
        }
    }
    if (!whole)
        return;
    IdaBrowser->RereadRecords();
    RefreshCounts();
}
