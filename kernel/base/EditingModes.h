#pragma once
// The operating modes that edit data: commands that rewrite whole tables wait
// while any of them runs.
#include "kernel/base/OperatingModes.h"

inline const TOperatingModeTypes EditingOperatingModes = {
    omEditPoint,    omEditLine,     omEditArea,    omEditText,        omEditArc,      omEditEllipse,
    omEditDimension, omEditPicture, omEditGroup,   omEquidistantLine, omIntersection, omInterpolation,
    omDropper,      omPrint,        omCutOut,      omGrfTran,         omGrfAlign,     omStnConnect,
    omAdrConnect,   omRdnConnect,   omLgtConnect,  omGrfLabel,        omCreateByStn,  omConnect,
    omJumper,       omContent,      omMonitoring,  omQxuLap,          omCollision,    omSelectArea,
    omDbUpdate};
