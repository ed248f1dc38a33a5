// The fast delete (TFastDeleteDlg.OkBtnClick with two kinds on three of six
// levels checked) over a graphic file of 100 000 lines and areas, half of
// which it deletes by key ranges in one transaction, keeping the file's
// system information and its spatial index in step. Against one
// DELETE FROM <table> WHERE Kind IN (...) AND Level IN (...) through
// SQLite's C API on a copy of the same store (its spatial index kept by the
// store's own triggers). The file has no level databases, document links or
// locks, so both sides delete the same rows. Each of three rounds builds a
// new file; the medians and their ratio.
#include "BenchFileLayer.h"
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "GrfBenchObjects.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/tools/FastDeleteDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

// FASTDELETE_OBJECTS runs a smaller file (for trying changes quickly).
const int Objects = qEnvironmentVariableIsSet("FASTDELETE_OBJECTS") ? qEnvironmentVariableIntValue("FASTDELETE_OBJECTS") : BenchSize(100000, 300);
const int Rounds = qEnvironmentVariableIsSet("FASTDELETE_ROUNDS") ? qEnvironmentVariableIntValue("FASTDELETE_ROUNDS") : 3;
constexpr int Levels = 6;
const QString Grf = QStringLiteral("MAPA");
const QList<int> DeletedKinds{2, 3};
const QList<int> DeletedLevels{1, 2, 3};

// The application of the file: no level databases.
class TNoDatabasesApp : public TGrfAppInterface
{
public:
    int GetDatabaseCount() override { return 0; }
    int GetPrimaryDatabaseIndex(uint16_t) override { return -1; }
};
using TLayers = TBenchFileLayers<TNoDatabasesApp>;

long long Count(sqlite3* Raw, const QByteArray& Sql)
{
    sqlite3_stmt* s = nullptr;
    long long n = -1;
    if (sqlite3_prepare_v2(Raw, Sql.constData(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

const QByteArray Deleted = "Kind IN (2, 3) AND Level IN (1, 2, 3)";

struct TRound
{
    grfbench::TStore Store{QStringLiteral("Bench")};
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    QTemporaryDir CopyDir;
    sqlite3* Copy = nullptr;

    TRound()
    {
        const IGrfFilePtr file = Store.Open(Grf);
        grfbench::WriteLevelsAndPalette(file, Levels);
        QRandomGenerator rnd(7);
        const double side = grfbench::SideFor(Objects);
        // Object i: a line or an area on one of the levels 1 to 3 in the
        // first half, of the levels 4 to 6 in the second; the kinds take
        // turns.
        grfbench::TStore::Fill(file, Objects, [&](int i) {
            const int level = 1 + i % 3 + (i < Objects / 2 ? 0 : 3);
            const TGrfIdt idt = TGrfIdt::Make(uint8_t(2 + (i / 3) % 2), uint16_t(level), 0, i + 1);
            return grfbench::MakeDrawnObject(idt, side, rnd);
        });
        Layers->Grf->Db = Store.Db;
        Layers->Grf->Table = Grf;
        Map->SetLayers(Layers);
        // The baseline's copy, made before the tool changes anything.
        sqlite3* raw = OpenRawStore(Store.Dir.path(), SQLITE_OPEN_READWRITE);
        const QByteArray into =
            QStringLiteral("VACUUM INTO '%1/%2'").arg(CopyDir.path(), EngineStoreFileName).toUtf8();
        const bool copied = raw && ExecRawSql(raw, into.constData());
        sqlite3_close(raw);
        Copy = copied ? OpenRawStore(CopyDir.path(), SQLITE_OPEN_READWRITE) : nullptr;
        if (!Copy)
            std::exit(1);
    }
    ~TRound()
    {
        sqlite3_close(Copy);
        Map->SetLayers(nullptr);
    }

    // The objects of the deleted kinds and levels left in the file.
    long long Left(sqlite3* Raw) { return Count(Raw, QByteArray("SELECT COUNT(*) FROM \"MAPA\" WHERE " + Deleted)); }
    long long All(sqlite3* Raw) { return Count(Raw, "SELECT COUNT(*) FROM \"MAPA\""); }

    bool Tool()
    {
        const TMessagePresenterScope yes([](TAniDialogType, TMsgAlign, const QString&, const QString&, int, bool,
                                            bool, bool&) { return true; });
        TFastDeleteDlg dialog;
        if (!dialog.Prepare({Store.Db, Grf, QString()}))
            return false;
        // The system information is kept by the deletion itself; its
        // recomputation is a choice of its own.
        dialog.CalcChk->setChecked(false);
        for (TcrTreeView* tree : {dialog.KindTree, dialog.LevelTree}) {
            const QList<int>& numbers = tree == dialog.KindTree ? DeletedKinds : DeletedLevels;
            for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
                if (const auto* d = tree->GetNodeData<TFastDeleteDlg::TNode>(n); d && numbers.contains(d->Number))
                    tree->SetCheckState(n, csCheckedNormal);
        }
        dialog.OkBtnClick();
        return dialog.result() == QDialog::Accepted;
    }
    bool Raw() { return ExecRawSql(Copy, QByteArray("DELETE FROM \"MAPA\" WHERE " + Deleted).constData()); }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<double> mine, base;
    for (int round = 0; round < Rounds; ++round) {
        TRound r;
        sqlite3* original = OpenRawStore(r.Store.Dir.path());
        if (r.Left(original) != Objects / 2 || r.Left(r.Copy) != Objects / 2) {
            std::fprintf(stderr, "the file holds %lld objects to delete, not %d\n", r.Left(original), Objects / 2);
            return 1;
        }
        const long long before = r.All(original);
        bool done = false;
        mine.push_back(Millis([&] { return done = r.Tool(); }));
        const long long left = r.Left(original), all = r.All(original);
        sqlite3_close(original);
        if (!done || left != 0 || all != before - Objects / 2) {
            std::fprintf(stderr, "the tool %s, %lld objects to delete left, %lld rows in all\n",
                         done ? "ended" : "did not end", left, all);
            return 1;
        }
        base.push_back(Millis([&] { return r.Raw(); }));
        if (r.Left(r.Copy) != 0) {
            std::fprintf(stderr, "the DELETE left %lld objects\n", r.Left(r.Copy));
            return 1;
        }
        std::printf("round %d: fast delete %.1f ms, DELETE %.1f ms\n", round + 1, mine.back(), base.back());
    }
    const double m = Median(mine), b = Median(base);
    std::printf("TFastDeleteDlg.OkBtnClick, %d of %d objects: median %.1f ms; "
                "DELETE FROM ... WHERE Kind IN (...) AND Level IN (...): median %.1f ms; ratio %.2f\n",
                Objects / 2, Objects, m, b, m / b);
    return 0;
}
