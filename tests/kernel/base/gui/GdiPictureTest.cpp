/*
 * Loads pictures from bytes, Base64, streams, files and images, changes them and compares the
 * result with what Qt computes on its own. Small builders make the input in memory: encoded test
 * images, a JPEG with an EXIF segment, bare metafile headers and a PNG header with a huge size.
 * Two kinds of state are watched side by side, the decoded image and the source bytes, because
 * metadata lives only in the bytes while size and pixels are read from the image. The last tests
 * cover saving to disk and writing EXIF into an existing JPEG.
 */
#include "kernel/base/gui/GdiPicture.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/ImgMetaData.h"
#include "kernel/base/gui/PictureCodec.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QtEndian>
#include <gtest/gtest.h>

#include <csignal>
#include <zlib.h>
#include <sys/resource.h>

namespace gdipicturetest {

namespace {

// Red and green are gradients, and blue jumps between 0 and 200 in squares of 8 pixels. The
// picture has no symmetry, so a wrong flip or turn changes it, and the hard blue edges are what a
// lossy encoder gets most wrong.
QImage TestImage(int W, int H)
{
    QImage img(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            img.setPixel(x, y, qRgb((x * 255) / W, (y * 255) / H, ((x / 8 + y / 8) % 2) * 200));
    return img;
}

// The encoders give the same bytes for the same image and quality, which lets a test call this
// twice and compare sizes.
QByteArray Encoded(const QImage& img, const char* format, int quality = -1)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, format);
    w.setQuality(quality);
    EXPECT_TRUE(w.write(img));
    return b.data();
}

// A small EXIF block (an empty TIFF directory) as its APP1 segment, put
// right after the start-of-image marker of a JPEG.
const QByteArray ExifPayload = QByteArray("Exif\0\0II*\0\x08\0\0\0\0\0\0\0\0\0", 20);

// The segment length is big-endian and counts its own two bytes but not the marker: 20 bytes of
// payload give 22, written as 0x00 0x16. Jpeg must begin with its two-byte start marker, because
// the segment goes in right behind it.
QByteArray WithExif(const QByteArray& Jpeg)
{
    QByteArray app1("\xFF\xE1", 2);
    const int len = ExifPayload.size() + 2;
    app1.append(char(len >> 8)).append(char(len & 0xFF)).append(ExifPayload);
    return Jpeg.left(2) + app1 + Jpeg.mid(2);
}

bool HoldsExifPayload(const QByteArray& Jpeg)
{
    TJpegMetadata meta;
    meta.ReadFromBytes(itJpeg, Jpeg);
    // mid(4) skips the two marker bytes and the two length bytes, leaving the payload to be
    // compared byte for byte.
    return meta.HasEXIF() && meta.ExifSegment().mid(4) == ExifPayload;
}

// The largest difference of one colour channel between two images of one size.
int MaxChannelDiff(const QImage& a, const QImage& b)
{
    // Both are brought to one format, so a difference in storage is not taken for one in colour.
    // The loops run over the size of the first image, so both must have the same size; alpha is
    // left out.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int d = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            d = std::max({d, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))});
        }
    return d;
}

TEST(GdiPicture, NewIsEmptyABitmapIsNot)
{
    TGdiPicture p;
    EXPECT_TRUE(p.IsEmpty());
    EXPECT_EQ(p.ImageType(), itUnknown);
    EXPECT_EQ(p.Width(), 0);
    // An empty picture has nothing to encode: it gives a null stream and an empty text, not an
    // error.
    EXPECT_EQ(p.SaveToStream(), nullptr);
    EXPECT_TRUE(p.SaveToBase64().isEmpty());

    p.LoadFromBitmap(TestImage(6, 4));
    EXPECT_EQ(p.ImageType(), itBmp);
    // The pixels alone take 72 bytes at three bytes each; a BMP adds its headers, so the size must
    // be larger.
    EXPECT_GT(p.ImageSize(), 6 * 4 * 3) << "through its BMP bytes";
    EXPECT_EQ(p.Image()->convertToFormat(QImage::Format_RGB32), TestImage(6, 4));

    const IGdiPicturePtr b = TGdiPicture::CreateBitmap(10, 10);
    EXPECT_FALSE(b->IsEmpty());
    EXPECT_EQ(b->ImageType(), itBmp);
    EXPECT_EQ(b->Width(), 10);
    // Unlike LoadFromBitmap above, CreateBitmap leaves the picture without encoded bytes, so its
    // size in bytes is 0 although it has an image.
    EXPECT_EQ(b->ImageSize(), 0) << "no source bytes";
}

TEST(GdiPicture, Base64OfAPngIsAPngAndSavesAsOne)
{
    const QImage img = TestImage(30, 20);
    TGdiPicture p;
    p.LoadFromBase64(QString::fromLatin1(Encoded(img, "png").toBase64()));
    ASSERT_FALSE(p.IsEmpty());
    EXPECT_EQ(p.ImageType(), itPng);
    EXPECT_EQ(p.ImageSize(), Encoded(img, "png").size());

    const QByteArray saved = QByteArray::fromBase64(p.SaveToBase64().toLatin1());
    QImage back;
    TImagePictureType type;
    ASSERT_TRUE(LoadBitmapFromBytes(saved, back, type));
    EXPECT_EQ(type, itPng);
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), img);
}

// The smallest metafile needed here: a header record of 88 bytes and an end record of 20, 108 in
// total. The bounds are inclusive, so Left 10 and Right 109 make a width of 100.
QByteArray Emf(int Left, int Top, int Right, int Bottom)
{
    QByteArray emf(108, '\0');
    qToLittleEndian<qint32>(1, emf.data());   // EMR_HEADER
    qToLittleEndian<qint32>(88, emf.data() + 4);
    qToLittleEndian<qint32>(Left, emf.data() + 8);
    qToLittleEndian<qint32>(Top, emf.data() + 12);
    qToLittleEndian<qint32>(Right, emf.data() + 16);
    qToLittleEndian<qint32>(Bottom, emf.data() + 20);
    emf.replace(40, 4, " EMF");
    qToLittleEndian<qint32>(14, emf.data() + 88); // EMR_EOF
    qToLittleEndian<qint32>(20, emf.data() + 92);
    return emf;
}

// A PNG whose header claims 100000 x 100000 pixels (40 GB decoded).
QByteArray HugePngHeader()
{
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    // A chunk is its length, type, data and checksum. The length counts the data alone, while the
    // checksum covers type and data. With correct checksums the reader cannot reject the file for
    // damage before it comes to the claimed size.
    const auto chunk = [&png](const char* type, const QByteArray& data) {
        QByteArray body(type, 4);
        body.append(data);
        char len[4], crc[4];
        qToBigEndian<quint32>(quint32(data.size()), len);
        qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))),
                              crc);
        png.append(len, 4).append(body).append(crc, 4);
    };
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(100000, ihdr.data());
    qToBigEndian<quint32>(100000, ihdr.data() + 4);
    ihdr[8] = 8; // bit depth
    ihdr[9] = 6; // RGBA
    chunk("IHDR", ihdr);
    chunk("IDAT", QByteArray("\x78\x9C\x03\x00\x00\x00\x00\x01", 8));
    chunk("IEND", QByteArray());
    return png;
}

// Damaged input gives an empty picture, never an error.
struct BadInput
{
    const char* name;
    // Holds the whole loading call, so that cases can go through different loaders: bytes, Base64,
    // stream or file.
    std::function<void(TGdiPicture&)> load;
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class GdiPictureBadInput : public ::testing::TestWithParam<BadInput>
{
};

TEST_P(GdiPictureBadInput, GivesAnEmptyPicture)
{
    TGdiPicture p;
    // Starts from a picture that holds a valid image. A failed load must therefore clear the old
    // content; on a new picture the checks below would pass even if the load did nothing.
    p.LoadFromBytes(Encoded(TestImage(8, 8), "png"));
    ASSERT_FALSE(p.IsEmpty());
    GetParam().load(p);
    EXPECT_TRUE(p.IsEmpty());
    EXPECT_EQ(p.ImageType(), itUnknown);
    EXPECT_EQ(p.ImageSize(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GdiPictureBadInput,
    ::testing::Values(
        BadInput{"TruncatedPng",
                 [](TGdiPicture& p) {
                     const QByteArray png = Encoded(TestImage(64, 64), "png");
                     // The first half still has a valid signature and header, so the type is
                     // recognised and the failure comes only with the missing data.
                     p.LoadFromBytes(png.left(png.size() / 2));
                 }},
        BadInput{"RandomBytes",
                 [](TGdiPicture& p) {
                     QByteArray junk(4096, '\0');
                     // The fixed seed gives the same junk in each run, so a failure can be
                     // repeated.
                     QRandomGenerator gen(7);
                     for (char& c : junk)
                         c = char(gen.bounded(256));
                     p.LoadFromBytes(junk);
                 }},
        BadInput{"BadBase64", [](TGdiPicture& p) { p.LoadFromBase64(QStringLiteral("iVBORw0K*GgoAAAA!!")); }},
        BadInput{"EmptyStream", [](TGdiPicture& p) { p.LoadFromStream(NewMemoryIStream()); }},
        BadInput{"NoStream", [](TGdiPicture& p) { p.LoadFromStream(nullptr); }},
        BadInput{"MissingFile", [](TGdiPicture& p) { p.LoadFromFile(QStringLiteral("/nonexistent/x.png")); }},
        BadInput{"PngClaimingAHugeSize", [](TGdiPicture& p) { p.LoadFromBytes(HugePngHeader()); }},
        BadInput{"EmfWithInvertedBounds", [](TGdiPicture& p) { p.LoadFromBytes(Emf(10, 10, 0, 0)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GdiPicture, MetafilesKeepTheirBytesAndTakeTheSizeOfTheirHeader)
{
    // Inclusive bounds: 109 - 10 + 1 = 100 wide and 69 - 20 + 1 = 50 high.
    const QByteArray emf = Emf(10, 20, 109, 69);
    TGdiPicture p;
    p.LoadFromBytes(emf);
    ASSERT_FALSE(p.IsEmpty());
    EXPECT_EQ(p.ImageType(), itEmf);
    EXPECT_EQ(p.Width(), 100);
    EXPECT_EQ(p.Height(), 50);
    EXPECT_EQ(p.ImageSize(), emf.size());
    EXPECT_EQ(p.SaveToBytes(), emf);

    karbo::test::TempDir dir;
    p.SaveToFile(dir.file("a.emf"));
    QFile f(dir.file("a.emf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), emf);

    // A placeable WMF: a box of 1440 units at 1440 units per inch is 96 pixels.
    QByteArray wmf(40, '\0');
    qToLittleEndian<quint32>(0x9AC6CDD7u, wmf.data());
    // The right and bottom edges; left and top stay 0. The height is 720 * 96 / 1440 = 48 pixels.
    qToLittleEndian<qint16>(1440, wmf.data() + 10);
    qToLittleEndian<qint16>(720, wmf.data() + 12);
    qToLittleEndian<quint16>(1440, wmf.data() + 14);
    p.LoadFromBytes(wmf);
    EXPECT_EQ(p.ImageType(), itWmf);
    EXPECT_EQ(p.Width(), 96);
    EXPECT_EQ(p.Height(), 48);
    EXPECT_EQ(p.SaveToBytes(), wmf);

    // No encoder turns a metafile: it stays as it is.
    p.Transform_Rotate90();
    EXPECT_EQ(p.Width(), 96);
    EXPECT_EQ(p.SaveToBytes(), wmf);
}

TEST(GdiPicture, ConvertToJpegAndToTheOwnType)
{
    TGdiPicture p;
    const QByteArray png = Encoded(TestImage(40, 30), "png");
    p.LoadFromBytes(png);
    // The quality must not matter here: encoding the PNG again would replace the source bytes that
    // the next line compares.
    p.Convert(itPng, 75);
    EXPECT_EQ(p.SourceBytes(), png) << "the own type changes nothing";
    p.Convert(itJpeg, 75);
    EXPECT_EQ(p.ImageType(), itJpeg);
    EXPECT_EQ(p.Width(), 40);
    // The limit is wide because JPEG smears the hard blue edges of the test image; it still
    // catches a wrong or misplaced picture.
    EXPECT_LE(MaxChannelDiff(*p.Image(), TestImage(40, 30)), 80);
    // Metafiles can be loaded and saved as they are, but no image can be turned into one, so
    // asking for it raises.
    EXPECT_THROW(p.Convert(itWmf, 75), Exception);
}

TEST(GdiPicture, ResizeKeepsExifAndRoundsHalvesToEven)
{
    TGdiPicture p;
    p.LoadFromBytes(WithExif(Encoded(TestImage(101, 51), "jpeg", 90)));
    ASSERT_EQ(p.ImageType(), itJpeg);
    ASSERT_TRUE(HoldsExifPayload(p.SourceBytes()));
    // Both sides end in a half: 50.5 goes down to 50 and 25.5 goes up to 26. Rounding halves up
    // would give a width of 51, cutting them off a height of 25.
    p.Resize(0.5, itJpeg, 90);
    EXPECT_EQ(p.Width(), 50);  // 50.5
    EXPECT_EQ(p.Height(), 26); // 25.5
    EXPECT_TRUE(HoldsExifPayload(p.SourceBytes()));
    EXPECT_TRUE(HoldsExifPayload(p.SaveToBytes())) << "saving keeps the photo's metadata";

    // To another type there is no EXIF to keep.
    p.Resize(0.5, itPng, 90);
    EXPECT_EQ(p.ImageType(), itPng);
    // This resize starts from the result of the first one, so it is 50 * 0.5 = 25, not a quarter
    // of 101 taken anew.
    EXPECT_EQ(p.Width(), 25);
}

TEST(GdiPicture, JpegInWholeBlocksTurnsWithoutLoss)
{
    // 208 is 13 * 16 and 112 is 7 * 16, so the image divides evenly into blocks of 16 as well as
    // of 8 pixels.
    const QByteArray jpeg = WithExif(Encoded(TestImage(208, 112), "jpeg", 90));
    TGdiPicture original;
    original.LoadFromBytes(jpeg);
    // Checked first, so that the narrow tolerance below is applied to a JPEG which the block
    // transform accepts.
    ASSERT_FALSE(JpegLosslessTransform(jpeg, jtRotate90).isEmpty()) << "whole blocks";

    TGdiPicture p;
    p.LoadFromBytes(jpeg);
    p.Transform_Rotate90();
    ASSERT_EQ(p.Width(), 112);
    ASSERT_EQ(p.Height(), 208);
    const QImage turned = original.Image()->transformed(QTransform().rotate(90));
    // The blocks are turned, not decoded and encoded again: only the
    // decoder's rounding differs.
    EXPECT_LE(MaxChannelDiff(*p.Image(), turned), 3);
    EXPECT_TRUE(HoldsExifPayload(p.SourceBytes()));

    // Together with the first turn this makes 360 degrees, so the result is held against the
    // original. Encoding anew at each turn would let the errors add up beyond the limit.
    p.Transform_Rotate270();
    EXPECT_LE(MaxChannelDiff(*p.Image(), *original.Image()), 3);
}

// 100 is not a multiple of 8 or 16, so the edge blocks are incomplete. Type, turned size and EXIF
// must still come out right; the pixels are not compared, since this way encodes them again.
TEST(GdiPicture, JpegNotInWholeBlocksTurnsInPixels)
{
    TGdiPicture p;
    p.LoadFromBytes(WithExif(Encoded(TestImage(200, 100), "jpeg", 90)));
    p.Transform_Rotate90();
    EXPECT_EQ(p.ImageType(), itJpeg);
    EXPECT_EQ(p.Width(), 100);
    EXPECT_EQ(p.Height(), 200);
    EXPECT_TRUE(HoldsExifPayload(p.SourceBytes()));
}

TEST(GdiPicture, FlipsAndTurnsOfAPng)
{
    const QImage img = TestImage(20, 10);
    TGdiPicture p;
    p.LoadFromBytes(Encoded(img, "png"));
    p.Transform_FlipHorizontal();
    EXPECT_EQ(p.Image()->convertToFormat(QImage::Format_RGB32), img.mirrored(true, false));
    // The second flip undoes the first, so the vertical flip is tested from the original image.
    // PNG is lossless, hence the exact comparison.
    p.Transform_FlipHorizontal();
    p.Transform_FlipVertical();
    EXPECT_EQ(p.Image()->convertToFormat(QImage::Format_RGB32), img.mirrored(false, true));
    p.Transform_FlipVertical();
    p.Transform_Rotate180();
    // A half turn equals mirroring along both axes.
    EXPECT_EQ(p.Image()->convertToFormat(QImage::Format_RGB32), img.mirrored(true, true));
    EXPECT_EQ(p.ImageType(), itPng);
}

TEST(GdiPicture, DuplicateIsIndependent)
{
    TGdiPicture p;
    p.LoadFromBytes(Encoded(TestImage(20, 10), "png"));
    const IPicturePtr d = p.Duplicate();
    // Clearing the original first shows that the copy does not depend on its image or type.
    p.Clear();
    EXPECT_TRUE(p.IsEmpty());
    EXPECT_FALSE(d->IsEmpty());
    EXPECT_EQ(d->Width(), 20);
    EXPECT_EQ(d->ImageType(), itPng);
}

TEST(GdiPicture, AFailedSaveToFileKeepsTheOldFile)
{
    karbo::test::TempDir dir;
    const QString name = dir.file("photo.png");
    {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }
    TGdiPicture p;
    p.LoadFromBytes(Encoded(TestImage(300, 300), "png"));

    // Writes beyond 64 bytes fail for a moment, as on a full disk.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // By default SIGXFSZ ends the process when a write passes the limit. It is ignored before the
    // limit is set, so the write returns an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered. The hard limit stays, which lets the process raise the soft
    // one again without privileges.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    bool raised = false;
    try {
        p.SaveToFile(name);
    } catch (const Exception&) {
        // Only noted here and checked later: the limit holds for the whole process, so it and the
        // signal handler are put back before anything else may write a file.
        raised = true;
    }
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(raised);
    QFile old(name);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old content"));

    // The same picture can be saved once there is room: the failed attempt must not have damaged
    // it.
    p.SaveToFile(name);
    TGdiPicture back;
    back.LoadFromFile(name);
    EXPECT_EQ(back.ImageType(), itPng);
    EXPECT_EQ(back.Width(), 300);
}

TEST(ImgMetaData, WritesExifIntoAJpegFileInPlaceOfItsOwn)
{
    TJpegMetadata meta;
    meta.ReadFromStream(itJpeg, NewMemoryIStream(WithExif(Encoded(TestImage(16, 16), "jpeg"))));
    ASSERT_TRUE(meta.HasEXIF());
    karbo::test::TempDir dir;
    const QString name = dir.file("x.jpg");
    const QByteArray plain = Encoded(TestImage(32, 32), "jpeg");
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(plain);
    }
    ASSERT_TRUE(meta.WriteEXIFJpeg(name));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    EXPECT_TRUE(HoldsExifPayload(written));
    // The file grows by 24 bytes: marker and length take 4, the payload 20. The rest of the JPEG
    // keeps its size.
    EXPECT_EQ(written.size(), plain.size() + 4 + ExifPayload.size());
    QImage img;
    TImagePictureType type;
    EXPECT_TRUE(LoadBitmapFromBytes(written, img, type));
    EXPECT_EQ(img.width(), 32);

    // Twice gives one EXIF block, not two.
    EXPECT_EQ(meta.WriteEXIFJpeg(written).size(), written.size());
    // Bytes that are not a JPEG give an empty result, which a caller can tell from a written one.
    EXPECT_TRUE(meta.WriteEXIFJpeg(QByteArray("not a jpeg")).isEmpty());
    TJpegMetadata none;
    none.ReadFromBytes(itPng, Encoded(TestImage(4, 4), "png"));
    EXPECT_FALSE(none.HasEXIF());
}

} // namespace

} // namespace gdipicturetest
