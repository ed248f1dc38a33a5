#pragma once
// The arithmetic of a pending wheel zoom and drag pan, shared by every
// window that shows its picture stretched while the input lasts and changes
// its view once the input pauses.
#include "kernel/base/MapTypes.h"

// The picture's shift after one more notch at Pointer (map position in the
// current view), given the shift Move so far about the view's Center: the
// picture under the pointer stays put while it grows (Up) or shrinks by
// Zoom.
TMapCoordF WheelStepMove(const TMapCoordF& Center, const TMapCoordF& Move, const TMapCoordF& Pointer, bool Up,
                         double Zoom);
// The view's new centre once a picture zoomed by Factor about Center and
// then shifted by Move is applied.
TMapCoordF WheelViewCenter(const TMapCoordF& Center, const TMapCoordF& Move, double Factor);
// The centre of that view when the scale it comes to is not Factor times
// the one before but Ratio times (the zoom range held it): the point that
// the zoom kept in place stays in place at Ratio as well.
TMapCoordF WheelViewCenter(const TMapCoordF& Center, const TMapCoordF& Move, double Factor, double Ratio);
