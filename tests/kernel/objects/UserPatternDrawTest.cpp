// Lines and areas drawn with user line and hatch definitions from the
// graphic-file cache, on a GDI canvas that records the calls: the pattern's
// objects between CustomBegin and CustomEnd, the invisible hit line or fill
// after them, the drawn width, and the process control's abort.
#include "DrawFakes.h"
#include "PatternFakes.h"
#include "kernel/base/DrawingProblems.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapInterface.h"
#include "kernel/display/MapProjection.h"
#include "support/ImageWindowCanvas.h"

#include "support/LogCapture.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace userpatterndrawtest {

using namespace patterns;

namespace {

// The top byte is alpha: Invisible has alpha 0 and paints nothing, yet the canvas still records it
// as "00ffffff". ErrorRed is a colour that no palette or definition here contains, so "ffee0011"
// in the calls can only come from the error path.
constexpr uint32_t Invisible = 0x00FFFFFFu, ErrorRed = 0xFFEE0011u;
const TMapCoordF Centre(1000, 1000);

// Each drawing override notes the pen or brush colour set at the time of the call and then passes
// the call on, so a test can check both the order of calls and the painted pixels. CustomBegin and
// CustomEnd are only noted.
class TPatternCanvas : public karbo::test::TImageWindowCanvas
{
public:
    explicit TPatternCanvas(QImage* Image) : TImageWindowCanvas(Image)
    {
        SetErrorColor(ErrorRed);
        // 200 x 200 pixels of 1 m.
        Projection()->SetProjection(25.4, Centre, 1000, 0);
    }
    // LastLines is overwritten by every call, so after a pattern it holds the lines of the last
    // call, the hit line, and none of the pattern's strokes.
    void DrawLines(const TLines& Lines) override
    {
        Calls << QStringLiteral("lines %1").arg(Pen()->Color(), 8, 16, QLatin1Char('0'));
        LastLines = Lines;
        TMapCanvasGdi::DrawLines(Lines);
    }
    void FillPolygons(const TLines& Lines) override
    {
        Calls << QStringLiteral("fills %1").arg(Brush()->FgColor(), 8, 16, QLatin1Char('0'));
        TMapCanvasGdi::FillPolygons(Lines);
    }
    void DrawPolygons(const TLines& Lines) override
    {
        Calls << QStringLiteral("outline %1").arg(Pen()->Color(), 8, 16, QLatin1Char('0'));
        TMapCanvasGdi::DrawPolygons(Lines);
    }
    void CustomBegin(uint8_t Def) override { Calls << QStringLiteral("begin %1").arg(Def); }
    void CustomEnd() override { Calls << QStringLiteral("end"); }

    // The calls with the repeats of one text folded: "lines ff000000 x12".
    QStringList Folded() const
    {
        // A run closes at the last entry or when the next entry differs. The size test comes
        // first, which keeps Calls[i + 1] inside the list. Three equal "lines ff000000" followed
        // by "end" become "lines ff000000 x3" and "end", while a single entry gets no count. Equal
        // calls that are not adjacent stay separate, so the order remains visible.
        QStringList r;
        int n = 0;
        for (qsizetype i = 0; i < Calls.size(); ++i) {
            ++n;
            if (i + 1 == Calls.size() || Calls[i + 1] != Calls[i]) {
                r << (n > 1 ? Calls[i] + QStringLiteral(" x%1").arg(n) : Calls[i]);
                n = 0;
            }
        }
        return r;
    }
    QStringList Calls;
    TLines LastLines;
};

// A line whose drawn width the test reads.
class TProbeLine : public TObjLine
{
public:
    using TObjLine::LLineWidth;
};

// A cache that also holds definitions by kind and number.
class TDefinitionCache : public TFakeCache
{
public:
    // The key is "table:kind:number", such as "defs:135:5", but Asked gets only "defs:135". A key
    // that is not stored yields a null pointer and falls through to the base cache.
    std::shared_ptr<INVObject> CreateDefinition(TLayerType Layer, const TIdaFullName& Table, uint8_t Kind,
                                                int32_t Specif, int32_t Number, bool CanCreate) override
    {
        // Tested before the lookup, so the call throws even for a definition that is stored.
        if (Fail)
            throw Exception(QStringLiteral("soubor definic nelze otevřít"));
        if (const auto d = Definitions.value(QStringLiteral("%1:%2:%3").arg(Table.TableName).arg(Kind).arg(Number))) {
            Asked << QStringLiteral("%1:%2").arg(Table.TableName).arg(Kind);
            return d;
        }
        return TFakeCache::CreateDefinition(Layer, Table, Kind, Specif, Number, CanCreate);
    }
    QMap<QString, INVObjectPtr> Definitions;
    bool Fail = false;
};

// Counts the objects drawn and asks to stop after StopAfter of them.
class TStoppingProcess : public IProcessControlMgr
{
public:
    // True from the StopAfter-th increment on: with 3, the first two objects leave it false and
    // the third turns it true.
    bool Aborted() override { return Increments >= StopAfter; }
    void Increment(int32_t) override { ++Increments; }
    int Increments = 0;
    // About a billion, so nothing stops unless the test lowers it.
    int StopAfter = 1 << 30;
};

// googletest builds a new fixture for each test, so Fail, Asked and the painted image never carry
// over from one test to the next.
class UserPatternDraw : public TDrawServicesTest
{
protected:
    void SetUp() override
    {
        TDrawServicesTest::SetUp();
        Map->SetGRFCache(Defs);
        Cfg.Table = TIdaFullName::Make(QStringLiteral("db"), QStringLiteral("defs"), QString());
        // The single entry is opaque black, which is why pattern strokes and ordinary outlines are
        // expected as "ff000000".
        Defs->Palettes.insert(QStringLiteral("defs"), std::make_shared<TFakePalette>(QList<uint32_t>{0xFF000000u}));
        // A pattern 2 m wide of 10 m sections, each with a stroke along it.
        LineDef->SetNumber(5);
        LineDef->Rec = TLineDefRec{QString(), 2, 10, 0, 0};
        // The stroke leaves 1 m free at both ends of its section, so neighbouring strokes are 2 m
        // apart.
        LineDef->Add(lopNormal, LocalLine({{1, 0}, {9, 0}}));
        // The last part of the key must equal the number set above, and the middle part is the
        // kind that CustomBegin reports.
        Defs->Definitions.insert(QStringLiteral("defs:135:5"), LineDef);
        // A 10 x 10 m cell with a diagonal stroke.
        HatchDef->SetNumber(6);
        HatchDef->Rec = THatchDefRec{QString(), 10, 10, 0};
        HatchDef->Add(LocalLine({{0, 0}, {10, 10}}));
        Defs->Definitions.insert(QStringLiteral("defs:136:6"), HatchDef);
        // A QImage built from a size has undefined contents. Without the fill, AlphaAcross could
        // find opaque pixels that nobody drew.
        Image.fill(Qt::transparent);
    }
    void TearDown() override
    {
        // Takes a control set by the test out of Map before the base class tears down; for the
        // other tests it changes nothing.
        Map->SetProcessControl(nullptr);
        TDrawServicesTest::TearDown();
    }
    // A 100 m line along X through the centre.
    std::shared_ptr<TProbeLine> UserLine(int32_t Number = 5)
    {
        auto o = NewMapObject<TProbeLine>();
        // Coordinates are given as (Y, X), so Y stays at 1000 while X runs from 950 to 1050.
        o->ElementAdd({TMapCoordF(1000, 950), TMapCoordF(1000, 1050)});
        o->SetLineMode(dmCustom);
        o->SetCustomDefNumber(Number);
        return o;
    }
    // A 40 m square about the centre.
    std::shared_ptr<tObjArea> Square()
    {
        auto o = NewMapObject<tObjArea>();
        // Four corners without a repeated first point; the closing side still counts, which gives
        // a ring of 4 x 40 = 160 m.
        o->SetElements({{{980, 980}, {980, 1020}, {1020, 1020}, {1020, 980}}});
        o->SetOutlineColor(0);
        o->SetOutlineWidth({1, muPixel});
        return o;
    }

    // The most opaque pixel across the test line (Y 1000) at X.
    int AlphaAcross(double X) const
    {
        auto P = TMapProjection::Create(200, 200);
        // Must match the projection set in TPatternCanvas, or the pixel looked up is not the one
        // painted. At 25.4 dpi a pixel is 1 mm, which is 1 m at 1:1000.
        P->SetProjection(25.4, Centre, 1000, 0);
        const QPoint W = P->TransformR2W(TMapCoordF(1000, X));
        int Alpha = 0;
        // Five neighbouring pixels of one row are read, so a stroke shifted by a pixel or two is
        // still found. A result of 0 means that all five are transparent.
        for (int dx = -2; dx <= 2; ++dx)
            Alpha = std::max(Alpha, qAlpha(Image.pixel(W.x() + dx, W.y())));
        return Alpha;
    }

    std::shared_ptr<TDefinitionCache> Defs = std::make_shared<TDefinitionCache>();
    std::shared_ptr<TFakeLineDef> LineDef = std::make_shared<TFakeLineDef>();
    std::shared_ptr<TFakeHatchDef> HatchDef = std::make_shared<TFakeHatchDef>();
    QImage Image{200, 200, QImage::Format_ARGB32_Premultiplied};
};

// The zoom changes the width only: 100 m of line still holds ten 10 m sections, hence ten strokes.
TEST_F(UserPatternDraw, AUserLineDrawsItsPatternThenAnInvisibleHitLine)
{
    auto o = UserLine();
    o->SetCustomZoomWidth(1.5);
    {
        // The inner block ends the canvas before the image is read further down.
        TPatternCanvas MC(&Image);
        o->DrawBody(MC, Cfg, dmNormal);
        EXPECT_EQ(MC.Folded(), (QStringList{QStringLiteral("begin 135"), QStringLiteral("lines ff000000 x10"),
                                            QStringLiteral("end"), QStringLiteral("lines 00ffffff")}));
        EXPECT_EQ(MC.Pen()->Data().Width, (TMapSize{3, muPoint}));
        EXPECT_EQ(MC.LastLines, o->GetElements());
    }
    EXPECT_TRUE(Defs->Asked.contains(QStringLiteral("defs:135")));
    // The drawn width: the definition's 2 m × the zoom.
    EXPECT_EQ(o->LLineWidth, (TMapSize{3, muMeter}));
    // On the image: each 10 m section's stroke from 1 m to 9 m, gaps between
    // them; the hit line paints nothing.
    EXPECT_GT(AlphaAcross(955), 0);
    EXPECT_GT(AlphaAcross(1035), 0);
    // The first section runs from 950 to 960 with its stroke from 951 to 959, so 959.5 lies in a
    // gap and 955 above lies on the stroke. The line ends at 1050, so 1060 is past it.
    EXPECT_EQ(AlphaAcross(959.5), 0);
    EXPECT_EQ(AlphaAcross(1039.5), 0);
    EXPECT_EQ(AlphaAcross(1060), 0);
}

TEST_F(UserPatternDraw, ThePatternsObjectsAreDrawnInTheDrawMode)
{
    auto o = UserLine();
    TPatternCanvas MC(&Image);
    // Slightly off white, so the recorded colour shows that erasing takes the canvas background
    // and not a fixed white. The hit line keeps its invisible colour in this mode.
    MC.SetBkColor(0xFFFFFFF0u);
    o->DrawBody(MC, Cfg, dmErase);
    EXPECT_EQ(MC.Folded(), (QStringList{QStringLiteral("begin 135"), QStringLiteral("lines fffffff0 x10"),
                                        QStringLiteral("end"), QStringLiteral("lines 00ffffff")}));
}

TEST_F(UserPatternDraw, AMissingDefinitionDrawsTheLineInTheErrorColour)
{
    // No definition has number 8. The line is then drawn once, without CustomBegin, CustomEnd or a
    // separate hit line.
    auto o = UserLine(8);
    TPatternCanvas MC(&Image);
    o->DrawBody(MC, Cfg, dmNormal);
    EXPECT_EQ(MC.Folded(), QStringList{QStringLiteral("lines ffee0011")});
}

TEST_F(UserPatternDraw, TheProcessControlStopsThePatternBetweenTwoObjects)
{
    auto Process = std::make_shared<TStoppingProcess>();
    // Three of the ten strokes are drawn. The stop ends only the pattern: CustomEnd and the hit
    // line must still follow, so begin and end stay paired.
    Process->StopAfter = 3;
    Map->SetProcessControl(Process);
    auto o = UserLine();
    TPatternCanvas MC(&Image);
    o->DrawBody(MC, Cfg, dmNormal);
    EXPECT_EQ(MC.Folded(), (QStringList{QStringLiteral("begin 135"), QStringLiteral("lines ff000000 x3"),
                                        QStringLiteral("end"), QStringLiteral("lines 00ffffff")}));
    EXPECT_EQ(Process->Increments, 3);
}

TEST_F(UserPatternDraw, AUserHatchFillsTheAreaThenATransparentFillKeepsItHitTestable)
{
    auto o = Square();
    o->SetFillingMode(dmCustom);
    o->SetCustomFillingDefNumber(6);
    TPatternCanvas MC(&Image);
    o->DrawBody(MC, Cfg, dmNormal);
    // 4 x 4 cells of 10 m over the 40 m square.
    EXPECT_EQ(MC.Folded(), (QStringList{QStringLiteral("begin 136"), QStringLiteral("lines ff000000 x16"),
                                        QStringLiteral("end"), QStringLiteral("fills 00ffffff"),
                                        QStringLiteral("outline ff000000")}));
    EXPECT_TRUE(Defs->Asked.contains(QStringLiteral("defs:136")));
}

// The visible outline gives way to the pattern, so the closing outline call is invisible here,
// whereas the hatch test above expects it in black.
TEST_F(UserPatternDraw, AUserOutlineRunsRoundTheRingThenATransparentOutline)
{
    auto o = Square();
    o->SetOutlineMode(dmCustom);
    o->SetCustomOutlineDefNumber(5);
    TPatternCanvas MC(&Image);
    o->DrawBody(MC, Cfg, dmNormal);
    // 160 m of ring in 10 m sections.
    EXPECT_EQ(MC.Folded(), (QStringList{QStringLiteral("begin 135"), QStringLiteral("lines ff000000 x16"),
                                        QStringLiteral("end"), QStringLiteral("outline 00ffffff")}));
}

TEST_F(UserPatternDraw, AnUnknownHatchFillsEveryRingInTheErrorColour)
{
    auto o = Square();
    // A square and a triangle: each ring gets its own fill call, hence x2, while one outline call
    // covers both.
    o->SetElements({{{980, 980}, {980, 990}, {990, 990}, {990, 980}}, {{1000, 1000}, {1000, 1010}, {1010, 1010}}});
    o->SetFillingMode(dmCustom);
    o->SetCustomFillingDefNumber(0);
    TPatternCanvas MC(&Image);
    o->DrawBody(MC, Cfg, dmNormal);
    EXPECT_EQ(MC.Folded(), (QStringList{QStringLiteral("fills ffee0011 x2"), QStringLiteral("outline ff000000")}));
}

TEST_F(UserPatternDraw, AnErrorWhileDrawingIsLoggedAtOnceAndShownOncePerPass)
{
    Defs->Fail = true;
    karbo::test::LogCapture Log;
    QStringList Shown;
    auto o = UserLine();
    o->SetIdt(TGrfIdt::Make(2, 3, 0, 44));
    {
        // The scope spans both draws, which makes them one pass: two log entries but one shown
        // text. DrawBody must not let the exception out, and nothing may reach the canvas before
        // it.
        const TDrawingProblemScope Pass([&](const QString& t) { Shown << t; });
        TPatternCanvas MC(&Image);
        o->DrawBody(MC, Cfg, dmNormal);
        o->DrawBody(MC, Cfg, dmNormal);
        EXPECT_TRUE(MC.Calls.isEmpty());
    }
    ASSERT_EQ(Log.Lines(mtErr).size(), 2);
    ASSERT_EQ(Shown.size(), 1);
    // Only the start and the end are compared, which leaves the wording of the Idt in between
    // open.
    EXPECT_TRUE(Shown[0].startsWith(QStringLiteral("TObjLine: Error in Draw (Idt: "))) << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].endsWith(QStringLiteral("; text: soubor definic nelze otevřít)"))) << Shown[0].toStdString();
}

} // namespace

} // namespace userpatterndrawtest
