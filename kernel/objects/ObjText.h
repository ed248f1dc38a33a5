#pragma once
// TObjText: the graphic object of kind 4, one text placed at a point of the
// map with its font, height (map or screen units), width stretch, skew,
// justification, outline and filling colours and a rotation. Texts stand
// alone in graphic files and inside point definitions, where the symbol's own
// attributes recolour them. Texts carry no labels.
//
// The display section is written as version 5 (0 to 4 read), the
// description as version 4 (0 to 3 read). Laying the text out and measuring
// it are the map canvas's (DrawString, StringBoundPolygon); the object only
// prepares the canvas font. Drawing is in ObjTextDraw.cpp.
#include "kernel/objects/ObjTextIntf.h"

class IPileText;
using IPileTextPtr = std::shared_ptr<IPileText>;

// How the text looks.
struct TTextDisplay
{
    QString FontName = QStringLiteral("Arial");
    // In muMeter a map length.
    TMapSize Height{2.0, muMeter};
    // Width stretch of the characters (1 = normal); negative for a mirrored text.
    float Proportion = 1.0f;
    // Shear factor of the characters.
    float Skew = 0.0f;
    TMapFontStyles FontStyles;
    // Where the origin lies on the text.
    TJustification Justification;
    // 0 draws no outline.
    TMapSize OutlineWidth{0.0, muPoint};
    TPaletteColor OutlineColor = 0;
    TOpacity OutlineOpacity = 255;
    TPaletteColor FillingColor = 0;
    TOpacity FillingOpacity = 255;

    friend bool operator==(const TTextDisplay&, const TTextDisplay&) = default;
};
const TTextDisplay& DefaultTextDisplay();

// Where the text stands and what it says.
struct tTextDescription
{
    TMapCoordF Origin;
    // Radians, 0 to 2 pi.
    float Rotation = 0;
    // May hold several lines.
    QString Text;

    friend bool operator==(const tTextDescription&, const tTextDescription&) = default;
};

// The whole text object beyond its text (IObjText is what code below the
// object classes asks of a text).
class IObjTextEx : public virtual IObjText
{
public:
    virtual TTextDisplay GetDisplay() const = 0;
    virtual float GetRotation() const = 0;
    virtual QString GetFontName() const = 0;
    virtual TPaletteColor GetFillingColor() const = 0;
    virtual TOpacity GetFillingOpacity() const = 0;
    virtual TMapFontStyles GetFontStyles() const = 0;
    virtual TMapSize GetHeight() const = 0;
    virtual TJustification GetJustification() const = 0;
    virtual float GetProportion() const = 0;
    virtual float GetSkew() const = 0;
    virtual TPaletteColor GetOutlineColor() const = 0;
    virtual TOpacity GetOutlineOpacity() const = 0;
    virtual TMapSize GetOutlineWidth() const = 0;
    virtual void SetDisplay(const TTextDisplay& Value) = 0;
    virtual void SetFontName(const QString& Value) = 0;
    virtual void SetFillingColor(TPaletteColor Value) = 0;
    virtual void SetFillingOpacity(TOpacity Value) = 0;
    virtual void SetOrigin(const TMapCoordF& Value) = 0;
    // Brought into 0 to 2 pi (within 1e-8 of either end: 0).
    virtual void SetRotation(float Value) = 0;
    virtual void SetFontStyles(TMapFontStyles Value) = 0;
    virtual void SetHeight(const TMapSize& Value) = 0;
    virtual void SetJustification(const TJustification& Value) = 0;
    virtual void SetProportion(float Value) = 0;
    virtual void SetSkew(float Value) = 0;
    virtual void SetOutlineColor(TPaletteColor Value) = 0;
    virtual void SetOutlineOpacity(TOpacity Value) = 0;
    virtual void SetOutlineWidth(const TMapSize& Value) = 0;
    virtual tTextDescription GetDescription() const = 0;
    virtual void SetDescription(const tTextDescription& Value) = 0;
    // The closed polygon that the drawn string covers, measured unturned by
    // the view (the object's own rotation only).
    virtual TDynCoordFArray GetBoundPolygon(IMapProjection& Projection, const TGrfDrawCfg& Cfg) = 0;
    // The origin at which the text, justified by Justification, covers the
    // place it covers now. The object is unchanged.
    virtual TMapCoordF GetJustifiedOrigin(const TJustification& Justification, IMapProjection& Projection,
                                          const TGrfDrawCfg& Cfg) = 0;
    // A label's display turned into the text's.
    virtual void AssignTextCfg(const TTextCfg& Cfg) = 0;
    // The text as a pile text, without its outline.
    virtual IPileTextPtr AsPileElement() = 0;
};
using IObjTextExPtr = std::shared_ptr<IObjTextEx>;

class TObjText : public TGrfObject, public virtual IObjTextEx
{
public:
    QString ClassName() const override { return QStringLiteral("TObjText"); }

    QString GetText() const override { return FDescription.Text; }
    void SetText(const QString& Value) override { FDescription.Text = Value; }
    TTextDisplay GetDisplay() const override { return FDisplay; }
    float GetRotation() const override { return FDescription.Rotation; }
    QString GetFontName() const override { return FDisplay.FontName; }
    TPaletteColor GetFillingColor() const override { return FDisplay.FillingColor; }
    TOpacity GetFillingOpacity() const override { return FDisplay.FillingOpacity; }
    TMapFontStyles GetFontStyles() const override { return FDisplay.FontStyles; }
    TMapSize GetHeight() const override { return FDisplay.Height; }
    TJustification GetJustification() const override { return FDisplay.Justification; }
    float GetProportion() const override { return FDisplay.Proportion; }
    float GetSkew() const override { return FDisplay.Skew; }
    TPaletteColor GetOutlineColor() const override { return FDisplay.OutlineColor; }
    TOpacity GetOutlineOpacity() const override { return FDisplay.OutlineOpacity; }
    TMapSize GetOutlineWidth() const override { return FDisplay.OutlineWidth; }
    void SetDisplay(const TTextDisplay& Value) override { FDisplay = Value; }
    void SetFontName(const QString& Value) override { FDisplay.FontName = Value; }
    void SetFillingColor(TPaletteColor Value) override { FDisplay.FillingColor = Value; }
    void SetFillingOpacity(TOpacity Value) override { FDisplay.FillingOpacity = Value; }
    void SetOrigin(const TMapCoordF& Value) override { FDescription.Origin = Value; }
    void SetRotation(float Value) override;
    void SetFontStyles(TMapFontStyles Value) override { FDisplay.FontStyles = Value; }
    void SetHeight(const TMapSize& Value) override { FDisplay.Height = Value; }
    void SetJustification(const TJustification& Value) override { FDisplay.Justification = Value; }
    void SetProportion(float Value) override { FDisplay.Proportion = Value; }
    void SetSkew(float Value) override { FDisplay.Skew = Value; }
    void SetOutlineColor(TPaletteColor Value) override { FDisplay.OutlineColor = Value; }
    void SetOutlineOpacity(TOpacity Value) override { FDisplay.OutlineOpacity = Value; }
    void SetOutlineWidth(const TMapSize& Value) override { FDisplay.OutlineWidth = Value; }
    tTextDescription GetDescription() const override { return FDescription; }
    void SetDescription(const tTextDescription& Value) override { FDescription = Value; }
    void AssignTextCfg(const TTextCfg& Cfg) override;

    // ---- map object ----
    // Kind 4.
    void Clear() override;
    // The source must be a text (EIntfCastError otherwise).
    void Assign(const IMapObject& Source) override;

    // ---- stored forms ----
    void ClearDisplay() override;
    void ClearDescription() override;
    // Version 5.
    void SaveDisplay(IStream& Data) override;
    // Versions 0 to 5 (no version byte for an object stored as 0.0).
    void LoadDisplay(IStream& Data) override;
    // Version 4; an origin outside the stored range fails the save.
    void SaveDescription(IStream& Data) override;
    // Versions 0 to 4; version 3 also carries font, height, styles and
    // justification of the display.
    void LoadDescription(IStream& Data) override;
    void SaveDescriptionXML(const IXmlNodePtr& ObjNode) override;
    void LoadDescriptionXML(const IXmlNodePtr& ObjNode) override;

    // ---- attributes ----
    TGrfAttrKinds GetAttrKinds() const override;
    QVariant GetAttributeByKind(TGrfAttrKind Kind) override;
    void SetAttributeByKind(TGrfAttrKind Kind, const QVariant& Value) override;
    // A text without outline drawn as taNormal takes the symbol's outline
    // colour and opacity as its characters' colour; otherwise each attribute
    // in use replaces the text's own.
    void SetOwnAttribs(const TOwnAttribs& Value) override;
    // An outline width in metres scales with Zoom.
    void ZoomDisplayAttribs(double Zoom) override;

    // ---- geometry ----
    TMapCoordF GetOrigin() override { return FDescription.Origin; }
    TMapRectF Rect(float Angle) override;
    TLines BasicContour() override { return {TDynCoordFArray{FDescription.Origin}}; }
    double InArea(const TLines& Area) override;
    double Overlap(IGrfObject& GrfObj) override;
    // Origin, rotation, height, proportion and skew follow the
    // transformation; a mirror gives a negative proportion.
    void Transformation(const TTransformation& Tran) override;

    // ---- drawing (ObjTextDraw.cpp) ----
    void DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) override;
    void DrawSample(IMapCanvas& MC) override;
    TDynCoordFArray GetBoundPolygon(IMapProjection& Projection, const TGrfDrawCfg& Cfg) override;
    TMapCoordF GetJustifiedOrigin(const TJustification& Justification, IMapProjection& Projection,
                                  const TGrfDrawCfg& Cfg) override;
    IPileTextPtr AsPileElement() override;
    TPileElements AsPileElements() override;

protected:
    bool ExistDisplay() override { return !(FDisplay == DefaultTextDisplay()); }
    bool ExistDescription() override { return true; }
    void InfoDisplay(QStringList& Info) override;
    void InfoDescription(QStringList& Info) override;
    TMapRectF CrossOutRect(IMapProjection& Projection, const TGrfDrawCfg& Cfg) override;
    IMapObjectPtr NewInstance() const override { return NewMapObject<TObjText>(); }

private:
    // The display with the object's style applied under Cfg.
    TTextDisplay StyledDisplay(const TGrfDrawCfg& Cfg, QString& StyleName);

    TTextDisplay FDisplay;
    tTextDescription FDescription;
};

// Registers TObjText for kind 4 in the object factory.
void RegisterObjText();
