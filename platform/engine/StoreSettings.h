#pragma once
// How a connection to a store file reads it: through a memory mapping and
// with a page cache large enough to hold the tables that lists and drawing
// walk. The engine sets up every connection it opens so; programs that read
// a store file directly (the benchmarks' baselines) take the same settings,
// so that both sides read alike.
#include <QtGlobal>

struct sqlite3;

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
// and cache_size). Returns SQLite's result code.
int ApplyStoreSettings(sqlite3* db);
