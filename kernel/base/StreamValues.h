#pragma once
// Little-endian values over IStream: the one reader and writer of the
// program's stored binary forms (the database layer's definitions and stream
// packages, the map objects' sections and point definitions, the graphic
// files' system information, the application server's messages). Each
// caller chooses what a read does where the stream ends inside a value, and
// gives the routine that raises its own error; that routine never returns.
// A count taken from stored data (of bytes or characters) is checked against
// what the stream holds before anything is allocated, whatever the choice.
#include "kernel/base/IStream.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <cstdint>

// What a read does where the stream ends inside a value.
enum class TEndOfData
{
    // The failure routine raises: forms that are always stored whole.
    Raise,
    // The value reads as zero and the stream is left at its end: sections
    // that newer versions lengthen, read from data written before.
    Zero,
    // The bytes the stream holds are kept and the missing ones are zero:
    // records whose fields an older writer stopped short of.
    ZeroFill,
};

class TStreamReader
{
public:
    using TFailure = void (*)();
    TStreamReader(IStream& Stream, TFailure ShortRead, TEndOfData EndOfData = TEndOfData::Raise)
        : FStream(Stream), FMemory(Stream.AsMemory()), FShortRead(ShortRead), FEndOfData(EndOfData)
    {
    }

    TEndOfData EndOfData() const { return FEndOfData; }
    // Bytes from the current position to the end of the stream.
    int64_t Left() const;
    // Count bytes into Dest; where the stream holds fewer, as chosen (false
    // then). A count below 0 fails.
    bool Bytes(void* Dest, int64_t Count);
    // Count bytes; a count below 0 or beyond what is left fails before
    // anything is allocated, since counts come from stored data.
    QByteArray Bytes(int64_t Count);
    // Passes over Count bytes, or what is left when that is less.
    void Skip(int64_t Count);
    uint8_t U8() { return Value<uint8_t>(); }
    uint16_t U16() { return Value<uint16_t>(); }
    uint32_t U32() { return Value<uint32_t>(); }
    int32_t I32() { return int32_t(U32()); }
    int64_t I64() { return Value<int64_t>(); }
    float F32() { return Value<float>(); }
    double F64() { return Value<double>(); }
    // The next Count bytes in place, passed over, when the stream is in
    // memory and holds them all; else null, nothing read (Bytes then reads
    // them as chosen).
    const char* Take(int64_t Count) { return FMemory ? FMemory->Take(Count) : nullptr; }

    // ---- texts ----
    // Count bytes in the system ANSI code page; every NUL byte but the last
    // becomes a carriage return.
    QString Ansi(int64_t Count);
    // The same after a one-byte or a 32-bit byte count.
    QString AnsiText8() { return Ansi(U8()); }
    QString AnsiText32() { return Ansi(I32()); }
    // A 32-bit byte count and the text in the system ANSI code page; every NUL
    // byte but the last becomes a carriage return, a last one is dropped.
    QString AnsiText();
    // Count UTF-16 code units, little endian.
    QString Utf16(int64_t Count);
    // The same after a 32-bit count of code units.
    QString Utf16Text() { return Utf16(I32()); }

private:
    // One little-endian value; where the stream ends inside it, as the
    // choice says. A stream in memory that holds it gives it in place.
    template <typename T>
    T Value()
    {
        if (FMemory)
            if (const char* p = FMemory->Take(sizeof(T)))
                return qFromLittleEndian<T>(p);
        uchar b[sizeof(T)];
        Bytes(b, sizeof(T));
        return qFromLittleEndian<T>(b);
    }
    [[noreturn]] void fail() const;
    IStream& FStream;
    // The same stream when it is in memory: read without a virtual call.
    TMemoryIStream* FMemory;
    TFailure FShortRead;
    TEndOfData FEndOfData;
};

class TStreamWriter
{
public:
    using TFailure = void (*)();
    TStreamWriter(IStream& Stream, TFailure ShortWrite) : FStream(Stream), FShortWrite(ShortWrite) {}

    void Bytes(const void* Data, int64_t Count);
    void Bytes(const QByteArray& Data) { Bytes(Data.constData(), Data.size()); }
    void U8(uint8_t V) { Bytes(&V, 1); }
    void U16(uint16_t V);
    void U32(uint32_t V);
    void I32(int32_t V) { U32(uint32_t(V)); }
    void I64(int64_t V);
    void F64(double V);
    // A 32-bit byte count and the text in the system ANSI code page.
    void AnsiText(const QString& S);

private:
    IStream& FStream;
    TFailure FShortWrite;
};
