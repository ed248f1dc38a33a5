#include "platform/engine/SqlFunctions.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/DateTime.h"
#include "platform/engine/EngineCollation.h"

#include <sqlite3.h>

#include <array>
#include <cstring>
#include <tuple>
#include <vector>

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

// The last number karbo_next_number() handed out on this thread: a
// statement runs on one thread from its first step to its last.
thread_local qint64 GNextNumber = 0;

void NextNumberFunc(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int64(ctx, ++GNextNumber); }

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

// The code point at P (advanced past it); text that is no valid UTF-8 is
// taken byte by byte, so that the match never reads beyond End.
inline char32_t NextCodePoint(const unsigned char*& P, const unsigned char* End)
{
    const unsigned char c = *P++;
    if (c < 0x80)
        return c;
    const int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = c & (0x3Fu >> more);
    for (int i = 0; i < more && P < End && (*P & 0xC0) == 0x80; ++i)
        cp = (cp << 6) | (*P++ & 0x3Fu);
    return cp;
}

// Case folding of one code point: the letters of two bytes of UTF-8 (Latin,
// Greek, Cyrillic) from a table made once, the rest from Unicode's tables.
inline char32_t Fold(char32_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? c + 32 : c;
    static const auto table = [] {
        std::array<char32_t, 0x800> t{};
        for (char32_t i = 0; i < t.size(); ++i)
            t[i] = QChar::toCaseFolded(i);
        return t;
    }();
    return c < table.size() ? table[c] : QChar::toCaseFolded(c);
}

// A LIKE pattern taken apart once for all the values it is matched with:
// its characters, case folded when case is ignored, each a literal, "%" or "_".
struct TLikePattern
{
    enum TKind : unsigned char { Literal, AnyRun, AnyOne };
    std::vector<char32_t> Chars;
    std::vector<TKind> Kinds;
    char32_t Escape = 0;
    bool IgnoreCase = false;

    TLikePattern(QByteArrayView text, char32_t escape, bool ignoreCase) : Escape(escape), IgnoreCase(ignoreCase)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(text.data());
        const auto* end = p + text.size();
        while (p < end) {
            char32_t c = NextCodePoint(p, end);
            TKind kind = Literal;
            // An escape as the last character stands for itself.
            if (escape != 0 && c == escape && p < end)
                c = NextCodePoint(p, end);
            else if (c == u'%')
                kind = AnyRun;
            else if (c == u'_')
                kind = AnyOne;
            Chars.push_back(ignoreCase ? Fold(c) : c);
            Kinds.push_back(kind);
        }
    }

    bool Match(QByteArrayView valueText) const
    {
        const auto* v = reinterpret_cast<const unsigned char*>(valueText.data());
        const auto* vEnd = v + valueText.size();
        const size_t n = Chars.size();
        size_t p = 0;
        size_t starP = 0;
        const unsigned char* starV = nullptr;
        // Greedy matching with a single backtrack point: the last "%" seen.
        while (v < vEnd) {
            if (p < n) {
                if (Kinds[p] == AnyRun) {
                    starP = ++p;
                    starV = v;
                    continue;
                }
                const unsigned char* vNext = v;
                const char32_t d = NextCodePoint(vNext, vEnd);
                if (Kinds[p] == AnyOne || Chars[p] == (IgnoreCase ? Fold(d) : d)) {
                    ++p;
                    v = vNext;
                    continue;
                }
            }
            if (!starV)
                return false;
            p = starP;
            NextCodePoint(starV, vEnd);
            v = starV;
        }
        while (p < n && Kinds[p] == AnyRun)
            ++p;
        return p == n;
    }
};

void FreeLikePattern(void* p)
{
    delete static_cast<TLikePattern*>(p);
}

// The operator LIKE calls like(pattern, value); the dialect's IGNORE CASE
// form calls karbo_ilike(value, pattern). Both take the texts in the store's
// own UTF-8: a count over a large table calls them once per row, and a
// conversion of every value to another form would cost more than the match.
template <bool IgnoreCase>
void LikeFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv))
        return sqlite3_result_null(ctx);
    char32_t escape = 0;
    if (!EscapeArg(ctx, argc, argv, 2, escape))
        return;
    const int patternArg = IgnoreCase ? 1 : 0;
    sqlite3_value* value = argv[IgnoreCase ? 0 : 1];
    // A pattern that stays the same from row to row is taken apart once:
    // SQLite keeps it with the statement while the argument does not change.
    auto* compiled = static_cast<TLikePattern*>(sqlite3_get_auxdata(ctx, patternArg));
    if (!compiled || compiled->Escape != escape) {
        sqlite3_value* pattern = argv[patternArg];
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(pattern));
        compiled = new TLikePattern(QByteArrayView(p, sqlite3_value_bytes(pattern)), escape, IgnoreCase);
        sqlite3_set_auxdata(ctx, patternArg, compiled, FreeLikePattern);
        // SQLite may have freed it already when it cannot keep it.
        compiled = static_cast<TLikePattern*>(sqlite3_get_auxdata(ctx, patternArg));
        if (!compiled) {
            const TLikePattern once(QByteArrayView(p, sqlite3_value_bytes(pattern)), escape, IgnoreCase);
            const auto* v = reinterpret_cast<const char*>(sqlite3_value_text(value));
            sqlite3_result_int(ctx, once.Match(QByteArrayView(v, sqlite3_value_bytes(value))) ? 1 : 0);
            return;
        }
    }
    const auto* v = reinterpret_cast<const char*>(sqlite3_value_text(value));
    sqlite3_result_int(ctx, compiled->Match(QByteArrayView(v, sqlite3_value_bytes(value))) ? 1 : 0);
}

// ---- collations of text keys

int CollateCS(void*, int la, const void* a, int lb, const void* b)
{
    return EngineTextCompare(QStringView(static_cast<const QChar*>(a), la / 2),
                             QStringView(static_cast<const QChar*>(b), lb / 2), true);
}

int CollateCI(void*, int la, const void* a, int lb, const void* b)
{
    return EngineTextCompare(QStringView(static_cast<const QChar*>(a), la / 2),
                             QStringView(static_cast<const QChar*>(b), lb / 2), false);
}

// The same collations over the store's own UTF-8, so that SQLite need not
// translate every text it compares: equal bytes are equal texts, ASCII is
// widened on the stack, anything else decoded.
int CollateUtf8(int la, const void* a, int lb, const void* b, bool caseSensitive)
{
    if (la == lb && std::memcmp(a, b, size_t(la)) == 0)
        return 0;
    constexpr int Small = 256;
    auto ascii = [](const void* p, int n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (int i = 0; i < n; ++i)
            if (c[i] >= 0x80)
                return false;
        return true;
    };
    if (la <= Small && lb <= Small && ascii(a, la) && ascii(b, lb)) {
        char16_t wa[Small], wb[Small];
        for (int i = 0; i < la; ++i)
            wa[i] = static_cast<const unsigned char*>(a)[i];
        for (int i = 0; i < lb; ++i)
            wb[i] = static_cast<const unsigned char*>(b)[i];
        return EngineTextCompare(QStringView(wa, la), QStringView(wb, lb), caseSensitive);
    }
    return EngineTextCompare(QString::fromUtf8(static_cast<const char*>(a), la),
                             QString::fromUtf8(static_cast<const char*>(b), lb), caseSensitive);
}

int CollateCS8(void*, int la, const void* a, int lb, const void* b) { return CollateUtf8(la, a, lb, b, true); }
int CollateCI8(void*, int la, const void* a, int lb, const void* b) { return CollateUtf8(la, a, lb, b, false); }

} // namespace

bool SqlLikeMatchUtf8(QByteArrayView patternText, QByteArrayView valueText, char32_t escape, bool ignoreCase)
{
    return TLikePattern(patternText, escape, ignoreCase).Match(valueText);
}

bool SqlLikeMatch(const QString& patternText, const QString& valueText, char32_t escape, bool ignoreCase)
{
    return SqlLikeMatchUtf8(patternText.toUtf8(), valueText.toUtf8(), escape, ignoreCase);
}

int RegisterStoreCollations(sqlite3* db)
{
    for (const auto& [name, encoding, compare] :
         {std::tuple{"CZ", SQLITE_UTF16, &CollateCS}, std::tuple{"CZ_CI", SQLITE_UTF16, &CollateCI},
          std::tuple{"CZ", SQLITE_UTF8, &CollateCS8}, std::tuple{"CZ_CI", SQLITE_UTF8, &CollateCI8}})
        if (const int rc = sqlite3_create_collation_v2(db, name, encoding, nullptr, compare, nullptr); rc != SQLITE_OK)
            return rc;
    return SQLITE_OK;
}

int ApplyStoreSettings(sqlite3* db)
{
    const QByteArray sql = QByteArrayLiteral("PRAGMA mmap_size = ") + QByteArray::number(StoreMappedBytes) +
                           QByteArrayLiteral("; PRAGMA cache_size = -") + QByteArray::number(StoreCacheKiB) +
                           QByteArrayLiteral("; PRAGMA temp_store = MEMORY");
    return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
}

TSqlNumbering::TSqlNumbering() : FSaved(GNextNumber) { GNextNumber = 0; }

TSqlNumbering::~TSqlNumbering() { GNextNumber = FSaved; }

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
        {"karbo_next_number", 0, false, NextNumberFunc},
    };
    for (const TDef& d : defs) {
        // The LIKE forms read the store's UTF-8 in place; the others work on text.
        const bool like = d.Func == LikeFunc<false> || d.Func == LikeFunc<true>;
        const int flags = (like ? SQLITE_UTF8 : SQLITE_UTF16) | (d.Deterministic ? SQLITE_DETERMINISTIC : 0);
        const int rc = sqlite3_create_function_v2(db, d.Name, d.Args, flags, nullptr, d.Func, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}
