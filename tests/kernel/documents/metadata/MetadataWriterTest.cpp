// Photo metadata written back: the segments in front of an encoded JPEG,
// single EXIF values changed in their own type and size (read back through
// the EXIF library), files replaced only when complete, and a picture
// resized by the picture class with its metadata and new size.
#include "ExifFixtures.h"

#include "kernel/base/ImgMetaData.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/documents/metadata/ExifReader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <exiv2/exiv2.hpp>

namespace metadatawritertest {

namespace {

using namespace exiffixtures;

QString u(const char* s) { return QString::fromUtf8(s); }

// A Qt JPEG without its JFIF header.
QByteArray BareJpeg()
{
    const QByteArray j = QtJpeg();
    // The segment's length is big-endian at bytes 4 and 5 and counts itself but not the marker, so
    // the segment ends at 4 + app0. This relies on the JFIF header being the first segment after
    // the two start bytes.
    const int app0 = (uint8_t(j[4]) << 8) | uint8_t(j[5]);
    return j.left(2) + j.mid(4 + app0);
}

// The tags of the EXIF segment of a JPEG as the EXIF library reads them:
// "group.tag" -> "type value".
std::map<std::string, std::string> LibraryTags(const QByteArray& Jpeg)
{
    TimgData img;
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns a map.
    EXPECT_TRUE(img.ProcessBytes(itJpeg, Jpeg));
    std::map<std::string, std::string> tags;
    if (!img.HasEXIF())
        return tags;
    // The section's data starts with the two length bytes, followed by the six of "Exif" and its
    // zeros. The library wants the TIFF header first, hence the 8.
    const QByteArray tiff = img.sections[img.ExifSegment].data.mid(8);
    Exiv2::ExifData data;
    Exiv2::ExifParser::decode(data, reinterpret_cast<const Exiv2::byte*>(tiff.constData()), uint32_t(tiff.size()));
    for (const Exiv2::Exifdatum& d : data)
        tags[d.groupName() + "." + d.tagName()] = std::string(Exiv2::TypeInfo::typeName(d.typeId())) + " " +
                                                  d.toString();
    return tags;
}

TEST(MetadataWriter, TheDefaultJfifHeaderForAPictureWithoutOne)
{
    TimgData img;
    ASSERT_TRUE(img.ProcessBytes(itJpeg, Jpeg({Segment(0xFE, "x")}, BareJpeg())));
    // The made header has length hex 10, that is 16, and a density of hex 012c, 300, in both
    // directions. The comment follows with length 3: two bytes for the length itself and one
    // letter.
    EXPECT_EQ(img.SaveExif().toHex(), QByteArray("ffd8ffe000104a46494600010201012c012c0000fffe000378"));
}

TEST(MetadataWriter, AJfifHeaderIsKeptAndExifComesInstead)
{
    TimgData img;
    const QByteArray qt = QtJpeg();
    ASSERT_TRUE(img.ProcessBytes(itJpeg, Jpeg({Segment(0xFE, "x")}, qt)));
    const int app0 = (uint8_t(qt[4]) << 8) | uint8_t(qt[5]);
    EXPECT_EQ(img.SaveExif(), qt.left(4 + app0) + Segment(0xFE, "x"));

    const TTiffWriter w(false);
    const QByteArray exif = App1(w.Tiff({w.Ascii(0x010F, "X")}));
    ASSERT_TRUE(img.ProcessBytes(itJpeg, Jpeg({exif, Segment(0xED, "iptc")}, qt)));
    // With EXIF present the picture's own JFIF header is left out, and the other segments follow
    // in the order they had.
    EXPECT_EQ(img.SaveExif(), QByteArray::fromHex("ffd8") + exif + Segment(0xED, "iptc"));
}

struct TSkipCase
{
    const char* Name;
    QList<QByteArray> Leading; // the encoder's segments before its own data
    int Kept;                  // how many of them stay
};

void PrintTo(const TSkipCase& c, std::ostream* os) { *os << c.Name; }

class EncoderSegments : public testing::TestWithParam<TSkipCase>
{
};

TEST_P(EncoderSegments, GiveWayToTheMetadata)
{
    const TSkipCase& c = GetParam();
    const QByteArray body = BareJpeg().mid(2);
    QByteArray encoded = QByteArray::fromHex("ffd8");
    for (const QByteArray& s : c.Leading)
        encoded += s;
    encoded += body;
    QByteArray kept;
    // Kept counts from the end of the list, because the encoder's segments are dropped from the
    // front and the first one that does not fit stops the dropping.
    for (qsizetype i = c.Leading.size() - c.Kept; i < c.Leading.size(); ++i)
        kept += c.Leading[i];
    TimgData img;
    ASSERT_TRUE(img.ProcessBytes(itJpeg, Jpeg({Segment(0xFE, "puvodni")}, BareJpeg())));
    // SaveExif already begins with the two start bytes, which is why body was taken without its
    // own. A second pair in the middle would break the JPEG.
    EXPECT_EQ(img.JpegWithMetadata(encoded, false), img.SaveExif() + kept + body);
}

// The explicit length of 14 is needed because the content holds zero bytes.
const QByteArray App0 = Segment(0xE0, QByteArray("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
const QByteArray App1Other = Segment(0xE1, "Exif\0\0");
const QByteArray App13 = Segment(0xED, "Photoshop 3.0");
const QByteArray Com = Segment(0xFE, "enc");

// All four kinds are dropped when they come in the order APP0, APP1, APP13, comment. A comment in
// front of APP0 stops the dropping at once, so both stay, and of two APP1 segments only the first
// goes.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncoderSegments,
    testing::Values(TSkipCase{"App0AndApp1", {App0, App1Other}, 0}, TSkipCase{"All4InOrder", {App0, App1Other, App13, Com}, 0},
                    TSkipCase{"CommentBeforeApp0", {Com, App0}, 2}, TSkipCase{"App1Twice", {App1Other, App1Other}, 1},
                    TSkipCase{"App0ThenComment", {App0, Com}, 0}, TSkipCase{"None", {}, 0}));

// A big-endian picture whose width and height are 16-bit values.
QByteArray BigEndianPhoto(int W = 4000, int H = 3000, const QByteArray& Base = BareJpeg())
{
    // The size is stored twice, in the main directory (0x0100, 0x0101) and in the EXIF one
    // (0xA002, 0xA003), and a resize has to change both pairs. W and H are narrowed to 16 bits, so
    // they must not exceed 65535.
    const TTiffWriter w(true);
    return Jpeg({App1(w.Tiff({w.Short(0x0100, uint16_t(W)), w.Short(0x0101, uint16_t(H)), w.Ascii(0x010F, "Canon"),
                              w.Ascii(0x0110, "EOS 5D"), w.Short(0x0112, 6), w.Ascii(0x0132, "2024:06:01 12:30:15")},
                             {w.Short(0xA002, uint16_t(W)), w.Short(0xA003, uint16_t(H)),
                              w.Ascii(0x9003, "2024:05:31 08:00:01"), w.Rational(0x829D, 28, 10)}))},
                Base);
}

TEST(MetadataWriter, SixteenBitSizesOfBigEndianDataAreResizedAloneInTheirOwnSize)
{
    const QByteArray photo = BigEndianPhoto();
    auto before = LibraryTags(photo);
    TimgData img;
    ASSERT_TRUE(img.ProcessBytes(itJpeg, photo));
    // The height comes first here, unlike in the Resize call of the picture class.
    ASSERT_TRUE(img.ExifObj->AdjExifSize(768, 1024));
    EXPECT_EQ(img.ExifObj->Width, 1024);
    EXPECT_EQ(img.ExifObj->Height, 768);
    const QByteArray after = img.JpegWithMetadata(BareJpeg(), false);
    auto tags = LibraryTags(after);
    // The type must remain Short and the value be written as two bytes. In big-endian data 1024 is
    // 04 00 at the front of the field; written as 32 bits it would be 00 00 04 00, and a reader of
    // a Short would see 0.
    EXPECT_EQ(tags["Image.ImageWidth"], "Short 1024");
    EXPECT_EQ(tags["Image.ImageLength"], "Short 768");
    EXPECT_EQ(tags["Photo.PixelXDimension"], "Short 1024");
    EXPECT_EQ(tags["Photo.PixelYDimension"], "Short 768");
    for (const char* same : {"Image.Make", "Image.Model", "Image.Orientation", "Image.DateTime",
                             "Photo.DateTimeOriginal", "Photo.FNumber"})
        EXPECT_EQ(tags[same], before[same]) << same;
    // The equal count shows that the rewrite neither dropped a tag nor added one beyond those
    // compared above.
    EXPECT_EQ(tags.size(), before.size());
}

TEST(MetadataWriter, UnchangedDimensionsWriteNothing)
{
    TimgData img;
    ASSERT_TRUE(img.ProcessBytes(itJpeg, BigEndianPhoto()));
    const QByteArray segment = img.sections[img.ExifSegment].data;
    // False means that nothing had to be changed, not that something failed.
    EXPECT_FALSE(img.ExifObj->AdjExifSize(3000, 4000));
    EXPECT_EQ(img.sections[img.ExifSegment].data, segment);
}

TEST(MetadataWriter, AStringIsCutToItsStoredLength)
{
    TimgData img;
    ASSERT_TRUE(img.ProcessBytes(itJpeg, BigEndianPhoto()));
    // The value is replaced in place, so it cannot grow: "Canon" takes 6 bytes with its
    // terminator, which leaves room for "Nikon" and a zero. Writing more would run into the data
    // stored after it, and the model is read back below to check that.
    ASSERT_TRUE(img.ExifObj->WriteThruString(u("Make"), "Nikon Corporation"));
    EXPECT_EQ(img.ExifObj->CameraMake, u("Nikon"));
    EXPECT_EQ(img.ExifObj->GetTagByName(u("Make")).Raw, QByteArray("Nikon\0", 6));
    EXPECT_EQ(LibraryTags(img.JpegWithMetadata(BareJpeg(), false))["Image.Model"], "Ascii EOS 5D");
    // A tag the photo does not have is not added; the write is refused.
    EXPECT_FALSE(img.ExifObj->WriteThruString(u("Artist"), "nobody"));
    ASSERT_TRUE(img.ExifObj->WriteThruInt(u("Orientation"), 3));
    EXPECT_EQ(img.ExifObj->LookupTagVal(u("Orientation")), u("Otočeno o 180°"));
}

TEST(MetadataWriter, OverwritingTheDateChangesOnlyTheDatesThatArePresent)
{
    const TTiffWriter w(false);
    TimgData img;
    ASSERT_TRUE(img.ProcessBytes(
        itJpeg, Jpeg({App1(w.Tiff({w.Ascii(0x010F, "X")}, {w.Ascii(0x9003, "2024:05:31 08:00:01")}))})));
    // One date in the photo is enough for a true result. The other two are not created, as the
    // counts below confirm.
    ASSERT_TRUE(img.ExifObj->OverwriteDateTime(EncodeDateTime(2023, 1, 2, 3, 4, 5, 0)));
    const auto tags = LibraryTags(img.JpegWithMetadata(BareJpeg(), false));
    EXPECT_EQ(tags.at("Photo.DateTimeOriginal"), "Ascii 2023:01:02 03:04:05");
    EXPECT_EQ(tags.count("Image.DateTime"), 0u);
    EXPECT_EQ(tags.count("Photo.DateTimeDigitized"), 0u);
    // The first two arguments are a day and an hour, applied to the date just written: 2 January
    // 03:04:05 becomes 3 January 04:04:05.
    ASSERT_TRUE(img.ExifObj->AdjDateTime(1, 1, 0, 0));
    EXPECT_EQ(img.ExifObj->DateTimeOriginalText, u("2023:01:03 04:04:05"));
}

TEST(MetadataWriter, AFailingEncoderLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u("foto.jpg"));
    const QByteArray old = BigEndianPhoto();
    ASSERT_TRUE(WriteFile(file, old));
    TimgData img;
    ASSERT_TRUE(img.ProcessFile(file));
    // A null image cannot be encoded, which forces the failure. The old bytes must survive it, and
    // the listing of the folder shows that no partial file is left beside them.
    EXPECT_FALSE(img.WriteEXIFJpeg(QImage(), file, true));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u("foto.jpg")});
}

TEST(MetadataWriter, AFileWrittenAgainKeepsItsMetadataWithItsNewSize)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u("foto.jpg"));
    ASSERT_TRUE(WriteFile(file, BigEndianPhoto()));
    TimgData img;
    // img has read nothing, so the camera data found afterwards can only come from the file being
    // overwritten. It has to be read before the new content takes its place.
    ASSERT_TRUE(img.WriteEXIFJpeg(QImage(32, 24, QImage::Format_RGB32), file, QString(), true));
    TimgData back;
    ASSERT_TRUE(back.ProcessFile(file));
    EXPECT_EQ(back.ExifObj->CameraModel, u("EOS 5D"));
    EXPECT_EQ(back.ExifObj->Width, 32);
    EXPECT_EQ(back.ExifObj->Height, 24);
    EXPECT_EQ(QImage(file).size(), QSize(32, 24));
}

TEST(MetadataWriter, SegmentsMadeForWriting)
{
    TimgData img;
    img.MakeIPTCSegment(QByteArray());
    img.MakeCommentSegment(u("Žluťoučký"));
    EXPECT_EQ(img.sections[img.IPTCSegment].data.toHex(), QByteArray("0002"));
    EXPECT_EQ(img.sections[img.IPTCSegment].dtype, 0xED);
    EXPECT_EQ(img.GetCommentStr(), u("Žluťoučký"));
    // The nine letters are stored one byte each, and with two length bytes that makes 11, hex 0b.
    // In UTF-8 the four accented letters would take two bytes each and give 15.
    EXPECT_EQ(img.GetCommentSegment().left(1).toHex(), QByteArray("0b"));
    // A second call replaces the IPTC segment rather than adding another, so there are still two
    // sections. The size is 3 bytes of data and 2 of length.
    img.MakeIPTCSegment("abc");
    EXPECT_EQ(img.sections.size(), 2);
    EXPECT_EQ(img.sections[img.IPTCSegment].size, 5);
}

TEST(MetadataWriter, ThePictureClassResizesAPhotoWithItsMetadata)
{
    // The writer is shared by the whole program, so the previous one is kept and put back. That
    // happens before the checks, because at() throws for a missing tag and would otherwise leave
    // this test's writer in place for later tests.
    const TJpegMetadataWriter previous = SetJpegMetadataWriter(nullptr);
    RegisterPhotoMetadataWriter();
    QImage big(4000, 3000, QImage::Format_RGB32);
    big.fill(qRgb(30, 120, 200));
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    QImageWriter(&b, "JPEG").write(big);
    // The encoded picture really has the 4000 x 3000 pixels its tags claim, so the resize works on
    // consistent data.
    const QByteArray photo = BigEndianPhoto(4000, 3000, b.data());
    TGdiPicture picture;
    picture.LoadFromBytes(photo);
    picture.Resize(1024, 768, itJpeg, TJpegQuality(80));
    const auto tags = LibraryTags(picture.SaveToBytes());
    SetJpegMetadataWriter(previous);
    EXPECT_EQ(tags.at("Image.ImageWidth"), "Short 1024");
    EXPECT_EQ(tags.at("Image.ImageLength"), "Short 768");
    EXPECT_EQ(tags.at("Photo.PixelXDimension"), "Short 1024");
    EXPECT_EQ(tags.at("Photo.PixelYDimension"), "Short 768");
    EXPECT_EQ(tags.at("Image.Make"), "Ascii Canon");
    EXPECT_EQ(tags.at("Image.Model"), "Ascii EOS 5D");
    EXPECT_EQ(tags.at("Image.DateTime"), "Ascii 2024:06:01 12:30:15");
    EXPECT_EQ(tags.at("Photo.DateTimeOriginal"), "Ascii 2024:05:31 08:00:01");
    EXPECT_EQ(picture.Width(), 1024);
}

} // namespace

} // namespace metadatawritertest
