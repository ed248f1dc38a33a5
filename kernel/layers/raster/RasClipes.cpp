/*
 * Decodes a tile's clip stream into polygons in metres. The stream is first brought into one byte
 * array, then a bounds-checked reader walks it, and a read that would pass the end makes the whole
 * decode answer rcrShort. Polygons gather in a local list that reaches the caller after the last
 * one is parsed, so a broken stream leaves no partial clip behind.
 */
#include "kernel/layers/raster/RasClipes.h"

#include "kernel/base/RotatedRect.h"

#include <QByteArray>
#include <QtEndian>

const QString RasClipesUnknownText = QStringLiteral("BufReadRasClipes: neznámý formát ořezu");

namespace {

// A head below this value is itself the rectangle count, so that form holds at most 32767
// rectangles.
constexpr uint16_t PolygonHead = 0x8000;
// The fewest bytes of one rectangle (word, length, four coordinates) and of
// one vertex.
constexpr qsizetype RectBytes = 2 + 4 + 16;
constexpr qsizetype VertexBytes = 8;

// Keeps a reference, so the byte array must outlive the reader. A failed read leaves both the
// position and the output value unchanged.
class TReader
{
public:
    explicit TReader(const QByteArray& Bytes) : FBytes(Bytes) {}
    qsizetype Left() const { return FBytes.size() - FPos; }
    bool Word(uint16_t& V) { return Take(V); }
    bool Int(int32_t& V) { return Take(V); }
    bool Card(uint32_t& V) { return Take(V); }
    bool Skip(qsizetype N)
    {
        // The name length is signed in the stream; a negative one would move the position
        // backwards.
        if (N < 0 || N > Left())
            return false;
        FPos += N;
        return true;
    }

private:
    template <class T>
    bool Take(T& V)
    {
        if (Left() < qsizetype(sizeof(T)))
            return false;
        V = qFromLittleEndian<T>(FBytes.constData() + FPos);
        FPos += qsizetype(sizeof(T));
        return true;
    }
    const QByteArray& FBytes;
    qsizetype FPos = 0;
};

QByteArray allBytes(const IStreamPtr& Stream)
{
    if (TMemoryIStream* memory = Stream->AsMemory())
        return memory->Data();
    QByteArray bytes;
    const int64_t size = Stream->Seek(0, IStream::STREAM_SEEK_END);
    Stream->Seek(0, IStream::STREAM_SEEK_SET);
    // Nothing to read, or more than 64 MiB, gives an empty array, which ReadRasClipes reports as
    // rcrShort.
    if (size <= 0 || size > int64_t(64) * 1024 * 1024)
        return bytes;
    bytes.resize(qsizetype(size));
    // Cuts the array to the bytes really read; a negative answer counts as none.
    bytes.resize(qsizetype(std::max<int64_t>(0, Stream->Read(bytes.data(), size))));
    return bytes;
}

} // namespace

TRasClipesResult ReadRasClipes(const IStreamPtr& Stream, TLines& Lines)
{
    Lines.clear();
    if (!Stream)
        return rcrNone;
    const QByteArray bytes = allBytes(Stream);
    TReader r(bytes);
    uint16_t head = 0;
    if (!r.Word(head))
        return rcrShort;
    TLines lines;
    if (head < PolygonHead) {
        // Assumes empty names, so 3 rectangles need at least 66 bytes; Skip checks the real name
        // lengths.
        if (qsizetype(head) * RectBytes > r.Left())
            return rcrShort;
        for (int i = 0; i < head; ++i) {
            uint16_t unused = 0;
            int32_t nameLength = 0;
            uint32_t y1 = 0, x1 = 0, y2 = 0, x2 = 0;
            if (!r.Word(unused) || !r.Int(nameLength) || !r.Skip(nameLength) || !r.Card(y1) || !r.Card(x1) ||
                !r.Card(y2) || !r.Card(x2))
                return rcrShort;
            const TMapRectF rect{TMapCoordF(y1 / 1000.0, x1 / 1000.0), TMapCoordF(y2 / 1000.0, x2 / 1000.0), 0};
            const auto corners = MapRectToCoords(rect);
            lines << TDynCoordFArray(corners.begin(), corners.end());
        }
    } else if (head == PolygonHead) {
        uint16_t count = 0;
        // Each polygon needs at least the two bytes of its own vertex count.
        if (!r.Word(count) || qsizetype(count) * 2 > r.Left())
            return rcrShort;
        for (int p = 0; p < count; ++p) {
            uint16_t n = 0;
            if (!r.Word(n) || qsizetype(n) * VertexBytes > r.Left())
                return rcrShort;
            TDynCoordFArray polygon;
            polygon.reserve(n);
            for (int v = 0; v < n; ++v) {
                uint32_t y = 0, x = 0;
                if (!r.Card(y) || !r.Card(x))
                    return rcrShort;
                polygon << TMapCoordF(y / 1000.0, x / 1000.0);
            }
            lines << polygon;
        }
    } else {
        return rcrUnknown;
    }
    Lines = lines;
    return rcrOK;
}
