#include "kernel/base/AreaOps.h"

#include "kernel/base/Geometry.h"
#include "kernel/base/RotatedRect.h"

#include <algorithm>

namespace {
// Areas split at their mutual crossings, swept again: ready for a query.
void SweepSplit(TSweepLine& s)
{
    s.MakeSweep();
    s.InsertCrosses(s.Crossing());
    s.MakeSweep();
}
} // namespace

bool CoordInArea(const TMapCoordF& p, const TDynCoordFArray& contour)
{
    return CoordInAreas(p, TLines{contour});
}

bool CoordInAreas(const TMapCoordF& p, const TLines& areas)
{
    TSweepLine s;
    s.AddContour(areas, true);
    s.MakeSweep();
    return s.PointInArea(p);
}

TLines IntersectLinesWithAreas(const TLines& lines, const TLines& areas, TIntersectLineOperator op)
{
    TSweepLine s;
    s.AddContour(lines, false);
    s.AddContour(areas, true);
    SweepSplit(s);
    return s.LineIntersect(lines.size(), op);
}

TCrosses GetLinesCrossings(const TLines& linesA, const TLines& linesB)
{
    TSweepLine s;
    s.AddContour(linesA, false);
    s.AddContour(linesB, false);
    s.MakeSweep();
    return s.LinesCrossing(linesA.size());
}

TLines IntersectAreas(const TLines& areasA, const TLines& areasB, TIntersectAreaOperator op)
{
    TSweepLine s;
    s.AddContour(areasA, true);
    s.AddContour(areasB, true);
    SweepSplit(s);
    return s.AreaIntersect(areasA.size(), op);
}

double GetAreaSize(const TDynCoordFArray& contour)
{
    return GetAreasSize(TLines{contour});
}

double GetAreasSize(const TLines& areas)
{
    TSweepLine s;
    s.AddContour(areas, true);
    SweepSplit(s);
    return s.AreaSize();
}

void FindAreaInnerPoint(const TLines& areas, int n, TMapCoordF& p)
{
    p = TMapCoordF();
    const TMapRectF r = LinesRect(areas, 0);
    TSweepLine s;
    s.AddContour(areas, true);
    SweepSplit(s);
    const TMapCoordF c = s.GravityCentre();
    // N = 0 would divide by zero: outside the routine's domain, like a negative N.
    if (n <= 0)
        return;
    double best = -1e32;
    for (int row = 0; row <= n; ++row) {
        for (int col = 0; col <= n; ++col) {
            const TMapCoordF sample((row * r.P1.Y + (n - row) * r.P2.Y) / n, (col * r.P1.X + (n - col) * r.P2.X) / n);
            double d = 1e32;
            for (const TDynCoordFArray& contour : areas)
                for (qsizetype i = 0; i < contour.size(); ++i)
                    d = std::min(d, DistanceToAbscissa(sample, contour[i], contour[(i + 1) % contour.size()]));
            double score = s.PointInArea(sample) ? d + 100 : -d;
            score -= CoordDistance(sample, c) / 10;
            if (score > best) {
                best = score;
                p = sample;
            }
        }
    }
}

double AreaSignedSize(const TDynCoordFArray& contour)
{
    double sum = 0;
    const qsizetype n = contour.size();
    for (qsizetype i = 0; i < n; ++i) {
        const TMapCoordF &a = contour[i], &b = contour[(i + 1) % n];
        sum += (a.Y + b.Y) / 2 * (a.X - b.X);
    }
    return sum;
}
