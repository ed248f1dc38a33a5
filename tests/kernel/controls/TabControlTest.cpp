#include "kernel/controls/TabControl.h"

#include "CrTestSupport.h"

#include <QHelpEvent>
#include <QToolTip>

namespace tabcontroltest {

using namespace crtest;

namespace {

struct TabWidthCase
{
    const char* Name;
    std::vector<int> Natural;
    int Available;
    std::vector<int> Expected;
};
void PrintTo(const TabWidthCase& c, std::ostream* os) { *os << c.Name; }

class TabWidths : public ::testing::TestWithParam<TabWidthCase>
{
};

TEST_P(TabWidths, ShareTheRow)
{
    const TabWidthCase& c = GetParam();
    EXPECT_EQ(c.Expected, TcrCustomTabControl::CalcTabWidths(c.Natural, c.Available));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TabWidths,
    ::testing::Values(TabWidthCase{"small_keeps_big_share_300", {40, 200, 300}, 300, {40, 130, 130}},
                      TabWidthCase{"odd_pixel_to_first_301", {40, 200, 300}, 301, {40, 131, 130}},
                      TabWidthCase{"all_fit", {20, 30}, 100, {20, 30}},
                      TabWidthCase{"remainder_fills_row", {100, 100, 100, 100}, 202, {51, 51, 50, 50}},
                      TabWidthCase{"fewer_pixels_than_tabs", {10, 10, 10}, 2, {0, 0, 0}},
                      TabWidthCase{"no_tabs", {}, 100, {}}));

class TabControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tabs = host.Add(new TcrTabControl);
        tabs->resize(300, 100);
        tabs->OnChange = [this](QObject*) { ++changes; };
        tabs->OnClick = [this](QObject*) { ++clicks; };
    }
    THost host;
    TcrTabControl* tabs = nullptr;
    int changes = 0;
    int clicks = 0;
};

TEST_F(TabControlTest, NarrowControlShowsNoTabsAndHitsNothing)
{
    tabs->Tabs().AddStrings({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    tabs->resize(tabs->LeftMargin() + tabs->RightMargin() + 2, 100);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(tabs->TabRect(i).isEmpty());
    for (int x = 0; x < tabs->width(); ++x)
        EXPECT_EQ(-1, tabs->TabAt(QPoint(x, tabs->TabRow().center().y())));
}

TEST_F(TabControlTest, HitTestsOnTheBorders)
{
    tabs->Tabs().AddStrings({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    const QRect row = tabs->TabRow();
    const QRect second = tabs->TabRect(1);
    EXPECT_EQ(row.left(), tabs->TabRect(0).left());
    EXPECT_EQ(tabs->TabRect(0).right() + 1, second.left());
    EXPECT_EQ(1, tabs->TabAt(QPoint(second.left(), row.top())));
    EXPECT_EQ(0, tabs->TabAt(QPoint(second.left() - 1, row.top())));
    EXPECT_EQ(1, tabs->TabAt(QPoint(second.right(), row.bottom())));
    EXPECT_EQ(2, tabs->TabAt(QPoint(second.right() + 1, row.bottom())));
    EXPECT_EQ(-1, tabs->TabAt(QPoint(second.left(), row.top() - 1)));
    EXPECT_EQ(-1, tabs->TabAt(QPoint(second.left(), row.bottom() + 1)));
    EXPECT_EQ(-1, tabs->TabAt(QPoint(row.left() - 1, row.top())));
    EXPECT_EQ(tabs->TabHeight() - 1 - 1 - 3, row.height() + 0) << "row lies inside the area";
}

TEST_F(TabControlTest, DeletingTheSelectedTabSelectsTheOneBefore)
{
    tabs->SetTabs({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    tabs->SetTabIndex(2);
    changes = clicks = 0;
    tabs->Tabs().Delete(2);
    EXPECT_EQ(1, tabs->TabIndex());
    EXPECT_EQ(QStringLiteral("b"), tabs->Text());
    EXPECT_EQ(1, clicks);
    EXPECT_EQ(0, changes);

    tabs->SetTabIndex(0);
    changes = clicks = 0;
    tabs->Tabs().Delete(0);
    EXPECT_EQ(0, tabs->TabIndex());
    EXPECT_EQ(QStringLiteral("b"), tabs->Text());
    EXPECT_EQ(1, clicks);
    EXPECT_EQ(0, changes);

    // Deleting another tab raises nothing but keeps the selection on its tab.
    tabs->Tabs().Add(QStringLiteral("x"));
    tabs->SetTabIndex(1);
    clicks = 0;
    tabs->Tabs().Delete(0);
    EXPECT_EQ(0, tabs->TabIndex());
    EXPECT_EQ(QStringLiteral("x"), tabs->Text());
    EXPECT_EQ(0, clicks);

    tabs->Tabs().Delete(0);
    EXPECT_EQ(-1, tabs->TabIndex());
}

TEST_F(TabControlTest, AutoMoveDragSwapsCaptions)
{
    tabs->SetTabs({QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("third")});
    tabs->SetAutoMove(true);
    host.ShowActive();
    int movedOld = -2, movedNew = -2;
    tabs->OnMoved = [&](QObject*, int OldIndex, int NewIndex) {
        movedOld = OldIndex;
        movedNew = NewIndex;
    };
    const QPoint from = tabs->TabRect(0).center();
    const QPoint to = tabs->TabRect(1).center();
    QTest::mousePress(tabs, Qt::LeftButton, {}, from);
    changes = 0;
    QMouseEvent move(QEvent::MouseMove, QPointF(to), tabs->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tabs, &move);
    QTest::mouseRelease(tabs, Qt::LeftButton, {}, to);
    EXPECT_EQ(QStringLiteral("right"), tabs->Tabs()[0]);
    EXPECT_EQ(QStringLiteral("left"), tabs->Tabs()[1]);
    EXPECT_EQ(1, movedOld);
    EXPECT_EQ(0, movedNew);
    EXPECT_EQ(1, tabs->TabIndex());
    EXPECT_EQ(0, changes);
}

TEST_F(TabControlTest, DragOutOfTheTabAreaReportsTabDrag)
{
    tabs->SetTabs({QStringLiteral("a"), QStringLiteral("b")});
    host.ShowActive();
    int drags = 0;
    tabs->OnTabDrag = [&](QObject*) { ++drags; };
    QTest::mousePress(tabs, Qt::LeftButton, {}, tabs->TabRect(1).center());
    EXPECT_EQ(1, tabs->TabIndex());
    const QPoint out(50, 80);
    QMouseEvent move(QEvent::MouseMove, QPointF(out), tabs->mapToGlobal(QPointF(out)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tabs, &move);
    QTest::mouseRelease(tabs, Qt::LeftButton, {}, out);
    EXPECT_EQ(1, drags);
}

TEST_F(TabControlTest, SelectNextWrapsBothWays)
{
    tabs->SetTabs({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    tabs->SelectNext(false);
    EXPECT_EQ(2, tabs->TabIndex());
    tabs->SelectNext(true);
    EXPECT_EQ(0, tabs->TabIndex());
    tabs->SelectNext(true);
    EXPECT_EQ(1, tabs->TabIndex());

    tabs->SetTabs({QStringLiteral("only")});
    changes = 0;
    tabs->SelectNext(true);
    EXPECT_EQ(0, tabs->TabIndex());
    EXPECT_EQ(0, changes);
}

TEST_F(TabControlTest, AcceleratorSelectsItsTab)
{
    tabs->SetTabs({QStringLiteral("&Alfa"), QStringLiteral("A&&B"), QStringLiteral("&Beta")});
    host.ShowActive();
    host.Focus(tabs);
    QTest::keyClick(tabs, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(2, tabs->TabIndex());
    EXPECT_FALSE(tabs->DialogChar(QLatin1Char('x')));
    EXPECT_TRUE(tabs->DialogChar(QLatin1Char('a')));
    EXPECT_EQ(0, tabs->TabIndex());
}

TEST_F(TabControlTest, HintShowsTheCaption)
{
    tabs->SetTabs({QStringLiteral("A&&B"), QStringLiteral("&File")});
    host.ShowActive();
    const char* expected[] = {"A&B", "&File"};
    for (int i = 0; i < 2; ++i) {
        const QPoint pos = tabs->TabRect(i).center();
        QHelpEvent help(QEvent::ToolTip, pos, tabs->mapToGlobal(pos));
        QCoreApplication::sendEvent(tabs, &help);
        EXPECT_EQ(QString::fromLatin1(expected[i]), QToolTip::text());
    }
    QToolTip::hideText();
}

TEST_F(TabControlTest, RefusedChangeLeavesEverything)
{
    tabs->SetTabs({QStringLiteral("a"), QStringLiteral("b")});
    int asked = -1;
    tabs->OnChanging = [&](QObject*, int NewIndex, bool& Allow) {
        asked = NewIndex;
        Allow = false;
    };
    changes = clicks = 0;
    tabs->SetTabIndex(1);
    EXPECT_EQ(1, asked);
    EXPECT_EQ(0, tabs->TabIndex());
    EXPECT_EQ(QStringLiteral("a"), tabs->Text());
    EXPECT_EQ(0, changes);
    EXPECT_EQ(0, clicks);
}

TEST_F(TabControlTest, NoTabSelectedHasNoTextAndNoClick)
{
    tabs->SetTabs({QStringLiteral("a"), QStringLiteral("b")});
    changes = clicks = 0;
    tabs->SetTabIndex(-1);
    EXPECT_EQ(-1, tabs->TabIndex());
    EXPECT_TRUE(tabs->Text().isEmpty());
    EXPECT_EQ(1, changes);
    EXPECT_EQ(0, clicks);
}

TEST_F(TabControlTest, InsertBeforeTheSelectionKeepsItsTab)
{
    tabs->SetTabs({QStringLiteral("a"), QStringLiteral("b")});
    tabs->SetTabIndex(1);
    tabs->Tabs().Insert(0, QStringLiteral("new"));
    EXPECT_EQ(2, tabs->TabIndex());
    EXPECT_EQ(QStringLiteral("b"), tabs->Tabs()[tabs->TabIndex()]);
}

struct RowCase
{
    const char* Name;
    TcrTabOrientation Orientation;
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.Name; }

class TabRows : public TabControlTest, public ::testing::WithParamInterface<RowCase>
{
};

TEST_P(TabRows, SelectedTabJoinsThePage)
{
    auto* images = new TcrImageList(8, 8, tabs);
    QPixmap red(8, 8);
    red.fill(Qt::red);
    images->Add(red);
    tabs->SetImages(images);
    tabs->OnGetImageIndex = [](QObject*, int TabIndex, int& ImageIndex) { ImageIndex = TabIndex == 0 ? 0 : -1; };
    tabs->SetOrientation(GetParam().Orientation);
    tabs->SetColor(RGB(250, 240, 200));
    tabs->SetTabs({QStringLiteral("first"), QStringLiteral("second"),
                   QStringLiteral("a very long caption that cannot fit into its share at all")});
    const QImage img = tabs->grab().toImage();
    SaveArtifact(img, QStringLiteral("tabs_") + QString::fromLatin1(GetParam().Name));
    const QRect area = tabs->TabArea();
    const int edgeY = GetParam().Orientation == toTop ? area.bottom() : area.top();
    const QColor page(250, 240, 200);
    EXPECT_EQ(page, img.pixelColor(tabs->TabRect(0).center().x(), edgeY)) << "selected tab covers the edge";
    EXPECT_NE(page, img.pixelColor(tabs->TabRect(1).center().x(), edgeY));
    EXPECT_EQ(page, img.pixelColor(10, GetParam().Orientation == toTop ? 90 : 5)) << "rest is the control's colour";
    // The long caption is cut inside its tab: the row after the last tab is untouched.
    const QRect row = tabs->TabRow();
    for (int x = tabs->TabRect(2).right() + 1; x < area.right(); ++x)
        for (int y = row.top() + 1; y < row.bottom(); ++y)
            ASSERT_EQ(Rgb(tabs->BackColor()), img.pixelColor(x, y)) << x << "," << y;
    const QRect caption = tabs->TabRect(0).adjusted(tabs->TabMargin() + 2, 0, 0, 0);
    EXPECT_EQ(QColor(Qt::red), img.pixelColor(caption.left() - 2, caption.top() + 4));
}

INSTANTIATE_TEST_SUITE_P(Table, TabRows,
                         ::testing::Values(RowCase{"top", toTop}, RowCase{"bottom", toBottom}));

} // namespace

} // namespace tabcontroltest
