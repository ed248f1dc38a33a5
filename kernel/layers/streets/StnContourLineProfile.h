#pragma once
// The figures of a section's height profile, built from the points where the
// section crosses contour lines and the heights of its end nodes: the
// stations of the points along the section, the points that repeat dropped,
// the lowest and highest altitude, the steepest climb and descent in
// degrees, the largest slope between neighbouring points and over any 15 m
// window in per cent, and the length measured with the height.
//
// Altitudes are whole metres, stations whole metres in the profile and
// centimetres in the 15 m computation. Pure functions; any thread.
#include "kernel/base/MapTypes.h"
#include "kernel/layers/streets/StnContourLineFile.h"

#include <cstdint>

// Each point's station: its rounded length along Line (0 when not
// positive); the points sorted by station (stations from 1 000 000 m on by
// their six-digit text, as the stored order has always been), equal
// stations keeping their order.
void SortProfileByStation(tPointContourLine& Profile, const TDynCoordFArray& Line);
// With more than two points, drops every point whose station and altitude
// equal those of the point kept before it; a single point left gets the
// last point of the list before the step again.
void RemoveRepeatedPoints(tPointContourLine& Profile);
// The altitude at a station in centimetres: the first point's before and at
// the first station, the last point's from the last station on, else that
// of the last point not beyond the station.
uint16_t AltitudeAtStation(const tPointContourLine& Profile, double StationCm);
// The slope in per cent of a rise of Rise metres over Distance centimetres,
// rounded; the magnitude, whichever way the section goes.
uint8_t SlopePercent(double Rise, double DistanceCm);
// The largest slope over any 15 m window, windows starting at every whole
// metre, the last one reaching the section's end; over the whole section
// when it is shorter than 15 m.
uint8_t Slope15(const tPointContourLine& Profile, double LineLength);
// MinAltitude, MaxAltitude, MaxGradient, MaxDownGradien, Slope and Slope15
// of Rec from the profile of a section LineLength metres long.
void ProfileStatistics(const tPointContourLine& Profile, double LineLength, tStnContourLineRec& Rec);
// The section's length with the height: the plane length where the profile
// does not change its altitude.
double ProfileLength3D(const tPointContourLine& Profile, double LineLength);
