// Rows added as values (IdaRecordsAddValues) and rows read as the store holds
// them (TIdaFile::ReadRecordsStored with IdaStoredFieldValue): on a real
// store file each gives what the record buffers give, for every column type,
// NULLs and values that their fields convert, cut or refuse.
#include "NxFixture.h"
#include "kernel/ida/IdaDataSource.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaStoredRow.h"
#include "kernel/ida/IdaValuesAdd.h"
#include "kernel/ida/IdaStreams.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace idavaluesaddtest {

using namespace nxtest;

namespace {

// A field of every type the records hold, one calculated among them.
const TidaFields EveryFields = MakeIdaFields({
    TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
    TidaField::Make("B", "", idaBoolean, 0, fmData, "B"),
    TidaField::Make("U8", "", idaByte, 0, fmData, "U8"),
    TidaField::Make("U16", "", idaWord16, 0, fmData, "U16"),
    TidaField::Make("U32", "", idaWord32, 0, fmData, "U32"),
    TidaField::Make("I8", "", idaInt8, 0, fmData, "I8"),
    TidaField::Make("I16", "", idaInt16, 0, fmData, "I16"),
    TidaField::Make("Calc", "", idaInt32, 0, fmCalculated, "Calc"),
    TidaField::Make("I64", "", idaInt64, 0, fmData, "I64"),
    TidaField::Make("F32", "", idaSingle, 0, fmData, "F32"),
    TidaField::Make("F64", "", idaDouble, 0, fmData, "F64"),
    TidaField::Make("F80", "", idaExtended, 0, fmData, "F80"),
    TidaField::Make("D", "", idaDate, 0, fmData, "D"),
    TidaField::Make("T", "", idaTime, 0, fmData, "T"),
    TidaField::Make("DT", "", idaDateTime, 0, fmData, "DT"),
    TidaField::Make("BA", "", idaByteArray, 4, fmData, "BA"),
    TidaField::Make("UC", "", idaUniChar, 0, fmData, "UC"),
    TidaField::Make("AC", "", idaAnsiChar, 0, fmData, "AC"),
    TidaField::Make("US", "", idaUniString, 6, fmData, "US"),
    TidaField::Make("AS", "", idaAnsiString, 6, fmData, "AS"),
    TidaField::Make("AL", "", idaAnsiString, 300, fmData, "AL"),
    TidaField::Make("UT", "", idaUniText, 0, fmData, "UT"),
    TidaField::Make("AT", "", idaAnsiText, 0, fmData, "AT"),
    TidaField::Make("BL", "", idaBlob, 0, fmData, "BL"),
});
// The one index is over Id. EveryRow numbers its rows 1 to 4, and the rows that a later test
// inserts by SQL go on with 5 and 6.
const TidaIndices EveryIndices = MakeIdaIndices({
    TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false),
});
// The stored fields: all but the calculated one.
constexpr int cStored = 23;

// Gives the stream that a blob field takes as its value. An empty array still makes a stream,
// which EveryRow sets against a blob given as null.
IStreamPtr Stream(const QByteArray& Bytes)
{
    return NewMemoryIStream(Bytes);
}

// A row's values: Id, then one value for each stored field after it.
QVariantList Row(int Id, const QVariantList& Rest)
{
    // Id goes first so that position k in the row is the k-th stored field. Rest must hold 22
    // values in the order of EveryFields, with none for Calc; a missing one shifts those after it.
    QVariantList row{Id};
    row << Rest;
    return row;
}

// Rows of nulls, of plain values and of values that their fields convert,
// wrap, cut or read from text.
QList<QVariantList> EveryRow()
{
    QVariantList nulls;
    // Starts at 1 because Row supplies Id, which leaves 22 nulls for the other stored fields.
    for (int i = 1; i < cStored; ++i)
        nulls << QVariant();
    // Row 3 strains the conversions: 300 for a byte, -1 for an unsigned word, 2.7 for an integer,
    // 70000 for 16 bits, numbers given as text and texts beyond the declared size. Row 4 holds
    // zeros and empty or blank texts, the values closest to the nulls of row 1. A change of order
    // here also changes the positions that other tests use, such as rows[2][19].
    return {
        Row(1, nulls),
        Row(2, {true, 200, 60000, 4000000000u, -5, -300, qlonglong(1) << 40, 1.5, 2.25, 3.125, 45000.0, 0.5,
                45000.75, QByteArray("ab"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("abc"),
                QStringLiteral("abc"), QString(200, u'l'), QStringLiteral("poznámka"), QStringLiteral("memo"),
                QVariant::fromValue(Stream("obsah"))}),
        Row(3, {QStringLiteral("true"), 300, -1, 2.7, QStringLiteral("12"), 70000, QStringLiteral("123456789012"),
                QStringLiteral("2.5"), QStringLiteral("1.25"), -7, QDate(2020, 1, 2), QTime(6, 30),
                QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)), QByteArray("abcdefgh"), QString(),
                QStringLiteral("wide"), QStringLiteral("toolongtext"), QStringLiteral("ÁČŘŠŽÝÍ"), QString(), QString(),
                QString(), QVariant()}),
        Row(4, {0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, QByteArray(), QStringLiteral("é"),
                QStringLiteral("ř"), QStringLiteral(""), QStringLiteral("   "), QStringLiteral("t"), QStringLiteral(" "),
                QStringLiteral(""), QVariant::fromValue(Stream(QByteArray()))}),
    };
}

// Opens tables with EveryFields on a real store and looks at their content by SQL, past the table
// objects under test. The helpers report failure by false, a null pointer or -1, so each caller
// has to check the result itself.
class IdaValues : public NxFixture
{
protected:
    IidaTablePtr OpenEvery(const QString& Name)
    {
        // ooCanCreate lets the opening make a table that does not exist yet, so a test gets an
        // empty table by choosing a name it has not used.
        return Mgr->TableOpen(QStringLiteral("Local"), QStringLiteral("Data"), Name, QString(), EveryFields,
                              EveryIndices, PeopleInfo(), {ooCanCreate}, nullptr, nullptr);
    }
    // The rows written as records from the same values, the way a caller
    // without the values path writes them.
    static bool AddAsRecords(IidaTable& T, const QList<QVariantList>& Rows)
    {
        const TidaFields fields = T.GetFieldList();
        const size_t size = size_t(T.GetRecordSize());
        // All records share one zeroed block, record r starting at r times the record size;
        // RecordsAdd gets the whole block with the number of rows.
        std::vector<char> recs(size * size_t(Rows.size()), 0);
        for (qsizetype r = 0; r < Rows.size(); ++r) {
            char* place = recs.data() + size * size_t(r);
            qsizetype k = 0;
            for (const TidaField& f : fields) {
                if (f.Mode != fmData)
                    continue;
                // place and k advance together and for data fields alone. A calculated field takes
                // neither room in the record nor a value in the row, so a step for it would shift
                // everything that follows.
                SetIdaFieldValue(f, place, Rows[r][k++]);
                place += IdaFieldSize(f);
            }
        }
        // The result is kept while the records are emptied, so whatever they hold is released
        // after a refused addition as well. Emptying must wait until here, because RecordsAdd
        // reads from them.
        const bool added = T.RecordsAdd(recs.data(), int(Rows.size()));
        for (qsizetype r = 0; r < Rows.size(); ++r)
            T.RecordNull(recs.data() + size * size_t(r));
        return added;
    }
    // The count of rows of one table that the other lacks, by every stored
    // column's value and storage class, in the store itself.
    qint64 RowsApart(const QString& A, const QString& B)
    {
        // Every stored column is selected twice, as its value and as its type, so that a number
        // kept as text or as a real does not pass for the same number kept as an integer.
        QStringList columns;
        for (const TidaField& f : EveryFields)
            if (f.Mode == fmData)
                columns << QStringLiteral("\"%1\", ").arg(f.Name) + TypeOf(QStringLiteral("\"%1\"").arg(f.Name));
        const QString select = QStringLiteral("SELECT %1 FROM \"%2\"").arg(columns.join(u','));
        // EXCEPT counts the rows of A missing from B and treats two NULLs as equal, but it works
        // one way and drops repeated rows. That is why the tests ask in both directions and check
        // the number of rows apart from this.
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM (%1 EXCEPT %2) AS apart").arg(select.arg(A), select.arg(B)));
    }
    // The storage class (SQLite) or type (the database server) of a column's value.
    static QString TypeOf(const QString& Column)
    {
        // The server's type is cast to text, so that it can be compared and read like the text
        // that typeof gives.
        return EngineStoreIsServer() ? QStringLiteral("pg_typeof(%1)::text").arg(Column)
                                     : QStringLiteral("typeof(%1)").arg(Column);
    }
    qint64 Count(const QString& Table) { return Scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(Table)); }
    // The first column of the statement's one row; -1 when it gives none.
    qint64 Scalar(const QString& Sql)
    {
        const IidaQueryPtr q = Mgr->ExecQuery(QStringLiteral("Local"), QStringLiteral("Data"), QString(), Sql, 0);
        // A failed statement gives -1, which cannot be mistaken for the 0 that means "no rows
        // apart" or "nothing added".
        if (!q || !q->First())
            return -1;
        Rec r(q);
        int read = 0;
        if (!q->RecordsRead(r.data(), 1, read, false, rdForward) || read != 1)
            return -1;
        return q->GetValue(r.data(), 0).toLongLong();
    }
    bool Exec(const QString& Sql)
    {
        // The query object is dropped at once; getting one at all is the sign of success.
        return Mgr->ExecQuery(QStringLiteral("Local"), QStringLiteral("Data"), QString(), Sql, 0) != nullptr;
    }
};

TEST_F(IdaValues, RowsAddedAsValuesAreStoredAsTheRecordsOfTheSameValues)
{
    // Two tables of the same definition, filled from the same values by the two ways of adding, so
    // that SQL can compare them row by row.
    const IidaTablePtr byRecords = OpenEvery(QStringLiteral("ByRecords"));
    const IidaTablePtr byValues = OpenEvery(QStringLiteral("ByValues"));
    ASSERT_TRUE(byRecords && byValues) << Mgr->GetLastErrorText().toStdString();
    // The engine's table takes the values without records.
    ASSERT_NE(dynamic_cast<IidaValuesAddTarget*>(byValues.get()), nullptr);
    const QList<QVariantList> rows = EveryRow();
    ASSERT_TRUE(AddAsRecords(*byRecords, rows)) << byRecords->GetLastErrorText().toStdString();
    ASSERT_TRUE(IdaRecordsAddValues(*byValues, rows)) << byValues->GetLastErrorText().toStdString();
    EXPECT_EQ(Count(QStringLiteral("ByValues")), rows.size());
    EXPECT_EQ(RowsApart(QStringLiteral("ByRecords"), QStringLiteral("ByValues")), 0);
    EXPECT_EQ(RowsApart(QStringLiteral("ByValues"), QStringLiteral("ByRecords")), 0);
    // What the store holds is the fields' own: a byte wrapped, a text cut,
    // NULL where the empty record has no value.
    const IidaQueryPtr q = Mgr->ExecQuery(QStringLiteral("Local"), QStringLiteral("Data"), QString(),
                                          QStringLiteral("SELECT \"U8\", \"US\", %1, \"BL\" IS NULL FROM "
                                                         "\"ByValues\" WHERE \"Id\" = 3")
                                              .arg(TypeOf(QStringLiteral("\"D\""))),
                                          0);
    ASSERT_TRUE(q && q->First());
    Rec r(q);
    int read = 0;
    ASSERT_TRUE(q->RecordsRead(r.data(), 1, read, false, rdForward));
    // Row 3 gave U8 the value 300, of which a byte keeps 300 - 256 = 44. In the next line
    // "toolongtext" is down to the six characters that US is declared with.
    EXPECT_EQ(q->GetValue(r.data(), 0).toInt(), 44);
    EXPECT_EQ(q->GetValue(r.data(), 1).toString(), QStringLiteral("toolon"));
    // Both typeof and pg_typeof call this type "integer", so the check holds for either store: the
    // date given as a QDate is kept as a whole number.
    EXPECT_EQ(q->GetValue(r.data(), 2).toString(), QStringLiteral("integer"));
    // Row 3 has no value for the blob, so IS NULL is true and reads as 1.
    EXPECT_EQ(q->GetValue(r.data(), 3).toInt(), 1);
}

TEST_F(IdaValues, ARowThatDoesNotFitIsRefusedWithNothingAdded)
{
    const IidaTablePtr t = OpenEvery(QStringLiteral("Refused"));
    ASSERT_TRUE(t) << Mgr->GetLastErrorText().toStdString();
    QList<QVariantList> rows = EveryRow();
    // Too few values, then a text longer than an ANSI text field holds.
    QList<QVariantList> shortRow = rows;
    // The second row loses its last value, the blob, and has 22 values for 23 stored fields. A
    // good row stands before it, so the check for an empty table below also covers rows that
    // precede the bad one.
    shortRow[1].removeLast();
    EXPECT_FALSE(IdaRecordsAddValues(*t, shortRow));
    EXPECT_NE(t->GetLastError().Number, idaNone);
    QList<QVariantList> longText = rows;
    // Position 19 is AL. It is declared with 300 characters, yet 256 are refused with a mapping
    // error rather than cut, while the 200 of row 2 are accepted.
    longText[2][19] = QString(256, u'x');
    EXPECT_FALSE(IdaRecordsAddValues(*t, longText));
    EXPECT_EQ(t->GetLastError().Number, idaTblMapping);
    const IidaTablePtr asRecords = OpenEvery(QStringLiteral("RefusedToo"));
    ASSERT_TRUE(asRecords);
    // The same values written as records are refused as well, so the two ways agree about what
    // fits.
    EXPECT_FALSE(AddAsRecords(*asRecords, longText));
    EXPECT_EQ(Count(QStringLiteral("Refused")), 0);
    // An empty batch is a success that adds nothing, as the final count confirms.
    EXPECT_TRUE(IdaRecordsAddValues(*t, {}));
    // The unspoilt rows still go in, which shows that the two refusals left the table usable.
    EXPECT_TRUE(IdaRecordsAddValues(*t, rows));
    EXPECT_EQ(Count(QStringLiteral("Refused")), rows.size());
}

// A value given by its kind against the variant it stands for, in one field
// of a row of nulls: both rows stored alike, or both refused.
struct TKindCase
{
    // Becomes part of the test's name, so it has to be unique among the cases and made of letters
    // and digits.
    const char* Name;
    // Has to name a stored field of EveryFields other than Id: the test looks the position up and
    // insists on one above 0.
    const char* Field;
    TidaAddValue Typed;
    // What a caller without kinds would pass for the same value. The test also compares the two as
    // text, so Typed.ToVariant() must read the same.
    QVariant Variant;
};

// Lets GoogleTest show the name of the case in its reports instead of the raw bytes of the struct.
void PrintTo(const TKindCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

// Many numbers lie just outside or well beyond their field: 300 and -1 for a byte, -129 for 8
// signed bits, 70000 for 16 unsigned bits, -40000 for 16 signed ones. A case does not say whether
// the value is accepted, only that both forms must fare alike, so AnsiStringBeyondItsStore belongs
// here although it is refused. Default-made values stand for NULL.
const TKindCase KindCases[] = {
    {"ByteWrapped", "U8", TidaAddValue::Int(300), QVariant(300u)},
    {"ByteNegative", "U8", TidaAddValue::Int(-1), QVariant(-1)},
    {"Int8Wrapped", "I8", TidaAddValue::Int(-129), QVariant(-129)},
    {"Word16Wrapped", "U16", TidaAddValue::Int(70000), QVariant(70000)},
    {"Int16Wrapped", "I16", TidaAddValue::Int(-40000), QVariant(-40000)},
    {"Word32Negative", "U32", TidaAddValue::Int(-1), QVariant(-1)},
    {"Word32High", "U32", TidaAddValue::Int(4000000000LL), QVariant(4000000000u)},
    {"Int64Wide", "I64", TidaAddValue::Int(qint64(1) << 40), QVariant(qlonglong(1) << 40)},
    {"BooleanOfTwo", "B", TidaAddValue::Int(2), QVariant(2)},
    {"BooleanOfText", "B", TidaAddValue::Text(QStringLiteral("true")), QVariant(QStringLiteral("true"))},
    {"SingleOfInteger", "F32", TidaAddValue::Int(3), QVariant(3u)},
    {"DoubleOfInteger", "F64", TidaAddValue::Int(-3), QVariant(-3)},
    {"DoubleOfText", "F64", TidaAddValue::Text(QStringLiteral("2.5")), QVariant(QStringLiteral("2.5"))},
    {"DoubleOfDouble", "F64", TidaAddValue::Of(0.125), QVariant(0.125)},
    {"DateOfInteger", "D", TidaAddValue::Int(45000), QVariant(45000u)},
    {"DateOfZero", "D", TidaAddValue::Int(0), QVariant(0)},
    {"DateOfDate", "D", TidaAddValue::Of(QDate(2020, 1, 2)), QVariant(QDate(2020, 1, 2))},
    {"TimeOfText", "T", TidaAddValue::Text(QStringLiteral("0.25")), QVariant(QStringLiteral("0.25"))},
    {"DateTimeOfInteger", "DT", TidaAddValue::Int(45000), QVariant(45000)},
    {"UniCharOfText", "UC", TidaAddValue::Text(QStringLiteral("ab")), QVariant(QStringLiteral("ab"))},
    {"AnsiCharOfInteger", "AC", TidaAddValue::Int(65), QVariant(65)},
    {"UniStringCut", "US", TidaAddValue::Text(QStringLiteral("toolongtext")), QVariant(QStringLiteral("toolongtext"))},
    {"UniStringOfInteger", "US", TidaAddValue::Int(12345678), QVariant(12345678)},
    {"UniStringEmpty", "US", TidaAddValue::Text(QString()), QVariant(QString())},
    {"AnsiStringCzech", "AS", TidaAddValue::Text(QStringLiteral("ÁČŘŠŽÝÍ")), QVariant(QStringLiteral("ÁČŘŠŽÝÍ"))},
    {"AnsiStringBeyondItsStore", "AL", TidaAddValue::Text(QString(256, u'x')), QVariant(QString(256, u'x'))},
    {"AnsiStringLong", "AL", TidaAddValue::Text(QString(200, u'l')), QVariant(QString(200, u'l'))},
    {"MemoOfText", "UT", TidaAddValue::Text(QStringLiteral("poznámka")), QVariant(QStringLiteral("poznámka"))},
    {"MemoOfInteger", "AT", TidaAddValue::Int(5), QVariant(5)},
    {"BytesOfText", "BA", TidaAddValue::Text(QStringLiteral("abcdefgh")), QVariant(QStringLiteral("abcdefgh"))},
    {"NoneOfByte", "U8", TidaAddValue(), QVariant()},
    {"NoneOfInt64", "I64", TidaAddValue(), QVariant()},
    {"NoneOfBoolean", "B", TidaAddValue(), QVariant()},
    {"NoneOfDouble", "F64", TidaAddValue(), QVariant()},
    {"NoneOfDate", "D", TidaAddValue(), QVariant()},
    {"NoneOfText", "US", TidaAddValue(), QVariant()},
    {"NoneOfMemo", "UT", TidaAddValue(), QVariant()},
};

// WithParamInterface adds the parameter on top of IdaValues, which itself stays without one and so
// keeps serving the plain TEST_F tests.
class IdaValuesByKind : public IdaValues, public ::testing::WithParamInterface<TKindCase>
{
};

TEST_P(IdaValuesByKind, AValueGivenByItsKindIsStoredAsItsVariant)
{
    const TKindCase& c = GetParam();
    const IidaTablePtr byVariant = OpenEvery(QStringLiteral("ByVariant"));
    const IidaTablePtr byKind = OpenEvery(QStringLiteral("ByKind"));
    ASSERT_TRUE(byVariant && byKind) << Mgr->GetLastErrorText().toStdString();
    // The case's field among the stored ones, the others empty.
    qsizetype at = -1;
    qsizetype k = 0;
    // k counts stored fields alone, because the value lists have no place for the calculated one:
    // I64 is at 8 in EveryFields but at 7 here.
    for (const TidaField& f : EveryFields) {
        if (f.Mode != fmData)
            continue;
        if (f.Name == QLatin1String(c.Field))
            at = k;
        ++k;
    }
    // Catches an unknown field name, which leaves -1, and also Id at 0, whose value the test sets
    // itself.
    ASSERT_GT(at, 0);
    // Makes 23 invalid variants, which stand for NULL; Id and the field of the case are then
    // filled in.
    QVariantList values(cStored);
    values[0] = 1;
    values[at] = c.Variant;
    // The same row by kinds: default-made TidaAddValues take the part of the invalid variants
    // above.
    std::vector<TidaAddRow> typed(1, TidaAddRow(size_t(cStored)));
    typed[0][0] = TidaAddValue::Int(1);
    typed[0][size_t(at)] = c.Typed;
    const bool addedAsVariant = IdaRecordsAddValues(*byVariant, {values});
    const bool addedByKind = IdaRecordsAddRows(*byKind, typed);
    // A refusal is a proper outcome as long as both ways give it. With 256 characters for AL both
    // return false, and then the error numbers have to agree too.
    ASSERT_EQ(addedByKind, addedAsVariant) << byKind->GetLastErrorText().toStdString();
    if (!addedAsVariant) {
        EXPECT_EQ(byKind->GetLastError().Number, byVariant->GetLastError().Number);
    }
    // After a refusal both tables are empty, and the two comparisons below give 0 for them as
    // well.
    EXPECT_EQ(Count(QStringLiteral("ByKind")), addedAsVariant ? 1 : 0);
    EXPECT_EQ(RowsApart(QStringLiteral("ByVariant"), QStringLiteral("ByKind")), 0);
    EXPECT_EQ(RowsApart(QStringLiteral("ByKind"), QStringLiteral("ByVariant")), 0);
    // The variant it stands for, through a table of another store.
    EXPECT_EQ(c.Typed.ToVariant().toString(), c.Variant.toString());
}

INSTANTIATE_TEST_SUITE_P(Kinds, IdaValuesByKind, ::testing::ValuesIn(KindCases),
                         [](const ::testing::TestParamInfo<TKindCase>& I) { return std::string(I.param.Name); });

TEST_F(IdaValues, RowsGivenByKindAreStoredAsTheRowsOfTheirVariants)
{
    // Every row of every type, each value by its kind where it has one.
    const QList<QVariantList> rows = EveryRow();
    std::vector<TidaAddRow> typed;
    for (const QVariantList& row : rows) {
        // The reference stays valid while the row is filled, since typed does not grow again
        // before the next row.
        TidaAddRow& t = typed.emplace_back();
        for (const QVariant& v : row)
            switch (v.typeId()) {
            // An invalid variant has no kind, so it becomes an empty value, which is stored as
            // NULL.
            case QMetaType::UnknownType: t.emplace_back(); break;
            // The integer types that occur in EveryRow all fit into 64 signed bits, including
            // 4000000000, which an int could not hold.
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong: t.push_back(TidaAddValue::Int(v.toLongLong())); break;
            case QMetaType::QString: t.push_back(TidaAddValue::Text(v.toString())); break;
            // Booleans, doubles, dates, times, byte arrays and streams are handed over as the
            // variant itself.
            default: t.push_back(TidaAddValue::Of(v)); break;
            }
    }
    const IidaTablePtr byValues = OpenEvery(QStringLiteral("AllByValues"));
    const IidaTablePtr byKind = OpenEvery(QStringLiteral("AllByKind"));
    ASSERT_TRUE(byValues && byKind) << Mgr->GetLastErrorText().toStdString();
    // Makes sure that this table takes values itself, so the comparison below is about that way of
    // adding.
    ASSERT_NE(dynamic_cast<IidaValuesAddTarget*>(byKind.get()), nullptr);
    ASSERT_TRUE(IdaRecordsAddValues(*byValues, rows)) << byValues->GetLastErrorText().toStdString();
    ASSERT_TRUE(IdaRecordsAddRows(*byKind, typed)) << byKind->GetLastErrorText().toStdString();
    EXPECT_EQ(Count(QStringLiteral("AllByKind")), rows.size());
    EXPECT_EQ(RowsApart(QStringLiteral("AllByValues"), QStringLiteral("AllByKind")), 0);
    EXPECT_EQ(RowsApart(QStringLiteral("AllByKind"), QStringLiteral("AllByValues")), 0);
    // A row of one value too few is refused with nothing added.
    const IidaTablePtr shortRow = OpenEvery(QStringLiteral("ShortByKind"));
    ASSERT_TRUE(shortRow);
    // Shortened only now, because the full rows were needed for the additions above. Again the bad
    // row is the second, with a good one before it.
    typed[1].pop_back();
    EXPECT_FALSE(IdaRecordsAddRows(*shortRow, typed));
    EXPECT_EQ(shortRow->GetLastError().Number, idaTblMapping);
    EXPECT_EQ(Count(QStringLiteral("ShortByKind")), 0);
}

// The table of every type as a file, read through the records and as stored.
class TEveryFile : public TIdaFile
{
public:
    using TIdaFile::TIdaFile;
};

TEST_F(IdaValues, AStoredRowGivesTheValuesOfTheRecordReadFromIt)
{
    {
        // The inner block releases this table object before the same table is opened as a file
        // below.
        const IidaTablePtr t = OpenEvery(QStringLiteral("Read"));
        ASSERT_TRUE(t && IdaRecordsAddValues(*t, EveryRow())) << Mgr->GetLastErrorText().toStdString();
    }
    // NULLs the table layer never writes and values of another storage
    // class, as other writers of the store leave them.
    ASSERT_TRUE(Exec(QStringLiteral("INSERT INTO \"Read\" (\"Id\") VALUES (5)")));
    // None of these suits its field exactly: 2.9 for an integer, the number 123 for a text, two
    // characters for a single one, a date with a part of a day. Whatever the store makes of them,
    // both readers have to give the same value.
    ASSERT_TRUE(Exec(QStringLiteral("INSERT INTO \"Read\" (\"Id\", \"I16\", \"F64\", \"US\", \"UC\", \"D\", \"T\") "
                                    "VALUES (6, 2.9, 7, 123, 'ab', 45000.6, 0.25)")));
    TIdaError error;
    const auto file = TIdaFile::Open<TEveryFile>(Session, QStringLiteral("Data"), QStringLiteral("Read"), QString(),
                                                 EveryFields, EveryIndices, PeopleInfo(), {}, error);
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
    const IidaDataSourcePtr source = file->GetDataSource();
    const TidaFieldsInfo& info = source->GetFieldsInfo();
    // Through the records: each field's value, and the plain reads' values.
    struct TSeen
    {
        QVariantList Values;
        QList<int> Ints;
        QList<double> Floats;
    };
    // Both readers skip the same fields by this test, so their lists of values match position by
    // position.
    const auto readable = [&](int F) { return IdaStoredFieldReadable(info[F]); };
    std::vector<TSeen> records;
    ASSERT_EQ(file->ReadRecords(pmNone, QString(), QString(), false, rdForward,
                                [&](void* Rec) {
                                    TSeen s;
                                    for (int f = 0; f < info.size(); ++f) {
                                        if (!readable(f))
                                            continue;
                                        // LogOffset is the place of the field within the record
                                        // buffer; the stored read below needs no such address and
                                        // passes the field's info with the row.
                                        const char* place = static_cast<const char*>(Rec) + info[f].LogOffset;
                                        s.Values << GetIdaFieldValue(info[f].Def, place);
                                        // A refused plain read is recorded as -1 whatever it left
                                        // in the variable, so the lists compare refusals as well
                                        // as values.
                                        int i = -1;
                                        double d = -1;
                                        s.Ints << (GetIdaFieldInt(info[f].Def, place, i) ? i : -1);
                                        s.Floats << (GetIdaFieldFloat(info[f].Def, place, d) ? d : -1);
                                    }
                                    records.push_back(s);
                                }),
              lrOK);
    std::vector<TSeen> stored;
    bool readStored = false;
    // Reads in the same direction as the records did, since the rows are compared by their
    // position.
    ASSERT_EQ(file->ReadRecordsStored(
                  pmNone, QString(), rdForward,
                  [&](const IidaStoredRow& Row) {
                      TSeen s;
                      for (int f = 0; f < info.size(); ++f) {
                          if (!readable(f))
                              continue;
                          s.Values << IdaStoredFieldValue(info[f], Row);
                          int i = -1;
                          double d = -1;
                          s.Ints << (IdaStoredFieldInt(info[f], Row, i) ? i : -1);
                          s.Floats << (IdaStoredFieldFloat(info[f], Row, d) ? d : -1);
                      }
                      stored.push_back(s);
                  },
                  readStored),
              lrOK);
    // lrOK alone does not prove a stored read: when the table cannot give one, the call also
    // returns lrOK, but with this flag false and no rows.
    ASSERT_TRUE(readStored);
    // Four rows come from EveryRow and two from the SQL insertions.
    ASSERT_EQ(stored.size(), 6u);
    ASSERT_EQ(records.size(), stored.size());
    for (size_t k = 0; k < stored.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(stored[k].Values.size(), records[k].Values.size());
        for (qsizetype f = 0; f < stored[k].Values.size(); ++f) {
            SCOPED_TRACE(f);
            // The types are compared separately because equality of QVariants may convert: an int
            // 1 equals a 64-bit 1 although a reader would get another type.
            EXPECT_EQ(stored[k].Values[f].typeId(), records[k].Values[f].typeId());
            EXPECT_EQ(stored[k].Values[f], records[k].Values[f]);
        }
        EXPECT_EQ(stored[k].Ints, records[k].Ints);
        EXPECT_EQ(stored[k].Floats, records[k].Floats);
    }
    // The kinds a reader takes through the records.
    for (const char* name : {"Calc", "F80", "BA", "UT", "AT", "BL"})
        EXPECT_FALSE(IdaStoredFieldReadable(info[source->FieldIndex(QString::fromLatin1(name))])) << name;
}

TEST_F(IdaValues, ATableThatHidesAFieldReadsNothingAsStored)
{
    {
        const IidaTablePtr t = OpenEvery(QStringLiteral("Hidden"));
        ASSERT_TRUE(t && IdaRecordsAddValues(*t, EveryRow()));
    }
    TIdaError error;
    const auto file = TIdaFile::Open<TEveryFile>(Session, QStringLiteral("Data"), QStringLiteral("Hidden"), QString(),
                                                 EveryFields, EveryIndices, PeopleInfo(), {}, error);
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
    auto* source = dynamic_cast<TidaDataSource*>(file->GetDataSource().get());
    ASSERT_NE(source, nullptr);
    source->SetConcealedFields(QStringList{QStringLiteral("US")});
    // Starts as true, so the read has to set it to false itself for the check below to pass.
    bool readStored = true;
    int rows = 0;
    // Hiding a field is no error: the call succeeds and hands over no row. A caller has to look at
    // readStored to learn that it must read through records instead.
    EXPECT_EQ(file->ReadRecordsStored(pmNone, QString(), rdForward, [&](const IidaStoredRow&) { ++rows; },
                                      readStored),
              lrOK);
    EXPECT_FALSE(readStored);
    EXPECT_EQ(rows, 0);
    source->SetConcealedFields(QStringList{});
    // With nothing hidden the same open file reads as stored again, here backward, so the change
    // takes effect without reopening.
    EXPECT_EQ(file->ReadRecordsStored(pmNone, QString(), rdBackward, [&](const IidaStoredRow&) { ++rows; },
                                      readStored),
              lrOK);
    EXPECT_TRUE(readStored);
    // The first read added nothing to the counter, so these are the four rows of EveryRow from the
    // second read.
    EXPECT_EQ(rows, 4);
}

} // namespace

} // namespace idavaluesaddtest
