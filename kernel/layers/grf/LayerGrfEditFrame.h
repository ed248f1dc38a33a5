#pragma once
// The frame of one edit operation of the graphic-file layer: the archive step
// (when a caption is given and the registry has an archive service) and the
// application's action bracket, opened in that order by the constructor and
// closed in the reverse order by the destructor, on every path. The end of an
// operation also forgets the layer's cached object name, which the edit may
// have made wrong. Main thread only.
#include "kernel/layers/grf/LayerGrf.h"

class TEditOperation
{
public:
    TEditOperation(TLayerGRF& Layer, TDBAction Action, const QString& ArchiveCaption);
    ~TEditOperation();
    TEditOperation(const TEditOperation&) = delete;
    TEditOperation& operator=(const TEditOperation&) = delete;

private:
    static void Closing(const std::function<void()>& Step);

    TLayerGRF& FLayer;
    TDBAction FAction;
    IArchiveMgrPtr FArchive;
};
