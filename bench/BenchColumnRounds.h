#pragma once
// The benchmarks of runs that set one column of every record of a table:
// the run against one UPDATE setting the same column on the same rows
// through SQLite's C API on the same store file, in rounds, the sides one
// after the other, each writing a new value; the medians, their ratio and
// the time per record, with the archive of changes off and on.
#include "BenchTiming.h"
#include "kernel/base/MapInterface.h"
#include "kernel/server/ArchiveMgr.h"

#include <QString>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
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
        std::vector<double> mine, base;
        for (int round = 0; round < Rounds; ++round) {
            ++value;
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
            std::printf("archive %s, round %d: run %.1f ms, UPDATE %.1f ms\n", archived ? "on" : "off", round + 1,
                        mine.back(), base.back());
        }
        std::printf("%-40s archive %-3s %9.1f ms against %8.1f ms UPDATE: %.1fx, %.2f us per record\n", Name,
                    archived ? "on" : "off", Median(mine), Median(base), Median(mine) / Median(base),
                    Median(mine) * 1000 / Records);
        if (archive) {
            archive->Deactivate();
            Map->SetArchive(nullptr);
        }
    }
    return 0;
}
