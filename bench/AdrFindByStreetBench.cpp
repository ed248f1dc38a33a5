// The address table's search by street: 1 000 FindByStreet calls (every
// address of a street picked at random, orientation number 0) over a table
// of 500 000 addresses (5 000 streets of 100 addresses), against the same
// range queries ("SELECT * ... WHERE StreetNumber = ? ORDER BY the index's
// key") through the SQLite C API on the same store file with the engine's
// own collations, in the same run. Three rounds, the two sides one after
// the other; prints the medians and their ratio (aim: within 2x).
#include "BenchDatabase.h"
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "kernel/base/Messages.h"
#include "kernel/display/MapInterface.h"
#include "kernel/layers/address/AdrFile.h"
#include "platform/engine/Engine.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

// Creates an empty address table through the file class, fills it with one recursive INSERT, and
// opens it again for reading. A second, direct connection to the same folder then answers the same
// street searches. One list of random streets feeds both sides, and a trial search on each must
// pass before any timing starts. The rounds collect one time per side, and the medians make the
// final line.
const int Streets = BenchSize(5000, 50);
constexpr int PerStreet = 100;
const int Searches = BenchSize(1000, 10);
constexpr int Rounds = 3;
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("Address");

// Owns the direct connection and one prepared statement, which is compiled once here so that the
// timed searches only bind and step it. The Address table and the CZ_CI collation must already
// exist for this connection, or the statement cannot be compiled.
struct TRaw
{
    sqlite3* Db = nullptr;
    sqlite3_stmt* Range = nullptr;
    explicit TRaw(const QString& Folder)
    {
        Db = OpenRawStore(Folder);
        sqlite3_prepare_v2(Db,
                           "SELECT * FROM Address WHERE StreetNumber = ?1 ORDER BY StreetNumber, OrientationNumber, "
                           "ONSequence COLLATE CZ_CI",
                           -1, &Range, nullptr);
    }
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    ~TRaw()
    {
        sqlite3_finalize(Range);
        sqlite3_close(Db);
    }
    // Steps through the whole range and adds at least the 1 per row to the sum, so the result also
    // serves as a row check. The reset at the end is needed before the next call can bind another
    // number.
    long long Street(int Number)
    {
        long long touched = 0;
        sqlite3_bind_int(Range, 1, Number);
        while (sqlite3_step(Range) == SQLITE_ROW)
            touched += TouchColumns(Range) + 1;
        sqlite3_reset(Range);
        return touched;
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
    TIdaError error;
    IADRFilePtr file = TAdrFile::Open(Session, Db, AddressTableName, true, error);
    if (!file) {
        std::fprintf(stderr, "cannot create the table: %s\n", qPrintable(IdaErrorToStr(error)));
        return 1;
    }
    file->Close();
    // The counter x runs from 0 to Streets * PerStreet - 1. With 100 addresses per street, x = 250
    // gives ID 251, street 3 (1 + 250 / 100) and orientation number 51 (1 + 250 % 100).
    if (!ida->ExecQuery(Session, Db, QString(),
                        QStringLiteral("INSERT INTO Address (ID, Y, X, Rotation, CadNumber, CadName, StreetNumber, "
                                       "StreetName, DescriptiveNumber, DNSpecs, DNKind, OrientationNumber, "
                                       "ONSequence) WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c "
                                       "WHERE x < %1) SELECT x + 1, 700000000 + x, 1040000000 + x, 0, 100 + x / "
                                       "20000, 'Katastr ' || (x / 20000), 1 + x / %2, 'Ulice ' || (1 + x / %2), 1 + "
                                       "x % 9000, '', 0, 1 + x % %2, '' FROM c")
                            .arg(Streets * PerStreet - 1)
                            .arg(PerStreet),
                        0)) {
        std::fprintf(stderr, "cannot fill: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }
    file = TAdrFile::Open(Session, Db, AddressTableName, false, error);
    if (!file) {
        std::fprintf(stderr, "cannot open the table: %s\n", qPrintable(IdaErrorToStr(error)));
        return 1;
    }
    TRaw raw(dir.path());
    // The fixed seed picks the same streets in every run of the same size.
    std::mt19937 random(252);
    std::vector<int> streets(Searches);
    // The remainder lies in 0 to Streets - 1, so adding 1 keeps it within the street numbers
    // filled above.
    for (int& s : streets)
        s = 1 + int(random() % Streets);
    TAddressRecArray found;
    if (!file->FindByStreet(streets[0], 0, QChar(), found) || found.size() != PerStreet ||
        raw.Street(streets[0]) < PerStreet) {
        std::fprintf(stderr, "the two reads answer differently (%lld addresses)\n", (long long)found.size());
        return 1;
    }
    std::vector<double> tableMs, rawMs;
    for (int round = 0; round < Rounds; ++round) {
        rawMs.push_back(Millis([&] {
            long long n = 0;
            for (int s : streets)
                n += raw.Street(s);
            return n;
        }));
        tableMs.push_back(Millis([&] {
            long long n = 0;
            for (int s : streets) {
                // A new array for each search puts its allocation into the table's time.
                TAddressRecArray r;
                file->FindByStreet(s, 0, QChar(), r);
                n += r.size();
            }
            return n;
        }));
        std::printf("  round %d: FindByStreet %.1f ms / raw SQLite %.1f ms\n", round + 1, tableMs.back(),
                    rawMs.back());
    }
    std::printf("%d FindByStreet over %d addresses: table %8.1f ms  raw SQLite %8.1f ms  ratio %.2f\n", Searches,
                Streets * PerStreet, Median(tableMs), Median(rawMs), Median(tableMs) / Median(rawMs));
    file->Close();
    // Map is global, so it is released here while the application object and the temporary folder
    // still exist.
    Map.reset();
    return 0;
}
