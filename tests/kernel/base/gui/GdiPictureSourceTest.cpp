// A picture saves the bytes it was loaded from while its image is
// unchanged, in every type, so that saving an edited object again never
// encodes its image anew; any change of the image drops them.
#include "kernel/base/gui/GdiPicture.h"

#include <QBuffer>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace gdipicturesourcetest {

namespace {

// Red grows with x, green with y, and blue wraps at 256. In a 37 x 23 image the pixel (36, 22) is
// red 248, green 243 and blue 792 % 256 = 24.
QImage Gradient(int W, int H)
{
    QImage img(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            img.setPixel(x, y, qRgb((x * 255) / W, (y * 255) / H, (x * y) % 256));
    return img;
}

// A quality of -1 leaves the choice to the writer. A failed write marks the test as failed but
// does not stop it; the buffer is returned as it stands.
QByteArray Encoded(const QImage& Img, const char* Format, int Quality = -1)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, Format);
    w.setQuality(Quality);
    EXPECT_TRUE(w.write(Img)) << Format;
    return b.data();
}

struct SourceCase
{
    const char* name;
    const char* format;
    int quality;
    TImagePictureType type;
};
// GoogleTest finds this by argument type and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class GdiPictureSource : public ::testing::TestWithParam<SourceCase>
{};

TEST_P(GdiPictureSource, SavedAsLoadedWhileUnchanged)
{
    // Odd sizes and a low JPEG quality: an encoding anew would differ.
    const QByteArray source = Encoded(Gradient(37, 23), GetParam().format, GetParam().quality);
    TGdiPicture p;
    p.LoadFromBytes(source);
    ASSERT_EQ(p.ImageType(), GetParam().type);
    EXPECT_EQ(p.SaveToBytes(), source);
    EXPECT_EQ(p.SaveToBase64(), QString::fromLatin1(source.toBase64()));
    const IPicturePtr copy = p.Duplicate();
    // Duplicate returns the general interface, so the cast goes back to the class that has
    // SaveToBytes. The copy must carry the source bytes, not just the image.
    EXPECT_EQ(std::dynamic_pointer_cast<TGdiPicture>(copy)->SaveToBytes(), source);
}

TEST_P(GdiPictureSource, AChangedImageIsSavedAsItIsNow)
{
    const QByteArray source = Encoded(Gradient(32, 16), GetParam().format, GetParam().quality);
    TGdiPicture p;
    p.LoadFromBytes(source);
    p.Transform_Rotate90();
    const QByteArray saved = p.SaveToBytes();
    EXPECT_NE(saved, source);
    TGdiPicture back;
    back.LoadFromBytes(saved);
    // Different bytes alone would not prove the turn, so the saved bytes are loaded again: 32 x 16
    // must have become 16 x 32.
    EXPECT_EQ(back.Width(), 16) << "the turned image";
    EXPECT_EQ(back.Height(), 32);
}

INSTANTIATE_TEST_SUITE_P(Types, GdiPictureSource,
                         ::testing::Values(SourceCase{"jpeg", "jpeg", 40, itJpeg}, SourceCase{"png", "png", 10, itPng},
                                           SourceCase{"tiff", "tiff", -1, itTiff}, SourceCase{"bmp", "bmp", -1, itBmp}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GdiPictureSource, AnImageGivenInMemoryIsEncodedInItsType)
{
    TGdiPicture p;
    p.LoadFromImage(Gradient(5, 4));
    // An image handed over in memory has no source bytes, so saving has to encode it; reading the
    // result back shows BMP.
    EXPECT_TRUE(p.SourceBytes().isEmpty());
    const QByteArray saved = p.SaveToBytes();
    ASSERT_FALSE(saved.isEmpty());
    TGdiPicture back;
    back.LoadFromBytes(saved);
    EXPECT_EQ(back.ImageType(), itBmp);
    EXPECT_EQ(back.Width(), 5);
}

} // namespace

} // namespace gdipicturesourcetest
