#pragma once
// The face of a document store through which everybody reaches it: one
// store keeps documents in a head table (one record per document), a part
// table (each document's content in parts of at most 524 288 bytes,
// compressed for the kinds that compress well, each with a running
// checksum) and a topic table (the topics' full paths, levels joined by
// "\"). TDocumentSiteFile is the store on the database layer.
//
// The operations answering TReadResult answer lrOK, lrAbort when the user
// broke them off (or answered abort), lrError with the reason in
// GetLastErrorStr.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/DocumentCfg.h"
#include "kernel/base/IStream.h"
#include "kernel/base/Records.h"
#include "kernel/grffiles/DocumentLinkFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// One stored part: the document, its 0-based number, whether the bytes are
// compressed, the checksum of the content up to the end of this part (0:
// never checked) and the stored bytes.
struct TDocumentPartRec
{
    int32_t DocId = 0;
    int32_t Part = 0;
    bool Compress = false;
    uint32_t Crc = 0;
    IStreamPtr Data;
};
using TDocumentPartRecs = QList<TDocumentPartRec>;

// One topic: its code (1, 2, ...) and its full path.
struct TDocumentTopicRec
{
    int32_t Code = 0;
    QString Name;
    bool operator==(const TDocumentTopicRec&) const = default;
};
using TDocumentTopicRecs = QList<TDocumentTopicRec>;

using TDocumentSiteProc = std::function<void(const TDocumentSiteRec& Rec)>;
using TDocumentPartProc = std::function<void(const TDocumentPartRec& Rec)>;
using TDocumentTopicProc = std::function<void(const TDocumentTopicRec& Rec)>;

class IDocumentSiteFile;
using IDocumentSiteFilePtr = std::shared_ptr<IDocumentSiteFile>;

class IDocumentSiteFile
{
public:
    virtual ~IDocumentSiteFile() = default;

    virtual TIdaFullName GetFullName() = 0;
    virtual QString GetSessionName() = 0;
    virtual QString GetDatabaseName() = 0;
    // The store's name: its head table's.
    virtual QString GetTableName() = 0;
    virtual QString GetPassword() = 0;
    virtual QString GetLastErrorStr() = 0;

    virtual bool ReadHead(int32_t DocId, TDocumentSiteRec& Rec) = 0;
    // Appends the document's content to Data.
    virtual TReadResult ReadDocData(int32_t DocId, const IStreamPtr& Data, TProgressMode ProgressMode,
                                    const QString& ProgressCaption, const TDocumentProgressProc& ProgressProc) = 0;
    virtual bool Exists(int32_t DocId) = 0;
    // A random number that no document has.
    virtual int32_t UniqueDocId() = 0;
    // The first numbered variant of SourceName ("foto (2).jpg", ...) that
    // no document of the topic has; never SourceName itself.
    virtual QString UniqueDocName(int32_t Topic, const QString& SourceName) = 0;
    virtual bool FindDoc(int32_t Topic, const QString& SourceName, TDocumentSiteRec& Rec) = 0;
    // Another document with the checksum Crc than DocId itself.
    virtual bool FindDuplicate(int32_t DocId, uint32_t Crc, TDocumentSiteRec& Rec) = 0;
    virtual TReadResult ReadDocs(TProgressMode ProgressMode, const QString& ProgressCaption, const QString& Filter,
                                 const TDocumentSiteProc& Proc) = 0;
    // The heads of the documents linked to the objects of the selection
    // table SelectFileName.
    virtual TReadResult ReadDocsSel(TProgressMode ProgressMode, const QString& ProgressCaption,
                                    const QString& SelectFileName, const QString& Filter,
                                    const TDocumentSiteProc& Proc) = 0;
    virtual TReadResult ReadParts(TProgressMode ProgressMode, const QString& ProgressCaption, const QString& Filter,
                                  const TDocumentPartProc& Proc) = 0;
    virtual bool DeletePart(int32_t DocId, int32_t Part) = 0;
    virtual bool AddHead(const TDocumentSiteRec& Rec) = 0;
    virtual bool AddPart(const TDocumentPartRec& Part) = 0;
    virtual bool ModifyHead(const TDocumentSiteRec& Rec) = 0;
    // Replaces the content (and head) of the existing document Head.DocId.
    virtual TReadResult ModifyDoc(const TDocumentSiteRec& Head, const IStreamPtr& Data, TProgressMode ProgressMode,
                                  const QString& ProgressCaption) = 0;
    // Stores a new document of Rec.DocId with the content of Data.
    virtual TReadResult WriteDoc(TDocumentSiteRec Rec, const IStreamPtr& Data, TProgressMode ProgressMode,
                                 const QString& ProgressCaption) = 0;

    // Files into the topic: the documents of the types of DocTypes among
    // Files; DocIds the documents stored or taken instead. An empty Caption
    // or Comment and an AcquisitionDate of 0 give none.
    virtual TReadResult LoadDocs(int32_t Topic, const QString& Caption, const QString& Comment,
                                 TDateTime AcquisitionDate, const QStringList& Files, QList<int32_t>& DocIds,
                                 TDocumentTypesMask DocTypes, TProgressMode ProgressMode,
                                 const QString& ProgressCaption, TTriStateCollision Overwrite,
                                 TTwoStateCollision Resize, TTriStateCollision AllowDuplicity,
                                 TTwoStateCollision DeleteSource) = 0;
    virtual TReadResult LoadDoc(int32_t Topic, const QString& Caption, const QString& Comment,
                                TDateTime AcquisitionDate, const QString& FileName, int32_t& DocId,
                                TProgressMode ProgressMode, const QString& ProgressCaption,
                                TTriStateCollision Overwrite, TTwoStateCollision Resize,
                                TTriStateCollision AllowDuplicity, TTwoStateCollision DeleteSource) = 0;
    // The documents of a document stream (count, then each head in its
    // record-stream form, the content's length and the content).
    virtual TReadResult PasteDocs(int32_t Topic, const QString& Caption, const QString& Comment,
                                  TDateTime AcquisitionDate, const IStreamPtr& Data, QList<int32_t>& DocIds,
                                  TDocumentTypesMask DocTypes, TProgressMode ProgressMode,
                                  const QString& ProgressCaption, TTwoStateCollision Overwrite) = 0;
    virtual TReadResult SaveDoc(int32_t DocId, const QString& FileName, TProgressMode ProgressMode,
                                const QString& ProgressCaption, const TDocumentProgressProc& ProgressProc,
                                TTriStateCollision Overwrite) = 0;

    virtual TReadResult DeleteDoc(int32_t Doc, TProgressMode ProgressMode, const QString& ProgressCaption) = 0;
    virtual TReadResult DeleteDocs(const QList<int32_t>& Docs, TProgressMode ProgressMode,
                                   const QString& ProgressCaption) = 0;
    // Copies under the documents' own numbers into DestTopic of DestFile
    // ("*": the source's topic paths).
    virtual TReadResult CopyDocTo(const IDocumentSiteFilePtr& DestFile, const QString& DestTopic, int32_t Doc,
                                  TProgressMode ProgressMode, const QString& ProgressCaption,
                                  TTwoStateCollision Overwrite) = 0;
    virtual TReadResult CopyDocsTo(const IDocumentSiteFilePtr& DestFile, const QString& DestTopic,
                                   const QList<int32_t>& Docs, TProgressMode ProgressMode,
                                   const QString& ProgressCaption, TTwoStateCollision Overwrite) = 0;

    // The topics in name order.
    virtual TReadResult ReadTopics(TProgressMode ProgressMode, const QString& ProgressCaption, const QString& Filter,
                                   const TDocumentTopicProc& Proc) = 0;
    // The code of the path, made with each missing prefix; 0 for none.
    virtual int32_t WriteTopic(const QString& Name) = 0;
    virtual QString ReadTopic(int32_t Topic, const QString& DefaultName) = 0;
    virtual bool ModifyTopic(int32_t Topic, const QString& NewName) = 0;
    virtual bool ExistsTopic(int32_t Topic) = 0;
    virtual bool ExistsTopic(const QString& Name) = 0;
    // 0 for an empty name, -1 for an unknown one.
    virtual int32_t FindTopic(const QString& Name) = 0;
    virtual bool DeleteTopic(int32_t Topic) = 0;

    virtual int Count() = 0;
    virtual QString AppName() = 0;

    virtual void Close() = 0;
    // Empties the three tables, unrecorded by the archive.
    virtual void Clear() = 0;
    // Removes the head and parts of DocId, unrecorded by the archive.
    virtual void ClearDoc(int32_t DocId) = 0;
    // A second store object on the same tables; null with the reason in
    // GetLastErrorStr.
    virtual IDocumentSiteFilePtr Duplicate() = 0;
};
