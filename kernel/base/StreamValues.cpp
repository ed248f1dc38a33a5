/*
 * Moves little-endian numbers and counted texts between memory and an IStream. In the reader,
 * short reads end in the pointer form of Bytes, which raises, zeroes or pads as the caller chose.
 * The forms that allocate compare the count with Left first, so a damaged count fails before
 * memory is taken. FMemory, when set, replaces the virtual stream calls. The writer has no such
 * choice: a value written incompletely raises.
 */
#include "kernel/base/StreamValues.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/Exceptions.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

void TStreamReader::fail() const
{
    if (FShortRead)
        FShortRead();
    // A failure routine must raise; should one return, the read still stops here.
    throw EInOutError(QStringLiteral("The stream ends inside a stored value"));
}

int64_t TStreamReader::Left() const
{
    if (FMemory)
        return FMemory->Left();
    // Measured by seeking to the end and back, so the position is unchanged afterwards; a failed
    // position query counts as nothing left.
    const int64_t pos = FStream.Seek(0, IStream::STREAM_SEEK_CUR);
    const int64_t end = FStream.Seek(0, IStream::STREAM_SEEK_END);
    FStream.Seek(pos, IStream::STREAM_SEEK_SET);
    return pos < 0 || end < pos ? 0 : end - pos;
}

bool TStreamReader::Bytes(void* Dest, int64_t Count)
{
    if (Count < 0)
        fail();
    if (Count == 0)
        return true;
    // A stream reads short only at its end, so what it did not give is
    // what the stream lacks.
    const int64_t read = std::max<int64_t>(0, FMemory ? FMemory->ReadHere(Dest, Count) : FStream.Read(Dest, Count));
    if (read == Count)
        return true;
    // With 3 of 4 bytes read, Zero clears all four, while ZeroFill keeps the three and clears the
    // fourth.
    switch (FEndOfData) {
    case TEndOfData::Raise:
        fail();
    case TEndOfData::Zero:
        std::memset(Dest, 0, size_t(Count));
        break;
    case TEndOfData::ZeroFill:
        std::memset(static_cast<char*>(Dest) + read, 0, size_t(Count - read));
        break;
    }
    return false;
}

QByteArray TStreamReader::Bytes(int64_t Count)
{
    if (Count < 0 || Count > Left())
        fail();
    QByteArray b(qsizetype(Count), Qt::Uninitialized);
    Bytes(b.data(), Count);
    return b;
}

void TStreamReader::Skip(int64_t Count)
{
    const int64_t n = std::min(Count, Left());
    if (n <= 0)
        return;
    if (FMemory)
        FMemory->Pass(n);
    else
        FStream.Seek(n, IStream::STREAM_SEEK_CUR);
}

QString TStreamReader::Ansi(int64_t Count)
{
    QByteArray b = Bytes(Count);
    return AnsiBytesToStr(b);
}

QString TStreamReader::AnsiText()
{
    // The unsigned count is widened first, so a large one stays positive and fails the check
    // against Left.
    QByteArray b = Bytes(int64_t(U32()));
    // Texts with embedded NULs read as lines; a closing NUL is no character.
    for (qsizetype i = 0; i + 1 < b.size(); ++i)
        if (b[i] == '\0')
            b[i] = '\r';
    // The bytes "A", NUL, "B", NUL thus give "A", carriage return, "B".
    if (!b.isEmpty() && b.back() == '\0')
        b.chop(1);
    return AnsiDecode(b);
}

QString TStreamReader::Utf16(int64_t Count)
{
    // The count comes from stored data: checked before anything is allocated.
    if (Count < 0 || Count > Left() / 2)
        fail();
    // The check divided Left by 2 instead of doubling Count, so a huge count could not overflow
    // there.
    QString s(qsizetype(Count), Qt::Uninitialized);
    Bytes(s.data(), Count * 2);
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN)
        for (QChar& c : s)
            c = QChar(qFromLittleEndian(c.unicode()));
    return s;
}

void TStreamWriter::Bytes(const void* Data, int64_t Count)
{
    if (Count > 0 && FStream.Write(Data, Count) != Count) {
        FShortWrite();
        throw EInOutError(QStringLiteral("The stream refused a stored value"));
    }
}

void TStreamWriter::U16(uint16_t V)
{
    uchar b[2];
    qToLittleEndian(V, b);
    Bytes(b, 2);
}

void TStreamWriter::U32(uint32_t V)
{
    uchar b[4];
    qToLittleEndian(V, b);
    Bytes(b, 4);
}

void TStreamWriter::I64(int64_t V)
{
    uchar b[8];
    qToLittleEndian(V, b);
    Bytes(b, 8);
}

void TStreamWriter::F64(double V)
{
    uchar b[8];
    qToLittleEndian(V, b);
    Bytes(b, 8);
}

void TStreamWriter::AnsiText(const QString& S)
{
    const QByteArray b = AnsiEncode(S);
    // The count is that of the encoded bytes, not of the characters in S.
    U32(uint32_t(b.size()));
    Bytes(b);
}
