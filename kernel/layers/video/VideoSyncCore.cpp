/*
 * Couples a player and a mode through pointers it does not own and tests before use. SetMedia
 * supplies the lengths that the mappings need, and Calibrated then chooses between calibrated and
 * linear mapping. Control runs both ways: UpdatePosition seeks the player to the mark, and Tick
 * moves the mark to the player's position. The dragging flag is shared by the seek bar methods and
 * Tick, so a drag must end with SeekBarUp before the bar follows the player again.
 */
#include "kernel/layers/video/VideoSyncCore.h"

#include "kernel/base/services/LayerVID.h"
#include "kernel/layers/video/VideoMode.h"

#include <cmath>

namespace {

// A half goes to the even neighbour; never NaN or beyond an int.
int RoundInt(double Value)
{
    if (!std::isfinite(Value))
        return 0;
    return int(std::nearbyint(Value));
}

// Applied to mapping results and the player's position, so that NaN or infinity is replaced by 0
// before it is passed on.
double Finite(double Value)
{
    return std::isfinite(Value) ? Value : 0;
}

} // namespace

TVideoStatusTexts TVideoSyncCore::DesignTexts()
{
    // The texts are given in the order of the struct's fields, so reordering those would mix up
    // the panels.
    return {QStringLiteral("  0/0 fr  "), QStringLiteral(" 00:00:00:000/00:00:00:000  "),
            QStringLiteral(" 0.0/0.0 m  "), QStringLiteral(" 0 km/h  "), QStringLiteral("  Stav")};
}

void TVideoSyncCore::SetMedia(double DurationMs, double FrameRate, double ObjectLength)
{
    // NaN fails the comparison and infinity the second test, so the three values are finite and
    // not negative from here on.
    FDuration = DurationMs > 0 && std::isfinite(DurationMs) ? DurationMs : 0;
    FFrameRate = FrameRate > 0 && std::isfinite(FrameRate) ? FrameRate : 0;
    FObjectLength = ObjectLength > 0 && std::isfinite(ObjectLength) ? ObjectLength : 0;
    // The duration is in milliseconds: 25 frames per second over 60000 ms gives 1500 frames.
    FFrameCount = RoundInt(FFrameRate * FDuration / 1000);
}

bool TVideoSyncCore::Calibrated() const
{
    // Both indices are checked before the active video is asked for, so GetActiveVideo is reached
    // only with a playlist and a video selected.
    if (!FMode || FMode->GetActivePlaylistIndex() < 0 || FMode->GetActiveVideoIndex() < 0)
        return false;
    if (FMode->GetActiveVideo().Calibration.isEmpty())
        return false;
    // The calibration sub-mode follows the points even when the option is off.
    return FMode->GetSubMode() == vsmCalibration || FUseCalibration;
}

double TVideoSyncCore::DistanceToTime(double Distance) const
{
    if (Calibrated())
        return Finite(
            CalibratedDistanceToTime(FMode->GetActiveVideo().Calibration, Distance, FDuration / 1000, FObjectLength));
    return Finite(LinearDistanceToTime(Distance, FDuration, FObjectLength));
}

double TVideoSyncCore::DistanceToVideoTime() const
{
    return DistanceToTime(FMode ? FMode->GetMarkDistance() : 0);
}

void TVideoSyncCore::VideoTimeToDistance(double Seconds, double& Distance, int32_t& Speed) const
{
    // The calibrated routine may leave Distance and Speed as they were, so callers pass
    // initialised variables; Tick passes zeros.
    if (Calibrated())
        CalibratedTimeToDistance(FMode->GetActiveVideo().Calibration, Seconds, FDuration / 1000, FObjectLength,
                                 Distance, Speed);
    else
        LinearTimeToDistance(Seconds * 1000, FDuration, FObjectLength, Distance, Speed);
    Distance = Finite(Distance);
}

TVideoTick TVideoSyncCore::UpdatePosition(bool WithCalibration)
{
    if (FPlayer && FMode) {
        const double mark = FMode->GetMarkDistance();
        // Without WithCalibration the seek is linear even for a calibrated video, though the tick
        // that follows still maps by Calibrated.
        const double time = WithCalibration && Calibrated()
                                ? DistanceToVideoTime()
                                : Finite(LinearDistanceToTime(mark, FDuration, FObjectLength));
        FPlayer->SetCurrentPosition(time);
        // The mode receives the position the player reports after the seek, which need not be the
        // one requested.
        FMode->SetActiveVideoPosition(FPlayer->CurrentPosition());
    }
    return Tick();
}

TVideoTick TVideoSyncCore::Tick()
{
    TVideoTick t;
    const double seconds = FPlayer ? Finite(FPlayer->CurrentPosition()) : 0;
    const double ms = seconds * 1000;
    // During a drag the stored position is kept, so a tick does not pull the bar away from the
    // user's hand.
    if (!FVideoShifting)
        FSeekBarPosition = RoundInt(ms);
    t.SeekBarPosition = FSeekBarPosition;
    t.SelectionEnd = RoundInt(ms);
    if (ms > 0) {
        t.Frame = RoundInt(FFrameRate * seconds);
        t.PositionMs = ms;
        VideoTimeToDistance(seconds, t.Distance, t.Speed);
    } else if (Calibrated()) {
        VideoTimeToDistance(0, t.Distance, t.Speed);
    }
    t.Texts = VideoStatusTexts(t.Frame, FFrameCount, t.PositionMs, FDuration, t.Distance, FObjectLength, t.Speed,
                               FPlayer ? FPlayer->StatusText() : QString());
    // This write makes the mark follow the video; it replaces the distance that UpdatePosition
    // started from.
    if (FMode)
        FMode->SetMarkDistance(t.Distance);
    return t;
}

TVideoStepState TVideoSyncCore::PlayerPositionChange(double OldPosition, double NewPosition)
{
    (void)OldPosition;
    TVideoStepState s;
    if (NewPosition == 0) {
        s.Back = false;
    } else if (FDuration > 0 && SameVideoReal(NewPosition, FDuration / 1000)) {
        s.Forward = false;
    }
    if (FMode && FPlayer)
        FMode->SetActiveVideoPosition(FPlayer->CurrentPosition());
    return s;
}

void TVideoSyncCore::SeekBarMove(int Position)
{
    // Without continuous shifting a drag does not seek, and the player moves only at SeekBarUp.
    if (FVideoShifting && FContinuous && FPlayer)
        FPlayer->SetCurrentPosition(Position / 1000.0);
}

void TVideoSyncCore::SeekBarUp(int Position)
{
    if (FPlayer)
        FPlayer->SetCurrentPosition(Position / 1000.0);
    // The flag is cleared after the seek, so a tick arriving during it still leaves the bar alone.
    FVideoShifting = false;
}

double TVideoSyncCore::ContraViewPosition(double MarkDistance, double ContraDistance, double ContraDurationMs) const
{
    const double c = ContraViewTarget(FObjectLength, MarkDistance, ContraDistance);
    if (Calibrated())
        return Finite(CalibratedDistanceToTime(FMode->GetActiveVideo().Calibration, c, ContraDurationMs / 1000,
                                               FObjectLength));
    if (FObjectLength <= 0 || !(ContraDurationMs > 0))
        return 0;
    // On a 1000 m section a target of 680 m in a 60000 ms video opens at 40.8 s.
    return Finite(c / FObjectLength * ContraDurationMs / 1000);
}

double TVideoSyncCore::StepSeconds(const TVideoStep& Step) const
{
    // Five frames at 25 per second are 0.2 s. With rate 0 the same Count is read as milliseconds,
    // which avoids dividing by zero.
    if (Step.Units == suFrame && FFrameRate > 0)
        return Step.Count / FFrameRate;
    return Step.Count / 1000.0;
}

int TVideoSyncCore::StepPage(const TVideoStep& Step) const
{
    return RoundInt(StepSeconds(Step) * 1000);
}
