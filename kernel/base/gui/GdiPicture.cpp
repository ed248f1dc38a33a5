#include "kernel/base/gui/GdiPicture.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/ImgMetaData.h"
#include "kernel/base/StreamAdapters.h"
#include "kernel/base/gui/PictureCodec.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QSaveFile>
#include <QtEndian>
#include <cmath>
#include <turbojpeg.h>

namespace {

// The quality of a JPEG saved without a quality of its own.
constexpr TJpegQuality DefaultJpegQuality = 75;
// A metafile larger than this on a side is no frame we would draw.
constexpr int MaxFrameSide = 32768;

QByteArray ReadAll(const IStreamPtr& Stream)
{
    if (!Stream)
        return {};
    TIStreamAdapter device(Stream);
    device.seek(0);
    return device.readAll();
}

// A metafile stands in the picture as the empty frame of its size.
QImage FrameImage(int Width, int Height)
{
    QImage frame(Width, Height, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    QPainter p(&frame);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(0, 0, Width - 1, Height - 1);
    return frame;
}

QImage TransformedImage(const QImage& Image, int Kind)
{
    switch (Kind) {
    case jtRotate90:
        return Image.transformed(QTransform().rotate(90));
    case jtRotate180:
        return Image.transformed(QTransform().rotate(180));
    case jtRotate270:
        return Image.transformed(QTransform().rotate(270));
    case jtFlipHorizontal:
        return Image.mirrored(true, false);
    case jtFlipVertical:
        return Image.mirrored(false, true);
    }
    return Image;
}

} // namespace

bool MetafileSize(const QByteArray& Data, TImagePictureType& Type, int& Width, int& Height)
{
    const auto i32 = [&Data](qsizetype at) { return qFromLittleEndian<qint32>(Data.constData() + at); };
    const auto i16 = [&Data](qsizetype at) { return qFromLittleEndian<qint16>(Data.constData() + at); };
    if (Data.size() >= 88 && i32(0) == 1 && Data.mid(40, 4) == QByteArrayLiteral(" EMF")) {
        // Bounds in device pixels, both corners included.
        const qint64 w = qint64(i32(16)) - i32(8) + 1;
        const qint64 h = qint64(i32(20)) - i32(12) + 1;
        Type = itEmf;
        Width = int(std::clamp<qint64>(w, 0, MaxFrameSide + 1));
        Height = int(std::clamp<qint64>(h, 0, MaxFrameSide + 1));
        return true;
    }
    if (Data.size() >= 22 && qFromLittleEndian<quint32>(Data.constData()) == 0x9AC6CDD7u) {
        // A placeable metafile: its box in units of which Inch make an inch.
        const int inch = qFromLittleEndian<quint16>(Data.constData() + 14);
        Type = itWmf;
        Width = Height = 0;
        if (inch > 0) {
            Width = int(std::lround(std::abs(i16(10) - i16(6)) * 96.0 / inch));
            Height = int(std::lround(std::abs(i16(12) - i16(8)) * 96.0 / inch));
        }
        return true;
    }
    return false;
}

QByteArray JpegLosslessTransform(const QByteArray& Jpeg, TJpegTransform Kind)
{
    tjhandle handle = tjInitTransform();
    if (!handle)
        return {};
    tjtransform xform{};
    switch (Kind) {
    case jtRotate90:
        xform.op = TJXOP_ROT90;
        break;
    case jtRotate180:
        xform.op = TJXOP_ROT180;
        break;
    case jtRotate270:
        xform.op = TJXOP_ROT270;
        break;
    case jtFlipHorizontal:
        xform.op = TJXOP_HFLIP;
        break;
    case jtFlipVertical:
        xform.op = TJXOP_VFLIP;
        break;
    }
    xform.options = TJXOPT_PERFECT;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    QByteArray result;
    if (tjTransform(handle, reinterpret_cast<const unsigned char*>(Jpeg.constData()),
                    static_cast<unsigned long>(Jpeg.size()), 1, &out, &outSize, &xform, 0) == 0 &&
        out)
        result = QByteArray(reinterpret_cast<const char*>(out), qsizetype(outSize));
    tjFree(out);
    tjDestroy(handle);
    return result;
}

IGdiPicturePtr TGdiPicture::CreateBitmap(int Width, int Height)
{
    auto picture = std::make_shared<TGdiPicture>();
    QImage bitmap(Width, Height, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    picture->LoadFromImage(bitmap);
    return picture;
}

void TGdiPicture::Clear()
{
    FImage = QImage();
    FSource.clear();
    FImageType = itUnknown;
    FImageSize = 0;
}

void TGdiPicture::LoadFromBytes(const QByteArray& Data)
{
    Clear();
    if (Data.isEmpty())
        return;
    TImagePictureType type = itUnknown;
    int w = 0, h = 0;
    if (MetafileSize(Data, type, w, h)) {
        if (w <= 0 || h <= 0 || w > MaxFrameSide || h > MaxFrameSide)
            return;
        FImage = FrameImage(w, h);
    } else if (!LoadBitmapFromBytes(Data, FImage, type) || type == itUnknown) {
        Clear();
        return;
    }
    FImageType = type;
    FImageSize = int(std::min<qsizetype>(Data.size(), INT_MAX));
    FSource = Data;
}

void TGdiPicture::LoadFromStream(const IStreamPtr& Stream)
{
    LoadFromBytes(ReadAll(Stream));
}

void TGdiPicture::LoadFromFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        Clear();
        return;
    }
    LoadFromBytes(file.readAll());
}

void TGdiPicture::LoadFromBase64(const QString& Text)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(Text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        Clear();
        return;
    }
    LoadFromBytes(*decoded);
}

void TGdiPicture::LoadFromBitmap(const QImage& Bitmap)
{
    if (Bitmap.isNull()) {
        Clear();
        return;
    }
    LoadFromBytes(Encode(Bitmap, itBmp, DefaultJpegQuality));
}

void TGdiPicture::LoadFromImage(const QImage& Image)
{
    Clear();
    if (Image.isNull())
        return;
    FImage = Image;
    // An image in memory has the raw format of a memory bitmap.
    FImageType = itBmp;
}

QByteArray TGdiPicture::Encode(const QImage& Image, TImagePictureType Type, TJpegQuality Quality)
{
    QBuffer buffer;
    if (!SaveBitmapToStream(Image, buffer, Type, Quality))
        return {};
    return buffer.data();
}

QByteArray TGdiPicture::SaveToBytes() const
{
    if (IsEmpty())
        return {};
    // While the image is unchanged the bytes it came from are the picture:
    // encoding it again would cost a JPEG quality at every save, and
    // metafiles, icons and EXIF-only pictures cannot be encoded at all.
    // Every change of the image replaces or drops them.
    if (!FSource.isEmpty())
        return FSource;
    QByteArray bytes = Encode(FImage, FImageType, DefaultJpegQuality);
    if (FImageType == itJpeg) {
        // The photo's metadata goes with it, as the picture's own.
        TJpegMetadata meta;
        meta.ReadFromBytes(itJpeg, FSource);
        if (meta.HasEXIF())
            bytes = meta.WriteEXIFJpeg(bytes);
    }
    return bytes;
}

IStreamPtr TGdiPicture::SaveToStream() const
{
    if (IsEmpty())
        return nullptr;
    return NewMemoryIStream(SaveToBytes());
}

void TGdiPicture::WriteToStream(const IStreamPtr& Stream) const
{
    if (!Stream || IsEmpty())
        return;
    const QByteArray bytes = SaveToBytes();
    Stream->Write(bytes.constData(), bytes.size());
}

void TGdiPicture::SaveToFile(const QString& FileName) const
{
    if (IsEmpty())
        return;
    const QByteArray bytes = SaveToBytes();
    // The old file stays until the new content is complete. Unbuffered, so
    // that a short write (a full disk) shows at once: a buffered one would
    // only come out at the commit, which does not check it.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QStringLiteral("TGdiPicture.SaveToFile: %1: %2").arg(FileName, file.errorString()));
}

QString TGdiPicture::SaveToBase64() const
{
    return QString::fromLatin1(SaveToBytes().toBase64());
}

IPicturePtr TGdiPicture::Duplicate() const
{
    auto copy = std::make_shared<TGdiPicture>();
    copy->FImage = FImage;
    copy->FSource = FSource;
    copy->FImageType = FImageType;
    copy->FImageSize = FImageSize;
    return copy;
}

void TGdiPicture::Convert(TImagePictureType NewType, TJpegQuality JpegQuality)
{
    if (NewType == FImageType || IsEmpty())
        return;
    LoadFromBytes(Encode(FImage, NewType, JpegQuality));
}

void TGdiPicture::Resize(double Zoom, TImagePictureType NewType, TJpegQuality JpegQuality)
{
    Resize(int(std::nearbyint(Width() * Zoom)), int(std::nearbyint(Height() * Zoom)), NewType, JpegQuality);
}

void TGdiPicture::Resize(int Width, int Height, TImagePictureType NewType, TJpegQuality JpegQuality)
{
    if (IsEmpty() || Width <= 0 || Height <= 0)
        return;
    QImage scaled(Width, Height, QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::transparent);
    {
        QPainter p(&scaled);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(0, 0, Width, Height), FImage);
    }
    QByteArray bytes = Encode(scaled, NewType, JpegQuality);
    if (NewType == itJpeg) {
        // The photo's metadata go with it, its stored size made the new one.
        TJpegMetadata meta;
        meta.ReadFromBytes(FImageType, FSource);
        bytes = meta.WriteResizedJpeg(bytes);
    }
    LoadFromBytes(bytes);
}

void TGdiPicture::Transform(int Kind)
{
    if (IsEmpty())
        return;
    QByteArray bytes;
    if (FImageType == itJpeg && !FSource.isEmpty()) {
        bytes = JpegLosslessTransform(FSource, TJpegTransform(Kind));
        if (bytes.isEmpty()) {
            // Not in whole blocks: turned in pixels and encoded again, with
            // the photo's metadata.
            bytes = Encode(TransformedImage(FImage, Kind), itJpeg, DefaultJpegQuality);
            TJpegMetadata meta;
            meta.ReadFromBytes(itJpeg, FSource);
            if (meta.HasEXIF())
                bytes = meta.WriteEXIFJpeg(bytes);
        }
    } else {
        try {
            bytes = Encode(TransformedImage(FImage, Kind), FImageType, DefaultJpegQuality);
        } catch (const Exception&) {
            // No encoder for this type: the picture stays as it is.
            return;
        }
    }
    if (!bytes.isEmpty())
        LoadFromBytes(bytes);
}

void TGdiPicture::Transform_Rotate90()
{
    Transform(jtRotate90);
}

void TGdiPicture::Transform_Rotate180()
{
    Transform(jtRotate180);
}

void TGdiPicture::Transform_Rotate270()
{
    Transform(jtRotate270);
}

void TGdiPicture::Transform_FlipHorizontal()
{
    Transform(jtFlipHorizontal);
}

void TGdiPicture::Transform_FlipVertical()
{
    Transform(jtFlipVertical);
}

void TGdiPicture::SaveToBitmap(QImage& Image) const
{
    if (IsEmpty()) {
        Image = QImage();
        return;
    }
    // A bitmap has no alpha channel; other pictures keep theirs.
    Image = FImage.convertToFormat(FImageType == itBmp ? QImage::Format_RGB888 : QImage::Format_ARGB32);
}

void TGdiPicture::Draw(QPainter& Canvas, int X, int Y) const
{
    Draw(Canvas, X, Y, Width(), Height());
}

void TGdiPicture::Draw(QPainter& Canvas, int X, int Y, int Width, int Height) const
{
    if (IsEmpty())
        return;
    Canvas.drawImage(QRect(X, Y, Width, Height), FImage);
}

void TGdiPicture::Draw(QPainter& Canvas, const QRect& Rect) const
{
    Draw(Canvas, Rect.x(), Rect.y(), Rect.width(), Rect.height());
}
