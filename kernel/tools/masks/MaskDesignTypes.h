#pragma once
// The settings of a mask design component as the designer's property list
// sees them: numbered property kinds with their captions, and the other
// constant tables that the design components and the property list share
// (groups, font styles, check-box layouts, number formats, the names of the
// internal code files). One table each, so the two never disagree.
#include "kernel/base/Set.h"
#include "kernel/tools/masks/MaskTypes.h"

#include <QString>
#include <array>

enum TmwPropertyKind {
    mwpkNone,
    mwpkLeft,
    mwpkTop,
    mwpkWidth,
    mwpkHeight,
    mwpkFieldName,
    mwpkCaption,
    mwpkFontColor,
    mwpkFontName,
    mwpkFontStyle,
    mwpkFontSize,
    mwpkReadOnly,
    mwpkRequired,
    mwpkSpinEditDecimal,
    mwpkCheckBoxLayout,
    mwpkPictureProportional,
    mwpkPictureStretch,
    mwpkPictureTransparent,
    mwpkCodeFileType,
    mwpkCodeBookName,
    mwpkCCFDbLink,
    mwpkCCFLinkCodeName,
    mwpkCCFLinkFieldCode,
    mwpkCCFLinkFieldName,
    mwpkDocKindFielName,
    mwpkDocLevelFieldName,
    mwpkDocSpecifFieldName,
    mwpkDocNumberFieldName,
    mwpkCompanyCodeBookName,
    mwpkCompanyLinkFieldName,
    mwpkCodeBookNames
};
inline constexpr int cMaskPropertyKindCount = mwpkCodeBookNames + 1;
using TmwPropertyKinds = TSet<TmwPropertyKind, cMaskPropertyKindCount>;

// The caption of each kind in the property list.
extern const std::array<QString, cMaskPropertyKindCount> cMaskPropertyKindCaptions;
// The number format of a kind whose value is a floating-point number:
// "0" for the position and the size, empty (the general format) otherwise.
extern const std::array<QString, cMaskPropertyKindCount> cMaskPropertyKindFormats;

// The groups of the property list.
enum TmwPropertyGroup { mwpgNone, mwpgPosition, mwpgSize, mwpgFont };
extern const std::array<QString, mwpgFont + 1> cMaskPropertyGroupCaptions;

// The bits of mwpkFontStyle, and their names in that order.
enum TmwFontStyleBit : uint8_t { mwfsBold = 1, mwfsItalic = 2, mwfsUnderline = 4, mwfsStrikeOut = 8 };
extern const std::array<QString, 4> cMaskFontStyleNames;

// By TCheckBoxLayout.
extern const std::array<QString, checkboxRight + 1> cMaskCheckBoxLayoutNames;

// By TmwCodeFileType, in the genitive plural ("Číselník ulic").
extern const std::array<QString, cftVillage + 1> cMaskCodeFileTypeNames;

// The kinds of the groups of the component family: the position and size,
// the visual set (position and size, field name, the four font kinds and
// read-only) and the edit set (the visual set and required).
TmwPropertyKinds MaskPositionKinds();
TmwPropertyKinds MaskFontKinds();
TmwPropertyKinds MaskVisualKinds();
TmwPropertyKinds MaskEditKinds();
