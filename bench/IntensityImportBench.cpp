// The traffic-intensity import on a store in a temporary folder: a
// delimited file of both directions of 20 000 sections of a generated
// network, imported by the controller with its node passes, against the
// baseline of the same run: the same file read with a plain split, the same
// section rows updated with SQLite's prepared statements and the node sums
// computed by one aggregate UPDATE, in one transaction. Three rounds;
// prints the medians and their ratio.
//
// "controller FILE" and "raw FILE" run one side once over a store of their
// own (IntensityImportDialogBench's sides beside the import through its
// wizard) and print "<side> <ms> <sections>", the sections that carry both
// directions' counts in the store afterwards.
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/RedNetDefs.h"
#include "accidents/data/RedNetRecords.h"
#include "accidents/import/ImportIntenzity.h"
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "IntensityBenchNetwork.h"
#include "GrfBenchStore.h"
#include "ImportBenchLayer.h"
#include "kernel/base/Messages.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/grf/GrfAppInterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <sqlite3.h>

#include <cstdio>
#include <vector>
#include <tuple>

namespace {

// Set before main runs; the stores, the generated file and the check of the lines written all rest
// on this one count.
const int Sections = IntensitySections();
const QString Db = QStringLiteral("Nehody");
const QString Grf = QStringLiteral("MAPA");

// The application interface under which the import finds the network: the node table registered as
// 1, the section table as 2, with the same definitions, versions and record sizes that
// TStore::Open uses to create them. The two places have to stay in step.
class TNetApp : public TGrfAppInterface
{
public:
    TNetApp()
    {
        CDbFile = TDaradDbFile::ClassDbFile();
        RegisterDatabase(1, cUzelSuffix, cUzelVersion, cUzelRecordSize, tUzelDef::UzelFieldDef(),
                         tUzelDef::UzelIndexDef(), tUzelDef::UzelWizardDef(), QString());
        RegisterDatabase(2, cUsekSuffix, cUsekVersion, cUsekRecordSize, tUsekDef::UsekFieldDef(),
                         tUsekDef::UsekIndexDef(), tUsekDef::UsekWizardDef(), QString());
    }
};

// Unlike grfbench::TBenchLayer it hands out an application interface, and it gives the same names
// for the active and the work table. Without a File it reports no active file.
class TLayer : public ILayerGRF
{
public:
    IGrfFilePtr File;
    IGrfAppInterfacePtr App = std::make_shared<TNetApp>();
    IGrfAppInterfacePtr GetApp() override { return App; }
    std::shared_ptr<IGrfFile> ActiveFile(bool) override { return File; }
    bool IsActiveFile() override { return File != nullptr; }
    QString ActiveDatabaseName() override { return Db; }
    QString ActiveTableName() override { return Grf; }
    QString WorkDatabaseName() override { return Db; }
    QString WorkTableName() override { return Grf; }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TLayer> Grf = std::make_shared<TLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
};

// One run's store with its generated network. The order is Open, the run, Close and then
// BothDirections, which still finds the file because the temporary folder lives as long as Base.
struct TStore
{
    grfbench::TStore Base{Db};
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();

    bool Open()
    {
        // The global Map points to these layers from here until Close.
        Map->SetLayers(Layers);
        Layers->Grf->File = Base.Open(Grf);
        TIdaError error;
        // The cast gives null both when the open fails and when the object is of another type, so
        // the one test below covers both.
        const auto usek = std::dynamic_pointer_cast<IDaradDbFile>(TDaradDbFile::Open(
            Db, Grf, Grf + cUsekSuffix, QString(), tUsekDef::UsekFieldDef(), tUsekDef::UsekIndexDef(),
            tUsekDef::UsekWizardDef(), cUsekVersion, cUsekRecordSize, true, error));
        const auto uzel = std::dynamic_pointer_cast<IDaradDbFile>(TDaradDbFile::Open(
            Db, Grf, Grf + cUzelSuffix, QString(), tUzelDef::UzelFieldDef(), tUzelDef::UzelIndexDef(),
            tUzelDef::UzelWizardDef(), cUzelVersion, cUzelRecordSize, true, error));
        if (!usek || !uzel) {
            std::fprintf(stderr, "cannot open the network: %s\n", qPrintable(IdaErrorToStr(error)));
            return false;
        }
        // Every fifth section is stored backwards: section 4 as 4 to 5, but section 5 as 6 to 5.
        // Both sides thus have to handle file lines that run against the stored direction.
        for (int i = 1; i <= Sections; ++i) {
            TUsekRec s;
            s.Idt = TGrfIdt::Make(2, 2, 0, i);
            std::tie(s.Red1, s.Red2) = IntensitySectionNodes(i);
            TidaRecordBuffer b(usek->GetDataSource());
            if (!WriteRow(tUsekDef::UsekFieldDef(), s, b.Data()) || !usek->RecordAdd(b.Data()))
                return false;
        }
        // One node more than there are sections, since section i ends at node i + 1: 20 000
        // sections need 20 001 nodes.
        for (int i = 1; i <= Sections + 1; ++i) {
            TUzelRec n;
            n.Idt = TGrfIdt::Make(1, 1, 0, i);
            n.Red = i;
            TidaRecordBuffer b(uzel->GetDataSource());
            if (!WriteRow(tUzelDef::UzelFieldDef(), n, b.Data()) || !uzel->RecordAdd(b.Data()))
                return false;
        }
        // Both tables are closed before the measured run begins.
        usek->Close();
        uzel->Close();
        return true;
    }
    // The sections that carry both directions' counts.
    long long BothDirections() const
    {
        sqlite3* s = OpenRawStore(Base.Dir.path());
        // Stays -1 when the store cannot be opened or the query fails, which keeps a failure apart
        // from a true count of 0.
        long long n = -1;
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = "SELECT COUNT(*) FROM \"" + (Grf + cUsekSuffix).toUtf8() + "\"" + IntensityBothDirectionsSql();
        if (s && sqlite3_prepare_v2(s, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        // Finalizing and closing accept null, so the failed cases need no branch of their own.
        sqlite3_finalize(st);
        sqlite3_close(s);
        return n;
    }
    void Close()
    {
        if (Layers->Grf->File)
            Layers->Grf->File->Close();
        Layers->Grf->File.reset();
        Map->SetLayers(nullptr);
    }
};

// The milliseconds of one import, or -1 when the store does not open or the import is incomplete.
// Building the network is not timed. Both is filled even after an incomplete import.
double controllerRun(const QString& File, long long* Both = nullptr)
{
    TStore store;
    if (!store.Open())
        return -1;
    TImportIntenzity c;
    c.SetSourceFileName(File);
    // Columns count from 1 here: the line "1;2;;;;;101;101;x;3;x;4;101" has its total in the 13th,
    // and the line back has its own in the 14th.
    c.SetVozTam(13);
    c.SetVozZpet(14);
    const double ms = Millis([&] {
        c.PerformProcessing(pmNone);
        return c.Counts().Written;
    });
    // The file has two lines for each section, so 20 000 sections have to give 40 000 lines
    // written.
    const bool ok = c.Completed() && c.Counts().Written == 2 * Sections;
    if (!ok)
        std::fprintf(stderr, "the import did not complete (%d lines written)\n", c.Counts().Written);
    store.Close();
    if (Both)
        *Both = store.BothDirections();
    return ok ? ms : -1;
}

bool rawImport(const QString& Folder, const QString& File)
{
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The text ends with a line break, so the split leaves an empty last part, which the loop
    // skips.
    const QList<QByteArray> lines = f.readAll().split('\n');
    sqlite3* s = OpenRawStore(Folder, SQLITE_OPEN_READWRITE);
    if (!s)
        return false;
    // A single transaction spares SQLite a commit for each line and lets a failure take everything
    // back.
    sqlite3_exec(s, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* fwd = nullptr;
    sqlite3_stmt* bwd = nullptr;
    sqlite3_prepare_v2(s,
                       "UPDATE MAPA_Usek SET Osobni1 = ?3, Pomala1 = ?4, BusMhd1 = ?5, TramMhd1 = ?6, "
                       "Celkem1 = ?7, Celkem2 = ?8 WHERE Red1 = ?1 AND Red2 = ?2",
                       -1, &fwd, nullptr);
    // The parameters are bound as for the first statement, but 1 and 2 change places in the
    // condition: this one finds the section stored against the line's direction and fills the
    // columns of direction 2.
    sqlite3_prepare_v2(s,
                       "UPDATE MAPA_Usek SET Osobni2 = ?3, Pomala2 = ?4, BusMhd2 = ?5, TramMhd2 = ?6, "
                       "Celkem1 = ?7, Celkem2 = ?8 WHERE Red1 = ?2 AND Red2 = ?1",
                       -1, &bwd, nullptr);
    // A statement that could not be prepared is null; the lines are then skipped and the
    // transaction is rolled back.
    bool ok = fwd && bwd;
    for (const QByteArray& l : lines) {
        if (!ok || l.isEmpty())
            continue;
        const QList<QByteArray> p = l.split(';');
        const int a = p.value(0).toInt(), b = p.value(1).toInt();
        // The stored direction decides which statement changes the row.
        for (sqlite3_stmt* st : {fwd, bwd}) {
            sqlite3_bind_int(st, 1, a);
            sqlite3_bind_int(st, 2, b);
            // The parameters 3 to 8 take the fields 6, 7, 9, 11, 12 and 13 counted from 0, which
            // are the columns 7, 8, 10, 12, 13 and 14 of the file. An empty or absent field
            // becomes 0.
            for (int c = 3; c <= 8; ++c)
                sqlite3_bind_int(st, c, p.value(c == 3 ? 6 : c == 4 ? 7 : c == 5 ? 9 : c == 6 ? 11 : c + 5).toInt());
            ok = ok && sqlite3_step(st) == SQLITE_DONE;
            sqlite3_reset(st);
            // No changed row means that the section is stored the other way round, so the second
            // statement is tried. For the line "5;6" the first finds nothing, the second finds the
            // row 6 to 5. SQLite counts a matched row as changed even when its values stay the
            // same.
            if (sqlite3_changes(s) > 0)
                break;
        }
    }
    sqlite3_finalize(fwd);
    sqlite3_finalize(bwd);
    // Traffic into a node is direction 1 of the sections ending there plus direction 2 of those
    // starting there, so it runs after all the lines. Node 2 gets 101 from section 1 and 102 from
    // section 2, 203 cars in all. COALESCE turns the null sum of no rows into 0, as for node 1,
    // where no section ends.
    const char* nodes =
        "UPDATE MAPA_Uzel SET Osobni = (SELECT COALESCE(SUM(u.Osobni1), 0) FROM MAPA_Usek u WHERE u.Red2 = "
        "MAPA_Uzel.Red) + (SELECT COALESCE(SUM(u.Osobni2), 0) FROM MAPA_Usek u WHERE u.Red1 = MAPA_Uzel.Red), "
        "Celkem = (SELECT COALESCE(SUM(u.Celkem1), 0) FROM MAPA_Usek u WHERE u.Red2 = MAPA_Uzel.Red) + "
        "(SELECT COALESCE(SUM(u.Celkem2), 0) FROM MAPA_Usek u WHERE u.Red1 = MAPA_Uzel.Red)";
    ok = ok && sqlite3_exec(s, nodes, nullptr, nullptr, nullptr) == SQLITE_OK;
    // The message is read before COMMIT or ROLLBACK, since the next call on the connection
    // replaces it.
    if (!ok)
        std::fprintf(stderr, "raw run: %s\n", sqlite3_errmsg(s));
    sqlite3_exec(s, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(s);
    return ok;
}

double rawRun(const QString& File, long long* Both = nullptr)
{
    TStore store;
    if (!store.Open())
        return -1;
    // The layer's file is closed before the raw connection writes to the same store.
    if (store.Layers->Grf->File)
        store.Layers->Grf->File->Close();
    const QString folder = store.Base.Dir.path();
    const double ms = Millis([&] { return rawImport(folder, File); });
    store.Close();
    if (Both)
        *Both = store.BothDirections();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QuietMode = true;
    // Held to the end of main, so every import reports its progress without a window.
    TProgressPresenterScope progress(std::make_shared<grfbench::TQuietProgress>());
    // Exactly one side and one file select the single run; with other arguments both sides are
    // compared.
    if (argc == 3 && (QByteArray(argv[1]) == "controller" || QByteArray(argv[1]) == "raw")) {
        long long both = -1;
        const QString source = QString::fromLocal8Bit(argv[2]);
        const double ms = QByteArray(argv[1]) == "raw" ? rawRun(source, &both) : controllerRun(source, &both);
        if (ms < 0)
            return 1;
        std::printf("%s %.1f %lld\n", argv[1], ms, both);
        return 0;
    }
    QTemporaryDir files;
    const QString file = QDir(files.path()).filePath(QStringLiteral("intenzity.csv"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(IntensityFileText(Sections)) < 0)
        return 1;
    // Closing flushes the buffered text to disk, which both sides then open by name.
    f.close();
    // Three rounds, the sides in turn, each on a store of its own: the
    // medians, as the machine's load moves single runs.
    std::vector<double> mine, raw;
    for (int round = 0; round < 3; ++round) {
        mine.push_back(controllerRun(file));
        raw.push_back(rawRun(file));
        if (mine.back() < 0 || raw.back() < 0) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
    }
    // The ratio is import over raw, so 2.00 means that the import took twice as long.
    std::printf("intensities of %d sections (both directions): import %8.1f ms  raw %8.1f ms  ratio %.2f (median of "
                "3)\n",
                Sections, Median(mine), Median(raw), Median(mine) / Median(raw));
    return 0;
}
