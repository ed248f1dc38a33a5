#pragma once
// TGdiPicture: every raster or vector picture of the system. It keeps the
// image decoded from the bytes it was loaded from, saves it back in its own
// or another format, converts, resizes (keeping the EXIF data of JPEG
// photos), turns and flips (without loss for JPEG in whole blocks) and draws.
//
// The type comes from the content, never from a file name. Damaged or
// unsupported data gives an empty picture. Windows metafiles (WMF, EMF),
// which nothing here can render, keep their bytes and type, take their size
// from their header and draw as an empty frame. A picture saves the bytes it
// was loaded from while its image is unchanged (a JPEG is not encoded again
// at every save); an image given in memory is encoded in its type.
#include "kernel/base/PictureIntf.h"

#include <QByteArray>
#include <QImage>

class TGdiPicture : public IGdiPicture
{
public:
    TGdiPicture() = default;
    static IGdiPicturePtr Create() { return std::make_shared<TGdiPicture>(); }
    // A transparent 32-bit bitmap of that size.
    static IGdiPicturePtr CreateBitmap(int Width, int Height);

    TImagePictureType ImageType() const override { return FImageType; }
    int ImageSize() const override { return FImage.isNull() ? 0 : FImageSize; }
    int Width() const override { return FImage.width(); }
    int Height() const override { return FImage.height(); }

    void LoadFromStream(const IStreamPtr& Stream) override;
    void LoadFromFile(const QString& FileName) override;
    void LoadFromBase64(const QString& Text) override;
    void LoadFromBytes(const QByteArray& Data);

    IStreamPtr SaveToStream() const override;
    void WriteToStream(const IStreamPtr& Stream) const override;
    void SaveToFile(const QString& FileName) const override;
    QString SaveToBase64() const override;
    // The bytes that SaveToStream gives: the source bytes while the image is
    // unchanged, else the image encoded in its type; empty for an empty
    // picture.
    QByteArray SaveToBytes() const;

    void Clear() override;
    IPicturePtr Duplicate() const override;
    void Convert(TImagePictureType NewType, TJpegQuality JpegQuality) override;
    bool IsEmpty() const override { return FImage.isNull() || FImageType == itUnknown; }
    void Resize(double Zoom, TImagePictureType NewType, TJpegQuality JpegQuality) override;
    void Resize(int Width, int Height, TImagePictureType NewType, TJpegQuality JpegQuality) override;

    void Transform_Rotate90() override;
    void Transform_Rotate180() override;
    void Transform_Rotate270() override;
    void Transform_FlipHorizontal() override;
    void Transform_FlipVertical() override;

    const QImage* Image() const override { return FImage.isNull() ? nullptr : &FImage; }
    void LoadFromBitmap(const QImage& Bitmap) override;
    void LoadFromImage(const QImage& Image) override;
    void SaveToBitmap(QImage& Image) const override;
    void Draw(QPainter& Canvas, int X, int Y) const override;
    void Draw(QPainter& Canvas, int X, int Y, int Width, int Height) const override;
    void Draw(QPainter& Canvas, const QRect& Rect) const override;

    // The bytes the picture was loaded from; empty after LoadFromImage.
    const QByteArray& SourceBytes() const { return FSource; }

private:
    void Transform(int Kind);
    // Encodes Image with the encoder of Type (raises when there is none).
    static QByteArray Encode(const QImage& Image, TImagePictureType Type, TJpegQuality Quality);

    QImage FImage;
    QByteArray FSource;
    TImagePictureType FImageType = itUnknown;
    int FImageSize = 0;
};

// The pixel size of a Windows metafile from its header: an enhanced
// metafile's bounds, or a placeable metafile's box at 96 dpi. False for
// anything else.
bool MetafileSize(const QByteArray& Data, TImagePictureType& Type, int& Width, int& Height);

// A JPEG turned or flipped without decoding, block by block; empty when the
// picture is not in whole blocks in that direction or is no JPEG. Markers
// (EXIF among them) are kept.
enum TJpegTransform { jtRotate90, jtRotate180, jtRotate270, jtFlipHorizontal, jtFlipVertical };
QByteArray JpegLosslessTransform(const QByteArray& Jpeg, TJpegTransform Kind);
