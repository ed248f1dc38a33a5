// A police accident drawn in the running program as its user draws it: the
// program's entry on a fresh data folder, logged in, with the application's
// graphic file active; level 10 made the active level, the creation started,
// the point placed by the pointer in the map window and the mode accepted.
// The application offers the accidents that have no point yet (the user
// cancels the pick), its record dialog records the accident (answered
// through its seam), and the stored row says it has its object. Deleted
// through the layer, the point takes its record along.
#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/NehodaPolRecords.h"
#include "accidents/data/NehodaRzv.h"
#include "accidents/data/RedNetRecords.h"
#include "accidents/data/Zakres.h"
#include "accidents/dialogs/DbNehodaPolDlg.h"
#include "accidents/support/AccidentProgram.h"
#include "accidents/support/StoredRows.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/controls/Resources.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace dbadminprogramtest {

namespace {

using karbo::test::StoredRow;
using karbo::test::StoreFolder;

// The literals hold Czech letters such as "zakládání", so they are decoded as UTF-8 and this
// source has to stay in that encoding.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The fixture swaps process-wide hooks: the dialog runner, the dialog of the accident level, and
// the class creator of the browser. Each test gives its own answer to the record dialog; the
// browser's answer is the same for all of them.
class DbAdminProgram : public karbo::test::AccidentProgram
{
protected:
    void SetUp() override
    {
        AccidentProgram::SetUp();
        TDbNehodaPolDlg::Register();
        InstallRecordDialogRuns();
        // Kept only after the base set-up and the registrations above, so TearDown brings back the
        // runner that those left in place.
        FOldExec = TAplikRes::ExecDialog;
        // The application's browser of the undrawn accidents: what it offers
        // is noted, the user cancels.
        RegisterClassCreator(karbolinex_pieces::TfrmBrGrf, [this](QVariantMap& Params) {
            // A parameter that is absent or of another type gives a null pointer here, and the
            // opening is then noted as an empty string.
            const auto source = Params.value(u("DataSource")).value<IidaDataSourcePtr>();
            QStringList ids;
            if (source) {
                TidaRecordBuffer row(source);
                // One row buffer serves the whole walk: each RecordRead refills it, and the walk
                // ends at the first failed read or when Next finds no further row.
                for (bool more = source->First(); more && source->RecordRead(row.Data(), false); more = source->Next())
                    ids << row.Get(u("Id")).toString();
            }
            // One entry is added per opening, its ids joined by commas: two undrawn accidents A
            // and B would give the single entry "A,B". The length of the list therefore tells how
            // often the browser was opened.
            Offered << ids.join(u(","));
            return false;
        });
    }
    // The hooks outlive the fixture, and the creator's lambda holds this, so they are put back or
    // cleared before the object goes away.
    void TearDown() override
    {
        TAplikRes::ExecDialog = FOldExec;
        RegisterMaskDlg(TDbNehodaPolDlg::cLevel, nullptr);
        KarbolinexRecordDialog = nullptr;
        KarbolinexSketchDialog = nullptr;
        RegisterClassCreator(karbolinex_pieces::TfrmBrGrf, nullptr);
        AccidentProgram::TearDown();
    }
    // An accident recorded without its point, as an import leaves it.
    static void PutUndrawn(const TGrfIdt& Idt, const QString& Id)
    {
        // The first flag lets the database be created, which the fresh data folder needs; the
        // second lets messages be shown.
        const IDbFilePtr db = Layer()->App()->PrimaryActiveDatabase(Idt.Level, true, true);
        // An ASSERT that fails here leaves this helper only. The calling test goes on and is still
        // marked as failed.
        ASSERT_TRUE(db);
        TNehodaPolRec rec;
        rec.Idt = Idt;
        rec.Id = Id;
        TidaRecordBuffer row(db->GetDataSource());
        ASSERT_TRUE(WriteRow(tNehodaPolDef::Fields(), rec, row.Data()));
        ASSERT_TRUE(db->Write(row.Data())) << db->GetLastErrorStr().toStdString();
        db->Close();
    }

    // The ids offered by the browser, one string for each time it opened.
    QStringList Offered;

private:
    // The dialog runner found in SetUp, for TearDown to restore.
    std::function<int(QDialog&)> FOldExec;
};

// Everything the checks need is collected into locals while the program runs and is judged after
// Run has returned.
TEST_F(DbAdminProgram, ADrawnPoliceAccidentIsRecordedWithItsPointAndDeletedWithIt)
{
    const TMapCoordF where(745000, 1043000);
    QString dialogTitle;
    QStringList storedRow, afterDelete;
    QList<TGrfIdt> drawn;
    // Starts at the value that fails: an ASSERT inside the lambda leaves only the lambda, and the
    // check at the end must not pass on a value that was never read.
    bool pointLeft = true;
    const bool up = Run([&](TMapMainForm&) {
        const auto layer = Layer();
        ASSERT_TRUE(layer);
        // Number 50 gets a record but no object in the graphic file, which makes it the one
        // accident to be offered.
        PutUndrawn(TGrfIdt::Make(1, 10, 0, 50), u("KRPA-5/2026"));
        const auto cfg = std::dynamic_pointer_cast<ILayerGrfCfg>(layer->Cfg());
        ASSERT_TRUE(cfg);
        cfg->SetActiveLevel(10);
        const IMapWindowPtr window = Map->GetGUI()->GetMapWindows()->GetActiveWindow();
        ASSERT_TRUE(window);
        // The user has zoomed in to the crossroads.
        if (const IMapProjectionPtr pr = window->GetProjection())
            pr->SetProjection(pr->ClientDpi(), where, 500, 0);

        // Set before the creation starts, since the record dialog comes up during the calls below.
        // A dialog of another type is rejected, so an unexpected one cannot block the test.
        TAplikRes::ExecDialog = [&](QDialog& d) {
            auto* dlg = dynamic_cast<TDbNehodaPolDlg*>(&d);
            if (!dlg)
                return int(QDialog::Rejected);
            dialogTitle = dlg->windowTitle();
            dlg->IdEdi->setText(u("KRPA-9/2026"));
            // The button is clicked instead of returning Accepted outright, so the dialog's own
            // checks decide and result() reports their outcome.
            dlg->OKBtn->click();
            return dlg->result();
        };
        // Starting the creation has to come first: the mode fetched from the operating mode
        // manager below is the one it set running.
        layer->GrfCreation(dbaCreate);
        const IMapOMDPtr omd = Map->GetOMD();
        const IOperatingModePtr mode = omd->RunningActiveMode();
        ASSERT_TRUE(mode);
        // Pressing and releasing at the same coordinates makes a plain click that places one
        // point.
        mode->PointingDeviceDown(window, where, false);
        mode->PointingDeviceUp(window, where, false);
        omd->Accept();

        const IGrfFilePtr file = layer->ActiveFile(true);
        ASSERT_TRUE(file);
        // Only level 10 is collected, so objects of other levels would not disturb the count.
        file->ReadObjects(pmNone, QString(), [&drawn](const IGrfObjectPtr& Obj) {
            if (Obj->GetIdt().Level == 10)
                drawn << Obj->GetIdt();
        });
        file->Close();
        // The checks below index drawn[0], so the count must be asserted first.
        ASSERT_EQ(drawn.size(), 1) << Messages.join(u("\n")).toStdString();
        const QString folder = StoreFolder(layer->ActiveDatabaseName());
        const QString table = layer->ActiveTableName() + cNehPolSuffix;
        // The point and its record share the object number, which is how the row is found from the
        // drawn object.
        storedRow = StoredRow(folder, table, drawn[0].Number, {u("Id"), u("GrfObj")});

        // Delete takes no argument and works on the selection, so the work is activated first,
        // then the one point selected, then the deletion called.
        layer->WorkActivate(SelectWorkName, layer->ActiveTableName(), layer->ActivePassword(), TGrfIdt());
        layer->SelectFile()->Make({drawn[0]});
        layer->Delete();
        afterDelete = StoredRow(folder, table, drawn[0].Number, {u("Id")});
        // Opened anew, because the earlier handle was closed before the deletion.
        const IGrfFilePtr again = layer->ActiveFile(true);
        ASSERT_TRUE(again);
        pointLeft = again->ObjectExists(drawn[0]);
        again->Close();
    });
    ASSERT_TRUE(up) << Messages.join(u("\n")).toStdString();
    // Comparing the whole list also proves that the browser opened exactly once.
    EXPECT_EQ(Offered, QStringList{u("KRPA-5/2026")}) << "the accident without its point";
    EXPECT_TRUE(dialogTitle.contains(u(" - zakládání"))) << dialogTitle.toStdString();
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_NE(drawn[0].Number, 50) << "the pick was cancelled: a new accident";
    // The "1" is the GrfObj column: the record knows that it has its point.
    EXPECT_EQ(storedRow, (QStringList{u("KRPA-9/2026"), u("1")}));
    EXPECT_FALSE(pointLeft);
    EXPECT_TRUE(afterDelete.isEmpty()) << afterDelete.join(u("|")).toStdString();
}

// In the RZV variant a collision place deleted by its user takes its sketch
// along: the sketch objects leave the file and their records the sketch
// table; another accident's sketch stays.
TEST_F(DbAdminProgram, ADeletedCollisionPlaceTakesItsSketchAlong)
{
    // Stored before Run, so the variable is already there when the program starts.
    StoreVar(u("rzv"), u("true"));
    QStringList left;
    // Neither -1 nor the true below is an expected result, so a body that leaves early cannot
    // pass.
    int recordsLeft = -1;
    bool placeLeft = true;
    const bool up = Run([&](TMapMainForm&) {
        const auto layer = Layer();
        ASSERT_TRUE(layer);
        const IGrfFilePtr file = layer->ActiveFile(true);
        ASSERT_TRUE(file);
        IZakresFilePtr sketches;
        // The first flag is true here, where rows are added, and false when the table is reopened
        // for reading at the end.
        ASSERT_TRUE(TZakresFile::Open(QString(), layer->ActiveDatabaseName(), layer->ActiveTableName() + cZakresSuffix,
                                      layer->ActivePassword(), true, false, sketches));
        const IDbFilePtr places = layer->App()->PrimaryActiveDatabase(11, true, true);
        ASSERT_TRUE(places);
        // The loop number serves as object number, offset and id: 1 gives the point at x 745100
        // with id "RZV-1", 2 the one at 745200 with "RZV-2".
        for (int32_t n : {1, 2}) {
            auto place = NewMapObject<TObjPoint>();
            place->SetIdt(TGrfIdt::Make(1, 11, 0, n));
            place->SetOrigin(TMapCoordF(745000 + 100 * n, 1043000));
            place->SetStyle(0, u("11\\-1"));
            ASSERT_TRUE(file->ObjectInsert(place, false));
            TNehodaRzvRec rec;
            // The record takes the identifier of its point, which ties the two together.
            rec.Idt = place->GetIdt();
            rec.IdNeh = u("RZV-%1").arg(n);
            rec.Zakres = true;
            TidaRecordBuffer row(places->GetDataSource());
            ASSERT_TRUE(WriteRow(tNehodaRzvDef::Fields(), rec, row.Data()));
            ASSERT_TRUE(places->Write(row.Data()));
        }
        places->Close();
        // Two sketch objects of the first accident, one of the second.
        const QList<TGrfIdt> sketch = {TGrfIdt::Make(2, 20, 1, 1), TGrfIdt::Make(2, 23, 1, 2), TGrfIdt::Make(2, 20, 2, 3)};
        for (const TGrfIdt& idt : sketch) {
            auto line = NewMapObject<TObjLine>();
            line->SetIdt(idt);
            line->SetElements({TDynCoordFArray{TMapCoordF(745000, 1043000), TMapCoordF(745010, 1043000 + idt.Number)}});
            ASSERT_TRUE(file->ObjectInsert(line, false));
            TZakresRec z;
            z.Idt = idt;
            z.Id = idt.Number;
            ASSERT_TRUE(sketches->Add(z));
        }
        // The sketch table and the graphic file are both closed before the layer starts deleting.
        sketches->Close();
        file->Close();

        layer->WorkActivate(SelectWorkName, layer->ActiveTableName(), layer->ActivePassword(), TGrfIdt());
        // Only the place is selected, not its sketch lines, so if those vanish it is the deletion
        // of the place that took them.
        layer->SelectFile()->Make({TGrfIdt::Make(1, 11, 0, 1)});
        layer->Delete();

        const IGrfFilePtr after = layer->ActiveFile(true);
        ASSERT_TRUE(after);
        placeLeft = after->ObjectExists(TGrfIdt::Make(1, 11, 0, 1));
        after->ReadObjects(pmNone, QString(), [&left](const IGrfObjectPtr& Obj) {
            // The filter leaves out the places on level 11; without it the surviving second place
            // would be listed too.
            if (Obj->GetIdt().Level >= 20)
                left << QStringLiteral("%1/%2/%3").arg(Obj->GetIdt().Level).arg(Obj->GetIdt().Specif).arg(Obj->GetIdt().Number);
        });
        after->Close();
        IZakresFilePtr table;
        ASSERT_TRUE(TZakresFile::Open(QString(), layer->ActiveDatabaseName(), layer->ActiveTableName() + cZakresSuffix,
                                      layer->ActivePassword(), false, false, table));
        recordsLeft = 0;
        // All three keys are tried again; only 20/2/3 should still be found, which gives the
        // expected count of 1.
        for (const TGrfIdt& idt : sketch) {
            TZakresRec z;
            if (table->Read(idt, z))
                ++recordsLeft;
        }
        table->Close();
    });
    ASSERT_TRUE(up) << Messages.join(u("\n")).toStdString();
    EXPECT_FALSE(placeLeft) << Messages.join(u("\n")).toStdString();
    EXPECT_EQ(left, QStringList{u("20/2/3")});
    EXPECT_EQ(recordsLeft, 1);
}

} // namespace

} // namespace dbadminprogramtest
