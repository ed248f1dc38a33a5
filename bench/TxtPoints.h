#pragma once
// The surveyed points of the text-file import's benchmarks: Count lines of
// an identifier and two coordinates (Y then X, centimetres, one space
// between), in the file's ANSI text, and the points read back from such a
// file for a side that inserts them itself.
#include "kernel/base/AnsiText.h"
#include "kernel/base/MapTypes.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace grfbench {

inline bool WriteTxtPoints(const QString& Path, int Count)
{
    std::mt19937 random(142);
    std::uniform_real_distribution<double> at(0, 60000);
    QString text;
    for (int i = 0; i < Count; ++i) {
        const double y = std::round((700000 + at(random)) * 100) / 100;
        const double x = std::round((1000000 + at(random)) * 100) / 100;
        text += QStringLiteral("B%1 %2 %3\n").arg(i).arg(y, 0, 'f', 2).arg(x, 0, 'f', 2);
    }
    QFile f(Path);
    return f.open(QIODevice::WriteOnly) && f.write(AnsiEncode(text)) > 0;
}

// The identifiers and points of the file at Path, in its order; none when
// it cannot be read or a line is not one of WriteTxtPoints'.
inline std::vector<std::pair<QString, TMapCoordF>> ReadTxtPoints(const QString& Path)
{
    std::vector<std::pair<QString, TMapCoordF>> points;
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QString& line : AnsiDecode(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList c = line.split(u' ');
        bool y = false, x = false;
        const TMapCoordF p(c.value(1).toDouble(&y), c.value(2).toDouble(&x));
        if (c.size() != 3 || !y || !x)
            return {};
        points.emplace_back(c[0], p);
    }
    return points;
}

} // namespace grfbench
