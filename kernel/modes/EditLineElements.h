#pragma once
// The work on the elements of an edited object that the line and the area
// edit modes share: finding the vertex or segment at the pointer, the
// position rules of a new vertex, the snap target of a dragged vertex, the
// selection of vertices, deleting vertices and short elements, and the set
// of elements split off into a separate object. An element is an open
// polyline in a line and a ring in an area: with Closed the segment after
// the last vertex runs back to the first one and vertex indices wrap.
//
// Everything works on the elements as values (TLines), so that the object's
// element list is read once (it is shared, not copied) and written back
// once after a change. Pure functions; main thread only by their callers.
#include "kernel/base/DynArrays.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/SweepLine.h"

#include <QString>

#include <functional>
#include <vector>

class IGrfObject;

// One selected vertex: element Obj, vertex Point.
struct TELSelectItem
{
    int Obj = -1;
    int Point = -1;
    friend bool operator==(const TELSelectItem&, const TELSelectItem&) = default;
};
// The selected vertices in the order of selection; the last entry is the
// last selected vertex. No entry twice.
using FELSelect = std::vector<TELSelectItem>;

// The name of the object's application data that holds the split set.
inline const QString SplitAppData = QStringLiteral("Split");

// "č. " + index + 1.
QString ElementName(int Index);
QString PointName(int Index);
// Segment Index of an element of Count vertices: "i+1-i+2"; the closing
// segment of a ring is "n-1".
QString EdgeName(int Index, int Count, bool Closed);

// Segments of an element of Count vertices.
int SegmentCount(int Count, bool Closed);
// The end vertex of segment Index (the first vertex for a ring's closing
// segment).
int SegmentEnd(int Index, int Count);

// What the scan at the pointer found.
enum class TElementHitKind { None, Vertex, CurrentSegment, Segment };
struct TElementHit
{
    TElementHitKind Kind = TElementHitKind::None;
    int Element = -1;
    int Index = -1;
};

// The scan of a hit test at P with tolerance T (strictly nearer counts):
// 1. the vertices of element Current (when it exists), then of every other
//    element; within an element from the last vertex to the first. The
//    first vertex within T is offered to Gives; when it takes it the scan
//    ends with it, otherwise the element is left and the next one tried;
// 2. with CurrentSegmentsFirst, the segments of element Current in index
//    order (kind CurrentSegment);
// 3. the segments of every element in index order (kind Segment, or
//    CurrentSegment for those of element Current when they were not tried
//    before). Gives must answer the same for the same vertex: an element
//    is not scanned twice.
TElementHit ElementHitScan(const TLines& Elements, bool Closed, int Current, const TMapCoordF& P, double T,
                           const std::function<bool(int Element, int Vertex)>& Gives, bool CurrentSegmentsFirst);

// The position of a new vertex of element Current for a pointer at P: with
// Angle > 0 on a ray from the element's last vertex L turned from the
// direction of the vertex before L (or of the point one metre further in Y
// when L is the only one) by a whole multiple of Angle, at the pointer's
// distance from L; with Radius > 0 then exactly Radius from L. P itself
// when the element does not exist or has no vertex.
TMapCoordF ConstrainElementPoint(const TLines& Elements, int Current, const TMapCoordF& P, float Angle,
                                 double Radius);

// The first vertex within T of P that is not selected: element First (when
// it exists) first, then every element in index order; within an element
// from the first vertex to the last. Element and Index -1 when none.
TElementHit SnapTargetScan(const TLines& Elements, int First, const TMapCoordF& P, double T,
                           const FELSelect& Select);

// The selection.
void SelectPoint(FELSelect& Select, int E, int P);
// The last entry takes the place of the removed one.
void UnselectPoint(FELSelect& Select, int E, int P);
bool PointSelected(const FELSelect& Select, int E, int P);
// The entry of (E, P) changes places with the last one.
void SelectPointLast(FELSelect& Select, int E, int P);

// The runs of consecutive selected vertices of Element, which is element E,
// from the first vertex to the last (a run does not go on past the last
// vertex).
QList<TDynCoordFArray> SelectedRuns(const TDynCoordFArray& Element, const FELSelect& Select, int E);

// Moves ElementIndex on to the next element, from the last back to the
// first, when it names no element or every vertex of its element is
// selected; Elements must not be empty.
void StepToNextElement(const TLines& Elements, const FELSelect& Select, int& ElementIndex);
// Every vertex of element E selected, in vertex order (nothing when E does
// not exist).
void SelectElementPoints(FELSelect& Select, const TLines& Elements, int E);

// Every vertex of every element selected, in element and vertex order.
void SelectAllPoints(FELSelect& Select, const TLines& Elements);
// The selection of every vertex turned over.
void InvertSelection(FELSelect& Select, const TLines& Elements);
// The existing selected vertices moved by (DY, DX).
void MoveSelectedPoints(TLines& Elements, const FELSelect& Select, double DY, double DX);
// The coordinates of the existing selected vertices, in selection order.
TDynCoordFArray SelectedCoords(const TLines& Elements, const FELSelect& Select);
// Where drawing goes on from: the last selected vertex, or without a
// selection the last vertex of element Current; null when there is none.
TMapCoordF ActiveElementCoord(const TLines& Elements, const FELSelect& Select, int Current);

// Deletes vertex P of element E, unselects it and moves the selected
// vertices above it in E one place down.
void DeleteElementPoint(TLines& Elements, FELSelect& Select, int E, int P);

// Deletes every selected vertex, the last selected first; the selection
// ends empty.
void DeleteSelectedPoints(TLines& Elements, FELSelect& Select);

// Clears the selection and deletes, from the last element to the first,
// every element of at most MinCount vertices; the split set follows the
// renumbering (a deleted element leaves it) and ElementIndex moves down for
// every deleted element before it.
void RemoveShortElements(TLines& Elements, FELSelect& Select, int& ElementIndex, int MinCount,
                         TIntegerDynArray& Split);

// The split set as the object keeps it, and back.
TIntegerDynArray ReadSplitSet(const IGrfObject& Obj);
void WriteSplitSet(IGrfObject& Obj, const TIntegerDynArray& Split);

// The split set after element Cut was cut and NewElement made of its other
// part: both halves are placed, NewElement starts the set, and every other
// element follows the group of its nearest placed neighbour, nearest pair
// first (PairDistance(i, j) for element i with a vertex to element j; only
// a strictly smaller distance replaces the best pair, or any pair that
// Replaces says wins). The group of the smaller or equal total Measure
// becomes the set. Empty with fewer than two elements or Cut = NewElement.
TIntegerDynArray UpdatedSplitSet(const TLines& Elements, int Cut, int NewElement,
                                 const std::function<double(int I, int J)>& PairDistance,
                                 const std::function<double(int I)>& Measure,
                                 const std::function<bool(int I, int J)>& Replaces = {});
// The pair distance of lines: the nearer of the two end vertices of I to the
// polyline J (1e300 when J has fewer than two vertices).
double LineEndsDistance(const TLines& Elements, int I, int J);

// The crossings and touches of the elements among themselves, as the sweep
// line finds them over all elements, but with the sweep run only over the
// runs of segments whose boxes meet a box of a segment that is not their
// neighbour: the others can neither cross nor touch anything.
TCrosses ElementCrossings(const TLines& Elements, bool Closed);
