/*
 * Holds the stored layout of the four user tables as column lists, index lists and version data,
 * and takes from it the limits that a user's texts must meet. The lists are built on the first
 * call and then shared by reference. CheckUserTexts does the work both for UserFieldsTooLong,
 * which only reports, and for FitUserFields, which also cuts, reading its limits from UsersFields.
 * Group identifiers are hashes of owner, application and name, so FindSystemGroup recognises a
 * system group by hashing the fixed names again, not by reading a table.
 */
#include "kernel/users/UsersTables.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/PasswordHash.h"

// The position is the TSystemGroup value, since FindSystemGroup casts the index back to the
// enumeration, so the order must follow it. The texts also enter the hash of MakeGroupID: a
// changed text gives that group another identifier, and rows stored under the old one no longer
// match.
const std::array<QString, SystemGroupCount> SystemGroupNames = {
    QStringLiteral("Hosté"), QStringLiteral("Uživatelé"), QStringLiteral("Správci")};

const QString cUsersTable = QStringLiteral("Users");
const QString cGroupsTable = QStringLiteral("Groups");
const QString cMembershipTable = QStringLiteral("Membership");
const QString cRightsTable = QStringLiteral("Rights");
const QString cAdminLoginName = QStringLiteral("ADMIN");

const TidaFields& UsersFields()
{
    // Built once, on the first call, so callers may keep the reference. Being local, the list does
    // not depend on the order in which units initialise their globals.
    static const TidaFields f = MakeIdaFields({
        TidaField::Make("UserID", "", idaWord32, 0, fmData, "Identifikátor uživatele"),
        TidaField::Make("LoginName", "", idaAnsiString, 30, fmData, "Přihlašovací jméno"),
        // The stored password form is a tagged PBKDF2 text (PasswordHash.h),
        // longer than a bare hexadecimal digest: the users' table file of the
        // administration must declare the same size.
        TidaField::Make("HPassword", "", idaAnsiString, PasswordHashMaxLength, fmData, "Hash hesla"),
        TidaField::Make("NamePrefix", "", idaAnsiString, 20, fmData, "Titul"),
        TidaField::Make("FirstName", "", idaAnsiString, 20, fmData, "Křestní"),
        TidaField::Make("LastName", "Name", idaAnsiString, 20, fmData, "Příjmení"),
        TidaField::Make("NameSuffix", "", idaAnsiString, 20, fmData, "Za příjmením"),
        TidaField::Make("PersonalNumber", "", idaWord32, 0, fmData, "Osobní číslo"),
        TidaField::Make("Description", "", idaAnsiString, 60, fmData, "Popis"),
        TidaField::Make("DepartmentNumber", "", idaWord16, 0, fmData, "Číslo oddělení"),
        TidaField::Make("DepartmentName", "", idaAnsiString, 60, fmData, "Název oddělení"),
        TidaField::Make("Phone", "", idaAnsiString, 17, fmData, "Telefon"),
        TidaField::Make("Email", "", idaAnsiString, 50, fmData, "E-mail"),
        TidaField::Make("Administrator", "", idaBoolean, 0, fmData, "Účet má administrátorská práva"),
        TidaField::Make("SystemLogin", "", idaBoolean, 0, fmData, "Přihlášení podle systémových práv"),
        TidaField::Make("ForcedPasswordLength", "", idaByte, 0, fmData, "Délka povinného hesla"),
        TidaField::Make("PasswordsCount", "", idaWord16, 0, fmData, "Max. počet hesel v historii"),
        TidaField::Make("ChangePassword", "", idaBoolean, 0, fmData, "Vynucení změny hesla"),
        TidaField::Make("DaysCount", "", idaWord16, 0, fmData, "Počet dní automatické změny hesla"),
        TidaField::Make("AccountLocks", "", idaByte, 0, fmData, "Typ blokace účtu"),
        TidaField::Make("LockTime", "", idaDateTime, 0, fmData, "Datum a čas dočasné blokace účtu"),
        TidaField::Make("WrongLoginCount", "", idaByte, 0, fmData, "Počet neúspěšných přihlášení"),
        TidaField::Make("LastLoginTime", "", idaDateTime, 0, fmData, "Poslední úspěšné přihlášení"),
        TidaField::Make("MapPlatforms", "", idaByte, 0, fmData, "Podporované platformy"),
        TidaField::Make("PasswordHistory", "", idaBlob, 0, fmData, "Historie hesel"),
        TidaField::Make("CreationDate", "", idaDateTime, 0, fmData, "Datum založení"),
        TidaField::Make("CreationUser", "", idaWord32, 0, fmData, "Založil"),
        TidaField::Make("LastUpdate", "", idaDateTime, 0, fmData, "Datum aktualizace"),
        TidaField::Make("UpdateUser", "", idaWord32, 0, fmData, "Aktualizoval"),
    });
    return f;
}

namespace {

// The texts of a user's record with their columns, in the dialog's order.
struct TUserText
{
    const char* Caption;
    const char* Field;
    // Exactly one of Text and NamePart is set in a row: Text for a member of the record itself,
    // NamePart for a part of its Name. UserText relies on this and would otherwise follow a null
    // member pointer.
    QString TCommonRec::*Text;
    QString TUserName::*NamePart;
};

const TUserText cUserTexts[] = {
    {"Přihlašovací jméno", "LoginName", &TCommonRec::LoginName, nullptr},
    {"Titul před jménem", "NamePrefix", nullptr, &TUserName::Prefix},
    {"Křestní jméno", "FirstName", nullptr, &TUserName::First},
    {"Příjmení", "LastName", nullptr, &TUserName::Last},
    {"Titul za jménem", "NameSuffix", nullptr, &TUserName::Suffix},
    {"Popis", "Description", &TCommonRec::Description, nullptr},
};

// The name must match exactly, case included. An unknown one gives 0, which CheckUserTexts takes
// as no limit, so the names in cUserTexts must stay spelled as in UsersFields.
int UsersColumnSize(const char* Field)
{
    for (const TidaField& f : UsersFields())
        if (f.Name == QLatin1String(Field))
            return f.DataSize;
    return 0;
}

QString& UserText(TCommonRec& C, const TUserText& T)
{
    return T.Text ? C.*T.Text : C.Name.*T.NamePart;
}

// Reports and cuts in one pass, so both public functions agree on what is too long. The record
// comes by plain reference because Fit shortens it in place; without Fit it stays as it was.
QList<TUserFieldTooLong> CheckUserTexts(TCommonRec& C, bool Fit)
{
    QList<TUserFieldTooLong> found;
    const auto check = [&](const QString& Caption, QString& Text, int Limit) {
        // A text exactly at the limit passes. With a limit of 20, a first name of 20 characters
        // stays, while one of 22 is reported with 20 and 22 and, with Fit, becomes 20 long. The
        // length is noted before the cut.
        if (Limit > 0 && Text.size() > Limit) {
            found.append({Caption, Limit, int(Text.size())});
            if (Fit)
                Text.truncate(Limit);
        }
    };
    for (const TUserText& t : cUserTexts)
        check(QString::fromUtf8(t.Caption), UserText(C, t), UsersColumnSize(t.Field));
    // These texts lie in nested records that the member pointers of TUserText cannot reach, so
    // they are checked one by one after the table.
    check(QStringLiteral("Název oddělení"), C.Department.Name, UsersColumnSize("DepartmentName"));
    check(QStringLiteral("Telefon"), C.Contact.Phone, UsersColumnSize("Phone"));
    check(QStringLiteral("E-mail"), C.Contact.Email, UsersColumnSize("Email"));
    return found;
}

} // namespace

QString TUserFieldTooLong::Text() const
{
    return QStringLiteral("%1 smí mít nejvýše %2 znaků (zadáno %3).").arg(Caption).arg(Limit).arg(Length);
}

QList<TUserFieldTooLong> UserFieldsTooLong(const TCommonRec& Common)
{
    TCommonRec copy = Common;
    return CheckUserTexts(copy, false);
}

QList<TUserFieldTooLong> FitUserFields(TCommonRec& Common)
{
    return CheckUserTexts(Common, true);
}

const TidaIndices& UsersIndices()
{
    // The indices name their columns as UsersFields does, joined by semicolons. FirstName and
    // LastName hold the same four columns and differ only in which name sorts first.
    static const TidaIndices i = MakeIdaIndices({
        TidaIndex::Make("UserID", "UserID", "Identifikátor uživatele", true, true, false, false),
        TidaIndex::Make("LoginName", "LoginName", "Přihlašovací jméno", false, true, false, false),
        TidaIndex::Make("FirstName", "FirstName;LastName;NamePrefix;NameSuffix", "Křestní Příjmení", false, true,
                        false, false),
        TidaIndex::Make("LastName", "LastName;FirstName;NamePrefix;NameSuffix", "Příjmení, Křestní", false, true,
                        false, false),
        TidaIndex::Make("PersonalNumber", "PersonalNumber", "Osobní číslo", false, false, false, false),
    });
    return i;
}

const TidaFields& GroupsFields()
{
    static const TidaFields f = MakeIdaFields({
        TidaField::Make("GroupID", "", idaWord32, 0, fmData, "Identifikátor skupiny"),
        TidaField::Make("Name", "", idaAnsiString, 30, fmData, "Název"),
        TidaField::Make("Description", "", idaAnsiString, 60, fmData, "Popis"),
        TidaField::Make("CreationDate", "", idaDateTime, 0, fmData, "Datum založení"),
        TidaField::Make("CreationUser", "", idaWord32, 0, fmData, "Založil"),
        TidaField::Make("LastUpdate", "", idaDateTime, 0, fmData, "Datum aktualizace"),
        TidaField::Make("UpdateUser", "", idaWord32, 0, fmData, "Aktualizoval"),
    });
    return f;
}

const TidaIndices& GroupsIndices()
{
    static const TidaIndices i = MakeIdaIndices({
        TidaIndex::Make("GroupID", "GroupID", "Identifikátor skupiny", true, true, false, false),
        TidaIndex::Make("Name", "Name", "Název", false, true, false, false),
    });
    return i;
}

const TidaFields& MembershipFields()
{
    static const TidaFields f = MakeIdaFields({
        TidaField::Make("UserID", "", idaWord32, 0, fmData, "Identifikátor uživatele"),
        TidaField::Make("GroupID", "", idaWord32, 0, fmData, "Identifikátor skupiny"),
    });
    return f;
}

const TidaIndices& MembershipIndices()
{
    // The same pair in both orders: one index leads with the user, the other with the group, so
    // rows can be looked up from either side.
    static const TidaIndices i = MakeIdaIndices({
        TidaIndex::Make("MembershipUser", "UserID;GroupID", "", true, true, false, false),
        TidaIndex::Make("MembershipGroup", "GroupID;UserID", "", false, true, false, false),
    });
    return i;
}

const TidaFields& RightsFields()
{
    static const TidaFields f = MakeIdaFields({
        TidaField::Make("ID", "", idaWord32, 0, fmData, "Identifikátor uživatele/skupiny"),
        TidaField::Make("Data", "", idaAnsiText, 0, fmData, "Práva"),
        TidaField::Make("CreationTime", "", idaDateTime, 0, fmData, "Datum založení"),
        TidaField::Make("CreationUser", "", idaWord32, 0, fmData, "Založil"),
        TidaField::Make("UpdateTime", "", idaDateTime, 0, fmData, "Datum aktualizace"),
        TidaField::Make("UpdateUser", "", idaWord32, 0, fmData, "Aktualizoval"),
    });
    return f;
}

const TidaIndices& RightsIndices()
{
    static const TidaIndices i = MakeIdaIndices({
        TidaIndex::Make("ID", "ID", "", true, true, false, false),
    });
    return i;
}

namespace {

TidaTableInfo Info(TidaFileType Type, uint8_t Major, uint8_t Minor, int32_t RecordSize, uint32_t Owner,
                   const QString& AppName)
{
    return TidaTableInfo::Make(Type, TVersion::Make(Major, Minor), RecordSize, Owner, AppName);
}

} // namespace

TidaTableInfo UsersTableInfo(uint32_t Owner, const QString& AppName)
{
    // The size of 105 matches the column list when a text or blob counts 4 bytes, a date 8, and
    // numbers and flags their own width. Text lengths do not enter it, but adding or removing a
    // column changes the sum.
    return Info(ftUsers, 2, 8, 105, Owner, AppName);
}

TidaTableInfo GroupsTableInfo(uint32_t Owner, const QString& AppName)
{
    // By the same count, five columns of 4 bytes and two dates of 8 give 36.
    return Info(ftGroups, 1, 5, 36, Owner, AppName);
}

TidaTableInfo MembershipTableInfo(uint32_t Owner, const QString& AppName)
{
    return Info(ftMembership, 1, 3, 8, Owner, AppName);
}

TidaTableInfo RightsTableInfo(uint32_t Owner, const QString& AppName)
{
    return Info(ftRights, 1, 5, 32, Owner, AppName);
}

uint32_t MakeGroupID(uint32_t Owner, const QString& AppName, const QString& GroupName)
{
    // The parts are joined without a separator: owner 12, application "Geo" and group "Hosté" hash
    // the bytes of "12GEOHOSTÉ". Rows are stored under this value, so the joining, the
    // upper-casing and the code page must stay as they are.
    return ElfHash(StrToAnsiBytes(QString::number(Owner) + AnsiUpperCase(AppName) + AnsiUpperCase(GroupName)));
}

bool FindSystemGroup(uint32_t Owner, const QString& AppName, uint32_t GroupID, TSystemGroup& Group)
{
    // A hash cannot be turned back into a name, so each system name is hashed for this owner and
    // application and compared. Group stays untouched when none matches, so read it only after
    // true.
    for (int g = 0; g < SystemGroupCount; ++g)
        if (MakeGroupID(Owner, AppName, SystemGroupNames[size_t(g)]) == GroupID) {
            Group = TSystemGroup(g);
            return true;
        }
    return false;
}
