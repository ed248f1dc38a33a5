// The table "Water" on the embedded engine: lookups, the next free number,
// the decoded level type, names too long, and what happens without the
// services or with a table of another definition.
#include "ThematicFixture.h"

#include "kernel/browsers/WizardDecoder.h"
#include "support/LogCapture.h"

namespace wtrfiletest {

using namespace thematictest;

// Fills the water table with known records through the fixture, then opens it by OpenWater or
// Attach and checks what comes back. Writing and reading take turns: WriteWater closes its file
// when done, and a test that writes twice closes its own file in between. The parameterised tests
// create the table under the right name with one part of its table info changed, and the last test
// stops the services first.
class WtrFileTable : public ThematicTest
{
protected:
    IWtrFilePtr OpenWater(TIdaError& Error)
    {
        return TWtrFile::Open(World.Session, ThemDb, TWtrFile::TableName, IdaTableChecks(), Error);
    }
};

TEST_F(WtrFileTable, TheNextFreeNumberFollowsTheHighest)
{
    ASSERT_TRUE(WriteWater({}));
    TIdaError error;
    IWtrFilePtr file = OpenWater(error);
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
    EXPECT_EQ(file->FreeNumber(), 1);
    file->Close();
    // The highest number stands in the middle, so 18 can come neither from the last record, 9 + 1,
    // nor from the count, 3 + 1.
    ASSERT_TRUE(WriteWater({{3, "Labe", 0}, {17, "Vltava", 0}, {9, "Máchovo jezero", 2}}));
    file = OpenWater(error);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->FreeNumber(), 18);
}

TEST_F(WtrFileTable, LooksUpByNumberAndByNameWithoutRegardToCase)
{
    ASSERT_TRUE(WriteWater({{3, "LABE", 0}, {9, "Máchovo jezero", 2}}));
    const IWtrFilePtr file = TWtrFile::Attach(ThemDb, TWtrFile::TableName);
    ASSERT_TRUE(file);
    TWaterRec rec;
    ASSERT_TRUE(file->GetData(QStringLiteral("Labe"), rec));
    // The record carries the name as stored, "LABE", not the spelling that was asked for.
    EXPECT_EQ(rec, (TWaterRec{3, QStringLiteral("LABE"), wltRiver}));
    ASSERT_TRUE(file->GetData(9, rec));
    EXPECT_EQ(rec, (TWaterRec{9, QStringLiteral("Máchovo jezero"), wltLake}));
    EXPECT_FALSE(file->GetData(4, rec));
    // A failed lookup empties the record, so the lake read just before does not linger in it.
    EXPECT_EQ(rec, TWaterRec());
    EXPECT_FALSE(file->GetData(QStringLiteral("Ohře"), rec));
}

TEST_F(WtrFileTable, TheLevelTypeShowsAsItsCaption)
{
    InstallWizardDecoder();
    ASSERT_TRUE(WriteWater({{9, "Máchovo jezero", 2}}));
    TIdaError error;
    const IWtrFilePtr file = OpenWater(error);
    ASSERT_TRUE(file);
    const IidaDataSourcePtr source = file->GetDataSource();
    ASSERT_TRUE(source);
    TidaRecordBuffer rec(std::dynamic_pointer_cast<IidaTable>(source));
    ASSERT_TRUE(std::dynamic_pointer_cast<IidaTable>(source)->First());
    ASSERT_TRUE(std::dynamic_pointer_cast<IidaTable>(source)->RecordRead(rec.Data(), false));
    // The same cell read in two ways: GetValue gives the caption, GetTrueValue the stored number
    // 2.
    EXPECT_EQ(source->GetValue(rec.Data(), 2).toString(), QStringLiteral("Jezera, rybníky"));
    EXPECT_EQ(source->GetTrueValue(rec.Data(), 2).toInt(), 2);
}

TEST_F(WtrFileTable, ANameLongerThanTheColumnIsRefusedNotCut)
{
    ASSERT_TRUE(WriteWater({}));
    TIdaError error;
    const auto file = std::dynamic_pointer_cast<TWtrFile>(OpenWater(error));
    ASSERT_TRUE(file);
    karbo::test::LogCapture log;
    // 81 characters are one too many and 80 just fit. The refusal logs one error and leaves no
    // record under number 5, so the same number can be used again below.
    EXPECT_FALSE(file->PutData({5, QString(81, QLatin1Char('a')), wltBrook}));
    EXPECT_EQ(log.Lines(mtErr).size(), 1);
    TWaterRec rec;
    EXPECT_FALSE(file->GetData(5, rec));
    EXPECT_TRUE(file->PutData({5, QString(80, QLatin1Char('a')), wltBrook}));
    ASSERT_TRUE(file->GetData(5, rec));
    EXPECT_EQ(rec.Name.size(), 80);
}

struct TOtherTable
{
    const char* Name;
    TidaTableInfo Info;
};
// Found by googletest when it prints a parameter, so a failure shows the case's name.
void PrintTo(const TOtherTable& C, std::ostream* os)
{
    *os << C.Name;
}

class WtrFileOther : public WtrFileTable, public testing::WithParamInterface<TOtherTable>
{
};

TEST_P(WtrFileOther, OpensNothingAndSaysWhy)
{
    ASSERT_TRUE(CreateTable(TWtrFile::TableName, TWtrFile::Fields(), TWtrFile::Indices(), GetParam().Info));
    Keep->Close();
    TIdaError error;
    EXPECT_FALSE(OpenWater(error));
    EXPECT_NE(error.Number, idaNone);
    // That number is what Open reports when the services are absent. Here they run, so the error
    // has to come from the table.
    EXPECT_NE(error.Number, idaNotImplemented);
}

// Each case changes one thing: the first gives the table the green kind, the second another
// version.
INSTANTIATE_TEST_SUITE_P(
    Tables, WtrFileOther,
    testing::Values(TOtherTable{"kind", TidaTableInfo::Make(ftGrn, TWtrFile::TableVersion, TWtrFile::TableRecordSize)},
                    TOtherTable{"version", TidaTableInfo::Make(ftWtr, TVersion::Make(1, 2), TWtrFile::TableRecordSize)}),
    [](const testing::TestParamInfo<TOtherTable>& I) { return std::string(I.param.Name); });

TEST_F(WtrFileTable, WithoutTheServicesThereIsNoTable)
{
    // Stopped in the middle of the test, and TearDown will call Stop once more.
    World.Stop();
    karbo::test::LogCapture log;
    EXPECT_FALSE(TWtrFile::Attach(ThemDb, TWtrFile::TableName));
    TIdaError error;
    EXPECT_FALSE(TWtrFile::Open(QStringLiteral("applic"), ThemDb, TWtrFile::TableName, IdaTableChecks(), error));
    EXPECT_EQ(error.Number, idaNotImplemented);
    const QStringList lines = log.Lines(mtErr);
    // One error line per call, in the order of the calls, each beginning with the method that
    // failed.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("TWtrFile.Attach"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("TWtrFile.Open"))) << lines[1].toStdString();
}

} // namespace wtrfiletest
