// The certificate code book on a real store: identifiers per type, reads by
// identifier and by reference number, writes, a new certificate added while
// another table object takes its identifier, clearing by types, and the
// display values of its coded and calculated columns.
#include "CertificatePrint.h"
#include "StreetLapFixture.h"
#include "kernel/base/Exceptions.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/streets/CertificateFile.h"
#include "support/LogCapture.h"

#include <functional>
#include <ostream>

namespace certificatefiletest {

namespace {

// Builds a fully filled record in which just type, identifier and reference number vary. Tests use
// it both as input and as the expected value, so comparing with == covers the remaining fields
// too. Authority 3, division 4 and the users 42 and 3 in the history match the code lists and user
// names set up for the display tests; changing them here breaks those expectations.
TCertificateRec Certificate(TCertificateType Type, uint32_t Id, const char* Number)
{
    TCertificateRec r;
    r.CertificateType = Type;
    r.Id = Id;
    r.ReferenceNumber = QString::fromUtf8(Number);
    r.Authority = 3;
    r.Division = 4;
    r.Description = QStringLiteral("Rozhodnutí o zařazení");
    r.Place = QStringLiteral("Olomouc");
    r.Date = 45000;
    r.Comment = QStringLiteral("Poznámka k listině");
    r.History = THistoryRec{44000.5, 42, 44001.25, 3};
    return r;
}

class CertificateStore : public StreetLapStore
{
protected:
    void SetUp() override
    {
        // The base class comes first, since opening the table needs the store it prepares.
        StreetLapStore::SetUp();
        Certificates = OpenCertificates();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // Certificates without checking it.
        ASSERT_TRUE(Certificates);
    }
    void TearDown() override
    {
        // The table is released before the base class takes down the store it lives in.
        Certificates.reset();
        StreetLapStore::TearDown();
    }
    // Each call opens a separate table object over the same stored table. Tests use this to get a
    // second, competing object, or one opened after a document link double has been attached.
    ICertificateFilePtr OpenCertificates()
    {
        TIdaError e;
        ICertificateFilePtr f = TCertificateFile::Open(Db, CertificateTableName, e);
        EXPECT_TRUE(f) << IdaErrorToStr(e).toStdString();
        return f;
    }
    void Add(TCertificateType Type, uint32_t Id, const char* Number)
    {
        // A fatal assertion inside a helper leaves just the helper: the failure is recorded, but
        // the calling test goes on.
        ASSERT_TRUE(Certificates->RecordWrite(Certificate(Type, Id, Number)));
    }
    ICertificateFilePtr Certificates;
};

TEST_F(CertificateStore, TheNextIdentifierIsOneAboveTheHighestOfItsType)
{
    // With no certificate of the type the answer is 1, so identifiers start at 1. Despite its
    // name, GetLastId returns the next free identifier, not the last used one.
    EXPECT_EQ(Certificates->GetLastId(ctDecree), 1u);
    EXPECT_EQ(Certificates->GetLastId(ctApproval), 1u);
    Add(ctDecree, 1, "1/2020");
    // Seven is added before two, so the expected 8 can come neither from the row count (3 + 1 = 4)
    // nor from the last row written (2 + 1 = 3).
    Add(ctDecree, 7, "7/2020");
    Add(ctDecree, 2, "2/2020");
    Add(ctApproval, 30, "K-30");
    EXPECT_EQ(Certificates->GetLastId(ctDecree), 8u);
    EXPECT_EQ(Certificates->GetLastId(ctApproval), 31u);
    // Asking for an identifier must leave no filter on the data source; one left behind would hide
    // rows from later reads.
    EXPECT_EQ(Certificates->GetDataSource()->GetFilterCount(), 0);
}

TEST_F(CertificateStore, ACertificateIsReadByIdentifierAndByReferenceNumberWithinItsType)
{
    Add(ctDecree, 5, "ODO/15/2021");
    // Both types share the identifier 5, so a read that ignored the type could return the wrong
    // record.
    Add(ctApproval, 5, "ODO/15/2021-K");
    TCertificateRec rec;
    ASSERT_TRUE(Certificates->RecordRead(ctDecree, 5, rec));
    EXPECT_EQ(rec, Certificate(ctDecree, 5, "ODO/15/2021"));
    ASSERT_TRUE(Certificates->RecordRead(ctApproval, QStringLiteral("ODO/15/2021-K"), rec));
    EXPECT_EQ(rec, Certificate(ctApproval, 5, "ODO/15/2021-K"));
    // The number exists, but as a decree's, so the search among approvals finds nothing.
    EXPECT_FALSE(Certificates->RecordRead(ctApproval, QStringLiteral("ODO/15/2021"), rec));
    TCertificateRec missing;
    // A failed read does not leave the previous content in rec: it is cleared except for the key
    // that was searched, here type and reference number. Callers can't rely on the record
    // surviving a failure.
    missing.CertificateType = ctApproval;
    missing.ReferenceNumber = QStringLiteral("ODO/15/2021");
    EXPECT_EQ(rec, missing);
    EXPECT_FALSE(Certificates->RecordRead(ctDecree, 6, rec));
    missing = TCertificateRec();
    // The type is not set here because the read asked for ctDecree, which is also the type of a
    // default record.
    missing.Id = 6;
    EXPECT_EQ(rec, missing);
    EXPECT_TRUE(Certificates->RecordExists(ctDecree, 5));
    EXPECT_FALSE(Certificates->RecordExists(ctApproval, 6));
    EXPECT_TRUE(Certificates->RecordExists(ctDecree, QStringLiteral("ODO/15/2021")));
    EXPECT_FALSE(Certificates->RecordExists(ctDecree, QStringLiteral("ODO/15/2021-K")));
}

TEST_F(CertificateStore, AWriteModifiesTheCertificateOfItsIdentifierOrAddsOne)
{
    Add(ctDecree, 5, "A");
    TCertificateRec changed = Certificate(ctDecree, 5, "B");
    changed.Place = QStringLiteral("Brno");
    ASSERT_TRUE(Certificates->RecordWrite(changed));
    // Type 0 or 1 together with the identifier is the key: writing the same pair again replaces
    // the row, so the count stays at 1.
    EXPECT_EQ(Certificates->RecordCount(), 1);
    TCertificateRec rec;
    ASSERT_TRUE(Certificates->RecordRead(ctDecree, 5, rec));
    EXPECT_EQ(rec, changed);
    ASSERT_TRUE(Certificates->RecordDelete(ctDecree, 5));
    // Deleting a certificate that is no longer there reports failure, and does not count as done.
    EXPECT_FALSE(Certificates->RecordDelete(ctDecree, 5));
    EXPECT_EQ(Certificates->RecordCount(), 0);
}

TEST_F(CertificateStore, ManyIdentifiersAreReadInTheirOrderAMissingOneAsAZeroRecord)
{
    Add(ctApproval, 2, "K2");
    Add(ctApproval, 9, "K9");
    TCertificateRecs recs;
    // The result is true even though 4 does not exist. The answer keeps one element per requested
    // identifier in the requested order, so callers can match the two lists by index.
    EXPECT_TRUE(Certificates->RecordsRead(ctApproval, {9, 4, 2}, recs));
    ASSERT_EQ(recs.size(), 3);
    EXPECT_EQ(recs[0], Certificate(ctApproval, 9, "K9"));
    TCertificateRec zero;
    zero.CertificateType = ctApproval;
    zero.Id = 4;
    EXPECT_EQ(recs[1], zero);
    EXPECT_EQ(recs[2], Certificate(ctApproval, 2, "K2"));
    // An empty request succeeds too and empties the list, which still holds three records from the
    // call above.
    EXPECT_TRUE(Certificates->RecordsRead(ctApproval, {}, recs));
    EXPECT_TRUE(recs.isEmpty());
}

TEST_F(CertificateStore, ANewCertificateTakesTheNextIdentifierWhenAnotherTableTookItsOwn)
{
    const ICertificateFilePtr other = OpenCertificates();
    ASSERT_TRUE(other);
    Add(ctDecree, 1, "1/2020");
    // Both see 2 as the next identifier; the other adds first.
    TCertificateRec mine = Certificate(ctDecree, Certificates->GetLastId(ctDecree), "mine");
    TCertificateRec theirs = Certificate(ctDecree, other->GetLastId(ctDecree), "theirs");
    ASSERT_EQ(mine.Id, 2u);
    ASSERT_EQ(theirs.Id, 2u);
    // RecordInsert takes the record by reference and may change its Id; this first insertion finds
    // 2 free and keeps it.
    ASSERT_TRUE(other->RecordInsert(theirs));
    EXPECT_EQ(theirs.Id, 2u);
    // Identifier 2 is now taken, so the insertion moves on to 3 and writes that back into mine.
    // Callers must use the Id after the call, not the one they asked for.
    ASSERT_TRUE(Certificates->RecordInsert(mine));
    EXPECT_EQ(mine.Id, 3u);
    TCertificateRec rec;
    ASSERT_TRUE(Certificates->RecordRead(ctDecree, 2, rec));
    EXPECT_EQ(rec.ReferenceNumber, QStringLiteral("theirs"));
    ASSERT_TRUE(Certificates->RecordRead(ctDecree, 3, rec));
    EXPECT_EQ(rec.ReferenceNumber, QStringLiteral("mine"));
    // One certificate from Add and two from the insertions: nothing was overwritten.
    EXPECT_EQ(Certificates->RecordCount(), 3);
}

TEST_F(CertificateStore, ANewCertificateWithATakenReferenceNumberIsRefusedAndChangesNothing)
{
    Add(ctDecree, 1, "1/2020");
    // Identifier 2 is free, so the refusal can come just from the reference number, which decree 1
    // already holds.
    TCertificateRec again = Certificate(ctDecree, 2, "1/2020");
    again.Place = QStringLiteral("Jinde");
    EXPECT_FALSE(Certificates->RecordInsert(again));
    // A refused insertion leaves the caller's Id as it was, unlike a successful one that had to
    // pick another.
    EXPECT_EQ(again.Id, 2u);
    TCertificateRec rec;
    ASSERT_TRUE(Certificates->RecordRead(ctDecree, 1, rec));
    EXPECT_EQ(rec, Certificate(ctDecree, 1, "1/2020"));
    EXPECT_EQ(Certificates->RecordCount(), 1);
    // The same number under the other type is another certificate.
    TCertificateRec approval = Certificate(ctApproval, 1, "1/2020");
    // Reference numbers are unique within a type, and so are identifiers: approval 1 may stand
    // beside decree 1.
    EXPECT_TRUE(Certificates->RecordInsert(approval));
    EXPECT_EQ(Certificates->RecordCount(), 2);
}

// Types is the set to clear; Decrees and Approvals are the numbers expected to remain of the two
// decrees and one approval the test adds.
struct ClearCase
{
    const char* Name;
    TCertificateTypes Types;
    int Decrees;
    int Approvals;
};
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.Name; }

// The fixture already derives from testing::Test through CertificateStore, so the parameter is
// mixed in by WithParamInterface; TestWithParam would bring in a second Test base.
class CertificateClear : public CertificateStore, public testing::WithParamInterface<ClearCase>
{
};

TEST_P(CertificateClear, DeletesTheCertificatesOfTheTypesGiven)
{
    Add(ctDecree, 1, "D1");
    Add(ctDecree, 2, "D2");
    Add(ctApproval, 1, "A1");
    EXPECT_TRUE(Certificates->Clear(GetParam().Types));
    // Identifiers here run from 1 without gaps, so the next identifier less one equals the number
    // left: with two decrees kept 3 - 1 = 2, with none 1 - 1 = 0.
    EXPECT_EQ(Certificates->GetLastId(ctDecree) - 1, uint32_t(GetParam().Decrees));
    EXPECT_EQ(Certificates->GetLastId(ctApproval) - 1, uint32_t(GetParam().Approvals));
    EXPECT_EQ(Certificates->RecordCount(), GetParam().Decrees + GetParam().Approvals);
    // Clearing by type must not leave a filter on the table either.
    EXPECT_EQ(Certificates->GetDataSource()->GetFilterCount(), 0);
}

// An empty set deletes nothing and still returns true, it does not mean all types.
INSTANTIATE_TEST_SUITE_P(Types, CertificateClear,
                         testing::Values(ClearCase{"Both", TCertificateTypes{ctDecree, ctApproval}, 0, 0},
                                         ClearCase{"Approvals", TCertificateTypes{ctApproval}, 2, 0},
                                         ClearCase{"Decrees", TCertificateTypes{ctDecree}, 0, 1},
                                         ClearCase{"None", TCertificateTypes{}, 2, 1}),
                         [](const testing::TestParamInfo<ClearCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- display values

// The street-network layer with the code lists "Authority" and "Division";
// it raises for the authority code 13.
class TCodeListsStn : public TStnDouble
{
public:
    // Entries have the form code=name. Code 4 is missing among the authorities and 3 among the
    // divisions, which the unknown-code cases rely on.
    QStringList AuthorityList() override { return {QStringLiteral("3=Magistrát"), QStringLiteral("5=Krajský úřad")}; }
    QStringList DivisionList() override { return {QStringLiteral("4=Odbor dopravy")}; }
    QString GetNameAuthority(int32_t Code) override
    {
        // Raising for one code lets the same double serve the ordinary display cases and the test
        // of a failing conversion.
        if (Code == 13)
            throw Exception(QStringLiteral("číselník nečitelný"));
        return TStnDouble::GetNameAuthority(Code);
    }
};

struct ValueCase
{
    const char* Name;
    const char* Field;
    // Adjusts the record or the layers after the common setup and before the value is read, so a
    // case states just what differs from decree 8.
    std::function<void(TCertificateRec&, TLayersDouble&)> Prepare;
    const char* Expected;
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.Name; }

class CertificateValue : public CertificateStore, public testing::WithParamInterface<ValueCase>
{
};

TEST_P(CertificateValue, Shows)
{
    Layers->SetLayer(ltStn, std::make_shared<TCodeListsStn>());
    Admin->UserNames = {{42, QStringLiteral("Jan Novák")}, {3, QStringLiteral("Eva Malá")}};
    auto docs = std::make_shared<TDocsDouble>();
    // Two documents are linked to identifier 8, the one the record below carries; another
    // identifier, such as 9 in a case, counts 0.
    docs->Counts = {{8, 2}};
    const TAttachGuard attach(
        [docs](const QString&, const QString&, const QString&, const QString&) -> IDocumentLinkFilePtr { return docs; });
    // The table from SetUp was opened before the guard existed, and the link table is attached on
    // opening, so a new object is needed to see docs.
    const ICertificateFilePtr file = OpenCertificates();
    ASSERT_TRUE(file);
    TCertificateRec rec = Certificate(ctDecree, 8, "8/2021");
    GetParam().Prepare(rec, *Layers);
    const IidaDataSourcePtr table = file->GetDataSource();
    TidaRecordBuffer record(table);
    // The record is converted into a buffer and never written to the table; the display value is
    // calculated from the buffer alone.
    std::dynamic_pointer_cast<TCertificateFile>(file)->RecToRecord(rec, record.Data());
    EXPECT_EQ(table->GetValue(record.Data(), QString::fromLatin1(GetParam().Field)).toString(),
              QString::fromUtf8(GetParam().Expected));
}

void Nothing(TCertificateRec&, TLayersDouble&) {}

const ValueCase ValueCases[] = {
    {"Decree", "CertificateType", Nothing, "Rozhodnutí"},
    {"Approval", "CertificateType", [](TCertificateRec& r, TLayersDouble&) { r.CertificateType = ctApproval; },
     "Kolaudace"},
    {"TypeOutside", "CertificateType",
     [](TCertificateRec& r, TLayersDouble&) { r.CertificateType = TCertificateType(4); }, "???"},
    {"Authority", "Authority", Nothing, "Magistrát"},
    {"AuthorityUnknown", "Authority", [](TCertificateRec& r, TLayersDouble&) { r.Authority = 4; }, "???"},
    {"AuthorityWithoutLayer", "Authority", [](TCertificateRec&, TLayersDouble& l) { l.Layers.erase(ltStn); }, "3"},
    {"Division", "Division", Nothing, "Odbor dopravy"},
    {"DivisionUnknown", "Division", [](TCertificateRec& r, TLayersDouble&) { r.Division = 3; }, "???"},
    {"CreationUser", "CreationUser", Nothing, "Jan Novák"},
    {"UpdateUser", "UpdateUser", Nothing, "Eva Malá"},
    {"ReferenceNumber", "ReferenceNumber", Nothing, "8/2021"},
    {"Documents", "Documents", Nothing, "2"},
    {"NoDocuments", "Documents", [](TCertificateRec& r, TLayersDouble&) { r.Id = 9; }, "0"},
    {"IdAsStored", "Id", Nothing, "8"},
};
INSTANTIATE_TEST_SUITE_P(Columns, CertificateValue, testing::ValuesIn(ValueCases),
                         [](const testing::TestParamInfo<ValueCase>& i) { return std::string(i.param.Name); });

TEST_F(CertificateStore, TheDocumentsAreCountedUnderTheCertificatesOwnIdentifier)
{
    auto docs = std::make_shared<TDocsDouble>();
    const TAttachGuard attach(
        [docs](const QString&, const QString&, const QString&, const QString&) -> IDocumentLinkFilePtr { return docs; });
    const ICertificateFilePtr file = OpenCertificates();
    ASSERT_TRUE(file);
    const IidaDataSourcePtr table = file->GetDataSource();
    TidaRecordBuffer record(table);
    // An approval is used because its type is 1: a decree's 0 could not be told from a type left
    // out of the identifier.
    std::dynamic_pointer_cast<TCertificateFile>(file)->RecToRecord(Certificate(ctApproval, 21, "K"), record.Data());
    // The text is of no interest here; reading the column makes the document double record what it
    // was asked, which is checked next.
    table->GetValue(record.Data(), QStringLiteral("Documents"));
    EXPECT_EQ(docs->LastIdt, TGrfIdt::Make(0, 0, 1, 21));
    EXPECT_EQ(docs->LastTypes, 4095);
    EXPECT_EQ(docs->LastTopic, QStringLiteral("*"));
}

TEST_F(CertificateStore, AColumnOfAnotherKindIsNotImplemented)
{
    auto file = std::dynamic_pointer_cast<TCertificateFile>(Certificates);
    const IidaDataSourcePtr table = file->GetDataSource();
    TidaRecordBuffer record(table);
    file->RecToRecord(Certificate(ctDecree, 1, "X"), record.Data());
    // The hook reads the column's kind from the table's own copy.
    TWizardFields& columns = const_cast<TWizardFields&>(file->Wizards());
    // Index 6 must be the Place column, as the reads below ask for Place; inserting a column
    // before it in the wizard list shifts the index.
    const TWizardField saved = columns[6];
    columns[6].DataType = wtStreet;
    EXPECT_EQ(table->GetValue(record.Data(), QStringLiteral("Place")).toString(), QStringLiteral("not implemented"));
    // Putting the old kind back restores the ordinary value, which shows that the kind alone
    // caused the message and that it is looked up at each read.
    columns[6] = saved;
    EXPECT_EQ(table->GetValue(record.Data(), QStringLiteral("Place")).toString(), QStringLiteral("Olomouc"));
}

TEST_F(CertificateStore, AValueThatRaisesShowsErrorAndTheLogSaysWhere)
{
    // The layer is set after the table was opened in SetUp and still takes effect, as it is looked
    // up when a value is converted.
    Layers->SetLayer(ltStn, std::make_shared<TCodeListsStn>());
    karbo::test::LogCapture log;
    auto file = std::dynamic_pointer_cast<TCertificateFile>(Certificates);
    const IidaDataSourcePtr table = file->GetDataSource();
    TidaRecordBuffer record(table);
    TCertificateRec rec = Certificate(ctDecree, 1, "X");
    // Code 13 makes the layer double raise while the authority's name is looked up.
    rec.Authority = 13;
    file->RecToRecord(rec, record.Data());
    // The exception must not leave GetValue; the cell shows a fixed text in its place.
    EXPECT_EQ(table->GetValue(record.Data(), QStringLiteral("Authority")).toString(), QStringLiteral("Error!"));
    // Exactly one line is logged, naming the method, the column and the table; the text of the
    // exception itself is not part of it.
    EXPECT_EQ(log.Lines(), QStringList{QStringLiteral(
                               "TCertificateFile.StoredProcedure: Chyba při konverzi položky Authority v souboru "
                               "StreetNet_Cer")});
}

} // namespace

} // namespace certificatefiletest
