/*
 * Provides small stateless helpers for the edit modes and paints the size labels along the
 * segments of an object. The helpers read settings through Map and fall back to fixed values when
 * a service is absent. PaintSegmentSizes prepares the canvas brush and font, then walks the
 * segments, measures each one and hands the texts to PaintLabel, which relies on that preparation.
 * The canvas keeps the changed brush and font afterwards.
 */
#include "kernel/modes/EditModeSupport.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/modes/EditLineElements.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/XorCanvas.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr uint32_t LabelColor = 0xFF000000;
constexpr uint32_t LastTotalColor = 0xFFFF0000;
// Size labels keep this many pixels of their segment free; a running total
// shows beside segments longer than TotalMinPixels.
constexpr double LabelMarginPixels = 10;
constexpr double TotalMinPixels = 20;
// Text heights in points, indexed by the TShowSize value: 2 gives 10. A new size value needs an
// entry here.
constexpr std::array<double, 4> LabelPoints = {0, 7, 10, 14};

} // namespace

namespace EditModeSupport {

TSensitivity Sensitivity()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const TSensitivity s = omd ? omd->Sensitivity() : isNormal;
    // The result may be used as an index into arrays as long as SmallSizes. The unsigned cast
    // turns a negative value into a huge one, so a single comparison rejects both ends.
    return unsigned(s) < SmallSizes.size() ? s : isNormal;
}

std::shared_ptr<IXORCanvas> XorCanvasOf(const std::shared_ptr<IMapWindow>& MapWin)
{
    auto* window = dynamic_cast<TMapWindow*>(MapWin.get());
    return window ? window->GetXorCanvas() : nullptr;
}

TMCPenData PlainPen(TMCDashStyle Dash, TMapSize Width, uint32_t Color)
{
    TMCPenData pen;
    pen.DashStyle = Dash;
    pen.Width = Width;
    pen.Color = Color;
    pen.StartCap = lcNone;
    pen.EndCap = lcNone;
    pen.StartCapZoom = TMCLineCapZoom{lcwStandard, lchStandard};
    pen.EndCapZoom = TMCLineCapZoom{lcwStandard, lchStandard};
    pen.StartCapShift = lcsCenter;
    pen.EndCapShift = lcsCenter;
    pen.DashCap = dcFlat;
    return pen;
}

QPoint ScreenPoint(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP)
{
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    const TPointF client = pr ? pr->TransformR2WF(RP) : TPointF();
    const QPointF at(client.X, client.Y);
    auto* window = dynamic_cast<TMapWindow*>(MapWin.get());
    // For a window that is not a TMapWindow the result stays in client coordinates, merely
    // rounded.
    return window ? window->ClientToScreen(at) : at.toPoint();
}

int16_t Cursor(const char* Name)
{
    return MapCursor(QString::fromLatin1(Name));
}

bool SameCoord(const TMapCoordF& A, const TMapCoordF& B)
{
    // Each axis is compared by itself, so the two points may lie slightly further apart than
    // GeomTolerance along a diagonal.
    return std::fabs(A.Y - B.Y) < GeomTolerance && std::fabs(A.X - B.X) < GeomTolerance;
}

bool Exists(const TLines& Elements, int E)
{
    return E >= 0 && E < Elements.size();
}

QString LengthText(double Length)
{
    return FloatToStrGrouped(1, false, Length) + QStringLiteral(" m");
}

TCoordFormat CoordFormat()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetCoordFormat() : cfJTSKmm;
}

void AssignLabelFont(IMapCanvas& MC, TShowSize ShowSize)
{
    MC.Font()->Assign(QStringLiteral("Tahoma"), TMapSize{LabelPoints[ShowSize], muPoint}, TMapFontStyles(),
                      TJustification{jhCenter, jvCenter}, LabelColor);
}

void PaintLabel(IMapCanvas& MC, const TMapCoordF& At, double Angle, const QString& Text, uint32_t Color)
{
    MC.Font()->SetFillingColor(Color);
    // The background is filled with the current brush, so the caller must set it first. The same
    // position, angle and text go to both calls to keep the patch under the letters.
    MC.FillPolygon(MC.StringBoundPolygon(At, float(Angle), 1, 0, Text));
    MC.DrawString(At, float(Angle), 1, 0, Text);
}

bool PaintSegmentSizes(IMapCanvas& MC, const TLines& Elements, bool Closed, TShowSize ShowSize)
{
    const IMapProjectionPtr pr = MC.Projection();
    const double pixel = pr ? pr->OnePixelSize() : 0;
    // Written as a negation so that NaN is refused too; the pixel size is a divisor below.
    if (!(pixel > 0))
        return false;
    const double pi = std::numbers::pi;
    MC.Brush()->AssignSolid(MC.BkColor());
    // Must precede the loop, since StringWidth measures with this font.
    AssignLabelFont(MC, ShowSize);
    double total = 0;
    for (const TDynCoordFArray& e : Elements) {
        const int n = int(e.size());
        const int segments = SegmentCount(n, Closed);
        for (int i = 0; i < segments; ++i) {
            const bool last = i + 1 == segments;
            const TMapCoordF a = e[i], b = e[SegmentEnd(i, n)];
            double length = CoordDistance(a, b);
            if (length < GeomTolerance)
                length = 0;
            const double direction = NormalizeAngle(std::atan2(b.Y - a.Y, b.X - a.X));
            const QString text = LengthText(length);
            // Added before the visibility tests, so segments too short for a label still count in
            // the running total.
            total += length;
            const double onScreen = length / pixel;
            // A text 30 pixels wide needs a segment longer than 40 pixels.
            if (onScreen > MC.StringWidth(text) + LabelMarginPixels) {
                // The two turns differ by half a circle, which keeps the text from standing upside
                // down. Without rotation, direction pi/4 plus 3pi/2 and the reverse direction
                // 5pi/4 plus pi/2 both give 7pi/4, so the drawing direction does not matter.
                const double turned = NormalizeAngle(pr->Rotation() + direction) < pi ? 3 * pi / 2 : pi / 2;
                PaintLabel(MC, InterpolateCoord(a, b, 0.5), direction + turned, text, LabelColor);
            }
            if ((!Closed || n >= 3) && onScreen > TotalMinPixels) {
                const QString sum = LengthText(total);
                // Half the text plus the margin, in map units: 40 pixels of text at 0.5 units per
                // pixel give (20 + 10) * 0.5 = 15.
                const double offset = (MC.StringWidth(sum) / 2 + LabelMarginPixels) * pixel;
                // The vertex after the segment's end decides the side; the
                // last segment takes the side of an open end.
                const bool positive = !last && AngleOf3Points(a, b, e[SegmentEnd(i + 1, n)], true) >= pi;
                const TMapCoordF at = CoordFromAbscissa(a, b, length, positive ? offset : -offset);
                PaintLabel(MC, at, direction + pi, sum, last ? LastTotalColor : LabelColor);
            }
        }
    }
    return true;
}

} // namespace EditModeSupport
