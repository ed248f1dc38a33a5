// The accident network's columns of exported shapefiles: the kernel's
// export by levels of 5 000 nodes and 5 000 sections with the accident
// application's hooks (its definitions, records, names and statistics),
// against the same export writing only the rows' own columns (no
// application columns), into the same dBase files, in the same run. Prints
// the ratio.
//
// "controller FOLDER" runs the export with the hooks alone once, over a
// network of SHPHOOKSBENCH_SECTIONS sections and one node more (the hand
// drawn network of ShpExportHooksDialogBench, whose controller's side it
// is), its accident table empty, into FOLDER, and prints "controller <ms> <records>",
// the records of the dBase tables it wrote and of them those that carry
// their node's or section's record (its reduced-network number).
#include "AccidentNetBench.h"
#include "BenchTiming.h"
#include "ExportedRows.h"
#include "accidents/data/NehodaPolDefs.h"
#include "kernel/exchange/shp/ExportShpController.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "kernel/layers/grf/GrfAppInterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const int Count = BenchSize(5000, 50);
constexpr int Rounds = 3;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "controller") {
        const int sections = qEnvironmentVariableIntValue("SHPHOOKSBENCH_SECTIONS");
        if (sections <= 0) {
            std::fprintf(stderr, "SHPHOOKSBENCH_SECTIONS gives no count of sections\n");
            return 1;
        }
        accidentbench::TNet net(sections, true, sections + 1);
        net.App->RegisterAccidentLevels();
        // The accident table empty, as the program's store holds it before
        // an import.
        accidentbench::TNet::WriteRows(tNehodaPolDef::Fields(), tNehodaPolDef::Indices(), tNehodaPolDef::Wizards(),
                                       cNehPolSuffix, cNehodaPolVersion, cNehodaPolRecordSize, 0,
                                       [](int, TidaRecordBuffer&) {});
        TidaDBFSession::RegisterDriver();
        const QString folder = QString::fromLocal8Bit(argv[2]);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        bool done = false;
        const double ms = Millis([&] {
            TExportShpController c(accidentbench::Db, accidentbench::Grf, QString());
            c.SetDestFileName(QDir(folder).filePath(QStringLiteral("sit.shp")));
            c.SetExportByLevels(true);
            c.SetClearDestFile(true);
            return done = c.PerformProcessing();
        });
        std::printf("controller %.1f %d %d\n", ms, done ? DbfRecordsIn(folder) : -1,
                    DbfFilledRecordsIn(folder, NetworkRecordFields()));
        return 0;
    }
    accidentbench::TNet net(Count, true);
    net.App->RegisterAccidentLevels();
    TidaDBFSession::RegisterDriver();
    // Accidents for the statistics: two in every tenth node.
    accidentbench::TNet::WriteRows(tNehodaPolDef::Fields(), tNehodaPolDef::Indices(), tNehodaPolDef::Wizards(),
                                   cNehPolSuffix, cNehodaPolVersion, cNehodaPolRecordSize, Count / 5,
                                   [](int i, TidaRecordBuffer& Rec) {
                                       TNehodaPolRec n;
                                       n.Idt = TGrfIdt::Make(1, 10, 0, i + 1);
                                       n.Id = QStringLiteral("N%1").arg(i);
                                       n.Red2 = 2 * ((i / 2) * 10) + 1;
                                       WriteRow(tNehodaPolDef::Fields(), n, Rec.Data());
                                   });
    const auto neutral = std::make_shared<TGrfAppInterface>();
    QTemporaryDir out;
    std::vector<double> hooks, plain;
    auto exportWith = [&](const IGrfAppInterfacePtr& App, const QString& Name) {
        net.Layers->Grf->App = App;
        TExportShpController c(accidentbench::Db, accidentbench::Grf, QString());
        c.SetDestFileName(out.filePath(Name));
        c.SetExportByLevels(true);
        c.SetClearDestFile(true);
        const bool done = c.PerformProcessing();
        BenchCheck(done && !QDir(out.path()).entryList({QStringLiteral("*.shp")}, QDir::Files).isEmpty(),
                   "the export to %s wrote no shapefile", qPrintable(Name));
        // The plain export's tables have no record's fields, and add none.
        const int filled = DbfFilledRecordsIn(out.path(), NetworkRecordFields());
        BenchCheck(filled == 2 * Count, "the exports carry %d records of nodes and sections, %d expected", filled,
                   2 * Count);
        return done;
    };
    for (int round = 0; round < Rounds; ++round) {
        hooks.push_back(Millis([&] { return exportWith(net.App, QStringLiteral("hooks.shp")); }));
        plain.push_back(Millis([&] { return exportWith(neutral, QStringLiteral("plain.shp")); }));
    }
    net.Layers->Grf->App = net.App;
    const double h = Median(hooks), p = Median(plain);
    std::printf("nodes %d, sections %d\n", Count, Count);
    std::printf("export with the accident columns %.1f ms, own columns only %.1f ms, ratio %.2f\n", h, p,
                p > 0 ? h / p : 0.0);
    return 0;
}
