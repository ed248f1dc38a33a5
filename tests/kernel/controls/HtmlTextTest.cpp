/*
 * Checks DrawHTMLText mainly by measuring, and by looking at pixels where colour or alignment
 * matters. The rectangle passed in is both input and result: its top is the baseline of the first
 * line, its right and bottom are limits, and after the call they hold the right edge of the widest
 * line and the baseline of the last one. Expected sizes are computed from QFontMetrics with the
 * painter's font and image, so the tests don't depend on the widths of one particular font.
 * HtmlColorToColor is tested separately at the end, without a canvas.
 */
#include "kernel/controls/HtmlText.h"

#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

namespace htmltexttest {

namespace {

// The literals hold Czech letters and block characters, so they have to be decoded as UTF-8, not
// as Latin-1.
QString u(const char* s) { return QString::fromUtf8(s); }

// A white canvas with a fixed font, for measuring and drawing.
class HtmlTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        image = QImage(400, 300, QImage::Format_ARGB32);
        // 3780 dots per metre is about 96 dpi. Fixing it, and giving the font size in pixels,
        // keeps the metrics independent of the screen.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        painter = std::make_unique<QPainter>(&image);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(14);
        painter->setFont(f);
        painter->setPen(Qt::black);
    }
    // A QPainter has to end before the image it paints on is destroyed. Declaring painter after
    // image gives the same order if the fixture is torn down by its destructors alone.
    void TearDown() override { painter.reset(); }

    QFontMetrics fm() const { return QFontMetrics(painter->font(), &image); }
    int width(const QString& s, bool bold = false) const
    {
        QFont f = painter->font();
        f.setBold(bold);
        // Measured on a copy of the font, so asking for bold leaves the painter as it was. The
        // image is passed so that both sides of a comparison use the same device.
        return QFontMetrics(f, &image).horizontalAdvance(s);
    }
    // Measures Text from (left, ascent) with the wrap limit right.
    QRect measure(const QString& text, int right = 390, int flags = 0, int left = 0)
    {
        // Edges are set one by one because right and bottom are limits here, not a width and
        // height. The bottom of 1000 is far enough away that the height never cuts the text off.
        QRect r;
        r.setLeft(left);
        r.setTop(fm().ascent());
        r.setRight(right);
        r.setBottom(1000);
        DrawHTMLText(*painter, text, r, flags | htMeasureOnly, 1.0, 0, 0);
        return r;
    }
    // Pixels of roughly that colour in a region.
    int countColor(const QRect& area, QColor c) const
    {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor p = image.pixelColor(x, y);
                // Each channel may be off by up to 59. Slightly blended edge pixels still count,
                // but red mixed half and half with white, about (255, 127, 127), does not.
                if (qAbs(p.red() - c.red()) < 60 && qAbs(p.green() - c.green()) < 60 && qAbs(p.blue() - c.blue()) < 60
                    && p != QColor(Qt::white))
                    ++n;
            }
        return n;
    }

    QImage image;
    std::unique_ptr<QPainter> painter;
};

TEST_F(HtmlTextTest, TwoBreaksGiveThreeLines)
{
    const int h = fm().height();
    const QRect r = measure(u("jedna<br><br>dva"));
    // Three lines lie two line heights apart, and the empty middle line takes its full height.
    EXPECT_EQ(r.bottom(), fm().ascent() + 2 * h);
    EXPECT_EQ(r.right(), qMax(width(u("jedna")), width(u("dva"))));
    const QRect one = measure(u("jedna<br>dva"));
    EXPECT_EQ(one.bottom(), fm().ascent() + h);
}

TEST_F(HtmlTextTest, LineFeedBreaksAndCarriageReturnIsDropped)
{
    EXPECT_EQ(measure(u("a\nb")).bottom(), measure(u("a<br>b")).bottom());
    EXPECT_EQ(measure(u("a\r\nb")).bottom(), measure(u("a<br>b")).bottom());
    // A CR made into a tag before the LF gives an empty line between.
    EXPECT_EQ(measure(u("a<br>\nb")).bottom(), fm().ascent() + 2 * fm().height());
}

TEST_F(HtmlTextTest, WrapsWordsAtTheRightEdge)
{
    const QString text = u("slovo slovo slovo slovo slovo slovo slovo slovo");
    // Room for three words with their blanks and two spare pixels, too little for a fourth. Eight
    // words therefore fall into lines of 3, 3 and 2.
    const int limit = width(u("slovo slovo slovo ")) + 2;
    const QRect r = measure(text, limit);
    EXPECT_LE(r.right(), limit);
    EXPECT_EQ(r.bottom(), fm().ascent() + 2 * fm().height());   // 3 + 3 + 2 words
    QRect fits;
    fits.setLeft(0);
    fits.setTop(fm().ascent());
    fits.setRight(limit);
    fits.setBottom(fm().ascent());   // only one line allowed
    // With the bottom on the first baseline the second line has no room, and the result false
    // reports that the text did not fit.
    EXPECT_FALSE(DrawHTMLText(*painter, text, fits, htMeasureOnly, 1.0, 0, 0));
    fits.setBottom(1000);
    EXPECT_TRUE(DrawHTMLText(*painter, text, fits, htMeasureOnly, 1.0, 0, 0));
}

TEST_F(HtmlTextTest, OverlongWordIsBrokenOverLines)
{
    const QString word = QString(40, QLatin1Char('m'));
    const int limit = width(QString(12, QLatin1Char('m')));
    const QRect r = measure(word, limit);
    EXPECT_LE(r.right(), limit);
    // The bottom is the last baseline, so the distance in line heights plus one is the number of
    // lines. Forty letters at no more than twelve to a line need at least four.
    EXPECT_GE((r.bottom() - fm().ascent()) / fm().height() + 1, 4);
}

TEST_F(HtmlTextTest, MeasureOnlyDrawsNothingAndKeepsTheFont)
{
    const QImage before = image.copy();
    const QFont font = painter->font();
    // The italic and font tags are left open on purpose of the check below: the painter's font and
    // pen must come back even when the text never closes its tags.
    measure(u("<b>tučně</b> <i>kurzíva <font color=red size=20>velké"));
    EXPECT_EQ(image, before);
    EXPECT_EQ(painter->font(), font);
    EXPECT_EQ(painter->pen().color(), QColor(Qt::black));
}

TEST_F(HtmlTextTest, BoldChangesTheMeasuredWidth)
{
    EXPECT_EQ(measure(u("<b>Soubor</b>")).right(), width(u("Soubor"), true));
    // Words are measured one by one: a blank is a word of its own here.
    EXPECT_EQ(measure(u("<B>Soubor</B> x")).right(), width(u("Soubor"), true) + width(u(" ")) + width(u("x")));
}

TEST_F(HtmlTextTest, PlainTextShowsTagsLiterally)
{
    EXPECT_EQ(measure(u("<PlainText><b></PlainText>")).right(), width(u("<b>")));
    // Outside plain text the <x> would be dropped as an unknown tag; here it has to count towards
    // the width.
    EXPECT_EQ(measure(u("<PlainText>C:\\a\\<x>.txt</PlainText>")).right(), width(u("C:\\a\\<x>.txt")));
    // Outside plain text the same tag makes the text bold and takes no room.
    EXPECT_EQ(measure(u("<b>")).right(), 0);
}

TEST_F(HtmlTextTest, UnknownTagsAreIgnoredAndStrayBracketsDrawn)
{
    EXPECT_EQ(measure(u("a<p>b")).right(), width(u("a")) + width(u("b")));
    EXPECT_EQ(measure(u("a<>b")).right(), width(u("a")) + width(u("<>")) + width(u("b")));
    // The expected width is a sum over the pieces the text is split into. Advances are whole
    // pixels, so measuring the string in one go could give a slightly different number.
    EXPECT_EQ(measure(u("a < b")).right(), width(u("a ")) + width(u("< ")) + width(u("b")));
}

TEST_F(HtmlTextTest, TabMovesToItsPosition)
{
    // The tab sets the position instead of adding to it: the width of the "a" before it doesn't
    // appear in the result.
    EXPECT_EQ(measure(u("a<tab=120>b")).right(), 120 + width(u("b")));
    EXPECT_EQ(measure(u("a<tab=120,5>b")).right(), 121 + width(u("b")));   // Czech decimal comma, rounded
    // Not before the right edge: nothing happens.
    EXPECT_EQ(measure(u("a<tab=120>b"), 100).right(), width(u("a")) + width(u("b")));
    EXPECT_EQ(measure(u("a<tab=x>b")).right(), width(u("a")) + width(u("b")));
}

TEST_F(HtmlTextTest, IconTakesSixteenPixels)
{
    EXPECT_EQ(measure(u("<icon=1>a")).right(), 16 + width(u("a")));
}

TEST_F(HtmlTextTest, EmptyTextDrawsNothing)
{
    QRect r;
    r.setLeft(5);
    r.setTop(20);
    r.setRight(100);
    r.setBottom(300);
    EXPECT_TRUE(DrawHTMLText(*painter, u("  \r\n\t "), r, 0, 1.0, 0, 0));
    // Text of nothing but blanks and line breaks counts as empty: the call succeeds and the bottom
    // moves from 300 up to the top, as no line was set.
    EXPECT_EQ(r.bottom(), 20);
}

TEST_F(HtmlTextTest, FontColoursAreDrawn)
{
    QRect r;
    r.setLeft(10);
    r.setTop(40);
    r.setRight(390);
    r.setBottom(290);
    DrawHTMLText(*painter, u("<font color=red>████</font> ████<br><font color=\"#00FF00\">████</font><br>"
                             "<font color=nonsense>████</font>"),
                 r, 0, 1.0, 0, 0);
    const int w = width(u("████"));
    const int h = fm().height();
    // The rectangle's top of 40 is a baseline, so the glyphs of the first line begin one ascent
    // above it.
    const QRect first(10, 40 - fm().ascent(), w, h);
    // Asks for more than three full rows of pixels in the colour, a low bar that doesn't depend on
    // how exactly the font fills the block character.
    EXPECT_GT(countColor(first, Qt::red), w * 3);
    EXPECT_EQ(countColor(first, Qt::black), 0);
    const QRect second(10 + w + width(u(" ")), 40 - fm().ascent(), w, h);
    EXPECT_GT(countColor(second, Qt::black), w * 3);   // the base colour came back
    EXPECT_GT(countColor(first.translated(0, h), Qt::green), w * 3);
    // An unreadable colour name gives black, on the third line, two line heights below the first.
    EXPECT_GT(countColor(first.translated(0, 2 * h), Qt::black), w * 3);
    EXPECT_EQ(painter->pen().color(), QColor(Qt::black));
}

TEST_F(HtmlTextTest, RightAlignedAndCentredLines)
{
    // Scans column by column from the left and returns the first x that isn't white within rows y0
    // to y1 - 1. On an empty area it gives -1, which is far from the expected positions.
    const auto leftEdgeOfInk = [this](int y0, int y1) {
        for (int x = 0; x < image.width(); ++x)
            for (int y = y0; y < y1; ++y)
                if (image.pixelColor(x, y) != QColor(Qt::white))
                    return x;
        return -1;
    };
    QRect r;
    r.setLeft(0);
    r.setTop(fm().ascent());
    r.setRight(300);
    r.setBottom(1000);
    DrawHTMLText(*painter, u("████"), r, htRightAlign, 1.0, 0, 0);
    EXPECT_NEAR(leftEdgeOfInk(0, fm().height()), 300 - width(u("████")), 2);
    image.fill(Qt::white);
    r.setTop(fm().ascent());
    // The first call wrote its result into r, so the right edge that centring relies on is set to
    // 300 again. The tolerance of 2 leaves room for rounding and the glyph's side bearing.
    r.setRight(300);
    DrawHTMLText(*painter, u("████"), r, htCenter, 1.0, 0, 0);
    EXPECT_NEAR(leftEdgeOfInk(0, fm().height()), (300 - width(u("████"))) / 2, 2);
}

TEST(HtmlColor, ReadsIdentifiersNamesAndHex)
{
    struct Case
    {
        const char* value;
        // Expected colours are written as 0xRRGGBB. The table covers names with and without the cl
        // prefix, upper case, and hex digits after # or x; an unknown name and a hex value that is
        // too short both give black.
        QRgb rgb;
    } cases[] = {{"clNavy", 0x000080}, {"navy", 0x000080}, {"RED", 0xFF0000}, {"#00FF00", 0x00FF00},
                 {"x0000FF", 0x0000FF}, {"nonsense", 0x000000}, {"#12", 0x000000}, {"clBtnFace", 0xF0F0F0}};
    for (const Case& c : cases)
        EXPECT_EQ(HtmlColorToColor(QString::fromLatin1(c.value)).rgb() & 0xFFFFFF, c.rgb) << c.value;
}

} // namespace

} // namespace htmltexttest
