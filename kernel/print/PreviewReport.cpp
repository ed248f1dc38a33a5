/*
 * Turns each record of a data source into a page kept as a QPicture, then shows, prints or saves
 * the pages. Preview fills FPages; painting, PageImage and the saving methods only read that list.
 * Print records a list of its own and leaves FPages alone, taking from the preview just
 * FPageIndex, the shown page. Both runs lend the base report the record being drawn through
 * TRecordBuffer and step its current page index along with the source. Progress is asked after
 * every page and can end a layout or a saving early.
 */
#include "kernel/print/PreviewReport.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/Log.h"
#include "kernel/base/gui/PictureFiles.h"
#include "kernel/controls/PrintFile.h"
#include "kernel/ida/IdaIntf.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>
#include <QScreen>
#include <QWheelEvent>
#include <cmath>

namespace {

const QString cClassName = QStringLiteral("TcrPreviewReport");

double ScreenDpiX()
{
    if (auto* screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInchX();
    return 96;
}

double ScreenDpiY()
{
    if (auto* screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInchY();
    return 96;
}

void LogFailure(const char* Method, const QString& Message)
{
    WriteLogLineFmt(mtErr, QStringLiteral("Metod: %s.%s, Msg: %s"),
                    {cClassName, QString::fromLatin1(Method), Message});
}

} // namespace

// A record of the data source for one run: nulled (its blobs freed) when the
// run ends however it ends.
class TcrPreviewReport::TRecordBuffer
{
public:
    // At least one byte is allocated, so Data() points at real memory even when the source reports
    // a record size of 0.
    TRecordBuffer(TcrPreviewReport* Report, const IidaDataSourcePtr& Source)
        : FReport(Report), FSource(Source), FData(size_t(std::max(Source->GetRecordSize(), 1)), 0)
    {
        FSource->RecordNull(FData.data());
        FReport->SetCurrentRecord(FData.data());
    }
    ~TRecordBuffer()
    {
        // The report lets go of the pointer first, so it never holds a buffer whose fields are
        // already nulled or whose memory is gone.
        FReport->SetCurrentRecord(nullptr);
        FSource->RecordNull(FData.data());
    }
    void* Data() { return FData.data(); }

private:
    TcrPreviewReport* FReport;
    IidaDataSourcePtr FSource;
    std::vector<char> FData;
};

TcrPreviewReport::TcrPreviewReport(QWidget* Parent) : TcrCustomReport(Parent)
{
    hide();
    TcrPreviewReport::UpdatePrinter();
}

TcrPreviewReport::~TcrPreviewReport() = default;

void TcrPreviewReport::UpdatePrinter()
{
    TcrCustomReport::UpdatePrinter();
    // Without a printer the layout keeps the resolution it had. The size is updated last because
    // the resolution may just have changed.
    if (QPrinter* printer = ReportPrinter())
        SetDpi({double(printer->logicalDpiX()), double(printer->logicalDpiY())});
    UpdateSize();
}

void TcrPreviewReport::ApplyAnchors()
{
    if (Branches().isEmpty())
        return;
    // The first branch gets the paper's surplus over the template, height before width: a 210 x
    // 297 paper with a 200 x 277 template gives 20 and 10.
    Branches().first()->UpdateAnchors(PaperHeight() - TemplateHeight(), PaperWidth() - TemplateWidth());
}

bool TcrPreviewReport::Progress()
{
    // Starts as false, so a missing callback, or one that leaves the flag alone, lets the run go
    // on.
    bool aborted = false;
    if (UpdateProgress)
        UpdateProgress(this, aborted);
    return !aborted;
}

void TcrPreviewReport::Preview()
{
    BeginUpdate();
    // Stands outside the try, so it runs on success and on failure, after the record buffer is
    // gone. FPreparing starts as true and keeps paintEvent from drawing pages until a first run
    // has ended.
    const auto end = qScopeGuard([this] {
        FPreparing = false;
        EndUpdate();
    });
    // Cleared before the source is checked, so an empty source leaves no pages of an earlier run
    // on view.
    FPages.clear();
    try {
        const IidaDataSourcePtr source = DataSource();
        if (!source || source->GetRecordCount() == 0)
            throw Exception(QStringLiteral("Zdroj dat sestavy je prázdný"));
        SetCurrentPageIndex(0);
        SetCurrentPageCount(source->GetRecordCount());
        SetCurrentDateTime(Now());
        TRecordBuffer rec(this, source);
        const auto first = qScopeGuard([this] { FPageIndex = 0; });
        ApplyAnchors();
        // The paper in pixels of the layout resolution: 210 mm at 600 dpi is about 4961. Set as
        // the picture's bounding rectangle, it overrides the extent of what was drawn, and
        // paintEvent scales by it.
        const QRect page(0, 0, MmToPixels(Dpi().X, PaperWidth()), MmToPixels(Dpi().Y, PaperHeight()));
        source->First();
        while (source->RecordRead(rec.Data(), true)) {
            FPages.emplace_back();
            QPicture& picture = FPages.back();
            picture.setBoundingRect(page);
            {
                // The painter must end before the next emplace_back, which may move the pictures
                // in the vector.
                QPainter painter(&picture);
                PrintBranches(&painter, rpmPreview);
            }
            // The page just drawn is kept when the user aborts. The index moves only after Next
            // has succeeded, so with 3 records it stops at 2.
            if (!Progress() || !source->Next())
                break;
            SetCurrentPageIndex(CurrentPageIndex() + 1);
        }
    } catch (const std::exception& e) {
        LogFailure("Preview", ExceptionText(e));
    }
}

int TcrPreviewReport::PrintedPageCount() const
{
    QPrinter* printer = ReportPrinter();
    if (!printer)
        return 0;
    // A range counts both of its ends: from 2 to 5 gives 5 - 2 + 1 = 4 pages. A selection is the
    // one shown page, as in Print.
    switch (printer->printRange()) {
    case QPrinter::Selection:
    case QPrinter::CurrentPage:
        return 1;
    case QPrinter::PageRange:
        return printer->toPage() - printer->fromPage() + 1;
    default:
        return DataSource() ? DataSource()->GetRecordCount() : 0;
    }
}

bool TcrPreviewReport::Print(const QString& Title)
{
    FLastError.clear();
    const auto end = qScopeGuard([this] { FPreparing = false; });
    QPrinter* printer = ReportPrinter();
    const IidaDataSourcePtr source = DataSource();
    if (!printer || !source || source->GetRecordCount() == 0) {
        // Nothing to print is no failure of the printer.
        LogFailure("Print", printer ? QStringLiteral("Zdroj dat sestavy je prázdný")
                                    : QStringLiteral("Není k dispozici tiskárna"));
        return true;
    }
    // Declared outside the try so that the handler can still ask whether the painter is active.
    QPainter painter;
    try {
        SetCurrentPageIndex(0);
        SetCurrentPageCount(source->GetRecordCount());
        SetCurrentDateTime(Now());
        std::vector<QPicture> pages;
        {
            TRecordBuffer rec(this, source);
            ApplyAnchors();
            // Takes over the printer's resolution before anything is drawn; the scaling at
            // playback below counts on the pages having it.
            UpdatePrinter();
            source->First();
            const QPrinter::PrintRange range = printer->printRange();
            const int from = printer->fromPage();
            const int to = printer->toPage();
            // Every page is drawn before the printer hears of the job: a
            // drawing that fails leaves no half document at the printer,
            // which cannot take back what it was sent.
            while (source->RecordRead(rec.Data(), true)) {
                // The printer counts pages from 1 and the report from 0: a range from 2 to 3 takes
                // the indexes 1 and 2.
                const int number = CurrentPageIndex() + 1;
                bool print = true;
                if (range == QPrinter::Selection || range == QPrinter::CurrentPage)
                    print = CurrentPageIndex() == FPageIndex;
                else if (range == QPrinter::PageRange)
                    print = from <= number && number <= to;
                if (print) {
                    pages.emplace_back();
                    QPainter page(&pages.back());
                    PrintBranches(&page, rpmPrint);
                }
                // Pages outside the range are read and reported to Progress too. An abort ends
                // only the drawing; the pages recorded until then are still printed.
                if (!Progress() || !source->Next())
                    break;
                SetCurrentPageIndex(CurrentPageIndex() + 1);
            }
        }
        // A range that meets no record ends here, before the printer has been given a job.
        if (pages.empty())
            return true;
        printer->setDocName(Title);
        // Made before the painter opens the job and asked to keep the result only after
        // painter.end() has finished the document; a refusal there counts as a failed print.
        TPrintFile file(*printer);
        if (!painter.begin(printer))
            throw Exception(PrintStartFailure(*printer));
        for (size_t i = 0; i < pages.size(); ++i) {
            // The first page is opened by begin, so newPage is called only from the second on.
            if (i > 0 && !printer->newPage())
                throw Exception(QStringLiteral("Tiskárna nepřijala další stránku"));
            // A picture plays back scaled by the printer's resolution over its
            // own; the pages were drawn at the printer's resolution already.
            painter.save();
            // With a picture at 96 dpi and a printer at 600, playback enlarges by 6.25 and this
            // factor of 0.16 cancels it. Save and restore keep the factor from multiplying from
            // page to page.
            painter.scale(double(pages[i].logicalDpiX()) / printer->logicalDpiX(),
                          double(pages[i].logicalDpiY()) / printer->logicalDpiY());
            painter.drawPicture(0, 0, pages[i]);
            painter.restore();
        }
        painter.end();
        QString why;
        if (!file.Keep(&why))
            throw Exception(why);
        return true;
    } catch (const std::exception& e) {
        FLastError = ExceptionText(e);
        LogFailure("Print", FLastError);
        // The printer is given back idle however the print failed, so that
        // the next print can start on it.
        if (painter.isActive()) {
            // Abort comes before end, because end alone would finish the document as if it were
            // complete.
            printer->abort();
            painter.end();
        } else if (printer->printerState() == QPrinter::Active) {
            // The painter is not active here, as begin failed or end has already run, but the
            // printer may still be in a job.
            printer->abort();
        }
        return false;
    }
}

// Index must lie between 0 and PageCount() - 1, as it is not checked. The parameter Dpi hides the
// report's own Dpi(), so the size follows the caller: at 300 dpi a 210 x 297 mm page is about 2480
// x 3508 pixels.
QImage TcrPreviewReport::PageImage(int Index, double Dpi) const
{
    const int w = MmToPixels(Dpi, PaperWidth());
    const int h = MmToPixels(Dpi, PaperHeight());
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor::fromRgba(BackgroundColor()));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    DrawPagePicture(painter, FPages[size_t(Index)], w, h);
    return image;
}

QString TcrPreviewReport::PageFileName(const QString& FileName, int Index, int Count)
{
    if (Count <= 1)
        return FileName;
    const QString ext = QFileInfo(FileName).suffix();
    const QString stem = ext.isEmpty() ? FileName : FileName.left(FileName.size() - ext.size() - 1);
    // The number is padded to the width of Count, so the files sort in page order: page index 4 of
    // 12 under map.png becomes map05.png. A single page keeps the name as given.
    const int digits = int(QString::number(Count).size());
    return stem + QStringLiteral("%1").arg(Index + 1, digits, 10, QLatin1Char('0')) +
           (ext.isEmpty() ? QString() : QLatin1Char('.') + ext);
}

bool TcrPreviewReport::SavePdf(const QString& FileName)
{
    // The paper's own size, the pages as they were drawn: lines and texts
    // of the map stay vectors, only rasters are pictures.
    TPdfPictureWriter pdf(FileName, QPageSize(QSizeF(PaperWidth(), PaperHeight()), QPageSize::Millimeter), FileDpi);
    if (!pdf.Open(FLastError))
        return false;
    for (int i = 0; i < PageCount(); ++i) {
        pdf.AddPage(FPages[size_t(i)]);
        if (!Progress())
            break;
    }
    // Also reached after an abort: the document then holds the pages added so far.
    return pdf.Commit(FLastError);
}

bool TcrPreviewReport::SaveToFile(const QString& FileName, int Quality)
{
    FLastError.clear();
    TImagePictureType type = itUnknown;
    const TMapPictureKind kind = MapPictureKind(FileName, type);
    if (kind == mpkUnknown) {
        FLastError = QStringLiteral("Soubor %1 nemá příponu známého typu obrázku").arg(QFileInfo(FileName).fileName());
        return false;
    }
    if (kind == mpkPdf)
        return SavePdf(FileName);
    for (int i = 0; i < PageCount(); ++i) {
        QString error;
        // One file per page, rendered one at a time. A failure stops at that page and the files
        // written before it stay.
        if (SaveMapPicture(PageImage(i, FileDpi), PageFileName(FileName, i, PageCount()), TJpegQuality(Quality),
                           error) != mpsSaved) {
            FLastError = error;
            return false;
        }
        if (!Progress())
            break;
    }
    return true;
}

void TcrPreviewReport::FirstPage()
{
    FPageIndex = 0;
    update();
}

void TcrPreviewReport::PreviousPage()
{
    if (FPageIndex > 0)
        --FPageIndex;
    update();
}

void TcrPreviewReport::NextPage()
{
    // The page number counts from 1, so on the last page it equals the count and the index stays
    // put.
    if (PageNumber() < PageCount())
        ++FPageIndex;
    update();
}

void TcrPreviewReport::LastPage()
{
    // With no pages the index stays 0 instead of -1, which would turn into a huge value in the
    // cast to size_t.
    FPageIndex = std::max(PageCount() - 1, 0);
    update();
}

void TcrPreviewReport::paintEvent(QPaintEvent* Event)
{
    TcrCustomReport::paintEvent(Event);
    // After a run that found no records FPageIndex can still name an old page, so it is checked
    // against the count before the access.
    if (FPreparing || FPageIndex >= PageCount())
        return;
    const QPicture& page = FPages[size_t(FPageIndex)];
    const QRect from = page.boundingRect();
    // Both sides are divisors in the scale below.
    if (from.width() <= 0 || from.height() <= 0)
        return;
    // The paper's size on the screen times the zoom: 210 mm at 96 dpi is about 794 pixels, at zoom
    // 0.5 about 397.
    const int w = int(std::lround(MmToPixels(ScreenDpiX(), PaperWidth()) * double(Zoom())));
    const int h = int(std::lround(MmToPixels(ScreenDpiY(), PaperHeight()) * double(Zoom())));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(double(w) / from.width(), double(h) / from.height());
    painter.drawPicture(0, 0, page);
}

void TcrPreviewReport::mousePressEvent(QMouseEvent* Event)
{
    FMoving = true;
    FPressPoint = Event->position().toPoint();
}

void TcrPreviewReport::mouseMoveEvent(QMouseEvent* Event)
{
    const QPoint at = Event->position().toPoint();
    if (FMoving) {
        // The differences are the old position minus the new one, so a drag of 10 pixels to the
        // left reports +10. Moving FPressPoint along makes each call report one step, not the
        // whole way since the press.
        if (OnHandMove)
            OnHandMove(this, FPressPoint.x() - at.x(), FPressPoint.y() - at.y());
        FPressPoint = at;
        return;
    }
    const QWidget* parent = parentWidget();
    // The hand is offered once the page comes within 40 pixels of the parent's size: a width of
    // 770 in a parent of 800 gives 810 and already counts as larger.
    const bool larger = parent && (width() + 40 > parent->width() || height() + 40 > parent->height());
    setCursor(larger ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void TcrPreviewReport::mouseReleaseEvent(QMouseEvent*)
{
    FMoving = false;
}

void TcrPreviewReport::wheelEvent(QWheelEvent* Event)
{
    const int delta = Event->angleDelta().y();
    // One event is one zoom step whatever the size of delta; a purely horizontal movement has 0
    // here and does not zoom.
    if (delta != 0 && OnZoom)
        OnZoom(this, delta < 0 ? zdDown : zdUp);
    // Accepted even without a zoom, so the event does not go on to the parent, which might scroll
    // by it.
    Event->accept();
}
