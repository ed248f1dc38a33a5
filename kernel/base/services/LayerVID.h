#pragma once
// The video passport layer (layer kind ltVid) and its configuration as the
// video tables, the track file and the video mode ask them. The layer and
// its configuration are built in kernel/layers/video; until they exist the
// layer manager answers no layer of the kind and the callers take their
// fallbacks.
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerConfig.h"

#include <QString>
#include <memory>

class IVidObjFile;

class ILayerVidCfg : public virtual ILayerConfig
{
public:
    // The name of the active video manager: the name of its video-section
    // table; its track file is that name followed by "_OBJ". Empty: none.
    virtual QString GetActVidMgrName() { return QString(); }
    virtual void SetActVidMgrName(const QString& Value) { (void)Value; }
};
using ILayerVidCfgPtr = std::shared_ptr<ILayerVidCfg>;

class ILayerVID : public virtual ILayerComm
{
public:
    TLayerType GetLayerType() override { return ltVid; }
    // The video-track file of the active manager; null when no manager is
    // active or the file does not open.
    virtual std::shared_ptr<IVidObjFile> GetTrackFile() { return nullptr; }
    // The layer's configuration; null before the layer manager gave it one.
    virtual ILayerVidCfgPtr GetVidCfg() { return nullptr; }
};
using ILayerVIDPtr = std::shared_ptr<ILayerVID>;
