#include "kernel/display/HairlineStroke.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <climits>
#include <cstdlib>
#include <utility>

namespace {

// The direction in which a segment's pixels were set.
enum TStep : uint8_t {
    stNone = 0,
    stDown = 1,
    stUp = 2,
    stRight = 4,
    stLeft = 8,
};
constexpr uint8_t VerticalSteps = stDown | stUp;
constexpr uint8_t HorizontalSteps = stRight | stLeft;

constexpr int NoPixel = INT_MIN;
// A slope below a quarter (16.16) counts as along an axis.
constexpr int64_t AxisSlope = int64_t(1) << 14;

struct TPixel
{
    int X = NoPixel;
    int Y = NoPixel;
    bool operator==(const TPixel&) const = default;
};

// 16.16 quotient of two 26.6 lengths.
int64_t Slope(int Num, int Den)
{
    return int64_t(Num) * 65536 / Den;
}

class TWalker
{
public:
    TWalker(QImage& Image, uint32_t Color)
        : FBits(reinterpret_cast<uint32_t*>(Image.bits())), FStride(Image.bytesPerLine() / 4), FWidth(Image.width()),
          FHeight(Image.height()), FXMax(Image.width() + 1), FYMax(Image.height() + 1), FColor(Color)
    {
    }

    // Sets the pixels of one segment; false when it set none and was too
    // short to move the polyline on.
    bool Segment(double X1, double Y1, double X2, double Y2);

private:
    void Put(int X, int Y) const
    {
        if (unsigned(X) < unsigned(FWidth) && unsigned(Y) < unsigned(FHeight))
            FBits[qsizetype(Y) * FStride + X] = FColor;
    }
    // Cuts the segment to a pixel beyond the picture on every side; true
    // when nothing of it is left. A cut end forgets the last pixel.
    bool Clip(double& X1, double& Y1, double& X2, double& Y2);
    // The walk along the major axis M (minor axis N) of a segment in 26.6.
    // Forward and Back are the directions of increasing and decreasing M;
    // Plot sets the pixel (m, n).
    template <typename TPlot>
    bool Walk(int M1, int N1, int M2, int N2, uint8_t Forward, uint8_t Back, uint8_t Axis, TPixel& Last,
              const TPlot& Plot, bool Vertical);

    uint32_t* FBits;
    qsizetype FStride;
    int FWidth, FHeight;
    static constexpr double FXMin = -1, FYMin = -1;
    double FXMax, FYMax;
    uint32_t FColor;
    TPixel FLast;
    uint8_t FLastStep = stNone;
    bool FLastAlongAxis = false;
};

bool TWalker::Clip(double& X1, double& Y1, double& X2, double& Y2)
{
    const auto cutStart = [](double& A1, double& B1, double A2, double B2, double Min, double Max) {
        if (A1 < Min) {
            if (A2 <= Min)
                return true;
            B1 += (B2 - B1) / (A2 - A1) * (Min - A1);
            A1 = Min;
        } else if (A1 > Max) {
            if (A2 >= Max)
                return true;
            B1 += (B2 - B1) / (A2 - A1) * (Max - A1);
            A1 = Max;
        }
        return false;
    };
    const auto cutEnd = [this](double A1, double B1, double& A2, double& B2, double Min, double Max) {
        if (A2 < Min) {
            FLast = TPixel();
            B2 += (B2 - B1) / (A2 - A1) * (Min - A2);
            A2 = Min;
        } else if (A2 > Max) {
            FLast = TPixel();
            B2 += (B2 - B1) / (A2 - A1) * (Max - A2);
            A2 = Max;
        }
    };
    if (cutStart(X1, Y1, X2, Y2, FXMin, FXMax)) {
        FLast = TPixel();
        return true;
    }
    cutEnd(X1, Y1, X2, Y2, FXMin, FXMax);
    if (cutStart(Y1, X1, Y2, X2, FYMin, FYMax)) {
        FLast = TPixel();
        return true;
    }
    cutEnd(Y1, X1, Y2, X2, FYMin, FYMax);
    return false;
}

template <typename TPlot>
bool TWalker::Walk(int M1, int N1, int M2, int N2, uint8_t Forward, uint8_t Back, uint8_t Axis, TPixel& Last,
                   const TPlot& Plot, bool Vertical)
{
    uint8_t step = Forward;
    bool reversed = false;
    if (M1 > M2) {
        std::swap(M1, M2);
        std::swap(N1, N2);
        step = Back;
        reversed = true;
    }
    const int64_t inc = Slope(N2 - N1, M2 - M1);
    int64_t n = int64_t(N1) * 1024;
    // Turning back along the same axis: the end where the turn lies
    // reaches half a pixel further.
    if ((FLastStep ^ Axis) == step) {
        if (reversed) {
            M2 += 32;
        } else {
            M1 -= 32;
            n -= inc >> 1;
        }
    }
    int m = (M1 + 32) >> 6;
    int mEnd = (M2 + 32) >> 6;
    if (m == mEnd)
        return false;
    const int round = inc > 0 ? 32 : 0;
    n += (int64_t(m) * 64 + round - M1) * inc >> 6;

    const auto pixel = [Vertical](int64_t Major, int64_t Minor) {
        return Vertical ? TPixel{int(Minor), int(Major)} : TPixel{int(Major), int(Minor)};
    };
    TPixel first = pixel(m, n >> 16);
    Last = pixel(mEnd - 1, (n + (mEnd - m - 1) * inc) >> 16);
    if (reversed)
        std::swap(first, Last);
    const bool alongAxis = std::abs(inc) < AxisSlope;
    if (FLast.X != NoPixel) {
        if (first == FLast) {
            // The segment before set this pixel already.
            if (reversed) {
                --mEnd;
            } else {
                ++m;
                n += inc;
            }
        } else if (FLastStep != step &&
                   ((alongAxis && FLastAlongAxis && FLast.X != first.X && FLast.Y != first.Y) ||
                    std::abs(FLast.X - first.X) > 1 || std::abs(FLast.Y - first.Y) > 1)) {
            // A gap at the corner: one pixel more closes it.
            if (reversed) {
                ++mEnd;
            } else {
                --m;
                n -= inc;
            }
        }
    }
    FLastStep = step;
    FLastAlongAxis = alongAxis;
    do {
        Plot(m, int(n >> 16));
        n += inc;
    } while (++m < mEnd);
    return true;
}

bool TWalker::Segment(double X1, double Y1, double X2, double Y2)
{
    bool moved = std::abs(X2 - X1) + std::abs(Y2 - Y1) >= 1.0;
    if (Clip(X1, Y1, X2, Y2))
        return true;
    const int x1 = int(X1 * 64), y1 = int(Y1 * 64), x2 = int(X2 * 64), y2 = int(Y2 * 64);
    TPixel last = FLast;
    if (std::abs(x2 - x1) < std::abs(y2 - y1)) {
        if (Walk(y1, x1, y2, x2, stDown, stUp, VerticalSteps, last, [this](int Y, int X) { Put(X, Y); }, true))
            moved = true;
    } else {
        if (x1 == x2)
            return true;
        if (Walk(x1, y1, x2, y2, stRight, stLeft, HorizontalSteps, last, [this](int X, int Y) { Put(X, Y); },
                 false))
            moved = true;
    }
    FLast = last;
    return moved;
}

} // namespace

bool HairlineServes(const QImage& Image, const QPainter& Painter, const QPen& Pen)
{
    const QImage::Format format = Image.format();
    return (format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied) &&
           Painter.isActive() && Painter.paintEngine() && Painter.paintEngine()->type() == QPaintEngine::Raster &&
           !Painter.hasClipping() && Painter.worldTransform().isIdentity() &&
           !Painter.testRenderHint(QPainter::Antialiasing) &&
           Painter.compositionMode() == QPainter::CompositionMode_SourceOver && Pen.style() == Qt::SolidLine &&
           Pen.capStyle() == Qt::FlatCap && Pen.widthF() <= 1;
}

bool HairlineOpen(const QPoint* Points, int Count)
{
    return Count >= 2 && Points[0] != Points[Count - 1];
}

void HairlinePolyline(QImage& Image, const QPoint* Points, int Count, uint32_t Color)
{
    if (!HairlineOpen(Points, Count))
        return;
    TWalker walker(Image, Color);
    QPoint from = Points[0];
    for (int i = 1; i < Count; ++i) {
        const QPoint to = Points[i];
        // A segment too short to set a pixel leaves the next one starting
        // where it started, except at the ends of the polyline.
        if (walker.Segment(from.x(), from.y(), to.x(), to.y()) || i == 1 || i == Count - 1)
            from = to;
    }
}
