/*
 * Remembers the last number used for each combination of kind, level and specification, as a plain
 * list of identifiers whose Number field holds that value. Reading and setting both go through
 * IndexOf, and setting adds the combination when it is new. The list is stored as fixed-size
 * packed identifiers, and loading replaces it only after all of them have been read.
 */
#include "kernel/definitions/ObjIdtLockTable.h"

#include "kernel/base/StreamValues.h"
#include "kernel/definitions/DefinitionData.h"
#include "kernel/objects/GrfObject.h"

void TObjIdtLock::Clear()
{
    TNVObject::Clear();
    FIdt.Kind = Kind;
    FIdts.clear();
}

void TObjIdtLock::Assign(const IMapObject& Source)
{
    const auto* From = dynamic_cast<const IObjIdtLock*>(&Source);
    if (!From)
        throw EIntfCastError(ClassName() + QStringLiteral(".Assign: ") + Source.ClassName()
                             + QStringLiteral(" is no identifier lock table"));
    // Copied before the base Assign runs, so the list is complete even when Source is this same
    // object.
    TGrfIdts Idts = From->UsedGrfIdts();
    TNVObject::Assign(Source);
    FIdts = std::move(Idts);
}

IMapObjectPtr TObjIdtLock::NewInstance() const { return NewMapObject<TObjIdtLock>(); }

// Number is left out of the comparison, since it is the value being looked up. The parameter Kind
// hides the class's own Kind, which Clear uses.
int TObjIdtLock::IndexOf(uint8_t Kind, uint16_t Level, int32_t Specif) const
{
    for (int i = 0; i < FIdts.size(); ++i)
        if (FIdts[i].Kind == Kind && FIdts[i].Level == Level && FIdts[i].Specif == Specif)
            return i;
    return -1;
}

uint32_t TObjIdtLock::GetLastUsedNumber(uint8_t Kind, uint16_t Level, int32_t Specif) const
{
    const int i = IndexOf(Kind, Level, Specif);
    // Zero stands for a combination that is not listed, and looks the same as a stored zero.
    return i >= 0 ? uint32_t(FIdts[i].Number) : 0;
}

void TObjIdtLock::SetLastUsedNumber(uint8_t Kind, uint16_t Level, int32_t Specif, uint32_t Number)
{
    const int i = IndexOf(Kind, Level, Specif);
    // The new number replaces the old one even when it is lower; keeping it rising is up to the
    // caller. It is held signed, so 3000000000 is stored as -1294967296 and the cast in
    // GetLastUsedNumber turns it back.
    if (i >= 0)
        FIdts[i].Number = int32_t(Number);
    else
        FIdts.append(TGrfIdt::Make(Kind, Level, Specif, int32_t(Number)));
}

// ---- NV data --------------------------------------------------------------------------

void TObjIdtLock::SaveNVData(IStream& Data)
{
    TStreamWriter W = DynWriter(Data);
    W.U8(DataVersion);
    W.I32(int32_t(FIdts.size()));
    // One buffer serves all entries, as WriteTo fills it anew before each write.
    uint8_t Packed[TGrfIdt::StoredSize];
    for (const TGrfIdt& Idt : FIdts) {
        Idt.WriteTo(Packed);
        W.Bytes(Packed, TGrfIdt::StoredSize);
    }
}

void TObjIdtLock::LoadNVData(IStream& Data)
{
    TStreamReader R = DynReader(Data);
    // Unlike the other tables the version byte is there also in records of
    // object version 0.0.
    const uint8_t Version = R.U8();
    if (Version != DataVersion)
        RaiseUnknownDataVersion(Version);
    // All entries have the same size, so this check covers the whole list before memory is
    // reserved.
    const int32_t Count = CheckedCount(R, R.I32(), TGrfIdt::StoredSize);
    TGrfIdts Idts;
    Idts.reserve(Count);
    uint8_t Packed[TGrfIdt::StoredSize];
    for (int32_t i = 0; i < Count; ++i) {
        R.Bytes(Packed, TGrfIdt::StoredSize);
        Idts.append(TGrfIdt::ReadFrom(Packed));
    }
    FIdts = std::move(Idts);
}

void TObjIdtLock::InfoNVData(QStringList& Info)
{
    Info << QStringLiteral("Poslední použité identifikátory:");
    for (const TGrfIdt& Idt : FIdts)
        Info << QStringLiteral("  ") + Idt.ToString();
}
