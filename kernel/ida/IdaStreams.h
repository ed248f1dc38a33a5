#pragma once
// Binary helpers of the database layer over IStream: whole contents, and the stored forms of named table streams and of field,
// index and table-information definitions.
#include "kernel/base/StreamValues.h"
#include "kernel/ida/IdaTypes.h"

#include <QByteArray>
#include <QString>

// The whole content of a stream from its start; the position is kept.
QByteArray IdaStreamContent(const IStreamPtr& S);
// The stored forms' reader and writer, failing with EidaException
// idaTblCannotReadBlob or idaTblCannotWriteBlob.
TStreamReader IdaStreamReader(IStream& S);
TStreamWriter IdaStreamWriter(IStream& S);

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
