#pragma once
// Rows of the reduced-network tables in memory. A row travels between the
// table and these records value by value, in the order of the stored fields
// of its definitions (RedNetDefs.h): Values gives that order, SetValues takes
// it, and ReadRow / WriteRow do it on a record buffer of the database layer.
// Nothing relies on how the compiler lays the records out.
#include "accidents/data/AccidentAppDefs.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/IdaDefs.h"
#include "kernel/base/UserRecords.h"
#include "kernel/ida/IdaTypes.h"
#include "kernel/ida/IdaValuesAdd.h"

#include <QString>
#include <QVariantList>
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

class IidaStoredRow;

// A count summed in 64 bits as the 32-bit fields of the tables hold it: the
// nearest value they can keep.
inline int32_t SaturatedInt32(int64_t Value)
{
    return int32_t(std::clamp<int64_t>(Value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Vehicles per day by category.
struct TIntenzitaRec
{
    std::array<int32_t, IntenzitaTypeCount> Values{};

    int32_t& operator[](TIntenzitaType t) { return Values[t]; }
    int32_t operator[](TIntenzitaType t) const { return Values[t]; }
    // The cars and slow vehicles; where nobody counted them, all vehicles.
    int32_t Intenzita() const;
    bool operator==(const TIntenzitaRec&) const = default;
};

struct TUzelRec
{
    TGrfIdt Idt;
    int32_t District = 0;
    int32_t Cadaster = 0;
    int32_t Red = 0;
    int32_t CrossingNumber = 0;
    QString NameCr1;
    QString NameCr2;
    TIntenzitaRec Intenzit;
    QString Comment;
    THistoryRec History;

    int32_t IntenzitaCelkem() const { return Intenzit.Intenzita(); }
    QVariantList Values() const;
    // Reads as many values as the row has, in order; false when too few.
    bool SetValues(const QVariantList& V);
};

struct TUsekRec
{
    TGrfIdt Idt;
    int32_t Red1 = 0;
    int32_t Red2 = 0;
    int32_t Length = 0;
    QString Ulice;
    QString Zacatek;
    QString Konec;
    TIntenzitaRec Tam;  // direction I, from Red1 to Red2
    TIntenzitaRec Zpet; // direction II
    QString Comment;
    THistoryRec History;

    int32_t IntenzitaTam() const { return Tam.Intenzita(); }
    int32_t IntenzitaZpet() const { return Zpet.Intenzita(); }
    int32_t IntenzitaCelkem() const { return IntenzitaTam() + IntenzitaZpet(); }
    QVariantList Values() const;
    bool SetValues(const QVariantList& V);
};

struct TUzelLokRec
{
    TGrfIdt Idt;
    int32_t Red = 0;
    QString Comment;
    THistoryRec History;

    QVariantList Values() const;
    bool SetValues(const QVariantList& V);
};

struct TUsekLokRec
{
    TGrfIdt Idt;
    int32_t Red1 = 0;
    int32_t Red2 = 0;
    QString Comment;
    THistoryRec History;

    QVariantList Values() const;
    bool SetValues(const QVariantList& V);
};

// The accident sums of a section or a node as the statistics store them.
struct TSumNehRec
{
    int32_t PocetDarad = 0, SZ = 0, TZ = 0, LZ = 0, CelkovaSkoda = 0, Intenzita = 0;
    double UjeteVozkm = 0, RelNeh = 0;
    int32_t IZ = 0;
    double Darad100m = 0;
    int32_t Krizovatka = 0, VozidloChodec = 0, Mokro = 0, Rizeni = 0, SSZVypnuto = 0, TramMHD = 0, BusMHD = 0,
            ZasMHD = 0, ZavinenoChodcem = 0, Rychlost = 0, Prednost = 0, Prednost2 = 0, Predjizdeni = 0,
            ZpusobJizdy = 0, DopravniZnaceni = 0, OdboceniVlevo = 0, TramvajVlevo = 0, NedodrzeniVzdalenosti = 0,
            NevRiz = 0, Stuj = 0;

    QVariantList Values() const;
    bool SetValues(const QVariantList& V);
};

// Rows of the analysis copies: the plain row, its sums, the accidents with
// a cyclist and those with a driver of a non-motor vehicle.
struct TUzelAnalRec
{
    TUzelRec Uzel;
    TSumNehRec Nehody;
    uint16_t Cyklo = 0;
    uint16_t Nemotor = 0;

    QVariantList Values() const;
    bool SetValues(const QVariantList& V);
};

struct TUsekAnalRec
{
    TUsekRec Usek;
    TSumNehRec Nehody;
    uint16_t Cyklo = 0;
    uint16_t Nemotor = 0;

    QVariantList Values() const;
    bool SetValues(const QVariantList& V);
};

// The values of the stored fields of a record buffer laid out by Fields, in
// order (calculated fields have no place and are skipped).
QVariantList ReadRowValues(const TidaFields& Fields, const void* Buffer);
// The same values of a row as its store holds it (IidaStoredRow, a field by
// its PhyIndex), as ReadRowValues gives them from the record read from it;
// false, Values empty, when a stored field is of a kind not read so
// (IdaStoredFieldReadable).
bool ReadStoredRowValues(const TidaFieldsInfo& Fields, const IidaStoredRow& Row, QVariantList& Values);
// Whether ReadStoredRowValues reads every stored field of Fields.
bool StoredRowValuesReadable(const TidaFieldsInfo& Fields);
// The values of ReadStoredRowValues appended to Values by their kind: a
// number of a field of at most 32 bits as an integer, every other as its
// variant; the fields must be readable so (StoredRowValuesReadable).
void AppendStoredRowValues(const TidaFieldsInfo& Fields, const IidaStoredRow& Row, TidaAddRow& Values);
// Writes Values into the stored fields of Buffer in order; false when their
// count differs from that of the stored fields. Text references the buffer
// held before are released.
bool WriteRowValues(const TidaFields& Fields, const QVariantList& Values, void* Buffer);

template <class TRec>
bool ReadRow(const TidaFields& Fields, const void* Buffer, TRec& Rec)
{
    return Rec.SetValues(ReadRowValues(Fields, Buffer));
}

template <class TRec>
bool WriteRow(const TidaFields& Fields, const TRec& Rec, void* Buffer)
{
    return WriteRowValues(Fields, Rec.Values(), Buffer);
}
