#pragma once
// Shared helpers of the object tests: the Dyn data, stream and record forms
// of an object as bytes, and an object loaded from bytes.
#include "TestObjects.h"
#include "kernel/base/MapServices.h"
#include "support/SysAdminDouble.h"
#include "support/TestSupport.h"

#include <memory>

namespace objtest {

inline QByteArray Hex(const char* Text) { return QByteArray::fromHex(Text); }

inline QByteArray DynBytes(IGrfObject& Obj)
{
    auto s = std::make_shared<TMemoryIStream>();
    Obj.SaveToDataDyn(*s);
    return s->Data();
}

inline QByteArray StreamBytes(IGrfObject& Obj)
{
    auto s = std::make_shared<TMemoryIStream>();
    Obj.SaveToStream(*s);
    return s->Data();
}

inline QByteArray RecData(const TGrfFileRec& Rec)
{
    auto* m = dynamic_cast<TMemoryIStream*>(Rec.Data.get());
    return m ? m->Data() : QByteArray();
}

// A record of Kind and Version holding Dyn.
inline TGrfFileRec MakeRec(uint8_t Kind, TVersion Version, const QByteArray& Dyn)
{
    TGrfFileRec rec;
    rec.Idt = TGrfIdt::Make(Kind, 12, 3, 4711);
    rec.Version = Version;
    rec.Data = NewMemoryIStream(Dyn);
    return rec;
}

// The UTF-16 bytes of a text, little endian, after its 32-bit length.
inline QByteArray Utf16Field(const QString& Text)
{
    QByteArray b;
    const int32_t n = int32_t(Text.size());
    b.append(reinterpret_cast<const char*>(&n), 4);
    b.append(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
    return b;
}

inline QByteArray Int32Field(int32_t V) { return QByteArray(reinterpret_cast<const char*>(&V), 4); }
inline QByteArray UInt32Field(uint32_t V) { return QByteArray(reinterpret_cast<const char*>(&V), 4); }
inline QByteArray FloatField(float V) { return QByteArray(reinterpret_cast<const char*>(&V), 4); }
inline QByteArray DoubleField(double V) { return QByteArray(reinterpret_cast<const char*>(&V), 8); }

// The system administration as the information texts ask it: user 9 is
// logged in, user N is named "uživatelN".
inline std::shared_ptr<karbo::test::TSysAdminDouble> NamedUsers()
{
    auto admin = std::make_shared<karbo::test::TSysAdminDouble>(9);
    admin->UserName = [](uint32_t UserID) { return QStringLiteral("uživatel%1").arg(UserID); };
    return admin;
}

} // namespace objtest
