#pragma once
// TDocumentSiteFile: a document store on the database layer. Its head
// table is the store's name, its part and topic tables that name with "P"
// and "T" (inside the angle brackets of an in-memory name); the link table
// ("X") is attached with it.
//
// Every change is told to the registry's archive of changes (documents
// under the identity of kind 143 with the document's number, topics under
// the all-zero identity); without an archive nothing is recorded. A
// document is written, replaced, copied and deleted in one transaction of
// its store's database: an error or the user's interruption leaves the
// document as it was, with no half content and no trace in the archive.
//
// Main thread only.
#include "kernel/documents/store/DocumentSiteIntf.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRoutines.h"

#include <functional>

inline constexpr TVersion DocumentSiteTableVersion{0, 3}; // 3.0 (Minor first)
inline constexpr int32_t DocumentSiteRecordSize = 65;
inline constexpr int32_t DocumentPartRecordSize = 17;
inline constexpr int32_t DocumentTopicRecordSize = 8;
// The kind of the archive's identity of a document.
inline constexpr uint8_t DocumentArchiveKind = 143;

const TidaFields& DocumentSiteFields();
const TidaIndices& DocumentSiteIndices();
const TidaFields& DocumentPartFields();
const TidaIndices& DocumentPartIndices();
const TidaFields& DocumentTopicFields();
const TidaIndices& DocumentTopicIndices();

// Whether parts of the type are stored compressed.
bool DocumentTypeCompressed(TDocumentType Type);
// The number of parts of a content of Size bytes.
int DocumentPartCount(int64_t Size);

class TDocumentSiteFile : public TidaDataObject,
                          public IDocumentSiteFile,
                          public std::enable_shared_from_this<TDocumentSiteFile>
{
public:
    static IDocumentSiteFilePtr Open(const QString& SessionName, const QString& DatabaseName,
                                     const QString& TableName, const QString& Password, bool CanCreate,
                                     TIdaError& Error);
    static IDocumentSiteFilePtr Open(const QString& SessionName, const TIdaFullName& Table, bool CanCreate,
                                     TIdaError& Error);
    static bool TableDelete(const QString& SessionName, const QString& DatabaseName, const QString& TableName);
    static bool TableRename(const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                            const QString& NewName);
    static bool ChangePassword(const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                               const QString& OldPassword, const QString& NewPassword);

    // The conversion of a store of an older layout, asked when the head
    // table does not open for its version: true when the store was
    // converted; else false with the reason in Message (empty: none to
    // show): the older layout of version 2.7 (ConvertDocumentStoreV27).
    static bool ConvertOlderStore(const QString& SessionName, const QString& DatabaseName,
                                  const QString& TableName, const QString& Password, QString& Message);

    // Waits Milliseconds; the wait for a part the server still brings and
    // the retries of deleting a source file go through it.
    static std::function<void(int Milliseconds)> Sleep;
    // Runs inside ModifyDoc once the old head and parts are gone from the
    // tables and before the new ones take their place; what it raises is
    // an error of the replacement.
    static std::function<void()> AfterOldDocRemoved;

    TDocumentSiteFile() = default;
    ~TDocumentSiteFile() override;

    TIdaFullName GetFullName() override;
    QString GetSessionName() override;
    QString GetDatabaseName() override;
    QString GetTableName() override;
    QString GetPassword() override;
    QString GetLastErrorStr() override { return FLastErrorStr; }

    bool ReadHead(int32_t DocId, TDocumentSiteRec& Rec) override;
    TReadResult ReadDocData(int32_t DocId, const IStreamPtr& Data, TProgressMode ProgressMode,
                            const QString& ProgressCaption, const TDocumentProgressProc& ProgressProc) override;
    bool Exists(int32_t DocId) override;
    int32_t UniqueDocId() override;
    QString UniqueDocName(int32_t Topic, const QString& SourceName) override;
    bool FindDoc(int32_t Topic, const QString& SourceName, TDocumentSiteRec& Rec) override;
    bool FindDuplicate(int32_t DocId, uint32_t Crc, TDocumentSiteRec& Rec) override;
    TReadResult ReadDocs(TProgressMode ProgressMode, const QString& ProgressCaption, const QString& Filter,
                         const TDocumentSiteProc& Proc) override;
    TReadResult ReadDocsSel(TProgressMode ProgressMode, const QString& ProgressCaption,
                            const QString& SelectFileName, const QString& Filter,
                            const TDocumentSiteProc& Proc) override;
    TReadResult ReadParts(TProgressMode ProgressMode, const QString& ProgressCaption, const QString& Filter,
                          const TDocumentPartProc& Proc) override;
    bool DeletePart(int32_t DocId, int32_t Part) override;
    bool AddHead(const TDocumentSiteRec& Rec) override;
    bool AddPart(const TDocumentPartRec& Part) override;
    bool ModifyHead(const TDocumentSiteRec& Rec) override;
    TReadResult ModifyDoc(const TDocumentSiteRec& Head, const IStreamPtr& Data, TProgressMode ProgressMode,
                          const QString& ProgressCaption) override;
    TReadResult WriteDoc(TDocumentSiteRec Rec, const IStreamPtr& Data, TProgressMode ProgressMode,
                         const QString& ProgressCaption) override;

    TReadResult LoadDocs(int32_t Topic, const QString& Caption, const QString& Comment, TDateTime AcquisitionDate,
                         const QStringList& Files, QList<int32_t>& DocIds, TDocumentTypesMask DocTypes,
                         TProgressMode ProgressMode, const QString& ProgressCaption, TTriStateCollision Overwrite,
                         TTwoStateCollision Resize, TTriStateCollision AllowDuplicity,
                         TTwoStateCollision DeleteSource) override;
    TReadResult LoadDoc(int32_t Topic, const QString& Caption, const QString& Comment, TDateTime AcquisitionDate,
                        const QString& FileName, int32_t& DocId, TProgressMode ProgressMode,
                        const QString& ProgressCaption, TTriStateCollision Overwrite, TTwoStateCollision Resize,
                        TTriStateCollision AllowDuplicity, TTwoStateCollision DeleteSource) override;
    TReadResult PasteDocs(int32_t Topic, const QString& Caption, const QString& Comment, TDateTime AcquisitionDate,
                          const IStreamPtr& Data, QList<int32_t>& DocIds, TDocumentTypesMask DocTypes,
                          TProgressMode ProgressMode, const QString& ProgressCaption,
                          TTwoStateCollision Overwrite) override;
    TReadResult SaveDoc(int32_t DocId, const QString& FileName, TProgressMode ProgressMode,
                        const QString& ProgressCaption, const TDocumentProgressProc& ProgressProc,
                        TTriStateCollision Overwrite) override;

    TReadResult DeleteDoc(int32_t Doc, TProgressMode ProgressMode, const QString& ProgressCaption) override;
    TReadResult DeleteDocs(const QList<int32_t>& Docs, TProgressMode ProgressMode,
                           const QString& ProgressCaption) override;
    TReadResult CopyDocTo(const IDocumentSiteFilePtr& DestFile, const QString& DestTopic, int32_t Doc,
                          TProgressMode ProgressMode, const QString& ProgressCaption,
                          TTwoStateCollision Overwrite) override;
    TReadResult CopyDocsTo(const IDocumentSiteFilePtr& DestFile, const QString& DestTopic,
                           const QList<int32_t>& Docs, TProgressMode ProgressMode, const QString& ProgressCaption,
                           TTwoStateCollision Overwrite) override;

    TReadResult ReadTopics(TProgressMode ProgressMode, const QString& ProgressCaption, const QString& Filter,
                           const TDocumentTopicProc& Proc) override;
    int32_t WriteTopic(const QString& Name) override;
    QString ReadTopic(int32_t Topic, const QString& DefaultName) override;
    bool ModifyTopic(int32_t Topic, const QString& NewName) override;
    bool ExistsTopic(int32_t Topic) override;
    bool ExistsTopic(const QString& Name) override;
    int32_t FindTopic(const QString& Name) override;
    bool DeleteTopic(int32_t Topic) override;

    int Count() override;
    QString AppName() override;

    void Close() override;
    void Clear() override;
    void ClearDoc(int32_t DocId) override;
    IDocumentSiteFilePtr Duplicate() override;

    // The three tables (null once closed).
    const IidaTablePtr& HeadTable() const { return FTable; }
    const IidaTablePtr& PartTable() const { return FPartTable; }
    const IidaTablePtr& TopicTable() const { return FTopicTable; }

    // The document stream of PasteDocs: the documents of the heads with
    // their contents.
    bool WriteDocStream(const QList<int32_t>& DocIds, const IStreamPtr& Data);

private:
    // A part read by its key, brought by the server when the store does
    // not hold it yet; raises when it cannot be had.
    bool ReadPartRec(int32_t DocId, int32_t Part, TDocumentPartRec& Rec);
    TDocumentPartRec ReadPartDownloading(int32_t DocId, int32_t Part);
    // The bytes of a part as they were written (decompressed); raises when
    // they cannot be had.
    static QByteArray PartBytes(const TDocumentPartRec& Part);
    // Whether two stored documents hold the same bytes.
    bool SameContent(const TDocumentSiteRec& A, const TDocumentSiteRec& B);
    // Writes the parts of Data under StoreId, archived under ArchiveId, with
    // the checksum carried on; false when the user broke it off.
    bool WriteParts(int32_t StoreId, int32_t ArchiveId, TDocumentType Type, const IStreamPtr& Data,
                    const std::function<QString(const QString& TableError)>& InsertError, int64_t& Size,
                    uint32_t& Crc);

    void HeadToRecord(const TDocumentSiteRec& Rec, void* Record) const;
    TDocumentSiteRec RecordToHead(const void* Record) const;
    void PartToRecord(const TDocumentPartRec& Rec, void* Record) const;
    TDocumentPartRec RecordToPart(const void* Record) const;
    void TopicToRecord(const TDocumentTopicRec& Rec, void* Record) const;
    TDocumentTopicRec RecordToTopic(const void* Record) const;
    bool FindTopicRec(const QString& Name, TDocumentTopicRec& Rec);
    // The stored head, without a log line; StoredHead raises when there is
    // none, StoredHeads drops the missing ones and counts the parts.
    bool FindHead(int32_t DocId, TDocumentSiteRec& Rec);
    TDocumentSiteRec StoredHead(int32_t DocId);
    TDocumentSiteRecs StoredHeads(const QList<int32_t>& Docs, int& Parts);
    // The database of the head table (all three share it).
    IidaDatabasePtr Database() const;

    // The end of an operation that failed: the error's text kept and
    // logged at warning level under the operation's name.
    TReadResult Failed(const std::exception& E, const char* Operation);
    // The bodies of the file operations.
    TReadResult LoadDocInternal(int32_t Topic, const QString& Caption, const QString& Comment,
                                TDateTime AcquisitionDate, const QString& FileName, int32_t& DocId,
                                TProgressMode ProgressMode, const QString& ProgressCaption,
                                TTriStateCollision Overwrite, TTwoStateCollision Resize,
                                TTriStateCollision AllowDuplicity, TTwoStateCollision DeleteSource);
    // Removes a document just written and takes its records back out of
    // the archive.
    void DropWrittenDoc(int32_t DocId);
    QString DuplicateText(const QString& Name, const TDocumentSiteRec& Existing);

    QString FSessionName;
    TIdaFullName FName;
    IidaTablePtr FTable;
    IidaTablePtr FPartTable;
    IidaTablePtr FTopicTable;
    QString FLastErrorStr;
    IDocumentLinkFilePtr FDocLinkFile;
};
