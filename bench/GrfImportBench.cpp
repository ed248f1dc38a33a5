// Importing 100 000 lines on 10 levels, referring to 50 line definitions of
// the source, from one graphic file into the active file with the
// definitions carried along (levels mapped, colours remapped, new numbers,
// stamps, one transaction), against reading the same source with the same
// filter and writing each object unchanged with ObjectWrite in one
// transaction. Every round writes into new files on both sides.
// GRFBENCH_OBJECTS runs a smaller source. Three rounds; prints the medians
// and their ratio (the import's target: 1.5 times the plain copy).
#include "BenchTiming.h"
#include "GrfBenchStore.h"
#include "ImportBenchLayer.h"

#include "kernel/base/Messages.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjLineDef.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/exchange/import/ImportGrfToGrfController.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjLine.h"

#include <QApplication>
#include <QRandomGenerator>

#include <cstdio>
#include <vector>

namespace {

constexpr int Rounds = 3;
constexpr int Levels = 10;
constexpr int Definitions = 50;

// GRFBENCH_OBJECTS is only tested for presence here; grfbench::ObjectCount() supplies the number.
// Without it BenchSize decides from the two sizes given.
int objectCount()
{
    return qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? grfbench::ObjectCount() : BenchSize(100000, 300);
}

// Sixteen greys named "0" to "15": entry 3 is 0x303030, entry 15 is 0xF0F0F0. The source and every
// import destination get this same palette.
TPalette palette()
{
    TPalette p;
    for (int i = 0; i < 16; ++i)
        p << TPaletteRec{uint32_t(i * 0x101010), QString::number(i)};
    return p;
}

// Used for the untimed preparation, where one missing object would spoil every later measurement,
// so a failure ends the process. The timed copy counts its successful writes instead.
void writeOrExit(const IGrfFilePtr& File, const IMapObjectPtr& Obj)
{
    if (!File->ObjectWrite(Obj, true)) {
        std::fprintf(stderr, "object not written: %s\n", qPrintable(File->GetLastErrorStr()));
        std::exit(1);
    }
}

// The source: palette, levels, 50 line definitions and Count lines.
void makeSource(const grfbench::TStore& Store, int Count)
{
    const IGrfFilePtr src = Store.Open(QStringLiteral("Zdroj"));
    auto pal = NewMapObject<TObjPalette>();
    pal->SetPalette(palette());
    pal->SetLayerType(ltGrf);
    writeOrExit(src, pal);
    auto levels = NewMapObject<TObjLevels>();
    levels->SetLayerType(ltGrf);
    for (int l = 1; l <= Levels; ++l)
        levels->AddLevel(uint16_t(l), QStringLiteral("Vrstva %1").arg(l));
    writeOrExit(src, levels);
    for (int d = 1; d <= Definitions; ++d) {
        auto def = NewMapObject<TObjLineDef>();
        // Numbers run from 1 to Definitions, the range the lines' SetCustomDefNumber draws from.
        def->SetIdt(TGrfIdt::Make(TObjLineDef::Kind, 0, 0, d));
        def->SetLayerType(ltGrf);
        writeOrExit(src, def);
    }
    // The fixed seed repeats the same random sequence in every run, so runs with equal counts stay
    // comparable.
    QRandomGenerator rnd(164);
    grfbench::TStore::Fill(src, Count, [&](int i) -> IGrfObjectPtr {
        auto line = NewMapObject<TObjLine>();
        // The number i + 1 alone keeps identities distinct, as levels repeat every ten lines: i =
        // 12 gives level 3, number 13.
        line->SetIdt(TGrfIdt::Make(2, uint16_t(1 + i % Levels), 0, i + 1));
        const double y = rnd.bounded(50000.0), x = rnd.bounded(50000.0);
        line->SetElements({{TMapCoordF(y, x), TMapCoordF(y + rnd.bounded(60.0), x + rnd.bounded(60.0))}});
        line->SetLineColor(TPaletteColor(1 + rnd.bounded(15)));
        line->SetLineMode(dmCustom);
        // With i = 12 the line refers to definition 13. As 10 divides 50, a level meets just five
        // definitions: level 1 uses 1, 11, 21, 31 and 41.
        line->SetCustomDefNumber(1 + i % Definitions);
        return line;
    });
    src->Close();
}

// The source file also holds the palette, the levels and the definitions. The copy's count must
// equal the number of lines, so the filter has to let through nothing else.
QString filter()
{
    QStringList levels;
    for (int l = 1; l <= Levels; ++l)
        levels << QString::number(l);
    return QStringLiteral("(Kind<128)and(Kind in (1,2,3,4,5,6,7,8,9))and(Level in (") + levels.join(u',') +
           QStringLiteral("))");
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come before it;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    grfbench::TStore store(QStringLiteral("Bench"));
    RegisterGrfObjectClasses();
    RegisterDefinitionClasses();
    // layers below is a reference into stand, so stand has to live until the last round is over.
    const grfbench::TImportBenchStand stand(store.Db);
    const auto& layers = stand.Layers;
    const int count = objectCount();
    makeSource(store, count);

    std::vector<double> imports, copies;
    for (int round = 0; round < Rounds; ++round) {
        // The plain copy: the same read, each object written unchanged.
        {
            const IGrfFilePtr src = store.Open(QStringLiteral("Zdroj"));
            const IGrfFilePtr dest = store.Open(QStringLiteral("Kopie%1").arg(round));
            const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(dest->GetDataSource())->GetDatabase();
            int written = 0;
            copies.push_back(Millis([&] {
                // The transaction's start and commit lie inside the timed call, so the copy's time
                // includes the commit; opening both files does not count.
                db->TransactionStart(false);
                src->ReadObjects(pmNone, QString(), TGrfIdt(), TGrfIdt(), filter(), [&](const IGrfObjectPtr& O) {
                    written += dest->ObjectWrite(O, true) ? 1 : 0;
                });
                db->TransactionCommit();
                return written;
            }));
            // A failed write does not stop the reading and shows only here. A short copy would
            // look too fast and inflate the ratio, so the run ends.
            if (written != count) {
                std::fprintf(stderr, "the copy wrote %d of %d objects\n", written, count);
                return 1;
            }
        }
        // The import with its definitions.
        {
            // The controller is given no destination of its own: the file set in the graphic layer
            // here receives the import.
            layers->Grf->File = store.Open(QStringLiteral("Cil%1").arg(round));
            auto pal = NewMapObject<TObjPalette>();
            pal->SetPalette(palette());
            pal->SetLayerType(ltGrf);
            writeOrExit(layers->Grf->File, pal);
            TImportGrfToGrfController controller;
            controller.SetSourceConnectionType(ctTCP);
            controller.SetSourceFileName(store.Db + QStringLiteral("->Zdroj"));
            controller.SetSelectedLevels({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
            TGrfLevelLinks links;
            // Target levels differ from the source's, so levels really are mapped: 1 becomes 101,
            // 10 becomes 110.
            for (int l = 1; l <= Levels; ++l)
                links << TGrfLevelLinkRec{uint16_t(l), uint16_t(l + 100), QStringLiteral("Cíl %1").arg(l)};
            controller.SetLevelLinks(links);
            controller.SetImportDefs(true);
            controller.SetNewIdtMethod(nimFree);
            imports.push_back(Millis([&] {
                controller.Import();
                return controller.DestCount();
            }));
            // DestCount is compared with the lines alone, without the 50 definitions.
            if (controller.DestCount() != count || controller.LastResult() != lrOK) {
                std::fprintf(stderr, "the import wrote %d of %d objects\n", controller.DestCount(), count);
                return 1;
            }
            layers->Grf->File.reset();
        }
    }
    // With three rounds the median ignores one outlier. Medians of 300 ms and 200 ms give ratio
    // 1.50; the ratio is only printed, and missing the target leaves the exit code 0.
    const double import = Median(imports), copy = Median(copies);
    std::printf("import of %d objects with %d definitions: %.1f ms; read and ObjectWrite unchanged: %.1f ms; "
                "ratio %.2f (target 1.5)\n",
                count, Definitions, import, copy, import / copy);
    return 0;
}
