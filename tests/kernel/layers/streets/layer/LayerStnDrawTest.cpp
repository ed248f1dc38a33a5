// The street network drawn from its real pile into an image: which levels the
// window's switches and scale let through, the lap pen by the highlight, lap
// labels composed and left out where the lap is too short, labels kept
// upright, crossing symbols and labels, own labels, the pile's stored data
// read within their bounds, and the failures: an unreadable pile and a run
// stopped by the user.
#include "StnLayerFixture.h"

#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/MapProjection.h"
#include "support/DrawingDoubles.h"
#include "support/ImageWindowCanvas.h"

#include <QtEndian>

#include <numbers>

namespace layerstndrawtest {

using namespace stnlayertest;
using stnlayertest::PrintTo;

// Opaque white, the colour DrawAt fills the image with before drawing; a pixel that differs from
// it counts as painted.
constexpr uint32_t Background = 0xFFFFFFFFu;
const QString OwnLabelSection = QStringLiteral("Layers\\STN\\OwnLabel");

// What the canvas was asked to draw, with the pen or font of the moment and
// the object it belongs to.
class TRecCanvas : public karbo::test::TImageWindowCanvas
{
public:
    // A copy of the pen and brush taken at the moment of the call, so that later changes of the
    // pen do not alter what was recorded. Fill is the brush's foreground colour.
    struct TStroke
    {
        TGrfIdt Idt;
        uint32_t Color;
        TMapSize Width;
        uint32_t Fill;
    };
    struct TString
    {
        TGrfIdt Idt;
        QString Text;
        TMapCoordF Pos;
        float Rotation;
        TMapSize Height;
    };
    using TImageWindowCanvas::TImageWindowCanvas;

    // The draw calls carry no object identity, so the one given here is kept in Current and
    // stamped on each stroke and string that follows. ObjectEnd does not clear it: something drawn
    // after the end would still be recorded under the last object.
    void ObjectBegin(TLayerType, const QString& Table, const TGrfIdt& Idt, const TMapCoordF&) override
    {
        ++Open;
        Tables << Table;
        Current = Idt;
    }
    void ObjectEnd() override { --Open; }
    void DrawLine(const TDynCoordIArray& Line) override
    {
        // Recorded before the base class draws, and then really drawn, so a test can check both
        // the request and the pixels it left.
        Lines << Stroke();
        TMapCanvasGdi::DrawLine(Line);
    }
    void DrawPoint(const TMapCoordF& Pos, uint32_t Color, TPointType Type, TPointSize Size, int DX, int DY) override
    {
        Points << Stroke();
        TMapCanvasGdi::DrawPoint(Pos, Color, Type, Size, DX, DY);
    }
    void DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew, const QString& Text) override
    {
        Strings << TString{Current, Text, Pos, Rotation, Font()->Height()};
        TMapCanvasGdi::DrawString(Pos, Rotation, Proportion, Skew, Text);
    }
    TStroke Stroke() const { return {Current, Pen()->Color(), Pen()->Width(), Brush()->FgColor()}; }

    QList<TStroke> Lines, Points;
    QList<TString> Strings;
    QStringList Tables;
    TGrfIdt Current;
    // Goes up at ObjectBegin and down at ObjectEnd. Zero after a finished drawing means the calls
    // were paired; a positive rest means an object was left open.
    int Open = 0;
};

using TPaintDouble = karbo::test::TReportingPaint;
using TProcessDouble = karbo::test::TCountingProcess;

// Little-endian application data of the pile's elements.
QByteArray ClassAndType(uint8_t Class, int32_t Type)
{
    // One byte of class, then four bytes of type starting at offset 1 with no padding.
    // ClassAndType(20, 0) gives the five bytes 14 00 00 00 00.
    QByteArray data(1, char(Class));
    data.append(QByteArray(4, '\0'));
    qToLittleEndian<int32_t>(Type, data.data() + 1);
    return data;
}
QByteArray LabelData(uint32_t LengthMm, int32_t Count, const QByteArray& Number)
{
    // Length at offset 0, count at offset 4, the number's bytes from offset 8. LabelData(100000,
    // 2, "I7") gives A0 86 01 00, 02 00 00 00, 49 37. Count is written as given and not taken from
    // Number, so that a test can store a count that disagrees with the bytes.
    QByteArray data(8, '\0');
    qToLittleEndian<uint32_t>(LengthMm, data.data());
    qToLittleEndian<int32_t>(Count, data.data() + 4);
    return data + Number;
}
void SetData(IPileElement& E, const QByteArray& Data)
{
    E.SetAppData(std::make_shared<TMemoryIStream>(Data));
}

// Street 20's lap of class 4 and street 21's of class 20 (beyond the class
// table), away from the network.
const TGrfIdt Class4Lap = TGrfIdt::Make(2, 1, 20, 50);
const TGrfIdt Class20Lap = TGrfIdt::Make(2, 1, 21, 51);
// Coordinates are given as Y first, then X. The lap runs 100 m along Y, from OriginY + 150 to
// OriginY + 250, at X = OriginX - 60.
const TMapCoordF Class4From(TStreetNetWorld::OriginY + 150, TStreetNetWorld::OriginX - 60);
const TMapCoordF Class4To(TStreetNetWorld::OriginY + 250, TStreetNetWorld::OriginX - 60);
// Lap 1-2 of street 7 ("Husova", six letters) carries the label under test.
const TMapCoordF LabelAt(TStreetNetWorld::OriginY + 50, TStreetNetWorld::OriginX + 10);

class StnDraw : public StnLoggedIn
{
protected:
    void SetUp() override
    {
        StnLoggedIn::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // lines below would go on with a map or configuration that may not be there.
        if (HasFatalFailure())
            return;
        Map->SetPaint(Paint);
        Map->SetProcessControl(Process);
        // Labels 2.5 m high, centred, not moved, so that the length rule
        // alone decides.
        for (const IObjTextCfgPtr& d : {Cfg()->GetStreetlapLabelDisplay(), Cfg()->GetCrossingLabelDisplay()}) {
            // Changes the display objects held by the configuration itself. A reload of the
            // configuration could undo this, which is why Configure saves the displays and sets
            // them again.
            d->SetHeight({2.5, muMeter});
            d->SetJustification({jhCenter, jvTop});
            d->SetMoveX(0);
            d->SetMoveY(0);
        }
        // The same default palette that AddNetwork passes along with the elements, so the colours
        // the tests compute from Palette can be compared with those the layer draws.
        SetDefaultPalette(Palette);
    }
    void TearDown() override
    {
        // Map may be null when SetUp stopped early. The doubles are detached before the base class
        // takes its world down.
        if (Map) {
            Map->SetPaint(nullptr);
            Map->SetProcessControl(nullptr);
        }
        StnLoggedIn::TearDown();
    }
    bool AddNetwork() override
    {
        // A palette of its own, because the member Palette gets its entries only after the base
        // SetUp has returned. New elements are built at each call, so the method can run again on
        // a dropped pile, as StnPileAfterLogin does.
        TPalette palette;
        SetDefaultPalette(palette);
        auto line = std::make_shared<TPileLine>();
        line->SetIdt(Class4Lap);
        line->SetDescription({Class4From, Class4To});
        SetData(*line, ClassAndType(ccMotorWay2, 0));
        auto beyond = std::make_shared<TPileLine>();
        beyond->SetIdt(Class20Lap);
        // The same lap moved by -20 in X, so it lies at OriginX - 80, parallel to the class 4 lap
        // and apart from it.
        beyond->SetDescription({Class4From + TMapCoordF(0, -20), Class4To + TMapCoordF(0, -20)});
        SetData(*beyond, ClassAndType(20, 0));
        auto label = std::make_shared<TPileText>();
        label->SetIdt(TStreetNetWorld::LapIdt(0));
        label->SetOrigin(LabelAt);
        label->SetText(u("Husova"));
        label->SetRotation(LabelRotation);
        // Length, count and rotation come from members, so a derived fixture has to set them
        // before it calls this method; later changes no longer reach the pile.
        SetData(*label, LabelData(LabelMm, LabelCount, "I7"));
        auto crossingLabel = std::make_shared<TPileText>();
        crossingLabel->SetIdt(TStreetNetWorld::CrossingIdt(2));
        crossingLabel->SetOrigin(TStreetNetWorld::At(TStreetNetWorld::CrossingOf(2)));
        crossingLabel->SetText(u("Náměstí"));
        // Seven bytes for six letters: the terminating zero of the literal is stored too.
        SetData(*crossingLabel, QByteArray("Husova", 7));
        return Net.AddPileElements({line, beyond, label, crossingLabel}, &palette);
    }

    // Configuration keys written and loaded, the label displays kept.
    void Configure(const std::function<void(IMapCfgStorage&)>& Write)
    {
        // Taken by value before the load and set again after it, so the 2.5 m height, the centring
        // and the zero shifts from SetUp hold whatever the load does to the displays.
        const TTextCfg lapLabel = Cfg()->GetStreetlapLabelDisplay()->GetDisplay();
        const TTextCfg crossingLabel = Cfg()->GetCrossingLabelDisplay()->GetDisplay();
        Write(*Store);
        // Reads back the storage that Write has just filled, so the order matters: a key written
        // after this call would have no effect on the drawing.
        Cfg()->LoadConfiguration(Store, Section);
        Cfg()->GetStreetlapLabelDisplay()->SetDisplay(lapLabel);
        Cfg()->GetCrossingLabelDisplay()->SetDisplay(crossingLabel);
    }

    // Draws window 0 at Scale about the network's middle (1 px = 1 m at
    // 1 : 1000) and keeps what was drawn.
    TReadResult DrawAt(double Scale, TTarget Target = twPaint)
    {
        // The old canvas was made on this image and goes before the image is refilled. The new one
        // starts with empty records, so a test sees the last drawing alone.
        Canvas.reset();
        Image.fill(Background);
        Canvas = std::make_unique<TRecCanvas>(&Image);
        // At 25.4 dots per inch a pixel is one millimetre, so at 1 : 1000 it covers 1 m and the
        // image 400 m by 300 m; at 1 : 250 000 a pixel covers 250 m.
        Canvas->Projection()->SetProjection(25.4, Centre, Scale, 0);
        return Stn->Draw(Target, 0, *Canvas);
    }
    bool LineOf(const TGrfIdt& Idt) const
    {
        return std::any_of(Canvas->Lines.begin(), Canvas->Lines.end(),
                           [&](const TRecCanvas::TStroke& s) { return s.Idt == Idt; });
    }
    // Returns the first string drawn for the object, or null when there was none. The pointer
    // leads into the canvas's own list and is dead once the next drawing replaces the canvas.
    const TRecCanvas::TString* StringOf(const TGrfIdt& Idt) const
    {
        for (const TRecCanvas::TString& s : Canvas->Strings)
            if (s.Idt == Idt)
                return &s;
        return nullptr;
    }
    uint32_t PixelAt(const TMapCoordF& P) const
    {
        // The point must fall inside the image, because QImage::pixel gives no defined result
        // outside it.
        const QPoint px = Canvas->Projection()->TransformR2W(P);
        return Image.pixel(px);
    }

    // In millimetres, so 100 m: far longer than the label under test needs, which keeps the length
    // rule out of tests that are not about it.
    uint32_t LabelMm = 100000;
    // The byte count stored before the label's communication number "I7".
    int32_t LabelCount = 2;
    float LabelRotation = 0;
    // The two extra laps lie 80 m and 100 m from here in X and at most 100 m in Y, so at 1 : 1000
    // they stay within the 150 m from the centre to the image's nearer edge.
    const TMapCoordF Centre{TStreetNetWorld::OriginY + 150, TStreetNetWorld::OriginX + 20};
    TPalette Palette;
    QImage Image{400, 300, QImage::Format_ARGB32};
    // Declared after Image on purpose: members are destroyed in reverse order, so the canvas goes
    // before the image it draws on.
    std::unique_ptr<TRecCanvas> Canvas;
    std::shared_ptr<TPaintDouble> Paint = std::make_shared<TPaintDouble>();
    std::shared_ptr<TProcessDouble> Process = std::make_shared<TProcessDouble>();
};

TEST_F(StnDraw, TheImageShowsLapsTheirLabelsAndCrossings)
{
    ASSERT_EQ(DrawAt(1000), lrOK);
    EXPECT_EQ(Canvas->Open, 0) << "every object that began ended";
    ASSERT_TRUE(Canvas->Tables.contains(TLayerStn::PileTableName));
    for (size_t i = 0; i < TStreetNetWorld::Laps.size(); ++i)
        EXPECT_TRUE(LineOf(TStreetNetWorld::LapIdt(i))) << "lap " << i;
    // A lap's middle, its label and a crossing are painted.
    const TMapCoordF a = TStreetNetWorld::At(TStreetNetWorld::CrossingOf(2));
    const TMapCoordF b = TStreetNetWorld::At(TStreetNetWorld::CrossingOf(3));
    // Halfway between crossings 2 and 3, where the lap's line has to pass and no crossing symbol
    // is centred.
    EXPECT_NE(PixelAt(TMapCoordF((a.Y + b.Y) / 2, (a.X + b.X) / 2)), Background);
    EXPECT_NE(PixelAt(a), Background);
    const TRecCanvas::TString* label = StringOf(TStreetNetWorld::LapIdt(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text, u("Husova"));
    // A square of 13 by 13 pixels, six to each side of the label's place. One pixel would not do,
    // since it could fall into a gap between or inside the letters.
    const QRect box(Canvas->Projection()->TransformR2W(label->Pos) - QPoint(6, 6), QSize(13, 13));
    int inked = 0;
    // QRect's bottom and right are the last row and column inside the box, hence the comparisons
    // with <=.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (Image.rect().contains(x, y) && Image.pixel(x, y) != Background)
                ++inked;
    EXPECT_GT(inked, 0) << "the label's letters are painted about its place";
    // The crossing label is composed (the number, by default) and the
    // shoulders text read to its end.
    const TRecCanvas::TString* crossing = StringOf(TStreetNetWorld::CrossingIdt(2));
    ASSERT_NE(crossing, nullptr);
    // The pile stores "Náměstí" as this element's text, so "2" shows that the layer composes the
    // label and does not copy the stored text.
    EXPECT_EQ(crossing->Text, u("2"));
    EXPECT_GT(Process->Steps, 0) << "the elements were counted";
}

TEST_F(StnDraw, DrawingSwitchedOffReadsNothing)
{
    // The first flag belongs to window 0, the one DrawAt draws. The others stay on, so the switch
    // of another window cannot be what decides.
    Configure([](IMapCfgStorage& S) { S.WriteMapWindowCheck(Section, u("Draw"), {false, true, true, true}); });
    EXPECT_EQ(DrawAt(1000), lrOK);
    EXPECT_TRUE(Canvas->Tables.isEmpty());
    EXPECT_EQ(Process->Calls, 0);
    EXPECT_EQ(Image.pixel(200, 150), Background);
}

// Range holds the smallest and largest scale denominator; a zero leaves that end open.
struct TScaleCase
{
    const char* Name;
    TMapScaleRange Range;
    double Scale;
    bool Drawn;
};

class StnLineScale : public StnDraw, public testing::WithParamInterface<TScaleCase>
{
};

TEST_P(StnLineScale, TheLineRangeDecidesAtTheWindowsScale)
{
    const TScaleCase& c = GetParam();
    Configure([&](IMapCfgStorage& S) {
        S.WriteMapScaleRange(LapSection, u("LineScaleRange"), c.Range);
        // A label range that none of the tested scales falls into, so the lines alone decide
        // whether the lap level is let through.
        S.WriteMapScaleRange(LapSection, u("LabelScaleRange"), {1, 1});
    });
    ASSERT_EQ(DrawAt(c.Scale), lrOK);
    EXPECT_EQ(LineOf(TStreetNetWorld::LapIdt(1)), c.Drawn);
    EXPECT_EQ(Stn->DrawLevels(0, c.Scale).contains(TLayerStn::StreetLapLevel), c.Drawn);
}

// Both ends are tried next to their limit: 2000 is still drawn with a maximum of 2000 and 2001 is
// not, while 4999 falls just below a minimum of 5000.
INSTANTIATE_TEST_SUITE_P(Cases, StnLineScale,
                         testing::Values(TScaleCase{"OpenTopAt250000", {5000, 0}, 250000, true},
                                         TScaleCase{"BelowMin", {5000, 0}, 4999, false},
                                         TScaleCase{"AboveMax", {0, 2000}, 2001, false},
                                         TScaleCase{"AtMax", {0, 2000}, 2000, true}),
                         CaseName<TScaleCase>);

TEST_F(StnDraw, LinesInRangeAndLabelsOutOfItDrawOnlyTheLines)
{
    Configure([](IMapCfgStorage& S) {
        S.WriteMapScaleRange(LapSection, u("LineScaleRange"), {0, 0});
        // At 1 : 1000 the labels are beyond their maximum of 500, while the lines have a range
        // open at both ends.
        S.WriteMapScaleRange(LapSection, u("LabelScaleRange"), {0, 500});
    });
    ASSERT_EQ(DrawAt(1000), lrOK);
    EXPECT_TRUE(LineOf(TStreetNetWorld::LapIdt(0)));
    EXPECT_TRUE(LineOf(Class4Lap));
    EXPECT_EQ(StringOf(TStreetNetWorld::LapIdt(0)), nullptr);
}

// Rotation is the label's stored angle and ViewRotation that of the window, both in radians.
// Turned says that the label must be drawn half a turn from its stored angle. A null Compound
// leaves the configured label parts alone.
struct TLabelCase
{
    const char* Name;
    uint32_t Mm;
    float Rotation;
    double ViewRotation;
    bool Drawn;
    bool Turned;
    // The label's parts when not the street name alone, the stored count of
    // its communication number's bytes and the label then drawn.
    const char* Compound = nullptr;
    int32_t Count = 2;
    const char* Text = "Husova";
};

class StnLapLabel : public StnDraw, public testing::WithParamInterface<TLabelCase>
{
protected:
    bool AddNetwork() override
    {
        // The case's values go into the members first, because StnDraw::AddNetwork writes them
        // into the pile.
        LabelMm = GetParam().Mm;
        LabelRotation = GetParam().Rotation;
        LabelCount = GetParam().Count;
        return StnDraw::AddNetwork();
    }
    void SetUp() override
    {
        StnDraw::SetUp();
        if (HasFatalFailure() || !GetParam().Compound)
            return;
        const QString compound = u(GetParam().Compound);
        // Runs after StnDraw::SetUp, so the displays that Configure keeps are already the 2.5 m
        // ones the length limit depends on.
        Configure([&](IMapCfgStorage& S) { S.WriteString(LapSection, u("LabelCompound"), compound); });
    }
};

TEST_P(StnLapLabel, TheLabelFitsTheLapAndStaysUpright)
{
    const TLabelCase& c = GetParam();
    // The steps of DrawAt are repeated here because DrawAt fixes the view's rotation at 0.
    Canvas.reset();
    Image.fill(Background);
    Canvas = std::make_unique<TRecCanvas>(&Image);
    Canvas->Projection()->SetProjection(25.4, Centre, 1000, float(c.ViewRotation));
    ASSERT_EQ(Stn->Draw(twPaint, 0, *Canvas), lrOK);
    const TRecCanvas::TString* label = StringOf(TStreetNetWorld::LapIdt(0));
    ASSERT_EQ(label != nullptr, c.Drawn);
    // The check above has already settled that a missing label is right for this case, so there is
    // nothing more to compare.
    if (!label)
        return;
    EXPECT_EQ(label->Height, (TMapSize{2.5, muMeter}));
    EXPECT_EQ(label->Text, u(c.Text));
    // The turn is added to the stored angle, not to the angle seen. "UpsideDown" is stored at 3.0,
    // about 172 degrees, and must come out at 3.0 + pi, about 352 degrees, which reads upright. In
    // "ViewTurnsIt" 0.5 alone would be upright; the view's 2.5 brings it past a quarter turn, so
    // 0.5 + pi is expected.
    const double expected = c.Turned ? c.Rotation + std::numbers::pi : c.Rotation;
    EXPECT_NEAR(NormalizeAngle(label->Rotation), NormalizeAngle(expected), 1e-3);
}

// The limit for six letters 2.5 m high is 10.5 m, and one millimetre decides: 10499 leaves the
// label out, 10500 draws it. In the two count cases the second line is missing and "Husova" is
// drawn alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, StnLapLabel,
    testing::Values(TLabelCase{"TooShort", 10499, 0, 0, false, false}, TLabelCase{"JustLong", 10500, 0, 0, true, false},
                    TLabelCase{"Upright", 100000, 0.5f, 0, true, false},
                    TLabelCase{"UpsideDown", 100000, 3.0f, 0, true, true},
                    TLabelCase{"ViewTurnsIt", 100000, 0.5f, 2.5, true, true},
                    // "Husova" over "I7": the longer line alone decides.
                    TLabelCase{"TwoLinesTooShort", 10499, 0, 0, false, false, "N, K", 2, "Husova\rI7"},
                    TLabelCase{"TwoLinesJustLong", 10500, 0, 0, true, false, "N, K", 2, "Husova\rI7"},
                    // A count past the stored bytes reads no number at all.
                    TLabelCase{"CountPastTheData", 100000, 0, 0, true, false, "N, K", 3},
                    TLabelCase{"NegativeCount", 100000, 0, 0, true, false, "N, K", -1}),
    CaseName<TLabelCase>);

TEST_F(StnDraw, ClassHighlightDrawsEachLapWithItsClassDisplay)
{
    Configure([](IMapCfgStorage& S) { S.WriteByte(LapSection, u("StreetlapTypeHighlight"), shCommClass); });
    const TPileAttr four = Cfg()->GetStreetlapClassDisplay(ccMotorWay2);
    const TPileAttr zero = Cfg()->GetStreetlapClassDisplay(ccUnknown);
    const IObjLineCfgPtr lapType = Cfg()->GetStreetlapDisplay(ctLap);
    ASSERT_NE(four.LineColor, zero.LineColor) << "the classes must look different for the test to tell";
    // Without this difference, a lap of class 20 drawn by mistake with the display of class 0
    // would pass unnoticed.
    ASSERT_NE(lapType->GetColor(), zero.LineColor);
    ASSERT_EQ(DrawAt(1000), lrOK);
    // The colour checks run only for laps that were drawn, so the set proves at the end that each
    // of the three kinds turned up.
    QSet<QString> seen;
    for (const TRecCanvas::TStroke& s : Canvas->Lines) {
        if (s.Idt == Class4Lap) {
            seen << u("four");
            EXPECT_EQ(s.Color, PaletteIndexToColor(*Canvas, Palette, four.LineColor, four.LineOpacity));
            EXPECT_EQ(s.Width, four.LineWidth);
        } else if (s.Idt == Class20Lap) {
            // No class display: the lap keeps the look of its lap type.
            seen << u("beyond");
            EXPECT_EQ(s.Color, PaletteIndexToColor(*Canvas, Palette, lapType->GetColor(), lapType->GetOpacity()));
        } else if (s.Idt == TStreetNetWorld::LapIdt(0)) {
            // The network's laps carry no data: a short stream reads as class 0.
            seen << u("zero");
            EXPECT_EQ(s.Color, PaletteIndexToColor(*Canvas, Palette, zero.LineColor, zero.LineOpacity));
        }
    }
    EXPECT_EQ(seen, (QSet<QString>{u("four"), u("beyond"), u("zero")}));
}

TEST_F(StnDraw, NoHighlightDrawsTheLapTypeDisplay)
{
    Configure([](IMapCfgStorage& S) { S.WriteByte(LapSection, u("StreetlapTypeHighlight"), shNone); });
    const IObjLineCfgPtr lap = Cfg()->GetStreetlapDisplay(ctLap);
    ASSERT_EQ(DrawAt(1000), lrOK);
    // An empty list would let the loop below pass without checking anything. The loop also covers
    // the laps of class 4 and class 20, whose stored class must have no effect here.
    ASSERT_FALSE(Canvas->Lines.isEmpty());
    for (const TRecCanvas::TStroke& s : Canvas->Lines)
        EXPECT_EQ(s.Color, PaletteIndexToColor(*Canvas, Palette, lap->GetColor(), lap->GetOpacity()));
}

TEST_F(StnDraw, CrossingSymbolsTakeAPenOfOneTwentiethOfTheirHeight)
{
    const IObjPointCfgPtr display = Cfg()->GetCrossingDisplay(ctCrossing);
    // Set directly on the configuration's display, with no reload afterwards that could replace
    // it.
    display->SetHeight({8, muMeter});
    ASSERT_EQ(DrawAt(1000), lrOK);
    bool seen = false;
    for (const TRecCanvas::TStroke& s : Canvas->Points)
        if (s.Idt == TStreetNetWorld::CrossingIdt(1)) {
            seen = true;
            // 8 m / 20 = 0.4 m, in the same unit as the symbol's height.
            EXPECT_EQ(s.Width, (TMapSize{0.4, muMeter}));
            EXPECT_EQ(s.Fill, PaletteIndexToColor(*Canvas, Palette, display->GetColor(), display->GetOpacity()));
        }
    EXPECT_TRUE(seen);
}

TEST_F(StnDraw, OwnLabelsDrawWhenSwitchedOn)
{
    Configure([](IMapCfgStorage& S) { S.WriteMapWindowCheck(OwnLabelSection, u("Draw"), {true, true, true, true}); });
    ASSERT_TRUE(Stn->ExistsOwnLabels());
    ASSERT_EQ(DrawAt(1000), lrOK);
    const TRecCanvas::TString* own = StringOf(TGrfIdt::Make(4, 4, 0, 1));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Text, u("Centrum"));
}

class StnDrawNoOwnLabels : public StnDraw
{
protected:
    // The order matters: the pile is dropped, written anew without own labels, and only then given
    // the elements of StnDraw, which an earlier call would lose with the drop. The chain stops at
    // the first step that fails.
    bool AddNetwork() override { return Net.DropPile() && Net.WritePile({1, 3}) && StnDraw::AddNetwork(); }
};

TEST_F(StnDrawNoOwnLabels, APileWithoutOwnLabelsNeverReadsThem)
{
    // Own labels are switched on, so their absence from the pile is the one thing left that can
    // keep the level out.
    Configure([](IMapCfgStorage& S) { S.WriteMapWindowCheck(OwnLabelSection, u("Draw"), {true, true, true, true}); });
    EXPECT_FALSE(Stn->ExistsOwnLabels());
    EXPECT_FALSE(Stn->DrawLevels(0, 1000).contains(TLayerStn::OwnLabelLevel));
    ASSERT_EQ(DrawAt(1000), lrOK);
    EXPECT_EQ(StringOf(TGrfIdt::Make(4, 4, 0, 1)), nullptr);
    EXPECT_TRUE(LineOf(TStreetNetWorld::LapIdt(0)));
}

// Result and Reported are separate because a failure is not reported for each target: a locked
// pile gives lrError for window and print alike, but a row in the report only for the window.
struct TFailCase
{
    const char* Name;
    // The pile table is there, under a password the layer does not know.
    bool Locked;
    TTarget Target;
    TReadResult Result;
    bool Reported;
};

class StnUnreadablePile : public StnDraw, public testing::WithParamInterface<TFailCase>
{
protected:
    bool AddNetwork() override
    {
        if (!StnDraw::AddNetwork() || !Net.DropPile())
            return false;
        if (!GetParam().Locked)
            return true;
        TIdaError error;
        // The drop has removed the table, so this opening makes it again under another password.
        const IPileFilePtr locked = TPileFile::Open(Net.World.Ida->GetSession(Net.World.Session),
                                                    TStreetNetWorld::Db, TStreetNetWorld::PileTable,
                                                    u("cizí heslo"), true, error);
        if (!locked)
            return false;
        // Only the table is wanted; the handle is closed before the layer tries to open the pile
        // itself.
        locked->Close();
        return true;
    }
};

// A network not imported yet has no pile: the window shows no network and
// nothing wrong. A pile that is there and cannot be read says so in the
// window's report.
TEST_P(StnUnreadablePile, OnlyAPileThatIsThereAndUnreadableIsReported)
{
    const TFailCase& c = GetParam();
    EXPECT_EQ(DrawAt(1000, c.Target), c.Result);
    EXPECT_TRUE(Canvas->Lines.isEmpty());
    EXPECT_TRUE(Canvas->Strings.isEmpty());
    const QStringList rows = Paint->Report->Rows();
    if (!c.Reported) {
        EXPECT_TRUE(rows.isEmpty()) << rows.join(u'|').toStdString();
        return;
    }
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith(TLayerStn::PileTableName + u(": "))) << rows[0].toStdString();
    // The row is the table's name, ": " and the error's text. A length above the name plus 2 shows
    // that the text is not empty, without tying the test to its wording.
    EXPECT_GT(rows[0].size(), TLayerStn::PileTableName.size() + 2) << "the pile's error follows";
}

INSTANTIATE_TEST_SUITE_P(Cases, StnUnreadablePile,
                         testing::Values(TFailCase{"MissingWindow", false, twPaint, lrOK, false},
                                         TFailCase{"MissingPrint", false, twPrint, lrOK, false},
                                         TFailCase{"LockedWindow", true, twPaint, lrError, true},
                                         TFailCase{"LockedPrint", true, twPrint, lrError, false}),
                         CaseName<TFailCase>);

class StnPileAfterLogin : public StnDraw
{
protected:
    bool AddNetwork() override { return StnDraw::AddNetwork() && Net.DropPile(); }
};

// The pile that the network's first import makes while the user works is
// drawn at the next redraw, without a new login.
TEST_F(StnPileAfterLogin, APileMadeAfterTheLoginIsDrawn)
{
    ASSERT_EQ(DrawAt(1000), lrOK);
    EXPECT_FALSE(LineOf(Class4Lap));
    // Calls the base version by name; this fixture's own override would drop the pile again at
    // once.
    ASSERT_TRUE(StnDraw::AddNetwork());
    ASSERT_EQ(DrawAt(1000), lrOK);
    EXPECT_TRUE(LineOf(Class4Lap));
    // Neither the drawing without a pile nor the one after it may leave a row in the report.
    EXPECT_TRUE(Paint->Report->Rows().isEmpty());
}

TEST_F(StnDraw, AnAbortThroughProcessControlEndsTheDrawing)
{
    // The double asks for the stop at its first call, so one counted call means the layer obeyed
    // at once. A stop by the user has its own result, lrAbort, and leaves no row in the report.
    Process->AbortAfter = 1;
    EXPECT_EQ(DrawAt(1000), lrAbort);
    EXPECT_EQ(Process->Calls, 1) << "nothing is read after the stop";
    EXPECT_TRUE(Paint->Report->Rows().isEmpty());
}

} // namespace layerstndrawtest
