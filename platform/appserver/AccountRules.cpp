/*
 * Decides whether a login or a new password meets the account's rules and words the answer for the
 * user. The functions keep no state: counts, times, limits and the current time come in as
 * arguments, with times in days. The wrong-login functions take the policy that WrongLoginPolicy
 * reads from "name=value" lines, and LoginRuleAnswer turns a rule into its text.
 */
#include "platform/appserver/AccountRules.h"

#include "kernel/base/PasswordHash.h"
#include "kernel/base/Records.h"
#include "kernel/users/UsersFile.h"

#include <cmath>

const QString cWrongLoginLimitVar = QStringLiteral("WrongLoginLimit");
const QString cWrongLoginMinutesVar = QStringLiteral("WrongLoginLockMinutes");

// The meaning of Arg depends on the rule: smallest length, minutes to wait, platform index, age in
// days or number of remembered passwords. Cases that set only Text leave the other members at
// their defaults.
TLoginRuleAnswer LoginRuleAnswer(TLoginRule Rule, int Arg)
{
    TLoginRuleAnswer a;
    switch (Rule) {
    case TLoginRule::Accepted:
        a.State = mtInf;
        break;
    case TLoginRule::Refused:
        a.Text = IdaErrorToStr(TIdaError(idaConnInvalidUserPass));
        break;
    case TLoginRule::ChangeDemanded:
        a = {mtWrn, QStringLiteral("Při přihlášení bude uživatel vyzván ke změně hesla"), true};
        break;
    case TLoginRule::TooShort:
        a = {mtWrn, QStringLiteral("Nové heslo je příliš krátké, nejmenší povolená délka je %1").arg(Arg), true};
        break;
    case TLoginRule::Locked:
        a.Text = QStringLiteral("Účet je zablokován. Odblokovat ho může administrátor.");
        break;
    case TLoginRule::TemporarilyLocked:
        a.Text = QStringLiteral("Účet je po opakovaném chybném přihlášení dočasně zablokován. "
                                "Přihlaste se znovu za %1 min.")
                     .arg(Arg);
        break;
    case TLoginRule::Platform:
        a.Text = QStringLiteral("Účet není určen pro platformu „%1“.")
                     .arg(Arg >= 0 && Arg < AppPlatformCount ? AppPlatformCaptions[size_t(Arg)]
                                                             : QString::number(Arg));
        break;
    case TLoginRule::Expired:
        a = {mtWrn, QStringLiteral("Heslo je starší než %1 dní, zadejte nové heslo").arg(Arg), true};
        break;
    case TLoginRule::Repeated:
        a = {mtWrn,
             Arg > 1 ? QStringLiteral("Nové heslo se nesmí shodovat s žádným z posledních %1 hesel").arg(Arg)
                     : QStringLiteral("Nové heslo se nesmí shodovat s původním"),
             true};
        break;
    case TLoginRule::Empty:
        a = {mtWrn, QStringLiteral("Nové heslo musí být vyplněno"), true};
        break;
    case TLoginRule::SetOutside:
        a = {mtWrn,
             QStringLiteral("Heslo účtu bylo změněno mimo program (přímo na serveru databáze), "
                            "přihlášení je odmítnuto. Zadejte nové heslo podle pravidel účtu."),
             true};
        break;
    }
    return a;
}

// Names are compared without regard to case, and a later line overrides an earlier one. A line
// without "=", with a negative value or with one that is not a whole number is skipped, so the
// policy's default stays.
TWrongLoginPolicy WrongLoginPolicy(const QStringList& Vars)
{
    TWrongLoginPolicy p;
    for (const QString& v : Vars) {
        const QString name = v.section(QLatin1Char('='), 0, 0).trimmed();
        bool ok = false;
        const int value = v.section(QLatin1Char('='), 1).trimmed().toInt(&ok);
        if (!ok || value < 0)
            continue;
        if (name.compare(cWrongLoginLimitVar, Qt::CaseInsensitive) == 0)
            p.Limit = value;
        else if (name.compare(cWrongLoginMinutesVar, Qt::CaseInsensitive) == 0)
            p.LockMinutes = value;
    }
    return p;
}

// Zero minutes means a lock without end. WrongLoginWait returns 0 for the same policy, so callers
// need both functions to tell a permanent lock from none.
bool WrongLoginLocksForGood(const TWrongLoginPolicy& Policy, int WrongCount)
{
    return Policy.Limit > 0 && WrongCount >= Policy.Limit && Policy.LockMinutes == 0;
}

int WrongLoginWait(const TWrongLoginPolicy& Policy, int WrongCount, double LastWrong, double Now)
{
    if (Policy.Limit <= 0 || WrongCount < Policy.Limit || Policy.LockMinutes <= 0 || LastWrong <= 0)
        return 0;
    // One day has 1440 minutes. With a lock of 15 minutes and the last wrong login 10.5 minutes
    // ago, 4.5 are left and 5 is returned, so the announced wait is not too short.
    const double left = (LastWrong + Policy.LockMinutes / 1440.0 - Now) * 1440.0;
    return left > 0 ? qMax(1, int(std::ceil(left))) : 0;
}

// Counts from creation when the password was never changed. With Days 90 it is still valid at
// exactly 90 days and expires just after; Days 0 turns the rule off.
bool PasswordExpired(double LastChange, double Created, int Days, double Now)
{
    const double from = LastChange > 0 ? LastChange : Created;
    return Days > 0 && from > 0 && Now - from > Days;
}

bool PlatformServed(uint8_t Platforms, TAppPlatform Platform)
{
    // An empty mask serves every platform. Otherwise bit n stands for platform n: mask 5 serves 0
    // and 2. Values from 8 up have no bit in the byte.
    return Platforms == 0 || (int(Platform) < 8 && (Platforms & (1u << int(Platform))) != 0);
}

QStringList PasswordHistoryForms(const QByteArray& Stored)
{
    return QString::fromLatin1(Stored).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Newest first, in the format PasswordHistoryForms splits: with Keep 2, replaced C and earlier B,
// A give C and B. A negative Keep becomes 0, because mid would take a length of -1 as the whole
// list.
QByteArray PasswordHistoryAfterChange(const QString& ReplacedForm, const QStringList& Earlier, int Keep)
{
    QStringList kept;
    if (!ReplacedForm.isEmpty())
        kept << ReplacedForm;
    kept << Earlier;
    return kept.mid(0, qMax(0, Keep)).join(QLatin1Char('\n')).toLatin1();
}

TLoginRule NewPasswordRule(const QString& NewPassword, int MinLength, const QString& CurrentForm,
                           const QStringList& EarlierForms)
{
    // Tested before the length, so an empty password is refused even when the smallest length is
    // 0. The hash checks come last, after the cheap ones.
    if (NewPassword.isEmpty())
        return TLoginRule::Empty;
    if (NewPassword.size() < MinLength)
        return TLoginRule::TooShort;
    if (!CurrentForm.isEmpty() && PasswordHashCheck(NewPassword, CurrentForm))
        return TLoginRule::Repeated;
    for (const QString& form : EarlierForms)
        if (PasswordHashCheck(NewPassword, form))
            return TLoginRule::Repeated;
    return TLoginRule::Accepted;
}
