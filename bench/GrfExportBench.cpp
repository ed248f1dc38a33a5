// Exporting 50 000 objects of a graphic file into an empty graphic file of a
// folder through the export's controller (no documents, no level database),
// against inserting the same objects with ObjectInsert alone into another
// empty file, in the same run. GRFBENCH_OBJECTS sets another count. Three
// rounds; prints the medians and their ratio (target within 2×).
#include "BenchTiming.h"
#include "GrfBenchStore.h"
#include "ImportBenchLayer.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/exchange/grf/ExportGrfController.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjPoint.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int Rounds = 3;

int objectCount()
{
    // The variable counts as set even when it is empty; the default applies only when it is
    // absent.
    return qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? grfbench::ObjectCount() : BenchSize(50000, 300);
}

// Builds a new object on each call, so the source and the direct files get equal points without
// sharing any. Number is the last part of the identifier and starts at 1, while places is indexed
// from 0.
IGrfObjectPtr makePoint(int Number, const TMapCoordF& At)
{
    auto point = NewMapObject<TObjPoint>();
    point->SetLayerType(ltGrf);
    point->SetIdt(TGrfIdt::Make(1, 1, 0, Number));
    point->SetOrigin(At);
    return point;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    grfbench::TStore store(QStringLiteral("BenchGrfExport"));
    RegisterGrfObjectClasses();
    RegisterDefinitionClasses();
    const grfbench::TImportBenchStand stand(store.Db);

    const int count = objectCount();
    std::vector<TMapCoordF> places;
    {
        // The fixed seed repeats the same random sequence in each run; the places fall in a square
        // of 60 000 units a side.
        std::mt19937 random(141);
        std::uniform_real_distribution<double> at(0, 60000);
        for (int i = 0; i < count; ++i)
            places.push_back(TMapCoordF(700000 + at(random), 1000000 + at(random)));
        const IGrfFilePtr source = store.Open(QStringLiteral("Zdroj"));
        // Written once, before the rounds: each export reads this same file.
        for (int i = 0; i < count; ++i)
            if (!source->ObjectInsert(makePoint(i + 1, places[size_t(i)]), true)) {
                std::fprintf(stderr, "the source could not be written\n");
                return 1;
            }
    }

    std::vector<double> exports, inserts;
    for (int round = 0; round < Rounds; ++round) {
        // A new name for each round, so the inserts start in a file that no earlier round has
        // filled. Opening it stays outside the timed call.
        const IGrfFilePtr direct = store.Open(QStringLiteral("Prime%1").arg(round));
        // Building the points with makePoint is part of the measured time here, whereas the export
        // reads its objects from the source.
        inserts.push_back(Millis([&] {
            int n = 0;
            for (int i = 0; i < count; ++i)
                n += direct->ObjectInsert(makePoint(i + 1, places[size_t(i)]), true) ? 1 : 0;
            return n;
        }));
        // A folder for each round keeps Cil.nx3 of an earlier round out of the way, as the
        // controller is told below not to clear the destination.
        const QString folder = store.Dir.path() + QStringLiteral("/vystup%1").arg(round);
        QDir().mkpath(folder);
        // Set inside the timed call and tested after it, because the lambda's return value carries
        // the object count instead.
        bool completed = false;
        exports.push_back(Millis([&] {
            TExportGrfController controller(store.Db, QStringLiteral("Zdroj"), QString());
            controller.SetDestFileName(folder + QStringLiteral("/Cil.nx3"));
            controller.SetClearDestFile(false);
            // Documents and the internal database are left out, since the inserts on the other
            // side write objects alone.
            controller.SetExportDocuments(false);
            controller.SetExportInternalDB(false);
            completed = controller.PerformProcessing();
            TIdaError error;
            const IGrfFilePtr dest = controller.GetDestFile(error);
            return dest ? dest->GetDroCount() : 0;
        }));
        if (!completed) {
            std::fprintf(stderr, "the export did not complete\n");
            return 1;
        }
    }
    const double exported = Median(exports), base = Median(inserts);
    // The target is only printed: a ratio over 2 still ends with exit code 0.
    std::printf("export of %d objects into another graphic file: %.1f ms; ObjectInsert of the same objects: %.1f ms; "
                "ratio %.2f (target 2)\n",
                count, exported, base, exported / base);
    return 0;
}
