#pragma once
// The vocabulary of the engine layer: field types, result codes, values and
// the data dictionary of a table. Nothing here knows about the store behind
// the layer (SQLite today, a server later).
#include "kernel/base/Exceptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <variant>

// The engine's field types. Numbers are stored in the data dictionary, so the
// values never change.
enum TnxFieldType {
    nxtBoolean = 0,
    nxtChar = 1,
    nxtWideChar = 2,
    nxtByte = 3,
    nxtWord16 = 4,
    nxtWord32 = 5,
    nxtInt8 = 6,
    nxtInt16 = 7,
    nxtInt32 = 8,
    nxtInt64 = 9,
    nxtAutoInc = 10,
    nxtSingle = 11,
    nxtDouble = 12,
    nxtExtended = 13,
    nxtCurrency = 14,
    nxtDate = 15,
    nxtTime = 16,
    nxtDateTime = 17,
    nxtInterval = 18,
    nxtBlob = 19,
    nxtBlobMemo = 20,
    nxtBlobGraphic = 21,
    nxtByteArray = 22,
    nxtShortString = 23,
    nxtNullString = 24,
    nxtWideString = 25,
    nxtBlobWideMemo = 26,
    nxtRecRev = 27,
    nxtGuid = 28,
    nxtBCD = 29,
    nxtFmtBCD = 30,
    nxtNone = 255
};

// How values are kept in the store (and so how SQL literals must be written):
//   integers, Boolean (0/1), AutoInc             -> integer
//   nxtSingle/Double/Extended/Currency           -> real
//   nxtDate      -> integer days since 1899-12-30 (the date-time double's whole
//                   part); the date 0 is kept as NULL
//   nxtTime      -> real fraction of a day (0.5 = noon), rounded to whole ms
//   nxtDateTime  -> real days since 1899-12-30; the value 0 is kept as NULL
//   nxtChar, nxtWideChar, nxtShortString, nxtNullString, nxtWideString,
//   nxtBlobMemo, nxtBlobWideMemo                 -> text
//   nxtByteArray, nxtBlob, nxtBlobGraphic        -> bytes; a blob that is a
//                   link to an outside file keeps the file name as text:
//                   written as a text value (made absolute), it reads as
//                   the file's content, and a missing file is an error
bool IsTextFieldType(TnxFieldType t);
bool IsBlobFieldType(TnxFieldType t);
bool IsIntegerFieldType(TnxFieldType t);
bool IsFloatFieldType(TnxFieldType t);
// The engine's nominal size of a field of the type (Units for byte arrays and
// strings), reported as the physical size of a field.
int EngineFieldLength(TnxFieldType t, int units);

// Result codes of engine calls: 0 for success. The numbers the database layer
// maps to its own errors are kept as they were known to callers.
using TnxResult = int;
enum : int {
    nxOK = 0,
    nxeBOF = 8705,                // the beginning of the records was reached
    nxeEOF = 8706,                // the end of the records was reached
    nxeRecordNotFound = 8710,     // no record at the cursor / no such key
    nxeEndOfBlob = 8711,          // a blob read past its end
    nxeKeyViolation = 9729,       // a unique index would hold a key twice
    nxeInvalidParameter = 9986,   // a call with arguments that make no sense
    nxeUnknownAlias = 10014,      // no alias of that name
    nxeInvalidPassword = 10015,   // the table's password was not given
    nxeUnknownDatabase = 10018,   // the database cannot be opened
    nxeNoSuchTable = 10024,
    nxeTableOpen = 10031,         // the table is open and so cannot be dropped/renamed
    nxeInvalidUserPassword = 10036,
    nxeNoSuchFile = 10039,
    nxeNoSuchIndex = 10040,
    // The second code by which the engine answers an unknown alias: given by
    // the open of a database, where the alias list answers nxeUnknownAlias.
    // Callers treat both alike.
    nxeAliasNotFound = 10067,
    nxeRecordLocked = 10241,      // another cursor holds the record's lock
    nxeTableLocked = 10243,       // another cursor holds a table lock
    nxeTableNotExclusive = 10253, // the table is used in a way that excludes this open
    nxeNoTransaction = 10257,
    nxeTransactionCorrupted = 10259,
    nxeReadOnly = 10260,          // the store or the cursor allows no writing
    nxeConnectFailed = 11275,     // no connection to the server could be made
    nxeConnectionLost = 11276,    // the connection to the server was lost
    nxeServerVersion = 12039,
    nxeNotSupported = 12289,
    nxeInvalidFilter = 12290,     // a filter condition the engine cannot run
    nxeInvalidDictionary = 12291, // a dictionary that cannot be built
    nxeDataLoss = 12292,          // a restructure would lose data
    nxeStatementRefused = 12293,  // user-written SQL reached beyond the data (see IBackendConnection::SetUserSql)
    nxeTableExists = 13060,
    nxeDiskFull = 13062,
    nxeCorruptFile = 13063,       // the file is damaged or is no database
    nxeIoError = 13064,
    nxeBlobPartial = 15440,
    nxeTimeout = 15461,
    nxeAborted = 15499,           // the caller stopped a long operation
    nxeGeneral = 15500            // anything else the store reported
};

// How long a call waits for a lock that another connection holds before it
// answers nxeTimeout: opening a database or table, and the short reads and
// writes of a table's streams that the driver makes on its own.
constexpr int EngineOpenTimeoutMs = 10000;
constexpr int EngineStreamTimeoutMs = 5000;
// How long the reads and writes of an open table of the database layer wait.
constexpr int TableCursorTimeoutMs = 60000;

// The engine's own text for a result code (the "Info" of the layer's errors).
QString EngineResultText(TnxResult code);

// A store that SQLite found damaged (its header or pages no longer what was
// written) is told once a process to the program's handler, on the thread
// that met the damage: the caller of the failing call gets its failure as
// well, but many readers take what they cannot read for nothing there, and
// only the handler names the file. Files are the store files the failing
// connection had open (one, unless a query had others attached); Why is the
// store's own reason. Damage met before a handler is set is told when one is;
// setting none (the program's end) forgets what was met.
using TStoreDamageHandler = std::function<void(const QStringList& Files, const QString& Why)>;
void SetStoreDamageHandler(TStoreDamageHandler Handler);
void NoteStoreDamaged(const QStringList& Files, const QString& Why);
// Whether this process met a damaged store: a program then rewrites nothing
// of its own accord over what it could not read.
bool StoreDamageMet();

// Raised inside the layer; every public call turns it into its result code.
class EEngineError : public Exception
{
public:
    EEngineError(TnxResult code, const QString& msg);
    TnxResult Code() const { return FCode; }
    QString ClassName() const override { return QStringLiteral("EEngineError"); }

private:
    TnxResult FCode;
};
[[noreturn]] void RaiseEngine(TnxResult code, const QString& detail = QString());

// One field value as it travels between the layer and its callers.
class TnxValue
{
public:
    TnxValue() = default;
    static TnxValue Int(qint64 v) { TnxValue r; r.FV = v; return r; }
    static TnxValue Float(double v) { TnxValue r; r.FV = v; return r; }
    static TnxValue Text(const QString& v) { TnxValue r; r.FV = v; return r; }
    static TnxValue Bytes(const QByteArray& v) { TnxValue r; r.FV = v; return r; }
    // A text given as its UTF-8 (well-formed), which a store keeping UTF-8
    // takes as it is; everywhere else it is the text QString::fromUtf8 reads.
    static TnxValue TextUtf8(const QByteArray& v) { TnxValue r; r.FV = TUtf8{v}; return r; }

    bool IsNull() const { return FV.index() == 0; }
    bool IsInt() const { return FV.index() == 1; }
    bool IsFloat() const { return FV.index() == 2; }
    bool IsText() const { return FV.index() == 3 || FV.index() == 5; }
    bool IsBytes() const { return FV.index() == 4; }

    qint64 AsInt() const;
    double AsFloat() const;
    QString AsText() const;
    QByteArray AsBytes() const;
    // The stored alternative, without conversion; a text given as its UTF-8
    // is read into its text here, once.
    const QString& TextRef() const
    {
        if (const TUtf8* u = std::get_if<TUtf8>(&FV))
            FV = QString::fromUtf8(u->Bytes);
        return std::get<QString>(FV);
    }
    const QByteArray& BytesRef() const { return std::get<QByteArray>(FV); }
    // The UTF-8 of a text given as it; null for any other value.
    const QByteArray* Utf8Ref() const
    {
        const TUtf8* u = std::get_if<TUtf8>(&FV);
        return u ? &u->Bytes : nullptr;
    }

    bool operator==(const TnxValue& o) const
    {
        if (FV.index() == 5 || o.FV.index() == 5)
            return IsText() && o.IsText() && TextRef() == o.TextRef();
        return FV == o.FV;
    }

private:
    struct TUtf8
    {
        QByteArray Bytes;
        bool operator==(const TUtf8&) const = default;
    };
    mutable std::variant<std::monostate, qint64, double, QString, QByteArray, TUtf8> FV;
};

using TnxValues = QVector<TnxValue>;

// A field of the data dictionary.
struct TnxFieldDesc
{
    QString Name;
    QString Description;
    TnxFieldType Type = nxtInt32;
    int Units = 0;     // characters of a string, bytes of a byte array
    int Decimals = 0;
    bool Required = false;
};

// One key field of an index.
struct TnxKeyField
{
    QString Field;
    bool IgnoreCase = false; // text fields only
    bool Descending = false;
    int LocaleId = 0;        // 5 = Czech, kept for callers; text keys always sort Czech
};

struct TnxIndexDesc
{
    QString Name;
    QString Description;
    bool AllowDups = true;
    QVector<TnxKeyField> Fields;
};

// The data dictionary of a table. Index number 0 is the sequential index (the
// order in which records were added); Indexes[i] has the number i + 1.
struct TnxDictionary
{
    QVector<TnxFieldDesc> Fields;
    QVector<TnxIndexDesc> Indexes;
    int DefaultIndex = 0;  // an index number
    int BlockSize = 8192;  // bytes
    int InitSize = 10;     // blocks
    int GrowSize = 10;     // blocks
    QString RecordEngine = QStringLiteral("Default");
    QString EncryptionEngine;
    QString Description;

    int FieldIndex(const QString& name) const;       // -1 when absent
    int IndexNumber(const QString& name) const;      // 0 for "" / "Sequential Access Index", -1 when absent
    QString IndexName(int number) const;             // "" for 0
};

// A field mapping of a restructure: the new field Target takes the old field
// Source; when the value cannot be kept, the data-loss action decides.
enum TnxDataLossAction { dlaFail, dlaNull };
struct TnxFieldMap
{
    QString Target;
    QString Source;
    TnxDataLossAction DataLoss = dlaFail;
};

// Progress of a long operation: (done flag, records done, records in all).
// Setting the flag stops the operation and rolls it back.
using TnxProgress = std::function<void(bool& stop, qint64 done, qint64 total)>;

enum TnxOpenMode { omReadWrite, omReadOnly };
enum TnxShareMode { smShared, smExclusive };
enum TnxLockType { nxltReadLock, nxltWriteLock };
enum TnxLockPresent { lpNotAtAll, lpYesByUs, lpYesByAnother };
// Search actions of SetToKey.
enum TnxSearchKeyAction { skaEqual, skaEqualFirst = skaEqual, skaEqualLast, skaGreater, skaGreaterEqual, skaLess, skaLessEqual };
