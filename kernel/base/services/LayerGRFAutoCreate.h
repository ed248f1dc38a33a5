#pragma once
// The automatic creation of graphic objects along the line of a street lap,
// as the graphic-file layer offers it beside ILayerGRF. Callers find it by a
// cast of the layer manager's graphic-file layer, so that a layer without
// it is simply skipped. Main thread only.
#include "kernel/base/SmallRecords.h"

class ILayerGrfAutoCreation
{
public:
    virtual ~ILayerGrfAutoCreation() = default;
    // Starts the creation along the lap's line (the user draws and confirms
    // it in the line edit mode).
    virtual void AutoCreationByStn(const TStreetLap& StreetLap) = 0;
};
