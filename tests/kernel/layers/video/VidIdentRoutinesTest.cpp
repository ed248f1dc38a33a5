// The direction arrow of a video row from its track's bearing.
#include "kernel/layers/video/VidIdentRoutines.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A bearing and the image index expected for each direction, with -1 for no image.
struct ArrowCase
{
    int Degrees;
    int Forward;
    int Back;
};
// GoogleTest finds this by argument lookup and prints a failing case as "95deg" instead of its raw
// bytes.
void PrintTo(const ArrowCase& C, std::ostream* os) { *os << C.Degrees << "deg"; }

class VideoArrow : public testing::TestWithParam<ArrowCase>
{
};

TEST_P(VideoArrow, ByBearingAndDirection)
{
    // A back video gets the arrow a forward one would have on the opposite bearing: 0 gives 3 and
    // 1, while 180 degrees further on the pair is 1 and 3.
    EXPECT_EQ(VideoDirectionImage(GetParam().Degrees, vdForward), GetParam().Forward);
    EXPECT_EQ(VideoDirectionImage(GetParam().Degrees, vdBack), GetParam().Back);
}

// One row per band and its edges, and the two sides outside the circle.
INSTANTIATE_TEST_SUITE_P(Bearings, VideoArrow,
                         testing::Values(ArrowCase{0, 3, 1}, ArrowCase{10, 3, 1}, ArrowCase{11, 4, 6},
                                         ArrowCase{79, 4, 6}, ArrowCase{80, 0, 2}, ArrowCase{95, 0, 2},
                                         ArrowCase{110, 0, 2}, ArrowCase{111, 5, 7}, ArrowCase{169, 5, 7},
                                         ArrowCase{170, 1, 3}, ArrowCase{190, 1, 3}, ArrowCase{191, 6, 4},
                                         ArrowCase{259, 6, 4}, ArrowCase{260, 2, 0}, ArrowCase{280, 2, 0},
                                         ArrowCase{281, 7, 5}, ArrowCase{349, 7, 5}, ArrowCase{350, 3, 1},
                                         ArrowCase{355, 3, 1}, ArrowCase{359, 3, 1}, ArrowCase{-1, -1, -1},
                                         ArrowCase{360, -1, -1}),
                         [](const testing::TestParamInfo<ArrowCase>& I) {
                             // Test names may hold letters, digits and underscores, so "Deg-1"
                             // would be refused. The fixed name stays unique as long as there is
                             // one negative case.
                             return I.param.Degrees < 0 ? std::string("Minus1")
                                                        : "Deg" + std::to_string(I.param.Degrees);
                         });

} // namespace
