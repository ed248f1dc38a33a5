// Importing a graphic file of 100 000 objects of five kinds (points, lines,
// areas, texts, ellipses) over 20 levels into an empty reference file,
// against a bare loop that reads the same objects with ReadObjects and
// writes each with ObjectInsert into another empty file (no definitions,
// documents or collision tests), in the same run. Every round writes into
// new files on both sides. GRFBENCH_OBJECTS sets another object count.
// Three rounds; prints the medians and their ratio (target within 1.3×).
#include "BenchTiming.h"
#include "GrfBenchStore.h"
#include "ImportBenchLayer.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/exchange/import/ImportRun.h"
#include "kernel/layers/reference/ImportGrfToRefController.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjEllipse.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjText.h"

#include <QApplication>

#include <cstdio>
#include <random>

namespace {

constexpr int Rounds = 3;
// Used for the levels written, the levels assigned to objects and the levels selected for import.
// If these ranges differed, the import's count check could fail.
constexpr int Levels = 20;

int objectCount()
{
    return qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? grfbench::ObjectCount() : BenchSize(100000, 300);
}

IGrfObjectPtr makeObject(int I, std::mt19937& Random)
{
    std::uniform_real_distribution<double> at(0, 20000);
    // Drawn before the switch, so each object takes its position from the generator in the same
    // way whatever its kind. TMapCoordF takes Y first.
    const TMapCoordF p(740000 + at(Random), 1045000 + at(Random));
    const uint8_t kind = uint8_t(1 + I % 5);
    const TGrfIdt idt = TGrfIdt::Make(kind, uint16_t(1 + (I / 5) % Levels), 0, I + 1);
    IGrfObjectPtr obj;
    switch (kind) {
    case 1: {
        auto o = NewMapObject<TObjPoint>();
        o->SetOrigin(p);
        obj = o;
        break;
    }
    case 2: {
        auto o = NewMapObject<TObjLine>();
        o->SetElements({{p, TMapCoordF(p.Y + 10, p.X + 5), TMapCoordF(p.Y + 20, p.X - 3)}});
        obj = o;
        break;
    }
    case 3: {
        auto o = NewMapObject<tObjArea>();
        // A square with sides of 10; the first vertex is repeated at the end to close the ring.
        o->SetElements({{p, TMapCoordF(p.Y + 10, p.X), TMapCoordF(p.Y + 10, p.X + 10), TMapCoordF(p.Y, p.X + 10), p}});
        obj = o;
        break;
    }
    case 4: {
        auto o = NewMapObject<TObjText>();
        o->SetOrigin(p);
        o->SetText(QStringLiteral("text %1").arg(I));
        obj = o;
        break;
    }
    // Kind 5 is the only value left for this branch.
    default: {
        auto o = NewMapObject<tObjEllipse>();
        o->SetOrigin(p);
        o->SetAxisA(8);
        o->SetAxisB(4);
        obj = o;
        break;
    }
    }
    // The identifier carries the same kind that chose the class above, so the two must be changed
    // together.
    obj->SetIdt(idt);
    return obj;
}

// Creates the source with its level list and palette first, then the objects. The generator has a
// fixed seed, and false is returned if the open or any write fails.
bool writeSource(const QString& Db, const QString& Table, int Count)
{
    TIdaError error;
    const IGrfFilePtr file = TGrfFile::Open(Db, Table, QString(), true, error);
    if (!file)
        return false;
    auto levels = NewMapObject<TObjLevels>();
    // The backslash separates a group from a layer, and l % 4 spreads the levels over four groups:
    // level 5 becomes "Skupina 1\Vrstva 5".
    for (int l = 1; l <= Levels; ++l)
        levels->AddLevel(uint16_t(l), QStringLiteral("Skupina %1\\Vrstva %2").arg(l % 4).arg(l));
    auto palette = NewMapObject<TObjPalette>();
    palette->LoadDefault();
    bool ok = file->ObjectWrite(levels, false) && file->ObjectWrite(palette, false);
    std::mt19937 random(278);
    // A failed definition write leaves ok false, so the loop inserts nothing; a failed insert ends
    // it at that object. Either way the run gets lrError.
    TReadResult written = TImportRun::Run(file, {}, [&] {
        for (int i = 0; i < Count && ok; ++i)
            ok = file->ObjectInsert(makeObject(i, random), false);
        return ok ? lrOK : lrError;
    });
    // Closed on failure too, before the verdict; main opens the table again by name in each round.
    file->Close();
    return ok && written == lrOK;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    grfbench::TStore store(QStringLiteral("BenchRefGrfImport"));
    RegisterGrfObjectClasses();
    RegisterDefinitionClasses();
    const grfbench::TImportBenchStand stand(store.Db);

    const int count = objectCount();
    if (!writeSource(store.Db, QStringLiteral("Zdroj"), count)) {
        std::fprintf(stderr, "the source could not be written\n");
        return 1;
    }
    QList<uint16_t> levels;
    for (int l = 1; l <= Levels; ++l)
        levels << uint16_t(l);

    std::vector<double> imports, loops;
    for (int round = 0; round < Rounds; ++round) {
        int copied = 0;
        // Opening and closing both files is part of the loop's measured time. copied lives outside
        // the lambda so that it can be checked afterwards; if a file does not open, it stays 0.
        loops.push_back(Millis([&] {
            TIdaError error;
            const IGrfFilePtr source = TGrfFile::Open(store.Db, QStringLiteral("Zdroj"), QString(), false, error);
            const IGrfFilePtr dest =
                TGrfFile::Open(store.Db, QStringLiteral("Smycka%1").arg(round), QString(), true, error);
            if (!source || !dest)
                return 0;
            TImportRun::Run(dest, {}, [&] {
                return source->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr& O) {
                    // A refused insert does not stop the reading. It only leaves copied short,
                    // which the check after the timing turns into an error exit.
                    copied += dest->ObjectInsert(O, false) ? 1 : 0;
                });
            });
            dest->Close();
            source->Close();
            return copied;
        }));
        if (copied != count) {
            std::fprintf(stderr, "the loop copied %d of %d objects\n", copied, count);
            return 1;
        }
        // A new controller is set up for each round outside the measured time, so only Import and
        // reading its count are timed.
        TImportGrfToRefController controller;
        controller.SetSourceConnectionType(ctTCP);
        // The source is addressed as database, "->" and table name.
        controller.SetSourceFileName(store.Db + QStringLiteral("->Zdroj"));
        // These are the five kinds makeObject produces. Leaving one out would drop about a fifth
        // of the objects and fail the count check.
        controller.SetSelectedKinds(TDroKinds{1, 2, 3, 4, 5});
        controller.SetSelectedLevels(levels);
        // Documents and style are switched off because the loop it is compared with handles
        // neither.
        controller.SetImportDocuments(false);
        controller.SetApplyStyle(false);
        controller.SetDestTableName(QStringLiteral("Ref%1").arg(round));
        imports.push_back(Millis([&] {
            controller.Import();
            return controller.DestCount();
        }));
        // Both conditions are needed: a run may report success and still write fewer objects, and
        // its time would then not be comparable.
        if (controller.LastResult() != lrOK || controller.DestCount() != count) {
            std::fprintf(stderr, "the import wrote %d of %d objects\n", controller.DestCount(), count);
            return 1;
        }
    }
    // With three rounds the median is the middle time, so one disturbed round does not decide the
    // ratio. The target is only printed; the exit code does not depend on it.
    const double import = Median(imports), base = Median(loops);
    std::printf("import of %d objects of five kinds over %d levels into a reference file: %.1f ms; "
                "ReadObjects and ObjectInsert loop: %.1f ms; ratio %.2f (target 1.3)\n",
                count, Levels, import, base, import / base);
    return 0;
}
