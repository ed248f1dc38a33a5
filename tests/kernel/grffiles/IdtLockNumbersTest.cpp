// Object numbers of a graphic file without the application server, kept by
// the file's real identifier lock table: numbers once handed out are not
// handed out again, also after the file was closed and opened again.
#include "GrfFixture.h"

#include "kernel/definitions/ObjLinkTable.h"

namespace idtlocknumberstest {

using namespace grftest;

namespace {

using IdtLockNumbers = IdtLockFixture;

const TGrfIdt Key = TGrfIdt::Make(1, 5, 0, 0);

TEST_F(IdtLockNumbers, HandedOutOnceAndRememberedAcrossOpening)
{
    IGrfFilePtr File = OpenFile();
    EXPECT_EQ(Next(File, Key), 1);
    EXPECT_EQ(Next(File, Key), 2);
    EXPECT_EQ(Next(File, Key), 3);
    EXPECT_TRUE(Asc->LastKey.isEmpty()) << "no server number asked";
    EXPECT_EQ(Used(File), (TGrfIdts{TGrfIdt::Make(1, 5, 0, 3)}));

    // Another specif code has numbers of its own.
    EXPECT_EQ(Next(File, TGrfIdt::Make(1, 5, 1, 0)), 1);
    EXPECT_EQ(Used(File), (TGrfIdts{TGrfIdt::Make(1, 5, 0, 3), TGrfIdt::Make(1, 5, 1, 1)}));

    File.reset();
    File = OpenFile();
    EXPECT_EQ(Next(File, Key), 4);
    EXPECT_EQ(File->ObjectRead(LockIdt)->ClassName(), QStringLiteral("TObjIdtLock"));
}

TEST_F(IdtLockNumbers, LargerOfLastUsedAndFirstFree)
{
    const IGrfFilePtr File = OpenFile();
    // Objects up to 10 stored without the lock knowing: the first free wins.
    PutRow(File, Row(TGrfIdt::Make(1, 5, 0, 10), 10, 10, 20, 20));
    EXPECT_EQ(Next(File, Key), 11);
    // The lock ahead of the objects: its number + 1 wins.
    auto Lock = NewMapObject<TObjIdtLock>();
    ASSERT_TRUE(File->ObjectRead(LockIdt, Lock));
    Lock->SetLastUsedNumber(1, 5, 0, 40);
    ASSERT_TRUE(File->ObjectReplace(Lock, false));
    EXPECT_EQ(Next(File, Key), 41);
    EXPECT_EQ(Used(File), (TGrfIdts{TGrfIdt::Make(1, 5, 0, 41)}));
}

TEST_F(IdtLockNumbers, UnreadableLockRecordCountsAsEmpty)
{
    const IGrfFilePtr File = OpenFile();
    TGrfFileRec Broken = Row(LockIdt, 0, 0, 0, 0);
    Broken.Data = NewMemoryIStream(QByteArray::fromHex("f607fe"));
    PutRow(File, Broken);
    EXPECT_EQ(Next(File, Key), 1);
    EXPECT_EQ(Used(File), (TGrfIdts{TGrfIdt::Make(1, 5, 0, 1)}));
}

// A link table stored in a graphic file and read back: its links without a
// database resolve to the file's own database, and the sharing password
// comes back from the record.
TEST_F(IdtLockNumbers, LinkTableResolvesToTheFilesDatabase)
{
    const IGrfFilePtr File = OpenFile();
    auto Links = NewMapObject<tObjLinkTable>();
    Links->LinkAdd(QStringLiteral("Znacky"), QString(), QStringLiteral("Symbols"), QString());
    Links->LinkAdd(QStringLiteral("Ext"), QStringLiteral("Jina"), QStringLiteral("Body"), QStringLiteral("heslo"));
    ASSERT_TRUE(File->ObjectInsert(Links, false));

    auto Back = NewMapObject<tObjLinkTable>();
    QString Log;
    ASSERT_TRUE(File->ObjectRead(TGrfIdt::Make(tObjLinkTable::Kind, 0, 0, 0), Back, Log)) << Log.toStdString();
    EXPECT_EQ(Back->GetLinkDatabaseName(0), QString());
    EXPECT_EQ(Back->LinkTable(QStringLiteral("znacky")), TIdaFullName::Make(Db, QStringLiteral("Symbols"), QString()));
    EXPECT_EQ(Back->FindLink(Db, QStringLiteral("Symbols")), QStringLiteral("Znacky"));
    EXPECT_EQ(Back->LinkTable(QStringLiteral("Ext")),
              TIdaFullName::Make(QStringLiteral("Jina"), QStringLiteral("Body"), QStringLiteral("heslo")));
}

} // namespace

} // namespace idtlocknumberstest
