// The bulk update's run over a store of 20 000 objects on three levels with
// their level databases, compared row by row with a dump of the store's
// tables taken through the SQLite C API: what a selection reaches, and what
// an interrupted run and its undo leave.
#include "DbUpdateWorld.h"

namespace dbupdatestoretest {

using namespace dbupdatetest;

// Levels 1 and 2 may be edited, level 3 may not.
constexpr int PerLevel1 = 8000, PerLevel2 = 8000, PerLevel3 = 4000;

// Every row of a table, keyed by its identifier columns (the other columns
// as text, blobs in hex).
using TDump = QMap<QString, QString>;

class DbUpdateStore : public DbUpdate
{
public:
    // Count objects of Level with their records, in one transaction.
    void Fill(uint16_t Level, int Count)
    {
        const IGrfFilePtr file = OpenFile();
        const IDbFilePtr db = App->PrimaryActiveDatabase(Level, true, false);
        ASSERT_TRUE(file && db);
        const auto table = std::dynamic_pointer_cast<IidaTable>(db->GetDataSource());
        ASSERT_TRUE(table && table->GetDatabase()->TransactionStart(false));
        TidaRecordBuffer rec(db->GetDataSource());
        for (int32_t n = 1; n <= Count; ++n) {
            // Through the file's own writes, so that every stored row is what
            // the file makes of its object (the test point keeps no size).
            ASSERT_TRUE(file->ObjectInsert(Point(Level, 0, n, 2000 + n % 100, 3000 + n / 100, 0), false));
            rec.Set(u("Kind"), 1);
            rec.Set(u("Level"), Level);
            rec.Set(u("Specif"), 0);
            rec.Set(u("Number"), n);
            rec.Set(u("Nazev"), u("úsek"));
            rec.Set(u("Hodnota"), n);
            ASSERT_TRUE(table->RecordAdd(rec.Data())) << table->GetLastErrorText().toStdString();
        }
        ASSERT_TRUE(table->GetDatabase()->TransactionCommit());
    }
    void FillAll()
    {
        Fill(1, PerLevel1);
        Fill(2, PerLevel2);
        Fill(3, PerLevel3);
    }

    static QString Key(uint16_t Level, int32_t Number)
    {
        return QStringLiteral("1/%1/0/%2").arg(Level).arg(Number);
    }

    TDump Dump(const QString& Table)
    {
        TDump out;
        sqlite3* db = nullptr;
        const QByteArray path = (Dir.path() + u("/karbolinex.sqlite")).toUtf8();
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "the store does not open";
            return out;
        }
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = (u("SELECT * FROM \"") + Table + u("\"")).toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db);
            sqlite3_close(db);
            return out;
        }
        const int columns = sqlite3_column_count(stmt);
        QList<int> idColumns;
        for (const char* name : {"Kind", "Level", "Specif", "Number"})
            for (int c = 0; c < columns; ++c)
                if (QString::fromUtf8(sqlite3_column_name(stmt, c)).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    idColumns << c;
        EXPECT_EQ(idColumns.size(), 4) << Table.toStdString();
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList key, rest;
            for (int c = 0; c < columns; ++c) {
                QString text;
                if (sqlite3_column_type(stmt, c) == SQLITE_BLOB)
                    text = QString::fromLatin1(
                        QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, c)), sqlite3_column_bytes(stmt, c))
                            .toHex());
                else if (sqlite3_column_type(stmt, c) != SQLITE_NULL)
                    text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
                else
                    text = u("NULL");
                (idColumns.contains(c) ? key : rest) << text;
            }
            out.insert(key.join(u'/'), rest.join(u'|'));
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return out;
    }
    // The three level databases and the graphic file.
    QMap<QString, TDump> DumpAll()
    {
        QMap<QString, TDump> all;
        for (const QString& t : {Table(1), Table(2), Table(3), grftest::Tbl})
            all.insert(t, Dump(t));
        return all;
    }

    // The dialog with Value typed into the value row of levels 1 and 2.
    std::unique_ptr<TProbeDlg> Prepared(const QString& Value)
    {
        auto dialog = Open(false);
        if (!dialog)
            return nullptr;
        TypeNumber(*dialog, 1, fHodnota, Value);
        dialog->SelectNode(1);
        TypeNumber(*dialog, 2, fHodnota, Value);
        return dialog;
    }
};

TEST_F(DbUpdateStore, ASelectionOverTwoLevelsUpdatesOnlyItsRecords)
{
    FillAll();
    const QMap<QString, TDump> before = DumpAll();
    ASSERT_EQ(before[Table(1)].size(), PerLevel1);
    // The objects and the file's level list.
    ASSERT_EQ(before[grftest::Tbl].size(), PerLevel1 + PerLevel2 + PerLevel3 + 1);
    // Every 100th object of levels 1 and 2, and some of level 3.
    QList<std::pair<uint16_t, int32_t>> chosen;
    for (int32_t n = 100; n <= PerLevel1; n += 100)
        chosen << std::pair{uint16_t(1), n} << std::pair{uint16_t(2), n};
    for (int32_t n = 50; n <= PerLevel3; n += 50)
        chosen << std::pair{uint16_t(3), n};
    Layer->Selection = Selection(chosen);
    auto dialog = Prepared(u("-5"));
    ASSERT_TRUE(dialog);
    // The level without the right to edit is not offered.
    ASSERT_EQ(Levels(*dialog), (QList<uint16_t>{1, 2}));
    dialog->StartBtnClick();
    const QMap<QString, TDump> after = DumpAll();
    for (uint16_t level : {1, 2}) {
        const TDump& was = before[Table(level)];
        const TDump& is = after[Table(level)];
        ASSERT_EQ(is.size(), was.size());
        int changed = 0;
        for (auto it = was.begin(); it != was.end(); ++it) {
            if (is.value(it.key()) != it.value())
                ++changed;
        }
        EXPECT_EQ(changed, PerLevel1 / 100) << level;
        for (int32_t n = 100; n <= PerLevel1; n += 100)
            EXPECT_EQ(Value(level, n, u("Hodnota")).toInt(), -5) << level << "/" << n;
        EXPECT_EQ(Value(level, 99, u("Hodnota")).toInt(), 99) << level;
    }
    EXPECT_EQ(after[Table(3)], before[Table(3)]);
}

TEST_F(DbUpdateStore, WithoutASelectionEveryRecordOfTheChangedLevelsIsWritten)
{
    FillAll();
    const QMap<QString, TDump> before = DumpAll();
    auto dialog = Open(false);
    ASSERT_TRUE(dialog);
    // Only level 2 gets a changed row: level 1 is not read.
    dialog->SelectNode(1);
    TypeNumber(*dialog, 2, fHodnota, u("12"));
    // Each record is gone through once, also across the reading's blocks.
    int calls = 0;
    dialog->OnRecordDone = [&calls](int) { ++calls; };
    dialog->StartBtnClick();
    EXPECT_EQ(calls, PerLevel2);
    const QMap<QString, TDump> after = DumpAll();
    EXPECT_EQ(after[Table(1)], before[Table(1)]);
    EXPECT_EQ(after[Table(3)], before[Table(3)]);
    const TDump was = before[Table(2)], is = after[Table(2)];
    int changed = 0;
    for (auto it = was.begin(); it != was.end(); ++it)
        if (is.value(it.key()) != it.value())
            ++changed;
    EXPECT_EQ(changed, PerLevel2);
    EXPECT_EQ(Value(2, PerLevel2, u("Hodnota")).toInt(), 12);
}

class DbUpdateStoreArchived : public DbUpdateStore
{
public:
    void SetUp() override
    {
        DbUpdateStore::SetUp();
        Archive = std::make_shared<TArchiveMgr>();
        Map->SetArchive(Archive);
        Archive->Activate();
    }
    void TearDown() override
    {
        Map->SetArchive(nullptr);
        DbUpdateStore::TearDown();
    }
    std::shared_ptr<TArchiveMgr> Archive;
};

TEST_F(DbUpdateStoreArchived, AnInterruptHalfWayKeepsWholeRecordsAndItsUndoRestoresTheDump)
{
    FillAll();
    const QMap<QString, TDump> before = DumpAll();
    auto dialog = Prepared(u("44"));
    ASSERT_TRUE(dialog);
    // Half of the records of the two levels: all of level 1, half of level 2.
    constexpr int half = (PerLevel1 + PerLevel2) / 2;
    dialog->OnRecordDone = [](int Done) {
        if (Done == half)
            ProgressInterrupt();
    };
    dialog->StartBtnClick();
    const QMap<QString, TDump> after = DumpAll();
    EXPECT_EQ(after[Table(3)], before[Table(3)]);
    const TDump& grfWas = before[grftest::Tbl];
    const TDump& grfIs = after[grftest::Tbl];
    ASSERT_EQ(grfIs.size(), grfWas.size());
    int written = 0;
    for (uint16_t level : {1, 2}) {
        const int count = level == 1 ? PerLevel1 : PerLevel2;
        for (int32_t n = 1; n <= count; ++n) {
            const QString key = Key(level, n);
            const bool done = level == 1 || n <= half - PerLevel1;
            const bool recordChanged = after[Table(level)].value(key) != before[Table(level)].value(key);
            ASSERT_EQ(recordChanged, done) << key.toStdString() << " "
                                           << Plain().mid(0, 5).join(u'\n').toStdString();
            if (!done) {
                // Untouched: its object as before too.
                ASSERT_EQ(grfIs.value(key), grfWas.value(key)) << key.toStdString();
                continue;
            }
            ++written;
            // Level 1 takes its style from the record: no record without it.
            if (level == 1) {
                ASSERT_NE(grfIs.value(key), grfWas.value(key)) << key.toStdString();
            }
        }
    }
    EXPECT_EQ(written, half);
    EXPECT_EQ(Obj(1, PerLevel1)->GetStyle(1), u("S44"));
    ASSERT_TRUE(Archive->CanUndo());
    // One step of exactly the records written, each once.
    EXPECT_EQ(Archive->UndoCaption(), TDbUpdateDlg::UndoCaption + u(" - %1 obj., %1 zázn.").arg(half));
    Archive->Undo();
    EXPECT_FALSE(Archive->CanUndo());
    const QMap<QString, TDump> undone = DumpAll();
    for (const QString& t : before.keys()) {
        const TDump& was = before[t];
        const TDump& is = undone[t];
        EXPECT_EQ(is.size(), was.size()) << t.toStdString();
        int differing = 0;
        QString example;
        for (auto it = was.begin(); it != was.end(); ++it)
            if (is.value(it.key()) != it.value()) {
                if (example.isEmpty())
                    example = it.key() + u("\n") + it.value() + u("\n") + is.value(it.key());
                ++differing;
            }
        EXPECT_EQ(differing, 0) << t.toStdString() << "\n" << example.toStdString();
    }
}

} // namespace dbupdatestoretest
