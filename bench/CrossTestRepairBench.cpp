// The cross test's repair mode (TCrossTestDlg.OkBtnClick on the page of the
// primary databases) over 100 000 records of a level's database, with one
// test, registered here, that sets one column of every record: each record
// read, tested and written in the run's transaction, its graphic object
// looked up. Against one UPDATE setting the same column
// on the same rows through SQLite's C API on the same store file. Three
// rounds each, the sides one after the other, each round writing a new
// value; the medians, their ratio and the time per record, with the archive
// of changes off and on.
#include "BenchSize.h"
#include "BenchColumnRounds.h"
#include "BenchFileLayer.h"
#include "BenchRawStore.h"
#include "GrfBenchStore.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/server/ArchiveMgr.h"
#include "kernel/tools/CrossTestDlg.h"
#include "../tests/support/SysAdminDouble.h"

#include <QApplication>
#include <QRadioButton>

#include "kernel/controls/PageControl.h"

#include <cstdio>
#include <vector>

namespace {

const int Records = BenchSize(100000, 100);
constexpr int Rounds = 3;
constexpr uint16_t Level = 1;
const QString Grf = QStringLiteral("MAPA");
const QString DbTable = QStringLiteral("MAPA_L1");

using TBenchApp = TBenchValueApp;
using TBenchLayers = TBenchFileLayers<TBenchApp>;

// The dialog with the one test that sets the value of the round.
class TBenchDlg : public TCrossTestDlg
{
public:
    int Value = 0;
    IDbFilePtr Columns;

protected:
    void FormCreate() override
    {
        AddTest(ttDb, QStringLiteral("BenchValue"), QStringLiteral("Hodnota"), QString(), taRepair, {}, {}, {},
                [this](const QString&, const IGrfObjectPtr&, void* Rec, QString& Error, QString& Repair) {
                    Error = QStringLiteral("hodnota");
                    Repair = QStringLiteral("nastavena");
                    Columns->GetDataSource()->SetValue(Rec, QStringLiteral("Hodnota"), Value);
                    return trRepair;
                });
    }
};

struct TBench
{
    grfbench::TStore Store{QStringLiteral("Bench")};
    std::shared_ptr<TBenchLayers> Layers = std::make_shared<TBenchLayers>();
    sqlite3* Raw = nullptr;

    TBench()
    {
        RegisterMapObjectClass<TObjLevels>(128);
        Layers->Grf->Db = Store.Db;
        Layers->Grf->Table = Grf;
        Layers->Grf->App->Db = Store.Db;
        Layers->Grf->App->Grf = Grf;
        Layers->Grf->App->DbTable = DbTable;
        Map->SetLayers(Layers);
        Map->SetSysAdmin(std::make_shared<karbo::test::TSysAdminDouble>(5));
        const IGrfFilePtr file = Layers->Grf->ActiveFile(false);
        auto levels = NewMapObject<TObjLevels>();
        levels->AddLevel(Level, QStringLiteral("Silnice"));
        file->ObjectWrite(levels, false);
        FillValueRecords(Layers->Grf->App->PrimaryActiveDatabase(Level, true, false), Level, Records);
        Raw = OpenRawStore(Store.Dir.path(), SQLITE_OPEN_READWRITE);
    }
    ~TBench()
    {
        sqlite3_close(Raw);
        Map->SetLayers(nullptr);
    }

    int Repair(int Value)
    {
        TBenchDlg dialog;
        dialog.Init();
        dialog.Value = Value;
        dialog.Columns = Layers->Grf->App->PrimaryActiveDatabase(Level, false, false);
        dialog.show();
        dialog.PageControl->SetTabIndex(1);
        dialog.SetTestUse(0, true);
        dialog.RepairChk->setChecked(true);
        dialog.OkBtnClick();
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
    return RunColumnRounds("TCrossTestDlg.OkBtnClick repair", Records, Rounds, column,
                           [&bench](int Value) { return bench.Repair(Value); });
}
