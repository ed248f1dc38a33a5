#include "kernel/layers/video/VidIdentRoutines.h"

int VideoDirectionImage(int Degrees, tVideoDirect Direct)
{
    if (Degrees < 0 || Degrees > 359)
        return -1;
    struct TBand
    {
        int Upto;
        int Forward;
        int Back;
    };
    // The arrows turn in steps of the track's bearing; a back video points
    // the other way.
    static constexpr TBand bands[] = {{10, 3, 1},   {79, 4, 6},   {110, 0, 2},  {169, 5, 7}, {190, 1, 3},
                                      {259, 6, 4},  {280, 2, 0},  {349, 7, 5},  {359, 3, 1}};
    for (const TBand& b : bands)
        if (Degrees <= b.Upto)
            return Direct == vdBack ? b.Back : b.Forward;
    return -1;
}
