// The picture object: its display and description sections in every stored
// version, the picture's bytes kept through every stored form, the XML form
// in Base64, truncated sections, attributes by kind, own attributes of
// symbols, the aspect operations, the border and the geometry derived from
// it, and the transformation.
#include "LineTestSupport.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Xml.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjPicture.h"
#include "kernel/objects/ObjectFactory.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

namespace objpicturetest {

using namespace objtest;

namespace {

// Checks the picture object by building the expected bytes by hand, field by field, and comparing
// them with what it writes, then reading them into a fresh object. Small images are encoded on the
// spot, and their bytes must come back unchanged from the record, stream and XML forms, which
// shows that a picture is stored as it was loaded and not encoded again. Older layouts are only
// read, since the object writes the newest ones. The later tests place a picture by origin, width
// and height and compare its border, shares of area and transformed frame with values worked out
// by hand.
constexpr double Pi = std::numbers::pi;

std::shared_ptr<TObjPicture> NewPicture() { return NewMapObject<TObjPicture>(); }

QByteArray U8(int v) { return U8Field(v); }
QByteArray U16(int v) { return U16Field(v); }

// A fixed formula, so the same size always gives the same image. The remainders keep each channel
// within 0 to 255; pixel (1, 1), for example, is red 97, green 61, blue 26.
QImage Pattern(int W, int H)
{
    QImage img(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            img.setPixel(x, y, qRgb((x * 97) % 256, (y * 61) % 256, ((x + y) * 13) % 256));
    return img;
}

QByteArray Encoded(const QImage& Img, const char* Format)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, Format);
    // Naming the format tells which encoder failed. TIFF, for one, comes from a Qt plugin that an
    // installation may lack.
    EXPECT_TRUE(w.write(Img)) << Format;
    return b.data();
}

const QByteArray& Png2x2()
{
    // Encoded once, at the first call, so expected sections and results are compared with the very
    // same bytes.
    static const QByteArray png = Encoded(Pattern(2, 2), "png");
    return png;
}

// A placeable Windows metafile of 1 x 0.5 inch, padded to Size bytes.
QByteArray Wmf(int Size)
{
    // Size must be at least 16, since the last field written ends there. The box's left and top
    // stay zero, so its right and bottom are its width and height: 1440 and 720 at 1440 units to
    // the inch.
    QByteArray wmf(Size, '\0');
    qToLittleEndian<quint32>(0x9AC6CDD7u, wmf.data());
    qToLittleEndian<qint16>(1440, wmf.data() + 10);
    qToLittleEndian<qint16>(720, wmf.data() + 12);
    qToLittleEndian<quint16>(1440, wmf.data() + 14);
    return wmf;
}

void LoadPicture(TObjPicture& P, const QByteArray& Bytes)
{
    P.GetPicture()->LoadFromStream(NewMemoryIStream(Bytes));
    // A failed ASSERT leaves only this helper; the calling test goes on with an empty picture.
    ASSERT_FALSE(P.GetPicture()->IsEmpty());
}

QByteArray PictureBytesOf(IObjPicture& P) { return IStreamToBytes(P.GetPicture()->SaveToStream()); }

// The numbers are all different, so two fields swapped in writing or reading cannot go unnoticed.
// The fractions are exact in binary, which lets them be compared for equality.
TPictureDisplay FullDisplay()
{
    TPictureDisplay d;
    d.MonochromeUse = true;
    d.MonochromeColor = 6;
    d.Brightness = 0.25f;
    d.Contrast = -0.5f;
    d.Gamma = 1.5f;
    d.Opacity = 128;
    d.BorderWidth = TMapSize{0.75, muPixel};
    d.BorderColor = 3;
    d.BorderOpacity = 64;
    return d;
}

TEST(ObjPicture, IsKindSevenFromTheFactory)
{
    RegisterGrfObjectClasses();
    const IMapObjectPtr o = CreateMapObjectByKind(7);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->ClassName(), QStringLiteral("TObjPicture"));
    EXPECT_EQ(o->GetKind(), 7);
}

TEST(ObjPicture, DisplayVersion4IsWrittenBitExactAndReadBack)
{
    auto p = NewPicture();
    p->SetDisplay(FullDisplay());
    // The version byte leads, then come the monochrome flag and colour, brightness, contrast,
    // gamma, opacity, and the border's width, colour and opacity. Existing files depend on this
    // order.
    const QByteArray expected = U8(4) + U8(1) + U16(6) + FloatField(0.25f) + FloatField(-0.5f) + FloatField(1.5f)
                                + U8(128) + SizeField(0.75, muPixel) + U16(3) + U8(64);
    EXPECT_EQ(DisplaySectionOf(*p), expected);
    auto back = NewPicture();
    LoadDisplayOf(*back, expected);
    EXPECT_EQ(back->GetDisplay(), FullDisplay());
}

// The part that description versions 0, 1 and 2 have in common: origin, rotation, width and
// height. The values must agree with those that the tests set or expect.
QByteArray Placement() { return PointField(1200.5, 800.25) + FloatField(0.5f) + FloatField(20) + FloatField(15); }

TEST(ObjPicture, DescriptionVersion2CarriesThePngBitExact)
{
    auto p = NewPicture();
    LoadPicture(*p, Png2x2());
    p->SetSrcFileName(QStringLiteral("snímek.png"));
    p->SetOrigin(TMapCoordF(1200.5, 800.25));
    p->SetRotation(0.5f);
    p->SetWidth(20);
    p->SetHeight(15);
    p->SetSkew(0.125f);
    // The picture is preceded by its length in bytes, and the file name is UTF-16. The single byte
    // between the placement and the skew is written as 0.
    const QByteArray expected = U8(2) + Int32Field(int32_t(Png2x2().size())) + Png2x2()
                                + Utf16Field(QStringLiteral("snímek.png")) + Placement() + U8(0)
                                + FloatField(0.125f);
    EXPECT_EQ(DescriptionSectionOf(*p), expected);
    auto back = NewPicture();
    LoadDescriptionOf(*back, expected);
    EXPECT_EQ(back->GetPicture()->ImageType(), itPng);
    EXPECT_EQ(back->GetPicture()->Width(), 2);
    EXPECT_EQ(PictureBytesOf(*back), Png2x2());
    EXPECT_EQ(back->GetSrcFileName(), QStringLiteral("snímek.png"));
    EXPECT_EQ(back->GetSkew(), 0.125f);
    // Writing the object just read must give the same section again, so nothing is lost or altered
    // by a read.
    EXPECT_EQ(DescriptionSectionOf(*back), expected);
}

TEST(ObjPicture, WritesADescriptionOnlyWhenThereIsOne)
{
    auto p = NewPicture();
    EXPECT_FALSE(p->EntityExist(dynDescription));
    // Default display values are not stored either; a new object has no section of its own.
    EXPECT_FALSE(p->EntityExist(dynDisplay));
    p->SetWidth(10);
    EXPECT_TRUE(p->EntityExist(dynDescription));
    auto q = NewPicture();
    // The other side of the rule: an origin within 0.00005 of zero does not count, but a width
    // alone or a picture alone is reason enough to write a description.
    q->SetOrigin(TMapCoordF(0.00005, 0));
    EXPECT_FALSE(q->EntityExist(dynDescription)) << "an origin this near (0, 0) is none";
    LoadPicture(*q, Png2x2());
    EXPECT_TRUE(q->EntityExist(dynDescription));
}

// ---- older display versions -------------------------------------------------------------

struct OldDisplayCase
{
    const char* name;
    QByteArray bytes;
    TPictureDisplay display;
    QString srcFileName;
    // Whether a picture must be loaded after the read; of these old versions only 0 carries one in
    // its display section.
    bool picture;
};
void PrintTo(const OldDisplayCase& c, std::ostream* os) { *os << c.name; }

class PictureOldDisplay : public ::testing::TestWithParam<OldDisplayCase>
{};

TEST_P(PictureOldDisplay, Reads)
{
    // The object starts with values that none of the cases expects, so a field that the old layout
    // lacks must be actively set to its default. Version 0, for example, has no opacity, and the
    // 10 set below must turn into 255.
    auto p = NewPicture();
    // Values that the older versions reset or leave.
    p->SetMonochromeColor(9);
    p->SetBrightness(0.3f);
    p->SetContrast(0.4f);
    p->SetOpacity(10);
    LoadDisplayOf(*p, GetParam().bytes);
    EXPECT_EQ(p->GetDisplay(), GetParam().display);
    EXPECT_EQ(p->GetSrcFileName(), GetParam().srcFileName);
    EXPECT_EQ(!p->GetPicture()->IsEmpty(), GetParam().picture);
}

// The border fields that end each old layout. Old() must name the same values: 0.5 pt, colour 2,
// opacity 99.
QByteArray Border() { return SizeField(0.5, muPoint) + U16(2) + U8(99); }
// Brightness and contrast are left at their defaults, because no version before 4 stores them and
// the read resets them. The same goes for the monochrome colour before version 3, hence the
// default of 0.
TPictureDisplay Old(bool Mono, TOpacity Opacity, TPaletteColor MonoColor = 0)
{
    TPictureDisplay d;
    d.MonochromeUse = Mono;
    d.MonochromeColor = MonoColor;
    d.Gamma = 1.5f;
    d.Opacity = Opacity;
    d.BorderWidth = TMapSize{0.5, muPoint};
    d.BorderColor = 2;
    d.BorderOpacity = 99;
    return d;
}

// Version 1 moves the picture and the name out and adds opacity. Version 2 replaces the flag byte
// by a 32-bit number in which only -1 means natural colours. Version 3 returns to a flag, followed
// by the colour as 16 bits.
INSTANTIATE_TEST_SUITE_P(
    Versions, PictureOldDisplay,
    ::testing::Values(
        OldDisplayCase{"v0_picture_and_file_name_inside",
                       U8(0) + Int32Field(int32_t(Png2x2().size())) + Png2x2() + Ansi8Field("foto.png") + U8(1)
                           + FloatField(1.5f) + Border(),
                       Old(true, 255), QStringLiteral("foto.png"), true},
        OldDisplayCase{"v1_opacity", U8(1) + U8(0) + FloatField(1.5f) + U8(100) + Border(), Old(false, 100), {}, false},
        OldDisplayCase{"v2_minus_one_is_not_monochrome", U8(2) + Int32Field(-1) + FloatField(1.5f) + U8(100) + Border(),
                       Old(false, 100), {}, false},
        OldDisplayCase{"v2_other_value_is_monochrome_colour_0",
                       U8(2) + Int32Field(5) + FloatField(1.5f) + U8(100) + Border(), Old(true, 100), {}, false},
        OldDisplayCase{"v3_monochrome_colour",
                       U8(3) + U8(1) + U16(4) + FloatField(1.5f) + U8(100) + Border(), Old(true, 100, 4), {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadVersionCase
{
    const char* name;
    bool display;
    QByteArray bytes;
    // Null where only the failure matters and the text of the error is left open.
    const char* message;
};
void PrintTo(const BadVersionCase& c, std::ostream* os) { *os << c.name; }

class PictureBadSection : public ::testing::TestWithParam<BadVersionCase>
{};

TEST_P(PictureBadSection, FailsTheRead)
{
    auto p = NewPicture();
    // A try block and not EXPECT_THROW, because the message is compared as well. An exception of
    // another type passes the handler and gtest reports it as a failure.
    try {
        if (GetParam().display)
            LoadDisplayOf(*p, GetParam().bytes);
        else
            LoadDescriptionOf(*p, GetParam().bytes);
        FAIL() << "no error";
    } catch (const Exception& E) {
        if (GetParam().message) {
            EXPECT_EQ(E.Message(), QString::fromUtf8(GetParam().message));
        }
    }
    // A failed read must not leave a half-read picture behind.
    EXPECT_TRUE(p->GetPicture()->IsEmpty());
}

// The 30 zero bytes after an unknown version rule out a failure from running out of data, so the
// version itself must be refused. The other cases have a valid version but a count larger than the
// bytes that follow, up to 0x7FFFFFF0, almost 2 GiB, which must end in an error all the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureBadSection,
    ::testing::Values(
        BadVersionCase{"display_version_5", true, U8(5) + QByteArray(30, '\0'),
                       "neznámá verze zobrazovacích atributů (5)"},
        BadVersionCase{"description_version_3", false, U8(3) + QByteArray(30, '\0'), "neznámá verze popisu tvaru (3)"},
        BadVersionCase{"description_picture_cut_short", false,
                       U8(2) + Int32Field(int32_t(Png2x2().size())) + Png2x2().left(Png2x2().size() / 2), nullptr},
        BadVersionCase{"description_count_beyond_all_memory", false, U8(2) + Int32Field(0x7FFFFFF0) + Png2x2(),
                       nullptr},
        BadVersionCase{"display_v0_picture_cut_short", true, U8(0) + Int32Field(5000) + Png2x2(), nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObjPicture, ATruncatedRecordFailsItsLoadWithoutACrash)
{
    RegisterGrfObjectClasses();
    auto p = NewPicture();
    p->SetIdt(TGrfIdt::Make(7, 1, 0, 5));
    LoadPicture(*p, Png2x2());
    p->SetOrigin(TMapCoordF(100, 200));
    p->SetWidth(20);
    p->SetHeight(10);
    TGrfFileRec rec;
    p->SaveToData(rec);
    const QByteArray whole = RecData(rec);
    // Cut inside the picture's bytes.
    const qsizetype at = whole.indexOf(Png2x2()) + Png2x2().size() / 2;
    ASSERT_GT(at, 0);
    auto back = NewPicture();
    QString log;
    // Loading a whole record turns the error into a false result and a log text, where the section
    // reads above let the exception through.
    EXPECT_FALSE(back->LoadFromData(MakeRec(7, CurrentObjectVersion, whole.left(at)), log));
    EXPECT_FALSE(log.isEmpty());
}

// ---- older description versions ---------------------------------------------------------

TEST(ObjPicture, DescriptionVersion0HasNoPictureAndVersion1AnAnsiName)
{
    auto p = NewPicture();
    LoadPicture(*p, Png2x2());
    // The byte before the skew is 0x5A here and the fields still read correctly, so its value is
    // ignored on reading. In this layout neither a picture nor a name comes before the placement.
    LoadDescriptionOf(*p, U8(0) + Placement() + U8(0x5A) + FloatField(0.25f));
    EXPECT_FALSE(p->GetPicture()->IsEmpty()) << "version 0 leaves the picture";
    EXPECT_EQ(p->GetOrigin(), TMapCoordF(1200.5, 800.25));
    EXPECT_EQ(p->GetRotation(), 0.5f);
    EXPECT_EQ(p->GetWidth(), 20.0f);
    EXPECT_EQ(p->GetHeight(), 15.0f);
    EXPECT_EQ(p->GetSkew(), 0.25f);

    auto q = NewPicture();
    // Byte e1 is á in windows-1250. The escape ends there because the p after it is not a
    // hexadecimal digit.
    LoadDescriptionOf(*q, U8(1) + Int32Field(int32_t(Png2x2().size())) + Png2x2() + Ansi8Field("m\xe1pa.png")
                              + Placement() + U8(0) + FloatField(0.25f));
    EXPECT_EQ(PictureBytesOf(*q), Png2x2());
    EXPECT_EQ(q->GetSrcFileName(), QStringLiteral("mápa.png")) << "windows-1250";
    EXPECT_EQ(q->GetHeight(), 15.0f);

    // With a count of 0 no picture bytes follow, but the name field is still present and must be
    // read, or the placement would be taken from the wrong position.
    LoadDescriptionOf(*q, U8(1) + Int32Field(0) + Ansi8Field("") + Placement() + U8(0) + FloatField(0));
    EXPECT_TRUE(q->GetPicture()->IsEmpty()) << "a count below 1 empties the picture";
}

// ---- the picture's bytes through every stored form --------------------------------------------

struct FormCase
{
    const char* name;
    // A function and not the bytes themselves, so the encoding runs inside the test and not while
    // the parameter list is built. Each call encodes again; the comparisons rely on equal images
    // giving equal bytes.
    std::function<QByteArray()> bytes;
    TImagePictureType type;
};
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class PictureForms : public ::testing::TestWithParam<FormCase>
{
protected:
    void SetUp() override { RegisterGrfObjectClasses(); }
    std::shared_ptr<TObjPicture> Stored()
    {
        auto p = NewPicture();
        p->SetIdt(TGrfIdt::Make(7, 1, 0, 5));
        LoadPicture(*p, GetParam().bytes());
        // The type is recognised from the bytes alone, as no file name has been given.
        EXPECT_EQ(p->GetPicture()->ImageType(), GetParam().type);
        p->SetOrigin(TMapCoordF(1000, 2000));
        p->SetWidth(40);
        p->SetHeight(30);
        return p;
    }
    // Moved after each read, as an edited object is.
    void Move(TObjPicture& P)
    {
        // The move alters the description, so the second save cannot pass by handing back the
        // first form untouched. The origin goes from (1000, 2000) to (1012.5, 1997).
        TTransformation T;
        T.Move(12.5, -3);
        P.Transformation(T);
    }
};

TEST_P(PictureForms, TheRecordFormKeepsTheBytes)
{
    auto p = Stored();
    TGrfFileRec first;
    p->SaveToData(first);
    auto back = NewPicture();
    QString log;
    ASSERT_TRUE(back->LoadFromData(first, log)) << log.toStdString();
    Move(*back);
    TGrfFileRec second;
    back->SaveToData(second);
    EXPECT_TRUE(RecData(second).contains(GetParam().bytes()));
    EXPECT_EQ(PictureBytesOf(*back), GetParam().bytes());
    auto again = NewPicture();
    // The second record is read as well, to show that the bytes are not merely contained in it but
    // also stand where the reader looks for them.
    ASSERT_TRUE(again->LoadFromData(second, log)) << log.toStdString();
    EXPECT_EQ(PictureBytesOf(*again), GetParam().bytes());
    EXPECT_EQ(again->GetOrigin(), TMapCoordF(1012.5, 1997));
}

TEST_P(PictureForms, TheStreamFormKeepsTheBytes)
{
    auto p = Stored();
    auto back = NewPicture();
    QString log;
    auto s = NewMemoryIStream(StreamBytes(*p));
    ASSERT_TRUE(back->LoadFromStream(*s, log)) << log.toStdString();
    Move(*back);
    const QByteArray second = StreamBytes(*back);
    EXPECT_TRUE(second.contains(GetParam().bytes()));
    // The two objects differ only by the moved origin, and coordinates take the same room whatever
    // their value, so the sizes must agree.
    EXPECT_EQ(StreamBytes(*back).size(), StreamBytes(*p).size());
}

TEST_P(PictureForms, TheXmlFormKeepsTheBytes)
{
    auto p = Stored();
    const IXmlNodePtr node = p->SaveToXML();
    const IXmlNodePtr picture = node->Find(QStringLiteral("description"))->Find(QStringLiteral("picture"));
    ASSERT_TRUE(picture);
    // The element's text is decoded and compared as bytes, so this check does not depend on how
    // the text is laid out.
    EXPECT_EQ(DecodeTextToBytes(picture->Value().toString()), GetParam().bytes());
    auto back = NewPicture();
    back->LoadFromXML(node);
    Move(*back);
    EXPECT_EQ(PictureBytesOf(*back), GetParam().bytes());
    auto again = NewPicture();
    again->LoadFromXML(back->SaveToXML());
    EXPECT_EQ(PictureBytesOf(*again), GetParam().bytes());
    EXPECT_EQ(again->GetWidth(), 40.0f);
}

INSTANTIATE_TEST_SUITE_P(Types, PictureForms,
                         ::testing::Values(FormCase{"jpeg", [] { return Encoded(Pattern(24, 16), "jpeg"); }, itJpeg},
                                           FormCase{"png", [] { return Png2x2(); }, itPng},
                                           FormCase{"tiff", [] { return Encoded(Pattern(5, 3), "tiff"); }, itTiff},
                                           FormCase{"wmf", [] { return Wmf(40); }, itWmf}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ObjPicture, XmlGivesThePictureInBase64WithItsSizeInKb)
{
    auto p = NewPicture();
    // 2049 is one byte more than 2 x 1024. The expected "2 Kb" shows that the size is not rounded
    // up, which would give 3. It is also 3 x 683, so the Base64 text is 2732 characters with no
    // padding.
    LoadPicture(*p, Wmf(2049));
    p->SetSrcFileName(QStringLiteral("plán.wmf"));
    p->SetRotation(float(Pi / 2));
    p->SetWidth(20.5f);
    const IXmlNodePtr obj = TXmlDocument::Create(QStringLiteral("grf-object"))->DocumentElement();
    p->SaveDescriptionXML(obj);
    const IXmlNodePtr desc = obj->Find(QStringLiteral("description"));
    ASSERT_TRUE(desc);
    EXPECT_EQ(desc->Caption(), QStringLiteral("grafický popis"));
    const IXmlNodePtr picture = desc->Find(QStringLiteral("picture"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Description(), QStringLiteral("<2 Kb>"));
    EXPECT_EQ(picture->Caption(), QStringLiteral("obrázek"));
    EXPECT_EQ(picture->Value().toString(), QString::fromLatin1(Wmf(2049).toBase64()));
    EXPECT_EQ(desc->Find(QStringLiteral("src-file-name"))->Value().toString(), QStringLiteral("plán.wmf"));
    // Numbers are written to at most three decimals here: 1.5708 becomes 1.571, while 20.5 gets no
    // trailing zeros.
    EXPECT_EQ(desc->Find(QStringLiteral("rotation"))->Value().toString(), QStringLiteral("1.571"));
    EXPECT_EQ(desc->Find(QStringLiteral("width"))->Value().toString(), QStringLiteral("20.5"));
    EXPECT_EQ(desc->Find(QStringLiteral("height"))->Caption(), QStringLiteral("výška"));

    auto empty = NewPicture();
    const IXmlNodePtr none = TXmlDocument::Create(QStringLiteral("grf-object"))->DocumentElement();
    empty->SaveDescriptionXML(none);
    // An object without a picture still writes its description element, only the picture element
    // is left out of it.
    EXPECT_FALSE(none->Find(QStringLiteral("description"))->Find(QStringLiteral("picture")));
    // An empty picture element empties a loaded picture; numbers read with a comma.
    desc->Find(QStringLiteral("picture"))->SetValue(QString());
    desc->Find(QStringLiteral("width"))->SetValue(QStringLiteral("7,25"));
    p->LoadDescriptionXML(obj);
    EXPECT_TRUE(p->GetPicture()->IsEmpty());
    EXPECT_EQ(p->GetWidth(), 7.25f);
}

// ---- attributes by kind ---------------------------------------------------------------------

struct AttrCase
{
    const char* name;
    TGrfAttrKind kind;
    QVariant value;
    // What is read back may differ from what was set in type and form: text goes in and a number
    // comes out.
    QVariant read;
};
void PrintTo(const AttrCase& c, std::ostream* os) { *os << c.name; }

class PictureAttributes : public ::testing::TestWithParam<AttrCase>
{};

TEST_P(PictureAttributes, SetAndRead)
{
    auto p = NewPicture();
    // Width 3 and gamma 2 are what the "keeps" cases must find again after a text that is not a
    // number.
    p->SetWidth(3);
    p->SetGamma(2);
    p->SetAttributeByKind(GetParam().kind, GetParam().value);
    EXPECT_EQ(p->GetAttributeByKind(GetParam().kind), GetParam().read);
}

// A border width without a unit is not kept like the bad numbers but becomes 0 m, and one with a
// unit comes back in normal form: "1,5 PX" as "1.5 px". The fractions used are exact in float, so
// they equal the double read back.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PictureAttributes,
    ::testing::Values(AttrCase{"file_name", akPictureSrcFileName, QStringLiteral("a.jpg"), QStringLiteral("a.jpg")},
                      AttrCase{"width_comma", akPictureWidth, QStringLiteral("12,5"), 12.5},
                      AttrCase{"width_not_a_number_keeps", akPictureWidth, QStringLiteral("x"), 3.0},
                      AttrCase{"height", akPictureHeight, QStringLiteral("-4"), -4.0},
                      AttrCase{"rotation", akPictureRotation, QStringLiteral("0.5"), 0.5},
                      AttrCase{"skew", akPictureSkew, QStringLiteral("0.25"), 0.25},
                      AttrCase{"monochrome", akPictureMonochromeUse, true, true},
                      AttrCase{"monochrome_colour", akPictureMonochromeColor, 5, 5},
                      AttrCase{"brightness", akPictureBrightness, QStringLiteral("0,5"), 0.5},
                      AttrCase{"contrast", akPictureContrast, QStringLiteral("-0.25"), -0.25},
                      AttrCase{"gamma_not_a_number_keeps", akPictureGamma, QStringLiteral("?"), 2.0},
                      AttrCase{"opacity", akPictureOpacity, 77, 77},
                      AttrCase{"border_width", akLineWidth, QStringLiteral("1,5 PX"), QStringLiteral("1.5 px")},
                      AttrCase{"border_width_without_unit", akLineWidth, QStringLiteral("1.5"), QStringLiteral("0 m")},
                      AttrCase{"border_colour", akLineColor, 4, 4},
                      AttrCase{"border_opacity", akLineOpacity, 33, 33}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObjPicture, ReportsItsAttributeKindsButNotTheFileName)
{
    const TGrfAttrKinds k = NewPicture()->GetAttrKinds();
    for (const TGrfAttrKind Kind : {akStyle, akPictureWidth, akPictureOpacity, akLineWidth, akLineColor, akLineOpacity,
                                    akCrossOutKind, akLabelText, akLabelVertJustification, akLabelOpacity})
        EXPECT_TRUE(k.Contains(Kind)) << int(Kind);
    // The file name can be set and read by its kind, as the cases above show, and is still not
    // reported among the object's kinds.
    for (const TGrfAttrKind Kind : {akPictureSrcFileName, akLabelSymbolRotation, akFillingFgColor, akFontName})
        EXPECT_FALSE(k.Contains(Kind)) << int(Kind);
}

// ---- own attributes, zoom ---------------------------------------------------------------------

struct OwnCase
{
    const char* name;
    std::function<void(TOwnAttribs&)> set;
    TPictureDisplay expected;
};
void PrintTo(const OwnCase& c, std::ostream* os) { *os << c.name; }

class PictureOwnAttribs : public ::testing::TestWithParam<OwnCase>
{};

// Values are given for everything at first, but with no Use flag set; the case then switches flags
// on. A value whose flag is off must have no effect, apart from the monochrome setting, which
// always follows the filling colour's flag.
TEST_P(PictureOwnAttribs, Apply)
{
    auto p = NewPicture();
    p->SetMonochromeUse(true);
    p->SetMonochromeColor(2);
    TOwnAttribs a;
    a.OutlineWidth = TMapSize{2, muPixel};
    a.OutlineColor = 3;
    a.OutlineOpacity = 40;
    a.FillingColor = 5;
    a.FillingOpacity = 50;
    GetParam().set(a);
    p->SetOwnAttribs(a);
    EXPECT_EQ(p->GetDisplay(), GetParam().expected);
}

TPictureDisplay Mono(bool Use, TPaletteColor Colour)
{
    TPictureDisplay d;
    d.MonochromeUse = Use;
    d.MonochromeColor = Colour;
    return d;
}
TPictureDisplay AllOwn()
{
    // The outline attributes go to the border, the filling colour becomes the monochrome colour,
    // and the filling opacity becomes that of the whole picture.
    TPictureDisplay d = Mono(true, 5);
    d.BorderWidth = TMapSize{2, muPixel};
    d.BorderColor = 3;
    d.BorderOpacity = 40;
    d.Opacity = 50;
    return d;
}

// With no filling colour in use the flag goes off but colour 2 stays stored, so the first case
// expects Mono(false, 2) and not colour 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureOwnAttribs,
    ::testing::Values(OwnCase{"none_in_use_turns_monochrome_off", [](TOwnAttribs&) {}, Mono(false, 2)},
                      OwnCase{"filling_colour_is_the_one_colour", [](TOwnAttribs& a) { a.UseFillingColor = true; },
                              Mono(true, 5)},
                      OwnCase{"all_in_use",
                              [](TOwnAttribs& a) {
                                  a.UseOutlineWidth = a.UseOutlineColor = a.UseOutlineOpacity = true;
                                  a.UseFillingColor = a.UseFillingOpacity = true;
                              },
                              AllOwn()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObjPicture, ZoomScalesOnlyABorderInMetres)
{
    auto p = NewPicture();
    // A width in metres belongs to the map and grows with it: 0.5 x 3 = 1.5. A width in points is
    // left as it is.
    p->SetBorderWidth(TMapSize{0.5, muMeter});
    p->ZoomDisplayAttribs(3);
    EXPECT_EQ(p->GetBorderWidth(), (TMapSize{1.5, muMeter}));
    p->SetBorderWidth(TMapSize{0.5, muPoint});
    p->ZoomDisplayAttribs(3);
    EXPECT_EQ(p->GetBorderWidth(), (TMapSize{0.5, muPoint}));
}

// ---- aspect, border, geometry -------------------------------------------------------------------

TEST(ObjPicture, KeepAspectFollowsThePixels)
{
    auto p = NewPicture();
    p->SetWidth(20);
    EXPECT_TRUE(p->IsAspect()) << "an empty picture";
    LoadPicture(*p, Encoded(Pattern(400, 300), "png"));
    p->SetHeight(20);
    EXPECT_FALSE(p->IsAspect());
    // The width is kept and the height recomputed from the pixels: 20 x 300 / 400 = 15. With no
    // picture or no width there is no ratio to compare, and IsAspect() answers true.
    p->KeepAspect();
    EXPECT_FLOAT_EQ(p->GetHeight(), 15);
    EXPECT_TRUE(p->IsAspect());
    p->SetWidth(0);
    EXPECT_TRUE(p->IsAspect()) << "no width";
}

std::shared_ptr<TObjPicture> Placed(double Y = 100, double X = 200, float W = 20, float H = 10)
{
    auto p = NewPicture();
    p->SetOrigin(TMapCoordF(Y, X));
    p->SetWidth(W);
    p->SetHeight(H);
    return p;
}

TEST(ObjPicture, TheBorderIsCentredOnTheOrigin)
{
    auto p = Placed();
    // The width runs along Y and the height along X: 100 ± 10 and 200 ± 5. The first two corners
    // form the edge with the smaller X, on which the picture's top row lies.
    EXPECT_EQ(p->Border(), (TDynCoordFArray{TMapCoordF(90, 195), TMapCoordF(110, 195), TMapCoordF(110, 205),
                                            TMapCoordF(90, 205)}));
    EXPECT_DOUBLE_EQ(p->AreaSize(), 200);
    const TLines contour = p->BasicContour();
    // The contour is the border closed by repeating its first corner, hence 5 points, and then the
    // origin as a line of a single point.
    ASSERT_EQ(contour.size(), 2);
    EXPECT_EQ(contour[0].size(), 5);
    EXPECT_EQ(contour[0].first(), contour[0].last());
    EXPECT_EQ(contour[1], TDynCoordFArray{TMapCoordF(100, 200)});
    const TMapRectF r = p->Rect(0);
    // Takes the smaller and the larger value, so the test does not depend on which corner of the
    // rectangle is P1.
    EXPECT_DOUBLE_EQ(std::min(r.P1.Y, r.P2.Y), 90);
    EXPECT_DOUBLE_EQ(std::max(r.P1.X, r.P2.X), 205);
    EXPECT_TRUE(p->AsPileElements().isEmpty()) << "pictures have no pile form";
}

struct ShareCase
{
    const char* name;
    float width;
    TDynCoordFArray area;
    double share;
};
void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.name; }

class PictureInArea : public ::testing::TestWithParam<ShareCase>
{};

// The result is the part of the picture's own area that lies inside. The picture spans Y 90 to 110
// and WestHalf ends at 100, so half of it is in. Without a width there is no area to divide by,
// and the share is 0.
TEST_P(PictureInArea, Share)
{
    auto p = Placed(100, 200, GetParam().width, 10);
    EXPECT_NEAR(p->InArea({GetParam().area}), GetParam().share, 1e-9);
}

const TDynCoordFArray WestHalf{TMapCoordF(0, 0), TMapCoordF(100, 0), TMapCoordF(100, 400), TMapCoordF(0, 400)};

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureInArea,
    ::testing::Values(ShareCase{"half_inside", 20, WestHalf, 0.5},
                      ShareCase{"wholly_inside", 20,
                                {TMapCoordF(0, 0), TMapCoordF(300, 0), TMapCoordF(300, 400), TMapCoordF(0, 400)}, 1},
                      ShareCase{"outside", 20,
                                {TMapCoordF(500, 0), TMapCoordF(600, 0), TMapCoordF(600, 400), TMapCoordF(500, 400)}, 0},
                      ShareCase{"no_width", 0, WestHalf, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObjPicture, OverlapIsTheShareUnderAnotherPicture)
{
    RegisterGrfObjectClasses();
    auto a = Placed(100, 200, 20, 10);
    auto b = Placed(110, 200, 20, 10);
    // The first picture spans Y 90 to 110 and the second 100 to 120, so they share 10 of 20 m. The
    // share is of the object asked: the 40 x 40 picture covers it wholly and gives 1, although it
    // takes up only an eighth of that picture.
    EXPECT_NEAR(a->Overlap(*b), 0.5, 1e-9);
    EXPECT_NEAR(a->Overlap(*Placed(100, 200, 40, 40)), 1, 1e-9);
    const IMapObjectPtr point = CreateMapObjectByKind(1);
    // The cast to IGrfObject in the argument would throw std::bad_cast if it failed, so the
    // expected error is raised inside Overlap(), which does not take an object of another kind.
    EXPECT_THROW(a->Overlap(dynamic_cast<IGrfObject&>(*point)), EIntfCastError);
}

struct TranCase
{
    const char* name;
    std::function<void(TTransformation&)> make;
    float width;
    TMapCoordF origin;
    double rotation, w, h;
};
void PrintTo(const TranCase& c, std::ostream* os) { *os << c.name; }

class PictureTransformation : public ::testing::TestWithParam<TranCase>
{};

// The object has no matrix of its own: a transformation must be expressed as a new origin,
// rotation, width and height. The origin is held to 1e-9, the others more loosely because they are
// stored as floats.
TEST_P(PictureTransformation, TakesTheFrameApart)
{
    auto p = Placed(100, 200, GetParam().width, 10);
    TTransformation T;
    GetParam().make(T);
    p->Transformation(T);
    EXPECT_NEAR(p->GetOrigin().Y, GetParam().origin.Y, 1e-9);
    EXPECT_NEAR(p->GetOrigin().X, GetParam().origin.X, 1e-9);
    EXPECT_NEAR(p->GetRotation(), GetParam().rotation, 1e-6);
    EXPECT_NEAR(p->GetWidth(), GetParam().w, 1e-5);
    EXPECT_NEAR(p->GetHeight(), GetParam().h, 1e-5);
}

// Doubling about (0, 0) takes the centre from (100, 200) to (200, 400) and 20 x 10 to 40 x 20. A
// mirroring cannot be a rotation, so it is kept as a negative height of -10. A picture without a
// width has no frame to take apart: its origin moves to (200, 600) and its height stays 10, not
// 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureTransformation,
    ::testing::Values(
        TranCase{"scale_2", [](TTransformation& T) { T.Zoom(TMapCoordF(0, 0), 2, 2); }, 20, TMapCoordF(200, 400), 0,
                 40, 20},
        TranCase{"quarter_turn", [](TTransformation& T) { T.Rotation(TMapCoordF(100, 200), Pi / 2); }, 20,
                 TMapCoordF(100, 200), Pi / 2, 20, 10},
        TranCase{"mirror_gives_negative_height", [](TTransformation& T) { T.Zoom(TMapCoordF(100, 200), 1, -1); }, 20,
                 TMapCoordF(100, 200), 0, 20, -10},
        TranCase{"no_width_moves_only_the_origin", [](TTransformation& T) { T.Zoom(TMapCoordF(0, 0), 2, 3); }, 0,
                 TMapCoordF(200, 600), 0, 0, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObjPicture, AssignDuplicatesThePicture)
{
    RegisterGrfObjectClasses();
    auto a = Placed();
    LoadPicture(*a, Png2x2());
    a->SetDisplay(FullDisplay());
    a->SetSrcFileName(QStringLiteral("x.png"));
    auto b = NewPicture();
    b->Assign(*a);
    EXPECT_EQ(b->GetDisplay(), FullDisplay());
    EXPECT_EQ(b->Border(), a->Border());
    EXPECT_EQ(PictureBytesOf(*b), Png2x2());
    // Clearing the source shows whether the two objects share one picture; with a shared one, b
    // would now be empty too.
    a->GetPicture()->Clear();
    EXPECT_FALSE(b->GetPicture()->IsEmpty()) << "a copy of its own";
    const IMapObjectPtr point = CreateMapObjectByKind(1);
    // Assigning from another kind of object is an error and not a partial copy.
    EXPECT_THROW(b->Assign(*point), EIntfCastError);
}

} // namespace

} // namespace objpicturetest
