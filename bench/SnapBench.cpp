// Snapping over a full window of outlines: 199 999 polylines of 10 vertices
// (one entry short of the limit at which snapping refuses), snapped to a
// vertex (smPoint) and to a line (smLine) at points spread over the map,
// against a plain loop over one vector of the same millimetre coordinates
// that computes the same distances (vertex to pointer; pointer to the
// nearest point of each segment) and keeps the nearest.
// Prints the two ratios (medians of three rounds); the target is 1.5x.
#include "BenchTiming.h"

#include "kernel/base/Geometry.h"
#include "kernel/display/MapProjection.h"
#include "kernel/display/SnapMgr.h"

#include <cstdio>
#include <limits>
#include <random>

namespace {

const int Entries = BenchSize(TSnapMgr::MaxOutlines - 1, 2000);
constexpr int Vertices = 10;
constexpr int Snaps = 20;
constexpr int Rounds = 3;
const TMapCoordF Centre(-1045000, -740000);

} // namespace

int main(int, char**)
{
    std::mt19937 rnd(7);
    std::uniform_real_distribution<double> place(-10000, 10000), step(-5, 5);
    TSnapMgr mgr;
    mgr.OutlineClear(0);
    std::vector<TMapCoordI> plain;
    plain.reserve(size_t(Entries) * Vertices);
    for (int e = 0; e < Entries; ++e) {
        mgr.ObjectAdd(0, TSnapInfo{ltGrf, QStringLiteral("Lines"), TGrfIdt::Make(2, 1, 0, e + 1), {}});
        TDynCoordIArray line;
        TMapCoordF p(Centre.Y + place(rnd), Centre.X + place(rnd));
        for (int v = 0; v < Vertices; ++v) {
            line.append(CoordFToI(p));
            plain.push_back(line.back());
            p = TMapCoordF(p.Y + step(rnd), p.X + step(rnd));
        }
        mgr.OutlineAdd(0, line, false);
    }
    if (mgr.OutlineCount(0) != Entries) {
        std::printf("fixture not built: %d entries\n", mgr.OutlineCount(0));
        return 1;
    }
    // One metre a pixel: the normal sensitivity snaps within 5 m.
    const IMapProjectionPtr projection = TMapProjection::Create(400, 300);
    projection->SetProjection(25.4, Centre, 1000, 0);
    const double tol = 5 * projection->OnePixelSize();
    std::vector<TMapCoordF> mice;
    for (int i = 0; i < Snaps; ++i)
        mice.push_back(TMapCoordF(Centre.Y + place(rnd), Centre.X + place(rnd)));

    const auto snapAll = [&](TSnapMode Mode) {
        int found = 0;
        for (const TMapCoordF& m : mice) {
            mgr.SetSnapOnce(Mode);
            TSnapInfo info;
            TMapCoordF at;
            found += mgr.Snap(0, projection, m, info, at) ? 1 : 0;
        }
        return found;
    };
    const auto plainPoints = [&] {
        int found = 0;
        for (const TMapCoordF& m : mice) {
            double best = tol;
            for (const TMapCoordI& c : plain)
                best = std::min(best, CoordDistance(m, CoordIToF(c)));
            found += best < tol ? 1 : 0;
        }
        return found;
    };
    const auto plainLines = [&] {
        int found = 0;
        for (const TMapCoordF& m : mice) {
            double best = tol;
            for (size_t e = 0; e < plain.size(); e += Vertices)
                for (size_t v = e + 1; v < e + Vertices; ++v) {
                    const TMapCoordF a = CoordIToF(plain[v - 1]), b = CoordIToF(plain[v]);
                    best = std::min(best, CoordDistance(m, NearestCoordOnAbscissa(m, a, b)));
                }
            found += best < tol ? 1 : 0;
        }
        return found;
    };
    // The same answers first: a benchmark of two different searches says
    // nothing.
    if (snapAll(smPoint) != plainPoints() || snapAll(smLine) != plainLines()) {
        std::printf("the snaps and the plain loops disagree\n");
        return 1;
    }
    std::vector<double> point, pointBase, line, lineBase;
    for (int round = 0; round < Rounds; ++round) {
        point.push_back(Millis([&] { return snapAll(smPoint); }));
        pointBase.push_back(Millis(plainPoints));
        line.push_back(Millis([&] { return snapAll(smLine); }));
        lineBase.push_back(Millis(plainLines));
    }
    std::printf("Snap smPoint over %d outlines of %d vertices (x%d): plain loop %8.1f ms  manager %8.1f ms  "
                "ratio %.2f\n",
                Entries, Vertices, Snaps, Median(pointBase), Median(point), Median(point) / Median(pointBase));
    std::printf("Snap smLine over %d outlines of %d vertices (x%d): plain loop %8.1f ms  manager %8.1f ms  "
                "ratio %.2f\n",
                Entries, Vertices, Snaps, Median(lineBase), Median(line), Median(line) / Median(lineBase));
    return 0;
}
