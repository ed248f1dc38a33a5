#pragma once
// Everyday operations on coordinate arrays: a TDynCoordFArray is a polyline or
// an area contour, a TLines several of them. Pure functions on values; points
// compare within 0.0001 and the null coordinate stands for "no point".
#include "kernel/base/MapTypes.h"
#include "kernel/base/Transformation.h"

#include <initializer_list>

// Building and editing
void AddCoord(TDynCoordFArray& line, const TMapCoordF& p);
void InsertCoord(TDynCoordFArray& line, qsizetype index, const TMapCoordF& p);
void DeleteCoord(TDynCoordFArray& line, qsizetype index);
TDynCoordFArray CoordFToArray(const TMapCoordF& p);
TDynCoordIArray CoordIToArray(const TMapCoordI& p);
TDynCoordFArray AbscissaToArray(const TMapCoordF& a, const TMapCoordF& b);
// Close appends the first point once more, whatever the last one is.
TDynCoordFArray CoordsToCoordArray(std::initializer_list<TMapCoordF> points, bool close);
TDynCoordFArray CoordsToCoordArray(const TDynCoordFArray& points, bool close);
// Pairs of (Y, X); a last value without its partner is left out.
TDynCoordFArray DoublesToCoordArray(std::initializer_list<double> values, bool close);
TDynCoordFArray ReverseCoords(const TDynCoordFArray& line);
TDynCoordFArray JoinCoords(const TDynCoordFArray& a, const TDynCoordFArray& b);
TDynCoordFArray RemoveDuplicateCoords(const TDynCoordFArray& line);
TDynCoordFArray RemoveDuplicateCoordsRing(const TDynCoordFArray& line);
TDynCoordFArray CloseCoords(const TDynCoordFArray& line);
TLines CloseLines(const TLines& lines);
TDynCoordFArray RoundCoords(const TDynCoordFArray& line);
TLines ConcatLines(const TLines& a, const TLines& b);
void AddLine(TLines& lines, const TDynCoordFArray& line);
void DeleteLine(TLines& lines, qsizetype index);

// Transformation
TDynCoordFArray TransformCoords(const TDynCoordFArray& line, const TTransformation& tran);
TDynCoordFArray TransformCoordsI(const TDynCoordIArray& line, const TTransformation& tran);
TLines TransformLines(const TLines& lines, const TTransformation& tran);
TLines TransformLinesI(const TLinesI& lines, const TTransformation& tran);

// Measures and positions; stations are lengths along the polyline from its start.
double PolylineLength(const TDynCoordFArray& line);
double LinesLength(const TLines& lines);
TMapCoordF PolylinePointAt(const TDynCoordFArray& line, double station, double offset);
float PolylineAngleAt(const TDynCoordFArray& line, double station);
double StationOnLine(const TMapCoordF& p, const TDynCoordFArray& line);
TMapCoordF NearestCoordOnLine(const TDynCoordFArray& line, const TMapCoordF& p);
TMapCoordF NearestCoordOnLines(const TLines& lines, const TMapCoordF& p);
double DistanceToLine(const TMapCoordF& p, const TDynCoordFArray& line);
double DistanceToLines(const TMapCoordF& p, const TLines& lines);
TDynCoordFArray CutPolyline(const TDynCoordFArray& line, double from, double to);
TDynCoordFArray PolylineSection(const TDynCoordFArray& line, double from, double to);

// Combining and thinning
TDynCoordFArray ChainLines(const TLines& lines);
TLines JoinLines(const TLines& lines);
TDynCoordFArray ReduceLine(const TDynCoordFArray& line, double tolerance);
TDynCoordFArray ReduceArea(const TDynCoordFArray& contour, double tolerance);

// Comparison
bool SameCoords(const TDynCoordFArray& a, const TDynCoordFArray& b);
bool SameLines(const TLines& a, const TLines& b);
int CompareCoords(const TMapCoordF& a, const TMapCoordF& b);
int CompareCoordArrays(const TDynCoordFArray& a, const TDynCoordFArray& b);
int CompareLines(const TLines& a, const TLines& b);
