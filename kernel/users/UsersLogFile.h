#pragma once
// The users log (table "UsersLog" of the configuration database): one line
// per event with the server's time, the message, the logged-in user and
// this computer's IPv4 address and name, newest first. The program writes
// the change of a password; the other entries come from the server.
//
// Used on the main thread only, like every table file.
#include "kernel/base/UserRecords.h"
#include "kernel/base/services/Asc.h"
#include "kernel/ida/IdaFile.h"

#include <memory>

class ISysAdminMgr;

extern const QString cUsersLogTable; // "UsersLog"

const TidaFields& UsersLogFields();
const TidaIndices& UsersLogIndices();
// The column set of the users-log browser (configuration "UsersLog").
const TWizardFields& UsersLogWizards();
TidaTableOpenOptions UsersLogOpenOptions();
TidaTableInfo UsersLogTableInfo(uint32_t Owner, const QString& AppName);

// How a line of Prefix names a user: by his whole Name when the line holds
// it, else by his Login (a line of the log is never cut).
QString UsersLogSubject(const QString& Name, const QString& Login, const QString& Prefix);

class IUsersLogFile : public virtual IidaFile
{
public:
    // Adds an entry of Msg stamped now. False when the table refuses it: an
    // entry of the same server time exists already; the lost entry then
    // goes to the program's log as a warning, so that no event vanishes
    // unseen.
    virtual bool WriteLog(const QString& Msg) = 0;
};
using IUsersLogFilePtr = std::shared_ptr<IUsersLogFile>;

class TUsersLogFile : public TIdaFile, public virtual IUsersLogFile
{
public:
    using TIdaFile::TIdaFile;

    // Binds the table in the default session of the registry's database
    // manager, in the configuration database of its server client.
    static IUsersLogFilePtr Attach();
    // The same in Session, with the database, owner and application of
    // Asc; the entries take the user of SysAdmin (the registry's when it
    // is gone or none).
    static IUsersLogFilePtr Attach(const IidaSessionPtr& Session, const IAscPtr& Asc,
                                   const std::weak_ptr<ISysAdminMgr>& SysAdmin);
    // Opens it now; null on failure, with the open-table message when ShowMsg.
    static IUsersLogFilePtr Open(bool ShowMsg);

    bool WriteLog(const QString& Msg) override;

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

private:
    std::shared_ptr<ISysAdminMgr> SysAdmin() const;

    IAscPtr FAsc;
    std::weak_ptr<ISysAdminMgr> FSysAdmin;
};
