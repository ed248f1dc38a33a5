// The section slope export: 20 000 sections with their slope rows exported
// to dBase and to CSV, against writing the same rows with shapelib's DBF API
// and with a plain file write, in the same run. Prints the ratios (the
// export's reads of the records, the graphic objects and the slope table are
// what it adds to the bare writes).
//
// "controller FILE" runs the export alone once into FILE (dBase or CSV by
// its extension) and prints "controller <ms> <rows>", the rows counted in
// what it wrote: the controller's side of SlopeExportDialogBench, whose
// SLOPEBENCH_SECTIONS sets the count of sections for both.
#include "AccidentNetBench.h"
#include "BenchTiming.h"
#include "ExportedRows.h"
#include "SlopeRows.h"
#include "accidents/export/ExportSlopeController.h"
#include "kernel/base/AnsiText.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <shapefil.h>

#include <cstdio>

namespace {

const int Sections = qEnvironmentVariableIntValue("SLOPEBENCH_SECTIONS") > 0
                         ? qEnvironmentVariableIntValue("SLOPEBENCH_SECTIONS")
                         : BenchSize(20000, 200);
constexpr int Rounds = 3;

// The rows an export wrote into File: a dBase table's records, a CSV
// file's lines after its header; -1 when it cannot be read.
int writtenRows(const QString& File)
{
    return File.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive) ? DbfRecords(File) : CsvRows(File);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    accidentbench::TNet net(Sections, false);
    TidaDBFSession::RegisterDriver();
    TIdaError e;
    const IStnContourLineFilePtr slopes =
        TStnContourLineFile::Open(Map->GetIda()->GetDefaultSession(), accidentbench::Db, e, {ooCanCreate}, QString(),
                                  0, StnContourLineTableName);
    if (!slopes) {
        std::fprintf(stderr, "slope table: %s\n", qPrintable(IdaErrorToStr(e)));
        return 1;
    }
    std::vector<QVariantList> rows;
    const TSlopeColumns columns = TExportSlopeController::Columns();
    const bool written = WriteSlopeRows(
        slopes, Sections, [](int i) { return TStreetLap{2 * i + 1, 2 * i + 2}; },
        [&](int i, const tStnContourLineRec& r) {
            TUsekRec s;
            s.Red1 = r.StreetLap.Crossing1;
            s.Red2 = r.StreetLap.Crossing2;
            s.Ulice = QStringLiteral("Ulice %1").arg(i / 20);
            rows.push_back(TExportSlopeController::RowValues(columns, s, r, accidentbench::SectionLength));
        });
    if (!written) {
        std::fprintf(stderr, "the slope rows were not written\n");
        return 1;
    }
    if (argc == 3 && QByteArray(argv[1]) == "controller") {
        const QString file = QString::fromLocal8Bit(argv[2]);
        const double ms = Millis([&] {
            TExportSlopeController c(accidentbench::Db, accidentbench::Grf, QString());
            c.SetDestFileName(file);
            return c.PerformProcessing();
        });
        std::printf("controller %.1f %d\n", ms, writtenRows(file));
        return 0;
    }
    QTemporaryDir out;
    std::vector<double> dbf, csv, shapelib, plain;
    for (int round = 0; round < Rounds; ++round) {
        dbf.push_back(Millis([&] {
            TExportSlopeController c(accidentbench::Db, accidentbench::Grf, QString());
            c.SetDestFileName(out.filePath(QStringLiteral("slope.dbf")));
            return c.PerformProcessing();
        }));
        csv.push_back(Millis([&] {
            TExportSlopeController c(accidentbench::Db, accidentbench::Grf, QString());
            c.SetDestFileName(out.filePath(QStringLiteral("slope.csv")));
            return c.PerformProcessing();
        }));
        shapelib.push_back(Millis([&] {
            DBFHandle h = DBFCreate(QFile::encodeName(out.filePath(QStringLiteral("raw.dbf"))).constData());
            for (const TSlopeColumn& c : columns) {
                const QByteArray name = c.Name.left(10).toLatin1();
                if (c.Type == idaAnsiString)
                    DBFAddField(h, name.constData(), FTString, 40, 0);
                else if (c.Type == idaDouble || c.Type == idaSingle)
                    DBFAddField(h, name.constData(), FTDouble, 24, 15);
                else
                    DBFAddField(h, name.constData(), FTInteger, 11, 0);
            }
            int n = 0;
            for (const QVariantList& row : rows) {
                for (int f = 0; f < row.size(); ++f) {
                    const TidaFieldType t = columns[f].Type;
                    if (t == idaAnsiString)
                        DBFWriteStringAttribute(h, n, f, AnsiEncode(row[f].toString()).constData());
                    else if (t == idaDouble || t == idaSingle)
                        DBFWriteDoubleAttribute(h, n, f, row[f].toDouble());
                    else
                        DBFWriteIntegerAttribute(h, n, f, row[f].toInt());
                }
                ++n;
            }
            DBFClose(h);
            return n;
        }));
        plain.push_back(Millis([&] {
            QFile f(out.filePath(QStringLiteral("raw.csv")));
            f.open(QIODevice::WriteOnly);
            f.write(AnsiEncode(TExportSlopeController::CsvHeader(columns)) + "\r\n");
            for (const QVariantList& row : rows) {
                QStringList texts;
                for (const QVariant& v : row)
                    texts << TExportSlopeController::CsvValue(v);
                f.write(AnsiEncode(texts.join(QLatin1Char(';'))) + "\r\n");
            }
            return f.size();
        }));
    }
    const double d = Median(dbf), c = Median(csv), s = Median(shapelib), p = Median(plain);
    std::printf("sections %d\n", Sections);
    std::printf("export to dBase %.1f ms, shapelib DBF writes %.1f ms, ratio %.2f\n", d, s, s > 0 ? d / s : 0.0);
    std::printf("export to CSV %.1f ms, plain file writes %.1f ms, ratio %.2f\n", c, p, p > 0 ? c / p : 0.0);
    return 0;
}
