// The map window offscreen over layers that fill known rectangles: its
// pictures, redraw order, quick identification, view memory, configuration,
// flashing and life.
#include "MapWindowFixture.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "support/ShownMessages.h"

#include <QCloseEvent>
#include "kernel/forms/MapGUITool.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QPaintEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QResizeEvent>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <cmath>

namespace mapwindowtest {

namespace {

using namespace karbo::test;

// The tests put rectangles of known colour into a fixture's layers, let the window draw them, and
// read single pixels of its separate pictures: the map, the identification picture with one colour
// per object, the selection and the composed result. Hooks on the layers call back into the window
// in the middle of a drawing to try nested redraws. Other tests follow the remembered views, what
// a window writes to and reads from its configuration, and its place among other windows. Map
// points are made from pixels through the current projection, so they are taken before a resize or
// zoom. Tests that create further windows set the application state before those windows are
// destroyed, because a window's end is recorded differently when the program itself ends.
QString u(const char* s) { return QString::fromUtf8(s); }

// ---- redraw ----------------------------------------------------------------------------

TEST(MapWindowRedraw, StepsComeInTheirOrder)
{
    TMapWindowFixture f;
    f.Add(f.Rect(ltGrf, u("Mapa"), 1, 10, 10, 50, 50, Red));
    f.Layer(ltGrf).ActiveFile = true;
    // Something must be selected in the active file, or the second, quick part of the log would
    // not come.
    f.Layer(ltGrf).Selected = 2;
    // An error left from an earlier drawing. The log's "report 0" proves that the report is
    // emptied before the layers draw.
    f.Paint->GetDrawingReport()->Add(u("stará chyba"));
    f.Window->RedrawMap();
    // The map comes whole first, from start to stop, then the selection as a redraw of its own,
    // and the overlays of the modes last, on top of both. The progress captions count windows from
    // 1, the log from 0.
    EXPECT_EQ(f.Log, (QStringList{u("outline clear 0"), u("start Kreslení - okno č. 1"), u("step Aplikační soubory"),
                                  u("draw GRF window 0 report 0"), u("step Vyprázdnění zásobníku"), u("stop"),
                                  u("start Rychlá obnova - okno č. 1"), u("step Vybrané objekty"),
                                  u("select window 0 in Rychlá obnova - okno č. 1"), u("stop"),
                                  u("modes window 0")}));
}

TEST(MapWindowRedraw, PicturesHoldTheObjectsAndTheirIdentificationColours)
{
    TMapWindowFixture f;
    f.Add(f.Rect(ltGrf, u("Mapa"), 7, 10, 10, 50, 50, Red));
    f.Add(f.Rect(ltGrf, u("Mapa"), 8, 100, 100, 150, 150, Blue));
    f.Window->RedrawMap();
    EXPECT_EQ(f.Shown(30, 30), Red);
    EXPECT_EQ(f.Shown(120, 120), Blue);
    EXPECT_EQ(f.Shown(300, 250), White);
    // An object's colour comes from its place in the identification table, in the order of
    // drawing: object 7 is entry 0, object 8 is entry 1.
    EXPECT_EQ(f.Window->IdentBmp().pixel(30, 30), TMapCanvasWindow::IdentColor(0));
    EXPECT_EQ(f.Window->IdentBmp().pixel(120, 120), TMapCanvasWindow::IdentColor(1));
    // Only the alpha byte is compared: zero means that no object lies there, whatever the other
    // bits are.
    EXPECT_EQ(f.Window->IdentBmp().pixel(300, 250) & 0xFF000000u, 0u);
    ASSERT_EQ(f.Window->QuickCount(), 2);
    EXPECT_EQ(f.Window->QuickEntry(1).Idt.Number, 8);
    EXPECT_EQ(f.Window->QuickEntry(1).TableName, u("Mapa"));
    // No selection: no copy of the map for it.
    EXPECT_TRUE(f.Window->SelectBmp().isNull());
    EXPECT_FALSE(f.Window->CreateCachedBitmap().isNull());
}

// Something the selection's drawing runs (a progress step, a record read
// for a label) may ask the window to draw the selection again before the
// first drawing is done: both finish on a picture of their own, and the
// window shows the selection whole.
TEST(MapWindowRedraw, ASelectionRedrawAskedForWhileTheSelectionDrawsFinishesBothWhole)
{
    TMapWindowFixture f;
    f.Add(f.Rect(ltGrf, u("Mapa"), 7, 10, 10, 50, 50, Red));
    TShapeLayer& grf = f.Layer(ltGrf);
    grf.ActiveFile = true;
    grf.Selected = 1;
    // The selection reaches almost to the window's corner, so a drawing cut off halfway would show
    // at pixel (380, 280).
    grf.SelectShapes << f.Rect(ltGrf, u("Mapa"), 7, 100, 100, 390, 290, Blue);
    int nested = 0;
    grf.OnDrawSelect = [&] {
        // Only the first call asks for the nested drawing; without the counter each drawing would
        // start another without end.
        if (nested++ == 0)
            f.Window->RedrawSelect();
    };
    f.Window->RedrawMap();
    // The hook ran at least for the outer drawing and for the one nested in it.
    EXPECT_GE(nested, 2);
    EXPECT_EQ(f.Shown(30, 30), Red);
    EXPECT_EQ(f.Shown(200, 200), Blue);
    EXPECT_EQ(f.Window->SelectBmp().pixel(380, 280), Blue);
    // The selection has a picture of its own; the map's picture below stays as the layers drew it.
    EXPECT_EQ(f.Window->MapBmp().pixel(200, 200), White);
}

// A redraw draws over the pictures of the last one: what changed shows,
// nothing of the last picture stays, and a picture held elsewhere keeps
// what it showed.
TEST(MapWindowRedraw, ARedrawOverTheLastPicturesShowsOnlyTheNewStateAndLeavesHeldCopiesAlone)
{
    TMapWindowFixture f;
    f.Add(f.Rect(ltGrf, u("Mapa"), 7, 10, 10, 50, 50, Red));
    f.Window->RedrawMap();
    // A QImage copy shares its pixels until one side writes. The next redraw draws over the
    // window's picture, so it must part from this copy first.
    const QImage heldMap = f.Window->MapBmp();
    const QImage heldIdent = f.Window->IdentBmp();
    f.Layer(ltGrf).Shapes.clear();
    f.Add(f.Rect(ltGrf, u("Mapa"), 8, 100, 100, 150, 150, Blue));
    f.Window->RedrawMap();
    EXPECT_EQ(f.Shown(30, 30), White);
    EXPECT_EQ(f.Shown(120, 120), Blue);
    EXPECT_EQ(f.Window->MapBmp().pixel(30, 30), White);
    EXPECT_EQ(f.Window->IdentBmp().pixel(30, 30) & 0xFF000000u, 0u);
    // The table starts from zero again, so object 8 now has the colour that object 7 had.
    EXPECT_EQ(f.Window->IdentBmp().pixel(120, 120), TMapCanvasWindow::IdentColor(0));
    EXPECT_EQ(heldMap.pixel(30, 30), Red);
    EXPECT_EQ(heldMap.pixel(120, 120), White);
    EXPECT_EQ(heldIdent.pixel(30, 30), TMapCanvasWindow::IdentColor(0));
    // A third redraw, with nothing held, reuses the pictures and is the same.
    const QImage shown = f.Window->CreateCachedBitmap();
    f.Window->RedrawMap();
    // Compares whole pictures: anything left from the drawing before, or blended twice, would make
    // them differ.
    EXPECT_EQ(f.Window->CreateCachedBitmap(), shown);
}

// A red square of the active file, selected: its selection draws it green.
void AddSelectedSquare(TMapWindowFixture& f)
{
    // Red in the map and green in the selection at the same pixels, so the colour shown tells
    // whether the selection was composed over the map.
    f.Add(f.Rect(ltGrf, u("Mapa"), 1, 10, 10, 50, 50, Red));
    TShapeLayer& grf = f.Layer(ltGrf);
    grf.ActiveFile = true;
    grf.Selected = 1;
    grf.SelectShapes << f.Rect(ltGrf, u("Mapa"), 1, 10, 10, 50, 50, Green);
}

TEST(MapWindowRedraw, SelectionIsLeftToARunningEditModeAndDrawnAfterIt)
{
    TMapWindowFixture f;
    AddSelectedSquare(f);
    // While this mode runs the redraw leaves the selection out, so the map's own red is what
    // shows.
    f.Omd->Running = {omEditLine};
    f.Window->RedrawMap();
    EXPECT_FALSE(f.Log.join('\n').contains(u("select window")));
    EXPECT_EQ(f.Shown(30, 30), Red);
    f.Omd->Running = {};
    // The selection alone is enough to catch up once the mode has ended; the map is not drawn
    // again.
    f.Window->RedrawSelect();
    EXPECT_EQ(f.Shown(30, 30), Green);
    EXPECT_EQ(f.Window->MapBmp().pixel(30, 30), Red);
}

TEST(MapWindowRedraw, TheStatusBarFollowsOnceTheNewPictureIsComposed)
{
    TMapWindowFixture f;
    AddSelectedSquare(f);
    uint32_t shownAtStatus = 0;
    // The hook looks at the composed picture at the very moment the status bar is updated. It
    // checks for a null picture first, as a pixel can be read only from an existing one.
    f.Gui->Form.OnUpdateStatus = [&] {
        f.Log << u("status");
        shownAtStatus = f.Window->CreateCachedBitmap().isNull() ? 0 : f.Shown(30, 30);
    };
    f.Window->RedrawMap();
    EXPECT_EQ(f.Log.count(u("status")), 1);
    EXPECT_EQ(f.Log.mid(f.Log.size() - 2), (QStringList{u("modes window 0"), u("status")}));
    // Green shows that the selection was already composed when the status bar was updated; red
    // would mean it came too early.
    EXPECT_EQ(shownAtStatus, Green);

    // The highlights alone: the status bar follows them too.
    f.Log.clear();
    shownAtStatus = 0;
    // The layer still counts one object as selected but draws nothing for it, so the map's red has
    // to come through again.
    f.Layer(ltGrf).SelectShapes.clear();
    f.Window->RedrawSelect();
    EXPECT_EQ(f.Log.count(u("status")), 1);
    EXPECT_EQ(f.Log.last(), u("status"));
    EXPECT_EQ(shownAtStatus, Red);

    // Overlays repainted alone leave the status bar as it is.
    f.Log.clear();
    f.Window->RedrawModes();
    EXPECT_EQ(f.Log, QStringList{u("modes window 0")});
}

TEST(MapWindowRedraw, ALargerWindowKeepsTheOldMapCentredWithoutDrawing)
{
    TMapWindowFixture f;
    f.Add(f.Rect(ltGrf, u("Mapa"), 1, 0, 0, 400, 300, Red));
    f.Window->RedrawMap();
    // The map point is taken before the resize, while pixel (200, 150) still stands for it.
    const TMapCoordF inside = f.At(200, 150);
    const int draws = f.Window->RedrawCount();
    // The map of 400 by 300 comes to the middle of 500 by 400: (500 - 400) / 2 = 50 and (400 -
    // 300) / 2 = 50. It covers 50 to 450 across and 50 to 350 down; the rest is margin.
    f.Window->resize(500, 400);
    EXPECT_EQ(f.Window->RedrawCount(), draws);
    EXPECT_EQ(f.Shown(20, 20), White);  // margin
    EXPECT_EQ(f.Shown(60, 60), Red);    // the old map, moved by (50, 50)
    EXPECT_EQ(f.Shown(460, 360), White);
    // Identification takes the offsets into account.
    EXPECT_EQ(f.Window->QuickInfo(inside, {ltGrf}).Idt.Number, 1);
}

TEST(MapWindowRedraw, AnObjectDrawnAfterAResizeLandsOnItsPlaceInTheOldMap)
{
    TMapWindowFixture f;
    f.Add(f.Rect(ltGrf, u("Mapa"), 1, 180, 180, 220, 220, Red));
    f.Window->RedrawMap();
    // Made before the resize, so its corners are the same map points as those of the red square.
    const TShape over = f.Rect(ltGrf, u("Mapa"), 2, 180, 180, 220, 220, Blue);
    f.Window->resize(500, 400);
    ASSERT_EQ(f.Shown(250, 250), Red); // the old map, moved by (50, 50)
    f.Window->DrawObject(
        [&](IMapCanvas& Canvas) {
            Canvas.Brush()->AssignSolid(Blue);
            Canvas.FillPolygons(TLines{over.Ring});
        },
        ocPlain, lrqStandard, true);
    // Drawn at its old pixels the blue square would end at 220 and miss this one; the offset of 50
    // brings it to 230 to 270, right over the red.
    EXPECT_EQ(f.Shown(250, 250), Blue);
    EXPECT_EQ(f.Shown(300, 300), White);
}

TEST(MapWindowRedraw, ANestedRedrawAndAResizeDuringIt)
{
    TMapWindowFixture f;
    f.Add(f.Rect(ltGrf, u("Mapa"), 1, 10, 10, 50, 50, Red));
    int calls = 0;
    f.Layer(ltGrf).OnDraw = [&] {
        // Only the first drawing resizes and redraws; otherwise each nested redraw would start the
        // next.
        if (++calls == 1) {
            f.Window->resize(420, 320);
            f.Window->RedrawMap();
        }
    };
    const int draws = f.Window->RedrawCount();
    f.Window->RedrawMap();
    // The outer redraw and the nested one are both counted, but the layer is drawn just twice: the
    // outer does not start over because of the resize.
    EXPECT_EQ(f.Window->RedrawCount(), draws + 2);
    EXPECT_EQ(calls, 2);
    // The nested redraw made a picture of the new size, and the outer one, finishing later, must
    // not put its smaller one back.
    EXPECT_EQ(f.Window->MapBmp().size(), QSize(420, 320));
    EXPECT_EQ(f.Window->GetProjection()->ClientWidth(), 420);
}

// ---- quick identification --------------------------------------------------------------

struct TQuickCase
{
    const char* name;
    TLayerArray order;       // the window's layers, later ones win
    bool stnIdent;           // the later layer accepts identification
    int expected;            // number of the object found, 0 none
};
void PrintTo(const TQuickCase& c, std::ostream* os) { *os << c.name; }

class MapWindowQuickInfo : public ::testing::TestWithParam<TQuickCase>
{
};

TEST_P(MapWindowQuickInfo, TheLaterLayerWinsOverTheNearerObject)
{
    const TQuickCase& c = GetParam();
    TMapWindowFixture f;
    // Under the pointer an object of the graphic-file layer; three pixels
    // away one of the street layer, drawn later.
    f.Add(f.Rect(ltGrf, u("Mapa"), 1, 98, 98, 102, 102, Red));
    f.Add(f.Rect(ltStn, u("Ulice"), 2, 104, 98, 106, 102, Blue));
    // A layer can refuse identification; its object is drawn all the same but must not be found.
    f.Layer(ltStn).Ident = c.stnIdent;
    f.Window->RedrawMap();
    // Rank comes from the order of the layers passed here and not from the order of drawing: with
    // the two turned round, the object under the pointer wins although the street layer was drawn
    // after it.
    const TSnapInfo info = f.Window->QuickInfo(f.At(100, 100), c.order);
    EXPECT_EQ(info.Idt.Number, c.expected);
    // Nothing found is told by number 0 together with ltNone, so a caller can test either.
    EXPECT_EQ(info.Layer, c.expected == 0 ? ltNone : c.expected == 1 ? ltGrf : ltStn);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapWindowQuickInfo,
    ::testing::Values(TQuickCase{"LaterLayerWins", {ltGrf, ltStn}, true, 2},
                      TQuickCase{"EarlierOrderNearerWins", {ltStn, ltGrf}, true, 1},
                      TQuickCase{"RefusedIdentSkipped", {ltGrf, ltStn}, false, 1},
                      TQuickCase{"LayerNotAskedSkipped", {ltGrf}, true, 1},
                      TQuickCase{"NoLayerAsked", {}, true, 0}),
    [](const auto& Info) { return std::string(Info.param.name); });

TEST(MapWindowQuickInfo, TheSquareFollowsTheSensitivity)
{
    TMapWindowFixture f;
    f.Add(f.Rect(ltGrf, u("Mapa"), 1, 100, 100, 102, 102, Red));
    f.Window->RedrawMap();
    // The sensitivity is read at each query, so no redraw is needed between the two. The pointer
    // is 4 pixels left of the object: too far for the finest setting, near enough for the
    // coarsest.
    f.Omd->Sense = isMostPrecise;
    EXPECT_EQ(f.Window->QuickInfo(f.At(96, 100.5), {ltGrf}).Idt.Number, 0);
    f.Omd->Sense = isMostImprecisse;
    EXPECT_EQ(f.Window->QuickInfo(f.At(96, 100.5), {ltGrf}).Idt.Number, 1);
}

TEST(MapWindowQuickInfo, EntriesOfTablesDrawnInTurnKeepTheirOwnNames)
{
    TMapWindowFixture f;
    const QString mapa = u("Mapa");
    // The list mixes what could confuse stored names: a name repeated in a row, one that comes
    // back after others, an equal text held by a separate string, an empty name, and two layers in
    // turn.
    const QList<TSnapInfo> added = {
        {ltGrf, mapa, {2, 1, 0, 11}, TMapCoordF(1, 2)},     {ltGrf, mapa, {2, 1, 0, 12}, TMapCoordF(3, 4)},
        {ltSgf, u("Síť"), {1, 3, 0, 13}, TMapCoordF(5, 6)}, {ltGrf, u("Mapa"), {2, 1, 0, 14}, TMapCoordF(7, 8)},
        {ltGrf, u("Ulice"), {2, 2, 0, 15}, {}},              {ltSgf, u("Síť"), {1, 3, 0, 16}, {}},
        {ltGrf, QString(), {2, 1, 0, 17}, {}},                {ltGrf, mapa, {2, 1, 0, 18}, {}}};
    // Each addition returns the entry's index, which is also its place in the list.
    for (int i = 0; i < int(added.size()); ++i)
        ASSERT_EQ(f.Window->AddQuick(added[i]), i);
    // Read back only after the last addition, so an entry that merely pointed to the newest name
    // would be caught here.
    for (int i = 0; i < int(added.size()); ++i) {
        const TSnapInfo e = f.Window->QuickEntry(i);
        EXPECT_EQ(e.Layer, added[i].Layer) << i;
        EXPECT_EQ(e.TableName, added[i].TableName) << i;
        EXPECT_EQ(e.Idt.Number, added[i].Idt.Number) << i;
        EXPECT_EQ(e.Idt.Level, added[i].Idt.Level) << i;
        EXPECT_EQ(e.Origin.Y, added[i].Origin.Y) << i;
        EXPECT_EQ(e.Origin.X, added[i].Origin.X) << i;
    }
    // A redraw starts the table anew, names included.
    f.Add(f.Rect(ltGrf, u("Jiná"), 9, 10, 10, 50, 50, Red));
    f.Window->RedrawMap();
    ASSERT_EQ(f.Window->QuickCount(), 1);
    EXPECT_EQ(f.Window->QuickEntry(0).TableName, u("Jiná"));
    EXPECT_EQ(f.Window->QuickEntry(0).Idt.Number, 9);
}

TEST(MapWindowQuickInfo, TheTableRefusesTheMillionAndFirstObject)
{
    TMapWindowFixture f;
    TSnapInfo info{ltGrf, u("Mapa"), {}, {}};
    int last = 0;
    // Fills the table to its limit; the last index is one below the limit, as entries count from
    // zero.
    for (int i = 0; i < TMapWindow::QuickTableMax; ++i)
        last = f.Window->AddQuick(info);
    EXPECT_EQ(last, TMapWindow::QuickTableMax - 1);
    // A full table answers -1 and stays as it was. The caller has to expect this, since the number
    // cannot be used as an index.
    EXPECT_EQ(f.Window->AddQuick(info), -1);
    EXPECT_EQ(f.Window->QuickCount(), TMapWindow::QuickTableMax);
}

// ---- view memory -----------------------------------------------------------------------

TEST(MapWindowMemory, KeepsTheCurrentViewAndFiveStepsBack)
{
    TMapWindowFixture f;
    for (int i = 1; i <= 7; ++i)
        f.Window->Memory(QStringLiteral("pohled %1").arg(i), i, wzIgnore);
    // The configuration's view and seven more: six stay.
    ASSERT_EQ(f.Window->Views().size(), 6u);
    // Eight views were offered, so the oldest two are gone: the configuration's own and "pohled
    // 1".
    EXPECT_EQ(f.Window->Views().front().Caption, u("pohled 2"));
    // The six are the current view and five before it; the current one is not counted as a step.
    EXPECT_EQ(f.Window->PrevCount(), 5);
    EXPECT_EQ(f.Window->NextCount(), 0);
}

TEST(MapWindowMemory, RememberingAfterGoingBackDropsTheLaterViews)
{
    TMapWindowFixture f;
    // Views are remembered with a small picture only when this is on; the checks of ViewPicture
    // below need it.
    f.View->Pictures = true;
    // The mark stays with this zoom while later views are added, until a view with wzClear comes.
    f.Window->Memory(u("první"), 1, wzMark);
    f.Window->Memory(u("druhý"), 2, wzIgnore);
    f.Window->Memory(u("třetí"), 3, wzIgnore);
    EXPECT_EQ(f.Window->LastZoomIndex(), -3); // back to the view before the zoom
    // Offset -1 gives the caption and icon of the newest change, the one that a single step back
    // undoes.
    EXPECT_EQ(f.Window->ViewCaption(-1), u("třetí"));
    EXPECT_EQ(f.Window->ViewIconIndex(-1), 3);
    ASSERT_TRUE(f.Window->ViewPicture(-1));
    // The longer side is brought to 200 pixels, whichever it is.
    EXPECT_EQ(std::max(f.Window->ViewPicture(-1)->Width(), f.Window->ViewPicture(-1)->Height()), 200);
    EXPECT_EQ(f.Window->ViewPicture(-1)->ImageType(), itJpeg);
    f.Window->ViewTo(-2);
    // Four views, the current one last: two steps back leave one before it and two after it.
    EXPECT_EQ(f.Window->PrevCount(), 1);
    EXPECT_EQ(f.Window->NextCount(), 2);
    f.Window->Memory(u("čtvrtý"), 4, wzClear);
    EXPECT_EQ(f.Window->NextCount(), 0);
    // The two later views are dropped before the new one is added: the configuration's, "první"
    // and "čtvrtý" remain.
    ASSERT_EQ(f.Window->Views().size(), 3u);
    EXPECT_EQ(f.Window->Views().back().Caption, u("čtvrtý"));
    EXPECT_EQ(f.Window->LastZoomIndex(), 0); // wzClear took the mark away
}

TEST(MapWindowMemory, ViewToRestoresTheView)
{
    TMapWindowFixture f;
    const TMapCoordF home = f.Window->GetProjection()->Center();
    // Changes the projection behind the memory's back; only the following Memory call makes this
    // view the current entry, with the first one a step behind.
    f.Window->GetProjection()->SetProjection(96, TMapCoordF(-741000, -1046000), 2000, 0.5f);
    f.Window->Memory(u("jinde"), 1, wzIgnore);
    const int draws = f.Window->RedrawCount();
    f.Window->ViewTo(-1);
    EXPECT_EQ(f.Window->RedrawCount(), draws + 1);
    EXPECT_NEAR(f.Window->GetProjection()->Center().Y, home.Y, 1e-6);
    EXPECT_NEAR(f.Window->GetProjection()->Scale(), 1000, 1e-9);
    EXPECT_EQ(f.Window->GetProjection()->Rotation(), 0.0f);
}

// ---- configuration and life --------------------------------------------------------------

TEST(MapWindowConfiguration, RoundTrip)
{
    TMapWindowFixture f(2);
    f.Window->GetProjection()->SetProjection(96, TMapCoordF(-741234.5, -1046789.25), 2500, 0.75f);
    auto cfg = TMapCfgStorage::Create();
    f.Window->SaveConfiguration(cfg);
    // The same window number as the fixture's, since the number decides the section that is read.
    TMapWindow other(nullptr, 2);
    other.resize(400, 300);
    other.LoadConfiguration(cfg, true);
    const IMapProjectionPtr p = other.GetProjection();
    EXPECT_NEAR(p->Center().Y, -741234.5, 1e-3);
    EXPECT_NEAR(p->Center().X, -1046789.25, 1e-3);
    EXPECT_NEAR(p->Scale(), 2500, 1e-9);
    EXPECT_NEAR(p->Rotation(), 0.75, 1e-6);
    // Loading starts the view memory with the loaded view alone, so there is nothing to go back
    // to.
    ASSERT_EQ(other.Views().size(), 1u);
    EXPECT_EQ(other.ViewCaption(0), u("zapamatovaný výřez"));
    // The caption counts from 1: window number 2 is called 3.
    EXPECT_EQ(other.GetCaption(), u("Mapové okno č.3"));
}

struct TOpenCase
{
    const char* name;
    const char* scale; // stored text; null: none stored
    // Whether a centre is stored.
    bool center;
    bool working;      // opens on the working rectangle
};
void PrintTo(const TOpenCase& c, std::ostream* os) { *os << c.name; }

class MapWindowOpens : public ::testing::TestWithParam<TOpenCase>
{
};

TEST_P(MapWindowOpens, OnTheWorkingRectangleWithoutAUsableView)
{
    const TOpenCase& c = GetParam();
    TMapWindowFixture f;
    // A square of 10 km with its centre at (-745000, -1045000), used when the stored view cannot
    // be.
    f.Asc->Working = {{-750000, -1050000}, {-740000, -1040000}, 0};
    auto cfg = TMapCfgStorage::Create();
    TMapWindow w(nullptr, 1);
    w.resize(400, 400);
    // The stored centre differs from the square's only in X, by 1000, so X alone tells which of
    // the two was used.
    if (c.center)
        cfg->WriteMapCoord(w.Section(), u("Proj\\Center"), TMapCoordF(-745000, -1044000));
    if (c.scale)
        cfg->WriteString(w.Section(), u("Proj\\Scale"), QString::fromUtf8(c.scale));
    w.LoadConfiguration(cfg, true);
    const IMapProjectionPtr p = w.GetProjection();
    if (c.working) {
        EXPECT_NEAR(p->Center().Y, -745000, 1e-3);
        EXPECT_NEAR(p->Center().X, -1045000, 1e-3);
        // 10 km enlarged by 5 % fits the 400 pixels.
        EXPECT_NEAR(p->ViewWidth(), 10500, 1);
    } else {
        EXPECT_NEAR(p->Center().X, -1044000, 1e-3);
        // With a centre but no stored scale the window keeps the centre and takes some scale of
        // its own, which must be positive.
        EXPECT_GT(p->Scale(), 0);
    }
    // Set while w still exists: its destruction then counts as the end of the program and not as a
    // window closed by the user.
    SetAppState(1);
}

// A missing centre or a stored scale that is zero, negative or not a number sends the window to
// the working rectangle; a scale that is not stored at all does not.
INSTANTIATE_TEST_SUITE_P(Cases, MapWindowOpens,
                         ::testing::Values(TOpenCase{"NoCentre", "1000", false, true},
                                           TOpenCase{"ScaleZero", "0", true, true},
                                           TOpenCase{"ScaleNegative", "-5", true, true},
                                           TOpenCase{"ScaleNoNumber", "abc", true, true},
                                           TOpenCase{"ScaleMissing", nullptr, true, false},
                                           TOpenCase{"Stored", "2000", true, false}),
                         [](const auto& Info) { return std::string(Info.param.name); });

TEST(MapWindowLife, ClosingDuringAProcessIsRefusedWithABeep)
{
    TMapWindowFixture f;
    SetAppState(2);
    QCloseEvent refused;
    QApplication::sendEvent(f.Window.get(), &refused);
    // Refusing leaves the event unaccepted, which is how Qt keeps a window open. The list of beeps
    // must hold exactly one.
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(f.Sound->Beeps, QList<TBeepType>{btError});
    ResetAppState(2);
    QCloseEvent accepted;
    QApplication::sendEvent(f.Window.get(), &accepted);
    EXPECT_TRUE(accepted.isAccepted());
}

TEST(MapWindowLife, ClosedByTheUserItWillNotReopen)
{
    TMapWindowFixture f(3);
    // Kept as a copy, because the window is gone when the section is read.
    const QString section = f.Window->Section();
    AppState = 0;
    f.Window.reset();
    // The default is true, so false can only come from what the window wrote as it was destroyed
    // in state 0.
    EXPECT_FALSE(f.CfgMgr->Dyn->ReadBoolean(section, u("Visible"), true));
    EXPECT_NEAR(f.CfgMgr->Dyn->ReadFloat(section, u("Proj\\Scale"), 0), 1000, 1e-9);

    TMapWindowFixture g(3);
    // An empty configuration for the second window. The first one's section already holds false,
    // and both windows have the same number.
    auto fresh = std::make_shared<TCfgMgrDouble>();
    Map->SetCfg(fresh);
    SetAppState(1); // the program ends: the window stays for the next start
    g.Window.reset();
    EXPECT_TRUE(fresh->Dyn->ReadBoolean(section, u("Visible"), true));
}

// ---- flashing ------------------------------------------------------------------------------

TEST(MapWindowFlashing, ThreeTimesEndsByItselfWithARedContour)
{
    TMapWindowFixture f;
    f.Window->show();
    TLines contour{{f.At(50, 100), f.At(250, 100)}};
    // The interval is 250 ms, but the ticks are made by hand and no event loop runs in between, so
    // no real tick mixes in.
    f.Window->StartFlashing([&](IMapProjection&) { return contour; }, 3, 250);
    EXPECT_TRUE(f.Window->Flashing());
    QList<bool> red;
    // Three flashes take six ticks, one to show the contour and one to hide it. Grabbing the
    // widget paints it, so the pixel is what a user would see after that tick.
    for (int tick = 0; tick < 6; ++tick) {
        f.Window->OnFlashingTimer();
        red << (f.Window->grab().toImage().pixel(150, 101) == Red);
    }
    EXPECT_EQ(red, (QList<bool>{true, false, true, false, true, false}));
    // The sixth tick, the last hiding, also ends the flashing; no call to StopFlashing is needed.
    EXPECT_FALSE(f.Window->Flashing());
    EXPECT_NE(f.Window->grab().toImage().pixel(150, 101), Red);
}

TEST(MapWindowFlashing, CountZeroFlashesUntilStopped)
{
    TMapWindowFixture f;
    // A count of 0 means no end, and an empty contour is accepted.
    f.Window->StartFlashing([](IMapProjection&) { return TLines(); }, 0, 100);
    for (int tick = 0; tick < 20; ++tick)
        f.Window->OnFlashingTimer();
    EXPECT_TRUE(f.Window->Flashing());
    f.Window->StopFlashing();
    EXPECT_FALSE(f.Window->Flashing());
}

// ---- standard scales -----------------------------------------------------------------------

struct TScaleCase
{
    const char* name;
    double scale;
    // Equal to scale where no standard one is near enough.
    double expected;
};
void PrintTo(const TScaleCase& c, std::ostream* os) { *os << c.name; }

class StandardScale : public ::testing::TestWithParam<TScaleCase>
{
};

TEST_P(StandardScale, NearOneWithinTheTolerance)
{
    // The tolerance of 5 % is taken from the standard scale: 1040 is 4 % over 1000 and becomes
    // 1000, 480 is 4 % under 500 and becomes 500. 1050 is exactly 5 % over and stays, so the bound
    // itself is outside.
    EXPECT_DOUBLE_EQ(RoundToStandardScale(0.05, GetParam().scale), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StandardScale,
                         ::testing::Values(TScaleCase{"Near1000", 1040, 1000}, TScaleCase{"Below500", 480, 500},
                                           TScaleCase{"Between", 700, 700}, TScaleCase{"Edge", 1050, 1050},
                                           TScaleCase{"Near50", 51, 50}, TScaleCase{"Beyond", 80000, 80000}),
                         [](const auto& Info) { return std::string(Info.param.name); });

} // namespace

namespace {

using namespace karbo::test;

TEST(MapWindowXor, MarksAreXoredOverTheComposedPicture)
{
    TMapWindowFixture f;
    TMapWindow fresh(nullptr, 1);
    // A window without a drawn picture has nothing to mark, so it gives no canvas; callers must
    // test for that.
    EXPECT_FALSE(fresh.GetXorCanvas());
    const uint32_t before = f.Shown(100, 100);
    {
        // The canvas lives only to the end of the block, so it is released before the composed
        // picture is read.
        auto xor1 = f.Window->GetXorCanvas();
        ASSERT_TRUE(xor1);
        xor1->SetColor(0xFF000000);
        xor1->DrawLine(f.At(50, 100), f.At(150, 100));
    }
    EXPECT_NE(f.Shown(100, 100), before);
    {
        // The same line once more takes the mark away, as a value xored twice with the same mask
        // is itself again. The line must therefore be repeated exactly, in place and colour.
        auto xor2 = f.Window->GetXorCanvas();
        xor2->SetColor(0xFF000000);
        xor2->DrawLine(f.At(50, 100), f.At(150, 100));
    }
    EXPECT_EQ(f.Shown(100, 100), before);
    SetAppState(1);
}

} // namespace

namespace {

using namespace karbo::test;

struct TObjectCase
{
    const char* name;
    TObjectCanvas canvas;
    int found; // number identified at the object's place afterwards
};
void PrintTo(const TObjectCase& c, std::ostream* os) { *os << c.name; }

class MapWindowDrawObject : public ::testing::TestWithParam<TObjectCase>
{
};

TEST_P(MapWindowDrawObject, OneObjectGoesIntoTheMapWithoutARedraw)
{
    const TObjectCase& c = GetParam();
    TMapWindowFixture f;
    f.Add(f.Rect(ltGrf, u("Mapa"), 1, 180, 180, 220, 220, Red));
    f.Window->RedrawMap();
    const int draws = f.Window->RedrawCount();
    // Lies wholly inside the red square, so the identification at its middle can give the old
    // object, the new one or none.
    const TShape shape = f.Rect(ltGrf, u("Nový"), 2, 190, 190, 210, 210, Blue);
    f.Window->DrawObject(
        [&](IMapCanvas& Canvas) {
            // Not every canvas handed to the function keeps identification, so the object is
            // announced only on one that does, and closed again under the same condition below.
            if (auto* w = dynamic_cast<IMapCanvasWindow*>(&Canvas))
                w->ObjectBegin(ltGrf, shape.Table, TGrfIdt::Make(1, 1, 0, shape.Number), shape.Ring[0]);
            Canvas.Brush()->AssignSolid(shape.Color);
            Canvas.FillPolygons(TLines{shape.Ring});
            if (auto* w = dynamic_cast<IMapCanvasWindow*>(&Canvas))
                w->ObjectEnd();
        },
        c.canvas, lrqStandard, true);
    EXPECT_EQ(f.Window->RedrawCount(), draws);
    EXPECT_EQ(f.Shown(200, 200), Blue);
    // The picture turns blue in each case, but the identification differs: an identifiable object
    // replaces the old entry at its place, erasing leaves none there, and a plain drawing leaves
    // the old object 1 to be found.
    EXPECT_EQ(f.Window->QuickInfo(f.At(200, 200), {ltGrf}).Idt.Number, c.found);
    SetAppState(1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MapWindowDrawObject,
                         ::testing::Values(TObjectCase{"Identifiable", ocIdentifiable, 2},
                                           TObjectCase{"Erase", ocErase, 0}, TObjectCase{"Plain", ocPlain, 1}),
                         [](const auto& Info) { return std::string(Info.param.name); });

} // namespace

namespace {

using namespace karbo::test;

// A bar docked in the main window while a maximised map window shows.
struct TBarCase
{
    const char* Name;
    Qt::ToolBarArea Area;
    // Whether the bar carries the property that says a mode brought it.
    bool CameWithAMode;
    // Whether the projection keeps its client size and the map its pixels, although the window
    // gets smaller.
    bool MapStays;
};

void PrintTo(const TBarCase& Case, std::ostream* Out) { *Out << Case.Name; }

class MapWindowUnderABar : public testing::TestWithParam<TBarCase>
{
};

TEST_P(MapWindowUnderABar, TheViewKeepsItsCentreAndScaleAndItsPlaceUnderABottomBarOfAMode)
{
    const TBarCase& c = GetParam();
    TMapWindowFixture f(1);
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(800, 600);
    main.show();
    QMdiSubWindow* sub = area->addSubWindow(f.Window.get());
    sub->showMaximized();
    // Layout and resize events arrive through the event loop, so the sizes read below are final
    // only after a short wait. The same holds after the bar shows and hides.
    QTest::qWait(20);
    const IMapProjectionPtr pr = f.Window->GetProjection();
    const TMapCoordF centre = pr->Center();
    const double scale = pr->Scale();
    const QSize client(pr->ClientWidth(), pr->ClientHeight());
    const int height = f.Window->height();
    // A point 20 and 30 pixels off the centre. The centre's own pixel would follow the middle of a
    // resized window, so this one is compared instead.
    const TMapCoordF at(centre.Y + 20 * pr->OnePixelSize(), centre.X - 30 * pr->OnePixelSize());
    const QPoint pixel = pr->TransformR2W(at);

    auto* bar = new QToolBar(&main);
    bar->addAction(u("Tvorba"));
    // Hidden before it is added, so the window keeps its full height until the bar is shown on
    // purpose.
    bar->hide();
    main.addToolBar(c.Area, bar);
    if (c.CameWithAMode)
        bar->setProperty(cShownWithModeProperty, true);
    bar->show();
    QTest::qWait(20);
    // If the window did not shrink, the checks below would pass without testing anything.
    ASSERT_LT(f.Window->height(), height) << "the bar takes the window's room";
    EXPECT_NEAR(pr->Center().X, centre.X, 1e-6);
    EXPECT_NEAR(pr->Center().Y, centre.Y, 1e-6);
    EXPECT_DOUBLE_EQ(pr->Scale(), scale);
    // Centre and scale stay for each bar; the client size and the pixel of a map point stay only
    // for a bar of a mode at the bottom, which merely covers the lower edge.
    EXPECT_EQ(QSize(pr->ClientWidth(), pr->ClientHeight()) == client, c.MapStays);
    EXPECT_EQ(pr->TransformR2W(at) == pixel, c.MapStays);

    // The bar gone, everything is as before.
    bar->hide();
    QTest::qWait(20);
    EXPECT_EQ(f.Window->height(), height);
    EXPECT_EQ(QSize(pr->ClientWidth(), pr->ClientHeight()), client);
    EXPECT_EQ(pr->TransformR2W(at), pixel);
    // The fixture owns the window, while the sub-window would delete it as its child. Taking it
    // out here avoids a second delete.
    sub->setWidget(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Bars, MapWindowUnderABar,
                         testing::Values(TBarCase{"ModeBarAtTheBottom", Qt::BottomToolBarArea, true, true},
                                         TBarCase{"OwnBarAtTheBottom", Qt::BottomToolBarArea, false, false},
                                         TBarCase{"ModeBarAtTheTop", Qt::TopToolBarArea, true, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(MapWindowPlacement, BoundsAndTheMaximisedStateComeBack)
{
    TMapWindowFixture f(1);
    QTemporaryDir dir;
    QSettings store(dir.filePath(u("placement.ini")), QSettings::IniFormat);
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    auto* window = new TMapWindow(nullptr, 1);
    QMdiSubWindow* sub = area.addSubWindow(window);
    sub->show();
    // The only window, nothing stored: maximised.
    window->RestorePlacement(store);
    EXPECT_TRUE(sub->isMaximized());
    // Back to normal before the geometry is set, so that these bounds are the ones saved.
    sub->showNormal();
    sub->setGeometry(20, 30, 300, 250);
    window->SavePlacement(store);
    // 1 stands for a normal window; a maximised one is stored as 3, as the last part of the test
    // shows.
    EXPECT_EQ(store.value(u("Windows/1/ShowCmd")).toInt(), 1);

    // The same number as the first window, so it reads the record just saved. The stored normal
    // state and bounds decide, and the rule for an only window does not come in.
    auto* second = new TMapWindow(nullptr, 1);
    QMdiSubWindow* sub2 = area.addSubWindow(second);
    sub2->show();
    second->RestorePlacement(store);
    EXPECT_FALSE(sub2->isMaximized());
    EXPECT_EQ(sub2->geometry(), QRect(20, 30, 300, 250));

    auto* third = new TMapWindow(nullptr, 2);
    QMdiSubWindow* sub3 = area.addSubWindow(third);
    sub3->show();
    third->RestorePlacement(store); // not the only window: left as it is
    EXPECT_FALSE(sub3->isMaximized());
    // The maximised state is given by hand, and Close stores it by itself when it gets the
    // settings.
    sub3->showMaximized();
    third->Close(&store);
    EXPECT_EQ(store.value(u("Windows/2/ShowCmd")).toInt(), 3);
    SetAppState(1);
}

} // namespace

namespace {

using namespace karbo::test;

TEST(MapWindowPictures, CopiesOfTheComposedPictureHaveTheClientSizeAndStayApart)
{
    TMapWindowFixture f;
    f.Add(f.Rect(ltGrf, u("Mapa"), 1, 10, 10, 50, 50, Red));
    f.Window->RedrawMap();
    // Wrong in size and filled with black, so the copy must replace both the size and the pixels.
    QImage bmp(7, 5, QImage::Format_RGB32);
    bmp.fill(Qt::black);
    f.Window->CopyCacheToBmp(bmp);
    EXPECT_EQ(bmp.size(), QSize(400, 300));
    EXPECT_EQ(bmp.pixel(30, 30), Red);
    EXPECT_EQ(bmp.pixel(300, 250), White);

    // The copy is the window's no more: marks over the window leave it.
    const QImage copy = f.Window->CreateCachedBitmap();
    {
        auto marks = f.Window->GetXorCanvas();
        ASSERT_TRUE(marks);
        marks->SetColor(0xFF000000);
        marks->DrawLine(f.At(10, 100), f.At(390, 100));
    }
    // The mark changes the window's own picture at this pixel, while the copy taken before keeps
    // its white.
    EXPECT_NE(f.Shown(200, 100), copy.pixel(200, 100));
    EXPECT_EQ(copy.pixel(200, 100), White);

    // A resized window: the copies follow the projection's new client size.
    f.Window->resize(500, 400);
    EXPECT_EQ(f.Window->CreateCachedBitmap().size(), QSize(500, 400));
    f.Window->CopyCacheToBmp(bmp);
    EXPECT_EQ(bmp.size(), QSize(500, 400));
    // The red square's pixel (30, 30) has moved by the margin of 50 to (80, 80).
    EXPECT_EQ(bmp.pixel(80, 80), Red); // the old map, centred
    SetAppState(1);
}

TEST(MapWindowPictures, BeforeTheFirstRedrawACopyHoldsTheBackground)
{
    TMapWindowFixture f;
    f.Paint->SetBackgroundColor(Blue);
    TMapWindow fresh(nullptr, 1);
    // This window was not drawn or resized, so the client size is given to its projection by hand;
    // the copy takes its size from there.
    fresh.GetProjection()->SetClientWidth(40);
    fresh.GetProjection()->SetClientHeight(30);
    // The two ways of copying differ here: one gives a null picture, the other fills the caller's
    // picture with the background.
    EXPECT_TRUE(fresh.CreateCachedBitmap().isNull());
    QImage bmp;
    fresh.CopyCacheToBmp(bmp);
    EXPECT_EQ(bmp.size(), QSize(40, 30));
    EXPECT_EQ(bmp.pixel(20, 15), Blue);
    SetAppState(1);
}

TEST(MapWindowPointer, CursorsByTheirNumbers)
{
    TMapWindowFixture f;
    f.Window->SetCursor(crCross, false);
    EXPECT_EQ(f.Window->cursor().shape(), Qt::CrossCursor);
    f.Window->SetCursor(crSizeAll, true);
    EXPECT_EQ(f.Window->cursor().shape(), Qt::SizeAllCursor);
    // One of the program's own cursors, registered under its number.
    const QPixmap picture(16, 16);
    // The number must be registered before the window is asked for it. The hot spot (3, 4) then
    // shows that it is this cursor and not some other bitmap one.
    Screen::RegisterCursor(TCursor(31001), QCursor(picture, 3, 4));
    f.Window->SetCursor(TCursor(31001), true);
    EXPECT_EQ(f.Window->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(f.Window->cursor().hotSpot(), QPoint(3, 4));
    SetAppState(1);
}

TEST(MapWindowPointer, ClientPointsOnTheScreen)
{
    TMapWindowFixture f;
    QWidget frame;
    frame.setGeometry(120, 80, 600, 500);
    TMapWindow inner(&frame, 1);
    inner.setGeometry(30, 40, 300, 200);
    frame.show();
    // Read after the frame is shown, as the window system may place it elsewhere than asked.
    const QPoint origin = frame.geometry().topLeft();
    EXPECT_EQ(inner.ClientToScreen(QPointF(0, 0)), origin + QPoint(30, 40));
    // The window's place in its frame plus the point: 30 + 10 = 40 and 40 + 20 = 60.
    EXPECT_EQ(inner.ClientToScreen(QPointF(10, 20)), origin + QPoint(40, 60));
    SetAppState(1);
}

// Records the regions that the window was asked to paint.
class TPaintRecorder : public QObject
{
public:
    // Returns false, so the window still gets the event and paints as usual; the filter only
    // listens.
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent*>(Event)->region();
        return false;
    }
    // The union of the regions seen so far. It is not cleared, so one recorder serves one
    // measurement.
    QRegion Painted;
};

struct TPopupCase
{
    const char* name;
    // Where the pop-up opens, from the window's top left corner.
    QPoint at;
    // Whether the pop-up covers part of the window.
    bool over;
};
void PrintTo(const TPopupCase& c, std::ostream* os) { *os << c.name; }

class MapWindowPopup : public ::testing::TestWithParam<TPopupCase>
{
};

// A pop-up closed over the map leaves the window to paint its place again
// from its picture; one closed beside the window costs it nothing. A tip
// stands for every pop-up here: it takes no focus, so nothing else makes
// the window paint.
TEST_P(MapWindowPopup, TheWindowPaintsOverWhereAPopupClosed)
{
    const TPopupCase& c = GetParam();
    TMapWindowFixture f;
    f.Window->move(0, 0);
    // Lets the window's own first painting pass before anything is measured.
    QCoreApplication::processEvents();
    QLabel popup(u("Zobrazit nástroje"), nullptr, Qt::ToolTip);
    popup.resize(160, 60);
    popup.move(f.Window->mapToGlobal(c.at));
    popup.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(popup.isVisible());
    const QPoint origin = f.Window->mapToGlobal(QPoint(0, 0));
    // The pop-up's frame in the window's coordinates, cut to the window. At (100, 80) its 160 by
    // 60 lie inside the window; at (500, 350) it is past the window's 400 by 300 and nothing
    // remains.
    const QRect covered = popup.frameGeometry().translated(-origin).intersected(f.Window->rect());
    // The pop-up must really stand where the case says, or the result would not speak of that
    // case.
    ASSERT_EQ(covered.isEmpty(), !c.over);
    TPaintRecorder recorder;
    // Installed once the pop-up already shows, so only what its closing causes is recorded.
    f.Window->installEventFilter(&recorder);
    popup.hide();
    QCoreApplication::processEvents();
    f.Window->removeEventFilter(&recorder);
    // Over the map the painted region has to contain the whole covered place and may be larger;
    // beside the window not one pixel may be painted.
    if (c.over)
        EXPECT_TRUE((QRegion(covered) - recorder.Painted).isEmpty());
    else
        EXPECT_TRUE(recorder.Painted.isEmpty());
    SetAppState(1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MapWindowPopup,
                         ::testing::Values(TPopupCase{"OverTheMap", QPoint(100, 80), true},
                                           TPopupCase{"BesideTheWindow", QPoint(500, 350), false}),
                         [](const auto& Info) { return std::string(Info.param.name); });

} // namespace

} // namespace mapwindowtest
