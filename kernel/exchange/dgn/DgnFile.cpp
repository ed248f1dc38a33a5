/*
 * Translates numbers, points and element headers to and from the stored bytes of a design file,
 * and writes such a file through a buffer into a save file. The free functions keep no state; the
 * readers among them advance an offset that the caller holds. A write session runs CreateFile,
 * AllocBuffer, WriteBinHdr, the WriteData calls and then Close, which flushes, adds the end word
 * and commits. Bytes wait in FBufDGN up to FIndexBuf, so the logical end of the file is the device
 * position plus FIndexBuf. FFailed, once set, makes Close give up the new file.
 */
#include "kernel/exchange/dgn/DgnFile.h"

#include "kernel/base/IStream.h"
#include "kernel/base/OutputFiles.h"
#include "kernel/controls/Resources.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

// Stands at global scope because Q_INIT_RESOURCE cannot be used inside a namespace. Resources in a
// static library need this explicit registration before they can be found.
static void initDgnResources()
{
    Q_INIT_RESOURCE(dgn);
}

namespace {

// The casts to uint8_t keep a negative char from spreading its sign into the high byte: bytes
// 0x34, 0xF2 give 0xF234.
uint16_t wordAt(const char* p)
{
    return uint16_t(uint8_t(p[0]) | (uint8_t(p[1]) << 8));
}

void putWord(QByteArray& out, uint16_t w)
{
    out.append(char(w & 0xFF));
    out.append(char(w >> 8));
}

bool enough(const tDgnData& Data, int Pos, int N)
{
    return Pos >= 0 && N >= 0 && qsizetype(Pos) + N <= Data.size();
}

} // namespace

uint32_t SwapWords(uint32_t Value)
{
    return (Value << 16) | (Value >> 16);
}

// Value 1 gives the bytes 00 00 01 00; with Offset it becomes 0x80000001 first and gives 00 80 01
// 00.
QByteArray DgnInt32ToRaw(int32_t Value, bool Offset)
{
    uint32_t v = uint32_t(Value);
    // Modulo 2^32, subtracting 2^31 is the same as adding it. It flips the sign bit, so stored
    // range values sort correctly as unsigned numbers.
    if (Offset)
        v -= 0x80000000u;
    v = SwapWords(v);
    QByteArray out(4, Qt::Uninitialized);
    for (int i = 0; i < 4; ++i)
        out[i] = char((v >> (8 * i)) & 0xFF);
    return out;
}

// Undoes DgnInt32ToRaw in reverse order: bytes, halves, then the offset. The work is done unsigned
// so that wrapping is well defined.
int32_t DgnRawToInt32(const char* Data, bool Offset)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(Data[i])) << (8 * i);
    v = SwapWords(v);
    if (Offset)
        v += 0x80000000u;
    return int32_t(v);
}

namespace {

// The stored form of a 32-bit value into four bytes at Out.
void int32Into(char* Out, int32_t Value)
{
    // Same layout as DgnInt32ToRaw without the offset, but written into the caller's memory, which
    // spares an array per coordinate.
    const uint32_t v = SwapWords(uint32_t(Value));
    for (int i = 0; i < 4; ++i)
        Out[i] = char((v >> (8 * i)) & 0xFF);
}

} // namespace

QByteArray DgnPointToRaw(const tDgnPoint2d& P)
{
    QByteArray out(8, Qt::Uninitialized);
    int32Into(out.data(), P.X);
    int32Into(out.data() + 4, P.Y);
    return out;
}

QByteArray DgnPointsToRaw(const tDgnPoints& Points)
{
    // One buffer for every vertex: long strings are written often.
    QByteArray out(Points.size() * 8, Qt::Uninitialized);
    char* at = out.data();
    for (const tDgnPoint2d& p : Points) {
        int32Into(at, p.X);
        int32Into(at + 4, p.Y);
        at += 8;
    }
    return out;
}

// The bytes are copied, so the source buffer may go away afterwards.
QByteArray BytesToDgnData(const void* Bytes, int N)
{
    if (!Bytes || N <= 0)
        return QByteArray();
    return QByteArray(static_cast<const char*>(Bytes), N);
}

// Moves sign, exponent and fraction to their places in an IEEE double. A D-float has 55 fraction
// bits and a double 52, so everything moves right by three bits and the lowest three bits of w3
// drop out.
double VaxToDouble(const char* Data)
{
    const uint16_t w0 = wordAt(Data), w1 = wordAt(Data + 2), w2 = wordAt(Data + 4), w3 = wordAt(Data + 6);
    const uint16_t e = (w0 >> 7) & 0xFF;
    // 894 is the difference of the two exponent biases: 1.0 is stored with exponent 129, and 129 +
    // 894 = 1023. A zero exponent stays zero, otherwise a stored 0 would come back as 2^-129.
    const uint16_t E = e == 0 ? 0 : uint16_t((e + 894) << 4);
    const uint16_t i3 = uint16_t((w0 & 0x8000) | E | ((w0 >> 3) & 0x000F));
    const uint16_t i2 = uint16_t((w0 << 13) | (w1 >> 3));
    const uint16_t i1 = uint16_t((w1 << 13) | (w2 >> 3));
    const uint16_t i0 = uint16_t((w2 << 13) | (w3 >> 3));
    const uint64_t bits = (uint64_t(i3) << 48) | (uint64_t(i2) << 32) | (uint64_t(i1) << 16) | uint64_t(i0);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

QByteArray DoubleToVax(double Value)
{
    uint64_t bits;
    std::memcpy(&bits, &Value, sizeof bits);
    const uint16_t i3 = uint16_t(bits >> 48), i2 = uint16_t(bits >> 32), i1 = uint16_t(bits >> 16),
                   i0 = uint16_t(bits);
    const uint16_t x = (i3 >> 4) & 0x7FF;
    // The reverse of the bias step in VaxToDouble: 1.0 has x = 1023, which gives 129 and w0 =
    // 0x4080. The result fits the eight exponent bits for x from 895 to 1149.
    const uint16_t E = x == 0 ? 0 : uint16_t(uint16_t(x - 894) << 7);
    const uint16_t w0 = uint16_t((i3 & 0x8000) | E | (i2 >> 13) | ((i3 & 0x000F) << 3));
    const uint16_t w1 = uint16_t((i2 << 3) | (i1 >> 13));
    const uint16_t w2 = uint16_t((i1 << 3) | (i0 >> 13));
    const uint16_t w3 = uint16_t(i0 << 3);
    QByteArray out;
    out.reserve(8);
    putWord(out, w0);
    putWord(out, w1);
    putWord(out, w2);
    putWord(out, w3);
    return out;
}

// Level and kind share their bytes with a flag in the top bit: level 5 in a complex gives 0x85.
// FileOffset is not stored, and DecodeElementHdr leaves it 0.
QByteArray EncodeElementHdr(const tElementHdr& Hdr)
{
    QByteArray out;
    out.reserve(DgnElementHdrSize);
    out.append(char((Hdr.Level & 0x3F) | (Hdr.Complex ? 0x80 : 0)));
    out.append(char((Hdr.Kind & 0x7F) | (Hdr.Deleted ? 0x80 : 0)));
    putWord(out, Hdr.Words);
    for (int32_t v : {Hdr.Range.xLow, Hdr.Range.yLow, Hdr.Range.zLow, Hdr.Range.xHigh, Hdr.Range.yHigh,
                      Hdr.Range.zHigh})
        out += DgnInt32ToRaw(v, true);
    return out;
}

tElementHdr DecodeElementHdr(const char* Data)
{
    tElementHdr h;
    h.Level = uint8_t(Data[0]) & 0x3F;
    h.Complex = (uint8_t(Data[0]) & 0x80) != 0;
    h.Kind = uint8_t(Data[1]) & 0x7F;
    h.Deleted = (uint8_t(Data[1]) & 0x80) != 0;
    h.Words = wordAt(Data + 2);
    int32_t* r[6] = {&h.Range.xLow, &h.Range.yLow, &h.Range.zLow, &h.Range.xHigh, &h.Range.yHigh, &h.Range.zHigh};
    for (int i = 0; i < 6; ++i)
        *r[i] = DgnRawToInt32(Data + 4 + 4 * i, true);
    return h;
}

QByteArray EncodeDisplayHdr(const tDisplayHdr& Hdr)
{
    QByteArray out;
    out.reserve(DgnDisplayHdrSize);
    putWord(out, Hdr.GroupNumber);
    putWord(out, uint16_t(Hdr.AttributeIndex));
    uint16_t props = Hdr.ElementClass & 0x0F;
    if (Hdr.Locked)
        props |= 1u << 8;
    if (Hdr.New)
        props |= 1u << 9;
    if (Hdr.Modified)
        props |= 1u << 10;
    // The bit announces a linkage after the element's data: readers look for
    // one whenever it is set.
    if (Hdr.AttributesExists)
        props |= 1u << 11;
    if (Hdr.ViewIndependent)
        props |= 1u << 12;
    if (Hdr.Planar)
        props |= 1u << 13;
    if (Hdr.NotSnapable)
        props |= 1u << 14;
    if (Hdr.Info)
        props |= 1u << 15;
    putWord(out, props);
    // The weight and the style are summed, not masked: a style beyond 7
    // carries into the weight as it always has in written files.
    out.append(char(uint8_t(Hdr.LineWidth * 8 + Hdr.LineStyle)));
    out.append(char(Hdr.Color));
    return out;
}

tDisplayHdr DecodeDisplayHdr(const char* Data)
{
    tDisplayHdr h;
    h.GroupNumber = wordAt(Data);
    h.AttributeIndex = int16_t(wordAt(Data + 2));
    const uint16_t props = wordAt(Data + 4);
    h.ElementClass = props & 0x0F;
    h.Locked = props & (1u << 8);
    h.New = props & (1u << 9);
    h.Modified = props & (1u << 10);
    h.AttributesExists = props & (1u << 11);
    h.ViewIndependent = props & (1u << 12);
    h.Planar = props & (1u << 13);
    h.NotSnapable = props & (1u << 14);
    h.Info = props & (1u << 15);
    const uint8_t low = uint8_t(Data[6]);
    h.LineStyle = low & 7;
    h.LineWidth = low >> 3;
    h.Color = uint8_t(Data[7]);
    return h;
}

std::array<uint8_t, 8> DgnLevelMask(int Level)
{
    std::array<uint8_t, 8> mask{};
    SetBufferBit(mask.data(), 7, Level - 1, true);
    return mask;
}

tDgnRange FullDgnRange(bool TwoD)
{
    constexpr int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    return {lo, lo, TwoD ? 0 : lo, hi, hi, TwoD ? 0 : hi};
}

// Low and high are swapped on purpose, so the first point compared replaces both. In two
// dimensions z stays 0.
tDgnRange EmptyDgnRange(bool TwoD)
{
    constexpr int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    return {hi, hi, TwoD ? 0 : hi, lo, lo, TwoD ? 0 : lo};
}

// Without points the result stays the inverted range of EmptyDgnRange, with low above high.
tDgnRange PointsRange(const tDgnPoints& Points)
{
    tDgnRange r = EmptyDgnRange(true);
    for (const tDgnPoint2d& p : Points) {
        r.xLow = std::min(r.xLow, p.X);
        r.yLow = std::min(r.yLow, p.Y);
        r.xHigh = std::max(r.xHigh, p.X);
        r.yHigh = std::max(r.yHigh, p.Y);
    }
    return r;
}

namespace {

// N bytes at Pos decoded, Pos moved past them; 0 when fewer remain.
template <int N, class F>
auto readFixed(const tDgnData& Data, int& Pos, F Decode) -> decltype(Decode(Data.constData()))
{
    // The check comes before Decode, which reads N bytes without looking at the size.
    if (!enough(Data, Pos, N))
        return {};
    const auto v = Decode(Data.constData() + Pos);
    Pos += N;
    return v;
}

} // namespace

uint8_t ReadDgnByte(const tDgnData& Data, int& Pos)
{
    return readFixed<1>(Data, Pos, [](const char* p) { return uint8_t(p[0]); });
}

uint16_t ReadDgnWord(const tDgnData& Data, int& Pos)
{
    return readFixed<2>(Data, Pos, [](const char* p) { return wordAt(p); });
}

int32_t ReadDgnInt32(const tDgnData& Data, int& Pos)
{
    return readFixed<4>(Data, Pos, [](const char* p) { return DgnRawToInt32(p, false); });
}

// The coordinates are read one after the other: with 4 to 7 bytes left X is taken, Y is 0 and Pos
// moves by 4.
tDgnPoint2d ReadDgnPoint(const tDgnData& Data, int& Pos)
{
    tDgnPoint2d p;
    p.X = ReadDgnInt32(Data, Pos);
    p.Y = ReadDgnInt32(Data, Pos);
    return p;
}

double ReadDgnDouble(const tDgnData& Data, int& Pos)
{
    return readFixed<8>(Data, Pos, [](const char* p) { return VaxToDouble(p); });
}

tDgnDoublePoint2d ReadDgnDoublePoint(const tDgnData& Data, int& Pos)
{
    tDgnDoublePoint2d p;
    p.X = ReadDgnDouble(Data, Pos);
    p.Y = ReadDgnDouble(Data, Pos);
    return p;
}

// Unlike the fixed-size readers it accepts a short rest: asked for 10 bytes with 6 left, it copies
// 6 and returns 6.
int ReadDgnBytes(const tDgnData& Data, int& Pos, void* Buffer, int N)
{
    if (!Buffer || N <= 0 || Pos < 0 || Pos >= Data.size())
        return 0;
    const int n = int(std::min<qsizetype>(N, Data.size() - Pos));
    std::memcpy(Buffer, Data.constData() + Pos, size_t(n));
    Pos += n;
    return n;
}

QString ReadDgnChars(const tDgnData& Data, int& Pos, int N)
{
    if (!enough(Data, Pos, N))
        return QString();
    QString out;
    for (int i = 0; i < N; ++i) {
        const char c = Data[Pos + i];
        const bool keep = c == ' ' || c == '%' || c == '(' || c == ')' || c == ',' || c == '.' ||
                          (c >= '0' && c <= '9') || c == ';' || (c >= 'A' && c <= 'Z') || c == '[' || c == ']' ||
                          c == '_' || (c >= 'a' && c <= 'z') || c == '{';
        if (keep)
            out.append(QLatin1Char(c));
    }
    // Dropped characters count as read too, so Pos moves by N even when the text comes out
    // shorter.
    Pos += N;
    return out;
}

// ---------------------------------------------------------------------------

tDGNFile::tDGNFile(const QString& aFileName) : FFileName(aFileName) {}

// A file still open for writing is committed here, so a caller that wants it dropped must call
// Discard first. Within a destructor Close reaches this class's own DeviceWrite, not an override.
tDGNFile::~tDGNFile()
{
    if (FSave)
        Close();
    FRead.reset();
}

void tDGNFile::AllocBuffer()
{
    if (!FBufDGN)
        FBufDGN.reset(new uint8_t[DgnBufSize]());
    // Bytes not yet flushed are forgotten, here as in FreeBuffer; WriteBuf must come first if they
    // matter.
    FIndexBuf = 0;
}

void tDGNFile::FreeBuffer()
{
    FBufDGN.reset();
    FIndexBuf = 0;
}

bool tDGNFile::CreateFile()
{
    FMode = 0;
    FRead.reset();
    FSave.reset();
    FFailed = false;
    FWriteFailure.clear();
    auto save = std::make_unique<QSaveFile>(FFileName);
    // Cleared so that an older error is not reported as the cause of this failure.
    errno = 0;
    if (!save->open(QIODevice::WriteOnly)) {
        FWriteFailure = WriteFailureText(*save, errno);
        return false;
    }
    FSave = std::move(save);
    return true;
}

bool tDGNFile::OpenFile(tDgnOpenModes aMode)
{
    FMode = aMode;
    FSave.reset();
    auto f = std::make_unique<QFile>(FFileName);
    // The mode is a set of bits, and one reading bit is enough to open without write access.
    const bool readOnly = aMode & (DgnMode(rmReadOnly) | DgnMode(rmReadCellExpanding) | DgnMode(rmReadNormal));
    if (!f->open(readOnly ? QIODevice::ReadOnly : QIODevice::ReadWrite))
        return false;
    FRead = std::move(f);
    return true;
}

bool tDGNFile::FileIsOpen() const
{
    return FSave || FRead;
}

int64_t tDGNFile::DeviceWrite(const char* Data, int64_t Size)
{
    QFileDevice* device = FSave ? static_cast<QFileDevice*>(FSave.get()) : FRead.get();
    if (!device)
        return -1;
    errno = 0;
    const int64_t written = device->write(Data, Size);
    // The first cause is kept: later failures usually follow from it and would hide it.
    if (written != Size && FWriteFailure.isEmpty())
        FWriteFailure = WriteFailureText(*device, errno);
    return written;
}

QString tDGNFile::WriteFailure() const
{
    return !FWriteFailure.isEmpty() || !FFailed ? FWriteFailure : WriteFailureText(0);
}

// Must precede the elements: it empties the file and the buffer index, and the seed goes past the
// buffer to offset 0. The seed is loaded first, so a missing one leaves the file untouched.
bool tDGNFile::WriteBinHdr(TDgnExportUnit)
{
    if (!FSave)
        return false;
    initDgnResources();
    TMemoryIStream seed;
    if (!LoadResourceToStream(SeedResource, seed)) {
        // A file without its seed is no design file: no reader accepts it.
        return false;
    }
    const QByteArray bytes = seed.Data();
    FSave->resize(0);
    FSave->seek(0);
    FIndexBuf = 0;
    if (DeviceWrite(bytes.constData(), bytes.size()) != bytes.size()) {
        FFailed = true;
        return false;
    }
    return true;
}

bool tDGNFile::WriteBuf()
{
    if (!FBufDGN)
        return false;
    if (FIndexBuf == 0)
        return true;
    const int64_t written = DeviceWrite(reinterpret_cast<const char*>(FBufDGN.get()), FIndexBuf);
    if (written != FIndexBuf) {
        FFailed = true;
        return false;
    }
    std::memset(FBufDGN.get(), 0, DgnBufSize);
    FIndexBuf = 0;
    return true;
}

bool tDGNFile::WriteData(const void* Data, int Size)
{
    if (!FBufDGN || Size < 0 || Size > DgnBufSize)
        return false;
    // Flushing happens before the copy, so a piece is not split: with 16380 bytes waiting, 4 more
    // reach 16384, the buffer is emptied and the 4 bytes start it again.
    if (FIndexBuf + Size >= DgnFlushAt && !WriteBuf())
        return false;
    if (Size > 0)
        std::memcpy(FBufDGN.get() + FIndexBuf, Data, size_t(Size));
    FIndexBuf += Size;
    return true;
}

// Serves to fill in a value that becomes known later. The flush makes the device position the true
// end, against which aPosition is compared.
bool tDGNFile::WriteData(const void* Data, int Size, int aPosition)
{
    if (!FSave || Size < 0)
        return false;
    if (FBufDGN && !WriteBuf())
        return false;
    if (aPosition > FSave->pos())
        return true;
    const qint64 end = FSave->pos();
    if (!FSave->seek(aPosition))
        return false;
    const bool ok = DeviceWrite(static_cast<const char*>(Data), Size) == Size;
    if (!ok)
        FFailed = true;
    // Returns to the old end, or past the rewritten bytes if they reach further, so that appending
    // goes on there.
    FSave->seek(std::max<qint64>(end, FSave->pos()));
    return ok;
}

bool tDGNFile::SetPosition(int aPosition)
{
    // Waiting bytes belong to the old position and would otherwise land at the new one.
    if (FBufDGN && !WriteBuf())
        return false;
    if (FSave)
        return FSave->seek(aPosition);
    if (FRead)
        return FRead->seek(aPosition);
    return false;
}

int tDGNFile::FilePosition() const
{
    if (FSave)
        return int(FSave->pos()) + FIndexBuf;
    if (FRead)
        return int(FRead->pos()) + FIndexBuf;
    return -1;
}

// With 1000 bytes flushed and 200 waiting, a cut at 1050 keeps 50 in the buffer, a cut at 900
// empties it and shortens the file, and a cut at 1300 is refused.
bool tDGNFile::CutBack(int aPosition)
{
    if (!FSave || aPosition < 0)
        return false;
    const qint64 flushed = FSave->pos();
    if (aPosition >= flushed) {
        const int keep = int(aPosition - flushed);
        if (keep > FIndexBuf)
            return false;
        if (FBufDGN)
            std::memset(FBufDGN.get() + keep, 0, size_t(FIndexBuf - keep));
        FIndexBuf = keep;
        return true;
    }
    if (FBufDGN) {
        std::memset(FBufDGN.get(), 0, DgnBufSize);
        FIndexBuf = 0;
    }
    if (!FSave->resize(aPosition) || !FSave->seek(aPosition)) {
        FFailed = true;
        return false;
    }
    return true;
}

// Needs the buffer flushed first, since the word goes straight to the end of the device.
void tDGNFile::writeEndOfDesign()
{
    if (!FSave || FSave->size() <= 0)
        return;
    FSave->seek(FSave->size());
    static const char eod[2] = {char(0xFF), char(0xFF)};
    if (DeviceWrite(eod, 2) != 2)
        FFailed = true;
}

void tDGNFile::Discard()
{
    if (FSave)
        FSave->cancelWriting();
    FSave.reset();
}

bool tDGNFile::Close()
{
    if (FRead) {
        FRead.reset();
        return true;
    }
    if (!FSave)
        return false;
    // A failing flush reports through FFailed, which is why the flag is tested again before each
    // following step.
    if (!FFailed && FBufDGN)
        WriteBuf();
    if (!FFailed)
        writeEndOfDesign();
    bool ok = false;
    QString why;
    if (FFailed)
        FSave->cancelWriting();
    else
        // What the file held in memory goes out here.
        ok = CommitWritten(*FSave, &why);
    if (!ok && FWriteFailure.isEmpty())
        FWriteFailure = why;
    if (!ok)
        FFailed = true;
    FSave.reset();
    return ok;
}
