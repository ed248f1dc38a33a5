#pragma once
// TDocumentStoreLinks: the link file of a document store with the stores
// behind it. Over the link rows and link sites of TDocumentLinkTable it
// opens the own store (base name B) and the stores of the link sites, and
// answers the operations on documents: reading them with their heads
// through the links, writing and loading new ones into the own store and
// linking them, deleting documents no object links any more, copying and
// exporting an object's documents into another link file, pasting clips and
// walking links by SQL.
//
// Install() makes it the link file every graphic file and store attaches
// and opens, with the conversion of older stores (ConvertDocumentStoreV27)
// run by Open.
//
// The stores are opened at most once per instance, at the first need; a
// failed open is remembered and not retried. Main thread only.
#include "kernel/documents/DocumentLinkTable.h"
#include "kernel/documents/store/DocumentSiteIntf.h"

#include <functional>

class TDocumentStoreLinks : public TDocumentLinkTable
{
public:
    using TDocumentLinkTable::TDocumentLinkTable;
    ~TDocumentStoreLinks() override;

    static std::shared_ptr<TDocumentStoreLinks> Open(const QString& SessionName, const QString& DatabaseName,
                                                     const QString& BaseName, const QString& Password,
                                                     bool CanCreate, TIdaError& Error);
    static std::shared_ptr<TDocumentStoreLinks> Open(const QString& SessionName, const TIdaFullName& Table,
                                                     bool CanCreate, TIdaError& Error);
    static std::shared_ptr<TDocumentStoreLinks> Attach(const QString& SessionName, const QString& DatabaseName,
                                                       const QString& BaseName, const QString& Password);
    static void Install();

    IDocumentSiteFilePtr GetDocSite() override;
    IDocumentSiteFilePtr GetLinkSite(const QString& Site) override;

    TReadResult ForLinks(TProgressMode Progress, const QString& ProgressCaption, const TDocumentLinkProc& Proc) override;
    TReadResult ForLinksSel(TProgressMode Progress, const QString& ProgressCaption, const QString& SelectFileName,
                            const TDocumentLinkProc& Proc) override;
    TReadResult ForLinksDoc(TProgressMode Progress, const QString& ProgressCaption, const QString& SelectDocName,
                            const TDocumentLinkProc& Proc) override;

    TReadResult ForDocs(TProgressMode Progress, const QString& ProgressCaption, const TGrfIdt& Idt,
                        const TDocumentObjectProc& Proc) override;
    bool ReadDocHead(const TDocumentLink& Doc, TDocumentSiteRec& Rec) override;
    QString ReadTopic(const QString& Site, int32_t Topic, const QString& DefaultName) override;
    TDocumentObjectRecs ReadDocs(const TGrfIdt& Idt, TDocumentTypesMask DocTypes, const QString& Topic) override;
    bool LastDoc(const TGrfIdt& Idt, TDocumentTypesMask DocTypes, const QString& Topic, int DocIndex,
                 TDocumentObjectRec& Rec) override;
    TReadResult ReadDocData(const TDocumentLink& Doc, const IStreamPtr& Data, QString& ErrorMsg,
                            TProgressMode Progress, const QString& ProgressCaption,
                            const TDocumentProgressProc& ProgressProc) override;
    // The content of the document of Doc's site and number: true when the
    // read failed or was stopped, with ErrorText saying why.
    bool ReadDocData(const TDocumentObjectRec& Doc, const IStreamPtr& Stream, const TDocumentReadProgress& Progress,
                     QString& ErrorText) override;
    TReadResult Save(const TDocumentLink& Doc, const QString& FileName, TProgressMode Progress,
                     const QString& ProgressCaption, TTriStateCollision Overwrite) override;

    // A new document of the own store linked to the object (SourceName and
    // Comment of its head; an invalid Time gives no acquisition date).
    TReadResult Write(const TGrfIdt& Idt, const QString& TopicPath, const QString& Caption,
                      const QString& SourceName, const QString& Comment, uint8_t DocType, const QDateTime& Time,
                      const IStreamPtr& Data, TProgressMode Progress, const QString& ProgressCaption) override;
    TReadResult Write(const TGrfIdt& Idt, const QString& TopicPath, const QString& Caption,
                      const QString& SourceName, const QString& Comment, TDocumentType DocType,
                      TDateTime AcquisitionDate, const IStreamPtr& Data, TProgressMode Progress,
                      const QString& ProgressCaption);
    TReadResult Load(const TGrfIdt& Idt, const QString& TopicPath, const QString& Caption, const QString& FileName,
                     TProgressMode Progress, const QString& ProgressCaption, TTriStateCollision Overwrite,
                     TTwoStateCollision Resize, TTriStateCollision AllowDuplicity,
                     TTwoStateCollision DeleteSource) override;

    // Unlinks the document and deletes it when it lies in the own store and
    // no object links it any more; true when that came out lrOK.
    bool DeleteDoc(const TGrfIdt& Idt, const TDocumentLink& Link, TProgressMode Progress,
                   const QString& ProgressCaption) override;
    TReadResult DeleteDocResult(const TGrfIdt& Idt, const TDocumentLink& Link, TProgressMode Progress,
                                const QString& ProgressCaption);
    TReadResult Delete(const TGrfIdt& Idt, TProgressMode Progress, const QString& ProgressCaption) override;

    TReadResult CopyDocTo(const IDocumentLinkFilePtr& DestFile, const TDocumentLinkRec& OldLink,
                          const TGrfIdt& NewIdt, TProgressMode Progress, const QString& ProgressCaption) override;
    TReadResult CopyTo(const IDocumentLinkFilePtr& DestFile, const TGrfIdt& OldIdt, const TGrfIdt& NewIdt,
                       TProgressMode Progress, const QString& ProgressCaption) override;
    TReadResult ExportTo(const IDocumentLinkFilePtr& DestFile, const TGrfIdt& OldIdt, const TGrfIdt& NewIdt,
                         TProgressMode Progress, const QString& ProgressCaption) override;
    TReadResult ExportDocTo(const IDocumentLinkFilePtr& DestFile, const TDocumentLinkRec& OldLink,
                            const TGrfIdt& NewIdt, TProgressMode Progress, const QString& ProgressCaption) override;
    TReadResult PasteClips(const TGrfIdt& Idt, const TDocumentClips& Clips, TProgressMode Progress,
                           const QString& ProgressCaption, TTriStateCollision PasteLink,
                           TTriStateCollision PasteCopy) override;

    IDocumentLinkFilePtr Duplicate() override;
    // Closes the table, then the own store and every site store opened.
    void Close() override;

protected:
    IDocumentSiteFilePtr OpenSiteStore(const TIdaFullName& Table, TIdaError& Error) override;

private:
    TReadResult ForQuery(TProgressMode Progress, const QString& ProgressCaption, const QString& Sql,
                         const TDocumentLinkProc& Proc);
    void CloseStores();
    // DestFile's own store when this file's own store (Own) is there too.
    IDocumentSiteFilePtr DestStore(const IDocumentLinkFilePtr& DestFile, IDocumentSiteFilePtr& Own);

    IDocumentSiteFilePtr FDocFile;
};

// Converts the store B of the older layout (version 2.7: one head table
// whose rows carry their object, parts keyed by it, files in a storage
// folder and web addresses) into the current store with its links. True
// when the store is in the current layout afterwards (or already was);
// false with ErrorText, when not empty, saying why. The older tables stay as
// "_V27_" + B and "_V27_" + B + "P".
bool ConvertDocumentStoreV27(const QString& SessionName, const QString& DatabaseName, const QString& BaseName,
                             QString& ErrorText, const QString& Password);
// The older layout's head and part tables (version 2.7 and 1.0, records of
// 73 and 28 bytes).
const TidaFields& DocumentSiteFieldsV27();
const TidaIndices& DocumentSiteIndicesV27();
const TidaFields& DocumentPartFieldsV27();
const TidaIndices& DocumentPartIndicesV27();
inline constexpr TVersion DocumentSiteVersionV27{7, 2};
inline constexpr TVersion DocumentPartVersionV27{0, 1};
inline constexpr int32_t DocumentSiteRecordSizeV27 = 73;
inline constexpr int32_t DocumentPartRecordSizeV27 = 28;
// Where an older document's content was: in the part table, a file in the
// storage folder, a web address.
enum TDocumentSiteV27 : uint8_t { dsBlob, dsStorage, dsUrl };

// Asks for the folder of the stored files, captioned Title; an empty answer
// cancels. A dialog by default; tests answer through it.
extern std::function<QString(const QString& Title)> DocumentStorageFolderPicker;
