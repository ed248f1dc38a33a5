#pragma once
// Little-endian values over IStream: the one reader and writer of the
// program's stored binary forms (the database layer's definitions and stream
// packages, the application server's client records). Each caller gives the
// routine that raises its own error when the stream ends inside a value or
// refuses a write; that routine never returns.
#include "kernel/base/IStream.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class TStreamReader
{
public:
    using TFailure = void (*)();
    TStreamReader(IStream& Stream, TFailure ShortRead) : FStream(Stream), FShortRead(ShortRead) {}

    // Bytes from the current position to the end of the stream.
    int64_t Left() const;
    void Bytes(void* Dest, int64_t Count);
    // Count bytes; a count below 0 or beyond what is left fails before
    // anything is allocated, since counts come from stored data.
    QByteArray Bytes(int64_t Count);
    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    int32_t I32() { return int32_t(U32()); }
    int64_t I64();
    double F64();
    // A 32-bit byte count and the text in the system ANSI code page; every NUL
    // byte but the last becomes a carriage return, a last one is dropped.
    QString AnsiText();

private:
    [[noreturn]] void fail() const;
    IStream& FStream;
    TFailure FShortRead;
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
