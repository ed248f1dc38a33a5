// The batch import of video files: 2 000 generated (empty) video files,
// each of its own street section, kept by reference without calibration,
// imported into an empty manager (names read, sections looked up in a
// network stand-in, track objects made, records written in one
// transaction), beside the plain adding of the same 2 000 records with
// RecordsAdd in one transaction, in the same run. Prints the median times of
// three rounds (fresh managers each) and their ratio. VIDBENCH_FILES runs
// fewer files. "import FOLDER" and "add FOLDER" run one side once on the
// files of FOLDER (named as here) and print "<side> <ms> <records>"
// (VideoImportDialogBench's sides beside the user's).
#include "BenchTiming.h"
#include "kernel/base/MapInterface.h"
#include "kernel/display/MapInterface.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/layers/video/ImportVidCore.h"
#include "kernel/layers/video/ObjVideo.h"
#include "kernel/layers/video/VideoRoutines.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/server/StandInServer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The count ties several parts together: the sections TBenchStn admits, the files main writes, the
// size of addRound's buffer and the record total both sides must reach. With "import FOLDER" it
// therefore has to equal the number of matching files in FOLDER.
const int Files = qEnvironmentVariableIsSet("VIDBENCH_FILES") ? qEnvironmentVariableIntValue("VIDBENCH_FILES") : BenchSize(2000, 20);
const QString Db = QStringLiteral("Video");

// Index 0 gives the crossings 1 and 100001, index 1999 gives 2000 and 102000. The fixed distance
// of 100000 is what StreetLapExists tests, so both functions and that test change together.
int32_t first(int I) { return I + 1; }
int32_t second(int I) { return I + 100001; }

// The street network of the generated sections: section I runs from
// crossing I + 1 to I + 100001 along a line of 50 m.
class TBenchStn : public ILayerStn
{
public:
    TLayerType GetLayerType() override { return ltStn; }
    bool StreetLapExists(const TStreetLap& Lap) override
    {
        // With 2000 files the pair 1 and 100001 passes, while the reversed pair 100001 and 1 fails
        // because its first crossing lies above Files.
        return Lap.Crossing1 >= 1 && Lap.Crossing1 <= Files && Lap.Crossing2 == Lap.Crossing1 + 100000;
    }
    // The numbers run from 1 to 50, so many sections share a street: crossing 49 gives 50 and
    // crossing 50 gives 1 again.
    int32_t StreetNumber(const TStreetLap& Lap) override { return Lap.Crossing1 % 50 + 1; }
    QString StreetName(int32_t Number, const QString&) override { return QStringLiteral("Ulice %1").arg(Number); }
    bool StreetLapName(const TStreetLap& Lap, bool, QString& Name) override
    {
        Name = Lap.ToString();
        return true;
    }
    // Each call builds a new line, so the caller never shares an object with an earlier lookup.
    // Crossing 1 runs from Y 1010 to Y 1060 at X 2000; the length of 50 is the one addRound writes
    // as LapLength.
    bool StreetLapObj(const TStreetLap& Lap, IGrfObjectPtr& Obj) override
    {
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(TGrfIdt::Make(2, 3, 0, Lap.Crossing1));
        const double y = 1000 + Lap.Crossing1 * 10;
        line->SetElements({{TMapCoordF(y, 2000), TMapCoordF(y + 50, 2000)}});
        Obj = line;
        return true;
    }
};

class TBenchLayers : public ILayerMgr
{
public:
    // Only the street network is offered; a request for another layer type gets a null pointer.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltStn ? Stn : nullptr; }
    std::shared_ptr<ILayerStn> GetStn() override { return Stn; }
    std::shared_ptr<TBenchStn> Stn = std::make_shared<TBenchStn>();
};

QString fileName(int I)
{
    // The crossings are padded with zeros to eight digits each, so index 0 gives
    // ab0000000100100001201905171.mpg. The import reads the section back from this name, and
    // addRound parses the same names, so the digit positions must stay fixed.
    return QStringLiteral("ab%1%2").arg(first(I), 8, 10, QLatin1Char('0')).arg(second(I), 8, 10, QLatin1Char('0')) +
           QStringLiteral("201905171.mpg");
}

// Goes through Map, so it works only after main has set the manager there and opened the default
// session.
IidaSessionPtr session()
{
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    return ida->GetSession(ida->GetDefaultSession());
}

// A manager is a pair of tables, the video table under Name and the track objects under Name_OBJ,
// both created here. Without either one a timing would mean nothing, so a failure ends the
// program.
void makeManager(const QString& Name)
{
    TIdaError e;
    const IVidFilePtr vid = TVidFile::Open(session(), Db, Name, QString(), e, true);
    const IVidObjFilePtr track = TVidObjFile::Open(Db, Name + QStringLiteral("_OBJ"), true, e);
    if (!vid || !track) {
        std::fprintf(stderr, "the manager %s was not made: %s\n", qPrintable(Name), qPrintable(IdaErrorToStr(e)));
        std::exit(1);
    }
}

// Opens the table afresh, so the count comes from the store and not from what the importer or
// RecordsAdd reported. A table that does not open gives -1, which the callers' comparison with
// Files turns into an error.
int recordCount(const QString& Name)
{
    TIdaError e;
    const IVidFilePtr vid = TVidFile::Open(session(), Db, Name, QString(), e, false);
    return vid ? vid->RecordCount() : -1;
}

double importRound(const QString& Folder, int Round)
{
    // The round number in the name gives every round an empty manager of its own, and the manager
    // is made before the clock starts.
    const QString name = QStringLiteral("Import%1").arg(Round);
    makeManager(name);
    TImportVidSettings s;
    s.Path = Folder;
    s.Ext = QStringLiteral("MPG");
    s.Sub = false;
    s.Cal = false;
    s.Clear = false;
    s.Storage = svRefer;
    const double ms = Millis([&] {
        // The importer is constructed inside the timed part, so its setup counts as import time.
        TVidImporter run(Db, name, s, ltStn);
        const bool ran = run.Run(imImport);
        // This message only helps to find the cause; the record count after the timing decides
        // whether the round stands. The first error code is read only when some file was not
        // placed, as the list may otherwise be empty.
        if (!ran || run.Unplaced() > 0)
            std::fprintf(stderr, "run %d, %d of %d files not placed (first code %d)\n", int(ran), run.Unplaced(),
                         run.Processed(), run.Unplaced() > 0 ? run.ErrorCodes()[0] : 0);
        return ran ? run.RecordCount() : -1;
    });
    if (recordCount(name) != Files) {
        std::fprintf(stderr, "the import wrote %d of %d records\n", recordCount(name), Files);
        std::exit(1);
    }
    return ms;
}

// The same records as the import writes them, added by the table itself.
double addRound(const QString& Folder, int Round)
{
    const QString name = QStringLiteral("Base%1").arg(Round);
    makeManager(name);
    TIdaError e;
    const IVidFilePtr vid = TVidFile::Open(session(), Db, name, QString(), e, false);
    // Both views of the open table are needed: TVidFile turns a record structure into the table's
    // layout, and IidaTable takes the finished block.
    auto* file = dynamic_cast<TVidFile*>(vid.get());
    const auto table = std::dynamic_pointer_cast<IidaTable>(vid->GetDataSource());
    if (!file || !table) {
        std::fprintf(stderr, "the table of %s did not open\n", qPrintable(name));
        std::exit(1);
    }
    const double ms = Millis([&] {
        const int size = table->GetRecordSize();
        // One block holds all records back to back, record i starting at i times size. The factors
        // are widened to size_t first, so the product is not computed in int.
        std::vector<char> buffer(size_t(size) * size_t(Files));
        for (int i = 0; i < Files; ++i) {
            tVidFileRec r;
            // The name supplies the section, and the lines below set the identity, the storage
            // kind, the path and the length. Identities count from 1, one for each record.
            VidFileRecFromFileName(fileName(i), ltStn, r);
            r.Idt = TGrfIdt::Make(2, 1, 0, i + 1);
            r.SavedVideo = svRefer;
            r.ReferVideo = Folder + QDir::separator() + fileName(i);
            r.LapLength = 50;
            char* p = buffer.data() + size_t(i) * size_t(size);
            // The record is set to null before it is filled, so a field that RecToRecord does not
            // write starts from a defined state.
            table->RecordNull(p);
            file->RecToRecord(r, p);
        }
        const IidaDatabasePtr db = table->GetDatabase();
        // One transaction spans the whole batch, so the cost of a commit is paid once, and it
        // falls inside the timed part.
        db->TransactionStart(false);
        const bool added = table->RecordsAdd(buffer.data(), Files);
        db->TransactionCommit();
        // The second pass comes after the commit, when the block is no longer needed for adding.
        // The vector itself frees only bytes and does nothing for single records.
        for (int i = 0; i < Files; ++i)
            table->RecordNull(buffer.data() + size_t(i) * size_t(size));
        return added;
    });
    if (recordCount(name) != Files) {
        std::fprintf(stderr, "RecordsAdd wrote %d of %d records\n", recordCount(name), Files);
        std::exit(1);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin when QApplication is constructed, so the variable has to be
    // set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterGrfObjectClasses();
    RegisterDefinitionClasses();
    RegisterObjVideoClasses();
    QTemporaryDir store, videos;
    TidaNexusSession::RegisterDriver();
    auto ida = std::make_shared<TidaManager>();
    TidaSessionConfig cfg;
    cfg.Name = QStringLiteral("Videos");
    cfg.DBType = stNexus4;
    cfg.ConnType = ctLocalServer;
    // The order matters: the session is added, made the default that session() later asks for, and
    // opened before the database is created in it.
    ida->SessionAdd(cfg);
    ida->SetDefaultSession(cfg.Name);
    ida->SessionOpen(cfg.Name)->DatabaseCreate(Db, {store.path()});
    Map = TMapInterface::Create();
    Map->SetIda(ida);
    TStandInApplication application;
    application.AppName = QStringLiteral("Bench");
    application.AppDbName = Db;
    Map->SetAsc(std::make_shared<TStandInAsc>(ida, std::make_shared<TStandInServer>(application)));
    Map->SetLayers(std::make_shared<TBenchLayers>());
    // A single side runs as round 1, so its manager is Import1 or Base1, the name whose records
    // are counted for the printed line. The folder's files must already exist for the import.
    if (argc == 3 && (QByteArray(argv[1]) == "import" || QByteArray(argv[1]) == "add")) {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        const bool import = QByteArray(argv[1]) == "import";
        const double ms = import ? importRound(folder, 1) : addRound(folder, 1);
        std::printf("%s %.1f %d\n", argv[1], ms, recordCount(import ? QStringLiteral("Import1") : QStringLiteral("Base1")));
        Map.reset();
        return 0;
    }
    // Opening for writing is enough to create an empty file, and the QFile closes it at the end of
    // each pass.
    for (int i = 0; i < Files; ++i) {
        QFile f(QDir(videos.path()).filePath(fileName(i)));
        if (!f.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "the video files were not made\n");
            return 1;
        }
    }
    std::vector<double> imports, adds;
    // Import and adding alternate within a round, so a slow spell of the machine tends to touch
    // both sides and not just one.
    for (int round = 1; round <= 3; ++round) {
        imports.push_back(importRound(videos.path(), round));
        adds.push_back(addRound(videos.path(), round));
    }
    const double imp = Median(imports), add = Median(adds);
    std::printf("video import of %d files: %.1f ms; RecordsAdd of the same records: %.1f ms; ratio %.2f\n", Files, imp,
                add, add > 0 ? imp / add : 0.0);
    // Map is global and would outlive the locals of main, so it lets go of its services while the
    // application object still exists.
    Map.reset();
    return 0;
}
