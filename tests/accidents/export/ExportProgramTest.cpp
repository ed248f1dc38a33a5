// The accident exports in the running program, offscreen, through the real
// start-up on the embedded server: the menu's contour-line command opens
// the profile builder over the work file, and the shapefile export of the
// active file writes the accident network by levels, read back by GDAL.
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/RedNetDefs.h"
#include "accidents/data/RedNetRecords.h"
#include "accidents/dialogs/MakeStnContourLineDlg.h"
#include "accidents/export/ExportToShpNehDlg.h"
#include "accidents/support/AccidentProgram.h"
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "kernel/layers/grf/actions/LayerGrfActions.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include "tests/kernel/exchange/ShpGdal.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>

namespace exportprogramtest {

namespace {

QString u(const char* Text) { return QString::fromUtf8(Text); }

class ExportProgram : public karbo::test::AccidentProgram
{
protected:
    void SetUp() override
    {
        AccidentProgram::SetUp();
        RegisterLayerGrfActions();
        TidaDBFSession::RegisterDriver();
        TMakeStnContourLineDlg::Register();
        TfrmExportToShpNeh::Register();
    }
    void TearDown() override
    {
        TfrmProcessing::OnShownForTest = nullptr;
        RegisterClassCreator(u("TMakeStnContourLineDlg"), nullptr);
        TfrmExportToShpNeh::Unregister();
        RegisterClassCreator(TLayerGrfActions::ClassName, nullptr);
        AccidentProgram::TearDown();
    }
    karbo::test::TempDir Out;
};

TEST_F(ExportProgram, TheContourLineCommandOpensTheBuilderOverTheWorkFile)
{
    StoreVars({{u("export"), u("slope")}});
    int shown = 0;
    QString title;
    bool okEnabled = true;
    QString commandText;
    QStringList logLines;
    const bool up = Run([&](TMapMainForm&) {
        QAction* command = MapGUI() ? MapGUI()->GetActions()->Find(u("A_MakeStnContourLine")) : nullptr;
        ASSERT_TRUE(command);
        commandText = command->text();
        // The active file becomes the work file, as a picked object makes it.
        const auto layer = Layer();
        layer->WorkActivate(SelectWorkName, layer->ActiveTableName(), layer->ActivePassword(), TGrfIdt());
        MapGUI()->UpdateControls();
        ASSERT_TRUE(command->isEnabled());
        const auto oldExec = TAplikRes::ExecDialog;
        TAplikRes::ExecDialog = [&](QDialog& d) {
            if (auto* m = dynamic_cast<TMakeStnContourLineDlg*>(&d)) {
                ++shown;
                title = m->windowTitle();
                okEnabled = m->OKBtn->isEnabled() && !m->dreVystup->text().isEmpty();
                return int(QDialog::Rejected);
            }
            return oldExec(d);
        };
        karbo::test::LogCapture log;
        command->trigger();
        TAplikRes::ExecDialog = oldExec;
        logLines = log.Lines(mtInf) + log.Lines(mtErr) + log.Lines(mtWrn);
    });
    ASSERT_TRUE(up) << Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(commandText, u("Vytvoření průsečíků s vrstevnicemi"));
    EXPECT_EQ(shown, 1) << Messages.join(QLatin1Char('|')).toStdString() << logLines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(title, u("Vytvoření popisu prusečíků úseků a vrstevnic"));
    EXPECT_FALSE(okEnabled) << "no folder chosen yet";
}

TEST_F(ExportProgram, TheShapefileExportWritesTheNetworkByLevels)
{
    QString dbfNodes, dbfSections;
    bool byLevelsShown = false;
    const bool up = Run([&](TMapMainForm&) {
        const auto layer = Layer();
        ASSERT_TRUE(layer && layer->IsActiveFile());
        const QString db = layer->ActiveDatabaseName();
        const QString table = layer->ActiveTableName();
        {
            TIdaError error;
            const IGrfFilePtr file = TGrfFile::Open(db, table, QString(), false, error);
            ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
            auto node = NewMapObject<TObjPoint>();
            node->SetIdt(TGrfIdt::Make(1, 1, 0, 1));
            node->SetOrigin(TMapCoordF(1043000, 742000));
            ASSERT_TRUE(file->ObjectInsert(node, false));
            auto section = NewMapObject<TObjLine>();
            section->SetIdt(TGrfIdt::Make(2, 2, 0, 1));
            section->SetElements({{TMapCoordF(1043000, 742000), TMapCoordF(1043000, 742100)}});
            ASSERT_TRUE(file->ObjectInsert(section, false));
            file->CalcSystemInfo();
            file->Close();
            const IDbFilePtr nodes = TDaradDbFile::Open(db, table, table + cUzelSuffix, QString(),
                                                        tUzelDef::UzelFieldDef(), tUzelDef::UzelIndexDef(),
                                                        tUzelDef::UzelWizardDef(), cUzelVersion, cUzelRecordSize,
                                                        true, error);
            ASSERT_TRUE(nodes) << IdaErrorToStr(error).toStdString();
            TUzelRec n;
            n.Idt = node->GetIdt();
            n.Red = 77;
            n.NameCr1 = u("Karlovo náměstí");
            TidaRecordBuffer nr(nodes->GetDataSource());
            ASSERT_TRUE(WriteRow(tUzelDef::UzelFieldDef(), n, nr.Data()));
            ASSERT_TRUE(nodes->Write(nr.Data()));
            nodes->Close();
            const IDbFilePtr sections = TDaradDbFile::Open(db, table, table + cUsekSuffix, QString(),
                                                           tUsekDef::UsekFieldDef(), tUsekDef::UsekIndexDef(),
                                                           tUsekDef::UsekWizardDef(), cUsekVersion, cUsekRecordSize,
                                                           true, error);
            ASSERT_TRUE(sections) << IdaErrorToStr(error).toStdString();
            TUsekRec s;
            s.Idt = section->GetIdt();
            s.Red1 = 77;
            s.Red2 = 78;
            s.Ulice = u("Žitná");
            s.Tam[iOsobni] = 40;
            TidaRecordBuffer sr(sections->GetDataSource());
            ASSERT_TRUE(WriteRow(tUsekDef::UsekFieldDef(), s, sr.Data()));
            ASSERT_TRUE(sections->Write(sr.Data()));
            sections->Close();
        }
        TfrmProcessing::OnShownForTest = [&](TfrmProcessing& Form) {
            auto& d = dynamic_cast<TfrmExportToShpNeh&>(Form);
            d.rbtAllObjects->setChecked(true);
            d.sbtNext->click();
            byLevelsShown = d.chbExportByLevels->isChecked();
            d.cbeDestFileName->setText(Out.file(u("sit.shp")));
            d.sbtNext->click();
        };
        QAction* command = MapGUI() ? MapGUI()->GetActions()->Find(u("A_GrfExportToShp")) : nullptr;
        ASSERT_TRUE(command);
        command->trigger();
        TfrmProcessing::OnShownForTest = nullptr;
    });
    ASSERT_TRUE(up) << Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(byLevelsShown);
    EXPECT_TRUE(Messages.contains(u("Export úspěšně dokončen."))) << Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(Out.file(u("sit_point_1.cpg"))));
    dbfNodes = karbo::test::ExpectGdalReads(Out.file(u("sit_point_1.dbf")), 1);
    EXPECT_TRUE(dbfNodes.contains(u("Red (Integer") ) || dbfNodes.contains(u("Red (Integer64")))
        << dbfNodes.toStdString();
    EXPECT_TRUE(dbfNodes.contains(u("Red (Integer) = 77")) || dbfNodes.contains(u("Red (Integer64) = 77")))
        << dbfNodes.toStdString();
    EXPECT_TRUE(dbfNodes.contains(u("NameCr1 (String) = Karlovo náměstí"))) << dbfNodes.toStdString();
    EXPECT_TRUE(dbfNodes.contains(u("TramMH1"))) << dbfNodes.toStdString();
    dbfSections = karbo::test::ExpectGdalReads(Out.file(u("sit_polyline_2.dbf")), 1);
    EXPECT_TRUE(dbfSections.contains(u("Ulice (String) = Žitná"))) << dbfSections.toStdString();
    EXPECT_TRUE(dbfSections.contains(u("Celkem1 (Integer) = 40")) || dbfSections.contains(u("Celkem1 (Integer64) = 40")))
        << dbfSections.toStdString();
}

} // namespace

} // namespace exportprogramtest
