// The parcel commands over one store: a selection of 10 000 parcels saved
// (copied into a table of the store beside the old saved one, which it then
// replaces) and applied back as a new selection, against the same copy, swap
// and insert-select run by raw SQLite on the same store file; and the link of
// 50 000 parcel area objects with their cadastral records (every link reset,
// each object read and its record found by key and written, one
// transaction), against raw SQLite reading the same objects and updating the
// same rows by key in one transaction. Each prints the ratio of the medians
// of three rounds, measured in the same run.
#include "BenchRawStore.h"
#include "BenchRegistry.h"
#include "BenchTiming.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/parcels/IsknParFile.h"
#include "kernel/layers/parcels/IsknTables.h"
#include "kernel/layers/parcels/LayerParCfg.h"
#include "kernel/layers/parcels/SelectPlotFile.h"
#include "kernel/layers/parcels/layer/LayerPlotActions.h"
#include "kernel/layers/parcels/layer/SeleLoadPlot.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "support/AscDouble.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int Selected = 10000;
constexpr int Areas = 50000;
constexpr int Rounds = 3;
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("Parcels");
const QString PlotObj = QStringLiteral("Plot_Obj");

class TBenchParLayer : public ILayerPar
{
public:
    bool SelectSpecial(const QString&, QVariant&) override { return false; }
    QString SpecialDescription(const QString&, const QVariant&) override { return QString(); }
    TLayerType GetLayerType() override { return ltPar; }
    ILayerConfigPtr Cfg() override { return Config; }
    IGrfFilePtr GetParObjFile() override { return ObjFile; }
    std::shared_ptr<ISelectPlotFile> SelectPlotFile() override { return Sele; }
    bool ExistIsknPar() override { return true; }
    std::shared_ptr<TLayerParCfg> Config = TLayerParCfg::Create();
    IGrfFilePtr ObjFile;
    std::shared_ptr<tSelectPlotFile> Sele = tSelectPlotFile::Create();
};

class TBenchLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltPar ? Par : nullptr; }
    std::shared_ptr<TBenchParLayer> Par = std::make_shared<TBenchParLayer>();
};

class TBenchAsc : public karbo::test::TAscDouble
{
public:
    QString GetDbProxy(TLayerType) override { return Db; }
};

// Parcel i: identifier "9<i>", stem i + 1 of area 600001, object number i + 1.
bool Fill(TidaManager& Ida, const IGrfFilePtr& Obj)
{
    TidaFields stored;
    for (const TidaField& f : GetIsknTableFields(btPAR, false))
        if (f.Mode == fmData)
            stored << f;
    if (!Ida.TableCreate(Session, Db, QStringLiteral("PAR"), QString(), stored, GetIsknIndexes(btPAR),
                         TIsknParFile::TableInfo(), false, QString()))
        return false;
    IidaTablePtr t = Ida.TableOpen(Session, Db, QStringLiteral("PAR"), QString());
    if (!t)
        return false;
    t->GetDatabase()->TransactionStart(false);
    for (int i = 0; i < Areas; ++i) {
        TidaRecordBuffer rec(t);
        rec.Set(QStringLiteral("ID"), QString::number(9000000 + i));
        rec.Set(QStringLiteral("PAR_TYPE"), QStringLiteral("PKN"));
        rec.Set(QStringLiteral("KATUZE_KOD"), 600001);
        rec.Set(QStringLiteral("KMENOVE_CISLO_PAR"), i + 1);
        rec.Set(QStringLiteral("DRUH_CISLOVANI_PAR"), int(dcPozemkova));
        rec.Set(QStringLiteral("ID_ENT"), i + 1);
        if (!t->RecordAdd(rec.Data()))
            return false;
    }
    for (int i = 0; i < Areas; ++i) {
        const TMapCoordF c(1000000 + (i / 200) * 50.0, 700000 + (i % 200) * 50.0);
        auto area = NewMapObject<tObjArea>();
        area->SetIdt(tSelectPlotFile::PlotIdt(i + 1));
        area->SetElements({{c, TMapCoordF(c.Y, c.X + 20), TMapCoordF(c.Y + 20, c.X + 20), TMapCoordF(c.Y + 20, c.X), c}});
        area->SetAppData(QStringLiteral("CadNumber"), QStringLiteral("600001"));
        area->SetAppData(QStringLiteral("Tribe"), QString::number(i + 1));
        area->SetAppData(QStringLiteral("Sap"), QStringLiteral("0"));
        area->SetAppData(QStringLiteral("Part"), QStringLiteral("0"));
        if (!Obj->ObjectInsert(area, false))
            return false;
    }
    const bool ok = t->GetDatabase()->TransactionCommit();
    t->Close();
    return ok;
}

// Saved as "_SPLOT_B" (replacing the one of the last round), then applied.
qint64 OursSave(tSelectPlotFile& Sele)
{
    QString error;
    if (!TfrmSeleLoadPlot::StoreSelection(Sele, Session, Db, QStringLiteral("_SPLOT_B"), error)) {
        std::fprintf(stderr, "save: %s\n", qPrintable(error));
        return -1;
    }
    if (!Sele.Assign(QStringLiteral("_SPLOT_B")))
        return -1;
    return Sele.Count();
}

const char* SelColumns = "(Id INTEGER PRIMARY KEY AUTOINCREMENT, Number INTEGER, IsknID TEXT, CadNumber INTEGER, "
                         "Tribe INTEGER, Sap INTEGER, Part INTEGER, KindNum INTEGER, RectY1 INTEGER, RectX1 INTEGER, "
                         "RectY2 INTEGER, RectX2 INTEGER)";

bool RawSelection(sqlite3* Raw)
{
    const QByteArray create = QByteArray("CREATE TEMP TABLE sel ") + SelColumns;
    return ExecRawSql(Raw, "DROP TABLE IF EXISTS temp.sel") && ExecRawSql(Raw, create.constData()) &&
           ExecRawSql(Raw, "INSERT INTO temp.sel SELECT NULL,a.ID_ENT,a.ID,a.KATUZE_KOD,a.KMENOVE_CISLO_PAR,"
                           "a.PODDELENI_CISLA_PAR,a.DIL_PARCELY,a.DRUH_CISLOVANI_PAR,0,0,0,0 FROM PAR AS a "
                           "WHERE a.ID_ENT <= 10000");
}

qint64 RawSave(sqlite3* Raw)
{
    const QByteArray create = QByteArray("CREATE TABLE raw_new ") + SelColumns;
    if (!ExecRawSql(Raw, create.constData()) || !ExecRawSql(Raw, "INSERT INTO raw_new SELECT * FROM temp.sel") ||
        !ExecRawSql(Raw, "BEGIN") || !ExecRawSql(Raw, "DROP TABLE IF EXISTS raw_saved") ||
        !ExecRawSql(Raw, "ALTER TABLE raw_new RENAME TO raw_saved") || !ExecRawSql(Raw, "COMMIT") ||
        !ExecRawSql(Raw, "BEGIN") || !ExecRawSql(Raw, "DELETE FROM temp.sel") ||
        !ExecRawSql(Raw, "INSERT INTO temp.sel SELECT * FROM raw_saved") || !ExecRawSql(Raw, "COMMIT"))
        return -1;
    sqlite3_stmt* s = nullptr;
    qint64 n = -1;
    if (sqlite3_prepare_v2(Raw, "SELECT count(*) FROM temp.sel", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

qint64 OursLink(TLayerPlotActions& Actions)
{
    if (!Actions.ConnectInfoGr())
        return -1;
    return Actions.FRep;
}

qint64 RawLink(sqlite3* Raw)
{
    sqlite3_stmt *read = nullptr, *update = nullptr;
    if (!ExecRawSql(Raw, "BEGIN") || !ExecRawSql(Raw, "UPDATE PAR SET ID_ENT=0") ||
        sqlite3_prepare_v2(Raw, "SELECT * FROM Plot_Obj WHERE Kind = 3 AND Level = 3 ORDER BY Kind, Level, Specif, Number",
                           -1, &read, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(Raw, "UPDATE PAR SET ID_ENT=? WHERE KATUZE_KOD=? AND KMENOVE_CISLO_PAR=? AND "
                                "IFNULL(PODDELENI_CISLA_PAR,0)=0 AND IFNULL(DIL_PARCELY,0)=0 AND DRUH_CISLOVANI_PAR=2 AND "
                                "IFNULL(ID_ENT,0)=0",
                           -1, &update, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw link: %s\n", sqlite3_errmsg(Raw));
        return -1;
    }
    int number = -1;
    for (int c = 0; c < sqlite3_column_count(read); ++c)
        if (QByteArray(sqlite3_column_name(read, c)).compare("Number", Qt::CaseInsensitive) == 0)
            number = c;
    qint64 n = 0, touched = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
        touched += TouchColumns(read);
        const sqlite3_int64 id = sqlite3_column_int64(read, number);
        sqlite3_bind_int64(update, 1, id);
        sqlite3_bind_int64(update, 2, 600001);
        sqlite3_bind_int64(update, 3, id);
        if (sqlite3_step(update) != SQLITE_DONE)
            break;
        n += sqlite3_changes(Raw);
        sqlite3_reset(update);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(update);
    benchmark::DoNotOptimize(touched);
    return ExecRawSql(Raw, "COMMIT") ? n : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::shared_ptr<TidaManager> ida = InstallBenchDatabase(Session, Db, dir.path());
    if (!ida)
        return 1;
    RegisterGrfObjectClasses();
    const auto layers = std::make_shared<TBenchLayers>();
    Map->SetLayers(layers);
    Map->SetAsc(std::make_shared<TBenchAsc>());
    layers->Par->Config->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Layers\\PAR"));
    layers->Par->Config->GetSele()->SetMaxSelePlots(Areas);
    TIdaError e;
    layers->Par->ObjFile = TGrfFile::FreeOpen(ltPar, Session, Db, PlotObj, QString(), 0, QString(), {ooCanCreate}, e);
    if (!layers->Par->ObjFile || !Fill(*ida, layers->Par->ObjFile)) {
        std::fprintf(stderr, "cannot fill the cadastre: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }
    // Every question answered yes, every message taken in silence.
    SetMessagePresenter([](TAniDialogType, TMsgAlign, const QString&, const QString&, int, bool, bool, bool& Checked) {
        Checked = true;
        return true;
    });
    tSelectPlotFile& sele = *layers->Par->Sele;
    for (int i = 0; i < Selected; ++i)
        if (!sele.Insert(QString::number(9000000 + i))) {
            std::fprintf(stderr, "cannot select parcel %d\n", i);
            return 1;
        }
    sqlite3* raw = OpenRawStore(dir.path(), SQLITE_OPEN_READWRITE);
    if (!raw || !RawSelection(raw))
        return 1;
    std::vector<double> ours, base;
    qint64 nOurs = 0, nBase = 0;
    for (int i = 0; i < Rounds; ++i) {
        ours.push_back(Millis([&] { return nOurs = OursSave(sele); }));
        base.push_back(Millis([&] { return nBase = RawSave(raw); }));
    }
    TLayerPlotActions actions;
    std::vector<double> oursLink, baseLink;
    qint64 nOursLink = 0, nBaseLink = 0;
    for (int i = 0; i < Rounds; ++i) {
        oursLink.push_back(Millis([&] { return nOursLink = OursLink(actions); }));
        baseLink.push_back(Millis([&] { return nBaseLink = RawLink(raw); }));
    }
    sqlite3_close(raw);
    std::printf("Saved parcel selection: %d parcels saved and applied, %lld selected after (raw %lld)\n", Selected,
                static_cast<long long>(nOurs), static_cast<long long>(nBase));
    std::printf("  StoreSelection + Assign %.1f ms, raw SQLite copy, swap and INSERT ... SELECT %.1f ms, ratio %.2f\n",
                Median(ours), Median(base), Median(ours) / Median(base));
    std::printf("Parcel linking: %d area objects, %lld links written (raw %lld)\n", Areas,
                static_cast<long long>(nOursLink), static_cast<long long>(nBaseLink));
    std::printf("  ConnectInfoGr %.1f ms, raw SQLite read and UPDATE by key %.1f ms, ratio %.2f\n", Median(oursLink),
                Median(baseLink), Median(oursLink) / Median(baseLink));
    sele.Clear();
    layers->Par->ObjFile->Close();
    layers->Par->ObjFile.reset();
    Map.reset();
    return nOurs == Selected && nBase == Selected && nOursLink == Areas && nBaseLink == Areas ? 0 : 2;
}
