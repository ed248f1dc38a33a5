#pragma once
// Small value records passed between the subsystems: the two-part version of
// tables and applications, the database layer's error record with its Czech
// texts, the full name of a table, and a person's name split into its parts.
#include <QList>
#include <QString>
#include <compare>
#include <cstdint>

// Two-part version. Stored as one 16-bit number Major*256 + Minor.
struct TVersion
{
    uint8_t Minor = 0;
    uint8_t Major = 0;

    static TVersion Make(uint8_t aMajor, uint8_t aMinor) { return TVersion{aMinor, aMajor}; }
    // Parses by the rule of StrToVersion: "3" is 3.0, "4.1.2.3" is 4.1.
    static TVersion Make(const QString& Text);

    void Null() { Major = Minor = 0; }
    bool IsNull() const { return Major == 0 && Minor == 0; }
    bool NotNull() const { return !IsNull(); }

    uint16_t ToWord() const { return static_cast<uint16_t>(Major * 256 + Minor); }
    static TVersion FromWord(uint16_t Value)
    {
        return TVersion{static_cast<uint8_t>(Value & 0xFF), static_cast<uint8_t>(Value >> 8)};
    }

    // "Major.Minor" in decimal.
    QString ToString() const;
    // The plain text conversion: without a dot the whole text is the minor
    // number ("3" is 0.3); everything after the first dot is one number, so
    // "4.1.2.3" is 4.0.
    static TVersion FromString(const QString& Text);

    friend bool operator==(const TVersion& a, const TVersion& b)
    {
        return a.Major == b.Major && a.Minor == b.Minor;
    }
    friend std::strong_ordering operator<=>(const TVersion& a, const TVersion& b)
    {
        if (auto c = a.Major <=> b.Major; c != 0)
            return c;
        return a.Minor <=> b.Minor;
    }
};

// Fills Version from Text: Major before the first dot, Minor up to the next
// dot; further parts are ignored. Numbers keep their low eight bits.
void StrToVersion(const QString& Text, TVersion& Version);

// The four parts of a program file's version.
struct TFileVersion
{
    uint16_t Major = 0;
    uint16_t Minor = 0;
    uint16_t Release = 0;
    uint16_t Build = 0;
};

TVersion FileVersionToVersion(const TFileVersion& V);
// "Major.Minor.Release.Build", or the empty text when all four are 0.
QString FileVersionToStr(const TFileVersion& V);

// Kinds of errors of the database access layer.
enum TidaErrorNumber {
    idaNone,
    idaError,
    idaTimeout,
    idaNotSupported,
    idaNotImplemented,
    idaModuleNotCompatible,
    idaForeignThread,
    idaConnTypeNotSupported,
    idaConnInvalidParams,
    idaConnInvalidUserPass,
    idaConnNotEstablished,
    idaConnInvalidServerVersion,
    idaConnLost,
    idaSessAlreadyExists,
    idaSessNotFound,
    idaSessNotImplemented,
    idaDbUnknown,
    idaDbInvalidName,
    idaTransCorrupted,
    idaTblOldVersion,
    idaTblUnknownVersion,
    idaTblUnknown,
    idaTblOpened,
    idaTblCreate,
    idaTblExists,
    idaTblNotExclusive,
    idaTblInvalidName,
    idaTblInvalidFieldDef,
    idaTblInvalidIndexDef,
    idaTblNoIndex,
    idaTblNoRecord,
    idaTblEmpty,
    idaTblBof,
    idaTblEof,
    idaTblTestTypeFailed,
    idaTblTestVersionDataFailed,
    idaTblTestVersionProgramFailed,
    idaTblTestOwnerFailed,
    idaTblTestAppFailed,
    idaTblTestRecSizeFailed,
    idaTblTestStructureField,
    idaTblTestStructureIndex,
    idaTblInvalidPassword,
    idaTblRestructureFailed,
    idaTblCannotReadBlob,
    idaTblCannotWriteBlob,
    idaTblCannotWriteRecord,
    idaTblMapping,
    idaSqlCannotAlloc,
    idaSqlCannotPrepare,
    idaSqlCannotExec,
};
constexpr int idaErrorNumberCount = idaSqlCannotExec + 1;

// The fixed Czech message of an error number; the empty text for a number
// outside the enumeration.
QString IdaErrorMessage(TidaErrorNumber Number);

// An error of the database access layer: its kind, the engine's own result
// code (0 when none) and further text. Two errors are equal when their kinds are.
struct TIdaError
{
    TidaErrorNumber Number = idaNone;
    int32_t DbResult = 0;
    QString Info;

    TIdaError() = default;
    TIdaError(TidaErrorNumber aNumber) : Number(aNumber) {}
    TIdaError(TidaErrorNumber aNumber, int32_t aDbResult, const QString& aInfo)
        : Number(aNumber), DbResult(aDbResult), Info(aInfo)
    {
    }

    static TIdaError Make(TidaErrorNumber aNumber, int32_t aDbResult, const QString& aInfo)
    {
        return TIdaError(aNumber, aDbResult, aInfo);
    }
    // The message of Number alone.
    QString ToString() const { return IdaErrorMessage(Number); }

    friend bool operator==(const TIdaError& a, const TIdaError& b) { return a.Number == b.Number; }
};

// The message of the error followed by the engine's result and the further
// text in parentheses, as far as they are present. Never fails.
QString IdaErrorToStr(const TIdaError& Error);

// Database, table and password of a table. A table name in angle brackets is
// a template name: suffixes and prefixes go inside the brackets.
struct TIdaFullName
{
    QString DatabaseName;
    QString TableName;
    QString Password;

    static TIdaFullName Make(const QString& aDatabaseName, const QString& aTableName,
                             const QString& aPassword)
    {
        return TIdaFullName{aDatabaseName, aTableName, aPassword};
    }

    // The table name cut before its first "_" (brackets kept).
    TIdaFullName ExcludeSuffix() const;
    TIdaFullName ChangeSuffix(const QString& Suffix) const;
    // "Database->Table".
    QString AsString() const;

    friend bool operator==(const TIdaFullName&, const TIdaFullName&) = default;
};
using TIdaFullNames = QList<TIdaFullName>;

TIdaFullName operator+(const TIdaFullName& A, const QString& Suffix);
TIdaFullName operator+(const QString& Prefix, const TIdaFullName& A);

// A person's name: titles before, given names, surname, titles after.
struct TUserName
{
    QString Prefix;
    QString First;
    QString Last;
    QString Suffix;

    void Clear();
    // "Prefix First Last, Suffix" without the empty parts.
    QString FullName() const;
    // Splits one line of text into the four parts.
    void Decompose(const QString& aFullName);

    friend bool operator==(const TUserName&, const TUserName&) = default;
};
