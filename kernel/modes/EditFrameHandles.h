#pragma once
// The eight handles on the frame of a text or a picture, shared by the modes
// that stretch, skew and scale such a frame. The frame's corners come in the
// order of the frame helpers of TOperatingMode: corner 0 the upper corner at
// the end, 1 the upper corner at the start, 2 the lower corner at the start,
// 3 the lower corner at the end; a closed frame repeats corner 0 as a fifth
// point. Handle 2k lies on corner k, handle 2k+1 at the middle of the edge
// from corner k to corner k+1 (modulo four): 1 the upper edge, 3 the start
// edge, 5 the lower edge, 7 the end edge. Handle 8 is the fifth point of a
// closed frame.
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/display/MapOperatingMode.h"

#include <array>

// Whether the frame has its four corners (four points, or five closed).
bool FrameHasCorners(const TDynCoordFArray& Frame);

// The place of handle Index (0..7, 8 on a closed frame); the null coordinate
// for a frame without its corners or an index out of range.
TMapCoordF FrameHandle(const TDynCoordFArray& Frame, int Index);

// The handles 0..7 in their order, for painting the markers; empty for a
// frame without its corners.
std::vector<TMapCoordF> FrameHandles(const TDynCoordFArray& Frame);

// The handle that a pointer at P grips: the corners first, in their order
// (also the fifth point of a closed frame), then the edge middles; a handle
// is gripped when it lies nearer than Tolerance. -1 when none is, or when
// the frame has no corners.
int FrameHandleAt(const TDynCoordFArray& Frame, const TMapCoordF& P, double Tolerance);

// Corner handles are even, edge handles odd.
inline bool FrameCornerHandle(int Index)
{
    return Index % 2 == 0;
}
// The edge handles 1 and 5 stretch the frame across the text's lines (its
// height), 3 and 7 along them (its width).
inline bool FrameHeightHandle(int Index)
{
    return Index == 1 || Index == 5;
}

// The cursor over handle Index while stretching (Skew False) or skewing: a
// diagonal arrow on the corners, an arrow square to the edge for stretching
// and one along the edge for skewing. 0 for handles above 7, which leave the
// cursor as it is.
TCursor FrameHandleCursor(int Index, bool Skew);

// The four corners for the frame helpers of TOperatingMode (ScaleByHandle,
// SkewByHandle); null corners for a frame without them.
TOperatingMode::TFrame FrameCorners(const TDynCoordFArray& Frame);
