// The print manager: its settings in the user's configuration and on its
// page, and the drawing of the active window's layers onto a print canvas,
// with layers, process control, found and selected objects that record what
// they are asked.
#include "kernel/print/PrintMgr.h"

#include "kernel/base/MapWindowDrawIntf.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/OverlayDoubles.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/CfgRegRecorder.h"

#include <QImage>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

namespace printmgrtest {

namespace {

using namespace karbo::test;

QString u(const char* s) { return QString::fromUtf8(s); }

// Writes to the same list as the fake layers, so the order of steps and drawings can be checked
// across all services at once. The list belongs to the fixture and is only pointed to.
class TRecordingProcess : public IProcessControlMgr
{
public:
    explicit TRecordingProcess(QStringList* Log) : FLog(Log) {}
    void Start(const QString& Title) override { *FLog << u("start ") + Title; }
    void StartLayer(const QString& LayerName) override { *FLog << u("step ") + LayerName; }
    void Stop() override { *FLog << u("stop"); }

private:
    QStringList* FLog;
};

// Stands for a layer's own configuration, of which only the render quality matters here;
// GetDrawCfg leaves the record it is given unchanged.
class TQualityCfg : public ILayerConfig
{
public:
    explicit TQualityCfg(TLayerRenderQuality Quality) : FQuality(Quality) {}
    void GetDrawCfg(const QString&, const TIdaFullName&, TGrfDrawCfg&) override {}
    TLayerRenderQuality GetRenderQuality() override { return FQuality; }

private:
    TLayerRenderQuality FQuality;
};

// What a layer does when it is asked to draw.
struct TLayerPlay
{
    // Handed back after the drawing has been logged; it has no effect when Raise is set.
    TReadResult Result = lrOK;
    // The layer still logs its line before it throws.
    bool Raise = false;
    // With lrqCommon the layer takes the quality of the print settings; lrqStandard and lrqBest
    // override them.
    TLayerRenderQuality Quality = lrqCommon;
};

// Writes one line per drawing: the layer, whether it draws for print, the
// window, the canvas's quality and whether it is the canvas of the print.
class TDrawLog
{
public:
    // Canvas points to the fixture's pointer, not to the canvas itself, and is followed only at
    // the time of drawing.
    TDrawLog(TLayerType Type, const TLayerPlay& Play, QStringList* Log, const IMapCanvas** Canvas)
        : FType(Type), FPlay(Play), FLog(Log), FCanvas(Canvas)
    {
    }
    // The line is logged before the play is acted out, so a layer that throws or asks for an abort
    // still shows in the log as having been called.
    TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
    {
        *FLog << QStringLiteral("draw %1 %2 window %3 quality %4 %5")
                     .arg(LayerTypeCodes[FType], Target == twPrint ? u("print") : u("other"))
                     .arg(WinID)
                     .arg(MapCanvas.Quality())
                     .arg(&MapCanvas == *FCanvas ? u("same canvas") : u("other canvas"));
        if (FPlay.Raise)
            throw std::runtime_error("layer failed");
        return FPlay.Result;
    }
    TLayerType FType;
    TLayerPlay FPlay;
    QStringList* FLog;
    const IMapCanvas** FCanvas;
};

// A plain layer. Its configuration is made from the quality in the play, and its drawing goes to
// its own copy of the TDrawLog, which still writes to the shared list.
class TFakeLayer : public ILayerComm
{
public:
    TFakeLayer(const TDrawLog& Log) : FDraw(Log), FCfg(std::make_shared<TQualityCfg>(Log.FPlay.Quality)) {}
    ILayerConfigPtr Cfg() override { return FCfg; }
    TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas) override
    {
        return FDraw.Draw(Target, WinID, MapCanvas);
    }

private:
    TDrawLog FDraw;
    ILayerConfigPtr FCfg;
};

// The graphic-file layer, which besides drawing like the others also answers for the selection.
// One object implements both interfaces, so the layer and its selected objects are logged against
// the same canvas.
class TFakeGrf : public ILayerGRF, public IGrfSelectDraw
{
public:
    TFakeGrf(const TDrawLog& Log) : FDraw(Log), FCfg(std::make_shared<TQualityCfg>(Log.FPlay.Quality)) {}
    ILayerConfigPtr Cfg() override { return FCfg; }
    TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas) override
    {
        return FDraw.Draw(Target, WinID, MapCanvas);
    }
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
    bool IsActiveFile() override { return true; }
    int SelectCount() override { return Selected; }
    // Logs without looking at Selected, so a call made while nothing is selected would show up as
    // an extra line.
    void DrawSelect(TWinID WinID, IMapCanvas& MapCanvas) override
    {
        *FDraw.FLog << QStringLiteral("selected window %1 %2")
                           .arg(WinID)
                           .arg(&MapCanvas == *FDraw.FCanvas ? u("same canvas") : u("other canvas"));
    }
    // The size of the selection that SelectCount reports; tests set it directly.
    int Selected = 0;

private:
    TDrawLog FDraw;
    ILayerConfigPtr FCfg;
};

// Holds the found objects. As with the selection, drawing is logged whatever Found says, so it is
// up to the caller to ask HasFoundObjects first.
class TFakeLocalization : public ILocalizationMgr, public ILocalizationDraw
{
public:
    explicit TFakeLocalization(QStringList* Log) : FLog(Log) {}
    bool HasFoundObjects() override { return Found > 0; }
    void DrawFoundObjects(TWinID WinID, IMapCanvas&) override { *FLog << QStringLiteral("found window %1").arg(WinID); }
    int Found = 0;

private:
    QStringList* FLog;
};

// Gives out the layers a test has added. Grf is kept apart from the map because it is also asked
// for through GetGrf with its own type.
class TFakeLayerMgr : public ILayerMgr
{
public:
    // The graphic-file layer comes from Grf and the rest from the map; a type that was not added
    // gives null.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        if (Layer == ltGrf && Grf)
            return Grf;
        const auto it = Layers.find(Layer);
        return it == Layers.end() ? nullptr : it->second;
    }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
    // Only window 1 has a draw order. A request with another window's ID gets an empty one, so a
    // wrong ID would show as missing drawings.
    TLayerArray GetDrawOrder(TWinID WinID) override { return WinID == Window ? Order : TLayerArray(); }

    std::map<TLayerType, std::shared_ptr<ILayerComm>> Layers;
    std::shared_ptr<TFakeGrf> Grf;
    TLayerArray Order;
    TWinID Window = 1;
};

// The thread's registry with window 1 active over the recording services.
struct TPrintFixture
{
    TOverlayRegistry Registry;
    // Declared before the services below that are handed its address.
    QStringList Log;
    std::shared_ptr<TFakeLayerMgr> Layers = std::make_shared<TFakeLayerMgr>();
    std::shared_ptr<TFakeLocalization> Found = std::make_shared<TFakeLocalization>(&Log);
    std::shared_ptr<TPrintMgr> Print = std::make_shared<TPrintMgr>();
    // The canvas is created over this image, so the image has to be declared before it and outlive
    // it.
    QImage Image{40, 30, QImage::Format_ARGB32_Premultiplied};
    TMapCanvasGdi::Ptr Canvas = TMapCanvasGdi::CreateFromImage(&Image);
    // The fake layers hold the address of this member and compare the canvas they draw on with it,
    // to prove that no substitute canvas is used.
    const IMapCanvas* CanvasOfPrint = Canvas.get();

    TPrintFixture()
    {
        Map->SetLayers(Layers);
        Map->SetProcessControl(std::make_shared<TRecordingProcess>(&Log));
        Map->SetLocalization(Found);
        Map->SetPrint(Print);
        // Makes window 1 the active one; a test resets Active to print with none.
        Registry.Windows().Active = Registry.Windows().Place(1);
    }
    // Registers a layer and appends it to the draw order, so the order of the calls is the order
    // of drawing. The graphic-file layer goes to Grf, all others to the map.
    void Add(TLayerType Type, const TLayerPlay& Play = {})
    {
        const TDrawLog draw(Type, Play, &Log, &CanvasOfPrint);
        if (Type == ltGrf)
            Layers->Grf = std::make_shared<TFakeGrf>(draw);
        else
            Layers->Layers[Type] = std::make_shared<TFakeLayer>(draw);
        Layers->Order.push_back(Type);
    }
    // The record with these values, through the user's configuration.
    void Configure(const std::function<void(IMapCfgStorage&)>& Write)
    {
        // The callback has to write under the same section that is loaded below. Keys it leaves
        // out take their defaults, so a test names only the settings it is about.
        const auto store = TMapCfgStorage::Create();
        Write(*store);
        Print->LoadConfiguration(store, u("Modes\\Print"));
    }
};

} // namespace

// ---- drawing ------------------------------------------------------------------------

struct TPrintCase
{
    const char* name;
    std::vector<std::pair<TLayerType, TLayerPlay>> layers; // in draw order
    int found = 0;                                          // objects the location search holds
    int selected = 0;                                       // objects of the selection
    // Matters only when ltGrf is not among the layers; a graphic-file layer listed there exists in
    // any case.
    bool grf = true;                                        // the graphic-file layer exists
    bool active = true;                                     // window 1 is active
    TRenderQuality common = rqBest;                         // the record's quality
    bool raises = false;                                    // PrintMap passes an exception on
    QStringList expected;
};
// Names the case in GoogleTest's messages instead of dumping its bytes.
void PrintTo(const TPrintCase& c, std::ostream* os) { *os << c.name; }

class PrintMgrPrintMap : public ::testing::TestWithParam<TPrintCase>
{
};

TEST_P(PrintMgrPrintMap, DrawsTheActiveWindowsLayersForPrint)
{
    const TPrintCase& c = GetParam();
    TPrintFixture f;
    // The settings are loaded before any layer exists; the quality is the only key written, so
    // both highlights keep their default, which is on.
    f.Configure([&c](IMapCfgStorage& s) { s.WriteByte(u("Modes\\Print"), u("RenderQuality"), c.common); });
    for (const auto& [type, play] : c.layers)
        f.Add(type, play);
    // Here the layer exists without being in the draw order: its selection can be drawn although
    // the layer itself is not.
    if (c.grf && !f.Layers->Grf)
        f.Layers->Grf = std::make_shared<TFakeGrf>(TDrawLog(ltGrf, {}, &f.Log, &f.CanvasOfPrint));
    if (f.Layers->Grf)
        f.Layers->Grf->Selected = c.selected;
    f.Found->Found = c.found;
    if (!c.active)
        f.Registry.Windows().Active.reset();
    // A layer's exception has to leave PrintMap, but the log is compared afterwards in both
    // branches, so the closing stop is checked for the failing print too.
    if (c.raises)
        EXPECT_THROW(f.Print->PrintMap(*f.Canvas), std::runtime_error);
    else
        f.Print->PrintMap(*f.Canvas);
    // The whole list is compared, so a missing, extra or misplaced call fails the case.
    EXPECT_EQ(f.Log, c.expected);
}

// The title shows the window's number as its ID plus one: window 1 is "okno č. 2".
const QString Start = u("start Tisk - okno č. 2");
const QString StepDig = u("step Mapový podklad");
const QString StepGrf = u("step Aplikační soubory");
const QString StepStn = u("step Uliční síť");
// Quality 1 is what the canvas reports for rqBest and 0 for rqStandard; cases that expect 0 spell
// the line out themselves.
const QString DrawDig = u("draw DIG print window 1 quality 1 same canvas");
const QString DrawGrf = u("draw GRF print window 1 quality 1 same canvas");
const QString DrawStn = u("draw STN print window 1 quality 1 same canvas");
const QString StepFound = u("step Vyhledané objekty");
const QString DrawFound = u("found window 1");
const QString StepSelected = u("step Vybrané objekty");
const QString DrawSelected = u("selected window 1 same canvas");
const QString Stop = u("stop");

// An abort from GRF skips STN, but the found and selected objects are still drawn. An error result
// skips nothing. An exception skips all that is left except stop. A layer's own quality wins over
// the record: lrqStandard gives 0 under rqBest and lrqBest gives 1 under rqStandard, while
// lrqCommon follows the record. A step without objects is not announced, and with no active window
// not even start is logged.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintMgrPrintMap,
    ::testing::Values(
        TPrintCase{"OrderKept",
                   {{ltDig, {}}, {ltGrf, {}}, {ltStn, {}}},
                   0,
                   0,
                   true,
                   true,
                   rqBest,
                   false,
                   {Start, StepDig, DrawDig, StepGrf, DrawGrf, StepStn, DrawStn, Stop}},
        TPrintCase{"AbortStopsTheLayers",
                   {{ltDig, {}}, {ltGrf, {lrAbort}}, {ltStn, {}}},
                   2,
                   3,
                   true,
                   true,
                   rqBest,
                   false,
                   {Start, StepDig, DrawDig, StepGrf, DrawGrf, StepFound, DrawFound, StepSelected, DrawSelected,
                    Stop}},
        TPrintCase{"ErrorGoesOn",
                   {{ltDig, {}}, {ltGrf, {lrError}}, {ltStn, {}}},
                   0,
                   0,
                   true,
                   true,
                   rqBest,
                   false,
                   {Start, StepDig, DrawDig, StepGrf, DrawGrf, StepStn, DrawStn, Stop}},
        TPrintCase{"LayerRaises",
                   {{ltDig, {}}, {ltGrf, {lrOK, true}}, {ltStn, {}}},
                   2,
                   3,
                   true,
                   true,
                   rqBest,
                   true,
                   {Start, StepDig, DrawDig, StepGrf, DrawGrf, Stop}},
        TPrintCase{"EmptyOrder", {}, 1, 1, true, true, rqBest, false,
                   {Start, StepFound, DrawFound, StepSelected, DrawSelected, Stop}},
        TPrintCase{"QualityPerLayer",
                   {{ltDig, {lrOK, false, lrqStandard}}, {ltStn, {lrOK, false, lrqCommon}}},
                   0,
                   0,
                   true,
                   true,
                   rqBest,
                   false,
                   {Start, StepDig, u("draw DIG print window 1 quality 0 same canvas"), StepStn, DrawStn, Stop}},
        TPrintCase{"QualityCommonStandard",
                   {{ltDig, {lrOK, false, lrqBest}}, {ltStn, {lrOK, false, lrqCommon}}},
                   0,
                   0,
                   true,
                   true,
                   rqStandard,
                   false,
                   {Start, StepDig, DrawDig, StepStn, u("draw STN print window 1 quality 0 same canvas"), Stop}},
        TPrintCase{"NoGrfLayerNoSelectedStep", {{ltDig, {}}}, 0, 4, false, true, rqBest, false,
                   {Start, StepDig, DrawDig, Stop}},
        TPrintCase{"EmptySelectionNoSelectedStep", {{ltDig, {}}}, 0, 0, true, true, rqBest, false,
                   {Start, StepDig, DrawDig, Stop}},
        TPrintCase{"NothingFoundNoFoundStep", {{ltDig, {}}}, 0, 0, true, true, rqBest, false,
                   {Start, StepDig, DrawDig, Stop}},
        TPrintCase{"NoActiveWindow", {{ltDig, {}}, {ltGrf, {}}}, 2, 3, true, false, rqBest, false, {}}));

TEST(PrintMgr, HighlightsOnlyWhatTheSettingsAsk)
{
    TPrintFixture f;
    f.Add(ltDig);
    f.Add(ltGrf);
    // There are both selected and found objects, so only the two settings can keep their steps out
    // of the log.
    f.Layers->Grf->Selected = 2;
    f.Found->Found = 1;
    f.Configure([](IMapCfgStorage& s) {
        s.WriteBoolean(u("Modes\\Print"), u("ShowSelected"), false);
        s.WriteBoolean(u("Modes\\Print"), u("ShowLocalized"), false);
    });
    f.Print->PrintMap(*f.Canvas);
    // The extra parentheses keep the commas inside the braces from being read as separators of the
    // macro's arguments.
    EXPECT_EQ(f.Log, (QStringList{Start, StepDig, DrawDig, StepGrf, DrawGrf, Stop}));
}

TEST(PrintMgr, GivesTheCanvasThePrintSettings)
{
    TPrintFixture f;
    // Every value differs from its factory setting, so one that is not passed on to the canvas
    // would be noticed.
    f.Configure([](IMapCfgStorage& s) {
        const QString p = u("Modes\\Print");
        s.WriteColor(p, u("BackgroundColor"), 0xFF102030);
        s.WriteColor(p, u("ErrorColor"), 0xFF00FF00);
        s.WriteColor(p, u("ConflictColor"), 0xFF0000FF);
        s.WriteBoolean(p, u("ResolveConflict"), false);
        s.WriteBoolean(p, u("Monochrome"), true);
        s.WriteBoolean(p, u("Saturated"), true);
        s.WriteFloat(p, u("PixelZoom"), 2.5);
        s.WriteFloat(p, u("PointZoom"), 0.5);
    });
    // No layer is added, so the settings must reach the canvas even when there is nothing to draw.
    // They are applied by PrintMap, not by loading the configuration, which does not know the
    // canvas.
    f.Print->PrintMap(*f.Canvas);
    EXPECT_EQ(f.Canvas->BkColor(), 0xFF102030u);
    EXPECT_EQ(f.Canvas->ErrorColor(), 0xFF00FF00u);
    EXPECT_EQ(f.Canvas->ConflictColor(), 0xFF0000FFu);
    EXPECT_FALSE(f.Canvas->ResolveConflict());
    EXPECT_TRUE(f.Canvas->Monochrome());
    EXPECT_TRUE(f.Canvas->Saturated());
    EXPECT_DOUBLE_EQ(f.Canvas->PixelZoom(), 2.5);
    EXPECT_DOUBLE_EQ(f.Canvas->PointZoom(), 0.5);
    // What a situation picture reads of the registry's manager.
    const TPrintSettings settings = CurrentPrintSettings();
    EXPECT_EQ(settings.BackgroundColor, 0xFF102030u);
    EXPECT_TRUE(settings.Monochrome);
    EXPECT_DOUBLE_EQ(settings.PixelZoom, 2.5);
}

// ---- configuration ------------------------------------------------------------------

TEST(PrintMgrCfg, AFreshStoreGivesTheFactorySettings)
{
    TPrintMgr print;
    // The store is empty, so every value below comes from the defaults and none from a key.
    print.LoadConfiguration(TMapCfgStorage::Create(), u("Modes\\Print"));
    EXPECT_EQ(print.Cfg(), PrintCfgDefault);
    EXPECT_DOUBLE_EQ(print.GetTileOverSize(), 5.0);
    EXPECT_EQ(print.GetBorderSize(), (TMapSize{1.0, muPoint}));
    EXPECT_EQ(print.GetTileBorderSize(), (TMapSize{1.0, muPoint}));
    EXPECT_EQ(print.GetRenderQuality(), rqBest);
    // The first byte is the opacity: 0x19 is 25 of 255, about a tenth, so the filling lets the map
    // show through.
    EXPECT_EQ(print.GetBorderFillingColor(), 0x19C8C800u);
    EXPECT_EQ(print.GetBackgroundColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(print.GetTilePreview());
}

// Every field away from its default.
TPrintCfgRec Changed()
{
    // Starts from the defaults and changes all nineteen fields. A field that loading or saving
    // forgets would come back with its default and break the comparison, so a new setting has to
    // be added here and in Holding.
    TPrintCfgRec c;
    // The colours include opacities below 0xFF and values with the highest bit set, so they must
    // pass through the store as full unsigned 32-bit numbers.
    c.BackgroundColor = 0x80112233;
    c.ErrorColor = 0x01020304;
    c.ConflictColor = 0xFEDCBA98;
    c.ResolveConflict = false;
    c.Saturated = true;
    c.Monochrome = true;
    // The unit differs from the default as well as the number, because both have to survive.
    c.BorderSize = {2.5, muMeter};
    c.BorderColor = 0x7F00FF00;
    c.BorderFillingHatchStyle = 4;
    // A colour of zero is a value like any other and must not be taken for a missing key, which
    // would give 0x19C8C800 instead.
    c.BorderFillingColor = 0x00000000;
    // Zero is an allowed size and must not fall back to the default of 1 point.
    c.TileBorderSize = {0, muPixel};
    c.TileBorderColor = 0xFF0000FF;
    c.TileOverSize = 12.5;
    c.TilePreview = false;
    c.ShowSelected = false;
    c.ShowLocalized = false;
    c.RenderQuality = rqStandard;
    c.PixelZoom = 0.3;
    c.PointZoom = 7.5;
    return c;
}

// A manager holding Cfg, through a store of its own.
std::shared_ptr<TPrintMgr> Holding(const TPrintCfgRec& Cfg)
{
    // The manager takes a record only from a store: write the keys by hand
    // once, as another program version would have written them.
    const auto store = TMapCfgStorage::Create();
    // A section name unlike the usual one, which shows that the manager reads the section it is
    // given and not a fixed one.
    const QString p = u("P");
    store->WriteColor(p, u("BackgroundColor"), Cfg.BackgroundColor);
    store->WriteColor(p, u("ErrorColor"), Cfg.ErrorColor);
    store->WriteColor(p, u("ConflictColor"), Cfg.ConflictColor);
    store->WriteBoolean(p, u("ResolveConflict"), Cfg.ResolveConflict);
    store->WriteBoolean(p, u("Saturated"), Cfg.Saturated);
    store->WriteBoolean(p, u("Monochrome"), Cfg.Monochrome);
    store->WriteMapSize(p, u("BorderSize"), Cfg.BorderSize);
    store->WriteColor(p, u("BorderColor"), Cfg.BorderColor);
    store->WriteInteger(p, u("BorderFillingHatchStyle"), Cfg.BorderFillingHatchStyle);
    store->WriteColor(p, u("BorderFillingColor"), Cfg.BorderFillingColor);
    store->WriteMapSize(p, u("TileBorderSize"), Cfg.TileBorderSize);
    store->WriteColor(p, u("TileBorderColor"), Cfg.TileBorderColor);
    store->WriteFloat(p, u("TileOverSize"), Cfg.TileOverSize);
    store->WriteBoolean(p, u("TilePreview"), Cfg.TilePreview);
    store->WriteBoolean(p, u("ShowSelected"), Cfg.ShowSelected);
    store->WriteBoolean(p, u("ShowLocalized"), Cfg.ShowLocalized);
    store->WriteByte(p, u("RenderQuality"), Cfg.RenderQuality);
    store->WriteFloat(p, u("PixelZoom"), Cfg.PixelZoom);
    store->WriteFloat(p, u("PointZoom"), Cfg.PointZoom);
    // The store can go once the record is loaded: the manager returned here is only asked for its
    // own copy through Cfg or told to save into another store.
    auto print = std::make_shared<TPrintMgr>();
    print->LoadConfiguration(store, p);
    return print;
}

TEST(PrintMgrCfg, TheNineteenKeysRoundTrip)
{
    const TPrintCfgRec changed = Changed();
    const auto print = Holding(changed);
    // Checked first, because if loading had lost a value, the round trip below would only compare
    // that loss with itself.
    ASSERT_EQ(print->Cfg(), changed);
    const auto store = TMapCfgStorage::Create();
    // Saved under another section than it was loaded from, so the keys must follow the path passed
    // in.
    print->SaveConfiguration(store, u("Modes\\Print"));
    QStringList lines;
    store->GetStrings(lines);
    // The section's header and its nineteen keys.
    EXPECT_EQ(lines.value(0), u("[Modes\\Print]"));
    // One header and nineteen keys make 20 lines. A key saved twice under a new name or left out
    // changes the count, even if loading would hide it behind a default.
    EXPECT_EQ(lines.size(), 1 + 19) << lines.join(u("\n")).toStdString();
    // A second manager, so nothing can be left over from the one that saved.
    TPrintMgr again;
    again.LoadConfiguration(store, u("Modes\\Print"));
    EXPECT_EQ(again.Cfg(), changed);
}

TEST(PrintMgrCfg, MissingKeysTakeTheirDefaults)
{
    const auto store = TMapCfgStorage::Create();
    const QString p = u("Modes\\Print");
    // Only these two keys hold usable values; together with the quality below they make three of
    // the nineteen, and the other sixteen are absent.
    store->WriteColor(p, u("BorderColor"), 0x7F00FF00);
    store->WriteFloat(p, u("TileOverSize"), 12.5);
    // A quality the canvas does not know is no setting.
    store->WriteByte(p, u("RenderQuality"), 9);
    TPrintMgr print;
    print.LoadConfiguration(store, p);
    // A new record already holds the defaults, so setting the two fields describes the full
    // result. RenderQuality is left alone on purpose: the stored 9 has to give the default rqBest,
    // not 9.
    TPrintCfgRec expected;
    expected.BorderColor = 0x7F00FF00;
    expected.TileOverSize = 12.5;
    EXPECT_EQ(print.Cfg(), expected);
}

TEST(PrintMgrCfg, RegistersThePageTisk)
{
    TPrintMgr print;
    const auto reg = std::make_shared<TCfgRegRecorder>();
    // The first path is the section of the settings, by which the page is found again; the second
    // is the one shown to the user.
    print.RegisterConfiguration(reg, u("Modes\\Print"), u("Režimy\\Tisk"));
    const TRegisterFrame* frame = reg->Find(u("Modes\\Print"));
    // An ASSERT, because the frame is dereferenced from here on.
    ASSERT_NE(frame, nullptr);
    // The caption is the last part of the shown path and the description is the whole of it:
    // "Režimy\Tisk" gives "Tisk".
    EXPECT_EQ(frame->Caption, u("Tisk"));
    EXPECT_EQ(frame->Description, u("Režimy\\Tisk"));
    // One line for each control in the order of registration: its kind, its row and column, the
    // key, the label, the hint where there is one, then limits and the default. "Check 2,1"
    // therefore sits in row 2 beside the colour at "2,0". There are nineteen lines, one for each
    // key the manager saves, and the defaults repeat those of a fresh store, so a changed default
    // has to be changed here too.
    const QStringList expected{
        u("McColor 0,0 | BackgroundColor | Barva pozadí | Barva pozadí mapového okna | opaque | 0xFFFFFFFF"),
        u("McColor 1,0 | ErrorColor | Chybová barva | Barva, která se použije, když není k dispozici paleta | "
          "opaque | 0xFFFF0000"),
        u("McColor 2,0 | ConflictColor | Náhradní barva | Barva, která se použije, dojde-li ke schodností s barvou "
          "pozadí | opaque | 0xFF000000"),
        u("Check 2,1 | ResolveConflict | Použít | Pokud dojde ke schodnosti s barvou pozadí použít náhradní barvu | "
          "true"),
        u("Check 3,0 | Monochrome | Černobílý tisk | Černobílý / barevný tisk | false"),
        u("Check 3,1 | Saturated | Syté barvy | Zakázat průhledné barvy | false"),
        u("MapSize 4,0 | BorderSize | Rámeček oblasti | Velikost rámečku tiskové oblasti | zero or more | 1 pt"),
        u("McColor 5,0 | BorderColor | Barva rámečku oblasti | Barva rámečku tiskové oblasti | opacity | 0xFF000000"),
        u("HatchStyle 6,0 | BorderFillingHatchStyle | Vzorek výplně oblasti | Vzorek výplně tiskové oblasti | 0"),
        u("McColor 7,0 | BorderFillingColor | Barva výplně oblasti | Barva výplně tiskové oblasti | opacity | "
          "0x19C8C800"),
        u("MapSize 8,0 | TileBorderSize | Rámeček dlaždice | Velikost rámečku tiskové dlaždice | zero or more | "
          "1 pt"),
        u("McColor 9,0 | TileBorderColor | Barva rámečku dlaždice | Barva rámečku a čísla pořadí tiskové dlaždice | "
          "opacity | 0xFF000000"),
        u("Float 10,0 | TileOverSize | Přesah dlaždice | Přesah dlaždicového tisku | 0..1000 | step 5 | 1 dec | w60 | "
          "[mm] | 5"),
        u("Check 10,1 | TilePreview | Klad listů | Klad listů | true"),
        u("Check 11,0 | ShowSelected | Vybrané objekty | Zvýraznit vybrané objekty | true"),
        u("Check 11,1 | ShowLocalized | Vyhledané objekty | Zvýraznit vyhledané objekty | true"),
        u("Combo 12,0 | RenderQuality | Kvalita kreslení | Kvalita vyhlazování čar a fontů | standardní/vysoká | "
          "w100 | 1"),
        u("Float 13,0 | PixelZoom | Pixelové rozměry | Zvětšení pixelových rozměru čar a šraf | 0.1..10 | step 0.1 | "
          "1 dec | w60 | [x] | 1"),
        u("Float 13,1 | PointZoom | Bodové rozměry | Zvětšení bodových rozměru čar a šraf | 0.1..10 | step 0.1 | "
          "1 dec | w60 | [x] | 1"),
    };
    // RecordPage turns the registered frame into the same kind of lines, so a control that is
    // added, dropped, moved or relabelled fails the comparison.
    EXPECT_EQ(RecordPage(*frame), expected);
}

} // namespace printmgrtest
