/*
 * Checks a button that holds a colour value, not an index, and opens a popup of named colours,
 * optional system colours and a comb of further ones. As the popup opens, the button's colour is
 * looked up among the cells, and the case table lists which cell is to be selected for which
 * colour. Choosing a cell sets the colour, raises a change and closes the popup. The fixture
 * replaces the application's palette for each test, since some expectations depend on the window
 * colour being white. The last test compares the table of names and values entry by entry.
 */
#include "kernel/controls/ColorPickerButton.h"

#include "CrTestSupport.h"

#include <QApplication>
#include <QPalette>

namespace colorpickerbuttontest {

using namespace crtest;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class PickerButton : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window colour is white here, whatever the desktop says.
        savedPalette = QApplication::palette();
        // Works on a copy; the saved palette goes back in TearDown, because the application's
        // palette is shared by all tests of the process.
        QPalette p = savedPalette;
        p.setColor(QPalette::Base, Qt::white);
        QApplication::setPalette(p);
        button = host.Add(new TColorPickerButton);
        button->OnChange = [this](QObject*) { ++changes; };
        button->OnDefaultSelect = [this](QObject*) { ++defaultSelects; };
        host.ShowActive();
    }
    void TearDown() override
    {
        button->Popup()->hide();
        QApplication::setPalette(savedPalette);
    }
    // Takes any widget, as the popup is pictured here as well as the button.
    QImage picture(QWidget* w, const QString& Name)
    {
        const QImage image = w->grab().toImage();
        SaveArtifact(image, Name);
        return image;
    }
    QPoint zonePoint() const { return QPoint(button->width() - 5, button->height() / 2); }
    // Closes first, so that the lookup made on opening runs for the new colour even if the popup
    // was already down. Setting the colour may raise a change, so tests that count changes reset
    // the counter after this call.
    void open(TColor Color)
    {
        button->SetDroppedDown(false);
        button->SetColor(Color);
        button->SetDroppedDown(true);
    }
    QPalette savedPalette;
    THost host;
    TColorPickerButton* button = nullptr;
    int changes = 0, defaultSelects = 0;
};

TEST_F(PickerButton, ValuesAfterCreation)
{
    // Not in the host and not touched by SetUp, so it shows the initial values.
    TColorPickerButton fresh;
    EXPECT_EQ(fresh.Color(), clBtnFace);
    EXPECT_FALSE(fresh.ShowSystemColors());
    EXPECT_EQ(fresh.ColorWidth(), 15);
    EXPECT_EQ(fresh.ColorHeight(), 12);
    EXPECT_EQ(fresh.PopupSpacing(), 8);
    EXPECT_EQ(fresh.DropDownWidth(), 13);
    EXPECT_FALSE(fresh.DroppedDown());
    EXPECT_EQ(fresh.Popup()->Kind(), TColorPopupKind::Picker);
}

// The colour looked up as the drop-down opens.
struct LookupCase
{
    const char* Name;
    TColor Color;
    bool SystemColors;
    // The expected cell, or one of the ci constants for no cell, the default item or the custom
    // item.
    int Selected;
    int CustomIndex;  // the comb cell chosen with the custom item
};
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.Name; }

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in Test a second time.
class PickerLookup : public PickerButton, public ::testing::WithParamInterface<LookupCase>
{
};

TEST_P(PickerLookup, OpeningSelectsTheColoursCell)
{
    const LookupCase& c = GetParam();
    // Both texts are set for every case, so the default and custom items are there to be selected.
    button->SetDefaultText(u("Automaticky"));
    button->SetCustomText(u("Další barvy..."));
    button->SetShowSystemColors(c.SystemColors);
    open(c.Color);
    TColorPopup* popup = button->Popup();
    EXPECT_EQ(popup->SelectedIndex(), c.Selected);
    // The comb cell matters only for the custom item, for which the popup also has to open at its
    // full height.
    if (c.Selected == ciCustom) {
        EXPECT_EQ(popup->CustomIndex(), c.CustomIndex);
        EXPECT_EQ(popup->height(), popup->ExpandedHeight());
    }
}

// clWindow selects cell 45 while system colours are shown; without them it is matched by its
// current value, white, and lands on 39. A plain white stays on 39 even with system colours shown.
// A grey from the comb gets a negative custom index, unlike the cells of the coloured comb, which
// count up from 1.
INSTANTIATE_TEST_SUITE_P(
    All, PickerLookup,
    ::testing::Values(LookupCase{"pink", RGB(255, 0, 255), false, 24, 0},
                      LookupCase{"pinkWithSystem", RGB(255, 0, 255), true, 24, 0},
                      LookupCase{"windowSystem", clWindow, true, 45, 0},
                      LookupCase{"windowAsWhite", clWindow, false, 39, 0},
                      LookupCase{"whiteWithSystemIsNamed", clWhite, true, 39, 0},
                      LookupCase{"none", clNone, true, ciNone, 0},
                      LookupCase{"default", clDefault, false, ciDefault, 0},
                      LookupCase{"nowhere", RGB(1, 2, 3), true, ciNone, 0},
                      LookupCase{"gray", RGB(225, 225, 225), false, ciCustom, -2}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PickerButton, AColourOfTheCombOpensExpandedWithItsCell)
{
    button->SetCustomText(u("Další barvy..."));
    TColorPopup* popup = button->Popup();
    // The comb is read below before the popup has ever opened, so it has to be built here.
    popup->BuildCombs();
    // The first comb cell whose colour is neither named nor repeated earlier.
    int k = -1;
    // The colour must occur nowhere else, or the lookup could rightly stop at another cell: it is
    // compared with the named colours, with the earlier comb cells and with the greys.
    for (int i = 0; i < popup->ColorCombs().size() && k < 0; ++i) {
        const TColor c = popup->ColorCombs()[i].Color;
        bool seen = false;
        for (int j = 0; j < NamedColorCount; ++j)
            seen = seen || ColorTable[j].Color == c;
        for (int j = 0; j < i; ++j)
            seen = seen || popup->ColorCombs()[j].Color == c;
        for (const TCombEntry& g : popup->BWCombs())
            seen = seen || g.Color == c;
        if (!seen)
            k = i;
    }
    // Stops here if no such cell exists, since k is used as an index next.
    ASSERT_GE(k, 0);
    open(popup->ColorCombs()[k].Color);
    EXPECT_EQ(popup->SelectedIndex(), ciCustom);
    // Custom indices of the coloured comb start at 1, hence k + 1.
    EXPECT_EQ(popup->CustomIndex(), k + 1);
    EXPECT_EQ(popup->height(), popup->ExpandedHeight());
}

TEST_F(PickerButton, ChangingColourWhileOpenMovesTheSelection)
{
    open(clRed);
    EXPECT_EQ(button->Popup()->SelectedIndex(), 16);
    changes = 0;
    // Yellow is entry 26 of the colour table; the selection follows while the popup stays open.
    button->SetColor(RGB(255, 255, 0));
    EXPECT_EQ(button->Popup()->SelectedIndex(), 26);
    EXPECT_EQ(changes, 1);
    // The same colour again raises no second change.
    button->SetColor(RGB(255, 255, 0));
    EXPECT_EQ(changes, 1);
}

TEST_F(PickerButton, ANamedCellSetsItsColourOnce)
{
    open(clRed);
    changes = 0;
    TColorPopup* popup = button->Popup();
    // Cell 24 is pink, as in the lookup table above.
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->GetCellRect(24).center());
    EXPECT_EQ(button->Color(), RGB(255, 0, 255));
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(button->DroppedDown());
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(PickerButton, ASystemCellGivesTheSystemValue)
{
    button->SetShowSystemColors(true);
    open(clRed);
    TColorPopup* popup = button->Popup();
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->GetCellRect(45).center());
    // The button keeps the symbolic value and not the colour it stands for at the moment.
    EXPECT_EQ(button->Color(), clWindow);
}

TEST_F(PickerButton, TheCustomItemGivesTheCombColour)
{
    button->SetCustomText(u("Další barvy..."));
    open(clRed);
    TColorPopup* popup = button->Popup();
    popup->ChooseCell(ciCustom);
    // The comb has to be built before a custom index can be turned into a colour.
    popup->BuildCombs();
    popup->SetCustomIndex(38);
    // Read before the selection is finished, because that closes the popup.
    const TColor comb = popup->CustomColor();
    popup->FinishSelection(true);
    EXPECT_EQ(button->Color(), comb);
    EXPECT_FALSE(button->DroppedDown());
}

TEST_F(PickerButton, TheDefaultItemRunsTheDefaultSelection)
{
    button->SetDefaultText(u("Automaticky"));
    open(clRed);
    changes = 0;
    TColorPopup* popup = button->Popup();
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->DefaultTextRect().center());
    EXPECT_EQ(defaultSelects, 1);
    EXPECT_EQ(changes, 0);
    // Choosing the default item only raises its event; the colour stays as it was.
    EXPECT_EQ(button->Color(), clRed);
    EXPECT_FALSE(button->DroppedDown());
}

TEST_F(PickerButton, SystemColoursAddFourRowsLower)
{
    TColorPopup* popup = button->Popup();
    // Measured before the system colours are turned on, for comparison with the taller window.
    const int plain = popup->WindowRect().height();
    EXPECT_EQ(popup->LastCell(), 39);
    button->SetShowSystemColors(true);
    EXPECT_EQ(popup->SysRowCount(), 4);
    // The 25 system colours follow the 40 named ones as cells 40 to 64. At eight a row they fill
    // 40 to 63, and 64 stands alone in a fourth row.
    EXPECT_EQ(popup->LastCell(), 64);
    EXPECT_GT(popup->WindowRect().height(), plain);
    // Three full rows and one of a single cell, 3 x margin below the named colours.
    EXPECT_EQ(popup->GetCellRect(40).y() - popup->GetCellRect(32).y(),
              popup->GetCellRect(8).y() - popup->GetCellRect(0).y() + 3 * popup->Margin());
    EXPECT_EQ(popup->GetCellRect(63).y(), popup->GetCellRect(56).y());
    EXPECT_GT(popup->GetCellRect(64).y(), popup->GetCellRect(63).y());
    EXPECT_EQ(popup->GetCellRect(64).x(), popup->GetCellRect(40).x());
    // One past the last cell gives an empty rectangle.
    EXPECT_TRUE(popup->GetCellRect(65).isEmpty());
}

TEST_F(PickerButton, APressInTheZoneClicksAtThePressAndOpensNothing)
{
    int clicks = 0;
    button->OnClick = [&](QObject* Sender) {
        EXPECT_EQ(Sender, button);
        ++clicks;
    };
    QTest::mousePress(button, Qt::LeftButton, {}, zonePoint());
    // The click comes with the press, not the release, and the release adds none. The button is
    // back up before the mouse is let go.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->DroppedDown());
    EXPECT_FALSE(button->Popup()->isVisible());
    EXPECT_EQ(button->State(), bsUp);
    QTest::mouseRelease(button, Qt::LeftButton, {}, zonePoint());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->State(), bsUp);
}

TEST_F(PickerButton, APressInTheZoneWithoutOnClickDoesNothing)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, zonePoint());
    EXPECT_FALSE(button->DroppedDown());
    EXPECT_EQ(button->State(), bsUp);
}

TEST_F(PickerButton, APressOnTheSwatchNeverPressesTheButton)
{
    int clicks = 0;
    button->OnClick = [&](QObject*) { ++clicks; };
    // Taken before the press, so the comparison below catches any change of look, not only a
    // change of state.
    const QImage before = picture(button, QStringLiteral("PickerButtonBeforePress"));
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
    EXPECT_EQ(button->State(), bsUp);
    EXPECT_EQ(picture(button, QStringLiteral("PickerButtonAfterPress")), before);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->DroppedDown());
}

TEST_F(PickerButton, TheCaptionsAcceleratorClicks)
{
    int clicks = 0;
    button->OnClick = [&](QObject*) { ++clicks; };
    button->SetCaption(u("&Pozadí"));
    // The focus goes elsewhere first, so that Alt+P has to work as a shortcut.
    host.Focus(host.Other);
    QTest::keyClick(host.Other, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PickerButton, TheSwatchShowsTheColourFifteenWide)
{
    button->SetColor(RGB(0, 128, 0));
    QImage image = picture(button, QStringLiteral("PickerButtonGreen"));
    QRect r = button->IndicatorRect();
    EXPECT_EQ(r.size(), QSize(15, 12));
    EXPECT_EQ(image.pixelColor(r.center()), QColor(0, 128, 0));
    EXPECT_EQ(image.pixelColor(r.topLeft()), Rgb(clBtnShadow));
    // A system colour is drawn with its current value.
    button->SetColor(clHighlight);
    image = picture(button, QStringLiteral("PickerButtonSystem"));
    EXPECT_EQ(image.pixelColor(button->IndicatorRect().center()), Rgb(clHighlight));
}

TEST_F(PickerButton, RenderedDropDownWithAndWithoutSystemColours)
{
    open(clRed);
    TColorPopup* popup = button->Popup();
    QImage image = picture(popup, QStringLiteral("PickerButtonDropDown"));
    const int plain = image.height();
    EXPECT_EQ(image.pixelColor(popup->GetCellRect(16).center()), QColor(Qt::red));
    // Turned on while open: the shown window grows at once.
    button->SetShowSystemColors(true);
    EXPECT_TRUE(popup->isVisible());
    image = picture(popup, QStringLiteral("PickerButtonDropDownSystem"));
    EXPECT_GT(image.height(), plain);
    // The etched line in the gap above the system colours.
    const int line = 2 * popup->Margin() + popup->RowCount() * popup->BoxSize() + popup->Margin();
    EXPECT_EQ(image.pixelColor(image.width() / 2, line), Rgb(clBtnShadow));
    EXPECT_EQ(image.pixelColor(image.width() / 2, line + 1), Rgb(clBtnHighlight));
    // Cell 53 is 40 + 13, and clHighlight is 0xFF00000D, number 13 of the system colours.
    EXPECT_EQ(image.pixelColor(popup->GetCellRect(53).center()), Rgb(clHighlight));
    // White, because the fixture has set the window colour to white.
    EXPECT_EQ(image.pixelColor(popup->GetCellRect(45).center()), QColor(Qt::white));
}

// The hint names of the 65 cells and their colours.
TEST(PickerColourTable, NamesAndColours)
{
    struct Entry
    {
        const char* Name;
        TColor Color;
    };
    // The order is that of the cells. Entries from 40 on hold 0xFF000000 plus their system number,
    // so the last one, 0x18 = 24, is cell 64. Names are compared exactly, including the blank at
    // the end of "info text ".
    const Entry expected[PickerColorCount] = {
        {"Černá", RGB(0, 0, 0)},
        {"Hnědá", RGB(153, 51, 0)},
        {"Olivově zelená", RGB(51, 51, 0)},
        {"Tmavozelená", RGB(0, 51, 0)},
        {"Dark Teal", RGB(0, 51, 102)},
        {"Tmavomodrá", RGB(0, 0, 128)},
        {"Indigo", RGB(51, 51, 153)},
        {"Šedá–80%", RGB(51, 51, 51)},
        {"Tmavočervená", RGB(128, 0, 0)},
        {"Oranžová", RGB(255, 102, 0)},
        {"Tmavožlutá", RGB(128, 128, 0)},
        {"Zelená", RGB(0, 128, 0)},
        {"Kachní modř", RGB(0, 128, 128)},
        {"Modrá", RGB(0, 0, 255)},
        {"Modrošedá", RGB(102, 102, 153)},
        {"Šedá–50%", RGB(128, 128, 128)},
        {"Červená", RGB(255, 0, 0)},
        {"Světleoranžová", RGB(255, 153, 0)},
        {"Trávovězelená", RGB(153, 204, 0)},
        {"Mořská zeleň", RGB(51, 153, 102)},
        {"Voda", RGB(51, 204, 204)},
        {"Světlemodrá", RGB(51, 102, 255)},
        {"Fialová", RGB(128, 0, 128)},
        {"Šedá–40%", RGB(150, 150, 150)},
        {"Růžová", RGB(255, 0, 255)},
        {"Zlatá", RGB(255, 204, 0)},
        {"Žlutá", RGB(255, 255, 0)},
        {"Jasnězelená", RGB(0, 255, 0)},
        {"Tyrkysová", RGB(0, 255, 255)},
        {"Obloha", RGB(0, 204, 255)},
        {"Švestka", RGB(153, 51, 102)},
        {"Šedá–25%", RGB(192, 192, 192)},
        {"Světlerůžová", RGB(255, 153, 204)},
        {"Žlutohnědá", RGB(255, 204, 153)},
        {"Světležlutá", RGB(255, 255, 153)},
        {"Světlezelená", RGB(204, 255, 204)},
        {"Světletyrkysová", RGB(204, 255, 255)},
        {"Bleděmodrá", RGB(153, 204, 255)},
        {"Levandulová", RGB(204, 153, 255)},
        {"Bílá", RGB(255, 255, 255)},
        {"systémová barva: posuvník", 0xFF000000},
        {"systémová barva: pozadí", 0xFF000001},
        {"systémová barva: aktivní záhlaví okna", 0xFF000002},
        {"systémová barva: neaktivní záhlaví okna", 0xFF000003},
        {"systémová barva: menu", 0xFF000004},
        {"systémová barva: okno", 0xFF000005},
        {"systémová barva: rám okna", 0xFF000006},
        {"systémová barva: text menu", 0xFF000007},
        {"systémová barva: text okna", 0xFF000008},
        {"systémová barva: text záhlaví", 0xFF000009},
        {"systémová barva: aktivní okraj", 0xFF00000A},
        {"systémová barva: neaktivní okraj", 0xFF00000B},
        {"systémová barva: pracovní plocha aplikace", 0xFF00000C},
        {"systémová barva: zvýraznění", 0xFF00000D},
        {"systémová barva: zvýrazněný text", 0xFF00000E},
        {"systémová barva: plocha tlačítka", 0xFF00000F},
        {"systémová barva: tmavý okraj tlačítka", 0xFF000010},
        {"systémová barva: šedý text", 0xFF000011},
        {"systémová barva: text tlačítka", 0xFF000012},
        {"systémová barva: text neaktivního záhlaví", 0xFF000013},
        {"systémová barva: světlý okraj tlačítka", 0xFF000014},
        {"systémová barva: 3D tmavá", 0xFF000015},
        {"systémová barva: 3D světlá", 0xFF000016},
        {"systémová barva: info text ", 0xFF000017},
        {"systémová barva: info pozadí", 0xFF000018},
    };
    TColorPickerButton button;
    // Turned on first, so that the popup has the cells from 40 on when their names are asked for.
    button.SetShowSystemColors(true);
    for (int i = 0; i < PickerColorCount; ++i) {
        EXPECT_EQ(ColorTableName(i), u(expected[i].Name)) << i;
        // The popup has to give the same name as the table, since this is the one used for its
        // hints.
        EXPECT_EQ(button.Popup()->CellName(i), u(expected[i].Name)) << i;
        EXPECT_EQ(ColorTable[i].Color, expected[i].Color) << i;
    }
}

} // namespace

} // namespace colorpickerbuttontest
