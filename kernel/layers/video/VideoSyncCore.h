#pragma once
// TVideoSyncCore: what keeps the video viewer's player and the video mode's
// mark in step, apart from the widgets: the opened media's length, frame
// rate and section length, whether the calibration is followed, the tick
// that turns the player's position into the mark's distance and the status
// texts, the seek of the player to the mark, the seek bar's drag, the
// player's jumps and the opposite-direction video's spot. The viewer owns
// one and gives it its player through IVideoSyncPlayer.
//
// Nothing here divides by a zero length, duration or frame rate: such a
// media maps everything to 0. Main thread only.
#include "kernel/layers/video/VideoSync.h"

#include <QString>
#include <cstdint>
#include <memory>

class IOmVideo;
struct TVideoStep;

// The player as the synchronisation sees it: its cached position, a seek,
// its status text and whether it is paused.
class IVideoSyncPlayer
{
public:
    virtual ~IVideoSyncPlayer() = default;
    // Seconds; a read never waits for the player.
    virtual double CurrentPosition() const = 0;
    virtual void SetCurrentPosition(double Seconds) = 0;
    virtual QString StatusText() const = 0;
};

// The result of one tick.
struct TVideoTick
{
    int32_t Frame = 0;
    double PositionMs = 0;
    double Distance = 0;
    int32_t Speed = 0;
    // The seek bar's position (unchanged while it is dragged) and selection end.
    int SeekBarPosition = 0;
    int SelectionEnd = 0;
    TVideoStatusTexts Texts;
};

// The step buttons after a jump of the player.
struct TVideoStepState
{
    bool Back = true;
    bool Forward = true;
};

class TVideoSyncCore
{
public:
    // The status texts before the first tick.
    static TVideoStatusTexts DesignTexts();

    void SetMode(IOmVideo* Mode) { FMode = Mode; }
    void SetPlayer(IVideoSyncPlayer* Player) { FPlayer = Player; }
    // The opened media: its length in milliseconds, its frame rate (0 when
    // the container gives none) and the section's length in metres.
    void SetMedia(double DurationMs, double FrameRate, double ObjectLength);
    double Duration() const { return FDuration; }
    double FrameRate() const { return FFrameRate; }
    int32_t FrameCount() const { return FFrameCount; }
    double ObjectLength() const { return FObjectLength; }
    // "kalibrovaný průběh".
    void SetUseCalibration(bool Value) { FUseCalibration = Value; }
    bool UseCalibration() const { return FUseCalibration; }
    void SetContinuousVideoShifting(bool Value) { FContinuous = Value; }

    // The active video has calibration points and the calibration sub-mode
    // runs or "kalibrovaný průběh" is checked.
    bool Calibrated() const;
    // Seconds of the mode's mark, of a distance; the distance and speed of
    // a time in seconds, by the mapping in force.
    double DistanceToVideoTime() const;
    double DistanceToTime(double Distance) const;
    void VideoTimeToDistance(double Seconds, double& Distance, int32_t& Speed) const;

    // Seeks the player to the mark, writes the position back to the mode
    // and runs a tick.
    TVideoTick UpdatePosition(bool WithCalibration);
    // One tick: reads the player, writes the mark's distance to the mode.
    TVideoTick Tick();
    // A jump of the player: the step buttons and the mode's position.
    TVideoStepState PlayerPositionChange(double OldPosition, double NewPosition);

    // The seek bar, in milliseconds.
    void SeekBarDown() { FVideoShifting = true; }
    void SeekBarMove(int Position);
    void SeekBarUp(int Position);
    bool VideoShifting() const { return FVideoShifting; }
    int SeekBarPosition() const { return FSeekBarPosition; }

    // The player's position in seconds for the opposite-direction video of
    // length ContraDurationMs, opened at the mark's spot seen from the other
    // end moved back by ContraDistance metres; the mode's active video must
    // already be the contra video.
    double ContraViewPosition(double MarkDistance, double ContraDistance, double ContraDurationMs) const;

    // The seconds one step moves the player: Count milliseconds, or Count
    // frames at the media's rate; an unknown rate steps by time.
    double StepSeconds(const TVideoStep& Step) const;
    // The seek bar's page in milliseconds for the same step.
    int StepPage(const TVideoStep& Step) const;

private:
    IOmVideo* FMode = nullptr;
    IVideoSyncPlayer* FPlayer = nullptr;
    double FDuration = 0;
    double FFrameRate = 0;
    int32_t FFrameCount = 0;
    double FObjectLength = 0;
    bool FUseCalibration = false;
    bool FContinuous = false;
    bool FVideoShifting = false;
    int FSeekBarPosition = 0;
};
