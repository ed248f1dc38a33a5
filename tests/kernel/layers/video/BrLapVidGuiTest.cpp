// The browser of sections with video offscreen over real store files: its
// columns and buttons by mode and right, "Vše" and a pick in selection
// mode, locating, the calibration export's filter, adding and deleting from
// the tool bar, the missing-sections browser of the check, and the video
// layer reaching the browser by its class name.
#include "BrLapVidFixture.h"

#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/objects/GrfRoutines.h"
#include "tests/kernel/browsers/gui/BrowserFormSupport.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace brlapvidguitest {

using namespace brlapvid_fixture;
using karbo::test::WhileModal;

// Three street sections with one video each, numbered by the order of adding: track 1 is section
// 50-60, track 2 is 10-20 and track 3 is 30-40. The tests below name rows by these numbers, so
// adding the records in another order or putting one in between breaks nearly all of them.
class BrLapVidGui : public BrLapVidWorld
{
protected:
    void SetUp() override
    {
        BrLapVidWorld::SetUp();
        // A fatal assertion in the base SetUp only leaves that function. Without this return the
        // seeding would go on over a world that was not set up.
        if (HasFatalFailure())
            return;
        StreetLap(10, 20);
        StreetLap(30, 40);
        StreetLap(50, 60);
        // The file names sort the tracks as 1, 3, 2 and the sections sort them as 2, 3, 1. Neither
        // is the order of adding, so a test can tell from the numbers alone which order a list is
        // in.
        tVidFileRec a = NewStreet(50, 60, vdForward);
        a.ReferVideo = QStringLiteral("/v/a.mpg");
        Added(a); // track 1
        tVidFileRec b = NewStreet(10, 20, vdForward);
        b.ReferVideo = QStringLiteral("/v/c.mpg");
        Added(b); // track 2
        tVidFileRec c = NewStreet(30, 40, vdBack);
        c.ReferVideo = QStringLiteral("/v/b.mpg");
        Added(c); // track 3
    }
    // Gives the track numbers in the order of the root's children, which is the order shown. It
    // takes the common dialog type, so it serves the main browser and the browser of missing
    // sections alike.
    static QList<int> Rows(TBrowserDlg& f)
    {
        QList<int> numbers;
        for (const auto& node : f.IdaBrowser->RootNode()->Children)
            numbers << f.IdaBrowser->DataSource()
                           ->GetTrueValue(f.IdaBrowser->Row(node.get())->Record.data(), "Number")
                           .toInt();
        return numbers;
    }
    // The loop runs on after a match, so with two rows of one number the last one gets the focus.
    // Without a match the old focus stays and the caller is not told. The closing UpdateControls
    // brings the buttons in line with the new row before a test reads them.
    static void Focus(TBrowserDlg& f, int Number)
    {
        for (const auto& node : f.IdaBrowser->RootNode()->Children)
            if (f.IdaBrowser->DataSource()
                    ->GetTrueValue(f.IdaBrowser->Row(node.get())->Record.data(), "Number")
                    .toInt() == Number)
                f.IdaBrowser->SetFocusedNode(node.get());
        f.UpdateControls();
    }
    // The text form of the identifier that the tests build with Make(2, 1, 0, Number); only the
    // last part differs between the seeded tracks.
    static QString Idt(int Number) { return GrfIdtToStr(TGrfIdt::Make(2, 1, 0, Number)); }
    // Opens the browser over the active manager and returns once it has closed, so a WhileModal
    // action has to be set up before this call. A test of another manager calls
    // TfrmBrLapVid::Execute itself.
    TGrfIdt Execute(bool AllowView = true)
    {
        return TfrmBrLapVid::Execute(VidDb, Manager, AllowView, VidLapsCaption, QStringLiteral("LapVid"));
    }
};

TEST(BrLapVidColumns, TheTwentyEightColumnsFitTheTableInOrder)
{
    const TWizardFields& w = VidLapWizards();
    // This has to be fatal, since the loop below indexes both lists with one counter.
    ASSERT_EQ(w.size(), VidFileFields().size());
    for (int i = 0; i < w.size(); ++i)
        EXPECT_EQ(w[i].Name, VidFileFields()[i].Name) << i;
    EXPECT_EQ(w.size(), 28);
    // An unknown name gives a default field instead of an index out of range, so a renamed column
    // shows up as failed expectations below.
    const auto at = [&w](const char* Name) {
        for (const TWizardField& f : w)
            if (f.Name == QLatin1String(Name))
                return f;
        return TWizardField();
    };
    EXPECT_EQ(at("StreetLapName").Width, 340);
    EXPECT_EQ(at("Kind").Visible, wvNever);
    EXPECT_EQ(at("Kind").Agregation, agCase);
    EXPECT_EQ(at("LapLength").Agregation, agSum);
    EXPECT_TRUE(at("LapLength").ReadOnly);
    EXPECT_EQ(at("Number").LinkIndex, QStringLiteral("Idt"));
    EXPECT_EQ(at("VideoDirect").DataType, wtItems);
    EXPECT_EQ(at("VideoDirect").Params, QStringLiteral("\"0=ve směru úseku\",\"1=proti směru úseku\""));
    EXPECT_EQ(at("RoadNumber").DataType, wtRoad);
    EXPECT_EQ(at("IsCalibration").Alignment, waCenter);
}

TEST_F(BrLapVidGui, SelectionModeHidesTheEditingAndAllGivesTheShownRecordsInOrder)
{
    QStringList idts;
    // Set inside the dialog's action and tested at the end. If the action did not run, its
    // expectations would be skipped without a word.
    bool checked = false;
    WhileModal<TfrmBrLapVid>([&](TfrmBrLapVid& f) {
        checked = true;
        EXPECT_EQ(f.windowTitle(), VidLapsCaption);
        for (QAction* a : {f.sbtAdd, f.sbtEdit, f.sbtDel, f.sbtExportCal, f.tbxCheck, f.TBXView})
            EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
        EXPECT_TRUE(f.sbtShow->isVisible());
        EXPECT_TRUE(f.sbtAll->isVisibleTo(&f));
        EXPECT_EQ(f.sbtAll->text(), QStringLiteral("Vše"));
        EXPECT_EQ(f.sbtAll->toolTip(), QStringLiteral("Zobrazení všech úseků seznamu"));
        // Ordered by the file's name, the section 10-20 left out.
        f.IdaBrowser->ChangeIndex(QStringLiteral("ReferVideo"));
        // A fatal assertion in here leaves only the lambda, not the test, so the checks after
        // Select still run.
        ASSERT_TRUE(f.ApplyFilter(QStringLiteral("\"Lap1\" <> 10")));
        // The file names order the tracks as 1, 3, 2. The filter drops track 2, whose Lap1 is 10,
        // and leaves 1, 3.
        ASSERT_EQ(Rows(f), QList<int>({1, 3}));
        // One row is focused on purpose: the button must still give both shown records, not just
        // the focused one.
        Focus(f, 3);
        ASSERT_TRUE(f.sbtAll->isEnabled());
        f.sbtAll->click();
    });
    EXPECT_TRUE(TfrmBrLapVid::Select(VidDb, Manager, VidLapsCaption, QStringLiteral("LapVid"), idts));
    EXPECT_TRUE(checked);
    // The identifiers come in the shown order, by file name. In section order track 3 (30-40)
    // would stand before track 1 (50-60).
    EXPECT_EQ(idts, QStringList({Idt(1), Idt(3)}));
}

TEST_F(BrLapVidGui, APickGivesOneIdentifier)
{
    QStringList idts;
    WhileModal<TfrmBrLapVid>([&](TfrmBrLapVid& f) {
        Focus(f, 3);
        f.OkBtn->click();
    });
    EXPECT_TRUE(TfrmBrLapVid::Select(VidDb, Manager, VidLapsCaption, QStringLiteral("LapVid"), idts));
    EXPECT_EQ(idts, QStringList({Idt(3)}));

    // The list still holds track 3 from the pick above, so this run also shows that a cancelled
    // selection empties its output.
    WhileModal<TfrmBrLapVid>([&](TfrmBrLapVid& f) { f.reject(); });
    EXPECT_FALSE(TfrmBrLapVid::Select(VidDb, Manager, VidLapsCaption, QStringLiteral("LapVid"), idts));
    EXPECT_TRUE(idts.isEmpty());
}

// ---- enabling by the rights ----------------------------------------------------------------

struct TRightsCase
{
    const char* Name;
    QStringList Granted;
    // Whether a row is focused while the buttons are checked. It doubles as the expected state of
    // showing, exporting and checking, which need a row but none of the three rights.
    bool Row;
    // The expected enabled states, not the rights granted.
    bool Add, Edit, Del;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Failures then print the case's name instead of the raw bytes.
void PrintTo(const TRightsCase& C, std::ostream* os) { *os << C.Name; }

// The fixture already is a test class, so only the parameter interface is added here. Each case
// starts from the three seeded tracks.
class BrLapVidRights : public BrLapVidGui, public testing::WithParamInterface<TRightsCase>
{
};

TEST_P(BrLapVidRights, TheEditingButtonsFollowTheirRightsAndTheRow)
{
    const TRightsCase& c = GetParam();
    for (const QString& r : c.Granted)
        Rights->Granted.insert(r);
    WhileModal<TfrmBrLapVid>([&](TfrmBrLapVid& f) {
        if (c.Row)
            Focus(f, 2);
        else {
            // Focus can only move to an existing row, so the case without a row clears the focus
            // itself and then refreshes the buttons in the same way.
            f.IdaBrowser->SetFocusedNode(nullptr);
            f.UpdateControls();
        }
        EXPECT_EQ(f.sbtAdd->isEnabled(), c.Add);
        EXPECT_EQ(f.sbtEdit->isEnabled(), c.Edit);
        EXPECT_EQ(f.sbtDel->isEnabled(), c.Del);
        EXPECT_EQ(f.sbtShow->isEnabled(), c.Row);
        EXPECT_EQ(f.sbtExportCal->isEnabled(), c.Row);
        EXPECT_EQ(f.tbxCheck->isEnabled(), c.Row);
        // The button that returns all shown records belongs to selection mode, so it must be
        // hidden in a browser opened by Execute, whatever the rights.
        EXPECT_FALSE(f.sbtAll->isVisibleTo(&f));
    });
    Execute();
}

const QString AddRight = QStringLiteral("Tools\\Vid\\Brw\\Add");
const QString EditRight = QStringLiteral("Tools\\Vid\\Brw\\Edit");
const QString DelRight = QStringLiteral("Tools\\Vid\\Brw\\Del");

// The case allNoRow separates the two conditions: with all rights but no row only adding stays
// enabled, since editing and deleting need a record too. The names become parts of the test names,
// so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rights, BrLapVidRights,
    testing::Values(TRightsCase{"none", {}, true, false, false, false},
                    TRightsCase{"add", {AddRight}, true, true, false, false},
                    TRightsCase{"edit", {EditRight}, true, false, true, false},
                    TRightsCase{"del", {DelRight}, true, false, false, true},
                    TRightsCase{"allNoRow", {AddRight, EditRight, DelRight}, false, true, false, false},
                    TRightsCase{"all", {AddRight, EditRight, DelRight}, true, true, true, true}),
    [](const auto& I) { return std::string(I.param.Name); });

// ---- locating ------------------------------------------------------------------------------

TEST_F(BrLapVidGui, LocatingGivesTheChosenRecordsIdentifier)
{
    WhileModal<TfrmBrLapVid>([&](TfrmBrLapVid& f) {
        Focus(f, 3);
        ASSERT_TRUE(f.TBXView->isEnabled());
        f.TBXView->trigger();
    });
    // Triggering the action ends the browser, and the identifier of the focused row becomes the
    // result.
    EXPECT_EQ(Execute(), TGrfIdt::Make(2, 1, 0, 3));

    // The same row is focused again, so the only difference is that viewing is not allowed. The
    // action is then disabled and the result is the empty identifier.
    WhileModal<TfrmBrLapVid>([&](TfrmBrLapVid& f) {
        Focus(f, 3);
        EXPECT_FALSE(f.TBXView->isEnabled());
    });
    EXPECT_EQ(Execute(false), TGrfIdt());
}

TEST_F(BrLapVidGui, AMissingObjectOrTrackFileIsReportedAndTheBrowserStays)
{
    {
        // Only the graphic object of track 3 is deleted, directly in the track file. Its record
        // stays, so the browser still lists row 3 but finds nothing to locate. The file is closed
        // again before the browser opens.
        TIdaError e;
        const IVidObjFilePtr track = TVidObjFile::Open(VidDb, TrackTable, false, e);
        ASSERT_TRUE(track && track->ObjectDelete(TGrfIdt::Make(2, 1, 0, 3)));
        track->Close();
    }
    TScriptedMessages messages;
    bool stayed = false;
    WhileModal<TfrmBrLapVid>([&](TfrmBrLapVid& f) {
        Focus(f, 3);
        f.TBXView->trigger();
        // Read right after the trigger, while the dialog still exists; after Execute has returned
        // it would be too late.
        stayed = f.isVisible();
    });
    EXPECT_EQ(Execute(), TGrfIdt());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(messages.Texts, QStringList({QStringLiteral("Grafický objekt videa nebyl nalezen !")}));

    // The second failure: the whole track table is gone, not just one object. The message must
    // then name the track file.
    ASSERT_TRUE(Ida->GetSession(VidSession)->GetDatabase(VidDb)->TableDelete(TrackTable));
    messages.Texts.clear();
    WhileModal<TfrmBrLapVid>([&](TfrmBrLapVid& f) {
        // Track 2 still had its object until the table was dropped, so the dropped table is the
        // only reason for this failure.
        Focus(f, 2);
        f.TBXView->trigger();
    });
    EXPECT_EQ(Execute(), TGrfIdt());
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].contains(VidMgrTrackCaption)) << messages.Texts[0].toStdString();
}

TEST_F(BrLapVidGui, WithoutEitherNetworkNothingIsShown)
{
    Layers->Layers.erase(ltStn);
    Layers->Layers.erase(ltRdn);
    bool appeared = false;
    // A guard against hanging. Should a modal window open after all, its event loop runs this
    // timer, which notes the window and closes it.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            appeared = true;
            w->close();
        }
    });
    EXPECT_EQ(Execute(), TGrfIdt());
    QStringList idts;
    EXPECT_FALSE(TfrmBrLapVid::Select(VidDb, Manager, VidLapsCaption, QStringLiteral("LapVid"), idts));
    // When no dialog opened, the timer is still waiting. It has to fire here, because it refers to
    // a local variable that ends with the test.
    QCoreApplication::processEvents();
    EXPECT_FALSE(appeared);
}

// ---- the tool bar ---------------------------------------------------------------------------

TEST_F(BrLapVidGui, TheCalibrationExportGetsTheAppliedFilter)
{
    WhileModal<TfrmBrLapVid>([&](TfrmBrLapVid& f) {
        Focus(f, 2);
        f.sbtExportCal->trigger();
        ASSERT_TRUE(f.ApplyFilter(QStringLiteral("\"Lap1\" > 10")));
        // The filter has hidden row 2, and the export is enabled only with a focused row, so a row
        // that is still shown gets the focus.
        Focus(f, 3);
        f.sbtExportCal->trigger();
    });
    Execute();
    // Both exports are expected: the one before the filter with an empty definition, the one after
    // it with a condition on Lap1.
    ASSERT_EQ(Exported.size(), 2);
    EXPECT_TRUE(Exported[0].Definition.isEmpty());
    EXPECT_FALSE(Exported[1].Definition.isEmpty());
    EXPECT_TRUE(Exported[1].Definition.contains(QStringLiteral("Lap1"))) << Exported[1].Definition.toStdString();
}

TEST_F(BrLapVidGui, AddingFromTheToolBarPreparesTheRecordAndShowsTheNewRow)
{
    Rights->Granted.insert(AddRight);
    // The section must be known to the network before a video can be added to it.
    StreetLap(70, 80);
    // Plays the user's part in the dialog by filling in the section, the file and the date.
    Edit = [](tVidFileRec& Rec) {
        Rec.StreetLap = TStreetLap{70, 80};
        Rec.ReferVideo = QStringLiteral("/v/new.mpg");
        Rec.ProvideDate = 45010;
    };
    QList<int> rows;
    WhileModal<TfrmBrLapVid>([&](TfrmBrLapVid& f) {
        f.sbtAdd->trigger();
        rows = Rows(f);
    });
    Execute();
    EXPECT_EQ(EditCalls, 1);
    EXPECT_EQ(LastMode, dmNEW);
    // DialogIn is the record as the dialog received it, before Edit changed it. These values
    // therefore come from the browser's preparation and not from the lambda above.
    EXPECT_EQ(DialogIn.LayerType, ltStn);
    EXPECT_EQ(DialogIn.SavedVideo, svRefer);
    EXPECT_EQ(DialogIn.Idt.Kind, 2);
    EXPECT_EQ(DialogIn.History.CreationUser, 42u);
    EXPECT_GT(DialogIn.History.CreationTime, 0);
    EXPECT_TRUE(rows.contains(4));
    EXPECT_EQ(Records().size(), 4);
    // Section 70-80 had no track object yet, so adding made one with the next number, 4.
    EXPECT_EQ(Tracks().keys(), QList<int32_t>({1, 2, 3, 4}));
}

TEST_F(BrLapVidGui, ABrowserOverAnotherManagerOpensTheDialogForThatManager)
{
    Rights->Granted.insert(AddRight);
    Rights->Granted.insert(EditRight);
    MakeTables(Manager2);
    StreetLap(90, 95);
    tVidFileRec r = NewStreet(90, 95, vdForward);
    r.ReferVideo = QStringLiteral("/v/druhy.mpg");
    Added(r, Manager2);
    QStringList asked;
    WhileModal<TfrmBrLapVid>([&](TfrmBrLapVid& f) {
        f.sbtAdd->trigger();
        asked << DialogManager;
        // Cleared after each action, so that the next one has to set it anew. A value left from
        // the action before would otherwise pass for a correct one.
        DialogManager.clear();
        // The other manager has its own track file and its own numbers, so the number is read from
        // its records instead of being assumed.
        Focus(f, Records(Manager2).first().Idt.Number);
        f.sbtEdit->trigger();
        asked << DialogManager;
        DialogManager.clear();
        f.sbtShow->trigger();
        asked << DialogManager;
        DialogManager.clear();
        f.sbtExportCal->trigger();
        asked << DialogManager;
    });
    TfrmBrLapVid::Execute(VidDb, Manager2, true, VidLapsCaption, QStringLiteral("LapVid"));
    const QString own = VidDb + u'/' + Manager2;
    EXPECT_EQ(asked, (QStringList{own, own, own, own}))
        << "adding, editing, showing and exporting; the active manager is " << Manager.toStdString();
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(Exported.size(), 1);
}

TEST_F(BrLapVidGui, DeletingAsksAndTakesTheTrackAlong)
{
    Rights->Granted.insert(DelRight);
    TScriptedMessages messages;
    // The answers are used in this order: the first deletion is declined and the second one
    // confirmed.
    messages.Script = {'N', 'Y'};
    QList<int> rows;
    WhileModal<TfrmBrLapVid>([&](TfrmBrLapVid& f) {
        Focus(f, 2);
        f.sbtDel->trigger(); // No
        Focus(f, 2);
        f.sbtDel->trigger(); // Yes
        rows = Rows(f);
    });
    Execute();
    EXPECT_EQ(messages.Texts, QStringList({QStringLiteral("Smazat záznam úseku s videem ?"),
                                           QStringLiteral("Smazat záznam úseku s videem ?")}));
    EXPECT_FALSE(rows.contains(2));
    EXPECT_EQ(Records().size(), 2);
    // Track 2 had only this one video, so its object goes together with the record.
    EXPECT_EQ(Tracks().keys(), QList<int32_t>({1, 3}));
}

TEST_F(BrLapVidGui, TheCheckShowsTheMissingSectionsBrowserAndDeletesOnItsButton)
{
    // The section leaves the network after its record was stored, which is what the check looks
    // for.
    Stn->Laps.remove(qMakePair(10, 20));
    TScriptedMessages messages;
    // Answers the question whether the referred video files are to be deleted as well.
    messages.Script = {'N'};
    QString caption, okText;
    int missingRows = -1;
    QList<int> rowsAfter;
    WhileModal<TfrmBrLapVid>([&](TfrmBrLapVid& f) {
        // Set up before the check is triggered, because the trigger returns only after the inner
        // browser has closed.
        WhileModal<TbrwDelVid>([&](TbrwDelVid& d) {
            caption = d.windowTitle();
            okText = d.OkBtn->text();
            missingRows = Rows(d).size();
            d.tbxShow->trigger();
            d.IdaBrowser->SetFocusedNode(nullptr); // deleting needs no chosen row
            d.OkBtn->click();
        });
        Focus(f, 1);
        f.tbxCheck->trigger();
        rowsAfter = Rows(f);
    });
    Execute();
    EXPECT_EQ(caption, TbrwDelVid::Caption);
    EXPECT_EQ(okText, QStringLiteral("Smazat úseky"));
    EXPECT_EQ(missingRows, 1);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0].StreetLap, (TStreetLap{10, 20}));
    EXPECT_EQ(rowsAfter, QList<int>({3, 1})); // in section order: 30-40, 50-60
    EXPECT_EQ(Tracks().keys(), QList<int32_t>({1, 3}));
}

TEST_F(BrLapVidGui, TheMissingSectionsOfAnotherManagerShowTheirRecordsForThatManager)
{
    MakeTables(Manager2);
    StreetLap(90, 95);
    tVidFileRec r = NewStreet(90, 95, vdForward);
    r.ReferVideo = QStringLiteral("/v/druhy.mpg");
    Added(r, Manager2);
    Stn->Laps.remove(qMakePair(90, 95));
    // Minus one tells a browser that did not open from one that opened empty.
    int missingRows = -1;
    WhileModal<TfrmBrLapVid>([&](TfrmBrLapVid& f) {
        WhileModal<TbrwDelVid>([&](TbrwDelVid& d) {
            missingRows = Rows(d).size();
            d.tbxShow->trigger();
            d.reject();
        });
        f.tbxCheck->trigger();
    });
    TfrmBrLapVid::Execute(VidDb, Manager2, true, VidLapsCaption, QStringLiteral("LapVid"));
    // The active manager's three sections are still in the network, so only 90-95 can be counted.
    EXPECT_EQ(missingRows, 1) << "only the shown manager's vanished section";
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0].StreetLap, (TStreetLap{90, 95}));
    EXPECT_EQ(DialogManager, VidDb + u'/' + Manager2);
    EXPECT_EQ(Records(Manager2).size(), 1) << "closed without deleting";
}

TEST_F(BrLapVidGui, ADoubleClickEditsWithTheRightAndShowsWithout)
{
    // Emits the view's signal directly, so no mouse position is needed. The row is focused first,
    // so that the clicked and the focused row are the same.
    const auto doubleClick = [](TfrmBrLapVid& f, int Number) {
        Focus(f, Number);
        for (const auto& node : f.IdaBrowser->RootNode()->Children)
            if (f.IdaBrowser->DataSource()
                    ->GetTrueValue(f.IdaBrowser->Row(node.get())->Record.data(), "Number")
                    .toInt() == Number)
                Q_EMIT f.IdaBrowser->doubleClicked(f.IdaBrowser->IndexOf(node.get(), 0));
    };
    WhileModal<TfrmBrLapVid>([&](TfrmBrLapVid& f) { doubleClick(f, 3); });
    Execute();
    EXPECT_EQ(EditCalls, 0);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0].StreetLap, (TStreetLap{30, 40}));
    EXPECT_EQ(Shown[0].Idt, TGrfIdt::Make(2, 1, 0, 3));

    Rights->Granted.insert(EditRight);
    Edit = [](tVidFileRec& Rec) { Rec.VideoDirect = vdForward; };
    WhileModal<TfrmBrLapVid>([&](TfrmBrLapVid& f) { doubleClick(f, 3); });
    Execute();
    EXPECT_EQ(EditCalls, 1);
    EXPECT_EQ(LastMode, dmEDIT);
    EXPECT_EQ(DialogIn.StreetLap, (TStreetLap{30, 40}));
    // The record as it came into the dialog, still against the section; the lambda turned it round
    // only afterwards.
    EXPECT_EQ(DialogIn.VideoDirect, vdBack);
    EXPECT_EQ(Dirs(Tracks().value(3)), QStringLiteral("1")); // the edited direction reached the track
}

// ---- reached by the class name -----------------------------------------------------------------

TEST_F(BrLapVidGui, TheVideoLayersFindActionGetsAllShownTracks)
{
    RegisterBrLapVidClass();
    // Takes the class out again even when an assertion ends the test early, so that later tests do
    // not find a creator left behind.
    const auto unregister = qScopeGuard([] { RegisterClassCreator(TfrmBrLapVid::ClassName, {}); });
    WhileModal<TfrmBrLapVid>([&](TfrmBrLapVid& f) {
        // Drops only track 2, whose Lap1 is 10.
        ASSERT_TRUE(f.ApplyFilter(QStringLiteral("\"Lap1\" >= 30")));
        Focus(f, 1);
        f.sbtAll->click();
    });
    std::shared_ptr<IGrfObject> found;
    // The form is not named in this call; the layer reaches it through the registered class. The
    // action set up above then answers for the user.
    EXPECT_TRUE(Layer->Browser(found));
    const auto line = std::dynamic_pointer_cast<IObjLine>(found);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetElements().size(), 2); // the tracks of 50-60 and 30-40
}

} // namespace brlapvidguitest
