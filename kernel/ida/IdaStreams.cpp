/*
 * Turns whole streams into byte arrays and stores named table streams, field and index definitions
 * and table information in a fixed binary layout. Each Write function has a Read counterpart that
 * must take the same values in the same order and widths, because the layout carries no tags by
 * which a reader could find its place again. Both sides go through IdaStreamWriter and
 * IdaStreamReader, so a failed transfer surfaces as an EidaException.
 */
#include "kernel/ida/IdaStreams.h"

#include "kernel/base/AnsiText.h"
#include "kernel/ida/IdaRoutines.h"

#include <cstring>

QByteArray IdaStreamContent(const IStreamPtr& S)
{
    if (!S)
        return QByteArray();
    // A memory stream's bytes are shared, not copied.
    if (TMemoryIStream* memory = S->AsMemory())
        return memory->Data();
    // The position is noted before the seek to the end that yields the size, and restored after
    // the read: a 10-byte stream standing at 4 gives all 10 bytes and stands at 4 again.
    const int64_t pos = S->Seek(0, IStream::STREAM_SEEK_CUR);
    const int64_t size = S->Seek(0, IStream::STREAM_SEEK_END);
    S->Seek(0, IStream::STREAM_SEEK_SET);
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    const int64_t n = S->Read(data.data(), size);
    // The array starts uninitialized, so whatever a short read left unfilled is cut off; a
    // negative result counts as 0 and gives an empty array.
    data.truncate(qsizetype(std::max<int64_t>(n, 0)));
    S->Seek(pos, IStream::STREAM_SEEK_SET);
    return data;
}

int IdaCompareStreams(const IStreamPtr& A, const IStreamPtr& B)
{
    // The same stream, or two nulls, is equal without any reading. A null stream sorts before
    // every other one, even an empty one.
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
    // After an equal common part the shorter content comes first: "ab" against "abc" matches in
    // two bytes, then 2 < 3 gives -1.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// ---- writer and reader ------------------------------------------------------------

TStreamReader IdaStreamReader(IStream& S)
{
    return TStreamReader(S, [] { throw EidaException(idaTblCannotReadBlob); });
}

TStreamWriter IdaStreamWriter(IStream& S)
{
    return TStreamWriter(S, [] { throw EidaException(idaTblCannotWriteBlob); });
}

// ---- packages and definitions -------------------------------------------------------

void WriteIdaStreams(IStream& Dest, const TIdaStreams& Streams)
{
    TStreamWriter w = IdaStreamWriter(Dest);
    w.U16(uint16_t(Streams.size()));
    for (const TIdaStream& s : Streams) {
        w.AnsiText(s.Name);
        // A null stream yields an empty array here, so it is stored with size 0, just like an
        // empty one.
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
    TStreamReader rd = IdaStreamReader(*Src);
    const int count = rd.U16();
    for (int i = 0; i < count; ++i) {
        TIdaStream s;
        s.Name = rd.AnsiText();
        const int64_t size = rd.I64();
        // Size 0 leaves Data null, so a stream written empty comes back as null with its name
        // kept.
        if (size > 0)
            s.Data = NewMemoryIStream(rd.Bytes(size));
        r.append(s);
    }
    return r;
}

void WriteIdaFields(IStream& Dest, const TidaFields& Fields)
{
    TStreamWriter w = IdaStreamWriter(Dest);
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
    TStreamReader rd = IdaStreamReader(*Src);
    const uint32_t count = rd.U32();
    for (uint32_t i = 0; i < count; ++i) {
        TidaField f;
        f.Name = rd.AnsiText();
        f.Caption = rd.AnsiText();
        const uint8_t type = rd.U8();
        // The byte is checked before the cast, so that no value outside the enumeration gets into
        // a definition.
        if (type >= IdaFieldTypeCount)
            throw EidaException(idaTblInvalidFieldDef, 0, f.Name);
        f.DataType = TidaFieldType(type);
        f.DataSize = rd.U16();
        // The mode is not part of the stored form: every field comes back as a stored one,
        // whatever mode it was written with.
        f.Mode = fmData;
        r.append(f);
    }
    return r;
}

void WriteIdaIndices(IStream& Dest, const TidaIndices& Indices)
{
    TStreamWriter w = IdaStreamWriter(Dest);
    w.U32(uint32_t(Indices.size()));
    for (const TidaIndex& i : Indices) {
        w.AnsiText(i.Name);
        w.AnsiText(i.Caption);
        w.AnsiText(i.Definition);
        // The flags take one byte each and ReadIdaIndices relies on this order; swapping two would
        // exchange their meaning in definitions already stored.
        w.U8(i.Primary);
        w.U8(i.Unique);
        w.U8(i.CaseSensitive);
        w.U8(i.Descending);
    }
}

TidaIndices ReadIdaIndices(const IStreamPtr& Src)
{
    TidaIndices r;
    TStreamReader rd = IdaStreamReader(*Src);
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
    TStreamWriter w = IdaStreamWriter(Dest);
    w.U8(uint8_t(Info.FileType));
    // Minor comes first: version 2.8 is stored as the bytes 8, 2.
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
    TStreamReader rd = IdaStreamReader(*Src);
    r.FileType = TidaFileType(rd.U8());
    r.Version.Minor = rd.U8();
    r.Version.Major = rd.U8();
    r.Owner = rd.U32();
    // The number and the text are read only to step over them; without that, AppName would be read
    // from the wrong place.
    rd.U32();
    rd.AnsiText();
    r.AppName = rd.AnsiText();
    r.Created = rd.F64();
    r.Comment = rd.AnsiText();
    r.RecordSize = int32_t(rd.U32());
    return r;
}
