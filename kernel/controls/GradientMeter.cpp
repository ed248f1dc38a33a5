/*
 * Draws a progress meter with a bevelled border, a two-colour gradient bar and an optional text
 * over it. Setters change the state and ask for a repaint through Invalidate; the bevel and colour
 * objects do so through their pointer back to the meter. Every paint rebuilds the whole picture in
 * Render, which works inwards: bevels, background, bar, text. The length of the bar follows the
 * rounded Percent, not the raw value, so a value change that alters neither the percentage nor the
 * text needs no repaint.
 */
#include "kernel/controls/GradientMeter.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

int MulDiv(int A, int B, int C)
{
    if (C == 0)
        return -1;
    const qint64 num = qint64(A) * qint64(B);
    const qint64 den = C;
    const bool negative = (num < 0) != (den < 0);
    const qint64 n = num < 0 ? -num : num;
    const qint64 d = den < 0 ? -den : den;
    const qint64 q = (2 * n + d) / (2 * d);
    return int(negative ? -q : q);
}

// --- TBevelStyle, TGradMeterColors -------------------------------------------

void TBevelStyle::SetBevelInner(TBevelType Value)
{
    FInner = Value;
    if (FOwner)
        FOwner->Invalidate();
}

void TBevelStyle::SetBevelOuter(TBevelType Value)
{
    FOuter = Value;
    if (FOwner)
        FOwner->Invalidate();
}

// Copies the two bevels but not the owner, so each style goes on repainting its own meter.
void TBevelStyle::Assign(const TBevelStyle& Source)
{
    FInner = Source.FInner;
    FOuter = Source.FOuter;
    if (FOwner)
        FOwner->Invalidate();
}

// The defaults stand in the order of TIndex, because SetColor uses the index directly as the array
// position.
TGradMeterColors::TGradMeterColors(TGradientMeter* Owner)
    : FOwner(Owner), FColors{RGB(54, 95, 169), RGB(0, 0, 128), RGB(0, 0, 128), RGB(239, 233, 224), clBtnFace}
{
}

void TGradMeterColors::SetColor(TIndex Index, TColor Value)
{
    FColors[Index] = Value;
    if (FOwner)
        FOwner->Invalidate();
}

void TGradMeterColors::Assign(const TGradMeterColors& Source)
{
    std::copy(std::begin(Source.FColors), std::end(Source.FColors), std::begin(FColors));
    if (FOwner)
        FOwner->Invalidate();
}

// --- TGradientMeter ----------------------------------------------------------

TGradientMeter::TGradientMeter(QWidget* Parent) : QWidget(Parent), FBevelStyle(this), FColors(this)
{
    // Qt then does not erase the widget before a paint, so Render has to deliver a picture that
    // covers all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(120, 20);
    DisplayDepth = [this] { return depth(); };
}

// The counter counts requests, not paints: update() may merge several of them into one paint
// event.
void TGradientMeter::Invalidate()
{
    ++FRepaintRequests;
    update();
}

void TGradientMeter::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        Invalidate();
}

// A minimum at or above the maximum is ignored, so the range never becomes empty here. To move
// 0..100 up to 200..300, set the maximum first; SetMinValue(200) would be dropped while the
// maximum is still 100.
void TGradientMeter::SetMinValue(int Value)
{
    if (Value == FMinValue || Value >= FMaxValue)
        return;
    FMinValue = Value;
    if (FCurValue < FMinValue)
        FCurValue = FMinValue;
    Invalidate();
}

void TGradientMeter::SetMaxValue(int Value)
{
    if (Value == FMaxValue || Value <= FMinValue)
        return;
    FMaxValue = Value;
    if (FCurValue > FMaxValue)
        FCurValue = FMaxValue;
    Invalidate();
}

// Rounded, so the ends are reached early: in a range of 0..1000 the value 995 already gives 100.
int TGradientMeter::Percent() const { return MulDiv(100, FCurValue - FMinValue, FMaxValue - FMinValue); }

// The value is rounded to a whole number, so Percent may read back differently: in 0..3, setting
// 50 stores 2, which reads as 67.
void TGradientMeter::SetPercent(int Value)
{
    if (Value > 100 || Value < 0 || Value == Percent())
        return;
    FCurValue = FMinValue + MulDiv(Value, FMaxValue - FMinValue, 100);
    Invalidate();
}

void TGradientMeter::storeValue(int Value)
{
    // Both must be taken before the value changes, as they are what the new state is compared
    // with. In 0..1000 a step from 500 to 501 stays at 50 %, so it repaints only when the value
    // itself is shown.
    const int oldPercent = Percent();
    const QString oldText = DisplayText();
    FCurValue = std::clamp(Value, FMinValue, FMaxValue);
    // The shown number must follow the value even where the bar does not move.
    if (Percent() != oldPercent || DisplayText() != oldText)
        Invalidate();
}

void TGradientMeter::SetValue(int Value) { storeValue(Value); }

void TGradientMeter::AddProgress(int Increment)
{
    // Added in 64 bits and clamped before narrowing, so a large increment ends at a bound instead
    // of wrapping round.
    const qint64 sum = qint64(FCurValue) + Increment;
    storeValue(int(std::clamp<qint64>(sum, FMinValue, FMaxValue)));
}

void TGradientMeter::SetOptionText(TOptionText Value)
{
    if (FOptionText == Value)
        return;
    FOptionText = Value;
    Invalidate();
}

void TGradientMeter::SetCaption(const QString& Value)
{
    if (FCaption == Value)
        return;
    FCaption = Value;
    Invalidate();
}

void TGradientMeter::SetBorderOffset(int Value)
{
    if (FBrdOffset == Value)
        return;
    FBrdOffset = Value;
    Invalidate();
}

void TGradientMeter::SetGradientOrientation(TGradientOrientation Value)
{
    if (FGradOrient == Value)
        return;
    FGradOrient = Value;
    Invalidate();
}

QString TGradientMeter::DisplayText() const
{
    switch (FOptionText) {
    case otNone:
        return QString();
    case otCaption:
        return FCaption;
    case otPercent:
        return QString::number(Percent()) + QLatin1Char('%');
    case otValue:
        return QString::number(FCurValue);
    }
    return QString();
}

namespace {

// Must equal the number of frames drawBevel draws for the same type, since BarRect insets by this
// width while Render relies on the rectangle drawBevel has shrunk.
int bevelWidth(TBevelType Type)
{
    switch (Type) {
    case btNone:
        return 0;
    case btNormal:
    case btLowered:
    case btRaised:
        return 1;
    case btFrameLowered:
    case btFrameRaised:
        return 2;
    }
    return 0;
}

// One 1-pixel 3-D frame along the edge of R (exclusive right and bottom):
// the top row and left column in Top, the bottom row and right column in
// Bottom, which also takes the two corners where the colours meet. R shrinks
// by one on every side.
void frame3D(QImage& Image, QRect& R, TColor Top, TColor Bottom)
{
    // The exclusive edges come from the width and height because QRect::right() and bottom() name
    // the last pixel inside.
    const int l = R.left(), t = R.top(), r = l + R.width(), b = t + R.height();
    if (r <= l || b <= t)
        return;
    const QRgb top = TColorToQColor(Top).rgb();
    const QRgb bottom = TColorToQColor(Bottom).rgb();
    auto put = [&](int x, int y, QRgb c) {
        if (x >= 0 && y >= 0 && x < Image.width() && y < Image.height())
            Image.setPixel(x, y, c);
    };
    for (int x = l; x <= r - 2; ++x)
        put(x, t, top);
    for (int y = t; y <= b - 2; ++y)
        put(l, y, top);
    for (int x = l; x <= r - 1; ++x)
        put(x, b - 1, bottom);
    for (int y = t; y <= b - 1; ++y)
        put(r - 1, y, bottom);
    R.adjust(1, 1, -1, -1);
}

void drawBevel(QImage& Image, QRect& R, TBevelType Type)
{
    const TColor gray = RGB(128, 128, 128);
    switch (Type) {
    case btNone:
        break;
    case btNormal:
        frame3D(Image, R, clBlack, clBlack);
        break;
    case btLowered:
        frame3D(Image, R, gray, clWhite);
        break;
    case btRaised:
        frame3D(Image, R, clWhite, gray);
        break;
    case btFrameLowered:
        frame3D(Image, R, gray, clWhite);
        frame3D(Image, R, clWhite, gray);
        break;
    case btFrameRaised:
        frame3D(Image, R, clWhite, gray);
        frame3D(Image, R, gray, clWhite);
        break;
    }
}

} // namespace

// Render fills everything inside the bevels with the background, so the border offset shows as a
// strip of it around the bar. With a one-pixel outer bevel, no inner one and an offset of 1, a 120
// x 20 meter has a bar area of 116 x 16. Sizes stop at 0 for a meter too small for its border.
QRect TGradientMeter::BarRect() const
{
    const int inset = bevelWidth(FBevelStyle.BevelOuter()) + bevelWidth(FBevelStyle.BevelInner()) + FBrdOffset;
    const QRect r = rect().adjusted(inset, inset, -inset, -inset);
    return QRect(r.topLeft(), QSize(std::max(0, r.width()), std::max(0, r.height())));
}

int TGradientMeter::StepCount() const
{
    const QRect b = BarRect();
    return std::min(FGradOrient == goVertical ? b.height() : b.width(), 64);
}

// Displays of 18 bits or fewer get one flat colour; without a DisplayDepth function, 32 bits are
// assumed.
bool TGradientMeter::LowColor() const { return (DisplayDepth ? DisplayDepth() : 32) < 19; }

std::vector<TColor> TGradientMeter::GradientSteps() const
{
    const int n = StepCount();
    std::vector<TColor> steps(size_t(std::max(0, n)));
    if (n <= 0)
        return steps;
    if (LowColor()) {
        std::fill(steps.begin(), steps.end(), ColorToRGB(FColors.SimpleColor()));
        return steps;
    }
    // The stored values are taken as they are: a system colour's index byte
    // counts as red, as in the meter's settings of old.
    const TColor from = FColors.Color1();
    const TColor to = FColors.Color2();
    for (int channel = 0; channel < 3; ++channel) {
        const int start = int((from >> (8 * channel)) & 0xFF);
        const int end = int((to >> (8 * channel)) & 0xFF);
        // Divided by n, not n - 1, so the last step stops short of the end colour: from 0 to 128
        // in 64 steps, each adds 2 and the last is 126.
        const double step = double(end - start) / n;
        for (int i = 0; i < n; ++i) {
            // nearbyint rounds halves to even in the default rounding mode.
            const int v = (start + int(std::nearbyint(i * step))) & 0xFF;
            steps[size_t(i)] |= TColor(v) << (8 * channel);
        }
    }
    return steps;
}

QImage TGradientMeter::Render() const
{
    // At least 1 x 1, as a QImage without area is null and cannot be painted on.
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Window));
    QRect r = rect();
    drawBevel(image, r, FBevelStyle.BevelOuter());
    drawBevel(image, r, FBevelStyle.BevelInner());
    const bool low = LowColor();
    const QColor back = TColorToQColor(low ? FColors.SimpleBack() : FColors.BackColor());
    {
        QPainter p(&image);
        if (r.width() > 0 && r.height() > 0)
            p.fillRect(r, back);
    }
    const QRect b = BarRect();
    const std::vector<TColor> steps = GradientSteps();
    const int n = int(steps.size());
    // The first n - 1 steps are stretched over the filled part; fewer than
    // two steps leave nothing to stretch.
    if (n >= 2 && b.width() > 0 && b.height() > 0) {
        // The empty part is rounded and the bar takes the rest, so a half pixel goes to the empty
        // part: at 50 % of 5 pixels, cut is 3 and filled 2.
        const int cut = MulDiv(b.width(), 100 - Percent(), 100);
        const int filled = b.width() - cut;
        const int left = FDirectionDrift == ddLeftToRight ? b.left() : b.left() + cut;
        std::vector<QRgb> colours;
        colours.reserve(steps.size());
        for (TColor c : steps)
            colours.push_back(TColorToQColor(c).rgb());
        // A horizontal gradient is squeezed into the filled part, whereas a vertical one always
        // runs over the full height and the percentage only narrows it.
        const int span = FGradOrient == goVertical ? b.height() : filled;
        for (int y = 0; y < b.height(); ++y) {
            for (int x = 0; x < filled; ++x) {
                const int along = FGradOrient == goVertical ? y : x;
                // As along stays below span, the index is at most n - 2. With 64 steps over 58
                // pixels, the last pixel takes 57 * 63 / 58 = 61.
                const int source = int(qint64(along) * (n - 1) / std::max(1, span));
                image.setPixel(left + x, b.top() + y, colours[size_t(source)]);
            }
        }
    }
    const QString text = DisplayText();
    if (FOptionText != otNone && !text.isEmpty()) {
        QImage mask(image.size(), QImage::Format_RGB32);
        mask.fill(Qt::black);
        QFont f = font();
        // Whole white pixels only: the combined text is the exact inverse.
        f.setStyleStrategy(QFont::NoAntialias);
        const QFontMetrics fm(f);
        const int tw = fm.horizontalAdvance(text);
        const int th = fm.height();
        // An odd spare pixel goes to the left: 85 free pixels leave 43 before the text.
        const int x = (width() - tw + 1) / 2;
        const int y = (height() + 1 - th) / 2;
        {
            QPainter p(&mask);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(x, y + fm.ascent(), text);
        }
        QPainter p(&image);
        // XOR with black keeps a pixel and with white inverts it, so the text contrasts with bar
        // and background alike where it crosses from one to the other: (54, 95, 169) becomes (201,
        // 160, 86).
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.drawImage(0, 0, mask);
    }
    return image;
}

void TGradientMeter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, Render());
}
