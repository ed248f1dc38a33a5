/*
 * Renders a panel and a separator into images and compares single pixels with the frame colour,
 * while the track bar is checked through its properties and its style. The panel tests cover both
 * looks: a plain line along the edge, and a line lowered to the middle of a caption. The expected
 * geometry is computed from the caption font where text is involved, so it holds for whatever font
 * the machine supplies. The panel's rendering tests also save their pictures with SaveArtifact.
 */
#include "kernel/controls/CrPanel.h"

#include "CrTestSupport.h"

#include <QStyleOptionSlider>

namespace crpaneltest {

using namespace crtest;

namespace {

// QColor::rgb() is opaque, so a match requires full alpha as well as the right colour.
const QRgb FrameRgb = QColor(160, 150, 131).rgb();

TEST(CrPanel, TheFrameColourIsTheReadOnlyOuterFrame)
{
    EXPECT_EQ(CrPanelFrameColor(), RGB(160, 150, 131));
}

TEST(CrPanel, WithoutCaptionAPlainFrameRunsAlongTheEdge)
{
    TcrPanel panel;
    EXPECT_EQ(panel.size(), QSize(185, 41));
    const QImage image = panel.Render();
    SaveArtifact(image, QStringLiteral("crpanel_plain"));
    const QRgb face = panel.palette().color(QPalette::Window).rgb();
    for (int x = 0; x < 185; ++x) {
        ASSERT_EQ(image.pixel(x, 0), FrameRgb) << x;
        ASSERT_EQ(image.pixel(x, 40), FrameRgb) << x;
    }
    for (int y = 0; y < 41; ++y) {
        ASSERT_EQ(image.pixel(0, y), FrameRgb) << y;
        ASSERT_EQ(image.pixel(184, y), FrameRgb) << y;
    }
    EXPECT_EQ(image.pixel(1, 1), face);
    EXPECT_EQ(image.pixel(92, 20), face);
}

TEST(CrPanel, ACaptionSitsInTheTopEdgeOfALoweredFrame)
{
    TcrPanel panel;
    panel.SetCaption(QStringLiteral("Řazení"));
    EXPECT_TRUE(panel.CaptionFont().bold());
    EXPECT_EQ(panel.ShownCaption(), QStringLiteral(" Řazení "));
    const QImage image = panel.Render();
    SaveArtifact(image, QStringLiteral("crpanel_caption"));
    // The line runs through the caption's middle: a font 16 pixels high puts it at 16 / 2 - 1 = 7.
    const int top = QFontMetrics(panel.CaptionFont()).height() / 2 - 1;
    // The frame's top line starts below the edge; the caption breaks it.
    EXPECT_EQ(image.pixel(3, top), FrameRgb);
    EXPECT_EQ(image.pixel(180, top), FrameRgb);
    EXPECT_NE(image.pixel(3, 0), FrameRgb);
    const int captionWidth = QFontMetrics(panel.CaptionFont()).horizontalAdvance(panel.ShownCaption());
    int broken = 0;
    // The caption starts 10 pixels in, and no column of its width, padding spaces included, may
    // show the line.
    for (int x = 10; x < 10 + captionWidth; ++x)
        broken += image.pixel(x, top) != FrameRgb ? 1 : 0;
    EXPECT_EQ(broken, captionWidth);
    EXPECT_EQ(image.pixel(0, 40), FrameRgb);
}

TEST(CrPanel, ALongCaptionEndsInAnEllipsis)
{
    TcrPanel panel;
    panel.resize(80, 41);
    panel.SetCaption(QStringLiteral("Velmi dlouhý nadpis skupiny, který se nevejde"));
    const QString shown = panel.ShownCaption();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // The limit of 60 is the width of 80 less 10 pixels at both ends.
    EXPECT_LE(QFontMetrics(panel.CaptionFont()).horizontalAdvance(shown), 60);
    SaveArtifact(panel.Render(), QStringLiteral("crpanel_ellipsis"));
}

TEST(CrPanel, AGivenCaptionFontStays)
{
    TcrPanel panel;
    QFont f(QStringLiteral("Tahoma"));
    f.setItalic(true);
    panel.SetCaptionFont(f);
    // Changing the panel's font afterwards must not rebuild the caption font, which would lose the
    // italics and bring back the bold default.
    panel.setFont(QFont(QStringLiteral("Verdana")));
    EXPECT_TRUE(panel.CaptionFont().italic());
    EXPECT_FALSE(panel.CaptionFont().bold());
}

struct SeparatorCase
{
    const char* Name;
    // LineY is Height / 2 rounded down: 9 gives 4, 10 gives 5 and 1 gives 0.
    int Width, Height, LineY;
};

void PrintTo(const SeparatorCase& c, std::ostream* os) { *os << c.Name; }

class Separator : public ::testing::TestWithParam<SeparatorCase>
{
};

TEST_P(Separator, DrawsOneLineAcrossTheMiddle)
{
    const SeparatorCase& c = GetParam();
    TcrSeparator separator;
    EXPECT_EQ(separator.size(), QSize(50, 9));
    separator.resize(c.Width, c.Height);
    const QImage image = separator.Render();
    for (int y = 0; y < c.Height; ++y)
        for (int x = 0; x < c.Width; ++x) {
            const bool line = y == c.LineY;
            // Pixel value 0 is fully transparent, so outside the line the separator must paint
            // nothing.
            ASSERT_EQ(image.pixel(x, y), line ? FrameRgb : QRgb(0)) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, Separator,
                         ::testing::Values(SeparatorCase{"Nine", 50, 9, 4}, SeparatorCase{"Ten", 30, 10, 5},
                                           SeparatorCase{"One", 20, 1, 0}));

TEST(CrTrackBar, HasTheSlimDefaultsAndNoTicks)
{
    TcrTrackBar bar;
    EXPECT_EQ(bar.height(), 15);
    EXPECT_EQ(bar.ThumbLength(), 12);
    EXPECT_EQ(bar.TickMarks(), tmBoth);
    EXPECT_EQ(bar.TickStyle(), tsNone);
    // The marks are set to both sides by default but stay hidden until the style leaves tsNone.
    EXPECT_EQ(bar.tickPosition(), QSlider::NoTicks);
    EXPECT_EQ(bar.orientation(), Qt::Horizontal);
    EXPECT_EQ(bar.style()->pixelMetric(QStyle::PM_SliderLength, nullptr, &bar), 12);
    bar.SetThumbLength(20);
    EXPECT_EQ(bar.style()->pixelMetric(QStyle::PM_SliderLength, nullptr, &bar), 20);
    bar.SetTickStyle(tsAuto);
    EXPECT_EQ(bar.tickPosition(), QSlider::TicksBothSides);
}

} // namespace

} // namespace crpaneltest
