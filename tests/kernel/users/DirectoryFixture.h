#pragma once
// The directory of the users' tests: a slapd of the test's own with a few
// accounts and groups, shared by one test suite and pointed at through the
// LDAP client's environment while the suite runs.
#include "support/SlapdServer.h"

#include <gtest/gtest.h>

namespace karbo::test {

inline QString DirectoryLdif()
{
    return QStringLiteral(
        "dn: dc=karbo,dc=test\nobjectClass: dcObject\nobjectClass: organization\no: karbo\ndc: karbo\n\n"
        "dn: ou=people,dc=karbo,dc=test\nobjectClass: organizationalUnit\nou: people\n\n"
        "dn: ou=groups,dc=karbo,dc=test\nobjectClass: organizationalUnit\nou: groups\n\n"
        // A person with every value the import reads.
        "dn: uid=novak,ou=people,dc=karbo,dc=test\nobjectClass: inetOrgPerson\nuid: novak\ncn: Jan Novák\n"
        "sn: Novák\ngivenName: Jan\ndescription: Referent dopravy\ndepartmentNumber: Doprava\n"
        "employeeNumber: 1042\nmail: jan.novak@karbo.test\nuserPassword: Tajne-1234\n\n"
        "dn: uid=svoboda,ou=people,dc=karbo,dc=test\nobjectClass: inetOrgPerson\nobjectClass: posixAccount\n"
        "uid: svoboda\ncn: Eva Svobodová\ndisplayName: Ing. Eva Svobodová\nsn: Svobodová\nuidNumber: 1001\n"
        "gidNumber: 1001\nhomeDirectory: /home/svoboda\nmail: eva.svobodova@karbo.test\n\n"
        // A system account: its cn is only the login, so it has no full name.
        "dn: uid=batch,ou=people,dc=karbo,dc=test\nobjectClass: account\nobjectClass: posixAccount\nuid: batch\n"
        "cn: batch\nuidNumber: 1002\ngidNumber: 1002\nhomeDirectory: /srv/batch\n\n"
        // Names made of filter characters.
        "dn: uid=a\\2A,ou=people,dc=karbo,dc=test\nobjectClass: inetOrgPerson\nuid: a*\ncn: Hvězdička\nsn: H\n\n"
        "dn: uid=ab,ou=people,dc=karbo,dc=test\nobjectClass: inetOrgPerson\nuid: ab\ncn: Adam Beneš\nsn: Beneš\n\n"
        // Groups: one nested in another, two that contain each other, a posix
        // group naming its member by uid, and an account in no group (ab).
        "dn: cn=editors,ou=groups,dc=karbo,dc=test\nobjectClass: groupOfNames\ncn: editors\n"
        "description: Editoři\nmember: uid=svoboda,ou=people,dc=karbo,dc=test\n\n"
        "dn: cn=staff,ou=groups,dc=karbo,dc=test\nobjectClass: groupOfNames\ncn: staff\n"
        "member: uid=novak,ou=people,dc=karbo,dc=test\nmember: cn=editors,ou=groups,dc=karbo,dc=test\n\n"
        "dn: cn=loopa,ou=groups,dc=karbo,dc=test\nobjectClass: groupOfNames\ncn: loopa\n"
        "member: cn=loopb,ou=groups,dc=karbo,dc=test\n\n"
        "dn: cn=loopb,ou=groups,dc=karbo,dc=test\nobjectClass: groupOfUniqueNames\ncn: loopb\n"
        "uniqueMember: cn=loopa,ou=groups,dc=karbo,dc=test\nuniqueMember: uid=a\\2A,ou=people,dc=karbo,dc=test\n\n"
        "dn: cn=batchgrp,ou=groups,dc=karbo,dc=test\nobjectClass: posixGroup\ncn: batchgrp\ngidNumber: 1002\n"
        "memberUid: batch\n\n");
}

// One server for the suite; each test points the client at it anew before
// the base's own set-up runs.
template <class TBase = ::testing::Test>
class DirectorySuite : public TBase
{
public:
    static void SetUpTestSuite() { FServer = new SlapdServer(DirectoryLdif()); }
    static void TearDownTestSuite()
    {
        delete FServer;
        FServer = nullptr;
    }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(FServer->Started()) << FServer->Error().toStdString();
        FEnv = std::make_unique<LdapClientEnvironment>(FServer->PlainUri(), QLatin1String(SlapdServer::Base),
                                                       FServer->CaFile());
        TBase::SetUp();
    }
    void TearDown() override
    {
        TBase::TearDown();
        FEnv.reset();
    }

    static inline SlapdServer* FServer = nullptr;
    std::unique_ptr<LdapClientEnvironment> FEnv;
};
using DirectoryTest = DirectorySuite<>;

} // namespace karbo::test
