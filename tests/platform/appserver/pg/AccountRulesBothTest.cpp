// The rules of an account at login, one table of cases run against both
// servers: the one inside the program over a data folder and the remote one
// on the test's PostgreSQL cluster. The administration changes the account
// as its dialog does (the users' table over the administrator's session);
// the servers must answer alike.
#include "tests/platform/appserver/pg/PgAppWorld.h"

#include "tests/kernel/server/AscLoginAnswer.h"

#include "kernel/base/DateTime.h"
#include "kernel/display/MapInterface.h"
#include "kernel/users/UsersFile.h"
#include "platform/appserver/AccountRules.h"
#include "platform/appserver/AppServerLibrary.h"
#include "support/TestSupport.h"

#include <QRandomGenerator>
#include <functional>

namespace karbo::test::pgapp::accountrules {

using asctest::LoginAs;
using asctest::TLoginAnswer;

namespace {

// Which of the two servers a test talks to. The world and the fixture branch on it wherever the
// servers are set up or administered differently; the cases themselves nearly all run the same
// steps on both.
enum TServerKind { skEmbedded, skPostgreSql };

// Kept as UTF-8 bytes because it goes into the environment with qputenv; where a login needs it as
// text it is read back with QString::fromUtf8.
const char* const cFirstPassword = "První heslo 0";
// SetUp gives the new user this password through a first login, so a case can count on it being
// accepted when its body starts.
const QString cUserPassword = QStringLiteral("Heslo uživatele 1");

// Declared ahead because a case's body takes the world by reference, while the world is defined
// further down.
class TAccountWorld;

// One row of the table: a name and the steps to run against a world that SetUp has already
// prepared.
struct TAccountCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores. SetUp reads it too: a name containing "FirstPassword" leaves the embedded
    // server's administrator on his first password, so renaming a case can change how it is
    // prepared.
    const char* Name;
    std::function<void(TAccountWorld&)> Run;
};

// The parameter of one test: a case paired with the server it runs on.
struct TAccountParam
{
    TServerKind Server;
    TAccountCase Case;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TAccountParam. Without it a failure would print the parameter as raw bytes.
void PrintTo(const TAccountParam& P, std::ostream* Os)
{
    *Os << (P.Server == skEmbedded ? "embedded_" : "postgresql_") << P.Case.Name;
}

// What a case works with: the server's administrator, one new user of the
// administration with a known password, and the wrong-login policy.
class TAccountWorld
{
public:
    // Set first in SetUp, since Policy, DropPolicy and TearDown choose their way by it.
    TServerKind Server = skEmbedded;
    QString Address;
    uint16_t Port = 0;
    // The administrator's client stays connected for the whole test. In the first-password case on
    // the embedded server it is connected but not logged in.
    TAscPtr Admin;
    // The database manager behind Admin. Users is attached over its session, and the embedded
    // server's application variables are written through it.
    std::shared_ptr<TidaManager> AdminIda;
    IUsersFilePtr Users;
    uint32_t Id = 0;
    QString Login;
    // The manager of the client made last. Every NewClient replaces it, Try's clients included, so
    // whoever needs it must copy it straight after the call.
    std::shared_ptr<TidaManager> LastIda;

    // Connects one more client, as the apMap platform, and keeps it for Close. A failed connect is
    // recorded by EXPECT and the client is returned all the same, so the checks after it fail as
    // well.
    TAscPtr NewClient()
    {
        auto ida = std::make_shared<TidaManager>();
        FIdas << ida;
        auto asc = std::make_shared<TAsc>(ida);
        QString error;
        EXPECT_TRUE(asc->Connect(apMap, QStringLiteral("applic"), QString(), Address, Port, QStringLiteral("Karbolinex"),
                                 QStringLiteral("Karbolinex"), QStringLiteral("127.0.0.1"), error))
            << error.toStdString();
        FClients << asc;
        LastIda = ida;
        return asc;
    }
    // A login of a fresh client, which leaves again.
    TLoginAnswer Try(const QString& Password, const QString& NewPassword = {}, const QString& Name = {})
    {
        // Each attempt has its own connection, so nothing of an earlier refusal is carried over in
        // the client; what changes between two attempts is what the server has stored. The client
        // stays in FClients after it disconnects, and Close passes over it because its number is 0
        // by then.
        const TAscPtr c = NewClient();
        // An empty name stands for the world's own user, so a case names a login only when it
        // means another account, such as ADMIN.
        const TLoginAnswer a = LoginAs(*c, Name.isEmpty() ? Login : Name, Password, NewPassword);
        if (a.Ok)
            c->Logout();
        c->Disconnect();
        return a;
    }
    // The user's record changed as the administration's dialog writes it.
    void Change(const std::function<void(TUserRec&)>& Edit)
    {
        // The whole record is read, edited and written back, so the fields a case doesn't touch
        // keep what the server stored meanwhile, such as the wrong-login count. A failed ASSERT
        // leaves this method only; the case goes on with the record unchanged.
        TUserRec rec;
        ASSERT_TRUE(Users->RecordRead(Id, rec));
        Edit(rec);
        ASSERT_TRUE(Users->RecordWrite(rec)) << Users->GetLastErrorStr().toStdString();
    }
    TPropertiesRec Properties() { return Users->GetProperties(Id); }
    // The application variables of the wrong-login policy, as the
    // administrator of each server sets them.
    void Policy(int Limit, int Minutes)
    {
        // Limit is the number of wrong logins that locks, Minutes how long the lock lasts, with 0
        // for a lock until the administrator lifts it. On PostgreSQL the row is deleted under any
        // letter case before the insert, so one value remains for each name.
        for (const auto& [name, value] : {std::pair{cWrongLoginLimitVar, Limit}, std::pair{cWrongLoginMinutesVar, Minutes}}) {
            if (Server == skPostgreSql) {
                TPgCluster::Get().Psql(QStringLiteral("DELETE FROM karbolinexapp.appvars WHERE lower(name) = lower('%1'); "
                                                      "INSERT INTO karbolinexapp.appvars (name, value) VALUES ('%1', '%2')")
                                           .arg(name)
                                           .arg(value));
            } else {
                QString error;
                EXPECT_TRUE(AppServerWriteAppVar(*AdminIda, QStringLiteral("applic"), name, QString::number(value), error))
                    << error.toStdString();
            }
        }
    }
    void DropPolicy()
    {
        // Returns the server to its default policy: the rows are deleted on PostgreSQL, while the
        // embedded server gets empty values. AdminIda is checked because TearDown also comes here
        // when SetUp stopped before the administrator had connected.
        if (Server == skPostgreSql) {
            TPgCluster::Get().Psql(QStringLiteral("DELETE FROM karbolinexapp.appvars WHERE lower(name) LIKE 'wronglogin%'"));
        } else if (AdminIda) {
            QString error;
            AppServerWriteAppVar(*AdminIda, QStringLiteral("applic"), cWrongLoginLimitVar, QString(), error);
            AppServerWriteAppVar(*AdminIda, QStringLiteral("applic"), cWrongLoginMinutesVar, QString(), error);
        }
    }
    void Close()
    {
        // The users' table and the map go first, since both were set up over the administrator's
        // client; only then are the clients disconnected.
        Users.reset();
        Map.reset();
        for (const TAscPtr& c : FClients)
            if (c->OwnCID() != 0)
                c->Disconnect();
        FClients.clear();
    }

private:
    // Close empties FClients but not this list, so the managers outlive the disconnecting of their
    // clients and go with the world.
    QList<std::shared_ptr<TidaManager>> FIdas;
    QList<TAscPtr> FClients;
};

QString Text(TLoginRule Rule, int Arg = 0)
{
    // The expected text comes from the server's own rule answers, so a case checks which rule
    // replied and with which number, not the wording. Arg is that number: the days, the minutes,
    // the least length, the count of passwords or the platform.
    return LoginRuleAnswer(Rule, Arg).Text;
}

// The whole answer of a refused login that asks for another new password.
TLoginAnswer LoginRuleAnswerOf(TLoginRule Rule, int Arg)
{
    // Three fields are taken over from the rule; the rest of the answer keeps the defaults of
    // TLoginAnswer.
    const TLoginRuleAnswer a = LoginRuleAnswer(Rule, Arg);
    TLoginAnswer answer;
    answer.StateType = a.State;
    answer.StateMsg = a.Text;
    answer.ChangePassword = a.ChangePassword;
    return answer;
}

// Each row starts from a new user whose password is cUserPassword, who may use apMap, and from the
// default wrong-login policy. The bodies capture nothing, so they share no state except what the
// server keeps; a further rule needs just another row here.
const TAccountCase cCases[] = {
    {"LockedAccountIsRefusedUntilUnlocked",
     [](TAccountWorld& W) {
         // AccountLock is the lasting lock. The same flag is set by the administrator here and by
         // the server itself when a policy locks for good.
         W.Change([](TUserRec& R) { R.Common.Properties.AccountLock = true; });
         const TLoginAnswer locked = W.Try(cUserPassword);
         EXPECT_FALSE(locked.Ok);
         EXPECT_EQ(locked.StateMsg, Text(TLoginRule::Locked));
         EXPECT_EQ(W.Try(QStringLiteral("špatně")).StateMsg, Text(TLoginRule::Refused))
             << "a wrong password learns nothing of the lock";
         W.Change([](TUserRec& R) { R.Common.Properties.AccountLock = false; });
         const TLoginAnswer open = W.Try(cUserPassword);
         EXPECT_TRUE(open.Ok) << open.StateMsg.toStdString();
         EXPECT_EQ(open.UserId, W.Id);
     }},
    {"ALockedAccountWithoutAPasswordIsRefusedBeforeAnyPasswordQuestion",
     [](TAccountWorld& W) {
         // Takes the password away, so the account is in the state where an empty password would
         // normally lead to the question for a new one.
         ASSERT_TRUE(W.Users->PasswordReset(W.Id)) << W.Users->GetLastErrorStr().toStdString();
         W.Change([](TUserRec& R) { R.Common.Properties.AccountLock = true; });
         // The empty password's question comes first: it asks for no new
         // password of a locked account, it says the account is locked.
         const TLoginAnswer asked = W.Try(QString());
         EXPECT_FALSE(asked.Ok);
         EXPECT_FALSE(asked.ChangePassword);
         EXPECT_EQ(asked.StateMsg, Text(TLoginRule::Locked));
         // Offering a new password along with the empty one doesn't get past the lock either.
         EXPECT_EQ(W.Try(QString(), QStringLiteral("Nove-Heslo-77")).StateMsg, Text(TLoginRule::Locked));
         // Unlocked, the account asks for its first password again.
         W.Change([](TUserRec& R) { R.Common.Properties.AccountLock = false; });
         EXPECT_TRUE(W.Try(QString()).ChangePassword);
     }},
    {"WrongLoginsLockForGoodWhenThePolicySaysSo",
     [](TAccountWorld& W) {
         // Three wrong logins with 0 minutes: the third one sets AccountLock instead of starting a
         // wait.
         W.Policy(3, 0);
         for (int i = 0; i < 2; ++i)
             EXPECT_FALSE(W.Try(QStringLiteral("špatně %1").arg(i)).Ok);
         // The count grows with each wrong login and is stored in the user's record: 2 after two
         // attempts, still one short of the limit of 3.
         EXPECT_EQ(W.Properties().WrongLoginCount, 2);
         EXPECT_FALSE(W.Properties().AccountLock) << "below the limit";
         EXPECT_FALSE(W.Try(QStringLiteral("špatně 3")).Ok);
         EXPECT_TRUE(W.Properties().AccountLock);
         EXPECT_EQ(W.Try(cUserPassword).StateMsg, Text(TLoginRule::Locked)) << "the right password too";
         // Clears the count together with the flag, so the account is back where it stood before
         // the first wrong login.
         W.Change([](TUserRec& R) {
             R.Common.Properties.AccountLock = false;
             R.Common.Properties.WrongLoginCount = 0;
         });
         EXPECT_TRUE(W.Try(cUserPassword).Ok);
     }},
    {"WrongLoginsLockForAWhile",
     [](TAccountWorld& W) {
         // The same limit, now with a wait of 15 minutes. Two wrong logins bring the count to 2,
         // the right password takes it back to 0, and three more are then needed to reach the
         // limit.
         W.Policy(3, 15);
         EXPECT_FALSE(W.Try(QStringLiteral("špatně 1")).Ok);
         EXPECT_FALSE(W.Try(QStringLiteral("špatně 2")).Ok);
         EXPECT_TRUE(W.Try(cUserPassword).Ok) << "two wrong ones are below the limit";
         EXPECT_EQ(W.Properties().WrongLoginCount, 0) << "a login starts the count anew";
         for (int i = 0; i < 3; ++i)
             EXPECT_FALSE(W.Try(QStringLiteral("špatně %1").arg(i)).Ok);
         // The right password is what brings out the message about the wait, with the policy's 15
         // minutes in it.
         const TLoginAnswer waiting = W.Try(cUserPassword);
         EXPECT_FALSE(waiting.Ok);
         EXPECT_EQ(waiting.StateMsg, Text(TLoginRule::TemporarilyLocked, 15));
         EXPECT_FALSE(W.Properties().AccountLock) << "a lock for a while is no administrator's lock";
     }},
    {"AnExpiredPasswordMustBeChanged",
     [](TAccountWorld& W) {
         // Times are counted in days: a password good for 30 days and last changed 31 days ago is
         // one day overdue.
         W.Change([](TUserRec& R) {
             R.Common.Properties.DaysCount = 30;
             R.Common.Properties.LastChangePassword = Now() - 31;
         });
         // The password is right but not enough by itself: the answer is a warning that asks for a
         // new one, and the user isn't logged in.
         const TLoginAnswer expired = W.Try(cUserPassword);
         EXPECT_FALSE(expired.Ok);
         EXPECT_EQ(expired.StateType, mtWrn);
         EXPECT_TRUE(expired.ChangePassword);
         EXPECT_EQ(expired.StateMsg, Text(TLoginRule::Expired, 30));
         // The old and the new password go in one call, which both changes the password and logs
         // the user in.
         const TLoginAnswer changed = W.Try(cUserPassword, QStringLiteral("Nové heslo 22"));
         EXPECT_TRUE(changed.Ok) << changed.StateMsg.toStdString();
         // An hour's tolerance, as 1.0 is a day. The date must have moved from 31 days ago to now,
         // or the next login would be refused as expired again.
         EXPECT_NEAR(W.Properties().LastChangePassword, Now(), 1.0 / 24);
         EXPECT_TRUE(W.Try(QStringLiteral("Nové heslo 22")).Ok) << "changed, the password holds again";
     }},
    {"ARepeatedPasswordIsRefused",
     [](TAccountWorld& W) {
         // Two earlier passwords are remembered. After the two changes below the third password is
         // current and the first and second are remembered, so three are barred in all, which is
         // the 3 in the expected text.
         W.Change([](TUserRec& R) { R.Common.Properties.PasswordsCount = 2; });
         ASSERT_TRUE(W.Try(cUserPassword, QStringLiteral("Druhé heslo 2")).Ok);
         ASSERT_TRUE(W.Try(QStringLiteral("Druhé heslo 2"), QStringLiteral("Třetí heslo 3")).Ok);
         for (const QString& again : {cUserPassword, QStringLiteral("Druhé heslo 2"), QStringLiteral("Třetí heslo 3")}) {
             const TLoginAnswer a = W.Try(QStringLiteral("Třetí heslo 3"), again);
             EXPECT_FALSE(a.Ok) << again.toStdString();
             EXPECT_TRUE(a.ChangePassword);
             EXPECT_EQ(a.StateMsg, Text(TLoginRule::Repeated, 3)) << again.toStdString();
         }
         // Three refused changes have gone before, and the password they tried to replace still
         // works.
         EXPECT_TRUE(W.Try(QStringLiteral("Třetí heslo 3")).Ok) << "a refused change leaves the password";
         EXPECT_TRUE(W.Try(QStringLiteral("Třetí heslo 3"), QStringLiteral("Čtvrté heslo 4")).Ok);
         // With the fourth password current, the second and third are the two remembered, so the
         // first is free again.
         EXPECT_TRUE(W.Try(QStringLiteral("Čtvrté heslo 4"), cUserPassword).Ok) << "three changes later it may return";
     }},
    {"AnAccountOfAnotherPlatformIsRefused",
     [](TAccountWorld& W) {
         // NewClient connects as apMap, so an account allowed on apIMap alone has the right
         // password and still no access.
         W.Change([](TUserRec& R) { R.Common.Properties.AppPlatforms = TAppPlatforms{apIMap}; });
         const TLoginAnswer a = W.Try(cUserPassword);
         EXPECT_FALSE(a.Ok);
         // The text names the platform the client came from, not the one the account allows.
         EXPECT_EQ(a.StateMsg, Text(TLoginRule::Platform, apMap));
         W.Change([](TUserRec& R) { R.Common.Properties.AppPlatforms = TAppPlatforms{apMap, apIMap}; });
         EXPECT_TRUE(W.Try(cUserPassword).Ok);
     }},
    {"TenWrongPasswordsLockForAWhileUnderTheDefaultPolicy",
     [](TAccountWorld& W) {
         // No policy in the application variables: five in a row lock the
         // account for a quarter of an hour; the ones after it are counted
         // too and learn nothing more.
         QStringList answers;
         for (int i = 0; i < 10; ++i) {
             const TLoginAnswer a = W.Try(QStringLiteral("špatné heslo %1").arg(i));
             EXPECT_FALSE(a.Ok) << i;
             answers << a.StateMsg;
         }
         // All ten answers are compared at once. The account is locked from the fifth on, yet the
         // sixth reads just like the first, so a wrong password can't reveal the wait.
         EXPECT_EQ(answers, QStringList(10, Text(TLoginRule::Refused)));
         // Ten and not five: the attempts made during the wait are counted as well.
         EXPECT_EQ(W.Properties().WrongLoginCount, 10);
         EXPECT_FALSE(W.Properties().AccountLock) << "a lock for a while is no administrator's lock";
         const TLoginAnswer right = W.Try(cUserPassword);
         EXPECT_FALSE(right.Ok);
         EXPECT_EQ(right.StateMsg, Text(TLoginRule::TemporarilyLocked, 15)) << "the right password waits too";
         // The administrator opens it at once by clearing the count.
         W.Change([](TUserRec& R) { R.Common.Properties.WrongLoginCount = 0; });
         EXPECT_TRUE(W.Try(cUserPassword).Ok);
     }},
    {"AShortPasswordIsRefusedOnEveryWayOfSettingIt",
     [](TAccountWorld& W) {
         // The account's own minimum, which here is higher than the general cForcedPasswordLength.
         W.Change([](TUserRec& R) { R.Common.Properties.ForcedPasswordLength = 10; });
         // Nine characters in more than ten bytes: the server counts the
         // characters of the password itself.
         const QString nine = QStringLiteral("žluťoučký");
         // The nine-character word has four accented letters and takes 13 bytes in UTF-8, so a
         // check of bytes would let it through a minimum of ten. The added digit makes exactly ten
         // characters.
         const QString ten = QStringLiteral("žluťoučký1");
         const TLoginAnswer tooShort = LoginRuleAnswerOf(TLoginRule::TooShort, 10);
         // A change the user asks for himself.
         EXPECT_EQ(W.Try(cUserPassword, nine), tooShort) << "a change of his own";
         // A change the account demands.
         W.Change([](TUserRec& R) { R.Common.Properties.ChangePassword = true; });
         EXPECT_EQ(W.Try(cUserPassword, nine), tooShort) << "a demanded change";
         // The old password is still cUserPassword, as both refused changes left it in place.
         EXPECT_TRUE(W.Try(cUserPassword, ten).Ok) << "ten characters are enough";
         // The first password after the administrator deleted it.
         ASSERT_TRUE(W.Users->PasswordReset(W.Id)) << W.Users->GetLastErrorStr().toStdString();
         // After the deletion the old password is empty, and the new one is measured by the same
         // minimum as in an ordinary change.
         EXPECT_EQ(W.Try(QString(), nine), tooShort) << "the first password after a deletion";
         EXPECT_EQ(W.Try(QString(), QStringLiteral("x")), tooShort);
         // Eleven characters, and different from the password the account had until the deletion.
         const TLoginAnswer first = W.Try(QString(), ten + QStringLiteral("!"));
         EXPECT_TRUE(first.Ok) << first.StateMsg.toStdString();
         EXPECT_TRUE(W.Try(ten + QStringLiteral("!")).Ok) << "the refused ones set nothing";
     }},
    {"EveryDemandedChangeNeedsTheLeastLengthWhateverTheAccountsOwn",
     [](TAccountWorld& W) {
         // An account as the directory import or "Přidat" makes it: no
         // minimum of its own.
         W.Change([](TUserRec& R) { R.Common.Properties.ForcedPasswordLength = 0; });
         // With no minimum of its own the account falls back on cForcedPasswordLength whenever the
         // change is demanded. That is eight: seven characters are refused below and eight are
         // taken.
         const TLoginAnswer tooShort = LoginRuleAnswerOf(TLoginRule::TooShort, cForcedPasswordLength);
         ASSERT_TRUE(W.Users->PasswordReset(W.Id)) << W.Users->GetLastErrorStr().toStdString();
         EXPECT_EQ(W.Try(QString(), QStringLiteral("x")), tooShort) << "the first password after a deletion";
         EXPECT_EQ(W.Try(QString(), QStringLiteral("1234567")), tooShort);
         // An ASSERT, because the rest of the case logs in with this password.
         ASSERT_TRUE(W.Try(QString(), QStringLiteral("12345678")).Ok) << "eight are enough";
         // A demanded change of a password that works.
         W.Change([](TUserRec& R) { R.Common.Properties.ChangePassword = true; });
         EXPECT_EQ(W.Try(QStringLiteral("12345678"), QStringLiteral("abc")), tooShort) << "a demanded change";
         // An expired one.
         W.Change([](TUserRec& R) {
             // The demand is switched off so that the expiry, 31 days against 30, is the one
             // reason left for the change.
             R.Common.Properties.ChangePassword = false;
             R.Common.Properties.DaysCount = 30;
             R.Common.Properties.LastChangePassword = Now() - 31;
         });
         EXPECT_EQ(W.Try(QStringLiteral("12345678"), QStringLiteral("abc")), tooShort) << "an expired password";
         // A change of his own keeps the account's own minimum (none).
         W.Change([](TUserRec& R) { R.Common.Properties.DaysCount = 0; });
         // DaysCount 0 means the password doesn't expire, although its last change still lies 31
         // days back. Nothing demands this change, so three characters pass.
         EXPECT_TRUE(W.Try(QStringLiteral("12345678"), QStringLiteral("abc")).Ok) << "a change of his own";
     }},
    {"TheLastAdministratorWaitsWhereAnotherIsLockedForGood",
     [](TAccountWorld& W) {
         if (W.Server == skPostgreSql)
             GTEST_SKIP() << "the database server locks every account alike";
         // The embedded server runs in this process, so replacing the clock here lets the case
         // pass over the wait without sleeping. It starts at the real time to fit the records
         // SetUp has just written.
         TScopedClock clock(QDateTime::currentDateTimeUtc());
         // A policy that would normally lock for good at the third wrong login.
         W.Policy(3, 0);
         const uint32_t admin = W.Users->GetUserID(QStringLiteral("ADMIN"));
         for (int i = 0; i < 3; ++i)
             EXPECT_FALSE(W.Try(QStringLiteral("špatně %1").arg(i), {}, QStringLiteral("ADMIN")).Ok);
         EXPECT_FALSE(W.Users->GetProperties(admin).AccountLock) << "the only administrator";
         // The policy gives 0 minutes, so the wait of the last administrator is taken from the
         // default policy's LockMinutes instead.
         EXPECT_EQ(W.Try(cAdminPassword, {}, QStringLiteral("ADMIN")).StateMsg,
                   Text(TLoginRule::TemporarilyLocked, TWrongLoginPolicy().LockMinutes));
         // A second administrator: locked for good by the same three.
         W.Change([](TUserRec& R) { R.Common.Properties.Administrator = true; });
         // With two administrators the exception no longer applies: the same limit of 3 now sets
         // the lasting lock on this one.
         for (int i = 0; i < 3; ++i)
             EXPECT_FALSE(W.Try(QStringLiteral("špatně %1").arg(i)).Ok);
         EXPECT_TRUE(W.Properties().AccountLock);
         EXPECT_EQ(W.Try(cUserPassword).StateMsg, Text(TLoginRule::Locked));
         // After the wait ADMIN logs in and is told why he waited.
         std::static_pointer_cast<TFixedClock>(Clock())->Advance(16 * 60 * 1000);
         // Sixteen minutes have passed against a wait of fifteen, so the right password is
         // accepted; the answer is a warning although the login succeeds.
         const TLoginAnswer in = W.Try(cAdminPassword, {}, QStringLiteral("ADMIN"));
         EXPECT_TRUE(in.Ok) << in.StateMsg.toStdString();
         EXPECT_EQ(in.StateType, mtWrn);
         EXPECT_TRUE(in.StateMsg.contains(QStringLiteral("posledním účtem administrátora"))) << in.StateMsg.toStdString();
         EXPECT_TRUE(W.Try(cAdminPassword, {}, QStringLiteral("ADMIN")).StateMsg.isEmpty()) << "told once";
     }},
    {"TheAdministratorsFirstPasswordObeysTheForcedLength",
     [](TAccountWorld& W) {
         const uint32_t admin = W.Users->GetUserID(QStringLiteral("ADMIN"));
         // Confirms the precondition of the checks below, which expect 8 in the refusal.
         EXPECT_EQ(W.Users->GetProperties(admin).ForcedPasswordLength, cForcedPasswordLength);
         // The first login of the installation: the embedded server's is
         // still to come; the remote one's administrator is made to change
         // his password again.
         QString current = QString::fromUtf8(cFirstPassword);
         // On the embedded server ADMIN still has the password from the environment, as SetUp
         // skipped his first login for this case. The remote administrator already has
         // cAdminPassword, so the demand is set directly in his row and TearDown clears it.
         if (W.Server == skPostgreSql) {
             current = cAdminPassword;
             TPgCluster::Get().Psql(QStringLiteral("UPDATE karbolinexcfg.users SET changepassword = 1 WHERE loginname = 'ADMIN'"));
         }
         const TLoginAnswer x = W.Try(current, QStringLiteral("x"), QStringLiteral("ADMIN"));
         EXPECT_FALSE(x.Ok);
         EXPECT_TRUE(x.ChangePassword);
         EXPECT_EQ(x.StateMsg, Text(TLoginRule::TooShort, 8));
         const TLoginAnswer seven = W.Try(current, QStringLiteral("1234567"), QStringLiteral("ADMIN"));
         EXPECT_EQ(seven.StateMsg, Text(TLoginRule::TooShort, 8)) << "the server counts the characters itself";
         // On the remote server the current password is cAdminPassword itself, so the new one has
         // to differ from it.
         const TLoginAnswer ok = W.Try(current, cAdminPassword + QStringLiteral(" nové"), QStringLiteral("ADMIN"));
         EXPECT_TRUE(ok.Ok) << ok.StateMsg.toStdString();
         // Puts the known password back: the remote server is shared with the other tests, whose
         // administrator logs in with cAdminPassword.
         EXPECT_TRUE(W.Try(cAdminPassword + QStringLiteral(" nové"), cAdminPassword, QStringLiteral("ADMIN")).Ok);
     }},
};

} // namespace

// Prepares the chosen server, its administrator and one new user for each test, and hands the
// world to the case.
class AccountRulesBoth : public ::testing::TestWithParam<TAccountParam>
{
protected:
    void SetUp() override
    {
        W.Server = GetParam().Server;
        if (W.Server == skPostgreSql) {
            KARBO_REQUIRE_PG_APP();
            W.Address = TPgAppWorld::Get().Host();
            W.Port = uint16_t(TPgAppWorld::Get().Port());
        } else {
            // The first password and the data folder are set before the library is installed, and
            // so before any client connects. The folder is new for each test, so the embedded
            // server begins as a fresh installation every time.
            TidaNexusSession::RegisterDriver();
            qputenv(cAdminPasswordEnv, cFirstPassword);
            AppServerConfigure(FDir.file(QStringLiteral("data")), {});
            InstallAppServerLibrary();
            W.Address = cAscDllAddress;
        }
        // The administrator: the remote server's has his known password,
        // the embedded one's is still the first, which his session changes
        // (unless the case is about that first change).
        W.Admin = W.NewClient();
        // Copied at once, because the Try further down makes another client and replaces LastIda.
        W.AdminIda = W.LastIda;
        QString password = cAdminPassword;
        if (W.Server == skEmbedded) {
            const bool first = std::string(GetParam().Case.Name).find("FirstPassword") != std::string::npos;
            password = QString::fromUtf8(cFirstPassword);
            if (!first) {
                // This login uses the first password and sets cAdminPassword in the same call; the
                // session then logs out so that both servers continue with the same login below.
                ASSERT_TRUE(LoginAs(*W.Admin, QStringLiteral("ADMIN"), password, cAdminPassword).Ok);
                W.Admin->Logout();
                password = cAdminPassword;
            }
        }
        // False only for the first-password case on the embedded server, where the administrator
        // must not log in before the case does.
        if (password == cAdminPassword) {
            const TLoginAnswer a = LoginAs(*W.Admin, QStringLiteral("ADMIN"), password);
            ASSERT_TRUE(a.Ok) << a.StateMsg.toStdString();
        }
        Map = std::make_shared<TMapInterface>();
        Map->SetAsc(W.Admin);
        // Opens the users' table over the administrator's session, with the database, owner and
        // application names his client reports.
        W.Users = TUsersFile::Attach(W.AdminIda->GetSession(QStringLiteral("applic")), W.Admin->GetCfgDbName(),
                                     W.Admin->GetAppOwner(), W.Admin->GetAppName());
        ASSERT_TRUE(W.Users);
        // A new user as the administration makes him, with a first password
        // of his own.
        W.Id = 6000000 + uint32_t(QRandomGenerator::global()->bounded(1000000));
        W.Login = QStringLiteral("P%1").arg(W.Id);
        TUserRec rec;
        rec.Common.UserID = W.Id;
        rec.Common.LoginName = W.Login;
        rec.Common.Name.First = QStringLiteral("Pavla");
        rec.Common.Name.Last = W.Login;
        // Must contain apMap, the platform NewClient connects as, or the first login below would
        // be refused.
        rec.Common.Properties.AppPlatforms = TAppPlatforms{apMap};
        rec.Common.Properties.ChangePassword = true;
        rec.History.CreationTime = Now();
        ASSERT_TRUE(W.Users->RecordWrite(rec)) << W.Users->GetLastErrorStr().toStdString();
        ASSERT_TRUE(W.Users->PasswordReset(W.Id)) << W.Users->GetLastErrorStr().toStdString();
        // The deleted password is given as empty and the user's known one is set in the same
        // login, the way a real user would begin.
        const TLoginAnswer first = W.Try(QString(), cUserPassword);
        ASSERT_TRUE(first.Ok) << first.StateMsg.toStdString();
        // Clears what an interrupted run may have left on the cluster, so a case that sets no
        // policy really sees the default one.
        W.DropPolicy();
    }
    void TearDown() override
    {
        // While the administrator's client is still connected, as the embedded server's variables
        // are written through its session.
        W.DropPolicy();
        W.Close();
        // The library is taken away after Close has disconnected the clients that use it.
        if (W.Server == skEmbedded) {
            qunsetenv(cAdminPasswordEnv);
            SetAscServerLibrary({});
        } else {
            TPgCluster::Get().Psql(QStringLiteral("UPDATE karbolinexcfg.users SET changepassword = 0 WHERE loginname = 'ADMIN'"));
        }
    }

    // Declared before W, so it is destroyed after it and the data folder is there as long as the
    // world.
    karbo::test::TempDir FDir;
    TAccountWorld W;
};

// The one test body; what it checks is decided by the case in the parameter.
TEST_P(AccountRulesBoth, TheServerAppliesTheAccountsRulesAtLogin)
{
    GetParam().Case.Run(W);
}

// Pairs every case with both servers, the embedded ones first, so a new row in cCases runs on both
// without further work.
std::vector<TAccountParam> AllCases()
{
    std::vector<TAccountParam> all;
    for (TServerKind s : {skEmbedded, skPostgreSql})
        for (const TAccountCase& c : cCases)
            all.push_back({s, c});
    return all;
}

// Gives names such as embedded_LockedAccountIsRefusedUntilUnlocked in place of running numbers, so
// one case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(BothServers, AccountRulesBoth, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<TAccountParam>& I) {
                             return std::string(I.param.Server == skEmbedded ? "embedded_" : "postgresql_")
                                    + I.param.Case.Name;
                         });

} // namespace karbo::test::pgapp::accountrules
