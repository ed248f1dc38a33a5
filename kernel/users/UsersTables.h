#pragma once
// The stored layout of the users, groups, membership and rights tables of the
// configuration database, the system groups and the derivation of a group's
// identifier. The application server creates the tables from these
// definitions, and the table files of the system administration open them
// with the same ones.
#include "kernel/base/ElfHash.h"
#include "kernel/base/IdaDefs.h"
#include "kernel/base/ServiceTypes.h"
#include "kernel/base/UserRecords.h"
#include "kernel/ida/IdaTypes.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

constexpr int SystemGroupCount = sgAdministrators + 1;
// "Hosté", "Uživatelé", "Správci".
extern const std::array<QString, SystemGroupCount> SystemGroupNames;

extern const QString cUsersTable;      // "Users"
extern const QString cGroupsTable;     // "Groups"
extern const QString cMembershipTable; // "Membership"
extern const QString cRightsTable;     // "Rights"
// The administrator's login name of a new installation.
extern const QString cAdminLoginName; // "ADMIN"

// The data columns of each table in their stored order (calculated columns
// take no place in the store and are not part of these lists).
const TidaFields& UsersFields();
const TidaIndices& UsersIndices();
const TidaFields& GroupsFields();
const TidaIndices& GroupsIndices();
const TidaFields& MembershipFields();
const TidaIndices& MembershipIndices();
const TidaFields& RightsFields();
const TidaIndices& RightsIndices();
// The table information of each table for that owner and application.
TidaTableInfo UsersTableInfo(uint32_t Owner, const QString& AppName);
TidaTableInfo GroupsTableInfo(uint32_t Owner, const QString& AppName);
TidaTableInfo MembershipTableInfo(uint32_t Owner, const QString& AppName);
TidaTableInfo RightsTableInfo(uint32_t Owner, const QString& AppName);

// A text of a user's record longer than its column of the users' table
// holds: the field as the user dialog names it, its limit and the length
// given.
struct TUserFieldTooLong
{
    QString Caption;
    int Limit = 0;
    int Length = 0;
    // "Křestní jméno smí mít nejvýše 20 znaků (zadáno 22)."
    QString Text() const;
};
// Every text of the record that its column cannot hold whole, in the
// order of the dialog; empty when the record fits.
QList<TUserFieldTooLong> UserFieldsTooLong(const TCommonRec& Common);
// The record's texts cut to what their columns hold (what the store would
// keep anyway); the cut ones in the order of UserFieldsTooLong.
QList<TUserFieldTooLong> FitUserFields(TCommonRec& Common);

// A group's identifier: the hash of the windows-1250 bytes of the decimal
// owner number, the upper-cased application name and the upper-cased group
// name, one after another (upper case of every letter, not only ASCII).
// A user's identifier comes the same way from the login name (MakeUserID).
uint32_t MakeGroupID(uint32_t Owner, const QString& AppName, const QString& GroupName);
// True when GroupID is the identifier of one of the system groups of that
// owner and application; Group is the first that matches.
bool FindSystemGroup(uint32_t Owner, const QString& AppName, uint32_t GroupID, TSystemGroup& Group);
