/*
 * Checks a button that shows one colour of an indexed palette and opens a popup of cells to choose
 * another. The fixture puts a button with sixteen entries into a shown host window and counts its
 * events; the tests then set properties, press at chosen points or send events, and compare state,
 * counters and rendered pixels. A press in the zone at the right edge opens the popup, while a
 * press elsewhere is an ordinary click. Choosing a cell travels back from the popup as a new
 * index, a change event and a closed drop-down. Further tests cover the glyph strip, whose images
 * stand for the button's states.
 */
#include "kernel/controls/ColorPaletteButton.h"

#include "CrTestSupport.h"
#include "support/TestSupport.h"

#include <QHelpEvent>
#include <QToolTip>

namespace colorpalettebuttontest {

using namespace crtest;

namespace {

// Decodes the literal as UTF-8, which the accented captions need.
QString u(const char* s) { return QString::fromUtf8(s); }

// The colours expected at the button's edge and in its drop-down zone while it is raised, dropped
// or under the mouse.
const QColor FrameColor(160, 150, 131);
const QColor ZoneColor(217, 214, 197);

// The sixteen entries in eight columns make two rows. Entry 0 is black and is the one selected at
// the start.
class PaletteButton : public ::testing::Test
{
protected:
    void SetUp() override
    {
        button = host.Add(new TColorPaletteButton);
        button->SetPaletteCount(16);
        for (int i = 0; i < 16; ++i) {
            // A ramp of greys: entry 1 is 0x101010, entry 15 is 0xF0F0F0. Up to 15 the product
            // does not carry from one colour byte into the next.
            button->SetPaletteColor(i, uint32_t(0x101010 * i));
            button->SetPaletteName(i, u("barva %1").arg(i));
        }
        // The red test relies on this entry: red is the high byte of a palette value, so this must
        // paint as pure red and not as blue.
        button->SetPaletteColor(3, 0xFF0000);
        button->SetColumnCount(8);
        // The handlers are attached after the palette is set up, so the counters start at zero for
        // the test.
        button->OnChange = [this](QObject*) { ++changes; };
        button->OnClick = [this](QObject*) { ++clicks; };
        button->OnDropChanged = [this](QObject*) { ++dropChanged; };
        button->OnDefaultSelect = [this](QObject*) { ++defaultSelects; };
        host.ShowActive();
    }
    // Some tests end with the popup still open; hiding it keeps it from taking the mouse input of
    // a later test.
    void TearDown() override { button->Popup()->hide(); }
    // grab() renders the widget at once, so a test can look at pixels straight after a setter
    // without running the event loop.
    QImage picture(const QString& Name)
    {
        const QImage image = button->grab().toImage();
        SaveArtifact(image, Name);
        return image;
    }
    // Measured from the right edge, 5 pixels in, so it stays inside the 13 pixel zone whatever the
    // button's width.
    QPoint zonePoint() const { return QPoint(button->width() - 5, button->height() / 2); }
    THost host;
    TColorPaletteButton* button = nullptr;
    int changes = 0, clicks = 0, dropChanged = 0, defaultSelects = 0;
};

TEST_F(PaletteButton, ValuesAfterCreation)
{
    // A separate button, because the fixture's own has already been changed by SetUp.
    TColorPaletteButton fresh;
    EXPECT_EQ(fresh.size(), QSize(45, 19));
    EXPECT_EQ(fresh.DropDownWidth(), 13);
    EXPECT_EQ(fresh.Spacing(), 4);
    EXPECT_EQ(fresh.Margin(), -1);
    EXPECT_EQ(fresh.Layout(), blGlyphLeft);
    EXPECT_EQ(fresh.IndicatorBorder(), ibFlat);
    EXPECT_EQ(fresh.ColorWidth(), 12);
    EXPECT_EQ(fresh.ColorHeight(), 12);
    EXPECT_EQ(fresh.PaletteCount(), 1);
    EXPECT_EQ(fresh.ColorIndex(), 0);
    EXPECT_EQ(fresh.PopupSpacing(), 0);
    EXPECT_FALSE(fresh.Transparent());
    EXPECT_FALSE(fresh.DroppedDown());
}

TEST_F(PaletteButton, PaletteCountAndEntries)
{
    // A count of zero is refused and leaves the palette as it was.
    button->SetPaletteCount(0);
    EXPECT_EQ(button->PaletteCount(), 16);
    button->SetPaletteCount(18);
    EXPECT_EQ(button->PaletteCount(), 18);
    // A new entry holds 0xFF000000 and has no name, which differs from the plain 0 read outside
    // the palette.
    EXPECT_EQ(button->GetPaletteColor(17), 0xFF000000u);
    EXPECT_EQ(button->GetPaletteName(17), QString());
    EXPECT_EQ(button->GetPaletteColor(3), 0xFF0000u);
    // Writes outside the palette are ignored, reads give nothing.
    button->SetPaletteColor(18, 0x123456);
    button->SetPaletteName(-1, u("x"));
    EXPECT_EQ(button->PaletteCount(), 18);
    EXPECT_EQ(button->GetPaletteColor(18), 0u);
    EXPECT_EQ(button->GetPaletteName(-1), QString());
    // Shrinking keeps the leading entries; an index beyond them becomes none.
    button->SetColorIndex(12);
    // Setting index 12 raised a change itself; the reset leaves only the change caused by
    // shrinking.
    changes = 0;
    button->SetPaletteCount(10);
    EXPECT_EQ(button->GetPaletteName(9), u("barva 9"));
    EXPECT_EQ(button->ColorIndex(), -1);
    EXPECT_EQ(changes, 1);
    // Ten entries in eight columns need a second row.
    EXPECT_EQ(button->Popup()->RowCount(), 2);
}

TEST_F(PaletteButton, AddedEntriesPaintBlack)
{
    button->SetPaletteCount(17);
    // Index 16 is the one entry added to the sixteen. Its value 0xFF000000 has to paint as black.
    button->SetColorIndex(16);
    const QImage image = picture(QStringLiteral("PaletteButtonAddedEntry"));
    EXPECT_EQ(image.pixelColor(button->IndicatorRect().center()), QColor(Qt::black));
}

TEST_F(PaletteButton, ColorIndexRaisesOnChangeOncePerChange)
{
    button->SetColorIndex(5);
    button->SetColorIndex(5);
    EXPECT_EQ(changes, 1);
}

TEST_F(PaletteButton, PureRedEntryPaintsRed)
{
    button->SetColorIndex(3);
    const QImage image = picture(QStringLiteral("PaletteButtonRed"));
    const QRect r = button->IndicatorRect();
    EXPECT_EQ(r.size(), QSize(12, 12));
    EXPECT_EQ(image.pixelColor(r.center()), QColor(Qt::red));
    // The corner belongs to the swatch's border, which keeps the shadow colour whatever entry is
    // chosen.
    EXPECT_EQ(image.pixelColor(r.topLeft()), Rgb(clBtnShadow));
}

TEST_F(PaletteButton, NoColourAndAnIndexBeyondThePalettePaintTheCross)
{
    // -1 means no colour; 99 is accepted as an index although the palette ends at 15, and paints
    // the same cross.
    for (int index : {-1, 99}) {
        button->SetColorIndex(index);
        // Adding 1 gives the names 0 and 100 and avoids a minus sign.
        const QImage image = picture(QStringLiteral("PaletteButtonNoColour%1").arg(index + 1));
        const QRect r = button->IndicatorRect();
        EXPECT_EQ(image.pixelColor(r.topLeft()), Rgb(clGray)) << index;
        EXPECT_EQ(image.pixelColor(r.center()), Rgb(clGray)) << index;
        // Between the cross's arms the face shows.
        EXPECT_EQ(image.pixelColor(r.x() + r.width() / 2, r.y() + 2), Rgb(clWindow)) << index;
    }
}

TEST_F(PaletteButton, IdleFlatTransparentButtonPaintsNoBackground)
{
    QPalette p = host.palette();
    // A colour the button does not use, so any pixel showing it must come from the host's
    // background.
    p.setColor(QPalette::Window, QColor(10, 200, 30));
    host.setPalette(p);
    host.setAutoFillBackground(true);
    button->SetFlat(true);
    button->SetTransparent(true);
    QCoreApplication::processEvents();
    // Grabbed through the host, so that the background painted beneath the button is in the
    // picture.
    QImage image = host.grab(button->geometry()).toImage();
    SaveArtifact(image, QStringLiteral("PaletteButtonFlatIdle"));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(10, 200, 30));
    EXPECT_EQ(image.pixelColor(button->width() - 2, 2), QColor(10, 200, 30));
    // The indicator still shows.
    EXPECT_EQ(image.pixelColor(button->IndicatorRect().center()), QColor(0, 0, 0));

    button->SetTransparent(false);
    image = host.grab(button->geometry()).toImage();
    EXPECT_EQ(image.pixelColor(0, 0), Rgb(clBtnFace));
}

TEST_F(PaletteButton, PressedButtonShowsFrameZoneAndUpArrow)
{
    QImage image = picture(QStringLiteral("PaletteButtonUp"));
    EXPECT_EQ(image.pixelColor(0, 0), FrameColor);
    EXPECT_EQ(image.pixelColor(button->width() - 3, 2), ZoneColor);
    // The two sixes cancel, so x0 is the left edge of the 13 pixel zone, and y0 is 9 - 1 = 8 for a
    // height of 19. The pixel at x0 + 4 lies in the arrow's widest row but outside its row two
    // pixels away, which tells up from down.
    const int x0 = button->width() - 13 + 6 - 6, y0 = 19 / 2 - 1;
    // Down arrow: widest row on top.
    EXPECT_EQ(image.pixelColor(x0 + 4, y0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(x0 + 4, y0 + 2), ZoneColor);

    QTest::mousePress(button, Qt::LeftButton, {}, zonePoint());
    ASSERT_TRUE(button->DroppedDown());
    image = picture(QStringLiteral("PaletteButtonDropped"));
    EXPECT_EQ(image.pixelColor(0, 0), FrameColor);
    // Up arrow: widest row at the bottom.
    EXPECT_EQ(image.pixelColor(x0 + 4, y0 + 2), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(x0 + 4, y0), ZoneColor);
}

TEST_F(PaletteButton, APressOutsideTheZoneShiftsTheContents)
{
    button->SetCaption(u("A"));
    picture(QStringLiteral("PaletteButtonCaption"));
    // Both text rectangles are read after a picture has been taken, so each belongs to a state
    // that was painted.
    const QRect before = button->TextRect();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    const QImage image = picture(QStringLiteral("PaletteButtonPressed"));
    // While held, the contents move one pixel right and down; the frame at the corner stays.
    EXPECT_EQ(button->TextRect(), before.translated(1, 1));
    EXPECT_EQ(image.pixelColor(0, 0), FrameColor);
    // The arrow points up while the button is held.
    const int x0 = button->width() - 13, y0 = 19 / 2 - 1;
    EXPECT_EQ(image.pixelColor(x0 + 4, y0 + 2), QColor(Qt::black));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PaletteButton, AFlatButtonLightsUpUnderTheMouse)
{
    button->SetFlat(true);
    QImage image = picture(QStringLiteral("PaletteButtonFlat"));
    EXPECT_EQ(image.pixelColor(0, 0), Rgb(clBtnFace));
    // Enter and leave are sent by hand, so the result does not depend on where the real pointer
    // is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(button, &enter);
    image = picture(QStringLiteral("PaletteButtonFlatHot"));
    EXPECT_EQ(image.pixelColor(0, 0), FrameColor);
    EXPECT_EQ(image.pixelColor(button->width() - 3, 2), ZoneColor);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    image = button->grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), Rgb(clBtnFace));
}

TEST_F(PaletteButton, ADownButtonIsDithered)
{
    // The group has to be set first, since a button in group 0 refuses to go down.
    button->SetGroupIndex(1);
    button->SetDown(true);
    const QImage image = picture(QStringLiteral("PaletteButtonExclusive"));
    // Neighbouring pixels alternate between the face and the highlight.
    const QColor a = image.pixelColor(2, 2), b = image.pixelColor(3, 2);
    EXPECT_NE(a, b);
    EXPECT_EQ(image.pixelColor(2, 3), b);
    // Either colour may come first; only the alternation matters.
    EXPECT_TRUE((a == Rgb(clBtnFace) && b == Rgb(clBtnHighlight)) || (b == Rgb(clBtnFace) && a == Rgb(clBtnHighlight)));
}

TEST_F(PaletteButton, APressInTheZoneOpensWithoutOnClick)
{
    // The zone must open the popup even when nobody handles clicks.
    button->OnClick = nullptr;
    QTest::mousePress(button, Qt::LeftButton, {}, zonePoint());
    EXPECT_TRUE(button->DroppedDown());
    EXPECT_TRUE(button->Popup()->isVisible());
    EXPECT_EQ(button->State(), bsDown);
    EXPECT_EQ(dropChanged, 1);
    // The popup starts on the button's current index, here still 0.
    EXPECT_EQ(button->Popup()->SelectedIndex(), 0);
    QTest::mouseRelease(button, Qt::LeftButton, {}, zonePoint());
    EXPECT_EQ(clicks, 0);
}

TEST_F(PaletteButton, APressElsewhereWithoutOnClickDoesNothing)
{
    button->OnClick = nullptr;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(button->DroppedDown());
    // With no click handler the button does not even take on the pressed look.
    EXPECT_EQ(button->State(), bsUp);
}

TEST_F(PaletteButton, APressElsewhereWithOnClickClicksOnRelease)
{
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button->State(), bsDown);
    // The press only lowers the button; the click is raised by the release.
    EXPECT_EQ(clicks, 0);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->State(), bsUp);
    EXPECT_FALSE(button->DroppedDown());
}

TEST_F(PaletteButton, ACellOfTheDropDownSetsTheIndex)
{
    QTest::mousePress(button, Qt::LeftButton, {}, zonePoint());
    TColorPopup* popup = button->Popup();
    // Cell rectangles are in the popup's own coordinates, so they can be used directly for clicks
    // on it.
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->GetCellRect(7).center());
    EXPECT_EQ(button->ColorIndex(), 7);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(button->DroppedDown());
    EXPECT_FALSE(popup->isVisible());
    // One event for opening and one for closing.
    EXPECT_EQ(dropChanged, 2);

    // The same cell again: no change.
    QTest::mousePress(button, Qt::LeftButton, {}, zonePoint());
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->GetCellRect(7).center());
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(button->DroppedDown());
}

TEST_F(PaletteButton, TheDropDownShowsCellNamesAsToolTips)
{
    button->SetDroppedDown(true);
    TColorPopup* popup = button->Popup();
    const QPoint at = popup->GetCellRect(3).center();
    // The tooltip request is sent directly, which spares the wait for the hover delay.
    QHelpEvent help(QEvent::ToolTip, at, popup->mapToGlobal(at));
    QCoreApplication::sendEvent(popup, &help);
    EXPECT_EQ(QToolTip::text(), u("barva 3"));
    // Refused hints show nothing new.
    button->SetShowHint(false);
    const QPoint other = popup->GetCellRect(5).center();
    QHelpEvent help5(QEvent::ToolTip, other, popup->mapToGlobal(other));
    QCoreApplication::sendEvent(popup, &help5);
    EXPECT_NE(QToolTip::text(), u("barva 5"));
    // The tooltip is shared by the whole application, so it is cleared for the tests that follow.
    QToolTip::hideText();
}

TEST_F(PaletteButton, TheDefaultItemRunsTheDefaultSelection)
{
    // The default item needs a text to appear in the popup. Choosing it raises its own event and
    // leaves the index alone, so no change is counted.
    button->SetDefaultText(u("neměnit"));
    QTest::mousePress(button, Qt::LeftButton, {}, zonePoint());
    TColorPopup* popup = button->Popup();
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->DefaultTextRect().center());
    EXPECT_EQ(defaultSelects, 1);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(button->DroppedDown());
}

TEST_F(PaletteButton, APressOutsideClosesWithoutAChoice)
{
    QTest::mousePress(button, Qt::LeftButton, {}, zonePoint());
    TColorPopup* popup = button->Popup();
    // The point lies outside the popup but is sent to it, because an open popup receives the
    // presses made beside it.
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_FALSE(button->DroppedDown());
    EXPECT_EQ(button->State(), bsUp);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(defaultSelects, 0);
}

TEST_F(PaletteButton, OnDropChangingVetoes)
{
    int asked = 0;
    button->OnDropChanging = [&](QObject*, bool& Allowed) {
        // A refusal leaves no trace: the popup stays hidden and no drop event follows.
        ++asked;
        Allowed = false;
    };
    button->SetDroppedDown(true);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(button->DroppedDown());
    EXPECT_FALSE(button->Popup()->isVisible());
    EXPECT_EQ(dropChanged, 0);
}

TEST_F(PaletteButton, DroppingDownWithAnIndexOutsideThePaletteSelectsNothing)
{
    button->SetColorIndex(40);
    button->SetDroppedDown(true);
    // The button keeps index 40, but the popup has no such cell and selects nothing.
    EXPECT_EQ(button->Popup()->SelectedIndex(), ciNone);
}

TEST_F(PaletteButton, GroupIndexZeroIsNeverDown)
{
    button->SetDown(true);
    EXPECT_FALSE(button->Down());
}

TEST_F(PaletteButton, ButtonsOfOneGroupReleaseEachOther)
{
    auto* other = host.Add(new TColorPaletteButton);
    auto* third = host.Add(new TColorPaletteButton);
    for (auto* b : {button, other})
        b->SetGroupIndex(1);
    third->SetGroupIndex(2);
    third->SetDown(true);
    button->SetDown(true);
    EXPECT_TRUE(button->Down());
    EXPECT_EQ(button->State(), bsExclusive);
    // Lowering one button raises the others of its group; the third belongs to group 2 and stays
    // down.
    other->SetDown(true);
    EXPECT_TRUE(other->Down());
    EXPECT_FALSE(button->Down());
    EXPECT_EQ(button->State(), bsUp);
    EXPECT_TRUE(third->Down());
    // Without AllowAllUp the down button stays down.
    other->SetDown(false);
    EXPECT_TRUE(other->Down());
    // AllowAllUp goes to the whole group.
    other->SetAllowAllUp(true);
    EXPECT_TRUE(button->AllowAllUp());
    other->SetDown(false);
    EXPECT_FALSE(other->Down());
}

TEST_F(PaletteButton, AClickInAGroupTogglesDown)
{
    button->SetGroupIndex(3);
    // Without this the second click could not raise the button, as it is the only one of its group
    // that is down.
    button->SetAllowAllUp(true);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(button->Down());
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(button->Down());
    EXPECT_EQ(clicks, 2);
}

TEST_F(PaletteButton, OutOfRangeSettingsAreAbsorbed)
{
    // Margin and popup spacing end at -1 and 0, the values of a fresh button; nine glyphs come
    // down to four.
    button->SetMargin(-2);
    EXPECT_EQ(button->Margin(), -1);
    button->SetNumGlyphs(9);
    EXPECT_EQ(button->NumGlyphs(), 4);
    button->SetPopupSpacing(-3);
    EXPECT_EQ(button->PopupSpacing(), 0);
}

// ---- glyphs ----------------------------------------------------------------------

QImage strip(int Count, int Size)
{
    QImage image(Count * Size, Size, QImage::Format_ARGB32);
    image.fill(QColor(128, 128, 0));
    for (int i = 0; i < Count; ++i)
        for (int y = 2; y < Size - 2; ++y)
            for (int x = 2; x < Size - 2; ++x)
                image.setPixelColor(i * Size + x, y, QColor::fromHsv(i * 60, 255, 200));
    return image;
}

TEST(ButtonGlyph, ImageCountAndTransparentColour)
{
    TButtonGlyph glyph;
    EXPECT_EQ(glyph.TransparentColor(), QColor(128, 128, 0));
    // The count follows from the proportions: 24 x 8 gives three images. Five exceed the four a
    // glyph can have and the strip counts as a single image.
    glyph.SetGlyph(strip(3, 8));
    EXPECT_EQ(glyph.NumGlyphs(), 3);
    EXPECT_EQ(glyph.ImageSize(), QSize(8, 8));
    glyph.SetGlyph(strip(5, 8));
    EXPECT_EQ(glyph.NumGlyphs(), 1);
    QImage other = strip(2, 8);
    // The bottom left pixel decides the transparent colour.
    other.setPixelColor(0, 7, QColor(255, 0, 255));
    glyph.SetGlyph(other);
    EXPECT_EQ(glyph.NumGlyphs(), 2);
    EXPECT_EQ(glyph.TransparentColor(), QColor(255, 0, 255));
}

TEST(ButtonGlyph, StateImagesAndTheEmbossedDisabledImage)
{
    TButtonGlyph glyph;
    glyph.SetGlyph(strip(1, 10));
    const QImage up = glyph.StateImage(bsUp).toImage();
    EXPECT_EQ(up.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(up.pixelColor(5, 5), QColor::fromHsv(0, 255, 200).toRgb());
    const QImage disabled = glyph.StateImage(bsDisabled).toImage();
    // With a single image the disabled one is made from it. The inner square covers 2 to 7, so the
    // shadow starts at (2, 2), and the highlight at (8, 8) comes from a copy moved one pixel right
    // and down.
    EXPECT_EQ(disabled.pixelColor(2, 2), Rgb(clBtnShadow));
    EXPECT_EQ(disabled.pixelColor(8, 8), Rgb(clBtnHighlight));
    EXPECT_EQ(disabled.pixelColor(0, 0).alpha(), 0);
    // Down falls back on the first image below three images.
    glyph.SetGlyph(strip(2, 10));
    EXPECT_EQ(glyph.StateImage(bsDown).toImage().pixelColor(5, 5), QColor::fromHsv(0, 255, 200).toRgb());
    // With two images the disabled state has its own, the second, of hue 60.
    EXPECT_EQ(glyph.StateImage(bsDisabled).toImage().pixelColor(5, 5), QColor::fromHsv(60, 255, 200).toRgb());
}

TEST_F(PaletteButton, AGlyphPutsTheIndicatorUnderTheCaption)
{
    button->resize(80, 24);
    button->SetGlyph(strip(1, 10));
    button->SetCaption(u("&Barva"));
    const QImage image = picture(QStringLiteral("PaletteButtonGlyph"));
    const QRect text = button->TextRect(), bar = button->IndicatorRect();
    EXPECT_EQ(bar.x(), text.x());
    EXPECT_EQ(bar.width(), text.width());
    // The indicator's lower end may reach at most 24 - 1 - 2 = 21.
    EXPECT_LE(bar.y() + bar.height(), 24 - 1 - 2);
    EXPECT_EQ(button->GlyphRect().size(), QSize(10, 10));
    EXPECT_EQ(image.pixelColor(button->GlyphRect().center()), QColor::fromHsv(0, 255, 200).toRgb());
}

TEST_F(PaletteButton, TheCaptionsAcceleratorClicks)
{
    button->SetCaption(u("&Barva"));
    // The focus is on another widget, so Alt+B must reach the button as a shortcut of the window
    // and not as a key press of its own.
    host.Focus(host.Other);
    QTest::keyClick(host.Other, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
}

} // namespace

} // namespace colorpalettebuttontest
