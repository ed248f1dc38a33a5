// The user hatch painter: the definition's cell repeated over a turned grid
// that covers the area. Which part of each cell lies inside the area is
// found once per cell: cells no edge of the area crosses are wholly in or
// out (their centre tells), only the cells an edge crosses are measured.
#include "kernel/base/AreaOps.h"
#include "kernel/base/DrawingProblems.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/objects/CustomPatterns.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

// Thrown when the callback asks to stop: a silent end of the run.
KARBO_DECLARE_EXCEPTION(THatchCancelled, EAbort)

constexpr double NoCoverage = 1e-4;
constexpr double FullCoverage = 0.9999;
constexpr uint8_t TextKind = 4;

// Rounding down as the grid counts its cells: a value at or below zero is
// truncated and then lowered by one.
int64_t GridIndex(double v) { return v <= 0 ? int64_t(std::trunc(v)) - 1 : int64_t(std::trunc(v)); }

bool RectIsEmpty(const TMapRectF& R)
{
    return std::fabs(R.P1.Y) < 1e-4 && std::fabs(R.P1.X) < 1e-4 && std::fabs(R.P2.Y) < 1e-4 &&
           std::fabs(R.P2.X) < 1e-4;
}

class THatchPlacer
{
public:
    THatchPlacer(const IObjHatchDef& Def, const TCustomCallback& Callback) : FDef(Def), FCallback(Callback) {}

    double w = 0, h = 0, ZoomWidth = 0, ZoomHeight = 0, MoveY = 0, MoveX = 0, Angle = 0;
    const TMapRectF* Visible = nullptr;

    void Area(const TLines& Rings)
    {
        FRings.clear();
        for (const TDynCoordFArray& Ring : Rings)
            if (Ring.size() >= 3)
                FRings.append(Ring);
        if (FRings.isEmpty())
            return;
        FToGrid = TTransformation();
        FToGrid.Rotation(TMapCoordF(), -Angle);
        FGridRings = TransformLines(FRings, FToGrid);
        // A ring inside an odd number of others is a hole.
        FRingSign.clear();
        for (qsizetype i = 0; i < FRings.size(); ++i) {
            int Depth = 0;
            for (qsizetype j = 0; j < FRings.size(); ++j)
                if (j != i && CoordInArea(FRings[i].first(), FRings[j]))
                    ++Depth;
            FRingSign.append(Depth % 2 == 0 ? 1.0 : -1.0);
        }
        const TMapRectF G = LinesRect(FGridRings, 0);
        FRow0 = GridIndex((G.P1.Y - MoveY) / w);
        FRow1 = GridIndex((G.P2.Y - MoveY) / w);
        FCol0 = GridIndex((G.P1.X - MoveX) / h);
        FCol1 = GridIndex((G.P2.X - MoveX) / h);
        if (Visible) {
            // Only the cells that meet the view; the grid keeps its place.
            const TMapRectF& V = *Visible;
            const TMapRectF VG = CoordsRect(
                TransformCoords({V.P1, TMapCoordF(V.P1.Y, V.P2.X), V.P2, TMapCoordF(V.P2.Y, V.P1.X)}, FToGrid), 0);
            FRow0 = std::max(FRow0, GridIndex((VG.P1.Y - MoveY) / w));
            FRow1 = std::min(FRow1, GridIndex((VG.P2.Y - MoveY) / w));
            FCol0 = std::max(FCol0, GridIndex((VG.P1.X - MoveX) / h));
            FCol1 = std::min(FCol1, GridIndex((VG.P2.X - MoveX) / h));
            if (FRow0 > FRow1 || FCol0 > FCol1)
                return;
        }

        QList<int> PerCell;
        for (int i = 0; i < FDef.ObjectCount(); ++i)
            if (FDef.GetObjects(i) && !FDef.GetObjectXInfinity(i) && !FDef.GetObjectYInfinity(i))
                PerCell.append(i);
        if (!PerCell.isEmpty())
            for (int64_t r = FRow0; r <= FRow1; ++r) {
                RowCoverage(r);
                for (int64_t c = FCol0; c <= FCol1; ++c) {
                    const double Coverage = CellCoverage(c);
                    if (Coverage <= NoCoverage)
                        continue;
                    const TTransformation T = CellTransformation(r, c, 1, 1);
                    for (const int i : PerCell)
                        Place(i, T, Coverage < FullCoverage);
                }
            }
        // Infinite objects: one per row or column over the whole grid.
        for (int i = 0; i < FDef.ObjectCount(); ++i) {
            if (!FDef.GetObjects(i))
                continue;
            if (FDef.GetObjectXInfinity(i))
                for (int64_t r = FRow0; r <= FRow1; ++r)
                    Place(i, CellTransformation(r, FCol0, 1, double(FCol1 - FCol0 + 1)), true, true);
            if (FDef.GetObjectYInfinity(i))
                for (int64_t c = FCol0; c <= FCol1; ++c)
                    Place(i, CellTransformation(FRow0, c, double(FRow1 - FRow0 + 1), 1), true, true);
        }
    }

private:
    // Local cell to map: the cell stretched by StretchY x StretchX cells,
    // zoomed, moved to its row and column, turned with the grid.
    TTransformation CellTransformation(int64_t r, int64_t c, double StretchY, double StretchX) const
    {
        const TMapCoordF O(DefFrameOrigin, DefFrameOrigin);
        TTransformation T;
        T.Zoom(O, ZoomWidth * StretchY, ZoomHeight * StretchX);
        T.Move(double(r) * w + MoveY - DefFrameOrigin, double(c) * h + MoveX - DefFrameOrigin);
        T.Rotation(TMapCoordF(), Angle);
        return T;
    }

    // The row's band in the grid frame, its boundary cells and the inside
    // intervals of its middle line.
    void RowCoverage(int64_t r)
    {
        const double Y0 = double(r) * w + MoveY, Y1 = Y0 + w, Ym = Y0 + w / 2;
        FBoundary.clear();
        FCrossings.clear();
        for (const TDynCoordFArray& Ring : FGridRings) {
            const qsizetype n = Ring.size();
            for (qsizetype j = 0; j < n; ++j) {
                const TMapCoordF& A = Ring[j];
                const TMapCoordF& B = Ring[(j + 1) % n];
                const double Lo = std::min(A.Y, B.Y), Hi = std::max(A.Y, B.Y);
                if (Hi < Y0 || Lo > Y1)
                    continue;
                // The edge's X range inside the band marks its cells.
                double Xa, Xb;
                if (Hi - Lo < 1e-12) {
                    Xa = A.X;
                    Xb = B.X;
                } else {
                    const double ta = std::clamp((Y0 - A.Y) / (B.Y - A.Y), 0.0, 1.0);
                    const double tb = std::clamp((Y1 - A.Y) / (B.Y - A.Y), 0.0, 1.0);
                    Xa = A.X + (B.X - A.X) * ta;
                    Xb = A.X + (B.X - A.X) * tb;
                }
                const int64_t Ca = int64_t(std::floor((std::min(Xa, Xb) - MoveX) / h));
                const int64_t Cb = int64_t(std::floor((std::max(Xa, Xb) - MoveX) / h));
                for (int64_t c = std::max(Ca, FCol0); c <= std::min(Cb, FCol1); ++c)
                    FBoundary.insert(c, -1);
                if ((A.Y <= Ym) != (B.Y <= Ym))
                    FCrossings.append(A.X + (B.X - A.X) * (Ym - A.Y) / (B.Y - A.Y));
            }
        }
        std::sort(FCrossings.begin(), FCrossings.end());
        FBand.clear();
        if (!FBoundary.isEmpty()) {
            const TMapRectF Band{TMapCoordF(Y0, double(FCol0 - 1) * h + MoveX),
                                 TMapCoordF(Y1, double(FCol1 + 2) * h + MoveX), 0};
            for (const TDynCoordFArray& Ring : FGridRings)
                FBand.append(ClipAreaToRect(Ring, Band));
        }
        FY0 = Y0;
    }

    double CellCoverage(int64_t c)
    {
        const double X0 = double(c) * h + MoveX;
        auto It = FBoundary.find(c);
        if (It == FBoundary.end()) {
            const double Xm = X0 + h / 2;
            const qsizetype Before = std::upper_bound(FCrossings.begin(), FCrossings.end(), Xm) - FCrossings.begin();
            return Before % 2 == 1 ? 1.0 : 0.0;
        }
        if (*It < 0) {
            // Each ring clipped to the cell keeps its own area exactly;
            // holes count against the rings around them.
            const TMapRectF Cell{TMapCoordF(FY0, X0), TMapCoordF(FY0 + w, X0 + h), 0};
            double Inside = 0;
            for (qsizetype i = 0; i < FBand.size(); ++i)
                Inside += FRingSign[i] * std::fabs(AreaSignedSize(ClipAreaToRect(FBand[i], Cell)));
            *It = std::max(0.0, Inside) / (w * h);
        }
        return *It;
    }

    void Place(int i, const TTransformation& T, bool Clip, bool Infinite = false)
    {
        IGrfObjectPtr Copy = FDef.GetObjects(i)->DuplicateGrf();
        if (Infinite && !dynamic_cast<IObjLine*>(Copy.get()) && !dynamic_cast<IObjArea*>(Copy.get()))
            return;
        Copy->Transformation(T);
        Copy->ZoomDisplayAttribs(std::sqrt(ZoomWidth * ZoomHeight));
        if (Clip) {
            if (auto* Curve = dynamic_cast<IGrfSegmentedForm*>(Copy.get()))
                if (IGrfObjectPtr Segmented = Curve->SegmentedForm())
                    Copy = Segmented;
            if (auto* Line = dynamic_cast<IObjLine*>(Copy.get()))
                Line->SetElements(IntersectLinesWithAreas(Line->GetElements(), FRings, iloIntersection));
            else if (auto* Area = dynamic_cast<IObjArea*>(Copy.get()))
                Area->SetElements(IntersectAreas(Area->GetElements(), FRings, iaoIntersection));
            else if (Copy->GetKind() == TextKind && !CoordInAreas(Copy->GetOrigin(), FRings))
                return;
            if (RectIsEmpty(Copy->Rect(0)))
                return;
        }
        Copy->SetDefinition(gdHatchDef);
        bool Abort = false;
        FCallback(Copy, Abort);
        if (Abort)
            throw THatchCancelled();
    }

    const IObjHatchDef& FDef;
    const TCustomCallback& FCallback;
    TLines FRings, FGridRings;
    QList<double> FRingSign;
    TTransformation FToGrid;
    int64_t FRow0 = 0, FRow1 = -1, FCol0 = 0, FCol1 = -1;
    // The current row: coverage of its boundary cells (-1 not yet measured),
    // the crossings of its middle line, each ring clipped to its band.
    QHash<int64_t, double> FBoundary;
    QList<double> FCrossings;
    TLines FBand;
    double FY0 = 0;
};

QString NumberText(const IObjHatchDef& Def) { return QString::number(Def.GetNumber()); }

} // namespace

void CustomHatch(IMapProjection& Projection, const QList<TLines>& Area, const IObjHatchDefPtr& Def,
                 const TCustomCallback& Callback, float Angle, double ZoomWidth, double ZoomHeight, double MoveY,
                 double MoveX, const TMapRectF* Visible)
{
    if (!Def) {
        WriteLogLine(mtErr, QStringLiteral("CustomHatch: Def = nil"));
        return;
    }
    const auto Refuse = [&](const char* What) {
        WriteLogLine(mtErr, QStringLiteral("CustomHatch: ") + QLatin1String(What) + QStringLiteral(" (Number = ") +
                                NumberText(*Def) + ')');
    };
    if (!(Def->GetWidth() > 0))
        return Refuse("Def.Width <= 0");
    if (!(Def->GetHeight() > 0))
        return Refuse("Def.Height <= 0");
    if (!(ZoomWidth > 0))
        return Refuse("ZoomWidth <= 0");
    if (!(ZoomHeight > 0))
        return Refuse("ZoomHeight <= 0");
    try {
        // No cell smaller than 6 pixels either way.
        const double Pixel = Projection.OnePixelSize();
        THatchPlacer Placer(*Def, Callback);
        Placer.ZoomWidth = std::max(ZoomWidth, 6 * Pixel / Def->GetWidth());
        Placer.ZoomHeight = std::max(ZoomHeight, 6 * Pixel / Def->GetHeight());
        Placer.w = Def->GetWidth() * Placer.ZoomWidth;
        Placer.h = Def->GetHeight() * Placer.ZoomHeight;
        Placer.MoveY = MoveY;
        Placer.MoveX = MoveX;
        Placer.Angle = double(Def->GetAngle()) + double(Angle);
        Placer.Visible = Visible;
        for (const TLines& Rings : Area)
            Placer.Area(Rings);
    } catch (const THatchCancelled&) {
    } catch (const Exception& E) {
        ReportDrawingProblem(QStringLiteral("CustomHatch: ") + E.Message());
    } catch (const std::exception& E) {
        ReportDrawingProblem(QStringLiteral("CustomHatch: ") + QString::fromUtf8(E.what()));
    }
}
