// The picture edit mode under the pointer: what a press grips in both
// constructions and the cursor it shows, the drags of the frame with their
// status line and undo steps, the snap of a stretch to the raster's aspect,
// the lock after a release, refused releases and presses that start nothing.
#include "EditPictureWorld.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/controls/Resources.h"

#include <cmath>
#include <ostream>

namespace editpictureframetest {

using namespace editpictureworld;

namespace {

// Where the pointer is.
enum TPlace {
    plOrigin,
    plHandle,     // on the frame handle
    plHandleOut,  // 3 m outside the frame beyond the handle
    plInside,     // inside the frame, away from every handle
    plOutside,    // far outside the frame
    plFitPoint,   // on fitting point Handle (1..6)
    plFitted,     // inside the fitted frame, outside the picture
};

// What the picture is like before the hit.
enum TState { stPlaced, stTurned, stNoOrigin, stNoRaster };

struct THitCase
{
    const char* Name;
    TState State;
    TEditPictureMode Construction;
    int PointsSet; // fitting points set before, in order
    bool Shift;
    TPlace Place;
    int Handle;
    Mm Expected;
    const char* Hint;
    int ExpectedIndex;
    const char* Cursor; // empty: the default cursor
};

void PrintTo(const THitCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

constexpr TEditPictureMode B = epimBasic, M = epimMatch;

const THitCase HitCases[] = {
    {"NoOrigin", stNoOrigin, B, 0, false, plInside, 0, Mm::mmCreate, "umístit výchozí bod obrázku", -1, "CUR_CROSS"},
    {"NoRaster", stNoRaster, B, 0, false, plOrigin, 0, Mm::mmNone, "vyberte soubor s obrázkem", -1, ""},
    {"NoRasterMatch", stNoRaster, M, 0, false, plInside, 0, Mm::mmNone, "vyberte soubor s obrázkem", -1, ""},
    {"Origin", stPlaced, B, 0, false, plOrigin, 0, Mm::mmOrigin, "posunout střed obrázku", -1, "CUR_CROSSSELECT"},
    {"CornerStretch", stPlaced, B, 0, false, plHandle, 0, Mm::mmDiamond, "natáhnout obrázek", 0, "CUR_TRANNESW"},
    {"CornerSkew", stPlaced, B, 0, true, plHandle, 0, Mm::mmSkew, "zešikmit obrázek", 0, "CUR_TRANNESW"},
    {"SecondCorner", stPlaced, B, 0, false, plHandle, 2, Mm::mmDiamond, "natáhnout obrázek", 2, "CUR_TRANNWSE"},
    {"SecondCornerShift", stPlaced, B, 0, true, plHandle, 2, Mm::mmSkew, "zešikmit obrázek", 2, "CUR_TRANNWSE"},
    {"ThirdCornerShift", stPlaced, B, 0, true, plHandle, 4, Mm::mmSkew, "zešikmit obrázek", 4, "CUR_TRANNESW"},
    {"LastCorner", stPlaced, B, 0, false, plHandle, 6, Mm::mmDiamond, "natáhnout obrázek", 6, "CUR_TRANNWSE"},
    {"UpperEdge", stPlaced, B, 0, false, plHandle, 1, Mm::mmDiamond, "natáhnout obrázek", 1, "CUR_TRANNS"},
    {"UpperEdgeShift", stPlaced, B, 0, true, plHandle, 1, Mm::mmSkew, "zkosit obrázek", 1, "CUR_SLOPEWE"},
    {"StartEdge", stPlaced, B, 0, false, plHandle, 3, Mm::mmDiamond, "natáhnout obrázek", 3, "CUR_TRANWE"},
    {"LowerEdgeShift", stPlaced, B, 0, true, plHandle, 5, Mm::mmSkew, "zkosit obrázek", 5, "CUR_SLOPEWE"},
    {"EndEdgeShift", stPlaced, B, 0, true, plHandle, 7, Mm::mmSkew, "zkosit obrázek", 7, "CUR_SLOPENS"},
    {"BesideCorner", stPlaced, B, 0, false, plHandleOut, 4, Mm::mmDiamond, "natáhnout obrázek", 4, "CUR_TRANNESW"},
    {"Inside", stPlaced, B, 0, false, plInside, 0, Mm::mmMove, "posunout obrázek", -1, "CUR_CROSSMOVE"},
    {"Outside", stPlaced, B, 0, false, plOutside, 0, Mm::mmRotation, "natočit obrázek", -1, "CUR_CROSSROT"},
    {"TurnedCorner", stTurned, B, 0, false, plHandle, 2, Mm::mmDiamond, "natáhnout obrázek", 2, "CUR_TRANNWSE"},
    {"TurnedEdgeShift", stTurned, B, 0, true, plHandle, 3, Mm::mmSkew, "zkosit obrázek", 3, "CUR_SLOPENS"},
    {"TurnedInside", stTurned, B, 0, false, plInside, 0, Mm::mmMove, "posunout obrázek", -1, "CUR_CROSSMOVE"},
    // The fitting construction grips no frame handle.
    {"MatchFirstInside", stPlaced, M, 0, false, plInside, 0, Mm::mmMatchCreate, "první bod na obrázku", 1,
     "CUR_CROSS"},
    {"MatchFirstOutside", stPlaced, M, 0, false, plOutside, 0, Mm::mmNone, "", -1, ""},
    {"MatchFirstMapAnywhere", stPlaced, M, 1, false, plOutside, 0, Mm::mmMatchCreate, "první bod na napě", 2,
     "CUR_CROSS"},
    {"MatchFirstMapInside", stPlaced, M, 1, false, plInside, 0, Mm::mmMatchCreate, "první bod na napě", 2,
     "CUR_CROSS"},
    {"MatchSecondOutside", stPlaced, M, 2, false, plOutside, 0, Mm::mmNone, "", -1, ""},
    {"MatchSecondInside", stPlaced, M, 2, false, plInside, 0, Mm::mmMatchCreate, "druhý bod na obrázku", 3,
     "CUR_CROSS"},
    {"MatchSecondMap", stPlaced, M, 3, false, plOutside, 0, Mm::mmMatchCreate, "druhý bod na napě", 4, "CUR_CROSS"},
    {"MatchThirdInside", stPlaced, M, 4, false, plInside, 0, Mm::mmMatchCreate, "třetí bod na obrázku", 5,
     "CUR_CROSS"},
    {"MatchThirdMap", stPlaced, M, 5, false, plOutside, 0, Mm::mmMatchCreate, "třetí bod na napě", 6, "CUR_CROSS"},
    {"MatchMoveFirst", stPlaced, M, 3, false, plFitPoint, 1, Mm::mmMatchMove, "posunout první bod na obrázku", 1,
     "CUR_CROSSMOVE"},
    {"MatchMoveSecondMap", stPlaced, M, 4, true, plFitPoint, 4, Mm::mmMatchMove, "posunout druhý bod na mapě", 4,
     "CUR_CROSSMOVE"},
    {"MatchMoveThird", stPlaced, M, 6, false, plFitPoint, 5, Mm::mmMatchMove, "posunout třetí bod na obrázku", 5,
     "CUR_CROSSMOVE"},
    {"MatchMoveThirdMap", stPlaced, M, 6, false, plFitPoint, 6, Mm::mmMatchMove, "posunout třetí bod na mapě", 6,
     "CUR_CROSSMOVE"},
    {"MatchAcceptInFitted", stPlaced, M, 6, false, plFitted, 0, Mm::mmMatchAccept, "sesouhlasit", -1,
     "CUR_CROSSSELECT"},
    {"MatchAllSetOnPicture", stPlaced, M, 6, false, plInside, 0, Mm::mmNone, "", -1, ""},
};

class PictureHit : public PictureMode, public ::testing::WithParamInterface<THitCase>
{
};

TEST_P(PictureHit, GivesTheDragTheHintAndTheCursor)
{
    const THitCase& c = GetParam();
    std::shared_ptr<TOmEditPicture> mode;
    switch (c.State) {
    case stPlaced: mode = PlacedPicture(); break;
    case stTurned: mode = PlacedPicture(0.7f); break;
    case stNoOrigin: mode = StartPicture(); break;
    case stNoRaster:
        mode = StartPicture();
        if (mode)
            Click(mode, PointMode::O);
        break;
    }
    ASSERT_TRUE(mode);
    const TMapCoordF o = PointMode::O;
    std::array<TMapCoordF, 6> fit{};
    if (c.State == stPlaced || c.State == stTurned)
        fit = FitPoints(mode);
    mode->SetMode(c.Construction);
    ClickPoints(mode, fit, c.PointsSet);
    for (int i = 1; i <= c.PointsSet; ++i)
        ASSERT_EQ(mode->MatchPoint(i), fit[size_t(i - 1)]) << i;
    TMapCoordF at;
    switch (c.Place) {
    case plOrigin: at = o; break;
    case plHandle: at = Handle(mode, c.Handle); break;
    case plHandleOut: {
        const TMapCoordF h = Handle(mode, c.Handle);
        const double d = std::hypot(h.Y - o.Y, h.X - o.X);
        at = TMapCoordF(h.Y + 3 * (h.Y - o.Y) / d, h.X + 3 * (h.X - o.X) / d);
        break;
    }
    case plInside: at = OnPicture(mode, 0.2, 0.2); break;
    case plOutside: at = OnPicture(mode, 0.2, 2.5); break;
    case plFitPoint: at = TMapCoordF(fit[size_t(c.Handle - 1)].Y + 1, fit[size_t(c.Handle - 1)].X - 1); break;
    case plFitted: at = Fitted(OnPicture(mode, 0.2, 0.2)); break;
    }
    const TOmEditPicture::THit hit = mode->HitTest(Win(), at, c.Shift);
    EXPECT_EQ(hit.Mode, c.Expected);
    EXPECT_EQ(hit.Hint, cz(c.Hint));
    EXPECT_EQ(mode->Hint(), cz(c.Hint));
    if (c.ExpectedIndex >= 0) {
        EXPECT_EQ(hit.Index, c.ExpectedIndex);
    }
    const TCursor cursor = *c.Cursor ? MapCursor(QString::fromUtf8(c.Cursor)) : TCursor(crDefault);
    EXPECT_EQ(TOmEditPicture::HitCursor(hit), cursor);
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureHit, ::testing::ValuesIn(HitCases),
                         [](const ::testing::TestParamInfo<THitCase>& I) { return std::string(I.param.Name); });

// A press within reach of the origin wins over a handle also within reach.
TEST_F(PictureMode, TheOriginWinsOverANearHandle)
{
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    Obj(mode)->SetWidth(6);
    Obj(mode)->SetHeight(1.5f);
    const TMapCoordF corner = Handle(mode, 0);
    const TMapCoordF at((corner.Y + PointMode::O.Y) / 2, (corner.X + PointMode::O.X) / 2);
    EXPECT_EQ(mode->HitTest(Win(), at, false).Mode, Mm::mmOrigin);
}

// ---- drags ---------------------------------------------------------------------------------------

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
    Mm Mode;
    const char* Caption;
};

void PrintTo(const TDragCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

const TDragCase DragCases[] = {
    {"Origin", plOrigin, 0, false, twShift, Mm::mmOrigin, "posunout střed obrázku"},
    {"Move", plInside, 0, false, twShift, Mm::mmMove, "posunout obrázek"},
    {"Rotation", plOutside, 0, false, twQuarterTurn, Mm::mmRotation, "natočit obrázek"},
    {"StretchEdge", plHandle, 3, false, twAway, Mm::mmDiamond, "natáhnout obrázek"},
    {"StretchCorner", plHandle, 4, false, twAway, Mm::mmDiamond, "natáhnout obrázek"},
    {"SkewEdge", plHandle, 1, true, twAlongEdge, Mm::mmSkew, "zkosit obrázek"},
    {"ScaleCorner", plHandle, 2, true, twAway, Mm::mmSkew, "zešikmit obrázek"},
};

class PictureDrag : public PictureMode, public ::testing::WithParamInterface<TDragCase>
{
};

// The status line during the drag tells what the release gives; only the
// release changes the picture and records the step under the grip's hint.
TEST_P(PictureDrag, ShowsTheChangeOnTheStatusLineAndRecordsItAtTheRelease)
{
    const TDragCase& c = GetParam();
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    const auto p = Obj(mode);
    const TMapCoordF o = PointMode::O;
    TMapCoordF from;
    switch (c.Place) {
    case plOrigin: from = o; break;
    case plInside: from = OnPicture(mode, 0.2, 0.2); break;
    case plOutside: from = OnPicture(mode, 0.2, 2.5); break;
    default: from = Handle(mode, c.Handle); break;
    }
    TMapCoordF to;
    switch (c.Toward) {
    case twShift: to = TMapCoordF(from.Y + 8, from.X + 9); break;
    case twQuarterTurn: to = TMapCoordF(o.Y - (from.X - o.X), o.X + (from.Y - o.Y)); break;
    case twAway: to = TMapCoordF(o.Y + 1.5 * (from.Y - o.Y), o.X + 1.5 * (from.X - o.X)); break;
    case twAlongEdge: {
        const TDynCoordFArray f = p->Border();
        const TMapCoordF a = f[c.Handle / 2], b = f[(c.Handle / 2 + 1) % 4];
        const double l = std::hypot(b.Y - a.Y, b.X - a.X);
        to = TMapCoordF(from.Y + 8 * (b.Y - a.Y) / l, from.X + 8 * (b.X - a.X) / l);
        break;
    }
    }
    const QByteArray before = Bytes(mode->GetGrfObject());
    mode->PointingDeviceDown(Win(), from, c.Shift);
    ASSERT_EQ(mode->MovingMode(), c.Mode);
    mode->PointingDeviceMove(Win(), to, c.Shift);
    EXPECT_EQ(Bytes(mode->GetGrfObject()), before);
    EXPECT_EQ(mode->MemoryIndex(), 0);
    ASSERT_FALSE(Status().isEmpty());
    const QString status = Status().last();
    mode->PointingDeviceUp(Win(), to, c.Shift);
    EXPECT_EQ(mode->MovingMode(), Mm::mmNone);
    EXPECT_EQ(mode->MemoryIndex(), 1);
    EXPECT_EQ(mode->UndoCaption(), cz(c.Caption));
    EXPECT_NE(Bytes(mode->GetGrfObject()), before);
    const QString moved = FormatCoordM(TMapCoordF(to.Y - from.Y, to.X - from.X), QStringLiteral("dY=%s, dX=%s"));
    switch (c.Mode) {
    case Mm::mmOrigin:
        EXPECT_EQ(status, cz("posunout střed o ") + moved);
        EXPECT_NEAR(p->GetOrigin().Y, o.Y + 8, 1e-6);
        EXPECT_NEAR(p->GetOrigin().X, o.X + 9, 1e-6);
        break;
    case Mm::mmMove:
        EXPECT_EQ(status, cz("posunout o ") + moved);
        EXPECT_NEAR(p->GetOrigin().Y, o.Y + 8, 1e-6);
        EXPECT_NEAR(p->GetOrigin().X, o.X + 9, 1e-6);
        EXPECT_NEAR(p->GetWidth(), 80, 1e-4);
        break;
    case Mm::mmRotation:
        EXPECT_EQ(status, cz("natočit na ") + FormatAngle(afDeg, 1, true, p->GetRotation()));
        EXPECT_NEAR(std::fabs(std::sin(p->GetRotation())), 1, 1e-4);
        EXPECT_EQ(p->GetOrigin(), o);
        break;
    case Mm::mmDiamond:
        EXPECT_EQ(status, cz("šířka na ") + FormatDistance(cfJTSKmm, p->GetWidth()) + cz(", výška na ") +
                              FormatDistance(cfJTSKmm, p->GetHeight()));
        if (c.Handle % 2 == 0) {
            // A corner keeps the proportions; the opposite corner stays.
            EXPECT_NEAR(p->GetWidth(), 100, 1e-3);
            EXPECT_NEAR(p->GetHeight(), 25, 1e-3);
        } else {
            // The edge goes with the pointer; the opposite edge stays.
            EXPECT_NEAR(p->GetWidth(), 100, 1e-3);
            EXPECT_NEAR(p->GetHeight(), 20, 1e-4);
        }
        break;
    case Mm::mmSkew:
        EXPECT_EQ(status, cz("zkosení na ") + PercentToStr(p->GetSkew()));
        if (c.Handle % 2 == 0) {
            // A corner with Shift scales evenly about the origin.
            EXPECT_NEAR(p->GetWidth(), 120, 1e-3);
            EXPECT_NEAR(p->GetHeight(), 30, 1e-3);
            EXPECT_NEAR(p->GetOrigin().Y, o.Y, 1e-4);
            EXPECT_NEAR(p->GetOrigin().X, o.X, 1e-4);
            EXPECT_NEAR(p->GetSkew(), 0, 1e-6);
        } else
            EXPECT_GT(std::fabs(p->GetSkew()), 0.1);
        break;
    default:
        ADD_FAILURE() << "no drag";
    }
    // The lock follows the aspect after each release.
    EXPECT_EQ(mode->GetLockAspect(), p->IsAspect());
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureDrag, ::testing::ValuesIn(DragCases),
                         [](const ::testing::TestParamInfo<TDragCase>& I) { return std::string(I.param.Name); });

struct TSnapCase
{
    const char* Name;
    double NewHeight; // where the drag leaves the upper edge
    double Expected;
    bool Lock;
};

void PrintTo(const TSnapCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

const TSnapCase SnapCases[] = {
    {"WithinReachAbove", 21.5, 20, true},
    {"WithinReachBelow", 17, 20, true},
    {"OutOfReach", 27, 27, false},
};

class PictureSnap : public PictureMode, public ::testing::WithParamInterface<TSnapCase>
{
};

// A stretch of a distorted picture near the raster's aspect snaps to it
// (whatever the lock says), and the lock follows.
TEST_P(PictureSnap, AStretchNearTheRastersAspectSnapsToIt)
{
    const TSnapCase& c = GetParam();
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    const auto p = Obj(mode);
    p->SetHeight(36);
    mode->SetLockAspect(false);
    ASSERT_FALSE(mode->GetLockAspect());
    // Handle 1 drags the edge at the start of the height; the other stays.
    const TMapCoordF from = Handle(mode, 1);
    const double fixed = 2 * PointMode::O.X - from.X;
    const TMapCoordF to(from.Y, fixed - (fixed - from.X) / 36 * c.NewHeight);
    Drag(mode, from, to);
    EXPECT_NEAR(p->GetHeight(), c.Expected, 1e-3);
    EXPECT_NEAR(p->GetWidth(), 80, 1e-3);
    EXPECT_EQ(mode->GetLockAspect(), c.Lock);
    EXPECT_EQ(p->IsAspect(), c.Lock);
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureSnap, ::testing::ValuesIn(SnapCases),
                         [](const ::testing::TestParamInfo<TSnapCase>& I) { return std::string(I.param.Name); });

// A refused release ends the drag without a change and without a step; its
// transformation does not come back with the next release.
TEST_F(PictureMode, ARefusedReleaseChangesNothingThenOrLater)
{
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    const QByteArray before = Bytes(mode->GetGrfObject());
    const int releases = Pointer->Releases;
    Pointer->RefuseRelease = true;
    Drag(mode, OnPicture(mode, 0.2, 0.2), TMapCoordF(PointMode::O.Y + 30, PointMode::O.X + 30));
    EXPECT_EQ(Pointer->Releases, releases + 1);
    EXPECT_EQ(mode->MovingMode(), Mm::mmNone);
    EXPECT_EQ(Bytes(mode->GetGrfObject()), before);
    EXPECT_EQ(mode->MemoryIndex(), 0);
    Pointer->RefuseRelease = false;
    // A click inside: a move by nothing.
    Click(mode, OnPicture(mode, 0.2, 0.2));
    EXPECT_EQ(mode->MemoryIndex(), 1);
    EXPECT_EQ(Obj(mode)->GetOrigin(), PointMode::O);
    EXPECT_EQ(Obj(mode)->GetWidth(), 80.f);
}

// A press that starts no drag leaves the release nothing to record.
TEST_F(PictureMode, AReleaseAfterAPressWithoutDragRecordsNothing)
{
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    mode->SetMode(epimMatch);
    const TMapCoordF outside = OnPicture(mode, 0.2, 2.5);
    mode->PointingDeviceDown(Win(), outside, false);
    EXPECT_EQ(mode->MovingMode(), Mm::mmNone);
    mode->PointingDeviceUp(Win(), outside, false);
    EXPECT_EQ(mode->MemoryIndex(), 0);
    EXPECT_TRUE(mode->MatchPoint(1).IsNull());
    // Without a raster only the hint speaks.
    mode->Clear();
    Click(mode, PointMode::O);
    const int steps = mode->MemoryIndex();
    Click(mode, PointMode::O);
    EXPECT_EQ(mode->MemoryIndex(), steps);
    EXPECT_EQ(mode->Hint(), cz("vyberte soubor s obrázkem"));
}

// The first press places the centre and beeps, without a drag.
TEST_F(PictureMode, TheFirstPressPlacesTheCentre)
{
    auto mode = StartPicture();
    ASSERT_TRUE(mode);
    EXPECT_FALSE(mode->IsActiveRect());
    const TMapCoordF at(1000, 2010);
    mode->PointingDeviceDown(Win(), at, false);
    EXPECT_EQ(mode->MovingMode(), Mm::mmNone);
    EXPECT_EQ(Obj(mode)->GetOrigin(), at);
    ASSERT_EQ(Sound->Beeps.size(), 1);
    EXPECT_EQ(Sound->Beeps[0], btInsertPoint);
    EXPECT_EQ(mode->UndoCaption(), cz("umístit výchozí bod obrázku"));
    mode->PointingDeviceUp(Win(), at, false);
    EXPECT_EQ(mode->MemoryIndex(), 1);
}

// A snap moves the centre onto the snapped point.
TEST_F(PictureMode, ASnapMovesTheCentre)
{
    auto mode = PlacedPicture();
    ASSERT_TRUE(mode);
    const TMapCoordF at(1005, 2031);
    mode->SnapTo(Win(), at, stClick, TSnapInfo());
    EXPECT_EQ(Obj(mode)->GetOrigin(), at);
    EXPECT_EQ(Obj(mode)->GetWidth(), 80.f);
    EXPECT_EQ(mode->MemoryIndex(), 1);
    EXPECT_EQ(mode->UndoCaption(), cz("posunout střed obrázku"));
}

} // namespace

} // namespace editpictureframetest

namespace editpictureframetest {

namespace {

int NonWhite(const QImage& Image)
{
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            n += (Image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu;
    return n;
}

// The picture with its frame and the eight black markers of its handles;
// nothing at all before the centre is placed or while the raster is empty.
TEST_F(PictureMode, PaintsThePictureWithTheMarkersOfItsHandlesOnlyWhenComplete)
{
    auto mode = StartPicture();
    ASSERT_TRUE(mode);
    mode->LoadPicture(WritePng(400, 100));
    EXPECT_EQ(NonWhite(Paint(mode)), 0);
    auto placed = PlacedPicture();
    ASSERT_TRUE(placed);
    const QImage image = Paint(placed);
    for (int h = 0; h < 8; ++h)
        EXPECT_EQ(PixelAt(image, Handle(placed, h)) | 0xFF000000u, 0xFF000000u) << h;
    const QRgb inside = PixelAt(image, OnPicture(placed, 0.25, 0.25));
    EXPECT_TRUE(Near(inside, Quarter[0]) || Near(inside, Quarter[1]) || Near(inside, Quarter[2]) ||
                Near(inside, Quarter[3]))
        << std::hex << inside;
    placed->Clear();
    Click(placed, PointMode::O);
    EXPECT_EQ(NonWhite(Paint(placed)), 0);
}

} // namespace

} // namespace editpictureframetest
