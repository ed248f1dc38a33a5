/*
 * Opens an outside database through Qt's ODBC driver and reads its tables as text. Open turns the
 * prepared connection string first into an ODBC string and then into the database name that makes
 * Qt pass that string on; Tables and ReadTable work only after it has succeeded. The connection
 * lives in Qt's registry under the object's own name and is fetched from there each time, so no
 * handle is kept as a member. Failures of Open and ReadTable go through Fail, which cuts the known
 * secrets out of the text, keeps it and logs it.
 */
#include "accidents/data/OutsideDb.h"

#include "accidents/data/ConnectionRec.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace {

using TAttributes = QList<std::pair<QString, QString>>;

// "key=value;..." with values in braces ("}}" a brace of the value) or in
// double quotes ("" a quote of the value).
TAttributes ParseAttributes(const QString& S)
{
    // For Provider=X;Data Source="a;b" the result is the pairs Provider, X and Data Source, a;b.
    // The pairs keep their order, and repeated keys are all kept.
    TAttributes out;
    qsizetype i = 0;
    const qsizetype n = S.size();
    while (i < n) {
        const qsizetype eq = S.indexOf(QLatin1Char('='), i);
        const qsizetype semi = S.indexOf(QLatin1Char(';'), i);
        // The next semicolon comes before the next equals sign, or there is no equals sign left,
        // so this part has no value.
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // A part without a value: skipped.
            i = semi < 0 ? n : semi + 1;
            continue;
        }
        const QString key = S.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && S[i] == QLatin1Char(' '))
            ++i;
        QString value;
        if (i < n && (S[i] == QLatin1Char('{') || S[i] == QLatin1Char('"'))) {
            // Inside the quotes a semicolon is an ordinary character. A doubled closing character
            // stands for one, so {a}}b} gives a}b; a single one ends the value. If the closing
            // character is missing, the value runs to the end of the string.
            const QChar close = S[i] == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char('"');
            ++i;
            while (i < n) {
                if (S[i] == close) {
                    if (i + 1 < n && S[i + 1] == close) {
                        value += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += S[i++];
            }
            // Whatever stands between the closing character and the next semicolon is dropped.
            const qsizetype next = S.indexOf(QLatin1Char(';'), i);
            i = next < 0 ? n : next + 1;
        } else {
            const qsizetype next = S.indexOf(QLatin1Char(';'), i);
            value = S.mid(i, (next < 0 ? n : next) - i).trimmed();
            i = next < 0 ? n : next + 1;
        }
        if (!key.isEmpty())
            out.append({key, value});
    }
    return out;
}

// Keys are compared without regard to case, and the first match wins when a key is repeated. A key
// with an empty value gives an empty string, which differs from nullopt for a missing key.
std::optional<QString> Value(const TAttributes& A, const char* Key)
{
    for (const auto& [k, v] : A)
        if (AnsiSameText(k, QString::fromLatin1(Key)))
            return v;
    return std::nullopt;
}

// The closing semicolon lets the callers join attributes by plain concatenation.
QString Attr(const char* Key, const QString& V)
{
    return QLatin1String(Key) + QLatin1Char('=') + OdbcValue(V) + QLatin1Char(';');
}

// The user and password, when the string names them.
QString Credentials(const TAttributes& A)
{
    // Each part is optional on its own. The names change on the way: User ID becomes UID and
    // Password becomes PWD.
    QString s;
    if (const auto user = Value(A, "User ID"))
        s += Attr("UID", *user);
    if (const auto pass = Value(A, "Password"))
        s += Attr("PWD", *pass);
    return s;
}

const QString cUnknownForm = QStringLiteral("Řetězec spojení nelze převést na spojení ODBC.");

// Raised before use, so the first object gets the number 1.
int Counter = 0;

// The attributes of a file data source (its section "ODBC") as a connection
// string. The driver manager reads such a file only through its narrow
// entry, and Qt's driver connects through the wide one; empty when the file
// cannot be read or names no driver.
QString FileDsnAttributes(const QString& Path)
{
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QString out;
    bool inOdbc = false, driver = false;
    for (const QString& raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Each section heading switches the flag, so lines count only between [ODBC] and the
            // next heading.
            inOdbc = AnsiSameText(line, QStringLiteral("[ODBC]"));
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A position of 0 would mean an empty key, so such lines are skipped along with comments
        // and lines without an equals sign.
        if (!inOdbc || eq <= 0 || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        driver = driver || AnsiSameText(key, QStringLiteral("DRIVER"));
        // A value already in braces goes as it is; passing it through OdbcValue could quote it a
        // second time.
        const bool braced = value.startsWith(QLatin1Char('{')) && value.endsWith(QLatin1Char('}'));
        out += key + QLatin1Char('=') + (braced ? value : OdbcValue(value)) + QLatin1Char(';');
    }
    return driver ? out : QString();
}

// Qt's ODBC driver composes the string it hands to the driver manager from
// the database name: a name holding ".dsn" gets "FILEDSN=" before it, one
// holding "DRIVER=" or "SERVER=" goes as it is, any other gets "DSN=" before
// it. The name that makes it hand over Odbc (a file data source read
// beforehand); empty when no name does.
QString QtDatabaseName(const QString& Odbc)
{
    const auto has = [](const QString& S, const char* What) { return S.contains(QLatin1String(What), Qt::CaseInsensitive); };
    // True for a name Qt passes on unchanged. The test for ".dsn" comes first because Qt would
    // otherwise put "FILEDSN=" before the name even if it holds a driver.
    const auto direct = [&](const QString& S) { return !has(S, ".dsn") && (has(S, "DRIVER=") || has(S, "SERVER=")); };
    if (Odbc.startsWith(QLatin1String("FILEDSN="), Qt::CaseInsensitive)) {
        // Parsed, not cut off after the prefix, because Attr may have quoted the path.
        const QString file = Value(ParseAttributes(Odbc), "FILEDSN").value_or(QString());
        const QString attrs = FileDsnAttributes(file);
        return direct(attrs) ? attrs : QString();
    }
    if (Odbc.startsWith(QLatin1String("DSN="), Qt::CaseInsensitive)) {
        // Qt puts "DSN=" back, so the four characters are taken off: DSN=Sklad;UID=a; becomes
        // Sklad;UID=a;. A rest that Qt would treat as a file or pass on without the prefix is
        // refused.
        const QString rest = Odbc.mid(4);
        return has(rest, ".dsn") || direct(rest) ? QString() : rest;
    }
    return direct(Odbc) ? Odbc : QString();
}

} // namespace

// Tries the forms in a fixed order: a file data source first, whatever the provider, then SQL
// Server, then the ODBC provider. On false, Odbc is empty and Error holds the message.
bool OdbcConnectionString(const QString& Prepared, QString& Odbc, QString& Error)
{
    Odbc.clear();
    Error.clear();
    const TAttributes a = ParseAttributes(Prepared);
    if (const auto file = Value(a, "FILE NAME"); file && !file->isEmpty()) {
        Odbc = Attr("FILEDSN", *file);
        return true;
    }
    const QString provider = Value(a, "Provider").value_or(QString());
    // Only the beginning is compared, so a provider name with a version suffix such as SQLOLEDB.1
    // matches too.
    if (provider.startsWith(QLatin1String("SQLOLEDB"), Qt::CaseInsensitive)) {
        if (const auto server = Value(a, "Data Source"); server && !server->isEmpty()) {
            Odbc = QStringLiteral("DRIVER={FreeTDS};") + Attr("SERVER", *server) + Credentials(a);
            return true;
        }
    } else if (provider.startsWith(QLatin1String("MSDASQL"), Qt::CaseInsensitive)) {
        // When Extended Properties is present it decides alone: without a DBQ in it the branch for
        // Data Source is not tried, and the function ends with the error. The value is itself an
        // attribute string, so it is parsed again.
        if (const auto ext = Value(a, "Extended Properties")) {
            if (const auto dbq = Value(ParseAttributes(*ext), "DBQ"); dbq && !dbq->isEmpty()) {
                Odbc = QStringLiteral("DRIVER={MDBTools};") + Attr("DBQ", *dbq);
                return true;
            }
        } else if (const auto dsn = Value(a, "Data Source"); dsn && !dsn->isEmpty()) {
            Odbc = Attr("DSN", *dsn) + Credentials(a);
            return true;
        }
    }
    Error = cUnknownForm;
    return false;
}

// Qt identifies connections by name, so each object needs a name of its own; a shared one would
// let one object close the other's connection.
TOutsideDb::TOutsideDb() : FName(QStringLiteral("karbolinex-outside-%1").arg(++Counter)) {}

// Close keeps its QSqlDatabase copy in an inner scope, so the copy is gone by the time the
// connection is removed. Qt warns when a connection is removed while a copy still exists.
TOutsideDb::~TOutsideDb()
{
    Close();
    if (QSqlDatabase::contains(FName))
        QSqlDatabase::removeDatabase(FName);
}

void TOutsideDb::Fail(const QString& Text)
{
    QString t = Text;
    for (const QString& secret : FSecrets)
        if (!secret.isEmpty())
            t.remove(secret);
    FError = t.trimmed();
    WriteLogLine(mtWrn, QStringLiteral("Externí databáze: ") + FError);
}

// Any earlier connection, error and list of secrets goes first. The secrets have to be stored
// before the first call of Fail, because Fail cuts out only what the list holds.
bool TOutsideDb::Open(const QString& Prepared, const QStringList& Secrets)
{
    Close();
    FError.clear();
    FSecrets.clear();
    // Both forms are kept, since a message may quote the value as written in the connection string
    // or the bare text. Empty ones are left out.
    for (const QString& s : Secrets)
        if (!s.isEmpty())
            FSecrets << OdbcValue(s) << s;
    QString odbc, error;
    if (!OdbcConnectionString(Prepared, odbc, error)) {
        Fail(error);
        return false;
    }
    // The longest first, so that a secret inside another is cut with it.
    FSecrets.prepend(odbc);
    FSecrets.prepend(Prepared);
    // After an earlier Open the name is still registered, so that connection is used again. The
    // argument false keeps Qt from opening it with the old settings.
    QSqlDatabase db = QSqlDatabase::contains(FName) ? QSqlDatabase::database(FName, false)
                                                     : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), FName);
    if (!db.isValid()) {
        Fail(QStringLiteral("Ovladač ODBC není k dispozici."));
        return false;
    }
    const QString name = QtDatabaseName(odbc);
    if (name.isEmpty()) {
        Fail(QStringLiteral("Řetězec spojení nelze předat ovladači ODBC."));
        return false;
    }
    db.setDatabaseName(name);
    if (!db.open()) {
        const QSqlError e = db.lastError();
        Fail(e.driverText() + QLatin1Char(' ') + e.databaseText());
        return false;
    }
    return true;
}

// Closes the connection but leaves its name registered for the next Open. Calling it again, or
// before any Open, does no harm.
void TOutsideDb::Close()
{
    if (QSqlDatabase::contains(FName)) {
        QSqlDatabase db = QSqlDatabase::database(FName, false);
        db.close();
    }
}

bool TOutsideDb::IsOpen() const
{
    // Without false, asking for the connection would itself try to open it, and the answer would
    // be about the new state.
    return QSqlDatabase::contains(FName) && QSqlDatabase::database(FName, false).isOpen();
}

QStringList TOutsideDb::Tables()
{
    if (!IsOpen())
        return {};
    // QSql::Tables asks for ordinary tables only, without views and system tables. An empty list
    // can mean that there are none or that the connection is not open.
    QStringList t = QSqlDatabase::database(FName, false).tables(QSql::Tables);
    std::sort(t.begin(), t.end(), [](const QString& a, const QString& b) { return AnsiCompareText(a, b) < 0; });
    return t;
}

bool TOutsideDb::ReadTable(const QString& Table, QStringList& Fields, QList<QStringList>& Rows)
{
    // Cleared first, so that a failed call does not leave the caller with the contents of another
    // table.
    Fields.clear();
    Rows.clear();
    if (!IsOpen()) {
        Fail(QStringLiteral("Spojení s databází není otevřeno."));
        return false;
    }
    // The name goes into the statement as a quoted identifier, so a quote inside it has to be
    // doubled: a"b becomes "a""b".
    QString quoted = Table;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    QSqlQuery q(QSqlDatabase::database(FName, false));
    // Has to be set before exec. Rows are read once from first to last, so the driver need not
    // keep them for going back.
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM \"") + quoted + QLatin1Char('"'))) {
        const QSqlError e = q.lastError();
        Fail(e.driverText() + QLatin1Char(' ') + e.databaseText());
        return false;
    }
    // The field names come from the result itself, so they are filled even when the table has no
    // rows. Each row gets as many texts as there are names.
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        Fields << rec.fieldName(i);
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < rec.count(); ++i) {
            const QVariant v = q.value(i);
            // NULL becomes a null QString, which isNull() still tells apart from an empty text.
            // Dates get a fixed form that does not depend on the locale, and a time is cut to
            // whole seconds.
            if (v.isNull())
                row << QString();
            else if (v.typeId() == QMetaType::QDateTime)
                row << v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            else if (v.typeId() == QMetaType::QDate)
                row << v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
            else
                row << v.toString();
        }
        Rows << row;
    }
    return true;
}
