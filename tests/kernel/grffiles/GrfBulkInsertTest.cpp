// Objects inserted together: the very rows, spatial index entries,
// statistics and archive records that inserting them one after the other
// stores, and nothing at all when one of them cannot be written.
#include "GrfFixture.h"

#include "kernel/grffiles/GrfSpatialIndex.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/objects/GrfRoutines.h"
#include "platform/engine/Engine.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace grfbulkinserttest {

using namespace grftest;

namespace {

// Writes one set of 120 points twice, through separate ObjectInsert calls and through one
// ObjectsInsert call, and compares what each way left behind. StoredRows reads the rows through an
// SQLite connection of its own, IndexRows asks the file's table for its index rows, and
// ArchivedSince cuts out the archive records added after a noted position. Archive collects the
// records of both files in one list, so a test notes its size before each step it wants to tell
// apart. Later tests put batches inside an outer transaction and feed in batches that have to be
// refused whole.
class GrfBulkInsert : public GrfFixture
{
protected:
    // Points of two levels and specif codes, of several sizes, one with an
    // expiry and a history of its own, fresh for every write.
    static QList<IMapObjectPtr> Objects()
    {
        QList<IMapObjectPtr> out;
        for (int i = 1; i <= 120; ++i) {
            // Identifier, place and size follow from i: for 7 the level is 11, the specif code 1,
            // the point lies at 1022.75, 2073.5 and the size is 3.5. The running number i keeps
            // the identifiers unique.
            auto p = Point(uint16_t(i % 3 == 0 ? 12 : 11), i % 2, i, 1000 + i * 3.25, 2000 + (i % 17) * 10.5,
                           0.5 + (i % 4));
            if (i == 7) {
                p->SetExpireTime(46000.5);
                p->SetHistory(THistoryRec{45001.5, 8, 45002.5, 9});
            }
            out << p;
        }
        return out;
    }

    // Every stored row of the table, column by column, exactly as SQLite
    // holds it (its type and bytes), in the order of the rows.
    QStringList StoredRows(const QString& Table)
    {
        QStringList rows;
        sqlite3* db = nullptr;
        const QByteArray path = QFile::encodeName(QDir(Dir.path()).filePath(EngineStoreFileName));
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "the store does not open";
            sqlite3_close(db);
            return rows;
        }
        sqlite3_stmt* s = nullptr;
        const QByteArray sql = "SELECT * FROM \"" + Table.toUtf8() + "\" ORDER BY 1";
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW) {
                QStringList cols;
                for (int c = 0; c < sqlite3_column_count(s); ++c) {
                    // The type is taken before the blob is asked for, because reading a number as
                    // a blob converts it and leaves the type undefined. An integer 7 gives "1:37",
                    // its text in hex, and a NULL gives "5:".
                    const int type = sqlite3_column_type(s, c);
                    const QByteArray bytes(static_cast<const char*>(sqlite3_column_blob(s, c)),
                                           sqlite3_column_bytes(s, c));
                    cols << QString::number(type) + u':' + QString::fromLatin1(bytes.toHex());
                }
                rows << cols.join(u' ');
            }
        else
            ADD_FAILURE() << sqlite3_errmsg(db);
        sqlite3_finalize(s);
        sqlite3_close(db);
        return rows;
    }

    // An entry becomes its numbers joined by spaces, in the order the table yields them, so
    // comparing two files compares that order too. A data source that is no IidaTable fails the
    // check before the pointer is followed and gives an empty list.
    static QStringList IndexRows(const IGrfFilePtr& File)
    {
        TidaSpatialIndexRows rows;
        const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
        EXPECT_TRUE(table && GrfRectIndexRows(*table, rows));
        QStringList out;
        for (const auto& r : rows) {
            QStringList v;
            for (const qint64 x : r)
                v << QString::number(x);
            out << v.join(u' ');
        }
        return out;
    }

    // Gives one line per record: identifier, object name, 1 or 0 for an old record being there,
    // and the text of the new one. The old record counts by its presence alone. From equal to the
    // present size gives an empty list.
    QStringList ArchivedSince(qsizetype From)
    {
        QStringList out;
        for (qsizetype k = From; k < Archive->Objs.size(); ++k) {
            const TArchivedObj& a = Archive->Objs[k];
            out << GrfIdtToStr(a.Idt) + u' ' + a.ObjectName + u' ' + QString::number(a.OldRec.has_value()) + u' ' +
                       QString::fromStdString(a.NewRec ? RecText(*a.NewRec) : std::string());
        }
        return out;
    }
};

TEST_F(GrfBulkInsert, StoresWhatInsertingTheObjectsOneByOneStores)
{
    // The statistics carry the time they were written at.
    TScopedClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 30), QTimeZone::utc()));
    const IGrfFilePtr single = OpenFile(QStringLiteral("Single"));
    const IGrfFilePtr together = OpenFile(QStringLiteral("Together"));
    ASSERT_TRUE(single && together);
    const qsizetype start = Archive->Objs.size();
    for (const IMapObjectPtr& o : Objects())
        ASSERT_TRUE(single->ObjectInsert(o, true));
    const QStringList archivedSingly = ArchivedSince(start);
    const qsizetype middle = Archive->Objs.size();
    ASSERT_TRUE(together->ObjectsInsert(Objects(), true)) << together->GetLastErrorStr().toStdString();

    const QStringList rows = StoredRows(QStringLiteral("Single"));
    ASSERT_EQ(rows.size(), 120);
    EXPECT_EQ(StoredRows(QStringLiteral("Together")), rows);
    // The stamp of the write: the server's time and the logged-in user.
    const IMapObjectPtr seventh = together->ObjectRead(TGrfIdt::Make(1, 11, 1, 7));
    ASSERT_TRUE(seventh);
    // Point 7 came with 45002.5 as its later time; the write replaced that by its own, while the
    // creation time 45001.5 it brought was kept.
    EXPECT_EQ(seventh->GetUpdateTime(), 45000.25);
    EXPECT_EQ(seventh->GetCreationTime(), 45001.5);
    EXPECT_EQ(IndexRows(together), IndexRows(single));
    EXPECT_EQ(IndexRows(together).size(), 120);
    EXPECT_EQ(StoredSystemInfo(together), StoredSystemInfo(single));
    EXPECT_EQ(together->GetSystemInfo()->GetGlobalCount(), 120);
    EXPECT_EQ(ArchivedSince(middle), archivedSingly);
    EXPECT_EQ(archivedSingly.size(), 120);
}

TEST_F(GrfBulkInsert, InsideTheCallersTransactionTheRowsCommitWithIt)
{
    const IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource());
    {
        TWriteTransaction transaction(table);
        ASSERT_TRUE(transaction.Started());
        // Points 1 to 60 go in here and 61 to 120 with the next call. Both batches join the open
        // transaction, and the second adds to the statistics of the first, which gives 120.
        ASSERT_TRUE(file->ObjectsInsert(Objects().mid(0, 60), true));
        ASSERT_TRUE(file->ObjectsInsert(Objects().mid(60), true));
        ASSERT_TRUE(transaction.Commit());
    }
    EXPECT_EQ(StoredRows(grftest::Tbl).size(), 120);
    EXPECT_EQ(file->GetSystemInfo()->GetGlobalCount(), 120);
    {
        TWriteTransaction rolledBack(table);
        ASSERT_TRUE(rolledBack.Started());
        // Specif code 5 is used by none of the 120 points, so this insert succeeds. With no
        // Commit, the end of the scope takes back both rows, and the file's count has to return to
        // 120 with them.
        QList<IMapObjectPtr> more{Point(11, 5, 1), Point(11, 5, 2)};
        ASSERT_TRUE(file->ObjectsInsert(more, true));
    }
    EXPECT_EQ(StoredRows(grftest::Tbl).size(), 120);
    EXPECT_EQ(file->GetSystemInfo()->GetGlobalCount(), 120);
}

// The batch is a function so that its points are built while the test runs, after the fixture is
// set up, and not when the suite is registered.
struct TRefusedCase
{
    const char* Name;
    // The batch written after the point 1/11/0/1 is stored.
    std::function<QList<IMapObjectPtr>()> Batch;
};

void PrintTo(const TRefusedCase& c, std::ostream* os) { *os << c.Name; }

class GrfBulkRefused : public GrfBulkInsert, public testing::WithParamInterface<TRefusedCase>
{
};

TEST_P(GrfBulkRefused, LeavesNoRowNoStatisticsAndNoArchiveRecord)
{
    const IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    // This row makes the state to be kept non-empty, and it is the one the StoredAlready batch
    // collides with.
    ASSERT_TRUE(file->ObjectInsert(GrfFixture::Point(11, 0, 1), true));
    const QStringList rows = StoredRows(grftest::Tbl);
    const QByteArray info = StoredSystemInfo(file);
    const qsizetype archived = Archive->Objs.size();
    EXPECT_FALSE(file->ObjectsInsert(GetParam().Batch(), true));
    EXPECT_FALSE(file->GetLastErrorStr().isEmpty());
    EXPECT_EQ(StoredRows(grftest::Tbl), rows);
    EXPECT_EQ(StoredSystemInfo(file), info);
    EXPECT_EQ(file->GetSystemInfo()->GetGlobalCount(), 1);
    EXPECT_EQ(Archive->Objs.size(), archived);
    EXPECT_EQ(IndexRows(file).size(), 1);
    // The file goes on writing.
    EXPECT_TRUE(file->ObjectsInsert({GrfFixture::Point(11, 0, 50)}, true));
    EXPECT_EQ(StoredRows(grftest::Tbl).size(), 2);
}

// Each batch starts with the good point 11/0/2, so the refusal comes when something could already
// have been written. StoredAlready has a good point after the bad one as well.
INSTANTIATE_TEST_SUITE_P(
    Batches, GrfBulkRefused,
    testing::Values(
        TRefusedCase{"StoredAlready",
                     [] { return QList<IMapObjectPtr>{GrfFixture::Point(11, 0, 2), GrfFixture::Point(11, 0, 1), GrfFixture::Point(11, 0, 3)}; }},
        TRefusedCase{"TwiceInTheBatch",
                     [] { return QList<IMapObjectPtr>{GrfFixture::Point(11, 0, 2), GrfFixture::Point(11, 0, 3), GrfFixture::Point(11, 0, 2)}; }},
        TRefusedCase{"NegativeCoordinate",
                     [] { return QList<IMapObjectPtr>{GrfFixture::Point(11, 0, 2), GrfFixture::Point(11, 0, 3, -5, 2000)}; }},
        TRefusedCase{"WithoutIdentifier",
                     [] {
                         auto p = GrfFixture::Point(11, 0, 3);
                         p->SetIdt(TGrfIdt());
                         return QList<IMapObjectPtr>{GrfFixture::Point(11, 0, 2), p};
                     }}),
    [](const testing::TestParamInfo<TRefusedCase>& I) { return std::string(I.param.Name); });

} // namespace

} // namespace grfbulkinserttest
