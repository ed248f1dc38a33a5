// The point edit mode with the frame of its drawn symbol: what the pointer
// grips and the cursor it shows, the markers of the handles, the drags with
// their status line, the aspect lock after a stretch, the turn by the
// auxiliary point, pasting, and the correspondence with the street network.
#include "EditPointWorld.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/objects/MapObjects.h"

#include <cmath>
#include <numbers>
#include <ostream>

namespace editpointframetest {

using namespace editpointworld;

namespace {

// Where the pointer is, against the placed point and its frame.
enum TPlace {
    plOrigin,
    plHandle,       // on the frame handle
    plHandleOut,    // just outside the frame beside the handle
    plHandleIn,     // just inside the frame beside the handle
    plInside,       // inside the frame, away from every handle
    plOutside,      // far outside the frame
    plAlter,        // on the auxiliary point
    plNearBoth      // within reach of the origin and of the auxiliary point
};

struct THitCase
{
    const char* Name;
    TEditPointMode Construction;
    bool Sizing;
    bool Shift;
    TPlace Place;
    int Handle;
    TEPMovingMode Expected;
    const char* Hint;
    int ExpectedHandle;
    const char* Cursor; // empty: the default cursor
};

void PrintTo(const THitCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

const THitCase HitCases[] = {
    {"Origin", epmBasic, true, false, plOrigin, 0, mmOrigin, "posunout střed", -1, "CUR_CROSSSELECT"},
    {"CornerStretch", epmBasic, true, false, plHandle, 0, mmDiamond, "natáhnout", 0, "CUR_TRANNESW"},
    {"CornerSkew", epmBasic, true, true, plHandle, 0, mmSkew, "zešikmit", 0, "CUR_TRANNESW"},
    {"EdgeStretch", epmBasic, true, false, plHandle, 1, mmDiamond, "natáhnout", 1, "CUR_TRANNS"},
    {"EdgeSkew", epmBasic, true, true, plHandle, 1, mmSkew, "zkosit", 1, "CUR_SLOPEWE"},
    {"SecondCornerStretch", epmBasic, true, false, plHandle, 2, mmDiamond, "natáhnout", 2, "CUR_TRANNWSE"},
    {"ThirdCornerSkew", epmBasic, true, true, plHandle, 4, mmSkew, "zešikmit", 4, "CUR_TRANNESW"},
    {"LastEdgeStretch", epmBasic, true, false, plHandle, 7, mmDiamond, "natáhnout", 7, "CUR_TRANWE"},
    {"LastEdgeSkew", epmBasic, true, true, plHandle, 7, mmSkew, "zkosit", 7, "CUR_SLOPENS"},
    {"BesideCornerOutside", epmBasic, true, false, plHandleOut, 0, mmDiamond, "natáhnout", 0, "CUR_TRANNESW"},
    {"Inside", epmBasic, true, false, plInside, 0, mmMove, "posunout", -1, "CUR_CROSSMOVE"},
    {"Outside", epmBasic, true, false, plOutside, 0, mmRotation, "natočit", -1, "CUR_CROSSROT"},
    // Without sizing the handles do not react: the frame moves and turns.
    {"SizingOffCorner", epmBasic, false, false, plHandleOut, 0, mmRotation, "natočit", -1, "CUR_CROSSROT"},
    {"SizingOffEdgeShift", epmBasic, false, true, plHandleIn, 1, mmMove, "posunout", -1, "CUR_CROSSMOVE"},
    {"SizingOffOrigin", epmBasic, false, false, plOrigin, 0, mmOrigin, "posunout střed", -1, "CUR_CROSSSELECT"},
    // The construction by the auxiliary point grips only its two points;
    // the origin wins when both are in reach.
    {"AlterOriginWins", epmAlter, true, false, plNearBoth, 0, mmAlterOrigin, "posun středu", -1, "CUR_CROSSSELECT"},
    {"AlterPoint", epmAlter, true, false, plAlter, 0, mmAlterRotation, "posun středu rotace", -1, "CUR_CROSSSELECT"},
    {"AlterFrameIgnored", epmAlter, true, false, plHandle, 0, mmNone, "", -1, ""},
    {"AlterOutside", epmAlter, true, false, plOutside, 0, mmNone, "", -1, ""},
};

class PointHitFrame : public PointMode, public ::testing::WithParamInterface<THitCase>
{
};

TEST_P(PointHitFrame, GivesTheDragTheHintAndTheCursor)
{
    const THitCase& c = GetParam();
    auto mode = PlacedPoint();
    ASSERT_TRUE(mode);
    // The symbol without a definition is drawn as its substitute: a
    // rectangle about the origin, closed.
    ASSERT_EQ(mode->Frame().size(), 5);
    EXPECT_EQ(mode->Frame().first(), mode->Frame().last());
    mode->SetAllowSizing(c.Sizing);
    mode->SetMode(c.Construction);
    const auto p = Obj(mode);
    if (c.Place == plNearBoth)
        p->SetAlter(TMapCoordF(O.Y, O.X - 3));
    TMapCoordF at;
    const TMapCoordF corner = mode->Frame()[2];
    switch (c.Place) {
    case plOrigin: at = O; break;
    case plHandle: at = Handle(*mode, c.Handle); break;
    case plHandleOut: {
        const TMapCoordF h = Handle(*mode, c.Handle);
        at = TMapCoordF(h.Y + 0.25 * (h.Y - O.Y), h.X + 0.25 * (h.X - O.X));
        break;
    }
    case plHandleIn: {
        const TMapCoordF h = Handle(*mode, c.Handle);
        at = TMapCoordF(h.Y - 0.25 * (h.Y - O.Y), h.X - 0.25 * (h.X - O.X));
        break;
    }
    case plInside: at = Along(corner, 0.45); break;
    case plOutside: at = Along(corner, 2); break;
    case plAlter: at = p->GetAlter(); break;
    case plNearBoth: at = TMapCoordF(O.Y, O.X - 1.5); break;
    }
    const TEPHit hit = mode->HitTest(Win(), at, c.Shift);
    EXPECT_EQ(hit.Mode, c.Expected);
    EXPECT_EQ(hit.Hint, QString::fromUtf8(c.Hint));
    EXPECT_EQ(mode->Hint(), QString::fromUtf8(c.Hint));
    if (c.ExpectedHandle >= 0) {
        EXPECT_EQ(hit.Handle, c.ExpectedHandle);
    }
    const TCursor cursor = *c.Cursor ? MapCursor(QString::fromUtf8(c.Cursor)) : TCursor(crDefault);
    EXPECT_EQ(TOMEditPoint::HitCursor(hit), cursor);
}

INSTANTIATE_TEST_SUITE_P(Cases, PointHitFrame, ::testing::ValuesIn(HitCases),
                         [](const ::testing::TestParamInfo<THitCase>& I) { return std::string(I.param.Name); });

// The markers of the handles are opaque black while sizing is allowed and a
// translucent grey when it is not.
TEST_F(PointMode, TheHandlesAreGreyWhenSizingIsOff)
{
    auto mode = PlacedPoint();
    ASSERT_TRUE(mode);
    const IMapProjectionPtr pr = Win()->GetProjection();
    for (bool sizing : {true, false}) {
        mode->SetAllowSizing(sizing);
        const QImage image = Paint(mode);
        for (int h : {0, 1, 3, 6}) {
            const QRgb px = image.pixel(pr->TransformR2W(Handle(*mode, h)));
            if (sizing) {
                EXPECT_EQ(px | 0xFF000000u, 0xFF000000u) << "handle " << h;
            } else {
                // Grey over the white image: a light, even grey.
                EXPECT_EQ(qRed(px), qGreen(px)) << "handle " << h;
                EXPECT_EQ(qGreen(px), qBlue(px)) << "handle " << h;
                EXPECT_GT(qRed(px), 0x80) << "handle " << h;
                EXPECT_LT(qRed(px), 0xF0) << "handle " << h;
            }
        }
    }
}

// ---- drags and the status line ---------------------------------------------------------

// Where the drag goes from its start.
enum TToward {
    twShift,       // by (8, 9)
    twQuarterTurn, // a quarter turn about the origin
    twAway,        // half as far again from the origin
    twAlongEdge    // 8 along the edge of the handle
};

struct TDragCase
{
    const char* Name;
    TPlace Place;
    int Handle;
    bool Shift;
    TToward Toward;
    TEPMovingMode Mode;
    const char* Caption;
};

void PrintTo(const TDragCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

const TDragCase DragCases[] = {
    {"Origin", plOrigin, 0, false, twShift, mmOrigin, "posunout střed"},
    {"Move", plInside, 0, false, twShift, mmMove, "posunout"},
    {"Rotation", plOutside, 0, false, twQuarterTurn, mmRotation, "natočit"},
    {"Stretch", plHandle, 1, false, twAway, mmDiamond, "natáhnout"},
    {"Skew", plHandle, 1, true, twAlongEdge, mmSkew, "zkosit"},
};

class PointDrag : public PointMode, public ::testing::WithParamInterface<TDragCase>
{
};

// The status line during the drag tells what the release gives; the release
// records the step under the hint of the grip.
TEST_P(PointDrag, ShowsTheChangeOnTheStatusLineAndRecordsItAtTheRelease)
{
    const TDragCase& c = GetParam();
    auto mode = PlacedPoint();
    ASSERT_TRUE(mode);
    const auto p = Obj(mode);
    const TMapCoordF corner = mode->Frame()[2];
    TMapCoordF from;
    switch (c.Place) {
    case plOrigin: from = O; break;
    case plInside: from = Along(corner, 0.45); break;
    case plOutside: from = Along(corner, 2); break;
    default: from = Handle(*mode, c.Handle); break;
    }
    TMapCoordF to;
    switch (c.Toward) {
    case twShift: to = TMapCoordF(from.Y + 8, from.X + 9); break;
    case twQuarterTurn: to = TMapCoordF(O.Y - (from.X - O.X), O.X + (from.Y - O.Y)); break;
    case twAway: to = Along(from, 1.5); break;
    case twAlongEdge: {
        const TMapCoordF a = mode->Frame()[c.Handle / 2], b = mode->Frame()[c.Handle / 2 + 1];
        const double l = std::hypot(b.Y - a.Y, b.X - a.X);
        to = TMapCoordF(from.Y + 8 * (b.Y - a.Y) / l, from.X + 8 * (b.X - a.X) / l);
        break;
    }
    }
    const QByteArray before = Bytes(mode->GetGrfObject());
    const int steps = mode->MemoryIndex();
    mode->PointingDeviceDown(Win(), from, c.Shift);
    ASSERT_EQ(mode->MovingMode(), c.Mode);
    mode->PointingDeviceMove(Win(), to, c.Shift);
    // Only a duplicate shows the drag.
    EXPECT_EQ(Bytes(mode->GetGrfObject()), before);
    EXPECT_EQ(p->GetOrigin(), O);
    ASSERT_FALSE(Status().isEmpty());
    const QString status = Status().last();
    mode->PointingDeviceUp(Win(), to, c.Shift);
    EXPECT_EQ(mode->MovingMode(), mmNone);
    EXPECT_EQ(mode->MemoryIndex(), steps + 1);
    EXPECT_EQ(mode->UndoCaption(), QString::fromUtf8(c.Caption));
    const QString moved = FormatCoordM(TMapCoordF(to.Y - from.Y, to.X - from.X), QStringLiteral("dY=%s, dX=%s"));
    switch (c.Mode) {
    case mmOrigin:
        EXPECT_EQ(status, cz("posunout střed o ") + moved);
        EXPECT_NEAR(p->GetOrigin().Y, O.Y + to.Y - from.Y, 1e-6);
        EXPECT_NEAR(p->GetOrigin().X, O.X + to.X - from.X, 1e-6);
        break;
    case mmMove:
        EXPECT_EQ(status, cz("posunout o ") + moved);
        EXPECT_NEAR(p->GetOrigin().Y, O.Y + to.Y - from.Y, 1e-6);
        EXPECT_NEAR(p->GetOrigin().X, O.X + to.X - from.X, 1e-6);
        break;
    case mmRotation:
        EXPECT_NE(p->GetRotation(), 0.f);
        EXPECT_EQ(status, cz("natočit na ") + FormatAngle(Map->GetCfg()->GetAngleFormat(), 1, true, p->GetRotation()));
        EXPECT_EQ(p->GetOrigin(), O);
        break;
    case mmDiamond:
        EXPECT_EQ(status, cz("šířka na ") + PercentToStr(p->GetYZoom()) + cz(" výška na ") +
                              PercentToStr(p->GetXZoom()));
        EXPECT_NE(p->GetXZoom(), p->GetYZoom());
        break;
    case mmSkew:
        EXPECT_NE(p->GetSkew(), 0.f);
        EXPECT_EQ(status, cz("zkosení na ") + PercentToStr(p->GetSkew()));
        break;
    default:
        ADD_FAILURE() << "no such drag";
    }
    EXPECT_NE(Bytes(mode->GetGrfObject()), before);
    // Undo takes the whole drag back.
    mode->Undo();
    EXPECT_EQ(Bytes(mode->GetGrfObject()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, PointDrag, ::testing::ValuesIn(DragCases),
                         [](const ::testing::TestParamInfo<TDragCase>& I) { return std::string(I.param.Name); });

TEST_F(PointMode, AnUnevenStretchTurnsTheLockOffAndAMoveKeepsIt)
{
    auto mode = PlacedPoint();
    ASSERT_TRUE(mode);
    ASSERT_TRUE(mode->GetLockAspect());
    const TMapCoordF corner = mode->Frame()[2];
    Drag(mode, Along(corner, 0.45), Along(corner, 0.6));
    EXPECT_TRUE(mode->GetLockAspect());
    Paint(mode);
    const TMapCoordF edge = Handle(*mode, 1);
    Drag(mode, edge, Along(edge, 1.8));
    const auto p = Obj(mode);
    EXPECT_GT(std::fabs(p->GetXZoom() - p->GetYZoom()), 0.01);
    EXPECT_FALSE(mode->GetLockAspect());
    // The lock goes back with the state before the stretch.
    mode->Undo();
    EXPECT_TRUE(mode->GetLockAspect());
}

TEST_F(PointMode, DraggingTheAuxiliaryPointTurnsThePointAboutItsOrigin)
{
    auto mode = PlacedPoint();
    ASSERT_TRUE(mode);
    mode->SetMode(epmAlter);
    const auto p = Obj(mode);
    const double d = AlterDistance();
    // The auxiliary point of a new point lies behind it against X.
    ASSERT_NEAR(p->GetAlter().X, O.X - d, 1e-6);
    const TMapCoordF to(O.Y + d, O.X);
    Drag(mode, p->GetAlter(), to);
    EXPECT_EQ(mode->UndoCaption(), cz("posun středu rotace"));
    EXPECT_EQ(p->GetOrigin(), O);
    EXPECT_EQ(p->GetAlter(), to);
    // A quarter turn, either way round by the sign convention of angles.
    EXPECT_NEAR(std::fabs(std::remainder(double(p->GetRotation()), 2 * std::numbers::pi)), std::numbers::pi / 2,
                1e-4);
    // Dragging the origin keeps the auxiliary point and turns the point to
    // face away from it.
    Paint(mode);
    const TMapCoordF there(O.Y + d / 2, O.X + d);
    Drag(mode, O, there);
    EXPECT_EQ(mode->UndoCaption(), cz("posun středu"));
    EXPECT_NEAR(p->GetOrigin().Y, there.Y, 1e-6);
    EXPECT_NEAR(p->GetOrigin().X, there.X, 1e-6);
    EXPECT_EQ(p->GetAlter(), to);
    const double facing = DirectionAngle(to, there, true);
    EXPECT_GT(std::fabs(std::remainder(facing, std::numbers::pi / 2)), 0.1) << "not along an axis";
    EXPECT_NEAR(std::remainder(double(p->GetRotation()) - facing, 2 * std::numbers::pi), 0, 1e-4);
}

TEST_F(PointMode, PasteTakesThePlacementAndKeepsDefinitionSkewAndDisplay)
{
    auto mode = PlacedPoint();
    ASSERT_TRUE(mode);
    const auto p = Obj(mode);
    p->SetDefNumber(12);
    p->SetSkew(0.2f);
    p->SetZoomWidth(3);
    const int reloads = Reloads();
    auto source = NewMapObject<TObjPoint>();
    source->SetOrigin(TMapCoordF(1040, 2050));
    source->SetRotation(0.75f);
    source->SetXZoom(2);
    source->SetYZoom(2.5f);
    source->SetSkew(0.6f);
    source->SetDefNumber(30);
    source->SetZoomWidth(7);
    auto clip = std::make_shared<TMapObjects>();
    clip->Add(source);
    const QList<TBeepType> beeps = Sound->Beeps;
    mode->PasteSelect(clip);
    EXPECT_EQ(p->GetOrigin(), TMapCoordF(1040, 2050));
    EXPECT_FLOAT_EQ(p->GetRotation(), 0.75f);
    EXPECT_FLOAT_EQ(p->GetXZoom(), 2.f);
    EXPECT_FLOAT_EQ(p->GetYZoom(), 2.5f);
    EXPECT_FLOAT_EQ(p->GetSkew(), 0.2f);
    EXPECT_EQ(p->GetDefNumber(), 12);
    EXPECT_FLOAT_EQ(p->GetZoomWidth(), 3.f);
    EXPECT_EQ(mode->UndoCaption(), cz("vložit"));
    EXPECT_EQ(Sound->Beeps, beeps + QList<TBeepType>{btInsertPoint});
    EXPECT_EQ(Reloads(), reloads + 1);
    // An empty clipboard changes nothing.
    const int steps = mode->MemoryIndex();
    mode->PasteSelect(std::make_shared<TMapObjects>());
    EXPECT_EQ(mode->MemoryIndex(), steps);
}

// A value with diacritics survives the memory and the acceptance; only a
// name outside the letters A to Z is refused (with its error message).
TEST_F(PointMode, ApplicationDataWithDiacriticsSurvivesUndoAndAcceptance)
{
    auto mode = PlacedPoint();
    ASSERT_TRUE(mode);
    mode->GetGrfObject()->SetAppData(QStringLiteral("Popis"), cz("Jiné"));
    mode->Memory(QStringLiteral("A"));
    mode->SetSkew(0.1f);
    mode->Undo();
    EXPECT_EQ(mode->GetGrfObject()->GetAppData(QStringLiteral("Popis")), cz("Jiné"));
    mode->Accept();
    EXPECT_EQ(mode->GetGrfObject()->GetAppData(QStringLiteral("Popis")), cz("Jiné"));
    EXPECT_TRUE(ShownOf(dtERR).isEmpty());
    const int items = mode->GetGrfObject()->GetAppDataCount();
    mode->GetGrfObject()->SetAppData(cz("Jiné"), QStringLiteral("1"));
    EXPECT_EQ(mode->GetGrfObject()->GetAppDataCount(), items);
    ASSERT_EQ(ShownOf(dtERR).size(), 1);
    EXPECT_TRUE(ShownOf(dtERR).first().contains(cz("'Jiné' neodpovídá standardnímu pojmenování")));
}

// ---- the street network --------------------------------------------------------------------

// The street-network layer as the point mode asks it: the crossings it knows
// and the point objects of some of them.
class TCrossingStn : public TStnLayer
{
public:
    QList<int32_t> Known;
    QMap<int32_t, IGrfObjectPtr> Objects;
    bool CrossingExists(int32_t Crossing) override { return Known.contains(Crossing); }
    bool CrossingObj(int32_t Crossing, IGrfObjectPtr& Obj) override
    {
        Obj = Objects.value(Crossing);
        return Obj != nullptr;
    }
};

struct TStnCase
{
    const char* Name;
    bool Layer;
    int32_t Store2;
    bool Known;
    bool HasObject;
    const char* Message; // empty: the point moves onto the crossing
};

void PrintTo(const TStnCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

const TStnCase StnCases[] = {
    {"NotLinked", true, 0, false, false, "Objekt není propojen na uliční síť."},
    {"NotLinkedNoLayer", false, 0, false, false, "Objekt není propojen na uliční síť."},
    {"UnknownCrossing", true, 41, false, false, "Křižovatka uliční sítě neexistuje.<BR>Číslo křižovatky: 41"},
    // Without the layer no crossing is known.
    {"NoLayer", false, 41, false, false, "Křižovatka uliční sítě neexistuje.<BR>Číslo křižovatky: 41"},
    {"NoCrossingObject", true, 41, true, false, "Objekt křižovatky nenalezen."},
    {"OntoTheCrossing", true, 41, true, true, ""},
};

class PointStn : public PointMode, public ::testing::WithParamInterface<TStnCase>
{
};

TEST_P(PointStn, MovesALinkedPointOntoItsCrossingOrSaysWhyNot)
{
    const TStnCase& c = GetParam();
    auto stn = std::make_shared<TCrossingStn>();
    if (c.Known)
        stn->Known << 41;
    const TMapCoordF crossing(1031.5, 2042.25);
    if (c.HasObject) {
        auto obj = NewMapObject<TObjPoint>();
        obj->SetOrigin(crossing);
        stn->Objects.insert(41, obj);
    }
    if (c.Layer)
        Mgr->SetLayer(ltStn, stn);
    auto mode = PlacedPoint();
    ASSERT_TRUE(mode);
    mode->GetGrfObject()->SetStore2(c.Store2);
    mode->StartMemory();
    const QByteArray before = Bytes(mode->GetGrfObject());
    Shown.clear();
    mode->UpdateByStn();
    if (*c.Message) {
        EXPECT_EQ(ShownOf(dtINF), QStringList{cz(c.Message)});
        EXPECT_EQ(Bytes(mode->GetGrfObject()), before);
        EXPECT_FALSE(mode->CanUndo());
    } else {
        EXPECT_TRUE(Shown.isEmpty());
        EXPECT_EQ(mode->GetGrfObject()->GetOrigin(), crossing);
        EXPECT_EQ(mode->MemoryIndex(), 1);
        EXPECT_EQ(mode->UndoCaption(), cz("korespondence objektu a uliční sítě"));
    }
    if (c.Layer)
        Mgr->SetLayer(ltStn, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, PointStn, ::testing::ValuesIn(StnCases),
                         [](const ::testing::TestParamInfo<TStnCase>& I) { return std::string(I.param.Name); });

} // namespace

} // namespace editpointframetest
