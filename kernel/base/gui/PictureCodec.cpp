/*
 * Encodes a QImage into a buffer as a chosen picture type, and decodes bytes into an image and its
 * type. Saving asks GetImageCodec for an encoder, then writes through Qt or, for GIF, through a
 * private path that builds a palette, turns pixels into indices and compresses them with LZW. The
 * font test and the text rendering choices stand apart from this path.
 */
#include "kernel/base/gui/PictureCodec.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"

#include <QFontInfo>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QRawFont>
#include <QSet>

namespace {

const QByteArray gifCodec = QByteArrayLiteral("gif");

// Packs LZW codes of growing width into the bytes of a GIF image.
class TBitPacker
{
public:
    // Codes fill each byte from its lowest bit up. Putting 4, 1 and 5 at 3 bits each gathers
    // 0x14C: byte 0x4C goes out and one bit stays for Finish, which writes 0x01.
    void Put(int code, int width)
    {
        FAcc |= static_cast<uint32_t>(code) << FBits;
        FBits += width;
        while (FBits >= 8) {
            FOut.append(static_cast<char>(FAcc & 0xFF));
            FAcc >>= 8;
            FBits -= 8;
        }
    }
    QByteArray Finish()
    {
        if (FBits > 0)
            FOut.append(static_cast<char>(FAcc & 0xFF));
        FAcc = 0;
        FBits = 0;
        return FOut;
    }

private:
    QByteArray FOut;
    // Fewer than 8 bits wait here between calls, so adding a code of at most 12 bits cannot
    // overflow.
    uint32_t FAcc = 0;
    int FBits = 0;
};

// Extends the current string while the dictionary knows it, else emits its code and stores the
// longer string. Pixel values must lie below 1 << minCodeSize, since the codes from there on are
// clear, end and dictionary entries.
QByteArray lzw(const QByteArray& pixels, int minCodeSize)
{
    const int clear = 1 << minCodeSize;
    const int eoi = clear + 1;
    int next = eoi + 1;
    int codeSize = minCodeSize + 1;
    QHash<uint32_t, int> dict;
    TBitPacker out;
    out.Put(clear, codeSize);
    if (pixels.isEmpty()) {
        out.Put(eoi, codeSize);
        return out.Finish();
    }
    int prefix = static_cast<uint8_t>(pixels[0]);
    for (qsizetype i = 1; i < pixels.size(); ++i) {
        const int k = static_cast<uint8_t>(pixels[i]);
        // The pixel takes the low 8 bits and the prefix code the bits above, so each pair has a
        // key of its own.
        const uint32_t key = (static_cast<uint32_t>(prefix) << 8) | static_cast<uint32_t>(k);
        const auto it = dict.constFind(key);
        if (it != dict.constEnd()) {
            prefix = it.value();
            continue;
        }
        out.Put(prefix, codeSize);
        if (next < 4096) {
            dict.insert(key, next++);
            // The width grows one entry after the codes fill it, because a decoder builds its
            // table one code behind. With minCodeSize 2, storing code 8 makes next 9, and 9 > 8
            // moves from 3 to 4 bits.
            if (next > (1 << codeSize) && codeSize < 12)
                ++codeSize;
        } else {
            // GIF codes end at 12 bits. The clear code must go out at the old width, before the
            // reset, as the decoder is still reading at that width.
            out.Put(clear, codeSize);
            dict.clear();
            next = eoi + 1;
            codeSize = minCodeSize + 1;
        }
        prefix = k;
    }
    out.Put(prefix, codeSize);
    out.Put(eoi, codeSize);
    return out.Finish();
}

void putWord(QByteArray& b, int v)
{
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}

// Qt reads GIF but does not write it: a GIF89a writer of our own. Up to 255
// colours are kept exactly; richer pictures are mapped to a 6x7x6 colour cube.
// Pixels under half opacity become the transparent colour.
QByteArray encodeGif(const QImage& source)
{
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width();
    const int h = img.height();
    bool transparent = false;
    QList<QRgb> palette;
    QHash<QRgb, int> exact;
    bool cube = false;
    for (int y = 0; y < h && !cube; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(line[x]) < 128) {
                transparent = true;
                continue;
            }
            const QRgb c = line[x] & 0xFFFFFF;
            if (!exact.contains(c)) {
                // Stopping at 255 leaves one of the 256 palette places for the transparent colour.
                if (exact.size() == 255) {
                    cube = true;
                    break;
                }
                exact.insert(c, static_cast<int>(palette.size()));
                palette.append(c);
            }
        }
    }
    if (cube) {
        // The cube has 252 entries with blue running fastest; the index formula below relies on
        // this order.
        palette.clear();
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 7; ++g)
                for (int b = 0; b < 6; ++b)
                    palette.append(qRgb(r * 51, (g * 255 + 3) / 6, b * 51));
        // The first scan stopped at the 256th colour, so transparent pixels after it have not been
        // seen yet.
        for (int y = 0; y < h && !transparent; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x)
                if (qAlpha(line[x]) < 128)
                    transparent = true;
        }
    }
    const int transparentIndex = transparent ? static_cast<int>(palette.size()) : -1;
    if (transparent)
        palette.append(0);
    // The colour table's size must be a power of two: 5 colours give bits 3 and a table of 8, the
    // rest padded with black.
    int bits = 1;
    while ((1 << bits) < palette.size())
        ++bits;
    const int tableSize = 1 << bits;

    QByteArray pixels;
    pixels.reserve(static_cast<qsizetype>(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = line[x];
            int index;
            // Each channel is rounded to its nearest cube level. For (255, 128, 0) the levels are
            // 5, 3 and 0, giving 5 * 42 + 3 * 6 + 0 = 228, whose palette entry is exactly that
            // colour.
            if (qAlpha(p) < 128)
                index = transparentIndex;
            else if (!cube)
                index = exact.value(p & 0xFFFFFF);
            else
                index = ((qRed(p) + 25) / 51) * 42 + ((qGreen(p) * 6 + 127) / 255) * 6 + (qBlue(p) + 25) / 51;
            pixels.append(static_cast<char>(index));
        }
    }

    QByteArray gif("GIF89a");
    putWord(gif, w);
    putWord(gif, h);
    // Global table present, 8 bits of colour resolution, and the table size stored as bits - 1: 8
    // colours give 0xF2.
    gif.append(static_cast<char>(0x80 | (7 << 4) | (bits - 1)));
    gif.append('\0');
    gif.append('\0');
    for (int i = 0; i < tableSize; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : 0;
        gif.append(static_cast<char>(qRed(c)));
        gif.append(static_cast<char>(qGreen(c)));
        gif.append(static_cast<char>(qBlue(c)));
    }
    if (transparent) {
        // The graphic control block that names the transparent index. The length is passed because
        // the zero bytes would end a C string early.
        gif.append("\x21\xF9\x04\x01\x00\x00", 6);
        gif.append(static_cast<char>(transparentIndex));
        gif.append('\0');
    }
    gif.append('\x2C');
    putWord(gif, 0);
    putWord(gif, 0);
    putWord(gif, w);
    putWord(gif, h);
    gif.append('\0');
    // GIF allows no LZW code size under 2, even for a two-colour table.
    const int minCodeSize = qMax(2, bits);
    gif.append(static_cast<char>(minCodeSize));
    const QByteArray data = lzw(pixels, minCodeSize);
    // The data goes out in blocks led by a length byte: 600 bytes become 255, 255 and 90. A zero
    // length then ends them.
    for (qsizetype pos = 0; pos < data.size(); pos += 255) {
        const qsizetype n = qMin<qsizetype>(255, data.size() - pos);
        gif.append(static_cast<char>(n));
        gif.append(data.constData() + pos, n);
    }
    gif.append('\0');
    gif.append('\x3B');
    return gif;
}

} // namespace

QByteArray GetImageCodec(TImagePictureType PictureType)
{
    const QString mime = ImagePictureMime(PictureType);
    // GIF is answered before Qt is asked, as Qt has no writer for it; SaveBitmapToStream
    // recognises this name and uses encodeGif.
    if (mime == QLatin1String("image/gif"))
        return gifCodec;
    const QList<QByteArray> mimes = QImageWriter::supportedMimeTypes();
    for (const QByteArray& m : mimes) {
        if (QString::fromLatin1(m) != mime)
            continue;
        const QList<QByteArray> formats = QImageWriter::imageFormatsForMimeType(m);
        if (!formats.isEmpty())
            return formats.first();
    }
    throw Exception(Format(QStringLiteral("GetImageCodec: image format not supported (%s)"), {mime}));
}

TImagePictureType GdipFormatToImagePictureType(const QByteArray& Format)
{
    const QByteArray f = Format.toLower();
    // An empty name counts as a bitmap, but LoadBitmapFromBytes turns an empty format away before
    // it gets here.
    if (f.isEmpty() || f == "bmp" || f == "dib")
        return itBmp;
    if (f == "emf")
        return itEmf;
    if (f == "wmf")
        return itWmf;
    if (f == "jpeg" || f == "jpg")
        return itJpeg;
    if (f == "png")
        return itPng;
    if (f == "gif")
        return itGif;
    if (f == "tiff" || f == "tif")
        return itTiff;
    if (f == "exif")
        return itExif;
    if (f == "ico" || f == "icon")
        return itIcon;
    return itUnknown;
}

bool SaveBitmapToStream(const QImage& Bitmap, QBuffer& Stream, TImagePictureType PictureType, uint8_t Quality)
{
    // Looked up first, so that an unsupported type raises before the stream loses its content.
    const QByteArray codec = GetImageCodec(PictureType);
    // QBuffer does not accept new data while open. Afterwards the stream is left open at 0, also
    // when encoding failed.
    if (Stream.isOpen())
        Stream.close();
    Stream.setData(QByteArray());
    if (!Stream.open(QIODevice::ReadWrite))
        return false;
    bool ok;
    if (codec == gifCodec) {
        if (Bitmap.isNull()) {
            ok = false;
        } else {
            const QByteArray gif = encodeGif(Bitmap);
            ok = Stream.write(gif) == gif.size();
        }
    } else {
        QImageWriter writer(&Stream, codec);
        if (PictureType == itJpeg)
            writer.setQuality(Quality);
        ok = writer.write(Bitmap);
    }
    Stream.seek(0);
    return ok;
}

bool LoadBitmapFromBytes(const QByteArray& Data, QImage& Bitmap, TImagePictureType& Type)
{
    QBuffer buffer;
    buffer.setData(Data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is read from the first bytes, before decoding moves on.
    const QByteArray format = reader.format();
    Bitmap = reader.read();
    if (Bitmap.isNull() || format.isEmpty()) {
        Type = itUnknown;
        return false;
    }
    // The result can be true with Type itUnknown, when Qt decodes a format the mapping does not
    // list; callers must check both.
    Type = GdipFormatToImagePictureType(format);
    return true;
}

bool IsTrueTypeFont(const QString& FontName)
{
    QFont font(FontName);
    font.setStyleStrategy(QFont::NoFontMerging);
    // Qt silently substitutes a missing font, so the family actually found is compared with the
    // one asked for.
    if (QFontInfo(font).family().compare(FontName, Qt::CaseInsensitive) != 0)
        return false;
    const QRawFont raw = QRawFont::fromFont(font);
    // Outlines may be TrueType ("glyf") or PostScript ("CFF ", the blank being part of the tag); a
    // font with neither table fails.
    return raw.isValid() && (!raw.fontTable("glyf").isEmpty() || !raw.fontTable("CFF ").isEmpty());
}

TTextRenderingHint TextRenderingHints(TRenderQuality Quality)
{
    return Quality == rqBest ? TextRenderingHintAntiAliasGridFit : TextRenderingHintSingleBitPerPixelGridFit;
}

QFont::StyleStrategy TextRenderingStyleStrategy(TTextRenderingHint Hint)
{
    return Hint == TextRenderingHintSingleBitPerPixelGridFit ? QFont::NoAntialias : QFont::PreferAntialias;
}
