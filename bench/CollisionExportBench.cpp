// The collision-place export: 50 000 collision places (points of level 11
// and their records) exported by the controller into the package the RZV
// import reads, packed with libzip, beside the bare work in the same run:
// SQLite copying the same two tables into a new store file and libzip
// packing it. Prints the median times of three rounds and their ratio
// (target: within 3 times). The environment variable MSBENCH_PLACES runs
// fewer places.
#include "BenchTiming.h"
#include "GrfBenchStore.h"
#include "accidents/data/NehodaRzv.h"
#include "accidents/data/RzvPackage.h"
#include "accidents/export/ExportMSController.h"
#include "kernel/base/Messages.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjPoint.h"
#include "platform/engine/Engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

const int Places = qEnvironmentVariableIsSet("MSBENCH_PLACES") ? qEnvironmentVariableIntValue("MSBENCH_PLACES") : BenchSize(50000, 300);

void Fail(const char* What)
{
    std::fprintf(stderr, "%s\n", What);
    std::exit(1);
}

// The bare work: the two tables copied by SQLite into a new store, zipped.
double RawCopy(const QString& Store, const QString& Folder)
{
    return Millis([&] {
        const QString target = Folder + QStringLiteral("/raw.sqlite");
        QFile::remove(target);
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(Store).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            Fail("the store does not open");
        const QByteArray sql = "ATTACH DATABASE '" + QFile::encodeName(target) +
                               "' AS out; CREATE TABLE out.g AS SELECT * FROM main.\"MAPA\" WHERE \"Level\" = 11;"
                               "CREATE TABLE out.r AS SELECT * FROM main.\"MAPA_NehRzv\"; DETACH DATABASE out;";
        char* err = nullptr;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK)
            Fail(err ? err : "the copy failed");
        sqlite3_close(db);
        QString why;
        if (!RzvPack(Folder + QStringLiteral("/raw.zip"), {target}, why))
            Fail("the raw archive was not written");
        return 1;
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegisterGrfObjectClasses();
    grfbench::TStore store(QStringLiteral("Bench"));
    TidaSessionConfig local;
    local.Name = TExportMSController::LocalSession;
    local.DBType = stNexus4;
    local.ConnType = ctLocalServer;
    store.Ida->SessionAdd(local);
    const TMessagePresenterScope quiet(
        [](TAniDialogType, TMsgAlign, const QString&, const QString&, int, bool, bool, bool&) { return true; });

    {
        const IGrfFilePtr file = store.Open(QStringLiteral("MAPA"));
        TIdaError error;
        const INehodaRZVPtr places = TNehodaRZV::Open(store.Ida->GetSession(grfbench::TStore::SessionName), store.Db,
                                                      QStringLiteral("MAPA_NehRzv"), true, error);
        if (!places)
            Fail("the collision-place table does not open");
        TWriteTransaction transaction(std::dynamic_pointer_cast<IidaTable>(file->GetDataSource())->GetDatabase());
        for (int i = 1; i <= Places; ++i) {
            auto p = NewMapObject<TObjPoint>();
            p->SetIdt(TGrfIdt::Make(1, 11, 0, i));
            p->SetOrigin(TMapCoordF(1000 + (i % 300) * 10, 1000 + (i / 300) * 10));
            if (!file->ObjectInsert(p, false))
                Fail("a point was not written");
            TNehodaRzvRec r;
            r.Idt = p->GetIdt();
            r.IdNeh = QStringLiteral("KRPA-%1/2024").arg(i);
            r.ObjNeh = QStringLiteral("strom");
            r.Vina = QStringLiteral("řidič");
            r.DatumNeh = 45000 + i % 365;
            if (!places->RecordAdd(r))
                Fail("a record was not written");
        }
        if (!transaction.Commit())
            Fail("the fill was not committed");
        places->Close();
        file->Close();
    }

    QTemporaryDir out;
    const QString storeFile = QDir(store.Dir.path()).filePath(EngineStoreFileName);
    std::vector<double> exported, raw;
    for (int round = 0; round < 3; ++round) {
        exported.push_back(Millis([&] {
            TExportMSController c(store.Db, QStringLiteral("MAPA"), QString());
            c.SetExportSet(ExportDefBit(edMS));
            c.SetExportSrc(esAll);
            c.SetComp(true);
            c.SetAllCount(Places);
            c.SetDestFileName(out.path());
            if (!c.PerformProcessing())
                Fail("the export did not complete");
            return 1;
        }));
        raw.push_back(RawCopy(storeFile, out.path()));
    }
    const QStringList entries = RzvEntries(QDir(out.path()).filePath(TExportMSController::ArchiveMS));
    const auto kib = [&](const QString& Name) { return QFileInfo(QDir(out.path()).filePath(Name)).size() / 1024; };
    std::printf("%d collision places: exported and packed %.0f ms, SQLite copy and zip %.0f ms (entries: %s; "
                "archives %lld KiB and %lld KiB), ratio %.2f\n",
                Places, Median(exported), Median(raw), qPrintable(entries.join(QLatin1Char(','))),
                kib(TExportMSController::ArchiveMS), kib(QStringLiteral("raw.zip")), Median(exported) / Median(raw));
    return 0;
}
