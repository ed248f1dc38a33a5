#pragma once
// The graphic-file layer's work file held for a run that stores many new
// objects through the application's hooks: while it is set, the layer's
// WorkFile hands out File whenever its table is the work table instead of
// opening the table again, so that every new identifier comes from that one
// open file and from the numbers reserved in it. A layer that holds no file
// does not offer this; callers find it beside ILayerGRF with dynamic_cast.
// Main thread only.
#include <memory>

class IGrfFile;

class ILayerGrfStoring
{
public:
    virtual ~ILayerGrfStoring() = default;
    // Null ends the hold.
    virtual void SetStoringFile(const std::shared_ptr<IGrfFile>& File) = 0;
};
