/*
 * Paints a captioned group panel and a separator line, and adapts a Qt slider into a track bar.
 * The panel and the separator each build their whole picture in Render, and paintEvent only copies
 * it, so the same image can be had without a screen. Both draw with the one colour from
 * CrPanelFrameColor. The track bar leaves the painting to QSlider: it passes its thumb length
 * through a style object of its own and maps its two tick settings to one Qt tick position.
 */
#include "kernel/controls/CrPanel.h"

#include <QEvent>
#include <algorithm>
#include <QFontMetrics>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

TColor CrPanelFrameColor() { return GetEditStateFrameColor(false, false, true, true, false, false); }

// --- TcrPanel ----------------------------------------------------------------

TcrPanel::TcrPanel(QWidget* Parent) : QWidget(Parent)
{
    // Render fills every pixel of the panel, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FCaptionFont = font();
    FCaptionFont.setBold(true);
    resize(185, 41);
}

void TcrPanel::SetCaption(const QString& Value)
{
    if (FCaption == Value)
        return;
    FCaption = Value;
    update();
}

void TcrPanel::SetCaptionFont(const QFont& Value)
{
    FCaptionFont = Value;
    // From here on changeEvent no longer replaces the caption font when the panel's font changes.
    FOwnCaptionFont = true;
    update();
}

void TcrPanel::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Until a caption font is given, it follows the panel's font in bold.
    if (e->type() == QEvent::FontChange && !FOwnCaptionFont) {
        FCaptionFont = font();
        FCaptionFont.setBold(true);
    }
    if (e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange)
        update();
}

QString TcrPanel::ShownCaption() const
{
    if (FCaption.isEmpty())
        return QString();
    const QFontMetrics fm(FCaptionFont);
    // The 20 pixels are the 10 left free on either side of the caption; the blanks count towards
    // the width and keep the frame line off the letters.
    return fm.elidedText(QLatin1Char(' ') + FCaption + QLatin1Char(' '), Qt::ElideRight, std::max(0, width() - 20));
}

QImage TcrPanel::Render() const
{
    // At least 1 x 1, because a QImage without area is null and cannot be painted on.
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    const QColor panel = palette().color(QPalette::Window);
    image.fill(panel);
    QPainter p(&image);
    const QFontMetrics fm(FCaptionFont);
    const int textHeight = fm.height();
    QRect frame = rect();
    if (!FCaption.isEmpty())
        frame.setTop(frame.top() + textHeight / 2 - 1);
    p.setPen(TColorToQColor(CrPanelFrameColor()));
    p.setBrush(Qt::NoBrush);
    if (frame.width() > 0 && frame.height() > 0)
        p.drawRect(frame.adjusted(0, 0, -1, -1));
    if (!FCaption.isEmpty()) {
        const QRect r(10, -1, std::max(0, width() - 20), textHeight);
        const QString text = ShownCaption();
        p.setFont(FCaptionFont);
        // Wipes the frame line behind the caption, so it must come after the frame and before the
        // text.
        p.fillRect(QRect(r.topLeft(), QSize(std::min(r.width(), fm.horizontalAdvance(text)), textHeight)), panel);
        p.setPen(palette().color(QPalette::WindowText));
        p.setClipRect(r);
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    return image;
}

void TcrPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, Render());
}

// --- TcrSeparator ------------------------------------------------------------

TcrSeparator::TcrSeparator(QWidget* Parent) : QWidget(Parent) { resize(50, 9); }

QImage TcrSeparator::Render() const
{
    // Transparent apart from the line, so that the parent's background shows through.
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(TColorToQColor(CrPanelFrameColor()));
    const int y = height() / 2;
    p.drawLine(0, y, width() - 1, y);
    return image;
}

void TcrSeparator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, Render());
}

// --- TcrCustomTrackBar -------------------------------------------------------

namespace {

// The thumb's length is the slider's length in Qt's terms.
class TThumbStyle : public QProxyStyle
{
public:
    explicit TThumbStyle(int Length) : FLength(Length) {}
    int pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const override
    {
        if (Metric == PM_SliderLength)
            return FLength;
        return QProxyStyle::pixelMetric(Metric, Option, Widget);
    }
    int FLength;
};

} // namespace

TcrCustomTrackBar::TcrCustomTrackBar(QWidget* Parent) : QSlider(Qt::Horizontal, Parent)
{
    setStyle(new TThumbStyle(FThumbLength));
    resize(width(), 15);
    applyTicks();
}

TcrCustomTrackBar::~TcrCustomTrackBar()
{
    // A widget does not own the style set on it, so it is deleted here, after the slider has let
    // go of it.
    QStyle* own = style();
    setStyle(nullptr);
    delete own;
}

void TcrCustomTrackBar::SetThumbLength(int Value)
{
    FThumbLength = std::max(1, Value);
    // The cast relies on the style set in the constructor still being in place.
    static_cast<TThumbStyle*>(style())->FLength = FThumbLength;
    update();
}

void TcrCustomTrackBar::SetTickMarks(TTickMark Value)
{
    FTickMarks = Value;
    applyTicks();
}

void TcrCustomTrackBar::SetTickStyle(TTickStyle Value)
{
    FTickStyle = Value;
    applyTicks();
}

void TcrCustomTrackBar::applyTicks()
{
    // tsNone hides the ticks but keeps FTickMarks for later; tsAuto and tsManual give the same
    // result.
    if (FTickStyle == tsNone) {
        setTickPosition(QSlider::NoTicks);
        return;
    }
    switch (FTickMarks) {
    case tmBottomRight:
        setTickPosition(QSlider::TicksBelow);
        break;
    case tmTopLeft:
        setTickPosition(QSlider::TicksAbove);
        break;
    case tmBoth:
        setTickPosition(QSlider::TicksBothSides);
        break;
    }
}
