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
#include <QPageSize>
#include <QPainter>
#include <QPicture>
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

// Plays a recorded page back over Width x Height device pixels of Painter,
// whatever resolution the page was recorded at and the device has: what the
// page drew as lines and text stays lines and text on a PDF or a printer.
void DrawPagePicture(QPainter& Painter, const QPicture& Page, int Width, int Height);

// A PDF document of pages of one size: either in pixels, each pixel one PDF
// unit and each page one picture, or of a paper at a resolution, each page
// drawn by the caller. Nothing reaches FileName until Commit succeeds.
class TPdfPictureWriter
{
public:
    TPdfPictureWriter(const QString& FileName, const QSize& PagePixels);
    TPdfPictureWriter(const QString& FileName, const QPageSize& Paper, int Dpi);
    ~TPdfPictureWriter();
    TPdfPictureWriter(const TPdfPictureWriter&) = delete;
    TPdfPictureWriter& operator=(const TPdfPictureWriter&) = delete;
    // False with Error when the file cannot be begun.
    bool Open(QString& Error);
    // A new page holding Picture stretched over it.
    void AddPage(const QImage& Picture);
    // A new page with Page played over the whole paper.
    void AddPage(const QPicture& Page);
    bool Commit(QString& Error);

private:
    // On a fresh page, the painter; null when the document is not open.
    QPainter* NewPage();

    QSaveFile FFile;
    QSize FSize;
    QPageSize FPaper;
    int FDpi = 72;
    std::unique_ptr<QPdfWriter> FPdf;
    QPainter FPainter;
    bool FEmpty = true;
};
