#pragma once
// The per-user configuration table "Config" of the configuration database:
// one record per user, keyed by the user's identifier, holding the user's
// configuration proper and desktop as two blobs, each the stream form of a
// map configuration storage. The record of user 0 is the default ("standard")
// configuration; no user has the identifier 0.
//
// Used on the thread whose service registry holds the database manager and
// the application-server client; like every table wrapper it belongs to the
// thread that opened it.
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaFile.h"

#include <memory>

class IMapCfgFile : public virtual IidaFile
{
public:
    // A null storage argument leaves that part alone.
    // Reads the user's record into the storages; false, storages untouched,
    // when the user has none. An empty blob clears its storage.
    virtual bool Read(uint32_t UserID, const IMapCfgStoragePtr& CfgData, const IMapCfgStoragePtr& DynData) = 0;
    // Writes the user's record; a part not given keeps what is stored.
    virtual bool Write(uint32_t UserID, const IMapCfgStoragePtr& CfgData, const IMapCfgStoragePtr& DynData) = 0;
    virtual bool Delete(uint32_t UserID) = 0;
    virtual bool Exists(uint32_t UserID) = 0;
};
using IMapCfgFilePtr = std::shared_ptr<IMapCfgFile>;

class TMapCfgFile : public TIdaFile, public virtual IMapCfgFile
{
public:
    using TIdaFile::TIdaFile;

    static const QString TableName;
    static constexpr TidaFileType TableType = ftConfig;
    static constexpr TVersion TableVersion{4, 3}; // 3.4 (Minor first)
    static constexpr int32_t TableRecordSize = 36;
    static const TidaFields& Fields();
    static const TidaIndices& Indices();

    // Opens the table of the configuration database that the application
    // server names, on the database manager's default session, creating or
    // restructuring it as needed. File is null when the registry lacks either
    // service (a log line says which) or when the table cannot be opened (a
    // message says why, only with ShowMsg). Without CanCreate a missing table
    // stays missing (File null): a reader that finds no settings has no
    // reason to write the table.
    static void Open(bool ShowMsg, IMapCfgFilePtr& File, bool CanCreate = true);

    bool Read(uint32_t UserID, const IMapCfgStoragePtr& CfgData, const IMapCfgStoragePtr& DynData) override;
    bool Write(uint32_t UserID, const IMapCfgStoragePtr& CfgData, const IMapCfgStoragePtr& DynData) override;
    bool Delete(uint32_t UserID) override;
    bool Exists(uint32_t UserID) override;

private:
    // The user's record is the current one of the open table.
    bool seekUser(uint32_t UserID);
};
