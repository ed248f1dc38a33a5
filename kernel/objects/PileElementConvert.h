#pragma once
// The display settings that layers keep in their configurations turned into
// the display records of graphic objects, so that a layer draws its own
// graphics with the object classes' drawing code. The pile elements'
// conversions to graphic objects (AsGrfObject, AsGrfGroup) are defined
// beside these in PileElementConvert.cpp.
#include "kernel/base/DisplayTypes.h"
#include "kernel/objects/DisplayCfgRecords.h"
#include "kernel/objects/LineDisplay.h"
#include "kernel/objects/ObjText.h"

// The default line display in dmStandard with the setting's dash, width,
// colour and opacity; caps and the user line part keep their defaults.
void LineStyleToDisplay(const TLineCfg& Line, TLineDisplay& Display);
// The same from a pile attribute record's line fields.
void LineStyleToDisplay2(const TPileAttr& Attr, TLineDisplay& Display);
// An all-zero text display with the font, height, styles, justification,
// colour and opacity of Cfg and proportion 1; Cfg's rotation and moves are
// not part of a text display.
void TextCfgToTextDisplay(const TTextCfg& Cfg, TTextDisplay& Display);
