/*
 * Computes the shift that brings one object to its place under a horizontal and a vertical rule.
 * The three rectangles and the object's extent are first turned upright about one shared centre,
 * so edges can be compared as plain coordinates. Each rule then yields one offset, and the result
 * applies both along the tilted axes.
 */
#include "kernel/objects/GrfAlign.h"

#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/objects/GrfObject.h"

namespace {

double MidY(const TMapRectF& R)
{
    return (R.P1.Y + R.P2.Y) / 2;
}

double MidX(const TMapRectF& R)
{
    return (R.P1.X + R.P2.X) / 2;
}

} // namespace

TTransformation CalcAlignTransformation(IGrfObject& Obj, const TGrfAlign& Align, int Index, int Count,
                                        IMapProjection* Pr, const TGrfDrawCfg& Cfg)
{
    const TMapCoordF c = RectCentre(Align.Rect);
    const double a = Align.Rect.Angle;
    // Everything is measured in the alignment frame turned upright about C.
    const TMapRectF f = RotateRect(Align.RectFirst, c, 0);
    const TMapRectF l = RotateRect(Align.RectLast, c, 0);
    const TLines contour = Pr ? Obj.Contour(*Pr, Cfg) : Obj.BasicContour();
    // The extent is measured at the frame's angle before being turned upright; an upright box
    // around a tilted object would be larger and put its edges elsewhere.
    const TMapRectF o = RotateRect(LinesRect(contour, float(a)), c, 0);

    // Where between the first (0) and the last (1) this object stands.
    const double t = Count > 1 ? double(Index) / double(Count - 1) : 0.0;
    // With Count 5 and Index 1, t is 0.25, so edges at 100 and 200 give a target of 125.
    const auto between = [t](double First, double Last) { return (1 - t) * First + t * Last; };

    double dy = 0;
    switch (Align.HorzAlign) {
    case haNone:
        break;
    case haAlignLeft:
        dy = l.P2.Y - o.P2.Y;
        break;
    case haAlignCenter:
        dy = MidY(l) - MidY(o);
        break;
    case haAlignRight:
        dy = l.P1.Y - o.P1.Y;
        break;
    case haArrangeLeft:
        dy = between(f.P2.Y, l.P2.Y) - o.P2.Y;
        break;
    case haArrangeCenter:
        dy = between(MidY(f), MidY(l)) - MidY(o);
        break;
    case haArrangeRight:
        dy = between(f.P1.Y, l.P1.Y) - o.P1.Y;
        break;
    }
    double dx = 0;
    switch (Align.VertAlign) {
    case vaNone:
        break;
    case vaAlignTop:
        dx = l.P1.X - o.P1.X;
        break;
    case vaAlignCenter:
        dx = MidX(l) - MidX(o);
        break;
    case vaAlignBottom:
        dx = l.P2.X - o.P2.X;
        break;
    case vaArrangeTop:
        dx = between(f.P1.X, l.P1.X) - o.P1.X;
        break;
    case vaArrangeCenter:
        dx = between(MidX(f), MidX(l)) - MidX(o);
        break;
    case vaArrangeBottom:
        dx = between(f.P2.X, l.P2.X) - o.P2.X;
        break;
    }

    TTransformation tran;
    // The two turns cancel out, leaving a pure shift: the object keeps its own rotation.
    tran.Rotation(c, -a);
    tran.Move(dy, 0);
    tran.Move(0, dx);
    tran.Rotation(c, a);
    return tran;
}
