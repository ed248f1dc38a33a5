#pragma once
// The users' table of the configuration database: TUsersFile is the only way
// the program reads and writes the accounts. It reads and writes them by
// identifier and by login name, lists them, gives the display values of the
// users' browser (calculated and shown columns), counts the individual
// rights of each user once, and brings older tables up to date.
//
// The stored password form and the password history stay with the server's
// side: no read of this table file hands them out (records, the data
// source's values, its XML and record streams all give them empty), a
// RecordWrite keeps what is stored, and a new form is stored only by
// PasswordReset, which hashes the empty password and demands a new one at
// the next login. The server checks every password (platform/appserver).
//
// Used on the main thread only, like every table file.
#include "kernel/base/UserRecords.h"
#include "kernel/ida/IdaFile.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <array>
#include <functional>
#include <utility>

// The display names of the map platforms, in the platforms' order
// ("mapa", "i-mapa", ...).
extern const std::array<QString, AppPlatformCount> AppPlatformCaptions;

// The stored form of a password: a salted slow hash (PasswordHash.h), a new
// one at each call. The identifier no longer takes part: the salt makes the
// forms of equal passwords differ.
QString PasswordHash(uint32_t UserID, const QString& Password);
// The identifier of a new account: the ELF hash of the windows-1250 bytes of
// the decimal owner number, the upper-cased application name and the
// upper-cased login name; below 2^28.
uint32_t MakeUserID(uint32_t AppOwner, const QString& AppName, const QString& LoginName);

// The table's columns with the calculated ones, the browser's column set.
const TidaFields& UsersFileFields();
const TWizardFields& UsersWizards();
TidaTableOpenOptions UsersOpenOptions();

// Asks how the single name of an older table was written: true for "first
// name, last name". The users' dialogs install the question
// (InstallRestructure2_7Dialog); without it the first way is taken.
extern std::function<bool()> UsersNameOrderQuestion;

// The accounts of a database server that keeps one of its own for every
// user (a login with its password) beside the users' table: the users'
// table changes row and account together through it. Error: the server's
// text of a refusal.
class IUserAccounts
{
public:
    virtual ~IUserAccounts() = default;
    // A new account of the identifier and login name, with its row, and
    // without a password (it logs in nowhere until one of the two below).
    virtual bool Add(uint32_t UserID, const QString& LoginName, QString& Error) = 0;
    virtual bool Rename(const QString& LoginName, const QString& NewName, QString& Error) = 0;
    // The account, its row and its memberships.
    virtual bool Remove(const QString& LoginName, QString& Error) = 0;
    // The password deleted: the next login sets a new one in its request.
    virtual bool DeletePassword(const QString& LoginName, QString& Error) = 0;
    // No password and none to come: the operating-system login's accounts.
    virtual bool RemovePassword(const QString& LoginName, QString& Error) = 0;
};
using IUserAccountsPtr = std::shared_ptr<IUserAccounts>;
// A server of such accounts registers here under the address its clients
// connect to; the maker answers the accounts as the client Cid's user
// sees them, null for a client it does not know.
using TUserAccountsMaker = std::function<IUserAccountsPtr(int32_t Cid)>;
void RegisterUserAccounts(const QString& ServerAddress, TUserAccountsMaker Maker);
// Null for a server without accounts of its own (the server inside the
// program keeps everything in the users' table).
IUserAccountsPtr UserAccountsOf(const QString& ServerAddress, int32_t Cid);

class IUsersFile : public virtual IidaFile
{
public:
    using IidaFile::RecordDelete;
    using IidaFile::RecordExists;
    using IidaFile::RecordRead;
    using IidaFile::RecordWrite;

    // The record by identifier / by login name (without regard to case).
    virtual bool RecordRead(uint32_t UserID, TUserRec& Rec) = 0;
    virtual bool RecordRead(const QString& LoginName, TUserRec& Rec) = 0;
    // Modifies the record of Rec's identifier, or adds Rec; the password
    // form and history stay as stored (a new record has none). False, with
    // the table's last error, when the table refuses the record.
    virtual bool RecordWrite(const TUserRec& Rec) = 0;
    // False when the user is absent.
    virtual bool RecordDelete(uint32_t UserID) = 0;
    virtual bool RecordExists(uint32_t UserID) = 0;
    virtual bool RecordExists(const QString& LoginName) = 0;
    // The user with exactly that four-part name (without regard to case).
    virtual bool NameExists(const TUserName& aName, uint32_t& aUserID) = 0;
    // Every user in identifier order; true with nothing for an empty table.
    virtual bool RecordsRead(TUserRecArray& Recs) = 0;
    // The accessors give 0, empty or -1 (personal number) for an unknown user.
    virtual uint32_t GetUserID(const QString& LoginName) = 0;
    virtual QString GetLoginName(uint32_t UserID) = 0;
    virtual QString GetUserFullName(uint32_t UserID) = 0;
    virtual TUserName GetName(uint32_t UserID) = 0;
    virtual int32_t GetPersonalNumber(uint32_t UserID) = 0;
    virtual QString GetDescription(uint32_t UserID) = 0;
    virtual TUserDepartmentRec GetDepartment(uint32_t UserID) = 0;
    virtual TUserContactRec GetContact(uint32_t UserID) = 0;
    virtual TPropertiesRec GetProperties(uint32_t UserID) = 0;
    // The identifiers of all users in identifier order.
    virtual bool GetUsers(QList<uint32_t>& UserIDArray) = 0;
    virtual QList<uint32_t> GetUsers() = 0;
    // "Full name=identifier" of every user in last-name order; false without
    // a list or a table.
    virtual bool GetUsersList(QStringList* List) = 0;
    // 0 when the table cannot be opened, -1 when it cannot count.
    virtual int GetUsersCount() = 0;
    // The first user of that personal number; 0 when none.
    virtual uint32_t FindByPersonalNumber(int32_t PersonalNumber) = 0;
    // Reads the cached individual-rights count of that user (0: of every
    // cached user) anew.
    virtual void UpdateIndividualRights(uint32_t aUserID) = 0;

    // Stores the form of the empty password and demands a new password at
    // the next login: what a new, an imported and a reset account get.
    virtual bool PasswordReset(uint32_t UserID) = 0;
    // Stores no password form at all and demands no change: the account
    // cannot log in by password (no form matches, an empty password is no
    // change either). What accounts of the operating-system login get.
    virtual bool PasswordRemove(uint32_t UserID) = 0;
    // Whether the user has earlier passwords stored; the history itself
    // never leaves the table.
    virtual bool PasswordHistoryExists(uint32_t UserID) = 0;
    virtual bool PasswordHistoryClear(uint32_t UserID) = 0;
};
using IUsersFilePtr = std::shared_ptr<IUsersFile>;

class TUsersFile : public TIdaFile, public virtual IUsersFile
{
public:
    using TIdaFile::TIdaFile;
    using IUsersFile::RecordDelete;
    using IUsersFile::RecordExists;
    using IUsersFile::RecordRead;
    using IUsersFile::RecordWrite;

    // Binds the table of the configuration database of the registry's
    // server client without opening it; null without the database manager.
    static IUsersFilePtr Attatch();
    // The same over a session and database of the caller's, for the owner
    // and application whose table it is.
    static IUsersFilePtr Attach(const IidaSessionPtr& Session, const QString& Database, uint32_t Owner,
                                const QString& AppName);
    // Opens it now in the default session; null on failure, with the
    // open-table message when ShowMsg.
    static IUsersFilePtr Open(bool ShowMsg);
    // The same structure under another name and options (the selection
    // tables of the browsers); Error idaNotImplemented without the registry.
    static IUsersFilePtr Open(const QString& aTableName, TidaTableOpenOptions aOpenOptions, TIdaError& aError);

    bool RecordRead(uint32_t UserID, TUserRec& Rec) override;
    bool RecordRead(const QString& LoginName, TUserRec& Rec) override;
    bool RecordWrite(const TUserRec& Rec) override;
    // A record in the table's memory goes through the typed write.
    bool RecordWrite(const void* Rec) override;
    bool RecordDelete(uint32_t UserID) override;
    bool RecordExists(uint32_t UserID) override;
    bool RecordExists(const QString& LoginName) override;
    bool NameExists(const TUserName& aName, uint32_t& aUserID) override;
    bool RecordsRead(TUserRecArray& Recs) override;
    uint32_t GetUserID(const QString& LoginName) override;
    QString GetLoginName(uint32_t UserID) override;
    QString GetUserFullName(uint32_t UserID) override;
    TUserName GetName(uint32_t UserID) override;
    int32_t GetPersonalNumber(uint32_t UserID) override;
    QString GetDescription(uint32_t UserID) override;
    TUserDepartmentRec GetDepartment(uint32_t UserID) override;
    TUserContactRec GetContact(uint32_t UserID) override;
    TPropertiesRec GetProperties(uint32_t UserID) override;
    bool GetUsers(QList<uint32_t>& UserIDArray) override;
    QList<uint32_t> GetUsers() override;
    bool GetUsersList(QStringList* List) override;
    int GetUsersCount() override;
    uint32_t FindByPersonalNumber(int32_t PersonalNumber) override;
    void UpdateIndividualRights(uint32_t aUserID) override;
    bool PasswordReset(uint32_t UserID) override;
    bool PasswordRemove(uint32_t UserID) override;
    bool PasswordHistoryExists(uint32_t UserID) override;
    bool PasswordHistoryClear(uint32_t UserID) override;
    // The server's refusal of the last account change, else the table's.
    QString GetLastErrorStr() const override;

protected:
    void AfterOpen() override;
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;
    bool BeforeRestructure(const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                           const QString& Password, TVersion OldVersion) override;
    void TableRestructured(IidaTablePtr& Table) override;

private:
    // The scope of a look-up: the table is shared with the list that shows
    // it, so the index the look-up takes is put back (and its range
    // cleared) at the end, and the list goes on in the order its header
    // shows.
    struct TPutIndexBack
    {
        TUsersFile* File;
        QString Index;
        bool ClearRange;
        void operator()() const;
    };
    [[nodiscard]] TWorkScope<TPutIndexBack> WorkKeepingIndex(bool ClearRange = false);
    // The table's memory of a record and back; neither touches the password
    // form nor the history.
    void RecToRecord(const TUserRec& Rec, void* Record) const;
    void RecordToRec(const void* Record, TUserRec& Rec) const;
    // Reads the record of Key on Index into Rec; false when there is none.
    bool ReadBy(const QString& Index, const QVariant& Key, TUserRec& Rec);
    // Pick of the user's record; Absent for an unknown user.
    template <class T, class TPick>
    T ReadPart(uint32_t UserID, TPick Pick, T Absent);
    // Reads the user's stored record into Rec on index UserID, inside the
    // caller's work; false when the user is absent.
    bool FindStored(uint32_t UserID, void* Rec, bool WithBlobs);
    // Reads every user of the identifier range; false on a failed read.
    bool ReadAll(TUserRecArray& Recs);
    // Finds the user and lets Change alter the found record, then modifies it.
    bool ModifyStored(uint32_t UserID, const std::function<void(void* Record)>& Change);
    uint32_t IndividualRightsCount(uint32_t UserID);
    static uint32_t ReadIndividualRights(uint32_t UserID);

    // The accounts of the registry's server client, when its server keeps
    // them; FAccountsError: the refusal of the last change.
    IUserAccountsPtr Accounts();
    // The login of the stored record; empty for an unknown user.
    QString StoredLogin(uint32_t UserID);

    QString FAccountsError;
    // New accounts whose password state the server set with them (true: no
    // password, the operating-system login's; false: deleted): the same
    // password step next is done already.
    QHash<uint32_t, bool> FPasswordStateSet;
    // Whether the account's password step of that kind was done with it
    // (and forgets it either way).
    bool PasswordStateDone(uint32_t UserID, bool System);
    TIndividualRightsArray FIndividualRights;
    // The identifiers and whole names that an older table's names were cut
    // from, kept between the two upgrade hooks.
    QList<std::pair<uint32_t, QString>> FQuery2_7;
};
