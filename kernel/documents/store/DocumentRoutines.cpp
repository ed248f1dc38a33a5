/*
 * Serves the document store with lookup tables, file names, zlib packing, sorting and a topic
 * tree. The tables are built once on first use and indexed by the document type's number, so their
 * entries must keep one common order; the mask table also drives both the type lookup and the
 * dialog filter. Packing and unpacking work on a byte array, with stream overloads wrapped around
 * it, and the result replaces the input only after zlib has succeeded. Apart from the static
 * tables nothing is kept between calls.
 */
#include "kernel/documents/store/DocumentRoutines.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/ElfHash.h"
#include "kernel/controls/VirtualTree.h"
#include "kernel/forms/cfg/Progress.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace {

QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

// Converts the literals to strings by position. Texts must not hold more than N entries, since the
// loop writes without a bound check; with fewer, the remaining strings stay empty.
template <size_t N>
std::array<QString, N> Table(std::initializer_list<const char*> Texts)
{
    std::array<QString, N> t;
    size_t i = 0;
    for (const char* text : Texts)
        t[i++] = u(text);
    return t;
}

// The extension of a name with its dot, empty without one.
QString ExtensionOf(const QString& FileName)
{
    // Dropping the folder first keeps a dot in a folder name from counting: "v1.2/readme" has no
    // extension.
    const QString name = QFileInfo(FileName).fileName();
    // The last dot decides, so "a.tar.gz" gives ".gz", and a name that only begins with a dot is
    // all extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

} // namespace

const std::array<QString, DocumentTypeCount>& DocumentTypeNames()
{
    // Built on the first call and kept for the life of the program, so callers may hold on to the
    // reference. The position in the list is the type's number; a new type needs its entry at the
    // same place in each table of types.
    static const auto t = Table<DocumentTypeCount>({"None", "Picture", "Doc", "Xls", "Pdf", "Video", "Txt", "Rtf",
                                                    "Html", "Calibration", "Url", "Audio"});
    return t;
}

const std::array<QString, DocumentTypeCount>& DocumentTypeCaptions()
{
    static const auto t = Table<DocumentTypeCount>(
        {"Nepodporovaný dokument", "Obrázek", "Dokument aplikace Word", "Soubor aplikace Excel", "Soubor Adobe PDF",
         "Video soubor", "Textový soubor", "Soubor RTF", "Soubor Html", "Kalibrace videa", "Odkaz na adresu url",
         "Audio soubor"});
    return t;
}

const std::array<QString, DocumentTypeCount>& DocumentTypePluralCaptions()
{
    static const auto t = Table<DocumentTypeCount>(
        {"Všechny dokumenty", "Obrázky", "Dokumenty aplikace Word", "Soubory aplikace Excel", "Soubory Adobe PDF",
         "Video soubory", "Textové soubory", "Soubory RTF", "Soubory Html", "Kalibrace videa", "Odkaz na www",
         "Audio soubory"});
    return t;
}

const std::array<QString, DocumentTypeCount>& DocumentTypeShortCaptions()
{
    static const auto t = Table<DocumentTypeCount>(
        {"???", "Obr.", "Word", "Excel", "PDF", "Video", "Text", "RTF", "Web", "Kalibrace", "Url", "Audio"});
    return t;
}

const std::array<QString, DocumentTypeCount>& DocumentTypeFileMasks()
{
    // Each entry is a list of "*.ext" masks parted by semicolons without spaces:
    // DocumentTypeOfFile splits it there and the dialog filter takes it over as it stands.
    static const auto t = Table<DocumentTypeCount>(
        {"*.*", "*.jpg;*.jpeg;*.bmp;*.png;*.gif;*.jpe;*.jfif;*.tiff;*.tif;*.wmf;*.emf;*.ico",
         "*.docx;*.docm;*.doc;*.dotx;*.dotm;*.dot",
         "*.xlsx;*.xlsm;*.xlsb;*.xls;*.xlam;*.xla;*.xll;*.xltx;*.xltm;*.xlt;*.xlw;*.xlm", "*.pdf",
         "*.mpeg;*.mpg;*.m1v;*.mp2;*.mp4;*.mpa;*.mpe;*.ifo;*.vob;*.avi;*.wmv;*.flv", "*.txt;*.csv", "*.rtf",
         "*.htm;*.html;*.mht;*.mhtml", "*.cal", "*.url", "*.mp3;*.mid;*.wav"});
    return t;
}

const std::array<QString, DocumentTypeCount>& DocumentTypeDefaultExts()
{
    static const auto t = Table<DocumentTypeCount>(
        {".bin", ".jpg", ".docx", ".xlsx", ".pdf", ".mpeg", ".txt", ".rtf", ".htm", ".cal", ".url", ".mp3"});
    return t;
}

const std::array<QString, VideoPluginCount>& VideoPluginNames()
{
    static const auto t = Table<VideoPluginCount>({"Windows Media Player", "RealPlayer", "QuickTime Player"});
    return t;
}

const std::array<QString, VideoPluginCount>& VideoPluginShortNames()
{
    static const auto t = Table<VideoPluginCount>({"WMPV", "RPV", "QTPV"});
    return t;
}

QString DocumentTableName(const QString& Name, const QString& Suffix)
{
    // Both brackets must be present. The closing one is cut off and put back after the suffix; any
    // other name just gets the suffix at its end.
    if (Name.startsWith(QLatin1Char('<')) && Name.endsWith(QLatin1Char('>')))
        return Name.left(Name.size() - 1) + Suffix + QLatin1Char('>');
    return Name + Suffix;
}

TDocumentType DocumentTypeOfFile(const QString& FileName)
{
    const QString ext = ExtensionOf(FileName);
    if (ext.isEmpty())
        return dtUnknown;
    // Types are tried in table order and the first match wins, so an extension listed under two
    // types would belong to the lower number. "Film.MP4" gives ".MP4", which equals the end of
    // "*.mp4" in entry 5.
    for (int type = 0; type < DocumentTypeCount; ++type)
        for (const QString& mask : DocumentTypeFileMasks()[size_t(type)].split(QLatin1Char(';'))) {
            // Comparing from the dot on drops the star. The mask "*.*" leaves ".*", which an
            // ordinary extension doesn't equal, so it does not act as a wildcard here.
            const qsizetype dot = mask.indexOf(QLatin1Char('.'));
            if (dot >= 0 && AnsiSameText(mask.mid(dot), ext))
                return TDocumentType(type);
        }
    return dtUnknown;
}

QString GetPictureFileFilter(TDocumentTypesMask Types, bool AllGroup, bool AllFiles)
{
    QString result;
    if (AllGroup) {
        QStringList masks;
        for (int type = dtPicture; type < DocumentTypeCount; ++type)
            if (Types & DocumentTypeBit(TDocumentType(type)))
                masks << DocumentTypeFileMasks()[size_t(type)];
        // With no type chosen the group is left out, as it would have no masks to show.
        if (!masks.isEmpty()) {
            const QString all = masks.join(QLatin1Char(';'));
            // One arg call fills both %1 places, the visible caption and the pattern behind the
            // bar.
            result += u("Všechny obrázky (%1)|%1|").arg(all);
        }
    }
    // Each piece ends with a bar, so the pieces can simply be joined. The PDF type alone gives
    // "Soubor Adobe PDF (*.pdf)|*.pdf|".
    for (int type = 0; type < DocumentTypeCount; ++type)
        if (Types & DocumentTypeBit(TDocumentType(type))) {
            const QString& masks = DocumentTypeFileMasks()[size_t(type)];
            result += DocumentTypeCaptions()[size_t(type)] + QStringLiteral(" (") + masks + QStringLiteral(")|")
                      + masks + QLatin1Char('|');
        }
    if (AllFiles)
        result += u("Všechny soubory (*.*)|*.*|");
    return result;
}

QString DocumentSourceName(const QString& FileName)
{
    const QString name = QFileInfo(FileName).fileName();
    if (name.size() <= 64)
        return name;
    const QString ext = ExtensionOf(name);
    const QString base = name.left(name.size() - ext.size());
    // The hash is taken from the whole path, not the bare name, so the same path gives the same
    // number each time, while equal long names in different folders usually differ.
    const uint32_t hash = ElfHash(AnsiEncode(FileName)) % 1000000u;
    // The 56 leaves room for two parentheses and up to six digits. With ".pdf" the base keeps 52
    // characters, and 52 + 8 + 4 makes 64. The max keeps the length from going negative when the
    // extension is longer than 56.
    return base.left(std::max<qsizetype>(0, 56 - ext.size())) + QLatin1Char('(') + QString::number(hash)
           + QLatin1Char(')') + ext;
}

QByteArray DocumentUrlContent(const QString& Address)
{
    return StrToAnsiBytes(QStringLiteral("[InternetShortcut]\r\nURL=") + Address);
}

QString RandomFileName(const QString& FileName)
{
    const QString name = QFileInfo(FileName).fileName();
    const QString ext = ExtensionOf(name);
    const QString base = name.left(name.size() - ext.size());
    // Draws 0 to 999999. Unlike DocumentSourceName, short names get a number too, and two calls
    // for one file normally differ; a repeat is unlikely but possible.
    const quint32 number = QRandomGenerator::global()->bounded(1000000u);
    return base.left(std::max<qsizetype>(0, 56 - ext.size())) + QLatin1Char('(') + QString::number(number)
           + QLatin1Char(')') + ext;
}

// ---------------------------------------------------------------- compression

bool CompressStreamInPlace(QByteArray& Data, int Level)
{
    // uLong has only 32 bits on some platforms. Stopping at half its range keeps the size from
    // being cut in the casts and leaves compressBound room to add its overhead.
    if (Data.size() > qsizetype(std::numeric_limits<uLong>::max() / 2))
        return false;
    // The worst-case size, so that compress2 doesn't run out of room even on data that will not
    // shrink. The variable goes in as the capacity and comes back as the length written.
    uLongf length = compressBound(uLong(Data.size()));
    QByteArray out(qsizetype(length), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(Data.constData()),
                  uLong(Data.size()), Level)
        != Z_OK)
        return false;
    out.truncate(qsizetype(length));
    Data.swap(out);
    return true;
}

bool CompressStreamInPlace(TMemoryIStream& Stream, int Level)
{
    // Works on a separate array, so the stream is changed only once packing has succeeded.
    QByteArray data = Stream.Data();
    if (!CompressStreamInPlace(data, Level))
        return false;
    Stream.SwapData(data);
    return true;
}

bool DecompressStreamInPlace(QByteArray& Data, qsizetype Limit)
{
    // A damaged or hostile part may claim any size: the output grows only
    // up to the limit, and anything more is a failure.
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    QByteArray out;
    // Starts with four times the input but at least 4096 bytes. The one byte beyond Limit lets a
    // result of exactly Limit bytes be told from a longer one.
    out.resize(std::min<qsizetype>(std::max<qsizetype>(Data.size() * 4, 4096), Limit + 1));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.constData()));
    z.avail_in = uInt(Data.size());
    int rc = Z_OK;
    qsizetype produced = 0;
    while (rc == Z_OK) {
        // A full buffer doubles, capped at Limit + 1. For 100 bytes of input and a limit of 524288
        // it goes 4096, 8192 and so on to 524288, then 524289; once that is full too, the data are
        // over the limit and the loop ends.
        if (produced == out.size()) {
            if (out.size() > Limit)
                break;
            out.resize(std::min<qsizetype>(out.size() * 2, Limit + 1));
        }
        z.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        z.avail_out = uInt(out.size() - produced);
        rc = inflate(&z, Z_NO_FLUSH);
        produced = out.size() - qsizetype(z.avail_out);
        if (rc == Z_BUF_ERROR && z.avail_out > 0)
            break; // the input ended before the stream did
        // Here the output was merely full, which zlib does not treat as fatal, so the loop goes on
        // and enlarges the buffer.
        if (rc == Z_BUF_ERROR)
            rc = Z_OK;
    }
    inflateEnd(&z);
    // The stream must have reached its end mark, which includes zlib's checksum. The size test
    // catches a stream that ends exactly at Limit + 1 bytes, and the last test refuses extra bytes
    // after the end.
    if (rc != Z_STREAM_END || produced > Limit || z.avail_in != 0)
        return false;
    out.truncate(produced);
    Data.swap(out);
    return true;
}

bool DecompressStreamInPlace(TMemoryIStream& Stream, qsizetype Limit)
{
    QByteArray data = Stream.Data();
    if (!DecompressStreamInPlace(data, Limit))
        return false;
    Stream.SwapData(data);
    return true;
}

bool DecompressWholeStream(const IStreamPtr& Stream, qsizetype Limit)
{
    if (!Stream)
        return false;
    // Remembered so that a failure can put the position back where the caller had it.
    const int64_t here = Stream->Seek(0, IStream::STREAM_SEEK_CUR);
    const int64_t size = Stream->Seek(0, IStream::STREAM_SEEK_END);
    QByteArray data;
    // A negative size counts as a failed seek. The upper bound keeps the cast to qsizetype from
    // losing bits.
    bool read = size >= 0 && size <= std::numeric_limits<qsizetype>::max() / 2;
    if (read) {
        data.resize(qsizetype(size));
        Stream->Seek(0, IStream::STREAM_SEEK_SET);
        read = Stream->Read(data.data(), size) == size;
    }
    if (!read || !DecompressStreamInPlace(data, Limit)) {
        Stream->Seek(here, IStream::STREAM_SEEK_SET);
        return false;
    }
    // Emptied before writing, because the inflated data may be shorter than the packed data and
    // old bytes would otherwise remain at the end.
    Stream->SetSize(0);
    Stream->Seek(0, IStream::STREAM_SEEK_SET);
    Stream->Write(data.constData(), data.size());
    Stream->Seek(0, IStream::STREAM_SEEK_SET);
    return true;
}

// ---------------------------------------------------------------- sorting

void SortDocs(TDocumentObjectRecs& Docs, TDocumentSortBy SortBy)
{
    SortDocsWithTies(Docs, [SortBy](const TDocumentObjectRec& A, const TDocumentObjectRec& B) {
        switch (SortBy) {
        // Calls all documents equal, which leaves the order wholly to the tie rule of
        // SortDocsWithTies.
        case dsbDocId:
            return 0;
        case dsbTopic:
            return CzechCompare(A.TopicName, B.TopicName, Qt::CaseInsensitive);
        case dsbSourceName:
            return CzechCompare(A.Head.SourceName, B.Head.SourceName, Qt::CaseInsensitive);
        case dsbCaption:
            return CzechCompare(A.Head.Caption, B.Head.Caption, Qt::CaseInsensitive);
        case dsbType:
            return A.Head.DocType == B.Head.DocType ? 0 : (A.Head.DocType < B.Head.DocType ? -1 : 1);
        case dsbDate:
            return CompareDocDatesNewestFirst(A.Head.AcquisitionDate, B.Head.AcquisitionDate);
        }
        return 0;
    });
}

// ---------------------------------------------------------------- topic tree

void LoadTopicTree(TCustomVirtualStringTree& Tree, const IDocumentSiteFilePtr& SiteFile)
{
    Tree.BeginUpdate();
    // Ends the update on every way out, including the early return without a store and an
    // exception while topics are read.
    struct TEnd
    {
        TCustomVirtualStringTree& Tree;
        ~TEnd() { Tree.EndUpdate(); }
    } end{Tree};
    Tree.Clear();
    const auto addNode = [&](PVirtualNode Parent, int32_t Code, const QString& Name) {
        return Tree.AddChildren(Parent, {std::any(TDocumentTopicNode{Code, Name})}).front();
    };
    PVirtualNode root = addNode(nullptr, 0, QString());
    Tree.SetFocusedNode(root);
    if (!SiteFile)
        return;
    *Tree.GetNodeData<TDocumentTopicNode>(root) = TDocumentTopicNode{0, u("Základní téma")};
    Tree.SetSelected(root, true);
    // For a topic "A\B\C" with code 7, the loop finds or makes A and B below the root, and C is
    // then added below B with code 7. A name without a backslash skips the loop and lands directly
    // under the root.
    SiteFile->ReadTopics(pmProgress, u("Načítání témat"), QString(), [&](const TDocumentTopicRec& Topic) {
        const QStringList levels = Topic.Name.split(QLatin1Char('\\'));
        PVirtualNode node = root;
        for (qsizetype i = 0; i + 1 < levels.size(); ++i) {
            PVirtualNode child = Tree.GetFirstChild(node);
            while (child && !AnsiSameText(Tree.GetNodeData<TDocumentTopicNode>(child)->Name, levels[i]))
                child = Tree.GetNextSibling(child);
            // A level not found gets a node with code 0. A topic read before those below it is
            // found here by name and keeps its own code.
            node = child ? child : addNode(node, 0, levels[i]);
        }
        addNode(node, Topic.Code, levels.last());
    });
    Tree.SetExpanded(root, true);
}
