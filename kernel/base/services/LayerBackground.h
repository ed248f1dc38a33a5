#pragma once
// The administrative and thematic map layers as the database browsers, the
// filter wizard and the company dialog reach them: names of areas by number,
// numbers by name, and the layers' selection dialogs. The layers themselves
// come with their own subsystems (regions, districts and municipalities:
// kernel/layers/admin); where one is not built the layer manager holds none
// and every caller works without.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/Intersections.h"
#include "kernel/base/services/LayerComm.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class IObjArea;
class ILayerRegCfg;
class ILayerTwsCfg;
class ILayerVlgCfg;
class ILayerCadCfg;
class ILayerDstCfg;
class ILayerSecCfg;
class IXmlDocument;
class IXmlNode;

// One district of the district register ("Township").
struct TTownshipRec
{
    int32_t RegionNumber = 0;
    int32_t Number = 0;
    QString Name;
    friend bool operator==(const TTownshipRec&, const TTownshipRec&) = default;
};

// One municipality of the municipality register ("Village"): a town, one
// with extended powers (EC), one with an authorised municipal office (EMO).
struct TVillageRec
{
    int32_t TownshipNumber = 0;
    int32_t Number = 0;
    QString Name;
    bool Town = false;
    bool EC = false;
    bool EMO = false;
    friend bool operator==(const TVillageRec&, const TVillageRec&) = default;
};

// One cadastral area of the table "Cadaster".
struct TCadasterRec
{
    int32_t VillageNumber = 0;
    int32_t Number = 0;
    QString Name;
    int32_t OldNumber = 0;
    friend bool operator==(const TCadasterRec&, const TCadasterRec&) = default;
};

// One city district of the table "District"; Number is its object's number.
struct TDistrictRec
{
    int32_t Number = 0;
    QString Name;
    int16_t Ward = 0;
    friend bool operator==(const TDistrictRec&, const TDistrictRec&) = default;
};

// Every MultiSelect below takes the preselected numbers in its array and
// returns true when the user confirmed, the chosen numbers then in the array.

// A layer of numbered, named areas.
class ILayerAreaNames : public virtual ILayerComm
{
public:
    // The area's name; Default for an unknown number.
    virtual QString GetName(int32_t Number, const QString& Default) = 0;
    // The number of the area of that name; false when the layer knows none.
    virtual bool SearchNumber(const QString& Name, int32_t& Number)
    {
        (void)Name, (void)Number;
        return false;
    }
    virtual bool MultiSelect(QList<uint32_t>& Numbers) = 0;
    // The number of the area that the object overlaps most, 0 when its
    // overlaps with all areas sum to no more than Share.
    virtual int32_t Locate(const std::shared_ptr<IGrfObject>& Obj, double Share)
    {
        (void)Obj, (void)Share;
        KARBO_NOT_BUILT("the area layers' location");
        return 0;
    }
    // One piece per area of the layer that Lines run through, with the
    // length inside it, in the order the areas are read.
    virtual TIntersections LineIntersection(const TLines& Lines)
    {
        (void)Lines;
        KARBO_NOT_BUILT("the area layers' intersections");
        return {};
    }
};

// A layer of areas that the user also picks one at a time.
class ILayerAreaSelect : public ILayerAreaNames
{
public:
    // The number of the area of that name; not positive when there is none
    // (the administrative layers answer -1).
    virtual int32_t GetNumber(const QString& Name) = 0;
    // The selection dialog started at Number; true with the choice in Number.
    virtual bool Select(int32_t& Number) = 0;
    // Whether the layer has its data table.
    virtual bool ExistsDataFile() = 0;
};

// City districts and their wards (kernel/layers/cadaster). The bodies
// serve the test doubles of the callers; the layer answers every one.
class ILayerDst : public ILayerAreaNames
{
public:
    using ILayerAreaNames::Locate;
    using ILayerComm::GetObject;
    virtual QString GetWardName(int16_t WardNumber, const QString& Default) = 0;
    virtual bool MultiSelectWard(QList<int16_t>& Wards) = 0;
    // The district browser started at Number; true with the choice in Number.
    virtual bool Select(int32_t& Number)
    {
        (void)Number;
        KARBO_NOT_BUILT("the district layer's browser");
        return false;
    }
    virtual std::shared_ptr<ILayerDstCfg> GetCfg() { return nullptr; }
    virtual bool ExistsPileFile() { return false; }
    virtual bool ExistsDataFile() { return false; }
    virtual bool ExistsObjFile() { return false; }
    virtual bool ExistsWardFile() { return false; }
    virtual bool ExistsDistrict(int32_t Number) { return (void)Number, false; }
    // The ward of the district; 0 when there is none.
    virtual int16_t GetWard(int32_t Number) { return (void)Number, 0; }
    // The name of the ward of the district Number.
    virtual QString GetDistrictWardName(int32_t Number, const QString& Default) { return (void)Number, Default; }
    // The record of the number; empty when there is none.
    virtual TDistrictRec GetData(int32_t Number) { return (void)Number, TDistrictRec(); }
    virtual std::shared_ptr<IObjArea> GetObject(int32_t aNumber) { return (void)aNumber, nullptr; }
    virtual void GetNames(QStringList& Names, bool WithGrfNumbers) { (void)WithGrfNumbers, Names.clear(); }
    // The districts as "district-list" of "district" elements.
    virtual std::shared_ptr<IXmlDocument> GetList(const QString& Pattern, TMatchMode Mode)
    {
        (void)Pattern, (void)Mode;
        return nullptr;
    }
    // The number of the first name at or after aName; false after the last.
    virtual bool SearchNumber(const QString& aName, int32_t& aNumber) { return (void)aName, (void)aNumber, false; }
    virtual int32_t Locate(const TMapCoordF& Coord) { return (void)Coord, 0; }
    virtual bool SelectWard(int16_t& Ward) { return (void)Ward, false; }
};

// Cadastral areas (kernel/layers/cadaster); bodies as for ILayerDst.
class ILayerCad : public ILayerAreaSelect
{
public:
    using ILayerAreaNames::Locate;
    using ILayerComm::GetObject;
    virtual std::shared_ptr<ILayerCadCfg> GetCfg() { return nullptr; }
    virtual bool ExistsPileFile() { return false; }
    virtual bool ExistsObjFile() { return false; }
    virtual bool ExistsCadaster(int32_t Number) { return (void)Number, false; }
    virtual TCadasterRec GetData(int32_t Number) { return (void)Number, TCadasterRec(); }
    virtual int32_t GetVillageNumber(int32_t Number) { return (void)Number, 0; }
    virtual int32_t GetOldNumber(int32_t Number) { return (void)Number, 0; }
    // Every record of the table through RecProc, in the table's order.
    virtual TReadResult Read(TProgressMode Mode, const QString& Caption, const QString& Filter,
                             const TRecReadProc& RecProc)
    {
        (void)Mode, (void)Caption, (void)Filter, (void)RecProc;
        return lrOK;
    }
    virtual void GetNames(QStringList& Names, bool WithGrfNumbers) { (void)WithGrfNumbers, Names.clear(); }
    // The areas as "cadaster-list" of "cadaster" elements.
    virtual std::shared_ptr<IXmlDocument> GetList(const QString& Pattern, TMatchMode Mode)
    {
        (void)Pattern, (void)Mode;
        return nullptr;
    }
    virtual std::shared_ptr<IObjArea> GetObject(int32_t aNumber) { return (void)aNumber, nullptr; }
    virtual bool SearchNumber(const QString& aName, int32_t& aNumber) { return (void)aName, (void)aNumber, false; }
    virtual int32_t Locate(const TMapCoordF& Coord) { return (void)Coord, 0; }
};

// Regions, districts and municipalities (kernel/layers/admin). A particular
// one is always taken from the layer manager's accessor for it: nothing
// tells these three apart by asking for an interface. The bodies serve the
// test doubles of the callers; the layers answer every one.

// Regions: the areas of the region code list.
class ILayerReg : public ILayerAreaNames
{
public:
    using ILayerAreaNames::Locate;
    using ILayerComm::GetObject;
    virtual std::shared_ptr<ILayerRegCfg> GetCfg() { return nullptr; }
    // Whether the pile, data and object tables exist.
    virtual bool PileFileExists() { return false; }
    virtual bool DataFileExists() { return false; }
    virtual bool ObjFileExists() { return false; }
    virtual bool ExistsRegion(int32_t Number) { return (void)Number, false; }
    // -1 for an unknown name.
    virtual int32_t GetNumber(const QString& Name) { return (void)Name, -1; }
    // "number=name" lines with WithGrfNumbers, else names.
    virtual void GetNames(QStringList& Names, bool WithGrfNumbers) { (void)WithGrfNumbers, Names.clear(); }
    // The region's area object; null when there is none.
    virtual std::shared_ptr<IObjArea> GetObject(int32_t aNumber) { return (void)aNumber, nullptr; }
    virtual bool Select(int32_t& Number) { return (void)Number, false; }
    // The region whose pile area holds Coord; 0 when none does.
    virtual int32_t Locate(const TMapCoordF& Coord) { return (void)Coord, 0; }
};

// Districts: the areas of the district register.
class ILayerTws : public ILayerAreaNames
{
public:
    using ILayerAreaNames::Locate;
    using ILayerComm::GetObject;
    virtual std::shared_ptr<ILayerTwsCfg> GetCfg() { return nullptr; }
    virtual bool PileFileExists() { return false; }
    virtual bool DataFileExists() { return false; }
    virtual bool ObjFileExists() { return false; }
    virtual bool ExistsTownship(int32_t Number) { return (void)Number, false; }
    // The record of the number; cleared when there is none.
    virtual TTownshipRec GetData(int32_t Number) { return (void)Number, TTownshipRec(); }
    virtual int32_t GetNumber(const QString& Name) { return (void)Name, -1; }
    virtual void GetNames(QStringList& Names, bool WithGrfNumbers) { (void)WithGrfNumbers, Names.clear(); }
    virtual std::shared_ptr<IObjArea> GetObject(int32_t aNumber) { return (void)aNumber, nullptr; }
    virtual bool Select(int32_t& Number) { return (void)Number, false; }
    virtual int32_t Locate(const TMapCoordF& Coord) { return (void)Coord, 0; }
};

// Municipalities: the areas of the municipality register, each with a
// second area (level 121) when it has extended powers; aEC picks that one.
class ILayerVlg : public ILayerAreaSelect
{
public:
    using ILayerAreaNames::Locate;
    using ILayerAreaNames::LineIntersection;
    using ILayerComm::GetObject;
    virtual std::shared_ptr<ILayerVlgCfg> GetCfg() { return nullptr; }
    virtual bool PileFileExists() { return false; }
    bool DataFileExists() { return ExistsDataFile(); }
    virtual bool ObjFileExists() { return false; }
    virtual bool ExistsVillage(int32_t Number) { return (void)Number, false; }
    virtual TVillageRec GetData(int32_t Number) { return (void)Number, TVillageRec(); }
    virtual void GetNames(QStringList& Names, bool WithGrfNumbers) { (void)WithGrfNumbers, Names.clear(); }
    // The municipalities as "village-list" of "village" elements; null while not built.
    virtual std::shared_ptr<IXmlDocument> GetList(const QString& Filter) { return (void)Filter, nullptr; }
    virtual std::shared_ptr<IObjArea> GetObject(int32_t aNumber, bool aEC)
    {
        (void)aNumber, (void)aEC;
        return nullptr;
    }
    virtual int32_t Locate(const std::shared_ptr<IGrfObject>& Obj, bool aEC, double Sum)
    {
        (void)Obj, (void)aEC, (void)Sum;
        return 0;
    }
    virtual int32_t Locate(const TMapCoordF& Coord, bool aEC) { return (void)Coord, (void)aEC, 0; }
    virtual TIntersections LineIntersection(const TLines& Lines, bool aEC) { return (void)Lines, (void)aEC, TIntersections(); }
};

// Areas of influence (kernel/layers/sectors). The bodies that are not pure
// serve the test doubles of the callers; the layer answers every one.
class ILayerSec : public virtual ILayerComm
{
public:
    using ILayerComm::GetObject;
    virtual QString Name(int32_t Sector, const QString& Default) = 0;
    virtual bool MultiSelect(QList<uint32_t>& Numbers) = 0;
    virtual std::shared_ptr<ILayerSecCfg> GetCfg() { return nullptr; }
    // Whether the pile, code-list and object tables exist.
    virtual bool GetExistsPileFile() { return false; }
    virtual bool GetExistsDataFile() { return false; }
    virtual bool GetExistsObjFile() { return false; }
    // The server's last change of the object table.
    virtual TDateTime ObjFileTime() { return 0; }
    virtual bool ExistsSector(int32_t Sector) { return (void)Sector, false; }
    // At most 100 names of the code list that match Pattern.
    virtual void FindNames(const QString& Pattern, TMatchMode FindMode, bool WithNumbers, bool IgnoreNegativeness,
                           QStringList& Names)
    {
        (void)Pattern, (void)FindMode, (void)WithNumbers, (void)IgnoreNegativeness;
        Names.clear();
    }
    // The same as elements KeyName under Node.
    virtual void FindNames(const QString& Pattern, TMatchMode FindMode, bool IgnoreNegativeness,
                           const QString& KeyName, const std::shared_ptr<IXmlNode>& Node)
    {
        (void)Pattern, (void)FindMode, (void)IgnoreNegativeness, (void)KeyName, (void)Node;
    }
    virtual bool Select(int32_t& Sector) { return (void)Sector, false; }
    // Whether the logged-in user may work in the area.
    virtual bool HasRight(int32_t Sector) { return (void)Sector, false; }
    // The area object of the area of influence; null when there is none.
    virtual std::shared_ptr<IObjArea> GetObject(int32_t aNumber) { return (void)aNumber, nullptr; }
    // As ILayerAreaNames::Locate, over the areas of influence.
    virtual int32_t Locate(const std::shared_ptr<IGrfObject>& Obj, double Share)
    {
        (void)Obj, (void)Share;
        KARBO_NOT_BUILT("the area layers' location");
        return 0;
    }
    // The area whose drawn outline holds Coord; 0 when none does.
    virtual int32_t Locate(const TMapCoordF& Coord) { return (void)Coord, 0; }
    // As ILayerAreaNames::LineIntersection, over the areas of influence.
    virtual TIntersections LineIntersection(const TLines& Lines)
    {
        (void)Lines;
        KARBO_NOT_BUILT("the area layers' intersections");
        return {};
    }
    // The list of the areas; editing in it with the editing right.
    virtual void Brw() {}
    // A new area, the outline of one, its new name, its removal.
    virtual void Creation() {}
    virtual void Editation(int32_t Sector) { (void)Sector; }
    virtual void Delete(int32_t Sector) { (void)Sector; }
    virtual void Rename(int32_t Sector) { (void)Sector; }
};

// One lighting device of the table "Lighting": its inventory number is the
// key users and connections know it by; ID is the Number of its drawing.
struct TLightingRec
{
    int32_t ID = 0;
    int32_t CadNumber = 0;
    QString CadName;
    int32_t StreetNumber = 0;
    QString StreetName;
    QString InventoryNumber;
    int32_t DeviceType = 0;
    int32_t PoleType = 0;
    int32_t AcquisitionType = 0;
    TMapCoordI Coord; // S-JTSK, millimetres
    float Rotation = 0; // radians
    friend bool operator==(const TLightingRec&, const TLightingRec&) = default;
};
using TLightingRecs = QList<TLightingRec>;

class ILayerLgtCfg;
class IObjPoint;
struct TCodeFileRec;

// Public lighting: its devices, the texts of its code lists by list name and
// number, the nearest device and the device browser. The bodies are the
// answers of a layer without lighting data (the callers' test doubles).
class ILayerLgt : public virtual ILayerComm
{
public:
    using ILayerComm::GetObject;
    virtual std::shared_ptr<ILayerLgtCfg> GetCfg() { return nullptr; }
    virtual bool ExistsDataFile() { return false; }
    virtual bool ExistsPileFile() { return false; }
    // The device of that identifier or inventory number; empty when absent.
    virtual TLightingRec GetData(int32_t ID) { return (void)ID, TLightingRec(); }
    virtual TLightingRec GetData(const QString& InventoryNumber) { return (void)InventoryNumber, TLightingRec(); }
    // The device as a point object; null when there is no such device.
    virtual std::shared_ptr<IObjPoint> GetObject(const QString& InventoryNumber)
    {
        return (void)InventoryNumber, nullptr;
    }
    virtual QString GetCodeText(const QString& CodeName, int32_t Number) = 0;
    // Every code of that list; false when the list cannot be read.
    virtual bool GetCodeTable(const QString& CodeName, std::vector<TCodeFileRec>& Recs)
    {
        (void)CodeName, (void)Recs;
        return false;
    }
    // The inventory number of the device nearest to Coord (or to Lines)
    // within MaxDistance, of DeviceType unless it is 0; empty for none.
    virtual void Locate(const TMapCoordF& Coord, int32_t DeviceType, QString& InventoryNumber, double MaxDistance)
    {
        (void)Coord, (void)DeviceType, (void)MaxDistance;
        InventoryNumber.clear();
    }
    virtual void Locate(const TLines& Lines, int32_t DeviceType, QString& InventoryNumber, double MaxDistance)
    {
        (void)Lines, (void)DeviceType, (void)MaxDistance;
        InventoryNumber.clear();
    }
    // The device browser started at InventoryNumber (of DeviceType unless
    // 0); true with the choice in InventoryNumber.
    virtual bool Select(QString& InventoryNumber, int32_t DeviceType)
    {
        (void)InventoryNumber, (void)DeviceType;
        return false;
    }
    virtual bool MutliSelectCodeNumber(const QString& CodeName, QList<int32_t>& Numbers) = 0;
    // One number of the code list chosen; neutral until the layer is built.
    virtual bool SelectCodeNumber(const QString& CodeName, int32_t& Number)
    {
        (void)CodeName, (void)Number;
        return false;
    }
};
