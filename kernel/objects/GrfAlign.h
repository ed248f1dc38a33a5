#pragma once
// The alignment of graphic objects: one horizontal and one vertical rule,
// and the rectangles they refer to, and the move of one object by them.
// Aligning puts one edge (or the centre) of every object where that of the
// last selected object is; distributing spreads the edges (or centres)
// evenly between those of the first and the last. The graphic-file layer
// moves the stored objects with it, the align mode shows them moved, the
// definition editor moves the objects of a definition: one computation for
// all three. Any thread; no state.
#include "kernel/base/MapTypes.h"
#include "kernel/base/Transformation.h"
#include "kernel/objects/GrfDrawCfg.h"

#include <cstdint>
#include <memory>

class IGrfObject;
class IMapProjection;

enum TGrfHorzAlign : uint8_t
{
    haNone,
    haAlignLeft,
    haAlignCenter,
    haAlignRight,
    haArrangeLeft,
    haArrangeCenter,
    haArrangeRight
};

enum TGrfVertAlign : uint8_t
{
    vaNone,
    vaAlignTop,
    vaAlignCenter,
    vaAlignBottom,
    vaArrangeTop,
    vaArrangeCenter,
    vaArrangeBottom
};

// The rules and the rectangles. Rect surrounds all objects in the frame of
// the alignment angle (its Angle: minus the view's rotation when the
// alignment started); RectFirst and RectLast surround the first and the
// last object. In a frame at angle 0 the left edge is P2.Y, the right edge
// P1.Y, the top edge P1.X and the bottom edge P2.X (Y grows to the left, X
// downwards).
struct TGrfAlign
{
    TGrfHorzAlign HorzAlign = haNone;
    TGrfVertAlign VertAlign = vaNone;
    TMapRectF Rect;
    TMapRectF RectFirst;
    TMapRectF RectLast;
};

// Whether both rules are none: nothing is to be done.
inline bool AlignIsNone(const TGrfAlign& Align)
{
    return Align.HorzAlign == haNone && Align.VertAlign == vaNone;
}

// The move of the Index-th of Count objects (from 0) by the rules: shifts
// along the two axes of the alignment frame. The object's extent is its
// contour for the projection Pr and Cfg (its basic contour without a
// projection). With one object the distributing rules leave it in place.
TTransformation CalcAlignTransformation(IGrfObject& Obj, const TGrfAlign& Align, int Index, int Count,
                                        IMapProjection* Pr, const TGrfDrawCfg& Cfg);
inline TTransformation CalcAlignTransformation(const std::shared_ptr<IGrfObject>& Obj, const TGrfAlign& Align,
                                               int Index, int Count, const std::shared_ptr<IMapProjection>& Pr,
                                               const TGrfDrawCfg& Cfg)
{
    return Obj ? CalcAlignTransformation(*Obj, Align, Index, Count, Pr.get(), Cfg) : TTransformation();
}
