#include "kernel/ida/IdaStreams.h"

#include "kernel/base/AnsiText.h"
#include "kernel/ida/IdaRoutines.h"

#include <cstring>

QByteArray IdaStreamContent(const IStreamPtr& S)
{
    if (!S)
        return QByteArray();
    const int64_t pos = S->Seek(0, IStream::STREAM_SEEK_CUR);
    const int64_t size = S->Seek(0, IStream::STREAM_SEEK_END);
    S->Seek(0, IStream::STREAM_SEEK_SET);
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    const int64_t n = S->Read(data.data(), size);
    data.truncate(qsizetype(std::max<int64_t>(n, 0)));
    S->Seek(pos, IStream::STREAM_SEEK_SET);
    return data;
}

int64_t IdaStreamSize(const IStreamPtr& S)
{
    if (!S)
        return 0;
    const int64_t pos = S->Seek(0, IStream::STREAM_SEEK_CUR);
    const int64_t size = S->Seek(0, IStream::STREAM_SEEK_END);
    S->Seek(pos, IStream::STREAM_SEEK_SET);
    return size;
}

int IdaCompareStreams(const IStreamPtr& A, const IStreamPtr& B)
{
    if (A == B)
        return 0;
    if (!A)
        return -1;
    if (!B)
        return 1;
    const QByteArray a = IdaStreamContent(A), b = IdaStreamContent(B);
    const int c = std::memcmp(a.constData(), b.constData(), size_t(std::min(a.size(), b.size())));
    if (c)
        return c < 0 ? -1 : 1;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// ---- writer and reader ------------------------------------------------------------

void TIdaStreamWriter::Bytes(const void* Data, int64_t Count)
{
    if (Count > 0 && FStream.Write(Data, Count) != Count)
        throw EidaException(idaTblCannotWriteBlob);
}

void TIdaStreamWriter::U16(uint16_t V)
{
    const uint8_t b[2] = {uint8_t(V), uint8_t(V >> 8)};
    Bytes(b, 2);
}

void TIdaStreamWriter::U32(uint32_t V)
{
    const uint8_t b[4] = {uint8_t(V), uint8_t(V >> 8), uint8_t(V >> 16), uint8_t(V >> 24)};
    Bytes(b, 4);
}

void TIdaStreamWriter::I64(int64_t V)
{
    U32(uint32_t(uint64_t(V)));
    U32(uint32_t(uint64_t(V) >> 32));
}

void TIdaStreamWriter::F64(double V)
{
    uint64_t bits;
    std::memcpy(&bits, &V, 8);
    I64(int64_t(bits));
}

void TIdaStreamWriter::AnsiText(const QString& S)
{
    const QByteArray b = AnsiEncode(S);
    U32(uint32_t(b.size()));
    Bytes(b);
}

void TIdaStreamReader::Bytes(void* Dest, int64_t Count)
{
    if (Count > 0 && FStream.Read(Dest, Count) != Count)
        throw EidaException(idaTblCannotReadBlob);
}

QByteArray TIdaStreamReader::Bytes(int64_t Count)
{
    if (Count < 0 || Count > (int64_t(1) << 31))
        throw EidaException(idaTblCannotReadBlob);
    QByteArray b(qsizetype(Count), Qt::Uninitialized);
    Bytes(b.data(), Count);
    return b;
}

uint8_t TIdaStreamReader::U8()
{
    uint8_t v;
    Bytes(&v, 1);
    return v;
}

uint16_t TIdaStreamReader::U16()
{
    uint8_t b[2];
    Bytes(b, 2);
    return uint16_t(b[0] | (b[1] << 8));
}

uint32_t TIdaStreamReader::U32()
{
    uint8_t b[4];
    Bytes(b, 4);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

int64_t TIdaStreamReader::I64()
{
    const uint64_t lo = U32();
    const uint64_t hi = U32();
    return int64_t(lo | (hi << 32));
}

double TIdaStreamReader::F64()
{
    const int64_t bits = I64();
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

QString TIdaStreamReader::AnsiText()
{
    QByteArray b = Bytes(U32());
    // Texts with embedded NULs read as lines: every NUL but the last is a CR.
    for (qsizetype i = 0; i + 1 < b.size(); ++i)
        if (b[i] == '\0')
            b[i] = '\r';
    if (!b.isEmpty() && b.back() == '\0')
        b.chop(1);
    return AnsiDecode(b);
}

// ---- packages and definitions -------------------------------------------------------

void WriteIdaStreams(IStream& Dest, const TIdaStreams& Streams)
{
    TIdaStreamWriter w(Dest);
    w.U16(uint16_t(Streams.size()));
    for (const TIdaStream& s : Streams) {
        w.AnsiText(s.Name);
        const QByteArray content = IdaStreamContent(s.Data);
        w.I64(content.size());
        w.Bytes(content);
    }
}

TIdaStreams ReadIdaStreams(const IStreamPtr& Src)
{
    TIdaStreams r;
    if (!Src)
        return r;
    TIdaStreamReader rd(*Src);
    const int count = rd.U16();
    for (int i = 0; i < count; ++i) {
        TIdaStream s;
        s.Name = rd.AnsiText();
        const int64_t size = rd.I64();
        if (size > 0)
            s.Data = NewMemoryIStream(rd.Bytes(size));
        r.append(s);
    }
    return r;
}

void WriteIdaFields(IStream& Dest, const TidaFields& Fields)
{
    TIdaStreamWriter w(Dest);
    w.U32(uint32_t(Fields.size()));
    for (const TidaField& f : Fields) {
        w.AnsiText(f.Name);
        w.AnsiText(f.Caption);
        w.U8(uint8_t(f.DataType));
        w.U16(f.DataSize);
    }
}

TidaFields ReadIdaFields(const IStreamPtr& Src)
{
    TidaFields r;
    TIdaStreamReader rd(*Src);
    const uint32_t count = rd.U32();
    for (uint32_t i = 0; i < count; ++i) {
        TidaField f;
        f.Name = rd.AnsiText();
        f.Caption = rd.AnsiText();
        const uint8_t type = rd.U8();
        if (type >= IdaFieldTypeCount)
            throw EidaException(idaTblInvalidFieldDef, 0, f.Name);
        f.DataType = TidaFieldType(type);
        f.DataSize = rd.U16();
        f.Mode = fmData;
        r.append(f);
    }
    return r;
}

void WriteIdaIndices(IStream& Dest, const TidaIndices& Indices)
{
    TIdaStreamWriter w(Dest);
    w.U32(uint32_t(Indices.size()));
    for (const TidaIndex& i : Indices) {
        w.AnsiText(i.Name);
        w.AnsiText(i.Caption);
        w.AnsiText(i.Definition);
        w.U8(i.Primary);
        w.U8(i.Unique);
        w.U8(i.CaseSensitive);
        w.U8(i.Descending);
    }
}

TidaIndices ReadIdaIndices(const IStreamPtr& Src)
{
    TidaIndices r;
    TIdaStreamReader rd(*Src);
    const uint32_t count = rd.U32();
    for (uint32_t k = 0; k < count; ++k) {
        TidaIndex i;
        i.Name = rd.AnsiText();
        i.Caption = rd.AnsiText();
        i.Definition = rd.AnsiText();
        i.Primary = rd.U8();
        i.Unique = rd.U8();
        i.CaseSensitive = rd.U8();
        i.Descending = rd.U8();
        r.append(i);
    }
    return r;
}

void WriteIdaTableInfo(IStream& Dest, const TidaTableInfo& Info)
{
    TIdaStreamWriter w(Dest);
    w.U8(uint8_t(Info.FileType));
    w.U8(Info.Version.Minor);
    w.U8(Info.Version.Major);
    w.U32(Info.Owner);
    w.U32(0);            // a value older readers skip
    w.AnsiText(QString()); // and its text
    w.AnsiText(Info.AppName);
    w.F64(Info.Created);
    w.AnsiText(Info.Comment);
    w.U32(uint32_t(Info.RecordSize));
}

TidaTableInfo ReadIdaTableInfo(const IStreamPtr& Src)
{
    TidaTableInfo r;
    TIdaStreamReader rd(*Src);
    r.FileType = TidaFileType(rd.U8());
    r.Version.Minor = rd.U8();
    r.Version.Major = rd.U8();
    r.Owner = rd.U32();
    rd.U32();
    rd.AnsiText();
    r.AppName = rd.AnsiText();
    r.Created = rd.F64();
    r.Comment = rd.AnsiText();
    r.RecordSize = int32_t(rd.U32());
    return r;
}
