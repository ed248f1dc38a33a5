#pragma once
// Little-endian, field-by-field reading and writing of the stored object
// forms over IStream.
//
// TObjReader reads straight from the stream; every field is zero-filled
// before it is read, so a short read leaves zeros (the stored forms rely on
// that). Left() tells how many bytes remain, so that counts and lengths taken
// from stored data can be checked before anything is allocated.
//
// TObjWriter collects the bytes in memory and hands them to the stream in one
// piece on Flush(): an object's Dyn data is a few dozen small fields, and one
// write per field would cost more than the fields themselves. Callers that
// let somebody else write to the same stream in between flush first.
#include "kernel/base/IStream.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class TObjReader
{
public:
    explicit TObjReader(IStream& Stream);

    IStream& Stream() { return FStream; }
    // Bytes from the current position to the end of the stream.
    int64_t Left() const;
    // Reads Count bytes; what a short read misses is zero. True when all came.
    bool Read(void* Buffer, int64_t Count);
    // Skips Count bytes (never past the end).
    void Skip(int64_t Count);

    uint8_t Byte();
    uint16_t Word();
    int32_t Int();
    uint32_t UInt();
    int64_t Int64();
    float Single();
    double Double();
    // Count UTF-16 code units; the caller has checked Count against Left().
    QString Utf16(int32_t Count);
    // Count bytes; the caller has checked Count against Left().
    QByteArray Bytes(int32_t Count);

private:
    IStream& FStream;
    int64_t FSize;
};

class TObjWriter
{
public:
    explicit TObjWriter(IStream& Stream) : FStream(Stream) { FBuffer.reserve(256); }

    IStream& Stream() { return FStream; }
    // Hands the collected bytes to the stream; nothing is written otherwise.
    void Flush();

    void Byte(uint8_t Value) { FBuffer.append(char(Value)); }
    void Word(uint16_t Value) { Raw(&Value, 2); }
    void Int(int32_t Value) { Raw(&Value, 4); }
    void UInt(uint32_t Value) { Raw(&Value, 4); }
    void Int64(int64_t Value) { Raw(&Value, 8); }
    void Single(float Value) { Raw(&Value, 4); }
    void Double(double Value) { Raw(&Value, 8); }
    void Bytes(const void* Data, int64_t Count) { FBuffer.append(static_cast<const char*>(Data), Count); }
    // The length in UTF-16 code units (32-bit), then the code units.
    void Utf16Text(const QString& Text);

private:
    // The host's bytes of a plain value, little endian.
    void Raw(const void* Value, int Size);

    IStream& FStream;
    QByteArray FBuffer;
};
