// The accident application's cross test in the running program, on the
// active file of a fresh data folder: node points (level 1), section lines
// (level 2), node areas (3), section areas (4) and police accidents (10),
// each with its record. The dialog that the application makes the layer's
// is run on its database page in each mode; what it lists is read from the
// progress list, what it repaired from the store file through a connection
// of its own.
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/NehodaPolRecords.h"
#include "accidents/data/RedNetDefs.h"
#include "accidents/data/RedNetRecords.h"
#include "accidents/dialogs/CrossTest.h"
#include "accidents/import/ImportNehodyPol.h"
#include "accidents/support/AccidentProgram.h"
#include "accidents/support/StoredRows.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/base/DateTime.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "support/ProgressLines.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QToolButton>
#include <QApplication>

#include <gtest/gtest.h>

namespace crosstestprogramtest {

namespace {

using karbo::test::StoredRow;
using karbo::test::StoreFolder;

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Every place of the test's network lies near this point.
const TMapCoordF cBase(745000, 1043000);
TMapCoordF At(double dY, double dX)
{
    return TMapCoordF(cBase.Y + dY, cBase.X + dX);
}
TDynCoordFArray Box(double Y1, double X1, double Y2, double X2)
{
    return {At(Y1, X1), At(Y1, X2), At(Y2, X2), At(Y2, X1)};
}

// The kinds of road of the police ("p36") the accidents carry.
constexpr int16_t cRoadNode = 4;
constexpr int16_t cRoadSection = 5;
constexpr int16_t cRoadLocal = 6;

// The police accidents of the file: identifier, number, place, the record's
// key and kind of road.
struct TAccident
{
    const char* Id;
    int32_t Number;
    TMapCoordF Where;
    int32_t Red1;
    int32_t Red2;
    int16_t Kind;
};
// A1 lies in the section area 11-12 and is recorded reversed; A2 in the
// node area 12 recorded as the section 11-12; A3 in the node area 11 and in
// the section area 11-12 at once, recorded as the section 12-13; A5 off the
// areas near node 13, not localised; A6 far from every node, recorded near
// node 11; A7 off the areas near node 13, already localised to it.
const TAccident cAccidents[] = {
    {"A1", 101, At(0, 100), 12, 11, cRoadSection},   {"A2", 102, At(5, 200), 11, 12, cRoadSection},
    {"A3", 103, At(0, 17), 12, 13, cRoadSection},    {"A5", 105, At(100, 400), 0, 0, cRoadLocal},
    {"A6", 106, At(5000, 5000), 11, 0, cRoadLocal},   {"A7", 107, At(-100, 400), 13, 0, cRoadLocal},
};

class CrossTestProgram : public karbo::test::AccidentProgram
{
protected:
    void SetUp() override
    {
        AccidentProgram::SetUp();
        TfrmCrossTest::Register();
        StoreVar(u("zefu"), u("true"));
    }
    void TearDown() override
    {
        RegisterClassCreator(TfrmCrossTest::ClassName, nullptr);
        AccidentProgram::TearDown();
    }

    static void Insert(const IGrfFilePtr& File, const IMapObjectPtr& Obj)
    {
        ASSERT_TRUE(File->ObjectInsert(Obj, false)) << GrfIdtToStr(Obj->GetIdt()).toStdString();
    }
    static void Node(const IGrfFilePtr& File, int32_t Number, const TMapCoordF& Where)
    {
        auto p = NewMapObject<TObjPoint>();
        p->SetIdt(TGrfIdt::Make(1, 1, 0, Number));
        p->SetOrigin(Where);
        p->SetStore2(Number);
        Insert(File, p);
    }
    static void Area(const IGrfFilePtr& File, uint16_t Level, int32_t Number, int32_t Store1, int32_t Store2,
                     const TLines& Elements)
    {
        auto a = NewMapObject<tObjArea>();
        a->SetIdt(TGrfIdt::Make(3, Level, 0, Number));
        a->SetElements(Elements);
        a->SetStore1(Store1);
        a->SetStore2(Store2);
        Insert(File, a);
    }
    static void Line(const IGrfFilePtr& File, int32_t Number, const TLines& Elements)
    {
        auto l = NewMapObject<TObjLine>();
        l->SetIdt(TGrfIdt::Make(2, 2, 0, Number));
        l->SetElements(Elements);
        Insert(File, l);
    }
    template <class TRec>
    static void Record(uint16_t Level, const TidaFields& Fields, const TRec& Rec)
    {
        const IDbFilePtr db = Layer()->App()->PrimaryActiveDatabase(Level, true, true);
        ASSERT_TRUE(db) << Level;
        TidaRecordBuffer row(db->GetDataSource());
        ASSERT_TRUE(WriteRow(Fields, Rec, row.Data()));
        ASSERT_TRUE(db->Write(row.Data())) << db->GetLastErrorStr().toStdString();
        db->Close();
    }
    static void Section(uint16_t Level, int32_t Number, int32_t Red1, int32_t Red2)
    {
        if (Level == 2) {
            TUsekRec rec;
            rec.Idt = TGrfIdt::Make(2, 2, 0, Number);
            rec.Red1 = Red1;
            rec.Red2 = Red2;
            Record(2, tUsekDef::UsekFieldDef(), rec);
        } else {
            TUsekLokRec rec;
            rec.Idt = TGrfIdt::Make(3, 4, 0, Number);
            rec.Red1 = Red1;
            rec.Red2 = Red2;
            Record(4, tUsekLokDef::UsekFieldDef(), rec);
        }
    }

    // Nodes 11, 12 and 13 in a row, 200 m apart, each in its node area;
    // section areas 11-12 (overlapping both node areas a little, recorded
    // 12-11) and 12-13, and a section area far from every node; section
    // lines 11-12 recorded right, 12-13 drawn from 13 to 12, and one of two
    // elements; the police accidents above.
    static void Network(const IGrfFilePtr& File)
    {
        Node(File, 11, At(0, 0));
        Node(File, 12, At(0, 200));
        Node(File, 13, At(0, 400));
        Area(File, 3, 31, 0, 11, {Box(-20, -20, 20, 20)});
        Area(File, 3, 32, 0, 12, {Box(-20, 180, 20, 220)});
        Area(File, 3, 33, 0, 13, {Box(-20, 380, 20, 420)});
        Area(File, 4, 41, 11, 12, {Box(-10, 15, 10, 185)});
        Area(File, 4, 42, 12, 13, {Box(-10, 220, 10, 380)});
        Area(File, 4, 43, 12, 13, {Box(3000, 3000, 3010, 3100)});
        Section(4, 41, 12, 11);
        Section(4, 42, 12, 13);
        Section(4, 43, 13, 14);
        Line(File, 21, {{At(0, 0), At(0, 200)}});
        Line(File, 22, {{At(0, 400), At(0, 200)}});
        Line(File, 23, {{At(0, 0), At(0, 100)}, {At(0, 100), At(0, 200)}});
        Section(2, 21, 11, 12);
        Section(2, 22, 12, 13);
        Section(2, 23, 11, 13);
        for (const TAccident& a : cAccidents) {
            auto p = NewMapObject<TObjPoint>();
            p->SetIdt(TGrfIdt::Make(1, 10, 0, a.Number));
            p->SetOrigin(a.Where);
            Insert(File, p);
            TNehodaPolRec rec;
            rec.Idt = p->GetIdt();
            rec.Id = u(a.Id);
            rec.Red1 = a.Red1;
            rec.Red2 = a.Red2;
            rec.DruhKomunikace = a.Kind;
            Record(10, tNehodaPolDef::Fields(), rec);
        }
    }
    // The network in the running program's active file.
    static void PutNetwork()
    {
        const IGrfFilePtr file = Layer()->ActiveFile(true);
        ASSERT_TRUE(file);
        Network(file);
        file->Close();
    }
    // The code-book texts of the kinds of road.
    static void RoadKinds()
    {
        const ICodeBookMgrPtr books = Map->GetDbTools()->GetCodeBook();
        ASSERT_TRUE(books);
        const std::pair<int, const char*> items[] = {{cRoadNode, "uzel"},
                                                     {cRoadSection, "sledovaná komunikace"},
                                                     {cRoadLocal, "místní komunikace"}};
        for (const auto& [code, text] : items) {
            TCodeBookRec rec;
            rec.CodeBookName = u("p36");
            rec.CodeBookCaption = rec.CodeBookName;
            rec.Code = code;
            rec.Order = code;
            rec.Text = u(text);
            rec.Active = true;
            ASSERT_TRUE(books->Write(rec));
        }
    }

    // The dialog run on its database page with the tests named switched on.
    void RunDialog(TfrmCrossTest& Dialog, const QStringList& Tests, QRadioButton* (TfrmCrossTest::*Mode))
    {
        for (const QString& name : Tests) {
            auto* box = Dialog.findChild<QCheckBox*>(u("Use") + name);
            ASSERT_TRUE(box) << name.toStdString();
            if (!box->isChecked())
                box->click();
        }
        for (int i = 0; i < Dialog.Tests().size(); ++i)
            if (!Tests.contains(Dialog.Tests()[i].Name))
                Dialog.SetTestUse(i, false);
        Dialog.PageControl->SetTabIndex(1);
        (Dialog.*Mode)->setChecked(true);
        Lines->Lines.clear();
        Dialog.OkBtnClick();
    }
    QStringList Plain() const
    {
        QStringList out;
        for (QString line : Lines->Lines)
            out << line.remove(QRegularExpression(u("^<icon=\\d+> ")));
        return out;
    }
    // The line of a test's finding on the accident Id (not the heading that
    // names the accident); empty when there is none.
    QString LineWith(const QString& Id) const
    {
        const QStringList marks{u("(") + Id + u(")"), u(": ") + Id, u("<b>") + Id + u("</b>")};
        for (const QString& line : Plain())
            for (const QString& mark : marks)
                if (line.contains(mark))
                    return line;
        return QString();
    }
    static QStringList Accident(const QString& Folder, const QString& Table, int32_t Number)
    {
        return StoredRow(Folder, Table, Number,
                         {u("Red1"), u("Red2"), u("DruhKomunikace"), u("Lokalita"), u("UpdateUser")});
    }

    std::shared_ptr<karbo::test::TProgressLines> Lines = std::make_shared<karbo::test::TProgressLines>();
};

TEST_F(CrossTestProgram, TheApplicationsDialogIsTheLayersAndAddsItsTestsAfterTheKernels)
{
    QStringList names;
    QString section;
    bool ranOwn = false;
    const bool up = Run([&](TMapMainForm&) {
        // The layer's command runs the kernel's entry, which now leads here.
        const auto old = TAplikRes::ExecDialog;
        TAplikRes::ExecDialog = [&](QDialog& D) {
            if (auto* dlg = dynamic_cast<TfrmCrossTest*>(&D)) {
                ranOwn = true;
                for (const TCrossTest& t : dlg->Tests())
                    names << t.Name;
                section = dlg->CfgSection();
            }
            return int(QDialog::Rejected);
        };
        QVariantMap params;
        RunClassCreator(TCrossTestDlg::ClassName, params, u("test"));
        TAplikRes::ExecDialog = old;
    });
    ASSERT_TRUE(up) << Messages.join(u("\n")).toStdString();
    ASSERT_TRUE(ranOwn);
    EXPECT_EQ(section, u("Forms\\TfrmCrossTest"));
    ASSERT_GE(names.size(), 4);
    EXPECT_EQ(names.mid(names.size() - 4),
              (QStringList{u("TestLokRedSite"), u("NaplneniZraneni"), u("TestLokRedLinie"), u("TestLokRedArea")}));
    // The kernel's tests come first.
    EXPECT_EQ(names.first(), u("DbObject"));
}

TEST_F(CrossTestProgram, ListModeNamesWhatDisagreesWithThePolicesKeyAndChangesNothing)
{
    QString folder, table;
    QStringList a2Before, a2After;
    const bool up = Run([&](TMapMainForm&) {
        const TProgressPresenterScope progress(Lines);
        const auto layer = Layer();
        ASSERT_TRUE(layer);
        RoadKinds();
        PutNetwork();
        folder = StoreFolder(layer->ActiveDatabaseName());
        table = layer->ActiveTableName() + cNehPolSuffix;
        a2Before = Accident(folder, table, 102);
        TfrmCrossTest dialog;
        dialog.Init();
        dialog.show();
        RunDialog(dialog, {u("TestLokRedSite")}, &TfrmCrossTest::ListChk);
        dialog.hide();
        a2After = Accident(folder, table, 102);
    });
    ASSERT_TRUE(up) << Messages.join(u("\n")).toStdString();
    const QString all = Plain().join(u("\n"));
    EXPECT_TRUE(LineWith(u("A1")).isEmpty()) << "A1 agrees in reverse order\n" << all.toStdString();
    EXPECT_EQ(LineWith(u("A2")), u("Nehoda č. <b>A2</b><br>Zatřídění dle policie: <b>11.12</b>  "
                                          "(sledovaná komunikace)<br>Zatřídění dle programu: <b>0.12</b>"))
        << all.toStdString();
    EXPECT_EQ(LineWith(u("A5")), u("Nehoda č. <b>A5</b><br>Zatřídění dle policie: <b>0.0</b>  "
                                          "(místní komunikace)<br>Zatřídění dle programu: <b>13.0</b>"))
        << all.toStdString();
    EXPECT_TRUE(LineWith(u("A6")).endsWith(u("Zatřídění dle programu: <b>nenalezeno</b>")))
        << all.toStdString();
    EXPECT_TRUE(LineWith(u("A7")).isEmpty()) << all.toStdString();
    EXPECT_EQ(a2After, a2Before);
}

TEST_F(CrossTestProgram, SelectModeReportsTheAccidentsOffTheAreasButNotADisagreement)
{
    QList<TGrfIdt> selected;
    const bool up = Run([&](TMapMainForm&) {
        const TProgressPresenterScope progress(Lines);
        const auto layer = Layer();
        ASSERT_TRUE(layer);
        PutNetwork();
        TfrmCrossTest dialog;
        dialog.Init();
        dialog.show();
        RunDialog(dialog, {u("TestLokRedSite")}, &TfrmCrossTest::SelectChk);
        dialog.hide();
        layer->SelectFile()->ReadIdts(pmNone, QString(), QString(), [&selected](const TGrfIdt& Idt, double) {
            selected << Idt;
        });
    });
    ASSERT_TRUE(up) << Messages.join(u("\n")).toStdString();
    const QString all = Plain().join(u("\n"));
    EXPECT_TRUE(LineWith(u("A2")).isEmpty()) << all.toStdString();
    EXPECT_TRUE(LineWith(u("A3")).isEmpty()) << all.toStdString();
    EXPECT_EQ(LineWith(u("A5")), u("Nehoda mimo lokalizační plochu: A5")) << all.toStdString();
    EXPECT_EQ(LineWith(u("A6")), u("Nejbližší uzel nehody nenalezen: A6")) << all.toStdString();
    std::sort(selected.begin(), selected.end(),
              [](const TGrfIdt& A, const TGrfIdt& B) { return A.Number < B.Number; });
    EXPECT_EQ(selected, (QList<TGrfIdt>{TGrfIdt::Make(1, 10, 0, 105), TGrfIdt::Make(1, 10, 0, 106)}));
}

TEST_F(CrossTestProgram, RepairModeWritesTheKeyTheNetworksAnalysisCounts)
{
    QString folder, table;
    QMap<int32_t, QStringList> rows;
    QStringList a2Time;
    double before = 0, after = 0;
    uint32_t user = 0;
    const bool up = Run([&](TMapMainForm&) {
        const TProgressPresenterScope progress(Lines);
        const auto layer = Layer();
        ASSERT_TRUE(layer);
        PutNetwork();
        folder = StoreFolder(layer->ActiveDatabaseName());
        table = layer->ActiveTableName() + cNehPolSuffix;
        user = Map->GetSysAdmin()->ActiveUser();
        TfrmCrossTest dialog;
        dialog.Init();
        dialog.show();
        before = Map->GetAsc()->ServerTime();
        RunDialog(dialog, {u("TestLokRedSite")}, &TfrmCrossTest::RepairChk);
        after = Map->GetAsc()->ServerTime();
        dialog.hide();
        for (const TAccident& a : cAccidents)
            rows[a.Number] = Accident(folder, table, a.Number);
        a2Time = StoredRow(folder, table, 102, {u("UpdateTime")});
    });
    ASSERT_TRUE(up) << Messages.join(u("\n")).toStdString();
    const QString all = Plain().join(u("\n"));
    const QString who = QString::number(user);
    // The accident at a node recorded as a section: the node's key (0, node).
    EXPECT_EQ(LineWith(u("A2")), u("Lokalizace nehody (A2) 11.12 neodpovídá grafické lokalizaci - opraveno na: "
                                     "0.12 - grafická lokalizace: křižovatka;  policie: úsek"))
        << all.toStdString();
    EXPECT_EQ(rows[102], (QStringList{u("0"), u("12"), u("4"), u("1"), who}));
    ASSERT_EQ(a2Time.size(), 1);
    const double stamped = a2Time.first().toDouble();
    EXPECT_GE(stamped, before - 1.0 / 86400);
    EXPECT_LE(stamped, after + 1.0 / 86400);
    // In two areas, neither its own: the first area read, the node area.
    EXPECT_EQ(LineWith(u("A3")), u("Lokalizace nehody (A3) 12.13 neodpovídá grafické lokalizaci - opraveno na: "
                                     "0.11 - grafická lokalizace: křižovatka;  policie: úsek"))
        << all.toStdString();
    EXPECT_EQ(rows[103], (QStringList{u("0"), u("11"), u("4"), u("1"), who}));
    // Agreeing in reverse order: untouched.
    EXPECT_TRUE(LineWith(u("A1")).isEmpty()) << all.toStdString();
    EXPECT_EQ(rows[101].mid(0, 3), (QStringList{u("12"), u("11"), u("5")}));
    // Off the areas: the nearest node, the key of an accident near it.
    EXPECT_EQ(LineWith(u("A5")), u("Nehoda mimo lokalizační plochu: A5 - lokalizováno k uzlu: 13")) << all.toStdString();
    EXPECT_EQ(rows[105], (QStringList{u("13"), u("0"), u("6"), u("1"), who}));
    // No node within the search distance: listed even here, not repaired.
    EXPECT_EQ(LineWith(u("A6")), u("Nejbližší uzel nehody nenalezen: A6")) << all.toStdString();
    EXPECT_EQ(rows[106].mid(0, 2), (QStringList{u("11"), u("0")}));
    EXPECT_TRUE(LineWith(u("A7")).isEmpty()) << all.toStdString();
    EXPECT_TRUE(all.contains(u("Opraveno - 3"))) << all.toStdString();
}

// Seconds of a shown duration ("1 hod 2 min 5 sec").
qint64 ShownSeconds(const QString& Text)
{
    qint64 seconds = 0;
    const QRegularExpression part(u("(\\d+) (hod|min|sec)"));
    for (auto it = part.globalMatch(Text); it.hasNext();) {
        const auto m = it.next();
        const qint64 n = m.captured(1).toLongLong();
        seconds += m.captured(2) == u("hod") ? n * 3600 : m.captured(2) == u("min") ? n * 60 : n;
    }
    return seconds;
}

// A run over thousands of police accidents in the program's own progress
// window: when it ends, the window shows a time no shorter than the run
// took as the user waited for it, and the run as done whole.
TEST_F(CrossTestProgram, TheProgressWindowShowsTheWholeRunsTimeOverThousandsOfAccidents)
{
    constexpr int cMany = 2000;
    QString shownTime, shownPercent;
    qint64 took = 0;
    bool windowBeforeWork = false;
    const bool up = Run([&](TMapMainForm&) {
        const TProgressPresenterScope progress(std::make_shared<TMultiProgressPresenter>());
        const auto layer = Layer();
        ASSERT_TRUE(layer);
        PutNetwork();
        // The accidents come in as a user's would: the police import of an
        // accidents file (three lines before its header), around the
        // section 11-12 and its nodes.
        {
            const TProgressPresenterScope quiet(Lines);
            QByteArray text("Policie CR\nobdobi\n-\np1;p2a;d;e\n");
            for (int i = 0; i < cMany; ++i) {
                const TMapCoordF at = At(double(i % 7), 30 + (i % 140));
                text += "B" + QByteArray::number(i) + ";1.2.2024;-" + QByteArray::number(at.X, 'f', 0) + ";-" +
                        QByteArray::number(at.Y, 'f', 0) + "\n";
            }
            const QString source = QDir(StoreFolder(layer->ActiveDatabaseName())).filePath(u("nehody.csv"));
            QFile out(source);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(text);
            out.close();
            const auto import = std::make_shared<TImportNehodyPol>(ltGrf);
            import->SetSourceFileName(source);
            import->PerformProcessing(pmProgress);
            ASSERT_TRUE(import->Completed()) << Messages.join(u("\n")).toStdString();
            const IDbFilePtr db = layer->App()->PrimaryActiveDatabase(10, false, false);
            ASSERT_TRUE(db);
            int count = 0;
            db->ReadRecords(pmNone, QString(), QString(), false, rdForward, [&count](void*) { ++count; });
            db->Close();
            ASSERT_EQ(count, cMany + int(std::size(cAccidents)));
        }
        TfrmCrossTest dialog;
        dialog.Init();
        dialog.show();
        // The run's end waits for the user: read what it shows, then close.
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<TMultiProgressDlg*>(w); d && d->isVisible() && d->sbtSave->isVisible()) {
                    shownTime = d->TimeLbl->text();
                    shownPercent = d->PercentLbl->text();
                    d->sbtClose->click();
                }
        });
        poll.start();
        // The window that shows the time is open before the first accident.
        dialog.OnItemDone = [&windowBeforeWork](int, int Count) {
            if (Count == 1)
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = dynamic_cast<TMultiProgressDlg*>(w); d && d->isVisible())
                        windowBeforeWork = true;
        };
        const qint64 begun = CurrentMSecs();
        // Every test of the page, repairing: the run's transaction and its
        // archive step are opened and closed within the run the user waits for.
        QStringList all;
        for (const TCrossTest& t : dialog.Tests())
            if (t.TestType == ttDb && dialog.findChild<QCheckBox*>(u("Use") + t.Name))
                all << t.Name;
        dialog.chbUseArchive->setChecked(true);
        RunDialog(dialog, all, &TfrmCrossTest::RepairChk);
        took = CurrentMSecs() - begun;
        dialog.hide();
    });
    ASSERT_TRUE(up) << Messages.join(u("\n")).toStdString();
    EXPECT_TRUE(windowBeforeWork);
    ASSERT_FALSE(shownTime.isEmpty());
    EXPECT_GE(ShownSeconds(shownTime), took / 1000) << shownTime.toStdString() << " for " << took << " ms";
    EXPECT_EQ(shownPercent, u("100%"));
}

TEST_F(CrossTestProgram, SectionLinesAndAreasAreComparedWithTheNodesAtTheirEnds)
{
    QString folder, lines;
    QStringList line22;
    QStringList listed;
    const bool up = Run([&](TMapMainForm&) {
        const TProgressPresenterScope progress(Lines);
        const auto layer = Layer();
        ASSERT_TRUE(layer);
        PutNetwork();
        folder = StoreFolder(layer->ActiveDatabaseName());
        lines = layer->ActiveTableName() + cUsekSuffix;
        TfrmCrossTest dialog;
        dialog.Init();
        dialog.show();
        RunDialog(dialog, {u("TestLokRedLinie"), u("TestLokRedArea")}, &TfrmCrossTest::ListChk);
        listed = Plain();
        RunDialog(dialog, {u("TestLokRedLinie"), u("TestLokRedArea")}, &TfrmCrossTest::RepairChk);
        dialog.hide();
        line22 = StoredRow(folder, lines, 22, {u("Red1"), u("Red2"), u("UpdateUser")});
    });
    ASSERT_TRUE(up) << Messages.join(u("\n")).toStdString();
    const QString all = listed.join(u("\n"));
    EXPECT_TRUE(listed.contains(u("Nekoresponduje číslo úseku (databáze: 12-13, grafika: 13-12)"))) << all.toStdString();
    EXPECT_TRUE(listed.contains(u("Chybný linový objekt úseku (11-13, ") + GrfIdtToStr(TGrfIdt::Make(2, 2, 0, 23)) +
                                u(")")))
        << all.toStdString();
    // The area 41 lies between the node areas 11 and 12, recorded 12-11: it agrees.
    EXPECT_FALSE(all.contains(u("databáze: 12-11"))) << all.toStdString();
    EXPECT_TRUE(listed.contains(u("K úseku se nepodařilo graficky nalézt uzly (13-14, ") +
                                GrfIdtToStr(TGrfIdt::Make(3, 4, 0, 43)) + u(")")))
        << all.toStdString();
    // The line drawn from 13 to 12 takes the nodes in its direction.
    ASSERT_EQ(line22.size(), 3);
    EXPECT_EQ(line22.mid(0, 2), (QStringList{u("13"), u("12")}));
    EXPECT_TRUE(Plain().contains(u("Nekoresponduje číslo úseku (databáze: 12-13, grafika: 13-12) - opraveno")))
        << Plain().join(u("\n")).toStdString();
}

TEST_F(CrossTestProgram, TheSearchDistanceIsKeptWithTheDialogsSettingsWithinItsLimits)
{
    int shownFirst = 0, stored = 0, loaded = 0, clampedLow = 0, clampedHigh = 0;
    QString hint;
    int panelHeight = 0;
    const bool up = Run([&](TMapMainForm&) {
        {
            TfrmCrossTest dialog;
            dialog.Init();
            dialog.show();
            ASSERT_TRUE(dialog.LocDistEdit);
            shownFirst = dialog.TestParam(u("LocDist")).toInt();
            hint = dialog.LocDistEdit->toolTip();
            panelHeight = dialog.findChild<QWidget*>(u("PanelTestLokRedSite"))->height();
            dialog.LocDistEdit->setText(u("50"));
            dialog.DbLocalizeObject(dialog.LocDistEdit);
            clampedLow = dialog.TestParam(u("LocDist")).toInt();
            dialog.LocDistEdit->setText(u("12000"));
            dialog.DbLocalizeObject(dialog.LocDistEdit);
            clampedHigh = dialog.TestParam(u("LocDist")).toInt();
            dialog.LocDistEdit->setText(u("2500"));
            dialog.DbLocalizeObject(dialog.LocDistEdit);
            dialog.hide();
        }
        const IMapCfgStoragePtr cfg = Map->GetCfg()->GetDyn();
        stored = cfg->ReadInteger(u("Forms\\TfrmCrossTest"), u("DbLocalizeObject\\LocDist"), -1);
        TfrmCrossTest again;
        again.Init();
        again.show();
        loaded = again.LocDistEdit ? again.LocDistEdit->AsInteger() : -1;
        again.hide();
    });
    ASSERT_TRUE(up) << Messages.join(u("\n")).toStdString();
    EXPECT_EQ(shownFirst, 1000);
    EXPECT_EQ(hint, u("okolí pro hledání nejbližšíhi uzlu [m]"));
    EXPECT_EQ(panelHeight, 53);
    EXPECT_EQ(clampedLow, 100);
    EXPECT_EQ(clampedHigh, 9000);
    EXPECT_EQ(stored, 2500);
    EXPECT_EQ(loaded, 2500);
}

} // namespace

} // namespace crosstestprogramtest
