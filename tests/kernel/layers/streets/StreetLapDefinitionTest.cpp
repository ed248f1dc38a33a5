// The street-lap table's definition against its fields, indices and browser
// columns written down by hand from the table's description, and its opening
// on a real store: a table of an older version restructured with its data,
// a missing table, and a registry without the database manager.
#include "StreetLapFixture.h"
#include "TableDefinitionRows.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "support/LogCapture.h"

namespace streetlapdefinitiontest {

namespace {

// A TidaField is compared as six cells of text in the order name, old name, type, size, mode,
// caption, so the hand-written table must keep that column order.
TEST(StreetLapDefinition, FieldsAreThoseOfTheDescription)
{
    const QList<QStringList> rows = Rows(QStringLiteral(":/streetlap/Fields.csv"));
    const TidaFields& fields = StreetLapFields();
    // The count is pinned on the rows before it is compared with the definition; two empty lists
    // would otherwise agree and the loop would check nothing. The asserts also stop the test
    // before fields[i] or rows[i] can run past the shorter list.
    ASSERT_EQ(rows.size(), 49);
    ASSERT_EQ(fields.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TidaField& f = fields[i];
        // A zero DataSize becomes an empty cell, not "0", so fields without a size must have that
        // cell blank in the rows.
        const QStringList actual{f.Name,
                                 f.OldName,
                                 FieldTypeName(f.DataType),
                                 f.DataSize ? QString::number(f.DataSize) : QString(),
                                 ModeName(f.Mode),
                                 f.Caption};
        EXPECT_EQ(actual, rows[i]) << "field " << i + 1;
    }
}

TEST(StreetLapDefinition, IndicesAreThoseOfTheDescription)
{
    const QList<QStringList> rows = Rows(QStringLiteral(":/streetlap/Indices.csv"));
    const TidaIndices& indices = StreetLapIndices();
    ASSERT_EQ(rows.size(), 6);
    ASSERT_EQ(indices.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TidaIndex& x = indices[i];
        EXPECT_EQ((QStringList{x.Name, x.Definition, x.Caption, YesNo(x.Primary), YesNo(x.Unique)}), rows[i]);
        // Case sensitivity and direction have no cell in the rows, so they are pinned here: each
        // index must ignore case and ascend.
        EXPECT_FALSE(x.CaseSensitive);
        EXPECT_FALSE(x.Descending);
    }
}

TEST(StreetLapDefinition, ColumnsAreThoseOfTheDescriptionOnePerField)
{
    const QList<QStringList> rows = Rows(QStringLiteral(":/streetlap/Columns.csv"));
    const TWizardFields& columns = StreetLapWizards();
    ASSERT_EQ(rows.size(), 49);
    // Order and content are checked separately. This part requires column i to carry the name of
    // field i; the rows are then looked up by name, so they may stand in another order than the
    // fields.
    ASSERT_EQ(columns.size(), StreetLapFields().size());
    for (qsizetype i = 0; i < columns.size(); ++i)
        EXPECT_EQ(columns[i].Name, StreetLapFields()[i].Name) << "column " << i + 1;
    for (const QStringList& row : rows) {
        const auto c = std::find_if(columns.begin(), columns.end(), [&](const TWizardField& w) { return w.Name == row[0]; });
        // The assert has to come before c is dereferenced, since an unknown name leaves it at
        // end().
        ASSERT_NE(c, columns.end()) << row[0].toStdString();
        const QStringList actual{c->Name,
                                 WizardTypeName(c->DataType),
                                 VisibleName(c->Visible),
                                 c->LinkIndex,
                                 QString::number(c->Width),
                                 AlignmentName(c->Alignment),
                                 AgregationName(c->Agregation),
                                 c->DefaultIndex ? QStringLiteral("1") : QStringLiteral("0"),
                                 QString::number(c->Position),
                                 c->ReadOnly ? QStringLiteral("1") : QStringLiteral("0"),
                                 FindName(c->Find)};
        EXPECT_EQ(actual, row);
        // Properties that the rows do not list must stay at their empty or false values in each
        // column.
        EXPECT_TRUE(c->Params.isEmpty());
        EXPECT_TRUE(c->SearchConst.isEmpty());
        EXPECT_FALSE(c->Clip);
        EXPECT_TRUE(c->TablePrefix.isEmpty());
    }
}

TEST(StreetLapDefinition, TableInformation)
{
    // Owner and application name are passed through from the arguments, whereas type, version and
    // record size belong to the definition itself. A change of the stored layout shows up here in
    // the record size.
    const TidaTableInfo info = TStreetLapFile::TableInfo(7, QStringLiteral("App"));
    EXPECT_EQ(info.FileType, ftStnStreetLap);
    EXPECT_EQ(info.Version.Major, 2);
    EXPECT_EQ(info.Version.Minor, 6);
    EXPECT_EQ(info.RecordSize, 154);
    EXPECT_EQ(info.Owner, 7u);
    EXPECT_EQ(info.AppName, QStringLiteral("App"));
    EXPECT_EQ(TStreetLapFile::OpenOptions(),
              (TidaTableOpenOptions{ooCanRestructure, ooTestType, ooTestVersion, ooTestRecordSize, ooTestFields,
                                    ooTestIndices}));
}

// ---------------------------------------------------------------- opening

using StreetLapOpen = StreetLapStore;

TEST_F(StreetLapOpen, AnOlderTableIsRestructuredWithItsData)
{
    // Version 2.5 with the former names of the renamed columns.
    const QHash<QString, QString> former = {
        {"Crossing1", "Lap1"},          {"Crossing2", "Lap2"},
        {"CommunicationClass", "RoadClass"}, {"CommunicationNumber", "RoadName"},
        {"StreetInventory", "Inventory"}, {"StatInclude", "RoadInventory"},
        {"MapLength", "HorizontalLength"}, {"Length", "SlantLength"},
        {"Stat1", "RoadLapStat1"},      {"Stat2", "RoadLapStat2"}};
    // The older table is derived from today's definition, so a field added there as fmData also
    // lands in the old table unless it is filtered out here.
    TidaFields fields;
    for (TidaField f : StreetLapFields()) {
        // Fields of other modes than fmData are left out of the old table, so the restructure
        // starts from the data fields alone.
        if (f.Mode != fmData)
            continue;
        // The second argument of value() is the fallback: "Crossing1" becomes "Lap1", while
        // "Comment" has no entry and keeps its name.
        f.Name = former.value(f.Name, f.Name);
        f.OldName.clear();
        fields << f;
    }
    // Just the primary key exists before the restructure, over the old column names. The lookup by
    // street at the end therefore depends on an index that the opening had to add.
    const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(QStringLiteral("Lap1"), QStringLiteral("Lap1;Lap2"), QStringLiteral("Úsek"), true, true,
                        false, false),
    });
    TidaTableInfo info = TStreetLapFile::TableInfo(7, QStringLiteral("Karbolinex"));
    // Owner, type and application name stay those of the current table, and the version is set to
    // 2.5 against the defined 2.6.
    info.Version = TVersion::Make(2, 5);
    ASSERT_TRUE(Ida->TableCreate(Session, Db, StreetLapTableName, QString(), fields, indices, info, false, QString()))
        << Ida->GetLastErrorText().toStdString();
    {
        // The row is written through the raw table because the old column names are not those
        // TStreetLapFile works with. The block ends the life of the record buffer and the table
        // pointer before the table is opened again.
        IidaTablePtr raw = Ida->TableOpen(Session, Db, StreetLapTableName, QString());
        ASSERT_TRUE(raw);
        TidaRecordBuffer r(raw);
        r.Set("StreetNumber", 12);
        r.Set("Lap1", 3);
        r.Set("Lap2", 4);
        r.Set("RoadClass", 6);
        r.Set("RoadName", QStringLiteral("II/101"));
        r.Set("Inventory", true);
        r.Set("RoadInventory", true);
        // The lengths and stationings are binary fractions such as 12.5 and 13.25, which a float
        // holds exactly, so the comparisons after the restructure can ask for equality.
        r.Set("HorizontalLength", 12.5f);
        r.Set("SlantLength", 13.25f);
        r.Set("RoadLapStat1", 0.5f);
        r.Set("RoadLapStat2", 1.75f);
        r.Set("Comment", QStringLiteral("Žádné závady"));
        ASSERT_TRUE(raw->RecordAdd(r.Data())) << raw->GetLastErrorText().toStdString();
        // The old handle must let go of the table here, before the opening below changes its
        // structure.
        raw->Close();
    }

    const IStreetLapFilePtr file = OpenTable();
    ASSERT_TRUE(file);
    const TidaTableInfo opened = file->GetTableInfo();
    EXPECT_EQ(opened.Version.Major, 2);
    EXPECT_EQ(opened.Version.Minor, 6);
    EXPECT_EQ(opened.FileType, ftStnStreetLap);

    TStreetLapRec rec;
    // The key 3, 4 was written as Lap1 and Lap2, so finding the record already proves that both
    // renamed key columns kept their data. The raw 6 from RoadClass must come back as ccRoad1.
    ASSERT_TRUE(file->ReadStreetlap(TStreetLap{3, 4}, rec));
    EXPECT_EQ(rec.StreetNumber, 12);
    EXPECT_EQ(rec.CommunicationClass, ccRoad1);
    EXPECT_EQ(rec.CommunicationNumber, QStringLiteral("II/101"));
    EXPECT_TRUE(rec.StreetInventory);
    EXPECT_TRUE(rec.StatInclude);
    EXPECT_EQ(rec.MapLength, 12.5f);
    EXPECT_EQ(rec.Length, 13.25f);
    EXPECT_EQ(rec.Stationing.Stat1, 0.5f);
    EXPECT_EQ(rec.Stationing.Stat2, 1.75f);
    EXPECT_EQ(rec.Comment, QStringLiteral("Žádné závady"));
    // The new indices came with the restructure.
    TStreetLapsInfo laps;
    file->Streetlaps(12, laps);
    ASSERT_EQ(laps.size(), 1);
    EXPECT_EQ(laps[0].StreetLap, (TStreetLap{3, 4}));
}

TEST_F(StreetLapOpen, AMissingTableGivesTheErrorAndNothing)
{
    TIdaError e;
    EXPECT_FALSE(TStreetLapFile::Open(Db, StreetLapTableName, e));
    EXPECT_EQ(e.Number, idaTblUnknown);
    EXPECT_FALSE(TStreetLapFile::Open(Session, Db, StreetLapTableName, 7, QStringLiteral("Karbolinex"), {}, e));
    EXPECT_EQ(e.Number, idaTblUnknown);
}

TEST_F(StreetLapOpen, AWrongKindOfTableIsRefused)
{
    // Fields, indices, version and owner all match the definition; the file type alone differs,
    // which leaves the type test as the reason for the refusal. The exact error number is left
    // open.
    TidaTableInfo info = TStreetLapFile::TableInfo(7, QStringLiteral("Karbolinex"));
    info.FileType = ftStnStreet;
    ASSERT_TRUE(Ida->TableCreate(Session, Db, StreetLapTableName, QString(), StreetLapFields(), StreetLapIndices(),
                                 info, false, QString()));
    TIdaError e;
    EXPECT_FALSE(TStreetLapFile::Open(Db, StreetLapTableName, e));
    EXPECT_NE(e.Number, idaNone);
}

TEST_F(StreetLapOpen, WithoutTheDatabaseManagerNothingOpensAndTheLogSaysWhy)
{
    // The table does exist, so the missing manager is what makes the calls below fail. The fixture
    // keeps its own pointer to the manager, and clearing the one in Map does not destroy it.
    CreateTable();
    Map->SetIda(nullptr);
    karbo::test::LogCapture log;
    TIdaError e(idaNone);
    EXPECT_FALSE(TStreetLapFile::Open(Db, StreetLapTableName, e));
    EXPECT_EQ(e.Number, idaNotImplemented);
    // The error is reset to idaNone so that the second overload has to set idaNotImplemented
    // itself and cannot pass on the value left by the first.
    e = TIdaError(idaNone);
    EXPECT_FALSE(TStreetLapFile::Open(Session, Db, StreetLapTableName, 7, QString(), {}, e));
    EXPECT_EQ(e.Number, idaNotImplemented);
    EXPECT_FALSE(TStreetLapFile::Attach(Db, StreetLapTableName));
    const QStringList lines = log.Lines();
    // Two openings and one attach give one line each, with the same text. Attach takes no error
    // argument, so the log is where its reason appears.
    ASSERT_EQ(lines.size(), 3);
    for (const QString& line : lines)
        EXPECT_EQ(line, QStringLiteral("TStreetlapFile.Open: není naalokováno rozhraní Map.Ida!"));
}

TEST_F(StreetLapOpen, AnOpenTableSaysNoneAndCarriesTheGivenOwner)
{
    CreateTable();
    // Starting from idaError shows that a successful opening overwrites the error with idaNone
    // instead of leaving it untouched.
    TIdaError e(idaError);
    const IStreetLapFilePtr file =
        TStreetLapFile::Open(Session, Db, StreetLapTableName, 7, QStringLiteral("Karbolinex"), {ooTestApp}, e);
    ASSERT_TRUE(file) << IdaErrorToStr(e).toStdString();
    EXPECT_EQ(e.Number, idaNone);
    EXPECT_EQ(file->GetTableInfo().Owner, 7u);
    EXPECT_EQ(file->GetTableInfo().AppName, QStringLiteral("Karbolinex"));
}

} // namespace

} // namespace streetlapdefinitiontest
