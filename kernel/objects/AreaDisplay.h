/*
 * Gathers the look of an area in one plain value, TAreaDisplay, and gives callers two ways to it:
 * whole, through GetDisplay and SetDisplay, or field by field through the IObjAreaDisplay
 * accessors. tObjAreaDisplay answers both from its single member FDisplay, so a value set one way
 * is seen at once the other way. The two mode fields choose between the standard and the user
 * values, which lie side by side and do not disturb each other. The accessors store what they are
 * given without checking or adjusting it.
 */
#pragma once
// The display of closed shapes: an outline (a standard pen or a user line
// definition) and a filling (a hatch brush or a user hatch definition).
// tObjAreaDisplay carries it for the area object and the ellipse; it stores
// the display section (written as version 7, versions 0 to 6 read, older
// hatch codes converted), reports it by attribute kind and as description
// lines, and scales, overrides and relinks it.
#include "kernel/objects/LineDisplay.h"

// The initialisers below and DefaultAreaDisplay describe the same look, so a newly built display
// equals a cleared one; change both together. A new field also belongs in SameAreaDisplay, which
// compares field by field, and in SaveDisplay and LoadDisplay under a higher version number.
struct TAreaDisplay
{
    // Picks which group of outline fields counts: the pen fields down to OutlineDashCap, or the
    // CustomOutline ones. The group not picked keeps its values.
    tDisplayMode OutlineMode = dmStandard;
    TMCDashStyle OutlineDashStyle = dsSolid;
    // A number together with its unit; at 72 points to the inch, 0.6 pt is about 0.21 mm.
    TMapSize OutlineWidth{0.6, muPoint};
    TPaletteColor OutlineColor = 0;
    // 255 is opaque and 0 fully transparent, so 128 is about half.
    TOpacity OutlineOpacity = 255;
    TMCDashCapStyle OutlineDashCap = dcFlat;
    QString CustomOutlineDefLink;
    // 0 stands for no definition: FindUserDefinition returns null for it before it looks anything
    // up.
    int32_t CustomOutlineDefNumber = 0;
    float CustomOutlineZoomWidth = 1.0f;
    // Acts along the line, while CustomOutlineZoomWidth acts across it. CustomLine draws nothing
    // for a zoom that is not above zero, and raises a length zoom that would make a regular
    // section shorter than 4 pixels.
    float CustomOutlineZoomLength = 1.0f;
    TMapUnit CustomOutlineUnit = muMeter;
    // In CustomLine, llTrim keeps the section lengths and cuts the pattern where the line ends,
    // llStretched scales the sections so that a whole number of them fits, and llFixed lays out
    // the whole pattern even beyond the line's end.
    TLineLayout CustomOutlineLayout = llTrim;
    TOwnAttribs CustomOutlineOwnAttribs = DefaultOwnAttribs();
    // No filling at first, yet the hatch fields below already hold a usable look: switching only
    // this mode to dmStandard gives a solid, opaque filling of colour 0.
    tDisplayMode FillingMode = dmNone;
    TMCHatchStyle FillingHatchStyle = hsSolid;
    TMapSize FillingHatchSize{6.0, muPoint};
    float FillingHatchAngle = 0;
    TPaletteColor FillingFgColor = 0;
    TOpacity FillingFgOpacity = 255;
    TPaletteColor FillingBgColor = 0;
    // With 0 the background colour stays invisible, whatever FillingBgColor holds.
    TOpacity FillingBgOpacity = 0;
    QString CustomFillingDefLink;
    int32_t CustomFillingDefNumber = 0;
    // CustomHatch takes the two zooms separately and raises each one until a cell measures at
    // least 6 pixels that way. With a pixel of 0.5 and a cell 2 wide, the width zoom is at least 6
    // * 0.5 / 2 = 1.5.
    float CustomFillingZoomWidth = 1.0f;
    float CustomFillingZoomHeight = 1.0f;
    // Y stands before X, as in the parameters of CustomHatch, where MoveY shifts the rows of the
    // grid and MoveX its columns. Both are plain numbers, so the compiler does not notice when
    // they are swapped.
    float CustomFillingMoveY = 0;
    float CustomFillingMoveX = 0;
    TMapUnit CustomFillingUnit = muMeter;
    // A turn on top of the definition's own: CustomHatch adds the two, so 30 over a definition
    // turned by 15 gives 45.
    float CustomFillingAngle = 0;
    TOwnAttribs CustomFillingOwnAttribs = DefaultOwnAttribs();
};
// Field by field, the texts exactly.
bool SameAreaDisplay(const TAreaDisplay& A, const TAreaDisplay& B);
// The display a cleared area has: a solid 0.6 pt outline of colour 0, no
// filling (solid, 6 pt, opaque foreground, transparent background), user
// parts empty with zooms 1.0 in metres.
const TAreaDisplay& DefaultAreaDisplay();

// The conversion of an older stored hatch code (0 to 53): the current style,
// a size factor, an angle to add and an opacity factor (0: unchanged).
struct TLegacyHatch
{
    TMCHatchStyle Style;
    // Multiplies the stored hatch size, so a factor of 0.5 turns 6 pt into 3 pt.
    double SizeFactor;
    float Angle;
    // 0 is a mark here and no factor: the stored opacity is kept, where multiplying by 0 would
    // make the hatch invisible.
    double OpacityFactor;
};
// The row of Code; false for a code beyond the table.
bool LegacyHatchRow(int Code, TLegacyHatch& Row);

// The virtual base keeps a single IGrfObject in an object that implements several such interfaces.
// It also means that the way from an IGrfObject to this interface is a dynamic_cast; the language
// allows no static_cast down from a virtual base.
class IObjAreaDisplay : public virtual IGrfObject
{
public:
    // Returns a copy: changing it does nothing to the object until it is given back through
    // SetDisplay. That round trip suits a change of several fields at once, the single setters a
    // change of one.
    virtual TAreaDisplay GetDisplay() const = 0;
    virtual void SetDisplay(const TAreaDisplay& Value) = 0;
    virtual tDisplayMode GetOutlineMode() const = 0;
    virtual void SetOutlineMode(tDisplayMode Value) = 0;
    virtual TMCDashStyle GetOutlineDashStyle() const = 0;
    virtual void SetOutlineDashStyle(TMCDashStyle Value) = 0;
    virtual TMapSize GetOutlineWidth() const = 0;
    virtual void SetOutlineWidth(const TMapSize& Value) = 0;
    virtual TPaletteColor GetOutlineColor() const = 0;
    virtual void SetOutlineColor(TPaletteColor Value) = 0;
    virtual TOpacity GetOutlineOpacity() const = 0;
    virtual void SetOutlineOpacity(TOpacity Value) = 0;
    virtual TMCDashCapStyle GetOutlineDashCap() const = 0;
    virtual void SetOutlineDashCap(TMCDashCapStyle Value) = 0;
    virtual QString GetCustomOutlineDefLink() const = 0;
    virtual void SetCustomOutlineDefLink(const QString& Value) = 0;
    virtual int32_t GetCustomOutlineDefNumber() const = 0;
    virtual void SetCustomOutlineDefNumber(int32_t Value) = 0;
    virtual float GetCustomOutlineZoomWidth() const = 0;
    virtual void SetCustomOutlineZoomWidth(float Value) = 0;
    virtual float GetCustomOutlineZoomLength() const = 0;
    virtual void SetCustomOutlineZoomLength(float Value) = 0;
    virtual TMapUnit GetCustomOutlineUnit() const = 0;
    virtual void SetCustomOutlineUnit(TMapUnit Value) = 0;
    virtual TLineLayout GetCustomOutlineLayout() const = 0;
    virtual void SetCustomOutlineLayout(TLineLayout Value) = 0;
    virtual TOwnAttribs GetCustomOutlineOwnAttribs() const = 0;
    virtual void SetCustomOutlineOwnAttribs(const TOwnAttribs& Value) = 0;
    virtual tDisplayMode GetFillingMode() const = 0;
    virtual void SetFillingMode(tDisplayMode Value) = 0;
    virtual TMCHatchStyle GetFillingHatchStyle() const = 0;
    virtual void SetFillingHatchStyle(TMCHatchStyle Value) = 0;
    virtual TMapSize GetFillingHatchSize() const = 0;
    virtual void SetFillingHatchSize(const TMapSize& Value) = 0;
    virtual float GetFillingHatchAngle() const = 0;
    virtual void SetFillingHatchAngle(float Value) = 0;
    virtual TPaletteColor GetFillingFgColor() const = 0;
    virtual void SetFillingFgColor(TPaletteColor Value) = 0;
    virtual TOpacity GetFillingFgOpacity() const = 0;
    virtual void SetFillingFgOpacity(TOpacity Value) = 0;
    virtual TPaletteColor GetFillingBgColor() const = 0;
    virtual void SetFillingBgColor(TPaletteColor Value) = 0;
    virtual TOpacity GetFillingBgOpacity() const = 0;
    virtual void SetFillingBgOpacity(TOpacity Value) = 0;
    virtual QString GetCustomFillingDefLink() const = 0;
    virtual void SetCustomFillingDefLink(const QString& Value) = 0;
    virtual int32_t GetCustomFillingDefNumber() const = 0;
    virtual void SetCustomFillingDefNumber(int32_t Value) = 0;
    virtual float GetCustomFillingZoomWidth() const = 0;
    virtual void SetCustomFillingZoomWidth(float Value) = 0;
    virtual float GetCustomFillingZoomHeight() const = 0;
    virtual void SetCustomFillingZoomHeight(float Value) = 0;
    virtual float GetCustomFillingMoveY() const = 0;
    virtual void SetCustomFillingMoveY(float Value) = 0;
    virtual float GetCustomFillingMoveX() const = 0;
    virtual void SetCustomFillingMoveX(float Value) = 0;
    virtual TMapUnit GetCustomFillingUnit() const = 0;
    virtual void SetCustomFillingUnit(TMapUnit Value) = 0;
    virtual float GetCustomFillingAngle() const = 0;
    virtual void SetCustomFillingAngle(float Value) = 0;
    virtual TOwnAttribs GetCustomFillingOwnAttribs() const = 0;
    virtual void SetCustomFillingOwnAttribs(const TOwnAttribs& Value) = 0;
};

class tObjAreaDisplay : public TGrfObject, public virtual IObjAreaDisplay
{
public:
    TAreaDisplay GetDisplay() const override { return FDisplay; }
    // Replaces every field, the user links and numbers included. To keep some of them, start from
    // GetDisplay.
    void SetDisplay(const TAreaDisplay& Value) override { FDisplay = Value; }
    tDisplayMode GetOutlineMode() const override { return FDisplay.OutlineMode; }
    // Changes the mode alone. The pen and the user line keep their values, so switching back
    // brings the former look again.
    void SetOutlineMode(tDisplayMode Value) override { FDisplay.OutlineMode = Value; }
    TMCDashStyle GetOutlineDashStyle() const override { return FDisplay.OutlineDashStyle; }
    void SetOutlineDashStyle(TMCDashStyle Value) override { FDisplay.OutlineDashStyle = Value; }
    TMapSize GetOutlineWidth() const override { return FDisplay.OutlineWidth; }
    void SetOutlineWidth(const TMapSize& Value) override { FDisplay.OutlineWidth = Value; }
    TPaletteColor GetOutlineColor() const override { return FDisplay.OutlineColor; }
    void SetOutlineColor(TPaletteColor Value) override { FDisplay.OutlineColor = Value; }
    TOpacity GetOutlineOpacity() const override { return FDisplay.OutlineOpacity; }
    void SetOutlineOpacity(TOpacity Value) override { FDisplay.OutlineOpacity = Value; }
    TMCDashCapStyle GetOutlineDashCap() const override { return FDisplay.OutlineDashCap; }
    void SetOutlineDashCap(TMCDashCapStyle Value) override { FDisplay.OutlineDashCap = Value; }
    QString GetCustomOutlineDefLink() const override { return FDisplay.CustomOutlineDefLink; }
    void SetCustomOutlineDefLink(const QString& Value) override { FDisplay.CustomOutlineDefLink = Value; }
    int32_t GetCustomOutlineDefNumber() const override { return FDisplay.CustomOutlineDefNumber; }
    void SetCustomOutlineDefNumber(int32_t Value) override { FDisplay.CustomOutlineDefNumber = Value; }
    float GetCustomOutlineZoomWidth() const override { return FDisplay.CustomOutlineZoomWidth; }
    void SetCustomOutlineZoomWidth(float Value) override { FDisplay.CustomOutlineZoomWidth = Value; }
    float GetCustomOutlineZoomLength() const override { return FDisplay.CustomOutlineZoomLength; }
    void SetCustomOutlineZoomLength(float Value) override { FDisplay.CustomOutlineZoomLength = Value; }
    TMapUnit GetCustomOutlineUnit() const override { return FDisplay.CustomOutlineUnit; }
    void SetCustomOutlineUnit(TMapUnit Value) override { FDisplay.CustomOutlineUnit = Value; }
    TLineLayout GetCustomOutlineLayout() const override { return FDisplay.CustomOutlineLayout; }
    void SetCustomOutlineLayout(TLineLayout Value) override { FDisplay.CustomOutlineLayout = Value; }
    TOwnAttribs GetCustomOutlineOwnAttribs() const override { return FDisplay.CustomOutlineOwnAttribs; }
    void SetCustomOutlineOwnAttribs(const TOwnAttribs& Value) override { FDisplay.CustomOutlineOwnAttribs = Value; }
    tDisplayMode GetFillingMode() const override { return FDisplay.FillingMode; }
    void SetFillingMode(tDisplayMode Value) override { FDisplay.FillingMode = Value; }
    TMCHatchStyle GetFillingHatchStyle() const override { return FDisplay.FillingHatchStyle; }
    void SetFillingHatchStyle(TMCHatchStyle Value) override { FDisplay.FillingHatchStyle = Value; }
    TMapSize GetFillingHatchSize() const override { return FDisplay.FillingHatchSize; }
    void SetFillingHatchSize(const TMapSize& Value) override { FDisplay.FillingHatchSize = Value; }
    float GetFillingHatchAngle() const override { return FDisplay.FillingHatchAngle; }
    // Stored as given and not reduced to one turn: 370 is read back as 370.
    void SetFillingHatchAngle(float Value) override { FDisplay.FillingHatchAngle = Value; }
    TPaletteColor GetFillingFgColor() const override { return FDisplay.FillingFgColor; }
    void SetFillingFgColor(TPaletteColor Value) override { FDisplay.FillingFgColor = Value; }
    TOpacity GetFillingFgOpacity() const override { return FDisplay.FillingFgOpacity; }
    void SetFillingFgOpacity(TOpacity Value) override { FDisplay.FillingFgOpacity = Value; }
    TPaletteColor GetFillingBgColor() const override { return FDisplay.FillingBgColor; }
    void SetFillingBgColor(TPaletteColor Value) override { FDisplay.FillingBgColor = Value; }
    TOpacity GetFillingBgOpacity() const override { return FDisplay.FillingBgOpacity; }
    void SetFillingBgOpacity(TOpacity Value) override { FDisplay.FillingBgOpacity = Value; }
    QString GetCustomFillingDefLink() const override { return FDisplay.CustomFillingDefLink; }
    void SetCustomFillingDefLink(const QString& Value) override { FDisplay.CustomFillingDefLink = Value; }
    int32_t GetCustomFillingDefNumber() const override { return FDisplay.CustomFillingDefNumber; }
    void SetCustomFillingDefNumber(int32_t Value) override { FDisplay.CustomFillingDefNumber = Value; }
    float GetCustomFillingZoomWidth() const override { return FDisplay.CustomFillingZoomWidth; }
    void SetCustomFillingZoomWidth(float Value) override { FDisplay.CustomFillingZoomWidth = Value; }
    float GetCustomFillingZoomHeight() const override { return FDisplay.CustomFillingZoomHeight; }
    void SetCustomFillingZoomHeight(float Value) override { FDisplay.CustomFillingZoomHeight = Value; }
    float GetCustomFillingMoveY() const override { return FDisplay.CustomFillingMoveY; }
    void SetCustomFillingMoveY(float Value) override { FDisplay.CustomFillingMoveY = Value; }
    float GetCustomFillingMoveX() const override { return FDisplay.CustomFillingMoveX; }
    void SetCustomFillingMoveX(float Value) override { FDisplay.CustomFillingMoveX = Value; }
    TMapUnit GetCustomFillingUnit() const override { return FDisplay.CustomFillingUnit; }
    void SetCustomFillingUnit(TMapUnit Value) override { FDisplay.CustomFillingUnit = Value; }
    float GetCustomFillingAngle() const override { return FDisplay.CustomFillingAngle; }
    void SetCustomFillingAngle(float Value) override { FDisplay.CustomFillingAngle = Value; }
    TOwnAttribs GetCustomFillingOwnAttribs() const override { return FDisplay.CustomFillingOwnAttribs; }
    void SetCustomFillingOwnAttribs(const TOwnAttribs& Value) override { FDisplay.CustomFillingOwnAttribs = Value; }

    // The source must carry an area display (EIntfCastError otherwise).
    void Assign(const IMapObject& Source) override;
    // The look it leaves is the one DefaultAreaDisplay describes.
    void ClearDisplay() override;
    // Version 7; every field whatever the modes.
    void SaveDisplay(IStream& Data) override;
    // Versions 0 to 7 (no version byte for an object stored as 0.0); a
    // higher one raises "neznámá verze zobrazovacích atributů (8)". A hatch
    // code beyond the conversion table reads as a solid filling with a WRN
    // line.
    void LoadDisplay(IStream& Data) override;
    // Names the kinds that GetAttributeByKind and SetAttributeByKind deal with, so a new kind
    // belongs in all three.
    TGrfAttrKinds GetAttrKinds() const override;
    QVariant GetAttributeByKind(TGrfAttrKind Kind) override;
    void SetAttributeByKind(TGrfAttrKind Kind, const QVariant& Value) override;
    // The hatch painter calls this on each object it places, with the geometric mean of its two
    // zooms: 2 and 8 give sqrt(16) = 4. A size that is one number can thus follow a zoom that
    // differs by direction.
    void ZoomDisplayAttribs(double Zoom) override;
    // DefinitionObjectPainter calls this on a definition's object just before Draw, so the
    // override has to be in place by the time the object is drawn.
    void SetOwnAttribs(const TOwnAttribs& Value) override;
    // The user line (135), then the user hatch (136).
    void ChangeDefs(const TChangeDefsCallBack& CallBack, void* Cookie, bool& Abort) override;

protected:
    bool ExistDisplay() override;
    void InfoDisplay(QStringList& Info) override;

    // The only state this class adds. It is protected, so derived classes can reach the fields
    // without the accessors.
    TAreaDisplay FDisplay;

private:
    // The hatch of the display from Code, a hatch code of the forms before
    // version 6 (an unknown one gives the solid filling).
    void ConvertLegacyHatch(int Code);
};
