// The readers of the synchronisation records over bytes written out by hand,
// and counts that promise more than the stream holds.
#include "kernel/base/SyncStreams.h"

#include "kernel/base/Exceptions.h"

#include <gtest/gtest.h>

namespace syncstreamstest {

namespace {

TEST(SyncStreams, TablesPairsAndStatisticsFollowOneAnother)
{
    // Three records lie back to back in one stream. Each reader must consume exactly its own
    // bytes, or the next one starts at the wrong place and its values come out wrong.
    TMemoryIStream s(QByteArray::fromHex("01000000" "01000000" "5400" "00000000" "01" "00" "01" "00"
                                         "01000000" "00000000" "09000000"
                                         "01000000" "02000000" "03000000" "04000000" "05000000" "06000000" "07000000"
                                         "0800000000000000" "0900000000000000"
                                         "000000000000f03f" "0000000000000040" "0000000000000840"));
    TSyncProjectTables tables;
    TSyncOnlineInfo online;
    TSyncProjectStat stat;
    ReadSyncProjectTables(s, tables);
    ReadSyncOnlineInfo(s, online);
    ReadSyncProjectStat(s, stat);
    // The flags alternate, so one that is skipped or read twice shows up.
    EXPECT_EQ(tables, (TSyncProjectTables{{QStringLiteral("T"), QString(), true, false, true, false}}));
    EXPECT_EQ(online, (TSyncOnlineInfo{{0, 9}}));
    // The numeric fields hold different values, so a swap or a shift between them cannot pass
    // unnoticed.
    EXPECT_EQ(stat.MsgCount, 7);
    EXPECT_EQ(stat.Outcome, 9);
    EXPECT_EQ(stat.LastTime, 1.0);
    EXPECT_EQ(stat.StartTime, 2.0);
    EXPECT_EQ(stat.LastSyncTime, 3.0);
}

TEST(SyncStreams, AHistoryRecordTurnsInnerZeroBytesIntoLineEnds)
{
    TMemoryIStream s(QByteArray::fromHex("01000000" "02000000" "4778" "05000000" "0000000000000000"
                                         "01000000" "02000000" "fdffffff" "04000000" "02"
                                         "03000000" "610062" "00000000"));
    TArchiveDbHistoryRecs recs;
    ReadArchiveDbHistoryRecs(s, recs);
    ASSERT_EQ(recs.size(), 1);
    EXPECT_EQ(recs[0].GroupName, QStringLiteral("Gx"));
    // A negative id must keep its sign.
    EXPECT_EQ(recs[0].OriginalId, -3);
    EXPECT_EQ(recs[0].State, asDelete);
    // The text is not cut at the zero byte between a and b: the byte becomes a carriage return and
    // reading goes on.
    EXPECT_EQ(recs[0].OldRec, QStringLiteral("a\rb"));
    EXPECT_TRUE(recs[0].NewRec.isEmpty());
}

// A damaged stream together with the reader it is meant for.
struct THostile
{
    const char* Name;
    QByteArray Bytes;
    // Each closure creates its own result object, so readers with different output types fit into
    // one table.
    std::function<void(IStream&)> Read;
};

void PrintTo(const THostile& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class SyncStreamsHostile : public testing::TestWithParam<THostile>
{
};

TEST_P(SyncStreamsHostile, RaiseWithoutAllocatingForTheCount)
{
    TMemoryIStream s(GetParam().Bytes);
    // The exception type matters: running out of memory while reserving room for a huge count
    // would not count as EInOutError.
    EXPECT_THROW(GetParam().Read(s), EInOutError);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, SyncStreamsHostile,
    testing::Values(
        THostile{"TablesTwoToThe31", QByteArray::fromHex("00000080" "000000"),
                 [](IStream& s) {
                     // The list already holds an entry, so the reader is also tried on a result
                     // that is not empty.
                     TSyncProjectTables t{{QStringLiteral("keep"), {}, false, false, false, false}};
                     ReadSyncProjectTables(s, t);
                 }},
        THostile{"PairsBeyondTheEnd", QByteArray::fromHex("02000000" "0000000001000000"),
                 [](IStream& s) {
                     // The count promises two pairs but the bytes suffice for one, so finding some
                     // data after the count is not enough.
                     TSyncOnlineInfo o;
                     ReadSyncOnlineInfo(s, o);
                 }},
        THostile{"HistoryBeyondTheEnd", QByteArray::fromHex("ffffffff" "00"),
                 [](IStream& s) {
                     TArchiveDbHistoryRecs h;
                     ReadArchiveDbHistoryRecs(s, h);
                 }},
        THostile{"TableNameBeyondTheEnd", QByteArray::fromHex("01000000" "ffffff7f" "41004200" "0000000000000000"),
                 [](IStream& s) {
                     // Here the oversized number is the length of the name inside a record, not
                     // the number of records.
                     TSyncProjectTables t;
                     ReadSyncProjectTables(s, t);
                 }},
        THostile{"ShortStatistics", QByteArray::fromHex("01000000"),
                 [](IStream& s) {
                     // This record has no count; running out of bytes partway through its fields
                     // must raise too.
                     TSyncProjectStat st;
                     ReadSyncProjectStat(s, st);
                 }}),
    [](const testing::TestParamInfo<THostile>& I) { return std::string(I.param.Name); });

} // namespace

} // namespace syncstreamstest
