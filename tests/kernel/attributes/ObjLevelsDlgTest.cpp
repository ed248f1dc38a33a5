// The levels manager opened through the graphic-file layer's real command
// over a graphic file of a real store: its tree, the refusals of names and
// numbers, groups added where the selection is, duplicate names and removed
// levels that still hold objects stopping OK, dragging, the application's
// sections; the lock taken before the read and released on every way out,
// nothing written on cancel, a level named like a folder kept, a refused
// write reported with the table left as it was, one archive step and the
// cache told.
#include "LevelsWorld.h"

#include "support/StoreFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace objlevelsdlgtest {

using namespace levelsworld;
using D = TObjLevelsDlg;

// One row of the table of dialog cases. The fixture calls Run while the dialog is open and hands
// its return value back as the dialog's own result, so a row returning 0 ends the dialog as a
// cancel does.
struct TEdgeCase
{
    // Also becomes the last part of the test's name, so it has to be unique in the table and hold
    // only characters GoogleTest accepts there: letters, digits and underscores.
    const char* Name;
    // Runs inside the dialog of the sample; its answer ends the dialog.
    std::function<int(LevelsWorld& W, TObjLevelsDlg& Dlg)> Run;
};

void PrintTo(const TEdgeCase& C, std::ostream* Os) { *Os << C.Name; }

// With the C++ escapes resolved, the text ends in a single backslash between two quotation marks.
const QString BackslashInLevel = u("V názvu vrstvy nesmí být znak \"\\\"");

// Each row gets a fresh fixture with the sample stored again, so no row sees what another one
// changed in the tree.
const TEdgeCase EdgeCases[] = {
    {"SampleTree",
     [](LevelsWorld&, TObjLevelsDlg& Dlg) {
         // In these listings the dots give the depth, G or L tells a group from a level, and then
         // come number and name: "..L5 x" is level 5, named x, two steps below the root.
         EXPECT_EQ(LevelsWorld::Lines(Dlg), (QStringList{u("G1 A"), u(".G2 B"), u("..L5 x"), u(".L7 y")}));
         EXPECT_EQ(Dlg.StatusText(), u(" Počet vrstev: 2"));
         return 0;
     }},
    {"BackslashInALevelNameRefused",
     [](LevelsWorld& W, TObjLevelsDlg& Dlg) {
         LevelsWorld::Select(Dlg, {LevelsWorld::Node(Dlg, D::Level, 5)});
         // The answers have to be set before the click, because the input dialog opens and closes
         // inside the click handler.
         W.AnswerInput({u("p\\q")});
         Dlg.EditBtnClick();
         EXPECT_EQ(W.InputTitles, QStringList{u("Změnit název vrstvy č. 5")});
         EXPECT_EQ(W.Messages, QStringList{BackslashInLevel});
         // The refusal must leave the node itself unchanged, not just show the message.
         EXPECT_EQ(Dlg.Data(LevelsWorld::Node(Dlg, D::Level, 5))->Name, u("x"));
         return 0;
     }},
    {"GroupAddedInsideTheSelectedLevelsGroup",
     [](LevelsWorld& W, TObjLevelsDlg& Dlg) {
         // Level 7 lies directly in group 1, so group 3 is expected one dot deep, as a sibling of
         // group 2, and not at the root or inside group 2.
         LevelsWorld::Select(Dlg, {LevelsWorld::Node(Dlg, D::Level, 7)});
         W.AnswerInput({u("3"), u("N")});
         Dlg.InsertGroupeBtnClick();
         EXPECT_EQ(W.InputTitles, QStringList{u("Přidat skupinu grafických vrstev")});
         EXPECT_EQ(LevelsWorld::Lines(Dlg),
                   (QStringList{u("G1 A"), u(".G2 B"), u("..L5 x"), u(".G3 N"), u(".L7 y")}));
         // The new group must be the only selected node, which also shows that the selection moved
         // away from level 7.
         EXPECT_EQ(Dlg.Tree->GetSortedSelection(true),
                   std::vector<PVirtualNode>{LevelsWorld::Node(Dlg, D::Group, 3)});
         return 0;
     }},
    {"GroupAddedAtTheTopWithoutSelection",
     [](LevelsWorld& W, TObjLevelsDlg& Dlg) {
         // Where a new node goes depends on the selection, so the selection has to be emptied here
         // to get the group at the root.
         Dlg.Tree->ClearSelection();
         W.AnswerInput({u("9"), u("Top")});
         Dlg.InsertGroupeBtnClick();
         EXPECT_EQ(LevelsWorld::Lines(Dlg),
                   (QStringList{u("G1 A"), u(".G2 B"), u("..L5 x"), u(".L7 y"), u("G9 Top")}));
         return 0;
     }},
    {"SiblingsDifferingInCaseBlockOk",
     [](LevelsWorld& W, TObjLevelsDlg& Dlg) {
         LevelsWorld::Select(Dlg, {LevelsWorld::Node(Dlg, D::Level, 7)});
         // Level 8 lands beside level 7, and their names "Y" and "y" differ only in case. Adding
         // it succeeds; the clash is found on OK.
         W.AnswerInput({u("8"), u("Y")});
         Dlg.InsertLevelBtnClick();
         EXPECT_EQ(W.InputTitles, QStringList{u("Přidej grafickou vrstvu")});
         // Emptied so that the selection checked below can only come from OK, which picks out the
         // repeated level.
         Dlg.Tree->ClearSelection();
         EXPECT_FALSE(Dlg.OkBtnClick());
         EXPECT_EQ(W.Messages, QStringList{u("Vrstva s názvem Y se opakuje!")});
         EXPECT_EQ(Dlg.Tree->GetSortedSelection(true),
                   std::vector<PVirtualNode>{LevelsWorld::Node(Dlg, D::Level, 8)});
         return 0;
     }},
    {"RemovedLevelsHoldingObjectsAskAndNoReturns",
     [](LevelsWorld& W, TObjLevelsDlg& Dlg) {
         LevelsWorld::Select(Dlg, {LevelsWorld::Node(Dlg, D::Group, 1)});
         // The answers serve the questions in order: yes to removing the group, then no to going
         // on although the removed levels hold objects.
         W.Answers = {true, false};
         Dlg.DeleteBtnClick();
         EXPECT_TRUE(LevelsWorld::Lines(Dlg).isEmpty());
         // A no to the second question makes OK fail, so the dialog would stay open with its
         // edits.
         EXPECT_FALSE(Dlg.OkBtnClick());
         EXPECT_EQ(W.Messages,
                   (QStringList{u("Odebrat skupinu č. 1 - A?"),
                                u("Ve vymazaných vrstvách (5, 7) je nalezeno 12 objektů!<br>Pokračovat?")}));
         return 0;
     }},
    {"ANumberRegisteredByTheApplicationRefusedAndAskedAgainWithWhatWasTyped",
     [](LevelsWorld& W, TObjLevelsDlg& Dlg) {
         // The application has 8 and 20; the file's last level is 7.
         W.SectionsApp->Levels = {grfactions_world::LevelRec(8, u("Y")), grfactions_world::LevelRec(20, u("Z"))};
         // Collects the number and name fields as they stand at each showing, before the hook
         // types anything, so the proposal and the refused answer can be compared afterwards.
         QList<QStringList> shown;
         TInputEditDlg::OnShownForTest = [&shown](TInputEditDlg& d) {
             // A row's control may be the line edit itself or a widget that contains it; both are
             // handled.
             const auto edit = [&d](int Row) {
                 auto* e = qobject_cast<QLineEdit*>(d.RowControl(Row));
                 return e ? e : d.RowControl(Row)->findChild<QLineEdit*>();
             };
             shown << QStringList{edit(0)->text(), edit(1)->text()};
             // The first showing types the registered number 20. The second changes only the
             // number, to 21, so the name "nová" must have been carried over from the refused
             // attempt.
             if (shown.size() == 1) {
                 edit(0)->setText(u("20"));
                 edit(1)->setText(u("nová"));
             } else
                 edit(0)->setText(u("21"));
             QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
         };
         Dlg.InsertLevelBtnClick();
         // The first proposal is 9 and not 8: the file's last level is 7, and 8 belongs to the
         // application just as 20 does.
         EXPECT_EQ(W.Messages, QStringList{u("Vrstva s číslem 20 je zaregistována pro aplikaci!")});
         // The free number after the file's last level is proposed; the
         // refused answer comes back as it was typed.
         EXPECT_EQ(shown, (QList<QStringList>{{u("9"), QString()}, {u("20"), u("nová")}}));
         EXPECT_FALSE(LevelsWorld::Node(Dlg, D::Level, 20));
         EXPECT_TRUE(LevelsWorld::Node(Dlg, D::Level, 21));
         return 0;
     }},
    {"TwoLevelsDraggedOntoAGroupBecomeItsLastChildren",
     [](LevelsWorld& W, TObjLevelsDlg& Dlg) {
         // Cleared before each of the two insertions so that no selected node decides where the
         // level goes.
         Dlg.Tree->ClearSelection();
         W.AnswerInput({u("9"), u("p")});
         Dlg.InsertLevelBtnClick();
         Dlg.Tree->ClearSelection();
         W.AnswerInput({u("10"), u("q")});
         Dlg.InsertLevelBtnClick();
         LevelsWorld::Select(Dlg, {LevelsWorld::Node(Dlg, D::Level, 9), LevelsWorld::Node(Dlg, D::Level, 10)});
         EXPECT_TRUE(Dlg.DragAllowed());
         // Dropping on the node itself makes the levels children of group 2, behind its existing
         // level 5 and in their own order, 9 before 10.
         Dlg.DropSelection(LevelsWorld::Node(Dlg, D::Group, 2), dmOnNode);
         EXPECT_EQ(LevelsWorld::Lines(Dlg),
                   (QStringList{u("G1 A"), u(".G2 B"), u("..L5 x"), u("..L9 p"), u("..L10 q"), u(".L7 y")}));
         // A selection that mixes a group with a level cannot be dragged, while the group alone
         // can.
         LevelsWorld::Select(Dlg, {LevelsWorld::Node(Dlg, D::Group, 2), LevelsWorld::Node(Dlg, D::Level, 7)});
         EXPECT_FALSE(Dlg.DragAllowed());
         LevelsWorld::Select(Dlg, {LevelsWorld::Node(Dlg, D::Group, 2)});
         EXPECT_TRUE(Dlg.DragAllowed());
         return 0;
     }},
    {"LevelsDroppedBelowALevelGoAfterIt",
     [](LevelsWorld&, TObjLevelsDlg& Dlg) {
         LevelsWorld::Select(Dlg, {LevelsWorld::Node(Dlg, D::Level, 5)});
         // The drop takes level 5 out of group 2 and puts it at the depth of level 7, in group 1.
         // The listing expected afterwards has level 5 ahead of level 7.
         Dlg.DropSelection(LevelsWorld::Node(Dlg, D::Level, 7), dmBelow);
         EXPECT_EQ(LevelsWorld::Lines(Dlg), (QStringList{u("G1 A"), u(".G2 B"), u(".L5 x"), u(".L7 y")}));
         return 0;
     }},
    {"SectionsRemoveAndAddTheApplicationsLevels",
     [](LevelsWorld& W, TObjLevelsDlg& Dlg) {
         // The backslashes in the name are a path: the level z is to lie in group T inside group
         // S, and neither group exists in the sample.
         TGrfAppLevelRec z = grfactions_world::LevelRec(20, u("S\\T\\z"));
         // Ties the level to the section of the same key registered below; choosing the section is
         // what brings the level in.
         z.Section = u("SEC");
         W.SectionsApp->Levels = {z};
         W.SectionsApp->Sections = {{u("SEC"), u("Silniční vrstvy"), QString()}};
         W.AnswerInput({u("1")});
         Dlg.RequiredBtnClick();
         EXPECT_EQ(W.InputTitles, QStringList{u("Oddíly aplikačních vrstev")});
         // The level keeps its registered number 20, while the groups made for its path take the
         // next free ones, 3 and 4, after the sample's group 2.
         EXPECT_EQ(LevelsWorld::Lines(Dlg), (QStringList{u("G1 A"), u(".G2 B"), u("..L5 x"), u(".L7 y"),
                                                         u("G3 S (x)"), u(".G4 T (x)"), u("..L20 z (x)")}));
         W.AnswerInput({u("0")});
         Dlg.RequiredBtnClick();
         // Leaving the section out removes its level together with the groups S and T that were
         // created for it, so the tree is the sample again.
         EXPECT_EQ(LevelsWorld::Lines(Dlg), (QStringList{u("G1 A"), u(".G2 B"), u("..L5 x"), u(".L7 y")}));
         EXPECT_FALSE(Dlg.Obj()->SectionExists(u("SEC")));
         return 0;
     }},
    {"NoApplicationLevelsWarns",
     [](LevelsWorld& W, TObjLevelsDlg& Dlg) {
         Dlg.RequiredBtnClick();
         EXPECT_EQ(W.Messages, QStringList{u("Nejsou registrovány žádné aplikační vrstvy")});
         return 0;
     }},
    {"LastNumberOfAnEmptyTreeIsOne",
     [](LevelsWorld& W, TObjLevelsDlg& Dlg) {
         // Despite its name the method gives the number after the highest one in use: level 7
         // leads to 8 and group 2 to 3. Both kinds are counted separately.
         EXPECT_EQ(Dlg.LastNumber(D::Level), 8);
         EXPECT_EQ(Dlg.LastNumber(D::Group), 3);
         LevelsWorld::Select(Dlg, {LevelsWorld::Node(Dlg, D::Group, 1)});
         W.Answers = {true};
         Dlg.DeleteBtnClick();
         // With group 1 its whole content is gone, so both counts start again at 1.
         EXPECT_EQ(Dlg.LastNumber(D::Level), 1);
         EXPECT_EQ(Dlg.LastNumber(D::Group), 1);
         EXPECT_EQ(Dlg.StatusText(), u(" Počet vrstev: 0"));
         return 0;
     }},
};

// Joins the world of the levels dialog with the table's parameter, so a row can use the fixture's
// answers, messages and application through its first argument.
class LevelsEdgeCases : public LevelsWorld, public testing::WithParamInterface<TEdgeCase>
{
};

TEST_P(LevelsEdgeCases, InTheDialogOpenedByTheLayersCommand)
{
    PutSample();
    RemoveWorldPoint();
    // These two calls give the 12 objects (7 + 5) that the question about removed levels quotes;
    // changing a number here changes that text.
    PutPoints(5, 7, 100);
    PutPoints(7, 5, 200);
    // Has to be set before the command runs, because the dialog is opened and ended within that
    // call.
    OnDialog = [this](TObjLevelsDlg& Dlg) { return GetParam().Run(*this, Dlg); };
    ASSERT_TRUE(RunLevelsCommand());
    // Without this check a row would pass unnoticed if the dialog never opened, since its
    // expectations run only inside it.
    EXPECT_EQ(Opened, 1);
    EXPECT_EQ(Caption, u("Správce grafických vrstev – ROADS"));
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelsEdgeCases, testing::ValuesIn(EdgeCases),
                         [](const testing::TestParamInfo<TEdgeCase>& I) { return std::string(I.param.Name); });

// ---- locks and storage -----------------------------------------------------------------------

TEST_F(LevelsWorld, ATableLockedByAnotherUserShowsTheLockAndNoDialog)
{
    PutSample();
    // The second user's lock manager holds the identity of the levels table, the same one the
    // dialog has to lock.
    ASSERT_TRUE(Other->Acquire(Db, u("ROADS"), TGrfIdt::Make(128, 0, 0, 0), u("editace"), false));
    EXPECT_FALSE(TObjLevelsDlg::Execute(Db, u("ROADS"), QString()));
    EXPECT_EQ(Opened, 0);
    ASSERT_EQ(Messages.size(), 1);
    // The text shown must be the refusal from this user's own lock manager, which names the
    // holder.
    EXPECT_EQ(Messages[0], Mine->LastMsg());
    EXPECT_TRUE(Messages[0].contains(u("Petr"))) << Messages[0].toStdString();
}

TEST_F(LevelsWorld, TheLockIsTakenBeforeTheReadAndReleasedAfterOkCancelAndAnException)
{
    PutSample();
    const TGrfIdt idt = TGrfIdt::Make(128, 0, 0, 0);
    // The endings are 0 for OK, 1 for cancel and 2 for an exception thrown while the dialog is
    // open.
    for (int ending = 0; ending < 3; ++ending) {
        SCOPED_TRACE(ending);
        bool lockedInside = false;
        OnDialog = [&](TObjLevelsDlg& Dlg) {
            // Asked through the other user's manager, so it tests what the lock means to somebody
            // else and not this user's own bookkeeping.
            lockedInside = !Other->Unlocked(Db, u("ROADS"), idt, false);
            if (ending == 2)
                throw EMsg(u("chyba uvnitř"));
            return ending == 0 ? Ok(Dlg) : 0;
        };
        // No try block is needed for the third ending: Execute must catch the exception and show
        // its text, which is checked after the loop.
        TObjLevelsDlg::Execute(Db, u("ROADS"), QString());
        EXPECT_TRUE(lockedInside);
        EXPECT_TRUE(Other->Unlocked(Db, u("ROADS"), idt, false));
    }
    EXPECT_EQ(Opened, 3);
    EXPECT_TRUE(Messages.contains(u("chyba uvnitř")));
}

TEST_F(LevelsWorld, CancelWritesNothing)
{
    PutSample();
    const QStringList before = Stored();
    OnDialog = [this](TObjLevelsDlg& Dlg) {
        AnswerInput({u("9"), u("nová")});
        Dlg.InsertLevelBtnClick();
        return 0;
    };
    EXPECT_FALSE(TObjLevelsDlg::Execute(Db, u("ROADS"), QString()));
    EXPECT_EQ(Stored(), before);
    // A cancelled dialog must not even open an archive step.
    EXPECT_TRUE(Steps->Log.isEmpty());
}

TEST_F(LevelsWorld, ALevelNamedLikeAFolderSurvivesOk)
{
    // Level 3 has the same name as group 1, while the path of level 7 leads into that group. Level
    // 3 has to stay a level at the root and not merge with the group.
    PutLevels({{1, u("A")}}, {{3, u("A")}, {7, u("A\\y")}});
    OnDialog = [](TObjLevelsDlg& Dlg) {
        EXPECT_EQ(LevelsWorld::Lines(Dlg), (QStringList{u("G1 A"), u(".L7 y"), u("L3 A")}));
        return Ok(Dlg);
    };
    EXPECT_TRUE(TObjLevelsDlg::Execute(Db, u("ROADS"), QString()));
    // The stored form names levels by full path, so level 7 reads "A\y" although the tree shows
    // only "y".
    EXPECT_EQ(Stored(), (QStringList{u("L3 A"), u("L7 A\\y"), u("G1 A")}));
}

TEST_F(LevelsWorld, OkIsOneArchivedChangeAndTellsTheCache)
{
    PutSample();
    // Counts the levels as the definition cache sees them, or gives -1 if it delivers no levels
    // table.
    const auto cached = [this] {
        const auto levels = std::dynamic_pointer_cast<IObjLevels>(
            Cache->CreateDefinition(ltGrf, Db, u("ROADS"), QString(), 128, 0, 0, false));
        return levels ? levels->LevelCount() : -1;
    };
    // This first request also fills the cache with the old table. Only then does the later count
    // of 3 prove that OK made the cache read again.
    ASSERT_EQ(cached(), 2);
    OnDialog = [this](TObjLevelsDlg& Dlg) {
        Dlg.Tree->ClearSelection();
        AnswerInput({u("9"), u("nová")});
        Dlg.InsertLevelBtnClick();
        return Ok(Dlg);
    };
    EXPECT_TRUE(TObjLevelsDlg::Execute(Db, u("ROADS"), QString()));
    // One begin and one end mean that the whole OK is a single archive step, however many edits it
    // holds.
    EXPECT_EQ(Steps->Log, (QStringList{u("begin změna grafických vrstev (") + Db + u(")"), u("end")}));
    EXPECT_EQ(cached(), 3);
    EXPECT_TRUE(Stored().contains(u("L9 nová")));
    // What the file's levels permit is asked anew: the new level serves
    // every command at once.
    EXPECT_EQ(SectionsApp->Cleared, 1);
}

TEST_F(LevelsWorld, ARefusedWriteIsReportedAndLeavesTheStoredTable)
{
    PutSample();
    const QStringList before = Stored();
    // Both changing and deleting a row are refused, so replacing the stored table fails in either
    // way. The triggers come after the sample, which has to be written first.
    karbo::test::StoreFileExec(Dir.path(), u("CREATE TRIGGER refuse_update BEFORE UPDATE ON \"ROADS\" BEGIN "
                                             "SELECT RAISE(ABORT, 'refused'); END;"
                                             "CREATE TRIGGER refuse_delete BEFORE DELETE ON \"ROADS\" BEGIN "
                                             "SELECT RAISE(ABORT, 'refused'); END"));
    OnDialog = [this](TObjLevelsDlg& Dlg) {
        Dlg.Tree->ClearSelection();
        AnswerInput({u("9"), u("nová")});
        Dlg.InsertLevelBtnClick();
        return Ok(Dlg);
    };
    // The failure appears as a false result and a message, not as an exception leaving Execute.
    EXPECT_FALSE(TObjLevelsDlg::Execute(Db, u("ROADS"), QString()));
    EXPECT_EQ(Stored(), before);
    EXPECT_FALSE(Messages.isEmpty());
    // The archive step is closed although the write failed.
    EXPECT_EQ(Steps->Log.size(), 2);
    EXPECT_TRUE(Other->Unlocked(Db, u("ROADS"), TGrfIdt::Make(128, 0, 0, 0), false));
}

// Past the largest number the first free one is proposed.
TEST_F(LevelsWorld, PastTheLastNumberTheFirstFreeOneIsProposed)
{
    // With the largest number taken, one past the last would be 65536, so the proposal has to fall
    // back to the lowest free number, here 1.
    PutLevels({}, {{65535, u("poslední")}});
    OnDialog = [this](TObjLevelsDlg& Dlg) {
        // A value no proposal can have, so the check below fails if the input dialog never shows
        // or its field is not found.
        QString proposed = u("?");
        TInputEditDlg::OnShownForTest = [&](TInputEditDlg& d) {
            QWidget* row = d.RowControl(0);
            auto* e = qobject_cast<QLineEdit*>(row);
            if (!e && row)
                e = row->findChild<QLineEdit*>();
            if (e)
                proposed = e->text();
            // Cancelling ends the input dialog without adding a level, which is why the tree still
            // holds a single line afterwards.
            QTest::mouseClick(d.CancelBtn(), Qt::LeftButton);
        };
        Dlg.InsertLevelBtnClick();
        EXPECT_EQ(proposed, u("1"));
        EXPECT_EQ(LevelsWorld::Lines(Dlg), QStringList{u("L65535 poslední")});
        return 0;
    };
    TObjLevelsDlg::Execute(Db, u("ROADS"), QString());
    EXPECT_EQ(Opened, 1);
}

TEST_F(LevelsWorld, AFileWithoutLevelsTableAsksAndNoOpensNothing)
{
    IGrfFilePtr roads = OpenFile(u("ROADS"));
    ASSERT_TRUE(roads);
    // Takes the levels table out of the file, and the file is closed again before the dialog
    // command opens it for itself.
    ASSERT_TRUE(roads->ObjectDelete(TGrfIdt::Make(128, 0, 0, 0)));
    roads->Close();
    Answers = {false};
    EXPECT_FALSE(TObjLevelsDlg::Execute(Db, u("ROADS"), QString()));
    EXPECT_EQ(Messages, QStringList{u("Soubor neobsahuje tabulku vrstev.<br>Založit novou?")});
    EXPECT_EQ(Opened, 0);
    EXPECT_EQ(Stored(), QStringList{u("none")});
    // The question comes up before any dialog exists, and answering no must still leave the table
    // unlocked.
    EXPECT_TRUE(Other->Unlocked(Db, u("ROADS"), TGrfIdt::Make(128, 0, 0, 0), false));
}

} // namespace objlevelsdlgtest
