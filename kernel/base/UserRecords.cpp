/*
 * Supplies the Czech captions for record kinds, the empty records, and small helpers that fill or
 * print user and company records.
 */
#include "kernel/base/UserRecords.h"

#include "kernel/base/CommonRoutines.h"

// Indexed by the number of TUserInfoKind, as are the genitives below, so the order must follow
// that enumeration.
const std::array<QString, 5> UserInfoKindNames = {
    QStringLiteral("Uživatel"), QStringLiteral("Skupina"), QStringLiteral("Server"),
    QStringLiteral("Firma"), QStringLiteral("Operátor")};
const std::array<QString, 5> UserInfoKindGenitives = {
    QStringLiteral("uživatele"), QStringLiteral("skupiny"), QStringLiteral("serveru"),
    QStringLiteral("firmy"), QStringLiteral("operátora")};
const std::array<QString, 4> CompanyTypeNames = {
    QStringLiteral("Neurčeno"), QStringLiteral("Fyzická osoba"), QStringLiteral("Fyzická osoba-OSVČ"),
    QStringLiteral("Právnická osoba")};

const TUserRec EmptyUserRec{};
const TUserInfoRec EmptyUserInfoRec{};

void TCompanyRec::Init(const QString& aCodeBookName, uint32_t aId)
{
    // Clearing first keeps a reused record from carrying over fields of the previous company.
    Clear();
    CodeBookName = aCodeBookName;
    Id = aId;
}

QString TCompanyRec::FullStreet() const
{
    if (Street.isEmpty())
        return QString();
    QString r = Street;
    if (!DescriptiveNumber.isEmpty())
        r += u' ' + DescriptiveNumber;
    // The slash only separates two numbers; an orientation number that stands alone follows the
    // street after a space.
    if (!OrientationNumber.isEmpty())
        r += (DescriptiveNumber.isEmpty() ? QStringLiteral(" ") : QStringLiteral("/")) + OrientationNumber;
    return r;
}

void AddStampLine(const QString& Caption, const QString& Value, QStringList& Lines)
{
    if (Value.isEmpty())
        return;
    Lines.append(Caption.isEmpty() ? Value : Caption + QStringLiteral(": ") + Value);
}

TUserInfoRec UnknownUserInfo(TUserInfoKind Kind, uint32_t ID)
{
    TUserInfoRec r;
    // Kind is not taken over here, so the result equals EmptyUserInfoRec whichever kind was asked
    // for.
    if (ID == 0)
        return r;
    r.Kind = Kind;
    r.ID = ID;
    // A double holds every 32-bit number exactly, so no digit of the ID is lost.
    r.Name = QStringLiteral("neznámý ") + FloatToStrGrouped(0, false, double(ID));
    return r;
}
