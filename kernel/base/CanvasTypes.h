#pragma once
// The shared vocabulary of drawing: point symbols, dash, cap and hatch
// styles, text justification, font styles, render quality, symbol rotation,
// colours with opacity, palettes and scale ranges, with their Czech captions.
// Enumerations are stored and streamed as their ordinals.
#include "kernel/base/MapTypes.h"
#include "kernel/base/Set.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

enum TPointType { ptRect, ptFullRect, ptCross, ptStar, ptRhomb, ptDiamond, ptCircle, ptFullCircle };
enum TPointSize { ps1, ps3, ps5, ps7, ps9, ps11, ps13, ps15, ps17, ps19 };
enum TMCHatchStyle {
    hsSolid, hsSimple, hsDouble, hsSimpleDouble, hsDoubleDouble, hsSimpleCross, hsDoubleCross,
    hsSimpleDoubleCross, hs06Width, hs12Width, hs25Width, hs50Width, hs06WidthCross, hs12WidthCross,
    hs25WidthCross, hs50WidthCross, hsDash, hsSimpleDash, hsWave, hsSnake, hsPlus, hsNet, hsRect, hsBrick
};
enum TMCDashStyle {
    dsSolid, dsThickDash, dsDash, dsThinDash, dsThinestDash, dsThickDot, dsDot, dsThinDot, dsThinestDot,
    dsThickDashDot, dsDashDot, dsThinDashDot, dsThinestDashDot, dsThickDashDotDot, dsDashDotDot,
    dsThinDashDotDot, dsThinestDashDotDot
};
enum TMCDashCapStyle { dcFlat, dcRound, dcTriangle };
enum TMCLineCapStyle {
    lcNone, lcArrow, lcBackArrow, lcFillArrow, lcBackFillArrow, lcTriangleArrow, lcBackTriangleArrow,
    lcDoubleArrow, lcBackDoubleArrow, lcCircle, lcFillCircle, lcBar, lcFillBar, lcDiamond, lcFillDiamond,
    lcLeftFlag, lcFillLeftFlag, lcRightFlag, lcFillRightFlag
};
enum TMCLineCapWidth { lcwSmall, lcwStandard, lcwLarge };
enum TMCLineCapHeight { lchSmall, lchStandard, lchLarge };
enum TMcLineCapShift { lcsInner, lcsCenter, lcsOuther };
enum TRenderQuality { rqStandard, rqBest };
enum THorzJustification { jhLeft, jhCenter, jhRight };
enum TVertJustification { jvTop, jvCenter, jvBaseLine, jvBottom };
enum TMapFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
enum TSymbolRotation { srObject, srNonZeroAngle, srNone };

using TMapFontStyles = TSet<TMapFontStyle, 8>;

// Index of a colour in a graphic file's palette.
using TPaletteColor = uint16_t;
// 0 transparent to 255 opaque.
using TOpacity = uint8_t;
// The scale denominator: 1000 means 1:1000.
using TMapScale = double;

// A range of scales; a bound of 0 leaves that side open.
struct TMapScaleRange
{
    TMapScale Min = 0;
    TMapScale Max = 0;
    friend bool operator==(const TMapScaleRange&, const TMapScaleRange&) = default;
};

// Width and height of a line cap; Both is the pair as one 16-bit value
// (Width in the low byte).
struct TMCLineCapZoom
{
    TMCLineCapWidth Width = lcwSmall;
    TMCLineCapHeight Height = lchSmall;

    uint16_t Both() const { return static_cast<uint16_t>(Width | (Height << 8)); }
    static TMCLineCapZoom FromBoth(uint16_t v)
    {
        return {static_cast<TMCLineCapWidth>(v & 0xFF), static_cast<TMCLineCapHeight>(v >> 8)};
    }
    friend bool operator==(const TMCLineCapZoom&, const TMCLineCapZoom&) = default;
};

// Horizontal and vertical justification; Both as one 16-bit value (Horz low).
struct TJustification
{
    THorzJustification Horz = jhLeft;
    TVertJustification Vert = jvTop;

    uint16_t Both() const { return static_cast<uint16_t>(Horz | (Vert << 8)); }
    static TJustification FromBoth(uint16_t v)
    {
        return {static_cast<THorzJustification>(v & 0xFF), static_cast<TVertJustification>(v >> 8)};
    }
    friend bool operator==(const TJustification&, const TJustification&) = default;
};

// A named colour: alpha in the high byte, then red, green, blue.
struct TPaletteRec
{
    uint32_t Color = 0;
    QString Name;
    friend bool operator==(const TPaletteRec&, const TPaletteRec&) = default;
};
using TPalette = QList<TPaletteRec>;
using TGetPalette = std::function<TPalette()>;

struct TMCPenData
{
    TMCDashStyle DashStyle = dsSolid;
    TMapSize Width;
    uint32_t Color = 0;
    TMCLineCapStyle StartCap = lcNone;
    TMCLineCapZoom StartCapZoom;
    TMcLineCapShift StartCapShift = lcsInner;
    TMCLineCapStyle EndCap = lcNone;
    TMCLineCapZoom EndCapZoom;
    TMcLineCapShift EndCapShift = lcsInner;
    TMCDashCapStyle DashCap = dcFlat;
};

struct TMCBrushData
{
    TMCHatchStyle HatchStyle = hsSolid;
    TMapSize SizeY;
    TMapSize SizeX;
    TMapSize MoveY;
    TMapSize MoveX;
    float Angle = 0;
    uint32_t FgColor = 0;
    uint32_t BgColor = 0;
};

// The look of highlighted objects: an extra outline and filling drawn over them.
struct THighLightedCfgRec
{
    bool Use = false;
    TMCDashStyle OutlineDashStyle = dsSolid;
    TMapSize OutlineWidth;
    uint32_t OutlineColor = 0;
    uint32_t FillingColor = 0;
    friend bool operator==(const THighLightedCfgRec&, const THighLightedCfgRec&) = default;
};

struct TMCFontData
{
    QString Name;
    TMapSize Height;
    TMapFontStyles FontStyles;
    TJustification Justify;
    uint32_t OutlineColor = 0;
    TMapSize OutlineWidth;
    uint32_t HatchColor = 0;
};

// Czech captions, indexed by the enumerations.
extern const QString PointTypeNames[ptFullCircle + 1];
extern const QString PointSizeNames[ps19 + 1];
extern const QString DashStyleNames[dsThinestDashDotDot + 1];
extern const QString DashCapStyleNames[dcTriangle + 1];
extern const QString LineCapStyleNames[lcFillRightFlag + 1];
extern const QString LineCapWidthNames[lcwLarge + 1];
extern const QString LineCapHeightNames[lchLarge + 1];
extern const QString LineCapShiftNames[lcsOuther + 1];
extern const QString RenderQualityNames[rqBest + 1];
extern const QString HorzJustificationNames[jhRight + 1];
extern const QString VertJustificationNames[jvBottom + 1];
extern const QString HorzJustificationShortNames[jhRight + 1];
extern const QString VertJustificationShortNames[jvBottom + 1];
extern const QString FontStyleHints[fsStrikeOut + 1];
extern const QString FontStyleNames[fsStrikeOut + 1];
extern const QString FontStyleLetters[fsStrikeOut + 1];
extern const QString SymbolRotationNames[srNone + 1];

// The named colours of the web (CSS keywords) and a transparent entry, in the
// alphabetical order of the English keywords.
constexpr int WebColorPaletteCount = 141;
extern const TPaletteRec WebColorPalette[WebColorPaletteCount];
// The 16 basic colours, a contrast white, a grey ramp and twelve hue groups.
constexpr int BasicPaletteCount = 120;
extern const TPaletteRec BasicPalette[BasicPaletteCount];
