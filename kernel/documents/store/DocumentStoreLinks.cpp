/*
 * Joins the links between map objects and documents to the stores that hold the documents. Each
 * link carries a site and a number: an empty site means this file's own store, which GetDocSite
 * opens on first use, and any other site goes through GetLinkSite and the cache of linked sites.
 * Reading resolves each link to its store and takes the head or content from there. Adding stores
 * the document first and links it afterwards. Deleting unlinks first and removes a document only
 * when no object uses it any more. Copying and exporting write the links into the destination file
 * and then bring over the documents its store lacks.
 */
#include "kernel/documents/store/DocumentStoreLinks.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/documents/store/DocumentReads.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/documents/store/DocumentSiteFile.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "platform/engine/SqlLiterals.h"

namespace {

// Text has to be UTF-8. The Czech messages below pass through here, so saving this source in
// another encoding would garble them.
QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

const QString cTerminate = u("Chcete skutečně přerušit průběh?");
const int cQueryTimeout = 60000;
// Stands for two things: as the filter of ReadDocs it lets documents of any topic through, and as
// the destination topic of a copy it keeps the topic paths of the source store.
const QString cAnyTopic = QStringLiteral("*");

// A document's number as messages show it: grouped by three.
QString DocNumberText(int64_t Id)
{
    return FloatToStrGrouped(3, false, double(Id));
}

// A link as messages show it: the site, ":" and the number.
QString LinkText(const TDocumentLink& Doc)
{
    return ConcatWithSep(Doc.Site, DocNumberText(Doc.Id), QStringLiteral(":"));
}

// Builds the record callers see from a head they have already read. Site has to be the link's own
// site, because the record's link is later resolved through it. A document without a caption is
// named by its source file name, and an acquisition date of 0 gives a null QDateTime instead of a
// converted zero date.
TDocumentObjectRec ObjectRec(const QString& Site, const TDocumentSiteRec& Head, const QString& TopicName)
{
    TDocumentObjectRec r;
    r.Site = Site;
    r.Head = Head;
    r.TopicName = TopicName;
    r.Id = Head.DocId;
    r.DocType = uint8_t(Head.DocType);
    r.Name = Head.Caption.isEmpty() ? Head.SourceName : Head.Caption;
    r.Date = Head.AcquisitionDate == 0 ? QDateTime() : DateTimeToQDateTime(Head.AcquisitionDate);
    r.CheckSum = Head.Crc;
    return r;
}

} // namespace

TDocumentStoreLinks::~TDocumentStoreLinks() = default;

// ---------------------------------------------------------------- opening

std::shared_ptr<TDocumentStoreLinks> TDocumentStoreLinks::Open(const QString& SessionName,
                                                               const QString& DatabaseName, const QString& BaseName,
                                                               const QString& Password, bool CanCreate,
                                                               TIdaError& Error)
{
    return OpenAs<TDocumentStoreLinks>(SessionName, DatabaseName, BaseName, Password, CanCreate, Error);
}

std::shared_ptr<TDocumentStoreLinks> TDocumentStoreLinks::Open(const QString& SessionName, const TIdaFullName& Table,
                                                               bool CanCreate, TIdaError& Error)
{
    return Open(SessionName, Table.DatabaseName, Table.TableName, Table.Password, CanCreate, Error);
}

std::shared_ptr<TDocumentStoreLinks> TDocumentStoreLinks::Attach(const QString& SessionName,
                                                                 const QString& DatabaseName,
                                                                 const QString& BaseName, const QString& Password)
{
    // The check comes before any table is touched; without the database interface the answer is
    // null.
    if (!CheckMapInterfaces(QStringLiteral("TDocumentLinkFile.Attach"), cmiIda))
        return nullptr;
    return AttachAs<TDocumentStoreLinks>(SessionName, DatabaseName, BaseName, Password);
}

void TDocumentStoreLinks::Install()
{
    TDocumentLinkTable::Converter = ConvertDocumentStoreV27;
    InstallAs<TDocumentStoreLinks>();
}

// Opens the same tables afresh under the same session and password. CanCreate is false, so tables
// that have disappeared in the meantime are not made again.
IDocumentLinkFilePtr TDocumentStoreLinks::Duplicate()
{
    TIdaError error;
    return Open(GetSessionName(), GetDatabaseName(), FBaseName, GetPassword(), false, error);
}

// Closes the own store and the cached sites. The stores are shared pointers that others may still
// hold, so each is closed explicitly rather than left to the last reference. Cache entries may
// have no store yet, hence the test. References got earlier from GetDocSite or GetLinkSite are
// closed stores after this.
void TDocumentStoreLinks::CloseStores()
{
    if (FDocFile)
        FDocFile->Close();
    FDocFile.reset();
    for (TLinkCacheEntry& entry : FLinkCache)
        if (entry.Site)
            entry.Site->Close();
    ReleaseLinkSites();
}

void TDocumentStoreLinks::Close()
{
    TDocumentLinkTable::Close();
    CloseStores();
}

// ---------------------------------------------------------------- stores

IDocumentSiteFilePtr TDocumentStoreLinks::GetDocSite()
{
    // A failed opening is remembered in FDocResult. Later calls answer null at once, so walking a
    // hundred links does not try the opening, or report it, a hundred times.
    if (FDocResult.Number != idaNone)
        return nullptr;
    if (!FDocFile) {
        FDocFile = TDocumentSiteFile::Open(GetSessionName(), GetDatabaseName(), FBaseName, GetPassword(), FCanCreate,
                                           FDocResult);
        if (!FDocFile) {
            // Open can fail without giving a number. A general error is put in then, since with
            // idaNone the test at the top would let every further call try again.
            if (FDocResult.Number == idaNone)
                FDocResult = TIdaError(idaError);
            ProgressError(u("Chyba při otevření úložistě dokumentů ") + GetDatabaseName() + QStringLiteral("/")
                          + FBaseName);
        }
    }
    return FDocFile;
}

IDocumentSiteFilePtr TDocumentStoreLinks::OpenSiteStore(const TIdaFullName& Table, TIdaError& Error)
{
    // Sites are the application's shared stores, whatever this file's
    // session.
    IDocumentSiteFilePtr site = TDocumentSiteFile::Open(QStringLiteral("applic"), Table, false, Error);
    // A null store always comes with an error number, so callers may test either of them.
    if (!site && Error.Number == idaNone)
        Error = TIdaError(idaError);
    return site;
}

// The one place where a link's site turns into a store. An empty site is the own store; a site
// missing from the link table gives null, as does one whose store cannot be had, so every caller
// has to test the result.
IDocumentSiteFilePtr TDocumentStoreLinks::GetLinkSite(const QString& Site)
{
    if (Site.isEmpty())
        return GetDocSite();
    const int i = LinkSiteIndex(Site);
    return i < 0 ? nullptr : CachedLinkSite(i);
}

// ---------------------------------------------------------------- walking links

TReadResult TDocumentStoreLinks::ForLinks(TProgressMode Progress, const QString& ProgressCaption,
                                          const TDocumentLinkProc& Proc)
{
    return ReadRecords(Progress, ProgressCaption, QString(), true, rdForward,
                       [&](void* Rec) { Proc(RecordToRec(Rec)); });
}

// Runs Sql and hands each row to Proc as a link record. The rows need the columns of the link
// table, because SourceToRec converts them by that layout; this is why the callers select source.*
// and nothing else. An exception, also one thrown by Proc, is logged and becomes lrError, and the
// rows already passed to Proc stay processed.
TReadResult TDocumentStoreLinks::ForQuery(TProgressMode Progress, const QString& ProgressCaption, const QString& Sql,
                                          const TDocumentLinkProc& Proc)
{
    const auto work = Work();
    if (!FTable)
        return lrError;
    try {
        const IidaQueryPtr query =
            Map->GetIda()->ExecQuery(GetSessionName(), GetDatabaseName(), GetPassword(), Sql, cQueryTimeout);
        if (!query)
            throw Exception(QStringLiteral("Chyba v sestavení SQL!"));
        ProgressInit(Progress, query->GetRecordCount(), ProgressCaption, cTerminate);
        // Declared right after ProgressInit so that its destructor runs on every way out,
        // including an exception from Proc.
        TProgressDoneGuard done;
        bool aborted = false;
        // Rows come in batches of 1000, but the user's break is tested after each row. The row in
        // hand has already gone to Proc when the answer false stops the reading.
        ReadBatches(query, 1000, [&](const void* Rec) {
            Proc(SourceToRec(*query, Rec));
            ProgressIncrement(1);
            aborted = ProgressInterrupted();
            return !aborted;
        });
        return aborted ? lrAbort : lrOK;
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, ExceptionText(e));
        return lrError;
    }
}

// The selection table has to have the columns Kind, Level, Specif and Number. All four together
// identify an object, so the join compares every one of them; leaving one out would bring in links
// of other objects. Table names go into the text as quoted identifiers because they cannot be
// passed as values.
TReadResult TDocumentStoreLinks::ForLinksSel(TProgressMode Progress, const QString& ProgressCaption,
                                             const QString& SelectFileName, const TDocumentLinkProc& Proc)
{
    return ForQuery(Progress, ProgressCaption,
                    QStringLiteral("SELECT source.* FROM ") + SqlQuotedIdent(SelectFileName)
                        + QStringLiteral(" AS sel LEFT JOIN ") + SqlQuotedIdent(GetTableName())
                        + QStringLiteral(" AS source ON (sel.Kind = source.Kind) AND (sel.Level = source.Level) AND "
                                         "(sel.Specif = source.Specif) AND (sel.Number = source.Number)"),
                    Proc);
}

// Selects by document number instead of by object. The condition on DocSite keeps to documents of
// the own store, since the same number on another site is a different document. It also drops
// selected numbers that no link has: their joined columns are NULL, which never equals ''.
TReadResult TDocumentStoreLinks::ForLinksDoc(TProgressMode Progress, const QString& ProgressCaption,
                                             const QString& SelectDocName, const TDocumentLinkProc& Proc)
{
    return ForQuery(Progress, ProgressCaption,
                    QStringLiteral("SELECT source.* FROM ") + SqlQuotedIdent(SelectDocName)
                        + QStringLiteral(" AS sel LEFT JOIN ") + SqlQuotedIdent(GetTableName())
                        + QStringLiteral(" AS source ON (sel.DocId = source.DocId) WHERE (source.DocSite = '')"),
                    Proc);
}

// ---------------------------------------------------------------- reading documents

TReadResult TDocumentStoreLinks::ForDocs(TProgressMode Progress, const QString& ProgressCaption, const TGrfIdt& Idt,
                                         const TDocumentObjectProc& Proc)
{
    const TDocumentLinks links = ReadDocLinks(Idt);
    ProgressInit(Progress, int(links.size()), ProgressCaption, cTerminate);
    TProgressDoneGuard done;
    for (const TDocumentLink& link : links) {
        const IDocumentSiteFilePtr site = GetLinkSite(link.Site);
        TDocumentSiteRec head;
        if (site && site->ReadHead(int32_t(link.Id), head)) {
            head.DocId = int32_t(link.Id);
            Proc(ObjectRec(link.Site, head, ReadTopic(link.Site, head.Topic, QString())));
        } else if (site) {
            ProgressError(QStringLiteral("Dokument ") + DocNumberText(link.Id) + QStringLiteral(" nenalezen"));
        } else {
            ProgressError(u("Úložište ") + link.Site + u(" neotevřeno pro dokument ") + DocNumberText(link.Id));
        }
        ProgressIncrement(1);
        if (ProgressInterrupted())
            return lrAbort;
    }
    return lrOK;
}

bool TDocumentStoreLinks::ReadDocHead(const TDocumentLink& Doc, TDocumentSiteRec& Rec)
{
    // Cleared first, so a failed reading leaves nothing of an earlier document in a record the
    // caller uses again.
    Rec = TDocumentSiteRec();
    const IDocumentSiteFilePtr site = GetLinkSite(Doc.Site);
    return site && site->ReadHead(int32_t(Doc.Id), Rec);
}

// DefaultName comes back both when the store cannot be reached and, through the store, when it
// does not know the topic.
QString TDocumentStoreLinks::ReadTopic(const QString& Site, int32_t Topic, const QString& DefaultName)
{
    const IDocumentSiteFilePtr site = GetLinkSite(Site);
    return site ? site->ReadTopic(Topic, DefaultName) : DefaultName;
}

// Collects the documents of an object that pass both the type mask and the topic. Links whose
// store or document cannot be read are left out without a message, unlike in ForDocs.
TDocumentObjectRecs TDocumentStoreLinks::ReadDocs(const TGrfIdt& Idt, TDocumentTypesMask DocTypes,
                                                  const QString& Topic)
{
    const TDocumentLinks links = ReadDocLinks(Idt);
    const bool anyTopic = Topic == cAnyTopic;
    // Topics are compared by the own store's code, also for the documents
    // of other sites.
    int32_t code = -1;
    // An unknown topic, or an own store that does not open, leaves the code at -1. Topic codes
    // start at 1 and 0 means no topic, so nothing matches then. An empty Topic gives 0 and selects
    // the documents without a topic.
    if (!anyTopic)
        if (const IDocumentSiteFilePtr own = GetDocSite())
            code = own->FindTopic(Topic);
    TDocumentObjectRecs docs;
    for (const TDocumentLink& link : links) {
        TDocumentSiteRec head;
        if (!ReadDocHead(link, head))
            continue;
        // The mask has one bit per type: type 3 is tested against 1 << 3 = 8. The conversion to
        // unsigned turns a negative type into a huge number, so one comparison rejects it too and
        // the shift stays within its range.
        if (unsigned(head.DocType) > 15 || !(DocTypes & (1u << unsigned(head.DocType))))
            continue;
        if (!anyTopic && head.Topic != code)
            continue;
        // The number is taken from the link, so the record is right whether or not ReadHead fills
        // it in.
        head.DocId = int32_t(link.Id);
        docs << ObjectRec(link.Site, head, ReadTopic(link.Site, head.Topic, QString()));
    }
    return docs;
}

// DocIndex counts from 0 in the order SortDocs gives for dsbDate, after the type and topic
// filters. Rec is emptied even when the index is out of range and the answer is false.
bool TDocumentStoreLinks::LastDoc(const TGrfIdt& Idt, TDocumentTypesMask DocTypes, const QString& Topic,
                                  int DocIndex, TDocumentObjectRec& Rec)
{
    TDocumentObjectRecs docs = ReadDocs(Idt, DocTypes, Topic);
    SortDocs(docs, dsbDate);
    Rec = TDocumentObjectRec();
    if (DocIndex < 0 || DocIndex >= docs.size())
        return false;
    Rec = docs[DocIndex];
    return true;
}

TReadResult TDocumentStoreLinks::ReadDocData(const TDocumentLink& Doc, const IStreamPtr& Data, QString& ErrorMsg,
                                             TProgressMode Progress, const QString& ProgressCaption,
                                             const TDocumentProgressProc& ProgressProc)
{
    ErrorMsg.clear();
    const IDocumentSiteFilePtr site = GetLinkSite(Doc.Site);
    if (!site) {
        ErrorMsg = u("Úložište nenalezeno");
        return lrError;
    }
    const TReadResult r = site->ReadDocData(int32_t(Doc.Id), Data, Progress, ProgressCaption, ProgressProc);
    // Copied whatever the result, because the next operation on the store may replace its text.
    ErrorMsg = site->GetLastErrorStr();
    return r;
}

bool TDocumentStoreLinks::ReadDocData(const TDocumentObjectRec& Doc, const IStreamPtr& Stream,
                                      const TDocumentReadProgress& Progress, QString& ErrorText)
{
    TDocumentProgressProc proc;
    // Without a Progress the function stays empty and the store gets none to call. Steps are
    // passed on counted from 1: step 0 arrives as 1. A false from Progress raises Abort. Progress
    // is captured by reference, which is enough because proc lives only for this call.
    if (Progress)
        proc = [&](int Step, int, bool& Abort) {
            if (!Progress(Step + 1))
                Abort = true;
        };
    const TReadResult r = ReadDocData(Doc.Link(), Stream, ErrorText, pmNone, QString(), proc);
    // Breaking off need not leave a reason in the store, so a text is supplied for it; a reason
    // already given is kept.
    if (r == lrAbort && ErrorText.isEmpty())
        ErrorText = u("Čtení dokumentu bylo přerušeno");
    return r != lrOK;
}

TReadResult TDocumentStoreLinks::Save(const TDocumentLink& Doc, const QString& FileName, TProgressMode Progress,
                                      const QString& ProgressCaption, TTriStateCollision Overwrite)
{
    const IDocumentSiteFilePtr site = GetLinkSite(Doc.Site);
    if (!site)
        return lrError;
    return site->SaveDoc(int32_t(Doc.Id), FileName, Progress, ProgressCaption, nullptr, Overwrite);
}

// ---------------------------------------------------------------- adding documents

TReadResult TDocumentStoreLinks::Write(const TGrfIdt& Idt, const QString& TopicPath, const QString& Caption,
                                       const QString& SourceName, const QString& Comment, TDocumentType DocType,
                                       TDateTime AcquisitionDate, const IStreamPtr& Data, TProgressMode Progress,
                                       const QString& ProgressCaption)
{
    const IDocumentSiteFilePtr own = GetDocSite();
    if (!own) {
        SetLastErrorStr(IdaErrorToStr(FDocResult));
        return lrError;
    }
    TDocumentSiteRec head;
    head.DocId = own->UniqueDocId();
    // Makes the missing levels of the path; an empty path gives 0, a document without a topic.
    head.Topic = own->WriteTopic(TopicPath);
    head.SourceName = SourceName;
    head.DocType = DocType;
    head.Caption = Caption;
    head.AcquisitionDate = AcquisitionDate;
    head.Comment = Comment;
    head.History = NewHistory();
    const TReadResult r = own->WriteDoc(head, Data, Progress, ProgressCaption);
    // Taken over before the result is tested, so the reason is there on the failing return as
    // well.
    SetLastErrorStr(own->GetLastErrorStr());
    if (r != lrOK)
        return r;
    // The document stays in the store when its link is refused.
    if (!AddLink(Idt, {QString(), head.DocId})) {
        SetLastErrorStr(u("Chyba při přidávání odkazu na dokument ") + DocNumberText(head.DocId));
        return lrError;
    }
    return lrOK;
}

TReadResult TDocumentStoreLinks::Write(const TGrfIdt& Idt, const QString& TopicPath, const QString& Caption,
                                       const QString& SourceName, const QString& Comment, uint8_t DocType,
                                       const QDateTime& Time, const IStreamPtr& Data, TProgressMode Progress,
                                       const QString& ProgressCaption)
{
    // Tested before the conversion below, since a number outside the enumeration would otherwise
    // be stored as a type.
    if (DocType >= DocumentTypeCount) {
        SetLastErrorStr(u("Neznámý typ dokumentu ") + QString::number(DocType));
        return lrError;
    }
    return Write(Idt, TopicPath, Caption, SourceName, Comment, TDocumentType(DocType),
                 Time.isValid() ? QDateTimeToDateTime(Time) : TDateTime(0), Data, Progress, ProgressCaption);
}

// Like Write, but the content comes from a file and the store decides about collisions and
// duplicates. The id it answers may be that of a document already stored and taken instead of the
// file, so the link has to use id and not assume a new document.
TReadResult TDocumentStoreLinks::Load(const TGrfIdt& Idt, const QString& TopicPath, const QString& Caption,
                                      const QString& FileName, TProgressMode Progress, const QString& ProgressCaption,
                                      TTriStateCollision Overwrite, TTwoStateCollision Resize,
                                      TTriStateCollision AllowDuplicity, TTwoStateCollision DeleteSource)
{
    const IDocumentSiteFilePtr own = GetDocSite();
    if (!own)
        return lrError;
    const int32_t topic = own->WriteTopic(TopicPath);
    int32_t id = 0;
    const TReadResult r = own->LoadDoc(topic, Caption, QString(), 0, FileName, id, Progress, ProgressCaption,
                                       Overwrite, Resize, AllowDuplicity, DeleteSource);
    SetLastErrorStr(own->GetLastErrorStr());
    // The store's result stands whether the link is accepted or not.
    if (r == lrOK)
        AddLink(Idt, {QString(), id});
    return r;
}

// ---------------------------------------------------------------- removing documents

TReadResult TDocumentStoreLinks::DeleteDocResult(const TGrfIdt& Idt, const TDocumentLink& Link,
                                                 TProgressMode Progress, const QString& ProgressCaption)
{
    const IDocumentSiteFilePtr own = GetDocSite();
    if (!own)
        return lrError;
    DeleteLink(Idt, Link);
    // Asked after the unlinking; before it, the link being removed would itself count as a use and
    // the document would never go.
    if (Link.Site.isEmpty() && !AnyObject(Link)) {
        const TReadResult r = own->DeleteDoc(int32_t(Link.Id), Progress, ProgressCaption);
        SetLastErrorStr(own->GetLastErrorStr());
        return r;
    }
    return lrOK;
}

bool TDocumentStoreLinks::DeleteDoc(const TGrfIdt& Idt, const TDocumentLink& Link, TProgressMode Progress,
                                    const QString& ProgressCaption)
{
    return DeleteDocResult(Idt, Link, Progress, ProgressCaption) == lrOK;
}

TReadResult TDocumentStoreLinks::Delete(const TGrfIdt& Idt, TProgressMode Progress, const QString& ProgressCaption)
{
    const IDocumentSiteFilePtr own = GetDocSite();
    if (!own)
        return lrError;
    // The links are read before they are deleted, since afterwards nothing would tell which
    // documents the object had.
    const TDocumentLinks links = ReadDocLinks(Idt);
    // Documents go only once nothing links them: a failed unlinking
    // deletes none.
    if (!DeleteDocLinks(Idt))
        return lrError;
    QList<int32_t> orphans;
    // An object may link a document more than once, so each number is taken once. AnyObject runs
    // after the unlinking and finds only the links of other objects.
    for (const TDocumentLink& l : links)
        if (l.Site.isEmpty() && !orphans.contains(int32_t(l.Id)) && !AnyObject(l))
            orphans << int32_t(l.Id);
    if (orphans.isEmpty())
        return lrOK;
    const TReadResult r = own->DeleteDocs(orphans, Progress, ProgressCaption);
    SetLastErrorStr(own->GetLastErrorStr());
    return r;
}

// ---------------------------------------------------------------- copying to another link file

IDocumentSiteFilePtr TDocumentStoreLinks::DestStore(const IDocumentLinkFilePtr& DestFile, IDocumentSiteFilePtr& Own)
{
    Own = GetDocSite();
    return Own && DestFile ? DestFile->GetDocSite() : nullptr;
}

TReadResult TDocumentStoreLinks::CopyDocTo(const IDocumentLinkFilePtr& DestFile, const TDocumentLinkRec& OldLink,
                                           const TGrfIdt& NewIdt, TProgressMode Progress,
                                           const QString& ProgressCaption)
{
    IDocumentSiteFilePtr own;
    const IDocumentSiteFilePtr dest = DestStore(DestFile, own);
    if (!dest)
        return lrError;
    DestFile->AddLink(NewIdt, OldLink.Doc, OldLink.History);
    // Numbers are kept in copying, so a document the destination already has under this number is
    // not copied again. A link to another site stays a link to that site and needs no content
    // here.
    if (!OldLink.Doc.Site.isEmpty() || dest->Exists(int32_t(OldLink.Doc.Id)))
        return lrOK;
    return own->CopyDocTo(dest, cAnyTopic, int32_t(OldLink.Doc.Id), Progress, ProgressCaption, gcsRequest);
}

// Copies all links of OldIdt to NewIdt, sites and histories included, and gathers the own
// documents the destination lacks. They are then copied in one call, so the user's answers and the
// progress cover them together. Collecting each number once keeps a document linked twice from
// being copied twice.
TReadResult TDocumentStoreLinks::CopyTo(const IDocumentLinkFilePtr& DestFile, const TGrfIdt& OldIdt,
                                        const TGrfIdt& NewIdt, TProgressMode Progress,
                                        const QString& ProgressCaption)
{
    IDocumentSiteFilePtr own;
    const IDocumentSiteFilePtr dest = DestStore(DestFile, own);
    if (!dest)
        return lrError;
    QList<int32_t> missing;
    for (const TDocumentLinkRec& row : ReadDocRecs(OldIdt)) {
        DestFile->AddLink(NewIdt, row.Doc, row.History);
        const int32_t id = int32_t(row.Doc.Id);
        if (row.Doc.Site.isEmpty() && !missing.contains(id) && !dest->Exists(id))
            missing << id;
    }
    if (missing.isEmpty())
        return lrOK;
    return own->CopyDocsTo(dest, cAnyTopic, missing, Progress, ProgressCaption, gcsRequest);
}

// Makes the destination independent of other sites: where CopyTo keeps a link's site, this writes
// an empty one and copies the content from whichever store holds it. A link to document 7 on
// another site becomes a link to document 7 of the destination's own store.
TReadResult TDocumentStoreLinks::ExportTo(const IDocumentLinkFilePtr& DestFile, const TGrfIdt& OldIdt,
                                          const TGrfIdt& NewIdt, TProgressMode Progress,
                                          const QString& ProgressCaption)
{
    IDocumentSiteFilePtr own;
    const IDocumentSiteFilePtr dest = DestStore(DestFile, own);
    if (!dest)
        return lrError;
    const TDocumentLinkRecs rows = ReadDocRecs(OldIdt);
    if (rows.isEmpty())
        return lrOK;
    ProgressInit(Progress, int(rows.size()), ProgressCaption, cTerminate);
    TProgressDoneGuard done;
    TReadResult result = lrOK;
    for (const TDocumentLinkRec& row : rows) {
        const int32_t id = int32_t(row.Doc.Id);
        DestFile->AddLink(NewIdt, {QString(), id}, row.History);
        const IDocumentSiteFilePtr site = GetLinkSite(row.Doc.Site);
        if (!site) {
            // An unreachable store or a failed copy is reported and the next link follows; only an
            // abort ends the loop.
            ProgressError(u("Nenalezeno úložiště ") + row.Doc.Site);
        } else if (!dest->Exists(id)) {
            result = site->CopyDocsTo(dest, cAnyTopic, {id}, Progress, ProgressCaption, gcsRequest);
            if (result == lrAbort)
                break;
            if (result == lrError)
                ProgressError(u("Chyab při kopírování dokumentu ") + LinkText(row.Doc));
        }
        ProgressIncrement(1);
        // An export broken off is not reported as complete.
        if (ProgressInterrupted())
            return lrAbort;
    }
    return result;
}

// ExportTo for a single link. A store that cannot be found is reported and still answers lrOK,
// with the link already written.
TReadResult TDocumentStoreLinks::ExportDocTo(const IDocumentLinkFilePtr& DestFile, const TDocumentLinkRec& OldLink,
                                             const TGrfIdt& NewIdt, TProgressMode Progress,
                                             const QString& ProgressCaption)
{
    IDocumentSiteFilePtr own;
    const IDocumentSiteFilePtr dest = DestStore(DestFile, own);
    if (!dest)
        return lrError;
    const int32_t id = int32_t(OldLink.Doc.Id);
    DestFile->AddLink(NewIdt, {QString(), id}, OldLink.History);
    const IDocumentSiteFilePtr site = GetLinkSite(OldLink.Doc.Site);
    if (!site) {
        ProgressError(u("Nenalezeno úložiště ") + OldLink.Doc.Site);
        return lrOK;
    }
    if (dest->Exists(id))
        return lrOK;
    return site->CopyDocsTo(dest, cAnyTopic, {id}, Progress, ProgressCaption, gcsRequest);
}

// ---------------------------------------------------------------- pasting clips

TReadResult TDocumentStoreLinks::PasteClips(const TGrfIdt& Idt, const TDocumentClips& Clips, TProgressMode Progress,
                                            const QString& ProgressCaption, TTriStateCollision PasteLink,
                                            TTriStateCollision PasteCopy)
{
    const IDocumentSiteFilePtr own = GetDocSite();
    if (!own)
        return lrError;
    LinkSiteIndex(QString());
    ProgressInit(Progress, int(Clips.size()), ProgressCaption, cTerminate);
    TProgressDoneGuard done;
    const TCollisionSolutions answers{csAbort, csOverwrite, csSkip, csOverwriteAll, csSkipAll};
    for (const TDocumentClip& clip : Clips) {
        ProgressIncrement(1);
        if (ProgressInterrupted())
            return lrAbort;
        const QString storeName = IdaFullNameToStr(clip.Table);
        TIdaError error;
        // The clip names the store it came from, which is opened only for this turn of the loop
        // and never created. An unreachable store or a missing document costs just this clip, with
        // a warning.
        const IDocumentSiteFilePtr store = TDocumentSiteFile::Open(GetSessionName(), clip.Table, false, error);
        if (!store) {
            ProgressWarning(u("Chyba při otevření úložiště ") + storeName + QStringLiteral(" - ")
                            + IdaErrorToStr(error));
            continue;
        }
        TDocumentSiteRec head;
        if (!store->ReadHead(clip.Id, head)) {
            ProgressWarning(QStringLiteral("Dokument ") + DocNumberText(clip.Id) + u(" nenalezen v úložišti ")
                            + storeName);
            continue;
        }
        TCollisionSolution answer =
            CollisionQuestion(QStringLiteral("Připojit dokument"), own->GetTableName(),
                              QStringLiteral("Připojit dokument ") + head.SourceName + QStringLiteral("?"), answers,
                              {u("Připojit"), u("Přeskočit")}, PasteLink);
        // A question left without an answer counts as an abort of the whole pasting.
        if (answer == csAbort || answer == csNone)
            return lrAbort;
        if (answer != csOverwrite)
            continue;
        const TDocumentLink link{FLinkTable->FindLink(clip.Table.DatabaseName, clip.Table.TableName), clip.Id};
        // An empty site makes the link point to the own store, so the document has to be there
        // before it is linked. A clip taken from the own store is found by Exists and goes on
        // without the second question.
        if (link.Site.isEmpty() && !own->Exists(clip.Id)) {
            answer = CollisionQuestion(QStringLiteral("Zkopírovat dokument"), own->GetTableName(),
                                       u("Zkopírovat připojovaný dokument ") + head.SourceName + QStringLiteral("?"),
                                       answers, {u("Zkopírovat"), u("Přeskočit")}, PasteCopy);
            if (answer == csAbort || answer == csNone)
                return lrAbort;
            if (answer != csOverwrite)
                continue;
            const QString topic = store->ReadTopic(head.Topic, QStringLiteral("???"));
            const TReadResult r = store->CopyDocTo(own, topic, clip.Id, Progress, head.SourceName, gcsOverwriteAll);
            if (r == lrAbort)
                return lrAbort;
            if (r == lrError) {
                ProgressError(u("Chyba při kopírování dokumentu ") + storeName + QStringLiteral(" - ")
                              + LinkText(link));
                return lrError;
            }
        }
        if (!AddLink(Idt, link))
            MessageWarningFmt(u("Chyba při přidávání odkazu na dokument %s"), {LinkText(link)});
    }
    return lrOK;
}
