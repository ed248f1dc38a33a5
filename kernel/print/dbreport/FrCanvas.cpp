/*
 * Draws a canvas component of a report: in the wizard its name as a placeholder, otherwise
 * whatever the program's callback paints. The callbacks are shared by all views, so SetCallbacks
 * has to run before the report is drawn. For the callback, the view makes its own copy of the
 * current record, which it keeps until the next fetch or its destruction.
 */
#include "kernel/print/dbreport/FrCanvas.h"

#include "kernel/ida/IdaIntf.h"
#include "kernel/print/CustomReport.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScopeGuard>
#include <cmath>

namespace {

// A function-local static is created at first use, so the callback exists however early it is
// asked for. Returning a reference lets SetCallbacks replace it for every view at once.
TfrGetCanvasNamesEvent& namesCallback()
{
    static TfrGetCanvasNamesEvent callback;
    return callback;
}

TfrCanvasDrawEvent& drawCallback()
{
    static TfrCanvasDrawEvent callback;
    return callback;
}

const QColor cNamedColor(0xE0, 0xA9, 0x30);
const QColor cUnnamedColor(0xF4, 0xE1, 0xBB);
constexpr int cSmallestSize = 9;

} // namespace

TfrCanvasView::TfrCanvasView(TrCustomBranch* Owner) : TrCanvas(Owner)
{
    // DefaultSize counts pixels at 96 per inch: 96 of them would give 25.4 mm.
    const double mm = DefaultSize * 25.4 / 96;
    ApplyMm(pkWidth, mm);
    ApplyMm(pkHeight, mm);
}

TfrCanvasView::~TfrCanvasView()
{
    FreeRecord();
}

void TfrCanvasView::SetCallbacks(const TfrGetCanvasNamesEvent& GetCanvasNames, const TfrCanvasDrawEvent& CanvasDraw)
{
    namesCallback() = GetCanvasNames;
    drawCallback() = CanvasDraw;
}

const TfrGetCanvasNamesEvent& TfrCanvasView::GetCanvasNamesCallback()
{
    return namesCallback();
}

const TfrCanvasDrawEvent& TfrCanvasView::CanvasDrawCallback()
{
    return drawCallback();
}

void TfrCanvasView::Draw(QPainter& Painter, TrPrintMode Mode)
{
    // A height stored negative (drawn upwards) counts as its size.
    if (MmData().Height < 0)
        ApplyMm(pkHeight, -double(MmData().Height));
    // The scale below divides by both values.
    if (Dpi().X <= 0 || Dpi().Y <= 0)
        return;
    const QRect rect(0, 0, width(), height());
    FDrawSize = rect.size();
    {
        // Device pixels from the area's top-left corner.
        Painter.save();
        const auto restore = qScopeGuard([&Painter] { Painter.restore(); });
        // The painter's units are points, 72 to the inch. At 144 dpi the scale is 0.5, so one unit
        // becomes one device pixel.
        Painter.scale(72 / Dpi().X, 72 / Dpi().Y);
        if (Mode == rpmWizard)
            DrawDesign(Painter, rect);
        else
            DrawContent(Painter, rect);
    }
    // Runs after the guard has restored the painter, so the base class draws in the caller's
    // units.
    TrCustomComponent::Draw(Painter, Mode);
}

void TfrCanvasView::DrawDesign(QPainter& Painter, const QRect& Rect)
{
    const bool named = !CanvasName().isEmpty();
    FLastText = named ? CanvasName() : QStringLiteral("None");
    FLastColor = named ? cNamedColor : cUnnamedColor;
    const double zoom = Owner() && Owner()->Report() ? double(Owner()->Report()->Zoom()) : 1.0;
    // 48 points at zoom 1, 24 at zoom 0.5.
    int size = RoundEven(48 * zoom);
    const auto fontOf = [this, &Painter](int Points) {
        // Points on the page are Dpi / 72 device pixels each.
        return MakeFont(QStringLiteral("Calibri"), Points * Dpi().Y / 72, {}, Painter);
    };
    QFont font = fontOf(size);
    QSize text;
    const auto measure = [&] {
        const QRectF box = QFontMetricsF(font, Painter.device()).boundingRect(FLastText);
        text = QSize(int(std::ceil(box.width())), int(std::ceil(box.height())));
    };
    measure();
    // From the zoom's size down by one point while the text does not fit;
    // nine points is the last size tried. A start below nine is kept.
    while (size > cSmallestSize && (text.width() > Rect.width() || text.height() > Rect.height())) {
        --size;
        font = fontOf(size);
        measure();
    }
    FLastFontSize = size;
    // Centres the text in whole pixels: a width of 101 and a text of 40 give 101 - 50 - 20 = 31.
    // Text still too wide at the last size runs over the edges, as drawText is told not to clip.
    const int x = Rect.right() + 1 - Rect.width() / 2 - text.width() / 2;
    const int y = Rect.bottom() + 1 - Rect.height() / 2 - text.height() / 2;
    FLastTextRect = QRect(QPoint(x, y), text);
    Painter.setBrush(Qt::NoBrush);
    Painter.setFont(font);
    Painter.setPen(FLastColor);
    Painter.drawText(FLastTextRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, FLastText);
}

void TfrCanvasView::DrawContent(QPainter& Painter, const QRect& Rect)
{
    const TfrCanvasDrawEvent& draw = drawCallback();
    if (!draw)
        return;
    FetchRecord();
    Painter.save();
    const auto restore = qScopeGuard([&Painter] { Painter.restore(); });
    Painter.setClipRect(Rect, Qt::IntersectClip);
    // The callback gets a null pointer and size 0 when there is no record. The pointer is valid
    // only until the next fetch, so the callback must not keep it.
    draw(Painter, QRectF(Rect), CanvasName(), FRecord.empty() ? nullptr : FRecord.data(), int(FRecord.size()));
}

void TfrCanvasView::FetchRecord()
{
    FreeRecord();
    TcrCustomReport* report = Owner() ? Owner()->Report() : nullptr;
    if (!report || !report->DataSource() || !report->CurrentRecord())
        return;
    FRecordSource = report->DataSource();
    // At least one byte, so that an empty FRecord always means that there is no record.
    FRecord.assign(size_t(std::max(FRecordSource->GetRecordSize(), 1)), 0);
    FRecordSource->RecordNull(FRecord.data());
    FRecordSource->RecordCopy(report->CurrentRecord(), FRecord.data(), true);
}

// RecordNull must see the buffer before it is cleared, and through the source that filled it,
// which is why FRecordSource is kept. A second call finds both empty and does nothing.
void TfrCanvasView::FreeRecord()
{
    if (!FRecord.empty() && FRecordSource)
        FRecordSource->RecordNull(FRecord.data());
    FRecord.clear();
    FRecordSource.reset();
}
