// Texts drawn on rendered images: the canvas font and colours of every draw
// mode, the angle under the symbol rotation modes, the drawn pixels inside
// the measured polygon, the origin kept under a new justification, the
// sample, the snap point of window canvases, errors written to the log only,
// and the pile text.
#include "PointTestSupport.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjText.h"
#include "kernel/objects/PilePoint.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"

#include <QPolygonF>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace objtextdrawtest {

using namespace objtest;

namespace {

// Values are 0xAARRGGBB with full alpha. The normal and print rows expect Red for colour index 1
// and Green for index 2, the indexes that Text() gives to the filling and the outline.
constexpr uint32_t Black = 0xFF000000u, Red = 0xFFFF0000u, Green = 0xFF00FF00u;
constexpr uint32_t Background = 0xFFFFFFF0u; // the recording canvas's

// A view of 200 x 200 pixels of one metre each about (1000, 1000).
class TextDraw : public TDrawServicesTest
{
protected:
    void SetUp() override
    {
        TDrawServicesTest::SetUp();
        RegisterGrfObjectClasses();
        // A QImage built from a size alone holds undefined pixels. Without this fill Painted()
        // could report pixels that no test has drawn.
        Image.fill(Qt::transparent);
    }
    // The identifier's parts come back in later expectations: 4/3/1/77 in the logged error, and
    // level 3, specification 1 and number 77 in the pile text. No justification is set here; the
    // justified origin test relies on the default being left and top.
    std::shared_ptr<TObjText> Text(const QString& Content = QStringLiteral("Náměstí"))
    {
        auto t = NewMapObject<TObjText>();
        t->SetIdt(TGrfIdt::Make(4, 3, 1, 77));
        t->SetOrigin(TMapCoordF(960, 1010));
        t->SetHeight(TMapSize{20, muMeter});
        t->SetText(Content);
        t->SetFillingColor(1);
        t->SetOutlineColor(2);
        return t;
    }
    // At 25.4 pixels per inch a pixel is one millimetre, which at 1:1000 is one metre on the map.
    // Pixel counts and metres can therefore be compared directly.
    std::shared_ptr<IMapProjection> View(float Rotation = 0)
    {
        auto P = TMapProjection::Create(200, 200);
        P->SetProjection(25.4, TMapCoordF(1000, 1000), 1000, Rotation);
        return P;
    }
    // The painted pixels of the image.
    QList<QPoint> Painted() const
    {
        QList<QPoint> result;
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x)
                if (qAlpha(Image.pixel(x, y)) > 0)
                    result << QPoint(x, y);
        return result;
    }

    QImage Image{200, 200, QImage::Format_ARGB32_Premultiplied};
};

// Plain distance in map units. TMapCoordF takes Y first and X second, the order to keep when
// reading the coordinates in these tests.
double Distance(const TMapCoordF& A, const TMapCoordF& B) { return std::hypot(A.Y - B.Y, A.X - B.X); }

// ---- colours by mode ------------------------------------------------------------------------

struct ModeCase
{
    const char* name;
    TDrawMode mode;
    // Colours expected on the canvas, outline first. The palette rows thus read Green, Red
    // although Text() sets the filling before the outline.
    uint32_t outline, filling;
};
// GoogleTest finds this by its name and prints the case name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class TextDrawModes : public TextDraw, public ::testing::WithParamInterface<ModeCase>
{};

TEST_P(TextDrawModes, ColoursTheFont)
{
    // Three different colours, so that a mode taking the wrong style's colour fails. Only
    // OutlineColor is set, and the ident, located and select rows expect that one colour for the
    // filling as well.
    Paint->Ident->Rec.OutlineColor = 0xFF010203u;
    Paint->Located->Rec.OutlineColor = 0xFF040506u;
    Paint->Selected->Rec.OutlineColor = 0xFF070809u;
    auto t = Text();
    t->SetOutlineWidth(TMapSize{1, muPixel});
    TTextCanvas MC(&Image);
    t->DrawBody(MC, Cfg, GetParam().mode);
    ASSERT_EQ(MC.Strings.size(), 1);
    EXPECT_EQ(ColorHex(MC.Strings[0].OutlineColor), ColorHex(GetParam().outline));
    EXPECT_EQ(ColorHex(MC.Strings[0].FillingColor), ColorHex(GetParam().filling));
    EXPECT_EQ(MC.Strings[0].OutlineWidth, (TMapSize{1, muPixel}));
    EXPECT_EQ(MC.Strings[0].Text, QStringLiteral("Náměstí"));
}

INSTANTIATE_TEST_SUITE_P(Modes, TextDrawModes,
                         ::testing::Values(ModeCase{"normal_palette", dmNormal, Green, Red},
                                           ModeCase{"print_palette", dmPrint, Green, Red},
                                           ModeCase{"erase_background", dmErase, Background, Background},
                                           ModeCase{"mask_black", dmMask, Black, Black},
                                           ModeCase{"ident", dmIdent, 0xFF010203u, 0xFF010203u},
                                           ModeCase{"located", dmLocated, 0xFF040506u, 0xFF040506u},
                                           ModeCase{"select", dmSelect, 0xFF070809u, 0xFF070809u}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextDraw, MaskModePaintsOnlyOpaqueBlack)
{
    auto t = Text();
    {
        TTextCanvas MC(&Image);
        t->DrawBody(MC, Cfg, dmMask);
    }
    const QList<QPoint> pixels = Painted();
    // Guards the loop below, which would pass without checking anything if nothing were painted.
    ASSERT_GT(pixels.size(), 30);
    int black = 0;
    for (const QPoint& p : pixels) {
        const QRgb c = Image.pixel(p);
        // qRgb sets the alpha byte to FF, so black comes out as 0xFF000000 and the mask reduces it
        // to 0. Edge pixels may vary in alpha but must have no colour of their own.
        EXPECT_EQ(qRgb(qRed(c), qGreen(c), qBlue(c)) & 0xFFFFFF, 0) << p.x() << "," << p.y();
        black += qAlpha(c) == 255;
    }
    EXPECT_GT(black, 10) << "the glyphs' inside is opaque";
}

TEST_F(TextDraw, AMonostyleOutlineForNormalTextsIsNoOutline)
{
    // The text adaptation is still at its default for the first drawing, which must give width 0
    // rather than the monostyle's 3 pixels or the text's own 1 pixel.
    Cfg.Obj.Monostyle.Use = true;
    Cfg.Obj.Monostyle.OwnAttribs.UseOutlineWidth = true;
    Cfg.Obj.Monostyle.OwnAttribs.OutlineWidth = TMapSize{3, muPixel};
    auto t = Text();
    t->SetOutlineWidth(TMapSize{1, muPixel});
    TTextCanvas MC(&Image);
    t->DrawBody(MC, Cfg, dmNormal);
    // With taOutline the monostyle width applies and is multiplied by the line zoom: 3 pixels x 2
    // = 6 pixels. Both drawings go to one canvas, so Strings keeps them in the order of the calls.
    Cfg.Obj.Monostyle.OwnAttribs.TextAdaptation = taOutline;
    Cfg.Obj.LineZoom = 2;
    t->DrawBody(MC, Cfg, dmNormal);
    ASSERT_EQ(MC.Strings.size(), 2);
    EXPECT_EQ(MC.Strings[0].OutlineWidth, (TMapSize{0, muMeter}));
    EXPECT_EQ(MC.Strings[1].OutlineWidth, (TMapSize{6, muPixel}));
}

// ---- angle and measuring --------------------------------------------------------------------

struct AngleCase
{
    const char* name;
    TSymbolRotation mode;
    float rotation;
    // Angle expected in the recorded string, not the angle seen on the screen. On a view turned by
    // 0.3 an upright text is recorded as -0.3.
    float drawn;
};
void PrintTo(const AngleCase& c, std::ostream* os) { *os << c.name; }

class TextDrawAngles : public TextDraw, public ::testing::WithParamInterface<AngleCase>
{};

TEST_P(TextDrawAngles, OnAViewTurnedBy03)
{
    Cfg.Obj.SymbolRotation = GetParam().mode;
    auto t = Text();
    t->SetRotation(GetParam().rotation);
    TTextCanvas MC(&Image);
    // The turn has to be set before DrawBody, because the expected upright angle depends on it.
    MC.Projection()->SetProjection(25.4, TMapCoordF(1000, 1000), 1000, 0.3f);
    t->DrawBody(MC, Cfg, dmNormal);
    ASSERT_EQ(MC.Strings.size(), 1);
    EXPECT_NEAR(MC.Strings[0].Rotation, GetParam().drawn, 1e-6);
}

// srNone discards the object's own angle, so 0 and 0.5 both give -0.3. srNonZeroAngle does so only
// for angle 0 and leaves 0.5 as it is, without taking off the view's turn.
INSTANTIATE_TEST_SUITE_P(Modes, TextDrawAngles,
                         ::testing::Values(AngleCase{"object_keeps_its_angle", srObject, 0.5f, 0.5f},
                                           AngleCase{"none_is_upright", srNone, 0.0f, -0.3f},
                                           AngleCase{"none_is_upright_whatever_the_angle", srNone, 0.5f, -0.3f},
                                           AngleCase{"nonzero_zero_is_upright", srNonZeroAngle, 0.0f, -0.3f},
                                           AngleCase{"nonzero_keeps_a_turn", srNonZeroAngle, 0.5f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextDraw, TheBoundPolygonIsMeasuredWithoutTheViewsTurn)
{
    Cfg.Obj.SymbolRotation = srNone;
    auto t = Text();
    // Under srNone the drawn angle follows the view's turn, as the angle cases show. The polygon
    // must not: corner by corner it has to equal the one measured on the unturned view.
    const TDynCoordFArray Turned = t->GetBoundPolygon(*View(0.3f), Cfg);
    const TDynCoordFArray Plain = t->GetBoundPolygon(*View(0), Cfg);
    // Four corners and the first one repeated to close the ring.
    ASSERT_EQ(Turned.size(), 5);
    EXPECT_EQ(Turned.first(), Turned.last()) << "closed";
    for (int i = 0; i < Turned.size(); ++i)
        EXPECT_LT(Distance(Turned[i], Plain[i]), 1e-6) << i;
    // Unturned: the sides run along the axes.
    for (int i = 0; i < 4; ++i) {
        const TMapCoordF& a = Turned[i];
        const TMapCoordF& b = Turned[i + 1];
        EXPECT_TRUE(std::fabs(a.Y - b.Y) < 1e-6 || std::fabs(a.X - b.X) < 1e-6) << i;
    }
}

TEST_F(TextDraw, TheDrawnPixelsLieInsideTheBoundPolygon)
{
    auto t = Text(QStringLiteral("Žluťoučký kůň"));
    t->SetRotation(0.6f);
    t->SetSkew(0.2f);
    t->SetOrigin(TMapCoordF(930, 1030));
    // Declared outside the block because it is measured with the canvas's own projection, while
    // the pixels are checked after the canvas is gone.
    TDynCoordFArray Polygon;
    {
        TTextCanvas MC(&Image);
        t->DrawBody(MC, Cfg, dmNormal);
        Polygon = t->GetBoundPolygon(*MC.Projection(), Cfg);
    }
    // Brings the polygon from map coordinates to pixels. This holds only while the canvas's
    // projection matches View(): same size, centre, scale and no turn.
    const auto P = View();
    QPolygonF Pixels;
    for (const TMapCoordF& c : Polygon) {
        const TPointF p = P->TransformR2WF(c);
        Pixels << QPointF(p.X, p.Y);
    }
    const QList<QPoint> painted = Painted();
    ASSERT_GT(painted.size(), 100);
    // Anti-aliasing may touch the pixel beside an edge.
    const auto Near = [&Pixels](const QPointF& c) {
        // Tries the point itself and its eight neighbours one pixel away; one hit inside the
        // polygon is enough.
        for (double dx : {-1.0, 0.0, 1.0})
            for (double dy : {-1.0, 0.0, 1.0})
                if (Pixels.containsPoint(c + QPointF(dx, dy), Qt::OddEvenFill))
                    return true;
        return false;
    };
    int outside = 0;
    for (const QPoint& p : painted)
        outside += !Near(QPointF(p.x() + 0.5, p.y() + 0.5));
    EXPECT_EQ(outside, 0);
}

TEST_F(TextDraw, JustifiedOriginKeepsTheTextInPlace)
{
    auto t = Text(QStringLiteral("Náměstí Míru"));
    const auto P = View();
    const TMapCoordF O = t->GetOrigin();
    const TMapCoordF Same = t->GetJustifiedOrigin(TJustification{jhLeft, jvTop}, *P, Cfg);
    EXPECT_LT(Distance(Same, O), 1e-9);
    const TMapCoordF Right = t->GetJustifiedOrigin(TJustification{jhRight, jvTop}, *P, Cfg);
    const TMapCoordF Centre = t->GetJustifiedOrigin(TJustification{jhCenter, jvTop}, *P, Cfg);
    EXPECT_EQ(t->GetJustification().Horz, jhLeft) << "the object is unchanged";
    // The other end of the block's top edge lies W along the writing
    // direction (east: towards smaller Y).
    const TDynCoordFArray Block = t->GetBoundPolygon(*P, Cfg);
    // Of the corners sharing the origin's X, the farthest one is the other end of the top edge.
    // This works because the text is not rotated, so that edge has a constant X.
    TMapCoordF End = O;
    for (const TMapCoordF& c : Block)
        if (std::fabs(c.X - O.X) < 1e-6 && Distance(c, O) > Distance(End, O))
            End = c;
    const double W = Distance(End, O);
    ASSERT_GT(W, 3 * 20.0) << "a text far wider than high";
    EXPECT_LT(End.Y, O.Y) << "written eastwards";
    EXPECT_LT(Distance(Right, End), 1e-6) << "moved by W";
    // If W were 80, the origin (960, 1010) would move to (880, 1010) for right and to (920, 1010)
    // for centre.
    EXPECT_LT(Distance(Centre, TMapCoordF((O.Y + End.Y) / 2, O.X)), 1e-6) << "moved by W/2";
}

// ---- sample, snap point, errors, pile ---------------------------------------------------------

TEST_F(TextDraw, TheSampleShowsTheFirstLineAsHighAsThePreview)
{
    auto t = Text(QStringLiteral("Náměstí\r\nMíru"));
    // The rotation and justification differ from what the sample must use, so a sample that took
    // them from the object would fail below.
    t->SetRotation(1.0f);
    t->SetJustification(TJustification{jhRight, jvBottom});
    TTextCanvas MC(&Image);
    t->DrawSample(MC);
    ASSERT_EQ(MC.Strings.size(), 1);
    const TStringCall& s = MC.Strings[0];
    EXPECT_EQ(s.Text, QStringLiteral("Náměstí"));
    EXPECT_EQ(s.Height, (TMapSize{MC.Projection()->ViewHeight(), muMeter}));
    EXPECT_EQ(s.Justify.Horz, jhLeft);
    EXPECT_EQ(s.Justify.Vert, jvCenter);
    EXPECT_FLOAT_EQ(s.Rotation, 0);
    // Two pixels from the left edge and halfway down the 200 pixel view, which goes with the
    // vertical centring checked above.
    const TMapCoordF Start = MC.Projection()->TransformW2R(QPoint(2, 100));
    EXPECT_LT(Distance(s.Pos, Start), 1e-9);
    EXPECT_EQ(t->GetText(), QStringLiteral("Náměstí\r\nMíru")) << "the text itself is unchanged";
}

TEST_F(TextDraw, LeavesASnapPointAndOpensNoBlock)
{
    auto t = Text();
    t->SetOrigin(TMapCoordF(1000.5, 999.25));
    TTextCanvas MC(&Image);
    t->DrawBody(MC, Cfg, dmNormal);
    // The snap point is in whole millimetres: 1000.5 m gives 1000500 and 999.25 m gives 999250.
    // Comparing the whole list also rules out any other recorded call, such as opening a block.
    EXPECT_EQ(MC.Calls, QStringList{QStringLiteral("snap 1000500 999250")});
}

TEST_F(TextDraw, AnErrorGoesToTheLogOnly)
{
    // Both recorders must exist before DrawBody runs, or they would miss what it reports.
    karbo::test::LogCapture Log;
    TShownMessages Shown;
    auto t = Text();
    TTextCanvas MC(&Image);
    MC.Fail = true;
    EXPECT_NO_THROW(t->DrawBody(MC, Cfg, dmNormal));
    EXPECT_EQ(Log.Lines(mtErr),
              QStringList{QStringLiteral("TObjText: Error in Draw (Idt: 4/3/1/77; text: písmo chybí)")});
    EXPECT_TRUE(Shown.Texts.isEmpty());
}

TEST_F(TextDraw, ThePileTextCarriesNoOutline)
{
    auto t = Text();
    // These fractions are exact in binary, so the float values set here equal the double values
    // given to the expected text, and the displays can be compared for equality.
    t->SetRotation(0.5f);
    t->SetProportion(0.75f);
    t->SetSkew(0.25f);
    t->SetFontStyles(TMapFontStyles{fsBold});
    t->SetJustification(TJustification{jhCenter, jvBottom});
    // The expected text below has no counterpart to this width or to outline colour 2, so an
    // outline carried over would make the displays differ.
    t->SetOutlineWidth(TMapSize{2, muPoint});
    t->SetFillingOpacity(128);
    const TPileElements all = t->AsPileElements();
    ASSERT_EQ(all.size(), 1);
    // The cast gives null for another kind of pile element, and the assertion then stops the test
    // before the pointer is used.
    const auto pile = std::dynamic_pointer_cast<IPileText>(all[0]);
    ASSERT_TRUE(pile);
    TPileText expected;
    expected.SetLevel(3);
    expected.SetSpecif(1);
    expected.SetNumber(77);
    expected.SetOrigin(TMapCoordF(960, 1010));
    expected.SetRotation(0.5f);
    expected.SetText(QStringLiteral("Náměstí"));
    expected.SetHeight(TMapSize{20, muMeter});
    expected.SetProportion(0.75);
    expected.SetSkew(0.25);
    expected.SetFontStyle(TMapFontStyles{fsBold});
    expected.SetJustification(TJustification{jhCenter, jvBottom});
    expected.SetColor(1);
    expected.SetOpacity(128);
    EXPECT_EQ(pile->GetDisplay(), expected.GetDisplay()) << "the characters' colour, no outline";
    EXPECT_EQ(pile->GetDescription(), expected.GetDescription());
    EXPECT_EQ(pile->GetLevel(), 3);
    EXPECT_EQ(pile->GetNumber(), 77);
}

} // namespace

} // namespace objtextdrawtest
