#pragma once
// TfrCanvasView: the drawing area of database reports, a rectangle in a
// report branch that the application paints itself (the map of the current
// record, for instance). On the design surface it shows the identifier of its
// area; on a page it hands the painter, its rectangle, its identifier and a
// copy of the current record to the program-wide draw callback. The two
// callbacks are kept for the whole program until the next report run sets
// them again. Main thread only.
#include "kernel/base/FastReportIntf.h"
#include "kernel/print/ReportComponents.h"

#include <QColor>
#include <QRect>
#include <memory>
#include <vector>

class TfrCanvasView : public TrCanvas
{
public:
    explicit TfrCanvasView(TrCustomBranch* Owner);
    ~TfrCanvasView() override;

    // A new area's side in report units (pixels at 96 dots per inch).
    static constexpr int DefaultSize = 150;
    static QString GetDescription() { return QStringLiteral("Kreslící plocha"); }

    static void SetCallbacks(const TfrGetCanvasNamesEvent& GetCanvasNames, const TfrCanvasDrawEvent& CanvasDraw);
    static const TfrGetCanvasNamesEvent& GetCanvasNamesCallback();
    static const TfrCanvasDrawEvent& CanvasDrawCallback();

    void Draw(QPainter& Painter, TrPrintMode Mode) override;

    // The size of the last drawn rectangle in device pixels.
    QSize GetDrawSize() const { return FDrawSize; }
    // What the last design drawing showed: text, colour, font size in points
    // and the text's box in device pixels.
    QString LastText() const { return FLastText; }
    QColor LastTextColor() const { return FLastColor; }
    int LastFontSize() const { return FLastFontSize; }
    QRect LastTextRect() const { return FLastTextRect; }

private:
    void DrawDesign(QPainter& Painter, const QRect& Rect);
    void DrawContent(QPainter& Painter, const QRect& Rect);
    // Copies the report's current record; empty without one.
    void FetchRecord();
    void FreeRecord();

    QSize FDrawSize;
    QString FLastText;
    QColor FLastColor;
    int FLastFontSize = 0;
    QRect FLastTextRect;
    std::vector<char> FRecord;
    std::shared_ptr<IidaDataSource> FRecordSource;
};
