// The reduced-network tables on a real store: the database of the stand-in
// world in a temporary folder, opened as attribute tables of a graphic file
// the way the accident application opens them.
#include "accidents/data/RedNetDefs.h"
#include "accidents/data/RedNetRecords.h"
#include "kernel/base/Messages.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "tests/accidents/data/AccidentStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace rednetstoretest {

namespace {

// Opens the reduced-network tables on a store and checks their headers, record sizes,
// restructuring and keys. The tests go through Open, which hands a table's definitions to TDbFile
// and returns the file or an empty pointer. The section tests then move TUsekRec values through a
// TidaRecordBuffer made from the file's data source: WriteSection fills it before the write,
// ReadSection decodes it after the read. The test of the older table first creates that table one
// layer lower, through World.Ida, and closes it before OpenSections opens it under the present
// definitions.
class RedNetStore : public TAccidentStoreTest
{
protected:
    // Copied while the fixture is constructed, so Db and Grf must have their values by then; a
    // value assigned in SetUp would come too late.
    const QString cDb = Db;
    const QString cGrf = Grf;

    // A failed open is reported by EXPECT_TRUE, which does not end the test, so the caller still
    // receives the empty pointer and has to check it before use.
    IDbFilePtr Open(const QString& Table, const TidaFields& Fields, const TidaIndices& Indices,
                    const TWizardFields& Wizards, TVersion Version, int RecordSize)
    {
        TIdaError error;
        IDbFilePtr f = TDbFile::Open(cDb, cGrf, Table, QString(), Fields, Indices, Wizards, Version, RecordSize,
                                     true, error);
        EXPECT_TRUE(f) << Table.toStdString() << ": " << IdaErrorToStr(error).toStdString();
        return f;
    }
    IDbFilePtr OpenSections()
    {
        return Open(cGrf + cUsekSuffix, tUsekDef::UsekFieldDef(), tUsekDef::UsekIndexDef(),
                    tUsekDef::UsekWizardDef(), cUsekVersion, cUsekRecordSize);
    }
    // Writes a section through the attribute table; false when refused.
    static bool WriteSection(const IDbFilePtr& File, int32_t Number, int32_t Red1, int32_t Red2)
    {
        TUsekRec s;
        s.Idt = TGrfIdt::Make(2, 2, 0, Number);
        s.Red1 = Red1;
        s.Red2 = Red2;
        TidaRecordBuffer rec(File->GetDataSource());
        // The row is offered to the file only when WriteRow has filled the buffer, so false means
        // either a refused layout or a refused write.
        return WriteRow(tUsekDef::UsekFieldDef(), s, rec.Data()) && File->Write(rec.Data());
    }
    // Failures here do not stop the test: the record comes back even after a failed read, and the
    // caller's own comparisons then run on whatever it holds.
    static TUsekRec ReadSection(const IDbFilePtr& File, int32_t Number)
    {
        TUsekRec s;
        TidaRecordBuffer rec(File->GetDataSource());
        EXPECT_TRUE(File->Read(TGrfIdt::Make(2, 2, 0, Number), rec.Data(), true)) << Number;
        EXPECT_TRUE(ReadRow(tUsekDef::UsekFieldDef(), rec.Data(), s));
        return s;
    }
};

struct TTableCase
{
    const char* Name;
    const char* Suffix;
    // The definitions are held as functions and called in the test body, when the fixture exists,
    // not while the parameter list is built at program start.
    std::function<TidaFields()> Fields;
    std::function<TidaIndices()> Indices;
    std::function<TWizardFields()> Wizards;
    TVersion Version;
    int RecordSize;
};

void PrintTo(const TTableCase& c, std::ostream* os)
{
    *os << c.Name;
}

class RedNetStoreTables : public RedNetStore, public testing::WithParamInterface<TTableCase>
{
};

// Each table is made from its definitions, with the documented version and
// record size in its header, and its record buffer has that size.
TEST_P(RedNetStoreTables, AreCreatedWithTheirVersionAndRecordSize)
{
    const TTableCase& c = GetParam();
    const QString table = cGrf + QString::fromUtf8(c.Suffix);
    const IDbFilePtr f = Open(table, c.Fields(), c.Indices(), c.Wizards(), c.Version, c.RecordSize);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetDataSource()->GetRecordSize(), c.RecordSize);
    // The table is closed before StoredInfo looks at what was stored, and before the second open
    // below.
    f->Close();
    const TidaTableInfo info = StoredInfo(table);
    EXPECT_EQ(info.FileType, ftAppDatabase);
    EXPECT_EQ(info.Version.ToWord(), c.Version.ToWord());
    EXPECT_EQ(info.RecordSize, c.RecordSize);
    // Opened again it passes every test of its layout.
    EXPECT_TRUE(Open(table, c.Fields(), c.Indices(), c.Wizards(), c.Version, c.RecordSize));
    // Neither the creation nor the second open may leave an entry in Shown; if one does, the
    // entries joined by | become the failure message.
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
}

// Versions and sizes are written out as numbers, so a changed constant or field list shows up as a
// mismatch here. Both analysis records are 136 bytes longer than the plain ones: 95 becomes 231
// and 127 becomes 263.
INSTANTIATE_TEST_SUITE_P(
    Tables, RedNetStoreTables,
    testing::Values(TTableCase{"Nodes", "_Uzel", tUzelDef::UzelFieldDef, tUzelDef::UzelIndexDef,
                               tUzelDef::UzelWizardDef, TVersion::Make(1, 4), 95},
                    TTableCase{"Sections", "_Usek", tUsekDef::UsekFieldDef, tUsekDef::UsekIndexDef,
                               tUsekDef::UsekWizardDef, TVersion::Make(1, 6), 127},
                    TTableCase{"NodeAreas", "_UzelLok", tUzelLokDef::UzelFieldDef, tUzelLokDef::UzelIndexDef,
                               tUzelLokDef::UzelWizardDef, TVersion::Make(1, 1), 43},
                    TTableCase{"SectionAreas", "_UsekLok", tUsekLokDef::UsekFieldDef, tUsekLokDef::UsekIndexDef,
                               tUsekLokDef::UsekWizardDef, TVersion::Make(1, 2), 47},
                    TTableCase{"NodeAnalysis", "_ANAL_Uzel", tUzelDef::UzelFieldDefAnal, tUzelDef::UzelIndexDefAnal,
                               tUzelDef::UzelWizardDefAnal, TVersion::Make(1, 2), 231},
                    TTableCase{"SectionAnalysis", "_ANAL_Usek", tUsekDef::UsekFieldDefAnal,
                               tUsekDef::UsekIndexDefAnal, tUsekDef::UsekWizardDefAnal, TVersion::Make(1, 2), 263}),
    [](const testing::TestParamInfo<TTableCase>& i) { return std::string(i.param.Name); });

// A section table of an older installation: version 1.2, the node numbers in
// the columns QXU1 and QXU2. Opened with the present definitions it is
// restructured and the numbers are found under Red1 and Red2.
TEST_F(RedNetStore, AnOlderSectionTableKeepsItsNodeNumbersUnderTheNewNames)
{
    TidaFields old = tUsekDef::UsekFieldDef();
    for (TidaField& f : old) {
        if (f.Name == QLatin1String("Red1"))
            f.Name = QStringLiteral("QXU1");
        if (f.Name == QLatin1String("Red2"))
            f.Name = QStringLiteral("QXU2");
        // Cleared on every field, so that the old layout carries no trace of a rename; the link
        // from QXU1 to Red1 has to come from the present definitions.
        f.OldName.clear();
    }
    // The second index is built on the old column names, so the restructuring meets a key over
    // columns that the present layout no longer has.
    const TidaIndices oldIndices{
        TidaIndex::Make("Idt", "Kind;Level;Specif;Number", "Číslo objektu", true, true, false, false),
        TidaIndex::Make("QXU1", "QXU1;QXU2", "QXU I", false, false, false, false)};
    const QString table = cGrf + cUsekSuffix;
    {
        // Opened below TDbFile so that the header can be given version 1.2 and the old columns.
        // The record size is computed from the changed list; renaming leaves it as it was.
        const IidaTablePtr t =
            World.Ida->TableOpen(World.Session, cDb, table, QString(), old, oldIndices,
                                 TDbFile::TableInfo(TVersion::Make(1, 2), IdaRecordSize(old)), {ooCanCreate}, nullptr,
                                 nullptr);
        ASSERT_TRUE(t) << World.Ida->GetLastErrorText().toStdString();
        // Section number, then its two nodes. The three pairs differ, so they also satisfy the
        // unique node pair of the present table.
        const int32_t rows[][3] = {{1, 10, 11}, {2, 11, 12}, {3, 12, 10}};
        for (const auto& r : rows) {
            TidaRecordBuffer rec(t);
            // Specif is left unset. ReadSection later asks for the identifier 2, 2, 0 and the
            // number, so an unset Specif has to be stored as 0.
            rec.Set(QStringLiteral("Kind"), 2);
            rec.Set(QStringLiteral("Level"), 2);
            rec.Set(QStringLiteral("Number"), r[0]);
            rec.Set(QStringLiteral("QXU1"), r[1]);
            rec.Set(QStringLiteral("QXU2"), r[2]);
            rec.Set(QStringLiteral("Ulice"), QStringLiteral("Vinohradská"));
            ASSERT_TRUE(t->RecordAdd(rec.Data())) << t->GetLastErrorText().toStdString();
        }
        t->Close();
    }
    const IDbFilePtr f = OpenSections();
    ASSERT_TRUE(f);
    // The header now holds the present version 1.6: 1 × 256 + 6 = 262.
    EXPECT_EQ(StoredInfo(table).Version.ToWord(), 262);
    EXPECT_EQ(f->GetDataSource()->GetRecordCount(), 3);
    const TUsekRec a = ReadSection(f, 1), b = ReadSection(f, 2), c = ReadSection(f, 3);
    EXPECT_EQ(std::pair(a.Red1, a.Red2), std::pair(10, 11));
    EXPECT_EQ(std::pair(b.Red1, b.Red2), std::pair(11, 12));
    EXPECT_EQ(std::pair(c.Red1, c.Red2), std::pair(12, 10));
    EXPECT_EQ(c.Ulice, QStringLiteral("Vinohradská"));
}

// A pair of nodes names at most one section in each orientation.
TEST_F(RedNetStore, TheNodePairIsUniquePerOrientation)
{
    const IDbFilePtr f = OpenSections();
    ASSERT_TRUE(f);
    ASSERT_TRUE(WriteSection(f, 1, 5, 7));
    // Number 2 is still free, so the refusal comes from the repeated pair 5, 7 and not from the
    // identifier. The reversed pair below is accepted.
    EXPECT_FALSE(WriteSection(f, 2, 5, 7));
    EXPECT_TRUE(WriteSection(f, 3, 7, 5));
    // Sections 1 and 3 remain; the refused one left no row behind.
    EXPECT_EQ(f->GetDataSource()->GetRecordCount(), 2);
    EXPECT_FALSE(f->Exists(TGrfIdt::Make(2, 2, 0, 2)));
    const TUsekRec back = ReadSection(f, 3);
    EXPECT_EQ(std::pair(back.Red1, back.Red2), std::pair(7, 5));
}

} // namespace

} // namespace rednetstoretest
