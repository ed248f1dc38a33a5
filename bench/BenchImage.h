#pragma once
// Whether a benchmark's drawing painted anything into an image filled white.
#include <QImage>

inline bool BenchPainted(const QImage& Image)
{
    const QRgb white = qRgba(255, 255, 255, 255);
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Image.pixel(x, y) != white)
                return true;
    return false;
}
