// Graphic editing of the object in hand by the graphic-file layer: the lock,
// the edit mode, the update of the application's record and of the object in
// one transaction, and the release of the lock on every path, on a real
// store (see LayerGrfCreateWorld.h).
#include "LayerGrfCreateWorld.h"

#include <ostream>

namespace layergrfeditobjecttest {

using namespace grfcreate;

namespace {

// Drives an edit from start to end: Select puts an object in hand, GrfEditation opens the mode, a
// test changes the object held by that mode, and Finish accepts or cancels. Results are read back
// from two tables, the map file and the application's records, so a test can tell a change of one
// without the other. ExpectNothingLeft closes most tests, whichever way the edit ended.
class Editing : public CreateWorld
{
public:
    void SetUp() override
    {
        CreateWorld::SetUp();
        const IGrfFilePtr file = OpenFile(Tbl);
        ASSERT_TRUE(file->ObjectInsert(Point(1, 0, 1, 1000, 2000), false));
        auto group = NewMapObject<TTestObj<8>>();
        group->SetIdt(TGrfIdt::Make(8, 1, 0, 2));
        group->Position = TMapCoordF(1010, 2010);
        ASSERT_TRUE(file->ObjectInsert(group, false));
        // The application's records of both.
        ASSERT_TRUE(Records->ObjectInsert(Point(1, 0, 1, 1000, 2000), false));
        // The record of the group is a point of kind 1 with the group's number 2, although the
        // group itself is of kind 8.
        ASSERT_TRUE(Records->ObjectInsert(Point(1, 0, 2, 1000, 2000), false));
    }
    void Select(const TGrfIdt& Idt) { Layer->SelectFile()->Make({Idt}); }
    TGrfIdt PointIdt() const { return TGrfIdt::Make(1, 1, 0, 1); }
    // Starts the editing of the point.
    std::shared_ptr<TTestMode> EditPoint()
    {
        Select(PointIdt());
        Layer->GrfEditation();
        // A test asserts this pointer before it reaches through it to the object being edited.
        return Top();
    }
    // Entries of a mode have the form "number: call". The colon and the space belong to the
    // prefix, so that for a mode 4 the entry "4: CallBack" gives "CallBack", while "44: CallBack"
    // is passed over.
    QStringList ModeCalls(TOperatingModeType Mode) const
    {
        QStringList out;
        const QString prefix = QString::number(int(Mode)) + QStringLiteral(": ");
        for (const QString& c : App->Calls)
            if (c.startsWith(prefix))
                out << c.mid(prefix.size());
        return out;
    }
    // Looks for kind 1 only and reads the row anew. A missing row, or one that is no test point,
    // gives a default coordinate instead of a failure, so the comparison in the test has to catch
    // it.
    TMapCoordF StoredPosition(const QString& Table, int32_t Number)
    {
        const IMapObjectPtr obj = OpenFile(Table)->ObjectRead(TGrfIdt::Make(1, 1, 0, Number));
        const auto point = std::dynamic_pointer_cast<TTestPoint>(obj);
        return point ? point->Position : TMapCoordF();
    }
    // Nothing of the editing is left: no lock, no work entry, no file, no
    // bracket.
    void ExpectNothingLeft()
    {
        // Counts the whole lock table, locks of other users included, so this helper does not fit
        // a test that leaves a foreign lock in place.
        EXPECT_EQ(LockTable->Count(), 0);
        EXPECT_FALSE(Layer->WorkNames().contains(cz("GrfEditation")));
        EXPECT_FALSE(Layer->TranGrf);
        EXPECT_EQ(Standin->Depth(), 0);
        EXPECT_FALSE(Layer->IsStepPending());
    }
    // Compares whole entries, not prefixes: "dbadmin 5 1" would not count an entry "dbadmin 5 12".
    int Count(const QString& Call) const { return int(App->Calls.count(Call)); }
};

TEST_F(Editing, TheObjectIsLockedErasedFromTheMapAndHandedToTheModeOfItsKind)
{
    const std::shared_ptr<TTestMode> mode = EditPoint();
    ASSERT_TRUE(mode) << ShownTexts().join(cz(" / ")).toStdString();
    EXPECT_EQ(mode->GetModeType(), omEditPoint);
    EXPECT_EQ(mode->GetAction(), dbaGrfEdit);
    TLockRec lock;
    EXPECT_EQ(Locks->Info(Db, Tbl, PointIdt(), lock), ltTemporary);
    EXPECT_EQ(lock.Description, cz("grafická editace"));
    // The expected permissions are taken from the level itself, so the check follows whatever the
    // application answers for level 1 and tests that the values are passed on.
    const TGrfAppLevelRec level = App->GetLevel(1);
    // The whole list is compared, which fixes the order too: the object and the callback are given
    // before the memory starts, and the permissions follow.
    EXPECT_EQ(ModeCalls(omEditPoint),
              QStringList({cz("GrfObject=1"), cz("CallBack"), cz("StartMemory"),
                           QStringLiteral("AllowEditAttributes=%1").arg(level.AllowEditAttributes),
                           QStringLiteral("AllowEditParams=%1").arg(level.AllowEditParams),
                           QStringLiteral("AllowMoreElements=%1").arg(level.AllowMoreElements),
                           cz("AllowAcceptObject=1")}));
    EXPECT_TRUE(App->Calls.contains(QStringLiteral("modify editation 1 %1").arg(int(omEditPoint))));
    EXPECT_TRUE(Layer->IsJustEditedObject(PointIdt()));
    EXPECT_EQ(Layer->WorkNames().last(), cz("GrfEditation"));
    EXPECT_EQ(Layer->WorkFirstIdt(), PointIdt());
    // One erasure and no redraw: while the mode runs, the stored picture stays off the map. The
    // redraw belongs to the end of the edit, accepted or not.
    EXPECT_EQ(Gui->Windows->Active->Drawn, QList<TObjectCanvas>{ocErase});
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(Editing, AGroupHasAllItsMembersSelectedInItsMode)
{
    Select(TGrfIdt::Make(8, 1, 0, 2));
    Layer->GrfEditation();
    ASSERT_EQ(Omd->ActiveMode(), omEditGroup);
    const QStringList calls = ModeCalls(omEditGroup);
    // Only the first four calls are compared. SelectAll has to come after the object was handed
    // over, since before that the mode has no members to select.
    EXPECT_EQ(calls.mid(0, 4), QStringList({cz("GrfObject=2"), cz("CallBack"), cz("StartMemory"), cz("SelectAll")}));
    EXPECT_FALSE(ModeCalls(omEditPoint).contains(cz("SelectAll")));
}

TEST_F(Editing, ACancelReadsTheStoredObjectAgainUnlocksAndRedrawsIt)
{
    const std::shared_ptr<TTestMode> mode = EditPoint();
    ASSERT_TRUE(mode);
    // Moves the object in the mode's hand and not the stored one, so that a wrong write on cancel
    // would show as 1500, 2500.
    std::dynamic_pointer_cast<TTestPoint>(mode->Obj)->Position = TMapCoordF(1500, 2500);
    Finish(false);
    EXPECT_EQ(StoredPosition(Tbl, 1), TMapCoordF(1000, 2000));
    EXPECT_EQ(Gui->Windows->Active->Drawn, QList<TObjectCanvas>({ocErase, ocIdentifiable}));
    EXPECT_EQ(Count(cz("before update 1")), 0);
    EXPECT_FALSE(Layer->IsJustEditedObject(PointIdt()));
    ExpectNothingLeft();
}

TEST_F(Editing, AnAcceptedEditWritesTheRecordAndTheObjectAndShowsTheApplicationsText)
{
    const std::shared_ptr<TTestMode> mode = EditPoint();
    ASSERT_TRUE(mode);
    // The text is set with the record still admitted, and so it is shown as information; the same
    // text with a refusal becomes a warning.
    App->AdminText = cz("Záznam 1 upraven");
    std::dynamic_pointer_cast<TTestPoint>(mode->Obj)->Position = TMapCoordF(1500, 2500);
    // Accepting writes two rows. The map object takes the edited position, while the record gets a
    // position computed from the action number, which proves that the application's own step ran
    // for this action.
    Finish(true);
    EXPECT_EQ(ShownOf(dtINF), QStringList{cz("Záznam 1 upraven")});
    EXPECT_EQ(StoredPosition(Tbl, 1), TMapCoordF(1500, 2500));
    // The application's record was rewritten by its DbAdmin.
    EXPECT_EQ(StoredPosition(RecordsTbl, 1), TMapCoordF(1000, 2000 + 10 * int(dbaGrfEdit)));
    EXPECT_EQ(Count(cz("after update 1")), 1);
    EXPECT_EQ(Count(QStringLiteral("begin %1").arg(int(dbaGrfEdit))), 1);
    EXPECT_EQ(Count(QStringLiteral("end %1").arg(int(dbaGrfEdit))), 1);
    // The size is asserted before first() is called, because taking the first element of an empty
    // list is not allowed.
    ASSERT_EQ(Standin->StepsOf(TStandInArchiveStep::skBegin).size(), 1);
    EXPECT_EQ(Standin->StepsOf(TStandInArchiveStep::skBegin).first().Caption, cz("editace grafiky objektu"));
    EXPECT_EQ(Gui->Windows->Active->Drawn, QList<TObjectCanvas>({ocErase, ocIdentifiable}));
    EXPECT_EQ(UserCfg->Storage->ReadInteger(cz("GrfCreationAttribs\\Map"), cz("LastKind"), 0), 1);
    ExpectNothingLeft();
}

TEST_F(Editing, ARefusedRecordRedrawsTheStoredObjectWithoutTheAfterHook)
{
    const std::shared_ptr<TTestMode> mode = EditPoint();
    ASSERT_TRUE(mode);
    // Refusal starts after the mode was opened, so the start of the edit is not touched by it and
    // the record step alone is refused.
    App->Admit = false;
    App->AdminText = cz("Záznam je uzavřen");
    std::dynamic_pointer_cast<TTestPoint>(mode->Obj)->Position = TMapCoordF(1500, 2500);
    Finish(true);
    EXPECT_EQ(Warnings(), QStringList{cz("Záznam je uzavřen")});
    EXPECT_EQ(StoredPosition(Tbl, 1), TMapCoordF(1000, 2000));
    EXPECT_EQ(Count(cz("after update 1")), 0);
    // The bracket ends exactly once although the record was refused; one left open would show in
    // the depth as well.
    EXPECT_EQ(Count(QStringLiteral("end %1").arg(int(dbaGrfEdit))), 1);
    EXPECT_EQ(Gui->Windows->Active->Drawn, QList<TObjectCanvas>({ocErase, ocIdentifiable}));
    ExpectNothingLeft();
}

TEST_F(Editing, AFileDetachedMeanwhileIsRefusedAndEverythingReleased)
{
    ASSERT_TRUE(EditPoint());
    // The file leaves the configuration while the mode is still open, so the edit starts normally
    // and finds out at the write.
    Cfg->FileDelete(Tbl);
    Finish(true);
    EXPECT_EQ(Errors(),
              QStringList{cz("objekt 1 nelze uložit. Soubor Mapa není v tabulce připojených souborů!")});
    // The application is not asked to write its record: the detached file is noticed before that
    // step, so there is nothing to take back.
    EXPECT_EQ(Count(QStringLiteral("dbadmin %1 1").arg(int(dbaGrfEdit))), 0);
    ExpectNothingLeft();
}

TEST_F(Editing, AFailedWriteAfterTheRecordLeavesTheApplicationsRowAsItWas)
{
    const std::shared_ptr<TTestMode> mode = EditPoint();
    ASSERT_TRUE(mode);
    // Another writer removed the object meanwhile: the replace fails.
    ASSERT_TRUE(OpenFile(Tbl)->ObjectDelete(PointIdt()));
    Finish(true);
    // The application's step did run, and yet its record is back at 1000, 2000 below: the record
    // and the object share a transaction, and the failed replace takes both back.
    EXPECT_EQ(Count(QStringLiteral("dbadmin %1 1").arg(int(dbaGrfEdit))), 1);
    ASSERT_FALSE(Errors().isEmpty());
    EXPECT_TRUE(Errors().first().startsWith(cz("objekt 1 nelze přepsat. ("))) << Errors().first().toStdString();
    EXPECT_EQ(StoredPosition(RecordsTbl, 1), TMapCoordF(1000, 2000));
    EXPECT_EQ(Count(cz("after update 1")), 0);
    ExpectNothingLeft();
}

TEST_F(Editing, AnObjectDeletedWithItsLockMeanwhileIsToldOnceAndStaysGone)
{
    const std::shared_ptr<TTestMode> mode = EditPoint();
    ASSERT_TRUE(mode);
    // Another user's fast delete takes the object and every lock of it.
    ASSERT_TRUE(OpenFile(Tbl)->ObjectDelete(PointIdt()));
    // The two bounds span the full range of the identifiers, kind 0 to 255, level 0 to 65535 and
    // the whole range of the two signed numbers, so no lock of this table remains, the edit's own
    // included.
    LockTable->Clear(Layer->WorkDatabaseName(), Tbl, TGrfIdt::Make(0, 0, INT32_MIN, INT32_MIN),
                     TGrfIdt::Make(255, 65535, INT32_MAX, INT32_MAX));
    ASSERT_EQ(LockTable->Count(), 0);
    Finish(true);
    // One message for two losses: the failed replace is told, and releasing a lock that is already
    // gone adds nothing to it.
    ASSERT_EQ(Errors().size(), 1) << Errors().join(u'|').toStdString();
    EXPECT_TRUE(Errors().first().startsWith(cz("objekt 1 nelze přepsat. ("))) << Errors().first().toStdString();
    // The edit must not bring the object back by inserting it where the replace found no row.
    EXPECT_FALSE(OpenFile(Tbl)->ObjectExists(PointIdt()));
    ExpectNothingLeft();
}

struct TRefusedEdit
{
    const char* Name;
    // Gets the fixture as a parameter because the cases are built before a fixture object exists;
    // it runs inside the test, after SetUp.
    std::function<void(Editing&)> Arrange;
    TAniDialogType Kind;
    const char* Text;
};

void PrintTo(const TRefusedEdit& R, std::ostream* Os)
{
    *Os << R.Name;
}

class RefusedEdit : public Editing, public testing::WithParamInterface<TRefusedEdit>
{
};

TEST_P(RefusedEdit, ShowsOneMessageAndLeavesNoLock)
{
    GetParam().Arrange(*this);
    // Arranging a case may show messages of its own; they are dropped so that the count of one
    // belongs to the edit.
    Shown.clear();
    Select(PointIdt());
    Layer->GrfEditation();
    ASSERT_EQ(Shown.size(), 1) << ShownTexts().join(cz(" / ")).toStdString();
    EXPECT_EQ(Shown.first().Kind, GetParam().Kind);
    EXPECT_EQ(Shown.first().Msg, cz(GetParam().Text));
    EXPECT_FALSE(Omd->GetIsRunning(omEditPoint));
    // An empty list means the object was not erased either, so a refused start leaves the map as
    // it was.
    EXPECT_TRUE(Gui->Windows->Active->Drawn.isEmpty());
    ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(
    GrfEditation, RefusedEdit,
    testing::Values(TRefusedEdit{"NoMapWindow", [](Editing& W) { W.Gui->Windows->HasActive = false; }, dtWRN,
                                 "Není aktivní mapové okno pro tvorbu!"},
                    TRefusedEdit{"PrepareRefused", [](Editing& W) { W.App->Prepare = false; }, dtWRN,
                                 "Akce není povolena"},
                    TRefusedEdit{"ModeRefusesToFinish",
                                 [](Editing& W) {
                                     // Another mode has to be running first, for the refusal is
                                     // that of a mode asked to finish and make room.
                                     W.Omd->ModeActivate(omZoom, dbaNone);
                                     W.RefuseFinish = true;
                                 },
                                 dtWRN, "Mód nelze ukončit."}),
    [](const testing::TestParamInfo<TRefusedEdit>& Info) { return std::string(Info.param.Name); });

// The near search of the network on an accepted edit: the place found goes
// to the application with the object; a lap whose stored number is no number
// leaves the stored object as it was, with the error shown.
struct TNearEditCase
{
    const char* Name;
    const char* BadLapNumber;
    // Exactly one of Data and Error is set per case. A null Data means that no place was found and
    // the stored object must keep its old position.
    const char* Data;
    const char* Error;
};

void PrintTo(const TNearEditCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class NearEdit : public Editing, public testing::WithParamInterface<TNearEditCase>
{
};

TEST_P(NearEdit, PlacesTheObjectOrLeavesItUnwritten)
{
    const TNearEditCase& c = GetParam();
    TGrfAppLevelRec level = App->GetLevel(1);
    level.StreetLap = rlNearAuto;
    // Level 1 is the one the edited point lies on, so the near search applies to it. The change is
    // in place before the mode opens.
    App->Changed[1] = level;
    Mgr->SetLayer(ltStn, Stn);
    // These numbers come back in the expected text: street 13, crossings 130 and 131 and the
    // identifier 1300 give "StreetNumber=13 Crossing1=130 Crossing2=131 GID=1300".
    Stn->Lap = TStreetLapInfo{13, TStreetLap{130, 131}, TGrfIdt(), 1300};
    Stn->BadLapNumber = cz(c.BadLapNumber);
    const std::shared_ptr<TTestMode> mode = EditPoint();
    ASSERT_TRUE(mode);
    std::dynamic_pointer_cast<TTestPoint>(mode->Obj)->Position = TMapCoordF(1500, 2500);
    Finish(true);
    const bool placed = c.Data != nullptr;
    EXPECT_EQ(Errors(), placed ? QStringList() : QStringList{cz(c.Error)});
    EXPECT_EQ(App->Data, placed ? QStringList{cz(c.Data)} : QStringList());
    EXPECT_EQ(StoredPosition(Tbl, 1), placed ? TMapCoordF(1500, 2500) : TMapCoordF(1000, 2000));
    EXPECT_EQ(Count(cz("after update 1")), placed ? 1 : 0);
    // The redraw is the same in both cases. What differs is the position drawn from, the new one
    // when placed and the stored one when not.
    EXPECT_EQ(Gui->Windows->Active->Drawn, QList<TObjectCanvas>({ocErase, ocIdentifiable}));
    ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(
    DatabaseUpdate, NearEdit,
    testing::Values(TNearEditCase{"LapFound", "", "StreetNumber=13 Crossing1=130 Crossing2=131 GID=1300", nullptr},
                    TNearEditCase{"LapNumberNoNumber", "7a", nullptr, "'7a' is not a valid integer value"}),
    [](const testing::TestParamInfo<TNearEditCase>& Info) { return std::string(Info.param.Name); });

TEST_F(Editing, AnObjectLockedByAnotherUserIsNotEdited)
{
    User = 7;
    ASSERT_TRUE(Locks->Acquire(Db, Tbl, PointIdt(), cz("oprava"), false));
    User = 5;
    Select(PointIdt());
    Layer->GrfEditation();
    ASSERT_EQ(Warnings().size(), 1);
    EXPECT_TRUE(Warnings().first().startsWith(cz("objekt 1 "))) << Warnings().first().toStdString();
    EXPECT_FALSE(Omd->GetIsRunning(omEditPoint));
    // The one lock left is that of user 7. The refused edit may neither add its own nor remove the
    // foreign one, which is why the count is checked here and not through ExpectNothingLeft.
    EXPECT_EQ(LockTable->Count(), 1);
    EXPECT_FALSE(Layer->TranGrf);
}

TEST_F(Editing, DeactivationDuringTheModeReleasesTheLockAndTheWorkEntry)
{
    ASSERT_TRUE(EditPoint());
    // The mode is not finished first: leaving the layer has to clean up by itself, without a
    // callback from the mode.
    Layer->Deactivate();
    ExpectNothingLeft();
}

TEST_F(Editing, AHookThatThrowsStillPopsTheWorkEntryAndReleasesTheLock)
{
    ASSERT_TRUE(EditPoint());
    App->BeforeUpdate = [](TDBAction, const IGrfObjectPtr&) { throw Exception(cz("selhání aplikace")); };
    // The mode is kept in hand before it is deactivated, because the test then calls its callback
    // directly. That way the exception reaches EXPECT_THROW without passing through the mode
    // manager.
    const std::shared_ptr<TTestMode> mode = Top();
    ASSERT_TRUE(Omd->ModeDeactivate(omEditPoint));
    EXPECT_THROW(mode->CallBack(dbaGrfEdit, true, mode->Obj), Exception);
    ExpectNothingLeft();
}

} // namespace

} // namespace layergrfeditobjecttest
