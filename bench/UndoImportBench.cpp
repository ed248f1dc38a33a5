// Undo of a large import beside the import itself, in one run: 200 000
// polylines of 2 to 300 vertices imported from a shapefile into a new
// graphic file through the controller with the archive recording the
// action, then the whole action taken back from the archive (one
// transaction, the map drawn once at the end). GRFBENCH_OBJECTS sets another
// record count. Two rounds; prints the medians and the ratio of the undo to
// the import (target 1.5).
#include "BenchTiming.h"
#include "BenchTool.h"
#include "GrfBenchStore.h"
#include "ImportBenchLayer.h"
#include "RandomShapefile.h"
#include "kernel/base/Messages.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/exchange/shp/import/ImportShpToGrfController.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/server/ArchiveMgr.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <shapefil.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int Rounds = 2;

int recordCount()
{
    return qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? grfbench::ObjectCount() : BenchSize(200000, 300);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    grfbench::TStore store(QStringLiteral("BenchUndoImport"));
    RegisterGrfObjectClasses();
    // The unique numbering keeps its counters in a definition object.
    RegisterDefinitionClasses();
    const grfbench::TImportBenchStand stand(store.Db);
    const auto& layers = stand.Layers;
    const auto archive = std::make_shared<TArchiveMgr>();
    Map->SetArchive(archive);
    archive->Activate();

    const int count = recordCount();
    QTemporaryDir work;
    const QString lines = work.filePath(QStringLiteral("linie.shp"));
    std::mt19937 random(321);
    if (!grfbench::WriteRandomShapefile(lines, SHPT_ARC, count, random)) {
        std::fprintf(stderr, "the shapefile could not be written\n");
        return 1;
    }
    std::vector<double> imports, undos;
    for (int round = 0; round < Rounds; ++round) {
        const IGrfFilePtr file = store.Open(QStringLiteral("Cil%1").arg(round));
        layers->Grf->File = file;
        int written = 0;
        imports.push_back(Millis([&] {
            TImportShpToGrfController controller;
            controller.SetSourceFileName(lines);
            controller.SetGrfLevel(1);
            controller.SetNewIdtMethod(nimFree);
            controller.Import();
            written = controller.LastResult() == lrOK ? controller.DestCount() : -1;
            return written;
        }));
        if (written != count || archive->Steps().isEmpty() || archive->Steps().last().Db.isEmpty()) {
            std::fprintf(stderr, "the import wrote %d of %d records\n", written, count);
            return 1;
        }
        const TArchiveMemoryDb step = archive->Steps().last().Db.first();
        undos.push_back(Millis([&] {
            archive->ArchiveUndo(aaUndo, QStringLiteral("zpět Import grafiky z Shp"), step.DatabaseName, step.GroupId, 0);
            return 1;
        }));
        const int left = grfbench::ObjectsIn(file);
        layers->Grf->File.reset();
        if (left != 0) {
            std::fprintf(stderr, "the undo left %d of %d objects\n", left, count);
            return 1;
        }
    }
    const double import = Median(imports), undo = Median(undos);
    std::printf("import of %d polylines (2 to 300 vertices) with the archive: %.1f ms; its undo from the archive: "
                "%.1f ms; ratio %.2f (target 1.5)\n",
                count, import, undo, undo / import);
    return 0;
}
