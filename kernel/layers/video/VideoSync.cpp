/*
 * Converts between video time and section distance, either by one constant rate or piecewise
 * between calibration points. Both calibrated routines search for the first point at or beyond the
 * input, interpolate from the point before it, and treat the stretches before the first and after
 * the last point separately. The results depend on the arguments alone. Units differ: the
 * calibrated routines take seconds, while the linear ones take the duration in milliseconds.
 */
#include "kernel/layers/video/VideoSync.h"

#include "kernel/base/FloatPicture.h"
#include "kernel/base/Format.h"

#include <cmath>

namespace {

// A half goes to the even neighbour.
int32_t roundSpeed(double MetresPerSecond)
{
    // The factor turns metres per second into kilometres per hour: 12.5 gives 45.
    return int32_t(std::nearbyint(MetresPerSecond * 3.6));
}

} // namespace

QString VideoTimeStamp(double Ms)
{
    int64_t ms = int64_t(std::nearbyint(Ms));
    // The remainder keeps the hours at 0 to 23. For example, 3725004 ms gives "01:02:05:004".
    ms = ms < 0 ? 0 : ms % (24LL * 3600 * 1000);
    return QStringLiteral("%1:%2:%3:%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

bool SameVideoReal(double A, double B)
{
    if (A == B)
        return true;
    // The divisor is nonzero in both branches, since two zeros were equal above. Zero against
    // another value gives a difference of 1, so the tolerance never makes a value equal to zero.
    if (A != 0)
        return std::abs(1 - B / A) <= 1e-7;
    return std::abs(1 - A / B) <= 1e-7;
}

double CalibratedDistanceToTime(const TCalibrationRecs& Cal, double Distance, double Duration, double Length)
{
    if (Cal.isEmpty())
        return 0;
    for (qsizetype i = 0; i < Cal.size(); ++i) {
        if (Distance > Cal[i].Distance)
            continue;
        // Before the first point the video is taken to start at 0 m and 0 s: with a point at 100 m
        // and 8 s, 50 m gives 4 s. A first point at 0 m gives its own time and avoids the
        // division.
        if (i == 0)
            return Cal[0].Distance != 0 ? Distance * Cal[0].Time / Cal[0].Distance : Cal[0].Time;
        const TCalibrationRec& a = Cal[i - 1];
        const TCalibrationRec& b = Cal[i];
        // Distance lies beyond a and not beyond b, so the divisor is positive. Between 100 m at 10
        // s and 200 m at 18 s, 150 m gives 14 s.
        return a.Time + (Distance - a.Distance) * (b.Time - a.Time) / (b.Distance - a.Distance);
    }
    const TCalibrationRec& last = Cal.last();
    // A point at or past the section's end leaves nothing to stretch over.
    if (Length - last.Distance <= 0)
        return last.Time;
    // The rest of the video is spread evenly over the rest of the section.
    return last.Time + (Distance - last.Distance) * (Duration - last.Time) / (Length - last.Distance);
}

void CalibratedTimeToDistance(const TCalibrationRecs& Cal, double Time, double Duration, double Length,
                              double& Distance, int32_t& Speed)
{
    for (qsizetype i = 0; i < Cal.size(); ++i) {
        if (Cal[i].Time < Time)
            continue;
        // A point at time 0 has no stretch to take a speed from, and the division by its time
        // below must not be reached.
        if (Cal[i].Time == 0) {
            Distance = Cal[i].Distance;
            Speed = 0;
        } else if (i > 0) {
            const TCalibrationRec& a = Cal[i - 1];
            // The inverse of the mapping above: 10 s at 100 m and 18 s at 200 m give 12.5 m/s, so
            // 14 s is 150 m at 45 km/h.
            const double q = (Cal[i].Distance - a.Distance) / (Cal[i].Time - a.Time);
            Distance = (Time - a.Time) * q + a.Distance;
            Speed = roundSpeed(q);
        } else {
            const double q = Cal[0].Distance / Cal[0].Time;
            Distance = q * Time;
            Speed = roundSpeed(q);
        }
        return;
    }
    // Without points both outputs stay untouched, so the caller must set them beforehand.
    if (Cal.isEmpty())
        return;
    const TCalibrationRec& last = Cal.last();
    const double rest = Duration - last.Time;
    if (rest > 0) {
        const double q = (Length - last.Distance) / rest;
        Distance = q * (Time - last.Time) + last.Distance;
        Speed = roundSpeed(q);
    }
}

double LinearDistanceToTime(double Distance, double DurationMs, double Length)
{
    // The duration is in milliseconds but the result in seconds: 500 m of a 1000 m section filmed
    // in 60000 ms gives 30.
    return Length > 0 ? Distance * (DurationMs / Length) / 1000 : 0;
}

void LinearTimeToDistance(double PositionMs, double DurationMs, double Length, double& Distance, int32_t& Speed)
{
    if (DurationMs <= 0) {
        Distance = 0;
        Speed = 0;
        return;
    }
    Distance = Length / DurationMs * PositionMs;
    // The speed is the average over the section, the same at each position: 1000 m in 60000 ms
    // gives 60 km/h.
    Speed = roundSpeed(Length / (DurationMs / 1000));
}

int FindContraVideo(const TVideoCollection& Videos, int Active, int DateInterval)
{
    if (Active < 0 || Active >= Videos.size() || Videos.size() < 2)
        return -1;
    const TVideoRec& active = Videos[Active];
    int found = -1;
    for (int i = 0; i < Videos.size(); ++i) {
        const TVideoRec& v = Videos[i];
        // Both date limits are strict, so an interval of 0 finds nothing.
        if (i == Active || v.Direct == active.Direct || !(v.ProvideDate > active.ProvideDate - DateInterval) ||
            !(v.ProvideDate < active.ProvideDate + DateInterval))
            continue;
        found = i;
        if (v.LaneNumber == active.LaneNumber)
            break;
    }
    return found;
}

double ContraViewTarget(double Length, double MarkDistance, double Distance)
{
    // With 1000 m, a mark at 300 m and 20 m back the result is 680 m. Near the section's end it
    // can fall below 0.
    return Length - MarkDistance - Distance;
}

TVideoStatusTexts VideoStatusTexts(int32_t Frame, int32_t FrameCount, double PositionMs, double DurationMs,
                                   double Distance, double Length, int32_t Speed, const QString& PlayerStatus)
{
    TVideoStatusTexts t;
    t.Frames = Format(QStringLiteral(" %d/%d fr  "), {Frame, FrameCount});
    t.Times = Format(QStringLiteral(" %s/%s ms  "),
                     {VideoTimeStamp(PositionMs > 0 ? PositionMs : 0), VideoTimeStamp(DurationMs != 0 ? DurationMs : 0)});
    t.Distances = Format(QStringLiteral(" %s/%s m  "), {FormatFloat(QStringLiteral("0.0"), Distance),
                                                         FormatFloat(QStringLiteral("0.0"), Length)});
    t.Speed = Format(QStringLiteral(" %d km/h  "), {Speed});
    t.State = QLatin1Char(' ') + PlayerStatus;
    return t;
}
