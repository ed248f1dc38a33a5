#pragma once
// The random figures the import benchmarks write into their shapefiles, in
// east-north coordinates around a start: a line string of 2 to 300 vertices
// stepping 1 to 30 east and -14 to 15 north each, and a square ring of side
// 10 to 300 closed at its start. The same generator state gives the same
// figures.
#include <random>
#include <vector>

namespace grfbench {

class TRandomShapes
{
public:
    void LineString(double X0, double Y0, std::mt19937& Random, std::vector<double>& X, std::vector<double>& Y)
    {
        double cx = X0, cy = Y0;
        for (int v = FVertices(Random); v > 0; --v) {
            X.push_back(cx);
            Y.push_back(cy);
            cx += FStep(Random);
            cy += FStep(Random) - 15;
        }
    }
    // The ring's side.
    double Square(double X0, double Y0, std::mt19937& Random, std::vector<double>& X, std::vector<double>& Y)
    {
        const double s = 10 * FStep(Random);
        for (auto [dx, dy] : {std::pair{0.0, 0.0}, {0.0, s}, {s, s}, {s, 0.0}, {0.0, 0.0}}) {
            X.push_back(X0 + dx);
            Y.push_back(Y0 + dy);
        }
        return s;
    }

private:
    std::uniform_real_distribution<double> FStep{1, 30};
    std::uniform_int_distribution<int> FVertices{2, 300};
};

} // namespace grfbench
