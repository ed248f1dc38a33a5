/*
 * Drives a TColorPopup through layout, hit testing, keys, mouse, hints, colour lookup and
 * painting, and checks what it hands to a fake owner. A fixture test first calls make(), which
 * builds palette, button, owner and popup; tests that need a visible window then call open(),
 * which places it and pumps events. Choices land in the owner's lists and counters. Closing is a
 * round trip: the popup calls SetDroppedDown(false) on the owner, and the owner hides the popup.
 * Geometry, comb and lookup tests skip open() and query the popup directly.
 */
#include "kernel/controls/ColorPopup.h"

#include "CrTestSupport.h"
#include "support/TestSupport.h"

#include <QFontMetrics>
#include <QScreen>

#include <cmath>
#include <memory>

namespace colorpopuptest {

using namespace crtest;

namespace {

// The expected texts hold Czech letters and an en dash, so the bytes are decoded explicitly as
// UTF-8.
QString u(const char* s) { return QString::fromUtf8(s); }

// Stands where a colour button would: records what the window hands back.
class TFakeOwner : public TColorPopupOwner
{
public:
    explicit TFakeOwner(QWidget* Button) : Button(Button) {}
    QWidget* PopupOwnerWidget() override { return Button; }
    void PopupChooseIndex(int Index) override { Indices.append(Index); }
    void PopupChooseColor(TColor Color) override { Colors.append(Color); }
    void DoDefaultSelect() override { ++DefaultSelects; }
    // Only closing counts; a call with true changes nothing. The owner does the hiding, which is
    // why tests can expect both a higher Closes and an invisible popup after one action.
    void SetDroppedDown(bool Value) override
    {
        if (!Value) {
            ++Closes;
            if (Popup)
                Popup->hide();
        }
    }
    bool PopupShowHint() const override { return ShowHint; }
    QString PopupHint() const override { return Hint; }
    // Overwrites Text even when OnHintText is empty. The Hints test uses both states: while it is
    // empty the popup shows Hint, and once it is set that text wins.
    void PopupHintEvent(int Cell, QString& Text) override
    {
        HintCells.append(Cell);
        Text = OnHintText;
    }

    QWidget* Button;
    // Filled in by make() after the popup exists, because the popup's constructor already needs
    // the owner. Null until then, hence the check in SetDroppedDown.
    TColorPopup* Popup = nullptr;
    QList<int> Indices;
    QList<TColor> Colors;
    int DefaultSelects = 0;
    int Closes = 0;
    bool ShowHint = true;
    QString Hint = u("vlastník");
    QString OnHintText;
    QList<int> HintCells;
};

// Texts are unique but colours are not: 17 * 0x0F0F0F is exactly 0xFFFFFF, so entry 17 wraps to 0
// like entry 0 and the greys repeat every 17 entries. Identify a cell by its index or text, not by
// its colour.
TButtonPalette makePalette(int Count)
{
    TButtonPalette p;
    for (int i = 0; i < Count; ++i)
        p.append({uint32_t(i * 0x0F0F0F % 0xFFFFFF), u("barva %1").arg(i)});
    return p;
}

// Expected height of a text item: the font height plus 10 pixels. It measures the popup's own
// font, so the layout tests hold whatever font the machine supplies.
int textH() { return QFontMetrics(ColorPopupFont()).height() + 4 * 2 + 2; }

class ColorPopupFixture : public ::testing::Test
{
protected:
    // The order matters: the owner needs the button, the popup needs the owner and the palette,
    // and the owner's back pointer can be set only once the popup exists. An empty Default or
    // Custom leaves that text item out. Picker tests pass a Count of 0, which gives an empty
    // palette.
    void make(TColorPopupKind Kind, int Count, const QString& Default = QString(), const QString& Custom = QString())
    {
        palette = makePalette(Count);
        button = host.Add(new QWidget);
        button->resize(45, 19);
        owner = std::make_unique<TFakeOwner>(button);
        popup = new TColorPopup(owner.get(), button, Kind, &palette);
        owner->Popup = popup;
        popup->SetDefaultText(Default);
        popup->SetCustomText(Custom);
        host.ShowActive();
    }
    // Events are pumped so that showing the window is processed before a test sends input. It may
    // be called again to reopen a closed popup or to place an open one anew.
    void open()
    {
        popup->PlaceBelowOwner();
        QCoreApplication::processEvents();
    }
    // Hides the popup while the owner and the palette still exist, since the members are destroyed
    // only after TearDown. The pointer is null if a test never called make().
    void TearDown() override
    {
        if (popup)
            popup->hide();
    }
    // Saves the picture as an artifact and returns the same image, so the pixel checks look at
    // exactly what was saved.
    QImage picture(const QString& Name)
    {
        const QImage image = popup->grab().toImage();
        SaveArtifact(image, Name);
        return image;
    }
    THost host;
    TButtonPalette palette;
    QWidget* button = nullptr;
    std::unique_ptr<TFakeOwner> owner;
    TColorPopup* popup = nullptr;
};

// ---- byte orders -------------------------------------------------------------

TEST(ColorByteOrder, PureRedCrossesOver)
{
    // The palette's order has red in the high byte, TColor has it in the low byte. So 0x123456
    // means red 0x12, green 0x34, blue 0x56 and becomes 0x563412 as a TColor.
    EXPECT_EQ(ButtonRecColorToTColor(0xFF0000), clRed);
    EXPECT_EQ(TColorToButtonRecColor(clRed), 0xFF0000u);
    EXPECT_EQ(ButtonRecColorToTColor(0x123456), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(TColorToButtonRecColor(ButtonRecColorToTColor(0xABCDEF)), 0xABCDEFu);
    // An opaque palette entry never turns into a system colour.
    EXPECT_FALSE(IsSystemColor(ButtonRecColorToTColor(0xFF00FF00)));
    // The alpha byte FF is dropped. Green sits in the middle byte in both orders, so only the top
    // byte can make a difference here.
    EXPECT_EQ(ButtonRecColorToTColor(0xFF00FF00), RGB(0, 255, 0));
}

// Pins table positions that other tests lean on: 16 is clRed and 45 is clWindow in the picker
// tests. The comparison is exact, so the en dash in entry 7 and the trailing space in entry 63 are
// part of the names.
TEST(ColorTableNames, QuotedExactly)
{
    EXPECT_EQ(ColorTableName(0), u("Černá"));
    EXPECT_EQ(ColorTableName(7), u("Šedá–80%"));
    EXPECT_EQ(ColorTableName(24), u("Růžová"));
    EXPECT_EQ(ColorTableName(63), u("systémová barva: info text "));
    EXPECT_EQ(ColorTable[16].Color, clRed);
    EXPECT_EQ(ColorTable[45].Color, clWindow);
    // An index beyond the names gives an empty string instead of failing.
    EXPECT_EQ(ColorTableName(65), QString());
}

// ---- layout ---------------------------------------------------------------------

struct LayoutCase
{
    const char* Name;
    TColorPopupKind Kind;
    // Zero in the picker cases, where the grid has five rows whatever the count.
    int Count;
    bool Default;
    bool Custom;
    // Adds height only for the picker; the expected values ignore it for a palette.
    bool SysColors;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.Name; }

class PopupLayout : public ColorPopupFixture, public ::testing::WithParamInterface<LayoutCase>
{
};

// Rebuilds the expected layout from top to bottom, with height as a running total that each
// optional section extends. A rectangle that starts at the current bottom is therefore checked
// before height grows. A palette of 20 with a default item starts at 148 by 62 (three rows of 18
// plus 8) and then gains H.
TEST_P(PopupLayout, RectanglesAndWindowGrowth)
{
    const LayoutCase& c = GetParam();
    make(c.Kind, c.Count, c.Default ? u("neměnit") : QString(), c.Custom ? u("Další barvy...") : QString());
    popup->SetShowSysColors(c.SysColors);
    const bool picker = c.Kind == TColorPopupKind::Picker;
    // M is the margin, S the side spacing that only the picker has, B the edge of a cell and H the
    // height of a text item.
    const int M = 2, S = picker ? 8 : 0, B = 18, H = textH();
    // Rounds up to whole rows of eight: 5 entries give 12 / 8 = 1, 16 give 23 / 8 = 2, and 20 give
    // 27 / 8 = 3.
    const int rows = picker ? 5 : (c.Count + 7) / 8;
    int width = 2 * M + B * 8 + 2 * S;
    int height = rows * B + 4 * M;
    EXPECT_EQ(popup->RowCount(), rows);
    EXPECT_EQ(popup->Radius(), 63);
    EXPECT_EQ(popup->CombSize(), 11);
    // Both items share the width of the longer text plus two margins. A missing item measures an
    // empty string and adds nothing, so the text widens the window only when it exceeds the grid.
    const int W = std::max(QFontMetrics(ColorPopupFont()).horizontalAdvance(c.Default ? u("neměnit") : QString()),
                           QFontMetrics(ColorPopupFont()).horizontalAdvance(c.Custom ? u("Další barvy...") : QString())) +
                  2 * M;
    if (c.Default) {
        width = std::max(width, W);
        EXPECT_EQ(popup->DefaultTextRect(), QRect(M + S, 2 * M, width - 2 * M - 2 * S, H));
        // The picker puts two extra margins after the default item; the palette's grid follows it
        // directly.
        height += picker ? H + 2 * M : H;
    }
    if (picker && c.SysColors) {
        EXPECT_EQ(popup->SysRowCount(), 4);
        // Four system rows add 72 pixels and a gap of 4, so a picker without texts would grow from
        // 98 to 174.
        height += 4 * B + 2 * M;
    }
    if (c.Custom) {
        width = std::max(width, W);
        EXPECT_EQ(popup->CustomTextRect(), QRect(M + S, height, width - 2 * M - 2 * S, H));
        // The swatch is a 12 pixel square at the right end of the item. With a width of 148 and no
        // spacing its exclusive right edge is 2 + 144 - 5 = 141, so it starts at x = 129.
        const QRect swatch = popup->CustomColorRect();
        EXPECT_EQ(swatch.width(), B - 2 * M - 2);
        EXPECT_EQ(swatch.x() + swatch.width(), M + (width - 2 * M) - S - M - M - 1);
        height += H + 2 * M;
    }
    EXPECT_EQ(popup->WindowRect(), QRect(0, 0, width, height));
    EXPECT_EQ(popup->size(), QSize(width, height));
    // The combs and the slider lie below the collapsed window, so height is their top edge. The
    // comb is a square of twice the radius, 2 * 63 = 126.
    EXPECT_EQ(popup->ColorCombRect(), QRect(M + S, height, 126, 126));
    // The grey strip starts 4 pixels above the lower edge of the colour comb, so the two
    // rectangles overlap. Its exclusive right edge is x = 147 for both kinds, because the left
    // inset is taken off the width.
    EXPECT_EQ(popup->BWCombRect(), QRect(M + S, height + 122, 81 + 66 - (M + S), 126 + 22 - 122));
    EXPECT_EQ(popup->SliderRect(), QRect(M + S + 126, height + 11, 20, 126 - 22));
    // The grey strip ends at height + 148 and a gap of 4 follows. A bare palette of 16 thus grows
    // from 44 to 196 pixels.
    EXPECT_EQ(popup->ExpandedHeight(), height + 126 + 22 + 2 * M);
}

// The last argument turns the case name into the test's suffix. GoogleTest wants such names unique
// and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopupLayout,
    ::testing::Values(LayoutCase{"palette16", TColorPopupKind::Palette, 16, false, false, false},
                      LayoutCase{"palette20Default", TColorPopupKind::Palette, 20, true, false, false},
                      LayoutCase{"palette5Custom", TColorPopupKind::Palette, 5, false, true, false},
                      LayoutCase{"palette16Both", TColorPopupKind::Palette, 16, true, true, false},
                      LayoutCase{"picker", TColorPopupKind::Picker, 0, false, false, false},
                      LayoutCase{"pickerSysBoth", TColorPopupKind::Picker, 0, true, true, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ColorPopupFixture, SixteenEntriesWithoutTextsGiveTheBareGrid)
{
    make(TColorPopupKind::Palette, 16);
    EXPECT_EQ(popup->WindowRect().size(), QSize(2 * 2 + 144, 36 + 4 * 2));
    // Fewer columns lay out again.
    popup->SetColumnCount(4);
    // Sixteen entries in four columns make four rows, so the window becomes 76 by 80 instead of
    // 148 by 44.
    EXPECT_EQ(popup->RowCount(), 4);
    EXPECT_EQ(popup->WindowRect().size(), QSize(4 + 72, 72 + 8));
    // A column count of zero is refused and the four set before stay in force.
    popup->SetColumnCount(0);
    EXPECT_EQ(popup->ColumnCount(), 4);
    popup->SetSpacing(-5);
    EXPECT_EQ(popup->Spacing(), 0);
}

// ---- combs ------------------------------------------------------------------------

TEST_F(ColorPopupFixture, CombsOfSevenLevels)
{
    make(TColorPopupKind::Palette, 16);
    // The arrays are read only after this call, which fills them for the current intensity.
    popup->BuildCombs();
    const TCombArray& comb = popup->ColorCombs();
    // A centre plus six rings of 6, 12, up to 36 cells: 1 + 126 = 127. The assertion is fatal
    // because the checks below index into the array.
    ASSERT_EQ(comb.size(), 127);
    EXPECT_EQ(comb[0].Position, QPoint(0, 0));
    EXPECT_EQ(comb[0].Color, clWhite);
    // Sector 0 ends at the magenta corner right of the centre; sector 1's
    // outer ring starts at the red corner, down and right.
    const double L = std::cos(M_PI / 6) * 2 * 63;
    // Positions are relative to the comb's centre. L is about 109.1, so this corner lies at (55,
    // 0).
    EXPECT_EQ(comb[16].Position, QPoint(int(std::nearbyint(L / 2)), 0));
    EXPECT_EQ(comb[16].Color, RGB(255, 0, 255));
    // Index 37 is 21 past index 16, which is one sector of 126 / 6 cells. The rounded position is
    // (27, 47).
    EXPECT_EQ(comb[37].Position, QPoint(int(std::nearbyint(L * 0.25)), int(std::nearbyint(L * std::cos(M_PI / 6) / 2))));
    EXPECT_EQ(comb[37].Color, clRed);

    const TCombArray& gray = popup->BWCombs();
    ASSERT_EQ(gray.size(), 17);
    EXPECT_EQ(gray[0].Color, clWhite);
    EXPECT_EQ(gray[0].Position, QPoint(11, 11));
    // The fifteen greys between white and black step down by 15 and zigzag between two rows. Cell
    // 1 is 225 at (33, 6), cell 2 is 210 at (38, 14), and cell 15 is 15 at (103, 6).
    for (int i = 1; i <= 15; ++i) {
        const int g = 240 - 15 * i;
        EXPECT_EQ(gray[i].Color, RGB(g, g, g)) << i;
        EXPECT_EQ(gray[i].Position, QPoint(33 + 5 * (i - 1), i % 2 ? 6 : 14)) << i;
    }
    EXPECT_EQ(gray[16].Color, clBlack);
    EXPECT_EQ(gray[16].Position, QPoint(124, 11));
}

TEST_F(ColorPopupFixture, HalfIntensityRoundsTheCentreToEven)
{
    make(TColorPopupKind::Palette, 16);
    popup->SetCenterIntensity(0.5f);
    popup->BuildCombs();
    // Half of 255 is 127.5, which has to come out as 128 in all three channels.
    EXPECT_EQ(popup->ColorCombs()[0].Color, RGB(128, 128, 128));
    // The intensity changes the colours, not the number of cells.
    EXPECT_EQ(popup->ColorCombs().size(), 127);
}

// ---- hit test ------------------------------------------------------------------------

struct HitCase
{
    const char* Name;
    TColorPopupKind Kind;
    int Count;
    // Switches both text items on or off together.
    bool Texts;
    bool SysColors;
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.Name; }

class PopupHitTest : public ColorPopupFixture, public ::testing::WithParamInterface<HitCase>
{
};

// Checks HitTest in two ways: cell by cell through the corners and the centre, then pixel by pixel
// against a brute-force search. The first pass names the cell that fails, the second also covers
// the gaps and the text items.
TEST_P(PopupHitTest, EveryPixelFindsTheCellThatHoldsIt)
{
    const HitCase& c = GetParam();
    make(c.Kind, c.Count, c.Texts ? u("&neměnit") : QString(), c.Texts ? u("&Další...") : QString());
    popup->SetShowSysColors(c.SysColors);
    // Read after SetShowSysColors, because the system cells count towards the last index.
    const int last = popup->LastCell();
    // Every corner and the centre of every cell.
    for (int i = 0; i <= last; ++i) {
        const QRect r = popup->GetCellRect(i);
        ASSERT_FALSE(r.isEmpty()) << i;
        // QRect's right and bottom corners are the last pixels inside the rectangle, so all five
        // points must hit the cell itself and not a neighbour.
        for (QPoint p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), r.center()})
            EXPECT_EQ(popup->HitTest(p), i) << "cell " << i << " at " << p.x() << "," << p.y();
    }
    // Every pixel of the window: the cell whose rectangle holds it, else -1.
    int gaps = 0;
    for (int y = 0; y < popup->WindowRect().height(); ++y)
        for (int x = 0; x < popup->WindowRect().width(); ++x) {
            const QPoint p(x, y);
            // The text items take precedence over cells, the custom one first. Their rectangles
            // are consulted only when the case has texts.
            int expected = ciNone;
            if (c.Texts && popup->CustomTextRect().contains(p))
                expected = ciCustom;
            else if (c.Texts && popup->DefaultTextRect().contains(p))
                expected = ciDefault;
            else
                for (int i = 0; i <= last; ++i)
                    if (popup->GetCellRect(i).contains(p))
                        expected = i;
            gaps += expected == ciNone;
            ASSERT_EQ(popup->HitTest(p), expected) << x << "," << y;
        }
    // Guards the comparison above against passing on a window without gaps; the margins alone must
    // yield some.
    EXPECT_GT(gaps, 0);
    // The last column left of the grid: x = 1 for a palette, x = 9 for the picker with its spacing
    // of 8.
    EXPECT_EQ(popup->HitTest(QPoint(popup->Margin() + popup->Spacing() - 1, 10)), ciNone);
    EXPECT_EQ(popup->HitTest(QPoint(-1, -1)), ciNone);
}

// The palette of 13 leaves the second row with five cells, so its three free places must report no
// cell. The single entry and the full eight rows are the extremes.
INSTANTIATE_TEST_SUITE_P(Cases, PopupHitTest,
                         ::testing::Values(HitCase{"palette1", TColorPopupKind::Palette, 1, false, false},
                                           HitCase{"palette16", TColorPopupKind::Palette, 16, false, false},
                                           HitCase{"palette13Texts", TColorPopupKind::Palette, 13, true, false},
                                           HitCase{"palette64Texts", TColorPopupKind::Palette, 64, true, false},
                                           HitCase{"picker", TColorPopupKind::Picker, 0, false, false},
                                           HitCase{"pickerSysTexts", TColorPopupKind::Picker, 0, true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ColorPopupFixture, APointNearACellEdgePicksThatCell)
{
    make(TColorPopupKind::Palette, 16);
    // Cell 1 starts at x = 2 + 18 = 20 and y = 4; its first column and row
    // belong to it, not to the neighbours.
    EXPECT_EQ(popup->HitTest(QPoint(20, 4)), 1);
    EXPECT_EQ(popup->HitTest(QPoint(19, 4)), 0);
    EXPECT_EQ(popup->HitTest(QPoint(20, 3)), ciNone);
    // Row two starts at y = 4 + 18 = 22, so the cell below cell 1 is 1 + 8 = 9.
    EXPECT_EQ(popup->HitTest(QPoint(20, 22)), 9);
    // The eighth cell ends at x = 145, so 146 is already margin.
    EXPECT_EQ(popup->HitTest(QPoint(2 + 144, 10)), ciNone);
}

// ---- keyboard -----------------------------------------------------------------------------

struct KeyCase
{
    const char* Name;
    bool Texts;
    int From;  // hovered cell; -1 with nothing hovered or selected
    Qt::Key Key;
    int To;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.Name; }

class PopupKeys : public ColorPopupFixture, public ::testing::WithParamInterface<KeyCase>
{
};

// The selection is cleared and the hover set after opening, so the move starts from the case's
// cell alone. Moving must neither close the window nor inform the owner.
TEST_P(PopupKeys, MoveTheHover)
{
    const KeyCase& c = GetParam();
    make(TColorPopupKind::Palette, 16, c.Texts ? u("neměnit") : QString(), c.Texts ? u("Další") : QString());
    open();
    popup->SetSelectedIndex(ciNone);
    popup->SetHoverIndex(c.From);
    QTest::keyClick(popup, c.Key);
    EXPECT_EQ(popup->HoverIndex(), c.To);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(owner->Closes, 0);
}

// The cells form a ring that the text items join: default, 0 to 15, custom, and back to default.
// Up and Down move by a row of eight, as 11 to 3, but leaving the grid goes to the next stop of
// the ring, not to the same column: Up from 3 without texts gives 15, not 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopupKeys,
    ::testing::Values(
        // 16 cells in two rows of 8, without text items.
        KeyCase{"LeftFromFirst", false, 0, Qt::Key_Left, 15}, KeyCase{"LeftFromRowStart", false, 8, Qt::Key_Left, 7},
        KeyCase{"LeftInRow", false, 5, Qt::Key_Left, 4}, KeyCase{"RightFromLast", false, 15, Qt::Key_Right, 0},
        KeyCase{"RightFromRowEnd", false, 7, Qt::Key_Right, 8}, KeyCase{"RightFromNothing", false, -1, Qt::Key_Right, 0},
        KeyCase{"UpFromFirstRow", false, 3, Qt::Key_Up, 15}, KeyCase{"UpFromSecondRow", false, 11, Qt::Key_Up, 3},
        KeyCase{"DownFromFirstRow", false, 3, Qt::Key_Down, 11}, KeyCase{"DownFromLast", false, 15, Qt::Key_Down, 0},
        // With the default item above and the custom item below.
        KeyCase{"TextsLeftFromFirst", true, 0, Qt::Key_Left, ciDefault},
        KeyCase{"TextsLeftFromDefault", true, ciDefault, Qt::Key_Left, ciCustom},
        KeyCase{"TextsLeftFromCustom", true, ciCustom, Qt::Key_Left, 15},
        KeyCase{"TextsUpFromFirst", true, 0, Qt::Key_Up, ciDefault},
        KeyCase{"TextsUpFromDefault", true, ciDefault, Qt::Key_Up, ciCustom},
        KeyCase{"TextsUpFromCustom", true, ciCustom, Qt::Key_Up, 15},
        KeyCase{"TextsRightFromDefault", true, ciDefault, Qt::Key_Right, 0},
        KeyCase{"TextsRightFromCustom", true, ciCustom, Qt::Key_Right, ciDefault},
        KeyCase{"TextsRightFromLast", true, 15, Qt::Key_Right, ciCustom},
        KeyCase{"TextsDownFromLast", true, 15, Qt::Key_Down, ciCustom},
        KeyCase{"TextsDownFromCustom", true, ciCustom, Qt::Key_Down, ciDefault},
        KeyCase{"TextsDownFromDefault", true, ciDefault, Qt::Key_Down, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ColorPopupFixture, EnterWithNothingHoveredRunsTheDefaultSelection)
{
    make(TColorPopupKind::Palette, 16);
    open();
    // A selected cell is not a hovered one: Return must still run the default selection and must
    // not hand over index 4.
    popup->SetSelectedIndex(4);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(owner->DefaultSelects, 1);
    EXPECT_TRUE(owner->Indices.isEmpty());
    EXPECT_EQ(owner->Closes, 1);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(ColorPopupFixture, EnterOnAHoveredCellChoosesIt)
{
    make(TColorPopupKind::Palette, 16);
    open();
    popup->SetHoverIndex(9);
    // Sends Space rather than Return; it too chooses the hovered cell.
    QTest::keyClick(popup, Qt::Key_Space);
    EXPECT_EQ(owner->Indices, QList<int>{9});
    EXPECT_EQ(owner->DefaultSelects, 0);
}

TEST_F(ColorPopupFixture, EscapeCancels)
{
    make(TColorPopupKind::Palette, 16);
    open();
    // A cell is hovered on purpose, so that an Escape which chose it would show up in Indices.
    popup->SetHoverIndex(9);
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_TRUE(owner->Indices.isEmpty());
    EXPECT_EQ(owner->DefaultSelects, 0);
    EXPECT_EQ(owner->Closes, 1);
}

// The accelerators come from the ampersands in the texts, here A and D. Alt+D is tried before
// Alt+A because the custom item only expands the window, while the default item closes it.
TEST_F(ColorPopupFixture, AltWithTheAcceleratorsChoosesTheItems)
{
    make(TColorPopupKind::Picker, 0, u("&Automaticky"), u("&Další barvy"));
    open();
    // A letter that neither text marks does nothing and leaves the window open.
    QTest::keyClick(popup, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(owner->Closes, 0);
    QTest::keyClick(popup, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(popup->SelectedIndex(), ciCustom);
    EXPECT_EQ(popup->height(), popup->ExpandedHeight());
    EXPECT_EQ(owner->Closes, 0);
    QTest::keyClick(popup, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(owner->DefaultSelects, 1);
    EXPECT_EQ(owner->Closes, 1);
}

// ---- mouse ------------------------------------------------------------------------------------

TEST_F(ColorPopupFixture, ACellClickHandsTheIndexOverAndCloses)
{
    make(TColorPopupKind::Palette, 16);
    open();
    // A palette reports the index of the cell; the picker reports a colour instead, as the next
    // test shows.
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->GetCellRect(10).center());
    EXPECT_EQ(owner->Indices, QList<int>{10});
    EXPECT_EQ(owner->Closes, 1);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(ColorPopupFixture, APickerCellHandsItsColourOver)
{
    make(TColorPopupKind::Picker, 0);
    // The five fixed rows hold cells 0 to 39, so cell 45 exists only while the system colours are
    // shown.
    popup->SetShowSysColors(true);
    open();
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->GetCellRect(16).center());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(owner->Colors, (QList<TColor>{clRed}));
    open();
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->GetCellRect(45).center());
    // The system colour arrives as clWindow itself, not resolved to RGB. The list keeps the first
    // choice because the owner lives through both openings.
    EXPECT_EQ(owner->Colors, (QList<TColor>{clRed, clWindow}));
}

TEST_F(ColorPopupFixture, TheCustomItemExpandsAndACombCellChoosesItsColour)
{
    make(TColorPopupKind::Picker, 0, QString(), u("Další barvy..."));
    open();
    const int collapsed = popup->height();
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->CustomTextRect().center());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->SelectedIndex(), ciCustom);
    EXPECT_EQ(popup->height(), popup->ExpandedHeight());
    EXPECT_GT(popup->height(), collapsed);
    EXPECT_EQ(owner->Closes, 0);

    // A drag on the slider and its release keep the window open.
    const QRect s = popup->SliderRect();
    // The press starts the ramp mode, and the move below relies on it still being active.
    QTest::mousePress(popup, Qt::LeftButton, {}, QPoint(s.x() + 3, s.y() + s.height() / 4));
    EXPECT_EQ(popup->SelectionMode(), smRamp);
    // A drag: no button changes in this event, but the left one is reported as held.
    QMouseEvent move(QEvent::MouseMove, QPointF(s.x() + 3, s.y() + s.height() / 2),
                     popup->mapToGlobal(QPointF(s.x() + 3, s.y() + s.height() / 2)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &move);
    // Halfway down the slider means half intensity. One pixel of the 104 is just under 0.01, so
    // the tolerance allows about one pixel of rounding.
    EXPECT_NEAR(popup->CenterIntensity(), 0.5f, 0.01f);
    QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(s.x() + 3, s.y() + s.height() / 2));
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->SelectionMode(), smNone);
    EXPECT_EQ(owner->Closes, 0);

    // A comb cell closes the window with its colour.
    popup->SetCenterIntensity(1.0f);
    // The drag left the intensity at one half, where cell 37 would not be pure red. Intensity 1 is
    // restored and the combs are rebuilt before a position is read from them.
    popup->BuildCombs();
    // Comb positions count from the centre, which lies 63 pixels right of and below the
    // rectangle's corner.
    const QPoint red = popup->ColorCombRect().topLeft() + QPoint(63, 63) + popup->ColorCombs()[37].Position;
    QTest::mouseClick(popup, Qt::LeftButton, {}, red);
    EXPECT_EQ(owner->Colors, (QList<TColor>{clRed}));
    EXPECT_EQ(owner->Closes, 1);
}

TEST_F(ColorPopupFixture, AGrayCellChoosesItsGray)
{
    make(TColorPopupKind::Palette, 16, QString(), u("Další"));
    open();
    popup->ChooseCell(ciCustom);
    popup->BuildCombs();
    // Positions of grey cells count from the top left corner of their strip, with no centre offset
    // as in the colour comb.
    const QPoint p = popup->BWCombRect().topLeft() + popup->BWCombs()[3].Position;
    QTest::mouseClick(popup, Qt::LeftButton, {}, p);
    // CustomIndex encodes both combs in one number: grey cell i is -(i + 1), colour cell i is i +
    // 1, and 0 means none. Grey 3 is therefore -4, and its level is 240 - 45 = 195.
    EXPECT_EQ(popup->CustomIndex(), -4);
    EXPECT_EQ(owner->Colors, (QList<TColor>{RGB(195, 195, 195)}));
}

TEST_F(ColorPopupFixture, APressOutsideClosesWithoutAChoice)
{
    make(TColorPopupKind::Palette, 16);
    open();
    // The hovered cell must not count as a choice when the press falls outside the window.
    popup->SetHoverIndex(3);
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(owner->Closes, 1);
    EXPECT_TRUE(owner->Indices.isEmpty());
    EXPECT_EQ(owner->DefaultSelects, 0);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(ColorPopupFixture, LosingTheFocusOrTheApplicationClosesWithoutAChoice)
{
    make(TColorPopupKind::Palette, 16);
    open();
    popup->SetHoverIndex(3);
    // Another popup taking the focus for a moment leaves it open.
    QFocusEvent toPopup(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(popup, &toPopup);
    EXPECT_TRUE(popup->isVisible());
    // The same event with another reason closes the window, so the focus reason alone decides.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(popup, &away);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(owner->Closes, 1);

    open();
    // Emits the signal by hand, since the test cannot rely on the desktop to deactivate the
    // application.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(owner->Closes, 2);
    EXPECT_TRUE(owner->Indices.isEmpty());
    EXPECT_EQ(owner->DefaultSelects, 0);
    // Tells listeners that the application is active again, so the simulated state does not linger
    // after this test.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
}

TEST_F(ColorPopupFixture, OnlyTheColourCombAnswersTheRightButton)
{
    make(TColorPopupKind::Picker, 0, QString(), u("Další"));
    open();
    popup->ChooseCell(ciCustom);
    popup->BuildCombs();
    const QPoint gray = popup->BWCombRect().topLeft() + popup->BWCombs()[5].Position;
    QTest::mousePress(popup, Qt::RightButton, {}, gray);
    // The right button on a grey cell leaves the custom index at 0.
    EXPECT_EQ(popup->CustomIndex(), 0);
    QTest::mouseRelease(popup, Qt::RightButton, {}, gray);
    const QPoint cell = popup->ColorCombRect().topLeft() + QPoint(63, 63) + popup->ColorCombs()[10].Position;
    QTest::mousePress(popup, Qt::RightButton, {}, cell);
    // Colour cell 10 is stored as 10 + 1 = 11. The press selects it and the release merely ends
    // the mode, without telling the owner.
    EXPECT_EQ(popup->CustomIndex(), 11);
    EXPECT_EQ(popup->SelectionMode(), smColor);
    QTest::mouseRelease(popup, Qt::RightButton, {}, cell);
    EXPECT_EQ(popup->SelectionMode(), smNone);
    // The slider answers again.
    const QRect s = popup->SliderRect();
    QTest::mousePress(popup, Qt::LeftButton, {}, QPoint(s.x() + 2, s.y() + s.height() / 2));
    EXPECT_EQ(popup->SelectionMode(), smRamp);
    QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(s.x() + 2, s.y() + s.height() / 2));
    // The right button chooses no colour and leaves the window open.
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(owner->Colors.isEmpty());
}

// Counts the presses that reach it.
class TPressCounter : public QWidget
{
public:
    int Presses = 0;

protected:
    // Does not call the base class, so the event stays accepted and a counted press does not
    // travel on to the parent.
    void mousePressEvent(QMouseEvent*) override { ++Presses; }
};

// Lays the counter exactly over the button, so a press that leaked through the popup would be
// counted. Two rounds check that a reopened popup behaves like a fresh one.
TEST_F(ColorPopupFixture, APressOnTheButtonClosesWithoutReachingIt)
{
    make(TColorPopupKind::Palette, 16);
    auto* counter = host.Add(new TPressCounter);
    counter->setGeometry(button->geometry());
    counter->raise();
    for (int round = 0; round < 2; ++round) {
        open();
        ASSERT_TRUE(popup->isVisible());
        // Qt drops the attribute on closing; every opening sets it again.
        EXPECT_TRUE(popup->testAttribute(Qt::WA_NoMouseReplay));
        // Through the window system, as a real press arrives.
        const QPoint at = popup->mapFromGlobal(counter->mapToGlobal(QPoint(30, 5)));
        // Sent to the window handle, not to the widget, so that Qt's own handling of popups and
        // mouse replay takes part. The point is (30, 5) on the button, converted through global
        // coordinates to the popup's own.
        QTest::mousePress(popup->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(popup->windowHandle(), Qt::LeftButton, {}, at);
        // Gives a replayed press the chance to arrive before the counter is checked.
        QCoreApplication::processEvents();
        EXPECT_FALSE(popup->isVisible()) << round;
        EXPECT_EQ(owner->Closes, round + 1);
        EXPECT_EQ(counter->Presses, 0) << round;
    }
}

// ---- placement -------------------------------------------------------------------------------

TEST_F(ColorPopupFixture, OpensBelowTheButtonOrAboveItAtTheScreenBottom)
{
    make(TColorPopupKind::Palette, 16);
    open();
    // The popup sits directly under the button, shifted one pixel to the left.
    EXPECT_EQ(popup->pos(), button->mapToGlobal(QPoint(-1, button->height())));
    EXPECT_EQ(popup->size(), popup->WindowRect().size());
    const QRect area = button->screen()->availableGeometry();
    // Only 30 pixels of the screen remain below the host's top, too few for a popup 44 pixels
    // high, so it must go above.
    host.move(area.x() + 50, area.y() + area.height() - 30);
    QCoreApplication::processEvents();
    open();
    // The popup's lower edge meets the button's upper edge.
    EXPECT_EQ(popup->y(), button->mapToGlobal(QPoint(0, 0)).y() - popup->height());
    EXPECT_GE(popup->x(), area.x());
}

// ---- hints --------------------------------------------------------------------------------------

TEST_F(ColorPopupFixture, Hints)
{
    make(TColorPopupKind::Palette, 16, u("neměnit"), u("Další"));
    open();
    TColorPopup::THintInfo info;
    // A palette cell shows its entry's own text, and the hint stays valid for the area of that
    // cell.
    ASSERT_TRUE(popup->HintAt(popup->GetCellRect(5).center(), info));
    EXPECT_EQ(info.Text, u("barva 5"));
    EXPECT_EQ(info.Area, popup->GetCellRect(5));

    // The items ask the owner's OnHint, then fall back to its hint.
    ASSERT_TRUE(popup->HintAt(popup->DefaultTextRect().center(), info));
    EXPECT_EQ(info.Text, u("vlastník"));
    owner->OnHintText = u("ponechá barvu");
    ASSERT_TRUE(popup->HintAt(popup->DefaultTextRect().center(), info));
    EXPECT_EQ(info.Text, u("ponechá barvu"));
    EXPECT_EQ(info.Area, popup->DefaultTextRect());
    EXPECT_EQ(owner->HintCells.last(), ciDefault);

    // The slider and the combs can be pointed at only after the custom item has expanded the
    // window.
    popup->ChooseCell(ciCustom);
    popup->SetCenterIntensity(0.5f);
    const QRect s = popup->SliderRect();
    ASSERT_TRUE(popup->HintAt(QPoint(s.x() + 2, s.y() + 20), info));
    EXPECT_EQ(info.Text, u("Intenzita: 50%"));
    EXPECT_EQ(info.HideTime, 5000);
    // The hint stands at the slider's right edge, 8 pixels above the pointer: 20 - 8 = 12.
    EXPECT_EQ(info.Pos, QPoint(s.x() + s.width(), s.y() + 12));

    popup->SetCenterIntensity(1.0f);
    // Rebuilt after the change of intensity, so that cell 37 is pure red again and the text reads
    // 255, 0, 0.
    popup->BuildCombs();
    const QPoint red = popup->ColorCombRect().topLeft() + QPoint(63, 63) + popup->ColorCombs()[37].Position;
    ASSERT_TRUE(popup->HintAt(red, info));
    EXPECT_EQ(info.Text, u("R: 255, G: 0, B: 0"));
    EXPECT_EQ(info.HideTime, 5000);

    // The owner's switch overrides everything, even a cell that has a text of its own.
    owner->ShowHint = false;
    EXPECT_FALSE(popup->HintAt(popup->GetCellRect(5).center(), info));
}

// ---- the picker's lookup ---------------------------------------------------------------------------

TEST_F(ColorPopupFixture, PickerLooksColoursUp)
{
    make(TColorPopupKind::Picker, 0, u("Automaticky"), u("Další"));
    popup->SelectColor(RGB(255, 0, 255));
    EXPECT_EQ(popup->SelectedIndex(), 24);
    // clNone clears the selection, while clDefault below selects the default item.
    popup->SelectColor(clNone);
    EXPECT_EQ(popup->SelectedIndex(), ciNone);
    popup->SelectColor(clDefault);
    EXPECT_EQ(popup->SelectedIndex(), ciDefault);
    // Neither the table nor the combs hold this colour, so both the selection and the custom index
    // end up empty.
    popup->SelectColor(RGB(1, 2, 3));
    EXPECT_EQ(popup->SelectedIndex(), ciNone);
    EXPECT_EQ(popup->CustomIndex(), 0);
    // Not found in the table, but it is the first grey after white: 240 - 15 = 225. The custom
    // item is selected and the index is -(1 + 1) = -2.
    popup->SelectColor(RGB(225, 225, 225));
    EXPECT_EQ(popup->SelectedIndex(), ciCustom);
    EXPECT_EQ(popup->CustomIndex(), -2);
    popup->SetShowSysColors(true);
    popup->SelectColor(clWindow);
    EXPECT_EQ(popup->SelectedIndex(), 45);
    popup->SetShowSysColors(false);
    popup->SelectColor(clWindow);
    // With the system cells hidden, clWindow can match only by its actual RGB value. That depends
    // on the desktop's colours: white leads to cell 39, and otherwise only the hidden cell 45 is
    // ruled out.
    if (ColorToRGB(clWindow) == clWhite)
        EXPECT_EQ(popup->SelectedIndex(), 39);
    else
        EXPECT_NE(popup->SelectedIndex(), 45);
}

// ---- pictures ------------------------------------------------------------------------------------------

TEST_F(ColorPopupFixture, RenderedCollapsedAndExpanded)
{
    make(TColorPopupKind::Palette, 16, u("neměnit"), u("Další barvy..."));
    // Changed after make(), yet it shows in the picture, because the popup was given a pointer to
    // this palette. The generated entry would be a dark grey.
    palette[2].Color = 0xFF0000;
    open();
    // With nothing selected, the default item is the one drawn highlighted, which the check below
    // relies on.
    popup->SetSelectedIndex(ciNone);
    QImage image = picture(QStringLiteral("ColorPopupCollapsed"));
    // The frame, a red swatch in cell 2, the default item highlighted.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(popup->GetCellRect(2).center()), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(popup->DefaultTextRect().topLeft()), Rgb(clHighlight));

    popup->ChooseCell(ciCustom);
    // Index 38 stands for colour cell 37, the red corner.
    popup->SetCustomIndex(38);
    popup->BuildCombs();
    image = picture(QStringLiteral("ColorPopupExpanded"));
    EXPECT_EQ(image.height(), popup->ExpandedHeight());
    const QPoint centre = popup->ColorCombRect().topLeft() + QPoint(63, 63);
    EXPECT_EQ(image.pixelColor(centre), QColor(Qt::white));
    const QPoint red = centre + popup->ColorCombs()[37].Position;
    EXPECT_EQ(image.pixelColor(red), QColor(Qt::red));
    // The outline of the chosen cell inverts the colours beneath it: at its
    // edge the red turns cyan, and nowhere else in the comb.
    int cyan = 0;
    // Scans a square of 17 by 17 pixels around the cell, which is enough for a comb of size 11 and
    // its outline. Inverted red (255, 0, 0) is cyan (0, 255, 255).
    for (int y = -8; y <= 8; ++y)
        for (int x = -8; x <= 8; ++x)
            cyan += image.pixelColor(red + QPoint(x, y)) == QColor(Qt::cyan);
    EXPECT_GT(cyan, 10);
    // The chosen colour shows in the custom item's swatch.
    EXPECT_EQ(image.pixelColor(popup->CustomColorRect().center()), QColor(Qt::red));
    // The slider's ramp: white at its top, black at its bottom.
    const QRect s = popup->SliderRect();
    EXPECT_EQ(image.pixelColor(s.x() + 2, s.y()), QColor(Qt::white));
    // The last row of the slider is y + height - 1; one further would already lie outside it.
    EXPECT_EQ(image.pixelColor(s.x() + 2, s.y() + s.height() - 1), QColor(Qt::black));
}

TEST_F(ColorPopupFixture, RenderedPicker)
{
    make(TColorPopupKind::Picker, 0, u("Automaticky"), u("Další barvy..."));
    popup->SetShowSysColors(true);
    open();
    popup->SetSelectedIndex(16);
    const QImage image = picture(QStringLiteral("ColorPickerPopup"));
    EXPECT_EQ(image.pixelColor(popup->GetCellRect(16).center()), QColor(Qt::red));
    // Selection shows at the edge of the cell, while its centre keeps the swatch colour.
    EXPECT_EQ(image.pixelColor(popup->GetCellRect(16).topLeft()), Rgb(clBtnShadow));
    EXPECT_EQ(image.pixelColor(popup->GetCellRect(45).center()), Rgb(clWindow));
    // The picker's frame is cl3DLight, whereas the palette's is black.
    EXPECT_EQ(image.pixelColor(0, 0), Rgb(cl3DLight));
}

} // namespace

} // namespace colorpopuptest
