// Collision places entered as their user does it in the running program of
// the "rzv" installation: the program's entry on a fresh data folder, logged
// in, with the application's graphic file active; a point of level 11 placed
// in it; its record created through the level's dialog with the protocol
// picked from the protocol database (a SQLite store reached through the
// SQLite ODBC driver); the stored row read back from the store file; the
// place picked in its record browser "Db_NehRzv" and drawn with its case
// number as its label. And the protocol database's connection set through
// its command.
#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/browsers/BrGrf.h"
#include "accidents/data/NehodaRzv.h"
#include "accidents/dialogs/BrwRzvDb.h"
#include "accidents/dialogs/DbNehodaRzvDlg.h"
#include "accidents/dialogs/PristupDb.h"
#include "accidents/support/AccidentProgram.h"
#include "accidents/support/StoredRows.h"
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/browsers/grf/GrfBrw.h"
#include "kernel/controls/Resources.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/ObjPoint.h"
#include "tests/accidents/data/OdbcStore.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace dbnehodarzvprogramtest {

namespace {

namespace odbc = karbo::test::odbc;

// Decodes the literal as UTF-8, so text with Czech letters such as "řidič" compares equal to what
// the store and the widgets give back.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// odbc::Reset runs these statements before each test. The table has a single row, which is why the
// protocol browser's title is expected to count 1 and why its OK button can be clicked without
// choosing a row first.
const QStringList cProtocols{
    u("CREATE TABLE Protokoly (CJ TEXT, _406 TEXT, SKODA TEXT, DCN TEXT, MISTO TEXT)"),
    u("INSERT INTO Protokoly VALUES ('WDLO-4321/2026', 'řidič', '15000 Kč', '2026-03-04 17:45:00', 'Na návsi')"),
};

// The dialog seam and the class creators live outside the fixture object, so SetUp keeps what it
// replaces and TearDown puts it back or clears it. Otherwise later tests in the same process would
// meet these dialogs.
class DbNehodaRzvProgram : public karbo::test::AccidentProgram
{
protected:
    void SetUp() override
    {
        AccidentProgram::SetUp();
        QString why;
        // A fatal failure here ends SetUp and the test body is not run, so no test works on a
        // half-filled protocol table.
        ASSERT_TRUE(odbc::Reset(cProtocols, why)) << why.toStdString();
        StoreVar(u("rzv"), u("true"));
        // What the executable registers: the level's record dialog, the
        // connection dialogs, the browser of graphic objects with the
        // application's in its place.
        TDbNehodaRZVDlg::Register();
        TfrmPristupDb::Register();
        // Kept before a test body assigns its own answerer to the seam.
        FOldExec = TAplikRes::ExecDialog;
        // Has to be read before the next line registers the browser, or TearDown would put back
        // this test's creator instead of the earlier one.
        FOldGrfBrw = FindClassCreator(QStringLiteral("TGrfBrw"));
        TGrfBrw::Register();
        TfrmBrGrf::Register();
        // The creator just registered is looked up while the lambda is being built, before the new
        // registration takes its place. The wrapper therefore calls the real creator; looking it
        // up inside the body would find the wrapper itself and recurse without end.
        RegisterClassCreator(QStringLiteral("TfrmBrGrf"),
                             [this, run = FindClassCreator(QStringLiteral("TfrmBrGrf"))](QVariantMap& Params) {
                                 BrowserNames << Params.value(QStringLiteral("Name")).toString();
                                 return run(Params);
                             });
    }
    void TearDown() override
    {
        TAplikRes::ExecDialog = FOldExec;
        // A null creator takes the registration away. For "TfrmBrGrf" this matters most, because
        // its wrapper captures this fixture and would point to a destroyed object once the test is
        // over.
        RegisterMaskDlg(TDbNehodaRZVDlg::cLevel, nullptr);
        for (const char* name : {"TfrmPristupDb", "TfrmProtDb", "TfrmBrGrf"})
            RegisterClassCreator(QString::fromLatin1(name), nullptr);
        RegisterClassCreator(QStringLiteral("TGrfBrw"), FOldGrfBrw);
        AccidentProgram::TearDown();
    }

    // Gives a raw pointer into the running program's configuration, so a write through it changes
    // what the dialogs read. It is null when there is no layer or its application is not an
    // IDaradGrfAppInterface. Both tests call it inside Run, while the program is up.
    static tRzvParam* RzvParams()
    {
        const auto layer = Layer();
        const auto app = layer ? std::dynamic_pointer_cast<IDaradGrfAppInterface>(layer->App()) : nullptr;
        return app ? &app->GetCfg()->RZVParam : nullptr;
    }

    // Filled by the creator wrapper with the "Name" parameter of each browser opened, in order.
    QStringList BrowserNames;

private:
    std::function<int(QDialog&)> FOldExec;
    TClassCreator FOldGrfBrw;
};

TEST_F(DbNehodaRzvProgram, ACollisionPlaceIsEnteredFromAProtocolStoredFoundAndDrawn)
{
    // The second number is the level and the last the object's number, so this is object 1 of
    // level 11.
    const TGrfIdt idt = TGrfIdt::Make(1, 11, 0, 1);
    // The flags start at the values the checks below reject. An ASSERT inside the lambda leaves
    // only the lambda, so a run cut short must not look like a success.
    bool created = false, ownDialog = true, picked = false, objectStored = false;
    QString pickedCase, label, style;
    QStringList stored, drawnTexts, protocolsSeen;
    const bool up = Run([&](TMapMainForm&) {
        const auto layer = Layer();
        ASSERT_TRUE(layer);
        tRzvParam* params = RzvParams();
        ASSERT_TRUE(params);
        params->DbConnects = {TConnectionRec::Create(u("Policie"), ConnStrSample(1), QString(), u("Protokoly"),
                                                     odbc::cDsn, QString(), QString())};
        // Has to equal the name given to the connection above, since the active connection is
        // chosen by name.
        params->ActiveCon = u("Policie");
        const IGrfFilePtr file = layer->ActiveFile(true);
        ASSERT_TRUE(file);
        auto point = NewMapObject<TObjPoint>();
        point->SetIdt(idt);
        point->SetOrigin(TMapCoordF(1000, 2000));
        ASSERT_TRUE(file->ObjectInsert(point, false));

        // One answerer serves three dialogs and is entered again while it is still running: the
        // click on edtCJBtn in the record dialog opens the protocol browser, which comes back
        // through this same seam. Any other kind of dialog falls through to the reference cast at
        // the end, which throws.
        TAplikRes::ExecDialog = [&](QDialog& d) {
            if (auto* protocols = dynamic_cast<TbrwRZVDb*>(&d)) {
                protocolsSeen << protocols->windowTitle();
                protocols->OKBtn->click();
                return protocols->result();
            }
            if (auto* form = dynamic_cast<TfrmBrGrf*>(&d)) {
                form->show();
                TidaBrowser* grid = form->IdaBrowser;
                const IidaDataSourcePtr source = grid->DataSource();
                // The row is found by the text shown in its "IDNeh" column and focused, because OK
                // hands over the focused row.
                for (const auto& node : grid->RootNode()->Children)
                    if (grid->Text(node.get(), source->FieldIndex(u("IDNeh"))) == u("WDLO-4321/2026"))
                        grid->SetFocusedNode(node.get());
                form->OkBtn->click();
                return form->result();
            }
            auto& dlg = dynamic_cast<TDbNehodaRZVDlg&>(d);
            ownDialog = dlg.Dial();
            // The protocol has to be picked before OK, as it supplies the case number and the
            // other values that are checked in the stored row.
            dlg.edtCJBtn->click();
            dlg.OKBtn->click();
            return dlg.result();
        };
        TMaskDlgPtr dlg = MaskDlgForLevel(idt.Level);
        ASSERT_TRUE(dlg);
        created = dlg->Execute(matCreate, point, {});
        // The dialog is destroyed before the store file is read, so the row comes from the file
        // and not from anything the dialog still holds.
        dlg.reset();
        stored = karbo::test::StoredRow(karbo::test::StoreFolder(layer->ActiveDatabaseName()),
                                        layer->ActiveTableName() + cNehRzvSuffix, 1,
                                        {u("IDNeh"), u("PorCisNeh"), u("Vina"), u("Skoda"), u("SpecMista")});

        // Picked in the level's record browser.
        const IDbFilePtr db = layer->App()->PrimaryActiveDatabase(idt.Level, false, true);
        ASSERT_TRUE(db);
        TidaRecordBuffer rec(db->GetDataSource());
        // Opens the browser through the seam above and fills the record buffer with the chosen
        // row. The buffer is read only when the pick succeeded.
        picked = layer->SelectDb(idt.Level, rec.Data());
        if (picked)
            pickedCase = rec.Get(u("IDNeh")).toString();
        db->Close();

        // The object as the layer stores it after the dialog, drawn.
        objectStored = file->ObjectWrite(point, true);
        // Read again by its identifier, so the label and style checked are those that reached the
        // file, not those left on the object in memory.
        const IGrfObjectPtr back = file->ObjectReadGrf(idt);
        ASSERT_TRUE(back);
        label = back->GetLabelText(0);
        style = back->GetStyle(0);
        QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // This canvas collects the texts drawn on it, so the label can be checked as a string
        // without comparing pixels.
        karbo::test::TDrawnCanvas canvas(&image);
        TGrfDrawCfg cfg;
        cfg.Obj.LabelCfg = DefaultLabelDisplay;
        back->Draw(canvas, cfg, dmNormal);
        drawnTexts = canvas.Texts;
        file->Close();
    });
    ASSERT_TRUE(up) << Messages.join(u("\n")).toStdString();
    EXPECT_TRUE(created) << Messages.join(u("\n")).toStdString();
    EXPECT_FALSE(ownDialog) << "in the rzv installation the dialog is no dialog of its own";
    EXPECT_EQ(protocolsSeen, QStringList{u("Seznam darad  (počet darad: 1)")});
    // The second value is derived: of "WDLO-4321/2026" only the part between the dash and the
    // slash, 4321, is stored as "PorCisNeh". The others are copied from the protocol row.
    EXPECT_EQ(stored, (QStringList{u("WDLO-4321/2026"), u("4321"), u("řidič"), u("15000 Kč"), u("Na návsi")}));
    EXPECT_TRUE(picked);
    EXPECT_EQ(BrowserNames, QStringList{u("Db") + cNehRzvSuffix});
    EXPECT_EQ(pickedCase, u("WDLO-4321/2026"));
    EXPECT_TRUE(objectStored);
    EXPECT_EQ(label, u("WDLO-4321/2026"));
    EXPECT_EQ(style, u("11\\0"));
    EXPECT_EQ(drawnTexts, QStringList{u("WDLO-4321/2026")});
}

TEST_F(DbNehodaRzvProgram, TheProtocolConnectionIsSetThroughItsCommand)
{
    QStringList seen;
    QString afterOk, afterCancel;
    bool enabled = false;
    const bool up = Run([&](TMapMainForm&) {
        tRzvParam* params = RzvParams();
        ASSERT_TRUE(params);
        // A recognisable old server name is planted, so the first title and text recorded prove
        // that the dialog loads the current setting.
        params->ProtocolCon = TConnectionRec::Create(QString(), ConnStrSample(1), QString(), u("Protokoly"),
                                                     u("Stary"), QString(), QString());
        QAction* action = Map->GetGUI()->GetActions()->Find(u("A_SetProt"));
        ASSERT_TRUE(action);
        enabled = action->isEnabled();
        TAplikRes::ExecDialog = [&](QDialog& d) {
            auto& dlg = dynamic_cast<TfrmProtDb&>(d);
            seen << dlg.windowTitle() + u(": ") + dlg.edtServer->text();
            dlg.edtServer->setText(odbc::cDsn);
            dlg.OKBtn->click();
            return dlg.result();
        };
        // A triggered action runs its slots before returning, so the dialog has been answered by
        // the next line. A disabled action would do nothing, which is why its state is noted and
        // checked separately.
        action->trigger();
        afterOk = params->ProtocolCon.Host;
        TAplikRes::ExecDialog = [&](QDialog& d) {
            auto& dlg = dynamic_cast<TfrmProtDb&>(d);
            seen << dlg.windowTitle() + u(": ") + dlg.edtServer->text();
            // Typed and then cancelled: the host must remain the one saved by the first pass.
            dlg.edtServer->setText(u("Zrušený"));
            dlg.CancelBtn->click();
            return dlg.result();
        };
        action->trigger();
        afterCancel = params->ProtocolCon.Host;
    });
    ASSERT_TRUE(up) << Messages.join(u("\n")).toStdString();
    EXPECT_TRUE(enabled);
    // The second entry shows the server name set in the first pass, so the accepted value is also
    // what the dialog loads next time.
    EXPECT_EQ(seen, (QStringList{u("Přístup k protokolům darad: Stary"), u("Přístup k protokolům darad: ") + odbc::cDsn}));
    EXPECT_EQ(afterOk, odbc::cDsn);
    EXPECT_EQ(afterCancel, odbc::cDsn);
}

} // namespace

} // namespace dbnehodarzvprogramtest
