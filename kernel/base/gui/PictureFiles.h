#pragma once
// A picture (a map window's content, a report page) written to a file: the
// picture type follows the file's extension (without regard to case). Raster
// types go through the program's picture encoders; the two Windows metafile
// kinds are written as a minimal metafile of our own that holds the bitmap in
// one stretch record at the bitmap's size; a PDF has a page of the bitmap's
// size per picture, the bitmap over the whole page. Every file is written
// through QSaveFile, so a failed write leaves an earlier file of that name as
// it was.
#include "kernel/base/PictureIntf.h"
#include "kernel/base/PictureTypes.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QString>
#include <memory>

class QPdfWriter;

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

// A PDF document of pages of one size in pixels, each pixel one PDF unit and
// each page one picture. Nothing reaches FileName until Commit succeeds.
class TPdfPictureWriter
{
public:
    TPdfPictureWriter(const QString& FileName, const QSize& PagePixels);
    ~TPdfPictureWriter();
    TPdfPictureWriter(const TPdfPictureWriter&) = delete;
    TPdfPictureWriter& operator=(const TPdfPictureWriter&) = delete;
    // False with Error when the file cannot be begun.
    bool Open(QString& Error);
    // A new page holding Picture stretched over it.
    void AddPage(const QImage& Picture);
    bool Commit(QString& Error);

private:
    QSaveFile FFile;
    QSize FSize;
    std::unique_ptr<QPdfWriter> FPdf;
    QPainter FPainter;
    bool FEmpty = true;
};
