// The commands of the site browser that act on the documents of its own
// store: deleting, loading chosen or dropped files, editing web addresses,
// the clipboard, and the commands that look at the documents' map objects.
// Every command that changes the store runs in one undo step of the store's
// database, closed on every path, and then shows the grid anew.
#include "kernel/documents/browsers/BrwDocumentSite.h"
#include "kernel/documents/browsers/DocCrossTest.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/Clipboard.h"
#include "kernel/base/services/ArchiveMemory.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/documents/store/DocumentSiteFile.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjGroup.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QSet>
#include <QUrl>

// Left empty by default, so mniDocumentsLoadClick falls back to DesktopChooseFiles.
std::function<QStringList(const QString& Title, const QString& Filter, int& FilterIndex)>
    TBrwDocumentSite::LoadFilesChooser;

namespace {

// Shared by the clipboard paste and by dropped files, so both progress runs carry the same
// caption.
const QString cPasteCaption = QStringLiteral("Vkládání dokumentů");
const QString cDeleteCaption = QStringLiteral("Mazaní dokumentů");
const QString cTerminate = QStringLiteral("Chcete skutečně přerušit průběh?");

// Returns a copy, so a command that keeps it in a local works with the same rules to its end.
// Without a map or a configuration manager the default-constructed settings apply.
TDocumentCfg DocumentCfg()
{
    const std::shared_ptr<ICfgMgr> cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDocument() : TDocumentCfg();
}

QStringList DesktopChooseFiles(const QString& Title, const QString& Filter, int& FilterIndex)
{
    TFileDialog dialog(QFileDialog::AcceptOpen, {ofFileMustExist});
    dialog.setWindowTitle(Title);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.SetFilter(Filter);
    // FilterIndex goes in and out: the dialog starts on the caller's filter and the choice is
    // written back only after acceptance. A cancelled dialog therefore leaves FFileTypeIndex, the
    // form's memory of the last filter, as it was.
    dialog.SetFilterIndex(FilterIndex);
    dialog.SetFileName(QString());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    FilterIndex = dialog.FilterIndex();
    return dialog.selectedFiles();
}

// The local files of a list of addresses, in their order.
QStringList LocalFiles(const QList<QUrl>& Urls)
{
    // Addresses that are not local files are dropped silently, so a list of web addresses alone
    // gives an empty result. Both drag handlers rely on that to pass the event on to the base
    // class.
    QStringList files;
    for (const QUrl& url : Urls)
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

// The store of a clip as the messages name it.
QString ClipStoreName(const TDocumentClip& Clip)
{
    // Database "maps" with table "docs" reads "maps->docs".
    return Clip.Table.DatabaseName + QStringLiteral("->") + Clip.Table.TableName;
}

} // namespace

// ---------------------------------------------------------------- shared

QString TBrwDocumentSite::SelectedText() const
{
    // Marks count only in multi mode with an open selection table. Three marks give the text "3";
    // no marks, or a single-choice browser, give the source name held in FSelect.
    const int marked = MultiMode() && FSelectFile ? FSelectFile->GetRecordCount() : 0;
    return marked > 0 ? FloatToStrGrouped(0, false, marked) : FSelect.SourceName;
}

void TBrwDocumentSite::RefreshCounts()
{
    RestartRecordCounter();
    UpdateSelectionStatus();
    UpdateControls();
}

void TBrwDocumentSite::ShowHead(const TDocumentSiteRec& Head)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    // A DocId of 0 means that the command stored nothing to show. The callers pass an untouched
    // record in that case, and the grid is then only reread.
    if (source && Head.DocId != 0) {
        // FSelect is set here directly, so Focused() already answers with the new head when the
        // counts and the preview are refreshed below.
        FSelect = Head;
        // The grid finds its place by a whole record, not by a number, so the head is first
        // written into a buffer laid out for the grid's own data source.
        TidaRecordBuffer rec(source);
        SetHeadFields(*source, rec.Data(), Head);
        IdaBrowser->RereadFromRecord(rec.Data());
    } else {
        IdaBrowser->RereadRecords();
    }
    RefreshCounts();
    ShowPreview(true);
}

bool TBrwDocumentSite::DeleteSelected(const QString& Caption)
{
    QList<int32_t> docs;
    {
        // The undo step lasts as long as this block object. The inner braces end it before the
        // grid is reread, and the early return below ends it too.
        TArchiveMemoryBlock block(Caption, {FDocSiteFile->GetDatabaseName()});
        // The numbers are collected first and deleted afterwards, so the store does not change
        // while ReadSelect is still walking through the selection.
        ReadSelect(pmNone, QString(), [&](const TDocumentSiteRec& Head) { docs << Head.DocId; });
        // Any result but lrOK, a user's abort included, stops here: the links are kept, and so are
        // the marks and FSelect. The Caption parameter names the undo step, while cDeleteCaption
        // heads the progress run.
        if (FDocSiteFile->DeleteDocs(docs, pmProgress, cDeleteCaption) != lrOK)
            return false;
        RemoveDocumentLinks(docs);
    }
    // The old focused head may be one of the deleted documents, so it is forgotten before anything
    // is shown again; FocusChanged then reads the record the grid now stands on.
    FSelect = TDocumentSiteRec();
    ShowWithoutMarks();
    return true;
}

void TBrwDocumentSite::ShowWithoutMarks()
{
    // The marks go first, so that the reread already draws the rows without them. A browser
    // without a selection table skips this.
    if (FSelectFile)
        FSelectFile->Clear();
    IdaBrowser->RereadRecords();
    // Must follow the reread, since the grid may now stand on another record than FSelect
    // describes.
    FocusChanged();
    RefreshCounts();
}

void TBrwDocumentSite::ReloadTopicsKeepingLayout()
{
    // The layout is kept in memory only, so this round trip writes nothing into the user's
    // configuration.
    TMemIniFile layout;
    const QString section = QStringLiteral("Topics");
    // LoadTopics fills the tree anew, so the layout has to be saved before it and applied after
    // it, under the same section name.
    TopicTree->SaveLayout(&layout, section, false);
    LoadTopics();
    TopicTree->LoadLayout(&layout, section, false);
}

// ---------------------------------------------------------------- deleting

void TBrwDocumentSite::mniDocumentsDeleteClick()
{
    // HasRecord accepts either a focused record or marks, which matches what ReadSelect will go
    // through.
    if (!FEditable || !FDocSiteFile || !HasRecord())
        return;
    if (!MessageQuestionFmt(QStringLiteral("Odstranit vybrané dokumenty (%s)?"), {SelectedText()}))
        return;
    DeleteSelected(QStringLiteral("odstranění dokumentů"));
}

// ---------------------------------------------------------------- loading files

void TBrwDocumentSite::mniDocumentsLoadClick()
{
    if (!FEditable || !FDocSiteFile)
        return;
    const auto choose = LoadFilesChooser ? LoadFilesChooser : DesktopChooseFiles;
    // The filter index is the form's own field, passed by reference, so the next loading starts
    // with the filter chosen last.
    const QStringList files = choose(QStringLiteral("Nahrát dokumenty"),
                                     GetPictureFileFilter(AllDocumentTypes, true, true), FFileTypeIndex);
    if (files.isEmpty())
        return;
    TDocumentSiteRec head;
    // The number of files is part of the question: four files ask "Nahrát dokumenty (4)?". A
    // refusal leaves before the undo step is opened.
    if (!NewDocumentHead(head, QStringLiteral("Nahrát dokumenty (") + QString::number(files.size()) +
                                   QStringLiteral(")?")))
        return;
    QList<int32_t> docs;
    // Stays empty when no document was loaded, which makes ShowHead reread the grid without
    // looking for a record.
    TDocumentSiteRec last;
    {
        TArchiveMemoryBlock block(QStringLiteral("přidání dokumentů"), {FDocSiteFile->GetDatabaseName()});
        const TDocumentCfg cfg = DocumentCfg();
        // The topic, caption, comment and date from the one question apply to the whole batch;
        // docs receives the numbers of the documents, and the last of them is shown afterwards.
        FDocSiteFile->LoadDocs(head.Topic, head.Caption, head.Comment, head.AcquisitionDate, files, docs,
                               AllDocumentTypes, pmProgress, QStringLiteral("Nahrávání dokumentů"),
                               cfg.LoadOverwrite, cfg.LoadResize, cfg.LoadAllowDuplicity, cfg.LoadDeleteSource);
        if (!docs.isEmpty())
            FDocSiteFile->ReadHead(docs.last(), last);
    }
    // Called outside the inner braces, so the undo step is already closed when the grid is reread.
    ShowHead(last);
}

void TBrwDocumentSite::DropFiles(const QStringList& Files)
{
    if (!FEditable || !FDocSiteFile || Files.isEmpty())
        return;
    TDocumentSiteRec head;
    if (!NewDocumentHead(head, QStringLiteral("Vložit dokumenty přetažením?")))
        return;
    // After a drop the grid goes to the first document of the batch, whereas mniDocumentsLoadClick
    // goes to the last.
    TDocumentSiteRec first;
    {
        TArchiveMemoryBlock block(QStringLiteral("přetažení dokumentů"), {FDocSiteFile->GetDatabaseName()});
        const TDocumentCfg cfg = DocumentCfg();
        QList<int32_t> docs;
        // Dropped files follow the overwrite rule of pasting, not of loading.
        if (FDocSiteFile->LoadDocs(head.Topic, head.Caption, head.Comment, head.AcquisitionDate, Files, docs,
                                   AllDocumentTypes, pmProgress, cPasteCaption, cfg.PasteOverwrite, cfg.LoadResize,
                                   cfg.LoadAllowDuplicity, cfg.LoadDeleteSource) != lrOK)
            MessageError(FDocSiteFile->GetLastErrorStr());
        else if (!docs.isEmpty())
            FDocSiteFile->ReadHead(docs.first(), first);
    }
    ShowHead(first);
}

void TBrwDocumentSite::dragEnterEvent(QDragEnterEvent* Event)
{
    // A drag is taken only by an editable browser that is not choosing documents for a caller, and
    // only when at least one local file is in it. Everything else is left to the base class.
    if (FEditable && !SelectMode() && !FSelecting && Event->mimeData()->hasUrls() &&
        !LocalFiles(Event->mimeData()->urls()).isEmpty())
        Event->acceptProposedAction();
    else
        TbrwMulti::dragEnterEvent(Event);
}

void TBrwDocumentSite::dropEvent(QDropEvent* Event)
{
    // Only the presence of local files is tested here; whether the store may be changed is checked
    // by DropFiles.
    const QStringList files = LocalFiles(Event->mimeData()->urls());
    if (files.isEmpty()) {
        TbrwMulti::dropEvent(Event);
        return;
    }
    // The drop ends with the window system before the files are loaded.
    Event->acceptProposedAction();
    DropFiles(files);
}

// ---------------------------------------------------------------- web addresses

void TBrwDocumentSite::mniEditUrlClick()
{
    if (!FEditable || !FDocSiteFile)
        return;
    const QString caption = QStringLiteral("Změna odkazu URL");
    const QString table = FDocSiteFile->GetTableName();
    // Documents of other types in the selection are passed over, so a mixed selection may be
    // edited. The undo step, the progress run and the error reports come from ModifySelected.
    ModifySelected(
        caption, dtUrl,
        [&](TDocumentSiteRec& Head) {
            // The input dialog is handed over as a callback that changes the address in place and
            // returns false when the user cancels, so it is asked for each document separately.
            return EditWebLinkDocument(FDocSiteFile, Head, caption, table, [](QString& Address) {
                return TInputEditDlg::Execute(QStringLiteral("Změnit odkaz do internetu"), QStringLiteral("URL"), 400,
                                              Address, 0, ipRequired);
            });
        },
        [](const TDocumentSiteRec& Head, TPictureStepResult Error) {
            // Any error other than psReadError is worded as a write error.
            return Head.SourceName +
                   (Error == psReadError ? QStringLiteral(": chyba při čtení dokumentu ")
                                         : QStringLiteral(": chyba při zápisu dokumentu ")) +
                   Head.SourceName;
        });
}

// ---------------------------------------------------------------- the clipboard

bool TBrwDocumentSite::CopyToClipboard()
{
    // WriteDocStream is called on the concrete class, not through the interface. The cast also
    // yields null for a store that is not open, so one test covers both cases.
    auto* store = dynamic_cast<TDocumentSiteFile*>(FDocSiteFile.get());
    if (!store || !HasRecord())
        return false;
    QList<int32_t> docs;
    // An abort (1) or an error (2) gives up the copy and leaves the clipboard as it was. Cutting
    // depends on this, because it deletes the documents after a true result.
    if (ReadSelect(pmProgress, QStringLiteral("Kopíruji dokumenty do schránky"),
                   [&](const TDocumentSiteRec& Head) { docs << Head.DocId; }) != 0 ||
        docs.isEmpty())
        return false;
    // The stream is completed in memory before the clipboard is touched, so a failed write does
    // not replace its old content.
    const IStreamPtr stream = NewMemoryIStream();
    if (!store->WriteDocStream(docs, stream)) {
        // The general text stands in when the store gives no error text of its own.
        MessageError(FDocSiteFile->GetLastErrorStr().isEmpty() ? QStringLiteral("Chyba při kopírování dokumentů")
                                                               : FDocSiteFile->GetLastErrorStr());
        return false;
    }
    // The clipboard takes ownership of this object in setMimeData, so it must not be deleted here.
    auto* mime = new QMimeData;
    mime->setData(ClipFormat(), stream->AsMemory()->Data());
    QGuiApplication::clipboard()->setMimeData(mime);
    return true;
}

void TBrwDocumentSite::mniDocumentsCopyClick()
{
    CopyToClipboard();
    // The clipboard's content may have changed, and with it the answer of ClipboardAccepted for
    // the paste command.
    UpdateControls();
}

void TBrwDocumentSite::mniDocumentsCutClick()
{
    if (!FEditable || !FDocSiteFile || !HasRecord())
        return;
    // Asked before copying, so a refusal changes neither the clipboard nor the store.
    if (!MessageQuestionFmt(QStringLiteral("Vyjmout vybrané dokumenty (%s) do schránky?"), {SelectedText()}))
        return;
    // Only what reached the clipboard whole is deleted here.
    if (CopyToClipboard())
        DeleteSelected(QStringLiteral("vyjmutí dokumentů"));
    UpdateControls();
}

void TBrwDocumentSite::PasteDocumentClips(const QByteArray& Data, const TDocumentSiteRec& Head, int32_t& Last)
{
    (void)Head;
    // A clip is only a reference: the database, table and password of a store and a document
    // number. The content is read from that store now, so each clip opens its own source.
    const TDocumentClips clips = StreamToDocumentClips(NewMemoryIStream(Data));
    const TDocumentCfg cfg = DocumentCfg();
    ProgressInit(pmProgress, int(clips.size()), cPasteCaption, cTerminate);
    // Ends the progress run on every way out of the loop, the breaks included.
    TProgressDoneGuard done;
    for (const TDocumentClip& clip : clips) {
        if (ProgressInterrupted())
            break;
        TIdaError error;
        const IDocumentSiteFilePtr source = TDocumentSiteFile::Open(
            QStringLiteral("applic"), clip.Table.DatabaseName, clip.Table.TableName, clip.Table.Password, false, error);
        // A store that cannot be opened costs only its own clip: it is reported as a warning and
        // the loop goes on.
        if (!source) {
            ProgressWarning(QStringLiteral("Chyba při otevření úložiště ") + ClipStoreName(clip) +
                            QStringLiteral(" - ") + IdaErrorToStr(error));
            // Skipped clips are counted as well, so five clips with one unreadable store still
            // advance the progress by five steps.
            ProgressIncrement(1);
            continue;
        }
        TDocumentSiteRec head;
        if (!source->ReadHead(clip.Id, head)) {
            ProgressWarning(QStringLiteral("Dokument ") + QString::number(clip.Id) +
                            QStringLiteral(" nenalezen v úložišti ") + ClipStoreName(clip));
            // From here on the source is open, so each path that leaves this pass closes it first.
            source->Close();
            ProgressIncrement(1);
            continue;
        }
        const TCollisionSolution answer = CollisionQuestion(
            QStringLiteral("Vložit dokument"), FDocSiteFile->GetTableName(),
            QStringLiteral("Vložit dokument ") + head.SourceName + u'?', {csAbort, csOverwrite, csSkip, csOverwriteAll, csSkipAll},
            {QStringLiteral("Zkopírovat"), QStringLiteral("Přeskočit")}, cfg.PasteOverwrite);
        // No answer is treated like an abort and ends the whole paste. Clips copied earlier remain
        // in the store as part of the caller's undo step.
        if (answer == csAbort || answer == csNone) {
            source->Close();
            break;
        }
        // Any other answer copies nothing; the clip is still closed and counted below.
        if (answer == csOverwrite) {
            // The topic is handed over by its full name, not by the source's topic number. Number
            // 0 is the base topic, whose name is empty.
            const QString topic =
                head.Topic == 0 ? QString() : source->ReadTopic(head.Topic, QStringLiteral("???"));
            // The user has already answered for this document, so the copy is told to overwrite.
            switch (source->CopyDocTo(FDocSiteFile, topic, clip.Id, pmProgress, head.SourceName, gcsOverwriteAll)) {
            case lrOK:
                Last = clip.Id;
                break;
            case lrAbort:
                // The break below leaves only the switch. Marking the run as interrupted is what
                // stops the loop, at the test that opens the next pass, after this source has been
                // closed.
                ProgressInterrupt();
                break;
            case lrError:
                // A failed copy is recorded in the progress run and does not stop the remaining
                // clips.
                ProgressError(QStringLiteral("Chyba při kopírování dokumentu ") + ClipStoreName(clip) +
                              QStringLiteral(" - ") + QString::number(clip.Id));
                break;
            }
        }
        source->Close();
        ProgressIncrement(1);
    }
}

void TBrwDocumentSite::mniDocumentsPasteClick()
{
    if (!FEditable || !FDocSiteFile)
        return;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return;
    // One question supplies the topic, caption, comment and date for everything the clipboard may
    // hold.
    TDocumentSiteRec head;
    if (!NewDocumentHead(head, QStringLiteral("Chcete vložit dokumenty ze schránky?")))
        return;
    // The clipboard may change under the questions: what it held is taken first.
    const QByteArray documents = mime->data(ClipFormat());
    const QByteArray links = mime->data(RegisterClipboardFormat(cDocumentLinksClipFormat));
    const QStringList files = mime->hasUrls() ? LocalFiles(mime->urls()) : QStringList();
    const QString text = mime->hasText() ? mime->text() : QString();
    // The clipboard formats do not exclude one another, and each one found is pasted in turn. The
    // latest success decides what is shown: documents ending with 12 followed by a file stored as
    // 15 show 15.
    int32_t last = 0;
    {
        // One undo step covers all the formats, so undoing takes back the whole paste.
        TArchiveMemoryBlock block(QStringLiteral("vložení dokumentů"), {FDocSiteFile->GetDatabaseName()});
        const TDocumentCfg cfg = DocumentCfg();
        if (!documents.isEmpty()) {
            QList<int32_t> docs;
            if (FDocSiteFile->PasteDocs(head.Topic, head.Caption, head.Comment, head.AcquisitionDate,
                                        NewMemoryIStream(documents), docs, AllDocumentTypes, pmProgress,
                                        cPasteCaption, cfg.PasteOverwrite) == lrError)
                MessageError(FDocSiteFile->GetLastErrorStr());
            // Read whatever the result was, so documents pasted before an abort can still be
            // shown.
            if (!docs.isEmpty())
                last = docs.last();
        }
        if (!links.isEmpty())
            PasteDocumentClips(links, head, last);
        // The desktop's file list stands for the one file name of other
        // systems: its first local file is taken.
        if (!files.isEmpty()) {
            int32_t doc = 0;
            // Success with number 0 brings no document to show, so an earlier result in last is
            // kept.
            if (FDocSiteFile->LoadDoc(head.Topic, head.Caption, head.Comment, head.AcquisitionDate, files.first(),
                                      doc, pmProgress, cPasteCaption, cfg.PasteOverwrite, cfg.LoadResize,
                                      cfg.LoadAllowDuplicity, cfg.LoadDeleteSource) == lrOK &&
                doc != 0)
                last = doc;
        }
        // The prefix must stand at the very start and in lower case; any other text is ignored
        // without a message.
        if (text.startsWith(QLatin1String("http://"))) {
            int32_t doc = 0;
            if (WriteUrlDocument(FDocSiteFile, head, text, doc) == lrOK)
                last = doc;
            else
                MessageError(FDocSiteFile->GetLastErrorStr());
        }
    }
    TDocumentSiteRec shown;
    // With nothing pasted, shown stays empty and ShowHead only rereads the grid.
    if (last != 0)
        FDocSiteFile->ReadHead(last, shown);
    ShowHead(shown);
}

// ---------------------------------------------------------------- the documents' objects

void TBrwDocumentSite::mniObjectsViewClick()
{
    if (!FDocLinkFile || !FOnGetObject || !HasRecord())
        return;
    const auto group = NewMapObject<tObjGroup>();
    QSet<QString> asked;
    bool first = true;
    ReadSelect(pmProgress, QStringLiteral("Vyhledání objektů"), [&](const TDocumentSiteRec& Head) {
        for (const TGrfIdt& idt : FDocLinkFile->ReadObjectLinks({QString(), Head.DocId})) {
            // The identifier's text serves as the set's key, so an object linked to several of the
            // documents is looked up and added once.
            const QString key = GrfIdtToStr(idt);
            if (asked.contains(key))
                continue;
            // Noted before the lookup, so a missing object linked to several documents is warned
            // about once, not for each of them.
            asked.insert(key);
            const std::shared_ptr<IGrfObject> obj = FOnGetObject(idt);
            if (!obj) {
                ProgressWarning(QStringLiteral("Objekt ") + key + QStringLiteral(" nenalezen"));
                continue;
            }
            // The group takes its layer type and table from the first object really found, before
            // that object is added. A missing object does not use up this turn.
            if (first) {
                group->SetLayerType(obj->GetLayerType());
                group->SetTable(obj->GetTable());
                first = false;
            }
            group->ObjectAdd(obj);
        }
    });
    // Without any object the browser stays open, so the user can choose other documents.
    if (group->GetObjectCount() == 0) {
        MessageWarning(QStringLiteral("Nenalezen žádný objekt pro vybrané dokumenty"));
        return;
    }
    if (const ILocalizationMgrPtr loc = Map ? Map->GetLocalization() : nullptr)
        loc->Localize(QStringLiteral("Vyhledat objekty dokumentů"), group);
    // Closes the modal browser with an accepted result, after the group has been handed to the
    // map.
    accept();
}

void TBrwDocumentSite::mniObjectsReportClick()
{
    if (!FDocLinkFile || !HasRecord())
        return;
    const QString title = QStringLiteral("Objekty připojené k dokumentu");
    THtmlReport report(title);
    report.Add(QStringLiteral("<h1>Objekty připojené k dokumentu</h1>"));
    report.Add(QStringLiteral("<table>"));
    ReadSelect(pmNone, QString(), [&](const TDocumentSiteRec& Head) {
        // Captions and object names are free text, so they are escaped; otherwise a "<" or "&" in
        // them would damage the table.
        report.Add(QStringLiteral("<tr><th align=\"right\">") + QString::number(Head.DocId) +
                   QStringLiteral("</th><th align=\"left\">") + Head.Caption.toHtmlEscaped() +
                   QStringLiteral("</th></tr>"));
        const QList<TGrfIdt> objects = FDocLinkFile->ReadObjectLinks({FDocSite, Head.DocId});
        // Numbering starts again from 1 under each document.
        int n = 0;
        for (const TGrfIdt& idt : objects) {
            // An object that cannot be obtained is still listed, by the text of its identifier, so
            // the report works without the object callback too.
            const std::shared_ptr<IGrfObject> obj = FOnGetObject ? FOnGetObject(idt) : nullptr;
            const QString name = obj ? obj->GetObjectName() : GrfIdtToStr(idt);
            report.Add(QStringLiteral("<tr><td align=\"right\">") + QString::number(++n) +
                       QStringLiteral(".</td><td align=\"left\">") + name.toHtmlEscaped() +
                       QStringLiteral("</td></tr>"));
        }
        // A document without links gets a row saying so, instead of a heading with nothing under
        // it.
        if (objects.isEmpty())
            report.Add(QStringLiteral("<tr><td></td><td align=\"left\">bez objektů</td></tr>"));
    });
    report.Add(QStringLiteral("</table>"));
    report.Show();
}

void TBrwDocumentSite::mniSelectByObjectsClick()
{
    const std::shared_ptr<ILayerGRF> grf = GrfLayer();
    const std::shared_ptr<ISelectFile> selection = grf ? grf->SelectFile() : nullptr;
    // An empty table name means there is no selection of map objects to search by.
    if (!FDocSiteFile || !FSelectFile || !selection || selection->GetTableName().isEmpty())
        return;
    // A second reference to the shared mark table, held for as long as ReadDocsSel calls back.
    const IidaTablePtr marks = FSelectFile;
    // The documents found are added to the present marks, which are not cleared first. Only the
    // selection table changes, so no undo step is opened.
    FDocSiteFile->ReadDocsSel(pmProgress, QStringLiteral("Výběr dokumentů"), selection->GetTableName(), QString(),
                              [&](const TDocumentSiteRec& Head) { PutHeadRow(marks, {Head.DocId}, Head, true); });
    IdaBrowser->RereadRecords();
    RefreshCounts();
}

void TBrwDocumentSite::mniCrossTestClick()
{
    if (!FEditable || !FDocSiteFile)
        return;
    // The dialog gets a local pointer that it may replace. If it comes back null or still points
    // to the browser's own table, there is nothing to take over and the marks stay.
    IidaTablePtr selection = FSelectFile;
    if (!TDocCrossTestDlg::Execute(FDocSiteFile, FDocLinkFile, selection, FOnExistObject) || !selection ||
        selection == FSelectFile)
        return;
    // The found documents become the marks of this browser.
    QList<int32_t> docs;
    // The buffer and the field position both belong to the dialog's table, not to FSelectFile.
    TidaRecordBuffer rec(selection);
    const int field = selection->FieldIndex(QStringLiteral("DocId"));
    // The numbers are copied out before the old marks are cleared; a record that cannot be read is
    // left out.
    for (bool ok = selection->First(); ok; ok = selection->Next())
        if (selection->RecordRead(rec.Data(), false))
            docs << selection->GetTrueValue(rec.Data(), field).toInt();
    // The test's result replaces the marks, unlike mniSelectByObjectsClick, which adds to them.
    if (FSelectFile)
        FSelectFile->Clear();
    FillSelection(docs);
    // Applies the topic restriction of the grid again before the counts are refreshed.
    ChangeTopics();
    RefreshCounts();
}
