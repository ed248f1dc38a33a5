#pragma once
// Units, records, enumerations and the property catalogue of the report
// engine: what the components, branches and templates share, and what the
// property editor of the print wizard reads. Any thread (plain values).
#include "kernel/base/Set.h"

#include <QString>
#include <cstdint>

// Millimetres of paper, single precision as stored in templates.
using TMilimeters = float;

struct TrDpi
{
    double X = 0;
    double Y = 0;
};

struct TrMargins
{
    TMilimeters Left = 0;
    TMilimeters Top = 0;
    TMilimeters Right = 0;
    TMilimeters Bottom = 0;
};

enum TrMarginPosition { rmpLeft, rmpTop, rmpRight, rmpBottom };

// A component's or branch's position and size in millimetres.
struct TrCustomData
{
    TMilimeters Left = 0;
    TMilimeters Top = 0;
    TMilimeters Width = 0;
    TMilimeters Height = 0;
};

// The nearest whole number, halves to even (2.5 gives 2, 3.5 gives 4).
int RoundEven(double Value);

// Round(dpi / 25.4 × mm), halves to even.
int MmToPixels(double Dpi, double Mm);
// pixels / (dpi / 25.4) in single precision.
TMilimeters PixelsToMm(int Pixels, double Dpi);
// Round(points / 72 × dpi), halves to even.
int PointsToPixels(double Dpi, double Points);
// pixels / dpi × 72 in single precision.
float PixelsToPoints(double Pixels, double Dpi);

enum TrComponentType { rctNone, rctCaption, rctDbCaption, rctDbData, rctCanvas, rctSysData, rctPicture };
enum TrPrintMode { rpmWizard, rpmPreview, rpmPrint };
enum TSysDataType { sdtDate, sdtTime, sdtPageNumber, sdtPageCount, sdtAppName, sdtActiveUserName };
// A group header opens each run of detail records whose condition value is
// the same, its footer closes it.
enum TrBranchType { rbtNone, rbtPageHeader, rbtDetail, rbtPageFooter, rbtTitle, rbtSummary, rbtGroupHeader, rbtGroupFooter };
using TrBranches = TSet<TrBranchType, 8>;
enum TrTemplateType { rttFullPage, rttColumn, rttRow };
enum TrFontStyle { rfsBold, rfsItalic, rfsUnderline, rfsStrikeout };
using TrFontStyles = TSet<TrFontStyle, 8>;
// The anchors of a component: which edges follow the paper's edges.
enum TrAnchorKind { akLeft, akTop, akRight, akBottom };
using TrAnchors = TSet<TrAnchorKind, 8>;

// rhsSolid, then the 53 hatch patterns. rhsVertical and rhsHorizontal come
// in this order here; each value draws the pattern its name says.
enum TrHatchStyle : uint8_t {
    rhsSolid,
    rhsVertical,
    rhsHorizontal,
    rhsForwardDiagonal,
    rhsBackwardDiagonal,
    rhsCross,
    rhsDiagonalCross,
    rhs05Percent,
    rhs10Percent,
    rhs20Percent,
    rhs25Percent,
    rhs30Percent,
    rhs40Percent,
    rhs50Percent,
    rhs60Percent,
    rhs70Percent,
    rhs75Percent,
    rhs80Percent,
    rhs90Percent,
    rhsLightDownwardDiagonal,
    rhsLightUpwardDiagonal,
    rhsDarkDownwardDiagonal,
    rhsDarkUpwardDiagonal,
    rhsWideDownwardDiagonal,
    rhsWideUpwardDiagonal,
    rhsLightVertical,
    rhsLightHorizontal,
    rhsNarrowVertical,
    rhsNarrowHorizontal,
    rhsDarkVertical,
    rhsDarkHorizontal,
    rhsDashedDownwardDiagonal,
    rhsDashedUpwardDiagonal,
    rhsDashedHorizontal,
    rhsDashedVertical,
    rhsSmallConfetti,
    rhsLargeConfetti,
    rhsZigZag,
    rhsWave,
    rhsDiagonalBrick,
    rhsHorizontalBrick,
    rhsWeave,
    rhsPlaid,
    rhsDivot,
    rhsDottedGrid,
    rhsDottedDiamond,
    rhsShingle,
    rhsTrellis,
    rhsSphere,
    rhsSmallGrid,
    rhsSmallCheckerBoard,
    rhsLargeCheckerBoard,
    rhsOutlinedDiamond,
    rhsSolidDiamond
};
constexpr int HatchStyleCount = 54;
// The 8 × 8 pattern of a hatch style: one byte a row, bit 7 the left pixel;
// a set bit is drawn in the foreground colour.
const uint8_t* HatchPattern(TrHatchStyle Style);

struct TrPenData
{
    bool Draw = false;
    uint32_t Color = 0xFF000000;
    int Style = 0; // dash style: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
    double Width = 1;
};

struct TrBrushData
{
    bool Draw = false;
    uint32_t Color = 0xFF000000;
    TrHatchStyle Style = rhsSolid;
};

struct TrFontData
{
    uint32_t Color = 0xFF000000;
    QString Name = QStringLiteral("Tahoma");
    double Size = 8;
    TrFontStyles Style;
};

// The style bits of a font: 1 bold, 2 italic, 4 underline, 8 strikeout.
uint8_t FontStylesToByte(TrFontStyles Styles);
TrFontStyles ByteToFontStyles(uint8_t Bits);

enum TPropertyKind {
    pkNone,
    pkName,
    pkLeft,
    pkTop,
    pkWidth,
    pkHeight,
    pkAnchorsLeft,
    pkAnchorsTop,
    pkAnchorsRight,
    pkAnchorsBottom,
    pkPenDraw,
    pkPenColor,
    pkPenStyle,
    pkPenWidth,
    pkAutoSize,
    pkAlignment,
    pkBrushDraw,
    pkBrushColor,
    pkBrushStyle,
    pkFontColor,
    pkFontName,
    pkFontStyle,
    pkFontSize,
    pkCaption,
    pkDbFieldName,
    pkDbDataShowZero,
    pkCanvasName,
    pkSysDataType,
    pkPictureData,
    pkPictureProportional,
    pkPictureTransparent
};
constexpr int PropertyKindCount = 31;
using TPropertyKinds = TSet<TPropertyKind, 32>;
// The kinds First..Last.
TPropertyKinds PropertyKindRange(TPropertyKind First, TPropertyKind Last);

// How the property editor edits a kind.
enum TPropertyEditor { peNone, peValue, peChoice, peNameList, peFontStyles, peColor };

struct TPropertyInfo
{
    const char* Identifier;
    QString Caption;
    QString Format;
    TPropertyEditor Editor;
    int Group;
};
const TPropertyInfo& PropertyInfo(TPropertyKind Kind);

struct TPropertyGroupInfo
{
    const char* Identifier;
    QString Caption;
};
constexpr int PropertyGroupCount = 7;
const TPropertyGroupInfo& PropertyGroupInfo(int Group);

// Captions of the alignments 0-2, the system variables and the font styles.
QString AlignmentCaption(int Alignment);
const char* SysDataTypeIdentifier(TSysDataType Type);
QString SysDataTypeCaption(TSysDataType Type);
QString FontStyleCaption(TrFontStyle Style);
