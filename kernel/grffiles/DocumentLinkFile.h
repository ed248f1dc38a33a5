#pragma once
// The document-link table of a graphic file: the documents linked to its
// objects, kept in the table of the file's name followed by "_Doc". The
// documents subsystem installs its attacher at start-up; until it does, a
// file gets a link table that has no documents.
//
// A link table belongs to the thread of the file that attached it.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/DocumentCfg.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/IStream.h"
#include "kernel/base/Records.h"
#include "kernel/base/UserRecords.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class IObjLinkTable;
class IDocumentSiteFile;

// Document types as a 16-bit mask; all types are 4095.
using TDocumentTypesMask = uint16_t;
inline constexpr TDocumentTypesMask AllDocumentTypes = 4095;
// The document types a browser is asked to show.
using TDocumentTypes = TDocumentTypesMask;

// The kinds of documents, stored as one byte: never reorder. A mask of
// them (TDocumentTypesMask) has bit 1 << type for each.
enum TDocumentType : uint8_t {
    dtUnknown,
    dtPicture,
    dtDoc,
    dtXls,
    dtPdf,
    dtVideo,
    dtTxt,
    dtRtf,
    dtHtml,
    dtCalibration,
    dtUrl,
    dtAudio
};
inline constexpr int DocumentTypeCount = 12;
constexpr TDocumentTypesMask DocumentTypeBit(TDocumentType Type)
{
    return TDocumentTypesMask(1u << unsigned(Type));
}

// The head of one document of a store: its number (1 .. 2 147 483 647),
// the topic's code (0 the base topic), its file name within the topic, its
// type, caption, the date it is about, the content's length, the checksum
// of the whole content (CalcAdler32 from 0), a comment and its history.
struct TDocumentSiteRec
{
    int32_t DocId = 0;
    int32_t Topic = 0;
    QString SourceName;
    TDocumentType DocType = dtUnknown;
    QString Caption;
    TDateTime AcquisitionDate = 0;
    int64_t Size = 0;
    uint32_t Crc = 0;
    QString Comment;
    THistoryRec History;

    bool operator==(const TDocumentSiteRec&) const = default;
};
using TDocumentSiteRecs = QList<TDocumentSiteRec>;
// What the graphic files read of a linked document.
using TDocumentSiteHead = TDocumentSiteRec;

// Where a document is kept: its storage (site) and its number there.
struct TDocumentLink
{
    QString Site;
    int64_t Id = 0;
    bool operator==(const TDocumentLink&) const = default;
};

struct TDocumentObjectRec
{
    QString Site;
    TDocumentSiteHead Head;
    QString TopicName;
    // The document's number in its site, its type (0 .. 11), its name and
    // the time it was stored.
    int64_t Id = 0;
    uint8_t DocType = 0;
    QString Name;
    QDateTime Date;
    // The Adler-32 sum of the document's data as it was stored (CalcAdler32).
    uint32_t CheckSum = 0;

    TDocumentLink Link() const { return {Site, Id}; }
};
using TDocumentObjectRecs = QList<TDocumentObjectRec>;

// Carries the Adler-32 sum of Size bytes on from Start (modulus 65521). A
// document's sum starts from 0, not from the 1 of the standard.
uint32_t CalcAdler32(uint32_t Start, const char* Buffer, qsizetype Size);
// The same update with a choice of loop: method 0 adds byte by byte, method
// 1 sixteen bytes a step, with the same result; any other method answers 0.
// A null buffer answers 1, as zlib's adler32 does.
uint32_t CalcAdler32(uint32_t Adler, const void* Buffer, qsizetype Length, uint8_t Method);

// Called after each block read of a document's data with the number of
// blocks read so far; false stops the read.
using TDocumentReadProgress = std::function<bool(int Blocks)>;

// Documents whose topic lies on the path of the preferred topic come first,
// those higher on the path before deeper ones, the rest after them (topics
// compared without regard to case); within each rank the newest heads come
// first (dates within one second equal), then by site (the Czech collation,
// case-sensitive) and the heads' numbers; documents equal in all of it keep
// their order.
void SortDocsByPrefferedTopic(TDocumentObjectRecs& Docs, const QString& Topic);
// The order of two documents' dates, newest first: negative when A comes
// first; dates less than one second apart are equal.
int CompareDocDatesNewestFirst(TDateTime A, TDateTime B);
// Sorts Docs by Compare (only its sign counts), breaking its ties by the
// site (the Czech collation, case-sensitive), the heads' numbers and last
// the original place.
void SortDocsWithTies(TDocumentObjectRecs& Docs,
                      const std::function<int(const TDocumentObjectRec&, const TDocumentObjectRec&)>& Compare);

// What the user chose for showing documents: the topic filter of reads and
// the topic whose documents come first. The documents subsystem sets it from
// its configuration.
struct TDocumentShowCfg
{
    QString Filter = QStringLiteral("*");
    QString PreferredTopic;
};

// One document on the clipboard: the head table of its store and its number
// there. An object's clips travel as text in the object's application data.
struct TDocumentClip
{
    TIdaFullName Table;
    int32_t Id = 0;
    bool operator==(const TDocumentClip&) const = default;
};
using TDocumentClips = QList<TDocumentClip>;

// The text form: the clips joined by "\", each clip the database, table,
// password and number joined by ";". No clips give the empty text.
QString DocumentClipsToStr(const TDocumentClips& Clips);
// Back from the text form; a number that does not read is 0. A password
// holding ";" or "\\" does not come back whole: the stream form keeps it.
TDocumentClips StrToDocumentClips(const QString& Text);
// The stream form: the count (Int32), then for each clip the database,
// table and password, each its length in characters (Int32) and its UTF-16LE
// characters, and the number (Int32), all little endian. A new memory stream
// at its start.
IStreamPtr DocumentClipsToStream(const TDocumentClips& Clips);
// Back from the stream form at the stream's position. The stream comes from
// the clipboard: a count or a length that runs past its end gives no clips.
TDocumentClips StreamToDocumentClips(const IStreamPtr& Stream);

// One link row: the object, the document it is tied to and the row's
// history.
struct TDocumentLinkRec
{
    TGrfIdt Idt;
    TDocumentLink Doc;
    THistoryRec History;

    bool operator==(const TDocumentLinkRec&) const = default;
};
using TDocumentLinkRecs = QList<TDocumentLinkRec>;
using TDocumentLinks = QList<TDocumentLink>;
using TDocumentLinkProc = std::function<void(const TDocumentLinkRec& Rec)>;
using TDocumentObjectProc = std::function<void(const TDocumentObjectRec& Rec)>;
// Called after each part read of a document's content with its number and
// the part count; setting Abort ends the read.
using TDocumentProgressProc = std::function<void(int Step, int Count, bool& Abort)>;

class IDocumentLinkFile
{
public:
    virtual ~IDocumentLinkFile() = default;
    // The documents of the types under a topic pattern ("*": any topic)
    // linked to the identifier.
    virtual int CountDocs(const TGrfIdt& Idt, TDocumentTypesMask DocTypes, const QString& Topic) = 0;
    virtual TDocumentObjectRecs ReadDocs(const TGrfIdt& Idt, TDocumentTypesMask DocTypes, const QString& Topic) = 0;
    // Writes the data of Doc to Stream, reporting each block to Progress.
    // True when the read failed or was stopped, with ErrorText saying why.
    virtual bool ReadDocData(const TDocumentObjectRec& Doc, const IStreamPtr& Stream,
                             const TDocumentReadProgress& Progress, QString& ErrorText)
    {
        (void)Doc, (void)Stream, (void)Progress;
        ErrorText = QStringLiteral("Dokument není k dispozici");
        return true;
    }
    // Deletes the object's documents and their links, reporting to the
    // progress of Progress under Caption: lrAbort when the user broke it
    // off, lrError when a document or a link could not be removed.
    virtual TReadResult Delete(const TGrfIdt& Idt, TProgressMode Progress, const QString& Caption)
    {
        (void)Idt, (void)Progress, (void)Caption;
        return lrOK;
    }
    // Removes the object's links, leaving the documents in their stores.
    virtual bool DeleteDocLinks(const TGrfIdt& Idt) { return (void)Idt, true; }
    // The documents linked to the object as clips for the clipboard.
    virtual TDocumentClips ReadClips(const TGrfIdt& Idt) { return (void)Idt, TDocumentClips(); }
    // Whether the object has a link to any document.
    virtual bool AnyDoc(const TGrfIdt& Idt) { return CountDocs(Idt, AllDocumentTypes, QStringLiteral("*")) > 0; }
    // Re-keys every link of OldIdt to NewIdt, all or none: a failure leaves
    // the links as they were and GetLastErrorStr says why.
    virtual bool MoveDocLinks(const TGrfIdt& OldIdt, const TGrfIdt& NewIdt) { return (void)OldIdt, (void)NewIdt, true; }
    // Gives NewIdt a link to every document of OldIdt, which keeps its own;
    // all or none, as MoveDocLinks.
    virtual bool CopyDocLinks(const TGrfIdt& OldIdt, const TGrfIdt& NewIdt) { return (void)OldIdt, (void)NewIdt, true; }
    // Gives the object the documents of the clips (of this or another
    // store): a link to each (PasteLink) or a copy of each in this store
    // (PasteCopy), as the user's settings of pasting answer the questions
    // that come up. lrAbort when the user broke it off, lrError when a clip
    // could not be pasted (GetLastErrorStr says why): a table without
    // document stores takes none.
    virtual TReadResult PasteClips(const TGrfIdt& Idt, const TDocumentClips& Clips, TProgressMode Progress,
                                   const QString& ProgressCaption, TTriStateCollision PasteLink,
                                   TTriStateCollision PasteCopy)
    {
        (void)Idt, (void)Progress, (void)ProgressCaption, (void)PasteLink, (void)PasteCopy;
        return Clips.isEmpty() ? lrOK : lrError;
    }
    // Stores the data of Stream (from its position to its end) as a new
    // document of the type under Topic and Caption, linked to the object,
    // with the two texts and the time. lrAbort when the user broke it off,
    // lrError when it could not be stored (GetLastErrorStr says why): a
    // table without document stores keeps none.
    virtual TReadResult Write(const TGrfIdt& Idt, const QString& Topic, const QString& Caption,
                              const QString& Description, const QString& Keywords, uint8_t DocType,
                              const QDateTime& Time, const IStreamPtr& Stream, TProgressMode Progress,
                              const QString& ProgressText)
    {
        (void)Idt, (void)Topic, (void)Caption, (void)Description, (void)Keywords, (void)DocType, (void)Time,
            (void)Stream, (void)Progress, (void)ProgressText;
        return lrError;
    }
    // Deletes the document of Link with its link to the object; false when
    // it could not (GetLastErrorStr says why).
    virtual bool DeleteDoc(const TGrfIdt& Idt, const TDocumentLink& Link, TProgressMode Progress,
                           const QString& ProgressText)
    {
        (void)Idt, (void)Link, (void)Progress, (void)ProgressText;
        return false;
    }
    // The list of the link sites (the other stores this file links into) as
    // a link table object; null from a link file that keeps no such list.
    virtual std::shared_ptr<IObjLinkTable> ReadLinkTable() { return nullptr; }
    // Replaces the list of the link sites by Value; false when it could not
    // (GetLastErrorStr says why). A link file that keeps no list takes none.
    virtual bool WriteLinkTable(const std::shared_ptr<IObjLinkTable>& Value) { return (void)Value, false; }
    // Why the last operation failed; empty after a success.
    virtual QString GetLastErrorStr() const { return QString(); }

    // ---- the stores, the link rows and the link sites. A link file that
    // keeps no links answers as one without rows and without stores.

    // The own store, opened at the first call (null when it does not open).
    virtual std::shared_ptr<IDocumentSiteFile> GetDocSite() { return nullptr; }
    // The store of a link site; the empty name gives the own store.
    virtual std::shared_ptr<IDocumentSiteFile> GetLinkSite(const QString& Site) { return (void)Site, nullptr; }
    virtual TIdaFullName GetLinkSiteTableName(const QString& Site) { return (void)Site, TIdaFullName(); }
    virtual TIdaError GetLinkSiteResult(const QString& Site) { return (void)Site, TIdaError(idaError); }
    // Every link row in the order of the active index.
    virtual TReadResult ForLinks(TProgressMode Progress, const QString& ProgressCaption, const TDocumentLinkProc& Proc)
    {
        (void)Progress, (void)ProgressCaption, (void)Proc;
        return lrOK;
    }
    // The rows of the objects of a selection table (one with empty link
    // fields for an object without links).
    virtual TReadResult ForLinksSel(TProgressMode Progress, const QString& ProgressCaption,
                                    const QString& SelectFileName, const TDocumentLinkProc& Proc)
    {
        (void)Progress, (void)ProgressCaption, (void)SelectFileName, (void)Proc;
        return lrOK;
    }
    // The own-store rows of the documents of a table of document numbers.
    virtual TReadResult ForLinksDoc(TProgressMode Progress, const QString& ProgressCaption,
                                    const QString& SelectDocName, const TDocumentLinkProc& Proc)
    {
        (void)Progress, (void)ProgressCaption, (void)SelectDocName, (void)Proc;
        return lrOK;
    }
    virtual TDocumentLinks ReadDocLinks(const TGrfIdt& Idt) { return (void)Idt, TDocumentLinks(); }
    // The object's rows by site, then number.
    virtual TDocumentLinkRecs ReadDocRecs(const TGrfIdt& Idt) { return (void)Idt, TDocumentLinkRecs(); }
    // The objects of a document in the order of their identifiers.
    virtual QList<TGrfIdt> ReadObjectLinks(const TDocumentLink& Doc) { return (void)Doc, QList<TGrfIdt>(); }
    virtual bool DeleteObjectLinks(const TDocumentLink& Doc) { return (void)Doc, false; }
    virtual bool DeleteLink(const TGrfIdt& Idt, const TDocumentLink& Doc) { return (void)Idt, (void)Doc, false; }
    virtual bool WriteObjectLinks(const TDocumentLink& Doc, const QList<TGrfIdt>& Idts)
    {
        return (void)Doc, (void)Idts, false;
    }
    // True when at least one of the links was added.
    virtual bool WriteDocLinks(const TGrfIdt& Idt, const TDocumentLinks& Docs) { return (void)Idt, (void)Docs, false; }
    virtual bool WriteDocLinks(const TGrfIdt& Idt, const QString& DocSite, const QList<int32_t>& Docs)
    {
        return (void)Idt, (void)DocSite, (void)Docs, false;
    }
    // Makes the object's links within Topic ("*": all) those of Docs in
    // DocSite.
    virtual bool UpdateDocLinks(const TGrfIdt& Idt, const QString& Topic, const QString& DocSite,
                                const QList<int32_t>& Docs)
    {
        return (void)Idt, (void)Topic, (void)DocSite, (void)Docs, false;
    }
    // Adds one link; a history with users 0 is stamped with the logged-in
    // user and now. False when the link exists or the table refuses it.
    virtual bool AddLink(const TGrfIdt& Idt, const TDocumentLink& Doc, const THistoryRec& History = {})
    {
        return (void)Idt, (void)Doc, (void)History, false;
    }
    virtual bool EditLink(const TGrfIdt& Idt, const TDocumentLink& OldDoc, const TDocumentLink& NewDoc)
    {
        return (void)Idt, (void)OldDoc, (void)NewDoc, false;
    }
    virtual bool ExistLink(const TGrfIdt& Idt, const TDocumentLink& Doc) { return (void)Idt, (void)Doc, false; }
    virtual bool AnyObject(const TDocumentLink& Doc) { return (void)Doc, false; }
    virtual int Count() { return 0; }
    virtual int CountObjects(const TDocumentLink& Doc) { return (void)Doc, 0; }
    // Every document of the object with its head, in link order; missing
    // heads and stores are reported to the progress.
    virtual TReadResult ForDocs(TProgressMode Progress, const QString& ProgressCaption, const TGrfIdt& Idt,
                                const TDocumentObjectProc& Proc)
    {
        (void)Progress, (void)ProgressCaption, (void)Idt, (void)Proc;
        return lrOK;
    }
    virtual bool ReadDocHead(const TDocumentLink& Doc, TDocumentSiteRec& Rec)
    {
        (void)Doc;
        Rec = TDocumentSiteRec();
        return false;
    }
    virtual QString ReadTopic(const QString& Site, int32_t Topic, const QString& DefaultName)
    {
        (void)Site, (void)Topic;
        return DefaultName;
    }
    // The DocIndex-th document of the object, newest first.
    virtual bool LastDoc(const TGrfIdt& Idt, TDocumentTypesMask DocTypes, const QString& Topic, int DocIndex,
                         TDocumentObjectRec& Rec)
    {
        (void)Idt, (void)DocTypes, (void)Topic, (void)DocIndex;
        Rec = TDocumentObjectRec();
        return false;
    }
    // The content of a linked document appended to Data.
    virtual TReadResult ReadDocData(const TDocumentLink& Doc, const IStreamPtr& Data, QString& ErrorMsg,
                                    TProgressMode Progress, const QString& ProgressCaption,
                                    const TDocumentProgressProc& ProgressProc)
    {
        (void)Doc, (void)Data, (void)Progress, (void)ProgressCaption, (void)ProgressProc;
        ErrorMsg = QStringLiteral("Úložište nenalezeno");
        return lrError;
    }
    virtual TReadResult Save(const TDocumentLink& Doc, const QString& FileName, TProgressMode Progress,
                             const QString& ProgressCaption, TTriStateCollision Overwrite)
    {
        (void)Doc, (void)FileName, (void)Progress, (void)ProgressCaption, (void)Overwrite;
        return lrError;
    }
    // Loads a file into the own store under TopicPath and links it.
    virtual TReadResult Load(const TGrfIdt& Idt, const QString& TopicPath, const QString& Caption,
                             const QString& FileName, TProgressMode Progress, const QString& ProgressCaption,
                             TTriStateCollision Overwrite, TTwoStateCollision Resize,
                             TTriStateCollision AllowDuplicity, TTwoStateCollision DeleteSource)
    {
        (void)Idt, (void)TopicPath, (void)Caption, (void)FileName, (void)Progress, (void)ProgressCaption,
            (void)Overwrite, (void)Resize, (void)AllowDuplicity, (void)DeleteSource;
        return lrError;
    }
    // Copying the object's documents into another link file and its store.
    virtual TReadResult CopyDocTo(const std::shared_ptr<IDocumentLinkFile>& DestFile, const TDocumentLinkRec& OldLink,
                                  const TGrfIdt& NewIdt, TProgressMode Progress, const QString& ProgressCaption)
    {
        (void)DestFile, (void)OldLink, (void)NewIdt, (void)Progress, (void)ProgressCaption;
        return lrError;
    }
    virtual TReadResult CopyTo(const std::shared_ptr<IDocumentLinkFile>& DestFile, const TGrfIdt& OldIdt,
                               const TGrfIdt& NewIdt, TProgressMode Progress, const QString& ProgressCaption)
    {
        (void)DestFile, (void)OldIdt, (void)NewIdt, (void)Progress, (void)ProgressCaption;
        return lrError;
    }
    virtual TReadResult ExportTo(const std::shared_ptr<IDocumentLinkFile>& DestFile, const TGrfIdt& OldIdt,
                                 const TGrfIdt& NewIdt, TProgressMode Progress, const QString& ProgressCaption)
    {
        (void)DestFile, (void)OldIdt, (void)NewIdt, (void)Progress, (void)ProgressCaption;
        return lrError;
    }
    virtual TReadResult ExportDocTo(const std::shared_ptr<IDocumentLinkFile>& DestFile,
                                    const TDocumentLinkRec& OldLink, const TGrfIdt& NewIdt, TProgressMode Progress,
                                    const QString& ProgressCaption)
    {
        (void)DestFile, (void)OldLink, (void)NewIdt, (void)Progress, (void)ProgressCaption;
        return lrError;
    }
    // Deletes the links of every object from MinIdt to MaxIdt, unrecorded.
    virtual void ClearLinks(const TGrfIdt& MinIdt, const TGrfIdt& MaxIdt) { (void)MinIdt, (void)MaxIdt; }
    // A second, independent link file on the same table (null when it does
    // not open).
    virtual std::shared_ptr<IDocumentLinkFile> Duplicate() { return nullptr; }
};
using IDocumentLinkFilePtr = std::shared_ptr<IDocumentLinkFile>;

class TDocumentLinkFile
{
public:
    using TAttachProc = std::function<IDocumentLinkFilePtr(const QString& SessionName, const QString& DatabaseName,
                                                           const QString& TableName, const QString& Password)>;
    // The link table TableName of the database; never null.
    static IDocumentLinkFilePtr Attach(const QString& SessionName, const QString& DatabaseName,
                                       const QString& TableName, const QString& Password);
    // Installs the attacher of the documents subsystem; an empty one puts the
    // table without documents back. Returns the one it replaces.
    static TAttachProc SetAttach(TAttachProc Proc);

    // Opening that may fail: the link table, or null with Error
    // (idaTblUnknown when the table does not exist).
    using TOpenProc = std::function<IDocumentLinkFilePtr(const QString& SessionName, const QString& DatabaseName,
                                                         const QString& TableName, const QString& Password,
                                                         bool CanCreate, TIdaError& Error)>;
    // Through the installed opener; without one, as Attach (never null).
    static IDocumentLinkFilePtr Open(const QString& SessionName, const QString& DatabaseName,
                                     const QString& TableName, const QString& Password, bool CanCreate,
                                     TIdaError& Error);
    // Installs the opener of the documents subsystem (empty: none); returns
    // the one it replaces.
    static TOpenProc SetOpen(TOpenProc Proc);

    // The settings of showing documents; defaults until the documents
    // subsystem sets them.
    static TDocumentShowCfg ShowCfg();
    static void SetShowCfg(const TDocumentShowCfg& Value);
};
