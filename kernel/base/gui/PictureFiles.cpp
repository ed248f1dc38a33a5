/*
 * Saves a bitmap in the format its file name's extension asks for, and builds PDF documents page
 * by page. SaveMapPicture lets MapPictureKind choose the way: raster types and metafiles are
 * encoded completely in memory before WriteFile gets the bytes, while a PDF is drawn on a
 * TPdfPictureWriter. Both metafile builders share TLeWriter and the AppendDib functions, so a
 * change to the DIB layout reaches both formats. A TPdfPictureWriter needs Open, then AddPage for
 * each page, then Commit; destroying it without Commit discards the document.
 */
#include "kernel/base/gui/PictureFiles.h"

#include "kernel/base/OutputFiles.h"
#include "kernel/base/gui/PictureCodec.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QtEndian>
#include <limits>

namespace {

// Little-endian record writer.
class TLeWriter
{
public:
    QByteArray Data;
    void U16(quint16 V) { Put(qToLittleEndian(V)); }
    void U32(quint32 V) { Put(qToLittleEndian(V)); }
    void I16(qint16 V) { Put(qToLittleEndian(V)); }
    void I32(qint32 V) { Put(qToLittleEndian(V)); }
    void SetU32(qsizetype At, quint32 V)
    {
        const quint32 le = qToLittleEndian(V);
        memcpy(Data.data() + At, &le, sizeof le);
    }

private:
    template <class T>
    void Put(T V)
    {
        Data.append(reinterpret_cast<const char*>(&V), sizeof V);
    }
};

constexpr quint32 cSrcCopy = 0x00CC0020;
constexpr int cDibHeaderSize = 40;

// A 32-bit bottom-up device-independent bitmap: its header and its pixels.
void AppendDibHeader(TLeWriter& W, const QImage& Image)
{
    W.U32(cDibHeaderSize);
    W.I32(Image.width());
    W.I32(Image.height());
    W.U16(1);  // planes
    W.U16(32); // bits per pixel
    W.U32(0);  // no compression
    // At four bytes a pixel every row ends on a 32-bit boundary, as a DIB requires, so there is no
    // padding to count: 3 x 2 pixels make 3 * 4 * 2 = 24 bytes.
    W.U32(quint32(Image.width()) * 4 * quint32(Image.height()));
    W.I32(3780); // 96 dpi in pixels per metre
    W.I32(3780);
    W.U32(0);
    W.U32(0);
}

// Image has to be in a 32-bit format, as DibImage returns it, because its rows are read as QRgb.
// The mask clears the fourth byte: 0xFF102030 is written as the bytes 30 20 10 00.
void AppendDibBits(TLeWriter& W, const QImage& Image)
{
    // RGB32 lies in memory as blue, green, red, unused on a little-endian
    // machine, as a 32-bit DIB wants it; rows go bottom-up.
    for (int y = Image.height() - 1; y >= 0; --y)
        for (int x = 0; x < Image.width(); ++x)
            W.U32(quint32(reinterpret_cast<const QRgb*>(Image.constScanLine(y))[x]) & 0x00FFFFFFu);
}

QImage DibImage(const QImage& Bitmap)
{
    return Bitmap.convertToFormat(QImage::Format_RGB32);
}

bool WriteFile(const QString& FileName, const QByteArray& Data, QString& Error)
{
    return SaveWholeFile(FileName, Data, &Error);
}

bool WritePdf(const QImage& Bitmap, const QString& FileName, QString& Error)
{
    TPdfPictureWriter pdf(FileName, Bitmap.size());
    if (!pdf.Open(Error))
        return false;
    pdf.AddPage(Bitmap);
    return pdf.Commit(Error);
}

} // namespace

// The transformations reach the page in the reverse of their call order: the playback scale is
// cancelled, the bounding rectangle moves to 0,0, then it is stretched. With a rectangle 200 wide
// from x = 10 and Width 400, x = 110 lands at (110 - 10) * 400 / 200 = 200. An empty rectangle
// draws nothing.
void DrawPagePicture(QPainter& Painter, const QPicture& Page, int Width, int Height)
{
    const QRect from = Page.boundingRect();
    if (from.width() <= 0 || from.height() <= 0)
        return;
    Painter.save();
    // A picture plays back scaled by the device's resolution over its own.
    const QPaintDevice* device = Painter.device();
    // A page recorded at 96 dpi would play back at 72 / 96 = 0.75 of its size on a 72 dpi device;
    // dx = 96 / 72 undoes that.
    const double dx = device && device->logicalDpiX() > 0 ? double(Page.logicalDpiX()) / device->logicalDpiX() : 1.0;
    const double dy = device && device->logicalDpiY() > 0 ? double(Page.logicalDpiY()) / device->logicalDpiY() : 1.0;
    Painter.scale(double(Width) / from.width(), double(Height) / from.height());
    Painter.translate(-from.left(), -from.top());
    Painter.scale(dx, dy);
    Painter.drawPicture(0, 0, Page);
    Painter.restore();
}

// FDpi keeps its default of 72 here, so one pixel is one point: 800 x 600 pixels give a paper of
// 800 x 600 points. ExactMatch prevents a nearly standard size from being replaced by the standard
// one.
TPdfPictureWriter::TPdfPictureWriter(const QString& FileName, const QSize& PagePixels)
    : FFile(FileName), FSize(PagePixels), FPaper(QSizeF(PagePixels), QPageSize::Point, QString(), QPageSize::ExactMatch)
{
}

TPdfPictureWriter::TPdfPictureWriter(const QString& FileName, const QPageSize& Paper, int Dpi)
    : FFile(FileName), FSize(Paper.sizePixels(Dpi)), FPaper(Paper), FDpi(Dpi)
{
}

// The painter has to end before the writer it draws on goes, and the writer before the file it
// writes to.
TPdfPictureWriter::~TPdfPictureWriter()
{
    if (FPainter.isActive())
        FPainter.end();
    FPdf.reset();
    FFile.cancelWriting();
}

bool TPdfPictureWriter::Open(QString& Error)
{
    if (!FFile.open(QIODevice::WriteOnly)) {
        Error = FFile.errorString();
        return false;
    }
    FPdf = std::make_unique<QPdfWriter>(&FFile);
    // Resolution and page layout have to be set before the painter begins, because begin starts
    // the first page with them.
    FPdf->setResolution(FDpi);
    FPdf->setPageSize(FPaper);
    FPdf->setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!FPainter.begin(FPdf.get())) {
        Error = QStringLiteral("PDF");
        FFile.cancelWriting();
        return false;
    }
    return true;
}

// The painter's begin in Open has already started the first page, so the first call only hands it
// out; three pages take two calls of newPage.
QPainter* TPdfPictureWriter::NewPage()
{
    if (!FPainter.isActive())
        return nullptr;
    if (!FEmpty)
        FPdf->newPage();
    FEmpty = false;
    return &FPainter;
}

void TPdfPictureWriter::AddPage(const QImage& Picture)
{
    if (QPainter* painter = NewPage())
        painter->drawImage(QRect(QPoint(0, 0), FSize), Picture);
}

void TPdfPictureWriter::AddPage(const QPicture& Page)
{
    if (QPainter* painter = NewPage()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        DrawPagePicture(*painter, Page, FSize.width(), FSize.height());
    }
}

// Ending the painter completes the document in FFile, so it has to come before the file is
// committed. The painter is inactive from then on: later pages are ignored and a second Commit
// returns false.
bool TPdfPictureWriter::Commit(QString& Error)
{
    if (!FPainter.isActive()) {
        Error = QStringLiteral("PDF");
        return false;
    }
    FPainter.end();
    FPdf.reset();
    return CommitWritten(FFile, &Error);
}

// Only the part after the last dot counts, so "plan.v2.PNG" is looked up as "*.png" among the
// whole entries of each type's mask. Type stays itUnknown for a PDF.
TMapPictureKind MapPictureKind(const QString& FileName, TImagePictureType& Type)
{
    Type = itUnknown;
    const QString ext = QFileInfo(FileName).suffix();
    if (ext.isEmpty())
        return mpkUnknown;
    if (ext.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return mpkPdf;
    const QString mask = QStringLiteral("*.") + ext.toLower();
    for (TImagePictureType t : {itBmp, itPng, itGif, itJpeg, itTiff, itWmf, itEmf})
        if (ImagePictureMask(t).split(QLatin1Char(';')).contains(mask)) {
            Type = t;
            return t == itWmf || t == itEmf ? mpkMetafile : mpkRaster;
        }
    return mpkUnknown;
}

QByteArray BitmapToWmf(const QImage& Bitmap)
{
    // WMF coordinates are signed 16-bit numbers. At this limit the pixel bytes, 32767 * 4 * 32767
    // = 4294705156, still fit the 32-bit sizes below.
    constexpr int cMax = std::numeric_limits<qint16>::max();
    if (Bitmap.isNull() || Bitmap.width() > cMax || Bitmap.height() > cMax)
        return {};
    const QImage image = DibImage(Bitmap);
    const auto w = qint16(image.width());
    const auto h = qint16(image.height());
    TLeWriter placeable;
    placeable.U32(0x9AC6CDD7u);
    placeable.U16(0);
    placeable.I16(0);
    placeable.I16(0);
    placeable.I16(w);
    placeable.I16(h);
    placeable.U16(96);
    placeable.U32(0);
    // The checksum is the exclusive or of the ten 16-bit words before it, so those fields have to
    // be complete. For 2 x 1 pixels the nonzero words are CDD7, 9AC6, 2, 1 and 60 in hexadecimal,
    // which give 5772.
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= qFromLittleEndian<quint16>(placeable.Data.constData() + 2 * i);
    placeable.U16(sum);

    TLeWriter records;
    // The window: the bitmap's pixels as logical units.
    records.U32(5);
    records.U16(0x020B); // origin
    records.I16(0);
    records.I16(0);
    records.U32(5);
    records.U16(0x020C); // extent
    records.I16(h);
    records.I16(w);
    const quint32 dibBytes = cDibHeaderSize + quint32(image.width()) * 4 * quint32(image.height());
    // Record sizes count 16-bit words: 28 bytes of fixed fields plus the DIB. A 2 x 1 bitmap gives
    // (28 + 40 + 8) / 2 = 38.
    const quint32 stretchWords = (6 + 4 + 2 + 16 + dibBytes) / 2;
    records.U32(stretchWords);
    records.U16(0x0F43); // stretch of a device-independent bitmap
    records.U32(cSrcCopy);
    records.U16(0); // colours are RGB values
    records.I16(h); // source height, width, y, x
    records.I16(w);
    records.I16(0);
    records.I16(0);
    records.I16(h); // destination height, width, y, x
    records.I16(w);
    records.I16(0);
    records.I16(0);
    AppendDibHeader(records, image);
    AppendDibBits(records, image);
    records.U32(3);
    records.U16(0); // end of file

    TLeWriter header;
    header.U16(1); // kept in memory, as Windows marks metafiles written to disk too
    header.U16(9);
    header.U16(0x0300);
    // The size covers this 18-byte header and the records, but not the placeable header in front
    // of them.
    header.U32(quint32((18 + records.Data.size()) / 2));
    header.U16(0);
    header.U32(stretchWords);
    header.U16(0);
    return placeable.Data + header.Data + records.Data;
}

QByteArray BitmapToEmf(const QImage& Bitmap)
{
    if (Bitmap.isNull())
        return {};
    const QImage image = DibImage(Bitmap);
    const qint32 w = image.width();
    const qint32 h = image.height();
    const auto hundredthMm = [](qint32 Pixels) { return qint32(qRound64(Pixels * 2540.0 / 96)); };
    // One pixel is about 0.26 mm and would round to a device of no size, hence the lower limit of
    // 1.
    const auto mm = [](qint32 Pixels) { return std::max<qint32>(1, qint32(qRound64(Pixels * 25.4 / 96))); };
    // Sizes are in bytes here, and these constants have to match the fields written below. A 2 x 1
    // bitmap gives a stretch record of 80 + 40 + 8 = 128 bytes and a file of 88 + 128 + 20 = 236.
    constexpr quint32 cHeaderSize = 88;
    constexpr quint32 cStretchFixed = 80;
    const quint32 bits = quint32(w) * 4 * quint32(h);
    const quint32 stretchSize = cStretchFixed + cDibHeaderSize + bits;
    constexpr quint32 cEofSize = 20;
    TLeWriter e;
    e.U32(1); // header
    e.U32(cHeaderSize);
    e.I32(0); // bounds in device pixels, both corners included
    e.I32(0);
    e.I32(w - 1);
    e.I32(h - 1);
    e.I32(0); // frame in hundredths of a millimetre
    e.I32(0);
    e.I32(hundredthMm(w) - 1);
    e.I32(hundredthMm(h) - 1);
    e.U32(0x464D4520); // " EMF"
    e.U32(0x00010000);
    e.U32(cHeaderSize + stretchSize + cEofSize);
    e.U32(3);
    e.U16(1); // handles
    e.U16(0);
    e.U32(0); // no description
    e.U32(0);
    e.U32(0); // no palette
    e.I32(w); // the reference device: the bitmap at 96 dpi
    e.I32(h);
    e.I32(mm(w));
    e.I32(mm(h));
    e.U32(81); // stretch of a device-independent bitmap
    e.U32(stretchSize);
    e.I32(0);
    e.I32(0);
    e.I32(w - 1);
    e.I32(h - 1);
    e.I32(0); // destination x, y
    e.I32(0);
    e.I32(0); // source x, y, width, height
    e.I32(0);
    e.I32(w);
    e.I32(h);
    e.U32(cStretchFixed); // the bitmap's header and bits follow the record's fixed part
    e.U32(cDibHeaderSize);
    e.U32(cStretchFixed + cDibHeaderSize);
    e.U32(bits);
    e.U32(0); // colours are RGB values
    e.U32(cSrcCopy);
    e.I32(w); // destination width, height
    e.I32(h);
    AppendDibHeader(e, image);
    AppendDibBits(e, image);
    e.U32(14); // end of file
    e.U32(cEofSize);
    e.U32(0);
    e.U32(16);
    e.U32(cEofSize);
    return e.Data;
}

// An unknown extension returns before anything is written and leaves Error empty; only mpsFailed
// comes with a reason.
TMapPictureSave SaveMapPicture(const QImage& Bitmap, const QString& FileName, TJpegQuality Quality, QString& Error)
{
    Error.clear();
    TImagePictureType type = itUnknown;
    switch (MapPictureKind(FileName, type)) {
    case mpkUnknown:
        return mpsUnknownType;
    case mpkPdf:
        return WritePdf(Bitmap, FileName, Error) ? mpsSaved : mpsFailed;
    case mpkMetafile: {
        const QByteArray data = type == itWmf ? BitmapToWmf(Bitmap) : BitmapToEmf(Bitmap);
        if (data.isEmpty()) {
            Error = QStringLiteral("Obrázek nelze uložit jako metasoubor");
            return mpsFailed;
        }
        return WriteFile(FileName, data, Error) ? mpsSaved : mpsFailed;
    }
    case mpkRaster: {
        QBuffer buffer;
        if (!SaveBitmapToStream(Bitmap, buffer, type, Quality)) {
            Error = QStringLiteral("Obrázek nelze zakódovat");
            return mpsFailed;
        }
        return WriteFile(FileName, buffer.data(), Error) ? mpsSaved : mpsFailed;
    }
    }
    return mpsUnknownType;
}
