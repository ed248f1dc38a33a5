#pragma once
// The link table of a document store: one row ties one object (its graphic
// identifier) to one document (the link site's name, empty for the store's
// own documents, and the document's number there). The store with base name
// B keeps its links in the table B + "X"; a base name in angle brackets is a
// table in memory and takes the suffix inside the brackets.
//
// Install() makes it the link table every file attaches
// (TDocumentLinkFile::Attach / Open). The document stores themselves, their
// heads, types and topics, are not here yet: the documents an object has are
// counted by its links.
//
// Main thread only: it reads the thread's registry and an attached table
// closes itself on a timer of that thread.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/IdaDefs.h"
#include "kernel/base/UserRecords.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/ida/IdaFile.h"

#include <QList>
#include <QString>

// One link row.
struct TDocumentLinkRec
{
    TGrfIdt Idt;
    TDocumentLink Doc;
    THistoryRec History;

    bool operator==(const TDocumentLinkRec&) const = default;
};
using TDocumentLinkRecs = QList<TDocumentLinkRec>;

inline constexpr TVersion DocumentLinkTableVersion{0, 3}; // 3.0 (Minor first)
inline constexpr int32_t DocumentLinkRecordSize = 43;

const TidaFields& DocumentLinkFields();
const TidaIndices& DocumentLinkIndices();
// The link table's name for the store's base name.
QString DocumentLinkTableName(const QString& BaseName);

class TDocumentLinkTable : public TIdaFile, public virtual IDocumentLinkFile
{
public:
    using TIdaFile::TIdaFile;

    // Need the registry's database manager: without it null. Open opens at
    // once (creating the table when CanCreate) and reports a failure through
    // Error; Attach opens at the first operation and never creates.
    static std::shared_ptr<TDocumentLinkTable> Open(const QString& SessionName, const QString& DatabaseName,
                                                    const QString& BaseName, const QString& Password,
                                                    bool CanCreate, TIdaError& Error);
    static std::shared_ptr<TDocumentLinkTable> Attach(const QString& SessionName, const QString& DatabaseName,
                                                      const QString& BaseName, const QString& Password);
    // Makes these the attacher and opener of every file's link table.
    static void Install();

    // The rows of the object in the order of the sites and numbers.
    TDocumentLinkRecs ReadDocRecs(const TGrfIdt& Idt);
    // Adds one link; false when it exists already or the table refuses it.
    bool AddLink(const TGrfIdt& Idt, const TDocumentLink& Doc, const THistoryRec& History = {});

    // The number of the object's links when every type (4095) under every
    // topic ("*") is asked for; types and topics are kept by the document
    // stores, which are not here yet, so any narrower question has none.
    int CountDocs(const TGrfIdt& Idt, TDocumentTypesMask DocTypes, const QString& Topic) override;
    TDocumentObjectRecs ReadDocs(const TGrfIdt& Idt, TDocumentTypesMask DocTypes, const QString& Topic) override;
    bool DeleteDocLinks(const TGrfIdt& Idt) override;
    bool AnyDoc(const TGrfIdt& Idt) override;
    bool MoveDocLinks(const TGrfIdt& OldIdt, const TGrfIdt& NewIdt) override;
    bool CopyDocLinks(const TGrfIdt& OldIdt, const TGrfIdt& NewIdt) override;
    // Why the last move of links failed; empty after one that succeeded.
    QString GetLastErrorStr() const override;

private:
    // Applies the range of the object's links over the index "Idt"; the
    // caller's scope clears it.
    bool ApplyObjectRange(const TGrfIdt& Idt);
    TDocumentLinkRecs ReadRange(bool& Ok);
    // The links of OldIdt given to NewIdt, kept by OldIdt when Keep.
    bool RekeyDocLinks(const TGrfIdt& OldIdt, const TGrfIdt& NewIdt, bool Keep);
    void RecToRecord(const TDocumentLinkRec& Rec, void* Record) const;
    TDocumentLinkRec RecordToRec(const void* Record) const;

    QString FError;
};
