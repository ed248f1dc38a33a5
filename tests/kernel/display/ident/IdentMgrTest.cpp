// The identification manager over layers that record what they are asked,
// with the real process control and object list.
#include "kernel/display/ident/IdentMgr.h"

#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapProjection.h"
#include "kernel/display/OverlayDoubles.h"
#include "kernel/display/PaintMgr.h"
#include "kernel/display/ProcessControl.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjLine.h"
#include "support/CfgRegRecorder.h"
#include "support/ShownMessages.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace identmgrtest {

namespace {

using namespace karbo::test;

QString u(const char* s) { return QString::fromUtf8(s); }

// What a layer does when it is asked to identify.
struct TIdentPlay
{
    // The tests fill this struct with positional braces, so the order of the fields matters: {0,
    // lrOK, false, false, true} sets Probe, and a field inserted in the middle would shift every
    // later value.
    int32_t Found = 0; // the number of the object it adds; 0 adds none
    // Returned only when Raise is false, because the throw comes first.
    TReadResult Result = lrOK;
    bool Raise = false;
    // Sets the abort flag on the process control, as a user's abort would, while the layer itself
    // still returns Result.
    bool AskAbort = false;
    // Asks the canvas whether anything was drawn in the whole view before
    // drawing anything.
    bool Probe = false;
    // Tells which picture the canvas draws on and its size.
    bool Picture = false;
    // Paints the whole view after the probe.
    bool Paint = false;
    // Runs after painting; then the canvas is asked again.
    std::function<void()> During = nullptr;
};

// The serial number of the picture's data (the upper half of its cache key):
// a new picture has a new one, drawing on it keeps it.
qint64 PictureSerial(IMapCanvas& MapCanvas)
{
    // Gives -1 when the canvas is not the GDI one or does not paint on a QImage. Tests that
    // compare serials must rule out -1, since two failures would compare equal.
    auto* gdi = dynamic_cast<TMapCanvasGdi*>(&MapCanvas);
    const auto* image = gdi ? dynamic_cast<const QImage*>(gdi->Painter()->device()) : nullptr;
    return image ? image->cacheKey() >> 32 : -1;
}

// Plays one TIdentPlay each time it is asked and records the call in a log shared by all layers of
// a fixture. The log is a raw pointer, so the fixture must outlive any call to the layer.
class TIdentLayer : public ILayerComm
{
public:
    TIdentLayer(TLayerType Type, const TIdentPlay& Play, QStringList* Log) : FType(Type), FPlay(Play), FLog(Log) {}
    // The steps run in a fixed order: log, probe, picture, paint, During, add object, abort,
    // raise. The object is added before the abort and the throw, so the tests can check that
    // something already found survives either one.
    TReadResult Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects) override
    {
        *FLog << QStringLiteral("%1 window %2 quality %3 error colour %4 width %5 scale %6 rect %7")
                     .arg(LayerTypeCodes[FType])
                     .arg(WinID)
                     .arg(MapCanvas.Quality())
                     .arg(MapCanvas.ErrorColor(), 0, 16)
                     .arg(MapCanvas.Projection()->ClientWidth())
                     .arg(MapCanvas.Projection()->Scale())
                     .arg(Rect.P2.Y - Rect.P1.Y);
        // The whole view rather than Rect, so that a leftover pixel anywhere on the canvas makes
        // the probe answer 1.
        const TMapRectF view = MapCanvas.Projection()->BoundingRect();
        if (FPlay.Probe)
            *FLog << QStringLiteral("probe %1").arg(MapCanvas.TestIdent(view));
        if (FPlay.Picture)
            *FLog << QStringLiteral("picture %1 %2x%3")
                         .arg(PictureSerial(MapCanvas))
                         .arg(MapCanvas.Projection()->ClientWidth())
                         .arg(MapCanvas.Projection()->ClientHeight());
        // Fills the view with opaque green, so any later probe of the same picture answers 1
        // unless the picture was cleared in between.
        if (FPlay.Paint) {
            const auto corners = MapRectToCoords(view);
            MapCanvas.Brush()->AssignSolid(0xFF00FF00);
            MapCanvas.FillPolygon(TDynCoordFArray(corners.begin(), corners.end()));
        }
        // An empty std::function tests false, so plays without During also skip the second probe.
        if (FPlay.During) {
            FPlay.During();
            *FLog << QStringLiteral("probe after %1").arg(MapCanvas.TestIdent(view));
        }
        if (FPlay.Found) {
            auto obj = NewMapObject<TObjLine>();
            obj->SetNumber(FPlay.Found);
            Objects.Add(obj);
        }
        if (FPlay.AskAbort)
            Map->GetProcessControl()->SetAbort(true);
        if (FPlay.Raise)
            throw EMsg(QStringLiteral("Tabulka je zamčená"));
        return FPlay.Result;
    }

private:
    TLayerType FType;
    TIdentPlay FPlay;
    QStringList* FLog;
};

// Hands out the layers a test registered. A type without a layer gives nullptr, and the draw order
// is the same for every window.
class TIdentLayerMgr : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        const auto it = Layers.find(Layer);
        return it == Layers.end() ? nullptr : it->second;
    }
    TLayerArray GetDrawOrder(TWinID) override { return Order; }
    std::map<TLayerType, std::shared_ptr<ILayerComm>> Layers;
    TLayerArray Order;
};

// Puts its own layer manager, process control and paint manager into the global Map, then runs
// identifications against them. The layers append to Log, so a test reads there who was asked, in
// what order and with what canvas.
struct TIdentFixture
{
    TOverlayRegistry Registry;
    std::shared_ptr<TIdentLayerMgr> LayerMgr = std::make_shared<TIdentLayerMgr>();
    // The callback returns a constant, so nothing derived from it differs between runs.
    std::shared_ptr<TProcessControlMgr> Process = std::make_shared<TProcessControlMgr>([] { return int64_t(1); });
    std::shared_ptr<TPaintMgr> Paint = TPaintMgr::Create(nullptr);
    TIdentMgr Ident;
    IMapProjectionPtr Pr = TMapProjection::Create(300, 200);
    QStringList Log;

    TIdentFixture()
    {
        Map->SetLayers(LayerMgr);
        Map->SetProcessControl(Process);
        Map->SetPaint(Paint);
        Pr->SetProjection(96, TMapCoordF(-740000, -1045000), 500, 0);
        // A cursor other than the default, so a test can tell the previous cursor being restored
        // from a plain reset to crDefault.
        Screen::SetCursor(crCross);
    }
    ~TIdentFixture() { Screen::SetCursor(crDefault); }
    // The layers in draw order (bottom first).
    void Layers(const std::vector<std::pair<TLayerType, TIdentPlay>>& Plays)
    {
        // Each type should appear once: a repeated type would replace the earlier layer but stand
        // twice in Order.
        for (const auto& [type, play] : Plays) {
            LayerMgr->Layers[type] = std::make_shared<TIdentLayer>(type, play, &Log);
            LayerMgr->Order.push_back(type);
        }
    }
    // Keeps the order of the list, so comparing the result also checks the order in which the
    // layers added their objects.
    QList<int32_t> Numbers(const IMapObjects& Objects) const
    {
        QList<int32_t> r;
        for (int i = 0; i < Objects.GetCount(); ++i)
            r << Objects.GetObject(i)->GetNumber();
        return r;
    }
    std::shared_ptr<IMapObjects> Run(const TLayerSet& Set)
    {
        // The rectangle reaches 10 units to each side of the point given to SetProjection, so its
        // height is -1044990 - (-1045010) = 20, which the layers log as "rect 20".
        return Ident.Ident(2, Pr, TMapRectF{TMapCoordF(-740010, -1045010), TMapCoordF(-739990, -1044990), 0}, Set);
    }
    QStringList Started() const
    {
        QStringList r;
        for (const TProcessLayerRec& l : Process->Layers())
            r << l.Name;
        return r;
    }
};

TEST(IdentMgr, AsksTheChosenLayersTopmostFirstOnAHiddenCanvas)
{
    TIdentFixture f;
    // ltRas has a layer and a place in the draw order but is not in the set passed to Run, so
    // neither its log line nor its object 1 may appear.
    f.Layers({{ltRas, {1}}, {ltStn, {2}}, {ltGrf, {3}}, {ltDig, {4}}});
    // A message left from earlier drawing; the count of 0 at the end shows that identification
    // empties the report.
    f.Paint->DrawingReport()->Add(QStringLiteral("stará zpráva"));
    const auto found = f.Run(TLayerSet{ltStn, ltGrf, ltDig});
    const QString rest = QStringLiteral(" window 2 quality 0 error colour ffffffff width 300 scale 500 rect 20");
    EXPECT_EQ(f.Log, (QStringList{QStringLiteral("DIG") + rest, QStringLiteral("GRF") + rest,
                                  QStringLiteral("STN") + rest}));
    EXPECT_EQ(f.Numbers(*found), (QList<int32_t>{4, 3, 2}));
    // Its own process, stopped, with the layers it asked.
    EXPECT_EQ(f.Process->GetTitle(), u("Identifikace - okno č. 3"));
    EXPECT_FALSE(f.Process->GetRunning());
    // The process lists the layers in the order they were asked, topmost first. The title above
    // counts windows from one, so window 2 appears as 3.
    EXPECT_EQ(f.Started(), (QStringList{u("Mapový podklad"), u("Aplikační soubory"), u("Uliční síť")}));
    EXPECT_EQ(Screen::Cursor(), crCross);
    EXPECT_EQ(f.Paint->DrawingReport()->MessagesCount(), 0);
}

TEST(IdentMgr, TheHiddenCanvasStartsWithNothingDrawn)
{
    TIdentFixture f;
    // A view of 8 x 8 pixels takes 256 bytes at four bytes a pixel, the same as the 64 values of
    // 32 bits in each block below.
    f.Pr = TMapProjection::Create(8, 8);
    f.Pr->SetProjection(96, TMapCoordF(-740000, -1045000), 500, 0);
    f.Layers({{ltGrf, {0, lrOK, false, false, true}}});
    // Memory of the canvas's size left full of opaque pixels, as a new
    // image of that size may well get it back.
    {
        // The blocks are freed at the end of this scope, before Run allocates its picture, so an
        // image that is not cleared is likely to start out opaque.
        std::vector<std::vector<uint32_t>> used(32, std::vector<uint32_t>(64, 0xFFFFFFFFu));
    }
    f.Run(TLayerSet{ltGrf});
    EXPECT_EQ(f.Log.last(), u("probe 0"));
}

TEST(IdentMgr, KeepsOnePictureWhileTheWindowSizeHolds)
{
    TIdentFixture f;
    f.Layers({{ltGrf, {0, lrOK, false, false, false, true}}});
    const auto picture = [&f] {
        f.Run(TLayerSet{ltGrf});
        return f.Log.last();
    };
    // The entry reads "picture <serial> 300x200", so comparing whole entries checks both the
    // picture's identity and its size.
    const QString first = picture();
    EXPECT_TRUE(first.endsWith(u(" 300x200"))) << first.toStdString();
    EXPECT_EQ(picture(), first);
    const QString serial = first.section(u' ', 1, 1);
    // Without this, a canvas that is no QImage would give -1 every time and the comparison of the
    // repeated runs would prove nothing.
    ASSERT_NE(serial, u("-1"));

    f.Pr = TMapProjection::Create(400, 150);
    f.Pr->SetProjection(96, TMapCoordF(-740000, -1045000), 500, 0);
    const QString resized = picture();
    EXPECT_TRUE(resized.endsWith(u(" 400x150"))) << resized.toStdString();
    EXPECT_NE(resized.section(u' ', 1, 1), serial);
    EXPECT_EQ(picture(), resized);
}

TEST(IdentMgr, ANewIdentificationSeesNothingOfTheLastOnesDrawing)
{
    TIdentFixture f;
    // Probe and Paint are both set. The first run leaves the picture green after its probe, so the
    // second run gets 0 only if the picture is cleared between identifications.
    f.Layers({{ltGrf, {0, lrOK, false, false, true, false, true}}});
    f.Run(TLayerSet{ltGrf});
    f.Run(TLayerSet{ltGrf});
    EXPECT_EQ(f.Log.filter(u("probe")), (QStringList{u("probe 0"), u("probe 0")}));
}

// A layer may keep the interface alive while it identifies, and a click
// there may start another identification: each draws on its own picture.
TEST(IdentMgr, AnIdentificationWithinAnotherDrawsOnAPictureOfItsOwn)
{
    // Width 300 equals the outer view, so a shared picture would be cleared or drawn over; width
    // 120 differs, so a shared picture would be replaced by one of another size.
    for (const int width : {300, 120}) {
        TIdentFixture f;
        const IMapProjectionPtr inner = TMapProjection::Create(width, 200);
        inner->SetProjection(96, TMapCoordF(-740000, -1045000), 500, 0);
        TIdentPlay outer{0, lrOK, false, false, false, false, true};
        // Runs inside the outer Ident call, after its painting. It asks only ltStn; asking ltGrf
        // would run this callback again without end.
        outer.During = [&f, inner] {
            f.Ident.Ident(1, inner, TMapRectF{TMapCoordF(-740010, -1045010), TMapCoordF(-739990, -1044990), 0},
                          TLayerSet{ltStn});
        };
        f.Layers({{ltStn, {0, lrOK, false, false, true}}, {ltGrf, outer}});
        f.Run(TLayerSet{ltGrf});
        // The inner probe must not see the outer's green, and the outer must still find its own
        // painting afterwards.
        EXPECT_EQ(f.Log.filter(u("probe")), (QStringList{u("probe 0"), u("probe after 1")})) << width;
    }
}

TEST(IdentMgr, AnEmptySetGivesAnEmptyListAndNoProcess)
{
    TIdentFixture f;
    f.Layers({{ltGrf, {3}}});
    // The layer is registered, so the empty log comes from the empty set and not from a lack of
    // layers.
    const auto found = f.Run({});
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetCount(), 0);
    EXPECT_TRUE(f.Log.isEmpty());
    EXPECT_TRUE(f.Process->GetTitle().isEmpty());
    EXPECT_FALSE(f.Process->GetRunning());
}

TEST(IdentMgr, InsideARunningProcessItNeitherStartsNorStopsOne)
{
    TIdentFixture f;
    f.Layers({{ltGrf, {3}}});
    // Stands for a process somebody else began. Identification still enters its layer there, but
    // leaves the title and the running state alone, so the test stops the process itself.
    f.Process->Start(QStringLiteral("Kreslení - okno č. 1"));
    f.Run(TLayerSet{ltGrf});
    EXPECT_TRUE(f.Process->GetRunning());
    EXPECT_EQ(f.Process->GetTitle(), QStringLiteral("Kreslení - okno č. 1"));
    EXPECT_EQ(f.Process->GetActiveLayerName(), u("Aplikační soubory"));
    f.Process->Stop();
}

struct TStopCase
{
    const char* name;
    TIdentPlay top;        // the topmost layer's play
    QList<int32_t> found;
    int dialogs;
};
// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const TStopCase& c, std::ostream* os) { *os << c.name; }

class IdentMgrStops : public ::testing::TestWithParam<TStopCase>
{
};

// The layers below the one that ends the walk are not asked; the process,
// the cursor and the canvas are put back whatever ended it.
TEST_P(IdentMgrStops, TheWalkEndsAndEverythingIsPutBack)
{
    const TStopCase& c = GetParam();
    TIdentFixture f;
    // The lower layer would add object 2 and a second log line, so {3} and a log of one line show
    // that the walk ended at the top.
    f.Layers({{ltStn, {2}}, {ltGrf, c.top}});
    TShownMessages shown;
    const auto found = f.Run(TLayerSet{ltStn, ltGrf});
    EXPECT_EQ(f.Numbers(*found), c.found);
    EXPECT_EQ(f.Log.size(), 1);
    EXPECT_FALSE(f.Process->GetRunning());
    EXPECT_FALSE(IsAppState(2));
    EXPECT_EQ(Screen::Cursor(), crCross);
    EXPECT_EQ(int(shown.Texts.size()), c.dialogs);
}

// In UserAborts the layer answers lrOK, so only the flag on the process control can end the walk.
// Object 3 is kept in all three cases, and only the exception shows a dialog.
INSTANTIATE_TEST_SUITE_P(Cases, IdentMgrStops,
                         ::testing::Values(TStopCase{"LayerAnswersAbort", {3, lrAbort}, {3}, 0},
                                           TStopCase{"UserAborts", {3, lrOK, false, true}, {3}, 0},
                                           TStopCase{"LayerRaises", {3, lrOK, true}, {3}, 1}));

TEST(IdentMgr, AFailureIsShownWithTheModuleAndTheMessage)
{
    TIdentFixture f;
    f.Layers({{ltGrf, {0, lrOK, true}}});
    TShownMessages shown;
    f.Run(TLayerSet{ltGrf});
    ASSERT_EQ(int(shown.Texts.size()), 1);
    EXPECT_TRUE(shown.Texts.last().contains(u("<B>Neočekávaná chyba v modulu TIdentMgr!</B><BR>Zpráva : Tabulka je zamčená")))
        << shown.Texts.last().toStdString();
}

TEST(IdentMgr, WithoutALayerManagerOrProjectionNothingIsAsked)
{
    TIdentFixture f;
    f.Layers({{ltGrf, {3}}});
    // The projection is missing here while the layers are present; the second call reverses that.
    // Both must return a list, since the count is read from it directly.
    EXPECT_EQ(f.Ident.Ident(0, nullptr, {}, TLayerSet{ltGrf})->GetCount(), 0);
    Map->SetLayers(nullptr);
    EXPECT_EQ(f.Run(TLayerSet{ltGrf})->GetCount(), 0);
    EXPECT_TRUE(f.Log.isEmpty());
    EXPECT_FALSE(f.Process->GetRunning());
}

TEST(IdentMgr, TheQuickInformationRangeAndItsPage)
{
    TIdentMgr ident;
    EXPECT_EQ(ident.GetQuickInfoRange(), (TMapScaleRange{0, 0}));
    const auto cfg = TMapCfgStorage::Create();
    const QString section = QStringLiteral("Modes\\Ident");
    ident.LoadConfiguration(cfg, section);
    // Loading from an empty storage gives the default of 0 to 2000, unlike the 0 to 0 of a manager
    // that has not loaded anything.
    EXPECT_EQ(ident.GetQuickInfoRange(), (TMapScaleRange{0, 2000}));
    cfg->WriteMapScaleRange(section, QStringLiteral("QuickInfoRange"), {100, 5000});
    ident.LoadConfiguration(cfg, section);
    // A fresh storage, so the range read back can only have come from the manager and not from
    // what was written to cfg.
    const auto saved = TMapCfgStorage::Create();
    ident.SaveConfiguration(saved, section);
    EXPECT_EQ(saved->ReadMapScaleRange(section, QStringLiteral("QuickInfoRange"), {}), (TMapScaleRange{100, 5000}));

    const auto reg = std::make_shared<TCfgRegRecorder>();
    ident.RegisterConfiguration(reg, section, u("Režimy\\Identifikace"));
    ASSERT_EQ(reg->GetRegFrames().size(), 1);
    EXPECT_EQ(reg->GetRegFrames()[0].Caption, u("Identifikace"));
    EXPECT_EQ(reg->GetRegFrames()[0].Description, u("Režimy\\Identifikace"));
    // The page offers the default 0 to 2000, although the manager holds 100 to 5000 at this point.
    EXPECT_EQ(RecordPage(reg->GetRegFrames()[0]),
              QStringList{u("ScaleRange 0,0 | QuickInfoRange | Rychlá informace | Zobrazí rychlou informaci o kresbě "
                            "pod kurzorem ve stvovém řádku | ") +
                          ScaleRangeToStr({0, 2000})});
}

} // namespace

} // namespace identmgrtest
