// The drawing frame of graphic objects on real canvases: the draw modes and
// the object bracket of a window canvas, the cross-out, the labels, the
// colour and size helpers and the contours.
#include "support/ImageWindowCanvas.h"
#include "support/StandInGrfCache.h"
#include "DrawFakes.h"
#include "FakeTables.h"
#include "TestObjects.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapInterface.h"
#include "kernel/display/MapProjection.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/ida/IdaManager.h"
#include "support/LogCapture.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace grfdrawtest {

namespace {

// The main palette of the fixture gives Red, Green and Blue for the indexes 1, 2 and 3, which is
// how the expected colours below follow from the indexes set on the objects.
constexpr uint32_t Black = 0xFF000000u, Red = 0xFFFF0000u, Green = 0xFF00FF00u, Blue = 0xFF0000FFu;

// Coordinates are given as Y, then X. The two are equal here, so points away from the centre are
// needed to notice a swap.
const TMapCoordF Centre(1000, 1000);

// A square of half-side Size about Position, drawn as a ring in the colour
// of palette index Color; records the parts the frame asks for.
template <uint8_t K>
class TSquare : public TTestObj<K>
{
public:
    // The frame puts this name in its log lines; the tests expect "TSquare1" there for K = 1, also
    // from classes derived from it.
    QString ClassName() const override { return QStringLiteral("TSquare") + QString::number(K); }
    void DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) override
    {
        // Contours draw the body on an outline canvas too; those are not parts.
        if (MC.PaintsPixels())
            Calls << QStringLiteral("body:%1").arg(int(Mode));
        // The inherited members need this->, because the base depends on K and the compiler does
        // not look up plain names in such a base. The colour comes from ObjColor, so palettes and
        // monostyle act on the square as well.
        const uint32_t C = TGrfObject::ObjColor(MC, Cfg, TGrfObject::ocpOutline, false, 255, this->Color);
        MC.Pen()->Assign(dsSolid, {2, muPixel}, C, lcNone, lcwSmall, lchSmall, lcsInner, lcNone, lcwSmall, lchSmall,
                         lcsInner, dcFlat);
        // Has to follow Assign, which sets colour, width and dash anew and would wipe out the
        // highlight.
        TGrfObject::HighlightPen(*MC.Pen(), Mode);
        const double Y = this->Position.Y, X = this->Position.X, S = this->Size;
        // Four corners without a repeated first point; DrawPolygon closes the ring, as the contour
        // test sees from its five points.
        TDynCoordFArray Ring;
        Ring << TMapCoordF(Y - S, X - S) << TMapCoordF(Y + S, X - S) << TMapCoordF(Y + S, X + S)
             << TMapCoordF(Y - S, X + S);
        // Turns the corners themselves, so the canvas gets a turned ring and knows nothing of the
        // angle. CrossOutRect has to find the turn from the drawing.
        if (Angle != 0) {
            TTransformation T;
            T.Rotation(this->Position, Angle);
            for (TMapCoordF& P : Ring)
                P = T.T(P);
        }
        MC.DrawPolygon(Ring);
        // Off by default, which keeps the area of the body at 0 and the pixels inside the ring
        // free for the cross-out and the label.
        if (Filled) {
            MC.Brush()->AssignSolid(C);
            MC.FillPolygon(Ring);
        }
    }
    // The call is noted before the base does its work, so an entry means that the frame asked for
    // the part, not that something was painted.
    void DrawCrossOut(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) override
    {
        Calls << QStringLiteral("cross:%1").arg(int(Mode));
        TGrfObject::DrawCrossOut(MC, Cfg, Mode);
    }
    // Noted in the same way, so a label with nothing to show would still leave an entry.
    void DrawLabel(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) override
    {
        Calls << QStringLiteral("label:%1").arg(int(Mode));
        TGrfObject::DrawLabel(MC, Cfg, Mode);
    }
    // The square's own turn about its centre.
    double Angle = 0;
    bool Filled = false;
    QStringList Calls;
};

// A window canvas over an image that records the object bracket and the
// texts drawn.
class TWindowCanvasRec : public karbo::test::TImageWindowCanvas
{
public:
    explicit TWindowCanvasRec(QImage* Image) : TImageWindowCanvas(Image)
    {
    }
    // Records the call and does not pass it on. For the square of the fixture the text is "begin
    // nehody 7 [1000, 1000]", with the object's position as the origin.
    void ObjectBegin(TLayerType, const QString& TableName, const TGrfIdt& Idt, const TMapCoordF& Origin) override
    {
        Events << QStringLiteral("begin %1 %2 [%3, %4]").arg(TableName).arg(Idt.Number).arg(Origin.Y).arg(Origin.X);
    }
    void ObjectEnd() override { Events << QStringLiteral("end"); }
    void ObjectErase(TLayerType, const QString& TableName, const TGrfIdt& Idt) override
    {
        Events << QStringLiteral("erase %1 %2").arg(TableName).arg(Idt.Number);
    }
    // The font is copied as it stands at this moment, since later labels set the same font object
    // anew. The call then goes on to the real canvas, so that pixels appear and Blank can tell.
    void DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew, const QString& Text) override
    {
        Strings << TString{Pos, Rotation, Text, Font()->Data(), Font()->FillingColor()};
        TMapCanvasGdi::DrawString(Pos, Rotation, Proportion, Skew, Text);
    }
    struct TString
    {
        TMapCoordF Pos;
        float Rotation;
        QString Text;
        TMCFontData Font;
        uint32_t Color;
    };
    QStringList Events;
    QList<TString> Strings;
};

using TSquare1 = TSquare<1>;

class GrfDraw : public TDrawServicesTest
{
protected:
    // The base set-up comes first, as Cfg is adjusted after it. Colour index 3 makes labels from
    // the configuration blue, unlike the red body and the green cross-out.
    void SetUp() override
    {
        TDrawServicesTest::SetUp();
        Cfg.Obj.LabelCfg = DefaultLabelDisplay;
        Cfg.Obj.LabelCfg.Height = {2, muMeter};
        Cfg.Obj.LabelCfg.Color = 3;
        // A new QImage has undefined pixels. Blank and the pixel comparisons need them transparent
        // from the start.
        Image.fill(Qt::transparent);
    }

    // The square has all three parts, each in its own colour: a red body (index 1), a green
    // cross-out (index 2) and the label "A". A test switches off what it does not want. T may be a
    // derived class that opens or breaks something.
    template <typename T = TSquare1>
    std::shared_ptr<T> NewSquare()
    {
        auto o = NewMapObject<T>();
        // The first number is the object's own kind, so a TSquare1 is logged as 1/12/0/7.
        o->SetIdt(TGrfIdt::Make(o->GetKind(), 12, 0, 7));
        o->SetTable(TIdaFullName{QStringLiteral("db"), QStringLiteral("nehody"), QString()});
        o->Position = Centre;
        o->Size = 5;
        o->Color = 1;
        o->SetCrossOut(TCrossOut{ckCross, {4, muPixel}, 2, 255});
        o->SetLabelText(0, QStringLiteral("A"));
        return o;
    }
    // A canvas of 200 x 200 pixels showing 20 m about the centre (10 px/m).
    std::unique_ptr<TWindowCanvasRec> NewCanvas(float Rotation = 0)
    {
        // The canvases of one test share Image. What an earlier one painted stays until the test
        // fills the image again.
        auto MC = std::make_unique<TWindowCanvasRec>(&Image);
        MC->Projection()->SetProjection(25.4, Centre, 100, Rotation);
        return MC;
    }
    // Uses a projection of its own with the numbers of NewCanvas and no rotation, so it must not
    // be used for a turned view. P has to lie within about 10 m of Centre to fall on the image.
    // Rounding down gives the pixel that contains the point.
    QRgb PixelAt(const TMapCoordF& P) const
    {
        IMapProjectionPtr Pr = TMapProjection::Create(200, 200);
        Pr->SetProjection(25.4, Centre, 100, 0);
        const QPointF W = Pr->TransformR2W(P);
        return Image.pixel(int(std::floor(W.x())), int(std::floor(W.y())));
    }
    // One pixel with any opacity is enough to answer false; colour plays no part.
    bool Blank() const
    {
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x)
                if (qAlpha(Image.pixel(x, y)) != 0)
                    return false;
        return true;
    }

    QImage Image{200, 200, QImage::Format_ARGB32_Premultiplied};
};

// ---- the frame over the draw modes ----

struct FrameCase
{
    const char* name;
    TDrawMode mode;
    // Whether the highlight is switched on in the paint service. It makes a difference for
    // dmIdent, dmLocated and dmSelect.
    bool highlight;
    // The mode the parts are drawn in, and the bracket of a window canvas.
    TDrawMode drawn;
    // Empty where the mode opens no bracket, as for printing and masking.
    QStringList events;
};
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class DrawFrame : public GrfDraw, public ::testing::WithParamInterface<FrameCase>
{
};

// The origin appears just in the opening of a normal drawing. Erasing names the object by table
// and number, and both end with the same "end".
const QStringList NormalBracket{QStringLiteral("begin nehody 7 [1000, 1000]"), QStringLiteral("end")};
const QStringList EraseBracket{QStringLiteral("erase nehody 7"), QStringLiteral("end")};

// Draws two equal objects, one on each sort of canvas, so that the recorded calls do not mix. The
// order of Parts counts: body, cross-out, label.
TEST_P(DrawFrame, PartsInTurnAndTheBracketOnlyOnAWindowCanvas)
{
    const FrameCase& c = GetParam();
    Paint->SetUse(c.highlight);
    const QStringList Parts{QStringLiteral("body:%1").arg(int(c.drawn)), QStringLiteral("cross:%1").arg(int(c.drawn)),
                            QStringLiteral("label:%1").arg(int(c.drawn))};
    auto o = NewSquare();
    auto MC = NewCanvas();
    // The frame is given the requested mode, while the parts must report c.drawn: for dmIdent with
    // the highlight off they receive dmNormal.
    o->Draw(*MC, Cfg, c.mode);
    EXPECT_EQ(o->Calls, Parts);
    EXPECT_EQ(MC->Events, c.events);

    // A plain GDI canvas gets the same parts and no bracket to call.
    auto o2 = NewSquare();
    QImage Plain(50, 50, QImage::Format_ARGB32_Premultiplied);
    auto Gdi = TMapCanvasGdi::CreateFromImage(&Plain);
    Gdi->Projection()->SetProjection(25.4, Centre, 100, 0);
    o2->Draw(*Gdi, Cfg, c.mode);
    EXPECT_EQ(o2->Calls, Parts);
}

// A highlight mode draws over the picture and opens no bracket. With the highlight off it becomes
// dmNormal in full, the bracket included, so a window canvas then takes it as a normal drawing.
INSTANTIATE_TEST_SUITE_P(
    GrfDraw, DrawFrame,
    ::testing::Values(FrameCase{"Normal", dmNormal, true, dmNormal, NormalBracket},
                      FrameCase{"Print", dmPrint, true, dmPrint, {}},
                      FrameCase{"Erase", dmErase, true, dmErase, EraseBracket},
                      FrameCase{"Mask", dmMask, true, dmMask, {}},
                      FrameCase{"IdentOn", dmIdent, true, dmIdent, {}},
                      FrameCase{"IdentOffFallsBackToNormal", dmIdent, false, dmNormal, NormalBracket},
                      FrameCase{"LocatedOn", dmLocated, true, dmLocated, {}},
                      FrameCase{"LocatedOffFallsBackToNormal", dmLocated, false, dmNormal, NormalBracket},
                      FrameCase{"SelectOn", dmSelect, true, dmSelect, {}},
                      FrameCase{"SelectOffFallsBackToNormal", dmSelect, false, dmNormal, NormalBracket}));

struct TableNameCase
{
    const char* name;
    TLayerType layer;
    const char* sharing;
    const char* database;
    const char* table;
    // The name as a window canvas should receive it, with one backslash between prefix and table.
    const char* expected;
};
void PrintTo(const TableNameCase& c, std::ostream* os) { *os << c.name; }

class DrawTableName : public GrfDraw, public ::testing::WithParamInterface<TableNameCase>
{
};

TEST_P(DrawTableName, WindowBracketNamesTheTable)
{
    const TableNameCase& c = GetParam();
    auto o = NewSquare();
    o->SetLayerType(c.layer);
    o->SetSharingName(QString::fromUtf8(c.sharing));
    o->SetTable(TIdaFullName{QString::fromUtf8(c.database), QString::fromUtf8(c.table), QString()});
    auto MC = NewCanvas();
    // Erasing is used because its event holds table and number but no coordinates.
    o->Draw(*MC, Cfg, dmErase);
    // value(0) gives an empty text if no event came, so the test fails there instead of reading
    // past the end of the list.
    EXPECT_EQ(MC->Events.value(0), QStringLiteral("erase %1 7").arg(QString::fromUtf8(c.expected)));
}

// The layer type decides the prefix: none for ltGrf, the sharing name for ltSgf, the database for
// ltSap. An empty part takes the backslash with it, so ltSap without a table gives "db" and not
// "db\".
INSTANTIATE_TEST_SUITE_P(GrfDraw, DrawTableName,
                         ::testing::Values(TableNameCase{"GrfTableAlone", ltGrf, "s", "db", "t", "t"},
                                           TableNameCase{"SgfSharingName", ltSgf, "s", "db", "t", "s\\t"},
                                           TableNameCase{"SgfWithoutSharingName", ltSgf, "", "db", "t", "t"},
                                           TableNameCase{"SapDatabase", ltSap, "s", "db", "t", "db\\t"},
                                           TableNameCase{"SapWithoutTable", ltSap, "s", "db", "", "db"}));

// The cross-out is asked for where the object has one of its own or a
// style that may give one, in every mode that draws the body.
struct CrossAskCase
{
    const char* name;
    TCrossKind own;
    // Empty for an object without a style; the test looks at the first character.
    const char* style;
    TDrawMode mode;
    bool asked;
};
void PrintTo(const CrossAskCase& c, std::ostream* os) { *os << c.name; }

class DrawCrossAsk : public GrfDraw, public ::testing::WithParamInterface<CrossAskCase>
{
};

TEST_P(DrawCrossAsk, OnlyAnObjectWithACrossOutOrAStyleAsksForIt)
{
    const CrossAskCase& c = GetParam();
    auto o = NewSquare();
    // The label is off, so Calls holds the body and, where it is asked for, the cross-out.
    o->SetLabelDraw(false);
    o->SetCrossOut(TCrossOut{c.own, {4, muPixel}, 2, 255});
    if (*c.style)
        o->SetStyle(Cfg.StyleTheme, QString::fromLatin1(c.style));
    // The temporary canvas lives until the end of this statement, which covers the whole of Draw.
    o->Draw(*NewCanvas(), Cfg, c.mode);
    const QString mode = QString::number(int(c.mode));
    QStringList expected{QStringLiteral("body:") + mode};
    if (c.asked)
        expected << QStringLiteral("cross:") + mode;
    EXPECT_EQ(o->Calls, expected);
}

// In StyleOnly the object itself has ckNone and the frame asks all the same, since the style may
// still supply a cross-out. The lambda turns the case names into test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(GrfDraw, DrawCrossAsk,
                         ::testing::Values(CrossAskCase{"OwnCrossOut", ckCross, "", dmNormal, true},
                                           CrossAskCase{"StyleOnly", ckNone, "Silnice", dmNormal, true},
                                           CrossAskCase{"Neither", ckNone, "", dmNormal, false},
                                           CrossAskCase{"NeitherErased", ckNone, "", dmErase, false},
                                           CrossAskCase{"OwnCrossOutErased", ckCross, "", dmErase, true},
                                           CrossAskCase{"StyleOnlyPrinted", ckNone, "Silnice", dmPrint, true}),
                         [](const ::testing::TestParamInfo<CrossAskCase>& Info) { return Info.param.name; });

// Compares whole images, so a difference in any part would show, not just one at a chosen point.
TEST_F(GrfDraw, IdentWithTheHighlightOffLooksLikeNormal)
{
    auto o = NewSquare();
    o->Draw(*NewCanvas(), Cfg, dmNormal);
    const QImage Normal = Image;
    // The image has to be cleared, or the second drawing would lie on top of the first and the
    // comparison would prove little.
    Image.fill(Qt::transparent);
    o->Draw(*NewCanvas(), Cfg, dmIdent);
    EXPECT_TRUE(Image == Normal);
    EXPECT_FALSE(Blank());
    // Switched on, the highlight's colour is drawn instead.
    Paint->SetUse(true);
    Image.fill(Qt::transparent);
    o->Draw(*NewCanvas(), Cfg, dmIdent);
    EXPECT_FALSE(Image == Normal);
    // The middle of the ring's side at Y = 995, away from the label and from the ends of the
    // cross-out.
    EXPECT_EQ(PixelAt(TMapCoordF(995, 1000)), HighlightOutline);
}

// The body switch takes the cross-out with it, but leaves the label. The label switch touches
// nothing else.
TEST_F(GrfDraw, BodyAndLabelSwitchesAndMembers)
{
    auto o = NewSquare();
    o->SetBodyDraw(false);
    o->Draw(*NewCanvas(), Cfg, dmNormal);
    EXPECT_EQ(o->Calls, QStringList{QStringLiteral("label:0")});
    o = NewSquare();
    o->SetLabelDraw(false);
    o->Draw(*NewCanvas(), Cfg, dmNormal);
    // The outer parentheses keep the comma within the braces from splitting the arguments of the
    // macro.
    EXPECT_EQ(o->Calls, (QStringList{QStringLiteral("body:0"), QStringLiteral("cross:0")}));
    // A member of a group: no label, no bracket.
    o = NewSquare();
    o->SetDefinition(gdGroup);
    auto MC = NewCanvas();
    o->Draw(*MC, Cfg, dmNormal);
    EXPECT_EQ(o->Calls, (QStringList{QStringLiteral("body:0"), QStringLiteral("cross:0")}));
    EXPECT_TRUE(MC->Events.isEmpty());
}

// An object of kind 4 has the same label text as the point and still draws none. Both use one
// canvas, so the single text at the end must be the point's.
TEST_F(GrfDraw, TextsDrawNoLabels)
{
    auto Text = NewSquare<TSquare<4>>();
    Text->SetBodyDraw(false);
    auto MC = NewCanvas();
    Text->Draw(*MC, Cfg, dmNormal);
    EXPECT_TRUE(MC->Strings.isEmpty());
    EXPECT_TRUE(Blank());
    auto Point = NewSquare();
    Point->SetBodyDraw(false);
    Point->Draw(*MC, Cfg, dmNormal);
    EXPECT_EQ(MC->Strings.size(), 1);
    EXPECT_FALSE(Blank());
}

// The frame checks its services before it does anything else: no part is asked for and no bracket
// is opened that would need closing.
TEST_F(GrfDraw, WithoutTheServicesNothingIsDrawnAndOneLineLogged)
{
    karbo::test::LogCapture Log;
    Map->SetIda(nullptr);
    auto o = NewSquare();
    auto MC = NewCanvas();
    o->Draw(*MC, Cfg, dmNormal);
    EXPECT_TRUE(o->Calls.isEmpty());
    EXPECT_TRUE(MC->Events.isEmpty());
    EXPECT_TRUE(Blank());
    EXPECT_EQ(Log.Lines(), QStringList{QStringLiteral("TSquare1.Draw: není naalokováno rozhraní Map.Ida!")});
}

// The body throws after the bracket has been opened. The "end" must still come, or a window canvas
// would be left inside the object. The log line holds the class, the identifier and the text of
// the exception, which does not leave Draw.
TEST_F(GrfDraw, AFaultOfOnePartIsLoggedAndTheBracketClosed)
{
    class TFaulty : public TSquare1
    {
    public:
        void DrawBody(IMapCanvas&, const TGrfDrawCfg&, TDrawMode) override { throw Exception(QStringLiteral("pád")); }
    };
    karbo::test::LogCapture Log;
    auto o = NewSquare<TFaulty>();
    auto MC = NewCanvas();
    o->Draw(*MC, Cfg, dmNormal);
    EXPECT_EQ(MC->Events, NormalBracket);
    EXPECT_EQ(Log.Lines(), QStringList{QStringLiteral("TSquare1: Error in Draw (Idt: 1/12/0/7; text: pád)")});
}

// ---- cross-out ----

struct CrossCase
{
    const char* name;
    TCrossKind kind;
    // The diagonal on which Y and X grow together, from (994, 994) to (1006, 1006).
    bool up;
    // The diagonal on which Y grows while X falls, from (994, 1006) to (1006, 994).
    bool down;
    bool doubled;
};
void PrintTo(const CrossCase& c, std::ostream* os) { *os << c.name; }

class DrawCross : public GrfDraw, public ::testing::WithParamInterface<CrossCase>
{
};

TEST_P(DrawCross, DiagonalsOfTheEnlargedRectangle)
{
    const CrossCase& c = GetParam();
    auto o = NewSquare();
    o->SetCrossOut(TCrossOut{c.kind, {4, muPixel}, 2, 255});
    // Calls the part directly, so no body or label can cover the points that are read.
    o->DrawCrossOut(*NewCanvas(), Cfg, dmNormal);
    // The square 995..1005 enlarged 1.2 times: corners at 994 and 1006. The
    // doubled lines lie 1.5 pen widths (6 px = 0.6 m) off each diagonal.
    const double Off = 0.6 / std::sqrt(2.0);
    // t runs along the diagonal from 0 to 1, and n moves the point square to it. A step of n on
    // both axes is n times the square root of 2 long, hence the division in Off. For t = 0.2 and n
    // = 0 the point is (996.4, 996.4).
    const auto OnUp = [&](double t, double n) { return TMapCoordF(994 + 12 * t - n, 994 + 12 * t + n); };
    const auto OnDown = [&](double t, double n) { return TMapCoordF(994 + 12 * t + n, 1006 - 12 * t + n); };
    // Points off the middle, because at t = 0.5 both diagonals meet and one would be taken for the
    // other.
    for (double t : {0.2, 0.8}) {
        // The pen is 4 px wide and so reaches 0.2 m to either side. A simple line leaves the
        // points 0.6 m off bare, and a doubled one leaves the diagonal itself bare, so the points
        // tell the two apart.
        EXPECT_EQ(PixelAt(OnUp(t, 0)) == Green, c.up && !c.doubled) << "up diagonal at " << t;
        EXPECT_EQ(PixelAt(OnUp(t, Off)) == Green, c.up && c.doubled) << "up +d at " << t;
        EXPECT_EQ(PixelAt(OnUp(t, -Off)) == Green, c.up && c.doubled) << "up -d at " << t;
        EXPECT_EQ(PixelAt(OnDown(t, 0)) == Green, c.down && !c.doubled) << "down diagonal at " << t;
        EXPECT_EQ(PixelAt(OnDown(t, Off)) == Green, c.down && c.doubled) << "down +d at " << t;
        EXPECT_EQ(PixelAt(OnDown(t, -Off)) == Green, c.down && c.doubled) << "down -d at " << t;
    }
    // The enlarged rectangle's corner is reached, the square's side is not drawn.
    EXPECT_EQ(qAlpha(PixelAt(TMapCoordF(1000, 995.3))) == 0, true);
}

INSTANTIATE_TEST_SUITE_P(GrfDraw, DrawCross,
                         ::testing::Values(CrossCase{"SimpleUp", ckSimpleUp, true, false, false},
                                           CrossCase{"SimpleDown", ckSimpleDown, false, true, false},
                                           CrossCase{"Cross", ckCross, true, true, false},
                                           CrossCase{"DoubleUp", ckDoubleUp, true, false, true},
                                           CrossCase{"DoubleDown", ckDoubleDown, false, true, true},
                                           CrossCase{"DoubleCross", ckDoubleCross, true, true, true}));

// Erasing paints in the background colour of the canvas, the three highlight modes take the
// highlight's outline, and the others, masking included, keep the object's own green.
TEST_F(GrfDraw, CrossOutColourByMode)
{
    Paint->SetUse(true);
    // At 0.3 of the diagonal, the point (997.6, 997.6), clear of the crossing.
    const TMapCoordF OnDiagonal(994 + 12 * 0.3, 994 + 12 * 0.3);
    const std::pair<TDrawMode, uint32_t> Cases[] = {
        {dmNormal, Green}, {dmPrint, Green}, {dmMask, Green}, {dmErase, 0xFF123456u}, {dmIdent, HighlightOutline},
        {dmLocated, HighlightOutline}, {dmSelect, HighlightOutline}};
    for (const auto& [Mode, Expected] : Cases) {
        Image.fill(Qt::transparent);
        auto MC = NewCanvas();
        MC->SetBkColor(0xFF123456u);
        NewSquare()->DrawCrossOut(*MC, Cfg, Mode);
        // The canvas is destroyed before the pixel is read, so that its painting on Image has
        // ended.
        MC.reset();
        EXPECT_EQ(PixelAt(OnDiagonal), Expected) << "mode " << int(Mode);
    }
}

// The axis-parallel box of the turned square has a side of 10 * (cos 30 + sin 30) = 13.66 m.
// Getting 10 shows that the rectangle was turned to fit and not just bounded.
TEST_F(GrfDraw, CrossOutRectFindsTheTurnOfARotatedRectangle)
{
    IMapProjectionPtr Pr = TMapProjection::Create(200, 200);
    Pr->SetProjection(25.4, Centre, 100, 0);
    class TOpen : public TSquare1
    {
    public:
        using TGrfObject::CrossOutRect;
    };
    auto Wide = NewSquare<TOpen>();
    Wide->Angle = 30 * M_PI / 180;
    const TMapRectF R = Wide->CrossOutRect(*Pr, Cfg);
    // A square turned by 30 degrees fits a 10 m square again, not the wider
    // axis-parallel box of 13.66 m.
    EXPECT_NEAR(RectSizeX(R), 10, 1e-6);
    EXPECT_NEAR(RectSizeY(R), 10, 1e-6);
    // A square fits equally well after each quarter turn, so the angle counts modulo 90 degrees.
    // Adding 360 first keeps fmod from a negative result: -60 becomes 300, and 300 modulo 90 is
    // 30.
    EXPECT_NEAR(std::fmod(double(R.Angle) * 180 / M_PI + 360, 90), 30, 1e-4);
}

// ---- labels ----

struct LabelTextCase
{
    const char* name;
    TLayerType layer;
    TLabelMode mode;
    bool withApp;
    // A null pointer leaves the text to the fake application as it came. An empty text is a
    // replacement too, and takes the label away.
    const char* replace;
    // The texts the application was given, which may differ from the one drawn in the end.
    QStringList handed;
    const char* drawn;
};
void PrintTo(const LabelTextCase& c, std::ostream* os) { *os << c.name; }

class DrawLabelText : public GrfDraw, public ::testing::WithParamInterface<LabelTextCase>
{
};

TEST_P(DrawLabelText, ComesFromTheApplicationOrTheLabel)
{
    const LabelTextCase& c = GetParam();
    if (c.withApp) {
        Layers->Grf->App = std::make_shared<TFakeGrfApp>();
        // Tests the pointer and not the content, so that the empty replacement gets through.
        if (c.replace)
            Layers->Grf->App->Replace = QString::fromUtf8(c.replace);
    }
    Cfg.Obj.LabelMode = c.mode;
    auto o = NewSquare();
    o->SetLayerType(c.layer);
    auto MC = NewCanvas();
    o->DrawLabel(*MC, Cfg, dmNormal);
    if (c.withApp) {
        EXPECT_EQ(Layers->Grf->App->Handed, c.handed);
    }
    // An empty text must not reach DrawString at all; a call with an empty string would fail here.
    if (QString::fromUtf8(c.drawn).isEmpty()) {
        EXPECT_TRUE(MC->Strings.isEmpty());
    } else {
        ASSERT_EQ(MC->Strings.size(), 1);
        EXPECT_EQ(MC->Strings[0].Text, QString::fromUtf8(c.drawn));
    }
}

// The mode decides the text handed over: the label, a name with the number 7, or the identifier
// 12/0/7 after a word for the kind, with the label after a blank where both are wanted. What comes
// back is drawn. With ltNone the application is not asked, so neither the mode nor the replacement
// "X" has an effect.
INSTANTIATE_TEST_SUITE_P(
    GrfDraw, DrawLabelText,
    ::testing::Values(LabelTextCase{"OwnTextWithoutLayerType", ltNone, lmGrfIdt, true, "X", {}, "A"},
                      LabelTextCase{"OwnTextWithoutApplication", ltGrf, lmObject, false, nullptr, {}, "A"},
                      LabelTextCase{"ObjectModeHandsTheLabel", ltGrf, lmObject, true, nullptr, {"A"}, "A"},
                      LabelTextCase{"ObjectNameMode", ltGrf, lmObjectName, true, nullptr, {"Objekt 7"}, "Objekt 7"},
                      LabelTextCase{"IdentifierMode", ltGrf, lmGrfIdt, true, nullptr, {"Bod 12/0/7"}, "Bod 12/0/7"},
                      LabelTextCase{"IdentifierAndLabel", ltGrf, lmGrfIdtObject, true, nullptr, {"Bod 12/0/7 A"},
                                    "Bod 12/0/7 A"},
                      LabelTextCase{"ApplicationReplaces", ltGrf, lmObject, true, "Most", {"A"}, "Most"},
                      LabelTextCase{"ApplicationEmptiesNoLabel", ltGrf, lmObject, true, "", {"A"}, ""}));

// Each draw lacks one condition: first the label has a text but is hidden, then it is shown but
// empty. One check at the end covers both.
TEST_F(GrfDraw, HiddenOrEmptyLabelIsNotDrawn)
{
    auto o = NewSquare();
    o->SetLabelShow(0, false);
    auto MC = NewCanvas();
    o->DrawLabel(*MC, Cfg, dmNormal);
    o->SetLabelShow(0, true);
    o->SetLabelText(0, QString());
    o->DrawLabel(*MC, Cfg, dmNormal);
    EXPECT_TRUE(MC->Strings.isEmpty());
}

// Draws the same label three times while the configuration changes. The canvas keeps a copy of the
// font for each, so they can be compared afterwards.
TEST_F(GrfDraw, LabelFontFromTheConfigurationOrTheObjectAndMonostyleColour)
{
    auto o = NewSquare();
    TTextCfg Own = DefaultLabelDisplay;
    Own.FontName = QStringLiteral("Vlastní");
    Own.Height = {3, muPoint};
    Own.Color = 1;
    o->SetLabelDisplay(Own);
    auto MC = NewCanvas();
    o->DrawLabel(*MC, Cfg, dmNormal);
    // From here on the font comes from the object: its name, 3 pt and index 1, which is red.
    Cfg.Obj.LabelDisplayMode = ldmObject;
    o->DrawLabel(*MC, Cfg, dmNormal);
    Cfg.Obj.Monostyle.Use = true;
    Cfg.Obj.Monostyle.OwnAttribs.UseOutlineColor = true;
    Cfg.Obj.Monostyle.OwnAttribs.OutlineColor = 2;
    Cfg.Obj.Monostyle.OwnAttribs.UseOutlineOpacity = true;
    Cfg.Obj.Monostyle.OwnAttribs.OutlineOpacity = 128;
    o->DrawLabel(*MC, Cfg, dmNormal);
    ASSERT_EQ(MC->Strings.size(), 3);
    EXPECT_EQ(MC->Strings[0].Font.Name, DefaultLabelDisplay.FontName);
    EXPECT_EQ(MC->Strings[0].Color, Blue);
    EXPECT_EQ(MC->Strings[1].Font.Name, QStringLiteral("Vlastní"));
    EXPECT_EQ(MC->Strings[1].Font.Height, (TMapSize{3, muPoint}));
    EXPECT_EQ(MC->Strings[1].Color, Red);
    // Monostyle gives index 2, green, and the opacity 128, which is 0x80 in the top byte. It wins
    // over the object's own colour.
    EXPECT_EQ(MC->Strings[2].Color, 0x8000FF00u);
}

// Differs from the cross-out in dmMask, where the label is opaque black and does not keep its
// colour.
TEST_F(GrfDraw, LabelColourByMode)
{
    Paint->SetUse(true);
    const std::pair<TDrawMode, uint32_t> Cases[] = {{dmNormal, Blue},
                                                    {dmPrint, Blue},
                                                    {dmErase, 0xFF123456u},
                                                    {dmMask, 0xFF000000u},
                                                    {dmIdent, HighlightOutline},
                                                    {dmLocated, HighlightOutline},
                                                    {dmSelect, HighlightOutline}};
    for (const auto& [Mode, Expected] : Cases) {
        // A new canvas for each mode, so Strings holds just the text of this pass.
        auto MC = NewCanvas();
        MC->SetBkColor(0xFF123456u);
        NewSquare()->DrawLabel(*MC, Cfg, Mode);
        ASSERT_EQ(MC->Strings.size(), 1);
        EXPECT_EQ(MC->Strings[0].Color, Expected) << "mode " << int(Mode);
    }
}

// Two moves add up. The label's own (3, -4) stays in metres and is not turned; the one in the
// configuration, (1, 2), follows the unit of the height and turns with the label. The first draw
// gives 1000 + 3 + 1 = 1004 and 1000 - 4 + 2 = 998.
TEST_F(GrfDraw, LabelAnchorMovedInTheHeightsUnitAndTurned)
{
    auto o = NewSquare();
    o->SetLabelMove(0, TMapCoordF(3, -4));
    Cfg.Obj.LabelCfg.Rotation = srObject;
    Cfg.Obj.LabelCfg.MoveY = 1;
    Cfg.Obj.LabelCfg.MoveX = 2;
    auto MC = NewCanvas();
    o->DrawLabel(*MC, Cfg, dmNormal);
    o->SetLabelRotation(0, float(M_PI / 2));
    o->DrawLabel(*MC, Cfg, dmNormal);
    // In pixels (10 px/m) the same move is a tenth of it in metres.
    Cfg.Obj.LabelCfg.Height = {2, muPixel};
    o->SetLabelRotation(0, 0);
    o->DrawLabel(*MC, Cfg, dmNormal);
    ASSERT_EQ(MC->Strings.size(), 3);
    EXPECT_NEAR(MC->Strings[0].Pos.Y, 1004, 1e-9);
    EXPECT_NEAR(MC->Strings[0].Pos.X, 998, 1e-9);
    // Turned a quarter: (Y 1, X 2) becomes (Y 2, X -1).
    EXPECT_NEAR(MC->Strings[1].Pos.Y, 1005, 1e-6);
    EXPECT_NEAR(MC->Strings[1].Pos.X, 995, 1e-6);
    EXPECT_NEAR(MC->Strings[1].Rotation, M_PI / 2, 1e-6);
    EXPECT_NEAR(MC->Strings[2].Pos.Y, 1003.1, 1e-9);
    EXPECT_NEAR(MC->Strings[2].Pos.X, 996.2, 1e-9);
}

struct SymbolRotationCase
{
    const char* name;
    TSymbolRotation mode;
    float labelRotation;
    // The angle DrawString should receive, in radians. On this view -0.3 cancels the turn and sets
    // the text upright.
    double angle;
};
void PrintTo(const SymbolRotationCase& c, std::ostream* os) { *os << c.name; }

class DrawLabelRotation : public GrfDraw, public ::testing::WithParamInterface<SymbolRotationCase>
{
};

TEST_P(DrawLabelRotation, OnAViewTurnedByPointThree)
{
    const SymbolRotationCase& c = GetParam();
    Cfg.Obj.LabelCfg.Rotation = c.mode;
    auto o = NewSquare();
    o->SetLabelRotation(0, c.labelRotation);
    auto MC = NewCanvas(0.3f);
    o->DrawLabel(*MC, Cfg, dmNormal);
    ASSERT_EQ(MC->Strings.size(), 1);
    EXPECT_NEAR(MC->Strings[0].Rotation, c.angle, 1e-6);
}

// srObject passes the label's angle on, zero included, so the text turns with the view.
// srNonZeroAngle treats zero as "not set" and puts the text upright, but keeps 0.5. srNone ignores
// the label's angle altogether.
INSTANTIATE_TEST_SUITE_P(GrfDraw, DrawLabelRotation,
                         ::testing::Values(SymbolRotationCase{"ObjectZero", srObject, 0, 0},
                                           SymbolRotationCase{"ObjectTurned", srObject, 0.5f, 0.5},
                                           SymbolRotationCase{"NonZeroAngleZeroIsUpright", srNonZeroAngle, 0, -0.3},
                                           SymbolRotationCase{"NonZeroAngleTurned", srNonZeroAngle, 0.5f, 0.5},
                                           SymbolRotationCase{"NoneAlwaysUpright", srNone, 0.5f, -0.3}));

// ---- colours and sizes ----

struct ColorCase
{
    const char* name;
    TGrfObject::TObjColorPart part;
    bool styled;
    bool mono;
    bool ownColor;
    bool ownOpacity;
    TTextAdaptation adaptation;
    // The top byte shows where the opacity came from, the low byte which palette and entry the
    // colour came from.
    uint32_t expected;
};
void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }

class ObjColorTable : public GrfDraw, public ::testing::WithParamInterface<ColorCase>
{
};

// Palettes whose entry 1 tells which palette it came from; own colours are
// index 2 of the main palette.
TEST_P(ObjColorTable, PaletteByPartStyleAndMonostyle)
{
    const ColorCase& c = GetParam();
    // Entry 1 of the four palettes ends in 1 to 4 in the order main, outline, filling, styles.
    // Entry 2 exists just in the main palette and ends in AA.
    Cfg.Palette = std::make_shared<TFakePalette>(QList<uint32_t>{0, 0xFF000001u, 0xFF0000AAu});
    Cfg.OutlinePalette = std::make_shared<TFakePalette>(QList<uint32_t>{0, 0xFF000002u});
    Cfg.FillingPalette = std::make_shared<TFakePalette>(QList<uint32_t>{0, 0xFF000003u});
    Cfg.StylesPalette = std::make_shared<TFakePalette>(QList<uint32_t>{0, 0xFF000004u});
    TOwnAttribs& Own = Cfg.Obj.Monostyle.OwnAttribs;
    Cfg.Obj.Monostyle.Use = c.mono;
    Own.TextAdaptation = c.adaptation;
    // Outline and filling are switched together and share the colour index. Their opacities, 0x40
    // and 0x20, show which of the two was used.
    Own.UseOutlineColor = Own.UseFillingColor = c.ownColor;
    Own.UseOutlineOpacity = Own.UseFillingOpacity = c.ownOpacity;
    Own.OutlineColor = Own.FillingColor = 2;
    Own.OutlineOpacity = 0x40;
    Own.FillingOpacity = 0x20;
    auto MC = NewCanvas();
    // Called with opacity 0x80 and index 1, so a result of 0x80 in front means that the opacity
    // passed in was kept.
    EXPECT_EQ(TGrfObject::ObjColor(*MC, Cfg, c.part, c.styled, 0x80, 1), c.expected);
}

// Own colours are looked up in the main palette even for a styled object, as the last case shows
// with AA. Text takes the opacity of the outline. Symbol text keeps the filling palette, but its
// own values come from the outline with taNormal and from the filling with taOutline.
INSTANTIATE_TEST_SUITE_P(
    GrfDraw, ObjColorTable,
    ::testing::Values(
        ColorCase{"OutlinePart", TGrfObject::ocpOutline, false, false, false, false, taNormal, 0x80000002u},
        ColorCase{"FillingPart", TGrfObject::ocpFilling, false, false, false, false, taNormal, 0x80000003u},
        ColorCase{"TextPart", TGrfObject::ocpText, false, false, false, false, taNormal, 0x80000001u},
        ColorCase{"SymbolOutlinePart", TGrfObject::ocpSymbolOutline, false, false, false, false, taNormal, 0x80000002u},
        ColorCase{"SymbolTextPart", TGrfObject::ocpSymbolText, false, false, false, false, taNormal, 0x80000003u},
        ColorCase{"StyledTakesTheStylesPalette", TGrfObject::ocpFilling, true, false, false, false, taNormal,
                  0x80000004u},
        ColorCase{"MonostyleWithoutOwnValues", TGrfObject::ocpOutline, false, true, false, false, taNormal,
                  0x80000002u},
        ColorCase{"MonostyleOutlineColour", TGrfObject::ocpOutline, false, true, true, false, taNormal, 0x800000AAu},
        ColorCase{"MonostyleOutlineOpacity", TGrfObject::ocpText, false, true, false, true, taNormal, 0x40000001u},
        ColorCase{"MonostyleFillingBoth", TGrfObject::ocpFilling, false, true, true, true, taNormal, 0x200000AAu},
        ColorCase{"SymbolTextNormalTakesOutline", TGrfObject::ocpSymbolText, false, true, false, true, taNormal,
                  0x40000003u},
        ColorCase{"SymbolTextOutlineTakesFilling", TGrfObject::ocpSymbolText, false, true, false, true, taOutline,
                  0x20000003u},
        ColorCase{"StyledMonostyleColour", TGrfObject::ocpOutline, true, true, true, false, taNormal, 0x800000AAu}));

// Index 3 is the last entry of the fixture's palette and shows that the limit itself is still
// valid. The others fail for different reasons: an index beyond the end, no styles palette, and a
// configuration without palettes. The error colour comes back unchanged.
TEST_F(GrfDraw, ObjColorGivesTheErrorColourWithoutPaletteOrBeyondIt)
{
    auto MC = NewCanvas();
    MC->SetErrorColor(0xFFABCDEFu);
    EXPECT_EQ(TGrfObject::ObjColor(*MC, Cfg, TGrfObject::ocpOutline, false, 255, 3), Blue);
    EXPECT_EQ(TGrfObject::ObjColor(*MC, Cfg, TGrfObject::ocpOutline, false, 255, 4), 0xFFABCDEFu);
    EXPECT_EQ(TGrfObject::ObjColor(*MC, Cfg, TGrfObject::ocpOutline, true, 255, 0), 0xFFABCDEFu);
    EXPECT_EQ(TGrfObject::ObjColor(*MC, TGrfDrawCfg(), TGrfObject::ocpText, false, 255, 0), 0xFFABCDEFu);
}

struct SizeCase
{
    const char* name;
    TGrfObject::TObjSizePart part;
    bool mono;
    // Whether the monostyle brings an outline width of its own; without c.mono it has no effect.
    bool ownWidth;
    TTextAdaptation adaptation;
    TMapSize expected;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class ObjSizeTable : public GrfDraw, public ::testing::WithParamInterface<SizeCase>
{
};

TEST_P(ObjSizeTable, ZoomsAndTheOwnOutlineWidth)
{
    const SizeCase& c = GetParam();
    // Two different factors, so that the result tells which one was applied.
    Cfg.Obj.LineZoom = 2;
    Cfg.Obj.HatchZoom = 3;
    Cfg.Obj.Monostyle.Use = c.mono;
    Cfg.Obj.Monostyle.OwnAttribs.UseOutlineWidth = c.ownWidth;
    Cfg.Obj.Monostyle.OwnAttribs.OutlineWidth = {0.5, muPoint};
    Cfg.Obj.Monostyle.OwnAttribs.TextAdaptation = c.adaptation;
    auto MC = NewCanvas();
    EXPECT_EQ(TGrfObject::ObjSize(*MC, Cfg, c.part, TMapSize{1.5, muPixel}), c.expected);
}

// A line of 1.5 px becomes 3 px with the zoom 2. With an own width the 0.5 pt replaces it, unit
// included, and is zoomed to 1 pt. A hatch becomes 4.5 px with the zoom 3 and ignores the own
// width. Under monostyle the outline of a symbol is zero with taNormal and follows the line rule
// with taOutline.
INSTANTIATE_TEST_SUITE_P(
    GrfDraw, ObjSizeTable,
    ::testing::Values(SizeCase{"PlainUnchanged", TGrfObject::ospPlain, true, true, taOutline, {1.5, muPixel}},
                      SizeCase{"LineZoomed", TGrfObject::ospLine, false, true, taNormal, {3, muPixel}},
                      SizeCase{"LineOwnWidth", TGrfObject::ospLine, true, true, taNormal, {1, muPoint}},
                      SizeCase{"LineMonostyleWithoutWidth", TGrfObject::ospLine, true, false, taNormal,
                               {3, muPixel}},
                      SizeCase{"HatchZoomed", TGrfObject::ospHatch, true, true, taNormal, {4.5, muPixel}},
                      SizeCase{"SymbolOutlineNormalIsZero", TGrfObject::ospSymbolOutline, true, true, taNormal,
                               {0, muMeter}},
                      SizeCase{"SymbolOutlineOutline", TGrfObject::ospSymbolOutline, true, true, taOutline,
                               {1, muPoint}},
                      SizeCase{"SymbolOutlineZoomed", TGrfObject::ospSymbolOutline, false, true, taOutline,
                               {3, muPixel}}));

// The helpers go by the mode they are given, and the highlight is not switched on here. Turning a
// highlight mode into dmNormal when it is off is the work of Draw. In dmNormal and dmPrint pen and
// brush stay as they were.
TEST_F(GrfDraw, HighlightPenAndBrushTakeTheModesLook)
{
    // The dash style is changed in the highlight's record, so a dotted pen proves that the look is
    // read from there.
    Paint->Ident->Rec.OutlineDashStyle = dsDot;
    auto MC = NewCanvas();
    MC->Pen()->Assign(dsSolid, {1, muMeter}, Red, lcNone, lcwSmall, lchSmall, lcsInner, lcNone, lcwSmall, lchSmall,
                      lcsInner, dcFlat);
    MC->Brush()->AssignSolid(Red);
    TGrfObject::HighlightPen(*MC->Pen(), dmNormal);
    TGrfObject::HighlightBrush(*MC->Brush(), dmPrint);
    EXPECT_EQ(MC->Pen()->Color(), Red);
    EXPECT_EQ(MC->Brush()->FgColor(), Red);
    TGrfObject::HighlightPen(*MC->Pen(), dmIdent);
    TGrfObject::HighlightBrush(*MC->Brush(), dmIdent);
    EXPECT_EQ(MC->Pen()->Color(), HighlightOutline);
    EXPECT_EQ(MC->Pen()->DashStyle(), dsDot);
    EXPECT_EQ(MC->Pen()->Width(), (TMapSize{3, muPixel}));
    EXPECT_EQ(MC->Brush()->FgColor(), 0xFF00FFFFu);
}

TEST_F(GrfDraw, DrawClipRectIsTheViewEnlargedTwice)
{
    auto MC = NewCanvas();
    // The view shows 20 m, so the doubled rectangle has sides of 40 m about the same centre.
    const TMapRectF R = TGrfObject::DrawClipRect(*MC);
    EXPECT_NEAR(RectSizeY(R), 40, 1e-6);
    EXPECT_NEAR(RectSizeX(R), 40, 1e-6);
    const TMapCoordF ViewCentre = RectCentre(MC->Projection()->BoundingRect());
    EXPECT_NEAR(RectCentre(R).Y, ViewCentre.Y, 1e-6);
    EXPECT_NEAR(RectCentre(R).X, ViewCentre.X, 1e-6);
}

TEST_F(GrfDraw, CoordTextOfDefinitionsIsRelativeToTheirCentre)
{
    auto o = NewSquare();
    EXPECT_EQ(o->CoordText(TMapCoordF(1000012.5, 999998)), o->CoordText(TMapCoordF(1000012.5, 999998)));
    const QString Plain = o->CoordText(TMapCoordF(12.5, -2));
    // As a definition the same point is read relative to 1000000 on both axes: 1000012.5 becomes
    // 12.5 and 999998 becomes -2. The result must equal the text taken above, before the
    // definition was set.
    o->SetDefinition(gdLineDef);
    EXPECT_EQ(o->CoordText(TMapCoordF(1000012.5, 999998)), Plain);
    EXPECT_TRUE(Plain.startsWith(QLatin1Char('[')));
}

// ---- configuration for group members, contours ----

TEST_F(GrfDraw, DrawCfgForATableTakesOwnOrTheTablesPalettes)
{
    auto TablePalette = std::make_shared<TFakePalette>(QList<uint32_t>{Red});
    // The fake cache finds palettes by table name, so this one is handed out when "cizi" is asked
    // for.
    Cache->Palettes[QStringLiteral("cizi")] = TablePalette;
    Cfg.StylesPalette = std::make_shared<TFakePalette>();
    auto o = NewSquare();
    const TIdaFullName Other{QStringLiteral("db2"), QStringLiteral("cizi"), QString()};
    TOwnAttribs Own;
    Own.UseOutlineColor = true;
    TGrfDrawCfg Got;
    // The outline uses an own colour, which refers to the palette of the caller. The filling does
    // not, so it takes that of the other table. The styles palette is set but must be ignored
    // while the argument before Got is false.
    o->GetDrawCfgForTable(Cfg, Own, Other, false, Got);
    EXPECT_EQ(Got.Table.TableName, QStringLiteral("cizi"));
    EXPECT_EQ(Got.OutlinePalette, Cfg.Palette);
    EXPECT_EQ(Got.FillingPalette, TablePalette);
    EXPECT_EQ(Got.Palette, Cfg.Palette);
    // One request, although the call fills several palettes.
    EXPECT_EQ(Cache->Asked, QStringList{QStringLiteral("cizi:130")});
    Own.UseFillingColor = true;
    // For a styled member the styles palette replaces both, whichever own colours are switched on.
    // Got is used again, so the values of the first call have to be overwritten.
    o->GetDrawCfgForTable(Cfg, Own, Other, true, Got);
    EXPECT_EQ(Got.OutlinePalette, Cfg.StylesPalette);
    EXPECT_EQ(Got.FillingPalette, Cfg.StylesPalette);
}

// The body is drawn onto a canvas that collects lines, and the contour is what arrives there. The
// exact 995 and 1005 show that the pen width of 2 px is not added. A single line means that
// neither the cross-out nor the label is part of it.
TEST_F(GrfDraw, ContourAndAreaOfTheBodyThroughTheOutlineCanvas)
{
    auto o = NewSquare();
    IMapProjectionPtr Pr = TMapProjection::Create(200, 200);
    Pr->SetProjection(25.4, Centre, 100, 0);
    const TLines Lines = o->Contour(*Pr, Cfg);
    ASSERT_EQ(Lines.size(), 1);
    ASSERT_EQ(Lines[0].size(), 5);
    EXPECT_EQ(Lines[0].first(), Lines[0].last());
    EXPECT_EQ(Lines[0][0], TMapCoordF(995, 995));
    EXPECT_EQ(Lines[0][2], TMapCoordF(1005, 1005));
    const TMapRectF R = o->ContourRect(*Pr, Cfg, 0);
    EXPECT_EQ(R.P1, TMapCoordF(995, 995));
    EXPECT_EQ(R.P2, TMapCoordF(1005, 1005));
    // A ring fills nothing; the filled square covers 100 m².
    EXPECT_EQ(o->ContourArea(*Pr), 0);
    o->Filled = true;
    EXPECT_NEAR(o->ContourArea(*Pr), 100, 1e-9);
}

TEST_F(GrfDraw, ContourObjectsWithoutAGroupCanvasLogs)
{
    karbo::test::LogCapture Log;
    // An empty maker means that no group canvas can be made. The result is then an empty list and
    // one log line, not an exception.
    SetMapCanvasGroupMaker({});
    auto o = NewSquare();
    IMapProjectionPtr Pr = TMapProjection::Create(200, 200);
    Pr->SetProjection(25.4, Centre, 100, 0);
    EXPECT_TRUE(o->ContourObjects(*Pr, true, true).isEmpty());
    EXPECT_EQ(Log.Lines(), QStringList{QStringLiteral("TSquare1.ContourObjects: no group canvas")});
}

// ---- the definitions table of a draw configuration ----

class TFakeLinks : public TFakeNVBase, public IObjLinkTable
{
public:
    // The tag goes in front of the link name, so the table returned shows which of the two link
    // tables was asked: "odkaz-" for the object's, "styl-" for that of the styles.
    explicit TFakeLinks(QString aTag) : Tag(std::move(aTag)) {}
    TIdaFullName LinkTable(const QString& LinkName) override
    {
        return TIdaFullName{QStringLiteral("db"), Tag + LinkName, QString()};
    }
    QString Tag;
};

// Two questions decide the table: whether there is a style and whether there is a link. Without a
// style it is the configuration's own table or its link table, with one the table of the styles
// palette or the link table of the styles.
TEST(GetDefTable, FiveCases)
{
    TGrfDrawCfg Cfg;
    Cfg.Table = TIdaFullName{QStringLiteral("db"), QStringLiteral("vlastni"), QString()};
    Cfg.LinkTable = std::make_shared<TFakeLinks>(QStringLiteral("odkaz-"));
    Cfg.StylesLinkTable = std::make_shared<TFakeLinks>(QStringLiteral("styl-"));
    auto StylesPalette = std::make_shared<TFakePalette>();
    // The styles have no table field in the configuration; their table is the one the palette
    // belongs to.
    StylesPalette->SetTable(TIdaFullName{QStringLiteral("db"), QStringLiteral("styly"), QString()});
    Cfg.StylesPalette = StylesPalette;
    const QString Style = QStringLiteral("Silnice"), Link = QStringLiteral("znacky");
    EXPECT_EQ(GetDefTable(Cfg, QString(), QString()).TableName, QStringLiteral("vlastni"));
    EXPECT_EQ(GetDefTable(Cfg, QString(), Link).TableName, QStringLiteral("odkaz-znacky"));
    EXPECT_EQ(GetDefTable(Cfg, Style, Link).TableName, QStringLiteral("styl-znacky"));
    EXPECT_EQ(GetDefTable(Cfg, Style, QString()).TableName, QStringLiteral("styly"));
    Cfg.StylesLinkTable.reset();
    // Without the link table of the styles the name is empty. It falls back neither to the
    // object's link table, still set here, nor to "styly".
    EXPECT_EQ(GetDefTable(Cfg, Style, Link), TIdaFullName());
    Cfg.StylesPalette.reset();
    EXPECT_EQ(GetDefTable(Cfg, Style, QString()), TIdaFullName());
}

} // namespace

} // namespace grfdrawtest
