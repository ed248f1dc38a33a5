// A store file whose pages were damaged outside the program (a disk fault, a
// copy taken half way) is told by its file, once, to the handler the program
// sets, whoever met the damage; the failing call still fails with its own
// code, and a store that is whole tells nothing, whatever else fails.
#include "EngineTestSupport.h"

#include <QFile>
#include <QFileInfo>

namespace damagedstoretest {

namespace {

using karbo::test::TempDir;

struct TTold
{
    QStringList Files;
    QString Why;
};

class DamagedStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetStoreDamageHandler(nullptr);
        auto db = OpenDb(dir.path());
        ASSERT_TRUE(db);
        TnxDictionary d;
        d.Fields = {Fld("Number", nxtInt32), Fld("Name", nxtWideString, 200)};
        d.Indexes = {Idx("ByNumber", {Key("Number")}, true)};
        d.DefaultIndex = 1;
        ASSERT_EQ(db->TableBuild(false, "Places", "", d), nxOK) << LastEngineMessage().toStdString();
        auto c = OpenCursor(*db, "Places");
        ASSERT_TRUE(c);
        for (int i = 0; i < 2000; ++i) {
            TnxValues r{TnxValue::Int(i), TnxValue::Text(QStringLiteral("Místo %1 ").arg(i).repeated(8))};
            ASSERT_EQ(c->Insert(r), nxOK);
        }
    }
    void TearDown() override { SetStoreDamageHandler(nullptr); }

    QString StoreFile() const { return QFileInfo(dir.file(EngineStoreFileName)).canonicalFilePath(); }

    // Overwrites the page that holds the root of the table's rows, as a
    // disk would that gave back another sector's bytes.
    void DamageTheTable()
    {
        // The rows into the file itself, not only its log.
        ASSERT_TRUE(StoreFileExec(dir.path(), "PRAGMA wal_checkpoint(TRUNCATE)"));
        const int root = StoreFileText(dir.path(), "SELECT rootpage FROM sqlite_master WHERE name = 'Places'").toInt();
        ASSERT_GT(root, 1);
        const int pageSize = StoreFileText(dir.path(), "PRAGMA page_size").toInt();
        ASSERT_GT(pageSize, 0);
        QFile f(StoreFile());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(qint64(root - 1) * pageSize));
        ASSERT_EQ(f.write(QByteArray(pageSize, '\x5a')), pageSize);
    }

    // Every record read in the index's order, as a browser does: the first
    // result that is not a record.
    static TnxResult ReadAll(TEngineDatabase& Db)
    {
        std::unique_ptr<TEngineCursor> c;
        if (const TnxResult r = Db.CursorOpen("Places", "", omReadWrite, smShared, 2000, c); r != nxOK)
            return r;
        c->SetToBegin();
        for (;;) {
            if (const TnxResult r = c->Next(); r != nxOK)
                return r;
            TnxValues rec;
            if (const TnxResult r = c->RecordGet(rec, true); r != nxOK)
                return r;
        }
    }

    static QStringList Canonical(const QStringList& Files)
    {
        QStringList out;
        for (const QString& f : Files)
            out << QFileInfo(f).canonicalFilePath();
        return out;
    }

    TempDir dir;
};

TEST_F(DamagedStore, IsToldOnceByItsFileWhileEveryReadStillFails)
{
    QList<TTold> told;
    SetStoreDamageHandler([&](const QStringList& Files, const QString& Why) { told.append({Files, Why}); });
    DamageTheTable();
    auto db = OpenDb(dir.path());
    ASSERT_TRUE(db);
    EXPECT_EQ(ReadAll(*db), nxeCorruptFile) << LastEngineMessage().toStdString();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(Canonical(told[0].Files), QStringList{StoreFile()});
    EXPECT_FALSE(told[0].Why.isEmpty());
    // Met again: the caller hears it, the handler does not.
    EXPECT_EQ(ReadAll(*db), nxeCorruptFile);
    EXPECT_EQ(told.size(), 1);
}

TEST_F(DamagedStore, MetBeforeAHandlerIsToldWhenOneIsSet)
{
    DamageTheTable();
    auto db = OpenDb(dir.path());
    ASSERT_TRUE(db);
    EXPECT_EQ(ReadAll(*db), nxeCorruptFile);
    EXPECT_TRUE(StoreDamageMet());
    QList<TTold> told;
    SetStoreDamageHandler([&](const QStringList& Files, const QString& Why) { told.append({Files, Why}); });
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(Canonical(told[0].Files), QStringList{StoreFile()});
    // The program's end forgets it: the next one is told anew.
    SetStoreDamageHandler(nullptr);
    EXPECT_FALSE(StoreDamageMet());
    SetStoreDamageHandler([&](const QStringList& Files, const QString& Why) { told.append({Files, Why}); });
    EXPECT_EQ(ReadAll(*db), nxeCorruptFile);
    EXPECT_EQ(told.size(), 2);
}

TEST_F(DamagedStore, AWholeStoreTellsNothingWhenItsCallsFail)
{
    QList<TTold> told;
    SetStoreDamageHandler([&](const QStringList& Files, const QString& Why) { told.append({Files, Why}); });
    auto db = OpenDb(dir.path());
    ASSERT_TRUE(db);
    auto c = OpenCursor(*db, "Places");
    ASSERT_TRUE(c);
    TnxValues twice{TnxValue::Int(7), TnxValue::Text(QStringLiteral("znovu"))};
    EXPECT_EQ(c->Insert(twice), nxeKeyViolation);
    std::unique_ptr<TEngineCursor> missing;
    EXPECT_NE(db->CursorOpen("Nothing", "", omReadWrite, smShared, 2000, missing), nxOK);
    EXPECT_EQ(ReadAll(*db), nxeEOF);
    EXPECT_TRUE(told.isEmpty());
    EXPECT_FALSE(StoreDamageMet());
}

} // namespace

} // namespace damagedstoretest
