// The user line painter: the definition's start, regular and end sections
// laid along each polyline. Every segment is a strip of the pattern's width
// whose ends are cut by the joins with the neighbouring segments, so that the
// strips of two segments meet at the corner without a gap or an overlap.
#include "kernel/base/AreaOps.h"
#include "kernel/base/DrawingProblems.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/objects/CustomPatterns.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"

#include <array>
#include <cmath>

namespace {

// Thrown when the callback asks to stop: a silent end of the run.
KARBO_DECLARE_EXCEPTION(TPatternCancelled, EAbort)

constexpr double ShortSegment = 1e-4;
// Rounding noise of stretched sections, which meet exactly in theory.
constexpr double Slack = 1e-9;
// A neighbour turning back sharper than this is no join partner.
constexpr double JoinAngleMin = M_PI / 12;
constexpr uint8_t TextKind = 4;

// The values index FGroups and FExtents, so they must stay 0, 1 and 2.
enum TSectionKind { skStart, skRegular, skEnd };

// An axis-parallel extent of the definition's objects in the local frame.
struct TExtent
{
    double MinY = 0, MaxY = 0, MinX = 0, MaxX = 0;
    bool Empty = true;
    void Add(const TMapCoordF& P)
    {
        // The first point sets all four bounds. Without this the starting zeros would count as a
        // point: one at Y 5 would give 0 to 5 and not 5 to 5.
        if (Empty) {
            MinY = MaxY = P.Y;
            MinX = MaxX = P.X;
            Empty = false;
            return;
        }
        MinY = std::min(MinY, P.Y);
        MaxY = std::max(MaxY, P.Y);
        MinX = std::min(MinX, P.X);
        MaxX = std::max(MaxX, P.X);
    }
};

// The straight line through A and B turned so that Inside lies on its
// non-positive side (the side the clipping routines keep).
std::pair<TMapCoordF, TMapCoordF> KeepingLine(TMapCoordF A, TMapCoordF B, const TMapCoordF& Across,
                                              const TMapCoordF& Inside)
{
    // The points coincide when the pattern has no width, as both edges then lie on the axis. The
    // direction across the segment stands in, so that the line stays defined.
    if (CoordDistance(A, B) < 1e-9)
        B = A + Across;
    // Swapping the points leaves the line where it is and only changes the sign of its sides.
    if (SignedDistanceToLine(Inside, A, B) > 0)
        std::swap(A, B);
    return {A, B};
}

// Places one definition along polylines. The caller sets the public fields for each polyline and
// then calls Segment for its segments in order; Segment works out the cuts and the sections that
// reach the segment, Section places the objects of one section, and Emit hands them to the
// callback.
class TLinePlacer
{
public:
    // Sorts the objects by section once, so that Section need not look through all of them each
    // time. Def, Callback and Visible are not copied and must outlive the placer.
    TLinePlacer(const IObjLineDef& Def, const TCustomCallback& Callback, const TMapRectF* Visible)
        : FDef(Def), FCallback(Callback), FVisible(Visible)
    {
        for (int i = 0; i < Def.ObjectCount(); ++i) {
            const IGrfObjectPtr Obj = Def.GetObjects(i);
            if (!Obj)
                continue;
            const int Group = GroupOf(Def.GetObjectPlacement(i));
            // The index of the definition is kept, since the period, shift and instant flag are
            // later asked for by it.
            FGroups[Group].append(i);
            const TMapRectF R = Obj->Rect(0);
            FExtents[Group].Add(R.P1);
            FExtents[Group].Add(R.P2);
        }
    }

    // The zoomed width of the definition. The strip's edges run at W and -W from the axis, so it
    // reaches W to either side.
    double W = 0, ZoomWidth = 0;
    // Zoomed lengths of the start, regular and end section, in map units. S and E are negative for
    // a ring.
    double S = 0, L = 0, E = 0;
    // The length the pattern is laid over: the line's own length, the pattern's length for
    // llFixed, or the way round a ring.
    double Total = 0;
    bool Closed = false;

    // One segment from A to B, T along the polyline, with its neighbours.
    void Segment(const TMapCoordF& A, const TMapCoordF& B, double T, TMapCoordF P, TMapCoordF N, bool First)
    {
        const double Len = CoordDistance(A, B);
        // So short a segment has no dependable direction. SegmentLength counts it as 0, so leaving
        // it out does not shift the pattern on the next ones.
        if (Len < ShortSegment || (FVisible && !Reaches(A, B)))
            return;
        // Putting the neighbour on the segment's own end makes the distance test below fail, which
        // leaves that end cut square.
        if (!IsJoin(P, A, B))
            P = A;
        if (!IsJoin(A, B, N))
            N = B;
        const TMapCoordF U = UnitVector(A, B);
        // The coordinate takes Y first: a U of Y 1, X 0 gives an Across of Y 0, X 1, at a right
        // angle to it.
        const TMapCoordF Across(-U.X, U.Y);
        // Stations along the segment where each edge starts and ends. They begin as square cuts
        // and move only where a join is found.
        std::array<double, 2> StartLimit{0, 0}, EndLimit{Len, Len};
        for (int e = 0; e < 2; ++e) {
            const double Side = e == 0 ? W : -W;
            const TAbscissa Edge{CoordFromAbscissa(A, B, 0, Side), CoordFromAbscissa(A, B, Len, Side)};
            if (CoordDistance(P, A) >= ShortSegment) {
                // This edge meets the neighbour's edge on the same side. For a segment 10 long
                // with W = 2 and a right angle at B, one edge ends at 12 and the other at 8. When
                // there is no intersection, the square cut stays.
                const TMapCoordF X = StraightLinesIntersection(
                    Edge, TAbscissa{CoordFromAbscissa(P, A, 0, Side), CoordFromAbscissa(P, A, 1, Side)});
                if (!X.IsNull())
                    StartLimit[e] = StationOnAbscissa(X, A, B);
            }
            if (CoordDistance(B, N) >= ShortSegment) {
                const TMapCoordF X = StraightLinesIntersection(
                    Edge, TAbscissa{CoordFromAbscissa(B, N, 0, Side), CoordFromAbscissa(B, N, 1, Side)});
                if (!X.IsNull())
                    EndLimit[e] = StationOnAbscissa(X, A, B);
            }
        }
        // The outermost stations of both edges, so that a section reaching only into the outer
        // corner of a join is still placed.
        const double UsableStart = T + std::min(StartLimit[0], StartLimit[1]);
        const double UsableEnd = T + std::max(EndLimit[0], EndLimit[1]);
        // The cut crosses the axis midway between its two edge stations. One unit from there into
        // the segment gives a point that is surely on the side to keep.
        const TMapCoordF StartMid = CoordFromAbscissa(A, B, (StartLimit[0] + StartLimit[1]) / 2, 0);
        const TMapCoordF EndMid = CoordFromAbscissa(A, B, (EndLimit[0] + EndLimit[1]) / 2, 0);
        FStartCut = KeepingLine(CoordFromAbscissa(A, B, StartLimit[0], W), CoordFromAbscissa(A, B, StartLimit[1], -W),
                                Across, StartMid + U);
        FEndCut = KeepingLine(CoordFromAbscissa(A, B, EndLimit[0], W), CoordFromAbscissa(A, B, EndLimit[1], -W),
                              Across, EndMid - U);
        // From here on Section and Cut work with these members, so they must all be set before the
        // first Section call.
        FA = A;
        FB = B;
        FU = U;
        FAcross = Across;
        FLen = Len;
        FT = T;
        FFirst = First;

        // The end section's beginning cuts the regular sections before it.
        const bool HasEnd = !Closed && E > 0 && Total > S;
        const double EndBegin = std::min(Total - E, Total - S);
        // The third cut is needed only where the end section begins before the segment's furthest
        // edge station.
        FRegularCut = HasEnd && EndBegin - T < std::max(EndLimit[0], EndLimit[1]);
        if (FRegularCut) {
            // The station is negative when the end section began on an earlier segment. The cut
            // then lies before A, and the regular pieces beyond it fall away.
            const TMapCoordF C = CoordFromAbscissa(A, B, EndBegin - T, 0);
            FRegularCutLine = KeepingLine(C, C + Across, Across, C - U);
            FRegularLimit = EndBegin - T;
        }

        if (S > 0 && Overlaps(0, S, UsableStart, UsableEnd))
            Section(skStart, 0, S, FDef.GetStartLength(), 0);
        if (Total > S + E && L > 0) {
            // n is the index of the last section, which may be a partial one. With Total 10.5, S
            // and E 1 and L 2, n = trunc(4.25) = 4: sections begin at 1, 3, 5, 7 and 9, and the
            // end section cuts the last at 9.5. Slack keeps a quotient just below a whole number
            // from losing a section.
            const double n = std::trunc((Total - S - E) / L + Slack);
            // Sections k with S + (k + 1)L > UsableStart and S + kL < UsableEnd.
            const double kFrom = std::max(0.0, std::floor((UsableStart - S) / L - 1) + 1);
            // Sections that only touch a limit are left out. With S = 1, L = 2 and a usable part
            // from 5 to 9, k runs from 2 to 3: section 1 ends at 5 and section 4 begins at 9.
            const double kTo = std::min(n, std::ceil((UsableEnd - S) / L) - 1);
            for (double k = kFrom; k <= kTo; ++k)
                Section(skRegular, S + k * L, L, FDef.GetLength(), int64_t(k));
        }
        if (HasEnd && Overlaps(EndBegin, E, UsableStart, UsableEnd))
            Section(skEnd, EndBegin, E, FDef.GetEndLength(), 0);
    }

private:
    // Any placement other than start or end counts as regular.
    static int GroupOf(TLineObjPlacement Placement)
    {
        return Placement == lopStart ? skStart : Placement == lopEnd ? skEnd : skRegular;
    }
    static bool Overlaps(double From, double Length, double UsableStart, double UsableEnd)
    {
        return From + Length > UsableStart && From < UsableEnd;
    }
    static bool IsJoin(const TMapCoordF& A, const TMapCoordF& V, const TMapCoordF& B)
    {
        // A straight run has an angle of half a turn. The edges meet W / tan(angle / 2) from the
        // corner, which is about 7.6 W at the 15 degree limit and grows without bound below it;
        // the 8 widths in Reaches rest on this limit.
        const double Angle = AngleOf3Points(A, V, B, true);
        return Angle >= JoinAngleMin && Angle <= 2 * M_PI - JoinAngleMin;
    }

    // Places one section on the current segment. A section that spans a corner comes here once for
    // each segment it reaches, is laid straight along each of them, and is cut down to the part
    // that belongs there.
    void Section(TSectionKind Kind, double Position, double ZoomedLength, double DefLength, int64_t k)
    {
        if (FGroups[Kind].isEmpty())
            return;
        // Local origin to the section's place, the definition's length along
        // Y to the zoomed length, the width across to the zoomed width.
        const double Along = AlongScale(ZoomedLength, DefLength);
        // The station is negative for a section that began on an earlier segment; its origin then
        // lies on the line before A.
        const TMapCoordF O = CoordFromAbscissa(FA, FB, Position - FT, 0);
        TTransformation Tr;
        Tr.K[0][0] = FAcross.X * ZoomWidth;
        Tr.K[0][1] = FU.X * Along;
        Tr.K[1][0] = FAcross.Y * ZoomWidth;
        Tr.K[1][1] = FU.Y * Along;
        // The shift brings the local point with both coordinates at DefFrameOrigin exactly to O;
        // the objects are drawn about that point and not about zero.
        Tr.B[0] = O.X - DefFrameOrigin * (Tr.K[0][0] + Tr.K[0][1]);
        Tr.B[1] = O.Y - DefFrameOrigin * (Tr.K[1][0] + Tr.K[1][1]);
        if (FVisible && !Touches(FExtents[Kind], Tr))
            return;
        const bool Regular = Kind == skRegular;
        const double Limit = Regular && FRegularCut ? std::min(FLen, FRegularLimit) : FLen;
        for (const int i : FGroups[Kind]) {
            if (Regular) {
                // The object appears on each Periode-th section: a period of 3 with a shift of 1
                // gives k = 2, 5, 8. On a ring k = 0 is the section before the first point, so the
                // one beginning there has k = 1.
                const int Periode = FDef.GetObjectPeriode(i);
                if (Periode > 1 && (k + FDef.GetObjectShift(i)) % Periode != 0)
                    continue;
            }
            IGrfObjectPtr Copy = FDef.GetObjects(i)->DuplicateGrf();
            Copy->Transformation(Tr);
            if (FDef.GetObjectInstant(i) || Copy->GetKind() == TextKind) {
                // Whole objects belong to the segment their origin stands on.
                const double Foot = StationOnAbscissa(Copy->GetOrigin(), FA, FB);
                // An origin right on a corner is at the end of one segment and at 0 of the next.
                // Only the first segment accepts 0, so the object is not placed twice.
                if (!(FFirst ? Foot >= -Slack : Foot > Slack) || Foot > Limit + Slack)
                    continue;
                Emit(Copy);
                continue;
            }
            // The cuts work on straight elements, so a curve is replaced by its segmented form
            // first.
            if (auto* Curve = dynamic_cast<IGrfSegmentedForm*>(Copy.get()))
                if (IGrfObjectPtr Segmented = Curve->SegmentedForm())
                    Copy = Segmented;
            if (auto* Line = dynamic_cast<IObjLine*>(Copy.get())) {
                TLines Parts = Cut(Line->GetElements(), Regular, &ClipLinesByLine);
                // A piece that only touches a cut is nothing to draw.
                Parts.removeIf([](const TDynCoordFArray& Part) { return PolylineLength(Part) < 1e-6; });
                if (Parts.isEmpty())
                    continue;
                Line->SetElements(Parts);
            } else if (auto* Area = dynamic_cast<IObjArea*>(Copy.get())) {
                TLines Parts = Cut(Area->GetElements(), Regular, &ClipAreasByLine);
                // The sign of the size depends on the ring's direction, hence the absolute value.
                Parts.removeIf([](const TDynCoordFArray& Part) { return std::fabs(AreaSignedSize(Part)) < 1e-9; });
                if (Parts.isEmpty())
                    continue;
                Area->SetElements(Parts);
            }
            Emit(Copy);
        }
    }

    // Applies the cuts one after another and stops as soon as nothing is left. The third one holds
    // for regular sections only, since the end section itself begins at that line.
    template <typename ClipFn>
    TLines Cut(TLines Parts, bool Regular, ClipFn Clip) const
    {
        Parts = Clip(Parts, FStartCut.first, FStartCut.second);
        if (!Parts.isEmpty())
            Parts = Clip(Parts, FEndCut.first, FEndCut.second);
        if (Regular && FRegularCut && !Parts.isEmpty())
            Parts = Clip(Parts, FRegularCutLine.first, FRegularCutLine.second);
        return Parts;
    }

    // Whether anything placed from the segment can touch the view: its
    // sections reach past its ends by the joins (at most 8 widths for the
    // sharpest join taken) and a section's length, its objects stand off
    // their section's origin by their extent.
    bool Reaches(const TMapCoordF& A, const TMapCoordF& B) const
    {
        // S and E may be negative here, for a ring.
        double Radius = 0, Section = std::max({S, L, E, 0.0});
        const double Scale = std::max({ZoomWidth, AlongScale(S, FDef.GetStartLength()),
                                       AlongScale(L, FDef.GetLength()), AlongScale(E, FDef.GetEndLength())});
        for (const TExtent& Ext : FExtents)
            if (!Ext.Empty)
                Radius = std::max({Radius, std::fabs(Ext.MinY - DefFrameOrigin), std::fabs(Ext.MaxY - DefFrameOrigin),
                                   std::fabs(Ext.MinX - DefFrameOrigin), std::fabs(Ext.MaxX - DefFrameOrigin)});
        // A rough upper bound, as too small a reach would drop visible pieces, while too large a
        // one only costs time. W = 1, a longest section of 5, a radius of 3 and a scale of 2 give
        // 8 + 5 + 6 = 19.
        const double Reach = 8 * std::fabs(W) + Section + Radius * Scale;
        const TMapRectF& V = *FVisible;
        return std::max(A.Y, B.Y) + Reach >= std::min(V.P1.Y, V.P2.Y) &&
               std::min(A.Y, B.Y) - Reach <= std::max(V.P1.Y, V.P2.Y) &&
               std::max(A.X, B.X) + Reach >= std::min(V.P1.X, V.P2.X) &&
               std::min(A.X, B.X) - Reach <= std::max(V.P1.X, V.P2.X);
    }
    // A section 4 long in the definition and 6 when zoomed gives 1.5. A length of 0 gives 0 and
    // avoids the division.
    static double AlongScale(double Zoomed, double DefLength) { return DefLength > 0 ? Zoomed / DefLength : 0; }

    bool Touches(const TExtent& Ext, const TTransformation& Tr) const
    {
        if (Ext.Empty)
            return false;
        TExtent Placed;
        // All four corners are needed, because the transformation turns the rectangle and any of
        // them may become the outermost.
        for (const TMapCoordF& P : {TMapCoordF(Ext.MinY, Ext.MinX), TMapCoordF(Ext.MinY, Ext.MaxX),
                                    TMapCoordF(Ext.MaxY, Ext.MinX), TMapCoordF(Ext.MaxY, Ext.MaxX)})
            Placed.Add(Tr.T(P));
        const TMapRectF& V = *FVisible;
        return Placed.MaxY >= std::min(V.P1.Y, V.P2.Y) && Placed.MinY <= std::max(V.P1.Y, V.P2.Y) &&
               Placed.MaxX >= std::min(V.P1.X, V.P2.X) && Placed.MinX <= std::max(V.P1.X, V.P2.X);
    }

    void Emit(const IGrfObjectPtr& Obj)
    {
        Obj->SetDefinition(gdLineDef);
        bool Abort = false;
        FCallback(Obj, Abort);
        // The exception leaves the nested loops over objects, sections and segments in one step
        // and ends in CustomLine.
        if (Abort)
            throw TPatternCancelled();
    }

    const IObjLineDef& FDef;
    const TCustomCallback& FCallback;
    const TMapRectF* FVisible;
    std::array<QList<int>, 3> FGroups;
    std::array<TExtent, 3> FExtents;

    // The current segment's frame and cuts, valid until the next call of Segment.
    TMapCoordF FA, FB, FU, FAcross;
    double FLen = 0, FT = 0;
    bool FFirst = false;
    std::pair<TMapCoordF, TMapCoordF> FStartCut, FEndCut, FRegularCutLine;
    bool FRegularCut = false;
    double FRegularLimit = 0;
};

QString NumberText(const IObjLineDef& Def) { return QString::number(Def.GetNumber()); }

// The ring's points without a repeated closing point.
TDynCoordFArray OpenRing(TDynCoordFArray Ring)
{
    // Left in, a repeated point would become the neighbour of the first segment, and the join at
    // that corner would be lost.
    while (Ring.size() > 2 && CoordDistance(Ring.first(), Ring.last()) < ShortSegment)
        Ring.removeLast();
    return Ring;
}

double SegmentLength(const TMapCoordF& A, const TMapCoordF& B)
{
    const double d = CoordDistance(A, B);
    // The same limit as in Segment, so skipped segments add nothing to the stations.
    return d < ShortSegment ? 0 : d;
}

} // namespace

void CustomLine(IMapProjection& Projection, const QList<TLines>& Lines, const IObjLineDefPtr& Def,
                const TCustomCallback& Callback, bool Closed, TLineLayout Layout, double ZoomLength,
                double ZoomWidth, const TMapRectF* Visible)
{
    if (!Def) {
        WriteLogLine(mtErr, QStringLiteral("CustomLine: Def = nil"));
        return;
    }
    // Written as a negated comparison so that a value that is not a number is refused too.
    if (!(Def->GetLength() > 0)) {
        WriteLogLine(mtErr, QStringLiteral("CustomLine: Def.Length <= 0 (Number = ") + NumberText(*Def) + ')');
        return;
    }
    if (!(ZoomLength > 0)) {
        WriteLogLine(mtErr, QStringLiteral("CustomLine: ZoomLength <= 0 (Number = ") + NumberText(*Def) + ')');
        return;
    }
    if (!(ZoomWidth > 0)) {
        WriteLogLine(mtErr, QStringLiteral("CustomLine: ZoomWidth <= 0 (Number = ") + NumberText(*Def) + ')');
        return;
    }
    try {
        // No regular section shorter than 4 pixels.
        ZoomLength = std::max(ZoomLength, 4 * Projection.OnePixelSize() / Def->GetLength());
        TLinePlacer Placer(*Def, Callback, Visible);
        Placer.ZoomWidth = ZoomWidth;
        Placer.W = Def->GetWidth() * ZoomWidth;
        Placer.Closed = Closed;
        // Taken after the zoom was raised, and the start and end sections below use the raised
        // zoom as well, so the proportions along the line stay. The width zoom is not touched.
        const double L = Def->GetLength() * ZoomLength;
        for (const TLines& Set : Lines)
            for (const TDynCoordFArray& Element : Set) {
                if (Closed) {
                    const TDynCoordFArray Ring = OpenRing(Element);
                    const qsizetype n = Ring.size();
                    if (n < 2)
                        continue;
                    // A ring has no start or end section. The negative lengths put section 0 at -L
                    // and let the count run past the ring's length, so that the outer corners at
                    // the closing point are filled: a length of 10.5 with L = 2 gives n =
                    // trunc(14.5 / 2) = 7 and positions from -2 to 12.
                    Placer.S = Placer.E = -L;
                    Placer.L = L;
                    Placer.Total = 0;
                    for (qsizetype j = 0; j < n; ++j)
                        Placer.Total += SegmentLength(Ring[j], Ring[(j + 1) % n]);
                    double T = 0;
                    for (qsizetype j = 0; j + 1 < n; ++j) {
                        Placer.Segment(Ring[j], Ring[j + 1], T, Ring[j == 0 ? n - 1 : j - 1], Ring[(j + 2) % n],
                                       false);
                        T += SegmentLength(Ring[j], Ring[j + 1]);
                    }
                    // The closing segment, from the last point back to the first. With two points
                    // its neighbours turn straight back, so IsJoin refuses them and the ends are
                    // square.
                    Placer.Segment(Ring[n - 1], Ring[0], T, Ring[n - 2], Ring[1], false);
                    continue;
                }
                if (Element.size() < 2)
                    continue;
                TDynCoordFArray Points = Element;
                const qsizetype n = Points.size();
                double M = 0;
                for (qsizetype j = 0; j + 1 < n; ++j)
                    M += SegmentLength(Points[j], Points[j + 1]);
                double S = Def->GetStartLength() * ZoomLength, E = Def->GetEndLength() * ZoomLength, Len = L;
                // The nearest whole number of regular sections, at least one: a line of 10.5 with
                // S and E 1 and L 2 gives 4.25, so 4, and R = 10. llTrim does not use it.
                const double Sections = std::max(1.0, std::nearbyint((M - S - E) / L));
                const double R = Sections * L + S + E;
                double Total = M;
                if (Layout == llFixed) {
                    // The whole pattern is laid out: the last segment reaches
                    // on beyond the line's end (1000 m, or further when the
                    // segment or the pattern is longer).
                    Total = R;
                    const TMapCoordF& A = Points[n - 2];
                    const double Last = CoordDistance(A, Points[n - 1]);
                    if (Last >= ShortSegment)
                        Points[n - 1] = CoordFromAbscissa(A, Points[n - 1], std::max(1000.0, Last + R), 0);
                } else if (Layout == llStretched && R > 0) {
                    // With a length of 10.5 and R = 10 the factor is 1.05: S and E become 1.05 and
                    // Len 2.1, and 4 * 2.1 + 2.1 fills the 10.5 exactly.
                    S *= M / R;
                    Len *= M / R;
                    E *= M / R;
                }
                Placer.S = S;
                Placer.L = Len;
                Placer.E = E;
                Placer.Total = Total;
                double T = 0;
                for (qsizetype j = 0; j + 1 < n; ++j) {
                    // At either end of the line the segment's own end point is passed as the
                    // neighbour, which gives a square cut.
                    Placer.Segment(Points[j], Points[j + 1], T, Points[j > 0 ? j - 1 : j],
                                   Points[j + 2 < n ? j + 2 : j + 1], j == 0);
                    T += SegmentLength(Points[j], Points[j + 1]);
                }
            }
    } catch (const TPatternCancelled&) {
    } catch (const Exception& E) {
        // The run ends here, but objects already handed to the callback stay with the caller.
        ReportDrawingProblem(QStringLiteral("CustomLine: Neznámá chyba - ") + E.Message());
    } catch (const std::exception& E) {
        ReportDrawingProblem(QStringLiteral("CustomLine: Neznámá chyba - ") + QString::fromUtf8(E.what()));
    }
}
