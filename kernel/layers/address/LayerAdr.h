#pragma once
// TLayerAdr: the map layer of address points (ltAdr, "Adresní body"). It
// draws every address as a point symbol with a number label from its pile
// "Address_Pile" (level 70), identifies, names and describes address points,
// finds them by a typed address and by position, and lets the user pick one
// in a browser after bringing the table's street and cadastre names in step
// with their layers. The data of an address come from the table "Address"
// (TAdrFile); the point objects it hands out refer to the definitions of
// "Address_Def". Attaching reports nothing: a missing table or pile shows as
// a false existence query.
//
// Main thread only.
#include "kernel/base/StreetLocationIntf.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/layers/PointLayer.h"
#include "kernel/layers/address/AdrFile.h"
#include "kernel/layers/address/LayerAdrCfg.h"

#include <functional>

class IObjPoint;

class TLayerAdr : public TPointTableLayer<ILayerAdrCfg, IADRFilePtr>, public ILayerAdr
{
public:
    TLayerAdr();
    ~TLayerAdr() override;

    static inline const QString PileTableName = QStringLiteral("Address_Pile");
    static inline const QString DefTableName = QStringLiteral("Address_Def");
    static inline const QString IdentFrameClass = QStringLiteral("TAdrIdentFrame");
    static inline const QString ConnectToolBarClass = QStringLiteral("TTBAdrConnect");
    static inline const QString ConnectModeClass = QStringLiteral("TOMAdrConnect");
    static constexpr uint16_t AddressLevel = 70;

    // The database the application names for address points.
    static QString Database();

    // ---- the layer -------------------------------------------------------------
    ILayerConfigPtr CreateLayerConfig() override;
    void Activate() override;
    using TLayerComm::Cfg;
    using TLayerComm::GetLayerType;
    using TLayerComm::SetCfg;
    TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas) override;
    TReadResult FindText(const QString& Text, IMapObjects& Objects) override;
    bool Browser(std::shared_ptr<IGrfObject>& GrfObj) override;
    void ObjectInfo(const std::shared_ptr<IGrfObject>& GrfObj, QStringList& Info) override;
    QString ObjectName(const IMapObject& MapObject) override;
    QString ObjectName(const QString& TableName, const TGrfIdt& aIdt) override;
    using TLayerComm::ObjectName;
    std::shared_ptr<IGrfObject> GetObject(const TGrfIdt& Idt) override;
    TPalette DrawPalette(const QString& TableName) override;

    // ---- ILayerAdr -------------------------------------------------------------
    std::shared_ptr<ILayerAdrCfg> GetCfg() override;
    bool DataExists() override;
    bool HasData() override { return DataExists(); }
    bool PileExists() override;
    int32_t LastLocateAdr() override { return FLastLocateAdr; }
    TAddressRec GetData(int32_t ID) override;
    bool FindByCad(int32_t CadNumber, uint16_t DescriptiveNumber, const QString& DNSpecs,
                   TAddressRecArray& Result) override;
    bool FindByStreet(int32_t StreetNumber, uint16_t OrientationNumber, QChar ONSequence,
                      TAddressRecArray& Result) override;
    bool Find(const QString& CadName, uint16_t DescriptiveNumber, const QString& DNSpecs, const QString& StreetName,
              uint16_t OrientationNumber, const QString& ONSequence, TAddressRecArray& Result) override;
    std::shared_ptr<IObjPoint> GetAddressObject(int32_t ID) override;
    // Points only; equal distances keep the element read first.
    bool Locate(const TMapCoordF& Point, double Distance, int32_t& AddressId) override;
    bool Select(int32_t& AddressID) override;

    // A pile label cut to the display format.
    static QString CutLabel(const QString& Text, TAdrDisplayFormat Format);

    TReadResult Paint(TWinID WinID, IMapCanvas& MapCanvas, const TPileElementProc& Proc) override;

    // The browser the layer's Select shows on the opened table, positioned at
    // Rec; true with the chosen record in Rec. The program's own is the
    // address browser; a test puts in its own.
    using TBrowse = std::function<bool(const IidaDataSourcePtr& Source, void* Rec)>;
    static TBrowse& Browse();

private:
    int32_t FLastLocateAdr = 0;
};

// Makes the layer manager create the layer for ltAdr.
void RegisterLayerAdrClass();
