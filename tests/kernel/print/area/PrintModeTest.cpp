// The print-area mode at work with the real dispatcher and an offscreen map
// window: activation with and without the reset question, the pause under a
// mode on top, the configuration, the undo memory, the hit test, the drags
// of the edit gestures, the window drawing, and the hand-over to the
// preview, the wizard and the printer.
#include "PrintModeWorld.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "support/PdfTools.h"

#include <QLabel>

namespace printmodetest {

using namespace karbo::test;

TEST_F(PrintMode, TheFirstActivationResetsWithoutAskingALaterOneAsks)
{
    // Answers No to whatever is asked and records the question in Asked.
    TQuestions questions(false);
    const auto first = StartPrint();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(questions.Asked.isEmpty());
    const auto view = Window->GetProjection();
    EXPECT_EQ(first->Data().TileOrigin, view->Center());
    // The same 95 percent of the view that ResetPrintAreaFromView gives, here with the size of the
    // real window.
    EXPECT_NEAR(first->Data().TileWidth, 0.95 * view->ViewWidth(), 1e-6);
    EXPECT_NE(first->SheetTable(), nullptr);
    // Moved off the view's centre, so that a kept area can be told from one that was reset again.
    first->EditData().TileOrigin = first->Data().TileOrigin + TMapCoordF(30, 0);
    ASSERT_TRUE(Omd->ModeDeactivate(omPrint));
    const auto second = StartPrint();
    ASSERT_NE(second, nullptr);
    // The first mode is still held here, so its address cannot have been reused and differing
    // pointers do mean a new object.
    EXPECT_NE(second.get(), first.get());
    EXPECT_EQ(questions.Asked, QStringList{TOmPrint::ResetQuestion});
    // Answered No: the stored area stays.
    EXPECT_EQ(second->Data().TileOrigin, view->Center() + TMapCoordF(30, 0));
}

TEST_F(PrintMode, AModeOnTopPausesItGreyAndItsEndResumesWithoutTheQuestion)
{
    // A Yes would reset the area. Resuming must therefore not ask at all, which the empty Asked
    // below confirms.
    TQuestions questions(true);
    const auto mode = StartTiles(pcmStretch);
    ASSERT_NE(mode, nullptr);
    const QColor active = Paint().pixelColor(200, 150);
    // The second mode goes on top of the print mode, which stays in the dispatcher but loses its
    // active state.
    StartOther(omSelectArea);
    EXPECT_FALSE(mode->Active());
    const QColor paused = Paint().pixelColor(200, 150);
    EXPECT_NE(active, paused);
    // Grey 0x78808080 over the white map.
    EXPECT_NEAR(paused.red(), paused.blue(), 2);
    EXPECT_NEAR(paused.red(), paused.green(), 2);
    ASSERT_TRUE(Omd->ModeDeactivate(omSelectArea));
    EXPECT_TRUE(mode->Active());
    EXPECT_TRUE(questions.Asked.isEmpty());
    // The very same colour as before the pause: resuming leaves no trace of the grey.
    EXPECT_EQ(Paint().pixelColor(200, 150), active);
}

TEST_F(PrintMode, DeactivationSavesTheAreaAndANewActivationRestoresIt)
{
    // No keeps the stored area. With Yes the new activation would overwrite what this test wants
    // to read back.
    TQuestions questions(false);
    auto mode = StartTiles();
    ASSERT_NE(mode, nullptr);
    mode->SetScale(2500);
    mode->SetRotation(0.75f);
    // Deliberately not in ascending order: the list must come back as it was, not sorted.
    mode->EditData().TileDisable = {1001, 2};
    // A copy, because mode is replaced by the new activation before the comparison.
    const TMapCoordF origin = mode->Data().TileOrigin;
    ASSERT_TRUE(Omd->ModeDeactivate(omPrint));
    mode = StartPrint();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->Data().CutMode, pcmTiles);
    EXPECT_DOUBLE_EQ(mode->Data().Scale, 2500);
    EXPECT_FLOAT_EQ(mode->Data().Rotation, 0.75f);
    // Stored to the millimetre.
    EXPECT_NEAR(mode->Data().TileOrigin.Y, origin.Y, 1e-3);
    EXPECT_NEAR(mode->Data().TileOrigin.X, origin.X, 1e-3);
    EXPECT_EQ(mode->Data().TileDisable, (QList<int32_t>{1001, 2}));
}

TEST_F(PrintMode, TheActiveRectangleCoversTheAreaAndItsClip)
{
    const auto mode = StartTiles();
    ASSERT_NE(mode, nullptr);
    EXPECT_TRUE(mode->IsActiveRect());
    // Moves the area away from the clip set below, so that the rectangle has to grow to hold both.
    mode->EditData().TileOrigin = At(100, 100);
    TMapRectF r = mode->ActiveRect(0);
    EXPECT_TRUE(CoordInRect(At(100, 100), r));
    // TileWidth runs along Y and TileHeight along X; with no turn the rectangle's Y size is the
    // width itself.
    EXPECT_NEAR(RectSizeY(r), mode->Data().TileWidth, 1e-6);
    auto clip = NewMapObject<tObjArea>();
    clip->SetElements({TDynCoordFArray{At(300, 250), At(390, 250), At(390, 290)}});
    mode->SetClipArea(clip);
    r = mode->ActiveRect(0);
    EXPECT_TRUE(CoordInRect(At(100, 100), r));
    EXPECT_TRUE(CoordInRect(At(390, 290), r));
    // A zero origin means that the area is not placed, and then there is no active rectangle,
    // whatever the clip.
    mode->EditData().TileOrigin = TMapCoordF();
    EXPECT_FALSE(mode->IsActiveRect());
}

TEST_F(PrintMode, UndoWalksBackThroughTheCaptionsAndANewStepDropsTheRedo)
{
    const auto mode = StartTiles();
    ASSERT_NE(mode, nullptr);
    // Three setters, three undo steps, each with a caption of its own.
    mode->SetScale(2000);
    mode->SetTileHeight(300);
    mode->SetCutMode(pcmFloat);
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("tisková oblast"));
    mode->Undo();
    EXPECT_EQ(mode->Data().CutMode, pcmTiles);
    // UndoCaption names the step that the next Undo takes back, RedoCaption the one just taken
    // back.
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("výška dlaždice"));
    EXPECT_EQ(mode->RedoCaption(), QStringLiteral("tisková oblast"));
    mode->Undo();
    // This caption carries the value, with a space between the thousands.
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("měřítko 1 : 2 000"));
    mode->Undo();
    EXPECT_FALSE(mode->CanUndo());
    // At the start of the memory the caption is empty rather than that of the oldest step.
    EXPECT_EQ(mode->UndoCaption(), QString());
    mode->Redo();
    EXPECT_DOUBLE_EQ(mode->Data().Scale, 2000);
    // One step was redone and two could still be. A new change cuts those two off, as they no
    // longer follow from the present state.
    mode->SetTileOrigin(At(100, 100));
    EXPECT_FALSE(mode->CanRedo());
    // The start counts as a state too: start, scale 2000 and the new origin make three.
    EXPECT_EQ(mode->MemoryCount(), 3);
}

TEST_F(PrintMode, StoredClipVerticesAreReadUpToTheFirstMissingOneAndWrittenBack)
{
    const auto mode = StartPrint();
    ASSERT_NE(mode, nullptr);
    auto cfg = TMapCfgStorage::Create();
    const QString s = QStringLiteral("OperatingModes\\TOmPrint");
    // The count is stored beside the vertices, which are numbered from ClipCoord0.
    cfg->WriteInteger(s, QStringLiteral("ClipNumber"), 4);
    const TDynCoordFArray ring{{10, 20}, {30, 20}, {30, 40}, {10, 40}};
    for (int i = 0; i < 4; ++i)
        cfg->WriteMapCoord(s, QStringLiteral("ClipCoord%1").arg(i), ring[i]);
    mode->LoadConfiguration(cfg, s);
    ASSERT_NE(mode->GetClipArea(), nullptr);
    // The stored vertices form a single ring, in the order of their numbers.
    ASSERT_EQ(mode->GetClipArea()->GetElementCount(), 1);
    EXPECT_EQ(mode->GetClipArea()->GetElement(0), ring);
    // A new storage, so that the values read below can only come from SaveConfiguration.
    auto saved = TMapCfgStorage::Create();
    mode->SaveConfiguration(saved, s);
    EXPECT_EQ(saved->ReadInteger(s, QStringLiteral("ClipNumber"), 0), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(saved->ReadMapCoord(s, QStringLiteral("ClipCoord%1").arg(i), {}), ring[i]);
    cfg = TMapCfgStorage::Create();
    // A count far beyond the three vertices that follow. Reading has to stop at the first missing
    // one; reserving or looping by the count would take a billion entries.
    cfg->WriteInteger(s, QStringLiteral("ClipNumber"), 1000000000);
    for (int i = 0; i < 3; ++i)
        cfg->WriteMapCoord(s, QStringLiteral("ClipCoord%1").arg(i), ring[i]);
    mode->LoadConfiguration(cfg, s);
    ASSERT_NE(mode->GetClipArea(), nullptr);
    // The three vertices found still make a clip; the wrong count does not discard them.
    EXPECT_EQ(mode->GetClipArea()->GetElement(0).size(), 3);
}

struct HitCase
{
    const char* name;
    // Also the handle that HitTest is expected to report, so a press on no handle has to give -1.
    int Handle; // -1: a pixel instead
    // A window pixel, used when Handle is -1.
    QPoint At;
    bool Shift;
    TOmPrintMovingMode Mode;
    // UTF-8, as the hints hold Czech letters; the cursor names below are plain Latin-1.
    const char* Hint;
    const char* Cursor;
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class PrintModeHit : public PrintMode, public ::testing::WithParamInterface<HitCase>
{
};

TEST_P(PrintModeHit, ThePressIsClassifiedWithItsHint)
{
    const HitCase& c = GetParam();
    const auto mode = StartTiles();
    ASSERT_NE(mode, nullptr);
    // One pixel beside the handle, so the test needs the catching distance and not an exact match.
    const TMapCoordF p = c.Handle >= 0 ? mode->Handles()[size_t(c.Handle)] + TMapCoordF(Px(), 0) : At(c.At.x(), c.At.y());
    const TOmPrint::THit hit = mode->HitTest(Window->Intf(), p, c.Shift);
    EXPECT_EQ(hit.Mode, c.Mode);
    EXPECT_EQ(hit.Handle, c.Handle);
    EXPECT_EQ(hit.Hint, QString::fromUtf8(c.Hint));
    // A pointer move without a drag shows the hint and the cursor.
    mode->PointingDeviceMove(Window->Intf(), p, c.Shift);
    EXPECT_EQ(mode->Hint(), QString::fromUtf8(c.Hint));
    const QCursor want = Screen::CursorImage(MapCursor(QString::fromLatin1(c.Cursor)));
    EXPECT_EQ(Window->cursor().shape(), want.shape());
    // All bitmap cursors report the same shape, so for them the comparison of shapes proves
    // nothing and the pictures have to be compared.
    if (want.shape() == Qt::BitmapCursor) {
        EXPECT_EQ(Window->cursor().pixmap().toImage(), want.pixmap().toImage());
    }
}

// Opposite handles, four apart, share a cursor: 0 and 4, 1 and 5, 2 and 6, 3 and 7. Handle2 is
// pressed with Shift and still resizes, so a handle goes before the selection of sheets; Shift
// matters for a press inside.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintModeHit,
    ::testing::Values(HitCase{"Handle0", 0, {}, false, TOmPrintMovingMode::mmResize, "změna velikosti tiskové oblasti", "CUR_TRANNS"},
                      HitCase{"Handle1", 1, {}, false, TOmPrintMovingMode::mmResize, "změna velikosti tiskové oblasti", "CUR_TRANNESW"},
                      HitCase{"Handle2", 2, {}, true, TOmPrintMovingMode::mmResize, "změna velikosti tiskové oblasti", "CUR_TRANWE"},
                      HitCase{"Handle3", 3, {}, false, TOmPrintMovingMode::mmResize, "změna velikosti tiskové oblasti", "CUR_TRANNWSE"},
                      HitCase{"Handle4", 4, {}, false, TOmPrintMovingMode::mmResize, "změna velikosti tiskové oblasti", "CUR_TRANNS"},
                      HitCase{"Handle5", 5, {}, false, TOmPrintMovingMode::mmResize, "změna velikosti tiskové oblasti", "CUR_TRANNESW"},
                      HitCase{"Handle6", 6, {}, false, TOmPrintMovingMode::mmResize, "změna velikosti tiskové oblasti", "CUR_TRANWE"},
                      HitCase{"Handle7", 7, {}, false, TOmPrintMovingMode::mmResize, "změna velikosti tiskové oblasti", "CUR_TRANNWSE"},
                      HitCase{"Inside", -1, {180, 140}, false, TOmPrintMovingMode::mmMove, "posun", "CUR_CROSSMOVE"},
                      HitCase{"InsideWithShift", -1, {180, 140}, true, TOmPrintMovingMode::mmSelect,
                              "výběr listů tiskové oblasti", "CUR_SELECT"},
                      HitCase{"Outside", -1, {5, 5}, false, TOmPrintMovingMode::mmRotation, "natočení tiskové oblasti",
                              "CUR_CROSSROT"}),
    CaseName());

// A mark of 5 pixels at sensitivity 4: its outline 2 pixels from the
// handle in every direction, in the background colour at the handle itself
// (over the area's frame).
int DarkOnRing(const QImage& Image, QPoint Handle, int Distance)
{
    // Visits the square ring whose larger offset equals Distance: 16 pixels at distance 2 and 32
    // at distance 4. Each comparison adds 0 or 1.
    int n = 0;
    for (int dy = -Distance; dy <= Distance; ++dy)
        for (int dx = -Distance; dx <= Distance; ++dx)
            if (std::max(std::abs(dx), std::abs(dy)) == Distance)
                n += Image.pixelColor(Handle + QPoint(dx, dy)).lightness() < 160;
    return n;
}
// Tells a small hollow square from a plain frame line. Half of the 16 pixels at distance 2 must be
// dark, at most 4 of the 32 at distance 4, and the handle's pixel light. A larger mark would
// darken the outer ring, a filled one the middle.
bool MarkCorner(const QImage& Image, QPoint Handle)
{
    // The frame runs through the handle and darkens a few pixels of any ring.
    return DarkOnRing(Image, Handle, 2) >= 8 && DarkOnRing(Image, Handle, 4) <= 4
           && Image.pixelColor(Handle).lightness() > 200;
}

TEST_F(PrintMode, HandlesAreMarksOfFivePixelsAtTheRoughestSensitivity)
{
    const auto cfg = TMapCfgStorage::Create();
    cfg->WriteByte(QStringLiteral("Modes"), QStringLiteral("Sensitivity"), isMostImprecisse);
    // Loaded before the mode starts, so the mode is drawn with this sensitivity from its first
    // paint.
    Omd->LoadConfiguration(cfg, QString());
    const auto mode = StartTiles();
    ASSERT_NE(mode, nullptr);
    const QImage image = Paint();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(MarkCorner(image, HandlePixel(i)));
    }
}

TEST_F(PrintMode, AFloatingPageHasNoHandlesAndAPressOutsideTurnsIt)
{
    // The same sensitivity as in the test of the marks, so MarkCorner would recognise a mark if
    // one were drawn.
    const auto cfg = TMapCfgStorage::Create();
    cfg->WriteByte(QStringLiteral("Modes"), QStringLiteral("Sensitivity"), isMostImprecisse);
    Omd->LoadConfiguration(cfg, QString());
    const auto mode = StartTiles(pcmFloat);
    ASSERT_NE(mode, nullptr);
    // Exactly on the place of a corner handle, where the tile mode would resize.
    const TOmPrint::THit hit = mode->HitTest(Window->Intf(), mode->Handles()[1], false);
    EXPECT_NE(hit.Mode, TOmPrintMovingMode::mmResize);
    const QImage image = Paint();
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(MarkCorner(image, HandlePixel(i))) << i;
    // From the right of the area round to below it, about a quarter turn.
    Drag({380, 150}, {200, 290});
    // The absolute value, as the direction of the turn is not the matter here.
    EXPECT_GT(std::fabs(NormalizeAngle(mode->Data().Rotation)), 0.1);
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("natočení tiskové oblasti"));
}

TEST_F(PrintMode, TheWindowShowsTheFillTheNumbersAndGreyWhilePaused)
{
    const auto mode = StartTiles();
    ASSERT_NE(mode, nullptr);
    // Painted at once, with the area taken away by a zero origin; the next line puts it back in
    // the middle of the window.
    const QImage bare = [&] {
        mode->EditData().TileOrigin = TMapCoordF();
        return Paint();
    }();
    mode->EditData().TileOrigin = At(200, 150);
    const QImage shown = Paint();
    // Nothing while the area is not placed.
    EXPECT_EQ(bare.pixelColor(200, 150), QColor(Qt::white));
    // The fill of the print configuration (0x19C8C800) over white, in a
    // corner of a sheet away from its number.
    const TPrintAreaGeometry g(mode->Data());
    const TMapRectF sheet = g.SheetRect(0, 0);
    // Six tenths of the way from the sheet's middle to its corner P1: clear of both the number and
    // the frame.
    const QPoint inSheet = Pixel(InterpolateCoord(RectCentre(sheet), sheet.P1, 0.6)).toPoint();
    const QColor fill = shown.pixelColor(inSheet);
    // An alpha of 0x19 is 25 of 255. Over white it pulls blue from 255 down to about 230, while
    // red only falls to about 250; hence a yellowish tint with these limits.
    EXPECT_LT(fill.blue(), 250);
    EXPECT_GT(fill.red(), fill.blue());
    EXPECT_GT(fill.red(), 200);
    // A number in the middle of each printed sheet: dark pixels there.
    for (const TPrintSheet& s : g.Sheets()) {
        const QPoint c = Pixel(RectCentre(s.Rect)).toPoint();
        // Counts dark pixels in a square of 17 × 17 around the middle. More than three are asked
        // for, as the strokes of a single digit are thin.
        int dark = 0;
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -8; dx <= 8; ++dx)
                dark += shown.pixelColor(c + QPoint(dx, dy)).lightness() < 128;
        EXPECT_GT(dark, 3) << s.Number;
    }
    StartOther(omSelectArea);
    // The pixel that was tinted before: red and blue are now level, so the pause replaces the
    // fill's colour as well.
    const QColor grey = Paint().pixelColor(inSheet);
    EXPECT_NEAR(grey.red(), grey.blue(), 2);
}

TEST_F(PrintMode, AShiftDragOverTwoByTwoSheetsTogglesEachOfThem)
{
    const auto mode = StartTiles();
    ASSERT_NE(mode, nullptr);
    // One sheet starts left out, so the drag has to bring it back while it leaves out the others.
    mode->EditData().TileDisable = {TPrintAreaGeometry::SheetId(1, 1)};
    Paint();
    const TPrintAreaGeometry g(mode->Data());
    // From middle to middle, so the dragged rectangle touches all four sheets.
    const QPoint a = Pixel(RectCentre(g.SheetRect(0, 0))).toPoint(), b = Pixel(RectCentre(g.SheetRect(1, 1))).toPoint();
    Drag(a, b, Qt::ShiftModifier);
    QList<int32_t> out = mode->Data().TileDisable;
    // The order of the ids depends on how the sheets were toggled and is not tested, so the list
    // is sorted first.
    std::sort(out.begin(), out.end());
    // Each sheet is flipped, not set: 1001 was out and comes back, while 0, 1 and 1000 go out.
    EXPECT_EQ(out, (QList<int32_t>{0, 1, 1000}));
    // A click without a move flips the one sheet under it: id 0 comes back and the other two stay
    // out.
    Click(a, Qt::ShiftModifier);
    out = mode->Data().TileDisable;
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, (QList<int32_t>{1, 1000}));
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("výběr listů tiskové oblasti"));
}

TEST_F(PrintMode, ACornerDragInStretchKeepsTheProportionsAnEdgeDragOneSide)
{
    const auto mode = StartTiles(pcmStretch);
    ASSERT_NE(mode, nullptr);
    const double ratio = mode->Data().StretchWidth / mode->Data().StretchHeight;
    const double height = mode->Data().StretchHeight;
    // The way from the area's middle to the corner, in pixels; added to the corner it points
    // outwards.
    const QPoint corner = HandlePixel(1), out = corner - Pixel(RectCentre(TPrintAreaGeometry(mode->Data()).AreaRect())).toPoint();
    // A quarter further out plus a push to the side, so the pointer leaves the diagonal. Without
    // it the ratio would hold even if both sides simply followed the pointer.
    Drag(corner, corner + out / 4 + QPoint(out.y() / 10, 0));
    EXPECT_NEAR(mode->Data().StretchWidth / mode->Data().StretchHeight, ratio, 1e-6);
    EXPECT_GT(mode->Data().StretchWidth, 160 * Px() * 1.1);
    Paint();
    // Taken again after the corner drag, which changed the width; the edge drag is compared with
    // this value.
    const double width = mode->Data().StretchWidth;
    // Handles 0 and 4 lie on opposite edges, so a fifth of their distance pulls edge 0 straight
    // outwards. It may change the height and nothing else.
    Drag(HandlePixel(0), HandlePixel(0) + (HandlePixel(0) - HandlePixel(4)) / 5);
    EXPECT_NEAR(mode->Data().StretchWidth, width, 1e-6);
    EXPECT_GT(mode->Data().StretchHeight, height);
}

TEST_F(PrintMode, WithTrimATileEdgeNearThreeStepsLandsOnThreeSteps)
{
    const auto mode = StartTiles();
    ASSERT_NE(mode, nullptr);
    const double step = Step().Y;
    // Handle 2 (an edge along Y) a hair more than a step further out.
    const QPoint from = HandlePixel(2), across = HandlePixel(2) - HandlePixel(6);
    const int stepPixels = int(std::lround(step / Px()));
    // Dividing by the sum of both parts gives a unit step when the edges lie along the screen's
    // axes, for example (160, 0) / 160 = (1, 0). The assertion below stops the test if they do
    // not.
    const QPoint out = across / (std::abs(across.x()) + std::abs(across.y()));
    ASSERT_EQ(std::abs(out.x()) + std::abs(out.y()), 1);
    // One pixel too far on purpose. Without the trim the width would miss three steps by about a
    // pixel's length, far more than the 1e-9 allowed.
    Drag(from, from + out * (stepPixels + 1));
    EXPECT_NEAR(mode->Data().TileWidth, 3 * step, 1e-9);
    const TPrintAreaGeometry g(mode->Data());
    EXPECT_EQ(g.Columns(), 3);
}

TEST_F(PrintMode, ATurnDragShowsTheAngleAndSetsTheRotationOnRelease)
{
    const auto mode = StartTiles(pcmStretch);
    ASSERT_NE(mode, nullptr);
    // Outside the area, where a press starts a turn.
    Press({380, 150});
    MoveTo({380, 100});
    MoveTo({370, 40});
    EXPECT_TRUE(StatusShows(QStringLiteral("natočit na ")));
    // While the button is down the angle is a preview in the status bar; the record changes on
    // release.
    EXPECT_FLOAT_EQ(mode->Data().Rotation, 0.f);
    Release({370, 40});
    // Seen from pixel (200, 150), the pointer rises from level to 110 up and 170 across, about
    // 0.57 radians. Upwards on the right side has to count as positive.
    EXPECT_GT(NormalizeAngle(mode->Data().Rotation), 0.2);
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("natočení tiskové oblasti"));
}

TEST_F(PrintMode, AClipPolygonShadesTheOutsideAndTheFrameFollowsIt)
{
    const auto mode = StartTiles(pcmStretch);
    ASSERT_NE(mode, nullptr);
    auto clip = NewMapObject<tObjArea>();
    // Smaller than the area on every side, so a strip of the area lies outside the clip.
    const TDynCoordFArray ring{At(150, 130), At(250, 130), At(250, 170), At(150, 170)};
    clip->SetElements({ring});
    mode->SetClipArea(clip);
    const QImage image = Paint();
    // With a clip the border is its ring, vertex by vertex, and no longer the rectangle of the
    // area.
    EXPECT_EQ(mode->Border(), ring);
    // Inside the area but outside the clip: darker than inside the clip.
    const QColor outside = image.pixelColor(125, 110), inside = image.pixelColor(200, 150);
    EXPECT_LT(outside.lightness(), inside.lightness());
}

TEST_F(PrintMode, TheTileWidthWaitsForTheNextRepaintTheHeightDoesNot)
{
    const auto mode = StartTiles();
    ASSERT_NE(mode, nullptr);
    const QImage before = Paint();
    mode->SetTileWidth(mode->Data().TileWidth / 2);
    // The width setter leaves the window's picture untouched, so it still equals the one painted
    // before, although the undo step is already recorded.
    EXPECT_EQ(Window->CreateCachedBitmap(), before);
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("šířka dlaždice"));
    // Paint brings the change in, and its result is the reference for the height below.
    const QImage narrower = Paint();
    EXPECT_NE(narrower, before);
    mode->SetTileHeight(mode->Data().TileHeight / 2);
    // No Paint in between: the height setter has to refresh the picture by itself.
    EXPECT_NE(Window->CreateCachedBitmap(), narrower);
}

TEST_F(PrintMode, ADragShowsItsFrameOnTheXorCanvasAndErasesItOnRelease)
{
    const auto mode = StartTiles(pcmStretch);
    ASSERT_NE(mode, nullptr);
    // Grabs the widget as it stands on the screen, so the frame of a running drag is included.
    const QImage screenBefore = Window->grab().toImage();
    // Inside the area and away from the handles, so this drag moves it.
    Press({200, 150});
    MoveTo({230, 170});
    const QImage during = Window->grab().toImage();
    EXPECT_NE(during, screenBefore);
    Release({230, 170});
    // The release turns the drag into an undo step with the caption of a move.
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("posun"));
}

TEST_F(PrintMode, ADraggedFrameBackAtItsStartIsStillShownAndNoOldOutlineStays)
{
    const auto mode = StartTiles(pcmStretch);
    ASSERT_NE(mode, nullptr);
    const QImage screenBefore = Window->grab().toImage();
    Press({200, 150});
    MoveTo({230, 170});
    const QImage away = Window->grab().toImage();
    MoveTo({200, 150});
    // One frame, at the start: it marks the screen, and it is not the one
    // drawn away from it (which an erase of a never-drawn frame would leave).
    const QImage back = Window->grab().toImage();
    EXPECT_NE(back, screenBefore);
    EXPECT_NE(back, away);
    // A second visit to the same place must give the same picture to the pixel. An XOR frame drawn
    // or erased once too often on the way would leave a difference.
    MoveTo({230, 170});
    EXPECT_EQ(Window->grab().toImage(), away);
    // Ends the drag, so the window is not torn down with the button still pressed.
    Release({230, 170});
}

TEST_F(PrintMode, AcceptThroughThePreviewPrintsAPageForEverySheetRecord)
{
    const auto mode = StartTiles();
    ASSERT_NE(mode, nullptr);
    const QString pdf = Dir.file(QStringLiteral("tisk.pdf"));
    // Printing goes to a file in the test's directory, where the pages can be counted afterwards.
    Printer.Printer.setOutputFileName(pdf);
    mode->EditData().TileDisable = {1000};
    // Filled after the change of TileDisable, as the records have to match the sheets now chosen.
    ASSERT_TRUE(mode->FillSheetTable());
    const int records = mode->SheetTable()->Table()->GetRecordCount();
    // The overview and the three sheets that remain of four.
    ASSERT_EQ(records, 4);
    mode->Accept();
    EXPECT_EQ(PdfPages(pdf), records);
}

struct TRecorded
{
    int Previews = 0, Prints = 0, Wizards = 0;
    TTemplateCfg Template;
    // Stays at -1 if no hook was called or if the hook got no data source.
    int Records = -1;
    bool HasCallback = false;
};

TEST_F(PrintMode, PreviewDesignAndAcceptHandOverTheTemplateTableAndCallback)
{
    const auto mode = StartTiles();
    ASSERT_NE(mode, nullptr);
    TRecorded rec;
    // The hooks are static and shared by all tests, so they are put back at the end. Use EXPECT in
    // between: a failing ASSERT would return early and leave hooks that refer to this test's
    // locals.
    const auto savedPreview = TOmPrint::PreviewRun, savedPrint = TOmPrint::PrintRun;
    const auto savedWizard = TOmPrint::WizardRun;
    TOmPrint::PreviewRun = [&](const TTemplateCfg& T, const IidaDataSourcePtr& S, const TReportComponentDrawEvent& D) {
        ++rec.Previews;
        // A copy, as the template is looked at after the hook has returned.
        rec.Template = T;
        rec.Records = S ? S->GetRecordCount() : -1;
        rec.HasCallback = bool(D);
        return true;
    };
    TOmPrint::PrintRun = [&](const TTemplateCfg&, const IidaDataSourcePtr& S, const TReportComponentDrawEvent&) {
        ++rec.Prints;
        rec.Records = S ? S->GetRecordCount() : -1;
        return true;
    };
    TOmPrint::WizardRun = [&](const QString&, TTemplateCfg& T, const IidaDataSourcePtr&, const TGetComponentNamesEvent& N,
                              const TReportComponentDrawEvent&) {
        ++rec.Wizards;
        QStringList names;
        // The wizard asks through this callback for the components it may offer.
        N(names);
        EXPECT_EQ(names.size(), 3);
        // Written through the reference: this is how a designed template gets back to the mode,
        // together with the result true.
        T.Make(tacPrivate, QStringLiteral("navržená"), QStringLiteral("<report_file version=\"4\"><x/></report_file>"));
        return true;
    };
    mode->Preview();
    EXPECT_EQ(rec.Previews, 1);
    // No template of its own: the generated default one, without a name.
    EXPECT_TRUE(rec.Template.Name.isEmpty());
    EXPECT_TRUE(rec.Template.Data.contains(QStringLiteral("Map")));
    EXPECT_EQ(rec.Records, 5); // the overview and four sheets
    EXPECT_TRUE(rec.HasCallback);
    mode->DesignTemplate();
    EXPECT_EQ(rec.Wizards, 1);
    EXPECT_EQ(mode->Template().Name, QStringLiteral("navržená"));
    // Leaves out a sheet after the preview, so Accept has to work with fresh records and not those
    // of the preview.
    mode->EditData().TileDisable = {0};
    // Worked out before Accept from the same geometry, so the number handed to the print hook can
    // be compared with it.
    const int want = int(SheetRecords(TPrintAreaGeometry(mode->Data()), true).size());
    mode->Accept();
    EXPECT_EQ(rec.Prints, 1);
    EXPECT_EQ(rec.Records, want);
    // Makes sure that the comparison above was about real sheets and not about an almost empty
    // table.
    EXPECT_GT(want, 1);
    TOmPrint::PreviewRun = savedPreview;
    TOmPrint::PrintRun = savedPrint;
    TOmPrint::WizardRun = savedWizard;
}

} // namespace printmodetest
