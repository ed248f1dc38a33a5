// How a dimension shows itself: its points and display turned into the drawn
// parts (two extension lines, the dimension line, two end marks, the text's
// place), painted on a map canvas in each draw mode, and the sample of
// previews and legends. Sizes in points or pixels become metres by the
// canvas's projection, so the parts depend on the view's scale.
#include "kernel/base/Geometry.h"
#include "kernel/base/Log.h"
#include "kernel/objects/ObjDimension.h"
#include "kernel/objects/ObjDrawModes.h"

#include <cmath>
#include <numbers>

namespace {

constexpr uint32_t InvisibleWhite = 0x00FFFFFFu;

void AssignPlainPen(IMCPen& Pen, TMCDashStyle Dash, const TMapSize& Width, uint32_t Color)
{
    Pen.Assign(Dash, Width, Color, lcNone, lcwStandard, lchStandard, lcsCenter, lcNone, lcwStandard, lchStandard,
               lcsCenter, dcFlat);
}

bool IsUpper(TDimensionPlacement P) { return P == dpLeftUp || P == dpCenterUp || P == dpRightUp; }

} // namespace

TDimensionPoints ConstructDimension(const TDimensionDescription& D, const TDimensionDisplay& Disp,
                                    IMapProjection* Projection)
{
    TDimensionPoints R;
    if (!DimensionSolvable(D))
        return R;
    const auto Metres = [Projection](const TMapSize& S) {
        if (Projection)
            return Projection->MapSize(S);
        return S.Units == muMeter ? S.Size : 0.0;
    };
    const double rip = Metres(Disp.LeaderRip), lap = Metres(Disp.LeaderLap);
    const double ts = Metres(Disp.TextSpace), as = Metres(Disp.ArrowSize);
    const double LD = D.LeaderDistance;
    const TMapCoordF Bm = DimensionMeasuredEnd(D);
    double d = CoordDistance(D.PointA, Bm);
    if (d < 1e-4)
        d = 0;
    // (offset, along) from A in the direction A-B'; the dimension line runs
    // parallel at the offset LD, so a point relative to its start S is the
    // same point with LD added to the offset.
    const auto At = [&](double Offset, double Along) { return DimensionPointAt(D, Offset, Along); };
    const auto FromS = [&](double Offset, double Along) { return At(LD + Offset, Along); };

    // The extension line at A: from rip short of A (but at least lap from
    // the dimension line) to lap beyond the dimension line.
    const double s = LD < 0 ? -1 : 1;
    const double v = std::max(std::fabs(LD) - rip, lap);
    R.Leader.A = TAbscissa{FromS(-s * v, 0), FromS(s * lap, 0)};
    // The one at B: for an oblique measure it runs from E towards the level
    // of B.
    const TMapCoordF S = At(LD, 0), E = At(LD, d);
    const double J = -SignedDistanceToLine(D.PointB, S, E);
    const double s2 = J < 0 ? -1 : 1;
    const double w = std::max(std::fabs(J) - rip, lap);
    R.Leader.B = TAbscissa{FromS(-s2 * w, d), FromS(s2 * lap, d)};
    R.Leader.C = TAbscissa{FromS(0, -lap), FromS(0, d + lap)};

    if (Disp.ArrowStyle == dasInner) {
        // Heads inside between the ends for centred texts, outside else.
        const bool Centred = D.TextPlacement == dpCenterUp || D.TextPlacement == dpCenterDown;
        const double AlongA = Centred ? 2 * as : -2 * as;
        const double AlongB = Centred ? d - 2 * as : d + 2 * as;
        R.Arrow.A = TDimensionArrow{At(LD - as / 2, AlongA), At(LD, 0), At(LD + as / 2, AlongA)};
        R.Arrow.B = TDimensionArrow{At(LD - as / 2, AlongB), At(LD, d), At(LD + as / 2, AlongB)};
    } else {
        R.Arrow.A = TDimensionArrow{At(LD - as, -as), At(LD, 0), At(LD + as, as)};
        R.Arrow.B = TDimensionArrow{At(LD - as, d - as), At(LD, d), At(LD + as, d + as)};
    }

    R.Text.Rotation = NormalizeAngle(DirectionAngle(Bm, D.PointA, true) - std::numbers::pi / 2);
    const double k = Disp.ArrowStyle == dasInner ? 2 * as : as;
    switch (D.TextPlacement) {
    case dpLeftUp:
        R.Text.Origin = At(LD + ts, -ts - k);
        R.Text.Justification = TJustification{jhRight, jvBottom};
        break;
    case dpRightUp:
        R.Text.Origin = At(LD + ts, d + ts + k);
        R.Text.Justification = TJustification{jhLeft, jvBottom};
        break;
    case dpLeftDown:
        R.Text.Origin = At(LD - ts, -ts - k);
        R.Text.Justification = TJustification{jhRight, jvTop};
        break;
    case dpCenterDown:
        R.Text.Origin = At(LD - ts, d / 2);
        R.Text.Justification = TJustification{jhCenter, jvTop};
        break;
    case dpRightDown:
        R.Text.Origin = At(LD - ts, d + ts + k);
        R.Text.Justification = TJustification{jhLeft, jvTop};
        break;
    default: // dpCenterUp, and a placement byte beyond the type
        R.Text.Origin = At(LD + ts, d / 2);
        R.Text.Justification = TJustification{jhCenter, jvBottom};
        break;
    }
    return R;
}

TDimensionPoints TObjDimension::DimToPoints(const TGrfDrawCfg& Cfg, IMapProjection* Projection)
{
    TDimensionDisplay D = FDisplay;
    QString StyleName;
    StyleApplyDisp(Cfg, StyleName, TObjDisplayRef(D));
    return ConstructDimension(FDescription, D, Projection);
}

void TObjDimension::DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode)
{
    try {
        IMCPen& Pen = *MC.Pen();
        // Invisible marks at both measured points keep them hit-testable,
        // whether the dimension can be drawn or not.
        AssignPlainPen(Pen, dsSolid, TMapSize{1.0, muPoint}, InvisibleWhite);
        MC.DrawLine(FDescription.PointA, FDescription.PointA);
        MC.DrawLine(FDescription.PointB, FDescription.PointB);

        TDimensionDisplay D = FDisplay;
        QString StyleName;
        StyleApplyDisp(Cfg, StyleName, TObjDisplayRef(D));
        if (!Solution())
            return;
        const bool Styled = !StyleName.isEmpty();
        const IMapProjectionPtr Projection = MC.Projection();
        const TDimensionPoints P = ConstructDimension(FDescription, D, Projection.get());

        const auto SetPen = [&](TMCDashStyle Dash, const TMapSize& Width, TPaletteColor Color, TOpacity Opacity) {
            if (IsHighlightMode(Mode)) {
                HighlightPen(Pen, Mode);
                return;
            }
            const uint32_t Argb =
                Mode == dmErase ? MC.BkColor() : ObjColor(MC, Cfg, ocpOutline, Styled, Opacity, Color);
            AssignPlainPen(Pen, Dash, ObjSize(MC, Cfg, ospLine, Width), Argb);
        };
        SetPen(D.LeaderDashStyle, D.LeaderWidth, D.LeaderColor, D.LeaderOpacity);
        for (const TAbscissa& L : {P.Leader.A, P.Leader.B, P.Leader.C})
            MC.DrawLine(L.P1, L.P2);
        SetPen(D.ArrowDashStyle, D.ArrowWidth, D.ArrowColor, D.ArrowOpacity);
        for (const TDimensionArrow& A : {P.Arrow.A, P.Arrow.B}) {
            MC.DrawLine(A.P1, A.P2);
            MC.DrawLine(A.P2, A.P3);
        }

        TMapSize OutlineWidth{0, muMeter};
        uint32_t OutlineColor = InvisibleWhite;
        uint32_t FillColor = 0;
        const IHighLightedCfgPtr Highlight = IsHighlightMode(Mode) ? HighlightCfg(Mode) : nullptr;
        if (Mode == dmErase)
            FillColor = MC.BkColor();
        else if (Mode == dmMask)
            FillColor = OpaqueBlack;
        else if (Highlight) {
            const THighLightedCfgRec H = Highlight->GetCfg();
            OutlineWidth = H.OutlineWidth;
            OutlineColor = H.OutlineColor;
            FillColor = H.FillingColor;
        } else
            FillColor = ObjColor(MC, Cfg, ocpOutline, Styled, D.FontOpacity, D.FontColor);
        MC.Font()->Assign(D.FontName, ObjSize(MC, Cfg, ospPlain, D.FontHeight), D.FontStyles, P.Text.Justification,
                          OutlineWidth, OutlineColor, FillColor);
        MC.DrawString(P.Text.Origin, float(P.Text.Rotation), 1.0f, 0.0f, GetFinalText());
    } catch (const Exception& E) {
        // Painting goes on: the log only, never a message.
        const TGrfIdt Idt = GetIdt();
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in Draw (Idt: %d/%d/%d/%d; text: %s)"),
                        {ClassName(), int(Idt.Kind), int(Idt.Level), Idt.Specif, Idt.Number, E.Message()});
    }
}

void TObjDimension::DrawSample(IMapCanvas& MC)
{
    const auto Sample = std::dynamic_pointer_cast<IObjDimension>(Duplicate());
    if (!Sample)
        return;
    const IMapProjectionPtr Projection = MC.Projection();
    Sample->SetLabelDraw(false);
    const int W = Projection->ClientWidth(), H = Projection->ClientHeight();
    Sample->SetPointA(Projection->TransformW2R(QPoint(4, H / 2)));
    Sample->SetPointB(Projection->TransformW2R(QPoint(W - 4, H / 2)));
    Sample->SetSkew(false);
    Sample->SetLeaderDistance(0);
    const double View = Projection->ViewHeight();
    Sample->SetLeaderLap(TMapSize{View / 4, muMeter});
    Sample->SetArrowSize(TMapSize{View / 4, muMeter});
    // The sampled dimension's own value, not the sample's length.
    Sample->SetText(GetFinalText());
    Sample->SetTextSpace(TMapSize{0, muMeter});
    Sample->SetTextPlacement(IsUpper(FDescription.TextPlacement) ? dpCenterUp : dpCenterDown);
    Sample->SetFontHeight(TMapSize{View / 2.5, muMeter});
    Sample->Draw(MC, dmNormal);
}
