// The snapping manager: the snap modes over a small drawn map, the one-shot
// mode, the two constructions with the real dispatcher, the outline memory
// and its limits, the edges to follow, and the settings and their page.
#include "kernel/display/SnapMgr.h"

#include "kernel/base/ConstructionModesIntf.h"
#include "kernel/base/Geometry.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/display/OverlayDoubles.h"
#include "kernel/display/omd/MapOMD.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/CfgRegRecorder.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"

#include <gtest/gtest.h>
#include <ostream>

namespace snapmgrtest {

namespace {

using namespace karbo::test;

QString u(const char* Text) { return QString::fromUtf8(Text); }

// The drawn map lies about this point; coordinates in the tests are metres
// east (x) and north (y) of it.
const TMapCoordF Origin(-740000, -1045000);

// TMapCoordF takes Y before X, so the arguments change places here: P(3, 4) has Y -1044996 and X
// -739997.
TMapCoordF P(double x, double y) { return TMapCoordF(Origin.Y + y, Origin.X + x); }

// The number is what the tests recognise an object by. It also sets the object's origin, so Obj(9)
// has its origin at P(9, 9).
TSnapInfo Obj(int Number, const char* Table = "Lines")
{
    return TSnapInfo{ltGrf, QString::fromLatin1(Table), TGrfIdt::Make(2, 1, 0, Number), P(Number, Number)};
}

// The manager stores outlines as integer coordinates in millimetres, so points are converted here
// just as drawing code would have to hand them over.
TDynCoordIArray Line(std::initializer_list<TMapCoordF> Points)
{
    TDynCoordIArray r;
    for (const TMapCoordF& p : Points)
        r.append(CoordFToI(p));
    return r;
}

// Coordinates are compared as text, relative to Origin and rounded to a tenth of a millimetre.
// This avoids exact comparison of floating point values and makes failures readable: P(50, 0)
// reads (50.0000, 0.0000).
std::string Show(const TMapCoordF& C)
{
    return QStringLiteral("(%1, %2)").arg(C.X - Origin.X, 0, 'f', 4).arg(C.Y - Origin.Y, 0, 'f', 4).toStdString();
}

// A layer that refuses the objects whose numbers it is given.
class TLayerDouble : public ILayerComm
{
public:
    // Only the object's number decides, not its table. The window is noted before the answer is
    // given, so refused questions appear in Asked too.
    bool IsIdent(TWinID WinID, const TSnapInfo& Info) override
    {
        Asked << int(WinID);
        return !Refused.contains(Info.Idt.Number);
    }
    QList<int> Refused;
    QList<int> Asked;
};

class TLayersDouble : public ILayerMgr
{
public:
    // Layers other than ltGrf have no object behind them and give null.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    TLayerArray GetDrawOrder(TWinID WinID) override
    {
        // Only window 0 has a draw order. The origin test expects exactly this list to reach the
        // map window.
        return WinID == 0 ? TLayerArray{ltNone, ltGrf} : TLayerArray{};
    }
    std::shared_ptr<TLayerDouble> Grf = std::make_shared<TLayerDouble>();
};

// A map window that answers the quick identification with a set object.
class TQuickWindow : public TMapWindowDouble
{
public:
    using TMapWindowDouble::TMapWindowDouble;
    TSnapInfo QuickInfo(const TMapCoordF& Coord, const TLayerArray& Layers) override
    {
        // The question is kept so that a test can check which point and layers were passed on. A
        // default TSnapInfo in Found means that nothing lies under the pointer.
        AskedAt = Coord;
        AskedLayers = Layers;
        return Found;
    }
    TSnapInfo Found;
    TMapCoordF AskedAt;
    TLayerArray AskedLayers;
};

class TStatusGui : public TGuiDouble
{
public:
    // The form belongs to this double and collects the status texts with which the constructions
    // ask for their second pick.
    IMapMainForm* GetMainForm() override { return &Form; }
    TStatusForm Form;
};

// A mode under the constructions: it takes clicked snaps and may offer
// outlines of its own.
class TClickMode : public TOperatingMode
{
public:
    using TOperatingMode::TOperatingMode;
    // Allowing stClick lets the dispatcher offer this mode a snap when the right button is
    // pressed.
    TSnapTypes CanSnap() override { return TSnapTypes{stClick}; }
    TMapCoordF ActiveCoord() override { return Active; }
    TLines SnapOutline() override { return Outline; }
    // Records what the dispatcher delivers. A missing window is noted as -1, which cannot be
    // mistaken for window 0.
    void SnapTo(const IMapWindowPtr& W, const TMapCoordF& RP, TSnapType Type, const TSnapInfo& Info) override
    {
        Snaps << QString::fromStdString(Show(RP));
        SnapWindow = W ? int(W->GetWinID()) : -1;
        SnapType = Type;
        SnapInfo = Info;
    }
    // Tests set this to the point the mode has just taken, which smNearest must then pass over.
    TMapCoordF Active;
    TLines Outline;
    QStringList Snaps;
    int SnapWindow = -1;
    TSnapType SnapType = stUnknown;
    TSnapInfo SnapInfo;
};

// The manager stores the first picked segment in this mode through IOMIntersection. Both bases are
// needed: the dispatcher handles it as a TOperatingMode, and the interface is reached from the
// running mode by a dynamic cast.
class TIntersectionMode : public TOperatingMode, public IOMIntersection
{
public:
    using TOperatingMode::TOperatingMode;
    TSnapTypes CanSnap() override { return TSnapTypes{stClick}; }
    void SetAbcissa(const TAbscissa& Value) override { FAbscissa = Value; }
    TAbscissa GetAbcissa() override { return FAbscissa; }

private:
    TAbscissa FAbscissa;
};

// Holds the first picked vertex between the two picks of an interpolation. ActiveCoord returns
// that same vertex.
class TInterpolationMode : public TOperatingMode, public IOMInterpolation
{
public:
    using TOperatingMode::TOperatingMode;
    TSnapTypes CanSnap() override { return TSnapTypes{stClick}; }
    void SetPoint(const TMapCoordF& Value) override { FPoint = Value; }
    TMapCoordF GetPoint() override { return FPoint; }
    TMapCoordF ActiveCoord() override { return FPoint; }

private:
    TMapCoordF FPoint;
};

// A registry with the manager, the real dispatcher with a clicking mode and
// both constructions registered, a layer manager and map window 0, over a
// view 400 x 300 m of one metre per pixel: the normal sensitivity of five
// pixels snaps within 5 m.
class SnapMgrFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The snapping manager works with the GUI, the layers and the dispatcher, so all of them
        // are put into the registry before a mode is started.
        Map->SetGUI(Gui);
        Map->SetLayers(Layers);
        Map->SetOMD(Omd);
        Map->SetSnap(Snap);
        Window = std::make_shared<TQuickWindow>(0);
        Window->GetProjection()->SetProjection(25.4, Origin, 1000, 0);
        // The window is entered under its number and also made the active one.
        Gui->Windows->Windows[0] = Window;
        Gui->Windows->Active = Window;
        // The factory keeps the mode it creates in Click, so tests can set its active point and
        // outlines and read the snaps it received.
        Omd->RegisterMode(omEditLine, QStringLiteral("TClickMode"), [this](TOperatingModeType M, TDBAction A) {
            Click = TOperatingMode::Create<TClickMode>(M, A);
            return Click;
        });
        Omd->RegisterMode(omIntersection, QStringLiteral("TIntersectionMode"), [](TOperatingModeType M, TDBAction A) {
            return TOperatingMode::Create<TIntersectionMode>(M, A);
        });
        Omd->RegisterMode(omInterpolation, QStringLiteral("TInterpolationMode"),
                          [](TOperatingModeType M, TDBAction A) {
                              return TOperatingMode::Create<TInterpolationMode>(M, A);
                          });
        // The clicking mode runs before each test starts. It is the mode that becomes active again
        // when a construction ends.
        Omd->ModeActivate(omEditLine, dbaNone);
    }

    // Segment 1 along the x axis, segment 2 across it at x 50, and ring 3, a
    // closed square of 20 m at x 200.
    void DrawFixture(TWinID WinId = 0)
    {
        Add(WinId, Obj(1), {P(0, 0), P(100, 0)});
        Add(WinId, Obj(2), {P(50, -50), P(50, 50)});
        // Closed adds the side from the last corner back to the first, here from (200, 20) to
        // (200, 0). The first corner is not repeated in the list.
        Add(WinId, Obj(3), {P(200, 0), P(220, 0), P(220, 20), P(200, 20)}, true);
    }
    // ObjectAdd makes the object active and OutlineAdd files the line under it, so the order of
    // the two calls matters. The object stays active afterwards.
    void Add(TWinID WinId, const TSnapInfo& Info, std::initializer_list<TMapCoordF> Points, bool Closed = false)
    {
        Snap->ObjectAdd(WinId, Info);
        Snap->OutlineAdd(WinId, Line(Points), Closed);
    }
    // Found and At are cleared first, so after a failed snap they cannot still show the previous
    // answer. The projection is that of window 0, whatever WinId says.
    bool SnapAt(double x, double y, TWinID WinId = 0)
    {
        Found = TSnapInfo();
        At = TMapCoordF();
        return Snap->Snap(WinId, Window->GetProjection(), P(x, y), Found, At);
    }

    // Declared first, the registry is built before the doubles below and destroyed after them.
    TOverlayRegistry Reg;
    std::shared_ptr<TStatusGui> Gui = std::make_shared<TStatusGui>();
    std::shared_ptr<TLayersDouble> Layers = std::make_shared<TLayersDouble>();
    std::shared_ptr<TMapOMD> Omd = std::make_shared<TMapOMD>();
    std::shared_ptr<TSnapMgr> Snap = std::make_shared<TSnapMgr>();
    std::shared_ptr<TQuickWindow> Window;
    std::shared_ptr<TClickMode> Click;
    TSnapInfo Found;
    TMapCoordF At;
};

// ---- the modes ----------------------------------------------------------------------

struct TModeCase
{
    const char* Name;
    TSnapMode Mode;
    // The pointer, then the point expected from the snap, both in metres about Origin. Number is
    // the object the point must be credited to.
    double MouseX, MouseY;
    double X, Y;
    int Number;
};

void PrintTo(const TModeCase& Case, std::ostream* Os) { *Os << Case.Name; }

class SnapModes : public SnapMgrFixture, public ::testing::WithParamInterface<TModeCase>
{
};

TEST_P(SnapModes, GiveTheirPointAndObject)
{
    const TModeCase& c = GetParam();
    DrawFixture();
    // A snap uses the one-shot mode, and a success sets that back to the standing one. With both
    // equal the case runs in a single mode throughout.
    Snap->SetSnapMode(c.Mode);
    Snap->SetSnapOnce(c.Mode);
    ASSERT_TRUE(SnapAt(c.MouseX, c.MouseY));
    EXPECT_EQ(Show(At), Show(P(c.X, c.Y)));
    EXPECT_EQ(Found.Idt.Number, c.Number);
    EXPECT_EQ(Found.Layer, ltGrf);
    EXPECT_EQ(Found.TableName, u("Lines"));
}

// The 5 m limit applies to the segment, not to the point returned: from (30, 1) segment 1 is 1 m
// away, so smNearest gives its end 30 m off and smCenter its middle. In smLine an end within 5 m
// beats the foot: (2, 1) gives (0, 0), whose distance is 2.24 m. A crossing is credited to the
// nearer segment: from (47, 1) that is segment 1 at 1 m, not segment 2 at 3 m.
INSTANTIATE_TEST_SUITE_P(
    Fixture, SnapModes,
    ::testing::Values(TModeCase{"PointNearestVertex", smPoint, 1, 1, 0, 0, 1},
                      TModeCase{"PointRingCorner", smPoint, 219, 18, 220, 20, 3},
                      TModeCase{"NearestEndOfSegment", smNearest, 30, 1, 0, 0, 1},
                      TModeCase{"NearestFarEndWhenNearer", smNearest, 52, 40, 50, 50, 2},
                      TModeCase{"CenterOfSegment", smCenter, 30, 1, 50, 0, 1},
                      TModeCase{"CenterOfClosingRingSide", smCenter, 199, 3, 200, 10, 3},
                      TModeCase{"LineFoot", smLine, 30, 1, 30, 0, 1},
                      TModeCase{"LineFootOnClosingRingSide", smLine, 201, 13, 200, 13, 3},
                      TModeCase{"LineEndWithinTolerance", smLine, 2, 1, 0, 0, 1},
                      TModeCase{"LineFarEndWithinTolerance", smLine, 98, -1, 100, 0, 1},
                      TModeCase{"CrossFromHorizontal", smCross, 47, 1, 50, 0, 1},
                      TModeCase{"CrossFromVertical", smCross, 51, 3, 50, 0, 2}),
    [](const ::testing::TestParamInfo<TModeCase>& Info) { return std::string(Info.param.Name); });

TEST_F(SnapMgrFixture, NothingWithinTheDistanceFailsWithTheEmptyAnswer)
{
    DrawFixture();
    for (TSnapMode mode : {smPoint, smNearest, smCenter, smLine, smCross}) {
        // A failed snap does not change the one-shot mode, so each mode has to be set anew.
        Snap->SetSnapOnce(mode);
        EXPECT_FALSE(SnapAt(150, 100)) << int(mode);
        EXPECT_TRUE(At.X == 0 && At.Y == 0);
        EXPECT_EQ(Found.Layer, ltNone);
        EXPECT_TRUE(Found.TableName.isEmpty());
    }
    // 5 m is the distance: a vertex just beyond it is not taken.
    Snap->SetSnapOnce(smPoint);
    // The distance is measured diagonally: 3.6 m both ways is 5.09 m and misses, 3.5 m both ways
    // is 4.95 m and hits.
    EXPECT_FALSE(SnapAt(-3.6, -3.6));
    EXPECT_TRUE(SnapAt(-3.5, -3.5));
}

TEST_F(SnapMgrFixture, OfTwoSegmentsAtTheSameDistanceTheOneWithTheNearerEndWins)
{
    // Both 3 m from the pointer at (20, 0); the short one's ends are nearer.
    const auto draw = [this](bool LongFirst) {
        Snap->OutlineClear(0);
        if (LongFirst)
            Add(0, Obj(7), {P(-100, 3), P(100, 3)});
        // The short segment's ends are about 10.4 m from the pointer, the nearer end of the long
        // one about 80 m.
        Add(0, Obj(8), {P(10, -3), P(30, -3)});
        if (!LongFirst)
            Add(0, Obj(7), {P(-100, 3), P(100, 3)});
    };
    // Both drawing orders must give object 8, so the tie is not settled by which outline was
    // stored first.
    for (bool longFirst : {true, false}) {
        draw(longFirst);
        // Set again in each round, because the successful snap before it has put the standing mode
        // back.
        Snap->SetSnapOnce(smLine);
        ASSERT_TRUE(SnapAt(20, 0));
        EXPECT_EQ(Show(At), Show(P(20, -3))) << longFirst;
        EXPECT_EQ(Found.Idt.Number, 8);
    }
}

TEST_F(SnapMgrFixture, NearestSkipsThePointTheRunningModeHasJustTaken)
{
    DrawFixture();
    Snap->SetSnapMode(smNearest);
    Snap->SetSnapOnce(smNearest);
    ASSERT_TRUE(SnapAt(10, 1));
    EXPECT_EQ(Show(At), Show(P(0, 0)));
    // The end at (0, 0) is only 10 m from the pointer but is now the active point, so the snap
    // gives the other end, 90 m away. Without this a line being drawn would end where it starts.
    Click->Active = P(0, 0);
    ASSERT_TRUE(SnapAt(10, 1));
    EXPECT_EQ(Show(At), Show(P(100, 0)));
    Click->Active = P(100, 0);
    ASSERT_TRUE(SnapAt(90, 1));
    EXPECT_EQ(Show(At), Show(P(0, 0)));
}

TEST_F(SnapMgrFixture, OriginAsksTheMapWindowWithItsDrawOrder)
{
    Window->Found = Obj(42, "Points");
    // The snap answers with the origin of the object found, (12, 34), not with the pointer at (11,
    // 33).
    Window->Found.Origin = P(12, 34);
    Snap->SetSnapOnce(smOrigin);
    ASSERT_TRUE(SnapAt(11, 33));
    EXPECT_EQ(Show(At), Show(P(12, 34)));
    EXPECT_EQ(Found.Idt.Number, 42);
    EXPECT_EQ(Found.TableName, u("Points"));
    EXPECT_EQ(Show(Window->AskedAt), Show(P(11, 33)));
    EXPECT_EQ(Window->AskedLayers, (TLayerArray{ltNone, ltGrf}));
    // Nothing under the pointer: no snap.
    Window->Found = TSnapInfo();
    Snap->SetSnapOnce(smOrigin);
    EXPECT_FALSE(SnapAt(11, 33));
    EXPECT_EQ(Snap->GetSnapOnce(), smOrigin);
}

// ---- one-shot mode ------------------------------------------------------------------

TEST_F(SnapMgrFixture, TheOneShotModeReturnsToTheStandingOneOnlyAfterASuccess)
{
    DrawFixture();
    Snap->SetSnapMode(smPoint);
    Snap->SetSnapOnce(smCenter);
    // A miss must not use up the one-shot mode: the user can aim again. Only the hit at (30, 1)
    // brings smPoint back.
    EXPECT_FALSE(SnapAt(150, 100));
    EXPECT_EQ(Snap->GetSnapOnce(), smCenter);
    EXPECT_EQ(Snap->GetSnapMode(), smPoint);
    ASSERT_TRUE(SnapAt(30, 1));
    EXPECT_EQ(Show(At), Show(P(50, 0)));
    EXPECT_EQ(Snap->GetSnapOnce(), smPoint);
    // The next snap takes the vertex again.
    ASSERT_TRUE(SnapAt(1, 1));
    EXPECT_EQ(Show(At), Show(P(0, 0)));
}

// ---- constructions ------------------------------------------------------------------

TEST_F(SnapMgrFixture, IntersectionOfTwoPickedSegments)
{
    DrawFixture();
    // Nearly parallel to segment 1: the lines meet some 300 km away.
    Add(0, Obj(5), {P(300, 100), P(400, 100.01)});
    // The standing mode differs from the construction, so the end of the test can tell that the
    // one-shot mode was really given up.
    Snap->SetSnapMode(smPoint);
    Snap->SetSnapOnce(smIntersection);

    // The first pick reports no snap although it hits segment 1. It starts the construction,
    // stores the segment there and asks for the second one.
    EXPECT_FALSE(SnapAt(30, 1));
    ASSERT_EQ(Omd->ActiveMode(), omIntersection);
    const auto mode = std::dynamic_pointer_cast<IOMIntersection>(Omd->GetRunningMode(omIntersection));
    ASSERT_TRUE(mode);
    EXPECT_EQ(Show(mode->GetAbcissa().P1), Show(P(0, 0)));
    EXPECT_EQ(Show(mode->GetAbcissa().P2), Show(P(100, 0)));
    EXPECT_EQ(Gui->Form.Status, QStringList{u("Konstrukce průsečíku - zadej druhou úsečku")});
    // The one-shot mode has to stay, otherwise the second pick would be an ordinary point snap.
    EXPECT_EQ(Snap->GetSnapOnce(), smIntersection);

    // Far outside the view: no snap, the construction goes on.
    EXPECT_FALSE(SnapAt(350, 99));
    EXPECT_EQ(Omd->ActiveMode(), omIntersection);
    EXPECT_EQ(Snap->GetSnapOnce(), smIntersection);
    // The prompt is not shown a second time after a second pick that gave no point.
    EXPECT_EQ(Gui->Form.Status.size(), 1);

    // The crossing with segment 2 lies in the view.
    ASSERT_TRUE(SnapAt(51, 30));
    EXPECT_EQ(Show(At), Show(P(50, 0)));
    EXPECT_EQ(Found.Idt.Number, 2);
    EXPECT_EQ(Omd->ActiveMode(), omEditLine);
    EXPECT_FALSE(Omd->GetIsRunning(omIntersection));
    EXPECT_EQ(Snap->GetSnapOnce(), smPoint);
}

TEST_F(SnapMgrFixture, IntersectionWithoutASegmentUnderThePointerStartsNothing)
{
    DrawFixture();
    Snap->SetSnapOnce(smIntersection);
    // With no segment in reach the first pick leaves the running mode alone and writes nothing to
    // the status line.
    EXPECT_FALSE(SnapAt(150, 100));
    EXPECT_EQ(Omd->ActiveMode(), omEditLine);
    EXPECT_TRUE(Gui->Form.Status.isEmpty());
}

TEST_F(SnapMgrFixture, InterpolationBetweenTwoPickedVertices)
{
    DrawFixture();
    Snap->SetSnapMode(smLine);
    Snap->SetSnapOnce(smInterpolation);
    // The first pick takes the vertex (0, 0), 1.41 m away, and only stores it in the interpolation
    // mode, so it too reports no snap.
    EXPECT_FALSE(SnapAt(1, -1));
    ASSERT_EQ(Omd->ActiveMode(), omInterpolation);
    const auto mode = std::dynamic_pointer_cast<IOMInterpolation>(Omd->GetRunningMode(omInterpolation));
    ASSERT_TRUE(mode);
    EXPECT_EQ(Show(mode->GetPoint()), Show(P(0, 0)));
    EXPECT_EQ(Gui->Form.Status, QStringList{u("Interpolace - zadej druhý bod")});
    EXPECT_EQ(Snap->GetSnapOnce(), smInterpolation);

    // The second pick takes the ring's corner (220, 20). The result is the middle between the two
    // vertices, ((0 + 220) / 2, (0 + 20) / 2) = (110, 10), credited to the second object.
    ASSERT_TRUE(SnapAt(219, 19));
    EXPECT_EQ(Show(At), Show(P(110, 10)));
    EXPECT_EQ(Found.Idt.Number, 3);
    EXPECT_EQ(Omd->ActiveMode(), omEditLine);
    EXPECT_EQ(Snap->GetSnapOnce(), smLine);
}

TEST_F(SnapMgrFixture, TheDispatcherHandsTheSnappedVertexToTheModeOnARightPress)
{
    DrawFixture();
    Snap->SetSnapOnce(smPoint);
    // The press is 2.24 m from the vertex (100, 0). The mode must receive the vertex, the window
    // and the object, not the pressed point.
    Omd->PointingDeviceDown(Window, P(99, 2), Qt::RightButton, TShiftState{{}, Qt::RightButton});
    EXPECT_EQ(Click->Snaps, QStringList{QString::fromStdString(Show(P(100, 0)))});
    EXPECT_EQ(Click->SnapType, stClick);
    EXPECT_EQ(Click->SnapWindow, 0);
    EXPECT_EQ(Click->SnapInfo.Idt.Number, 1);
}

TEST_F(SnapMgrFixture, TheDispatcherCarriesAnIntersectionToTheModeBeneath)
{
    DrawFixture();
    Snap->SetSnapOnce(smIntersection);
    const TShiftState right{{}, Qt::RightButton};
    Omd->PointingDeviceDown(Window, P(30, 1), Qt::RightButton, right);
    // The first press finds no point yet, so nothing may reach the clicking mode.
    EXPECT_TRUE(Click->Snaps.isEmpty());
    ASSERT_EQ(Omd->ActiveMode(), omIntersection);
    // The construction mode takes the second pick through the dispatcher too.
    Omd->PointingDeviceDown(Window, P(51, 30), Qt::RightButton, right);
    EXPECT_EQ(Omd->ActiveMode(), omEditLine);
    // The point goes to the mode beneath the construction, which is active again once the
    // construction has ended, and it arrives exactly once.
    EXPECT_EQ(Click->Snaps, QStringList{QString::fromStdString(Show(P(50, 0)))});
}

// ---- outline memory -----------------------------------------------------------------

TEST_F(SnapMgrFixture, OutlinesWithoutAnActiveObjectAreNotKept)
{
    // Nothing has been announced by ObjectAdd yet, so the outline has no owner and is dropped
    // without a count.
    Snap->OutlineAdd(0, Line({P(0, 0), P(10, 0)}), false);
    EXPECT_EQ(Snap->OutlineCount(0), 0);
    Add(0, Obj(1), {P(0, 0), P(10, 0)});
    EXPECT_EQ(Snap->OutlineCount(0), 1);
    // Deleting clears the active object even when the one named has no outlines stored. The next
    // outline is therefore dropped as well, until another ObjectAdd.
    Snap->ObjectDelete(0, Obj(9));
    EXPECT_EQ(Snap->ActiveInfo().Layer, ltNone);
    Snap->OutlineAdd(0, Line({P(0, 50), P(10, 50)}), false);
    EXPECT_EQ(Snap->OutlineCount(0), 1);
    Snap->SetSnapOnce(smPoint);
    EXPECT_FALSE(SnapAt(10, 50));
}

TEST_F(SnapMgrFixture, ObjectDeleteRemovesEveryOutlineOfTheObjectInAnyCase)
{
    Snap->ObjectAdd(0, Obj(1, "Lines"));
    // One object may own several outlines, and an outline may consist of a single point.
    Snap->OutlineAdd(0, Line({P(0, 0)}), false);
    Snap->OutlineAdd(0, Line({P(10, 0)}), false);
    Add(0, Obj(2, "Lines"), {P(20, 0)});
    Add(0, Obj(1, "Other"), {P(30, 0)});
    // The table name is compared without regard to case, so the outline at 40 belongs to the same
    // object as those at 0 and 10.
    Snap->ObjectAdd(0, Obj(1, "LINES"));
    Snap->OutlineAdd(0, Line({P(40, 0)}), false);
    Add(0, Obj(3, "Lines"), {P(50, 0)});
    ASSERT_EQ(Snap->OutlineCount(0), 6);

    Snap->ObjectDelete(0, Obj(1, "lines"));
    // Three of the six go: 0, 10 and 40. The one at 30 has the same number but another table and
    // stays, and those at 20 and 50 keep their own objects.
    EXPECT_EQ(Snap->OutlineCount(0), 3);
    EXPECT_TRUE(Snap->ActiveInfo().TableName.isEmpty());
    Snap->SetSnapMode(smPoint);
    // Pairs of a position and the object expected there, with -1 where the vertex must be gone.
    // This also shows that the remaining outlines still lead to their right owners after the
    // removal.
    const QList<std::pair<double, int>> expect = {{0, -1}, {10, -1}, {20, 2}, {30, 1}, {40, -1}, {50, 3}};
    for (const auto& [x, number] : expect) {
        EXPECT_EQ(SnapAt(x, 1), number >= 0) << x;
        if (number >= 0) {
            EXPECT_EQ(Found.Idt.Number, number) << x;
            EXPECT_EQ(Show(At), Show(P(x, 0)));
        }
    }
    EXPECT_EQ(Found.TableName, u("Lines"));
}

TEST_F(SnapMgrFixture, OutlinesTheirLayerRefusesAreNotFound)
{
    DrawFixture();
    Layers->Grf->Refused = {1};
    Snap->SetSnapMode(smPoint);
    Snap->SetSnapOnce(smPoint);
    // The vertex (0, 0) is still stored, but the layer is asked at the time of the snap and
    // refuses object 1. Clearing the refusal later makes it available again without drawing anew.
    EXPECT_FALSE(SnapAt(1, 1));
    // Segment 1 is 1 m away, segment 2 3 m: only segment 2 counts.
    Snap->SetSnapOnce(smLine);
    ASSERT_TRUE(SnapAt(47, 1));
    EXPECT_EQ(Found.Idt.Number, 2);
    EXPECT_EQ(Show(At), Show(P(50, 1)));
    EXPECT_TRUE(Layers->Grf->Asked.contains(0));
    Layers->Grf->Refused.clear();
    Snap->SetSnapOnce(smPoint);
    EXPECT_TRUE(SnapAt(1, 1));
}

TEST_F(SnapMgrFixture, TheRunningModesOutlinesTakePartWhileTheSnapRuns)
{
    DrawFixture();
    Click->Outline = {TDynCoordFArray{P(-60, -60), P(-40, -60)}};
    // The count is taken before the snaps, because the mode's lines join the memory just for the
    // length of one call and must leave it whether the snap succeeds or not.
    const int before = Snap->OutlineCount(0);
    Snap->SetSnapOnce(smPoint);
    ASSERT_TRUE(SnapAt(-41, -59));
    EXPECT_EQ(Show(At), Show(P(-40, -60)));
    // A point on the running mode's own outline has no layer. The table name OMD is what marks
    // where it came from.
    EXPECT_EQ(Found.Layer, ltNone);
    EXPECT_EQ(Found.TableName, u("OMD"));
    EXPECT_EQ(Snap->OutlineCount(0), before);
    // A failed snap removes them as well.
    EXPECT_FALSE(SnapAt(-41, 100));
    EXPECT_EQ(Snap->OutlineCount(0), before);

    auto cfg = TMapCfgStorage::Create();
    // This setting keeps the mode's outlines out. The storage has no SnapMode, so loading also
    // leaves smPoint in force, and the same pointer now misses for want of the outline alone.
    cfg->WriteBoolean(u("Modes\\Snap"), u("OperatingModes"), false);
    Snap->LoadConfiguration(cfg, u("Modes\\Snap"));
    EXPECT_FALSE(SnapAt(-41, -59));
    EXPECT_EQ(Snap->OutlineCount(0), before);
}

TEST_F(SnapMgrFixture, AModeOutlinePointMillimetresCannotHoldIsSkipped)
{
    // Far beyond what 32 bits of millimetres hold: dropped, the line's other
    // points stay joined.
    Click->Outline = {TDynCoordFArray{P(-60, -60), TMapCoordF(Origin.Y - 3000000, Origin.X), P(-40, -60)}};
    // The middle point lies at Y -4045000 m, or -4045000000 mm, below the 32-bit limit of
    // -2147483648. With it dropped, the line runs straight from (-60, -60) to (-40, -60) and the
    // foot is (-50, -60).
    Snap->SetSnapOnce(smLine);
    ASSERT_TRUE(SnapAt(-50, -59));
    EXPECT_EQ(Show(At), Show(P(-50, -60)));
    // Negative coordinates are held as they are.
    Click->Outline = {TDynCoordFArray{TMapCoordF(-5, 10), TMapCoordF(-5, 20)}};
    TSnapInfo info;
    TMapCoordF at;
    Snap->SetSnapOnce(smPoint);
    // SnapAt would add Origin, so the manager is called directly with plain coordinates. The
    // pointer is 1.41 m from the end at Y -5, X 20.
    ASSERT_TRUE(Snap->Snap(0, Window->GetProjection(), TMapCoordF(-4, 19), info, at));
    EXPECT_DOUBLE_EQ(at.Y, -5);
    EXPECT_DOUBLE_EQ(at.X, 20);
}

TEST_F(SnapMgrFixture, AFullMemoryWarnsOnEverySnapUntilItIsCleared)
{
    Snap->ObjectAdd(0, Obj(1));
    const TDynCoordIArray vertex = Line({P(0, 0)});
    // Each outline has a single vertex, so what fills the memory is the number of outlines.
    // Reaching MaxOutlines exactly is still allowed; the next one is refused.
    for (int i = 0; i < TSnapMgr::MaxOutlines; ++i)
        Snap->OutlineAdd(0, vertex, false);
    ASSERT_EQ(Snap->OutlineCount(0), TSnapMgr::MaxOutlines);
    Snap->OutlineAdd(0, vertex, false);
    EXPECT_EQ(Snap->OutlineCount(0), TSnapMgr::MaxOutlines);

    TShownMessages shown;
    Snap->SetSnapOnce(smPoint);
    // The pointer is right on a stored vertex and the snap still fails. After an overflow the
    // memory is incomplete, so the whole window is refused and every attempt shows the warning.
    EXPECT_FALSE(SnapAt(0, 0));
    EXPECT_FALSE(SnapAt(0, 0));
    const QString warning = u("V tomto měřítku nelze použít příchyt<br>Paměť příchytu přeplněna");
    EXPECT_EQ(shown.Texts, QStringList({warning, warning}));

    Snap->SetOutlineReduced(0, true);
    // Clearing empties the memory and also resets the reduced flag and the overflow state. The
    // snap that follows works and adds no third message.
    Snap->OutlineClear(0);
    EXPECT_EQ(Snap->OutlineCount(0), 0);
    EXPECT_FALSE(Snap->GetOutlineReduced(0));
    Add(0, Obj(1), {P(0, 0)});
    EXPECT_TRUE(SnapAt(0, 1));
    EXPECT_EQ(shown.Texts.size(), 2);
}

TEST_F(SnapMgrFixture, AWindowNumberThatNamesNoWindowChangesNothingAndIsLogged)
{
    // Window 1 gets real outlines first, so the test would notice if a call for window 7 ended up
    // in another window's memory.
    DrawFixture(1);
    const int count = Snap->OutlineCount(1);
    // The log is captured from here on, after the drawing, so the lines counted below come from
    // the calls for window 7.
    LogCapture log;
    Snap->ObjectAdd(7, Obj(9));
    Snap->OutlineAdd(7, Line({P(0, 0)}), false);
    Snap->SetOutlineReduced(7, true);
    Snap->OutlineClear(7);
    EXPECT_EQ(Snap->OutlineCount(7), 0);
    EXPECT_FALSE(Snap->GetOutlineReduced(7));
    TSnapInfo info;
    TMapCoordF at;
    EXPECT_FALSE(Snap->Snap(7, Window->GetProjection(), P(0, 0), info, at));
    // Seven calls name window 7, but six lines are expected: one of the calls answers without
    // logging.
    EXPECT_EQ(log.Lines().size(), 6);
    EXPECT_TRUE(log.Lines().first().contains(u("okno 7"))) << log.Lines().first().toStdString();
    for (TWinID w : {TWinID(0), TWinID(2), TWinID(3)})
        EXPECT_EQ(Snap->OutlineCount(w), 0);
    EXPECT_EQ(Snap->OutlineCount(1), count);
    // Bit 128 names the same window.
    EXPECT_EQ(Snap->OutlineCount(128 + 1), count);
}

TEST_F(SnapMgrFixture, NearOutlineFindsTheNearestSegmentAtAnyDistance)
{
    DrawFixture();
    TAbscissa a;
    // NearOutline has no distance limit, unlike a snap. From (30, 800) the upper end of segment 2
    // is about 750 m away, nearer than segment 1 or the ring, and the whole segment is returned.
    ASSERT_TRUE(Snap->NearOutline(0, P(30, 800), a));
    EXPECT_EQ(Show(a.P1), Show(P(50, -50)));
    EXPECT_EQ(Show(a.P2), Show(P(50, 50)));
    Snap->OutlineClear(0);
    // With no outlines stored there is no nearest one, and the call returns false.
    EXPECT_FALSE(Snap->NearOutline(0, P(30, 800), a));
}

// ---- edges to follow ----------------------------------------------------------------

QStringList Shown(const TAbscisses& Lines)
{
    QStringList r;
    // Entries keep their direction, from P1 to P2. The tests rely on this, because a way on must
    // start at the point reached.
    for (const TAbscissa& l : Lines)
        r << QString::fromStdString(Show(l.P1) + "->" + Show(l.P2));
    return r;
}

// Writes one expected way in the same form as the entries made by Shown.
QString S(const TMapCoordF& A, const TMapCoordF& B) { return QString::fromStdString(Show(A) + "->" + Show(B)); }

TEST_F(SnapMgrFixture, FollowEdgeFromATargetOnAnEdgeGoesBothWays)
{
    Add(0, Obj(1), {P(0, 10), P(100, 10)});
    TAbscisses lines;
    double len = 0;
    // The abscissa runs from the start P1 to the target P2. The target lies on the edge, so the
    // length is the full 30 m, and both parts of the edge are offered from there, the one towards
    // (100, 10) first.
    ASSERT_TRUE(Snap->FollowEdge(0, TAbscissa{P(50, -20), P(50, 10)}, lines, len));
    EXPECT_NEAR(len, 30, 1e-9);
    EXPECT_EQ(Shown(lines), QStringList({S(P(50, 10), P(100, 10)), S(P(50, 10), P(0, 10))}));
    // At the edge's end only the way along it: the other way has no length.
    ASSERT_TRUE(Snap->FollowEdge(0, TAbscissa{P(100, -20), P(100, 10)}, lines, len));
    EXPECT_NEAR(len, 30, 1e-9);
    EXPECT_EQ(Shown(lines), QStringList({S(P(100, 10), P(0, 10))}));
}

TEST_F(SnapMgrFixture, FollowEdgeAtTheFirstCrossingSortsTheWaysOnByAngle)
{
    Add(0, Obj(1), {P(0, 10), P(100, 10)});
    // A second edge further along is not reached first.
    Add(0, Obj(2), {P(0, 20), P(100, 20)});
    // An edge beside the way is not met at all.
    Add(0, Obj(3), {P(70, -30), P(70, -10)});
    TAbscisses lines;
    double len = 0;
    // The target is 50 m away, but the way is cut at the first edge, met at (50, 10) after 30 m.
    // From there three ways lead on, counted anticlockwise from east: 0 degrees along the edge, 90
    // straight on to the target, and 180 back along the edge.
    ASSERT_TRUE(Snap->FollowEdge(0, TAbscissa{P(50, -20), P(50, 30)}, lines, len));
    EXPECT_NEAR(len, 30, 1e-9);
    EXPECT_EQ(Shown(lines),
              QStringList({S(P(50, 10), P(100, 10)), S(P(50, 10), P(50, 30)), S(P(50, 10), P(0, 10))}));
}

TEST_F(SnapMgrFixture, FollowEdgeDropsTheWayBackAndRefusedEdges)
{
    // Along the way itself: the part back towards the start is dropped.
    Add(0, Obj(1), {P(50, 0), P(50, 20)});
    TAbscisses lines;
    double len = 0;
    // The edge covers the last 10 m of the way, from (50, 0), and goes 10 m past the target. The
    // length still runs to the target, 30 m, and only the part ahead, to (50, 20), is offered.
    ASSERT_TRUE(Snap->FollowEdge(0, TAbscissa{P(50, -20), P(50, 10)}, lines, len));
    EXPECT_NEAR(len, 30, 1e-9);
    EXPECT_EQ(Shown(lines), QStringList({S(P(50, 10), P(50, 20))}));

    Layers->Grf->Refused = {1};
    // True does not promise a way on. With the edge refused by its layer the list is empty and the
    // length is that of the whole abscissa, so callers must check the list.
    ASSERT_TRUE(Snap->FollowEdge(0, TAbscissa{P(50, -20), P(50, 10)}, lines, len));
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_NEAR(len, 30, 1e-9);
}

// ---- settings -----------------------------------------------------------------------

TEST(SnapMgrCfg, DefaultsLoadingAndSavingTheStandingMode)
{
    TSnapMgr mgr;
    auto cfg = TMapCfgStorage::Create();
    const QString section = u("Modes\\Snap");
    // Set to something other than the default, so the expected smPoint can only come from loading
    // the empty storage.
    mgr.SetSnapMode(smCross);
    mgr.LoadConfiguration(cfg, section);
    EXPECT_EQ(mgr.GetSnapMode(), smPoint);
    EXPECT_EQ(mgr.GetSnapOnce(), smPoint);
    EXPECT_FALSE(mgr.GetDismountDefs().Point);
    EXPECT_TRUE(mgr.GetDismountDefs().Line);
    EXPECT_FALSE(mgr.GetDismountDefs().Hatch);
    EXPECT_TRUE(mgr.GetOperatingModes());
    // The numbers tie to the separate settings: 134 follows the point definitions, 135 the lines
    // and 136 the hatches, as the second load below shows by turning all three over.
    EXPECT_FALSE(mgr.GetDismountDef(134));
    EXPECT_TRUE(mgr.GetDismountDef(135));
    EXPECT_FALSE(mgr.GetDismountDef(136));
    EXPECT_TRUE(mgr.GetDismountDef(143));

    // Every value differs from its default, so a key that is not read shows up at once.
    cfg->WriteByte(section, u("SnapMode"), smLine);
    cfg->WriteBoolean(section, u("DismountPointDef"), true);
    cfg->WriteBoolean(section, u("DismountLineDef"), false);
    cfg->WriteBoolean(section, u("DismountHatchDef"), true);
    cfg->WriteBoolean(section, u("OperatingModes"), false);
    mgr.LoadConfiguration(cfg, section);
    EXPECT_EQ(mgr.GetSnapMode(), smLine);
    EXPECT_EQ(mgr.GetSnapOnce(), smLine);
    EXPECT_TRUE(mgr.GetDismountDef(134));
    EXPECT_FALSE(mgr.GetDismountDef(135));
    EXPECT_TRUE(mgr.GetDismountDef(136));
    EXPECT_FALSE(mgr.GetOperatingModes());

    // The one-shot mode now differs from the standing one. Saving must write smLine, since a
    // one-shot choice is not a setting.
    mgr.SetSnapOnce(smOrigin);
    auto saved = TMapCfgStorage::Create();
    mgr.SaveConfiguration(saved, section);
    // The fallbacks are chosen to differ from the expected values, so an entry missing from the
    // storage fails the test.
    EXPECT_EQ(saved->ReadByte(section, u("SnapMode"), 99), smLine);
    EXPECT_TRUE(saved->ReadBoolean(section, u("DismountPointDef"), false));
    EXPECT_FALSE(saved->ReadBoolean(section, u("DismountLineDef"), true));
    EXPECT_TRUE(saved->ReadBoolean(section, u("DismountHatchDef"), false));
    EXPECT_FALSE(saved->ReadBoolean(section, u("OperatingModes"), true));

    // A stored number that is no mode reads as the default.
    cfg->WriteByte(section, u("SnapMode"), 8);
    LogCapture log;
    mgr.LoadConfiguration(cfg, section);
    EXPECT_EQ(mgr.GetSnapMode(), smPoint);
    EXPECT_EQ(log.Lines(mtWrn).size(), 1);
}

TEST(SnapMgrCfg, RegistersThePage)
{
    auto reg = std::make_shared<TCfgRegRecorder>();
    // The manager is a temporary and is gone when the frames are read below. What it registers
    // must therefore not refer back to it.
    TSnapMgr().RegisterConfiguration(reg, u("Modes\\Snap"), u("Režimy\\Příchyt"));
    const TRegisterFrames frames = reg->GetRegFrames();
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].Section, u("Modes\\Snap"));
    EXPECT_EQ(frames[0].Description, u("Režimy\\Příchyt"));
    EXPECT_EQ(frames[0].Caption, u("Příchyt"));
    // The page is compared as text, one entry for each row, ending with the default. These
    // defaults repeat the ones LoadConfiguration uses for an empty storage (false, true, false,
    // true for the four checks), so the two places have to be changed together.
    EXPECT_EQ(RecordPage(frames[0]),
              QStringList({u("Combo 0,0 | SnapMode | Mód příchytu |  | na bod/na nejbližší bod/na střed úsečky/na "
                             "čáru/na křížení/na střed objektu/konstrukce křížení/interpolace | w150 | 0"),
                           u("Check 1,0 | DismountPointDef | Rozložit bodové definice | Rozložit definice bodového "
                             "objektu a umožnit příchyt na detaily | false"),
                           u("Check 2,0 | DismountLineDef | Rozložit uživ. čáry | Rozložit definice uživ. čáry a "
                             "umožnit příchyt na detaily | true"),
                           u("Check 3,0 | DismountHatchDef | Rozložit uživ. šrafy | Rozložit definice uživ. šrafy a "
                             "umožnit příchyt na detaily | false"),
                           u("Check 4,0 | OperatingModes | Editované objekty | Umožnit příchyt k právě editovaným "
                             "objektům | true")}));
}

} // namespace

} // namespace snapmgrtest
