// The rebuild of the parcels' deeds table: 20 000 parcels, each with one
// other legal relation, its subject, deed and proceeding, rebuilt by
// TJpvBrwFile::ActualTable (one transaction: emptied, every parcel read,
// its relations, subject, deed and proceedings looked up, each row
// written), against raw SQLite on the same store file emptying the table
// and inserting the same rows (read beforehand) in one transaction. Prints
// the ratio of the two (median of three rounds), measured in the same run.
#include "support/AscDouble.h"
#include "BenchRegistry.h"
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/parcels/IsknParFile.h"
#include "kernel/layers/parcels/IsknTables.h"
#include "kernel/layers/parcels/JpvBrwFile.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

const int Parcels = BenchSize(20000, 200);
constexpr int Rounds = 3;
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("Parcels");

// Stands in for the application's services: it names the benchmark's database for the parcel layer
// and gives an empty name for every other layer.
class TBenchAsc : public karbo::test::TAscDouble
{
public:
    QString GetDbProxy(TLayerType Layer) override { return Layer == ltPar ? Db : QString(); }
};

bool CreateBlock(TidaManager& Ida, tBlockType Block)
{
    TidaFields stored;
    // Only fields of mode fmData are created as columns; the block's other fields are not stored.
    for (const TidaField& f : GetIsknTableFields(Block, false))
        if (f.Mode == fmData)
            stored << f;
    return Ida.TableCreate(Session, Db, BlockTypeToStr(Block), QString(), stored, GetIsknIndexes(Block),
                           TIsknParFile::TableInfo(), false, QString());
}

// Adds Count records made by Make(record, i) to the block's table, in one
// transaction.
template <typename F>
bool Add(TidaManager& Ida, tBlockType Block, int Count, F&& Make)
{
    // One transaction for the whole block spares a commit per record, which would make filling 20
    // 000 rows far slower.
    IidaTablePtr t = Ida.TableOpen(Session, Db, BlockTypeToStr(Block), QString());
    if (!t || !t->GetDatabase()->TransactionStart(false))
        return false;
    for (int i = 0; i < Count; ++i) {
        // A new buffer for each record, so a field that Make does not set cannot carry over a
        // value from the record before.
        TidaRecordBuffer rec(t);
        Make(rec, i);
        if (!t->RecordAdd(rec.Data()))
            return false;
    }
    const bool ok = t->GetDatabase()->TransactionCommit();
    t->Close();
    return ok;
}

bool Fill(TidaManager& Ida)
{
    // All nine tables are created before the first record is added, including those that get a
    // single row.
    for (tBlockType b : {btPAR, btJPV, btOPSUB, btTYPRAV, btRL, btLISTIN, btTYPLIS, btRIZENI, btTEL})
        if (!CreateBlock(Ida, b))
            return false;
    // The explicit QString settles the lambda's return type: with Qt's string builder switched on,
    // + would otherwise return an expression that refers to its operands.
    const auto id = [](const char* Prefix, int i) { return QString(QString::fromLatin1(Prefix) + QString::number(i)); };
    // The keys form a chain for the rebuild to follow. Parcel P1234 has relation J1234, which
    // names subject S234 (1234 % 500); RL1234 ties that relation to deed L1, whose type is 5 and
    // whose proceeding is R1000567. One relation per parcel is what makes main expect exactly
    // Parcels rows.
    return Add(Ida, btPAR, Parcels,
               [&](TidaRecordBuffer& r, int i) {
                   r.Set(QStringLiteral("ID"), id("P", i));
                   r.Set(QStringLiteral("PAR_TYPE"), QStringLiteral("PKN"));
                   r.Set(QStringLiteral("KATUZE_KOD"), 600001);
                   r.Set(QStringLiteral("KMENOVE_CISLO_PAR"), i + 1);
                   // The parcels share 100 values, T0 to T99, which must match the IDs added to
                   // btTEL at the end.
                   r.Set(QStringLiteral("TEL_ID"), id("T", i % 100));
                   r.Set(QStringLiteral("ID_ENT"), i + 1);
               }) &&
           Add(Ida, btJPV, Parcels,
               [&](TidaRecordBuffer& r, int i) {
                   r.Set(QStringLiteral("ID"), id("J", i));
                   r.Set(QStringLiteral("PAR_ID_K"), id("P", i));
                   r.Set(QStringLiteral("TYPRAV_KOD"), QStringLiteral("10"));
                   // The modulus must not exceed the number of btOPSUB records added below, or
                   // some relations would point to a subject that does not exist.
                   r.Set(QStringLiteral("OPSUB_ID_PRO"), id("S", i % 500));
                   // The same proceeding is named here and in the deed L1, and it exists once in
                   // btRIZENI.
                   r.Set(QStringLiteral("RIZENI_ID_VZNIKU"), QStringLiteral("R1000567"));
               }) &&
           Add(Ida, btOPSUB, 500,
               [&](TidaRecordBuffer& r, int i) {
                   r.Set(QStringLiteral("ID"), id("S", i));
                   r.Set(QStringLiteral("CHAROS_KOD"), 2);
                   r.Set(QStringLiteral("JMENO"), QStringLiteral("Jan"));
                   r.Set(QStringLiteral("PRIJMENI"), QStringLiteral("Novák %1").arg(i));
               }) &&
           Add(Ida, btTYPRAV, 1,
               [](TidaRecordBuffer& r, int) {
                   // The code is text here as in the relation's TYPRAV_KOD; the two have to be
                   // equal for the look-up to succeed.
                   r.Set(QStringLiteral("KOD"), QStringLiteral("10"));
                   r.Set(QStringLiteral("TPR_KOD"), 3);
               }) &&
           Add(Ida, btRL, Parcels,
               [&](TidaRecordBuffer& r, int i) {
                   // Each relation gets one link of its own, while all the links lead to the
                   // single deed L1.
                   r.Set(QStringLiteral("ID"), id("RL", i));
                   r.Set(QStringLiteral("JPV_ID"), id("J", i));
                   r.Set(QStringLiteral("LISTIN_ID"), QStringLiteral("L1"));
               }) &&
           Add(Ida, btLISTIN, 1,
               [](TidaRecordBuffer& r, int) {
                   r.Set(QStringLiteral("ID"), QStringLiteral("L1"));
                   r.Set(QStringLiteral("TYPLIST_KOD"), 5);
                   r.Set(QStringLiteral("RIZENI_ID"), QStringLiteral("R1000567"));
               }) &&
           Add(Ida, btTYPLIS, 1,
               [](TidaRecordBuffer& r, int) {
                   r.Set(QStringLiteral("KOD"), 5);
                   r.Set(QStringLiteral("NAZEV"), QStringLiteral("Smlouva"));
               }) &&
           Add(Ida, btRIZENI, 1,
               [](TidaRecordBuffer& r, int) {
                   r.Set(QStringLiteral("ID"), QStringLiteral("R1000567"));
                   r.Set(QStringLiteral("TYPRIZ_KOD"), QStringLiteral("V"));
                   r.Set(QStringLiteral("PORADOVE_CISLO"), 1234);
               }) &&
           Add(Ida, btTEL, 100, [&](TidaRecordBuffer& r, int i) {
               r.Set(QStringLiteral("ID"), id("T", i));
               r.Set(QStringLiteral("KATUZE_KOD"), 600001);
               r.Set(QStringLiteral("CISLO_TEL"), i + 1);
           });
}

// The rows of the deeds table as stored, each column's value kept.
struct TRawRows
{
    // The values lie in one flat list, row after row: with 10 columns, 200 values are 20 rows. The
    // structure owns them and frees them in its destructor, so hand it over by reference; a copy
    // would free the same values twice.
    int Columns = 0;
    std::vector<sqlite3_value*> Values;
    ~TRawRows()
    {
        for (sqlite3_value* v : Values)
            sqlite3_value_free(v);
    }
    // The test for zero columns avoids a division by zero before ReadRows has filled the
    // structure.
    int Count() const { return Columns ? int(Values.size()) / Columns : 0; }
};

const char* const Table = "\"_JPV_BRW_PAR\"";

bool ReadRows(sqlite3* Raw, TRawRows& Rows)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(Raw, QByteArray(QByteArray("SELECT * FROM ") + Table).constData(), -1, &s, nullptr) != SQLITE_OK)
        return false;
    Rows.Columns = sqlite3_column_count(s);
    // A value from sqlite3_column_value lasts only until the next step, so each is duplicated. The
    // duplicate keeps its SQLite type, NULL included, and can be bound again as it is.
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < Rows.Columns; ++c)
            Rows.Values.push_back(sqlite3_value_dup(sqlite3_column_value(s, c)));
    sqlite3_finalize(s);
    // An empty table counts as a failure: the raw side would have nothing to insert.
    return Rows.Count() > 0;
}

qint64 Raw(sqlite3* Raw, const TRawRows& Rows)
{
    QByteArray sql = QByteArray("INSERT INTO ") + Table + " VALUES (";
    // Makes one placeholder per column, "(?,?,?)" for three. No column names are needed, as SELECT
    // * and a bare VALUES list both follow the table's column order.
    for (int c = 0; c < Rows.Columns; ++c)
        sql += c ? ",?" : "?";
    sql += ")";
    sqlite3_stmt* ins = nullptr;
    // The deletion belongs to the transaction and to the measured time, as the rebuild also
    // empties its table first.
    if (!ExecRawSql(Raw, "BEGIN") || !ExecRawSql(Raw, QByteArray(QByteArray("DELETE FROM ") + Table).constData()) ||
        sqlite3_prepare_v2(Raw, sql.constData(), -1, &ins, nullptr) != SQLITE_OK)
        return -1;
    qint64 n = 0;
    for (int r = 0; r < Rows.Count(); ++r) {
        // Parameters count from 1 and columns from 0. With 10 columns, row 2, column 3 is value
        // 23, bound to parameter 4.
        for (int c = 0; c < Rows.Columns; ++c)
            sqlite3_bind_value(ins, c + 1, Rows.Values[size_t(r * Rows.Columns + c)]);
        // A failed insert ends the loop, and the smaller count then differs from the rebuild's in
        // main.
        if (sqlite3_step(ins) != SQLITE_DONE)
            break;
        // The statement has to be reset before the next row's values can be bound to it.
        sqlite3_reset(ins);
        ++n;
    }
    sqlite3_finalize(ins);
    return ExecRawSql(Raw, "COMMIT") ? n : -1;
}

qint64 Ours(const IJpvBrwFilePtr& File)
{
    QString log;
    // Called again on the same object after main has closed it, so ActualTable has to be able to
    // start from a closed file. The count is taken only after success; -1 can never equal the
    // number of parcels.
    if (File->ActualTable(log) != lrOK) {
        std::fprintf(stderr, "rebuild failed: %s\n", qPrintable(log));
        return -1;
    }
    return File->RecordCount();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::shared_ptr<TidaManager> ida = InstallBenchDatabase(Session, Db, dir.path());
    if (!ida)
        return 1;
    // The services are set before the deeds file is opened, so the parcel layer's database name is
    // there for whatever asks for it.
    Map->SetAsc(std::make_shared<TBenchAsc>());
    if (!Fill(*ida)) {
        std::fprintf(stderr, "cannot fill the cadastre: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }
    TIdaError e;
    const IJpvBrwFilePtr file = TJpvBrwFile::Open(joPAR, Db, true, e, nullptr);
    // This first rebuild is not timed. It creates the rows that ReadRows takes as the raw side's
    // input, and checks that there is one for each parcel.
    if (!file || Ours(file) != Parcels) {
        std::fprintf(stderr, "cannot build the deeds table: %s\n", qPrintable(IdaErrorToStr(e)));
        return 1;
    }
    // The file is closed before the raw connection opens the same store, and again after each
    // timed rebuild, before the raw side writes.
    file->Close();
    sqlite3* raw = OpenRawStore(dir.path(), SQLITE_OPEN_READWRITE);
    // The rows are read once, ahead of the rounds, so the raw time holds only deleting and
    // inserting, without any look-ups.
    TRawRows rows;
    if (!raw || !ReadRows(raw, rows))
        return 1;
    std::vector<double> ours, base;
    qint64 nOurs = 0, nBase = 0;
    for (int i = 0; i < Rounds; ++i) {
        ours.push_back(Millis([&] { return nOurs = Ours(file); }));
        file->Close();
        base.push_back(Millis([&] { return nBase = Raw(raw, rows); }));
    }
    sqlite3_close(raw);
    std::printf("JpvRebuild: %d parcels with a relation each, %lld rows rebuilt (raw %lld)\n", Parcels,
                static_cast<long long>(nOurs), static_cast<long long>(nBase));
    std::printf("  TJpvBrwFile::ActualTable %.1f ms, raw SQLite inserts %.1f ms, ratio %.2f\n", Median(ours),
                Median(base), Median(ours) / Median(base));
    Map.reset();
    // Both sides must have written one row per parcel in the last round; otherwise the times do
    // not compare the same work and the exit code is 2.
    return nOurs == Parcels && nOurs == nBase ? 0 : 2;
}
