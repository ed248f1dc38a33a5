/*
 * Keeps lists of named connections, compares them and fills their templates, and reads dates and
 * case numbers from protocol texts. Lookups by name go through IndexOfConnectionName, so finding
 * and deleting agree on the first match. The comparisons share SameValues, which leaves the name
 * to its callers. BuildConnectionString passes each value through OdbcValue before it enters the
 * string. The functions keep no state; the constant tables are all they share.
 */
#include "accidents/data/ConnectionRec.h"

#include "kernel/base/AnsiText.h"

#include <QStringList>
#include <array>

const QString cConHost = QStringLiteral("%HOST%");
const QString cConUser = QStringLiteral("%USER%");
const QString cConPass = QStringLiteral("%PASS%");
const QString cConDb = QStringLiteral("%DB%");

namespace {

struct TSample
{
    const char* Name;
    const char* ConStr;
};

// The texts are UTF-8 and are decoded on each request. Only the first template takes a user and
// password; in the others "%HOST%" stands for a data source or a file, and none of them uses
// "%DB%".
const std::array<TSample, 4> cSamples{{
    {"poskytovatel: SQLOLEDB",
     "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;User ID=%USER%;Password=%PASS%;"
     "Data Source=%HOST%;"},
    {"poskytovatel: MSDASQL (uživatelské/systémové DSN)",
     "Provider=MSDASQL.1;Persist Security Info=False;Data Source=%HOST%;"},
    {"poskytovatel: FILE NAME (souborové DSN)", "FILE NAME=%HOST%;"},
    {"poskytovatel: MSDASQL (pro MS Access, DBQ=soubor MDB)",
     "Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=\"DSN=MS Access Database;DBQ=%HOST%;"
     "DefaultDir=;DriverId=25;FIL=MS Access;MaxBufferSize=2048;PageTimeout=5;UID=admin;\""},
}};

bool Same(const QString& A, const QString& B)
{
    return AnsiSameText(A, B);
}

// Equal in everything but the name.
bool SameValues(const TConnectionRec& A, const TConnectionRec& B)
{
    return Same(A.ConStr, B.ConStr) && Same(A.Db, B.Db) && Same(A.Table, B.Table) && Same(A.Host, B.Host)
           && Same(A.User, B.User) && Same(A.Pass, B.Pass);
}

// Blanks and control characters off both ends.
QString TrimControls(const QString& S)
{
    qsizetype b = 0, e = S.size();
    // Everything up to U+0020 counts as blank, tabs and line breaks included. A text of nothing
    // else makes b meet e and gives an empty string.
    while (b < e && S[b].unicode() <= ' ')
        ++b;
    while (e > b && S[e - 1].unicode() <= ' ')
        --e;
    return S.mid(b, e - b);
}

int IntOrZero(const QString& S)
{
    // The whole text must be a number that fits an int: "12a", an empty text and an overflowing
    // one all give 0.
    bool ok = false;
    const int v = S.toInt(&ok);
    return ok ? v : 0;
}

} // namespace

TConnectionRec TConnectionRec::Create(const QString& aName, const QString& aConStr, const QString& aDb,
                                      const QString& aTable, const QString& aHost, const QString& aUser,
                                      const QString& aPass)
{
    // The values fill the members by position. All seven are strings, so reordering the members of
    // TConnectionRec would still compile and mix the values up.
    return {aName, aConStr, aDb, aTable, aHost, aUser, aPass};
}

int ConnStrSampleCount()
{
    return int(cSamples.size());
}

QString ConnStrSampleName(int Index)
{
    // The range is tested before the cast, which would turn a negative index into a huge one.
    return Index >= 0 && Index < ConnStrSampleCount() ? QString::fromUtf8(cSamples[size_t(Index)].Name) : QString();
}

QString ConnStrSample(int Index)
{
    return Index >= 0 && Index < ConnStrSampleCount() ? QString::fromUtf8(cSamples[size_t(Index)].ConStr)
                                                      : QString();
}

int IndexOfConnectionName(const QString& Name, const TConnectionRecs& Connections)
{
    for (qsizetype i = 0; i < Connections.size(); ++i)
        if (Same(Connections[i].Name, Name))
            return int(i);
    return -1;
}

TConnectionRec FindConnection(const QString& Name, const TConnectionRecs& Connections)
{
    const int i = IndexOfConnectionName(Name, Connections);
    return i < 0 ? TConnectionRec() : Connections[i];
}

void DeleteConnection(const QString& Name, TConnectionRecs& Connections)
{
    const int i = IndexOfConnectionName(Name, Connections);
    if (i >= 0)
        Connections.removeAt(i);
}

int IndexOfConnection(const TConnectionRec& Connection, const TConnectionRecs& Connections)
{
    for (qsizetype i = 0; i < Connections.size(); ++i)
        if (SameValues(Connections[i], Connection))
            return int(i);
    return -1;
}

bool SameConnection(const TConnectionRec& A, const TConnectionRec& B)
{
    return Same(A.Name, B.Name) && SameValues(A, B);
}

bool SameConnections(const TConnectionRecs& ConnectionsA, const TConnectionRecs& ConnectionsB,
                     const QString& ActiveA, const QString& ActiveB)
{
    if (ConnectionsA.size() != ConnectionsB.size() || !Same(ActiveA, ActiveB))
        return false;
    if (ConnectionsA.isEmpty() || ActiveA.isEmpty())
        return true;
    // The lists may differ in order, since each connection is looked up by name. A name that the
    // second list lacks yields an empty record, which differs from any connection with something
    // filled in.
    for (const TConnectionRec& a : ConnectionsA)
        if (!SameConnection(a, FindConnection(a.Name, ConnectionsB)))
            return false;
    return true;
}

QString OdbcValue(const QString& Value)
{
    // For example "a;b}c" becomes "{a;b}}c}", while "server1" passes unchanged.
    if (!Value.contains(QLatin1Char(';')) && !Value.contains(QLatin1Char('{')) && !Value.contains(QLatin1Char('}')))
        return Value;
    QString braced = Value;
    braced.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return QLatin1Char('{') + braced + QLatin1Char('}');
}

QString BuildConnectionString(const TConnectionRec& Connection)
{
    QString s = TrimControls(Connection.ConStr);
    // Breaks inside the template are dropped without a blank in their place, so a template typed
    // on several lines joins into one.
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    // One pass over the template, so that a value that happens to hold a
    // placeholder's text is never filled in turn.
    const std::array<std::pair<const QString*, QString>, 3> fills{{
        {&cConHost, OdbcValue(Connection.Host)},
        {&cConUser, OdbcValue(Connection.User)},
        {&cConPass, OdbcValue(Connection.Pass)},
    }};
    QString out;
    out.reserve(s.size());
    qsizetype i = 0;
    // Filled values go to the output and are not scanned again: a user named "%PASS%" appears as
    // that very text, not as the password. Each turn moves i on by a character or by a whole
    // placeholder, so the loop ends.
    while (i < s.size()) {
        bool filled = false;
        if (s[i] == QLatin1Char('%'))
            for (const auto& [placeholder, value] : fills)
                if (QStringView(s).mid(i, placeholder->size()).compare(*placeholder, Qt::CaseInsensitive) == 0) {
                    out += value;
                    i += placeholder->size();
                    filled = true;
                    break;
                }
        // A "%" that starts none of the three placeholders is copied like any other character,
        // which is how "%DB%" survives for the caller.
        if (!filled)
            out += s[i++];
    }
    return out;
}

TDateTime ParseDateTimeStr(const QString& Text, QChar Separator)
{
    if (Text.isEmpty())
        return 0;
    const qsizetype blank = Text.indexOf(QLatin1Char(' '));
    const QString datePart = blank < 0 ? Text : Text.left(blank);
    const QString timePart = blank < 0 ? QString() : Text.mid(blank + 1);
    const QStringList d = datePart.split(Separator);
    if (d.size() != 3)
        return 0;
    // The separator alone decides the order. "2010-03-05" with "-" takes the year from part 0 and
    // the day from part 2; "05.03.2010" with "." takes them the other way round, and the month is
    // in the middle in both.
    const bool yearFirst = Separator == QLatin1Char('-');
    const int year = IntOrZero(d[yearFirst ? 0 : 2]);
    // A part that is no number becomes 0. As a month or day that is no existing date, so
    // EncodeDateTime raises instead of the function returning 0.
    const int month = IntOrZero(d[1]);
    const int day = IntOrZero(d[yearFirst ? 2 : 0]);
    int hour = 0, minute = 0, second = 0;
    if (!timePart.isEmpty()) {
        const QStringList t = timePart.split(QLatin1Char(':'));
        // A time without exactly three parts is left at midnight, and the date still counts.
        if (t.size() == 3) {
            hour = IntOrZero(t[0]);
            minute = IntOrZero(t[1]);
            second = IntOrZero(t[2]);
        }
    }
    return EncodeDateTime(year, month, day, hour, minute, second, 0);
}

int32_t CaseNumberOrdinal(const QString& Text)
{
    const qsizetype dash = Text.indexOf(QLatin1Char('-'));
    const qsizetype slash = Text.indexOf(QLatin1Char('/'));
    if (dash < 0 || slash < 0 || dash > slash)
        return 0;
    // In "WDLO-1234/2010" the dash is at 4 and the slash at 9, so 4 characters from position 5 are
    // read. With a second dash before the slash, as in "AB-CD-12/2010", the piece is "CD-12" and
    // the result 0.
    return IntOrZero(Text.mid(dash + 1, slash - dash - 1));
}
