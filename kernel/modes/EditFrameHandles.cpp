/*
 * Computes where the handles of a four-cornered frame lie, which of them a pointer grips and which
 * cursor belongs to each. FrameHasCorners guards the geometry functions, so a malformed frame
 * gives an empty result or -1 and is never indexed. FrameHandle is the single source of handle
 * positions, and both the marker list and the hit test build on it.
 */
#include "kernel/modes/EditFrameHandles.h"

#include "kernel/base/Geometry.h"
#include "kernel/controls/Resources.h"

#include <array>

namespace {

// The corner of index K, modulo four.
const TMapCoordF& Corner(const TDynCoordFArray& Frame, int K)
{
    return Frame[K % 4];
}

} // namespace

bool FrameHasCorners(const TDynCoordFArray& Frame)
{
    return Frame.size() == 4 || (Frame.size() == 5 && Frame[4] == Frame[0]);
}

TMapCoordF FrameHandle(const TDynCoordFArray& Frame, int Index)
{
    if (!FrameHasCorners(Frame) || Index < 0 || Index > 8 || (Index == 8 && Frame.size() != 5))
        return {};
    // Handle 7 gives k = 3, so its edge runs from corner 3 to Corner(4), which wraps to corner 0.
    // Handle 8 gives k = 4, hence the need for a fifth point.
    const int k = Index / 2;
    if (FrameCornerHandle(Index))
        return Frame[k];
    const TMapCoordF& a = Corner(Frame, k);
    const TMapCoordF& b = Corner(Frame, k + 1);
    return TMapCoordF((a.Y + b.Y) / 2, (a.X + b.X) / 2);
}

std::vector<TMapCoordF> FrameHandles(const TDynCoordFArray& Frame)
{
    std::vector<TMapCoordF> handles;
    if (!FrameHasCorners(Frame))
        return handles;
    for (int h = 0; h < 8; ++h)
        handles.push_back(FrameHandle(Frame, h));
    return handles;
}

int FrameHandleAt(const TDynCoordFArray& Frame, const TMapCoordF& P, double Tolerance)
{
    if (!FrameHasCorners(Frame))
        return -1;
    for (int k = 0; k < int(Frame.size()); ++k)
        if (CoordDistance(Frame[k], P) < Tolerance)
            return 2 * k;
    for (int k = 0; k < 4; ++k)
        if (CoordDistance(FrameHandle(Frame, 2 * k + 1), P) < Tolerance)
            return 2 * k + 1;
    return -1;
}

TCursor FrameHandleCursor(int Index, bool Skew)
{
    if (Index < 0 || Index > 7)
        return 0;
    // Opposite handles share an entry through Index % 4: 1 and 5 both take entry 1.
    static constexpr std::array<const char*, 4> Stretch = {"CUR_TRANNESW", "CUR_TRANNS", "CUR_TRANNWSE", "CUR_TRANWE"};
    static constexpr std::array<const char*, 4> Slant = {"CUR_TRANNESW", "CUR_SLOPEWE", "CUR_TRANNWSE", "CUR_SLOPENS"};
    const std::array<const char*, 4>& names = Skew ? Slant : Stretch;
    return MapCursor(QString::fromLatin1(names[size_t(Index % 4)]));
}

TOperatingMode::TFrame FrameCorners(const TDynCoordFArray& Frame)
{
    if (!FrameHasCorners(Frame))
        return {};
    return {Frame[0], Frame[1], Frame[2], Frame[3]};
}
