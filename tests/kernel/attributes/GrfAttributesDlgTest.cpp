// The attribute dialogs on a real store: the batch dialog over the selection
// of the graphic-file layer or over the whole file (lines, an area, texts, a
// group, a level locked by its application record under an active style
// theme and a level the application refuses for editing), its question, its
// reads, its outcomes and its write with undo and window drawing; and the
// one-object dialog. Both are also run through the registry by class name.
#include "kernel/attributes/frame/AttrFrameWorld.h"

#include "kernel/attributes/GrfAttributesDlg.h"
#include "kernel/attributes/GrfSelectActions.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Variants.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/server/LockMgr.h"
#include "kernel/server/StandInServer.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace grfattributesdlgtest {

using namespace attrframetest;

namespace {

// Turns a UTF-8 narrow literal into a QString, so the Czech texts below can be written as they
// appear on screen. The call u("...") has nothing to do with the u prefix of a character literal,
// which also occurs here in join(u'|').
QString u(const char* s) { return QString::fromUtf8(s); }

// ---- doubles ---------------------------------------------------------------------------------

// What the map windows were asked to do.
struct TWindowLog
{
    // One entry per DrawObject call, in call order, from whichever window was asked. Unlike
    // Redraws, an entry does not tell which window drew.
    QList<TObjectCanvas> Draws;
    QList<int> Redraws;
    // Makes RedrawSelect throw before it logs its id, which gives a failure in a run whose object
    // writes are already done.
    bool ThrowOnRedraw = false;
    // Runs after its canvas has been appended to Draws, so a hook that counts entries already
    // finds the current one: during the first erase the count of ocErase is 1, not 0.
    std::function<void(TObjectCanvas)> OnDraw;
};

// Both windows write into one log held by reference. The fixture owns that log and has to keep it
// alive for as long as a window may be called.
class TWindow : public IMapWindow
{
public:
    TWindow(TWindowLog& Log, int Id) : FLog(Log), FId(Id) {}
    TWinID GetWinID() const override { return TWinID(FId); }
    IMapProjectionPtr GetProjection() const override { return nullptr; }
    void RedrawMap() override {}
    void RedrawModes() override {}
    void Memory(const QString&, int, TWindowZoom) override {}
    void RedrawSelect() override
    {
        if (FLog.ThrowOnRedraw)
            throw EMsg(u("Okno se nepodařilo překreslit"));
        FLog.Redraws << FId;
    }
    void DrawObject(const TObjectDraw&, TObjectCanvas Canvas, TLayerRenderQuality, bool) override
    {
        FLog.Draws << Canvas;
        if (FLog.OnDraw)
            FLog.OnDraw(Canvas);
    }

private:
    TWindowLog& FLog;
    int FId;
};

// Windows 0 and 2 are open; window 2 is the active one.
class TWindows : public IMapWindows
{
public:
    // Slots 1 and 3 stay null, so the open ids have a gap between them.
    explicit TWindows(TWindowLog& Log)
    {
        Windows[0] = std::make_shared<TWindow>(Log, 0);
        Windows[2] = std::make_shared<TWindow>(Log, 2);
    }
    std::array<IMapWindowPtr, 4> Windows;
    // The number of open windows, not the upper end of their ids. Code that took the ids to run
    // from 0 to Count() - 1 would reach window 0 and miss window 2, and the expected redraws {0,
    // 2} would not come out.
    int Count() const override { return 2; }
    // Ids 1 and 3 give the null pointer of their empty slot; from 4 up the answer is null without
    // touching the array.
    IMapWindowPtr GetWindow(TWinID WinID) const override { return WinID < 4 ? Windows[size_t(WinID)] : nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return Windows[2]; }
    void RedrawModes() override {}
};

class TGui : public IMapGUI
{
public:
    std::shared_ptr<IMapWindows> Windows;
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows; }
    void RefreshCfg() override {}
};

// A progress display that keeps the run's captions and lines and lets a test
// act at each step.
class TProgressWatch : public TProgressPresenter
{
public:
    // Keeps nothing itself. A run owns and destroys the dialog it gets from CreateDialog, while
    // the captions, lines and steps have to be readable afterwards, so they all go to the owner.
    class TDialog : public IProgressDialog
    {
    public:
        explicit TDialog(TProgressWatch& Owner) : FOwner(Owner) {}
        void ProgressInit(TProgressMode, int, const QString& Caption, const QString&) override
        {
            FOwner.Captions << Caption;
        }
        void ProgressDone() override {}
        void ProgressMessage(const QString& LogText) override { FOwner.Lines << LogText; }
        bool ProgressMessagesExists() const override { return !FOwner.Lines.isEmpty(); }
        // Empties the owner's list, so the lines a test finds after a run are those added since
        // the last clearing.
        void ProgressMessagesClear() override { FOwner.Lines.clear(); }
        // Counts calls and ignores the amount passed in. The counter is raised before OnStep, so
        // the hook sees 1 at the first step. ProgressInit does not reset it: the steps of a read
        // and of the write after it add up.
        void ProgressIncrement(int) override
        {
            ++FOwner.Steps;
            if (FOwner.OnStep)
                FOwner.OnStep(FOwner.Steps);
        }
        void ProgressSetTo(int) override {}
        void ProgressUpdate() override {}

    private:
        TProgressWatch& FOwner;
    };
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TDialog>(*this); }
    QStringList Captions;
    QStringList Lines;
    int Steps = 0;
    // Called from inside the running loop, so the hook can interrupt the run, or throw, and the
    // exception leaves through ProgressIncrement into the code that is being tested.
    std::function<void(int)> OnStep;
};

// ---- the store -----------------------------------------------------------------------------------

// Levels: 1 "Silnice" and 2 "Popisy" free, 3 "Zamčená" locked by its
// application record while style theme 1 is active, 4 "Zakázaná" refused
// for editing graphic objects.
constexpr uint16_t FreeLevel = 1, TextLevel = 2, LockedLevel = 3, RefusedLevel = 4;

class DlgWorld : public AttrFrameWorld
{
protected:
    void SetUp() override
    {
        AttrFrameWorld::SetUp();
        StoreDefinitions();
        Gui = std::make_shared<TGui>();
        Gui->Windows = std::make_shared<TWindows>(Log);
        Map->SetGUI(Gui);
        // In place before Fill, whose inserts on both of these levels are asserted to succeed. The
        // two sets therefore do not stop a write made straight through the file object; they
        // matter to what the dialog reads and changes.
        Layers->Grf->App->Locked = {LockedLevel};
        Layers->Grf->App->Refused = {RefusedLevel};
        Fill();
        // The undo steps and progress runs of the tests, not of the filling.
        Archive = std::make_shared<TStandInArchiveMgr>();
        Map->SetArchive(Archive);
        Progress = std::make_shared<TProgressWatch>();
        // The scope is emplaced only now because it needs the finished presenter; TearDown ends it
        // explicitly instead of leaving it to the destruction of the members.
        ProgressScope.emplace(Progress);
    }
    void TearDown() override
    {
        // The dialog goes first, while the presenter, the map and the layers it works with are
        // still there. Left to the member's destructor, it would outlive the base class's
        // TearDown.
        Dlg.reset();
        ProgressScope.reset();
        AttrFrameWorld::TearDown();
    }

    std::shared_ptr<TObjLine> Line(uint16_t Level, int32_t Number, const char* Width)
    {
        auto l = Obj<TObjLine>();
        l->SetIdt(TGrfIdt::Make(2, Level, 0, Number));
        l->ElementAdd({TMapCoordF(1000, 2000), TMapCoordF(1010, 2010 + Number)});
        l->SetAttributeByKind(akLineWidth, u(Width));
        return l;
    }
    std::shared_ptr<TObjText> Text(uint16_t Level, int32_t Number, const char* Description)
    {
        auto t = Obj<TObjText>();
        t->SetIdt(TGrfIdt::Make(4, Level, 0, Number));
        t->SetOrigin(TMapCoordF(1005, 2005 + Number));
        t->SetHeight({2, muMeter});
        t->SetAttributeByKind(akTextDescription, u(Description));
        // A known starting colour: the text on the locked level must still show 1 after a run that
        // sets 3.
        t->SetAttributeByKind(akFillingFgColor, 1);
        return t;
    }

    // 1, 2 lines of widths 0.5 m and 0.7 m, 3 an area, 4 a text (free
    // levels); 5 a line and 6 a text on the locked level; 7 a line on the
    // refused level; 8 a group of a line on a free level.
    void Fill()
    {
        const IGrfFilePtr file = OpenFile();
        // A failed ASSERT leaves Fill but not SetUp, which goes on to its end. GoogleTest then
        // sees the fatal failure and does not run the test body, so no test works on a half-filled
        // file.
        ASSERT_TRUE(file);
        auto levels = NewMapObject<TObjLevels>();
        levels->AddLevel(FreeLevel, u("Silnice"));
        levels->AddLevel(TextLevel, u("Popisy"));
        levels->AddLevel(LockedLevel, u("Zamčená"));
        levels->AddLevel(RefusedLevel, u("Zakázaná"));
        // The level table is itself an object of the file, which makes nine objects written in
        // all. The dialog's question still speaks of eight, since it counts graphic objects.
        ASSERT_TRUE(file->ObjectWrite(levels, false));
        auto area = Obj<tObjArea>();
        area->SetIdt(TGrfIdt::Make(3, FreeLevel, 0, 3));
        area->ElementAdd({TMapCoordF(1000, 2000), TMapCoordF(1010, 2000), TMapCoordF(1010, 2010)});
        auto group = Obj<tObjGroup>();
        group->SetIdt(TGrfIdt::Make(8, FreeLevel, 0, 8));
        // The inner line, number 81, exists only inside the group. It is not inserted on its own,
        // so the group and its content count as one object.
        group->ObjectAdd(Line(FreeLevel, 81, "0.5 m"));
        // Each element is converted to IMapObjectPtr by hand because a braced list in a range-for
        // needs one common element type, and the pointers here are to lines, texts, an area and a
        // group.
        for (const IMapObjectPtr& o :
             {IMapObjectPtr(Line(FreeLevel, 1, "0.5 m")), IMapObjectPtr(Line(FreeLevel, 2, "0.7 m")), IMapObjectPtr(area),
              IMapObjectPtr(Text(TextLevel, 4, "Praha")), IMapObjectPtr(Line(LockedLevel, 5, "0.5 m")),
              IMapObjectPtr(Text(LockedLevel, 6, "Brno")), IMapObjectPtr(Line(RefusedLevel, 7, "0.5 m")),
              IMapObjectPtr(group)})
            ASSERT_TRUE(file->ObjectInsert(o, false)) << GrfIdtToStr(o->GetIdt()).toStdString();
        file->Close();
    }

    // The object of kind and number as the file holds it now.
    IGrfObjectPtr Stored(uint8_t Kind, uint16_t Level, int32_t Number)
    {
        // Opens the file anew at each call, so a test compares against stored data and not against
        // an instance that the dialog may have changed in memory.
        const IGrfFilePtr file = OpenFile();
        return file ? file->ObjectReadGrf(TGrfIdt::Make(Kind, Level, 0, Number)) : nullptr;
    }
    QString Attr(uint8_t Kind, uint16_t Level, int32_t Number, TGrfAttrKind Attr)
    {
        const IGrfObjectPtr o = Stored(Kind, Level, Number);
        // A missing object yields a text that no expectation uses, so the comparison fails with a
        // readable value instead of a null pointer being followed.
        return o ? VarToStr(o->GetAttributeByKind(Attr)) : u("(chybí)");
    }

    // A selection of the file holding the objects Idts, made the layer's
    // selection of its active file.
    void Select(const QList<TGrfIdt>& Idts)
    {
        // Has to run before ShowBatch, because the dialog chooses between the selection and the
        // whole file as it opens. The set is bound to its file first and filled afterwards, and
        // the layer's active database and table are set to that same file.
        const TSelectFilePtr set = TSelectFile::Create();
        set->Assign(QStringLiteral("Local"), grftest::Db, grftest::Tbl, QString(), false);
        for (const TGrfIdt& idt : Idts)
            set->Insert(idt, 1);
        Layers->Grf->ActiveDb = grftest::Db;
        Layers->Grf->ActiveTable = grftest::Tbl;
        Layers->Grf->Selection = set;
    }

    // The batch dialog on the store's file, shown (so the question is asked
    // and the objects read).
    TfrmGrfAttributes& ShowBatch()
    {
        // Whatever steers the question or the read, such as Answer, OnStep or Select, must be set
        // before this call. The fixture owns the dialog; the returned reference holds until
        // TearDown or the next ShowBatch, which replaces it.
        Dlg = std::make_unique<TfrmGrfAttributes>();
        Dlg->OpenFile(grftest::Db, grftest::Tbl, QString());
        Dlg->show();
        QCoreApplication::processEvents();
        return *Dlg;
    }

    // Questions and Messages split one list, the base world's Shown, by kind, so a test can check
    // that a question was asked and, separately, that nothing else was reported.
    QStringList Questions() const
    {
        QStringList q;
        for (const auto& s : Shown)
            if (s.Kind == dtQST)
                q << s.Msg;
        return q;
    }
    QStringList Messages() const
    {
        QStringList m;
        for (const auto& s : Shown)
            if (s.Kind != dtQST)
                m << s.Msg;
        return m;
    }

    // Nodes of the tree in the state asiDifferent.
    int DifferentNodes(TGrfAttributesFrame& F)
    {
        // The comparison adds 0 or 1 for each node. A result of 0 means that no attribute shows as
        // differing among the objects.
        int n = 0;
        for (PVirtualNode p = F.trvAttributes->GetFirstNoInit(); p; p = F.trvAttributes->GetNextNoInit(p))
            n += F.NodeRec(p)->State == asiDifferent;
        return n;
    }

    std::shared_ptr<TStandInArchiveMgr> Archive;
    std::shared_ptr<TGui> Gui;
    TWindowLog Log;
    std::shared_ptr<TProgressWatch> Progress;
    std::optional<TProgressPresenterScope> ProgressScope;
    std::unique_ptr<TfrmGrfAttributes> Dlg;
};

// The kinds expected when the frame is not narrowed to objects that were read. They match the
// bounds 1 and 9 in the write condition.
const TDroKinds AllKinds{1, 2, 3, 4, 5, 6, 7, 8, 9};

// ---- showing -----------------------------------------------------------------------------------

TEST_F(DlgWorld, TheWholeFileIsReadAndOnlyReadObjectsCountAsLocked)
{
    TfrmGrfAttributes& dlg = ShowBatch();
    EXPECT_FALSE(dlg.UsedSelectFile());
    EXPECT_EQ(dlg.windowTitle(), u("Nastavení grafických atributů - ") + grftest::Tbl);
    // Eight graphic objects in the file, asked as an optional question.
    EXPECT_EQ(Questions(), QStringList{u("Chcete načíst atributy existujících objektů (8)?")});
    EXPECT_EQ(Progress->Captions, QStringList{u("Načítání atributů")});
    EXPECT_EQ(dlg.ReadResult(), lrOK);
    // The refused level's line was never read, so it is not among the locked.
    EXPECT_EQ(dlg.LockedCount(), 2);
    // Of the eight objects, 5 and 6 are locked and 7 is not read, which leaves 1, 2, 3, 4 and 8,
    // that is five. Together with the two locked ones that makes seven read, while the question
    // still counted eight.
    EXPECT_EQ(dlg.NonGrfLockRecCount(), 5);
    EXPECT_EQ(Messages(), QStringList{u("Ve výběru je 2 objektů s grafickým zámkem.<br>U těchto objektů některé "
                                        "atributy nemohou být nastavovány.")});
    TGrfAttributesFrame& f = *dlg.GrfAttributesFrame;
    EXPECT_EQ(f.EditKinds(), (TDroKinds{2, 3, 4, 8}));
    // The lines disagree about their width.
    const PVirtualNode width = f.FindAttrNode(2, akLineWidth);
    ASSERT_TRUE(width);
    EXPECT_EQ(f.NodeRec(width)->State, asiDifferent);
}

TEST_F(DlgWorld, NoLoadsTheDefaultsAndAGroupWidensTheKinds)
{
    // The answer to the question, set before the dialog is shown. No progress caption may follow:
    // answering no means that the read is not even started.
    Answer = false;
    TfrmGrfAttributes& dlg = ShowBatch();
    EXPECT_EQ(Questions().size(), 1);
    EXPECT_EQ(dlg.ReadResult(), lrAbort);
    EXPECT_TRUE(Progress->Captions.isEmpty());
    TGrfAttributesFrame& f = *dlg.GrfAttributesFrame;
    EXPECT_EQ(f.EditKinds(), AllKinds);
    const PVirtualNode width = f.FindAttrNode(2, akLineWidth);
    ASSERT_TRUE(width);
    EXPECT_EQ(f.NodeRec(width)->State, asiEquivalent);
    // The expected default comes from a newly made line object, so this check does not break if
    // the default width changes.
    EXPECT_EQ(VarToStr(f.NodeRec(width)->Value), VarToStr(Obj<TObjLine>()->GetAttributeByKind(akLineWidth)));
    EXPECT_EQ(DifferentNodes(f), 0);
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(DlgWorld, TheSelectionOfTheActiveFileIsAskedAbout)
{
    Select({TGrfIdt::Make(2, FreeLevel, 0, 1), TGrfIdt::Make(2, FreeLevel, 0, 2), TGrfIdt::Make(4, TextLevel, 0, 4)});
    TfrmGrfAttributes& dlg = ShowBatch();
    EXPECT_TRUE(dlg.UsedSelectFile());
    EXPECT_EQ(dlg.windowTitle(), u("Nastavení grafických atributů - Selektivní soubor"));
    EXPECT_EQ(Questions(), QStringList{u("Chcete načíst atributy vybraných objektů (3)?")});
    TGrfAttributesFrame& f = *dlg.GrfAttributesFrame;
    EXPECT_TRUE(f.MultiEditing());
    // Only the kinds present in the selection, two lines and a text. The file's area and group
    // play no part, in contrast to the {2, 3, 4, 8} of the whole file.
    EXPECT_EQ(f.EditKinds(), (TDroKinds{2, 4}));
    EXPECT_EQ(dlg.LockedCount(), 0);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(f.NodeRec(f.FindAttrNode(2, akLineWidth))->State, asiDifferent);
    // With a single text selected there is nothing to disagree with, so its own description
    // appears as the value, while the widths 0.5 m and 0.7 m of the two lines differ.
    EXPECT_EQ(VarToStr(f.NodeRec(f.FindAttrNode(4, akTextDescription))->Value), u("Praha"));
}

TEST_F(DlgWorld, ASelectionOfAnotherFileIsNotUsed)
{
    Select({TGrfIdt::Make(2, FreeLevel, 0, 1)});
    // The selection itself still names the dialog's file; only the layer's active table is another
    // one. That alone must make the dialog fall back to the whole file and its eight objects.
    Layers->Grf->ActiveTable = Linked;
    TfrmGrfAttributes& dlg = ShowBatch();
    EXPECT_FALSE(dlg.UsedSelectFile());
    EXPECT_EQ(Questions(), QStringList{u("Chcete načíst atributy existujících objektů (8)?")});
}

TEST_F(DlgWorld, EveryObjectLockedSaysSo)
{
    Select({TGrfIdt::Make(2, LockedLevel, 0, 5), TGrfIdt::Make(4, LockedLevel, 0, 6)});
    TfrmGrfAttributes& dlg = ShowBatch();
    // The locked count equals the size of the selection, 2 of 2, and this picks the wording for
    // all objects. With the whole file it is 2 of 7 and the message gives the number.
    EXPECT_EQ(dlg.LockedCount(), 2);
    EXPECT_EQ(Messages(), QStringList{u("Všechny vybrané objekty obsahují grafický zámek.<br>Některé atributy nemohou "
                                        "být nastavovány.")});
}

TEST_F(DlgWorld, AnInterruptedReadStartsAfreshWithTheDefaults)
{
    // The user breaks the read off after the first object.
    Progress->OnStep = [](int Step) {
        // Fires at the first step only. At that point one object's values are already in the
        // frame, and these must not survive the switch to the defaults.
        if (Step == 1)
            ProgressInterrupt();
    };
    TfrmGrfAttributes& dlg = ShowBatch();
    EXPECT_EQ(dlg.ReadResult(), lrAbort);
    TGrfAttributesFrame& f = *dlg.GrfAttributesFrame;
    // The defaults show as agreed values, not as values differing from the
    // object read before the break.
    EXPECT_EQ(DifferentNodes(f), 0);
    const PVirtualNode width = f.FindAttrNode(2, akLineWidth);
    ASSERT_TRUE(width);
    EXPECT_EQ(f.NodeRec(width)->State, asiEquivalent);
    EXPECT_EQ(VarToStr(f.NodeRec(width)->Value), VarToStr(Obj<TObjLine>()->GetAttributeByKind(akLineWidth)));
    // A break by the user is no error: the result is lrAbort, as after answering no, and nothing
    // is reported.
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(DlgWorld, AFailedReadSaysSoAndFallsBackToTheDefaults)
{
    // The read fails after two objects.
    Progress->OnStep = [](int Step) {
        // The exception comes out of the progress call in the middle of the read. The dialog must
        // catch it, because ShowBatch is expected to return normally, and the message it shows is
        // a fixed text without the exception's own words.
        if (Step == 2)
            throw Exception(u("porucha čtení"));
    };
    TfrmGrfAttributes& dlg = ShowBatch();
    EXPECT_EQ(dlg.ReadResult(), lrError);
    EXPECT_EQ(Messages(), QStringList{u("Došlo k chybě při načítaní atributů existujících objektů!<br>Některé atributy "
                                        "zřejmě nebudete moci nastavovat.")});
    TGrfAttributesFrame& f = *dlg.GrfAttributesFrame;
    // The file holds a group: every kind may be edited.
    EXPECT_EQ(f.EditKinds(), AllKinds);
    EXPECT_EQ(DifferentNodes(f), 0);
    EXPECT_EQ(f.NodeRec(f.FindAttrNode(2, akLineWidth))->State, asiEquivalent);
}

// ---- the level condition -----------------------------------------------------------------------

struct TConditionCase
{
    const char* Name;
    // A set has no order of its own. The case that gives {4, 1} still expects "in (1,4)", so the
    // condition has to put the levels in order itself.
    QSet<uint16_t> Refused;
    QString Filter;
    // The whole condition. With an empty Filter the last AND part is missing altogether; otherwise
    // the filter follows in its own pair of parentheses.
    QString Write;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const TConditionCase& c, std::ostream* os) { *os << c.Name; }

class LevelConditions : public DlgWorld, public testing::WithParamInterface<TConditionCase>
{
};

TEST_P(LevelConditions, NameTheRefusedLevelsOnce)
{
    const TConditionCase& c = GetParam();
    // Replaces the set from SetUp and has to come before OpenFile. The dialog is not shown here,
    // since the conditions can be read without the question and the read.
    Layers->Grf->App->Refused = c.Refused;
    Dlg = std::make_unique<TfrmGrfAttributes>();
    Dlg->OpenFile(grftest::Db, grftest::Tbl, QString());
    EXPECT_EQ(Dlg->ExcludedLevelsFilter(), c.Filter);
    EXPECT_EQ(Dlg->WriteCondition(), c.Write);
}

// The last argument makes the names part of the test names, so they must be unique and made of
// plain letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelConditions,
    testing::Values(TConditionCase{"NoneRefused", {}, QString(), u("WHERE (Kind >= 1) AND (Kind <= 9)")},
                    TConditionCase{"OneRefused", {RefusedLevel}, u("not (source.Level in (4))"),
                                   u("WHERE (Kind >= 1) AND (Kind <= 9) AND (not (source.Level in (4)))")},
                    TConditionCase{"TwoRefused", {RefusedLevel, FreeLevel}, u("not (source.Level in (1,4))"),
                                   u("WHERE (Kind >= 1) AND (Kind <= 9) AND (not (source.Level in (1,4)))")},
                    // A level the level table does not hold is not asked about.
                    TConditionCase{"UnknownLevelRefused", {9}, QString(), u("WHERE (Kind >= 1) AND (Kind <= 9)")}),
    [](const testing::TestParamInfo<TConditionCase>& i) { return std::string(i.param.Name); });

// ---- "Provést" ---------------------------------------------------------------------------------------

TEST_F(DlgWorld, PerformWritesOnlyTheChangedAttributesToTheAllowedObjects)
{
    TfrmGrfAttributes& dlg = ShowBatch();
    TGrfAttributesFrame& f = *dlg.GrfAttributesFrame;
    // Taken before the run as the control value: the colour is not edited, so it must come out of
    // the write as it was.
    const QString colourBefore = Attr(2, FreeLevel, 1, akLineColor);
    f.StoreEditedValue(f.FindAttrNode(2, akLineWidth), u("2 m"));
    f.StoreEditedValue(f.FindAttrNode(4, akTextDescription), u("Nový"));
    f.StoreEditedValue(f.FindAttrNode(4, akFillingFgColor), 3);
    // Drops whatever was drawn while the dialog was shown, so that the count below covers the
    // write run alone.
    Log.Draws.clear();
    dlg.sbtPerformClick();
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(Progress->Captions.last(), u("Ukládání nastavených atributů"));
    EXPECT_TRUE(Progress->Lines.isEmpty()) << Progress->Lines.join(u'|').toStdString();
    // Free levels take the change, and nothing else changes.
    EXPECT_EQ(Attr(2, FreeLevel, 1, akLineWidth), u("2 m"));
    EXPECT_EQ(Attr(2, FreeLevel, 2, akLineWidth), u("2 m"));
    EXPECT_EQ(Attr(2, FreeLevel, 1, akLineColor), colourBefore);
    EXPECT_EQ(Attr(4, TextLevel, 4, akTextDescription), u("Nový"));
    EXPECT_EQ(Attr(4, TextLevel, 4, akFillingFgColor), u("3"));
    // The locked level takes description attributes only.
    EXPECT_EQ(Attr(2, LockedLevel, 5, akLineWidth), u("0.5 m"));
    EXPECT_EQ(Attr(4, LockedLevel, 6, akTextDescription), u("Nový"));
    EXPECT_EQ(Attr(4, LockedLevel, 6, akFillingFgColor), u("1"));
    // The refused level is left alone.
    EXPECT_EQ(Attr(2, RefusedLevel, 7, akLineWidth), u("0.5 m"));
    // One undo step around the run.
    const auto& steps = Archive->Steps();
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.first().Kind, TStandInArchiveStep::skBegin);
    EXPECT_EQ(steps.first().Caption, u("dávková změna gr. atributů"));
    EXPECT_EQ(steps.first().DatabaseNames, QStringList{grftest::Db});
    EXPECT_EQ(steps.last().Kind, TStandInArchiveStep::skEnd);
    EXPECT_EQ(Archive->Depth(), 0);
    // One begin for the whole run, not one per object, so a single undo takes back the entire
    // batch.
    EXPECT_EQ(Archive->StepsOf(TStandInArchiveStep::skBegin).size(), 1);
    // The active window erased and drew each object read (seven of the
    // allowed levels), and every open window redrew its selection.
    ASSERT_EQ(Log.Draws.size(), 14);
    for (int i = 0; i < Log.Draws.size(); ++i)
        EXPECT_EQ(Log.Draws[i], i % 2 == 0 ? ocErase : ocIdentifiable) << i;
    // Each open window appears once although seven objects were handled: the selection is redrawn
    // once for the run, not after each object.
    EXPECT_EQ(Log.Redraws, (QList<int>{0, 2}));
}

TEST_F(DlgWorld, PerformOnTheSelectionWritesItsObjectsOnly)
{
    Select({TGrfIdt::Make(2, FreeLevel, 0, 1), TGrfIdt::Make(2, RefusedLevel, 0, 7)});
    TfrmGrfAttributes& dlg = ShowBatch();
    TGrfAttributesFrame& f = *dlg.GrfAttributesFrame;
    f.StoreEditedValue(f.FindAttrNode(2, akLineWidth), u("3 pt"));
    dlg.sbtPerformClick();
    EXPECT_EQ(Attr(2, FreeLevel, 1, akLineWidth), u("3 pt"));
    EXPECT_EQ(Attr(2, FreeLevel, 2, akLineWidth), u("0.7 m"));
    EXPECT_EQ(Attr(2, RefusedLevel, 7, akLineWidth), u("0.5 m"));
}

TEST_F(DlgWorld, AReplaceThatFailsIsListedAndTheRunGoesOn)
{
    TfrmGrfAttributes& dlg = ShowBatch();
    TGrfAttributesFrame& f = *dlg.GrfAttributesFrame;
    f.StoreEditedValue(f.FindAttrNode(2, akLineWidth), u("2 m"));
    // Line 2 is gone from the file by the time its change is written.
    Log.OnDraw = [this](TObjectCanvas Canvas) {
        // Draws already holds the current entry, so the count is 1 at the first erase alone and
        // the deletion happens once. Draws is not cleared in this test, so the hook relies on the
        // showing of the dialog not having drawn anything.
        if (Canvas == ocErase && Log.Draws.count(ocErase) == 1) {
            EXPECT_TRUE(OpenFile()->ObjectDelete(TGrfIdt::Make(2, FreeLevel, 0, 2)));
        }
    };
    dlg.sbtPerformClick();
    ASSERT_EQ(Progress->Lines.size(), 1) << Progress->Lines.join(u'|').toStdString();
    EXPECT_TRUE(Progress->Lines[0].contains(u("Objekt ") + GrfIdtToStr(TGrfIdt::Make(2, FreeLevel, 0, 2)) +
                                            u(" se nepodařilo přepsat - ")))
        << Progress->Lines[0].toStdString();
    // The others were written all the same.
    EXPECT_EQ(Attr(2, FreeLevel, 1, akLineWidth), u("2 m"));
    // One object that could not be written does not turn the run into a failure: the dialog still
    // closes as accepted and the undo step is closed.
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(Archive->Depth(), 0);
}

// ---- objects that other users hold ------------------------------------------------------------

// Line 1 under a lock of Holder's, or of nobody's; line 2 free. The user
// logged in is 1 in session 1.
struct THeldCase
{
    const char* Name;
    enum TKind { kNone, kTemporary, kPermanent } Kind;
    // Holder and Session are compared with user 1 and session 1 of the lock manager built in
    // SetUp. An edit counts as the user's own only when both agree.
    uint32_t Holder;
    int32_t Session;
    // Whether line 1 takes the change, and else what the run lists for it.
    bool Written;
    const char* Listed;
};

void PrintTo(const THeldCase& c, std::ostream* os) { *os << c.Name; }

class TLockTools : public IDbToolsMgr
{
public:
    ILockMgrPtr Lock;
    ILockMgrPtr GetLock() override { return Lock; }
};

class HeldObjects : public DlgWorld, public testing::WithParamInterface<THeldCase>
{
protected:
    void SetUp() override
    {
        DlgWorld::SetUp();
        auto tools = std::make_shared<TLockTools>();
        // The functions passed in fix the logged-in user as 1 and the session as 1, and build a
        // holder's name from his number. The manager shares the two lock tables with the fixture,
        // so a lock that the test puts there later is seen by the run.
        tools->Lock = std::make_shared<TLockMgr>(
            Temporary, [] { return 1u; }, [](uint32_t User) { return u("Uživatel %1").arg(User); }, [] { return 1; },
            Permanent);
        Map->SetDbTools(tools);
    }
    TLockTablePtr Temporary = std::make_shared<TLockTable>();
    TLockTablePtr Permanent = std::make_shared<TLockTable>();
};

TEST_P(HeldObjects, AnObjectInAnotherUsersHandKeepsItsAttributesAndTheRunNamesTheHolder)
{
    const THeldCase& c = GetParam();
    const TGrfIdt held = TGrfIdt::Make(2, FreeLevel, 0, 1);
    if (c.Kind != THeldCase::kNone) {
        TLockRec lock;
        lock.DatabaseName = grftest::Db;
        lock.TableName = grftest::Tbl;
        lock.Idt = held;
        lock.LockUser = c.Holder;
        lock.Owner = c.Session;
        // Taken before the present moment and, for a temporary lock, expiring after it, so the
        // lock is in force throughout the test. A permanent one carries the constant for no expiry
        // and goes into the other table.
        lock.LockTime = Now() - 0.01;
        lock.ExpireTime = c.Kind == THeldCase::kPermanent ? PermanentLockNoExpiry : Now() + 0.5;
        lock.Description = u("oprava");
        ASSERT_TRUE((c.Kind == THeldCase::kPermanent ? Permanent : Temporary)->Put(lock));
    }
    TfrmGrfAttributes& dlg = ShowBatch();
    TGrfAttributesFrame& f = *dlg.GrfAttributesFrame;
    f.StoreEditedValue(f.FindAttrNode(2, akLineWidth), u("2 m"));
    dlg.sbtPerformClick();
    EXPECT_EQ(Attr(2, FreeLevel, 1, akLineWidth), c.Written ? u("2 m") : u("0.5 m"));
    // The others take it all the same.
    EXPECT_EQ(Attr(2, FreeLevel, 2, akLineWidth), u("2 m"));
    if (c.Written) {
        EXPECT_TRUE(Progress->Lines.isEmpty()) << Progress->Lines.join(u'|').toStdString();
    } else {
        ASSERT_EQ(Progress->Lines.size(), 1) << Progress->Lines.join(u'|').toStdString();
        EXPECT_TRUE(Progress->Lines[0].contains(u("Objekt ") + GrfIdtToStr(held) + u(" ")))
            << Progress->Lines[0].toStdString();
        EXPECT_TRUE(Progress->Lines[0].contains(QString::fromUtf8(c.Listed))) << Progress->Lines[0].toStdString();
    }
    // What another user holds stays his: his lock is not touched.
    if (c.Kind == THeldCase::kTemporary) {
        // This also covers the user's own edit in this session: the batch may write the object
        // there, but it must not release the lock under which that edit is running.
        EXPECT_TRUE(Temporary->Find(grftest::Db, grftest::Tbl, held, Now()).has_value());
    }
    EXPECT_EQ(Archive->Depth(), 0);
}

// User 1 in session 1 gets the change to 2 m. User 1 in session 2 is refused like a stranger, and
// the line in the list then names "Uživatel 1", the very user who runs the batch.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeldObjects,
    testing::Values(THeldCase{"Free", THeldCase::kNone, 0, 0, true, ""},
                    THeldCase{"InAnotherUsersEdit", THeldCase::kTemporary, 2, 2, false,
                              "dočasně uzamčeno uživatelem Uživatel 2"},
                    THeldCase{"LockedByAnotherUser", THeldCase::kPermanent, 2, 0, false,
                              "trvale uzamčeno uživatelem Uživatel 2"},
                    THeldCase{"InTheUsersOwnEditHere", THeldCase::kTemporary, 1, 1, true, ""},
                    // The same user's edit in another program of his is another edit.
                    THeldCase{"InTheUsersEditElsewhere", THeldCase::kTemporary, 1, 2, false,
                              "dočasně uzamčeno uživatelem Uživatel 1"}),
    [](const testing::TestParamInfo<THeldCase>& i) { return std::string(i.param.Name); });

TEST_F(DlgWorld, TheUndoStepIsClosedWhenTheRunThrows)
{
    TfrmGrfAttributes& dlg = ShowBatch();
    TGrfAttributesFrame& f = *dlg.GrfAttributesFrame;
    f.StoreEditedValue(f.FindAttrNode(2, akLineWidth), u("2 m"));
    Log.ThrowOnRedraw = true;
    // The exception must reach the caller and not be swallowed, yet the step has to be ended on
    // the way out. An unmatched begin would leave Depth at 1.
    EXPECT_THROW(dlg.sbtPerformClick(), EMsg);
    EXPECT_EQ(Archive->Depth(), 0);
    EXPECT_EQ(Archive->StepsOf(TStandInArchiveStep::skBegin).size(), 1);
    EXPECT_EQ(Archive->StepsOf(TStandInArchiveStep::skEnd).size(), 1);
    // What was written before the failure stays written.
    EXPECT_EQ(Attr(2, FreeLevel, 1, akLineWidth), u("2 m"));
}

TEST_F(DlgWorld, WithoutAnArchiveTheRunWritesUnframed)
{
    // Only the map lets go of the archive; the fixture's own pointer keeps it alive, so the empty
    // list of steps can still be checked afterwards.
    Map->SetArchive(nullptr);
    TfrmGrfAttributes& dlg = ShowBatch();
    TGrfAttributesFrame& f = *dlg.GrfAttributesFrame;
    f.StoreEditedValue(f.FindAttrNode(2, akLineWidth), u("2 m"));
    dlg.sbtPerformClick();
    EXPECT_EQ(Attr(2, FreeLevel, 2, akLineWidth), u("2 m"));
    EXPECT_TRUE(Archive->Steps().isEmpty());
}

TEST_F(DlgWorld, TheStatusBarShowsTheFocusedAttribute)
{
    TfrmGrfAttributes& dlg = ShowBatch();
    TGrfAttributesFrame& f = *dlg.GrfAttributesFrame;
    const PVirtualNode dash = f.FindAttrNode(2, akLineDashStyle);
    ASSERT_TRUE(dash);
    f.trvAttributes->SetFocusedNode(dash);
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.stbAttributes->Panels().Items(0)->Text(), f.StatusText());
    // Names the attribute expected in the panel. The comparison above would also pass if both
    // texts were empty.
    EXPECT_TRUE(dlg.stbAttributes->Panels().Items(0)->Text().startsWith(u("Styl pera (")));
}

// ---- through the registry ----------------------------------------------------------------------------

class Registered : public DlgWorld
{
protected:
    void SetUp() override
    {
        DlgWorld::SetUp();
        // ExecDialog is shared by the whole program, so its value is saved before a test replaces
        // it.
        FExecDialog = TAplikRes::ExecDialog;
        RegisterAttributesClasses();
    }
    void TearDown() override
    {
        // The program's own modal run comes back for the tests that follow.
        TAplikRes::ExecDialog = FExecDialog;
        // The registry outlives the fixture, so the names are given an empty creator again;
        // otherwise they would stay registered for later tests.
        for (const char* name :
             {"TGrfSelectActions", "TSelectBasicDlg", "TfrmGrfAttributes", "TGrfAttributeDlg", "TbrwSql", "TfrmSqlWizard"})
            RegisterClassCreator(QString::fromLatin1(name), {});
        DlgWorld::TearDown();
    }

private:
    std::function<int(QDialog&)> FExecDialog;
};

TEST_F(Registered, TheBatchDialogRunsByItsClassName)
{
    QString title;
    // Stands in for the modal loop: it shows the dialog, acts as the user would and returns the
    // result. It captures the test's locals by reference, so it must not run after the test body;
    // TearDown puts the saved function back first.
    TAplikRes::ExecDialog = [&](QDialog& D) {
        auto* dlg = dynamic_cast<TfrmGrfAttributes*>(&D);
        if (!dlg)
            return int(QDialog::Rejected);
        dlg->show();
        QCoreApplication::processEvents();
        title = dlg->windowTitle();
        TGrfAttributesFrame& f = *dlg->GrfAttributesFrame;
        f.StoreEditedValue(f.FindAttrNode(2, akLineWidth), u("4 px"));
        // Presses the real button, which also checks that it is connected to its handler. The
        // tests above call sbtPerformClick directly.
        dlg->sbtPerform->click();
        return dlg->result();
    };
    QVariantMap params{{u("DatabaseName"), grftest::Db}, {u("TableName"), grftest::Tbl}, {u("Password"), QString()}};
    EXPECT_TRUE(RunClassCreator(u("TfrmGrfAttributes"), params, u("Test")));
    EXPECT_EQ(title, u("Nastavení grafických atributů - ") + grftest::Tbl);
    EXPECT_EQ(Attr(2, FreeLevel, 1, akLineWidth), u("4 px"));
}

TEST_F(Registered, AFileThatCannotBeOpenedIsReportedAndNoDialogOpens)
{
    bool opened = false;
    // Returns at once, so that a dialog opened by mistake fails the check below and does not leave
    // the run waiting for a user.
    TAplikRes::ExecDialog = [&](QDialog&) {
        opened = true;
        return int(QDialog::Rejected);
    };
    QVariantMap params{{u("DatabaseName"), u("NeniDb")}, {u("TableName"), u("Neni")}};
    EXPECT_FALSE(RunClassCreator(u("TfrmGrfAttributes"), params, u("Test")));
    EXPECT_FALSE(opened);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith(u("<B>Nepodařilo se otevřít grafický soubor ...</B><BR>Databáze: <I>NeniDb</I>")))
        << Messages()[0].toStdString();
}

// The one-object dialog: whether "Použít" changed the object.
struct TApplyCase
{
    const char* Name;
    bool Change;
    bool Ok;
};

void PrintTo(const TApplyCase& c, std::ostream* os) { *os << c.Name; }

class OneObject : public Registered, public testing::WithParamInterface<TApplyCase>
{
};

TEST_P(OneObject, ApplyClosesWithOkOnlyAfterAChange)
{
    const TApplyCase& c = GetParam();
    // Lives in memory only; number 40 is not in the file. The dialog receives a shared pointer to
    // this very object, so an applied change shows in it directly.
    const auto line = Line(FreeLevel, 40, "0.5 m");
    QString title;
    TDroKinds kinds;
    TAplikRes::ExecDialog = [&](QDialog& D) {
        auto* dlg = dynamic_cast<TGrfAttributeDlg*>(&D);
        if (!dlg)
            return int(QDialog::Rejected);
        dlg->show();
        QCoreApplication::processEvents();
        title = dlg->windowTitle();
        TGrfAttributesFrame& f = *dlg->GrfAttributesFrame;
        kinds = f.EditKinds();
        // Without an edit, pressing the button must not give an accepted result, so
        // RunClassCreator returns false and the width stays 0.5 m. With the edit it returns true
        // and the width becomes 1.5 m.
        if (c.Change)
            f.StoreEditedValue(f.FindAttrNode(2, akLineWidth), u("1.5 m"));
        dlg->sbtApply->click();
        return dlg->result();
    };
    QVariantMap params{{u("DatabaseName"), grftest::Db},
                       {u("TableName"), grftest::Tbl},
                       {u("Object"), QVariant::fromValue(IMapObjectPtr(line))},
                       {u("StyleDefinition"), false}};
    EXPECT_EQ(RunClassCreator(u("TGrfAttributeDlg"), params, u("Test")), c.Ok);
    EXPECT_EQ(title, u("Nastavení atributů stylu"));
    // The frame offers the kind of the one object given, here a line, whatever other kinds the
    // file holds.
    EXPECT_EQ(kinds, TDroKinds{2});
    EXPECT_EQ(VarToStr(line->GetAttributeByKind(akLineWidth)), c.Change ? u("1.5 m") : u("0.5 m"));
}

INSTANTIATE_TEST_SUITE_P(Cases, OneObject,
                         testing::Values(TApplyCase{"Changed", true, true}, TApplyCase{"Unchanged", false, false}),
                         [](const testing::TestParamInfo<TApplyCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace grfattributesdlgtest
