/*
 * Turns the points of a section's height profile into an ordered list and computes the figures
 * stored with it. SortProfileByStation comes first, because it sets the Shift that the other
 * functions use; RemoveRepeatedPoints compares neighbours and needs that order. ProfileStatistics
 * and ProfileLength3D then read the finished list. Shift and altitude are in metres, but stations
 * passed to AltitudeAtStation are in centimetres.
 */
#include "kernel/layers/streets/StnContourLineProfile.h"

#include "kernel/base/Polyline.h"
#include "kernel/base/Rounding.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Degrees in a radian, as the stored figures were computed with.
constexpr double DegreesPerRadian = 57.29577951308232;
// The 15 m window of Slope15, in centimetres.
constexpr double WindowCm = 1500;

// The kernel's rounding of figures to whole numbers: halves to even.
int64_t roundEven(double Value) { return int64_t(std::nearbyint(Value)); }

// Clamps before narrowing, so 300 is stored as 255 instead of wrapping to 44.
uint8_t toByte(int64_t Value) { return uint8_t(std::clamp<int64_t>(Value, 0, 255)); }

} // namespace

void SortProfileByStation(tPointContourLine& Profile, const TDynCoordFArray& Line)
{
    struct TKeyed
    {
        QString Key;
        int64_t Station;
        tPointContourLineRec Point;
    };
    QList<TKeyed> keyed;
    keyed.reserve(Profile.size());
    for (const tPointContourLineRec& p : Profile) {
        // Halves go to the even metre: 2.5 gives 2, 3.5 gives 4.
        int64_t station = roundEven(StationOnLine(p.Point, Line));
        if (station <= 0)
            station = 0;
        keyed.append({QString::number(station).rightJustified(6, QLatin1Char('0')), station, p});
    }
    // Zero padding makes text order equal number order up to six digits: "000009" precedes
    // "000010". Points of equal station keep their incoming order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const TKeyed& a, const TKeyed& b) { return a.Key < b.Key; });
    Profile.clear();
    for (TKeyed& k : keyed) {
        k.Point.Shift = uint16_t(k.Station);
        Profile.append(k.Point);
    }
}

void RemoveRepeatedPoints(tPointContourLine& Profile)
{
    if (Profile.size() <= 2)
        return;
    const tPointContourLineRec last = Profile.last();
    tPointContourLine kept{Profile.first()};
    for (int i = 1; i < Profile.size(); ++i) {
        const tPointContourLineRec& p = Profile[i];
        if (p.Altitude == kept.last().Altitude && p.Shift == kept.last().Shift)
            continue;
        kept.append(p);
    }
    // When every point repeats the first, the last is added back so that the profile still has two
    // ends.
    if (kept.size() == 1)
        kept.append(last);
    Profile = kept;
}

uint16_t AltitudeAtStation(const tPointContourLine& Profile, double StationCm)
{
    if (Profile.isEmpty())
        return 0;
    if (StationCm == 0)
        return Profile.first().Altitude;
    if (StationCm >= double(Profile.last().Shift) * 100)
        return Profile.last().Altitude;
    if (StationCm <= double(Profile.first().Shift) * 100)
        return Profile.first().Altitude;
    // Searches backwards for the last point at or before the station, without interpolating. With
    // shifts 0, 10, 25 and altitudes 200, 205, 210, station 1200 gives 205.
    for (qsizetype i = Profile.size() - 1; i >= 0; --i)
        if (double(Profile[i].Shift) * 100 <= StationCm)
            return Profile[i].Altitude;
    return Profile.first().Altitude;
}

uint8_t SlopePercent(double Rise, double DistanceCm)
{
    const double t = std::fabs(Rise);
    // The rise is divided by the sloping length: 3 m over 400 cm gives 3 / 5, so 60.
    const double h = std::hypot(DistanceCm / 100, t);
    if (!(h > 0))
        return 0;
    return toByte(roundEven(t / h * 100));
}

uint8_t Slope15(const tPointContourLine& Profile, double LineLength)
{
    const double lc = LineLength * 100;
    auto step = [&](double From, double To) {
        return SlopePercent(double(AltitudeAtStation(Profile, To)) - double(AltitudeAtStation(Profile, From)),
                            To - From);
    };
    if (lc < WindowCm)
        return step(0, double(roundEven(lc)));
    // The window moves in 1 m steps. For 17.5 m, n is 250 / 100 = 2: windows start at 0 and 100,
    // and the last runs from 200 to the line's end at 1750.
    const int64_t n = roundEven(std::trunc(lc - WindowCm)) / 100;
    uint8_t best = 0;
    for (int64_t k = 0; k < n; ++k) {
        const double f = 100.0 * double(k);
        best = std::max(best, step(f, f + WindowCm));
    }
    const double f = 100.0 * double(n);
    return std::max(best, step(f, double(roundEven(lc))));
}

void ProfileStatistics(const tPointContourLine& Profile, double LineLength, tStnContourLineRec& Rec)
{
    // Starting values for the search; an empty profile keeps 65535 and 0.
    Rec.MinAltitude = 65535;
    Rec.MaxAltitude = 0;
    Rec.MaxGradient = 0;
    Rec.MaxDownGradien = 0;
    Rec.Slope = 0;
    Rec.Slope15 = 0;
    for (const tPointContourLineRec& p : Profile) {
        Rec.MinAltitude = std::min(Rec.MinAltitude, p.Altitude);
        Rec.MaxAltitude = std::max(Rec.MaxAltitude, p.Altitude);
    }
    double largest = 0;
    for (int i = 0; i + 1 < Profile.size(); ++i) {
        const tPointContourLineRec& a = Profile[i];
        const tPointContourLineRec& b = Profile[i + 1];
        if (a.Altitude == b.Altitude)
            continue;
        // Measured between the coordinates, not the rounded shifts. A rise of 5 m over 5 m gives
        // 45 degrees and a slope of 70.71.
        double d = std::hypot(b.Point.X - a.Point.X, b.Point.Y - a.Point.Y);
        if (d < 0.0001)
            d = 0;
        if (d == 0)
            continue;
        const double t = std::fabs(double(b.Altitude) - double(a.Altitude));
        const uint8_t angle = toByte(roundEven(std::atan(t / d) * DegreesPerRadian));
        if (b.Altitude > a.Altitude)
            Rec.MaxGradient = std::max(Rec.MaxGradient, angle);
        else
            Rec.MaxDownGradien = std::max(Rec.MaxDownGradien, angle);
        const double value = t / std::hypot(d, t) * 100;
        if (value > 0)
            largest = std::max(largest, value);
    }
    if (Rec.MaxAltitude != Rec.MinAltitude) {
        Rec.Slope = float(RoundDecimalsHalfEven(largest, 2));
        Rec.Slope15 = Slope15(Profile, LineLength);
    }
}

double ProfileLength3D(const tPointContourLine& Profile, double LineLength)
{
    if (Profile.size() < 2)
        return LineLength;
    double sum = Profile.first().Shift;
    bool changed = false;
    for (int i = 1; i < Profile.size(); ++i) {
        const double ds = double(Profile[i].Shift) - double(Profile[i - 1].Shift);
        const double da = double(Profile[i].Altitude) - double(Profile[i - 1].Altitude);
        if (da != 0) {
            sum += std::hypot(ds, da);
            changed = true;
        } else {
            sum += ds;
        }
    }
    // The part after the last point counts as flat. Shifts 0 and 4 with a 3 m rise on a 20 m line
    // give 5 + 16 = 21. Without any rise the exact line length is returned, free of the shifts'
    // rounding.
    return changed ? sum + (LineLength - Profile.last().Shift) : LineLength;
}
