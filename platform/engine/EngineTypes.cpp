/*
 * Supplies the shared ground of the engine layer: the grouping and byte sizes of field types, the
 * Czech text of result codes, conversions between value kinds, name lookup in a dictionary, and
 * reports of damaged stores. An error raised here carries both a code and its text, which
 * EngineGuarded later splits into a return value and the last message. Conversions and lookups do
 * not raise on a mismatch; they answer with zero, an empty value or -1. Only the damage reports
 * keep state, one record for the process behind a mutex, and their handler runs with that mutex
 * released.
 */
#include "platform/engine/EngineTypes.h"

#include <QList>
#include <QMutex>
#include <QSet>
#include <utility>

bool IsTextFieldType(TnxFieldType t)
{
    return t == nxtChar || t == nxtWideChar || t == nxtShortString || t == nxtNullString || t == nxtWideString;
}

bool IsBlobFieldType(TnxFieldType t)
{
    return t == nxtBlob || t == nxtBlobMemo || t == nxtBlobGraphic || t == nxtBlobWideMemo;
}

bool IsIntegerFieldType(TnxFieldType t)
{
    // Dates count as integers here, but time, date-time and interval belong neither to this group
    // nor to the floating one, so callers must handle those on their own.
    switch (t) {
    case nxtBoolean: case nxtByte: case nxtWord16: case nxtWord32: case nxtInt8:
    case nxtInt16: case nxtInt32: case nxtInt64: case nxtAutoInc: case nxtDate:
        return true;
    default:
        return false;
    }
}

bool IsFloatFieldType(TnxFieldType t)
{
    return t == nxtSingle || t == nxtDouble || t == nxtExtended || t == nxtCurrency;
}

// Units matters only for byte arrays and the three string types. With 20 units a short or null
// string takes 21 bytes and a wide string 2 * (20 + 1) = 42. A blob counts as a fixed 8 bytes
// whatever its content, and an unlisted type gives 0.
int EngineFieldLength(TnxFieldType t, int units)
{
    switch (t) {
    case nxtBoolean: case nxtChar: case nxtByte: case nxtInt8:
        return 1;
    case nxtWideChar: case nxtWord16: case nxtInt16:
        return 2;
    case nxtWord32: case nxtInt32: case nxtAutoInc: case nxtSingle: case nxtDate: case nxtTime:
        return 4;
    case nxtInt64: case nxtDouble: case nxtCurrency: case nxtDateTime: case nxtBlob: case nxtBlobMemo:
    case nxtBlobGraphic: case nxtBlobWideMemo: case nxtInterval: case nxtRecRev:
        return 8;
    case nxtExtended:
        return 10;
    case nxtGuid:
        return 16;
    case nxtByteArray:
        return units;
    case nxtShortString:
        return units + 1;
    case nxtNullString:
        return units + 1;
    case nxtWideString:
        return 2 * (units + 1);
    default:
        return 0;
    }
}

QString EngineResultText(TnxResult code)
{
    switch (code) {
    case nxOK: return QString();
    case nxeBOF: return QStringLiteral("začátek záznamů");
    case nxeEOF: return QStringLiteral("konec záznamů");
    case nxeRecordNotFound: return QStringLiteral("záznam nebyl nalezen");
    case nxeEndOfBlob: return QStringLiteral("konec blobu");
    case nxeKeyViolation: return QStringLiteral("porušení jedinečnosti klíče");
    case nxeInvalidParameter: return QStringLiteral("neplatný parametr");
    case nxeUnknownAlias: return QStringLiteral("neznámý alias databáze");
    case nxeInvalidPassword: return QStringLiteral("neplatné heslo tabulky");
    case nxeUnknownDatabase: return QStringLiteral("databázi nelze otevřít");
    case nxeNoSuchTable: return QStringLiteral("tabulka neexistuje");
    case nxeTableOpen: return QStringLiteral("tabulka je otevřená");
    case nxeInvalidUserPassword: return QStringLiteral("neplatné jméno nebo heslo");
    case nxeNoSuchFile: return QStringLiteral("soubor neexistuje");
    case nxeAliasNotFound: return QStringLiteral("neznámý alias databáze");
    case nxeNoSuchIndex: return QStringLiteral("index neexistuje");
    case nxeRecordLocked: return QStringLiteral("záznam je zamčený");
    case nxeTableLocked: return QStringLiteral("tabulka je zamčená");
    case nxeTableNotExclusive: return QStringLiteral("tabulku nelze otevřít výhradně");
    case nxeNoTransaction: return QStringLiteral("žádná transakce neprobíhá");
    case nxeTransactionCorrupted: return QStringLiteral("transakce je porušená");
    case nxeReadOnly: return QStringLiteral("zápis není dovolen (jen pro čtení)");
    case nxeServerVersion: return QStringLiteral("nekompatibilní verze serveru");
    case nxeNotSupported: return QStringLiteral("není podporováno");
    case nxeInvalidFilter: return QStringLiteral("neplatná podmínka filtru");
    case nxeInvalidDictionary: return QStringLiteral("neplatný datový slovník");
    case nxeDataLoss: return QStringLiteral("změna struktury by ztratila data");
    case nxeStatementRefused: return QStringLiteral("dotaz byl odmítnut");
    case nxeTableExists: return QStringLiteral("tabulka již existuje");
    case nxeDiskFull: return QStringLiteral("disk je plný");
    case nxeCorruptFile: return QStringLiteral("soubor databáze je poškozený nebo to není databáze");
    case nxeIoError: return QStringLiteral("chyba čtení nebo zápisu souboru");
    case nxeBlobPartial: return QStringLiteral("blob přečten zčásti");
    case nxeTimeout: return QStringLiteral("vypršel časový limit");
    case nxeConnectFailed: return QStringLiteral("spojení se serverem se nepodařilo navázat");
    case nxeConnectionLost: return QStringLiteral("spojení se serverem ztraceno");
    case nxeAborted: return QStringLiteral("operace byla přerušena");
    // A code without a text of its own still shows its number, so the message stays traceable.
    default: return QStringLiteral("chyba databázového stroje %1").arg(code);
    }
}

EEngineError::EEngineError(TnxResult code, const QString& msg) : Exception(msg), FCode(code) {}

// Never returns. The detail follows the code's text in brackets, and an empty detail leaves the
// brackets out.
void RaiseEngine(TnxResult code, const QString& detail)
{
    QString text = EngineResultText(code);
    if (!detail.isEmpty())
        text += QStringLiteral(" (") + detail + QLatin1Char(')');
    throw EEngineError(code, text);
}

// A double loses its fraction towards zero (2.9 gives 2, -2.9 gives -2). Text must be a whole
// number: "12.5" gives 0, as do bytes and null, so 0 alone does not prove that a number was
// stored.
qint64 TnxValue::AsInt() const
{
    switch (FV.index()) {
    case 1: return std::get<qint64>(FV);
    case 2: return static_cast<qint64>(std::get<double>(FV));
    case 3: return std::get<QString>(FV).toLongLong();
    case 5: return TextRef().toLongLong();
    default: return 0;
    }
}

double TnxValue::AsFloat() const
{
    switch (FV.index()) {
    case 1: return static_cast<double>(std::get<qint64>(FV));
    case 2: return std::get<double>(FV);
    // QString reads numbers in the C locale whatever the system's settings: "12.5" converts,
    // "12,5" gives 0.
    case 3: return std::get<QString>(FV).toDouble();
    case 5: return TextRef().toDouble();
    default: return 0;
    }
}

QString TnxValue::AsText() const
{
    switch (FV.index()) {
    case 1: return QString::number(std::get<qint64>(FV));
    // Seventeen significant digits let a double survive the trip through text unchanged, at the
    // price of forms such as 0.10000000000000001 for 0.1.
    case 2: return QString::number(std::get<double>(FV), 'g', 17);
    case 3: return std::get<QString>(FV);
    case 4: return QString::fromUtf8(std::get<QByteArray>(FV));
    case 5: return TextRef();
    default: return QString();
    }
}

// Text comes out as UTF-8. Numbers have no byte form here and give an empty array, just as null
// does.
QByteArray TnxValue::AsBytes() const
{
    switch (FV.index()) {
    case 3: return std::get<QString>(FV).toUtf8();
    case 4: return std::get<QByteArray>(FV);
    case 5: return std::get<TUtf8>(FV).Bytes;
    default: return QByteArray();
    }
}

int TnxDictionary::FieldIndex(const QString& name) const
{
    for (int i = 0; i < Fields.size(); ++i)
        if (Fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Index numbers start at 1, because 0 means the sequential order, which an empty name also
// selects. The third entry of Indexes is thus number 3, and -1 marks an unknown name.
int TnxDictionary::IndexNumber(const QString& name) const
{
    if (name.isEmpty() || name.compare(QStringLiteral("Sequential Access Index"), Qt::CaseInsensitive) == 0)
        return 0;
    for (int i = 0; i < Indexes.size(); ++i)
        if (Indexes[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i + 1;
    return -1;
}

QString TnxDictionary::IndexName(int number) const
{
    // Number 0 and numbers out of range both give an empty name, which IndexNumber would turn back
    // into 0.
    if (number <= 0 || number > Indexes.size())
        return QString();
    return Indexes[number - 1].Name;
}

namespace {

// Lock guards the other three members. Told remembers file lists already reported, compared in
// order, so the same files listed differently count as a new report. Pending keeps reports made
// while no handler was set.
struct TStoreDamage
{
    QMutex Lock;
    TStoreDamageHandler Handler;
    QSet<QStringList> Told;
    QList<std::pair<QStringList, QString>> Pending;
};

TStoreDamage& storeDamage()
{
    static TStoreDamage d;
    return d;
}

} // namespace

void SetStoreDamageHandler(TStoreDamageHandler Handler)
{
    TStoreDamage& d = storeDamage();
    QList<std::pair<QStringList, QString>> pending;
    {
        QMutexLocker lock(&d.Lock);
        d.Handler = Handler;
        if (Handler) {
            // Emptied under the lock, so each waiting report is delivered once; its files stay in
            // Told and are not reported again.
            pending = std::exchange(d.Pending, {});
        } else {
            // Removing the handler also forgets the past: the same files can be reported anew, and
            // StoreDamageMet answers false until then.
            d.Told.clear();
            d.Pending.clear();
        }
    }
    // The mutex is not recursive, so a handler that reports damage itself would deadlock if it
    // were still held here.
    for (const auto& [files, why] : pending)
        Handler(files, why);
}

void NoteStoreDamaged(const QStringList& Files, const QString& Why)
{
    if (Files.isEmpty())
        return;
    TStoreDamage& d = storeDamage();
    TStoreDamageHandler handler;
    {
        QMutexLocker lock(&d.Lock);
        if (d.Told.contains(Files))
            return;
        // Marked before the handler runs, so a repeated report of the same files, even from inside
        // the handler, ends at the check above.
        d.Told.insert(Files);
        if (!d.Handler) {
            d.Pending.append({Files, Why});
            return;
        }
        // The call uses a copy, so a handler replaced meanwhile may still receive this one report.
        handler = d.Handler;
    }
    // Outside the lock: the handler may itself meet the store again.
    handler(Files, Why);
}

// Also true while reports are still waiting for a handler.
bool StoreDamageMet()
{
    TStoreDamage& d = storeDamage();
    QMutexLocker lock(&d.Lock);
    return !d.Told.isEmpty();
}
