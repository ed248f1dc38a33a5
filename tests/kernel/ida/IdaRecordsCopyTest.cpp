// Adding another table's records inside the store stores exactly what
// reading them into records and adding those stores, odd values written by
// SQL included (NULLs, numbers beyond their field, text in a number field,
// blobs, texts longer than their field); a copy the target refuses, or a
// layout the copy cannot carry, changes nothing and leaves it to the caller.
#include "NxFixture.h"
#include "kernel/ida/IdaRecordsCopy.h"

namespace idarecordscopytest {

namespace {

using nxtest::NxFixture;

const TidaFields OddFields = MakeIdaFields({
    TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
    TidaField::Make("Small", "", idaInt16, 0, fmData, "Malé"),
    TidaField::Make("Tiny", "", idaInt8, 0, fmData, "Drobné"),
    TidaField::Make("Octet", "", idaByte, 0, fmData, "Bajt"),
    TidaField::Make("Word", "", idaWord16, 0, fmData, "Slovo"),
    TidaField::Make("DWord", "", idaWord32, 0, fmData, "Dvojslovo"),
    TidaField::Make("Big", "", idaInt64, 0, fmData, "Velké"),
    TidaField::Make("Flag", "", idaBoolean, 0, fmData, "Příznak"),
    TidaField::Make("Amount", "", idaDouble, 0, fmData, "Částka"),
    TidaField::Make("Name", "", idaUniString, 12, fmData, "Jméno"),
    TidaField::Make("Code", "", idaAnsiString, 6, fmData, "Kód"),
    TidaField::Make("Day", "", idaDate, 0, fmData, "Den"),
    TidaField::Make("At", "", idaDateTime, 0, fmData, "Okamžik"),
});
const TidaIndices OddIndices = MakeIdaIndices({TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false)});
const QString Columns = QStringLiteral("Id, Small, Tiny, Octet, Word, DWord, Big, Flag, Amount, Name, Code, Day, At");

class IdaRecordsCopy : public NxFixture
{
protected:
    IidaTablePtr Table(const QString& Name, const TidaFields& Fields = OddFields)
    {
        IidaTablePtr t = Mgr->TableOpen(QStringLiteral("Local"), QStringLiteral("Data"), Name, QString(), Fields,
                                        OddIndices, TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
        EXPECT_TRUE(t) << Mgr->GetLastErrorText().toStdString();
        return t;
    }
    bool Sql(const QString& Text)
    {
        const bool ok = bool(Mgr->ExecQuery(QStringLiteral("Local"), QStringLiteral("Data"), QString(), Text, 0));
        EXPECT_TRUE(ok) << Mgr->GetLastErrorText().toStdString() << " in " << Text.toStdString();
        return ok;
    }
    // Every stored value of the table with its storage class, by number.
    QStringList Stored(const QString& Name)
    {
        QStringList quoted;
        for (const QString& c : Columns.split(QStringLiteral(", ")))
            quoted << QStringLiteral("typeof(%1) || ':' || quote(%1)").arg(c);
        IidaQueryPtr q = Mgr->ExecQuery(QStringLiteral("Local"), QStringLiteral("Data"), QString(),
                                        QStringLiteral("SELECT %1 AS Row FROM %2 ORDER BY Id")
                                            .arg(quoted.join(QStringLiteral(" || ' ' || ")), Name),
                                        0);
        QStringList rows;
        if (!q) {
            ADD_FAILURE() << Mgr->GetLastErrorText().toStdString();
            return rows;
        }
        Rec r(q);
        for (bool more = q->First(); more; more = q->Next())
            if (q->RecordRead(r.data(), false))
                rows << q->GetValue(r.data(), QStringLiteral("Row")).toString();
        return rows;
    }
    // Source's records added to Target by reading them and adding them, in
    // batches of Batch.
    void ReadAndAdd(const IidaTablePtr& Source, const IidaTablePtr& Target, int Batch)
    {
        const int size = Source->GetRecordSize();
        std::vector<char> block(size_t(size) * size_t(Batch), 0);
        ASSERT_TRUE(Source->First());
        for (int guard = 0; guard < 100; ++guard) {
            int read = 0;
            Source->RecordsRead(block.data(), Batch, read, true, rdForward);
            if (read <= 0)
                break;
            ASSERT_TRUE(Target->RecordsAdd(block.data(), read)) << Target->GetLastErrorText().toStdString();
            for (int i = 0; i < read; ++i)
                Source->RecordNull(block.data() + size_t(size) * size_t(i));
        }
    }
    // Odd values, as SQL may leave them in a store: all NULL; beyond their
    // fields; negative into unsigned fields; text, real and blob into number
    // fields; a blob and a number into text fields; and plain records.
    void FillOdd()
    {
        Sql(QStringLiteral("INSERT INTO Src (%1) VALUES "
                           "(NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
                           "(2, 40000, 300, 300, 70000, 5000000000, 9000000000000, 5, 1.25, "
                           "'Příliš dlouhé jméno', 'ABCDEFGH', 0, 0), "
                           "(3, -40000, -200, -1, -1, -1, -9, 0, -0.5, '', '', -3, -0.25), "
                           "(4, 2.5, 'abc', X'01', 1.75, 'x', 'zz', 'ne', 'abc', X'4142', 12, 'abc', X'00'), "
                           "(5, 7, 7, 7, 7, 7, 7, -1, 1e300, 'ščřžýáíé', 'žluť', 45000.75, 45000.75)")
                .arg(Columns));
        Sql(QStringLiteral("INSERT INTO Src (%1) WITH RECURSIVE c(x) AS (SELECT 10 UNION ALL SELECT x + 1 FROM c "
                           "WHERE x < 30) SELECT x, x, x, x, x, x, x, x % 2, x / 4.0, 'Položka ' || x, 'K' || x, "
                           "44000 + x, 44000.5 + x FROM c")
                .arg(Columns));
    }
};

TEST_F(IdaRecordsCopy, StoresWhatReadingAndAddingStores)
{
    if (EngineStoreIsServer())
        GTEST_SKIP() << "values beside their column's type, as only SQLite stores them";
    IidaTablePtr src = Table(QStringLiteral("Src"));
    IidaTablePtr byCopy = Table(QStringLiteral("ByCopy"));
    IidaTablePtr byRecords = Table(QStringLiteral("ByRecords"));
    ASSERT_TRUE(src && byCopy && byRecords);
    FillOdd();
    src->SetActiveIndex(QStringLiteral("ById"));
    ReadAndAdd(src, byRecords, 4);

    ASSERT_TRUE(src->First());
    int total = 0, batches = 0;
    for (int guard = 0; guard < 100; ++guard) {
        int read = -1;
        ASSERT_TRUE(IdaRecordsAddFrom(*byCopy, *src, 4, read)) << byCopy->GetLastErrorText().toStdString();
        if (read == 0)
            break;
        EXPECT_LE(read, 4);
        total += read;
        ++batches;
    }
    EXPECT_EQ(total, 26);
    EXPECT_EQ(batches, 7);

    const QStringList expected = Stored(QStringLiteral("ByRecords"));
    ASSERT_EQ(expected.size(), 26);
    EXPECT_EQ(Stored(QStringLiteral("ByCopy")), expected);
    // The comparison is not between two copies of the odd values.
    EXPECT_NE(Stored(QStringLiteral("Src")), expected);
    EXPECT_TRUE(expected[0].startsWith(QStringLiteral("integer:0 integer:0 integer:0 integer:0"))) << expected[0].toStdString();
    EXPECT_TRUE(expected[1].contains(QStringLiteral("text:'Příliš dlouh'"))) << expected[1].toStdString();
    EXPECT_TRUE(expected[1].contains(QStringLiteral("integer:-25536 integer:44 integer:44 integer:4464 "
                                                    "integer:705032704 integer:9000000000000 integer:1")))
        << expected[1].toStdString();
    // A day or moment of 0 is none.
    EXPECT_TRUE(expected[1].endsWith(QStringLiteral("null:NULL null:NULL"))) << expected[1].toStdString();
    EXPECT_TRUE(expected[4].endsWith(QStringLiteral("integer:45000 real:45000.75"))) << expected[4].toStdString();
}

// A key the target holds already makes the copy of that batch fail whole:
// the target keeps its records, the source its position, and reading and
// adding go on from there.
TEST_F(IdaRecordsCopy, ARefusedCopyLeavesBothAsTheyWere)
{
    IidaTablePtr src = Table(QStringLiteral("Src"));
    IidaTablePtr sel = Table(QStringLiteral("Sel"));
    ASSERT_TRUE(src && sel);
    Sql(QStringLiteral("INSERT INTO Src (Id, Name) VALUES (1, 'a'), (2, 'b'), (3, 'c'), (4, 'd'), (5, 'e')"));
    Sql(QStringLiteral("INSERT INTO Sel (Id, Name) VALUES (2, 'jiné')"));
    src->SetActiveIndex(QStringLiteral("ById"));
    ASSERT_TRUE(src->First());
    int read = -1;
    EXPECT_FALSE(IdaRecordsAddFrom(*sel, *src, 3, read));
    EXPECT_EQ(read, 0);
    EXPECT_EQ(sel->GetRecordCount(), 1);
    const int size = src->GetRecordSize();
    std::vector<char> block(size_t(size) * 3, 0);
    src->RecordsRead(block.data(), 3, read, false, rdForward);
    ASSERT_EQ(read, 3);
    EXPECT_EQ(src->GetValue(block.data(), QStringLiteral("Id")).toInt(), 1);
    for (int i = 0; i < read; ++i)
        src->RecordNull(block.data() + size_t(size) * size_t(i));
    // The next batch has no key of the target: it goes.
    ASSERT_TRUE(IdaRecordsAddFrom(*sel, *src, 3, read)) << sel->GetLastErrorText().toStdString();
    EXPECT_EQ(read, 2);
    EXPECT_EQ(sel->GetRecordCount(), 3);
    ASSERT_TRUE(IdaRecordsAddFrom(*sel, *src, 3, read));
    EXPECT_EQ(read, 0);
}

// A field the copy cannot carry (a time of day) or another layout leaves the work
// to the caller before anything moves.
TEST_F(IdaRecordsCopy, LayoutsItCannotCarryAreLeftToTheCaller)
{
    TidaFields timed = OddFields;
    timed.append(TidaField::Make("Hour", "", idaTime, 0, fmData, "Čas"));
    IidaTablePtr src = Table(QStringLiteral("Timed"), timed);
    IidaTablePtr same = Table(QStringLiteral("TimedCopy"), timed);
    IidaTablePtr other = Table(QStringLiteral("Other"));
    ASSERT_TRUE(src && same && other);
    Sql(QStringLiteral("INSERT INTO Timed (Id, Name) VALUES (1, 'a'), (2, 'b')"));
    src->SetActiveIndex(QStringLiteral("ById"));
    ASSERT_TRUE(src->First());
    int read = -1;
    EXPECT_FALSE(IdaRecordsAddFrom(*same, *src, 5, read));
    EXPECT_FALSE(IdaRecordsAddFrom(*other, *src, 5, read));
    EXPECT_EQ(same->GetRecordCount(), 0);
    EXPECT_EQ(other->GetRecordCount(), 0);
    const int size = src->GetRecordSize();
    std::vector<char> block(size_t(size) * 5, 0);
    src->RecordsRead(block.data(), 5, read, false, rdForward);
    EXPECT_EQ(read, 2);
    for (int i = 0; i < read; ++i)
        src->RecordNull(block.data() + size_t(size) * size_t(i));
}

} // namespace

} // namespace idarecordscopytest
