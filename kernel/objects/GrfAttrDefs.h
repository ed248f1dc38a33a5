/*
 * Defines a kind number for each editable attribute and the record that describes it, so that code
 * handling attributes can be driven by a table. The kind is the direct index into that table,
 * which ties the enumeration, the count and the row order together: a change to one needs the same
 * change in the others. From a row, the type, family and group lead on to the editor, the part of
 * the object and the caption the attribute is listed under.
 */
#pragma once
// The attribute kinds of graphic objects and their fixed description: the
// XML name, the Czech caption, the value type (which chooses the editor), the
// family (which part of an object the value belongs to), the group, and the
// numeric limits an editor uses.
#include "kernel/objects/GrfTypes.h"

#include <QString>
#include <array>

// The values run without gaps from akNone at 0 to akLabelOpacity at 133. A kind inserted in the
// middle renumbers all those after it, so its row must go in at the same position, or every later
// kind would get its neighbour's description.
enum TGrfAttrKind : uint8_t {
    akNone,
    akStyle,
    akPointDefLink,
    akPointDefNumber,
    akPointYZoom,
    akPointXZoom,
    akPointZoomWidth,
    akPointZoomHeight,
    akPointUnit,
    akPointRotation,
    akPointSkew,
    akPointParams,
    akPointOwnOutlineWidth,
    akPointOwnOutlineColor,
    akPointOwnOutlineOpacity,
    akPointOwnFillingColor,
    akPointOwnFillingOpacity,
    akPointTextAdaptation,
    akTextDescription,
    akTextRotation,
    akArcAxisB,
    akArcAxisA,
    akArcRotation,
    akArcStartAngle,
    akArcEndAngle,
    akDimensionUnits,
    akDimensionDecimalPlaces,
    akDimensionTextSpace,
    akDimensionLeaderDistance,
    akDimensionLeaderRip,
    akDimensionLeaderLap,
    akDimensionLeaderDashStyle,
    akDimensionLeaderWidth,
    akDimensionLeaderColor,
    akDimensionLeaderOpacity,
    akDimensionArrowStyle,
    akDimensionArrowSize,
    akDimensionArrowDashStyle,
    akDimensionArrowWidth,
    akDimensionArrowColor,
    akDimensionArrowOpacity,
    akPictureSrcFileName,
    akPictureWidth,
    akPictureHeight,
    akPictureRotation,
    akPictureSkew,
    akPictureMonochromeUse,
    akPictureMonochromeColor,
    akPictureBrightness,
    akPictureContrast,
    akPictureGamma,
    akPictureOpacity,
    akFontName,
    akFontHeight,
    akFontProportion,
    akFontSkew,
    akFontStyles,
    akFontHorzJustification,
    akFontVertJustification,
    akFontColor,
    akFontOpacity,
    akLineMode,
    akLineDashStyle,
    akLineWidth,
    akLineColor,
    akLineOpacity,
    akLineStartCapStyle,
    akLineStartCapZoom,
    akLineStartCapShift,
    akLineEndCapStyle,
    akLineEndCapZoom,
    akLineEndCapShift,
    akLineDashCap,
    akLineCustomDefLink,
    akLineCustomDefNumber,
    akLineCustomZoomWidth,
    akLineCustomZoomLength,
    akLineCustomZoomLock,
    akLineCustomUnit,
    akLineCustomLayout,
    akLineCustomOwnOutlineWidth,
    akLineCustomOwnOutlineColor,
    akLineCustomOwnOutlineOpacity,
    akLineCustomOwnFillingColor,
    akLineCustomOwnFillingOpacity,
    akLineCustomTextAdaptation,
    akFillingMode,
    akFillingHatchStyle,
    akFillingHatchSize,
    akFillingHatchAngle,
    akFillingFgColor,
    akFillingFgOpacity,
    akFillingBgColor,
    akFillingBgOpacity,
    akFillingCustomDefLink,
    akFillingCustomDefNumber,
    akFillingCustomZoomWidth,
    akFillingCustomZoomHeight,
    akFillingCustomZoomLock,
    akFillingCustomMoveY,
    akFillingCustomMoveX,
    akFillingCustomUnit,
    akFillingCustomAngle,
    akFillingCustomOwnOutlineWidth,
    akFillingCustomOwnOutlineColor,
    akFillingCustomOwnOutlineOpacity,
    akFillingCustomOwnFillingColor,
    akFillingCustomOwnFillingOpacity,
    akFillingCustomTextAdaptation,
    akGroupOwnOutlineWidth,
    akGroupOwnOutlineColor,
    akGroupOwnOutlineOpacity,
    akGroupOwnFillingColor,
    akGroupOwnFillingOpacity,
    akGroupTextAdaptation,
    akCrossOutKind,
    akCrossOutLineWidth,
    akCrossOutLineColor,
    akCrossOutLineOpacity,
    akLabelText,
    akLabeldY,
    akLabeldX,
    akLabelRotation,
    akLabelShow,
    akLabelFontName,
    akLabelFontHeight,
    akLabelFontStyles,
    akLabelHorzJustification,
    akLabelVertJustification,
    akLabelSymbolRotation,
    akLabelMoveY,
    akLabelMoveX,
    akLabelColor,
    akLabelOpacity
};
// Counts akNone too: the last kind is 133, hence 134 rows. Raise it with every kind added, because
// it fixes the size of the array and a kind beyond it has no row.
inline constexpr int GrfAttrKindCount = 134;

enum TGrfAttrGroup : uint8_t {
    agNone,
    agDimensionLeader,
    agDimensionArrow,
    agFont,
    agLine,
    agFilling,
    agLineCustom,
    agFillingCustom,
    agCommon,
    agCrossOut,
    agLabel
};

// Values of similar nature can have separate types, such as atColor and atOwnColor or atOpacity
// and atOwnOpacity, so a choice made by type has to cover both.
enum TGrfAttrType : uint8_t {
    atNone, atFloat, atBoolean, atMapSize, atMapUnit, atColor, atOpacity, atMapAngle, atPercent,
    atPercentAsSize, atOwnPenSize, atOwnColor, atOwnOpacity, atTextAdaptation, atStyle, atDefLink,
    atDefNumber, atParams, atTextDescription, atDimensionUnits, atDecimalPlaces, atDimensionArrowStyle,
    atPictureSrcFileName, atFontName, atFontStyles, atFontHorzJustification, atFontVertJustification,
    atDisplayMode, atDashStyle, atLineCapStyle, atLineCapZoom, atLineCapShift, atDashCapStyle,
    atLineLayout, atHatchStyle, atSymbolRotation, atCross
};

// The state of an attribute in an editor over several objects.
enum TGrfAttrState : uint8_t { asDisabled, asDifferent, asEquivalent, asChanged };

// The enumeration and number fields have no default values, so a row must be initialised with
// braces; positional initialisers depend on this order of fields.
struct TGrfAttrDef
{
    QString Name;
    QString Caption;
    TGrfAttrType AttrType;
    TGrfAttrFamily AttrFamily;
    TGrfAttrGroup AttrGroup;
    int Decimal;
    double Increment;
    // Both 0 when unlimited.
    double MinValue;
    // Since two zeros mean no limits, a lower bound of 0 takes effect only with a nonzero maximum:
    // 0 and 100 limit the value, 0 and 0 do not.
    double MaxValue;
    QString Units;
};

// One row per kind, indexed by the kind.
const std::array<TGrfAttrDef, GrfAttrKindCount>& GrfAttrDefs();
// The index is not checked, so Kind must lie between 0 and 133; a number cast to the enumeration
// has to be tested first. akNone is a valid argument and gives row 0.
inline const TGrfAttrDef& GrfAttrDef(TGrfAttrKind Kind) { return GrfAttrDefs()[Kind]; }

// The XML element names of the groups and their captions ("" for agNone).
QString GrfAttrGroupName(TGrfAttrGroup Group);
// Takes a group, not a kind; for an attribute, pass the AttrGroup of its row.
QString GrfAttrGroupCaption(TGrfAttrGroup Group);
