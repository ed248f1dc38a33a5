// The analysis of 1 000 000 records grouped by two fields with three summed
// fields, against reading the same records in the same blocks with
// RecordsRead alone (the baseline, same run). Median of three rounds each;
// prints the ratio.
#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "kernel/base/Xml.h"
#include "kernel/browsers/gui/AnalyseWizardDlg.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/HtmlReport.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

const int Records = BenchSize(1000000, 1000);
constexpr int Rounds = 3;
const int Block = BenchSize(1000, 10);
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("Data");

// Fill writes these fields by position and Recipe names them, so a change to the order or a name
// has to be carried into both.
const TidaFields Fields = MakeIdaFields({
    TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
    TidaField::Make("Obec", "", idaUniString, 30, fmData, "Obec"),
    TidaField::Make("Druh", "", idaInt32, 0, fmData, "Druh"),
    TidaField::Make("Skoda", "", idaDouble, 0, fmData, "Škoda"),
    TidaField::Make("Zraneni", "", idaInt32, 0, fmData, "Zranění"),
    TidaField::Make("Vozidla", "", idaInt32, 0, fmData, "Vozidla"),
});
const QString Recipe = QStringLiteral(
    "<Analyse><Agregate><Obec Sort=\"1\" Sum=\"True\"/><Druh Sort=\"1\"/></Agregate>"
    "<Sum><Skoda Agregation=\"1\"/><Zraneni Agregation=\"1\"/><Vozidla Agregation=\"1\"/></Sum></Analyse>");

bool Fill(IidaTable& T)
{
    const QStringList towns = {QStringLiteral("Praha"), QStringLiteral("Brno"), QStringLiteral("Ostrava"),
                               QStringLiteral("Plzeň"), QStringLiteral("Liberec"), QStringLiteral("Olomouc"),
                               QStringLiteral("Ústí nad Labem"), QStringLiteral("Hradec Králové")};
    // One zeroed buffer of the table's record size serves every record.
    std::vector<char> rec(size_t(T.GetRecordSize()), 0);
    // All the adds share one transaction, so the store commits once and not a million times.
    T.GetDatabase()->TransactionStart(false);
    for (int i = 1; i <= Records; ++i) {
        T.SetValue(rec.data(), 0, i);
        // The town and the Druh both follow from i, so their pairs repeat every 24 records, the
        // least common multiple of 8 and 12. The analysis therefore meets 24 groups, not 96.
        T.SetValue(rec.data(), 1, towns[i % towns.size()]);
        T.SetValue(rec.data(), 2, i % 12);
        // The values run from 0 to 976 * 150.5 = 146888, so the sums work on fractions as well as
        // whole numbers.
        T.SetValue(rec.data(), 3, (i % 977) * 150.5);
        T.SetValue(rec.data(), 4, i % 4);
        T.SetValue(rec.data(), 5, 1 + i % 3);
        if (!T.RecordAdd(rec.data())) {
            std::fprintf(stderr, "cannot add: %s\n", qPrintable(T.GetLastErrorText()));
            return false;
        }
        T.RecordNull(rec.data());
    }
    return T.GetDatabase()->TransactionCommit();
}

// Every record read forward in blocks, as the analysis reads them.
qint64 ReadAll(IidaDataSource& Source)
{
    const int size = Source.GetRecordSize();
    // Room for Block whole records, one after another; record i starts at i * size.
    std::vector<char> block(size_t(size) * Block, 0);
    qint64 n = 0;
    int read = 0;
    if (!Source.First())
        return 0;
    // Ends on a failed read as well as on an empty block, so the count covers just the blocks that
    // arrived.
    while (Source.RecordsRead(block.data(), Block, read, true, rdForward) && read > 0) {
        // Goes up to read and not Block, because the last block may be short. It runs before the
        // next read writes over the same buffer.
        for (int i = 0; i < read; ++i)
            Source.RecordNullDynFields(block.data() + size_t(i) * size_t(size));
        n += read;
    }
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const auto ida = NewBenchDatabase(Session, Db, dir.path());
    if (!ida)
        return 1;
    Map = TMapInterface::Create();
    Map->SetIda(ida);
    IidaTablePtr table = ida->TableOpen(Session, Db, QStringLiteral("Nehody"), QString(), Fields,
                                        MakeIdaIndices({TidaIndex::Make("ById", "Id", "", true, true, false, false)}),
                                        TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
    if (!table || !Fill(*table))
        return 1;
    // Sized from Fields, so that it keeps step when a field is added.
    const TWizardFields wizards(Fields.size());
    const IXmlDocumentPtr recipe = TXmlDocument::CreateFromXml(Recipe);
    std::vector<double> analyseMs, readMs;
    qsizetype lines = 0;
    // Each round times the analysis and then the plain reading, so a slow spell of the machine
    // tends to touch both sides.
    for (int r = 0; r < Rounds; ++r) {
        analyseMs.push_back(Millis([&] {
            THtmlReport report(QStringLiteral("Analýza"));
            TAnalyseWizardDlg::AddAnalyse(report, table, wizards, recipe, true);
            // The size of the report's body goes out of the timed code for the printout; the last
            // round's value stays.
            lines = report.Body().size();
            return lines;
        }));
        readMs.push_back(Millis([&] { return ReadAll(*table); }));
    }
    // The ratio is the quotient of the two medians, not the median of the ratios of the rounds.
    std::printf("AddAnalyse (%d records, 2 grouping and 3 summed fields, %lld lines): %9.1f ms  RecordsRead alone "
                "%9.1f ms  ratio %.2f\n",
                Records, (long long)lines, Median(analyseMs), Median(readMs), Median(analyseMs) / Median(readMs));
    // The table is let go before the map interface, and both before the temporary folder, which
    // was declared first and so is destroyed last.
    table.reset();
    Map.reset();
    return 0;
}
