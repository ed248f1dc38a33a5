// The levels and groups dialog over the code lists of a real store: the tree
// built from the level paths, saving the same full names back, groups made
// for missing paths, groups without levels, dragging, the refusals of
// names and numbers, the adjustment to the attached files, a save failing
// half way, the lock against a second client, and the DSPS variant.
#include "DialogAnswers.h"

#include "kernel/controls/CrTreeView.h"
#include "kernel/layers/LayerComm.h"
#include "kernel/layers/mapbase/DigLevelsDlg.h"

namespace diglevelsdlgtest {

using namespace mapbasetest;
using mapbasetest::PrintTo;
using D = TDigLevelsDlg;

// The fixture opens the code file, hands it to a dialog and keeps it until TearDown. Lines shows
// what the dialog holds while Stored shows what the store holds, so a test can compare the two
// sides of a save separately.
class DigLevelsDlgTest : public MapBaseTest
{
protected:
    void TearDown() override
    {
        // Codes is null in tests that reach the dialog through ExecuteDig or ExecuteDsps. It is
        // closed before the base fixture cleans up.
        if (Codes)
            Codes->Close();
        Codes.reset();
        MapBaseTest::TearDown();
    }
    // Levels stands for the numbers of the levels that have objects in the attached files. With
    // the empty default, saving has no left-out level to ask about.
    std::unique_ptr<TDigLevelsDlg> Open(const QList<uint16_t>& Levels = {})
    {
        // A test may open a second dialog; the file of the first one is closed here before the
        // member is overwritten.
        if (Codes)
            Codes->Close();
        TIdaError error;
        Codes = TCodeFile::Open(ftDigCodeFile, DigDb, TLayerDigCfg::CodeTableName, true, error);
        EXPECT_TRUE(Codes) << IdaErrorToStr(error).toStdString();
        auto d = std::make_unique<TDigLevelsDlg>();
        // The code file, the names of both lists, their captions and the levels are handed over by
        // hand here, before the dialog is shown.
        d->FObjFile = Codes;
        d->LcnLevels = TLayerDigCfg::LevelsCodeName;
        d->LccLevels = u("Vrstvy mapového podkladu");
        d->LcnGroups = TLayerDigCfg::GroupsCodeName;
        d->LccGroups = u("Skupiny vrstev mapového podkladu");
        d->LLevels = Levels;
        d->show();
        QCoreApplication::processEvents();
        return d;
    }
    // The tree depth first: dots for the depth, G or L, the number, the name.
    static QStringList Lines(TDigLevelsDlg& Dlg)
    {
        // A level 12 named C two groups deep becomes "..L12 C", and a top-level group 1 named A
        // becomes "G1 A". Depth, kind, number, name and order are thus all compared at once.
        QStringList out;
        TcrTreeView& t = *Dlg.Tree;
        for (PVirtualNode n = t.GetFirstNoInit(); n; n = t.GetNextNoInit(n)) {
            const D::TNodeData* d = Dlg.Data(n);
            out << QString(t.GetNodeLevel(n), u'.') + (d->Kind == Group ? u("G") : u("L")) +
                       QString::number(d->Number) + u' ' + d->Name;
        }
        return out;
    }
    // Clears first, so the given nodes become the whole selection.
    static void Select(TDigLevelsDlg& Dlg, const QList<PVirtualNode>& Nodes)
    {
        Dlg.Tree->ClearSelection();
        for (PVirtualNode n : Nodes)
            Dlg.Tree->SetSelected(n, true);
    }
    // A stored list as "number name" lines.
    QStringList Stored(const QString& CodeName)
    {
        // Reads through a handle of its own, opened and closed here, so the result comes from the
        // store and not from the dialog's tree. If the open fails the list is empty.
        TIdaError error;
        const ICodeFilePtr codes = TCodeFile::Open(ftDigCodeFile, DigDb, TLayerDigCfg::CodeTableName, true, error);
        TCodeFileRecs recs;
        if (codes) {
            codes->ReadAll(CodeName, recs);
            codes->Close();
        }
        QStringList out;
        for (const TCodeFileRec& r : recs)
            out << QString::number(r.Number) + u' ' + r.Name;
        return out;
    }

    ICodeFilePtr Codes;
};

TEST_F(DigLevelsDlgTest, ALevelPathShowsNestedGroupsAndSavingWritesTheSameFullNames)
{
    // Level 12 carries its whole path in its name, and each prefix of the path, A and A\B, is a
    // group in its own right.
    ASSERT_TRUE(AddCodes({{12, "A\\B\\C"}, {3, "D"}}, {{1, "A"}, {2, "A\\B"}}));
    const auto d = Open();
    // Each node shows just the last part of its path. Group A stands before the top-level level D
    // even though D has a lower number than level 12.
    EXPECT_EQ(Lines(*d), (QStringList{u("G1 A"), u(".G2 B"), u("..L12 C"), u("L3 D")}));
    EXPECT_EQ(d->StatusText(), u(" Počet vrstev: 2"));
    TAnswers answers;
    ASSERT_TRUE(d->OkBtnClick());
    EXPECT_TRUE(answers.Texts.isEmpty());
    // The full names are put together again from the tree, and the list is read back by number, 3
    // before 12.
    EXPECT_EQ(Stored(TLayerDigCfg::LevelsCodeName), (QStringList{u("3 D"), u("12 A\\B\\C")}));
    EXPECT_EQ(Stored(TLayerDigCfg::GroupsCodeName), (QStringList{u("1 A"), u("2 A\\B")}));
}

TEST_F(DigLevelsDlgTest, APathNamingAMissingGroupGetsTheNextFreeNumberAndSavingAddsIt)
{
    // Group A is listed under 4, X is not listed at all. The listed group must keep its number
    // while the missing one receives a new one.
    ASSERT_TRUE(AddCodes({{5, "X\\Y"}, {6, "A\\Z"}}, {{4, "A"}}));
    const auto d = Open();
    // X is walked first (its level has the lower number) and gets the first
    // free number of the tree built so far.
    EXPECT_EQ(Lines(*d), (QStringList{u("G1 X"), u(".L5 Y"), u("G4 A"), u(".L6 Z")}));
    ASSERT_TRUE(d->OkBtnClick());
    EXPECT_EQ(Stored(TLayerDigCfg::GroupsCodeName), (QStringList{u("1 X"), u("4 A")}));
}

TEST_F(DigLevelsDlgTest, AGroupWithoutLevelsIsWrittenButNotShownNextTime)
{
    ASSERT_TRUE(AddCodes({{1, "L"}}, {}));
    {
        const auto d = Open();
        // With nothing selected the new group goes to the top level.
        d->Tree->ClearSelection();
        // The two texts fill the number and the name. The object must exist before the button is
        // clicked, because the input dialog opens and closes inside that call.
        TInputAnswers input({{{u("7"), u("Prázdná")}}});
        d->InsertGroupBtnClick();
        EXPECT_EQ(input.Titles, QStringList{u("Přidat skupinu vrstev")});
        // Group 7 comes before level 1: groups precede levels among siblings, whatever their
        // numbers.
        EXPECT_EQ(Lines(*d), (QStringList{u("G7 Prázdná"), u("L1 L")}));
        ASSERT_TRUE(d->OkBtnClick());
    }
    EXPECT_EQ(Stored(TLayerDigCfg::GroupsCodeName), QStringList{u("7 Prázdná")});
    // The tree grows from the paths of the levels, so a group that no path names stays in the
    // store without a node.
    const auto d = Open();
    EXPECT_EQ(Lines(*d), QStringList{u("L1 L")});
}

TEST_F(DigLevelsDlgTest, DraggingALevelIntoAnotherGroupChangesItsFullNameOnSaving)
{
    ASSERT_TRUE(AddCodes({{1, "S\\a"}, {2, "T\\b"}}, {{1, "S"}, {2, "T"}}));
    const auto d = Open();
    // The lookup takes the kind as well as the number, since groups and levels are numbered
    // independently and both have a 1 here.
    Select(*d, {d->FindNode(Level, 1)});
    ASSERT_TRUE(d->DragAllowed());
    // Dropping on the node makes the level a child of group 2. It takes its place by number, so
    // level 1 stands before level 2, and the emptied group S stays in the tree.
    d->DropSelection(d->FindNode(Group, 2), dmOnNode);
    EXPECT_EQ(Lines(*d), (QStringList{u("G1 S"), u("G2 T"), u(".L1 a"), u(".L2 b")}));
    ASSERT_TRUE(d->OkBtnClick());
    // No name was edited; the stored path changes from S\a to T\a because it follows the new
    // parent.
    EXPECT_EQ(Stored(TLayerDigCfg::LevelsCodeName), (QStringList{u("1 T\\a"), u("2 T\\b")}));
    Select(*d, {d->FindNode(Group, 1), d->FindNode(Level, 2)});
    EXPECT_FALSE(d->DragAllowed()) << "several nodes drag only when all are levels";
}

// One action on the sample dialog. Messages must match all texts shown, in order, and Tree is the
// whole tree afterwards.
struct TCheckCase
{
    const char* Name;
    // Runs inside the dialog of the sample (G1 S with L1 a, G2 T with L2 b).
    std::function<void(TDigLevelsDlg& Dlg, TAnswers& Answers)> Run;
    QStringList Messages;
    QStringList Tree;
};

// The tree of the untouched sample; cases expecting it show that a refused input left nothing
// behind.
const QStringList Sample{u("G1 S"), u(".L1 a"), u("G2 T"), u(".L2 b")};

class DigLevelsChecks : public DigLevelsDlgTest, public testing::WithParamInterface<TCheckCase>
{
};

TEST_P(DigLevelsChecks, RefuseWithTheirWarningsAndChangeNothingElse)
{
    ASSERT_TRUE(AddCodes({{1, "S\\a"}, {2, "T\\b"}}, {{1, "S"}, {2, "T"}}));
    // Both sample levels are declared to have objects, so saving raises the question about
    // left-out levels as soon as one of them is removed.
    const auto d = Open({1, 2});
    // Passed on to the case so that it can queue its own answers; without any, a question is
    // answered No.
    TAnswers answers;
    GetParam().Run(*d, answers);
    EXPECT_EQ(answers.Texts, GetParam().Messages);
    EXPECT_EQ(Lines(*d), GetParam().Tree);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DigLevelsChecks,
    testing::Values(
        TCheckCase{"BackslashInAGroupName",
                   [](TDigLevelsDlg& d, TAnswers&) {
                       // Number 3 is free among the groups, so the name is the only reason for a
                       // refusal. The backslash separates the parts of a stored path and would
                       // split the name into two on reading.
                       TInputAnswers input({{{u("3"), u("x\\y")}}});
                       d.InsertGroupBtnClick();
                   },
                   {u("V názvu skupiny vrstev nesmí být znak \"\\\"")},
                   Sample},
        TCheckCase{"BackslashInALevelName",
                   [](TDigLevelsDlg& d, TAnswers&) {
                       TInputAnswers input({{{u("3"), u("x\\y")}}});
                       d.InsertLevelBtnClick();
                   },
                   {u("V názvu vrstvy nesmí být znak \"\\\"")},
                   Sample},
        TCheckCase{"BackslashInARenamedLevel",
                   [](TDigLevelsDlg& d, TAnswers&) {
                       // Renaming a level offers the name alone, hence the single text; the number
                       // appears in the title instead.
                       d.SelectOnly(d.FindNode(Level, 2));
                       TInputAnswers input({{{u("x\\y")}}});
                       d.EditBtnClick();
                       EXPECT_EQ(input.Titles, QStringList{u("Změnit název vrstvy č. 2")});
                   },
                   {u("V názvu vrstvy nesmí být znak \"\\\"")},
                   Sample},
        TCheckCase{"DuplicateGroupNumber",
                   [](TDigLevelsDlg& d, TAnswers&) {
                       // Group 2 exists already. The name is new and valid, so the refusal can
                       // come only from the number.
                       TInputAnswers input({{{u("2"), u("Nová")}}});
                       d.InsertGroupBtnClick();
                   },
                   {u("Skupina vrstev se číslem 2 již existuje!")},
                   Sample},
        TCheckCase{"DuplicateLevelNumber",
                   [](TDigLevelsDlg& d, TAnswers&) {
                       TInputAnswers input({{{u("1"), u("nová")}}});
                       d.InsertLevelBtnClick();
                   },
                   {u("Vrstva s číslem 1 již existuje!")},
                   Sample},
        TCheckCase{"RenumberedGroupTakingAnotherGroupsNumber",
                   [](TDigLevelsDlg& d, TAnswers&) {
                       // Unlike a level, a group can be renumbered, so its input takes two texts.
                       // The name stays S and the number moves onto that of group T.
                       d.SelectOnly(d.FindNode(Group, 1));
                       TInputAnswers input({{{u("2"), u("S")}}});
                       d.EditBtnClick();
                       EXPECT_EQ(input.Titles, QStringList{u("Změnit název skupiny")});
                   },
                   {u("Skupina vrstev se číslem 2 již existuje!")},
                   Sample},
        TCheckCase{"TwoLevelsOfOneNameInOneGroupRefusedOnSaving",
                   [](TDigLevelsDlg& d, TAnswers&) {
                       // Selecting level 1 makes the new level its sibling in group S. The names
                       // are A and a, so the comparison ignores case. The insertion itself is
                       // accepted, and the repeat is refused only when saving.
                       d.SelectOnly(d.FindNode(Level, 1));
                       TInputAnswers input({{{u("3"), u("A")}}});
                       d.InsertLevelBtnClick();
                       EXPECT_EQ(input.Titles, QStringList{u("Přidej vrstvu")});
                       EXPECT_FALSE(d.OkBtnClick());
                       EXPECT_EQ(d.Tree->GetSortedSelection(true), std::vector<PVirtualNode>{d.FindNode(Level, 3)})
                           << "the later sibling of the name is selected";
                   },
                   {u("Vrstva s názvem A se opakuje!")},
                   {u("G1 S"), u(".L1 a"), u(".L3 A"), u("G2 T"), u(".L2 b")}},
        TCheckCase{"TheSameNameInTwoGroupsAccepted",
                   [](TDigLevelsDlg& d, TAnswers&) {
                       // The new level lands in group T, where its full name T\a differs from S\a.
                       // It has no objects either, and saving raises no question about that.
                       d.SelectOnly(d.FindNode(Level, 2));
                       TInputAnswers input({{{u("3"), u("a")}}});
                       d.InsertLevelBtnClick();
                       EXPECT_TRUE(d.OkBtnClick());
                   },
                   {},
                   {u("G1 S"), u(".L1 a"), u("G2 T"), u(".L2 b"), u(".L3 a")}},
        TCheckCase{"LevelsWithObjectsLeftOutAskAndNoKeepsTheDialogOpen",
                   [](TDigLevelsDlg& d, TAnswers& a) {
                       d.SelectOnly(d.FindNode(Level, 2));
                       // The first answer confirms the deletion, the second declines to save
                       // without level 2. The level stays removed from the tree, as the refusal
                       // stops only the save.
                       a.Yes = {true, false};
                       d.DeleteBtnClick();
                       EXPECT_FALSE(d.OkBtnClick());
                   },
                   {u("Odebrat vrstvu č. 2 - b?"),
                    u("Objekty ve vrstvách 2 nebudou zobrazovány!<br>Pokračovat?")},
                   {u("G1 S"), u(".L1 a"), u("G2 T")}}),
    CaseName<TCheckCase>);

TEST_F(DigLevelsDlgTest, AdjustingAddsTheMissingLevelsAndDeletesTheEmptyOnes)
{
    ASSERT_TRUE(AddCodes({{1, "S\\a"}, {2, "b"}}, {{1, "S"}}));
    {
        // Compared with the stored levels 1 and 2, the given numbers leave 4 and 9 missing from
        // the list and 2 without objects, which leads to one question for each direction.
        const auto d = Open({1, 4, 9});
        TAnswers answers;
        answers.Yes = {true, true};
        d->AdjustBtnClick();
        EXPECT_EQ(answers.Texts, (QStringList{u("Nalezeny objekty ve vrstvách 4, 9<br>Přidat?"),
                                              u("Vrstvy 2 neobsahují objekty<br>Smazat?")}));
        // Added levels go to the top level under a made-up name with their number. Level 1,
        // present on both sides, keeps its group and name.
        EXPECT_EQ(Lines(*d), (QStringList{u("G1 S"), u(".L1 a"), u("L4 vrstva 4"), u("L9 vrstva 9")}));
        // Forgets the two questions so that the second click is judged alone; with both sides
        // equal it reports that instead of asking.
        answers.Texts.clear();
        d->AdjustBtnClick();
        EXPECT_EQ(answers.Texts, QStringList{u("Vrstvy objektů v souborech a v seznamu jsou identické")});
    }
}

TEST_F(DigLevelsDlgTest, ASaveFailingHalfWayLeavesBothListsExactlyAsTheyWere)
{
    ASSERT_TRUE(AddCodes({{1, "S\\a"}, {2, "T\\b"}}, {{1, "S"}, {2, "T"}}));
    // Both lists are read before the dialog is touched and compared whole afterwards, so a lost,
    // added or renamed entry in either would show.
    const QStringList levels = Stored(TLayerDigCfg::LevelsCodeName);
    const QStringList groups = Stored(TLayerDigCfg::GroupsCodeName);
    const auto d = Open();
    // Two levels of one number: the store refuses the second after the
    // lists were emptied and the groups and first level written.
    d->Data(d->FindNode(Level, 2))->Number = 1;
    TAnswers answers;
    EXPECT_FALSE(d->OkBtnClick());
    // One message only: no levels with objects were given, so no question comes before the
    // failure.
    ASSERT_EQ(answers.Texts.size(), 1);
    EXPECT_TRUE(answers.Texts[0].startsWith(u("<B>Seznam vrstev se nepodařilo uložit!</B>")))
        << answers.Texts[0].toStdString();
    EXPECT_EQ(Stored(TLayerDigCfg::LevelsCodeName), levels);
    EXPECT_EQ(Stored(TLayerDigCfg::GroupsCodeName), groups);
}

TEST_F(DigLevelsDlgTest, ASecondClientHoldingTheTableGetsTheLockedWarningAndFalse)
{
    ASSERT_TRUE(AddCodes({{1, "a"}}, {}));
    ASSERT_TRUE(LogIn());
    TSecondClient other(World);
    ASSERT_TRUE(other.Connected);
    // The lock is taken on the code table in the map base's database, through the second client's
    // own session.
    const auto held = other.OpenCfgTable(TLayerDigCfg::CodeTableName, TCodeFile::Fields(), TCodeFile::Indices(),
                                         TCodeFile::TableInfo(ftDigCodeFile, World.App.AppOwner, World.App.AppName),
                                         DigDb);
    const auto table = held ? std::dynamic_pointer_cast<IidaTable>(held->GetDataSource()) : nullptr;
    ASSERT_TRUE(table);
    ASSERT_TRUE(table->TableLockAcquire());
    TAnswers answers;
    int shown = 0;
    TModalAnswer modal([&shown](QDialog&) { return ++shown, 0; });
    // The caller learns of the refusal from the result, besides the warning shown to the user.
    EXPECT_FALSE(TDigLevelsDlg::ExecuteDig());
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(answers.Texts, QStringList{TDigLevelsDlg::LockedWarning});
    table->TableLockRelease();
    held->Close();
}

TEST_F(DigLevelsDlgTest, OkOfTheMapBaseVariantReachesTheSecondClientAndTheLayersConfiguration)
{
    ASSERT_TRUE(WritePile(u("A"), {Area(1, 3)}));
    // The attached file is in use and lists level 3, the number the dialog is expected to receive.
    ASSERT_TRUE(AddRows({Row(u("A"), 1, true, u("P"), u("3"))}));
    ASSERT_TRUE(AddCodes({{3, "Silnice"}}, {}));
    const auto dig = LogIn();
    ASSERT_TRUE(dig);
    TSecondClient other(World);
    ASSERT_TRUE(other.Connected);
    QList<uint16_t> given;
    QString caption;
    {
        // Takes the levels and the caption out while the dialog exists, as it is gone once
        // ExecuteDig returns; they are checked afterwards.
        TModalAnswer modal([&](QDialog& Dlg) {
            auto& d = dynamic_cast<TDigLevelsDlg&>(Dlg);
            given = d.LLevels;
            caption = d.windowTitle();
            d.SelectOnly(d.FindNode(Level, 3));
            TInputAnswers input({{{u("Dálnice")}}});
            d.EditBtnClick();
            d.OkBtn->click();
            return d.result();
        });
        EXPECT_TRUE(TDigLevelsDlg::ExecuteDig());
    }
    // Lets the notice to the second client arrive before its counter is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(given, QList<uint16_t>{3});
    EXPECT_EQ(caption, u("Vrstvy mapového podkladu"));
    EXPECT_EQ(other.Updates, 1);
    // The first client's own layer configuration must already return the new name, without a new
    // login.
    EXPECT_EQ(Cfg()->LevelName(3, u("???"), u("\\"), true, false), u("Dálnice"));
}

// The DSPS layer as its callers see it: its levels, and the reload asked.
class TDspsDouble : public TLayerComm, public ILayerDsps
{
public:
    // Registers itself as the DSPS kind, the one the test includes in its layer set.
    TDspsDouble() : TLayerComm(ltDsp) {}
    QList<uint16_t> Levels() override { return {4, 8}; }
    // Only counts the calls, so the test can require exactly one reload after OK.
    void ReloadInfo() override { ++Reloads; }
    int Reloads = 0;
};

TEST_F(DigLevelsDlgTest, TheDspsVariantEditsItsOwnListsAndReloadsTheLayerAfterOk)
{
    std::shared_ptr<TDspsDouble> dsps;
    // The factory keeps a second pointer to the layer it creates, which lets the test read the
    // counter. It refers to a local variable, so the registration is removed at the end of the
    // test.
    RegisterLayerClass(ltDsp, [&dsps] { return dsps = std::make_shared<TDspsDouble>(); });
    TLayerSet set;
    set.Include(ltDsp);
    Layers->CreateLayers(set, nullptr);
    ASSERT_TRUE(dsps);
    QList<uint16_t> given;
    QString caption;
    {
        TModalAnswer modal([&](QDialog& Dlg) {
            auto& d = dynamic_cast<TDigLevelsDlg&>(Dlg);
            given = d.LLevels;
            caption = d.windowTitle();
            EXPECT_EQ(d.LcnLevels, u("DspLevels"));
            EXPECT_EQ(d.LccLevels, u("Vrstvy DSPS"));
            EXPECT_EQ(d.LcnGroups, u("DspGroups"));
            EXPECT_EQ(d.LccGroups, u("Skupiny vrstev DSPS"));
            TAnswers answers;
            // One answer is enough: the list starts empty, so levels 4 and 8 are offered for
            // adding and there is nothing to delete.
            answers.Yes = {true};
            d.AdjustBtnClick();
            d.OkBtn->click();
            return d.result();
        });
        EXPECT_TRUE(TDigLevelsDlg::ExecuteDsps());
    }
    EXPECT_EQ(given, (QList<uint16_t>{4, 8}));
    EXPECT_EQ(caption, u("Vrstvy DSPS"));
    EXPECT_EQ(dsps->Reloads, 1);
    TIdaError error;
    // Opened with the DSPS file type and table name, which shows that the save went to lists
    // separate from those of the map base.
    const ICodeFilePtr codes = TCodeFile::Open(ftDspCodeFile, DigDb, u("DSPS_Code"), false, error);
    ASSERT_TRUE(codes) << IdaErrorToStr(error).toStdString();
    TCodeFileRecs recs;
    codes->ReadAll(u("DspLevels"), recs);
    codes->Close();
    // Fatal, because the two records are indexed next. They come in order of number: 4 with its
    // made-up name, then 8.
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].Name, u("vrstva 4"));
    EXPECT_EQ(recs[1].Number, 8);
    // The layers are freed before the factory that made them is taken away.
    Layers->FreeLayers();
    RegisterLayerClass(ltDsp, nullptr);
}

} // namespace diglevelsdlgtest
