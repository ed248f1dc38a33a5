#pragma once
// The engine for work on whole contours. Polylines and closed area contours are
// cut into horizontal slabs at the height of every vertex; from that structure
// the engine tells where contours cross or touch, whether a point lies in an
// area, the size and centre of gravity of an area, which parts of lines lie
// inside or outside areas, and how two areas combine.
//
// Calling order: AddContour (one or more), MakeSweep, then queries. Where
// crossings matter: Crossing, InsertCrosses with its result, MakeSweep again,
// then the query.
#include "kernel/base/MapTypes.h"

#include <QList>
#include <QStringList>
#include <cstdint>
#include <memory>

// One edge as stored in one slab.
struct TEdge
{
    double X = 0;   // X at the slab's lower boundary; a horizontal edge's left end
    double T = 0;   // dX/dY; the largest finite double for a horizontal edge
    int32_t ElmId = 0;
    int32_t CoordAId = 0;   // oriented so that A.Y <= B.Y, and A.X < B.X when horizontal
    int32_t CoordBId = 0;
    bool Closed = false;    // the closing edge of a closed contour
};
using TEdges = QList<TEdge>;

struct tActSegment
{
    double Y = 0;   // lower boundary of the slab
    TEdges Edges;   // sorted by X, then T, then contour index descending
};
using tSLData = QList<tActSegment>;

enum TCrossType { ctTouch, ctCross };

struct TCross
{
    TCrossType CrossType = ctTouch;
    TMapCoordF Point;   // rounded to millimetres
    TEdge Edge;         // the edge on which the point lies, as stored in its slab
};
using TCrosses = QList<TCross>;

enum TIntersectAreaOperator { iaoIntersection, iaoUnion, iaoDifferenceA, iaoDifferenceB };
enum TIntersectLineOperator { iloIntersection, iloDifference };

class ISweepLine
{
public:
    virtual ~ISweepLine() = default;
    virtual void AddContour(const TLines& lines, bool closed) = 0;
    virtual void MakeSweep() = 0;
    virtual void Info(QStringList& list) const = 0;
    virtual TLines Contour() const = 0;
    virtual TCrosses Crossing() const = 0;
    virtual bool PointInArea(const TMapCoordF& p) const = 0;
    virtual void InsertCrosses(const TCrosses& crosses) = 0;
    virtual double AreaSize() const = 0;
    virtual TMapCoordF GravityCentre() const = 0;
    virtual TLines LineIntersect(int lineIndex, TIntersectLineOperator op) const = 0;
    virtual TLines AreaIntersect(int elementIndex, TIntersectAreaOperator op) const = 0;
    virtual TCrosses LinesCrossing(int lineIndex) const = 0;
};
using ISweepLinePtr = std::shared_ptr<ISweepLine>;

class TSweepLine : public ISweepLine
{
public:
    void AddContour(const TLines& lines, bool closed) override;
    void MakeSweep() override;
    void Info(QStringList& list) const override;
    TLines Contour() const override { return Contours; }
    TCrosses Crossing() const override;
    bool PointInArea(const TMapCoordF& p) const override;
    void InsertCrosses(const TCrosses& crosses) override;
    double AreaSize() const override;
    TMapCoordF GravityCentre() const override;
    TLines LineIntersect(int lineIndex, TIntersectLineOperator op) const override;
    TLines AreaIntersect(int elementIndex, TIntersectAreaOperator op) const override;
    TCrosses LinesCrossing(int lineIndex) const override;

    const tSLData& SlabData() const { return Slabs; }

private:
    // The slab i with Y(i) <= y < Y(i + 1); the last one for its own Y; -1
    // outside.
    int FindSlab(double y) const;
    const TMapCoordF& Vertex(int elm, int index) const;
    const TMapCoordF& A(const TEdge& e) const { return Vertex(e.ElmId, e.CoordAId); }
    const TMapCoordF& B(const TEdge& e) const { return Vertex(e.ElmId, e.CoordBId); }
    // Pairs of edges are examined when accept(edge1, edge2) holds.
    template <typename Accept>
    TCrosses FindCrossings(Accept accept) const;
    // The signed trapezoids of every band, handed to visit(band, x0, x1, h).
    template <typename Visit>
    void WalkBands(Visit visit) const;

    tSLData Slabs;
    TLines Contours;
    QList<bool> ClosedFlags;
};

ISweepLinePtr NewSweepLine();
