#pragma once
// Reading and writing the display and description sections of the object
// classes (lines, areas, points, groups). Their stored forms read fields that
// a short stream does not hold as zero, but a count or a text length is
// checked against the bytes left before anything is allocated: a corrupt
// count fails the section instead of reserving memory without bound.
#include "kernel/base/MapTypes.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/StreamValues.h"
#include "kernel/base/Xml.h"
#include "kernel/objects/GrfTypes.h"


class TGrfObject;

// What a stored coordinate is divided by to give map units: thousandths, or
// the old point definitions' finer form.
double StoredCoordDivisor(TGrfDefinition Definition);

class TSectionReader
{
public:
    // Failures are the section read errors of Owner.
    TSectionReader(IStream& Data, const TGrfObject& Owner);

    int64_t Left() const { return FReader.Left(); }
    uint8_t U8() { return FReader.U8(); }
    uint16_t U16() { return FReader.U16(); }
    int32_t I32() { return FReader.I32(); }
    float F32() { return FReader.F32(); }
    double F64() { return FReader.F64(); }
    bool Bool() { return U8() != 0; }
    void Skip(int64_t Count) { FReader.Skip(Count); }
    // An enumeration byte; a value above Max reads as Default with a WRN
    // line naming the field.
    uint8_t Enum(uint8_t Max, uint8_t Default, const char* Field);
    // How many values were out of range (and logged) so far.
    int Warnings() const { return FWarnings; }
    // The 8-byte size and the unit byte.
    TMapSize MapSize(const char* Field);
    // The 21 bytes of the packed record.
    TOwnAttribs OwnAttribs(const char* Field);
    // A count of items of at least ItemSize bytes each that the bytes left
    // must be able to hold; else the section fails.
    int Count(int64_t Stored, int64_t ItemSize);
    // ANSI text after a one-byte or 32-bit byte count; UTF-16 text after a
    // 32-bit character count.
    QString AnsiText8();
    QString AnsiText32();
    QString Utf16Text();
    // Count raw bytes; a count below 0 or beyond the bytes left fails the
    // section before anything is allocated.
    QByteArray Bytes(int64_t Count);
    // A map point of the section (the owner's coordinate form).
    TMapCoordF Coord();
    // Count points into Out, which the bytes left must hold (Count checks
    // it): read in blocks, as a redraw decodes every point in view.
    void Coords(int Count, TDynCoordFArray& Out);

private:
    [[noreturn]] void Fail() const;

    // A value the section ends inside reads as zero.
    TStreamReader FReader;
    const TGrfObject& FOwner;
    int FWarnings = 0;
};

// The 9-byte size and the 21-byte own-attribute record as the sections hold
// them.
void WriteMapSize(TStreamWriter& W, const TMapSize& Size);
void WriteOwnAttribs(TStreamWriter& W, const TOwnAttribs& Attribs);

// ---- the elements of lines and areas -------------------------------------------------

// The stored list: a 16-bit element count, per element (after one skipped
// byte in the oldest form) a 16-bit point count and the points. Counts are
// checked against the bytes left. The list replaces Into; the point storage
// of Spare's elements is taken for the new elements before anything else is
// allocated (an object loaded again and again, as in a redraw, decodes into
// the storage of the object before), and Spare is left empty. A failed read
// leaves Into empty.
void ReadElementList(TSectionReader& R, bool SkipBytePerElement, TLines& Into, TLines& Spare);
// More than 65,535 elements or points in one element raise EObjectWriteError
// naming the class, before anything is written.
void CheckStorableElements(const TLines& Lines, const QString& ClassName);
void WriteElementList(TStreamWriter& W, const TLines& Lines);
// "element-count" and one "element" per element with "coord-count" and its
// "coord" children, under the description node.
void XmlWriteElements(const IXmlNodePtr& Desc, const TLines& Lines);
// A count above the children present reads those present, with a WRN line
// naming the class.
TLines XmlReadElements(const IXmlNodePtr& Desc, const QString& ClassName);
