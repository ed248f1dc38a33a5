// Saved code-book changes applied by the graphic-file layer
// (TLayerGRF.FileCodeChanges: the change log read, the application table
// opened with its definition, the records holding an old code read and
// rewritten in one transaction; the read takes the key and the code field
// alone, as a run without an archive does) against one UPDATE with a CASE over
// the same mapping, run through the SQLite C API on a plain table of the
// same rows. 100 000 records with codes 0 to 39; a log of 20 changes moves
// the codes 0..19 to 20..39 and a second log moves them back, so that every
// round rewrites the same half of the records. Seven rounds, both sides one
// after the other, so that the medians hold on a busy machine; prints the
// median times and their ratio.
#include "BenchTiming.h"
#include "GrfBenchObjects.h"
#include "GrfBenchStore.h"
#include "kernel/browsers/CodeChanges.h"
#include "kernel/layers/grf/GrfCodeChanges.h"
#include "../tests/support/EngineSession.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

const int Records = BenchSize(100000, 100);
// Half of the code range: CodeOf spreads over 2 * Changes codes and the logs shift by Changes. The
// SQL in RawUpperCount and the text printed by main hold the border as the literals 20 and 19, so
// they must change along with it.
constexpr int Changes = 20;
// Counted from zero, even rounds go forward and odd ones back: four forward, three back, and the
// run ends on a forward one.
constexpr int Rounds = 7;
const QString Table = QStringLiteral("ROADS");
const QString Applic = QStringLiteral("applic");
const QString CodeBook = QStringLiteral("Druhy");

int64_t CodeOf(int I)
{
    return (I * 7919) % (2 * Changes);
}

class TBenchApp : public IGrfAppInterface
{
public:
    // Empty until the constructor of TBench puts in its one record; UpperCount takes first() and
    // relies on it.
    TGrfAppDatabaseRecs Databases;
    int GetDatabaseCount() override { return int(Databases.size()); }
    TGrfAppDatabaseRec GetDatabaseRec(int Index) override { return Databases.value(Index); }
};

// Holds both sides with the same rows. The file behind Raw lies in Store.Dir, and the destructor
// closes it before the members, Store among them, are destroyed.
struct TBench
{
    grfbench::TStore Store{QStringLiteral("Bench")};
    grfbench::TDrawnLayer Layer{Table, false};
    std::shared_ptr<TBenchApp> App = std::make_shared<TBenchApp>();
    sqlite3* Raw = nullptr;

    TBench()
    {
        AddEngineSession(*Store.Ida, Applic);
        TGrfAppDatabaseRec rec;
        // Joined to the layer's table name this gives ROADS_ACC. Apply passes ROADS alone; the
        // suffix reaches the layer through App.
        rec.SuffixName = QStringLiteral("_ACC");
        rec.Version = TVersion::Make(1, 0);
        rec.FieldDef = MakeIdaFields({TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
                                      TidaField::Make("Num", "", idaInt64, 0, fmData, "Kód"),
                                      TidaField::Make("Txt", "", idaUniString, 40, fmData, "Text")});
        rec.IndexDef = MakeIdaIndices({TidaIndex::Make("Id", "Id", "Číslo", true, true, false, false)});
        TWizardField id, num, txt;
        id.Name = QStringLiteral("Id");
        num.Name = QStringLiteral("Num");
        // Ties Num to the code book that the log entries name; Id and Txt get a name alone.
        num.DataType = wtCodeBook;
        num.Params = CodeBook;
        txt.Name = QStringLiteral("Txt");
        rec.WizardDef = {id, num, txt};
        const IidaSessionPtr session = Store.Ida->SessionOpen(Applic);
        TIdaError error;
        const auto file = TIdaFile::Open(session, Store.Db, Table + rec.SuffixName, QString(), rec.FieldDef,
                                         rec.IndexDef, TidaTableInfo::Make(ftAppDatabase, rec.Version, 0),
                                         {ooCanCreate}, error);
        if (!file) {
            std::fprintf(stderr, "cannot create the table: %s\n", qPrintable(IdaErrorToStr(error)));
            std::exit(1);
        }
        // Known only once the table is open, and needed in rec before rec is copied into App
        // below.
        rec.RecordSize = file->RecordSize();
        const IidaDataSourcePtr t = file->GetDataSource();
        const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(t);
        // One transaction around the whole fill spares a commit for every record.
        table->GetDatabase()->TransactionStart(false);
        std::vector<char> buf(size_t(file->RecordSize()), 0);
        for (int i = 0; i < Records; ++i) {
            t->SetValue(buf.data(), QStringLiteral("Id"), i);
            t->SetValue(buf.data(), QStringLiteral("Num"), qlonglong(CodeOf(i)));
            t->SetValue(buf.data(), QStringLiteral("Txt"), QStringLiteral("záznam %1").arg(i));
            file->RecordWrite(buf.data());
            // The one buffer serves every record, so it is nulled before the next values go in.
            t->RecordNull(buf.data());
        }
        table->GetDatabase()->TransactionCommit();
        file->Close();
        App->Databases = {rec};
        Layer.Grf->SetApp(App);
        for (const bool back : {false, true}) {
            const ICodeChangesPtr log =
                TCodeChanges::Open(session, Store.Db, QStringLiteral("_CHG_") + LogName(back), true, error);
            // For k = 3 the forward log holds 3 to 23 and the backward log 23 to 3.
            for (int k = 0; k < Changes; ++k)
                log->Write(CodeBook, back ? k + Changes : k, back ? k : k + Changes, QString());
            log->Close();
        }
        MakeRaw();
    }
    ~TBench()
    {
        if (Raw)
            sqlite3_close(Raw);
    }
    // Used twice: after _CHG_ in the name a log is opened by, and alone as the text Apply looks
    // for in the dialog's tree. Both uses must agree, or Apply finds no item to choose.
    static QString LogName(bool Back) { return Back ? QStringLiteral("back") : QStringLiteral("fwd"); }

    void MakeRaw()
    {
        sqlite3_open((Store.Dir.path() + QStringLiteral("/raw.sqlite")).toUtf8().constData(), &Raw);
        // Id becomes SQLite's rowid, and Num has no index, so the UPDATE has to scan the table for
        // its rows.
        sqlite3_exec(Raw, "CREATE TABLE acc (Id INTEGER PRIMARY KEY, Num INTEGER, Txt TEXT)", nullptr, nullptr,
                     nullptr);
        sqlite3_exec(Raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(Raw, "INSERT INTO acc VALUES (?, ?, ?)", -1, &s, nullptr);
        for (int i = 0; i < Records; ++i) {
            const QByteArray txt = QStringLiteral("záznam %1").arg(i).toUtf8();
            sqlite3_bind_int(s, 1, i);
            sqlite3_bind_int64(s, 2, CodeOf(i));
            // SQLITE_TRANSIENT makes SQLite copy the text, so the binding does not depend on txt,
            // which ends with each pass.
            sqlite3_bind_text(s, 3, txt.constData(), int(txt.size()), SQLITE_TRANSIENT);
            sqlite3_step(s);
            // Reset readies the statement for the next row but keeps its bindings; all three are
            // bound anew in each pass.
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_exec(Raw, "COMMIT", nullptr, nullptr, nullptr);
    }

    // The layer's run, the dialog answered with the log.
    double Apply(bool Back)
    {
        QTimer timer;
        timer.setInterval(1);
        // FileCodeChanges does not return while its modal dialog is open, so the answer has to
        // come from a timer running in the dialog's own event loop. It is started before the call
        // and tries again every millisecond.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dlg = dynamic_cast<TCodeChangesDlg*>(QApplication::activeModalWidget());
            // Not ready yet: no such dialog is active, or its tree does not list both logs. The
            // next tick looks again.
            if (!dlg || dlg->Tree->topLevelItemCount() < 2)
                return;
            // Stopped before the click, so that no later tick answers a second time.
            timer.stop();
            dlg->Tree->setCurrentItem(dlg->Tree->findItems(LogName(Back), Qt::MatchExactly, 0).value(0));
            dlg->OkBtn->click();
        });
        timer.start();
        Layer.Grf->FileCodeChanges(Table);
        // A constant, not a result: main finds out whether the codes moved from UpperCount.
        return 1;
    }

    // One UPDATE with a CASE over the same mapping, in one transaction.
    double Update(bool Back)
    {
        QByteArray sql = "UPDATE acc SET Num = CASE Num";
        QByteArray in;
        for (int k = 0; k < Changes; ++k) {
            const int from = Back ? k + Changes : k;
            const int to = Back ? k : k + Changes;
            sql += " WHEN " + QByteArray::number(from) + " THEN " + QByteArray::number(to);
            in += (k ? "," : "") + QByteArray::number(from);
        }
        // A CASE without ELSE gives NULL for a code it does not list, so the WHERE must name
        // exactly the codes of the WHEN branches. Backward it reads: WHEN 20 THEN 0 ... WHERE Num
        // IN (20,21,...,39).
        sql += " END WHERE Num IN (" + in + ")";
        sqlite3_exec(Raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(Raw, sql.constData(), nullptr, nullptr, nullptr);
        const int changed = sqlite3_changes(Raw);
        sqlite3_exec(Raw, "COMMIT", nullptr, nullptr, nullptr);
        return changed;
    }

    // The rows of each side holding a code of the upper half.
    int64_t UpperCount()
    {
        const IidaSessionPtr session = Store.Ida->SessionOpen(Applic);
        const TGrfAppDatabaseRec& rec = App->Databases.first();
        TIdaError error;
        const auto file = TIdaFile::Open(session, Store.Db, Table + rec.SuffixName, QString(), rec.FieldDef,
                                         rec.IndexDef, TidaTableInfo(), {}, error);
        int64_t n = 0;
        const IidaDataSourcePtr t = file->GetDataSource();
        // The comparison binds tighter than the addition, so each record adds 1 or 0. A complete
        // forward run leaves no code under 20 and the count equals Records; a complete backward
        // run leaves 0.
        file->ReadRecords(pmNone, QString(), QString(), false, rdForward,
                          [&](void* r) { n += t->GetTrueValue(r, QStringLiteral("Num")).toLongLong() >= Changes; });
        file->Close();
        return n;
    }
    int64_t RawUpperCount()
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(Raw, "SELECT COUNT(*) FROM acc WHERE Num >= 20", -1, &s, nullptr);
        sqlite3_step(s);
        const int64_t n = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return n;
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform when the QApplication is built, so this has to come first; the dialog
    // then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TBench bench;
    std::vector<double> mine, base;
    for (int round = 0; round < Rounds; ++round) {
        const bool back = round % 2 == 1;
        mine.push_back(Millis([&] { return bench.Apply(back); }));
        base.push_back(Millis([&] { return bench.Update(back); }));
        const int64_t upper = bench.UpperCount();
        // Compares the counts, not the rows one by one, and outside the timed calls. If the layer
        // changed nothing in the first round, it would show 50 000 against 100 000 and end the
        // run.
        if (upper != bench.RawUpperCount()) {
            std::fprintf(stderr, "round %d: the two sides differ (%lld against %lld)\n", round + 1,
                         static_cast<long long>(upper), static_cast<long long>(bench.RawUpperCount()));
            return 1;
        }
        std::printf("round %d: FileCodeChanges %.1f ms, UPDATE with CASE %.1f ms (%lld codes above 19)\n",
                    round + 1, mine.back(), base.back(), static_cast<long long>(upper));
    }
    std::printf("%d records, %d changes\n", Records, Changes);
    // A ratio above 1 means that the layer took longer than the plain UPDATE.
    std::printf("%-44s %9.1f ms against %9.1f ms UPDATE with CASE: %.2fx\n", "TLayerGRF.FileCodeChanges",
                Median(mine), Median(base), Median(mine) / Median(base));
    return 0;
}
