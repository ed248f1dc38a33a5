#pragma once
// Read-only access to the user accounts and groups of the directory service,
// over LDAP (OpenLDAP's client library). The three classes are used through
// their interfaces: the manager bound to one domain, an account and a group.
//
// How a domain is reached, in one place (DirectoryEndpoint):
// - the URI is the LDAP client's configured one (LDAPURI in the environment,
//   else ldap.conf or LDAPCONF) when the domain is empty or is the configured
//   base's domain, else "ldap://" + the domain;
// - the base is the configured BASE (LDAPBASE, ldap.conf) for that domain,
//   else "dc=" + each part of the domain.
// Accounts are entries of inetOrgPerson or posixAccount, groups of
// groupOfNames, groupOfUniqueNames or posixGroup; an entry's directory path
// (ADsPath) is its DN. Names go into filters and DNs escaped, so a name with
// "*", "(", ")" or "\" matches only itself.
//
// Binding with a password happens only over a protected channel (ldaps://,
// ldapi:// or StartTLS with the certificate checked); a password is never
// sent in the clear and never written to the log.
//
// Main thread only; every call blocks until the directory answers.
#include "kernel/base/DynArrays.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class IADUser;
class IADGroup;
using IADUserPtr = std::shared_ptr<IADUser>;
using IADGroupPtr = std::shared_ptr<IADGroup>;
using IADUsers = QList<IADUserPtr>;
using IADGroups = QList<IADGroupPtr>;

// The domain of the account that runs the program: the parts of the LDAP
// client's configured base joined by "." (dc=karbo,dc=test gives
// "karbo.test"), else the host's DNS domain, else empty.
QString CurrentUserDomain();

// Where a domain's directory is and which subtree holds its entries.
struct TDirectoryEndpoint
{
    QString Uri;
    QString Base;
};
TDirectoryEndpoint DirectoryEndpoint(const QString& Domain);

// RFC 4515 escape of a value in a search filter; RFC 4514 escape of an
// attribute value in a DN.
QString LdapFilterEscape(const QString& Value);
QString LdapDnEscape(const QString& Value);

class IADMgr
{
public:
    virtual ~IADMgr() = default;
    virtual bool UserOpen() const = 0;
    virtual QString Domain() const = 0;
    virtual QString UserName() const = 0;
    // Never logged or shown; kept only for binding the same connection again.
    virtual QString Password() const = 0;
    // Binds as the process: SASL EXTERNAL on an ldapi:// socket, else
    // anonymously. False when the directory or its base cannot be reached.
    virtual bool Open(const QString& DomainName) = 0;
    // Binds as the account whose uid is UserName, with its password, and
    // only over a protected channel. False when refused.
    virtual bool Open(const QString& ComputerName, const QString& UserName, const QString& Password) = 0;
    // The accounts' login names (uid); the ...List form gives "name=DN"
    // lines (a string list and an array are one type here). Empty without a
    // bound directory.
    virtual void GetUsersName(TStringDynArray& Names) = 0;
    virtual void GetUsersNameList(QStringList& List) = 0;
    virtual bool GetUserObj(const QString& Name, IADUserPtr& User) = 0;
    // The groups' names (cn), or "name=DN" lines.
    virtual void GetGroupsName(TStringDynArray& Names) = 0;
    virtual void GetGroupsNameList(QStringList& List) = 0;
    virtual bool GetGroupObj(const QString& Name, IADGroupPtr& Group) = 0;
    // Whether the last listing got every entry: false when the server's
    // size limit cut it (a log line says so), so that an absent name is
    // not taken for one the directory lacks.
    virtual bool ListComplete() const = 0;
};
using IADMgrPtr = std::shared_ptr<IADMgr>;

class IADUser
{
public:
    virtual ~IADUser() = default;
    // Values the directory does not keep are the empty value of their type.
    virtual QDateTime LastLogin() = 0;
    virtual QDateTime LastLogoff() = 0;
    virtual QDateTime LastFailedLogin() = 0;
    virtual QDateTime PasswordLastChanged() = 0;
    virtual QDateTime AccountExpirationDate() = 0;
    virtual QString Description() = 0;
    virtual QString Division() = 0;
    virtual QString Department() = 0;
    virtual QString EmployeeID() = 0;
    // displayName, else a cn that is not just the login name; else empty.
    virtual QString FullName() = 0;
    virtual QString FirstName() = 0;
    virtual QString LastName() = 0;
    virtual QString EmailAddress() = 0;
    virtual QString HomeDirectory() = 0;
    virtual bool AccountDisabled() = 0;
    virtual bool IsAccountLocked() = 0;
    virtual int PasswordMinimumLength() = 0;
    virtual bool PasswordRequired() = 0;
    virtual bool PasswordCantChange() = 0;
    virtual QString LoginName() = 0;
    virtual QString ADsPath() = 0;
    virtual void GetUserGroups(IADGroups& Groups) = 0;
};

class IADGroup
{
public:
    virtual ~IADGroup() = default;
    // 1 for a numeric groupType of 2, 2 for 4, else 0.
    virtual uint8_t GroupType() = 0;
    virtual QString Name() = 0;
    virtual QString Description() = 0;
    // The group entry's DN.
    virtual QString GroupObj() = 0;
    // Recursion follows member groups, each group once however the groups
    // nest (a cycle ends).
    virtual void GetMembers(IADUsers& Users, IADGroups& Groups, bool Recurse) = 0;
    virtual void GetMembers(IADUsers& Users) = 0;
    virtual void GetMembers(IADGroups& Groups, bool Recurse) = 0;
    virtual bool IsMember(const IADUserPtr& User, bool Recurse) = 0;
    virtual bool IsMember(const IADGroupPtr& Group, bool Recurse) = 0;
    virtual bool IsMember(const QString& UserPath, bool Recurse) = 0;
};

// A new unbound manager.
IADMgrPtr CreateADMgr();

// The class-level listing: the names (cn) of the groups under a DN.
void GetADObjects(const IADMgrPtr& Mgr, const QString& Path, QStringList& List);
