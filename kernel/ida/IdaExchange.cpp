// The binary exchange forms of records and of a table's named streams.
#include "kernel/base/AnsiText.h"
#include "kernel/ida/IdaStreams.h"
#include "kernel/ida/IdaTable.h"

#include <QBuffer>
#include <cstring>

namespace {
// Copies the four bytes rather than reading through a cast pointer, so a field whose LogOffset is
// not a multiple of four is read correctly too.
uint32_t handleAt(const char* p)
{
    uint32_t h;
    std::memcpy(&h, p, 4);
    return h;
}
void setHandle(char* p, uint32_t h) { std::memcpy(p, &h, 4); }
} // namespace

IStreamPtr TidaDataSource::RecordToStream(const void* Rec, bool WithBlobs)
{
    IStreamPtr s = NewMemoryIStream();
    RecordToStream(Rec, s, WithBlobs);
    // Writing leaves the position after the last byte; without the rewind a reader of the returned
    // stream would start at its end.
    s->Seek(0, IStream::STREAM_SEEK_SET);
    return s;
}

// Writes the fmData fields in FFields order without names, types or a count, so RecordFromStream
// can read the result only with the same field list. Writing starts at the current position of
// Data, and the stream is not rewound here.
void TidaDataSource::RecordToStream(const void* Rec, const IStreamPtr& Data, bool WithBlobs)
{
    TStreamWriter w = IdaStreamWriter(*Data);
    const char* r = static_cast<const char*>(Rec);
    for (int i = 0; i < FFields.size(); ++i) {
        const TidaFieldInfo& f = FFields[i];
        if (f.Def.Mode != fmData)
            continue;
        const char* p = r + f.LogOffset;
        // A concealed field travels as an empty value of its type.
        const bool concealed = FConcealed.contains(i);
        switch (f.Def.DataType) {
        case idaBlob: case idaPicture: {
            // Content left out, by WithBlobs or by concealment, still writes its length 0, so the
            // fields after it stay in step and the reader leaves this one empty.
            const QByteArray content = WithBlobs && !concealed ? IdaStreamContent(IdaRefs::Stream(handleAt(p)))
                                                               : QByteArray();
            w.I64(content.size());
            w.Bytes(content);
            break;
        }
        case idaUniString: case idaUniText: {
            const QString s = concealed || (f.Def.DataType == idaUniText && !WithBlobs) ? QString()
                                                                                        : IdaRefs::String(handleAt(p));
            // The count is in UTF-16 units, not bytes: "abc" takes 4 bytes of count and 6 of text.
            w.U32(uint32_t(s.size()));
            for (QChar c : s)
                w.U16(c.unicode());
            break;
        }
        case idaAnsiString: case idaAnsiText: {
            const QString s = concealed || (f.Def.DataType == idaAnsiText && !WithBlobs) ? QString()
                                                                                         : IdaRefs::String(handleAt(p));
            // Encoded first, because the length written is that of the encoded bytes, which the
            // reader takes as a byte count.
            const QByteArray b = AnsiEncode(s);
            w.U32(uint32_t(b.size()));
            w.Bytes(b);
            break;
        }
        default:
            if (concealed)
                w.Bytes(QByteArray(f.LogSize, '\0'));
            else
                w.Bytes(p, f.LogSize);
        }
    }
}

// An exception during the read ends as idaTblCannotReadBlob and false. Fields read before the
// failure keep their new values in Rec, so after false the record may be half filled.
bool TidaDataSource::RecordFromStream(void* Rec, const IStreamPtr& Data)
{
    FLastError = TIdaError();
    char* r = static_cast<char*>(Rec);
    try {
        if (!Data)
            throw EidaException(idaTblCannotReadBlob);
        TStreamReader rd = IdaStreamReader(*Data);
        for (const TidaFieldInfo& f : FFields) {
            if (f.Def.Mode != fmData)
                continue;
            char* p = r + f.LogOffset;
            NullIdaField(f.Def, p);
            switch (f.Def.DataType) {
            case idaBlob: case idaPicture: {
                const int64_t n = rd.I64();
                if (n > 0)
                    setHandle(p, IdaRefs::NewStream(NewMemoryIStream(rd.Bytes(n))));
                break;
            }
            case idaUniString: case idaUniText: {
                const uint32_t n = rd.U32();
                // The count comes from the stream: nothing is allocated for
                // more characters than it still holds.
                if (n > (1u << 30) || 2 * int64_t(n) > rd.Left())
                    throw EidaException(idaTblCannotReadBlob);
                QString s(qsizetype(n), Qt::Uninitialized);
                for (uint32_t i = 0; i < n; ++i)
                    s[qsizetype(i)] = QChar(rd.U16());
                setHandle(p, IdaRefs::NewString(s));
                break;
            }
            case idaAnsiString: case idaAnsiText:
                setHandle(p, IdaRefs::NewString(AnsiDecode(rd.Bytes(rd.U32()))));
                break;
            default:
                rd.Bytes(p, f.LogSize);
            }
        }
        return true;
    } catch (...) {
        FLastError = TIdaError(idaTblCannotReadBlob);
        return false;
    }
}

IStreamPtr TidaTable::GetTableStreams()
{
    TIdaStreams streams;
    QStringList names;
    TableStreamList(names);
    for (const QString& n : names) {
        QBuffer buf;
        buf.open(QIODevice::ReadWrite);
        TableStreamRead(n, buf);
        streams.append(TIdaStream{n, NewMemoryIStream(buf.data())});
    }
    IStreamPtr s = NewMemoryIStream();
    WriteIdaStreams(*s, streams);
    s->Seek(0, IStream::STREAM_SEEK_SET);
    return s;
}

// Writes the streams that Data names; a stream of the table that Data does not name is not touched
// here.
void TidaTable::SetTableStreams(const IStreamPtr& Data)
{
    for (const TIdaStream& s : ReadIdaStreams(Data)) {
        QBuffer buf;
        buf.setData(IdaStreamContent(s.Data));
        buf.open(QIODevice::ReadOnly);
        TableStreamWrite(s.Name, buf);
    }
}
