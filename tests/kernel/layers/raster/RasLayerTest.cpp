// The raster layer drawing real raster tables attached through its real
// configuration onto an offscreen image canvas that records its DrawImage
// calls: the level each quality chooses, where tiles land, their toning and
// clipping, the files that are never read, read errors and the user's abort,
// and reading by window through the store's cache.
#include "RasterFixture.h"

#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/MapProjection.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/raster/LayerRas.h"
#include "support/ImageWindowCanvas.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"

namespace raslayertest {

using namespace rastertest;
using rastertest::PrintTo;

// Every DrawImage call with the colour of its picture's first pixel.
class TRecCanvas : public karbo::test::TImageWindowCanvas
{
public:
    struct TCall
    {
        QRgb Colour;
        TMapCoordF P1, P2, P3;
        uint32_t Mono;
        float Brightness, Contrast, Gamma;
        uint8_t Alpha;
    };
    using TImageWindowCanvas::TImageWindowCanvas;
    void DrawImage(const IPicturePtr& Picture, const TMapCoordF& P1, const TMapCoordF& P2, const TMapCoordF& P3,
                   uint32_t Mono, float Brightness, float Contrast, float Gamma, uint8_t Alpha) override
    {
        const auto* gdi = dynamic_cast<const IGdiPicture*>(Picture.get());
        const QImage* image = gdi ? gdi->Image() : nullptr;
        Calls << TCall{image ? image->pixel(0, 0) : 0, P1, P2, P3, Mono, Brightness, Contrast, Gamma, Alpha};
        TImageWindowCanvas::DrawImage(Picture, P1, P2, P3, Mono, Brightness, Contrast, Gamma, Alpha);
    }
    void ObjectBegin(TLayerType Layer, const QString& Table, const TGrfIdt&, const TMapCoordF&) override
    {
        ++Open;
        Tables << Table;
        EXPECT_EQ(Layer, ltRas);
    }
    void ObjectEnd() override { --Open; }
    QList<TCall> Calls;
    QStringList Tables;
    int Open = 0;
};

class TPaintDouble : public IPaintMgr
{
public:
    std::shared_ptr<TDrawingReportMgr> Report = std::make_shared<TDrawingReportMgr>();
    std::shared_ptr<IDrawingReportMgr> GetDrawingReport() const override { return Report; }
};

class TProcessDouble : public IProcessControlMgr
{
public:
    void Increment(int32_t Step) override { Steps += Step; }
    bool Aborted() override { return AbortAt >= 0 && Steps >= AbortAt; }
    int Steps = 0;
    int AbortAt = -1;
};

const QColor LevelColours[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0)};

class RasLayerWorld : public RasterWorld
{
protected:
    void SetUp() override
    {
        RasterWorld::SetUp();
        Map->SetPaint(Paint);
        Map->SetProcessControl(Process);
        Layer = std::make_shared<TLayerRAS>();
        Cfg = TLayerConfig::Create<TLayerRasCfg>();
        Layer->SetCfg(Cfg);
        Cfg->LoadConfiguration(TMapCfgStorage::Create(), u("Layers\\RAS"));
        Cfg->SetDraw(0, true);
    }
    void TearDown() override
    {
        Canvas.reset();
        TRasExecutive::SetTileDecoder(nullptr);
        Layer.reset();
        Cfg.reset();
        RasterWorld::TearDown();
    }

    // A store of four levels of 0.1, 0.2, 0.4 and 0.8 m per pixel with
    // tiles of 10 pixels, one tile per level at the view's centre (50, 50)
    // in the level's own colour; level 2 written as JPEG.
    void FourLevels(const QString& Table)
    {
        const TRasLevels levels{{0, 0.1, 1}, {1, 0.2, 2}, {2, 0.4, 4}, {3, 0.8, 8}};
        TRasFilePtr file = Create(Table, levels, {{0, 0}, {100, 100}, 0});
        ASSERT_TRUE(file);
        for (int l = 0; l < 4; ++l) {
            const int32_t t = int32_t(levels[l].TileSize);
            const int32_t corner = (50 / t) * t;
            ASSERT_TRUE(file->WriteTile(Tile(uint8_t(l), corner, corner,
                                             TilePicture(LevelColours[l], 10, l == 2 ? "JPG" : "PNG"))));
        }
    }

    TRecCanvas& NewCanvas(double Scale, TMapCoordF Centre = TMapCoordF(50, 50))
    {
        Canvas.reset();
        Image.fill(Qt::white);
        Canvas = std::make_unique<TRecCanvas>(&Image);
        // 25.4 dpi: one pixel per millimetre of paper, so a pixel is
        // Scale / 1000 metres.
        Canvas->Projection()->SetProjection(25.4, Centre, Scale, 0);
        return *Canvas;
    }

    TReadResult Draw(double Scale, TMapCoordF Centre = TMapCoordF(50, 50))
    {
        NewCanvas(Scale, Centre);
        return Layer->Draw(twPaint, 0, *Canvas);
    }

    QStringList Reported() const { return Paint->Report->Rows(); }

    std::shared_ptr<TPaintDouble> Paint = std::make_shared<TPaintDouble>();
    std::shared_ptr<TProcessDouble> Process = std::make_shared<TProcessDouble>();
    std::shared_ptr<TLayerRAS> Layer;
    TLayerRasCfgPtr Cfg;
    QImage Image{400, 300, QImage::Format_ARGB32};
    std::unique_ptr<TRecCanvas> Canvas;
};

// ---- level choice ------------------------------------------------------------------------------

struct TLevelCase
{
    const char* Name;
    double Scale; // 1000 * the screen pixel in metres
    TRasQuality Quality;
    int Level;
};

class RasLevelChoice : public RasLayerWorld, public testing::WithParamInterface<TLevelCase>
{
};

TEST_P(RasLevelChoice, TheLevelThatSuitsTheScreenIsDrawn)
{
    const TLevelCase& c = GetParam();
    FourLevels(u("Ortofoto"));
    const auto store = TMapCfgStorage::Create();
    store->WriteBoolean(u("Layers\\RAS\\File-Ortofoto"), u("Use"), true);
    store->WriteMapWindowCheck(u("Layers\\RAS"), u("Draw"), {true, false, false, false});
    store->WriteByte(u("Layers\\RAS"), u("Quality"), uint8_t(c.Quality));
    Cfg->LoadConfiguration(store, u("Layers\\RAS"));
    EXPECT_EQ(Draw(c.Scale), lrOK);
    ASSERT_EQ(Canvas->Calls.size(), 1) << Reported().join(u("; ")).toStdString();
    EXPECT_EQ(QColor(Canvas->Calls[0].Colour).red() > 128, LevelColours[c.Level].red() > 128);
    EXPECT_EQ(QColor(Canvas->Calls[0].Colour).green() > 128, LevelColours[c.Level].green() > 128);
    EXPECT_EQ(QColor(Canvas->Calls[0].Colour).blue() > 128, LevelColours[c.Level].blue() > 128);
    EXPECT_EQ(TLayerRAS::ChooseLevel(Cfg->GetFileReadCache(0)->GetLevels(), c.Scale / 1000, c.Quality), c.Level);
    EXPECT_EQ(Canvas->Open, 0);
    EXPECT_EQ(Canvas->Tables, QStringList{u("Ortofoto")});
}

INSTANTIATE_TEST_SUITE_P(Levels, RasLevelChoice,
                         testing::Values(TLevelCase{"px05_high", 500, rqHigh, 2},
                                         TLevelCase{"px05_fast", 500, rqFast, 3},
                                         TLevelCase{"px05_normal", 500, rqNormal, 2},
                                         TLevelCase{"px01_high", 100, rqHigh, 0}),
                         CaseName<TLevelCase>);

// ---- placement and toning -------------------------------------------------------------------------

TEST_F(RasLayerWorld, AdjacentTilesMeetWithoutAGapWhereTheProjectionPutsThem)
{
    TRasFilePtr file = Create(u("Dvojice"), {{0, 1.0, 10}}, {{0, 0}, {100, 100}, 0});
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->WriteTile(Tile(0, 10, 10, TilePicture(Qt::red, 10))));
    ASSERT_TRUE(file->WriteTile(Tile(0, 10, 20, TilePicture(Qt::blue, 10))));
    // Released: the levels and area go into the table.
    file.reset();
    Cfg->FileAdd(true, u("Dvojice"), QString());
    ASSERT_EQ(Draw(1000, TMapCoordF(15, 20)), lrOK);
    ASSERT_EQ(Canvas->Calls.size(), 2);
    // S is the tile and one pixel of its level: the upper-left corner at
    // (Y + S, X).
    EXPECT_EQ(Canvas->Calls[0].P1, TMapCoordF(21, 10));
    EXPECT_EQ(Canvas->Calls[0].P2, TMapCoordF(10, 10));
    EXPECT_EQ(Canvas->Calls[0].P3, TMapCoordF(21, 21));
    // Along the row through the middle of both tiles every pixel between
    // their centres is red or blue: the tiles meet without a gap.
    const IMapProjectionPtr& p = Canvas->Projection();
    const auto at = [&](double Y, double X) { return Image.pixelColor(p->TransformR2W(TMapCoordF(Y, X))); };
    for (double x = 15; x <= 25; x += 0.25) {
        const QColor c = at(15, x);
        EXPECT_TRUE(c == QColor(Qt::red) || c == QColor(Qt::blue)) << "gap at X " << x;
    }
    EXPECT_EQ(at(15, 19), QColor(Qt::red));
    EXPECT_EQ(at(15, 21.5), QColor(Qt::blue));
    // Inside the tile's upper-left corner (Y + S, X) it is red, beyond it
    // the background.
    EXPECT_EQ(at(20.5, 10.5), QColor(Qt::red));
    EXPECT_EQ(at(22, 10.5), QColor(Qt::white));
    EXPECT_EQ(at(20.5, 9), QColor(Qt::white));
}

TEST_F(RasLayerWorld, TheFilesToneReachesDrawImageExactly)
{
    TRasFilePtr file = Create(u("Ton"), {{0, 1.0, 10}}, {{0, 0}, {100, 100}, 0});
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->WriteTile(Tile(0, 40, 40, TilePicture(Qt::gray, 10))));
    // Released: the levels and area go into the table.
    file.reset();
    const auto store = TMapCfgStorage::Create();
    const QString sub = u("Layers\\RAS\\File-Ton");
    store->WriteMapWindowCheck(u("Layers\\RAS"), u("Draw"), {true, true, true, true});
    store->WriteBoolean(sub, u("Use"), true);
    store->WriteBoolean(sub, u("MonochromeUse"), true);
    store->WriteInt64(sub, u("MonochromeColor"), 0xFF204060);
    store->WriteInteger(sub, u("Brightness"), 30);
    store->WriteInteger(sub, u("Contrast"), -20);
    store->WriteFloat(sub, u("Gamma"), 1.5);
    store->WriteInteger(sub, u("Opacity"), 255);
    Cfg->LoadConfiguration(store, u("Layers\\RAS"));
    ASSERT_EQ(Draw(1000), lrOK);
    ASSERT_EQ(Canvas->Calls.size(), 1);
    const TRecCanvas::TCall& c = Canvas->Calls[0];
    EXPECT_EQ(c.Mono, 0xFF204060u);
    EXPECT_FLOAT_EQ(c.Brightness, 0.3f);
    EXPECT_FLOAT_EQ(c.Contrast, -0.2f);
    EXPECT_FLOAT_EQ(c.Gamma, 1.5f);
    EXPECT_EQ(c.Alpha, 255);
}

// Below full opacity the tiles of a file are composed first and the view
// gets the opacity once: where two tiles overlap by their pixel or meet on
// pixels both cover in part, the picture shows no seam; the file is one
// picture named by its table.
TEST_F(RasLayerWorld, HalfOpaqueTilesShowNoSeamWhereTheyMeet)
{
    TRasFilePtr file = Create(u("Sev"), {{0, 1.0, 10}}, {{0, 0}, {100, 100}, 0});
    ASSERT_TRUE(file);
    for (const int32_t x : {10, 20})
        ASSERT_TRUE(file->WriteTile(Tile(0, 10, x, TilePicture(QColor(0, 0, 160), 10))));
    file.reset();
    const auto store = TMapCfgStorage::Create();
    const QString sub = u("Layers\\RAS\\File-Sev");
    store->WriteMapWindowCheck(u("Layers\\RAS"), u("Draw"), {true, true, true, true});
    store->WriteBoolean(sub, u("Use"), true);
    store->WriteInteger(sub, u("Opacity"), 128);
    Cfg->LoadConfiguration(store, u("Layers\\RAS"));
    // At 1 : 700 a tile's pixel is 1.43 screen pixels: the tiles' edges
    // fall inside screen pixels.
    ASSERT_EQ(Draw(700, TMapCoordF(15, 20)), lrOK);
    ASSERT_FALSE(Canvas->Calls.isEmpty());
    EXPECT_EQ(Canvas->Calls.size(), 1);
    EXPECT_EQ(Canvas->Calls[0].Alpha, 128);
    EXPECT_EQ(Canvas->Tables, QStringList{u("Sev")});
    EXPECT_EQ(Canvas->Open, 0);
    const IMapProjectionPtr& p = Canvas->Projection();
    const QPoint from = p->TransformR2W(TMapCoordF(15, 12)), to = p->TransformR2W(TMapCoordF(15, 28));
    // X runs along the screen's columns: the line from one tile's middle to
    // the other's is a column of pixels.
    ASSERT_EQ(from.x(), to.x());
    const int top = std::min(from.y(), to.y()), bottom = std::max(from.y(), to.y());
    ASSERT_GT(bottom - top, 10);
    const QColor first = Image.pixelColor(from);
    EXPECT_NEAR(first.blue(), (160 + 255) / 2, 2) << "half of the tile over the white background";
    EXPECT_NEAR(first.red(), 127, 2);
    for (int y = top; y <= bottom; ++y) {
        const QColor c = Image.pixelColor(from.x(), y);
        EXPECT_NEAR(c.red(), first.red(), 1) << "seam at pixel row " << y;
        EXPECT_NEAR(c.blue(), first.blue(), 1) << "seam at pixel row " << y;
    }
}

// ---- clips ------------------------------------------------------------------------------------------

TEST_F(RasLayerWorld, AClippedTilePaintsInsideItsPolygonOnly)
{
    TRasFilePtr file = Create(u("Orez"), {{0, 1.0, 20}}, {{0, 0}, {100, 100}, 0});
    ASSERT_TRUE(file);
    // The lower half of the tile (40..60) by Y: Y from 40 to 50.
    TRasFileRec t = Tile(0, 40, 40, TilePicture(Qt::red, 20));
    t.Clip = true;
    t.Clipes = std::make_shared<TMemoryIStream>(TBytes().W(1).W(0).Text("dolni").C(40000).C(40000).C(50000).C(60000).Bytes);
    ASSERT_TRUE(file->WriteTile(t));
    // Released: the levels and area go into the table.
    file.reset();
    Cfg->FileAdd(true, u("Orez"), QString());
    ASSERT_EQ(Draw(1000), lrOK);
    const IMapProjectionPtr& p = Canvas->Projection();
    const QPoint in = p->TransformR2W(TMapCoordF(45, 50)), out = p->TransformR2W(TMapCoordF(55, 50));
    EXPECT_EQ(Image.pixelColor(in), QColor(Qt::red));
    EXPECT_EQ(Image.pixelColor(out), QColor(Qt::white));
}

TEST_F(RasLayerWorld, AnUnknownClipDuringDrawingIsLoggedAndReportedOnceAndTheTileNotDrawn)
{
    TRasFilePtr file = Create(u("Vadny"), {{0, 1.0, 10}}, {{0, 0}, {100, 100}, 0});
    ASSERT_TRUE(file);
    for (int x : {40, 50}) {
        TRasFileRec t = Tile(0, 40, x, TilePicture(Qt::red, 10));
        t.Clip = true;
        t.Clipes = std::make_shared<TMemoryIStream>(TBytes().W(0x8001).Bytes);
        ASSERT_TRUE(file->WriteTile(t));
    }
    // Released: the levels and area go into the table.
    file.reset();
    Cfg->FileAdd(true, u("Vadny"), QString());
    karbo::test::LogCapture log;
    TShownMessages shown;
    ASSERT_EQ(Draw(1000), lrOK);
    EXPECT_TRUE(Canvas->Calls.isEmpty());
    EXPECT_TRUE(shown.Texts.isEmpty());
    EXPECT_EQ(log.Lines(mtErr).filter(u("neznámý formát ořezu")).size(), 2);
    EXPECT_EQ(Reported(), QStringList{u("Vadny: BufReadRasClipes: neznámý formát ořezu")});
    // Outside drawing the error is shown.
    TLines lines;
    EXPECT_FALSE(TLayerRAS::BufReadRasClipes(std::make_shared<TMemoryIStream>(TBytes().W(0x8001).Bytes), lines));
    EXPECT_EQ(shown.Texts, QStringList{u("BufReadRasClipes: neznámý formát ořezu")});
}

// ---- skips, reports and the abort ----------------------------------------------------------------------

class RasLayerFiles : public RasLayerWorld
{
protected:
    void SetUp() override
    {
        RasLayerWorld::SetUp();
        for (const QString& name : {u("Prvni"), u("Druhy"), u("Treti")}) {
            TRasFilePtr file = Create(name, {{0, 1.0, 10}}, {{0, 0}, {100, 100}, 0});
            ASSERT_TRUE(file);
            for (int x = 30; x <= 60; x += 10)
                ASSERT_TRUE(file->WriteTile(Tile(0, 40, x, TilePicture(Qt::darkGreen, 10))));
            Cfg->FileAdd(true, name, QString());
        }
    }
    uint64_t Reads(int Index) const
    {
        return std::dynamic_pointer_cast<TRasFile>(Cfg->GetFileReadCache(Index))->TableReads();
    }
};

TEST_F(RasLayerFiles, ALayerOutsideItsWindowOrRangeReadsNothing)
{
    Cfg->SetDraw(0, false);
    EXPECT_EQ(Draw(1000), lrOK);
    const auto store = TMapCfgStorage::Create();
    store->WriteMapWindowCheck(u("Layers\\RAS"), u("Draw"), {true, true, true, true});
    store->WriteMapScaleRange(u("Layers\\RAS"), u("ScaleRange"), {2000, 5000});
    for (const QString& name : {u("Prvni"), u("Druhy"), u("Treti")})
        store->WriteBoolean(u("Layers\\RAS\\File-") + name, u("Use"), true);
    Cfg->LoadConfiguration(store, u("Layers\\RAS"));
    EXPECT_EQ(Draw(1000), lrOK);
    EXPECT_EQ(Draw(6000), lrOK);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Reads(i), 0u);
    EXPECT_TRUE(Canvas->Calls.isEmpty());
}

TEST_F(RasLayerFiles, AFileNotInUseNotInTheWindowOrOutsideItsRangeReadsNothing)
{
    Cfg->SetFileUse(0, false);
    Cfg->GetFileCfg(1)->SetDraw(0, false);
    const auto store = TMapCfgStorage::Create();
    store->WriteMapScaleRange(u("S"), u("ScaleRange"), {0, 500});
    Cfg->GetFileCfg(2)->LoadConfiguration(store, u("S"));
    EXPECT_EQ(Draw(1000), lrOK);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Reads(i), 0u) << i;
    EXPECT_TRUE(Canvas->Calls.isEmpty());
    Cfg->SetFileUse(0, true);
    EXPECT_EQ(Draw(1000), lrOK);
    EXPECT_GT(Reads(0), 0u);
    Canvas->Tables.removeDuplicates();
    EXPECT_EQ(Canvas->Tables, QStringList{u("Prvni")});
}

TEST_F(RasLayerFiles, AFileWithoutLevelsAndAMissingTableAreReportedAndTheNextFileDrawn)
{
    Create(u("Prazdny"));
    Cfg->FileAdd(true, u("Prazdny"), QString());
    Cfg->FileAdd(true, u("Chybi"), QString());
    Cfg->SetWindowFileOrder(0, {3, 4, 0});
    EXPECT_EQ(Draw(1000), lrOK);
    const QStringList rows = Reported();
    ASSERT_EQ(rows.size(), 2) << rows.join(u("; ")).toStdString();
    EXPECT_TRUE(rows[0].startsWith(u("Prazdny: "))) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].startsWith(u("Chybi: "))) << rows[1].toStdString();
    EXPECT_GT(rows[1].size(), QString(u("Chybi: ")).size());
    Canvas->Tables.removeDuplicates();
    EXPECT_EQ(Canvas->Tables, (QStringList{u("Prvni"), u("Druhy"), u("Treti")}));
}

TEST_F(RasLayerFiles, AnAbortDuringTheSecondFileStopsTheLayer)
{
    // Each file draws four tiles; the sixth tile is the second file's second.
    Process->AbortAt = 6;
    EXPECT_EQ(Draw(1000), lrAbort);
    EXPECT_GT(Reads(1), 0u);
    EXPECT_EQ(Reads(2), 0u);
    EXPECT_EQ(Canvas->Calls.size(), 6);
}

// ---- reading by window -------------------------------------------------------------------------------

TEST_F(RasLayerWorld, OnlyTheTilesInViewAreReadAndDecodedAndTheSecondDrawComesFromTheCache)
{
    TRasFilePtr file = Create(u("Velky"), {{0, 1.0, 10}}, {{0, 0}, {640, 640}, 0});
    ASSERT_TRUE(file);
    const IStreamPtr picture = TilePicture(Qt::darkCyan, 10);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_TRUE(file->WriteTile(Tile(0, y * 10, x * 10, picture)));
    // Released: the levels and area go into the table.
    file.reset();
    Cfg->FileAdd(true, u("Velky"), QString());
    int decoded = 0;
    TRasExecutive::SetTileDecoder([&](const IStreamPtr& S) {
        ++decoded;
        return TRasExecutive::DecodeTile(S, 100);
    });
    // A view of 40 x 30 metres at 1:100 (0.1 m a pixel) about (205, 305):
    // its corners lie inside tiles, so a dozen or so of the 4096 meet it.
    ASSERT_EQ(Draw(100, TMapCoordF(205, 305)), lrOK);
    const TMapRectF view = Canvas->Projection()->BoundingRect();
    const int64_t rows = TRasFile::TileCorner(view.P2.Y, 10) / 10 - TRasFile::TileCorner(view.P1.Y, 10) / 10 + 1;
    const int64_t cols = TRasFile::TileCorner(view.P2.X, 10) / 10 - TRasFile::TileCorner(view.P1.X, 10) / 10 + 1;
    const auto reads = std::dynamic_pointer_cast<TRasFile>(Cfg->GetFileReadCache(0))->TableReads();
    EXPECT_EQ(int64_t(reads), rows * cols);
    EXPECT_EQ(decoded, rows * cols);
    EXPECT_LE(rows * cols, 20);
    ASSERT_EQ(Draw(100, TMapCoordF(205, 305)), lrOK);
    EXPECT_EQ(std::dynamic_pointer_cast<TRasFile>(Cfg->GetFileReadCache(0))->TableReads(), reads);
}

TEST_F(RasLayerWorld, ATileTooLargeForItsLevelIsNotDrawnAndIsReported)
{
    TRasFilePtr file = Create(u("Obri"), {{0, 1.0, 10}}, {{0, 0}, {100, 100}, 0});
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->WriteTile(Tile(0, 40, 40, TilePicture(Qt::red, 21))));
    ASSERT_TRUE(file->WriteTile(Tile(0, 40, 50, TilePicture(Qt::blue, 20))));
    // Released: the levels and area go into the table.
    file.reset();
    Cfg->FileAdd(true, u("Obri"), QString());
    ASSERT_EQ(Draw(1000), lrOK);
    ASSERT_EQ(Canvas->Calls.size(), 1);
    EXPECT_EQ(QColor(Canvas->Calls[0].Colour), QColor(Qt::blue));
    ASSERT_EQ(Reported().size(), 1);
    EXPECT_TRUE(Reported()[0].startsWith(u("Obri: ")));
}

} // namespace raslayertest
