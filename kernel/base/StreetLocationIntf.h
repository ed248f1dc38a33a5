#pragma once
// What the creation and editing of graphic objects ask of the street-network
// and address-point layers: where an object lies on the street network, the
// address point near it, whether a place found automatically is taken
// without the connection mode's confirmation, and how large the network
// draws its crossings' symbols. The street-network layer offers
// ILayerStnLocation beside ILayerStn, its configuration (ILayerStnCfg of its
// own folder) IStnAutoConnectCfg and IStnCrossingSymbolCfg beside
// ILayerConfig; the address-point layer (ltAdr) is an ILayerAdr with an
// ILayerAdrCfg configuration. Callers find them by a cast of what the layer
// manager gives, so that a layer without them is simply skipped.
// Main thread only.
#include "kernel/base/MapTypes.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/services/LayerComm.h"

#include <memory>

class IGrfObject;

class ILayerStnLocation
{
public:
    virtual ~ILayerStnLocation() = default;
    // The street section (with Crossings also a crossing) whose location
    // area holds Obj; false with Info cleared when there is none.
    virtual bool FindLocation(const std::shared_ptr<IGrfObject>& Obj, bool Crossings, TStreetLapInfo& Info) = 0;
    // The crossing nearest to Point within Distance (map units); false when
    // none lies so near.
    virtual bool NearCrossing(const TMapCoordF& Point, double Distance, TStreetLapInfo& Info) = 0;
    // The street section nearest to Obj within Distance; false when none
    // lies so near.
    virtual bool NearStreetLapObj(const std::shared_ptr<IGrfObject>& Obj, double Distance, TStreetLapInfo& Info) = 0;
};

class IStnAutoConnectCfg
{
public:
    virtual ~IStnAutoConnectCfg() = default;
    virtual bool GetAutoConnect() const = 0;
};

// The street-network configuration's symbol size of the crossing display
// of a crossing type (as a crossing object keeps it in Store1); false for a
// type without a display.
class IStnCrossingSymbolCfg
{
public:
    virtual ~IStnCrossingSymbolCfg() = default;
    virtual bool GetCrossingSymbolSize(int32_t CrossingType, TMapSize& Size) const = 0;
};

class ILayerAdrCfg
{
public:
    virtual ~ILayerAdrCfg() = default;
    virtual bool GetAutoConnect() const = 0;
};

// The address-point layer.
class ILayerAdr : public ILayerComm
{
public:
    // The address point nearest to Point within Distance (map units); true
    // with its number in AddressId.
    virtual bool Locate(const TMapCoordF& Point, double Distance, int32_t& AddressId) = 0;
};
