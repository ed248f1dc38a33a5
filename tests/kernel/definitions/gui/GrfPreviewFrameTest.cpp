// The graphic object preview frame offscreen: the sample of each kind of
// object, the scale modes and their stored settings, the messages instead of
// a sample, the automatic extents, the host's object left as it was, the
// cache's preview definition never left behind, the image drawn only when
// what it shows changed, and definitions stored in a graphic file of a
// temporary store read through the real graphic-file cache.
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjDefTestSupport.h"
#include "kernel/definitions/ObjHatchDef.h"
#include "kernel/definitions/ObjLineDef.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/ObjPointDef.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/definitions/gui/GrfPreviewFrame.h"
#include "kernel/display/MapInterface.h"
#include "kernel/display/MapProjection.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/grffiles/GrfFileCfg.h"
#include "kernel/grffiles/GrfFixture.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/objects/DrawFakes.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjDimension.h"
#include "kernel/objects/ObjEllipse.h"
#include "kernel/objects/ObjPicture.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjText.h"
#include "support/LogCapture.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace grfpreviewframetest {

namespace {

using deftest::FrameBox;
using deftest::FrameLine;

// The position in this list is the colour number that the objects use, so 1 is red, and the pixel
// counts rely on it. The fake palette and the palette written by Store both take this order;
// moving an entry changes what Reddish finds.
const QList<uint32_t> Colors{0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
// Load, DrawnAlone and the save and load tests share this section. A key written under another
// name would not reach the frame, and it would fall back to its defaults.
const QString Section = QStringLiteral("Dialogs\\TestPreview");

// ---- services ------------------------------------------------------------------------------

// The paint service with the colours and resolution a test sets.
class TPaint : public TFakePaint
{
public:
    // The three getters read the fields at each call, so a test can change a field between two
    // paints and see whether the frame notices.
    uint32_t GetBackgroundColor() const override { return Background; }
    uint32_t GetErrorColor() const override { return Error; }
    double GetMonitorResolution() const override { return Resolution; }
    // Several checks depend on this grey. It is written out as 0xFFE8E8E8 where pixels are
    // compared with the background, and it lies between the limits of Dark and Light, so plain
    // background counts as neither.
    uint32_t Background = 0xFFE8E8E8u;
    // Not reddish, so that red pixels count only what the palette drew.
    uint32_t Error = 0xFF11EEEEu;
    // Pixels per inch. The expected scale of the hatch test is computed with 96, so that test
    // needs this value left alone.
    double Resolution = 96;
};

// Hands out definitions by kind and number and keeps a preview definition
// as the real cache does: it answers for its kind and number.
class TDefCache : public TStandInGrfCache
{
public:
    std::shared_ptr<INVObject> GetPreviewDef() override { return PreviewDef; }
    void SetPreviewDef(const std::shared_ptr<INVObject>& Value) override { PreviewDef = Value; }
    // The preview definition is tried first and returned before the table is noted, so
    // SymbolTables holds no lookup that it answered. The table has no influence on what is found:
    // a definition in Defs is returned for any table, and a test learns from SymbolTables which
    // one was asked.
    std::shared_ptr<INVObject> CreateDefinition(TLayerType, const TIdaFullName& Table, uint8_t Kind, int32_t,
                                                int32_t Number, bool) override
    {
        // Both kind and number must match. A hatch offered as preview definition therefore doesn't
        // answer for a point symbol of the same number.
        if (PreviewDef && PreviewDef->GetKind() == Kind && PreviewDef->GetNumber() == Number)
            return PreviewDef;
        // 134 is the kind under which the tests store Symbol(). The table is noted before the
        // lookup, so a symbol that isn't found leaves its table here too.
        if (Kind == 134)
            SymbolTables << Table.AsString();
        // An unknown key gives a null pointer, which is how the message tests get their absent
        // definitions.
        return Defs.value(Kind * 1000 + Number);
    }
    // The key is kind * 1000 + number, so symbol 5 of kind 134 sits under 134005. Numbers have to
    // stay below 1000, or they would run into the next kind.
    QMap<int, INVObjectPtr> Defs;
    INVObjectPtr PreviewDef;
    // The tables that point definitions were asked of.
    QStringList SymbolTables;
};

// An application that has registered the styles named in Registered.
class TStyleApp : public TFakeGrfApp
{
public:
    // Just the name decides; the other two arguments are ignored. A style can thus be known to the
    // application without being in the styles table.
    bool RegStyleExists(int32_t, const QString& Name, uint8_t) override { return Registered.contains(Name); }
    QStringList Registered;
};

// The active map window: its view of a given scale.
class TWindow : public IMapWindow
{
public:
    // Kept as the concrete class so that a test can call SetProjection on it. GetProjection hands
    // out the same object, so a new scale is visible to the frame without the window being
    // replaced.
    std::shared_ptr<TMapProjection> View = std::make_shared<TMapProjection>(100, 100);
    TWinID GetWinID() const override { return 0; }
    IMapProjectionPtr GetProjection() const override { return View; }
    void RedrawMap() override {}
    void RedrawModes() override {}
    void Memory(const QString&, int, TWindowZoom) override {}
};
class TWindows : public IMapWindows
{
public:
    // Null until a test sets it, which stands for an application with no map window active.
    IMapWindowPtr Active;
    // The same window is returned for every id, null included while Active is null.
    IMapWindowPtr GetWindow(TWinID) const override { return Active; }
    IMapWindowPtr GetActiveWindow() const override { return Active; }
    void RedrawModes() override {}
};
class TGui : public IMapGUI
{
public:
    std::shared_ptr<TWindows> Windows = std::make_shared<TWindows>();
    void RefreshCfg() override {}
    IMapWindowsPtr GetMapWindows() override { return Windows; }
};

// A line that counts its drawings, or throws at drawing when told to.
struct TDrawLog
{
    // Counts the calls of Draw, those that go on to throw included.
    int Draws = 0;
    bool Throw = false;
};
class TWatchedLine : public TObjLine
{
public:
    // Held by pointer so that a line and the copies made from it share one log. The test can then
    // read the count, or set Throw, through its own object even when a copy is the one drawn.
    std::shared_ptr<TDrawLog> Log = std::make_shared<TDrawLog>();
    void Draw(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) override
    {
        // Counted before the throw, so a failed drawing is a drawing as well.
        ++Log->Draws;
        if (Log->Throw)
            throw Exception(QStringLiteral("kreslení selhalo"));
        // The line is really drawn, so the frame goes through the same steps as with an ordinary
        // line.
        TObjLine::Draw(MC, Cfg, Mode);
    }

protected:
    // Makes an instance made from a watched line a watched line again. Without the override a copy
    // would draw without being counted and would never throw.
    IMapObjectPtr NewInstance() const override
    {
        auto Copy = NewMapObject<TWatchedLine>();
        // The pointer is passed on, not the contents. With a log of its own a copy would count
        // where the test doesn't look.
        Copy->Log = Log;
        return Copy;
    }
};

// ---- helpers -------------------------------------------------------------------------------

// The object's stored form, to see that nothing of it changed.
QByteArray Bytes(IGrfObject& Obj)
{
    // The tests call this before and after a preview and compare the two results, so a value the
    // frame set on the host's object and didn't put back shows up as a difference, provided it is
    // one that the object stores.
    TMemoryIStream Data;
    Obj.SaveToDataDyn(Data);
    return Data.Data();
}

// Smoothed edges count when red covers a little more than half of the pixel. An even blend of red
// with the background E8 has green and blue at 116, just over the limit of 110, and is left out.
bool Reddish(QRgb p) { return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110; }

// Near black, and lighter than the background.
bool Dark(QRgb p) { return qRed(p) < 0x80 && qGreen(p) < 0x80 && qBlue(p) < 0x80; }
// The limit is two steps above the background's E8. A lower one would count the whole background
// as light.
bool Light(QRgb p) { return qRed(p) > 0xEA && qGreen(p) > 0xEA && qBlue(p) > 0xEA; }

// The pixels of the 9 x 9 square about (X, Y) that Is accepts.
int CountAround(const QImage& Image, int X, int Y, bool (*Is)(QRgb))
{
    int n = 0;
    // The bounds run from -4 to +4, which makes 9 pixels each way. Near an edge the square reaches
    // outside the image, so valid() has to be asked before pixel().
    for (int y = Y - 4; y <= Y + 4; ++y)
        for (int x = X - 4; x <= X + 4; ++x)
            n += Image.valid(x, y) && Is(Image.pixel(x, y));
    return n;
}

// The pixels that differ from Color, and their bounding box.
int CountOther(const QImage& Image, uint32_t Color, QRect* Box = nullptr)
{
    int n = 0;
    // Starts as a null rectangle, and uniting that with a pixel gives the pixel itself. If no
    // pixel differs, the caller receives a null box.
    QRect r;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Image.pixel(x, y) != Color) {
                ++n;
                r |= QRect(x, y, 1, 1);
            }
    if (Box)
        *Box = r;
    return n;
}

// ---- fixture -------------------------------------------------------------------------------

// A registry of the paint service, a layer manager whose graphic-file layer
// draws the objects of the test table with the palette black, red, green,
// blue and zooms 1, a definitions cache and the GUI registry; the frame
// shown offscreen at its form's size. The registry before is put back.
class PreviewWorld
{
public:
    // The body can replace Map at once because FOldMap took the previous registry while the
    // members were initialised. The services are registered before the frame is created, so they
    // are in place from its first use of the registry.
    PreviewWorld()
    {
        Map = TMapInterface::Create();
        Map->SetIda(std::make_shared<TidaManager>());
        Map->SetPaint(Paint);
        Map->SetLayers(Layers);
        Map->SetGRFCache(Cache);
        Map->SetGUI(Gui);
        Layers->Grf->App = App;
        TGrfDrawCfg& D = Layers->Grf->GrfCfg->DrawCfg;
        // The same table that Obj() gives to its objects, so that an object and the layer's
        // drawing settings belong together.
        D.Table = Table;
        D.Palette = std::make_shared<TFakePalette>(Colors);
        D.Obj = TGrfFileCfg::DefaultObjectCfg();
        Frame.reset(TxFrame::Create<TGrfPreviewFrame>(nullptr));
        Frame->show();
        // Paint events come once the window is exposed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Frame.get()));
    }
    // The frame goes first, while the registry it worked with is still in place; then the previous
    // registry returns.
    ~PreviewWorld()
    {
        Frame.reset();
        Map = FOldMap;
    }
    // A copy would put the previous registry back a second time, at a moment when another world
    // might be in use.
    PreviewWorld(const PreviewWorld&) = delete;
    PreviewWorld& operator=(const PreviewWorld&) = delete;

    // Loads the settings written by Store into the frame.
    void Load(const std::function<void(TMapCfgStorage&)>& Store = {})
    {
        // A new storage for each call, so nothing carries over from an earlier one. Keys that
        // Store doesn't write take the frame's defaults, which the tests rely on: automatic scale,
        // scale bar shown, and 200 as the fixed scale.
        const auto Cfg = TMapCfgStorage::Create();
        // With no argument the function is empty, and calling it would throw.
        if (Store)
            Store(*Cfg);
        Frame->LoadConfiguration(Cfg, Section);
    }
    template <class T>
    std::shared_ptr<T> Obj() const
    {
        auto o = NewMapObject<T>();
        // The layer type and the table lead from the object to the layer configured in the
        // constructor, and so to its palette, styles and links.
        o->SetLayerType(ltGrf);
        o->SetTable(Table);
        return o;
    }
    // Another frame loaded the same way, to draw a reference sample.
    QImage DrawnAlone(const IGrfObjectPtr& Obj, bool AllowLabel, bool ShowLabel)
    {
        // The size and the settings not written here are the defaults, so the image can be
        // compared pixel by pixel with that of a world that used a plain Load().
        std::unique_ptr<TGrfPreviewFrame> Other(TxFrame::Create<TGrfPreviewFrame>(nullptr));
        // This must come before LoadConfiguration: a frame without the label switch leaves the
        // stored ShowLabel unread.
        Other->SetAllowShowLabel(AllowLabel);
        const auto Cfg = TMapCfgStorage::Create();
        Cfg->WriteBoolean(Section, QStringLiteral("ShowLabel"), ShowLabel);
        Other->LoadConfiguration(Cfg, Section);
        Other->show();
        Other->Preview(Obj);
        // Returned by value, so the image outlives the frame, which is destroyed at the end of
        // this function.
        return Other->Bitmap();
    }

    const TIdaFullName Table = TIdaFullName::Make(QStringLiteral("GrfData"), QStringLiteral("Mapa"), QString());
    std::shared_ptr<TPaint> Paint = std::make_shared<TPaint>();
    std::shared_ptr<TFakeLayers> Layers = std::make_shared<TFakeLayers>();
    std::shared_ptr<TDefCache> Cache = std::make_shared<TDefCache>();
    std::shared_ptr<TGui> Gui = std::make_shared<TGui>();
    std::shared_ptr<TStyleApp> App = std::make_shared<TStyleApp>();
    std::unique_ptr<TGrfPreviewFrame> Frame;

private:
    // Initialised from the global Map before the constructor's body runs. Assigned any later, it
    // would hold the test's own registry, and the previous one would be lost.
    IMapInterfacePtr FOldMap = Map;
};

// A point symbol 40 x 40 m: a cross of red lines and a green box.
std::shared_ptr<tObjPointDef> Symbol(int32_t Number)
{
    auto Def = NewMapObject<tObjPointDef>();
    Def->SetNumber(Number);
    // The four sides are measured from the symbol's origin, so 20 + 20 gives the 40 m each way
    // that the extent checks expect.
    Def->SetLeft(20);
    Def->SetRight(20);
    Def->SetTop(20);
    Def->SetBottom(20);
    Def->ObjectAdd(FrameLine({{-20, 0}, {20, 0}}, 1));
    Def->ObjectAdd(FrameLine({{0, -20}, {0, 20}}, 1));
    Def->ObjectAdd(FrameBox(5, 5, 15, 15, 2, 2));
    return Def;
}

// A hatch tile Width x Height with one red diagonal.
std::shared_ptr<TObjHatchDef> Hatch(int32_t Number, float Width, float Height)
{
    auto Def = NewMapObject<TObjHatchDef>();
    Def->SetNumber(Number);
    Def->SetWidth(Width);
    Def->SetHeight(Height);
    // The diagonal runs from corner to corner, so a tile of any size shows some red and RedPixels
    // has something to count.
    Def->ObjectAdd(FrameLine({{0, 0}, {Width, Height}}, 1));
    return Def;
}

// ---- the edge cases, one table -------------------------------------------------------------

struct EdgeCase
{
    // Becomes part of the test's name as well, so it has to be unique in its table and made of
    // letters, digits and underscores.
    const char* Name;
    // Settings, then the host's object; the check sees the frame after
    // the preview.
    std::function<void(PreviewWorld&)> Prepare;
    // Runs after Prepare, so the settings are loaded and the cache is filled by then.
    std::function<IGrfObjectPtr(PreviewWorld&)> Object;
    std::function<void(PreviewWorld&, const IGrfObjectPtr&)> Check;
};
// GoogleTest finds this by the namespace of EdgeCase and prints the name in its reports instead of
// the raw bytes of the structure.
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.Name; }

class PreviewEdgeCases : public testing::TestWithParam<EdgeCase>
{
};

// The order matters: the stored form is taken after the object is complete and before the preview,
// and compared after the check, so that whatever the check makes the frame do is covered too.
TEST_P(PreviewEdgeCases, DrawnOffscreenWithTheHostObjectUnchanged)
{
    const EdgeCase& c = GetParam();
    PreviewWorld W;
    c.Prepare(W);
    const IGrfObjectPtr Obj = c.Object(W);
    const QByteArray Before = Bytes(*Obj);
    W.Frame->Preview(Obj);
    // The checks address fixed pixels, such as row 112 as the middle one, so a frame of another
    // size ends the test here.
    ASSERT_EQ(W.Frame->Bitmap().size(), QSize(481, 226));
    c.Check(W, Obj);
    EXPECT_EQ(Bytes(*Obj), Before);
}

const EdgeCase EdgeCases[] = {
    {"ViewScaleWinsOverAutoScale",
     [](PreviewWorld& W) {
         auto Window = std::make_shared<TWindow>();
         // The fourth value is not used by this case; the third, 2500, is the scale that the frame
         // has to show.
         Window->View->SetProjection(96, TMapCoordF(500, 500), 2500, 0);
         W.Gui->Windows->Active = Window;
         W.Load([](TMapCfgStorage& Cfg) {
             Cfg.WriteBoolean(Section, QStringLiteral("AutoScale"), true);
             Cfg.WriteBoolean(Section, QStringLiteral("ViewScale"), true);
         });
     },
     [](PreviewWorld& W) -> IGrfObjectPtr { return W.Obj<TObjLine>(); },
     [](PreviewWorld& W, const IGrfObjectPtr&) {
         // The two modes exclude each other in the menu, yet the storage can hold both as true.
         // The map window's scale is then the one chosen.
         EXPECT_TRUE(W.Frame->ViewScaleMnu->isChecked());
         EXPECT_FALSE(W.Frame->AutoScaleMnu->isChecked());
         EXPECT_DOUBLE_EQ(W.Frame->ShownScale(), 2500);
     }},
    {"StoredScaleWithoutItem",
     [](PreviewWorld& W) {
         W.Load([](TMapCfgStorage& Cfg) {
             // There is no menu item for 1:300. The value must survive all the same, with no item
             // checked, and not be rounded to 1:200 or 1:500.
             Cfg.WriteInteger(Section, QStringLiteral("Scale"), 300);
             Cfg.WriteBoolean(Section, QStringLiteral("AutoScale"), false);
         });
     },
     [](PreviewWorld& W) -> IGrfObjectPtr { return W.Obj<TObjLine>(); },
     [](PreviewWorld& W, const IGrfObjectPtr&) {
         EXPECT_EQ(W.Frame->ModeGroup->checkedAction(), nullptr);
         EXPECT_EQ(W.Frame->Scale(), 300);
         EXPECT_DOUBLE_EQ(W.Frame->ShownScale(), 300);
     }},
    {"SymbolInPrinterPoints",
     [](PreviewWorld& W) {
         W.Cache->Defs.insert(134 * 1000 + 5, Symbol(5));
         W.Load();
     },
     [](PreviewWorld& W) -> IGrfObjectPtr {
         auto P = W.Obj<TObjPoint>();
         P->SetDefNumber(5);
         P->SetUnits(muPoint);
         return P;
     },
     [](PreviewWorld& W, const IGrfObjectPtr&) {
         // Fitted as 40 x 40 m, not as 40 pt (14 mm), with a bar in points.
         const TMapRectF R = W.Frame->ShownExtent();
         // The map's Y runs across the frame and its X along the height, here and in the other
         // extent checks, so the Y difference is the width shown.
         EXPECT_NEAR(R.P2.Y - R.P1.Y, 40, 1);
         EXPECT_NEAR(R.P2.X - R.P1.X, 40, 1);
         EXPECT_EQ(W.Frame->ShownUnits(), muPoint);
         EXPECT_TRUE(W.Frame->ShownMessage().isEmpty());
         // Counted on the middle row, where the horizontal stroke lies. The 40 m of the symbol
         // have to fit into 226 px of height, so the stroke can't be much longer than that, and
         // 120 asks for more than half of it.
         int Red = 0;
         for (int x = 0; x < 481; ++x)
             Red += Reddish(W.Frame->Bitmap().pixel(x, 112));
         // The horizontal stroke of the cross spans most of the fitted view.
         EXPECT_GT(Red, 120);
     }},
    {"LineWithoutVertices",
     [](PreviewWorld& W) {
         W.Load([](TMapCfgStorage& Cfg) { Cfg.WriteBoolean(Section, QStringLiteral("AutoScale"), false); });
     },
     [](PreviewWorld& W) -> IGrfObjectPtr {
         auto L = W.Obj<TObjLine>();
         L->SetLineColor(1);
         // A width in pixels doesn't depend on the scale, and 3 px leave the middle row fully red
         // even where the edges are smoothed.
         L->SetLineWidth({3, muPixel});
         return L;
     },
     [](PreviewWorld& W, const IGrfObjectPtr&) {
         const QImage& I = W.Frame->Bitmap();
         // 80 % of 481 px from x 48 to 432 on the middle row.
         for (const int x : {60, 150, 240, 330, 420})
             EXPECT_TRUE(Reddish(I.pixel(x, 112))) << x;
         // The ends beyond the sample: 481 * 0.8 is about 385 px, which leaves some 48 px free on
         // either side.
         for (const int x : {5, 30, 450, 475})
             EXPECT_FALSE(Reddish(I.pixel(x, 112))) << x;
         // The marks, smoothed: dark crosses with a light shadow at the
         // two vertices, none between them.
         for (const int x : {48, 432}) {
             EXPECT_GE(CountAround(I, x, 112, Dark), 4) << x;
             EXPECT_GE(CountAround(I, x, 112, Light), 2) << x;
         }
         // The red line itself doesn't disturb this count: its red is too high for Dark and its
         // green too low for Light. Anything found here would be a mark where there is no vertex.
         EXPECT_EQ(CountAround(I, 240, 112, Dark), 0);
         EXPECT_EQ(CountAround(I, 240, 112, Light), 0);
     }},
    {"EmptyTextShowsText", [](PreviewWorld& W) { W.Load(); },
     [](PreviewWorld& W) -> IGrfObjectPtr { return W.Obj<TObjText>(); },
     [](PreviewWorld& W, const IGrfObjectPtr&) {
         // The expected picture is produced by a second frame from an object that has the text
         // set, so the check doesn't depend on the font of the machine.
         auto Named = W.Obj<TObjText>();
         Named->SetText(QStringLiteral("Text"));
         EXPECT_TRUE(W.Frame->Bitmap() == W.DrawnAlone(Named, false, false));
         // The counter-check: another text must give another image. Without it the comparison
         // above would also pass if no text were drawn at all.
         Named->SetText(QStringLiteral("Jiný"));
         EXPECT_FALSE(W.Frame->Bitmap() == W.DrawnAlone(Named, false, false));
     }},
    {"MissingLabelShowsPopiska",
     [](PreviewWorld& W) {
         // Called before Load, for the same reason as in DrawnAlone.
         W.Frame->SetAllowShowLabel(true);
         W.Load();
     },
     [](PreviewWorld& W) -> IGrfObjectPtr {
         auto L = W.Obj<TObjLine>();
         L->SetLineColor(1);
         return L;
     },
     [](PreviewWorld& W, const IGrfObjectPtr&) {
         // The same line with the label written out. It has to match the host's line, which has
         // none, and to differ once the label is switched off, which proves that a label is drawn.
         auto Labelled = W.Obj<TObjLine>();
         Labelled->SetLineColor(1);
         Labelled->SetLabelText(0, QStringLiteral("popiska"));
         EXPECT_TRUE(W.Frame->Bitmap() == W.DrawnAlone(Labelled, true, true));
         EXPECT_FALSE(W.Frame->Bitmap() == W.DrawnAlone(Labelled, true, false));
     }},
    {"GroupShowsOnlyBackground",
     [](PreviewWorld& W) {
         // The scale bar is turned off so that a single pixel other than the background is enough
         // to fail the check.
         W.Load([](TMapCfgStorage& Cfg) { Cfg.WriteBoolean(Section, QStringLiteral("ShowScale"), false); });
     },
     [](PreviewWorld& W) -> IGrfObjectPtr {
         auto G = W.Obj<tObjGroup>();
         // The group isn't empty, so a blank image can't be put down to a lack of content.
         G->ObjectAdd(FrameLine({{-5, 0}, {5, 0}}, 1));
         return G;
     },
     [](PreviewWorld& W, const IGrfObjectPtr&) {
         EXPECT_EQ(CountOther(W.Frame->Bitmap(), 0xFFE8E8E8u), 0);
         EXPECT_DOUBLE_EQ(W.Frame->ShownScale(), 1);
     }},
    {"GroupWithScaleBar", [](PreviewWorld& W) { W.Load(); },
     [](PreviewWorld& W) -> IGrfObjectPtr {
         auto G = W.Obj<tObjGroup>();
         G->ObjectAdd(FrameLine({{-5, 0}, {5, 0}}, 1));
         return G;
     },
     [](PreviewWorld& W, const IGrfObjectPtr&) {
         QRect Box;
         EXPECT_GT(CountOther(W.Frame->Bitmap(), 0xFFE8E8E8u, &Box), 100);
         // Only the bar: at most 120 px long, 10 px in from the right (its
         // shade reaching a twentieth of its length further) and ending at
         // the bottom.
         EXPECT_GE(Box.left(), 481 - 10 - 130);
         // A twentieth of 120 px is 6 px, so 8 leaves 2 px over and the limit is column 479. On
         // the left the limit is 481 - 10 - 130 = 341.
         EXPECT_LE(Box.right(), 481 - 10 + 8);
         EXPECT_GE(Box.top(), 226 - 30 - 2);
     }},
};
INSTANTIATE_TEST_SUITE_P(Cases, PreviewEdgeCases, testing::ValuesIn(EdgeCases),
                         [](const testing::TestParamInfo<EdgeCase>& i) { return std::string(i.param.Name); });

// ---- the samples of the other kinds --------------------------------------------------------

// Red pixels in the 7 x 7 square about (X, Y).
int RedAround(const QImage& Image, int X, int Y)
{
    // Like CountAround, but with a smaller square, which places an outline within 3 px of the
    // expected point.
    int n = 0;
    for (int y = Y - 3; y <= Y + 3; ++y)
        for (int x = X - 3; x <= X + 3; ++x)
            n += Image.valid(x, y) && Reddish(Image.pixel(x, y));
    return n;
}

struct KindCase
{
    const char* Name;
    // False gives the sample a fixed scale, so a shape without a size of its own has to fill the
    // view. True makes the frame work out an extent, which the check then reads.
    bool AutoScale;
    std::function<IGrfObjectPtr(PreviewWorld&)> Object;
    std::function<void(PreviewWorld&)> Check;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.Name; }

class PreviewKinds : public testing::TestWithParam<KindCase>
{
};

TEST_P(PreviewKinds, SampleGeometry)
{
    const KindCase& c = GetParam();
    PreviewWorld W;
    const bool Auto = c.AutoScale;
    // The scale bar is off in all these cases, so its pixels can't be taken for a part of the
    // sample.
    W.Load([Auto](TMapCfgStorage& Cfg) {
        Cfg.WriteBoolean(Section, QStringLiteral("AutoScale"), Auto);
        Cfg.WriteBoolean(Section, QStringLiteral("ShowScale"), false);
    });
    // Made after Load. The picture case also hands its sample picture to the frame in here, which
    // has to happen before Preview.
    const IGrfObjectPtr Obj = c.Object(W);
    const QByteArray Before = Bytes(*Obj);
    W.Frame->Preview(Obj);
    EXPECT_TRUE(W.Frame->ShownMessage().isEmpty());
    c.Check(W);
    EXPECT_EQ(Bytes(*Obj), Before);
}

const KindCase KindCases[] = {
    {"EllipseWithoutAxesSpansTheView", false,
     [](PreviewWorld& W) -> IGrfObjectPtr {
         auto E = W.Obj<tObjEllipse>();
         E->SetOutlineColor(1);
         E->SetOutlineWidth({2, muPixel});
         return E;
     },
     [](PreviewWorld& W) {
         // In numbers: 481 * 0.8 leaves columns 48 to 432, and 226 * 0.8 leaves rows 22 to 203.
         // The four points are the ends of the two axes.
         const QImage& I = W.Frame->Bitmap();
         // 80 % of the width and of the height about the middle.
         for (const QPoint p : {QPoint(48, 112), QPoint(432, 112), QPoint(240, 22), QPoint(240, 203)})
             EXPECT_GT(RedAround(I, p.x(), p.y()), 0) << p.x() << "," << p.y();
         // No red in the middle shows that an outline is drawn and no filling; column 20 lies
         // outside the 80 %.
         EXPECT_EQ(RedAround(I, 240, 112), 0);
         EXPECT_EQ(RedAround(I, 20, 112), 0);
     }},
    {"EllipseWithAxesFitsItsOutline", true,
     [](PreviewWorld& W) -> IGrfObjectPtr {
         auto E = W.Obj<tObjEllipse>();
         // Unlocked before the axes are set, so that 5 and 3 can stand side by side.
         E->SetLockAxes(false);
         E->SetAxisB(5);
         E->SetAxisA(3);
         return E;
     },
     [](PreviewWorld& W) {
         const TMapRectF R = W.Frame->ShownExtent();
         // The axes are half lengths: 2 * 5 = 10 m across and 2 * 3 = 6 m along the height.
         EXPECT_NEAR(R.P2.Y - R.P1.Y, 10, 0.1);
         EXPECT_NEAR(R.P2.X - R.P1.X, 6, 0.1);
         // The sample is centred on DefOrigin, not on a position of the host's object.
         EXPECT_NEAR((R.P1.Y + R.P2.Y) / 2, DefOrigin.Y, 1e-6);
         EXPECT_EQ(W.Frame->ShownUnits(), muMeter);
     }},
    {"DimensionMarksItsEnds", true,
     [](PreviewWorld& W) -> IGrfObjectPtr { return W.Obj<TObjDimension>(); },
     [](PreviewWorld& W) {
         // Ten font heights of 2 m each way.
         const TMapRectF R = W.Frame->ShownExtent();
         EXPECT_DOUBLE_EQ(R.P2.Y - R.P1.Y, 20);
         EXPECT_DOUBLE_EQ(R.P2.X - R.P1.X, 20);
         // The row checked below is 158: the middle at about 113 plus a fifth of 226, which is 45.
         // The columns are 40 % of 481, or 192 px, to either side of 240.
         const QImage& I = W.Frame->Bitmap();
         // PointA and PointB: 40 % of the width either side, a fifth of
         // the height below the middle.
         for (const int x : {48, 432})
             EXPECT_GE(CountAround(I, x, 158, Dark), 4) << x;
     }},
    {"PictureTakesTheSamplePicture", true,
     [](PreviewWorld& W) -> IGrfObjectPtr {
         QImage Sample(60, 40, QImage::Format_RGB32);
         Sample.fill(QColor(0, 0, 255));
         W.Frame->SetPreviewPicture(Sample);
         return W.Obj<TObjPicture>();
     },
     [](PreviewWorld& W) {
         const TMapRectF R = W.Frame->ShownExtent();
         EXPECT_DOUBLE_EQ(R.P2.Y - R.P1.Y, 12);
         EXPECT_DOUBLE_EQ(R.P2.X - R.P1.X, 8);
         // The blue picture, 80 % of the height and as wide as the hidden
         // picture control's proportions (145 x 97) make it.
         QRect Box;
         // The box is gathered from pixels that are strongly blue and have little red. The grey
         // background has a high blue too, and its red of E8 is what keeps it out.
         const QImage& I = W.Frame->Bitmap();
         for (int y = 0; y < I.height(); ++y)
             for (int x = 0; x < I.width(); ++x)
                 if (qBlue(I.pixel(x, y)) > 200 && qRed(I.pixel(x, y)) < 60)
                     Box |= QRect(x, y, 1, 1);
         // 0.8 * 226 is about 181 px of height, and with the proportions 145 to 97 about 270 px of
         // width. The tolerance takes in the smoothed edges.
         EXPECT_NEAR(Box.height(), 0.8 * 226, 3);
         EXPECT_NEAR(Box.width(), 0.8 * 226 * 145 / 97, 4);
     }},
    {"ArcWithoutAxesSpansTheView", false,
     [](PreviewWorld& W) -> IGrfObjectPtr {
         auto A = W.Obj<tObjArc>();
         // With the end at a full turn the arc passes all four outermost points, so it can be
         // checked at the same places as the ellipse.
         A->SetEndAngle(2 * M_PI);
         A->SetLineColor(1);
         A->SetLineWidth({2, muPixel});
         return A;
     },
     [](PreviewWorld& W) {
         const QImage& I = W.Frame->Bitmap();
         for (const QPoint p : {QPoint(48, 112), QPoint(432, 112), QPoint(240, 22), QPoint(240, 203)})
             EXPECT_GT(RedAround(I, p.x(), p.y()), 0) << p.x() << "," << p.y();
     }},
};
INSTANTIATE_TEST_SUITE_P(Cases, PreviewKinds, testing::ValuesIn(KindCases),
                         [](const testing::TestParamInfo<KindCase>& i) { return std::string(i.param.Name); });

// ---- the messages --------------------------------------------------------------------------

struct MessageCase
{
    const char* Name;
    // May return null; that is the case of a host with no object to show.
    std::function<IGrfObjectPtr(PreviewWorld&)> Object;
    const char* Message; // empty: a sample is drawn
};
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.Name; }

class PreviewMessages : public testing::TestWithParam<MessageCase>
{
};

// Load() leaves the automatic scale on, and that matters: the frame needs the definition to work
// out the extent, so an absent one becomes a message.
TEST_P(PreviewMessages, ShownInsteadOfTheSample)
{
    const MessageCase& c = GetParam();
    PreviewWorld W;
    // An empty styles table, so a style name can be looked up in it and not be found. The
    // registered name isn't in it either; being known to the application is enough to avoid the
    // message.
    W.Layers->Grf->GrfCfg->DrawCfg.Styles = NewMapObject<TObjStyles>();
    W.App->Registered << QStringLiteral("Registrovaný");
    W.Load();
    W.Frame->Preview(c.Object(W));
    const QString Expected = QString::fromUtf8(c.Message);
    EXPECT_EQ(W.Frame->ShownMessage(), Expected);
    const QImage& I = W.Frame->Bitmap();
    // The message: the background and grey text only, opaque.
    int Text = 0, Coloured = 0;
    for (int y = 0; y < I.height(); ++y)
        for (int x = 0; x < I.width(); ++x) {
            const QRgb p = I.pixel(x, y);
            if (p == 0xFFE8E8E8u)
                continue;
            ++Text;
            // The grey of the text may differ by up to 16 between neighbouring channels, to allow
            // for font smoothing. A red pixel has 255 against 0 and counts as coloured.
            Coloured += qAlpha(p) != 255 || std::abs(qRed(p) - qGreen(p)) > 16 || std::abs(qGreen(p) - qBlue(p)) > 16;
        }
    if (Expected.isEmpty()) {
        // An empty message stands for a drawn sample, so an object in such a case needs a colour;
        // a black line would leave this count at zero.
        EXPECT_GT(Coloured, 0);
    } else {
        EXPECT_GT(Text, 50);
        EXPECT_EQ(Coloured, 0);
        // A scale of 0 is how the frame reports that no sample is shown.
        EXPECT_DOUBLE_EQ(W.Frame->ShownScale(), 0);
    }
}

const MessageCase MessageCases[] = {
    {"NoObject", [](PreviewWorld&) -> IGrfObjectPtr { return nullptr; }, "bez náhledu"},
    {"UnknownStyle",
     [](PreviewWorld& W) -> IGrfObjectPtr {
         auto L = W.Obj<TObjLine>();
         // Neither in the styles table nor among the registered names.
         L->SetStyle(0, QStringLiteral("Neznámý"));
         return L;
     },
     "styl nenalezen"},
    {"RegisteredStyle",
     [](PreviewWorld& W) -> IGrfObjectPtr {
         auto L = W.Obj<TObjLine>();
         L->SetLineColor(1);
         L->SetStyle(0, QStringLiteral("Registrovaný"));
         return L;
     },
     ""},
    {"MissingSymbol",
     [](PreviewWorld& W) -> IGrfObjectPtr {
         auto P = W.Obj<TObjPoint>();
         // The cache of this world holds no definitions, so any number would do here, as in the
         // two cases that follow.
         P->SetDefNumber(99);
         return P;
     },
     "definice nenalezena"},
    {"MissingUserLine",
     [](PreviewWorld& W) -> IGrfObjectPtr {
         auto L = W.Obj<TObjLine>();
         L->SetLineMode(dmCustom);
         L->SetCustomDefNumber(98);
         return L;
     },
     "definice nenalezena"},
    {"MissingHatch",
     [](PreviewWorld& W) -> IGrfObjectPtr {
         auto A = W.Obj<tObjArea>();
         A->SetFillingMode(dmCustom);
         A->SetCustomFillingDefNumber(97);
         return A;
     },
     "definice nenalezena"},
};
INSTANTIATE_TEST_SUITE_P(Cases, PreviewMessages, testing::ValuesIn(MessageCases),
                         [](const testing::TestParamInfo<MessageCase>& i) { return std::string(i.param.Name); });

// The counterpart of the message cases. With a fixed scale no extent has to be worked out from the
// definition, so the same absent symbol 99 gives no message.
TEST(PreviewFrame, MissingDefinitionIsNoMessageAtAFixedScale)
{
    PreviewWorld W;
    W.Load([](TMapCfgStorage& Cfg) { Cfg.WriteBoolean(Section, QStringLiteral("AutoScale"), false); });
    auto P = W.Obj<TObjPoint>();
    P->SetDefNumber(99);
    W.Frame->Preview(P);
    EXPECT_TRUE(W.Frame->ShownMessage().isEmpty());
    // 200 is the scale of a frame whose settings hold no Scale key.
    EXPECT_DOUBLE_EQ(W.Frame->ShownScale(), 200);
}

// ---- where definitions are looked up ------------------------------------------------------

struct LookupCase
{
    const char* Name;
    bool Styled;      // the point's look comes from a style of the styles table
    const char* Link; // the definition link of the point or of its style
    const char* Table; // the table asked, "database->table"
};
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.Name; }

class PreviewDefinitionLookup : public testing::TestWithParam<LookupCase>
{
};

// The symbol is found in any table, so all four cases draw it. What differs is the table that the
// frame asks, and that depends on whether the number comes from the point or from its style, and
// on whether a link is given.
TEST_P(PreviewDefinitionLookup, AsksTheTableOfTheLinkOrStyle)
{
    const LookupCase& c = GetParam();
    PreviewWorld W;
    TGrfDrawCfg& D = W.Layers->Grf->GrfCfg->DrawCfg;
    // Links for objects of the graphic file itself: an empty link means GrfData->Mapa, and Znacky
    // leads to Defs->Body.
    auto Links = NewMapObject<tObjLinkTable>();
    Links->SetTable(TIdaFullName::Make(QStringLiteral("GrfData"), QStringLiteral("Mapa"), QString()));
    Links->LinkAdd(QStringLiteral("Znacky"),
                   TIdaFullName::Make(QStringLiteral("Defs"), QStringLiteral("Body"), QString()));
    D.LinkTable = Links;
    // The styles have a link of the same name with another target. If the frame used the wrong
    // link table, the lookup would end in a different table and the case would fail.
    auto StyleLinks = NewMapObject<tObjLinkTable>();
    StyleLinks->SetTable(TIdaFullName::Make(QStringLiteral("Styly"), QStringLiteral("Vzory"), QString()));
    StyleLinks->LinkAdd(QStringLiteral("Znacky"),
                        TIdaFullName::Make(QStringLiteral("Styly"), QStringLiteral("Znacky"), QString()));
    D.StylesLinkTable = StyleLinks;
    auto Styles = NewMapObject<TObjStyles>();
    auto Look = NewMapObject<TObjPoint>();
    Look->SetDefNumber(5);
    Look->SetDefLink(QString::fromUtf8(c.Link));
    Styles->StyleWrite(QStringLiteral("Značka"), QString(), Look);
    D.Styles = Styles;
    W.Cache->Defs.insert(134 * 1000 + 5, Symbol(5));
    W.Load();
    auto P = W.Obj<TObjPoint>();
    if (c.Styled) {
        // The point gets no number and no link of its own, so both can come only from the style.
        P->SetStyle(0, QStringLiteral("Značka"));
    } else {
        P->SetDefNumber(5);
        P->SetDefLink(QString::fromUtf8(c.Link));
    }
    W.Frame->Preview(P);
    EXPECT_TRUE(W.Frame->ShownMessage().isEmpty());
    // first() needs a list that isn't empty, hence an assertion that ends the test.
    ASSERT_FALSE(W.Cache->SymbolTables.isEmpty());
    // Only the first lookup is compared; how many follow while the sample is drawn is left open.
    EXPECT_EQ(W.Cache->SymbolTables.first(), QString::fromUtf8(c.Table));
}

const LookupCase LookupCases[] = {
    {"OwnTable", false, "", "GrfData->Mapa"},
    {"Link", false, "Znacky", "Defs->Body"},
    {"StyleOwnTable", true, "", "Styly->Vzory"},
    {"StyleLink", true, "Znacky", "Styly->Znacky"},
};
INSTANTIATE_TEST_SUITE_P(Cases, PreviewDefinitionLookup, testing::ValuesIn(LookupCases),
                         [](const testing::TestParamInfo<LookupCase>& i) { return std::string(i.param.Name); });

// ---- automatic extents ---------------------------------------------------------------------

TEST(PreviewFrame, UserHatchExtentTakesTheTileHeightAcross)
{
    // The tile is 10 wide and 4 high, and the extent takes three of each: 30 across the frame and
    // 12 along its height. The unit is printer points, yet the extent keeps these numbers, as with
    // the point symbol.
    PreviewWorld W;
    W.Cache->Defs.insert(136 * 1000 + 7, Hatch(7, 10, 4));
    W.Load();
    auto A = W.Obj<tObjArea>();
    A->SetFillingMode(dmCustom);
    A->SetCustomFillingDefNumber(7);
    A->SetCustomFillingUnit(muPoint);
    W.Frame->Preview(A);
    const TMapRectF R = W.Frame->ShownExtent();
    // The scale checked at the end has a fifth more than this width: 30 * 1.2 = 36 m over 481 px,
    // which at 96 pixels per inch gives about 1:283.
    EXPECT_DOUBLE_EQ(R.P2.Y - R.P1.Y, 30);
    EXPECT_DOUBLE_EQ(R.P2.X - R.P1.X, 12);
    EXPECT_DOUBLE_EQ((R.P1.Y + R.P2.Y) / 2, DefOrigin.Y);
    EXPECT_DOUBLE_EQ((R.P1.X + R.P2.X) / 2, DefOrigin.X);
    EXPECT_EQ(W.Frame->ShownUnits(), muPoint);
    // The host's area must still have its own unit after the preview.
    EXPECT_EQ(A->GetCustomFillingUnit(), muPoint);
    // 36 m across 481 px: the width decides the scale.
    EXPECT_NEAR(W.Frame->ShownScale(), 96 * (36.0 / 481) / 0.0254, 1e-6);
}

// The length zoom applies to the start and end pieces as well: 2 * (3 * 20 + 4 + 2) = 132 across
// the frame. The width is the definition's 6 times 0.5, so 3.
TEST(PreviewFrame, UserLineExtentCoversThreePeriods)
{
    PreviewWorld W;
    auto Def = NewMapObject<TObjLineDef>();
    Def->SetNumber(6);
    Def->SetWidth(6);
    Def->SetLength(20);
    Def->SetStartLength(4);
    Def->SetEndLength(2);
    Def->ObjectAdd(FrameLine({{2, 0}, {14, 0}}, 1));
    W.Cache->Defs.insert(135 * 1000 + 6, Def);
    W.Load();
    auto L = W.Obj<TObjLine>();
    L->SetLineMode(dmCustom);
    L->SetCustomDefNumber(6);
    L->SetCustomZoomLength(2);
    L->SetCustomZoomWidth(0.5f);
    W.Frame->Preview(L);
    const TMapRectF R = W.Frame->ShownExtent();
    EXPECT_DOUBLE_EQ(R.P2.Y - R.P1.Y, 2 * (3 * 20 + 4 + 2));
    EXPECT_DOUBLE_EQ(R.P2.X - R.P1.X, 3);
}

// ---- the cache's preview definition --------------------------------------------------------

TEST(PreviewFrame, PreviewDefinitionServesTheDrawingAndIsPutBack)
{
    PreviewWorld W;
    const auto Real = TGrfCache::Create();
    // The real cache replaces the fake one after the frame was created, so the preview has to use
    // the cache registered at the time it draws.
    Map->SetGRFCache(Real);
    W.Load();
    auto A = W.Obj<tObjArea>();
    A->SetFillingMode(dmCustom);
    A->SetCustomFillingDefNumber(8);
    // The hatch exists nowhere but in this argument. Its number 8 has to equal the one set on the
    // area, or it wouldn't be found.
    W.Frame->Preview(A, Hatch(8, 5, 5));
    EXPECT_TRUE(W.Frame->ShownMessage().isEmpty());
    // Three tiles of 5 make 15, which proves that the extent was taken from the definition passed
    // in.
    EXPECT_DOUBLE_EQ(W.Frame->ShownExtent().P2.Y - W.Frame->ShownExtent().P1.Y, 15);
    // A definition left in the cache would go on answering for its kind and number in later
    // lookups.
    EXPECT_EQ(Real->GetPreviewDef(), nullptr);
    // Without it the hatch is not found anywhere.
    W.Frame->Preview(A);
    EXPECT_EQ(W.Frame->ShownMessage(), TGrfPreviewFrame::DefinitionNotFoundText);
}

// An exception while drawing takes two ways: Preview passes it on to its caller, while a paint
// event keeps it and writes it to the log. On both ways the cache must be left without a preview
// definition.
TEST(PreviewFrame, NoPreviewDefinitionLeftAfterADrawingThatThrows)
{
    PreviewWorld W;
    const auto Real = TGrfCache::Create();
    Map->SetGRFCache(Real);
    W.Load([](TMapCfgStorage& Cfg) { Cfg.WriteBoolean(Section, QStringLiteral("AutoScale"), false); });
    auto L = W.Obj<TWatchedLine>();
    // Set through the shared log, so it also holds for a copy of the line that the frame may draw.
    L->Log->Throw = true;
    EXPECT_THROW(W.Frame->Preview(L, Hatch(8, 5, 5)), Exception);
    EXPECT_EQ(Real->GetPreviewDef(), nullptr);
    // A paint event does not let it out: it logs it, and the frame still
    // paints after.
    karbo::test::LogCapture Capture;
    // repaint() paints before it returns, so the log can be read on the lines that follow.
    W.Frame->Paint->repaint();
    EXPECT_EQ(Real->GetPreviewDef(), nullptr);
    // Looks for the line among the others and doesn't compare the whole log, since more than one
    // paint may have failed.
    EXPECT_TRUE(Capture.Lines().contains(QStringLiteral("TGrfPreviewFrame: kreslení selhalo"))) <<
        Capture.Lines().join(u'|').toStdString();
    L->Log->Throw = false;
    // The same frame and the same line, now without the throw: the failures must not have left the
    // frame unable to draw.
    W.Frame->Preview(L);
    EXPECT_TRUE(W.Frame->ShownMessage().isEmpty());
}

// ---- drawn once, painted many times --------------------------------------------------------

TEST(PreviewFrame, PaintsCopyTheImageUntilWhatItShowsChanges)
{
    PreviewWorld W;
    auto Window = std::make_shared<TWindow>();
    Window->View->SetProjection(96, TMapCoordF(0, 0), 1000, 0);
    W.Gui->Windows->Active = Window;
    W.Load();
    auto L = W.Obj<TWatchedLine>();
    W.Frame->Preview(L);
    // Preview draws by itself, before any paint event. The later counts build on this 1, so the
    // test stops if it is wrong.
    ASSERT_EQ(L->Log->Draws, 1);
    // W.Frame->Paint is the widget that shows the image; W.Paint is the paint service whose
    // colours and resolution are changed further down.
    for (int i = 0; i < 5; ++i)
        W.Frame->Paint->repaint();
    EXPECT_EQ(L->Log->Draws, 1);
    // Another background, error colour or resolution of the paint service.
    W.Paint->Background = 0xFF203040u;
    W.Frame->Paint->repaint();
    EXPECT_EQ(L->Log->Draws, 2);
    EXPECT_EQ(W.Frame->Bitmap().pixel(2, 2), 0xFF203040u);
    W.Paint->Error = 0xFF00FF00u;
    W.Frame->Paint->repaint();
    W.Paint->Resolution = 120;
    W.Frame->Paint->repaint();
    // Two changes, two drawings: one for the error colour and one for the resolution, so 2 becomes
    // 4.
    EXPECT_EQ(L->Log->Draws, 4);
    // Another size.
    W.Frame->resize(300, 200);
    W.Frame->Paint->repaint();
    // Resizing and repainting together must cost a single drawing.
    EXPECT_EQ(L->Log->Draws, 5);
    EXPECT_EQ(W.Frame->Bitmap().size(), QSize(300, 200));
    // The active window's scale matters only in the map-window mode.
    Window->View->SetProjection(96, TMapCoordF(0, 0), 5000, 0);
    W.Frame->Paint->repaint();
    // The window's scale went from 1000 to 5000, but the frame is in automatic mode and doesn't
    // show it, so the image is kept.
    EXPECT_EQ(L->Log->Draws, 5);
    W.Frame->ViewScaleMnu->trigger();
    // Choosing the mode draws at once; no repaint is needed for the count to grow.
    EXPECT_EQ(L->Log->Draws, 6);
    EXPECT_DOUBLE_EQ(W.Frame->ShownScale(), 5000);
    Window->View->SetProjection(96, TMapCoordF(0, 0), 2000, 0);
    W.Frame->Paint->repaint();
    EXPECT_EQ(L->Log->Draws, 7);
    EXPECT_DOUBLE_EQ(W.Frame->ShownScale(), 2000);
    W.Frame->Paint->repaint();
    // The last repaint follows with nothing changed, so even in the map-window mode the image is
    // just copied.
    EXPECT_EQ(L->Log->Draws, 7);
}

TEST(PreviewFrame, FailedCopyIsLogged)
{
    PreviewWorld W;
    W.Load();
    W.Frame->Preview(W.Obj<TObjLine>());
    // Capturing starts after the preview, so the comparison with a single line covers the copying
    // alone.
    karbo::test::LogCapture Capture;
    // A painter that was never begun on a device can't draw, which makes the copy fail without any
    // damage to the frame's image.
    QPainter Inactive;
    EXPECT_FALSE(W.Frame->DrawCachedBitmap(Inactive));
    EXPECT_EQ(Capture.Lines(), QStringList{QStringLiteral("TGrfPreviewFrame: DrawCachedBitmap error")});
    QImage Target(481, 226, QImage::Format_ARGB32_Premultiplied);
    QPainter Active(&Target);
    EXPECT_TRUE(W.Frame->DrawCachedBitmap(Active));
}

// ---- menu and settings ---------------------------------------------------------------------

TEST(PreviewFrame, MenuItemsChooseTheScale)
{
    // Actions are triggered directly; the menu is never opened.
    PreviewWorld W;
    W.Load();
    // The order of the menu is checked along with the texts. The empty strings are the separators,
    // whose action has no text.
    const QStringList Captions{"Zobrazovat měřítko", "Zobrazovat popisku", "", "Automaticky",
                               "Podle mapového okna", "", "1:50000", "1:20000", "1:10000", "1:5000",
                               "1:2000", "1:1000", "1:500", "1:200", "1:100", "1: 50"};
    QStringList Shown;
    for (QAction* a : W.Frame->PreviewMnu->actions())
        Shown << a->text();
    EXPECT_EQ(Shown, Captions);
    EXPECT_EQ(W.Frame->AutoScaleMnu->toolTip(), QStringLiteral("Vybere měřítko podle velikosti definice"));
    auto L = W.Obj<TObjLine>();
    W.Frame->Preview(L);
    // The scale items are found by object name, so renaming one in the form makes this lookup
    // return null.
    auto* Scale1000 = W.Frame->findChild<QAction*>(QStringLiteral("Scale1000Mnu"));
    ASSERT_TRUE(Scale1000);
    Scale1000->trigger();
    EXPECT_EQ(W.Frame->Scale(), 1000);
    EXPECT_EQ(W.Frame->ModeGroup->checkedAction(), Scale1000);
    EXPECT_DOUBLE_EQ(W.Frame->ShownScale(), 1000);
    // Choosing the checked item again keeps it.
    Scale1000->trigger();
    EXPECT_TRUE(Scale1000->isChecked());
    W.Frame->AutoScaleMnu->trigger();
    W.Frame->AutoScaleMnu->trigger();
    EXPECT_TRUE(W.Frame->AutoScaleMnu->isChecked());
    EXPECT_FALSE(Scale1000->isChecked());
    // The fixed scale is remembered while the automatic mode is on.
    EXPECT_EQ(W.Frame->Scale(), 1000);
}

TEST(PreviewFrame, SettingsRoundTripThroughTheHostsSection)
{
    PreviewWorld W;
    W.Frame->SetAllowShowLabel(true);
    W.Load();
    EXPECT_TRUE(W.Frame->ShowLabelMnu->isVisible());
    // Triggering a scale item also leaves the automatic mode, which is why AutoScale is expected
    // as false in the storage.
    W.Frame->findChild<QAction*>(QStringLiteral("Scale5000Mnu"))->trigger();
    // Both switches are on by default, so one trigger turns each of them off.
    W.Frame->ShowScaleMnu->trigger();
    W.Frame->ShowLabelMnu->trigger();
    const auto Cfg = TMapCfgStorage::Create();
    W.Frame->SaveConfiguration(Cfg, Section);
    // The default passed here is true, so a key that was not written would fail the check. The
    // same holds for the next three, and for Scale with its default of 0.
    EXPECT_FALSE(Cfg->ReadBoolean(Section, QStringLiteral("ShowScale"), true));
    EXPECT_FALSE(Cfg->ReadBoolean(Section, QStringLiteral("ShowLabel"), true));
    EXPECT_FALSE(Cfg->ReadBoolean(Section, QStringLiteral("AutoScale"), true));
    EXPECT_FALSE(Cfg->ReadBoolean(Section, QStringLiteral("ViewScale"), true));
    EXPECT_EQ(Cfg->ReadInteger(Section, QStringLiteral("Scale"), 0), 5000);

    std::unique_ptr<TGrfPreviewFrame> Other(TxFrame::Create<TGrfPreviewFrame>(nullptr));
    Other->SetAllowShowLabel(true);
    Other->LoadConfiguration(Cfg, Section);
    EXPECT_FALSE(Other->ShowScaleMnu->isChecked());
    EXPECT_FALSE(Other->ShowLabelMnu->isChecked());
    EXPECT_EQ(Other->ModeGroup->checkedAction(), Other->findChild<QAction*>(QStringLiteral("Scale5000Mnu")));

    // A host without the label switch neither shows nor stores it.
    std::unique_ptr<TGrfPreviewFrame> NoLabel(TxFrame::Create<TGrfPreviewFrame>(nullptr));
    // The storage has ShowLabel as false from the first frame. This frame has no label switch and
    // must not take it over, so its hidden item stays checked.
    NoLabel->LoadConfiguration(Cfg, Section);
    EXPECT_FALSE(NoLabel->ShowLabelMnu->isVisible());
    EXPECT_TRUE(NoLabel->ShowLabelMnu->isChecked());
    // A fresh storage is needed, as Cfg already contains the ShowLabel key.
    const auto Saved = TMapCfgStorage::Create();
    NoLabel->SaveConfiguration(Saved, Section);
    EXPECT_FALSE(Saved->KeyExists(Section, QStringLiteral("ShowLabel")));
    EXPECT_TRUE(Saved->KeyExists(Section, QStringLiteral("ShowScale")));
}

// ---- definitions of a graphic file through the real cache ----------------------------------

class StoredDefinitionsPreview : public grftest::GrfFixture
{
protected:
    // The base comes first and the services after it, so that what is set on Map here isn't
    // replaced by the base's own set-up. No layer is given a palette here, unlike in PreviewWorld.
    void SetUp() override
    {
        GrfFixture::SetUp();
        ForgetReportedParameterErrors();
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        Map->SetPaint(std::make_shared<TPaint>());
        Map->SetGRFCache(Cache);
    }
    void TearDown() override
    {
        // The frame is destroyed before the base takes its world down.
        Frame.reset();
        ForgetReportedParameterErrors();
        GrfFixture::TearDown();
        // Registered once more after the base's TearDown, so tests that run later in the same
        // process find the classes in place.
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
    }

    // The palette and the three definitions written into the graphic file.
    void Store()
    {
        const IGrfFilePtr File = OpenFile();
        // A failed ASSERT leaves Store and not the calling test, which would go on and fail at its
        // own checks.
        ASSERT_TRUE(File);
        auto Palette = NewMapObject<TObjPalette>();
        // The order of adding gives the colour numbers, so 1 is red here as in the fake palette.
        for (const uint32_t c : Colors)
            Palette->ColorAdd(c, QString());
        auto Line = NewMapObject<TObjLineDef>();
        Line->SetNumber(6);
        Line->SetWidth(6);
        Line->SetLength(20);
        // No end length is set, so the extent expected later is 3 * 20 + 4 = 64.
        Line->SetStartLength(4);
        Line->ObjectAdd(FrameLine({{2, 0}, {14, 0}}, 1));
        for (const IMapObjectPtr& Def :
             {IMapObjectPtr(Palette), IMapObjectPtr(Symbol(5)), IMapObjectPtr(Line), IMapObjectPtr(Hatch(7, 16, 12))})
            ASSERT_TRUE(File->ObjectWrite(Def, false)) << Def->ClassName().toStdString();
        // Closed before the first preview, so the cache reads a file that is completely written.
        File->Close();
    }

    // Objects of no layer: the frame finds the palette through the cache.
    template <class T>
    std::shared_ptr<T> Obj() const
    {
        auto o = NewMapObject<T>();
        o->SetTable(TIdaFullName::Make(grftest::Db, grftest::Tbl, QString()));
        return o;
    }

    // The frame is made at the first call and kept, so the previews of one test follow each other
    // in the same frame. That way a message or an extent left over from the object before would be
    // noticed.
    void Show(const IGrfObjectPtr& Obj)
    {
        if (!Frame) {
            Frame.reset(TxFrame::Create<TGrfPreviewFrame>(nullptr));
            // An empty storage gives the defaults, among them the automatic scale that the extent
            // checks need.
            Frame->LoadConfiguration(TMapCfgStorage::Create(), Section);
            Frame->show();
        }
        Frame->Preview(Obj);
    }

    int RedPixels() const
    {
        int n = 0;
        const QImage& I = Frame->Bitmap();
        for (int y = 0; y < I.height(); ++y)
            for (int x = 0; x < I.width(); ++x)
                n += Reddish(I.pixel(x, y));
        return n;
    }

    // GoogleTest makes a new fixture object for each test, so every test starts with an empty
    // cache.
    std::shared_ptr<TGrfCache> Cache = TGrfCache::Create();
    std::unique_ptr<TGrfPreviewFrame> Frame;
};

TEST_F(StoredDefinitionsPreview, PointLineAndHatchFromTheFile)
{
    Store();
    auto P = Obj<TObjPoint>();
    P->SetDefNumber(5);
    Show(P);
    EXPECT_TRUE(Frame->ShownMessage().isEmpty());
    EXPECT_NEAR(Frame->ShownExtent().P2.Y - Frame->ShownExtent().P1.Y, 40, 1);
    EXPECT_GT(RedPixels(), 120);

    auto L = Obj<TObjLine>();
    L->SetLineMode(dmCustom);
    L->SetCustomDefNumber(6);
    Show(L);
    EXPECT_TRUE(Frame->ShownMessage().isEmpty());
    // Three periods of 20 and the start of 4, with no zoom set; the width below is the
    // definition's own 6.
    EXPECT_DOUBLE_EQ(Frame->ShownExtent().P2.Y - Frame->ShownExtent().P1.Y, 64);
    EXPECT_DOUBLE_EQ(Frame->ShownExtent().P2.X - Frame->ShownExtent().P1.X, 6);
    EXPECT_GT(RedPixels(), 100);

    auto A = Obj<tObjArea>();
    A->SetFillingMode(dmCustom);
    A->SetCustomFillingDefNumber(7);
    Show(A);
    EXPECT_TRUE(Frame->ShownMessage().isEmpty());
    // Three tiles of 16 x 12 give 48 across and 36 along the height.
    EXPECT_DOUBLE_EQ(Frame->ShownExtent().P2.Y - Frame->ShownExtent().P1.Y, 48);
    EXPECT_DOUBLE_EQ(Frame->ShownExtent().P2.X - Frame->ShownExtent().P1.X, 36);
    EXPECT_GT(RedPixels(), 100);
    // Shows that the definitions really went through this cache.
    EXPECT_GT(Cache->GetCacheHits() + Cache->GetCacheMiss(), 0);

    // A number the file does not hold.
    P->SetDefNumber(55);
    // The cache has served symbol 5 of the same table by now, and must still report 55 as not
    // found.
    Show(P);
    EXPECT_EQ(Frame->ShownMessage(), TGrfPreviewFrame::DefinitionNotFoundText);
}

} // namespace

} // namespace grfpreviewframetest
