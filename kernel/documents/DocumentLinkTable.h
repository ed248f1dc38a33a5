#pragma once
// The link table of a document store: one row ties one object (its graphic
// identifier) to one document (the link site's name, empty for the store's
// own documents, and the document's number there). The store with base name
// B keeps its links in the table B + "X"; a base name in angle brackets is a
// table in memory and takes the suffix inside the brackets.
//
// Beside it, B + "L" lists the link sites: the other stores the links point
// into, by name. Every change of rows is told to the registry's archive of
// changes after it stands; replacing many rows runs in one transaction, so a
// failure leaves the rows as they were.
//
// Install() makes it the link table every file attaches
// (TDocumentLinkFile::Attach / Open). The stores themselves (heads, types,
// topics) are above this library: the store's link file (a subclass) opens
// them and answers the operations on documents; here the documents an object
// has are counted by its links.
//
// Main thread only: it reads the thread's registry and an attached table
// closes itself on a timer of that thread.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/IdaDefs.h"
#include "kernel/base/UserRecords.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/ida/IdaTypes.h"

#include <QList>
#include <functional>
#include <QString>

inline constexpr TVersion DocumentLinkTableVersion{0, 3}; // 3.0 (Minor first)
inline constexpr int32_t DocumentLinkRecordSize = 43;
inline constexpr int32_t DocumentLinkSiteRecordSize = 16;

const TidaFields& DocumentLinkFields();
const TidaIndices& DocumentLinkIndices();
const TidaFields& DocumentLinkSiteFields();
const TidaIndices& DocumentLinkSiteIndices();
// The link table's name for the store's base name.
QString DocumentLinkTableName(const QString& BaseName);
// The name of a table of the store: the suffix after an ordinary base name,
// inside the closing ">" of a name in memory.
QString DocumentStoreTableName(const QString& BaseName, const QString& Suffix);

// Converts the store of base name B from an older layout before its link
// file opens: true when the store is in the current layout afterwards, else
// false with ErrorText (empty: nothing to show).
using TDocumentStoreConverter = std::function<bool(const QString& SessionName, const QString& DatabaseName,
                                                   const QString& BaseName, QString& ErrorText,
                                                   const QString& Password)>;

// The table information of the link table (owner and application from the
// server client).
TidaTableInfo DocumentLinkTableInfo();
// The first steps of opening: the open options, after converting a store
// of an older layout; false (Error set) when the link file does not open.
// Needs the registry's database manager.
bool DocumentLinkOpenOptions(const QString& SessionName, const QString& DatabaseName, const QString& BaseName,
                             const QString& Password, bool CanCreate, TidaTableOpenOptions& Options,
                             TIdaError& Error);

class TDocumentLinkTable : public TIdaFile, public virtual IDocumentLinkFile
{
public:
    using TIdaFile::TIdaFile;
    using TIdaFile::Clear;

    // Need the registry's database manager: without it null. Open opens at
    // once (creating the table when CanCreate) and reports a failure through
    // Error; a store of an older layout is converted first (Converter).
    // Attach opens at the first operation and never creates.
    static std::shared_ptr<TDocumentLinkTable> Open(const QString& SessionName, const QString& DatabaseName,
                                                    const QString& BaseName, const QString& Password,
                                                    bool CanCreate, TIdaError& Error);
    static std::shared_ptr<TDocumentLinkTable> Attach(const QString& SessionName, const QString& DatabaseName,
                                                      const QString& BaseName, const QString& Password);
    // Deletes the link table and the link-site table of the store; a table
    // that does not exist counts as deleted.
    static bool TableDelete(const QString& SessionName, const QString& DatabaseName, const QString& BaseName);
    // Makes these the attacher and opener of every file's link table.
    static void Install();

    // The conversion Open runs on a store of an older layout. The one
    // installed here converts nothing: it lets a head table of the current
    // version pass and refuses an older one (with no text).
    static TDocumentStoreConverter Converter;
    // Runs inside a replacement of rows (of the link sites or of an
    // object's links) once the old rows are gone and before the new ones
    // come; what it raises fails the replacement, which then leaves the
    // rows as they were.
    static std::function<void()> BeforeRowsAdded;

    // The store's base name and whether its own store may be created.
    QString BaseName() const { return FBaseName; }
    bool CanCreate() const { return FCanCreate; }

    TDocumentLinks ReadDocLinks(const TGrfIdt& Idt) override;
    TDocumentLinkRecs ReadDocRecs(const TGrfIdt& Idt) override;
    QList<TGrfIdt> ReadObjectLinks(const TDocumentLink& Doc) override;
    TDocumentClips ReadClips(const TGrfIdt& Idt) override;
    bool DeleteDocLinks(const TGrfIdt& Idt) override;
    bool DeleteObjectLinks(const TDocumentLink& Doc) override;
    bool DeleteLink(const TGrfIdt& Idt, const TDocumentLink& Doc) override;
    bool WriteObjectLinks(const TDocumentLink& Doc, const QList<TGrfIdt>& Idts) override;
    bool WriteDocLinks(const TGrfIdt& Idt, const TDocumentLinks& Docs) override;
    bool WriteDocLinks(const TGrfIdt& Idt, const QString& DocSite, const QList<int32_t>& Docs) override;
    // In one transaction: a failure leaves the object's links as they were.
    bool UpdateDocLinks(const TGrfIdt& Idt, const QString& Topic, const QString& DocSite,
                        const QList<int32_t>& Docs) override;
    bool AddLink(const TGrfIdt& Idt, const TDocumentLink& Doc, const THistoryRec& History = {}) override;
    bool EditLink(const TGrfIdt& Idt, const TDocumentLink& OldDoc, const TDocumentLink& NewDoc) override;
    bool MoveDocLinks(const TGrfIdt& OldIdt, const TGrfIdt& NewIdt) override;
    bool CopyDocLinks(const TGrfIdt& OldIdt, const TGrfIdt& NewIdt) override;
    bool ExistLink(const TGrfIdt& Idt, const TDocumentLink& Doc) override;
    bool AnyDoc(const TGrfIdt& Idt) override;
    bool AnyObject(const TDocumentLink& Doc) override;
    int Count() override;
    int CountObjects(const TDocumentLink& Doc) override;
    void ClearLinks(const TGrfIdt& MinIdt, const TGrfIdt& MaxIdt) override;

    // The number of the object's links when every type (4095) under every
    // topic ("*") is asked for; any narrower question needs the heads of
    // the stores (the store's link file answers it).
    int CountDocs(const TGrfIdt& Idt, TDocumentTypesMask DocTypes, const QString& Topic) override;
    TDocumentObjectRecs ReadDocs(const TGrfIdt& Idt, TDocumentTypesMask DocTypes, const QString& Topic) override;

    // The link sites.
    TIdaFullName GetLinkSiteTableName(const QString& Site) override;
    TIdaError GetLinkSiteResult(const QString& Site) override;
    std::shared_ptr<IObjLinkTable> ReadLinkTable() override;
    // In one transaction: a failure leaves the list as it was.
    bool WriteLinkTable(const std::shared_ptr<IObjLinkTable>& Value) override;

    IDocumentLinkFilePtr Duplicate() override;
    // Why the last replacement or move of links failed; empty after one that
    // succeeded.
    QString GetLastErrorStr() const override;

    // The history of a new row: the logged-in user, the server's time (the
    // local clock without a server client).
    static THistoryRec NewHistory();

protected:
    // The tail of the opening shared by the subclasses: the wrapper of class
    // T on the link table of BaseName.
    template <class T>
    static std::shared_ptr<T> OpenAs(const QString& SessionName, const QString& DatabaseName,
                                     const QString& BaseName, const QString& Password, bool CanCreate,
                                     TIdaError& Error);
    // Makes T's Attach and Open those of every file.
    template <class T>
    static void InstallAs()
    {
        TDocumentLinkFile::SetAttach([](const QString& SessionName, const QString& DatabaseName,
                                        const QString& TableName, const QString& Password) -> IDocumentLinkFilePtr {
            return T::Attach(SessionName, DatabaseName, TableName, Password);
        });
        TDocumentLinkFile::SetOpen([](const QString& SessionName, const QString& DatabaseName,
                                      const QString& TableName, const QString& Password, bool CanCreate,
                                      TIdaError& Error) -> IDocumentLinkFilePtr {
            return T::Open(SessionName, DatabaseName, TableName, Password, CanCreate, Error);
        });
    }
    template <class T>
    static std::shared_ptr<T> AttachAs(const QString& SessionName, const QString& DatabaseName,
                                       const QString& BaseName, const QString& Password);
    // Opens the store of a listed link site; none here (the store's link
    // file opens them).
    virtual std::shared_ptr<IDocumentSiteFile> OpenSiteStore(const TIdaFullName& Table, TIdaError& Error);
    // The link-site list and its cache of opened stores, read at the first
    // need; the position of Site in it, -1 when not listed.
    int LinkSiteIndex(const QString& Site);
    // The cache entry's store, opened at the first need (never again after
    // a failure).
    std::shared_ptr<IDocumentSiteFile> CachedLinkSite(int Index);
    void ReleaseLinkSites();
    void SetLastErrorStr(const QString& Text) { FError = Text; }
    void RecToRecord(const TDocumentLinkRec& Rec, void* Record) const;
    TDocumentLinkRec RecordToRec(const void* Record) const;
    // A link row of any source with the link table's fields (a query's row
    // of a left join without links gives empty fields).
    static TDocumentLinkRec SourceToRec(IidaDataSource& Source, const void* Record);

    struct TLinkCacheEntry
    {
        std::shared_ptr<IDocumentSiteFile> Site;
        TIdaError Result;
    };
    std::shared_ptr<IObjLinkTable> FLinkTable;
    QList<TLinkCacheEntry> FLinkCache;
    TIdaError FDocResult;
    QString FBaseName;
    bool FCanCreate = false;

private:
    // Applies the range of the object's links over the index "Idt", or of
    // the document's objects over the index "Doc"; the caller's scope
    // clears it.
    bool ApplyObjectRange(const TGrfIdt& Idt);
    bool ApplyDocRange(const TDocumentLink& Doc);
    TDocumentLinkRecs ReadRange(bool& Ok);
    // The links of OldIdt given to NewIdt, kept by OldIdt when Keep.
    bool RekeyDocLinks(const TGrfIdt& OldIdt, const TGrfIdt& NewIdt, bool Keep);
    // Runs Change in one transaction of the table's database; false (rolled
    // back, FError set) when it answers false or raises.
    bool InTransaction(const std::function<bool()>& Change, const QString& FailureText);
    // Adds stamped rows of the object, archiving each accepted one; the
    // number added.
    int AddStamped(const TGrfIdt& Idt, const TDocumentLinks& Docs);
    IidaTablePtr OpenSiteTable(bool Create);

    QString FError;
};

template <class T>
std::shared_ptr<T> TDocumentLinkTable::AttachAs(const QString& SessionName, const QString& DatabaseName,
                                                const QString& BaseName, const QString& Password)
{
    std::shared_ptr<T> file = TIdaFile::Attach<T>(Map->GetIda()->GetSession(SessionName), DatabaseName,
                                                  DocumentLinkTableName(BaseName), Password, DocumentLinkFields(),
                                                  DocumentLinkIndices(), DocumentLinkTableInfo(), IdaTableChecks());
    if (file)
        file->FBaseName = BaseName;
    return file;
}

template <class T>
std::shared_ptr<T> TDocumentLinkTable::OpenAs(const QString& SessionName, const QString& DatabaseName,
                                              const QString& BaseName, const QString& Password, bool CanCreate,
                                              TIdaError& Error)
{
    TidaTableOpenOptions options;
    if (!DocumentLinkOpenOptions(SessionName, DatabaseName, BaseName, Password, CanCreate, options, Error))
        return nullptr;
    std::shared_ptr<T> file = TIdaFile::Open<T>(Map->GetIda()->GetSession(SessionName), DatabaseName,
                                                DocumentLinkTableName(BaseName), Password, DocumentLinkFields(),
                                                DocumentLinkIndices(), DocumentLinkTableInfo(), options, Error);
    if (file) {
        file->FBaseName = BaseName;
        file->FCanCreate = CanCreate;
    }
    return file;
}
