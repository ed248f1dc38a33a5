#pragma once
// The record operations that the import link table and a shapefile's
// attribute table share: records keyed by a graphic object's identity
// (Kind, Level, Specif, Number) under the index "Idt", written by replacing
// the record of the same key or adding one. Every operation runs inside the
// table's work bracket, which reopens a table closed for idleness.
//
// Main thread only.
#include "kernel/base/GrfIdt.h"
#include "kernel/ida/IdaFile.h"

class IIdtRecordFile : public virtual IidaFile
{
public:
    using IidaFile::RecordRead;
    using IidaFile::RecordWrite;

    // Whether a record with the key of aRec under the active index exists
    // (false without an active index); found, the table stands on it.
    virtual bool RecordExist(const void* aRec) = 0;
    // Whether the record of the identity exists, under "Idt" whatever index
    // was active; found, the table stands on it.
    virtual bool RecordExist(const TGrfIdt& aIdt) = 0;
    // The record the table stands on, blobs included.
    virtual bool RecordRead(void* aRec) = 0;
    // Replaces the record with the key of aRec, or adds aRec.
    virtual bool RecordWrite(const void* aRec) = 0;
    // Adds the Count records that lie side by side at aRecs, with one
    // statement for many of them: for records none of whose keys is there
    // yet. All or nothing.
    virtual bool RecordsAdd(const void* aRecs, int Count) = 0;
    // Deletes every record.
    virtual bool Clear() = 0;
};

class TIdtRecordFile : public TIdaFile, public virtual IIdtRecordFile
{
public:
    using TIdaFile::TIdaFile;

    bool RecordExist(const void* aRec) override;
    bool RecordExist(const TGrfIdt& aIdt) override;
    bool RecordRead(void* aRec) override;
    bool RecordWrite(const void* aRec) override;
    bool RecordsAdd(const void* aRecs, int Count) override;
    bool Clear() override;

    // The name of the identity index and its definition.
    static const QString IdtIndexName;

protected:
    // The description of an external table: its kind and version 1.0, and
    // the application and the server time when the application-server
    // client is registered.
    static TidaTableInfo ExternalTableInfo(const QString& Comment);
    // Whether Fields holds a field of that name, compared without regard to case.
    static bool HasField(const TidaFields& Fields, const QString& Name);
    static bool HasIndex(const TidaIndices& Indices, const QString& Name);
    // The session of that name of the registry's database manager; raises
    // EidaException when there is none.
    static IidaSessionPtr SessionOf(const QString& SessionName);
    // Opens T's table at once (raising when it cannot) and makes "Idt" the
    // active index when the table has it.
    template <class T>
    static std::shared_ptr<T> OpenTable(const IidaSessionPtr& Session, const QString& DatabaseName,
                                        const QString& TableName, const TidaFields& Fields,
                                        const TidaIndices& Indices, const TidaTableInfo& Info,
                                        TidaTableOpenOptions Options)
    {
        const auto file = CreateByNames<T>(Session, omOpen, DatabaseName, TableName, QString(), Fields, Indices,
                                           Info, Options);
        file->ActivateIdt();
        return file;
    }

private:
    void ActivateIdt();
};
