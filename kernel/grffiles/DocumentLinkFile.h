#pragma once
// The document-link table of a graphic file: the documents linked to its
// objects, kept in the table of the file's name followed by "_Doc". The
// documents subsystem installs its attacher at start-up; until it does, a
// file gets a link table that has no documents.
//
// A link table belongs to the thread of the file that attached it.
#include "kernel/base/GrfIdt.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// Document types as a 16-bit mask; all types are 4095.
using TDocumentTypesMask = uint16_t;
inline constexpr TDocumentTypesMask AllDocumentTypes = 4095;

// What the graphic files read of a linked document.
struct TDocumentSiteHead
{
    QString SourceName;
};
struct TDocumentObjectRec
{
    QString Site;
    TDocumentSiteHead Head;
    QString TopicName;
};
using TDocumentObjectRecs = QList<TDocumentObjectRec>;

class IDocumentLinkFile
{
public:
    virtual ~IDocumentLinkFile() = default;
    // The documents of the types under a topic pattern ("*": any topic)
    // linked to the identifier.
    virtual int CountDocs(const TGrfIdt& Idt, TDocumentTypesMask DocTypes, const QString& Topic) = 0;
    virtual TDocumentObjectRecs ReadDocs(const TGrfIdt& Idt, TDocumentTypesMask DocTypes, const QString& Topic) = 0;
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
};
