// The road network drawn from its real pile into an image: the laps by their
// road classes, the arrows, the junctions by their characters, the labels
// that fit their laps and read upright, which levels the window's switches
// let through, values beyond the display tables, and the failures: no object
// table, an unreadable pile, a run stopped by the user.
#include "RdnLayerFixture.h"

#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/PaletteRoutines.h"
#include "support/DrawingDoubles.h"
#include "support/ImageWindowCanvas.h"

#include <QSet>

#include <cmath>
#include <limits>
#include <numbers>

namespace layerrdndrawtest {

using namespace rdnlayertest;
using rdnlayertest::PrintTo;
using rdntest::JunctionIdt;
using rdntest::LapIdt;
using rdntest::StationingIdt;

// Draws a small road network through the layer into an image and compares what reached the canvas
// with the display settings. The recording canvas files each line, fill and string under the
// object begun last, then passes the call on, so that pixels can be read too. The base fixture
// writes the network through a virtual method before it logs in, and derived fixtures override
// that method to change what the pile holds. Settings have to be changed before a draw. A new draw
// replaces the canvas, so records and projection belong to the last run.
constexpr uint32_t Background = 0xFFFFFFFFu;

// What the canvas was asked to draw, with the pen, fill or font of the
// moment and the object it belongs to.
class TRecCanvas : public karbo::test::TImageWindowCanvas
{
public:
    struct TStroke
    {
        TGrfIdt Idt;
        uint32_t Color;
        TMapSize Width;
        TMCDashStyle Dash;
    };
    struct TFill
    {
        TGrfIdt Idt;
        uint32_t Color;
        uint32_t PenColor;
        TMapSize PenWidth;
    };
    struct TString
    {
        TGrfIdt Idt;
        QString Text;
        TMapCoordF Pos;
        float Rotation;
        TMapSize Height;
        uint32_t Color;
    };
    using TImageWindowCanvas::TImageWindowCanvas;

    // Replaces the canvas's own handling and notes the object under which the following calls are
    // filed. The position is not kept.
    void ObjectBegin(TLayerType Layer, const QString& Table, const TGrfIdt& Idt, const TMapCoordF&) override
    {
        ++Open;
        Layers << Layer;
        Tables << Table;
        // Stays set after ObjectEnd, so anything drawn between two objects would be filed under
        // the earlier one.
        Current = Idt;
    }
    void ObjectEnd() override { --Open; }
    void DrawLine(const TDynCoordFArray& Line) override
    {
        // The pen's values are copied at the moment of the call, because the next object may set
        // the same pen differently.
        Lines << TStroke{Current, Pen()->Color(), Pen()->Width(), Pen()->DashStyle()};
        TMapCanvasGdi::DrawLine(Line);
    }
    // The parameter hides the member list of the same name: inside this method Lines means the
    // polygons passed in, not the recorded strokes.
    void FillPolygons(const TLines& Lines) override
    {
        // The pen is recorded with the brush because a filled shape has its outline drawn with it;
        // the junction tests check both.
        Fills << TFill{Current, Brush()->FgColor(), Pen()->Color(), Pen()->Width()};
        TMapCanvasGdi::FillPolygons(Lines);
    }
    void DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew, const QString& Text) override
    {
        Strings << TString{Current, Text, Pos, Rotation, Font()->Height(), Font()->FillingColor()};
        TMapCanvasGdi::DrawString(Pos, Rotation, Proportion, Skew, Text);
    }

    QList<TStroke> Lines;
    QList<TFill> Fills;
    QList<TString> Strings;
    QList<TLayerType> Layers;
    QStringList Tables;
    TGrfIdt Current;
    // Goes up with each begin and down with each end, so zero after a run means that the two were
    // balanced, also when the run was aborted or an element was skipped.
    int Open = 0;
};

using TPaintDouble = karbo::test::TReportingPaint;
using TProcessDouble = karbo::test::TCountingProcess;

// The middle of the network; at 1 : 100 000 one pixel is 100 m and the
// 500 × 400 image holds the whole network with a margin.
const TMapCoordF Centre(rdntest::Origin.Y + 20000, rdntest::Origin.X + 10000);
// At this scale the image spans 50 km by 40 km, 500 and 400 pixels of 100 m.
constexpr double WholeScale = 100000;

class RdnDraw : public RdnLayerTest
{
protected:
    void SetUp() override
    {
        RdnLayerTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the code below would run on a half-built world.
        if (HasFatalFailure())
            return;
        // The files have to exist before the login, except where a derived fixture leaves the pile
        // out on purpose.
        ASSERT_TRUE(AddNetwork());
        Rdn = LogIn();
        ASSERT_TRUE(Rdn);
        Map->SetPaint(Paint);
        Map->SetProcessControl(Process);
        SetDefaultPalette(Palette);
    }
    // Runs even when SetUp gave up early, hence the test for a missing Map.
    void TearDown() override
    {
        if (Map) {
            Map->SetPaint(nullptr);
            Map->SetProcessControl(nullptr);
        }
        // The layer is let go before the base fixture takes down the world it was opened in.
        Rdn.reset();
        RdnLayerTest::TearDown();
    }
    virtual bool AddNetwork() { return WriteNetwork(); }

    // Configuration keys written and loaded.
    void Configure(const std::function<void(IMapCfgStorage&)>& Write)
    {
        // Written values count once they are loaded, so both steps belong together. Tests that
        // also change displays directly do so after this call.
        Write(*Store);
        Cfg()->LoadConfiguration(Store, Section);
    }

    void NewCanvas(double Scale, float ViewRotation = 0)
    {
        // The old canvas must go first: the assignment below would otherwise build the second
        // canvas on the image while the first still held it.
        Canvas.reset();
        // Wipes what the previous draw left, so a pixel that differs from Background comes from
        // the coming run.
        Image.fill(Background);
        Canvas = std::make_unique<TRecCanvas>(&Image);
        // With 25.4 dots to the inch a pixel is one millimetre on paper, which makes it 100 m at 1
        // : 100 000.
        Canvas->Projection()->SetProjection(25.4, Centre, Scale, ViewRotation);
    }
    // Draws window 0 and keeps what was drawn.
    TReadResult DrawAt(double Scale, TTarget Target = twPaint, float ViewRotation = 0)
    {
        NewCanvas(Scale, ViewRotation);
        return Rdn->Draw(Target, 0, *Canvas);
    }
    // The elements a pass hands over, as "level/kind/number".
    QStringList Passed(double Scale)
    {
        // The pass needs a canvas for its projection and scale, although the callback merely
        // collects the elements and draws nothing.
        NewCanvas(Scale);
        QStringList passed;
        const TReadResult result = Rdn->Paint(0, *Canvas, [&passed](const IPileElementPtr& E) {
            // The mask keeps the lower seven bits of the kind, so a set high bit does not change
            // the text. The label of the first lap comes out as "1/5/1", its line as "1/2/1".
            passed << QStringLiteral("%1/%2/%3").arg(E->GetLevel()).arg(E->GetKind() & 127).arg(E->GetNumber());
        }, Rdn->DrawLevels(0));
        EXPECT_EQ(result, lrOK);
        return passed;
    }
    // Gives a list because one lap can be drawn as several strokes; an empty list means that its
    // line was not drawn.
    QList<TRecCanvas::TStroke> LinesOf(const TGrfIdt& Idt) const
    {
        QList<TRecCanvas::TStroke> found;
        for (const TRecCanvas::TStroke& s : Canvas->Lines)
            if (s.Idt == Idt)
                found << s;
        return found;
    }
    QList<TRecCanvas::TFill> FillsOf(const TGrfIdt& Idt) const
    {
        QList<TRecCanvas::TFill> found;
        for (const TRecCanvas::TFill& f : Canvas->Fills)
            if (f.Idt == Idt)
                found << f;
        return found;
    }
    // Gives the first string of the object, or null when it has none. The pointer leads into the
    // canvas's own list and is dead after the next NewCanvas.
    const TRecCanvas::TString* StringOf(const TGrfIdt& Idt) const
    {
        for (const TRecCanvas::TString& s : Canvas->Strings)
            if (s.Idt == Idt)
                return &s;
        return nullptr;
    }
    // Needs a living canvas, since the palette index is turned into a colour through it. A test
    // that asks for colours before its first draw must call NewCanvas.
    uint32_t Colour(TPaletteColor Index, TOpacity Opacity) const
    {
        return PaletteIndexToColor(*Canvas, Palette, Index, Opacity);
    }
    // Reads the display as it stands now, so the result matches a drawing when the display has not
    // been changed since.
    uint32_t ClassColour(TRoadClass Class) const
    {
        const IObjLineCfgPtr d = Cfg()->RoadlapDisplay(Class);
        return Colour(d->GetColor(), d->GetOpacity());
    }
    uint32_t CharacterColour(TJunctionCharacter Character) const
    {
        const IObjPointCfgPtr d = Cfg()->JunctionDisplay(Character);
        return Colour(d->GetColor(), d->GetOpacity());
    }
    // The point must fall inside the image, as QImage gives no defined pixel outside it.
    uint32_t PixelAt(const TMapCoordF& P) const { return Image.pixel(Canvas->Projection()->TransformR2W(P)); }

    std::shared_ptr<TLayerRdn> Rdn;
    TPalette Palette;
    QImage Image{500, 400, QImage::Format_ARGB32};
    // Declared after Image and so destroyed before it; the canvas draws into that image.
    std::unique_ptr<TRecCanvas> Canvas;
    std::shared_ptr<TPaintDouble> Paint = std::make_shared<TPaintDouble>();
    // Steps adds up the progress reported and Calls the number of calls. Zero calls therefore
    // shows that a run ended before it read an element.
    std::shared_ptr<TProcessDouble> Process = std::make_shared<TProcessDouble>();
};

TEST_F(RdnDraw, TheImageShowsLapsByClassArrowsJunctionsAndLabels)
{
    // The classes and characters of the network must look different for
    // the test to tell them apart (colours are read through a canvas).
    NewCanvas(WholeScale);
    // Were the two classes of one colour, the checks below would pass even if the layer took the
    // wrong class's display.
    ASSERT_NE(ClassColour(rcHighWay), ClassColour(rcMotorWay2));
    Cfg()->JunctionDisplay(jcLevelCrossing)->SetColor(3);
    Cfg()->JunctionDisplay(jsFlyowerCrossing)->SetColor(5);
    // Junction 4 ten pixels wide.
    Cfg()->JunctionDisplay(jcOver)->SetHeight({1000, muMeter});
    ASSERT_EQ(DrawAt(WholeScale), lrOK);
    EXPECT_EQ(Canvas->Open, 0) << "every object that began ended";
    // Comparing as a set checks every object at once: a single object begun for another layer
    // would add a second member.
    EXPECT_EQ(QSet<TLayerType>(Canvas->Layers.begin(), Canvas->Layers.end()), QSet<TLayerType>{ltRdn});
    EXPECT_EQ(QSet<QString>(Canvas->Tables.begin(), Canvas->Tables.end()), QSet<QString>{QString()});
    for (size_t i = 0; i < rdntest::Laps.size(); ++i) {
        const TRoadClass cls = rdntest::Laps[i].Class;
        const IObjLineCfgPtr display = Cfg()->RoadlapDisplay(cls);
        // The pile keeps a line in pieces, one for each tile it crosses.
        const QList<TRecCanvas::TStroke> lines = LinesOf(LapIdt(i));
        // Stops here on an empty list, because the loop over the pieces would otherwise pass
        // without checking anything.
        ASSERT_FALSE(lines.isEmpty()) << "lap " << i;
        for (const TRecCanvas::TStroke& piece : lines) {
            EXPECT_EQ(piece.Color, ClassColour(cls));
            EXPECT_EQ(piece.Width, display->GetWidth());
            EXPECT_EQ(piece.Dash, display->GetDashStyle());
        }
        // The lap's arrow, filled in its class's colour.
        const QList<TRecCanvas::TFill> arrows = FillsOf(LapIdt(i));
        // The arrow is a point and comes once, even where the lap's line comes in several pieces.
        ASSERT_EQ(arrows.size(), 1) << "lap " << i;
        EXPECT_EQ(arrows[0].Color, ClassColour(cls));
        const TRecCanvas::TString* label = StringOf(LapIdt(i));
        ASSERT_NE(label, nullptr) << "lap " << i;
        EXPECT_EQ(label->Text, u(rdntest::Laps[i].Road));
        const IObjTextCfgPtr text = Cfg()->RoadlapLabelDisplay();
        EXPECT_EQ(label->Height, text->GetHeight());
        EXPECT_EQ(label->Color, Colour(text->GetColor(), text->GetOpacity()));
        // Stationing is filed under an identifier of its own level, so it is not mixed up with the
        // lap's label.
        ASSERT_NE(StringOf(StationingIdt(i)), nullptr) << "lap " << i;
        EXPECT_EQ(StringOf(StationingIdt(i))->Height, Cfg()->RoadlapStatDisplay()->GetHeight());
    }
    // Junction symbols in the colour of their characters, outlined by a
    // tenth of their height; their labels are off by default.
    for (const auto& [number, character] : {std::pair{1, jcLevelCrossing}, std::pair{2, jsFlyowerCrossing}}) {
        const QList<TRecCanvas::TFill> symbol = FillsOf(JunctionIdt(number));
        ASSERT_EQ(symbol.size(), 1) << "junction " << number;
        EXPECT_EQ(symbol[0].Color, CharacterColour(character));
        EXPECT_EQ(symbol[0].PenColor, CharacterColour(character));
        const TMapSize height = Cfg()->JunctionDisplay(character)->GetHeight();
        // The pen keeps the unit of the height: a symbol 1000 m high gets an outline of 100 m,
        // which is one pixel here.
        EXPECT_DOUBLE_EQ(symbol[0].PenWidth.Size, height.Size / 10);
        EXPECT_EQ(symbol[0].PenWidth.Units, height.Units);
        EXPECT_EQ(StringOf(JunctionIdt(number)), nullptr);
    }
    // The pixels: a lap's line and a junction's symbol.
    const TMapCoordF a = rdntest::At(1), b = rdntest::At(2);
    // A quarter of the way along, clear of the middle where the lap's label lies, so the colour
    // found there comes from the line.
    EXPECT_NE(PixelAt(TMapCoordF(a.Y + (b.Y - a.Y) / 4, a.X)), Background);
    EXPECT_NE(PixelAt(rdntest::At(4)), Background);
    // The counter-check, 15 km and 5 km off the centre: still inside the image but away from the
    // network. It shows that the two pixels above were not coloured by a general fill.
    EXPECT_EQ(PixelAt(TMapCoordF(rdntest::Origin.Y + 35000, rdntest::Origin.X + 15000)), Background);
    // Every element read was counted (a line once for each of its pieces);
    // the junction labels, switched off, were not read.
    EXPECT_EQ(Process->Steps, Canvas->Lines.size() + Canvas->Fills.size() + Canvas->Strings.size());
    // A lower bound only, since lines that cross tiles count more than once. One label for each
    // junction is taken off because those were not read.
    EXPECT_GE(Process->Steps, int(rdntest::PileElements().size()) - int(rdntest::Junctions.size()));
    EXPECT_TRUE(Paint->Report->Rows().isEmpty());
}

TEST_F(RdnDraw, WithoutTheObjectTableNothingIsDrawnAndNothingSaid)
{
    ASSERT_TRUE(World.Ida->TableDelete(World.Session, Db, rdntest::ObjTable));
    // The layer made in SetUp had already found the table. It is dropped and a new login made, so
    // that the layer starts without it.
    Layers->FreeLayers();
    Rdn = LogIn();
    ASSERT_TRUE(Rdn);
    EXPECT_EQ(DrawAt(WholeScale), lrError);
    EXPECT_TRUE(Canvas->Tables.isEmpty());
    // The draw gives up before the first progress call, so no element has been read by then.
    EXPECT_EQ(Process->Calls, 0);
    EXPECT_TRUE(Paint->Report->Rows().isEmpty());
}

TEST_F(RdnDraw, DrawingSwitchedOffReadsNothing)
{
    // The list has one flag for each window and the tests draw window 0, so the first flag is the
    // one that counts.
    Configure([](IMapCfgStorage& S) { S.WriteMapWindowCheck(Section, u("Draw"), {false, true, true, true}); });
    // Switched off is a normal state and gives lrOK, unlike the missing table, which gives
    // lrError.
    EXPECT_EQ(DrawAt(WholeScale), lrOK);
    EXPECT_TRUE(Canvas->Tables.isEmpty());
    EXPECT_EQ(Process->Calls, 0);
}

// --- which levels and kinds are read ----------------------------------------------

struct TLevelCase
{
    const char* Name;
    bool Laps;
    bool Junctions;
    // Compared as a list, so the order counts too: stationing (4) is read first, then laps (1),
    // then junctions (3).
    QList<uint16_t> Levels;
};

class RdnLevels : public RdnDraw, public testing::WithParamInterface<TLevelCase>
{
};

// Compares the levels the layer announces with the levels that really reached the canvas, so
// neither can drift from the other unnoticed.
TEST_P(RdnLevels, StationingFollowsTheLapsAndJunctionsTheirOwnSwitch)
{
    const TLevelCase& c = GetParam();
    Configure([&](IMapCfgStorage& S) {
        S.WriteMapWindowCheck(LapSection, u("Draw"), {c.Laps, true, true, true});
        S.WriteMapWindowCheck(JunctionSection, u("Draw"), {c.Junctions, true, true, true});
    });
    ASSERT_EQ(Rdn->DrawLevels(0), c.Levels);
    ASSERT_EQ(DrawAt(WholeScale), lrOK);
    // Gathered from all three records because no single one covers every level: stationing appears
    // among the strings, junction symbols among the fills.
    QSet<uint16_t> drawn;
    for (const auto& s : Canvas->Lines)
        drawn << s.Idt.Level;
    for (const auto& f : Canvas->Fills)
        drawn << f.Idt.Level;
    for (const auto& s : Canvas->Strings)
        drawn << s.Idt.Level;
    // With both switches off the two sets are empty, and the draw before has still returned lrOK.
    EXPECT_EQ(drawn, QSet<uint16_t>(c.Levels.begin(), c.Levels.end()));
    // Window 1 keeps everything.
    EXPECT_EQ(Rdn->DrawLevels(1), (QList<uint16_t>{4, 1, 3}));
}

// There is no case of stationing without laps or laps without stationing, since one switch rules
// both levels.
INSTANTIATE_TEST_SUITE_P(Cases, RdnLevels,
                         testing::Values(TLevelCase{"Both", true, true, {4, 1, 3}},
                                         TLevelCase{"JunctionsOnly", false, true, {3}},
                                         TLevelCase{"LapsOnly", true, false, {4, 1}},
                                         TLevelCase{"Neither", false, false, {}}),
                         CaseName<TLevelCase>);

struct TScaleCase
{
    const char* Name;
    // Minimum and maximum of the scale's denominator. A zero leaves that side open, so {150000, 0}
    // begins at 1 : 150 000 and has no upper end.
    TMapScaleRange Lines;
    TMapScaleRange Labels;
    double Scale;
    bool LinesDrawn;
    bool LabelsDrawn;
};

class RdnScale : public RdnDraw, public testing::WithParamInterface<TScaleCase>
{
};

// The two ranges work apart from each other: a scale can hide the line and keep the label, or the
// other way round.
TEST_P(RdnScale, LinesWithTheirArrowsAndLabelsFollowTheirRanges)
{
    const TScaleCase& c = GetParam();
    Configure([&](IMapCfgStorage& S) {
        S.WriteMapScaleRange(LapSection, u("LineScaleRange"), c.Lines);
        S.WriteMapScaleRange(LapSection, u("LabelScaleRange"), c.Labels);
    });
    ASSERT_EQ(DrawAt(c.Scale), lrOK);
    EXPECT_EQ(!LinesOf(LapIdt(0)).isEmpty(), c.LinesDrawn);
    EXPECT_EQ(!FillsOf(LapIdt(0)).isEmpty(), c.LinesDrawn) << "the arrow follows the line";
    EXPECT_EQ(StringOf(LapIdt(0)) != nullptr, c.LabelsDrawn);
    // Stationing and junctions know no scale.
    EXPECT_NE(StringOf(StationingIdt(0)), nullptr);
    EXPECT_FALSE(FillsOf(JunctionIdt(1)).isEmpty());
}

// Both ends belong to the range: 100000 passes as a maximum and as a minimum, while 100001 is
// already beyond {0, 100000}.
INSTANTIATE_TEST_SUITE_P(
    Cases, RdnScale,
    testing::Values(TScaleCase{"Defaults", {0, 0}, {0, 100000}, 100000, true, true},
                    TScaleCase{"LabelsAboveTheirMax", {0, 0}, {0, 100000}, 100001, true, false},
                    TScaleCase{"LinesBelowTheirMin", {150000, 0}, {0, 0}, 100000, false, true},
                    TScaleCase{"LinesAtTheirMin", {100000, 0}, {0, 0}, 100000, true, true}),
    CaseName<TScaleCase>);

TEST_F(RdnDraw, SwitchedOffLapLinesTakeTheirArrowsAlong)
{
    // This switches off the line alone. The laps' own "Draw" stays on, so their level is still
    // read and the label is drawn.
    Configure([](IMapCfgStorage& S) { S.WriteMapWindowCheck(LapSection, u("LineDraw"), {false, true, true, true}); });
    ASSERT_EQ(DrawAt(WholeScale), lrOK);
    EXPECT_TRUE(LinesOf(LapIdt(0)).isEmpty());
    EXPECT_TRUE(FillsOf(LapIdt(0)).isEmpty());
    EXPECT_NE(StringOf(LapIdt(0)), nullptr);
}

// --- lap labels ---------------------------------------------------------------------

struct TFitCase
{
    const char* Name;
    double Length;
    int32_t Room;
    bool Fits;
};

// Needs no network or canvas, because the rule is a static function of two numbers.
class RdnLabelFit : public testing::TestWithParam<TFitCase>
{
};

TEST_P(RdnLabelFit, TheRoomIsTheFirstValueInThousandsOfMapUnits)
{
    // A room of 7 stands for 7000 map units. A length of exactly 7000 still fits and 7000.001 does
    // not.
    EXPECT_EQ(TLayerRdn::LabelFits(GetParam().Length, GetParam().Room), GetParam().Fits);
}

// A length that is not a number must count as too long, so the comparison has to be one that fails
// for it. A room of -1 reads as 4 294 967 295 when unsigned, which leaves space for a length of
// 4.0e9.
INSTANTIATE_TEST_SUITE_P(
    Cases, RdnLabelFit,
    testing::Values(TFitCase{"Shorter", 6999.5, 7, true}, TFitCase{"Equal", 7000, 7, true},
                    TFitCase{"Longer", 7000.001, 7, false}, TFitCase{"NoRoom", 0.5, 0, false},
                    TFitCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), 7, false},
                    TFitCase{"Infinite", std::numeric_limits<double>::infinity(), 7, false},
                    // The room is held unsigned, as the pile's producer holds it.
                    TFitCase{"NegativeRoomWraps", 4.0e9, -1, true}),
    CaseName<TFitCase>);

struct TLengthCase
{
    const char* Name;
    // In metres on the map. The length of the label grows with it while the room the lap leaves
    // stays the same.
    double Height;
    bool Drawn;
};

class RdnLabelLength : public RdnDraw, public testing::WithParamInterface<TLengthCase>
{
};

// "D11" and "125" are three characters, each lap leaves 20 000 m.
TEST_P(RdnLabelLength, ALabelLongerThanItsLapIsNeitherDrawnNorPassedOn)
{
    const TLengthCase& c = GetParam();
    // Set on the display itself, so it holds both for the pass and for the draw that follows.
    Cfg()->RoadlapLabelDisplay()->SetHeight({c.Height, muMeter});
    const QStringList passed = Passed(WholeScale);
    for (size_t i = 0; i < rdntest::Laps.size(); ++i) {
        // The label has to be missing from what Paint hands over, not just from the image, so the
        // fit is tested before the callback is reached.
        EXPECT_EQ(passed.contains(QStringLiteral("1/5/%1").arg(i + 1)), c.Drawn) << "lap " << i;
        // The line is passed in every case, which shows that a label too long drops itself and not
        // its lap.
        EXPECT_TRUE(passed.contains(QStringLiteral("1/2/%1").arg(i + 1))) << "the line of lap " << i;
    }
    ASSERT_EQ(DrawAt(WholeScale), lrOK);
    EXPECT_EQ(StringOf(LapIdt(0)) != nullptr, c.Drawn);
    EXPECT_EQ(Canvas->Open, 0);
}

// A character counts as narrower than it is high: three of 9000 m would take 27 000 m if they were
// square, yet they fit into 20 000 m. At 10 000 m they no longer do.
INSTANTIATE_TEST_SUITE_P(Cases, RdnLabelLength,
                         testing::Values(TLengthCase{"Fits", 9000, true}, TLengthCase{"TooLong", 10000, false},
                                         TLengthCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), false}),
                         CaseName<TLengthCase>);

// The expected values follow from adding both angles and a quarter turn and comparing the sum with
// π. For 0 and π/2 the sum is exactly π, so the text stays; for π and 0 it is 3π/2, so it is
// turned.
TEST(RdnUpright, ExactlyPiIsNotTurnedAndBeyondIs)
{
    EXPECT_FALSE(TLayerRdn::TurnsUpright(0, std::numbers::pi / 2));
    // The step is tiny but well above the rounding of a double near π, so it tests the bound
    // itself.
    EXPECT_TRUE(TLayerRdn::TurnsUpright(0, std::numbers::pi / 2 + 1e-12));
    EXPECT_FALSE(TLayerRdn::TurnsUpright(std::numbers::pi / 2, 0));
    EXPECT_TRUE(TLayerRdn::TurnsUpright(std::numbers::pi, 0));
    // Brought into 0..2π first: a quarter turn back is three quarters on.
    EXPECT_TRUE(TLayerRdn::TurnsUpright(0, -std::numbers::pi));
    EXPECT_FALSE(TLayerRdn::TurnsUpright(0, -std::numbers::pi / 2));
}

struct TUprightCase
{
    const char* Name;
    size_t Lap;
    // Rotation of the view in radians; 1.5 lies just short of a quarter turn (about 1.571) and 2
    // beyond it.
    float View;
    bool Turned;
};

class RdnUprightLabel : public RdnDraw, public testing::WithParamInterface<TUprightCase>
{
};

// Lap 1-2 runs along Y (direction 0), lap 2-4 along X (a quarter turn).
TEST_P(RdnUprightLabel, ALabelBeyondPiIsTurnedToReadUpright)
{
    const TUprightCase& c = GetParam();
    ASSERT_EQ(DrawAt(WholeScale, twPaint, c.View), lrOK);
    const TRecCanvas::TString* label = StringOf(LapIdt(c.Lap));
    ASSERT_NE(label, nullptr);
    const double stored = rdntest::LapRotation(rdntest::Laps[c.Lap]);
    // The view's rotation is left out on purpose: the string is given its direction on the map,
    // and the view merely decides whether half a turn is added.
    const double expected = c.Turned ? stored + std::numbers::pi : stored;
    // Both sides are normalised because adding π may pass a full turn. The tolerance covers the
    // rotation being held as a float.
    EXPECT_NEAR(NormalizeAngle(label->Rotation), NormalizeAngle(expected), 1e-3);
}

// With a quarter turn added, lap 0 at 1.5 makes about 3.07, below π, and stays; at 2 it makes
// about 3.57 and is turned. Lap 2 starts at π, so a view of -0.5 leaves it and 0.5 turns it.
INSTANTIATE_TEST_SUITE_P(Cases, RdnUprightLabel,
                         testing::Values(TUprightCase{"AlongYUnturnedView", 0, 0, false},
                                         TUprightCase{"AlongXViewBackByAHalf", 2, -0.5f, false},
                                         TUprightCase{"AlongXViewOnByAHalf", 2, 0.5f, true},
                                         TUprightCase{"AlongXViewOneAndAHalf", 2, 1.5f, true},
                                         TUprightCase{"AlongYViewOneAndAHalf", 0, 1.5f, false},
                                         TUprightCase{"AlongYViewTwo", 0, 2.0f, true}),
                         CaseName<TUprightCase>);

TEST_F(RdnDraw, LabelsMoveByTheirDisplaysInTheUnitOfTheirHeight)
{
    // Junction labels are off by default and have to be switched on before their move can be
    // measured.
    Configure([](IMapCfgStorage& S) {
        S.WriteMapWindowCheck(JunctionSection, u("LabelDraw"), {true, true, true, true});
    });
    // The lap label's height in points, the other two in metres.
    Cfg()->RoadlapLabelDisplay()->SetHeight({10, muPoint});
    Cfg()->RoadlapStatDisplay()->SetHeight({100, muMeter});
    for (const IObjTextCfgPtr& d : {Cfg()->RoadlapLabelDisplay(), Cfg()->RoadlapStatDisplay()}) {
        d->SetMoveY(3);
        d->SetMoveX(-2);
    }
    Cfg()->JunctionLabelDisplay()->SetHeight({100, muMeter});
    Cfg()->JunctionLabelDisplay()->SetMoveY(0);
    Cfg()->JunctionLabelDisplay()->SetMoveX(5);
    ASSERT_EQ(DrawAt(WholeScale), lrOK);
    // Each moved from where the pile put it by the display's moves, counted
    // in the unit of its height.
    const auto moved = [](const TRecCanvas::TString* S, const TMapCoordF& From) {
        // A string that was not drawn gives -1, which no expected distance matches, so the check
        // fails instead of following a null pointer. The distance alone is measured, not its
        // direction.
        return S ? std::hypot(S->Pos.Y - From.Y, S->Pos.X - From.X) : -1.0;
    };
    const double both = std::hypot(3.0, 2.0);
    // A typographic point is about 0.35 mm, so roughly 35 m at this scale. The lap label must then
    // move by about 127 m, where metres would give 3.6 m.
    const double point = Canvas->Projection()->MapSize(1, muPoint);
    ASSERT_GT(point, 10) << "a point must be far from a metre for the test to tell";
    EXPECT_NEAR(moved(StringOf(LapIdt(0)), rdntest::Middle(rdntest::Laps[0])), both * point, 1e-3);
    // The stationing of the first lap is put at junction 1, where the lap begins, and not at its
    // middle like the label.
    EXPECT_NEAR(moved(StringOf(StationingIdt(0)), rdntest::At(1)), both, 1e-3);
    EXPECT_NEAR(moved(StringOf(JunctionIdt(3)), rdntest::At(3)), 5, 1e-3);
}

// --- junctions ----------------------------------------------------------------------

TEST_F(RdnDraw, TheJunctionDisplayIsThatOfTheSymbolsOwnDefinitionNumber)
{
    // Every character its own colour; the symbols' numbers are their
    // characters (1, 3, 9, 5).
    for (int c = 0; c < JunctionCharacterCount; ++c) {
        // A different colour and height for each character, so a display taken from the wrong
        // entry shows in both checks below.
        Cfg()->JunctionDisplay(TJunctionCharacter(c))->SetColor(TPaletteColor(c + 1));
        Cfg()->JunctionDisplay(TJunctionCharacter(c))->SetHeight({double(c + 1), muMeter});
    }
    ASSERT_EQ(DrawAt(WholeScale), lrOK);
    for (const rdntest::TJunctionDef& j : rdntest::Junctions) {
        const QList<TRecCanvas::TFill> symbol = FillsOf(JunctionIdt(j.Number));
        ASSERT_EQ(symbol.size(), 1) << "junction " << j.Number;
        EXPECT_EQ(symbol[0].Color, CharacterColour(j.Character)) << "junction " << j.Number;
        // Character 3 has a height of 4 m and so a pen of 0.4 m.
        EXPECT_DOUBLE_EQ(symbol[0].PenWidth.Size, (j.Character + 1) / 10.0) << "junction " << j.Number;
        EXPECT_EQ(symbol[0].PenWidth.Units, muMeter);
    }
}

// Values of the pile beyond the display tables: a lap of class 7 and one of
// class -1, junction symbols numbered 15 and 99 (99 has no definition).
class RdnBeyondTables : public RdnDraw
{
protected:
    // Adds the odd elements to the regular ones, so the strange values are drawn in one run with
    // the ordinary network.
    bool AddNetwork() override
    {
        QList<IPileElementPtr> elements = rdntest::PileElements();
        // Counts on through both loops: the laps get 50 and 51, the symbols 52 and 53.
        int32_t number = 50;
        for (int32_t cls : {7, -1}) {
            auto line = std::make_shared<TPileLine>();
            line->SetIdt(TGrfIdt::Make(2, 1, 0, number++));
            line->SetDescription({rdntest::At(1), rdntest::At(4)});
            // The class travels in this field of the element, for the line as well as for its
            // arrow.
            line->SetTemp1(cls);
            auto arrow = std::make_shared<TPilePoint>();
            // The arrow shares the identifier of its line, which is how the test finds both under
            // one number.
            arrow->SetIdt(line->GetIdt());
            arrow->SetOrigin(rdntest::At(4));
            arrow->SetDefNumber(rdntest::ArrowDef);
            arrow->SetTemp1(cls);
            elements << line << arrow;
        }
        for (int32_t def : {15, 99}) {
            auto symbol = std::make_shared<TPilePoint>();
            symbol->SetIdt(JunctionIdt(number++));
            symbol->SetOrigin(rdntest::At(4));
            symbol->SetDefNumber(def);
            elements << symbol;
        }
        // The last flag keeps WriteNetwork from making the usual pile, as this one is written in
        // its place. If the first step fails, the second is not tried.
        return WriteNetwork(true, true, false) && rdntest::WritePile(World.Ida->GetSession(World.Session), Db, elements);
    }
};

TEST_F(RdnBeyondTables, DrawWithClassOrCharacterZero)
{
    // Entry zero gets a colour of its own in each table, so falling back to it can be told from
    // landing on a neighbouring entry.
    Cfg()->RoadlapDisplay(rcUnknown)->SetColor(7);
    Cfg()->JunctionDisplay(jcUnknown)->SetColor(8);
    ASSERT_EQ(DrawAt(WholeScale), lrOK);
    for (int32_t number : {50, 51}) {
        const QList<TRecCanvas::TStroke> line = LinesOf(TGrfIdt::Make(2, 1, 0, number));
        ASSERT_FALSE(line.isEmpty()) << "lap " << number;
        for (const TRecCanvas::TStroke& piece : line)
            EXPECT_EQ(piece.Color, ClassColour(rcUnknown));
        const QList<TRecCanvas::TFill> arrow = FillsOf(TGrfIdt::Make(2, 1, 0, number));
        ASSERT_EQ(arrow.size(), 1) << "arrow " << number;
        EXPECT_EQ(arrow[0].Color, ClassColour(rcUnknown));
    }
    // Number 52 is the symbol 15, which can be drawn but has no character of its own. Symbol 99 is
    // number 53 and is checked through the balance of begun and ended objects.
    const QList<TRecCanvas::TFill> fifteen = FillsOf(JunctionIdt(52));
    ASSERT_EQ(fifteen.size(), 1);
    EXPECT_EQ(fifteen[0].Color, CharacterColour(jcUnknown));
    EXPECT_EQ(Canvas->Open, 0) << "the symbol without a definition ended too";
}

// --- failures -----------------------------------------------------------------------

struct TFailCase
{
    const char* Name;
    bool Locked;
    TTarget Target;
    TReadResult Result;
    // Whether the window's report gets a row. It is separate from Result because a print can fail
    // without one.
    bool Reported;
};

class RdnUnreadablePile : public RdnDraw, public testing::WithParamInterface<TFailCase>
{
protected:
    bool AddNetwork() override
    {
        if (!WriteNetwork(true, true, false))
            return false;
        // The parameter can already be read here, as the test framework sets it before SetUp calls
        // this method.
        if (!GetParam().Locked)
            return true;
        TIdaError error;
        const IPileFilePtr locked =
            TPileFile::Open(World.Ida->GetSession(World.Session), Db, rdntest::PileTable, u("cizí heslo"), true, error);
        // False makes the ASSERT in SetUp end the test, so a pile that could not be prepared is
        // not taken for one that could not be read.
        if (!locked)
            return false;
        // Closed before the login, so the layer meets the file's password and not a file still
        // held open.
        locked->Close();
        return true;
    }
};

// A network whose pile is not made yet shows nothing and says nothing; a
// pile that is there and cannot be read says so in the window's report.
TEST_P(RdnUnreadablePile, OnlyAPileThatIsThereAndUnreadableIsReported)
{
    const TFailCase& c = GetParam();
    EXPECT_EQ(DrawAt(WholeScale, c.Target), c.Result);
    EXPECT_TRUE(Canvas->Lines.isEmpty());
    EXPECT_TRUE(Canvas->Strings.isEmpty());
    const QStringList rows = Paint->Report->Rows();
    if (!c.Reported) {
        EXPECT_TRUE(rows.isEmpty()) << rows.join(u'|').toStdString();
        return;
    }
    ASSERT_EQ(rows.size(), 1);
    // The row opens with the table's name and a colon, which tells the user which pile failed.
    EXPECT_TRUE(rows[0].startsWith(rdntest::PileTable + u(": "))) << rows[0].toStdString();
    // The 2 stands for the colon and the space; anything longer must contain the text of the
    // error.
    EXPECT_GT(rows[0].size(), rdntest::PileTable.size() + 2) << "the pile's error follows";
}

// A missing pile gives lrOK for both targets. A locked one gives lrError for both, but a row is
// written for the window only.
INSTANTIATE_TEST_SUITE_P(Cases, RdnUnreadablePile,
                         testing::Values(TFailCase{"MissingWindow", false, twPaint, lrOK, false},
                                         TFailCase{"MissingPrint", false, twPrint, lrOK, false},
                                         TFailCase{"LockedWindow", true, twPaint, lrError, true},
                                         TFailCase{"LockedPrint", true, twPrint, lrError, false}),
                         CaseName<TFailCase>);

class RdnPileAfterLogin : public RdnDraw
{
protected:
    bool AddNetwork() override { return WriteNetwork(true, true, false); }
};

// The pile that the network's first import makes while the user works is
// drawn at the next redraw, without a new login.
TEST_F(RdnPileAfterLogin, APileMadeAfterTheLoginIsDrawn)
{
    // This first draw matters: the layer has now met the missing pile once and must not hold on to
    // that result.
    ASSERT_EQ(DrawAt(WholeScale), lrOK);
    EXPECT_TRUE(Canvas->Lines.isEmpty());
    ASSERT_TRUE(rdntest::WritePile(World.Ida->GetSession(World.Session), Db));
    // The same layer object draws again, so it has to look for the pile anew.
    ASSERT_EQ(DrawAt(WholeScale), lrOK);
    EXPECT_FALSE(LinesOf(LapIdt(0)).isEmpty());
    EXPECT_TRUE(Paint->Report->Rows().isEmpty());
}

TEST_F(RdnDraw, AnAbortThroughProcessControlEndsTheDrawing)
{
    // The process double asks for a stop at its first call, in the middle of the reading.
    Process->AbortAfter = 1;
    EXPECT_EQ(DrawAt(WholeScale), lrAbort);
    EXPECT_EQ(Process->Calls, 1) << "nothing is read after the stop";
    // The object being drawn when the stop came must still be ended.
    EXPECT_EQ(Canvas->Open, 0);
    // A stop by the user has its own result and is not reported as a failure of the pile.
    EXPECT_TRUE(Paint->Report->Rows().isEmpty());
}

} // namespace layerrdndrawtest
