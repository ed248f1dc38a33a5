// The parcel layer's searches, each against its baseline in the same run:
// - the browse table "_Plot_Brw" built from 200 000 parcel numbers and the
//   names of 50 cadastral areas in KATUZE (the table deleted before each
//   round), against the same INSERT ... SELECT with the same join run by
//   raw SQLite into a plain table of the same columns on the same store;
// - 1 000 text searches ("Area 17 123": the area by its name's prefix, the
//   parcels of a stem), against raw selects on the same index of the browse
//   table (the area's first name, then the stem's parcels);
// - the parcels hit by an area over 2 000 parcel objects (GetObjectLots),
//   against a loop over the same parcel objects read by the same rectangle,
//   each intersected with the area by the landed IntersectAreas.
// Three rounds each, medians and their ratio printed.
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "kernel/base/AreaOps.h"
#include "kernel/base/Messages.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/parcels/IsknTables.h"
#include "kernel/layers/parcels/layer/LayerPar.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjArea.h"
#include "support/StandInWorld.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Number of rows in Plot_Lst. The browse check in main expects exactly this many rows from both
// sides.
const int Labels = BenchSize(200000, 200);
constexpr int Areas = 50;
const int Searches = BenchSize(1000, 10);
const int PlotObjects = BenchSize(2000, 20);
constexpr int Rounds = 3;
const QString SysDb = QStringLiteral("SysDb");
const QString CfgDb = QStringLiteral("KarboCfg");

// The number is padded to two digits, so area 7 is "Katastr 07". Without the padding "Katastr 1"
// would also be a prefix of "Katastr 10", and a prefix search could meet the wrong area.
// searchText must use the same format.
QString areaName(int I)
{
    return QStringLiteral("Katastr %1").arg(I, 2, 10, QLatin1Char('0'));
}

// Fills KATUZE, Plot_Lst and the layer's object table in that order and gives up at the first
// failure. The area codes, stems and grid chosen here are what searchText, largeArea and the
// checks in main count on.
bool writeTables(karbo::test::TStandInWorld<>& World)
{
    // Only the fields of mode fmData become columns; the others that GetIsknTableFields lists are
    // left out of the table.
    TidaFields stored;
    for (const TidaField& f : GetIsknTableFields(btKATUZE, false))
        if (f.Mode == fmData)
            stored << f;
    if (!World.Ida->TableCreate(World.Session, SysDb, QStringLiteral("KATUZE"), QString(), stored,
                                GetIsknIndexes(btKATUZE), TIsknParFile::TableInfo(), false, QString()))
        return false;
    IidaTablePtr k = World.Ida->TableOpen(World.Session, SysDb, QStringLiteral("KATUZE"), QString());
    if (!k)
        return false;
    for (int i = 0; i < Areas; ++i) {
        TidaRecordBuffer rec(k);
        // Codes run from 600000 to 600049, the same range as the labels' CadNumber. Each label
        // therefore joins to exactly one name, which keeps the browse table at one row per label.
        rec.Set(QStringLiteral("KOD"), 600000 + i);
        rec.Set(QStringLiteral("NAZEV"), areaName(i));
        if (!k->RecordAdd(rec.Data()))
            return false;
    }
    k->Close();
    if (!World.Ida->TableCreate(World.Session, SysDb, PlotLstTableName, QString(), PlotLstFields(), PlotLstIndices(),
                                TParFile::TableInfo(), false, QString()))
        return false;
    IidaTablePtr t = World.Ida->TableOpen(World.Session, SysDb, PlotLstTableName, QString());
    if (!t)
        return false;
    // One transaction spans all the labels, so that filling does not pay for a commit on each row.
    t->GetDatabase()->TransactionStart(false);
    for (int i = 0; i < Labels; ++i) {
        TidaRecordBuffer rec(t);
        // The remainder picks the area and the quotient the stem, so no area and stem pair
        // repeats. Label 123 gets area 600023 and stem 3; with 200 000 labels the stems of each
        // area run from 1 to 4000.
        rec.Set(QStringLiteral("CadNumber"), 600000 + i % Areas);
        rec.Set(QStringLiteral("Tribe"), i / Areas + 1);
        rec.Set(QStringLiteral("Sap"), i % 3);
        rec.Set(QStringLiteral("ISKN_ID"), QString::number(1000000 + i));
        // Coordinates are whole millimetres: labels stand 10 m apart, 400 to a row. Label 401 lies
        // at Y 700010000, X 1040010000. The largest value stays below the limit of a 32-bit signed
        // integer.
        rec.Set(QStringLiteral("Y"), 700000000 + (i % 400) * 10000);
        rec.Set(QStringLiteral("X"), 1040000000 + (i / 400) * 10000);
        if (!t->RecordAdd(rec.Data()))
            return false;
    }
    const bool ok = t->GetDatabase()->TransactionCommit();
    t->Close();
    TIdaError error;
    const IGrfFilePtr obj = TGrfFile::Open(SysDb, TLayerPar::ObjTableName, QString(), true, error);
    if (!ok || !obj)
        return false;
    for (int i = 0; i < PlotObjects; ++i) {
        // Here the unit is metres. The squares touch, 50 to a row, so 2000 objects cover Y 700000
        // to 701000 and X 1040000 to 1040800. Object 51 starts at 700020, 1040020.
        const double y = 700000 + (i % 50) * 20.0, x = 1040000 + (i / 50) * 20.0;
        auto area = NewMapObject<tObjArea>();
        area->SetIdt(TGrfIdt::Make(3, 3, 0, i + 1));
        // The ring is closed by repeating its first corner.
        area->SetElements({{{y, x}, {y + 20, x}, {y + 20, x + 20}, {y, x + 20}, {y, x}}});
        area->SetAppData(QStringLiteral("CadNumber"), QStringLiteral("600001"));
        area->SetAppData(QStringLiteral("Tribe"), QString::number(i + 1));
        if (!obj->ObjectInsert(area, false))
            return false;
    }
    obj->Close();
    return true;
}

// Returns the rows written by the INSERT, or -1 if a statement fails. The count is read straight
// after the INSERT because sqlite3_changes reports the latest one on this connection.
long long rawBrowse(sqlite3* Raw)
{
    // Dropping the table first lets every round create and fill it from nothing. The LEFT JOIN
    // would keep a label without a matching area, with a null name.
    if (!ExecRawSql(Raw, "DROP TABLE IF EXISTS Raw_Brw") ||
        !ExecRawSql(Raw, "CREATE TABLE Raw_Brw (CadName TEXT, CadNumber INTEGER, Tribe INTEGER, Sap INTEGER, Part INTEGER, "
                   "ISKN_ID TEXT, Y INTEGER, X INTEGER, CharAscent INTEGER, Rotation REAL, FontStyle INTEGER, "
                   "FontType INTEGER, Justify INTEGER)") ||
        !ExecRawSql(Raw, "INSERT INTO Raw_Brw SELECT KATUZE.NAZEV AS CadName, Plot_Lst.CadNumber, Plot_Lst.Tribe, "
                   "Plot_Lst.Sap, Plot_Lst.Part, Plot_Lst.ISKN_ID, Plot_Lst.Y, Plot_Lst.X, Plot_Lst.CharAscent, "
                   "Plot_Lst.Rotation, Plot_Lst.FontStyle, Plot_Lst.FontType, Plot_Lst.Justify FROM Plot_Lst "
                   "LEFT JOIN KATUZE ON Plot_Lst.CadNumber = KATUZE.KOD"))
        return -1;
    return sqlite3_changes(Raw);
}

// Search 123 gives "Katastr 23 124": area 123 % 50 and stem 123 % 3000 + 1. With 200 000 labels
// that stem exists in every area, so each search has a parcel to find.
QString searchText(int I)
{
    return QStringLiteral("Katastr %1 %2").arg(I % Areas, 2, 10, QLatin1Char('0')).arg(I % 3000 + 1);
}

// Adds up the objects found by all searches and stops with -1 at the first result other than lrOK.
// Each search gets its own list, so its count holds nothing from the one before.
long long oursFind(TLayerPar& Par)
{
    long long found = 0;
    for (int i = 0; i < Searches; ++i) {
        TMapObjects objects;
        if (Par.FindText(searchText(i), objects) != lrOK)
            return -1;
        found += objects.GetCount();
    }
    return found;
}

// Needs "_Plot_Brw" to exist and the collation CZ_CI to be known to the connection, or preparing
// fails. The result sums what TouchColumns returns, not rows, so it cannot be compared with the
// count from oursFind.
long long rawFind(sqlite3* Raw)
{
    sqlite3_stmt *name = nullptr, *plots = nullptr;
    if (sqlite3_prepare_v2(Raw,
                           "SELECT CadName FROM _Plot_Brw WHERE CadName >= ?1 COLLATE CZ_CI AND CadName <= ?2 "
                           "COLLATE CZ_CI ORDER BY CadName COLLATE CZ_CI, Tribe, Sap, Part LIMIT 1",
                           -1, &name, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(Raw,
                           "SELECT ISKN_ID FROM _Plot_Brw WHERE CadName = ?1 COLLATE CZ_CI AND Tribe = ?2 "
                           "ORDER BY CadName COLLATE CZ_CI, Tribe, Sap, Part LIMIT 20",
                           -1, &plots, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot prepare: %s\n", sqlite3_errmsg(Raw));
        return -1;
    }
    long long touched = 0;
    for (int i = 0; i < Searches; ++i) {
        const QString text = searchText(i);
        // The last blank is the divider because the area name contains one itself: "Katastr 17 18"
        // splits into "Katastr 17" and 18.
        const int blank = int(text.lastIndexOf(u' '));
        const QByteArray prefix = text.left(blank).toUtf8();
        // The prefix search is written as a range that an ordered index can serve. Ž is the last
        // letter of the Czech alphabet, so names that begin with the prefix sort below this upper
        // bound.
        const QByteArray upper = (text.left(blank) + QStringLiteral("ŽŽŽ")).toUtf8();
        sqlite3_bind_text(name, 1, prefix.constData(), int(prefix.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(name, 2, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(name) == SQLITE_ROW) {
            // The name is copied because the column's memory is valid only until the statement is
            // stepped again, reset or finalized.
            const QByteArray full(reinterpret_cast<const char*>(sqlite3_column_text(name, 0)),
                                  sqlite3_column_bytes(name, 0));
            sqlite3_bind_text(plots, 1, full.constData(), int(full.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(plots, 2, text.mid(blank + 1).toLongLong());
            while (sqlite3_step(plots) == SQLITE_ROW)
                touched += TouchColumns(plots);
            // A statement that has been stepped must be reset before new values can be bound to
            // it, here for the next search.
            sqlite3_reset(plots);
        }
        sqlite3_reset(name);
    }
    sqlite3_finalize(name);
    sqlite3_finalize(plots);
    return touched;
}

// The rectangle lies 5 m inside the edge of the full grid of 2000 squares. It still overlaps every
// one of them: a corner square keeps 15 by 15 m, so all 2000 count as hit.
IGrfObjectPtr largeArea()
{
    auto a = NewMapObject<tObjArea>();
    a->SetElements({{{700005, 1040005}, {700995, 1040005}, {700995, 1040795}, {700005, 1040795}, {700005, 1040005}}});
    return a;
}

long long oursLots(TLayerPar& Par, const IGrfObjectPtr& Area)
{
    tSelPlotIds lots;
    return Par.GetObjectLots(std::dynamic_pointer_cast<IMapObject>(Area), lots, pmNone, QString()) ? lots.size()
                                                                                                    : -1;
}

// The rectangle read narrows the candidates, then the exact intersection decides. Area must be an
// area object, since its outline is taken without a check.
long long loopLots(TLayerPar& Par, const IGrfObjectPtr& Area)
{
    const TLines outline = std::dynamic_pointer_cast<IObjArea>(Area)->GetElements();
    long long hit = 0;
    Par.GetParObjFile()->ReadObjectsRect(pmNone, QString(), {3}, {3}, roLevel, Area->Rect(0), QString(), TMapSpread(),
                                         [&](const IGrfObjectPtr& Obj) {
                                             const auto plot = std::dynamic_pointer_cast<IObjArea>(Obj);
                                             // The small threshold leaves out squares that merely
                                             // touch the outline, whose common area is zero or
                                             // rounding noise.
                                             if (plot && GetAreasSize(IntersectAreas(plot->GetElements(), outline,
                                                                                     iaoIntersection)) > 1e-9)
                                                 ++hit;
                                         });
    return hit;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the variable when the application object is built, so it has to be set before that.
    // A platform chosen by the caller is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietMode = true;
    karbo::test::TStandInWorld<> world{QStringLiteral("Karbolinex"), CfgDb};
    world.App.AppDbName = SysDb;
    if (!world.Start({CfgDb, SysDb}) || !world.LogIn({{7, QStringLiteral("user7")}}, 7))
        return 1;
    world.Install();
    RegisterGrfObjectClasses();
    RegisterLayerParClass();
    if (!writeTables(world)) {
        std::fprintf(stderr, "the tables were not written: %s\n", qPrintable(world.Ida->GetLastErrorText()));
        return 1;
    }
    const auto layers = std::make_shared<TLayerMgr>();
    Map->SetLayers(layers);
    TLayerSet set;
    set.Include(ltPar);
    layers->CreateLayers(set, nullptr);
    layers->InitLayers();
    const auto par = std::dynamic_pointer_cast<TLayerPar>(layers->GetLayer(ltPar));
    // Write access is needed because rawBrowse drops and creates its table in this store.
    sqlite3* raw = OpenRawStore(world.DatabaseDir(SysDb), SQLITE_OPEN_READWRITE);
    if (!par || !raw)
        return 1;

    std::vector<double> ours, base;
    long long nOurs = 0, nBase = 0;
    for (int i = 0; i < Rounds; ++i) {
        // Deleted outside the timed part, so that BrowserTable has to build the table in each
        // round. The table of the last round stays and serves rawFind below.
        world.Ida->TableDelete(world.Session, SysDb, PlotBrwTableName);
        ours.push_back(Millis([&] {
            const IidaTablePtr t = par->BrowserTable();
            nOurs = t ? t->GetRecordCount() : -1;
            if (t)
                t->Close();
            return nOurs;
        }));
        base.push_back(Millis([&] { return nBase = rawBrowse(raw); }));
    }
    std::printf("BrowserTable over %d labels (%lld rows, raw %lld): %.1f ms against raw SQLite %.1f ms, ratio %.2f\n",
                Labels, nOurs, nBase, Median(ours), Median(base), Median(ours) / Median(base));
    // Kept now because the later measurements reuse both counters.
    const bool browseOk = nOurs == Labels && nBase == Labels;

    ours.clear();
    base.clear();
    for (int i = 0; i < Rounds; ++i) {
        ours.push_back(Millis([&] { return nOurs = oursFind(*par); }));
        base.push_back(Millis([&] { return nBase = rawFind(raw); }));
    }
    std::printf("FindText %d times: %.1f ms against raw selects %.1f ms, ratio %.2f\n", Searches, Median(ours),
                Median(base), Median(ours) / Median(base));

    ours.clear();
    base.clear();
    const IGrfObjectPtr area = largeArea();
    for (int i = 0; i < Rounds; ++i) {
        ours.push_back(Millis([&] { return nOurs = oursLots(*par, area); }));
        base.push_back(Millis([&] { return nBase = loopLots(*par, area); }));
    }
    std::printf("GetObjectLots over %d parcels (%lld hit, loop %lld): %.1f ms against IntersectAreas loop %.1f ms, "
                "ratio %.2f\n",
                PlotObjects, nOurs, nBase, Median(ours), Median(base), Median(ours) / Median(base));
    sqlite3_close(raw);
    layers->FreeLayers();
    // The exit code covers the browse row counts and the agreement of the two lot counts. The text
    // searches are only timed and printed.
    return browseOk && nOurs == nBase ? 0 : 2;
}
