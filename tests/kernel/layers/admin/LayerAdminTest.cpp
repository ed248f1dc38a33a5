// The region, district and municipality layers over real tables of the
// embedded engine, created and activated by the layer manager: drawing on a
// recording window canvas by scale, kind and level, the overview drawing,
// identification, text search, lookups, location, the settings with their
// keys, page and display branch, the selections through the browsers' own
// forms, and the identification frames.
#include "AdminFixture.h"
#include "LayerTestTools.h"

#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/browsers/gui/BrwCodeFile.h"
#include "kernel/browsers/gui/BrwMulti.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/forms/PileAttrDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjLine.h"
#include "support/CfgRegRecorder.h"
#include "support/ImageWindowCanvas.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <numbers>
#include <ostream>

namespace layeradmintest {

using namespace admintest;

// Fixture shared by the plain tests and, as a base class, by the parameterised ones below. The
// usual order in a test is to write the tables, log in with the layer wanted, change its settings,
// then draw or identify on a recording canvas and look at what the canvas noted. Tests that log in
// before writing do so on purpose, to see how a layer treats tables that are missing or appear
// later.
class LayerAdmin : public AdminTest
{
protected:
    void SetUp() override
    {
        // The base part runs first, because Map, which receives the process double below, is
        // inherited from it.
        AdminTest::SetUp();
        InstallPileAttrServices();
        // The fixture keeps its own pointer to the double it gives to the map, so a test can order
        // an abort before drawing and read the progress counters afterwards.
        Process = std::make_shared<TProcessDouble>();
        Map->SetProcessControl(Process);
    }
    void TearDown() override
    {
        // The statement hooks are static and outlive the test. Tests put in lambdas that refer to
        // a local list, so a hook left set would be called by a later test with a dangling
        // reference.
        TLayerTws::StatementRun = nullptr;
        TLayerVlg::StatementRun = nullptr;
        // Undone in the reverse order of SetUp: the services installed on top of the base go
        // before the base itself is torn down.
        PileAttrServices.reset();
        AdminTest::TearDown();
    }
    // The layer hands out its settings by a general interface; the cast reaches the checks of this
    // one layer. Reg() is dereferenced without a test here, so callers assert it right after the
    // login.
    std::shared_ptr<TLayerRegCfg> RegCfg() { return std::dynamic_pointer_cast<TLayerRegCfg>(Reg()->Cfg()); }
    std::shared_ptr<TLayerVlgCfg> VlgCfg() { return std::dynamic_pointer_cast<TLayerVlgCfg>(Vlg()->Cfg()); }
    // The same built-in palette that WritePile stores in a pile. An expected colour worked out
    // here from a palette index can therefore be compared with what a layer draws from the file.
    TPalette Palette()
    {
        TPalette p;
        SetDefaultPalette(p);
        return p;
    }
    // The objects identified at a point of window 0 at the scale.
    QList<int32_t> IdentAt(ILayerComm& Layer, const TMapCoordF& P, double Scale = 50000,
                           TReadResult* Result = nullptr)
    {
        // P serves twice: the canvas is set up at it with the scale, which the layer holds against
        // its range, and the rectangle has both corners at it, so the question is about a point
        // and not an area.
        TRecordingCanvas canvas(&Image, P, Scale);
        TMapObjects found;
        const TReadResult r = Layer.Ident(0, canvas, TMapRectF{P, P, 0}, found);
        if (Result)
            *Result = r;
        // Number and level are packed into one value: region 2 on level 100 gives 2100,
        // municipality 11 on level 121 gives 11121. This stays unambiguous while levels are below
        // 1000. The order found is kept, so a test expecting two objects also fixes their order.
        QList<int32_t> numbers;
        for (int i = 0; i < found.GetCount(); ++i)
            numbers << found.GetObject(i)->GetNumber() * 1000 + found.GetObject(i)->GetLevel();
        return numbers;
    }

    // The region layer logged in, the database manager's count of table
    // questions set to 0 from here.
    std::shared_ptr<TCountingIda> RegionsCountingTableAsks()
    {
        // The login comes before the reset, so that questions asked while the layer is being
        // created do not enter the count.
        LogIn({ltReg});
        // Null if the session runs on another kind of manager; callers assert the returned pointer
        // before they read the count.
        const auto ida = std::dynamic_pointer_cast<TCountingIda>(World.Ida);
        if (ida)
            ida->TableAsks = 0;
        return ida;
    }

    // Shared with Map, which reports drawing progress to it.
    std::shared_ptr<TProcessDouble> Process;
    // The paint surface of the canvases. A QImage made from a size has undefined pixels, which
    // does not matter to tests reading the recorded calls, but a test that reads pixels has to
    // fill it first.
    QImage Image{400, 400, QImage::Format_ARGB32};
};

// ---- regions: drawing ---------------------------------------------------------------------------

struct ScaleCase
{
    const char* Name;
    // The denominator of the map scale, so a larger number is a smaller scale.
    double Scale;
    // Upper end of the range set for the layer. 0 stands for no upper limit: the case At10000
    // draws with it, which it could not if 0 were compared as a number.
    double Max;
    // Whether the canvas is expected to note at least one object.
    bool Draws;
};

// GoogleTest finds this overload by the argument's namespace and uses it to name the parameter in
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.Name;
}

// TEST_P needs a class that has both the fixture and the parameter, hence the two bases.
class RegionScaleRule : public LayerAdmin, public testing::WithParamInterface<ScaleCase>
{
};

// Checks that both ends of the scale range belong to it. A scale outside is no failure: Draw still
// returns lrOK, so the noted objects are what tells the two outcomes apart.
TEST_P(RegionScaleRule, DrawsOnlyInTheRange)
{
    const ScaleCase& c = GetParam();
    WriteRegionWorld();
    LogIn({ltReg});
    ASSERT_TRUE(Reg());
    // The lower end equals the layer's default; the upper end comes from the case.
    RegCfg()->SetScaleRange({10000, c.Max});
    TRecordingCanvas canvas(&Image, CentreOf(Square2), c.Scale);
    EXPECT_EQ(Reg()->Draw(twPaint, 0, canvas), lrOK);
    EXPECT_EQ(!canvas.Idts.isEmpty(), c.Draws);
}

// The values sit right at the limits: 9999 is out and 10000 is in, 500000 is in and 500001 is out.
// The lambda supplies the test names, which GoogleTest allows to hold no blanks or punctuation and
// which must not repeat.
INSTANTIATE_TEST_SUITE_P(Scales, RegionScaleRule,
                         testing::Values(ScaleCase{"At5000", 5000, 0, false}, ScaleCase{"At9999", 9999, 0, false},
                                         ScaleCase{"At10000", 10000, 0, true},
                                         ScaleCase{"At500000WithMax", 500000, 500000, true},
                                         ScaleCase{"At500001WithMax", 500001, 500000, false}),
                         [](const testing::TestParamInfo<ScaleCase>& i) { return std::string(i.param.Name); });

struct KindCase
{
    const char* Name;
    // Doubles as the setting and the expectation: the switch goes into the layer, and lines must
    // appear exactly when it is on. Label works the same way for strings.
    bool Border;
    bool Label;
};

void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.Name;
}

class RegionKinds : public LayerAdmin, public testing::WithParamInterface<KindCase>
{
};

// Runs through the four combinations of the two switches and checks, besides presence, the look of
// what is drawn and the identity announced to the canvas with it.
TEST_P(RegionKinds, DrawBoundariesAndLabelsAsSwitched)
{
    const KindCase& c = GetParam();
    WriteRegionWorld();
    LogIn({ltReg});
    ASSERT_TRUE(Reg());
    // The 0 is the window whose switch is set. It has to match the window passed to Draw below,
    // since the switches are held per window.
    RegCfg()->SetCheck(TLayerRegCfg::ckBorderDraw, 0, c.Border);
    RegCfg()->SetCheck(TLayerRegCfg::ckLabelDraw, 0, c.Label);
    TRecordingCanvas canvas(&Image, CentreOf(Square1), 20000);
    EXPECT_EQ(Reg()->Draw(twPaint, 0, canvas), lrOK);
    EXPECT_EQ(!canvas.Lines.isEmpty(), c.Border);
    EXPECT_EQ(!canvas.Strings.isEmpty(), c.Label);
    // Painting leaves the brush work out altogether, whatever the switches say; fills are expected
    // from Preview, tested further down.
    EXPECT_EQ(canvas.Fills, 0);
    // Index 4 with opacity 255 is the default line setting of the region layer, so the width and
    // colour compared below are the unchanged defaults.
    const uint32_t colour = PaletteIndexToColor(canvas, Palette(), 4, 255);
    for (const auto& l : canvas.Lines) {
        EXPECT_EQ(l.Color, colour);
        EXPECT_EQ(l.Width, (TMapSize{10, muDynamic}));
        EXPECT_TRUE(l.InObject);
    }
    // The sizes are compared with their unit: a height of 100 in any unit other than muDynamic
    // would fail.
    for (const auto& s : canvas.Strings) {
        EXPECT_EQ(s.Font, QStringLiteral("Arial"));
        EXPECT_EQ(s.Height, (TMapSize{100, muDynamic}));
    }
    // WritePile gives boundary lines kind 2 and labels kind 4, yet the identity noted by the
    // canvas has kind 3. The layer announces the area object a piece belongs to, not the piece
    // itself.
    for (const TGrfIdt& idt : canvas.Idts) {
        EXPECT_EQ(idt.Kind, 3);
        EXPECT_EQ(idt.Level, RegionLevel);
        EXPECT_EQ(idt.Specif, 0);
    }
    for (TLayerType l : canvas.Layers)
        EXPECT_EQ(l, ltReg);
    if (c.Border || c.Label) {
        // A region can be announced several times, for a line per ring and for its label, and in
        // the order of the pile. Removing repeats and sorting leaves the plain set of regions to
        // compare.
        QList<int32_t> numbers;
        for (const TGrfIdt& idt : canvas.Idts)
            if (!numbers.contains(idt.Number))
                numbers << idt.Number;
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(numbers, (QList<int32_t>{1, 2, 3}));
    } else
        EXPECT_TRUE(canvas.Idts.isEmpty());
}

// With both switches off the expected result is no announced object at all, so a piece that is not
// drawn must not leave an empty pair of brackets behind.
INSTANTIATE_TEST_SUITE_P(Switches, RegionKinds,
                         testing::Values(KindCase{"Both", true, true}, KindCase{"BorderOnly", true, false},
                                         KindCase{"LabelOnly", false, true}, KindCase{"None", false, false}),
                         [](const testing::TestParamInfo<KindCase>& i) { return std::string(i.param.Name); });

// A layer must not keep its first finding that a table is absent. The three questions after the
// writing rest on different tables: Draw on the pile, GetName on the code list and identification
// also on the object table.
TEST_F(LayerAdmin, TablesMadeAfterTheLoginAreShownWithoutANewOne)
{
    LogIn({ltReg});
    ASSERT_TRUE(Reg());
    // Makes the layer look for the pile while there is none, so that a remembered negative answer
    // would show up in the drawing below.
    EXPECT_FALSE(Reg()->PileFileExists());
    WriteRegionWorld();
    TRecordingCanvas canvas(&Image, CentreOf(Square2), 20000);
    EXPECT_EQ(Reg()->Draw(twPaint, 0, canvas), lrOK);
    EXPECT_FALSE(canvas.Idts.isEmpty());
    EXPECT_EQ(Reg()->GetName(1, QString()), QStringLiteral("Praha"));
    EXPECT_EQ(IdentAt(*Reg(), CentreOf(Square2)), (QList<int32_t>{2100}));
}

// An import's hooks locate every object it writes in the areas: without
// the areas' tables the database is asked once, not at each object, and the
// tables made meanwhile (a first import of the areas) are found at once.
TEST_F(LayerAdmin, ALocationAtEveryObjectAsksForAMissingPileOnceAndFindsItWhenMade)
{
    const auto ida = RegionsCountingTableAsks();
    ASSERT_TRUE(ida && Reg());
    // 0 is the answer for no region found, here because there is no pile to search.
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(Reg()->Locate(CentreOf(Square2)), 0);
    // One question for 500 calls. The count holds as long as the loop takes less than
    // MissingTableRecheckMs, after which a new question is due.
    EXPECT_EQ(ida->TableAsks, 1);
    WriteRegionWorld();
    // No pause stands between writing and asking: the remembered absence has to end with the
    // creation of the table and not with the passing of time.
    EXPECT_EQ(Reg()->Locate(CentreOf(Square2)), 2);
    EXPECT_EQ(Reg()->Locate(CentreOf(Square3)), 3);
}

// A table another program makes is not counted by this one: the missing
// table is asked about again once a second has passed.
TEST_F(LayerAdmin, AMissingPileIsAskedAboutAgainAfterASecond)
{
    const auto ida = RegionsCountingTableAsks();
    ASSERT_TRUE(ida && Reg());
    EXPECT_EQ(Reg()->Locate(CentreOf(Square2)), 0);
    // The second call falls inside the interval and must be answered from memory, which the count
    // of 1 confirms.
    EXPECT_EQ(Reg()->Locate(CentreOf(Square2)), 0);
    EXPECT_EQ(ida->TableAsks, 1);
    // The 20 ms on top of the interval keep the next call clear of the limit in case the clock is
    // coarse.
    QThread::msleep(TLayerComm::MissingTableRecheckMs + 20);
    EXPECT_EQ(Reg()->Locate(CentreOf(Square2)), 0);
    EXPECT_EQ(ida->TableAsks, 2);
}

// An unreadable pile, unlike a missing one, is an error. All uses return lrError, but a message is
// added to the map's report by painting and by identification; printing and preview leave the
// report empty.
TEST_F(LayerAdmin, APileThatCannotBeReadIsReportedWhenPaintingAndIdentifyingOnly)
{
    // A "Region_Pile" of another kind of table: there, but refused at opening.
    TidaTableInfo info = TidaTableInfo::Make(ftDigInfo, TPileFile::TableVersion, TPileFile::TableRecordSize);
    // Version, record size, fields and indices are those of a real pile and the kind of table
    // alone differs, so the refusal can come from nothing else.
    TIdaError error;
    const auto other = TIdaFile::Open<TIdaFile>(Session(), SysDb, RegionPileTable, QString(), TPileFile::Fields(),
                                                TPileFile::Indices(), info, TidaTableOpenOptions{ooCanCreate}, error);
    ASSERT_TRUE(other) << IdaErrorToStr(error).toStdString();
    // Closed before the login, so that the layer opens the finished table by itself.
    other->Close();
    const auto areas = ThreeAreas(1, 2, 3, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
    // The object table is a good one. The failed identification below is thus owed to the pile and
    // not to absent objects.
    WriteObjects(RegionObjTable, RegionLevel, areas);
    LogIn({ltReg});
    ASSERT_TRUE(Reg());
    const auto paint = std::make_shared<TReportPaint>();
    // Gives the map a report to write to; without it there would be no message count to compare.
    Map->SetPaint(paint);
    TRecordingCanvas canvas(&Image, CentreOf(Square2), 20000);
    // Print and preview are tried before paint, while the report is still empty, so that a count
    // of 0 shows neither of them wrote to it.
    EXPECT_EQ(Reg()->Draw(twPrint, 0, canvas), lrError);
    EXPECT_EQ(Reg()->Draw(twPreview, 0, canvas), lrError);
    EXPECT_EQ(paint->Report->MessagesCount(), 0);
    EXPECT_EQ(Reg()->Draw(twPaint, 0, canvas), lrError);
    EXPECT_EQ(paint->Report->MessagesCount(), 1);
    // Starts as lrOK so that the lrError expected below must have come from the call.
    TReadResult r = lrOK;
    EXPECT_TRUE(IdentAt(*Reg(), CentreOf(Square2), 20000, &r).isEmpty());
    EXPECT_EQ(r, lrError);
    ASSERT_EQ(paint->Report->MessagesCount(), 2);
    const QStringList rows = paint->Report->Rows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.last().startsWith(QStringLiteral("Region_Pile: "))) << rows.join(u'|').toStdString();
    // The prefix with the table's name could stand alone; the longer size shows that an error text
    // follows it.
    EXPECT_GT(rows.last().size(), QStringLiteral("Region_Pile: ").size());
}

// Draws on an ordinary image canvas, one that does not record objects, to show that the layer does
// not depend on the recording kind. The result is judged by pixels.
TEST_F(LayerAdmin, AnotherCanvasGetsNoObjectBrackets)
{
    WriteRegionWorld();
    LogIn({ltReg});
    ASSERT_TRUE(Reg());
    // The image starts with undefined content, which could happen to hold the colour searched for.
    Image.fill(Qt::white);
    // gdi owns the canvas; the reference on the next line is valid as long as gdi is.
    const auto gdi = TMapCanvasGdi::CreateFromImage(&Image);
    TMapCanvasGdi& canvas = *gdi;
    // A recording canvas takes its centre and scale when it is made; this one has to be given its
    // projection before the layer can draw in the right place.
    canvas.Projection()->SetProjection(25.4, CentreOf(Square1), 20000, 0);
    EXPECT_EQ(Reg()->Draw(twPrint, 0, canvas), lrOK);
    // Strokes the canvas still holds back must reach the image before the pixels are read.
    canvas.FlushStrokes();
    // Some boundary pixel took the palette's colour 4.
    const QColor expected = QColor::fromRgba(PaletteIndexToColor(canvas, Palette(), 4, 255));
    // One exact match is enough and its place is not checked. The comparison by rgb() leaves
    // opacity out, and both loops stop at the first hit.
    bool found = false;
    for (int y = 0; y < Image.height() && !found; ++y)
        for (int x = 0; x < Image.width() && !found; ++x)
            found = Image.pixelColor(x, y).rgb() == expected.rgb();
    EXPECT_TRUE(found);
}

struct RotationCase
{
    const char* Name;
    TSymbolRotation Mode;
    // The expected outcome: true if the label keeps its angle relative to the map, false if it
    // stays level on the screen.
    bool TurnsWithMap;
};

void PrintTo(const RotationCase& c, std::ostream* os)
{
    *os << c.Name;
}

class RegionLabelRotation : public LayerAdmin, public testing::WithParamInterface<RotationCase>
{
};

// The view is turned by 30 degrees and the rotation asked of the canvas for each label is
// compared. The modes differ in whether the layer takes the view's turn back out.
TEST_P(RegionLabelRotation, OnARotatedMap)
{
    const RotationCase& c = GetParam();
    WriteRegionWorld(0);
    LogIn({ltReg});
    ASSERT_TRUE(Reg());
    // Labels are off by default; without this there would be no string to examine.
    RegCfg()->SetCheck(TLayerRegCfg::ckLabelDraw, 0, true);
    RegCfg()->GetLabel()->SetRotation(c.Mode);
    // 30 degrees are about 0.5236 radians, the unit in which the canvas keeps rotation.
    const float turn = float(30 * std::numbers::pi / 180);
    TRecordingCanvas canvas(&Image, CentreOf(Square2), 20000, turn);
    ASSERT_EQ(Reg()->Draw(twPaint, 0, canvas), lrOK);
    // The loop below would pass on an empty list, so the presence of strings is asserted first.
    ASSERT_FALSE(canvas.Strings.isEmpty());
    // std::remainder reduces the difference to the nearest whole turn. For the upright case
    // -0.5236 is expected, and a recorded 5.7596, the same direction, leaves a remainder near 0
    // where a plain difference would be about 6.2832.
    for (const auto& s : canvas.Strings)
        // A string's rotation adds to the view's: 0 turns with the map,
        // minus the view's stands upright.
        EXPECT_NEAR(std::remainder(s.Rotation - (c.TurnsWithMap ? 0.0 : -canvas.Projection()->Rotation()),
                                   2 * std::numbers::pi),
                    0.0, 1e-3)
            << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Modes, RegionLabelRotation,
                         testing::Values(RotationCase{"NonZeroAngleStandsUpright", srNonZeroAngle, false},
                                         RotationCase{"ObjectTurnsWithTheMap", srObject, true}),
                         [](const testing::TestParamInfo<RotationCase>& i) { return std::string(i.param.Name); });

// The layer must heed the answer it gets when it reports progress: it stops, returns lrAbort and
// reports nothing more.
TEST_F(LayerAdmin, AnAbortAfterTheFirstBlockEndsTheDrawing)
{
    WriteRegionWorld();
    LogIn({ltReg});
    ASSERT_TRUE(Reg());
    RegCfg()->SetCheck(TLayerRegCfg::ckLabelDraw, 0, true);
    // Set before the drawing: the double lets the first report pass as the point of the abort, so
    // exactly one increment is expected.
    Process->AbortAfterFirst = true;
    TRecordingCanvas canvas(&Image, CentreOf(Square2), 20000);
    EXPECT_EQ(Reg()->Draw(twPaint, 0, canvas), lrAbort);
    EXPECT_EQ(Process->Increments, 1);
}

// The steps reported must add up to the number of objects announced to the canvas, whatever the
// size of the blocks they are reported in.
TEST_F(LayerAdmin, TheProgressCountsEveryElementDrawn)
{
    WriteRegionWorld();
    LogIn({ltReg});
    ASSERT_TRUE(Reg());
    TRecordingCanvas canvas(&Image, CentreOf(Square2), 20000);
    EXPECT_EQ(Reg()->Draw(twPaint, 0, canvas), lrOK);
    EXPECT_EQ(Process->Steps, canvas.Idts.size());
    // Without this an empty drawing would satisfy the comparison above as 0 equal to 0.
    EXPECT_GT(Process->Steps, 0);
}

// Preview follows its own rules: it ignores the drawing switch, adds the fills that Draw omits and
// uses a fixed line width, while the line colour still matches the configured one.
TEST_F(LayerAdmin, TheRegionPreviewDrawsLinesAndFillsWithoutChecks)
{
    WriteRegionWorld();
    LogIn({ltReg});
    ASSERT_TRUE(Reg());
    // Window 0 is switched off; a preview that asked the switch would come out empty.
    Reg()->Cfg()->SetDraw(0, false);
    TRecordingCanvas canvas(&Image, CentreOf(Square2), 20000);
    EXPECT_EQ(Reg()->Preview(canvas), lrOK);
    EXPECT_FALSE(canvas.Lines.isEmpty());
    EXPECT_GT(canvas.Fills, 0);
    for (const auto& l : canvas.Lines) {
        // 0.9 points instead of the configured 10 dynamic units, so the small drawing does not
        // take the width set for the map.
        EXPECT_EQ(l.Width, (TMapSize{0.9, muPoint}));
        EXPECT_EQ(l.Color, PaletteIndexToColor(canvas, Palette(), 4, 255));
    }
    // White with a zero opacity byte. The district preview leaves 0 here, so the two layers set
    // the brush differently.
    EXPECT_EQ(canvas.Brush()->FgColor(), 0x00FFFFFFu);
}

// ---- regions: identification, search, lookups ------------------------------------------

TEST_F(LayerAdmin, IdentificationFindsTheRegionUnderThePoint)
{
    WriteRegionWorld();
    LogIn({ltReg});
    ASSERT_TRUE(Reg());
    // 1100 is region 1 on level 100. The point lies off the hole of the region, whose centre is
    // asked about separately.
    EXPECT_EQ(IdentAt(*Reg(), TMapCoordF(700100, 1040100)), (QList<int32_t>{1100}));
    EXPECT_EQ(IdentAt(*Reg(), CentreOf(Square2)), (QList<int32_t>{2100}));
    // Rings after the first cut out of the area, so a point in the hole belongs to no region.
    EXPECT_TRUE(IdentAt(*Reg(), CentreOf(Hole1)).isEmpty());
    EXPECT_TRUE(IdentAt(*Reg(), TMapCoordF(690000, 1030000)).isEmpty());
    // Outside the range and with the switch off.
    EXPECT_TRUE(IdentAt(*Reg(), CentreOf(Square2), 5000).isEmpty());
    // Switches identification off for window 0, the window IdentAt asks for. The last point is one
    // that gave region 2 above.
    Reg()->Cfg()->SetIdent(0, false);
    EXPECT_TRUE(IdentAt(*Reg(), CentreOf(Square2)).isEmpty());
}

// Identification takes two steps: the pile tells which area is at the point, the object table
// supplies the object. An area without its object is left out and not created on the spot.
TEST_F(LayerAdmin, IdentificationNeverAddsAMissingObject)
{
    const auto areas = ThreeAreas(1, 2, 3, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
    WriteRegions(areas);
    WritePile(RegionPileTable, RegionLevel, areas);
    // Only region 1 has its object.
    WriteObjects(RegionObjTable, RegionLevel, {areas[0]});
    LogIn({ltReg});
    ASSERT_TRUE(Reg());
    // The pile has an area at this point, but number 2 is absent from the object table.
    EXPECT_TRUE(IdentAt(*Reg(), CentreOf(Square2)).isEmpty());
    EXPECT_EQ(IdentAt(*Reg(), TMapCoordF(700100, 1040100)), (QList<int32_t>{1100}));
}

// A missing object table counts as nothing to find and not as a failure, in contrast to a pile
// that is there but cannot be opened.
TEST_F(LayerAdmin, WithoutTheObjectTableIdentificationFindsNothing)
{
    const auto areas = ThreeAreas(1, 2, 3, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
    WritePile(RegionPileTable, RegionLevel, areas);
    LogIn({ltReg});
    ASSERT_TRUE(Reg());
    // Starts as lrError so that the lrOK below must have been set by the call.
    TReadResult r = lrError;
    EXPECT_TRUE(IdentAt(*Reg(), CentreOf(Square2), 50000, &r).isEmpty());
    EXPECT_EQ(r, lrOK);
}

TEST_F(LayerAdmin, TextSearchByNumberAndByNamePrefix)
{
    WriteRegionWorld();
    LogIn({ltReg});
    ASSERT_TRUE(Reg());
    // Sorted, because the tests are about which regions are found and not about their order.
    const auto numbers = [](const TMapObjects& Found) {
        QList<int32_t> n;
        for (int i = 0; i < Found.GetCount(); ++i)
            n << Found.GetObject(i)->GetNumber();
        std::sort(n.begin(), n.end());
        return n;
    };
    TMapObjects byNumber;
    // A text of digits is taken as the region's number, so 2 gives the one region with that
    // number.
    EXPECT_EQ(Reg()->FindText(QStringLiteral("2"), byNumber), lrOK);
    EXPECT_EQ(numbers(byNumber), (QList<int32_t>{2}));
    TMapObjects byName;
    // Any other text is matched against the start of the name: St fits Středočeský (2) and Stará
    // hora (3) but not Praha (1).
    EXPECT_EQ(Reg()->FindText(QStringLiteral("St"), byName), lrOK);
    EXPECT_EQ(numbers(byName), (QList<int32_t>{2, 3}));
}

// The lookups differ in how they say that there is nothing: GetNumber returns -1, GetName the
// caller's default, GetObject null and Locate 0. Callers rely on the difference, so each one is
// checked with an unknown value.
TEST_F(LayerAdmin, RegionLookupsAndLocation)
{
    WriteRegionWorld();
    LogIn({ltReg});
    const auto reg = Layers->GetReg();
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->GetNumber(QStringLiteral("Praha")), 1);
    EXPECT_EQ(reg->GetNumber(QStringLiteral("Brno")), -1);
    EXPECT_EQ(reg->GetName(2, QStringLiteral("?")), QStringLiteral("Středočeský"));
    EXPECT_EQ(reg->GetName(9, QStringLiteral("?")), QStringLiteral("?"));
    EXPECT_TRUE(reg->ExistsRegion(3));
    EXPECT_FALSE(reg->ExistsRegion(9));
    EXPECT_FALSE(reg->GetObject(9));
    const auto area = reg->GetObject(2);
    ASSERT_TRUE(area);
    EXPECT_EQ(reg->ObjectName(*std::dynamic_pointer_cast<IMapObject>(area)), QStringLiteral("Středočeský"));
    EXPECT_EQ(reg->ObjectName(RegionObjTable, TGrfIdt::Make(3, RegionLevel, 0, 1)), QStringLiteral("Praha"));
    QStringList names;
    // With true the entries carry the number before the name, joined by an equals sign, and come
    // in the order of the numbers.
    reg->GetNames(names, true);
    EXPECT_EQ(names, (QStringList{"1=Praha", "2=Středočeský", "3=Stará hora"}));
    EXPECT_EQ(reg->Locate(CentreOf(Square3)), 3);
    EXPECT_EQ(reg->Locate(CentreOf(Hole1)), 0);
    // A line from region 1 into region 2 along X = const: 200 m in 1, 300 m in 2.
    auto line = NewMapObject<TObjLine>();
    line->SetIdt(TGrfIdt::Make(2, 1, 0, 1));
    line->SetElements({{TMapCoordF(700800, 1040100), TMapCoordF(701300, 1040100)}});
    // A line lying in several regions is given to the one holding its longest part: 300 m in
    // region 2 win over 200 m in region 1.
    EXPECT_EQ(reg->Locate(line, 0), 2);
    const TIntersections pieces = reg->LineIntersection(line->GetElements());
    // The line is cut at the common boundary into one entry per region.
    ASSERT_EQ(pieces.size(), 2);
    double total = 0;
    for (const TIntersection& p : pieces)
        for (const auto& piece : p.Lines)
            for (int k = 1; k < piece.size(); ++k)
                total += std::hypot(piece[k].Y - piece[k - 1].Y, piece[k].X - piece[k - 1].X);
    // The pieces together must be as long as the line: 701300 - 700800 = 500. The tolerance of 1 m
    // allows for rounding at the cut.
    EXPECT_NEAR(total, 500, 1);
    EXPECT_TRUE(reg->PileFileExists());
    EXPECT_TRUE(reg->ObjFileExists());
    EXPECT_TRUE(reg->DataFileExists());
}

// ---- regions: settings and the display branch ---------------------------------------------

TEST_F(LayerAdmin, RegionSettingsDefaultsAndTheirRoundTrip)
{
    // Settings can be made without a session or a layer, which gives the bare defaults.
    const auto cfg = TLayerRegCfg::Create();
    EXPECT_EQ(cfg->GetScaleRange(), (TMapScaleRange{10000, 0}));
    for (TWinID w = 0; w < WinIDCount; ++w) {
        EXPECT_TRUE(cfg->GetDraw(w));
        EXPECT_TRUE(cfg->GetIdent(w));
        EXPECT_TRUE(cfg->GetBorderDraw(w));
        EXPECT_FALSE(cfg->GetLabelDraw(w));
    }
    EXPECT_EQ(cfg->GetRenderQuality(), lrqCommon);
    EXPECT_EQ(cfg->GetDisplay()->GetDisplay(), (TLineCfg{dsSolid, {10, muDynamic}, 4, 255}));
    const TTextCfg label = cfg->GetLabel()->GetDisplay();
    EXPECT_EQ(label.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(label.Height, (TMapSize{100, muDynamic}));
    EXPECT_EQ(label.Rotation, srNonZeroAngle);
    EXPECT_EQ(label.Color, 4);

    const QString section = QStringLiteral("Layers\\REG");
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    // The three changes go to different windows and away from the defaults, so a value lost in
    // saving or stored under the wrong window shows up in the copy.
    cfg->SetCheck(TLayerRegCfg::ckLabelDraw, 2, true);
    cfg->SetDraw(1, false);
    cfg->SetScaleRange({500, 90000});
    cfg->SaveConfiguration(store, section);
    // These names are the stored format. Renaming one would leave the values in existing
    // configurations unread.
    for (const char* key : {"ScaleRange", "Draw", "BorderDraw", "LabelDraw", "Ident", "RenderQuality"})
        EXPECT_TRUE(store->KeyExists(section, QString::fromLatin1(key))) << key;
    const auto copy = TLayerRegCfg::Create();
    copy->LoadConfiguration(store, section);
    // Window 2 was switched on and window 1 was not; both answers together prove that the windows
    // are stored separately.
    EXPECT_TRUE(copy->GetLabelDraw(2));
    EXPECT_FALSE(copy->GetLabelDraw(1));
    EXPECT_FALSE(copy->GetDraw(1));
    EXPECT_EQ(copy->GetScaleRange(), (TMapScaleRange{500, 90000}));
}

TEST_F(LayerAdmin, RegionPagesAndEditors)
{
    const auto cfg = TLayerRegCfg::Create();
    // Stands in for the settings dialog and collects the pages the layer registers.
    auto reg = std::make_shared<TCfgRegRecorder>();
    cfg->RegisterConfiguration(reg, QStringLiteral("Layers\\REG"), QStringLiteral("Mapové vrstvy\\Kraje"));
    const TRegisterFrames frames = reg->GetRegFrames();
    // The main page comes first, then the pages for line and label. The code below addresses them
    // by position, so their order is part of what is checked.
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0].Caption, QStringLiteral("Kraje"));
    EXPECT_EQ(frames[1].Section, QStringLiteral("Layers\\REG\\Display"));
    EXPECT_EQ(frames[1].Description, QStringLiteral("Mapové vrstvy\\Kraje\\Atributy"));
    EXPECT_EQ(frames[2].Section, QStringLiteral("Layers\\REG\\Label"));
    EXPECT_EQ(frames[2].Description, QStringLiteral("Mapové vrstvy\\Kraje\\Popiska"));
    EXPECT_EQ(frames[2].Caption, QStringLiteral("Atributy popisky"));
    TCfgRecordingFrame page;
    // A page is built when it is activated. The recording frame notes one text per control with
    // its kind, place, key, caption, hint and value; the keys are the ones used for storing.
    frames[0].OnActivate(page);
    ASSERT_EQ(page.Lines.size(), 6);
    EXPECT_EQ(page.Lines[0], QStringLiteral("WindowCheck 0,0 | Draw | Kreslení |  | true"));
    EXPECT_EQ(page.Lines[1], QStringLiteral("WindowCheck 1,0 | BorderDraw | Kreslení hranice |  | true"));
    EXPECT_EQ(page.Lines[2], QStringLiteral("WindowCheck 1,1 | LabelDraw | Kreslení popisky |  | false"));
    EXPECT_EQ(page.Lines[3], QStringLiteral("WindowCheck 0,1 | Ident | Identifikace |  | true"));
    EXPECT_TRUE(page.Lines[4].startsWith(QStringLiteral("ScaleRange 2,0 | ScaleRange | Zobrazovat v rozsahu")))
        << page.Lines[4].toStdString();
    EXPECT_TRUE(page.Lines[5].startsWith(QStringLiteral("Combo 3,0 | RenderQuality | Kvalita kresby |  | "
                                                        "společná/standardní/vysoká | w80")))
        << page.Lines[5].toStdString();
}

// Flattens a display tree for comparison: each item as name|text, children right after their
// parent with two more blanks of indent. The item passed in is not listed itself, and one without
// children gives an empty list.
QStringList TreeTexts(const IldItemPtr& Item, const QString& Indent = QString())
{
    QStringList lines;
    for (int i = 0; i < Item->ItemCount(); ++i) {
        const IldItemPtr c = Item->Items(i);
        lines << Indent + c->Name() + u'|' + c->Text();
        lines += TreeTexts(c, Indent + QStringLiteral("  "));
    }
    return lines;
}

TEST_F(LayerAdmin, TheRegionBranchOfTheDisplayTree)
{
    WriteRegionWorld();
    LogIn({ltReg});
    ASSERT_TRUE(Reg());
    const auto root = TldItem::CreateRoot();
    // Fills the given root with the layer's branch. The pile was written before, so the branch
    // gets its boundary and label items.
    Reg()->Cfg()->WDADefine(root);
    EXPECT_EQ(TreeTexts(root), (QStringList{"Layer|Kraje", "  Border|hranice", "  Label|popiska"}));
    const IldItemPtr layer = root->Items(0);
    EXPECT_EQ(layer->Tag().toString(), QStringLiteral("REG"));
    EXPECT_TRUE(layer->TextStyle().Contains(fsBold));
    const IldItemPtr border = layer->Items(0);
    EXPECT_FALSE(border->IdentVisible());
    // Changed for window 1 alone, to tell apart the two answers read below.
    Reg()->Cfg()->SetIdent(1, false);
    // The boundary item does not offer identification, but its loader still answers with the
    // layer's own switch: on in window 0, off in window 1. For atActive it answers false.
    EXPECT_TRUE(border->OnLoadValue()(atIdent, border, 0));
    EXPECT_FALSE(border->OnLoadValue()(atIdent, border, 1));
    EXPECT_FALSE(border->OnLoadValue()(atActive, border, 0));
}

// Without a pile there is nothing to switch, so a single note takes the place of the two items. It
// has no name, which is why its text begins with the separator.
TEST_F(LayerAdmin, WithoutThePileTheBranchSaysSo)
{
    LogIn({ltReg});
    ASSERT_TRUE(Reg());
    const auto root = TldItem::CreateRoot();
    Reg()->Cfg()->WDADefine(root);
    EXPECT_EQ(TreeTexts(root), (QStringList{"Layer|Kraje", "  |Region_Pile: soubor nenalezen"}));
    const IldItemPtr missing = root->Items(0)->Items(0);
    // Opaque red, the opacity being the highest byte.
    EXPECT_EQ(missing->TextColor(), 0xFFFF0000u);
    EXPECT_TRUE(missing->TextStyle().Contains(fsItalic));
}

// ---- regions: the frame and the selections ------------------------------------------------

TEST_F(LayerAdmin, TheRegionFrameShowsTheIdentifiedRegion)
{
    WriteRegionWorld();
    LogIn({ltReg});
    ASSERT_TRUE(Reg());
    TRegIdentFrame frame;
    // Update writes the heading into this label, so it must exist before the call. As a child of
    // the frame it is deleted with it.
    frame.HeadPnl = new QLabel(&frame);
    frame.Update(std::dynamic_pointer_cast<IMapObject>(Reg()->GetObject(1)));
    EXPECT_EQ(frame.HeadPnl->text(), QStringLiteral("Kraj"));
    EXPECT_EQ(frame.edtName->text(), QStringLiteral("Praha"));
    EXPECT_EQ(frame.edtNumber->Value().toInt(), 1);
    EXPECT_NEAR(frame.edtSize->Value().toDouble(), 0.91, 1e-6);
    // The unit is split over two labels: the blanks inside the brackets leave room for the
    // exponent 2, which the second label holds.
    EXPECT_EQ(frame.lblUnits1->text(), QStringLiteral("[km  ]"));
    EXPECT_EQ(frame.lblUnits2->text(), QStringLiteral("2"));
    EXPECT_EQ(frame.edtSize->toolTip(), QStringLiteral("Plošná výměra kraje"));
}

TEST_F(LayerAdmin, RegionMultiSelectionThroughTheCodeListBrowser)
{
    WriteRegionWorld();
    LogIn({ltReg});
    ASSERT_TRUE(Reg());
    QList<uint32_t> numbers;
    // MultiSelect does not return until its modal form is closed, so what to do with the form is
    // arranged before the call. The function has to end the form itself, by reject or by OK.
    WhileModal<TBrwCodeFile>([](TBrwCodeFile& f) {
        EXPECT_TRUE(CheckedRows(f).isEmpty());
        f.reject();
    });
    EXPECT_FALSE(Reg()->MultiSelect(numbers));
    EXPECT_TRUE(numbers.isEmpty());

    // The numbers passed in appear as checked rows. Cancelling returns false and leaves them as
    // they were.
    numbers = {1, 3};
    WhileModal<TBrwCodeFile>([](TBrwCodeFile& f) {
        EXPECT_EQ(CheckedRows(f), (QList<int>{1, 3}));
        f.reject();
    });
    EXPECT_FALSE(Reg()->MultiSelect(numbers));
    EXPECT_EQ(numbers, (QList<uint32_t>{1, 3}));

    // Confirming without a change returns true with the same numbers, so the result of OK is read
    // back from the checked rows.
    WhileModal<TBrwCodeFile>([](TBrwCodeFile& f) { f.OkBtn->click(); });
    EXPECT_TRUE(Reg()->MultiSelect(numbers));
    EXPECT_EQ(numbers, (QList<uint32_t>{1, 3}));
}

TEST_F(LayerAdmin, RegionSelectAndBrowser)
{
    WriteRegionWorld();
    LogIn({ltReg});
    ASSERT_TRUE(Reg());
    WhileModal<TBrwCodeFile>([](TBrwCodeFile& f) {
        // A single choice goes by the focused row. OK then turns its number into the area object
        // on the region level.
        Focus(f, 2);
        f.OkBtn->click();
    });
    std::shared_ptr<IGrfObject> picked;
    EXPECT_TRUE(Reg()->Browser(picked));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->GetNumber(), 2);
    EXPECT_EQ(picked->GetLevel(), RegionLevel);
}

// ---- districts -------------------------------------------------------------------------

TEST_F(LayerAdmin, DistrictsDrawWithoutBrushAndIdentifyOnTheirLevel)
{
    WriteTownshipWorld();
    LogIn({ltTws});
    ASSERT_TRUE(Tws());
    TRecordingCanvas canvas(&Image, CentreOf(Square2), 20000);
    // A colour no layer would set by chance. Finding it unchanged after Draw shows that painting
    // districts leaves the caller's brush alone.
    canvas.Brush()->AssignSolid(0xFF123456u);
    EXPECT_EQ(Tws()->Draw(twPaint, 0, canvas), lrOK);
    ASSERT_FALSE(canvas.Lines.isEmpty());
    EXPECT_EQ(canvas.Lines[0].Color, PaletteIndexToColor(canvas, Palette(), 3, 128));
    EXPECT_EQ(canvas.Lines[0].Width, (TMapSize{8, muDynamic}));
    EXPECT_EQ(canvas.Brush()->FgColor(), 0xFF123456u);
    EXPECT_EQ(canvas.Idts[0].Level, TownshipLevel);
    // District 7 on level 110 in the packed form of IdentAt.
    EXPECT_EQ(IdentAt(*Tws(), CentreOf(Square2)), (QList<int32_t>{7110}));

    // The first canvas is still in use on Image, so the preview gets a surface of its own.
    QImage second(400, 400, QImage::Format_ARGB32);
    TRecordingCanvas preview(&second, CentreOf(Square2), 20000);
    EXPECT_EQ(Tws()->Preview(preview), lrOK);
    ASSERT_FALSE(preview.Lines.isEmpty());
    // As with regions the preview has a fixed width in points, here 0.6 in place of 8 dynamic
    // units, and keeps colour 3 with opacity 128. It differs in clearing the brush to 0.
    EXPECT_EQ(preview.Lines[0].Width, (TMapSize{0.6, muPoint}));
    EXPECT_EQ(preview.Lines[0].Color, PaletteIndexToColor(preview, Palette(), 3, 128));
    EXPECT_EQ(preview.Brush()->FgColor(), 0u);
}

TEST_F(LayerAdmin, DistrictLookups)
{
    WriteTownshipWorld();
    LogIn({ltTws});
    const auto tws = Layers->GetTws();
    ASSERT_TRUE(tws);
    EXPECT_EQ(tws->GetNumber(QStringLiteral("KLADNO")), 7);
    EXPECT_EQ(tws->GetNumber(QStringLiteral("Praha")), -1);
    EXPECT_FALSE(tws->ExistsTownship(0));
    EXPECT_TRUE(tws->ExistsTownship(9));
    EXPECT_EQ(tws->GetData(9), (TTownshipRec{3, 9, QStringLiteral("Beroun")}));
    // An unknown number yields an empty record, and further down an empty name, instead of an
    // error; callers must look at the content.
    EXPECT_EQ(tws->GetData(4), TTownshipRec());
    EXPECT_EQ(tws->ObjectName(TownshipObjTable, TGrfIdt::Make(3, TownshipLevel, 0, 3)), QStringLiteral("Benešov"));
    EXPECT_EQ(tws->ObjectName(TownshipObjTable, TGrfIdt::Make(3, TownshipLevel, 0, 4)), QString());
    TMapObjects found;
    // Two names begin with Be: Beroun (9) and Benešov (3).
    EXPECT_EQ(tws->FindText(QStringLiteral("Be"), found), lrOK);
    EXPECT_EQ(found.GetCount(), 2);
    TMapObjects one;
    EXPECT_EQ(tws->FindText(QStringLiteral("7"), one), lrOK);
    ASSERT_EQ(one.GetCount(), 1);
    EXPECT_EQ(one.GetObject(0)->GetNumber(), 7);
}

// The list works on a temporary table, into which the preselected districts are copied by one
// INSERT with a SELECT and not row by row.
TEST_F(LayerAdmin, TheSelectiveDistrictListCopiesThePreselectedByOneStatement)
{
    WriteTownshipWorld();
    LogIn({ltTws});
    ASSERT_TRUE(Tws());
    QStringList statements;
    TLayerTws::StatementRun = [&](const QString& S) { statements << S; };
    // 42 is no existing district. It enters the statement, but the SELECT finds no row for it, so
    // it is missing from the checked rows and from the result.
    QList<uint32_t> numbers{3, 7, 42};
    WhileModal<TbrwMulti>([](TbrwMulti& f) {
        EXPECT_EQ(CheckedRows(f), (QList<int>{3, 7}));
        f.OkBtn->click();
    });
    EXPECT_TRUE(Tws()->MultiSelect(numbers));
    ASSERT_EQ(statements.size(), 1);
    // The name of the temporary table has a varying part, so the statement is compared at its
    // beginning and its end.
    EXPECT_TRUE(statements[0].startsWith(QStringLiteral("INSERT INTO \"<Township"))) << statements[0].toStdString();
    EXPECT_TRUE(statements[0].endsWith(QStringLiteral(">\" SELECT * FROM \"Township\" WHERE (Number in (3,7,42))")))
        << statements[0].toStdString();
    // The order in which the rows come back is not what is tested.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (QList<uint32_t>{3, 7}));
}

// With nothing preselected the copying must be skipped altogether, as the condition would become
// an empty list, Number in ().
TEST_F(LayerAdmin, AnEmptyPreselectionRunsNoStatementAndCancellingKeepsTheArray)
{
    WriteTownshipWorld();
    LogIn({ltTws});
    ASSERT_TRUE(Tws());
    QStringList statements;
    TLayerTws::StatementRun = [&](const QString& S) { statements << S; };
    QList<uint32_t> numbers;
    WhileModal<TbrwMulti>([](TbrwMulti& f) {
        EXPECT_TRUE(CheckedRows(f).isEmpty());
        f.reject();
    });
    EXPECT_FALSE(Tws()->MultiSelect(numbers));
    EXPECT_TRUE(statements.isEmpty());
    EXPECT_TRUE(numbers.isEmpty());
    numbers = {9};
    // 9 is preselected and the form rejected; the array must come back as it went in.
    WhileModal<TbrwMulti>([](TbrwMulti& f) { f.reject(); });
    EXPECT_FALSE(Tws()->MultiSelect(numbers));
    EXPECT_EQ(numbers, (QList<uint32_t>{9}));
}

// The register cannot be opened, so no form appears and no modal handler is arranged. Both calls
// fail with one message each.
TEST_F(LayerAdmin, AMissingRegisterShowsTheOpenError)
{
    LogIn({ltTws});
    ASSERT_TRUE(Tws());
    QStringList shown;
    // While the scope lives, messages go to this function and no dialog waits for a click.
    // Returning true reports the message as dealt with.
    TMessagePresenterScope scope(
        [&](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
            shown << Msg;
            return true;
        });
    QList<uint32_t> numbers{3};
    EXPECT_FALSE(Tws()->MultiSelect(numbers));
    // Starts at a value other than 0, since a failed Select sets it to 0. MultiSelect behaves
    // differently and keeps the numbers it was given.
    int32_t number = 5;
    EXPECT_FALSE(Tws()->Select(number));
    EXPECT_EQ(number, 0);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Township"))) << shown[0].toStdString();
    EXPECT_EQ(numbers, (QList<uint32_t>{3}));
}

// ---- municipalities ----------------------------------------------------------------------

TEST_F(LayerAdmin, MunicipalityScaleRule)
{
    WriteVillageWorld();
    LogIn({ltVlg});
    ASSERT_TRUE(Vlg());
    // This layer has an upper limit by default. 5000 and 600000 themselves still draw, 4000 and
    // 600001 do not.
    for (const auto& [scale, draws] : QList<std::pair<double, bool>>{{4000, false}, {5000, true}, {600000, true},
                                                                     {600001, false}}) {
        TRecordingCanvas canvas(&Image, CentreOf(Square2), scale);
        EXPECT_EQ(Vlg()->Draw(twPaint, 0, canvas), lrOK);
        EXPECT_EQ(!canvas.Idts.isEmpty(), draws) << scale;
    }
}

struct LevelCase
{
    const char* Name;
    // Three switches for plain municipalities and the same three for those with extended powers.
    // The first of each group governs the other two.
    bool VillageDraw, VillageBorder, VillageLabel, EcDraw, EcBorder, EcLabel;
    // The levels whose lines and strings are drawn.
    QList<uint16_t> LineLevels;
    // Both level lists are in ascending order, as the test sorts what it collected before
    // comparing.
    QList<uint16_t> StringLevels;
};

void PrintTo(const LevelCase& c, std::ostream* os)
{
    *os << c.Name;
}

class MunicipalityLevels : public LayerAdmin, public testing::WithParamInterface<LevelCase>
{
};

// The canvas does not say which level a line or string came from, so the level is worked out from
// the look: lines by colour, strings by height. This depends on the two classes having different
// default settings.
TEST_P(MunicipalityLevels, FollowTheChecksOfEachClass)
{
    const LevelCase& c = GetParam();
    WriteVillageWorld();
    LogIn({ltVlg});
    ASSERT_TRUE(Vlg());
    const auto cfg = VlgCfg();
    cfg->SetCheck(TLayerVlgCfg::ckVillageDraw, 0, c.VillageDraw);
    cfg->SetCheck(TLayerVlgCfg::ckVillageBorderDraw, 0, c.VillageBorder);
    cfg->SetCheck(TLayerVlgCfg::ckVillageLabelDraw, 0, c.VillageLabel);
    cfg->SetCheck(TLayerVlgCfg::ckEcDraw, 0, c.EcDraw);
    cfg->SetCheck(TLayerVlgCfg::ckEcBorderDraw, 0, c.EcBorder);
    cfg->SetCheck(TLayerVlgCfg::ckEcLabelDraw, 0, c.EcLabel);
    TRecordingCanvas canvas(&Image, CentreOf(Square2), 20000);
    EXPECT_EQ(Vlg()->Draw(twPaint, 0, canvas), lrOK);
    // Palette index 36 is the default of the plain municipalities, 6 that of the extended powers.
    const uint32_t villageColour = PaletteIndexToColor(canvas, Palette(), 36, 255);
    const uint32_t ecColour = PaletteIndexToColor(canvas, Palette(), 6, 255);
    QList<uint16_t> lineLevels;
    for (const auto& l : canvas.Lines) {
        // 0 marks a colour of neither class and makes the check on the next line fail, so a stray
        // line cannot pass unnoticed.
        const uint16_t level = l.Color == villageColour ? VillageLevel : l.Color == ecColour ? VillageEcLevel : 0;
        EXPECT_NE(level, 0);
        EXPECT_EQ(l.Width, (TMapSize{level == VillageLevel ? 3.0 : 5.0, muDynamic}));
        if (!lineLevels.contains(level))
            lineLevels << level;
    }
    QList<uint16_t> stringLevels;
    for (const auto& s : canvas.Strings) {
        // Height 30 belongs to level 120 and height 50 to level 121; anything else gives 0 and
        // fails.
        const uint16_t level = s.Height.Size == 30 ? VillageLevel : s.Height.Size == 50 ? VillageEcLevel : 0;
        EXPECT_NE(level, 0);
        if (!stringLevels.contains(level))
            stringLevels << level;
    }
    std::sort(lineLevels.begin(), lineLevels.end());
    std::sort(stringLevels.begin(), stringLevels.end());
    EXPECT_EQ(lineLevels, c.LineLevels);
    EXPECT_EQ(stringLevels, c.StringLevels);
}

// OnlyExtendedPowers leaves the village boundary switched on but the class off, and expects level
// 121 alone. VillageLabelsOnly does the reverse, so boundary and label switches of a class that is
// off have no effect.
INSTANTIATE_TEST_SUITE_P(
    Checks, MunicipalityLevels,
    testing::Values(LevelCase{"Defaults", true, true, false, true, true, false, {120, 121}, {}},
                    LevelCase{"OnlyExtendedPowers", false, true, false, true, true, false, {121}, {}},
                    LevelCase{"ExtendedPowersWithLabels", false, true, true, true, true, true, {121}, {121}},
                    LevelCase{"VillagesWithoutBorderOrLabel", true, false, false, true, true, false, {121}, {}},
                    LevelCase{"VillageLabelsOnly", true, false, true, false, true, true, {}, {120}},
                    LevelCase{"AllOn", true, true, true, true, true, true, {120, 121}, {120, 121}}),
    [](const testing::TestParamInfo<LevelCase>& i) { return std::string(i.param.Name); });

// The pile holds both levels; the preview picks the one for extended powers without any switch
// being changed.
TEST_F(LayerAdmin, TheMunicipalityPreviewShowsOnlyTheExtendedPowers)
{
    WriteVillageWorld();
    LogIn({ltVlg});
    ASSERT_TRUE(Vlg());
    TRecordingCanvas canvas(&Image, CentreOf(Square2), 20000);
    EXPECT_EQ(Vlg()->Preview(canvas), lrOK);
    ASSERT_FALSE(canvas.Idts.isEmpty());
    for (const TGrfIdt& idt : canvas.Idts)
        EXPECT_EQ(idt.Level, VillageEcLevel);
    ASSERT_FALSE(canvas.Lines.isEmpty());
    // A fixed 0.3 points and opacity 128, where the normal drawing of this level uses 5 dynamic
    // units and 255.
    EXPECT_EQ(canvas.Lines[0].Width, (TMapSize{0.3, muPoint}));
    EXPECT_EQ(canvas.Lines[0].Color, PaletteIndexToColor(canvas, Palette(), 6, 128));
}

// A town with extended powers has two areas under one number, 11 on level 120 and 11 on level 121.
// Each class has its own switch, so they disappear from the result one at a time.
TEST_F(LayerAdmin, MunicipalityIdentificationByClass)
{
    WriteVillageWorld();
    LogIn({ltVlg});
    ASSERT_TRUE(Vlg());
    const TMapCoordF inKolin(700100, 1040100);
    EXPECT_EQ(IdentAt(*Vlg(), inKolin), (QList<int32_t>{11120, 11121}));
    VlgCfg()->SetCheck(TLayerVlgCfg::ckVillageIdent, 0, false);
    EXPECT_EQ(IdentAt(*Vlg(), inKolin), (QList<int32_t>{11121}));
    VlgCfg()->SetCheck(TLayerVlgCfg::ckEcIdent, 0, false);
    EXPECT_TRUE(IdentAt(*Vlg(), inKolin).isEmpty());
}

TEST_F(LayerAdmin, MunicipalityNamesAndObjects)
{
    WriteVillageWorld();
    LogIn({ltVlg});
    const auto vlg = Layers->GetVlg();
    ASSERT_TRUE(vlg);
    // The second argument chooses the area: false the municipality's own, true that of its
    // extended powers.
    const auto own = vlg->GetObject(11, false);
    const auto ec = vlg->GetObject(11, true);
    ASSERT_TRUE(own);
    ASSERT_TRUE(ec);
    // Municipality 12 has no extended powers, and its own area is not given in their place.
    EXPECT_FALSE(vlg->GetObject(12, true));
    EXPECT_EQ(vlg->ObjectName(*std::dynamic_pointer_cast<IMapObject>(own)), QStringLiteral("Kolín"));
    // Both areas share one name in the register; the layer adds the ending according to the level.
    EXPECT_EQ(vlg->ObjectName(*std::dynamic_pointer_cast<IMapObject>(ec)), QStringLiteral("Kolín s RP"));
    EXPECT_EQ(vlg->ObjectName(VillageObjTable, TGrfIdt::Make(3, VillageEcLevel, 0, 11)), QStringLiteral("Kolín s RP"));
    EXPECT_EQ(vlg->ObjectName(VillageObjTable, TGrfIdt::Make(3, VillageLevel, 0, 12)), QStringLiteral("Lhota"));
    // The search by name ignores case: kolín finds Kolín, with the accented letter.
    EXPECT_EQ(vlg->GetNumber(QStringLiteral("kolín")), 11);
    EXPECT_TRUE(vlg->ExistsVillage(13));
    EXPECT_FALSE(vlg->ExistsVillage(0));
    EXPECT_TRUE(vlg->ExistsDataFile());
    EXPECT_EQ(vlg->GetList(QString())->DocumentElement()->ChildCount(), 3);
    // The same point has two answers: it is inside municipality 12, which in turn is inside the
    // area of extended powers of 11.
    EXPECT_EQ(vlg->Locate(CentreOf(Square2), true), 11);
    EXPECT_EQ(vlg->Locate(CentreOf(Square2), false), 12);
}

struct BrowserCase
{
    const char* Name;
    int32_t Number;
    // Tells the browser which of a town's two areas to return.
    TLocalizationMode Mode;
    // The level on which the returned area is expected.
    uint16_t Level;
};

void PrintTo(const BrowserCase& c, std::ostream* os)
{
    *os << c.Name;
}

class MunicipalityBrowser : public LayerAdmin, public testing::WithParamInterface<BrowserCase>
{
};

// The register has one row per municipality whether it has one area or two, so the chosen row
// alone does not decide the object; the mode does.
TEST_P(MunicipalityBrowser, GivesTheAreaOfTheLocalizationMode)
{
    const BrowserCase& c = GetParam();
    WriteVillageWorld();
    LogIn({ltVlg});
    ASSERT_TRUE(Vlg());
    VlgCfg()->SetLocalizationMode(c.Mode);
    // A plain copy for the handler, which then needs no access to the test's parameter.
    const int32_t number = c.Number;
    WhileModal<TbrwMulti>([number](TbrwMulti& f) {
        Focus(f, number);
        f.OkBtn->click();
    });
    std::shared_ptr<IGrfObject> picked;
    EXPECT_TRUE(Vlg()->Browser(picked));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->GetNumber(), c.Number);
    EXPECT_EQ(picked->GetLevel(), c.Level);
}

// lmVillage gives level 120 for both numbers. lmAuto prefers level 121, which 11 has, and falls
// back to level 120 for 12, which has none.
INSTANTIATE_TEST_SUITE_P(Modes, MunicipalityBrowser,
                         testing::Values(BrowserCase{"TownWithPowersVillageMode", 11, lmVillage, 120},
                                         BrowserCase{"TownWithPowersAutoMode", 11, lmAuto, 121},
                                         BrowserCase{"PlainVillageMode", 12, lmVillage, 120},
                                         BrowserCase{"PlainAutoMode", 12, lmAuto, 120}),
                         [](const testing::TestParamInfo<BrowserCase>& i) { return std::string(i.param.Name); });

TEST_F(LayerAdmin, TheMunicipalityFrame)
{
    WriteVillageWorld();
    // A number without a record.
    WriteObjects(VillageObjTable, VillageLevel, {{77, QStringLiteral("Nikde"), {Ring(Square3)}}});
    LogIn({ltVlg});
    ASSERT_TRUE(Vlg());
    TVlgIdentFrame frame;
    frame.HeadPnl = new QLabel(&frame);
    // One frame is used for three objects in turn, so the later steps also show that nothing
    // remains of the object before.
    frame.Update(std::dynamic_pointer_cast<IMapObject>(Vlg()->GetObject(11, true)));
    EXPECT_EQ(frame.HeadPnl->text(), QStringLiteral("Obec s rozšířenou působností"));
    EXPECT_EQ(frame.edtName->text(), QStringLiteral("Kolín"));
    EXPECT_EQ(frame.edtStatute->text(), QStringLiteral("město"));
    // isHidden tells whether the label itself was hidden. isVisible would be false here in any
    // case, as the frame is not shown on a screen.
    EXPECT_FALSE(frame.lblEMO->isHidden());
    EXPECT_NEAR(frame.edtSize->Value().toDouble(), 6.0, 1e-6);
    frame.Update(std::dynamic_pointer_cast<IMapObject>(Vlg()->GetObject(12, false)));
    EXPECT_EQ(frame.HeadPnl->text(), QStringLiteral("Obec"));
    EXPECT_EQ(frame.edtStatute->text(), QStringLiteral("obec"));
    EXPECT_TRUE(frame.lblEMO->isHidden());
    // Without a record the name is emptied, so Lhota from the previous step must be gone, and the
    // statute falls back to the plain obec.
    frame.Update(std::dynamic_pointer_cast<IMapObject>(Vlg()->GetObject(77, false)));
    EXPECT_EQ(frame.HeadPnl->text(), QStringLiteral("Obec"));
    EXPECT_EQ(frame.edtName->text(), QString());
    EXPECT_EQ(frame.edtStatute->text(), QStringLiteral("obec"));
}

TEST_F(LayerAdmin, TheMunicipalityBranchAndItsSwitches)
{
    WriteVillageWorld();
    LogIn({ltVlg});
    ASSERT_TRUE(Vlg());
    const auto root = TldItem::CreateRoot();
    Vlg()->Cfg()->WDADefine(root);
    EXPECT_EQ(TreeTexts(root), (QStringList{"Layer|Obce", "  VillageEC|Obce s rozšířenou působností",
                                            "    VillageECBorder|Hranice obcí s rozšířenou působností",
                                            "    VillageECLabel|Popisky obcí s rozšířenou působností",
                                            "  Village|Obce", "    VillageBorder|Hranice obcí",
                                            "    VillageLabel|Popisky obcí"}));
    const auto cfg = VlgCfg();
    // The settings find the switch by the item's name, so a bare item on a temporary root is
    // enough. The returned pointer keeps the item alive after the root is gone.
    const auto item = [&](const char* Name) {
        const auto i = TldItem::CreateRoot()->AddItem(QString::fromLatin1(Name), QVariant());
        return i;
    };
    struct Row
    {
        const char* Item;
        TWdaActionType Action;
        int Check;
    };
    // The full mapping of item name and action to the switch it must change. Boundaries and labels
    // appear with atDraw alone, having no identification of their own.
    const Row rows[] = {{"Layer", atDraw, TLayerVlgCfg::ckDraw},
                        {"VillageEC", atDraw, TLayerVlgCfg::ckEcDraw},
                        {"VillageECBorder", atDraw, TLayerVlgCfg::ckEcBorderDraw},
                        {"VillageECLabel", atDraw, TLayerVlgCfg::ckEcLabelDraw},
                        {"Village", atDraw, TLayerVlgCfg::ckVillageDraw},
                        {"VillageBorder", atDraw, TLayerVlgCfg::ckVillageBorderDraw},
                        {"VillageLabel", atDraw, TLayerVlgCfg::ckVillageLabelDraw},
                        {"Layer", atIdent, TLayerVlgCfg::ckIdent},
                        {"VillageEC", atIdent, TLayerVlgCfg::ckEcIdent},
                        {"Village", atIdent, TLayerVlgCfg::ckVillageIdent}};
    for (const Row& r : rows) {
        const auto i = item(r.Item);
        // Off and then on again, so both writes are proved whatever the default. Window 2 is used
        // throughout, and the last check reads the value back the way the tree does.
        cfg->WDASaveValue(r.Action, i, 2, false);
        EXPECT_FALSE(cfg->Check(r.Check, 2)) << r.Item;
        cfg->WDASaveValue(r.Action, i, 2, true);
        EXPECT_TRUE(cfg->Check(r.Check, 2)) << r.Item;
        EXPECT_TRUE(cfg->WDALoadValue(r.Action, i, 2)) << r.Item;
    }
    // Combinations that match no switch read as false. For a boundary this differs from the region
    // branch, where the same question is answered with the layer's switch.
    EXPECT_FALSE(cfg->WDALoadValue(atIdent, item("VillageBorder"), 0));
    EXPECT_FALSE(cfg->WDALoadValue(atActive, item("Layer"), 0));
    EXPECT_FALSE(cfg->WDALoadValue(atDraw, item("Other"), 0));
}

TEST_F(LayerAdmin, MunicipalitySettingsKeysAndPage)
{
    const auto cfg = TLayerVlgCfg::Create();
    EXPECT_EQ(cfg->GetScaleRange(), (TMapScaleRange{5000, 600000}));
    EXPECT_FALSE(cfg->GetVillageLabelDraw(0));
    EXPECT_TRUE(cfg->GetVillageEcBorderDraw(0));
    EXPECT_EQ(cfg->GetLocalizationMode(), lmVillage);
    EXPECT_EQ(cfg->GetDisplayVillage()->GetDisplay(), (TLineCfg{dsSolid, {3, muDynamic}, 36, 255}));
    EXPECT_EQ(cfg->GetVillageEcLabel()->GetDisplay().Height, (TMapSize{50, muDynamic}));
    const QString section = QStringLiteral("Layers\\VLG");
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    // Set to something other than the default, as the copy would otherwise agree even if the mode
    // were not stored.
    cfg->SetLocalizationMode(lmAuto);
    cfg->SaveConfiguration(store, section);
    // The stored names spell EC in capitals, whereas the section of the label page further down
    // has VillageEcLabel. Both spellings are fixed by the test and have to be kept as they are.
    for (const char* key : {"ScaleRange", "Draw", "Ident", "VillageECDraw", "VillageECBorderDraw",
                            "VillageECLabelDraw", "VillageECIdent", "VillageDraw", "VillageBorderDraw",
                            "VillageLabelDraw", "VillageIdent", "LocalizationMode", "RenderQuality"})
        EXPECT_TRUE(store->KeyExists(section, QString::fromLatin1(key))) << key;
    const auto copy = TLayerVlgCfg::Create();
    copy->LoadConfiguration(store, section);
    EXPECT_EQ(copy->GetLocalizationMode(), lmAuto);

    auto reg = std::make_shared<TCfgRegRecorder>();
    cfg->RegisterConfiguration(reg, section, QStringLiteral("Mapové vrstvy\\Obce"));
    const TRegisterFrames frames = reg->GetRegFrames();
    // The main page, two pages for lines and two for labels, with extended powers before plain
    // municipalities in each pair.
    ASSERT_EQ(frames.size(), 5);
    EXPECT_EQ(frames[0].Caption, QStringLiteral("Obce"));
    EXPECT_EQ(frames[1].Description, QStringLiteral("Mapové vrstvy\\Obce\\Atributy obcí s RP"));
    EXPECT_EQ(frames[2].Description, QStringLiteral("Mapové vrstvy\\Obce\\Atributy obcí"));
    EXPECT_EQ(frames[3].Section, section + QStringLiteral("\\VillageEcLabel"));
    EXPECT_EQ(frames[3].Description, QStringLiteral("Mapové vrstvy\\Obce\\Popiska obcí s RP"));
    EXPECT_EQ(frames[4].Description, QStringLiteral("Mapové vrstvy\\Obce\\Popiska obcí"));
    TCfgRecordingFrame page;
    frames[0].OnActivate(page);
    // Thirteen controls, as many as there are stored keys above; the positions used below depend
    // on this order.
    ASSERT_EQ(page.Lines.size(), 13);
    EXPECT_EQ(page.Lines[2], QStringLiteral("WindowCheck 1,0 | VillageECDraw | Kreslení obcí s RP |  | true"));
    // Compared as a beginning, so what follows the width of the box, such as the selected value,
    // is left open.
    EXPECT_TRUE(page.Lines[11].startsWith(QStringLiteral("Combo 6,0 | LocalizationMode | Způsob vyhledávání | "
                                                         "vyhledá objekt obce/objekt obce s rozšířenou působností "
                                                         "pokud existuje | obce/obce s rozšířenou působností | w200")))
        << page.Lines[11].toStdString();
}

} // namespace layeradmintest
