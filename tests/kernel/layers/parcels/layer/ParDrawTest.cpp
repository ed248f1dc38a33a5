// The parcel layer's level lists, drawing and identification on a recording
// canvas and an offscreen window canvas.
#include "ParLayerFixture.h"

#include "kernel/objects/MapObjects.h"
#include "support/StandInGrfCache.h"

#include <functional>

namespace pardrawtest {

using namespace partest;
using layeradmintest::TProcessDouble;

// The recording canvas that also notes which brackets were filled (the
// pile hands an element over once per tile it lies in).
class TRecordingCanvas : public layeradmintest::TRecordingCanvas
{
public:
    using layeradmintest::TRecordingCanvas::TRecordingCanvas;
    // The base call comes first, so that a fill inside the bracket finds this element's identifier
    // at the end of Idts.
    void ObjectBegin(TLayerType Layer, const QString& Table, const TGrfIdt& Idt, const TMapCoordF& Origin) override
    {
        layeradmintest::TRecordingCanvas::ObjectBegin(Layer, Table, Idt, Origin);
        FInside = true;
    }
    void ObjectEnd() override
    {
        layeradmintest::TRecordingCanvas::ObjectEnd();
        FInside = false;
    }
    // Both FillPolygons overloads go through Filled, so an element is noted whichever kind of
    // coordinates the drawing uses.
    void FillPolygons(const TLines& L) override
    {
        Filled();
        layeradmintest::TRecordingCanvas::FillPolygons(L);
    }
    void FillPolygons(const TLinesI& L) override
    {
        Filled();
        layeradmintest::TRecordingCanvas::FillPolygons(L);
    }
    // Drawing calls of any kind.
    int Calls() const { return int(Lines.size()) + Fills; }
    // Holds each identifier once, in the order of the first fill, while Idts has an entry for
    // every bracket and may repeat one.
    QList<TGrfIdt> FilledIdts;

private:
    // Credits a fill to the element whose bracket is open; a fill outside a bracket is not noted.
    // The building (3, 4, 0, 10) opens two brackets, one for its fill and one for its outline, yet
    // it adds a single entry here.
    void Filled()
    {
        if (FInside && !Idts.isEmpty() && !FilledIdts.contains(Idts.last()))
            FilledIdts << Idts.last();
    }
    bool FInside = false;
};

// The whole map at 1:2000 (800 m across).
const TMapCoordF ViewCentre(700300, 1040100);
// Drawn on the 400 pixel images used below, the 800 m give 2 m to a pixel.
constexpr double ViewScale = 2000;

using TSetup = std::function<void(TLayerParCfg&)>;

// ---------------------------------------------------------------- level lists

struct TLevelsCase
{
    const char* Name;
    // Which of the two tables is written before the log-in; the object table is written in every
    // case.
    bool List, Pile;
    TSetup Setup;
    // 0 asks for the levels to draw and 1 for those to identify; any other value, such as the 2 of
    // the last case, is expected to give an empty list.
    int Purpose;
    // Compared as a list, so the order of the levels counts as well as their presence.
    QList<uint16_t> Expected;
};
// Lets a failure name the case instead of dumping the bytes of the struct. GoogleTest finds it by
// argument-dependent lookup, so it has to stay in the namespace of TLevelsCase.
void PrintTo(const TLevelsCase& c, std::ostream* os) { *os << c.Name; }

class Levels : public ParLayerTest, public testing::WithParamInterface<TLevelsCase>
{
};

TEST_P(Levels, FollowTheWindowSwitchesScalesAndAvailableLevels)
{
    const TLevelsCase& c = GetParam();
    WriteObj();
    // The tables are written before LogInPar, so the layer starts with just the sources the case
    // asks for.
    if (c.Pile)
        WritePile();
    if (c.List)
        WriteList();
    LogInPar();
    ShowAll();
    // Several cases pass nullptr, and calling an empty std::function would throw.
    if (c.Setup)
        c.Setup(*ParCfg());
    EXPECT_EQ(Par()->GetLevelsForScale(c.Purpose, 0, ViewScale), c.Expected);
}

const TSetup Sele = [](TLayerParCfg& C) { C.SetPlotSeleAreaDraw(0, true); };

// The cases show what each level stands for: without numbers 1 goes, without buildings 4, without
// areas 3, and 100 is the selection. A scale range is a lower and an upper bound, with 0 above
// meaning no bound. At 1:2000 the range {0, 1000} therefore drops level 1 and {5000, 0} drops
// level 4. The selection also needs the areas' level: with the list but no pile only {1} is left,
// even with the selection switched on.
INSTANTIATE_TEST_SUITE_P(
    Cases, Levels,
    testing::Values(
        TLevelsCase{"Drawing", true, true, nullptr, 0, {1, 2, 4, 3}},
        TLevelsCase{"Identification", true, true, nullptr, 1, {1, 2, 4, 3}},
        TLevelsCase{"SelectedForDrawing", true, true, Sele, 0, {1, 2, 4, 3, 100}},
        TLevelsCase{"SelectedNotForIdentification", true, true, Sele, 1, {1, 2, 4, 3}},
        TLevelsCase{"SelectedNeedsAreas",
                    true,
                    true,
                    [](TLayerParCfg& C) {
                        C.SetPlotSeleAreaDraw(0, true);
                        // Switching the areas off takes level 100 away together with level 3,
                        // although the selection's own switch is on.
                        C.SetPlotAreaDraw(0, false);
                    },
                    0,
                    {1, 2, 4}},
        TLevelsCase{"SelectedNeedsAreaLevel", true, false, Sele, 0, {1}},
        TLevelsCase{"NumbersBeyondTheirRange", true, true,
                    [](TLayerParCfg& C) { C.SetNumScaleRange({0, 1000}); }, 0, {2, 4, 3}},
        TLevelsCase{"NumbersNotIdentified", true, true, [](TLayerParCfg& C) { C.SetPlotNumIdent(0, false); }, 1,
                    {2, 4, 3}},
        TLevelsCase{"BuildingsBelowTheirRange", true, true,
                    [](TLayerParCfg& C) { C.SetBuildingScaleRange({5000, 0}); }, 0, {1, 2, 3}},
        TLevelsCase{"NumbersOnlyWithTheList", false, true, nullptr, 0, {2, 4, 3}},
        TLevelsCase{"OtherPurpose", true, true, nullptr, 2, {}}),
    [](const auto& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- drawing

class ParDraw : public ParLayerTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the data are written, and only then does the
        // log-in open the layer over them.
        ParLayerTest::SetUp();
        WriteParWorld();
        LogInPar({ltPar, ltCad});
        ShowAll();
    }
    // The drawing of Target into a fresh recording canvas.
    TReadResult DrawInto(std::unique_ptr<TRecordingCanvas>& Canvas, TTarget Target = twPaint)
    {
        // The previous canvas draws into the same image, so it is destroyed before the image is
        // cleared and handed to a new one.
        Canvas.reset();
        FImage.fill(Qt::transparent);
        Canvas = std::make_unique<TRecordingCanvas>(&FImage, ViewCentre, ViewScale);
        return Par()->Draw(Target, 0, *Canvas);
    }
    QStringList Strings(const TRecordingCanvas& C)
    {
        QStringList s;
        for (const auto& call : C.Strings)
            s << call.Text;
        // Sorted, so the tests compare which numbers were drawn and not the order in which they
        // came.
        s.sort();
        return s;
    }

    // Belongs to the fixture and so outlives the canvases pointing at it, which the tests keep in
    // local variables.
    QImage FImage{400, 400, QImage::Format_ARGB32};
};

TEST_F(ParDraw, DrawsTheBoundariesAreasBuildingsAndNumbers)
{
    std::unique_ptr<TRecordingCanvas> c;
    ASSERT_EQ(DrawInto(c), lrOK);
    // In the test world parcel n has its area and its boundary under the same number n.
    for (int n = 1; n <= 5; ++n) {
        EXPECT_TRUE(c->Idts.contains(TGrfIdt::Make(3, 3, 0, n))) << "area " << n;
        EXPECT_TRUE(c->Idts.contains(TGrfIdt::Make(2, 2, 0, n))) << "boundary " << n;
    }
    EXPECT_TRUE(c->Idts.contains(TGrfIdt::Make(2, 3, 1, 1))) << "a line beside the land-use areas";
    EXPECT_EQ(c->Idts.count(TGrfIdt::Make(3, 4, 0, 10)), 2) << "the building's fill and outline";
    // Five parcel areas and the building; the building's second bracket does not count again.
    EXPECT_EQ(c->FilledIdts.size(), 6);
    for (TLayerType l : c->Layers)
        EXPECT_EQ(l, ltPar);
    EXPECT_EQ(Strings(*c), QStringList({"12/3", "12/4", "13", "14"})) << "the numbers come from the list only";
    EXPECT_EQ(c->Strings.first().Font, ParCfg()->GetNumAttr()->GetFontName());
}

TEST_F(ParDraw, TheBoundaryPenHasTheBoundaryColour)
{
    const TPalette palette = Par()->DrawPalette(QString());
    const IObjLineCfgPtr line = ParCfg()->GetLineAttr();
    std::unique_ptr<TRecordingCanvas> c;
    // With the areas and buildings off, only boundary lines are left in Lines, so one colour can
    // be expected of them all.
    ParCfg()->SetPlotAreaDraw(0, false);
    ParCfg()->SetBuildingDraw(0, false);
    ASSERT_EQ(DrawInto(c), lrOK);
    // Without this check the loop below would pass on a drawing with no lines at all.
    ASSERT_FALSE(c->Lines.isEmpty());
    // The colour is worked out for the canvas that was drawn on, so this has to follow DrawInto.
    const uint32_t expected = PaletteIndexToColor(*c, palette, line->GetColor(), line->GetOpacity());
    for (const auto& l : c->Lines)
        EXPECT_EQ(l.Color, expected);
}

struct TDrawCase
{
    const char* Name;
    TSetup Setup;
    // Present and Absent are looked up among all bracketed elements, filled or not.
    QList<TGrfIdt> Present;
    QList<TGrfIdt> Absent;
    // The number of different elements filled, not of fill calls: 6 when nothing is switched off.
    int Fills;
    int Strings;
};
void PrintTo(const TDrawCase& c, std::ostream* os) { *os << c.Name; }

class DrawSwitches : public ParDraw, public testing::WithParamInterface<TDrawCase>
{
};

TEST_P(DrawSwitches, DecideWhatIsDrawn)
{
    const TDrawCase& c = GetParam();
    // Called without a check for an empty function, so every case must bring a setup.
    c.Setup(*ParCfg());
    std::unique_ptr<TRecordingCanvas> canvas;
    ASSERT_EQ(DrawInto(canvas), lrOK);
    for (const TGrfIdt& i : c.Present)
        EXPECT_TRUE(canvas->Idts.contains(i)) << i.Level << "/" << i.Specif << "/" << i.Number;
    for (const TGrfIdt& i : c.Absent)
        EXPECT_FALSE(canvas->Idts.contains(i)) << i.Level << "/" << i.Specif << "/" << i.Number;
    EXPECT_EQ(canvas->FilledIdts.size(), c.Fills) << "filled elements";
    EXPECT_EQ(canvas->Strings.size(), c.Strings);
}

// The second value of Make is the level, with the meaning it has in the level lists: 2 for
// boundaries, 3 for areas, 4 for buildings.
const TGrfIdt Area1 = TGrfIdt::Make(3, 3, 0, 1);
const TGrfIdt Area2 = TGrfIdt::Make(3, 3, 0, 2);
const TGrfIdt Area4 = TGrfIdt::Make(3, 3, 0, 4);
const TGrfIdt Line2 = TGrfIdt::Make(2, 2, 0, 2);
const TGrfIdt Extra = TGrfIdt::Make(2, 3, 1, 1);
const TGrfIdt Building = TGrfIdt::Make(3, 4, 0, 10);

// Each case is measured against the full drawing of 6 filled elements and 4 numbers. Hiding land
// use 5 removes area 2 and leaves 5 fills, while its boundary Line2 stays. Without area fills only
// the building remains, so 1. A layer outside its scale range or not drawn in the window still
// returns lrOK, with nothing on the canvas.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawSwitches,
    testing::Values(
        TDrawCase{"LandUseNotShown", [](TLayerParCfg& C) { C.SetShowAreaDraw(5, 0, false); }, {Line2}, {Area2}, 5, 4},
        TDrawCase{"LandUseWithoutFilling",
                  [](TLayerParCfg& C) {
                      // The style is a copy, so the change takes effect only once it is set back.
                      // Two of the six elements lose their fill, area 4 among them, which leaves
                      // 4.
                      TPileAttr a = C.GetPlotUtilizationStyle(10);
                      a.FillingUse = false;
                      C.SetPlotUtilizationStyle(10, a);
                  },
                  {Area1},
                  {Area4},
                  4,
                  4},
        TDrawCase{"NoBoundaries", [](TLayerParCfg& C) { C.SetPlotLineDraw(0, false); }, {Area1}, {Line2, Extra}, 6,
                  4},
        TDrawCase{"NoAreaFills", [](TLayerParCfg& C) { C.SetPlotAreaTypeDraw(ptFill, 0, false); }, {Extra},
                  {Area1, Area2}, 1, 4},
        TDrawCase{"NoBuildings", [](TLayerParCfg& C) { C.SetBuildingDraw(0, false); }, {Area1}, {Building}, 5, 4},
        TDrawCase{"NoNumbers", [](TLayerParCfg& C) { C.SetPlotNumDraw(0, false); }, {Area1}, {}, 6, 0},
        TDrawCase{"NoUpperBound", [](TLayerParCfg& C) { C.SetScaleRange({1000, 0}); }, {Area1}, {}, 6, 4},
        TDrawCase{"ScaleBelowMin", [](TLayerParCfg& C) { C.SetScaleRange({5000, 0}); }, {}, {Area1, Line2}, 0, 0},
        TDrawCase{"ScaleAboveMax", [](TLayerParCfg& C) { C.SetScaleRange({100, 1000}); }, {}, {Area1}, 0, 0},
        TDrawCase{"WindowNotDrawn", [](TLayerParCfg& C) { C.SetDraw(0, false); }, {}, {Area1}, 0, 0}),
    [](const auto& i) { return std::string(i.param.Name); });

TEST_F(ParDraw, AnAbortEndsTheDrawingAndSkipsTheLaterSources)
{
    auto process = std::make_shared<TProcessDouble>();
    process->AbortAfterFirst = true;
    // The process control has to be in place before the drawing starts, as the abort comes from
    // it.
    Map->SetProcessControl(process);
    std::unique_ptr<TRecordingCanvas> c;
    EXPECT_EQ(DrawInto(c), lrAbort);
    // The numbers are drawn after the pile, so the lack of any string shows that the abort kept
    // the later source from starting.
    EXPECT_TRUE(c->Strings.isEmpty());
    EXPECT_GT(process->Increments, 0);
}

TEST_F(ParDraw, SelectedParcelsDrawForPaintAndPrintOnly)
{
    // Only the selection draws: the pile's classes are off (its areas'
    // level stays, the selection needs it) and so are the numbers.
    const auto cfg = ParCfg();
    cfg->SetPlotLineDraw(0, false);
    cfg->SetBuildingDraw(0, false);
    cfg->SetPlotNumDraw(0, false);
    // Only the area types are switched off. SetPlotAreaDraw stays on, because turning it off would
    // take the selection away too.
    for (int t = 0; t < PlotAreaTypeCount; ++t)
        cfg->SetPlotAreaTypeDraw(t, 0, false);
    cfg->SetPlotSeleAreaDraw(0, true);
    // Objects draw only with the program's paint service and graphic-file
    // cache in the registry.
    Map->SetPaint(std::make_shared<layeradmintest::TReportPaint>());
    Map->SetGRFCache(std::make_shared<TStandInGrfCache>());
    // DrawInto starts from a fully transparent image, so one pixel with any alpha proves that
    // something was painted.
    const auto painted = [this] {
        for (int y = 0; y < FImage.height(); ++y)
            for (int x = 0; x < FImage.width(); ++x)
                if (qAlpha(FImage.pixel(x, y)) != 0)
                    return true;
        return false;
    };
    std::unique_ptr<TRecordingCanvas> c;
    ASSERT_EQ(DrawInto(c), lrOK);
    // The canvas is destroyed before the pixels are read, so its painting on the image has ended.
    c.reset();
    EXPECT_FALSE(painted()) << "nothing is selected yet";
    ASSERT_TRUE(Par()->SelectPlotFile()->Insert(QStringLiteral("1002"))) << Par()->SelectPlotFile()->LastError().toStdString();
    ASSERT_EQ(Par()->SelectPlotFile()->Count(), 1);
    // All four targets return lrOK; only the pixels tell that identification and searching leave
    // the selection out.
    for (TTarget t : {twPaint, twPrint, twIdent, twFind}) {
        ASSERT_EQ(DrawInto(c, t), lrOK);
        c.reset();
        EXPECT_EQ(painted(), t == twPaint || t == twPrint) << "target " << int(t);
    }
}

// ---------------------------------------------------------------- identification

class ParIdent : public ParDraw
{
protected:
    // Identifies in a square reaching Half to each side of At, so the default 0.5 gives a square
    // of 1 m. Numbers come back as (4, 1, 0, number) whatever the rest of their identifier holds,
    // and their names are added to Labels.
    QList<TGrfIdt> IdentAt(const TMapCoordF& At, double Half = 0.5)
    {
        QImage image(400, 400, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        karbo::test::TImageWindowCanvas canvas(&image);
        canvas.Projection()->SetProjection(25.4, ViewCentre, ViewScale, 0);
        TMapObjects found;
        // Coordinates are given with Y first: a click at (700150, 1040050) covers Y from 700149.5
        // to 700150.5.
        const TMapRectF rect{TMapCoordF(At.Y - Half, At.X - Half), TMapCoordF(At.Y + Half, At.X + Half), 0};
        // An EXPECT, since an ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(Par()->Ident(0, canvas, rect, found), lrOK);
        QList<TGrfIdt> idts;
        for (int i = 0; i < found.GetCount(); ++i) {
            const auto obj = found.GetObject(i);
            idts << (obj->GetLevel() == 1 ? TGrfIdt::Make(4, 1, 0, int32_t(obj->GetIdt().Number)) : obj->GetIdt());
            if (obj->GetLevel() == 1)
                Labels << Par()->ObjectName(*obj);
        }
        return idts;
    }
    // Grows with every IdentAt call; a test that checks it after a second call has to clear it in
    // between.
    QStringList Labels;
};

TEST_F(ParIdent, AClickInAParcelFindsItsAreaAndItsNumber)
{
    const QList<TGrfIdt> idts = IdentAt(TMapCoordF(700150, 1040050));
    EXPECT_TRUE(idts.contains(Area2));
    EXPECT_FALSE(idts.contains(Area1));
    EXPECT_EQ(Labels, QStringList{"bod Hradčany 12/4"});
}

TEST_F(ParIdent, AClickOnABoundaryFindsTheBoundariesOfBothParcels)
{
    QList<TGrfIdt> idts = IdentAt(TMapCoordF(700100, 1040070));
    EXPECT_TRUE(idts.contains(TGrfIdt::Make(2, 2, 0, 1)));
    EXPECT_TRUE(idts.contains(Line2));
    // The same click is repeated with only this switch changed, so the lost boundary can be put
    // down to it.
    ParCfg()->SetPlotLineIdent(0, false);
    idts = IdentAt(TMapCoordF(700100, 1040070));
    EXPECT_FALSE(idts.contains(Line2));
}

TEST_F(ParIdent, BuildingsAndLandUseFollowTheirIdentificationSwitches)
{
    // The point lies in the building, which stands in parcel area 1, so one click finds both.
    QList<TGrfIdt> idts = IdentAt(TMapCoordF(700040, 1040040));
    EXPECT_TRUE(idts.contains(Building));
    EXPECT_TRUE(idts.contains(Area1));
    ParCfg()->SetBuildingIdent(0, false);
    // Area 1 has land use 2, so hiding that use from identification is enough to lose the area.
    ParCfg()->SetShowAreaIdent(2, 0, false);
    idts = IdentAt(TMapCoordF(700040, 1040040));
    EXPECT_FALSE(idts.contains(Building));
    EXPECT_FALSE(idts.contains(Area1));
}

TEST_F(ParIdent, ANumberWhoseTextReachesIntoTheRectangleIsFound)
{
    // A large text, so that its box reaches well away from the label's point.
    ParCfg()->GetNumAttr()->SetHeight(TMapSize{10, muMeter});
    // The box of parcel 12/3's number as the canvas lays it out; a point
    // half way from the label's point to the box's farthest corner lies in
    // the text but away from the point.
    karbo::test::TImageWindowCanvas canvas(&FImage);
    canvas.Projection()->SetProjection(25.4, ViewCentre, ViewScale, 0);
    const IObjTextCfgPtr text = ParCfg()->GetNumAttr();
    // The canvas gets the layer's own text settings, so the box computed here matches the one the
    // layer tests against.
    canvas.Font()->Assign(text->GetFontName(), text->GetHeight(), text->GetFontStyle(), text->GetJustification(),
                          TMapSize{0, muMeter}, 0x00FFFFFFu, 0xFF000000u);
    const TMapCoordF point(700050, 1040050);
    const TDynCoordFArray box = canvas.StringBoundPolygon(point, 0, 1, 0, QStringLiteral("12/3"));
    ASSERT_EQ(box.size(), 4);
    TMapCoordF far = box[0];
    const auto dist = [&point](const TMapCoordF& p) { return std::hypot(p.Y - point.Y, p.X - point.X); };
    for (const TMapCoordF& p : box)
        if (dist(p) > dist(far))
            far = p;
    // With the point at (700050, 1040050) and a farthest corner at, say, (700070, 1040060), this
    // gives (700060, 1040055).
    const TMapCoordF inside((point.Y + far.Y) / 2, (point.X + far.X) / 2);
    // The search square reaches about 0.7 m to its corners, so beyond 2 m it can't contain the
    // label's point and only the text itself can be hit.
    ASSERT_GT(dist(inside), 2.0);
    ParCfg()->SetPlotAreaIdent(0, false);
    ParCfg()->SetPlotLineIdent(0, false);
    ParCfg()->SetBuildingIdent(0, false);
    IdentAt(inside, 0.5);
    EXPECT_EQ(Labels, QStringList{"bod Hradčany 12/3"});
    Labels.clear();
    // As far beyond the corner as the corner is from the point: (700090, 1040070) in the example
    // above.
    IdentAt(TMapCoordF(far.Y + (far.Y - point.Y), far.X + (far.X - point.X)), 0.5);
    EXPECT_TRUE(Labels.isEmpty()) << "beyond the text";
}

TEST_F(ParIdent, NothingIsIdentifiedWithoutBothDrawAndIdent)
{
    ParCfg()->SetIdent(0, false);
    EXPECT_TRUE(IdentAt(TMapCoordF(700150, 1040050)).isEmpty());
    // Identification is switched back on, so the second check depends on the drawing switch alone.
    ParCfg()->SetIdent(0, true);
    ParCfg()->SetDraw(0, false);
    EXPECT_TRUE(IdentAt(TMapCoordF(700150, 1040050)).isEmpty());
}

} // namespace pardrawtest

namespace pardrawtest {

TEST_F(ParLayerTest, APileThatCannotBeReadIsReportedWhenPaintingOnly)
{
    // A "Plot_Pile" of another kind of table: there, but refused at opening.
    TidaTableInfo info = TidaTableInfo::Make(ftDigInfo, TPileFile::TableVersion, TPileFile::TableRecordSize);
    TIdaError error;
    // Takes the pile's own name, fields, indices, version and record size, so the table differs
    // from a real pile only in its type.
    const auto other = TIdaFile::Open<TIdaFile>(Session(), SysDb, TLayerPar::PileTableName, QString(),
                                                TPileFile::Fields(), TPileFile::Indices(), info,
                                                TidaTableOpenOptions{ooCanCreate}, error);
    ASSERT_TRUE(other) << IdaErrorToStr(error).toStdString();
    // Closed before the log-in, so the layer opens the table by itself.
    other->Close();
    WriteObj();
    WriteList();
    LogInPar();
    ShowAll();
    const auto paint = std::make_shared<layeradmintest::TReportPaint>();
    Map->SetPaint(paint);
    QImage image(400, 400, QImage::Format_ARGB32);
    {
        // Printing returns the error but adds no message. The block ends this canvas before
        // another one starts on the same image.
        TRecordingCanvas canvas(&image, ViewCentre, ViewScale);
        EXPECT_EQ(Par()->Draw(twPrint, 0, canvas), lrError);
        EXPECT_EQ(paint->Report->MessagesCount(), 0);
        EXPECT_TRUE(canvas.Strings.isEmpty()) << "the numbers come after the pile";
    }
    TRecordingCanvas canvas(&image, ViewCentre, ViewScale);
    EXPECT_EQ(Par()->Draw(twPaint, 0, canvas), lrError);
    // Exactly one message, although the print before it failed for the same reason.
    ASSERT_EQ(paint->Report->MessagesCount(), 1);
    const QString row = paint->Report->Rows().last();
    EXPECT_TRUE(row.startsWith(QStringLiteral("Plot_Pile: "))) << row.toStdString();
    // The table's name must be followed by some text giving the reason.
    EXPECT_GT(row.size(), QStringLiteral("Plot_Pile: ").size());
}

} // namespace pardrawtest
