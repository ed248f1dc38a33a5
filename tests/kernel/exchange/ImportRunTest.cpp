// The bracket of every import's writes into its destination, on a real
// graphic file of the stand-in server's store with the stand-in archive: a
// run that ends normally or by the user's abort keeps what it wrote; a run
// whose source is unreadable or that raises leaves the destination exactly
// as it was, also after emptying it, and drops from the archive the changes
// it recorded, keeping those made before it.
#include "ImportWorld.h"

#include <algorithm>
#include <ostream>

namespace importruntest {

using namespace importtest;

namespace {

struct TRunCase
{
    const char* Name;
    TRunEnd End;
    bool Clear;
    bool WithArchive;
    // The points of the destination afterwards; empty: exactly as before.
    QList<int32_t> After;
    bool Raises;
};
void PrintTo(const TRunCase& c, std::ostream* os) { *os << c.Name; }

class ImportRun : public ImportWorld, public testing::WithParamInterface<TRunCase>
{
};

TEST_P(ImportRun, KeepsAWholeRunAndUndoesAFailedOne)
{
    const TRunCase& c = GetParam();
    MakeFile(Tbl, 2, {{1, u("Silnice")}});
    if (!c.WithArchive)
        Map->SetArchive(nullptr);
    const TFileState before = StateOf(Tbl);
    ASSERT_EQ(before.Rows, 3); // two points and the levels table
    // The points written before the run were archived outside it.
    const int archivedBefore = TTestController::ArchivedChanges();
    EXPECT_EQ(archivedBefore, c.WithArchive ? 3 : 0);

    TTestController::End = c.End;
    TTestController controller(ltGrf);
    controller.SetDestTableName(Tbl);
    controller.SetClearDestFile(c.Clear);
    bool raised = false;
    try {
        controller.PerformProcessing(pmNone);
    } catch (const Exception& e) {
        raised = true;
        EXPECT_EQ(e.Message(), u("zdroj je poškozen"));
    }
    EXPECT_EQ(raised, c.Raises);
    // The run recorded its three points while it worked.
    EXPECT_EQ(TTestController::ArchivedInRun, c.WithArchive ? archivedBefore + 3 : 0);

    if (c.After.isEmpty()) {
        EXPECT_EQ(StateOf(Tbl), before);
        // Set back to the mark: the run's changes are gone, the earlier ones
        // and the run's undo block stay.
        EXPECT_EQ(TTestController::ArchivedChanges(), archivedBefore);
    } else {
        QList<int32_t> numbers = Numbers(Tbl);
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(numbers, c.After);
        EXPECT_EQ(TTestController::ArchivedChanges(), c.WithArchive ? archivedBefore + 3 : 0);
        // Emptying takes the objects and leaves the levels table.
        EXPECT_EQ(StateOf(Tbl).Rows, int(c.After.size()) + 1);
    }
    if (c.WithArchive) {
        const QList<TStandInArchiveStep> begins = Archive->StepsOf(TStandInArchiveStep::skBegin);
        ASSERT_EQ(begins.size(), 1);
        EXPECT_EQ(begins[0].Caption, u("import zkoušky"));
        EXPECT_EQ(Archive->Depth(), 0);
    }
    EXPECT_EQ(controller.Completed(), c.End == reNormal);
}

const QList<int32_t> Kept{1, 2, 101, 102, 103};
const QList<int32_t> Replaced{101, 102, 103};

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportRun,
    testing::Values(TRunCase{"normal", reNormal, false, true, Kept, false},
                    TRunCase{"normal_emptied_first", reNormal, true, true, Replaced, false},
                    TRunCase{"aborted_keeps_what_was_written", reAbort, false, true, Kept, false},
                    TRunCase{"aborted_emptied_first", reAbort, true, true, Replaced, false},
                    TRunCase{"unreadable_source", reUnreadable, false, true, {}, false},
                    TRunCase{"unreadable_source_emptied_first", reUnreadable, true, true, {}, false},
                    TRunCase{"raising", reRaise, false, true, {}, true},
                    TRunCase{"raising_emptied_first", reRaise, true, true, {}, true},
                    TRunCase{"raising_without_archive", reRaise, true, false, {}, true}));

class Bracket : public ImportWorld
{
};

TEST_F(Bracket, ABracketLeftWithoutFinishingRollsBack)
{
    MakeFile(Tbl, 2);
    const TFileState before = StateOf(Tbl);
    TIdaError error;
    const IGrfFilePtr dest = TGrfFile::Open(Db, Tbl, QString(), false, error);
    ASSERT_TRUE(dest);
    {
        TImportRun run(dest, &TImportRun::ClearGrfFile);
        EXPECT_EQ(dest->GetDroCount(), 0);
        auto p = NewMapObject<TTestPoint>();
        p->SetIdt(TGrfIdt::Make(1, 1, 0, 7));
        p->Position = TMapCoordF(1000, 2000);
        p->Size = 1;
        ASSERT_TRUE(dest->ObjectInsert(p, true));
        EXPECT_FALSE(run.Finished());
    }
    dest->Close();
    EXPECT_EQ(StateOf(Tbl), before);
}

TEST_F(Bracket, AClearThatRaisesLeavesTheDestinationAsItWas)
{
    MakeFile(Tbl, 2);
    const TFileState before = StateOf(Tbl);
    TIdaError error;
    const IGrfFilePtr dest = TGrfFile::Open(Db, Tbl, QString(), false, error);
    ASSERT_TRUE(dest);
    const int archived = TTestController::ArchivedChanges();
    EXPECT_THROW(TImportRun(dest,
                            [](const IGrfFilePtr& D) {
                                D->DeleteObjects();
                                throw Exception(u("nelze vyprázdnit"));
                            }),
                 Exception);
    dest->Close();
    EXPECT_EQ(StateOf(Tbl), before);
    EXPECT_EQ(TTestController::ArchivedChanges(), archived);
}

} // namespace

} // namespace importruntest
