// The processed-territory layer: its configuration on the map configuration
// store (defaults, keys, the old "SymbolScale" sections, the pages, the
// display branch) and the layer over a real "Contour_Pile" built by the
// tests, drawn into an offscreen window canvas that records the pen of each
// line it draws.
#include "ThematicFixture.h"

#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/thematic/LayerCnt.h"
#include "kernel/layers/thematic/LayerWtr.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/PileElement.h"
#include "kernel/objects/PilePoint.h"
#include "support/CfgRegRecorder.h"
#include "support/ImageWindowCanvas.h"

#include <QScopeGuard>

#include <ostream>

namespace layercnttest {

using namespace thematictest;

// The backslash separates levels: the layer's own keys lie here, those of its line in the
// subsection Display.
const QString Section = QStringLiteral("Layers\\CNT");

std::shared_ptr<TLayerCntCfg> MakeCfg()
{
    return TLayerConfig::Create<TLayerCntCfg>();
}

TEST(CntCfg, AUserWithoutStoredConfigurationGetsTheDefaults)
{
    const auto cfg = MakeCfg();
    // The store is new and empty, so each value checked below is a default.
    cfg->LoadConfiguration(TMapCfgStorage::Create(), Section);
    EXPECT_EQ(cfg->GetCfgSection(), Section);
    for (TWinID w = 0; w < WinIDCount; ++w) {
        EXPECT_TRUE(cfg->GetDraw(w)) << int(w);
        EXPECT_FALSE(cfg->GetIdent(w)) << int(w);
    }
    // The first number is the lowest scale denominator drawn: the scale cases below draw at 100
    // and not at 99. With 0 as the second number, a drawing at 1000 still goes through.
    EXPECT_EQ(cfg->GetScaleRange(), (TMapScaleRange{100, 0}));
    EXPECT_EQ(cfg->GetRenderQuality(), lrqCommon);
    const TLineCfg line = cfg->GetDisplay()->GetDisplay();
    EXPECT_EQ(line.DashStyle, dsSolid);
    EXPECT_EQ(line.Width, (TMapSize{6.0, muDynamic}));
    EXPECT_EQ(line.Color, 12);
    EXPECT_EQ(line.Opacity, 255);
}

TEST(CntCfg, TheWindowLosesItsTopBitAndIdentificationStaysOff)
{
    const auto cfg = MakeCfg();
    // 0x81 without its top bit is 1, so window 1 is switched off. In the same way 0x80 asks for
    // window 0, which is still on.
    cfg->SetDraw(0x81, false);
    EXPECT_FALSE(cfg->GetDraw(1));
    EXPECT_TRUE(cfg->GetDraw(0x80));
    EXPECT_FALSE(cfg->GetDraw(5));
    // Switching identification on is accepted and has no effect; the getter goes on answering
    // false.
    cfg->SetIdent(2, true);
    EXPECT_FALSE(cfg->GetIdent(2));
}

TEST(CntCfg, EveryKeyRoundTripsAndTheLineSavesItselfUnderDisplay)
{
    const auto cfg = MakeCfg();
    // The values set here differ from the defaults, so a key that is not saved or not loaded shows
    // up as a difference in the copy.
    cfg->SetScaleRange({2000, 500000});
    cfg->SetDraw(3, false);
    cfg->Rec().RenderQuality = lrqBest;
    cfg->GetDisplay()->SetDisplay(TLineCfg{dsDash, {2.5, muPoint}, 40, 99});
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    cfg->SaveConfiguration(store, Section);
    for (const char* key : {"ScaleRange", "Draw", "RenderQuality"})
        EXPECT_TRUE(store->KeyExists(Section, QString::fromLatin1(key))) << key;
    for (const char* key : {"DashStyle", "Width", "Color", "Opacity"})
        EXPECT_TRUE(store->KeyExists(Section + QStringLiteral("\\Display"), QString::fromLatin1(key))) << key;
    // This key marks an old section. If saving wrote it, the next load would replace the user's
    // width, as the next test shows.
    EXPECT_FALSE(store->KeyExists(Section, QStringLiteral("SymbolScale")));

    const auto copy = MakeCfg();
    copy->LoadConfiguration(store, Section);
    EXPECT_EQ(copy->Rec(), cfg->Rec());
    const TLineCfg line = copy->GetDisplay()->GetDisplay();
    EXPECT_EQ(line.DashStyle, dsDash);
    EXPECT_EQ(line.Width, (TMapSize{2.5, muPoint}));
    EXPECT_EQ(line.Color, 40);
    EXPECT_EQ(line.Opacity, 99);
}

TEST(CntCfg, AnOldSectionGetsTheDefaultWidthAndKeepsTheRest)
{
    const auto cfg = MakeCfg();
    // The four line values differ from the defaults, so it can be seen which of them survive the
    // load.
    cfg->GetDisplay()->SetDisplay(TLineCfg{dsDot, {0.4, muMeter}, 7, 200});
    cfg->SetDraw(0, false);
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    cfg->SaveConfiguration(store, Section);
    // Adding this one key turns a section just saved into an old one. On loading, the stored width
    // of 0.4 m gives way to 6.0 dynamic, while the dash style and the colour stay.
    store->WriteString(Section, QStringLiteral("SymbolScale"), QStringLiteral("1"));
    const auto copy = MakeCfg();
    copy->LoadConfiguration(store, Section);
    EXPECT_EQ(copy->GetDisplay()->GetWidth(), (TMapSize{6.0, muDynamic}));
    EXPECT_EQ(copy->GetDisplay()->GetDashStyle(), dsDot);
    EXPECT_EQ(copy->GetDisplay()->GetColor(), 7);
    EXPECT_FALSE(copy->GetDraw(0));
    // A second, empty store is used because the first still holds the old key; here it could come
    // from nothing but the saving.
    const IMapCfgStoragePtr again = TMapCfgStorage::Create();
    copy->SaveConfiguration(again, Section);
    EXPECT_FALSE(again->KeyExists(Section, QStringLiteral("SymbolScale")));
    EXPECT_TRUE(again->KeyExists(Section + QStringLiteral("\\Display"), QStringLiteral("Width")));
}

TEST(CntCfg, ThePageOfTheLayerAndOfItsLine)
{
    const auto cfg = MakeCfg();
    // Takes the place of the settings dialog and keeps the registered frames, the layer's first
    // and its line's second.
    auto reg = std::make_shared<TCfgRegRecorder>();
    const QString description = QStringLiteral("Mapové vrstvy\\Zpracovávané území");
    cfg->RegisterConfiguration(reg, Section, description);
    const TRegisterFrames frames = reg->GetRegFrames();
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0].Section, Section);
    EXPECT_EQ(frames[0].Description, description);
    EXPECT_EQ(frames[0].Caption, QStringLiteral("Zpracovávané území"));
    EXPECT_EQ(frames[1].Section, Section + QStringLiteral("\\Display"));
    EXPECT_EQ(frames[1].Description, description + QStringLiteral("\\Atributy"));
    TCfgRecordingFrame page;
    // Activating the frame builds its controls into the recording page, so they can be compared as
    // text without a window.
    frames[0].OnActivate(page);
    EXPECT_EQ(page.Lines, (QStringList{
                              "WindowCheck 0,0 | Draw | Kreslení |  | true",
                              "ScaleRange 1,0 | ScaleRange | Zobrazovat v rozsahu |  | 100—0",
                              "Combo 2,0 | RenderQuality | Kvalita kresby |  | společná/standardní/vysoká | w80 | 0",
                          }));
}

// The layer's branch without a layer manager: the pile counts as missing.
TEST(CntCfg, WithoutTheLayerTheBranchSaysThePileIsMissing)
{
    // Map is global. The guard puts the old interface back even when an ASSERT leaves the test
    // early, so later tests do not run on the empty one.
    const auto saved = Map;
    Map = TMapInterface::Create();
    const auto restore = qScopeGuard([&saved] { Map = saved; });
    const auto cfg = MakeCfg();
    const IldItemPtr root = TldItem::CreateRoot();
    cfg->WDADefine(root);
    // ASSERT and not EXPECT, because the lines below take the first item without checking that it
    // exists.
    ASSERT_EQ(root->ItemCount(), 1);
    const IldItemPtr layer = root->Items(0);
    EXPECT_EQ(layer->Name(), QStringLiteral("Layer"));
    EXPECT_EQ(layer->Tag().toString(), QStringLiteral("CNT"));
    EXPECT_EQ(layer->Text(), QStringLiteral("Zpracovávané území"));
    EXPECT_TRUE(layer->TextStyle().Contains(fsBold));
    EXPECT_TRUE(layer->ChangeOrderEnabled());
    EXPECT_TRUE(layer->DrawVisible());
    EXPECT_FALSE(layer->IdentVisible());
    EXPECT_EQ(layer->CfgFrame(), Section);
    ASSERT_EQ(layer->ItemCount(), 1);
    const IldItemPtr missing = layer->Items(0);
    EXPECT_EQ(missing->Name(), QString());
    EXPECT_EQ(missing->Tag().toString(), QString());
    EXPECT_EQ(missing->Text(), QStringLiteral("Contour_Pile: soubor nenalezen"));
    // Opaque red, with the alpha in the top byte.
    EXPECT_EQ(missing->TextColor(), 0xFFFF0000u);
    EXPECT_TRUE(missing->TextStyle().Contains(fsItalic));
    EXPECT_FALSE(missing->DrawVisible());
    // The one switch is the drawing of the window, whichever item asks.
    layer->OnSaveValue()(atDraw, missing, 2, false);
    // The save above went through the missing-pile item and still reached the layer's own switch
    // for window 2.
    EXPECT_FALSE(cfg->GetDraw(2));
    EXPECT_FALSE(layer->OnLoadValue()(atDraw, layer, 2));
    EXPECT_TRUE(layer->OnLoadValue()(atDraw, layer, 1));
    // Saving identification is ignored, and it must not change the drawing switch of the same
    // window either.
    layer->OnSaveValue()(atIdent, layer, 1, true);
    EXPECT_FALSE(layer->OnLoadValue()(atIdent, layer, 1));
    EXPECT_TRUE(cfg->GetDraw(1));
}

// ---- the layer over a real pile ---------------------------------------------------------

// Records the pen of every pile line drawn (they come in whole map units)
// and counts what else is drawn.
class TRecCanvas : public karbo::test::TImageWindowCanvas
{
public:
    using TImageWindowCanvas::TImageWindowCanvas;
    using TImageWindowCanvas::DrawLine;
    // Counts the call and does not pass it to the base class.
    void ObjectBegin(TLayerType, const QString&, const TGrfIdt&, const TMapCoordF&) override { ++Brackets; }
    // The pen is recorded before the base class draws. This override would hide the other DrawLine
    // overloads of the base, which the using declaration above keeps reachable.
    void DrawLine(const TDynCoordIArray& Line) override
    {
        Record();
        TImageWindowCanvas::DrawLine(Line);
    }
    void FillPolygons(const TLines& Lines) override
    {
        ++Fills;
        TImageWindowCanvas::FillPolygons(Lines);
    }
    // Writes the current pen as one line of text. Colour 0xFF00000C becomes "ff00000c", padded to
    // eight digits. The pattern must stay the same as in PenLine, or no comparison can match.
    void Record()
    {
        // The pen is dereferenced unchecked, so one must have been set before a line is drawn.
        const IMCPen& p = *Pen();
        Lines << QStringLiteral("%1 %2 %3 %4 caps %5/%6 dash cap %7")
                     .arg(int(p.DashStyle()))
                     .arg(p.Width().Size)
                     .arg(int(p.Width().Units))
                     .arg(p.Color(), 8, 16, QLatin1Char('0'))
                     .arg(int(p.StartCap()))
                     .arg(int(p.EndCap()))
                     .arg(int(p.DashCap()));
    }
    QStringList Lines;
    int Fills = 0;
    int Brackets = 0;
};

// The text Record gives for a pen with these values. The caps are fixed to none and the dash cap
// to flat, so each comparison of lines also checks that the layer sets them so.
QString PenLine(TMCDashStyle Dash, double Width, TMapUnit Units, uint32_t Color)
{
    return QStringLiteral("%1 %2 %3 %4 caps %5/%6 dash cap %7")
        .arg(int(Dash))
        .arg(Width)
        .arg(int(Units))
        .arg(Color, 8, 16, QLatin1Char('0'))
        .arg(int(lcNone))
        .arg(int(lcNone))
        .arg(int(dcFlat));
}

// Hands out a real report manager, so a test can read the rows that were written to the drawing
// report.
class TPaintDouble : public IPaintMgr
{
public:
    std::shared_ptr<TDrawingReportMgr> Report = std::make_shared<TDrawingReportMgr>();
    std::shared_ptr<IDrawingReportMgr> GetDrawingReport() const override { return Report; }
};

// Remembers which layers asked to be excluded; the layer under test is expected to leave the set
// empty.
class TLocationDouble : public ILocalizationMgr
{
public:
    void ExcludeLayer(TLayerType Layer) override { Excluded.Include(Layer); }
    TLayerSet ExcludedLayers() override { return Excluded; }
    TLayerSet Excluded;
};

// Counts progress in two ways, the sum of the steps and the number of calls, so one call with step
// 2 differs from two calls with step 1.
class TProcessDouble : public IProcessControlMgr
{
public:
    int Steps = 0;
    int Increments = 0;
    bool AbortAfterFirst = false;
    void Increment(int32_t Step) override
    {
        Steps += Step;
        ++Increments;
    }
    // Stays false until the first Increment, so a drawing gets through one block before it is told
    // to stop.
    bool Aborted() override { return AbortAfterFirst && Increments > 0; }
};

// Builds a line with the kind of the outline. The level decides whether it belongs to the outline:
// WritePile uses 1 for lines to be drawn and 2 for one to be left out. Coordinates are given as Y,
// then X.
IPileElementPtr Line(uint16_t Level, int32_t Number, const TMapCoordF& From, const TMapCoordF& To)
{
    auto e = std::make_shared<TPileLine>();
    e->SetIdt(TGrfIdt::Make(TLayerCnt::KindLine, Level, 0, Number));
    e->SetDescription({From, To});
    return e;
}

IPileElementPtr Area(uint16_t Level, double Y1, double X1, double Y2, double X2)
{
    auto e = std::make_shared<TPileArea>();
    e->SetIdt(TGrfIdt::Make(1, Level, 0, 9));
    // The ring repeats its first corner at the end, so four corners give five points.
    e->SetDescription(
        {{TMapCoordF(Y1, X1), TMapCoordF(Y1, X2), TMapCoordF(Y2, X2), TMapCoordF(Y2, X1), TMapCoordF(Y1, X1)}});
    return e;
}

class LayerCnt : public ThematicTest
{
protected:
    void SetUp() override
    {
        ThematicTest::SetUp();
        // A fatal failure inside the base SetUp ends just that function, so it has to be asked for
        // here before the map is used.
        if (HasFatalFailure())
            return;
        // The classes are registered here, ahead of the pile elements and layers that the tests
        // create.
        RegisterLayerThematicClasses();
        RegisterGrfObjectClasses();
        Layers = std::make_shared<TLayerMgr>();
        Map->SetLayers(Layers);
        Map->SetPaint(Paint);
        Map->SetLocalization(Location);
        Map->SetProcessControl(Process);
        SetDefaultPalette(Palette);
        // A known colour in the entry that the default line uses, so the expected pens can be
        // written out: entry 12 at full opacity gives 0xFF00000C.
        Palette[12].Color = 0xFF00000Cu;
    }
    void TearDown() override
    {
        // Taken down in reverse order of use: the canvas, then the layers, then the base fixture.
        // Layers may be null when SetUp returned early.
        Canvas.reset();
        if (Layers)
            Layers->FreeLayers();
        Layers.reset();
        ThematicTest::TearDown();
    }

    // The outline: a line on level 1 at (1050, 1040–1060) and another 300 m
    // away in another tile; beside them a line of level 2 and an area of
    // level 1, neither of which is the outline.
    bool WritePile()
    {
        // Writes the test pile into the thematic database and closes it, so the layer later reads
        // it through a file object of its own. False means that opening or one of the steps
        // failed.
        TIdaError error;
        const IPileFilePtr pile = TPileFile::Open(World.Ida->GetSession(World.Session), ThemDb,
                                                  TLayerCnt::PileTableName, QString(), true, error);
        if (!pile)
            return false;
        pile->SetPalette(Palette);
        bool ok = true;
        for (const IPileElementPtr& e :
             {Line(1, 1, TMapCoordF(1050, 1040), TMapCoordF(1050, 1060)),
              Line(1, 2, TMapCoordF(1350, 1040), TMapCoordF(1350, 1060)),
              Line(2, 3, TMapCoordF(1040, 1040), TMapCoordF(1040, 1060)), Area(1, 1045, 1045, 1055, 1055)})
            ok = pile->Write(e) && ok;
        // Flush comes first, because the global information is recalculated from what has been
        // written; if it fails, the recalculation is skipped. Close runs in either case.
        ok = pile->Flush() && pile->RecalcGlobalInfo(pmNone, QString()) == lrOK && ok;
        pile->Close();
        return ok;
    }

    // Creates and initialises this one layer, as a login would. The cast gives null when the
    // manager has no such layer, so callers check the result.
    std::shared_ptr<TLayerCnt> LogIn()
    {
        TLayerSet layers;
        layers.Include(ltCnt);
        Layers->CreateLayers(layers, nullptr);
        Layers->InitLayers();
        return std::dynamic_pointer_cast<TLayerCnt>(Layers->GetLayer(ltCnt));
    }

    // At 25.4 dpi one pixel is Scale / 1000 m.
    TRecCanvas& NewCanvas(const TMapCoordF& Centre, double Scale)
    {
        // The old canvas goes before the image is cleared, because both canvases draw into the
        // same image. A reference from an earlier call is therefore dead after this one. At scale
        // 200 a pixel is 0.2 m, so the 1000 pixels show 200 m.
        Canvas.reset();
        Image.fill(0xFFFFFFFFu);
        Canvas = std::make_unique<TRecCanvas>(&Image);
        Canvas->Projection()->SetProjection(25.4, Centre, Scale, 0);
        return *Canvas;
    }

    // Collects the texts of two levels, the children right after their parent, in a new root each
    // time. The branch is thus defined afresh at each call and shows the present state of the
    // pile.
    static QStringList BranchTexts(const std::shared_ptr<TLayerCnt>& Layer)
    {
        const IldItemPtr root = TldItem::CreateRoot();
        Layer->Cfg()->WDADefine(root);
        QStringList texts;
        for (int i = 0; i < root->ItemCount(); ++i) {
            texts << root->Items(i)->Text();
            for (int c = 0; c < root->Items(i)->ItemCount(); ++c)
                texts << root->Items(i)->Items(c)->Text();
        }
        return texts;
    }

    TPalette Palette;
    std::shared_ptr<TLayerMgr> Layers;
    std::shared_ptr<TPaintDouble> Paint = std::make_shared<TPaintDouble>();
    std::shared_ptr<TLocationDouble> Location = std::make_shared<TLocationDouble>();
    std::shared_ptr<TProcessDouble> Process = std::make_shared<TProcessDouble>();
    QImage Image{1000, 1000, QImage::Format_ARGB32};
    std::unique_ptr<TRecCanvas> Canvas;
};

// A view of the outline's first line at a scale, in a window.
struct TScaleCase
{
    const char* Name;
    double Scale;
    TWinID Window;
    bool Drawn;
};

void PrintTo(const TScaleCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

// The fixture is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second test base.
class LayerCntScale : public LayerCnt, public testing::WithParamInterface<TScaleCase>
{
};

TEST_P(LayerCntScale, TheOutlineIsDrawnFromOneToAHundredOnInEveryWindow)
{
    const TScaleCase& c = GetParam();
    ASSERT_TRUE(WritePile());
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    TRecCanvas& canvas = NewCanvas(TMapCoordF(1050, 1050), c.Scale);
    EXPECT_EQ(layer->Draw(twPaint, c.Window, canvas), lrOK);
    // One line is expected although the pile holds three. At scale 100 the view reaches from Y
    // 1000 to 1100: the line at 1350 is outside, and the one at 1040 is inside but of level 2.
    if (c.Drawn)
        EXPECT_EQ(canvas.Lines, (QStringList{PenLine(dsSolid, 6.0, muDynamic, 0xFF00000Cu)}));
    else
        EXPECT_TRUE(canvas.Lines.isEmpty());
    // Only lines are the outline, and a window canvas hears of no objects.
    EXPECT_EQ(canvas.Fills, 0);
    EXPECT_EQ(canvas.Brackets, 0);
    EXPECT_TRUE(Paint->Report->Rows().isEmpty());
}

// 99 and 100 stand on the two sides of the lower limit, which itself is drawn. Window 0x83 without
// its top bit is window 3.
INSTANTIATE_TEST_SUITE_P(Scales, LayerCntScale,
                         testing::Values(TScaleCase{"BelowOneToAHundred", 99, 0, false},
                                         TScaleCase{"AtOneToAHundred", 100, 0, true},
                                         TScaleCase{"WindowOne", 150, 1, true},
                                         TScaleCase{"WindowTwo", 150, 2, true},
                                         TScaleCase{"WindowThreeWithTheTopBit", 150, 0x83, true}),
                         [](const testing::TestParamInfo<TScaleCase>& Info) { return std::string(Info.param.Name); });

TEST_F(LayerCnt, TheConfiguredLineIsThePenAndASwitchedOffWindowDrawsNothing)
{
    ASSERT_TRUE(WritePile());
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    const auto cfg = layer->GetCfg();
    ASSERT_TRUE(cfg);
    EXPECT_EQ(Layers->GetCnt(), layer);
    // The opacity replaces the alpha of the palette colour: 100 is 0x64, so entry 12 changes from
    // 0xFF00000C to 0x6400000C.
    cfg->GetDisplay()->SetDisplay(TLineCfg{dsDash, {0.8, muMeter}, 12, 100});
    TRecCanvas& c = NewCanvas(TMapCoordF(1050, 1050), 200);
    EXPECT_EQ(layer->Draw(twPaint, 0, c), lrOK);
    EXPECT_EQ(c.Lines, (QStringList{PenLine(dsDash, 0.8, muMeter, 0x6400000Cu)}));
    // The layer shares this configuration, so the next Draw obeys the switch without a reload.
    // Nothing drawn still counts as success.
    cfg->SetDraw(0, false);
    TRecCanvas& off = NewCanvas(TMapCoordF(1050, 1050), 200);
    EXPECT_EQ(layer->Draw(twPaint, 0, off), lrOK);
    EXPECT_TRUE(off.Lines.isEmpty());
}

TEST_F(LayerCnt, ThePreviewUsesItsFixedLineWhateverTheSettings)
{
    ASSERT_TRUE(WritePile());
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    // Style, width, colour and the window switch are all set against the preview, which must show
    // none of them.
    layer->GetCfg()->GetDisplay()->SetDisplay(TLineCfg{dsDot, {9, muMeter}, 40, 255});
    layer->GetCfg()->SetDraw(0, false);
    // Below the range of the drawing: the preview has none.
    TRecCanvas& c = NewCanvas(TMapCoordF(1050, 1050), 50);
    EXPECT_EQ(layer->Preview(c), lrOK);
    // The fixed pen takes entry 12 at half opacity, alpha 0x80, and ignores the colour 40
    // configured above.
    EXPECT_EQ(c.Lines, (QStringList{PenLine(dsSolid, 1.2, muPoint, 0x8000000Cu)}));
    EXPECT_EQ(Process->Increments, 0);
    // The palette entry keeps its full alpha, so the half opacity belongs to the pen alone.
    EXPECT_EQ(layer->DrawPalette(QString())[12].Color, 0xFF00000Cu);
}

TEST_F(LayerCnt, EachBlockAdvancesTheProgressAndAnAbortStopsTheDrawing)
{
    ASSERT_TRUE(WritePile());
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    // At scale 1000 the image covers 1000 m, from Y 700 to 1700, so the lines at 1050 and 1350,
    // which lie in different tiles, are both in view.
    TRecCanvas& all = NewCanvas(TMapCoordF(1200, 1050), 1000);
    EXPECT_EQ(layer->Draw(twPaint, 0, all), lrOK);
    EXPECT_EQ(all.Lines.size(), 2);
    // Two blocks with one step each: the sum and the number of calls agree.
    EXPECT_EQ(Process->Steps, 2);
    EXPECT_EQ(Process->Increments, 2);
    // The counters must go back to 0 first. Aborted looks at Increments, so the 2 left from the
    // first drawing would stop the second before its first block.
    Process->Steps = Process->Increments = 0;
    Process->AbortAfterFirst = true;
    TRecCanvas& stopped = NewCanvas(TMapCoordF(1200, 1050), 1000);
    layer->Draw(twPaint, 0, stopped);
    EXPECT_EQ(stopped.Lines.size(), 1);
    EXPECT_EQ(Process->Increments, 1);
}

TEST_F(LayerCnt, NothingIsNamedIdentifiedOrFound)
{
    ASSERT_TRUE(WritePile());
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    // The name is empty for the identity of a line as well as for a made-up one, with or without
    // the table's name.
    EXPECT_EQ(layer->ObjectName(QString(), TGrfIdt::Make(2, 1, 0, 1)), QString());
    EXPECT_EQ(layer->ObjectName(QStringLiteral("Contour_Pile"), TGrfIdt::Make(9, 77, 5, 5)), QString());
    const auto area = NewMapObject<tObjArea>();
    area->SetIdt(TGrfIdt::Make(area->GetKind(), 1, 3, 4));
    EXPECT_EQ(layer->ObjectName(*area), QString());
    TRecCanvas& c = NewCanvas(TMapCoordF(1050, 1050), 200);
    TMapObjects found;
    // The rectangle lies around the outline's first line, so the empty result does not come from
    // searching in the wrong place. Finding nothing is reported as success.
    EXPECT_EQ(layer->Ident(0, c, TMapRectF{TMapCoordF(1040, 1040), TMapCoordF(1060, 1060), 0}, found), lrOK);
    EXPECT_EQ(layer->FindText(QStringLiteral("1"), found), lrOK);
    EXPECT_EQ(found.GetCount(), 0);
    EXPECT_FALSE(layer->IsIdent(0, TSnapInfo{}));
    // The layer stays out of the location service's business.
    EXPECT_TRUE(Location->Excluded.IsEmpty());
}

// A fresh installation has no contours yet: nothing is wrong on the map,
// the layer's branch says what is missing.
TEST_F(LayerCnt, AMissingPileIsNamedInTheBranchAndNotWrittenOnTheMap)
{
    // WritePile is not called, so the login itself has to succeed without the table.
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    EXPECT_FALSE(layer->ExistsPileFile());
    EXPECT_EQ(BranchTexts(layer),
              (QStringList{QStringLiteral("Zpracovávané území"), QStringLiteral("Contour_Pile: soubor nenalezen")}));
    // Printing and painting both return an error for the missing pile, yet neither may leave a row
    // in the drawing report.
    EXPECT_EQ(layer->Draw(twPrint, 0, NewCanvas(TMapCoordF(1050, 1050), 200)), lrError);
    EXPECT_TRUE(Paint->Report->Rows().isEmpty());
    EXPECT_EQ(layer->Draw(twPaint, 0, NewCanvas(TMapCoordF(1050, 1050), 200)), lrError);
    // The file object exists although its table does not, so a caller has to ask GetTableExists
    // and not just test the pointer.
    ASSERT_TRUE(layer->PileFile());
    EXPECT_FALSE(layer->PileFile()->GetTableExists());
    EXPECT_TRUE(Paint->Report->Rows().isEmpty()) << Paint->Report->Rows().join(u'|').toStdString();
    EXPECT_EQ(layer->Preview(NewCanvas(TMapCoordF(1050, 1050), 200)), lrError);
}

TEST_F(LayerCnt, APileImportedAfterTheLoginIsDrawnWithoutANewLogin)
{
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    // Asked before the pile is written, so the layer has already found it missing once. The two
    // texts are the layer and the note on the missing pile.
    EXPECT_EQ(BranchTexts(layer).size(), 2);
    ASSERT_TRUE(WritePile());
    // The note is gone without a new login, so the answer from before must not be kept: the layer
    // has to look for the table again.
    EXPECT_EQ(BranchTexts(layer), (QStringList{QStringLiteral("Zpracovávané území")}));
    TRecCanvas& c = NewCanvas(TMapCoordF(1050, 1050), 200);
    // The same layer object now draws, which shows that the earlier miss does not block opening
    // the pile either.
    EXPECT_EQ(layer->Draw(twPaint, 0, c), lrOK);
    EXPECT_EQ(c.Lines.size(), 1);
    EXPECT_TRUE(Paint->Report->Rows().isEmpty());
}

} // namespace layercnttest
