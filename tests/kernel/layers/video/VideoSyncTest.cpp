// The mapping between a road video's time and the distance along its
// section, calibrated and linear, the opposite-direction video of a
// playlist, the spot it opens at and the viewer's status texts.
#include "kernel/layers/video/VideoSync.h"

#include <gtest/gtest.h>

namespace videosynctest {
namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Points (100 m, 10 s) and (300 m, 30 s) on a 500 m section of a 60 s video.
const TCalibrationRecs Cal{{100, 10}, {300, 30}};
// Between the points the video covers 200 m in 20 s, which is 36 km/h; after the last one 200 m
// remain for 30 s, which is 24 km/h. The cases that use Cal rest on these speeds.
constexpr double Duration = 60, Length = 500;

struct TTimeCase
{
    const char* Name;
    TCalibrationRecs Cal;
    double Distance;
    double Time;
};

void PrintTo(const TTimeCase& C, std::ostream* os)
{
    *os << C.Name;
}

class VideoDistanceToTime : public testing::TestWithParam<TTimeCase>
{
};

TEST_P(VideoDistanceToTime, ByTheCalibrationPoints)
{
    EXPECT_DOUBLE_EQ(CalibratedDistanceToTime(GetParam().Cal, GetParam().Distance, Duration, Length), GetParam().Time);
}

// Before the first point the time runs from zero, so 50 m is half of 100 m and gives 5 s. After
// the last one it runs to the video's end, so 400 m gives 30 + 100/200 * 30 = 45 s. A first point
// at 0 m gives its own time, with no stretch before it to divide by, and 170 m lies between two
// points that share 20 s.
INSTANTIATE_TEST_SUITE_P(
    Points, VideoDistanceToTime,
    testing::Values(TTimeCase{"beforeFirst", Cal, 50, 5}, TTimeCase{"between", Cal, 200, 20},
                    TTimeCase{"atPoint", Cal, 300, 30}, TTimeCase{"afterLast", Cal, 400, 45},
                    TTimeCase{"sectionEnd", Cal, 500, 60}, TTimeCase{"firstAtStart", {{0, 2}, {100, 12}}, 0, 2},
                    TTimeCase{"standstill", {{100, 10}, {150, 20}, {200, 20}, {300, 30}}, 170, 20},
                    // The last point at the section's end: beyond it the time stays.
                    TTimeCase{"lastAtEnd", {{100, 10}, {500, 50}}, 520, 50}),
    [](const testing::TestParamInfo<TTimeCase>& I) { return std::string(I.param.Name); });

struct TDistanceCase
{
    const char* Name;
    TCalibrationRecs Cal;
    double Time;
    double Distance;
    int32_t Speed;
};

void PrintTo(const TDistanceCase& C, std::ostream* os)
{
    *os << C.Name;
}

class VideoTimeToDistance : public testing::TestWithParam<TDistanceCase>
{
};

TEST_P(VideoTimeToDistance, ByTheCalibrationPoints)
{
    // A call may leave both results untouched; -1 stands for that, and the case noRunPastLast
    // expects it.
    double distance = -1;
    int32_t speed = -1;
    CalibratedTimeToDistance(GetParam().Cal, GetParam().Time, Duration, Length, distance, speed);
    EXPECT_DOUBLE_EQ(distance, GetParam().Distance);
    EXPECT_EQ(speed, GetParam().Speed);
}

// At 5 s the video is halfway to the first point, at 50 m. In the standstill case 20 s belongs to
// both 150 m and 200 m; the earlier point is taken, with the speed of the stretch leading to it:
// 50 m in 10 s is 18 km/h.
INSTANTIATE_TEST_SUITE_P(
    Points, VideoTimeToDistance,
    testing::Values(TDistanceCase{"beforeFirst", Cal, 5, 50, 36}, TDistanceCase{"between", Cal, 20, 200, 36},
                    TDistanceCase{"afterLast", Cal, 45, 400, 24},
                    TDistanceCase{"firstAtStartWaits", {{0, 2}, {100, 12}}, 1.5, 0, 0},
                    TDistanceCase{"timeZeroPoint", {{0, 0}, {100, 10}}, 0, 0, 0},
                    TDistanceCase{"standstillGivesEarlierPoint", {{100, 10}, {150, 20}, {200, 20}, {300, 30}}, 20,
                                  150, 18},
                    // The video ends at the last point: nothing changes.
                    TDistanceCase{"noRunPastLast", {{100, 10}, {300, 60}}, 61, -1, -1}),
    [](const testing::TestParamInfo<TDistanceCase>& I) { return std::string(I.param.Name); });

TEST(VideoLinearMapping, ASectionAndAVideoInProportion)
{
    // The duration goes in as milliseconds and the time comes out in seconds: half of 500 m in a
    // 50 s video gives 25. In the other direction the time goes in as milliseconds too.
    EXPECT_DOUBLE_EQ(LinearDistanceToTime(250, 50000, 500), 25);
    double distance = 0;
    int32_t speed = 0;
    LinearTimeToDistance(25000, 50000, 500, distance, speed);
    EXPECT_DOUBLE_EQ(distance, 250);
    EXPECT_EQ(speed, 36);
    LinearTimeToDistance(1000, 50000, 500, distance, speed);
    EXPECT_EQ(speed, 36);
    // Nothing to divide by: everything at the start.
    EXPECT_EQ(LinearDistanceToTime(250, 50000, 0), 0);
    LinearTimeToDistance(1000, 0, 500, distance, speed);
    EXPECT_EQ(distance, 0);
    EXPECT_EQ(speed, 0);
}

TEST(VideoLinearMapping, TheSpeedRoundsHalvesToEven)
{
    // 25 m in 36 s is exactly 2.5 km/h and 35 m is 3.5 km/h. The results 2 and 4 differ from
    // rounding halves up, 3 and 4, and from cutting off, 2 and 3.
    double distance = 0;
    int32_t speed = 0;
    // 2.5 km/h and 3.5 km/h.
    LinearTimeToDistance(0, 36000, 25, distance, speed);
    EXPECT_EQ(speed, 2);
    LinearTimeToDistance(0, 36000, 35, distance, speed);
    EXPECT_EQ(speed, 4);
}

TVideoRec Video(tVideoDirect Dir, uint8_t Lane, double Date)
{
    TVideoRec v;
    v.Direct = Dir;
    v.LaneNumber = Lane;
    v.ProvideDate = Date;
    return v;
}

TEST(VideoContraView, TheSameLaneWinsElseTheLastCandidate)
{
    constexpr double Day = 46000;
    // Entry 3 wins as the first with the lane of entry 0, though entry 4 has the very same date.
    // Without those two the last remaining candidate is taken, two days off, and not the one a
    // single day away.
    TVideoCollection videos{Video(vdForward, 1, Day), Video(vdBack, 2, Day + 1), Video(vdBack, 3, Day - 2),
                            Video(vdBack, 1, Day + 2), Video(vdBack, 1, Day)};
    EXPECT_EQ(FindContraVideo(videos, 0, 3), 3);
    videos.removeLast();
    videos.removeLast();
    EXPECT_EQ(FindContraVideo(videos, 0, 3), 2);
    // Exactly the interval away is outside it.
    EXPECT_EQ(FindContraVideo({Video(vdForward, 1, Day), Video(vdBack, 1, Day - 3)}, 0, 3), -1);
    EXPECT_EQ(FindContraVideo({Video(vdForward, 1, Day), Video(vdForward, 1, Day)}, 0, 3), -1);
    EXPECT_EQ(FindContraVideo({Video(vdForward, 1, Day)}, 0, 3), -1);
    EXPECT_EQ(FindContraVideo(videos, 7, 3), -1);
    // The opposite video counts from the other end of the section: 500 - 120 = 380 m, less the 20
    // m given last, is 360 m.
    EXPECT_DOUBLE_EQ(ContraViewTarget(500, 120, 20), 360);
}

TEST(VideoStatusBar, TheTextsOfOneTick)
{
    // Times go in as milliseconds, so 45000 reads 00:00:45:000, and distances get one decimal
    // after a comma. The padding spaces are part of the expected texts.
    const TVideoStatusTexts t = VideoStatusTexts(1125, 1500, 45000, 60000, 400, 500, 24, u("Přehrává se"));
    EXPECT_EQ(t.Frames, u(" 1125/1500 fr  "));
    EXPECT_EQ(t.Times, u(" 00:00:45:000/00:01:00:000 ms  "));
    EXPECT_EQ(t.Distances, u(" 400,0/500,0 m  "));
    EXPECT_EQ(t.Speed, u(" 24 km/h  "));
    EXPECT_EQ(t.State, u(" Přehrává se"));
    // Hours wrap after a day.
    EXPECT_EQ(VideoStatusTexts(0, 0, 0, 25.0 * 3600 * 1000 + 7, 0, 0, 0, QString()).Times,
              u(" 00:00:00:000/01:00:00:007 ms  "));
}

} // namespace
} // namespace videosynctest
