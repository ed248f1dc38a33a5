// The map-sheet object: cleared, copied, its rectangle and ring, the area it
// shares with another area, and its brush and pen in every draw mode as a
// recording canvas sees them.
#include "kernel/display/MapInterface.h"
#include "kernel/forms/HighLightedCfg.h"
#include "kernel/layers/mapsheets/ObjMapSheet.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/ImageWindowCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace objmapsheettest {

// Padded to eight digits, so leading zeros stay visible and the texts compare exactly.
QString Hex(uint32_t c)
{
    return QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0'));
}

// Records each polygon filled and drawn with the brush or pen in force.
class TSheetCanvas : public karbo::test::TImageWindowCanvas
{
public:
    explicit TSheetCanvas(QImage* Image) : TImageWindowCanvas(Image)
    {
        // A colour used nowhere else here, so the Erase case can tell that the fill really took
        // the canvas background.
        SetBkColor(0xFF102030u);
        // The point is the centre of SheetRect.
        Projection()->SetProjection(25.4, TMapCoordF(731250, 1067000), 10000, 0);
    }
    void FillPolygon(const TDynCoordFArray& Ring) override
    {
        // The brush is read at the moment of the call, because the object may change it
        // afterwards. The call is then passed on, so the real drawing code still runs.
        Calls << QStringLiteral("fill %1 %2").arg(Hex(Brush()->FgColor())).arg(int(Brush()->HatchStyle()));
        Rings << Ring;
        TMapCanvasGdi::FillPolygon(Ring);
    }
    void DrawPolygon(const TDynCoordFArray& Ring) override
    {
        const TMapSize w = Pen()->Width();
        Calls << QStringLiteral("outline %1 %2 %3%4 cap%5")
                     .arg(Hex(Pen()->Color()))
                     .arg(int(Pen()->DashStyle()))
                     .arg(w.Size)
                     .arg(w.Units == muPoint ? QStringLiteral("pt") : QStringLiteral("?"))
                     .arg(int(Pen()->DashCap()));
        Rings << Ring;
        TMapCanvasGdi::DrawPolygon(Ring);
    }
    QStringList Calls;
    TLines Rings;
};

// A highlight look of a dashed 2-point outline in these colours.
IHighLightedCfgPtr Highlight(uint32_t Outline, uint32_t Filling)
{
    return THighLightedCfg::Create(THighLightedCfgRec{true, dsDash, {2, muPoint}, Outline, Filling});
}

class TPaint : public IPaintMgr
{
public:
    // The three looks use six different colours, so a mode that takes another mode's look, or
    // swaps outline and filling, shows up in the recorded text.
    IHighLightedCfgPtr DisplaySelected() const override { return Selected; }
    IHighLightedCfgPtr DisplayIdent() const override { return Ident; }
    IHighLightedCfgPtr DisplayLocalization() const override { return Located; }
    IHighLightedCfgPtr Selected = Highlight(0xFF0000AAu, 0xFF0000ABu);
    IHighLightedCfgPtr Ident = Highlight(0xFF0000BBu, 0xFF0000BCu);
    IHighLightedCfgPtr Located = Highlight(0xFF0000CCu, 0xFF0000CDu);
};

// The 1:5 000 sheet Lhota 2-3.
const TMapRectF SheetRect{{730000, 1066000}, {732500, 1068000}, 0};

// The sheet and its rectangle are set separately, and both are needed: the first names the sheet,
// the second gives the object the ring that is measured and drawn.
std::shared_ptr<TObjMapSheet> Sheet()
{
    auto s = NewMapObject<TObjMapSheet>();
    s->SetMapSheet(TMapSheetRec{ss5000, QStringLiteral("Lhota"), 23});
    s->SetMapRect(SheetRect);
    return s;
}

TEST(ObjMapSheetObject, ClearedIsAnEmptySeticeOfTheMapSheetLayer)
{
    const auto s = Sheet();
    // Spoiled on purpose, so that the map-sheet layer seen below must have been restored by Clear.
    s->SetLayerType(ltGrf);
    s->Clear();
    EXPECT_EQ(s->GetLayerType(), ltMsh);
    EXPECT_EQ(s->GetMapSheet(), TMapSheetRec());
    EXPECT_EQ(s->GetMapSheet().Scale, ss50000);
    EXPECT_EQ(s->GetMapSheet().Number, 0);
    EXPECT_TRUE(s->GetMapSheet().CentName.isEmpty());
    EXPECT_TRUE(s->GetBodyDraw());
    EXPECT_TRUE(s->GetLabelDraw());
    EXPECT_EQ(s->GetIdt().Kind, 3);
    EXPECT_EQ(s->GetElementCount(), 0);
}

TEST(ObjMapSheetObject, TheRectangleIsTheSameForEveryAngle)
{
    const auto s = Sheet();
    // Angles are in radians. The box is not turned to the asked angle: its corners stay as they
    // were written and its own angle stays 0.
    for (float angle : {0.0f, 0.5f, float(M_PI / 2), -1.0f}) {
        const TMapRectF r = s->Rect(angle);
        EXPECT_EQ(r.P1, SheetRect.P1) << angle;
        EXPECT_EQ(r.P2, SheetRect.P2) << angle;
        EXPECT_EQ(r.Angle, 0) << angle;
    }
}

TEST(ObjMapSheetObject, WritingTheRectangleTwiceLeavesOneRing)
{
    const auto s = Sheet();
    const TMapRectF second{{731250, 1067000}, {732500, 1068000}, 0};
    // Sheet() has already written one rectangle, so a setter that appended instead of replacing
    // would leave two rings and a wrong area.
    s->SetMapRect(second);
    ASSERT_EQ(s->GetElementCount(), 1);
    const TDynCoordFArray ring = s->GetElement(0);
    // Four corners, with the first not repeated to close the ring. The loop accepts them in
    // whatever order they come.
    ASSERT_EQ(ring.size(), 4);
    for (const TMapCoordF& c : ring) {
        EXPECT_TRUE(c.Y == 731250 || c.Y == 732500) << c.Y;
        EXPECT_TRUE(c.X == 1067000 || c.X == 1068000) << c.X;
    }
    EXPECT_DOUBLE_EQ(s->AreaSize(), 1250.0 * 1000.0);
    EXPECT_EQ(s->GetMapRect().P1, second.P1);
}

TEST(ObjMapSheetObject, TheAreaItSharesWithAnotherArea)
{
    const auto s = Sheet();
    // Contains the whole sheet, so the shared area is the sheet itself, 2500 * 2000 = 5000000.
    const TLines around{{{729000, 1065000}, {729000, 1069000}, {733000, 1069000}, {733000, 1065000}}};
    EXPECT_NEAR(s->InArea(around), 5000000.0, 1e-3);
    // Begins at Y 731250, the middle of the sheet, which leaves 1250 * 2000 = 2500000 shared.
    const TLines half{{{731250, 1065000}, {731250, 1069000}, {733000, 1069000}, {733000, 1065000}}};
    EXPECT_NEAR(s->InArea(half), 2500000.0, 1e-3);
    const TLines away{{{700000, 1000000}, {700000, 1001000}, {701000, 1001000}, {701000, 1000000}}};
    EXPECT_EQ(s->InArea(away), 0);
}

TEST(ObjMapSheetObject, ACopyTakesTheSheetAndItsRing)
{
    const auto s = Sheet();
    const auto copy = NewMapObject<TObjMapSheet>();
    copy->Assign(*s);
    EXPECT_EQ(copy->GetMapSheet(), s->GetMapSheet());
    EXPECT_EQ(copy->GetMapRect().P2, SheetRect.P2);
    EXPECT_EQ(copy->GetElementCount(), 1);
    EXPECT_EQ(copy->GetLayerType(), ltMsh);
    // A plain area is no map sheet to copy.
    const auto line = NewMapObject<TObjLine>();
    // Assign needs a source that is itself a map sheet; for another kind of object it throws
    // instead of copying just the common part.
    EXPECT_THROW(copy->Assign(*line), EIntfCastError);
}

TEST(ObjMapSheetObject, TheFactoryKnowsItByName)
{
    // Registration has to precede the lookup by name. The name is asked for in small letters
    // although the class is written TObjMapSheet.
    RegisterObjMapSheet();
    const IMapObjectPtr o = CreateMapObjectByClassName(QStringLiteral("tobjmapsheet"));
    ASSERT_TRUE(o);
    EXPECT_TRUE(std::dynamic_pointer_cast<IObjMapSheet>(o));
    EXPECT_EQ(o->GetLayerType(), ltMsh);
}

struct TDrawCase
{
    const char* Name;
    TDrawMode Mode;
    QStringList Calls;
};
void PrintTo(const TDrawCase& C, std::ostream* os)
{
    *os << C.Name;
}

class ObjMapSheetDraw : public testing::TestWithParam<TDrawCase>
{
protected:
    void SetUp() override
    {
        // DrawBody takes no highlight looks as arguments, so they are supplied through the global
        // Map. It is dropped again in TearDown so that no later test finds these looks in place.
        Map = TMapInterface::Create();
        Map->SetPaint(std::make_shared<TPaint>());
    }
    void TearDown() override { Map.reset(); }
};

TEST_P(ObjMapSheetDraw, FillsAndOutlinesTheRectangle)
{
    QImage image(200, 200, QImage::Format_ARGB32);
    TSheetCanvas canvas(&image);
    const auto s = Sheet();
    s->DrawBody(canvas, TGrfDrawCfg(), GetParam().Mode);
    // The order counts as well: the fill comes first, since filling afterwards would paint over
    // the inner half of the outline.
    EXPECT_EQ(canvas.Calls, GetParam().Calls);
    // Stops before the indexing below if a polygon is missing. Fill and outline must then use the
    // same ring, the one stored in the object.
    ASSERT_EQ(canvas.Rings.size(), 2);
    EXPECT_EQ(canvas.Rings[0], canvas.Rings[1]);
    EXPECT_EQ(canvas.Rings[0], s->GetElement(0));
}

const QString NormalFill = QStringLiteral("fill 00ffffff 0");
const QString NormalPen = QStringLiteral("outline 08000000 0 0.6pt cap0");

INSTANTIATE_TEST_SUITE_P(
    Modes, ObjMapSheetDraw,
    testing::Values(TDrawCase{"Normal", dmNormal, {NormalFill, NormalPen}},
                    TDrawCase{"Print", dmPrint, {NormalFill, NormalPen}},
                    TDrawCase{"Mask", dmMask, {NormalFill, NormalPen}},
                    TDrawCase{"Erase", dmErase,
                              {QStringLiteral("fill ff102030 0"), QStringLiteral("outline 00ffffff 0 0.6pt cap0")}},
                    TDrawCase{"Ident", dmIdent,
                              {QStringLiteral("fill ff0000bc 0"), QStringLiteral("outline ff0000bb 2 2pt cap0")}},
                    TDrawCase{"Located", dmLocated,
                              {QStringLiteral("fill ff0000cd 0"), QStringLiteral("outline ff0000cc 2 2pt cap0")}},
                    TDrawCase{"Select", dmSelect,
                              {QStringLiteral("fill ff0000ab 0"), QStringLiteral("outline ff0000aa 2 2pt cap0")}}),
    [](const testing::TestParamInfo<TDrawCase>& I) { return std::string(I.param.Name); });

} // namespace objmapsheettest
