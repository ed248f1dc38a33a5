/*
 * Reads and writes plain values in little-endian form over a stream, whatever the byte order of
 * the machine. The typed readers go through Read, which fills what the stream cannot give with
 * zeros, while Raw and Utf16Text gather bytes in a buffer that Flush hands to the stream.
 */
#include "kernel/objects/ObjStream.h"

#include "kernel/base/StreamAdapters.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

TObjReader::TObjReader(IStream& Stream) : FStream(Stream), FSize(GetIStreamSize(&Stream)) {}

int64_t TObjReader::Left() const
{
    // Seeking by 0 just reports the position; the size was taken once at construction, and a
    // position beyond it counts as nothing left.
    return std::max<int64_t>(0, FSize - FStream.Seek(0, IStream::STREAM_SEEK_CUR));
}

bool TObjReader::Read(void* Buffer, int64_t Count)
{
    // A negative result counts as no bytes. The typed readers ignore the returned flag and pass
    // uninitialised buffers, so they depend on the zero fill below.
    const int64_t n = std::max<int64_t>(0, FStream.Read(Buffer, Count));
    if (n < Count)
        std::memset(static_cast<char*>(Buffer) + n, 0, size_t(Count - n));
    return n == Count;
}

void TObjReader::Skip(int64_t Count)
{
    FStream.Seek(std::min(Count, Left()), IStream::STREAM_SEEK_CUR);
}

uint8_t TObjReader::Byte()
{
    uint8_t b;
    Read(&b, 1);
    return b;
}

uint16_t TObjReader::Word()
{
    uchar b[2];
    Read(b, 2);
    return qFromLittleEndian<uint16_t>(b);
}

int32_t TObjReader::Int()
{
    uchar b[4];
    Read(b, 4);
    return qFromLittleEndian<int32_t>(b);
}

uint32_t TObjReader::UInt()
{
    uchar b[4];
    Read(b, 4);
    return qFromLittleEndian<uint32_t>(b);
}

int64_t TObjReader::Int64()
{
    uchar b[8];
    Read(b, 8);
    return qFromLittleEndian<int64_t>(b);
}

float TObjReader::Single()
{
    const uint32_t bits = UInt();
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

double TObjReader::Double()
{
    const uint64_t bits = uint64_t(Int64());
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

QString TObjReader::Utf16(int32_t Count)
{
    // Count is in UTF-16 units, two bytes each; a negative one gives empty text.
    QString s(qsizetype(std::max(0, Count)), Qt::Uninitialized);
    Read(s.data(), int64_t(s.size()) * 2);
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN)
        for (QChar& c : s)
            c = QChar(qFromLittleEndian(c.unicode()));
    return s;
}

QByteArray TObjReader::Bytes(int32_t Count)
{
    QByteArray b(qsizetype(std::max(0, Count)), Qt::Uninitialized);
    Read(b.data(), b.size());
    return b;
}

void TObjWriter::Flush()
{
    if (!FBuffer.isEmpty())
        FStream.Write(FBuffer.constData(), FBuffer.size());
    FBuffer.clear();
}

void TObjWriter::Raw(const void* Value, int Size)
{
    // Value must be one scalar, not a block, because the other branch reverses all Size bytes:
    // 0x1234 is stored as 34 12.
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        FBuffer.append(static_cast<const char*>(Value), Size);
    } else {
        const char* p = static_cast<const char*>(Value);
        for (int i = Size - 1; i >= 0; --i)
            FBuffer.append(p[i]);
    }
}

void TObjWriter::Utf16Text(const QString& Text)
{
    Int(int32_t(Text.size()));
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        FBuffer.append(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
    } else {
        for (QChar c : Text)
            Word(c.unicode());
    }
}
