/*
 * Walks the segments of a JPEG up to its image data, keeps the EXIF segment it finds, and splices
 * that into another JPEG. A read method fills the object first; the write methods are const and
 * work from what it holds. One writer, shared by the whole process, takes over resized pictures
 * once it is set.
 */
#include "kernel/base/ImgMetaData.h"

#include "kernel/base/StreamAdapters.h"

#include <QFile>
#include <utility>
#include <QSaveFile>

namespace {

constexpr uint8_t mkSOI = 0xD8;
constexpr uint8_t mkSOS = 0xDA;
constexpr uint8_t mkAPP0 = 0xE0;
constexpr uint8_t mkAPP1 = 0xE1;
// The header of EXIF data in an APP1 segment.
const QByteArray ExifHeader("Exif\0\0", 6);

uint8_t At(const QByteArray& d, qsizetype i)
{
    // QByteArray holds char, which may be signed: without the cast the byte 0xFF could read as -1
    // and never equal 0xFF.
    return static_cast<uint8_t>(d[i]);
}

bool IsExif(const QByteArray& Data, const TJpegSegment& s)
{
    // The payload starts after two marker and two length bytes. The size test keeps a short APP1
    // segment from matching on bytes of the segment behind it.
    return s.Marker == mkAPP1 && s.Size >= 4 + ExifHeader.size() &&
           Data.mid(s.Start + 4, ExifHeader.size()) == ExifHeader;
}

// Markers that stand alone, without a length.
bool Standalone(uint8_t m)
{
    return m == 0x01 || (m >= 0xD0 && m <= 0xD7);
}

TJpegMetadataWriter& Writer()
{
    // A static inside the function is built at its first use, so a writer can be registered even
    // from another file's static initialiser.
    static TJpegMetadataWriter writer;
    return writer;
}

} // namespace

TJpegMetadataWriter SetJpegMetadataWriter(TJpegMetadataWriter Value)
{
    return std::exchange(Writer(), std::move(Value));
}

const TJpegMetadataWriter& JpegMetadataWriter() { return Writer(); }

QList<TJpegSegment> JpegSegments(const QByteArray& Data)
{
    QList<TJpegSegment> result;
    if (Data.size() < 4 || At(Data, 0) != 0xFF || At(Data, 1) != mkSOI)
        return {};
    result.append({mkSOI, 0, 2});
    qsizetype pos = 2;
    while (pos + 1 < Data.size()) {
        if (At(Data, pos) != 0xFF)
            return {};
        qsizetype m = pos + 1;
        while (m < Data.size() && At(Data, m) == 0xFF) // fill bytes
            ++m;
        if (m >= Data.size())
            return {};
        const uint8_t marker = At(Data, m);
        // A segment starts at the 0xFF right before its marker byte.
        if (Standalone(marker)) {
            result.append({marker, m - 1, 2});
            pos = m + 1;
            continue;
        }
        if (m + 2 >= Data.size())
            return {};
        // The length is big-endian and counts its own two bytes but not the marker: 00 10 gives
        // 16, so the segment has 18 bytes and the next one starts at m + 17. A length below 2 is
        // damage.
        const qsizetype length = (qsizetype(At(Data, m + 1)) << 8) | At(Data, m + 2);
        if (length < 2 || m + 1 + length > Data.size())
            return {};
        result.append({marker, m - 1, 2 + length});
        if (marker == mkSOS)
            return result;
        pos = m + 1 + length;
    }
    return {};
}

void TJpegMetadata::ReadFromBytes(TImagePictureType ImageType, const QByteArray& Data)
{
    FExifSegment.clear();
    FSourceType = ImageType;
    // Kept for any type, since a registered writer gets the whole source picture and not just the
    // segment found below.
    FSource = Data;
    if (ImageType != itJpeg && ImageType != itExif)
        return;
    for (const TJpegSegment& s : JpegSegments(Data))
        if (IsExif(Data, s)) {
            FExifSegment = Data.mid(s.Start, s.Size);
            return;
        }
}

void TJpegMetadata::ReadFromStream(TImagePictureType ImageType, const IStreamPtr& Stream)
{
    // A null stream reads as empty bytes, which clears what an earlier read left.
    QByteArray data;
    if (Stream) {
        TIStreamAdapter device(Stream);
        device.seek(0);
        data = device.readAll();
    }
    ReadFromBytes(ImageType, data);
}

QByteArray TJpegMetadata::WriteEXIFJpeg(const QByteArray& Jpeg) const
{
    if (!HasEXIF())
        return {};
    const QList<TJpegSegment> segments = JpegSegments(Jpeg);
    if (segments.isEmpty())
        return {};
    QByteArray result;
    result.reserve(Jpeg.size() + FExifSegment.size());
    result.append(Jpeg.constData(), 2);
    qsizetype i = 1;
    // A JFIF header stays first, as its readers expect.
    if (i < segments.size() && segments[i].Marker == mkAPP0) {
        result.append(Jpeg.mid(segments[i].Start, segments[i].Size));
        ++i;
    }
    result.append(FExifSegment);
    // The rest is copied by byte ranges around the old EXIF segments, not segment by segment, so
    // fill bytes between segments and all the image data after the scan header come along.
    qsizetype rest = segments[i - 1].Start + segments[i - 1].Size;
    for (; i < segments.size(); ++i) {
        const TJpegSegment& s = segments[i];
        if (IsExif(Jpeg, s)) {
            result.append(Jpeg.mid(rest, s.Start - rest));
            rest = s.Start + s.Size;
        }
    }
    result.append(Jpeg.mid(rest));
    return result;
}

bool TJpegMetadata::WriteEXIFJpeg(const QString& FileName) const
{
    QFile in(FileName);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray out = WriteEXIFJpeg(in.readAll());
    // Closed before the replacement, as Windows refuses to replace an open file.
    in.close();
    if (out.isEmpty())
        return false;
    QSaveFile file(FileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(out) == out.size() && file.commit();
}

QByteArray TJpegMetadata::WriteResizedJpeg(const QByteArray& Jpeg) const
{
    if (const TJpegMetadataWriter& writer = JpegMetadataWriter()) {
        // An empty answer means the picture goes on without metadata; the held segment isn't tried
        // instead.
        const QByteArray written = writer(FSourceType, FSource, Jpeg);
        return written.isEmpty() ? Jpeg : written;
    }
    return HasEXIF() ? WriteEXIFJpeg(Jpeg) : Jpeg;
}
