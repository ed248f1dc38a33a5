// The cross test's documentation tests on real stores: the file's own
// document store and its link file, two attached stores in the file's table
// of stores (A before B) and one whose database does not exist, with the
// graphic file the links point into. Each link is judged by the three tests
// as the run hands it to them.
#include "tests/kernel/documents/store/LinksWorld.h"

#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/tools/CrossTestDlg.h"

#include <gtest/gtest.h>

#include <ostream>

namespace crosstestdoctest {

namespace {

using namespace karbo::test::store;

// The dialog with the run's stores, as during a run of its documentation page.
class TDocDlg : public TCrossTestDlg
{
public:
    using TCrossTestDlg::FDocLinkFile;
    using TCrossTestDlg::FDocLinks;
    using TCrossTestDlg::FDocSiteFile;
    using TCrossTestDlg::FGrfFile;
};

using TTest = TTestResultType (TCrossTestDlg::*)(const QString&, const IGrfObjectPtr&, void*, QString&, QString&);

struct TDocCase
{
    // Becomes the test's name through the lambda at the end of the suite, so it must be unique and
    // fit for an identifier.
    const char* Label;
    // A pointer to a method of the dialog, so that one test body can run all three documentation
    // tests.
    TTest Test;
    // The store the link names before the test. A null string stands for the file's own store.
    QString Site;
    int64_t Id;
    // The number of the object the link points to. The graphic file holds only object 1, so 5 is a
    // missing one.
    int32_t Object;
    TTestResultType Result;
    QString Error;
    // The store the link names afterwards.
    QString SiteAfter;
};
void PrintTo(const TDocCase& C, std::ostream* Os)
{
    *Os << C.Label;
}

// The expected texts hold Czech letters, so the literals are read as UTF-8.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// A document of the store under the number given.
void AddDoc(const IDocumentSiteFilePtr& Store, int32_t Id)
{
    TDocumentSiteRec h = TStoreWorld::Head(Id, dtPicture, u("dokument%1.jpg").arg(Id));
    // The topic is written first, because the header passed to WriteDoc must already refer to it.
    h.Topic = Store->WriteTopic(QString());
    ASSERT_EQ(Store->WriteDoc(h, NewMemoryIStream(QByteArray("content")), pmNone, QString()), lrOK)
        << Store->GetLastErrorStr().toStdString();
    ASSERT_TRUE(Store->Exists(Id));
}

class CrossTestDoc : public testing::TestWithParam<TDocCase>
{
protected:
    void SetUp() override
    {
        // The order matters: the own store is taken from the link file, and the dialog gets both
        // only after the attached stores and the graphic file are ready.
        Links = World.Links();
        ASSERT_TRUE(Links);
        Own = Links->GetDocSite();
        ASSERT_TRUE(Own);
        // The own store holds only document 1. Document 2 is in A and B and document 3 only in B,
        // so each number leads to a different outcome of the search.
        AddDoc(Own, 1);
        const auto store = [](const QString& Table) {
            TIdaError error;
            const IDocumentSiteFilePtr s = TDocumentSiteFile::Open(
                TStoreWorld::Applic, TIdaFullName::Make(TStoreWorld::Db, Table, QString()), true, error);
            // EXPECT and not ASSERT, because the lambda returns a value and ASSERT can only leave
            // a void function. The null result is caught by the assertion after both calls.
            EXPECT_TRUE(s) << IdaErrorToStr(error).toStdString();
            return s;
        };
        const IDocumentSiteFilePtr a = store(u("StoreA"));
        const IDocumentSiteFilePtr b = store(u("StoreB"));
        ASSERT_TRUE(a && b);
        // A holds 1 and 2, B holds 1 to 3.
        for (int32_t id : {1, 2})
            AddDoc(a, id);
        for (int32_t id : {1, 2, 3})
            AddDoc(b, id);
        const auto sites = TLinksWorld::Sites({{u("A"), u("StoreA")}, {u("B"), u("StoreB")}});
        // Z stands in the table but its database does not exist. This sets it apart from Q, which
        // is not in the table at all.
        sites->LinkAdd(u("Z"), u("Nikde"), u("StoreZ"), QString());
        ASSERT_TRUE(Links->WriteLinkTable(sites));

        TIdaError error;
        const IGrfFilePtr file = TGrfFile::FreeOpen(ltGrf, TStoreWorld::Applic, TStoreWorld::Db, u("MAPA"),
                                                    QString(), World.Asc->AppOwner, World.Asc->AppName,
                                                    TidaTableOpenOptions{ooCanCreate}, error);
        ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
        auto point = NewMapObject<TObjPoint>();
        // The identifier is set before the insertion, so that the links can refer to the object by
        // it.
        point->SetIdt(Obj(1));
        ASSERT_TRUE(file->ObjectInsert(point, false));

        // The tests are called directly, without a run, so the stores they read are put into the
        // dialog here. The table of stores is read back from the link file, as it was written
        // above.
        Dialog.FGrfFile = file;
        Dialog.FDocLinkFile = Links;
        Dialog.FDocSiteFile = Own;
        Dialog.FDocLinks = Links->ReadLinkTable();
        ASSERT_TRUE(Dialog.FDocLinks);
    }

    // Members are destroyed in reverse order, so the dialog goes first, while the stores, the
    // world and the installed links it may still use exist.
    TInstalledLinks Installed;
    TLinksWorld World;
    std::shared_ptr<TDocumentStoreLinks> Links;
    IDocumentSiteFilePtr Own;
    TDocDlg Dialog;
};

TEST_P(CrossTestDoc, ALinkIsJudgedByWhereItsDocumentAndObjectAre)
{
    const TDocCase& c = GetParam();
    TDocumentLinkRec link;
    link.Idt = Obj(c.Object);
    link.Doc = TDocumentLink{c.Site, c.Id};
    QString error, repair;
    // The name is empty and the object null, because a documentation test judges the link record
    // passed by the untyped pointer. The record is not const: a redirection rewrites its store in
    // place.
    const TTestResultType result = (Dialog.*c.Test)(QString(), nullptr, &link, error, repair);
    EXPECT_EQ(result, c.Result);
    EXPECT_EQ(error, c.Error);
    // The repair text follows from the result alone. A link that is fine or only listed leaves it
    // empty.
    EXPECT_EQ(repair, c.Result == trRepair ? u("přesměrováno") : c.Result == trDelete ? u("smazáno") : QString());
    // The store changes only in a redirection. The document number must stay the same in each
    // case.
    EXPECT_EQ(link.Doc.Site, c.SiteAfter);
    EXPECT_EQ(link.Doc.Id, c.Id);
}

// Only the fixed start of the message, since the text after the dash comes from the error of
// opening.
const QString cMissingStore = u("Chyba při otevření úložiště ") +
                              IdaFullNameToStr(TIdaFullName::Make(u("Nikde"), u("StoreZ"), QString())) + u(" - ");

// The own store wins: a link to A/1 is redirected to it although A holds 1 too. Document 2,
// missing there, goes to A, which precedes B in the table. The link "b" to 3 agrees with B without
// regard to case and keeps its spelling. The existence test looks only into the named store, so
// A/3 is deleted although B holds 3.
INSTANTIATE_TEST_SUITE_P(
    Links, CrossTestDoc,
    testing::Values(
        TDocCase{"own_document_found_where_linked", &TCrossTestDlg::TestDocLinkRepair, QString(), 1, 1, trOk,
                 QString(), QString()},
        TDocCase{"own_document_exists", &TCrossTestDlg::TestDocLinkExists, QString(), 1, 1, trOk, QString(),
                 QString()},
        TDocCase{"own_document_object_exists", &TCrossTestDlg::TestDocObject, QString(), 1, 1, trOk, QString(),
                 QString()},
        TDocCase{"attached_link_to_an_own_document_redirected", &TCrossTestDlg::TestDocLinkRepair, u("A"), 1, 1,
                 trRepair, u("Dokument nalezen v úložišti aplikačního souboru"), QString()},
        TDocCase{"document_in_two_stores_goes_to_the_first_of_the_table", &TCrossTestDlg::TestDocLinkRepair,
                 QString(), 2, 1, trRepair, u("Dokument nalezen v úložišti A"), u("A")},
        TDocCase{"linked_store_named_in_another_case_agrees", &TCrossTestDlg::TestDocLinkRepair, u("b"), 3, 1, trOk,
                 QString(), u("b")},
        TDocCase{"document_nowhere", &TCrossTestDlg::TestDocLinkRepair, QString(), 9, 1, trList,
                 u("Dokument nenalezen v žádném úložišti"), QString()},
        TDocCase{"store_not_in_the_table", &TCrossTestDlg::TestDocLinkExists, u("Q"), 1, 1, trDelete,
                 u("Úložiště Q nenalezeno v tabulce připojených úložišť"), u("Q")},
        TDocCase{"document_missing_in_its_store", &TCrossTestDlg::TestDocLinkExists, u("A"), 3, 1, trDelete,
                 u("Dokument nenalezen v úložišti Dokumenty/StoreA"), u("A")},
        TDocCase{"attached_document_exists", &TCrossTestDlg::TestDocLinkExists, u("B"), 3, 1, trOk, QString(),
                 u("B")},
        TDocCase{"object_missing", &TCrossTestDlg::TestDocObject, QString(), 1, 5, trDelete,
                 u("neexistuje grafický objekt ") + GrfIdtToStr(Obj(5)), QString()}),
    [](const testing::TestParamInfo<TDocCase>& I) { return std::string(I.param.Label); });

// A store that cannot be opened: the link goes, and the text says why.
TEST_F(CrossTestDoc, ALinkToAStoreThatDoesNotOpenIsDeleted)
{
    TDocumentLinkRec link;
    link.Idt = Obj(1);
    // The number 1 exists in the other stores, but this test must not look there, and the link
    // counts as lost.
    link.Doc = TDocumentLink{u("Z"), 1};
    QString error, repair;
    EXPECT_EQ(Dialog.TestDocLinkExists(QString(), nullptr, &link, error, repair), trDelete);
    EXPECT_TRUE(error.startsWith(cMissingStore)) << error.toStdString();
    // The message has to go on after the common start, otherwise the user would not learn why the
    // store did not open.
    EXPECT_GT(error.size(), cMissingStore.size()) << "the open error's text follows";
    EXPECT_EQ(repair, u("smazáno"));
}

} // namespace

} // namespace crosstestdoctest
