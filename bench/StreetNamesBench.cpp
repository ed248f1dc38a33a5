// The street picker's list: FindNames with an empty pattern over 50 000
// streets (every name, in the order of the name index, read in blocks of
// 1 000), against the same list read by "SELECT StreetNumber, Name ... ORDER
// BY Name" through the SQLite C API on the same store file (with the
// engine's own collations), in the same run. Both connections read the store
// alike: mapped (1 GiB of address space) with a page cache of at most 64 MiB,
// the settings of every connection the engine opens (SqlFunctions.h); the
// engine's session is the program's, without a MaxRAM of its own. Prints the
// ratio of the table's list to the raw query.
#include "kernel/layers/streets/StreetFile.h"
#include "BenchDatabase.h"
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "kernel/base/Messages.h"
#include "kernel/display/MapInterface.h"
#include "platform/engine/Engine.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

const int Streets = BenchSize(50000, 500);
constexpr int Rounds = 15;
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("StreetNet");

struct TRaw
{
    sqlite3* Db = nullptr;
    sqlite3_stmt* Names = nullptr;
    explicit TRaw(const QString& Folder)
    {
        Db = OpenRawStore(Folder);
        // Names are keys without regard to case.
        sqlite3_prepare_v2(Db, "SELECT StreetNumber, Name FROM StreetNet_Str ORDER BY Name COLLATE CZ_CI", -1, &Names,
                           nullptr);
    }
    ~TRaw()
    {
        sqlite3_finalize(Names);
        sqlite3_close(Db);
    }
    QStringList List()
    {
        QStringList names;
        while (sqlite3_step(Names) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(Names, 1)),
                                       sqlite3_column_bytes(Names, 1));
        sqlite3_reset(Names);
        return names;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QuietMode = true;
    QTemporaryDir dir;
    const auto ida = NewBenchDatabase(Session, Db, dir.path());
    if (!ida)
        return 1;
    ida->SetDefaultSession(Session);
    Map = TMapInterface::Create();
    Map->SetIda(ida);
    if (!ida->TableCreate(Session, Db, StreetTableName, QString(), StreetFields(), StreetIndices(),
                          TStreetFile::TableInfo(0, QString()), false, QString())) {
        std::fprintf(stderr, "cannot create the table: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }
    // Filled by one statement; the names are numbered in a scrambled order
    // (7919 is prime to 50 000), so that the name order is not the number
    // order, and half of them begin with "Ch", which sorts after "H".
    if (!ida->ExecQuery(Session, Db, QString(),
                        QStringLiteral("INSERT INTO StreetNet_Str (StreetNumber, Name, Comment) WITH RECURSIVE "
                                       "c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) SELECT x, "
                                       "CASE WHEN x % 2 = 0 THEN 'Chodská ' ELSE 'Hradní ' END || "
                                       "((x * 7919) % %1), 'Ulice ' || x FROM c")
                            .arg(Streets),
                        0)) {
        std::fprintf(stderr, "cannot fill: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }
    TIdaError error;
    const IStreetFilePtr file = TStreetFile::Open(Db, StreetTableName, error);
    if (!file) {
        std::fprintf(stderr, "cannot open the table: %s\n", qPrintable(IdaErrorToStr(error)));
        return 1;
    }
    TRaw raw(dir.path());
    QStringList names;
    file->FindNames(QString(), mmStartsWith, false, false, names);
    if (names.size() != Streets || names != raw.List()) {
        std::fprintf(stderr, "the two reads answer differently (%lld names)\n", (long long)names.size());
        return 1;
    }
    std::vector<double> tableMs, rawMs;
    for (int round = 0; round < Rounds; ++round) {
        rawMs.push_back(Millis([&] { return raw.List().size(); }));
        tableMs.push_back(Millis([&] {
            QStringList list;
            file->FindNames(QString(), mmStartsWith, false, false, list);
            return list.size();
        }));
    }
    std::printf("FindNames of 50000 streets: table %8.2f ms  raw SQLite %8.2f ms  ratio %.2f\n", Median(tableMs),
                Median(rawMs), Median(tableMs) / Median(rawMs));
    file->Close();
    Map.reset();
    return 0;
}
