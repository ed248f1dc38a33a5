// The basic selection's OK with kinds and levels mixed: the condition of the
// dialog's state and a new set filled from a graphic file of 1 000 000
// objects (kinds 1 to 9, levels 0 to 9), against the same INSERT ... SELECT
// run through the SQLite C API on the same store into a temporary table of
// the set's shape, in the same run. Three rounds; prints the medians and the
// ratio.
#include "../tests/kernel/objects/TestObjects.h"
#include "BenchTiming.h"
#include "GrfBenchStore.h"
#include "kernel/attributes/SelectBasicCondition.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/objects/ObjectFactory.h"

#include <QApplication>
#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int Rounds = 3;
constexpr int Kinds = 9;
constexpr int LevelCount = 10;
const QString Database = QStringLiteral("Bench");
const QString Tbl = QStringLiteral("Mapa");

template <uint8_t K>
IGrfObjectPtr Point(const TGrfIdt& Idt, const TMapCoordF& Position)
{
    auto p = NewMapObject<TTestObj<K>>();
    p->SetIdt(Idt);
    p->Position = Position;
    p->Size = 2;
    return p;
}
using TMake = IGrfObjectPtr (*)(const TGrfIdt&, const TMapCoordF&);
constexpr TMake Points[Kinds] = {Point<1>, Point<2>, Point<3>, Point<4>, Point<5>,
                                 Point<6>, Point<7>, Point<8>, Point<9>};

template <uint8_t... K>
void RegisterKinds(std::integer_sequence<uint8_t, K...>)
{
    (RegisterMapObjectClass<TTestObj<K + 1>>(K + 1), ...);
}

// The kinds 1 to 9 on the levels 0 to 9, in turn, in rows over the square.
IGrfObjectPtr Make(int I, int Columns, double Step)
{
    return Points[I % Kinds](TGrfIdt::Make(uint8_t(1 + I % Kinds), uint16_t((I / Kinds) % LevelCount), 0, I + 1),
                             TMapCoordF(1000 + (I % Columns) * Step, 2000 + (I / Columns) * Step));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegisterKinds(std::make_integer_sequence<uint8_t, Kinds>());
    grfbench::TStore store(Database);
    const int objects = grfbench::ObjectCount();
    {
        const IGrfFilePtr file = store.Open(Tbl);
        const int columns = int(std::sqrt(double(objects))) + 1;
        const double step = grfbench::SideFor(objects) / columns;
        grfbench::TStore::Fill(file, objects, [columns, step](int I) { return Make(I, columns, step); });
    }

    // Text and the levels 1, 4, 5, 6, 8 and 9 unticked.
    TSelectBasicState state;
    state.Kinds = {true, {1, 2, 3, 5, 6, 7, 8, 9}};
    state.Levels = {true, {0, 2, 3, 7}};
    const TIdaFullName table{Database, Tbl, QString()};

    grfbench::TRawStore raw(store.Dir.path());
    if (raw.Table.isEmpty()) {
        std::fprintf(stderr, "the graphic file's table is not in the store\n");
        return 1;
    }
    raw.Exec("PRAGMA temp_store = MEMORY");
    const QByteArray rawSql = "INSERT INTO temp.s (Kind, Level, Specif, Number, Clip) SELECT Kind, Level, Specif, "
                              "Number, 1 FROM \"" +
                              raw.Table +
                              "\" WHERE ((Kind<128)and(Kind in (1,2,3,5,6,7,8,9))and(Level in (0,2,3,7)))";

    std::vector<double> mine, base;
    int found = 0, rawFound = 0;
    for (int round = 0; round < Rounds; ++round) {
        TSelectFilePtr set;
        mine.push_back(Millis([&] {
            set = TSelectFile::Create();
            set->Assign(grfbench::TStore::SessionName, Database, Tbl, QString(), false);
            set->InsertAll(table, SelectBasicCondition(state));
            return 0;
        }));
        found = set->Count();
        set.reset();
        raw.DropTempSet();
        base.push_back(Millis([&] {
            rawFound = raw.FillTempSet(rawSql);
            return 0;
        }));
    }
    if (found != rawFound || found == 0) {
        std::fprintf(stderr, "the set holds %d objects, the raw statement found %d\n", found, rawFound);
        return 1;
    }
    const double m = Median(mine), r = Median(base);
    std::printf("basic selection OK, kinds and levels mixed, %d of %d objects: set %8.1f ms, raw SQLite %8.1f ms, "
                "ratio %.2f (target 1.2)\n",
                found, objects, m, r, m / r);
    return 0;
}
