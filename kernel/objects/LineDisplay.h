#pragma once
// The display of linear objects: a standard pen (dash, width, colour,
// opacity, caps and dash ends), a user line definition repeated along the
// shape, or nothing. TObjLineDisplay carries it for the line object and the
// arc; it stores the display section (written as version 6, versions 0 to 5
// read), reports it by attribute kind and as description lines, and scales,
// overrides and relinks it.
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfObject.h"

#include <array>

// How a line or a filling is shown: not at all, with the standard pen or
// brush, or with a user definition.
enum tDisplayMode : uint8_t { dmNone, dmStandard, dmCustom };
// How the repeated pattern of a user line fits the line's length.
enum TLineLayout : uint8_t { llTrim, llFixed, llStretched };

extern const std::array<QString, 3> DisplayModeNames;
extern const std::array<QString, 3> LineLayoutNames;

class TSectionReader;

struct TLineDisplay
{
    tDisplayMode LineMode = dmStandard;
    QString CustomDefLink;
    int32_t CustomDefNumber = 0;
    float CustomZoomWidth = 1.0f;
    float CustomZoomLength = 1.0f;
    TMapUnit CustomUnit = muMeter;
    TLineLayout CustomLayout = llTrim;
    TOwnAttribs CustomOwnAttribs;
    TMCDashStyle LineDashStyle = dsSolid;
    TMapSize LineWidth{0.6, muPoint};
    TPaletteColor LineColor = 0;
    TOpacity LineOpacity = 255;
    TMCLineCapStyle LineStartCap = lcNone;
    TMCLineCapZoom LineStartCapZoom{lcwStandard, lchStandard};
    TMcLineCapShift LineStartCapShift = lcsCenter;
    TMCLineCapStyle LineEndCap = lcNone;
    TMCLineCapZoom LineEndCapZoom{lcwStandard, lchStandard};
    TMcLineCapShift LineEndCapShift = lcsCenter;
    TMCDashCapStyle LineDashCap = dcFlat;
};
// Field by field, the texts exactly.
bool SameLineDisplay(const TLineDisplay& A, const TLineDisplay& B);

// The display a cleared line has: standard solid pen 0.6 pt of colour 0,
// opaque, no caps; the user part empty with zooms 1.0 in metres, trimmed, no
// own attributes (outline width 1 px, opaque).
const TLineDisplay& DefaultLineDisplay();
// Field by field.
bool SameOwnAttribs(const TOwnAttribs& A, const TOwnAttribs& B);
// The dash styles of the dash codes 0 to 12 of the oldest stored forms,
// which had no thinnest variants.
extern const std::array<TMCDashStyle, 13> LegacyDashStyles;
// The own attributes of a cleared display.
const TOwnAttribs& DefaultOwnAttribs();

class IObjLineDisplay : public virtual IGrfObject
{
public:
    virtual TLineDisplay GetDisplay() const = 0;
    virtual void SetDisplay(const TLineDisplay& Value) = 0;
    virtual TMCDashCapStyle GetLineDashCap() const = 0;
    virtual TMCDashStyle GetLineDashStyle() const = 0;
    virtual TMCLineCapStyle GetLineEndCap() const = 0;
    virtual TPaletteColor GetLineColor() const = 0;
    virtual TOpacity GetLineOpacity() const = 0;
    virtual tDisplayMode GetLineMode() const = 0;
    virtual TMCLineCapStyle GetLineStartCap() const = 0;
    virtual TMapSize GetLineWidth() const = 0;
    virtual void SetLineDashCap(TMCDashCapStyle Value) = 0;
    virtual void SetLineDashStyle(TMCDashStyle Value) = 0;
    virtual void SetLineEndCap(TMCLineCapStyle Value) = 0;
    virtual void SetLineColor(TPaletteColor Value) = 0;
    virtual void SetLineOpacity(TOpacity Value) = 0;
    virtual void SetLineMode(tDisplayMode Value) = 0;
    virtual void SetLineStartCap(TMCLineCapStyle Value) = 0;
    virtual void SetLineWidth(const TMapSize& Value) = 0;
    virtual TMcLineCapShift GetLineEndCapShift() const = 0;
    virtual TMCLineCapZoom GetLineEndCapZoom() const = 0;
    virtual TMcLineCapShift GetLineStartCapShift() const = 0;
    virtual TMCLineCapZoom GetLineStartCapZoom() const = 0;
    virtual void SetLineEndCapShift(TMcLineCapShift Value) = 0;
    virtual void SetLineEndCapZoom(const TMCLineCapZoom& Value) = 0;
    virtual void SetLineStartCapShift(TMcLineCapShift Value) = 0;
    virtual void SetLineStartCapZoom(const TMCLineCapZoom& Value) = 0;
    virtual QString GetCustomDefLink() const = 0;
    virtual int32_t GetCustomDefNumber() const = 0;
    virtual float GetCustomZoomLength() const = 0;
    virtual float GetCustomZoomWidth() const = 0;
    virtual void SetCustomDefLink(const QString& Value) = 0;
    virtual void SetCustomDefNumber(int32_t Value) = 0;
    virtual void SetCustomZoomLength(float Value) = 0;
    virtual void SetCustomZoomWidth(float Value) = 0;
    virtual TLineLayout GetCustomLayout() const = 0;
    virtual void SetCustomLayout(TLineLayout Value) = 0;
    virtual TMapUnit GetCustomUnit() const = 0;
    virtual void SetCustomUnit(TMapUnit Value) = 0;
    virtual TOwnAttribs GetCustomOwnAttribs() const = 0;
    virtual void SetCustomOwnAttribs(const TOwnAttribs& Value) = 0;
};
using IObjLineDisplayPtr = std::shared_ptr<IObjLineDisplay>;

class TObjLineDisplay : public TGrfObject, public virtual IObjLineDisplay
{
public:
    TLineDisplay GetDisplay() const override { return FDisplay; }
    void SetDisplay(const TLineDisplay& Value) override { FDisplay = Value; }
    TMCDashCapStyle GetLineDashCap() const override { return FDisplay.LineDashCap; }
    TMCDashStyle GetLineDashStyle() const override { return FDisplay.LineDashStyle; }
    TMCLineCapStyle GetLineEndCap() const override { return FDisplay.LineEndCap; }
    TPaletteColor GetLineColor() const override { return FDisplay.LineColor; }
    TOpacity GetLineOpacity() const override { return FDisplay.LineOpacity; }
    tDisplayMode GetLineMode() const override { return FDisplay.LineMode; }
    TMCLineCapStyle GetLineStartCap() const override { return FDisplay.LineStartCap; }
    TMapSize GetLineWidth() const override { return FDisplay.LineWidth; }
    void SetLineDashCap(TMCDashCapStyle Value) override { FDisplay.LineDashCap = Value; }
    void SetLineDashStyle(TMCDashStyle Value) override { FDisplay.LineDashStyle = Value; }
    void SetLineEndCap(TMCLineCapStyle Value) override { FDisplay.LineEndCap = Value; }
    void SetLineColor(TPaletteColor Value) override { FDisplay.LineColor = Value; }
    void SetLineOpacity(TOpacity Value) override { FDisplay.LineOpacity = Value; }
    void SetLineMode(tDisplayMode Value) override { FDisplay.LineMode = Value; }
    void SetLineStartCap(TMCLineCapStyle Value) override { FDisplay.LineStartCap = Value; }
    void SetLineWidth(const TMapSize& Value) override { FDisplay.LineWidth = Value; }
    TMcLineCapShift GetLineEndCapShift() const override { return FDisplay.LineEndCapShift; }
    TMCLineCapZoom GetLineEndCapZoom() const override { return FDisplay.LineEndCapZoom; }
    TMcLineCapShift GetLineStartCapShift() const override { return FDisplay.LineStartCapShift; }
    TMCLineCapZoom GetLineStartCapZoom() const override { return FDisplay.LineStartCapZoom; }
    void SetLineEndCapShift(TMcLineCapShift Value) override { FDisplay.LineEndCapShift = Value; }
    void SetLineEndCapZoom(const TMCLineCapZoom& Value) override { FDisplay.LineEndCapZoom = Value; }
    void SetLineStartCapShift(TMcLineCapShift Value) override { FDisplay.LineStartCapShift = Value; }
    void SetLineStartCapZoom(const TMCLineCapZoom& Value) override { FDisplay.LineStartCapZoom = Value; }
    QString GetCustomDefLink() const override { return FDisplay.CustomDefLink; }
    int32_t GetCustomDefNumber() const override { return FDisplay.CustomDefNumber; }
    float GetCustomZoomLength() const override { return FDisplay.CustomZoomLength; }
    float GetCustomZoomWidth() const override { return FDisplay.CustomZoomWidth; }
    void SetCustomDefLink(const QString& Value) override { FDisplay.CustomDefLink = Value; }
    void SetCustomDefNumber(int32_t Value) override { FDisplay.CustomDefNumber = Value; }
    void SetCustomZoomLength(float Value) override { FDisplay.CustomZoomLength = Value; }
    void SetCustomZoomWidth(float Value) override { FDisplay.CustomZoomWidth = Value; }
    TLineLayout GetCustomLayout() const override { return FDisplay.CustomLayout; }
    void SetCustomLayout(TLineLayout Value) override { FDisplay.CustomLayout = Value; }
    TMapUnit GetCustomUnit() const override { return FDisplay.CustomUnit; }
    void SetCustomUnit(TMapUnit Value) override { FDisplay.CustomUnit = Value; }
    TOwnAttribs GetCustomOwnAttribs() const override { return FDisplay.CustomOwnAttribs; }
    void SetCustomOwnAttribs(const TOwnAttribs& Value) override { FDisplay.CustomOwnAttribs = Value; }

    // The source must carry a line display (EIntfCastError otherwise).
    void Assign(const IMapObject& Source) override;
    void ClearDisplay() override;
    // Version 6; every field whatever the mode.
    void SaveDisplay(IStream& Data) override;
    // Versions 0 to 6 (no version byte for an object stored as 0.0); a
    // higher version raises EObjectReadError "neznámá verze zobrazovacích
    // atributů (7)". Fields a short stream does not hold read as zero.
    void LoadDisplay(IStream& Data) override;
    TGrfAttrKinds GetAttrKinds() const override;
    // The display reported is the object's style applied when
    // AttributeApplyStyle is set.
    QVariant GetAttributeByKind(TGrfAttrKind Kind) override;
    // Writes the field itself; no style, no range check.
    void SetAttributeByKind(TGrfAttrKind Kind, const QVariant& Value) override;
    // Widths and pattern zooms in metres scale; other units stay.
    void ZoomDisplayAttribs(double Zoom) override;
    void SetOwnAttribs(const TOwnAttribs& Value) override;
    // Offers the user line definition of a dmCustom display (kind 135).
    void ChangeDefs(const TChangeDefsCallBack& CallBack, void* Cookie, bool& Abort) override;

protected:
    // The fields of one display section, after the memo of the last one
    // that LoadDisplay keeps did not match.
    void ReadDisplaySection(TSectionReader& R);
    bool ExistDisplay() override;
    void InfoDisplay(QStringList& Info) override;

    TLineDisplay FDisplay;
};

// The own attributes of user patterns by attribute kind, shared by line
// and hatch patterns, points and groups: an unused width reads "-1.000 -",
// an unused colour or opacity -1; writing a negative colour or opacity
// clears its use flag and puts back the default (colour 0, opaque).
enum TOwnAttribItem : uint8_t { oaOutlineWidth, oaOutlineColor, oaOutlineOpacity, oaFillingColor, oaFillingOpacity };
QVariant OwnAttribValue(const TOwnAttribs& A, TOwnAttribItem Item);
void SetOwnAttribValue(TOwnAttribs& A, TOwnAttribItem Item, const QVariant& Value);
