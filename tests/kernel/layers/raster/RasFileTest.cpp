// The tiled raster store over real raster tables: tile keys, reading by
// rectangle through the read cache, reading by parent, single tiles, the
// clip streams, RasInfo in the table information and the restructuring of
// older tables.
#include "RasterFixture.h"

#include "kernel/forms/cfg/Progress.h"
#include "kernel/layers/raster/RasClipes.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"

#include <QColor>

namespace rasfiletest {

using namespace rastertest;
using rastertest::PrintTo;

// ---- tile keys ------------------------------------------------------------------------------

struct TKeyCase
{
    const char* Name;
    double Coord;
    uint32_t TileSize;
    int64_t Corner;
};

// Each case pairs a coordinate and a tile size with the corner of the tile that holds it. The
// corner is what tiles are keyed by, so a wrong rounding here would look up the neighbouring tile.
class RasTileKey : public testing::TestWithParam<TKeyCase>
{
};

TEST_P(RasTileKey, CornerRoundedDownToTheTileSize)
{
    // The corner is the largest multiple of the tile size not above the coordinate, but a
    // coordinate within about half a thousandth below an edge counts as lying on it. With size 1,
    // 5.9994 gives 5 and 5.9996 gives 6; with size 100, 299.999 is a full thousandth below the
    // edge and still gives 200.
    const TKeyCase& c = GetParam();
    EXPECT_EQ(TRasFile::TileCorner(c.Coord, c.TileSize), c.Corner);
}

INSTANTIATE_TEST_SUITE_P(Keys, RasTileKey,
                         testing::Values(TKeyCase{"t1_on_edge", 5.0, 1, 5}, TKeyCase{"t1_inside", 5.9994, 1, 5},
                                         TKeyCase{"t1_rounds_up_to_edge", 5.9996, 1, 6},
                                         TKeyCase{"t100_on_edge", 300.0, 100, 300},
                                         TKeyCase{"t100_just_inside", 399.999, 100, 300},
                                         TKeyCase{"t100_just_outside", 400.001, 100, 400},
                                         TKeyCase{"t100_just_below", 299.999, 100, 200},
                                         TKeyCase{"t250_origin", 0.0, 250, 0},
                                         TKeyCase{"t250_on_edge", 750.0, 250, 750},
                                         TKeyCase{"t250_just_inside", 999.999, 250, 750},
                                         TKeyCase{"t250_just_outside", 1000.001, 250, 1000},
                                         TKeyCase{"t250_national_grid", 740123.5, 250, 740000}),
                         CaseName<TKeyCase>);

// ---- reading by rectangle ---------------------------------------------------------------------

// Counts the displays the progress routines open.
class TCountingProgress : public TProgressPresenter
{
public:
    // A display that does nothing, so reads with progress switched on run without a window. Only
    // its creation matters to the tests.
    class TDialog : public IProgressDialog
    {
    public:
        void ProgressInit(TProgressMode, int, const QString&, const QString&) override {}
        void ProgressDone() override {}
        void ProgressMessage(const QString&) override {}
        bool ProgressMessagesExists() const override { return false; }
        void ProgressMessagesClear() override {}
        void ProgressIncrement(int) override {}
        void ProgressSetTo(int) override {}
        void ProgressUpdate() override {}
    };
    std::unique_ptr<IProgressDialog> CreateDialog() override
    {
        // Counts displays ever opened, not those open now: nothing lowers the number, so a test
        // can tell that a read opened none at all.
        ++Dialogs;
        return std::make_unique<TDialog>();
    }
    int Dialogs = 0;
};

class RasFileRead : public RasterWorld
{
protected:
    void SetUp() override
    {
        RasterWorld::SetUp();
        // The level entry is level number, pixel size and tile size; the rectangle is two opposite
        // corners and an angle. The area matters as much as the tiles, because a request outside
        // it is answered without looking into the table.
        File = Create(u("Ortofoto"), {{0, 0.1, 100}}, {{0, 0}, {1000, 1000}, 0});
        ASSERT_TRUE(File);
        // Level 0 holds the tiles (0, 0), (0, 100) and (100, 0); (100, 100)
        // is missing.
        ASSERT_TRUE(File->WriteTile(Tile(0, 0, 0, TilePicture(Qt::red))));
        ASSERT_TRUE(File->WriteTile(Tile(0, 0, 100, TilePicture(Qt::green))));
        ASSERT_TRUE(File->WriteTile(Tile(0, 100, 0, TilePicture(Qt::blue, 8, "JPG"))));
    }

    // Collects the keys of the tiles in the order the store hands them over. A missing tile leaves
    // no entry, so the tests compare the list with TableReads() to tell a tile that was looked up
    // and not found from one that was never asked for.
    QList<QPair<int, int>> Read(const TMapRectF& Rect, TReadResult* Result = nullptr, uint8_t Level = 0,
                                uint32_t TileSize = 100)
    {
        QList<QPair<int, int>> keys;
        const TReadResult r = File->ReadRect(pmNone, QString(), Level, TileSize, Rect,
                                             [&](const TRasFileRec& T) { keys << qMakePair(int(T.Y), int(T.X)); });
        if (Result)
            *Result = r;
        return keys;
    }

    TRasFilePtr File;
};

TEST_F(RasFileRead, OneTileRequestReadsOneKeyAndTheSecondComesFromTheCache)
{
    // Starts as an error so that the lrOK below can only have been set by the read.
    TReadResult result = lrError;
    // Both corners, 10 and 20, round down to 0 with a tile size of 100, so the whole request lies
    // in a single tile.
    EXPECT_EQ(Read({{10, 10}, {20, 20}, 0}, &result), (QList<QPair<int, int>>{{0, 0}}));
    EXPECT_EQ(result, lrOK);
    EXPECT_EQ(File->TableReads(), 1u);
    EXPECT_EQ(Read({{10, 10}, {20, 20}, 0}), (QList<QPair<int, int>>{{0, 0}}));
    EXPECT_EQ(File->TableReads(), 1u) << "the tile (0, 0, 0) is served from its cache slot";
}

TEST_F(RasFileRead, AMissingTileIsCachedAsMissing)
{
    // 110 and 120 both round down to 100, which is the one tile the fixture leaves out.
    EXPECT_TRUE(Read({{110, 110}, {120, 120}, 0}).isEmpty());
    EXPECT_EQ(File->TableReads(), 1u);
    EXPECT_TRUE(Read({{110, 110}, {120, 120}, 0}).isEmpty());
    // The miss took a cache slot like a found tile would, so repeated drawing over a hole costs a
    // single table lookup.
    EXPECT_EQ(File->TableReads(), 1u);
}

TEST_F(RasFileRead, FourTilesInRowsFromTheLowestCorner)
{
    TReadResult result = lrError;
    // 50 rounds down to 0 and 150 to 100 on both axes, which makes four keys. Three tiles arrive
    // and the fourth is only looked up; a hole in the level is not an error, so the result stays
    // lrOK.
    EXPECT_EQ(Read({{50, 50}, {150, 150}, 0}, &result), (QList<QPair<int, int>>{{0, 0}, {0, 100}, {100, 0}}));
    EXPECT_EQ(result, lrOK);
    EXPECT_EQ(File->TableReads(), 4u);
}

TEST_F(RasFileRead, ARequestOutsideTheAreaTouchesNeitherTableNorProgress)
{
    auto progress = std::make_shared<TCountingProgress>();
    TProgressPresenterScope scope(progress);
    int seen = 0;
    // The area ends at 1000 and the request starts at 2000. The area has to be tested before the
    // progress display is opened, otherwise a display would appear for a read with nothing to do.
    TReadResult result = File->ReadRect(pmProgress, u("Čtu"), 0, 100, {{2000, 2000}, {2100, 2100}, 0},
                                        [&](const TRasFileRec&) { ++seen; });
    EXPECT_EQ(result, lrOK);
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(File->TableReads(), 0u);
    EXPECT_EQ(progress->Dialogs, 0);
    // The same read inside the area opens one display.
    result = File->ReadRect(pmProgress, u("Čtu"), 0, 100, {{10, 10}, {20, 20}, 0}, [](const TRasFileRec&) {});
    EXPECT_EQ(result, lrOK);
    EXPECT_EQ(progress->Dialogs, 1);
    // Back at zero: the read closed the progress level it had opened.
    EXPECT_EQ(ProgressDepth(), 0);
}

TEST_F(RasFileRead, TheSixtyFifthKeyReplacesTheFirst)
{
    // 65 distinct keys of level 0 along one row of 1-metre tiles.
    ASSERT_TRUE(File->ReadRect(pmNone, QString(), 0, 1, {{0.5, 0.5}, {0.5, 64.5}, 0}, nullptr) == lrOK);
    // With tile size 1, 0.5 to 64.5 rounds down to the corners 0 to 64, so 65 keys are looked up.
    // None of them needs a callback: passing nullptr still runs the lookups and fills the cache.
    EXPECT_EQ(File->TableReads(), 65u);
    // Key 64 is still cached, key 0 was overwritten.
    File->ReadRect(pmNone, QString(), 0, 1, {{0.5, 64.5}, {0.5, 64.5}, 0}, nullptr);
    EXPECT_EQ(File->TableReads(), 65u);
    File->ReadRect(pmNone, QString(), 0, 1, {{0.5, 0.5}, {0.5, 0.5}, 0}, nullptr);
    // The cache holds 64 entries and the oldest gives way first, so key 0 has to be looked up once
    // more.
    EXPECT_EQ(File->TableReads(), 66u);
    // This counts entries ever stored, not slots in use: 65 from the long row and one for the
    // repeated key 0. It therefore runs past the capacity of 64.
    EXPECT_EQ(File->ReadCacheCount(), 66u);
}

TEST_F(RasFileRead, AWrittenTileIsReadNewAndAClearedStoreGivesNothing)
{
    QByteArray seen;
    const auto readOne = [&] {
        // Emptied before each read, so that a picture left from an earlier call cannot pass for a
        // new one when no tile arrives.
        seen.clear();
        File->ReadRect(pmNone, QString(), 0, 100, {{10, 10}, {20, 20}, 0},
                       [&](const TRasFileRec& T) { seen = StreamBytes(T.Tile); });
    };
    // Brings the first picture into the cache. Without this read the next one would go to the
    // table anyway and would not show that writing a tile invalidates its cached copy.
    readOne();
    const IStreamPtr yellow = TilePicture(Qt::yellow);
    ASSERT_TRUE(File->WriteTile(Tile(0, 0, 0, yellow)));
    readOne();
    EXPECT_EQ(seen, StreamBytes(yellow));
    ASSERT_TRUE(File->Clear());
    // Puts the request inside the area again, so the empty answer below has to come from the
    // missing tile and not from the area test.
    File->SetRect({{0, 0}, {1000, 1000}, 0});
    readOne();
    EXPECT_TRUE(seen.isEmpty());
    // Clearing removes the level descriptions together with the tiles.
    EXPECT_TRUE(File->GetLevels().isEmpty());
}

TEST_F(RasFileRead, ATurnedRectangleReadsTheTilesOfItsCorners)
{
    // A square about (100, 100) turned by 45 degrees reaches into all four
    // tiles around that point.
    const TMapRectF turned{{70, 70}, {130, 130}, float(M_PI / 4)};
    // Half the side is 30, so the turned corners lie about 42.4 from the centre, at roughly 57.6
    // and 142.4 along the axes. With tile size 100 these fall into tiles 0 and 100 both ways;
    // (100, 100) is looked up but missing.
    EXPECT_EQ(Read(turned), (QList<QPair<int, int>>{{0, 0}, {0, 100}, {100, 0}}));
    EXPECT_EQ(File->TableReads(), 4u);
}

TEST_F(RasFileRead, AZeroTileSizeIsAnErrorWithOneLogLine)
{
    karbo::test::LogCapture log;
    TReadResult result = lrOK;
    // The last argument is the tile size. No corner can be computed with zero, so the read has to
    // end with an error before any key is built, and it logs that once rather than for every tile.
    EXPECT_TRUE(Read({{10, 10}, {20, 20}, 0}, &result, 0, 0).isEmpty());
    EXPECT_EQ(result, lrError);
    EXPECT_EQ(log.Lines(mtErr).size(), 1);
}

TEST_F(RasFileRead, TheUsersAbortEndsTheRead)
{
    int seen = 0;
    // The callback interrupts while the first of four tiles is being handed over. The store looks
    // for the abort between tiles, so the current callback finishes and no further one is made.
    const TReadResult result =
        File->ReadRect(pmNone, QString(), 0, 100, {{50, 50}, {150, 150}, 0}, [&](const TRasFileRec&) {
            ++seen;
            ProgressInterrupt();
        });
    EXPECT_EQ(result, lrAbort);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(ProgressDepth(), 0);
    // An aborted read must release the file just as a completed one does; a count left above zero
    // would keep it marked as in use.
    EXPECT_EQ(File->InWork(), 0);
}

// ---- reading by parent --------------------------------------------------------------------------

class RasFileParent : public RasterWorld
{
};

TEST_F(RasFileParent, EveryTileOfTheLevelInParentOrderInBlocks)
{
    const TRasFilePtr file = Create(u("Pyramida"), {{0, 0.1, 1}, {1, 0.2, 2}});
    ASSERT_TRUE(file);
    // 230 tiles of level 0 whose parents run against their keys, and one of
    // level 1 that is not handed on.
    for (int i = 0; i < 230; ++i)
        ASSERT_TRUE(file->WriteTile(Tile(0, i, 0, TilePicture(Qt::gray, 2), 1000 - i, 0)));
    ASSERT_TRUE(file->WriteTile(Tile(1, 0, 0, TilePicture(Qt::gray, 2))));
    QList<int> parents;
    // The parents run from 1000 for key 0 down to 771 for key 229, so reading in key order would
    // give a falling list. Only reading in parent order gives a rising one.
    EXPECT_EQ(file->ReadByParent(pmNone, QString(), 0, [&](const TRasFileRec& T) { parents << T.ParentY; }), lrOK);
    // Checked as well as the order, because a sorted list could still lack tiles. The level 1 tile
    // must not be among them.
    ASSERT_EQ(parents.size(), 230);
    EXPECT_TRUE(std::is_sorted(parents.begin(), parents.end()));
    EXPECT_EQ(file->InWork(), 0);
    // The range and the index went: a read by key finds the tiles again.
    TRasFileRec t;
    // This tile belongs to level 1, so it would stay out of reach if the range over level 0 were
    // still set.
    EXPECT_TRUE(file->ReadTile(1, 0, 0, t));
    // The index used for reading by key is active again; leaving the parent index in place would
    // disturb the lookups that follow.
    EXPECT_EQ(file->GetDataSource()->GetActiveIndex(), u("Rect"));
    // 230 tiles of level 0 and one of level 1: the count covers the whole table again, not just a
    // range.
    EXPECT_EQ(file->GetDataSource()->GetRecordCount(), 231);
}

TEST_F(RasFileParent, TheUsersAbortAnswersAbortAndReleasesTheRange)
{
    const TRasFilePtr file = Create(u("Pyramida"), {{0, 0.1, 1}});
    ASSERT_TRUE(file);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(file->WriteTile(Tile(0, i, 0, TilePicture(Qt::gray, 2), i, 0)));
    int seen = 0;
    EXPECT_EQ(file->ReadByParent(pmNone, QString(), 0,
                                 [&](const TRasFileRec&) {
                                     // The interrupt comes during the second callback, which still
                                     // counts; the third of the five tiles is never handed over.
                                     if (++seen == 2)
                                         ProgressInterrupt();
                                 }),
              lrAbort);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(ProgressDepth(), 0);
    EXPECT_EQ(file->InWork(), 0);
    // All five records are visible, so the abort path removed the range too. Cleaning up only
    // after a complete read would leave the table restricted to one level.
    EXPECT_EQ(file->GetDataSource()->GetRecordCount(), 5);
}

// ---- single tiles -----------------------------------------------------------------------------------

class RasFileTiles : public RasterWorld
{
};

TEST_F(RasFileTiles, InsertReplaceAndRefuseAClipWithoutPolygons)
{
    const TRasFilePtr file = Create(u("Dlazdice"), {{0, 0.1, 100}});
    ASSERT_TRUE(file);
    const IStreamPtr red = TilePicture(Qt::red), blue = TilePicture(Qt::blue, 8, "JPG");
    // The key is not in the table yet, so this inserts. Writing the same key again further down
    // replaces the record.
    ASSERT_TRUE(file->WriteTile(Tile(0, 100, 200, red, 7, 8)));
    TRasFileRec read;
    ASSERT_TRUE(file->ReadTile(0, 100, 200, read));
    EXPECT_EQ(StreamBytes(read.Tile), StreamBytes(red));
    EXPECT_EQ(read.ParentY, 7);
    EXPECT_EQ(read.ParentX, 8);
    EXPECT_FALSE(read.Clip);

    // Same key as the red tile but a different picture format, with a clip added: the replacement
    // has to change the picture, the clip flag and the clip stream together.
    TRasFileRec clipped = Tile(0, 100, 200, blue);
    clipped.Clip = true;
    // A well-formed clip stream whose polygon count is zero. The store accepts it, so the write
    // requires that a stream is present, not that it holds a polygon.
    clipped.Clipes = std::make_shared<TMemoryIStream>(TBytes().W(0x8000).W(0).Bytes);
    ASSERT_TRUE(file->WriteTile(clipped));
    ASSERT_TRUE(file->ReadTile(0, 100, 200, read));
    EXPECT_EQ(StreamBytes(read.Tile), StreamBytes(blue));
    EXPECT_TRUE(read.Clip);
    EXPECT_EQ(StreamBytes(read.Clipes), StreamBytes(clipped.Clipes));
    // Still one record, so the second write did not add a duplicate of the key.
    EXPECT_EQ(file->GetDataSource()->GetRecordCount(), 1);

    // Clip is set here but no clip stream is assigned. Such a record would claim a clip that
    // nobody could read, so the write is refused.
    TRasFileRec bare = Tile(0, 300, 300, red);
    bare.Clip = true;
    EXPECT_FALSE(file->WriteTile(bare));
    // A refused write leaves no trace: neither a readable tile nor an extra record.
    EXPECT_FALSE(file->ReadTile(0, 300, 300, read));
    EXPECT_EQ(file->GetDataSource()->GetRecordCount(), 1);
    EXPECT_EQ(file->TableReads(), 0u) << "single tiles go past the read cache";
    EXPECT_EQ(file->ReadCacheCount(), 0u);
}

// ---- clip streams ---------------------------------------------------------------------------------------

struct TClipCase
{
    const char* Name;
    QByteArray Bytes;
    TRasClipesResult Result;
    // The polygons expected after the call. For a refused stream the list is empty, since the
    // reader does not hand over the part it managed to read.
    TLines Lines;
};

class RasClipStream : public testing::TestWithParam<TClipCase>
{
};

TEST_P(RasClipStream, ReadsTheExpectedPolygonsOrRefuses)
{
    const TClipCase& c = GetParam();
    // Starts with a polygon of one point, so every case also shows that the reader replaces the
    // caller's list instead of adding to it, even when it refuses the stream.
    TLines lines{{TMapCoordF(1, 1)}};
    EXPECT_EQ(ReadRasClipes(std::make_shared<TMemoryIStream>(c.Bytes), lines), c.Result);
    EXPECT_EQ(lines, c.Lines);
}

// The head is either 0x8000, followed by a polygon count and a vertex count before each polygon's
// points, or the number of rectangles. A rectangle has a number, a name and two opposite corners.
// Coordinates are stored in thousandths: 1000, 2000, 3000, 5000 become the vertices (1, 2), (3,
// 2), (3, 5), (1, 5). The number before the name does not affect the result, as the 9 shows.
// Counts and name lengths larger than the remaining data, or negative, give rcrShort.
const TClipCase ClipCases[] = {
    {"one_rectangle", TBytes().W(1).W(0).Text("okraj").C(1000).C(2000).C(3000).C(5000).Bytes, rcrOK,
     TLines{{TMapCoordF(1, 2), TMapCoordF(3, 2), TMapCoordF(3, 5), TMapCoordF(1, 5)}}},
    {"two_rectangles_empty_names",
     TBytes().W(2).W(0).Text("").C(0).C(0).C(1000).C(1000).W(9).Text("b").C(0).C(0).C(2000).C(2000).Bytes, rcrOK,
     TLines{{TMapCoordF(0, 0), TMapCoordF(1, 0), TMapCoordF(1, 1), TMapCoordF(0, 1)},
            {TMapCoordF(0, 0), TMapCoordF(2, 0), TMapCoordF(2, 2), TMapCoordF(0, 2)}}},
    {"two_polygons",
     TBytes().W(0x8000).W(2).W(3).C(0).C(0).C(1000).C(0).C(0).C(1000).W(1).C(2500).C(500).Bytes, rcrOK,
     TLines{{TMapCoordF(0, 0), TMapCoordF(1, 0), TMapCoordF(0, 1)}, {TMapCoordF(2.5, 0.5)}}},
    {"no_rectangles", TBytes().W(0).Bytes, rcrOK, TLines{}},
    {"unknown_head", TBytes().W(0x8001).W(1).Bytes, rcrUnknown, TLines{}},
    {"empty_stream", QByteArray(), rcrShort, TLines{}},
    {"name_longer_than_stream", TBytes().W(1).W(0).I(1000).C(1).C(1).C(1).C(1).Bytes, rcrShort, TLines{}},
    {"negative_name_length", TBytes().W(1).W(0).I(-5).C(1).C(1).C(1).C(1).Bytes, rcrShort, TLines{}},
    {"rectangle_count_beyond_stream", TBytes().W(0x7FFF).W(0).Text("").C(1).C(1).C(1).C(1).Bytes, rcrShort,
     TLines{}},
    {"vertex_count_beyond_stream", TBytes().W(0x8000).W(1).W(60000).C(1).C(1).Bytes, rcrShort, TLines{}},
    {"polygon_count_beyond_stream", TBytes().W(0x8000).W(60000).W(0).Bytes, rcrShort, TLines{}},
};

INSTANTIATE_TEST_SUITE_P(Streams, RasClipStream, testing::ValuesIn(ClipCases), CaseName<TClipCase>);

TEST(RasClipStreamCut, EveryShorterStreamIsRefusedWithoutAClip)
{
    for (const TClipCase& c : ClipCases) {
        // Refused cases are left out: cutting them says nothing new, and an unknown head would not
        // answer rcrShort.
        if (c.Result != rcrOK)
            continue;
        // Runs through every proper prefix, from the empty stream to one byte short of the whole.
        // The full length is excluded because it is valid.
        for (qsizetype n = 0; n < c.Bytes.size(); ++n) {
            TLines lines;
            const TRasClipesResult r = ReadRasClipes(std::make_shared<TMemoryIStream>(c.Bytes.left(n)), lines);
            // A stream cut just after whole entries of a shorter count does
            // not exist here: every count says more than is left.
            EXPECT_EQ(r, rcrShort) << c.Name << " cut at " << n;
            EXPECT_TRUE(lines.isEmpty()) << c.Name << " cut at " << n;
        }
    }
}

TEST(RasClipStreamNil, NoStreamGivesNoClip)
{
    TLines lines{{TMapCoordF(1, 1)}};
    // No stream at all has its own result, apart from the rcrShort of a stream that is present but
    // empty. The old polygon is still removed.
    EXPECT_EQ(ReadRasClipes(nullptr, lines), rcrNone);
    EXPECT_TRUE(lines.isEmpty());
}

// ---- RasInfo ------------------------------------------------------------------------------------------

TEST(RasInfoText, LevelsAndAreaRoundTrip)
{
    // Both pixel sizes fit into three decimals, so writing them as text loses nothing and the
    // levels can be compared exactly.
    const TRasLevels levels{{3, 0.125, 100}, {4, 0.5, 400}};
    const TMapRectF rect{{1000, 2000}, {3000, 4000}, 0};
    const QString text = TRasFile::RasInfoToXml(levels, rect);
    TRasLevels back;
    TMapRectF backRect;
    ASSERT_TRUE(TRasFile::RasInfoFromXml(text, back, backRect));
    EXPECT_EQ(back, levels);
    EXPECT_EQ(backRect.P1, rect.P1);
    EXPECT_EQ(backRect.P2, rect.P2);
    // The spelling of this element is part of the stored text and the reader looks for the same
    // one. Changing it would lose the pixel size in tables already written.
    EXPECT_TRUE(text.contains(u("<PixleSize>0.125</PixleSize>"))) << text.toStdString();
}

TEST(RasInfoText, PixelSizesWrittenWithThreeDecimalsAndReadWithEitherSeparator)
{
    // 0.12345 is cut to 0.123, so a finer pixel size does not survive being saved.
    const QString text = TRasFile::RasInfoToXml({{0, 0.12345, 10}}, {});
    EXPECT_TRUE(text.contains(u("<PixleSize>0.123</PixleSize>"))) << text.toStdString();
    TRasLevels levels;
    TMapRectF rect;
    ASSERT_TRUE(TRasFile::RasInfoFromXml(
        u("<RasInfo><Level><LevelId>2</LevelId><PixleSize>0,5</PixleSize><TileSize>0</TileSize>"
          "<TileWidth>250</TileWidth></Level><Level><PixleSize>x</PixleSize></Level></RasInfo>"),
        levels, rect));
    ASSERT_EQ(levels.size(), 2);
    // The decimal comma is accepted in 0,5, and because TileSize is 0 the tile size is taken from
    // TileWidth, 250.
    EXPECT_EQ(levels[0], (TRasLevel{2, 0.5, 250}));
    // A level with no number and an unreadable pixel size is kept with zeros instead of failing
    // the whole text, so users of the levels can meet a tile size of zero.
    EXPECT_EQ(levels[1], (TRasLevel{0, 0, 0}));
}

TEST(RasInfoText, BadXmlKeepsThePreviousValuesWithOneLogLine)
{
    karbo::test::LogCapture log;
    // Filled beforehand to show that a failed read leaves both outputs as they were; the parsed
    // values may be handed over only once the text proved good.
    TRasLevels levels{{1, 0.2, 20}};
    TMapRectF rect{{1, 2}, {3, 4}, 0};
    EXPECT_FALSE(TRasFile::RasInfoFromXml(u("<RasInfo><Level>"), levels, rect));
    EXPECT_EQ(levels, (TRasLevels{{1, 0.2, 20}}));
    EXPECT_EQ(rect.P2, TMapCoordF(3, 4));
    // The reader names what it met; the store adds one line of its own.
    EXPECT_EQ(log.Lines(mtErr).filter(u("TRasFile")).size(), 1);
}

class RasFileInfo : public RasterWorld
{
};

TEST_F(RasFileInfo, ChangedLevelsAndAreaAreSavedWhenTheFileIsReleased)
{
    {
        const TRasFilePtr file = Create(u("Info"), {{0, 0.1, 50}, {1, 0.4, 200}}, {{10, 20}, {30, 40}, 0});
        ASSERT_TRUE(file);
        // Levels and area set after creation are so far only in memory, and this flag marks that
        // they still have to be saved.
        EXPECT_TRUE(file->Changed());
        // Closed and out of scope before the table is opened again, so the values checked below
        // come from the table and not from this object.
        file->Close();
    }
    TIdaError error;
    const TRasFilePtr again = TRasFile::Open(World.Ida, TIdaFullName::Make(RasDb, u("Info"), QString()), false, error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetLevels(), (TRasLevels{{0, 0.1, 50}, {1, 0.4, 200}}));
    EXPECT_EQ(again->GetRect().P2, TMapCoordF(30, 40));
    // The pixel size of the file is that of level 0, not the 0.4 of level 1.
    EXPECT_DOUBLE_EQ(again->GetPixelSize(), 0.1);
    // Loading the stored information does not count as a change, so a file that was only opened is
    // not written back.
    EXPECT_FALSE(again->Changed());
}

// ---- opening and restructuring ---------------------------------------------------------------------------

class RasFileOpen : public RasterWorld
{
protected:
    // A raster table as an older program made it: version 4.0.
    void CreateOld(const QString& Table)
    {
        TIdaError error;
        // Goes through the general file class with the raster store's own fields, indices and
        // record size, so only the version differs from a current table and no RasInfo is written.
        const auto file = TIdaFile::Open<TIdaFile>(
            World.Ida->GetSession(World.Session), RasDb, Table, QString(), TRasFile::Fields(), TRasFile::Indices(),
            TidaTableInfo::Make(ftRas, TVersion::Make(4, 0), TRasFile::TableRecordSize), IdaTableChecks({ooCanCreate}),
            error);
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
        file->Close();
    }
};

TEST_F(RasFileOpen, AnOlderTableIsRestructuredAndGetsTheFixedArea)
{
    CreateOld(u("Stara"));
    // Has to exist before the table is opened, because the message about the restructuring appears
    // during Open.
    TShownMessages shown;
    TIdaError error;
    // Creating is not allowed here, yet the table is upgraded: the flag concerns missing tables
    // only.
    const TRasFilePtr file = TRasFile::Open(World.Ida, TIdaFullName::Make(RasDb, u("Stara"), QString()), false, error);
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_EQ(shown.Texts[0], u("Soubor Stara zrestrukturalizován na verzi 4.1"));
    // The old table holds no RasInfo, so the area comes from the fixed default.
    EXPECT_EQ(file->GetRect().P1, TRasFile::DefaultArea.P1);
    EXPECT_EQ(file->GetRect().P2, TRasFile::DefaultArea.P2);
    EXPECT_EQ(file->GetTableInfo().Version, TRasFile::TableVersion);
    file->Close();
    // Saved into the table, not only kept in memory.
    const TRasFilePtr again = TRasFile::Open(World.Ida, TIdaFullName::Make(RasDb, u("Stara"), QString()), false, error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetRect().P2, TRasFile::DefaultArea.P2);
    // Still one message: the second opening found version 4.1 and had nothing to restructure.
    EXPECT_EQ(shown.Texts.size(), 1);
}

TEST_F(RasFileOpen, AttachNeitherCreatesNorRestructures)
{
    CreateOld(u("Stara"));
    TShownMessages shown;
    // Attach hands back an object even when the table is outdated, and later when it is missing.
    // Callers must look at GetOpenResult() or GetTableExists(), not at the pointer.
    const TRasFilePtr old = TRasFile::Attach(World.Ida, RasDb, u("Stara"), QString());
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->GetLevels().isEmpty());
    EXPECT_NE(old->GetOpenResult().Number, idaNone);
    EXPECT_TRUE(shown.Texts.isEmpty());
    const TRasFilePtr missing = TRasFile::Attach(World.Ida, RasDb, u("Zadna"), QString());
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->GetTableExists());
    EXPECT_TRUE(missing->GetLevels().isEmpty());
    EXPECT_FALSE(TableExists(u("Zadna")));
}

TEST_F(RasFileOpen, AMissingTableOpensOnlyWhenItMayBeCreated)
{
    TIdaError error;
    // Unlike Attach, Open answers a failure with a null pointer and puts the reason into the
    // error.
    EXPECT_FALSE(TRasFile::Open(World.Ida, TIdaFullName::Make(RasDb, u("Nova"), QString()), false, error));
    EXPECT_NE(error.Number, idaNone);
    EXPECT_FALSE(TableExists(u("Nova")));
    const TRasFilePtr made = TRasFile::Open(World.Ida, TIdaFullName::Make(RasDb, u("Nova"), QString()), true, error);
    ASSERT_TRUE(made);
    // The variable still held the error of the refused opening, so a successful Open has to reset
    // it.
    EXPECT_EQ(error.Number, idaNone);
    EXPECT_EQ(made->GetTableInfo().FileType, ftRas);
}

TEST_F(RasFileOpen, ClearOfATableThatCannotBeOpenedAnswersFalseAndKeepsLevels)
{
    Create(u("Mizi"), {{0, 0.1, 100}}, {{1, 1}, {2, 2}, 0});
    TIdaError error;
    const TRasFilePtr file = TRasFile::Open(World.Ida, TIdaFullName::Make(RasDb, u("Mizi"), QString()), false, error);
    ASSERT_TRUE(file);
    file->Close();
    // The table is deleted behind the file object, which was closed first and still remembers its
    // levels and area.
    ASSERT_TRUE(World.Ida->TableDelete(World.Session, RasDb, u("Mizi")));
    EXPECT_FALSE(file->Clear());
    // Levels and area may be dropped only after the table has really been emptied; otherwise a
    // failed Clear would leave an object that no longer matches what is stored.
    EXPECT_EQ(file->GetLevels(), (TRasLevels{{0, 0.1, 100}}));
    EXPECT_EQ(file->GetRect().P2, TMapCoordF(2, 2));
}

} // namespace rasfiletest
