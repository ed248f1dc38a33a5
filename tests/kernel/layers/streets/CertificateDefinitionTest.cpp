// The decree, approval and certificate tables' information and their
// opening on a real store (their definitions are compared with the other
// tables' in CrossingStreetDefinitionTest): missing tables created
// with the owner and application of the server client, a decree table of
// the version before the order restructured with every list at order 0, and
// a registry without the services the opening needs.
#include "StreetLapFixture.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/streets/CertificateFile.h"
#include "kernel/layers/streets/DecreeFile.h"
#include "support/LogCapture.h"

#include <ostream>

namespace certificatedefinitiontest {

namespace {

// The kind, version (major, minor) and record size of each table.
struct InfoCase
{
    const char* Name;
    // Each table's own static function is called through this pointer, so one test body serves all
    // three cases; its arguments are the owner and the application name.
    TidaTableInfo (*Info)(uint32_t, const QString&);
    TidaFileType FileType;
    int Major;
    int Minor;
    int RecordSize;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure instead
// of the raw bytes of the struct.
void PrintTo(const InfoCase& c, std::ostream* os) { *os << c.Name; }

class CertificateTableInformation : public testing::TestWithParam<InfoCase>
{
};

// The owner 9 and the application name are arbitrary: they are passed in and must come back
// unchanged, while the other values must match the case.
TEST_P(CertificateTableInformation, CarriesKindVersionSizeOwnerAndApplication)
{
    const InfoCase& c = GetParam();
    const TidaTableInfo info = c.Info(9, QStringLiteral("Aplikace"));
    EXPECT_EQ(info.FileType, c.FileType);
    EXPECT_EQ(info.Version.Major, c.Major);
    EXPECT_EQ(info.Version.Minor, c.Minor);
    EXPECT_EQ(info.RecordSize, c.RecordSize);
    EXPECT_EQ(info.Owner, 9u);
    EXPECT_EQ(info.AppName, QStringLiteral("Aplikace"));
}

// File types are given here as plain numbers, so renumbering an enumerator makes a case fail. A
// change of a table's layout has to change its version and record size here as well.
const InfoCase InfoCases[] = {
    {"Decree", &TDecreeFile::TableInfo, TidaFileType(19), 1, 1, 20},
    {"Approval", &TApprovalFile::TableInfo, TidaFileType(18), 1, 0, 19},
    {"Certificate", &TCertificateFile::TableInfo, TidaFileType(61), 1, 2, 61},
};
// The lambda turns the case's Name into the test's suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Tables, CertificateTableInformation, testing::ValuesIn(InfoCases),
                         [](const testing::TestParamInfo<InfoCase>& i) { return std::string(i.param.Name); });

// The literals pin names under which existing databases hold their tables; renaming a constant's
// value would leave such a table unfound.
TEST(CertificateTableNames, AreThoseOfTheStreetNetworkDatabase)
{
    EXPECT_EQ(DecreeTableName, QStringLiteral("StreetNet_Dcr"));
    EXPECT_EQ(ApprovalTableName, QStringLiteral("StreetNet_Apr"));
    EXPECT_EQ(CertificateTableName, QStringLiteral("StreetNet_Cer"));
    EXPECT_EQ(CertificateTypeName(ctDecree), QStringLiteral("rozhodnutí"));
    EXPECT_EQ(CertificateTypeName(ctApproval), QStringLiteral("kolaudace"));
    // The plural form coincides with the singular for a decree but differs for an approval:
    // kolaudace against kolaudací.
    EXPECT_EQ(CertificateTypeNames(ctDecree), QStringLiteral("rozhodnutí"));
    EXPECT_EQ(CertificateTypeNames(ctApproval), QStringLiteral("kolaudací"));
    // A document identifier carries the certificate's type in the third part and its identifier in
    // the fourth, so approval 12 becomes 0, 0, 1, 12.
    EXPECT_EQ(CertificateDocIdt(ctApproval, 12), TGrfIdt::Make(0, 0, 1, 12));
}

// ---------------------------------------------------------------- opening

class CertificateTablesOpen : public StreetLapStore
{
protected:
    // A value of the first row of a statement's answer.
    QVariant Scalar(const QString& Sql)
    {
        const IidaQueryPtr q = Ida->ExecQuery(Session, Db, QString(), Sql, 10000);
        EXPECT_TRUE(q) << Ida->GetLastErrorText().toStdString();
        // A failed or empty query gives an invalid QVariant, whose toInt() is 0, so a caller
        // expecting 3 fails by comparison instead of reading a null query.
        if (!q || !q->First())
            return {};
        TidaRecordBuffer rec(q);
        EXPECT_TRUE(q->RecordRead(rec.Data(), false));
        return q->GetTrueValue(rec.Data(), 0);
    }
};

TEST_F(CertificateTablesOpen, MissingTablesAreCreatedWithTheServerClientsOwnerAndApplication)
{
    // These are set before the first Open, because the short form of Open has no owner or
    // application parameter and takes both from the server client.
    Asc->AppOwner = 11;
    Asc->AppName = QStringLiteral("Silnice");
    TIdaError e;
    std::vector<IidaFilePtr> files;
    files.push_back(TDecreeFile::Open(Db, DecreeTableName, e));
    EXPECT_EQ(e.Number, idaNone);
    files.push_back(TApprovalFile::Open(Db, ApprovalTableName, e));
    EXPECT_EQ(e.Number, idaNone);
    files.push_back(TCertificateFile::Open(Db, CertificateTableName, e));
    EXPECT_EQ(e.Number, idaNone);
    for (const IidaFilePtr& f : files) {
        // A null file ends the whole test here, before the lines below dereference it.
        ASSERT_TRUE(f);
        EXPECT_TRUE(Ida->TableExists(Session, Db, f->GetTableName())) << f->GetTableName().toStdString();
        EXPECT_EQ(f->GetTableInfo().Owner, 11u);
        EXPECT_EQ(f->GetTableInfo().AppName, QStringLiteral("Silnice"));
        EXPECT_EQ(f->RecordCount(), 0);
    }
    // The indices follow the order of the push_backs above: decree at 0, certificate at 2.
    EXPECT_EQ(files[0]->GetTableInfo().FileType, ftStnDecree);
    EXPECT_EQ(files[2]->GetTableInfo().FileType, ftStnCertificate);
}

TEST_F(CertificateTablesOpen, TheCertificateTableAttachesItsDocumentsLinkTable)
{
    QStringList asked;
    auto docs = std::make_shared<TDocsDouble>();
    // The lambda captures both locals by reference, so they are declared before the guard and
    // outlive it.
    const TAttachGuard attach([&](const QString& Session_, const QString& Database, const QString& Table,
                                  const QString&) -> IDocumentLinkFilePtr {
        asked << Session_ + u'/' + Database + u'/' + Table;
        return docs;
    });
    TIdaError e;
    const ICertificateFilePtr file = TCertificateFile::Open(Db, CertificateTableName, e);
    ASSERT_TRUE(file) << IdaErrorToStr(e).toStdString();
    // Comparing the whole list also proves that the link table is asked for once per opening,
    // under the table's name with _Doc appended.
    EXPECT_EQ(asked, QStringList{Session + u'/' + Db + QStringLiteral("/StreetNet_Cer_Doc")});
    EXPECT_EQ(std::dynamic_pointer_cast<TCertificateFile>(file)->DocFile(), docs);
    EXPECT_EQ(std::dynamic_pointer_cast<TCertificateFile>(file)->Wizards().size(), 14);
}

TEST_F(CertificateTablesOpen, ADecreeTableBeforeTheOrderIsRestructuredWithEveryListAtOrderZero)
{
    // Version 1.0 kept one decree per section and type: no order.
    TidaFields fields;
    // The old layout is derived from the current one by leaving Order out, so a field added to
    // DecreeFields later also appears in this old table.
    for (const TidaField& f : DecreeFields())
        if (f.Name != QStringLiteral("Order"))
            fields << f;
    const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make("Id", "Kind;Level;Specif;Number;DecreeType", "Identifikátor", true, true, false, false),
    });
    TidaTableInfo info = TDecreeFile::TableInfo(7, QStringLiteral("Karbolinex"));
    info.Version = TVersion::Make(1, 0);
    // Without Order the record shrinks from the current 20 bytes to 16.
    info.RecordSize = 16;
    ASSERT_TRUE(Ida->TableCreate(Session, Db, DecreeTableName, QString(), fields, indices, info, false, QString()))
        << Ida->GetLastErrorText().toStdString();
    {
        // The inner scope closes and releases this plain table before TDecreeFile opens it again,
        // as the restructuring must not meet another open handle.
        IidaTablePtr raw = Ida->TableOpen(Session, Db, DecreeTableName, QString());
        ASSERT_TRUE(raw);
        for (int n = 1; n <= 3; ++n) {
            TidaRecordBuffer r(raw);
            // Specif is not set here; the reads further down look the rows up with 0 in that part.
            r.Set("Kind", 2);
            r.Set("Level", 1);
            r.Set("Number", n);
            // Numbers 1, 2 and 3 get types 1, 0 and 1, so number 2 is found under dtCategory and
            // number 3 under dtClass.
            r.Set("DecreeType", n % 2);
            r.Set("Id", 100 + n);
            ASSERT_TRUE(raw->RecordAdd(r.Data())) << raw->GetLastErrorText().toStdString();
        }
        raw->Close();
    }

    TIdaError e;
    // Opening is what restructures the table; the test makes no separate call for it.
    const IDecreeFilePtr file = TDecreeFile::Open(Db, DecreeTableName, e);
    ASSERT_TRUE(file) << IdaErrorToStr(e).toStdString();
    EXPECT_EQ(file->GetTableInfo().Version.Major, 1);
    EXPECT_EQ(file->GetTableInfo().Version.Minor, 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM \"StreetNet_Dcr\"")).toInt(), 3);
    // Order is a reserved word in SQL and has to stand in quotes.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM \"StreetNet_Dcr\" WHERE \"Order\" = 0")).toInt(), 3);
    TCertificateIds ids;
    // The answer is a list, one identifier per order; an old row gives a list of one, here 100 + 2
    // = 102.
    ASSERT_TRUE(file->RecordsRead(TGrfIdt::Make(2, 1, 0, 2), dtCategory, ids));
    EXPECT_EQ(ids, (TCertificateIds{102}));
    ASSERT_TRUE(file->RecordsRead(TGrfIdt::Make(2, 1, 0, 3), dtClass, ids));
    EXPECT_EQ(ids, (TCertificateIds{103}));
}

TEST_F(CertificateTablesOpen, WithoutTheServerClientOrTheDatabaseManagerNothingOpensAndTheLogSaysWho)
{
    karbo::test::LogCapture log;
    Map->SetAsc(nullptr);
    TIdaError e(idaNone);
    EXPECT_FALSE(TDecreeFile::Open(Db, DecreeTableName, e));
    EXPECT_EQ(e.Number, idaNotImplemented);
    // The error is reset before each attempt, otherwise the idaNotImplemented left by the previous
    // one would satisfy the check.
    e = TIdaError(idaNone);
    EXPECT_FALSE(TApprovalFile::Open(Db, ApprovalTableName, e));
    EXPECT_EQ(e.Number, idaNotImplemented);
    Map->SetIda(nullptr);
    e = TIdaError(idaNone);
    // This longer form receives session, owner and application as arguments, and is tried after
    // the database manager has been taken away too.
    EXPECT_FALSE(TCertificateFile::Open(Session, Db, CertificateTableName, 7, QString(), {}, e));
    EXPECT_EQ(e.Number, idaNotImplemented);
    const QStringList lines = log.Lines();
    // One line per refused opening, in the order of the calls; the assertion guards the indexing
    // below.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("TDecreeFile.Open: "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("TApprovalFile.Open: "))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("TCertificateFile.Open: "))) << lines[2].toStdString();
    // The fixture's own Ida pointer still works after the map has dropped the service, so it can
    // confirm that no decree table was created.
    EXPECT_FALSE(Ida->TableExists(Session, Db, DecreeTableName));
}

} // namespace

} // namespace certificatedefinitiontest
