// The accident network's columns of exported shapefiles: the kernel's
// export by levels of 5 000 nodes and 5 000 sections with the accident
// application's hooks (its definitions, records, names and statistics),
// against the same export writing only the rows' own columns (no
// application columns), into the same dBase files, in the same run. Prints
// the ratio.
#include "AccidentNetBench.h"
#include "BenchTiming.h"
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
    accidentbench::TNet net(Count, true);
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
