/*
 * Checks what the grid overlay draws, how it snaps points, how its display item switches it and
 * how its settings survive storing. A grid is first loaded from a store, which fills its record,
 * and then adjusted through setters. The drawing tests hand it a recording canvas and compare the
 * points or lines that arrive there, or draw into a real image and count pixels. ScaleFor ties
 * terrain metres to pixels, so a case can fix how many pixels a cell takes. Width runs along Y and
 * Height along X throughout.
 */
#include "kernel/display/GridMgr.h"

#include "kernel/display/MapCanvasGdi.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "OverlayDoubles.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

namespace gridmgrtest {

namespace {

using namespace karbo::test;

// The scale at which one pixel of a 96 dpi canvas is that many metres.
double ScaleFor(double MetresPerPixel)
{
    // A 96 dpi pixel is 0.0254 / 96 m on the screen, and the scale is the terrain length of a
    // pixel divided by that. One metre per pixel gives about 3780, 0.0625 m about 236.
    return MetresPerPixel * 96 / 0.0254;
}

std::shared_ptr<TGridMgr> NewGrid(double Width, double Height, uint8_t Style = gsDot)
{
    // The load must come before the setters, since it overwrites the whole record. An empty store
    // gives the factory values, in which no window draws, so window 0 is switched on here and a
    // test that draws in another window must switch that on itself.
    auto grid = std::make_shared<TGridMgr>();
    grid->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Paint\\Grid"));
    grid->SetWindowDraw(0, true);
    grid->SetWidth(Width);
    grid->SetHeight(Height);
    grid->SetStyle(Style);
    return grid;
}

// Returns the first recorded point within 1e-6 of At on both axes, or nullptr. The pointer leads
// into Canvas.Points, so it holds only while that list stays alive and unchanged.
const TDrawnPoint* PointAt(const TRecordingCanvas& Canvas, const TMapCoordF& At)
{
    for (const TDrawnPoint& p : Canvas.Points)
        if (std::fabs(p.Pos.Y - At.Y) < 1e-6 && std::fabs(p.Pos.X - At.X) < 1e-6)
            return &p;
    return nullptr;
}

struct CellCase
{
    const char* Name;
    double Width, Height, MetresPerPixel;
    bool Drawn;
    TPointType Level0Type;
    TPointSize Level0Size;
};

void PrintTo(const CellCase& c, std::ostream* os)
{
    *os << c.Name;
}

class GridCells : public ::testing::TestWithParam<CellCase>
{
};

TEST_P(GridCells, NothingBelowFivePixelsLargeMarkersFromTwenty)
{
    const CellCase& c = GetParam();
    auto grid = NewGrid(c.Width, c.Height);
    TRecordingCanvas canvas(0, {0.3, 0.3}, 400, 300, ScaleFor(c.MetresPerPixel));
    // The pixel size is checked first because two cases sit exactly on the limits of 5 and 20
    // pixels, where a small scale error would change the outcome.
    ASSERT_NEAR(canvas.Projection()->OnePixelSize(), c.MetresPerPixel, 1e-12);
    grid->Draw(0, canvas);
    if (!c.Drawn) {
        EXPECT_TRUE(canvas.Empty());
        return;
    }
    ASSERT_FALSE(canvas.Points.isEmpty());
    const TDrawnPoint* node = PointAt(canvas, TMapCoordF(c.Width, c.Height));   // node (1, 1), level 0
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Type, c.Level0Type);
    EXPECT_EQ(node->Size, c.Level0Size);
    EXPECT_EQ(node->Color, 0xFF808080u);
}

// Cell size divided by metres per pixel decides the outcome: 2 / 0.5 = 4 px draws nothing, 2 /
// 0.25 = 8 px gives small markers and 2 / 0.0625 = 32 px large ones. The limits themselves belong
// to the upper side, as the 5 px and 20 px rows show. In the zero and negative rows only the width
// rules the grid out, since the height of 2 m takes 200 px.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridCells,
    ::testing::Values(CellCase{"cells_2m_at_half_metre_4px", 2, 2, 0.5, false, ptRect, ps1},
                      CellCase{"cells_2m_at_quarter_metre_8px", 2, 2, 0.25, true, ptFullRect, ps1},
                      CellCase{"cells_2m_at_0_0625_32px", 2, 2, 0.0625, true, ptCross, ps3},
                      CellCase{"cells_5x8_at_1m_exactly_5px", 5, 8, 1, true, ptFullRect, ps1},
                      CellCase{"cells_20x20_at_1m_exactly_20px", 20, 20, 1, true, ptCross, ps3},
                      CellCase{"cells_zero", 0, 2, 0.01, false, ptRect, ps1},
                      CellCase{"cells_negative", -2, 2, 0.01, false, ptRect, ps1}));

// In these cases the weaker index sets the level of a node: 2 when both are multiples of ten, 1
// when both are at least multiples of five, otherwise 0. So (5, 10) has level 1, although 10 alone
// would give 2.
struct LevelCase
{
    const char* Name;
    int GY, GX;
    TPointType Type;
    TPointSize LargeSize, SmallSize;
};

void PrintTo(const LevelCase& c, std::ostream* os)
{
    *os << c.Name;
}

class GridNodeLevels : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P(GridNodeLevels, MarkerByLevel)
{
    const LevelCase& c = GetParam();
    for (const bool large : {true, false}) {
        auto grid = NewGrid(2, 2);
        // Centring the window on the node keeps it in view whatever its index. The 2 m cells take
        // 32 px at the first scale and 8 px at the second, one on each side of the 20 px limit.
        const TMapCoordF at(2.0 * c.GY, 2.0 * c.GX);
        TRecordingCanvas canvas(0, at, 400, 300, ScaleFor(large ? 0.0625 : 0.25));
        grid->Draw(0, canvas);
        const TDrawnPoint* node = PointAt(canvas, at);
        ASSERT_NE(node, nullptr) << large;
        // The table holds the large marker. Only the cross of level 0 changes its type when small;
        // the other two keep theirs and shrink from ps5 to ps3.
        if (c.Type == ptCross && !large)
            EXPECT_EQ(node->Type, ptFullRect);
        else
            EXPECT_EQ(node->Type, c.Type) << large;
        EXPECT_EQ(node->Size, large ? c.LargeSize : c.SmallSize) << large;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GridNodeLevels,
                         ::testing::Values(LevelCase{"node_0_0_level_2", 0, 0, ptFullRect, ps5, ps3},
                                           LevelCase{"node_5_10_level_1", 5, 10, ptDiamond, ps5, ps3},
                                           LevelCase{"node_5_3_level_0", 5, 3, ptCross, ps3, ps1},
                                           LevelCase{"node_minus10_20_level_2", -10, 20, ptFullRect, ps5, ps3},
                                           LevelCase{"node_minus5_minus15_level_1", -5, -15, ptDiamond, ps5, ps3}));

TEST(GridMgr, IndicesCoverTheWindowCornersOnePastTheMaximum)
{
    // Corners at grid coordinates -3.7 and 5.2 along Y: indices -4 to 6.
    const double w = 4.0 / 8.9;   // 400 px at 0.01 m per pixel span 8.9 cells
    // The centre at 0.75 cells plus and minus 4.45 cells gives the corners 5.2 and -3.7, both
    // inside a cell, so rounding outwards is visible at either end.
    auto grid = NewGrid(w, 1, gsLine);
    TRecordingCanvas canvas(0, {0.75 * w, 0}, 400, 300, ScaleFor(0.01));
    grid->Draw(0, canvas);
    // X spans 3 m around 0: corners at -1.5 and 1.5 cells, indices -2 to 2.
    QList<double> ys, xs;
    for (const TDrawnLine& l : canvas.Lines) {
        // A line whose ends share their Y belongs to the Y series, and dividing by the cell width
        // turns it back into its index. X cells are 1 m, so X is the index already.
        if (std::fabs(l.P1.Y - l.P2.Y) < 1e-9)
            ys << l.P1.Y / w;
        else
            xs << l.P1.X;
    }
    ASSERT_EQ(ys.size(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_NEAR(ys[i], i - 4, 1e-9);
    ASSERT_EQ(xs.size(), 5);
    // Lines across Y reach from index -4 to index 6, beyond both window edges.
    for (const TDrawnLine& l : canvas.Lines)
        if (std::fabs(l.P1.Y - l.P2.Y) >= 1e-9) {
            EXPECT_NEAR(l.P1.Y, -4 * w, 1e-9);
            EXPECT_NEAR(l.P2.Y, 6 * w, 1e-9);
        } else {
            EXPECT_NEAR(l.P1.X, -2, 1e-9);
            EXPECT_NEAR(l.P2.X, 2, 1e-9);
        }
}

TEST(GridMgr, LinesOfTenAreSolidOfFiveDashedOthersDotted)
{
    auto grid = NewGrid(1, 1, gsLine);
    TRecordingCanvas canvas(0, {-3, 0}, 400, 300, ScaleFor(0.05));   // Y from -13 to 7
    grid->Draw(0, canvas);
    int seen = 0;
    for (const TDrawnLine& l : canvas.Lines) {
        if (std::fabs(l.P1.Y - l.P2.Y) >= 1e-9)
            continue;
        const int index = int(std::lround(l.P1.Y));
        // The C++ remainder of a negative multiple is 0, so negative indices fall into the same
        // classes: -10 is solid, -5 dashed and -3 dotted.
        const TMCDashStyle expected = index % 10 == 0 ? dsSolid : index % 5 == 0 ? dsDash : dsDot;
        EXPECT_EQ(l.Pen.DashStyle, expected) << index;
        EXPECT_EQ(l.Pen.Width, (TMapSize{1, muPixel}));
        EXPECT_EQ(l.Pen.Color, 0xFF808080u);
        EXPECT_EQ(l.Pen.StartCap, lcNone);
        EXPECT_EQ(l.Pen.EndCap, lcNone);
        EXPECT_EQ(l.Pen.DashCap, dcFlat);
        // The indices -10, -5, 0 and 1 add one each, so the total of 4 shows that all three styles
        // were met and the loop did not pass over nothing.
        seen += index == -5 || index == 0 || index == -10 || index == 1;
    }
    EXPECT_EQ(seen, 4);
}

TEST(GridMgr, ATurnedGridOnAnImageIsFixedToTheTerrain)
{
    auto grid = NewGrid(2, 2, gsLine);
    grid->SetColor(0xFF000000);
    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(0xFFFFFFFF);
    {
        // The canvas is released at the end of this block, before the pixels are read back from
        // the image.
        auto canvas = TMapCanvasGdi::CreateFromImage(&image);
        canvas->Projection()->SetProjection(96, TMapCoordF(0, 0), ScaleFor(0.0625), 0);
        grid->Draw(0, *canvas);
    }
    // The solid line of index 0 runs through the centre column from top to
    // bottom; the dotted line of index 1 lies 32 pixels left of it.
    const auto inked = [&](int x) {
        int n = 0;
        for (int y = 0; y < 300; ++y)
            n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    };
    int solidColumn = -1;
    // The line may be rounded to a column beside 200, so a few neighbours are tried. Demanding 290
    // of 300 pixels accepts only an unbroken line.
    for (int x = 197; x <= 203 && solidColumn < 0; ++x)
        if (inked(x) >= 290)
            solidColumn = x;
    ASSERT_GE(solidColumn, 0);
    int dotted = 0;
    for (int x = solidColumn - 34; x <= solidColumn - 30; ++x)
        dotted = std::max(dotted, inked(x));
    EXPECT_GT(dotted, 30);
    EXPECT_LT(dotted, 270);
    // Nothing between the lines but the crossing lines along X.
    EXPECT_LT(inked(solidColumn - 16), 20);
}

TEST(GridMgr, AWindowSwitchedOffOrAStoredUnknownStyleDrawsNothing)
{
    auto grid = NewGrid(2, 2);
    grid->SetWindowDraw(1, false);
    TRecordingCanvas one(0, {0, 0}, 400, 300, ScaleFor(0.0625));
    grid->Draw(1, one);
    EXPECT_TRUE(one.Empty());
    TRecordingCanvas zero(0, {0, 0}, 400, 300, ScaleFor(0.0625));
    grid->Draw(0, zero);
    EXPECT_FALSE(zero.Empty());

    const auto store = TMapCfgStorage::Create();
    // Only the style may stop the drawing here: Draw lists all four windows as digits, and the
    // missing sizes come from the factory record with cells of 2 m, which take 32 px.
    store->WriteByte(QStringLiteral("Paint\\Grid"), QStringLiteral("Style"), 2);
    store->WriteString(QStringLiteral("Paint\\Grid"), QStringLiteral("Draw"), QStringLiteral("0123"));
    grid->LoadConfiguration(store, QStringLiteral("Paint\\Grid"));
    TRecordingCanvas style2(0, {0, 0}, 400, 300, ScaleFor(0.0625));
    grid->Draw(0, style2);
    EXPECT_TRUE(style2.Empty());
}

struct SnapCase
{
    const char* Name;
    TMapCoordF In, Out;
};

void PrintTo(const SnapCase& c, std::ostream* os)
{
    *os << c.Name;
}

class GridSnap : public ::testing::TestWithParam<SnapCase>
{
};

TEST_P(GridSnap, ToTheNearestNodeHalvesToEven)
{
    auto grid = NewGrid(2, 2);
    const TMapCoordF p = grid->Snap(GetParam().In);
    EXPECT_NEAR(p.Y, GetParam().Out.Y, 1e-9);
    EXPECT_NEAR(p.X, GetParam().Out.X, 1e-9);
}

// Each coordinate is divided by the cell of 2 m, rounded and multiplied back: 3.1 gives 1.55, then
// 2, then 4. Exact halves go to the even index, so 1.0 (0.5) falls to 0, 3.0 (1.5) rises to 4 and
// -3.0 (-1.5) goes to -4.
INSTANTIATE_TEST_SUITE_P(Cases, GridSnap,
                         ::testing::Values(SnapCase{"nearest", {3.1, -0.9}, {4, 0}},
                                           SnapCase{"half_down_to_even_0", {1.0, 0}, {0, 0}},
                                           SnapCase{"half_up_to_even_2", {3.0, 0}, {4, 0}},
                                           SnapCase{"negative_half_to_even", {-3.0, -1.0}, {-4, 0}},
                                           SnapCase{"node_itself", {-6, 8}, {-6, 8}}));

TEST(GridMgr, ATurnedAndShiftedGridSnapsItsNodesToThemselves)
{
    auto grid = NewGrid(3, 7);
    grid->SetOrigin({-740123.5, -1045020.25});
    grid->SetRotation(0.3f);
    const TTransformation g = grid->GridTransformation();
    for (int gy = -3; gy <= 3; ++gy)
        for (int gx = -2; gx <= 2; ++gx) {
            // The transformation turns grid indices into terrain coordinates, rotation and shift
            // included, and Snap has to undo it, round, and apply it again.
            const TMapCoordF node = g.T(double(gy), double(gx));
            const TMapCoordF s = grid->Snap(node);
            EXPECT_NEAR(s.Y, node.Y, 1e-6) << gy << "," << gx;
            EXPECT_NEAR(s.X, node.X, 1e-6) << gy << "," << gx;
            // A point a little off the node comes back to it.
            const TMapCoordF near = grid->Snap(g.T(gy + 0.3, gx - 0.4));
            // The offsets 0.3 and -0.4 are less than half a cell, so both indices round back to
            // the same node. The tolerance leaves room for rounding at coordinates near a million.
            EXPECT_NEAR(near.Y, node.Y, 1e-6);
            EXPECT_NEAR(near.X, node.X, 1e-6);
        }
    // The origin is node (0, 0); with zero cells there is nothing to snap to.
    grid->SetWidth(0);
    EXPECT_TRUE(grid->Snap({1.25, 2.5}) == TMapCoordF(1.25, 2.5));
}

TEST(GridMgr, DisplayItemSwitchesDrawingAndSnapping)
{
    TOverlayRegistry registry;
    registry.Windows().Place(0);
    registry.Windows().Place(2);
    auto grid = NewGrid(2, 2);
    const IldItemPtr root = TldItem::CreateRoot();
    grid->WDADefine(root);
    ASSERT_EQ(root->ItemCount(), 1);
    const IldItemPtr item = root->Items(0);
    EXPECT_EQ(item->Name(), QStringLiteral("Layer"));
    EXPECT_EQ(item->Tag(), QVariant(QStringLiteral("Grid")));
    EXPECT_EQ(item->Text(), QStringLiteral("Mřížka"));
    EXPECT_TRUE(item->TextStyle().Contains(fsBold));
    EXPECT_FALSE(item->ChangeOrderEnabled());
    EXPECT_TRUE(item->DrawVisible());
    EXPECT_TRUE(item->IdentVisible());
    EXPECT_EQ(item->CfgFrame(), QStringLiteral("paint\\grid"));

    EXPECT_TRUE(item->OnLoadValue()(atDraw, item, 0));
    EXPECT_FALSE(item->OnLoadValue()(atIdent, item, 0));
    EXPECT_FALSE(item->OnLoadValue()(atActive, item, 0));

    // Identification is stored as the snap switch of the window. It asks for no redraw, and
    // neither does the active action.
    item->OnSaveValue()(atIdent, item, 2, true);
    EXPECT_TRUE(grid->GetWindowSnap(2));
    EXPECT_FALSE(grid->GetWindowDraw(2));
    EXPECT_EQ(registry.Windows().ModeRedraws, 0);
    item->OnSaveValue()(atActive, item, 2, true);
    EXPECT_EQ(registry.Windows().ModeRedraws, 0);

    // The draw switch asks for one redraw, and that reaches both placed windows: window 0 counts
    // one as well, although only window 2 was switched.
    item->OnSaveValue()(atDraw, item, 2, true);
    EXPECT_TRUE(grid->GetWindowDraw(2));
    EXPECT_EQ(registry.Windows().ModeRedraws, 1);
    EXPECT_EQ(registry.Windows().Windows[0]->ModeRedraws, 1);
    EXPECT_EQ(registry.Windows().Windows[2]->ModeRedraws, 1);
    EXPECT_FALSE(grid->GetWindowDraw(1));
}

TEST(GridMgr, ConfigurationRoundTripAndFactoryDefaults)
{
    auto grid = std::make_shared<TGridMgr>();
    EXPECT_EQ(grid->GetWidth(), 0);   // zero until loaded
    const auto store = TMapCfgStorage::Create();
    const QString section = QStringLiteral("Paint\\Grid");
    grid->LoadConfiguration(store, section);
    const TGridCfgRec& d = grid->Cfg();
    EXPECT_EQ(d.Draw, TWindowCheck{});
    EXPECT_EQ(d.Snap, TWindowCheck{});
    EXPECT_EQ(d.Width, 2.0);
    EXPECT_EQ(d.Height, 2.0);
    EXPECT_TRUE(d.Origin == TMapCoordF(0, 0));
    EXPECT_EQ(d.Rotation, 0);
    EXPECT_EQ(d.Color, 0xFF808080u);
    EXPECT_EQ(d.Style, gsDot);

    grid->SetWindowDraw(1, true);
    grid->SetWindowSnap(3, true);
    grid->SetWidth(12.5);
    // The sizes and coordinates used here have exact binary values, so they can be compared for
    // equality after the round trip; the rotation is a float and gets a float comparison.
    grid->SetHeight(0.125);
    grid->SetOrigin({-740000.5, -1045000.25});
    grid->SetRotation(0.5f);
    grid->SetColor(0x40112233);
    grid->SetStyle(gsLine);
    grid->SaveConfiguration(store, section);
    EXPECT_EQ(store->ReadString(section, QStringLiteral("Origin\\Y"), {}),
              QStringLiteral("-740000.5"));
    // Window switches are stored as the digits of the windows that are on.
    EXPECT_EQ(store->ReadString(section, QStringLiteral("Snap"), {}), QStringLiteral("3"));

    auto other = std::make_shared<TGridMgr>();
    other->LoadConfiguration(store, section);
    const TGridCfgRec& c = other->Cfg();
    EXPECT_EQ(c.Draw, (TWindowCheck{false, true, false, false}));
    EXPECT_EQ(c.Snap, (TWindowCheck{false, false, false, true}));
    EXPECT_EQ(c.Width, 12.5);
    EXPECT_EQ(c.Height, 0.125);
    EXPECT_TRUE(c.Origin == TMapCoordF(-740000.5, -1045000.25));
    EXPECT_FLOAT_EQ(c.Rotation, 0.5f);
    EXPECT_EQ(c.Color, 0x40112233u);
    EXPECT_EQ(c.Style, gsLine);

    // Every missing key from the factory record, never from the current value.
    store->Clear();
    store->WriteFloat(section, QStringLiteral("Width"), 7);
    // The record still holds a height of 0.125 from the load before, so 2.0 can only come from the
    // factory values.
    other->LoadConfiguration(store, section);
    EXPECT_EQ(other->Cfg().Width, 7);
    EXPECT_EQ(other->Cfg().Height, 2.0);
    EXPECT_EQ(other->Cfg().Color, 0xFF808080u);
    EXPECT_EQ(other->Cfg().Draw, TWindowCheck{});
}

} // namespace

} // namespace gridmgrtest
