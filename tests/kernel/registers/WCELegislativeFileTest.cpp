// The legislative documents of the event register on a real store: records,
// archive, numbering, the specification's lookup, the display values and
// the document links that go with a deleted document.
#include "RegisterFixture.h"
#include "kernel/registers/WCEFirmFile.h"
#include "kernel/registers/WCELegislativeFile.h"

namespace wcelegislativefiletest {

namespace {

// Records made here carry Typ 2 and Datum 45000, the values the read-back test compares. Firm
// stays 0 unless a test wants a firm's name shown.
TWCELegislativeRec Doc(int32_t Id, const QString& Specif, int32_t Firm = 0)
{
    TWCELegislativeRec r;
    r.Id = Id;
    r.Specif = Specif;
    r.Firm = Firm;
    r.Typ = 2;
    r.Datum = 45000;
    return r;
}

class WCELegislative : public RegisterWorld
{
protected:
    void SetUp() override
    {
        // The base world has to stand before the table is opened in it. TearDown goes the other
        // way round and lets go of the file before the base is taken down.
        RegisterWorld::SetUp();
        TIdaError e;
        File = TWCELegislativeFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), e);
        // A fatal failure in SetUp keeps the test body from running, so the tests use File without
        // checking it again.
        ASSERT_TRUE(File) << IdaErrorToStr(e).toStdString();
    }
    void TearDown() override
    {
        File.reset();
        RegisterWorld::TearDown();
    }
    // Finds the stored record by its number and asks the data source for one field of it, so
    // calculated fields are read the same way as stored ones. The record must have been added
    // before: the expectation on the search does not stop the helper.
    QVariant Shown(int32_t Id, const QString& Field)
    {
        const IidaDataSourcePtr t = File->GetDataSource();
        TidaRecordBuffer rec(t);
        EXPECT_TRUE(std::dynamic_pointer_cast<IidaTable>(t)->RecordFindF({Id}, rec.Data(), true));
        return t->GetValue(rec.Data(), Field);
    }
    IWCELegislativeFilePtr File;
};

} // namespace

TEST(WCELegislativeDefinition, TheDefinitionHoldsItsFieldsIndexesAndColumns)
{
    // Both sizes are asserted before the loop, which uses one index for both lists. The pairing is
    // by position, so a new field needs its column at the same place.
    ASSERT_EQ(WCELegislativeFields().size(), 12);
    ASSERT_EQ(WCELegislativeWizards().size(), 12);
    for (int i = 0; i < WCELegislativeFields().size(); ++i)
        EXPECT_EQ(WCELegislativeWizards()[i].Name, WCELegislativeFields()[i].Name) << i;
    EXPECT_EQ(WCELegislativeFields()[5].Caption, QStringLiteral("Datum zpracovani"));
    EXPECT_FALSE(WCELegislativeIndices()[1].Unique) << "the specification's uniqueness rests on the dialog";
}

TEST_F(WCELegislative, RecordsAreArchivedEachInABlockOfItsOwnAndFoundBySpecification)
{
    ASSERT_TRUE(File->AddRec(Doc(1, QStringLiteral("Zákon 13/1997"))));
    ASSERT_TRUE(File->AddRec(Doc(2, QStringLiteral("Zákon 13/1997")))) << "the index allows a repeated specification";
    // The stored text begins with a capital letter and the question with a small one, so the
    // lookup disregards case.
    EXPECT_TRUE(File->ExistSpecif(QStringLiteral("zákon 13/1997")));
    EXPECT_FALSE(File->ExistSpecif(QStringLiteral("Vyhláška 104/1997")));
    TWCELegislativeRec r;
    ASSERT_TRUE(File->ReadRec(2, r, true));
    EXPECT_EQ(r.Typ, 2);
    EXPECT_EQ(r.Datum, 45000);
    // Doc leaves History alone, so user 3 was stamped on the way into the store.
    EXPECT_EQ(r.History.CreationUser, 3u);
    r.Specif = QStringLiteral("Smlouva 5/2020");
    // The caller holds no block: the write opens its own.
    ASSERT_TRUE(File->WriteRec(r));
    EXPECT_EQ(Archive->Steps.last(), QStringLiteral("editace v databázi legislativních dokumentů PKU@AppData"));
    // Open back at 0 shows that the block opened by the write was closed again.
    EXPECT_EQ(Archive->Open, 0);
    EXPECT_EQ(Archive->Changes.last().Old, QStringLiteral("2"));
    ASSERT_TRUE(File->ReadRec(2, r, false));
    EXPECT_EQ(r.Specif, QStringLiteral("Smlouva 5/2020"));
    EXPECT_EQ(r.History.UpdateUser, 3u);
}

TEST_F(WCELegislative, NumbersComeAfterTheLastOrFromTheFirstGapOrTheServer)
{
    // An empty table starts the numbering at 1.
    EXPECT_EQ(File->LastNewNum(), 1);
    for (int32_t id : {1, 2, 5})
        ASSERT_TRUE(File->AddRec(Doc(id, QString::number(id))));
    EXPECT_EQ(File->LastNewNum(), 6);
    // With 1, 2 and 5 taken, the search from 1 passes 1 and 2 and stops at 3. The starting number
    // itself counts: 4 is free, so the search from 4 returns 4.
    EXPECT_EQ(File->FirstFreeNum(1), 3);
    EXPECT_EQ(File->FirstFreeNum(4), 4);
    int32_t id = 0;
    QString log;
    ASSERT_TRUE(File->UniqueId(id, log));
    EXPECT_EQ(id, 6) << "not synchronised: the local number";
    Asc->Synchronised = true;
    ASSERT_TRUE(File->UniqueId(id, log));
    // The key handed to the server joins the table and field names. The answer 500 can only be the
    // server's, since the table alone would again give 6.
    EXPECT_EQ(Asc->LastKey, QStringLiteral("LEGISLAT_PKU\\Id"));
    EXPECT_EQ(id, 500);
}

TEST_F(WCELegislative, TheDisplayNamesTheFirmAndAnAbsentFirmStaysEmpty)
{
    TIdaError e;
    const IWCEFirmFilePtr firms = TWCEFirmFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), e);
    ASSERT_TRUE(firms);
    TWCEFirmRec f;
    f.Id = 5;
    f.Nazev = QStringLiteral("Úřad");
    ASSERT_TRUE(firms->AddRec(f));
    ASSERT_TRUE(File->AddRec(Doc(1, QStringLiteral("A"), 5)));
    // No firm is stored under number 0, so this record has no name to show.
    ASSERT_TRUE(File->AddRec(Doc(2, QStringLiteral("B"), 0)));
    File->OpenFirm();
    EXPECT_EQ(Shown(1, QStringLiteral("NameFirm")).toString(), QStringLiteral("Úřad"));
    EXPECT_EQ(Shown(2, QStringLiteral("NameFirm")).toString(), QString());
    EXPECT_EQ(Shown(1, QStringLiteral("UZIV_ZAL")).toString(), QStringLiteral("novak"));
    EXPECT_EQ(Shown(1, QStringLiteral("Documents")).toInt(), 0);
}

TEST_F(WCELegislative, DeletingADocumentRemovesItsLinksAndOnlyItsOwnDocuments)
{
    // The object needs a name: a temporary would be gone at the end of this line, while the link
    // table and the deletion below come later.
    const TDocumentLinksInstalled installed;
    ASSERT_TRUE(File->AddRec(Doc(1, QStringLiteral("A"))));
    ASSERT_TRUE(File->AddRec(Doc(2, QStringLiteral("B"))));
    TIdaError error;
    const IDocumentLinkFilePtr links = TDocumentLinkFile::Open(QStringLiteral("applic"), Db,
                                                               QStringLiteral("LEGISLAT_PKU_DC"), QString(), true, error);
    ASSERT_TRUE(links) << IdaErrorToStr(error).toStdString();
    const IDocumentSiteFilePtr store = links->GetDocSite();
    ASSERT_TRUE(store);
    const int32_t shared = AddDoc(store, QStringLiteral("zakon.pdf"));
    const int32_t alone = AddDoc(store, QStringLiteral("priloha.pdf"));
    // Document 1 links to both files and document 2 only to the shared one. Once document 1 is
    // deleted, the shared file still has a link and stays, while the other has none left and goes
    // with it.
    ASSERT_TRUE(links->AddLink(TWCELegislativeFile::DocIdt(1), {QString(), shared}));
    ASSERT_TRUE(links->AddLink(TWCELegislativeFile::DocIdt(1), {QString(), alone}));
    ASSERT_TRUE(links->AddLink(TWCELegislativeFile::DocIdt(2), {QString(), shared}));
    EXPECT_EQ(Shown(1, QStringLiteral("Documents")).toInt(), 2);
    // The record passed in has an empty specification, unlike the stored "A", and the deletion
    // still succeeds: the number alone picks the record.
    ASSERT_TRUE(File->DeleteRec(Doc(1, QString())));
    EXPECT_FALSE(File->ExistId(1));
    EXPECT_TRUE(links->ReadDocLinks(TWCELegislativeFile::DocIdt(1)).isEmpty());
    EXPECT_EQ(links->ReadDocLinks(TWCELegislativeFile::DocIdt(2)).size(), 1);
    EXPECT_TRUE(store->Exists(shared));
    EXPECT_FALSE(store->Exists(alone));
    EXPECT_EQ(Archive->Steps.last(), QStringLiteral("vymazání z databáze legislativních dokumentů PKU@AppData"));
}

} // namespace wcelegislativefiletest
