// The operations of the graphic object base that belong to the drawing frame,
// the contours and the styles applied. Their declarations are here so that
// the object classes can be written against the whole interface; each raises
// EAbstractError until its part is built.
#include "kernel/objects/GrfObject.h"

void TGrfObject::GetDrawCfg(TGrfDrawCfg&) { RaiseAbstract("GetDrawCfg"); }
void TGrfObject::GetDrawCfgForTable(const TGrfDrawCfg&, const TOwnAttribs&, const TIdaFullName&, bool, TGrfDrawCfg&)
{
    RaiseAbstract("GetDrawCfgForTable");
}
void TGrfObject::Draw(IMapCanvas&, TDrawMode) { RaiseAbstract("Draw"); }
void TGrfObject::Draw(IMapCanvas&, const TGrfDrawCfg&, TDrawMode) { RaiseAbstract("Draw"); }
void TGrfObject::DrawLabel(IMapCanvas&, const TGrfDrawCfg&, TDrawMode) { RaiseAbstract("DrawLabel"); }
void TGrfObject::DrawCrossOut(IMapCanvas&, const TGrfDrawCfg&, TDrawMode) { RaiseAbstract("DrawCrossOut"); }
TLines TGrfObject::Contour(IMapProjection&) { RaiseAbstract("Contour"); }
TLines TGrfObject::Contour(IMapProjection&, const TGrfDrawCfg&) { RaiseAbstract("Contour"); }
TMapRectF TGrfObject::ContourRect(IMapProjection&, const TGrfDrawCfg&, double) { RaiseAbstract("ContourRect"); }
double TGrfObject::ContourArea(IMapProjection&) { RaiseAbstract("ContourArea"); }
TMapRectF TGrfObject::CrossOutRect(IMapProjection&, const TGrfDrawCfg&) { RaiseAbstract("CrossOutRect"); }
