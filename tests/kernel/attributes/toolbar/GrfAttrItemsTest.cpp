// The palette and drop-down items of the graphic-attributes tool bar: the
// grid's rows and the cells asked for colour, the colour index set by code
// and chosen by the user, the no-change cell, the hints, the images drawn
// and the drop-down's entries and choices.
#include "kernel/attributes/toolbar/GrfAttrItems.h"
#include "support/TestSupport.h"

#include <QMenu>
#include <gtest/gtest.h>
#include <set>

namespace grfattritemstest {

// A palette item whose colours are 0x10 × index, named "c<index>"; it keeps
// every index asked and counts the changes it raised.
struct PaletteFixture
{
    // Own selects the variant with the no-change cell. Tests that cast Item to that type must pass
    // true.
    explicit PaletteFixture(bool Own)
        : Item(Own ? new TGrfAttrComboOwnColorPalette(nullptr) : new TGrfAttrComboColorPalette(nullptr))
    {
        // The item asks for colours through this callback instead of storing them. It captures
        // this, so the fixture must stay where it was built while the item lives.
        Item->OnGetColorInfo = [this](TGrfAttrComboColorPalette*, int Index, QString& Name, uint32_t& Color) {
            Asked.insert(Index);
            Name = QStringLiteral("c%1").arg(Index);
            Color = uint32_t(Index) * 0x10u;
        };
        Item->OnChange = [this] { ++Changes; };
    }
    // The item is created without a parent, so the fixture owns it and has to delete it.
    ~PaletteFixture() { delete Item; }
    // Every cell of the grid as the drop-down shows it.
    void ShowAll()
    {
        for (int r = 0; r < Item->Palette()->RowCount(); ++r)
            for (int c = 0; c < Item->Palette()->ColCount(); ++c) {
                // The answer and the return value are dropped; what matters is which indices reach
                // the callback and land in Asked. Note the argument order, column before row.
                QString name;
                uint32_t color = 0;
                Item->CellColorInfo(c, r, name, color);
            }
    }
    // Held by the base type so that both variants share the tests' code.
    TGrfAttrComboColorPalette* Item;
    std::set<int> Asked;
    int Changes = 0;
};

// 30 colours in 8 columns need 4 rows, which makes 32 cells. Indices 30 and 31 have no colour and
// must be refused before the callback is reached.
TEST(GrfAttrPalette, EightColumnsOfThirtyColoursMakeFourRowsAndTheLastTwoCellsAreNeverAsked)
{
    PaletteFixture f(false);
    f.Item->SetColorCount(30);
    f.Item->SetColCount(8);
    EXPECT_EQ(f.Item->Palette()->ColCount(), 8);
    EXPECT_EQ(f.Item->Palette()->RowCount(), 4);
    f.ShowAll();
    EXPECT_EQ(f.Asked.size(), 30u);
    EXPECT_EQ(f.Asked.count(30), 0u);
    EXPECT_EQ(f.Asked.count(31), 0u);
    QString name;
    uint32_t color = 7;
    // Column 7 of row 3 is index 3 * 8 + 7 = 31, past the last colour, so the call returns false.
    EXPECT_FALSE(f.Item->CellColorInfo(7, 3, name, color));
}

TEST(GrfAttrPalette, NoColumnsGiveAnEmptyGrid)
{
    PaletteFixture f(false);
    f.Item->SetColorCount(30);
    // Zero columns must not end in a division by zero when the rows are worked out; the grid is
    // empty although 30 colours are set.
    f.Item->SetColCount(0);
    EXPECT_EQ(f.Item->Palette()->ColCount(), 0);
    EXPECT_EQ(f.Item->Palette()->RowCount(), 0);
    f.ShowAll();
    EXPECT_TRUE(f.Asked.empty());
}

TEST(GrfAttrPalette, ColorIndexByCodeRepaintsOnlyOnAChangeAndNeverRaisesTheChange)
{
    PaletteFixture f(false);
    f.Item->SetColorCount(30);
    f.Item->SetColCount(8);
    f.Item->SetColorIndex(11);
    EXPECT_EQ(f.Item->ColorIndex(), 11);
    // Selected gives the column as x and the row as y: index 11 is 1 * 8 + 3, hence (3, 1).
    EXPECT_EQ(f.Item->Palette()->Selected(), QPoint(3, 1));
    // Taken after the first selection, so the checks below count only the repaints of the two
    // later calls: none for the same index, one for a new one.
    const int repaints = f.Item->RepaintCount();
    f.Item->SetColorIndex(11);
    EXPECT_EQ(f.Item->RepaintCount(), repaints);
    f.Item->SetColorIndex(12);
    EXPECT_EQ(f.Item->RepaintCount(), repaints + 1);
    EXPECT_EQ(f.Changes, 0);
    // Colour and name are those the callback gives for the current index, here 12 * 0x10 = 0xC0.
    EXPECT_EQ(f.Item->Color(), 12u * 0x10u);
    EXPECT_EQ(f.Item->ColorName(), QStringLiteral("c12"));
}

TEST(GrfAttrPalette, AClickOnACellRaisesOneChange)
{
    PaletteFixture f(false);
    f.Item->SetColorCount(30);
    f.Item->SetColCount(8);
    // Column 2 of row 3 is index 3 * 8 + 2 = 26. Unlike an index set by code, a click reports a
    // change.
    f.Item->Palette()->ClickCell({2, 3});
    EXPECT_EQ(f.Item->ColorIndex(), 26);
    EXPECT_EQ(f.Changes, 1);
    // A cell beyond the colours takes no click.
    f.Item->Palette()->ClickCell({7, 3});
    EXPECT_EQ(f.Item->ColorIndex(), 26);
    EXPECT_EQ(f.Changes, 1);
}

TEST(GrfAttrOwnPalette, TheNoChangeCellAndAColourClearEachOtherWithOneChangeEach)
{
    PaletteFixture f(true);
    auto* own = static_cast<TGrfAttrComboOwnColorPalette*>(f.Item);
    f.Item->SetColorCount(30);
    f.Item->SetColCount(8);
    // Gives the no-change cell a colour to clear. Being set by code it adds nothing to Changes, so
    // the counts below belong to the clicks.
    f.Item->SetColorIndex(5);
    own->OwnPalette()->ClickCell();
    // Index -1 stands for "no change"; the grid then has no selected cell and reports (-1, -1).
    EXPECT_EQ(f.Item->ColorIndex(), -1);
    EXPECT_EQ(f.Item->Palette()->Selected(), QPoint(-1, -1));
    EXPECT_EQ(f.Changes, 1);
    f.Item->Palette()->ClickCell({1, 0});
    EXPECT_EQ(f.Item->ColorIndex(), 1);
    EXPECT_FALSE(own->OwnPalette()->IsSelected());
    EXPECT_EQ(f.Changes, 2);
    // By code both directions raise nothing.
    f.Item->SetColorIndex(-1);
    EXPECT_TRUE(own->OwnPalette()->IsSelected());
    f.Item->SetColorIndex(3);
    EXPECT_FALSE(own->OwnPalette()->IsSelected());
    EXPECT_EQ(f.Changes, 2);
}

// The no-change cell comes first and the grid last, each wrapped in a widget action; the casts
// below depend on that order.
TEST(GrfAttrOwnPalette, TheDropDownHoldsTheNoChangeCellASeparatorAndTheGrid)
{
    PaletteFixture f(true);
    const QList<QAction*> actions = f.Item->DropDown()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_TRUE(actions[1]->isSeparator());
    auto* own = static_cast<TGrfAttrComboOwnColorPalette*>(f.Item);
    EXPECT_EQ(static_cast<QWidgetAction*>(actions[0])->defaultWidget(), own->OwnPalette());
    EXPECT_EQ(static_cast<QWidgetAction*>(actions[2])->defaultWidget(), f.Item->Palette());
    EXPECT_EQ(TGrfAttrOwnColorPalette::Hint(), QStringLiteral("Neměnit"));
}

// One control size in percent with the pixel sizes expected from it. At 100 the cell is 12 and the
// image 16; at 150 they grow to 18 and 24.
struct SizeCase
{
    const char* name;
    int ControlSize;
    int Cell;
    int Image;
    int OwnWidth;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes, so it must stay in the namespace of the type.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class GrfAttrItemSizes : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(GrfAttrItemSizes, FollowTheControlSizeInWholePixels)
{
    const SizeCase& c = GetParam();
    TGrfAttrComboOwnColorPalette item(nullptr);
    item.SetControlSize(c.ControlSize);
    item.SetColCount(8);
    EXPECT_EQ(item.Palette()->CellSize(), QSize(c.Cell, c.Cell));
    EXPECT_EQ(item.RenderImage().size(), QSize(c.Image, c.Image));
    // The width of the no-change cell follows the image size, not the grid's cell: 8 * 16 + 10 =
    // 138 at 100 and 8 * 24 + 10 = 202 at 150. The 10 does not scale. Its height is that of a grid
    // cell.
    EXPECT_EQ(item.OwnPalette()->CellSize(), QSize(c.OwnWidth, c.Cell));
}

INSTANTIATE_TEST_SUITE_P(Sizes, GrfAttrItemSizes,
                         ::testing::Values(SizeCase{"cs100", 100, 12, 16, 8 * 16 + 8 + 2},
                                           SizeCase{"cs150", 150, 18, 24, 8 * 24 + 8 + 2}),
                         karbo::test::CaseName());

// Input and expected text of one colour hint. The texts are UTF-8 because names may hold Czech
// letters.
struct HintCase
{
    const char* name;
    int Index;
    const char* ColorName;
    uint32_t Color;
    const char* Hint;
};
void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

class GrfAttrColorHints : public ::testing::TestWithParam<HintCase>
{
};

TEST_P(GrfAttrColorHints, ShowIndexNameAndSixUpperCaseDigits)
{
    const HintCase& c = GetParam();
    EXPECT_EQ(GrfAttrColorHint(c.Index, QString::fromUtf8(c.ColorName), c.Color), QString::fromUtf8(c.Hint));
}

// The number is written as it stands, without swapping bytes: 255 gives 0000FF, padded to six
// digits. The top byte is cut off, so 0xFF12AB34 shows as 12AB34. An empty name leaves two spaces
// in a row.
INSTANTIATE_TEST_SUITE_P(Hints, GrfAttrColorHints,
                         ::testing::Values(HintCase{"red", 3, "červená", 255, "Barva (3 - červená $0000FF)"},
                                           HintCase{"topByteCleared", 0, "x", 0xFF12AB34u, "Barva (0 - x $12AB34)"},
                                           HintCase{"black", 12, "", 0, "Barva (12 -  $000000)"}),
                         karbo::test::CaseName());

TEST(GrfAttrPalette, TheCellHintComesFromTheColourInformation)
{
    PaletteFixture f(false);
    f.Item->SetColorCount(30);
    f.Item->SetColCount(8);
    // Column 1 of row 2 is index 2 * 8 + 1 = 17, and 17 * 0x10 = 0x110 is padded to 000110.
    EXPECT_EQ(f.Item->CellHint(1, 2), QStringLiteral("Barva (17 - c17 $000110)"));
}

// The colour of a pixel of the item's image at the centre.
QRgb Centre(const QImage& Image) { return Image.pixel(Image.width() / 2, Image.height() / 2); }

TEST(GrfAttrPaletteImage, ShowsTheColourAGreyCrossOrAnEtchedSquare)
{
    PaletteFixture f(true);
    // Replaces the fixture's callback: each index now gives the same red, held in the low byte,
    // which the image must turn into QColor(255, 0, 0).
    f.Item->OnGetColorInfo = [](TGrfAttrComboColorPalette*, int, QString& Name, uint32_t& Color) {
        Name = QStringLiteral("red");
        Color = 0x0000FF; // red in the platform's order
    };
    f.Item->SetColorCount(4);
    f.Item->SetColCount(4);
    f.Item->SetColorIndex(2);
    const QImage coloured = f.Item->RenderImage();
    EXPECT_EQ(QColor(Centre(coloured)), QColor(255, 0, 0));
    f.Item->SetColorIndex(-1);
    const QImage cross = f.Item->RenderImage();
    // The cross runs through the centre in grey.
    EXPECT_EQ(QColor(Centre(cross)).red(), QColor(Centre(cross)).blue());
    // Equal red and blue would also hold for an untouched transparent pixel, so the alpha check
    // proves that something was drawn.
    EXPECT_GT(qAlpha(Centre(cross)), 0);
    // The index is still -1, so the disabled look has to take precedence over the cross.
    f.Item->setEnabled(false);
    const QImage etched = f.Item->RenderImage();
    // Disabled: an empty inside within the etched edge.
    EXPECT_EQ(qAlpha(Centre(etched)), 0);
    // Counts the drawn pixels along row 2, where the upper edge is expected. More than 6 are
    // required, so the check does not fix the exact width.
    int edge = 0;
    for (int x = 0; x < etched.width(); ++x)
        edge += qAlpha(etched.pixel(x, 2)) > 0;
    EXPECT_GT(edge, 6);
}

TEST(GrfAttrDropDown, CountAppendsEntriesAndAChoiceByCodeOrClickRaisesTheChange)
{
    TGrfAttrDropDownItem item(nullptr);
    int changes = 0;
    QList<int> asked;
    item.OnChange = [&] { ++changes; };
    // Answers 100 + index, so an image number shows which entry was asked for, and asked keeps the
    // order of the questions.
    item.OnGetImageIndex = [&](QObject*, int Index, int& Image) {
        asked << Index;
        Image = 100 + Index;
    };
    item.SetCount(3);
    EXPECT_EQ(item.EntryCount(), 3);
    // Here a choice set by code does raise the change, unlike the colour index of the palette
    // items; a handler must expect calls from both sources.
    item.SetItemIndex(1);
    EXPECT_EQ(item.ItemIndex(), 1);
    EXPECT_TRUE(item.Entry(1)->isChecked());
    EXPECT_EQ(item.ImageIndex(), 101);
    EXPECT_EQ(changes, 1);
    // Triggering the entry takes the same path as a user's click: the check mark moves from entry
    // 1 to entry 2 and one more change is raised.
    item.Entry(2)->trigger();
    EXPECT_EQ(item.ItemIndex(), 2);
    EXPECT_FALSE(item.Entry(1)->isChecked());
    EXPECT_EQ(item.ImageIndex(), 102);
    EXPECT_EQ(changes, 2);
    // A second write of the count appends again.
    item.SetCount(2);
    EXPECT_EQ(item.EntryCount(), 5);
    // Count returns the last value written, not the number of entries: 3 + 2 leaves five entries
    // while Count is 2.
    EXPECT_EQ(item.Count(), 2);
    // The entries' images come from the same answer as the menu opens.
    asked.clear();
    // Emitting the signal stands in for opening the menu. All five entries are asked once and in
    // order, the appended ones included.
    Q_EMIT item.DropDown()->aboutToShow();
    EXPECT_EQ(asked, (QList<int>{0, 1, 2, 3, 4}));
    // The answer is kept on the entry itself as a dynamic property: 100 + 4 for the last one.
    EXPECT_EQ(item.Entry(4)->property("ImageIndex").toInt(), 104);
}

} // namespace grfattritemstest
