// Importing a design file into a reference file against importing the same
// drawing into a graphic file, in the same run: a drawing of 100 000
// elements (line strings of 2 to 300 vertices, shapes and lines of no
// length) that GDAL's ogr2ogr makes from a shapefile this benchmark writes
// through shapelib, pre-read and imported by each controller as its wizard
// runs it. Every round writes into new files on both sides.
// GRFBENCH_OBJECTS sets another element count. Three rounds; prints the
// medians and their ratio (target within 1.2×). Without ogr2ogr it says so
// and prints no ratio.
#include "BenchTiming.h"
#include "DgnBenchDrawing.h"
#include "GrfBenchStore.h"
#include "ImportBenchLayer.h"
#include "kernel/exchange/dgn/import/ImportDgnToGrfController.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/reference/ImportDgnToRefController.h"
#include "kernel/objects/GrfObjectClasses.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int Rounds = 3;

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (QStandardPaths::findExecutable(QStringLiteral("ogr2ogr")).isEmpty()) {
        std::printf("ogr2ogr (gdal-bin) is not installed: no drawing to import, no ratio\n");
        return 0;
    }
    grfbench::TStore store(QStringLiteral("BenchRefDgnImport"));
    RegisterGrfObjectClasses();
    const grfbench::TImportBenchStand stand(store.Db);
    const auto& layers = stand.Layers;

    const int count = grfbench::DgnBenchElementCount();
    QTemporaryDir work;
    const QString drawing = work.filePath(QStringLiteral("vykres.dgn"));
    std::mt19937 random(277);
    if (!grfbench::MakeDgnDrawing(work.path(), drawing, count, random)) {
        std::fprintf(stderr, "the drawing could not be made\n");
        return 1;
    }

    std::vector<double> refs, grfs;
    int written = 0;
    for (int round = 0; round < Rounds; ++round) {
        layers->Grf->File = store.Open(QStringLiteral("Cil%1").arg(round));
        int grfWritten = 0;
        bool grfCompleted = false;
        grfs.push_back(Millis([&] {
            grfCompleted = grfbench::ImportDgnIntoActiveFile(drawing, grfWritten);
            return grfWritten;
        }));
        layers->Grf->File.reset();
        bool refCompleted = false;
        refs.push_back(Millis([&] {
            refCompleted = grfbench::ImportDgnIntoReferenceFile(drawing, QStringLiteral("Ref%1").arg(round), written,
                                                                QStringLiteral("RefDgnImportBench"));
            return written;
        }));
        // The lines of no length give no object; both sides write the same.
        if (!grfCompleted || !refCompleted || written != grfWritten || written < count * 2 / 3) {
            std::fprintf(stderr, "the imports wrote %d and %d objects of %d elements\n", written, grfWritten, count);
            return 1;
        }
    }
    const double ref = Median(refs), grf = Median(grfs);
    std::printf("pre-read and import of a drawing of %d elements (%d objects) into a reference file: %.1f ms; into a "
                "graphic file: %.1f ms; ratio %.2f (target 1.2)\n",
                count, written, ref, grf, ref / grf);
    return 0;
}
