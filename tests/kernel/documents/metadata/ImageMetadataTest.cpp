// The image-metadata face over pictures made here: the name=value lines,
// the comment, the GPS position in degrees and on the map, the dates.
#include "ExifFixtures.h"

#include "kernel/base/Sjtsk.h"
#include "kernel/documents/metadata/ImageMetadata.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace imagemetadatatest {

namespace {

using namespace exiffixtures;

QString u(const char* s) { return QString::fromUtf8(s); }

// Builds a JPEG with a single EXIF segment in the byte order given by MM (true is big-endian). The
// position is fixed at 50° 5' 12.34" and 14° 25' 17", with the seconds stored as fractions such as
// 1234/100. Only the two reference letters vary, so a test turns the position south or west
// without touching the numbers.
QByteArray Photo(bool MM, const char* LatRef = "N", const char* LonRef = "E")
{
    const TTiffWriter w(MM);
    // The make is stored with two leading blanks so that the line tests can show that values come
    // out trimmed. The two dates differ on purpose: 0x0132 is the picture's own date and 0x9003
    // the date of the original, and a reader that mixed them up would fail the date test.
    return Jpeg({App1(w.Tiff({w.Ascii(0x010F, "  Canon"), w.Ascii(0x0132, "2024:06:01 12:30:15")},
                             {w.Rational(0x829D, 28, 10), w.Ascii(0x9003, "2024:05:31 08:00:01")},
                             {w.Ascii(0x01, LatRef), w.Rationals(0x02, {{50, 1}, {5, 1}, {1234, 100}}),
                              w.Ascii(0x03, LonRef), w.Rationals(0x04, {{14, 1}, {25, 1}, {1700, 100}})}))});
}

IStreamPtr Stream(const QByteArray& Data) { return NewMemoryIStream(Data); }

TEST(ImageMetadata, TheLinesOfTheDecodedText)
{
    tImgMetaData meta;
    ASSERT_TRUE(meta.ReadFromStream(itJpeg, Stream(Photo(false))));
    EXPECT_TRUE(meta.GetExistMetaData());
    // An empty first line, then make, date, the EXIF pointer's directory,
    // the pointers and the GPS tags, as the walk met them.
    EXPECT_EQ(meta.GetItemName(0), QString());
    EXPECT_EQ(meta.GetValueByIndex(0), QString());
    // The decoded text starts with a line break, so splitting it at n breaks gives n + 1 items,
    // the first of them empty. That is why the trimming loop below starts at 1.
    EXPECT_EQ(meta.GetItemCount(), 1 + meta.ExifObj->TraceStr.count(u("\r\n")));
    EXPECT_EQ(meta.GetValueByName(u("Fotoaparát")), u("Canon"));
    EXPECT_EQ(meta.GetValueByName(u("Závěrka clony")), u("f/2.8"));
    EXPECT_EQ(meta.GetValueByName(u("GPSLatitude")), u("50° 5' 12.340\""));
    // An unknown name and an index past the end both give an empty string, so a caller cannot tell
    // them from a line without a value.
    EXPECT_EQ(meta.GetValueByName(u("nic")), QString());
    EXPECT_EQ(meta.GetValueByIndex(999), QString());
    for (int i = 1; i < meta.GetItemCount(); ++i)
        EXPECT_EQ(meta.GetItemName(i), meta.GetItemName(i).trimmed());
}

TEST(ImageMetadata, TheStreamKeepsItsPositionAndOtherPicturesGiveNothing)
{
    tImgMetaData meta;
    const IStreamPtr s = Stream(Photo(true));
    // The stream is left at byte 7, inside the JPEG header. The read must still find the whole
    // picture and then put the position back to 7.
    s->Seek(7, IStream::STREAM_SEEK_SET);
    ASSERT_TRUE(meta.ReadFromStream(itJpeg, s));
    EXPECT_EQ(s->Seek(0, IStream::STREAM_SEEK_CUR), 7);
    // The same object has just read a photo, so the count of 0 below also shows that a refused
    // picture clears the earlier lines.
    EXPECT_FALSE(meta.ReadFromStream(itPng, Stream(QByteArray("\x89PNG\r\n\x1a\n", 8))));
    EXPECT_EQ(meta.GetItemCount(), 0);
    EXPECT_FALSE(meta.ReadFromStream(itJpeg, nullptr));
}

TEST(ImageMetadata, AJpegWithACommentAndNoExif)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u("pozn.jpg"));
    ASSERT_TRUE(WriteFile(file, Jpeg({Segment(0xFE, "Nehoda u mostu")})));
    tImgMetaData meta;
    // Reading succeeds although there is no EXIF data: the comment alone is enough for a true
    // result, while GetExistMetaData stays false. The position and date getters then answer with a
    // default coordinate and 0.
    EXPECT_TRUE(meta.ProcessFile(file));
    EXPECT_EQ(meta.GetItemCount(), 0);
    EXPECT_EQ(meta.GetCommnets(), u("Nehoda u mostu"));
    EXPECT_FALSE(meta.GetExistMetaData());
    EXPECT_FALSE(meta.ExistsWGSCoord());
    EXPECT_EQ(meta.GetJTSK(), TMapCoordF());
    EXPECT_EQ(meta.GetOrigDateTime(), 0);
}

TEST(ImageMetadata, ThePositionInDegreesAndOnTheMap)
{
    for (const bool mm : {false, true}) {
        tImgMetaData meta;
        ASSERT_TRUE(meta.ReadFromStream(itJpeg, Stream(Photo(mm))));
        ASSERT_TRUE(meta.ExistsWGSCoord());
        double d = 0, m = 0, s = 0;
        ASSERT_TRUE(meta.GetWGS(wcLatitude, d, m, s));
        EXPECT_EQ(d, 50);
        EXPECT_EQ(m, 5);
        EXPECT_NEAR(s, 12.34, 1e-6);
        ASSERT_TRUE(meta.GetWGS(wcLongitude, d, m, s));
        EXPECT_EQ(d, 14);
        EXPECT_EQ(m, 25);
        EXPECT_NEAR(s, 17, 1e-6);
        TMapCoordF expected;
        // The expected point comes from the same angles as decimal degrees, about 50.086761 and
        // 14.421389. Dividing by 60.0 rather than 60 keeps the minutes from being lost to integer
        // division.
        ASSERT_TRUE(Wgs84ToJtsk(expected, 50 + 5 / 60.0 + 12.34 / 3600, 14 + 25 / 60.0 + 17 / 3600.0));
        const TMapCoordF p = meta.GetJTSK();
        EXPECT_NEAR(p.Y, expected.Y, 1e-3);
        EXPECT_NEAR(p.X, expected.X, 1e-3);
    }
}

TEST(ImageMetadata, ASouthernOrWesternPositionIsNegativeAndOffTheMap)
{
    tImgMetaData meta;
    ASSERT_TRUE(meta.ReadFromStream(itJpeg, Stream(Photo(false, "S", "E"))));
    double d = 0, m = 0, s = 0;
    ASSERT_TRUE(meta.GetWGS(wcLatitude, d, m, s));
    // The sign goes on all three parts, not on the degrees alone, so d + m / 60 + s / 3600 gives
    // the right negative angle without a special case.
    EXPECT_EQ(d, -50);
    EXPECT_EQ(m, -5);
    EXPECT_NEAR(s, -12.34, 1e-6);
    EXPECT_EQ(meta.GetJTSK(), TMapCoordF());
    // The object is read again without a reset, so this also checks that the southern latitude of
    // the first photo does not linger.
    ASSERT_TRUE(meta.ReadFromStream(itJpeg, Stream(Photo(true, "N", "W"))));
    ASSERT_TRUE(meta.GetWGS(wcLongitude, d, m, s));
    EXPECT_EQ(d, -14);
    EXPECT_EQ(meta.GetJTSK(), TMapCoordF());
}

TEST(ImageMetadata, TheDatesOfThePhoto)
{
    tImgMetaData meta;
    ASSERT_TRUE(meta.ReadFromStream(itJpeg, Stream(Photo(true))));
    EXPECT_EQ(meta.GetOrigDateTime(), EncodeDateTime(2024, 5, 31, 8, 0, 1, 0));
    EXPECT_EQ(meta.GetImgDateTime(), EncodeDateTime(2024, 6, 1, 12, 30, 15, 0));
}

} // namespace

} // namespace imagemetadatatest
