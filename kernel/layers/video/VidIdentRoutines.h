#pragma once
// Pieces of the video layer's identification panel that need no window.
#include "kernel/layers/video/VideoTypes.h"

// The arrow of the eight in the panel's image list for a video along a
// track whose first element runs at Degrees (whole, 0 = east, counter-
// clockwise); -1 outside 0..359.
int VideoDirectionImage(int Degrees, tVideoDirect Direct);
