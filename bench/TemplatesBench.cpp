// The names of 10 000 settings templates of one group listed through the
// template table (ListNames) against one raw SQLite range query of the same
// names on the same store file, with the store's own text order registered on
// the raw connection so that it walks the same index. Prints the ratio.
#include "BenchDatabase.h"
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/templates/TemplateFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "platform/engine/Engine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int Count = BenchSize(10000, 100);
const QString BenchGroup = QStringLiteral("Nehody v obci");

// Kept out of line, so the check and the timed rounds call the same code. Each call prepares,
// steps and finalizes, so preparing the statement is part of the raw time.
[[gnu::noinline]] QStringList RawNames(sqlite3* Db)
{
    sqlite3_stmt* s = nullptr;
    // CZ_CI must be registered on this connection. If the prepare fails, the statement stays null,
    // the loop reads no row and the list comes back empty, which the size check in main catches.
    sqlite3_prepare_v2(Db,
                       "SELECT TemplateName FROM Template WHERE Mode = ?1 AND GroupName = ?2 COLLATE CZ_CI"
                       " AND \"User\" = ?3 ORDER BY Mode, GroupName COLLATE CZ_CI, \"User\", TemplateName COLLATE CZ_CI",
                       -1, &s, nullptr);
    sqlite3_bind_int(s, 1, tmFilter);
    // The length is in bytes, two for each UTF-16 unit: the 13 characters of the group's name give
    // 26. The same factor is divided out when the column is read.
    sqlite3_bind_text16(s, 2, BenchGroup.utf16(), int(BenchGroup.size() * 2), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 3, 0);
    QStringList names;
    while (sqlite3_step(s) == SQLITE_ROW)
        names << QString(reinterpret_cast<const QChar*>(sqlite3_column_text16(s, 0)), sqlite3_column_bytes16(s, 0) / 2);
    sqlite3_finalize(s);
    return names;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::shared_ptr<TidaManager> ida = NewBenchSession("Bench");
    ida->SetDefaultSession("Bench");
    Map = TMapInterface::Create();
    Map->SetIda(ida);
    const ITemplateFilePtr file = TTemplateFile::Attach(dir.path(), TTemplateFile::CommonTableName);
    if (!file) {
        std::fprintf(stderr, "cannot open the template table\n");
        return 1;
    }
    // The number is padded to five digits (7 becomes 00007), so the order of the text is the order
    // of the numbers.
    for (int i = 0; i < Count; ++i)
        file->Write(tmFilter, BenchGroup, 0, QStringLiteral("Šablona číslo %1").arg(i, 5, 10, QLatin1Char('0')),
                    QStringLiteral("<filter/>"), false);
    // Neighbouring groups, so that the range has something to leave out.
    for (int i = 0; i < Count; ++i)
        file->Write(tmFilter, BenchGroup + QStringLiteral(" 2"), 0, QStringLiteral("Jiná %1").arg(i), QString(), false);

    sqlite3* raw = nullptr;
    raw = OpenRawStore(dir.path());

    QStringList names;
    file->ListNames(tmFilter, BenchGroup, 0, names);
    const QStringList rawNames = RawNames(raw);
    // The comparison covers the order as well as the names. The size is checked too, because two
    // empty lists would be equal, and so would two lists that both took in the neighbouring group.
    if (names != rawNames || names.size() != Count) {
        std::fprintf(stderr, "the two lists differ: %lld against %lld names\n", qlonglong(names.size()),
                     qlonglong(rawNames.size()));
        return 1;
    }

    constexpr int Rounds = 5;
    std::vector<double> rawTimes, fileTimes;
    // The two sides alternate within each round, so a slow spell of the machine tends to fall on
    // both. The check above has already read the names once through each.
    for (int round = 0; round < Rounds; ++round) {
        rawTimes.push_back(Millis([&] { return RawNames(raw).size(); }));
        fileTimes.push_back(Millis([&] {
            // The list is made and freed inside the timed lambda, as the raw side does with the
            // list it returns, so both pay for building it.
            QStringList list;
            file->ListNames(tmFilter, BenchGroup, 0, list);
            return list.size();
        }));
    }
    std::printf("ListNames %d templates: raw SQLite %8.2f ms  template table %8.2f ms  ratio %.2f\n", Count,
                Median(rawTimes), Median(fileTimes), Median(fileTimes) / Median(rawTimes));
    // sqlite3_close refuses while a statement is still open; RawNames finalizes its own on every
    // call, so none is left here.
    sqlite3_close(raw);
    file->Close();
    Map.reset();
    return 0;
}
