#pragma once
// The benchmarks of runs that set one column of every record of a table:
// the run against one UPDATE setting the same column on the same rows
// through SQLite's C API on the same store file, in rounds, the sides one
// after the other, each writing a new value; the medians, their ratio and
// the time per record, with the archive of changes off and on. With the
// archive on, a second baseline is the floor of what the run stores: the
// UPDATE and the very rows the run added to the store (the archive's, as
// it wrote them) inserted by SQLite's C API in one transaction.
#include "BenchTiming.h"
#include "kernel/base/MapInterface.h"
#include "kernel/server/ArchiveMgr.h"

#include <QString>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <memory>
#include <vector>

struct TBenchColumn
{
    sqlite3* Raw = nullptr;
    QString Table;
    QString Column;

    int Update(int Value) const
    {
        const QByteArray sql = QStringLiteral("UPDATE \"%1\" SET %2 = %3").arg(Table, Column).arg(Value).toUtf8();
        char* error = nullptr;
        if (sqlite3_exec(Raw, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "update: %s\n", error);
            sqlite3_free(error);
        }
        return Value;
    }
    // The largest row number of every table of the store but Table's (a
    // table without row numbers is left out).
    std::map<std::string, long long> LastRows() const
    {
        std::map<std::string, long long> last;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(Raw, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
                               -1, &s, nullptr) != SQLITE_OK)
            return last;
        std::vector<std::string> names;
        while (sqlite3_step(s) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        for (const std::string& name : names) {
            if (QString::fromStdString(name) == Table)
                continue;
            const std::string sql = "SELECT COALESCE(MAX(rowid), 0) FROM \"" + name + "\"";
            if (sqlite3_prepare_v2(Raw, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
                last[name] = sqlite3_column_int64(s, 0);
            sqlite3_finalize(s);
        }
        return last;
    }
    // The rows a run added after Before (LastRows), each table's with its
    // columns' names; taken out of the store, so that the floor can store
    // them again as they were.
    struct TAdded
    {
        std::string Table;
        std::vector<std::string> Columns;
        std::vector<std::vector<sqlite3_value*>> Rows;
    };
    std::vector<TAdded> TakeAdded(const std::map<std::string, long long>& Before) const
    {
        std::vector<TAdded> added;
        for (const auto& [name, last] : LastRows()) {
            const auto was = Before.find(name);
            const long long from = was == Before.end() ? 0 : was->second;
            if (last <= from)
                continue;
            TAdded a{name, {}, {}};
            sqlite3_stmt* s = nullptr;
            const std::string sql = "SELECT rowid, * FROM \"" + name + "\" WHERE rowid > " + std::to_string(from);
            if (sqlite3_prepare_v2(Raw, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
                continue;
            const int n = sqlite3_column_count(s);
            a.Columns.emplace_back("rowid");
            for (int c = 1; c < n; ++c)
                a.Columns.emplace_back(sqlite3_column_name(s, c));
            while (sqlite3_step(s) == SQLITE_ROW) {
                std::vector<sqlite3_value*> row;
                for (int c = 0; c < n; ++c)
                    row.push_back(sqlite3_value_dup(sqlite3_column_value(s, c)));
                a.Rows.push_back(std::move(row));
            }
            sqlite3_finalize(s);
            const std::string drop = "DELETE FROM \"" + name + "\" WHERE rowid > " + std::to_string(from);
            sqlite3_exec(Raw, drop.c_str(), nullptr, nullptr, nullptr);
            added.push_back(std::move(a));
        }
        return added;
    }
    static void Free(std::vector<TAdded>& Added)
    {
        for (TAdded& a : Added)
            for (auto& row : a.Rows)
                for (sqlite3_value* v : row)
                    sqlite3_value_free(v);
        Added.clear();
    }
    // The floor: the UPDATE and the Added rows stored again, in one
    // transaction; the rows stored.
    long long UpdateAndStore(int Value, const std::vector<TAdded>& Added) const
    {
        long long stored = 0;
        sqlite3_exec(Raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        Update(Value);
        for (const TAdded& a : Added) {
            // As the run does: the store's own bookkeeping (a table's change
            // time) is replaced, and the UPDATE's trigger has replaced it.
            std::string sql = "INSERT OR REPLACE INTO \"" + a.Table + "\" (";
            std::string marks;
            for (size_t c = 0; c < a.Columns.size(); ++c) {
                sql += (c ? ", \"" : "\"") + a.Columns[c] + "\"";
                marks += c ? ", ?" : "?";
            }
            sql += ") VALUES (" + marks + ")";
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(Raw, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "floor: %s\n", sqlite3_errmsg(Raw));
                continue;
            }
            for (const auto& row : a.Rows) {
                for (size_t c = 0; c < row.size(); ++c)
                    sqlite3_bind_value(s, int(c + 1), row[c]);
                if (sqlite3_step(s) == SQLITE_DONE)
                    ++stored;
                else
                    std::fprintf(stderr, "floor: %s: %s\n", a.Table.c_str(), sqlite3_errmsg(Raw));
                sqlite3_reset(s);
            }
            sqlite3_finalize(s);
        }
        sqlite3_exec(Raw, "COMMIT", nullptr, nullptr, nullptr);
        return stored;
    }
    // The records holding Value.
    long long Holding(int Value) const
    {
        sqlite3_stmt* s = nullptr;
        const QByteArray sql =
            QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE %2 = %3").arg(Table, Column).arg(Value).toUtf8();
        long long n = -1;
        if (sqlite3_prepare_v2(Raw, sql.constData(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return n;
    }
};

// Runs Run (which sets the column to its argument in every record) against
// the UPDATE; 1 when either side left a record without its value. Failed,
// when given, tells more about a run that fell short. BENCH_ARCHIVE=off or
// =on runs that side alone (for a profile of one).
inline int RunColumnRounds(const char* Name, int Records, int Rounds, const TBenchColumn& Column,
                           const std::function<int(int)>& Run, const std::function<void()>& Failed = {})
{
    int value = 0;
    const QByteArray only = qgetenv("BENCH_ARCHIVE");
    for (const bool archived : {false, true}) {
        if (!only.isEmpty() && only != (archived ? "on" : "off"))
            continue;
        std::shared_ptr<TArchiveMgr> archive;
        if (archived) {
            archive = std::make_shared<TArchiveMgr>();
            Map->SetArchive(archive);
            archive->Activate();
        }
        std::vector<double> mine, base, floor;
        for (int round = 0; round < Rounds; ++round) {
            ++value;
            const std::map<std::string, long long> before = archived ? Column.LastRows() : std::map<std::string, long long>();
            mine.push_back(Millis([&] { return Run(value); }));
            if (Column.Holding(value) != Records) {
                std::fprintf(stderr, "the run left %lld of %d records with %d\n", Column.Holding(value), Records,
                             value);
                if (Failed)
                    Failed();
                return 1;
            }
            ++value;
            base.push_back(Millis([&] { return Column.Update(value); }));
            if (Column.Holding(value) != Records) {
                std::fprintf(stderr, "the update left %lld records with %d\n", Column.Holding(value), value);
                return 1;
            }
            if (archived) {
                std::vector<TBenchColumn::TAdded> added = Column.TakeAdded(before);
                long long rows = 0;
                for (const auto& a : added)
                    rows += (long long)a.Rows.size();
                ++value;
                long long stored = 0;
                floor.push_back(Millis([&] {
                    stored = Column.UpdateAndStore(value, added);
                    return value;
                }));
                TBenchColumn::Free(added);
                if (rows < Records || stored != rows || Column.Holding(value) != Records) {
                    std::fprintf(stderr, "the floor stored %lld of the run's %lld rows (%d records at least), %lld records with %d\n",
                                 stored, rows, Records, Column.Holding(value), value);
                    return 1;
                }
                std::printf("archive on, round %d: run %.1f ms, UPDATE %.1f ms, floor %.1f ms (%lld rows added)\n",
                            round + 1, mine.back(), base.back(), floor.back(), rows);
            } else {
                std::printf("archive off, round %d: run %.1f ms, UPDATE %.1f ms\n", round + 1, mine.back(),
                            base.back());
            }
        }
        std::printf("%-40s archive %-3s %9.1f ms against %8.1f ms UPDATE: %.1fx, %.2f us per record\n", Name,
                    archived ? "on" : "off", Median(mine), Median(base), Median(mine) / Median(base),
                    Median(mine) * 1000 / Records);
        if (archived)
            std::printf("%-40s archive on  %9.1f ms against the floor of its stored rows %8.1f ms (the UPDATE and "
                        "the run's rows by bare SQLite): %.2fx\n",
                        Name, Median(mine), Median(floor), Median(mine) / Median(floor));
        if (archive) {
            archive->Deactivate();
            Map->SetArchive(nullptr);
        }
    }
    return 0;
}
