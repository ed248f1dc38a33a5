#pragma once
// The graphic identifier: the one small value that names every object and
// definition entity of a graphic file, plus the kind numbering and its names.
#include "kernel/base/Set.h"

#include <QList>
#include <array>
#include <QString>
#include <cstdint>

// Kinds 0..127 are map objects, 128 and up are definition entities of a file.
extern const std::array<QString, 256> GrfKindNames;
// Genitive plural names of the user-definition kinds 134, 135 and 136.
extern const std::array<QString, 3> GrfDefKindPluralNames;

struct TGrfIdt
{
    uint8_t Kind = 0;
    uint16_t Level = 0;
    int32_t Specif = 0;
    int32_t Number = 0;

    // Bytes of the packed stored form: Kind, Level at 1, Specif at 3, Number at 7.
    static constexpr int StoredSize = 11;

    static TGrfIdt Make(uint8_t aKind, uint16_t aLevel, int32_t aSpecif, int32_t aNumber)
    {
        return TGrfIdt{aKind, aLevel, aSpecif, aNumber};
    }
    void Null() { *this = TGrfIdt(); }
    bool IsNull() const { return Kind == 0 && Level == 0 && Specif == 0 && Number == 0; }
    bool NotNull() const { return !IsNull(); }

    friend bool operator==(const TGrfIdt& a, const TGrfIdt& b)
    {
        return a.Kind == b.Kind && a.Level == b.Level && a.Specif == b.Specif && a.Number == b.Number;
    }
    friend bool operator!=(const TGrfIdt& a, const TGrfIdt& b) { return !(a == b); }
    // Each field is asked on its own, in order, and the first "greater" wins:
    // deliberately not a lexicographic order, as stored data and callers expect.
    friend bool operator>(const TGrfIdt& a, const TGrfIdt& b)
    {
        return a.Kind > b.Kind || a.Level > b.Level || a.Specif > b.Specif || a.Number > b.Number;
    }

    QString ToString() const;

    // The packed little-endian form of StoredSize bytes.
    void WriteTo(uint8_t* dest) const;
    static TGrfIdt ReadFrom(const uint8_t* src);
};

using TKinds = TSet<uint8_t, 256>;
using TDroKinds = TSet<uint8_t, 16>;
using TGrfKinds = QList<uint8_t>;
using TGrfIdts = QList<TGrfIdt>;
