// The stored statistics of a graphic file after its writes and its closing:
// whatever was removed, added, replaced or rolled back, the statistics that
// a closed file leaves equal those of a whole calculation from its rows.
#include "GrfFixture.h"

#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/objects/GrfRoutines.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

namespace grfstatssettletest {

using namespace grftest;

namespace {

// The rows of the file before each case, counted by a whole calculation:
// pair (1, 1) with a row at each extreme, one inside and one as tall as the
// tallest, pair (1, 2) with
// the highest version, pair (2, 3) with a single row.
const TGrfIdt LowCorner = TGrfIdt::Make(1, 1, 0, 1);   // lowest Y and X
const TGrfIdt Inner = TGrfIdt::Make(1, 1, 0, 2);       // no extreme
const TGrfIdt HighY = TGrfIdt::Make(1, 1, 0, 3);       // highest Y, tallest
const TGrfIdt HighX = TGrfIdt::Make(1, 1, 0, 4);       // highest X
const TGrfIdt OldVersion = TGrfIdt::Make(1, 1, 0, 5);  // lowest version
const TGrfIdt NewVersion = TGrfIdt::Make(1, 2, 0, 1);  // highest version
const TGrfIdt SecondOfTwo = TGrfIdt::Make(1, 2, 0, 2);
const TGrfIdt AsTall = TGrfIdt::Make(1, 1, 0, 6);      // as tall as HighY, no other extreme
const TGrfIdt Single = TGrfIdt::Make(2, 3, 0, 1);
// Nine identifiers, one for each row that the settling test puts in, so a case that starts from
// them ends with nine less its deletes plus its inserts.
const QList<TGrfIdt> AllRows{LowCorner, Inner, HighY, HighX, OldVersion, NewVersion, SecondOfTwo, Single, AsTall};

// The statistics as text, pairs in order, without the times of their
// calculation and updates.
std::string Describe(const QByteArray& Stored)
{
    TGrfSystemInfo info;
    TMemoryIStream stream(Stored);
    // An empty stream is caught before loading, so a file that never had statistics and one whose
    // stream does not load both read as "none".
    if (Stored.isEmpty() || !info.LoadFromStream(stream))
        return "none";
    TGrfSystemInfoItems items = info.GetInfoItems();
    // Two lists that hold the same pairs in a different order must give the same text, or a
    // comparison would fail on the order alone.
    std::sort(items.begin(), items.end(), [](const TGrfSystemInfoItem& A, const TGrfSystemInfoItem& B) {
        return std::tie(A.Kind, A.Level) < std::tie(B.Kind, B.Level);
    });
    std::ostringstream os;
    const TMapRectF global = info.GetGlobalRect();
    os << "count " << info.GetGlobalCount() << " rect " << global.P1.Y << ',' << global.P1.X << ' ' << global.P2.Y
       << ',' << global.P2.X << " kinds " << info.GetIncludedKinds().ToMask() << " levels";
    for (uint16_t level : info.GetIncludedLevels())
        os << ' ' << level;
    os << " versions " << info.GetGlobalMinVersion().ToWord() << '-' << info.GetGlobalMaxVersion().ToWord();
    // The kind is cast to int because a byte type would go to the stream as a character. The width
    // printed here is the largest Y extent of the pair's rows, not their X extent: HighY covers
    // 500 to 900 in Y and 500 to 600 in X and gives 400.
    for (const TGrfSystemInfoItem& i : items)
        os << " | " << int(i.Kind) << '/' << i.Level << " n" << i.Count << " w" << i.MaxWidth << ' ' << i.Rect.P1.Y
           << ',' << i.Rect.P1.X << ' ' << i.Rect.P2.Y << ',' << i.Rect.P2.X;
    return os.str();
}

using TSteps = std::function<void(const IGrfFilePtr& File, const IidaDatabasePtr& Db)>;

struct SettleCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* Name;
    // Runs on a freshly opened file that already holds the rows. It may open transactions on Db,
    // but must leave none open, since the file is closed right after it.
    TSteps Steps;
    // The file's count after the steps.
    int Count;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure;
// otherwise it would print the bytes of the struct.
void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.Name; }

// A refused delete is recorded with its identifier, but the steps go on, so one failure can be
// followed by a wrong count further down.
void Delete(const IGrfFilePtr& File, const TGrfIdt& Idt)
{
    EXPECT_TRUE(File->ObjectDelete(Idt)) << GrfIdtToStr(Idt).toStdString();
}

void Insert(const IGrfFilePtr& File, const std::shared_ptr<TTestPoint>& Point)
{
    EXPECT_TRUE(File->ObjectInsert(Point, false)) << GrfIdtToStr(Point->GetIdt()).toStdString();
}

// The object's row covers Y - Size to Y + Size and likewise in X. Points are given in whole units
// and raw rows in thousandths: a point at 0.45 with the half-side 0.01 is comparable to a raw row
// from 440 to 460.
std::shared_ptr<TTestPoint> PointAt(const TGrfIdt& Idt, double Y, double X, double Size)
{
    auto p = NewMapObject<TTestPoint>();
    p->SetIdt(Idt);
    p->Position = TMapCoordF(Y, X);
    p->Size = Size;
    return p;
}

// The steps of a replace of Idt by a point at (Y, X) with the half-side Size.
TSteps ReplacedBy(const TGrfIdt& Idt, double Y, double X, double Size)
{
    // Everything is captured by copy, as the steps run long after this call has returned. For
    // HighY moved to (0.45, 0.45) with 0.01, the top of pair (1, 1) must fall from 900 to the 550
    // of AsTall, while the width stays 400, again thanks to AsTall.
    return [=](const IGrfFilePtr& F, const IidaDatabasePtr&) {
        EXPECT_TRUE(F->ObjectReplace(PointAt(Idt, Y, X, Size), false)) << GrfIdtToStr(Idt).toStdString();
    };
}

// The TEST_F tests further down use this fixture too. They run without a parameter, so GetParam
// must not be called in them or in a shared SetUp.
class GrfStatsSettle : public GrfFixture, public testing::WithParamInterface<SettleCase>
{
};

// Works in three openings of the same file: the first lays down the rows and their statistics, the
// second runs the steps and closes, the third reads what the closing left and compares it with a
// new whole calculation.
TEST_P(GrfStatsSettle, TheClosedFileLeavesTheStatisticsOfAWholeCalculation)
{
    const SettleCase& c = GetParam();
    {
        const IGrfFilePtr file = OpenFile();
        ASSERT_TRUE(file);
        // Raw rows give exact rectangles and versions, but go past the statistics. Pair (1, 1)
        // gets the rectangle (100, 100) to (900, 950), while the lowest corner of the whole file
        // is that of Single, (50, 60), and the highest that of SecondOfTwo, (1300, 1300).
        PutRow(file, Row(LowCorner, 100, 100, 200, 200));
        PutRow(file, Row(Inner, 300, 300, 400, 400));
        PutRow(file, Row(HighY, 500, 500, 900, 600));
        PutRow(file, Row(HighX, 350, 350, 380, 950));
        PutRow(file, Row(OldVersion, 320, 320, 330, 330, TVersion::Make(1, 3)));
        PutRow(file, Row(NewVersion, 1000, 1000, 1100, 1100, TVersion::Make(1, 5)));
        PutRow(file, Row(SecondOfTwo, 1200, 1200, 1300, 1300));
        PutRow(file, Row(Single, 50, 60, 70, 80));
        PutRow(file, Row(AsTall, 150, 150, 550, 250));
        // Needed because the raw rows above are not counted by themselves; the steps must start
        // from stored statistics that are right.
        file->CalcSystemInfo();
        file->Close();
    }
    const IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    // The transactions of the steps must be opened on the database of this very file's table,
    // otherwise they would not enclose its writes.
    const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource())->GetDatabase();
    c.Steps(file, db);
    file->Close();

    const IGrfFilePtr again = OpenFile();
    ASSERT_TRUE(again);
    // Must be read before the calculation below, which stores its own result over what the closing
    // left.
    const std::string settled = Describe(StoredSystemInfo(again));
    // Checked against a number as well, since two equally wrong statistics would still agree with
    // each other.
    EXPECT_EQ(again->GetSystemInfo()->GetGlobalCount(), c.Count);
    again->CalcSystemInfo();
    EXPECT_EQ(settled, Describe(StoredSystemInfo(again)));
    EXPECT_EQ(again->GetSystemInfo()->GetGlobalCount(), c.Count);
}

// Each count starts from nine rows. A deleted extreme must give way to the next row: without HighY
// the top of pair (1, 1) falls from 900 to 550, without HighX its right edge falls from 950 to
// 600, and without Single the file's lowest corner rises from (50, 60) to (100, 100).
const SettleCase SettleCases[] = {
    {"InnerRowDeleted", [](const IGrfFilePtr& F, const IidaDatabasePtr&) { Delete(F, Inner); }, 8},
    {"LowestCornerDeleted", [](const IGrfFilePtr& F, const IidaDatabasePtr&) { Delete(F, LowCorner); }, 8},
    {"HighestAndTallestDeleted", [](const IGrfFilePtr& F, const IidaDatabasePtr&) { Delete(F, HighY); }, 8},
    {"HighestXDeleted", [](const IGrfFilePtr& F, const IidaDatabasePtr&) { Delete(F, HighX); }, 8},
    {"LowestVersionDeleted", [](const IGrfFilePtr& F, const IidaDatabasePtr&) { Delete(F, OldVersion); }, 8},
    {"HighestVersionDeleted", [](const IGrfFilePtr& F, const IidaDatabasePtr&) { Delete(F, NewVersion); }, 8},
    {"LastRowOfAKindAndLevelDeleted", [](const IGrfFilePtr& F, const IidaDatabasePtr&) { Delete(F, Single); }, 8},
    {"OneOfTheTallestDeleted", [](const IGrfFilePtr& F, const IidaDatabasePtr&) { Delete(F, AsTall); }, 8},
    {"BothTallestDeleted",
     [](const IGrfFilePtr& F, const IidaDatabasePtr&) {
         // With only one of the two gone the width stays 400, held by the other. With both gone it
         // falls to 100, the height of LowCorner and Inner, and the top falls to the 400 of Inner.
         Delete(F, AsTall);
         Delete(F, HighY);
     },
     7},
    {"EveryRowDeleted",
     [](const IGrfFilePtr& F, const IidaDatabasePtr&) {
         // The pairs disappear one after another until nothing is left, so the closing has to
         // store the statistics of an empty file, the same as a calculation over no rows.
         for (const TGrfIdt& idt : AllRows)
             Delete(F, idt);
     },
     0},
    {"ExtremeRowShrunk", ReplacedBy(HighY, 0.45, 0.45, 0.01), 9},
    {"InsertedBeyondAndDeletedAgain",
     [](const IGrfFilePtr& F, const IidaDatabasePtr&) {
         // Reaches from 4.5 to 5.5, far past the 0.9 and 0.95 where pair (1, 1) ended, so the
         // extent is widened and must shrink back once this row is deleted again.
         Insert(F, PointAt(TGrfIdt::Make(1, 1, 0, 9), 5, 5, 0.5));
         // This one stays and brings a new level: nine rows and two inserts less one delete make
         // 10.
         Insert(F, PointAt(TGrfIdt::Make(1, 7, 0, 1), 6, 6, 0.5));
         Delete(F, TGrfIdt::Make(1, 1, 0, 9));
     },
     10},
    {"FailedStepRolledBack",
     [](const IGrfFilePtr& F, const IidaDatabasePtr& Db) {
         {
             // The inner braces end the transaction before the last delete. Its destructor rolls
             // back, so the two deletes and the insert must leave no trace in the count, the
             // extents or the versions.
             TWriteTransaction step(Db);
             // An ASSERT inside the steps only leaves this lambda; the test body carries on with
             // its closing and comparisons.
             ASSERT_TRUE(step.Started());
             Delete(F, LowCorner);
             Delete(F, NewVersion);
             Insert(F, PointAt(TGrfIdt::Make(1, 1, 0, 9), 5, 5, 0.5));
             // Not committed: the step rolls back whole.
         }
         // Written after the rollback and outside any transaction, so it is the only change that
         // lasts: 9 - 1 = 8.
         Delete(F, Inner);
     },
     8},
    {"ExtremeRowMovedFurther", ReplacedBy(HighY, 0.8, 0.55, 0.2), 9},
    {"LowestCornerMovedLower", ReplacedBy(LowCorner, 0.05, 0.05, 0.01), 9},
    {"LowestVersionReplaced", ReplacedBy(OldVersion, 0.325, 0.325, 0.005), 9},
    {"RowPutPastTheFileBesideAWrite",
     [](const IGrfFilePtr& F, const IidaDatabasePtr&) {
         // This row bypasses the statistics and also lies below the file's lowest corner, at 20
         // against 50. Following the writes one by one would give 10 rows; only counting the rows
         // themselves gives 11 and the new corner.
         GrfFixture::PutRow(F, GrfFixture::Row(TGrfIdt::Make(1, 1, 0, 20), 20, 20, 30, 30));
         Insert(F, PointAt(TGrfIdt::Make(1, 1, 0, 21), 0.35, 0.35, 0.01));
     },
     11},
    {"DeletesAndInsertsInOneTransaction",
     [](const IGrfFilePtr& F, const IidaDatabasePtr& Db) {
         // Four deletes and one insert on a new level settle together: 9 - 4 + 1 = 6. Single takes
         // the pair (2, 3) with it.
         TWriteTransaction group(Db);
         ASSERT_TRUE(group.Started());
         Delete(F, HighY);
         Insert(F, PointAt(TGrfIdt::Make(1, 4, 0, 1), 0.2, 0.2, 0.01));
         Delete(F, HighX);
         Delete(F, OldVersion);
         Delete(F, Single);
         // Without the commit the destructor would roll the group back at the end of the lambda
         // and nine rows would remain.
         EXPECT_TRUE(group.Commit());
     },
     6},
    // The rows of numbers 1 to 4 of kind 1 on level 1: both corners and
    // the tallest.
    {"ExtremesDeletedInARange",
     [](const IGrfFilePtr& F, const IidaDatabasePtr&) { EXPECT_TRUE(F->DeleteObjects(LowCorner, HighX, QString())); },
     5},
};

// The last argument names each test after its case instead of its index, so that a case can be
// picked by name in a test filter.
INSTANTIATE_TEST_SUITE_P(Steps, GrfStatsSettle, testing::ValuesIn(SettleCases),
                         [](const testing::TestParamInfo<SettleCase>& i) { return std::string(i.param.Name); });

// The counts of the stored statistics right after writes through the
// file, before it closes: every insert, delete and replace is counted at
// once, and a write that was rolled back leaves the counts as they were.
struct CountCase
{
    const char* Name;
    // Unlike the settling cases, these steps are judged while the file is still open, so no
    // closing can put a wrong count right.
    TSteps Steps;
    // The file's count and the count of kind 1 on level 1 after the steps.
    int Count;
    // Kept apart from the file's count to catch a write that is counted in the total but booked to
    // the wrong pair.
    int PairCount;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.Name; }

class GrfStatsCounts : public GrfFixture, public testing::WithParamInterface<CountCase>
{
};

// The count of each kind and level, in order.
std::string PairCounts(const IGrfSystemInfo& Info)
{
    // Only the counts go into this text, so comparing two of them says nothing about rectangles,
    // widths or versions.
    TGrfSystemInfoItems items = Info.GetInfoItems();
    std::sort(items.begin(), items.end(), [](const TGrfSystemInfoItem& A, const TGrfSystemInfoItem& B) {
        return std::tie(A.Kind, A.Level) < std::tie(B.Kind, B.Level);
    });
    std::ostringstream os;
    for (const TGrfSystemInfoItem& i : items)
        os << int(i.Kind) << '/' << i.Level << '=' << i.Count << ' ';
    return os.str();
}

TEST_P(GrfStatsCounts, TheCountsFollowEachWriteAtOnce)
{
    const CountCase& c = GetParam();
    const IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    // The identifiers are reused without their extremes: each point has the half-side 0.1 and sits
    // at Y = number + level, X = 1 + kind, so HighY lands at (4, 2) and Single at (4, 3). Three of
    // the five belong to kind 1 on level 1.
    for (const TGrfIdt& idt : {LowCorner, Inner, HighY, NewVersion, Single})
        Insert(file, PointAt(idt, idt.Number + idt.Level, 1.0 + idt.Kind, 0.1));
    // Checked before the steps, since every expected count below builds on these five rows.
    ASSERT_EQ(file->GetSystemInfo()->GetGlobalCount(), 5);
    const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource())->GetDatabase();
    c.Steps(file, db);

    // Fetched after the steps, so that it shows the statistics as the file answers them now.
    const IGrfSystemInfoPtr info = file->GetSystemInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetGlobalCount(), c.Count);
    EXPECT_EQ(info->GetObjCount(1, 1), c.PairCount);
    // Taken before the calculation, which replaces the tracked statistics with counted ones.
    const std::string tracked = PairCounts(*info);
    file->CalcSystemInfo();
    EXPECT_EQ(tracked, PairCounts(*file->GetSystemInfo()));
}

// The two numbers of each case start from 5 rows in the file and 3 in the pair (1, 1). A replace
// leaves both alone, and a write to another pair moves only the first.
const CountCase CountCases[] = {
    {"NoWrite", [](const IGrfFilePtr&, const IidaDatabasePtr&) {}, 5, 3},
    {"Inserted",
     [](const IGrfFilePtr& F, const IidaDatabasePtr&) {
         Insert(F, PointAt(TGrfIdt::Make(1, 1, 0, 9), 5, 5, 0.5));
         Insert(F, PointAt(TGrfIdt::Make(1, 7, 0, 1), 6, 6, 0.5));
     },
     7, 4},
    {"Deleted",
     [](const IGrfFilePtr& F, const IidaDatabasePtr&) {
         // Inner lowers both counts, while Single lowers only the file's and is the last of its
         // pair, which must then be absent from the pair list just as it is after a calculation.
         Delete(F, Inner);
         Delete(F, Single);
     },
     3, 2},
    {"Replaced",
     [](const IGrfFilePtr& F, const IidaDatabasePtr&) {
         EXPECT_TRUE(F->ObjectReplace(PointAt(HighY, 40, 40, 2), false));
         EXPECT_TRUE(F->ObjectReplace(PointAt(Single, 0.5, 0.5, 0.1), false));
     },
     5, 3},
    {"AddedWithANewNumber",
     [](const IGrfFilePtr& F, const IidaDatabasePtr&) {
         // The point is handed over with the number 0 and must count as one more row of pair (1,
         // 1).
         EXPECT_TRUE(F->ObjectAdd(PointAt(TGrfIdt::Make(1, 1, 0, 0), 7, 7, 0.5), false));
     },
     6, 4},
    {"WrittenOverAndAnew",
     [](const IGrfFilePtr& F, const IidaDatabasePtr&) {
         // ObjectWrite covers both cases: Inner exists, so writing over it counts nothing; number
         // 5 of pair (2, 3) does not, so it adds one to the file and none to pair (1, 1).
         EXPECT_TRUE(F->ObjectWrite(PointAt(Inner, 8, 8, 0.5), false));
         EXPECT_TRUE(F->ObjectWrite(PointAt(TGrfIdt::Make(2, 3, 0, 5), 8, 8, 0.5), false));
     },
     6, 3},
    {"InterruptedGroup",
     [](const IGrfFilePtr& F, const IidaDatabasePtr& Db) {
         TWriteTransaction group(Db);
         ASSERT_TRUE(group.Started());
         Delete(F, LowCorner);
         Insert(F, PointAt(TGrfIdt::Make(1, 1, 0, 9), 5, 5, 0.5));
         EXPECT_TRUE(F->ObjectReplace(PointAt(Single, 0.5, 0.5, 0.1), false));
         // Not committed: the group rolls back whole.
     },
     5, 3},
    {"FailedWritesBetween",
     [](const IGrfFilePtr& F, const IidaDatabasePtr&) {
         Insert(F, PointAt(TGrfIdt::Make(1, 1, 0, 9), 5, 5, 0.5));
         // Three refusals after a good insert: an identifier that is taken, a replace of a missing
         // row and a delete of a missing row. None may move a count, so only the insert shows: 6
         // and 4.
         EXPECT_FALSE(F->ObjectInsert(PointAt(Inner, 9, 9, 0.5), false));
         EXPECT_FALSE(F->ObjectReplace(PointAt(TGrfIdt::Make(1, 1, 0, 99), 9, 9, 0.5), false));
         EXPECT_FALSE(F->ObjectDelete(TGrfIdt::Make(1, 1, 0, 98)));
     },
     6, 4},
    // Inner and HighY (kind 1, level 1, numbers 2 and 3) go at once.
    {"DeletedInARange",
     [](const IGrfFilePtr& F, const IidaDatabasePtr&) {
         EXPECT_TRUE(F->DeleteObjects(Inner, HighY, QString()));
     },
     3, 1},
    {"DeletedByAFilter",
     [](const IGrfFilePtr& F, const IidaDatabasePtr&) {
         // Empty identifiers set no range here, so the filter alone chooses. Level 1 holds
         // LowCorner, Inner and HighY, which leaves NewVersion and Single.
         EXPECT_TRUE(F->DeleteObjects(TGrfIdt(), TGrfIdt(), QStringLiteral("Level=1")));
     },
     2, 0},
    {"DeletedAll",
     [](const IGrfFilePtr& F, const IidaDatabasePtr&) { EXPECT_TRUE(F->DeleteObjects()); }, 0, 0},
    {"DeletedInAGroupRolledBack",
     [](const IGrfFilePtr& F, const IidaDatabasePtr& Db) {
         // Inside the group the range delete brings the counts to 3 and 1; the rollback at the end
         // of the lambda must bring back 5 and 3.
         TWriteTransaction group(Db);
         ASSERT_TRUE(group.Started());
         EXPECT_TRUE(F->DeleteObjects(Inner, HighY, QString()));
     },
     5, 3},
    // Save points inside a group: what one that rolls back wrote leaves the
    // counts, what one that is kept wrote stays, also when a deeper one was
    // kept into one that rolled back.
    {"SavePointRolledBackInAGroup",
     [](const IGrfFilePtr& F, const IidaDatabasePtr& Db) {
         TWriteTransaction group(Db);
         ASSERT_TRUE(group.Started());
         Insert(F, PointAt(TGrfIdt::Make(1, 1, 0, 9), 5, 5, 0.5));
         {
             // A second transaction on the same database while the group is open acts as a save
             // point: ending it without a commit undoes its own writes and keeps the group's
             // earlier insert.
             TWriteTransaction item(Db);
             ASSERT_TRUE(item.Started());
             Insert(F, PointAt(TGrfIdt::Make(1, 7, 0, 1), 6, 6, 0.5));
             Delete(F, Single);
             Delete(F, Inner);
             // 5 + 1 from the group, + 1 and - 2 from the save point. The file must answer with
             // writes that are not committed yet.
             EXPECT_EQ(F->GetSystemInfo()->GetGlobalCount(), 5);
         }
         // The save point is gone, its insert and both deletes with it, and only the group's
         // insert remains: 6.
         EXPECT_EQ(F->GetSystemInfo()->GetGlobalCount(), 6);
         EXPECT_TRUE(group.Commit());
     },
     6, 4},
    {"SavePointKeptInAGroup",
     [](const IGrfFilePtr& F, const IidaDatabasePtr& Db) {
         TWriteTransaction group(Db);
         ASSERT_TRUE(group.Started());
         {
             TWriteTransaction item(Db);
             ASSERT_TRUE(item.Started());
             Insert(F, PointAt(TGrfIdt::Make(1, 7, 0, 1), 6, 6, 0.5));
             Delete(F, Single);
             Delete(F, Inner);
             // Hands the save point's writes to the group; they last only if the group commits as
             // well. Up to here 5 + 1 - 2 = 4, and the insert that follows makes 5.
             EXPECT_TRUE(item.Commit());
         }
         Insert(F, PointAt(TGrfIdt::Make(1, 1, 0, 9), 5, 5, 0.5));
         EXPECT_TRUE(group.Commit());
     },
     5, 3},
    {"SavePointKeptIntoOneRolledBack",
     [](const IGrfFilePtr& F, const IidaDatabasePtr& Db) {
         TWriteTransaction group(Db);
         ASSERT_TRUE(group.Started());
         {
             TWriteTransaction outer(Db);
             ASSERT_TRUE(outer.Started());
             Delete(F, LowCorner);
             {
                 TWriteTransaction inner(Db);
                 ASSERT_TRUE(inner.Started());
                 Insert(F, PointAt(TGrfIdt::Make(1, 7, 0, 1), 6, 6, 0.5));
                 // Kept only into the outer save point, which ends without a commit, so this
                 // insert must vanish together with the delete of LowCorner.
                 EXPECT_TRUE(inner.Commit());
             }
         }
         {
             TWriteTransaction kept(Db);
             ASSERT_TRUE(kept.Started());
             // The one write that survives: 5 - 1 = 4, with pair (1, 1) still at 3. It also shows
             // that a save point opened after a rolled back one starts from the right counts.
             Delete(F, Single);
             EXPECT_TRUE(kept.Commit());
         }
         EXPECT_TRUE(group.Commit());
     },
     4, 3},
    {"GroupRolledBackAfterItsSavePointsKept",
     [](const IGrfFilePtr& F, const IidaDatabasePtr& Db) {
         TWriteTransaction group(Db);
         ASSERT_TRUE(group.Started());
         // Each pass commits its own save point, for the numbers 9, 10 and 11, so that the group
         // collects the changes of three finished save points before it is undone.
         for (int32_t n = 9; n < 12; ++n) {
             TWriteTransaction item(Db);
             ASSERT_TRUE(item.Started());
             Insert(F, PointAt(TGrfIdt::Make(1, 1, 0, n), 5 + n, 5, 0.5));
             EXPECT_TRUE(item.Commit());
         }
         // Written straight into the group, after its save points. The group is never committed,
         // so the three inserts and this delete, which would give 7 and 5, all go back to 5 and 3.
         Delete(F, Inner);
     },
     5, 3},
};

INSTANTIATE_TEST_SUITE_P(Writes, GrfStatsCounts, testing::ValuesIn(CountCases),
                         [](const testing::TestParamInfo<CountCase>& i) { return std::string(i.param.Name); });

// Inside a group the statistics are kept by the file and written once, when
// the group commits: the stored stream stays as it was until then, the file
// answers its own writes meanwhile, and a save point that rolled back takes
// the extent it widened with it.
TEST_F(GrfStatsSettle, AGroupWritesTheStatisticsOnceWithoutWhatItsRolledBackSavePointsWrote)
{
    const IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    Insert(file, PointAt(Inner, 300, 300, 1));
    Insert(file, PointAt(Single, 50, 60, 1));
    // Kept as raw bytes, so that the checks inside the group notice even a rewrite that would
    // describe the same statistics.
    const QByteArray before = StoredSystemInfo(file);
    const std::string start = Describe(before);
    const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource())->GetDatabase();
    {
        TWriteTransaction group(db);
        ASSERT_TRUE(group.Started());
        {
            TWriteTransaction item(db);
            ASSERT_TRUE(item.Started());
            // Covers 898 to 902 in Y and 948 to 952 in X, so it moves the file's upper corner from
            // (301, 301) to (902, 952) until the save point ends.
            Insert(file, PointAt(TGrfIdt::Make(1, 1, 0, 9), 900, 950, 2));
            Insert(file, PointAt(TGrfIdt::Make(1, 8, 0, 1), 20, 30, 1));
            EXPECT_EQ(file->GetSystemInfo()->GetGlobalCount(), 4);
            EXPECT_EQ(file->GetSystemInfo()->GetGlobalRect().P2, TMapCoordF(902, 952));
        }
        // The file answered four rows a moment ago, yet the stored stream must not have changed:
        // what is counted inside the group is held by the file object.
        EXPECT_EQ(StoredSystemInfo(file), before);
        EXPECT_EQ(file->GetSystemInfo()->GetGlobalCount(), 2);
        EXPECT_EQ(file->GetSystemInfo()->GetObjCount(1, 8), 0);
        // A rolled back insert must take back the extent as well as the count; lowering the count
        // alone would leave the corner at (902, 952).
        EXPECT_EQ(file->GetSystemInfo()->GetGlobalRect().P2, TMapCoordF(301, 301));
        {
            TWriteTransaction item(db);
            ASSERT_TRUE(item.Started());
            Insert(file, PointAt(TGrfIdt::Make(1, 1, 0, 10), 400, 500, 1));
            EXPECT_TRUE(item.Commit());
        }
        // Committing a save point is not the moment of writing either; the stream still has to
        // wait for the group.
        EXPECT_EQ(StoredSystemInfo(file), before);
        ASSERT_TRUE(group.Commit());
    }
    const std::string kept = Describe(StoredSystemInfo(file));
    EXPECT_NE(kept, start);
    EXPECT_EQ(file->GetSystemInfo()->GetGlobalRect().P2, TMapCoordF(401, 501));
    file->CalcSystemInfo();
    // A leftover of the rolled back save point, such as level 8 or the wider corner, would show
    // here as a difference from the calculation.
    EXPECT_EQ(kept, Describe(StoredSystemInfo(file)));
}

// A group that rolls back whole leaves the stored statistics byte for byte.
TEST_F(GrfStatsSettle, AGroupRolledBackLeavesTheStoredStatisticsAsTheyWere)
{
    const IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    Insert(file, PointAt(Inner, 300, 300, 1));
    const QByteArray before = StoredSystemInfo(file);
    const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource())->GetDatabase();
    {
        TWriteTransaction group(db);
        ASSERT_TRUE(group.Started());
        {
            TWriteTransaction item(db);
            ASSERT_TRUE(item.Started());
            Insert(file, PointAt(TGrfIdt::Make(1, 1, 0, 9), 900, 950, 2));
            // The save point is kept, so its change has already passed to the group and must be
            // undone there.
            EXPECT_TRUE(item.Commit());
        }
        Delete(file, Inner);
        // One row, one insert and one delete make 1, the same number as before the group.
        EXPECT_EQ(file->GetSystemInfo()->GetGlobalCount(), 1);
    }
    EXPECT_EQ(StoredSystemInfo(file), before);
    EXPECT_EQ(file->GetSystemInfo()->GetGlobalCount(), 1);
    // The count is 1 with or without the rollback, so it is the corner that tells: a forgotten
    // rollback would leave it at (902, 952).
    EXPECT_EQ(file->GetSystemInfo()->GetGlobalRect().P2, TMapCoordF(301, 301));
}

// A file closed or let go inside a group leaves what it kept in the group,
// to commit with it.
TEST_F(GrfStatsSettle, AFileThatGoesInsideAGroupLeavesItsStatisticsToTheGroup)
{
    // Not const, because the file is let go below by resetting the pointer.
    IGrfFilePtr first = OpenFile();
    ASSERT_TRUE(first);
    Insert(first, PointAt(Inner, 300, 300, 1));
    const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(first->GetDataSource())->GetDatabase();
    {
        TWriteTransaction group(db);
        ASSERT_TRUE(group.Started());
        Insert(first, PointAt(TGrfIdt::Make(1, 1, 0, 9), 900, 950, 2));
        // The file object goes without a Close while the group is still open, so the statistics it
        // was holding back must pass to the group or its insert would be lost from them.
        first.reset();
        IGrfFilePtr second = OpenFile();
        ASSERT_TRUE(second);
        Insert(second, PointAt(TGrfIdt::Make(1, 1, 0, 10), 400, 500, 1));
        // The second file counts the row of the first one, not yet committed, beside Inner and its
        // own insert.
        EXPECT_EQ(second->GetSystemInfo()->GetGlobalCount(), 3);
        second->Close();
        ASSERT_TRUE(group.Commit());
    }
    const IGrfFilePtr again = OpenFile();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetSystemInfo()->GetGlobalCount(), 3);
    // The corner comes from the row written by the file that was let go; the second file's row
    // reaches only (401, 501).
    EXPECT_EQ(again->GetSystemInfo()->GetGlobalRect().P2, TMapCoordF(902, 952));
}

// A file whose statistics were never stored is calculated whole when it
// closes after a write, and its statistics are then kept.
TEST_F(GrfStatsSettle, AFileWithoutStoredStatisticsIsCalculatedWholeOnClosing)
{
    {
        const IGrfFilePtr file = OpenFile();
        ASSERT_TRUE(file);
        PutRow(file, Row(Inner, 300, 300, 400, 400));
        const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource());
        // Removes the stream behind the file's back. Nothing was written through the file itself,
        // so the Close that follows leaves it missing, as the check for "none" confirms.
        ASSERT_TRUE(table->TableStreamDelete(GrfSystemInfoStreamName));
        file->Close();
    }
    const IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(Describe(StoredSystemInfo(file)), "none");
    // The write through the file is what makes its closing calculate the statistics.
    Insert(file, PointAt(TGrfIdt::Make(1, 1, 0, 9), 5, 5, 0.5));
    file->Close();
    const IGrfFilePtr again = OpenFile();
    ASSERT_TRUE(again);
    const std::string settled = Describe(StoredSystemInfo(again));
    // Both the raw row and the inserted one are counted; with no stored statistics to build on,
    // following the insert alone would have given 1.
    EXPECT_EQ(again->GetSystemInfo()->GetGlobalCount(), 2);
    again->CalcSystemInfo();
    EXPECT_EQ(settled, Describe(StoredSystemInfo(again)));
}

} // namespace

} // namespace grfstatssettletest
