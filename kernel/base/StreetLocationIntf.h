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
#include "kernel/base/AddressTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"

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

class IObjPointCfg;
class IObjTextCfg;
class IObjPoint;

// The address layer's settings beyond ILayerConfig. Window numbers run 0
// to 3. The bodies are the neutral answers of a layer without them.
class ILayerAdrCfg
{
public:
    virtual ~ILayerAdrCfg() = default;
    virtual TMapScaleRange GetScaleRange() const { return {}; }
    virtual void SetScaleRange(const TMapScaleRange& Value) { (void)Value; }
    virtual bool GetSymbolDraw(TWinID WinID) const { return (void)WinID, false; }
    virtual void SetSymbolDraw(TWinID WinID, bool Value) { (void)WinID, (void)Value; }
    virtual bool GetNumberDraw(TWinID WinID) const { return (void)WinID, false; }
    virtual void SetNumberDraw(TWinID WinID, bool Value) { (void)WinID, (void)Value; }
    virtual TAdrDisplayFormat GetDisplayFormat() const { return adfBoth; }
    virtual void SetDisplayFormat(TAdrDisplayFormat Value) { (void)Value; }
    // The display attributes of the symbol and of the number label.
    virtual std::shared_ptr<IObjPointCfg> Symbol() const { return nullptr; }
    virtual std::shared_ptr<IObjTextCfg> Number() const { return nullptr; }
    virtual void SetAutoConnect(bool Value) { (void)Value; }
    // Whether a connection to an address is taken without confirmation.
    virtual bool GetAutoConnect() const = 0;
};

// The address-point layer. The bodies beside Locate are the neutral answers
// of a layer without address data.
class ILayerAdr : public virtual ILayerComm
{
public:
    virtual std::shared_ptr<ILayerAdrCfg> GetCfg() { return std::dynamic_pointer_cast<ILayerAdrCfg>(Cfg()); }
    // Whether the table "Address" and the pile "Address_Pile" exist.
    virtual bool DataExists() { return false; }
    virtual bool PileExists() { return false; }
    // The address last chosen in the browser.
    virtual int32_t LastLocateAdr() { return 0; }
    // The address of that number; an empty record when there is none.
    virtual TAddressRec GetData(int32_t ID) { return (void)ID, TAddressRec(); }
    // The searches of the address table (the result emptied first).
    virtual bool FindByCad(int32_t CadNumber, uint16_t DescriptiveNumber, const QString& DNSpecs,
                           TAddressRecArray& Result)
    {
        (void)CadNumber, (void)DescriptiveNumber, (void)DNSpecs;
        Result.clear();
        return false;
    }
    virtual bool FindByStreet(int32_t StreetNumber, uint16_t OrientationNumber, QChar ONSequence,
                              TAddressRecArray& Result)
    {
        (void)StreetNumber, (void)OrientationNumber, (void)ONSequence;
        Result.clear();
        return false;
    }
    virtual bool Find(const QString& CadName, uint16_t DescriptiveNumber, const QString& DNSpecs,
                      const QString& StreetName, uint16_t OrientationNumber, const QString& ONSequence,
                      TAddressRecArray& Result)
    {
        (void)CadName, (void)DescriptiveNumber, (void)DNSpecs, (void)StreetName, (void)OrientationNumber;
        (void)ONSequence;
        Result.clear();
        return false;
    }
    // The address point as a point object; null when it does not exist.
    virtual std::shared_ptr<IObjPoint> GetAddressObject(int32_t ID) { return (void)ID, nullptr; }
    // The address point nearest to Point within Distance (map units); true
    // with its number in AddressId.
    virtual bool Locate(const TMapCoordF& Point, double Distance, int32_t& AddressId) = 0;
    // The browser of address points starting at AddressID; true with the
    // chosen address in AddressID when the user confirmed.
    virtual bool Select(int32_t& AddressID) { return (void)AddressID, false; }
};

// The layer manager's address layer; null without one. (The manager finds
// it by its kind.)
inline std::shared_ptr<ILayerAdr> AdrLayerOf(const std::shared_ptr<ILayerMgr>& Layers)
{
    return Layers ? std::dynamic_pointer_cast<ILayerAdr>(Layers->GetLayer(ltAdr)) : nullptr;
}
