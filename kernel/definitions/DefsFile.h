#pragma once
// The definitions file (".def"): point, line and hatch definitions carried
// between graphic files as one XML document of the kernel XML model. Its root
// "MapDefinitions" holds one "nv-object" element per definition, each the
// definition's own XML form, in the order they were written.
//
// Files come from elsewhere and are not trusted: a file above MaxFileSize is
// refused before it is read, a document that does not parse or has another
// root is "malformed", and so is a definition of the kind asked for whose
// content does not read back whole (an "object-count" above the "object"
// elements present, an object kind that makes no graphic object).
//
// No widgets; any thread, each with its own documents.
#include "kernel/base/Xml.h"
#include "kernel/objects/ObjPointDefIntf.h"

#include <QList>
#include <QString>
#include <cstdint>

// The extension, the root element's name and the largest file read (64 MB:
// far above any real set of definitions, small enough to read in memory).
inline const QString DefsFileExtension = QStringLiteral(".def");
inline const QString DefsFileRootName = QStringLiteral("MapDefinitions");
inline constexpr qint64 DefsFileMaxSize = qint64(64) * 1024 * 1024;

// The warnings shown for a file that cannot be taken.
inline const QString DefsFileMalformedText = QStringLiteral("Soubor nemá požadovanou strukturu!");

// An empty document with the root element.
IXmlDocumentPtr NewDefsDocument();
// Appends a definition's XML form to the document's root.
void AddDefToDocument(const IXmlDocumentPtr& Doc, IObjDef& Def);
// Writes the document whole or not at all (an older file stays as it was);
// false when it could not be written.
bool SaveDefsDocument(const IXmlDocumentPtr& Doc, const QString& FileName);

enum class TDefsFileStatus {
    Read,        // the file was taken (Defs may still be empty)
    Unreadable,  // it cannot be opened
    TooLarge,    // above DefsFileMaxSize
    Malformed    // not a definitions file, or a definition of the kind broken
};

// The definitions of Kind (134, 135, 136) in the file, in its order, each
// loaded from its element and given the layer type ltGrf. Elements of other
// kinds are skipped unread. Defs is filled only with Read.
TDefsFileStatus ReadDefsFile(const QString& FileName, uint8_t Kind, QList<IObjDefPtr>& Defs);
// The same from a document already in memory.
TDefsFileStatus ReadDefsDocument(const IXmlDocumentPtr& Doc, uint8_t Kind, QList<IObjDefPtr>& Defs);

// A file name without an extension gets ".def".
QString DefsFileNameWithExtension(const QString& FileName);
