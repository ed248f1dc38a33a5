// Transformation and alignment of the objects in hand by the graphic-file
// layer: the locks taken for the mode, what the mode is given, the write of
// each transformed object in its own transaction, and the release of every
// lock on every path, on a real store with the real lock manager (see
// LayerGrfCreateWorld.h).
#include "LayerGrfCreateWorld.h"

#include "kernel/base/RotatedRect.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/layers/grf/LayerGrfTranModes.h"
#include "support/ProgressLines.h"

#include <cmath>
#include <numbers>
#include <ostream>

namespace layergrftransformtest {

using namespace grfcreate;

namespace {

// A point whose drawn outline is the square of half-side 5 around it.
class TSquarePoint : public TTestObj<1>
{
public:
    // Class names are given per class here because the mode tests need a type of their own beside
    // the plain test point; both share kind 1, and SetUp registers this one for that kind.
    QString ClassName() const override { return QStringLiteral("TSquarePoint"); }
    using TTestObj<1>::Contour;
    // The ring is closed, so its first corner comes again as the fifth. Each rectangle the layer
    // works out from this outline is therefore 10 wide per object, whatever the scale of the
    // drawing, since neither the projection nor the drawing settings are read.
    TLines Contour(IMapProjection&, const TGrfDrawCfg&) override
    {
        // TMapCoordF takes Y first and X second. The object at Origin(1) has Y 1010 and X 2010, so
        // its square spans Y 1005 to 1015 and X 2005 to 2015.
        const double y = Position.Y, x = Position.X;
        return {{TMapCoordF(y - 5, x - 5), TMapCoordF(y - 5, x + 5), TMapCoordF(y + 5, x + 5),
                 TMapCoordF(y + 5, x - 5), TMapCoordF(y - 5, x - 5)}};
    }

protected:
    // An object made from this one is again a TSquarePoint, so it keeps the square outline that
    // the rectangle checks count on.
    IMapObjectPtr NewInstance() const override { return NewMapObject<TSquarePoint>(); }
};

// The transformation and the align mode as a test drives them: they keep
// what the layer gives them and finish when the test says.
class TTranTestMode : public TOperatingMode, public IOMGrfTran, public IOMGrfAlign
{
public:
    using TOperatingMode::TOperatingMode;
    // The call is only kept here. Nothing runs it until FinishTran or FinishAlign does, so a test
    // can change the store, the locks or the settings between the start and the end of a mode.
    void SetCallBack(const TGrfTranCallBack& Value) override { TranDone = Value; }
    void SetCallBack(const TGrfAlignCallBack& Value) override { AlignDone = Value; }
    // The pointer itself is kept, so a test looks at the very list the layer handed over. The
    // drawing settings are dropped, as no check needs them.
    void Assign(const IMapObjectsPtr& O, const TGrfDrawCfg&, const TMapRectF& R) override
    {
        Objects = O;
        Rect = R;
    }
    // The align mode gets two more rectangles than the transformation. After a plain
    // transformation RectFirst and RectLast therefore still have their initial values.
    void Assign(const IMapObjectsPtr& O, const TGrfDrawCfg&, const TMapRectF& R, const TMapRectF& First,
                const TMapRectF& Last) override
    {
        Objects = O;
        Rect = R;
        RectFirst = First;
        RectLast = Last;
    }
    void SetAllowAcceptObject(bool Value) override { AllowAccept = Value; }
    void SetTranMode(TTranMode Value) override { Mode = Value; }

    TGrfTranCallBack TranDone;
    TGrfAlignCallBack AlignDone;
    IMapObjectsPtr Objects;
    TMapRectF Rect, RectFirst, RectLast;
    // Starts as false, so a true value in a test shows that the layer made the call.
    bool AllowAccept = false;
    TTranMode Mode = tmTransformation;
};

// The real lock manager with its releases recorded; a test may look at the
// store at the moment of each release, or break off the walk at an acquire.
class TRecordingLocks : public ILockMgr
{
public:
    explicit TRecordingLocks(ILockMgrPtr Real) : FReal(std::move(Real)) {}
    // Runs before the release is forwarded, so the lock is still held while the hook looks at the
    // store.
    std::function<void(const TGrfIdt&)> OnRelease;
    // Runs before the acquire is forwarded, so a walk broken off from here stops while this object
    // has no lock yet but the earlier ones do.
    std::function<void(const TGrfIdt&)> OnAcquire;
    // Numbers in the order of the release calls. A refused release is listed too, so this shows
    // what was tried and not what succeeded; for the latter the tests look at LockTable.
    QList<int32_t> Released;
    bool RefuseRelease = false;

    bool Acquire(const QString& D, const QString& T, const TGrfIdt& Idt, const QString& Desc, bool Own) override
    {
        if (OnAcquire)
            OnAcquire(Idt);
        return FReal->Acquire(D, T, Idt, Desc, Own);
    }
    // The text belongs to the refusal made up below. Without it the real manager would be asked
    // about a release it never saw.
    QString LastMsg() override { return RefuseRelease ? cz("Zámek drží server.") : FReal->LastMsg(); }
    bool Release(const QString& D, const QString& T, const TGrfIdt& Idt) override
    {
        if (OnRelease)
            OnRelease(Idt);
        Released << Idt.Number;
        // A refusal ends the expression before the real manager is called, so the lock stays in
        // the table and can be released by a later call.
        return !RefuseRelease && FReal->Release(D, T, Idt);
    }
    bool Unlocked(const QString& D, const QString& T, const TGrfIdt& Idt, bool Own) override
    {
        return FReal->Unlocked(D, T, Idt, Own);
    }
    TLockType Info(const QString& D, const QString& T, const TGrfIdt& Idt, TLockRec& Rec) override
    {
        return FReal->Info(D, T, Idt, Rec);
    }

private:
    // The same manager that the fixture holds as Locks. Tests that use Locks directly set or read
    // locks without going through the hooks and without adding to Released.
    ILockMgrPtr FReal;
};

// The store keeps coordinates to the millimetre.
constexpr double Mm = 0.001;

// Neighbouring objects are 10 apart on both axes: Origin(2) has Y 1020 and X 2020, Origin(3) has Y
// 1030 and X 2030. With squares of side 10 they touch at their corners, which makes the expected
// rectangles easy to work out.
TMapCoordF Origin(int32_t Number) { return TMapCoordF(1000 + 10 * Number, 2000 + 10 * Number); }

class Transforming : public CreateWorld
{
public:
    // The base world comes first, because the file, the mode manager, the tools and the settings
    // used below belong to it. A failed insert leaves this method at once, and the test framework
    // then skips the test body but still calls TearDown.
    void SetUp() override
    {
        CreateWorld::SetUp();
        RegisterMapObjectClass<TSquarePoint>(1);
        const IGrfFilePtr file = OpenFile(Tbl);
        for (int32_t n = 1; n <= 3; ++n) {
            auto p = NewMapObject<TSquarePoint>();
            p->SetIdt(Idt(n));
            p->Position = Origin(n);
            ASSERT_TRUE(file->ObjectInsert(p, false));
        }
        for (TOperatingModeType m : {omGrfTran, omGrfAlign})
            Omd->RegisterMode(m, QStringLiteral("TTranTestMode%1").arg(int(m)),
                              [this](TOperatingModeType M, TDBAction A) -> IOperatingModePtr {
                                  // NoMode is read when a mode is asked for and not when it is
                                  // registered, so a test can still set it after SetUp.
                                  if (NoMode)
                                      return nullptr;
                                  auto mode = TOperatingMode::Create<TTranTestMode>(M, A);
                                  // Each mode is also held here, so it outlives its own end in the
                                  // mode manager and a test may go on reading what the layer gave
                                  // it.
                                  TranModes << mode;
                                  return mode;
                              });
        // Only the tools get the recording wrapper; Locks stays the real manager behind it. Locks
        // set up by a test itself thus do not mix with those the layer takes and releases.
        Recording = std::make_shared<TRecordingLocks>(Locks);
        Tools->Lock = Recording;
        // Far above the three objects in the store, so they are drawn one by one unless a test
        // lowers the limit.
        Cfg->SetMaxDrawEditedCount(100);
        Progress = std::make_shared<karbo::test::TProgressLines>();
        ProgressScope = std::make_unique<TProgressPresenterScope>(Progress);
    }
    // The progress presenter is taken back while the object it presents to still exists, and the
    // modes are let go before the world they were made in is torn down.
    void TearDown() override
    {
        ProgressScope.reset();
        TranModes.clear();
        CreateWorld::TearDown();
    }
    // The first number is the kind, which must be the 1 registered in SetUp, and the second is the
    // level; only the last one differs between the objects.
    static TGrfIdt Idt(int32_t Number) { return TGrfIdt::Make(1, 1, 0, Number); }
    // The order of the numbers matters: the locks are released in it, and it decides which object
    // counts as the first and which as the last for the alignment.
    void Select(const QList<int32_t>& Numbers)
    {
        TGrfIdts idts;
        for (int32_t n : Numbers)
            idts << Idt(n);
        Layer->SelectFile()->Make(idts);
    }
    // The cast gives null both when no mode runs and when a mode of another type does, so a zoom
    // that goes on running also counts as no transformation.
    std::shared_ptr<TTranTestMode> RunningTran() const
    {
        return std::dynamic_pointer_cast<TTranTestMode>(Omd->RunningActiveMode());
    }
    // Ends the running mode as the user did and makes its finishing call.
    void FinishTran(bool Ok, const TTransformation& Tran)
    {
        const std::shared_ptr<TTranTestMode> mode = RunningTran();
        ASSERT_TRUE(mode);
        // The mode is ended first and only then reports, so the layer's finishing code finds it no
        // longer running. The local pointer keeps the mode alive across that. A failed check
        // leaves only this helper, not the test that called it.
        ASSERT_TRUE(Omd->ModeDeactivate(mode->GetModeType()));
        ASSERT_TRUE(mode->TranDone);
        mode->TranDone(mode->GetAction(), Ok, Tran);
    }
    // Same order as in FinishTran, but the other finishing call is used: the layer sets only the
    // one that belongs to the mode it started.
    void FinishAlign(bool Ok, const TGrfAlign& Align)
    {
        const std::shared_ptr<TTranTestMode> mode = RunningTran();
        ASSERT_TRUE(mode);
        ASSERT_TRUE(Omd->ModeDeactivate(mode->GetModeType()));
        ASSERT_TRUE(mode->AlignDone);
        mode->AlignDone(mode->GetAction(), Ok, Align);
    }
    // Opens the file and reads anew on each call, so it sees what is stored and not an object
    // still in memory. A missing object gives a default coordinate instead of a failure.
    TMapCoordF StoredPosition(int32_t Number)
    {
        const auto point = std::dynamic_pointer_cast<TTestPoint>(OpenFile(Tbl)->ObjectRead(Idt(Number)));
        return point ? point->Position : TMapCoordF();
    }
    // Gives the text only for a temporary lock. An object that is free or locked in another way
    // gives an empty string, which matches none of the expected reasons.
    QString LockReason(int32_t Number)
    {
        TLockRec lock;
        return Locks->Info(Db, Tbl, Idt(Number), lock) == ltTemporary ? lock.Description : QString();
    }
    // Another user's lock of the object.
    void LockedByOther(int32_t Number)
    {
        // The lock goes to whoever User names at the moment of the acquire. User 7 is set just for
        // that call; the layer then works as user 5 and meets a foreign lock.
        User = 7;
        ASSERT_TRUE(Locks->Acquire(Db, Tbl, Idt(Number), cz("jiná práce"), false));
        User = 5;
    }
    QString ProgressText() const { return Progress->Lines.join(QLatin1Char('\n')); }

    bool NoMode = false;
    QList<std::shared_ptr<TTranTestMode>> TranModes;
    std::shared_ptr<TRecordingLocks> Recording;
    std::shared_ptr<karbo::test::TProgressLines> Progress;
    std::unique_ptr<TProgressPresenterScope> ProgressScope;
};

// The three squares together reach from 1005 to 1035 in Y and from 2005 to 2035 in X, so the
// centre of the rectangle falls on object 2 at 1020 and 2020.
TEST_F(Transforming, EachObjectIsLockedForTheModeWhichGetsThemAndTheRectangleAroundThem)
{
    Select({1, 2, 3});
    Layer->Transformation();
    const std::shared_ptr<TTranTestMode> mode = RunningTran();
    ASSERT_TRUE(mode) << Texts().join(cz(" / ")).toStdString();
    EXPECT_EQ(mode->GetModeType(), omGrfTran);
    EXPECT_TRUE(mode->AllowAccept);
    ASSERT_TRUE(mode->Objects);
    EXPECT_EQ(mode->Objects->GetCount(), 3);
    for (int32_t n : {1, 2, 3})
        EXPECT_EQ(LockReason(n), cz("grafická trasformace")) << n;
    // Squares of half-side 5 around points 10 apart: 30 by 30 around the
    // middle one, upright on the unturned screen.
    EXPECT_NEAR(RectSizeX(mode->Rect), 30, 1e-6);
    EXPECT_NEAR(RectSizeY(mode->Rect), 30, 1e-6);
    EXPECT_NEAR(RectCentre(mode->Rect).X, Origin(2).X, 1e-6);
    EXPECT_NEAR(RectCentre(mode->Rect).Y, Origin(2).Y, 1e-6);
    EXPECT_FLOAT_EQ(mode->Rect.Angle, 0);
}

// With a single object in hand nothing is left to transform once its lock is refused, so the mode
// must not start. The message is a warning to the user, unlike the progress line written when
// other objects can go on.
TEST_F(Transforming, OneObjectLockedByAnotherUserStopsWithItsNameAndTheLockManagersText)
{
    LockedByOther(2);
    Select({2});
    Layer->Transformation();
    EXPECT_FALSE(RunningTran());
    ASSERT_EQ(Warnings().size(), 1) << Texts().join(cz(" / ")).toStdString();
    // The space after the number belongs to the check: without it a longer number starting with 2
    // would match as well.
    EXPECT_TRUE(Warnings().first().startsWith(cz("objekt 2 "))) << Warnings().first().toStdString();
    EXPECT_TRUE(Warnings().first().contains(cz("Eva")) || Warnings().first().contains(cz("Petr")))
        << Warnings().first().toStdString();
    // Only the other user's lock is there.
    EXPECT_EQ(LockTable->Count(), 1);
    EXPECT_FALSE(Layer->TranGrf);
}

TEST_F(Transforming, AmongSeveralALockedObjectIsLeftOutWithAWarningAndTheRestGoOn)
{
    LockedByOther(2);
    Select({1, 2, 3});
    Layer->Transformation();
    const std::shared_ptr<TTranTestMode> mode = RunningTran();
    ASSERT_TRUE(mode);
    ASSERT_EQ(mode->Objects->GetCount(), 2);
    EXPECT_EQ(mode->Objects->IndexOf(Idt(2)), -1);
    EXPECT_TRUE(ProgressText().contains(cz("objekt 2 "))) << ProgressText().toStdString();
    TTransformation move;
    // Whole numbers come back unchanged from a store that keeps millimetres, so the positions
    // below can be compared exactly.
    move.Move(3, 4);
    FinishTran(true, move);
    EXPECT_EQ(StoredPosition(1), move.T(Origin(1)));
    EXPECT_EQ(StoredPosition(2), Origin(2));
    EXPECT_EQ(StoredPosition(3), move.T(Origin(3)));
    // The lock left is the one of user 7. The layer must release just the locks it took, not those
    // of all the objects that were selected.
    EXPECT_EQ(LockTable->Count(), 1);
}

struct TTranCase
{
    const char* Name;
    // Called inside the test, so each case builds its own transformation.
    std::function<TTransformation()> Make;
};

// Found by the test framework through the argument's type; a failing case is then printed by its
// name and not as raw bytes.
void PrintTo(const TTranCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class SavedTransformation : public Transforming, public testing::WithParamInterface<TTranCase>
{
};

TEST_P(SavedTransformation, StoresEachObjectTransformedAndReleasesEachLockOnlyAfterItsWrite)
{
    const TTransformation tran = GetParam().Make();
    QStringList releasedBeforeWrite;
    // The hook must be set before the transformation starts and stays for the whole save. It only
    // collects the numbers of the objects found unwritten, and the test reports them together
    // after the save.
    Recording->OnRelease = [&](const TGrfIdt& I) {
        // The store already holds the transformed object when its lock goes.
        const TMapCoordF stored = StoredPosition(I.Number), expected = tran.T(Origin(I.Number));
        // Turning and scaling give values that are not whole millimetres, so a difference up to
        // one millimetre is rounding by the store and not a missing write.
        if (std::fabs(stored.X - expected.X) > Mm || std::fabs(stored.Y - expected.Y) > Mm)
            releasedBeforeWrite << QString::number(I.Number);
    };
    Select({1, 2, 3});
    Layer->Transformation();
    ASSERT_TRUE(RunningTran());
    FinishTran(true, tran);
    for (int32_t n : {1, 2, 3}) {
        const TMapCoordF expected = tran.T(Origin(n));
        EXPECT_NEAR(StoredPosition(n).X, expected.X, Mm) << n;
        EXPECT_NEAR(StoredPosition(n).Y, expected.Y, Mm) << n;
    }
    // Each lock is released exactly once and in the order of the selection; a second release of
    // the same object would make the list longer.
    EXPECT_EQ(Recording->Released, QList<int32_t>({1, 2, 3}));
    EXPECT_TRUE(releasedBeforeWrite.isEmpty()) << releasedBeforeWrite.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(LockTable->Count(), 0);
    EXPECT_FALSE(Layer->TranGrf);
    EXPECT_EQ(Standin->Depth(), 0);
    // The application hears of the beginning and of the end once for the whole save, although
    // three objects are written.
    EXPECT_EQ(App->Calls.count(QStringLiteral("begin %1").arg(int(dbaTran))), 1);
    EXPECT_EQ(App->Calls.count(QStringLiteral("end %1").arg(int(dbaTran))), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Transformations, SavedTransformation,
    testing::Values(TTranCase{"Translation",
                              [] {
                                  TTransformation t;
                                  t.Move(12.5, -7.25);
                                  return t;
                              }},
                    TTranCase{"QuarterTurn",
                              [] {
                                  TTransformation t;
                                  // The centre lies outside all three objects, so each of them has
                                  // to move and a write left out cannot go unnoticed.
                                  t.Rotation(TMapCoordF(1000, 2000), std::numbers::pi / 2);
                                  return t;
                              }},
                    TTranCase{"TurnBy30Degrees",
                              [] {
                                  TTransformation t;
                                  // The centre is the position of object 2, which therefore stays
                                  // where it is while objects 1 and 3 move round it.
                                  t.Rotation(TMapCoordF(1020, 2020), std::numbers::pi / 6);
                                  return t;
                              }},
                    TTranCase{"DoubleSize",
                              [] {
                                  TTransformation t;
                                  // Object 1 lies 10 from the centre on both axes and ends 20 from
                                  // it, at 1020 and 2020, which is where object 2 was before.
                                  t.Zoom(TMapCoordF(1000, 2000), 2, 2);
                                  return t;
                              }},
                    TTranCase{"UnequalScaling",
                              [] {
                                  TTransformation t;
                                  // The centre is the position of object 1, so that one stays. The
                                  // factors differ, so a swap of the two axes would show on
                                  // objects 2 and 3.
                                  t.Zoom(TMapCoordF(1010, 2010), 0.5, 3);
                                  return t;
                              }},
                    TTranCase{"TurnScaleAndMove",
                              [] {
                                  TTransformation t;
                                  t.Make(TMapCoordF(5, -5), 1.5, 1.5, 0, std::numbers::pi / 3);
                                  return t;
                              }}),
    [](const testing::TestParamInfo<TTranCase>& I) { return std::string(I.param.Name); });

TEST_F(Transforming, CancellingTheModeReleasesEveryLockAndWritesNothing)
{
    Select({1, 2, 3});
    Layer->Transformation();
    ASSERT_TRUE(RunningTran());
    EXPECT_EQ(LockTable->Count(), 3);
    TTransformation move;
    // A shift this large would be seen at once in the stored positions, so unchanged positions
    // prove that the transformation was dropped and not merely small.
    move.Move(100, 100);
    FinishTran(false, move);
    EXPECT_EQ(LockTable->Count(), 0);
    for (int32_t n : {1, 2, 3})
        EXPECT_EQ(StoredPosition(n), Origin(n)) << n;
    EXPECT_EQ(App->Calls.count(QStringLiteral("dbadmin %1 1").arg(int(dbaTran))), 0);
    EXPECT_FALSE(Layer->TranGrf);
}

TEST_F(Transforming, WithNoSingleDrawingOnlyTheSelectionIsRedrawn)
{
    // A limit of 0 puts any number of objects above it, so drawing one by one is off both while
    // locking and while writing.
    Cfg->SetMaxDrawEditedCount(0);
    Select({1, 2, 3});
    Layer->Transformation();
    ASSERT_TRUE(RunningTran());
    TTransformation move;
    move.Move(1, 1);
    FinishTran(true, move);
    EXPECT_TRUE(Gui->Windows->Active->Drawn.isEmpty());
    // At least one redraw is asked for; how many the layer makes is left open.
    EXPECT_GE(Gui->Windows->Active->SelectRedraws, 1);
    EXPECT_EQ(StoredPosition(2), move.T(Origin(2)));
}

TEST_F(Transforming, WithSingleDrawingEachObjectIsDrawnWhenLockedAndWhenWritten)
{
    Select({1, 2, 3});
    Layer->Transformation();
    ASSERT_TRUE(RunningTran());
    EXPECT_EQ(Gui->Windows->Active->Drawn.size(), 3);
    // The objects count as being edited from their locking until the save has finished with them,
    // which the check for 0 below closes.
    EXPECT_EQ(Layer->JustEditedCount(), 3);
    TTransformation move;
    move.Move(1, 1);
    FinishTran(true, move);
    // The list is never emptied in between: 3 drawings from the locking and 3 more from the
    // writing.
    EXPECT_EQ(Gui->Windows->Active->Drawn.size(), 6);
    EXPECT_EQ(Layer->JustEditedCount(), 0);
}

// The failure hits the middle object on purpose of the order: object 1 was written before it and
// must stay, and object 3 comes after it and must still be written.
TEST_F(Transforming, AFailedWriteNamesTheObjectAndKeepsItAndItsRecordAsStored)
{
    Select({1, 2, 3});
    Layer->Transformation();
    ASSERT_TRUE(RunningTran());
    // Another writer removed object 2 meanwhile: its replace fails after the
    // application wrote its record.
    ASSERT_TRUE(OpenFile(Tbl)->ObjectDelete(Idt(2)));
    TTransformation move;
    move.Move(5, 5);
    FinishTran(true, move);
    EXPECT_TRUE(ProgressText().contains(cz("objekt 2 nelze zapsat!"))) << ProgressText().toStdString();
    EXPECT_FALSE(OpenFile(Tbl)->ObjectExists(Idt(2)));
    // The record of the failed step went back with it; the others stay.
    EXPECT_FALSE(Records->ObjectExists(Idt(2)));
    EXPECT_TRUE(Records->ObjectExists(Idt(1)));
    EXPECT_EQ(StoredPosition(1), move.T(Origin(1)));
    EXPECT_EQ(StoredPosition(3), move.T(Origin(3)));
    // The object whose write failed is unlocked like the others.
    EXPECT_EQ(LockTable->Count(), 0);
}

TEST_F(Transforming, AFailedReleaseIsReportedWithTheNameAndTheLockManagersText)
{
    Select({1, 2});
    Layer->Transformation();
    ASSERT_TRUE(RunningTran());
    Recording->RefuseRelease = true;
    // Called directly, without ending the mode, so the only thing tried here is the release
    // itself.
    Layer->UnlockTranObjects();
    // A refusal for object 1 does not stop the walk before object 2. The list is compared before
    // the second call below, which adds both numbers again.
    EXPECT_EQ(Recording->Released, QList<int32_t>({1, 2}));
    EXPECT_EQ(Progress->Lines.count(), 2) << ProgressText().toStdString();
    EXPECT_TRUE(ProgressText().contains(cz("Zámek drží server."))) << ProgressText().toStdString();
    Recording->RefuseRelease = false;
    // The layer must still know its objects after the refused releases, otherwise this second call
    // would have nothing to release and both locks would stay.
    Layer->UnlockTranObjects();
    EXPECT_EQ(LockTable->Count(), 0);
}

TEST_F(Transforming, UnlockModeObjectsReleasesTheLocksOfTheMarkedObjects)
{
    for (int32_t n : {1, 3})
        ASSERT_TRUE(Locks->Acquire(Db, Tbl, Idt(n), cz("vazba"), false));
    const std::shared_ptr<TSelectFile> marked = TSelectFile::Create();
    marked->Assign(Map->GetIda()->GetDefaultSession(), Db, Tbl, QString(), true);
    marked->Make({Idt(1), Idt(3)});
    // The layer did not take these locks itself; it learns of them only through the selection set
    // given here, which holds objects 1 and 3 of the table.
    Layer->SetModeObjects(marked);
    Layer->UnlockModeObjects();
    EXPECT_EQ(Recording->Released, QList<int32_t>({1, 3}));
    EXPECT_EQ(LockTable->Count(), 0);
}

struct TRefusal
{
    const char* Name;
    // Gets the running fixture, because the parameters are made before any fixture exists and so
    // cannot refer to one.
    std::function<void(Transforming&)> Arrange;
};

void PrintTo(const TRefusal& R, std::ostream* Os)
{
    *Os << R.Name;
}

class RefusedStart : public Transforming, public testing::WithParamInterface<TRefusal>
{
};

// The same obstacle stays in force for both starts, so the transformation and the alignment each
// have to give back whatever they locked before they gave up.
TEST_P(RefusedStart, NoLockIsLeftWhenTheModeDoesNotRun)
{
    GetParam().Arrange(*this);
    Select({1, 2, 3});
    Layer->Transformation();
    EXPECT_FALSE(RunningTran());
    EXPECT_EQ(LockTable->Count(), 0);
    EXPECT_FALSE(Layer->TranGrf);
    Layer->Align();
    EXPECT_FALSE(RunningTran());
    EXPECT_EQ(LockTable->Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RefusedStart,
    testing::Values(TRefusal{"WalkBrokenOff",
                             [](Transforming& T) {
                                 T.Recording->OnAcquire = [](const TGrfIdt& I) {
                                     // Object 1 is already locked when the walk breaks off at
                                     // object 2, so a lock is really there to be given back.
                                     if (I.Number == 2)
                                         ProgressInterrupt();
                                 };
                             }},
                    TRefusal{"RunningModeWillNotEnd",
                             [](Transforming& T) {
                                 // The zoom must be running before its end is refused; otherwise
                                 // nothing would stand in the way of the new mode.
                                 T.Omd->ModeActivate(omZoom, dbaNone);
                                 T.RefuseFinish = true;
                             }},
                    TRefusal{"ModeCannotStart", [](Transforming& T) { T.NoMode = true; }}),
    [](const testing::TestParamInfo<TRefusal>& I) { return std::string(I.param.Name); });

TEST_F(Transforming, AlignGivesTheModeTheFirstAndTheLastRectangle)
{
    Select({1, 2, 3});
    Layer->Align();
    const std::shared_ptr<TTranTestMode> mode = RunningTran();
    ASSERT_TRUE(mode) << Texts().join(cz(" / ")).toStdString();
    EXPECT_EQ(mode->GetModeType(), omGrfAlign);
    for (int32_t n : {1, 2, 3})
        EXPECT_EQ(LockReason(n), cz("grafické zarovnání/zormístění")) << n;
    EXPECT_NEAR(RectCentre(mode->RectFirst).X, Origin(1).X, 1e-6);
    EXPECT_NEAR(RectCentre(mode->RectFirst).Y, Origin(1).Y, 1e-6);
    // One square only, in contrast to the 30 of the rectangle around all three checked below.
    EXPECT_NEAR(RectSizeX(mode->RectFirst), 10, 1e-6);
    EXPECT_NEAR(RectCentre(mode->RectLast).X, Origin(3).X, 1e-6);
    EXPECT_NEAR(RectCentre(mode->RectLast).Y, Origin(3).Y, 1e-6);
    EXPECT_NEAR(RectSizeX(mode->Rect), 30, 1e-6);
}

TEST_F(Transforming, AlignOfOneObjectGivesTheSameFirstAndLastRectangle)
{
    Select({2});
    Layer->Align();
    const std::shared_ptr<TTranTestMode> mode = RunningTran();
    ASSERT_TRUE(mode);
    // With one object the first and the last are the same, so the corners are compared exactly and
    // not within a tolerance.
    EXPECT_EQ(mode->RectFirst.P1, mode->RectLast.P1);
    EXPECT_EQ(mode->RectFirst.P2, mode->RectLast.P2);
    EXPECT_NEAR(RectCentre(mode->RectFirst).X, Origin(2).X, 1e-6);
}

TEST_F(Transforming, AlignSaveMovesEachObjectByTheAlignmentOfItsPlaceAmongThem)
{
    Select({1, 2, 3});
    Layer->Align();
    const std::shared_ptr<TTranTestMode> mode = RunningTran();
    ASSERT_TRUE(mode);
    // The squares' top edges lie at 2005, 2015 and 2025, their right edges
    // at 1005, 1015 and 1025: all tops go to the last one's; the right
    // edges, spread between the first's and the last's, stay.
    TGrfAlign align;
    // The two axes are tried with different kinds of alignment, one that spreads and one that
    // lines up, so a mix-up of the axes would show in the stored positions.
    align.HorzAlign = haArrangeRight;
    align.VertAlign = vaAlignTop;
    // The three rectangles go back as the layer gave them; the alignment of each object is worked
    // out from them.
    align.Rect = mode->Rect;
    align.RectFirst = mode->RectFirst;
    align.RectLast = mode->RectLast;
    FinishAlign(true, align);
    for (int32_t n : {1, 2, 3}) {
        // Spreading 1005 to 1025 over three objects gives a step of 10, which is the distance they
        // already have, so Y does not change.
        EXPECT_NEAR(StoredPosition(n).Y, Origin(n).Y, Mm) << n;
        // The top is the side of the smaller X. The last top lies at 2025, and half a side of 5
        // more gives the centre 2030: object 1 moves by 20, object 2 by 10 and object 3 not at
        // all.
        EXPECT_NEAR(StoredPosition(n).X, 2030, Mm) << n;
    }
    EXPECT_EQ(LockTable->Count(), 0);
    EXPECT_EQ(Standin->Depth(), 0);
}

} // namespace

} // namespace layergrftransformtest
