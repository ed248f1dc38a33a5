#pragma once
// Looking up the record of a key for its blob alone, such as a map tile's
// block: a source that can hand the blob's bytes on spares the record made
// of the whole row, the blob's stream and its release, look-up by look-up.
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaStreams.h"

#include <QByteArray>
#include <QScopeGuard>
#include <memory>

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

// The look-ups of one blob field in a run of them, such as the tiles of a
// map window: how the table looks a blob up is found once per table rather
// than once per key (a cross cast costs about as much as the rest of a
// look-up in memory). Holds no table open: a table closed and opened again
// is another one.
class TidaKeyBlobLookup
{
public:
    explicit TidaKeyBlobLookup(QString Field) : FFieldName(std::move(Field)) {}

    // As IdaRecordFindBlob on Table for the blob field named at the start.
    bool Find(const IidaDataSourcePtr& Table, void* Rec, int FieldCount, QByteArray& Blob)
    {
        if (FTable.owner_before(Table) || Table.owner_before(FTable) || FTable.expired()) {
            FTable = Table;
            FOwn = dynamic_cast<IidaKeyBlobSource*>(Table.get());
            FField = Table->FieldIndex(FFieldName);
        }
        if (!FOwn)
            return IdaRecordFindBlob(*Table, Rec, FieldCount, FField, Blob);
        Blob.clear();
        return FOwn->RecordFindBlob(Rec, FieldCount, FField, Blob);
    }

private:
    QString FFieldName;
    std::weak_ptr<IidaDataSource> FTable;
    IidaKeyBlobSource* FOwn = nullptr;
    int FField = -1;
};
