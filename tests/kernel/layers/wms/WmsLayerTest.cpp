// The web map service layer drawing and identifying against services of the
// tests' own on 127.0.0.1: tiles in column order and their boxes, where the
// images land on an offscreen window canvas, the image adjustments as the
// canvas receives them, every kind of failing service beside a working one,
// the user's abort during a stalled transfer, the window and scale rules,
// the print size, and the identification objects.
#include "WmsFixture.h"
#include "WmsTestServer.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/MapInterface.h"
#include "kernel/layers/wms/LayerWms.h"
#include "kernel/layers/wms/WmsRequests.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjLine.h"
#include "support/ImageWindowCanvas.h"
#include "support/LogCapture.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace wmslayertest {

using namespace wmsfixture;
using namespace wmstestserver;

// Every DrawImage call as the canvas receives it.
class TRecCanvas : public karbo::test::TImageWindowCanvas
{
public:
    // The arguments of one DrawImage call. Of the picture only its size is kept; P1, P2 and P3 are
    // the upper left, upper right and lower left corners on the map.
    struct TCall
    {
        TMapCoordF P1, P2, P3;
        uint32_t Mono;
        float Brightness, Contrast, Gamma;
        uint8_t Alpha;
        QSize Size;
    };
    using TImageWindowCanvas::TImageWindowCanvas;
    // Records the call and then passes it to the base class, so a test can check both the exact
    // arguments and the pixels that result.
    void DrawImage(const IPicturePtr& Picture, const TMapCoordF& P1, const TMapCoordF& P2, const TMapCoordF& P3,
                   uint32_t Mono, float Brightness, float Contrast, float Gamma, uint8_t Alpha) override
    {
        Calls << TCall{P1, P2, P3, Mono, Brightness, Contrast, Gamma, Alpha, {Picture->Width(), Picture->Height()}};
        TImageWindowCanvas::DrawImage(Picture, P1, P2, P3, Mono, Brightness, Contrast, Gamma, Alpha);
    }
    // Open rises here and falls in ObjectEnd. A drawing that closes every object it began leaves
    // it at 0, which the tile tests check.
    void ObjectBegin(TLayerType Layer, const QString&, const TGrfIdt&, const TMapCoordF&) override
    {
        EXPECT_EQ(Layer, ltWms);
        ++Open;
    }
    void ObjectEnd() override { --Open; }
    QList<TCall> Calls;
    int Open = 0;
};

// Gives the layer a drawing report the tests can read back and a fixed monitor resolution of 96
// dpi, from which the expected size of printed images follows.
class TPaintDouble : public IPaintMgr
{
public:
    std::shared_ptr<TDrawingReportMgr> Report = std::make_shared<TDrawingReportMgr>();
    std::shared_ptr<IDrawingReportMgr> GetDrawingReport() const override { return Report; }
    double GetMonitorResolution() const override { return 96; }
};

class TProcessDouble : public IProcessControlMgr
{
public:
    void Increment(int32_t Step) override
    {
        Steps += Step;
        ++Calls;
    }
    // False as long as no AbortWhen is set. Otherwise the condition is evaluated anew at each
    // question, so a test can tie the abort to what the server has received by then.
    bool Aborted() override { return AbortWhen && AbortWhen(); }
    std::function<bool()> AbortWhen;
    int Steps = 0;
    int Calls = 0;
};

// The centre of the window in positive S-JTSK and the features of the map:
// one north-west of it (a smaller X, a larger Y), one south-east.
const TMapCoordF cCentre(740000, 1045000);
// The first coordinate is Y and grows to the west, the second is X and grows to the south: this
// point is 741000, 1044200. At the 10 m per pixel of NewCanvas it lies 100 pixels left of the
// window's centre and 80 above it.
const TMapCoordF cNorthWest(cCentre.Y + 1000, cCentre.X - 800);
const TMapCoordF cSouthEast(cCentre.Y - 1000, cCentre.X + 800);

// The common ground of the layer tests: a map with doubles for painting and process control, a
// layer with its configuration, and a server on 127.0.0.1. A test adds services, draws or
// identifies in window 0, then reads the canvas, the report, the log and the server's requests.
class WmsLayerWorld : public testing::Test
{
protected:
    void SetUp() override
    {
        Map = TMapInterface::Create();
        // The layer is never handed the map or these doubles, so they are put in place on the map
        // before the layer is made.
        Map->SetPaint(Paint);
        Map->SetProcessControl(Process);
        Layer = std::make_shared<TLayerWms>();
        Cfg = std::dynamic_pointer_cast<TLayerWmsCfg>(Layer->CreateLayerConfig());
        Layer->SetCfg(Cfg);
        Cfg->SetProxyConnectionType(pctNone);
        Cfg->SetConnectionTimeout(1000);
        Cfg->SetDraw(0, true);
        Cfg->SetIdent(0, true);
        // A zero bound does not limit, so the layer is drawn at every scale until a test narrows
        // the range.
        Cfg->SetScaleRange({0, 0});
    }
    // Taken down against the order of creation: the canvas, which paints into Image, goes first,
    // then the layer, then the map.
    void TearDown() override
    {
        Canvas.reset();
        Layer.reset();
        Map.reset();
    }

    // A switched-on service of the test server, with the levels its
    // capabilities give, all drawn and identified in every window.
    TWmsServiceCfgPtr AddService(const QString& Name, TService Service = {}, int MaxW = 0, int MaxH = 0)
    {
        // The name is both the key of the service on the server and the service's name in the
        // configuration, so it must be unique within a test. Tests may still change this entry
        // after the service was added.
        Server.Services[Name] = Service;
        TWmsCapabilities caps;
        // The levels come from the same description the server answers by, read with the layer's
        // own reader. Nothing is sent over the network here, so the server's list of requests
        // stays empty until the layer asks for something.
        EXPECT_TRUE(ReadCapabilities(WmsParseDocument(capabilities(Service)), caps));
        const TWmsServiceCfgPtr s = Cfg->ServiceAdd();
        s->SetUse(true);
        s->SetName(Name);
        s->SetCaption(u("Služba ") + Name);
        s->SetUrl(Server.Url(Name));
        s->SetVersion(u("1.3.0"));
        s->SetCRSCode(ct102067);
        s->SetMapFormat(itPng);
        s->SetInfoFormat(ttPlain);
        // A limit of 0 means none: by default the window is asked for as a single image.
        s->SetMaxWidth(MaxW);
        s->SetMaxHeight(MaxH);
        s->SetGamma(1);
        s->SetOpacity(255);
        s->SetTransparent(true);
        for (TWinID w = 0; w < WinIDCount; ++w) {
            s->SetDraw(w, true);
            s->SetIdent(w, true);
        }
        s->SetLevels(caps.Levels);
        return s;
    }

    // Makes a white image and a canvas over it, centred on cCentre. At the default scale of 10000
    // a pixel is 10 m wide.
    TRecCanvas& NewCanvas(int W, int H, double Scale = 10000)
    {
        // The old canvas holds a pointer to Image, so it is released before the image under it is
        // replaced.
        Canvas.reset();
        Image = QImage(W, H, QImage::Format_ARGB32);
        Image.fill(Qt::white);
        Canvas = std::make_unique<TRecCanvas>(&Image);
        // 25.4 dpi: one pixel per millimetre of paper, Scale / 1000 metres.
        Canvas->Projection()->SetProjection(25.4, cCentre, Scale, 0);
        return *Canvas;
    }

    // Draws window 0 on a fresh canvas, so Calls and the pixels belong to the last drawing only. A
    // reference to an earlier canvas or its calls is no longer valid afterwards.
    TReadResult Draw(int W = 400, int H = 300, TTarget Target = twPaint)
    {
        NewCanvas(W, H);
        const TReadResult r = Layer->Draw(Target, 0, *Canvas);
        // The canvas is flushed before anyone looks at the pixels, since PixelAt reads Image
        // directly and not through the canvas.
        Canvas->Flush();
        return r;
    }

    // Reads the pixel under a point of the map by the current canvas's projection. It needs a
    // canvas, and the point has to lie within the window.
    QRgb PixelAt(const TMapCoordF& Point) const
    {
        const QPoint p = Canvas->Projection()->TransformR2W(Point);
        return Image.pixel(p);
    }

    QStringList Reported() const { return Paint->Report->Rows(); }
    // The report shows each message's parts as rows: the messages whole again.
    QStringList ReportedMessages() const
    {
        // A row beginning with "WMS: " opens a new message, and so does the very first row; the
        // others are joined to the last message with "<BR>". The rows "WMS: Služba b!", "Chybový
        // kód: X" and "Popis chyby: Y" thus become one text.
        QStringList messages;
        for (const QString& row : Reported())
            if (row.startsWith(u("WMS: ")) || messages.isEmpty())
                messages << row;
            else
                messages.last() += u("<BR>") + row;
        return messages;
    }

    // Declared first and so destroyed last: the server outlives the layer and the canvas.
    TWmsTestServer Server;
    std::shared_ptr<TPaintDouble> Paint = std::make_shared<TPaintDouble>();
    std::shared_ptr<TProcessDouble> Process = std::make_shared<TProcessDouble>();
    std::shared_ptr<TLayerWms> Layer;
    TLayerWmsCfgPtr Cfg;
    QImage Image;
    std::unique_ptr<TRecCanvas> Canvas;
    karbo::test::LogCapture Log;
};

// ---- tiles ---------------------------------------------------------------------------------------

struct TTileCase
{
    // A window of W x H pixels, the service's limits for one image (0 for none) and the number of
    // columns and rows the window must be cut into.
    const char* Name;
    int W, H, MaxW, MaxH;
    int Columns, Rows;
};
void PrintTo(const TTileCase& c, std::ostream* os)
{
    *os << c.Name;
}

class WmsLayerTiles : public WmsLayerWorld, public testing::WithParamInterface<TTileCase>
{
};

// Works from the boxes in the requests alone: sorts them into columns, then checks that each
// column is straight, that its rows join without a gap and that the columns together are as wide
// as the window.
TEST_P(WmsLayerTiles, TheWindowIsCutIntoTilesColumnByColumn)
{
    const TTileCase& c = GetParam();
    AddService(u("a"), {}, c.MaxW, c.MaxH);
    ASSERT_EQ(Draw(c.W, c.H), lrOK) << Reported().join(u("; ")).toStdString();
    // The tiles are asked for at once: in column order by their boxes (from
    // the west, each column from the north), whatever order they came in.
    QList<QUrlQuery> maps = Server.Queries(u("a"), u("GetMap"));
    // The sorting key of a request. The box lists west, south, east and north; the north is
    // negated so that the higher tile comes first: of two tiles with the same west edge, north 20
    // gives -20 and goes before north 0.
    const auto boxOf = [](const QUrlQuery& Q) {
        const QStringList b = Q.queryItemValue(u("bbox")).split(QLatin1Char(','));
        return std::pair{b.value(0).toDouble(), -b.value(3).toDouble()};
    };
    std::sort(maps.begin(), maps.end(), [&](const QUrlQuery& A, const QUrlQuery& B) { return boxOf(A) < boxOf(B); });
    // The loop below indexes by columns and rows, so a wrong number of requests has to end the
    // test here.
    ASSERT_EQ(maps.size(), c.Columns * c.Rows);
    EXPECT_EQ(Canvas->Calls.size(), c.Columns * c.Rows);
    EXPECT_EQ(Canvas->Open, 0);
    int width = 0;
    for (int i = 0; i < maps.size(); ++i) {
        // The sorted list holds whole columns one after another: with 3 rows, index 5 is column 1,
        // row 2, and that column's top tile is at index 3.
        const int column = i / c.Rows, row = i % c.Rows;
        const QStringList box = maps[i].queryItemValue(u("bbox")).split(QLatin1Char(','));
        const QStringList first = maps[column * c.Rows].queryItemValue(u("bbox")).split(QLatin1Char(','));
        // A column shares its East range; its rows run from the north down.
        EXPECT_EQ(box[0], first[0]) << i;
        if (row > 0) {
            const QStringList above = maps[i - 1].queryItemValue(u("bbox")).split(QLatin1Char(','));
            // The edges are compared as texts, not as rounded numbers: neighbouring tiles must
            // name exactly the same edge, or a seam or an overlap could appear between them.
            EXPECT_EQ(box[3], above[1]) << "row " << row << " starts where the one above ends";
        }
        // Only the top tile of each column counts, otherwise each width would be added once per
        // row.
        if (row == 0)
            width += maps[i].queryItemValue(u("width")).toInt();
    }
    EXPECT_EQ(width, c.W);
}

// The counts are the window divided by the limit, rounded up: 700 / 300 gives 3 columns and 500 /
// 200 gives 3 rows. The last case shows that a limit on the width alone does not cut the window at
// all.
INSTANTIATE_TEST_SUITE_P(Windows, WmsLayerTiles,
                         testing::Values(TTileCase{"w1024x768_limit512", 1024, 768, 512, 512, 2, 2},
                                         TTileCase{"w1024x768_nolimit", 1024, 768, 0, 0, 1, 1},
                                         TTileCase{"w1000x300_limit500", 1000, 300, 500, 500, 2, 1},
                                         TTileCase{"w700x500_limit300x200", 700, 500, 300, 200, 3, 3},
                                         TTileCase{"w1000x300_width_limit_only", 1000, 300, 500, 0, 1, 1}),
                         testing::PrintToStringParamName());

// Checks the whole way from the map to the pixel across several tiles: 600 x 400 with a limit of
// 256 is 3 columns by 2 rows. A swapped axis or a shifted tile would put a colour elsewhere.
TEST_F(WmsLayerWorld, FeaturesLandWhereTheyLieOnTheMap)
{
    AddService(u("a"), {{{cNorthWest, QColor(Qt::red), 200}, {cSouthEast, QColor(Qt::blue), 200}}}, 256, 256);
    ASSERT_EQ(Draw(600, 400), lrOK) << Reported().join(u("; ")).toStdString();
    EXPECT_EQ(QColor(PixelAt(cNorthWest)), QColor(Qt::red));
    EXPECT_EQ(QColor(PixelAt(cSouthEast)), QColor(Qt::blue));
    // The north-west feature is in the upper left of the window.
    const QPoint nw = Canvas->Projection()->TransformR2W(cNorthWest);
    // At 10 m per pixel the point falls near (200, 120), well within the upper left quarter of the
    // window.
    EXPECT_LT(nw.x(), 300);
    EXPECT_LT(nw.y(), 200);
    EXPECT_EQ(QColor(PixelAt(cCentre)), QColor(Qt::white));
}

// The order holds indexes of services as they were added and is drawn from its start: {1, 0} draws
// "b" first and "a" over it, so the shared centre is red; {0, 1} turns it round.
TEST_F(WmsLayerWorld, TheServiceLaterInTheWindowsOrderIsOnTop)
{
    AddService(u("a"), {{{cCentre, QColor(Qt::red), 300}}});
    AddService(u("b"), {{{cCentre, QColor(Qt::green), 300}}});
    Cfg->SetServiceOrder(0, {1, 0});
    ASSERT_EQ(Draw(), lrOK);
    EXPECT_EQ(QColor(PixelAt(cCentre)), QColor(Qt::red));
    Cfg->SetServiceOrder(0, {0, 1});
    ASSERT_EQ(Draw(), lrOK);
    EXPECT_EQ(QColor(PixelAt(cCentre)), QColor(Qt::green));
}

// One reason not to ask. Change gets the layer's configuration and the service "b"; the service
// "a" is left alone as the control.
struct TSkipCase
{
    const char* Name;
    std::function<void(TLayerWmsCfg&, TWmsServiceCfg&)> Change;
};
void PrintTo(const TSkipCase& c, std::ostream* os)
{
    *os << c.Name;
}

class WmsSkipped : public WmsLayerWorld, public testing::WithParamInterface<TSkipCase>
{
};

TEST_P(WmsSkipped, NothingIsAsked)
{
    AddService(u("a"));
    const TWmsServiceCfgPtr b = AddService(u("b"));
    GetParam().Change(*Cfg, *b);
    ASSERT_EQ(Draw(), lrOK);
    EXPECT_TRUE(Server.Queries(u("b"), u("GetMap")).isEmpty());
    // The name of a case decides what is expected: with the prefix "layer" the whole layer is off
    // and "a" must stay silent too, otherwise "a" is asked once. Renaming a case can therefore
    // change its meaning.
    const bool layerOff = std::string(GetParam().Name).rfind("layer", 0) == 0;
    EXPECT_EQ(Server.Queries(u("a"), u("GetMap")).size(), layerOff ? 0 : 1);
}

// The scale cases rely on the 10000 of NewCanvas: it lies below the lower bound 20000 and above
// the upper bound 5000. The 0 beside 20000 leaves the upper side open.
INSTANTIATE_TEST_SUITE_P(
    Rules, WmsSkipped,
    testing::Values(TSkipCase{"service_switched_off", [](TLayerWmsCfg&, TWmsServiceCfg& S) { S.SetUse(false); }},
                    TSkipCase{"service_not_drawn_in_window",
                              [](TLayerWmsCfg&, TWmsServiceCfg& S) { S.SetDraw(0, false); }},
                    TSkipCase{"service_without_levels",
                              [](TLayerWmsCfg&, TWmsServiceCfg& S) { S.SetLevels(nullptr); }},
                    TSkipCase{"service_without_drawn_level",
                              [](TLayerWmsCfg&, TWmsServiceCfg& S) {
                                  // Switches off the level and all levels below it. It is a
                                  // std::function captured by reference because it has to call
                                  // itself.
                                  const std::function<void(const TWmsLevelPtr&)> off = [&](const TWmsLevelPtr& L) {
                                      L->SetDraw(0, false);
                                      for (int i = 0; i < L->ChildCount(); ++i)
                                          off(L->GetChildLevel(i));
                                  };
                                  off(S.Levels());
                              }},
                    TSkipCase{"layer_not_drawn_in_window", [](TLayerWmsCfg& L, TWmsServiceCfg&) { L.SetDraw(0, false); }},
                    TSkipCase{"layer_scale_below_range",
                              [](TLayerWmsCfg& L, TWmsServiceCfg&) { L.SetScaleRange({20000, 0}); }},
                    TSkipCase{"layer_scale_above_range",
                              [](TLayerWmsCfg& L, TWmsServiceCfg&) { L.SetScaleRange({100, 5000}); }}),
    testing::PrintToStringParamName());

// Brightness and contrast are set in percent and arrive as fractions, 20 as 0.2 and -10 as -0.1;
// gamma and opacity pass unchanged.
TEST_F(WmsLayerWorld, AdjustmentsReachTheCanvasExactly)
{
    const TWmsServiceCfgPtr s = AddService(u("a"), {{{cCentre, QColor(Qt::red), 300}}});
    s->SetBrightness(20);
    s->SetContrast(-10);
    s->SetGamma(1.8f);
    s->SetOpacity(128);
    // Only the colour is set, not its switch, so the canvas must still get the value for no
    // colour, 0xFFFFFFFF.
    s->SetMonochromeColor(0x00336699u);
    ASSERT_EQ(Draw(), lrOK);
    ASSERT_EQ(Canvas->Calls.size(), 1);
    // A copy, because the second Draw below replaces the canvas together with its list of calls.
    const TRecCanvas::TCall c = Canvas->Calls[0];
    EXPECT_FLOAT_EQ(c.Brightness, 0.2f);
    EXPECT_FLOAT_EQ(c.Contrast, -0.1f);
    EXPECT_FLOAT_EQ(c.Gamma, 1.8f);
    EXPECT_EQ(c.Alpha, 128);
    EXPECT_EQ(c.Mono, uint32_t(-1)) << "no one-colour drawing without its switch";
    // The corners: upper left (the larger Y, the smaller X), upper right,
    // lower left of the tile's box.
    const TWmsCanvas canvas{*Canvas->Projection(), Canvas->BkColor(), 96};
    // The expected box is that of the only tile, column 0 and row 0. Its P1 holds the smaller
    // coordinates and P2 the larger ones, so the upper left corner mixes them: Y from P2, X from
    // P1.
    const TMapRectF r = WmsTileRect(canvas, {0, 0}, *s);
    EXPECT_EQ(c.P1, TMapCoordF(r.P2.Y, r.P1.X));
    EXPECT_EQ(c.P2, TMapCoordF(r.P1.Y, r.P1.X));
    EXPECT_EQ(c.P3, TMapCoordF(r.P2.Y, r.P2.X));
    EXPECT_EQ(c.Size, QSize(400, 300));

    s->SetMonochromeUse(true);
    ASSERT_EQ(Draw(), lrOK);
    ASSERT_EQ(Canvas->Calls.size(), 1);
    EXPECT_EQ(Canvas->Calls[0].Mono, 0x00336699u);
}

TEST_F(WmsLayerWorld, APrintoutAsksForImagesOfTheScreensResolution)
{
    AddService(u("a"));
    // The steps of Draw are done by hand here, since Draw would make a new canvas and with it set
    // the projection back to 25.4 dpi.
    NewCanvas(600, 300);
    // A printer of 300 dpi: the same paper at 96 dpi is 192 x 96 pixels.
    Canvas->Projection()->SetProjection(300, cCentre, 10000, 0);
    // The resolution of the images comes from GetMonitorResolution of the paint double: 600 pixels
    // at 300 dpi are 2 inches, which makes 192 pixels at 96 dpi.
    ASSERT_EQ(Layer->Draw(twPrint, 0, *Canvas), lrOK);
    const QList<QUrlQuery> maps = Server.Queries(u("a"), u("GetMap"));
    ASSERT_EQ(maps.size(), 1);
    EXPECT_EQ(maps[0].queryItemValue(u("width")), u("192"));
    EXPECT_EQ(maps[0].queryItemValue(u("height")), u("96"));
}

// ---- faults ----------------------------------------------------------------------------------------

struct TFaultCase
{
    // One way for "b" to fail and all that must follow from it: the result, the report, the log
    // and the images still drawn.
    const char* Name;
    // Makes the failing service "b" (its address may be changed).
    std::function<void(TWmsTestServer&, TLayerWmsCfg&, TWmsServiceCfg&)> Make;
    TReadResult Result;
    // Whole messages as ReportedMessages joins them, not the single rows of the report.
    int Lines; // drawing-report lines
    QString Code;
    QString Text; // a part of the description
    bool Logged;
    // False where the fault lies in the layer's own settings, so that "a" fails along with "b".
    bool OtherDrawn = true;
    int Drawn = 0; // images of "b" drawn
};
void PrintTo(const TFaultCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The system picks a free port, and closing the socket leaves nobody listening there. The port is
// not held, so another program could in principle take it before it is used.
quint16 deadPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

void answering(TWmsTestServer& S, TMapAnswer A, TWmsServiceCfg& Svc)
{
    // Called after AddService, so the entry exists and only its kind of answer changes.
    S.Services[u("b")].Answer = A;
    (void)Svc;
}

class WmsFaults : public WmsLayerWorld, public testing::WithParamInterface<TFaultCase>
{
};

// The service "b" is cut into 200 x 200 tiles, which makes 4 of a 400 x 300 window, so the number
// of messages shows whether a fault is reported for each tile or once for the service.
TEST_P(WmsFaults, AFailingServiceIsReportedAndTheOtherIsDrawn)
{
    const TFaultCase& c = GetParam();
    AddService(u("a"), {{{cNorthWest, QColor(Qt::red), 300}}});
    const TWmsServiceCfgPtr b = AddService(u("b"), {}, 200, 200);
    c.Make(Server, *Cfg, *b);
    // "a" on top, so that an image of "b" never hides it.
    Cfg->SetServiceOrder(0, {1, 0});
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(Draw(400, 300), c.Result);
    // Both numbers are milliseconds: with the connection time-out of 1000 the drawing must end
    // within 4000, whatever the fault.
    EXPECT_LT(timer.elapsed(), Cfg->ConnectionTimeout() * 2 + 2000);
    const QStringList lines = ReportedMessages();
    ASSERT_EQ(lines.size(), c.Lines) << lines.join(u("; ")).toStdString();
    for (const QString& line : lines) {
        // When both services fail, the message of "a" is counted above but not compared, because
        // the text below is that of "b".
        if (!c.OtherDrawn && line.contains(u("Služba a")))
            continue;
        EXPECT_TRUE(line.startsWith(u("WMS: Služba b!<BR>Chybový kód: ") + c.Code + u("<BR>Popis chyby: ")))
            << line.toStdString();
        EXPECT_TRUE(line.contains(c.Text)) << line.toStdString();
    }
    // Checked both ways: a fault that should be logged must be there, and one that should only be
    // reported must not.
    EXPECT_EQ(!Log.Lines().filter(u("TLayerWms.Draw: ")).isEmpty(), c.Logged) << Log.Lines().join(u("; ")).toStdString();
    if (c.OtherDrawn) {
        EXPECT_EQ(QColor(PixelAt(cNorthWest)), QColor(Qt::red));
    }
    // "a" has no limit and gives one image. With a JPEG in place of the PNG the 4 tiles of "b" are
    // drawn as well, 5 in all.
    EXPECT_EQ(Canvas->Calls.size(), (c.OtherDrawn ? 1 : 0) + c.Drawn);
}

// There are two kinds of fault. A report or another XML from the server counts for each tile (4
// messages), is not logged and leaves the result lrOK. A failed transfer or an unusable image
// gives one message for the service, a log line and lrError.
INSTANTIATE_TEST_SUITE_P(
    Answers, WmsFaults,
    testing::Values(
        TFaultCase{"report_per_tile",
                   [](TWmsTestServer& S, TLayerWmsCfg&, TWmsServiceCfg& B) { answering(S, TMapAnswer::Report, B); },
                   lrOK, 4, u("LayerNotDefined"), u("vrstva nenalezena"), false},
        TFaultCase{"dead_port",
                   [](TWmsTestServer&, TLayerWmsCfg&, TWmsServiceCfg& B) {
                       B.SetUrl(u("http://127.0.0.1:") + QString::number(deadPort()) + u("/b/wms"));
                   },
                   lrError, 1, u("Chyba komunikace s http serverem"), QString(), true},
        TFaultCase{"stalled_server",
                   [](TWmsTestServer& S, TLayerWmsCfg& L, TWmsServiceCfg& B) {
                       // The time allowed for a request is shortened so that the silent server is
                       // given up within the limit the test puts on the whole drawing.
                       L.SetRequestTimeout(1);
                       answering(S, TMapAnswer::Stall, B);
                   },
                   lrError, 1, u("Chyba komunikace s http serverem"),
                   u("Vypršel časový limit pro zpracování požadavku"), true},
        TFaultCase{"proxy_port_0",
                   [](TWmsTestServer&, TLayerWmsCfg& L, TWmsServiceCfg&) {
                       // The proxy belongs to the layer and not to a service, so both services
                       // fail and two messages are expected.
                       L.SetProxyConnectionType(pctManual);
                       L.ManualConnectionInfo() = {u("127.0.0.1"), 0, {}, {}};
                   },
                   lrError, 2, u("Chyba komunikace s http serverem"), u("Port proxy serveru není nastaven"), true,
                   false},
        TFaultCase{"html_page",
                   [](TWmsTestServer& S, TLayerWmsCfg&, TWmsServiceCfg& B) { answering(S, TMapAnswer::Html, B); },
                   lrError, 1, u("Neočekávaná chyba"), QString(), true},
        TFaultCase{"xml_not_a_report",
                   [](TWmsTestServer& S, TLayerWmsCfg&, TWmsServiceCfg& B) { answering(S, TMapAnswer::OtherXml, B); },
                   lrOK, 4, u("Neočekávaná chyba"), u("Wms server generoval neznámou chybu."), false},
        TFaultCase{"png_claiming_60000px",
                   [](TWmsTestServer& S, TLayerWmsCfg&, TWmsServiceCfg& B) { answering(S, TMapAnswer::HugePng, B); },
                   lrError, 1, u("Neočekávaná chyba"), u("Obrázek je větší než požadovaný výřez"), true},
        TFaultCase{"broken_png",
                   [](TWmsTestServer& S, TLayerWmsCfg&, TWmsServiceCfg& B) { answering(S, TMapAnswer::BrokenPng, B); },
                   lrError, 1, u("Neočekávaná chyba"), u("Odpověď serveru není platný obrázek"), true},
        TFaultCase{"jpeg_for_png",
                   [](TWmsTestServer& S, TLayerWmsCfg&, TWmsServiceCfg& B) { answering(S, TMapAnswer::Jpeg, B); },
                   lrOK, 0, QString(), QString(), false, true, 4}),
    testing::PrintToStringParamName());

TEST_F(WmsLayerWorld, AbortDuringAStalledTransferEndsTheDrawingAndAsksNothingMore)
{
    // Far longer than the 5000 ms allowed below, so that an end by time-out cannot pass for an end
    // by abort.
    Cfg->SetConnectionTimeout(20000);
    TService stall;
    stall.Answer = TMapAnswer::Stall;
    AddService(u("a"), stall);
    AddService(u("b"));
    AddService(u("c"));
    // The user presses "Přerušit" while the first service keeps silent.
    Process->AbortWhen = [this] { return !Server.Queries(u("a"), u("GetMap")).isEmpty(); };
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(Draw(), lrAbort);
    EXPECT_LT(timer.elapsed(), 5000) << "ended by the abort, not by the time-out";
    // Not even a first request may reach the later services: the abort ends the whole drawing, not
    // just the service being waited for.
    EXPECT_TRUE(Server.Queries(u("b")).isEmpty());
    EXPECT_TRUE(Server.Queries(u("c")).isEmpty());
    EXPECT_GT(Process->Calls, 0) << "the display was kept up to date while waiting";
    // An abort is the user's wish and not a fault, so the report stays empty.
    EXPECT_TRUE(Reported().isEmpty());
}

TEST_F(WmsLayerWorld, AbortWhileTheTilesAreAwaitedEndsTheDrawingAtOnceAndDrawsNone)
{
    // Twelve tiles of 300 ms each, served one after another: 3.6 s in all.
    TService slow;
    slow.MapDelayMs = 300;
    AddService(u("a"), slow, 100, 100);
    // True once the server has received a second request, so the abort comes in the midst of the
    // tiles: some are done, others still wait.
    Process->AbortWhen = [this] { return Server.Queries(u("a"), u("GetMap")).size() >= 2; };
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(Draw(400, 300), lrAbort);
    EXPECT_LT(timer.elapsed(), 2500) << "ended by the abort, not by the last tile";
    // Even the tiles that had already come are not drawn, and below nothing may be left pending in
    // the loader.
    EXPECT_TRUE(Canvas->Calls.isEmpty());
    EXPECT_EQ(Layer->TileLoader()->Pending(), 0);
}

// A printout has to be complete when Draw returns, so it waits for its tiles; 600 x 300 with a
// limit of 200 x 150 makes 3 x 2 of them.
TEST_F(WmsLayerWorld, ThePrintedTilesAreAskedForAtOnce)
{
    // A server of its own, made with true: it can have several answers under way at a time, which
    // the fixture's server, serving one after another, could not show.
    TWmsTestServer server(true);
    TService slow;
    slow.MapDelayMs = 800;
    slow.Features = {{cCentre, QColor(Qt::red), 300}};
    server.Services[u("p")] = slow;
    const TWmsServiceCfgPtr s = AddService(u("p"), slow, 200, 150);
    // AddService set the address of the fixture's server; from here on the requests go to the
    // local one, where the service was entered under the same name.
    s->SetUrl(server.Url(u("p")));
    ASSERT_EQ(Draw(600, 300, twPrint), lrOK) << Reported().join(u("; ")).toStdString();
    const QList<TLoopbackRequest> maps = server.Requests();
    ASSERT_EQ(maps.size(), 6);
    // All six were under way together: the view took one tile's time.
    EXPECT_EQ(LoopbackMostAtOnce(maps), 6);
    EXPECT_EQ(Canvas->Calls.size(), 6);
    EXPECT_EQ(PixelAt(cCentre), QColor(Qt::red).rgb());
}

// An open map window of the registry, drawn again by the layer when its
// pictures come: it draws the layer on a fresh canvas each time.
class TWindowDouble : public IMapWindow
{
public:
    std::function<void()> OnRedraw;
    int Redraws = 0;
    TWinID GetWinID() const override { return 0; }
    IMapProjectionPtr GetProjection() const override { return nullptr; }
    void RedrawMap() override
    {
        // Counted even when no OnRedraw is set, so a test can also check that no drawing was asked
        // for.
        ++Redraws;
        if (OnRedraw)
            OnRedraw();
    }
    void RedrawModes() override {}
    void Memory(const QString&, int, TWindowZoom) override {}
};

class TWindowsDouble : public IMapWindows
{
public:
    std::shared_ptr<TWindowDouble> Window = std::make_shared<TWindowDouble>();
    // Window 0 is the only one open; for any other number there is no window to draw again.
    IMapWindowPtr GetWindow(TWinID WinID) const override { return WinID == 0 ? Window : nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return Window; }
    void RedrawModes() override {}
};

// Leads the layer to its open window. With it in place a screen drawing returns without waiting
// for its tiles; the tests that set no GUI find their images drawn as soon as Draw returns.
class TGuiDouble : public IMapGUI
{
public:
    std::shared_ptr<TWindowsDouble> Windows = std::make_shared<TWindowsDouble>();
    void RefreshCfg() override {}
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows; }
};

// The first drawing only sends the requests and leaves the canvas empty. When the tiles have come,
// the window is asked to redraw, and that second drawing finds them ready.
TEST_F(WmsLayerWorld, AnOpenWindowIsDrawnAtOnceAndAgainWhenItsTilesCameTogether)
{
    TWmsTestServer server(true);
    TService slow;
    slow.MapDelayMs = 800;
    slow.Features = {{cCentre, QColor(Qt::red), 300}};
    server.Services[u("w")] = slow;
    const TWmsServiceCfgPtr s = AddService(u("w"), slow, 200, 150);
    s->SetUrl(server.Url(u("w")));
    const auto gui = std::make_shared<TGuiDouble>();
    Map->SetGUI(gui);
    // Draw replaces the canvas, so after the redraw Canvas means the one the window was drawn on
    // again, not the empty one of the first drawing.
    gui->Windows->Window->OnRedraw = [this] { Draw(600, 300); };
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(Draw(600, 300), lrOK);
    // Each answer takes 800 ms, so a drawing that waited for even one tile could not stay under
    // 500.
    EXPECT_LT(timer.elapsed(), 500) << "the window did not wait for its pictures";
    EXPECT_TRUE(Canvas->Calls.isEmpty());
    EXPECT_EQ(Layer->TileLoader()->Pending(), 6);
    // Waits up to 5 seconds, but only until the first redraw. QTest::qWait keeps the event loop
    // running, without which the answers could not be taken in.
    for (int i = 0; i < 500 && gui->Windows->Window->Redraws == 0; ++i)
        QTest::qWait(10);
    EXPECT_EQ(gui->Windows->Window->Redraws, 1) << "the six pictures came together and brought one drawing";
    EXPECT_EQ(Canvas->Calls.size(), 6);
    EXPECT_EQ(PixelAt(cCentre), QColor(Qt::red).rgb());
    EXPECT_EQ(LoopbackMostAtOnce(server.Requests()), 6);
    // Drawn again (a pan back, a refresh): the pictures are kept.
    Draw(600, 300);
    // Still the six requests of the first drawing: neither the redraw by the window nor this one
    // asked again.
    EXPECT_EQ(server.Requests().size(), 6);
    Map->SetGUI(nullptr);
}

// The six tiles take 1500 ms to come, which leaves time to press Esc while all of them are
// pending.
TEST_F(WmsLayerWorld, EscWhileAWindowsTilesAreOnTheirWayStopsTheirDrawing)
{
    TWmsTestServer server(true);
    TService slow;
    slow.MapDelayMs = 1500;
    server.Services[u("e")] = slow;
    const TWmsServiceCfgPtr s = AddService(u("e"), slow, 200, 150);
    s->SetUrl(server.Url(u("e")));
    const auto gui = std::make_shared<TGuiDouble>();
    Map->SetGUI(gui);
    ASSERT_EQ(Draw(600, 300), lrOK);
    EXPECT_EQ(Layer->TileLoader()->Pending(), 6);
    // The key goes to a widget that has nothing to do with the layer or its window: Esc must work
    // wherever the focus is.
    QWidget somewhere;
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&somewhere, &esc);
    EXPECT_EQ(Layer->TileLoader()->Pending(), 0);
    // Longer than the 1500 ms delay, so an answer that was not really cancelled would have come
    // and brought a redraw by now.
    QTest::qWait(2000);
    EXPECT_EQ(gui->Windows->Window->Redraws, 0) << "nothing is drawn after Esc";
    Map->SetGUI(nullptr);
}

// ---- identification ----------------------------------------------------------------------------------

TEST_F(WmsLayerWorld, EachAnsweringServiceGivesACrossWithItsAnswer)
{
    AddService(u("a"));
    const TWmsServiceCfgPtr b = AddService(u("b"));
    b->SetInfoFormat(ttHtml);
    NewCanvas(400, 300);
    const double px = Canvas->Projection()->OnePixelSize();
    // The pointed box reaches 3 pixels from the centre to each side. The cross is measured from
    // the same centre but is larger, 7 pixels each way, or 70 m at this scale.
    const TMapRectF rect{TMapCoordF(cCentre.Y - 3 * px, cCentre.X - 3 * px),
                         TMapCoordF(cCentre.Y + 3 * px, cCentre.X + 3 * px), 0};
    const IMapObjectsPtr objects = std::make_shared<TMapObjects>();
    ASSERT_EQ(Layer->Ident(0, *Canvas, rect, *objects), lrOK);
    ASSERT_EQ(objects->GetCount(), 2);
    const QList<QUrlQuery> infos = Server.Queries(QString(), u("GetFeatureInfo"));
    ASSERT_EQ(infos.size(), 2);
    EXPECT_EQ(infos[0].queryItemValue(u("query_layers"), QUrl::FullyDecoded), u("budovy"));
    for (int i = 0; i < 2; ++i) {
        const auto obj = std::dynamic_pointer_cast<IGrfObject>(objects->GetObject(i));
        ASSERT_TRUE(obj);
        EXPECT_EQ(obj->GetLayerType(), ltWms);
        EXPECT_EQ(obj->GetAppData(u("Service_Caption")), i == 0 ? u("Služba a") : u("Služba b"));
        EXPECT_EQ(obj->GetAppData(u("Service_InfoFormat")), i == 0 ? u("text/plain") : u("text/html"));
        // The name of an identified object is the caption it carries.
        EXPECT_EQ(Layer->ObjectName(*obj), obj->GetAppData(u("Service_Caption")));
        // The answer is kept in Base64 and has to be decoded before it is compared.
        const QByteArray body = DecodeTextToBytes(obj->GetAppData(u("Response")));
        // The server puts the asked pixel into its plain answer, so this also proves that each
        // object holds the answer to its own request.
        if (i == 0)
            EXPECT_EQ(body, "Budova č. 7 at " + infos[0].queryItemValue(u("i")).toUtf8() + "," +
                                infos[0].queryItemValue(u("j")).toUtf8());
        else
            EXPECT_TRUE(body.startsWith("<html>"));
        auto* line = dynamic_cast<IObjLine*>(obj.get());
        ASSERT_TRUE(line);
        // The cross is one line object of two elements: the first runs along Y at the centre's X,
        // the second along X at the centre's Y.
        ASSERT_EQ(line->GetElementCount(), 2);
        const TMapCoordF a0 = line->GetElementFirstCoord(0), a1 = line->GetElementLastCoord(0);
        const TMapCoordF b0 = line->GetElementFirstCoord(1), b1 = line->GetElementLastCoord(1);
        EXPECT_NEAR(a0.Y, cCentre.Y - 7 * px, 1e-6);
        EXPECT_NEAR(a1.Y, cCentre.Y + 7 * px, 1e-6);
        EXPECT_NEAR(a0.X, cCentre.X, 1e-6);
        EXPECT_NEAR(b0.X, cCentre.X - 7 * px, 1e-6);
        EXPECT_NEAR(b1.X, cCentre.X + 7 * px, 1e-6);
        EXPECT_NEAR(b0.Y, cCentre.Y, 1e-6);
    }
    // The point asked for is the window's centre.
    EXPECT_EQ(infos[0].queryItemValue(u("i")), u("200"));
    EXPECT_EQ(infos[0].queryItemValue(u("j")), u("150"));
}

TEST_F(WmsLayerWorld, WithoutAnIdentifiableLevelNothingIsAsked)
{
    TService s;
    // The server's capabilities then mark the levels as not queryable, and AddService takes that
    // over. The service itself stays switched on for identification, so it is the levels alone
    // that keep it silent.
    s.Queryable = false;
    AddService(u("a"), s);
    NewCanvas(400, 300);
    const IMapObjectsPtr objects = std::make_shared<TMapObjects>();
    EXPECT_EQ(Layer->Ident(0, *Canvas, {cCentre, cCentre, 0}, *objects), lrOK);
    EXPECT_EQ(objects->GetCount(), 0);
    EXPECT_TRUE(Server.Requests().isEmpty());
}

// Unlike drawing, which goes on to the other services, identification stops at the first failure:
// "a" has answered and its object is kept, "b" fails and "c" is never asked.
TEST_F(WmsLayerWorld, TheFirstFailingServiceEndsTheIdentificationKeepingWhatCame)
{
    AddService(u("a"));
    const TWmsServiceCfgPtr dead = AddService(u("b"));
    dead->SetUrl(u("http://127.0.0.1:") + QString::number(deadPort()) + u("/b/wms"));
    AddService(u("c"));
    NewCanvas(400, 300);
    const IMapObjectsPtr objects = std::make_shared<TMapObjects>();
    // Has to exist before Ident is called, so that a message box would be caught here as a text.
    TScriptedMessages messages;
    EXPECT_EQ(Layer->Ident(0, *Canvas, {cCentre, cCentre, 0}, *objects), lrError);
    EXPECT_EQ(objects->GetCount(), 1);
    EXPECT_TRUE(Server.Queries(u("c")).isEmpty());
    EXPECT_TRUE(messages.Texts.isEmpty()) << "the failure is only logged";
    EXPECT_FALSE(Log.Lines().filter(u("TLayerWms.Ident: ")).isEmpty());
}

// Asked on every mouse move in identification over a drawn picture.
TEST_F(WmsLayerWorld, TheNameOfADrawnPictureIsItsServicesCaptionWithoutAnyBox)
{
    const TWmsServiceCfgPtr service = AddService(u("a"));
    // Only the caption is changed; the service is still looked up by its name "a", which shows
    // that the two are kept apart.
    service->SetCaption(u("Ortofoto Praha"));
    TScriptedMessages messages;
    EXPECT_EQ(Layer->ObjectName(service->Name(), TGrfIdt()), u("Ortofoto Praha"));
    EXPECT_EQ(Layer->ObjectName(u("Tabulka"), TGrfIdt()), u("Tabulka")) << "an unknown name stays as it is";
    EXPECT_TRUE(messages.Texts.isEmpty());
}

} // namespace wmslayertest
