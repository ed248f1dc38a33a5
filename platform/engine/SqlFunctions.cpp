#include "platform/engine/SqlFunctions.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/DateTime.h"

#include <sqlite3.h>

namespace {

QString ArgText(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char16_t*>(sqlite3_value_text16(v));
    const int bytes = sqlite3_value_bytes16(v);
    return QString::fromUtf16(p, bytes / 2);
}

void ResultText(sqlite3_context* ctx, const QString& s)
{
    sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
}

bool AnyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// The escape argument: exactly one character, as SQL demands.
bool EscapeArg(sqlite3_context* ctx, int argc, sqlite3_value** argv, int index, char32_t& escape)
{
    escape = 0;
    if (argc <= index)
        return true;
    const QList<uint> chars = ArgText(argv[index]).toUcs4();
    if (chars.size() != 1) {
        sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        return false;
    }
    escape = chars.front();
    return true;
}

// The operator LIKE calls like(pattern, value); the dialect's IGNORE CASE
// form calls karbo_ilike(value, pattern).
template <bool IgnoreCase>
void LikeFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    char32_t escape = 0;
    if (!EscapeArg(ctx, argc, argv, 2, escape))
        return;
    const QString pattern = ArgText(argv[IgnoreCase ? 1 : 0]);
    const QString value = ArgText(argv[IgnoreCase ? 0 : 1]);
    sqlite3_result_int(ctx, SqlLikeMatch(pattern, value, escape, IgnoreCase) ? 1 : 0);
}

void UpperFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    ResultText(ctx, AnsiUpperCase(ArgText(argv[0])));
}

void LowerFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    ResultText(ctx, AnsiLowerCase(ArgText(argv[0])));
}

void CurrentDateFunc(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_double(ctx, Date());
}

void CurrentTimeFunc(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_double(ctx, Time());
}

void CurrentTimestampFunc(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_double(ctx, Now());
}

bool SameChar(char32_t a, char32_t b, bool ignoreCase)
{
    if (a == b)
        return true;
    if (!ignoreCase)
        return false;
    return QChar::toCaseFolded(a) == QChar::toCaseFolded(b);
}

} // namespace

bool SqlLikeMatch(const QString& patternText, const QString& valueText, char32_t escape, bool ignoreCase)
{
    const QList<uint> p = patternText.toUcs4();
    const QList<uint> v = valueText.toUcs4();
    const qsizetype np = p.size(), nv = v.size();
    qsizetype pi = 0, vi = 0;
    qsizetype starP = -1, starV = 0;
    // Greedy matching with a single backtrack point: the last "%" seen.
    while (vi < nv) {
        if (pi < np) {
            const char32_t c = p[pi];
            if (escape != 0 && c == escape && pi + 1 < np) {
                if (SameChar(p[pi + 1], v[vi], ignoreCase)) {
                    pi += 2;
                    ++vi;
                    continue;
                }
            } else if (c == u'%') {
                starP = ++pi;
                starV = vi;
                continue;
            } else if (c == u'_' || SameChar(c, v[vi], ignoreCase)) {
                ++pi;
                ++vi;
                continue;
            }
        }
        if (starP < 0)
            return false;
        pi = starP;
        vi = ++starV;
    }
    while (pi < np && p[pi] == u'%')
        ++pi;
    return pi == np;
}

int RegisterDialectFunctions(sqlite3* db)
{
    struct TDef
    {
        const char* Name;
        int Args;
        bool Deterministic;
        void (*Func)(sqlite3_context*, int, sqlite3_value**);
    };
    static const TDef defs[] = {
        {"like", 2, true, LikeFunc<false>},
        {"like", 3, true, LikeFunc<false>},
        {"karbo_ilike", 2, true, LikeFunc<true>},
        {"karbo_ilike", 3, true, LikeFunc<true>},
        {"upper", 1, true, UpperFunc},
        {"lower", 1, true, LowerFunc},
        {"karbo_current_date", 0, false, CurrentDateFunc},
        {"karbo_current_time", 0, false, CurrentTimeFunc},
        {"karbo_current_timestamp", 0, false, CurrentTimestampFunc},
    };
    for (const TDef& d : defs) {
        const int flags = SQLITE_UTF16 | (d.Deterministic ? SQLITE_DETERMINISTIC : 0);
        const int rc = sqlite3_create_function_v2(db, d.Name, d.Args, flags, nullptr, d.Func, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}
