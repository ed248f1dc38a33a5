/*
 * Converts small records to and from text: versions, database errors, table names and personal
 * names. Parsing reports no failure; a version part that is not a number becomes 0, and words of a
 * personal name are sorted by their punctuation and position. The table name operations build new
 * values and leave their operands alone, and they share one test for bracketed names so that added
 * text stays inside the brackets.
 */
#include "kernel/base/Records.h"

#include "kernel/base/Format.h"

#include <QStringList>
#include <array>

namespace {

// A number of a version text; 0 when the text is not a whole number. Only the
// low eight bits are kept, as the stored form has room for no more.
uint8_t versionNumber(const QString& Text)
{
    // "300" gives 300 & 255 = 44 and "-1" gives 255; "1.2" or an empty text fails the conversion
    // and gives 0.
    bool ok = false;
    const qlonglong v = Text.trimmed().toLongLong(&ok);
    return ok ? static_cast<uint8_t>(v & 0xFF) : 0;
}

// A name that passes has both brackets, so callers may cut one character from either end; "<>"
// passes too.
bool isTemplateName(const QString& Name)
{
    return Name.size() > 1 && Name.startsWith(QLatin1Char('<')) && Name.endsWith(QLatin1Char('>'));
}

void appendWord(QString& Part, const QString& Word)
{
    if (Part.isEmpty())
        Part = Word;
    else
        Part += QLatin1Char(' ') + Word;
}

} // namespace

TVersion TVersion::Make(const QString& Text)
{
    TVersion v;
    StrToVersion(Text, v);
    return v;
}

QString TVersion::ToString() const
{
    return QString::number(Major) + QLatin1Char('.') + QString::number(Minor);
}

TVersion TVersion::FromString(const QString& Text)
{
    TVersion v;
    const qsizetype dot = Text.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        v.Minor = versionNumber(Text);
    } else {
        v.Major = versionNumber(Text.left(dot));
        v.Minor = versionNumber(Text.mid(dot + 1));
    }
    return v;
}

// Version is cleared first because the return for a text without a dot sets Major alone; "3" must
// not keep an earlier Minor.
void StrToVersion(const QString& Text, TVersion& Version)
{
    Version.Null();
    const qsizetype dot = Text.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        Version.Major = versionNumber(Text);
        return;
    }
    Version.Major = versionNumber(Text.left(dot));
    const QString rest = Text.mid(dot + 1);
    const qsizetype next = rest.indexOf(QLatin1Char('.'));
    Version.Minor = versionNumber(next < 0 ? rest : rest.left(next));
}

// Release and Build are dropped, and each kept part loses its high byte: 258.1 becomes 2.1.
TVersion FileVersionToVersion(const TFileVersion& V)
{
    return TVersion::Make(static_cast<uint8_t>(V.Major & 0xFF), static_cast<uint8_t>(V.Minor & 0xFF));
}

QString FileVersionToStr(const TFileVersion& V)
{
    if (V.Major == 0 && V.Minor == 0 && V.Release == 0 && V.Build == 0)
        return QString();
    return Format(QStringLiteral("%d.%d.%d.%d"), {V.Major, V.Minor, V.Release, V.Build});
}

// Messages are found by position, so their order must follow TidaErrorNumber exactly. A new error
// number needs its text inserted at the same place, otherwise the later numbers get the wrong
// message.
QString IdaErrorMessage(TidaErrorNumber Number)
{
    static const std::array<const char*, idaErrorNumberCount> messages = {
        "bez chyby",
        "neupřesněná chyba",
        "vypršel časový limit",
        "funkce není podporována",
        "globální rozhraní není implementováno",
        "chybná verze IDA DLL",
        "volání v cizím vlákně",
        "typ spojení není podporován",
        "chybné parametry připojení",
        "neplatné přihlašovací jméno/heslo",
        "spojení se serverem se nepodařilo navázat",
        "nekompatibilní verze serveru",
        "spojení se serverem ztraceno",
        "připojení stejného jména již existuje",
        "konfigurace připojení nebyla nalezena",
        "implementace připojení není registrována",
        "databáze neexistuje",
        "nesprávné jméno databáze",
        "porušená transakce",
        "zastaralá verze vnitřního formátu tabulky",
        "neznámá verze vnitřního formátu tabulky",
        "tabulka neexistuje",
        "tabulka je používaná",
        "nelze založit tabulku",
        "tabulka již existuje",
        "tabulku používá jiný uživatel",
        "nesprávné jméno tabulky",
        "chybná definice polí",
        "chybná definice indexu",
        "index neexistuje",
        "záznam neexistuje",
        "tabulka neobsahuje žádný záznam",
        "kursor je na začátku tabulky",
        "kursor je na konci tabulky",
        "nesouhlasí typ tabulky",
        "zastaralá verze tabulky",
        "verze tabulky je novější než verze programu",
        "nesouhlasí vlastník tabulky",
        "nesouhlasí název aplikace",
        "nesouhlasí délka záznamu",
        "nesouhlasí struktura tabulky",
        "nesouhlasí struktura indexu",
        "chybné heslo",
        "chyba při restrukturalizaci tabulky",
        "chyba při čtení blobu",
        "chyba při zápisu blobu",
        "chyba při zápisu záznamu",
        "chyba mapování záznamu",
        "chyba při přípravě dotazu",
        "chyba při analýze dotazu",
        "chyba při vykonávání dotazu",
    };
    // The range is checked on the integer value, since an enum variable can hold a number that has
    // no enumerator.
    const int n = static_cast<int>(Number);
    if (n < 0 || n >= idaErrorNumberCount)
        return QString();
    return QString::fromUtf8(messages[static_cast<size_t>(n)]);
}

QString IdaErrorToStr(const TIdaError& Error)
{
    const QString m = IdaErrorMessage(Error.Number);
    // Both details present is tested first, as the two later branches each show just one of them.
    // A DbResult of 0 counts as absent and is left out even when Info is shown.
    if (Error.DbResult != 0 && !Error.Info.isEmpty())
        return Format(QStringLiteral("%s (%d: %s)"), {m, Error.DbResult, Error.Info});
    if (Error.DbResult != 0)
        return Format(QStringLiteral("%s (%d)"), {m, Error.DbResult});
    if (!Error.Info.isEmpty())
        return Format(QStringLiteral("%s (%s)"), {m, Error.Info});
    return m;
}

// "<abc>" + "_1" loses its closing bracket, takes the suffix and is closed again as "<abc_1>".
// Database and password are carried over.
TIdaFullName operator+(const TIdaFullName& A, const QString& Suffix)
{
    TIdaFullName r = A;
    if (isTemplateName(A.TableName))
        r.TableName = A.TableName.chopped(1) + Suffix + QLatin1Char('>');
    else
        r.TableName = A.TableName + Suffix;
    return r;
}

TIdaFullName operator+(const QString& Prefix, const TIdaFullName& A)
{
    TIdaFullName r = A;
    if (isTemplateName(A.TableName))
        r.TableName = QLatin1Char('<') + Prefix + A.TableName.mid(1);
    else
        r.TableName = Prefix + A.TableName;
    return r;
}

// "<a_b>" is cut to "<a" and closed again as "<a>". The bracket test must look at the uncut
// TableName, because the cut one has already lost its ">". A name without "_" is returned
// unchanged.
TIdaFullName TIdaFullName::ExcludeSuffix() const
{
    TIdaFullName r = *this;
    const qsizetype p = TableName.indexOf(QLatin1Char('_'));
    if (p >= 0) {
        r.TableName = TableName.left(p);
        if (isTemplateName(TableName))
            r.TableName += QLatin1Char('>');
    }
    return r;
}

// The cut removes the "_" as well, so Suffix has to bring its own: "T_old" with "_new" gives
// "T_new". A name without a suffix simply gains one.
TIdaFullName TIdaFullName::ChangeSuffix(const QString& Suffix) const
{
    return ExcludeSuffix() + Suffix;
}

QString TIdaFullName::AsString() const
{
    return Format(QStringLiteral("%s->%s"), {DatabaseName, TableName});
}

void TUserName::Clear()
{
    Prefix.clear();
    First.clear();
    Last.clear();
    Suffix.clear();
}

QString TUserName::FullName() const
{
    QString r;
    for (const QString* part : {&Prefix, &First, &Last})
        if (!part->isEmpty())
            appendWord(r, *part);
    // The comma is written only when something precedes it, so a record holding just a Suffix
    // gives that text alone.
    if (!Suffix.isEmpty())
        r = r.isEmpty() ? Suffix : r + QStringLiteral(", ") + Suffix;
    return r;
}

// Reads one word at a time, and the order of the tests matters: a closing dot marks a title, a
// closing comma ends the surname, and other words are placed by position. "Ing. Jan Novák, CSc."
// gives Prefix "Ing.", First "Jan", Last "Novák", Suffix "CSc.".
void TUserName::Decompose(const QString& aFullName)
{
    QString text = aFullName;
    // A remark in parentheses ("Jan Novák (vedoucí)") is no part of the name.
    // A text whose parentheses do not pair in that order is taken as it is.
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype close = text.indexOf(QLatin1Char(')'));
    if (open >= 0 && close > open)
        text.remove(open, close - open + 1);
    text = text.trimmed();

    QStringList words;
    // Repeated blanks, also those left around a removed remark, yield empty pieces; these are
    // dropped because the position tests below count words.
    for (const QString& w : text.split(QLatin1Char(' ')))
        if (const QString t = w.trimmed(); !t.isEmpty())
            words.append(t);
    // Cleared only after the words are copied out, so aFullName may be one of this record's own
    // fields.
    Clear();

    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        if (word.endsWith(QLatin1Char('.'))) {
            // A title goes before the name only while neither a given name nor a surname has been
            // found.
            appendWord(First.isEmpty() && Last.isEmpty() ? Prefix : Suffix, word);
        } else if (word.endsWith(QLatin1Char(','))) {
            // The first such word gives the surname without its comma. Later ones keep theirs as
            // separators: "Jan Novák, Ph.D., CSc." gives Suffix "Ph.D., CSc.".
            if (Last.isEmpty())
                Last = word.left(word.indexOf(QLatin1Char(',')));
            else
                appendWord(Suffix, word);
        } else {
            const bool isLastWord = i == words.size() - 1;
            // Lets a surname without a comma be recognised before one closing title: in "Jan Novák
            // Ph.D." the word "Novák" is last but one and becomes Last instead of joining First.
            const bool titleFollows = i == words.size() - 2
                && (words[i + 1].endsWith(QLatin1Char('.')) || words[i + 1].endsWith(QStringLiteral(".,")));
            if (isLastWord || titleFollows) {
                if (Last.isEmpty())
                    Last = word;
                else
                    Suffix = word;
            } else {
                appendWord(First, word);
            }
        }
    }
}
