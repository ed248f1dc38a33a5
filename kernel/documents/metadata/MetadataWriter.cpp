// Writing photo metadata back: the segments in front of a freshly encoded
// JPEG, and single EXIF values changed through the EXIF library, each in
// its tag's own type and size, so that no neighbouring value is touched.
#include "kernel/documents/metadata/ExifReader.h"
#include "kernel/base/OutputFiles.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/ImgMetaData.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <cmath>

#include <exiv2/exiv2.hpp>

namespace {

// The length is given because the text holds zero bytes, at which a plain C string would end.
const QByteArray ExifHeader("Exif\0\0", 6);

// The default JFIF header: version 1.2, 300 dots per inch, no thumbnail.
const QByteArray DefaultJfif = QByteArray::fromHex("ffe000104a46494600010201012c012c0000");

QByteArray SegmentBytes(const tSection& S) { return QByteArray("\xFF", 1) + char(S.dtype) + S.data; }

// The datasets of the main, EXIF and interoperability directories with
// that tag number.
QList<Exiv2::Exifdatum*> Tagged(Exiv2::ExifData& Data, uint16_t Tag)
{
    // The pointers refer to entries inside Data and hold only while none is added or removed. The
    // group is checked because the thumbnail directory uses the same numbers: its 0x0100 is the
    // thumbnail's own width.
    QList<Exiv2::Exifdatum*> found;
    for (Exiv2::Exifdatum& d : Data) {
        const std::string g = d.groupName();
        if (d.tag() == Tag && (g == "Image" || g == "Photo" || g == "Iop" || g == "GPSInfo"))
            found << &d;
    }
    return found;
}

QByteArray ExifDateText(TDateTime Value)
{
    return DateTimeToQDateTime(Value).toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1();
}

bool SetText(Exiv2::Exifdatum& D, const QByteArray& Text)
{
    return D.setValue(Text.toStdString()) == 0;
}

} // namespace

// ------------------------------------------------------------- EXIF edits

bool TimgData::EditExif(const std::function<bool(void*, int)>& Edit)
{
    // The setters below come here: the TIFF block is decoded, altered by Edit through a pointer to
    // Exiv2::ExifData, encoded, put back and read again. Work is done on copies until the last
    // check has passed, so false leaves sections and ExifObj as they were. Success destroys the
    // old ExifObj, so a TImageInfo method that came through its parent must touch no member of its
    // own afterwards.
    if (!HasEXIF() || TiffFmt || ExifObj->TiffFmt)
        return false;
    const tSection& s = sections[ExifSegment];
    if (s.dtype != 0xE1 || s.data.mid(2, 6) != ExifHeader)
        return false;
    // Bytes 0 and 1 are the segment length and 2 to 7 the EXIF header, so the TIFF data begin at
    // 8. As a copy, they can be written in place without touching the segment.
    QByteArray tiff = s.data.mid(8);
    try {
        Exiv2::ExifData data;
        const Exiv2::ByteOrder order = Exiv2::ExifParser::decode(
            data, reinterpret_cast<const Exiv2::byte*>(tiff.constData()), uint32_t(tiff.size()));
        if (order == Exiv2::invalidByteOrder || !Edit(&data, int(order)))
            return false;
        Exiv2::Blob blob;
        const Exiv2::WriteMethod method = Exiv2::ExifParser::encode(
            blob, reinterpret_cast<const Exiv2::byte*>(tiff.constData()), uint32_t(tiff.size()), order, data);
        // Written in place the data keep their layout; otherwise the
        // library laid them out anew.
        if (method != Exiv2::wmNonIntrusive)
            tiff = QByteArray(reinterpret_cast<const char*>(blob.data()), qsizetype(blob.size()));
    } catch (...) {
        return false;
    }
    // The length counts its own two bytes but not the marker: 1000 bytes of TIFF data give 1008,
    // stored as 0x03 0xF0. It has 16 bits, so more than 65527 bytes of TIFF data are refused.
    const qsizetype length = 2 + ExifHeader.size() + tiff.size();
    if (tiff.isEmpty() || length > 0xFFFF)
        return false;
    tSection edited = s;
    edited.size = int(length);
    edited.data = QByteArray(1, char(length >> 8)) + char(length & 0xFF) + ExifHeader + tiff;
    const int index = ExifSegment;
    // The list, fields and texts follow the new bytes.
    const QString err = ErrStr;
    sections[index] = edited;
    ExifObj = std::make_unique<TImageInfo>(this, BuildList);
    ProcessEXIF(edited.data);
    ErrStr = err;
    return true;
}

bool TImageInfo::AdjExifSize(int NewHeight, int NewWidth)
{
    if (Height <= 0 || Width <= 0 || (Height == NewHeight && Width == NewWidth) || !parent)
        return false;
    return parent->EditExif([&](void* D, int) {
        auto& data = *static_cast<Exiv2::ExifData*>(D);
        bool any = false;
        for (const auto& [tag, value] : {std::pair<uint16_t, int>{0x0100, NewWidth}, {0xA002, NewWidth},
                                         {0x0101, NewHeight}, {0xA003, NewHeight}})
            for (Exiv2::Exifdatum* d : Tagged(data, tag)) {
                // A value its type cannot hold is not written cut.
                if (d->typeId() == Exiv2::unsignedShort && value > 0xFFFF)
                    continue;
                // setValue stands left of || so that it still runs once any is true; the other way
                // round, values after the first success would keep the old size.
                any = d->setValue(std::to_string(value)) == 0 || any;
            }
        return any;
    });
}

bool TImageInfo::WriteThruInt(const QString& Name, uint32_t Value)
{
    const int i = LookupTag(Name);
    if (i < 0 || !parent)
        return false;
    const TTagEntry e = FITagArray[i];
    const int bytes = TiffFormatBytes(e.TType);
    // Type 11 is the 4-byte float, which is no integer. For a 2-byte tag 70000 is refused, being
    // above 65535.
    if ((bytes != 2 && bytes != 4) || e.TType == 11 || (bytes == 2 && Value > 0xFFFF))
        return false;
    return parent->EditExif([&](void* D, int) {
        for (Exiv2::Exifdatum* d : Tagged(*static_cast<Exiv2::ExifData*>(D), e.Tag))
            return d->setValue(std::to_string(Value)) == 0;
        return false;
    });
}

bool TImageInfo::WriteThruString(const QString& Name, const QByteArray& Value)
{
    const int i = LookupTag(Name);
    if (i < 0 || !parent || FITagArray[i].Size < 2)
        return false;
    const TTagEntry e = FITagArray[i];
    // The value keeps its stored size: with Size 20, a text of 25 bytes is cut to 19 and gets one
    // zero, one of 5 bytes gets 15. The zeros also wipe the rest of a longer old text.
    QByteArray bytes = Value.left(e.Size - 1);
    bytes += QByteArray(e.Size - bytes.size(), '\0');
    return parent->EditExif([&](void* D, int Order) {
        for (Exiv2::Exifdatum* d : Tagged(*static_cast<Exiv2::ExifData*>(D), e.Tag)) {
            // Built from raw bytes in the type already stored, so the padding zeros stay part of
            // the value.
            Exiv2::Value::AutoPtr v = Exiv2::Value::create(d->typeId());
            if (v->read(reinterpret_cast<const Exiv2::byte*>(bytes.constData()), long(bytes.size()),
                        Exiv2::ByteOrder(Order)) != 0)
                return false;
            d->setValue(v.get());
            return true;
        }
        return false;
    });
}

bool TImageInfo::SetExifComment(const QString& Text)
{
    // The value starts with an eight-byte character code, so a field of 64 bytes leaves 55 for the
    // text and one for the closing zero. The tag must already exist; none is created.
    return WriteThruString(QStringLiteral("UserComment"), QByteArray("ASCII\0\0\0", 8) + AnsiEncode(Text));
}

bool TImageInfo::OverwriteDateTime(TDateTime Value)
{
    if (!parent)
        return false;
    return parent->EditExif([&](void* D, int) {
        bool any = false;
        for (const uint16_t tag : {0x0132, 0x9003, 0x9004})
            for (Exiv2::Exifdatum* d : Tagged(*static_cast<Exiv2::ExifData*>(D), tag))
                any = SetText(*d, ExifDateText(Value)) || any;
        return any;
    });
}

bool TImageInfo::AdjDateTime(int Days, int Hours, int Mins, int Secs)
{
    if (!parent)
        return false;
    // Dates count in days, so 1 day and 6 hours give 1.25. Negative arguments move back.
    const double shift = Days + Hours / 24.0 + Mins / 1440.0 + Secs / 86400.0;
    return parent->EditExif([&](void* D, int) {
        bool any = false;
        for (const uint16_t tag : {0x0132, 0x9003, 0x9004})
            for (Exiv2::Exifdatum* d : Tagged(*static_cast<Exiv2::ExifData*>(D), tag)) {
                // Each date is shifted from its own value, so the distances between them remain. A
                // result of 0 means no date, and that text is left alone.
                const TDateTime t = ExifDateToDateTime(QString::fromStdString(d->toString()));
                if (t != 0)
                    any = SetText(*d, ExifDateText(t + shift)) || any;
            }
        return any;
    });
}

bool TImageInfo::removeThumbnail()
{
    if (!parent || Thumbnail.isEmpty())
        return false;
    return parent->EditExif([](void* D, int) {
        Exiv2::ExifThumb(*static_cast<Exiv2::ExifData*>(D)).erase();
        return true;
    });
}

// ------------------------------------------------------------------ writing

QByteArray TimgData::SaveExif() const
{
    QByteArray out = QByteArray::fromHex("ffd8");
    // Only one of EXIF, JFIF header and default header is written, in that preference. The index
    // fields fix the order of the output, not the order of sections.
    if (ExifSegment >= 0 && !TiffFmt && sections[ExifSegment].dtype == 0xE1)
        out += SegmentBytes(sections[ExifSegment]);
    else if (HeaderSegment >= 0)
        out += SegmentBytes(sections[HeaderSegment]);
    else
        out += DefaultJfif;
    if (IPTCSegment >= 0)
        out += SegmentBytes(sections[IPTCSegment]);
    if (CommentSegment >= 0)
        out += QByteArray("\xFF\xFE", 2) + sections[CommentSegment].data;
    return out;
}

QByteArray TimgData::JpegWithMetadata(const QByteArray& Encoded, bool AdjustSize)
{
    if (!Encoded.startsWith(QByteArray::fromHex("ffd8")))
        return QByteArray();
    // Must come before SaveExif, which copies the segment bytes. A refusal by AdjExifSize is no
    // failure: the metadata then go in unadjusted.
    if (AdjustSize && ExifObj) {
        QBuffer buffer;
        buffer.setData(Encoded);
        buffer.open(QIODevice::ReadOnly);
        const QSize size = QImageReader(&buffer, "JPEG").size();
        if (size.isValid())
            ExifObj->AdjExifSize(size.height(), size.width());
    }
    // The encoder's own header segments give way to ours, each only in
    // this order; a comment that opens the encoded data is no encoder's
    // header and stays.
    qsizetype pos = 2;
    bool skipped = false;
    for (const uint8_t marker : {0xE0, 0xE1, 0xED, 0xFE}) {
        if (pos + 4 > Encoded.size() || uint8_t(Encoded[pos]) != 0xFF || uint8_t(Encoded[pos + 1]) != marker)
            continue;
        if (marker == 0xFE && !skipped)
            break;
        // The length counts itself but not the marker. With FF E0 00 10 at position 2, pos becomes
        // 2 + 2 + 16 = 20, where the next marker is expected.
        pos += 2 + ((uint8_t(Encoded[pos + 2]) << 8) | uint8_t(Encoded[pos + 3]));
        skipped = true;
    }
    if (pos > Encoded.size())
        return QByteArray();
    return SaveExif() + Encoded.mid(pos);
}

bool TimgData::WriteEXIFJpeg(const QImage& Image, const QString& FileName, bool AdjustSize)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter encoder(&buffer, "JPEG");
    if (Image.isNull() || !encoder.write(Image))
        return false;
    const QByteArray out = JpegWithMetadata(buffer.data(), AdjustSize);
    if (out.isEmpty())
        return false;
    // Written beside the target and put in its place only when complete.
    QSaveFile file(FileName);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size() && CommitWritten(file);
}

bool TimgData::WriteEXIFJpeg(const QImage& Image, const QString& FileName, const QString& SourceName,
                             bool AdjustSize)
{
    // The metadata are read before FileName is written, since an empty SourceName takes them from
    // the very file about to be replaced. If reading fails, the picture is still saved, without
    // metadata.
    if (ReadExifInfo(SourceName.isEmpty() ? FileName : SourceName))
        return WriteEXIFJpeg(Image, FileName, AdjustSize);
    if (Image.isNull())
        return false;
    QSaveFile file(FileName);
    return file.open(QIODevice::WriteOnly) && QImageWriter(&file, "JPEG").write(Image) && CommitWritten(file);
}

bool TimgData::WriteEXIFJpeg(const QString& FileName)
{
    const QImage image(FileName, "JPEG");
    if (image.isNull())
        return false;
    return WriteEXIFJpeg(image, FileName, QString(), true);
}

void TimgData::MakeIPTCSegment(const QByteArray& Payload)
{
    tSection s;
    s.dtype = 0xED;
    // The length includes its own two bytes: a payload of 300 gives 302, stored as 0x01 0x2E.
    s.size = int(Payload.size()) + 2;
    s.data = QByteArray(1, char(s.size >> 8)) + char(s.size & 0xFF) + Payload;
    // A segment already there is replaced under its index; a new one goes to the end, so the
    // indexes held for other segments stay valid.
    if (IPTCSegment >= 0)
        sections[IPTCSegment] = s;
    else {
        sections << s;
        IPTCSegment = int(sections.size()) - 1;
    }
}

void TimgData::MakeCommentSegment(const QString& Text)
{
    const QByteArray payload = AnsiEncode(Text);
    tSection s;
    s.dtype = 0xFE;
    s.size = int(payload.size()) + 2;
    s.data = QByteArray(1, char(s.size >> 8)) + char(s.size & 0xFF) + payload;
    if (CommentSegment >= 0)
        sections[CommentSegment] = s;
    else {
        sections << s;
        CommentSegment = int(sections.size()) - 1;
    }
}

QByteArray TimgData::GetCommentSegment() const
{
    return CommentSegment >= 0 ? sections[CommentSegment].data.mid(1) : QByteArray();
}

// ------------------------------------------------------------ the seam

namespace {

QByteArray WritePhotoMetadata(TImagePictureType SourceType, const QByteArray& Source, const QByteArray& Encoded)
{
    // Only a JPEG's segments can go into another JPEG.
    if (SourceType != itJpeg)
        return QByteArray();
    // Lives for this call only, so the size adjustment changes its own segments and not Source.
    TimgData img;
    if (!img.ProcessBytes(itJpeg, Source) || !img.HasMetaData())
        return QByteArray();
    return img.JpegWithMetadata(Encoded, true);
}

} // namespace

// WritePhotoMetadata has internal linkage, so handing over its address here is what lets other
// code reach it.
void RegisterPhotoMetadataWriter() { SetJpegMetadataWriter(WritePhotoMetadata); }
