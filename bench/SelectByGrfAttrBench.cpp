// The selection by graphic attributes: one line colour set, over a graphic
// file of 500 000 lines (every fourth of that colour), read with the kind
// condition and tested object by object, the objects found written into a
// new set in one go as the dialog writes them, against the same
// read of the file with an empty callback, in the same run. Three rounds;
// prints the medians and the ratio.
#include "BenchTiming.h"
#include "GrfBenchStore.h"
#include "kernel/attributes/SelectByGrfAttr.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjectFactory.h"

#include <QApplication>

#include <climits>
#include <cstdio>

namespace {

constexpr int Rounds = 3;
constexpr int Colour = 4;
const QString Database = QStringLiteral("Bench");
const QString Tbl = QStringLiteral("Mapa");

IGrfObjectPtr Make(int I, int Columns, double Step)
{
    auto line = NewMapObject<TObjLine>();
    line->SetIdt(TGrfIdt::Make(2, uint16_t(I % 10), 0, I + 1));
    const double y = 1000 + (I % Columns) * Step, x = 2000 + (I / Columns) * Step;
    line->ElementAdd({{y, x}, {y + Step / 2, x + Step / 3}, {y + Step / 3, x + Step / 2}});
    line->SetAttributeByKind(akLineColor, I % 4 == 0 ? Colour : 7);
    return line;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegisterMapObjectClass<TObjLine>(2);
    grfbench::TStore store(Database);
    const int objects = qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? grfbench::ObjectCount() : BenchSize(500000, 300);
    IGrfFilePtr file = store.Open(Tbl);
    {
        const int columns = int(std::sqrt(double(objects))) + 1;
        const double step = grfbench::SideFor(objects) / columns;
        grfbench::TStore::Fill(file, objects, [columns, step](int I) { return Make(I, columns, step); });
    }
    TObjChangeGrfAttrs attrs;
    attrs[2] << TChangeGrfAttr{akLineColor, Colour, asChanged};
    const TGrfIdt low = TGrfIdt::Make(0, 0, INT_MIN, INT_MIN), high = TGrfIdt::Make(255, 65535, INT_MAX, INT_MAX);
    const QString condition = QStringLiteral("Kind in (2)");

    std::vector<double> mine, base;
    int found = 0, read = 0;
    for (int round = 0; round < Rounds; ++round) {
        TSelectFilePtr set;
        mine.push_back(Millis([&] {
            set = TSelectFile::Create();
            set->Assign(grfbench::TStore::SessionName, Database, Tbl, QString(), true);
            TGrfAttrMatcher matcher(attrs);
            TGrfIdts idts;
            file->ReadObjects(pmNone, QString(), low, high, condition, TGrfReadProc([&](const IGrfObjectPtr& Obj) {
                                  if (Obj && matcher.Matches(*Obj))
                                      idts << Obj->GetIdt();
                              }));
            set->Make(idts);
            return 0;
        }));
        found = set->Count();
        set.reset();
        read = 0;
        base.push_back(Millis([&] {
            file->ReadObjects(pmNone, QString(), low, high, condition,
                              TGrfReadProc([&](const IGrfObjectPtr&) { ++read; }));
            return 0;
        }));
    }
    if (found != (objects + 3) / 4 || read != objects) {
        std::fprintf(stderr, "the set holds %d objects of %d read, %d expected\n", found, read, (objects + 3) / 4);
        return 1;
    }
    const double m = Median(mine), r = Median(base);
    std::printf("selection by line colour, %d of %d lines: selection %8.1f ms, plain read %8.1f ms, ratio %.2f "
                "(target 2)\n",
                found, objects, m, r, m / r);
    return 0;
}
