#pragma once
// TLayerLgt: the map layer of public lighting (ltLgt, "Světelná zařízení").
// It draws every device as a point symbol chosen by its device type with
// its inventory number as a label, from the pile "Lighting_Pile" (level 60);
// identifies, finds, names and describes devices as point objects (whose
// definitions are those of "Lighting_Def"); finds the device nearest to a
// point or to lines; offers the device browser after bringing the table's
// cadastral and street names in step with their layers; and answers the
// code lists of "Lighting_Code". The data of a device come from the table
// "Lighting" (TLgtFile). Beside a graphic-file layer its activation brings
// in the lighting connection mode and tool bar.
//
// Main thread only.
#include "kernel/base/services/LayerBackground.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/layers/PointLayer.h"
#include "kernel/layers/lighting/LayerLgtCfg.h"
#include "kernel/layers/lighting/LgtFile.h"

#include <functional>

class ICodeFile;
class IObjPoint;

class TLayerLgt : public TPointTableLayer<ILayerLgtCfg, ILgtFilePtr>, public ILayerLgt
{
public:
    TLayerLgt();
    ~TLayerLgt() override;

    static inline const QString PileTableName = QStringLiteral("Lighting_Pile");
    static inline const QString CodeTableName = QStringLiteral("Lighting_Code");
    static inline const QString DefTableName = QStringLiteral("Lighting_Def");
    static inline const QString IdentFrameClass = QStringLiteral("TLgtIdentFrame");
    static inline const QString ConnectToolBarClass = QStringLiteral("TTBLgtConnect");
    static inline const QString ConnectModeClass = QStringLiteral("TOMLgtConnect");
    static inline const QString DeviceTypeCode = QStringLiteral("DeviceType");
    static inline const QString PoleTypeCode = QStringLiteral("PoleType");
    static inline const QString AcquisitionTypeCode = QStringLiteral("AcquisitionType");
    static constexpr uint16_t LightingLevel = 60;

    // The database the application names for public lighting.
    static QString Database();
    // A device's graphic identity.
    static TGrfIdt DeviceIdt(int32_t ID) { return TGrfIdt::Make(1, LightingLevel, 0, ID); }

    // ---- the layer -------------------------------------------------------------
    ILayerConfigPtr CreateLayerConfig() override;
    void Activate() override;
    void Deactivate() override;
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

    // ---- ILayerLgt -------------------------------------------------------------
    std::shared_ptr<ILayerLgtCfg> GetCfg() override;
    bool ExistsDataFile() override;
    bool HasData() override { return ExistsDataFile(); }
    bool ExistsPileFile() override;
    TLightingRec GetData(int32_t ID) override;
    TLightingRec GetData(const QString& InventoryNumber) override;
    std::shared_ptr<IObjPoint> GetObject(const QString& InventoryNumber) override;
    QString GetCodeText(const QString& CodeName, int32_t Number) override;
    bool GetCodeTable(const QString& CodeName, std::vector<TCodeFileRec>& Recs) override;
    void Locate(const TMapCoordF& Coord, int32_t DeviceType, QString& InventoryNumber, double MaxDistance) override;
    void Locate(const TLines& Lines, int32_t DeviceType, QString& InventoryNumber, double MaxDistance) override;
    bool Select(QString& InventoryNumber, int32_t DeviceType) override;
    bool SelectCodeNumber(const QString& CodeName, int32_t& Number) override;
    bool MutliSelectCodeNumber(const QString& CodeName, QList<int32_t>& Numbers) override;

    TReadResult Paint(TWinID WinID, IMapCanvas& MapCanvas, const TPileElementProc& Proc) override;

    // The browser Select shows on the opened table, positioned at Rec; true
    // with the chosen record in Rec. The program's own is the database
    // layer's browser form; a test puts in its own.
    using TBrowse = std::function<bool(const IidaDataSourcePtr& Source, const TWizardFields& Wizards, void* Rec)>;
    static TBrowse& Browse();
    // The code-list browser for one and for several choices, likewise.
    using TCodeSelect = std::function<bool(const QString& Database, const QString& CodeName, int32_t& Number)>;
    using TCodeMultiSelect =
        std::function<bool(const QString& Database, const QString& CodeName, std::vector<TCodeFileRec>& Recs)>;
    static TCodeSelect& CodeSelect();
    static TCodeMultiSelect& CodeMultiSelect();

private:
    bool ExistsCodeFile();
    std::shared_ptr<IObjPoint> DeviceObject(const TLightingRec& Rec, const TGrfIdt& Idt);
    // The nearest point element of Area by Distance (of DeviceType unless 0).
    void LocateIn(const TMapRectF& Area, int32_t DeviceType, double MaxDistance,
                  const std::function<double(const TMapCoordF&)>& Distance, QString& InventoryNumber);

    std::shared_ptr<ICodeFile> FCodeFile;
};

// Makes the layer manager create the layer for ltLgt and the connection
// mode, its tool bar and the identification frame known by their names.
void RegisterLayerLgtClass();
