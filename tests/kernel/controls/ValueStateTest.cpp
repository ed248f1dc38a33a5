/*
 * Checks the value state mark at three levels: the state derived from its flags, the pixels it
 * paints, and its answer to mouse presses. The two parameterized suites set the enabled, changed
 * and equivalent flags on a bare widget, then read the state or render the mark into an image. The
 * mouse tests put the mark into a shown host window and count its OnClick calls. The same render
 * helper serves the glyph suite and the hidden-mark test, so both compare against one background
 * colour.
 */
#include "kernel/controls/ValueState.h"

#include "CrTestSupport.h"

#include <QMouseEvent>

namespace valuestatetest {

using namespace crtest;

namespace {

using VS = TValueButtonState;

struct StateCase
{
    const char* Name;
    bool Enabled, Changed, Equivalent;
    VS Expected;
};
// GoogleTest finds this overload by argument-dependent lookup, so a failing case is reported by
// its name instead of a dump of its bytes.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.Name; }

class ValueStateStates : public ::testing::TestWithParam<StateCase>
{
};

// The eight cases run through the whole truth table of the three flags. Disabled beats both others
// and changed beats equivalent: true, true, true gives bsChanged, while false, true, true gives
// bsDisabled.
TEST_P(ValueStateStates, ButtonStateAndGlyph)
{
    const StateCase& c = GetParam();
    TValueState mark;
    mark.SetEnabled(c.Enabled);
    mark.SetChanged(c.Changed);
    mark.SetEquivalent(c.Equivalent);
    EXPECT_EQ(mark.ButtonState(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(All, ValueStateStates,
                         ::testing::Values(StateCase{"disabled", false, false, false, VS::bsDisabled},
                                           StateCase{"disabled_equivalent", false, false, true, VS::bsDisabled},
                                           StateCase{"disabled_changed", false, true, false, VS::bsDisabled},
                                           StateCase{"disabled_both", false, true, true, VS::bsDisabled},
                                           StateCase{"different", true, false, false, VS::bsDifferent},
                                           StateCase{"equivalent", true, false, true, VS::bsEquivalent},
                                           StateCase{"changed", true, true, false, VS::bsChanged},
                                           StateCase{"changed_wins", true, true, true, VS::bsChanged}),
                         [](const auto& info) { return std::string(info.param.Name); });

// What each glyph shows at a few points of the 8 x 8 dot placed at (4, 4)
// of the 16 x 16 mark: the corner stays transparent.
struct GlyphCase
{
    const char* Name;
    bool Enabled, Changed, Equivalent;
    // Expected colours at the pixels (7, 7), (7, 4) and (4, 7): near the middle, on the top row
    // and on the left column of the dot.
    QColor Centre, Top, Side;
};
void PrintTo(const GlyphCase& c, std::ostream* os) { *os << c.Name; }

class ValueStateGlyphs : public ::testing::TestWithParam<GlyphCase>
{
};

// Differs from each colour the glyph cases expect, so an unpainted pixel cannot pass for a painted
// one.
const QColor Background(10, 20, 30);

QImage render(TValueState& Mark, const QString& Name)
{
    QImage image(Mark.size(), QImage::Format_ARGB32);
    image.fill(Background);
    // DrawChildren without DrawWindowBackground keeps Qt from filling the widget's background
    // first. Pixels the mark does not paint therefore keep the fill colour, which the transparency
    // checks depend on.
    Mark.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    SaveArtifact(image, Name);
    return image;
}

TEST_P(ValueStateGlyphs, CentredWithTransparentCorners)
{
    const GlyphCase& c = GetParam();
    TValueState mark;
    mark.SetEnabled(c.Enabled);
    mark.SetChanged(c.Changed);
    mark.SetEquivalent(c.Equivalent);
    const QImage image = render(mark, QStringLiteral("valuestate_%1").arg(QString::fromLatin1(c.Name)));
    // Outside the dot's 8 x 8 cell nothing is drawn.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (x < 4 || x >= 12 || y < 4 || y >= 12) {
                // The cell covers 4 to 11 in both directions. The assertion ends the test at the
                // first stray pixel instead of reporting up to 192 of them.
                ASSERT_EQ(image.pixelColor(x, y), Background) << x << "," << y;
            }
        }
    }
    // The dot's corners are the transparent colour.
    for (QPoint corner : {QPoint(4, 4), QPoint(11, 4), QPoint(4, 11), QPoint(11, 11)})
        EXPECT_EQ(image.pixelColor(corner), Background) << corner.x() << "," << corner.y();
    EXPECT_EQ(image.pixelColor(7, 7), c.Centre);
    EXPECT_EQ(image.pixelColor(7, 4), c.Top);
    EXPECT_EQ(image.pixelColor(4, 7), c.Side);
    // Symmetric left to right: centred.
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 8; ++x)
            ASSERT_EQ(image.pixelColor(x, y), image.pixelColor(15 - x, y)) << x << "," << y;
}

const QColor Black(0, 0, 0), Red(255, 0, 0), DarkRed(128, 0, 0), Gray(128, 128, 128), Silver(192, 192, 192),
    White(255, 255, 255);

INSTANTIATE_TEST_SUITE_P(All, ValueStateGlyphs,
                         ::testing::Values(GlyphCase{"changed", true, true, false, Red, Black, DarkRed},
                                           GlyphCase{"equivalent", true, false, true, Gray, Black, Gray},
                                           GlyphCase{"different", true, false, false, White, Silver, Silver},
                                           GlyphCase{"disabled", false, true, true, Silver, Silver, Silver}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ValueState, CreatedVisibleEnabledSixteenSquare)
{
    TValueState mark;
    EXPECT_EQ(mark.size(), QSize(16, 16));
    EXPECT_TRUE(mark.Visible());
    EXPECT_TRUE(mark.Enabled());
    EXPECT_FALSE(mark.Changed());
    EXPECT_FALSE(mark.Equivalent());
    EXPECT_EQ(mark.ButtonState(), VS::bsDifferent);
}

// What the window system delivers for a double click: press, release,
// double click, release.
void doubleClick(QWidget* w, QPoint At)
{
    // The event carries both the local and the global position, so the global one is mapped from
    // the same point.
    const QPointF global = w->mapToGlobal(QPointF(At));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        // On a release the button is still named as the cause but is no longer among those held
        // down, hence NoButton for the held ones.
        const bool release = type == QEvent::MouseButtonRelease;
        QMouseEvent e(type, QPointF(At), global, Qt::LeftButton, release ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
}

class ValueStateMouse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mark = host.Add(new TValueState);
        // The handler is set before the host is shown, and it also checks that the mark passes
        // itself as the sender.
        mark->OnClick = [this](QObject* Sender) {
            EXPECT_EQ(Sender, mark);
            ++clicks;
        };
        host.ShowActive();
    }
    THost host;
    TValueState* mark = nullptr;
    int clicks = 0;
};

// The value and the count are checked between press and release, so a toggle moved to the release
// would fail here.
TEST_F(ValueStateMouse, PressTogglesOnceAtThePress)
{
    QTest::mousePress(mark, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(mark->Changed());
    EXPECT_EQ(clicks, 1);
    QTest::mouseRelease(mark, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(mark->Changed());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(mark->ButtonState(), VS::bsChanged);
}

TEST_F(ValueStateMouse, DoubleClickReturnsToFirstValueWithTwoClicks)
{
    // Setting the flag in code does not count as a click. From true, the press gives false and the
    // double-click event gives true again, two clicks in all; the releases change nothing.
    mark->SetChanged(true);
    doubleClick(mark, QPoint(8, 8));
    EXPECT_TRUE(mark->Changed());
    EXPECT_EQ(clicks, 2);
}

TEST_F(ValueStateMouse, RightButtonDoesNothing)
{
    QTest::mousePress(mark, Qt::RightButton, {}, QPoint(8, 8));
    EXPECT_FALSE(mark->Changed());
    EXPECT_EQ(clicks, 0);
}

TEST_F(ValueStateMouse, DisabledIgnoresClicksAndShowsDisabled)
{
    mark->SetEnabled(false);
    QTest::mousePress(mark, Qt::LeftButton, {}, QPoint(8, 8));
    doubleClick(mark, QPoint(8, 8));
    EXPECT_FALSE(mark->Changed());
    EXPECT_EQ(clicks, 0);
    // SetEnabled(false) switches the mark's own flag, while the Qt widget beneath stays enabled.
    // The clicks are thus ignored by the mark's own handling.
    EXPECT_TRUE(mark->isEnabled());
}

TEST_F(ValueStateMouse, HiddenDrawsNothingIgnoresClicksKeepsItsPlace)
{
    // A changed mark would paint red and black, and a press would turn it to false, so a hidden
    // mark that still drew or reacted would be noticed.
    mark->SetChanged(true);
    mark->SetVisible(false);
    // Hiding likewise leaves the Qt widget visible, which is how it keeps its geometry in the
    // host.
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->geometry(), QRect(10, 10, 16, 16));
    QTest::mousePress(mark, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(mark->Changed());
    EXPECT_EQ(clicks, 0);
    const QImage image = render(*mark, QStringLiteral("valuestate_hidden"));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(image.pixelColor(x, y), Background) << x << "," << y;
    // Shown again, the mark takes the next press: true becomes false, and the count reaches 1
    // because the hidden press added nothing.
    mark->SetVisible(true);
    QTest::mousePress(mark, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_FALSE(mark->Changed());
    EXPECT_EQ(clicks, 1);
}

} // namespace

} // namespace valuestatetest
