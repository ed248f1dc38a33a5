// The graphic selection by a district: 200 000 small areas filling the
// district's rectangle (the district an octagon, so that the corners' areas
// fall outside or in part), read by rectangle and each area's share inside
// the district computed and written into a new set, as the dialog does,
// against the same rectangle read with an empty callback, in the same run.
// Three rounds; prints the medians and the ratio.
#include "BenchTiming.h"
#include "GrfBenchStore.h"
#include "kernel/attributes/SelectShare.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjectFactory.h"

#include <QApplication>

#include <cmath>
#include <cstdio>

namespace {

constexpr int Rounds = 3;
const QString Database = QStringLiteral("Bench");
const QString Tbl = QStringLiteral("Mapa");

IGrfObjectPtr Make(int I, int Columns, double Step)
{
    auto area = NewMapObject<tObjArea>();
    area->SetIdt(TGrfIdt::Make(3, uint16_t(I % 10), 0, I + 1));
    const double y = 1000 + (I % Columns) * Step, x = 2000 + (I / Columns) * Step;
    area->ElementAdd({{y, x}, {y + Step * 0.8, x}, {y + Step * 0.8, x + Step * 0.8}, {y, x + Step * 0.8}});
    return area;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegisterMapObjectClass<tObjArea>(3);
    grfbench::TStore store(Database);
    const int objects = qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? grfbench::ObjectCount() : BenchSize(200000, 300);
    IGrfFilePtr file = store.Open(Tbl);
    const int columns = int(std::sqrt(double(objects))) + 1;
    const double step = grfbench::SideFor(objects) / columns;
    grfbench::TStore::Fill(file, objects, [columns, step](int I) { return Make(I, columns, step); });
    // The octagon inside the square the areas fill.
    const double y1 = 1000, x1 = 2000, side = columns * step, cut = side * 0.2;
    const TLines district{{{y1 + cut, x1},
                           {y1 + side - cut, x1},
                           {y1 + side, x1 + cut},
                           {y1 + side, x1 + side - cut},
                           {y1 + side - cut, x1 + side},
                           {y1 + cut, x1 + side},
                           {y1, x1 + side - cut},
                           {y1, x1 + cut}}};
    const TMapRectF rect = LinesRect(district, 0);
    QList<uint16_t> levels;
    for (uint16_t l = 0; l < 10; ++l)
        levels << l;

    std::vector<double> mine, base;
    int found = 0, read = 0;
    for (int round = 0; round < Rounds; ++round) {
        TSelectFilePtr set;
        mine.push_back(Millis([&] {
            set = TSelectFile::Create();
            set->Assign(grfbench::TStore::SessionName, Database, Tbl, QString(), true);
            TSelectShares shares(0);
            ReadShares(*file, nullptr, levels, district, shares);
            shares.InsertInto(*set);
            set->SetClipped(true);
            return 0;
        }));
        found = set->Count();
        set.reset();
        read = 0;
        base.push_back(Millis([&] {
            file->ReadObjectsRect(pmProgress, QStringLiteral("Počítám průniky"), SelectShareKinds(), levels, roLevel, rect,
                                  QString(),
                                  TMapSpread(), TGrfReadProc([&](const IGrfObjectPtr&) { ++read; }));
            return 0;
        }));
    }
    if (found <= objects / 2 || found >= read || read < objects * 9 / 10) {
        std::fprintf(stderr, "the set holds %d objects of %d read from %d\n", found, read, objects);
        return 1;
    }
    const double m = Median(mine), r = Median(base);
    std::printf("graphic selection by a district, %d of %d areas read: selection %8.1f ms, plain read %8.1f ms, "
                "ratio %.2f (target 2)\n",
                found, read, m, r, m / r);
    return 0;
}
