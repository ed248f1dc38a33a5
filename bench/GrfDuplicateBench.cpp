// The duplication of a graphic file with its internal tables by the
// graphic-file layer (TLayerGRF.FileDuplicate: rights, name checks, one
// transaction over the file and its two internal tables, the new entry of
// the configuration) against the database layer's TableDuplicate of the
// same three tables, on a graphic file of 1 000 000 objects with two
// internal tables of 10 000 objects each. Three rounds, both sides one after
// the other so that they meet the same load of the machine; each copy is
// deleted again before the next round. Prints the median times and their
// ratio.
#include "BenchTiming.h"
#include "GrfBenchObjects.h"
#include "GrfBenchViews.h"
#include "kernel/base/Messages.h"
#include "kernel/forms/cfg/Progress.h"
#include "../tests/support/SysAdminDouble.h"

#include <QApplication>

#include <cstdio>
#include <vector>

namespace {

constexpr int Levels = 10;
const int InternalObjects = BenchSize(10000, 100);
constexpr int Rounds = 3;
const QStringList Suffixes{QStringLiteral("_Doc"), QStringLiteral("_Cut")};

// Every right granted: the benchmark measures the work, not the refusals.
class TAllRights : public IRightsMgr
{
public:
    bool HasRight(const QString&) override { return true; }
    TDateTime GetUpdateTime() override { return 1; }
};

struct TBench
{
    grfbench::TDrawnStore Store{grfbench::DrawnTable, Levels, grfbench::ObjectCount(), 31};
    grfbench::TDrawnLayer Layer{grfbench::DrawnTable, false};
    TLayerGRFPtr Grf = Layer.Grf;
    std::shared_ptr<karbo::test::TSysAdminDouble> Admin = std::make_shared<karbo::test::TSysAdminDouble>(1);
    TMessagePresenterScope Shown{[](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool,
                                    bool&) {
        std::fprintf(stderr, "message: %s\n", qPrintable(Msg));
        return true;
    }};

    TBench()
    {
        Admin->UserRights = std::make_shared<TAllRights>();
        Map->SetSysAdmin(Admin);
        QRandomGenerator rnd(37);
        for (const QString& suffix : Suffixes) {
            IGrfFilePtr file = Store.Open(grfbench::DrawnTable + suffix);
            grfbench::TStore::Fill(file, InternalObjects, [&](int I) {
                return grfbench::MakeDrawnObject(grfbench::DrawnIdtOf(I, Levels, rnd), 1000, rnd);
            });
            file->Close();
        }
    }
    ~TBench() { Map->SetSysAdmin(nullptr); }
    IidaDatabasePtr Db() const { return Store.Ida->SessionOpen(Store.SessionName)->DatabaseOpen(Store.Db); }
    double FileDuplicate(const QString& Name)
    {
        Grf->FileDuplicate(grfbench::DrawnTable, QString(), Name, QString());
        return Grf->GetCfg() ? 1 : 0;
    }
    double TableDuplicates(const QString& Name)
    {
        const IidaDatabasePtr db = Db();
        int done = db->TableDuplicate(grfbench::DrawnTable, Name, QString(), QString()) ? 1 : 0;
        for (const QString& suffix : Suffixes)
            done += db->TableDuplicate(grfbench::DrawnTable + suffix, Name + suffix, QString(), QString()) ? 1 : 0;
        return done;
    }
    // The copy's three tables with their object counts; deletes them.
    bool CheckAndDrop(const QString& Name)
    {
        const IidaDatabasePtr db = Db();
        bool ok = true;
        for (const QString& table : QStringList{Name, Name + Suffixes[0], Name + Suffixes[1]}) {
            const IGrfFilePtr file = Store.Open(table);
            // The main file also holds its levels and palette.
            const int least = table == Name ? grfbench::ObjectCount() : InternalObjects;
            ok = ok && file->GetObjCount() >= least;
            file->Close();
            db->TableDelete(table);
        }
        return ok;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TBench bench;
    std::vector<double> mine, base;
    for (int round = 0; round < Rounds; ++round) {
        const QString copy = QStringLiteral("COPY%1").arg(round);
        const QString plain = QStringLiteral("PLAIN%1").arg(round);
        mine.push_back(Millis([&] { return bench.FileDuplicate(copy); }));
        base.push_back(Millis([&] { return bench.TableDuplicates(plain); }));
        bench.Layer.Cfg->FileDelete(copy);
        if (!bench.CheckAndDrop(copy) || !bench.CheckAndDrop(plain)) {
            std::fprintf(stderr, "round %d: a copy is not whole\n", round + 1);
            return 1;
        }
        std::printf("round %d: FileDuplicate %.1f ms, TableDuplicate x3 %.1f ms\n", round + 1, mine.back(),
                    base.back());
    }
    std::printf("%d objects, internal tables of %d objects\n", grfbench::ObjectCount(), InternalObjects);
    std::printf("%-44s %9.1f ms against %9.1f ms TableDuplicate of the three tables: %.2fx\n",
                "TLayerGRF.FileDuplicate", Median(mine), Median(base), Median(mine) / Median(base));
    return 0;
}
