// The paint manager over layers that record what they are asked, with the
// real process control and the real settings pages.
#include "kernel/display/PaintMgr.h"

#include "OverlayDoubles.h"
#include "kernel/base/DrawingProblems.h"
#include "kernel/display/ProcessControl.h"
#include "kernel/forms/CfgPageHost.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/CfgRegRecorder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <map>

namespace paintmgrtest {

namespace {

using namespace karbo::test;

QString u(const char* s) { return QString::fromUtf8(s); }

class TFakeLayerCfg : public ILayerConfig
{
public:
    explicit TFakeLayerCfg(TLayerRenderQuality Quality) : FQuality(Quality) {}
    // Leaves the output argument as it came in, since the fake layers do not draw with it.
    void GetDrawCfg(const QString&, const TIdaFullName&, TGrfDrawCfg&) override {}
    TLayerRenderQuality GetRenderQuality() override { return FQuality; }

private:
    TLayerRenderQuality FQuality;
};

// What a layer does when it is asked to draw.
struct TLayerPlay
{
    // The cases below fill this struct by position, for example {lrOK, nullptr, true} for a user
    // abort, so the order of the fields must be kept.
    TReadResult Result = lrOK;
    const char* Raise = nullptr;        // raises an error with this text
    bool AskAbort = false;              // the user aborts while it draws
    TLayerRenderQuality Quality = lrqCommon;
};

// Writes one line for each call into a log shared by all layers of a fixture, so the order of the
// lines is the order of drawing. The log is not owned and must outlive the calls. The line holds
// the canvas quality seen at the time of the call, which shows what the paint manager set before
// it called the layer.
class TFakeLayer : public ILayerComm
{
public:
    TFakeLayer(TLayerType Type, const TLayerPlay& Play, QStringList* Log)
        : FType(Type), FPlay(Play), FLog(Log), FCfg(std::make_shared<TFakeLayerCfg>(Play.Quality))
    {
    }
    ILayerConfigPtr Cfg() override { return FCfg; }
    TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas) override
    {
        *FLog << QStringLiteral("draw %1 target %2 window %3 quality %4")
                     .arg(LayerTypeCodes[FType])
                     .arg(Target)
                     .arg(WinID)
                     .arg(MapCanvas.Quality());
        // The line is logged before this call, so a layer that raises or aborts still appears as
        // drawn.
        return Play();
    }
    TReadResult Preview(IMapCanvas& MapCanvas) override
    {
        *FLog << QStringLiteral("preview %1 quality %2").arg(LayerTypeCodes[FType]).arg(MapCanvas.Quality());
        return Play();
    }

private:
    TReadResult Play()
    {
        // The abort is requested first and does not change the result: with UserAborts the layer
        // still returns lrOK, so the paint manager has to learn of the abort from the process
        // control. Raise comes before the return, so Result has no effect when an error text is
        // set.
        if (FPlay.AskAbort)
            Map->GetProcessControl()->SetAbort(true);
        if (FPlay.Raise)
            throw EMsg(QString::fromUtf8(FPlay.Raise));
        return FPlay.Result;
    }

    TLayerType FType;
    TLayerPlay FPlay;
    QStringList* FLog;
    ILayerConfigPtr FCfg;
};

class TFakeLayerMgr : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        // Looks the type up with find, because operator[] would insert an empty entry for a type
        // that was never added.
        const auto it = Layers.find(Layer);
        return it == Layers.end() ? nullptr : it->second;
    }
    // Window 1 alone has an order. A manager that asked for another window would get an empty one
    // and draw nothing, which the expected lines would reveal.
    TLayerArray GetDrawOrder(TWinID WinID) override { return WinID == 1 ? Order : TLayerArray(); }
    TLayerSet GetPreviewLayers() override { return Offered; }

    std::map<TLayerType, std::shared_ptr<TFakeLayer>> Layers;
    TLayerArray Order;
    TLayerSet Offered;
};

// The thread's registry with the fake layers and a process control whose
// clock stands still.
struct TPaintFixture
{
    // Declared first, so the new Map is in place before the members below are built, and the old
    // one returns after they have been destroyed.
    TOverlayRegistry Registry;
    std::shared_ptr<TFakeLayerMgr> LayerMgr = std::make_shared<TFakeLayerMgr>();
    // The clock returns 1 on every call, so no time seems to pass and the results do not depend on
    // how fast the machine is.
    std::shared_ptr<TProcessControlMgr> Process = std::make_shared<TProcessControlMgr>([] { return int64_t(1); });
    std::shared_ptr<TPaintMgr> Paint = TPaintMgr::Create(nullptr);
    QStringList Log;

    TPaintFixture()
    {
        Map->SetLayers(LayerMgr);
        Map->SetProcessControl(Process);
        Map->SetPaint(Paint);
        // Done at both ends of the fixture, so state left by an earlier test does not reach this
        // one and state from this one does not reach the next. In the destructor it runs while the
        // fixture's Map is still in place.
        ResetAppState(2);
    }
    ~TPaintFixture() { ResetAppState(2); }
    // Fills Layers alone; a test sets Order or Offered itself, depending on whether it draws a
    // window, a preview or the settings. Adding a type again replaces its layer.
    void AddLayer(TLayerType Type, const TLayerPlay& Play = {})
    {
        LayerMgr->Layers[Type] = std::make_shared<TFakeLayer>(Type, Play, &Log);
    }
    // Draws window 1 inside a process, as a map window does.
    void DrawWindow()
    {
        TRecordingCanvas canvas;
        // Start has to come before DrawMap and Stop after it, so that the layers are reported
        // inside a running process. The caption counts windows from 1, so window id 1 reads as
        // number 2.
        Process->Start(QStringLiteral("Kreslení - okno č. 2"));
        Paint->DrawMap(1, canvas);
        Process->Stop();
    }
    // Tests call this after DrawWindow has stopped the process, so it relies on the layer list
    // staying readable past Stop.
    QStringList StartedLayers() const
    {
        QStringList names;
        for (const TProcessLayerRec& l : Process->Layers())
            names << l.Name;
        return names;
    }
};

// ---- drawing ------------------------------------------------------------------------

struct TDrawCase
{
    const char* name;
    // Gives both the layers to create and their order, as the test adds each type to the two in
    // one pass.
    std::vector<std::pair<TLayerType, TLayerPlay>> layers; // in draw order
    TRenderQuality common;                                  // the paint manager's quality
    QStringList drawn;
    QStringList started; // the layers the process control was told of
    QStringList reported; // the drawing report's rows
};
void PrintTo(const TDrawCase& c, std::ostream* os) { *os << c.name; }

class PaintMgrDraw : public ::testing::TestWithParam<TDrawCase>
{
};

TEST_P(PaintMgrDraw, DrawsTheWindowsLayersInItsOrder)
{
    const TDrawCase& c = GetParam();
    TPaintFixture f;
    f.Paint->SetRenderQuality(c.common);
    for (const auto& [type, play] : c.layers) {
        f.AddLayer(type, play);
        f.LayerMgr->Order.push_back(type);
    }
    // Has to exist before the drawing starts, so that the errors logged during it are captured.
    LogCapture log;
    f.DrawWindow();
    EXPECT_EQ(f.Log, c.drawn);
    EXPECT_EQ(f.StartedLayers(), c.started);
    EXPECT_EQ(f.Paint->DrawingReport()->Rows(), c.reported);
    // A failing layer must leave the same text in the error log as in the drawing report, so both
    // are compared with one list.
    EXPECT_EQ(log.Lines(mtErr), c.reported);
}

const TLayerPlay Abort{lrAbort};
const TLayerPlay Raise{lrOK, "Soubor nejde otevřít"};
const TLayerPlay UserAborts{lrOK, nullptr, true};

// In the drawn lines quality 1 is rqBest and 0 is rqStandard. QualityPerLayer sets the manager to
// rqStandard: lrqCommon follows it and gives 0, lrqBest gives 1 and lrqStandard gives 0. In
// LayerAborts, GRF is both started and drawn but STN is neither, so an abort ends the whole
// drawing. In LayerRaises the error is reported with the layer's code in front and STN is still
// drawn, so an exception ends just that one layer.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaintMgrDraw,
    ::testing::Values(
        TDrawCase{"OrderKept",
                  {{ltGrf, {}}, {ltStn, {}}, {ltDig, {}}},
                  rqBest,
                  {u("draw GRF target 0 window 1 quality 1"), u("draw STN target 0 window 1 quality 1"),
                   u("draw DIG target 0 window 1 quality 1")},
                  {u("Aplikační soubory"), u("Uliční síť"), u("Mapový podklad")},
                  {}},
        TDrawCase{"EmptyOrder", {}, rqBest, {}, {}, {}},
        TDrawCase{"QualityPerLayer",
                  {{ltGrf, {lrOK, nullptr, false, lrqCommon}},
                   {ltStn, {lrOK, nullptr, false, lrqBest}},
                   {ltDig, {lrOK, nullptr, false, lrqStandard}}},
                  rqStandard,
                  {u("draw GRF target 0 window 1 quality 0"), u("draw STN target 0 window 1 quality 1"),
                   u("draw DIG target 0 window 1 quality 0")},
                  {u("Aplikační soubory"), u("Uliční síť"), u("Mapový podklad")},
                  {}},
        TDrawCase{"LayerAborts",
                  {{ltRas, {}}, {ltGrf, Abort}, {ltStn, {}}},
                  rqBest,
                  {u("draw RAS target 0 window 1 quality 1"), u("draw GRF target 0 window 1 quality 1")},
                  {u("Rastrové snímky"), u("Aplikační soubory")},
                  {}},
        TDrawCase{"LayerRaises",
                  {{ltGrf, Raise}, {ltStn, {}}},
                  rqBest,
                  {u("draw GRF target 0 window 1 quality 1"), u("draw STN target 0 window 1 quality 1")},
                  {u("Aplikační soubory"), u("Uliční síť")},
                  {u("TPaintMgr.DrawMap.GRF: Soubor nejde otevřít")}},
        TDrawCase{"UserAbortsAfterTheCurrentLayer",
                  {{ltGrf, UserAborts}, {ltStn, {}}},
                  rqBest,
                  {u("draw GRF target 0 window 1 quality 1")},
                  {u("Aplikační soubory")},
                  {}}));

TEST(PaintMgr, ALayerTypeWithoutALayerIsStartedButNotDrawn)
{
    TPaintFixture f;
    f.AddLayer(ltStn);
    // GRF is in the order without a layer, so GetLayer returns null for it. The process control is
    // told of it all the same, and drawing goes on with STN.
    f.LayerMgr->Order = MakeLayerArray({ltGrf, ltStn});
    f.DrawWindow();
    EXPECT_EQ(f.Log, QStringList{u("draw STN target 0 window 1 quality 1")});
    EXPECT_EQ(f.StartedLayers(), (QStringList{u("Aplikační soubory"), u("Uliční síť")}));
}

// A layer whose canvas meets a problem while drawing.
class TProblemLayer : public ILayerComm
{
public:
    TReadResult Draw(TTarget, TWinID, IMapCanvas&) override
    {
        // The layer goes on to return lrOK, so the row in the report can come from this call alone
        // and not from the layer's result.
        ReportDrawingProblem(QStringLiteral("DrawScale: neznámé jednotky"));
        return lrOK;
    }
};

TEST(PaintMgr, ProblemsOfTheCanvasDuringDrawingReachTheReport)
{
    TPaintFixture f;
    f.LayerMgr->Order = MakeLayerArray({ltGrf});
    f.LayerMgr->Layers.clear();
    // Gives a problem layer for any type asked for, without using Layers. The order still comes
    // from the base class, which is why Order is copied into the new manager below.
    class TMgr : public TFakeLayerMgr
    {
    public:
        std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return std::make_shared<TProblemLayer>(); }
    };
    auto mgr = std::make_shared<TMgr>();
    mgr->Order = f.LayerMgr->Order;
    // Replaces the manager in the registry only; f.LayerMgr still points to the earlier one, so
    // changes made through the fixture from here on would have no effect on the drawing.
    Map->SetLayers(mgr);
    LogCapture log;
    f.DrawWindow();
    EXPECT_EQ(f.Paint->DrawingReport()->Rows(), QStringList{u("DrawScale: neznámé jednotky")});
    // Outside a drawing a problem goes to the log only.
    ReportDrawingProblem(QStringLiteral("Hatch: mimo"));
    // The report stays at one row although the error log has grown to two lines.
    EXPECT_EQ(f.Paint->DrawingReport()->MessagesCount(), 1);
    EXPECT_EQ(log.Lines(mtErr), (QStringList{u("DrawScale: neznámé jednotky"), u("Hatch: mimo")}));
}

TEST(PaintMgr, WithoutARegistryOrLayerManagerNothingIsDrawn)
{
    TRecordingCanvas canvas;
    const auto saved = Map;
    Map.reset();
    const auto paint = TPaintMgr::Create(nullptr);
    EXPECT_NO_THROW(paint->DrawMap(0, canvas));
    EXPECT_NO_THROW(paint->DrawPreview(canvas, PreviewLayersDefault));
    // Must be put back before the fixture is built. Otherwise the fixture would save an empty Map
    // and restore that at its end, leaving later tests without the thread's registry.
    Map = saved;
    TPaintFixture f;
    Map->SetLayers(nullptr);
    EXPECT_NO_THROW(f.DrawWindow());
    // The draw order comes from the layer manager, so without one there is no layer to announce,
    // even though the process itself was started and stopped.
    EXPECT_TRUE(f.StartedLayers().isEmpty());
}

TEST(PaintMgr, ThePreviewDrawsTheGivenTypesInItsFixedOrderAtTheBestQuality)
{
    TPaintFixture f;
    for (const TLayerType t : {ltGrf, ltDst, ltRas, ltCad, ltStn})
        f.AddLayer(t);
    TRecordingCanvas canvas;
    canvas.SetQuality(rqStandard);
    // WMS is asked for but has no layer, and STN has a layer but is not asked for, so neither
    // appears. The other four come out as RAS, CAD, DST, GRF, which is not the order they are
    // written in here. The canvas was set to rqStandard, yet the lines show quality 1, so the
    // preview sets its own quality.
    f.Paint->DrawPreview(canvas, TLayerSet{ltGrf, ltDst, ltRas, ltCad, ltWms});
    EXPECT_EQ(f.Log, (QStringList{u("preview RAS quality 1"), u("preview CAD quality 1"), u("preview DST quality 1"),
                                  u("preview GRF quality 1")}));
}

TEST(PaintMgr, APreviewLayerThatFailsIsLoggedAndEndsThePreviewWithoutADialog)
{
    TPaintFixture f;
    f.AddLayer(ltCad, Raise);
    f.AddLayer(ltDst);
    f.AddLayer(ltGrf, Abort);
    f.AddLayer(ltMsh);
    LogCapture log;
    TRecordingCanvas canvas;
    // CAD comes before DST in the preview's order and raises, so DST is not reached. This differs
    // from DrawMap, where the layers after a failing one are still drawn.
    f.Paint->DrawPreview(canvas, TLayerSet{ltCad, ltDst});
    EXPECT_EQ(f.Log, QStringList{u("preview CAD quality 1")});
    EXPECT_EQ(log.Lines(mtErr),
              QStringList{u("<B>Neočekávaná chyba v modulu TPaintMgr!</B><BR>Zpráva : Soubor nejde otevřít")});
    // Cleared so that the next list shows the second preview alone. There GRF returns lrAbort, and
    // MSH, which has a layer and was asked for, is not drawn.
    f.Log.clear();
    f.Paint->DrawPreview(canvas, TLayerSet{ltGrf, ltMsh});
    EXPECT_EQ(f.Log, QStringList{u("preview GRF quality 1")});
}

// ---- settings -------------------------------------------------------------------------

const QString Section = QStringLiteral("Paint");

TEST(PaintMgrCfg, ANewConfigurationTakesTheFactoryValuesOfTheOfferedTypes)
{
    TPaintFixture f;
    f.LayerMgr->Offered = TLayerSet{ltDst, ltCad, ltGrf, ltRas};
    // These three values are moved away from the factory ones first, so the test fails if loading
    // from an empty store leaves settings as they are.
    f.Paint->SetBackgroundColor(1);
    f.Paint->SetRenderQuality(rqStandard);
    f.Paint->DisplayIdent()->SetUse(false);
    f.Paint->LoadConfiguration(TMapCfgStorage::Create(), Section);
    EXPECT_EQ(f.Paint->Cfg(), PaintCfgDefault);
    // Of the four offered types, DST and CAD are on by default, while GRF and RAS are offered but
    // start off.
    EXPECT_EQ(f.Paint->GetPreviewLayers(), (TLayerSet{ltDst, ltCad}));
    EXPECT_EQ(f.Paint->DisplaySelected()->GetCfg(), DisplaySelectedDefault);
    EXPECT_EQ(f.Paint->DisplayIdent()->GetCfg(), DisplayIdentDefault);
    EXPECT_EQ(f.Paint->DisplayLocalization()->GetCfg(), DisplayLocalizationDefault);
    EXPECT_EQ(f.Paint->GetGrid()->GetWidth(), GridCfgDefault.Width);
    EXPECT_TRUE(f.Paint->GetNavigation()->GetRoseDraw(0));
}

TEST(PaintMgrCfg, ATypeTheLayerManagerDoesNotOfferIsNeitherReadNorWritten)
{
    TPaintFixture f;
    f.LayerMgr->Offered = TLayerSet{ltGrf, ltCnt};
    // The store turns on WMS and GRF, while the manager offers GRF and CNT. WMS is ignored as it
    // is not offered, GRF is read as on, and CNT has no key and takes its default, which is on.
    // The result is GRF and CNT.
    const auto stored = TMapCfgStorage::Create();
    stored->WriteBoolean(QStringLiteral("Paint\\PreviewLayers"), QStringLiteral("WMS"), true);
    stored->WriteBoolean(QStringLiteral("Paint\\PreviewLayers"), QStringLiteral("GRF"), true);
    f.Paint->LoadConfiguration(stored, Section);
    EXPECT_EQ(f.Paint->GetPreviewLayers(), (TLayerSet{ltGrf, ltCnt}));
    const auto saved = TMapCfgStorage::Create();
    f.Paint->SaveConfiguration(saved, Section);
    QStringList preview;
    // A line reads section, bar, key, equals sign, value. The bar in the prefix keeps out sections
    // whose names merely begin the same way.
    for (const QString& line : TCfgPageHost::Lines(saved))
        if (line.startsWith(QStringLiteral("Paint\\PreviewLayers|")))
            preview << line;
    EXPECT_EQ(preview.size(), 2);
    EXPECT_TRUE(saved->ReadBoolean(QStringLiteral("Paint\\PreviewLayers"), QStringLiteral("GRF"), false));
    EXPECT_TRUE(saved->ReadBoolean(QStringLiteral("Paint\\PreviewLayers"), QStringLiteral("CNT"), false));
    EXPECT_FALSE(saved->KeyExists(QStringLiteral("Paint\\PreviewLayers"), QStringLiteral("WMS")));

    const auto reg = std::make_shared<TCfgRegRecorder>();
    f.Paint->RegisterConfiguration(reg, Section, u("Zobrazení"));
    // GRF has the default false here although the loaded setting is true: the page offers the
    // factory value as its default, not the current one.
    EXPECT_EQ(RecordPage(*reg->Find(QStringLiteral("Paint\\PreviewLayers"))),
              (QStringList{u("Check 0,0 | GRF | Aplikační soubory |  | false"),
                           u("Check 1,0 | CNT | Zpracovávané území |  | true")}));
}

TEST(PaintMgrCfg, SavedSettingsOfEveryPartLoadIntoAnotherManager)
{
    TPaintFixture f;
    f.LayerMgr->Offered = TLayerSet{ltDst, ltGrf, ltRas};
    const auto first = f.Paint;
    // Loading from an empty store first gives all parts their factory values, so the differences
    // between the two managers come from the setters below.
    first->LoadConfiguration(TMapCfgStorage::Create(), Section);
    first->SetBackgroundColor(0xFF000000);
    first->SetErrorColor(0xFF00FF00);
    first->SetConflictColor(0xFF0000FF);
    first->SetResolveConflict(false);
    first->SetRenderQuality(rqStandard);
    first->DisplaySelected()->SetOutlineWidth({5, muPixel});
    first->GetGrid()->SetWidth(7.5);
    first->GetGrid()->SetWindowDraw(2, true);
    const auto stored = TMapCfgStorage::Create();
    stored->WriteFloat(QStringLiteral("Paint\\MonitorResolution"), QStringLiteral("Value"), 144);
    stored->WriteFloat(Section, QStringLiteral("PixelZoom"), 2.5);
    stored->WriteBoolean(QStringLiteral("Paint\\PreviewLayers"), QStringLiteral("GRF"), true);
    stored->WriteBoolean(QStringLiteral("Paint\\PreviewLayers"), QStringLiteral("DST"), false);
    {
        // The values above that have no writer go through the store.
        const auto probe = TPaintMgr::Create(nullptr);
        // A separate manager reads the hand-written keys, so first keeps its own values for the
        // save that follows.
        probe->LoadConfiguration(stored, Section);
        EXPECT_EQ(probe->GetMonitorResolution(), 144);
        EXPECT_EQ(probe->GetPixelZoom(), 2.5);
        EXPECT_EQ(probe->GetPreviewLayers(), TLayerSet{ltGrf});
    }
    // Saves over the store that the probe has read, so the pixel zoom of 2.5 written by hand gives
    // way to first's own value. That is why expected below is built from first's settings.
    first->SaveConfiguration(stored, Section);
    // Written again after the save, so that the store ends up with 144 whatever the save did to
    // this key. The expected record gets the same value below.
    stored->WriteFloat(QStringLiteral("Paint\\MonitorResolution"), QStringLiteral("Value"), 144);
    // Every part in its own sub-section.
    for (const auto& [section, key] :
         {std::pair{"Paint", "BackgroundColor"}, {"Paint\\MonitorResolution", "Value"},
          {"Paint\\PreviewLayers", "RAS"}, {"Paint\\DisplaySelected", "OutlineWidth"},
          {"Paint\\DisplayIdent", "Use"}, {"Paint\\DisplayLocalization", "FillingColor"}, {"Paint\\Grid", "Width"},
          {"Paint\\Location", "Size"}, {"Paint\\DrawingReport", "Shade"}, {"Paint\\Rose", "Size"},
          {"Paint\\Scale", "FontSize"}})
        EXPECT_TRUE(stored->KeyExists(QString::fromLatin1(section), QString::fromLatin1(key))) << section << key;

    const auto second = TPaintMgr::Create(nullptr);
    second->LoadConfiguration(stored, Section);
    // Starting from a full copy makes the comparison cover the whole record; the resolution is the
    // one field set past the manager.
    TPaintCfgRec expected = first->Cfg();
    expected.MonitorResolution = 144;
    EXPECT_EQ(second->Cfg(), expected);
    EXPECT_EQ(second->DisplaySelected()->GetOutlineWidth(), (TMapSize{5, muPixel}));
    EXPECT_EQ(second->GetGrid()->GetWidth(), 7.5);
    EXPECT_TRUE(second->GetGrid()->GetWindowDraw(2));
    EXPECT_EQ(second->GetPreviewLayers(), first->GetPreviewLayers());
}

TEST(PaintMgrCfg, AStoredRenderQualityOutsideItsValuesReadsAsTheDefault)
{
    TPaintFixture f;
    const auto stored = TMapCfgStorage::Create();
    stored->WriteByte(Section, QStringLiteral("RenderQuality"), 7);
    // Set to the other quality first, so that rqBest can come only from the load falling back to
    // its default and not from a value left unchanged.
    f.Paint->SetRenderQuality(rqStandard);
    f.Paint->LoadConfiguration(stored, Section);
    EXPECT_EQ(f.Paint->GetRenderQuality(), rqBest);
}

TEST(PaintMgrCfg, RegistersItsPagesInOrderWithTheirTreeTexts)
{
    TPaintFixture f;
    // With a position sensor, so that the own position has its page.
    const auto paint = TPaintMgr::Create(std::make_shared<TFedSource>());
    const auto reg = std::make_shared<TCfgRegRecorder>();
    paint->RegisterConfiguration(reg, Section, u("Zobrazení"));
    QStringList frames;
    // The last number is the frame type: 0 is cftUni, and the monitor resolution page has 1. The
    // location entry shows where its two texts come from: the path ending in Poloha is passed in
    // by the paint manager, while the caption Moje poloha is the overlay's own.
    for (const TRegisterFrame& r : reg->GetRegFrames())
        frames << QStringLiteral("%1 | %2 | %3 | %4").arg(r.Section, r.Description, r.Caption).arg(r.FrameType);
    EXPECT_EQ(frames,
              (QStringList{u("Paint | Zobrazení | Kreslení | 0"),
                           u("Paint\\MonitorResolution | Zobrazení\\Rozlišení monitoru | Kalibrace rozlišení monitoru | 1"),
                           u("Paint\\DisplaySelected | Zobrazení\\Vybrané objekty | Atributy zobrazení vybraných objektů | 0"),
                           u("Paint\\DisplayIdent | Zobrazení\\Identifikované objekty | Atributy zobrazení "
                             "identifikovaných objektů | 0"),
                           u("Paint\\DisplayLocalization | Zobrazení\\Vyhledané objekty | Atributy zobrazení vyhledaných "
                             "objektů | 0"),
                           u("Paint\\Grid | Zobrazení\\Mřížka | Mřížka | 0"),
                           u("Paint\\Location | Zobrazení\\Poloha | Moje poloha | 0"),
                           u("Paint\\DrawingReport | Zobrazení\\Zprávy | Zprávy | 0"),
                           u("Paint\\Rose | Zobrazení\\Mapová růžice | Mapová růžice | 0"),
                           u("Paint\\Scale | Zobrazení\\Měřítko | Měřítko | 0"),
                           u("Paint\\PreviewLayers | Zobrazení\\Přehledová mapa | Mapové vrstvy v přehledové mapě | 0")}));
    // Index 0 is the paint manager's own page, as the list above requires. The two zoom editors
    // share a row, and so do the replacement colour and its check box.
    EXPECT_EQ(RecordPage(reg->GetRegFrames()[0]),
              (QStringList{u("McColor 0,0 | BackgroundColor | Barva pozadí | Barva pozadí mapového okna | opaque | "
                             "0xFFE8E8E8"),
                           u("McColor 1,0 | ErrorColor | Chybová barva | Barva, která se použije, když není k dispozici "
                             "paleta | opaque | 0xFFFF0000"),
                           u("McColor 2,0 | ConflictColor | Nahradní barva | Barva, která se použije, dojde-li ke "
                             "schodnosti s barvou pozadí | opaque | 0xFFA9A9A9"),
                           u("Check 2,1 | ResolveConflict | Použít | Pokud dojde ke schodnosti s barvou pozadí použít "
                             "náhradní barvu | true"),
                           u("Combo 3,0 | RenderQuality | Kvalita kreslení | Kvalita vyhlazování čar a fontů | "
                             "standardní/vysoká | w100 | 1"),
                           u("Float 4,0 | PixelZoom | Pixelové rozměry | Zvětšení pixelových rozměru čar a šraf | "
                             "0.1..10 | step 0.1 | 1 dec | w60 | [x] | 1"),
                           u("Float 4,1 | PointZoom | Bodové rozměry | Zvětšení bodových rozměru čar a šraf | 0.1..10 | "
                             "step 0.1 | 1 dec | w60 | [x] | 1")}));
}

TEST(PaintMgrCfg, ThePagesStoreWhatTheManagerLoads)
{
    TPaintFixture f;
    f.LayerMgr->Offered = TLayerSet{ltDst, ltGrf, ltCnt};
    const auto reg = std::make_shared<TCfgRegRecorder>();
    f.Paint->RegisterConfiguration(reg, Section, u("Zobrazení"));
    const auto stored = TMapCfgStorage::Create();
    for (const TRegisterFrame& frame : reg->GetRegFrames()) {
        // Skips the monitor resolution page, so the store gets no key for it and the load below
        // must supply the factory value by itself.
        if (frame.FrameType != cftUni)
            continue;
        TCfgPageHost host(frame);
        host.Load(stored);
        // Needed before the save, because a page that was loaded and then left alone writes
        // nothing.
        host.StandardSettings(TMapCfgStorage::Create());
        host.SaveMerged(stored);
    }
    // The factory settings of the pages are those of a new configuration.
    f.Paint->SetBackgroundColor(1);
    // The background colour was set to 1 just before, so equality with the factory record shows
    // that the load really replaced it.
    f.Paint->LoadConfiguration(stored, Section);
    EXPECT_EQ(f.Paint->Cfg(), PaintCfgDefault);
    EXPECT_EQ(f.Paint->GetPreviewLayers(), (TLayerSet{ltDst, ltCnt}));
    EXPECT_EQ(f.Paint->DisplayLocalization()->GetCfg(), DisplayLocalizationDefault);
    // GRF is off by default, yet its key is there: the page stores a cleared box as false instead
    // of leaving the key out.
    EXPECT_TRUE(stored->KeyExists(QStringLiteral("Paint\\PreviewLayers"), QStringLiteral("GRF")));
}

} // namespace

} // namespace paintmgrtest
