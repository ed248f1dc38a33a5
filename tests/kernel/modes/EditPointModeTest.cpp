// The point edit mode on the real dispatcher: registration by class name,
// placing by a press, the construction by an auxiliary point, the zooms and
// the aspect lock with their undo steps, acceptance, and a release the
// application refuses.
#include "EditPointWorld.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Geometry.h"

#include <ostream>

namespace editpointmodetest {

using namespace editpointworld;

namespace {

TEST_F(PointMode, TheDispatcherMakesThePointModeByItsClassName)
{
    auto mode = StartPoint();
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->GetModeType(), omEditPoint);
    ASSERT_TRUE(Obj(mode));
    EXPECT_EQ(mode->GetGrfObject()->GetKind(), 1);
    EXPECT_EQ(mode->GetMode(), epmBasic);
    EXPECT_TRUE(mode->GetAllowSizing());
    EXPECT_FALSE(mode->IsActiveRect());
}

TEST_F(PointMode, AFirstPressPlacesTheOriginAndTheReleaseRecordsASecondStep)
{
    auto mode = StartPoint();
    ASSERT_TRUE(mode);
    const TMapCoordF at(1010, 2030);
    mode->PointingDeviceDown(Win(), at, false);
    const auto p = Obj(mode);
    EXPECT_EQ(p->GetOrigin(), at);
    const double d = Win()->GetProjection()->MapSize(100, muPoint);
    ASSERT_GT(d, 0);
    EXPECT_NEAR(p->GetAlter().Y, at.Y, 1e-9);
    EXPECT_NEAR(p->GetAlter().X, at.X - d, 1e-9);
    EXPECT_EQ(Sound->Beeps, QList<TBeepType>{btInsertPoint});
    EXPECT_EQ(mode->UndoCaption(), cz("umístění středu"));
    EXPECT_EQ(mode->MemoryIndex(), 1);
    EXPECT_EQ(mode->MovingMode(), mmNone);
    mode->PointingDeviceUp(Win(), at, false);
    EXPECT_EQ(mode->MemoryIndex(), 2);
    EXPECT_EQ(mode->GetGrfObject()->GetOrigin(), at);
    EXPECT_TRUE(mode->IsActiveRect());
}

TEST_F(PointMode, TheAuxiliaryConstructionTurnsThePointAwayFromThePress)
{
    auto mode = StartPoint();
    ASSERT_TRUE(mode);
    mode->SetMode(epmAlter);
    const TMapCoordF from(1000, 2000), to(1006, 2008);
    mode->PointingDeviceDown(Win(), from, false);
    EXPECT_EQ(mode->MovingMode(), mmAlterOrigin);
    mode->PointingDeviceMove(Win(), to, false);
    mode->PointingDeviceUp(Win(), to, false);
    const auto p = Obj(mode);
    EXPECT_NEAR(p->GetOrigin().Y, to.Y, 1e-6);
    EXPECT_NEAR(p->GetOrigin().X, to.X, 1e-6);
    // Going back from the origin against the rotation by the distance of the
    // drag reaches the press.
    const TMapCoordF back = PolarCoord(p->GetOrigin(), p->GetRotation(), -10);
    EXPECT_NEAR(back.Y, from.Y, 1e-3);
    EXPECT_NEAR(back.X, from.X, 1e-3);
    EXPECT_NE(p->GetRotation(), 0.f);
}

TEST_F(PointMode, ZoomWithTheLockSetsBothAndNamesThePercentage)
{
    auto mode = StartPoint();
    ASSERT_TRUE(mode);
    mode->PointingDeviceDown(Win(), TMapCoordF(1000, 2000), false);
    ASSERT_TRUE(mode->GetLockAspect());
    mode->SetYZoom(1.5f);
    EXPECT_FLOAT_EQ(mode->GetYZoom(), 1.5f);
    EXPECT_FLOAT_EQ(mode->GetXZoom(), 1.5f);
    EXPECT_EQ(mode->UndoCaption(), cz("zvětšit do šířky o ") + FloatToStrGrouped(1, false, 150) + QLatin1Char('%'));
    EXPECT_TRUE(mode->UndoCaption().contains(QStringLiteral("150")));
    // Without the lock only one zoom changes, and turning the lock on evens them.
    mode->SetLockAspect(false);
    const int steps = mode->MemoryIndex();
    mode->SetXZoom(2);
    EXPECT_FLOAT_EQ(mode->GetYZoom(), 1.5f);
    EXPECT_FLOAT_EQ(mode->GetXZoom(), 2.f);
    mode->SetLockAspect(true);
    EXPECT_FLOAT_EQ(mode->GetXZoom(), 1.5f);
    EXPECT_EQ(mode->UndoCaption(), cz("zámek rozměrů stran"));
    EXPECT_EQ(mode->MemoryIndex(), steps + 2);
    // With equal zooms the lock records nothing.
    mode->SetLockAspect(true);
    EXPECT_EQ(mode->MemoryIndex(), steps + 2);
    // Undo brings back the lock that went with the state.
    mode->Undo();
    EXPECT_FLOAT_EQ(mode->GetXZoom(), 2.f);
    EXPECT_FALSE(mode->GetLockAspect());
}

TEST_F(PointMode, UndoBringsBackTheConstruction)
{
    auto mode = StartPoint();
    ASSERT_TRUE(mode);
    mode->PointingDeviceDown(Win(), TMapCoordF(1000, 2000), false);
    mode->SetMode(epmAlter);
    mode->SetSkew(0.25f);
    EXPECT_EQ(mode->UndoCaption(), cz("zkosení o ") + FloatToStrGrouped(1, false, 25) + QLatin1Char('%'));
    mode->SetMode(epmBasic);
    mode->Undo();
    EXPECT_EQ(mode->GetMode(), epmBasic);
    mode->Redo();
    EXPECT_EQ(mode->GetMode(), epmAlter);
    EXPECT_FLOAT_EQ(mode->GetSkew(), 0.25f);
}

TEST_F(PointMode, AcceptRemovesTheAuxiliaryPointData)
{
    auto mode = StartPoint();
    ASSERT_TRUE(mode);
    mode->PointingDeviceDown(Win(), TMapCoordF(1000, 2000), false);
    mode->GetGrfObject()->SetAppData(QStringLiteral("Alter.Y"), QStringLiteral("1"));
    mode->GetGrfObject()->SetAppData(QStringLiteral("Alter.X"), QStringLiteral("2"));
    mode->GetGrfObject()->SetAppData(QStringLiteral("Other"), QStringLiteral("3"));
    ASSERT_TRUE(mode->CanAccept());
    mode->Accept();
    EXPECT_TRUE(mode->GetOk());
    EXPECT_TRUE(mode->GetGrfObject()->GetAppData(QStringLiteral("Alter.Y")).isEmpty());
    EXPECT_TRUE(mode->GetGrfObject()->GetAppData(QStringLiteral("Alter.X")).isEmpty());
    EXPECT_EQ(mode->GetGrfObject()->GetAppData(QStringLiteral("Other")), QStringLiteral("3"));
}

TEST_F(PointMode, AZeroZoomCannotBeAccepted)
{
    auto mode = StartPoint();
    ASSERT_TRUE(mode);
    mode->PointingDeviceDown(Win(), TMapCoordF(1000, 2000), false);
    mode->SetLockAspect(false);
    mode->SetXZoom(0);
    EXPECT_FALSE(mode->CanAccept());
}

// A refused release changes nothing and records nothing, and its drag is
// gone: a later release without a drag step applies nothing.
TEST_F(PointMode, ARefusedReleaseLeavesNoTransformationBehind)
{
    auto mode = StartPoint();
    ASSERT_TRUE(mode);
    mode->SetMode(epmAlter);
    mode->PointingDeviceDown(Win(), TMapCoordF(1000, 2000), false);
    mode->PointingDeviceMove(Win(), TMapCoordF(1000, 2010), false);
    mode->PointingDeviceUp(Win(), TMapCoordF(1000, 2010), false);
    const QByteArray placed = Bytes(mode->GetGrfObject());
    const int steps = mode->MemoryIndex();
    // A drag of the origin, refused at its release.
    Pointer->RefuseRelease = true;
    mode->SnapTo(Win(), TMapCoordF(1020, 2030), stClick, TSnapInfo());
    EXPECT_EQ(Pointer->Releases, 2);
    EXPECT_EQ(Bytes(mode->GetGrfObject()), placed);
    EXPECT_EQ(mode->MemoryIndex(), steps);
    Pointer->RefuseRelease = false;
    mode->PointingDeviceUp(Win(), TMapCoordF(1020, 2030), false);
    EXPECT_EQ(Bytes(mode->GetGrfObject()), placed);
}

struct THitCase
{
    const char* Name;
    bool Placed;
    TEditPointMode Mode;
    TEPMovingMode Expected;
    const char* Hint;
};

void PrintTo(const THitCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// A point without a symbol has no frame to grip.
const THitCase HitCases[] = {
    {"Unset", false, epmBasic, mmCreate, "umístění středu"},
    {"UnsetAlter", false, epmAlter, mmCreate, "umístění středu"},
    {"NoSymbol", true, epmBasic, mmNone, "vyberte definici"},
    {"NoSymbolAlter", true, epmAlter, mmNone, "vyberte definici"},
};

class PointHit : public PointMode, public ::testing::WithParamInterface<THitCase>
{
};

TEST_P(PointHit, GivesTheDragAndTheHint)
{
    const THitCase& c = GetParam();
    auto mode = StartPoint();
    ASSERT_TRUE(mode);
    if (c.Placed)
        Obj(mode)->SetOrigin(TMapCoordF(1000, 2000));
    mode->SetMode(c.Mode);
    const TEPHit hit = mode->HitTest(Win(), TMapCoordF(1000, 2000), false);
    EXPECT_EQ(hit.Mode, c.Expected);
    EXPECT_EQ(hit.Hint, QString::fromUtf8(c.Hint));
    EXPECT_EQ(mode->Hint(), QString::fromUtf8(c.Hint));
}

INSTANTIATE_TEST_SUITE_P(Cases, PointHit, ::testing::ValuesIn(HitCases),
                         [](const ::testing::TestParamInfo<THitCase>& I) { return std::string(I.param.Name); });

} // namespace

} // namespace editpointmodetest
