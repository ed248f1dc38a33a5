// Where the embedded-engine driver keeps things and who sees them: tables in
// memory, blobs linked to outside files, locks against another process, and
// batch reads cut off by their size.
#include "NxFixture.h"
#include "kernel/base/StreamAdapters.h"
#include "kernel/ida/IdaLinkStream.h"
#include "kernel/ida/IdaNxTable.h"
#include "platform/engine/peer/EnginePeer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace idanxstoragetest {

namespace {

using namespace nxtest;

class IdaNxStorage : public NxFixture
{
protected:
    // A second manager of the process, with its own session "Local".
    static std::shared_ptr<TidaManager> NewManager()
    {
        auto m = std::make_shared<TidaManager>();
        TidaSessionConfig cfg;
        cfg.Name = QStringLiteral("Local");
        cfg.DBType = stNexus4;
        cfg.ConnType = ctLocalServer;
        m->SessionAdd(cfg);
        return m;
    }
    // The database by its folder; a database server has no folders: there
    // the fixture's database by its name.
    QString DbName() const { return EngineStoreIsServer() ? QStringLiteral("Data") : Dir.path(); }
    // A peer reaches the session's database server too, where there is one.
    void PeerOnOurServer(TEnginePeer& peer)
    {
        if (!EngineStoreIsServer())
            return;
        const TidaSessionConfig c = Mgr->GetSessionConfigByName(QStringLiteral("Local"));
        QString database;
        for (const QString& item : c.Params.split(u';'))
            if (item.startsWith(QLatin1String("Database=")))
                database = item.mid(9);
        ASSERT_EQ(peer.Ask({"server", c.Host, QString::number(c.Port), database, c.User, c.Password}), "ok");
    }
    IidaTablePtr OpenNamed(const QString& name, TidaTableOpenOptions o = {ooCanCreate},
                           const TidaFields& fields = PeopleFields, const TidaTableInfo& info = PeopleInfo(),
                           TidaManager* mgr = nullptr)
    {
        return (mgr ? mgr : Mgr.get())
            ->TableOpen(QStringLiteral("Local"), DbName(), name, QString(), fields, PeopleIndices, info, o, nullptr, nullptr);
    }
    bool AddWithPhoto(const IidaTablePtr& t, const QString& name, const IStreamPtr& photo = nullptr)
    {
        Rec r(t);
        t->SetValue(r.data(), "Name", name);
        if (photo)
            t->SetValue(r.data(), "Photo", QVariant::fromValue(photo));
        return t->RecordAdd(r.data());
    }
    QByteArray PhotoAt(const IidaTablePtr& t)
    {
        Rec r(t);
        if (!t->RecordRead(r.data(), true))
            return "<no record>";
        IStreamPtr s = t->GetValue(r.data(), "Photo").value<IStreamPtr>();
        return s ? IdaStreamContent(s) : QByteArray();
    }
    QString WriteFile(const QString& name, const QByteArray& content)
    {
        QFile f(Dir.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    }
};

TEST_F(IdaNxStorage, InMemoryTablesAreSharedInTheProcessAndNeverReachTheFile)
{
    if (EngineStoreIsServer())
        GTEST_SKIP() << "the store file and a second process on its folder";
    const QByteArray marker = "memory-only-5c1e";
    IidaTablePtr t = OpenNamed("<Work>", {ooCanCreate, ooInMemory});
    ASSERT_TRUE(t) << Mgr->GetLastErrorText().toStdString();
    EXPECT_TRUE(t->GetStateOptions().Contains(soInMemory));
    EXPECT_TRUE(t->GetStateOptions().Contains(soCreated));
    for (const char* name : {"Cyril", "Adam", "Bára"})
        ASSERT_TRUE(AddWithPhoto(t, QString::fromUtf8(name), NewMemoryIStream(marker.repeated(500))));
    QBuffer layout;
    layout.setData(marker);
    layout.open(QIODevice::ReadOnly);
    ASSERT_TRUE(t->TableStreamWrite("Layout", layout));

    // Another manager of the process opens the same table, without creating it.
    auto other = NewManager();
    IidaTablePtr u = OpenNamed("<Work>", {ooInMemory, ooTestFields, ooTestIndices}, PeopleFields, PeopleInfo(), other.get());
    ASSERT_TRUE(u) << other->GetLastErrorText().toStdString();
    EXPECT_FALSE(u->GetStateOptions().Contains(soCreated));
    u->SetActiveIndex("ByName");
    ASSERT_TRUE(u->RangeApplyF({QStringLiteral("B")}, {QStringLiteral("Cz")}));
    ASSERT_TRUE(u->First());
    std::vector<char> recs(size_t(u->GetRecordSize()) * 10, 0);
    int read = 0;
    ASSERT_TRUE(u->RecordsRead(recs.data(), 10, read, true, rdForward));
    ASSERT_EQ(read, 2);
    EXPECT_EQ(u->GetValue(recs.data(), "Name").toString(), QString::fromUtf8("Bára"));
    EXPECT_EQ(GetIStreamSize(u->GetValue(recs.data(), "Photo").value<IStreamPtr>()), marker.size() * 500);
    for (int i = 0; i < read; ++i)
        u->RecordNull(recs.data() + i * u->GetRecordSize());
    u->RangeClear();
    ASSERT_TRUE(u->FilterApply("f", "\"Name\" = 'Adam'"));
    EXPECT_EQ(u->GetRecordCount(), 1);
    QBuffer back;
    back.open(QIODevice::ReadWrite);
    ASSERT_TRUE(u->TableStreamRead("Layout", back));
    EXPECT_EQ(back.data(), marker);
    CloseAndNil(u);

    // A newer version restructures it in memory, keeping its records.
    TidaFields wider = PeopleFields;
    wider.append(TidaField::Make("Extra", "", idaInt32, 0, fmData, "Navíc"));
    CloseAndNil(t);
    t = OpenNamed("<Work>", {ooInMemory, ooCanRestructure, ooTestVersion}, wider, PeopleInfo(1, 1));
    ASSERT_TRUE(t) << Mgr->GetLastErrorText().toStdString();
    EXPECT_TRUE(t->GetStateOptions().Contains(soRestructured));
    EXPECT_EQ(t->GetRecordCount(), 3);

    // Nothing of it is in the alias's folder, and another process does not see it.
    for (const QString& name : QDir(Dir.path()).entryList(QDir::Files)) {
        QFile f(Dir.file(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains(marker)) << name.toStdString();
    }
    TEnginePeer peer;
    ASSERT_TRUE(peer.Started());
    EXPECT_EQ(peer.Ask({"exists", Dir.path(), "<Work>"}), "0");

    // Deleted, it is gone for everyone.
    CloseAndNil(t);
    IidaDatabasePtr db = other->SessionOpen("Local")->DatabaseOpen(Dir.path());
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->TableExists("<Work>"));
    ASSERT_TRUE(db->TableDelete("<Work>"));
    EXPECT_FALSE(Session->DatabaseOpen(Dir.path())->TableExists("<Work>"));
}

TEST_F(IdaNxStorage, ATemporaryTableInMemoryGoesWithItsObject)
{
    {
        IidaTablePtr t = OpenNamed("<Scratch>", {ooCanCreate, ooInMemory, ooTemporary});
        ASSERT_TRUE(t) << Mgr->GetLastErrorText().toStdString();
        ASSERT_TRUE(AddWithPhoto(t, "x"));
        EXPECT_TRUE(Session->DatabaseOpen(DbName())->TableExists("<Scratch>"));
    }
    EXPECT_FALSE(Session->DatabaseOpen(DbName())->TableExists("<Scratch>"));
    // The name must be a memory table's name.
    EXPECT_FALSE(OpenNamed("Scratch", {ooCanCreate, ooInMemory}));
    EXPECT_EQ(Mgr->GetLastError().Number, idaTblInvalidName);
}

TEST_F(IdaNxStorage, AFileLinkStreamKeepsTheContentInItsFile)
{
    IidaTablePtr t = OpenNamed("Docs");
    ASSERT_TRUE(t) << Mgr->GetLastErrorText().toStdString();
    const QString first = WriteFile("first.jpg", QByteArray(250000, 'f'));
    ASSERT_TRUE(AddWithPhoto(t, "odkaz", TFileLinkStream::Create(first))) << t->GetLastErrorText().toStdString();
    ASSERT_TRUE(t->First());
    EXPECT_EQ(PhotoAt(t), QByteArray(250000, 'f'));
    // The link follows the file.
    WriteFile("first.jpg", "změněno");
    ASSERT_TRUE(t->First());
    EXPECT_EQ(PhotoAt(t), QByteArray("změněno"));
    // Modified to another link, to content of its own, and deleted: the
    // linked files stay as they were.
    const QString second = WriteFile("second.jpg", "druhý");
    {
        Rec r(t);
        ASSERT_TRUE(t->RecordRead(r.data(), true));
        t->SetValue(r.data(), "Photo", QVariant::fromValue(TFileLinkStream::Create(second)));
        ASSERT_TRUE(t->RecordModify(r.data(), true)) << t->GetLastErrorText().toStdString();
    }
    ASSERT_TRUE(t->First());
    EXPECT_EQ(PhotoAt(t), QByteArray("druhý"));
    {
        Rec r(t);
        ASSERT_TRUE(t->RecordRead(r.data(), true));
        t->SetValue(r.data(), "Photo", QVariant::fromValue(NewMemoryIStream("vlastní")));
        ASSERT_TRUE(t->RecordModify(r.data(), true));
    }
    ASSERT_TRUE(t->First());
    EXPECT_EQ(PhotoAt(t), QByteArray("vlastní"));
    ASSERT_TRUE(t->First());
    ASSERT_TRUE(t->RecordDelete());
    QFile f(second);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("druhý"));
    EXPECT_EQ(QFileInfo(first).size(), QByteArray("změněno").size());
    // A batch insert links as well.
    std::vector<char> recs(size_t(t->GetRecordSize()) * 2, 0);
    for (int i = 0; i < 2; ++i)
        t->SetValue(recs.data() + i * t->GetRecordSize(), "Photo", QVariant::fromValue(TFileLinkStream::Create(second)));
    ASSERT_TRUE(t->RecordsAdd(recs.data(), 2)) << t->GetLastErrorText().toStdString();
    for (int i = 0; i < 2; ++i)
        t->RecordNull(recs.data() + i * t->GetRecordSize());
    ASSERT_TRUE(t->Last());
    EXPECT_EQ(PhotoAt(t), QByteArray("druhý"));
}

TEST_F(IdaNxStorage, LinkedBlobErrorsAreClear)
{
    IidaTablePtr t = OpenNamed("Docs");
    ASSERT_TRUE(t);
    // A link needs a file name.
    EXPECT_FALSE(AddWithPhoto(t, "bez jména", TFileLinkStream::Create(QString())));
    EXPECT_EQ(t->GetLastError().Number, idaTblCannotWriteBlob);
    EXPECT_EQ(t->GetRecordCount(), 0);
    // A linked file that is gone fails the read of the blob, not of the record.
    const QString gone = WriteFile("gone.jpg", "obsah");
    ASSERT_TRUE(AddWithPhoto(t, "zmizí", TFileLinkStream::Create(gone)));
    ASSERT_TRUE(QFile::remove(gone));
    ASSERT_TRUE(t->First());
    Rec r(t);
    EXPECT_FALSE(t->RecordRead(r.data(), true));
    EXPECT_EQ(t->GetLastError().Number, idaTblCannotReadBlob);
    EXPECT_EQ(t->GetLastError().DbResult, nxeNoSuchFile);
    EXPECT_TRUE(t->GetLastError().Info.contains(gone)) << t->GetLastError().Info.toStdString();
    ASSERT_TRUE(t->First());
    std::vector<char> recs(size_t(t->GetRecordSize()) * 4, 0);
    int read = -1;
    EXPECT_FALSE(t->RecordsRead(recs.data(), 4, read, true, rdForward));
    EXPECT_EQ(t->GetLastError().Number, idaTblCannotReadBlob);
    EXPECT_EQ(read, 0);
    ASSERT_TRUE(t->First());
    EXPECT_TRUE(t->RecordRead(r.data(), false));
    EXPECT_EQ(t->GetValue(r.data(), "Name").toString(), QString::fromUtf8("zmizí"));
}

TEST_F(IdaNxStorage, ABatchReadStopsAtTheCutOffAndTheCallerGoesOn)
{
    IidaTablePtr t = OpenNamed("Docs");
    ASSERT_TRUE(t);
    auto* nx = dynamic_cast<TidaNexusDatabase*>(t->GetDatabase().get());
    ASSERT_TRUE(nx);
    ASSERT_EQ(NexusBatchCutOff(nx->NexusSession()), 10485760) << "the engine runs in the process";
    // Records of 1000125 bytes in a batch: ten stay under 10 MiB, the
    // eleventh fills the batch.
    const QByteArray photo(1000000, 'p');
    for (int i = 0; i < 15; ++i)
        ASSERT_TRUE(AddWithPhoto(t, QString::number(i), NewMemoryIStream(photo)));
    std::vector<char> recs(size_t(t->GetRecordSize()) * 100, 0);
    auto batch = [&](bool withBlobs, int& read) {
        bool ok = t->RecordsRead(recs.data(), 100, read, withBlobs, rdForward);
        for (int i = 0; i < read; ++i)
            t->RecordNull(recs.data() + i * t->GetRecordSize());
        return ok;
    };
    ASSERT_TRUE(t->First());
    int read = 0;
    std::vector<int> sizes;
    while (batch(true, read))
        sizes.push_back(read);
    EXPECT_EQ(sizes, std::vector<int>({11, 4}));
    EXPECT_EQ(t->GetLastError().Number, idaNone);
    // Without blobs the records are small and come in one batch.
    ASSERT_TRUE(t->First());
    ASSERT_TRUE(batch(false, read));
    EXPECT_EQ(read, 15);
}

// On a database server each client (program) has memory tables of its own;
// one opened as no temporary table of its own (the temporary locks) is
// shared by every client, which reads and writes its rows.
TEST_F(IdaNxStorage, OnAServerMemoryTablesAreTheClientsOwnUnlessShared)
{
    if (!EngineStoreIsServer())
        GTEST_SKIP() << "a store file has no other clients";
    IidaTablePtr own = OpenNamed("<SelA>", {ooCanCreate, ooInMemory, ooTemporary});
    IidaTablePtr locks = OpenNamed("<TempLocks>", {ooCanCreate, ooInMemory});
    ASSERT_TRUE(own && locks) << Mgr->GetLastErrorText().toStdString();
    ASSERT_TRUE(AddWithPhoto(own, "vlastní"));
    ASSERT_TRUE(AddWithPhoto(locks, "zámek"));
    TEnginePeer peer;
    ASSERT_TRUE(peer.Started());
    PeerOnOurServer(peer);
    EXPECT_EQ(peer.Ask({"exists", DbName(), "<SelA>"}), "0");
    EXPECT_EQ(peer.Ask({"exists", DbName(), "<TempLocks>"}), "1");
    ASSERT_EQ(peer.Ask({"open", DbName(), "<TempLocks>", "shared"}), "ok");
    EXPECT_EQ(peer.Ask({"first"}), "ok") << "the row written here";
    EXPECT_EQ(peer.Ask({"insert"}), "ok");
    EXPECT_EQ(locks->GetRecordCount(), 2);
    EXPECT_EQ(own->GetRecordCount(), 1);
    // A record lock on a shared row holds against this client as well.
    ASSERT_EQ(peer.Ask({"first"}), "ok");
    ASSERT_EQ(peer.Ask({"reclock"}), "ok");
    ASSERT_TRUE(locks->First());
    Rec r(locks);
    ASSERT_TRUE(locks->RecordRead(r.data(), false));
    EXPECT_EQ(locks->RecordIsLocked(), ltYesByAnother);
    EXPECT_FALSE(locks->RecordLockAcquire());
    ASSERT_EQ(peer.Ask({"recunlock"}), "ok");
    EXPECT_TRUE(locks->RecordLockAcquire());
}

TEST_F(IdaNxStorage, LocksAndExclusiveOpensHoldAgainstAnotherProcess)
{
    IidaTablePtr t = OpenNamed("Docs");
    ASSERT_TRUE(t);
    ASSERT_TRUE(AddWithPhoto(t, "první"));
    ASSERT_TRUE(AddWithPhoto(t, "druhý"));
    TEnginePeer peer;
    ASSERT_TRUE(peer.Started());
    PeerOnOurServer(peer);
    ASSERT_EQ(peer.Ask({"open", DbName(), "Docs", "shared"}), "ok");
    ASSERT_EQ(peer.Ask({"first"}), "ok");
    ASSERT_EQ(peer.Ask({"reclock"}), "ok");
    ASSERT_TRUE(t->First());
    Rec r(t);
    ASSERT_TRUE(t->RecordRead(r.data(), false));
    EXPECT_EQ(t->RecordIsLocked(), ltYesByAnother);
    EXPECT_FALSE(t->RecordLockAcquire());
    EXPECT_FALSE(t->RecordModify(r.data(), false));
    EXPECT_EQ(t->GetLastError().Number, idaTblCannotWriteRecord);
    EXPECT_FALSE(t->TableLockAcquire());
    // The peer dies holding its lock; the kernel frees it. A database
    // server frees the locks of a client's connection once it sees the
    // connection closed, a moment after the process ended.
    peer.Kill();
    for (int i = 0; i < 1000 && EngineStoreIsServer() && t->RecordIsLocked() != ltNotAtAll; ++i)
        QThread::msleep(10);
    EXPECT_EQ(t->RecordIsLocked(), ltNotAtAll);
    ASSERT_TRUE(t->TableLockAcquire());
    EXPECT_EQ(t->TableIsLocked(), ltYesByUs);
    TEnginePeer second;
    ASSERT_TRUE(second.Started());
    PeerOnOurServer(second);
    ASSERT_EQ(second.Ask({"open", DbName(), "Docs", "shared"}), "ok");
    EXPECT_EQ(second.Ask({"tablelocked", "write"}), QString::number(lpYesByAnother));
    EXPECT_EQ(second.Ask({"insert"}), QStringLiteral("err %1").arg(nxeTableLocked));
    ASSERT_TRUE(t->TableLockRelease());
    EXPECT_EQ(second.Ask({"insert"}), "ok");
    // An exclusive open waits for no one: it fails while the peer has the table open.
    CloseAndNil(t);
    EXPECT_FALSE(OpenNamed("Docs", {ooExclusive}));
    EXPECT_EQ(Mgr->GetLastError().Number, idaTblOpened);
    ASSERT_EQ(second.Ask({"close"}), "ok");
    t = OpenNamed("Docs", {ooExclusive});
    ASSERT_TRUE(t) << Mgr->GetLastErrorText().toStdString();
    EXPECT_EQ(second.Ask({"open", DbName(), "Docs", "shared"}), QStringLiteral("err %1").arg(nxeTableNotExclusive));
    EXPECT_EQ(t->GetRecordCount(), 3);
}

} // namespace

} // namespace idanxstoragetest
