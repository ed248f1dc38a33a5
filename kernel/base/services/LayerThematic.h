#pragma once
// The thematic area layers (water, green areas, processed territory) as
// their configurations and the layer manager reach them: whether the
// layer's tables exist, and the water and green areas by number.
#include "kernel/base/services/LayerComm.h"

#include <QString>
#include <cstdint>
#include <memory>

class IGrfObject;

// A layer drawn from a pile table.
class ILayerThemPile : public virtual ILayerComm
{
public:
    virtual bool ExistsPileFile() = 0;
};

// A layer of numbered areas: a pile, a graphic file of the source objects
// and a name table.
class ILayerThemArea : public virtual ILayerThemPile
{
public:
    virtual bool ExistsObjFile() = 0;
    virtual bool ExistsDataFile() = 0;
    // The area assembled from every object of that number; null when there
    // is none.
    virtual std::shared_ptr<IGrfObject> GetObject(int32_t Number) = 0;
    using ILayerComm::GetObject;
    virtual QString GetName(int32_t Number, const QString& Default) = 0;
    // The selection browser started at Number; true with the choice in Number.
    virtual bool Select(int32_t& Number) = 0;
};

class ILayerWtr : public virtual ILayerThemArea
{
};

class ILayerGrn : public virtual ILayerThemArea
{
};

class ILayerCntCfg;

// The processed territory: its outline only.
class ILayerCnt : public virtual ILayerThemPile
{
public:
    virtual std::shared_ptr<ILayerCntCfg> GetCfg() = 0;
};
