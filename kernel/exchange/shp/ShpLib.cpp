/*
 * Gives shapelib its file access and turns its shape objects into content bytes and back. Each
 * open file is a THookFile that hookOpen creates and locks and hookClose unlocks and frees; in
 * between shapelib knows it as an opaque handle. The hooks get no context argument, so the
 * exclusive flag and the place for error messages come from two thread-local variables that
 * TShpLibExclusive and TShpLibErrors set for their lifetime. The ShpLib functions that take a
 * handle need one made by these hooks.
 */
#include "kernel/exchange/shp/ShpLib.h"

#include "kernel/base/OutputFiles.h"
#include "kernel/base/ReadAheadFile.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/file.h>

namespace {

// The innermost living collector of this thread, or null, in which case messages are dropped.
thread_local TShpLibErrors* tErrors = nullptr;
thread_local bool tExclusive = false;

// What a hooks' handle points to; a file opened for reading only is read
// ahead in blocks.
struct THookFile
{
    QFile File;
    bool Locked = false;
    bool ReadAhead = false;
    TReadAheadFile Ahead;
};

THookFile* hookFile(SAFile F) { return reinterpret_cast<THookFile*>(F); }

void report(const QString& Msg)
{
    if (tErrors)
        tErrors->Add(Msg);
}

void reportWrite(const QFile& File, int Errno)
{
    if (tErrors)
        tErrors->AddWriteFailure(File.fileName(), WriteFailureText(File, Errno));
}

// shapelib opens with "rb", "r+b" and "wb" (and their spellings with "+"
// after "b"); a "w" file is created or emptied once it is locked.
SAFile hookOpen(const char* FileName, const char* Access)
{
    const QByteArray access(Access);
    const bool create = access.contains('w');
    const bool write = create || access.contains('+');
    auto f = std::make_unique<THookFile>();
    f->File.setFileName(QFile::decodeName(FileName));
    QIODevice::OpenMode mode = write ? QIODevice::ReadWrite : QIODevice::ReadOnly;
    // "wb" may make the file; for "r+b" ReadWrite alone would create a missing one, hence
    // ExistingOnly. Truncate is not asked for, because the content may not be touched before the
    // lock is held.
    if (!create)
        mode |= QIODevice::ExistingOnly;
    errno = 0;
    if (!f->File.open(mode | QIODevice::Unbuffered)) {
        if (write)
            reportWrite(f->File, errno);
        return nullptr;
    }
    // Readers share the file, a writer or an exclusive opener holds it alone. The lock belongs to
    // this one opening, so a second "r+b" of the same file is refused even within this program.
    // LOCK_NB refuses at once instead of waiting.
    const int how = (write || tExclusive) ? LOCK_EX : LOCK_SH;
    if (::flock(f->File.handle(), how | LOCK_NB) != 0) {
        report(QStringLiteral("%1 is in use by another program").arg(f->File.fileName()));
        return nullptr;
    }
    f->Locked = true;
    errno = 0;
    if (create && !f->File.resize(0)) {
        reportWrite(f->File, errno);
        return nullptr;
    }
    f->ReadAhead = !write;
    return reinterpret_cast<SAFile>(f.release());
}

SAOffset hookRead(void* P, SAOffset Size, SAOffset Count, SAFile F)
{
    if (Size == 0 || Count == 0)
        return 0;
    THookFile& f = *hookFile(F);
    const qint64 n = f.ReadAhead ? f.Ahead.Read(f.File, static_cast<char*>(P), qint64(Size * Count))
                                 : f.File.read(static_cast<char*>(P), qint64(Size * Count));
    // Like fread, the result counts whole items: 250 bytes read with a Size of 100 give 2.
    return n <= 0 ? 0 : SAOffset(n) / Size;
}

SAOffset hookWrite(void* P, SAOffset Size, SAOffset Count, SAFile F)
{
    if (Size == 0 || Count == 0)
        return 0;
    QFile& f = hookFile(F)->File;
    errno = 0;
    const qint64 n = f.write(static_cast<const char*>(P), qint64(Size * Count));
    if (n < qint64(Size * Count))
        reportWrite(f, errno);
    return n <= 0 ? 0 : SAOffset(n) / Size;
}

SAOffset hookSeek(SAFile F, SAOffset Offset, int Whence)
{
    THookFile& h = *hookFile(F);
    if (h.ReadAhead)
        return h.Ahead.Seek(h.File, qint64(Offset), Whence) ? 0 : SAOffset(-1);
    QFile& f = h.File;
    // The offset comes unsigned; as qint64 a wrapped negative one is negative again, and a target
    // before the start of the file fails.
    qint64 to = qint64(Offset);
    if (Whence == SEEK_CUR)
        to += f.pos();
    else if (Whence == SEEK_END)
        to += f.size();
    return to >= 0 && f.seek(to) ? 0 : SAOffset(-1);
}

SAOffset hookTell(SAFile F)
{
    const THookFile& h = *hookFile(F);
    return SAOffset(h.ReadAhead ? h.Ahead.Pos() : h.File.pos());
}

int hookFlush(SAFile F)
{
    QFile& f = hookFile(F)->File;
    errno = 0;
    if (f.flush())
        return 0;
    reportWrite(f, errno);
    return -1;
}

int hookClose(SAFile F)
{
    std::unique_ptr<THookFile> f(hookFile(F));
    // Unlocking needs the descriptor, so it comes before the close; the unique_ptr then frees the
    // THookFile.
    if (f->Locked)
        ::flock(f->File.handle(), LOCK_UN);
    f->File.close();
    return 0;
}

int hookRemove(const char* FileName) { return QFile::remove(QFile::decodeName(FileName)) ? 0 : -1; }

void hookError(const char* Message) { report(QString::fromUtf8(Message)); }

// QByteArray reads numbers with a decimal point whatever the locale; text that is no number gives
// 0.
double hookAtof(const char* Text) { return QByteArray(Text).trimmed().toDouble(); }

SAHooks makeHooks()
{
    SAHooks h;
    std::memset(&h, 0, sizeof h);
    h.FOpen = hookOpen;
    h.FRead = hookRead;
    h.FWrite = hookWrite;
    h.FSeek = hookSeek;
    h.FTell = hookTell;
    h.FFlush = hookFlush;
    h.FClose = hookClose;
    h.Remove = hookRemove;
    h.Error = hookError;
    h.Atof = hookAtof;
    return h;
}

// ---- content bytes ----

bool hasZ(int Type) { return Type == SHPT_POINTZ || Type == SHPT_ARCZ || Type == SHPT_POLYGONZ || Type == SHPT_MULTIPOINTZ; }
bool hasM(int Type)
{
    return hasZ(Type) || Type == SHPT_POINTM || Type == SHPT_ARCM || Type == SHPT_POLYGONM || Type == SHPT_MULTIPOINTM;
}
bool isPoint(int Type) { return Type == SHPT_POINT || Type == SHPT_POINTM || Type == SHPT_POINTZ; }
bool isMultiPoint(int Type)
{
    return Type == SHPT_MULTIPOINT || Type == SHPT_MULTIPOINTM || Type == SHPT_MULTIPOINTZ;
}
bool isParts(int Type)
{
    return Type == SHPT_ARC || Type == SHPT_ARCM || Type == SHPT_ARCZ || Type == SHPT_POLYGON
           || Type == SHPT_POLYGONM || Type == SHPT_POLYGONZ;
}

void putF64(QByteArray& B, double V)
{
    char b[8];
    qToLittleEndian(V, b);
    B.append(b, 8);
}

// Reads little-endian values from the front of a content, remembering a
// read past its end.
class TContentReader
{
public:
    explicit TContentReader(const QByteArray& B) : FB(B) {}
    qint64 Left() const { return FB.size() - FPos; }
    bool Failed() const { return FFailed; }
    int32_t I32() { return get<int32_t>(); }
    double F64() { return get<double>(); }

private:
    template <class T>
    T get()
    {
        // A failed read returns zero and does not move on, and FFailed stays set, so a caller may
        // read a run of values and ask once at its end.
        if (Left() < qint64(sizeof(T))) {
            FFailed = true;
            return T();
        }
        const T v = qFromLittleEndian<T>(FB.constData() + FPos);
        FPos += sizeof(T);
        return v;
    }
    const QByteArray& FB;
    qint64 FPos = 0;
    bool FFailed = false;
};

// An optional range and array of Count values: zeros when the content ends
// before it.
void readArray(TContentReader& R, int Count, std::vector<double>& Values)
{
    // The range and the values come together or not at all: for 3 values 16 + 24 = 40 bytes must
    // be left. Fewer leave zeros and do not count as a failed read. The range itself is skipped.
    Values.assign(size_t(Count), 0.0);
    if (R.Left() < 16 + 8 * qint64(Count))
        return;
    R.F64();
    R.F64();
    for (double& v : Values)
        v = R.F64();
}

} // namespace

const SAHooks& ShpLibHooks()
{
    static const SAHooks hooks = makeHooks();
    return hooks;
}

// Collectors nest like a stack: the new one hides the outer until it is destroyed, so they must
// end in reverse order, as local variables do.
TShpLibErrors::TShpLibErrors() : FOuter(tErrors) { tErrors = this; }
TShpLibErrors::~TShpLibErrors() { tErrors = FOuter; }

void TShpLibErrors::AddWriteFailure(const QString& Path, const QString& Cause)
{
    if (!FWriteFailure.isEmpty())
        return;
    FWriteFailure = Cause;
    FWriteFailurePath = Path;
}

void TShpLibErrors::Add(const QString& Msg)
{
    if (!FText.isEmpty())
        FText += QStringLiteral("; ");
    FText += Msg.trimmed();
}

// An inner guard built with false does not lift the outer one's exclusiveness.
TShpLibExclusive::TShpLibExclusive(bool Exclusive) : FOuter(tExclusive) { tExclusive = Exclusive || FOuter; }
TShpLibExclusive::~TShpLibExclusive() { tExclusive = FOuter; }

bool ShpLibTruncate(SAFile File, qint64 Size)
{
    if (!File)
        return false;
    QFile& f = hookFile(File)->File;
    errno = 0;
    if (f.resize(Size))
        return true;
    reportWrite(f, errno);
    return false;
}

qint64 ShpLibFileSize(SAFile File) { return File ? hookFile(File)->File.size() : -1; }

QByteArray ShpLibReadAt(SAFile File, qint64 Offset, qint64 Count)
{
    if (!File)
        return {};
    QFile& f = hookFile(File)->File;
    // shapelib relies on the file position between its calls, so it is put back even after a
    // failed seek. Near the end of the file the result is shorter than Count, which callers must
    // check.
    const qint64 pos = f.pos();
    QByteArray b;
    if (f.seek(Offset))
        b = f.read(Count);
    f.seek(pos);
    return b;
}

TShpElmCnt ShpObjectToContent(const SHPObject& Obj)
{
    const int type = Obj.nSHPType;
    const int n = std::max(Obj.nVertices, 0);
    QByteArray b;
    // A point has no box or counts: X and Y, then Z and M where the type has them, so 16, 24 or 32
    // bytes.
    if (isPoint(type)) {
        putF64(b, n > 0 ? Obj.padfX[0] : 0.0);
        putF64(b, n > 0 ? Obj.padfY[0] : 0.0);
        if (hasZ(type))
            putF64(b, n > 0 && Obj.padfZ ? Obj.padfZ[0] : 0.0);
        if (hasM(type))
            putF64(b, n > 0 && Obj.padfM ? Obj.padfM[0] : 0.0);
        return b;
    }
    if (!isParts(type) && !isMultiPoint(type))
        return b;
    // Sized once and filled in place: a line of hundreds of vertices took
    // as many appends, each checking and growing the array.
    const int parts = isParts(type) ? std::max(Obj.nParts, 0) : 0;
    const bool z = hasZ(type), m = hasM(type);
    // The box takes 32 bytes, the vertex count 4, the parts their count and 4 each, a vertex 16,
    // and Z and M each 16 plus 8 per vertex. A polyline with one part and two vertices needs 32 +
    // 4 + 8 + 32 = 76 bytes; with Z and M it needs 64 more.
    b.resize(qsizetype(32 + 4 + (isParts(type) ? 4 + 4 * qsizetype(parts) : 0) + 16 * qsizetype(n) +
                       (int(z) + int(m)) * (16 + 8 * qsizetype(n))));
    char* at = b.data();
    const auto i32 = [&at](int32_t V) {
        qToLittleEndian(V, at);
        at += 4;
    };
    const auto f64 = [&at](double V) {
        qToLittleEndian(V, at);
        at += 8;
    };
    const auto array = [&](double Min, double Max, const double* Values) {
        f64(Min);
        f64(Max);
        for (int i = 0; i < n; ++i)
            f64(Values ? Values[i] : 0.0);
    };
    f64(Obj.dfXMin);
    f64(Obj.dfYMin);
    f64(Obj.dfXMax);
    f64(Obj.dfYMax);
    if (isParts(type)) {
        i32(parts);
        i32(n);
        for (int i = 0; i < parts; ++i)
            i32(Obj.panPartStart[i]);
    } else
        i32(n);
    for (int i = 0; i < n; ++i) {
        f64(Obj.padfX[i]);
        f64(Obj.padfY[i]);
    }
    if (z)
        array(Obj.dfZMin, Obj.dfZMax, Obj.padfZ);
    if (m)
        array(Obj.dfMMin, Obj.dfMMax, Obj.padfM);
    Q_ASSERT(at == b.constData() + b.size());
    return b;
}

TShpObjectPtr ShpContentToObject(TShpKind Kind, const TShpElmCnt& Content)
{
    TContentReader r(Content);
    std::vector<double> x, y, z, m;
    std::vector<int> parts;
    if (isPoint(Kind)) {
        x.push_back(r.F64());
        y.push_back(r.F64());
        z.push_back(hasZ(Kind) && r.Left() >= 8 ? r.F64() : 0.0);
        m.push_back(hasM(Kind) && r.Left() >= 8 ? r.F64() : 0.0);
    } else if (isParts(Kind) || isMultiPoint(Kind)) {
        for (int i = 0; i < 4; ++i)
            r.F64();
        const int partCount = isParts(Kind) ? r.I32() : 0;
        const int count = r.I32();
        // Checked before the arrays are filled, so a damaged count cannot lead to a huge
        // allocation; the products are 64-bit and cannot overflow. One part and two vertices need
        // 4 + 32 = 36 bytes.
        if (r.Failed() || partCount < 0 || count < 0 || r.Left() < 4 * qint64(partCount) + 16 * qint64(count))
            return nullptr;
        for (int i = 0; i < partCount; ++i) {
            const int start = r.I32();
            // Starts may not fall and may not pass the vertex count: with 5 vertices 0, 3, 5 is
            // accepted and 0, 3, 2 refused.
            if (start < (parts.empty() ? 0 : parts.back()) || start > count)
                return nullptr;
            parts.push_back(start);
        }
        for (int i = 0; i < count; ++i) {
            x.push_back(r.F64());
            y.push_back(r.F64());
        }
        if (hasZ(Kind))
            readArray(r, count, z);
        else
            z.assign(size_t(count), 0.0);
        if (hasM(Kind))
            readArray(r, count, m);
        else
            m.assign(size_t(count), 0.0);
    } else
        return nullptr;
    if (r.Failed())
        return nullptr;
    const int count = int(x.size());
    // SHPCreateObject copies the arrays and computes the box from them, so the vectors may go and
    // the box read above is not needed. -1 marks a shape without a record number, and a null M
    // array tells it that there are no measures.
    return TShpObjectPtr(SHPCreateObject(Kind, -1, int(parts.size()), parts.empty() ? nullptr : parts.data(),
                                         nullptr, count, x.data(), y.data(), z.data(),
                                         hasM(Kind) ? m.data() : nullptr));
}
