// The synchronisation of the viewer's player and the mode's mark, on the
// real video mode with a player double that keeps its position as a player
// caches it. A 500 m section throughout.
#include "kernel/base/services/LayerVID.h"
#include "kernel/layers/video/VideoMode.h"
#include "kernel/layers/video/VideoSyncCore.h"
#include "kernel/objects/MapObject.h"
#include "kernel/objects/ObjLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace videosynccoretest {

// Checks how the core turns a distance on a section into a player time and back, and what each
// tick reports from it. The fixture wires a real mode, a recording player and the core together; a
// test then sets the mark or the player's time and compares the seek, the tick and what was
// written back to the mode. UpdatePosition(true) goes from the mark to the player, while Tick
// reads the player and yields the distance. Open must come first in a test, as it gives the core
// its mode, player and media. Parameterised rows cover the mappings and the step units.
class TPlayerDouble : public IVideoSyncPlayer
{
public:
    double CurrentPosition() const override { return Position; }
    // Logs the seek as well as performing it. Tests that write Position directly imitate playback
    // and leave Seeks untouched, so a non-empty list means that a seek really came through the
    // interface.
    void SetCurrentPosition(double Seconds) override
    {
        Position = Seconds;
        Seeks << Seconds;
    }
    QString StatusText() const override { return QStringLiteral("Přehrávání"); }
    double Position = 0;
    QList<double> Seeks;
};

class VideoSyncCoreWorld : public ::testing::Test
{
protected:
    // Builds a straight line from (0, 0) to (0, Length), so the geometry is as long as the section
    // told to SetMedia. A second call in one test replaces the mode, but the player keeps its
    // position and its logged seeks.
    void Open(TVideoSubMode SubMode, const TCalibrationRecs& Cal, double DurationMs, double FrameRate = 25,
              double Length = 500)
    {
        Mode = TOperatingMode::Create<TOmVideo>(omVideo, dbaNone);
        Mode->SetSubMode(SubMode);
        auto line = NewMapObject<TObjLine>();
        line->SetElementCount(1);
        line->SetElementCoords(0, TDynCoordFArray{TMapCoordF(0, 0), TMapCoordF(0, Length)});
        TVideoRec video;
        video.Calibration = Cal;
        Mode->PlaylistAdd(line, {video});
        Core.SetMode(Mode.get());
        Core.SetPlayer(&Player);
        Core.SetMedia(DurationMs, FrameRate, Length);
        // Calibration is switched on last as the common start; a test that wants the linear
        // mapping turns it off after Open.
        Core.SetUseCalibration(true);
    }
    std::shared_ptr<TOmVideo> Mode;
    TPlayerDouble Player;
    // Declared after the mode and the player, so it is destroyed before the two objects whose
    // pointers it was given.
    TVideoSyncCore Core;
};

// ---- both directions by the mapping in force ------------------------------------

struct TMapCase
{
    const char* Name;
    TVideoSubMode SubMode;
    bool UseCalibration;
    TCalibrationRecs Cal;
    double DurationMs;
    double Distance;  // the mark set
    double Seek;      // the player's time it seeks to
    // Differs from Distance where the video stands still: a mark at 120 m between points (100 m,
    // 10 s) and (150 m, 10 s) seeks to 10 s, and the tick at 10 s answers 100 m, the start of the
    // standstill.
    double Back;      // the distance a tick at that time gives
    int32_t Speed;
};
void PrintTo(const TMapCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class VideoSyncMapping : public VideoSyncCoreWorld, public ::testing::WithParamInterface<TMapCase>
{
};

TEST_P(VideoSyncMapping, TheMarkSeeksThePlayerAndTheTickBringsItBack)
{
    const TMapCase& c = GetParam();
    Open(c.SubMode, c.Cal, c.DurationMs);
    Core.SetUseCalibration(c.UseCalibration);
    Mode->SetMarkDistance(c.Distance);
    const TVideoTick tick = Core.UpdatePosition(true);
    // Exactly one seek may result from one update, and the check also guards the index used below.
    ASSERT_EQ(Player.Seeks.size(), 1);
    EXPECT_NEAR(Player.Seeks[0], c.Seek, 1e-9);
    EXPECT_NEAR(Mode->GetActiveVideoPosition(), c.Seek, 1e-9) << "the position is written back to the mode";
    EXPECT_NEAR(tick.Distance, c.Back, 1e-9);
    EXPECT_EQ(tick.Speed, c.Speed);
    EXPECT_NEAR(Mode->GetMarkDistance(), c.Back, 1e-9);
}

// Both points lie on 10 m/s, so up to 300 m the speed is 36 km/h. Beyond the last point the rest
// of the section is spread over the rest of the video: 200 m in 30 s is 24 km/h, and 400 m falls
// at 30 + 15 = 45 s.
const TCalibrationRecs Two{{100, 10}, {300, 30}};
// The linear rows use 500 m in 50 s, again 10 m/s, so 250 m is 25 s. With the check off the viewer
// ignores the points, whereas the calibration sub-mode still uses them. A duration of 0 has to
// give zeros instead of dividing by it.
INSTANTIATE_TEST_SUITE_P(
    Rows, VideoSyncMapping,
    ::testing::Values(TMapCase{"cal_50m_5s", vsmViewer, true, Two, 60000, 50, 5, 50, 36},
                      TMapCase{"cal_200m_20s", vsmViewer, true, Two, 60000, 200, 20, 200, 36},
                      TMapCase{"cal_400m_45s", vsmViewer, true, Two, 60000, 400, 45, 400, 24},
                      TMapCase{"first_at_0m_2s_50m_7s", vsmViewer, true, {{0, 2}, {100, 12}}, 60000, 50, 7, 50, 36},
                      TMapCase{"standstill_120m_10s", vsmViewer, true, {{100, 10}, {150, 10}, {300, 25}}, 60000, 120,
                               10, 100, 36},
                      TMapCase{"standstill_200m_15s", vsmViewer, true, {{100, 10}, {150, 10}, {300, 25}}, 60000, 200,
                               15, 200, 36},
                      TMapCase{"linear_250m_25s", vsmViewer, true, {}, 50000, 250, 25, 250, 36},
                      TMapCase{"unchecked_viewer_is_linear", vsmViewer, false, Two, 50000, 250, 25, 250, 36},
                      TMapCase{"calibration_submode_always_calibrated", vsmCalibration, false, Two, 60000, 200, 20,
                               200, 36},
                      TMapCase{"zero_duration_all_zero", vsmViewer, true, {}, 0, 250, 0, 0, 0}));

TEST_F(VideoSyncCoreWorld, TheLastSecondsRunToTheEndOfTheSection)
{
    Open(vsmViewer, Two, 60000);
    Player.Position = 60;
    // From the last point at 300 m and 30 s, the remaining 30 s cover the remaining 200 m, which
    // ends exactly at 500 m.
    EXPECT_NEAR(Core.Tick().Distance, 500, 1e-9);
}

TEST_F(VideoSyncCoreWorld, AFirstPointAtTheStartHoldsTheMarkAtZeroUntilItsTime)
{
    Open(vsmViewer, {{0, 2}, {100, 12}}, 60000);
    for (double t : {0.0, 0.5, 2.0}) {
        Player.Position = t;
        const TVideoTick tick = Core.Tick();
        EXPECT_DOUBLE_EQ(tick.Distance, 0) << t;
        EXPECT_EQ(tick.Speed, 0) << t;
    }
    // Distance 0 matches every time from 0 to 2 s. The inverse picks 2 s, the moment the movement
    // starts.
    EXPECT_DOUBLE_EQ(Core.DistanceToTime(0), 2);
}

TEST_F(VideoSyncCoreWorld, ASectionOfNoLengthMapsEverythingToZero)
{
    Open(vsmViewer, {}, 60000, 25, 0);
    Mode->SetMarkDistance(120);
    const TVideoTick tick = Core.UpdatePosition(true);
    // The default of -1 tells a missing seek apart from a seek to 0.
    EXPECT_DOUBLE_EQ(Player.Seeks.value(0, -1), 0);
    EXPECT_DOUBLE_EQ(tick.Distance, 0);
    EXPECT_EQ(tick.Speed, 0);
    EXPECT_DOUBLE_EQ(Core.ContraViewPosition(120, 20, 60000), 0);
}

TEST_F(VideoSyncCoreWorld, ALastPointAtTheSectionsEndGivesItsTimeBeyond)
{
    Open(vsmViewer, {{100, 10}, {500, 50}}, 60000);
    // The last point sits on the section's end, so no distance is left to interpolate over. 510 m
    // therefore gets that point's 50 s and not the duration of 60 s.
    EXPECT_DOUBLE_EQ(Core.DistanceToTime(510), 50);
}

// ---- the tick's texts ----------------------------------------------------------

TEST_F(VideoSyncCoreWorld, BeforeTheFirstTickTheDesignTexts)
{
    // The design texts write a decimal point and no ms unit; the texts of a tick have a decimal
    // comma and the unit, so the two sets can be told apart.
    const TVideoStatusTexts t = TVideoSyncCore::DesignTexts();
    EXPECT_EQ(t.Frames, QStringLiteral("  0/0 fr  "));
    EXPECT_EQ(t.Times, QStringLiteral(" 00:00:00:000/00:00:00:000  "));
    EXPECT_EQ(t.Distances, QStringLiteral(" 0.0/0.0 m  "));
    EXPECT_EQ(t.Speed, QStringLiteral(" 0 km/h  "));
    EXPECT_EQ(t.State, QStringLiteral("  Stav"));
}

TEST_F(VideoSyncCoreWorld, ATickAtZeroAndAfterASeekOfTwoSeconds)
{
    Open(vsmViewer, {}, 4000, 25, 400);
    // 4000 ms at 25 frames a second are 100 frames.
    EXPECT_EQ(Core.FrameCount(), 100);
    TVideoTick tick = Core.Tick();
    EXPECT_EQ(tick.Texts.Frames, QStringLiteral(" 0/100 fr  "));
    EXPECT_EQ(tick.Texts.Times, QStringLiteral(" 00:00:00:000/00:00:04:000 ms  "));
    EXPECT_EQ(tick.Texts.Distances, QStringLiteral(" 0,0/400,0 m  "));
    Player.SetCurrentPosition(2);
    tick = Core.Tick();
    EXPECT_EQ(tick.Texts.Frames, QStringLiteral(" 50/100 fr  "));
    EXPECT_EQ(tick.Texts.Times, QStringLiteral(" 00:00:02:000/00:00:04:000 ms  "));
    EXPECT_EQ(tick.Texts.Distances, QStringLiteral(" 200,0/400,0 m  "));
    // 400 m in 4 s are 100 m/s, which is 360 km/h. Half the time gives half the frames and half
    // the distance.
    EXPECT_EQ(tick.Texts.Speed, QStringLiteral(" 360 km/h  "));
    EXPECT_EQ(tick.Texts.State, QStringLiteral(" Přehrávání"));
    // The seek bar counts in milliseconds, the player in seconds.
    EXPECT_EQ(tick.SeekBarPosition, 2000);
}

// The first point ties time 0 to 30 m, so the calibrated video starts inside the section; the
// linear mapping starts at 0 m for the same player time.
TEST_F(VideoSyncCoreWorld, AtZeroTheCalibratedTickShowsTheDistanceOfTimeZero)
{
    Open(vsmViewer, {{30, 0}, {300, 30}}, 60000);
    EXPECT_DOUBLE_EQ(Core.Tick().Distance, 30);
    Core.SetUseCalibration(false);
    EXPECT_DOUBLE_EQ(Core.Tick().Distance, 0);
}

TEST_F(VideoSyncCoreWorld, AnUnknownFrameRateShowsFrameZero)
{
    Open(vsmViewer, {}, 4000, 0, 400);
    Player.Position = 2;
    const TVideoTick tick = Core.Tick();
    // Without a rate neither the frame nor the frame count can be derived, even though the player
    // stands at 2 s.
    EXPECT_EQ(tick.Frame, 0);
    EXPECT_EQ(tick.Texts.Frames, QStringLiteral(" 0/0 fr  "));
}

// ---- the seek bar and the player's jumps ------------------------------------------

TEST_F(VideoSyncCoreWorld, TheSeekBarSeeksOnReleaseAndWhileMovingOnlyWhenContinuous)
{
    Open(vsmViewer, {}, 4000, 25, 400);
    Player.Position = 1;
    Core.Tick();
    Core.SeekBarDown();
    Player.Position = 3;
    // The bar keeps the 1000 from the tick before the press, although the player has moved on to 3
    // s.
    EXPECT_EQ(Core.Tick().SeekBarPosition, 1000) << "the timer leaves a pressed bar alone";
    Core.SeekBarMove(2500);
    EXPECT_TRUE(Player.Seeks.isEmpty());
    Core.SetContinuousVideoShifting(true);
    Core.SeekBarMove(2600);
    EXPECT_EQ(Player.Seeks, QList<double>{2.6});
    Core.SeekBarUp(2700);
    // Releasing the bar seeks by itself, adding 2.7 s to the 2.6 s of the continuous move.
    EXPECT_EQ(Player.Seeks, (QList<double>{2.6, 2.7}));
    EXPECT_FALSE(Core.VideoShifting());
}

TEST_F(VideoSyncCoreWorld, AJumpSetsTheStepButtonsAndTimesASelectedPoint)
{
    Open(vsmCalibration, {{100, 10}, {300, 30}}, 4000, 25, 400);
    Player.Position = 0;
    // At time 0 there is nothing to step back to, and at the full 4 s nothing to step forward to.
    EXPECT_FALSE(Core.PlayerPositionChange(1, 0).Back);
    Player.Position = 4;
    EXPECT_FALSE(Core.PlayerPositionChange(1, 4).Forward);
    // The mark on point 0, selected: a jump times it.
    Mode->SetMarkDistance(100);
    Mode->SetCurrentCalibrationIndex(0);
    Player.Position = 1.5;
    const TVideoStepState s = Core.PlayerPositionChange(0, 1.5);
    EXPECT_TRUE(s.Back && s.Forward);
    // The jump overwrites the 10 s of point 0 with the new player time.
    EXPECT_DOUBLE_EQ(Mode->GetActiveVideo().Calibration[0].Time, 1.5);
}

TEST_F(VideoSyncCoreWorld, TheContraVideoOpensAtTheSameSpotMovedBack)
{
    Open(vsmViewer, {}, 50000);
    // The spot seen from the other end is 500 - 120 = 380 m, less the 20 m moved back gives 360 m,
    // and 360/500 of 50 s is 36 s.
    EXPECT_DOUBLE_EQ(Core.ContraViewPosition(120, 20, 50000), 36) << "360 m of 500 m of 50 s";
    Open(vsmViewer, {{100, 10}, {400, 40}}, 50000);
    // These points also lie on 10 m/s, so the calibrated way must reach the same 36 s.
    EXPECT_DOUBLE_EQ(Core.ContraViewPosition(120, 20, 50000), 36);
}

// ---- stepping ----------------------------------------------------------------------

struct TStepCase
{
    const char* Name;
    TVideoStep Step;
    double FrameRate;
    double Seconds;
    // The step in milliseconds, the unit of the seek bar.
    int Page;
};
void PrintTo(const TStepCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class VideoSyncStep : public VideoSyncCoreWorld, public ::testing::WithParamInterface<TStepCase>
{
};

TEST_P(VideoSyncStep, OneStepMovesByTimeOrByFrames)
{
    const TStepCase& c = GetParam();
    Open(vsmViewer, {}, 4000, c.FrameRate, 400);
    EXPECT_DOUBLE_EQ(Core.StepSeconds(c.Step), c.Seconds);
    EXPECT_EQ(Core.StepPage(c.Step), c.Page);
}

// Five frames at 25 a second are 0.2 s and a page of 200. With an unknown rate of 0 the count of
// 40 is taken as milliseconds, which gives 0.04 s and avoids a division by zero.
INSTANTIATE_TEST_SUITE_P(Units, VideoSyncStep,
                         ::testing::Values(TStepCase{"five_frames_at_25", {5, suFrame}, 25, 0.2, 200},
                                           TStepCase{"time_250ms", {250, suTime}, 25, 0.25, 250},
                                           TStepCase{"frames_unknown_rate_by_time", {40, suFrame}, 0, 0.04, 40}));

} // namespace videosynccoretest
