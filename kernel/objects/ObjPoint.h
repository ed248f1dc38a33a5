#pragma once
// TObjPoint: the graphic object of kind 1, a point that places a symbol at
// one coordinate. The symbol is a point definition (kind 134) of the graphic
// file, referred to by a link name and a number and placed with a rotation,
// two magnifications and a skew; symbol parameters ("name=value") fill texts
// of the definition, and the point's own attributes override the colours and
// widths of the symbol's parts.
//
// The display section is written as version 8 (versions 0 to 7 read), the
// description as version 7 (0 to 6 read). Drawing is in ObjPointDraw.cpp.
#include "kernel/objects/LineDisplay.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjPointDefIntf.h"

#include <QStringList>

// How the symbol looks.
struct tPointDisplay
{
    QString DefLink;
    int32_t DefNumber = 0;
    float ZoomWidth = 1.0f;
    float ZoomHeight = 1.0f;
    TMapUnit Units = muMeter;
    TOwnAttribs OwnAttribs = DefaultOwnAttribs();
};
// Field by field, the link exactly.
bool SamePointDisplay(const tPointDisplay& A, const tPointDisplay& B);
// No link, no definition, zooms 1.0 in metres, the default own attributes.
const tPointDisplay& DefaultPointDisplay();

// Where and how the symbol is placed.
struct tPointDescription
{
    TMapCoordF Origin;
    float Rotation = 0;
    float YZoom = 1.0f;
    float XZoom = 1.0f;
    float Skew = 0;
};

class IObjPoint : public virtual IGrfObject
{
public:
    virtual tPointDisplay GetDisplay() const = 0;
    virtual void SetDisplay(const tPointDisplay& Value) = 0;
    virtual QString GetDefLink() const = 0;
    virtual void SetDefLink(const QString& Value) = 0;
    virtual int32_t GetDefNumber() const = 0;
    virtual void SetDefNumber(int32_t Value) = 0;
    virtual float GetZoomHeight() const = 0;
    virtual void SetZoomHeight(float Value) = 0;
    virtual float GetZoomWidth() const = 0;
    virtual void SetZoomWidth(float Value) = 0;
    virtual float GetYZoom() const = 0;
    virtual void SetYZoom(float Value) = 0;
    virtual float GetXZoom() const = 0;
    virtual void SetXZoom(float Value) = 0;
    virtual TMapUnit GetUnits() const = 0;
    virtual void SetUnits(TMapUnit Value) = 0;
    virtual float GetSkew() const = 0;
    virtual void SetSkew(float Value) = 0;
    virtual TOwnAttribs GetOwnAttribs() const = 0;
    virtual int GetParameterCount() const = 0;
    // The name of the item at Index (the text before its first "=").
    virtual QString GetParameterName(int Index) const = 0;
    // The value of the item named Name; empty when there is none.
    virtual QString GetParameter(const QString& Name) const = 0;
    // Adds the item when missing; an empty value removes it.
    virtual void SetParameter(const QString& Name, const QString& Value) = 0;
    virtual void SetOrigin(const TMapCoordF& Value) = 0;
    virtual float GetRotation() const = 0;
    // Brought into 0 to 2 pi (within 1e-8 of either end: 0).
    virtual void SetRotation(float Value) = 0;
    virtual void SetAlter(const TMapCoordF& Value) = 0;
    virtual TMapCoordF GetAlter() const = 0;
    // The outline of the symbol as border mode draws it.
    virtual TDynCoordFArray Border(IMapProjection& Projection) = 0;
    // The point definition of the symbol under Cfg; null when there is none.
    virtual IObjPointDefPtr Def(const TGrfDrawCfg& Cfg) = 0;
    // The symbol's parts placed as one group object.
    virtual IObjGroupPtr AsGroup(IMapProjection& Projection) = 0;
    virtual void ParametersClear() = 0;
};
using IObjPointPtr = std::shared_ptr<IObjPoint>;

class TObjPoint : public TGrfObject, public virtual IObjPoint
{
public:
    QString ClassName() const override { return QStringLiteral("TObjPoint"); }

    tPointDisplay GetDisplay() const override { return FDisplay; }
    void SetDisplay(const tPointDisplay& Value) override { FDisplay = Value; }
    QString GetDefLink() const override { return FDisplay.DefLink; }
    void SetDefLink(const QString& Value) override { FDisplay.DefLink = Value; }
    int32_t GetDefNumber() const override { return FDisplay.DefNumber; }
    void SetDefNumber(int32_t Value) override { FDisplay.DefNumber = Value; }
    float GetZoomHeight() const override { return FDisplay.ZoomHeight; }
    void SetZoomHeight(float Value) override { FDisplay.ZoomHeight = Value; }
    float GetZoomWidth() const override { return FDisplay.ZoomWidth; }
    void SetZoomWidth(float Value) override { FDisplay.ZoomWidth = Value; }
    float GetYZoom() const override { return FDescription.YZoom; }
    void SetYZoom(float Value) override { FDescription.YZoom = Value; }
    float GetXZoom() const override { return FDescription.XZoom; }
    void SetXZoom(float Value) override { FDescription.XZoom = Value; }
    TMapUnit GetUnits() const override { return FDisplay.Units; }
    void SetUnits(TMapUnit Value) override { FDisplay.Units = Value; }
    float GetSkew() const override { return FDescription.Skew; }
    void SetSkew(float Value) override { FDescription.Skew = Value; }
    TOwnAttribs GetOwnAttribs() const override { return FDisplay.OwnAttribs; }
    int GetParameterCount() const override { return int(FParams.size()); }
    QString GetParameterName(int Index) const override;
    QString GetParameter(const QString& Name) const override;
    void SetParameter(const QString& Name, const QString& Value) override;
    TMapCoordF GetOrigin() override { return FDescription.Origin; }
    void SetOrigin(const TMapCoordF& Value) override { FDescription.Origin = Value; }
    float GetRotation() const override { return FDescription.Rotation; }
    void SetRotation(float Value) override;
    void SetAlter(const TMapCoordF& Value) override { FAlter = Value; }
    TMapCoordF GetAlter() const override { return FAlter; }
    void ParametersClear() override { FParams.clear(); }
    // The whole parameter list, items "name=value".
    QStringList Parameters() const { return FParams; }

    // ---- map object ----
    // Kind 1, no alternative coordinate.
    void Clear() override;
    // The source must be a point (EIntfCastError otherwise); parameters
    // with an empty value are not copied.
    void Assign(const IMapObject& Source) override;

    // ---- stored forms ----
    void ClearDisplay() override;
    void ClearDescription() override;
    // Version 8.
    void SaveDisplay(IStream& Data) override;
    // Versions 0 to 8 (no version byte for an object stored as 0.0).
    void LoadDisplay(IStream& Data) override;
    // Version 7; an origin outside the stored range fails the save.
    void SaveDescription(IStream& Data) override;
    // Versions 0 to 7.
    void LoadDescription(IStream& Data) override;
    // Parameters read by name: one that the display already gave is
    // replaced, not repeated.
    void SaveDescriptionXML(const IXmlNodePtr& ObjNode) override;
    void LoadDescriptionXML(const IXmlNodePtr& ObjNode) override;
    // The generic display form, and the symbol's zooms with it (their
    // attribute family is not the display's, and they would be lost).
    void SaveDisplayXML(const IXmlNodePtr& ObjNode) override;
    void LoadDisplayXML(const IXmlNodePtr& ObjNode) override;

    // ---- attributes ----
    TGrfAttrKinds GetAttrKinds() const override;
    QVariant GetAttributeByKind(TGrfAttrKind Kind) override;
    void SetAttributeByKind(TGrfAttrKind Kind, const QVariant& Value) override;
    // A plain point takes Value's use flags over; a part of a definition
    // only gains what Value sets.
    void SetOwnAttribs(const TOwnAttribs& Value) override;
    // Offers the point definition (kind 134).
    void ChangeDefs(const TChangeDefsCallBack& CallBack, void* Cookie, bool& Abort) override;

    // ---- geometry ----
    TMapRectF Rect(float Angle) override;
    TLines BasicContour() override { return {TDynCoordFArray{FDescription.Origin}}; }
    double InArea(const TLines& Area) override;
    double Overlap(IGrfObject& GrfObj) override;
    // Origin, rotation, zooms and skew follow the transformation; a mirror
    // gives a negative XZoom.
    void Transformation(const TTransformation& Tran) override;

    // ---- drawing (ObjPointDraw.cpp) ----
    IObjPointDefPtr Def(const TGrfDrawCfg& Cfg) override;
    void DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) override;
    void DrawSample(IMapCanvas& MC) override;
    TDynCoordFArray Border(IMapProjection& Projection) override;
    IObjGroupPtr AsGroup(IMapProjection& Projection) override;
    // One pile point.
    TPileElements AsPileElements() override;
    // The placement of the definition's parts on a canvas under Cfg: centre
    // onto the origin, the zooms through the projection and the
    // configuration's point zoom, skew, the symbol angle of the rotation mode.
    TTransformation Placement(const IMapCanvas& MC, const TGrfDrawCfg& Cfg, const tPointDisplay& Disp) const;

protected:
    bool ExistDisplay() override { return !SamePointDisplay(FDisplay, DefaultPointDisplay()); }
    bool ExistDescription() override { return true; }
    void InfoDisplay(QStringList& Info) override;
    void InfoDescription(QStringList& Info) override;
    TMapRectF CrossOutRect(IMapProjection& Projection, const TGrfDrawCfg& Cfg) override;
    IMapObjectPtr NewInstance() const override { return NewMapObject<TObjPoint>(); }

private:
    // The old own-type and cross-out bytes of display versions 1 to 7.
    void ReadOwnType(uint8_t Code);
    void ReadCrossOutCode(uint8_t Code);
    // The display with the object's style applied, the definitions table
    // and the definition it gives under Cfg.
    struct TFoundDef
    {
        tPointDisplay Disp;
        QString StyleName;
        TIdaFullName Table;
        IObjPointDefPtr Def;
    };
    TFoundDef FindDef(const TGrfDrawCfg& Cfg);
    // The parameter values with their placeholders filled in.
    QString FillPlaceholders(const QString& Value) const;
    void DrawMissingMark(IMapCanvas& MC, TDrawMode Mode, const tPointDisplay& Disp);
    // A point that names no definition of its own: a dot of a few pixels.
    void DrawPlainPoint(IMapCanvas& MC, TDrawMode Mode, const tPointDisplay& Disp);

    tPointDisplay FDisplay;
    tPointDescription FDescription;
    QStringList FParams;
    TMapCoordF FAlter;
    bool FBorder = false;
};

// Registers TObjPoint for kind 1 in the object factory.
void RegisterObjPoint();
