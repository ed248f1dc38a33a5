// The lock browser over the real lock table of a store of the stand-in
// server: expired locks dropped on opening, only the active table's locks
// (also for a name whose LIKE wildcards would match others), the check
// boxes bound to the layer's real selection set, the pop-up menu over the
// filtered rows, the unlock with its enabling and its right, the find on
// the map and the lock table that cannot be opened.
#include "kernel/browsers/grf/GrfBrwWorld.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/browsers/gui/FilterWizardDlg.h"
#include "kernel/server/LockFile.h"
#include "kernel/server/LockMgr.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/tools/LockBrw.h"
#include "support/ArchiveRecorder.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <ostream>

namespace lockbrwtest {

using grfbrwtest::GrfDb;
using grfbrwtest::P;
using grfbrwtest::u;

// The underscore is deliberate: read as a LIKE wildcard it would match ROADSX1 as well, whose
// locks the tests store beside this table's.
const QString Active = QStringLiteral("ROADS_1");

// The lock manager of the program, with what the browser asked of it.
class TRecordingLocks : public ILockMgr
{
public:
    // Every call goes on to the given manager unchanged, so the locks really are taken and
    // released. ReleasePermanent is the one call that is also noted down.
    explicit TRecordingLocks(std::shared_ptr<TLockMgr> Real) : FReal(std::move(Real)) {}
    // One entry per ReleasePermanent call, in call order. An empty list therefore proves that no
    // release was asked for at all.
    QList<bool> AllUsersPassed;
    bool Acquire(const QString& D, const QString& T, const TGrfIdt& I, const QString& Desc, bool Own) override
    {
        return FReal->Acquire(D, T, I, Desc, Own);
    }
    QString LastMsg() override { return FReal->LastMsg(); }
    bool Release(const QString& D, const QString& T, const TGrfIdt& I) override { return FReal->Release(D, T, I); }
    bool Unlocked(const QString& D, const QString& T, const TGrfIdt& I, bool Own) override
    {
        return FReal->Unlocked(D, T, I, Own);
    }
    TLockType Info(const QString& D, const QString& T, const TGrfIdt& I, TLockRec& Rec) override
    {
        return FReal->Info(D, T, I, Rec);
    }
    bool ReleasePermanent(const QString& D, const QString& T, const TGrfIdt& I, bool AllUsers) override
    {
        // Noted before the call goes on, so a release that the real manager refuses is recorded
        // too. The case of another user's lock without the right depends on it: {false} is
        // expected although the lock stays.
        AllUsersPassed << AllUsers;
        return FReal->ReleasePermanent(D, T, I, AllUsers);
    }

private:
    std::shared_ptr<TLockMgr> FReal;
};

class TLockTools : public IDbToolsMgr
{
public:
    ILockMgrPtr Lock;
    ILockMgrPtr GetLock() override { return Lock; }
};

// The application, permitting the unlock by level and by file access.
class TUnlockApp : public grfbrwtest::TRecordingApp
{
public:
    // Levels whose unlock is refused. Both sets start empty, which permits everything until a test
    // adds a level.
    QSet<int> RefusedLevels;
    QSet<int> RefusedAccess;
    bool GetActionLevelPermited(TDBAction Action, uint16_t Level) override
    {
        // Just dbaUnlock can be refused. Other actions pass on any level, so a refusal set cannot
        // disturb the rest of the browser.
        return Action != dbaUnlock || !RefusedLevels.contains(Level);
    }
    bool FileAccessAction(const QString&, uint16_t Level, TDBAction Action, QString& LogText) override
    {
        // The out parameter is emptied for either answer, so no text left by the caller passes for
        // a reason of refusal.
        LogText.clear();
        return Action != dbaUnlock || !RefusedAccess.contains(Level);
    }
};

// Fixture with one graphic file, an open lock table and a lock manager, all wired into the map.
// Tests write locks straight into the table with PutLock and then look at them through the
// browser.
class LockWorld : public grfbrwtest::GrfBrwWorld
{
protected:
    void SetUp() override
    {
        GrfBrwWorld::SetUp();
        // A fatal assertion leaves just the function it stands in, so a failed base SetUp comes
        // back here and has to be asked about. The same holds after MakeFile below.
        if (HasFatalFailure())
            return;
        App2 = std::make_shared<TUnlockApp>();
        Layers->Grf->SetApp(App2);
        MakeFile(3, Active);
        if (HasFatalFailure())
            return;
        // The handle stays open for the whole test: PutLock writes through it, and the tests read
        // it afterwards to see which locks are really gone.
        LockTable = TLockFile::Attach(GrfDb, cLocksTable, true);
        ASSERT_TRUE(LockTable);
        // The fixture's own user is Novák, and any other id, such as the holder 9 of the unlock
        // cases, is Dvořák.
        const auto names = [](uint32_t Id) { return Id == grfbrwtest::User ? u("Novák") : u("Dvořák"); };
        Real = std::make_shared<TLockMgr>(std::make_shared<TLockTable>(), [] { return grfbrwtest::User; }, names,
                                          [] { return 1; });
        // Activate is paired with Deactivate in TearDown. The wrapper made next has neither call,
        // which is why Real is kept as a member of its own.
        Real->Activate();
        Locks = std::make_shared<TRecordingLocks>(Real);
        Tools = std::make_shared<TLockTools>();
        Tools->Lock = Locks;
        Map->SetDbTools(Tools);
        Map->SetArchive(Archive);
        // The right belongs to sgAdministrators by default, so the active group chosen in
        // SetAdministrator is enough to grant or withhold it.
        SysAdmin->RightsReg()->RegisterRight({u("Brw"), u("GrfLock"), u("UnlockAllUsers")}, sgAdministrators,
                                             {u("Seznamy"), u("Zámky"), u("Odemykat zámky všech uživatelů")});
        TLockBrw::Register();
    }
    void TearDown() override
    {
        // The class creators are registered outside the fixture and outlive it, so the name is
        // given back an empty creator here.
        RegisterClassCreator(u("TLockBrw"), nullptr);
        Map->SetArchive(nullptr);
        Map->SetDbTools(nullptr);
        // TearDown runs even when SetUp gave up early, so the manager and the table may not have
        // been made yet.
        if (Real)
            Real->Deactivate();
        if (LockTable)
            LockTable->Close();
        GrfBrwWorld::TearDown();
    }

    // ExpiresIn is added to the present time: the default 1 makes a lock that is still valid, and
    // -1 one that has already expired.
    void PutLock(const QString& Table, const TGrfIdt& Idt, uint32_t User = grfbrwtest::User, double ExpiresIn = 1)
    {
        TLockRec r;
        r.DatabaseName = GrfDb;
        r.TableName = Table;
        r.Idt = Idt;
        r.LockUser = User;
        r.LockTime = Now() - 0.5;
        r.ExpireTime = Now() + ExpiresIn;
        r.Description = u("oprava");
        ASSERT_TRUE(LockTable->Write(r));
    }
    // The user's group decides the right of unlocking everyone's locks.
    void SetAdministrator(bool Admin)
    {
        const auto rights = std::dynamic_pointer_cast<TStandInRights>(SysAdmin->RightsReg());
        ASSERT_TRUE(rights);
        rights->SetActiveGroup(Admin ? sgAdministrators : sgUsers);
    }

    // Body has to be handed over before the class is run, because the call returns when the
    // browser is done. Tests copy what they want to check later into locals of their own, since
    // the form belongs to that one run.
    static void Browse(const std::function<void(TLockBrw&)>& Body)
    {
        WhileOpen<TLockBrw>(Body);
        QVariantMap params;
        EXPECT_TRUE(RunClassCreator(u("TLockBrw"), params, u("test")));
    }
    // Reads the identities from the records behind the top nodes, in the order shown, so it
    // reflects the filter in force and not the whole table.
    static QList<TGrfIdt> Rows(TLockBrw& F)
    {
        QList<TGrfIdt> out;
        for (const auto& node : F.IdaBrowser->RootNode()->Children)
            out << F.RecordIdt(F.IdaBrowser->Row(node.get())->Record.data());
        return out;
    }
    // A missing row is reported as a failure that does not stop the test, and null is returned, so
    // callers have to check the result.
    static PVirtualNode Node(TLockBrw& F, const TGrfIdt& Idt)
    {
        for (const auto& node : F.IdaBrowser->RootNode()->Children)
            if (F.RecordIdt(F.IdaBrowser->Row(node.get())->Record.data()) == Idt)
                return node.get();
        ADD_FAILURE() << "no row " << GrfIdtToStr(Idt).toStdString();
        return nullptr;
    }
    static void Focus(TLockBrw& F, const TGrfIdt& Idt)
    {
        if (PVirtualNode n = Node(F, Idt))
            F.IdaBrowser->SetFocusedNode(n);
        // The controls are refreshed explicitly, so that the enabling of the buttons checked next
        // belongs to the row just focused.
        F.UpdateControls();
    }
    static QList<TGrfIdt> Checked(TLockBrw& F)
    {
        QList<TGrfIdt> out;
        for (const auto& node : F.IdaBrowser->RootNode()->Children)
            if (node->CheckState == csCheckedNormal)
                out << F.RecordIdt(F.IdaBrowser->Row(node.get())->Record.data());
        return out;
    }

    std::shared_ptr<TUnlockApp> App2;
    ILockFilePtr LockTable;
    std::shared_ptr<TLockMgr> Real;
    std::shared_ptr<TRecordingLocks> Locks;
    std::shared_ptr<TLockTools> Tools;
    // Made with the fixture itself, so it already exists when SetUp hands it to the map.
    std::shared_ptr<karbo::test::TArchiveRecorder> Archive = std::make_shared<karbo::test::TArchiveRecorder>();
};

TEST_F(LockWorld, ExpiredLocksGoAndOnlyTheActiveTablesLocksAreListed)
{
    PutLock(Active, P(1));
    // This lock is on the active table but expired, so the table's name alone does not explain why
    // it is missing from the list.
    PutLock(Active, P(2), grfbrwtest::User, -1);
    PutLock(u("ROADSX1"), P(3));
    // A longer name that begins with the active one: a condition comparing just the beginning
    // would let it in.
    PutLock(u("ROADS_10"), P(3));
    QString caption;
    QList<TGrfIdt> rows;
    Browse([&](TLockBrw& F) {
        caption = F.windowTitle();
        rows = Rows(F);
        EXPECT_FALSE(F.OkBtn->isVisible());
    });
    EXPECT_EQ(caption, u("zámky objektů - ROADS_1"));
    EXPECT_EQ(rows, QList<TGrfIdt>{P(1)});
    TLockRec held;
    // The expired lock is gone from the table itself and not just hidden by the browser, while the
    // other table's valid lock is untouched.
    EXPECT_FALSE(LockTable->Read(Active, P(2), held));
    EXPECT_TRUE(LockTable->Read(u("ROADSX1"), P(3), held));
}

struct TConditionCase
{
    const char* Name;
    const char* Table;
    QStringList Matched;
};

// The test framework finds this function by the argument's type and prints the case's name in
// failures instead of its raw bytes.
void PrintTo(const TConditionCase& C, std::ostream* Os) { *Os << C.Name; }

// Each name is tried against the six tables stored by the test. With % as a wildcard A%B would
// also bring AxB, and an unescaped quote would end the text at O. Letter case makes no difference,
// so ROADS_1 brings roads_1 as well, but not ROADSX1.
const TConditionCase ConditionCases[] = {
    {"UnderscoreIsNoWildcard", "ROADS_1", {u("ROADS_1"), u("roads_1")}},
    {"PercentIsNoWildcard", "A%B", {u("A%B")}},
    {"AQuoteStaysInTheText", "O'BRIEN", {u("O'BRIEN")}},
    {"OtherCaseMatches", "roadsx1", {u("ROADSX1")}},
};

class LockConditions : public LockWorld, public testing::WithParamInterface<TConditionCase>
{
};

TEST_P(LockConditions, TheTableConditionMatchesTheNameAlone)
{
    int32_t number = 0;
    // The running number gives each lock an object of its own, P(1) to P(6), so the rows differ in
    // more than the table's name.
    for (const char* t : {"ROADS_1", "roads_1", "ROADSX1", "A%B", "AxB", "O'BRIEN"})
        PutLock(u(t), P(++number));
    const IidaDataSourcePtr source = LockTable->GetDataSource();
    QString compiled;
    QString error;
    // The condition is filter text as the browser uses it and has to be precompiled before the
    // data source can apply it. An unescaped quote would already fail here.
    ASSERT_TRUE(TFilterWizardDlg::FilterPrecompile(TLockBrw::TableCondition(u(GetParam().Table)), compiled, error))
        << error.toStdString();
    ASSERT_TRUE(source->FilterApply(u("T"), compiled)) << source->GetLastErrorText().toStdString();
    QStringList matched;
    for (bool more = source->First(); more; more = source->Next()) {
        std::vector<char> rec(size_t(source->GetRecordSize()), 0);
        ASSERT_TRUE(source->RecordRead(rec.data(), false));
        matched << source->GetValue(rec.data(), 0).toString();
        // Called after the value has been taken out as a string and before the buffer goes: the
        // vector frees its own bytes and knows nothing of what the fields in them refer to.
        source->RecordNullDynFields(rec.data());
    }
    source->FilterRemove(u("T"));
    // The rows come in the source's order, which is not what is tested, so both lists are sorted
    // before they are compared.
    matched.sort();
    QStringList expected = GetParam().Matched;
    expected.sort();
    EXPECT_EQ(matched, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LockConditions, testing::ValuesIn(ConditionCases),
                         [](const testing::TestParamInfo<TConditionCase>& I) { return std::string(I.param.Name); });

TEST_F(LockWorld, TickingARowSelectsItsObjectAndReopeningShowsItTicked)
{
    PutLock(Active, P(1));
    PutLock(Active, P(2));
    Browse([&](TLockBrw& F) {
        EXPECT_TRUE(Checked(F).isEmpty());
        PVirtualNode n = Node(F, P(2));
        ASSERT_TRUE(n);
        // Setting the state alone tells nobody, so the handler is called by hand, as a click on
        // the box would do.
        n->CheckState = csCheckedNormal;
        F.IdaBrowser->OnChecked(F.IdaBrowser, n);
    });
    EXPECT_EQ(Selected(), QList<TGrfIdt>{P(2)});
    QList<TGrfIdt> ticked;
    // The second run builds its ticks from the layer's selection, which is all that is left of the
    // first one.
    Browse([&](TLockBrw& F) { ticked = Checked(F); });
    EXPECT_EQ(ticked, QList<TGrfIdt>{P(2)});
}

TEST_F(LockWorld, ThePopupMenuWorksOnTheFilteredRowsOnly)
{
    PutLock(Active, P(1));
    PutLock(Active, P(2));
    PutLock(Active, P(3));
    PutLock(u("ROADSX1"), P(4));
    Browse([&](TLockBrw& F) {
        F.SelectAllMnu->trigger();
        EXPECT_EQ(Selected(), (QList<TGrfIdt>{P(1), P(2), P(3)}));
        EXPECT_EQ(Checked(F), (QList<TGrfIdt>{P(1), P(2), P(3)}));
        ASSERT_TRUE(F.ApplyFilter(u("Number=2")));
        // The filter leaves just row 2, so inverting drops 2 from the selected 1, 2, 3 and leaves
        // 1 and 3, which are not shown at that moment.
        F.InvertAllMnu->trigger();
        EXPECT_EQ(Selected(), (QList<TGrfIdt>{P(1), P(3)}));
        ASSERT_TRUE(F.ApplyFilter(u("Number=99")));
        // With no row passing the filter there is nothing to deselect, so 1 and 3 stay selected.
        // They go once the filter is lifted and the command is repeated.
        F.DeselectAllMnu->trigger();
        EXPECT_EQ(Selected(), (QList<TGrfIdt>{P(1), P(3)}));
        ASSERT_TRUE(F.ApplyFilter(QString()));
        F.DeselectAllMnu->trigger();
        EXPECT_TRUE(Selected().isEmpty());
    });
}

struct TUnlockCase
{
    const char* Name;
    uint32_t Holder;
    bool Admin;
    bool LevelRefused;
    bool AccessRefused;
    // Depends on the level and the file access alone. Another user's lock keeps the command
    // enabled even without the right, and the refusal comes from the manager when the release is
    // tried.
    bool Enabled;
    // What the manager was passed, and whether the lock went.
    QList<bool> AllUsers;
    bool Released;
};

void PrintTo(const TUnlockCase& C, std::ostream* Os) { *Os << C.Name; }

const TUnlockCase UnlockCases[] = {
    {"OwnLockReleased", grfbrwtest::User, false, false, false, true, {false}, true},
    {"AnotherUsersLockWithoutTheRightStays", 9, false, false, false, true, {false}, false},
    {"AnotherUsersLockWithTheRightReleased", 9, true, false, false, true, {true}, true},
    {"LevelRefusedByTheApplication", grfbrwtest::User, false, true, false, false, {}, false},
    {"FileAccessRefused", grfbrwtest::User, false, false, true, false, {}, false},
};

class LockUnlocks : public LockWorld, public testing::WithParamInterface<TUnlockCase>
{
};

TEST_P(LockUnlocks, EnablingAndTheRelease)
{
    const TUnlockCase& c = GetParam();
    SetAdministrator(c.Admin);
    if (c.LevelRefused)
        App2->RefusedLevels << 1;
    if (c.AccessRefused)
        App2->RefusedAccess << 1;
    PutLock(Active, P(1), c.Holder);
    // A second lock of the same holder shows that the release takes the focused row and leaves its
    // neighbour.
    PutLock(Active, P(2), c.Holder);
    QList<TGrfIdt> after;
    Browse([&](TLockBrw& F) {
        Focus(F, P(1));
        EXPECT_EQ(F.UnlockBtn->isEnabled(), c.Enabled);
        EXPECT_TRUE(F.FindBtn->isEnabled());
        // This leaves just the lambda. The checks after Browse still run and confirm that the
        // manager was not asked and the lock is still there.
        if (!c.Enabled)
            return;
        F.UnlockBtn->trigger();
        after = Rows(F);
    });
    EXPECT_EQ(Locks->AllUsersPassed, c.AllUsers);
    TLockRec held;
    // Read succeeds while the lock exists, hence the negation.
    EXPECT_EQ(!LockTable->Read(Active, P(1), held), c.Released);
    if (c.Enabled) {
        EXPECT_EQ(after, c.Released ? QList<TGrfIdt>{P(2)} : (QList<TGrfIdt>{P(1), P(2)}));
        EXPECT_TRUE(Texts(dtQST).contains(u("Odemknout objekt ") + Layers->Grf->ObjectName(Active, P(1)) + u("?")));
        // One archive step is counted whenever the command was triggered, even in the case where
        // the lock stays.
        EXPECT_EQ(Archive->Steps, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LockUnlocks, testing::ValuesIn(UnlockCases),
                         [](const testing::TestParamInfo<TUnlockCase>& I) { return std::string(I.param.Name); });

TEST_F(LockWorld, FindShowsAPresentObjectAndClosesAndNamesAMissingOne)
{
    PutLock(Active, P(2));
    // The file was made with 3 objects, so P(7) has a lock but no object, whereas P(2) has both.
    PutLock(Active, P(7));
    // Both flags start opposite to what is expected, so a body that did not run would fail the
    // test.
    bool openAfterMissing = false;
    bool openAfterFound = true;
    Browse([&](TLockBrw& F) {
        Focus(F, P(7));
        F.FindBtn->trigger();
        openAfterMissing = F.isVisible();
        Focus(F, P(2));
        F.FindBtn->trigger();
        openAfterFound = F.isVisible();
    });
    EXPECT_TRUE(openAfterMissing);
    EXPECT_FALSE(openAfterFound);
    EXPECT_TRUE(Texts(dtWRN).contains(u("Objekt ") + GrfIdtToStr(P(7)) + u(" nenalezen")));
    EXPECT_EQ(Search->Shown, QList<TGrfIdt>{P(2)});
}

TEST_F(LockWorld, ALockTableThatCannotBeOpenedShowsTheErrorAndNoBrowser)
{
    LockTable->Close();
    LockTable.reset();
    // The fixture's handle and the manager both have to let go of the lock table first. The check
    // below confirms that it is then gone and its name can be reused.
    Real->Deactivate();
    // A table of that name that is no lock table.
    ASSERT_FALSE(Map->GetIda()->TableExists(Map->GetIda()->GetDefaultSession(), GrfDb, cLocksTable));
    ASSERT_TRUE(Map->GetIda()->TableCreate(Map->GetIda()->GetDefaultSession(), GrfDb, cLocksTable, QString(),
                                           MakeIdaFields({TidaField::Make("Other", "", idaInt32, 0, fmData, "X")}),
                                           TidaIndices(), TidaTableInfo(), false, QString()));
    QVariantMap params;
    // The creator reports success although no browser appears, so the error message is the sole
    // sign of the failure.
    EXPECT_TRUE(RunClassCreator(u("TLockBrw"), params, u("test")));
    EXPECT_EQ(Texts(dtERR), QStringList{u("Chyba při otevření souboru zámků")});
}

} // namespace lockbrwtest

namespace lockbrwtest {

// The columns: the check box and the object's name lead, the kind and level
// are right-aligned like the numbers they are.
TEST(LockBrwColumns, TheLockTablesColumnsForTheBrowser)
{
    const TWizardFields& w = TLockFile::Wizards();
    // The count is fixed on purpose: a column added to the lock table has to be considered here
    // too.
    ASSERT_EQ(w.size(), 11);
    const auto at = [&w](const char* Name) {
        for (const TWizardField& f : w)
            if (f.Name == QLatin1String(Name))
                return f;
        // An unknown name is reported and answered with a default field, so the remaining columns
        // are still checked.
        ADD_FAILURE() << Name;
        return TWizardField();
    };
    EXPECT_EQ(at("Select").Position, 1);
    EXPECT_EQ(at("Select").DataType, wtSelect);
    EXPECT_EQ(at("ObjName").Position, 2);
    EXPECT_EQ(at("ObjName").Width, 150);
    EXPECT_EQ(at("Kind").Alignment, waRightJustify);
    EXPECT_EQ(at("Level").Alignment, waRightJustify);
    EXPECT_EQ(at("Level").Width, 120);
    EXPECT_EQ(at("TableName").Visible, wvNever);
    EXPECT_EQ(at("Number").LinkIndex, u("Idt"));
}

} // namespace lockbrwtest
