// Pile files' writing on a real store: a line cut for each tile from the
// segments near it gives the tile exactly what cutting the whole line gives,
// the write cache stores its tiles when it outgrows its budget (with the
// same blocks as one store at the end) by an estimate that is the heap it
// takes, a tile stores what packing its elements gives whatever records
// they carry, a store that fails while writing
// loses nothing, tiles written again are merged with what the store holds,
// and packing leaves the elements handed in as they were.
#include "PileFixture.h"

#include "kernel/base/PolylineBuild.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/ida/IdaWriteTransaction.h"

#include <cmath>
#include <functional>
#include <malloc.h>

namespace pilewritecachetest {

using namespace piletest;

namespace {

constexpr double TileSize = 100; // level 0 of the default levels

// The block a tile of level 0 holds when the whole line is cut to it.
QByteArray WholeLineBlock(const std::shared_ptr<TPileLine>& L, const TMapRectF& Tile)
{
    TPileElements pieces;
    if (RectInRect(L->Rect(), Tile)) {
        pieces.append(L->Duplicate());
    } else {
        for (const TDynCoordFArray& piece : ClipLineToRect(L->GetDescription(), Tile)) {
            IPileElementPtr copy = L->Duplicate();
            std::dynamic_pointer_cast<IPileLine>(copy)->SetDescription(piece);
            const TMapRectF r = copy->Rect();
            if (r.P1.IsNull() && r.P2.IsNull())
                continue;
            pieces.append(copy);
        }
    }
    int64_t count = 0;
    return pieces.isEmpty() ? QByteArray() : TPileFile::PackBlock(pieces, count);
}

TDynCoordFArray Wave()
{
    TDynCoordFArray w;
    for (int i = 0; i <= 240; ++i)
        w.append(TMapCoordF(200 + 150 * std::sin(i * 0.13), 5 + i * 1.6));
    return w;
}

struct CutCase
{
    const char* Name;
    TDynCoordFArray Points;
};

void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PileCut : public PileFixture, public testing::WithParamInterface<CutCase>
{
};

TEST_P(PileCut, EachTileHoldsThePiecesOfTheWholeLineCutToIt)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    auto line = Line({});
    line->SetDescription(GetParam().Points);
    ASSERT_TRUE(file->Write(line));
    ASSERT_TRUE(file->Flush());
    const TMapRectF b = line->Rect();
    int filled = 0;
    for (int i = int(b.P1.Y / TileSize); i <= int(b.P2.Y / TileSize); ++i) {
        for (int j = int(b.P1.X / TileSize); j <= int(b.P2.X / TileSize); ++j) {
            const TMapRectF tile = Rect(i * TileSize, j * TileSize, (i + 1) * TileSize, (j + 1) * TileSize);
            const QByteArray want = WholeLineBlock(line, tile);
            EXPECT_EQ(StoredBlock(file, 0, uint32_t(i * TileSize), uint32_t(j * TileSize)).toHex(), want.toHex())
                << "tile " << i << "/" << j;
            filled += !want.isEmpty();
        }
    }
    EXPECT_GT(filled, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PileCut,
    testing::Values(CutCase{"LeavesAndReentersATile", {{150, 10}, {150, 390}, {250, 390}, {250, 20}, {160, 20}, {160, 380}}},
                    CutCase{"AlongATileEdge", {{200, 10}, {200, 350}}},
                    CutCase{"ThroughTileCorners", {{0.5, 0.5}, {399.5, 399.5}}},
                    CutCase{"RingWithVerticesOnEdges", {{100, 100}, {200, 150}, {300, 100}, {200, 50}, {100, 100}}},
                    CutCase{"TouchesAnEdgeFromBelow", {{50, 150}, {100, 180}, {50, 210}, {50, 320}}},
                    CutCase{"LongDiagonalsCrossing", {{10, 390}, {390, 10}, {20, 20}, {380, 370}}},
                    CutCase{"WaveOfManyVertices", Wave()}),
    [](const testing::TestParamInfo<CutCase>& i) { return std::string(i.param.Name); });

// ---- the budget of the write cache ---------------------------------------------------

// Lines of distinct numbers over the same tiles.
std::shared_ptr<TPileLine> Crossing(int I)
{
    if (I % 2 == 0)
        return Line({{10.0 + 7 * I, 10}, {10.0 + 7 * I, 390}}, 1, 100 + I);
    return Line({{10, 10.0 + 7 * I}, {390, 390.0 - 7 * I}}, 2, 100 + I);
}

TEST_F(PileFixture, ABudgetThatStoresAfterEveryWriteGivesTheBlocksOfOneStoreAtTheEnd)
{
    IPileFilePtr once = OpenFile();
    IPileFilePtr often = OpenFile(QStringLiteral("Vodstvo2"));
    ASSERT_TRUE(once && often);
    auto& oftenFile = dynamic_cast<TPileFile&>(*often);
    oftenFile.SetWriteCacheBudget(1);
    const int lines = 40;
    for (int i = 0; i < lines; ++i) {
        ASSERT_TRUE(once->Write(Crossing(i)));
        ASSERT_TRUE(often->Write(Crossing(i)));
        EXPECT_EQ(oftenFile.WriteCacheCount(), 0) << "write " << i;
        EXPECT_EQ(oftenFile.WriteCacheBytes(), 0) << "write " << i;
    }
    EXPECT_GT(dynamic_cast<TPileFile&>(*once).WriteCacheCount(), 0);
    EXPECT_GT(dynamic_cast<TPileFile&>(*once).WriteCacheBytes(), 0);
    ASSERT_TRUE(once->Flush());
    ASSERT_TRUE(often->Flush());
    int blocks = 0;
    for (uint8_t level = 0; level < 2; ++level) {
        const uint32_t t = level == 0 ? 100 : 250;
        for (uint32_t y = 0; y < 500; y += t)
            for (uint32_t x = 0; x < 500; x += t) {
                const QByteArray a = StoredBlock(once, level, y, x);
                EXPECT_EQ(StoredBlock(often, level, y, x).toHex(), a.toHex()) << int(level) << " " << y << " " << x;
                blocks += !a.isEmpty();
            }
    }
    EXPECT_GT(blocks, 10);
    EXPECT_EQ(often->GetGlobalInfo().Count, once->GetGlobalInfo().Count);
    EXPECT_EQ(Numbers(often, 0, Rect(0, 0, 400, 400)).size(), lines);
}

// ---- the write cache's estimate of its heap -----------------------------------------------

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// The bytes the heap has handed out and not taken back. Under the address
// sanitizer its own allocator hands them out and the C library's counts
// stay at zero.
int64_t HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return int64_t(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = mallinfo2();
    return int64_t(m.uordblks) + int64_t(m.hblkhd);
#endif
}

struct HeapCase
{
    const char* Name;
    int Count;
    // The I-th element written; made and dropped around its write, so
    // that only the cache holds what the write keeps.
    std::function<IPileElementPtr(int)> Make;
};

void PrintTo(const HeapCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PileCacheHeap : public PileFixture, public testing::WithParamInterface<HeapCase>
{
};

TEST_P(PileCacheHeap, TheEstimateIsTheHeapTheCacheTakes)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    auto& pile = dynamic_cast<TPileFile&>(*file);
    pile.SetWriteCacheBudget(int64_t(1) << 40);
    const int64_t before = HeapInUse();
    for (int i = 0; i < GetParam().Count; ++i)
        ASSERT_TRUE(file->Write(GetParam().Make(i))) << "write " << i;
    const double taken = double(HeapInUse() - before);
    const double estimate = double(pile.WriteCacheBytes());
    ASSERT_GT(pile.WriteCacheCount(), 100);
    EXPECT_GT(estimate, 0.85 * taken) << "estimate " << estimate << " of " << taken << " bytes";
    EXPECT_LT(estimate, 1.15 * taken) << "estimate " << estimate << " of " << taken << " bytes";
}

TDynCoordFArray Zigzag(double Y, double X, int Points, double Step)
{
    TDynCoordFArray z;
    for (int k = 0; k < Points; ++k)
        z.append(TMapCoordF(Y + (k % 2) * Step, X + k * Step));
    return z;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PileCacheHeap,
    testing::Values(HeapCase{"ShortLinesEachInOneTile", 6000,
                             [](int I) -> IPileElementPtr {
                                 auto l = Line({}, 1, I);
                                 l->SetDescription(Zigzag(10 + 100 * (I % 80), 10 + 100 * (I / 80), 6, 3));
                                 return l;
                             }},
                    HeapCase{"LongLinesAcrossManyTiles", 400,
                             [](int I) -> IPileElementPtr {
                                 auto l = Line({}, 2, I);
                                 l->SetDescription(Zigzag(5 + 37 * I, 5, 300, 7));
                                 return l;
                             }},
                    HeapCase{"AreasCutToTiles", 1500,
                             [](int I) -> IPileElementPtr {
                                 return Area({Square(20 + 90 * (I % 40), 20 + 90 * (I / 40), 170)}, 3, I);
                             }}),
    [](const testing::TestParamInfo<HeapCase>& i) { return std::string(i.param.Name); });

// ---- what the cache keeps of an element -----------------------------------------------

// Elements inside the tile at the origin, with the records that only the
// stored form carries (kind of the drawing's element, temporaries, data).
struct FormCase
{
    const char* Name;
    std::function<TPileElements()> Make;
};

void PrintTo(const FormCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PileCachedForm : public PileFixture, public testing::WithParamInterface<FormCase>
{
};

TEST_P(PileCachedForm, ATileStoresWhatPackingItsElementsGives)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    TPileElements copies;
    for (const IPileElementPtr& e : GetParam().Make()) {
        ASSERT_TRUE(file->Write(e));
        copies.append(e->Duplicate());
    }
    ASSERT_TRUE(file->Flush());
    int64_t count = 0;
    const QByteArray want = TPileFile::PackBlock(copies, count);
    EXPECT_EQ(StoredBlock(file, 0, 0, 0).toHex(), want.toHex());
    // The count kept while writing is that of the stored blocks.
    const int64_t kept = file->GetGlobalInfo().Count;
    ASSERT_EQ(file->RecalcGlobalInfo(pmNone, QString()), lrOK);
    EXPECT_EQ(file->GetGlobalInfo().Count, kept);
    EXPECT_GE(kept, int64_t(copies.size()) + count);
}

IPileElementPtr WithRecords(const IPileElementPtr& E, int I)
{
    E->SetDgnKind(uint8_t(3 + I));
    E->SetTemp1(70 + I);
    E->SetTemp2(-5 - I);
    E->SetAppData(std::make_shared<TMemoryIStream>(QByteArray("data ") + QByteArray::number(I)));
    return E;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PileCachedForm,
    testing::Values(FormCase{"OneLine", [] { return TPileElements{Line({{10, 10}, {40, 60}, {20, 90}})}; }},
                    FormCase{"LinesThatJoinAndADuplicate",
                             [] {
                                 return TPileElements{Line({{10, 10}, {40, 60}}), Line({{40, 60}, {70, 20}}),
                                                      Line({{10, 10}, {40, 60}}, 1, 2), Line({{5, 5}, {9, 9}}, 2, 3)};
                             }},
                    FormCase{"AreasOfTwoLevels",
                             [] {
                                 return TPileElements{Area({Square(10, 10, 30)}, 2, 1), Area({Square(50, 50, 40)}, 1, 2),
                                                      Area({Square(20, 60, 10), Square(22, 62, 4)}, 1, 3)};
                             }},
                    FormCase{"ArcCircleTextAndPoint",
                             [] {
                                 auto arc = std::make_shared<TPileArc>();
                                 arc->SetIdt(TGrfIdt::Make(2, 1, 0, 4));
                                 arc->SetOrigin(TMapCoordF(50, 50));
                                 arc->SetAxisA(20);
                                 arc->SetAxisB(10);
                                 arc->SetEndAngle(1.5);
                                 auto circle = std::make_shared<TPileCircle>();
                                 circle->SetIdt(TGrfIdt::Make(2, 1, 0, 5));
                                 circle->SetOrigin(TMapCoordF(30, 70));
                                 circle->SetRadius(12);
                                 return TPileElements{arc, circle, Text(20, 20, QStringLiteral("Žluťoučký kůň")),
                                                      PointElm(80, 80, 3)};
                             }},
                    FormCase{"ChainsOfLinesOfTwoObjectsAndLevels",
                             [] {
                                 // Joined end to end in either direction; the
                                 // other object's and level's lines stay apart.
                                 return TPileElements{Line({{10, 10}, {10, 50}}, 1, 1), Line({{30, 50}, {10, 50}}, 1, 1),
                                                      Line({{30, 50}, {30, 90}, {60, 90}}, 1, 1),
                                                      Line({{10, 10}, {10, 50}}, 1, 2), Line({{60, 90}, {80, 95}}, 2, 1),
                                                      Line({{5, 5}, {9, 9}}, 2, 1), Line({{30, 90}, {60, 90}}, 1, 1)};
                             }},
                    FormCase{"TextsAndPointsOfSeveralLevels",
                             [] {
                                 return TPileElements{Text(20, 20, QStringLiteral("Přerov – Ω"), 2),
                                                      Text(20, 20, QStringLiteral("Brno"), 1), PointElm(80, 80, 3, 2),
                                                      PointElm(10, 80, 1, 1), PointElm(80, 80, 3, 2)};
                             }},
                    FormCase{"RecordsOnlyTheStoredFormCarries",
                             [] {
                                 return TPileElements{WithRecords(Line({{10, 10}, {40, 60}}), 0),
                                                      WithRecords(Area({Square(50, 50, 40)}), 1),
                                                      WithRecords(Text(20, 20, QStringLiteral("A")), 2)};
                             }}),
    [](const testing::TestParamInfo<FormCase>& i) { return std::string(i.param.Name); });

TEST_F(PileFixture, AStoreThatFailsWhileWritingKeepsEveryElementForTheNextFlush)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    auto& pile = dynamic_cast<TPileFile&>(*file);
    ASSERT_TRUE(file->Write(Line({{1, 1}, {2, 2}})));
    ASSERT_TRUE(file->Flush());
    pile.SetWriteCacheBudget(1);
    ASSERT_EQ(Engine(file).SetMaxSize(1), nxOK);
    karbo::test::LogCapture log;
    const int lines = 60;
    // Each element is taken; the tiles wait in the cache for a store that
    // succeeds.
    for (int i = 0; i < lines; ++i)
        EXPECT_TRUE(file->Write(Crossing(i))) << "write " << i;
    EXPECT_GT(pile.WriteCacheCount(), 0);
    EXPECT_FALSE(log.Lines().filter(QStringLiteral("TPileFile.FlushCache")).isEmpty());
    ASSERT_EQ(Engine(file).SetMaxSize(0), nxOK);
    ASSERT_TRUE(file->Flush());
    EXPECT_EQ(pile.WriteCacheCount(), 0);
    const int64_t count = file->GetGlobalInfo().Count;

    // The same elements written where nothing failed.
    IPileFilePtr clean = OpenFile(QStringLiteral("Vodstvo2"));
    ASSERT_TRUE(clean);
    ASSERT_TRUE(clean->Write(Line({{1, 1}, {2, 2}})));
    for (int i = 0; i < lines; ++i)
        ASSERT_TRUE(clean->Write(Crossing(i)));
    ASSERT_TRUE(clean->Flush());
    EXPECT_EQ(count, clean->GetGlobalInfo().Count);

    file->Close();
    file = OpenFile();
    EXPECT_EQ(Numbers(file, 0, Rect(0, 0, 400, 400)).size(), lines + 1);
    EXPECT_EQ(file->GetGlobalInfo().Count, count);
}

// The caller's transaction that held the file's writes, stored tiles and
// index among them, rolled back: the file forgets what it still held, so
// that neither a flush nor the close stores any of it afterwards.
TEST_F(PileFixture, WritesOfARolledBackTransactionAreForgottenAndNeverStoredLater)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(Line({{1, 1}, {2, 2}}, 1, 1)));
    ASSERT_TRUE(file->Flush());
    const TPileFileGlobalInfo stored = file->GetGlobalInfo();
    const int tiles = Table(file)->GetRecordCount();
    {
        TWriteTransaction run(Table(file));
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(file->Write(Line({{150, 150}, {260, 260}}, 2, 2)));
        ASSERT_TRUE(file->Flush());
        ASSERT_GT(Table(file)->GetRecordCount(), tiles);
        ASSERT_TRUE(file->Write(Line({{310, 10}, {320, 20}}, 3, 3)));
    }
    file->Discard();
    EXPECT_EQ(file->GetGlobalInfo().Count, stored.Count);
    EXPECT_EQ(file->GetGlobalInfo().Levels, stored.Levels);
    ASSERT_TRUE(file->Flush());
    file->Close();
    file = OpenFile();
    EXPECT_EQ(Table(file)->GetRecordCount(), tiles);
    EXPECT_EQ(Numbers(file, 0, Rect(0, 0, 400, 400)), QSet<int32_t>{1});
    EXPECT_EQ(file->GetGlobalInfo().Count, stored.Count);
    EXPECT_EQ(file->GetGlobalInfo().Levels, stored.Levels);
}

// ---- tiles merged with the store -----------------------------------------------------

TEST_F(PileFixture, ATileWrittenAgainAfterItWasStoredHoldsItsStoredAndItsNewElements)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    auto first = Line({{10, 10}, {60, 60}}, 1, 1);
    auto second = Line({{20, 70}, {80, 20}}, 1, 2);
    ASSERT_TRUE(file->Write(first));
    ASSERT_TRUE(file->Flush());
    ASSERT_TRUE(file->Write(second));
    ASSERT_TRUE(file->Flush());
    TPileElements both{first->Duplicate(), second->Duplicate()};
    int64_t count = 0;
    EXPECT_EQ(StoredBlock(file, 0, 0, 0).toHex(), TPileFile::PackBlock(both, count).toHex());
    // Both lines at both levels.
    EXPECT_EQ(file->GetGlobalInfo().Count, 4);
}

// More new tiles than the store takes in one call, between tiles that
// exist already: every tile stored once, old ones with both elements.
TEST_F(PileFixture, ManyNewTilesAmongStoredOnesAreAllStored)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    const int side = 23; // 529 tiles of level 0
    const auto inTile = [](int I, int J, int32_t Number) {
        return Line({{100.0 * I + 10, 100.0 * J + 10}, {100.0 * I + 11, 100.0 * J + 10.5}}, 1, Number);
    };
    // Every third tile holds an element before.
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            if ((i * side + j) % 3 == 0) {
                ASSERT_TRUE(file->Write(inTile(i, j, 1)));
            }
    ASSERT_TRUE(file->Flush());
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            ASSERT_TRUE(file->Write(inTile(i, j, 2)));
    ASSERT_TRUE(file->Flush());
    int tiles = 0, older = 0;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            const TPileElements e = ReadAll(file, 0, Rect(100.0 * i + 1, 100.0 * j + 1, 100.0 * i + 99, 100.0 * j + 99));
            QList<int32_t> numbers;
            for (const IPileElementPtr& x : e)
                numbers << x->GetNumber();
            std::sort(numbers.begin(), numbers.end());
            const bool old = (i * side + j) % 3 == 0;
            EXPECT_EQ(numbers, old ? QList<int32_t>({1, 2}) : QList<int32_t>({2})) << "tile " << i << "/" << j;
            tiles += !StoredBlock(file, 0, uint32_t(100 * i), uint32_t(100 * j)).isEmpty();
            older += old;
        }
    EXPECT_EQ(tiles, side * side);
    // The lines are too small for level 1.
    EXPECT_EQ(file->GetGlobalInfo().Count, side * side + older);
    EXPECT_EQ(Table(file)->GetRecordCount(), side * side);
}

TEST_F(PileFixture, AnElementDeletedBeforeItsTileIsWrittenAgainStaysDeleted)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(Line({{10, 10}, {60, 60}}, 1, 1)));
    ASSERT_TRUE(file->Write(Line({{20, 70}, {80, 20}}, 1, 2)));
    ASSERT_TRUE(file->Flush());
    ASSERT_EQ(file->Delete(pmNone, QString(), Rect(0, 0, 100, 100),
                           [](const IPileElementPtr& e, bool& Delete) { Delete = e->GetNumber() == 1; }),
              lrOK);
    ASSERT_TRUE(file->Write(Line({{30, 30}, {40, 90}}, 1, 3)));
    ASSERT_TRUE(file->Flush());
    QList<int32_t> numbers;
    for (const IPileElementPtr& e : ReadAll(file, 0, Rect(0, 0, 100, 100)))
        numbers << e->GetNumber();
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, QList<int32_t>({2, 3}));
}

// ---- packing -------------------------------------------------------------------------

TEST_F(PileFixture, JoiningLeavesTheElementsHandedInAsTheyWere)
{
    auto a = Line({{1, 1}, {5, 5}});
    auto b = Line({{5, 5}, {9, 1}});
    const TDynCoordFArray pa = a->GetDescription(), pb = b->GetDescription();
    TPileElements elements{a, b};
    int64_t count = 2;
    const QByteArray block = TPileFile::PackBlock(elements, count);
    ASSERT_EQ(elements.size(), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(std::dynamic_pointer_cast<IPileLine>(elements[0])->GetDescription().size(), 3);
    EXPECT_EQ(a->GetDescription(), pa);
    EXPECT_EQ(b->GetDescription(), pb);
    // So the same elements pack again to the same block.
    TPileElements again{a, b};
    int64_t count2 = 2;
    EXPECT_EQ(TPileFile::PackBlock(again, count2), block);
    EXPECT_EQ(count2, 1);
}

} // namespace

} // namespace pilewritecachetest
