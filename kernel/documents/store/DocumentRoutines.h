#pragma once
// The routines every part of the documents shares: the tables of the
// document types, a file's type by its extension, the file-dialog filter,
// stored and random file names, the companion tables of a store, the
// compression of parts, the sort orders of documents shown with their
// objects, and the topic tree of the browsers.
#include "kernel/documents/store/DocumentSiteIntf.h"

#include <QByteArray>
#include <QString>
#include <array>

class TCustomVirtualStringTree;

// The most a document part holds; also the bound of inflating one.
inline constexpr qsizetype DocumentPartSize = 524288;

// By TDocumentType.
const std::array<QString, DocumentTypeCount>& DocumentTypeNames();
const std::array<QString, DocumentTypeCount>& DocumentTypeCaptions();
const std::array<QString, DocumentTypeCount>& DocumentTypePluralCaptions();
const std::array<QString, DocumentTypeCount>& DocumentTypeShortCaptions();
const std::array<QString, DocumentTypeCount>& DocumentTypeFileMasks();
const std::array<QString, DocumentTypeCount>& DocumentTypeDefaultExts();

// By TVideoPlugin.
const std::array<QString, VideoPluginCount>& VideoPluginNames();
const std::array<QString, VideoPluginCount>& VideoPluginShortNames();

enum TDocumentSiteType { dstLocal, dstShared, dstPelmo };
enum TDocumentSortBy { dsbDocId, dsbTopic, dsbSourceName, dsbCaption, dsbType, dsbDate };

// A companion table of the store Name: Name + Suffix, or inside the angle
// brackets of an in-memory name ("<Docs>" + "T" gives "<DocsT>").
QString DocumentTableName(const QString& Name, const QString& Suffix);
// The type whose masks hold the file's extension (without regard to case),
// dtUnknown for none and for a name without extension.
TDocumentType DocumentTypeOfFile(const QString& FileName);
// A file-dialog filter of "caption (masks)|masks|" pieces: all pictures of
// the types first when AllGroup, each type of Types, all files last when
// AllFiles.
QString GetPictureFileFilter(TDocumentTypesMask Types, bool AllGroup, bool AllFiles);
// The stored name of a file: its name without folder, or for a name longer
// than 64 characters the base name cut, a number from the path in
// parentheses and the extension, at most 64 characters.
QString DocumentSourceName(const QString& FileName);
// The file's name without folder with a random number in parentheses
// before the extension.
QString RandomFileName(const QString& FileName);

// The content of a web-link document: the shortcut file's section with the
// address, in the ANSI code page.
QByteArray DocumentUrlContent(const QString& Address);

// zlib's stream form at Level (the default level: -1). False, with the
// content unchanged, when zlib fails.
bool CompressStreamInPlace(QByteArray& Data, int Level = -1);
bool CompressStreamInPlace(TMemoryIStream& Stream, int Level = -1);
// Inflates zlib's stream form. False, with the content unchanged, when the
// data do not inflate whole or would come to more than Limit bytes.
bool DecompressStreamInPlace(QByteArray& Data, qsizetype Limit);
bool DecompressStreamInPlace(TMemoryIStream& Stream, qsizetype Limit);
// Reads the whole stream, inflates it and on success puts the result in
// its place, rewound; false with the content as it was.
bool DecompressWholeStream(const IStreamPtr& Stream, qsizetype Limit);

// Sorts the documents by the order chosen, then by site and number.
void SortDocs(TDocumentObjectRecs& Docs, TDocumentSortBy SortBy);

// What a node of the topic tree holds.
struct TDocumentTopicNode
{
    int32_t Code = 0;
    QString Name;
};
// Fills the tree with the store's topics under one root node ("Základní
// téma", code 0), levels of the paths as nodes; a level that is no topic
// of its own has code 0. Without a store only the root.
void LoadTopicTree(TCustomVirtualStringTree& Tree, const IDocumentSiteFilePtr& SiteFile);
