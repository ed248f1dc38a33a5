// The conversion of a document store of the older layout, laid out by the
// test in version 2.7 on a real database, when its link file opens.
#include "LinksWorld.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace documentstorev27test {

namespace {

using namespace karbo::test::store;
using karbo::test::TempDir;

// Base name of the older store. The head table carries it bare and the part table adds P; the
// converted store takes over both names and adds tables ending in T and X.
const QString cBase = QStringLiteral("STARY_Doc");
const qsizetype cPart = 524288;

// Spreads one number over four different values, so that swapped or lost history columns show up
// in a comparison: 5 gives creation by 5 at 40005 and update by 6 at 40105.
THistoryRec OldHistory(uint32_t User)
{
    THistoryRec h;
    h.CreationUser = User;
    h.CreationTime = 40000 + User;
    h.UpdateUser = User + 1;
    h.UpdateTime = 40100 + User;
    return h;
}

// One head row of the older store together with the content that LayOut cuts into part rows.
// Rows() and the tests fill it by position, so the order of the fields matters.
struct TOldRow
{
    TGrfIdt Idt;
    int32_t DocId = 0;
    TDocumentType Type = dtUnknown;
    QString Name;
    // Decides where the document lives: in Rows() a dsBlob row has its bytes in Content, a
    // dsStorage row names a file in Link relative to the storage folder, and a dsUrl row has its
    // address in Link.
    TDocumentSiteV27 Site = dsBlob;
    QString Link;
    QByteArray Content;
    QByteArray Secondary;
    THistoryRec History;
};

// Fixture for converting an older store. A test writes rows with LayOut, may change Folder or the
// progress, then calls OpenConverted, because opening the link file is what runs the conversion.
// The checks read the result through the link file, its document store and the table names.
class DocumentStoreV27 : public testing::Test
{
protected:
    void SetUp() override
    {
        World.Asc->Proxy = true;
        // 525 288 bytes, so that the content needs a full part of 524 288 bytes and a second one
        // of 1000.
        Big = NoiseBytes(cPart + 1000, 3);
        // Answers the question for the storage folder. Folder is read when the question comes, so
        // a test can still change it after SetUp, and an empty value plays the cancelled choice.
        // Titles gains one entry per question, which lets tests count them.
        DocumentStorageFolderPicker = [this](const QString& Title) {
            Titles << Title;
            return Folder;
        };
        // The directory has to exist first: QFile creates a file but not the folders above it.
        QDir(Files.path()).mkpath(u("sub"));
        QFile f(Files.path() + u("/sub/foto.jpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stored photo");
        f.close();
        Folder = Files.path();
    }

    // The older head and part tables with the rows, their parts cut at
    // 524 288 bytes with the running checksum.
    void LayOut(const QList<TOldRow>& Rows)
    {
        const IidaTablePtr heads = World.Ida->TableOpen(
            TStoreWorld::Applic, TStoreWorld::Db, cBase, QString(), DocumentSiteFieldsV27(), DocumentSiteIndicesV27(),
            TidaTableInfo::Make(ftDocumentSite, DocumentSiteVersionV27, DocumentSiteRecordSizeV27),
            TidaTableOpenOptions{ooCanCreate}, nullptr, nullptr);
        const IidaTablePtr parts = World.Ida->TableOpen(
            TStoreWorld::Applic, TStoreWorld::Db, cBase + u("P"), QString(), DocumentPartFieldsV27(),
            DocumentPartIndicesV27(), TidaTableInfo::Make(ftDocumentPart, DocumentPartVersionV27, DocumentPartRecordSizeV27),
            TidaTableOpenOptions{ooCanCreate}, nullptr, nullptr);
        ASSERT_TRUE(heads && parts);
        // Writes the object's identity. Head and part rows use the same four column names, and
        // together with DocId they tie a part to its head row.
        const auto idt = [](TidaRecordBuffer& R, const TGrfIdt& I) {
            R.Set(u("Kind"), uint32_t(I.Kind));
            R.Set(u("Level"), uint32_t(I.Level));
            R.Set(u("Specif"), I.Specif);
            R.Set(u("Number"), I.Number);
        };
        for (const TOldRow& row : Rows) {
            TidaRecordBuffer h(heads);
            idt(h, row.Idt);
            h.Set(u("DocId"), row.DocId);
            h.Set(u("DocType"), uint32_t(row.Type));
            h.Set(u("Name"), row.Name);
            h.Set(u("AcquisitionDate"), 44000.0 + row.DocId);
            h.Set(u("DocSite"), uint32_t(row.Site));
            h.Set(u("Link"), row.Link);
            // Comes out as 0 for stored files and web addresses too, since their rows have no
            // Content.
            h.Set(u("Size"), qlonglong(row.Content.size()));
            // The column stays unset when there is no secondary data; in Rows() the video alone
            // has some.
            if (!row.Secondary.isEmpty())
                h.Set(u("SecondaryData"), QVariant::fromValue(NewMemoryIStream(row.Secondary)));
            h.Set(u("Comment"), QString(u("pozn ") + row.Name));
            h.Set(u("CreationTime"), row.History.CreationTime);
            h.Set(u("CreationUser"), row.History.CreationUser);
            h.Set(u("UpdateTime"), row.History.UpdateTime);
            h.Set(u("UpdateUser"), row.History.UpdateUser);
            ASSERT_TRUE(heads->RecordAdd(h.Data())) << heads->GetLastErrorText().toStdString();
            // Starts again at 0 for every row and then runs on through its parts, so the value in
            // the last part covers the whole content, not just that part.
            uint32_t crc = 0;
            // Big gives part 0 at offset 0 and part 1 at 524 288, and the loop ends at 1 048 576.
            // An empty content never enters it, so such a row gets a head but no parts.
            for (qsizetype at = 0, n = 0; at < row.Content.size(); at += cPart, ++n) {
                // mid() stops at the end of the data, which makes the last part shorter: 1000
                // bytes for Big.
                const QByteArray bytes = row.Content.mid(at, cPart);
                crc = CalcAdler32(crc, bytes.constData(), bytes.size());
                TidaRecordBuffer p(parts);
                idt(p, row.Idt);
                p.Set(u("DocId"), row.DocId);
                p.Set(u("Part"), int32_t(n));
                p.Set(u("Compress"), false);
                p.Set(u("Crc"), crc);
                p.Set(u("Data"), QVariant::fromValue(NewMemoryIStream(bytes)));
                ASSERT_TRUE(parts->RecordAdd(p.Data()));
            }
        }
        // Both tables are closed before a test opens the store, as the conversion renames them.
        heads->Close();
        parts->Close();
    }

    // Nine rows, whose DocId counts within each object: four for the first, three for the second,
    // two for the third. Tests rely on these numbers, on three rows being stored files and on one
    // content and one file occurring twice, so a changed row changes their expectations. Big must
    // be filled before the call.
    QList<TOldRow> Rows()
    {
        return {
            {Obj(1), 1, dtPicture, u("Velký"), dsBlob, u("velky.jpg"), Big, {}, OldHistory(5)},
            {Obj(2), 1, dtPicture, u("Kopie"), dsBlob, u("kopie.jpg"), Big, {}, OldHistory(6)},
            {Obj(1), 2, dtTxt, u("Prázdný"), dsBlob, u("prazdny.txt"), {}, {}, OldHistory(7)},
            {Obj(3), 1, dtVideo, u("Jízda"), dsBlob, u("jizda.avi"), QByteArray("video bytes"),
             QByteArray("calibration"), OldHistory(8)},
            {Obj(1), 3, dtPicture, u("Foto"), dsStorage, u("sub\\foto.jpg"), {}, {}, OldHistory(9)},
            {Obj(2), 2, dtPicture, u("Foto znovu"), dsStorage, u("sub\\foto.jpg"), {}, {}, OldHistory(10)},
            {Obj(3), 2, dtTxt, u("Tajné"), dsStorage, u("..\\tajne_v27.txt"), {}, {}, OldHistory(11)},
            {Obj(1), 4, dtUrl, u("Web"), dsUrl, u("www.example.cz"), {}, {}, OldHistory(12)},
            {Obj(2), 3, dtUrl, u("Web 2"), dsUrl, u("http://a.cz/x"), {}, {}, OldHistory(13)},
        };
    }

    // Returns null when the conversion fails; the reason is then in Error, if the caller passed
    // one.
    std::shared_ptr<TDocumentStoreLinks> OpenConverted(TIdaError* Error = nullptr)
    {
        return World.Links(cBase, true, Error);
    }

    // Finds an object's document by its source name, the first match winning. A missing one marks
    // the test as failed but does not stop it: the caller goes on with an empty record, since
    // ASSERT macros cannot be used in a function that returns a value.
    TDocumentObjectRec Doc(const std::shared_ptr<TDocumentStoreLinks>& F, const TGrfIdt& Idt, const QString& Source)
    {
        for (const TDocumentObjectRec& d : F->ReadDocs(Idt, AllDocumentTypes, u("*")))
            if (d.Head.SourceName == Source)
                return d;
        ADD_FAILURE() << "no document " << Source.toStdString();
        return {};
    }

    TLinksWorld World;
    TempDir Files;
    QString Folder;
    QStringList Titles;
    QByteArray Big;
};

// Converts all nine rows in one go and follows each kind of document into the new store, then
// opens the result a second time.
TEST_F(DocumentStoreV27, OpeningConvertsEveryKindOfOlderDocument)
{
    LayOut(Rows());
    TShownMessages shown;
    const auto f = OpenConverted();
    ASSERT_TRUE(f) << shown.Texts.join(u("|")).toStdString();
    // Three rows need the folder, yet the question comes once.
    EXPECT_EQ(Titles, QStringList{u("Cesta pro dokumenty z úložiště")});
    // The new store ends up under the plain names, and the older head and part tables are kept
    // under the prefix _V27_. The prefix _V30_ belongs to the new tables while they are being
    // built, so none may remain after success.
    for (const char* t : {"STARY_Doc", "STARY_DocP", "STARY_DocT", "STARY_DocX", "_V27_STARY_Doc", "_V27_STARY_DocP"})
        EXPECT_TRUE(World.TableExists(u(t))) << t;
    EXPECT_FALSE(World.TableExists(u("_V30_STARY_Doc")));
    const IDocumentSiteFilePtr store = f->GetDocSite();
    ASSERT_TRUE(store);

    // A content in parts, and the same content stored once, linked twice.
    const TDocumentObjectRec big = Doc(f, Obj(1), u("velky.jpg"));
    EXPECT_EQ(big.Head.Caption, u("Velký"));
    QString comment;
    store->ReadDocs(pmNone, QString(), QString(), [&](const TDocumentSiteRec& H) {
        if (H.DocId == big.Head.DocId)
            comment = H.Comment;
    });
    EXPECT_EQ(comment, u("pozn Velký"));
    EXPECT_EQ(big.Head.Size, Big.size());
    EXPECT_EQ(big.Head.Topic, 0);
    EXPECT_EQ(TStoreWorld::Content(store, big.Head.DocId), Big);
    // The second object's row held the same bytes, so it links to the first object's document
    // instead of getting its own.
    EXPECT_EQ(f->ReadDocLinks(Obj(2)).count(TDocumentLink{QString(), big.Head.DocId}), 1);
    int heads = 0;
    for (const int32_t id : TStoreWorld::Heads(store))
        heads += id == big.Head.DocId ? 1 : 0;
    EXPECT_EQ(heads, 1);
    // The links keep the older history.
    for (const TDocumentLinkRec& r : f->ReadDocRecs(Obj(1))) {
        // The object has three more links with histories of their own, so the right one is picked
        // by document id.
        if (r.Doc.Id == big.Head.DocId) {
            EXPECT_EQ(r.History, OldHistory(5));
        }
    }

    // A content of size 0: no parts, checksum 0.
    const TDocumentObjectRec empty = Doc(f, Obj(1), u("prazdny.txt"));
    EXPECT_EQ(empty.Head.Size, 0);
    EXPECT_EQ(empty.Head.Crc, 0u);
    for (const auto& p : TStoreWorld::Parts(store))
        EXPECT_NE(p.first, empty.Head.DocId);

    // The calibration of a video beside it.
    const TDocumentObjectRec cal = Doc(f, Obj(3), u("jizda.cal"));
    EXPECT_EQ(cal.Head.DocType, dtCalibration);
    EXPECT_EQ(TStoreWorld::Content(store, cal.Head.DocId), QByteArray("calibration"));
    EXPECT_EQ(TStoreWorld::Content(store, Doc(f, Obj(3), u("jizda.avi")).Head.DocId), QByteArray("video bytes"));

    // A stored file under its folder's topic, linked again for its second row.
    const TDocumentObjectRec photo = Doc(f, Obj(1), u("foto.jpg"));
    // The topic comes from the folder part of the link: sub\foto.jpg lies under sub.
    EXPECT_EQ(photo.TopicName, u("Úložiště\\sub"));
    EXPECT_EQ(TStoreWorld::Content(store, photo.Head.DocId), QByteArray("stored photo"));
    EXPECT_EQ(Doc(f, Obj(2), u("foto.jpg")).Head.DocId, photo.Head.DocId);
    // The stored file stays where the older store keeps it.
    EXPECT_TRUE(QFile::exists(Files.path() + u("/sub/foto.jpg")));

    // Web addresses, prefixed only when they lack the scheme.
    const TDocumentObjectRec web = Doc(f, Obj(1), u("http://www.example.cz"));
    EXPECT_EQ(web.Head.DocType, dtUrl);
    EXPECT_EQ(web.Head.Caption, u("Web"));
    EXPECT_EQ(TStoreWorld::Content(store, web.Head.DocId), QByteArray("[InternetShortcut]\r\nURL=http://www.example.cz"));
    // The result is not needed: Doc itself reports a failure if the address was altered.
    Doc(f, Obj(2), u("http://a.cz/x"));

    // A path that leaves the folder is not read.
    EXPECT_EQ(f->ReadDocLinks(Obj(3)).size(), 2);
    EXPECT_TRUE(World.Lines().contains(u("Chyba při čtení dokumentu z úložište") + Folder + u("/..\\tajne_v27.txt")))
        << World.Lines().join(u("|")).toStdString();
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u("|")).toStdString();

    // Opened again: nothing to convert.
    int converted = 0;
    // Counts the calls and still passes them on to the real conversion, so an unwanted second run
    // would behave as usual and be noticed.
    TDocumentLinkTable::Converter = [&](const QString& S, const QString& D, const QString& B, QString& T,
                                        const QString& P) { return ++converted, ConvertDocumentStoreV27(S, D, B, T, P); };
    f->Close();
    EXPECT_TRUE(OpenConverted());
    EXPECT_EQ(converted, 0);
}

// The checksum can only suggest that two contents are equal; the bytes must decide. In 121 and 202
// the digits add up to 4 both times, and weighted 3, 2, 1 by position they give 3+4+1 = 8 and
// 6+0+2 = 8, so both Adler sums agree, and the lengths do too.
TEST_F(DocumentStoreV27, PhotographsOfOneChecksumButOtherBytesStayTwo)
{
    // Two digits traded give the same short checksum.
    LayOut({{Obj(1), 1, dtPicture, u("Most"), dsBlob, u("most.jpg"), QByteArray("snimek 121"), {}, OldHistory(5)},
            {Obj(2), 1, dtPicture, u("Lávka"), dsBlob, u("lavka.jpg"), QByteArray("snimek 202"), {}, OldHistory(6)},
            {Obj(3), 1, dtPicture, u("Most znovu"), dsBlob, u("most2.jpg"), QByteArray("snimek 121"), {},
             OldHistory(7)}});
    TShownMessages shown;
    const auto f = OpenConverted();
    ASSERT_TRUE(f) << shown.Texts.join(u("|")).toStdString();
    const IDocumentSiteFilePtr store = f->GetDocSite();
    ASSERT_TRUE(store);
    const TDocumentObjectRec most = Doc(f, Obj(1), u("most.jpg"));
    const TDocumentObjectRec lavka = Doc(f, Obj(2), u("lavka.jpg"));
    EXPECT_NE(lavka.Head.DocId, most.Head.DocId);
    EXPECT_EQ(TStoreWorld::Content(store, most.Head.DocId), QByteArray("snimek 121"));
    EXPECT_EQ(TStoreWorld::Content(store, lavka.Head.DocId), QByteArray("snimek 202"));
    // The same bytes again are stored once and linked twice.
    EXPECT_EQ(f->ReadDocLinks(Obj(3)).count(TDocumentLink{QString(), most.Head.DocId}), 1);
    // Three rows, two different contents.
    EXPECT_EQ(TStoreWorld::Heads(store).size(), 2);
}

TEST_F(DocumentStoreV27, ACancelledFolderSkipsTheStoredFilesOnly)
{
    LayOut(Rows());
    // An empty answer from the picker stands for the cancelled question.
    Folder.clear();
    const auto f = OpenConverted();
    ASSERT_TRUE(f);
    // The refusal holds for the whole conversion: the question is not repeated for the other two
    // stored files, but each of the three rows is logged.
    EXPECT_EQ(Titles.size(), 1);
    EXPECT_EQ(World.Lines().filter(u("nezadána cesta na úložiště pro dokument ")).size(), 3);
    EXPECT_TRUE(World.Lines().contains(u("nezadána cesta na úložiště pro dokument sub\\foto.jpg")));
    // Of the first object's four documents the photo is missing; the large picture, the empty text
    // and the web address are converted.
    EXPECT_EQ(f->ReadDocLinks(Obj(1)).size(), 3);
    EXPECT_TRUE(World.TableExists(u("_V27_STARY_Doc")));
}

TEST_F(DocumentStoreV27, AnInterruptionKeepsTheOlderStoreAndTheNextOpenStartsOver)
{
    LayOut(Rows());
    // Breaks the conversion off while the new tables are still being built, before any older table
    // is renamed.
    World.Progress->InterruptAt = 3;
    TIdaError error;
    TShownMessages shown;
    EXPECT_FALSE(OpenConverted(&error));
    EXPECT_EQ(error.Number, idaTblTestVersionDataFailed);
    // The caller learns of the interruption from the error number alone, unlike a failed rename,
    // which also shows a message.
    EXPECT_TRUE(shown.Texts.isEmpty());
    EXPECT_TRUE(World.TableExists(cBase));
    EXPECT_FALSE(World.TableExists(u("STARY_DocX")));
    EXPECT_FALSE(World.TableExists(u("_V27_STARY_Doc")));
    // The unfinished new tables stay behind under their working names, and the next open has to
    // cope with them.
    EXPECT_TRUE(World.TableExists(u("_V30_STARY_Doc")));

    World.Progress->InterruptAt = 0;
    const auto f = OpenConverted();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->ReadDocLinks(Obj(1)).size(), 4);
    // Links are counted, not documents: 4 + 3 + 2 = 9 for the three objects. Leftovers of the
    // first attempt would raise the number.
    EXPECT_EQ(f->Count(), 9);
    EXPECT_FALSE(World.TableExists(u("_V30_STARY_Doc")));
}

// The older tables and the new ones are renamed one after another, so a failure midway has to undo
// the renames already done. Afterwards the older tables must have their plain names again and the
// new ones their working names.
TEST_F(DocumentStoreV27, AFailedRenameLeavesTheOlderLayoutWhole)
{
    LayOut(Rows());
    // A stray topic table: the fifth rename cannot take its name.
    World.Open(u("Vedle_Doc"))->Close();
    // Borrows the topic table of another store to occupy the name that the conversion needs.
    ASSERT_TRUE(World.Ida->TableRename(TStoreWorld::Applic, TStoreWorld::Db, u("Vedle_DocT"), u("STARY_DocT")));
    TIdaError error;
    TShownMessages shown;
    EXPECT_FALSE(OpenConverted(&error));
    EXPECT_EQ(error.Number, idaTblTestVersionDataFailed);
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts[0].contains(u("nový soubor témat nelze přejmenovat"))) << shown.Texts[0].toStdString();
    for (const char* t : {"STARY_Doc", "STARY_DocP", "_V30_STARY_Doc", "_V30_STARY_DocP", "_V30_STARY_DocT",
                          "_V30_STARY_DocX"})
        EXPECT_TRUE(World.TableExists(u(t))) << t;
    for (const char* t : {"_V27_STARY_Doc", "_V27_STARY_DocP", "STARY_DocX"})
        EXPECT_FALSE(World.TableExists(u(t))) << t;
    // The older head table still opens as such.
    const IidaTablePtr old = World.Ida->TableOpen(
        TStoreWorld::Applic, TStoreWorld::Db, cBase, QString(), DocumentSiteFieldsV27(), DocumentSiteIndicesV27(),
        TidaTableInfo::Make(ftDocumentSite, DocumentSiteVersionV27, DocumentSiteRecordSizeV27),
        TidaTableOpenOptions{ooTestType, ooTestVersion, ooTestFields}, nullptr, nullptr);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->GetRecordCount(), 9);
    old->Close();
}

// A fresh store has such a head table: it is told from an older one
// without a warning in the log.
TEST_F(DocumentStoreV27, ACurrentHeadTableWithoutLinksIsNotConverted)
{
    // Opening the document store by itself creates the head table in the current layout but no
    // table ending in X, so the link file meets a head table without links, just as with an older
    // store.
    World.Open(u("NOVY_Doc"))->Close();
    ASSERT_FALSE(World.TableExists(u("NOVY_DocX")));
    const karbo::test::LogCapture log;
    const auto f = World.Links(u("NOVY_Doc"), true);
    ASSERT_TRUE(f);
    EXPECT_TRUE(World.TableExists(u("NOVY_DocX")));
    EXPECT_FALSE(World.TableExists(u("_V27_NOVY_Doc")));
    EXPECT_EQ(log.Lines(mtWrn), QStringList());
    EXPECT_EQ(log.Lines(mtErr), QStringList());
    QString text;
    // Called directly, with the name of a store in memory: the conversion refuses it and gives the
    // reason in the text.
    EXPECT_FALSE(ConvertDocumentStoreV27(TStoreWorld::Applic, TStoreWorld::Db, u("<Pamet>"), text, QString()));
    EXPECT_EQ(text, u("nelze restrukturalizovat soubor v paměti"));
}

} // namespace

} // namespace documentstorev27test
