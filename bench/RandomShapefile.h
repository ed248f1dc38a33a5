#pragma once
// A shapefile of random lines or holed squares (RandomShapes.h) in the
// file's S-JTSK metres (negative east and north) around the middle of the
// national grid: the source of the shapefile import's benchmarks.
#include "RandomShapes.h"

#include <QFile>
#include <QString>
#include <shapefil.h>

#include <random>
#include <utility>
#include <vector>

namespace grfbench {

// Appends O to the open shapefile H and destroys O; on failure closes H as
// well, so that the caller only returns false.
inline bool WriteShape(SHPHandle H, SHPObject* O)
{
    const bool ok = SHPWriteObject(H, -1, O) >= 0;
    SHPDestroyObject(O);
    if (!ok)
        SHPClose(H);
    return ok;
}

// Count records of Type (SHPT_ARC: lines; otherwise squares with a hole)
// into a new shapefile at Path; false when it cannot be written.
inline bool WriteRandomShapefile(const QString& Path, int Type, int Count, std::mt19937& Random)
{
    const SHPHandle h = SHPCreate(QFile::encodeName(Path).constData(), Type);
    if (!h)
        return false;
    std::uniform_real_distribution<double> at(0, 60000);
    TRandomShapes shapes;
    std::vector<double> x, y;
    for (int i = 0; i < Count; ++i) {
        const double x0 = -760000 + at(Random), y0 = -1080000 + at(Random);
        x.clear();
        y.clear();
        std::vector<int> parts{0};
        if (Type == SHPT_ARC) {
            shapes.LineString(x0, y0, Random, x, y);
        } else {
            // Outer ring clockwise, the hole the other way.
            const double q = shapes.Square(x0, y0, Random, x, y) / 4;
            parts.push_back(5);
            for (auto [dx, dy] : {std::pair{q, q}, {3 * q, q}, {3 * q, 3 * q}, {q, 3 * q}, {q, q}}) {
                x.push_back(x0 + dx);
                y.push_back(y0 + dy);
            }
        }
        SHPObject* o = SHPCreateObject(Type, -1, int(parts.size()), parts.data(), nullptr, int(x.size()), x.data(),
                                       y.data(), nullptr, nullptr);
        if (!WriteShape(h, o))
            return false;
    }
    SHPClose(h);
    return true;
}

} // namespace grfbench
