#pragma once
// The administrative and thematic map layers as the database browsers, the
// filter wizard and the company dialog reach them: names of areas by number,
// numbers by name, and the layers' selection dialogs. The layers themselves
// come with their own subsystem; until then the layer manager holds none of
// them and every caller works without.
#include "kernel/base/Intersections.h"
#include "kernel/base/services/LayerComm.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

// Every MultiSelect below takes the preselected numbers in its array and
// returns true when the user confirmed, the chosen numbers then in the array.

// A layer of numbered, named areas.
class ILayerAreaNames : public ILayerComm
{
public:
    // The area's name; Default for an unknown number.
    virtual QString GetName(int32_t Number, const QString& Default) = 0;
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
    // The number of the area of that name; 0 when there is none.
    virtual int32_t GetNumber(const QString& Name) = 0;
    // The selection dialog started at Number; true with the choice in Number.
    virtual bool Select(int32_t& Number) = 0;
    // Whether the layer has its data table.
    virtual bool ExistsDataFile() = 0;
};

// City districts and their wards.
class ILayerDst : public ILayerAreaNames
{
public:
    virtual QString GetWardName(int16_t WardNumber, const QString& Default) = 0;
    virtual bool MultiSelectWard(QList<int16_t>& Wards) = 0;
    // The district browser started at Number; true with the choice in Number.
    virtual bool Select(int32_t& Number)
    {
        (void)Number;
        KARBO_NOT_BUILT("the district layer's browser");
        return false;
    }
};

// Cadastral areas.
class ILayerCad : public ILayerAreaSelect
{
};

// Regions.
class ILayerReg : public ILayerAreaNames
{
};

// Districts.
class ILayerTws : public ILayerAreaNames
{
};

// Municipalities.
class ILayerVlg : public ILayerAreaSelect
{
};

// Areas of influence.
class ILayerSec : public ILayerComm
{
public:
    virtual QString Name(int32_t Sector, const QString& Default) = 0;
    virtual bool MultiSelect(QList<uint32_t>& Numbers) = 0;
    // As ILayerAreaNames::Locate, over the areas of influence.
    virtual int32_t Locate(const std::shared_ptr<IGrfObject>& Obj, double Share)
    {
        (void)Obj, (void)Share;
        KARBO_NOT_BUILT("the area layers' location");
        return 0;
    }
    // As ILayerAreaNames::LineIntersection, over the areas of influence.
    virtual TIntersections LineIntersection(const TLines& Lines)
    {
        (void)Lines;
        KARBO_NOT_BUILT("the area layers' intersections");
        return {};
    }
};

// Public lighting: the texts of its code lists by list name and number.
class ILayerLgt : public ILayerComm
{
public:
    virtual QString GetCodeText(const QString& CodeName, int32_t Number) = 0;
    virtual bool MutliSelectCodeNumber(const QString& CodeName, QList<int32_t>& Numbers) = 0;
};
