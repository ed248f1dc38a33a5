// Blobs linked to outside files, and batches cut off by their size, whole
// and as the store holds them.
#include "EngineTestSupport.h"
#include "platform/engine/SqlLiterals.h"
#include "platform/engine/SqlQuery.h"

#include <QDir>
#include <QFile>

namespace blobtest {

namespace {

class BlobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = OpenDb(dir.path());
        TnxDictionary d;
        d.Fields = {Fld("Id", nxtAutoInc), Fld("Data", nxtBlob)};
        d.Indexes = {Idx("PK", {Key("Id")}, true)};
        d.DefaultIndex = 1;
        ASSERT_EQ(db->TableBuild(false, "Docs", "", d), nxOK) << LastEngineMessage().toStdString();
        cur = OpenCursor(*db, "Docs");
    }
    void Add(const TnxValue& data, TnxResult expected = nxOK)
    {
        TnxValues r{TnxValue(), data};
        ASSERT_EQ(cur->Insert(r), expected) << LastEngineMessage().toStdString();
    }
    QString Write(const QString& name, const QByteArray& content)
    {
        QFile f(dir.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    }
    TnxResult ReadFirst(TnxValues& r, bool withBlobs)
    {
        cur->SetToBegin();
        if (TnxResult e = cur->Next())
            return e;
        return cur->RecordGet(r, withBlobs);
    }

    // The blobs of one stored batch from the beginning.
    TnxResult StoredBatch(int Max, QList<QByteArray>& Blobs, bool& AtEnd, qint64 MaxBytes = 0)
    {
        Blobs.clear();
        cur->SetToBegin();
        int count = 0;
        return cur->ReadBatchStored(
            Max, true,
            [&](const TnxStoredRow& Row) {
                int size = 0;
                const char* p = Row.Bytes(1, size);
                Blobs << QByteArray(p, size);
            },
            count, AtEnd, MaxBytes);
    }

    karbo::test::TempDir dir;
    std::shared_ptr<TEngineDatabase> db;
    std::unique_ptr<TEngineCursor> cur;
};

TEST_F(BlobTest, ALinkedBlobReadsAsItsFileWhichStaysOutsideTheStore)
{
    const QByteArray content(300000, 'L');
    const QString file = Write("linked.bin", content);
    Add(TnxValue::Text(file));
    TnxValues r;
    ASSERT_EQ(ReadFirst(r, true), nxOK) << LastEngineMessage().toStdString();
    EXPECT_EQ(r[1].AsBytes(), content);
    ASSERT_EQ(ReadFirst(r, false), nxOK);
    EXPECT_EQ(r[1].AsInt(), 1) << "marked as holding a blob";
    // Only the link is stored: the file's content is read at every read.
    EXPECT_LT(QFileInfo(dir.file(EngineStoreFileName)).size() + QFileInfo(dir.file(EngineStoreFileName + "-wal")).size(),
              qint64(content.size()));
    Write("linked.bin", "nové");
    ASSERT_EQ(ReadFirst(r, true), nxOK);
    EXPECT_EQ(r[1].AsBytes(), QByteArray("nové"));
    // The result of a statement reads it the same way.
    std::unique_ptr<TEngineSqlQuery> q;
    ASSERT_EQ(TEngineSqlQuery::Prepare(db, "SELECT \"Data\" FROM \"Docs\"", 5000, q), nxOK);
    ASSERT_EQ(q->Execute(), nxOK) << LastEngineMessage().toStdString();
    ASSERT_EQ(q->Next(), nxOK);
    ASSERT_EQ(q->RecordGet(r), nxOK);
    EXPECT_EQ(r[0].AsBytes(), QByteArray("nové"));
}

TEST_F(BlobTest, AMissingLinkedFileIsAnErrorNamingTheFile)
{
    const QString file = Write("gone.bin", "obsah");
    Add(TnxValue::Text(file));
    ASSERT_TRUE(QFile::remove(file));
    TnxValues r;
    EXPECT_EQ(ReadFirst(r, true), nxeNoSuchFile);
    EXPECT_TRUE(LastEngineMessage().contains(file)) << LastEngineMessage().toStdString();
    cur->SetToBegin();
    std::vector<TnxValues> batch;
    bool atEnd = false;
    EXPECT_EQ(cur->ReadBatch(10, true, true, batch, atEnd), nxeNoSuchFile);
    // Without the blob's content the record reads as ever.
    EXPECT_EQ(ReadFirst(r, false), nxOK);
    std::unique_ptr<TEngineSqlQuery> q;
    ASSERT_EQ(TEngineSqlQuery::Prepare(db, "SELECT \"Data\" FROM \"Docs\"", 5000, q), nxOK);
    ASSERT_EQ(q->Execute(), nxOK);
    ASSERT_EQ(q->Next(), nxOK) << "moving needs no content";
    EXPECT_EQ(q->RecordGet(r), nxeNoSuchFile);
}

TEST_F(BlobTest, ALinkIsKeptAbsoluteAndNeedsAName)
{
    Write("rel.bin", "relativní");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    Add(TnxValue::Text("rel.bin"));
    QDir::setCurrent(before);
    TnxValues r;
    ASSERT_EQ(ReadFirst(r, true), nxOK) << LastEngineMessage().toStdString();
    EXPECT_EQ(r[1].AsBytes(), QByteArray("relativní"));
    Add(TnxValue::Text(" "), nxeInvalidParameter);
}

// A link is kept as bytes behind a marker of its own (what a store that
// knows nothing of SQLite's loose typing can hold in a blob column), and a
// link that an older store kept as the file's name in text still reads.
TEST_F(BlobTest, ALinkIsStoredAsMarkedBytesAndAnOlderTextLinkStillReads)
{
    const QString file = Write("linked.bin", "obsah");
    Add(TnxValue::Text(file));
    auto rows = [&](const QString& sql) {
        std::unique_ptr<TEngineSqlQuery> q;
        EXPECT_EQ(TEngineSqlQuery::Prepare(db, sql, 5000, q), nxOK) << LastEngineMessage().toStdString();
        EXPECT_EQ(q->Execute(), nxOK) << LastEngineMessage().toStdString();
        return q;
    };
    {
        auto q = rows("SELECT typeof(\"Data\"), hex(\"Data\") FROM \"Docs\"");
        ASSERT_EQ(q->Next(), nxOK);
        TnxValues r;
        ASSERT_EQ(q->RecordGet(r), nxOK);
        EXPECT_EQ(r[0].AsText(), "blob");
        EXPECT_EQ(QByteArray::fromHex(r[1].AsText().toLatin1()), QByteArray("\0nx$link\0", 9) + file.toUtf8());
    }
    rows(QStringLiteral("UPDATE \"Docs\" SET \"Data\" = ") + SqlQuotedStr(Write("older.bin", "starší")));
    TnxValues r;
    ASSERT_EQ(ReadFirst(r, true), nxOK) << LastEngineMessage().toStdString();
    EXPECT_EQ(r[1].AsBytes(), QByteArray("starší"));
    // Content that only begins like the marker, without a name, is content.
    const QByteArray bare("\0nx$link\0", 9);
    Add(TnxValue::Bytes(bare));
    cur->SetToEnd();
    ASSERT_EQ(cur->Prior(), nxOK);
    ASSERT_EQ(cur->RecordGet(r, true), nxOK);
    EXPECT_EQ(r[1].AsBytes(), bare);
}

// Batches with a size limit: the batch sizes until the end, for a table of
// records with blobs of the given sizes.
struct TBatchCase
{
    std::vector<int> BlobSizes;
    int Max;
    qint64 Limit;
    bool WithBlobs;
    bool Forward;
    std::vector<size_t> Batches;
};

void PrintTo(const TBatchCase& c, std::ostream* os)
{
    *os << c.BlobSizes.size() << "rows_max" << c.Max << "_limit" << c.Limit << (c.WithBlobs ? "_blobs" : "")
        << (c.Forward ? "_forward" : "_backward");
}

class BatchLimit : public BlobTest, public ::testing::WithParamInterface<TBatchCase>
{
protected:
    void Fill()
    {
        std::vector<TnxValues> recs;
        for (int size : GetParam().BlobSizes)
            recs.push_back({TnxValue(), TnxValue::Bytes(QByteArray(size, 'b'))});
        ASSERT_EQ(cur->InsertBatch(recs), nxOK);
    }
};

TEST_P(BatchLimit, TableCursorsAndResultSetsCutBatchesBySize)
{
    const TBatchCase& k = GetParam();
    Fill();
    std::vector<size_t> sizes;
    std::vector<TnxValues> recs;
    bool atEnd = false;
    k.Forward ? cur->SetToBegin() : cur->SetToEnd();
    qint64 first = k.Forward ? 1 : qint64(k.BlobSizes.size());
    while (!atEnd && sizes.size() < 20) {
        ASSERT_EQ(cur->ReadBatch(k.Max, k.Forward, k.WithBlobs, recs, atEnd, k.Limit), nxOK);
        sizes.push_back(recs.size());
        // Batches follow each other without gap or overlap.
        EXPECT_EQ(recs.front()[0].AsInt(), first);
        first = recs.back()[0].AsInt() + (k.Forward ? 1 : -1);
    }
    EXPECT_EQ(sizes, k.Batches);
    if (!k.WithBlobs)
        return;
    // A result set's batches are cut the same way.
    std::unique_ptr<TEngineSqlQuery> q;
    ASSERT_EQ(TEngineSqlQuery::Prepare(db, "SELECT * FROM \"Docs\" ORDER BY \"Id\"", 5000, q), nxOK);
    ASSERT_EQ(q->Execute(), nxOK) << LastEngineMessage().toStdString();
    k.Forward ? q->SetToBegin() : q->SetToEnd();
    sizes.clear();
    atEnd = false;
    while (!atEnd && sizes.size() < 20) {
        ASSERT_EQ(q->ReadBatch(k.Max, k.Forward, recs, atEnd, k.Limit), nxOK);
        sizes.push_back(recs.size());
    }
    EXPECT_EQ(sizes, k.Batches);
}

const std::vector<int> Fifteen(15, 100000);

// 100000 bytes of blob make a record of 100020 bytes: ten hold less than
// 1 MiB, the eleventh fills it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchLimit,
    ::testing::Values(TBatchCase{Fifteen, 100, 1048576, true, true, {11, 4}},
                      TBatchCase{Fifteen, 100, 1048576, true, false, {11, 4}},
                      TBatchCase{Fifteen, 100, 1048576, false, true, {15}},
                      TBatchCase{Fifteen, 100, 0, true, true, {15}},
                      TBatchCase{Fifteen, 5, 1048576, true, true, {5, 5, 5}},
                      TBatchCase{{2 * 1048576, 10, 10}, 100, 1048576, true, true, {1, 2}}));

TEST_F(BlobTest, AStoredBatchHandsALinkedBlobAsItsFile)
{
    Add(TnxValue::Bytes("vlastní"));
    Add(TnxValue::Text(Write("linked.bin", "obsah souboru")));
    Add(TnxValue::Bytes("poslední"));
    QList<QByteArray> blobs;
    bool atEnd = false;
    ASSERT_EQ(StoredBatch(10, blobs, atEnd), nxOK) << LastEngineMessage().toStdString();
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(blobs, (QList<QByteArray>{"vlastní", "obsah souboru", "poslední"}));
}

TEST_F(BlobTest, AStoredBatchFailsOnAMissingLinkedFile)
{
    Add(TnxValue::Bytes("vlastní"));
    const QString file = Write("gone.bin", "x");
    Add(TnxValue::Text(file));
    QFile::remove(file);
    QList<QByteArray> blobs;
    bool atEnd = false;
    EXPECT_EQ(StoredBatch(10, blobs, atEnd), nxeNoSuchFile);
    EXPECT_TRUE(LastEngineMessage().contains(QStringLiteral("gone.bin")));
}

TEST_F(BlobTest, AStoredBatchEndsAtItsSizeAndHoldsAtLeastOneRecord)
{
    for (int i = 0; i < 5; ++i)
        Add(TnxValue::Bytes(QByteArray(1000, char('a' + i))));
    QList<QByteArray> blobs;
    bool atEnd = true;
    // The limit is reached with the second record, which still belongs.
    ASSERT_EQ(StoredBatch(10, blobs, atEnd, 1500), nxOK);
    EXPECT_EQ(blobs.size(), 2);
    EXPECT_FALSE(atEnd);
    // Below one record's size the batch holds that one.
    ASSERT_EQ(StoredBatch(10, blobs, atEnd, 10), nxOK);
    ASSERT_EQ(blobs.size(), 1);
    EXPECT_EQ(blobs[0], QByteArray(1000, 'a'));
    EXPECT_FALSE(atEnd);
    // Without a limit all five, and the end is told.
    ASSERT_EQ(StoredBatch(10, blobs, atEnd), nxOK);
    EXPECT_EQ(blobs.size(), 5);
    EXPECT_TRUE(atEnd);
}

} // namespace

} // namespace blobtest
