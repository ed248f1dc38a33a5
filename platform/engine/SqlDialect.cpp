/*
 * Translates a statement of the program's own SQL dialect into the text that SQLite takes or, when
 * TSqlTranslation::Postgres is set, the text for the database server. TranslateSql and
 * TranslateSqlCondition parse the tokens into a tree in which a parenthesised group is one node,
 * let a row of rewriting passes change that tree in place, and join it into text again. Each level
 * is translated after the groups inside it, and the passes of a level depend on their order,
 * because later ones read the types and operators that earlier ones leave on the nodes. What the
 * passes learn about tables, foreign databases and result columns is left in the caller's
 * TSqlTranslation. Malformed input ends in an ESqlDialect exception thrown through Fail.
 */
#include "platform/engine/SqlDialect.h"

#include "platform/engine/SqlLiterals.h"

#include "kernel/base/DateTime.h"

#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <functional>
#include <vector>

namespace {

// A token, or a parenthesised group of them, with the blanks before it.
// Rewrites work on this tree so that an operand is always a whole node range.
struct TNode
{
    TSqlToken Tok;        // for a group: the "(" token
    QString Lead;         // blanks (and former comments) before the node
    bool Group = false;
    bool Raw = false;     // generated expression text, emitted as it stands, a primary
    std::vector<TNode> Items;  // the content of a group
    QString CloseLead;    // blanks before the ")" of a group
    // The value type as far as it is known. For a function call it sits on the name node, not on
    // the argument group; PrimaryType reads it from there.
    TSqlResultType Type = TSqlResultType::Unknown;
    // Marks the row_number() node made for SYSTEM_ROW#, so that OrderSystemRows can find it again
    // after its text has become raw.
    bool SystemRow = false;
};

using TSeq = std::vector<TNode>;

// Whether the statement being translated is for the database server
// (TSqlTranslation::Postgres): set for the translation's length.
thread_local bool GForServer = false;

// Puts the former target back on destruction, so the flag is right again after an exception from
// Fail as well, and when one translation runs inside another on the same thread.
class TTargetScope
{
public:
    explicit TTargetScope(bool server) : FOuter(GForServer) { GForServer = server; }
    ~TTargetScope() { GForServer = FOuter; }

private:
    bool FOuter;
};

// The one way out for faulty input. Being noreturn, it may stand at the end of a function with a
// result, as in AfterTriggerBody.
[[noreturn]] void Fail(const QString& msg)
{
    throw ESqlDialect(msg);
}

// Made nodes get no source position; the messages that quote a position come from BuildTree, which
// sees parsed tokens only.
TNode MakeToken(TSqlTokenKind kind, const QString& text, const QString& lead = QString())
{
    TNode n;
    n.Tok.Kind = kind;
    n.Tok.Text = text;
    n.Lead = lead;
    return n;
}

TNode MakeIdent(const QString& text, const QString& lead = QString())
{
    return MakeToken(TSqlTokenKind::Ident, text, lead);
}

TNode MakeSym(const QString& text, const QString& lead = QString())
{
    return MakeToken(TSqlTokenKind::Symbol, text, lead);
}

// The token kind is Ident, but the Raw flag keeps IsWord, IsName and IsOneOf from matching, so no
// later pass rewrites the text or takes it for a name. The type has to be given here because
// nothing looks into the text.
TNode MakeRaw(const QString& text, const QString& lead, TSqlResultType type)
{
    TNode n = MakeToken(TSqlTokenKind::Ident, text, lead);
    n.Raw = true;
    n.Type = type;
    return n;
}

// The token is "(" only for form: IsSym turns groups away, and Emit writes both parentheses
// itself. Items must therefore not contain the parentheses.
TNode MakeGroup(TSeq items, const QString& lead = QString())
{
    TNode n = MakeSym(QStringLiteral("("), lead);
    n.Group = true;
    n.Items = std::move(items);
    return n;
}

// Groups and raw nodes are no words, so callers may test a node without looking at its shape
// first.
bool IsWord(const TNode& n, QLatin1StringView w)
{
    return !n.Group && !n.Raw && n.Tok.IsWord(w);
}

bool IsSym(const TNode& n, QLatin1StringView s)
{
    return !n.Group && n.Tok.IsSymbol(s);
}

// An index past the end is simply no match, which lets the passes look ahead without checking the
// size.
bool IsWordAt(const TSeq& s, size_t i, QLatin1StringView w)
{
    return i < s.size() && IsWord(s[i], w);
}

bool IsSymAt(const TSeq& s, size_t i, QLatin1StringView sym)
{
    return i < s.size() && IsSym(s[i], sym);
}

template <size_t N>
bool IsOneOf(const TNode& n, const char* const (&words)[N])
{
    if (n.Group || n.Raw || n.Tok.Kind != TSqlTokenKind::Ident)
        return false;
    for (const char* w : words)
        if (n.Tok.IsWord(QLatin1StringView(w)))
            return true;
    return false;
}

// Words that never name a function, so that "IN (...)" or "AND (...)" is not
// taken for a call.
bool IsKeyword(const TNode& n)
{
    // NULL is in the list although it is a value, so IsPrimaryStart admits it by name. CAST is
    // left out on purpose of the lookups below: RewriteFunctionForms skips keywords and would
    // otherwise not see it as a call.
    static const char* const words[] = {
        "ALL", "AND", "ANY", "AS", "ASC", "BETWEEN", "BY", "CASE", "CROSS", "DELETE", "DESC",
        "DISTINCT", "ELSE", "END", "ESCAPE", "EXCEPT", "EXISTS", "FROM", "FULL", "GROUP", "HAVING",
        "IGNORE", "IN", "INNER", "INSERT", "INTERSECT", "INTO", "IS", "JOIN", "LEFT", "LIKE",
        "LIMIT", "NATURAL", "NOT", "NULL", "ON", "OR", "ORDER", "OUTER", "OVER", "RIGHT", "SELECT",
        "SET", "SOME", "TABLE", "THEN", "TOP", "UNION", "UPDATE", "USING", "VALUES", "WHEN",
        "WHERE"};
    return IsOneOf(n, words);
}

// A quoted identifier is a name even when it spells a keyword: "ORDER" in double quotes is a name,
// ORDER without them is not.
bool IsName(const TNode& n)
{
    return !n.Group && !n.Raw
           && ((n.Tok.Kind == TSqlTokenKind::Ident && !IsKeyword(n)) || n.Tok.Kind == TSqlTokenKind::QuotedIdent);
}

bool IsClauseEnd(const TNode& n)
{
    static const char* const words[] = {"WHERE", "GROUP", "ORDER", "HAVING", "LIMIT", "UNION", "EXCEPT", "INTERSECT"};
    return IsOneOf(n, words);
}

bool IsJoinWord(const TNode& n)
{
    static const char* const words[] = {"JOIN", "LEFT", "RIGHT", "INNER", "OUTER", "CROSS", "NATURAL", "FULL"};
    return IsOneOf(n, words);
}

// The name without its quotes, so that the quoted and the bare spelling compare equal. Meant for
// nodes that passed IsName.
QString NameOf(const TNode& n)
{
    return n.Tok.Kind == TSqlTokenKind::QuotedIdent ? n.Tok.Unquoted() : n.Tok.Text;
}

// ---- tree building and emission -------------------------------------------

TSeq BuildTree(const QList<TSqlToken>& tokens)
{
    // The stack holds one sequence more than there are open parentheses; its first one is the top
    // level. For "a (b c) d" the "(" starts a second sequence, b and c go there, and the ")" moves
    // it into the group, which then joins a on the first sequence, followed by d.
    std::vector<TSeq> stack(1);
    std::vector<TNode> open;
    QString lead;
    for (const TSqlToken& t : tokens) {
        if (t.Kind == TSqlTokenKind::Space) {
            lead += t.Text;
            continue;
        }
        if (t.Kind == TSqlTokenKind::Comment) {
            // A comment never reaches SQLite: it could hide the rest of a line.
            lead += u' ';
            continue;
        }
        if (t.Kind == TSqlTokenKind::Symbol && t.Text == QLatin1StringView("(")) {
            TNode g;
            g.Tok = t;
            g.Lead = lead;
            g.Group = true;
            open.push_back(std::move(g));
            stack.emplace_back();
        } else if (t.Kind == TSqlTokenKind::Symbol && t.Text == QLatin1StringView(")")) {
            // Without this check the top-level sequence itself would be popped from the stack.
            if (open.empty())
                Fail(QStringLiteral("Nadbytečná pravá závorka v dotazu (pozice %1)").arg(t.Pos + 1));
            TNode g = std::move(open.back());
            open.pop_back();
            g.Items = std::move(stack.back());
            stack.pop_back();
            // The blanks before ")" belong to no item, so they are kept on the group; for "( )"
            // they are all there is between the parentheses.
            g.CloseLead = lead;
            stack.back().push_back(std::move(g));
        } else {
            TNode n;
            n.Tok = t;
            n.Lead = lead;
            stack.back().push_back(std::move(n));
        }
        // The blanks now belong to the node just made and must not be given to the next one as
        // well.
        lead.clear();
    }
    // The last opened parenthesis is the innermost one still open, and its position is the one
    // reported.
    if (!open.empty())
        Fail(QStringLiteral("Neuzavřená závorka v dotazu (pozice %1)").arg(open.back().Tok.Pos + 1));
    // Blanks and comments after the last token are dropped, as there is no node to carry them.
    return std::move(stack.front());
}

// Declared ahead because a group emits its items through the sequence form, which in turn emits
// single nodes.
void Emit(const TSeq& s, QString& out);

void Emit(const TNode& n, QString& out)
{
    out += n.Lead;
    if (n.Group) {
        out += u'(';
        Emit(n.Items, out);
        out += n.CloseLead;
        out += u')';
    } else {
        out += n.Tok.Text;
    }
}

void Emit(const TSeq& s, QString& out)
{
    for (const TNode& n : s)
        Emit(n, out);
}

// ---- operands ---------------------------------------------------------------

bool IsPrimaryStart(const TNode& n)
{
    if (n.Group || n.Raw)
        return true;
    switch (n.Tok.Kind) {
    case TSqlTokenKind::String:
    case TSqlTokenKind::Number:
    case TSqlTokenKind::QuotedIdent:
        return true;
    case TSqlTokenKind::Ident:
        return !IsKeyword(n) || IsWord(n, QLatin1StringView("NULL"));
    default:
        return false;
    }
}

// The first node of the primary that ends at e: a literal, a name with its
// qualifiers, a function call or a parenthesised expression. -1 for none.
int PrimaryStartBefore(const TSeq& s, int e)
{
    if (e < 0 || !IsPrimaryStart(s[e]))
        return -1;
    int start = e;
    if (s[e].Group && !s[e].Raw) {
        if (e >= 1 && IsName(s[e - 1]) && s[e - 1].Tok.Kind == TSqlTokenKind::Ident)
            start = e - 1;
        return start;
    }
    // Each turn steps over a "." and the name before it, so "db.t.c" with e at index 4 goes to 2
    // and then to 0.
    if (IsName(s[e]))
        while (start >= 2 && IsSym(s[start - 1], QLatin1StringView(".")) && IsName(s[start - 2]))
            start -= 2;
    return start;
}

// The last node of the primary that begins at b, or -1.
int PrimaryEndAfter(const TSeq& s, int b)
{
    if (b >= int(s.size()) || !IsPrimaryStart(s[b]))
        return -1;
    int end = b;
    if (IsName(s[b])) {
        while (end + 2 < int(s.size()) && IsSym(s[end + 1], QLatin1StringView(".")) && IsName(s[end + 2]))
            end += 2;
        // Only a single unquoted name is joined with a group as a call. After a qualified name,
        // end has moved and the group is left out.
        if (end == b && s[b].Tok.Kind == TSqlTokenKind::Ident && end + 1 < int(s.size()) && s[end + 1].Group)
            ++end;
    }
    return end;
}

TSqlResultType ExprType(const TSeq& s, int b, int e);

// The range b to e must be one primary as PrimaryEndAfter finds it. A group without a type of its
// own takes that of its content, so ('a' || b) is Text. A column is Unknown, because the schema is
// not looked at.
TSqlResultType PrimaryType(const TSeq& s, int b, int e)
{
    const TNode& first = s[b];
    if (b == e) {
        if (first.Type != TSqlResultType::Unknown)
            return first.Type;
        if (first.Group)
            return first.Items.empty() ? TSqlResultType::Unknown : ExprType(first.Items, 0, int(first.Items.size()) - 1);
        if (first.Tok.Kind == TSqlTokenKind::String)
            return TSqlResultType::Text;
        return TSqlResultType::Unknown;
    }
    // A function call carries its type on the name.
    if (e == b + 1 && s[e].Group)
        return first.Type;
    return TSqlResultType::Unknown;
}

// The type of an expression where it can be told without the schema: one
// primary, a string joined with "||", or a date moved by +/- an interval.
TSqlResultType ExprType(const TSeq& s, int b, int e)
{
    if (b > e)
        return TSqlResultType::Unknown;
    // An expression that does not begin with a primary, such as one with a leading minus or CASE,
    // has no type that can be told here.
    int pe = PrimaryEndAfter(s, b);
    if (pe < 0)
        return TSqlResultType::Unknown;
    const TSqlResultType firstType = PrimaryType(s, b, pe);
    if (pe == e)
        return firstType;
    // For DATE '2024-01-01' + 1 the first primary is of type Date and the only operator is "+", so
    // shifted stays true and the sum is a Date. With "*" instead, shifted is cleared and the type
    // is Unknown.
    bool joined = false, shifted = true;
    int i = pe + 1;
    while (i <= e) {
        if (IsSym(s[i], QLatin1StringView("||")))
            joined = true;
        else if (!IsSym(s[i], QLatin1StringView("+")) && !IsSym(s[i], QLatin1StringView("-")))
            shifted = false;
        const int ne = PrimaryEndAfter(s, i + 1);
        // Either no operand follows the operator or it reaches beyond the range asked for.
        if (ne < 0 || ne > e)
            return TSqlResultType::Unknown;
        i = ne + 1;
    }
    if (joined)
        return TSqlResultType::Text;
    if (shifted && (firstType == TSqlResultType::Date || firstType == TSqlResultType::Time
                    || firstType == TSqlResultType::DateTime))
        return firstType;
    return TSqlResultType::Unknown;
}

// Splits the items of a group at top-level words or commas; each part keeps
// its nodes. The separators themselves are dropped.
std::vector<TSeq> SplitAt(const TSeq& items, const std::function<bool(const TNode&)>& isSep, std::vector<QString>* seps = nullptr)
{
    std::vector<TSeq> parts(1);
    for (const TNode& n : items) {
        if (isSep(n)) {
            if (seps)
                seps->push_back(n.Tok.Text.toUpper());
            parts.emplace_back();
        } else {
            parts.back().push_back(n);
        }
    }
    return parts;
}

// Puts the parts back as an argument list. A later argument whose first node has no blank gets
// one, so trimmed parts still come out as "a, b".
TSeq JoinArgs(std::vector<TSeq> args)
{
    TSeq out;
    for (size_t k = 0; k < args.size(); ++k) {
        if (k > 0)
            out.push_back(MakeSym(QStringLiteral(",")));
        if (!args[k].empty() && k > 0 && args[k].front().Lead.isEmpty())
            args[k].front().Lead = QStringLiteral(" ");
        for (TNode& n : args[k])
            out.push_back(std::move(n));
    }
    return out;
}

// The text includes the blanks before the first node; a caller that puts it between other text
// trims it.
QString SeqText(const TSeq& s)
{
    QString out;
    Emit(s, out);
    return out;
}

// ---- the dialect's function forms ------------------------------------------

struct TCastTarget
{
    const char* Name;
    const char* SqliteType;  // nullptr: keep the cast as written
    TSqlResultType Type;
};

// The server's type of a cast target; integers are whole numbers there too
// (the server rounds where SQLite cuts off, so the value is cut off first).
// The names are the server's own, qualified: a cast that the translation
// writes is never taken for one of the dialect when its group is translated.
const char* ServerType(const TCastTarget& t, bool& whole)
{
    whole = false;
    switch (t.Type) {
    case TSqlResultType::DWord: case TSqlResultType::Int64: whole = true; return "pg_catalog.int8";
    case TSqlResultType::Word: case TSqlResultType::Int32: case TSqlResultType::Boolean: whole = true; return "pg_catalog.int4";
    case TSqlResultType::Text: return "pg_catalog.text";
    default: return "pg_catalog.float8";
    }
}

// CAST(CAST(x AS numeric) … : the value of X cut off to a whole number of
// the server's type (text and numbers alike, exactly).
TSeq WholeNumberCast(TSeq x, const char* type, const QString& lead)
{
    TSeq numeric{MakeGroup(std::move(x)), MakeIdent(QStringLiteral("AS"), QStringLiteral(" ")),
                 MakeIdent(QStringLiteral("pg_catalog.numeric"), QStringLiteral(" "))};
    TSeq trunc{MakeIdent(QStringLiteral("trunc")), MakeGroup({MakeIdent(QStringLiteral("CAST")), MakeGroup(std::move(numeric))}),
               MakeIdent(QStringLiteral("AS"), QStringLiteral(" ")), MakeIdent(QString::fromLatin1(type), QStringLiteral(" "))};
    return {MakeIdent(QStringLiteral("CAST"), lead), MakeGroup(std::move(trunc))};
}

// CAST((x) AS type).
TSeq PlainCast(TSeq x, const char* type, const QString& lead = QString())
{
    return {MakeIdent(QStringLiteral("CAST"), lead),
            MakeGroup({MakeGroup(std::move(x)), MakeIdent(QStringLiteral("AS"), QStringLiteral(" ")),
                       MakeIdent(QString::fromLatin1(type), QStringLiteral(" "))})};
}

// The nodes of Seq as one group (a primary).
TNode AsGroup(TSeq seq, const QString& lead, TSqlResultType type)
{
    TNode g = MakeGroup(std::move(seq), lead);
    g.Type = type;
    return g;
}

// The comparison ignores case, and the result points into a static table, so it stays valid. Null
// means a name the dialect does not map; the caller then leaves the cast as it was written.
const TCastTarget* FindCastTarget(const QString& name)
{
    static const TCastTarget targets[] = {
        {"DWORD", "INTEGER", TSqlResultType::DWord},     {"WORD", "INTEGER", TSqlResultType::Word},
        {"BYTE", "INTEGER", TSqlResultType::Word},       {"SHORTINT", "INTEGER", TSqlResultType::Int32},
        {"SMALLINT", "INTEGER", TSqlResultType::Int32},  {"INT", "INTEGER", TSqlResultType::Int32},
        {"INTEGER", "INTEGER", TSqlResultType::Int32},   {"BIGINT", "INTEGER", TSqlResultType::Int64},
        {"LARGEINT", "INTEGER", TSqlResultType::Int64},  {"BOOLEAN", "INTEGER", TSqlResultType::Boolean},
        {"BOOL", "INTEGER", TSqlResultType::Boolean},    {"FLOAT", "REAL", TSqlResultType::Float},
        {"DOUBLE", "REAL", TSqlResultType::Float},       {"REAL", "REAL", TSqlResultType::Float},
        {"EXTENDED", "REAL", TSqlResultType::Float},     {"NUMERIC", "REAL", TSqlResultType::Float},
        {"DECIMAL", "REAL", TSqlResultType::Float},      {"CURRENCY", "REAL", TSqlResultType::Float},
        {"MONEY", "REAL", TSqlResultType::Float},        {"CHAR", "TEXT", TSqlResultType::Text},
        {"VARCHAR", "TEXT", TSqlResultType::Text},       {"NCHAR", "TEXT", TSqlResultType::Text},
        {"NVARCHAR", "TEXT", TSqlResultType::Text},      {"CLOB", "TEXT", TSqlResultType::Text},
        {"NCLOB", "TEXT", TSqlResultType::Text},         {"TEXT", "TEXT", TSqlResultType::Text},
        {"DATE", "REAL", TSqlResultType::Date},          {"TIME", "REAL", TSqlResultType::Time},
        {"TIMESTAMP", "REAL", TSqlResultType::DateTime},
    };
    for (const TCastTarget& t : targets)
        if (name.compare(QLatin1StringView(t.Name), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Makes a test for SplitAt that accepts one or two words. The views are captured without a copy of
// their characters, so pass string literals, which outlive the test.
auto WordSep(QLatin1StringView a, QLatin1StringView b = QLatin1StringView())
{
    return [a, b](const TNode& n) { return IsWord(n, a) || (!b.isEmpty() && IsWord(n, b)); };
}

bool CommaSep(const TNode& n)
{
    return IsSym(n, QLatin1StringView(","));
}

// Removes the blanks before the first node only; those between the nodes stay.
void TrimLead(TSeq& s)
{
    if (!s.empty())
        s.front().Lead.clear();
}

// A random number from 0 to 1 (1 excluded).
QString RandomText()
{
    // The mask is 2^53 - 1, so it drops the sign and leaves 53 bits, which a double holds exactly.
    // Divided by 2^53 the largest value is just below 1. The outer parentheses keep it one operand
    // beside any operator.
    return GForServer ? QStringLiteral("random()") : QStringLiteral("((random() & 9007199254740991) / 9007199254740992.0)");
}

// SUBSTRING(x FROM a FOR b), POSITION(a IN b), Char_Length(x), CAST(x AS DWORD),
// mod(a, b) and Rand() as SQLite writes them. Runs before the group's content
// is translated, while FROM, FOR and IN still stand for themselves.
void RewriteFunctionForms(TSeq& s)
{
    // Stops one node before the end, since a form needs an argument group behind its name. The
    // references name and args point into s, so after an erase behind name nothing may use args
    // any more.
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        TNode& name = s[i];
        if (name.Group || name.Raw || name.Tok.Kind != TSqlTokenKind::Ident || IsKeyword(name) || !s[i + 1].Group)
            continue;
        // A name after "." is qualified and is not one of the dialect's own functions.
        if (i > 0 && IsSym(s[i - 1], QLatin1StringView(".")))
            continue;
        TNode& args = s[i + 1];
        const QString fn = name.Tok.Text.toUpper();
        if (fn == QLatin1StringView("SUBSTRING")) {
            std::vector<QString> seps;
            auto parts = SplitAt(args.Items, WordSep(QLatin1StringView("FROM"), QLatin1StringView("FOR")), &seps);
            // SUBSTRING(a FROM 2 FOR 3) gives the separators FROM and FOR and becomes substr(a, 2,
            // 3). With commas there are no separators, and only the name changes.
            if (!seps.empty()) {
                // Refused are FOR in the first place, a second FROM and more than two separators;
                // SUBSTRING(a FROM 2) with one separator is fine.
                if (seps[0] != QLatin1StringView("FROM") || parts.size() > 3 || (seps.size() == 2 && seps[1] != QLatin1StringView("FOR")))
                    Fail(QStringLiteral("Chybný zápis funkce SUBSTRING"));
                for (TSeq& p : parts)
                    TrimLead(p);
                if (GForServer) {
                    // The server's substr takes text and whole numbers only.
                    parts[0] = PlainCast(std::move(parts[0]), "pg_catalog.text");
                    for (size_t k = 1; k < parts.size(); ++k)
                        parts[k] = WholeNumberCast(std::move(parts[k]), "pg_catalog.int4", QString());
                }
                args.Items = JoinArgs(std::move(parts));
                args.CloseLead.clear();
            }
            name.Tok.Text = QStringLiteral("substr");
            name.Type = TSqlResultType::Text;
        } else if (fn == QLatin1StringView("POSITION")) {
            auto parts = SplitAt(args.Items, WordSep(QLatin1StringView("IN")));
            if (parts.size() != 2)
                Fail(QStringLiteral("Chybný zápis funkce POSITION"));
            for (TSeq& p : parts)
                TrimLead(p);
            // The dialect names the sought text first, instr and strpos take it second:
            // POSITION('b' IN x) becomes instr(x, 'b').
            std::swap(parts[0], parts[1]);
            if (GForServer)
                for (TSeq& p : parts)
                    p = PlainCast(std::move(p), "pg_catalog.text");
            args.Items = JoinArgs(std::move(parts));
            args.CloseLead.clear();
            name.Tok.Text = GForServer ? QStringLiteral("strpos") : QStringLiteral("instr");
            name.Type = TSqlResultType::Int32;
        } else if (fn == QLatin1StringView("CHAR_LENGTH") || fn == QLatin1StringView("CHARACTER_LENGTH")) {
            name.Tok.Text = QStringLiteral("length");
            name.Type = TSqlResultType::Int32;
        } else if (fn == QLatin1StringView("CAST")) {
            // The target is the last top-level AS with its type name (and size).
            int as = -1;
            // Searching from the end finds the AS of the target type. An AS of a nested cast lies
            // inside its own group and is not seen.
            for (int k = int(args.Items.size()) - 1; k >= 0; --k)
                if (IsWord(args.Items[k], QLatin1StringView("AS"))) {
                    as = k;
                    break;
                }
            if (as < 0 || as + 1 >= int(args.Items.size()) || args.Items[as + 1].Tok.Kind != TSqlTokenKind::Ident)
                Fail(QStringLiteral("Chybný zápis funkce CAST"));
            const TCastTarget* t = FindCastTarget(args.Items[as + 1].Tok.Text);
            if (!t)
                continue;
            if (GForServer) {
                bool whole = false;
                const char* type = ServerType(*t, whole);
                // The value is copied out before s[i] is overwritten below, since args is then
                // removed from the tree.
                TSeq x(args.Items.begin(), args.Items.begin() + as);
                TrimLead(x);
                TSeq cast = whole ? WholeNumberCast(std::move(x), type, name.Lead) : PlainCast(std::move(x), type, name.Lead);
                // The whole cast becomes one group at the place of the name, with the type on the
                // group, so the passes that look for operands see a single primary. Its content is
                // still translated by TranslateSeq when it goes into the groups.
                s[i] = AsGroup(std::move(cast), name.Lead, t->Type);
                // The group already carries the blanks that stood before CAST; left on the inner
                // node as well, they would appear twice.
                s[i].Items.front().Lead.clear();
                s.erase(s.begin() + i + 1);
                continue;
            }
            const QString lead = args.Items[as + 1].Lead;
            // Everything behind AS goes, a size included: CAST(x AS VARCHAR(20)) becomes CAST(x AS
            // TEXT).
            args.Items.erase(args.Items.begin() + as + 1, args.Items.end());
            args.Items.push_back(MakeIdent(QString::fromLatin1(t->SqliteType), lead.isEmpty() ? QStringLiteral(" ") : lead));
            name.Type = t->Type;
        } else if (fn == QLatin1StringView("MOD")) {
            auto parts = SplitAt(args.Items, CommaSep);
            if (parts.size() != 2)
                Fail(QStringLiteral("Funkce MOD má dva argumenty"));
            for (TSeq& p : parts)
                TrimLead(p);
            // The operands are cut off to whole numbers first: mod(7.9, 3) is 7 % 3, which is 1.
            // The expression is put into parentheses, so an operator next to the call, as in 10 /
            // mod(7, 4), cannot pull it apart.
            if (GForServer) {
                TSeq expr = WholeNumberCast(std::move(parts[0]), "pg_catalog.int8", QString());
                expr.push_back(MakeSym(QStringLiteral("%"), QStringLiteral(" ")));
                for (TNode& n : WholeNumberCast(std::move(parts[1]), "pg_catalog.int8", QStringLiteral(" ")))
                    expr.push_back(std::move(n));
                s[i] = AsGroup(std::move(expr), name.Lead, TSqlResultType::Int64);
                s.erase(s.begin() + i + 1);
                continue;
            }
            // mod works on integers: both operands are truncated first.
            TSeq expr;
            expr.push_back(MakeIdent(QStringLiteral("CAST")));
            expr.push_back(MakeGroup({MakeGroup(std::move(parts[0])), MakeIdent(QStringLiteral("AS"), QStringLiteral(" ")),
                                      MakeIdent(QStringLiteral("INTEGER"), QStringLiteral(" "))}));
            expr.push_back(MakeSym(QStringLiteral("%"), QStringLiteral(" ")));
            expr.push_back(MakeIdent(QStringLiteral("CAST"), QStringLiteral(" ")));
            expr.push_back(MakeGroup({MakeGroup(std::move(parts[1])), MakeIdent(QStringLiteral("AS"), QStringLiteral(" ")),
                                      MakeIdent(QStringLiteral("INTEGER"), QStringLiteral(" "))}));
            TNode g = MakeGroup(std::move(expr), name.Lead);
            g.Type = TSqlResultType::Int64;
            s[i] = std::move(g);
            s.erase(s.begin() + i + 1);
        } else if (fn == QLatin1StringView("RAND") && args.Items.empty()) {
            s[i] = MakeRaw(RandomText(), name.Lead, TSqlResultType::Float);
            s.erase(s.begin() + i + 1);
        }
    }
}

// ---- literals and special words --------------------------------------------

QString NumberText(double v)
{
    // With 17 significant digits a double is read back as exactly the same value, so a date
    // literal equals the stored number it was made from.
    return QString::number(v, 'g', 17);
}

// Accepts one to four digits for the year and one or two for month and day. The pattern does not
// check ranges; QDate does, so 2024-2-30 is refused. Use date only when the result is true.
bool ParseDatePart(const QString& text, QDate& date)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,4})-(\\d{1,2})-(\\d{1,2})$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return date.isValid();
}

// Seconds and thousandths may be missing and are then 0. The output values count only when the
// result is true.
bool ParseTimePart(const QString& text, int& h, int& n, int& sec, int& ms)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d{1,3}))?)?$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    h = m.captured(1).toInt();
    n = m.captured(2).toInt();
    sec = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    // The digits are a fraction of a second, so they are filled up on the right: ".5" becomes
    // "500" and not 5 milliseconds.
    ms = m.captured(4).isEmpty() ? 0 : m.captured(4).leftJustified(3, QLatin1Char('0')).toInt();
    return h < 24 && n < 60 && sec < 60;
}

// The stored number of DATE '…', TIME '…' or TIMESTAMP '…'. The regular
// expressions look at the literal's value only, never at SQL text.
double DateLiteralValue(const QString& kind, const QString& value)
{
    const QString v = value.trimmed();
    QDate d;
    int h = 0, n = 0, sec = 0, ms = 0;
    bool ok = false;
    if (kind == QLatin1StringView("DATE")) {
        ok = ParseDatePart(v, d);
    } else if (kind == QLatin1StringView("TIME")) {
        // The day that TDateTime counts as zero, so only the part of the day is left: TIME '12:00'
        // is 0.5.
        d = QDate(1899, 12, 30);
        ok = ParseTimePart(v, h, n, sec, ms);
    } else {
        // A TIMESTAMP without a blank is a date alone, at midnight. Otherwise the first blank
        // parts date and time, and further blanks before the time are trimmed.
        const qsizetype blank = v.indexOf(u' ');
        ok = blank < 0 ? ParseDatePart(v, d)
                       : ParseDatePart(v.left(blank), d) && ParseTimePart(v.mid(blank + 1).trimmed(), h, n, sec, ms);
    }
    TDateTime result = 0;
    if (!ok || !TryEncodeDateTime(d.year(), d.month(), d.day(), h, n, sec, ms, result))
        Fail(QStringLiteral("Chybný literál %1 '%2'").arg(kind, value));
    return result;
}

// interval 'n' day|hour|minute|second, interval 'd h' day to hour, as days.
double IntervalValue(const QString& value, const QString& unit, const QString& toUnit)
{
    // How many of the unit make one day; 0 marks a unit that is not supported, such as a month,
    // whose length varies.
    auto perDay = [](const QString& u) -> double {
        if (u == QLatin1StringView("DAY"))
            return 1;
        if (u == QLatin1StringView("HOUR"))
            return 24;
        if (u == QLatin1StringView("MINUTE"))
            return 24 * 60;
        if (u == QLatin1StringView("SECOND"))
            return 24 * 3600;
        return 0;
    };
    const QStringList parts = value.trimmed().split(u' ', Qt::SkipEmptyParts);
    const double first = perDay(unit);
    const double second = toUnit.isEmpty() ? 0 : perDay(toUnit);
    // The count of numbers must fit the units, and the second unit must be the finer one: DAY TO
    // HOUR passes because 24 > 1, HOUR TO DAY does not.
    bool ok = first > 0 && parts.size() == (toUnit.isEmpty() ? 1 : 2) && (toUnit.isEmpty() || second > first);
    double days = 0;
    for (int k = 0; ok && k < parts.size(); ++k) {
        bool numOk = false;
        const double v = parts[k].toDouble(&numOk);
        ok = numOk;
        // Each number is divided by its unit's count per day: '1 12' DAY TO HOUR gives 1/1 + 12/24
        // = 1.5 days, and '90' MINUTE gives 90/1440 = 0.0625.
        days += v / (k == 0 ? first : second);
    }
    if (!ok)
        Fail(QStringLiteral("Chybný interval '%1' %2").arg(value, toUnit.isEmpty() ? unit : unit + QStringLiteral(" TO ") + toUnit));
    return days;
}

// Replaces date literals, intervals and special words of one level by numbers or expressions, each
// with its type on the node. A word counts only when it is bare and in the right company, so a
// column named date, with no string behind it, is left alone.
void RewriteLiterals(TSeq& s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        TNode& n = s[i];
        if (n.Group || n.Raw || n.Tok.Kind != TSqlTokenKind::Ident)
            continue;
        // After "." the word is a column's name, as in t.date.
        const bool qualified = i > 0 && IsSym(s[i - 1], QLatin1StringView("."));
        if (qualified)
            continue;
        const QString w = n.Tok.Text.toUpper();
        const bool stringNext = i + 1 < s.size() && !s[i + 1].Group && s[i + 1].Tok.Kind == TSqlTokenKind::String;
        if ((w == QLatin1StringView("DATE") || w == QLatin1StringView("TIME") || w == QLatin1StringView("TIMESTAMP")) && stringNext) {
            const double v = DateLiteralValue(w, s[i + 1].Tok.Unquoted());
            const TSqlResultType t = w == QLatin1StringView("DATE")   ? TSqlResultType::Date
                                     : w == QLatin1StringView("TIME") ? TSqlResultType::Time
                                                                      : TSqlResultType::DateTime;
            // The literal becomes a plain number, since dates are stored as numbers; the type on
            // the node is all that still tells it from other numbers.
            TNode num = MakeToken(TSqlTokenKind::Number, NumberText(v), n.Lead);
            num.Type = t;
            s[i] = std::move(num);
            s.erase(s.begin() + i + 1);
        } else if (w == QLatin1StringView("INTERVAL") && stringNext) {
            // From here k is the last node of the interval. In INTERVAL '1 12' DAY TO HOUR it
            // moves from DAY to HOUR, and the erase below takes everything after i up to and
            // including k.
            size_t k = i + 2;
            if (k >= s.size() || s[k].Group || s[k].Tok.Kind != TSqlTokenKind::Ident)
                Fail(QStringLiteral("Interval bez jednotky"));
            const QString unit = s[k].Tok.Text.toUpper();
            QString toUnit;
            if (IsWordAt(s, k + 1, QLatin1StringView("TO")) && k + 2 < s.size() && s[k + 2].Tok.Kind == TSqlTokenKind::Ident) {
                toUnit = s[k + 2].Tok.Text.toUpper();
                k += 2;
            }
            const double v = IntervalValue(s[i + 1].Tok.Unquoted(), unit, toUnit);
            // The parentheses matter for a negative value: "x -interval '-1' day" would otherwise
            // be emitted as "x --1", and "--" begins a comment.
            TNode g = MakeGroup({MakeToken(TSqlTokenKind::Number, NumberText(v))}, n.Lead);
            g.Type = TSqlResultType::Float;
            s[i] = std::move(g);
            s.erase(s.begin() + i + 1, s.begin() + k + 1);
        } else if (w == QLatin1StringView("CURRENT_DATE") || w == QLatin1StringView("CURRENT_TIME")
                   || w == QLatin1StringView("CURRENT_TIMESTAMP")) {
            const TSqlResultType t = w == QLatin1StringView("CURRENT_DATE")   ? TSqlResultType::Date
                                     : w == QLatin1StringView("CURRENT_TIME") ? TSqlResultType::Time
                                                                              : TSqlResultType::DateTime;
            // CURRENT_DATE() with empty parentheses means the same as the bare word. Erasing
            // behind i leaves the reference n valid.
            if (i + 1 < s.size() && s[i + 1].Group && s[i + 1].Items.empty())
                s.erase(s.begin() + i + 1);
            if (GForServer) {
                // The program's clock, read as the statement is made: the
                // server's clock is another machine's.
                const double v = t == TSqlResultType::Date ? Date() : t == TSqlResultType::Time ? Time() : Now();
                // The value is fixed when the text is made, so running the same translated text
                // again later gives the same moment.
                s[i] = MakeRaw(QStringLiteral("(%1::double precision)").arg(NumberText(v)), n.Lead, t);
            } else
                s[i] = MakeRaw(QStringLiteral("karbo_") + w.toLower() + QStringLiteral("()"), n.Lead, t);
        } else if (w == QLatin1StringView("RAND") && !(i + 1 < s.size() && s[i + 1].Group)) {
            s[i] = MakeRaw(RandomText(), n.Lead, TSqlResultType::Float);
        } else if (w == QLatin1StringView("SYSTEM_ROW#")) {
            TNode row = MakeRaw(QStringLiteral("row_number() OVER ()"), n.Lead, TSqlResultType::Int32);
            row.SystemRow = true;
            s[i] = std::move(row);
            // A name or AS behind the word is its alias. Without one, the column gets the word
            // itself as its name, or the result column would be named after the window expression.
            const bool aliased = i + 1 < s.size() && (IsWord(s[i + 1], QLatin1StringView("AS")) || IsName(s[i + 1]));
            if (!aliased) {
                // Both inserts go to the same place, so the second one, AS, ends up in front of
                // the quoted name.
                s.insert(s.begin() + i + 1, MakeToken(TSqlTokenKind::QuotedIdent, QStringLiteral("\"SYSTEM_ROW#\""), QStringLiteral(" ")));
                s.insert(s.begin() + i + 1, MakeIdent(QStringLiteral("AS"), QStringLiteral(" ")));
            }
        } else if (w == QLatin1StringView("TRUE") || w == QLatin1StringView("FALSE")) {
            // Logical values are stored as numbers; the server compares
            // numbers with numbers only.
            if (GForServer)
                n = MakeToken(TSqlTokenKind::Number, w == QLatin1StringView("TRUE") ? QStringLiteral("1") : QStringLiteral("0"), n.Lead);
            // Set after the possible replacement above, which would have reset the type.
            n.Type = TSqlResultType::Boolean;
        } else if (GForServer && (w == QLatin1StringView("X")) && stringNext && s[i + 1].Lead.isEmpty()) {
            // X'0102' is bytes in SQLite, a bit string on the server.
            const QString hex = s[i + 1].Tok.Unquoted();
            // Only hexadecimal digits may pass, since the value goes into raw text between quotes.
            // A character beyond ASCII is tested as 'g', which is no such digit, because isxdigit
            // is not defined for arbitrary character codes.
            for (const QChar c : hex)
                if (!isxdigit(c.unicode() < 128 ? c.toLatin1() : 'g'))
                    Fail(QStringLiteral("Chybný zápis bajtů X'…'"));
            s[i] = MakeRaw(QStringLiteral("'\\x%1'::bytea").arg(hex), n.Lead, TSqlResultType::Unknown);
            s.erase(s.begin() + i + 1);
        }
    }
}

// "+" between strings joins them.
void RewriteConcatenation(TSeq& s)
{
    for (int i = 1; i + 1 < int(s.size()); ++i) {
        if (!IsSym(s[i], QLatin1StringView("+")))
            continue;
        const int lb = PrimaryStartBefore(s, i - 1);
        const int re = PrimaryEndAfter(s, i + 1);
        if (lb < 0 || re < 0)
            continue;
        if (PrimaryType(s, lb, i - 1) == TSqlResultType::Text || PrimaryType(s, i + 1, re) == TSqlResultType::Text)
            s[i].Tok.Text = QStringLiteral("||");
    }
}

// The operand around a LIKE: a primary, possibly joined with "||" to others.
int OperandStartBefore(const TSeq& s, int e)
{
    int b = PrimaryStartBefore(s, e);
    while (b >= 2 && IsSym(s[b - 1], QLatin1StringView("||"))) {
        const int nb = PrimaryStartBefore(s, b - 2);
        if (nb < 0)
            break;
        b = nb;
    }
    return b;
}

// The same to the right: the index of the last node, or -1 when no primary begins at b.
int OperandEndAfter(const TSeq& s, int b)
{
    int e = PrimaryEndAfter(s, b);
    while (e >= 0 && e + 2 < int(s.size()) && IsSym(s[e + 1], QLatin1StringView("||"))) {
        const int ne = PrimaryEndAfter(s, e + 2);
        if (ne < 0)
            break;
        e = ne;
    }
    return e;
}

// x [NOT] LIKE p [ESCAPE e] IGNORE CASE becomes [NOT] karbo_ilike(x, p[, e]),
// the Unicode-aware comparison without regard to case. A plain LIKE stays.
void RewriteLikeIgnoreCase(TSeq& s)
{
    for (int i = 1; i < int(s.size()); ++i) {
        if (!IsWord(s[i], QLatin1StringView("LIKE")))
            continue;
        const int pe = OperandEndAfter(s, i + 1);
        if (pe < 0)
            Fail(QStringLiteral("LIKE bez vzoru"));
        // From here k is the first node not yet used: behind the pattern, or behind the escape
        // character when there is one.
        int k = pe + 1;
        int eb = -1, ee = -1;
        if (IsWordAt(s, k, QLatin1StringView("ESCAPE"))) {
            eb = k + 1;
            ee = PrimaryEndAfter(s, eb);
            if (ee < 0)
                Fail(QStringLiteral("ESCAPE bez znaku"));
            k = ee + 1;
        }
        if (!(IsWordAt(s, k, QLatin1StringView("IGNORE")) && IsWordAt(s, k + 1, QLatin1StringView("CASE"))))
            continue;
        const bool negated = IsWord(s[i - 1], QLatin1StringView("NOT"));
        // Before the LIKE stands the value itself or, with NOT, the value one node further left.
        const int ve = negated ? i - 2 : i - 1;
        const int vb = OperandStartBefore(s, ve);
        if (vb < 0)
            Fail(QStringLiteral("LIKE bez porovnávané hodnoty"));
        const QString lead = s[vb].Lead;
        // The value, the pattern and the escape are copied before the erase below, which removes
        // the whole range they stand in.
        TSeq value(s.begin() + vb, s.begin() + ve + 1);
        TSeq pattern(s.begin() + i + 1, s.begin() + pe + 1);
        std::vector<TSeq> args{std::move(value), std::move(pattern)};
        if (eb >= 0)
            args.emplace_back(s.begin() + eb, s.begin() + ee + 1);
        for (TSeq& a : args)
            TrimLead(a);
        TSeq repl;
        if (negated)
            repl.push_back(MakeIdent(QStringLiteral("NOT"), lead));
        TNode fn = MakeIdent(QStringLiteral("karbo_ilike"), negated ? QStringLiteral(" ") : lead);
        fn.Type = TSqlResultType::Boolean;
        repl.push_back(std::move(fn));
        repl.push_back(MakeGroup(JoinArgs(std::move(args))));
        // Takes out everything from the value up to CASE at k + 1. For "a LIKE 'x%' IGNORE CASE"
        // vb is 0 and k is 3, so all five nodes go and karbo_ilike with its group takes their
        // place.
        s.erase(s.begin() + vb, s.begin() + k + 2);
        s.insert(s.begin() + vb, repl.begin(), repl.end());
        // Continue behind the replacement, whose length differs from that of the nodes removed.
        i = vb + int(repl.size()) - 1;
    }
}

// The first node of the select list of the SELECT at i.
size_t SelectListStart(const TSeq& s, size_t i)
{
    ++i;
    if (IsWordAt(s, i, QLatin1StringView("DISTINCT")) || IsWordAt(s, i, QLatin1StringView("ALL")))
        ++i;
    return i;
}

// SELECT [DISTINCT] TOP n … becomes SELECT [DISTINCT] … LIMIT n, the limit at
// the end of the SELECT's own level.
void RewriteTop(TSeq& s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        if (!IsWord(s[i], QLatin1StringView("SELECT")))
            continue;
        const size_t t = SelectListStart(s, i);
        if (!IsWordAt(s, t, QLatin1StringView("TOP")))
            continue;
        // Only a literal number is accepted as the count; an expression or a parenthesised number
        // is refused.
        if (t + 1 >= s.size() || s[t + 1].Group || s[t + 1].Tok.Kind != TSqlTokenKind::Number)
            Fail(QStringLiteral("TOP bez počtu"));
        const QString count = s[t + 1].Tok.Text;
        s.erase(s.begin() + t, s.begin() + t + 2);
        // SELECT TOP 5 a FROM t ORDER BY a becomes SELECT a FROM t ORDER BY a LIMIT 5: the limit
        // has to stand behind ORDER BY, hence at the end of the level. A closing ";" stays last.
        size_t end = s.size();
        while (end > 0 && IsSym(s[end - 1], QLatin1StringView(";")))
            --end;
        s.insert(s.begin() + end, {MakeIdent(QStringLiteral("LIMIT"), QStringLiteral(" ")),
                                   MakeToken(TSqlTokenKind::Number, count, QStringLiteral(" "))});
    }
}

// "db"."table" after FROM, JOIN, INTO or UPDATE names a table of another
// database: it is listed for attaching, or becomes "main" for the own one.
void RewriteDatabasePrefixes(TSeq& s, TSqlTranslation& info)
{
    // ExpectTable says that the next node should be a table; inFrom says that a comma brings
    // another one. In "FROM a, b ORDER BY c, d" the ORDER ends inFrom, so d is not taken for a
    // table.
    bool expectTable = false, inFrom = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const TNode& n = s[i];
        if (IsWord(n, QLatin1StringView("FROM"))) {
            expectTable = inFrom = true;
            continue;
        }
        if (IsWord(n, QLatin1StringView("JOIN"))) {
            expectTable = true;
            continue;
        }
        if (IsWord(n, QLatin1StringView("INTO")) || IsWord(n, QLatin1StringView("UPDATE")) || IsWord(n, QLatin1StringView("TABLE"))) {
            expectTable = true;
            // After INTO, UPDATE or TABLE a comma does not lead to a further table: in "UPDATE t
            // SET a = 1, b = 2" b is a column.
            inFrom = false;
            continue;
        }
        if (IsSym(n, QLatin1StringView(",")) && inFrom) {
            expectTable = true;
            continue;
        }
        static const char* const otherClauses[] = {"SET", "VALUES", "SELECT"};
        if (IsClauseEnd(n) || IsOneOf(n, otherClauses))
            inFrom = false;
        if (!expectTable)
            continue;
        // The expectation holds for one node only. If that is a subquery, its own tables were
        // handled when TranslateSeq went into the group.
        expectTable = false;
        if (GForServer) {
            // SQLite takes a table's name in parentheses, or written as a
            // string, for the name; the server takes names only.
            if (n.Group && n.Items.size() == 1 && (IsName(n.Items[0]) || (!n.Items[0].Group && n.Items[0].Tok.Kind == TSqlTokenKind::String))) {
                // Copied out first: the inner node belongs to the very node that it replaces.
                TNode inner = n.Items[0];
                inner.Lead = n.Lead;
                s[i] = std::move(inner);
            }
            if (!s[i].Group && !s[i].Raw && s[i].Tok.Kind == TSqlTokenKind::String)
                s[i] = MakeToken(TSqlTokenKind::QuotedIdent, SqlQuotedIdent(s[i].Tok.Unquoted()), s[i].Lead);
        }
        if (GForServer && IsName(n) && !IsSymAt(s, i + 1, QLatin1StringView(".")) && info.InMemory &&
            !info.MemorySchema.isEmpty() && info.InMemory(NameOf(n))) {
            // The server looks for a bare name in the database's schema
            // alone (SQLite in every attached store): a table in memory is
            // named with the memory store, where it lives (its columns may
            // follow, as an insert names them).
            if (!info.Tables.contains(NameOf(n), Qt::CaseInsensitive))
                info.Tables.append(NameOf(n));
            const QString lead = n.Lead;
            s[i].Lead.clear();
            s.insert(s.begin() + i, {MakeToken(TSqlTokenKind::QuotedIdent, SqlQuotedIdent(info.MemorySchema), lead),
                                     MakeSym(QStringLiteral("."))});
            // Now i is on the table's name again, behind the schema and the dot, so the loop goes
            // on with what follows it.
            i += 2;
        } else if (IsName(n) && !IsSymAt(s, i + 1, QLatin1StringView(".")) && !(i + 1 < s.size() && s[i + 1].Group)) {
            if (!info.Tables.contains(NameOf(n), Qt::CaseInsensitive))
                info.Tables.append(NameOf(n));
        } else if (IsName(n) && IsSymAt(s, i + 1, QLatin1StringView(".")) && i + 2 < s.size() && IsName(s[i + 2])
            && !IsSymAt(s, i + 3, QLatin1StringView(".")) && !(i + 3 < s.size() && s[i + 3].Group)) {
            const QString db = NameOf(n);
            // With no own database given, every prefix counts as that of another one.
            const bool own = !info.OwnDatabase.isEmpty() && db.compare(info.OwnDatabase, Qt::CaseInsensitive) == 0;
            QString schema;
            if (info.InMemory && !info.MemorySchema.isEmpty() && info.InMemory(NameOf(s[i + 2]))) {
                // A table in memory lives in the database's memory store,
                // not in its file.
                if (own) {
                    schema = SqlQuotedIdent(info.MemorySchema);
                    if (!info.Tables.contains(NameOf(s[i + 2]), Qt::CaseInsensitive))
                        info.Tables.append(NameOf(s[i + 2]));
                } else {
                    // The memory store of another database has its own schema name, and the
                    // database goes into MemoryDatabases rather than Databases, which lists those
                    // whose file is needed.
                    schema = SqlQuotedIdent(info.MemorySchemaOf(db));
                    if (!info.MemoryDatabases.contains(db, Qt::CaseInsensitive))
                        info.MemoryDatabases.append(db);
                }
            } else if (own) {
                // SQLite's fixed name for the database a connection was opened on.
                schema = QStringLiteral("main");
                if (!info.Tables.contains(NameOf(s[i + 2]), Qt::CaseInsensitive))
                    info.Tables.append(NameOf(s[i + 2]));
                if (GForServer) {
                    // The own database's schema is the server's search path.
                    s[i + 2].Lead = n.Lead;
                    s.erase(s.begin() + i, s.begin() + i + 2);
                    continue;
                }
            } else {
                schema = SqlQuotedIdent(db);
                if (!info.Databases.contains(db, Qt::CaseInsensitive))
                    info.Databases.append(db);
            }
            // Only the database's node is replaced; the dot and the table behind it stay.
            s[i] = MakeToken(TSqlTokenKind::QuotedIdent, schema, n.Lead);
        }
    }
}

// UPDATE "t" AS a SET a.col = … : SQLite names the columns of SET bare.
void RewriteUpdateAlias(TSeq& s)
{
    if (s.empty() || !IsWord(s[0], QLatin1StringView("UPDATE")))
        return;
    size_t i = 1;
    if (i >= s.size() || !IsName(s[i]))
        return;
    QStringList qualifiers;
    // Steps over the schema to the table's own name, which may qualify a column just as the alias
    // may.
    while (i + 2 < s.size() && IsSym(s[i + 1], QLatin1StringView(".")) && IsName(s[i + 2]))
        i += 2;
    qualifiers << NameOf(s[i]);
    ++i;
    if (IsWordAt(s, i, QLatin1StringView("AS")))
        ++i;
    // The alias may come without AS. SET cannot be mistaken for one, since keywords are no names.
    if (i < s.size() && IsName(s[i]))
        qualifiers << NameOf(s[i++]);
    if (!IsWordAt(s, i, QLatin1StringView("SET")))
        return;
    // True only at the start of an assignment. That way a qualifier is removed on the left of "="
    // but kept in the expression on the right, where it may be needed.
    bool itemStart = true;
    for (size_t k = i + 1; k < s.size(); ++k) {
        if (IsWord(s[k], QLatin1StringView("WHERE")))
            break;
        if (IsSym(s[k], QLatin1StringView(","))) {
            itemStart = true;
            continue;
        }
        if (itemStart && IsName(s[k]) && qualifiers.contains(NameOf(s[k]), Qt::CaseInsensitive)
            && IsSymAt(s, k + 1, QLatin1StringView(".")) && k + 2 < s.size() && IsName(s[k + 2])
            && IsSymAt(s, k + 3, QLatin1StringView("="))) {
            s[k + 2].Lead = s[k].Lead;
            s.erase(s.begin() + k, s.begin() + k + 2);
        }
        itemStart = false;
    }
}

// The types of the outermost SELECT's columns that SQLite cannot tell.
void RecordResultTypes(const TSeq& s, TSqlTranslation& info)
{
    size_t i = 0;
    while (i < s.size() && !IsWord(s[i], QLatin1StringView("SELECT")))
        ++i;
    if (i >= s.size())
        return;
    i = SelectListStart(s, i);
    size_t end = i;
    while (end < s.size() && !IsWord(s[end], QLatin1StringView("FROM")))
        ++end;
    TSeq list(s.begin() + i, s.begin() + end);
    int index = 0;
    bool star = false;
    for (TSeq& item : SplitAt(list, CommaSep)) {
        if (item.empty())
            continue;
        if (IsSym(item.back(), QLatin1StringView("*"))) {
            // A star still here stands for an unknown number of columns, so positions after it
            // cannot be told: later entries carry -1 and are found by alias only.
            index = -1;
            star = true;
            continue;
        }
        {
            // The name as written: an alias, or a (qualified) column.
            const int n = int(item.size());
            QString written;
            if (n >= 2 && IsName(item[n - 1]) && (IsWord(item[n - 2], QLatin1StringView("AS")) || IsName(item[n - 2])
                                                  || item[n - 2].Group))
                written = NameOf(item[n - 1]);
            else if (n >= 1 && IsName(item[n - 1]) && (n == 1 || IsSym(item[n - 2], QLatin1StringView("."))))
                written = NameOf(item[n - 1]);
            info.ResultNames << written;
        }
        // Leaves the alias out of the range to be typed. For "CAST(x AS DATE) AS d" in the SQLite
        // form the nodes are CAST, its group, AS and d; last goes from 3 to 1, and the cast gives
        // the type.
        int last = int(item.size()) - 1;
        QString alias;
        if (last >= 1 && IsName(item[last])) {
            if (IsWord(item[last - 1], QLatin1StringView("AS"))) {
                alias = NameOf(item[last]);
                last -= 2;
            } else if (item[last - 1].Group || item[last - 1].Raw || item[last - 1].Tok.Kind != TSqlTokenKind::Symbol) {
                alias = NameOf(item[last]);
                last -= 1;
            }
        }
        const TSqlResultType t = ExprType(item, 0, last);
        if (t != TSqlResultType::Unknown)
            info.Columns.append(TSqlResultColumn{index, alias, t});
        if (index >= 0)
            ++index;
    }
    // The names are kept by position, so with a star among them the list would be misleading and
    // is given up as a whole.
    if (star)
        info.ResultNames.clear();
}

// SYSTEM_ROW# numbers the rows in the order of the result: the window gets
// the level's ORDER BY (unless it orders by column positions, which mean
// nothing inside a window).
void OrderSystemRows(TSeq& s)
{
    auto row = std::find_if(s.begin(), s.end(), [](const TNode& n) { return n.SystemRow; });
    if (row == s.end())
        return;
    size_t i = 0;
    // Finds the ORDER BY of this level only; one inside a subquery or a window is hidden in a
    // group.
    while (i + 1 < s.size() && !(IsWord(s[i], QLatin1StringView("ORDER")) && IsWord(s[i + 1], QLatin1StringView("BY"))))
        ++i;
    if (i + 1 >= s.size())
        return;
    TSeq terms;
    for (size_t k = i + 2; k < s.size() && !IsWord(s[k], QLatin1StringView("LIMIT")); ++k) {
        // A bare number is a column position; the window is then left without an order.
        if (!s[k].Group && s[k].Tok.Kind == TSqlTokenKind::Number)
            return;
        terms.push_back(s[k]);
    }
    if (terms.empty())
        return;
    for (TNode& n : s)
        if (n.SystemRow)
            n.Tok.Text = QStringLiteral("row_number() OVER (ORDER BY ") + SeqText(terms).trimmed() + u')';
}

// ---- the columns of tables -----------------------------------------------------

// A table named at k: [db .] table. Returns the index after it, or k when none.
size_t TableNameAt(const TSeq& s, size_t k, QString& db, QString& table)
{
    if (k >= s.size() || !IsName(s[k]))
        return k;
    if (IsSymAt(s, k + 1, QLatin1StringView(".")) && k + 2 < s.size() && IsName(s[k + 2])) {
        db = NameOf(s[k]);
        table = NameOf(s[k + 2]);
        return k + 3;
    }
    db.clear();
    table = NameOf(s[k]);
    return k + 1;
}

struct TFromItem
{
    QString Qualifier;  // the alias, or the table's name without one
    QStringList Columns;  // empty when unknown
};

// The tables after FROM at f, each with its columns as the caller knows them.
std::vector<TFromItem> FromItems(const TSeq& s, size_t f, const TSqlTranslation& info)
{
    std::vector<TFromItem> items;
    size_t k = f + 1;
    while (k < s.size() && !IsClauseEnd(s[k])) {
        TFromItem item;
        QString db, table;
        const size_t after = TableNameAt(s, k, db, table);
        if (after > k) {
            item.Qualifier = table;
            item.Columns = info.TableColumns ? info.TableColumns(db, table) : QStringList();
            k = after;
        } else {
            ++k;  // a subquery or anything else: its columns are unknown
        }
        if (IsWordAt(s, k, QLatin1StringView("AS")))
            ++k;
        // An alias replaces the table's name as the qualifier, as SQL no longer accepts the name
        // once an alias is given.
        if (k < s.size() && IsName(s[k]) && !IsJoinWord(s[k]))
            item.Qualifier = NameOf(s[k++]);
        items.push_back(item);
        // Skip the join condition up to the next table.
        while (k < s.size() && !IsClauseEnd(s[k]) && !IsSym(s[k], QLatin1StringView(",")) && !IsWord(s[k], QLatin1StringView("JOIN")))
            ++k;
        if (k < s.size() && (IsSym(s[k], QLatin1StringView(",")) || IsWord(s[k], QLatin1StringView("JOIN"))))
            ++k;
    }
    return items;
}

// Lead is the blank space before the first column; the later ones get ", ". With a qualifier it
// goes before the qualifier, and nothing comes between the dot and the column.
void AppendColumns(TSeq& out, const QString& qualifier, const QStringList& columns, QString lead)
{
    for (int c = 0; c < columns.size(); ++c) {
        if (c > 0) {
            out.push_back(MakeSym(QStringLiteral(",")));
            lead = QStringLiteral(" ");
        }
        if (!qualifier.isEmpty()) {
            out.push_back(MakeToken(TSqlTokenKind::QuotedIdent, SqlQuotedIdent(qualifier), lead));
            out.push_back(MakeSym(QStringLiteral(".")));
            lead.clear();
        }
        out.push_back(MakeToken(TSqlTokenKind::QuotedIdent, SqlQuotedIdent(columns[c]), lead));
    }
}

// "*" and "q.*" in a select list become the tables' own columns where the
// caller knows them, so that columns the store keeps for itself never reach
// a result and INSERT ... SELECT * copies exactly the table's fields.
void ExpandStars(TSeq& s, const TSqlTranslation& info)
{
    if (!info.TableColumns)
        return;
    for (size_t i = 0; i < s.size(); ++i) {
        if (!IsWord(s[i], QLatin1StringView("SELECT")))
            continue;
        const size_t b = SelectListStart(s, i);
        size_t f = b;
        while (f < s.size() && !IsWord(s[f], QLatin1StringView("FROM")) && !IsClauseEnd(s[f]))
            ++f;
        // A SELECT without FROM has no tables to expand from.
        if (f >= s.size() || !IsWord(s[f], QLatin1StringView("FROM")))
            continue;
        const std::vector<TFromItem> items = FromItems(s, f, info);
        TSeq list;
        size_t start = b;
        // Running up to and including f lets FROM close the last element just as a comma closes
        // the others.
        for (size_t k = b; k <= f; ++k) {
            if (k < f && !IsSym(s[k], QLatin1StringView(",")))
                continue;
            TSeq element(s.begin() + start, s.begin() + k);
            bool expanded = false;
            TSeq repl;
            if (element.size() == 1 && IsSym(element[0], QLatin1StringView("*"))) {
                // One table with unknown columns leaves the star as it is; expanding the others
                // alone would silently lose that table's columns.
                const bool known = !items.empty() && std::all_of(items.begin(), items.end(), [](const TFromItem& t) { return !t.Columns.isEmpty(); });
                if (known) {
                    QString lead = element[0].Lead;
                    for (const TFromItem& t : items) {
                        if (!repl.empty())
                            repl.push_back(MakeSym(QStringLiteral(",")));
                        // Columns are qualified only when there are several tables, where the same
                        // name may occur twice.
                        AppendColumns(repl, items.size() > 1 ? t.Qualifier : QString(), t.Columns, repl.empty() ? lead : QStringLiteral(" "));
                    }
                    expanded = true;
                }
            } else if (element.size() == 3 && IsName(element[0]) && IsSym(element[1], QLatin1StringView("."))
                       && IsSym(element[2], QLatin1StringView("*"))) {
                const QString q = NameOf(element[0]);
                for (const TFromItem& t : items)
                    if (t.Qualifier.compare(q, Qt::CaseInsensitive) == 0 && !t.Columns.isEmpty()) {
                        AppendColumns(repl, q, t.Columns, element[0].Lead);
                        expanded = true;
                        break;
                    }
            }
            if (start > b)
                list.push_back(s[start - 1]);  // the comma before the element
            for (TNode& n : expanded ? repl : element)
                list.push_back(std::move(n));
            start = k + 1;
        }
        s.erase(s.begin() + b, s.begin() + f);
        s.insert(s.begin() + b, list.begin(), list.end());
        // This is the new index of FROM, so a further SELECT on the same level, behind UNION for
        // example, is still found.
        i = b + list.size();
    }
}

// INSERT INTO t SELECT … / VALUES … without a column list names the table's
// own columns.
void AddInsertColumns(TSeq& s, const TSqlTranslation& info)
{
    if (!info.TableColumns || s.empty() || !IsWord(s[0], QLatin1StringView("INSERT")) || !IsWordAt(s, 1, QLatin1StringView("INTO")))
        return;
    QString db, table;
    const size_t after = TableNameAt(s, 2, db, table);
    if (after == 2 || !(IsWordAt(s, after, QLatin1StringView("SELECT")) || IsWordAt(s, after, QLatin1StringView("VALUES"))))
        return;
    const QStringList columns = info.TableColumns(db, table);
    if (columns.isEmpty())
        return;
    TSeq list;
    AppendColumns(list, QString(), columns, QString());
    s.insert(s.begin() + after, MakeGroup(std::move(list), QStringLiteral(" ")));
}

// Translates one level in place, the groups inside it first. The order of the passes is part of
// the result; check what each one reads before moving it.
void TranslateSeq(TSeq& s, TSqlTranslation& info)
{
    RewriteFunctionForms(s);
    for (TNode& n : s)
        if (n.Group && !n.Raw)
            TranslateSeq(n.Items, info);
    // Needs the table's name with the prefix as written, so it comes before
    // RewriteDatabasePrefixes.
    AddInsertColumns(s, info);
    // TOP goes first, so that a star behind it is seen as the select list's own.
    RewriteTop(s);
    ExpandStars(s, info);
    // Must come before the joining of strings: in DATE '2024-01-01' + 1 the string would otherwise
    // be the operand next to "+" and turn it into "||".
    RewriteLiterals(s);
    RewriteConcatenation(s);
    // Comes after "+" has become "||" between strings, because its operands reach across "||"
    // only.
    RewriteLikeIgnoreCase(s);
    RewriteDatabasePrefixes(s, info);
    OrderSystemRows(s);
}

// The server's forms of names: [name] and `name` (SQLite's other quotes)
// in double quotes, and every quoted name as the server folds a name without
// quotes.
void ServerNames(TSeq& s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        TNode& n = s[i];
        if (n.Group) {
            ServerNames(n.Items);
            continue;
        }
        if (n.Raw)
            continue;
        const bool bracket = IsSym(n, QLatin1StringView("["));
        if ((bracket || IsSym(n, QLatin1StringView("`"))) && i + 2 < s.size() && !s[i + 1].Group && !s[i + 2].Group
            && (s[i + 1].Tok.Kind == TSqlTokenKind::Ident || s[i + 1].Tok.Kind == TSqlTokenKind::Number)
            && s[i + 1].Lead.isEmpty() && s[i + 2].Lead.isEmpty()
            && IsSym(s[i + 2], bracket ? QLatin1StringView("]") : QLatin1StringView("`"))) {
            const QString lead = n.Lead;
            s[i] = MakeToken(TSqlTokenKind::QuotedIdent, SqlQuotedIdent(s[i + 1].Tok.Text), lead);
            s.erase(s.begin() + i + 1, s.begin() + i + 3);
        }
        TNode& q = s[i];
        if (q.Tok.Kind == TSqlTokenKind::QuotedIdent)
            for (QChar& c : q.Tok.Text)
                if (c >= u'A' && c <= u'Z')
                    c = QChar(c.unicode() + 32);
    }
}

TSeq Parse(const QString& sql)
{
    return BuildTree(SqlTokenize(sql));
}

} // namespace

// The alias goes first. The position is tried only for entries without an alias and with a known
// index, so a column behind an unexpanded star is never matched by a position that cannot be
// right.
TSqlResultType TSqlTranslation::ColumnType(const QString& name, int index) const
{
    for (const TSqlResultColumn& c : Columns)
        if (!c.Name.isEmpty() && c.Name.compare(name, Qt::CaseInsensitive) == 0)
            return c.Type;
    for (const TSqlResultColumn& c : Columns)
        if (c.Index >= 0 && c.Index == index && c.Name.isEmpty())
            return c.Type;
    return TSqlResultType::Unknown;
}

namespace {

// A ";" inside parentheses never separates anything legitimate.
void RefuseNestedSemicolons(const TSeq& s)
{
    for (const TNode& n : s) {
        if (n.Group) {
            for (const TNode& c : n.Items)
                if (IsSym(c, QLatin1StringView(";")))
                    Fail(QStringLiteral("Dotaz smí obsahovat jen jeden příkaz"));
            RefuseNestedSemicolons(n.Items);
        }
    }
}

// CREATE [TEMP] TRIGGER ... BEGIN statement; ... END is one statement: the
// ";" of its body separate nothing. The position after the END of the body
// (CASE ... END inside it counted out), or 0 for any other statement.
size_t AfterTriggerBody(const TSeq& s)
{
    size_t i = 0;
    if (!IsWordAt(s, i++, QLatin1StringView("CREATE")))
        return 0;
    if (IsWordAt(s, i, QLatin1StringView("TEMP")) || IsWordAt(s, i, QLatin1StringView("TEMPORARY")))
        ++i;
    if (!IsWordAt(s, i, QLatin1StringView("TRIGGER")))
        return 0;
    while (i < s.size() && !IsWord(s[i], QLatin1StringView("BEGIN")))
        ++i;
    int cases = 0;
    // Starts behind BEGIN. For "BEGIN UPDATE t SET a = CASE WHEN b THEN 1 END; END" the first END
    // finds one open CASE and closes it; the second finds none and ends the body. If BEGIN is
    // missing, the loop does not run and Fail follows.
    for (++i; i < s.size(); ++i) {
        if (IsWord(s[i], QLatin1StringView("CASE")))
            ++cases;
        else if (IsWord(s[i], QLatin1StringView("END")) && cases-- == 0)
            return i + 1;
    }
    Fail(QStringLiteral("Spoušť bez BEGIN … END"));
}

// One statement only: a ";" may end it, nothing may follow; the ";" and
// what follows it are dropped.
void KeepOneStatement(TSeq& s)
{
    RefuseNestedSemicolons(s);
    for (size_t i = AfterTriggerBody(s); i < s.size(); ++i) {
        if (!IsSym(s[i], QLatin1StringView(";")))
            continue;
        // Further semicolons are harmless: "SELECT 1;;" is still one statement.
        for (size_t k = i + 1; k < s.size(); ++k)
            if (!IsSym(s[k], QLatin1StringView(";")))
                Fail(QStringLiteral("Dotaz smí obsahovat jen jeden příkaz"));
        s.erase(s.begin() + i, s.end());
        break;
    }
}

} // namespace

// Parsing and the check for a single statement are tried apart, because they throw the same
// exception but mean different answers here.
bool SqlHoldsMoreStatements(const QString& dialectSql)
{
    TSeq s;
    try {
        s = Parse(dialectSql);
    } catch (const ESqlDialect&) {
        // Text that does not even parse is a faulty statement, not a second one.
        return false;
    }
    try {
        KeepOneStatement(s);
    } catch (const ESqlDialect&) {
        return true;
    }
    return false;
}

// The caller sets the inputs of info (Postgres, OwnDatabase, the memory schema and the callbacks)
// beforehand. The result lists are cleared only after the checks above them, so when the text does
// not parse or holds two statements they keep their former content.
QString TranslateSql(const QString& dialectSql, TSqlTranslation& info)
{
    TSeq s = Parse(dialectSql);
    KeepOneStatement(s);
    // Also reached for text of blanks, comments or a lone ";", since none of these leaves a node.
    if (s.empty())
        Fail(QStringLiteral("Dotaz je prázdný"));
    info.Databases.clear();
    info.MemoryDatabases.clear();
    info.Tables.clear();
    info.Columns.clear();
    info.ResultNames.clear();
    const TTargetScope target(info.Postgres);
    TranslateSeq(s, info);
    RewriteUpdateAlias(s);
    // Before ServerNames, so that the recorded names keep their letter case as written.
    RecordResultTypes(s, info);
    if (info.Postgres)
        ServerNames(s);
    QString out;
    Emit(s, out);
    return out.trimmed();
}

// Runs the same passes on a bare condition, so subqueries in it are translated fully. The steps
// for UPDATE and for result columns are left out, having nothing to work on, and an empty
// condition gives empty text rather than an error.
QString TranslateSqlCondition(const QString& dialectCondition, TSqlTranslation& info)
{
    TSeq s = Parse(dialectCondition);
    RefuseNestedSemicolons(s);
    // RefuseNestedSemicolons looks inside groups only, so the top level is checked here. Unlike a
    // statement, a condition may not even end with a semicolon.
    for (const TNode& n : s)
        if (IsSym(n, QLatin1StringView(";")))
            Fail(QStringLiteral("Podmínka nesmí obsahovat středník"));
    info.Databases.clear();
    info.MemoryDatabases.clear();
    info.Tables.clear();
    info.Columns.clear();
    const TTargetScope target(info.Postgres);
    TranslateSeq(s, info);
    if (info.Postgres)
        ServerNames(s);
    QString out;
    Emit(s, out);
    return out.trimmed();
}
