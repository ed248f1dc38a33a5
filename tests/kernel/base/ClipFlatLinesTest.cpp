// Clipping lines by a rectangle in flat arrays gives, piece for piece and
// point for point, what clipping them as lists of arrays half-plane after
// half-plane gives (runs of points on the inner side, a crossing ending a run
// that leaves and beginning one that enters, single points kept after the
// last pass), also when the same working arrays serve one clipping after
// another.
#include "kernel/base/PolylineBuild.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace clipflatlinestest {

namespace {

// Clipping as lists of arrays: every pass makes new arrays of the pieces
// of each line of two points or more on the inner side of one edge.
TLines NestedPass(const TLines& In, const std::function<bool(const TMapCoordF&)>& Inside,
                  const std::function<TMapCoordF(const TMapCoordF&, const TMapCoordF&)>& Cross)
{
    TLines out;
    for (const TDynCoordFArray& line : In) {
        if (line.size() < 2)
            continue;
        TDynCoordFArray run;
        for (qsizetype i = 0; i + 1 < line.size(); ++i) {
            const bool ia = Inside(line[i]), ib = Inside(line[i + 1]);
            if (ia) {
                run.append(line[i]);
                if (!ib) {
                    run.append(Cross(line[i], line[i + 1]));
                    out.append(run);
                    run.clear();
                }
            } else if (ib) {
                run.append(Cross(line[i], line[i + 1]));
            }
        }
        if (Inside(line.last()))
            run.append(line.last());
        if (!run.isEmpty())
            out.append(run);
    }
    return out;
}

TLines NestedClip(const TLines& Lines, const TMapRectF& R)
{
    const auto crossX = [](double C) {
        return [C](const TMapCoordF& a, const TMapCoordF& b) {
            return TMapCoordF(a.Y + (b.Y - a.Y) * (C - a.X) / (b.X - a.X), C);
        };
    };
    const auto crossY = [](double C) {
        return [C](const TMapCoordF& a, const TMapCoordF& b) {
            return TMapCoordF(C, a.X + (b.X - a.X) * (C - a.Y) / (b.Y - a.Y));
        };
    };
    TLines w = NestedPass(Lines, [&](const TMapCoordF& p) { return p.X >= R.P1.X; }, crossX(R.P1.X));
    w = NestedPass(w, [&](const TMapCoordF& p) { return p.Y >= R.P1.Y; }, crossY(R.P1.Y));
    w = NestedPass(w, [&](const TMapCoordF& p) { return p.X <= R.P2.X; }, crossX(R.P2.X));
    return NestedPass(w, [&](const TMapCoordF& p) { return p.Y <= R.P2.Y; }, crossY(R.P2.Y));
}

TLines FlatClip(const TLines& Lines, const TMapRectF& R, TFlatLines& Flat, TFlatLines& Scratch)
{
    Flat.Clear();
    for (const TDynCoordFArray& l : Lines)
        Flat.Append(l.constData(), size_t(l.size()));
    ClipFlatLinesToRect(Flat, R, Scratch);
    TLines out;
    for (size_t k = 0; k < Flat.Count(); ++k)
        out.append(TDynCoordFArray(Flat.Points.begin() + qsizetype(Flat.Begin(k)),
                                   Flat.Points.begin() + qsizetype(Flat.Ends[k])));
    return out;
}

TLines Zigzags(unsigned Seed, int Lines, int Points)
{
    std::mt19937 random(Seed);
    std::uniform_real_distribution<double> at(-40, 140);
    TLines out;
    for (int l = 0; l < Lines; ++l) {
        TDynCoordFArray line;
        for (int p = 0; p < Points; ++p)
            line.append(TMapCoordF(at(random), at(random)));
        out.append(line);
    }
    return out;
}

struct ClipCase
{
    const char* Name;
    TLines Lines;
};

void PrintTo(const ClipCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TMapRectF Box{TMapCoordF(0, 0), TMapCoordF(100, 100), 0};

class ClipFlatLines : public testing::TestWithParam<ClipCase>
{
};

void ExpectSame(const TLines& Got, const TLines& Want)
{
    ASSERT_EQ(Got.size(), Want.size());
    for (qsizetype k = 0; k < Got.size(); ++k) {
        ASSERT_EQ(Got[k].size(), Want[k].size()) << "piece " << k;
        for (qsizetype i = 0; i < Got[k].size(); ++i) {
            // Bit for bit: the stored thousandths follow from these.
            EXPECT_EQ(Got[k][i].Y, Want[k][i].Y) << "piece " << k << " point " << i;
            EXPECT_EQ(Got[k][i].X, Want[k][i].X) << "piece " << k << " point " << i;
        }
    }
}

TEST_P(ClipFlatLines, GiveThePiecesOfClippingAsListsOfArrays)
{
    const TLines want = NestedClip(GetParam().Lines, Box);
    ExpectSame(ClipLinesToRect(GetParam().Lines, Box), want);
    // The working arrays of a clipping before, larger than this one needs.
    TFlatLines flat, scratch;
    FlatClip(Zigzags(7, 20, 50), Box, flat, scratch);
    ExpectSame(FlatClip(GetParam().Lines, Box, flat, scratch), want);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClipFlatLines,
    testing::Values(
        ClipCase{"Inside", {{{10, 10}, {20, 30}, {50, 90}}}},
        ClipCase{"Outside", {{{110, 10}, {120, 30}, {150, 90}}}},
        ClipCase{"InAndOutAgain", {{{-5, 50}, {50, 50}, {50, 150}, {60, 150}, {60, 50}, {60, -20}}}},
        ClipCase{"AlongAnEdge", {{{0, -10}, {0, 50}, {0, 120}}, {{100, 10}, {100, 90}}}},
        ClipCase{"EndingOnAnEdge", {{{50, 50}, {100, 50}}, {{100, 60}, {150, 60}}, {{-20, 70}, {0, 70}}}},
        ClipCase{"ThroughACorner", {{{-10, -10}, {110, 110}}, {{-10, 10}, {10, -10}}}},
        ClipCase{"TouchingACornerFromOutside", {{{-10, 0}, {0, 0}, {0, -10}}}},
        ClipCase{"SinglePointsAndEmptyLines", {{{50, 50}}, {}, {{150, 50}}, {{20, 20}, {30, 30}}}},
        ClipCase{"RepeatedPoints", {{{10, 10}, {10, 10}, {120, 10}, {120, 10}, {10, 20}, {10, 20}}}},
        ClipCase{"RandomZigzags", Zigzags(283, 30, 40)},
        ClipCase{"ManyShortLines", Zigzags(11, 400, 2)}),
    [](const testing::TestParamInfo<ClipCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace clipflatlinestest
