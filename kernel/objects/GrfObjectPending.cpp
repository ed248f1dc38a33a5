// The operations of the graphic object base that belong to the drawing frame,
// the contours and the attribute access. Their declarations are here so that
// the object classes can be written against the whole interface; each raises
// EAbstractError until its part is built.
#include "kernel/objects/GrfObject.h"

TGrfAttrs TGrfObject::GetAttrValues() { RaiseAbstract("GetAttrValues"); }
void TGrfObject::SetAttrValues(const TGrfAttrs&) { RaiseAbstract("SetAttrValues"); }
QVariant TGrfObject::GetAttributeByKind(TGrfAttrKind) { RaiseAbstract("GetAttributeByKind"); }
void TGrfObject::SetAttributeByKind(TGrfAttrKind, const QVariant&) { RaiseAbstract("SetAttributeByKind"); }
int TGrfObject::GetAttributeCount() const { RaiseAbstract("GetAttributeCount"); }
void TGrfObject::GetDrawCfg(TGrfDrawCfg&) { RaiseAbstract("GetDrawCfg"); }
void TGrfObject::LoadAttributes(ICfgStorage&, const QString&, const TGrfAttrFamilies&)
{
    RaiseAbstract("LoadAttributes");
}
void TGrfObject::SaveAttributes(ICfgStorage&, const QString&) { RaiseAbstract("SaveAttributes"); }
void TGrfObject::StyleApplyCrossOut(const TGrfDrawCfg&, QString&, TCrossOut&) { RaiseAbstract("StyleApplyCrossOut"); }
void TGrfObject::StyleApplyLabelDisp(const TGrfDrawCfg&, QString&, TTextCfg&) { RaiseAbstract("StyleApplyLabelDisp"); }
void TGrfObject::GetDrawCfgForTable(const TGrfDrawCfg&, const TOwnAttribs&, const TIdaFullName&, bool, TGrfDrawCfg&)
{
    RaiseAbstract("GetDrawCfgForTable");
}
void TGrfObject::Draw(IMapCanvas&, TDrawMode) { RaiseAbstract("Draw"); }
void TGrfObject::Draw(IMapCanvas&, const TGrfDrawCfg&, TDrawMode) { RaiseAbstract("Draw"); }
void TGrfObject::DrawLabel(IMapCanvas&, const TGrfDrawCfg&, TDrawMode) { RaiseAbstract("DrawLabel"); }
void TGrfObject::DrawCrossOut(IMapCanvas&, const TGrfDrawCfg&, TDrawMode) { RaiseAbstract("DrawCrossOut"); }
void TGrfObject::StyleApply(int32_t) { RaiseAbstract("StyleApply"); }
void TGrfObject::ChangePalette(const TPalette&, const TPalette&) { RaiseAbstract("ChangePalette"); }
TLines TGrfObject::Contour(IMapProjection&) { RaiseAbstract("Contour"); }
TLines TGrfObject::Contour(IMapProjection&, const TGrfDrawCfg&) { RaiseAbstract("Contour"); }
TMapRectF TGrfObject::ContourRect(IMapProjection&, const TGrfDrawCfg&, double) { RaiseAbstract("ContourRect"); }
double TGrfObject::ContourArea(IMapProjection&) { RaiseAbstract("ContourArea"); }
TMapRectF TGrfObject::CrossOutRect(IMapProjection&, const TGrfDrawCfg&) { RaiseAbstract("CrossOutRect"); }
