/*
 * Tests a status bar made of panels: how panel widths are worked out, where parts and panels lie,
 * what is painted, and how hints, clicks, fonts and embedded controls are routed. Most tests share
 * a fixture with a bar of 400 by 19 pixels, and the expected coordinates are computed from that
 * size. Painting is checked by rendering the bar to an image and reading single pixels at
 * positions taken from PartRect or PanelRect. Tables drive the width, text fitting and image
 * alignment tests, while the rest build their panels by hand.
 */
#include "kernel/controls/StatusBar.h"

#include "CrTestSupport.h"

#include <QLineEdit>
#include <QHelpEvent>
#include <QStatusTipEvent>
#include <QToolTip>

namespace statusbartest {

using namespace crtest;

namespace {

struct PanelSpec
{
    int Width;
    bool AutoSize;
    bool AutoWidth;
    int MaxWidth;
    const char* Text;
};

struct WidthCase
{
    const char* Name;
    std::vector<PanelSpec> Panels;
    int BarWidth;
    bool Grip;
    // Final widths in panel order, one for each entry of Panels.
    std::vector<int> Expected;
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.Name; }

class StatusWidths : public ::testing::TestWithParam<WidthCase>
{
};

TEST_P(StatusWidths, FollowTheWidthRules)
{
    const WidthCase& c = GetParam();
    THost host;
    auto* bar = host.Add(new TcrStatusBar);
    bar->SetSizeGrip(c.Grip);
    bar->resize(c.BarWidth, 19);
    // The order of the setters matters. The maximum goes in before the width, which is clamped
    // against it, and the width goes in before the automatic modes, because a panel in such a mode
    // ignores SetWidth.
    for (const PanelSpec& s : c.Panels) {
        TStatusPanelPro* p = bar->Panels().Add();
        p->SetMaxWidth(s.MaxWidth);
        p->SetWidth(s.Width);
        p->SetText(QString::fromLatin1(s.Text));
        p->SetAutoSize(s.AutoSize);
        p->SetAutoWidth(s.AutoWidth);
    }
    // Widths are read only after the last panel is added, since an auto-size panel depends on what
    // its neighbours leave over. The count is asserted first because the loop indexes Expected by
    // panel number.
    ASSERT_EQ(int(c.Expected.size()), bar->Panels().Count());
    for (int i = 0; i < bar->Panels().Count(); ++i)
        EXPECT_EQ(c.Expected[size_t(i)], bar->Panels().Items(i)->Width()) << "panel " << i;
}


// In the first row the grip takes 16 pixels, so the auto-size panel gets 400 - 16 - 100 - 50 =
// 234. Two such panels share the rest by integer division: 400 - 101 = 299 gives 149 each and one
// pixel stays unused. When the fixed panels already exceed the bar, as 300 + 200 does, the share
// is 0 and not negative. An auto-width panel grows with its text only up to MaxWidth.
INSTANTIATE_TEST_SUITE_P(
    Table, StatusWidths,
    ::testing::Values(
        WidthCase{"auto_size_takes_the_rest_short_of_the_grip",
                  {{100, false, false, 10000, ""}, {50, false, false, 10000, ""}, {50, true, false, 10000, ""}},
                  400, true, {100, 50, 234}},
        WidthCase{"auto_size_without_grip",
                  {{100, false, false, 10000, ""}, {50, true, false, 10000, ""}},
                  400, false, {100, 300}},
        WidthCase{"two_auto_sizes_share_truncating",
                  {{101, false, false, 10000, ""}, {50, true, false, 10000, ""}, {50, true, false, 10000, ""}},
                  400, false, {101, 149, 149}},
        WidthCase{"two_auto_sizes_without_room_get_zero",
                  {{300, false, false, 10000, ""}, {200, false, false, 10000, ""}, {50, true, false, 10000, ""},
                   {50, true, false, 10000, ""}},
                  400, true, {300, 200, 0, 0}},
        WidthCase{"auto_width_stops_at_its_maximum",
                  {{50, false, true, 80, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"}},
                  400, true, {80}}));

class StatusBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The numbers in the tests below rest on this size: the width of 400 sets where the last
        // part ends, and the height of 19 gives parts 17 pixels high.
        bar = host.Add(new TcrStatusBar);
        bar->move(0, 100);
        bar->resize(400, 19);
    }
    TStatusPanelPro* AddPanel(int Width, const QString& Text = {})
    {
        TStatusPanelPro* p = bar->Panels().Add();
        p->SetWidth(Width);
        p->SetText(Text);
        return p;
    }
    // Grabbing paints the widget even if its window was never shown. The tests use widget
    // coordinates as image coordinates, which holds at a device pixel ratio of 1.
    QImage Render() { return bar->grab().toImage(); }
    THost host;
    TcrStatusBar* bar = nullptr;
};

TEST_F(StatusBarTest, WidthOfAutoPanelsIsIgnoredAndOtherWidthsClamp)
{
    TStatusPanelPro* fixed = AddPanel(60);
    TStatusPanelPro* autoWidth = AddPanel(50, QStringLiteral("abc"));
    autoWidth->SetAutoWidth(true);
    TStatusPanelPro* autoSize = AddPanel(50);
    autoSize->SetAutoSize(true);
    // Both widths are taken once all the panels and modes are set, so the later comparison sees
    // only the effect of SetWidth.
    const int aw = autoWidth->Width();
    const int as = autoSize->Width();
    autoWidth->SetWidth(333);
    autoSize->SetWidth(333);
    EXPECT_EQ(aw, autoWidth->Width());
    EXPECT_EQ(as, autoSize->Width());

    // With limits of 30 and 90, a width of 200 becomes 90 and a width of 5 becomes 30. Raising the
    // minimum to 40 corrects the current 30 at once, without another SetWidth.
    fixed->SetMinWidth(30);
    fixed->SetMaxWidth(90);
    fixed->SetWidth(200);
    EXPECT_EQ(90, fixed->Width());
    fixed->SetWidth(5);
    EXPECT_EQ(30, fixed->Width());
    fixed->SetMinWidth(40);
    EXPECT_EQ(40, fixed->Width());

    // The two automatic modes exclude each other.
    autoWidth->SetAutoSize(true);
    // The mode set last wins and switches the other one off.
    EXPECT_FALSE(autoWidth->AutoWidth());
    autoWidth->SetAutoWidth(true);
    EXPECT_FALSE(autoWidth->AutoSize());
}

TEST_F(StatusBarTest, OnlyTheFirst128PanelsGetParts)
{
    // One panel more than there are parts. The first 127 panels take 254 of the 400 pixels, so the
    // last part still has room to stretch to the end of the bar. The panel at index 128 exists but
    // has an empty rectangle and cannot be hit with the mouse.
    for (int i = 0; i < 129; ++i)
        AddPanel(2);
    EXPECT_EQ(TcrStatusBar::MaxParts, int(bar->PartEdges().size()));
    EXPECT_EQ(-1, bar->PartEdges().back());
    EXPECT_FALSE(bar->PartRect(127).isEmpty());
    EXPECT_EQ(bar->width(), bar->PartRect(127).right() + 1) << "the last part reaches the end";
    EXPECT_TRUE(bar->PartRect(128).isEmpty());
    EXPECT_NE(bar->Panels().Items(128), bar->PanelAt(QPoint(bar->width() - 1, 10)));
}

TEST_F(StatusBarTest, PartEdgesAreRunningSums)
{
    AddPanel(100);
    AddPanel(50);
    AddPanel(70);
    // An edge is the sum of the widths up to and including its panel. The last one is -1, meaning
    // up to the end of the bar, so the third panel covers 150 to 400 and not just its own 70
    // pixels.
    EXPECT_EQ((std::vector<int>{100, 150, -1}), bar->PartEdges());
    // The rectangle is two pixels narrower than the panel's 100 and starts two pixels below the
    // top of the bar.
    EXPECT_EQ(QRect(0, 2, 98, 17), bar->PartRect(0));
    EXPECT_EQ(QRect(150, 2, 250, 17), bar->PartRect(2));
}

// The rightmost column of Rect in which something darker than the panel's
// face is drawn, relative to the rectangle's left; -1 when none.
int RightmostInk(const QImage& Img, const QRect& Rect)
{
    // Columns are scanned from the right, so the first dark pixel found gives the answer. The
    // panel's face has to be lighter than grey 128, or it would count as ink itself.
    for (int x = Rect.right(); x >= Rect.left(); --x)
        for (int y = Rect.top(); y <= Rect.bottom(); ++y)
            if (qGray(Img.pixel(x, y)) < 128)
                return x - Rect.left();
    return -1;
}

struct AutoTextCase
{
    const char* Name;
    const char* Text;
    int Indent;
};
void PrintTo(const AutoTextCase& c, std::ostream* os) { *os << c.Name; }

class StatusAutoText : public StatusBarTest, public ::testing::WithParamInterface<AutoTextCase>
{
};

// The panel as wide as its text shows the text as a panel with room to
// spare does, to its last pixel.
TEST_P(StatusAutoText, AnAutoWidthPanelShowsItsWholeText)
{
    const AutoTextCase& c = GetParam();
    const QString text = QString::fromUtf8(c.Text);
    TStatusPanelPro* fitted = AddPanel(10, text);
    fitted->SetIndent(c.Indent);
    fitted->SetAutoWidth(true);
    // Keeps the fitted panel from being the last one. The last part stretches to the end of the
    // bar, which would hide a width that is too small.
    AddPanel(60, QStringLiteral("WWWW"));
    const int fittedInk = RightmostInk(Render(), bar->PanelRect(0));

    // Auto width has to go off first, because SetWidth is ignored while it is on.
    fitted->SetAutoWidth(false);
    fitted->SetWidth(350);
    const int roomyInk = RightmostInk(Render(), bar->PanelRect(0));
    // Without this, two renderings with no text at all would both give -1 and compare as equal.
    ASSERT_GT(roomyInk, 0);
    EXPECT_EQ(roomyInk, fittedInk) << "the fitted panel cut its text";
}

INSTANTIATE_TEST_SUITE_P(Table, StatusAutoText,
                         ::testing::Values(AutoTextCase{"count", " Počet záznamů: 20 000", 0},
                                           AutoTextCase{"filtered_count", " Počet záznamů: 11 111 / 20 000", 0},
                                           AutoTextCase{"zero_indented", " Počet záznamů: 0", 3}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// An 8 x 8 red picture.
TcrImageList* RedImages(QObject* Owner)
{
    // Passing a null owner leaves the list to the caller, who then has to delete it.
    auto* list = new TcrImageList(8, 8, Owner);
    QPixmap red(8, 8);
    red.fill(Qt::red);
    list->Add(red);
    return list;
}

struct AlignCase
{
    const char* Name;
    TAlignment Alignment;
    int Indent;
};
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.Name; }

class StatusAlignment : public StatusBarTest, public ::testing::WithParamInterface<AlignCase>
{
};

// The expected left edge x is worked out from PanelRect for an image 8 pixels wide. The image must
// fill columns x to x + 7 and leave x - 1 and x + 8 free, so a shift of one pixel either way fails
// the test.
TEST_P(StatusAlignment, PlacesTheImageByAlignmentAndIndent)
{
    const AlignCase& c = GetParam();
    bar->SetImages(RedImages(bar));
    TStatusPanelPro* p = AddPanel(120);
    p->SetImageIndex(0);
    p->SetIndent(c.Indent);
    p->SetAlignment(c.Alignment);
    // A second panel, so that the tested one keeps its own width instead of stretching as the last
    // part.
    AddPanel(50);
    const QRect r = bar->PanelRect(0);
    int x = 0;
    switch (c.Alignment) {
    case taLeftJustify:
        x = r.left() + c.Indent + 1;
        break;
    // Mirrors the left case: one pixel of margin and the indent are counted back from the right
    // end, after the 8 pixels of the image.
    case taRightJustify:
        x = r.left() + r.width() - 8 - c.Indent - 1;
        break;
    case taCenter:
        x = r.left() + (r.width() - 8) / 2;
        break;
    }
    const QImage img = Render();
    SaveArtifact(img, QStringLiteral("statusbar_align_") + QString::fromLatin1(c.Name));
    // The image is centred vertically, with the division rounding down. The last two checks pin
    // its top row, red at y and not at y - 1.
    const int y = r.top() + (r.height() - 8) / 2;
    EXPECT_EQ(QColor(Qt::red), img.pixelColor(x, y + 4));
    EXPECT_EQ(QColor(Qt::red), img.pixelColor(x + 7, y + 4));
    EXPECT_NE(QColor(Qt::red), img.pixelColor(x - 1, y + 4));
    EXPECT_NE(QColor(Qt::red), img.pixelColor(x + 8, y + 4));
    EXPECT_EQ(QColor(Qt::red), img.pixelColor(x, y));
    EXPECT_NE(QColor(Qt::red), img.pixelColor(x, y - 1));
}

INSTANTIATE_TEST_SUITE_P(Table, StatusAlignment,
                         ::testing::Values(AlignCase{"left", taLeftJustify, 0}, AlignCase{"left_indent", taLeftJustify, 7},
                                           AlignCase{"right", taRightJustify, 0},
                                           AlignCase{"right_indent", taRightJustify, 5},
                                           AlignCase{"centre", taCenter, 0}));

TEST_F(StatusBarTest, TextFollowsTheImageOnTheLeft)
{
    bar->SetImages(RedImages(bar));
    TStatusPanelPro* p = AddPanel(150, QStringLiteral("WWW"));
    p->SetImageIndex(0);
    // A white face gives the gap check below an exact colour to compare with, and makes dark text
    // easy to tell apart.
    p->SetColor(clWhite);
    AddPanel(50);
    const QImage img = Render();
    const QRect r = bar->PanelRect(0);
    // One pixel of margin, 8 of image and 2 of gap come before the text, which therefore starts 11
    // pixels from the left of the panel.
    const int textLeft = r.left() + 1 + 8 + 2;
    bool dark = false;
    for (int x = textLeft; x < textLeft + 30 && !dark; ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (img.pixelColor(x, y).lightness() < 100)
                dark = true;
    EXPECT_TRUE(dark) << "text drawn after the image";
    // Checks the column just before the text over the full height of the panel, so neither the
    // image nor a glyph may reach into it.
    for (int y = r.top(); y <= r.bottom(); ++y)
        EXPECT_EQ(QColor(Qt::white), img.pixelColor(textLeft - 1, y)) << "gap of two pixels, y " << y;
}

TEST_F(StatusBarTest, LastPanelStopsShortOfTheGrip)
{
    AddPanel(100);
    TStatusPanelPro* last = AddPanel(50);
    last->SetColor(RGB(0, 200, 0));
    const QRect r = bar->PanelRect(1);
    // The last part runs to the end of the bar, but the panel rectangle inside it gives up
    // GripWidth pixels to the grip.
    EXPECT_EQ(bar->width() - 1 - TcrStatusBar::GripWidth, r.right());
    const QImage img = Render();
    SaveArtifact(img, QStringLiteral("statusbar_grip"));
    const int y = r.center().y();
    EXPECT_EQ(QColor(0, 200, 0), img.pixelColor(r.right(), y));
    EXPECT_NE(QColor(0, 200, 0), img.pixelColor(r.right() + 1, y));

    bar->SetSizeGrip(false);
    // Without the grip the panel ends at column 398 of 0 to 399, one pixel inside the bar.
    EXPECT_EQ(bar->width() - 2, bar->PanelRect(1).right());
    EXPECT_EQ(QColor(0, 200, 0), Render().pixelColor(bar->width() - 2, y));
}

TEST_F(StatusBarTest, PanelColoursFollowTheBarUnlessOwn)
{
    TStatusPanelPro* parented = AddPanel(100);
    TStatusPanelPro* own = AddPanel(100);
    // Setting a colour also turns ParentColor off, so the bar's new colour below reaches only the
    // first panel. Turning ParentColor on again gives up the panel's own colour.
    own->SetColor(RGB(0, 0, 255));
    EXPECT_FALSE(own->ParentColor());
    bar->SetColor(RGB(250, 200, 0));
    const QImage img = Render();
    const QPoint a = bar->PanelRect(0).center();
    const QPoint b = bar->PanelRect(1).center();
    EXPECT_EQ(QColor(250, 200, 0), img.pixelColor(a));
    EXPECT_EQ(QColor(0, 0, 255), img.pixelColor(b));
    own->SetParentColor(true);
    EXPECT_EQ(QColor(250, 200, 0), Render().pixelColor(b));
    (void)parented;
}

TEST_F(StatusBarTest, BevelsDrawTheirEdges)
{
    TStatusPanelPro* lowered = AddPanel(100);
    TStatusPanelPro* raised = AddPanel(100);
    raised->SetBevel(pbRaised);
    TStatusPanelPro* none = AddPanel(100);
    none->SetBevel(pbNone);
    // A new panel is lowered by default, which is why the first one gets no SetBevel call.
    EXPECT_EQ(pbLowered, lowered->Bevel());
    const QImage img = Render();
    SaveArtifact(img, QStringLiteral("statusbar_bevels"));
    const QColor shadow = Rgb(clBtnShadow);
    const QColor light = Rgb(clBtnHighlight);
    const QColor face = Rgb(clBtnFace);
    const QRect l = bar->PartRect(0), r = bar->PartRect(1), n = bar->PartRect(2);
    // A lowered bevel has its shadow at the top and its highlight at the bottom, and a raised one
    // has them the other way round. The samples lie 5 pixels along an edge to stay clear of the
    // corners, where the two colours meet.
    EXPECT_EQ(shadow, img.pixelColor(l.left() + 5, l.top()));
    EXPECT_EQ(light, img.pixelColor(l.left() + 5, l.bottom()));
    EXPECT_EQ(light, img.pixelColor(r.left() + 5, r.top()));
    EXPECT_EQ(shadow, img.pixelColor(r.right(), r.top() + 5));
    EXPECT_EQ(face, img.pixelColor(n.left() + 5, n.top()));
}

TEST_F(StatusBarTest, OwnerDrawnPanelIsDrawnByTheHandlerOnly)
{
    TStatusPanelPro* p = AddPanel(100, QStringLiteral("text"));
    p->SetStyle(psOwnerDraw);
    AddPanel(50);
    QRect drawn;
    TStatusPanelPro* drawnPanel = nullptr;
    bar->OnDrawPanel = [&](TcrStatusBar* Bar, TStatusPanelPro* Panel, const QRect& Rect) {
        EXPECT_EQ(bar, Bar);
        drawnPanel = Panel;
        drawn = Rect;
    };
    Render();
    EXPECT_EQ(p, drawnPanel);
    // The handler is given the inner PanelRect, not the larger PartRect.
    EXPECT_EQ(bar->PanelRect(0), drawn);
}

TEST_F(StatusBarTest, ControlMovesBetweenPanelsAndEmptiesInSimpleMode)
{
    TStatusPanelPro* first = AddPanel(100);
    TStatusPanelPro* second = AddPanel(100);
    auto* edit = new QLineEdit;
    // Assigning a control makes the bar its parent and places it one pixel inside the part: a part
    // of 98 by 17 gives a control of 96 by 15.
    first->SetControl(edit);
    EXPECT_EQ(bar, edit->parentWidget());
    EXPECT_EQ(bar->PartRect(0).adjusted(1, 1, -1, -1), edit->geometry());
    // A control belongs to one panel at a time, so giving it to the second panel clears it from
    // the first.
    second->SetControl(edit);
    EXPECT_EQ(nullptr, first->Control());
    EXPECT_EQ(edit, second->Control());
    EXPECT_EQ(bar->PartRect(1).adjusted(1, 1, -1, -1), edit->geometry());

    // Simple mode collapses the control to an empty rectangle but keeps it assigned, so leaving
    // the mode restores its place.
    bar->SetSimplePanel(true);
    EXPECT_TRUE(edit->geometry().isEmpty());
    bar->SetSimplePanel(false);
    EXPECT_EQ(bar->PartRect(1).adjusted(1, 1, -1, -1), edit->geometry());

    first->SetControl(edit);
    // Deleting the control from outside must clear the panel's pointer, or Control would return a
    // dangling one.
    delete edit;
    EXPECT_EQ(nullptr, first->Control());
    EXPECT_EQ(nullptr, second->Control());
}

TEST_F(StatusBarTest, RemovedImageListIsCleared)
{
    // Created without an owner, because the test deletes the list itself while the bar still
    // refers to it.
    TcrImageList* list = RedImages(nullptr);
    bar->SetImages(list);
    delete list;
    EXPECT_EQ(nullptr, bar->Images());
    AddPanel(100)->SetImageIndex(0);
    // The panel asks for image 0 while the bar has no list, so painting has to cope with an index
    // that leads nowhere.
    Render();
}

TEST_F(StatusBarTest, AutoHintWritesThePanelUnlessOnHintHandlesIt)
{
    AddPanel(100);
    AddPanel(100);
    bar->SetAutoHint(true);
    bar->SetAutoHintPanelIndex(1);
    // With two panels, index 5 is out of range and ignored, so the earlier 1 stays.
    bar->SetAutoHintPanelIndex(5);
    EXPECT_EQ(1, bar->AutoHintPanelIndex());

    // A carriage return and a line feed each become one space, so the Windows line break leaves
    // two spaces and the single line feed leaves one.
    EXPECT_TRUE(bar->ExecuteAction(QStringLiteral("první\r\ndruhý\nřádek")));
    EXPECT_EQ(QString::fromUtf8("první  druhý řádek"), bar->Panels().Items(1)->Text());
    EXPECT_TRUE(bar->Panels().Items(0)->Text().isEmpty());

    // Status tips reach the window and from there the bar.
    QStatusTipEvent tip(QStringLiteral("tip"));
    // The event goes to the host window and not to the bar, so this also covers the way from one
    // to the other.
    QCoreApplication::sendEvent(&host, &tip);
    EXPECT_EQ(QStringLiteral("tip"), bar->Panels().Items(1)->Text());

    int hints = 0;
    // With a handler set, the bar writes no text itself, yet ExecuteAction still reports the hint
    // as handled.
    bar->OnHint = [&](QObject*) { ++hints; };
    EXPECT_TRUE(bar->ExecuteAction(QStringLiteral("other")));
    EXPECT_EQ(1, hints);
    EXPECT_EQ(QStringLiteral("tip"), bar->Panels().Items(1)->Text());
    EXPECT_TRUE(bar->SimpleText().isEmpty());

    bar->OnHint = nullptr;
    // In simple mode the hint goes to SimpleText. The handler was removed just before, since it
    // would have taken the hint instead.
    bar->SetSimplePanel(true);
    bar->ExecuteAction(QStringLiteral("simple"));
    EXPECT_EQ(QStringLiteral("simple"), bar->SimpleText());

    // With AutoHint off the call returns false and leaves the earlier text alone.
    bar->SetAutoHint(false);
    EXPECT_FALSE(bar->ExecuteAction(QStringLiteral("ignored")));
    EXPECT_EQ(QStringLiteral("simple"), bar->SimpleText());
}

TEST_F(StatusBarTest, ClicksGoToThePanelElseTheBar)
{
    TStatusPanelPro* withHandler = AddPanel(100);
    AddPanel(100);
    host.ShowActive();
    TStatusPanelPro* clicked = nullptr;
    TStatusPanelPro* doubled = nullptr;
    int barClicks = 0, barDoubles = 0;
    withHandler->OnClick = [&](TStatusPanelPro* Sender) { clicked = Sender; };
    withHandler->OnDblClick = [&](TStatusPanelPro* Sender) { doubled = Sender; };
    bar->OnClick = [&](QObject*) { ++barClicks; };
    bar->OnDblClick = [&](QObject*) { ++barDoubles; };

    // A click goes to the handler of the panel under the mouse and stops there. The bar's own
    // handler runs only for the second panel, which has none.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->PartRect(0).center());
    EXPECT_EQ(withHandler, clicked);
    EXPECT_EQ(0, barClicks);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->PartRect(1).center());
    EXPECT_EQ(1, barClicks);
    EXPECT_EQ(bar->Panels().Items(1), bar->MousePanel());

    // QTest also sends an ordinary press and release as part of a double click, so only the double
    // click results are compared from here on.
    QTest::mouseDClick(bar, Qt::LeftButton, {}, bar->PartRect(0).center());
    EXPECT_EQ(withHandler, doubled);
    EXPECT_EQ(0, barDoubles);
    QTest::mouseDClick(bar, Qt::LeftButton, {}, bar->PartRect(1).center());
    EXPECT_EQ(1, barDoubles);
}

TEST_F(StatusBarTest, FlipChildrenReversesPanelsAndSwapsEndWidths)
{
    AddPanel(100, QStringLiteral("A"));
    AddPanel(50, QStringLiteral("B"));
    AddPanel(70, QStringLiteral("C"));
    bar->FlipChildren(true);
    EXPECT_EQ(QStringLiteral("C"), bar->Panels().Items(0)->Text());
    EXPECT_EQ(QStringLiteral("B"), bar->Panels().Items(1)->Text());
    EXPECT_EQ(QStringLiteral("A"), bar->Panels().Items(2)->Text());
    // C was added with 70 but was drawn as the last panel, with the room left beside A and B: 400
    // - 16 - 150 = 234. After the flip it stands first and has that width, while A keeps its 100
    // at the end.
    EXPECT_EQ(400 - 16 - 150, bar->Panels().Items(0)->Width());
    EXPECT_EQ(100, bar->Panels().Items(2)->Width());
}

TEST_F(StatusBarTest, FontsFollowTheBarUntilSetOwn)
{
    EXPECT_TRUE(bar->UseSystemFont());
    EXPECT_EQ(QToolTip::font().family(), bar->font().family());
    TStatusPanelPro* p = AddPanel(50, QStringLiteral("WWWWWW"));
    p->SetAutoWidth(true);
    const int narrow = p->Width();
    QFont big = bar->font();
    // This relies on the bar's font having its size in points, since pointSize returns -1 for a
    // font sized in pixels.
    big.setPointSize(big.pointSize() * 3);
    bar->SetBarFont(big);
    EXPECT_FALSE(bar->UseSystemFont());
    EXPECT_TRUE(p->ParentFont());
    const int wide = p->Width();
    EXPECT_GT(wide, narrow) << "an auto-width panel follows the bar's font";

    QFont small = big;
    // Dividing by the same 3 gives back the starting size exactly, so the panel's font is smaller
    // than the bar's and the panel must shrink.
    small.setPointSize(big.pointSize() / 3);
    p->SetFont(small);
    EXPECT_FALSE(p->ParentFont());
    EXPECT_LT(p->Width(), wide);
    // Following the bar's font again also measures the text again, which brings back the earlier
    // width.
    p->SetParentFont(true);
    EXPECT_EQ(wide, p->Width());
}

TEST_F(StatusBarTest, HintIsThePanelsElseTheBars)
{
    TStatusPanelPro* p = AddPanel(100);
    AddPanel(100);
    p->SetHint(QStringLiteral("panel hint"));
    bar->SetHint(QStringLiteral("bar hint"));
    host.ShowActive();
    for (int i = 0; i < 2; ++i) {
        const QPoint pos = bar->PartRect(i).center();
        // Sending the help event directly avoids waiting for the tooltip delay. It carries the
        // position in both bar and screen coordinates.
        QHelpEvent help(QEvent::ToolTip, pos, bar->mapToGlobal(pos));
        QCoreApplication::sendEvent(bar, &help);
        EXPECT_EQ(i == 0 ? QStringLiteral("panel hint") : QStringLiteral("bar hint"), QToolTip::text());
    }
    // The tooltip is shared by the whole application, so it is hidden before the next test.
    QToolTip::hideText();
}

} // namespace

} // namespace statusbartest
