#pragma once
// The content of a map window written to a file: the picture type follows
// the file's extension (without regard to case). Raster types go through the
// program's picture encoders; the two Windows metafile kinds are written as a
// minimal metafile of our own that holds the bitmap in one stretch record at
// the bitmap's size; a PDF is one page of the bitmap's size with the bitmap
// over the whole page. Every file is written through QSaveFile, so a failed
// write leaves an earlier file of that name as it was.
#include "kernel/base/PictureIntf.h"
#include "kernel/base/PictureTypes.h"

#include <QByteArray>
#include <QImage>
#include <QString>

enum TMapPictureKind { mpkUnknown, mpkRaster, mpkMetafile, mpkPdf };

// How a file of that name is written; Raster receives the picture type of a
// raster file (bmp, png, gif, jpeg, tiff) and Metafile's type (wmf, emf).
TMapPictureKind MapPictureKind(const QString& FileName, TImagePictureType& Type);

// The bitmap as a placeable Windows metafile (96 units per inch) and as an
// enhanced metafile; empty for a null bitmap or one too large for the format.
QByteArray BitmapToWmf(const QImage& Bitmap);
QByteArray BitmapToEmf(const QImage& Bitmap);

enum TMapPictureSave { mpsSaved, mpsUnknownType, mpsFailed };
// Writes Bitmap to FileName by its extension; JPEG at Quality. Error says why
// a write failed.
TMapPictureSave SaveMapPicture(const QImage& Bitmap, const QString& FileName, TJpegQuality Quality, QString& Error);
