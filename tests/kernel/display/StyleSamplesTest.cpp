/*
 * Paints the style samples into offscreen images and judges them by counting pixels of known
 * colours, so the checks need no stored reference pictures. PaintItem() runs one painter over a
 * magenta image, and the Samples, CapSample and HatchSample tests then look at where paper and
 * dark pixels ended up. DrawAttrSample is called with a palette and exact colours are read back at
 * chosen points. The SampleLists cases hand the same painters to TStyleSampleDelegate and grab a
 * real list view, which covers the path through the delegate as well. Everything that counts
 * strokes relies on Dark(), so pen and text must stay near black on a light ground.
 */
#include "kernel/base/PaletteRoutines.h"
#include "kernel/display/StyleSamples.h"

#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <gtest/gtest.h>

#include <set>

namespace stylesamplestest {

namespace {

// Serves as the mark of an untouched pixel: outside the item it must survive, inside the item it
// must be gone. No brush or pen in these tests may use it.
constexpr QRgb Outside = 0xFFFF00FF;
constexpr QRgb Paper = 0xFFFFFFFF;
// Covers x 10 to 209 and y 5 to 28, which leaves a margin on all four sides of the 230 x 40 image
// where stray painting shows up.
const QRect Item(10, 5, 200, 24);

// The limit of 100 per channel lets antialiased black strokes count, while magenta, white and pure
// red, green 0x80 or blue do not, since each has a channel of 100 or more.
bool Dark(QRgb p) { return qAlpha(p) == 255 && qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100; }

// One item painted into a magenta image: white brush, black pen.
QImage PaintItem(const TStyleSampleDelegate::TPainter& Painter, int Index)
{
    QImage image(230, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Outside);
    QPainter p(&image);
    p.setBrush(QColor(Paper));
    p.setPen(QColor(Qt::black));
    Painter(&p, Item, Index);
    return image;
}

struct SampleCase
{
    const char* Name;
    TStyleSampleDelegate::TPainter Painter;
    int Index;
};

void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.Name; }

class Samples : public ::testing::TestWithParam<SampleCase>
{
};

TEST_P(Samples, DrawInsideTheirRectangleRightOfTheNumber)
{
    const SampleCase& c = GetParam();
    const QImage image = PaintItem(c.Painter, c.Index);
    int numberPixels = 0, samplePixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Every pixel is visited, so the margin is checked as strictly as the item. The fatal
            // assertion stops at the first stray pixel instead of reporting thousands.
            if (!Item.contains(x, y)) {
                ASSERT_EQ(p, Outside) << x << "," << y;
                continue;
            }
            ASSERT_NE(p, Outside) << x << "," << y;
            if (!Dark(p) && qAlpha(p) == 255 && p != Paper && qRed(p) > 150 && qGreen(p) > 150)
                continue; // translucent strokes over the paper
            // The first 20 columns, x 10 to 29, belong to the printed number and the rest to the
            // sample. A painter that drew only one of the two would leave the other counter at 0.
            if (Dark(p))
                (x < Item.left() + 20 ? numberPixels : samplePixels)++;
        }
    EXPECT_GT(numberPixels, 5);
    EXPECT_GT(samplePixels, 20);
}

std::vector<SampleCase> AllSamples()
{
    using namespace std::placeholders;
    std::vector<SampleCase> r;
    for (int i : {int(dsSolid), int(dsDash), int(dsThinDashDotDot)})
        r.push_back({"dash", DrawDashStyleSample, i});
    for (int i : {int(lcArrow), int(lcFillCircle), int(lcFillRightFlag)}) {
        // TPainter takes three arguments, so a lambda without captures fixes the fourth, which
        // chooses the end of the line.
        r.push_back({"cap_start", [](QPainter* p, const QRect& rc, int n) { DrawCapStyleSample(p, rc, n, true); }, i});
        r.push_back({"cap_end", [](QPainter* p, const QRect& rc, int n) { DrawCapStyleSample(p, rc, n, false); }, i});
    }
    for (int i : {int(lcwSmall), int(lcwLarge)})
        r.push_back({"cap_width", DrawCapZoomWidthSample, i});
    for (int i : {int(lchSmall), int(lchLarge)})
        r.push_back({"cap_height", DrawCapZoomHeightSample, i});
    for (int i : {int(lcsInner), int(lcsOuther)})
        r.push_back({"cap_shift", DrawCapShiftSample, i});
    for (int i : {int(dcFlat), int(dcRound), int(dcTriangle)})
        r.push_back({"dash_cap", DrawDashCapSample, i});
    for (int i : {int(hsSolid), int(hsSimpleCross), int(hsBrick)})
        r.push_back({"hatch", DrawHatchStyleSample, i});
    return r;
}

INSTANTIATE_TEST_SUITE_P(Kinds, Samples, ::testing::ValuesIn(AllSamples()),
                         [](const ::testing::TestParamInfo<SampleCase>& info) {
                             // A parameterised suite needs unique test names, and one Name covers
                             // several indices, so the index is appended.
                             return std::string(info.param.Name) + "_" + std::to_string(info.param.Index);
                         });

// The positions along one scan line where dark runs begin.
std::vector<int> RunStarts(const QImage& Image, bool Rows, int At, int From, int To)
{
    // Only the change from light to dark is recorded: dark pixels at 3, 4 and 9 give {3, 9}. A run
    // that is already dark at From counts as starting there, and To itself is not read.
    std::vector<int> starts;
    bool inside = false;
    for (int i = From; i < To; ++i) {
        const bool dark = Dark(Rows ? Image.pixel(i, At) : Image.pixel(At, i));
        if (dark && !inside)
            starts.push_back(i);
        inside = dark;
    }
    return starts;
}

TEST(HatchSample, LinesAre15PixelsApartFromTheRectanglesCorner)
{
    // At 70 pixels high the item has room for several horizontal hatch lines, which the 24 pixels
    // of Item would not give.
    const QRect tall(10, 5, 200, 70);
    QImage image(230, 90, QImage::Format_ARGB32_Premultiplied);
    image.fill(Outside);
    {
        // The inner scope ends the painter before the image is read below.
        QPainter p(&image);
        p.setBrush(QColor(Paper));
        p.setPen(QColor(Qt::black));
        DrawHatchStyleSample(&p, tall, hsSimpleCross);
    }
    // The hatched rectangle spans (30, 7) to (193, 63) of the item.
    const std::vector<int> down = RunStarts(image, false, tall.left() + 100, tall.top() + 8, tall.top() + 62);
    // This scans x 41 to 201 at y 40, 161 pixels, so a 15 pixel pitch gives ten or eleven starts;
    // the column scan above covers 54 rows and gives three or four. If a scan ran along a hatch
    // line it would find one long run, and the size checks below would stop the test.
    const std::vector<int> across = RunStarts(image, true, tall.top() + 35, tall.left() + 31, tall.left() + 192);
    ASSERT_GE(down.size(), 3u);
    ASSERT_GE(across.size(), 8u);
    // Starts at 1 because each distance is taken to the previous line. One pixel of tolerance
    // absorbs rounding of the line positions.
    for (size_t i = 1; i < down.size(); ++i)
        EXPECT_NEAR(down[i] - down[i - 1], 15, 1) << i;
    for (size_t i = 1; i < across.size(); ++i)
        EXPECT_NEAR(across[i] - across[i - 1], 15, 1) << i;
    // Nothing hatched left of pixel 30 or above a tenth of the height.
    for (int y = tall.top() + 20; y < tall.bottom(); ++y)
        for (int x = tall.left() + 20; x < tall.left() + 29; ++x)
            ASSERT_FALSE(Dark(image.pixel(x, y))) << x << "," << y;
    // A tenth of 70 is 7, so the six rows tested, offsets 0 to 5, lie wholly above the hatched
    // rectangle.
    for (int x = tall.left() + 31; x < tall.right(); ++x)
        for (int y = tall.top(); y < tall.top() + 6; ++y)
            ASSERT_FALSE(Dark(image.pixel(x, y))) << x << "," << y;
}

TEST(AttrSample, FilledRecordsFillAndOutlineOthersDrawALine)
{
    TPalette palette;
    SetDefaultPalette(palette);
    TPileAttr attr;
    attr.LineStyle = dsSolid;
    attr.LineWidth = {2, muPixel};
    attr.LineColor = 9; // blue
    attr.LineOpacity = 255;
    attr.FillingUse = true;
    attr.FillingStyle = hsSolid;
    attr.FillingFgColor = 2; // green
    attr.FillingFgOpacity = 255;
    QImage image(230, 40, QImage::Format_ARGB32_Premultiplied);
    // Refills the image on each call so that nothing from the previous variant can satisfy a
    // check, and ends its painter on return so that the pixels can be read.
    const auto paint = [&](const TPileAttr& a, bool force) {
        image.fill(Outside);
        QPainter p(&image);
        p.setBrush(QColor(Paper));
        DrawAttrSample(&p, Item, a, force, palette);
    };
    paint(attr, false);
    EXPECT_EQ(image.pixel(Item.center()), qRgb(0, 0x80, 0));
    // Two pixels inside the left edge the outline is met, while the corner pixel checked next is
    // still paper: the outline is inset from the item's edge.
    EXPECT_EQ(image.pixel(Item.left() + 2, Item.center().y()), qRgb(0, 0, 0xFF));
    EXPECT_EQ(image.pixel(Item.left(), Item.top()), Paper);
    EXPECT_EQ(image.pixel(Item.left() - 1, Item.top()), Outside);

    TPileAttr line = attr;
    line.FillingUse = false;
    paint(line, false);
    // Without filling, the record is a line through the middle, so the centre has the line colour
    // and a point four rows below the top edge stays paper.
    EXPECT_EQ(image.pixel(Item.center()), qRgb(0, 0, 0xFF));
    EXPECT_EQ(image.pixel(Item.center().x(), Item.top() + 4), Paper);

    // Forced area without filling: only the outline.
    paint(line, true);
    EXPECT_EQ(image.pixel(Item.center()), Paper);
    EXPECT_EQ(image.pixel(Item.center().x(), Item.top() + 2), qRgb(0, 0, 0xFF));

    // A colour beyond the palette shows in red.
    TPileAttr wrong = attr;
    // Only the fill colour index is out of range here, so the centre pixel shows the substitute
    // colour of the filling alone.
    wrong.FillingFgColor = 500;
    paint(wrong, false);
    EXPECT_EQ(image.pixel(Item.center()), qRgb(0xFF, 0, 0));
}

struct ListCase
{
    const char* Name;
    TStyleSampleDelegate::TPainter Painter;
    // Given as the last enumerator plus one, because the rows count from 0 and each row number is
    // the style drawn.
    int Count;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.Name; }

class SampleLists : public ::testing::TestWithParam<ListCase>
{
};

// The number of dark pixels in the columns [From, To) of a row of the shot.
int DarkIn(const QImage& Shot, const QRect& Row, int From, int To)
{
    int n = 0;
    for (int y = Row.top(); y <= Row.bottom(); ++y)
        for (int x = Row.left() + From; x < Row.left() + To; ++x)
            n += Dark(Shot.pixel(x, y)) ? 1 : 0;
    return n;
}

TEST_P(SampleLists, PaintTheRowsOfAnOffscreenList)
{
    const ListCase& c = GetParam();
    QStandardItemModel model;
    for (int i = 0; i < c.Count; ++i)
        model.appendRow(new QStandardItem());
    QListView view;
    view.setModel(&model);
    // The view does not take ownership of a delegate, so the view is passed as its parent to have
    // it deleted. The 22 is the row height checked below.
    view.setItemDelegate(new TStyleSampleDelegate(c.Painter, 22, &view));
    view.resize(240, 200);
    QPalette palette = view.palette();
    // Fixed colours keep the dark pixel counts independent of the desktop theme.
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    view.setPalette(palette);
    view.show();
    QApplication::processEvents();
    const QImage shot = view.viewport()->grab().toImage();
    // Three rows of 22 pixels need 66, well within the 200 pixel high view; later rows could lie
    // outside the grabbed picture.
    const int rows = std::min(c.Count, 3);
    for (int row = 0; row < rows; ++row) {
        const QRect r = view.visualRect(model.index(row, 0));
        ASSERT_EQ(r.height(), 22);
        ASSERT_LE(r.bottom(), shot.height());
        // Each row's crop: the number at its left, its own sample right of it.
        EXPECT_GT(DarkIn(shot, r, 0, 20), 5) << row;
        EXPECT_GT(DarkIn(shot, r, 20, r.width()), 20) << row;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SampleLists,
    ::testing::Values(
        ListCase{"dash", DrawDashStyleSample, dsThinestDashDotDot + 1},
        ListCase{"cap_start", [](QPainter* p, const QRect& r, int n) { DrawCapStyleSample(p, r, n, true); },
                 lcFillRightFlag + 1},
        ListCase{"cap_width", DrawCapZoomWidthSample, lcwLarge + 1},
        ListCase{"cap_height", DrawCapZoomHeightSample, lchLarge + 1},
        ListCase{"cap_shift", DrawCapShiftSample, lcsOuther + 1},
        ListCase{"dash_cap", DrawDashCapSample, dcTriangle + 1},
        ListCase{"hatch", DrawHatchStyleSample, hsBrick + 1}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.Name); });

// The translucent pixels of a cap stand off the axis at one end only.
TEST(CapSample, TheCapIsAtTheChosenEnd)
{
    for (bool atStart : {true, false}) {
        const QImage image = PaintItem(
            [atStart](QPainter* p, const QRect& r, int n) { DrawCapStyleSample(p, r, n, atStart); }, lcFillCircle);
        int left = 0, right = 0;
        // This is row 14, three above the middle row 17, so the line itself is missed and only a
        // cap that stands off the axis is hit.
        const int y = Item.top() + Item.height() / 2 - 3;
        for (int x = Item.left() + 20; x < Item.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Any departure from paper counts, translucent or not. The scan starts at x 30, past
            // the number, and is split at 30 + 87 = 117.
            if (p != Paper)
                (x < Item.left() + 20 + (Item.width() - 25) / 2 ? left : right)++;
        }
        EXPECT_GT(atStart ? left : right, 0) << atStart;
        EXPECT_EQ(atStart ? right : left, 0) << atStart;
    }
}

} // namespace

} // namespace stylesamplestest
