#pragma once
// Photo metadata: the EXIF data of a JPEG picture, found in its bytes and
// written into another JPEG. The data is kept as its whole APP1 segment, so
// that it moves from one JPEG to another unchanged. A resized picture goes
// through the photo-metadata writer when one is registered, which also
// makes the stored width and height the new picture's.
#include "kernel/base/IStream.h"
#include "kernel/base/PictureTypes.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The JPEG Encoded with the metadata of Source (the bytes of a picture of
// SourceType), the width and height in them made Encoded's own; empty when
// Source has no metadata to carry or Encoded is no JPEG.
using TJpegMetadataWriter =
    std::function<QByteArray(TImagePictureType SourceType, const QByteArray& Source, const QByteArray& Encoded)>;
// Registered once at start by the photo-metadata library; the previous one
// is returned (tests put it back).
TJpegMetadataWriter SetJpegMetadataWriter(TJpegMetadataWriter Writer);
const TJpegMetadataWriter& JpegMetadataWriter();

class TJpegMetadata
{
public:
    // Reads the metadata of a picture's bytes; only JPEG carries EXIF here.
    // Anything unreadable leaves no metadata. The stream's position moves.
    void ReadFromStream(TImagePictureType ImageType, const IStreamPtr& Stream);
    void ReadFromBytes(TImagePictureType ImageType, const QByteArray& Data);

    bool HasEXIF() const { return !FExifSegment.isEmpty(); }
    // The APP1 segment: marker, length and the "Exif" payload.
    const QByteArray& ExifSegment() const { return FExifSegment; }

    // Jpeg with the held EXIF data in place of its own; empty when Jpeg is
    // not a JPEG or there is no EXIF data.
    QByteArray WriteEXIFJpeg(const QByteArray& Jpeg) const;
    // The same into an existing JPEG file, replaced only when complete.
    bool WriteEXIFJpeg(const QString& FileName) const;
    // Jpeg, a resized copy of the picture read, with its metadata: through
    // the registered writer, else with the held EXIF data copied; Jpeg
    // itself when there is nothing to carry.
    QByteArray WriteResizedJpeg(const QByteArray& Jpeg) const;

private:
    QByteArray FExifSegment;
    TImagePictureType FSourceType = itUnknown;
    QByteArray FSource;
};

// One segment of a JPEG file before its image data: the marker byte (the one
// after 0xFF), where the segment starts and how many bytes it has in all.
struct TJpegSegment
{
    uint8_t Marker = 0;
    qsizetype Start = 0;
    qsizetype Size = 0;
};

// The segments from the start of image up to the start of scan (which is
// included with its header only); empty when Data is no JPEG or damaged.
QList<TJpegSegment> JpegSegments(const QByteArray& Data);
