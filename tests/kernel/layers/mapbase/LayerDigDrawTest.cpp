// The map base drawn and identified from three real pile tables into an
// offscreen image canvas that records what it was asked to draw: the order
// of the window's level and kind sequences, the level styles and the
// uniform style, the files that are never read, read errors and the user's
// abort, vertex marks, identification and object names.
#include "MapBaseFixture.h"

#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/MapProjection.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjGroup.h"
#include "support/DrawingDoubles.h"
#include "support/LogCapture.h"

namespace layerdigdrawtest {

using namespace mapbasetest;
using mapbasetest::PrintTo;

using karbo::test::piles::TRecCanvas;
using TPaintDouble = karbo::test::TReportingPaint;
using TProcessDouble = karbo::test::TCountingProcess;

// The numbers of the elements: file MapaA holds 1 (line, level 1) and 2
// (area, level 2); MapaB 3 (text, level 3), 4 (line, level 4) and 5 (text,
// level 4); MapaC 6 (line, level 1) and 7 (point, level 1).
class DigDraw : public MapBaseTest
{
protected:
    void SetUp() override
    {
        MapBaseTest::SetUp();
        // An assertion that fails in the base SetUp leaves only that function, so the rest here
        // would go on without a usable map.
        if (HasFatalFailure())
            return;
        SetDefaultPalette(Palette);
        // Entries 8 and 15 get colours of their own because 8 is the default line colour of a
        // level and the tests switch to 15; the two can then be told apart in the results.
        Palette[8].Color = 0xFF112233u;
        Palette[15].Color = 0xFF445566u;
        ASSERT_TRUE(WritePalette());
        ASSERT_TRUE(AddCodes({{1, "Silnice"}, {2, "G\\Lesy"}, {3, "Popisy"}, {4, "Skryté"}}, {{1, "G"}}));
        // Palette, codes, tables and rows are all written before the login, which loads them into
        // the layer.
        ASSERT_TRUE(WritePile(u("MapaA"), {Line(1, 1, 110, 190), Area(2, 2)}));
        ASSERT_TRUE(WritePile(u("MapaB"), {Text(3, 3, {150, 150}), Line(4, 4, 115, 185), Text(5, 4, {160, 130})}));
        ASSERT_TRUE(WritePile(u("MapaC"), {Line(6, 1, 130, 170), Point(7, 1, {140, 160})}));
        // The letters and levels of each row must agree with the elements written above. The layer
        // decides from the row whether to read a file, so an element the row does not announce
        // could be passed over.
        ASSERT_TRUE(AddRows({Row(u("MapaA"), 11, true, u("PL"), u("1;2")), Row(u("MapaB"), 12, true, u("LT"), u("3;4")),
                             Row(u("MapaC"), 13, true, u("LB"), u("1"))}));
        Dig = LogIn();
        ASSERT_TRUE(Dig);
        // With no line width and no filling, level 4 draws nothing, though its flags stay on. The
        // style can be changed only after the login has filled the configuration.
        Style(4).LineWidth = {0, muPoint};
        Style(4).FillingUse = false;
        Map->SetPaint(Paint);
        Map->SetProcessControl(Process);
    }
    void TearDown() override
    {
        // The canvas paints on the fixture's image and is released before the base class takes the
        // map down.
        Canvas.reset();
        // There may be no map if SetUp stopped early.
        if (Map) {
            Map->SetPaint(nullptr);
            Map->SetProcessControl(nullptr);
        }
        MapBaseTest::TearDown();
    }
    bool WritePalette()
    {
        return karbo::test::piles::WritePilePalette(World.Ida->GetSession(World.Session), CfgDb,
                                                    TLayerDIG::PaletteTableName, Palette);
    }
    // Gives a reference into the live configuration, so a change applies to the next drawing. The
    // level must be in the code list, because the index is used unchecked.
    TPileAttr& Style(uint16_t Level) { return Cfg()->Rec().LevelStyle[Cfg()->LevelIndex(Level)]; }
    int FileIndex(const char* Table) { return Cfg()->GetFileIndex(u(Table)); }

    // A fresh canvas over the image at Scale about the elements' middle
    // (1 px = 1 m at 1 : 1000).
    TRecCanvas& NewCanvas(double Scale = 1000)
    {
        // The previous canvas goes before its image is wiped and handed to a new one. What it
        // recorded goes with it, so pointers into its records are invalid from here on.
        Canvas.reset();
        Image.fill(0xFFFFFFFFu);
        Canvas = std::make_unique<TRecCanvas>(&Image);
        // At 25.4 pixels to the inch a pixel is 1 mm, which is 1 m at 1 : 1000. The image of 400
        // by 300 pixels then shows 400 by 300 m around the point 150, 150.
        Canvas->Projection()->SetProjection(25.4, TMapCoordF(150, 150), Scale, 0);
        return *Canvas;
    }
    // Draws window 0 on a new canvas, so the records hold this one drawing. The report and the
    // process double are kept and add up over several drawings.
    TReadResult DrawAt(double Scale = 1000, TTarget Target = twPaint)
    {
        NewCanvas(Scale);
        return Dig->Draw(Target, 0, *Canvas);
    }
    QStringList ReportRows() const { return Paint->Report->Rows(); }

    TPalette Palette;
    std::shared_ptr<TLayerDIG> Dig;
    // Declared before the canvas that points to it, so it is destroyed after it.
    QImage Image{400, 300, QImage::Format_ARGB32};
    std::unique_ptr<TRecCanvas> Canvas;
    std::shared_ptr<TPaintDouble> Paint = std::make_shared<TPaintDouble>();
    std::shared_ptr<TProcessDouble> Process = std::make_shared<TProcessDouble>();
};

struct TDrawCase
{
    const char* Name;
    std::function<void(TLayerDigCfg&)> Change;
    // The numbers of the elements begun, in order. Elements 4 and 5 are in no list because their
    // level draws nothing.
    QList<int32_t> Begun;
};

class DigDrawSequence : public DigDraw, public testing::WithParamInterface<TDrawCase>
{
};

TEST_P(DigDrawSequence, TheBlocksFollowTheWindowsSequences)
{
    const TDrawCase& c = GetParam();
    // An empty function stands for the unchanged configuration; calling it would throw.
    if (c.Change)
        c.Change(*Cfg());
    ASSERT_EQ(DrawAt(), lrOK);
    EXPECT_EQ(Canvas->Begun, c.Begun);
    EXPECT_EQ(Canvas->Open, 0) << "every object that began ended";
    for (TLayerType l : Canvas->Layers)
        EXPECT_EQ(l, ltDig);
}

// The files are the outer loop and the levels the inner one: MapaA gives 2 and 1, MapaB 3, MapaC 6
// and 7. Level 1 therefore appears twice, in the first file and the last. Files[2] is MapaC, and
// 100001 is group G, which holds level 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DigDrawSequence,
    testing::Values(
        // Level 2 lies in group G and comes first; level 4 draws nothing.
        TDrawCase{"AllDrawn", nullptr, {2, 1, 3, 6, 7}},
        TDrawCase{"GroupHidden",
                  [](TLayerDigCfg& C) { C.Rec().Levels[C.LevelIndex(100001)].Draw[0] = false; },
                  {1, 3, 6, 7}},
        TDrawCase{"FillingsOff", [](TLayerDigCfg& C) { C.Rec().Types[ptFill].Draw[0] = false; }, {1, 3, 6, 7}},
        TDrawCase{"TextsOff", [](TLayerDigCfg& C) { C.Rec().Types[ptText].Draw[0] = false; }, {2, 1, 6, 7}},
        TDrawCase{"FileOff", [](TLayerDigCfg& C) { C.Rec().Files[2].Draw[0] = false; }, {2, 1, 3}},
        TDrawCase{"LayerOff", [](TLayerDigCfg& C) { C.SetDraw(0, false); }, {}}),
    CaseName<TDrawCase>);

TEST_F(DigDraw, TheLevelStylesGiveThePenBrushAndText)
{
    Style(1).LineColor = 15;
    Style(1).LineOpacity = 128;
    Style(1).LineWidth = {1.5, muPoint};
    Style(2).FillingUse = true;
    Style(2).FillingFgColor = 8;
    Style(2).FillingFgOpacity = 200;
    ASSERT_EQ(DrawAt(), lrOK);
    const auto* line = Canvas->FirstOf(1);
    ASSERT_TRUE(line);
    // The opacity of the level replaces the top byte of the palette colour: 128 is 0x80, so
    // 0xFF445566 becomes 0x80445566.
    EXPECT_EQ(line->Color, (0x80000000u | (Palette[15].Color & 0xFFFFFFu)));
    EXPECT_EQ(line->Size, (TMapSize{1.5, muPoint}));
    const auto* area = Canvas->FirstOf(2);
    ASSERT_TRUE(area);
    // An opacity of 200 is 0xC8, so the filling comes out as 0xC8112233.
    EXPECT_EQ(area->Color, (0xC8000000u | (Palette[8].Color & 0xFFFFFFu)));
    const auto* text = Canvas->FirstOf(3);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Color, (0xFF000000u | (Palette[8].Color & 0xFFFFFFu)));
    // Copied now because the next drawing destroys the canvas, and the pointer to this record with
    // it.
    const double plainHeight = text->Size.Size;

    Style(3).TextZoom = 2;
    Style(3).TextColor = 15;
    Style(3).TextOpacity = 100;
    ASSERT_EQ(DrawAt(), lrOK);
    const auto* zoomed = Canvas->FirstOf(3);
    ASSERT_TRUE(zoomed);
    // The zoom of the style multiplies the height stored in the element and does not replace it,
    // so 2 doubles the first result.
    EXPECT_DOUBLE_EQ(zoomed->Size.Size, 2 * plainHeight);
    EXPECT_EQ(zoomed->Color, ((100u << 24) | (Palette[15].Color & 0xFFFFFFu)));
}

TEST_F(DigDraw, TheUniformStyleReplacesEveryColour)
{
    Style(2).FillingUse = true;
    THighLightedCfgRec mono = Cfg()->MonoStyle()->GetCfg();
    mono.Use = true;
    mono.OutlineColor = 0xFF00AA00u;
    mono.OutlineWidth = {3, muPoint};
    mono.FillingColor = 0x7F0000AAu;
    Cfg()->MonoStyle()->SetCfg(mono);
    ASSERT_EQ(DrawAt(), lrOK);
    int lines = 0, fills = 0, texts = 0;
    // Element 7 is a point, and the lines of its symbol are left out of the comparison with the
    // uniform outline.
    for (const TRecCanvas::TDrawn& d : Canvas->Drawn)
        if (d.What == 'L' && d.Number != 7) {
            ++lines;
            EXPECT_EQ(d.Color, mono.OutlineColor);
            EXPECT_EQ(d.Size, mono.OutlineWidth);
        } else if (d.What == 'F') {
            ++fills;
            EXPECT_EQ(d.Color, mono.FillingColor);
        } else if (d.What == 'T') {
            ++texts;
            EXPECT_EQ(d.Color, mono.OutlineColor);
        }
    // The counts keep the loop from passing with nothing compared. The lines are elements 1 and 6,
    // the filling is 2 and the text 3; the line of level 4 stays undrawn under the uniform style
    // too.
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(texts, 1);
}

TEST_F(DigDraw, ALevelThatDrawsNothingIsStillIdentified)
{
    ASSERT_EQ(DrawAt(), lrOK);
    EXPECT_FALSE(Canvas->Begun.contains(4));
    EXPECT_FALSE(Canvas->Begun.contains(5));
    // The layer's own identification flag is off by default, and nothing would be found without
    // this.
    Cfg()->SetIdent(0, true);
    NewCanvas();
    TMapObjects found;
    EXPECT_EQ(Dig->Ident(0, *Canvas, TMapRectF{{148, 148}, {152, 152}, 0}, found), lrOK);
    QList<int32_t> numbers;
    for (int i = 0; i < found.GetCount(); ++i)
        numbers << found.GetObject(i)->GetIdt().Number;
    EXPECT_TRUE(numbers.contains(4)) << "the invisible line through the middle";
    EXPECT_TRUE(numbers.contains(1));
}

// ---- files that are never read ---------------------------------------------------------

struct TSkipCase
{
    const char* Name;
    TDigInfoRow Row;
    std::function<void(TLayerDigCfg&)> Change;
    bool Read;
};

class DigDrawSkip : public DigDraw, public testing::WithParamInterface<TSkipCase>
{
};

// The row names a table that does not exist: reading it would fail and be
// reported, so a clean answer proves it was never read.
TEST_P(DigDrawSkip, AFileThatCannotContributeIsNeverRead)
{
    const TSkipCase& c = GetParam();
    ASSERT_TRUE(AddRows({c.Row}));
    // Makes the layer take over the new row. It has to precede the case's change, which may look
    // up the new file by name and would get -1 before.
    Dig->OnUpdateInfo(0, QString());
    if (c.Change)
        c.Change(*Cfg());
    const TReadResult result = DrawAt();
    if (c.Read) {
        // This is the control for the other cases: it shows that reading the missing table does
        // give an error and one report row, which makes their clean results meaningful.
        EXPECT_EQ(result, lrError);
        ASSERT_EQ(ReportRows().size(), 1);
        EXPECT_TRUE(ReportRows()[0].startsWith(u("Chybí: "))) << ReportRows()[0].toStdString();
    } else {
        EXPECT_EQ(result, lrOK);
        EXPECT_TRUE(ReportRows().isEmpty());
    }
}

// Each case but the first takes away a single reason to read the file. The extent of 5000 to 6000
// lies far outside the view, which ends a few hundred metres from the origin.
INSTANTIATE_TEST_SUITE_P(
    Cases, DigDrawSkip,
    testing::Values(
        TSkipCase{"Readable", MapBaseTest::Row(u("Chybí"), 20, true, u("L"), u("1")), nullptr, true},
        TSkipCase{"OutsideView",
                  MapBaseTest::Row(u("Chybí"), 20, true, u("L"), u("1"), {{5000, 5000}, {6000, 6000}, 0}), nullptr,
                  false},
        // Texts are not drawn: the file holds nothing else.
        TSkipCase{"NoWantedKind", MapBaseTest::Row(u("Chybí"), 20, true, u("T"), u("1")),
                  [](TLayerDigCfg& C) { C.Rec().Types[ptText].Draw[0] = false; }, false},
        // Level 2 is hidden: the file holds no other.
        TSkipCase{"NoWantedLevel", MapBaseTest::Row(u("Chybí"), 20, true, u("L"), u("2")),
                  [](TLayerDigCfg& C) { C.Rec().Levels[C.LevelIndex(2)].Draw[0] = false; }, false},
        TSkipCase{"SwitchedOff", MapBaseTest::Row(u("Chybí"), 20, true, u("L"), u("1")),
                  [](TLayerDigCfg& C) { C.Rec().Files[C.GetFileIndex(u("Chybí"))].Draw[0] = false; }, false}),
    CaseName<TSkipCase>);

TEST_F(DigDraw, AScaleOutsideTheLayersRangeDrawsNothing)
{
    // The default range ends at 8000, so at 1 : 9000 the layer has nothing to do. That is a normal
    // result and not an error.
    EXPECT_EQ(DrawAt(9000), lrOK);
    EXPECT_TRUE(Canvas->Begun.isEmpty());
    // Not even the closing call for vertex marks is made, although a drawing within the range
    // makes it each time.
    EXPECT_TRUE(Canvas->Calls.isEmpty());
}

TEST_F(DigDraw, AnUnreadableFileIsReportedOnlyWhenPaintingAndStopsTheLaterFiles)
{
    ASSERT_TRUE(AddRows({Row(u("Chybí"), 20, true, u("L"), u("1"))}));
    Dig->OnUpdateInfo(0, QString());
    // "Chybí" sorts before "MapaA": it is read first.
    ASSERT_EQ(Dig->GetInfo(0).TableName, u("Chybí"));
    EXPECT_EQ(DrawAt(1000, twPaint), lrError);
    EXPECT_EQ(ReportRows().size(), 1);
    EXPECT_TRUE(Canvas->Begun.isEmpty()) << "no later file is read";
    // The report collects over several drawings, so the row from painting would otherwise be
    // counted against printing.
    Paint->Report->Clear();
    for (TTarget t : {twPrint, twPreview}) {
        // The error is still returned to the caller; only the row in the report is missing for
        // these targets.
        EXPECT_EQ(DrawAt(1000, t), lrError);
        EXPECT_TRUE(ReportRows().isEmpty());
    }
}

TEST_F(DigDraw, TheUsersAbortEndsTheDrawing)
{
    Process->AbortAfter = 1;
    EXPECT_EQ(DrawAt(), lrAbort);
    EXPECT_EQ(Canvas->Begun, QList<int32_t>{2}) << "the first block only";
    EXPECT_FALSE(Canvas->Tables.contains(u("MapaB")));
}

TEST_F(DigDraw, ProgressAdvancesByTheElementsOfEachBlock)
{
    ASSERT_EQ(DrawAt(), lrOK);
    // The five are elements 1, 2, 3, 6 and 7. The two elements of level 4 add no steps, as their
    // level draws nothing.
    EXPECT_EQ(Process->Steps, 5);
}

TEST_F(DigDraw, VerticesAreMarkedOnlyOnAWindowCanvasInsideTheirRange)
{
    TPileVerticesCfg& v = Cfg()->Rec().Vertices;
    v.Draw[0] = true;
    v.ScaleRange = {0, 2000};
    v.Symbol = ptStar;
    v.Size = ps7;
    v.Color = 15;
    v.Opacity = 0x40;
    ASSERT_EQ(DrawAt(1000), lrOK);
    // The expected text holds symbol, size and colour. The opacity 0x40 goes over the colour of
    // entry 15, which gives 40445566 in hexadecimal.
    const QString begin = QStringLiteral("VerticesBegin %1 %2 %3")
                              .arg(int(ptStar))
                              .arg(int(ps7))
                              .arg(0x40000000u | (Palette[15].Color & 0xFFFFFFu), 8, 16);
    EXPECT_EQ(Canvas->Calls, (QStringList{begin, u("VerticesEnd")}));
    ASSERT_EQ(DrawAt(3000), lrOK);
    // At 1 : 3000 the range up to 2000 is left, so no marks are begun. The closing call comes
    // regardless, so a canvas must accept an end without a beginning.
    EXPECT_EQ(Canvas->Calls, QStringList{u("VerticesEnd")});
    v.Draw[0] = false;
    ASSERT_EQ(DrawAt(1000), lrOK);
    EXPECT_EQ(Canvas->Calls, QStringList{u("VerticesEnd")});
}

// ---- identification ----------------------------------------------------------------

TEST_F(DigDraw, IdentificationFindsEveryIdentifiedFileWhateverEarlierAnswers)
{
    ASSERT_TRUE(AddRows({Row(u("Chybí"), 20, true, u("B"), u("1"))}));
    Dig->OnUpdateInfo(0, QString());
    Cfg()->SetIdent(0, true);
    NewCanvas();
    TMapObjects found;
    // The result is not checked here; what counts is the report and the objects found. The square
    // lies around the point at 140, 160, and the missing table sorts first, so the error comes
    // before MapaC is reached.
    Dig->Ident(0, *Canvas, TMapRectF{{138, 158}, {142, 162}, 0}, found);
    EXPECT_EQ(ReportRows().size(), 1) << "the missing table is reported";
    IMapObjectPtr point;
    for (int i = 0; i < found.GetCount(); ++i)
        if (found.GetObject(i)->GetIdt().Number == 7)
            point = found.GetObject(i);
    ASSERT_TRUE(point) << "the later file is read all the same";
    EXPECT_EQ(point->GetLayerType(), ltDig);
    // The object carries the full name of its table, so a caller can tell which attached file it
    // came from.
    EXPECT_EQ(point->GetTable(), TIdaFullName::Make(DigDb, u("MapaC"), QString()));
    const auto group = std::dynamic_pointer_cast<IObjGroup>(point);
    ASSERT_TRUE(group) << "a point comes back as a group";
    EXPECT_GT(group->GetObjectCount(), 0) << "with its symbol";
}

TEST_F(DigDraw, IdentificationDoesNotBracketObjects)
{
    Cfg()->SetIdent(0, true);
    NewCanvas();
    TMapObjects found;
    Dig->Ident(0, *Canvas, TMapRectF{{148, 148}, {152, 152}, 0}, found);
    EXPECT_GT(found.GetCount(), 0);
    // Drawing records each object it begins, while identification uses the same canvas and must
    // record none. The check before it shows that objects were in fact found.
    EXPECT_TRUE(Canvas->Begun.isEmpty());
}

struct TIsIdentCase
{
    const char* Name;
    std::function<void(TLayerDigCfg&)> Change;
    const char* Table;
    uint8_t Kind;
    bool Expected;
};

class DigIsIdent : public DigDraw, public testing::WithParamInterface<TIsIdentCase>
{
};

TEST_P(DigIsIdent, AnswersWhetherAnObjectMayBeIdentified)
{
    const TIsIdentCase& c = GetParam();
    Cfg()->SetIdent(0, true);
    if (c.Change)
        c.Change(*Cfg());
    TSnapInfo info;
    info.Layer = ltDig;
    info.TableName = u(c.Table);
    // The level is always 2, the one in group G, so the last case can refuse it through its group
    // alone.
    info.Idt = TGrfIdt::Make(c.Kind, 2, 0, 1);
    EXPECT_EQ(Dig->IsIdent(0, info), c.Expected);
}

// The first case writes the table name in small letters and still succeeds, so the file is found
// without regard to case. Each of the others removes one condition, and any single one is enough
// to refuse the object.
INSTANTIATE_TEST_SUITE_P(
    Cases, DigIsIdent,
    testing::Values(TIsIdentCase{"AllAllowed", nullptr, "mapaa", 2, true},
                    TIsIdentCase{"LayerNotIdentified", [](TLayerDigCfg& C) { C.SetIdent(0, false); }, "MapaA", 2,
                                 false},
                    TIsIdentCase{"TableNotAttached", nullptr, "Zmizelá", 2, false},
                    TIsIdentCase{"FileNotIdentified", [](TLayerDigCfg& C) { C.Rec().Files[0].Ident[0] = false; },
                                 "MapaA", 2, false},
                    TIsIdentCase{"TypeNotIdentified", [](TLayerDigCfg& C) { C.Rec().Types[ptDraw].Ident[0] = false; },
                                 "MapaA", 2, false},
                    TIsIdentCase{"LevelHiddenByItsGroup",
                                 [](TLayerDigCfg& C) { C.Rec().Levels[C.LevelIndex(100001)].Ident[0] = false; },
                                 "MapaA", 2, false}),
    CaseName<TIsIdentCase>);

TEST_F(DigDraw, ObjectsAreNamedByTheirLevel)
{
    EXPECT_EQ(Dig->ObjectName(u("MapaA"), TGrfIdt::Make(2, 2, 0, 1)), u("2 G\\Lesy"));
    // Level 12 has no code here, so the name falls back to question marks after the number.
    EXPECT_EQ(Dig->ObjectName(u("MapaA"), TGrfIdt::Make(2, 12, 0, 1)), u("12 ???"));
    auto line = std::dynamic_pointer_cast<IPileElement>(Line(1, 1, 110, 190))->AsGrfObject();
    ASSERT_TRUE(line);
    // Given the object itself, the layer takes the level from its identification, so the result
    // has the same form as above.
    EXPECT_EQ(Dig->ObjectName(*line), u("1 Silnice"));
}

} // namespace layerdigdrawtest
