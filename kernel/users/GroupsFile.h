#pragma once
// The groups table and the membership table of the configuration database:
// one record per group, one per pair of user and group. TGroupsFile and
// TMembershipFile are the only way the program reads and writes them; the
// system administration attaches both at login and the rights manager reads
// a user's groups through the membership file.
//
// Group names are unique without regard to case (the unique index "Name").
// Neither file checks that an identifier exists in the other tables: the
// membership table holds whatever pairs it is given.
//
// Every operation answers by its result and shows nothing. A replacement of
// memberships (WriteGroups, WriteUsers) runs in one transaction of the
// configuration database: when any of its writes fails, the old memberships
// stay. Used on the main thread only, like every table file.
#include "kernel/base/DynArrays.h"
#include "kernel/base/UserRecords.h"
#include "kernel/ida/IdaFile.h"

#include <QList>
#include <QStringList>

struct TGroupRec
{
    uint32_t GroupID = 0;
    QString Name;
    QString Description;
    THistoryRec History;
    bool operator==(const TGroupRec&) const = default;
};
using TGroupRecArray = QList<TGroupRec>;

struct TMembershipRec
{
    uint32_t UserID = 0;
    uint32_t GroupID = 0;
};
using TMembershipArray = QList<TMembershipRec>;

TidaTableOpenOptions GroupsOpenOptions();

class IGroupsFile : public virtual IidaFile
{
public:
    using IidaFile::RecordDelete;
    using IidaFile::RecordExists;
    using IidaFile::RecordRead;
    using IidaFile::RecordWrite;

    // The record by identifier / by name (without regard to case).
    virtual bool RecordRead(uint32_t GroupID, TGroupRec& GroupRec) = 0;
    virtual bool RecordRead(const QString& Name, TGroupRec& Rec) = 0;
    // Modifies the record of Rec's identifier, or adds Rec; false when the
    // table refuses it (a name that another group has in any case).
    virtual bool RecordWrite(const TGroupRec& Rec) = 0;
    virtual bool RecordDelete(uint32_t GroupID) = 0;
    virtual bool RecordExists(uint32_t GroupID) = 0;
    virtual bool RecordExists(const QString& Name) = 0;
    // Every group in identifier order; true with nothing for an empty table.
    virtual bool RecordsRead(TGroupRecArray& Recs) = 0;
    // 0, or empty, when there is no such group.
    virtual uint32_t GetGroupID(const QString& Name) = 0;
    virtual QString GetName(uint32_t GroupID) = 0;
    virtual QString GetDescription(uint32_t GroupID) = 0;
    // The identifiers of all groups in identifier order.
    virtual bool GetGroups(TCardinalDynArray& GroupIDArray) = 0;
    // "name=identifier" of every group in name order; false without a list.
    virtual bool GetGroupsList(QStringList* List) = 0;
};
using IGroupsFilePtr = std::shared_ptr<IGroupsFile>;

class IMembershipFile : public virtual IidaFile
{
public:
    // False when the pair exists already or the table is not available.
    virtual bool AddMember(uint32_t UserID, uint32_t GroupID) = 0;
    // False when the pair does not exist.
    virtual bool RemoveMember(uint32_t UserID, uint32_t GroupID) = 0;
    // The user belongs to at least one group / the pair exists.
    virtual bool IsMember(uint32_t UserID) = 0;
    virtual bool IsMember(uint32_t UserID, uint32_t GroupID) = 0;
    virtual bool HasMembers(uint32_t GroupID) = 0;
    // The user's groups in ascending order; true and empty without any.
    virtual bool ReadGroups(uint32_t UserID, TCardinalDynArray& GroupIDArray) = 0;
    // Replaces all memberships of the user; on failure the old ones stay.
    virtual bool WriteGroups(uint32_t UserID, const TCardinalDynArray& GroupIDArray) = 0;
    virtual bool RemoveGroups(uint32_t UserID) = 0;
    // The group's members in ascending order.
    virtual bool ReadUsers(uint32_t GroupID, TCardinalDynArray& UserIDArray) = 0;
    // Replaces all members of the group; on failure the old ones stay.
    virtual bool WriteUsers(uint32_t GroupID, const TCardinalDynArray& UserIDArray) = 0;
    virtual bool RemoveUsers(uint32_t GroupID) = 0;
};
using IMembershipFilePtr = std::shared_ptr<IMembershipFile>;

class TGroupsFile : public TIdaFile, public virtual IGroupsFile
{
public:
    using TIdaFile::TIdaFile;
    using IGroupsFile::RecordDelete;
    using IGroupsFile::RecordExists;
    using IGroupsFile::RecordRead;
    using IGroupsFile::RecordWrite;

    // Binds the table of the configuration database of the registry's
    // server client in the session "applic" without opening it: the first
    // operation opens it and 10 s without work close it. Null without the
    // database manager.
    static IGroupsFilePtr Attach();
    // The same over a session and database of the caller's, for the owner
    // and application whose table it is.
    static IGroupsFilePtr Attach(const IidaSessionPtr& Session, const QString& Database, uint32_t Owner,
                                 const QString& AppName);
    // Opens it now; null on failure, with the open-table message when ShowMsg.
    static IGroupsFilePtr Open(bool ShowMsg);

    bool RecordRead(uint32_t GroupID, TGroupRec& GroupRec) override;
    bool RecordRead(const QString& Name, TGroupRec& Rec) override;
    bool RecordWrite(const TGroupRec& Rec) override;
    bool RecordDelete(uint32_t GroupID) override;
    bool RecordExists(uint32_t GroupID) override;
    bool RecordExists(const QString& Name) override;
    bool RecordsRead(TGroupRecArray& Recs) override;
    uint32_t GetGroupID(const QString& Name) override;
    QString GetName(uint32_t GroupID) override;
    QString GetDescription(uint32_t GroupID) override;
    bool GetGroups(TCardinalDynArray& GroupIDArray) override;
    bool GetGroupsList(QStringList* List) override;

protected:
    // The creator and the last updater are shown by their login names.
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

private:
    void RecToRecord(const TGroupRec& Rec, void* Record) const;
    TGroupRec RecordToRec(const void* Record) const;
    bool ReadBy(const QString& Index, const QVariant& Key, TGroupRec& Rec);
    bool SeekBy(const QString& Index, const QVariant& Key);
    // Every record of the identifier range, handed to Each; false when the
    // range cannot be set or read.
    bool ReadAll(const std::function<void(const TGroupRec& Rec)>& Each);
};

class TMembershipFile : public TIdaFile, public virtual IMembershipFile
{
public:
    using TIdaFile::TIdaFile;

    static IMembershipFilePtr Attach();
    static IMembershipFilePtr Attach(const IidaSessionPtr& Session, const QString& Database, uint32_t Owner,
                                     const QString& AppName);
    static IMembershipFilePtr Open(bool ShowMsg);

    bool AddMember(uint32_t UserID, uint32_t GroupID) override;
    bool RemoveMember(uint32_t UserID, uint32_t GroupID) override;
    bool IsMember(uint32_t UserID) override;
    bool IsMember(uint32_t UserID, uint32_t GroupID) override;
    bool HasMembers(uint32_t GroupID) override;
    bool ReadGroups(uint32_t UserID, TCardinalDynArray& GroupIDArray) override;
    bool WriteGroups(uint32_t UserID, const TCardinalDynArray& GroupIDArray) override;
    bool RemoveGroups(uint32_t UserID) override;
    bool ReadUsers(uint32_t GroupID, TCardinalDynArray& UserIDArray) override;
    bool WriteUsers(uint32_t GroupID, const TCardinalDynArray& UserIDArray) override;
    bool RemoveUsers(uint32_t GroupID) override;

private:
    // The pairs of one user (index "MembershipUser") or of one group
    // ("MembershipGroup"): the range is set for Use and cleared afterwards;
    // false when it cannot be set.
    bool InRange(const QString& Index, uint32_t ID, const std::function<bool()>& Use);
    // The other identifier of every pair of the range (Field), in index order.
    bool ReadRange(const QString& Index, uint32_t ID, const QString& Field, TCardinalDynArray& IDs);
    bool RemoveRange(const QString& Index, uint32_t ID);
    // Removes the range and adds the pairs in one transaction.
    bool ReplaceRange(const QString& Index, uint32_t ID, const TMembershipArray& Pairs);
};
