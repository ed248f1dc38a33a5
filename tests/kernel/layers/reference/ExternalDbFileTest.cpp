// An external table of a reference file opened for browsing: its columns,
// the names of its kind and level columns, what it refuses, and that
// browsing leaves the table as it was.
#include "RefFixture.h"

#include "kernel/layers/reference/ExternalDbFile.h"

namespace externaldbfiletest {

using namespace reftest;

namespace {

// The literals hold Czech letters of two bytes each in UTF-8, so "Dálnice" decoded as Latin-1
// would come out a character longer and match nothing.
QString u(const char* s) { return QString::fromUtf8(s); }

const QString ExtTable = QStringLiteral("plan_Dat");

// The order is part of the contract: the tests address these fields by position, with the kind at
// 1, Level at 2 and Popis at 5. Only the spelling of the kind field varies.
TidaFields externalFields(const char* KindName = "Kind")
{
    return {TidaField::Make(QStringLiteral("ID"), QString(), idaInt32, 0, fmData, QString()),
            TidaField::Make(QString::fromLatin1(KindName), QString(), idaByte, 0, fmData, QString()),
            TidaField::Make(QStringLiteral("Level"), QString(), idaWord16, 0, fmData, QString()),
            TidaField::Make(QStringLiteral("Specif"), QString(), idaInt32, 0, fmData, QString()),
            TidaField::Make(QStringLiteral("Number"), QString(), idaInt32, 0, fmData, QString()),
            TidaField::Make(QStringLiteral("Popis"), QString(), idaUniString, 40, fmData, QString())};
}

// "Number" is the last field of both Idt and ByNumber, which gives the link check its two
// candidates. Idt keeps the spelling "Kind" even when the field is created as "kind".
TidaIndices externalIndices()
{
    return {TidaIndex::Make(QStringLiteral("Primary"), QStringLiteral("ID"), QString(), true, true, false, false),
            TidaIndex::Make(QStringLiteral("Idt"), QStringLiteral("Kind;Level;Specif;Number"), QString(), false, false,
                            false, false),
            TidaIndex::Make(QStringLiteral("ByNumber"), QStringLiteral("Number"), QString(), false, false, false,
                            false)};
}

class ExternalDbFile : public RefFixture
{
public:
    void SetUp() override
    {
        RefFixture::SetUp();
        // Level 5 is the one the row written by MakeTable refers to, so its number can be resolved
        // to a name through "plan".
        MakeFile(QStringLiteral("plan"), {{5, u("Silnice\\Dálnice")}});
    }
    // Creates the table, then reopens it by name and password to add a single row. A failed ASSERT
    // here leaves only this helper; the calling test goes on.
    void MakeTable(const QString& Name, const TidaFields& Fields, TidaFileType Type = ftExternalDatabase,
                   const QString& Password = QString())
    {
        TidaTableInfo info;
        info.FileType = Type;
        info.Version = TVersion::Make(1, 0);
        info.Owner = AppOwner;
        info.AppName = AppName;
        ASSERT_TRUE(Store->Ida->TableCreate(QStringLiteral("Local"), Db, Name, Password, Fields, externalIndices(), info,
                                            false, QString()));
        const IidaTablePtr t = Store->Ida->TableOpen(QStringLiteral("Local"), Db, Name, Password);
        ASSERT_TRUE(t);
        std::vector<char> rec(size_t(t->GetRecordSize()), 0);
        // Every field starts as null in the record before the values are set one by one.
        t->RecordNull(rec.data());
        t->SetValue(rec.data(), QStringLiteral("ID"), 1);
        // Set by position because the field's name depends on what externalFields was given.
        t->SetValue(rec.data(), 1, 1);
        t->SetValue(rec.data(), QStringLiteral("Level"), 5);
        t->SetValue(rec.data(), QStringLiteral("Specif"), 0);
        t->SetValue(rec.data(), QStringLiteral("Number"), 17);
        t->SetValue(rec.data(), QStringLiteral("Popis"), u("most přes řeku"));
        ASSERT_TRUE(t->RecordAdd(rec.data())) << t->GetLastErrorText().toStdString();
    }
    // The table's structure as the engine reports it, and its rows as text.
    std::pair<TidaFields, QStringList> Dictionary(const QString& Name)
    {
        // Opened with an empty password, so this suits only tables made without one.
        const IidaTablePtr t = Store->Ida->TableOpen(QStringLiteral("Local"), Db, Name, QString());
        // ASSERT_TRUE cannot be used in a function that returns a value, hence the expectation
        // followed by an explicit return.
        EXPECT_TRUE(t);
        QStringList rows;
        if (!t)
            return {};
        std::vector<char> rec(size_t(t->GetRecordSize()), 0);
        for (bool ok = t->First(); ok; ok = t->Next())
            if (t->RecordRead(rec.data(), false)) {
                QStringList values;
                for (int f = 0; f < t->GetFieldCount(); ++f)
                    values << t->GetTrueValue(rec.data(), f).toString();
                // One string per row with the values in field order, so a changed value, a lost
                // row or a different row order all show up in the comparison.
                rows << values.join(QLatin1Char('|'));
            }
        return {t->GetFieldList(), rows};
    }
};

// Six table fields and the added SELECT column make seven, with SELECT at index 6.
TEST_F(ExternalDbFile, ColumnsFollowTheFieldsWithTheCheckColumnLast)
{
    MakeTable(ExtTable, externalFields());
    // Taken before the table is opened for browsing, to be compared with the state after Close.
    const auto before = Dictionary(ExtTable);
    TIdaError error;
    const IExternalDbFilePtr file =
        TExternalDbFile::Open(ltRef, Db, error, QString(), ExtTable, QString(), QStringLiteral("plan"));
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
    EXPECT_EQ(file->GetGrfTableName(), u("plan"));
    const TWizardFields& w = file->GetWizards();
    // Fatal, because the checks below index up to 6.
    ASSERT_EQ(w.size(), 7);
    EXPECT_EQ(w[0].DataType, wtUnchanged);
    EXPECT_EQ(w[1].DataType, wtGrfKind);
    EXPECT_EQ(w[2].DataType, wtGrfLevel);
    EXPECT_EQ(w[3].DataType, wtGrfSpecif);
    EXPECT_EQ(w[4].DataType, wtGrfNumber);
    EXPECT_EQ(w[5].DataType, wtUnchanged);
    EXPECT_EQ(w[6].Name, u("SELECT"));
    EXPECT_EQ(w[6].DataType, wtSelect);
    EXPECT_EQ(w[6].Width, 20);
    EXPECT_EQ(w[6].Agregation, agCase);
    EXPECT_EQ(w[6].Position, 1);
    EXPECT_TRUE(w[6].ReadOnly);
    // "Number" ends two indexes: the later one links.
    EXPECT_EQ(w[4].LinkIndex, u("ByNumber"));
    EXPECT_EQ(w[0].LinkIndex, u("Primary"));
    // Kind begins Idt but ends no index, so it gets no link, whereas ID is the whole of Primary.
    EXPECT_TRUE(w[1].LinkIndex.isEmpty());

    // The kind and level show names, the level through the file's levels.
    const IidaDataSourcePtr source = file->GetDataSource();
    ASSERT_TRUE(source);
    // Sized by the data source rather than by the table, since the record is read through the
    // source.
    std::vector<char> rec(size_t(source->GetRecordSize()), 0);
    ASSERT_TRUE(source->First());
    ASSERT_TRUE(source->RecordRead(rec.data(), false));
    EXPECT_EQ(source->GetValue(rec.data(), 1).toString(), u("Bod"));
    // The stored 5 leads to "Silnice\Dálnice", of which only the last part is shown.
    EXPECT_EQ(source->GetValue(rec.data(), 2).toString(), u("Dálnice"));
    EXPECT_EQ(source->GetValue(rec.data(), 5).toString(), u("most přes řeku"));
    file->Close();
    // Browsing changed neither the structure nor the rows.
    const auto after = Dictionary(ExtTable);
    EXPECT_EQ(after.first, before.first);
    EXPECT_EQ(after.second, before.second);
}

// Two departures at once: the field is "kind" instead of "Kind", and "chybi" is a file the fixture
// never makes. Neither stops the table from opening.
TEST_F(ExternalDbFile, AFieldNamedInAnotherCaseStaysOrdinaryAndAnUnreadableLevelShowsItsNumber)
{
    MakeTable(ExtTable, externalFields("kind"));
    TIdaError error;
    const IExternalDbFilePtr file =
        TExternalDbFile::Open(ltRef, Db, error, QString(), ExtTable, QString(), QStringLiteral("chybi"));
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
    EXPECT_EQ(file->GetWizards()[1].DataType, wtUnchanged);
    const IidaDataSourcePtr source = file->GetDataSource();
    std::vector<char> rec(size_t(source->GetRecordSize()), 0);
    ASSERT_TRUE(source->First());
    ASSERT_TRUE(source->RecordRead(rec.data(), false));
    // With no level names to look in, the stored 5 appears as its digits.
    EXPECT_EQ(source->GetValue(rec.data(), 2).toString(), u("5"));
}

struct TRefusalCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* Name;
    const char* Table;
    // The password offered when opening; the table itself is always created with "heslo".
    const char* Password;
    // The type the table is created with, not one passed to Open.
    TidaFileType Type;
    TidaErrorNumber Error;
};

// Found by argument-dependent lookup, so it has to stay in the namespace of TRefusalCase; without
// it a failure would print the case as raw bytes.
void PrintTo(const TRefusalCase& c, std::ostream* os) { *os << c.Name; }

// WithParamInterface is used because the fixture already brings in testing::Test; TestWithParam
// would add a second one.
class ExternalDbRefusals : public ExternalDbFile, public testing::WithParamInterface<TRefusalCase>
{
};

TEST_P(ExternalDbRefusals, ATableThatCannotBeBrowsedGivesItsErrorAndNoFile)
{
    const TRefusalCase& c = GetParam();
    MakeTable(QStringLiteral("plan_Ext"), externalFields(), c.Type, QStringLiteral("heslo"));
    TIdaError error;
    const IExternalDbFilePtr file = TExternalDbFile::Open(ltRef, Db, error, QString::fromLatin1(c.Password),
                                                          QString::fromLatin1(c.Table), QString(), QStringLiteral("plan"));
    EXPECT_FALSE(file);
    EXPECT_EQ(error.Number, c.Error) << IdaErrorToStr(error).toStdString();
}

// Each case spoils one thing and leaves the rest right: "Missing" asks for plan_Chybi while only
// plan_Ext is made, "WrongPassword" offers "spatne" for "heslo", and "AnotherKind" has the right
// name and password but a table created as ftGrf. The error number therefore points to a single
// cause.
INSTANTIATE_TEST_SUITE_P(
    Table, ExternalDbRefusals,
    testing::Values(TRefusalCase{"Missing", "plan_Chybi", "heslo", ftExternalDatabase, idaTblUnknown},
                    TRefusalCase{"WrongPassword", "plan_Ext", "spatne", ftExternalDatabase, idaTblInvalidPassword},
                    TRefusalCase{"AnotherKind", "plan_Ext", "heslo", ftGrf, idaTblTestTypeFailed}),
    [](const testing::TestParamInfo<TRefusalCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace externaldbfiletest
