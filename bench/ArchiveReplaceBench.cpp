// The archive of changes under a bulk edit: 100 000 object replaces in one
// graphic file inside one archive block (each replace archived with the
// object before and after it as XML), beside the same replaces with no
// archive manager in the same run. Prints the median times of three rounds
// and their ratio (the archive should cost at most as much again). The
// environment variable ARCHBENCH_OBJECTS runs fewer objects.
#include "../tests/kernel/objects/TestObjects.h"
#include "BenchTiming.h"
#include "GrfBenchStore.h"
#include "kernel/base/services/ArchiveMemory.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/server/ArchiveMgr.h"

#include <QCoreApplication>
#include <cstdio>
#include <vector>

namespace {

const int Objects = qEnvironmentVariableIsSet("ARCHBENCH_OBJECTS") ? qEnvironmentVariableIntValue("ARCHBENCH_OBJECTS")
                                                                   : BenchSize(100000, 300);

IGrfObjectPtr Object(int I, double Shift)
{
    auto o = std::make_shared<TTestObj<1>>();
    o->Clear();
    o->SetIdt(TGrfIdt::Make(1, 1, 0, I + 1));
    o->Position = TMapCoordF(1000 + (I % 1000) * 10 + Shift, 1000 + (I / 1000) * 10);
    o->Size = 2;
    return o;
}

// Replaces every object in one transaction (as a bulk edit writes), inside
// one archive block when the registry has an archive.
double ReplaceAll(const IGrfFilePtr& File, const QString& Db, double Shift)
{
    const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource())->GetDatabase();
    return Millis([&] {
        TArchiveMemoryBlock block(QStringLiteral("posun objektů"), {Db});
        db->TransactionStart(false);
        int written = 0;
        for (int i = 0; i < Objects; ++i)
            written += File->ObjectReplace(Object(i, Shift), false) ? 1 : 0;
        db->TransactionCommit();
        if (written != Objects) {
            std::fprintf(stderr, "only %d of %d objects were written\n", written, Objects);
            std::exit(1);
        }
        return written;
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegisterMapObjectClass<TTestObj<1>>(1);
    grfbench::TStore store(QStringLiteral("Bench"));
    const IGrfFilePtr file = store.Open(QStringLiteral("Mapa"));
    grfbench::TStore::Fill(file, Objects, [](int I) { return Object(I, 0); });
    const auto archive = std::make_shared<TArchiveMgr>();
    std::vector<double> bare, archived;
    double shift = 0;
    for (int round = 0; round < 3; ++round) {
        Map->SetArchive(nullptr);
        bare.push_back(ReplaceAll(file, store.Db, ++shift));
        Map->SetArchive(archive);
        archive->Activate();
        archived.push_back(ReplaceAll(file, store.Db, ++shift));
    }
    const int rows = archive->Steps().isEmpty() ? 0 : archive->Steps().last().Db.size();
    std::printf("%d replaces: without archive %.0f ms, archived %.0f ms (actions per step: %d), ratio %.2f\n",
                Objects, Median(bare), Median(archived), rows, Median(archived) / Median(bare));
    return 0;
}
