#pragma once
// The mapping between a road video's time and the distance along its
// section that keeps the video viewer and the video mode's mark in step:
// linear over the whole section, or interpolated between the calibration
// points of a calibrated video; the opposite-direction video of a playlist
// and the spot it opens at; the texts of the viewer's status bar.
//
// Distances are metres from the section line's start in the direction of
// the video, times seconds from the video's start, speeds whole kilometres
// per hour. Pure routines: no state, main thread or any.
#include "kernel/layers/video/VideoTypes.h"

#include <QString>
#include <cstdint>

// The time of Distance by the calibration points Cal (ascending
// distances), with the video's length Duration (seconds) and the section's
// Length (metres) for the stretch after the last point. A section that
// ends at or before the last point gives the last point's time beyond it.
double CalibratedDistanceToTime(const TCalibrationRecs& Cal, double Distance, double Duration, double Length);

// The distance and speed at Time by the calibration points. Beyond the
// last point when the video does not run past it, Distance and Speed are
// left as they were.
void CalibratedTimeToDistance(const TCalibrationRecs& Cal, double Time, double Duration, double Length,
                              double& Distance, int32_t& Speed);

// The linear mapping over the whole section: DurationMs the video's length
// in milliseconds. A section or video of no length maps everything to 0.
double LinearDistanceToTime(double Distance, double DurationMs, double Length);
void LinearTimeToDistance(double PositionMs, double DurationMs, double Length, double& Distance, int32_t& Speed);

// The opposite-direction video of the video at Active in Videos: another
// direction, acquired strictly within DateInterval days of it; of several
// the first on the same lane, else the last; -1 for none.
int FindContraVideo(const TVideoCollection& Videos, int Active, int DateInterval);

// Where the opposite-direction video opens: the mark's spot seen from the
// other end of the section, moved back by Distance metres.
double ContraViewTarget(double Length, double MarkDistance, double Distance);

// The viewer's status-bar panels of one tick.
struct TVideoStatusTexts
{
    QString Frames, Times, Distances, Speed, State;
};
TVideoStatusTexts VideoStatusTexts(int32_t Frame, int32_t FrameCount, double PositionMs, double DurationMs,
                                   double Distance, double Length, int32_t Speed, const QString& PlayerStatus);

// "hh:mm:ss:zzz" of the time of day of Ms milliseconds, rounded to whole
// milliseconds (hours wrap after 24, a negative time is 0).
QString VideoTimeStamp(double Ms);

// Two reals equal, or within a relative 1e-7 of each other: the test the
// mark, the calibration points and the viewer compare distances and times by.
bool SameVideoReal(double A, double B);
