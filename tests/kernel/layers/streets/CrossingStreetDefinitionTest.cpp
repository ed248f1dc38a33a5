// The crossing and street tables' definitions (and those of the decree,
// approval and certificate tables) against their fields,
// indices and browser columns written down by hand from the tables'
// descriptions, and their opening on a real store: tables of an older
// version with former column names restructured with their data, a missing
// table, and a registry without the database manager.
#include "StreetLapFixture.h"
#include "TableDefinitionRows.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/streets/CertificateFile.h"
#include "kernel/layers/streets/CrossingFile.h"
#include "kernel/layers/streets/DecreeFile.h"
#include "kernel/layers/streets/StreetFile.h"
#include "support/LogCapture.h"

#include <ostream>

namespace crossingstreetdefinitiontest {

namespace {

// One table's definition and where its fixtures lie.
struct DefinitionCase
{
    const char* Name;
    // Functions are stored and not the lists themselves, so a definition is built when a test asks
    // for it and not while the cases are set up.
    const TidaFields& (*Fields)();
    const TidaIndices& (*Indices)();
    const TWizardFields& (*Columns)();
    // The start of the names of the table's three fixture files: "Crossing" with "Fields" gives
    // ":/streettables/CrossingFields.csv".
    const char* Prefix;
    // Counted by hand and compared with the fixture first. A fixture that is missing or cut short
    // would otherwise be compared only with the definition's size, and two equally short lists
    // would pass.
    int FieldCount;
    int IndexCount;
};
void PrintTo(const DefinitionCase& c, std::ostream* os) { *os << c.Name; }

class TableDefinition : public testing::TestWithParam<DefinitionCase>
{
protected:
    QList<QStringList> Fixture(const char* What) const
    {
        return Rows(QStringLiteral(":/streettables/%1%2.csv").arg(QLatin1StringView(GetParam().Prefix),
                                                                  QLatin1StringView(What)));
    }
};

// The sizes are asserted before the loop because it reads both lists by the same position; a
// shorter definition would be read past its end.
TEST_P(TableDefinition, FieldsAreThoseOfTheDescription)
{
    const QList<QStringList> rows = Fixture("Fields");
    const TidaFields& fields = GetParam().Fields();
    ASSERT_EQ(rows.size(), GetParam().FieldCount);
    ASSERT_EQ(fields.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(FieldRow(fields[i]), rows[i]) << "field " << i + 1;
}

// The order of the indices counts as well, since the rows are compared by position. Every index
// must ignore case and run upwards.
TEST_P(TableDefinition, IndicesAreThoseOfTheDescription)
{
    const QList<QStringList> rows = Fixture("Indices");
    const TidaIndices& indices = GetParam().Indices();
    ASSERT_EQ(rows.size(), GetParam().IndexCount);
    ASSERT_EQ(indices.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(IndexRow(indices[i]), rows[i]);
        EXPECT_FALSE(indices[i].CaseSensitive);
        EXPECT_FALSE(indices[i].Descending);
    }
}

// Column i must carry the name of field i, so a field added in the middle of a definition needs
// its column at the same place. The field count serves both lists for that reason.
TEST_P(TableDefinition, ColumnsAreThoseOfTheDescriptionOnePerFieldInItsOrder)
{
    const QList<QStringList> rows = Fixture("Columns");
    const TWizardFields& columns = GetParam().Columns();
    ASSERT_EQ(rows.size(), GetParam().FieldCount);
    ASSERT_EQ(columns.size(), rows.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].Name, GetParam().Fields()[i].Name) << "column " << i + 1;
        EXPECT_EQ(ColumnRow(columns[i]), rows[i]);
        EXPECT_TRUE(columns[i].SearchConst.isEmpty());
        EXPECT_FALSE(columns[i].Clip);
        EXPECT_TRUE(columns[i].TablePrefix.isEmpty());
    }
}

// A new field means a row in the table's Fields and Columns fixtures and a higher first number
// here; a new index means a row in Indices and a higher second number.
const DefinitionCase DefinitionCases[] = {
    {"Crossings", CrossingFields, CrossingIndices, CrossingWizards, "Crossing", 19, 3},
    {"Streets", StreetFields, StreetIndices, StreetWizards, "Street", 13, 2},
    {"Decrees", DecreeFields, DecreeIndices, DecreeWizards, "Decree", 7, 1},
    {"Approvals", ApprovalFields, ApprovalIndices, ApprovalWizards, "Approval", 6, 1},
    {"Certificates", CertificateFields, CertificateIndices, CertificateWizards, "Certificate", 14, 3},
};
INSTANTIATE_TEST_SUITE_P(Tables, TableDefinition, testing::ValuesIn(DefinitionCases),
                         [](const testing::TestParamInfo<DefinitionCase>& i) { return std::string(i.param.Name); });

TEST(CrossingStreetDefinition, TableInformation)
{
    const TidaTableInfo crossing = TCrossingFile::TableInfo(7, QStringLiteral("App"));
    EXPECT_EQ(crossing.FileType, ftStnCrossing);
    EXPECT_EQ(crossing.Version.Major, 2);
    EXPECT_EQ(crossing.Version.Minor, 0);
    EXPECT_EQ(crossing.RecordSize, 64);
    EXPECT_EQ(crossing.Owner, 7u);
    EXPECT_EQ(crossing.AppName, QStringLiteral("App"));
    const TidaTableInfo street = TStreetFile::TableInfo(8, QStringLiteral("Jiná"));
    EXPECT_EQ(street.FileType, ftStnStreet);
    EXPECT_EQ(street.Version.Major, 1);
    EXPECT_EQ(street.Version.Minor, 1);
    EXPECT_EQ(street.RecordSize, 44);
    EXPECT_EQ(street.Owner, 8u);
    EXPECT_EQ(street.AppName, QStringLiteral("Jiná"));
    // Creation is not among the options, so opening a missing table is an error and makes no empty
    // one. The version test is among them, and it decides below that a crossing table of version
    // 1.0 is refused.
    const TidaTableOpenOptions checks{ooCanRestructure, ooTestType, ooTestVersion, ooTestRecordSize, ooTestFields,
                                      ooTestIndices};
    EXPECT_EQ(TCrossingFile::OpenOptions(), checks);
    EXPECT_EQ(TStreetFile::OpenOptions(), checks);
    EXPECT_EQ(CrossingTableName, QStringLiteral("StreetNet_Cro"));
    EXPECT_EQ(StreetTableName, QStringLiteral("StreetNet_Str"));
}

// ---------------------------------------------------------------- opening

using CrossingStreetOpen = StreetLapStore;

// The data fields of a definition with one renamed back to its former name.
TidaFields Former(const TidaFields& Fields, const QString& Name, const QString& OldName, bool KeepOthers = true)
{
    // Works on copies, so the definition itself stays as it is. Fields that are not stored data
    // are left out, and the former names are cleared, because in the old table the former name is
    // the field's real one. With KeepOthers false only the renamed field is returned.
    TidaFields out;
    for (TidaField f : Fields) {
        if (f.Mode != fmData)
            continue;
        if (f.Name == Name)
            f.Name = OldName;
        else if (!KeepOthers)
            continue;
        f.OldName.clear();
        out << f;
    }
    return out;
}

TEST_F(CrossingStreetOpen, ACrossingTableWithTheFormerObjectNumberIsRestructuredWithItsData)
{
    // Version 1.0 named the object's number "CrossingNumber" and had no
    // crossing number of its own.
    TidaFields fields;
    // After the renaming two fields are called "CrossingNumber": the object's number under its
    // former name and the crossing's own number. Only the second is dropped, and the caption is
    // what tells them apart.
    for (const TidaField& f : Former(CrossingFields(), QStringLiteral("Number"), QStringLiteral("CrossingNumber")))
        if (!(f.Name == QStringLiteral("CrossingNumber") && f.Caption == QStringLiteral("Číslo křižovatky")))
            fields << f;
    const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(QStringLiteral("Idt"), QStringLiteral("Kind;Level;Specif;CrossingNumber"),
                        QStringLiteral("Číslo objektu"), true, true, false, false),
    });
    // Everything but the version is taken from the current description, so the version is what
    // marks the table as old.
    TidaTableInfo info = TCrossingFile::TableInfo(7, QStringLiteral("Karbolinex"));
    info.Version = TVersion::Make(1, 0);
    ASSERT_TRUE(Ida->TableCreate(Session, Db, CrossingTableName, QString(), fields, indices, info, false, QString()))
        << Ida->GetLastErrorText().toStdString();
    {
        // The old table is filled through the plain table interface, because the file class knows
        // only the present columns. It is closed before the class opens it, so the restructure
        // meets no other user of the table from this test.
        IidaTablePtr raw = Ida->TableOpen(Session, Db, CrossingTableName, QString());
        ASSERT_TRUE(raw);
        TidaRecordBuffer r(raw);
        r.Set("Kind", 1);
        r.Set("Level", 3);
        r.Set("CrossingNumber", 77);
        r.Set("Name", QStringLiteral("U Křížku"));
        r.Set("MainStreetNumber", 12);
        r.Set("Comment", QStringLiteral("Světelná signalizace"));
        ASSERT_TRUE(raw->RecordAdd(r.Data())) << raw->GetLastErrorText().toStdString();
        raw->Close();
    }

    // The usual open checks the version, and the database layer restructures
    // no table of an older major version under that check; opened with the
    // caller's own options the table is restructured.
    TIdaError e;
    EXPECT_FALSE(TCrossingFile::Open(Db, CrossingTableName, e));
    EXPECT_EQ(e.Number, idaTblTestVersionProgramFailed);
    const ICrossingFilePtr file =
        TCrossingFile::Open(Session, Db, CrossingTableName, 7, QStringLiteral("Karbolinex"), {}, e);
    ASSERT_TRUE(file) << IdaErrorToStr(e).toStdString();
    EXPECT_EQ(file->GetTableInfo().Version.Major, 2);
    EXPECT_EQ(file->GetTableInfo().Version.Minor, 0);
    EXPECT_EQ(file->RecordCount(), 1);
    // The old table had no crossing number to read by, so the only record is taken by position: an
    // index is made active, the first record found, and its content converted.
    file->GetDataSource()->ActivatePrimaryIndex();
    ASSERT_TRUE(file->GetDataSource()->First());
    TidaRecordBuffer record(file->GetDataSource());
    ASSERT_TRUE(file->GetDataSource()->RecordRead(record.Data(), true));
    TCrossingRec rec;
    std::dynamic_pointer_cast<TCrossingFile>(file)->RecordToRec(record.Data(), rec);
    // The 77 was stored under "CrossingNumber" and must arrive as the object's number. Had the
    // restructure matched columns by their present names, it would have landed in the new column
    // of that name instead. The part of the identifier that was never set reads as 0.
    EXPECT_EQ(rec.Idt, TGrfIdt::Make(1, 3, 0, 77));
    EXPECT_EQ(rec.Name, QStringLiteral("U Křížku"));
    EXPECT_EQ(rec.MainStreetNumber, 12);
    EXPECT_EQ(rec.Comment, QStringLiteral("Světelná signalizace"));
}

// The step from 1.0 to 1.1 stays within one major version, so here the usual open with all its
// checks restructures the table, unlike the crossing table's step from 1 to 2. Reading street 31
// shows that the values of "Number" moved to "StreetNumber" and that the index on it works.
TEST_F(CrossingStreetOpen, AStreetTableWithTheFormerNumberIsRestructuredWithItsData)
{
    const TidaFields fields = Former(StreetFields(), QStringLiteral("StreetNumber"), QStringLiteral("Number"));
    const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(QStringLiteral("Number"), QStringLiteral("Number"), QStringLiteral("Číslo ulice"), true, true,
                        false, false),
    });
    TidaTableInfo info = TStreetFile::TableInfo(7, QStringLiteral("Karbolinex"));
    info.Version = TVersion::Make(1, 0);
    ASSERT_TRUE(Ida->TableCreate(Session, Db, StreetTableName, QString(), fields, indices, info, false, QString()))
        << Ida->GetLastErrorText().toStdString();
    {
        IidaTablePtr raw = Ida->TableOpen(Session, Db, StreetTableName, QString());
        ASSERT_TRUE(raw);
        TidaRecordBuffer r(raw);
        r.Set("Number", 31);
        r.Set("Name", QStringLiteral("Žitná"));
        r.Set("Comment", QStringLiteral("Jednosměrná"));
        ASSERT_TRUE(raw->RecordAdd(r.Data())) << raw->GetLastErrorText().toStdString();
        raw->Close();
    }

    TIdaError e;
    const IStreetFilePtr file = TStreetFile::Open(Db, StreetTableName, e);
    ASSERT_TRUE(file) << IdaErrorToStr(e).toStdString();
    EXPECT_EQ(file->GetTableInfo().Version.Major, 1);
    EXPECT_EQ(file->GetTableInfo().Version.Minor, 1);
    TStreetRec rec;
    ASSERT_TRUE(file->ReadStreet(31, rec));
    EXPECT_EQ(rec.Name, QStringLiteral("Žitná"));
    EXPECT_EQ(rec.Comment, QStringLiteral("Jednosměrná"));
    // The name index came with the restructure.
    EXPECT_EQ(file->FindNumber(QStringLiteral("Žitná")), 31);
}

// One class is tried with its usual options and the other with the caller's own, here empty;
// neither way may create the table.
TEST_F(CrossingStreetOpen, MissingTablesGiveTheErrorAndNothing)
{
    TIdaError e;
    EXPECT_FALSE(TCrossingFile::Open(Db, CrossingTableName, e));
    EXPECT_EQ(e.Number, idaTblUnknown);
    EXPECT_FALSE(TStreetFile::Open(Session, Db, StreetTableName, 7, QStringLiteral("Karbolinex"), {}, e));
    EXPECT_EQ(e.Number, idaTblUnknown);
}

// The error is set back to idaNone before each open, so the number checked comes from that call
// and not from the one before. Attaching has no error to fill in and only writes to the log, with
// the same text as opening: two opens and one attach make three lines for crossings, one of each
// makes two for streets.
TEST_F(CrossingStreetOpen, WithoutTheDatabaseManagerNothingOpensAndTheLogSaysWhy)
{
    Map->SetIda(nullptr);
    karbo::test::LogCapture log;
    TIdaError e(idaNone);
    EXPECT_FALSE(TCrossingFile::Open(Db, CrossingTableName, e));
    EXPECT_EQ(e.Number, idaNotImplemented);
    e = TIdaError(idaNone);
    EXPECT_FALSE(TCrossingFile::Open(Session, Db, CrossingTableName, 7, QString(), {}, e));
    EXPECT_EQ(e.Number, idaNotImplemented);
    EXPECT_FALSE(TCrossingFile::Attach(Db, CrossingTableName));
    e = TIdaError(idaNone);
    EXPECT_FALSE(TStreetFile::Open(Db, StreetTableName, e));
    EXPECT_EQ(e.Number, idaNotImplemented);
    EXPECT_FALSE(TStreetFile::Attach(Db, StreetTableName));
    const QString crossing = QStringLiteral("TCrossingFile.Open: není naalokováno rozhraní Map.Ida!");
    const QString street = QStringLiteral("TStreetFile.Open: není naalokováno rozhraní Map.Ida!");
    EXPECT_EQ(log.Lines(), (QStringList{crossing, crossing, crossing, street, street}));
}

} // namespace

} // namespace crossingstreetdefinitiontest
