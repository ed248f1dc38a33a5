// Loading a saved selection: 100 000 objects saved from a graphic file of
// 1 000 000 (every tenth), after a tenth of them were deleted from the file,
// loaded into a new set by the saved-selection dialog's statement through the
// database manager, against the same LEFT JOIN INSERT run through the SQLite
// C API on the same store into a temporary table of the set's shape, in the
// same run. Three rounds; prints the medians and the ratio.
#include "../tests/kernel/objects/TestObjects.h"
#include "BenchTiming.h"
#include "GrfBenchStore.h"
#include "kernel/attributes/SelectLoad.h"
#include "kernel/grffiles/SavedSelections.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/objects/ObjectFactory.h"
#include "platform/engine/SqlLiterals.h"

#include <QApplication>
#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int Rounds = 3;
const QString Database = QStringLiteral("Bench");
const QString Tbl = QStringLiteral("Mapa");

IGrfObjectPtr Make(int I, int Columns, double Step)
{
    auto p = NewMapObject<TTestObj<1>>();
    p->SetIdt(TGrfIdt::Make(1, uint16_t(I % 10), 0, I + 1));
    p->Position = TMapCoordF(1000 + (I % Columns) * Step, 2000 + (I / Columns) * Step);
    p->Size = 2;
    return p;
}

void Check(bool Ok, const char* What)
{
    if (!Ok) {
        std::fprintf(stderr, "%s\n", What);
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegisterMapObjectClass<TTestObj<1>>(1);
    grfbench::TStore store(Database);
    const int objects = grfbench::ObjectCount();
    {
        const IGrfFilePtr file = store.Open(Tbl);
        const int columns = int(std::sqrt(double(objects))) + 1;
        const double step = grfbench::SideFor(objects) / columns;
        grfbench::TStore::Fill(file, objects, [columns, step](int I) { return Make(I, columns, step); });
    }
    const QString session = grfbench::TStore::SessionName;
    const QString saved = SavedSelectionTable(Tbl, QStringLiteral("Mosty"));
    {
        // Every tenth object saved, then every hundredth deleted from the file.
        const TSelectFilePtr set = TSelectFile::Create();
        set->Assign(session, Database, Tbl, QString(), true);
        set->InsertAll({Database, Tbl, QString()}, QStringLiteral("(Number % 10) = 0"));
        const TidaTableInfo info = TSelectFile::TableInfo();
        Check(store.Ida->TableCopy(set->DataSource(), session, Database, saved, QString(), info.Owner, info.AppName,
                                   false, nullptr, nullptr) == lrOK,
              "the saved selection was not written");
        const IGrfFilePtr file = store.Open(Tbl);
        Check(file->DeleteObjects(TGrfIdt::Make(0, 0, INT32_MIN, INT32_MIN),
                                  TGrfIdt::Make(255, 65535, INT32_MAX, INT32_MAX), QStringLiteral("(Number % 100) = 0")),
              "the objects were not deleted");
    }

    grfbench::TRawStore raw(store.Dir.path());
    Check(!raw.Table.isEmpty(), "the graphic file's table is not in the store");
    // The saved selection is the store's one stored table with a clip column.
    QByteArray savedPhysical;
    {
        sqlite3_stmt* s;
        sqlite3_prepare_v2(raw.Db,
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND sql LIKE '%Clip%' AND name <> ?1",
                           -1, &s, nullptr);
        sqlite3_bind_text(s, 1, raw.Table.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(s) == SQLITE_ROW)
            savedPhysical = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
    }
    Check(!savedPhysical.isEmpty(), "the saved selection's table is not in the store");
    raw.Exec("PRAGMA temp_store = MEMORY");
    const QByteArray rawSql = "INSERT INTO temp.s (Id, Kind, Level, Specif, Number, Clip) SELECT A.Id, A.Kind, "
                              "A.Level, A.Specif, A.Number, A.Clip FROM \"" +
                              savedPhysical + "\" AS A LEFT JOIN \"" + raw.Table +
                              "\" AS B ON (A.Kind=B.Kind)AND(A.Level=B.Level)AND(A.Specif=B.Specif)AND"
                              "(A.Number=B.Number) WHERE NOT (B.Kind IS NULL)";

    std::vector<double> mine, base;
    int found = 0, rawFound = 0;
    for (int round = 0; round < Rounds; ++round) {
        TSelectFilePtr set;
        mine.push_back(Millis([&] {
            set = TSelectFile::Create();
            set->Assign(session, Database, Tbl, QString(), true);
            store.Ida->ExecQuery(session, Database, QString(), SavedSelectionLoadSql(set->GetTableName(), saved, Tbl),
                                 60000);
            return 0;
        }));
        Check(store.Ida->GetLastError().Number == idaNone, "the load statement failed");
        found = set->Count();
        set.reset();
        raw.DropTempSet();
        base.push_back(Millis([&] {
            rawFound = raw.FillTempSet(rawSql);
            return 0;
        }));
    }
    if (found != rawFound || found == 0) {
        std::fprintf(stderr, "the set holds %d objects, the raw statement found %d\n", found, rawFound);
        return 1;
    }
    const double m = Median(mine), r = Median(base);
    std::printf("saved selection loaded, %d of %d saved objects still in a file of %d: set %8.1f ms, raw SQLite "
                "%8.1f ms, ratio %.2f (target 1.2)\n",
                found, objects / 10, objects - objects / 100, m, r, m / r);
    return 0;
}
