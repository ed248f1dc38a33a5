#pragma once
// Looking up the record of a key for its blob alone, such as a map tile's
// block: a source that can hand the blob's bytes on spares the record made
// of the whole row, the blob's stream and its release, look-up by look-up.
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaStreams.h"

#include <QByteArray>
#include <QScopeGuard>

// A source that hands on the blob of the record of a key.
class IidaKeyBlobSource
{
public:
    virtual ~IidaKeyBlobSource() = default;
    // As RecordFind with blobs of the first FieldCount key fields of Rec,
    // giving in Blob the bytes of blob field Field (as FieldIndex numbers it)
    // instead of filling Rec; empty when the record has none. The cursor
    // stands on the record found.
    virtual bool RecordFindBlob(const void* Rec, int FieldCount, int Field, QByteArray& Blob) = 0;
};

// Through Source's own means, or through RecordFind into Rec from a source
// that has none, whose fields are let go again after; both give the same
// bytes.
inline bool IdaRecordFindBlob(IidaDataSource& Source, void* Rec, int FieldCount, int Field, QByteArray& Blob)
{
    Blob.clear();
    if (auto* s = dynamic_cast<IidaKeyBlobSource*>(&Source))
        return s->RecordFindBlob(Rec, FieldCount, Field, Blob);
    if (!Source.RecordFind(Rec, true, FieldCount))
        return false;
    const auto release = qScopeGuard([&] { Source.RecordNullDynFields(Rec); });
    Blob = IdaStreamContent(Source.GetValue(Rec, Field).value<IStreamPtr>());
    return true;
}
