#pragma once
// Binary helpers of the database layer over IStream: little-endian values,
// whole contents, and the stored forms of named table streams and of field,
// index and table-information definitions.
#include "kernel/ida/IdaTypes.h"

#include <QByteArray>
#include <QString>

// The whole content of a stream from its start; the position is kept.
QByteArray IdaStreamContent(const IStreamPtr& S);
// The size of a stream (0 for none); the position is kept.
int64_t IdaStreamSize(const IStreamPtr& S);

// Little-endian writing and reading; a short read raises EidaException
// idaTblCannotReadBlob.
class TIdaStreamWriter
{
public:
    explicit TIdaStreamWriter(IStream& S) : FStream(S) {}
    void Bytes(const void* Data, int64_t Count);
    void Bytes(const QByteArray& Data) { Bytes(Data.constData(), Data.size()); }
    void U8(uint8_t V) { Bytes(&V, 1); }
    void U16(uint16_t V);
    void U32(uint32_t V);
    void I64(int64_t V);
    void F64(double V);
    // A 32-bit byte count and the text in the system ANSI code page.
    void AnsiText(const QString& S);

private:
    IStream& FStream;
};

class TIdaStreamReader
{
public:
    explicit TIdaStreamReader(IStream& S) : FStream(S) {}
    QByteArray Bytes(int64_t Count);
    void Bytes(void* Dest, int64_t Count);
    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    int64_t I64();
    double F64();
    // A 32-bit byte count and ANSI bytes; NUL bytes but the last become CR.
    QString AnsiText();

private:
    IStream& FStream;
};

// The named-streams package: 16-bit count, then per stream its name as an
// ANSI text, a 64-bit size and the content.
void WriteIdaStreams(IStream& Dest, const TIdaStreams& Streams);
TIdaStreams ReadIdaStreams(const IStreamPtr& Src);

// Stored forms of definitions (texts as ANSI texts).
void WriteIdaFields(IStream& Dest, const TidaFields& Fields);
TidaFields ReadIdaFields(const IStreamPtr& Src);
void WriteIdaIndices(IStream& Dest, const TidaIndices& Indices);
TidaIndices ReadIdaIndices(const IStreamPtr& Src);
void WriteIdaTableInfo(IStream& Dest, const TidaTableInfo& Info);
TidaTableInfo ReadIdaTableInfo(const IStreamPtr& Src);
