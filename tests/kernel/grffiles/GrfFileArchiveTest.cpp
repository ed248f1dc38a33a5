// A graphic file's own writes recorded by the real archive of changes into
// the archive tables of the file's database.
#include "GrfFixture.h"

#include "kernel/base/services/ArchiveMemory.h"
#include "kernel/server/ArchiveMgr.h"

namespace grffilearchivetest {

using namespace grftest;

using GrfFileArchive = GrfFixture;

TEST_F(GrfFileArchive, ObjectWritesInOneBlockBecomeOneArchivedAction)
{
    // The fixture's own archive records calls only; this one stores them.
    const auto archive = std::make_shared<TArchiveMgr>();
    Map->SetArchive(archive);
    archive->Activate();
    {
        const IGrfFilePtr file = OpenFile();
        ASSERT_TRUE(file);
        TArchiveMemoryBlock block(QStringLiteral("posun objektu"), {Db});
        auto p = Point(2, 0, 0, 1000, 2000, 1);
        ASSERT_TRUE(file->ObjectAdd(p, false));
        p->Position = TMapCoordF(1100, 2100);
        ASSERT_TRUE(file->ObjectReplace(p, false));
    }
    const IArchiveActFilePtr acts =
        TArchiveActFile::Open(Store->Session, Db, cArchiveActTable, AppName, AppOwner, false);
    const IArchiveDbFilePtr recs =
        TArchiveDbFile::Open(Store->Session, Db, cArchiveDbTable, AppName, AppOwner, false);
    ASSERT_TRUE(acts && recs);
    TArchiveActRec act;
    ASSERT_TRUE(acts->Read(1, act));
    EXPECT_EQ(act.GroupName, QStringLiteral("posun objektu"));
    EXPECT_EQ(act.GrfTableName, Tbl);
    EXPECT_EQ(act.GrfCount, 2);
    EXPECT_EQ(act.DbCount, 0);
    EXPECT_EQ(act.Lock, 0);
    EXPECT_EQ(act.User, 5u);
    EXPECT_EQ(act.UpdateTime, 45000.25);
    // The bounds hold the object before and after the move, in thousandths.
    EXPECT_EQ(act.Rect.P1.Y, 999000u);
    EXPECT_EQ(act.Rect.P2.X, 2101000u);
    // Two changes of map objects (the insert and the replace) are counted.
    EXPECT_EQ(act.ObjectName, QStringLiteral("2 obj."));
    QList<TArchiveState> states;
    recs->ReadActionRecs(pmNone, QString(), 1, rdForward, [&](const TArchiveDbRec& R) {
        EXPECT_TRUE(R.GrfObject);
        EXPECT_EQ(R.TableName, Tbl);
        EXPECT_EQ(R.Idt, TGrfIdt::Make(1, 2, 0, 1));
        states << R.State;
    });
    EXPECT_EQ(states, (QList<TArchiveState>{asCreate, asEdit}));
    ASSERT_EQ(archive->Steps().size(), 1);
    EXPECT_EQ(archive->Steps()[0].Db, (QList<TArchiveMemoryDb>{{Db, 1}}));
}

} // namespace grffilearchivetest
