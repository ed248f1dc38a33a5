// The DSPS layer drawn and identified from its real pile into an offscreen
// image canvas that records what it was asked to draw; object names from
// the real action table; an action's elements found, deleted with its
// record and documentation, and elements of no action cleaned up.
#include "DspsLayerFixture.h"

#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/base/Sjtsk.h"
#include "kernel/display/MapProjection.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"
#include "support/DrawingDoubles.h"
#include "support/LogCapture.h"
#include "support/ProgressLines.h"
#include "support/ShownMessages.h"

#include <stdexcept>

namespace layerdspdrawtest {

using namespace dsps_layer_fixture;
using dsps_layer_fixture::PrintTo;

using karbo::test::piles::TRecCanvas;
using TPaintDouble = karbo::test::TReportingPaint;
using TProcessDouble = karbo::test::TCountingProcess;

// Actions 1 "EC1" (drawn), 2 "EC2" (unchecked in the list) and, written
// after the configuration was loaded, 3; elements: 11 line of action 1 on
// level 7, an area of action 1 on level 10, a text of action 1 on level
// 10, a line of action 2 on level 7 and a line of action 3 on level 7.
// Levels 7 "A\B\C" and 10 "Solo", groups 4 "A" and 5 "A\B".
class DspDraw : public DspsLayerWorld
{
protected:
    // The order matters. Palette, codes, actions and pile are written before the login so that the
    // layer loads them; action 3 is added after it, so it exists in the table but not in the
    // configuration's list. The doubles are attached to the map last.
    void SetUp() override
    {
        DspsLayerWorld::SetUp();
        if (HasFatalFailure())
            return;
        SetDefaultPalette(Palette);
        // Gives the palette entries that the styles refer to distinct colours, so a drawn colour
        // can be traced to its index. Entry 15 is the default colour of vertex marks, and 20 is
        // used by a test for a changed line.
        Palette[8].Color = 0xFF112233u;
        Palette[15].Color = 0xFF445566u;
        Palette[20].Color = 0xFF00AA00u;
        ASSERT_TRUE(WritePalette());
        ASSERT_TRUE(AddCodes({{7, "A\\B\\C"}, {10, "Solo"}}, {{4, "A"}, {5, "A\\B"}}));
        ASSERT_TRUE(AddAction(1, u("EC1"), u("Síť"), {{100, 100}, {200, 200}, 0}));
        ASSERT_TRUE(AddAction(2, u("EC2"), u("Druhá"), {{100, 100}, {200, 200}, 0}));
        ASSERT_TRUE(WritePile({Line(1, 7, 110, 190), Area(1, 10), Text(1, 10, {150, 150}), Line(2, 7, 115, 185),
                               Line(3, 7, 120, 180)}));
        Layer = LogInLayer();
        ASSERT_TRUE(Layer);
        Cfg()->SetActionDraw(2, false);
        ASSERT_TRUE(AddAction(3, u("EC3"), u("Nová"), {{100, 100}, {200, 200}, 0}));
        Map->SetPaint(Paint);
        Map->SetProcessControl(Process);
    }
    // The canvas goes first because it draws on the image. The map may be null if the setup
    // stopped early. The doubles are detached from it and the layer is released before the base
    // class takes its world down.
    void TearDown() override
    {
        Canvas.reset();
        if (Map) {
            Map->SetPaint(nullptr);
            Map->SetProcessControl(nullptr);
        }
        Layer.reset();
        DspsLayerWorld::TearDown();
    }
    bool WritePalette()
    {
        return karbo::test::piles::WritePilePalette(Session(), Db, dspstables::PileTable, Palette);
    }
    // Returns a reference into the live record, so a test can change a style in place. The
    // position in the tree also serves as the position in the styles because levels precede
    // groups. The level must exist, as the index is not checked.
    TPileAttr& Style(uint16_t Level)
    {
        return Cfg()->Rec().LevelStyle[Cfg()->Rec().Levels.Index(Level)];
    }
    // The previous canvas is destroyed before the image is cleared and before the new one is
    // created, so no two canvases work on the image at once. The new canvas also starts with empty
    // records, which keeps repeated draws in one test apart.
    TRecCanvas& NewCanvas(double Scale = 1000, TMapCoordF Centre = TMapCoordF(150, 150))
    {
        Canvas.reset();
        Image.fill(0xFFFFFFFFu);
        Canvas = std::make_unique<TRecCanvas>(&Image);
        Canvas->Projection()->SetProjection(25.4, Centre, Scale, 0);
        return *Canvas;
    }
    // Draws window 0 on a fresh canvas. The records stay in Canvas after the return, so the caller
    // can inspect them until the next drawing or identification replaces it.
    TReadResult DrawAt(double Scale = 1000, TTarget Target = twPaint)
    {
        NewCanvas(Scale);
        return Layer->Draw(Target, 0, *Canvas);
    }
    // Replaces the canvas as well, so records of an earlier drawing are lost. The result of Ident
    // is dropped here; callers judge by the objects found.
    TMapObjects IdentAround(const TMapRectF& Rect)
    {
        NewCanvas();
        TMapObjects objects;
        Layer->Ident(0, *Canvas, Rect, objects);
        return objects;
    }
    // Keeps duplicates and the order of finding: an action with three elements found gives its
    // number three times.
    static QList<int32_t> Numbers(TMapObjects& Objects)
    {
        QList<int32_t> numbers;
        for (int i = 0; i < Objects.GetCount(); ++i)
            numbers << Objects.GetObject(i)->GetIdt().Number;
        return numbers;
    }

    TPalette Palette;
    std::shared_ptr<TLayerDsp> Layer;
    QImage Image{400, 300, QImage::Format_ARGB32};
    std::unique_ptr<TRecCanvas> Canvas;
    // The doubles are held here and attached to the map, so a test can set them up before drawing
    // and read their counts afterwards.
    std::shared_ptr<TPaintDouble> Paint = std::make_shared<TPaintDouble>();
    std::shared_ptr<TProcessDouble> Process = std::make_shared<TProcessDouble>();
};

// Five elements lie in the view, and the three of action 1 are drawn. Action 2 is unchecked and
// action 3 is unknown to the list, which counts as not drawn. Open returns to zero when each begun
// object was also ended.
TEST_F(DspDraw, OnlyElementsOfDrawnActionsAreDrawnAndEveryObjectEnds)
{
    ASSERT_EQ(DrawAt(), lrOK);
    EXPECT_FALSE(Canvas->Begun.isEmpty());
    EXPECT_FALSE(Canvas->Begun.contains(2)) << "action 2 is unchecked";
    EXPECT_FALSE(Canvas->Begun.contains(3)) << "action 3 is not in the configuration's list yet";
    EXPECT_EQ(Canvas->Begun.count(1), 3);
    EXPECT_EQ(Canvas->Open, 0);
    for (int i = 0; i < Canvas->Layers.size(); ++i) {
        EXPECT_EQ(Canvas->Layers[i], ltDsp);
        EXPECT_TRUE(Canvas->Tables[i].isEmpty());
    }
    // Three steps and not five: the filter on actions comes before the counting.
    EXPECT_EQ(Process->Steps, 3) << "the drawn elements are counted, the skipped ones not";
}

// The reload adds action 3 to the list as drawn. The flag of action 2 has to survive it, otherwise
// a hidden action would reappear after any change of the table.
TEST_F(DspDraw, AfterTheReloadANewActionIsDrawnToo)
{
    Layer->ReloadInfo();
    ASSERT_EQ(DrawAt(), lrOK);
    EXPECT_TRUE(Canvas->Begun.contains(3));
    EXPECT_FALSE(Canvas->Begun.contains(2)) << "the unchecked action stays unchecked";
}

// Colours in a style are palette indexes, and the canvas gets the resolved value: 20 becomes
// 0xFF00AA00 and 15 becomes 0xFF445566. An area without filling still reaches the canvas, with
// zero opacity in the top byte.
TEST_F(DspDraw, EachLevelDrawsWithItsStyleAndAnUnfilledAreaIsTransparent)
{
    Style(7).LineColor = 20;
    Style(7).LineWidth = {0.5, muPoint};
    Style(10).TextColor = 15;
    Style(10).TextZoom = 2;
    ASSERT_EQ(DrawAt(), lrOK);
    // The loop would pass without a single drawn item, so these record that a line, a filling and
    // a text were really seen.
    bool line = false, fill = false, text = false;
    for (const TRecCanvas::TDrawn& d : Canvas->Of(1)) {
        if (d.What == 'L' && d.Level == 7) {
            line = true;
            EXPECT_EQ(d.Color, 0xFF00AA00u);
            EXPECT_EQ(d.Size, (TMapSize{0.5, muPoint}));
        }
        if (d.What == 'F') {
            fill = true;
            EXPECT_EQ(d.Color, 0x00FFFFFFu);
        }
        if (d.What == 'T') {
            text = true;
            EXPECT_EQ(d.Color, 0xFF445566u);
        }
    }
    EXPECT_TRUE(line);
    EXPECT_TRUE(fill);
    EXPECT_TRUE(text);
}

// The uniform colours are full values, not palette indexes, and replace those of the styles:
// fillings take one, lines and texts the other.
TEST_F(DspDraw, TheUniformStyleReplacesEveryColour)
{
    const auto mono = Cfg()->MonoStyle();
    // GetCfg gives a record that is changed here and handed back by SetCfg, which is what puts the
    // new values into use.
    THighLightedCfgRec r = mono->GetCfg();
    r.Use = true;
    r.OutlineColor = 0xFF0000FFu;
    r.FillingColor = 0x800000FFu;
    mono->SetCfg(r);
    // Without this the area on level 10 would be drawn transparent, and the filling colour could
    // not be told from a style's.
    Style(10).FillingUse = true;
    ASSERT_EQ(DrawAt(), lrOK);
    int seen = 0;
    for (const TRecCanvas::TDrawn& d : Canvas->Of(1)) {
        ++seen;
        EXPECT_EQ(d.Color, d.What == 'F' ? 0x800000FFu : 0xFF0000FFu) << d.What;
    }
    EXPECT_GE(seen, 3);
}

// Keeps the switch of the layer apart from the scale range, since either of them alone can stop
// the drawing.
struct TScaleCase
{
    const char* Name;
    TMapScaleRange Range;
    double Scale;
    bool LayerDrawn;
    bool Drawn;
};

class DspDrawScale : public DspDraw, public testing::WithParamInterface<TScaleCase>
{
};

// Returning lrOK matters in all the cases: a layer outside its range is not an error, it just
// draws nothing.
TEST_P(DspDrawScale, TheLayerIsDrawnInsideItsScaleRangeAndWindowOnly)
{
    const TScaleCase& c = GetParam();
    Cfg()->Rec().ScaleRange = c.Range;
    Cfg()->SetDraw(0, c.LayerDrawn);
    ASSERT_EQ(DrawAt(c.Scale), lrOK);
    EXPECT_EQ(!Canvas->Begun.isEmpty(), c.Drawn);
}

// Both limits are inclusive, so a range of 1000 to 1000 draws at 1000. A maximum of zero means no
// upper limit, which is why 50000 is drawn with 0 to 0, while a minimum of 2000 still stops 1000.
INSTANTIATE_TEST_SUITE_P(Cases, DspDrawScale,
                         testing::Values(TScaleCase{"Inside", {0, 8000}, 1000, true, true},
                                         TScaleCase{"MaxZeroHasNoLimit", {0, 0}, 50000, true, true},
                                         TScaleCase{"MinAboveScale", {2000, 0}, 1000, true, false},
                                         TScaleCase{"MaxBelowScale", {0, 500}, 1000, true, false},
                                         TScaleCase{"EdgesCount", {1000, 1000}, 1000, true, true},
                                         TScaleCase{"WindowOff", {0, 8000}, 1000, false, false}),
                         CaseName<TScaleCase>);

// The elements lie between 100 and 200 and the view is centred at 50000. The process control is
// not called at all, so the layer gives up before it starts reading.
TEST_F(DspDraw, AViewAwayFromTheLayerReadsNothing)
{
    NewCanvas(1000, TMapCoordF(50000, 50000));
    EXPECT_EQ(Layer->Draw(twPaint, 0, *Canvas), lrOK);
    EXPECT_TRUE(Canvas->Begun.isEmpty());
    EXPECT_EQ(Process->Calls, 0);
}

// The beginning of marks needs both the window's flag and a fitting scale. At 1000 the default
// range 0 to 500 does not fit even with the flag set; 0 to 2000 does. The recorded "7 1 ff445566"
// is the symbol, the size and palette entry 15.
TEST_F(DspDraw, VertexMarksBeginOnlyWhereTheyAreSwitchedOnAndInScale)
{
    // A window canvas always closes its marks, begun or not.
    ASSERT_EQ(DrawAt(), lrOK);
    EXPECT_EQ(Canvas->Calls, QStringList{QStringLiteral("VerticesEnd")});
    Cfg()->Rec().Vertices.Draw[0] = true;
    ASSERT_EQ(DrawAt(), lrOK);
    EXPECT_EQ(Canvas->Calls, QStringList{QStringLiteral("VerticesEnd")}) << "1 : 1000 is above the default 1 : 500";
    Cfg()->Rec().Vertices.ScaleRange = {0, 2000};
    ASSERT_EQ(DrawAt(), lrOK);
    EXPECT_EQ(Canvas->Calls,
              (QStringList{QStringLiteral("VerticesBegin 7 1 ff445566"), QStringLiteral("VerticesEnd")}));
}

// The process double asks for the abort, and the layer has to pass it on as lrAbort so that the
// caller can tell it from a finished drawing.
TEST_F(DspDraw, TheUsersAbortStopsTheDrawing)
{
    Process->AbortAfter = 1;
    EXPECT_EQ(DrawAt(), lrAbort);
}

// A configuration whose level order fails.
class TFailingCfg : public ILayerDspCfg
{
public:
    bool GetDraw(TWinID) override { return true; }
    bool GetIdent(TWinID) override { return true; }
    QList<uint16_t> GetLevelDrawSequence(TWinID) override { throw std::runtime_error("boom"); }
    QList<uint16_t> GetLevelIdentSequence(TWinID) override { throw std::runtime_error("bang"); }
};

// Drawing and identification catch the exception themselves and still return lrOK. The operation's
// name and the exception's text go to the log, which is the sole trace of the failure here.
TEST_F(DspDraw, AnExceptionIsLoggedAndNeverReachesTheCaller)
{
    Layer->SetCfg(std::make_shared<TFailingCfg>());
    // Created before the calls, so that the lines they log are captured.
    karbo::test::LogCapture log;
    NewCanvas();
    EXPECT_EQ(Layer->Draw(twPaint, 0, *Canvas), lrOK);
    TMapObjects objects;
    EXPECT_EQ(Layer->Ident(0, *Canvas, {{140, 140}, {160, 160}, 0}, objects), lrOK);
    const QString lines = log.Lines(mtErr).join(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("TLayerDsp: Error in Draw (boom)"))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("TLayerDsp: Error in Ident (bang)"))) << lines.toStdString();
}

// Identification is off by default and must be switched on first. The same filter on actions
// applies as in drawing, so 2 and 3 are missing although the rectangle covers their lines.
TEST_F(DspDraw, IdentificationFindsElementsOfDrawnActionsWithTheirActionNumber)
{
    Cfg()->SetIdent(0, true);
    TMapObjects objects = IdentAround({{100, 100}, {200, 200}, 0});
    ASSERT_FALSE(objects.GetCount() == 0);
    const QList<int32_t> numbers = Numbers(objects);
    EXPECT_FALSE(numbers.contains(2));
    EXPECT_FALSE(numbers.contains(3));
    EXPECT_TRUE(numbers.contains(1));
    for (int i = 0; i < objects.GetCount(); ++i) {
        const IMapObjectPtr o = objects.GetObject(i);
        EXPECT_EQ(o->GetLayerType(), ltDsp);
        EXPECT_EQ(o->GetTable().TableName, dspstables::PileTable);
        const auto grf = std::dynamic_pointer_cast<IGrfObject>(o);
        ASSERT_TRUE(grf);
        // The action number is also attached to the object as text, so it can be read without
        // knowing that the identification's Number holds it.
        EXPECT_EQ(grf->GetAppData(dspstables::ActionIdDatum), QStringLiteral("1"));
    }
    // Switching the layer's flag off empties the result while the levels and types keep theirs.
    Cfg()->SetIdent(0, false);
    EXPECT_EQ(IdentAround({{100, 100}, {200, 200}, 0}).GetCount(), 0);
}

// Change alters one flag of the configuration before the question; an empty function leaves it as
// it is.
struct TIsIdentCase
{
    const char* Name;
    std::function<void(TLayerDspCfg&)> Change;
    uint8_t Kind;
    int32_t Action;
    bool Expected;
};

class DspIsIdent : public DspDraw, public testing::WithParamInterface<TIsIdentCase>
{
};

// No drawing or reading takes place: the answer comes from the identification alone, here a kind,
// level 7 and an action.
TEST_P(DspIsIdent, OffersAnElementOnlyWhenLayerLevelTypeAndActionAllAgree)
{
    const TIsIdentCase& c = GetParam();
    Cfg()->SetIdent(0, true);
    if (c.Change)
        c.Change(*Cfg());
    TSnapInfo info;
    info.Layer = ltDsp;
    info.Idt = TGrfIdt::Make(c.Kind, 7, 0, c.Action);
    EXPECT_EQ(Layer->IsIdent(0, info), c.Expected);
}

// Level 7 sits in 100005, which sits in 100004, so clearing the top group refuses it. Kind 2
// belongs to ptDraw, which is why the flag of ptText makes no difference.
INSTANTIATE_TEST_SUITE_P(
    Cases, DspIsIdent,
    testing::Values(TIsIdentCase{"AllAgree", nullptr, 2, 1, true},
                    TIsIdentCase{"UncheckedAction", nullptr, 2, 2, false},
                    TIsIdentCase{"UnlistedAction", nullptr, 2, 3, false},
                    TIsIdentCase{"LayerOff", [](TLayerDspCfg& C) { C.SetIdent(0, false); }, 2, 1, false},
                    TIsIdentCase{"GroupOff",
                                 [](TLayerDspCfg& C) {
                                     TPileLevelTree& t = C.Rec().Levels;
                                     t.Nodes()[t.Index(100004)].Ident[0] = false;
                                 },
                                 2, 1, false},
                    TIsIdentCase{"TypeOff", [](TLayerDspCfg& C) { C.Rec().Types[ptDraw].Ident[0] = false; }, 2, 1,
                                 false},
                    TIsIdentCase{"OtherTypeOff", [](TLayerDspCfg& C) { C.Rec().Types[ptText].Ident[0] = false; }, 2,
                                 1, true}),
    CaseName<TIsIdentCase>);

// The number of the element within its level is left at zero in the cases, as the name is built
// from the level and the action.
struct TNameCase
{
    const char* Name;
    uint16_t Level;
    int32_t Action;
    const char* Expected;
};

class DspObjectName : public DspDraw, public testing::WithParamInterface<TNameCase>
{
};

// The first argument is an empty text, and the name comes from the code table and the action
// table. Here the level is written with its number and its groups.
TEST_P(DspObjectName, NamesTheLevelAndTheAction)
{
    const TNameCase& c = GetParam();
    EXPECT_EQ(Layer->ObjectName(QString(), TGrfIdt::Make(2, c.Level, 0, c.Action)), u(c.Expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, DspObjectName,
                         testing::Values(TNameCase{"NoLevel", 0, 1, "Akce EC1-Síť"},
                                         TNameCase{"LevelInGroups", 7, 1, "7 A\\B\\C, Akce EC1-Síť"},
                                         TNameCase{"UnknownLevel", 99, 2, "???, Akce EC2-Druhá"},
                                         TNameCase{"MissingRecord", 10, 42, "10 Solo, Akce 42-???"}),
                         CaseName<TNameCase>);

// A limit of 0 means that the elements are returned whatever their count. The search has a side
// effect: the count found, 3, is saved into the action's record.
TEST_F(DspDraw, FindingAnActionCountsItsElementsOnceAndReturnsThem)
{
    const auto group = std::dynamic_pointer_cast<IObjGroup>(Layer->FindAction(1, 0));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetLayerType(), ltDsp);
    EXPECT_EQ(group->GetTable().TableName, dspstables::PileTable);
    ASSERT_EQ(group->GetObjectCount(), 3);
    for (const IGrfObjectPtr& o : group->GetObjects())
        EXPECT_EQ(o->GetIdt().Number, 1);
    TDspsDatRec rec;
    ASSERT_TRUE(Layer->ActionDatRead(1, rec));
    EXPECT_EQ(rec.Count, 3) << "the count is written into the record";
}

// With three elements, a limit of 2 is exceeded and a single closed line around the action's
// stored rectangle comes back, five points with the first repeated. A limit of 3 is not exceeded
// and gives the elements.
TEST_F(DspDraw, ALargeActionIsFoundAsTheOutlineOfItsRectangle)
{
    const auto group = std::dynamic_pointer_cast<IObjGroup>(Layer->FindAction(1, 2));
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetObjectCount(), 1);
    const auto line = std::dynamic_pointer_cast<IObjLine>(group->GetObjects()[0]);
    ASSERT_TRUE(line);
    ASSERT_EQ(line->GetElementCount(), 1);
    const TDynCoordFArray coords = line->GetElementCoords(0);
    ASSERT_EQ(coords.size(), 5);
    EXPECT_EQ(coords.first(), coords.last()) << "closed";
    for (const TMapCoordF& p : coords) {
        EXPECT_TRUE(p.Y == 100 || p.Y == 200) << p.Y;
        EXPECT_TRUE(p.X == 100 || p.X == 200) << p.X;
    }
    EXPECT_EQ(std::dynamic_pointer_cast<IObjGroup>(Layer->FindAction(1, 3))->GetObjectCount(), 3)
        << "at the limit the elements are returned";
}

// The record decides: without it the result is null and not an empty group.
TEST_F(DspDraw, AMissingActionIsNotFound)
{
    EXPECT_EQ(Layer->FindAction(42, 0), nullptr);
}

// The missing record ends the deletion with a message. Nothing else may be touched, so action 1
// keeps its record and action 2 its one element.
TEST_F(DspDraw, DeletingAMissingActionSaysSoAndChangesNothing)
{
    TShownMessages shown;
    Layer->DeleteAction(42);
    EXPECT_EQ(shown.Texts, QStringList{u("Záznam akce nenalezen")});
    EXPECT_TRUE(Layer->ActionExists(1));
    EXPECT_EQ(std::dynamic_pointer_cast<IObjGroup>(Layer->FindAction(2, 0))->GetObjectCount(), 1);
}

// Action 2 has a record, an element and a document of its own, so a deletion that reaches too far
// shows in one of them.
TEST_F(DspDraw, DeletingAnActionRemovesItsRecordElementsAndDocumentsOnly)
{
    TIdaError error;
    const IDocumentLinkFilePtr links =
        TDocumentLinkFile::Open(QStringLiteral("applic"), Db, dspstables::DocTable, QString(), true, error);
    ASSERT_TRUE(links) << IdaErrorToStr(error).toStdString();
    const IDocumentSiteFilePtr store = links->GetDocSite();
    ASSERT_TRUE(store);
    ASSERT_TRUE(links->AddLink(dspstables::ActionDocIdt(1), {QString(), AddDoc(store, QStringLiteral("plan.jpg"))}));
    ASSERT_TRUE(links->AddLink(dspstables::ActionDocIdt(2), {QString(), AddDoc(store, QStringLiteral("jiny.jpg"))}));
    TShownMessages shown;
    const auto progress = std::make_shared<karbo::test::TProgressLines>();
    {
        // The presenter is installed for the deletion alone and is taken away at the end of the
        // block.
        TProgressPresenterScope scope(progress);
        Layer->DeleteAction(1);
    }
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'\n').toStdString();
    EXPECT_FALSE(Layer->ActionExists(1));
    EXPECT_TRUE(Layer->ActionExists(2));
    EXPECT_EQ(links->CountDocs(dspstables::ActionDocIdt(1), AllDocumentTypes, QStringLiteral("*")), 0);
    EXPECT_EQ(links->CountDocs(dspstables::ActionDocIdt(2), AllDocumentTypes, QStringLiteral("*")), 1);
    // The reload brings the list in line with the table, which also makes action 3 drawn. Action 2
    // was unchecked in the setup and has to be checked again, so that its surviving line shows in
    // the drawing.
    Layer->ReloadInfo();
    Cfg()->SetActionDraw(2, true);
    ASSERT_EQ(DrawAt(), lrOK);
    EXPECT_FALSE(Canvas->Begun.contains(1)) << "no element of action 1 is left";
    EXPECT_TRUE(Canvas->Begun.contains(2));
    EXPECT_TRUE(Canvas->Begun.contains(3));
}

// Elements inside the territory, three of them of actions without a record.
class DspCleanUp : public DspsLayerWorld
{
protected:
    // Moves an element from the fixture to coordinates inside the territory by its real type: a
    // line gets two points, an area a closed square of 40, a text its origin. The element is
    // changed in place and returned, so the call can stand inside a list.
    static IPileElementPtr At(IPileElementPtr E, double Y, double X)
    {
        if (auto* line = dynamic_cast<TPileLine*>(E.get()))
            line->SetDescription({TMapCoordF(Y, X), TMapCoordF(Y + 50, X + 50)});
        else if (auto* area = dynamic_cast<TPileArea*>(E.get()))
            area->SetDescription({{TMapCoordF(Y, X), TMapCoordF(Y, X + 40), TMapCoordF(Y + 40, X + 40),
                                   TMapCoordF(Y + 40, X), TMapCoordF(Y, X)}});
        else if (auto* text = dynamic_cast<TPileText*>(E.get()))
            text->SetOrigin(TMapCoordF(Y, X));
        return E;
    }
    // Reads the pile through a handle of its own, independent of the layer. An element gives one
    // number, so two elements of action 5 give 5 twice. A pile that cannot be opened gives an
    // empty list, and sorting makes the result independent of the reading order.
    QList<int32_t> ActionsInPile()
    {
        TIdaError error;
        const IPileFilePtr pile = TPileFile::Open(Session(), Db, dspstables::PileTable, QString(), false, error);
        QList<int32_t> numbers;
        if (!pile)
            return numbers;
        pile->Read(pmNone, QString(), 0, SjtskCountryRect, nullptr,
                   [&numbers](const IPileElementPtr& E) { numbers << E->GetIdt().Number; }, nullptr);
        pile->Close();
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
};

// Action 1 has a record; 5 and 6 have none, so three of the four elements must go. One line of
// progress is written for each of them, with its kind, level and action.
TEST_F(DspCleanUp, ElementsOfActionsWithoutARecordAreDeletedAndListed)
{
    ASSERT_TRUE(AddCodes({{7, "Hrany"}}, {}));
    ASSERT_TRUE(AddAction(1, u("EC1"), u("Síť")));
    ASSERT_TRUE(WritePile({At(Line(1, 7, 0, 0), 600000, 1000000), At(Line(5, 7, 0, 0), 600200, 1000200),
                           At(Text(5, 9, {0, 0}), 600400, 1000400), At(Area(6, 3), 600600, 1000600)}));
    ASSERT_EQ(ActionsInPile(), (QList<int32_t>{1, 5, 5, 6}));
    const auto layer = LogInLayer();
    ASSERT_TRUE(layer);
    const auto progress = std::make_shared<karbo::test::TProgressLines>();
    {
        TProgressPresenterScope scope(progress);
        layer->DeleteElementsNonexistentAction();
    }
    QStringList lines = progress->Lines;
    // The lines are sorted because the order of deletion is not part of what is checked.
    lines.sort();
    EXPECT_EQ(lines, (QStringList{u("Smazán element Linie (Obrys), vrstva 7, DspsActionId 5"),
                                  u("Smazán element Plocha (Výplň), vrstva 3, DspsActionId 6"),
                                  u("Smazán element Text (Popis), vrstva 9, DspsActionId 5")}));
    // The layer lets go of the pile before it is opened again for the count.
    layer->Deactivate();
    EXPECT_EQ(ActionsInPile(), QList<int32_t>{1});
}

// The call is accepted and leaves the list empty, even for an action that has elements.
TEST_F(DspDraw, AddingObjectsChangesNothing)
{
    TMapObjects objects;
    Layer->AddObjects(1, objects);
    EXPECT_EQ(objects.GetCount(), 0);
}

} // namespace layerdspdrawtest

namespace layerdspdrawtest {

// Interrupts the removal of elements through the progress presenter. The record is deleted
// regardless, and the interruption does not skip the documents, so none are left behind without an
// action.
TEST_F(DspDraw, AnInterruptedElementDeletionWarnsAndStillDeletesTheDocumentation)
{
    TIdaError error;
    const IDocumentLinkFilePtr links =
        TDocumentLinkFile::Open(QStringLiteral("applic"), Db, dspstables::DocTable, QString(), true, error);
    ASSERT_TRUE(links) << IdaErrorToStr(error).toStdString();
    const IDocumentSiteFilePtr store = links->GetDocSite();
    ASSERT_TRUE(store);
    ASSERT_TRUE(links->AddLink(dspstables::ActionDocIdt(1), {QString(), AddDoc(store, QStringLiteral("plan.jpg"))}));
    TShownMessages shown;
    const auto progress = std::make_shared<karbo::test::TInterruptingLines>(1);
    {
        TProgressPresenterScope scope(progress);
        Layer->DeleteAction(1);
    }
    EXPECT_TRUE(shown.Texts.contains(u("Mazání objektů akcí bylo přerušeno"))) << shown.Texts.join(u'\n').toStdString();
    EXPECT_FALSE(Layer->ActionExists(1)) << "the record is gone whatever happens to the elements";
    EXPECT_EQ(links->CountDocs(dspstables::ActionDocIdt(1), AllDocumentTypes, QStringLiteral("*")), 0);
}

// The levels of the found objects are noted where they change, so a run of objects on one level
// counts once. The drawing order 7, 10 becomes 10, 7, and a level visited twice would appear
// twice.
TEST_F(DspDraw, IdentificationTriesTheLastDrawnLevelFirst)
{
    Cfg()->SetIdent(0, true);
    TMapObjects objects = IdentAround({{100, 100}, {200, 200}, 0});
    QList<uint16_t> levels;
    for (int i = 0; i < objects.GetCount(); ++i)
        if (levels.isEmpty() || levels.last() != objects.GetObject(i)->GetIdt().Level)
            levels << objects.GetObject(i)->GetIdt().Level;
    EXPECT_EQ(Cfg()->GetLevelDrawSequence(0), (QList<uint16_t>{7, 10}));
    EXPECT_EQ(levels, (QList<uint16_t>{10, 7}));
}

} // namespace layerdspdrawtest

namespace layerdspdrawtest {

TEST_F(DspDraw, AFailedReadIsReportedOnceAndOnlyWhenPainting)
{
    // The layer's handle is closed first, so that the table can be deleted and replaced under the
    // same name.
    Layer->PileFile()->Close();
    ASSERT_TRUE(Map->GetIda()->TableDelete(QStringLiteral("applic"), Db, dspstables::PileTable));
    // A table of another kind in the pile's place: the pile cannot open.
    {
        TIdaError error;
        const IDspsDatFilePtr wrong = TDspsDatFile::Open(Db, dspstables::PileTable, error, true);
        ASSERT_TRUE(wrong);
        wrong->Close();
    }
    // The error is returned for both targets, but the report is filled when painting alone. It is
    // cleared in between, so an empty report after printing cannot be confused with the row left
    // by painting.
    EXPECT_EQ(DrawAt(1000, twPaint), lrError);
    const QStringList rows = Paint->Report->Rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith(u("DSPS: "))) << rows[0].toStdString();
    Paint->Report->Clear();
    EXPECT_EQ(DrawAt(1000, twPrint), lrError);
    EXPECT_TRUE(Paint->Report->Rows().isEmpty());
}

} // namespace layerdspdrawtest
