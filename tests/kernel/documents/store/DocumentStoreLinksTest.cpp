// The link rows and link sites of a store's link file on real stores: the
// world's database in a temporary folder, doubles for the archive, the
// server client and the logged-in user.
#include "LinksWorld.h"
#include "kernel/definitions/ObjLinkTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace documentstorelinkstest {

namespace {

using namespace karbo::test::store;

// The base name of the store. The tables belonging to it add one letter: X for the links, L for
// the list of sites and P for the parts.
const QString cBase = QStringLiteral("MAPA_Doc");

// Fills the four values so that no two are alike: History(3, 40000) has the users 3 and 103 and
// the times 40000 and 40001. A creation value swapped with an update value then shows up in a
// comparison.
THistoryRec History(uint32_t User, TDateTime Time)
{
    THistoryRec h;
    h.CreationUser = User;
    h.CreationTime = Time;
    h.UpdateUser = User + 100;
    h.UpdateTime = Time + 1;
    return h;
}

// The older layout's head table of base B: only so much of it that the
// link file sees a head table without its link table.
void LayOutOlderHead(TLinksWorld& W, const QString& Base)
{
    const TidaFields fields{TidaField::Make(QStringLiteral("Kind"), QString(), idaByte, 0, fmData, QString())};
    const TidaIndices indices{TidaIndex::Make(QStringLiteral("Id"), QStringLiteral("Kind"), QString(), true, true,
                                              false, false)};
    // The table carries the document store's file type with version 2.7, and no link table is made
    // beside it. Together these are the signs by which the link file can recognise the older
    // layout.
    const IidaTablePtr t = W.Ida->TableOpen(
        TStoreWorld::Applic, TStoreWorld::Db, Base, QString(), fields, indices,
        TidaTableInfo::Make(ftDocumentSite, TVersion::Make(2, 7), 73), TidaTableOpenOptions{ooCanCreate}, nullptr,
        nullptr);
    ASSERT_TRUE(t);
    // The table is closed so that the link file under test finds it on disk without anyone holding
    // it.
    t->Close();
}

// ---------------------------------------------------------------- edge cases

struct TEdgeCase
{
    const char* Name;
    // The check gets just the world and opens the link file itself, because the cases differ in
    // the base name, in the right to create and in what must exist before opening.
    std::function<void(TLinksWorld&)> Check;
};

void PrintTo(const TEdgeCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DocumentLinkEdges : public testing::TestWithParam<TEdgeCase>
{
};

TEST_P(DocumentLinkEdges, BehaveAsALinkFileMust)
{
    // A new world for each case, so tables such as MAPA_DocX made by one case can't be there
    // already in the next.
    TLinksWorld world;
    GetParam().Check(world);
}

const TEdgeCase EdgeCases[] = {
    {"MissingBaseWithoutCreate",
     [](TLinksWorld& W) {
         TIdaError error;
         // Without the right to create, a missing base gives null and an error, and the attempt
         // must not leave an empty link table behind.
         EXPECT_FALSE(W.Links(u("NOVY_Doc"), false, &error));
         EXPECT_NE(error.Number, idaNone);
         EXPECT_FALSE(W.TableExists(u("NOVY_DocX")));
     }},
    {"MissingBaseWithCreateMakesOnlyTheLinkTable",
     [](TLinksWorld& W) {
         // Opening with the right to create makes the link table and nothing else. The site list
         // and the store's own tables are left until something needs them.
         const auto f = W.Links(u("NOVY_Doc"), true);
         ASSERT_TRUE(f);
         EXPECT_TRUE(W.TableExists(u("NOVY_DocX")));
         EXPECT_FALSE(W.TableExists(u("NOVY_Doc")));
         EXPECT_FALSE(W.TableExists(u("NOVY_DocL")));
         EXPECT_EQ(f->Count(), 0);
         // The own store comes at its first need, created as the file may.
         ASSERT_TRUE(f->GetDocSite());
         EXPECT_TRUE(W.TableExists(u("NOVY_Doc")));
         EXPECT_TRUE(W.TableExists(u("NOVY_DocP")));
     }},
    {"AngleBracketsOpenInMemoryUnconverted",
     [](TLinksWorld& W) {
         int converted = 0;
         // The comma expression counts the call and answers false, which means a failed
         // conversion. If the converter were called here, the opening would fail as well as the
         // count.
         TDocumentLinkTable::Converter = [&](const QString&, const QString&, const QString&, QString&,
                                             const QString&) { return ++converted, false; };
         const auto f = W.Links(u("<Pamet_Doc>"), true);
         ASSERT_TRUE(f);
         // The letter of the link table goes inside the closing bracket, so the name keeps the
         // form that marks a table in memory.
         EXPECT_EQ(f->GetTableName(), u("<Pamet_DocX>"));
         EXPECT_TRUE(f->GetStateOptions().Contains(soInMemory));
         EXPECT_TRUE(f->AddLink(Obj(1), {QString(), 5}));
         EXPECT_EQ(f->Count(), 1);
         EXPECT_EQ(converted, 0);
     }},
    {"ApplicNonProxyNeverConverted",
     [](TLinksWorld& W) {
         LayOutOlderHead(W, u("STARY_Doc"));
         // The older head table is there, but the session isn't served by a proxy. The link file
         // then opens beside it without trying to convert.
         W.Asc->Proxy = false;
         int converted = 0;
         TDocumentLinkTable::Converter = [&](const QString&, const QString&, const QString&, QString&,
                                             const QString&) { return ++converted, false; };
         EXPECT_TRUE(W.Links(u("STARY_Doc"), true));
         EXPECT_EQ(converted, 0);
     }},
    {"ApplicProxyConvertsAndAFailureOpensNothing",
     [](TLinksWorld& W) {
         LayOutOlderHead(W, u("STARY_Doc"));
         W.Asc->Proxy = true;
         // The converter stands in for the real conversion. It checks that it is told the session,
         // the database and the base, hands a reason back through Text and reports failure.
         int converted = 0;
         TDocumentLinkTable::Converter = [&](const QString& Session, const QString& Database, const QString& Base,
                                             QString& Text, const QString&) {
             EXPECT_EQ(Session, TStoreWorld::Applic);
             EXPECT_EQ(Database, TStoreWorld::Db);
             EXPECT_EQ(Base, u("STARY_Doc"));
             Text = u("nejde to");
             return ++converted, false;
         };
         // Collects the messages that would be shown to the user, so the text can be checked and
         // no window waits for an answer.
         TShownMessages shown;
         TIdaError error;
         EXPECT_FALSE(W.Links(u("STARY_Doc"), true, &error));
         EXPECT_EQ(converted, 1);
         // After a failed conversion nothing is opened: the caller gets the version error, the
         // user sees one message with the converter's reason in it, and no new link table is made
         // that would make the base look converted.
         EXPECT_EQ(error.Number, idaTblTestVersionDataFailed);
         ASSERT_EQ(shown.Texts.size(), 1);
         EXPECT_TRUE(shown.Texts[0].contains(u("Restrukturalizace dokumentace Dokumenty/STARY_Doc:")));
         EXPECT_TRUE(shown.Texts[0].contains(u("nejde to")));
         EXPECT_FALSE(W.TableExists(u("STARY_DocX")));
     }},
    {"ExistingLinkAddedAgainArchivesNothing",
     [](TLinksWorld& W) {
         const auto f = W.Links();
         ASSERT_TRUE(f->AddLink(Obj(1), {QString(), 5}));
         // The count is remembered after the first add, so the comparison covers the repeated one,
         // which returns false and must not create an undo record for a row that was already
         // there.
         const qsizetype changes = W.Changes->Changes.size();
         EXPECT_FALSE(f->AddLink(Obj(1), {QString(), 5}));
         EXPECT_EQ(W.Changes->Changes.size(), changes);
         EXPECT_EQ(f->Count(), 1);
     }},
    {"WriteDocLinksOverExistingLinksIsFalse",
     [](TLinksWorld& W) {
         const auto f = W.Links();
         ASSERT_TRUE(f->WriteDocLinks(Obj(1), QString(), {5, 6}));
         // The result says whether a row was added. Both links exist already, so it is false, as
         // it is for an empty list. With 5 and 7 just the 7 is new, which is enough for true.
         // Links missing from the given list aren't removed, so three rows remain.
         EXPECT_FALSE(f->WriteDocLinks(Obj(1), QString(), {6, 5}));
         EXPECT_FALSE(f->WriteDocLinks(Obj(1), TDocumentLinks()));
         EXPECT_TRUE(f->WriteDocLinks(Obj(1), QString(), {5, 7}));
         EXPECT_EQ(f->ReadDocRecs(Obj(1)).size(), 3);
     }},
    {"UpdateDocLinksWithAnEmptyListUnlinksTheTopic",
     [](TLinksWorld& W) {
         const auto f = W.Links();
         const IDocumentSiteFilePtr own = f->GetDocSite();
         const int32_t a = TLinksWorld::AddDoc(own, u("a.jpg"), dtPicture, u("Fotky"));
         const int32_t b = TLinksWorld::AddDoc(own, u("b.jpg"), dtPicture, u("Fotky"));
         const int32_t c = TLinksWorld::AddDoc(own, u("c.pdf"), dtPdf, u("Jiné"));
         ASSERT_TRUE(f->WriteDocLinks(Obj(1), QString(), {a, b, c}));
         // UpdateDocLinks makes the object's links within a topic match the list, and an empty
         // list removes them. Documents a and b lie in "Fotky" and go, while c lies in another
         // topic and stays. The star takes in all topics, so the second call removes c too.
         EXPECT_TRUE(f->UpdateDocLinks(Obj(1), u("Fotky"), QString(), {}));
         EXPECT_EQ(f->ReadDocLinks(Obj(1)), (TDocumentLinks{{QString(), c}}));
         EXPECT_TRUE(f->UpdateDocLinks(Obj(1), u("*"), QString(), {}));
         EXPECT_FALSE(f->AnyDoc(Obj(1)));
     }},
    {"UpdateDocLinksRemovesALinkIntoAnotherSite",
     [](TLinksWorld& W) {
         const IDocumentSiteFilePtr archive = W.Open(u("Archiv_Doc"));
         const int32_t far = TLinksWorld::AddDoc(archive, u("daleko.jpg"));
         archive->Close();
         const auto f = W.Links();
         ASSERT_TRUE(f->WriteLinkTable(TLinksWorld::Sites({{u("Archiv"), u("Archiv_Doc")}})));
         // The list of sites written through f is used by a newly opened link file, because an
         // instance keeps the list it started with.
         const auto g = W.Links();
         const int32_t near = TLinksWorld::AddDoc(g->GetDocSite(), u("blizko.jpg"));
         ASSERT_TRUE(g->AddLink(Obj(1), {u("Archiv"), far}));
         // The list names a document of the own store, yet with the star the link into the other
         // site goes as well: what remains is exactly the given list.
         EXPECT_TRUE(g->UpdateDocLinks(Obj(1), u("*"), QString(), {near}));
         EXPECT_EQ(g->ReadDocLinks(Obj(1)), (TDocumentLinks{{QString(), near}}));
         const TDocumentLinkRecs rows = g->ReadDocRecs(Obj(1));
         ASSERT_EQ(rows.size(), 1);
         // The link added by the update has no history of its own, so it gets the current user and
         // the server's time from the doubles.
         EXPECT_EQ(rows[0].History.CreationUser, 12u);
         EXPECT_EQ(rows[0].History.CreationTime, 46000.5);
     }},
    {"MoveAndCopyKeepBothHistoryPairs",
     [](TLinksWorld& W) {
         const auto f = W.Links();
         ASSERT_TRUE(f->AddLink(Obj(1), {QString(), 5}, History(3, 40000)));
         ASSERT_TRUE(f->AddLink(Obj(1), {u("A"), 6}, History(4, 41000)));
         // The copy comes first because the move empties object 1. Both must carry the creation
         // and update values over unchanged instead of stamping the new rows with the present user
         // and time.
         ASSERT_TRUE(f->CopyDocLinks(Obj(1), Obj(2)));
         ASSERT_TRUE(f->MoveDocLinks(Obj(1), Obj(3)));
         EXPECT_FALSE(f->AnyDoc(Obj(1)));
         for (const int n : {2, 3}) {
             const TDocumentLinkRecs rows = f->ReadDocRecs(Obj(n));
             ASSERT_EQ(rows.size(), 2) << n;
             // The rows come ordered by site, the empty one before "A", so position 0 is the link
             // to document 5 for both objects.
             EXPECT_EQ(rows[0].History, History(3, 40000)) << n;
             EXPECT_EQ(rows[1].History, History(4, 41000)) << n;
         }
     }},
    {"UnlistedSiteIsNilWithoutOpening",
     [](TLinksWorld& W) {
         const auto f = W.Links();
         // A name that isn't in the list of sites gives null, idaError and an empty full name.
         // Asking must not create the list's table either.
         EXPECT_FALSE(f->GetLinkSite(u("Nikde")));
         EXPECT_EQ(f->GetLinkSiteResult(u("Nikde")).Number, idaError);
         EXPECT_EQ(f->GetLinkSiteTableName(u("Nikde")), TIdaFullName());
         EXPECT_FALSE(W.TableExists(u("MAPA_DocL")));
     }},
    {"ListedFailingSiteIsNotTriedAgain",
     [](TLinksWorld& W) {
         const auto f = W.Links();
         ASSERT_TRUE(f->WriteLinkTable(TLinksWorld::Sites({{u("Chybi"), u("Chybi_Doc")}})));
         const auto g = W.Links();
         // The name is in the list but the store doesn't exist. The failure is remembered with its
         // error, so further calls don't try to open the store again.
         EXPECT_FALSE(g->GetLinkSite(u("Chybi")));
         EXPECT_NE(g->GetLinkSiteResult(u("Chybi")).Number, idaNone);
         // The store appears; the instance keeps its first answer.
         W.Open(u("Chybi_Doc"))->Close();
         // The different case of the name shows that sites are matched without regard to it: the
         // call meets the remembered failure and not an unknown site. A newly opened link file has
         // no such memory and finds the store.
         EXPECT_FALSE(g->GetLinkSite(u("chybi")));
         EXPECT_TRUE(W.Links()->GetLinkSite(u("Chybi")));
     }},
    {"TheOldListStaysWithTheInstanceAfterWriting",
     [](TLinksWorld& W) {
         const auto f = W.Links();
         ASSERT_TRUE(f->WriteLinkTable(TLinksWorld::Sites({{u("A"), u("Prvni_Doc")}})));
         const auto g = W.Links();
         EXPECT_EQ(g->GetLinkSiteTableName(u("A")).TableName, u("Prvni_Doc"));
         // Writing changes the table but not the list that g already works with, so "A" still
         // leads to the first store and "B" is unknown to it. The duplicate is opened afterwards
         // and reads the new list.
         ASSERT_TRUE(g->WriteLinkTable(TLinksWorld::Sites({{u("A"), u("Druhy_Doc")}, {u("B"), u("Treti_Doc")}})));
         EXPECT_EQ(g->GetLinkSiteTableName(u("A")).TableName, u("Prvni_Doc"));
         EXPECT_EQ(g->GetLinkSiteTableName(u("B")), TIdaFullName());
         const IDocumentLinkFilePtr h = g->Duplicate();
         ASSERT_TRUE(h);
         EXPECT_EQ(h->GetLinkSiteTableName(u("A")).TableName, u("Druhy_Doc"));
         EXPECT_EQ(h->GetLinkSiteTableName(u("B")).TableName, u("Treti_Doc"));
         const auto list = h->ReadLinkTable();
         ASSERT_EQ(list->GetLinkCount(), 2);
         // Positions in the list count from zero, so 1 is the second entry.
         EXPECT_EQ(list->GetLinkName(1), u("B"));
     }},
    {"TableDeleteOfMissingTablesIsTrue",
     [](TLinksWorld& W) {
         EXPECT_TRUE(TDocumentLinkTable::TableDelete(TStoreWorld::Applic, TStoreWorld::Db, u("Zadny_Doc")));
         const auto f = W.Links(u("Smazat_Doc"));
         // Writing the list makes sure the table for it exists, so the deletion below has both
         // tables to remove.
         ASSERT_TRUE(f->WriteLinkTable(TLinksWorld::Sites({{u("A"), u("X")}})));
         f->Close();
         EXPECT_TRUE(TDocumentLinkTable::TableDelete(TStoreWorld::Applic, TStoreWorld::Db, u("Smazat_Doc")));
         EXPECT_FALSE(W.TableExists(u("Smazat_DocX")));
         EXPECT_FALSE(W.TableExists(u("Smazat_DocL")));
     }},
    {"SiteNamesAboveTheLastFallOutsideTheRanges",
     [](TLinksWorld& W) {
         const auto f = W.Links();
         // Reading an object's rows covers a range of site names that ends with three letters Ž,
         // that name included. A fourth letter sorts behind the end, so the row of object 1 isn't
         // found through the object, although it is stored and counted in the total.
         ASSERT_TRUE(f->AddLink(Obj(1), {u("ŽŽŽŽ"), 5}));
         ASSERT_TRUE(f->AddLink(Obj(2), {u("ŽŽŽ"), 5}));
         EXPECT_TRUE(f->ReadDocRecs(Obj(1)).isEmpty());
         EXPECT_FALSE(f->AnyDoc(Obj(1)));
         EXPECT_EQ(f->ReadDocRecs(Obj(2)).size(), 1);
         EXPECT_EQ(f->Count(), 2);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, DocumentLinkEdges, testing::ValuesIn(EdgeCases),
                         [](const testing::TestParamInfo<TEdgeCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- reading

class DocumentLinkRows : public testing::Test
{
protected:
    void SetUp() override
    {
        Links = World.Links();
        ASSERT_TRUE(Links);
        // The name "Archiv" is listed, but its store is never created here. The tests below can
        // use the site's name and table as long as nothing opens it.
        ASSERT_TRUE(Links->WriteLinkTable(TLinksWorld::Sites({{u("Archiv"), u("Archiv_Doc")}})));
        // Out of order on purpose: the reads give the index's order.
        ASSERT_TRUE(Links->AddLink(Obj(1), {u("Archiv"), 3}));
        ASSERT_TRUE(Links->AddLink(Obj(1), {QString(), 9}));
        ASSERT_TRUE(Links->AddLink(Obj(1), {QString(), -4}));
        ASSERT_TRUE(Links->AddLink(Obj(2), {QString(), 9}));
        // The negative number and the other second arguments give the index something to order
        // beyond small positive numbers.
        ASSERT_TRUE(Links->AddLink(Obj(-7, 0), {QString(), 9}));
        ASSERT_TRUE(Links->AddLink(Obj(5, 200), {QString(), 9}));
        // The rows above have been recorded too. They are cleared so that a test sees the changes
        // it makes itself.
        World.Changes->Changes.clear();
    }

    // The world is declared first and therefore destroyed last, after the link file that works on
    // its database.
    TLinksWorld World;
    std::shared_ptr<TDocumentStoreLinks> Links;
};

TEST_F(DocumentLinkRows, AnObjectsRowsComeBySiteThenNumber)
{
    const TDocumentLinks links = Links->ReadDocLinks(Obj(1));
    // The empty name of the own store sorts before "Archiv", and within a site the numbers are
    // compared as signed ones, so -4 comes before 9.
    EXPECT_EQ(links, (TDocumentLinks{{QString(), -4}, {QString(), 9}, {u("Archiv"), 3}}));
    const TDocumentLinkRecs rows = Links->ReadDocRecs(Obj(1));
    ASSERT_EQ(rows.size(), 3);
    for (const TDocumentLinkRec& r : rows) {
        EXPECT_EQ(r.Idt, Obj(1));
        // Added with an empty history: the user and the server's time.
        EXPECT_EQ(r.History.CreationUser, 12u);
        EXPECT_EQ(r.History.UpdateUser, 12u);
        EXPECT_EQ(r.History.CreationTime, 46000.5);
    }
    EXPECT_TRUE(Links->ReadDocRecs(Obj(3)).isEmpty());
}

TEST_F(DocumentLinkRows, ADocumentsObjectsComeInIdentityOrder)
{
    EXPECT_EQ(Links->ReadObjectLinks({QString(), 9}), (QList<TGrfIdt>{Obj(-7, 0), Obj(1), Obj(2), Obj(5, 200)}));
    EXPECT_EQ(Links->CountObjects({QString(), 9}), 4);
    EXPECT_TRUE(Links->AnyObject({u("Archiv"), 3}));
    // Site 'Archiv' is in use and so is number 9, but not in the same row. Both have to match
    // together.
    EXPECT_FALSE(Links->AnyObject({u("Archiv"), 9}));
    EXPECT_EQ(Links->CountObjects({u("Jinde"), 9}), 0);
    EXPECT_EQ(Links->Count(), 6);
    EXPECT_TRUE(Links->AnyDoc(Obj(2)));
    EXPECT_FALSE(Links->AnyDoc(Obj(3)));
}

TEST_F(DocumentLinkRows, ClipsNameTheStoreOfEachRow)
{
    const TDocumentClips clips = Links->ReadClips(Obj(1));
    ASSERT_EQ(clips.size(), 3);
    // The empty site becomes the base itself and "Archiv" becomes the table given for it in the
    // list of sites. The names are worked out from the list, since the store "Archiv_Doc" doesn't
    // exist in this world.
    EXPECT_EQ(clips[0], (TDocumentClip{MakeIdaFullName(TStoreWorld::Db, cBase, QString()), -4}));
    EXPECT_EQ(clips[1], (TDocumentClip{MakeIdaFullName(TStoreWorld::Db, cBase, QString()), 9}));
    EXPECT_EQ(clips[2], (TDocumentClip{MakeIdaFullName(TStoreWorld::Db, u("Archiv_Doc"), QString()), 3}));
}

TEST_F(DocumentLinkRows, ExistLinkAnswersUnderEitherIndex)
{
    // The reads leave the index they used active: Doc after a document's objects, Idt after an
    // object's rows. ExistLink must give the same answer whichever of them it meets, although the
    // key fields come in a different order in each.
    for (const bool byDoc : {false, true}) {
        if (byDoc)
            Links->ReadObjectLinks({QString(), 9});
        else
            Links->ReadDocRecs(Obj(1));
        EXPECT_EQ(Links->GetDataSource()->GetActiveIndex(), byDoc ? u("Doc") : u("Idt"));
        EXPECT_TRUE(Links->ExistLink(Obj(1), {u("Archiv"), 3})) << byDoc;
        EXPECT_TRUE(Links->ExistLink(Obj(-7, 0), {QString(), 9})) << byDoc;
        // The parts of both missing links occur in the table, but in different rows. A search that
        // matched just the leading fields of the index would report them as present.
        EXPECT_FALSE(Links->ExistLink(Obj(1), {u("Archiv"), 9})) << byDoc;
        EXPECT_FALSE(Links->ExistLink(Obj(2), {QString(), -4})) << byDoc;
    }
}

TEST_F(DocumentLinkRows, EditingPointsTheLinkElsewhereAndStampsTheUpdate)
{
    // The clock and the user are moved on from the values the rows were added with, so an edit
    // that stamped the creation pair by mistake would be seen.
    World.Asc->Time = 47000;
    World.Admin->User = 33;
    ASSERT_TRUE(Links->EditLink(Obj(1), {QString(), 9}, {QString(), 11}));
    // The link to 9 became a link to 11 with the first edit, so there is no row left for the
    // second one to change.
    EXPECT_FALSE(Links->EditLink(Obj(1), {QString(), 9}, {QString(), 12}));
    const TDocumentLinkRecs rows = Links->ReadDocRecs(Obj(1));
    ASSERT_EQ(rows.size(), 3);
    // Under the index the edited row lies between -4 and the row of "Archiv", which puts it at
    // position 1.
    EXPECT_EQ(rows[1].Doc, (TDocumentLink{QString(), 11}));
    EXPECT_EQ(rows[1].History.CreationUser, 12u);
    EXPECT_EQ(rows[1].History.CreationTime, 46000.5);
    EXPECT_EQ(rows[1].History.UpdateUser, 33u);
    EXPECT_EQ(rows[1].History.UpdateTime, 47000);
}

// ---------------------------------------------------------------- undo records

TEST_F(DocumentLinkRows, EachKindOfChangeGoesToTheArchiveAsItCame)
{
    const QString table = u("MAPA_DocX");
    // A reference to the archive double's list, so clearing it between the steps leaves just the
    // changes of the next step.
    auto& c = World.Changes->Changes;
    ASSERT_TRUE(Links->AddLink(Obj(3), {QString(), 1}));
    ASSERT_EQ(c.size(), 1);
    EXPECT_FALSE(c[0].Array);
    EXPECT_EQ(c[0].TableName, table);
    EXPECT_EQ(c[0].Idt, Obj(3));
    EXPECT_EQ(c[0].OldCount, 0);
    EXPECT_EQ(c[0].NewCount, 1);
    c.clear();
    ASSERT_TRUE(Links->EditLink(Obj(3), {QString(), 1}, {QString(), 2}));
    ASSERT_EQ(c.size(), 1);
    // An edit is one change with the old and the new row together, not a deletion followed by an
    // addition.
    EXPECT_EQ(c[0].OldCount, 1);
    EXPECT_EQ(c[0].NewCount, 1);
    c.clear();
    ASSERT_TRUE(Links->DeleteLink(Obj(3), {QString(), 2}));
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].OldCount, 1);
    EXPECT_EQ(c[0].NewCount, 0);
    c.clear();
    // An object's rows as one array.
    ASSERT_TRUE(Links->DeleteDocLinks(Obj(1)));
    ASSERT_EQ(c.size(), 1);
    EXPECT_TRUE(c[0].Array);
    EXPECT_EQ(c[0].Idt, Obj(1));
    EXPECT_EQ(c[0].OldCount, 3);
    EXPECT_EQ(c[0].NewCount, 0);
    c.clear();
    // A document's rows one by one, each under its object.
    ASSERT_TRUE(Links->DeleteObjectLinks({QString(), 9}));
    // Four objects had document 9 at the start, but the rows of object 1 went in the step before,
    // so three are left. They come in the order of the identities, the negative one first.
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0].Idt, Obj(-7, 0));
    EXPECT_EQ(c[1].Idt, Obj(2));
    EXPECT_EQ(c[2].Idt, Obj(5, 200));
    for (const auto& x : c)
        EXPECT_FALSE(x.Array);
    EXPECT_EQ(Links->Count(), 0);
    c.clear();
    // The site list as one array under the all-zero identity.
    ASSERT_TRUE(Links->WriteLinkTable(TLinksWorld::Sites({{u("A"), u("X")}, {u("B"), u("Y")}})));
    ASSERT_EQ(c.size(), 1);
    EXPECT_TRUE(c[0].Array);
    EXPECT_EQ(c[0].TableName, u("MAPA_DocL"));
    EXPECT_EQ(c[0].Idt, TGrfIdt());
    // The old side is the one site written by SetUp and the new side the two just given, so an
    // undo gets the whole list back in one piece.
    EXPECT_EQ(c[0].OldCount, 1);
    EXPECT_EQ(c[0].NewCount, 2);
    c.clear();
    // Clearing records nothing.
    ASSERT_TRUE(Links->WriteObjectLinks({QString(), 4}, {Obj(1), Obj(2), Obj(3)}));
    // Writing the links has made records of its own, which must be out of the way before the
    // clearing is tested.
    c.clear();
    Links->ClearLinks(Obj(1), Obj(2));
    EXPECT_TRUE(c.isEmpty());
    // Both ends of the range given to ClearLinks are included: objects 1 and 2 lost their links
    // and 3 kept its own.
    EXPECT_EQ(Links->ReadObjectLinks({QString(), 4}), (QList<TGrfIdt>{Obj(3)}));
}

// ---------------------------------------------------------------- failures roll back

struct TRollbackCase
{
    const char* Name;
    // Runs one change and passes on its result, which the test expects to be false.
    std::function<bool(TDocumentStoreLinks&)> Change;
};

void PrintTo(const TRollbackCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Takes the rows from the fixture above and adds the parameter, so that each change starts from
// the same six links and one site.
class DocumentLinkRollbacks : public DocumentLinkRows, public testing::WithParamInterface<TRollbackCase>
{
};

TEST_P(DocumentLinkRollbacks, AFailedAddLeavesTheRowsAsTheyWere)
{
    const TDocumentLinkRecs before = Links->ReadDocRecs(Obj(1));
    const TDocumentLinkRecs target = Links->ReadDocRecs(Obj(2));
    int raised = 0;
    // The hook throws just before new rows go in. Whatever the change has removed by then must
    // return with the rollback, or a failed replacement would lose links.
    TDocumentLinkTable::BeforeRowsAdded = [&] {
        ++raised;
        throw Exception(u("disk plný"));
    };
    EXPECT_FALSE(GetParam().Change(*Links));
    // The hook is static and captures a local counter. It is taken off before the link file is
    // used again, and before the counter goes out of scope.
    TDocumentLinkTable::BeforeRowsAdded = nullptr;
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Links->GetLastErrorStr(), u("disk plný"));
    EXPECT_EQ(Links->ReadDocRecs(Obj(1)), before);
    EXPECT_EQ(Links->ReadDocRecs(Obj(2)), target);
    // The list held by the instance must stay as well as the stored one, which the next line reads
    // through a newly opened link file.
    EXPECT_EQ(Links->GetLinkSiteTableName(u("Archiv")).TableName, u("Archiv_Doc"));
    EXPECT_EQ(World.Links()->ReadLinkTable()->GetLinkCount(), 1);
    EXPECT_TRUE(World.Changes->Changes.isEmpty());
}

// Each change has at least one row to add, otherwise the hook wouldn't be reached. In the move,
// object 2 already has document 9 but lacks the other two links of object 1, and in the update 77
// isn't linked yet.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentLinkRollbacks,
    testing::Values(TRollbackCase{"WriteLinkTable",
                                  [](TDocumentStoreLinks& F) {
                                      return F.WriteLinkTable(TLinksWorld::Sites({{u("Jiny"), u("Jiny_Doc")}}));
                                  }},
                    TRollbackCase{"MoveDocLinks", [](TDocumentStoreLinks& F) { return F.MoveDocLinks(Obj(1), Obj(2)); }},
                    TRollbackCase{"UpdateDocLinks",
                                  [](TDocumentStoreLinks& F) {
                                      return F.UpdateDocLinks(Obj(1), u("*"), QString(), {77});
                                  }}),
    [](const testing::TestParamInfo<TRollbackCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- attaching

// Nobody holds the table: it opens exclusively.
bool Free(TLinksWorld& W, const QString& Table)
{
    // An exclusive opening fails as long as someone has the table open, so the result tells
    // whether it is held. No fields or indices are given because the table is meant to exist
    // already.
    IidaTablePtr t =
        W.Ida->TableOpen(TStoreWorld::Applic, TStoreWorld::Db, Table, QString(), {}, {}, {}, {ooExclusive}, nullptr, nullptr);
    // The table is closed at once, or this very check would block the next opening.
    if (t)
        t->Close();
    return t != nullptr;
}

TEST(DocumentLinkAttach, OpensAtFirstUseClosesWhenIdleAndReopens)
{
    TLinksWorld world;
    // The link file is a temporary and is gone at the end of the statement, so the table exists
    // with one row and nobody holds it.
    ASSERT_TRUE(world.Links()->AddLink(Obj(1), {QString(), 5}));
    const auto f = TDocumentStoreLinks::Attach(TStoreWorld::Applic, TStoreWorld::Db, cBase, QString());
    ASSERT_TRUE(f);
    EXPECT_TRUE(Free(world, u("MAPA_DocX")));
    EXPECT_EQ(f->IdleTimerInterval(), 10000);
    // The first question opens the table, which the failed exclusive opening below confirms, and
    // it starts the timer for closing it when idle.
    EXPECT_TRUE(f->AnyDoc(Obj(1)));
    EXPECT_FALSE(Free(world, u("MAPA_DocX")));
    EXPECT_TRUE(f->IdleTimerActive());
    // The handler is called directly, so the test doesn't have to wait out the interval of 10000.
    f->OnTimerIntervalElapsed();
    EXPECT_TRUE(Free(world, u("MAPA_DocX")));
    // Every operation reopens it.
    EXPECT_TRUE(f->AddLink(Obj(1), {QString(), 6}));
    EXPECT_EQ(f->ReadDocLinks(Obj(1)).size(), 2);
    f->OnTimerIntervalElapsed();
    EXPECT_TRUE(f->ExistLink(Obj(1), {QString(), 6}));
    // The store's own attaching never creates.
    const auto g = TDocumentStoreLinks::Attach(TStoreWorld::Applic, TStoreWorld::Db, u("Zadny_Doc"), QString());
    // An attached link file opens late, so a missing base shows up with the first operation. It
    // returns false and no table is made.
    EXPECT_FALSE(g->AddLink(Obj(1), {QString(), 5}));
    EXPECT_FALSE(world.TableExists(u("Zadny_DocX")));
}

TEST(DocumentLinkAttach, DuplicatesSeeEachOthersCommittedRows)
{
    TLinksWorld world;
    const auto f = world.Links();
    // The duplicate opens the table a second time. Each of the two has to see what the other has
    // committed, first an added row and then a moved one, and not an older state of its own.
    const IDocumentLinkFilePtr g = f->Duplicate();
    ASSERT_TRUE(g);
    ASSERT_TRUE(f->AddLink(Obj(1), {QString(), 5}));
    EXPECT_TRUE(g->ExistLink(Obj(1), {QString(), 5}));
    ASSERT_TRUE(g->MoveDocLinks(Obj(1), Obj(2)));
    EXPECT_EQ(f->ReadObjectLinks({QString(), 5}), (QList<TGrfIdt>{Obj(2)}));
}

TEST(DocumentLinkAttach, AnOwnStoreThatDoesNotOpenIsReportedOnce)
{
    TLinksWorld world;
    // The link file is opened while the store is still missing, which works because the store
    // isn't needed yet. The unusable head table is put in its way afterwards.
    const auto f = world.Links(u("Bez_Doc"), true);
    ASSERT_TRUE(f);
    // The store's head table is there in a shape no store has.
    const TidaFields fields{TidaField::Make(u("Kind"), QString(), idaByte, 0, fmData, QString())};
    const TidaIndices indices{TidaIndex::Make(u("Id"), u("Kind"), QString(), true, true, false, false)};
    ASSERT_TRUE(world.Ida->TableCreate(TStoreWorld::Applic, TStoreWorld::Db, u("Bez_Doc"), QString(), fields, indices,
                                       TidaTableInfo::Make(ftDocumentLink, TVersion::Make(3, 0), 1), false,
                                       QString()));
    // Lines from the opening are cleared, so that what is counted below comes from the attempts to
    // reach the store.
    world.Progress->Lines.clear();
    TShownMessages shown;
    EXPECT_FALSE(f->GetDocSite());
    EXPECT_FALSE(f->GetDocSite());
    // The empty name is the own store, so this is a third request for the same thing. It must not
    // bring another message, because the failure has already been remembered.
    EXPECT_FALSE(f->GetLinkSite(QString()));
    // A message may go to the progress or be shown to the user. Both places are joined, so that
    // exactly one message in total is allowed.
    const QStringList all = world.Progress->Lines + shown.Texts;
    ASSERT_EQ(all.size(), 1) << all.join(u("|")).toStdString();
    EXPECT_EQ(all[0], u("Chyba při otevření úložistě dokumentů Dokumenty/Bez_Doc"));
    EXPECT_NE(f->GetLinkSiteResult(QString()).Number, idaNone);
    // Writing a document needs the own store, so it ends with lrError instead of leaving a link to
    // a document that was never stored.
    EXPECT_EQ(f->Write(Obj(1), QString(), u("x"), u("x.txt"), QString(), dtTxt, 0, NewMemoryIStream("x"), pmNone,
                       QString()),
              lrError);
}

} // namespace

} // namespace documentstorelinkstest
