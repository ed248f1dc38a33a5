#pragma once
// Encoding and decoding pictures of the system's picture types with Qt's
// image classes, and the text-rendering settings of the map canvas.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/PictureTypes.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QImage>

// The encoder of a picture type, found by its MIME type: the Qt image format
// name (or our own encoder's name). Raises Exception "GetImageCodec: image
// format not supported (<mime>)" when there is none.
QByteArray GetImageCodec(TImagePictureType PictureType);

// The picture type of a decoder's format name ("png", "jpeg", "tiff", ...);
// a picture that came from memory (empty name) counts as a bitmap.
TImagePictureType GdipFormatToImagePictureType(const QByteArray& Format);

// Encodes Bitmap into Stream (its contents replaced, position 0 afterwards)
// with the encoder of PictureType. Quality (0..100) is used by JPEG only.
// False when the encoder fails; an unsupported type raises as GetImageCodec.
bool SaveBitmapToStream(const QImage& Bitmap, QBuffer& Stream, TImagePictureType PictureType, uint8_t Quality);

// Decodes a picture; Type receives its picture type. False when the bytes
// hold no picture that can be read.
bool LoadBitmapFromBytes(const QByteArray& Data, QImage& Bitmap, TImagePictureType& Type);

// True when the font of that name is installed as a scalable outline font.
bool IsTrueTypeFont(const QString& FontName);

// How text is rendered for a render quality.
enum TTextRenderingHint {
    TextRenderingHintSingleBitPerPixelGridFit = 1,
    TextRenderingHintAntiAliasGridFit = 4,
    TextRenderingHintClearTypeGridFit = 5,
};
TTextRenderingHint TextRenderingHints(TRenderQuality Quality);
// The font strategy that gives the hint on a QPainter.
QFont::StyleStrategy TextRenderingStyleStrategy(TTextRenderingHint Hint);
