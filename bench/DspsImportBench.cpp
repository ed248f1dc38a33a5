// Importing a design file as one new DSPS action against importing the same
// drawing into a reference file, in the same run: a drawing of 100 000
// elements (line strings of 2 to 300 vertices, shapes and lines of no
// length) that GDAL's ogr2ogr makes from a shapefile written through
// shapelib. The DSPS side runs the DSPS layer over its pile "DSPS" and
// action table in the application server's database and imports every
// element onto the action's levels; the reference side pre-reads and
// imports into a new reference file, as its wizard does. Every round starts
// from an empty pile and a new reference file. GRFBENCH_OBJECTS sets
// another element count. Three rounds; prints the medians and their ratio
// (target within 1.2×), and the rows each side stored: the pile keeps an
// element in every tile it crosses at each generalised level, the
// reference file one row per object. Without ogr2ogr it says so and prints
// no ratio.
#include "BenchTiming.h"
#include "DgnBenchDrawing.h"
#include "ImportBenchLayer.h"
#include "kernel/base/MapInterface.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/layers/dsps/DspsDatFile.h"
#include "kernel/layers/dsps/ImportDspsController.h"
#include "kernel/layers/dsps/LayerDsp.h"
#include "kernel/layers/reference/ImportDgnToRefController.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/server/StandInServer.h"

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <random>
#include <vector>

namespace {

constexpr int Rounds = 3;
const QString Db = QStringLiteral("BenchDsps");
const QString Session = QStringLiteral("applic");

class TDspsBenchLayers : public ILayerMgr
{
public:
    std::shared_ptr<TLayerDsp> Dsp;
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltDsp ? Dsp : nullptr; }
    std::shared_ptr<ILayerDsps> GetDsp() override { return Dsp; }
};

void dropDspsTables(IidaManager& Ida)
{
    for (const QString& table : {dspstables::PileTable, dspstables::DatTable})
        if (Ida.TableExists(Session, Db, table))
            Ida.TableDelete(Session, Db, table);
}

// The application server's session "applic" holding the database, as the
// DSPS layer finds it in the program, and the layer over it: one for the
// benchmark's whole run.
struct TDspsStand
{
    TStandInApplication Application;
    std::shared_ptr<TidaManager> Ida = std::make_shared<TidaManager>();
    std::shared_ptr<TStandInAsc> Asc;
    QTemporaryDir Store;
    std::shared_ptr<TDspsBenchLayers> Layers = std::make_shared<TDspsBenchLayers>();
    std::optional<grfbench::TImportBenchStand> Stand;

    bool Open()
    {
        TidaNexusSession::RegisterDriver();
        Application.AppName = QStringLiteral("BenchDsps");
        Application.AppOwner = 7;
        Application.CfgDbName = Db;
        Application.AppDbName = Db;
        Application.Session.DBType = stNexus4;
        Application.Session.ConnType = ctLocalServer;
        Asc = std::make_shared<TStandInAsc>(Ida, std::make_shared<TStandInServer>(Application));
        QString error;
        if (!Asc->Connect(apMap, Session, QString(), QStringLiteral("<dll>"), 0, Application.AppName,
                          Application.AppName, QStringLiteral("127.0.0.1"), error)) {
            std::fprintf(stderr, "the stand-in server refused the client: %s\n", qPrintable(error));
            return false;
        }
        if (!Ida->GetSession(Session) || !Ida->GetSession(Session)->DatabaseCreate(Db, {Store.path()})) {
            std::fprintf(stderr, "the database could not be made\n");
            return false;
        }
        Ida->SetDefaultSession(Session);
        Map = TMapInterface::Create();
        Map->SetIda(Ida);
        Map->SetAsc(Asc);
        RegisterGrfObjectClasses();
        Stand.emplace(Db);
        Map->SetLayers(Layers);
        return true;
    }
};

// What one DSPS import of the drawing as a new action did.
struct TDspsRun
{
    double Ms = -1;
    int Written = 0;
    int Outside = 0;
    // The action's record holds the count the import reports.
    bool Recorded = false;
    int64_t Tiles = 0, Pieces = 0;
};

// The drawing imported as the new action Ec into an empty pile.
TDspsRun dspsRun(TDspsStand& S, const QString& Drawing, const QString& Ec)
{
    TDspsRun run;
    dropDspsTables(*S.Ida);
    S.Layers->Dsp = std::make_shared<TLayerDsp>();
    S.Layers->Dsp->Activate();
    run.Ms = Millis([&] {
        TImportDSPSController controller;
        controller.LoadConfiguration(std::make_shared<TMapCfgStorage>(), QStringLiteral("DspsImportBench"));
        controller.SetSourceFileName(QFileInfo(Drawing).path());
        controller.SetImportFiles({QFileInfo(Drawing).fileName()});
        controller.SetMimoUzemi(false);
        controller.SetImportExternalDb(false);
        controller.SetEc(Ec);
        // The wizard reads the first drawing's levels as it leaves its
        // first page, as the reference wizard pre-reads its drawing.
        controller.ReadLevels();
        // Level 0, which a drawing of DGNBENCH_LEVEL=0 puts every element
        // on, linked by hand, as the reference import takes unlinked levels
        // onto its level 0; the drawing's levels 1 to 63 keep the links the
        // wizard offers.
        TLevelLinks links = controller.GetLevelLinks();
        TLevelLinkRec zero;
        zero.DGNLevelNumber = 0;
        zero.GrfLevel = tGrfLevelRec{1, QStringLiteral("Vrstva1")};
        links.prepend(zero);
        controller.SetLevelLinks(links);
        TByteSet levels = controller.GetSelectedLevels();
        levels.Include(0);
        controller.SetSelectedLevels(levels);
        controller.PerformProcessing(pmProgress);
        run.Written = controller.Rec().Count;
        run.Outside = controller.OutOfExtremeCount() + controller.OutOfWorkCount();
        TDspsDatRec rec;
        run.Recorded = S.Layers->Dsp->ActionDatRead(controller.GetActionId(), rec) && rec.Count == run.Written;
        return run.Written;
    });
    S.Layers->Dsp->Deactivate();
    S.Layers->Dsp.reset();
    TIdaError error;
    const IPileFilePtr pile = TPileFile::Open(S.Ida->GetSession(Session), Db, dspstables::PileTable, QString(), false, error);
    const auto table = pile ? std::dynamic_pointer_cast<IidaTable>(pile->GetDataSource()) : nullptr;
    run.Tiles = table ? table->GetRecordCount() : 0;
    run.Pieces = pile ? pile->GetGlobalInfo().Count : 0;
    return run;
}

// The drawing imported into the new reference file Name with its pre-read:
// its milliseconds, the objects it wrote into Written, -1 when it failed.
double referenceRun(const QString& Drawing, const QString& Name, int& Written)
{
    bool completed = false;
    const double ms = Millis([&] {
        completed = grfbench::ImportDgnIntoReferenceFile(Drawing, Name, Written, QStringLiteral("DspsImportBench"));
        return Written;
    });
    return completed ? ms : -1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (QStandardPaths::findExecutable(QStringLiteral("ogr2ogr")).isEmpty()) {
        std::printf("ogr2ogr (gdal-bin) is not installed: no drawing to import, no ratio\n");
        return 0;
    }
    TDspsStand stand;
    if (!stand.Open())
        return 1;

    // "controller DRAWING" and "reference DRAWING": the drawing through one
    // side once on a fresh stand, for the dialog's benchmark: "<side> <ms>
    // <written>", the DSPS side's written as its action's record holds it.
    if (argc == 3 && (QByteArray(argv[1]) == "controller" || QByteArray(argv[1]) == "reference")) {
        const QString drawing = QString::fromLocal8Bit(argv[2]);
        double ms = -1;
        int written = 0;
        if (QByteArray(argv[1]) == "controller") {
            const TDspsRun run = dspsRun(stand, drawing, QStringLiteral("B1"));
            ms = run.Recorded ? run.Ms : -1;
            written = run.Written;
        } else {
            ms = referenceRun(drawing, QStringLiteral("Ref"), written);
        }
        if (ms < 0)
            return 1;
        std::printf("%s %.1f %d\n", argv[1], ms, written);
        return 0;
    }

    const int count = grfbench::DgnBenchElementCount();
    QTemporaryDir work;
    const QString drawing = work.filePath(QStringLiteral("vykres.dgn"));
    std::mt19937 random(283);
    if (!grfbench::MakeDgnDrawing(work.path(), drawing, count, random)) {
        std::fprintf(stderr, "the drawing could not be made\n");
        return 1;
    }

    std::vector<double> dsps, refs;
    TDspsRun last;
    int refWritten = 0;
    for (int round = 0; round < Rounds; ++round) {
        last = dspsRun(stand, drawing, QStringLiteral("B%1").arg(round));
        dsps.push_back(last.Ms);
        refs.push_back(referenceRun(drawing, QStringLiteral("Ref%1").arg(round), refWritten));
        // Lines of no length give no object on either side.
        if (!last.Recorded || refs.back() < 0 || last.Written < count * 2 / 3 || refWritten < count * 2 / 3) {
            std::fprintf(stderr, "the imports wrote %d pile elements (%d outside) and %d objects of %d elements\n",
                         last.Written, last.Outside, refWritten, count);
            return 1;
        }
    }
    const double dsp = Median(dsps), ref = Median(refs);
    std::printf("a drawing of %d elements imported as one DSPS action (%d pile elements): %.1f ms; into a reference "
                "file (%d objects, with its pre-read): %.1f ms; ratio %.2f (target 1.2)\n",
                count, last.Written, dsp, refWritten, ref, dsp / ref);
    std::printf("stored: %lld pile tiles holding %lld pieces over both generalised levels, against %d rows of the "
                "reference file\n",
                static_cast<long long>(last.Tiles), static_cast<long long>(last.Pieces), refWritten);
    return 0;
}
