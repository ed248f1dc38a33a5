#pragma once
// The shared user information (table "UsersInfo"): one record per known
// user, group, server, owner and operator, so that identifiers stored
// anywhere can be shown by name even when they come from another
// installation or owner. Several applications share the table, in the
// database that the server client names for the module amCommonUserInfo.
//
// Every write and delete that succeeds is told to the application server
// when there is a server client; a refusal is shown ("<b>Synchronizace</b>
// <br>" and the server's text) and the local change stays.
//
// Used on the main thread only, like every table file.
#include "kernel/base/UserRecords.h"
#include "kernel/base/services/Asc.h"
#include "kernel/ida/IdaFile.h"

extern const QString cUsersInfoTable; // "UsersInfo"

const TidaFields& UsersInfoFields();
const TidaIndices& UsersInfoIndices();
// The column set of the user-information browser (configuration "UsersInfo").
const TWizardFields& UsersInfoWizards();
TidaTableOpenOptions UsersInfoOpenOptions();
TidaTableInfo UsersInfoTableInfo(uint32_t Owner, const QString& AppName);

class IUsersInfoFile : public virtual IidaFile
{
public:
    using IidaFile::RecordDelete;
    using IidaFile::RecordExists;
    using IidaFile::RecordRead;
    using IidaFile::RecordWrite;

    // By the primary index (kind, identifier).
    virtual bool RecordRead(TUserInfoKind Kind, uint32_t ID, TUserInfoRec& Rec) = 0;
    // Modifies the record of Rec's kind and identifier, or adds Rec; then
    // tells the server. False when the table refuses it.
    virtual bool RecordWrite(const TUserInfoRec& Rec) = 0;
    // False when absent; then tells the server.
    virtual bool RecordDelete(TUserInfoKind Kind, uint32_t ID) = 0;
    virtual bool RecordExists(TUserInfoKind Kind, uint32_t ID) = 0;
    // Every record in the primary order; true with nothing for an empty table.
    virtual bool RecordsRead(TUserInfoRecArray& Recs) = 0;
};
using IUsersInfoFilePtr = std::shared_ptr<IUsersInfoFile>;

class TUsersInfoFile : public TIdaFile, public virtual IUsersInfoFile
{
public:
    using TIdaFile::TIdaFile;
    using IUsersInfoFile::RecordDelete;
    using IUsersInfoFile::RecordExists;
    using IUsersInfoFile::RecordRead;
    using IUsersInfoFile::RecordWrite;

    // Binds the table in the session "applic" of the registry's database
    // manager, in the database of the registry's server client; null
    // without either.
    static IUsersInfoFilePtr Attach();
    // How many writes and deletions of user information this program has
    // made: a name remembered before the count moved may be stale.
    static uint64_t ChangesMade();
    // The same in Session and Database, with the owner and application of
    // Asc, which is also told of the changes (none: nobody is told).
    static IUsersInfoFilePtr Attach(const IidaSessionPtr& Session, const QString& Database, const IAscPtr& Asc);
    // Opens it now in the session "applic"; null on failure, with the
    // open-table message when ShowMsg.
    static IUsersInfoFilePtr Open(bool ShowMsg);
    // The same structure in another session, database and table (the
    // browsers' selection tables); Error idaNotImplemented without the
    // registry's database manager.
    static IUsersInfoFilePtr Open(const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                                  TidaTableOpenOptions aOpenOptions, TIdaError& aError);

    bool RecordRead(TUserInfoKind Kind, uint32_t ID, TUserInfoRec& Rec) override;
    bool RecordWrite(const TUserInfoRec& Rec) override;
    // A record in the table's memory goes through the typed write.
    bool RecordWrite(const void* Rec) override;
    bool RecordDelete(TUserInfoKind Kind, uint32_t ID) override;
    bool RecordExists(TUserInfoKind Kind, uint32_t ID) override;
    bool RecordsRead(TUserInfoRecArray& Recs) override;

    // The server client told of changes (none: nobody is told).
    void SetAsc(const IAscPtr& Asc) { FAsc = Asc; }

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

private:
    void RecToRecord(const TUserInfoRec& Rec, void* Record) const;
    void RecordToRec(const void* Record, TUserInfoRec& Rec) const;
    bool FindStored(TUserInfoKind Kind, uint32_t ID, void* Rec);
    void Synchronize(TSyncTableAction Action, TUserInfoKind Kind, uint32_t ID);

    IAscPtr FAsc;
};
