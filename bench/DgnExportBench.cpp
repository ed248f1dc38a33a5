// The design-file export of a graphic file of 100 000 objects (lines, areas
// with a hole, points and one-line texts, in turn) on 10 levels, against
// reading the same objects with ReadObjects alone, in the same run. Each
// side runs three rounds; the medians and their ratio are printed (target
// within 3×). GRFBENCH_OBJECTS sets another object count.
//
// The points have no point definition here: the bench's store has no
// definition table, so each point is written as the small marked square
// that stands for a point without a symbol.
#include "BenchTiming.h"
#include "GrfBenchObjects.h"
#include "GrfBenchStore.h"
#include "kernel/base/Messages.h"
#include "kernel/exchange/dgn/export/ExportDGNController.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjText.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Levels = 10;
constexpr int Rounds = 3;
const QString Table = QStringLiteral("Export");

// Object I: a line, an area, a point or a one-line text, in turn.
IGrfObjectPtr MakeObject(int I, QRandomGenerator& Random, double Side)
{
    const auto level = uint16_t(1 + I % Levels);
    const int kind = I % 4 == 0 ? 2 : I % 4 == 1 ? 3 : I % 4 == 2 ? 1 : 4;
    const TGrfIdt idt = TGrfIdt::Make(uint8_t(kind), level, 0, I + 1);
    if (kind == 2 || kind == 3)
        return grfbench::MakeDrawnObject(idt, Side, Random);
    const TMapCoordF at(700000 + Random.bounded(Side), 1000000 + Random.bounded(Side));
    if (kind == 1) {
        auto point = NewMapObject<TObjPoint>();
        point->SetIdt(idt);
        point->SetOrigin(at);
        return point;
    }
    auto text = NewMapObject<TObjText>();
    text->SetIdt(idt);
    text->SetOrigin(at);
    text->SetText(QStringLiteral("Ulice %1").arg(I + 1));
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterGrfObjectClasses();
    const TMessagePresenterScope quiet{
        [](TAniDialogType, TMsgAlign, const QString&, const QString&, int, bool, bool, bool&) { return false; }};
    grfbench::TStore store(QStringLiteral("BenchDgn"));
    const int count = qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? qEnvironmentVariableIntValue("GRFBENCH_OBJECTS")
                                                                     : BenchSize(100000, 300);
    {
        QRandomGenerator random(270);
        const double side = grfbench::SideFor(count);
        const IGrfFilePtr file = store.Open(Table);
        grfbench::WriteLevelsAndPalette(file, Levels);
        grfbench::TStore::Fill(file, count, [&](int I) { return MakeObject(I, random, side); });
        file->Close();
    }
    TLevelLinks links;
    for (int l = 1; l <= Levels; ++l) {
        TLevelLinkRec r;
        r.GrfLevel.Number = uint16_t(l);
        r.GrfLevel.Name = QStringLiteral("Vrstva %1").arg(l);
        r.DGNLevelNumber = uint16_t(l + 10);
        links.append(r);
    }

    QTemporaryDir work;
    std::vector<double> exported, read;
    int readCount = 0;
    qint64 bytes = 0;
    bool exportedOk = false;
    for (int round = 0; round < Rounds; ++round) {
        read.push_back(Millis([&] {
            TIdaError error;
            const IGrfFilePtr file = TGrfFile::Open(store.Db, Table, QString(), false, error);
            readCount = 0;
            const bool ok = file && file->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr&) { ++readCount; }) == lrOK;
            if (file)
                file->Close();
            return ok;
        }));
        const QString path = work.filePath(QStringLiteral("out%1.dgn").arg(round));
        exported.push_back(Millis([&] {
            TExportDGNController c(store.Db, Table, QString());
            c.SetDestFileName(path);
            c.SetMakeDbLink(false);
            c.SetLevelLinks(links);
            return exportedOk = c.PerformProcessing();
        }));
        bytes = QFileInfo(path).size();
        BenchCheck(exportedOk && bytes > 0 && readCount >= count, "the export of %d objects (%d read) wrote %lld bytes",
                   count, readCount, static_cast<long long>(bytes));
    }
    const double base = Median(read);
    std::printf("%d objects on %d levels (lines, areas, points, texts):\n", count, Levels);
    std::printf("  DGN export %.0f ms (%lld bytes), %.2fx\n", Median(exported), static_cast<long long>(bytes),
                Median(exported) / base);
    std::printf("  ReadObjects alone %.0f ms (%d objects)\n", base, readCount);
    return 0;
}
