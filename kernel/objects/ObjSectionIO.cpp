/*
 * Decodes and encodes the binary sections and XML nodes that hold the attributes and element lists
 * of graphic objects. TSectionReader takes values off the stream in their stored order and the
 * Write functions repeat that order, so the two sides must change together. Stored counts pass
 * through Count before storage is reserved, and a refused count ends in the owner's section error.
 * For element lists, CheckStorableElements guards WriteElementList, and ReadElementList draws its
 * points through the reader's Coords.
 */
#include "kernel/objects/ObjSectionIO.h"

#include "kernel/base/CommonTypes.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/Log.h"
#include "kernel/objects/GrfObject.h"

#include <QtEndian>

#include <algorithm>

namespace {
[[noreturn]] void SectionShortRead() { throw EObjectReadError(QStringLiteral("neočekávaný konec dat")); }
} // namespace

// Owner is held by reference and asked for its class name, definition kind and coordinate form
// while reading, so it must outlive the reader.
TSectionReader::TSectionReader(IStream& Data, const TGrfObject& Owner)
    : FReader(Data, &SectionShortRead, TEndOfData::Zero), FOwner(Owner)
{
}

void TSectionReader::Fail() const { FOwner.RaiseSectionError(); }

uint8_t TSectionReader::Enum(uint8_t Max, uint8_t Default, const char* Field)
{
    const uint8_t b = U8();
    if (b <= Max)
        return b;
    // The bad byte is already consumed, so reading goes on at the next field; the tally lets a
    // caller tell that a default was put in.
    ++FWarnings;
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

// Five flag bytes, nine of width, three each for outline and filling and one for text adaptation
// make 21. The order must stay that of WriteOwnAttribs, or the later fields shift.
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
    // 300 points of 8 bytes need 2400 bytes left; with 2399 the section fails. A negative count
    // needs its own test, since its product would pass the comparison with the bytes left.
    if (Stored < 0 || Stored * ItemSize > FReader.Left())
        Fail();
    return int(Stored);
}

QString TSectionReader::AnsiText8()
{
    return FReader.Ansi(Count(U8(), 1));
}

QString TSectionReader::AnsiText32()
{
    return FReader.Ansi(Count(I32(), 1));
}

QString TSectionReader::Utf16Text()
{
    return FReader.Utf16(Count(I32(), 2));
}

QByteArray TSectionReader::Bytes(int64_t Count_)
{
    return FReader.Bytes(Count(Count_, 1));
}

// A stored 2500 gives 2.5, while in an old point definition 1000000000 gives 0.25.
double StoredCoordDivisor(TGrfDefinition Definition)
{
    return Definition == gdOldPointDef ? 4000000000.0 : 1000.0;
}

void TSectionReader::Coords(int Count, TDynCoordFArray& Out)
{
    const double divisor = StoredCoordDivisor(FOwner.GetDefinition());
    constexpr int Block = 64;
    uchar bytes[Block * 8];
    Out.reserve(Out.size() + Count);
    for (int done = 0; done < Count;) {
        // 150 points are taken as 64, 64 and 22, so a block fits the 512 bytes of the local
        // buffer.
        const int n = std::min(Block, Count - done);
        // A stream in memory gives the points in place, without a copy.
        const uchar* p = reinterpret_cast<const uchar*>(FReader.Take(int64_t(n) * 8));
        // Null means the reader has no view in place to lend, so this block is copied into the
        // local buffer and decoded from there.
        if (!p) {
            FReader.Bytes(bytes, int64_t(n) * 8);
            p = bytes;
        }
        for (int i = 0; i < n; ++i) {
            // Y is stored before X, and both are unsigned, so a decoded coordinate is never
            // negative. Reading through the byte pointer needs no alignment of the block.
            const uint32_t y = qFromLittleEndian<uint32_t>(p + i * 8);
            const uint32_t x = qFromLittleEndian<uint32_t>(p + i * 8 + 4);
            Out.append(TMapCoordF(y / divisor, x / divisor));
        }
        done += n;
    }
}

TMapCoordF TSectionReader::Coord()
{
    TMapCoordF p;
    // A point cut short is not pieced together: with 5 bytes left, those 5 are skipped and a
    // default point is returned, so the next read finds the section at its end.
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

namespace {
// What one stored count can hold; the smallest stored element (its count)
// and point.
constexpr int MaxStoredCount = 65535;
constexpr int64_t MinElementSize = 2;
constexpr int64_t PointSize = 8;
} // namespace

void ReadElementList(TSectionReader& R, bool SkipBytePerElement, TLines& Into, TLines& Spare)
{
    // Into and Spare must be different lists: Into is emptied before Spare's storage is taken, and
    // Spare is emptied at the end.
    Into.clear();
    try {
        // An element takes at least its 2-byte count, 3 with the skipped byte, so 100 elements of
        // that longer form need 300 bytes left.
        const int n = R.Count(R.U16(), MinElementSize + (SkipBytePerElement ? 1 : 0));
        Into.reserve(n);
        for (int i = 0; i < n; ++i) {
            if (SkipBytePerElement)
                R.Skip(1);
            const int m = R.Count(R.U16(), PointSize);
            TDynCoordFArray e;
            if (i < Spare.size()) {
                // Cleared in place, its capacity stays (a list shared with
                // a copy made elsewhere is detached instead, the copy kept).
                e.swap(Spare[i]);
                e.clear();
            }
            R.Coords(m, e);
            Into.append(std::move(e));
        }
    } catch (...) {
        // Elements decoded so far are dropped, and so is Spare, which may already have given up
        // part of its storage; the error then goes on to the caller.
        Into.clear();
        Spare.clear();
        throw;
    }
    Spare.clear();
}

void CheckStorableElements(const TLines& Lines, const QString& ClassName)
{
    if (Lines.size() > MaxStoredCount)
        throw EObjectWriteError(QStringLiteral("%1: příliš mnoho prvků (%2)").arg(ClassName).arg(Lines.size()));
    for (const TDynCoordFArray& e : Lines)
        if (e.size() > MaxStoredCount)
            throw EObjectWriteError(
                QStringLiteral("%1: příliš mnoho vrcholů prvku (%2)").arg(ClassName).arg(e.size()));
}

// Relies on CheckStorableElements having passed: the casts keep the low 16 bits, so 65536 elements
// would be stored as a count of 0 and a reader would lose its place.
void WriteElementList(TStreamWriter& W, const TLines& Lines)
{
    W.U16(uint16_t(Lines.size()));
    for (const TDynCoordFArray& e : Lines) {
        W.U16(uint16_t(e.size()));
        for (const TMapCoordF& p : e)
            TGrfObject::WriteCoord(W, p);
    }
}

void XmlWriteElements(const IXmlNodePtr& Desc, const TLines& Lines)
{
    Desc->WriteInteger(QStringLiteral("element-count"), Lines.size(), QStringLiteral("počet prvků"));
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        const TDynCoordFArray& e = Lines[i];
        const IXmlNodePtr elm =
            Desc->Write(QStringLiteral("element"), QVariant(), QStringLiteral("prvek č. ") + QString::number(i + 1));
        elm->WriteInteger(QStringLiteral("coord-count"), e.size(), QStringLiteral("počet vrcholů"));
        for (qsizetype j = 0; j < e.size(); ++j)
            XmlWriteCoord(elm, QStringLiteral("coord"), e[j], QStringLiteral("vrchol č. ") + QString::number(j + 1));
    }
}

TLines XmlReadElements(const IXmlNodePtr& Desc, const QString& ClassName)
{
    const qint64 count = Desc->ReadInteger(QStringLiteral("element-count"), 0, 0);
    const int present = Desc->NameCount(QStringLiteral("element"));
    if (count > present)
        WriteLogLineFmt(mtWrn, QStringLiteral("%s: the description announces %d elements and holds %d"),
                        {ClassName, count, present});
    TLines elements;
    // With 5 announced and 3 present, 3 are read; with 2 announced and 3 present, 2 are read and
    // the third is ignored without a warning. A negative count reads none.
    const int n = int(std::clamp<qint64>(count, 0, present));
    for (int i = 0; i < n; ++i) {
        const IXmlNodePtr elm = Desc->Find(QStringLiteral("element"), i);
        const qint64 points = elm->ReadInteger(QStringLiteral("coord-count"), 0, 0);
        const int stored = elm->NameCount(QStringLiteral("coord"));
        if (points > stored)
            WriteLogLineFmt(mtWrn, QStringLiteral("%s: element %d announces %d points and holds %d"),
                            {ClassName, i + 1, points, stored});
        const int m = int(std::clamp<qint64>(points, 0, stored));
        TDynCoordFArray e;
        e.reserve(m);
        for (int j = 0; j < m; ++j)
            e.append(XmlReadCoord(elm, QStringLiteral("coord"), j, TMapCoordF()));
        elements.append(e);
    }
    return elements;
}
