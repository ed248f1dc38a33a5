// The statistics of graphic files: the stream form, the incremental update,
// the calculation from the rows, reloading by layer type, and the stored
// statistics that every write keeps current.
#include "GrfFixture.h"

#include "kernel/base/DateTime.h"
#include "support/EngineSession.h"

#include <cstring>

namespace grfsysteminfotest {

using namespace grftest;

namespace {

// Little-endian bytes of hand-made expected streams.
struct Bytes
{
    // Every method appends here and returns the object itself, so a stream is written as one chain
    // of calls in the order of its bytes.
    QByteArray B;
    Bytes& u8(uint8_t v)
    {
        B.append(char(v));
        return *this;
    }
    // The low byte goes first, whatever the byte order of the machine; u32 and f64 are built on
    // this in the same way.
    Bytes& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    Bytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& f64(double v)
    {
        uint64_t u;
        // Copies the bit pattern of the double, as reading it through a pointer of another type
        // would be undefined behaviour.
        std::memcpy(&u, &v, 8);
        return u32(uint32_t(u)).u32(uint32_t(u >> 32));
    }
    Bytes& rect(uint32_t y1, uint32_t x1, uint32_t y2, uint32_t x2) { return u32(y1).u32(x1).u32(y2).u32(x2); }
    // One pair takes 28 bytes: kind, a zero byte, level (2), width (4), rectangle (16) and count
    // (4). The cut in the short stream test relies on this size.
    Bytes& item(uint8_t kind, uint16_t level, uint32_t width, uint32_t y1, uint32_t x1, uint32_t y2, uint32_t x2,
                int32_t count)
    {
        return u8(kind).u8(0).u16(level).u32(width).rect(y1, x1, y2, x2).u32(uint32_t(count));
    }
};

// A row as the incremental update receives it, with coordinates in thousandths. The number in the
// identifier is always 1, so only kind and level tell rows apart here.
TGrfFileRec RowRec(uint8_t Kind, uint16_t Level, uint32_t Y1, uint32_t X1, uint32_t Y2, uint32_t X2,
                   TVersion Version = TVersion::Make(1, 4))
{
    TGrfFileRec r;
    r.Idt = TGrfIdt::Make(Kind, Level, 0, 1);
    r.Rect = TMapRectI{TMapCoordI(Y1, X1), TMapCoordI(Y2, X2)};
    r.Version = Version;
    return r;
}

class GrfSystemInfo : public GrfFixture
{
};

// 2021-03-04 06:00 UTC: 44259.25.
const QDateTime Pinned(QDate(2021, 3, 4), QTime(6, 0), Qt::UTC);
// Days since 30 December 1899, with the time of day as the fraction: six hours are a quarter of a
// day.
constexpr double PinnedDays = 44259.25;

TEST_F(GrfSystemInfo, TheStreamOfThreePairsIsTheStoredForm)
{
    TScopedTimeZone zone("UTC");
    // The calculation time is part of the stream, so the clock and the time zone have to be fixed
    // for a comparison byte by byte.
    TScopedClock clock(Pinned);
    const IGrfFilePtr file = OpenFile();
    PutRow(file, Row(TGrfIdt::Make(1, 20, 0, 1), 100, 200, 150, 260, TVersion::Make(1, 3)));
    PutRow(file, Row(TGrfIdt::Make(1, 20, 0, 2), 90, 210, 95, 300, TVersion::Make(1, 4)));
    PutRow(file, Row(TGrfIdt::Make(2, 3, 0, 1), 1000, 2000, 1010, 2500));
    PutRow(file, Row(TGrfIdt::Make(17, 3, 0, 1), 50, 60, 70, 80));
    file->CalcSystemInfo();
    // Pair (1, 20) joins two rows: its width is the larger Y extent, 150 - 100 = 50 against 95 -
    // 90 = 5, and its rectangle runs from the lowest corner (90, 200) to the highest (150, 300).
    // The levels and the pairs are in ascending order, and level 3 is listed once although two
    // kinds use it.
    const QByteArray expected = Bytes()
                                    .u8(0)
                                    .rect(50, 60, 1010, 2500)
                                    .u32(4)
                                    .u16(0x0006)  // kinds 1 and 2; 17 is above the set
                                    .u32(2).u16(3).u16(20)
                                    .u32(3)
                                    .item(1, 20, 50, 90, 200, 150, 300, 2)
                                    .item(2, 3, 10, 1000, 2000, 1010, 2500, 1)
                                    .item(17, 3, 20, 50, 60, 70, 80, 1)
                                    .f64(PinnedDays)
                                    .u32(0)
                                    .f64(0)
                                    .u16(0x0103)
                                    .u16(0x0104)
                                    .B;
    EXPECT_EQ(StoredSystemInfo(file), expected);

    // And read back.
    const IGrfSystemInfoPtr info = file->GetSystemInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetGlobalCount(), 4);
    EXPECT_EQ(info->GetObjCount(1, 20), 2);
    EXPECT_EQ(info->GetKindCount(1), 2);
    // Level 3 is shared by the kinds 2 and 17, so a count by level has to add up several pairs.
    EXPECT_EQ(info->GetLevelCount(3), 2);
    // The stream holds thousandths and the getters give whole units: 50 becomes 0.05.
    EXPECT_DOUBLE_EQ(info->GetObjWidth(1, 20), 0.05);
    EXPECT_EQ(info->GetObjRect(2, 3).P2, TMapCoordF(1.01, 2.5));
    EXPECT_EQ(info->GetGlobalMinVersion(), TVersion::Make(1, 3));
    EXPECT_EQ(info->GetIncludedLevels(), (QList<uint16_t>{3, 20}));
    EXPECT_EQ(info->GetCalculTime(), PinnedDays);
}

TEST_F(GrfSystemInfo, TheCalculationCountsGraphicRowsWithAWholeRectangleAndDropsTheObsoleteRecord)
{
    const IGrfFilePtr file = OpenFile();
    PutRow(file, Row(TGrfIdt::Make(1, 1, 0, 1), 10, 10, 20, 20));
    // A single zero coordinate is enough to leave a row out, here the lowest Y and in the next row
    // the highest X.
    PutRow(file, Row(TGrfIdt::Make(1, 1, 0, 2), 0, 10, 20, 20));
    PutRow(file, Row(TGrfIdt::Make(1, 1, 0, 3), 10, 10, 20, 0));
    // The rectangle is whole, so it is the kind that keeps this row out of the count.
    PutRow(file, Row(TGrfIdt::Make(134, 1, 0, 1), 10, 10, 20, 20));
    PutRow(file, Row(TGrfIdt::Make(139, 0, 0, 0), 0, 0, 0, 0));
    file->CalcSystemInfo();
    const IGrfSystemInfoPtr info = file->GetSystemInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetGlobalCount(), 1);
    EXPECT_EQ(info->GetInfoItems().size(), 1);
    EXPECT_EQ(info->GetKindCount(134), 0);
    // The calculation deletes the row of kind 139 from the file. The other rows it leaves out
    // stay, hence four of the five remain.
    EXPECT_FALSE(file->ObjectExists(TGrfIdt::Make(139, 0, 0, 0)));
    EXPECT_EQ(file->RecordCount(), 4);
}

TEST_F(GrfSystemInfo, AShortStreamLeavesZerosAndAnUnknownVersionNothing)
{
    TGrfSystemInfo full;
    full.Calculate({TGrfSystemInfoItem{1, 0, 2, 5, TMapRectI{{10, 20}, {30, 40}}, 3},
                    TGrfSystemInfoItem{2, 0, 4, 6, TMapRectI{{11, 21}, {31, 41}}, 7}},
                   TVersion::Make(1, 2), TVersion::Make(1, 4));
    TMemoryIStream stream;
    full.SaveToStream(stream);
    // Cut inside the second item's rectangle.
    const QByteArray bytes = stream.Data();
    // Version byte, rectangle, count, kind mask, number of levels, two levels, number of pairs,
    // the whole first pair and 10 bytes of the second: 73 in all. Those 10 bytes are kind, zero
    // byte, level, width and half of the first coordinate.
    const int cut = 1 + 16 + 4 + 2 + 4 + 2 * 2 + 4 + 28 + 10;
    TMemoryIStream shortStream(bytes.left(cut));
    TGrfSystemInfo info;
    // Running out of bytes is no failure of loading; only an unknown version is.
    EXPECT_TRUE(info.LoadFromStream(shortStream));
    ASSERT_EQ(info.GetInfoItems().size(), 2);
    EXPECT_EQ(info.GetInfoItems()[0].Count, 3);
    EXPECT_EQ(info.GetInfoItems()[1].Kind, 2);
    // Only the two low bytes of this coordinate were left, and 11 fits in them; the missing high
    // bytes read as zero.
    EXPECT_EQ(info.GetInfoItems()[1].Rect.P1.Y, 11u);
    EXPECT_EQ(info.GetInfoItems()[1].Rect.P2.X, 0u);
    EXPECT_EQ(info.GetInfoItems()[1].Count, 0);
    EXPECT_EQ(info.GetCalculTime(), 0);
    EXPECT_EQ(info.GetGlobalMaxVersion(), TVersion());
    // The total comes from the head of the stream, before the cut, so it is still 3 + 7 although
    // the second pair's own count reads 0.
    EXPECT_EQ(info.GetGlobalCount(), 10);

    // A damaged count never allocates beyond the stream.
    QByteArray damaged = bytes;
    // The number of levels starts at byte 23. With its first byte FF and its last 7F it reads
    // 0x7F0000FF, over two thousand million levels.
    damaged[1 + 16 + 4 + 2] = char(0xFF);
    damaged[1 + 16 + 4 + 2 + 3] = char(0x7F);
    TMemoryIStream damagedStream(damaged);
    TGrfSystemInfo big;
    EXPECT_TRUE(big.LoadFromStream(damagedStream));
    // A level takes two bytes, so the stream cannot hold more of them than half its size.
    EXPECT_LE(big.GetIncludedLevels().size(), damaged.size() / 2);

    karbo::test::LogCapture log;
    QByteArray other = bytes;
    // The first byte is the version of the form, and 0 is the one that is written.
    other[0] = char(1);
    TMemoryIStream otherStream(other);
    EXPECT_FALSE(info.LoadFromStream(otherStream));
    EXPECT_EQ(log.Lines(mtErr), QStringList{QStringLiteral("TGrfSystemInfo: Unknown object version 1")});
    // The refused load must leave the object as it was, still with the two pairs from the short
    // stream.
    EXPECT_EQ(info.GetInfoItems().size(), 2);
}

TEST(GrfSystemInfoUpdate, EdgeCases)
{
    TGrfSystemInfo info;
    // Asking for a pair that is not there gives zeros instead of failing.
    EXPECT_EQ(info.GetObjWidth(1, 1), 0.0);
    EXPECT_EQ(info.GetObjRect(1, 1).P2, TMapCoordF());
    // The lowest version starts at the top of its range, so that the first row, whatever its
    // version, lowers it.
    EXPECT_EQ(info.GetGlobalMinVersion(), TVersion::Make(255, 255));

    info.Update(utInsert, RowRec(1, 5, 100, 100, 300, 200, TVersion::Make(1, 3)));
    info.Update(utInsert, RowRec(1, 5, 50, 150, 120, 400));
    info.Update(utInsert, RowRec(20, 7, 10, 10, 20, 20));
    EXPECT_EQ(info.GetObjCount(1, 5), 2);
    // The first row is 300 - 100 = 200 high and the second only 70, though 250 in X, so the width
    // stays 0.2.
    EXPECT_EQ(info.GetObjWidth(1, 5), 0.2);
    EXPECT_EQ(info.GetObjRect(1, 5).P1, TMapCoordF(0.05, 0.1));
    EXPECT_EQ(info.GetObjRect(1, 5).P2, TMapCoordF(0.3, 0.4));
    EXPECT_EQ(info.GetGlobalCount(), 3);
    EXPECT_EQ(info.GetGlobalRect().P1, TMapCoordF(0.01, 0.01));
    // Kind 20 adds a pair but no kind bit.
    EXPECT_EQ(info.GetObjCount(20, 7), 1);
    EXPECT_EQ(info.GetIncludedKinds().ToMask(), 0x0002u);
    EXPECT_EQ(info.GetIncludedLevels(), (QList<uint16_t>{5, 7}));
    EXPECT_EQ(info.GetGlobalMinVersion(), TVersion::Make(1, 3));
    EXPECT_EQ(info.GetGlobalMaxVersion(), TVersion::Make(1, 4));
    EXPECT_EQ(info.GetUpdateCount(), 3);

    // A modify widens without counting.
    info.Update(utModify, RowRec(1, 5, 100, 100, 900, 200));
    EXPECT_EQ(info.GetObjCount(1, 5), 2);
    EXPECT_EQ(info.GetObjWidth(1, 5), 0.8);

    // Deleting the only object of a pair removes it; the last one of the file
    // empties the rectangle, kinds and levels.
    info.Update(utDelete, RowRec(20, 7, 10, 10, 20, 20));
    EXPECT_EQ(info.IndexOf(20, 7), -1);
    EXPECT_EQ(info.GetGlobalCount(), 2);
    // Two deletes bring the count of the pair from 2 to 0. Their rectangles are empty, as a delete
    // goes by kind and level here.
    info.Update(utDelete, RowRec(1, 5, 0, 0, 0, 0));
    info.Update(utDelete, RowRec(1, 5, 0, 0, 0, 0));
    EXPECT_TRUE(info.GetInfoItems().isEmpty());
    EXPECT_EQ(info.GetGlobalCount(), 0);
    EXPECT_EQ(info.GetGlobalRect().P2, TMapCoordF());
    EXPECT_EQ(info.GetIncludedKinds().ToMask(), 0u);
    EXPECT_TRUE(info.GetIncludedLevels().isEmpty());
    // Counts never go below zero.
    info.Update(utDelete, RowRec(3, 1, 0, 0, 0, 0));
    EXPECT_EQ(info.GetGlobalCount(), 0);
    EXPECT_TRUE(info.GetInfoItems().isEmpty());
}

struct ReloadCase
{
    const char* Name;
    TLayerType Layer;
    // How far the clock moves between the first reading of the statistics and the second, in
    // milliseconds.
    qint64 AfterMs;
    bool Reloaded;
};
void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.Name; }

class GrfReload : public GrfSystemInfo, public testing::WithParamInterface<ReloadCase>
{
};

// The statistics are changed behind the file's back (a raw stream write of
// another file object); whether the file sees them tells whether it read the
// stream again.
TEST_P(GrfReload, ByLayerTypeAge)
{
    const ReloadCase& c = GetParam();
    TScopedTimeZone zone("UTC");
    // Shared with the scope below, so that the test can move the time on while the same clock
    // stays in force.
    auto clock = std::make_shared<TFixedClock>(Pinned);
    TScopedClock pin(clock);
    {
        // Stores the statistics of the empty file, so that the reader has a count of 0 to hold on
        // to.
        const IGrfFilePtr writer = OpenFile();
        writer->CalcSystemInfo();
    }
    TIdaError error;
    const IGrfFilePtr file = TGrfFile::PublicOpen(c.Layer, Db, Tbl, QString(), error);
    ASSERT_TRUE(file);
    // The first request makes the file load the statistics, at the pinned time, and the age is
    // measured from there.
    ASSERT_TRUE(file->GetSystemInfo());
    EXPECT_EQ(file->GetSystemInfo()->GetGlobalCount(), 0);
    {
        const IGrfFilePtr writer = OpenFile();
        // The row and the calculation go through another file object, and the clock has not moved
        // yet, so the reader has no sign of the change but the stored stream.
        PutRow(writer, Row(TGrfIdt::Make(1, 1, 0, 1), 10, 10, 20, 20));
        writer->CalcSystemInfo();
    }
    clock->Advance(c.AfterMs);
    // A count of 1 means the stream was read again, 0 that the held statistics were used.
    EXPECT_EQ(file->GetSystemInfo()->GetGlobalCount(), c.Reloaded ? 1 : 0);
}

// Each limit is tried just below and just above: one second either side of a minute, ten seconds
// either side of ten minutes and of an hour. Files of ltGrf read again on every request, even at
// the same instant.
INSTANTIATE_TEST_SUITE_P(Layers, GrfReload,
                         testing::Values(ReloadCase{"GrfSameInstant", ltGrf, 0, true},
                                         ReloadCase{"GrfNextRequest", ltGrf, 1, true},
                                         ReloadCase{"SgfWithinAMinute", ltSgf, 59000, false},
                                         ReloadCase{"SgfAfterAMinute", ltSgf, 61000, true},
                                         ReloadCase{"RefWithinTenMinutes", ltRef, 590000, false},
                                         ReloadCase{"RefAfterTenMinutes", ltRef, 610000, true},
                                         ReloadCase{"OtherWithinAnHour", ltPar, 3590000, false},
                                         ReloadCase{"OtherAfterAnHour", ltPar, 3610000, true}),
                         [](const testing::TestParamInfo<ReloadCase>& i) { return std::string(i.param.Name); });

// Writes keep the stored statistics current, seen by another session.
TEST_F(GrfSystemInfo, WritesKeepTheStoredStatisticsCurrent)
{
    const IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file->ObjectInsert(Point(1, 0, 1, 1000, 2000, 1), false));
    // Sets the number of updates back to zero, so the two writes below are the only ones counted
    // later.
    file->CalcSystemInfo();

    ASSERT_TRUE(AddEngineSession(*Store->Ida, QStringLiteral("Second")));
    TIdaError error;
    const IGrfFilePtr other =
        TGrfFile::FreeOpen(ltGrf, QStringLiteral("Second"), Db, Tbl, QString(), AppOwner, AppName, {}, error);
    ASSERT_TRUE(other) << IdaErrorToStr(error).toStdString();
    // Makes the second session load the statistics before the writes, so that the later checks
    // prove it reads them again.
    ASSERT_EQ(other->GetSystemInfo()->GetGlobalCount(), 1);

    // Outside the stored extent, and on a new level.
    auto far = Point(1, 0, 2, 5000, 9000, 2);
    auto level = Point(8, 0, 1, 1500, 2500, 1);
    ASSERT_TRUE(file->ObjectInsert(far, false));
    ASSERT_TRUE(file->ObjectAdd(level, false));
    {
        // Read from the raw stream first: the writes must be stored at once, not merely known to
        // the file that made them.
        TGrfSystemInfo own;
        TMemoryIStream stored(StoredSystemInfo(file));
        ASSERT_TRUE(own.LoadFromStream(stored));
        EXPECT_EQ(own.GetGlobalCount(), 3);
    }
    IGrfSystemInfoPtr info = other->GetSystemInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetGlobalCount(), 3);
    EXPECT_EQ(info->GetObjCount(1, 8), 1);
    EXPECT_EQ(info->GetObjCount(1, 1), 2);
    // The first point at (1000, 2000) with the half-side 1 gives the lower corner; the far one at
    // (5000, 9000) with 2 gives the upper one.
    EXPECT_EQ(info->GetGlobalRect().P1, TMapCoordF(999, 1999));
    EXPECT_EQ(info->GetGlobalRect().P2, TMapCoordF(5002, 9002));
    EXPECT_EQ(info->GetObjRect(1, 8).P1, TMapCoordF(1499, 2499));
    EXPECT_EQ(info->GetUpdateCount(), 2);

    // A replace widens the pair; deletes lower the counts.
    far->Position = TMapCoordF(6000, 9000);
    // The far point moves from 5000 to 6000 in Y, which takes the top of the pair to 6002 without
    // a change of the count.
    ASSERT_TRUE(file->ObjectReplace(far, false));
    EXPECT_EQ(other->GetSystemInfo()->GetObjRect(1, 1).P2, TMapCoordF(6002, 9002));
    ASSERT_TRUE(file->ObjectDelete(far->GetIdt()));
    ASSERT_TRUE(file->ObjectDelete(level->GetIdt()));
    info = other->GetSystemInfo();
    EXPECT_EQ(info->GetGlobalCount(), 1);
    EXPECT_EQ(info->GetObjCount(1, 8), 0);
    // With its only object deleted the pair is gone, and its rectangle reads as empty again.
    EXPECT_EQ(info->GetObjRect(1, 8).P2, TMapCoordF());

    // Definition records do not count.
    auto lock = NewMapObject<TIdtLockDouble>();
    lock->SetIdt(TGrfIdt::Make(IdtLockKind, 0, 0, 0));
    ASSERT_TRUE(file->ObjectInsert(lock, false));
    EXPECT_EQ(other->GetSystemInfo()->GetGlobalCount(), 1);
}

// Objects inserted together are the rows and the statistics that inserting
// them one by one gives; one that cannot go in (an identifier the file holds
// already) stays out alone while the others are written.
TEST_F(GrfSystemInfo, ObjectsInsertedTogetherAreWhatSingleInsertsGiveAndABadOneStaysOutAlone)
{
    // Makes new objects on each call, so that the two files never share one and a change made by
    // the first insert cannot reach the second.
    const auto batch = [] {
        return std::vector<IMapObjectPtr>{Point(1, 0, 1, 1000, 2000), Point(1, 0, 2, 5000, 9000, 2),
                                          Point(8, 0, 1, 1500, 2500), Point(8, 3, 4, 800, 700, 3),
                                          Point(1, 0, 3, 1200, 2100)};
    };
    const IGrfFilePtr together = OpenFile();
    std::vector<bool> written;
    // Returns how many objects went in, while the flags tell which, in the order of the batch.
    ASSERT_EQ(together->ObjectsInsertEach(batch(), written), 5);
    EXPECT_EQ(written, std::vector<bool>(5, true));
    const IGrfFilePtr single = OpenFile(QStringLiteral("Single"));
    for (const IMapObjectPtr& o : batch())
        ASSERT_TRUE(single->ObjectInsert(o, false));
    for (const IMapObjectPtr& o : batch()) {
        const auto a = std::dynamic_pointer_cast<TTestPoint>(together->ObjectRead(o->GetIdt()));
        ASSERT_TRUE(a) << GrfIdtToStr(o->GetIdt()).toStdString();
        EXPECT_EQ(a->Position, std::dynamic_pointer_cast<TTestPoint>(o)->Position);
        const auto b = std::dynamic_pointer_cast<TTestPoint>(single->ObjectRead(o->GetIdt()));
        ASSERT_TRUE(b);
        EXPECT_EQ(a->Size, b->Size);
    }
    TGrfSystemInfo a, b;
    // Compared through the stored streams and not the files' answers, so both ways of inserting
    // must have written their statistics out.
    TMemoryIStream storedA(StoredSystemInfo(together)), storedB(StoredSystemInfo(single));
    ASSERT_TRUE(a.LoadFromStream(storedA));
    ASSERT_TRUE(b.LoadFromStream(storedB));
    EXPECT_EQ(a.GetGlobalCount(), 5);
    EXPECT_EQ(a.GetGlobalCount(), b.GetGlobalCount());
    EXPECT_EQ(a.GetGlobalRect().P1, b.GetGlobalRect().P1);
    EXPECT_EQ(a.GetGlobalRect().P2, b.GetGlobalRect().P2);
    for (uint16_t level : {1, 8}) {
        EXPECT_EQ(a.GetObjCount(1, level), b.GetObjCount(1, level)) << level;
        EXPECT_EQ(a.GetObjRect(1, level).P1, b.GetObjRect(1, level).P1) << level;
        EXPECT_EQ(a.GetObjRect(1, level).P2, b.GetObjRect(1, level).P2) << level;
    }

    // The third is there already: the rest still go in.
    std::vector<IMapObjectPtr> next{Point(1, 0, 10, 3000, 3000), Point(1, 0, 11, 3100, 3100),
                                    Point(8, 0, 1, 9000, 9000), Point(1, 0, 12, 3200, 3200)};
    // The refused object sits third of four, so both those before it and the one after it have to
    // be written in spite of it.
    ASSERT_EQ(together->ObjectsInsertEach(next, written), 3);
    EXPECT_EQ(written, (std::vector<bool>{true, true, false, true}));
    EXPECT_FALSE(together->GetLastErrorStr().isEmpty());
    for (int n : {10, 11, 12})
        EXPECT_TRUE(together->ObjectRead(TGrfIdt::Make(1, 1, 0, n))) << n;
    const auto kept = std::dynamic_pointer_cast<TTestPoint>(together->ObjectRead(TGrfIdt::Make(1, 8, 0, 1)));
    ASSERT_TRUE(kept);
    // The row that was there first keeps its place; the refused object wanted (9000, 9000).
    EXPECT_EQ(kept->Position, TMapCoordF(1500, 2500));
    TGrfSystemInfo after;
    TMemoryIStream stored(StoredSystemInfo(together));
    ASSERT_TRUE(after.LoadFromStream(stored));
    // Five from the first batch and three from the second; level 8 stays at 2, as the refused
    // object may not be counted.
    EXPECT_EQ(after.GetGlobalCount(), 8);
    EXPECT_EQ(after.GetObjCount(1, 8), 2);
}

TEST_F(GrfSystemInfo, AWrittenFileOfALocalSessionIsRecalculatedOnClosing)
{
    const IGrfFilePtr file = OpenFile();
    PutRow(file, Row(TGrfIdt::Make(1, 1, 0, 1), 10, 10, 20, 20));
    // Needed beside the raw row: this write goes through the file and is the one its statistics
    // know of.
    ASSERT_TRUE(file->ObjectInsert(Point(1, 0, 2), false));
    // The raw row is unknown to the statistics until the recalculation.
    TIdaError error;
    const IGrfFilePtr reader = TGrfFile::PublicOpen(ltRef, Db, Tbl, QString(), error);
    ASSERT_TRUE(reader);
    // Only the inserted object is counted so far, although the file holds two rows.
    EXPECT_EQ(reader->GetSystemInfo()->GetGlobalCount(), 1);
    file->Close();
    const IGrfFilePtr again = OpenFile();
    // The closing counted the rows themselves and so found the raw one.
    EXPECT_EQ(again->GetSystemInfo()->GetGlobalCount(), 2);
}

} // namespace

namespace {

TEST_F(GrfSystemInfo, AStatisticsStreamThatCannotBeWrittenIsReportedAndLeftAsItWas)
{
    const IGrfFilePtr file = OpenFile();
    const QByteArray before = StoredSystemInfo(file);
    ASSERT_FALSE(before.isEmpty());
    // Makes the stored statistics out of date, so that a calculation that did get written would
    // change the stream.
    PutRow(file, Row(TGrfIdt::Make(1, 1, 0, 1), 10, 10, 20, 20));
    TIdaError error;
    const IGrfFilePtr readOnly = TGrfFile::FreeOpen(ltGrf, QStringLiteral("Local"), Db, Tbl, QString(), AppOwner,
                                                    AppName, {ooReadOnly}, error);
    ASSERT_TRUE(readOnly) << IdaErrorToStr(error).toStdString();
    // Drops whatever was shown while opening, so that the one message expected below can only come
    // from the calculation.
    Shown.clear();
    readOnly->CalcSystemInfo();
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0].Kind, dtERR);
    EXPECT_EQ(Shown[0].Msg, QStringLiteral("TGrfFile.CalcSystemInfo: Chyba při zapsání systémové entity"));
    // The failed write must not leave an emptied or half-written stream: the old bytes stay whole.
    EXPECT_EQ(StoredSystemInfo(file), before);
}

} // namespace

} // namespace grfsysteminfotest
