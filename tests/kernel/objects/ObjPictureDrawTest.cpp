// Pictures drawn on rendered images: the image's top edge to the north and
// turned with the view, the colour adjustments handed to the canvas, the
// border, the filled border of the erase, mask and highlight modes, pictures
// that are not drawn, errors written to the log only, and the pictogram of
// previews.
#include "PointTestSupport.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjPicture.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"

#include <QBuffer>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace objpicturedrawtest {

using namespace objtest;

namespace {

// Draws pictures through a canvas that notes what it is asked to do and still paints on a 200 x
// 200 image, so a test can check the calls, the pixels or both. The fixture supplies a standard
// picture of 120 x 120 m centred on the view, and the tests change one property of it before they
// draw. Where pixels are read, the canvas lives in an inner block and is gone before the image is
// looked at. Positions on a turned view are converted with a second projection that must repeat
// the canvas's own settings.
constexpr double Pi = std::numbers::pi;
// Written as alpha, red, green, blue. Red is both the test image's top row and what palette colour
// 1 gives, and Green is what palette colour 2 gives, the border colour that Picture() sets.
constexpr uint32_t Black = 0xFF000000u, Red = 0xFFFF0000u, Green = 0xFF00FF00u;
constexpr uint32_t Background = 0xFFFFFFF0u; // the recording canvas's

// An 8 x 8 PNG: the top row red, the rest blue.
QByteArray RedTopPng()
{
    // Only one row of eight differs, so a picture drawn upside down or turned by a quarter shows
    // at once: the red would lie along another edge. PNG is lossless, so the colours can be
    // compared exactly after scaling.
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 255));
    for (int x = 0; x < 8; ++x)
        img.setPixel(x, 0, qRgb(255, 0, 0));
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot stand
    // in a function that returns one.
    EXPECT_TRUE(img.save(&b, "PNG"));
    return b.data();
}

// What the canvas was asked to draw as a picture.
struct TPictureCall
{
    TMapCoordF Origin;
    double Width, Height, Skew, Rotation;
    // All bits set (ffffffff) stands for natural colours; another value is the one colour the
    // picture is to be drawn in.
    uint32_t MonoColor;
    float Brightness, Contrast, Gamma;
    uint8_t Alpha;
};

// Adds the arguments of picture calls to what the base class records. It also forwards the call to
// the base, so the picture really lands on the image and pixel tests can use the same canvas.
class TPictureCanvas : public TRecordingCanvas
{
public:
    using TRecordingCanvas::TRecordingCanvas;
    void DrawPicture(const IPicturePtr& Picture, const TMapCoordF& Origin, double Width, double Height, double Skew,
                     double Rotation, uint32_t MonoColor, float Brightness, float Contrast, float Gamma,
                     uint8_t Alpha) override
    {
        // Thrown before anything is noted, so a failed call leaves neither a "picture" entry in
        // Calls nor an item in Pictures.
        if (Fail)
            throw Exception(QStringLiteral("obrázek poškozen"));
        // Entered in the same list as the base class's fills and polygons, which lets the mode
        // tests check that the border comes after the picture.
        Calls << QStringLiteral("picture");
        Pictures.append(
            TPictureCall{Origin, Width, Height, Skew, Rotation, MonoColor, Brightness, Contrast, Gamma, Alpha});
        TRecordingCanvas::DrawPicture(Picture, Origin, Width, Height, Skew, Rotation, MonoColor, Brightness, Contrast,
                                      Gamma, Alpha);
    }
    QList<TPictureCall> Pictures;
    bool Fail = false;
};

// A view of 200 x 200 pixels of one metre each about (1000, 1000).
class PictureDraw : public TDrawServicesTest
{
protected:
    void SetUp() override
    {
        TDrawServicesTest::SetUp();
        RegisterGrfObjectClasses();
        // A QImage made from a size alone has undefined pixels. Clearing it makes alpha 0 mean
        // "nothing was drawn here", on which the tests for untouched areas depend.
        Image.fill(Qt::transparent);
    }
    // Eight image rows over 120 m make 15 m a row, so the red strip is 15 pixels deep in this
    // view. The Idt set here is the 7/2/0/8 that the log test expects in its message.
    std::shared_ptr<TObjPicture> Picture()
    {
        auto p = NewMapObject<TObjPicture>();
        p->SetIdt(TGrfIdt::Make(7, 2, 0, 8));
        p->GetPicture()->LoadFromStream(NewMemoryIStream(RedTopPng()));
        EXPECT_FALSE(p->GetPicture()->IsEmpty());
        p->SetOrigin(TMapCoordF(1000, 1000));
        p->SetWidth(120);
        p->SetHeight(120);
        p->SetBorderColor(2);
        return p;
    }
    QRgb PixelAt(const TMapCoordF& C, float ViewRotation) const
    {
        // Must be given the same size, centre, scale and rotation as the canvas that drew the
        // image, otherwise the pixel looked up belongs to another place on the map. The canvas's
        // own projection is already gone when this is called.
        auto P = TMapProjection::Create(200, 200);
        P->SetProjection(25.4, TMapCoordF(1000, 1000), 1000, ViewRotation);
        return Image.pixel(P->TransformR2W(C));
    }

    QImage Image{200, 200, QImage::Format_ARGB32_Premultiplied};
};

// The point at share t of the way from A to B: 0 gives A, 1 gives B, 0.5 the middle. TMapCoordF
// takes Y before X.
TMapCoordF Between(const TMapCoordF& A, const TMapCoordF& B, double t)
{
    return TMapCoordF(A.Y + (B.Y - A.Y) * t, A.X + (B.X - A.X) * t);
}

// ---- the image on the map -------------------------------------------------------------------

struct ViewCase
{
    const char* name;
    // Rotation of the view, in radians. The other angle turns the picture itself on the map, so
    // the two can be tested apart.
    float view;
    float rotation;
};
// gtest finds this overload through the parameter's namespace and prints the name in its messages;
// without it a failure would show the struct's raw bytes.
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

// PictureDraw is a plain fixture, so the parameter comes in through WithParamInterface as a second
// base.
class PictureOnTheView : public PictureDraw, public ::testing::WithParamInterface<ViewCase>
{};

TEST_P(PictureOnTheView, TheTopRowLiesAlongTheBordersFirstEdge)
{
    auto p = Picture();
    p->SetRotation(GetParam().rotation);
    {
        TPictureCanvas MC(&Image);
        MC.Projection()->SetProjection(25.4, TMapCoordF(1000, 1000), 1000, GetParam().view);
        p->DrawBody(MC, Cfg, dmNormal);
    }
    // The border is in map coordinates and does not know the view; PixelAt brings the view's
    // rotation in afterwards.
    const TDynCoordFArray B = p->Border();
    // A point just inside the middle of the top edge (the first two corners)
    // and one just inside the opposite edge.
    const TMapCoordF Top = Between(Between(B[0], B[1], 0.5), Between(B[3], B[2], 0.5), 0.04);
    const TMapCoordF Bottom = Between(Between(B[0], B[1], 0.5), Between(B[3], B[2], 0.5), 0.9);
    EXPECT_EQ(ColorHex(PixelAt(Top, GetParam().view)), ColorHex(Red));
    EXPECT_EQ(ColorHex(PixelAt(Bottom, GetParam().view)), ColorHex(0xFF0000FFu));
}

INSTANTIATE_TEST_SUITE_P(Views, PictureOnTheView,
                         ::testing::Values(ViewCase{"unrotated", 0, 0}, ViewCase{"view_turned", float(Pi / 2), 0},
                                           ViewCase{"view_turned_a_little", 0.4f, 0},
                                           ViewCase{"picture_turned", 0, 0.7f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureDraw, OnAnUnrotatedViewRedIsAtTheNorth)
{
    auto p = Picture();
    {
        TPictureCanvas MC(&Image);
        p->DrawBody(MC, Cfg, dmNormal);
    }
    // The picture spans pixels 40 to 159; its top rows are red.
    EXPECT_EQ(ColorHex(Image.pixel(100, 42)), ColorHex(Red));
    // Centre pixel 100 and half a side of 60 pixels put the picture between 40 and 160. Row 42 is
    // in the red strip (40 to 54), row 150 in the blue and row 20 above the picture.
    EXPECT_EQ(ColorHex(Image.pixel(100, 150)), ColorHex(0xFF0000FFu));
    EXPECT_EQ(qAlpha(Image.pixel(100, 20)), 0) << "nothing outside";
}

// One object is drawn twice on one canvas, first in its natural colours and then as monochrome, so
// Pictures[0] and Pictures[1] differ by the monochrome settings alone.
TEST_F(PictureDraw, TheCanvasGetsThePlacementAndTheColourAdjustments)
{
    auto p = Picture();
    p->SetSkew(0.25f);
    p->SetRotation(0.5f);
    p->SetBrightness(0.1f);
    p->SetContrast(0.2f);
    p->SetGamma(1.3f);
    p->SetOpacity(200);
    TPictureCanvas MC(&Image);
    p->DrawBody(MC, Cfg, dmNormal);
    p->SetMonochromeUse(true);
    p->SetMonochromeColor(1);
    p->DrawBody(MC, Cfg, dmNormal);
    ASSERT_EQ(MC.Pictures.size(), 2);
    const TPictureCall& c = MC.Pictures[0];
    EXPECT_EQ(c.Origin, TMapCoordF(1000, 1000));
    EXPECT_EQ(c.Width, 120);
    // 0.25 is exact in float and double, so plain equality holds; 0.1, 0.2 and 1.3 are not, and
    // need the float comparison.
    EXPECT_EQ(c.Skew, 0.25);
    EXPECT_FLOAT_EQ(c.Rotation, 0.5);
    EXPECT_EQ(ColorHex(c.MonoColor), QStringLiteral("ffffffff")) << "natural colours";
    EXPECT_FLOAT_EQ(c.Brightness, 0.1f);
    EXPECT_FLOAT_EQ(c.Contrast, 0.2f);
    EXPECT_FLOAT_EQ(c.Gamma, 1.3f);
    EXPECT_EQ(c.Alpha, 200);
    EXPECT_EQ(ColorHex(MC.Pictures[1].MonoColor), ColorHex(Red)) << "palette colour 1, opaque";
}

// The picture's own monochrome flag is not set here: the filling colour of the monostyle in the
// configuration is enough to give the canvas one colour, and its filling opacity of 90 arrives as
// the alpha.
TEST_F(PictureDraw, AMonostyleFillingMakesItMonochrome)
{
    Cfg.Obj.Monostyle.Use = true;
    Cfg.Obj.Monostyle.OwnAttribs.UseFillingColor = true;
    Cfg.Obj.Monostyle.OwnAttribs.FillingColor = 3;
    Cfg.Obj.Monostyle.OwnAttribs.UseFillingOpacity = true;
    Cfg.Obj.Monostyle.OwnAttribs.FillingOpacity = 90;
    auto p = Picture();
    TPictureCanvas MC(&Image);
    p->DrawBody(MC, Cfg, dmNormal);
    ASSERT_EQ(MC.Pictures.size(), 1);
    EXPECT_NE(MC.Pictures[0].MonoColor, 0xFFFFFFFFu);
    EXPECT_EQ(MC.Pictures[0].Alpha, 90);
}

// ---- border and modes -----------------------------------------------------------------------

struct ModeCase
{
    const char* name;
    TDrawMode mode;
    TMapSize border;
    // The expected calls in drawing order, each with the colour as eight hex digits, alpha first.
    QStringList calls;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class PictureDrawModes : public PictureDraw, public ::testing::WithParamInterface<ModeCase>
{};

// The paint colours are chosen to be unlike each other, so a mode that took its filling or outline
// from the wrong place would show in the recorded colour.
TEST_P(PictureDrawModes, DrawOrFillTheBorder)
{
    Paint->Ident->Rec.FillingColor = 0xFF112233u;
    Paint->Ident->Rec.OutlineColor = 0xFF445566u;
    Paint->Located->Rec.FillingColor = 0xFF778899u;
    Paint->Selected->Rec.FillingColor = 0xFFAABBCCu;
    auto p = Picture();
    p->SetBorderWidth(GetParam().border);
    TPictureCanvas MC(&Image);
    p->DrawBody(MC, Cfg, GetParam().mode);
    EXPECT_EQ(MC.Calls, GetParam().calls);
    // Polygons must follow the picture's border exactly, corner for corner. In modes that record
    // no line the loop has nothing to check.
    for (const TDynCoordFArray& ring : MC.Lines)
        EXPECT_EQ(ring, p->Border());
}

const TMapSize NoBorder{0, muPoint}, Border2{2, muPixel};

// A border width of 0 draws no outline in normal mode, yet the highlight modes outline the picture
// in spite of it. Ident has an outline colour of its own, while located and select share
// HighlightOutline.
INSTANTIATE_TEST_SUITE_P(
    Modes, PictureDrawModes,
    ::testing::Values(
        ModeCase{"normal_without_border", dmNormal, NoBorder, {QStringLiteral("picture")}},
        ModeCase{"normal_with_border",
                 dmNormal,
                 Border2,
                 {QStringLiteral("picture"), QStringLiteral("polygon ") + ColorHex(Green)}},
        ModeCase{"print_with_border",
                 dmPrint,
                 Border2,
                 {QStringLiteral("picture"), QStringLiteral("polygon ") + ColorHex(Green)}},
        ModeCase{"erase_fills_in_background", dmErase, NoBorder, {QStringLiteral("fill ") + ColorHex(Background)}},
        ModeCase{"mask_fills_black", dmMask, NoBorder, {QStringLiteral("fill ") + ColorHex(Black)}},
        ModeCase{"ident_fills_and_outlines",
                 dmIdent,
                 NoBorder,
                 {QStringLiteral("fill ff112233"), QStringLiteral("polygon ff445566")}},
        ModeCase{"located_fills_and_outlines",
                 dmLocated,
                 NoBorder,
                 {QStringLiteral("fill ff778899"), QStringLiteral("polygon ") + ColorHex(HighlightOutline)}},
        ModeCase{"select_fills_and_outlines",
                 dmSelect,
                 NoBorder,
                 {QStringLiteral("fill ffaabbcc"), QStringLiteral("polygon ") + ColorHex(HighlightOutline)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureDraw, MaskModePaintsTheWholeBorderBlack)
{
    auto p = Picture();
    p->SetRotation(0.3f);
    {
        TPictureCanvas MC(&Image);
        p->DrawBody(MC, Cfg, dmMask);
    }
    EXPECT_EQ(ColorHex(Image.pixel(100, 100)), ColorHex(Black));
    // A share of 0.05 along the diagonal from corner 0 to corner 2 is 6 m inside both edges of the
    // turned square. Black there shows that the fill follows the rotation. Pixel (2, 2) is about
    // 138 pixels from the centre, beyond the square's half diagonal of about 85.
    EXPECT_EQ(ColorHex(PixelAt(Between(p->Border()[0], p->Border()[2], 0.05), 0)), ColorHex(Black));
    EXPECT_EQ(qAlpha(Image.pixel(2, 2)), 0);
}

// ---- pictures that are not drawn ----------------------------------------------------------------

struct NotDrawnCase
{
    const char* name;
    // Changes the standard picture into one that must not be drawn. It runs after Picture() has
    // set everything, so the one change is the sole reason for drawing nothing.
    std::function<void(TObjPicture&)> make;
};
void PrintTo(const NotDrawnCase& c, std::ostream* os) { *os << c.name; }

class PictureNotDrawn : public PictureDraw, public ::testing::WithParamInterface<NotDrawnCase>
{};

TEST_P(PictureNotDrawn, InAnyMode)
{
    auto p = Picture();
    GetParam().make(*p);
    {
        TPictureCanvas MC(&Image);
        // The four modes share one canvas without clearing it, so a single call from one of them
        // makes the list non-empty.
        for (TDrawMode Mode : {dmNormal, dmMask, dmErase, dmSelect})
            p->DrawBody(MC, Cfg, Mode);
        EXPECT_TRUE(MC.Calls.isEmpty()) << MC.Calls.join(u',').toStdString();
    }
    // A sample of every fourth pixel both ways, 2500 points. ASSERT stops at the first painted one
    // and so avoids a flood of messages.
    for (int y = 0; y < Image.height(); y += 4)
        for (int x = 0; x < Image.width(); x += 4)
            ASSERT_EQ(qAlpha(Image.pixel(x, y)), 0) << x << "," << y;
}

// An origin counts as unset not only at exactly (0, 0) but also 0.00005 away from it, with either
// sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureNotDrawn,
    ::testing::Values(NotDrawnCase{"at_zero_zero", [](TObjPicture& p) { p.SetOrigin(TMapCoordF(0, 0)); }},
                      NotDrawnCase{"near_zero_zero", [](TObjPicture& p) { p.SetOrigin(TMapCoordF(0.00005, -0.00005)); }},
                      NotDrawnCase{"zero_width", [](TObjPicture& p) { p.SetWidth(0); }},
                      NotDrawnCase{"zero_height", [](TObjPicture& p) { p.SetHeight(0); }},
                      NotDrawnCase{"empty_picture", [](TObjPicture& p) { p.GetPicture()->Clear(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// DrawBody must catch the exception itself: it neither reaches the caller nor appears among the
// shown messages, and the log line carries the object's Idt and the exception's text.
TEST_F(PictureDraw, AnErrorGoesToTheLogOnly)
{
    karbo::test::LogCapture Log;
    TShownMessages Shown;
    auto p = Picture();
    TPictureCanvas MC(&Image);
    MC.Fail = true;
    EXPECT_NO_THROW(p->DrawBody(MC, Cfg, dmNormal));
    EXPECT_EQ(Log.Lines(mtErr),
              QStringList{QStringLiteral("TObjPicture: Error in Draw (Idt: 7/2/0/8; text: obrázek poškozen)")});
    EXPECT_TRUE(Shown.Texts.isEmpty());
    EXPECT_FALSE(MC.Calls.contains(QStringLiteral("snap 1000000 1000000"))) << "pictures report no snap point";
}

// ---- the sample ---------------------------------------------------------------------------------

TEST_F(PictureDraw, TheSampleIsAPictogramWhateverThePicture)
{
    auto p = Picture();
    QImage Other(200, 200, QImage::Format_ARGB32_Premultiplied);
    Other.fill(Qt::transparent);
    {
        TPictureCanvas MC(&Image);
        p->DrawSample(MC);
        // The pale field comes first and the grey shapes after it; in the reverse order the field
        // would tint the grey and the exact count of ff808080 below would suffer.
        EXPECT_EQ(MC.Calls, (QStringList{QStringLiteral("fill 40ffff00"), QStringLiteral("fill ff808080")}));
        EXPECT_TRUE(MC.Pictures.isEmpty()) << "the image itself is not drawn";
    }
    auto q = Picture();
    q->GetPicture()->LoadFromStream(NewMemoryIStream(QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==")));
    ASSERT_FALSE(q->GetPicture()->IsEmpty());
    {
        TPictureCanvas MC(&Other);
        q->DrawSample(MC);
    }
    // QImage's equality compares the pixels, so two objects with different pictures must give the
    // same result throughout.
    EXPECT_EQ(Image, Other) << "the same pictogram";
    // Grey hill and sun on a pale field.
    int grey = 0, pale = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            const QRgb c = Image.pixel(x, y);
            grey += c == 0xFF808080u;
            // Pale pixels are told by their alpha of 0x40 alone, the grey ones by the full opaque
            // colour. The limits of 100 are loose, so the pictogram's exact shape is not fixed
            // here.
            pale += qAlpha(c) == 0x40;
        }
    EXPECT_GT(grey, 100);
    EXPECT_GT(pale, 100);
}

// The pictogram stands for a loaded picture, so after Clear() the sample draws not even the pale
// field.
TEST_F(PictureDraw, TheSampleOfAnEmptyPictureIsNothing)
{
    auto p = Picture();
    p->GetPicture()->Clear();
    TPictureCanvas MC(&Image);
    p->DrawSample(MC);
    EXPECT_TRUE(MC.Calls.isEmpty());
}

} // namespace

} // namespace objpicturedrawtest
