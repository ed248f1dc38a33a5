#include "kernel/objects/ObjSectionIO.h"

#include "kernel/base/CommonTypes.h"
#include "kernel/base/Log.h"
#include "kernel/objects/GrfObject.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {
[[noreturn]] void SectionShortRead() { throw EObjectReadError(QStringLiteral("neočekávaný konec dat")); }
} // namespace

TSectionReader::TSectionReader(IStream& Data, const TGrfObject& Owner)
    : FReader(Data, &SectionShortRead), FOwner(Owner)
{
}

void TSectionReader::Fail() const { FOwner.RaiseSectionError(); }

void TSectionReader::Skip(int64_t Count)
{
    const int64_t n = std::min(Count, FReader.Left());
    if (n > 0)
        FReader.Bytes(n);
}

uint8_t TSectionReader::Enum(uint8_t Max, uint8_t Default, const char* Field)
{
    const uint8_t b = U8();
    if (b <= Max)
        return b;
    WriteLogLineFmt(mtWrn, QStringLiteral("%s: value %d of %s is out of range; %d used"),
                    {FOwner.ClassName(), int(b), Field, int(Default)});
    return Default;
}

TMapSize TSectionReader::MapSize(const char* Field)
{
    TMapSize s;
    s.Size = F64();
    s.Units = TMapUnit(Enum(muDynamic, muMeter, Field));
    return s;
}

TOwnAttribs TSectionReader::OwnAttribs(const char* Field)
{
    TOwnAttribs a;
    a.UseOutlineWidth = Bool();
    a.UseOutlineColor = Bool();
    a.UseOutlineOpacity = Bool();
    a.UseFillingColor = Bool();
    a.UseFillingOpacity = Bool();
    a.OutlineWidth = MapSize(Field);
    a.OutlineColor = U16();
    a.OutlineOpacity = U8();
    a.FillingColor = U16();
    a.FillingOpacity = U8();
    a.TextAdaptation = TTextAdaptation(Enum(taOutline, taNormal, Field));
    return a;
}

int TSectionReader::Count(int64_t Stored, int64_t ItemSize)
{
    if (Stored < 0 || Stored * ItemSize > FReader.Left())
        Fail();
    return int(Stored);
}

QString TSectionReader::AnsiText8()
{
    const int n = Count(U8(), 1);
    QByteArray b = FReader.Bytes(n);
    return AnsiBytesToStr(b);
}

QString TSectionReader::AnsiText32()
{
    const int n = Count(I32(), 1);
    QByteArray b = FReader.Bytes(n);
    return AnsiBytesToStr(b);
}

QString TSectionReader::Utf16Text()
{
    const int n = Count(I32(), 2);
    QString s(qsizetype(n), Qt::Uninitialized);
    FReader.Bytes(s.data(), int64_t(n) * 2);
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN)
        for (QChar& c : s)
            c = QChar(qFromLittleEndian(c.unicode()));
    return s;
}

TMapCoordF TSectionReader::Coord()
{
    TMapCoordF p;
    if (FReader.Left() < 8) {
        Skip(FReader.Left());
        return p;
    }
    FOwner.ReadCoord(FReader, p);
    return p;
}

void WriteMapSize(TStreamWriter& W, const TMapSize& Size)
{
    W.F64(Size.Size);
    W.U8(uint8_t(Size.Units));
}

void WriteOwnAttribs(TStreamWriter& W, const TOwnAttribs& A)
{
    W.U8(A.UseOutlineWidth);
    W.U8(A.UseOutlineColor);
    W.U8(A.UseOutlineOpacity);
    W.U8(A.UseFillingColor);
    W.U8(A.UseFillingOpacity);
    WriteMapSize(W, A.OutlineWidth);
    W.U16(A.OutlineColor);
    W.U8(A.OutlineOpacity);
    W.U16(A.FillingColor);
    W.U8(A.FillingOpacity);
    W.U8(uint8_t(A.TextAdaptation));
}
