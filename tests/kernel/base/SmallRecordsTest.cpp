/*
 * Checks small value types of the kernel: which servers a sync permission lets through, how a
 * street lap classifies and prints itself, and how an archive action converts to its older form
 * and back. The permission cases run from a table, each row giving a kind, a server list, one
 * server number and both expected answers. The other tests build their records in place and share
 * no state, so they can run in any order.
 */
#include "kernel/base/SmallRecords.h"

#include <gtest/gtest.h>

namespace smallrecordstest {

namespace {

struct PermCase
{
    TSyncTablePermitionKind kind;
    // Server numbers separated by semicolons; the row for the common kind leaves it empty.
    const char* servers;
    uint32_t server;
    bool permited;
    bool exclusive;
};

// The server lists go out with commas: a semicolon would split the test's name.
void PrintTo(const PermCase& c, std::ostream* os)
{
    *os << (c.kind == stpkGranted ? "granted" : c.kind == stpkDenied ? "denied" : "common") << '_'
        << QString::fromLatin1(c.servers).replace(u';', u',').toStdString() << "_to" << c.server;
}

class SyncPermition : public testing::TestWithParam<PermCase>
{
};

// Both questions are asked of the same permission, so a row also shows that being permitted does
// not imply being exclusively permitted.
TEST_P(SyncPermition, ByWholeServerNumbers)
{
    const TSyncTablePermition p{GetParam().kind, QString::fromLatin1(GetParam().servers)};
    EXPECT_EQ(p.Permited(GetParam().server), GetParam().permited);
    EXPECT_EQ(p.ExclusivePermited(GetParam().server), GetParam().exclusive);
}

// Server 7 must not match inside "17;27", so a granted list of those two refuses it and a denied
// list lets it through. Exclusive holds just for the granted list that names 7 alone; "3;7"
// permits it without being exclusive.
INSTANTIATE_TEST_SUITE_P(Cases, SyncPermition,
                         testing::Values(PermCase{stpkGranted, "17;27", 7, false, false},
                                         PermCase{stpkGranted, "3;7", 7, true, false},
                                         PermCase{stpkGranted, "7;8", 7, true, false},
                                         PermCase{stpkGranted, "7", 7, true, true},
                                         PermCase{stpkDenied, "17;27", 7, true, false},
                                         PermCase{stpkDenied, "7", 7, false, false},
                                         PermCase{stpkCommon, "", 7, true, false}));

// A zero first number with a nonzero second makes a crossing; the reverse does not, and two zeros
// make a null lap instead.
TEST(StreetLap, CrossingsAndOrder)
{
    EXPECT_TRUE((TStreetLap{0, 5}).IsCrossing());
    EXPECT_FALSE((TStreetLap{5, 0}).IsCrossing());
    EXPECT_TRUE((TStreetLap{0, 0}).IsNull());
    EXPECT_FALSE((TStreetLap{0, 0}).IsCrossing());
    EXPECT_TRUE((TStreetLap{1, 9}) > (TStreetLap{2, 3}));
    EXPECT_TRUE((TStreetLap{2, 3}) > (TStreetLap{1, 9}));
    EXPECT_EQ((TStreetLap{12, -3}).ToString(), QStringLiteral("12 - -3"));
    EXPECT_NE((TStreetLap{1, 2}), (TStreetLap{2, 1}));
}

TEST(SmallRecords, TargetDrawModeAndArchive)
{
    // The second argument, 2, shows up in the high byte of 0x0203.
    EXPECT_EQ(MakeTargetID(twIdent, 2), 0x0203);
    EXPECT_EQ(NextDrawObjectMode(deoBasic), deoContour);
    EXPECT_EQ(NextDrawObjectMode(deoContour), deoHide);
    EXPECT_EQ(NextDrawObjectMode(deoHide), deoBasic);
    TArchiveActRec a;
    a.GroupId = -4;
    a.OriginalId = 99;
    // Above the signed 32-bit maximum, so a conversion through a signed field that changed the
    // value would show up in the checks below.
    a.User = 0xFFFFFFF0u;
    a.GrfTableName = QStringLiteral("Grf_Lv1");
    a.GroupName = QStringLiteral("posun objektů");
    a.ObjectName = QStringLiteral("3 obj., 2 zázn.");
    a.Street = 12;
    a.UpdateTime = 44000.5;
    a.Rect.P2.X = 7;
    a.DbCount = 3;
    // This and Lock are the two fields the older form cannot hold; they are filled here so that
    // their emptiness after the round trip means something.
    a.DeviceId = QStringLiteral("pc");
    a.Lock = 44000.25;
    const TArchiveActRec4 v4 = ArchiveActToV4(a);
    EXPECT_EQ(v4.GroupId, -4);
    EXPECT_EQ(v4.OriginalId, 99);
    EXPECT_EQ(v4.User, 0xFFFFFFF0u);
    EXPECT_EQ(v4.GrfTableName, a.GrfTableName);
    EXPECT_EQ(v4.GroupName, a.GroupName);
    EXPECT_EQ(v4.ObjectName, a.ObjectName);
    EXPECT_EQ(v4.Street, 12);
    EXPECT_EQ(v4.UpdateTime, 44000.5);
    EXPECT_EQ(v4.Rect.P2.X, 7);
    EXPECT_EQ(v4.DbCount, 3);
    // Back from the older form: the two fields it cannot hold come back empty.
    const TArchiveActRec back = ArchiveActRec4ToActRec(v4);
    EXPECT_EQ(back.User, a.User);
    EXPECT_EQ(back.GroupName, a.GroupName);
    EXPECT_EQ(back.ObjectName, a.ObjectName);
    EXPECT_EQ(back.GrfTableName, a.GrfTableName);
    EXPECT_EQ(back.OriginalId, 99u);
    EXPECT_EQ(back.Rect.P2.X, 7u);
    EXPECT_TRUE(back.DeviceId.isEmpty());
    EXPECT_EQ(back.Lock, 0);
}

TEST(SmallRecords, AttributeSettersLeaveTheUseFlags)
{
    TOwnAttribs a;
    a.SetOutlineColor(12);
    a.SetFillingOpacity(128);
    // Passes the current units back in, so the call changes the size alone.
    a.SetOutlineWidth(TMapSize{0.5, a.OutlineWidth.Units});
    EXPECT_EQ(a.OutlineColor, 12);
    EXPECT_EQ(a.FillingOpacity, 128);
    EXPECT_EQ(a.OutlineWidth.Size, 0.5);
    // Setting a value does not switch its use on; the flag needs its own setter, and that setter
    // in turn leaves the value alone, as the filling colour of 0 below shows.
    EXPECT_FALSE(a.UseOutlineColor || a.UseFillingOpacity || a.UseOutlineWidth);
    a.SetUseFillingColor(true);
    EXPECT_TRUE(a.UseFillingColor);
    EXPECT_EQ(a.FillingColor, 0);
    TCrossOut c;
    c.SetKind(ckDoubleCross);
    c.SetLineOpacity(9);
    EXPECT_EQ(c.Kind, ckDoubleCross);
    EXPECT_EQ(c.LineOpacity, 9);
}

} // namespace

} // namespace smallrecordstest
