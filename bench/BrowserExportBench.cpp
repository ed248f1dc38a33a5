// The exports of a record browser over 100 000 records: to CSV against the
// same rows read through SQLite's C API from the same store file and written
// with std::ofstream, and to dBase against the same rows written straight
// through shapelib's DBF API. Median of three rounds each; prints the ratio
// of each export to its baseline.
//
// "controller STORE FOLDER" runs the same two exports once each over the
// police accidents of a copy of the program's graphic store (STORE, the
// folder BrowserExportDialogBench's user side leaves), a browser over their
// table with the accident application's fields and code books, into FOLDER,
// and prints "controller <csv ms> <dbf ms> <csv rows> <dbf records> <csv
// columns>": the controller's side of that benchmark.
#include "BenchDatabase.h"
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "ExportedRows.h"
#include "accidents/data/NehodaPolDefs.h"
#include "kernel/base/Format.h"
#include "kernel/browsers/gui/BrowserExport.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "kernel/ida/gui/IdaBrowser.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <shapefil.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

const int Records = BenchSize(100000, 100);
constexpr int Rounds = 3;
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("Data");
const QString Table = QStringLiteral("Export");
const char* const RowsSql = "SELECT Id, Name, Price, Count FROM Export ORDER BY Id";

const TidaFields Fields = MakeIdaFields({
    TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
    TidaField::Make("Name", "", idaUniString, 30, fmData, "Jméno"),
    TidaField::Make("Price", "", idaDouble, 0, fmData, "Cena"),
    TidaField::Make("Count", "", idaInt32, 0, fmData, "Počet"),
});

bool Fill(IidaTable& T)
{
    std::vector<char> rec(size_t(T.GetRecordSize()), 0);
    T.GetDatabase()->TransactionStart(false);
    for (int i = 1; i <= Records; ++i) {
        T.SetValue(rec.data(), 0, i);
        T.SetValue(rec.data(), 1, QStringLiteral("Záznam číslo %1").arg(i));
        T.SetValue(rec.data(), 2, i / 4.0);
        T.SetValue(rec.data(), 3, i % 1000);
        if (!T.RecordAdd(rec.data())) {
            std::fprintf(stderr, "cannot add: %s\n", qPrintable(T.GetLastErrorText()));
            return false;
        }
        T.RecordNull(rec.data());
    }
    return T.GetDatabase()->TransactionCommit();
}

// The rows through SQLite into a CSV file of the same form.
qint64 RawCsv(sqlite3* Raw, const QString& File)
{
    std::ofstream out(File.toStdString(), std::ios::binary);
    out << "Id;Name;Price;Count\r\n";
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(Raw, RowsSql, -1, &s, nullptr);
    qint64 rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        std::string price = FloatToStr(sqlite3_column_double(s, 2)).toStdString();
        out << sqlite3_column_int(s, 0) << ';'
            << StrToAnsiBytes(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)))).constData()
            << ';' << price << ';' << sqlite3_column_int(s, 3) << "\r\n";
        ++rows;
    }
    sqlite3_finalize(s);
    return rows;
}

// The rows through SQLite into a dBase file written by shapelib.
qint64 RawDbf(sqlite3* Raw, const QString& File)
{
    DBFHandle dbf = DBFCreateEx(QFile::encodeName(File).constData(), "LDID/200");
    DBFAddField(dbf, "Id", FTInteger, 11, 0);
    DBFAddField(dbf, "Name", FTString, 30, 0);
    DBFAddField(dbf, "Price", FTDouble, 24, 15);
    DBFAddField(dbf, "Count", FTInteger, 11, 0);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(Raw, RowsSql, -1, &s, nullptr);
    int row = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        DBFWriteIntegerAttribute(dbf, row, 0, sqlite3_column_int(s, 0));
        const QByteArray name =
            StrToAnsiBytes(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))));
        DBFWriteStringAttribute(dbf, row, 1, name.constData());
        DBFWriteDoubleAttribute(dbf, row, 2, sqlite3_column_double(s, 2));
        DBFWriteIntegerAttribute(dbf, row, 3, sqlite3_column_int(s, 3));
        ++row;
    }
    sqlite3_finalize(s);
    DBFClose(dbf);
    return row;
}

// The exports of the police accidents in the store copied into Store.
int controllerRun(const QString& Store, const QString& Folder)
{
    const QString db = QStringLiteral("Kopie");
    const auto ida = NewBenchSession(Session);
    if (!ida->SessionOpen(Session)->DatabaseCreate(db, {Store})) {
        std::fprintf(stderr, "cannot open the copied store: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }
    TidaDBFSession::RegisterDriver();
    Map = TMapInterface::Create();
    Map->SetIda(ida);
    IidaTablePtr table = ida->TableOpen(Session, db, QStringLiteral("Nehody") + cNehPolSuffix, QString(),
                                        tNehodaPolDef::Fields(), tNehodaPolDef::Indices(), TidaTableInfo(), {}, nullptr,
                                        nullptr);
    if (!table) {
        std::fprintf(stderr, "cannot open the accidents: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }
    TidaBrowser browser;
    browser.Activate(table, tNehodaPolDef::Wizards(), true);
    browser.RestoreDefaultHeaderLayout();
    browser.ChangeIndex(QString());
    const QString csv = QDir(Folder).filePath(QStringLiteral("kontroler.csv"));
    const QString dbf = QDir(Folder).filePath(QStringLiteral("kontroler.dbf"));
    const double csvMs = Millis([&] {
        BrowserToCsv(csv, &browser, false);
        return QFileInfo(csv).size();
    });
    const double dbfMs = Millis([&] {
        BrowserToDbf(dbf, &browser, false);
        return QFileInfo(dbf).size();
    });
    std::printf("controller %.1f %.1f %d %d %d\n", csvMs, dbfMs, CsvRows(csv), DbfRecords(dbf), CsvColumns(csv));
    browser.Deactivate();
    table.reset();
    Map.reset();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "controller")
        return controllerRun(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QTemporaryDir dir;
    const auto ida = NewBenchDatabase(Session, Db, dir.path());
    if (!ida)
        return 1;
    TidaDBFSession::RegisterDriver();
    Map = TMapInterface::Create();
    Map->SetIda(ida);
    IidaTablePtr table = ida->TableOpen(Session, Db, Table, QString(), Fields,
                                        MakeIdaIndices({TidaIndex::Make("ById", "Id", "", true, true, false, false)}),
                                        TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
    if (!table || !Fill(*table))
        return 1;
    sqlite3* raw = OpenRawStore(dir.path());
    if (!raw)
        return 1;
    TidaBrowser browser;
    browser.Activate(table, {}, true);
    browser.RestoreDefaultHeaderLayout();
    browser.ChangeIndex(QString());

    const QString out = dir.path() + QStringLiteral("/out");
    std::vector<double> csvMs, rawCsvMs, dbfMs, rawDbfMs;
    for (int r = 0; r < Rounds; ++r) {
        csvMs.push_back(Millis([&] {
            BrowserToCsv(out + QStringLiteral(".csv"), &browser, false);
            return QFileInfo(out + QStringLiteral(".csv")).size();
        }));
        rawCsvMs.push_back(Millis([&] { return RawCsv(raw, out + QStringLiteral("-raw.csv")); }));
        dbfMs.push_back(Millis([&] {
            BrowserToDbf(out + QStringLiteral(".dbf"), &browser, false);
            return QFileInfo(out + QStringLiteral(".dbf")).size();
        }));
        rawDbfMs.push_back(Millis([&] { return RawDbf(raw, out + QStringLiteral("-raw.dbf")); }));
    }
    std::printf("browser to CSV (%d records, %lld bytes): %9.1f ms  SQLite + ofstream %8.1f ms (%lld bytes)  ratio %.2f\n",
                Records, (long long)QFileInfo(out + QStringLiteral(".csv")).size(), Median(csvMs), Median(rawCsvMs),
                (long long)QFileInfo(out + QStringLiteral("-raw.csv")).size(), Median(csvMs) / Median(rawCsvMs));
    std::printf("browser to dBase (%d records): %9.1f ms  SQLite + shapelib %8.1f ms  ratio %.2f\n", Records,
                Median(dbfMs), Median(rawDbfMs), Median(dbfMs) / Median(rawDbfMs));
    sqlite3_close(raw);
    browser.Deactivate();
    table.reset();
    Map.reset();
    return 0;
}
