#pragma once
// TcrPreviewReport: a report template filled with the records of a data
// source, one page per record. Preview lays the pages out as pictures at the
// printer's resolution and shows one of them scaled by the zoom; Print lays
// them out again on the report printer (all, the shown page or a range);
// SaveToFile writes the laid-out pages at 300 dpi to a PDF document, to
// picture files or to metafiles. Map content reaches the pages through the
// drawing areas' OnComponentDraw. Main thread only.
#include "kernel/print/CustomReport.h"

#include <QPicture>
#include <functional>
#include <vector>

enum TZoomDirection { zdDown, zdUp };

class TcrPreviewReport : public TcrCustomReport
{
public:
    explicit TcrPreviewReport(QWidget* Parent = nullptr);
    ~TcrPreviewReport() override;

    // The resolution of the pages written by SaveToFile.
    static constexpr int FileDpi = 300;

    // Lays out a page per record; a failure (an empty data source too) is
    // logged and leaves the pages made until then.
    void Preview();
    // Prints the pages that the report printer's print range names under the
    // job title Title. False when drawing failed: the job is then aborted,
    // so no half document reaches the printer, and LastError says why.
    bool Print(const QString& Title);
    // Writes the pages of the last Preview by the extension of FileName;
    // JPEG pictures at Quality. False with LastError when the extension names
    // no known picture type (nothing is written) or a file cannot be written.
    bool SaveToFile(const QString& FileName, int Quality);
    // The file of page Index (from 0) of Count pages saved under FileName.
    static QString PageFileName(const QString& FileName, int Index, int Count);

    void FirstPage();
    void PreviousPage();
    void NextPage();
    void LastPage();
    int PageIndex() const { return FPageIndex; }
    int PageNumber() const { return FPageIndex + 1; }
    int PageCount() const { return int(FPages.size()); }
    const QPicture& Page(int Index) const { return FPages[size_t(Index)]; }
    // How many pages the report printer's print range prints.
    int PrintedPageCount() const;
    QString LastError() const { return FLastError; }

    bool CanShow() const override { return !FPreparing; }
    // The base's printer data, then the printer's resolution for the layout.
    void UpdatePrinter() override;
    // Fits the first branch and its anchored components to the printer's paper.
    void ApplyAnchors();
    // The page Index drawn on a fresh image of the page at Dpi.
    QImage PageImage(int Index, double Dpi) const;

    // Called after every page; setting Aborted stops after that page.
    std::function<void(TcrPreviewReport* Report, bool& Aborted)> UpdateProgress;
    std::function<void(TcrPreviewReport* Report, TZoomDirection Direction)> OnZoom;
    // The hand tool moved the page by dx, dy pixels.
    std::function<void(TcrPreviewReport* Report, int dx, int dy)> OnHandMove;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;

private:
    // The record buffer of the data source for one run.
    class TRecordBuffer;
    bool Progress();
    bool SavePdf(const QString& FileName);

    std::vector<QPicture> FPages;
    int FPageIndex = 0;
    bool FPreparing = true;
    bool FMoving = false;
    QPoint FPressPoint;
    QString FLastError;
};
