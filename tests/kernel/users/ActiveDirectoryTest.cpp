// The directory service access against a slapd of the test's own.
#include "kernel/users/ActiveDirectory.h"

#include "DirectoryFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace karbo::test;

namespace {

// Both suffixes begin with a comma, so a relative name put in front gives a whole DN: uid=novak
// becomes uid=novak,ou=people,dc=karbo,dc=test.
const QString People = QStringLiteral(",ou=people,dc=karbo,dc=test");
const QString Groups = QStringLiteral(",ou=groups,dc=karbo,dc=test");

// Keeps the order in which the directory returned the entries. That order is not guaranteed, so
// the tests compare such lists only where a single entry is expected.
QStringList Names(const IADUsers& Users)
{
    QStringList out;
    for (const auto& u : Users)
        out << u->LoginName();
    return out;
}

// The underscore keeps the parameter from hiding the Groups constant above.
QStringList Names(const IADGroups& Groups_)
{
    QStringList out;
    for (const auto& g : Groups_)
        out << g->Name();
    return out;
}

class ActiveDirectory : public DirectoryTest
{
protected:
    // Opens with the domain alone, which means the access of the process and not of a named user.
    // The check is an EXPECT because ASSERT cannot be used in a function that returns a value.
    IADMgrPtr Opened()
    {
        IADMgrPtr mgr = CreateADMgr();
        EXPECT_TRUE(mgr->Open(QLatin1String(SlapdServer::Domain)));
        return mgr;
    }
    // A failed lookup is recorded with the name that was asked for, and the test goes on with
    // whatever the lookup left in the pointer. A test that needs several values from the object
    // asserts it first.
    IADGroupPtr Group(const IADMgrPtr& Mgr, const QString& Name)
    {
        IADGroupPtr g;
        EXPECT_TRUE(Mgr->GetGroupObj(Name, g)) << Name.toStdString();
        return g;
    }
    IADUserPtr User(const IADMgrPtr& Mgr, const QString& Name)
    {
        IADUserPtr u;
        EXPECT_TRUE(Mgr->GetUserObj(Name, u)) << Name.toStdString();
        return u;
    }
};

} // namespace

TEST_F(ActiveDirectory, TheCurrentDomainComesFromTheConfiguredBase)
{
    EXPECT_EQ(CurrentUserDomain(), QStringLiteral("karbo.test"));
    // Only the dc parts make the domain, joined by dots with their case kept, and the ou part is
    // dropped. The second call sees the new value, so the base is read anew each time.
    FEnv->Set("LDAPBASE", QStringLiteral("ou=x,dc=Silnice,dc=example,dc=cz"));
    EXPECT_EQ(CurrentUserDomain(), QStringLiteral("Silnice.example.cz"));
}

TEST_F(ActiveDirectory, AnotherDomainIsReachedByItsOwnNameAndBase)
{
    // The configured domain is recognised whatever its case and then takes the server and base
    // from the environment.
    const TDirectoryEndpoint own = DirectoryEndpoint(QStringLiteral("KARBO.test"));
    EXPECT_EQ(own.Uri, FServer->PlainUri());
    EXPECT_EQ(own.Base, QStringLiteral("dc=karbo,dc=test"));
    // For any other domain the name itself is the host, and each of its labels becomes one dc
    // part: kraj.example gives dc=kraj,dc=example.
    const TDirectoryEndpoint other = DirectoryEndpoint(QStringLiteral("kraj.example"));
    EXPECT_EQ(other.Uri, QStringLiteral("ldap://kraj.example"));
    EXPECT_EQ(other.Base, QStringLiteral("dc=kraj,dc=example"));
}

TEST_F(ActiveDirectory, TheFixtureDomainOpensAndAnUnknownOneDoesNot)
{
    IADMgrPtr mgr = CreateADMgr();
    EXPECT_TRUE(mgr->Open(QLatin1String(SlapdServer::Domain)));
    EXPECT_EQ(mgr->Domain(), QStringLiteral("karbo.test"));
    EXPECT_FALSE(mgr->UserOpen());

    // A failed open on a manager that was already open must not leave the earlier connection in
    // use, which the empty listing and the failed lookup below confirm.
    EXPECT_FALSE(mgr->Open(QStringLiteral("nikde.invalid")));
    // The stale entry proves that the listing clears its output even when it has nothing to give.
    TStringDynArray names{QStringLiteral("stale")};
    mgr->GetUsersName(names);
    EXPECT_TRUE(names.isEmpty());
    IADUserPtr user;
    EXPECT_FALSE(mgr->GetUserObj(QStringLiteral("novak"), user));
    EXPECT_EQ(user, nullptr);
}

TEST_F(ActiveDirectory, ABaseThatDoesNotExistDoesNotOpen)
{
    // With this base jinde.test counts as the configured domain, so the running server is the one
    // asked. The open fails because the server has no such entry, not because the host is unknown.
    FEnv->Set("LDAPBASE", QStringLiteral("dc=jinde,dc=test"));
    EXPECT_FALSE(CreateADMgr()->Open(QStringLiteral("jinde.test")));
}

TEST_F(ActiveDirectory, TheProcessBindsOnTheLocalSocketBySaslExternal)
{
    // The address is changed before the manager is created and opened.
    FEnv->Set("LDAPURI", FServer->LdapiUri());
    IADMgrPtr mgr = Opened();
    TStringDynArray names;
    mgr->GetUsersName(names);
    // The directory holds the name in lower case, so this also shows that the search in the list
    // ignores case.
    EXPECT_TRUE(ArrayContainsString(names, QStringLiteral("NOVAK")));
}

TEST_F(ActiveDirectory, ListingsGiveBareNamesOrNamesWithTheirDn)
{
    IADMgrPtr mgr = Opened();
    TStringDynArray users;
    mgr->GetUsersName(users);
    // An LDAP server promises no order of its results, so the names are sorted before the
    // comparison.
    users.sort();
    EXPECT_EQ(users, QStringList({"a*", "ab", "batch", "novak", "svoboda"}));
    EXPECT_TRUE(mgr->ListComplete());

    QStringList lines{QStringLiteral("stale")};
    mgr->GetUsersNameList(lines);
    EXPECT_EQ(lines.size(), 5);
    // A line is the name, an equals sign and the DN. The DN has equals signs of its own, so only
    // the first one separates the two parts.
    EXPECT_TRUE(lines.contains(QStringLiteral("novak=uid=novak") + People)) << lines.join(u'|').toStdString();

    TStringDynArray groups;
    mgr->GetGroupsName(groups);
    groups.sort();
    EXPECT_EQ(groups, QStringList({"batchgrp", "editors", "loopa", "loopb", "staff"}));
    QStringList groupLines;
    mgr->GetGroupsNameList(groupLines);
    EXPECT_TRUE(groupLines.contains(QStringLiteral("staff=cn=staff") + Groups));

    // Lists what lies below the given DN. The five groups are counted, the organizational unit
    // itself is not.
    QStringList below;
    GetADObjects(mgr, QStringLiteral("ou=groups,dc=karbo,dc=test"), below);
    EXPECT_EQ(below.size(), 5);
}

TEST_F(ActiveDirectory, AnAccountGivesItsValuesAndEmptyOnesWhereTheDirectoryHasNone)
{
    IADMgrPtr mgr = Opened();
    // The lookup ignores case, while LoginName gives the spelling stored in the directory.
    IADUserPtr novak = User(mgr, QStringLiteral("Novak"));
    ASSERT_NE(novak, nullptr);
    EXPECT_EQ(novak->LoginName(), QStringLiteral("novak"));
    EXPECT_EQ(novak->FullName(), QStringLiteral("Jan Novák"));
    EXPECT_EQ(novak->FirstName(), QStringLiteral("Jan"));
    EXPECT_EQ(novak->LastName(), QStringLiteral("Novák"));
    EXPECT_EQ(novak->Description(), QStringLiteral("Referent dopravy"));
    // The department and the employee number come from the departmentNumber and employeeNumber
    // attributes of the entry.
    EXPECT_EQ(novak->Department(), QStringLiteral("Doprava"));
    EXPECT_EQ(novak->EmployeeID(), QStringLiteral("1042"));
    EXPECT_EQ(novak->EmailAddress(), QStringLiteral("jan.novak@karbo.test"));
    EXPECT_EQ(novak->ADsPath(), QStringLiteral("uid=novak") + People);
    // An attribute the entry lacks gives an empty text, an invalid date or false, and no failure.
    EXPECT_TRUE(novak->Division().isEmpty());
    EXPECT_FALSE(novak->LastLogoff().isValid());
    EXPECT_FALSE(novak->IsAccountLocked());

    IADUserPtr svoboda = User(mgr, QStringLiteral("svoboda"));
    ASSERT_NE(svoboda, nullptr);
    // This entry has both a cn and a displayName, and the displayName wins. The entry of novak has
    // only a cn, which was used above.
    EXPECT_EQ(svoboda->FullName(), QStringLiteral("Ing. Eva Svobodová"));
    EXPECT_EQ(svoboda->HomeDirectory(), QStringLiteral("/home/svoboda"));

    IADUserPtr batch = User(mgr, QStringLiteral("batch"));
    ASSERT_NE(batch, nullptr);
    EXPECT_TRUE(batch->FullName().isEmpty());
}

TEST_F(ActiveDirectory, AGroupWithoutTypeIsOfType0)
{
    IADMgrPtr mgr = Opened();
    IADGroupPtr editors = Group(mgr, QStringLiteral("editors"));
    ASSERT_NE(editors, nullptr);
    EXPECT_EQ(editors->GroupType(), 0);
    EXPECT_EQ(editors->Description(), QStringLiteral("Editoři"));
    EXPECT_EQ(editors->GroupObj(), QStringLiteral("cn=editors") + Groups);
    IADGroupPtr none;
    // An empty name finds no group, just like an unknown one.
    EXPECT_FALSE(mgr->GetGroupObj(QString(), none));
    EXPECT_FALSE(mgr->GetGroupObj(QStringLiteral("nikdo"), none));
}

TEST_F(ActiveDirectory, MembersOfGroupsDirectNestedAndByUid)
{
    IADMgrPtr mgr = Opened();
    IADGroupPtr staff = Group(mgr, QStringLiteral("staff"));
    ASSERT_NE(staff, nullptr);
    IADUsers users;
    IADGroups groups;
    // The last argument turns nesting on. Without it staff gives novak and the group editors, but
    // not svoboda, who belongs to it only through editors.
    staff->GetMembers(users, groups, false);
    EXPECT_EQ(Names(users), QStringList({"novak"}));
    EXPECT_EQ(Names(groups), QStringList({"editors"}));

    // A posixGroup names its members by uid and not by DN, so the account has to be looked up from
    // the bare name.
    IADUsers posix;
    Group(mgr, QStringLiteral("batchgrp"))->GetMembers(posix);
    EXPECT_EQ(Names(posix), QStringList({"batch"}));

    // Only the direct groups are given: editors is itself a member of staff, yet staff is not
    // listed.
    IADGroups ofSvoboda;
    User(mgr, QStringLiteral("svoboda"))->GetUserGroups(ofSvoboda);
    EXPECT_EQ(Names(ofSvoboda), QStringList({"editors"}));
    IADGroups ofBatch;
    User(mgr, QStringLiteral("batch"))->GetUserGroups(ofBatch);
    EXPECT_EQ(Names(ofBatch), QStringList({"batchgrp"}));
    // The null element must be gone afterwards, so an account in no group still gets its list
    // cleared.
    IADGroups ofAb{nullptr};
    User(mgr, QStringLiteral("ab"))->GetUserGroups(ofAb);
    EXPECT_TRUE(ofAb.isEmpty());
}

TEST_F(ActiveDirectory, GroupsThatContainEachOtherEndTheRecursion)
{
    IADMgrPtr mgr = Opened();
    IADGroups nested;
    // The walk goes from loopa to loopb and back to loopa, where it has to stop. The group it
    // started from is not listed as its own member. As loopb keeps its members in uniqueMember and
    // loopa in member, both attributes are followed.
    Group(mgr, QStringLiteral("loopa"))->GetMembers(nested, true);
    EXPECT_EQ(Names(nested), QStringList({"loopb"}));
    IADGroups fromB;
    Group(mgr, QStringLiteral("loopb"))->GetMembers(fromB, true);
    EXPECT_EQ(Names(fromB), QStringList({"loopa"}));

    IADUserPtr ab = User(mgr, QStringLiteral("ab"));
    // The account ab is in neither group, so the search has to go through the whole loop before it
    // can say no. The account a* is found one level down, in loopb.
    EXPECT_FALSE(Group(mgr, QStringLiteral("loopa"))->IsMember(ab, true));
    EXPECT_TRUE(Group(mgr, QStringLiteral("loopa"))->IsMember(User(mgr, QStringLiteral("a*")), true));
}

TEST_F(ActiveDirectory, MembershipDirectAndThroughNestedGroups)
{
    IADMgrPtr mgr = Opened();
    IADGroupPtr staff = Group(mgr, QStringLiteral("staff"));
    IADUserPtr novak = User(mgr, QStringLiteral("novak"));
    IADUserPtr svoboda = User(mgr, QStringLiteral("svoboda"));
    EXPECT_TRUE(staff->IsMember(novak, false));
    EXPECT_FALSE(staff->IsMember(svoboda, false));
    EXPECT_TRUE(staff->IsMember(svoboda, true));
    // A group can be asked about as well as a user, and here editors is a direct member.
    EXPECT_TRUE(staff->IsMember(Group(mgr, QStringLiteral("editors")), false));
    // The DN compared in its canonical form, whatever its spelling.
    EXPECT_TRUE(staff->IsMember(QStringLiteral("UID=Novak, OU=People, DC=karbo, DC=test"), false));
    EXPECT_TRUE(Group(mgr, QStringLiteral("batchgrp"))->IsMember(User(mgr, QStringLiteral("batch")), false));
    EXPECT_FALSE(staff->IsMember(User(mgr, QStringLiteral("ab")), true));
    EXPECT_FALSE(staff->IsMember(QString(), true));
}

TEST_F(ActiveDirectory, NamesWithFilterCharactersMatchOnlyThemselves)
{
    IADMgrPtr mgr = Opened();
    // The account ab exists for this case: with an unescaped asterisk the filter would match it as
    // well as a*.
    IADUserPtr star = User(mgr, QStringLiteral("a*"));
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->LoginName(), QStringLiteral("a*"));
    EXPECT_EQ(star->FullName(), QStringLiteral("Hvězdička"));
    IADUserPtr none;
    // Put into the filter as it stands, this name would close the uid condition and start another
    // that matches any uid. Escaped, it is only a name nobody has.
    EXPECT_FALSE(mgr->GetUserObj(QStringLiteral("x)(uid=*"), none));
    EXPECT_FALSE(mgr->GetUserObj(QStringLiteral("*"), none));
    IADGroupPtr noGroup;
    EXPECT_FALSE(mgr->GetGroupObj(QStringLiteral("*"), noGroup));
    // In a filter the special characters become a backslash and two hex digits, so the closing
    // bracket turns into \29. The equals sign has no special meaning inside a value and stays.
    EXPECT_EQ(LdapFilterEscape(QStringLiteral("x)(uid=*\\")), QStringLiteral("x\\29\\28uid=\\2a\\5c"));
    // A DN has its own rules: the character stays and gets a backslash in front. A space needs
    // that here because it leads the value.
    EXPECT_EQ(LdapDnEscape(QStringLiteral(" a,b+c=")), QStringLiteral("\\ a\\,b\\+c\\="));
}

TEST_F(ActiveDirectory, APasswordBindsOverStartTlsLdapsAndTheLocalSocket)
{
    IADMgrPtr mgr = CreateADMgr();
    // The fixture sets the plain address, so the channel has to be upgraded by StartTLS before the
    // password goes out.
    EXPECT_TRUE(mgr->Open(QLatin1String(SlapdServer::Domain), QStringLiteral("novak"), QStringLiteral("Tajne-1234")));
    EXPECT_TRUE(mgr->UserOpen());
    EXPECT_EQ(mgr->UserName(), QStringLiteral("novak"));
    IADUserPtr user;
    EXPECT_TRUE(mgr->GetUserObj(QStringLiteral("svoboda"), user));

    // Each address gets a new manager, so no connection from the earlier case can answer for it.
    FEnv->Set("LDAPURI", FServer->LdapiUri());
    IADMgrPtr local = CreateADMgr();
    EXPECT_TRUE(local->Open(QLatin1String(SlapdServer::Domain), QStringLiteral("novak"), QStringLiteral("Tajne-1234")));

    FEnv->Set("LDAPURI", FServer->TlsUri());
    IADMgrPtr tls = CreateADMgr();
    EXPECT_TRUE(tls->Open(QLatin1String(SlapdServer::Domain), QStringLiteral("novak"), QStringLiteral("Tajne-1234")));
    // The same manager was just opened with the right password. The failure shows that the new
    // password is really tried.
    EXPECT_FALSE(tls->Open(QLatin1String(SlapdServer::Domain), QStringLiteral("novak"), QStringLiteral("spatne")));
}

TEST_F(ActiveDirectory, AWrongOrEmptyPasswordDoesNotBind)
{
    IADMgrPtr mgr = CreateADMgr();
    EXPECT_FALSE(mgr->Open(QLatin1String(SlapdServer::Domain), QStringLiteral("novak"), QStringLiteral("spatne")));
    EXPECT_FALSE(mgr->UserOpen());
    // An empty password would be an unauthenticated bind that servers accept.
    EXPECT_FALSE(mgr->Open(QLatin1String(SlapdServer::Domain), QStringLiteral("novak"), QString()));
    // The password belongs to another account, so this fails on the unknown name alone.
    EXPECT_FALSE(mgr->Open(QLatin1String(SlapdServer::Domain), QStringLiteral("nikdo"), QStringLiteral("Tajne-1234")));
    TStringDynArray names;
    // After a refused login the manager does not fall back to the access of the process, although
    // that would be able to list the accounts.
    mgr->GetUsersName(names);
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(ActiveDirectory, APasswordIsNeverSentWithoutAProtectedChannelNorLogged)
{
    // The capture has to exist before the open whose messages it is to collect.
    LogCapture log;
    // A server whose certificate is not trusted leaves only the plain
    // connection, and the password is refused before it is sent.
    FEnv->Set("LDAPTLS_CACERT", FServer->ForeignCaFile());
    IADMgrPtr mgr = CreateADMgr();
    EXPECT_FALSE(mgr->Open(QLatin1String(SlapdServer::Domain), QStringLiteral("novak"), QStringLiteral("Tajne-1234")));
    EXPECT_FALSE(mgr->UserOpen());
    // One error line is expected. It has to name the user, so that the failure can be traced, and
    // must not hold even the beginning of the password.
    const QStringList lines = log.Lines(mtErr);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains(QStringLiteral("novak")));
    EXPECT_FALSE(lines.first().contains(QStringLiteral("Tajne")));
    // Without any password the process may still read the directory.
    EXPECT_TRUE(mgr->Open(QLatin1String(SlapdServer::Domain)));
}

// The limit is given to the server when it is created, so this test runs one of its own and does
// not use the shared fixture.
TEST(ActiveDirectoryLimit, AListCutByTheServersSizeLimitIsLoggedAndMarkedIncomplete)
{
    SlapdServer server(DirectoryLdif(), QStringLiteral("sizelimit 2"));
    ASSERT_TRUE(server.Started()) << server.Error().toStdString();
    LdapClientEnvironment env(server.PlainUri(), QLatin1String(SlapdServer::Base), server.CaFile());
    LogCapture log;
    IADMgrPtr mgr = CreateADMgr();
    ASSERT_TRUE(mgr->Open(QLatin1String(SlapdServer::Domain)));
    TStringDynArray names;
    mgr->GetUsersName(names);
    // Five accounts exist and the server returns at most two per search. The test asks only for
    // fewer than five, so it does not depend on how many arrive before the cut.
    EXPECT_LT(names.size(), 5);
    EXPECT_FALSE(mgr->ListComplete());
    const QStringList lines = log.Lines(mtWrn);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains(QStringLiteral("neúplný")));
    // A single account is still found by its name.
    IADUserPtr user;
    EXPECT_TRUE(mgr->GetUserObj(QStringLiteral("svoboda"), user));
    // The five groups exceed the limit too, so the mark has to be set for this listing as well.
    // The successful single lookup in between returned one entry and stayed under the limit.
    mgr->GetGroupsName(names);
    EXPECT_FALSE(mgr->ListComplete());
}
