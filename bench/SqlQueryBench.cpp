// A stored SQL query of the graphic-file layer run as the user runs it: the
// query runner's gate (one read-only statement, prepared without a run),
// the numbered copy of an object query of 100 000 rows into a temporary
// table and the result handed to the browser, against the same rows copied
// with their row numbers into a temporary table through the SQLite C API on
// the same store, in the same run. Three rounds; prints the medians and the
// ratio.
#include "../tests/kernel/objects/TestObjects.h"
#include "BenchTiming.h"
#include "GrfBenchStore.h"
#include "kernel/base/Xml.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/grf/actions/LayerGrfActions.h"
#include "kernel/objects/ObjectFactory.h"

#include <QApplication>
#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int Rounds = 3;
const int Rows = BenchSize(100000, 300);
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

// The template of the query, with the columns declared as the wizard
// declares them.
QString Template()
{
    const IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("sql-query"));
    const IXmlNodePtr root = doc->DocumentElement();
    root->WriteUniStr(QStringLiteral("Query"), QStringLiteral("SELECT Kind, Level, Specif, Number FROM \"Mapa\""));
    root->WriteUniStr(QStringLiteral("DatabaseName"), Database);
    const IXmlNodePtr fields = root->Write(QStringLiteral("Fields"), QVariant());
    const std::pair<const char*, TidaFieldType> columns[] = {
        {"Kind", idaByte}, {"Level", idaWord16}, {"Specif", idaInt32}, {"Number", idaInt32}};
    for (int i = 0; i < 4; ++i) {
        const IXmlNodePtr f = fields->Write(QStringLiteral("Field%1").arg(i), QVariant());
        f->WriteUniStr(QStringLiteral("Name"), QString::fromLatin1(columns[i].first));
        f->WriteInteger(QStringLiteral("DataType"), int(columns[i].second));
    }
    QString text;
    doc->SaveToXml(text);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegisterMapObjectClass<TTestObj<1>>(1);
    grfbench::TStore store(Database);
    {
        const IGrfFilePtr file = store.Open(Tbl);
        const int columns = int(std::sqrt(double(Rows))) + 1;
        const double step = grfbench::SideFor(Rows) / columns;
        grfbench::TStore::Fill(file, Rows, [columns, step](int I) { return Make(I, columns, step); });
    }
    // The browser only counts what it is given.
    qint64 shown = 0;
    RegisterClassCreator(QStringLiteral("TbrwSql"), [&shown](QVariantMap& Params) {
        const auto source = Params.value(QStringLiteral("DataSource")).value<IidaDataSourcePtr>();
        shown = source ? source->GetRecordCount() : -1;
        return true;
    });
    TLayerGrfActions actions;
    const QString xml = Template();

    grfbench::TRawStore raw(store.Dir.path());
    if (raw.Table.isEmpty()) {
        std::fprintf(stderr, "the graphic file's table is not in the store\n");
        return 1;
    }
    auto exec = [&](const QByteArray& Sql) {
        char* error = nullptr;
        if (sqlite3_exec(raw.Db, Sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", Sql.constData(), error);
            std::exit(1);
        }
    };
    exec("PRAGMA temp_store = MEMORY");
    const QByteArray rawSql = "INSERT INTO temp.r SELECT row_number() OVER (), 0, Kind, Level, Specif, Number FROM \"" +
                              raw.Table + "\"";

    std::vector<double> mine, base;
    qint64 rawRows = 0;
    for (int round = 0; round < Rounds; ++round) {
        shown = 0;
        mine.push_back(Millis([&] {
            actions.RunSqlQuery(TXmlDocument::CreateFromXml(xml), QStringLiteral("Bench"));
            return 0;
        }));
        exec("DROP TABLE IF EXISTS temp.r");
        base.push_back(Millis([&] {
            exec("CREATE TEMP TABLE r (SYSTEM_ROW INTEGER PRIMARY KEY, Sel INTEGER, Kind INTEGER, Level INTEGER, "
                 "Specif INTEGER, Number INTEGER)");
            exec(rawSql);
            return 0;
        }));
        rawRows = sqlite3_changes(raw.Db);
    }
    if (shown != rawRows || shown != Rows) {
        std::fprintf(stderr, "the browser was given %lld rows, the raw copy made %lld\n", qlonglong(shown),
                     qlonglong(rawRows));
        return 1;
    }
    const double m = Median(mine), r = Median(base);
    std::printf("stored SQL query of %d object rows: runner %8.1f ms, raw SQLite %8.1f ms, ratio %.2f (target 1.3)\n",
                Rows, m, r, m / r);
    return 0;
}
