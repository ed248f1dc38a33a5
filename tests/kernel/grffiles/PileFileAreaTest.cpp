// Pile files by area on a real store: the level a pixel size reads, what
// each generalised level keeps of an element, tiling, the level procedures,
// in-place changes and deletions, the read cache, and the whole-file
// operations that recount and clear.
#include "PileFixture.h"

#include "kernel/base/Polyline.h"
#include "kernel/ida/IdaWriteTransaction.h"

namespace pilefileareatest {

using namespace piletest;

namespace {

// ---- the level a pixel size reads ------------------------------------------------------

struct LevelCase
{
    // Shown by PrintTo in failure messages and returned as the test name suffix, so it has to be
    // unique in the suite and hold just letters, digits and underscores.
    const char* Name;
    TPileReducedLevels Levels;
    double PixelSize;
    // Index into Levels, not a tile size or a pixel size.
    int Expected;
};

// GoogleTest finds this overload through the argument's namespace. Without it a failing case would
// be printed as raw bytes.
void PrintTo(const LevelCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Derives from TestWithParam alone because ChooseLevel is called on the type and needs neither a
// file nor a store.
class PileLevelChoice : public testing::TestWithParam<LevelCase>
{
};

TEST_P(PileLevelChoice, IsTheCoarsestNotAboveThePixelSize)
{
    EXPECT_EQ(TPileFile::ChooseLevel(GetParam().Levels, GetParam().PixelSize), GetParam().Expected);
}

const TPileReducedLevels Defaults = TPileFile::DefaultReducedLevels();
// In an entry the first value is the tile size in metres and the third the pixel size from which
// the level serves. Here the levels start at 0, 0.5 and 2 metres a pixel.
const TPileReducedLevels Three{{100, 0, 0}, {250, 0, 0.5}, {1000, 0, 2}};

// The bound is inclusive: with the defaults 0.3 stays at level 0 and 0.5 already reads level 1.
// Among three levels 1.9 lies between 0.5 and 2 and gives 1. When two levels share pixel size 1, a
// request of 5 takes index 1, not 2. When even level 0 starts at 3, a request of 1 falls back to
// index 0.
INSTANTIATE_TEST_SUITE_P(
    Levels, PileLevelChoice,
    testing::Values(LevelCase{"Default0_3", Defaults, 0.3, 0}, LevelCase{"Default0_5", Defaults, 0.5, 1},
                    LevelCase{"Default7", Defaults, 7, 1}, LevelCase{"Default0", Defaults, 0, 0},
                    LevelCase{"Three1_9", Three, 1.9, 1}, LevelCase{"Three2", Three, 2, 2},
                    LevelCase{"EqualSizesLowerIndex", {{100, 0, 0}, {200, 0, 1}, {400, 0, 1}}, 5, 1},
                    LevelCase{"LevelZeroAboveRequest", {{100, 0, 3}, {200, 0, 5}}, 1, 0}),
    [](const testing::TestParamInfo<LevelCase>& i) { return std::string(i.param.Name); });

// ---- what each level keeps ---------------------------------------------------------------

// "L<points>" per line, "A<rings>" per area, "T" text, "B" point; sorted.
QString Shape(const TPileElements& Elements)
{
    // The casts below are dereferenced unchecked, so they rely on GetKind agreeing with the
    // interface the element implements. An unexpected kind becomes "?" and shows up in the
    // compared string instead of vanishing.
    QStringList out;
    for (const IPileElementPtr& e : Elements) {
        switch (e->GetKind()) {
        case pkLine:
            out << QStringLiteral("L%1").arg(std::dynamic_pointer_cast<IPileLine>(e)->GetDescription().size());
            break;
        case pkArea:
            out << QStringLiteral("A%1").arg(std::dynamic_pointer_cast<IPileArea>(e)->GetDescription().size());
            break;
        case pkText:
            out << QStringLiteral("T");
            break;
        case pkPoint:
            out << QStringLiteral("B");
            break;
        default:
            out << QStringLiteral("?");
        }
    }
    // Sorting makes the result independent of the order in which tiles and parts were read, so a
    // test can compare it with a fixed string.
    out.sort();
    return out.join(u' ');
}

struct KeepCase
{
    const char* Name;
    // A factory instead of a ready element, so the element is built inside the running test and is
    // not shared through the parameter.
    std::function<IPileElementPtr()> Make;
    // Expected result of Shape; an empty string means that the level holds nothing of the element.
    const char* Level0;
    const char* Level1; // pixel size 0.5
};

void PrintTo(const KeepCase& c, std::ostream* os)
{
    *os << c.Name;
}

// PileFixture already brings in testing::Test, so the parameter comes through WithParamInterface.
// TestWithParam would add a second testing::Test base.
class PileKeep : public PileFixture, public testing::WithParamInterface<KeepCase>
{
};

TEST_P(PileKeep, EachLevelKeepsWhatItsPixelSizeShows)
{
    const KeepCase& c = GetParam();
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    // One Write feeds both levels; the generalising happens inside the file, not in the caller.
    ASSERT_TRUE(file->Write(c.Make()));
    ASSERT_TRUE(file->Flush());
    const TMapRectF all = Rect(0, 0, 1000, 1000);
    // 0.1 is below the 0.5 of level 1 and therefore reads level 0; the next line asks for exactly
    // 0.5 and reads level 1.
    EXPECT_EQ(Shape(ReadAll(file, 0.1, all)), QString::fromLatin1(c.Level0));
    EXPECT_EQ(Shape(ReadAll(file, 0.5, all)), QString::fromLatin1(c.Level1));
}

// Size is judged along the axes, not by length: the 1.2 by 1.2 m line is 1.70 m long and is left
// out, while 1.3 m along one axis is kept. Thinning removes the middle point that lies 0.1 m off
// the line between the ends. Rings are judged one by one, so the small inner ring goes and the
// outer one stays. Text and points have no such limit here, even a single letter.
INSTANTIATE_TEST_SUITE_P(
    Elements, PileKeep,
    testing::Values(
        KeepCase{"Line1_2x1_2LeftOut", [] { return Line({{10, 10}, {11.2, 11.2}}); }, "L2", ""},
        KeepCase{"Line1_3Kept", [] { return Line({{10, 10}, {11.3, 10}}); }, "L2", "L2"},
        // Cut at the 250 m edge of level 1: the 0.5 m piece is dropped.
        KeepCase{"PieceUnder1mDropped", [] { return Line({{249.5, 10}, {252, 10}}); }, "L2", "L2"},
        KeepCase{"ThinnedToItsEnds", [] { return Line({{10, 10}, {15, 10.1}, {20, 10}}); }, "L3", "L2"},
        KeepCase{"RingUnder1m2Dropped", [] { return Area({Square(10, 10, 20), Square(15, 15, 0.8)}); }, "A2", "A1"},
        KeepCase{"TinyTextKept", [] { return Text(5, 5, QStringLiteral("x")); }, "T", "T"},
        KeepCase{"PointKept", [] { return PointElm(7, 7); }, "B", "B"}),
    [](const testing::TestParamInfo<KeepCase>& i) { return std::string(i.param.Name); });

TEST_F(PileFixture, PieceUnder1mIsDroppedAtTheCoarseLevelOnly)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(Line({{249.5, 10}, {252, 10}})));
    ASSERT_TRUE(file->Flush());
    // The line runs in Y from 249.5 to 252, so the cut at 250 leaves 0.5 m in tile (0, 0) and 2 m
    // in tile (250, 0). Looking at the stored blocks tells which piece survived, which a read of
    // the whole window cannot.
    EXPECT_FALSE(StoredBlock(file, 1, 250, 0).isEmpty());
    EXPECT_TRUE(StoredBlock(file, 1, 0, 0).isEmpty());
}

TEST_F(PileFixture, LineCrossingATileEdgeIsStoredAsOnePiecePerTile)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    // Y runs from 50 to 150 and passes the 100 m edge of level 0, so the cut adds a point at Y 100
    // that both pieces share.
    ASSERT_TRUE(file->Write(Line({{50, 50}, {150, 50}})));
    ASSERT_TRUE(file->Flush());
    EXPECT_FALSE(StoredBlock(file, 0, 0, 0).isEmpty());
    EXPECT_FALSE(StoredBlock(file, 0, 100, 0).isEmpty());
    QStringList pieces;
    // Pixel size 0 selects level 0. The read hands out the pieces as they are stored and does not
    // join them again.
    for (const IPileElementPtr& e : ReadAll(file, 0, Rect(0, 0, 300, 300))) {
        const TDynCoordFArray c = std::dynamic_pointer_cast<IPileLine>(e)->GetDescription();
        pieces << QStringLiteral("%1..%2").arg(c.first().Y).arg(c.last().Y);
    }
    // The sort compares text, not numbers: "100..150" comes before "50..100" because '1' is less
    // than '5'.
    pieces.sort();
    EXPECT_EQ(pieces.join(u' '), QStringLiteral("100..150 50..100"));
    // Level 1's 250 m tile holds it whole.
    EXPECT_EQ(Shape(ReadAll(file, 1, Rect(0, 0, 300, 300))), QStringLiteral("L2"));
}

TEST_F(PileFixture, TileZeroOfLevelZeroIsRead)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(Text(5, 5, QStringLiteral("roh"))));
    // Lies in tile (300, 300), away from the corner, so it can be read without touching tile (0,
    // 0).
    ASSERT_TRUE(file->Write(Text(350, 350, QStringLiteral("dál"))));
    ASSERT_TRUE(file->Flush());
    // A read that leaves most cache slots empty, then the corner tile.
    EXPECT_EQ(ReadAll(file, 0, Rect(340, 340, 360, 360)).size(), 1);
    // Level 0 with tile (0, 0) is all zeros, which a cache slot that was not filled yet could be
    // mistaken for. The read must still go to the store and find the text.
    const TPileElements corner = ReadAll(file, 0, Rect(0, 0, 10, 10));
    ASSERT_EQ(corner.size(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<IPileText>(corner[0])->GetText(), QStringLiteral("roh"));
}

TEST_F(PileFixture, WriteOfNothingIsTrueAndChangesNothing)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    // A null element counts as nothing to do, not as a failure. The following Flush has nothing
    // pending, so not even the information stream is created.
    EXPECT_TRUE(file->Write(nullptr));
    EXPECT_TRUE(file->Flush());
    EXPECT_TRUE(Stream(file, TPileFile::GlobInfoStreamName).isEmpty());
}

struct RefusedCase
{
    const char* Name;
    std::function<IPileElementPtr()> Make;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PileRefused : public PileFixture, public testing::WithParamInterface<RefusedCase>
{
};

TEST_P(PileRefused, WriteIsFalseWithALogLineAndStoresNothing)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    // Capturing starts after the file is open, so the lines searched below come from Write.
    karbo::test::LogCapture log;
    EXPECT_FALSE(file->Write(GetParam().Make()));
    EXPECT_FALSE(log.Lines().filter(QStringLiteral("TPileFile.Write: ")).isEmpty());
    // The refusal comes before the element enters the write cache; otherwise a later Flush would
    // still store it or fail on it. The cast to a reference throws if the file is not a TPileFile.
    EXPECT_EQ(dynamic_cast<TPileFile&>(*file).WriteCacheCount(), 0);
    EXPECT_EQ(file->GetGlobalInfo().Count, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Elements, PileRefused,
    testing::Values(RefusedCase{"CircleReachingBelowZero",
                                [] {
                                    auto c = std::make_shared<TPileCircle>();
                                    // With radius 5 the circle spans Y from -3 to 7. Its centre is
                                    // a valid position, so the check has to use the extent and not
                                    // the origin.
                                    c->SetOrigin(TMapCoordF(2, 50));
                                    c->SetRadius(5);
                                    return IPileElementPtr(c);
                                }},
                    RefusedCase{"CircleBeyondStoredRange",
                                [] {
                                    auto c = std::make_shared<TPileCircle>();
                                    // The information stream keeps extents as thousandths in 32
                                    // bits, at most 4294967.295. The centre at X 4294966 still
                                    // fits, but the edge at 4294971 does not.
                                    c->SetOrigin(TMapCoordF(50, 4294966));
                                    c->SetRadius(5);
                                    return IPileElementPtr(c);
                                }},
                    // 1000 km square: 10^8 tiles of 100 m.
                    RefusedCase{"TooManyTiles", [] { return Line({{1, 1}, {1000000, 1000000}}); }}),
    [](const testing::TestParamInfo<RefusedCase>& i) { return std::string(i.param.Name); });

// ---- the level procedures ------------------------------------------------------------------

struct ProcCase
{
    const char* Name;
    // Chooses between ReadRect, which takes lists of levels and kinds, and Read, which takes
    // neither. Both have to treat the level procedures alike.
    bool ByRect;
    bool SkipBefore; // BeforeLevelProc answers False for lines
    bool StopAfter;  // AfterLevelProc answers True after lines
    // Expected Shape of the elements that reached the element procedure before the read ended.
    const char* Read;
    TReadResult Result;
};

void PrintTo(const ProcCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PileProcs : public PileFixture, public testing::WithParamInterface<ProcCase>
{
};

TEST_P(PileProcs, SkipOrStopTheRead)
{
    const ProcCase& c = GetParam();
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    // The three elements lie in tile (0, 0), so a single block holds a part for areas, one for
    // lines and one for texts.
    ASSERT_TRUE(file->Write(Area({Square(10, 10, 5)})));
    ASSERT_TRUE(file->Write(Line({{20, 20}, {30, 30}})));
    ASSERT_TRUE(file->Write(Text(40, 40, QStringLiteral("t"))));
    ASSERT_TRUE(file->Flush());
    TPileElements read;
    // Read is left untouched for other kinds. The cases without skipping therefore also show that
    // the reader presets it to true, and Stop to false.
    const auto before = [&](uint16_t, uint8_t Kind, bool& Read) {
        if (c.SkipBefore && Kind == pkLine)
            Read = false;
    };
    const auto after = [&](uint16_t, uint8_t Kind, bool& Stop) {
        if (c.StopAfter && Kind == pkLine)
            Stop = true;
    };
    // Keeps a duplicate, so the collected list does not depend on the object that the reader
    // passed to the procedure.
    const auto element = [&](const IPileElementPtr& e) { read.append(e->Duplicate()); };
    const TMapRectF r = Rect(0, 0, 90, 90);
    // Two meanings of level meet here: {1} is the level of the elements themselves, while the
    // pixel size 0 picks the generalised level 0 of the file.
    const TReadResult result =
        c.ByRect ? file->ReadRect(pmNone, QString(), {1}, MakePileKindArray({1, 2, 5}), 0, r, before, element, after, true)
                 : file->Read(pmNone, QString(), 0, r, before, element, after);
    EXPECT_EQ(result, c.Result);
    EXPECT_EQ(Shape(read), QString::fromLatin1(c.Read));
}

INSTANTIATE_TEST_SUITE_P(
    Reads, PileProcs,
    testing::Values(ProcCase{"ReadAll", false, false, false, "A1 L2 T", lrOK},
                    ProcCase{"ReadSkip", false, true, false, "A1 T", lrOK},
                    ProcCase{"ReadStop", false, false, true, "A1 L2", lrAbort},
                    ProcCase{"RectAll", true, false, false, "A1 L2 T", lrOK},
                    ProcCase{"RectSkip", true, true, false, "A1 T", lrOK},
                    ProcCase{"RectStop", true, false, true, "A1 L2", lrAbort}),
    [](const testing::TestParamInfo<ProcCase>& i) { return std::string(i.param.Name); });

TEST_F(PileFixture, ReadRectWithoutLevelsOrKindsOrOutsideReadsNothing)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    // Not flushed on purpose of the last read below: the element has to be found there although
    // the test itself does not call Flush.
    ASSERT_TRUE(file->Write(Line({{20, 20}, {30, 30}})));
    // Shared by the reads below. It must still be 0 after the three empty ones and becomes 1 with
    // the turned window.
    int n = 0;
    const auto count = [&](const IPileElementPtr&) { ++n; };
    EXPECT_EQ(file->ReadRect(pmNone, QString(), {}, MakePileKindArray({2}), 0, Rect(0, 0, 90, 90), nullptr, count, nullptr, false), lrOK);
    EXPECT_EQ(file->ReadRect(pmNone, QString(), {1}, {}, 0, Rect(0, 0, 90, 90), nullptr, count, nullptr, false), lrOK);
    EXPECT_EQ(file->ReadRect(pmNone, QString(), {1}, MakePileKindArray({2}), 0, Rect(500, 500, 600, 600), nullptr, count, nullptr, false), lrOK);
    EXPECT_EQ(n, 0);
    // Unlike an empty list, a missing element procedure is an error, even though the window and
    // the lists would match the line.
    EXPECT_EQ(file->ReadRect(pmNone, QString(), {1}, MakePileKindArray({2}), 0, Rect(0, 0, 90, 90), nullptr, nullptr, nullptr, false), lrError);
    // A turned window reads by its bounds, without a message.
    const bool quiet = QuietMode;
    // Quiet mode is switched off so that a message could reach the presenter; with it on, a count
    // of 0 would prove nothing. The old value is put back right after the read because the setting
    // outlives this test.
    QuietMode = false;
    int shown = 0;
    TMessagePresenterScope presenter([&](TAniDialogType, TMsgAlign, const QString&, const QString&, int, bool, bool, bool&) {
        ++shown;
        return true;
    });
    TMapRectF turned = Rect(15, 15, 35, 35);
    // The unturned rectangle from 15 to 35 already contains the line from 20 to 30, so reading by
    // bounds has to deliver it.
    turned.Angle = 0.3f;
    EXPECT_EQ(file->ReadRect(pmNone, QString(), {1}, MakePileKindArray({2}), 0, turned, nullptr, count, nullptr, true), lrOK);
    QuietMode = quiet;
    EXPECT_EQ(n, 1);
    EXPECT_EQ(shown, 0);
}

// ---- changes in place ----------------------------------------------------------------------

TEST_F(PileFixture, DeleteOfEveryElementOfABlockDeletesItsRecord)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(Line({{20, 20}, {30, 30}}, 1, 1)));
    ASSERT_TRUE(file->Write(Line({{40, 20}, {50, 30}}, 1, 2)));
    ASSERT_TRUE(file->Write(Line({{520, 20}, {530, 30}}, 1, 3)));
    ASSERT_TRUE(file->Flush());
    const int records = file->RecordCount();
    EXPECT_EQ(records, 4);
    // Delete takes no pixel size and works on both generalised levels. The procedure spares number
    // 3, though the window does not reach its tile anyway.
    EXPECT_EQ(file->Delete(pmNone, QString(), Rect(0, 0, 90, 90), [](const IPileElementPtr& e, bool& Del) { Del = e->GetNumber() != 3; }),
              lrOK);
    // Tile (0, 0) of both levels is gone; the tiles of line 3 stay.
    EXPECT_EQ(file->RecordCount(), 2);
    EXPECT_TRUE(StoredBlock(file, 0, 0, 0).isEmpty());
    // The count is per stored copy: 3 lines × 2 levels = 6, less the 4 copies of the two deleted
    // lines.
    EXPECT_EQ(file->GetGlobalInfo().Count, 2);
}

TEST_F(PileFixture, ModifyThatChangesNothingRewritesNothing)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(Line({{20, 20}, {30, 30}})));
    ASSERT_TRUE(file->Flush());
    // Two copies of one line: packing would keep one, so a rewrite would show.
    auto a = Line({{20, 20}, {30, 30}});
    // Hand-made block: version 2, one part, then kind 2, level 1, offset 15 and count 2. The
    // offset is the 4 byte head plus one 11 byte part entry.
    const QByteArray raw = QByteArray(Le16(2) + Le16(1)) + QByteArray(1, 2) + Le16(1) + Le32(15) + Le32(2) +
                           ElementBytes(*a) + ElementBytes(*a);
    ASSERT_TRUE(PutBlock(file, 0, 0, 0, raw));
    int seen = 0;
    EXPECT_EQ(file->Modify(pmNone, QString(), Rect(0, 0, 90, 90), [&](const IPileElementPtr&, bool&) { ++seen; }), lrOK);
    // Two copies from the replaced block of level 0 and one from the untouched block of level 1.
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(StoredBlock(file, 0, 0, 0), raw);
}

TEST_F(PileFixture, WhatModifyWroteIsWhatReadRectReadsNext)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(Line({{20, 20}, {30, 30}})));
    ASSERT_TRUE(file->Flush());
    // Gives -1 unless exactly one line is read, so a lost or doubled line cannot pass for a
    // colour.
    const auto color = [&] {
        const TPileElements e = ReadAll(file, 0, Rect(0, 0, 90, 90));
        return e.size() == 1 ? int(std::dynamic_pointer_cast<IPileLine>(e[0])->GetColor()) : -1;
    };
    EXPECT_EQ(color(), 0);
    // Makes sure that the block with the old colour is in the read cache before Modify. With an
    // empty cache the last check would pass without showing that the stale copy is dropped.
    EXPECT_GT(dynamic_cast<TPileFile&>(*file).ReadCacheUsed(), 0);
    EXPECT_EQ(file->Modify(pmNone, QString(), Rect(0, 0, 90, 90), [](const IPileElementPtr& e, bool& Changed) {
        std::dynamic_pointer_cast<IPileLine>(e)->SetColor(42);
        Changed = true;
    }),
              lrOK);
    EXPECT_EQ(color(), 42);
}

// ---- one read of the store per window ----------------------------------------------------

// Where a block is written to the tile between the two stored ones: inside
// the window's loop (from the first element's procedure), alone or in a
// transaction, or after the loop.
enum class TWriteAt
{
    InLoop,
    InLoopTransaction,
    AfterLoop,
};

struct SnapshotCase
{
    const char* Name;
    TWriteAt At;
};

void PrintTo(const SnapshotCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PileReadSnapshot : public PileFixture, public testing::WithParamInterface<SnapshotCase>
{
protected:
    // Left unsorted, unlike Shape, because the order in which the tiles are visited is part of
    // what is checked.
    static QStringList Texts(const TPileElements& Elements)
    {
        QStringList out;
        for (const IPileElementPtr& e : Elements)
            out << std::dynamic_pointer_cast<IPileText>(e)->GetText();
        return out;
    }
};

TEST_P(PileReadSnapshot, TheConnectionsOwnWritesAreReadDuringAndAfterTheWindow)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    // Tiles (0, 0) and (0, 200) of level 0 hold a text each; (0, 100) nothing.
    ASSERT_TRUE(file->Write(Text(5, 5, QStringLiteral("první"))));
    ASSERT_TRUE(file->Write(Text(5, 205, QStringLiteral("třetí"))));
    ASSERT_TRUE(file->Flush());
    TPileElements middle{Text(5, 105, QStringLiteral("druhý"))};
    int64_t count = 0;
    // PackBlock builds the block without going through Write, so nothing about the middle tile
    // enters the write cache. It requires a count to adjust, whose value is not used here.
    const QByteArray block = TPileFile::PackBlock(middle, count);
    const auto put = [&] {
        // The chain stops at the first failure, so true means that the transaction started, the
        // block was stored and the commit succeeded.
        if (GetParam().At == TWriteAt::InLoopTransaction) {
            TWriteTransaction transaction(Table(file));
            return transaction.Started() && PutBlock(file, 0, 0, 100, block) && transaction.Commit();
        }
        return PutBlock(file, 0, 0, 100, block);
    };
    TEngineDatabase& store = Engine(file);
    TPileElements read;
    bool held = false, written = false;
    const TReadResult result = file->ReadRect(
        pmNone, QString(), {1}, MakePileKindArray({pkText}), 0, Rect(0, 0, 10, 290), nullptr,
        [&](const IPileElementPtr& e) {
            read.append(e->Duplicate());
            // Acts on the first element, from tile (0, 0), while tile (0, 100) is still ahead in
            // the loop. Later elements must not write again.
            if (read.size() == 1) {
                // The window's fetches share one read of the store.
                held = store.StoreHoldsStill();
                if (GetParam().At != TWriteAt::AfterLoop)
                    written = put();
            }
        },
        nullptr, false);
    EXPECT_EQ(result, lrOK);
    EXPECT_TRUE(held);
    // Let go when the window is read.
    EXPECT_FALSE(store.StoreHoldsStill());
    if (GetParam().At == TWriteAt::AfterLoop) {
        // The window ran before the write, so the middle text is missing here. The second read
        // then has to find it.
        EXPECT_EQ(Texts(read), QStringList({QStringLiteral("první"), QStringLiteral("třetí")}));
        written = put();
        // The read cache remembers the tile as missing until it is emptied.
        dynamic_cast<TPileFile&>(*file).ClearReadCache();
        read = ReadAll(file, 0, Rect(0, 0, 10, 290));
    }
    EXPECT_TRUE(written);
    // Holds for the three cases, with the texts in order of X: 5, 105, 205. In the two loop cases
    // the middle text was written and read within the same window.
    EXPECT_EQ(Texts(read), QStringList({QStringLiteral("první"), QStringLiteral("druhý"), QStringLiteral("třetí")}));
}

INSTANTIATE_TEST_SUITE_P(
    Writes, PileReadSnapshot,
    testing::Values(SnapshotCase{"InTheLoop", TWriteAt::InLoop},
                    SnapshotCase{"InTheLoopInATransaction", TWriteAt::InLoopTransaction},
                    SnapshotCase{"AfterTheLoop", TWriteAt::AfterLoop}),
    [](const testing::TestParamInfo<SnapshotCase>& i) { return std::string(i.param.Name); });

TEST_F(PileFixture, AWindowTheReadCacheHoldsWholeTakesNoReadOfTheStore)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(Text(5, 5, QStringLiteral("první"))));
    ASSERT_TRUE(file->Flush());
    // Fills the read cache with the one tile the next window needs.
    ASSERT_EQ(ReadAll(file, 0, Rect(0, 0, 10, 10)).size(), 1);
    TEngineDatabase& store = Engine(file);
    int seen = 0;
    // Starts as true, so the false expected below can come just from the element procedure; seen
    // shows that it ran.
    bool held = true;
    EXPECT_EQ(file->ReadRect(pmNone, QString(), {1}, MakePileKindArray({pkText}), 0, Rect(0, 0, 10, 10), nullptr,
                             [&](const IPileElementPtr&) {
                                 ++seen;
                                 held = store.StoreHoldsStill();
                             },
                             nullptr, false),
              lrOK);
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(held);
}

// ---- whole-file operations ---------------------------------------------------------------

TEST_F(PileFixture, RecalcGlobalInfoGivesTheUnionOfTileSquaresAndTheCounts)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(Line({{120, 20}, {130, 30}}, 4)));
    ASSERT_TRUE(file->Write(Text(310, 40, QStringLiteral("t"), 2)));
    ASSERT_TRUE(file->Flush());
    // The recount works from tiles, so the rectangle is wider than the extent of the elements,
    // which starts at Y 120 and ends at 310.
    EXPECT_EQ(file->RecalcGlobalInfo(pmNone, QString()), lrOK);
    const TPileFileGlobalInfo info = file->GetGlobalInfo();
    // Level 0 tiles (100, 0) and (300, 0) of 100 m, level 1 tiles (0, 0) and (250, 0) of 250 m.
    EXPECT_DOUBLE_EQ(info.Rect.P1.Y, 0);
    EXPECT_DOUBLE_EQ(info.Rect.P1.X, 0);
    // The level 1 tile at 250 reaches to 500, beyond the level 0 tile that ends at 400. X reaches
    // 250 for the same reason, where level 0 alone would give 100.
    EXPECT_DOUBLE_EQ(info.Rect.P2.Y, 500);
    EXPECT_DOUBLE_EQ(info.Rect.P2.X, 250);
    EXPECT_EQ(info.Count, 4);
    QList<uint8_t> kinds(info.Kinds.begin(), info.Kinds.end());
    // Kinds and levels are sorted before comparing, so the test does not depend on the order in
    // which the recount met them.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (QList<uint8_t>{2, 5}));
    QList<uint16_t> levels = info.Levels;
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ(levels, (QList<uint16_t>{2, 4}));
}

TEST_F(PileFixture, ClearKeepsPaletteAndPointDefsAndOnlyTheNewLevels)
{
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(Line({{120, 20}, {130, 30}})));
    TPalette palette{TPaletteRec{1, QStringLiteral("Modrá")}};
    ASSERT_TRUE(file->SetPalette(palette));
    auto def = std::make_shared<TPilePointDef>();
    def->SetDefNumber(3);
    TPilePointDefs defs{def};
    ASSERT_TRUE(file->SetPointDefs(defs));
    // The line was written without an explicit Flush, so it must disappear whether it is still
    // pending or already stored.
    ASSERT_TRUE(file->Clear(TPileReducedLevels{{500, 1, 2.0}}));
    EXPECT_EQ(file->RecordCount(), 0);
    file->Close();
    // Reopening makes the checks below read what was stored, not values that the closed file still
    // had in memory.
    file = OpenFile();
    const TPileFileGlobalInfo info = file->GetGlobalInfo();
    EXPECT_EQ(info.ReducedLevels, (TPileReducedLevels{{500, 1, 2.0}}));
    EXPECT_EQ(info.Count, 0);
    EXPECT_TRUE(info.Kinds.isEmpty());
    EXPECT_EQ(file->GetPalette().size(), 1);
    EXPECT_EQ(file->GetPointDefs().size(), 1);
}

TEST_F(PileFixture, AttachedFileWritesAndReadsAcrossReopening)
{
    IPileFilePtr file = TPileFile::Attach(Session, Db, Tbl, QString(), true);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(Line({{120, 20}, {130, 30}})));
    EXPECT_EQ(ReadAll(file, 0, Rect(100, 0, 200, 100)).size(), 1) << "reads see what was written before";
    // Drops the one reference without Close or Flush. The file opened next starts with its own
    // caches, so the line has to come from the store.
    file.reset();
    file = OpenFile();
    EXPECT_EQ(ReadAll(file, 0, Rect(100, 0, 200, 100)).size(), 1) << "the last reference flushed";
}

} // namespace

} // namespace pilefileareatest
