#pragma once
// TObjDimension: the graphic object of kind 6 ("kóta"), a measure drawn
// between two points of the map. It holds the two measured points, an
// optional direction point of an oblique measure, the offset of the dimension
// line, the text template with its placement, and its own display (units and
// decimals of the shown value, font, extension lines and end marks).
// Dimensions carry no labels and have no pile form.
//
// The display section is written as version 2 (0 and 1 read), the
// description as version 1 (0 read). The construction of the drawn parts and
// the drawing are in ObjDimensionDraw.cpp.
#include "kernel/objects/GrfObject.h"

#include <array>

// The unit of the shown value. Value 1 shows and computes centimetres and
// value 2 decimetres: the stored number counts, not the name.
enum TDimensionUnits : uint8_t { duMM, duDM, duCM, duM, duhM, duKM };
// The place of the text.
enum TDimensionPlacement : uint8_t { dpLeftUp, dpCenterUp, dpRightUp, dpLeftDown, dpCenterDown, dpRightDown };
// The end marks of the dimension line: an oblique stroke through the end, or
// an open arrowhead.
enum TDimensionArrowStyle : uint8_t { dasStandard, dasInner };

// "mm", "cm", "dm", "m", "hm", "km" by stored value.
extern const std::array<QString, duKM + 1> DimensionUnitNames;
// Metres per unit by stored value.
extern const std::array<double, duKM + 1> DimensionUnitMeters;
// "vlevo nahoře" ... "vpravo dole".
extern const std::array<QString, dpRightDown + 1> DimensionPlacementNames;
// "standardní", "staré (vnitřní)".
extern const std::array<QString, dasInner + 1> DimensionArrowStyleNames;

struct TDimensionDisplay
{
    TDimensionUnits Units = duM;
    uint8_t DecimalPlaces = 2;
    TMapSize TextSpace{0.1, muMeter};
    QString FontName = QStringLiteral("Arial");
    TMapSize FontHeight{2.0, muMeter};
    TMapFontStyles FontStyles;
    TPaletteColor FontColor = 0;
    TOpacity FontOpacity = 255;
    TMapSize LeaderRip{0.5, muMeter};
    TMapSize LeaderLap{1.0, muMeter};
    TMCDashStyle LeaderDashStyle = dsSolid;
    TMapSize LeaderWidth{0.6, muPoint};
    TPaletteColor LeaderColor = 0;
    TOpacity LeaderOpacity = 255;
    TDimensionArrowStyle ArrowStyle = dasStandard;
    TMapSize ArrowSize{1.0, muMeter};
    TMCDashStyle ArrowDashStyle = dsSolid;
    TMapSize ArrowWidth{1.2, muPoint};
    TPaletteColor ArrowColor = 0;
    TOpacity ArrowOpacity = 255;

    friend bool operator==(const TDimensionDisplay&, const TDimensionDisplay&) = default;
};
const TDimensionDisplay& DefaultDimensionDisplay();

struct TDimensionDescription
{
    TMapCoordF PointA;
    TMapCoordF PointB;
    // (0, 0) when not set.
    TMapCoordF PointC;
    // Signed offset of the dimension line from the measured points, metres.
    float LeaderDistance = 0;
    // Measured along the direction from PointA to PointC.
    bool Skew = false;
    // "#" stands for the measured value, "$" for the unit's name.
    QString Text = QStringLiteral("# $");
    TDimensionPlacement TextPlacement = dpCenterUp;

    friend bool operator==(const TDimensionDescription&, const TDimensionDescription&) = default;
};

// The measured end B': B, or for an oblique measure whose direction point is
// set and differs from A, the foot of B on the line A-C.
TMapCoordF DimensionMeasuredEnd(const TDimensionDescription& D);
// Both measured points set (not (0, 0)) and different.
bool DimensionSolvable(const TDimensionDescription& D);
// The point at Along from A towards B', moved by Offset across (the sign of
// SignedDistanceToLine).
TMapCoordF DimensionPointAt(const TDimensionDescription& D, double Offset, double Along);

// The drawn parts of a dimension: the extension lines at the two measured
// points (A, B) and the dimension line (C); the two end marks, each drawn as
// P1-P2 and P2-P3 with P2 the end of the dimension line; the text's place.
struct TDimensionLeaders
{
    TAbscissa A;
    TAbscissa B;
    TAbscissa C;
};
struct TDimensionArrow
{
    TMapCoordF P1;
    TMapCoordF P2;
    TMapCoordF P3;
};
struct TDimensionArrows
{
    TDimensionArrow A;
    TDimensionArrow B;
};
struct TDimensionText
{
    TMapCoordF Origin;
    // Radians.
    double Rotation = 0;
    TJustification Justification;
};
// All zero for a dimension that cannot be solved.
struct TDimensionPoints
{
    TDimensionLeaders Leader;
    TDimensionArrows Arrow;
    TDimensionText Text;
};

class IObjDimension : public virtual IGrfObject
{
public:
    virtual uint8_t GetDecimalPlaces() const = 0;
    virtual TDimensionUnits GetUnits() const = 0;
    virtual TPaletteColor GetArrowColor() const = 0;
    virtual TMCDashStyle GetArrowDashStyle() const = 0;
    virtual TOpacity GetArrowOpacity() const = 0;
    virtual TMapSize GetArrowSize() const = 0;
    virtual TDimensionArrowStyle GetArrowStyle() const = 0;
    virtual TMapSize GetArrowWidth() const = 0;
    virtual TPaletteColor GetFontColor() const = 0;
    virtual QString GetFontName() const = 0;
    virtual TMapSize GetFontHeight() const = 0;
    virtual TOpacity GetFontOpacity() const = 0;
    virtual TMapFontStyles GetFontStyles() const = 0;
    virtual TPaletteColor GetLeaderColor() const = 0;
    virtual TMCDashStyle GetLeaderDashStyle() const = 0;
    virtual float GetLeaderDistance() const = 0;
    virtual TMapSize GetLeaderLap() const = 0;
    virtual TOpacity GetLeaderOpacity() const = 0;
    virtual TMapSize GetLeaderRip() const = 0;
    virtual TMapSize GetLeaderWidth() const = 0;
    virtual TMapCoordF GetPointA() const = 0;
    virtual TMapCoordF GetPointB() const = 0;
    virtual TMapCoordF GetPointC() const = 0;
    virtual bool GetSkew() const = 0;
    virtual QString GetText() const = 0;
    // The template with "#" replaced by the measured value in the display's
    // units and decimals (regional decimal separator) and "$" by the unit's
    // name.
    virtual QString GetFinalText() const = 0;
    virtual TDimensionPlacement GetTextPlacement() const = 0;
    virtual TMapSize GetTextSpace() const = 0;
    // The measured length in metres; 0 below 1e-4.
    virtual double GetDistance() const = 0;
    virtual TDimensionDisplay GetDisplay() const = 0;
    virtual void SetDisplay(const TDimensionDisplay& Value) = 0;
    virtual void SetArrowColor(TPaletteColor Value) = 0;
    virtual void SetArrowDashStyle(TMCDashStyle Value) = 0;
    virtual void SetArrowOpacity(TOpacity Value) = 0;
    virtual void SetArrowSize(const TMapSize& Value) = 0;
    virtual void SetArrowStyle(TDimensionArrowStyle Value) = 0;
    virtual void SetArrowWidth(const TMapSize& Value) = 0;
    virtual void SetDecimalPlaces(uint8_t Value) = 0;
    virtual void SetFontColor(TPaletteColor Value) = 0;
    virtual void SetFontName(const QString& Value) = 0;
    virtual void SetFontHeight(const TMapSize& Value) = 0;
    virtual void SetFontOpacity(TOpacity Value) = 0;
    virtual void SetFontStyles(TMapFontStyles Value) = 0;
    virtual void SetLeaderColor(TPaletteColor Value) = 0;
    virtual void SetLeaderDashStyle(TMCDashStyle Value) = 0;
    virtual void SetLeaderDistance(float Value) = 0;
    virtual void SetLeaderLap(const TMapSize& Value) = 0;
    virtual void SetLeaderOpacity(TOpacity Value) = 0;
    virtual void SetLeaderRip(const TMapSize& Value) = 0;
    virtual void SetLeaderWidth(const TMapSize& Value) = 0;
    virtual void SetPointA(const TMapCoordF& Value) = 0;
    virtual void SetPointB(const TMapCoordF& Value) = 0;
    virtual void SetPointC(const TMapCoordF& Value) = 0;
    virtual void SetSkew(bool Value) = 0;
    virtual void SetText(const QString& Value) = 0;
    virtual void SetTextPlacement(TDimensionPlacement Value) = 0;
    virtual void SetTextSpace(const TMapSize& Value) = 0;
    virtual void SetUnits(TDimensionUnits Value) = 0;
    // Both measured points set (not (0, 0)) and different.
    virtual bool Solution() const = 0;
    // The drawn parts under Cfg's style; sizes in points or pixels count 0
    // without a projection.
    virtual TDimensionPoints DimToPoints(const TGrfDrawCfg& Cfg, IMapProjection* Projection) = 0;
    // The measure runs the other way; the dimension line stays in place.
    virtual void SwapPoints() = 0;
};
using IObjDimensionPtr = std::shared_ptr<IObjDimension>;

class TObjDimension : public TGrfObject, public virtual IObjDimension
{
public:
    QString ClassName() const override { return QStringLiteral("TObjDimension"); }

    uint8_t GetDecimalPlaces() const override { return FDisplay.DecimalPlaces; }
    TDimensionUnits GetUnits() const override { return FDisplay.Units; }
    TPaletteColor GetArrowColor() const override { return FDisplay.ArrowColor; }
    TMCDashStyle GetArrowDashStyle() const override { return FDisplay.ArrowDashStyle; }
    TOpacity GetArrowOpacity() const override { return FDisplay.ArrowOpacity; }
    TMapSize GetArrowSize() const override { return FDisplay.ArrowSize; }
    TDimensionArrowStyle GetArrowStyle() const override { return FDisplay.ArrowStyle; }
    TMapSize GetArrowWidth() const override { return FDisplay.ArrowWidth; }
    TPaletteColor GetFontColor() const override { return FDisplay.FontColor; }
    QString GetFontName() const override { return FDisplay.FontName; }
    TMapSize GetFontHeight() const override { return FDisplay.FontHeight; }
    TOpacity GetFontOpacity() const override { return FDisplay.FontOpacity; }
    TMapFontStyles GetFontStyles() const override { return FDisplay.FontStyles; }
    TPaletteColor GetLeaderColor() const override { return FDisplay.LeaderColor; }
    TMCDashStyle GetLeaderDashStyle() const override { return FDisplay.LeaderDashStyle; }
    float GetLeaderDistance() const override { return FDescription.LeaderDistance; }
    TMapSize GetLeaderLap() const override { return FDisplay.LeaderLap; }
    TOpacity GetLeaderOpacity() const override { return FDisplay.LeaderOpacity; }
    TMapSize GetLeaderRip() const override { return FDisplay.LeaderRip; }
    TMapSize GetLeaderWidth() const override { return FDisplay.LeaderWidth; }
    TMapCoordF GetPointA() const override { return FDescription.PointA; }
    TMapCoordF GetPointB() const override { return FDescription.PointB; }
    TMapCoordF GetPointC() const override { return FDescription.PointC; }
    bool GetSkew() const override { return FDescription.Skew; }
    QString GetText() const override { return FDescription.Text; }
    QString GetFinalText() const override;
    TDimensionPlacement GetTextPlacement() const override { return FDescription.TextPlacement; }
    TMapSize GetTextSpace() const override { return FDisplay.TextSpace; }
    double GetDistance() const override;
    TDimensionDisplay GetDisplay() const override { return FDisplay; }
    void SetDisplay(const TDimensionDisplay& Value) override { FDisplay = Value; }
    void SetArrowColor(TPaletteColor Value) override { FDisplay.ArrowColor = Value; }
    void SetArrowDashStyle(TMCDashStyle Value) override { FDisplay.ArrowDashStyle = Value; }
    void SetArrowOpacity(TOpacity Value) override { FDisplay.ArrowOpacity = Value; }
    void SetArrowSize(const TMapSize& Value) override { FDisplay.ArrowSize = Value; }
    void SetArrowStyle(TDimensionArrowStyle Value) override { FDisplay.ArrowStyle = Value; }
    void SetArrowWidth(const TMapSize& Value) override { FDisplay.ArrowWidth = Value; }
    void SetDecimalPlaces(uint8_t Value) override { FDisplay.DecimalPlaces = Value; }
    void SetFontColor(TPaletteColor Value) override { FDisplay.FontColor = Value; }
    void SetFontName(const QString& Value) override { FDisplay.FontName = Value; }
    void SetFontHeight(const TMapSize& Value) override { FDisplay.FontHeight = Value; }
    void SetFontOpacity(TOpacity Value) override { FDisplay.FontOpacity = Value; }
    void SetFontStyles(TMapFontStyles Value) override { FDisplay.FontStyles = Value; }
    void SetLeaderColor(TPaletteColor Value) override { FDisplay.LeaderColor = Value; }
    void SetLeaderDashStyle(TMCDashStyle Value) override { FDisplay.LeaderDashStyle = Value; }
    void SetLeaderDistance(float Value) override { FDescription.LeaderDistance = Value; }
    void SetLeaderLap(const TMapSize& Value) override { FDisplay.LeaderLap = Value; }
    void SetLeaderOpacity(TOpacity Value) override { FDisplay.LeaderOpacity = Value; }
    void SetLeaderRip(const TMapSize& Value) override { FDisplay.LeaderRip = Value; }
    void SetLeaderWidth(const TMapSize& Value) override { FDisplay.LeaderWidth = Value; }
    void SetPointA(const TMapCoordF& Value) override { FDescription.PointA = Value; }
    void SetPointB(const TMapCoordF& Value) override { FDescription.PointB = Value; }
    void SetPointC(const TMapCoordF& Value) override { FDescription.PointC = Value; }
    void SetSkew(bool Value) override { FDescription.Skew = Value; }
    void SetText(const QString& Value) override { FDescription.Text = Value; }
    void SetTextPlacement(TDimensionPlacement Value) override { FDescription.TextPlacement = Value; }
    void SetTextSpace(const TMapSize& Value) override { FDisplay.TextSpace = Value; }
    void SetUnits(TDimensionUnits Value) override { FDisplay.Units = Value; }
    bool Solution() const override;
    TDimensionPoints DimToPoints(const TGrfDrawCfg& Cfg, IMapProjection* Projection) override;
    void SwapPoints() override;

    // ---- map object ----
    // Kind 6.
    void Clear() override;
    // The source must be a dimension (EIntfCastError otherwise).
    void Assign(const IMapObject& Source) override;

    // ---- stored forms ----
    void ClearDisplay() override;
    void ClearDescription() override;
    // Version 2.
    void SaveDisplay(IStream& Data) override;
    // Versions 0 to 2 (no version byte for an object stored as 0.0); a
    // higher one raises "neznámá verze zobrazovacích atributů (3)".
    void LoadDisplay(IStream& Data) override;
    // Version 1; a point outside the stored range fails the save.
    void SaveDescription(IStream& Data) override;
    // Versions 0 and 1.
    void LoadDescription(IStream& Data) override;
    // Point C only for an oblique measure. Reading without "skew" gives an
    // oblique measure and without "text-placement" dpLeftUp, as the older
    // writers left them out.
    void SaveDescriptionXML(const IXmlNodePtr& ObjNode) override;
    void LoadDescriptionXML(const IXmlNodePtr& ObjNode) override;

    // ---- attributes ----
    TGrfAttrKinds GetAttrKinds() const override;
    // The display kinds report the display with the object's style applied
    // when AttributeApplyStyle is set; the leader distance is the
    // description's.
    QVariant GetAttributeByKind(TGrfAttrKind Kind) override;
    // Writes the fields as given, no range checked.
    void SetAttributeByKind(TGrfAttrKind Kind, const QVariant& Value) override;
    // Widths, colours and opacities of the outline go to the lines, the end
    // marks and (colours and opacities) the text; filling is not used.
    void SetOwnAttribs(const TOwnAttribs& Value) override;

    // ---- geometry ----
    TMapRectF Rect(float Angle) override;
    // A, the two ends of the dimension line and B; empty when not solvable.
    TLines BasicContour() override;
    // The part of the segment A-B inside Area.
    double InArea(const TLines& Area) override;
    // 1 for a dimension with the same three points (EIntfCastError for
    // another class).
    double Overlap(IGrfObject& GrfObj) override;
    double LineLength() override { return GetDistance(); }
    // The points follow; the offset is recomputed so that the dimension line
    // follows too. An unsolvable dimension keeps its points.
    void Transformation(const TTransformation& Tran) override;
    TPileElements AsPileElements() override { return {}; }

    // ---- drawing (ObjDimensionDraw.cpp) ----
    // Two invisible marks at A and B keep even an unsolvable dimension
    // hit-testable. Drawing errors go to the log only.
    void DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) override;
    // A horizontal dimension across the canvas showing this dimension's text.
    void DrawSample(IMapCanvas& MC) override;

protected:
    bool ExistDisplay() override { return !(FDisplay == DefaultDimensionDisplay()); }
    bool ExistDescription() override;
    void InfoDisplay(QStringList& Info) override;
    void InfoDescription(QStringList& Info) override;
    TMapRectF CrossOutRect(IMapProjection& Projection, const TGrfDrawCfg& Cfg) override;
    IMapObjectPtr NewInstance() const override { return NewMapObject<TObjDimension>(); }

private:
    TDimensionDisplay FDisplay;
    TDimensionDescription FDescription;
};

// The drawn parts of a dimension of Description with Display; sizes taken
// by Projection (points and pixels count 0 without one). The zero record
// for an unsolvable dimension.
TDimensionPoints ConstructDimension(const TDimensionDescription& Description, const TDimensionDisplay& Display,
                                    IMapProjection* Projection);

// Registers TObjDimension for kind 6 in the object factory.
void RegisterObjDimension();
