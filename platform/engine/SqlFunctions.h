#pragma once
// The SQL functions that translated statements call (SqlDialect.h). The engine
// layer registers them on every connection it opens.
#include <QByteArrayView>
#include <QString>

struct sqlite3;

// Registers on the connection the collations of text keys that the store's
// indexes name: "CZ" (with regard to case) and "CZ_CI" (without), the order of
// EngineTextCompare, for texts in UTF-16 and in the store's UTF-8. Returns
// SQLite's result code. For the engine's connections and for programs that
// read a store file directly (the benchmarks' baselines).
int RegisterStoreCollations(sqlite3* db);

// How a connection reads a store file: through a memory mapping and with a
// page cache large enough to hold the tables that lists and drawing walk.
// The engine sets up every connection it opens so; programs that read a
// store file directly (the benchmarks' baselines) take the same settings, so
// that both sides read alike.
//
// How much of the store file a connection reads through a memory mapping
// (address space, not memory): reads by area fetch rows in the order of an
// index, page after page from all over the table, and a mapped page costs a
// memory access where a read costs a system call and a copy.
constexpr qint64 StoreMappedBytes = qint64(1) << 30;
// The most a connection keeps in its page cache, in KiB, unless the session
// says otherwise (its MaxRAM). A walk along an index visits the table's pages
// in the order of the index, not of the file: a cache smaller than the table
// reads most pages again on every walk, and the pages of the last commits
// lie in the write-ahead log, which is read by a system call a page, not
// mapped. Pages are taken as needed, so a small store costs no more.
constexpr qint64 StoreCacheKiB = 64 * 1024;
// Sets the mapping and the page cache of the connection (PRAGMA mmap_size
// and cache_size), and keeps its temporary files in memory (temp_store): a
// nested transaction (a save point) copies every page it first changes into
// such a file, which on disk costs a system call a page, on every write of
// a graphic object inside an import. Returns SQLite's result code.
int ApplyStoreSettings(sqlite3* db);

// Registers on the connection:
// - like(pattern, value[, escape]): the LIKE operator, case-sensitive and
//   aware of every Unicode character (SQLite's own folds ASCII only);
// - karbo_ilike(value, pattern[, escape]): LIKE … IGNORE CASE, Unicode case folding;
// - upper(x), lower(x): Unicode-aware;
// - karbo_current_date(), karbo_current_time(), karbo_current_timestamp():
//   the local date, time of day and both as stored date numbers (from the
//   clock and time-zone seams of kernel/base);
// - karbo_next_number(): 1, 2, 3, … a call after the other within the run of
//   one statement under a TSqlNumbering (numbers rows as they are written,
//   where row_number() would first gather all rows).
// Returns SQLite's result code (SQLITE_OK on success).
int RegisterDialectFunctions(sqlite3* db);

// While it lives, karbo_next_number() counts from 1 on this thread; the
// count it replaced comes back at its end.
class TSqlNumbering
{
public:
    TSqlNumbering();
    ~TSqlNumbering();
    TSqlNumbering(const TSqlNumbering&) = delete;
    TSqlNumbering& operator=(const TSqlNumbering&) = delete;

private:
    qint64 FSaved;
};

// The LIKE match itself: "%" any run of characters, "_" one character, the
// escape character (0 for none) makes the next one literal.
bool SqlLikeMatch(const QString& pattern, const QString& value, char32_t escape, bool ignoreCase);
// The same over UTF-8 text, without copies; code points are compared, case
// folded one by one when asked.
bool SqlLikeMatchUtf8(QByteArrayView pattern, QByteArrayView value, char32_t escape, bool ignoreCase);
