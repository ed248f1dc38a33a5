// The update of the parcel labels' register identifiers
// (UpdatePlotIsknIds: every label of "Plot_Lst" looked up as a land parcel
// in the cadastre's PAR and written with the identifier found, in one
// transaction) over 200 000 labels, against SQLite's C API updating the
// same rows with the same values in one transaction on a copy of the same
// store, in the same run (median of three rounds each, ratio printed).
//
// Before each round every label's identifier is emptied on both sides, so
// that each round writes every label.
#include "BenchRawStore.h"
#include "BenchRegistry.h"
#include "BenchTiming.h"
#include "kernel/base/Messages.h"
#include "kernel/layers/parcels/IsknParFile.h"
#include "kernel/layers/parcels/ParFile.h"
#include "kernel/layers/parcels/layer/ParIsknLink.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

const int Labels = BenchSize(200000, 200);
constexpr int Areas = 40;
constexpr int Rounds = 3;
constexpr uint32_t FirstArea = 600000;
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("Iskn");

bool Sql(TidaManager& Ida, const QString& Statement)
{
    if (Ida.ExecQuery(Session, Db, QString(), Statement, 0))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(Statement), qPrintable(Ida.GetLastErrorText()));
    return false;
}

// The labels 1 .. Labels/Areas in each area, and a land parcel for each in
// PAR whose identifier is "P" and the label's position.
bool Fill(TidaManager& Ida)
{
    TidaFields stored;
    for (const TidaField& f : GetIsknTableFields(btPAR, false))
        if (f.Mode == fmData)
            stored << f;
    TidaTableInfo parInfo = TIsknParFile::TableInfo();
    parInfo.Version = TVersion::Make(5, 5);
    const QString series =
        QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM c WHERE x < %1) ").arg(Labels - 1);
    return Ida.TableCreate(Session, Db, BlockTypeToStr(btPAR), QString(), stored, GetIsknIndexes(btPAR), parInfo,
                           false, QString()) &&
           Ida.TableCreate(Session, Db, PlotLstTableName, QString(), PlotLstFields(), PlotLstIndices(),
                           TParFile::TableInfo(), false, QString()) &&
           Sql(Ida, QStringLiteral("INSERT INTO PAR (ID, PAR_TYPE, KATUZE_KOD, KMENOVE_CISLO_PAR, "
                                   "PODDELENI_CISLA_PAR, DIL_PARCELY, DRUH_CISLOVANI_PAR) ") +
                        series +
                        QStringLiteral("SELECT 'P' || x, 'PKN', %1 + x % %2, 1 + x / %2, 0, 0, 2 FROM c")
                            .arg(FirstArea)
                            .arg(Areas)) &&
           Sql(Ida, QStringLiteral("INSERT INTO Plot_Lst (CadNumber, Tribe, Sap, Part, ISKN_ID, Y, X, CharAscent, "
                                   "Rotation, FontStyle, FontType, Justify) ") +
                        series +
                        QStringLiteral("SELECT %1 + x % %2, 1 + x / %2, 0, 0, '', x, x, 0, 0, 0, 0, 0 FROM c")
                            .arg(FirstArea)
                            .arg(Areas));
}

// Labels holding the identifier of their parcel.
qint64 LinkedCount(sqlite3* Raw)
{
    sqlite3_stmt* s = nullptr;
    qint64 n = -1;
    if (sqlite3_prepare_v2(Raw,
                           "SELECT count(*) FROM Plot_Lst l JOIN PAR p ON p.KATUZE_KOD = l.CadNumber AND "
                           "p.KMENOVE_CISLO_PAR = l.Tribe WHERE l.ISKN_ID = p.ID",
                           -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

struct TLink
{
    int64_t Cad;
    int64_t Tribe;
    QByteArray Id;
};

// The rows and values the update writes, as the raw side writes them.
std::vector<TLink> Links()
{
    std::vector<TLink> links;
    links.reserve(Labels);
    for (int x = 0; x < Labels; ++x)
        links.push_back({int64_t(FirstArea + x % Areas), int64_t(1 + x / Areas), "P" + QByteArray::number(x)});
    return links;
}

bool RawUpdate(sqlite3* Raw, const std::vector<TLink>& Links)
{
    sqlite3_stmt* s = nullptr;
    if (!ExecRawSql(Raw, "BEGIN") ||
        sqlite3_prepare_v2(Raw,
                           "UPDATE Plot_Lst SET ISKN_ID = ?1 WHERE CadNumber = ?2 AND Tribe = ?3 AND Sap = 0 AND "
                           "Part = 0",
                           -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot prepare: %s\n", sqlite3_errmsg(Raw));
        return false;
    }
    bool ok = true;
    for (const TLink& l : Links) {
        sqlite3_bind_text(s, 1, l.Id.constData(), int(l.Id.size()), SQLITE_STATIC);
        sqlite3_bind_int64(s, 2, l.Cad);
        sqlite3_bind_int64(s, 3, l.Tribe);
        ok = sqlite3_step(s) == SQLITE_DONE && ok;
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    return ExecRawSql(Raw, "COMMIT") && ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const TMessagePresenterScope silent(
        [](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
            std::fprintf(stderr, "message: %s\n", qPrintable(Msg));
            return true;
        });
    QTemporaryDir dir, copyDir;
    const std::shared_ptr<TidaManager> ida = InstallBenchDatabase(Session, Db, dir.path());
    if (!ida || !Fill(*ida))
        return 1;
    sqlite3* store = OpenRawStore(dir.path());
    if (!store)
        return 1;
    const QString copyFile = copyDir.path() + u'/' + EngineStoreFileName;
    if (!ExecRawSql(store, qPrintable(QStringLiteral("VACUUM INTO '%1'").arg(copyFile))))
        return 1;
    sqlite3* copy = OpenRawStore(copyDir.path(), SQLITE_OPEN_READWRITE);
    if (!copy)
        return 1;
    const std::vector<TLink> links = Links();

    std::vector<double> ours, base;
    bool linked = true;
    for (int i = 0; i < Rounds; ++i) {
        linked = Sql(*ida, QStringLiteral("UPDATE Plot_Lst SET ISKN_ID = ''")) && LinkedCount(store) == 0 &&
                 ExecRawSql(copy, "UPDATE Plot_Lst SET ISKN_ID = ''") && linked;
        ours.push_back(Millis([&] { return UpdatePlotIsknIds(Db); }));
        base.push_back(Millis([&] { return RawUpdate(copy, links); }));
        linked = linked && LinkedCount(store) == Labels && LinkedCount(copy) == Labels;
    }
    std::printf("UpdatePlotIsknIds: %d labels in %d areas\n  UpdatePlotIsknIds %.1f ms, raw SQLite updates in one "
                "transaction %.1f ms, ratio %.2f\n",
                Labels, Areas, Median(ours), Median(base), Median(ours) / Median(base));
    sqlite3_close(copy);
    sqlite3_close(store);
    Map.reset();
    if (!linked) {
        std::fprintf(stderr, "a round left labels without their identifier\n");
        return 2;
    }
    return 0;
}
