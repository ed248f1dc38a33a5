// The bulk update of internal databases (TDbUpdateDlg.StartBtnClick) over
// 100 000 objects of one level with their records, one field changed: each
// record read, the field copied in, its object read, accepted, checked for
// locks, the record written and the object replaced, each under its own
// save point of the run's one transaction. Against one UPDATE setting the
// same field on the same rows through SQLite's C API on the same store
// file. Three rounds each, the sides one after the other, each round
// writing a new value; the medians, their ratio and the time per record,
// with the archive of changes off and on. "once" as the argument runs one
// update alone (BenchGrowth.h).
#include "BenchColumnRounds.h"
#include "BenchFileLayer.h"
#include "BenchGrowth.h"
#include "BenchRawStore.h"
#include "GrfBenchStore.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/tools/DbUpdateDlg.h"
#include "../tests/support/ProgressLines.h"
#include "../tests/support/SysAdminDouble.h"

#include <QApplication>

#include <cstdio>

namespace {

// The measured size; DBUPDATEBENCH_RECORDS runs a smaller one (for trying
// changes quickly).
const int Records = qEnvironmentVariableIsSet("DBUPDATEBENCH_RECORDS")
                        ? qEnvironmentVariableIntValue("DBUPDATEBENCH_RECORDS")
                        : 100000;
constexpr int Rounds = 3;
constexpr uint16_t Level = 1;
constexpr int ValueField = 5;
const QString Grf = QStringLiteral("MAPA");
const QString DbTable = QStringLiteral("MAPA_U1");

// The level lets the user set styles and labels: the run keeps them.
class TBenchApp : public TBenchValueApp
{
public:
    int GetPrimaryDatabaseCount() override { return 1; }
    bool GetPrimaryDatabaseExists(uint16_t L) override { return L == Level; }
    bool FileAccessAction(const QString&, uint16_t, TDBAction, QString&) override { return true; }
    bool AcceptObject(TDBAction, IGrfObject&, QString&) override { return true; }
    TGrfAppLevelRec GetLevel(uint16_t L) override
    {
        TGrfAppLevelRec rec;
        rec.Number = L;
        rec.AllowEditAttributes = true;
        rec.AllowEditLabelText = true;
        return rec;
    }
    TGrfAppDatabaseRec GetDatabaseRec(int Index) override
    {
        TGrfAppDatabaseRec rec = TBenchValueApp::GetDatabaseRec(Index);
        for (const TidaField& f : rec.FieldDef) {
            TWizardField w;
            w.Name = f.Name;
            w.ReadOnly = rec.WizardDef.size() < 4;
            rec.WizardDef << w;
        }
        return rec;
    }
};

using TBenchLayers = TBenchFileLayers<TBenchApp>;

struct TBench
{
    grfbench::TStore Store{QStringLiteral("Bench")};
    std::shared_ptr<TBenchLayers> Layers = std::make_shared<TBenchLayers>();
    sqlite3* Raw = nullptr;
    // The reading question answered No; no other message waits.
    TMessagePresenterScope Presenter{[](TAniDialogType Kind, TMsgAlign, const QString&, const QString&, int, bool,
                                        bool, bool& Checked) {
        Checked = false;
        return Kind != dtQST;
    }};

    // The run's list of remarks, kept instead of shown; a clean run has none.
    std::shared_ptr<karbo::test::TProgressLines> Lines = std::make_shared<karbo::test::TProgressLines>();
    TProgressPresenterScope Progress{Lines};

    TBench()
    {
        RegisterMapObjectClass<TObjLevels>(128);
        RegisterGrfObjectClasses();
        Layers->Grf->Db = Store.Db;
        Layers->Grf->Table = Grf;
        Layers->Grf->App->Db = Store.Db;
        Layers->Grf->App->Grf = Grf;
        Layers->Grf->App->DbTable = DbTable;
        Map->SetLayers(Layers);
        Map->SetSysAdmin(std::make_shared<karbo::test::TSysAdminDouble>(5));
        const IGrfFilePtr file = Store.Open(Grf);
        auto levels = NewMapObject<TObjLevels>();
        levels->AddLevel(Level, QStringLiteral("Silnice"));
        file->ObjectWrite(levels, false);
        grfbench::TStore::Fill(file, Records, [](int i) {
            auto p = NewMapObject<TObjPoint>();
            p->SetIdt(TGrfIdt::Make(1, Level, 0, i + 1));
            p->SetOrigin(TMapCoordF(1000 + (i % 300) * 10, 2000 + (i / 300) * 10));
            return std::static_pointer_cast<IGrfObject>(p);
        });
        FillValueRecords(Layers->Grf->App->PrimaryActiveDatabase(Level, true, false), Level, Records);
        Raw = OpenRawStore(Store.Dir.path(), SQLITE_OPEN_READWRITE);
    }
    ~TBench()
    {
        sqlite3_close(Raw);
        Map->SetLayers(nullptr);
    }

    int Run(int Value)
    {
        TDbUpdateDlg dialog;
        if (!dialog.Prepare()) {
            std::fprintf(stderr, "the dialog found no level\n");
            std::exit(1);
        }
        dialog.show();
        auto* editor = dialog.findChild<TcrNumericEdit*>(TDbUpdateDlg::EditorName(QStringLiteral("ED"), Level,
                                                                                   ValueField));
        if (!editor) {
            std::fprintf(stderr, "no editor of the value\n");
            std::exit(1);
        }
        editor->SetValue(Value);
        dialog.EditorChanged(editor);
        dialog.StartBtnClick();
        dialog.hide();
        return Value;
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TBench bench;
    const TBenchColumn column{bench.Raw, DbTable, QStringLiteral("Hodnota")};
    // One run alone, without the archive, for the growth benchmark.
    if (argc > 1 && QByteArray(argv[1]) == grfbench::OnceArgument)
        return grfbench::RunOnce(Records, [&] { return int(column.Holding(bench.Run(1))); });
    return RunColumnRounds("TDbUpdateDlg.StartBtnClick", Records, Rounds, column,
                           [&bench](int Value) { return bench.Run(Value); },
                           [&bench] {
                               for (const QString& line : bench.Lines->Lines.mid(0, 5))
                                   std::fprintf(stderr, "  %s\n", qPrintable(line));
                           });
}
