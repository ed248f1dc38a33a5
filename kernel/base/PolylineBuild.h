#pragma once
// New geometry from coordinate arrays: parallels and bands, clipping by a
// rectangle or a straight line, areas dissolved along shared edges, common
// length of two line sets, positions along lines for symbols, labels and
// station marks, and smooth curves through control points.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/MapTypes.h"

#include <functional>
#include <vector>

using TPlacementCallback = std::function<void(const TMapCoordF& p, float angle)>;
using TMeasuredPlacementCallback = std::function<void(const TMapCoordF& p, double value, float angle)>;

// Positive distances lie on the side of CoordFromAbscissa; a closed line gives
// a closed parallel contour. Vertices sharper than MinAngle get two points.
TDynCoordFArray OffsetLine(const TDynCoordFArray& line, double distance, float minAngle);
TDynCoordFArray OffsetArea(const TDynCoordFArray& contour, double distance, float minAngle);
TDynCoordFArray OffsetBand(const TDynCoordFArray& line, double distance1, double distance2);
// Rect is axis-parallel with P1 <= P2; its angle is not used.
TLines ClipLineToRect(const TDynCoordFArray& line, const TMapRectF& rect);
TLines ClipLinesToRect(const TLines& lines, const TMapRectF& rect);
// Lines as one array of points and the end of each line in it: clipping
// many short runs in turn allocates nothing once its arrays have grown.
struct TFlatLines
{
    std::vector<TMapCoordF> Points;
    std::vector<size_t> Ends;
    void Clear()
    {
        Points.clear();
        Ends.clear();
    }
    void Append(const TMapCoordF* First, size_t Count)
    {
        Points.insert(Points.end(), First, First + Count);
        Ends.push_back(Points.size());
    }
    size_t Count() const { return Ends.size(); }
    size_t Begin(size_t Line) const { return Line == 0 ? 0 : Ends[Line - 1]; }
};
// ClipLinesToRect of Lines, in place; Scratch is its working memory.
void ClipFlatLinesToRect(TFlatLines& Lines, const TMapRectF& rect, TFlatLines& Scratch);
TDynCoordFArray ClipAreaToRect(const TDynCoordFArray& contour, const TMapRectF& rect);
TLines ClipAreasToRect(const TLines& contours, const TMapRectF& rect);
// The parts on the non-positive side of the straight line AB.
TLines ClipLinesByLine(const TLines& lines, const TMapCoordF& a, const TMapCoordF& b);
TLines ClipAreasByLine(const TLines& contours, const TMapCoordF& a, const TMapCoordF& b);
TLines MergeAreas(const TLines& contours);
double LinesOverlapLength(const TLines& a, const TLines& b);
void DistributeAlongLine(const TDynCoordFArray& line, const TPlacementCallback& callback, double spacing);
void DistributeAlongLines(const TLines& lines, int mode, const TPlacementCallback& callback, double spacing);
void LabelPlacesAlongLines(const TLines& lines, const TMeasuredPlacementCallback& callback, double spacing);
void StationMarksAlongLine(const TDynCoordFArray& line, const TStationing& stationing,
                           const TMeasuredPlacementCallback& callback, double step);
TMapCoordF BezierCoord(const TMapCoordF& p0, const TMapCoordF& p1, const TMapCoordF& p2, const TMapCoordF& p3,
                       double t);
TDynCoordFArray BSplineToCoords(const TDynCoordFArray& line, double step);
TDynCoordFArray CurveToCoords(const TDynCoordFArray& line, double step);
