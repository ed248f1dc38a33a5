// The builder of the sections' height profiles over real stores: the
// sections of the accident graphic file and database, the contour file
// "ContourLine" of the street-network database and the output folder, with
// a progress window that keeps its log; and the dialog's checks offscreen.
#include "SlopeExportWorld.h"

#include "accidents/dialogs/MakeStnContourLineDlg.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/objects/GrfRoutines.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace makestncontourlinetest {

namespace {

using namespace slopeexport_world;

// The progress window: its log, how often it was shown, and an interrupt
// after a number of steps (-1: never).
class TProgressDouble : public IProgress
{
public:
    // Filled by AddMsgToLog as the texts come, icon marks and empty lines included, so a test can
    // compare the log line by line.
    QStringList Log;
    int LogShown = 0;
    int Steps = 0;
    // Compared with Steps, not with a number of calls: 0 would interrupt before the first step, 1
    // after the first step of one.
    int InterruptAfter = -1;
    void SetValue(int Value) override { Steps = Value; }
    int GetValue() const override { return Steps; }
    // SetValue moves Steps as well, so a run that sets the value back below the limit is no longer
    // seen as interrupted.
    bool Interrupted() const override { return InterruptAfter >= 0 && Steps >= InterruptAfter; }
    QString TerminateMsg() const override { return {}; }
    void SetTerminateMsg(const QString&) override {}
    QString Caption() const override { return FCaption; }
    void SetCaption(const QString& Value) override { FCaption = Value; }
    void Execute(int, const QString& aCaption, bool) override { FCaption = aCaption; }
    void Execute(const QString& aCaption, const QString&, bool) override { FCaption = aCaption; }
    void ExecuteMultiple(int, const QString&, bool) override {}
    void ExecuteSubProcess(int, const QString&) override {}
    // Opens nothing and counts instead; the tests expect the count to be 1 at the end of a run,
    // also of one that found an input unusable.
    void ShowLog() override { ++LogShown; }
    bool LogIsEmpty() const override { return Log.isEmpty(); }
    void Terminate() override {}
    void Increment(int aStep) override { Steps += aStep; }
    void IncrementMutliple(int) override {}
    void AddMsgToLog(const QString& aText) override { Log << aText; }

private:
    QString FCaption;
};

// Drives the real dialog without a user. Two static hooks are replaced for the length of a test:
// MakeProgress hands out the double above, and ExecDialog runs Act on the open dialog in place of
// a modal loop. A test first puts sections and contours into the store, then calls Run or sets Act
// itself and calls Execute, and reads the result back through Output or Progress.
class MakeProfiles : public SlopeWorld
{
public:
    void SetUp() override
    {
        SlopeWorld::SetUp();
        const IidaManagerPtr ida = Map->GetIda();
        // Output opens the profiles through this session by name, so it has to be known to the
        // manager. The check keeps SessionAdd, whose failure ends the set-up, from being called
        // for a name that is already there.
        if (!ida->SessionExists(TMakeStnContourLineDlg::LocalSession)) {
            TidaSessionConfig cfg;
            cfg.Name = TMakeStnContourLineDlg::LocalSession;
            cfg.DBType = stNexus4;
            cfg.ConnType = ctLocalServer;
            cfg.AutoStart = true;
            ASSERT_TRUE(ida->SessionAdd(cfg));
        }
        // A new double is made for a run, so after two runs Progress holds the log of the second
        // one. InterruptAfter is copied here, at the start of the run; a test has to set it before
        // that.
        TMakeStnContourLineDlg::MakeProgress = [this] {
            Progress = std::make_shared<TProgressDouble>();
            Progress->InterruptAfter = InterruptAfter;
            return Progress;
        };
        // Kept so that TearDown can put back whatever was installed before this fixture.
        FOldExec = TAplikRes::ExecDialog;
        // The result is Rejected whatever Act did, so a run is started by the click on OK inside
        // Act and not by the dialog's result. The cast to a reference throws when another dialog
        // comes up, which fails the test.
        TAplikRes::ExecDialog = [this](QDialog& d) {
            auto& m = dynamic_cast<TMakeStnContourLineDlg&>(d);
            m.show();
            // Without an Act the dialog is just shown and closed.
            if (Act)
                Act(m);
            m.close();
            return int(QDialog::Rejected);
        };
    }
    void TearDown() override
    {
        // Both hooks are static and their lambdas hold this fixture's address; left in place, they
        // would be called on a destroyed object by the next test that opens a dialog.
        TAplikRes::ExecDialog = FOldExec;
        TMakeStnContourLineDlg::MakeProgress = [] { return CreateProgress(); };
        Progress.reset();
        SlopeWorld::TearDown();
    }
    // A contour of Level at altitude Z: a straight line from A to B.
    void PutContour(int32_t Number, const TMapCoordF& A, const TMapCoordF& B, int Z, uint16_t Level = 2)
    {
        // The contour is stored in its own file of the same database, not in the work file that
        // Insert fills for the sections.
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(TGrfIdt::Make(2, Level, 0, Number));
        line->SetElements({{A, B}});
        // The altitude travels as text in the object's application data; it is where the 250 and
        // 256 expected in the profiles come from.
        line->SetAppData(u("minZ"), QString::number(Z));
        TIdaError error;
        const IGrfFilePtr f = TGrfFile::Open(Db, TMakeStnContourLineDlg::ContourTableName, QString(), true, error);
        ASSERT_TRUE(f) << IdaErrorToStr(error).toStdString();
        ASSERT_TRUE(f->ObjectInsert(line, false)) << f->GetLastErrorStr().toStdString();
        f->CalcSystemInfo();
        f->Close();
    }
    void EmptyContourFile()
    {
        // Opening is enough to make the file exist, with no contour in it. The returned pointer is
        // only tested and then let go at once.
        TIdaError error;
        ASSERT_TRUE(TGrfFile::Open(Db, TMakeStnContourLineDlg::ContourTableName, QString(), true, error));
    }
    // A section along X from (Y 1000, X 1000) to (Y 1000, X 1000 + Length):
    // the store takes no negative coordinates.
    void PutSectionAlongX(int32_t Number, int32_t Red1, int32_t Red2, double Length)
    {
        // The map object and the section record are two separate entries joined by the same Idt.
        // Red1 and Red2 are the numbers of the end nodes, under which the profile is later looked
        // up.
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(TGrfIdt::Make(2, 2, 0, Number));
        line->SetElements({{TMapCoordF(1000, 1000), TMapCoordF(1000, 1000 + Length)}});
        Insert(line);
        TUsekRec r;
        r.Idt = line->GetIdt();
        r.Red1 = Red1;
        r.Red2 = Red2;
        WriteSection(r);
    }
    // Runs the dialog over the output folder.
    void Run(const QString& Folder)
    {
        // The lambda refers to the Folder argument, so it is good for the Execute below only; a
        // test that opens the dialog again sets an Act of its own.
        Act = [&](TMakeStnContourLineDlg& d) {
            d.dreVystup->setText(Folder);
            // Chosen explicitly so that the run does not depend on what is selected in the map.
            d.AllObjectsRad->setChecked(true);
            // A click on a disabled button does nothing, so this also relies on the dialog having
            // enabled OK for the folder just typed.
            d.OKBtn->click();
        };
        TMakeStnContourLineDlg::Execute();
    }
    IStnContourLineFilePtr Output(const QString& Folder)
    {
        // Reads the table back through the local session with the folder as its database. EXPECT
        // is used because ASSERT returns without a value and cannot stand in a function that
        // returns one.
        TIdaError e;
        IStnContourLineFilePtr f = TStnContourLineFile::Open(TMakeStnContourLineDlg::LocalSession, Folder, e, {},
                                                             QString(), 0, StnContourLineTableName);
        EXPECT_TRUE(f) << IdaErrorToStr(e).toStdString();
        return f;
    }

    // Stays null until the dialog asks for a progress window, which is how the tests of the checks
    // tell that no run began.
    std::shared_ptr<TProgressDouble> Progress;
    int InterruptAfter = -1;
    std::function<void(TMakeStnContourLineDlg&)> Act;
    karbo::test::TempDir Folder;

private:
    std::function<int(QDialog&)> FOldExec;
};

// A contour across the sections, X metres from their start.
void Vertical(MakeProfiles& T, int32_t Number, double X, int Z)
{
    // The line runs from Y 700 to Y 1300 and so passes over the sections' Y 1000 at its middle.
    // With X 40 it meets them at (1000, 1040), 40 m from their start at X 1000.
    T.PutContour(Number, TMapCoordF(700, 1000 + X), TMapCoordF(1300, 1000 + X), Z);
}

TEST_F(MakeProfiles, OneCrossingGivesAFlatProfileFromTheFirstToTheLastVertex)
{
    PutSectionAlongX(1, 5, 6, 100);
    Vertical(*this, 1, 40, 250);
    Run(Folder.path());
    // Fatal, as the lines below go through the pointer.
    ASSERT_TRUE(Progress);
    EXPECT_EQ(Progress->LogShown, 1);
    // The whole log is compared, so the order, the two blank lines before the closing one and the
    // absence of further messages are part of the expectation.
    EXPECT_EQ(Progress->Log, (QStringList{u("Zpracovávám objekty úseků sítě"), u("Zpracováno 1 úseků"),
                                          u("Zapsán popis k 1 úsekům"), QString(), QString(),
                                          u("Zpracování ukončeno")}));
    tStnContourLineRec r;
    tPointContourLine profile;
    ASSERT_TRUE(Output(Folder.path())->ReadRec_Profile(TStreetLap{5, 6}, r, profile));
    // The crossing at 40 m is no point of its own here: with a single height known, the profile is
    // just the two ends, at 0 and 100, both at 250.
    ASSERT_EQ(profile.size(), 2);
    EXPECT_EQ(profile[0].Shift, 0);
    EXPECT_EQ(profile[1].Shift, 100);
    EXPECT_EQ(profile[0].Altitude, 250);
    EXPECT_EQ(profile[1].Altitude, 250);
    EXPECT_EQ(r.MinAltitude, 250);
    EXPECT_EQ(r.MaxAltitude, 250);
    EXPECT_EQ(r.Slope, 0);
    EXPECT_EQ(r.Slope15, 0);
    EXPECT_EQ(r.MaxGradient, 0);
    EXPECT_EQ(r.MaxDownGradien, 0);
    // Without a rise the length in space equals the length in plan, 100 m.
    EXPECT_DOUBLE_EQ(r.Length3D, 100);
}

TEST_F(MakeProfiles, CrossingsAtOneStationCollapseAndTheNearerContourGivesANodesHeight)
{
    PutSectionAlongX(1, 5, 6, 100);
    Vertical(*this, 1, 40, 250);
    // The same place and altitude as contour 1: the profile must hold the station 40 once, not
    // twice.
    Vertical(*this, 2, 40, 250);
    Vertical(*this, 3, 70, 256);
    Run(Folder.path());
    tStnContourLineRec r;
    tPointContourLine profile;
    ASSERT_TRUE(Output(Folder.path())->ReadRec_Profile(TStreetLap{5, 6}, r, profile));
    QList<std::pair<int, int>> points;
    for (const tPointContourLineRec& p : profile)
        points << std::make_pair(int(p.Shift), int(p.Altitude));
    // The start is 40 m from the contours at 40 m and 70 m from the one at
    // 70 m; the end 30 m from that one.
    EXPECT_EQ(points, (QList<std::pair<int, int>>{{0, 250}, {40, 250}, {70, 256}, {100, 256}}));
    EXPECT_EQ(r.MinAltitude, 250);
    EXPECT_EQ(r.MaxAltitude, 256);
    // atan(6 / 30) = 11.31°; 6 / hypot(30, 6) = 19.61 %.
    EXPECT_EQ(r.MaxGradient, 11);
    // The three spans rise by 0, 6 and 0 m. Slope is that of the steepest, 6 m within the 30 m
    // from 40 to 70; an average over the whole 100 m would be about 6 %.
    EXPECT_FLOAT_EQ(r.Slope, 19.61f);
}

TEST_F(MakeProfiles, ASectionWithoutContoursWritesNoRowAndNoLine)
{
    PutSectionAlongX(1, 5, 6, 100);
    // The contour lies far from the section, but it has to be there: without any contour file the
    // run would end before it reached the sections.
    PutContour(1, TMapCoordF(5000, 5000), TMapCoordF(5100, 5000), 300);
    Run(Folder.path());
    EXPECT_EQ(Output(Folder.path())->RecordCount(), 0);
    // The section counts as processed although it got no profile; the two counts in the log are
    // independent.
    EXPECT_TRUE(Progress->Log.contains(u("Zpracováno 1 úseků")));
    EXPECT_TRUE(Progress->Log.contains(u("Zapsán popis k 0 úsekům")));
}

TEST_F(MakeProfiles, ASecondRunIntoTheFolderReplacesTheTable)
{
    PutSectionAlongX(1, 5, 6, 100);
    Vertical(*this, 1, 40, 250);
    Run(Folder.path());
    Run(Folder.path());
    // Progress belongs to the second run, so this line shows that the second run wrote its row
    // too, while the single record below shows that it did not add to the first one's.
    EXPECT_TRUE(Progress->Log.contains(u("Zapsán popis k 1 úsekům"))) << Progress->Log.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Output(Folder.path())->RecordCount(), 1);
}

TEST_F(MakeProfiles, ASectionWithoutNodesOrRecordIsLoggedAndTheRunGoesOn)
{
    // Both node numbers are 0. The contour at 40 m crosses this section as well, so it has a
    // profile and fails on writing, with the message naming 0 - 0.
    PutSectionAlongX(1, 0, 0, 100);
    PutSectionAlongX(2, 5, 6, 100);
    // A line of the sections' level without a database record, inserted directly because
    // PutSectionAlongX would write one.
    auto orphan = NewMapObject<TObjLine>();
    orphan->SetIdt(TGrfIdt::Make(2, 2, 0, 3));
    orphan->SetElements({{TMapCoordF(1000, 1000), TMapCoordF(1000, 1010)}});
    Insert(orphan);
    Vertical(*this, 1, 40, 250);
    Run(Folder.path());
    EXPECT_TRUE(Progress->Log.contains(u("<icon=157> Chyba zápisu úseku: 0 - 0")));
    EXPECT_TRUE(Progress->Log.contains(u("<icon=157> Chyba čtení dat úseku objektu: ") +
                                       GrfIdtToStr(orphan->GetIdt())));
    // Of three lines two are counted: the section whose writing failed is among them, the line
    // without a record is not. Only 5 - 6 gets its row.
    EXPECT_TRUE(Progress->Log.contains(u("Zpracováno 2 úseků")));
    EXPECT_TRUE(Progress->Log.contains(u("Zapsán popis k 1 úsekům")));
}

TEST_F(MakeProfiles, AnInterruptionStopsTheRunAndTheCountsCoverWhatWasDone)
{
    PutSectionAlongX(1, 5, 6, 100);
    // Lies on top of the first section and is crossed by the same contour, so an uninterrupted run
    // would write two rows.
    PutSectionAlongX(2, 6, 7, 100);
    Vertical(*this, 1, 40, 250);
    // Interrupted turns true once Steps reaches 1, after the first section and before the second;
    // the row written by then stays in the table.
    InterruptAfter = 1;
    Run(Folder.path());
    EXPECT_TRUE(Progress->Log.contains(u("Přerušeno uživatelem")));
    EXPECT_TRUE(Progress->Log.contains(u("Zpracováno 1 úseků")));
    EXPECT_EQ(Output(Folder.path())->RecordCount(), 1);
}

// One input that cannot be opened: Prepare sets up the store so that just this input fails, and
// Line is the beginning of the message expected for it.
struct TMissingCase
{
    const char* Name;
    std::function<void(MakeProfiles&)> Prepare;
    const char* Line;
};
// GoogleTest finds this by the argument's type and prints the name of a case instead of its bytes.
void PrintTo(const TMissingCase& c, std::ostream* os) { *os << c.Name; }

// MakeProfiles is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class MakeProfilesMissing : public MakeProfiles, public testing::WithParamInterface<TMissingCase>
{
};

TEST_P(MakeProfilesMissing, EndsTheRunWithItsLineAndShowsTheLog)
{
    GetParam().Prepare(*this);
    Run(Folder.path());
    ASSERT_TRUE(Progress);
    EXPECT_EQ(Progress->LogShown, 1);
    // Fatal, because the next line takes the entry at index 1, the one after the opening line.
    ASSERT_GE(Progress->Log.size(), 2);
    // Only the beginning is compared: the message about the contour file goes on after its dash.
    EXPECT_TRUE(Progress->Log[1].startsWith(u(GetParam().Line))) << Progress->Log.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Progress->Log.contains(u("Zpracováno 0 úseků")));
    EXPECT_EQ(Progress->Log.last(), u("Zpracování ukončeno"));
}

// In the second case the contour file exists but no section was ever written, so there is no
// section table; in the third it is the other way round. The names become part of the test names
// and must be unique, of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Inputs, MakeProfilesMissing,
    testing::Values(
        TMissingCase{"WorkFile", [](MakeProfiles& T) { T.Layer->HasWorkFile = false; },
                     "Zdrojový grafický soubor nebyl otevřen"},
        TMissingCase{"SectionDatabase", [](MakeProfiles& T) { T.EmptyContourFile(); },
                     "Zdrojový databázový soubor nebyl otevřen"},
        TMissingCase{"ContourFile", [](MakeProfiles& T) { T.PutSectionAlongX(1, 5, 6, 10); },
                     "Zdrojový grafický soubor vrstevnic (ContourLine) nebyl otevřen  - "}),
    [](const testing::TestParamInfo<TMissingCase>& i) { return std::string(i.param.Name); });

// ---- the dialog's checks

struct TCheckCase
{
    const char* Name;
    // When true, the fixture's own temporary folder is typed in and Text is not used.
    bool Folder;   // the folder edit holds an existing folder, else Text
    const char* Text;
    // 2 passes the check, 0 does not; the cases about the folder use 2 so that the folder alone is
    // at fault.
    int Lv1m;
    const char* Warning;
};
void PrintTo(const TCheckCase& c, std::ostream* os) { *os << c.Name; }

class MakeProfilesChecks : public MakeProfiles, public testing::WithParamInterface<TCheckCase>
{
};

TEST_P(MakeProfilesChecks, WarnAndLeaveTheControlsEnabled)
{
    const TCheckCase& c = GetParam();
    // They start as false, so the test also fails when the dialog never opened and Act did not
    // run.
    bool okEnabled = false, folderEnabled = false, groupsEnabled = false;
    Act = [&](TMakeStnContourLineDlg& d) {
        d.dreVystup->setText(c.Folder ? Folder.path() : u(c.Text));
        d.edLv1m->SetValue(c.Lv1m);
        // The handler is called directly: with an empty folder the OK button may be disabled, and
        // a click on it would then not reach the check.
        d.OKBtnClick();
        okEnabled = d.OKBtn->isEnabled() || d.dreVystup->text().isEmpty();
        folderEnabled = d.dreVystup->isEnabled();
        groupsEnabled = d.grpZpracovat->isEnabled() && d.grpVrstvy->isEnabled();
    };
    TMakeStnContourLineDlg::Execute();
    // Equality with a list of one also rules out a second warning.
    EXPECT_EQ(Shown, QStringList{u(c.Warning)});
    EXPECT_FALSE(Progress) << "no run";
    EXPECT_TRUE(okEnabled);
    EXPECT_TRUE(folderEnabled);
    EXPECT_TRUE(groupsEnabled);
}

// An empty folder and a folder that does not exist get different texts, hence a case for each; the
// level is checked with a folder that is valid.
INSTANTIATE_TEST_SUITE_P(
    Inputs, MakeProfilesChecks,
    testing::Values(TCheckCase{"EmptyFolder", false, "", 2, "Zadejte prosím umístění výstupního souboru !"},
                    TCheckCase{"LevelZero", true, "", 0, "Zadejte prosím korektní hodnoty čísel vrstev !"},
                    TCheckCase{"MissingFolder", false, "/nonexistent/folder/of/profiles", 2,
                               "Zadejte prosím správné umístění výstupního souboru !"}),
    [](const testing::TestParamInfo<TCheckCase>& i) { return std::string(i.param.Name); });

TEST_F(MakeProfiles, AfterARunOnlyReturnIsEnabled)
{
    PutSectionAlongX(1, 5, 6, 100);
    Vertical(*this, 1, 40, 250);
    QList<bool> enabled;
    Act = [&](TMakeStnContourLineDlg& d) {
        d.dreVystup->setText(Folder.path());
        d.OKBtn->click();
        // Read right after the click, while the dialog is still open with the run behind it.
        // CancelBtn, the last of the five, is the one way left.
        enabled = {d.dreVystup->isEnabled(), d.OKBtn->isEnabled(), d.grpZpracovat->isEnabled(),
                   d.grpVrstvy->isEnabled(), d.CancelBtn->isEnabled()};
    };
    TMakeStnContourLineDlg::Execute();
    EXPECT_EQ(enabled, (QList<bool>{false, false, false, false, true}));
}

// The export reads the slope table from the work database alone: the folder
// the dialog proposes is that database's, and a run into it leaves the rows
// where the export's own open finds them.
TEST_F(MakeProfiles, TheProposedFolderIsTheWorkDatabasesWhereTheExportFindsTheRows)
{
    PutSectionAlongX(1, 5, 6, 100);
    Vertical(*this, 1, 40, 250);
    QString proposed;
    Act = [&](TMakeStnContourLineDlg& d) {
        // Read before the click and left as it is, so the run goes into the folder that the dialog
        // itself offered.
        proposed = d.dreVystup->text();
        d.OKBtn->click();
    };
    TMakeStnContourLineDlg::Execute();
    ASSERT_FALSE(proposed.isEmpty());
    EXPECT_TRUE(QFileInfo(proposed).isDir()) << proposed.toStdString();
    EXPECT_TRUE(Progress && Progress->Log.contains(u("Zapsán popis k 1 úsekům")));
    const IidaManagerPtr ida = Map->GetIda();
    // Looked up through the default session and the work database's name, not through the local
    // session and a folder as Output does; both ways have to lead to the same table.
    EXPECT_TRUE(ida->TableExists(ida->GetDefaultSession(), Layer->WorkDatabaseName(), StnContourLineTableName));
    TIdaError e;
    const IStnContourLineFilePtr slopes =
        TStnContourLineFile::Open(Layer->WorkDatabaseName(), StnContourLineTableName, e);
    ASSERT_TRUE(slopes) << IdaErrorToStr(e).toStdString();
    tStnContourLineRec r;
    ASSERT_TRUE(slopes->ReadRec(TStreetLap{5, 6}, r, false));
    EXPECT_EQ(r.MinAltitude, 250);
}

// The folder and the levels chosen are offered at the next opening; a
// folder that has gone since is not, the work database's stays proposed.
TEST_F(MakeProfiles, TheChosenFolderAndLevelsAreOfferedAgainUnlessTheFolderIsGone)
{
    // A folder of its own, since the test deletes it halfway through.
    karbo::test::TempDir chosen;
    // OK is not clicked here, so the values have to be kept when the dialog merely closes. 7 and 8
    // differ so that a swap of the two levels would show.
    Act = [&](TMakeStnContourLineDlg& d) {
        d.dreVystup->setText(chosen.path());
        d.edLv1m->SetValue(7);
        d.edLv5m->SetValue(8);
    };
    TMakeStnContourLineDlg::Execute();
    QString folder;
    int lv1 = 0, lv5 = 0;
    Act = [&](TMakeStnContourLineDlg& d) {
        folder = d.dreVystup->text();
        lv1 = d.edLv1m->AsInteger();
        lv5 = d.edLv5m->AsInteger();
    };
    TMakeStnContourLineDlg::Execute();
    EXPECT_EQ(folder, chosen.path());
    EXPECT_EQ(lv1, 7);
    EXPECT_EQ(lv5, 8);
    ASSERT_TRUE(QDir(chosen.path()).removeRecursively());
    Act = [&](TMakeStnContourLineDlg& d) { folder = d.dreVystup->text(); };
    TMakeStnContourLineDlg::Execute();
    // The deleted folder must not come back, yet the edit is not left empty: it offers another
    // folder, and one that exists.
    EXPECT_NE(folder, chosen.path());
    EXPECT_FALSE(folder.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
}

TEST_F(MakeProfiles, TheSelectionIsOfferedWithItsCount)
{
    PutSectionAlongX(1, 5, 6, 100);
    PutSectionAlongX(2, 6, 7, 100);
    QString count;
    // Set opposite to what is expected, so that an Act that did not run cannot pass.
    bool selected = false, allowed = true;
    Act = [&](TMakeStnContourLineDlg& d) {
        count = d.lbPocet->text();
        selected = d.SelectedObjectsRad->isChecked();
    };
    Select({TGrfIdt::Make(2, 2, 0, 1), TGrfIdt::Make(2, 2, 0, 2)});
    TMakeStnContourLineDlg::Execute();
    EXPECT_EQ(count, u("(2)"));
    EXPECT_TRUE(selected);
    // From here on there is no selection at all. The dialog must then disable that choice, fall
    // back to all objects and show no count, not even a zero.
    Layer->Selection.reset();
    Act = [&](TMakeStnContourLineDlg& d) {
        allowed = d.SelectedObjectsRad->isEnabled();
        // The variable now holds the state of the other button, AllObjectsRad.
        selected = d.AllObjectsRad->isChecked();
        count = d.lbPocet->text();
    };
    TMakeStnContourLineDlg::Execute();
    EXPECT_FALSE(allowed);
    EXPECT_TRUE(selected);
    EXPECT_TRUE(count.isEmpty());
}

} // namespace

} // namespace makestncontourlinetest
