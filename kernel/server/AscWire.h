#pragma once
// The byte forms of the application-server requests and replies: little-endian
// numbers, versions as two bytes (Minor first), wide texts (32-bit count of
// UTF-16 code units, then the units) and byte texts (32-bit count of bytes,
// then the text in the system's ANSI code page). The client and the server
// inside the program write and read them with the same routines.
#include "kernel/base/ClientData.h"
#include "kernel/base/Records.h"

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

// Reads from the start of the bytes; a read past the end, or a count that the
// rest cannot hold, raises EInOutError.
class TAscReader
{
public:
    explicit TAscReader(const QByteArray& Data) : FData(Data) {}
    uint8_t Byte();
    uint16_t Word();
    uint32_t UInt32();
    int64_t Int64();
    double Double();
    TVersion Version() { return TVersion::FromWord(Word()); }
    QString Wide();
    // A zero byte before the last byte reads as a carriage return.
    QString Ansi();
    bool AtEnd() const { return FPos >= FData.size(); }

private:
    const char* Take(qsizetype Count);
    QByteArray FData;
    qsizetype FPos = 0;
};
