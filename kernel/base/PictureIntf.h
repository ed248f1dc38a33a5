#pragma once
// Pictures of the system: map picture objects, document previews, icons,
// web-map tiles, view thumbnails, report and hint pictures. IPicture holds the
// format-neutral operations, IGdiPicture adds the decoded image for drawing.
// TGdiPicture (kernel/display) implements both. Declared here, QtCore only,
// because code below the display library holds and draws pictures.
#include "kernel/base/IStream.h"
#include "kernel/base/PictureTypes.h"

#include <QString>
#include <cstdint>
#include <memory>

class QImage;
class QPainter;
class QRect;

// 0..100.
using TJpegQuality = uint8_t;

class IPicture;
using IPicturePtr = std::shared_ptr<IPicture>;

class IPicture
{
public:
    virtual ~IPicture() = default;

    virtual TImagePictureType ImageType() const = 0;
    // Bytes of the source the picture was loaded from; 0 without image.
    virtual int ImageSize() const = 0;
    // Pixels; 0 without image.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Unsupported or damaged data gives an empty picture, never an error.
    virtual void LoadFromStream(const IStreamPtr& Stream) = 0;
    virtual void LoadFromFile(const QString& FileName) = 0;
    virtual void LoadFromBase64(const QString& Text) = 0;

    // Null for an empty picture. Saving to a type without an encoder raises
    // "GetImageCodec: image format not supported (<mime>)".
    virtual IStreamPtr SaveToStream() const = 0;
    virtual void WriteToStream(const IStreamPtr& Stream) const = 0;
    // Replaces the file only once the new content is complete.
    virtual void SaveToFile(const QString& FileName) const = 0;
    // The Base64 text of the file bytes in the picture's own format.
    virtual QString SaveToBase64() const = 0;

    virtual void Clear() = 0;
    virtual IPicturePtr Duplicate() const = 0;
    virtual void Convert(TImagePictureType NewType, TJpegQuality JpegQuality) = 0;
    virtual bool IsEmpty() const = 0;
    virtual void Resize(double Zoom, TImagePictureType NewType, TJpegQuality JpegQuality) = 0;
    virtual void Resize(int Width, int Height, TImagePictureType NewType, TJpegQuality JpegQuality) = 0;

    // Lossless for JPEG; a transformation that cannot be done leaves the
    // picture unchanged.
    virtual void Transform_Rotate90() = 0;
    virtual void Transform_Rotate180() = 0;
    virtual void Transform_Rotate270() = 0;
    virtual void Transform_FlipHorizontal() = 0;
    virtual void Transform_FlipVertical() = 0;
};

class IGdiPicture : public IPicture
{
public:
    // The decoded image; null for an empty picture. Owned by the picture.
    virtual const QImage* Image() const = 0;
    // Through the bitmap's BMP bytes: a bitmap picture with a source size.
    virtual void LoadFromBitmap(const QImage& Bitmap) = 0;
    // A copy of the image, without source bytes.
    virtual void LoadFromImage(const QImage& Image) = 0;
    // The picture drawn into Image, which takes the picture's size.
    virtual void SaveToBitmap(QImage& Image) const = 0;
    virtual void Draw(QPainter& Canvas, int X, int Y) const = 0;
    virtual void Draw(QPainter& Canvas, int X, int Y, int Width, int Height) const = 0;
    virtual void Draw(QPainter& Canvas, const QRect& Rect) const = 0;
};
using IGdiPicturePtr = std::shared_ptr<IGdiPicture>;
