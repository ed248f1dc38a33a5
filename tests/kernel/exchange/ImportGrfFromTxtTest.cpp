// The import of surveyed points from a text file into the active graphic
// file of a real store: the dialog driven offscreen, its file written by the
// test in the system's code page, the application's level records allowing
// points only, lines only, areas only or everything (one level with a
// primary database), the archive of changes and the progress list.
#include "GrfToGrfWorld.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Format.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/Sjtsk.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/exchange/txt/ImportGrfFromTxtDlg.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/objects/ObjArea.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>

#include <cmath>
#include <ostream>

namespace txtimporttest {

using namespace importtest;
using grftogrftest::ActiveTbl;

// Levels of the active file: 1 points only, 2 lines only, 3 anything, 5
// anything with a primary database, 7 areas only.
inline const QList<tGrfLevelRec> TxtLevels{{1, QStringLiteral("Body")},
                                           {2, QStringLiteral("Linie")},
                                           {3, QStringLiteral("Vše")},
                                           {5, QStringLiteral("Evidence")},
                                           {7, QStringLiteral("Plochy")}};

// The application's side of the import, scripted: which kinds a level allows, and how new objects
// get their numbers. The counters and switches below let a test disturb one chosen object of the
// run.
class TTxtApp : public TRecordingApp
{
public:
    // Set by the fixture once the active file is open. MakeNewIdt goes through it whenever
    // SameNumber is zero, so it must be valid before a run starts.
    IGrfFilePtr* File = nullptr;
    int SpecifMode = gsmHide;
    // Counts the objects offered for numbering, starting at 1 and including refused ones. A joined
    // line or area counts as well, not just points.
    int Calls = 0;
    // MakeNewIdt interrupts the run, or refuses a number, on this call (0: never).
    int InterruptAt = 0;
    int RefuseAt = 0;
    // A number given to every object instead of a new one (0: none).
    int32_t SameNumber = 0;
    // One entry per call, added before any refusal.
    QList<TDBAction> NumberedFor;
    // How a number is formatted while the run numbers objects.
    QString FormattedDuringRun;

    // Kind 1 is a point, 2 a line and 3 an area. A level that is not listed gets an empty set, so
    // nothing may be imported into it.
    TGrfAppLevelRec GetLevel(uint16_t Level) override
    {
        TGrfAppLevelRec rec = GrfAppDefaultLevelRec(Level);
        rec.Kinds = Level == 1 ? TDroKinds{1}
                    : Level == 2 ? TDroKinds{2}
                    : Level == 7 ? TDroKinds{3}
                    : Level == 3 || Level == 5 ? TDroKinds{1, 2, 3}
                                               : TDroKinds{};
        return rec;
    }
    bool GetPrimaryDatabaseExists(uint16_t Level) override { return Level == 5; }
    int GrfSpecifMode() override { return SpecifMode; }
    // The call is counted and recorded first, so an interrupted or refused object still appears in
    // Calls and NumberedFor.
    bool MakeNewIdt(TDBAction Action, IGrfObject& GrfObj, QString& LogText) override
    {
        ++Calls;
        NumberedFor << Action;
        // Taken in the middle of the run, the only moment at which a temporary change of the
        // process's number format would show.
        FormattedDuringRun = FloatToStr(1.5);
        // The interruption is only requested here and the call goes on to give a number, so the
        // object being numbered is still written.
        if (InterruptAt == Calls)
            ProgressInterrupt();
        if (RefuseAt == Calls) {
            LogText = u("Číslo nelze přidělit.");
            return false;
        }
        // SameNumber takes precedence over a fresh number from the file. A number of zero counts
        // as a refusal.
        GrfObj.SetNumber(SameNumber ? SameNumber : (*File)->UniqueIdtNumber(GrfObj.GetIdt(), LogText));
        return GrfObj.GetNumber() != 0;
    }
};

// Fixture with an active graphic file holding the five levels and no objects, and the import
// dialog already shown over it. A test sets controls, calls Run and then inspects the file, the
// archive and the progress lines.
class TxtImport : public grftogrftest::ActiveFileWorld<TTxtApp, grftogrftest::TScriptedProgress>
{
protected:
    void SetUp() override
    {
        // The order matters: the base prepares the world, then the file is created and opened, and
        // only then can the hook point into the layer and the dialog be built over the active
        // file.
        ActiveFileWorld::SetUp();
        MakeFile(ActiveTbl, 0, TxtLevels);
        OpenActive();
        // The address of the layer's member and not a copy, so the numbering sees whichever file
        // the layer holds at that moment.
        Hooks->File = &Layer->File;
        Dlg = std::make_unique<TImportGrfFromTxtDlg>();
        Dlg->FormStorage.Section.clear();
        // As the graphic-file layer's action opens it.
        Dlg->SetPrimaryDbChecks(true, true);
        Dlg->show();
    }
    void TearDown() override
    {
        // The hook is static and would otherwise stay in force for the tests that follow.
        TImportGrfFromTxtDlg::OnEditAttributesForTest = nullptr;
        // The dialog goes before the base takes down the file and layer it works on.
        Dlg.reset();
        ActiveFileWorld::TearDown();
    }

    // Opening for writing truncates, so a second call with the same name replaces the first text.
    // The file is closed when f goes out of scope, before the caller hands the path to the dialog.
    QString WriteInput(const QString& Text, const QString& Name = u("body.txt"))
    {
        const QString path = Dir.file(Name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AnsiEncode(Text));
        return path;
    }
    // The " .. " is part of the match so that 1 cannot also select a level such as 10. Without a
    // match the current selection stays as it was.
    void ChooseLevel(uint16_t Number)
    {
        for (int i = 0; i < Dlg->cmbLevel->count(); ++i)
            if (Dlg->cmbLevel->itemText(i).startsWith(QString::number(Number) + u(" .. ")))
                Dlg->cmbLevel->setCurrentIndex(i);
    }
    // Writes the file, chooses the level and starts.
    void Run(const QString& Text, uint16_t Level = 3)
    {
        // The handler is called directly, so the run is over and its objects, archive steps and
        // progress lines can be checked when this helper returns.
        Dlg->fneVstup->setText(WriteInput(Text));
        ChooseLevel(Level);
        Dlg->btnStartClick();
    }
    // Reads the objects back from the file, so tests see what was really stored. Kinds are
    // numbered as in the level records: 1 points, 2 lines, 3 areas.
    QList<IGrfObjectPtr> Objects(uint8_t Kind) const
    {
        QList<IGrfObjectPtr> out;
        for (const IGrfObjectPtr& o : grftogrftest::ObjectsOf(Layer->File))
            if (o->GetKind() == Kind)
                out << o;
        return out;
    }
    // The order is that of the file's objects, so a test with several points should not take it
    // for the order of the input lines without checking.
    QList<TMapCoordF> PointCoords() const
    {
        QList<TMapCoordF> out;
        for (const IGrfObjectPtr& o : Objects(1))
            out << std::dynamic_pointer_cast<IObjPoint>(o)->GetOrigin();
        return out;
    }
    // The icon tag is what tells an error from the other progress lines.
    QStringList Errors() const { return Progress->Lines.filter(u("<icon=157>")); }
    // Graphic objects the archive recorded inside the open step (the
    // identifier lock of the numbering is a record of its own).
    int ArchivedObjects() const
    {
        int n = 0;
        // True between a begin record and the next end record. For begin, three points, end the
        // result is 3; an object recorded outside such a pair is not counted.
        bool open = false;
        for (const TStandInArchiveStep& st : Archive->Steps()) {
            if (st.Kind == TStandInArchiveStep::skBegin)
                open = true;
            else if (st.Kind == TStandInArchiveStep::skEnd)
                open = false;
            else if (open && st.Kind == TStandInArchiveStep::skObj && st.Idt.Kind >= 1 && st.Idt.Kind <= 9)
                ++n;
        }
        return n;
    }

    // Held by pointer so that a test can build the dialog anew after changing what the application
    // answers, and so that TearDown can destroy it early.
    std::unique_ptr<TImportGrfFromTxtDlg> Dlg;
};

// Both differences must be strictly below Eps. The default suits coordinates that pass through
// exactly; tests whose values are rounded in the file pass a wider one.
inline bool Near(const TMapCoordF& A, const TMapCoordF& B, double Eps = 1e-6)
{
    return std::fabs(A.Y - B.Y) < Eps && std::fabs(A.X - B.X) < Eps;
}

// ---- columns of one line -------------------------------------------------------------

struct TSplitCase
{
    // Also becomes the suffix of the test's name, so it may hold only letters, digits and
    // underscores and must be unique within its list.
    const char* Name;
    const char* Line;
    const char* Separator;
    QStringList Columns;
};
void PrintTo(const TSplitCase& C, std::ostream* Os) { *Os << C.Name; }

// Run by its class name past the menu, the import asks the command's right
// itself: without it a warning and no dialog, with it the dialog.
TEST_F(TxtImport, ByClassNameItOpensOnlyWithTheCommandsRight)
{
    // Registration is global to the process. The guard below replaces the creator with null on
    // every way out, so later tests do not find this one.
    TImportGrfFromTxtDlg::Register();
    const auto restore = qScopeGuard([] { RegisterClassCreator(u("TImportGrfFromTxtDlg"), nullptr); });
    // The dialog runs its own modal loop: it is closed from inside it, as
    // soon as it is the modal window.
    int opened = 0;
    // A repeating timer, because the dialog appears at an unknown moment inside RunClassCreator.
    // The fixture's own dialog is visible too but is not the modal window, so it does not raise
    // the count.
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&opened] {
        if (auto* d = qobject_cast<TImportGrfFromTxtDlg*>(QApplication::activeModalWidget())) {
            ++opened;
            // Ends the dialog's loop. RunClassCreator must still return true below, so its result
            // tells that the dialog was opened and not that it was accepted.
            d->reject();
        }
    });
    answer.start();
    QVariantMap params;
    // The same call is made twice with only this right changed: first refused, with a warning and
    // no dialog, then granted, with one dialog and no message.
    GrantImport(u("PointArray"), false);
    Shown.clear();
    EXPECT_FALSE(RunClassCreator(u("TImportGrfFromTxtDlg"), params, u("test")));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(Shown,
              QStringList{u("W: Nemáte oprávnění ke spuštění akce „Import bodového pole z textového souboru“.")});
    GrantImport(u("PointArray"), true);
    Shown.clear();
    EXPECT_TRUE(RunClassCreator(u("TImportGrfFromTxtDlg"), params, u("test")));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u("|")).toStdString();
}

// Needs neither a file nor a dialog, since the splitting is a static function.
class TxtColumns : public testing::TestWithParam<TSplitCase>
{
};

TEST_P(TxtColumns, RunsOfTheSeparatorCollapseBeforeTheSplit)
{
    const TSplitCase& c = GetParam();
    EXPECT_EQ(TImportGrfFromTxtDlg::SplitColumns(u(c.Line), u(c.Separator)), c.Columns);
}

// "B1;;12;13" first becomes "B1;12;13" and then three columns. A leading semicolon leaves an empty
// first column while a trailing one adds nothing, and blanks around the line add no column at all.
INSTANTIATE_TEST_SUITE_P(
    Lines, TxtColumns,
    testing::Values(TSplitCase{"blanks", "  A12   -744.50    -104.25 ", " ", {u("A12"), u("-744.50"), u("-104.25")}},
                    TSplitCase{"doubled_semicolon", "B1;;12;13", ";", {u("B1"), u("12"), u("13")}},
                    TSplitCase{"leading_semicolon", ";7;8;9", ";", {u(""), u("7"), u("8"), u("9")}},
                    TSplitCase{"trailing_separator", "C;1;2;", ";", {u("C"), u("1"), u("2")}},
                    TSplitCase{"tab", "D\t\t5\t6", "\t", {u("D"), u("5"), u("6")}},
                    // Only the first character of a longer separator collapses, so
                    // its doubled form is gone before the split: one column.
                    TSplitCase{"two_characters_collapse_the_first", "E,,1,,2", ",,", {u("E,1,2")}},
                    TSplitCase{"too_few", "F 1", " ", {u("F"), u("1")}}),
    [](const testing::TestParamInfo<TSplitCase>& I) { return std::string(I.param.Name); });

// Reading a coordinate accepts both decimal marks and drops the sign, so -744.50 gives 744.5. Text
// that is only partly a number, such as 12a, is refused as a whole, and so is empty text.
TEST(TxtCoordinates, CommaOrPointAbsoluteAndNoNumberRefused)
{
    double v = 0;
    EXPECT_TRUE(TImportGrfFromTxtDlg::ReadCoordinate(u("12,5"), v));
    EXPECT_DOUBLE_EQ(v, 12.5);
    EXPECT_TRUE(TImportGrfFromTxtDlg::ReadCoordinate(u("-744.50"), v));
    EXPECT_DOUBLE_EQ(v, 744.5);
    EXPECT_FALSE(TImportGrfFromTxtDlg::ReadCoordinate(u("12a"), v));
    EXPECT_FALSE(TImportGrfFromTxtDlg::ReadCoordinate(u(""), v));
}

// ---- the checks of Start ----------------------------------------------------------------

struct TStartCase
{
    const char* Name;
    // Receives a dialog that is otherwise ready to run and spoils one thing in it. File is the
    // path of the valid input, from which a missing name can be derived.
    std::function<void(TImportGrfFromTxtDlg&, const QString& File)> Set;
    const char* Warning;
};
void PrintTo(const TStartCase& C, std::ostream* Os) { *Os << C.Name; }

class TxtImportStart : public TxtImport, public testing::WithParamInterface<TStartCase>
{
};

TEST_P(TxtImportStart, RefusesWithItsWarningAndStaysOpen)
{
    const TStartCase& c = GetParam();
    // Input, level and separator are valid at first, so the refusal can only come from what the
    // case changes.
    const QString file = WriteInput(u("A 740000 1045000\n"));
    Dlg->fneVstup->setText(file);
    ChooseLevel(3);
    c.Set(*Dlg, file);
    Dlg->btnStartClick();
    // Must stop the test when nothing was shown, because last() needs a list that is not empty.
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_EQ(Shown.last(), u(c.Warning));
    EXPECT_TRUE(Dlg->isVisible());
    EXPECT_TRUE(Objects(1).isEmpty());
    // After the refusal the button has to be usable again, so that the user can correct the entry
    // and start once more.
    EXPECT_TRUE(Dlg->btnStart->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Checks, TxtImportStart,
    testing::Values(
        TStartCase{"no_file", [](TImportGrfFromTxtDlg& D, const QString&) { D.fneVstup->setText(QString()); },
                   "W: Vstupní soubor není zadán !"},
        TStartCase{"missing_file",
                   [](TImportGrfFromTxtDlg& D, const QString& F) { D.fneVstup->setText(F + u(".chybi")); },
                   "W: Neplatný vstupní soubor !"},
        TStartCase{"no_level", [](TImportGrfFromTxtDlg& D, const QString&) { D.cmbLevel->setCurrentIndex(0); },
                   "W: Vrstva není zadána !"},
        TStartCase{"primary_database_forbidden",
                   [](TImportGrfFromTxtDlg& D, const QString&) {
                       // Level 5 is the one with a primary database, which the fixture's
                       // SetPrimaryDbChecks(true, true) forbids outright.
                       for (int i = 0; i < D.cmbLevel->count(); ++i)
                           if (D.cmbLevel->itemText(i).startsWith(u("5 .. ")))
                               D.cmbLevel->setCurrentIndex(i);
                   },
                   "W: Zvolená vrstva obsahuje primární databázi!\rImport není povolen!"},
        TStartCase{"points_not_allowed",
                   [](TImportGrfFromTxtDlg& D, const QString&) {
                       // Level 2 allows lines only, and without joining the import would create
                       // points.
                       for (int i = 0; i < D.cmbLevel->count(); ++i)
                           if (D.cmbLevel->itemText(i).startsWith(u("2 .. ")))
                               D.cmbLevel->setCurrentIndex(i);
                   },
                   "W: Zvolená vrstva nemá povolen druh bod !"},
        TStartCase{"lines_not_allowed",
                   [](TImportGrfFromTxtDlg& D, const QString&) {
                       // Entry 0 is the unset choice, so entry 1 is level 1, which allows points
                       // only. Points pass and the joined line is what gets refused.
                       D.cmbLevel->setCurrentIndex(1);
                       D.chbSpojit->setChecked(true);
                       D.rbtLinie->setChecked(true);
                   },
                   "W: Zvolená vrstva nemá povolen druh linie !"},
        TStartCase{"areas_not_allowed",
                   [](TImportGrfFromTxtDlg& D, const QString&) {
                       // Points pass here as well; the refusal concerns the area that joining
                       // would create.
                       D.cmbLevel->setCurrentIndex(1);
                       D.chbSpojit->setChecked(true);
                       D.rbtPlocha->setChecked(true);
                   },
                   "W: Zvolená vrstva nemá povolen druh plocha !"},
        TStartCase{"empty_separator", [](TImportGrfFromTxtDlg& D, const QString&) { D.edtSepar->setText(QString()); },
                   "W: Oddělovač sloupců vstupního souboru není zadán !"},
        TStartCase{"ascii_zero",
                   [](TImportGrfFromTxtDlg& D, const QString&) {
                       // The code is used only when the separator is given as ASCII, so the radio
                       // button has to be switched as well.
                       D.rbtAscii->setChecked(true);
                       D.edtAscii->setText(u("0"));
                   },
                   "W: Chybný kód ASCII !"},
        TStartCase{"id_count_zero",
                   [](TImportGrfFromTxtDlg& D, const QString&) {
                       // The count matters only while shortening of the identifier is switched on.
                       D.chbOprID->setChecked(true);
                       D.edtPocID->setText(u("0"));
                   },
                   "W: Není zadán počet znaků ID !"}),
    [](const testing::TestParamInfo<TStartCase>& I) { return std::string(I.param.Name); });

TEST_F(TxtImport, APrimaryDatabaseOnlyTestedIsAskedAboutAndNoStops)
{
    // With the second argument false, a primary database in the level leads to a question; with
    // true it is a refusal.
    Dlg->SetPrimaryDbChecks(true, false);
    bool answer = false;
    // Takes the place of the usual presenter until the end of the test. The answer is captured by
    // reference, so changing the variable changes the reply to the next question.
    TMessagePresenterScope asked([this, &answer](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg,
                                                 int, bool, bool, bool&) {
        Shown << (Kind == dtQST ? u("Q: ") : u("M: ")) + Msg;
        return answer;
    });
    Run(u("A 740000 1045000\n"), 5);
    EXPECT_EQ(Shown.last(), u("Q: Zvolená vrstva obsahuje primární databázi!\rSkutečně chcete provést import?"));
    EXPECT_TRUE(Objects(1).isEmpty());
    // The same input is started again with the reply turned to yes, and now the point is created.
    answer = true;
    Dlg->btnStartClick();
    EXPECT_EQ(Objects(1).size(), 1);
}

// ---- the Part's edge cases over the real file -------------------------------------------

TEST_F(TxtImport, BlanksAroundAndBetweenColumnsReadAsOneSeparator)
{
    // Each run of blanks counts as one separator and the signs are dropped, so the line gives Y
    // 744.5 and X 104.25 with A12 as the label.
    Run(u("  A12   -744.50    -104.25 \n"));
    const QList<TMapCoordF> points = PointCoords();
    ASSERT_EQ(points.size(), 1) << Errors().join(u("\n")).toStdString();
    EXPECT_TRUE(Near(points[0], TMapCoordF(744.5, 104.25)));
    EXPECT_EQ(Objects(1)[0]->GetLabelText(0), u("A12"));
    EXPECT_EQ(Objects(1)[0]->GetLevel(), 3);
}

TEST_F(TxtImport, SemicolonsCollapseAndALeadingOneGivesAnEmptyIdentifier)
{
    Dlg->edtSepar->setText(u(";"));
    // With a semicolon as separator the comma is free to be the decimal mark, so 12,5 is read as
    // 12.5. The second line starts with an empty identifier followed by Y 7 and X 8; its fourth
    // column 9 plays no part in the point.
    Run(u("B1;;12,5;13\n;7;8;9\n"));
    const QList<IGrfObjectPtr> points = Objects(1);
    ASSERT_EQ(points.size(), 2) << Errors().join(u("\n")).toStdString();
    QStringList seen;
    for (const IGrfObjectPtr& p : points)
        seen << p->GetLabelText(0) + u("@") + QString::number(p->GetOrigin().Y) + u(",") +
                    QString::number(p->GetOrigin().X);
    // Sorted because the file's order is not what is tested; "@" comes before "B" in the expected
    // list.
    seen.sort();
    EXPECT_EQ(seen, (QStringList{u("@7,8"), u("B1@12.5,13")}));
}

TEST_F(TxtImport, ZeroCoordinatesAndShortLinesCountButCreateNothing)
{
    Run(u("A 0 5\nB 5\nC 10 20\n\n"));
    // A zero coordinate, a line with too few columns, a good line and an empty line make four
    // records. Only "C 10 20" yields a point, and the final line break does not start a fifth
    // record.
    EXPECT_EQ(Dlg->PocBodu, 4u);
    EXPECT_EQ(Dlg->TvorBodu, 1u);
    EXPECT_EQ(Objects(1).size(), 1);
    EXPECT_TRUE(Progress->Lines.contains(u("Počet zpracovaných záznamů : 4")));
    EXPECT_TRUE(Progress->Lines.contains(u("Počet vytvořených bodů : 1")));
}

TEST_F(TxtImport, JoinedAreaWithoutPointsHoldsTheFourPointsInFileOrder)
{
    Dlg->chbSpojit->setChecked(true);
    Dlg->rbtPlocha->setChecked(true);
    Dlg->chbNevytvaretBody->setChecked(true);
    // Level 7 allows areas only. The run is accepted because creating points is switched off, so
    // the area is the only object it would make.
    Run(u("1 100 200\n2 110 200\n3 110 210\n4 100 210\n"), 7);
    EXPECT_TRUE(Objects(1).isEmpty());
    const QList<IGrfObjectPtr> areas = Objects(3);
    ASSERT_EQ(areas.size(), 1) << Errors().join(u("\n")).toStdString();
    const auto area = std::dynamic_pointer_cast<IObjArea>(areas[0]);
    ASSERT_EQ(area->GetElementCount(), 1);
    const TDynCoordFArray ring = area->GetElementCoords(0);
    // Four corners and not five: the ring does not repeat its first point at the end.
    ASSERT_EQ(ring.size(), 4);
    EXPECT_TRUE(Near(ring[0], TMapCoordF(100, 200)));
    EXPECT_TRUE(Near(ring[3], TMapCoordF(100, 210)));
    EXPECT_TRUE(Progress->Lines.contains(u("Počet vytvořených bodů : 0")));
}

TEST_F(TxtImport, JoinedLineBesidePointsInALevelOfAllKinds)
{
    Dlg->chbSpojit->setChecked(true);
    Dlg->rbtLinie->setChecked(true);
    Run(u("1 100 200\n2 110 200\n3 110 210\n"));
    EXPECT_EQ(Objects(1).size(), 3);
    const QList<IGrfObjectPtr> lines = Objects(2);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<IObjLine>(lines[0])->GetElementCoords(0).size(), 3);
    // Lines and points alike must be numbered under the import action, so that the application can
    // tell them from other changes.
    for (TDBAction a : Hooks->NumberedFor)
        EXPECT_EQ(a, dbaGrfImport);
    // Three points and one line. The count also keeps the loop above from passing on an empty
    // list.
    EXPECT_EQ(Hooks->NumberedFor.size(), 4);
}

TEST_F(TxtImport, TheLastCharactersOfTheIdentifierLabelThePoint)
{
    Dlg->chbOprID->setChecked(true);
    Dlg->edtPocID->setText(u("3"));
    // With a count of 3, "123456" is cut to its last three characters, "456". "AB" is shorter than
    // that and stays whole.
    Run(u("123456 100 200\nAB 110 200\n"));
    QStringList labels;
    for (const IGrfObjectPtr& p : Objects(1))
        labels << p->GetLabelText(0);
    labels.sort();
    EXPECT_EQ(labels, (QStringList{u("456"), u("AB")}));
}

// ---- units, the swap and WGS84 ----------------------------------------------------------

struct TUnitCase
{
    const char* Name;
    int TypSour;
    // Index of the unit: 0 metres, 1 centimetres, 2 millimetres. It applies to plane coordinates;
    // for WGS84 the list has a single entry, degrees.
    int Presnost;
    bool Swap;
    const char* Line;
    TMapCoordF Expected;
};
void PrintTo(const TUnitCase& C, std::ostream* Os) { *Os << C.Name; }

class TxtImportUnits : public TxtImport, public testing::WithParamInterface<TUnitCase>
{
};

TEST_P(TxtImportUnits, GiveTheExpectedSjtskPoint)
{
    const TUnitCase& c = GetParam();
    // Wgs returns a default point when its conversion fails. This stops such a case here instead
    // of comparing the import with a meaningless expectation.
    ASSERT_GT(c.Expected.Y, 0);
    // The source type comes first because it decides which units the next box offers.
    Dlg->cmbTypSour->setCurrentIndex(c.TypSour);
    Dlg->cmbPresnost->setCurrentIndex(c.Presnost);
    Dlg->chbXY->setChecked(c.Swap);
    Run(u(c.Line));
    const QList<TMapCoordF> points = PointCoords();
    ASSERT_EQ(points.size(), 1) << Errors().join(u("\n")).toStdString();
    // The file keeps millimetres.
    EXPECT_TRUE(Near(points[0], c.Expected, 6e-4)) << points[0].Y << " " << points[0].X;
}

// Uses the program's own conversion, so the WGS84 cases check that the columns reach it in the
// right order and not the accuracy of the conversion itself.
inline TMapCoordF Wgs(double Lat, double Lon)
{
    TMapCoordF p;
    return Wgs84ToJtsk(p, Lat, Lon) ? p : TMapCoordF();
}

// 74000050 centimetres and 740000500 millimetres are both 740000.5 metres. Unswapped columns are Y
// then X, or latitude then longitude for WGS84; the swapped cases give the reverse order and must
// reach the same point.
INSTANTIATE_TEST_SUITE_P(
    Units, TxtImportUnits,
    testing::Values(TUnitCase{"metres", 0, 0, false, "P 740000.5 1045000.25", TMapCoordF(740000.5, 1045000.25)},
                    TUnitCase{"centimetres", 0, 1, false, "P 74000050 104500025", TMapCoordF(740000.5, 1045000.25)},
                    TUnitCase{"millimetres", 0, 2, false, "P 740000500 1045000250",
                              TMapCoordF(740000.5, 1045000.25)},
                    TUnitCase{"swapped", 0, 0, true, "P 1045000.25 740000.5", TMapCoordF(740000.5, 1045000.25)},
                    TUnitCase{"wgs84", 1, 0, false, "P 50.087 14.421", Wgs(50.087, 14.421)},
                    TUnitCase{"wgs84_swapped", 1, 0, true, "P 14.421 50.087", Wgs(50.087, 14.421)}),
    [](const testing::TestParamInfo<TUnitCase>& I) { return std::string(I.param.Name); });

// Coordinates that are numbers but lie beyond what a graphic file stores:
// the line's error says so in its own words, the next line is imported.
struct TOutOfRangeCase
{
    const char* Name;
    int Presnost;
    const char* Line;
};
void PrintTo(const TOutOfRangeCase& C, std::ostream* Os) { *Os << C.Name; }

class TxtImportOutOfRange : public TxtImport, public testing::WithParamInterface<TOutOfRangeCase>
{
};

TEST_P(TxtImportOutOfRange, IsTheLinesErrorAndTheRunGoesOn)
{
    const TOutOfRangeCase& c = GetParam();
    Dlg->cmbPresnost->setCurrentIndex(c.Presnost);
    // The unit holds for the whole run, so the good line has to be written in the unit of the
    // case.
    const QString good = c.Presnost == 1 ? u("Q 74000050 104500025") : u("Q 740000.5 1045000.25");
    Run(u(c.Line) + u("\n") + good + u("\n"));
    EXPECT_EQ(PointCoords().size(), 1);
    ASSERT_EQ(Errors().size(), 1) << Errors().join(u("\n")).toStdString();
    // The message repeats the coordinates as they were typed, so the expected text is taken from
    // the input and not from parsed values.
    const QStringList columns = u(c.Line).split(u' ');
    EXPECT_TRUE(Errors()[0].contains(u("Chyba: X1  (souřadnice mimo ukládaný rozsah: ") + columns[1] + u' ' +
                                     columns[2] + u(")")))
        << Errors()[0].toStdString();
}

// One case passes the limit in Y and another in X. 1e300 and 1e15 are valid numbers, so they must
// get the range message and not the one for unreadable text.
INSTANTIATE_TEST_SUITE_P(
    Lines, TxtImportOutOfRange,
    testing::Values(TOutOfRangeCase{"metresBeyondTheFieldY", 0, "X1 5000000 1045000"},
                    TOutOfRangeCase{"metresBeyondTheFieldX", 0, "X1 740000 4294968"},
                    TOutOfRangeCase{"hugeExponent", 0, "X1 1e300 1045000"},
                    TOutOfRangeCase{"centimetresBeyondTheField", 1, "X1 74000050 1e15"}),
    [](const testing::TestParamInfo<TOutOfRangeCase>& I) { return std::string(I.param.Name); });

TEST_F(TxtImport, Wgs84OutsideTheRangeIsTheLinesError)
{
    Dlg->cmbTypSour->setCurrentIndex(1);
    // Choosing WGS84 reduces the list of units to degrees.
    EXPECT_EQ(Dlg->cmbPresnost->count(), 1);
    EXPECT_EQ(Dlg->cmbPresnost->itemText(0), u("stupně"));
    // Latitude 35.2 is readable but the conversion does not accept it. The error names the line by
    // its identifier P, and Q on the next line is still imported.
    Run(u("P 35.2 14.4\nQ 50.087 14.421\n"));
    EXPECT_EQ(Objects(1).size(), 1);
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains(u("Chyba: P  (chybné souřadnice)"))) << Errors()[0].toStdString();
}

// ---- faults the run must not have -------------------------------------------------------

TEST_F(TxtImport, ACoordinateThatIsNoNumberGivesTheLinesErrorAndTheRunGoesOn)
{
    Run(u("X1 12a 100\nX2 100 200\n"));
    EXPECT_EQ(Objects(1).size(), 1);
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains(u("Chyba: X1  ("))) << Errors()[0].toStdString();
    EXPECT_TRUE(Errors()[0].contains(u("12a")));
    // A rejected line counts as processed, just like a good one.
    EXPECT_EQ(Dlg->PocBodu, 2u);
}

TEST_F(TxtImport, SeventyThousandLinesAreCountedAsSeventyThousand)
{
    // Short lines: counted, nothing written, so the count is what is shown.
    QString text;
    // Each line "a 1" takes four characters with its line break.
    text.reserve(70000 * 4);
    for (int i = 0; i < 70000; ++i)
        text += u("a 1\n");
    Run(text);
    // The number is beyond 65535 on purpose: a 16-bit counter would wrap round and show 4464.
    EXPECT_EQ(Dlg->PocBodu, 70000u);
    EXPECT_TRUE(Progress->Lines.contains(u("Počet zpracovaných záznamů : 70000")));
}

TEST_F(TxtImport, TheNumberFormatOfTheProcessNeverChanges)
{
    const QString before = FloatToStr(1.5);
    // The point differs from the comma the process itself uses, so a run that switched the global
    // format would be noticed.
    Dlg->edtDecimal->setText(u("."));
    Run(u("A 100 200\n"));
    // Captured while an object was being numbered, which is why the input must contain a valid
    // line.
    EXPECT_EQ(Hooks->FormattedDuringRun, before);
    EXPECT_EQ(FloatToStr(1.5), before);
    // Confirms the premise: if the process already used a decimal point, the comparisons above
    // would prove nothing.
    EXPECT_EQ(before, u("1,5"));
}

// ---- the archive ------------------------------------------------------------------------

TEST_F(TxtImport, TheArchiveHoldsOneStepWithEveryCreatedObject)
{
    Run(u("1 100 200\n2 110 200\n3 120 200\n"));
    const QList<TStandInArchiveStep> begins = Archive->StepsOf(TStandInArchiveStep::skBegin);
    // One begin for three points: the whole run is a single step of the archive, not one step per
    // object.
    ASSERT_EQ(begins.size(), 1);
    EXPECT_EQ(begins[0].Caption, u("Import bodového pole"));
    EXPECT_EQ(begins[0].DatabaseNames, QStringList{Db});
    EXPECT_EQ(ArchivedObjects(), 3);
    EXPECT_EQ(Archive->StepsOf(TStandInArchiveStep::skEnd).size(), 1);
}

TEST_F(TxtImport, AnInterruptedRunKeepsItsObjectsInOneClosedStep)
{
    // The second object asks for the interruption but is still numbered and written, so two of the
    // four points remain.
    Hooks->InterruptAt = 2;
    Run(u("1 100 200\n2 110 200\n3 120 200\n4 130 200\n"));
    EXPECT_EQ(Objects(1).size(), 2);
    EXPECT_EQ(ArchivedObjects(), 2);
    EXPECT_EQ(Archive->StepsOf(TStandInArchiveStep::skBegin).size(), 1);
    // The step has to be closed on this way out too, so that what was written before the
    // interruption stays recorded.
    EXPECT_EQ(Archive->StepsOf(TStandInArchiveStep::skEnd).size(), 1);
    EXPECT_TRUE(Progress->Lines.filter(u("Operace přerušena uživatelem!")).size() == 1);
    EXPECT_TRUE(Dlg->btnStart->isEnabled());
}

TEST_F(TxtImport, ARefusedNumberIsTheObjectsErrorAndTheOthersAreWritten)
{
    // Only the second object is refused. The first and the third must be written, and the
    // application's own text must reach the error line.
    Hooks->RefuseAt = 2;
    Run(u("1 100 200\n2 110 200\n3 120 200\n"));
    EXPECT_EQ(Objects(1).size(), 2);
    EXPECT_EQ(ArchivedObjects(), 2);
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains(u("Číslo nelze přidělit.")));
    EXPECT_TRUE(Progress->Lines.contains(u("Počet vytvořených bodů : 2")));
}

TEST_F(TxtImport, AFailedWriteIsTheObjectsErrorAndTheStepKeepsWhatWasWritten)
{
    // Every point under one number: the second write fails on the key.
    Hooks->SameNumber = 5;
    // A takes the number 5, so B and C both collide with it. The result is one stored point, one
    // archived object and two errors in the order of the input.
    Run(u("A 100 200\nB 110 200\nC 120 200\n"));
    EXPECT_EQ(Objects(1).size(), 1);
    EXPECT_EQ(ArchivedObjects(), 1);
    EXPECT_EQ(Archive->StepsOf(TStandInArchiveStep::skEnd).size(), 1);
    const QStringList errors = Errors();
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].contains(u("Chyba uložení bodového objektu! B"))) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].contains(u("Chyba uložení bodového objektu! C"))) << errors[1].toStdString();
    EXPECT_TRUE(Progress->Lines.contains(u("Počet vytvořených bodů : 1")));
}

// Every point refused by the active file: the run wrote nothing of what it
// was given and its last error says so.
TEST_F(TxtImport, EveryObjectRefusedEndsWithAnErrorThatSaysSo)
{
    // Makes the active file itself refuse the objects, unlike a refused number, which comes from
    // the application before the write.
    RefuseGraphicObjects(u("odmítnuto"));
    Run(u("A 100 200\nB 110 200\n"));
    EXPECT_TRUE(Objects(1).isEmpty());
    const QStringList errors = Errors();
    // One error for each of the two points and a closing one for the run, which gives the number
    // of objects lost and a description of the cause.
    ASSERT_EQ(errors.size(), 3) << Progress->Lines.join(u("\n")).toStdString();
    EXPECT_TRUE(errors.last().contains(u("<B>Import se nezdařil, nebyl zapsán žádný objekt!</B><BR>Objektů, které se "
                                         "nepodařilo zapsat: <I>2</I>")))
        << errors.last().toStdString();
    EXPECT_TRUE(errors.last().contains(u("<BR>Popis chyby: <I>chyba při zápisu záznamu"))) << errors.last().toStdString();
    EXPECT_TRUE(Progress->Lines.contains(u("Počet vytvořených bodů : 0")));
}

// ---- templates, Specif code and the settings ------------------------------------------

TEST_F(TxtImport, PointsTakeTheTemplatesDisplayFirstStyleAndTheSpecifCode)
{
    // The fixture's dialog was built while the mode was gsmHide, under which the code box is
    // disabled. The mode is therefore changed first and the dialog built again.
    Hooks->SpecifMode = gsmNumber;
    Dlg.reset();
    Dlg = std::make_unique<TImportGrfFromTxtDlg>();
    Dlg->FormStorage.Section.clear();
    Dlg->SetPrimaryDbChecks(true, true);
    Dlg->show();
    EXPECT_TRUE(Dlg->edtSpecifikace->isEnabled());
    // Stands in for the attribute editor: it changes the template object it is given and returns
    // true, as if the user had confirmed.
    TImportGrfFromTxtDlg::OnEditAttributesForTest = [](const QString& Database, const QString& Table,
                                                       const IGrfObjectPtr& Obj) {
        EXPECT_EQ(Database, Db);
        EXPECT_EQ(Table, ActiveTbl);
        auto point = std::dynamic_pointer_cast<IObjPoint>(Obj);
        tPointDisplay d = point->GetDisplay();
        d.ZoomWidth = 2.5f;
        point->SetDisplay(d);
        Obj->SetStyle(2, u("Hranicnik"));
        return true;
    };
    Dlg->sbtBod->click();
    // Index 0 is the template for points. It has to exist before the run, which copies its display
    // and style into each new point.
    ASSERT_TRUE(Dlg->Template(0));
    Dlg->edtSpecifikace->setText(u("42"));
    Run(u("A 100 200\n"));
    const QList<IGrfObjectPtr> points = Objects(1);
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points[0]->GetSpecif(), 42);
    EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<IObjPoint>(points[0])->GetDisplay().ZoomWidth, 2.5f);
    EXPECT_EQ(points[0]->GetStyle(2), u("Hranicnik"));
}

TEST_F(TxtImport, EnablingFollowsTheJoinAndSeparatorChoices)
{
    EXPECT_FALSE(Dlg->rbtLinie->isEnabled());
    EXPECT_FALSE(Dlg->chbNevytvaretBody->isEnabled());
    EXPECT_FALSE(Dlg->sbtLinie->isEnabled());
    EXPECT_FALSE(Dlg->edtSpecifikace->isEnabled());
    // Joining unlocks the choice between line and area. The line is the preset choice, so its
    // template button is enabled and the area's is not.
    Dlg->chbSpojit->setChecked(true);
    EXPECT_TRUE(Dlg->rbtLinie->isEnabled());
    EXPECT_TRUE(Dlg->sbtLinie->isEnabled());
    EXPECT_FALSE(Dlg->sbtPlocha->isEnabled());
    Dlg->rbtPlocha->setChecked(true);
    EXPECT_FALSE(Dlg->sbtLinie->isEnabled());
    EXPECT_TRUE(Dlg->sbtPlocha->isEnabled());
    EXPECT_TRUE(Dlg->edtSepar->isEnabled());
    EXPECT_FALSE(Dlg->edtAscii->isEnabled());
    // The separator is given either as text or as a code, and just the box belonging to the chosen
    // form is enabled.
    Dlg->rbtAscii->setChecked(true);
    EXPECT_FALSE(Dlg->edtSepar->isEnabled());
    EXPECT_TRUE(Dlg->edtAscii->isEnabled());
    EXPECT_FALSE(Dlg->edtPocID->isEnabled());
    Dlg->chbOprID->setChecked(true);
    EXPECT_TRUE(Dlg->edtPocID->isEnabled());
    // The first entry means no level, so the levels themselves start at index 1, each as number, "
    // .. " and name. ChooseLevel relies on this form.
    EXPECT_EQ(Dlg->cmbLevel->itemText(0), u("nezadáno"));
    EXPECT_EQ(Dlg->cmbLevel->itemText(1), u("1 .. Body"));
}

TEST_F(TxtImport, TheSettingsRoundTripWithTheTemplates)
{
    TImportGrfFromTxtDlg::OnEditAttributesForTest = [](const QString&, const QString&, const IGrfObjectPtr& Obj) {
        Obj->SetStyle(1, u("Plot"));
        return true;
    };
    Dlg->sbtPlocha->setEnabled(true);
    // Index 2 is the template for areas. Called directly, so joining need not be switched on yet.
    Dlg->EditTemplate(2);
    Dlg->fneVstup->setText(u("/data/body.txt"));
    Dlg->edtSepar->setText(u(";"));
    Dlg->edtDecimal->setText(u(","));
    Dlg->cmbTypSour->setCurrentIndex(0);
    Dlg->cmbPresnost->setCurrentIndex(2);
    Dlg->chbSpojit->setChecked(true);
    Dlg->rbtPlocha->setChecked(true);
    Dlg->chbXY->setChecked(true);
    Dlg->chbNevytvaretBody->setChecked(true);
    Dlg->rbtAscii->setChecked(true);
    Dlg->edtAscii->setText(u("59"));
    // Kept in memory, so the test does not touch any stored settings.
    TMemIniFile ini;
    Dlg->SaveSettings(ini, u("Forms\\TImportGrfFromTxtDlg"));
    QStringList keys;
    ini.ReadSection(u("Forms\\TImportGrfFromTxtDlg\\ImportBodovehoPole"), keys);
    keys.sort();
    // The complete set of keys, compared by exact spelling. Adding, dropping or renaming a key
    // fails here, and a renamed key would no longer be found in settings saved earlier.
    QStringList expected{u("FileName"),    u("Separator"),      u("Decimal"),  u("Presnost"),
                         u("TypSour"),     u("SpojitBody"),     u("TvorbaLinie"), u("TvorbaPlochy"),
                         u("ZamenaXY"),    u("NevytvaretBody"), u("SeparatorType"), u("ASCCI"), u("Def")};
    expected.sort();
    EXPECT_EQ(keys, expected);

    // A second dialog that starts from its defaults, so each value found in it below must have
    // come from the settings.
    TImportGrfFromTxtDlg other;
    other.RestoreSettings(ini, u("Forms\\TImportGrfFromTxtDlg"));
    EXPECT_EQ(other.fneVstup->text(), u("/data/body.txt"));
    EXPECT_EQ(other.edtSepar->text(), u(";"));
    EXPECT_EQ(other.edtDecimal->text(), u(","));
    EXPECT_EQ(other.cmbPresnost->currentIndex(), 2);
    EXPECT_TRUE(other.chbSpojit->isChecked());
    EXPECT_TRUE(other.rbtPlocha->isChecked());
    EXPECT_TRUE(other.chbXY->isChecked());
    EXPECT_TRUE(other.chbNevytvaretBody->isChecked());
    EXPECT_TRUE(other.rbtAscii->isChecked());
    EXPECT_EQ(other.edtAscii->text(), u("59"));
    ASSERT_TRUE(other.Template(2));
    EXPECT_EQ(other.Template(2)->GetStyle(1), u("Plot"));
    // The template for points was not edited, so restoring must leave it empty instead of creating
    // one.
    EXPECT_FALSE(other.Template(0));
}

} // namespace txtimporttest
