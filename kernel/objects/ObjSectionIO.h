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

#include <algorithm>
#include <bit>
#include <cstring>

class TGrfObject;

class TSectionReader
{
public:
    // Failures are the section read errors of Owner.
    TSectionReader(IStream& Data, const TGrfObject& Owner);

    int64_t Left() const { return FReader.Left(); }
    uint8_t U8() { return Value<uint8_t>(); }
    uint16_t U16() { return Value<uint16_t>(); }
    int32_t I32() { return Value<int32_t>(); }
    float F32() { return Value<float>(); }
    double F64() { return Value<double>(); }
    bool Bool() { return U8() != 0; }
    void Skip(int64_t Count);
    // An enumeration byte; a value above Max reads as Default with a WRN
    // line naming the field.
    uint8_t Enum(uint8_t Max, uint8_t Default, const char* Field);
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
    // A map point of the section (the owner's coordinate form).
    TMapCoordF Coord();

private:
    template <typename T>
    T Value()
    {
        T v{};
        if (FReader.Left() < int64_t(sizeof(T))) {
            Skip(FReader.Left());
            return v;
        }
        FReader.Bytes(&v, sizeof(T));
        return FromLittleEndian(v);
    }
    template <typename T>
    static T FromLittleEndian(T v)
    {
        if constexpr (std::endian::native == std::endian::little || sizeof(T) == 1) {
            return v;
        } else {
            unsigned char b[sizeof(T)];
            std::memcpy(b, &v, sizeof(T));
            std::reverse(b, b + sizeof(T));
            std::memcpy(&v, b, sizeof(T));
            return v;
        }
    }
    [[noreturn]] void Fail() const;

    TStreamReader FReader;
    const TGrfObject& FOwner;
};

// The 9-byte size and the 21-byte own-attribute record as the sections hold
// them.
void WriteMapSize(TStreamWriter& W, const TMapSize& Size);
void WriteOwnAttribs(TStreamWriter& W, const TOwnAttribs& Attribs);

// ---- the elements of lines and areas -------------------------------------------------

// The stored list: a 16-bit element count, per element (after one skipped
// byte in the oldest form) a 16-bit point count and the points. Counts are
// checked against the bytes left.
TLines ReadElementList(TSectionReader& R, bool SkipBytePerElement);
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
