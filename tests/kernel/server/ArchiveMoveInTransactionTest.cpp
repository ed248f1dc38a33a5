// A move of an action's archived changes inside a transaction of the
// caller's: it completes its own part and leaves the caller's transaction
// open, so that the caller's rollback takes the move back with the rest.
#include "kernel/server/ArchiveFiles.h"

#include "kernel/ida/IdaManager.h"
#include "support/EngineSession.h"
#include "support/TestSupport.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace archivemoveintransactiontest {

namespace {

// Session and database names shared by the set-up, the tear-down and the test body.
const QString Ses = QStringLiteral("Local");
const QString Db = QStringLiteral("Data");

// Ids run from 1 to Count within the group, and the same number is the last argument of
// TGrfIdt::Make, so no two records share either. Changes(4, 3) gives Ids 1, 2 and 3 in group 4.
TArchiveDbRecs Changes(int32_t GroupId, int Count)
{
    TArchiveDbRecs recs;
    for (int i = 1; i <= Count; ++i) {
        TArchiveDbRec r;
        r.GroupId = GroupId;
        r.Id = i;
        r.TableName = QStringLiteral("Grf");
        r.Idt = TGrfIdt::Make(1, 3, 0, i);
        r.GrfObject = true;
        r.State = asEdit;
        r.OldRec = QStringLiteral("<Rec/>");
        r.NewRec = QStringLiteral("<Rec><X/></Rec>");
        recs << r;
    }
    return recs;
}

class ArchiveMoveInTransaction : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // setPath affects only QSettings objects constructed later, so it comes before the manager
        // is created.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsDir.path());
        Mgr = std::make_shared<TidaManager>();
        ASSERT_TRUE(AddEngineSession(*Mgr, Ses, QStringLiteral("MaxRAM=64")));
        Session = Mgr->SessionOpen(Ses);
        ASSERT_TRUE(Session && Session->DatabaseCreate(Db, {Dir.path()}));
    }
    void TearDown() override
    {
        // The database is deleted through the session, so this must come before the session and
        // the manager are released.
        Session->DatabaseDelete(Db);
        Session.reset();
        Mgr.reset();
    }
    int Count(const IArchiveDbFilePtr& F, int32_t GroupId)
    {
        int n = 0;
        // The callback runs once per record read, so n ends as the number of records stored under
        // GroupId, 0 when the group has none.
        F->ReadActionRecs(pmNone, QString(), GroupId, rdForward, [&](const TArchiveDbRec&) { ++n; });
        return n;
    }
    karbo::test::TempDir SettingsDir;
    karbo::test::TempDir Dir;
    std::shared_ptr<TidaManager> Mgr;
    IidaSessionPtr Session;
};

} // namespace

TEST_P(ArchiveMoveInTransaction, TheCallersTransactionStaysOpenAndDecides)
{
    const bool commit = GetParam();
    // Both files lie in the one database Db and differ only in the table, so the single
    // transaction started below covers the source and the target of the move.
    const IArchiveDbFilePtr src = TArchiveDbFile::Open(Session, Db, cArchiveDbTable, QStringLiteral("A"), 1, false);
    const IArchiveDbFilePtr dst = TArchiveDbFile::Open(Session, Db, QStringLiteral("Old_Db"), QStringLiteral("A"), 1, false);
    ASSERT_TRUE(src && dst);
    const TArchiveDbRecs recs = Changes(4, 3);
    ASSERT_TRUE(src->RecordsAdd(recs, int(recs.size())));
    const IidaDatabasePtr db = Session->DatabaseOpen(Db);
    ASSERT_TRUE(db && db->TransactionStart(false));
    // The move also renumbers the group from 4 to 9, which is why the counts below ask for 4 in
    // the source and 9 in the target.
    ASSERT_TRUE(src->ActMove(4, 9, dst));
    // This fails if ActMove ends the caller's transaction itself, whether by a commit or by a
    // rollback.
    EXPECT_TRUE(db->TransactionInProgress());
    if (commit)
        EXPECT_TRUE(db->TransactionCommit());
    else
        db->TransactionRollback();
    EXPECT_FALSE(db->TransactionInProgress());
    // Three records went in: after a commit the source holds 0 and the target 3, after a rollback
    // the source holds 3 again and the target 0.
    EXPECT_EQ(Count(src, 4), commit ? 0 : 3);
    EXPECT_EQ(Count(dst, 9), commit ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArchiveMoveInTransaction, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& Info) {
                             return std::string(Info.param ? "Committed" : "RolledBack");
                         });

} // namespace archivemoveintransactiontest
