#pragma once
// The table of parcels hit by map objects: one record per pair of hitting
// object and parcel, with the part of the parcel's area the object covers
// and the street assigned to that hit. An in-memory temporary table of the
// parcel database, named by its opener; the calculated columns (street and
// area names, the parcel number as text, the owners) come from the stored
// procedure of the last successful Open that gave one.
//
// Main thread only.
#include "kernel/base/GrfIdt.h"
#include "kernel/ida/IdaFile.h"

#include <QString>
#include <functional>
#include <cstdint>
#include <memory>

struct tAreaStr
{
    double Vymera = 0;
    int32_t Street = 0;
};

struct tAreaParRec
{
    QString ID;
    TGrfIdt Idt;
    tAreaStr AreaStr;
    uint32_t Katuze_Kod = 0;
    uint8_t Druh_Cislovani_Par = 0;
    int32_t Kmenove_Cislo_Par = 0;
    uint16_t Poddeleni_Cisla_Par = 0;
    uint8_t Dil_Parcely = 0;
    QString Tel_Id;
    int32_t LV = 0;
};

class IAreaParFile : public virtual IidaFile
{
public:
    virtual bool RecordAdd(const tAreaParRec& Rec) = 0;
    // The hit area of the parcel over all its records; 0 without any.
    virtual double GetSurface(const QString& aID) = 0;
    // The street most of the parcel's hits carry (0 not counted); among
    // equal counts the smallest number; 0 without any.
    virtual int32_t GetStreet(const QString& aID) = 0;
};
using IAreaParFilePtr = std::shared_ptr<IAreaParFile>;

class tAreaParFile : public TIdaFile, public virtual IAreaParFile
{
public:
    using TIdaFile::TIdaFile;

    static TidaFields Fields();
    static TidaIndices Indices();
    // Opens (creating it) Table in the parcel database; null with Error.
    static IAreaParFilePtr Open(const QString& Table, const TidaStoredProcedure& StoredProc, TIdaError& Error);

    bool RecordAdd(const tAreaParRec& Rec) override;
    double GetSurface(const QString& aID) override;
    int32_t GetStreet(const QString& aID) override;

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

private:
    // Rec of every record of the parcel, in the order of the index "ID".
    void ReadParcel(const QString& aID, const std::function<void(const void* Rec)>& Proc);
};
