// Lookups of the company register: 100 000 GetName by identifier and
// 100 000 GetIdFromIC over a code book of 20 000 companies, against raw
// SQLite point queries of the same rows on the same store file through the
// C API, in the same run. Prints both ratios.
#include "kernel/browsers/CompanyFile.h"
#include "BenchCompanyStore.h"
#include "BenchTiming.h"
#include "kernel/base/Messages.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

// Identifiers run from 1 to this count without gaps. The fill writes exactly these, and the random
// draws below stay within them, so each lookup has a row to find.
const int Companies = BenchSize(20000, 200);
const int Lookups = BenchSize(100000, 100);
const QString Session = QStringLiteral("Bench");
// Goes into the fill's SQL between single quotes as it stands, so the name must hold no
// apostrophe.
const QString Book = QStringLiteral("Dodavatelé");

// Must give the same text as the expression 10000000 + x * 7 in the fill. Id 1 gives "10000007"
// and Id 20000 gives "10140000": the step of 7 keeps the numbers distinct, and they stay eight
// digits long.
QString IcOf(int Id) { return QStringLiteral("%1").arg(10000000 + Id * 7, 8, 10, QLatin1Char('0')); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QuietMode = true;
    // Declared before the register and the raw connection, so it is destroyed after them and the
    // folder is removed last.
    QTemporaryDir dir;
    TidaNexusSession::RegisterDriver();
    const auto ida = std::make_shared<TidaManager>();
    TidaSessionConfig cfg;
    cfg.Name = Session;
    cfg.DBType = stNexus4;
    cfg.ConnType = ctLocalServer;
    ida->SessionAdd(cfg);
    ida->SetDefaultSession(Session);
    Map = TMapInterface::Create();
    Map->SetIda(ida);
    TIdaError error;
    const ICompanyFilePtr file =
        TCompanyFile::Open(Session, dir.path(), QStringLiteral("Company"), QString(), 0, QString(), {ooCanCreate}, error);
    if (!file) {
        std::fprintf(stderr, "cannot open the register: %s\n", qPrintable(IdaErrorToStr(error)));
        return 1;
    }
    // Filled by one statement: writing the companies one by one through the
    // register is not what is measured here.
    if (!ida->ExecQuery(Session, dir.path(), QString(),
                        QStringLiteral("INSERT INTO Company (CodeBookName, Id, Name, IC, Active) WITH RECURSIVE "
                                       "c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) SELECT '%2', x, "
                                       "'Firma číslo ' || x || ', s.r.o.', '' || (10000000 + x * 7), 1 FROM c")
                            .arg(Companies)
                            .arg(Book),
                        0)) {
        std::fprintf(stderr, "cannot fill: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }

    TRawCompanies raw(dir.path(), Book);
    // The fixed seed makes each run ask for the same rows in the same order.
    QRandomGenerator rnd(42);
    std::vector<uint32_t> ids(Lookups);
    std::vector<QString> ics(Lookups);
    for (int i = 0; i < Lookups; ++i) {
        // bounded(n) gives 0 to n - 1, so adding 1 gives 1 to Companies. An identifier may be
        // drawn more than once.
        ids[size_t(i)] = 1 + rnd.bounded(uint32_t(Companies));
        // A draw of its own: ics[i] does not belong to the company ids[i].
        ics[size_t(i)] = IcOf(int(1 + rnd.bounded(uint32_t(Companies))));
    }
    // One lookup of each kind is compared before timing. The test for 0 keeps two equal misses
    // from passing as agreement.
    if (raw.Name(ids[0]) != file->GetName(Book, ids[0], QString()) || raw.Id(ics[0]) != file->GetIdFromIC(Book, ics[0]) ||
        raw.Id(ics[0]) == 0) {
        std::fprintf(stderr, "the two sides answer differently\n");
        return 1;
    }
    constexpr int Rounds = 3;
    std::vector<double> rawName, fileName, rawIc, fileIc;
    for (int round = 0; round < Rounds; ++round) {
        // All four loops run in every round, so a slow spell of the machine falls on both sides.
        rawName.push_back(Millis([&] {
            qsizetype n = 0;
            for (const uint32_t id : ids)
                n += raw.Name(id).size();
            return n;
        }));
        fileName.push_back(Millis([&] {
            qsizetype n = 0;
            for (const uint32_t id : ids)
                n += file->GetName(Book, id, QString()).size();
            return n;
        }));
        rawIc.push_back(Millis([&] {
            uint64_t n = 0;
            for (const QString& ic : ics)
                n += raw.Id(ic);
            return n;
        }));
        fileIc.push_back(Millis([&] {
            uint64_t n = 0;
            for (const QString& ic : ics)
                n += file->GetIdFromIC(Book, ic);
            return n;
        }));
    }
    // Side is the register and base is raw SQLite: medians of 75 ms against 50 ms print a ratio of
    // 1.50.
    auto report = [](const char* what, const std::vector<double>& side, const std::vector<double>& base) {
        std::printf("%-26s raw SQLite %8.1f ms  register %8.1f ms  ratio %.2f\n", what, Median(base), Median(side),
                    Median(side) / Median(base));
    };
    report("100000 GetName by Id", fileName, rawName);
    report("100000 GetIdFromIC", fileIc, rawIc);
    file->Close();
    Map.reset();
    return 0;
}
