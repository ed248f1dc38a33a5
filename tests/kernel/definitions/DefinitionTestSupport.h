#pragma once
// Shared helpers of the definition tables' tests: hex fixtures, the Dyn data
// a table stores, a record of hand-made bytes, and the check that broken or
// random stored data are refused with the table left as it was.
#include "kernel/base/IStream.h"
#include "kernel/objects/NVObject.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace deftest {

inline QByteArray Hex(const char* Text) { return QByteArray::fromHex(QByteArray(Text).replace(' ', "")); }

inline QByteArray DynOf(TNVObject& T)
{
    TGrfFileRec Rec;
    T.SaveToData(Rec);
    return static_cast<TMemoryIStream*>(Rec.Data.get())->Data();
}

inline TGrfFileRec Rec(uint8_t Kind, const QByteArray& Dyn, TVersion Version = CurrentObjectVersion)
{
    TGrfFileRec R;
    R.Idt = TGrfIdt::Make(Kind, 0, 0, 0);
    R.Version = Version;
    R.Data = NewMemoryIStream(Dyn);
    return R;
}

// Whether a table made by Make refuses Dyn with "chyba čtení: …" and stays
// as it was.
inline bool Refused(const std::function<std::shared_ptr<TNVObject>()>& Make, uint8_t Kind, const QByteArray& Dyn,
                    TVersion Version)
{
    auto T = Make();
    const QByteArray Before = DynOf(*T);
    QString Log;
    if (T->LoadFromData(Rec(Kind, Dyn, Version), Log))
        return false;
    EXPECT_TRUE(Log.startsWith(QStringLiteral("chyba čtení: "))) << Log.toStdString();
    EXPECT_EQ(DynOf(*T), Before);
    return true;
}

// Every truncation of every fixture is refused.
inline void ExpectTruncationsRefused(const std::function<std::shared_ptr<TNVObject>()>& Make, uint8_t Kind,
                                     const std::vector<std::pair<const char*, TVersion>>& Fixtures)
{
    for (const auto& [Fixture, Version] : Fixtures) {
        const QByteArray Full = Hex(Fixture);
        for (int n = 0; n < Full.size(); ++n)
            EXPECT_TRUE(Refused(Make, Kind, Full.left(n), Version)) << Fixture << " cut at " << n;
    }
}

// 10 000 random byte strings, most of them opened by the NV data tag and a
// data version below Versions, never crash and nearly all are refused.
inline void ExpectRandomBytesRefused(const std::function<std::shared_ptr<TNVObject>()>& Make, uint8_t Kind,
                                     int Versions, uint32_t Seed)
{
    QRandomGenerator Random(Seed);
    int Failed = 0;
    for (int n = 0; n < 10000; ++n) {
        QByteArray Dyn(int(Random.bounded(1, 64)), '\0');
        for (char& c : Dyn)
            c = char(Random.bounded(256));
        if (n % 4 != 0) {
            Dyn[0] = char(0xf6);
            if (Dyn.size() > 1)
                Dyn[1] = char(Random.bounded(Versions));
        }
        if (Refused(Make, Kind, Dyn, n % 8 == 0 ? TVersion{0, 0} : CurrentObjectVersion))
            ++Failed;
    }
    EXPECT_GT(Failed, 9000);
}

} // namespace deftest
