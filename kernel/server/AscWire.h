#pragma once
// The byte forms of the application-server requests and replies: little-endian
// numbers, versions as two bytes (Minor first), wide texts (32-bit count of
// UTF-16 code units, then the units) and byte texts (32-bit count of bytes,
// then the text in the system's ANSI code page). The client and the server
// inside the program write and read them with the same routines.
#include "kernel/base/ClientData.h"
#include "kernel/base/IStream.h"
#include "kernel/base/Records.h"
#include "kernel/base/StreamValues.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class TAscWriter
{
public:
    TAscWriter& Byte(uint8_t Value);
    TAscWriter& Word(uint16_t Value);
    TAscWriter& UInt32(uint32_t Value);
    TAscWriter& Int64(int64_t Value);
    TAscWriter& Double(double Value);
    TAscWriter& Version(TVersion Value) { return Word(Value.ToWord()); }
    TAscWriter& Wide(const QString& Text);
    TAscWriter& Ansi(const QString& Text);
    // One client record of the client table (request 4117).
    TAscWriter& Client(const TClientData& Data);
    const QByteArray& Data() const { return FData; }

private:
    QByteArray FData;
};

// The one stream reader over the bytes of a message, from their start; a
// read past the end, or a count that the rest cannot hold, raises
// EInOutError.
class TAscReader
{
public:
    explicit TAscReader(const QByteArray& Data);
    // The reader reads the reader's own stream.
    TAscReader(const TAscReader&) = delete;
    TAscReader& operator=(const TAscReader&) = delete;
    uint8_t Byte() { return FReader.U8(); }
    uint16_t Word() { return FReader.U16(); }
    uint32_t UInt32() { return FReader.U32(); }
    int64_t Int64() { return FReader.I64(); }
    double Double() { return FReader.F64(); }
    TVersion Version() { return TVersion::FromWord(Word()); }
    QString Wide() { return FReader.Utf16Text(); }
    // A zero byte before the last byte reads as a carriage return.
    QString Ansi() { return FReader.Ansi(int64_t(FReader.U32())); }
    bool AtEnd() const { return FReader.Left() == 0; }
    int64_t Left() const { return FReader.Left(); }
    // A 32-bit count of records of at least MinSize bytes each; a count that
    // the rest cannot hold raises before anything is allocated for it.
    uint32_t Count(int64_t MinSize);
    // Count bytes; a count beyond the rest raises before allocating.
    QByteArray Bytes(int64_t Count) { return FReader.Bytes(Count); }
    // The stream at the reader's position, for the readers of whole records.
    IStream& Stream() { return FData; }

private:
    TMemoryIStream FData;
    TStreamReader FReader;
};
