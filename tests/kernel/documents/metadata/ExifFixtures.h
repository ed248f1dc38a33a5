#pragma once
// Photo files made in the tests: TIFF structures laid byte by byte in either
// byte order (main, EXIF and GPS directories, a JPEG thumbnail), put into
// the APP1 segment of a JPEG that Qt encodes, or written as TIFF files.
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace exiffixtures {

struct TEntry
{
    uint16_t Tag = 0;
    uint16_t Type = 0;
    uint32_t Count = 0;
    QByteArray Value; // in the file's byte order
};

class TTiffWriter
{
public:
    explicit TTiffWriter(bool MM) : FMM(MM) {}

    QByteArray U16(uint16_t V) const
    {
        QByteArray b(2, '\0');
        b[FMM ? 0 : 1] = char(V >> 8);
        b[FMM ? 1 : 0] = char(V & 0xFF);
        return b;
    }
    QByteArray U32(uint32_t V) const
    {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[FMM ? 3 - i : i] = char((V >> (8 * i)) & 0xFF);
        return b;
    }
    TEntry Short(uint16_t Tag, uint16_t V) const { return {Tag, 3, 1, U16(V)}; }
    TEntry Long(uint16_t Tag, uint32_t V) const { return {Tag, 4, 1, U32(V)}; }
    TEntry Ascii(uint16_t Tag, const QByteArray& Text) const
    {
        return {Tag, 2, uint32_t(Text.size() + 1), Text + '\0'};
    }
    TEntry Undefined(uint16_t Tag, const QByteArray& Bytes) const { return {Tag, 7, uint32_t(Bytes.size()), Bytes}; }
    TEntry Bytes(uint16_t Tag, const QByteArray& Bytes) const { return {Tag, 1, uint32_t(Bytes.size()), Bytes}; }
    TEntry Rationals(uint16_t Tag, const QList<std::pair<uint32_t, uint32_t>>& Values, uint16_t Type = 5) const
    {
        QByteArray v;
        for (const auto& [n, d] : Values)
            v += U32(n) + U32(d);
        return {Tag, Type, uint32_t(Values.size()), v};
    }
    TEntry Rational(uint16_t Tag, uint32_t N, uint32_t D) const { return Rationals(Tag, {{N, D}}); }
    TEntry Float(uint16_t Tag, float V) const
    {
        uint32_t bits;
        std::memcpy(&bits, &V, 4);
        return {Tag, 11, 1, U32(bits)};
    }
    TEntry Double(uint16_t Tag, double V) const
    {
        uint64_t bits;
        std::memcpy(&bits, &V, 8);
        const QByteArray hi = U32(uint32_t(bits >> 32)), lo = U32(uint32_t(bits));
        return {Tag, 12, 1, FMM ? hi + lo : lo + hi};
    }

    // A TIFF structure: the main directory at Ifd0At (8 or later), the EXIF
    // and GPS directories it points to, and a thumbnail directory with the
    // JPEG bytes when Thumb is given. ExifSelfLink makes the EXIF directory
    // point to itself as its interoperability directory.
    QByteArray Tiff(QList<TEntry> Ifd0, const QList<TEntry>& Exif = {}, const QList<TEntry>& Gps = {},
                    const QByteArray& Thumb = {}, uint32_t Ifd0At = 8, bool ExifSelfLink = false) const
    {
        QByteArray out = QByteArray(FMM ? "MM" : "II") + U16(42) + U32(Ifd0At);
        out += QByteArray(qsizetype(Ifd0At) - 8, '\x55');
        if (!Exif.isEmpty())
            Ifd0 << Long(0x8769, 0);
        if (!Gps.isEmpty())
            Ifd0 << Long(0x8825, 0);
        const TWritten main = Write(out, Ifd0);
        if (!Exif.isEmpty()) {
            QList<TEntry> exif = Exif;
            if (ExifSelfLink)
                exif << Long(0xA005, 0);
            const TWritten w = Write(out, exif);
            Patch(out, main.ValueAt.value(0x8769), uint32_t(w.Pos));
            if (ExifSelfLink)
                Patch(out, w.ValueAt.value(0xA005), uint32_t(w.Pos));
        }
        if (!Gps.isEmpty())
            Patch(out, main.ValueAt.value(0x8825), uint32_t(Write(out, Gps).Pos));
        if (!Thumb.isEmpty()) {
            const TWritten t =
                Write(out, {Short(0x0103, 6), Long(0x0201, 0), Long(0x0202, uint32_t(Thumb.size()))});
            Patch(out, main.NextAt, uint32_t(t.Pos));
            Patch(out, t.ValueAt.value(0x0201), uint32_t(out.size()));
            out += Thumb;
        }
        return out;
    }

private:
    struct TWritten
    {
        qsizetype Pos = 0;
        qsizetype NextAt = 0;
        QHash<uint16_t, qsizetype> ValueAt;
    };

    TWritten Write(QByteArray& Out, QList<TEntry> Entries) const
    {
        std::stable_sort(Entries.begin(), Entries.end(),
                         [](const TEntry& A, const TEntry& B) { return A.Tag < B.Tag; });
        if (Out.size() % 2)
            Out += '\0';
        TWritten w;
        w.Pos = Out.size();
        const qsizetype dataAt = w.Pos + 2 + 12 * Entries.size() + 4;
        QByteArray data;
        Out += U16(uint16_t(Entries.size()));
        for (const TEntry& e : Entries) {
            Out += U16(e.Tag) + U16(e.Type) + U32(e.Count);
            w.ValueAt[e.Tag] = Out.size();
            if (e.Value.size() <= 4)
                Out += e.Value + QByteArray(4 - e.Value.size(), '\0');
            else {
                Out += U32(uint32_t(dataAt + data.size()));
                data += e.Value;
                if (data.size() % 2)
                    data += '\0';
            }
        }
        w.NextAt = Out.size();
        Out += U32(0);
        Out += data;
        return w;
    }
    void Patch(QByteArray& Out, qsizetype At, uint32_t V) const
    {
        const QByteArray b = U32(V);
        std::copy(b.begin(), b.end(), Out.begin() + At);
    }

    bool FMM;
};

// A JPEG segment: its marker, length and payload.
inline QByteArray Segment(uint8_t Marker, const QByteArray& Payload)
{
    const int len = int(Payload.size()) + 2;
    return QByteArray("\xFF", 1) + char(Marker) + char(len >> 8) + char(len & 0xFF) + Payload;
}

inline QByteArray App1(const QByteArray& Tiff) { return Segment(0xE1, QByteArray("Exif\0\0", 6) + Tiff); }

inline QByteArray QtJpeg(int W = 16, int H = 12)
{
    QImage img(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            img.setPixel(x, y, qRgb(x * 255 / W, y * 255 / H, 90));
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, "JPEG");
    w.write(img);
    return b.data();
}

// A Qt JPEG with Segments put right after its start of image.
inline QByteArray Jpeg(const QList<QByteArray>& Segments, const QByteArray& Base = QtJpeg())
{
    QByteArray out = Base.left(2);
    for (const QByteArray& s : Segments)
        out += s;
    return out + Base.mid(2);
}

// A thumbnail as cameras store it: a JPEG without the JFIF header.
inline QByteArray ThumbJpeg()
{
    const QByteArray j = QtJpeg(8, 8);
    const int app0 = (uint8_t(j[4]) << 8) | uint8_t(j[5]);
    return uint8_t(j[3]) == 0xE0 ? j.left(2) + j.mid(4 + app0) : j;
}

inline bool WriteFile(const QString& Name, const QByteArray& Data)
{
    QFile f(Name);
    return f.open(QIODevice::WriteOnly) && f.write(Data) == Data.size();
}

} // namespace exiffixtures
