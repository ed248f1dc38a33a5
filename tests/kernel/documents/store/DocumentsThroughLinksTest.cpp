// The documents of objects reached through a store's link file: read with
// their heads, written, loaded, deleted when orphaned, copied and exported
// into another link file and pasted from clips, on real stores.
#include "LinksWorld.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <ostream>

namespace documentsthroughlinkstest {

namespace {

using namespace karbo::test::store;
using karbo::test::TempDir;

// A filter of one type. Unlike AllDocumentTypes it makes the link file look at the heads, which is
// what tells the two counts of the deleted document apart below.
const TDocumentTypesMask Pictures = DocumentTypeBit(dtPicture);

// Puts a file to load into the temporary directory. The bytes reach the disk when f is closed by
// its destructor, which happens before the caller gets the path; the path is good only while Dir
// lives.
QString WriteFile(const TempDir& Dir, const QString& Name, const QByteArray& Bytes)
{
    const QString path = Dir.path() + QLatin1Char('/') + Name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
    return path;
}

// Reduces the records to their document numbers in the order read. The site is dropped, so equal
// numbers from two stores would look the same; compare Site as well where that matters.
QList<int64_t> Numbers(const TDocumentObjectRecs& Docs)
{
    QList<int64_t> n;
    for (const TDocumentObjectRec& d : Docs)
        n << d.Head.DocId;
    return n;
}

// ---------------------------------------------------------------- edge cases

struct TEdgeCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and made only of
    // letters, digits and underscores.
    const char* Name;
    // A failed ASSERT in here returns from this function only. That is enough, as the test body
    // does nothing after the call.
    std::function<void(TLinksWorld&)> Check;
};

// Found by googletest through the argument's namespace; without it a failing case would be printed
// as the raw bytes of the structure.
void PrintTo(const TEdgeCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DocumentsThroughLinksEdges : public testing::TestWithParam<TEdgeCase>
{
};

TEST_P(DocumentsThroughLinksEdges, BehaveAsTheLinkFileMust)
{
    // Each case builds its own world, so cases don't see one another's links and may all use
    // Obj(1).
    TLinksWorld world;
    GetParam().Check(world);
}

const TEdgeCase EdgeCases[] = {
    {"ReadDocsWithAMissingTopic",
     [](TLinksWorld& W) {
         const auto f = W.Links();
         const IDocumentSiteFilePtr own = f->GetDocSite();
         const int32_t a = TLinksWorld::AddDoc(own, u("a.jpg"), dtPicture, u("Fotky"));
         // The object has a document under another topic, so the empty results below come from the
         // topic and not from an object without links.
         ASSERT_TRUE(f->AddLink(Obj(1), {QString(), a}));
         // A missing topic has the code -1, which no document has.
         EXPECT_TRUE(f->ReadDocs(Obj(1), AllDocumentTypes, u("Nic")).isEmpty());
         EXPECT_EQ(f->CountDocs(Obj(1), AllDocumentTypes, u("Nic")), 0);
         EXPECT_EQ(Numbers(f->ReadDocs(Obj(1), AllDocumentTypes, u("Fotky"))), (QList<int64_t>{a}));
     }},
    {"CountDocsCountsLinksOfDeletedHeadsOnlyWithoutFilter",
     [](TLinksWorld& W) {
         const auto f = W.Links();
         const IDocumentSiteFilePtr own = f->GetDocSite();
         const int32_t a = TLinksWorld::AddDoc(own, u("a.jpg"));
         const int32_t b = TLinksWorld::AddDoc(own, u("b.jpg"));
         ASSERT_TRUE(f->WriteDocLinks(Obj(1), QString(), {a, b}));
         // Deleted in the store itself, past the link file, so the link to b stays behind with no
         // head.
         ASSERT_EQ(own->DeleteDoc(b, pmNone, QString()), lrOK);
         // With every type and every topic the links alone are counted: 2, the dead one included.
         // The picture filter below needs the type from each head, and b has none, which leaves 1.
         EXPECT_EQ(f->CountDocs(Obj(1), AllDocumentTypes, u("*")), 2);
         EXPECT_EQ(f->CountDocs(Obj(1), Pictures, u("*")), 1);
     }},
    {"LastDocAtTheCountIsFalseAndEmpty",
     [](TLinksWorld& W) {
         const auto f = W.Links();
         const int32_t a = TLinksWorld::AddDoc(f->GetDocSite(), u("a.jpg"));
         ASSERT_TRUE(f->AddLink(Obj(1), {QString(), a}));
         TDocumentObjectRec rec;
         EXPECT_TRUE(f->LastDoc(Obj(1), AllDocumentTypes, u("*"), 0, rec));
         EXPECT_EQ(rec.Head.DocId, a);
         // Positions count from 0, so with one document position 1 is already past the end. The
         // same rec was filled by the call before, so its zero number and empty name show that a
         // failed call clears it.
         EXPECT_FALSE(f->LastDoc(Obj(1), AllDocumentTypes, u("*"), 1, rec));
         EXPECT_EQ(rec.Head.DocId, 0);
         EXPECT_TRUE(rec.Head.SourceName.isEmpty());
         EXPECT_FALSE(f->LastDoc(Obj(1), AllDocumentTypes, u("*"), -1, rec));
     }},
    {"DeleteKeepsADocumentAnotherObjectLinks",
     [](TLinksWorld& W) {
         const auto f = W.Links();
         const IDocumentSiteFilePtr own = f->GetDocSite();
         const int32_t shared = TLinksWorld::AddDoc(own, u("spolecny.jpg"));
         const int32_t alone = TLinksWorld::AddDoc(own, u("sam.jpg"));
         // Object 1 links both documents and object 2 only the shared one. The later link of
         // object 1 to the number of alone under the site Jinde means a document of another store;
         // it neither keeps alone in the own store nor makes the deletion fail.
         ASSERT_TRUE(f->WriteDocLinks(Obj(1), QString(), {shared, alone}));
         ASSERT_TRUE(f->AddLink(Obj(2), {QString(), shared}));
         ASSERT_TRUE(f->AddLink(Obj(1), {u("Jinde"), alone}));
         EXPECT_EQ(f->Delete(Obj(1), pmNone, QString()), lrOK);
         EXPECT_FALSE(f->AnyDoc(Obj(1)));
         EXPECT_TRUE(own->Exists(shared));
         EXPECT_FALSE(own->Exists(alone));
         EXPECT_EQ(f->ReadDocLinks(Obj(2)), (TDocumentLinks{{QString(), shared}}));
         // One object's document by itself: unlinked, then deleted.
         EXPECT_TRUE(f->DeleteDoc(Obj(2), {QString(), shared}, pmNone, QString()));
         EXPECT_FALSE(own->Exists(shared));
     }},
    {"WriteWithoutALinkIsAnErrorLoadIsNot",
     [](TLinksWorld& W) {
         // A store whose link table is not there: the links are refused.
         const IDocumentSiteFilePtr store = W.Open(u("Solo_Doc"));
         store->Close();
         const auto f = TDocumentStoreLinks::Attach(TStoreWorld::Applic, TStoreWorld::Db, u("Solo_Doc"), QString());
         // The document goes into the store first and its link after it. A refused link makes the
         // result an error but doesn't take the document back, so the one head checked below is
         // there in full.
         EXPECT_EQ(f->Write(Obj(1), u("Fotky"), u("Obrázek"), u("a.jpg"), u("pozn"), dtPicture, 45000.0,
                            NewMemoryIStream("obsah"), pmNone, QString()),
                   lrError);
         const IDocumentSiteFilePtr own = f->GetDocSite();
         ASSERT_EQ(TStoreWorld::Heads(own).size(), 1);
         TDocumentSiteRec head;
         ASSERT_TRUE(own->ReadHead(TStoreWorld::Heads(own)[0], head));
         EXPECT_EQ(head.SourceName, u("a.jpg"));
         EXPECT_EQ(head.Caption, u("Obrázek"));
         EXPECT_EQ(own->ReadTopic(head.Topic, QString()), u("Fotky"));
         // Neither the user nor this time is an argument of Write; the 45000.0 given there is a
         // different date from the creation stamp.
         EXPECT_EQ(head.History.CreationUser, 12u);
         EXPECT_EQ(head.History.CreationTime, 46000.5);
         TempDir dir;
         const QString file = WriteFile(dir, u("b.txt"), "text");
         // The same refused link, but Load reports success: the second head below shows that the
         // file was stored, and the object still has no document.
         EXPECT_EQ(f->Load(Obj(1), u("Texty"), u("Text"), file, pmNone, QString(), gcsRequest, gcsRequest, gcsRequest,
                           gcsSkipAll),
                   lrOK);
         EXPECT_EQ(TStoreWorld::Heads(own).size(), 2);
         EXPECT_FALSE(f->AnyDoc(Obj(1)));
     }},
    {"ExportWithoutLinksRunsNoProgress",
     [](TLinksWorld& W) {
         const auto f = W.Links();
         const auto dest = W.Links(u("CIL_Doc"));
         // Both stores are opened before the run counter is read, so nothing their opening does
         // can change the comparison.
         ASSERT_TRUE(f->GetDocSite() && dest->GetDocSite());
         const int runs = W.Counting->Runs;
         EXPECT_EQ(f->ExportTo(dest, Obj(1), Obj(2), pmProgress, u("Export")), lrOK);
         EXPECT_EQ(W.Counting->Runs, runs);
         EXPECT_EQ(dest->Count(), 0);
     }},
    {"PasteWithSkipAllAddsNothing",
     [](TLinksWorld& W) {
         const auto f = W.Links();
         const int32_t a = TLinksWorld::AddDoc(f->GetDocSite(), u("a.jpg"));
         const TDocumentClips clips{{MakeIdaFullName(TStoreWorld::Db, u("MAPA_Doc"), QString()), a}};
         // The first of the two answers decides about attaching, the second about copying.
         // Skipping at the first leaves nothing to copy, so the overwrite answer has no effect and
         // nothing is asked.
         EXPECT_EQ(f->PasteClips(Obj(1), clips, pmNone, QString(), gcsSkipAll, gcsOverwriteAll), lrOK);
         EXPECT_FALSE(f->AnyDoc(Obj(1)));
         EXPECT_TRUE(W.Progress->Questions.isEmpty());
     }},
    {"AClipOfTheOwnStoreIsLinkedWithoutTheCopyQuestion",
     [](TLinksWorld& W) {
         const auto f = W.Links();
         const int32_t a = TLinksWorld::AddDoc(f->GetDocSite(), u("a.jpg"));
         const TDocumentClips clips{{MakeIdaFullName(TStoreWorld::Db, u("MAPA_Doc"), QString()), a}};
         // The copy answer is a request, which would show up as a question if a copy were
         // considered. The clip names the table this link file itself belongs to, so the document
         // is already at home and gets a link with an empty site.
         EXPECT_EQ(f->PasteClips(Obj(1), clips, pmNone, QString(), gcsOverwriteAll, gcsRequest), lrOK);
         EXPECT_EQ(f->ReadDocLinks(Obj(1)), (TDocumentLinks{{QString(), a}}));
         EXPECT_TRUE(W.Progress->Questions.isEmpty());
     }},
    {"ForLinksSelGivesEmptyLinkFieldsForObjectsWithoutLinks",
     [](TLinksWorld& W) {
         const auto f = W.Links();
         // No documents with these numbers are laid out: the walk reads links, not heads. The link
         // of object 3 lies outside the selection and its 7 must not turn up.
         ASSERT_TRUE(f->WriteDocLinks(Obj(1), QString(), {5, 6}));
         ASSERT_TRUE(f->AddLink(Obj(3), {QString(), 7}));
         W.Selection(u("VYBER"), {Obj(1), Obj(2)});
         TDocumentLinkRecs rows;
         EXPECT_EQ(f->ForLinksSel(pmNone, QString(), u("VYBER"), [&](const TDocumentLinkRec& R) { rows << R; }), lrOK);
         // Two rows for the links of object 1 and one for object 2, which has none: 2 + 1 = 3.
         ASSERT_EQ(rows.size(), 3);
         QList<int64_t> ids;
         int empty = 0;
         for (const TDocumentLinkRec& r : rows) {
             // The empty row has an empty identity too, so a receiver can't learn from Idt which
             // selected object is without links.
             if (r.Doc.Id == 0 && r.Idt == TGrfIdt() && r.Doc.Site.isEmpty())
                 ++empty;
             else
                 ids << r.Doc.Id;
         }
         EXPECT_EQ(empty, 1);
         // The order in which the walk delivers its rows is not part of what is checked.
         std::sort(ids.begin(), ids.end());
         EXPECT_EQ(ids, (QList<int64_t>{5, 6}));
         // A selection that is no table is an error of the walk.
         EXPECT_EQ(f->ForLinksSel(pmNone, QString(), u("NENI"), [](const TDocumentLinkRec&) {}), lrError);
     }},
};

// Without this name function the cases would be told apart by their index only, and a failure
// would not say which case it was.
INSTANTIATE_TEST_SUITE_P(Cases, DocumentsThroughLinksEdges, testing::ValuesIn(EdgeCases),
                         [](const testing::TestParamInfo<TEdgeCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- reading

class DocumentsThroughLinks : public testing::Test
{
protected:
    // Lays out five documents of object 1: three in the own store and two in an archive reached as
    // the site Archiv. The dates 45200, 45100 and about 45000 form three groups that the ordering
    // test relies on.
    void SetUp() override
    {
        const IDocumentSiteFilePtr archive = World.Open(u("Archiv_Doc"));
        // The archive's topic 1 is its own; the own store's "Fotky" is 1 too.
        Far = TLinksWorld::AddDoc(archive, u("daleko.jpg"), dtPicture, u("Archivní"), 45100);
        FarPdf = TLinksWorld::AddDoc(archive, u("daleko.pdf"), dtPdf, u("Archivní"), 45100);
        archive->Close();
        Links = World.Links();
        ASSERT_TRUE(Links->WriteLinkTable(TLinksWorld::Sites({{u("Archiv"), u("Archiv_Doc")}})));
        // Opened anew, so the tests work with the sites as stored in the link table and not with
        // the object that has just written them.
        Links = World.Links();
        Own = Links->GetDocSite();
        ASSERT_TRUE(Own);
        Photo = TLinksWorld::AddDoc(Own, u("foto.jpg"), dtPicture, u("Fotky"), 45000);
        // Dates count in days, so 0.5 / 86400 is half a second: later than the photo, but within
        // the same second.
        Pdf = TLinksWorld::AddDoc(Own, u("zprava.pdf"), dtPdf, u("Fotky"), 45000 + 0.5 / 86400);
        Other = TLinksWorld::AddDoc(Own, u("jine.jpg"), dtPicture, u("Jiné"), 45200);
        ASSERT_TRUE(Links->WriteDocLinks(Obj(1), QString(), {Photo, Pdf, Other}));
        ASSERT_TRUE(Links->WriteDocLinks(Obj(1), u("Archiv"), {Far, FarPdf}));
    }

    // Declared first and so destroyed last: the link file and the store below are released while
    // the world they were opened in still stands.
    TLinksWorld World;
    std::shared_ptr<TDocumentStoreLinks> Links;
    IDocumentSiteFilePtr Own;
    // The first three are numbers in the own store, the last two in the archive. A number means a
    // document only together with its site.
    int32_t Photo = 0, Pdf = 0, Other = 0, Far = 0, FarPdf = 0;
};

TEST_F(DocumentsThroughLinks, ReadDocsFiltersTypesAndTopicsInEverySite)
{
    const TDocumentObjectRecs all = Links->ReadDocs(Obj(1), AllDocumentTypes, u("*"));
    EXPECT_EQ(all.size(), 5);
    // Two of five pass: the two PDFs fall out by type and jine.jpg by its topic.
    const TDocumentObjectRecs photos = Links->ReadDocs(Obj(1), Pictures, u("Fotky"));
    ASSERT_EQ(photos.size(), 2);
    // Link order: the own store first, then the site; the site's document
    // passes by the own store's code and carries its own topic's name.
    EXPECT_EQ(photos[0].Site, QString());
    EXPECT_EQ(photos[0].Head.DocId, Photo);
    EXPECT_EQ(photos[0].TopicName, u("Fotky"));
    EXPECT_EQ(photos[1].Site, u("Archiv"));
    EXPECT_EQ(photos[1].Head.DocId, Far);
    EXPECT_EQ(photos[1].TopicName, u("Archivní"));
    EXPECT_EQ(photos[1].Link(), (TDocumentLink{u("Archiv"), Far}));
    // foto.jpg, jine.jpg and daleko.jpg, so the filter by type reaches into the site as well.
    EXPECT_EQ(Links->CountDocs(Obj(1), Pictures, u("*")), 3);
    // The topic exists, but its single document is a picture; both conditions have to hold.
    EXPECT_EQ(Links->CountDocs(Obj(1), DocumentTypeBit(dtPdf), u("Jiné")), 0);
    // The code is looked up in the named site: 1 is Fotky at home and Archivní in the archive. For
    // an unknown site the caller's default comes back.
    EXPECT_EQ(Links->ReadTopic(u("Archiv"), 1, u("?")), u("Archivní"));
    EXPECT_EQ(Links->ReadTopic(u("Nikde"), 1, u("?")), u("?"));
}

TEST_F(DocumentsThroughLinks, LastDocIsNewestFirstWithinASecond)
{
    QList<int64_t> order;
    TDocumentObjectRec rec;
    // The false result past the last document ends the loop, so the size check also shows that no
    // position is skipped or runs on.
    for (int i = 0; Links->LastDoc(Obj(1), AllDocumentTypes, u("*"), i, rec); ++i)
        order << rec.Head.DocId;
    ASSERT_EQ(order.size(), 5);
    EXPECT_EQ(order[0], Other);
    // The two archive documents share their date: by site and number.
    EXPECT_EQ(QList<int64_t>({order[1], order[2]}), (QList<int64_t>{std::min(Far, FarPdf), std::max(Far, FarPdf)}));
    // Half a second apart is the same time: by number.
    EXPECT_EQ(QList<int64_t>({order[3], order[4]}), (QList<int64_t>{std::min(Photo, Pdf), std::max(Photo, Pdf)}));
}

TEST_F(DocumentsThroughLinks, ForDocsReportsMissingDocumentsAndStoresAndGoesOn)
{
    // One link that can be followed, one to a number the own store doesn't have, and one to a site
    // missing from the link table.
    ASSERT_TRUE(Links->AddLink(Obj(2), {QString(), Photo}));
    ASSERT_TRUE(Links->AddLink(Obj(2), {QString(), 1234567}));
    ASSERT_TRUE(Links->AddLink(Obj(2), {u("Nikde"), 7654321}));
    World.Progress->Lines.clear();
    TDocumentObjectRecs seen;
    // Gaps don't spoil the result: it stays lrOK, the callback gets only the document that was
    // found, and the other two are told by progress lines alone. A caller who needs to know about
    // them can't go by the return value.
    EXPECT_EQ(Links->ForDocs(pmProgress, u("Dokumenty"), Obj(2), [&](const TDocumentObjectRec& R) { seen << R; }),
              lrOK);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].Head.SourceName, u("foto.jpg"));
    EXPECT_EQ(seen[0].TopicName, u("Fotky"));
    // Numbers are written in groups of three digits, and the two failures have different wordings:
    // a missing document, and a store that was not opened.
    EXPECT_EQ(World.Lines(),
              (QStringList{u("Dokument 1 234 567 nenalezen"), u("Úložište Nikde neotevřeno pro dokument 7 654 321")}));
    TDocumentSiteRec head;
    EXPECT_FALSE(Links->ReadDocHead({u("Nikde"), 1}, head));
    EXPECT_TRUE(Links->ReadDocHead({u("Archiv"), Far}, head));
    EXPECT_EQ(head.SourceName, u("daleko.jpg"));
}

TEST_F(DocumentsThroughLinks, TheContentOfALinkedDocumentComesFromItsSite)
{
    const IStreamPtr data = NewMemoryIStream();
    QString error;
    EXPECT_EQ(Links->ReadDocData({u("Archiv"), Far}, data, error, pmNone, QString(), nullptr), lrOK);
    EXPECT_EQ(data->AsMemory()->Data(), QByteArray("daleko.jpg content"));
    // The site is settled before the number: Far is a real number in the archive, but under an
    // unknown site the call ends with an error and its text.
    EXPECT_EQ(Links->ReadDocData({u("Nikde"), Far}, data, error, pmNone, QString(), nullptr), lrError);
    EXPECT_EQ(error, u("Úložište nenalezeno"));
    TDocumentObjectRec doc;
    doc.Site = QString();
    // Only the site and the number are filled in, the head stays empty; these two are enough to
    // find the content.
    doc.Id = Photo;
    const IStreamPtr photo = NewMemoryIStream();
    // This overload returns false here although the whole content arrives, so its result must not
    // be read like the lrOK of the overload above.
    EXPECT_FALSE(Links->ReadDocData(doc, photo, {}, error));
    EXPECT_EQ(photo->AsMemory()->Data(), QByteArray("foto.jpg content"));
    TempDir dir;
    const QString file = dir.path() + u("/kopie.jpg");
    EXPECT_EQ(Links->Save({u("Archiv"), Far}, file, pmNone, QString(), gcsOverwriteAll), lrOK);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("daleko.jpg content"));
    EXPECT_EQ(Links->Save({u("Nikde"), Far}, file, pmNone, QString(), gcsOverwriteAll), lrError);
}

// ---------------------------------------------------------------- copying and exporting

TEST_F(DocumentsThroughLinks, CopyKeepsSitesExportBringsEverythingHome)
{
    const auto dest = World.Links(u("CIL_Doc"));
    // The target knows a site of the same name, so a copied link to Archiv leads to the same
    // archive from there.
    ASSERT_TRUE(dest->WriteLinkTable(TLinksWorld::Sites({{u("Archiv"), u("Archiv_Doc")}})));
    const IDocumentSiteFilePtr destStore = dest->GetDocSite();
    ASSERT_TRUE(destStore);
    const TDocumentLinkRecs source = Links->ReadDocRecs(Obj(1));

    ASSERT_EQ(Links->CopyTo(dest, Obj(1), Obj(5), pmNone, QString()), lrOK);
    const TDocumentLinkRecs copied = dest->ReadDocRecs(Obj(5));
    ASSERT_EQ(copied.size(), source.size());
    // Compared by position, so the copy must keep the order of the links as well as their sites,
    // numbers and histories.
    for (qsizetype i = 0; i < copied.size(); ++i) {
        EXPECT_EQ(copied[i].Doc, source[i].Doc);
        EXPECT_EQ(copied[i].History, source[i].History);
    }
    // Own documents copied under their numbers, the site's left there.
    EXPECT_TRUE(destStore->Exists(Photo) && destStore->Exists(Pdf) && destStore->Exists(Other));
    EXPECT_FALSE(destStore->Exists(Far));
    EXPECT_EQ(TStoreWorld::Content(destStore, Photo), QByteArray("foto.jpg content"));

    // The target already holds the three own documents from the copy, and the export to another
    // object still succeeds and links all five.
    ASSERT_EQ(Links->ExportTo(dest, Obj(1), Obj(6), pmProgress, u("Export")), lrOK);
    const TDocumentLinkRecs exported = dest->ReadDocRecs(Obj(6));
    ASSERT_EQ(exported.size(), 5);
    for (const TDocumentLinkRec& r : exported)
        EXPECT_TRUE(r.Doc.Site.isEmpty());
    // Far was not in the target after the copy, so the export brought it. It keeps its number, and
    // its link has lost the site, as the document now lives at home.
    EXPECT_TRUE(destStore->Exists(Far) && destStore->Exists(FarPdf));
    EXPECT_EQ(TStoreWorld::Content(destStore, Far), QByteArray("daleko.jpg content"));
}

TEST_F(DocumentsThroughLinks, AnExportGoesOnAfterACopyErrorAndEndsAtAnAbort)
{
    // A head without its parts in the archive: its copy fails.
    const IDocumentSiteFilePtr archive = World.Open(u("Archiv_Doc"));
    TDocumentSiteRec broken = TStoreWorld::Head(archive->UniqueDocId(), dtPicture, u("rozbity.jpg"));
    broken.Size = 1000;
    ASSERT_TRUE(archive->AddHead(broken));
    archive->Close();
    // The failing document is linked first, so finding the photo in the target shows that the
    // export went on past the error.
    ASSERT_TRUE(Links->AddLink(Obj(3), {u("Archiv"), broken.DocId}));
    ASSERT_TRUE(Links->AddLink(Obj(3), {QString(), Photo}));
    ASSERT_TRUE(Links->AddLink(Obj(3), {u("Nikde"), 5}));
    const auto dest = World.Links(u("CIL_Doc"));
    const IDocumentSiteFilePtr destStore = dest->GetDocSite();
    World.Progress->Lines.clear();
    Links->ExportTo(dest, Obj(3), Obj(3), pmProgress, u("Export"));
    EXPECT_TRUE(destStore->Exists(Photo));
    EXPECT_FALSE(destStore->Exists(broken.DocId));
    // All three links arrive, though only one document could be copied: an export doesn't drop a
    // link because its document is missing.
    EXPECT_EQ(dest->ReadDocRecs(Obj(3)).size(), 3);
    const QString lines = World.Lines().join(u("|"));
    EXPECT_TRUE(lines.contains(u("Chyab při kopírování dokumentu Archiv:"))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(u("Nenalezeno úložiště Nikde"))) << lines.toStdString();

    // Broken off at the first step: the rest is not exported.
    const auto other = World.Links(u("JINY_Doc"));
    // Opened before the interruption is set, so that the abort falls into the export and not into
    // the opening of the store.
    ASSERT_TRUE(other->GetDocSite());
    World.Progress->Steps = 0;
    World.Progress->InterruptAt = 1;
    EXPECT_EQ(Links->ExportTo(other, Obj(1), Obj(1), pmProgress, u("Export")), lrAbort);
    // Put back at once, so the reading that follows and the end of the test are not interrupted.
    World.Progress->InterruptAt = 0;
    // Only fewer than all five is required; how many links were done before the abort is left
    // open.
    EXPECT_LT(other->ReadDocRecs(Obj(1)).size(), 5);
}

// ---------------------------------------------------------------- pasting

class DocumentClipsPasting : public DocumentsThroughLinks
{
protected:
    void SetUp() override
    {
        // Must come first: it creates the own store and the site table, against which a clip's
        // store turns out to be own, a site or foreign.
        DocumentsThroughLinks::SetUp();
        const IDocumentSiteFilePtr foreign = World.Open(u("Cizi_Doc"));
        Foreign = TLinksWorld::AddDoc(foreign, u("cizi.jpg"), dtPicture, u("Fotky\\Léto"));
        // Closed here, so the paste has to open the store by the name in the clip.
        foreign->Close();
        World.Progress->Lines.clear();
    }
    // A clip names its store by the full table name, not by a site name; the paste has to find the
    // matching site itself.
    TDocumentClip Clip(const char* Table, int32_t Id) const
    {
        return {MakeIdaFullName(TStoreWorld::Db, u(Table), QString()), Id};
    }

    int32_t Foreign = 0;
};

TEST_F(DocumentClipsPasting, AForeignClipIsCopiedUnderItsTopicASiteClipOnlyLinked)
{
    // Cizi_Doc is no site of this link file, so its document is copied into the own store and
    // linked with an empty site. Archiv_Doc is listed as Archiv, so a link under that name is
    // enough. Overwrite is the answer to both questions, and the archive's document is still not
    // copied.
    EXPECT_EQ(Links->PasteClips(Obj(4), {Clip("Cizi_Doc", Foreign), Clip("Archiv_Doc", Far)}, pmProgress, u("Vložit"),
                                gcsOverwriteAll, gcsOverwriteAll),
              lrOK);
    EXPECT_EQ(Links->ReadDocLinks(Obj(4)), (TDocumentLinks{{QString(), Foreign}, {u("Archiv"), Far}}));
    TDocumentSiteRec head;
    ASSERT_TRUE(Own->ReadHead(Foreign, head));
    // The topic is carried over by its name, with the part after the backslash, since a code is
    // valid only in its own store.
    EXPECT_EQ(Own->ReadTopic(head.Topic, QString()), u("Fotky\\Léto"));
    EXPECT_EQ(TStoreWorld::Content(Own, Foreign), QByteArray("cizi.jpg content"));
    EXPECT_FALSE(Own->Exists(Far));
}

TEST_F(DocumentClipsPasting, AnsweredQuestionsSkipAbortAndWarn)
{
    // Attach it, but skip the copy: no link without the document.
    World.Progress->Answers = {csOverwrite, csSkip};
    EXPECT_EQ(Links->PasteClips(Obj(4), {Clip("Cizi_Doc", Foreign)}, pmProgress, u("Vložit"), gcsRequest, gcsRequest),
              lrOK);
    EXPECT_FALSE(Links->AnyDoc(Obj(4)));
    EXPECT_FALSE(Own->Exists(Foreign));
    ASSERT_EQ(World.Progress->Questions.size(), 2);
    EXPECT_EQ(World.Progress->Questions[0].Caption, u("Připojit dokument"));
    EXPECT_EQ(World.Progress->Questions[0].Info, u("Připojit dokument cizi.jpg?"));
    EXPECT_EQ(World.Progress->Questions[0].Names, (QStringList{u("Připojit"), u("Přeskočit")}));
    // The question shows the store being pasted into, not the one the clip comes from.
    EXPECT_EQ(World.Progress->Questions[0].Table, u("MAPA_Doc"));
    EXPECT_EQ(World.Progress->Questions[1].Caption, u("Zkopírovat dokument"));
    EXPECT_EQ(World.Progress->Questions[1].Info, u("Zkopírovat připojovaný dokument cizi.jpg?"));
    EXPECT_EQ(World.Progress->Questions[1].Names, (QStringList{u("Zkopírovat"), u("Přeskočit")}));

    // A store that does not open and a missing document are warnings.
    World.Progress->Lines.clear();
    // The two bad clips stand before the good one, so the archive link below shows that the paste
    // went on after each warning and still ended with lrOK.
    EXPECT_EQ(Links->PasteClips(Obj(4), {Clip("Nic_Doc", 1), Clip("Cizi_Doc", 999), Clip("Archiv_Doc", Far)},
                                pmProgress, u("Vložit"), gcsOverwriteAll, gcsOverwriteAll),
              lrOK);
    ASSERT_EQ(World.Progress->Lines.size(), 2) << World.Progress->Lines.join(u("|")).toStdString();
    // Only the start is compared; after the dash follows the reason from the failed opening.
    EXPECT_TRUE(World.Lines()[0].startsWith(u("Chyba při otevření úložiště Dokumenty->Nic_Doc - ")));
    EXPECT_EQ(World.Lines()[1], u("Dokument 999 nenalezen v úložišti Dokumenty->Cizi_Doc"));
    EXPECT_EQ(Links->ReadDocLinks(Obj(4)), (TDocumentLinks{{u("Archiv"), Far}}));

    // Pasted again: the link exists and is refused in a warning box.
    TShownMessages shown;
    EXPECT_EQ(Links->PasteClips(Obj(4), {Clip("Archiv_Doc", Far)}, pmNone, QString(), gcsOverwriteAll, gcsOverwriteAll),
              lrOK);
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts[0].startsWith(u("Chyba při přidávání odkazu na dokument Archiv:")));

    // Abort at the first question ends the paste.
    World.Progress->Answers = {csAbort};
    // Both clips are of the own store, so the one question asked is about attaching. The single
    // abort answer stops the paste before the first link, and the second clip is not attached
    // either.
    EXPECT_EQ(Links->PasteClips(Obj(5), {Clip("MAPA_Doc", Photo), Clip("MAPA_Doc", Pdf)}, pmProgress, u("Vložit"),
                                gcsRequest, gcsRequest),
              lrAbort);
    EXPECT_FALSE(Links->AnyDoc(Obj(5)));
}

} // namespace

} // namespace documentsthroughlinkstest
