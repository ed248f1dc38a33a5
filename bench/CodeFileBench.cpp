// Code lists: 100 000 Name lookups by random number and 200 FindNames
// (contains, limit 50) with random three-digit patterns over one list of
// 100 000 names, against raw SQLite queries of the same condition on the same
// store file through the C API (with the engine's own collations and LIKE),
// in the same run. Prints both ratios.
#include "kernel/browsers/CodeFile.h"
#include "BenchDatabase.h"
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "kernel/base/Messages.h"
#include "kernel/display/MapInterface.h"
#include "platform/engine/Engine.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

// Opens a code list through the manager, fills its table with one statement and then puts the same
// questions to the list and to TRaw, a second connection to that store. The order matters: the
// list's opening creates the table, and TRaw can prepare its statements only once the table
// exists. Numbers and patterns are drawn beforehand from a fixed seed, so both sides and all
// rounds get the same ones. One answer of each kind is compared before the timing starts, and a
// difference ends the run.
constexpr int Names = 100000; // a three-digit pattern finds Limit names only among that many
const int Lookups = BenchSize(100000, 100);
const int Searches = BenchSize(200, 5);
constexpr int Limit = 50;
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("BenchDb");
const QString Table = QStringLiteral("Ulice");
// The same word in another role: Table is the name of the SQL table, List the value of CodeName in
// its rows.
const QString List = QStringLiteral("Ulice");

// The store keeps its texts in UTF-8: the baseline reads and binds them so.
QString Text8(sqlite3_stmt* s, int Column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, Column)),
                             sqlite3_column_bytes(s, Column));
}

// Holds one connection with two statements prepared once, so a timed call only binds, steps, reads
// and resets; compiling the SQL is not in the measured time.
struct TRaw
{
    // Kept as a member because it is bound with SQLITE_STATIC: SQLite stores just the pointer, so
    // the bytes must live as long as the statements use them.
    const QByteArray List8 = List.toUtf8();
    sqlite3* Db = nullptr;
    sqlite3_stmt* ByNumber = nullptr;
    sqlite3_stmt* Contains = nullptr;
    explicit TRaw(const QString& Folder)
    {
        // CZ_CI and karbo_ilike are not part of SQLite, so the connection must already know them
        // when the statements below are prepared.
        Db = OpenRawStore(Folder);
        // The keys of code lists compare texts without regard to case.
        sqlite3_prepare_v2(Db, "SELECT Name FROM Ulice WHERE CodeName = ?1 COLLATE CZ_CI AND Number = ?2", -1,
                           &ByNumber, nullptr);
        // The order decides which names fall within the limit, so it is part of the answer that
        // main compares, not just of its layout. The doubled backslash is a single escape
        // character in the SQL.
        sqlite3_prepare_v2(Db,
                           "SELECT Number, Name FROM Ulice WHERE CodeName = ?1 COLLATE CZ_CI AND "
                           "karbo_ilike(Name, ?2, '\\') ORDER BY CodeName COLLATE CZ_CI, Name COLLATE CZ_CI LIMIT ?3",
                           -1, &Contains, nullptr);
    }
    ~TRaw()
    {
        // Statements go before the connection: sqlite3_close refuses to close one that still has
        // any.
        sqlite3_finalize(ByNumber);
        sqlite3_finalize(Contains);
        sqlite3_close(Db);
    }
    QString Name(int32_t Number)
    {
        sqlite3_bind_text(ByNumber, 1, List8.constData(), int(List8.size()), SQLITE_STATIC);
        sqlite3_bind_int(ByNumber, 2, Number);
        // Stays empty when there is no row with that number; main's first check relies on this to
        // notice a missing fill.
        QString name;
        if (sqlite3_step(ByNumber) == SQLITE_ROW)
            name = Text8(ByNumber, 0);
        // Only after the text has been copied, since the pointer SQLite gave is invalid after a
        // reset. The reset also ends the read that an unfinished statement would keep open.
        sqlite3_reset(ByNumber);
        return name;
    }
    QStringList Find(const QString& Digits)
    {
        // For the digits 042 the pattern is %042%. It is bound with SQLITE_TRANSIENT because the
        // binding stays in the statement after this local array is gone.
        const QByteArray pattern = (u'%' + Digits + u'%').toUtf8();
        sqlite3_bind_text(Contains, 1, List8.constData(), int(List8.size()), SQLITE_STATIC);
        sqlite3_bind_text(Contains, 2, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(Contains, 3, Limit);
        QStringList names;
        while (sqlite3_step(Contains) == SQLITE_ROW)
            names << Text8(Contains, 1);
        sqlite3_reset(Contains);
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
    // The session, the shared Map and its manager are set up before the code list is opened; Map
    // outlives main's locals and is therefore emptied by hand at the end.
    ida->SetDefaultSession(Session);
    Map = TMapInterface::Create();
    Map->SetIda(ida);
    TIdaError error;
    const ICodeFilePtr file =
        TCodeFile::Open(ftDigCodeFile, Session, Db, Table, 0, QString(), {ooCanCreate}, error);
    if (!file) {
        std::fprintf(stderr, "cannot open the code list: %s\n", qPrintable(IdaErrorToStr(error)));
        return 1;
    }
    // Filled by one statement: adding the names one by one is not what is
    // measured here.
    if (!ida->ExecQuery(Session, Db, QString(),
                        QStringLiteral("INSERT INTO Ulice (CodeName, CodeCaption, Number, Name) WITH RECURSIVE "
                                       "c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) SELECT '%2', "
                                       "'Ulice obce', x, 'Ulice číslo ' || x FROM c")
                            .arg(Names)
                            .arg(List),
                        0)) {
        std::fprintf(stderr, "cannot fill: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }

    TRaw raw(dir.path());
    // A fixed seed gives the same numbers and patterns in every run, so runs can be compared with
    // each other.
    QRandomGenerator rnd(42);
    std::vector<int32_t> numbers(Lookups);
    // bounded gives 0 to Names - 1; adding 1 shifts it to the numbers the fill wrote, 1 to Names,
    // so every lookup has a row to find.
    for (int32_t& n : numbers)
        n = int32_t(1 + rnd.bounded(uint32_t(Names)));
    std::vector<QString> patterns(Searches);
    // Padded with zeros to three digits: 7 becomes 007, which is found in names such as "Ulice
    // číslo 1007". Without the padding a single digit would match far more names.
    for (QString& p : patterns)
        p = QStringLiteral("%1").arg(rnd.bounded(1000u), 3, 10, QLatin1Char('0'));
    // Gives FindNames the same limit and kind of match as TRaw::Find, and the same form of result,
    // so the lists can be compared directly.
    auto find = [&](const QString& Digits) {
        QStringList names;
        file->FindNames(List, Digits, mmContains, names, false, false, Limit);
        return names;
    };
    // Two empty answers would also be equal, hence the tests for a name that isn't empty and for
    // exactly Limit names found.
    if (raw.Name(numbers[0]) != file->Name(List, numbers[0], QString()) || raw.Name(numbers[0]).isEmpty() ||
        raw.Find(patterns[0]) != find(patterns[0]) || raw.Find(patterns[0]).size() != Limit) {
        std::fprintf(stderr, "the two sides answer differently\n");
        return 1;
    }
    constexpr int Rounds = 7;
    std::vector<double> rawName, fileName, rawFind, fileFind;
    for (int round = 0; round < Rounds; ++round) {
        rawName.push_back(Millis([&] {
            qsizetype n = 0;
            for (const int32_t number : numbers)
                n += raw.Name(number).size();
            return n;
        }));
        // Emptied before every round and outside the clock, so no round profits from the one
        // before. Within a round numbers do repeat: 100 000 draws from 100 000 numbers hit only
        // about 63 % of them.
        file->ClearCache();
        fileName.push_back(Millis([&] {
            qsizetype n = 0;
            for (const int32_t number : numbers)
                n += file->Name(List, number, QString()).size();
            return n;
        }));
        rawFind.push_back(Millis([&] {
            qsizetype n = 0;
            for (const QString& p : patterns)
                n += raw.Find(p).size();
            return n;
        }));
        fileFind.push_back(Millis([&] {
            qsizetype n = 0;
            for (const QString& p : patterns)
                n += find(p).size();
            return n;
        }));
    }
    // The measured side is passed first and the baseline second, while the line prints the
    // baseline first. 300 ms against 200 ms gives a ratio of 1.50.
    auto report = [](const char* what, const std::vector<double>& side, const std::vector<double>& base) {
        std::printf("%-34s raw SQLite %8.1f ms  code list %8.1f ms  ratio %.2f\n", what, Median(base), Median(side),
                    Median(side) / Median(base));
    };
    report(qPrintable(QStringLiteral("%1 Name by number").arg(Lookups)), fileName, rawName);
    report(qPrintable(QStringLiteral("%1 FindNames contains, limit %2").arg(Searches).arg(Limit)), fileFind, rawFind);
    // The list is closed while its manager and the store's folder still exist; then Map gives up
    // its hold on the manager.
    file->Close();
    Map.reset();
    return 0;
}
