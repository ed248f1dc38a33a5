#pragma once
// The kinds of the interactive operating modes of the map windows and their
// set. The dispatcher that runs them keeps their captions; tool windows and
// tool bars name the modes they follow with this set. QtCore only.
#include "kernel/base/Set.h"

#include <cstdint>

enum TOperatingModeType : uint8_t {
    omNone,
    omGrfSelect,
    omZoom,
    omMoveView,
    omRotateView,
    omScaleView,
    omSkewView,
    omMeasureDistance,
    omIdent,
    omEditPoint,
    omEditLine,
    omEditArea,
    omEditText,
    omEditArc,
    omEditEllipse,
    omEditDimension,
    omEditPicture,
    omEditGroup,
    omEquidistantLine,
    omFollowContour,
    omIntersection,
    omInterpolation,
    omDropper,
    omGeodetic,
    omPrint,
    omCutOut,
    omGrfTran,
    omGrfAlign,
    omStnConnect,
    omAdrConnect,
    omRdnConnect,
    omLgtConnect,
    omGrfLabel,
    omVideo,
    omTestIntersection,
    omCreateByStn,
    omStreetView,
    omConnect,
    omJumper,
    omContent,
    omMonitoring,
    omQxuLap,
    omCollision,
    omTrailingCurve,
    omTrailingSpline,
    omViewTriangle,
    omViewExit,
    omViewCurve,
    omSelectArea,
    omDbUpdate,
    omCreateParcel,
    OmSetLocation
};

constexpr unsigned OperatingModeTypeCount = unsigned(OmSetLocation) + 1;
static_assert(OperatingModeTypeCount == 52);

using TOperatingModeTypes = TSet<TOperatingModeType, OperatingModeTypeCount>;
