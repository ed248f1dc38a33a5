// The company register on a real store of the embedded engine, reached
// through the thread's registry with the database manager and the
// application-server client.
#include "BrowserFakes.h"
#include "CodeBookFixture.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "support/LogCapture.h"

#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>

namespace companyfiletest {

namespace {

// Every lookup takes a code book name besides its key, so this one name puts the records of nearly
// all the tests in the same group, and any other name serves as a miss or as a second group.
const QString Firms = QStringLiteral("Dodavatelé");

// The description of the table is kept in several lists that must change together. The data
// columns must add up to the constant CompanyRecordSize, and there are as many wizards as fields,
// 42 of each, so a column added to one list alone fails here.
TEST(CompanyDefinition, RecordSizeIsThatOfTheDataFields)
{
    EXPECT_EQ(IdaRecordSize(CompanyFields()), CompanyRecordSize);
    EXPECT_EQ(CompanyFields().size(), 42);
    EXPECT_EQ(CompanyWizards().size(), 42);
    EXPECT_EQ(CompanyIndices().size(), 7);
    EXPECT_EQ(IdaRecordSize(BankFields()), BankTableInfo().RecordSize);
    // The choices are one string of quoted number=caption pairs. The numbers are what the Type
    // column stores, so 3 is shown as "Právnická osoba" in the display test further down.
    EXPECT_EQ(CompanyWizards()[4].Params,
              "\"0=Neurčeno\",\"1=Fyzická osoba\",\"2=Fyzická osoba-OSVČ\",\"3=Právnická osoba\"");
}

// One stamp case. Fill receives a default record and sets just the fields the case is about, so
// whatever it leaves out also tests that an unset field adds nothing to the stamp.
struct StampCase
{
    const char* Name;
    std::function<void(TCompanyRec&)> Fill;
    const char* Expected;
};
// GoogleTest finds this overload through the argument's type and prints the case name in a failure
// message instead of the raw bytes of the struct.
void PrintTo(const StampCase& c, std::ostream* os) { *os << c.Name; }

class CompanyStamp : public testing::TestWithParam<StampCase>
{
};

TEST_P(CompanyStamp, Lines)
{
    TCompanyRec rec;
    GetParam().Fill(rec);
    // Expected is a narrow UTF-8 literal with Czech letters, so it is decoded explicitly before
    // the comparison.
    EXPECT_EQ(AsStamp(rec), QString::fromUtf8(GetParam().Expected));
}

// Each stamp line ends with CR LF, the last one included, and a line whose fields are all empty is
// left out altogether. A default record therefore gives an empty string and not a run of blank
// lines.
const StampCase StampCases[] = {
    {"NameAndIC",
     [](TCompanyRec& r) {
         r.Name = "Firma s.r.o.";
         r.IC = "12345678";
     },
     "Firma s.r.o.\r\nIČ: 12345678\r\n"},
    {"StreetWithoutNumbers", [](TCompanyRec& r) { r.Street = "Dlouhá"; }, "Dlouhá\r\n"},
    {"StreetWithNumbers",
     [](TCompanyRec& r) {
         // The two numbers follow the street after a space and are joined by a slash: "12" and
         // "3a" give "Dlouhá 12/3a". The case above shows that without them neither the space nor
         // the slash remains.
         r.Street = "Dlouhá";
         r.DescriptiveNumber = "12";
         r.OrientationNumber = "3a";
     },
     "Dlouhá 12/3a\r\n"},
    {"AccountWithoutPrefixAndBank", [](TCompanyRec& r) { r.Bank.AccountNumber = "123456"; }, "č.ú: 123456\r\n"},
    {"AccountWhole",
     [](TCompanyRec& r) {
         // The dash belongs to the prefix and the slash to the bank code, so both vanish with
         // their part: the whole account is "19-123456/0800", the bare number just "123456".
         r.Bank.AccountPrefix = "19";
         r.Bank.AccountNumber = "123456";
         r.Bank.Code = "0800";
     },
     "č.ú: 19-123456/0800\r\n"},
    {"VillageDistrictAndPostCode",
     [](TCompanyRec& r) {
         r.Village = "Praha";
         r.District = "Libeň";
         // The outer spaces are there to be trimmed; the inner one must survive, so " 180 00 "
         // comes out as "180 00".
         r.PSC = " 180 00 ";
     },
     "Praha - Libeň\r\nPSČ: 180 00\r\n"},
    {"PersonAndContacts",
     [](TCompanyRec& r) {
         r.PersonName.Prefix = "Ing.";
         r.PersonName.First = "Jan";
         r.PersonName.Last = "Novák";
         // The stamp shows RC just as it is stored. The backslash after the sixth digit belongs to
         // the data source's display value, not to this text.
         r.RC = "7801011234";
         // Only the second phone is filled, which shows that the telephone line does not depend on
         // Phone_1 being present.
         r.Phone_2 = "602";
         r.Email_1 = "a@b.cz";
         r.URL = "www.b.cz";
     },
     "Ing. Jan Novák\r\nr.č.: 7801011234\r\ntel.: 602\r\nmail: a@b.cz\r\nwww: www.b.cz\r\n"},
    {"Empty", [](TCompanyRec&) {}, ""},
};
// The case name becomes part of the test name, where GoogleTest accepts only ASCII letters, digits
// and underscores and demands that names be unique. New cases must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, CompanyStamp, testing::ValuesIn(StampCases),
                         [](const testing::TestParamInfo<StampCase>& i) { return std::string(i.param.Name); });

// Fixture with an open, initially empty register. Tests fill it through Company and Add and reach
// it through the interface pointer, casting to TCompanyFile only where they must decode raw
// records.
class CompanyFile : public CodeBookMgr
{
protected:
    void SetUp() override
    {
        // The base set-up goes first because the register is opened on top of what it prepares. If
        // the assertion below fails, GoogleTest skips the test body but still calls TearDown.
        CodeBookMgr::SetUp();
        TIdaError e;
        Companies = TCompanyFile::Open(Db, QStringLiteral("Company"), QString(), e);
        ASSERT_TRUE(Companies) << IdaErrorToStr(e).toStdString();
    }
    void TearDown() override
    {
        // The register is released before the base class takes its environment down, the reverse
        // of the order in SetUp. Resetting an empty pointer is harmless, so this also works after
        // a failed open.
        Companies.reset();
        CodeBookMgr::TearDown();
    }
    // Builds the smallest useful record. The default Id of 0 asks RecordWrite for a new
    // identifier, while a nonzero one names the record to be replaced or changed.
    TCompanyRec Company(const QString& Name, uint32_t Id = 0, bool Active = true)
    {
        TCompanyRec r;
        r.CodeBookName = Firms;
        r.Name = Name;
        r.Id = Id;
        r.Active = Active;
        return r;
    }
    // Works on its own copy, since RecordWrite puts the assigned identifier into the record it is
    // given. The caller's record keeps Id 0, so the returned value is the one to use. A failed
    // write is reported but does not stop the test.
    uint32_t Add(TCompanyRec r)
    {
        EXPECT_TRUE(Companies->RecordWrite(r)) << Companies->GetLastErrorStr().toStdString();
        return r.Id;
    }
    ICompanyFilePtr Companies;
};

// Neighbouring fields get different values, so that two columns swapped in the conversion would
// break the final comparison of whole records.
TEST_F(CompanyFile, EveryFieldRoundTrips)
{
    TCompanyRec r;
    r.CodeBookName = Firms;
    r.CodeBookCaption = "Dodavatelé služeb";
    r.Active = true;
    // A nonzero identifier that is not in the table yet is kept as given: the record is added
    // under 7 and not under a generated number.
    r.Id = 7;
    r.Type = TCompanyType::ctOSVC;
    r.Name = "Žluťoučký kůň";
    r.ShortName = "ŽK";
    r.PersonName = {"Ing.", "Jan", "Novák", "Ph.D."};
    r.PublicID = 99;
    r.MainId = 3;
    r.IC = "12345678";
    r.RC = "7801011234";
    r.Birthday = EncodeDate(1978, 1, 1);
    r.DIC = "CZ12345678";
    r.IdDataBox = "abc1234";
    r.Street = "Dlouhá";
    r.DescriptiveNumber = "12";
    r.OrientationNumber = "3a";
    r.POBox = "17";
    r.Village = "Praha";
    r.District = "Libeň";
    r.PSC = "180 00";
    r.Country = "ČR";
    r.Phone_1 = "1";
    r.Phone_2 = "2";
    r.Fax = "3";
    r.Email_1 = "a@b.cz";
    r.Email_2 = "c@d.cz";
    r.URL = "www.b.cz";
    r.Bank = {"Banka", "0800", "19", "123456"};
    // Long enough, and made of a non-ASCII letter, to show that the text comes back neither cut
    // nor recoded.
    r.Comment = QString(3000, u'č');
    r.History = {EncodeDate(2026, 1, 2), 4, EncodeDate(2026, 2, 3), 5};
    ASSERT_TRUE(Companies->RecordWrite(r));
    TCompanyRec back;
    back.CodeBookName = Firms;
    back.Id = 7;
    // The second argument asks for the blob columns too; without them Comment would stay empty and
    // the comparison would fail.
    ASSERT_TRUE(Companies->RecordRead(back, true));
    EXPECT_EQ(back, r);
    // With Id left at 0 the record is found by IC instead, and the read fills in the identifier 7.
    // Passing false leaves Comment empty though the stored one has 3000 characters.
    TCompanyRec noBlobs;
    noBlobs.CodeBookName = Firms;
    noBlobs.IC = "12345678";
    ASSERT_TRUE(Companies->RecordRead(noBlobs, false));
    EXPECT_EQ(noBlobs.Id, 7u);
    EXPECT_TRUE(noBlobs.Comment.isEmpty());
    // A record with a code book name but no key at all must be refused, not answered with the
    // first record of the code book.
    TCompanyRec none;
    none.CodeBookName = Firms;
    EXPECT_FALSE(Companies->RecordRead(none, true));
}

TEST_F(CompanyFile, WriteWithIdZeroAddsUnderANewIdentifierAndReplaceIsArchived)
{
    const auto archive = std::make_shared<TFakeArchive>();
    Map->SetArchive(archive);
    const uint32_t first = Add(Company("Alfa"));
    const uint32_t second = Add(Company("Beta"));
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    TCompanyRec changed = Company("Alfa nová", first);
    ASSERT_TRUE(Companies->RecordWrite(changed));
    EXPECT_EQ(Companies->GetName(Firms, first, "??? (%d)"), "Alfa nová");
    // Two additions and one replacement make three entries. An addition has "-" as its old side; a
    // replacement carries identifier and name before and after, so entry 2 goes from "Alfa" to
    // "Alfa nová" under the same number.
    ASSERT_EQ(archive->Changes.size(), 3);
    EXPECT_EQ(archive->Changes[0].Old, "-");
    EXPECT_EQ(archive->Changes[0].New, QStringLiteral("%1:Alfa").arg(first));
    EXPECT_EQ(archive->Changes[2].Old, QStringLiteral("%1:Alfa").arg(first));
    EXPECT_EQ(archive->Changes[2].New, QStringLiteral("%1:Alfa nová").arg(first));
    EXPECT_TRUE(Companies->RecordModify(Company("Alfa třetí", first)));
    // Unlike RecordWrite, RecordModify does not add: an unknown identifier gives false and leaves
    // no archive entry, hence 4 entries below and not 5.
    EXPECT_FALSE(Companies->RecordModify(Company("Nikdo", 12345)));
    EXPECT_EQ(archive->Changes.size(), 4);
    Map->SetArchive(nullptr);
}

TEST_F(CompanyFile, GetNameOfZeroUnknownAndKnown)
{
    const uint32_t id = Add(Company("Alfa"));
    EXPECT_EQ(Companies->GetName(Firms, 0, "??? (%d)"), "");
    EXPECT_EQ(Companies->GetName(Firms, 77, "??? (%d)"), "??? (77)");
    EXPECT_EQ(Companies->GetName(Firms, id, "??? (%d)"), "Alfa");
    // The identifier exists, but in another code book, so it counts as unknown. Identifiers are
    // looked up only together with their code book name.
    EXPECT_EQ(Companies->GetName("Jiný", id, "??? (%d)"), QStringLiteral("??? (%1)").arg(id));
}

TEST_F(CompanyFile, DeleteByNameTakesTheFirstOfThatName)
{
    const uint32_t a = Add(Company("Stejná"));
    const uint32_t b = Add(Company("Stejná"));
    // With Id 0 the name serves as the key. Two records match and exactly one may go; the sum of
    // the two booleans checks this without fixing which one it is.
    EXPECT_TRUE(Companies->RecordDelete(Company("Stejná")));
    EXPECT_EQ(Companies->IdExists(Firms, a) + Companies->IdExists(Firms, b), 1);
    EXPECT_EQ(Companies->RecordCount(Firms), 1);
    EXPECT_FALSE(Companies->RecordDelete(Company("Žádná")));
    // Neither identifier nor any other key is set. Both calls must return false, so that an
    // unfilled record can never delete something by accident.
    TCompanyRec keyless;
    keyless.CodeBookName = Firms;
    EXPECT_FALSE(Companies->RecordDelete(keyless));
    EXPECT_FALSE(Companies->RecordExists(keyless));
}

TEST_F(CompanyFile, NameAndPersonNameWithAndWithoutOnlyActive)
{
    const uint32_t inactive = Add(Company("Spící", 0, false));
    uint32_t id = 0;
    // Without the third argument, inactive records count as well.
    EXPECT_TRUE(Companies->NameExists(Firms, "Spící"));
    EXPECT_TRUE(Companies->NameExists(Firms, "Spící", false, id));
    EXPECT_EQ(id, inactive);
    // The variable still holds the identifier from the successful search, so the zero checked next
    // proves that a miss clears the output.
    EXPECT_FALSE(Companies->NameExists(Firms, "Spící", true, id));
    EXPECT_EQ(id, 0u);

    TCompanyRec person = Company("Novák Jan");
    // A suffix that sorts after any bound text an empty suffix could stand for.
    person.PersonName = {"Ing.", "Jan", "Novák", "Ž Ž Ž Ž"};
    const uint32_t pid = Add(person);
    TCompanyRec sleeping = Company("Novák Petr", 0, false);
    sleeping.PersonName = {"", "Petr", "Novák", "st."};
    Add(sleeping);
    // The third argument decides more than activity. With true, the empty suffix also matches the
    // active person stored with a suffix; with false, the same name is not found, because the
    // suffix must then agree exactly.
    EXPECT_TRUE(Companies->PersonNameExists(Firms, {"Ing.", "Jan", "Novák", ""}, true, id));
    EXPECT_EQ(id, pid);
    EXPECT_FALSE(Companies->PersonNameExists(Firms, {"Ing.", "Jan", "Novák", ""}, false, id));
    EXPECT_TRUE(Companies->PersonNameExists(Firms, {"Ing.", "Jan", "Novák", "Ž Ž Ž Ž"}));
    // The empty suffix would be no obstacle here, but the only Petr Novák is inactive. The next
    // line finds him with the full suffix and inactive records allowed.
    EXPECT_FALSE(Companies->PersonNameExists(Firms, {"", "Petr", "Novák", ""}, true, id));
    EXPECT_TRUE(Companies->PersonNameExists(Firms, {"", "Petr", "Novák", "st."}, false, id));
}

TEST_F(CompanyFile, CountsOfCodeBooksAndOfAClosedTable)
{
    Add(Company("A"));
    Add(Company("B"));
    TCompanyRec other = Company("C");
    other.CodeBookName = "Jiní";
    Add(other);
    EXPECT_EQ(Companies->RecordCount(Firms), 2);
    EXPECT_EQ(Companies->RecordCount("Neznámý"), 0);
    EXPECT_EQ(Companies->RecordCount(), 3);
    // Clearing takes one code book only: of the three records, the one under "Jiní" remains.
    EXPECT_TRUE(Companies->Clear(Firms)) << Companies->GetLastErrorStr().toStdString();
    EXPECT_EQ(Companies->RecordCount(), 1);
    // Attach returns an object even for a database that does not exist, so callers cannot take a
    // non-null pointer as proof of an open table. The total count then says -1, the count of one
    // code book 0, and a name lookup falls back to its pattern.
    const ICompanyFilePtr closed = TCompanyFile::Attach("NoSuchDatabase", QStringLiteral("Company"), QString());
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->RecordCount(), -1);
    EXPECT_EQ(closed->RecordCount(Firms), 0);
    EXPECT_EQ(closed->GetName(Firms, 5, "??? (%d)"), "??? (5)");
}

// Walks through the lookups with one record, so any other key is a sure miss; id + 1 serves as the
// unknown identifier. Misses give 0 where a number is returned and the caller's fallback where a
// text is.
TEST_F(CompanyFile, EveryLookupOnAFoundAndAMissingKey)
{
    TCompanyRec r = Company("Alfa");
    r.ShortName = "AL";
    r.PublicID = 42;
    r.IC = "12345678";
    r.RC = "7801011234";
    r.PersonName = {"", "Jan", "Novák", ""};
    const uint32_t id = Add(r);
    uint32_t found = 0;
    EXPECT_EQ(Companies->GetIdFromName(Firms, "Alfa"), id);
    EXPECT_EQ(Companies->GetIdFromName(Firms, "Beta"), 0u);
    EXPECT_EQ(Companies->GetIdFromPublicID(Firms, 42), id);
    EXPECT_EQ(Companies->GetIdFromPublicID(Firms, 43), 0u);
    EXPECT_EQ(Companies->GetIdFromIC(Firms, "12345678"), id);
    EXPECT_EQ(Companies->GetIdFromIC(Firms, "87654321"), 0u);
    EXPECT_EQ(Companies->GetNameFromPersonName(Firms, {"", "Jan", "Novák", ""}, "??? (%s)"), "Alfa");
    EXPECT_EQ(Companies->GetNameFromPersonName(Firms, {"", "Petr", "Novák", ""}, "??? (%s)"), "??? (Petr Novák)");
    EXPECT_EQ(Companies->GetNameFromPersonName(Firms, {}, "??? (%s)"), "");
    EXPECT_EQ(Companies->GetNameFromPublicID(Firms, 42, "??? (%d)"), "Alfa");
    EXPECT_EQ(Companies->GetNameFromPublicID(Firms, 43, "??? (%d)"), "??? (43)");
    EXPECT_EQ(Companies->GetNameFromPublicID(Firms, 0, "??? (%d)"), "");
    EXPECT_EQ(Companies->GetNameFromIC(Firms, "12345678", "??? (%s)"), "Alfa");
    EXPECT_EQ(Companies->GetNameFromIC(Firms, "1", "??? (%s)"), "??? (1)");
    EXPECT_EQ(Companies->GetNameFromRC(Firms, "7801011234", "??? (r.č. %s)"), "Alfa");
    EXPECT_EQ(Companies->GetNameFromRC(Firms, "1", "??? (r.č. %s)"), "??? (r.č. 1)");
    EXPECT_EQ(Companies->GetShortName(Firms, id, "-"), "AL");
    // A fallback without a placeholder is returned unchanged.
    EXPECT_EQ(Companies->GetShortName(Firms, id + 1, "-"), "-");
    EXPECT_EQ(Companies->GetPersonName(Firms, id, "-"), "Jan Novák");
    EXPECT_EQ(Companies->GetPersonName(Firms, id + 1, "-"), "-");
    EXPECT_EQ(Companies->GetIC(Firms, id, "-"), "12345678");
    EXPECT_EQ(Companies->GetIC(Firms, id + 1, "-"), "-");
    EXPECT_EQ(Companies->GetICFromPublicID(Firms, 42, "-"), "12345678");
    EXPECT_EQ(Companies->GetICFromPublicID(Firms, 43, "-"), "-");
    EXPECT_EQ(Companies->GetICFromName(Firms, "Alfa", "-"), "12345678");
    EXPECT_EQ(Companies->GetICFromName(Firms, "Beta", "-"), "-");
    EXPECT_EQ(Companies->GetPublicID(Firms, id), 42u);
    EXPECT_EQ(Companies->GetPublicID(Firms, id + 1), 0u);
    EXPECT_TRUE(Companies->IdExists(Firms, id));
    EXPECT_FALSE(Companies->IdExists(Firms, id + 1));
    EXPECT_TRUE(Companies->PublicIDExists(Firms, 42));
    EXPECT_FALSE(Companies->PublicIDExists(Firms, 43));
    EXPECT_TRUE(Companies->ICExists(Firms, "12345678", true, found));
    EXPECT_EQ(found, id);
    EXPECT_FALSE(Companies->ICExists(Firms, "1"));
    EXPECT_TRUE(Companies->RCExists(Firms, "7801011234"));
    EXPECT_FALSE(Companies->RCExists(Firms, "1", true, found));
    // The list starts with an entry of its own to show that GetCodeBookList appends and does not
    // clear. The added entry has the form name=, and a null list is refused with false.
    QStringList list{"Jiní=x"};
    EXPECT_TRUE(Companies->GetCodeBookList(&list));
    EXPECT_EQ(list, (QStringList{"Jiní=x", Firms + "="}));
    EXPECT_FALSE(Companies->GetCodeBookList(nullptr));
}

TEST_F(CompanyFile, DisplayValuesOfTypeBirthNumberAndUsers)
{
    const auto admin = std::make_shared<TStandInSysAdminMgr>();
    TUserRec user;
    user.Common.UserID = 5;
    user.Common.LoginName = QStringLiteral("novak");
    admin->AddUser(user, sgUsers);
    Map->SetSysAdmin(admin);
    TCompanyRec r = Company("Alfa");
    r.Type = TCompanyType::ctPO;
    r.RC = "7801011234";
    r.History.CreationUser = 5;
    const uint32_t id = Add(r);
    TCompanyRec unknownType = Company("Beta");
    const uint32_t other = Add(unknownType);
    const IidaDataSourcePtr ds = Companies->GetDataSource();
    ASSERT_TRUE(ds);
    // The search below passes a code book name and an identifier, so the index with these two key
    // parts must be the active one.
    ds->SetActiveIndex("Id");
    TidaRecordBuffer rec(ds);
    ASSERT_TRUE(ds->RecordFindF({Firms, QVariant::fromValue(id)}, rec.Data(), false));
    EXPECT_EQ(ds->GetValue(rec.Data(), "Type").toString(), "Právnická osoba");
    // The data source converts values for display: the stored "7801011234" gets a backslash after
    // six digits, and the user number 5 becomes the name supplied by the administration service
    // set in Map above.
    EXPECT_EQ(ds->GetValue(rec.Data(), "RC").toString(), "780101\\1234");
    EXPECT_EQ(ds->GetValue(rec.Data(), "CreationUser").toString(), admin->GetUserName(5));
    // The buffer is used again for the second record, so it is emptied first and nothing of "Alfa"
    // can show through.
    ds->RecordNull(rec.Data());
    ASSERT_TRUE(ds->RecordFindF({Firms, QVariant::fromValue(other)}, rec.Data(), false));
    ds->SetValue(rec.Data(), "Type", 9);
    EXPECT_EQ(ds->GetValue(rec.Data(), "Type").toString(), "???");
    EXPECT_EQ(ds->GetValue(rec.Data(), "RC").toString(), "");
    Map->SetSysAdmin(nullptr);
}

// A user service that fails while it names a user.
class TFailingSysAdmin : public TStandInSysAdminMgr
{
public:
    QString GetUserName(uint32_t) override { throw std::runtime_error("seznam uživatelů nedostupný"); }
};

// An exception thrown while a column is converted must not reach the reader of the record. The
// column shows "Error!" and the log gets one line with the field, the table and the text of the
// exception.
TEST_F(CompanyFile, AConversionThatFailsShowsErrorAndLogsTheField)
{
    Map->SetSysAdmin(std::make_shared<TFailingSysAdmin>());
    TCompanyRec r = Company("Alfa");
    r.History.CreationUser = 5;
    const uint32_t id = Add(r);
    const IidaDataSourcePtr ds = Companies->GetDataSource();
    ASSERT_TRUE(ds);
    TidaRecordBuffer rec(ds);
    ASSERT_TRUE(ds->RecordFindF({Firms, QVariant::fromValue(id)}, rec.Data(), false));
    // Capturing starts only after the record has been written and found, so the exact comparison
    // of the log covers nothing but the reading of this column.
    karbo::test::LogCapture log;
    EXPECT_EQ(ds->GetValue(rec.Data(), "CreationUser").toString(), "Error!");
    EXPECT_EQ(log.Lines(), QStringList{"TCompanyFile.StoredProcedure: Chyba při konverzi položky CreationUser v "
                                       "souboru Company - seznam uživatelů nedostupný"});
    // The other columns of the record still read.
    EXPECT_EQ(ds->GetValue(rec.Data(), "Name").toString(), "Alfa");
    Map->SetSysAdmin(nullptr);
}

TEST_F(CompanyFile, TwoThreadsAddingWithIdZeroNeverShareAnIdentifier)
{
    std::atomic<int> failed{0};
    // Each writer builds its own database manager, session and registry, because the registry
    // belongs to the thread and the one set up by the fixture is not visible here. Both open the
    // same directory, so they compete for identifiers in one table.
    auto writer = [&](int Base) {
        auto ida = std::make_shared<TidaManager>();
        OpenOwnSession(ida);
        auto map = TMapInterface::Create();
        map->SetIda(ida);
        Map = map;
        TIdaError e;
        const ICompanyFilePtr companies = TCompanyFile::Open(QStringLiteral("Writer"), DatabaseDir(Db), QStringLiteral("Company"), QString(),
                                                             0, QString(), {ooTestType, ooTestVersion}, e);
        if (!companies) {
            // A failed open counts as the hundred additions that will not happen. Failures go to
            // an atomic counter, which the main thread checks after both joins.
            failed += 100;
            Map.reset();
            return;
        }
        for (int i = 0; i < 100; ++i) {
            TCompanyRec r;
            r.CodeBookName = Firms;
            // The bases 0 and 1000 keep the names apart, "Firma 0" to "Firma 99" and "Firma 1000"
            // to "Firma 1099", so the identifiers are the only thing the writers can clash over.
            r.Name = QStringLiteral("Firma %1").arg(Base + i);
            if (!companies->RecordWrite(r) || r.Id == 0)
                ++failed;
        }
        // The thread's registry is released before the thread ends, on this path as on the early
        // return above.
        Map.reset();
    };
    std::thread a(writer, 0);
    std::thread b(writer, 1000);
    a.join();
    b.join();
    EXPECT_EQ(failed.load(), 0);
    // A set drops repeated values, so an identifier given out twice, or a record overwritten by
    // the other thread, leaves fewer than the expected 2 × 100 entries.
    std::set<uint32_t> ids;
    auto* file = dynamic_cast<TCompanyFile*>(Companies.get());
    ASSERT_TRUE(file);
    ASSERT_EQ(Companies->ReadRecords(pmNone, QString(), Firms, QString(),
                                     [&](void* Rec) {
                                         TCompanyRec r;
                                         file->RecordToRec(Rec, r);
                                         ids.insert(r.Id);
                                     }),
              lrOK);
    EXPECT_EQ(ids.size(), 200u);
}

// ------------------------------------------------------------------ repairs

class CompanyRepair : public CompanyFile
{
protected:
    void SetUp() override
    {
        // Calls the grandparent's set-up and leaves out that of CompanyFile, which would open the
        // register and so create the table in its current version before MakeOld could make the
        // old one. Companies stays empty until the test opens it.
        CodeBookMgr::SetUp();
    }
    struct Old
    {
        const char* Name;
        const char* PSC;
        const char* IC;
        const char* DIC;
    };
    // Creates the table with today's fields and indices and changes only the version in its
    // description, so the opening code sees an old table whose columns already fit. Active is
    // never set, so it reads as 0 unless a repair turns it on.
    void MakeOld(TVersion Version, const std::vector<Old>& Rows)
    {
        TidaTableInfo info = TCompanyFile::TableInfo(0, QString());
        info.Version = Version;
        const IidaTablePtr t = Ida->TableOpen(QStringLiteral("applic"), Db, QStringLiteral("Company"), QString(), CompanyFields(),
                                              CompanyIndices(), info, {ooCanCreate}, nullptr, nullptr);
        ASSERT_TRUE(t) << Ida->GetLastErrorText().toStdString();
        uint32_t id = 0;
        for (const Old& o : Rows) {
            TidaRecordBuffer rec(t);
            rec.Set("CodeBookName", Firms);
            // Identifiers run from 1 in the order of the rows, which is also the order in which
            // State lists them.
            rec.Set("Id", ++id);
            rec.Set("Name", QString::fromUtf8(o.Name));
            rec.Set("PSC", QString::fromUtf8(o.PSC));
            rec.Set("IC", QString::fromUtf8(o.IC));
            rec.Set("DIC", QString::fromUtf8(o.DIC));
            rec.Set("Type", 2);
            ASSERT_TRUE(t->RecordAdd(rec.Data())) << t->GetLastErrorText().toStdString();
        }
        // The table is closed here so that the register opens it anew and meets the old version
        // number.
        t->Close();
    }
    // name:PSC:IC:RC:type:active of each record by identifier.
    QStringList State()
    {
        QStringList lines;
        auto* file = dynamic_cast<TCompanyFile*>(Companies.get());
        Companies->ReadRecords(pmNone, QString(), Firms, QString(), [&](void* Rec) {
            TCompanyRec r;
            file->RecordToRec(Rec, r);
            lines << QStringLiteral("%1:%2:%3:%4:%5:%6")
                         .arg(r.Name, r.PSC, r.IC, r.RC)
                         .arg(int(r.Type))
                         .arg(r.Active ? 1 : 0);
        });
        return lines;
    }
    // Each row aims at a different repair: A has a post code without its space and an eight-digit
    // DIC, B a ten-digit value in IC, C a ten-digit DIC beside an ordinary IC, and D a post code
    // too short to be split and no numbers at all.
    const std::vector<Old> Rows{{"A", "18000", "12345678", "CZ12345678"},
                                {"B", "180 00", "7801011234", ""},
                                {"C", "", "87654321", "CZ7801011234"},
                                {"D", "1800", "", ""}};
};

TEST_F(CompanyRepair, Version13GetsTheThreeRepairsInOrder)
{
    MakeOld(TVersion::Make(1, 3), Rows);
    TIdaError e;
    Companies = TCompanyFile::Open(Db, QStringLiteral("Company"), QString(), e);
    ASSERT_TRUE(Companies) << IdaErrorToStr(e).toStdString();
    // From 1.3 the post code of A is split, Active is set and the type 2 is reset to 0; then A
    // becomes 3 and C becomes 1 by their DIC, while the IC of B moves to RC. The reset must come
    // before the types are derived, or A and C would end at 0 as well.
    EXPECT_EQ(State(), (QStringList{"A:180 00:12345678::3:1", "B:180 00::7801011234:0:1", "C::87654321::1:1",
                                    "D:1800:::0:1"}));
    EXPECT_EQ(Companies->GetTableInfo().Version.Minor, 7);
}

TEST_F(CompanyRepair, Version15GetsOnlyTheThird)
{
    MakeOld(TVersion::Make(1, 5), Rows);
    TIdaError e;
    Companies = TCompanyFile::Open(Db, QStringLiteral("Company"), QString(), e);
    ASSERT_TRUE(Companies) << IdaErrorToStr(e).toStdString();
    // From 1.5 only the last step runs: B still has its IC moved and A and C get their types, but
    // "18000" stays unsplit, B and D keep type 2 and Active stays 0.
    EXPECT_EQ(State(), (QStringList{"A:18000:12345678::3:0", "B:180 00::7801011234:2:0", "C::87654321::1:0",
                                    "D:1800:::2:0"}));
}

TEST_F(CompanyRepair, Version17RunsNothingAndPublicOpenRefusesAnOlderTable)
{
    MakeOld(TVersion::Make(1, 5), Rows);
    TIdaError e;
    // PublicOpen neither repairs nor creates. An older table gives a null pointer with the error
    // filled in, and a missing one must still be missing afterwards.
    EXPECT_FALSE(TCompanyFile::PublicOpen(Db, QStringLiteral("Company"), QString(), e));
    EXPECT_NE(e.Number, idaNone);
    EXPECT_FALSE(TCompanyFile::PublicOpen(Db, "Nikde", QString(), e));
    EXPECT_FALSE(Ida->TableExists(QStringLiteral("applic"), Db, "Nikde"));
    // Still 1.5: the refused open changed nothing, and the next open repairs.
    Companies = TCompanyFile::Open(Db, QStringLiteral("Company"), QString(), e);
    ASSERT_TRUE(Companies);
    // GetAuthenticVersion tells the version the table had when it was found, here minor 5,
    // although this open has just repaired it.
    EXPECT_EQ(Companies->GetAuthenticVersion().Minor, 5);
    // The repaired table is let go first, so that PublicOpen has to open it again and judge the
    // version now stored. It accepts the table, and the absence of soRestructured shows that
    // nothing was rebuilt this time.
    Companies.reset();
    Companies = TCompanyFile::PublicOpen(Db, QStringLiteral("Company"), QString(), e);
    ASSERT_TRUE(Companies) << IdaErrorToStr(e).toStdString();
    EXPECT_FALSE(Companies->GetStateOptions().Contains(soRestructured));
}

} // namespace

} // namespace companyfiletest
