/*
 * Reads and writes dBase tables through shapelib, with memo texts in a ".dbt" beside the table and
 * the code page named by a ".cpg". shapelib's file access goes through one of two hook sets, a
 * read-ahead one for read-only tables and a write-gathering one for the rest. Opening works out
 * the field kinds and their offsets in a record, and valueOf and writeValue turn those bytes into
 * QVariants and back. The cursor moves over a view, a list of the record numbers that are not
 * deleted and pass the filter, which is rebuilt on demand after it has been invalidated. Edits
 * collect in a pending copy of one record that reaches the file at Post. Advisory locks live on a
 * descriptor of their own, apart from shapelib's.
 */
#include "kernel/ida/dbf/DbfFile.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/OutputFiles.h"
#include "kernel/base/ReadAheadFile.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/ida/IdaRecord.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <shapefil.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

DBFHandle H(void* p) { return static_cast<DBFHandle>(p); }

// The widths that a created file gives each kind of field. A number field of
// no decimals holds every value of its kind in as many characters as the
// kind's longest value takes ("-32768", "65535", "-2147483648",
// "-9223372036854775808"); the widths differ so that opening the file gives
// back the kind. A float is written with 15 significant digits, which the
// longest form ("-1.23456789012345e-308") fits with room.
constexpr int WordWidth = 5;
constexpr int SmallintWidth = 6;
constexpr int IntegerWidth = 11;
constexpr int LargeintWidth = 20;
constexpr int FloatWidth = 24;
constexpr int FloatDecimals = 15;
constexpr int FloatDigits = 15;
// A character field holds at most 254 characters in the published format.
constexpr int MaxCharWidth = 254;
// The memo field holds the number of its first block in the ".dbt".
constexpr int MemoWidth = 10;
// dBase III memo files: blocks of 512 bytes, block 0 the header whose first
// four bytes are the next free block; a text ends with two 0x1A bytes.
constexpr int MemoBlockSize = 512;
constexpr char MemoEnd = 0x1A;
// The file version byte of a dBase III file with a memo file.
constexpr unsigned char VersionWithMemo = 0x83;
// The "@" timestamp: two 32-bit little-endian numbers, the Julian day and the
// milliseconds since midnight.
constexpr int TimestampWidth = 8;
// The Julian day of 30 December 1899, day 0 of TDateTime.
constexpr qint64 JulianDayOfDateZero = 2415019;
constexpr double MSecsPerDayF = 86400000.0;

QString ascii(const char* s) { return QString::fromLatin1(s); }

[[noreturn]] void fail(const QString& Text) { throw Exception(Text); }

// What the table header stores about a field: the type letter, the width in bytes and the count of
// decimals. nativeOf makes it from a field definition and kindOf goes the other way.
struct TNativeType
{
    char Type;
    int Width;
    int Decimals;
};

// The inverse of kindOf for created tables, so a width changed here must be changed there too. A
// text size is forced into 1..254: 0 becomes 1 and 300 becomes 254. A field of unknown kind
// throws.
TNativeType nativeOf(const TDbfFieldDef& F)
{
    switch (F.Type) {
    case TDbfFieldType::String:
    case TDbfFieldType::WideString: return {'C', std::clamp(F.Size, 1, MaxCharWidth), 0};
    case TDbfFieldType::Memo: return {'M', MemoWidth, 0};
    case TDbfFieldType::Boolean: return {'L', 1, 0};
    case TDbfFieldType::Word: return {'N', WordWidth, 0};
    case TDbfFieldType::Smallint: return {'N', SmallintWidth, 0};
    case TDbfFieldType::Integer: return {'N', IntegerWidth, 0};
    case TDbfFieldType::Largeint: return {'N', LargeintWidth, 0};
    case TDbfFieldType::Float: return {'N', FloatWidth, FloatDecimals};
    case TDbfFieldType::Date: return {'D', 8, 0};
    case TDbfFieldType::DateTime: return {'@', TimestampWidth, 0};
    case TDbfFieldType::Unknown: break;
    }
    fail(QStringLiteral("unsupported field type"));
}

// The order of the tests matters. Width 5 has to be caught as Word before the "up to 6" test would
// take it for Smallint. Nine digits fit 32 bits and 11 is the width nativeOf gives Integer, but a
// width of 10 could hold 9999999999 and so becomes Largeint. Text comes back as WideString even
// where the table was created with a String field.
TDbfFieldType kindOf(char Native, int Width, int Decimals)
{
    switch (Native) {
    case 'C': return TDbfFieldType::WideString;
    case 'M': return TDbfFieldType::Memo;
    case 'L': return TDbfFieldType::Boolean;
    case 'D': return Width == 8 ? TDbfFieldType::Date : TDbfFieldType::Unknown;
    case '@': return Width == TimestampWidth ? TDbfFieldType::DateTime : TDbfFieldType::Unknown;
    case 'N':
    case 'F':
        if (Decimals > 0)
            return TDbfFieldType::Float;
        if (Width == WordWidth)
            return TDbfFieldType::Word;
        if (Width <= SmallintWidth)
            return TDbfFieldType::Smallint;
        if (Width <= 9 || Width == IntegerWidth)
            return TDbfFieldType::Integer;
        return TDbfFieldType::Largeint;
    default: return TDbfFieldType::Unknown;
    }
}

// Swaps the last suffix and keeps earlier dots: "a.b.dbf" with ".cpg" gives "a.b.cpg" in the same
// directory.
QString replaceSuffix(const QString& Path, const QString& Ext)
{
    const QFileInfo fi(Path);
    return fi.dir().filePath(fi.completeBaseName() + Ext);
}

// Names CP1250 whatever language byte the table carries. Open lets a known ".cpg" override that
// byte, so a table with this file beside it is read as Win1250.
void writeCpg(const QString& DbfPath)
{
    QString why;
    if (!WriteWholeFile(replaceSuffix(DbfPath, QStringLiteral(".cpg")), QByteArrayLiteral("CP1250"), &why))
        fail(QStringLiteral("cannot write the code page file: ") + why);
}

// shapelib's last complaint on this thread: it would otherwise print to the
// program's stderr, where nobody reads it; the failure it explains is raised
// as this class's exception with the text.
thread_local QString tLibError;

// Installed as the Error hook of both hook sets. It only stores the text; libReason later adds it
// to the exception. Code that wants a fresh reason clears tLibError before calling shapelib.
void libError(const char* Message) { tLibError = QString::fromUtf8(Message).trimmed(); }

// ": " and shapelib's last complaint, or nothing; the complaint is used up.
QString libReason()
{
    const QString r = tLibError.isEmpty() ? QString() : QStringLiteral(": ") + tLibError;
    tLibError.clear();
    return r;
}

// shapelib's file hooks for a table opened for reading only: the file read
// ahead in blocks, where the default hooks' stdio seeks before each record
// with a system call and drops its buffer. Writing is refused.
struct TReadFile
{
    // The QFile is opened unbuffered because Ahead does the buffering; every read and seek has to
    // go through Ahead so that its position stays the true one.
    QFile File;
    TReadAheadFile Ahead;
};

TReadFile* readFile(SAFile F) { return reinterpret_cast<TReadFile*>(F); }

SAFile readOpen(const char* FileName, const char* Access)
{
    // An access mode that would write, append or update is refused with a null file, the hook's
    // sign of failure.
    if (std::strpbrk(Access, "wa+"))
        return nullptr;
    auto f = std::make_unique<TReadFile>();
    f->File.setFileName(QFile::decodeName(FileName));
    if (!f->File.open(QIODevice::ReadOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return nullptr;
    // Ownership passes to shapelib as an opaque handle; readClose takes it back and deletes it.
    return reinterpret_cast<SAFile>(f.release());
}

SAOffset readRead(void* P, SAOffset Size, SAOffset Count, SAFile F)
{
    // Also keeps the division by Size below from dividing by zero.
    if (Size == 0 || Count == 0)
        return 0;
    TReadFile& f = *readFile(F);
    const qint64 n = f.Ahead.Read(f.File, static_cast<char*>(P), qint64(Size * Count));
    // The count is of whole items, as with fread: 100 bytes read with a Size of 32 give 3.
    return n <= 0 ? 0 : SAOffset(n) / Size;
}

SAOffset readWrite(void*, SAOffset, SAOffset, SAFile) { return 0; }

SAOffset readSeek(SAFile F, SAOffset Offset, int Whence)
{
    TReadFile& f = *readFile(F);
    // Follows fseek: 0 for success, and -1 cast to the unsigned offset type for failure.
    return f.Ahead.Seek(f.File, qint64(Offset), Whence) ? 0 : SAOffset(-1);
}

SAOffset readTell(SAFile F) { return SAOffset(readFile(F)->Ahead.Pos()); }

int readFlush(SAFile) { return 0; }

int readClose(SAFile F)
{
    delete readFile(F);
    return 0;
}

const SAHooks& readHooks()
{
    // Built once, on first use. The default hooks are filled in first so that the members not
    // replaced here still have working functions.
    static const SAHooks hooks = [] {
        SAHooks h;
        SASetupDefaultHooks(&h);
        h.FOpen = readOpen;
        h.FRead = readRead;
        h.FWrite = readWrite;
        h.FSeek = readSeek;
        h.FTell = readTell;
        h.FFlush = readFlush;
        h.FClose = readClose;
        h.Error = libError;
        return h;
    }();
    return hooks;
}

// shapelib's file hooks for a table opened for writing: what it writes is
// held in one run of bytes and goes to the file when a write lands outside
// that run, before a read, at a flush and at the close. shapelib seeks
// before each record it writes and writes the end-of-file mark after the
// last one; through stdio each seek wrote the buffer out and read the file
// again, two system calls a record where a run of appended records now
// takes one write in many.
struct TWriteFile
{
    // Pos is where shapelib believes the file stands. The QFile's own position is unrelated to it
    // and is set anew before each real read or write.
    QFile File;
    qint64 Pos = 0;
    // Run holds bytes not yet in the file, which belong at RunStart onwards. An empty Run means
    // that nothing is held.
    qint64 RunStart = 0;
    QByteArray Run;
    // Once set it stays set, so a write that failed in the middle still shows at the next flush
    // and at the close.
    bool Failed = false;
    // Where the first failure's errno goes: the table's, which outlives it.
    int* Errno = nullptr;

    // Sends the held run to the file. The run is dropped even when the write fails, and from then
    // on the result is false, also for an empty run.
    bool Drain()
    {
        if (Run.isEmpty())
            return !Failed;
        // Cleared first so that an errno left over from an earlier call is not reported as the
        // cause of this failure.
        errno = 0;
        const bool ok = File.seek(RunStart) && File.write(Run) == Run.size();
        // Keeps the first failure, since later ones are often mere consequences. Where the system
        // left no errno, Qt's ResourceError is taken as a full disk and anything else as an
        // input/output error.
        if (!ok && !Failed && Errno && *Errno == 0)
            *Errno = errno != 0 ? errno : File.error() == QFileDevice::ResourceError ? ENOSPC : EIO;
        Failed = Failed || !ok;
        Run.clear();
        return !Failed;
    }
};

// The errno slot of the table whose file the hooks open now.
thread_local int* tOpeningErrno = nullptr;

TWriteFile* writeFile(SAFile F) { return reinterpret_cast<TWriteFile*>(F); }

// The most bytes gathered before the run is written out, 65536. A single larger write is still
// taken whole, into an empty run.
constexpr qsizetype cWriteRun = 1 << 16;

SAFile writeOpen(const char* FileName, const char* Access)
{
    // "w" only where a table is created: the file made or emptied.
    const bool create = std::strchr(Access, 'w') != nullptr;
    if (std::strchr(Access, 'a'))
        return nullptr;
    auto f = std::make_unique<TWriteFile>();
    // The open hook receives just a name and a mode, so the slot reaches it through the thread's
    // variable, set around the shapelib call. The pointer is kept for later writes, so the int
    // must live until the file is closed.
    f->Errno = tOpeningErrno;
    f->File.setFileName(QFile::decodeName(FileName));
    // "wb+" creates or empties the file, "rb+" opens it for reading and writing, and "rb" for
    // reading.
    QIODevice::OpenMode mode = create ? QIODevice::ReadWrite | QIODevice::Truncate
                               : std::strchr(Access, '+') ? QIODevice::ReadWrite
                                                          : QIODevice::ReadOnly;
    // Without this flag Qt would create a missing file when opening it for reading and writing.
    if (!create)
        mode |= QIODevice::ExistingOnly;
    errno = 0;
    if (!f->File.open(mode | QIODevice::Unbuffered)) {
        // The errno is recorded only for a file being created. One that should exist and does not
        // open is reported by the null result alone, and so does not count as a write failure of
        // the table.
        if (create && f->Errno && *f->Errno == 0)
            *f->Errno = errno != 0 ? errno : EIO;
        return nullptr;
    }
    return reinterpret_cast<SAFile>(f.release());
}

SAOffset writeRead(void* P, SAOffset Size, SAOffset Count, SAFile F)
{
    TWriteFile& f = *writeFile(F);
    // The held run goes out first, or the read would miss bytes shapelib has already written.
    // Draining moves the QFile, hence the seek to Pos after it.
    if (Size == 0 || Count == 0 || !f.Drain() || !f.File.seek(f.Pos))
        return 0;
    const qint64 n = f.File.read(static_cast<char*>(P), qint64(Size * Count));
    if (n <= 0)
        return 0;
    f.Pos += n;
    return SAOffset(n) / Size;
}

// Copies the bytes into the held run. Success means that they were accepted, not that they are on
// the disk; a failure may first show at a later write, read, flush or close.
SAOffset writeWrite(void* P, SAOffset Size, SAOffset Count, SAFile F)
{
    TWriteFile& f = *writeFile(F);
    const qint64 n = qint64(Size * Count);
    if (n == 0)
        return 0;
    // A write that does not meet the run, or would make it too long,
    // sends the run to the file first.
    const qint64 end = f.RunStart + f.Run.size();
    if (!f.Run.isEmpty() && (f.Pos < f.RunStart || f.Pos > end || f.Run.size() + n > cWriteRun) && !f.Drain())
        return 0;
    // With nothing held, a new run begins at the current position, wherever the last seek put it.
    if (f.Run.isEmpty())
        f.RunStart = f.Pos;
    // The checks above leave Pos within the run or right at its end, so no gap can arise. With
    // RunStart 1000, 200 bytes held, Pos 1100 and 150 bytes to write, at is 100 and the run grows
    // to 250: 100 bytes are overwritten and 50 added. In the same way a new record replaces the
    // end-of-file mark written after the one before.
    const qsizetype at = qsizetype(f.Pos - f.RunStart);
    if (at + n > f.Run.size())
        f.Run.resize(at + qsizetype(n));
    std::memcpy(f.Run.data() + at, P, size_t(n));
    f.Pos += n;
    return Count;
}

// Only notes the new position. The file is not touched, so shapelib's seek before each record
// costs no system call and does not break up the run.
SAOffset writeSeek(SAFile F, SAOffset Offset, int Whence)
{
    TWriteFile& f = *writeFile(F);
    qint64 to = qint64(Offset);
    if (Whence == SEEK_CUR)
        to += f.Pos;
    else if (Whence == SEEK_END)
        to += std::max(f.File.size(), f.RunStart + f.Run.size());
    // The offset type is unsigned, but a negative offset passed through it comes back as negative
    // in qint64, so a target before the start of the file is caught here.
    if (to < 0)
        return SAOffset(-1);
    f.Pos = to;
    return 0;
}

SAOffset writeTell(SAFile F) { return SAOffset(writeFile(F)->Pos); }

int writeFlush(SAFile F) { return writeFile(F)->Drain() ? 0 : -1; }

int writeClose(SAFile F)
{
    // The object is deleted whether or not the last bytes could be written, so the result has to
    // be taken before the delete.
    TWriteFile* f = writeFile(F);
    const bool ok = f->Drain();
    delete f;
    return ok ? 0 : -1;
}

const SAHooks& writeHooks()
{
    static const SAHooks hooks = [] {
        SAHooks h;
        SASetupDefaultHooks(&h);
        h.FOpen = writeOpen;
        h.FRead = writeRead;
        h.FWrite = writeWrite;
        h.FSeek = writeSeek;
        h.FTell = writeTell;
        h.FFlush = writeFlush;
        h.FClose = writeClose;
        h.Error = libError;
        return h;
    }();
    return hooks;
}

// The file opened for writing through the hooks, its write failures going
// to Errno.
DBFHandle openForWriting(const QByteArray& Name, int* Errno)
{
    // A copy, because shapelib takes the hooks by a pointer that is not const.
    SAHooks hooks = writeHooks();
    tOpeningErrno = Errno;
    DBFHandle h = DBFOpenLL(Name.constData(), "rb+", &hooks);
    // Reset so that a later opening on this thread does not store its errno in a slot that may be
    // gone by then.
    tOpeningErrno = nullptr;
    return h;
}

qint64 readLE32(const char* p)
{
    // Read as unsigned bytes, since a plain char of 0x80 or more would be sign-extended and spoil
    // the higher bits. The sum is then taken as signed: four bytes of 0xFF give -1.
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return qint32(quint32(u[0]) | (quint32(u[1]) << 8) | (quint32(u[2]) << 16) | (quint32(u[3]) << 24));
}

void writeLE32(char* p, qint64 v)
{
    // Keeps the low 32 bits of the value, lowest byte first: 1 is stored as 01 00 00 00.
    const quint32 u = quint32(qint32(v));
    for (int i = 0; i < 4; ++i)
        p[i] = char((u >> (8 * i)) & 0xFF);
}

// Ends the text at its first NUL byte, then drops trailing blanks. Leading blanks belong to the
// value and stay.
QByteArrayView trimRight(QByteArrayView b)
{
    const qsizetype nul = b.indexOf('\0');
    if (nul >= 0)
        b.truncate(nul);
    while (!b.isEmpty() && b.back() == ' ')
        b.chop(1);
    return b;
}

// The range of values each integer kind holds.
void checkRange(TDbfFieldType Type, qlonglong V)
{
    // Largeint and the kinds not listed keep the full 64-bit range, so nothing is refused for
    // them.
    qlonglong lo = std::numeric_limits<qlonglong>::min(), hi = std::numeric_limits<qlonglong>::max();
    switch (Type) {
    case TDbfFieldType::Smallint: lo = -32768; hi = 32767; break;
    case TDbfFieldType::Word: lo = 0; hi = 65535; break;
    case TDbfFieldType::Integer: lo = std::numeric_limits<qint32>::min(); hi = std::numeric_limits<qint32>::max(); break;
    default: break;
    }
    if (V < lo || V > hi)
        fail(QStringLiteral("value out of the field's range"));
}

} // namespace

// ---- code pages --------------------------------------------------------------

bool DbfCodePageOfCpg(const QByteArray& Text, TDbfCodePage& CodePage)
{
    // Only the first line counts; trimming also takes off the carriage return of a CR LF line end.
    // For an unknown name CodePage is left as it was, so the caller's default stands.
    QByteArray line = Text;
    const int eol = line.indexOf('\n');
    if (eol >= 0)
        line.truncate(eol);
    const QByteArray name = line.trimmed().toUpper();
    if (name == "CP1250" || name == "1250" || name == "WINDOWS-1250")
        CodePage = TDbfCodePage::Win1250;
    else if (name == "CP852" || name == "852")
        CodePage = TDbfCodePage::Cp852;
    else if (name == "ISO-8859-2" || name == "88592")
        CodePage = TDbfCodePage::Iso8859_2;
    else if (name == "UTF-8" || name == "UTF8")
        CodePage = TDbfCodePage::Utf8;
    else
        return false;
    return true;
}

TDbfCodePage DbfCodePageOfLanguage(int LanguageByte)
{
    return LanguageByte == DbfLanguageLatin2 ? TDbfCodePage::Cp852 : TDbfCodePage::Win1250;
}

// Looks for the extension in lower case, then in upper case, and returns the first file that
// exists. A mixed form such as ".Dbt" is not tried. The result is empty when there is none.
QString DbfSiblingFile(const QString& Dbf, const QString& Ext)
{
    for (const QString& e : {Ext.toLower(), Ext.toUpper()}) {
        const QString p = replaceSuffix(Dbf, e);
        if (QFileInfo::exists(p))
            return p;
    }
    return QString();
}

// ---- filter ------------------------------------------------------------------

struct TDbfFile::TFilterNode
{
    // A node of the parsed filter. And and Or use both children, Not uses a alone, and Compare has
    // no children but a field index, an operator and a literal.
    enum Kind { And, Or, Not, Compare } kind = Compare;
    std::shared_ptr<TFilterNode> a, b;
    int field = -1;
    QString op;
    QVariant literal;
};

namespace {

// A recursive-descent parser with one method for each level of binding: orExpr calls andExpr,
// which calls notExpr, which calls compare or, in brackets, orExpr again. "A=1 OR B=2 AND NOT C=3"
// thus becomes Or(A=1, And(B=2, Not(C=3))). Errors leave by exception through bad.
class TFilterParser
{
public:
    TFilterParser(const QString& Text, const TDbfFile& File) : FText(Text), FFile(File) {}

    std::shared_ptr<TDbfFile::TFilterNode> Parse()
    {
        auto n = orExpr();
        skipBlanks();
        // Text left over after a full expression is an error: in "A=1 B=2" the parser stops before
        // B, as neither AND nor OR follows.
        if (FPos < FText.size())
            bad();
        return n;
    }

private:
    using Node = std::shared_ptr<TDbfFile::TFilterNode>;

    [[noreturn]] void bad() { fail(QStringLiteral("cannot read the filter: ") + FText); }
    void skipBlanks()
    {
        while (FPos < FText.size() && FText[FPos].isSpace())
            ++FPos;
    }
    // Takes the keyword W in any letter case, but just as a whole word: "ORDER" is not OR. Apart
    // from the blanks skipped, the position moves on only when the word matches.
    bool word(const char* W)
    {
        skipBlanks();
        const QString w = ascii(W);
        if (FText.mid(FPos, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        const int end = FPos + int(w.size());
        if (end < FText.size() && (FText[end].isLetterOrNumber() || FText[end] == u'_'))
            return false;
        FPos = end;
        return true;
    }
    bool sign(QChar c)
    {
        skipBlanks();
        if (FPos < FText.size() && FText[FPos] == c) {
            ++FPos;
            return true;
        }
        return false;
    }
    Node join(TDbfFile::TFilterNode::Kind k, Node a, Node b)
    {
        auto n = std::make_shared<TDbfFile::TFilterNode>();
        n->kind = k;
        n->a = std::move(a);
        n->b = std::move(b);
        return n;
    }
    Node orExpr()
    {
        Node n = andExpr();
        while (word("OR"))
            n = join(TDbfFile::TFilterNode::Or, n, andExpr());
        return n;
    }
    Node andExpr()
    {
        Node n = notExpr();
        while (word("AND"))
            n = join(TDbfFile::TFilterNode::And, n, notExpr());
        return n;
    }
    Node notExpr()
    {
        if (word("NOT"))
            return join(TDbfFile::TFilterNode::Not, notExpr(), nullptr);
        if (sign(u'(')) {
            Node n = orExpr();
            if (!sign(u')'))
                bad();
            return n;
        }
        return compare();
    }
    Node compare()
    {
        skipBlanks();
        int start = FPos;
        while (FPos < FText.size() && (FText[FPos].isLetterOrNumber() || FText[FPos] == u'_'))
            ++FPos;
        auto n = std::make_shared<TDbfFile::TFilterNode>();
        // The name is turned into an index now, so the filter needs the fields of the opened file
        // and evaluating a record needs no search by name. An unknown name fails.
        n->field = FFile.FieldIndex(FText.mid(start, FPos - start));
        if (n->field < 0)
            bad();
        skipBlanks();
        // The two-character operators come first. Were "<" tried before "<=", "A<=5" would be read
        // as "<" with the literal "=5".
        for (const char* op : {"<>", "<=", ">=", "=", "<", ">"}) {
            const QString o = ascii(op);
            if (FText.mid(FPos, o.size()) == o) {
                n->op = o;
                FPos += int(o.size());
                break;
            }
        }
        if (n->op.isEmpty())
            bad();
        skipBlanks();
        if (FPos < FText.size() && (FText[FPos] == u'\'' || FText[FPos] == u'"')) {
            // Either quote character may open the text and the same one must close it. A doubled
            // quote stands for one: 'it''s' gives it's. Reaching the end without the closing quote
            // is an error.
            const QChar q = FText[FPos++];
            QString s;
            while (true) {
                if (FPos >= FText.size())
                    bad();
                if (FText[FPos] == q) {
                    if (FPos + 1 < FText.size() && FText[FPos + 1] == q) {
                        s += q;
                        FPos += 2;
                        continue;
                    }
                    ++FPos;
                    break;
                }
                s += FText[FPos++];
            }
            n->literal = s;
        } else {
            start = FPos;
            // A closing bracket ends the literal so that "(A=5)" leaves it for notExpr to match.
            while (FPos < FText.size() && !FText[FPos].isSpace() && FText[FPos] != u')')
                ++FPos;
            const QString t = FText.mid(start, FPos - start);
            bool ok = false;
            // A number is tried first, with a decimal point. The long words TRUE and FALSE are
            // taken in any letter case, the short T and F in capitals alone.
            const double d = t.toDouble(&ok);
            if (ok)
                n->literal = d;
            else if (t.compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0 || t == QStringLiteral("T"))
                n->literal = true;
            else if (t.compare(QStringLiteral("FALSE"), Qt::CaseInsensitive) == 0 || t == QStringLiteral("F"))
                n->literal = false;
            else
                bad();
        }
        return n;
    }

    QString FText;
    const TDbfFile& FFile;
    int FPos = 0;
};

// Gives a negative, zero or positive result as Got is below, equal to or above Want; the type of
// Want decides how they are compared. Prefix comes in as leave to treat a trailing "*" as a
// wildcard and goes out true just when one was used. A missing value counts as an empty text, and
// lies below false and below any number, so "A<5" also passes records without a value in A.
int compareValues(const QVariant& Got, const QVariant& Want, bool NoCase, bool& Prefix)
{
    if (Want.typeId() == QMetaType::QString) {
        QString want = Want.toString();
        const QString got = Got.isValid() ? Got.toString() : QString();
        if (Prefix && want.endsWith(u'*')) {
            // With 'AB*' wanted, the star is dropped and the first two characters of the value are
            // compared: "ABC" is equal, "AC" is not.
            want.chop(1);
            return got.left(want.size()).compare(want, NoCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
        }
        Prefix = false;
        return got.compare(want, NoCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    }
    Prefix = false;
    if (Want.typeId() == QMetaType::Bool) {
        const int g = Got.isValid() ? int(Got.toBool()) : -1;
        return g - int(Want.toBool());
    }
    if (!Got.isValid())
        return -1;
    const double g = Got.toDouble(), w = Want.toDouble();
    return g < w ? -1 : (g > w ? 1 : 0);
}

} // namespace

// ---- file --------------------------------------------------------------------

TDbfFile::TDbfFile() = default;

// An exception leaving a destructor would end the program, so whatever Close throws is swallowed
// here.
TDbfFile::~TDbfFile()
{
    try {
        Close();
    } catch (...) {
    }
}

void TDbfFile::Create(const QString& Path, const QVector<TDbfFieldDef>& Fields, int LanguageByte)
{
    const QByteArray name = QFile::encodeName(Path);
    const QByteArray ldid = "LDID/" + QByteArray::number(LanguageByte);
    // DBFCreateEx writes the language byte and removes a ".cpg" of the name;
    // the ".cpg" is written afterwards so that the file has both.
    // Through the writing hooks, which tell when the header did not reach
    // the file.
    int writeErrno = 0;
    // Run twice, after the creation and after the close. The hooks hold bytes back, so a full disk
    // may show only when the close writes them out. On failure the half-made table is removed
    // before the throw.
    const auto created = [&] {
        if (writeErrno == 0)
            return;
        QFile::remove(Path);
        fail(QStringLiteral("cannot create ") + Path + QStringLiteral(": ") + WriteFailureText(writeErrno));
    };
    SAHooks hooks = writeHooks();
    tOpeningErrno = &writeErrno;
    DBFHandle h = DBFCreateLL(name.constData(), ldid.constData(), &hooks);
    tOpeningErrno = nullptr;
    created();
    if (!h)
        fail(QStringLiteral("cannot create ") + Path);
    bool memo = false;
    for (const TDbfFieldDef& f : Fields) {
        const TNativeType t = nativeOf(f);
        memo = memo || t.Type == 'M';
        const QByteArray fieldName = AnsiEncode(f.Name);
        if (DBFAddNativeFieldType(h, fieldName.constData(), t.Type, t.Width, t.Decimals) < 0) {
            DBFClose(h);
            QFile::remove(Path);
            fail(QStringLiteral("cannot add the field ") + f.Name);
        }
    }
    DBFClose(h);
    created();
    if (memo) {
        // The version byte is the first byte of the file. It is set after DBFClose, so that
        // shapelib's own writing of the header cannot put its byte back over it.
        QFile dbf(Path);
        if (!dbf.open(QIODevice::ReadWrite) || !dbf.seek(0) || dbf.write(reinterpret_cast<const char*>(&VersionWithMemo), 1) != 1)
            fail(QStringLiteral("cannot mark the memo file in ") + Path);
    }
    const QString dbtPath = replaceSuffix(Path, QStringLiteral(".dbt"));
    // A memo file left by an earlier table of this name would otherwise be taken for this one's,
    // whose fields may not even include a memo.
    if (const QString old = DbfSiblingFile(Path, QStringLiteral(".dbt")); !old.isEmpty())
        QFile::remove(old);
    if (memo) {
        QByteArray header(MemoBlockSize, '\0');
        // The next free block is 1, since block 0 is the header itself.
        writeLE32(header.data(), 1);
        QString why;
        if (!WriteWholeFile(dbtPath, header, &why)) {
            QFile::remove(dbtPath);
            QFile::remove(Path);
            fail(QStringLiteral("cannot create the memo file of ") + Path + QStringLiteral(": ") + why);
        }
    }
    if (const QString old = DbfSiblingFile(Path, QStringLiteral(".cpg")); !old.isEmpty())
        QFile::remove(old);
    writeCpg(Path);
}

bool TDbfFile::Remove(const QString& Path)
{
    // A table that was not there counts as removed; false means that it is still there.
    if (!QFile::remove(Path) && QFileInfo::exists(Path))
        return false;
    for (const QString& ext : {QStringLiteral(".cpg"), QStringLiteral(".dbt")})
        for (QString p = DbfSiblingFile(Path, ext); !p.isEmpty(); p = DbfSiblingFile(Path, ext))
            if (!QFile::remove(p))
                break;
    return true;
}

void TDbfFile::Open(const QString& Path, bool ReadOnly, bool Exclusive)
{
    Close();
    const QByteArray name = QFile::encodeName(Path);
    if (!QFileInfo(Path).isFile())
        fail(QStringLiteral("no file ") + Path);
    // A descriptor just for the locks. flock belongs to the opening, not to the process, so two
    // table objects in one program exclude each other as two programs do. Reading rights are
    // enough for it.
    FLockFd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (FLockFd < 0)
        fail(QStringLiteral("cannot open ") + Path);
    // A file that another holds exclusively or locked does not open; an
    // exclusive opening keeps the lock until the file is closed.
    if (::flock(FLockFd, (Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(FLockFd);
        FLockFd = -1;
        fail(QStringLiteral("the file is in use: ") + Path);
    }
    // For a shared opening the lock was only a test that nobody holds the file exclusively. Kept,
    // it would stop others from taking the table lock.
    if (!Exclusive)
        ::flock(FLockFd, LOCK_UN);
    // Cleared before the opening, because the hooks store an errno only where the slot is still 0.
    FWriteErrno = 0;
    SAHooks hooks = readHooks();
    tLibError.clear();
    FHandle = ReadOnly ? DBFOpenLL(name.constData(), "rb", &hooks) : openForWriting(name, &FWriteErrno);
    if (!FHandle) {
        ::close(FLockFd);
        FLockFd = -1;
        fail(QStringLiteral("cannot open ") + Path + libReason());
    }
    FPath = Path;
    FReadOnly = ReadOnly;
    FExclusive = Exclusive;
    FCutCount = 0;
    FFields.clear();
    DBFHandle h = H(FHandle);
    // Byte 0 of a record is the deletion mark, so the first field begins at 1. Fields of widths 10
    // and 5 get the offsets 1 and 11, and a third would begin at 16.
    int offset = 1;
    for (int i = 0; i < h->nFields; ++i) {
        char fieldName[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(h, i, fieldName, &width, &decimals);
        TDbfFieldInfo f;
        // Field names are decoded as ANSI whatever the code page of the texts, matching how Create
        // encodes them.
        f.Name = AnsiDecode(QByteArrayView(fieldName, qsizetype(std::strlen(fieldName))));
        f.Native = DBFGetNativeFieldType(h, i);
        f.Width = width;
        f.Decimals = decimals;
        f.Type = kindOf(f.Native, width, decimals);
        f.Offset = offset;
        offset += width;
        FFields.append(f);
    }
    // The language byte gives the default, and a ".cpg" that can be read and names a known code
    // page overrides it.
    FFileCodePage = DbfCodePageOfLanguage(LanguageByte());
    if (const QString cpg = DbfSiblingFile(Path, QStringLiteral(".cpg")); !cpg.isEmpty()) {
        QFile f(cpg);
        TDbfCodePage cp;
        if (f.open(QIODevice::ReadOnly) && DbfCodePageOfCpg(f.read(256), cp))
            FFileCodePage = cp;
    }
    invalidateView();
    First();
}

// Discards a pending edit rather than posting it. May be called on a closed table, as Open does at
// its start.
void TDbfFile::Close()
{
    FEditing = FAppending = false;
    FPending.clear();
    if (FHandle) {
        // While the header is held, Post leaves it unwritten, so it must be brought up to date
        // before the handle goes.
        if (FHeaderHeld && !FReadOnly)
            DBFUpdateHeader(H(FHandle));
        FHeaderHeld = false;
        DBFClose(H(FHandle));
        FHandle = nullptr;
    }
    // The lock goes last, because closing the table can still write held bytes and an exclusive
    // opening must cover those too.
    if (FLockFd >= 0) {
        ::close(FLockFd); // releases every flock of the descriptor
        FLockFd = -1;
    }
    FLocked = false;
    FExclusive = false;
    FFields.clear();
    FView.clear();
    FViewValid = false;
}

int TDbfFile::RecordSize() const { return FHandle ? H(FHandle)->nRecordLength : 0; }

int TDbfFile::LanguageByte() const { return FHandle ? H(FHandle)->iLanguageDriver : 0; }

// A coding forced on the object wins over the one found at opening, and UTF-8 wins where both are
// forced.
TDbfCodePage TDbfFile::CodePage() const
{
    if (FUtf8Coding)
        return TDbfCodePage::Utf8;
    if (FAnsiCoding)
        return TDbfCodePage::Win1250;
    return FFileCodePage;
}

// Letter case is ignored; of fields with the same name the first is found. -1 means none, which
// callers test for.
int TDbfFile::FieldIndex(const QString& Name) const
{
    for (int i = 0; i < FFields.size(); ++i)
        if (FFields[i].Name.compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// ---- texts -------------------------------------------------------------------

QByteArray TDbfFile::encodeText(const QString& Text, int Width, bool& Cut) const
{
    // A negative Width means no limit, as for memo texts. The Cp852 and ISO 8859-2 forms are made
    // by way of Win1250, so just the characters that page has can reach them.
    QByteArray b;
    switch (CodePage()) {
    case TDbfCodePage::Win1250: b = AnsiEncode(Text); break;
    case TDbfCodePage::Cp852: b = ConvertCodePage(AnsiEncode(Text), cpWin1250, cpPcLatin2); break;
    case TDbfCodePage::Iso8859_2: b = ConvertCodePage(AnsiEncode(Text), cpWin1250, cpIso8859_2); break;
    case TDbfCodePage::Utf8: b = Text.toUtf8(); break;
    }
    Cut = Width >= 0 && b.size() > Width;
    if (Cut) {
        int n = Width;
        // Never half a character of UTF-8.
        if (CodePage() == TDbfCodePage::Utf8)
            while (n > 0 && (static_cast<unsigned char>(b[n]) & 0xC0) == 0x80)
                --n;
        b.truncate(n);
    }
    return b;
}

QString TDbfFile::decodeText(QByteArrayView Bytes) const
{
    switch (CodePage()) {
    case TDbfCodePage::Win1250: return AnsiDecode(Bytes);
    case TDbfCodePage::Cp852: return AnsiDecode(ConvertCodePage(Bytes.toByteArray(), cpPcLatin2, cpWin1250));
    case TDbfCodePage::Iso8859_2: return AnsiDecode(ConvertCodePage(Bytes.toByteArray(), cpIso8859_2, cpWin1250));
    case TDbfCodePage::Utf8: return QString::fromUtf8(Bytes);
    }
    return QString();
}

// BlockText is the content of the record's memo field, the block number in digits. Blank,
// unreadable, zero or negative means no memo and gives an empty text; a block number with no memo
// file to read it from throws.
QString TDbfFile::readMemo(const QByteArray& BlockText) const
{
    bool ok = false;
    const qint64 block = BlockText.trimmed().toLongLong(&ok);
    if (!ok || block <= 0)
        return QString();
    QFile dbt(DbfSiblingFile(FPath, QStringLiteral(".dbt")));
    if (!dbt.open(QIODevice::ReadOnly) || !dbt.seek(block * MemoBlockSize))
        fail(QStringLiteral("cannot read the memo file of ") + FPath);
    QByteArray text;
    while (!dbt.atEnd()) {
        const QByteArray chunk = dbt.read(MemoBlockSize);
        // Block 3 begins at byte 1536. The text runs over as many blocks as it needs, up to the
        // first end mark or the end of the file.
        const int end = chunk.indexOf(MemoEnd);
        if (end >= 0) {
            text += chunk.left(end);
            break;
        }
        text += chunk;
    }
    return decodeText(text);
}

// Appends the text at the next free block and returns that block's number for the record. Blocks
// are not reused: a changed memo gets new ones and the old text stays in the file.
int TDbfFile::writeMemo(const QString& Text)
{
    QString path = DbfSiblingFile(FPath, QStringLiteral(".dbt"));
    if (path.isEmpty())
        path = replaceSuffix(FPath, QStringLiteral(".dbt"));
    QFile dbt(path);
    if (!dbt.open(QIODevice::ReadWrite))
        fail(QStringLiteral("cannot write the memo file of ") + FPath);
    QByteArray header = dbt.read(4);
    qint64 next = header.size() == 4 ? readLE32(header.constData()) : 0;
    // A new, short or damaged header gives no usable number. Block 1 is then the first that may be
    // used, as block 0 holds the header.
    if (next <= 0)
        next = 1;
    bool cut = false;
    QByteArray data = encodeText(Text, -1, cut);
    data.append(MemoEnd).append(MemoEnd);
    // Rounded up to whole blocks. A text of 600 bytes takes 602 with its two end marks, so 2
    // blocks; with 5 as the next free block the header then says 7 and 5 is returned.
    const int blocks = int((data.size() + MemoBlockSize - 1) / MemoBlockSize);
    data.append(QByteArray(blocks * MemoBlockSize - data.size(), '\0'));
    char head[4];
    writeLE32(head, next + blocks);
    // The text and the next free block both on the disk before the record
    // names the block.
    errno = 0;
    if (!dbt.seek(next * MemoBlockSize) || !WriteWhole(dbt, data) || !dbt.seek(0)
        || !WriteWhole(dbt, QByteArray(head, 4)) || !CloseWritten(dbt)) {
        const int error = errno != 0 ? errno : EIO;
        // The table's first write failure is kept, so that a later failing Post can name the
        // cause.
        if (FWriteErrno == 0)
            FWriteErrno = error;
        fail(QStringLiteral("cannot write the memo file of ") + FPath + QStringLiteral(": ") + WriteFailureText(error));
    }
    return int(next);
}

// ---- values ------------------------------------------------------------------

QVariant TDbfFile::valueOf(const char* Rec, int Field) const
{
    // Rec is a whole record including its deletion mark. An invalid QVariant stands for "no value"
    // throughout, and Locate and the filter rely on that.
    const TDbfFieldInfo& f = FFields[Field];
    // The field's bytes are read where the record holds them: a value is
    // taken for every field of every record a table is read through.
    const QByteArrayView raw(Rec + f.Offset, f.Width);
    switch (f.Type) {
    case TDbfFieldType::String:
    case TDbfFieldType::WideString: {
        const QByteArrayView t = trimRight(raw);
        // Blank and missing text cannot be told apart in the file, so an empty text reads as no
        // value.
        return t.isEmpty() ? QVariant() : QVariant(decodeText(t));
    }
    case TDbfFieldType::Memo: {
        const QString t = readMemo(raw.toByteArray());
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    case TDbfFieldType::Boolean: {
        const char c = raw.isEmpty() ? ' ' : raw[0];
        if (c == 'T' || c == 't' || c == 'Y' || c == 'y')
            return true;
        if (c == 'F' || c == 'f' || c == 'N' || c == 'n')
            return false;
        return QVariant();
    }
    case TDbfFieldType::Smallint:
    case TDbfFieldType::Integer:
    case TDbfFieldType::Word:
    case TDbfFieldType::Largeint: {
        const QByteArrayView t = raw.trimmed();
        bool ok = false;
        const qlonglong v = t.toLongLong(&ok);
        if (ok)
            return v;
        // Number fields without decimals may still hold text such as "12.5" from other programs;
        // it is rounded, here to 13. Blank or unreadable content gives no value.
        const double d = t.toDouble(&ok);
        return ok ? QVariant(qlonglong(std::llround(d))) : QVariant();
    }
    case TDbfFieldType::Float: {
        bool ok = false;
        const double d = raw.trimmed().toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case TDbfFieldType::Date: {
        const QDate d = QDate::fromString(QString::fromLatin1(raw), QStringLiteral("yyyyMMdd"));
        // Dates are given as a count of days since 30 December 1899: "19000101" gives 2.
        return d.isValid() ? QVariant(double(QDate(1899, 12, 30).daysTo(d))) : QVariant();
    }
    case TDbfFieldType::DateTime: {
        const qint64 jd = readLE32(raw.constData());
        const qint64 ms = readLE32(raw.constData() + 4);
        // Eight zero bytes are the empty timestamp, the form that Append and writeValue store.
        if (jd == 0 && ms == 0)
            return QVariant();
        const double days = double(jd - JulianDayOfDateZero);
        const double frac = double(ms) / MSecsPerDayF;
        // In TDateTime the fraction is the time of day regardless of the sign, so before day 0 it
        // is subtracted. Julian day 2415018 with 21600000 ms is 29 December 1899, 06:00, and gives
        // -1.25, not -0.75.
        return days >= 0 ? days + frac : days - frac;
    }
    case TDbfFieldType::Unknown: break;
    }
    return QVariant();
}

// Writes into the record at Rec, not into the table file; a memo, however, goes to its ".dbt" at
// once. Values that cannot be held throw, apart from overlong text, which is cut and counted.
void TDbfFile::writeValue(char* Rec, int Field, const QVariant& Value)
{
    const TDbfFieldInfo& f = FFields[Field];
    char* p = Rec + f.Offset;
    // Checks the length before touching the record, so a refused value leaves the old one in
    // place. The rest of the field is filled with blanks: numbers stand at the right, texts at the
    // left.
    auto put = [&](const QByteArray& b, bool RightAligned) {
        if (b.size() > f.Width)
            fail(QStringLiteral("value too long for the field ") + f.Name);
        std::memset(p, ' ', size_t(f.Width));
        std::memcpy(p + (RightAligned ? f.Width - b.size() : 0), b.constData(), size_t(b.size()));
    };
    if (!Value.isValid() || Value.isNull()) {
        if (f.Type == TDbfFieldType::DateTime)
            std::memset(p, 0, size_t(f.Width));
        else
            std::memset(p, ' ', size_t(f.Width));
        return;
    }
    switch (f.Type) {
    case TDbfFieldType::String:
    case TDbfFieldType::WideString: {
        bool cut = false;
        put(encodeText(Value.toString(), f.Width, cut), false);
        if (cut)
            ++FCutCount;
        return;
    }
    case TDbfFieldType::Memo: {
        const QString t = Value.toString();
        // The memo is on the disk before the record is posted. A Cancel afterwards leaves its
        // blocks in the ".dbt" with no record naming them.
        put(t.isEmpty() ? QByteArray() : QByteArray::number(writeMemo(t)), true);
        return;
    }
    case TDbfFieldType::Boolean: put(Value.toBool() ? "T" : "F", false); return;
    case TDbfFieldType::Smallint:
    case TDbfFieldType::Integer:
    case TDbfFieldType::Word:
    case TDbfFieldType::Largeint: {
        bool ok = false;
        // Tried as an integer first so that large 64-bit values keep all their digits, which a
        // double could not hold. Text such as "12.5" fails here and is rounded below to 13.
        qlonglong v = Value.toLongLong(&ok);
        if (!ok) {
            const double d = Value.toDouble(&ok);
            if (!ok || !std::isfinite(d))
                fail(QStringLiteral("not a number for the field ") + f.Name);
            v = qlonglong(std::llround(d));
        }
        // The kind's range is checked first, so 40000 is refused for a Smallint though its digits
        // would fit. put then checks the width, which in other programs' tables may be narrower
        // than the kind allows.
        checkRange(f.Type, v);
        put(QByteArray::number(v), true);
        return;
    }
    case TDbfFieldType::Float: {
        bool ok = false;
        const double d = Value.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            fail(QStringLiteral("not a number for the field ") + f.Name);
        // Only the width and decimals that Create gives a Float allow the exponent form with 15
        // digits. Other fields get a fixed number of decimals: 3.14159 in a field with 2 is stored
        // as "3.14".
        const bool ours = f.Width == FloatWidth && f.Decimals == FloatDecimals;
        put(ours ? QByteArray::number(d, 'g', FloatDigits) : QByteArray::number(d, 'f', f.Decimals), true);
        return;
    }
    case TDbfFieldType::Date: {
        const double t = IdaVariantToDateTime(Value);
        // The time of day is dropped towards day 0, which is right on both sides of it: -1.25 is a
        // time on day -1.
        const QDate d = QDate(1899, 12, 30).addDays(qint64(std::trunc(t)));
        // The field has eight digits, which leaves four for the year.
        if (!d.isValid() || d.year() < 1 || d.year() > 9999)
            fail(QStringLiteral("date out of range for the field ") + f.Name);
        put(d.toString(QStringLiteral("yyyyMMdd")).toLatin1(), false);
        return;
    }
    case TDbfFieldType::DateTime: {
        const double t = IdaVariantToDateTime(Value);
        qint64 days = qint64(std::trunc(t));
        qint64 ms = std::llround(std::fabs(t - double(days)) * MSecsPerDayF);
        // Rounding to milliseconds can reach a full day. For 1.9999999999 the milliseconds come to
        // 86400000, which is stored as day 2 at 0 ms. Before day 0 the carry goes the other way,
        // since the fraction counts away from zero.
        if (ms >= qint64(MSecsPerDayF)) {
            ms -= qint64(MSecsPerDayF);
            days += t < 0 ? -1 : 1;
        }
        writeLE32(p, days + JulianDayOfDateZero);
        writeLE32(p + 4, ms);
        return;
    }
    case TDbfFieldType::Unknown: return;
    }
}

// ---- cursor ------------------------------------------------------------------

const char* TDbfFile::rawRecord(int RecNo)
{
    tLibError.clear();
    // RecNo counts from 0. The pointer leads into a buffer that shapelib uses again, so callers
    // must use or copy the bytes before reading another record.
    const char* r = DBFReadTuple(H(FHandle), RecNo);
    if (!r)
        fail(QStringLiteral("cannot read a record of ") + FPath + libReason());
    return r;
}

bool TDbfFile::passes(const char* Rec)
{
    if (!Filtered())
        return true;
    // A std::function, since the lambda calls itself for the child nodes. And and Or stop as soon
    // as the left side decides, which can spare the reading of a memo.
    std::function<bool(const TFilterNode&)> eval = [&](const TFilterNode& n) -> bool {
        switch (n.kind) {
        case TFilterNode::And: return eval(*n.a) && eval(*n.b);
        case TFilterNode::Or: return eval(*n.a) || eval(*n.b);
        case TFilterNode::Not: return !eval(*n.a);
        case TFilterNode::Compare: break;
        }
        // The "*" wildcard works for equal and not equal alone; for the ordering operators it is
        // an ordinary character.
        bool prefix = n.op == QStringLiteral("=") || n.op == QStringLiteral("<>");
        const int c = compareValues(valueOf(Rec, n.field), n.literal, FFilterNoCase, prefix);
        if (n.op == QStringLiteral("=")) return c == 0;
        if (n.op == QStringLiteral("<>")) return c != 0;
        if (n.op == QStringLiteral("<")) return c < 0;
        if (n.op == QStringLiteral(">")) return c > 0;
        if (n.op == QStringLiteral("<=")) return c <= 0;
        return c >= 0;
    };
    return eval(*FFilter);
}

// Rebuilds the list of visible records if it was invalidated, reading the whole table once. The
// cursor methods call it first, because FPos is an index into this list and not a record number.
void TDbfFile::ensureView()
{
    if (FViewValid || !FHandle)
        return;
    FView.clear();
    const int n = H(FHandle)->nRecords;
    for (int i = 0; i < n; ++i) {
        const char* r = rawRecord(i);
        // A "*" in byte 0 marks a deleted record. Numbers are added in file order, so the view is
        // ascending.
        if (r[0] != '*' && passes(r))
            FView.push_back(i);
    }
    FViewValid = true;
}

int TDbfFile::RecordCount()
{
    ensureView();
    return int(FView.size());
}

// Bof holds at once after First, even with records present, while Eof holds just for an empty
// view. The usual loop of First, a test of Eof and Next therefore meets each record once.
void TDbfFile::First()
{
    ensureView();
    FPos = 0;
    FBof = true;
    FEof = FView.empty();
}

void TDbfFile::Last()
{
    ensureView();
    // FPos stays 0 for an empty view, so callers compare it with the view's size before using it.
    FPos = std::max(0, int(FView.size()) - 1);
    FBof = FView.empty();
    FEof = FView.empty();
}

void TDbfFile::Next()
{
    ensureView();
    if (FPos + 1 < int(FView.size())) {
        ++FPos;
        FBof = false;
        FEof = false;
    } else
        FEof = true;
}

void TDbfFile::Prior()
{
    ensureView();
    if (FPos > 0 && FPos <= int(FView.size()) - 1) {
        --FPos;
        FBof = false;
        FEof = false;
    } else
        FBof = true;
}

// Positive counts go forward, negative ones back, and the walk stops early at either end. Right
// after First a negative count does nothing, since Bof already holds.
void TDbfFile::MoveBy(int Count)
{
    for (; Count > 0 && !Eof(); --Count)
        Next();
    for (; Count < 0 && !Bof(); ++Count)
        Prior();
}

bool TDbfFile::Eof()
{
    ensureView();
    return FEof || FView.empty();
}

bool TDbfFile::Bof()
{
    ensureView();
    return FBof || FView.empty();
}

// Buffer must have room for RecordSize() bytes, deletion mark included. The record comes from the
// file, without the values of a pending edit. False means that there is no current record.
bool TDbfFile::GetRecord(char* Buffer)
{
    ensureView();
    if (!FHandle || FPos < 0 || FPos >= int(FView.size()))
        return false;
    std::memcpy(Buffer, rawRecord(FView[FPos]), size_t(RecordSize()));
    return true;
}

// Holds the record's number in the file, not its place in the view, so it still finds the record
// after a filter change as long as the record remains visible.
QByteArray TDbfFile::Bookmark()
{
    ensureView();
    QByteArray b(4, '\0');
    if (FPos >= 0 && FPos < int(FView.size()))
        writeLE32(b.data(), FView[FPos]);
    return b;
}

void TDbfFile::GotoBookmark(const QByteArray& Bookmark)
{
    ensureView();
    if (Bookmark.size() < 4)
        fail(QStringLiteral("invalid bookmark"));
    const int recNo = int(readLE32(Bookmark.constData()));
    const auto it = std::find(FView.begin(), FView.end(), recNo);
    if (it == FView.end())
        fail(QStringLiteral("record not found"));
    FPos = int(it - FView.begin());
    FEof = FBof = false;
}

QVariant TDbfFile::Value(int Field)
{
    ensureView();
    if (!FHandle || Field < 0 || Field >= FFields.size())
        return QVariant();
    // During an edit or an append the values come from the pending record, so what was just set
    // can be read back before Post.
    if (FEditing)
        return valueOf(FPending.constData(), Field);
    if (FPos < 0 || FPos >= int(FView.size()))
        return QVariant();
    return valueOf(rawRecord(FView[FPos]), Field);
}

// ---- editing -----------------------------------------------------------------

void TDbfFile::Append()
{
    if (!FHandle || FReadOnly)
        fail(QStringLiteral("the file is not open for writing"));
    // Blank in byte 0 means "not deleted", and blank fields mean "no value". DateTime is the
    // exception, being empty when its bytes are zero. The cursor stays where it is until Post.
    FPending = QByteArray(RecordSize(), ' ');
    for (int i = 0; i < FFields.size(); ++i)
        if (FFields[i].Type == TDbfFieldType::DateTime)
            std::memset(FPending.data() + FFields[i].Offset, 0, size_t(FFields[i].Width));
    FEditing = FAppending = true;
}

void TDbfFile::Edit()
{
    ensureView();
    if (!FHandle || FReadOnly)
        fail(QStringLiteral("the file is not open for writing"));
    if (FPos < 0 || FPos >= int(FView.size()))
        fail(QStringLiteral("no current record"));
    // Copied, because the buffer behind rawRecord changes with the next record read.
    FPending = QByteArray(rawRecord(FView[FPos]), RecordSize());
    FEditing = true;
    FAppending = false;
}

void TDbfFile::SetValue(int Field, const QVariant& Value)
{
    if (!FEditing)
        fail(QStringLiteral("not editing"));
    if (Field < 0 || Field >= FFields.size())
        fail(QStringLiteral("no such field"));
    writeValue(FPending.data(), Field, Value);
}

void TDbfFile::Post()
{
    if (!FEditing)
        fail(QStringLiteral("not editing"));
    DBFHandle h = H(FHandle);
    // One past the last record number makes shapelib append. An edit goes to the record under the
    // cursor, so the cursor must not be moved between Edit and Post.
    const int recNo = FAppending ? h->nRecords : FView[FPos];
    // On failure the pending record is kept and editing goes on, so the caller may try again or
    // cancel.
    if (!DBFWriteTuple(h, recNo, FPending.data()))
        fail(QStringLiteral("cannot write a record of ") + FPath
             + (FWriteErrno != 0 ? QStringLiteral(": ") + WriteFailureText(FWriteErrno) : QString()));
    // Written through to the file, so that another reader (another table
    // object, another program) sees the record at once.
    if (!FHeaderHeld)
        DBFUpdateHeader(h);
    // The view follows the one record, so that writing many records one
    // after another does not read the file again each time.
    const bool stays = passes(FPending.constData());
    const bool appended = FAppending;
    FEditing = FAppending = false;
    FPending.clear();
    ensureView();
    if (appended && stays) {
        // If the view had been invalidated, ensureView has just rebuilt it with the new record
        // included; the test keeps it from being listed twice.
        if (FView.empty() || FView.back() != recNo)
            FView.push_back(recNo);
        FPos = int(FView.size()) - 1;
        FEof = FBof = false;
    } else if (!appended && !stays && FPos < int(FView.size()) && FView[FPos] == recNo) {
        // The edited record no longer passes the filter. With the view {0, 2, 5} and the cursor on
        // 2, the view becomes {0, 5} and the cursor stands on 5; after the last entry it falls
        // back to the new last one.
        FView.erase(FView.begin() + FPos);
        FPos = std::min(FPos, std::max(0, int(FView.size()) - 1));
        FEof = FView.empty();
    }
}

// While held, posts leave the header alone, which saves a write for each record of a long run; the
// record count in the file then lags behind. Letting go writes it, and so does Close.
void TDbfFile::SetHeaderHeld(bool Value)
{
    if (FHeaderHeld && !Value && FHandle)
        DBFUpdateHeader(H(FHandle));
    FHeaderHeld = Value;
}

void TDbfFile::Cancel()
{
    FEditing = FAppending = false;
    FPending.clear();
}

void TDbfFile::Delete()
{
    ensureView();
    if (!FHandle || FReadOnly)
        fail(QStringLiteral("the file is not open for writing"));
    if (FPos < 0 || FPos >= int(FView.size()))
        fail(QStringLiteral("no current record"));
    // Only the mark is set; the record keeps its place and number in the file, and ensureView
    // skips it from now on.
    if (!DBFMarkRecordDeleted(H(FHandle), FView[FPos], 1))
        fail(QStringLiteral("cannot delete a record of ") + FPath);
    DBFUpdateHeader(H(FHandle));
    FView.erase(FView.begin() + FPos);
    // The cursor now stands on the record that followed, or on the new last one if the deleted
    // record was last.
    if (FPos >= int(FView.size()))
        FPos = std::max(0, int(FView.size()) - 1);
    FEof = FView.empty();
}

void TDbfFile::Empty()
{
    if (!FHandle || FReadOnly)
        fail(QStringLiteral("the file is not open for writing"));
    Cancel();
    // The file is cut directly below, so shapelib must first write out what it holds and let go;
    // its handle would otherwise keep the old record count.
    DBFClose(H(FHandle));
    FHandle = nullptr;
    const QByteArray name = QFile::encodeName(FPath);
    {
        QFile f(FPath);
        if (!f.open(QIODevice::ReadWrite))
            fail(QStringLiteral("cannot empty ") + FPath);
        QByteArray head = f.read(32);
        if (head.size() < 32)
            fail(QStringLiteral("cannot empty ") + FPath);
        // Bytes 8 and 9 hold the header's length, low byte first: 0x61 0x01 is 353, the length for
        // ten fields (32 + 10 * 32 + 1).
        const int headerLength = int(static_cast<unsigned char>(head[8]) | (static_cast<unsigned char>(head[9]) << 8));
        // Bytes 4 to 7 hold the record count. The file is then cut right after the header and gets
        // its end-of-file mark back.
        writeLE32(head.data() + 4, 0);
        if (!f.seek(0) || f.write(head) != head.size() || !f.resize(headerLength) || !f.seek(headerLength)
            || f.write(&MemoEnd, 1) != 1)
            fail(QStringLiteral("cannot empty ") + FPath);
    }
    if (const QString dbt = DbfSiblingFile(FPath, QStringLiteral(".dbt")); !dbt.isEmpty()) {
        QFile f(dbt);
        QByteArray header(MemoBlockSize, '\0');
        // The memo texts go too, as no record names them any more, and block 1 is again the next
        // free one.
        writeLE32(header.data(), 1);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(header) != header.size())
            fail(QStringLiteral("cannot empty the memo file of ") + FPath);
    }
    // The field list is kept, as the fields did not change. The lock descriptor stays open
    // throughout, so a lock held on the table is not lost.
    FHandle = openForWriting(name, &FWriteErrno);
    if (!FHandle)
        fail(QStringLiteral("cannot open ") + FPath);
    invalidateView();
    First();
}

// ---- filter and locate -----------------------------------------------------------

void TDbfFile::SetFilter(const QString& Text, bool CaseInsensitive)
{
    FFilterNoCase = CaseInsensitive;
    // A blank text removes the filter. Parsing resolves field names, so the table has to be open
    // by then.
    FFilter = Text.trimmed().isEmpty() ? nullptr : TFilterParser(Text, *this).Parse();
    invalidateView();
    First();
}

void TDbfFile::SetFiltered(bool Value)
{
    FFiltered = Value;
    invalidateView();
    First();
}

// Searches from the start of the view wherever the cursor stands, and moves the cursor only when a
// record matches all the fields. Values must have an entry for each name in Fields.
bool TDbfFile::Locate(const QStringList& Fields, const QVariantList& Values, bool CaseInsensitive, bool Partial)
{
    ensureView();
    QVector<int> idx;
    for (const QString& name : Fields) {
        const int i = FieldIndex(name);
        if (i < 0)
            fail(QStringLiteral("no field ") + name);
        idx.append(i);
    }
    const Qt::CaseSensitivity cs = CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int pos = 0; pos < int(FView.size()); ++pos) {
        const char* r = rawRecord(FView[pos]);
        bool all = true;
        for (int k = 0; k < idx.size() && all; ++k) {
            const QVariant got = valueOf(r, idx[k]);
            const QVariant& want = Values[k];
            // An empty wanted value matches only a field without a value, and a field without a
            // value matches nothing else.
            if (!want.isValid() || want.isNull())
                all = !got.isValid();
            else if (!got.isValid())
                all = false;
            else if (got.typeId() == QMetaType::QString) {
                // Partial means that the field's text begins with the wanted one: "ABC" is found
                // by "AB".
                const QString g = got.toString(), w = want.toString();
                all = Partial ? g.startsWith(w, cs) : g.compare(w, cs) == 0;
            } else if (got.typeId() == QMetaType::Bool)
                all = got.toBool() == want.toBool();
            else
                all = got.toDouble() == want.toDouble();
        }
        if (all) {
            FPos = pos;
            FEof = FBof = false;
            return true;
        }
    }
    return false;
}

// ---- locks -------------------------------------------------------------------

bool TDbfFile::LockTable()
{
    if (FLockFd < 0)
        return false;
    // An exclusive opening already holds the lock, so there is nothing to take.
    if (FExclusive)
        return FLocked = true;
    // Does not wait: if another opening holds a lock, the answer is false at once.
    FLocked = ::flock(FLockFd, LOCK_EX | LOCK_NB) == 0;
    return FLocked;
}

void TDbfFile::UnlockTable()
{
    // An exclusive opening keeps its lock until Close, so here just the flag is cleared.
    if (FLockFd >= 0 && !FExclusive)
        ::flock(FLockFd, LOCK_UN);
    FLocked = false;
}

// Tries the lock and lets it go again. The answer holds for that moment only; another program may
// take the lock before LockTable is called.
bool TDbfFile::CanLock()
{
    if (FLockFd < 0)
        return false;
    // Must come before the trial: taking a lock that this descriptor already holds would succeed,
    // and the release after it would drop the real lock.
    if (FExclusive || FLocked)
        return true;
    if (::flock(FLockFd, LOCK_EX | LOCK_NB) != 0)
        return false;
    ::flock(FLockFd, LOCK_UN);
    return true;
}
