/*
 * Encodes images with SaveBitmapToStream, decodes them with LoadBitmapFromBytes and compares
 * pixels, which covers both directions and the recognition of the type in one pass. The formats
 * differ in what they may lose: exact types must return equal colours, JPEG gets a tolerance, and
 * GIF is also tried with more colours than its palette holds. Further tests cover the mapping of
 * types and names, unsupported types, and the text and font helpers.
 */
#include "kernel/base/gui/PictureCodec.h"

#include "kernel/base/Exceptions.h"

#include <QFontInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace picturecodectest {

namespace {

// The top left quarter is red, the bottom right one blue and the other two white. Three flat
// colours fit into a GIF palette, which is why GIF can count as lossless in the cases below.
QImage sampleImage(int w = 40, int h = 30)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(0, 0, w / 2, h / 2, QColor(200, 20, 20));
    p.fillRect(w / 2, h / 2, w / 2, h / 2, QColor(20, 20, 200));
    p.end();
    return img;
}

struct CodecCase
{
    TImagePictureType type;
    bool lossless;
    // Shows a case by its MIME type in the test output.
    friend void PrintTo(const CodecCase& c, std::ostream* os) { *os << ImagePictureMime(c.type).toStdString(); }
};

class PictureRoundTrip : public ::testing::TestWithParam<CodecCase>
{
};

TEST_P(PictureRoundTrip, EncodesAndDecodesThroughQt)
{
    const CodecCase& c = GetParam();
    const QImage src = sampleImage();
    QBuffer stream;
    ASSERT_TRUE(SaveBitmapToStream(src, stream, c.type, 90));
    // The stream must be back at its start, so that a caller can read it without a seek.
    EXPECT_EQ(stream.pos(), 0);
    EXPECT_GT(stream.size(), 0);

    QImage back;
    TImagePictureType type = itUnknown;
    ASSERT_TRUE(LoadBitmapFromBytes(stream.data(), back, type));
    EXPECT_EQ(type, c.type);
    ASSERT_EQ(back.size(), src.size());
    const QImage a = src.convertToFormat(QImage::Format_RGB32);
    const QImage b = back.convertToFormat(QImage::Format_RGB32);
    // One point in each quarter, well away from the borders between the colours, where JPEG would
    // mix them.
    for (QPoint pt : {QPoint(5, 5), QPoint(35, 25), QPoint(35, 5), QPoint(5, 25)}) {
        const QColor ca = a.pixelColor(pt);
        const QColor cb = b.pixelColor(pt);
        const int tolerance = c.lossless ? 0 : 12;
        EXPECT_NEAR(ca.red(), cb.red(), tolerance);
        EXPECT_NEAR(ca.green(), cb.green(), tolerance);
        EXPECT_NEAR(ca.blue(), cb.blue(), tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, PictureRoundTrip,
                         ::testing::Values(CodecCase{itBmp, true}, CodecCase{itPng, true}, CodecCase{itGif, true},
                                           CodecCase{itJpeg, false}, CodecCase{itTiff, true}));

TEST(PictureCodec, JpegQualityChangesTheSizeAndPngIgnoresIt)
{
    // Noise hardly compresses, so the JPEG quality shows clearly in the size; a flat image might
    // give nearly equal files.
    QImage noisy(64, 64, QImage::Format_RGB32);
    QRandomGenerator rng(7);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.setPixel(x, y, rng.generate() | 0xFF000000u);
    QBuffer low, high, png10, png100;
    ASSERT_TRUE(SaveBitmapToStream(noisy, low, itJpeg, 10));
    ASSERT_TRUE(SaveBitmapToStream(noisy, high, itJpeg, 95));
    EXPECT_LT(low.size(), high.size());
    ASSERT_TRUE(SaveBitmapToStream(noisy, png10, itPng, 10));
    ASSERT_TRUE(SaveBitmapToStream(noisy, png100, itPng, 100));
    // Equal bytes, not just equal sizes: the quality must have no influence on a lossless type.
    EXPECT_EQ(png10.data(), png100.data());
}

TEST(PictureCodec, GifKeepsTransparencyAndManyColours)
{
    QImage img(300, 200, QImage::Format_ARGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            img.setPixel(x, y, qRgba(x % 256, y, (x * y) % 256, x < 10 ? 0 : 255));
    QBuffer gif;
    ASSERT_TRUE(SaveBitmapToStream(img, gif, itGif, 0));
    QImage back;
    TImagePictureType type;
    ASSERT_TRUE(LoadBitmapFromBytes(gif.data(), back, type));
    EXPECT_EQ(type, itGif);
    ASSERT_EQ(back.size(), img.size());
    // Columns 0 to 9 were written with alpha 0, so x = 3 must stay transparent and x = 150 opaque.
    EXPECT_EQ(qAlpha(back.pixel(3, 50)), 0);
    EXPECT_EQ(qAlpha(back.pixel(150, 50)), 255);
    // More than 255 colours go through the colour cube: within one step of it.
    const QRgb p = back.pixel(200, 150);
    EXPECT_NEAR(qRed(p), 200, 26);
    EXPECT_NEAR(qGreen(p), 150, 22);
    // The source pixel (200, 150) has blue 30000 % 256 = 48.
    EXPECT_NEAR(qBlue(p), (200 * 150) % 256, 26);
}

TEST(PictureCodec, UnsupportedTypeRaisesWithItsMime)
{
    // Caught by hand because the message is compared too, and it has to name the MIME type.
    try {
        GetImageCodec(itUnknown);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("GetImageCodec: image format not supported (image/unknown)"));
    }
    QBuffer stream;
    // EMF is a known picture type, but there is no encoder for it, so saving raises as well.
    EXPECT_THROW(SaveBitmapToStream(sampleImage(), stream, itEmf, 0), Exception);
    EXPECT_EQ(GetImageCodec(itPng), QByteArray("png"));
}

TEST(PictureCodec, FormatNamesMapToPictureTypes)
{
    struct Case
    {
        const char* format;
        TImagePictureType type;
    } cases[] = {{"", itBmp},     {"bmp", itBmp},  {"png", itPng},   {"jpeg", itJpeg}, {"gif", itGif},
                 {"tiff", itTiff}, {"ico", itIcon}, {"wmf", itWmf},  {"emf", itEmf},   {"webp", itUnknown}};
    // An empty format name counts as BMP, and a name outside the table's types, such as "webp",
    // gives itUnknown.
    for (const Case& c : cases)
        EXPECT_EQ(GdipFormatToImagePictureType(c.format), c.type) << c.format;
    QImage img;
    // Starts with a valid type, so the check proves that a failed load resets it.
    TImagePictureType type = itPng;
    EXPECT_FALSE(LoadBitmapFromBytes(QByteArray("not a picture"), img, type));
    EXPECT_EQ(type, itUnknown);
}

TEST(PictureCodec, TextRenderingHintPerQuality)
{
    EXPECT_EQ(TextRenderingHints(rqStandard), TextRenderingHintSingleBitPerPixelGridFit);
    EXPECT_EQ(TextRenderingHints(rqBest), TextRenderingHintAntiAliasGridFit);
    EXPECT_EQ(TextRenderingStyleStrategy(TextRenderingHints(rqStandard)), QFont::NoAntialias);
    EXPECT_EQ(TextRenderingStyleStrategy(TextRenderingHints(rqBest)), QFont::PreferAntialias);
}

TEST(PictureCodec, TrueTypeFonts)
{
    EXPECT_FALSE(IsTrueTypeFont(QStringLiteral("No Such Font Family Xyz")));
    // Qt silently substitutes a missing family. QFontInfo tells which font is really used, so the
    // test is skipped where the name comes back different.
    const QString family = QFontInfo(QFont(QStringLiteral("DejaVu Sans"))).family();
    if (family != QStringLiteral("DejaVu Sans"))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    EXPECT_TRUE(IsTrueTypeFont(QStringLiteral("DejaVu Sans")));
}

} // namespace

} // namespace picturecodectest
