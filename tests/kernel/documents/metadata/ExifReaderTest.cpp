// The EXIF reader over pictures made here: JPEGs encoded by Qt with EXIF
// data laid byte by byte in both byte orders, TIFF and NEF files, damaged
// and mutated ones.
#include "ExifFixtures.h"

#include "kernel/documents/metadata/ExifReader.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

namespace exifreadertest {

namespace {

using namespace exiffixtures;

// Expected texts hold characters such as ° and á, so literals pass through UTF-8 here rather than
// through a plain QString conversion.
QString u(const char* s) { return QString::fromUtf8(s); }

enum TDir { dMain, dExif, dGps };

// One tag in one directory and the text it shows.
struct TValueCase
{
    const char* Name;
    TDir Dir;
    // Takes the writer instead of holding a finished entry, so that one case can be laid out in
    // both byte orders.
    std::function<TEntry(const TTiffWriter&)> Entry;
    const char* TagName;
    const char* Expected;
    // Cases that leave this out run in degrees, minutes and seconds, which is also the format that
    // TGpsFormatScope puts back.
    TGpsFormat Gps = gf_DMS;
};

// googletest finds this by argument-dependent lookup and prints the case's name in failures,
// instead of a dump of the structure's bytes.
void PrintTo(const TValueCase& c, std::ostream* os) { *os << c.Name; }

// Restores the process-wide GPS format after a case.
struct TGpsFormatScope
{
    explicit TGpsFormatScope(TGpsFormat F) { SetGpsFormat(F); }
    // Sets gf_DMS, not the value that was in force before, so nested scopes would not restore each
    // other. Being a destructor, it also runs when a failed ASSERT leaves the test early.
    ~TGpsFormatScope() { SetGpsFormat(gf_DMS); }
};

// The APP1 segment goes right behind the start of image, ahead of Qt's own JFIF header. An empty
// Exif or Gps list gives neither a directory nor a pointer to one in the main directory.
QByteArray JpegWith(const TTiffWriter& W, const QList<TEntry>& Main, const QList<TEntry>& Exif = {},
                    const QList<TEntry>& Gps = {}, const QByteArray& Thumb = {})
{
    return Jpeg({App1(W.Tiff(Main, Exif, Gps, Thumb))});
}

class ExifValues : public testing::TestWithParam<TValueCase>
{
};

TEST_P(ExifValues, ShowTheirText)
{
    const TValueCase& c = GetParam();
    const TGpsFormatScope gps(c.Gps);
    for (const bool mm : {false, true}) {
        SCOPED_TRACE(mm ? "MM" : "II");
        const TTiffWriter w(mm);
        const TEntry e = c.Entry(w);
        // The main directory holds a maker in every case, so it is not empty even when the tested
        // entry belongs to the EXIF or GPS directory.
        const QList<TEntry> main{w.Ascii(0x010F, "Maker")};
        // The entry goes into exactly one of the three directories. Its place in the list does not
        // matter, since the writer sorts by tag: 0x010E from the DescriptionCut case is written
        // before the maker's 0x010F.
        const QByteArray jpeg = JpegWith(w, c.Dir == dMain ? QList<TEntry>{main[0], e} : main,
                                         c.Dir == dExif ? QList<TEntry>{e} : QList<TEntry>{},
                                         c.Dir == dGps ? QList<TEntry>{e} : QList<TEntry>{});
        TimgData img;
        ASSERT_TRUE(img.ProcessBytes(itJpeg, jpeg)) << img.ErrStr.toStdString();
        EXPECT_EQ(img.ErrStr, u("<none>"));
        ASSERT_TRUE(img.HasEXIF());
        const int at = img.ExifObj->LookupTag(u(c.TagName));
        // A negative index means the tag is not listed. The check has to stop the test, because
        // the index is used on the next line.
        ASSERT_GE(at, 0) << "not listed";
        EXPECT_EQ(img.ExifObj->GetTagElement(at).Data, u(c.Expected));
        // The trace carries the same text as the list. For a case that expects an empty text this
        // asks only for " = " somewhere in the trace.
        EXPECT_TRUE(img.ExifObj->TraceStr.contains(u(" = ") + u(c.Expected)));
        EXPECT_EQ(img.ExifObj->MotorolaOrder, mm);
    }
}

// 80 characters, 81 with the closing zero that Ascii adds. The DescriptionCut case expects the
// first 50 of them, and the 50th is the space after "jihu k", so the cut does not trim.
const QByteArray Description80 = QByteArray("Most pres reku Vltavu u Karlina, pohled od jihu k severu za rana, "
                                            "zima 2019 ....");
// Widens ASCII by putting a zero behind each character: "Most" becomes 10 bytes with the
// terminator. The result is little-endian in MM files too, because the byte type used for it has
// no byte order to follow.
QByteArray Utf16Le(const char* s)
{
    QByteArray b;
    for (const char* p = s; *p; ++p)
        b += QByteArray(1, *p) + QByteArray(1, '\0');
    return b + QByteArray(2, '\0');
}

// Some expected texts are computed. Shutter speed 8 is an APEX value: 2^-8 = 1/256 = 0.0039 s.
// Latitude minutes 530/100 = 5.3 give 5' 18". Longitude 50.083° gives 0.083 * 60 = 4.98', then
// 0.98 * 60 = 58.8". In gf_DM, 12.34 / 60 makes 5.20567'. Flash 0x4F sets bit 0 (fired), bits 1-2
// (return seen), bit 3 (forced) and bit 6 (red-eye). The Software literal is split after \x01,
// since the F of "Foto" would otherwise be read as one more hex digit.
INSTANTIATE_TEST_SUITE_P(
    Tags, ExifValues,
    testing::Values(
        TValueCase{"OrientationOutsideTheList", dMain, [](auto& w) { return w.Short(0x0112, 2); }, "Orientation", ""},
        TValueCase{"OrientationRotated", dMain, [](auto& w) { return w.Short(0x0112, 6); }, "Orientation",
                   "Otočeno proti směru o 90°"},
        TValueCase{"FNumber", dExif, [](auto& w) { return w.Rational(0x829D, 28, 10); }, "FNumber", "f/2.8"},
        TValueCase{"ExposureTime", dExif, [](auto& w) { return w.Rational(0x829A, 1, 250); }, "ExposureTime",
                   "1/250 sec"},
        TValueCase{"XResolution", dMain, [](auto& w) { return w.Rational(0x011A, 72, 1); }, "XResolution",
                   "   72 dpi"},
        TValueCase{"FlashAuto", dExif, [](auto& w) { return w.Short(0x9209, 25); }, "Flash", "On, auto mode"},
        TValueCase{"FlashSuppressed", dExif, [](auto& w) { return w.Short(0x9209, 16); }, "Flash",
                   "Off, surpressed"},
        TValueCase{"FlashRedEye", dExif, [](auto& w) { return w.Short(0x9209, 0x4F); }, "Flash",
                   "On, strobe return, forced, red-eye reduction"},
        TValueCase{"ShutterSpeed", dExif, [](auto& w) { return w.Rationals(0x9201, {{8, 1}}, 10); },
                   "ShutterSpeedValue", "0.0039 sec (1/256)"},
        TValueCase{"GpsSeconds", dGps, [](auto& w) { return w.Rationals(0x02, {{50, 1}, {5, 1}, {1234, 100}}); },
                   "GPSLatitude", "50° 5' 12.340\""},
        TValueCase{"GpsDecimalMinutes", dGps, [](auto& w) { return w.Rationals(0x02, {{50, 1}, {530, 100}, {0, 1}}); },
                   "GPSLatitude", "50° 5' 18.000\""},
        TValueCase{"GpsDecimalDegrees", dGps,
                   [](auto& w) { return w.Rationals(0x04, {{50083, 1000}, {0, 1}, {0, 1}}); }, "GPSLongitude",
                   "50° 4' 58.800\""},
        TValueCase{"GpsSecondsWithZeroMinutes", dGps,
                   [](auto& w) { return w.Rationals(0x02, {{50, 1}, {0, 1}, {30, 1}}); }, "GPSLatitude",
                   "50° 0' 30.000\""},
        TValueCase{"GpsDegreesMinutes", dGps, [](auto& w) { return w.Rationals(0x02, {{50, 1}, {5, 1}, {1234, 100}}); },
                   "GPSLatitude", "50° 5.20567'", gf_DM},
        TValueCase{"GpsDegrees", dGps, [](auto& w) { return w.Rationals(0x02, {{50, 1}, {5, 1}, {1234, 100}}); },
                   "GPSLatitude", "50.0867611°", gf_DD},
        TValueCase{"GpsTime", dGps, [](auto& w) { return w.Rationals(0x07, {{14, 1}, {5, 1}, {30, 1}}); },
                   "GPSTimeStamp", "14:5:30"},
        TValueCase{"GpsDifferential", dGps, [](auto& w) { return w.Short(0x1E, 1); }, "GPSDifferential", "1"},
        TValueCase{"GpsAltitudeWholeMetres", dGps, [](auto& w) { return w.Rational(0x06, 245, 1); }, "GPSAltitude",
                   "245 m"},
        TValueCase{"GpsAltitudeDecimetres", dGps, [](auto& w) { return w.Rational(0x06, 24534, 100); }, "GPSAltitude",
                   "245.3 m"},
        TValueCase{"GpsAltitudeBelowSeaLevel", dGps, [](auto& w) { return w.Bytes(0x05, QByteArray(1, '\1')); },
                   "GPSAltitudeRef", "Below sea level"},
        TValueCase{"ArtistInUtf8", dMain, [](auto& w) { return w.Ascii(0x013B, "Jan Nov\xC3\xA1k"); }, "Artist",
                   "Jan Novák"},
        TValueCase{"ArtistInWindows1250", dMain, [](auto& w) { return w.Ascii(0x013B, "Jan Nov\xE1k \x9A\xED"); },
                   "Artist", "Jan Novák ší"},
        TValueCase{"GpsAltitudeRef", dGps, [](auto& w) { return w.Bytes(0x05, QByteArray(1, '\0')); },
                   "GPSAltitudeRef", "Sealevel"},
        TValueCase{"DescriptionCut", dMain, [](auto& w) { return w.Ascii(0x010E, Description80); },
                   "ImageDescription", "Most pres reku Vltavu u Karlina, pohled od jihu k "},
        TValueCase{"XpTitle", dMain, [](auto& w) { return w.Bytes(0x9C9B, Utf16Le("Most")); }, "Title", "Most"},
        TValueCase{"UserCommentWhole", dExif,
                   [](auto& w) { return w.Undefined(0x9286, QByteArray("ASCII\0\0\0  Hello world", 21)); },
                   "UserComment", "Hello world"},
        TValueCase{"FloatValue", dMain, [](auto& w) { return w.Float(0x0301, 2.5f); }, "Gamma", "2.5"},
        TValueCase{"DoubleValue", dMain, [](auto& w) { return w.Double(0x0301, 0.125); }, "Gamma", "0.125"},
        TValueCase{"Components", dExif, [](auto& w) { return w.Undefined(0x9101, QByteArray("\1\2\3\0", 4)); },
                   "ComponentsConfiguration", "YCbCr"},
        TValueCase{"ResolutionUnitCode", dMain, [](auto& w) { return w.Short(0x0128, 2); }, "ResolutionUnit",
                   "Palec"},
        TValueCase{"ExifWidth", dExif, [](auto& w) { return w.Long(0xA002, 640); }, "ExifImageWidth", "640 pixelů"},
        TValueCase{"ExifVersion", dExif, [](auto& w) { return w.Undefined(0x9000, "0220"); }, "ExifVersion",
                   "\"0220\""},
        TValueCase{"Software", dMain, [](auto& w) { return w.Ascii(0x0131, "Karbo\x01" "Foto"); }, "Software",
                   "Karbo.Foto"}));

// ---------------------------------------------------------------- beyond the table

TEST(ExifReader, TheTableCaptionsComeFromTheNames)
{
    // The sizes are pinned, so adding or removing a row in either table means changing these
    // numbers too.
    EXPECT_EQ(ExifTagTable().size(), 251);
    EXPECT_EQ(GpsTagTable().size(), 31);
    EXPECT_EQ(ExifTagTable().last().Name, u("Unknown"));
    // This caption is the name split at its capitals, while the next one has a text of its own
    // that wins over the split.
    EXPECT_EQ(ExifTagTable()[TImageInfo::LookupTagDefn(u("ExposureBiasValue"))].Desc, u("Exposure Bias Value"));
    EXPECT_EQ(ExifTagTable()[TImageInfo::LookupTagDefn(u("ISOSpeedRatings"))].Desc, u("Rychlost ISO"));
    // A run of capitals stays joined to the word behind it, so the only space falls between
    // "Speed" and "Ratings". GPSLatitude stays whole for the same reason.
    EXPECT_EQ(SplitCamelCase(u("ISOSpeedRatings")), u("ISOSpeed Ratings"));
    EXPECT_EQ(GpsTagTable()[2].Desc, u("GPSLatitude"));
    // The lookup answers -1 here although the table's last row is named "Unknown".
    EXPECT_EQ(TImageInfo::LookupTagDefn(u("unknown")), -1);
}

TEST(ExifReader, FieldsAndDatesOfTheCamera)
{
    const TTiffWriter w(true);
    const QByteArray jpeg =
        JpegWith(w, {w.Ascii(0x010F, "NIKON CORPORATION"), w.Ascii(0x0110, "NIKON D70"),
                     w.Ascii(0x0132, "2024:06:01 12:30:15")},
                 {w.Ascii(0x9003, "2024:05:31 08:00:01"), w.Ascii(0x9004, "2024:05:31 08:00:02"),
                  w.Short(0x9209, 1), w.Undefined(0x9000, "0221"), w.Long(0xA002, 3000), w.Long(0xA003, 2000)});
    TimgData img;
    ASSERT_TRUE(img.ProcessBytes(itJpeg, jpeg));
    const TImageInfo& e = *img.ExifObj;
    EXPECT_EQ(e.CameraMake, u("NIKON CORPORATION"));
    EXPECT_EQ(e.CameraModel, u("NIKON D70"));
    // The original date read after the file's own date replaces it.
    EXPECT_EQ(e.DateTime, u("2024:05:31 08:00:01"));
    // The field holds the bare version, unlike the listed text, which the ExifVersion case expects
    // in quotation marks.
    EXPECT_EQ(e.exifVersion, u("0221"));
    EXPECT_EQ(e.FlashUsed, 1);
    EXPECT_EQ(e.Width, 3000);
    EXPECT_EQ(e.Height, 2000);
    // This comes from the main directory's 0x0132 and not from the DateTime field, which by now
    // holds the original date of 0x9003.
    EXPECT_EQ(e.GetImgDateTime(), EncodeDateTime(2024, 6, 1, 12, 30, 15, 0));
    // Zero stands for a date that cannot be converted: here month 13, and below a text without its
    // time part.
    EXPECT_EQ(TImageInfo::ExifDateToDateTime(u("2024:13:01 00:00:00")), 0);
    EXPECT_EQ(TImageInfo::ExifDateToDateTime(u("2024:05:31")), 0);
}

TEST(ExifReader, TheFocalLengthFor35mmIsAddedOnlyWhenMissing)
{
    const TTiffWriter w(false);
    // Resolution unit 3 is the centimetre, so 3000 pixels at 1000 per cm make 30 mm and 2000 make
    // 20 mm. The diagonal is about 36.06 mm against 43.27 mm for 35 mm film, hence 50 * 1.2 = 60.
    QList<TEntry> exif{w.Rational(0x920A, 50, 1), w.Short(0xA210, 3), w.Rational(0xA20E, 1000, 1),
                       w.Rational(0xA20F, 1000, 1), w.Long(0xA002, 3000), w.Long(0xA003, 2000)};
    TimgData img;
    ASSERT_TRUE(img.ProcessBytes(itJpeg, JpegWith(w, {w.Ascii(0x010F, "X")}, exif)));
    // A 30 x 20 mm sensor: the diagonal is 1.2 times shorter than 35 mm film's.
    EXPECT_EQ(img.ExifObj->LookupTagVal(u("FocalLengthin35mmFilm")), u("60.00"));
    // The computed entry is marked with type 10, the signed rational, though no such entry was in
    // the file.
    EXPECT_EQ(img.ExifObj->GetTagByName(u("FocalLengthin35mmFilm")).TType, 10);
    // The computed value closes the trace, after everything that was read from the directories.
    EXPECT_TRUE(img.ExifObj->TraceStr.endsWith(u("\r\nFocal Length in 35mm Film = 60.00")));

    // Now the file brings its own value, 75, which differs from the computed 60 so that the result
    // shows which one was used.
    exif << w.Short(0xA405, 75);
    ASSERT_TRUE(img.ProcessBytes(itJpeg, JpegWith(w, {w.Ascii(0x010F, "X")}, exif)));
    // The same object is used for the second picture, so a count of 1 shows both that nothing was
    // computed on top of the stored tag and that the first picture's entry is gone.
    int count = 0;
    for (const TTagEntry& e : img.ExifObj->FITagArray)
        count += e.Name == u("FocalLengthin35mmFilm");
    EXPECT_EQ(count, 1);
    // The stored value is shown with its unit, the computed one above without it.
    EXPECT_EQ(img.ExifObj->LookupTagVal(u("FocalLengthin35mmFilm")), u("75.00 mm"));
}

TEST(ExifReader, ADirectoryPointingToItselfIsReadOnce)
{
    const TTiffWriter w(true);
    // The last argument adds an interoperability pointer (0xA005) that leads back to the EXIF
    // directory holding it. A reader that followed it blindly would go round without end or list
    // the f-number again.
    const QByteArray tiff = w.Tiff({w.Ascii(0x010F, "Loop")}, {w.Rational(0x829D, 28, 10)}, {}, {}, 8, true);
    TimgData img;
    // The returned value is left open here; the test asks only that the EXIF data is kept and its
    // entries are not doubled.
    img.ProcessBytes(itJpeg, Jpeg({App1(tiff)}));
    ASSERT_TRUE(img.HasEXIF());
    int fNumbers = 0;
    for (const TTagEntry& e : img.ExifObj->FITagArray)
        fNumbers += e.Tag == 0x829D;
    EXPECT_EQ(fNumbers, 1);
}

TEST(ExifReader, UnknownTagsAreNotListedButTraced)
{
    const TTiffWriter w(false);
    TimgData img;
    ASSERT_TRUE(img.ProcessBytes(itJpeg, JpegWith(w, {w.Ascii(0x010F, "X"), w.Short(0xC5C5, 7)})));
    // A tag missing from the table must not leave an entry with number 0 in the list. Its value 7
    // still appears in the trace, under the name "Unknown".
    for (const TTagEntry& e : img.ExifObj->FITagArray)
        EXPECT_NE(e.Tag, 0);
    EXPECT_TRUE(img.ExifObj->TraceStr.contains(u("\r\nUnknown = 7")));
}

// ---------------------------------------------------------------- segments

struct TSegmentCase
{
    const char* Name;
    std::function<QList<QByteArray>(const TTiffWriter&)> Segments;
    // What ProcessBytes returns. It is independent of HasExif: a picture with nothing but a
    // comment gives true without any EXIF.
    bool Result;
    bool HasExif;
    // The segment is kept even when its data cannot be decoded.
    const char* Make; // of the decoded EXIF
    // Can hold an error even when Result is true, as for an APP1 segment with a wrong header.
    const char* ErrStr;
};

void PrintTo(const TSegmentCase& c, std::ostream* os) { *os << c.Name; }

QByteArray Other(int I) { return Segment(uint8_t(0xE2 + I), QByteArray(10, char('a' + I))); }
QByteArray ExifOf(const TTiffWriter& W, const char* Make) { return App1(W.Tiff({W.Ascii(0x010F, Make)})); }

class JpegSegments : public testing::TestWithParam<TSegmentCase>
{
};

TEST_P(JpegSegments, DecideTheMetadata)
{
    const TSegmentCase& c = GetParam();
    const TTiffWriter w(false);
    TimgData img;
    EXPECT_EQ(img.ProcessBytes(itJpeg, Jpeg(c.Segments(w))), c.Result);
    EXPECT_EQ(img.HasEXIF(), c.HasExif);
    // ExifObj is read only where the case expects EXIF data, as the other cases have none to look
    // at.
    if (c.HasExif) {
        EXPECT_EQ(img.ExifObj->CameraMake, u(c.Make));
    }
    EXPECT_EQ(img.ErrStr, u(c.ErrStr));
}

// The cases fix how far the reader looks: EXIF in the fourth segment is found, in the fifth it is
// not. With a comment in front the answer is still true, because the comment itself counts as
// metadata. Of two EXIF segments the first one wins. NoMetadata still has Qt's JFIF header, so
// that header alone does not count.
INSTANTIATE_TEST_SUITE_P(
    Cases, JpegSegments,
    testing::Values(
        TSegmentCase{"FirstSegment", [](auto& w) { return QList<QByteArray>{ExifOf(w, "A")}; }, true, true, "A",
                     "<none>"},
        TSegmentCase{"FourthAfterThreeOthers",
                     [](auto& w) { return QList<QByteArray>{Other(0), Other(1), Other(2), ExifOf(w, "A")}; }, true,
                     true, "A", "<none>"},
        TSegmentCase{"FifthAfterFourOthers",
                     [](auto& w) { return QList<QByteArray>{Other(0), Other(1), Other(2), Other(3), ExifOf(w, "A")}; },
                     false, false, "", "Not an EXIF file"},
        TSegmentCase{"SixthAfterAComment",
                     [](auto& w) {
                         return QList<QByteArray>{Segment(0xFE, "pozn"), Other(0), Other(1), Other(2), Other(3),
                                                  ExifOf(w, "A")};
                     },
                     true, false, "", "<none>"},
        TSegmentCase{"TwoExifSegments", [](auto& w) { return QList<QByteArray>{ExifOf(w, "A"), ExifOf(w, "B")}; },
                     true, true, "A", "<none>"},
        TSegmentCase{"NotExifHeader",
                     [](auto&) { return QList<QByteArray>{Segment(0xE1, QByteArray("Exig\0\0II*\0", 10))}; }, true,
                     true, "", "Incorrect Exif header"},
        TSegmentCase{"BadByteOrder",
                     [](auto&) { return QList<QByteArray>{Segment(0xE1, QByteArray("Exif\0\0IM*\0", 10))}; }, true,
                     true, "", "Invalid Exif alignment marker"},
        TSegmentCase{"CommentOnly", [](auto&) { return QList<QByteArray>{Segment(0xFE, "pozn")}; }, true, false, "",
                     "<none>"},
        TSegmentCase{"NoMetadata", [](auto&) { return QList<QByteArray>{}; }, false, false, "",
                     "Not an EXIF file"}));

TEST(ExifReader, TheSegmentsAreKeptForTheWriter)
{
    const TTiffWriter w(false);
    TimgData img;
    // The order matters: "druha" is the later of the two comments, and it is the one GetCommentStr
    // has to give.
    ASSERT_TRUE(img.ProcessBytes(itJpeg, Jpeg({Segment(0xED, "Photoshop 3.0"), ExifOf(w, "A"),
                                               Segment(0xFE, "prvni"), Segment(0xFE, "druha")})));
    EXPECT_TRUE(img.HasIPTC());
    // IPTCSegment and HeaderSegment are indexes into sections, not the segments themselves.
    EXPECT_EQ(img.sections[img.IPTCSegment].dtype, 0xED);
    EXPECT_EQ(img.GetCommentStr(), u("druha"));
    // Qt's own JFIF header follows the segments put in front of it.
    ASSERT_GE(img.HeaderSegment, 0);
    // The kept data begins with the segment's two length bytes, so the JFIF name starts at offset
    // 2.
    EXPECT_EQ(img.sections[img.HeaderSegment].data.mid(2, 5), QByteArray("JFIF\0", 5));
}

// ---------------------------------------------------------------- files

class ExifFiles : public testing::Test
{
public:
    // A failed write is recorded but does not stop the test, and the path is returned all the
    // same. Writing an existing name replaces that file, which the loops below rely on.
    QString Put(const char* Name, const QByteArray& Data)
    {
        const QString path = Dir.filePath(QLatin1String(Name));
        EXPECT_TRUE(WriteFile(path, Data));
        return path;
    }
    // googletest builds a new fixture for each test, so every test gets an empty directory of its
    // own, removed when the fixture is destroyed.
    QTemporaryDir Dir;
};

TEST_F(ExifFiles, TiffAndNefFilesFindTheirDirectoriesFromTheHeader)
{
    for (const bool mm : {false, true})
        for (const uint32_t at : {8u, 64u})
            for (const char* name : {"foto.tif", "foto.NEF"}) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(mm).arg(at).arg(QLatin1String(name)).toStdString());
                const TTiffWriter w(mm);
                const QString file = Put(name, w.Tiff({w.Ascii(0x010F, "NIKON"), w.Short(0x0100, 300)},
                                                      {w.Rational(0x829D, 56, 10)}, {}, {}, at));
                TimgData img;
                ASSERT_TRUE(img.ProcessFile(file)) << img.ErrStr.toStdString();
                EXPECT_EQ(img.ErrStr, u("<none>"));
                EXPECT_EQ(img.ExifObj->CameraMake, u("NIKON"));
                EXPECT_EQ(img.ExifObj->Width, 300);
                EXPECT_EQ(img.ExifObj->LookupTagVal(u("FNumber")), u("f/5.6"));
                EXPECT_TRUE(img.ExifObj->TiffFmt);
            }
}

TEST_F(ExifFiles, OtherFilesAreNoExifFiles)
{
    // The length is given explicitly; these eight bytes are the PNG signature with no picture
    // behind it.
    const QString png = Put("foto.png", QByteArray("\x89PNG\r\n\x1a\n", 8));
    TimgData img;
    EXPECT_FALSE(img.ProcessFile(png));
    EXPECT_EQ(img.ErrStr, u("Not an EXIF file"));
    // A missing file gives the same message as a file of another kind, so ErrStr cannot tell the
    // two apart.
    EXPECT_FALSE(img.ProcessFile(Dir.filePath(u("chybi.jpg"))));
    EXPECT_EQ(img.ErrStr, u("Not an EXIF file"));
    EXPECT_FALSE(img.ProcessFile(Put("prazdny.jpg", QByteArray())));
    EXPECT_FALSE(img.ProcessBytes(itPng, QByteArray("\x89PNG", 4)));
    EXPECT_EQ(img.ErrStr, u("Not an EXIF file"));
}

TEST_F(ExifFiles, AnExifBlockCutInsideADirectoryGivesNothingFromBeyondTheCut)
{
    const TTiffWriter w(false);
    QList<TEntry> main;
    // Short values fit into the entries themselves, so there is no data area and the cut below can
    // fall only inside the directory. Tags run from 0x0100 to 0x0109.
    for (uint16_t i = 0; i < 10; ++i)
        main << w.Short(uint16_t(0x0100 + i), uint16_t(100 + i));
    const QByteArray tiff = w.Tiff(main);
    // The directory starts at 8; the cut leaves its first four entries whole.
    const QByteArray cut = tiff.left(8 + 2 + 12 * 4 + 6);
    TimgData img;
    // App1 writes a length that matches the shortened data, so Qt's JPEG bytes follow at once.
    // Reading past the cut would take those for entries.
    const bool ok = img.ProcessFile(Put("cut.jpg", Jpeg({App1(cut)})));
    // Both outcomes are accepted: refusing the block with this message, or keeping it with no
    // entry from 0x0104 on.
    if (!ok) {
        EXPECT_EQ(img.ErrStr, u("Illegal Exif construction"));
    } else {
        for (const TTagEntry& e : img.ExifObj->FITagArray)
            EXPECT_LT(e.Tag, 0x0104) << e.Name.toStdString();
    }
}

// The summaries and XML of one picture, as stored texts.
TEST_F(ExifFiles, SummariesAndXmlOfAPicture)
{
    const TTiffWriter w(false);
    const QByteArray jpeg =
        JpegWith(w, {w.Ascii(0x010F, "Canon"), w.Ascii(0x0110, "EOS <5D> & co"), w.Ascii(0x0132, "2024:06:01 12:30:15")},
                 {w.Rational(0x829A, 1, 250), w.Rational(0x829D, 28, 10), w.Short(0x8827, 200), w.Short(0x9209, 25),
                  w.Rational(0x920A, 50, 1), w.Long(0xA002, 640), w.Long(0xA003, 480),
                  w.Ascii(0xA216, "x]]>y")});
    const QString file = Put("snimek.jpg", jpeg);
    TimgData img;
    ASSERT_TRUE(img.ProcessFile(file));
    // Whole kilobytes, rounded down, so a picture under 1024 bytes shows as 0k.
    const QString size = QString::number(jpeg.size() / 1024);
    // The dimensions come from the EXIF tags, 640 x 480, although the encoded picture itself is 16
    // x 12. "Flash" appears since bit 0 of the value 25 is set.
    EXPECT_EQ(img.toString(), file + u(" ") + size + u("k 2024:06:01 640w 480h  Flash"));
    // The lines are joined by CR LF with none at the end. The file's date is taken from the
    // object, as the test cannot know in advance when the file was written.
    EXPECT_EQ(img.toLongString(),
              QStringList({u("File Name: ") + file, u("File Size: ") + size + u("k"),
                           u("File Date: ") + DateTimeToStr(img.FileDateTime), u("Photo Date: 2024:06:01 12:30:15"),
                           u("Make (Model): Canon (EOS <5D> & co)"), u("Dimensions: 640 x 480"),
                           u("Exposure Time: 1/250 sec"), u("Focal Length: 50.00 mm"), u("FNumber: f/2.8"),
                           u("ISO: 200"), u("Flash: Yes")})
                  .join(u("\r\n")));
    const QStringList xml = img.MetaDataToXML();
    const QStringList head{u("<dImageFile>"), u("   <OSdata>"), u("      <name> snimek.jpg </name>"),
                           u("      <path> ") + QFileInfo(file).absolutePath() + u(" </path>"),
                           u("      <size> ") + QString::number(jpeg.size()) + u(" </size>"),
                           u("      <date> ") + DateTimeToStr(img.FileDateTime) + u(" </date>"), u("   </OSdata>"),
                           u("   <EXIFdata>")};
    EXPECT_EQ(xml.mid(0, head.size()), head);
    // Markup characters in values have to be escaped. That includes the > of "x]]>y", because XML
    // does not allow the sequence ]]> in plain text.
    EXPECT_TRUE(xml.contains(u("      EOS &lt;5D&gt; &amp; co")));
    EXPECT_TRUE(xml.contains(u("   <TIFF_EPStandardID>")));
    EXPECT_TRUE(xml.contains(u("      x]]&gt;y")));
    EXPECT_EQ(xml.last(), u("</dImageFile>"));
    // Every line together forms one well-formed document.
    const QString xmllint = QStandardPaths::findExecutable(u("xmllint"));
    if (!xmllint.isEmpty()) {
        const QString xmlFile = Put("meta.xml", xml.join(QChar(u'\n')).toUtf8());
        QProcess p;
        p.start(xmllint, {u("--noout"), xmlFile});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    // After a reset the object describes no picture, and both texts are empty rather than made of
    // empty fields.
    img.reset();
    EXPECT_TRUE(img.MetaDataToXML().isEmpty());
    EXPECT_TRUE(img.toString().isEmpty());
}

TEST_F(ExifFiles, ErrorsInTheSummaries)
{
    const QString file = Put("spatny.jpg", Jpeg({Segment(0xE1, QByteArray("Exig\0\0II*\0", 10))}));
    TimgData img;
    img.ProcessFile(file);
    // The error takes the place of the remaining fields: neither summary goes on to size, date or
    // dimensions.
    EXPECT_EQ(img.toString(), file + u(" Exif Error: Incorrect Exif header"));
    EXPECT_EQ(img.toLongString(), u("File Name: ") + file + u("\r\nExif Error: Incorrect Exif header"));
}

TEST_F(ExifFiles, TheThumbnailsJpegBytes)
{
    const TTiffWriter w(true);
    const QByteArray thumb = ThumbJpeg();
    TimgData img;
    ASSERT_TRUE(img.ProcessFile(Put("s_nahledem.jpg", JpegWith(w, {w.Ascii(0x010F, "X")}, {}, {}, thumb))));
    ASSERT_TRUE(img.HasThumbnail());
    // Compared byte for byte, so the thumbnail's offset and its length both have to be right. The
    // next line checks that the same bytes decode.
    EXPECT_EQ(img.ExtractThumbnailBuffer(), thumb);
    EXPECT_EQ(img.ExtractThumbnailJpeg().size(), QSize(8, 8));
    // Reuses the object, so the first picture's thumbnail must not survive into one that has none.
    ASSERT_TRUE(img.ProcessFile(Put("bez.jpg", JpegWith(w, {w.Ascii(0x010F, "X")}))));
    EXPECT_FALSE(img.HasThumbnail());
    EXPECT_TRUE(img.ExtractThumbnailBuffer().isEmpty());
}

// ---------------------------------------------------------------- damaged data

TEST(ExifReader, MutatedPicturesAnswerWithoutCrashing)
{
    // The seed is fixed and the standard defines the mt19937 sequence, so a failing round comes
    // back with the same bytes on the next run.
    std::mt19937 random(20240601);
    const TTiffWriter ii(false), mm(true);
    // The three bases reach different code: II with all three directories and a thumbnail, MM with
    // its directory moved to 40, and an EXIF block with a maker note.
    const QByteArray tiffs[] = {
        ii.Tiff({ii.Ascii(0x010F, "Maker"), ii.Ascii(0x010E, Description80), ii.Short(0x0100, 10)},
                {ii.Rational(0x829D, 28, 10), ii.Undefined(0x9286, QByteArray("ASCII\0\0\0text", 12))},
                {ii.Rationals(0x02, {{50, 1}, {5, 1}, {1, 1}})}, ThumbJpeg()),
        mm.Tiff({mm.Ascii(0x010F, "Maker"), mm.Bytes(0x9C9B, Utf16Le("Nazev"))}, {mm.Short(0x9209, 25)},
                {mm.Rationals(0x07, {{1, 1}, {2, 1}, {3, 1}})}, {}, 40),
        // A maker note whose directory and offsets the mutations reach.
        ii.Tiff({ii.Ascii(0x010F, "OLYMPUS")},
                {ii.Undefined(0x927C, QByteArray("OLYMP\0\1\0\2\0\x02\x02\3\0\1\0\0\0\1\0\0\0"
                                                 "\x07\x02\2\0\x10\0\0\0\x60\0\0\0\0\0\0\0", 38))})};
    int answered = 0;
    for (int round = 0; round < 2000; ++round) {
        const QByteArray& base = tiffs[round % 3];
        // A fresh copy each round, so that damage does not pile up from one round to the next.
        QByteArray tiff = base;
        switch (random() % 4) {
        case 0: // cut anywhere
            // The new length lies between 0 and one less than the whole, so even an empty
            // structure can come up.
            tiff.truncate(qsizetype(random() % base.size()));
            break;
        case 1: // bytes changed
            for (int i = 0; i < 8; ++i)
                tiff[qsizetype(random() % tiff.size())] = char(random());
            break;
        case 2: { // a count or offset made huge
            // For a directory at 8 this hits one of its first three entries: 4 is the offset of
            // the count within an entry, 8 that of the value. Entry 1 with its count gives 8 + 2 +
            // 12 + 4 = 26. In the base whose directory starts at 40, most of these positions fall
            // into the filler.
            const qsizetype at = 8 + 2 + 12 * qsizetype(random() % 3) + (random() % 2 ? 4 : 8);
            if (at + 4 <= tiff.size())
                for (int i = 0; i < 4; ++i)
                    tiff[at + i] = char(0xF0 | (random() & 0x0F));
            break;
        }
        default: // the first directory's offset
            // Bytes 4 to 7 of the TIFF header hold the offset of the main directory, so the reader
            // is sent to a random place from the start.
            for (int i = 4; i < 8; ++i)
                tiff[i] = char(random());
        }
        TimgData img;
        // The first base goes in as a bare TIFF, the other two inside a JPEG, so both ways into
        // the reader are exercised.
        const bool asJpeg = round % 3 != 0;
        const bool ok = asJpeg ? img.ProcessBytes(itJpeg, Jpeg({App1(tiff)})) : img.ProcessBytes(itTiff, tiff);
        EXPECT_FALSE(img.ErrStr.isEmpty());
        // Damaged counts and offsets may come into play only when the data is used, so the summary
        // and the thumbnail are asked for as well. Their results do not matter, only that the
        // calls return.
        if (ok && img.HasEXIF()) {
            img.ExifObj->toLongString();
            img.ExtractThumbnailBuffer();
        }
        ++answered;
    }
    EXPECT_EQ(answered, 2000);
}

} // namespace

} // namespace exifreadertest
