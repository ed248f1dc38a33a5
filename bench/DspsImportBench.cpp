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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (QStandardPaths::findExecutable(QStringLiteral("ogr2ogr")).isEmpty()) {
        std::printf("ogr2ogr (gdal-bin) is not installed: no drawing to import, no ratio\n");
        return 0;
    }
    // The application server's session "applic" holds the database, as the
    // DSPS layer finds it in the program.
    TidaNexusSession::RegisterDriver();
    TStandInApplication application;
    application.AppName = QStringLiteral("BenchDsps");
    application.AppOwner = 7;
    application.CfgDbName = Db;
    application.AppDbName = Db;
    application.Session.DBType = stNexus4;
    application.Session.ConnType = ctLocalServer;
    const auto ida = std::make_shared<TidaManager>();
    const auto asc = std::make_shared<TStandInAsc>(ida, std::make_shared<TStandInServer>(application));
    QString error;
    if (!asc->Connect(apMap, Session, QString(), QStringLiteral("<dll>"), 0, application.AppName, application.AppName,
                      QStringLiteral("127.0.0.1"), error)) {
        std::fprintf(stderr, "the stand-in server refused the client: %s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir store;
    if (!ida->GetSession(Session) || !ida->GetSession(Session)->DatabaseCreate(Db, {store.path()})) {
        std::fprintf(stderr, "the database could not be made\n");
        return 1;
    }
    ida->SetDefaultSession(Session);
    Map = TMapInterface::Create();
    Map->SetIda(ida);
    Map->SetAsc(asc);
    RegisterGrfObjectClasses();
    const grfbench::TImportBenchStand stand(Db);
    const auto layers = std::make_shared<TDspsBenchLayers>();
    Map->SetLayers(layers);

    const int count = grfbench::DgnBenchElementCount();
    QTemporaryDir work;
    const QString drawing = work.filePath(QStringLiteral("vykres.dgn"));
    std::mt19937 random(283);
    if (!grfbench::MakeDgnDrawing(work.path(), drawing, count, random)) {
        std::fprintf(stderr, "the drawing could not be made\n");
        return 1;
    }

    std::vector<double> dsps, refs;
    int dspsWritten = 0, refWritten = 0, outside = 0;
    int64_t tiles = 0, pieces = 0;
    for (int round = 0; round < Rounds; ++round) {
        dropDspsTables(*ida);
        layers->Dsp = std::make_shared<TLayerDsp>();
        layers->Dsp->Activate();
        bool dspsRecord = false;
        dsps.push_back(Millis([&] {
            TImportDSPSController controller;
            controller.LoadConfiguration(std::make_shared<TMapCfgStorage>(), QStringLiteral("DspsImportBench"));
            controller.SetSourceFileName(QFileInfo(drawing).path());
            controller.SetImportFiles({QFileInfo(drawing).fileName()});
            controller.SetMimoUzemi(false);
            controller.SetImportExternalDb(false);
            controller.SetEc(QStringLiteral("B%1").arg(round));
            // The wizard reads the first drawing's levels as it leaves its
            // first page, as the reference wizard pre-reads its drawing.
            controller.ReadLevels();
            // GDAL puts every element on level 0: the user links it, as the
            // reference import takes unlinked levels onto its level 0.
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
            dspsWritten = controller.Rec().Count;
            outside = controller.OutOfExtremeCount() + controller.OutOfWorkCount();
            TDspsDatRec rec;
            dspsRecord = layers->Dsp->ActionDatRead(controller.GetActionId(), rec) && rec.Count == dspsWritten;
            return dspsWritten;
        }));
        layers->Dsp->Deactivate();
        layers->Dsp.reset();
        {
            TIdaError error;
            const IPileFilePtr pile =
                TPileFile::Open(ida->GetSession(Session), Db, dspstables::PileTable, QString(), false, error);
            const auto table = pile ? std::dynamic_pointer_cast<IidaTable>(pile->GetDataSource()) : nullptr;
            tiles = table ? table->GetRecordCount() : 0;
            pieces = pile ? pile->GetGlobalInfo().Count : 0;
        }
        bool refCompleted = false;
        refs.push_back(Millis([&] {
            TImportDgnToRefController controller;
            controller.LoadConfiguration(std::make_shared<TMapCfgStorage>(), QStringLiteral("DspsImportBench"));
            controller.SetSourceFileName(drawing);
            controller.SetTestWorkingRect(false);
            controller.SetImportExternalDb(false);
            controller.SetDestTableName(QStringLiteral("Ref%1").arg(round));
            refCompleted = controller.Preread();
            controller.Import();
            refWritten = controller.DestCount();
            refCompleted = refCompleted && controller.LastResult() == lrOK;
            return refWritten;
        }));
        // Lines of no length give no object on either side.
        if (!dspsRecord || !refCompleted || dspsWritten < count * 2 / 3 || refWritten < count * 2 / 3) {
            std::fprintf(stderr, "the imports wrote %d pile elements (%d outside) and %d objects of %d elements\n",
                         dspsWritten, outside, refWritten, count);
            return 1;
        }
    }
    const double dsp = Median(dsps), ref = Median(refs);
    std::printf("a drawing of %d elements imported as one DSPS action (%d pile elements): %.1f ms; into a reference "
                "file (%d objects, with its pre-read): %.1f ms; ratio %.2f (target 1.2)\n",
                count, dspsWritten, dsp, refWritten, ref, dsp / ref);
    std::printf("stored: %lld pile tiles holding %lld pieces over both generalised levels, against %d rows of the "
                "reference file\n",
                static_cast<long long>(tiles), static_cast<long long>(pieces), refWritten);
    return 0;
}
