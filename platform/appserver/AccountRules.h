#pragma once
// The rules that an application server applies to an account at login, the
// same on every server: the answers' codes and texts, the wrong-login policy
// of the application variables, the expiry of a password, the platforms an
// account serves and the history of its earlier passwords. The server inside
// the program applies them in its own code; the database server applies the
// same rules in its login functions and answers with these codes, which the
// client side turns into the same texts.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/Log.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The code of a login's answer. The values are those the database server's
// login functions answer: keep them.
enum class TLoginRule : int {
    Accepted = 0,
    Refused = 1,          // unknown name or wrong password, alike
    ChangeDemanded = 2,   // the account demands a new password
    TooShort = 3,         // the new password is shorter than the account's minimum (Arg)
    Locked = 4,           // the administration locked the account
    TemporarilyLocked = 5, // too many wrong logins: Arg minutes to wait
    Platform = 6,         // the account does not serve the client's platform (Arg)
    Expired = 7,          // the password is older than the account's interval (Arg days)
    Repeated = 8,         // the new password repeats one of the last Arg
    Empty = 9,            // the new password is empty
    SetOutside = 10,      // the password was set outside the program: a new one is demanded
};

// The answer's state and text, and whether it asks for a new password.
struct TLoginRuleAnswer
{
    TMsgType State = mtErr;
    QString Text;
    bool ChangePassword = false;
};
TLoginRuleAnswer LoginRuleAnswer(TLoginRule Rule, int Arg = 0);

// The least length of a password whose change is forced, as the users'
// dialog sets it.
inline constexpr int cForcedPasswordLength = 8;
// The least length of a new password of an account whose own minimum is
// OwnMinimum: a change the account demands (Forced: a new account, a
// deleted or an expired password) needs at least cForcedPasswordLength.
inline int ForcedChangeLength(int OwnMinimum, bool Forced)
{
    return Forced ? qMax(OwnMinimum, cForcedPasswordLength) : OwnMinimum;
}

// The application variables of the wrong-login policy: after
// "WrongLoginLimit" wrong passwords in a row (0: no limit) the account is
// locked for "WrongLoginLockMinutes" minutes after the last of them, or, with
// 0 minutes, until an administrator unlocks it.
extern const QString cWrongLoginLimitVar;  // "WrongLoginLimit"
extern const QString cWrongLoginMinutesVar; // "WrongLoginLockMinutes"
struct TWrongLoginPolicy
{
    int Limit = 5;
    int LockMinutes = 15;
};
// The policy of the application variables ("name=value", names in any
// case); a variable that is missing or not a number keeps its default.
TWrongLoginPolicy WrongLoginPolicy(const QStringList& Vars);
// Whether a wrong password that makes the count WrongCount locks the account
// for good (true) or only for a while.
bool WrongLoginLocksForGood(const TWrongLoginPolicy& Policy, int WrongCount);
// The whole minutes still to wait (at least 1) when the count has reached
// the limit and the last wrong login (LastWrong, a TDateTime) is recent
// enough; 0 when the account may log in.
int WrongLoginWait(const TWrongLoginPolicy& Policy, int WrongCount, double LastWrong, double Now);

// Whether a password set at LastChange (a TDateTime; 0 = never, when the
// account's Created counts) is older than Days days (0 = never expires).
bool PasswordExpired(double LastChange, double Created, int Days, double Now);

// Whether an account of the platforms Platforms (one bit per TAppPlatform)
// serves a client of Platform. An account without any platform is of none
// of the dialog's making and is not restricted.
bool PlatformServed(uint8_t Platforms, TAppPlatform Platform);

// The stored history of earlier passwords: their stored forms, newest
// first, one a line.
QStringList PasswordHistoryForms(const QByteArray& Stored);
// The history after a change of password: the replaced one's form in front,
// then the earlier ones, Keep in all (0: none kept).
QByteArray PasswordHistoryAfterChange(const QString& ReplacedForm, const QStringList& Earlier, int Keep);

// The rules a new password of an account must obey, whether it is set at a
// login that demands it or changed later: not empty, at least MinLength
// characters, neither the password it replaces (CurrentForm, the stored
// form) nor one of EarlierForms. Accepted when it passes.
TLoginRule NewPasswordRule(const QString& NewPassword, int MinLength, const QString& CurrentForm,
                           const QStringList& EarlierForms);
