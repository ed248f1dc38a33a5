#pragma once
// Reading and writing the values of a row in the order of its stored fields,
// as the records of the accident application's tables do. Internal to
// accidents/data.
#include "kernel/base/GrfIdt.h"
#include "kernel/base/UserRecords.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdint>

namespace rowvalues {

// Takes the values of a row one by one, in order; runs dry quietly and
// tells so at the end.
class TValueReader
{
public:
    explicit TValueReader(const QVariantList& V) : FV(V) {}
    QVariant Next() { return FI < FV.size() ? FV[FI++] : (FShort = true, QVariant()); }
    int32_t Int() { return Next().toInt(); }
    uint32_t UInt() { return Next().toUInt(); }
    double Double() { return Next().toDouble(); }
    QString Text() { return Next().toString(); }
    bool Bool() { return Next().toBool(); }
    bool Complete() const { return !FShort; }

    void Idt(TGrfIdt& Idt)
    {
        Idt.Kind = uint8_t(UInt());
        Idt.Level = uint16_t(UInt());
        Idt.Specif = Int();
        Idt.Number = Int();
    }
    void History(THistoryRec& H)
    {
        H.CreationTime = Double();
        H.CreationUser = UInt();
        H.UpdateTime = Double();
        H.UpdateUser = UInt();
    }

private:
    const QVariantList& FV;
    qsizetype FI = 0;
    bool FShort = false;
};

inline void AddIdt(QVariantList& V, const TGrfIdt& Idt)
{
    V << uint32_t(Idt.Kind) << uint32_t(Idt.Level) << Idt.Specif << Idt.Number;
}

inline void AddHistory(QVariantList& V, const THistoryRec& H)
{
    V << H.CreationTime << H.CreationUser << H.UpdateTime << H.UpdateUser;
}

} // namespace rowvalues
