/*
 * Provisions the data folder of the built-in server inside a temporary folder and checks what a
 * run leaves on disk, in the tables, in the announcements and in the messages shown. Provision and
 * Lookup of the fixture share one engine session, and Lookup finds the tables by the alias of the
 * configuration database, not by a path, so it reads the folder the alias points to at that
 * moment. TAdminPasswordEnv has to be set before the run, as it decides between a given and a
 * random first password. The last tests need no store: they cover the data folder named by a
 * connection file and the rules for a new password.
 */
#include "AppServerFixture.h"

#include "kernel/base/PasswordHash.h"
#include "kernel/base/Messages.h"
#include "kernel/users/UsersTables.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

#include <QFileInfo>

namespace appserverdatatest {

using namespace appsrvtest;

namespace {

// Compared as a whole mask below: a folder passes only when all three owner bits are set.
const QFile::Permissions cOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

} // namespace

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Provisioning : public ProvisionFixture
{
};

TEST_F(Provisioning, CreatesOwnerOnlyFoldersTablesGroupsAndTheAdministrator)
{
    TAdminPasswordEnv env("Pevné-heslo-9");
    QString error;
    ASSERT_TRUE(Provision(DataPath(), error)) << error.toStdString();
    // The empty suffix stands for the data folder itself, the others for its three subfolders.
    for (const char* f : {"", "/cfg", "/grf", "/app"}) {
        QFileInfo fi(DataPath() + QLatin1String(f));
        ASSERT_TRUE(fi.isDir()) << f;
        // Masking first leaves just the group and other bits, so mode 0700 gives an empty set,
        // while 0750 would leave ReadGroup and ExeGroup and fail.
        EXPECT_EQ(fi.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions()) << f;
        EXPECT_EQ(fi.permissions() & cOwnerOnly, cOwnerOnly) << f;
    }
    // The members are references. The braces initialise them directly, so a temporary bound to one
    // of them lives as long as the array, which the loop below relies on.
    const struct
    {
        const QString& Name;
        const TidaFields& Fields;
    } tables[] = {{cUsersTable, UsersFields()}, {cGroupsTable, GroupsFields()},
                  {cMembershipTable, MembershipFields()}, {cRightsTable, RightsFields()}};
    for (const auto& t : tables) {
        IidaTablePtr table = Table(t.Name);
        ASSERT_TRUE(table) << t.Name.toStdString();
        const TidaFields got = table->GetFieldList();
        // Has to stop the test on a mismatch, because the loop indexes the expected list by the
        // positions of the stored one. The comparison is by position, so a changed field order
        // fails too.
        ASSERT_EQ(got.size(), t.Fields.size()) << t.Name.toStdString();
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].Name, t.Fields[i].Name);
            EXPECT_EQ(got[i].DataType, t.Fields[i].DataType) << got[i].Name.toStdString();
            EXPECT_EQ(got[i].DataSize, t.Fields[i].DataSize) << got[i].Name.toStdString();
            EXPECT_EQ(got[i].Caption, t.Fields[i].Caption) << got[i].Name.toStdString();
        }
    }
    // The loop above compares with UsersFields() and would follow a size changed there; the
    // literal 128 pins this field (index 2, the third) independently.
    EXPECT_EQ(Table(cUsersTable)->GetFields(2).DataSize, 128);
    // A group's number is computed from the owner, the application and the group's name, so the
    // test can work out the key itself and then check that the record found under it carries the
    // same name.
    for (int g = 0; g < SystemGroupCount; ++g)
        EXPECT_EQ(Lookup(cGroupsTable, "GroupID",
                         {MakeGroupID(cAppServerOwner, cAppServerAppName, SystemGroupNames[size_t(g)])}, "Name")
                      .toString(),
                  SystemGroupNames[size_t(g)]);
    // Lookup returns an invalid QVariant when the table or the record is missing, and toUInt turns
    // that into 0. Zero therefore means that there is no such account, and the checks that use the
    // number as a key would be pointless.
    const uint32_t admin = Lookup(cUsersTable, "LoginName", {QStringLiteral("ADMIN")}, "UserID").toUInt();
    ASSERT_NE(admin, 0u);
    EXPECT_TRUE(Lookup(cUsersTable, "LoginName", {QStringLiteral("ADMIN")}, "Administrator").toBool());
    // A password from the environment is known outside the account too.
    EXPECT_TRUE(Lookup(cUsersTable, "LoginName", {QStringLiteral("ADMIN")}, "ChangePassword").toBool());
    const uint32_t admins = MakeGroupID(cAppServerOwner, cAppServerAppName, QStringLiteral("Správci"));
    // The key has two parts and their order counts: the user first, then the group.
    EXPECT_TRUE(Lookup(cMembershipTable, "MembershipUser", {admin, admins}, "UserID").isValid());
    // Empty stored right sets: the system groups and the administrator hold
    // their rights by the rights' default groups.
    for (uint32_t id : {admin, admins, MakeGroupID(cAppServerOwner, cAppServerAppName, QStringLiteral("Hosté")),
                        MakeGroupID(cAppServerOwner, cAppServerAppName, QStringLiteral("Uživatelé"))})
        EXPECT_TRUE(Lookup(cRightsTable, "ID", {id}, "ID").isValid()) << id;
    const QString hash = Lookup(cUsersTable, "LoginName", {QStringLiteral("ADMIN")}, "HPassword").toString();
    EXPECT_TRUE(hash.startsWith(QStringLiteral("pbkdf2-sha256$"))) << hash.toStdString();
    // The stored text cannot be compared with an expected one, as the same password gives a
    // different hash each time it is stored; only the check function can tell that they belong
    // together.
    EXPECT_TRUE(PasswordHashCheck(QStringLiteral("Pevné-heslo-9"), hash));
    // The person at the screen learns where the first password came from, never the password.
    EXPECT_EQ(Notified, QStringList{QStringLiteral("ADMIN=")}) << "a password from the environment is not repeated";
    // Searches the raw bytes of the files, so a plain password would be noticed outside the
    // tables' own fields too.
    EXPECT_FALSE(FolderHolds(DataPath(), QStringLiteral("Pevné-heslo-9")));
}

TEST_F(Provisioning, OnePasswordInTwoFoldersIsStoredDifferently)
{
    TAdminPasswordEnv env("stejne-heslo");
    QString error;
    ASSERT_TRUE(Provision(DataPath("a"), error)) << error.toStdString();
    const QString first = Lookup(cUsersTable, "LoginName", {QStringLiteral("ADMIN")}, "HPassword").toString();
    ASSERT_TRUE(Provision(DataPath("b"), error)) << error.toStdString();
    // This reads folder "b" because the second run has moved the alias there. Were the alias still
    // on "a", both reads would give the same hash and the last check would fail.
    const QString second = Lookup(cUsersTable, "LoginName", {QStringLiteral("ADMIN")}, "HPassword").toString();
    // An empty first value would also differ from the second, so the inequality alone would not
    // prove that a hash was stored.
    EXPECT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
}

TEST_F(Provisioning, ASecondRunChangesNoFile)
{
    TAdminPasswordEnv env(nullptr);
    QString error;
    ASSERT_TRUE(Provision(DataPath(), error)) << error.toStdString();
    ASSERT_EQ(Notified.size(), 1);
    const auto before = FolderState(DataPath());
    // Two empty maps are equal, so without this the comparison after the second run could pass
    // with nothing to compare.
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(Provision(DataPath(), error)) << error.toStdString();
    // The map goes from path to SHA-256 of the content: an added, removed or altered file shows
    // up, a file rewritten with the same bytes does not.
    EXPECT_EQ(FolderState(DataPath()), before);
    EXPECT_EQ(Notified.size(), 1) << "the first password is announced once";
}

TEST_F(Provisioning, AnInterruptedRunIsCompleted)
{
    TAdminPasswordEnv env("abc-123");
    // What a run that stopped after its first table leaves: the folder, the
    // aliases and an empty users table.
    QString error;
    // The name must be the one the fixture's Provision uses, so that the run meets the alias and
    // the table prepared here.
    IidaSessionPtr s = Mgr->SessionOpen(QStringLiteral("srv"));
    ASSERT_TRUE(QDir().mkpath(DataPath() + "/cfg"));
    ASSERT_TRUE(s->DatabaseCreate(cAppServerCfgDb, QVariantList{QVariant(DataPath() + QStringLiteral("/cfg"))}));
    ASSERT_TRUE(Mgr->TableCreate(QStringLiteral("srv"), cAppServerCfgDb, cUsersTable, QString(), UsersFields(),
                                 UsersIndices(), UsersTableInfo(cAppServerOwner, cAppServerAppName), false, QString()));
    ASSERT_TRUE(Provision(DataPath(), error)) << error.toStdString();
    const uint32_t admin = Lookup(cUsersTable, "LoginName", {QStringLiteral("ADMIN")}, "UserID").toUInt();
    EXPECT_NE(admin, 0u);
    // Only the users table was prepared by hand, so this one can come only from the completed run.
    EXPECT_TRUE(Table(cRightsTable));
    EXPECT_TRUE(Lookup(cMembershipTable, "MembershipUser",
                       {admin, MakeGroupID(cAppServerOwner, cAppServerAppName, QStringLiteral("Správci"))}, "UserID")
                    .isValid());
}

TEST_F(Provisioning, ARandomPasswordIsAnnouncedOnceAndDemandsAChange)
{
    TAdminPasswordEnv env(nullptr);
    QString error;
    ASSERT_TRUE(Provision(DataPath(), error)) << error.toStdString();
    ASSERT_EQ(Notified.size(), 1);
    ASSERT_TRUE(Notified[0].startsWith(QStringLiteral("ADMIN=")));
    // Drops the six characters of "ADMIN=", which the line above has made certain; a full
    // announcement is thus 6 + 16 = 22 characters long.
    const QString pwd = Notified[0].mid(6);
    EXPECT_EQ(pwd.size(), 16);
    EXPECT_TRUE(Lookup(cUsersTable, "LoginName", {QStringLiteral("ADMIN")}, "ChangePassword").toBool());
    // Ties the announcement to the account: the password shown has to be the one whose hash was
    // stored, or nobody could log in with it.
    EXPECT_TRUE(PasswordHashCheck(pwd, Lookup(cUsersTable, "LoginName", {QStringLiteral("ADMIN")}, "HPassword").toString()));
    EXPECT_FALSE(FolderHolds(DataPath(), pwd));
}

TEST_F(Provisioning, AFailedRunLeavesNothingOfItsStep)
{
    TAdminPasswordEnv env("abc-123");
    // A "Groups" table of another layout stops the run after "Users" was
    // created in the same transaction.
    IidaSessionPtr s = Mgr->SessionOpen(QStringLiteral("srv"));
    ASSERT_TRUE(QDir().mkpath(DataPath() + "/cfg"));
    ASSERT_TRUE(s->DatabaseCreate(cAppServerCfgDb, QVariantList{QVariant(DataPath() + QStringLiteral("/cfg"))}));
    // A single integer field under the name of the groups table is enough to differ from
    // GroupsFields().
    const TidaFields other = MakeIdaFields({TidaField::Make("Other", "", idaInt32, 0, fmData, "Jiné")});
    ASSERT_TRUE(Mgr->TableCreate(QStringLiteral("srv"), cAppServerCfgDb, cGroupsTable, QString(), other, {},
                                 TidaTableInfo(), false, QString()));
    QString error;
    EXPECT_FALSE(Provision(DataPath(), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(Mgr->TableExists(QStringLiteral("srv"), cAppServerCfgDb, cUsersTable))
        << "the users table of the failed run is rolled back";
    // No password may be announced for an account that the rollback has taken away.
    EXPECT_TRUE(Notified.isEmpty());
}

namespace {

// The warnings shown through the message seam while it lives.
class TWarnings
{
public:
    TWarnings()
        : FScope([this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
              // A warning is kept as its bare text, any other kind gets its number in front. A
              // message of the right wording but the wrong kind therefore fails the comparison
              // with the expected text.
              Shown << (Kind == dtWRN ? QString() : QStringLiteral("kind %1: ").arg(int(Kind))) + Msg;
              return true;
          })
    {
    }
    QStringList Shown;

private:
    // Declared after Shown on purpose of order: members are destroyed in reverse, so the scope,
    // whose handler writes into Shown, goes first. The handler also holds this object's address,
    // so the object must stay where it was built.
    TMessagePresenterScope FScope;
};

// Folder is the subfolder holding the store and also names the test; What is the UTF-8 beginning
// of the expected warning.
struct EmptyStoreCase
{
    const char* Folder;
    const char* What;
};
// GoogleTest finds this by the argument's type and prints the folder for a failed case instead of
// the raw bytes of the struct.
void PrintTo(const EmptyStoreCase& c, std::ostream* os) { *os << c.Folder; }

} // namespace

// ProvisionFixture already derives from testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ProvisioningEmptyStore : public ProvisionFixture, public testing::WithParamInterface<EmptyStoreCase>
{
};

// A store file of no length is provisioned anew, and the user and the log
// learn that what it held is gone.
TEST_P(ProvisioningEmptyStore, IsProvisionedAnewWithAWarning)
{
    TAdminPasswordEnv env("abc-123");
    const QString folder = DataPath() + QLatin1Char('/') + QLatin1String(GetParam().Folder);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QLatin1Char('/') + EngineStoreFileName;
    // Opening for writing creates the file and closing it without a write leaves it at zero
    // length. It has to exist: a missing store is an ordinary first run and gives no warning.
    QFile empty(file);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    karbo::test::LogCapture log;
    // Both captures must be in place before the run, as the same text is expected once on the
    // screen and once in the log.
    TWarnings warnings;
    QString error;
    ASSERT_TRUE(Provision(DataPath(), error)) << error.toStdString();
    const QString expected = QString::fromUtf8(GetParam().What) + QStringLiteral(" bylo prázdné (soubor ") + file
                             + QStringLiteral(" má nulovou délku) a je založeno znovu. Co v něm bylo uloženo, je ztraceno.");
    // Comparing whole lists also proves that there was exactly one message, so the two stores that
    // are merely missing add none.
    EXPECT_EQ(warnings.Shown, QStringList{expected});
    EXPECT_EQ(log.Lines(mtWrn), QStringList{expected});
    EXPECT_NE(Lookup(cUsersTable, "LoginName", {QStringLiteral("ADMIN")}, "UserID").toUInt(), 0u);
    // The new store has its length: the next run says nothing.
    warnings.Shown.clear();
    ASSERT_TRUE(Provision(DataPath(), error)) << error.toStdString();
    EXPECT_EQ(warnings.Shown, QStringList());
}

// The last argument names each case by its folder, giving names that end in /cfg, /grf and /app.
// GoogleTest demands that they be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, ProvisioningEmptyStore,
                         testing::Values(EmptyStoreCase{"cfg", "Úložiště uživatelů a jejich nastavení"},
                                         EmptyStoreCase{"grf", "Úložiště grafických dat"},
                                         EmptyStoreCase{"app", "Úložiště hodnot serveru"}),
                         [](const testing::TestParamInfo<EmptyStoreCase>& i) { return std::string(i.param.Folder); });

class ProvisioningForeignStore : public ProvisionFixture, public testing::WithParamInterface<EmptyStoreCase>
{
};

// A store file that is no store (overwritten, or another program's file put
// in its place) is named as what could not be opened, not as a database that
// could not be made, and it stays as it was for the user to restore.
TEST_P(ProvisioningForeignStore, IsNamedAsTheFileThatCouldNotBeOpenedAndKept)
{
    TAdminPasswordEnv env("abc-123");
    const QString folder = DataPath() + QLatin1Char('/') + QLatin1String(GetParam().Folder);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QLatin1Char('/') + EngineStoreFileName;
    // Twenty bytes repeated 400 times make 8000 bytes, so the file is refused for its content and
    // not for being empty.
    const QByteArray foreign = QByteArray("Toto neni databaze. ").repeated(400);
    {
        // The inner scope closes the file, which puts the buffered bytes on disk before the run
        // opens it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(foreign), foreign.size());
    }
    karbo::test::LogCapture log;
    TWarnings warnings;
    QString error;
    EXPECT_FALSE(Provision(DataPath(), error));
    EXPECT_TRUE(error.contains(QStringLiteral(" (soubor ") + QDir::toNativeSeparators(file)
                               + QStringLiteral(") nelze otevřít: ")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("poškozený"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("vytvořit"))) << error.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), foreign);
}

// The second member stays empty because this test does not read it.
INSTANTIATE_TEST_SUITE_P(Stores, ProvisioningForeignStore,
                         testing::Values(EmptyStoreCase{"cfg", ""}, EmptyStoreCase{"grf", ""},
                                         EmptyStoreCase{"app", ""}),
                         [](const testing::TestParamInfo<EmptyStoreCase>& i) { return std::string(i.param.Folder); });

// The counterpart of the empty store: here no store file exists at all, and creating one must not
// be reported as a loss.
TEST_F(Provisioning, AFirstRunSaysNothing)
{
    TAdminPasswordEnv env("abc-123");
    TWarnings warnings;
    QString error;
    ASSERT_TRUE(Provision(DataPath(), error)) << error.toStdString();
    EXPECT_EQ(warnings.Shown, QStringList());
}

TEST(DataPath, TheConnectionFileNamesTheDataFolder)
{
    karbo::test::TempDir dir;
    // This file is never created, so a missing connection file gives the default folder as well.
    EXPECT_EQ(AppServerDataPath(dir.file("chybi.asc")), AppServerDefaultDataPath());
    QFile f(dir.file("karbolinex.asc"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Connection]\r\naddress=<dll>\r\n");
    f.close();
    EXPECT_EQ(AppServerDataPath(dir.file("karbolinex.asc")), AppServerDefaultDataPath()) << "no key: the default";
    // Opening with WriteOnly alone truncates, so the second text replaces the first instead of
    // following it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Connection]\r\naddress=<dll>\r\ndata-path=/srv/karbolinex/data\r\n");
    f.close();
    EXPECT_EQ(AppServerDataPath(dir.file("karbolinex.asc")), QStringLiteral("/srv/karbolinex/data"));
}


namespace {

// An empty Broken means that the password passes, a MinLength of 0 that no length is demanded, and
// an empty Current that the account has no password yet.
struct TPasswordRuleCase
{
    const char* Name;
    const char* NewPassword;
    int MinLength;
    const char* Current;
    const char* Broken;
};

void PrintTo(const TPasswordRuleCase& c, std::ostream* os) { *os << c.Name; }

class NewPasswordRules : public testing::TestWithParam<TPasswordRuleCase>
{};

} // namespace

TEST_P(NewPasswordRules, ANewPasswordIsRefusedWithItsReasonOrPasses)
{
    const TPasswordRuleCase& c = GetParam();
    const QString current = QString::fromUtf8(c.Current);
    // An account without a password is represented by an empty hash, not by the hash of an empty
    // string, so there is no old password to compare with.
    const QString hash = current.isEmpty() ? QString() : PasswordHashMake(current);
    EXPECT_EQ(NewPasswordRuleBroken(QString::fromUtf8(c.NewPassword), c.MinLength, hash), QString::fromUtf8(c.Broken));
}

// The two length cases sit on either side of the limit of 8. "krátké7" has 7 characters but 9
// bytes in UTF-8, so it is refused only if characters are counted; "přesně8z" has exactly 8 and
// passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewPasswordRules,
    testing::Values(
        TPasswordRuleCase{"Empty", "", 0, "staré", "Nové heslo musí být vyplněno"},
        TPasswordRuleCase{"ShorterThanTheAccountDemands", "krátké7", 8, "staré",
                          "Nové heslo je příliš krátké, nejmenší povolená délka je 8"},
        TPasswordRuleCase{"ExactlyTheLengthDemanded", "přesně8z", 8, "staré", ""},
        TPasswordRuleCase{"TheSameAsTheOldOne", "staré heslo", 0, "staré heslo", "Nové heslo se nesmí shodovat s původním"},
        TPasswordRuleCase{"DiffersOnlyInCase", "Staré heslo", 0, "staré heslo", ""},
        TPasswordRuleCase{"NoLengthDemanded", "x", 0, "staré", ""},
        TPasswordRuleCase{"AnAccountWithoutAPassword", "nové", 0, "", ""}),
    [](const testing::TestParamInfo<TPasswordRuleCase>& i) { return std::string(i.param.Name); });

} // namespace appserverdatatest
