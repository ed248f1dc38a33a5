#pragma once
// The records in which users, groups, their history and the companies of the
// company register travel between tables, the application server and dialogs.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/Records.h"
#include "kernel/base/Set.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

enum TUserInfoKind : uint8_t { uikUser, uikGroup, uikServer, uikOwner, uikOperator };
using TUserInfoKinds = TSet<TUserInfoKind, 8>;
extern const std::array<QString, 5> UserInfoKindNames;
extern const std::array<QString, 5> UserInfoKindGenitives;

struct THistoryRec
{
    double CreationTime = 0; // TDateTime
    uint32_t CreationUser = 0;
    double UpdateTime = 0;
    uint32_t UpdateUser = 0;
    bool operator==(const THistoryRec&) const = default;
};

struct TIndividualRights
{
    uint32_t UserID = 0;
    uint32_t Count = 0;
};
using TIndividualRightsArray = QList<TIndividualRights>;

struct TUserLoginRec
{
    QString LoginName;
    QString Password;
    QString NewPassword;
};

struct TUserDepartmentRec
{
    uint16_t Number = 0;
    QString Name;
    bool operator==(const TUserDepartmentRec&) const = default;
};

struct TUserContactRec
{
    QString Phone;
    QString Email;
    bool operator==(const TUserContactRec&) const = default;
};

struct TPropertiesRec
{
    bool Administrator = false;
    bool SystemLogin = false;
    uint8_t ForcedPasswordLength = 0;
    uint16_t PasswordsCount = 0;
    bool ChangePassword = false;
    uint16_t DaysCount = 0;
    bool AccountLock = false;
    double LastChangePassword = 0;
    uint8_t WrongLoginCount = 0;
    double LastLoginTime = 0;
    TAppPlatforms AppPlatforms;
    bool operator==(const TPropertiesRec&) const = default;
};

struct TCommonRec
{
    uint32_t UserID = 0;
    QString LoginName;
    QString HPassword; // the stored form of the password
    TUserName Name;
    uint32_t PersonalNumber = 0;
    QString Description;
    TUserDepartmentRec Department;
    TUserContactRec Contact;
    TPropertiesRec Properties;
    bool operator==(const TCommonRec&) const = default;
};

struct TUserRec
{
    TCommonRec Common;
    QByteArray PasswordHistory; // earlier password forms
    THistoryRec History;
    bool operator==(const TUserRec&) const = default;
};
using TUserRecArray = QList<TUserRec>;
extern const TUserRec EmptyUserRec;

struct TUserInfoRec
{
    TUserInfoKind Kind = uikUser;
    uint32_t ID = 0;
    QString Name;
    QString Description;
    uint32_t Server = 0;
    uint32_t Owner = 0;
    QString AppName;
    double CreateTime = 0;
    double UpdateTime = 0;
    double DeleteTime = 0;
    bool operator==(const TUserInfoRec&) const = default;
};
using TUserInfoRecArray = QList<TUserInfoRec>;
extern const TUserInfoRec EmptyUserInfoRec;
// What the shared user information says of an entry it does not know: Kind
// and ID with the name "neznámý " and the number grouped by three ("neznámý
// 4 711"); the empty record for ID 0.
TUserInfoRec UnknownUserInfo(TUserInfoKind Kind, uint32_t ID);

struct TUsersLogRec
{
    double DateTime = 0;
    QString Msg;
    uint32_t UserId = 0;
    QString IpAddress;
    QString ComputerName;
};

// Scoped: the tree view's check types have a "ctNone" of their own, and both
// headers meet in the configuration dialogs and the tool windows.
enum class TCompanyType : uint8_t { ctNone, ctFO, ctOSVC, ctPO };
// Captions by the type's number ("Neurčeno" for TCompanyType::ctNone).
extern const std::array<QString, 4> CompanyTypeNames;

struct TBankConnection
{
    QString Name;
    QString Code;
    QString AccountPrefix;
    QString AccountNumber;
    bool operator==(const TBankConnection&) const = default;
};

struct TBankRec
{
    QString Code;
    QString Name;
    QString Swift;
};

struct TCompanyRec
{
    QString CodeBookName;
    QString CodeBookCaption;
    bool Active = false;
    uint32_t Id = 0;
    TCompanyType Type = TCompanyType::ctNone;
    QString Name;
    QString ShortName;
    TUserName PersonName;
    uint32_t PublicID = 0;
    uint32_t MainId = 0;
    QString IC;  // company registration number
    QString RC;  // personal identification number
    double Birthday = 0;
    QString DIC; // tax number
    QString IdDataBox;
    QString Street;
    QString DescriptiveNumber;
    QString OrientationNumber;
    QString POBox;
    QString Village;
    QString District;
    QString PSC;
    QString Country;
    QString Phone_1;
    QString Phone_2;
    QString Fax;
    QString Email_1;
    QString Email_2;
    QString URL;
    TBankConnection Bank;
    QString Comment;
    THistoryRec History;

    // Texts empty, numbers 0, Booleans false, dates 0, type ctNone.
    void Clear() { *this = TCompanyRec(); }
    void Init(const QString& aCodeBookName, uint32_t aId);
    // "Street 12/3a", "Street 3a", or "" without a street.
    QString FullStreet() const;
    bool operator==(const TCompanyRec&) const = default;
};
using TCompanyRecs = QList<TCompanyRec>;

// One line of a company stamp: "Caption: Value", or Value alone without a
// caption; nothing for an empty value.
void AddStampLine(const QString& Caption, const QString& Value, QStringList& Lines);
