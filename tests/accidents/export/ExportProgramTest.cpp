// The accident exports in the running program, offscreen, through the real
// start-up on the embedded server: the menu's contour-line command opens
// the profile builder over the work file, and the shapefile export of the
// active file writes the accident network by levels or combined, read back
// by GDAL.
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/NehodaPolRecords.h"
#include "accidents/data/RedNetDefs.h"
#include "accidents/data/RedNetRecords.h"
#include "accidents/dialogs/MakeStnContourLineDlg.h"
#include "accidents/export/ExportToShpNehDlg.h"
#include "accidents/support/AccidentProgram.h"
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/base/DateTime.h"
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
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace exportprogramtest {

namespace {

// The literals are UTF-8, and the Czech texts compared below depend on being decoded as such.
QString u(const char* Text) { return QString::fromUtf8(Text); }

// Each test runs the whole program through the inherited Run and does its work in the callback.
// PutNetwork and ExportThroughTheDialog belong inside that callback, where the map layer and the
// menu commands exist.
class ExportProgram : public karbo::test::AccidentProgram
{
protected:
    void SetUp() override
    {
        AccidentProgram::SetUp();
        // The registrations come before a test calls Run, so the commands, the dBase driver and
        // both dialogs are known when the program starts.
        RegisterLayerGrfActions();
        TidaDBFSession::RegisterDriver();
        TMakeStnContourLineDlg::Register();
        TfrmExportToShpNeh::Register();
    }
    void TearDown() override
    {
        TfrmProcessing::OnShownForTest = nullptr;
        // Registering a null creator takes the earlier one back, so a later test in the same
        // process does not find a class it did not register.
        RegisterClassCreator(u("TMakeStnContourLineDlg"), nullptr);
        TfrmExportToShpNeh::Unregister();
        RegisterClassCreator(TLayerGrfActions::ClassName, nullptr);
        AccidentProgram::TearDown();
    }
    karbo::test::TempDir Out;

    // A node (77, "Karlovo náměstí"), a section 77-78 ("Žitná", 40 cars one
    // way) and a police accident N9 on that section in the active file.
    void PutNetwork()
    {
        const auto layer = Layer();
        // The file is written through its database and table names, not through the layer, so the
        // layer must already have it active.
        ASSERT_TRUE(layer && layer->IsActiveFile());
        const QString db = layer->ActiveDatabaseName();
        const QString table = layer->ActiveTableName();
        {
            TIdaError error;
            const IGrfFilePtr file = TGrfFile::Open(db, table, QString(), false, error);
            ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
            auto node = NewMapObject<TObjPoint>();
            // The second number of an identifier is the object's level. It returns in the output
            // names: level 1 goes to sit_point_1, level 10 to sit_point_10 and level 2 to
            // sit_polyline_2.
            node->SetIdt(TGrfIdt::Make(1, 1, 0, 1));
            node->SetOrigin(TMapCoordF(1043000, 742000));
            ASSERT_TRUE(file->ObjectInsert(node, false));
            auto section = NewMapObject<TObjLine>();
            section->SetIdt(TGrfIdt::Make(2, 2, 0, 1));
            section->SetElements({{TMapCoordF(1043000, 742000), TMapCoordF(1043000, 742100)}});
            ASSERT_TRUE(file->ObjectInsert(section, false));
            file->CalcSystemInfo();
            file->Close();
            // The attributes live in a table beside the map file, named by the map table and a
            // suffix. Each of the three kinds has its own suffix, field definitions, version and
            // record size, which must be passed together.
            const IDbFilePtr nodes = TDaradDbFile::Open(db, table, table + cUzelSuffix, QString(),
                                                        tUzelDef::UzelFieldDef(), tUzelDef::UzelIndexDef(),
                                                        tUzelDef::UzelWizardDef(), cUzelVersion, cUzelRecordSize,
                                                        true, error);
            ASSERT_TRUE(nodes) << IdaErrorToStr(error).toStdString();
            TUzelRec n;
            // The identifier is the link between the map object and its row, so it is copied from
            // the object and not written out again.
            n.Idt = node->GetIdt();
            n.Red = 77;
            n.NameCr1 = u("Karlovo náměstí");
            TidaRecordBuffer nr(nodes->GetDataSource());
            // WriteRow lays the structure out in the raw buffer by the field definitions, and
            // Write then stores that buffer as one row.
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
            // The far end is given by number alone: no node 78 is stored, so the node file is
            // expected to hold one feature.
            s.Red2 = 78;
            s.Ulice = u("Žitná");
            // The one traffic count that is set. The export sums it up, so Celkem1 must come out
            // as 40.
            s.Tam[iOsobni] = 40;
            TidaRecordBuffer sr(sections->GetDataSource());
            ASSERT_TRUE(WriteRow(tUsekDef::UsekFieldDef(), s, sr.Data()));
            ASSERT_TRUE(sections->Write(sr.Data()));
            sections->Close();
        }
        {
            // The accident is stored after the network's handles are closed; the map file is
            // opened a second time for its point.
            TIdaError error;
            const IDbFilePtr accidents = TDaradDbFile::Open(db, table, table + cNehPolSuffix, QString(),
                                                            tNehodaPolDef::Fields(), tNehodaPolDef::Indices(),
                                                            tNehodaPolDef::Wizards(), cNehodaPolVersion,
                                                            cNehodaPolRecordSize, true, error);
            ASSERT_TRUE(accidents) << IdaErrorToStr(error).toStdString();
            TNehodaPolRec a;
            a.Idt = TGrfIdt::Make(1, 10, 0, 9);
            a.Id = u("N9");
            // The two node numbers equal those of the section, which is what ties the accident to
            // it and gives the section a count of 1.
            a.Red1 = 77;
            a.Red2 = 78;
            a.TezceZraneno = 1;
            // In the night the clocks go forward in Prague: the time as
            // stored, in no time zone.
            a.Cas = EncodeDateTime(2024, 3, 31, 2, 30, 15, 0);
            TidaRecordBuffer ar(accidents->GetDataSource());
            ASSERT_TRUE(WriteRow(tNehodaPolDef::Fields(), a, ar.Data()));
            ASSERT_TRUE(accidents->Write(ar.Data()));
            accidents->Close();
            const IGrfFilePtr file = TGrfFile::Open(db, table, QString(), false, error);
            ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
            auto point = NewMapObject<TObjPoint>();
            point->SetIdt(a.Idt);
            // Halfway along the section, which runs from 742000 to 742100 in the second
            // coordinate.
            point->SetOrigin(TMapCoordF(1043000, 742050));
            ASSERT_TRUE(file->ObjectInsert(point, false));
            file->CalcSystemInfo();
            file->Close();
        }
    }
    // The shapefile export through its menu command and dialog, by levels or
    // combined as the user ticks; whether the page showed "by levels" first.
    bool ExportThroughTheDialog(bool ByLevels)
    {
        bool byLevelsShown = false;
        TfrmProcessing::OnShownForTest = [&](TfrmProcessing& Form) {
            // A form of any other type makes the reference cast throw, so the wrong dialog cannot
            // pass unnoticed.
            auto& d = dynamic_cast<TfrmExportToShpNeh&>(Form);
            d.rbtAllObjects->setChecked(true);
            d.sbtNext->click();
            // Read before the box is touched, so it tells what the page proposes and not what the
            // test has set.
            byLevelsShown = d.chbExportByLevels->isChecked();
            // A mouse click on the box at the left edge goes the way a user's tick does, unlike
            // setChecked. It is made when the state differs, as a click on a box already right
            // would turn it over.
            if (byLevelsShown != ByLevels)
                QTest::mouseClick(d.chbExportByLevels, Qt::LeftButton, {},
                                  QPoint(6, d.chbExportByLevels->height() / 2));
            // One name serves both ways: by levels it becomes sit_point_1.dbf and the like,
            // combined it becomes sit_point.shp and sit_polyline.shp.
            d.cbeDestFileName->setText(Out.file(u("sit.shp")));
            d.sbtNext->click();
        };
        QAction* command = MapGUI() ? MapGUI()->GetActions()->Find(u("A_GrfExportToShp")) : nullptr;
        // EXPECT and not ASSERT, as the method returns a value and ASSERT needs a void function;
        // the condition below then keeps a null command from being triggered.
        EXPECT_TRUE(command);
        if (command)
            command->trigger();
        // The hook refers to a local of this call and must not outlive it.
        TfrmProcessing::OnShownForTest = nullptr;
        return byLevelsShown;
    }
};

TEST_F(ExportProgram, TheContourLineCommandOpensTheBuilderOverTheWorkFile)
{
    // Stored before Run, so that the program already has the variable when it starts.
    StoreVars({{u("export"), u("slope")}});
    int shown = 0;
    QString title;
    bool okEnabled = false;
    QString folder;
    QString commandText;
    QStringList logLines;
    const bool up = Run([&](TMapMainForm&) {
        QAction* command = MapGUI() ? MapGUI()->GetActions()->Find(u("A_MakeStnContourLine")) : nullptr;
        // A failed ASSERT leaves the callback, not the test. The checks after Run then fail too,
        // since the text and the count keep their initial values.
        ASSERT_TRUE(command);
        commandText = command->text();
        // The active file becomes the work file, as a picked object makes it.
        const auto layer = Layer();
        layer->WorkActivate(SelectWorkName, layer->ActiveTableName(), layer->ActivePassword(), TGrfIdt());
        // The commands' states are renewed after the work file is activated; without it the check
        // below could see the state from before.
        MapGUI()->UpdateControls();
        ASSERT_TRUE(command->isEnabled());
        const auto oldExec = TAplikRes::ExecDialog;
        // The replacement answers for the builder and passes other dialogs on to the earlier
        // handler, so the rest of the program behaves as before.
        TAplikRes::ExecDialog = [&](QDialog& d) {
            if (auto* m = dynamic_cast<TMakeStnContourLineDlg*>(&d)) {
                ++shown;
                title = m->windowTitle();
                okEnabled = m->OKBtn->isEnabled();
                folder = m->dreVystup->text();
                // The dialog is refused once its title, button and folder are noted, so nothing is
                // built.
                return int(QDialog::Rejected);
            }
            return oldExec(d);
        };
        // The capture spans the command alone. Its lines are printed if the dialog did not open
        // once, to show what the command said instead.
        karbo::test::LogCapture log;
        command->trigger();
        // Put back before the callback ends, because the replacement refers to locals of this
        // test.
        TAplikRes::ExecDialog = oldExec;
        logLines = log.Lines(mtInf) + log.Lines(mtErr) + log.Lines(mtWrn);
    });
    ASSERT_TRUE(up) << Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(commandText, u("Vytvoření průsečíků s vrstevnicemi"));
    EXPECT_EQ(shown, 1) << Messages.join(QLatin1Char('|')).toStdString() << logLines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(title, u("Vytvoření popisu prusečíků úseků a vrstevnic"));
    // The work database's folder is proposed, where the slope export reads.
    EXPECT_TRUE(okEnabled);
    EXPECT_TRUE(!folder.isEmpty() && QFileInfo(folder).isDir()) << folder.toStdString();
}

TEST_F(ExportProgram, TheShapefileExportWritesTheNetworkByLevels)
{
    QString dbfNodes, dbfSections;
    bool byLevelsShown = false;
    const bool up = Run([&](TMapMainForm&) {
        PutNetwork();
        byLevelsShown = ExportThroughTheDialog(true);
    });
    ASSERT_TRUE(up) << Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(byLevelsShown);
    // The final message is checked before the files, so a refused export is reported by its own
    // messages and not by a missing table.
    EXPECT_TRUE(Messages.contains(u("Export úspěšně dokončen."))) << Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(Out.file(u("sit_point_1.cpg"))));
    // The 1 is the number of features expected: the node has a file of its own, apart from the
    // accident.
    dbfNodes = karbo::test::ExpectGdalReads(Out.file(u("sit_point_1.dbf")), 1);
    EXPECT_TRUE(dbfNodes.contains(u("Red (Integer") ) || dbfNodes.contains(u("Red (Integer64")))
        << dbfNodes.toStdString();
    // GDAL reports a whole-number dBase field as Integer or Integer64 depending on its width, so
    // both spellings are accepted here and below.
    EXPECT_TRUE(dbfNodes.contains(u("Red (Integer) = 77")) || dbfNodes.contains(u("Red (Integer64) = 77")))
        << dbfNodes.toStdString();
    EXPECT_TRUE(dbfNodes.contains(u("NameCr1 (String) = Karlovo náměstí"))) << dbfNodes.toStdString();
    EXPECT_TRUE(dbfNodes.contains(u("TramMH1"))) << dbfNodes.toStdString();
    const QString dbfAccidents = karbo::test::ExpectGdalReads(Out.file(u("sit_point_10.dbf")), 1);
    // 02:30 does not exist in Prague on that night, and a passage through local time would move it
    // by an hour. The line end after the seconds rules out a trailing fraction or zone.
    EXPECT_TRUE(dbfAccidents.contains(u("Cas (String) = 2024-03-31 02:30:15\n"))) << dbfAccidents.toStdString();
    dbfSections = karbo::test::ExpectGdalReads(Out.file(u("sit_polyline_2.dbf")), 1);
    EXPECT_TRUE(dbfSections.contains(u("Ulice (String) = Žitná"))) << dbfSections.toStdString();
    // The sum of the section's first direction, with cars alone: 40.
    EXPECT_TRUE(dbfSections.contains(u("Celkem1 (Integer) = 40")) || dbfSections.contains(u("Celkem1 (Integer64) = 40")))
        << dbfSections.toStdString();
}


// The feature blocks of ogrinfo's output, each from "OGRFeature(" on.
QStringList featureBlocks(const QString& Out)
{
    QStringList blocks = Out.split(u("OGRFeature("));
    // The piece before the first marker is the description of the layer. Two features give three
    // pieces, of which two remain.
    blocks.removeFirst();
    return blocks;
}

QString blockOfLevel(const QStringList& Blocks, int Level)
{
    // The line end after the number keeps level 1 from matching level 10. Without a match the
    // result is empty, which the caller checks before using the block.
    for (const QString& b : Blocks)
        if (b.contains(u("Level (Integer) = %1\n").arg(Level)) || b.contains(u("Level (Integer64) = %1\n").arg(Level)))
            return b;
    return QString();
}

TEST_F(ExportProgram, TheCombinedShapefileExportHoldsEveryLevelUnderItsPrefixes)
{
    bool byLevelsShown = false;
    const bool up = Run([&](TMapMainForm&) {
        PutNetwork();
        // The dialog proposes the export by levels, so asking for the combined one makes the
        // helper click the box off.
        byLevelsShown = ExportThroughTheDialog(false);
    });
    ASSERT_TRUE(up) << Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(byLevelsShown) << "the page proposes the export by levels first";
    EXPECT_TRUE(Messages.contains(u("Export úspěšně dokončen."))) << Messages.join(QLatin1Char('|')).toStdString();
    // The whole list is compared, so a file by level left beside the combined ones would fail as
    // well.
    EXPECT_EQ(QDir(Out.path()).entryList({u("*.shp")}, QDir::Files, QDir::Name),
              (QStringList{u("sit_point.shp"), u("sit_polyline.shp")}));
    // The node and the accident in one point file, each in its own columns.
    const QStringList points = featureBlocks(karbo::test::ExpectGdalReads(Out.file(u("sit_point.shp")), 2));
    const QString node = blockOfLevel(points, 1);
    const QString accident = blockOfLevel(points, 10);
    ASSERT_FALSE(node.isEmpty()) << points.join(u("---")).toStdString();
    ASSERT_FALSE(accident.isEmpty()) << points.join(u("---")).toStdString();
    // Every kind's columns start with a digit of their own, 1 for accidents, 3 for nodes and 4 for
    // sections, so equal names such as the accident's and the node's Red do not collide in one
    // table.
    EXPECT_TRUE(node.contains(QRegularExpression(u("3Red \\(Integer(64)?\\) = 77\n")))) << node.toStdString();
    EXPECT_TRUE(node.contains(u("3NameCr1 (String) = Karlovo náměstí"))) << node.toStdString();
    // The accident belongs to the section and not to the node, so the node's count is either empty
    // or 0; a missing column would still fail.
    EXPECT_TRUE(node.contains(QRegularExpression(u("3PocetDara \\(Integer(64)?\\) = \\(null\\)")))
                || node.contains(QRegularExpression(u("3PocetDara \\(Integer(64)?\\) = 0\n"))))
        << node.toStdString();
    // The row of one kind must not carry values in the columns of another; the check of 3Red below
    // does the same for the accident.
    EXPECT_FALSE(node.contains(u("1Id (String) = N9"))) << node.toStdString();
    EXPECT_TRUE(accident.contains(u("1Id (String) = N9"))) << accident.toStdString();
    EXPECT_TRUE(accident.contains(QRegularExpression(u("1Red1 \\(Integer(64)?\\) = 77\n")))) << accident.toStdString();
    // A dBase field name holds ten characters, so the prefix and TezceZraneno together end as
    // 1TezceZran.
    EXPECT_TRUE(accident.contains(QRegularExpression(u("1TezceZran \\(Integer(64)?\\) = 1\n"))))
        << accident.toStdString();
    EXPECT_FALSE(accident.contains(QRegularExpression(u("3Red \\(Integer(64)?\\) = 77")))) << accident.toStdString();
    // The date and time as text other programs read; an unset one empty.
    EXPECT_TRUE(accident.contains(u("1Cas (String) = 2024-03-31 02:30:15\n"))) << accident.toStdString();
    EXPECT_TRUE(accident.contains(u("1CreationT (String) = (null)\n")))
        << accident.toStdString();
    // The section under the sections' prefix, with its sums.
    const QString section = karbo::test::ExpectGdalReads(Out.file(u("sit_polyline.shp")), 1);
    EXPECT_TRUE(section.contains(u("4Ulice (String) = Žitná"))) << section.toStdString();
    EXPECT_TRUE(section.contains(QRegularExpression(u("4Celkem1 \\(Integer(64)?\\) = 40\n")))) << section.toStdString();
    // The single accident N9, found through the node numbers 77 and 78 that it shares with the
    // section.
    EXPECT_TRUE(section.contains(QRegularExpression(u("4PocetDara \\(Integer(64)?\\) = 1\n")))) << section.toStdString();
}

} // namespace

} // namespace exportprogramtest
