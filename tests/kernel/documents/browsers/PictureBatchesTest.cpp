// The batch edits of pictures and web links offscreen over real stores with
// JPEG, PNG, WMF and web-link documents: in the site browser over its
// checked documents, in the link browser over the documents of an object
// with the refusals of stores that may not be changed.
#include "../store/LinksWorld.h"
#include "../metadata/ExifFixtures.h"

#include "kernel/base/gui/GdiPicture.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/documents/browsers/BrwDocumentLink.h"
#include "kernel/documents/browsers/BrwDocumentSite.h"
#include "kernel/documents/browsers/PictureBatches.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/documents/store/PelmoInfoFile.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPushButton>
#include <QtEndian>

#include <ostream>

namespace picturebatchestest {

namespace {

using namespace karbo::test;
using namespace karbo::test::store;

// One flat colour is enough, because the tests only look at the picture's type, its size and
// whether its bytes changed. The format is named outright since a memory buffer has no file suffix
// for the writer to choose by.
QByteArray Png(int W, int H)
{
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 40));
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    QImageWriter(&b, "PNG").write(image);
    return b.data();
}

// A placeable metafile header: a box of 1440 x 720 units at 1440 an inch.
QByteArray Wmf()
{
    // The 22 bytes are the header alone, with no drawing records behind it. The left and top edges
    // at offsets 6 and 8 stay zero from the fill, so the right and bottom edges written below are
    // also the width and height: 1440/1440 is one inch wide and 720/1440 half an inch high.
    QByteArray b(22, '\0');
    qToLittleEndian<quint32>(0x9AC6CDD7u, b.data());
    qToLittleEndian<qint16>(1440, b.data() + 10);
    qToLittleEndian<qint16>(720, b.data() + 12);
    qToLittleEndian<quint16>(1440, b.data() + 14);
    return b;
}

class TRights : public IRightsMgr
{
public:
    // Rights match by their exact name, and the empty list a test starts with denies every one. A
    // test may append to it between two runs of a browser.
    QStringList Granted;
    bool HasRight(const QString& RightName) override { return Granted.contains(RightName); }
    TDateTime GetUpdateTime() override { return 1; }
};

class TServer : public TPartServer
{
public:
    // Stays empty until LinkBatchesTest names its archive database here. The answer is the same
    // for every module asked about.
    QString PelmoDb;
    QString GetAppModuleProxy(TAppModule) override { return PelmoDb; }
};

// Keeps the caption of each step and whether every step was closed.
class TBlockArchive : public TChangesArchive
{
public:
    QStringList Captions;
    int Ended = 0;
    void MemoryBegin(const QString& Caption, const QStringList& Databases, uint32_t User, TDateTime Start) override
    {
        Captions << Caption;
        TChangesArchive::MemoryBegin(Caption, Databases, User, Start);
    }
    void MemoryEnd() override
    {
        // Counted here so that Blocks() can compare closed steps with begun ones; a step left open
        // shows as fewer ends than captions.
        ++Ended;
        TChangesArchive::MemoryEnd();
    }
};

// Fixture with one store, MAPA_Doc, holding a document of each kind the batches must tell apart.
// The doubles it hangs on Map and World record what a run asked, warned and grouped, and the tests
// then compare the stored bytes and heads with those read before the run.
class PictureBatchesTest : public ::testing::Test
{
protected:
    PictureBatchesTest()
        : Server(std::make_shared<TServer>()), Rights(std::make_shared<TRights>()),
          Steps(std::make_shared<TBlockArchive>())
    {
        // Set before the first document is added, so any step begun by the setup would be recorded
        // too. That is why Blocks() counts by caption and not by the length of the list.
        Map->SetArchive(Steps);
        Server->AppName = u("Karbolinex");
        Server->Time = 46000.5;
        Map->SetAsc(Server);
        World.Admin->UserRights = Rights;
        Store = World.Open(u("MAPA_Doc"));
        // The sides differ on purpose: a quarter turn has to show as 30 x 40, which a square
        // picture could not prove.
        Jpeg = Add(u("foto.jpg"), dtPicture, exiffixtures::QtJpeg(40, 30));
        PngDoc = Add(u("plan.png"), dtPicture, Png(20, 10));
        // JPEG bytes under a name without an extension, so the name says nothing about the type.
        Bare = Add(u("bez_pripony"), dtPicture, exiffixtures::QtJpeg(16, 12));
        WmfDoc = Add(u("kresba.wmf"), dtPicture, Wmf());
        Pdf = Add(u("zprava.pdf"), dtPdf, QByteArray("%PDF-1.4"));
    }
    ~PictureBatchesTest() override
    {
        // These handlers are static and outlive the fixture, while the lambdas in them refer to
        // locals of the finished test. Left in place, the next browser shown would call into dead
        // variables.
        TBrwDocumentSite::OnShown = nullptr;
        TBrwDocumentLink::OnShown = nullptr;
        TBrwDocumentLink::InputText = nullptr;
        Store->Close();
    }
    // Writes to Store unless another store is given, and returns the id taken from that store, by
    // which the tests address the document. The result is checked with EXPECT because the ASSERT
    // macros cannot be used in a function that returns a value.
    int32_t Add(const QString& Name, TDocumentType Type, const QByteArray& Content, const IDocumentSiteFilePtr& In = nullptr)
    {
        const IDocumentSiteFilePtr store = In ? In : Store;
        TDocumentSiteRec h = TStoreWorld::Head(store->UniqueDocId(), Type, Name);
        EXPECT_EQ(store->WriteDoc(h, NewMemoryIStream(Content), pmNone, QString()), lrOK);
        return h.DocId;
    }
    // Runs Body in the site browser with the documents checked.
    void InSite(const QList<int32_t>& Checked, const std::function<void(TBrwDocumentSite&)>& Body)
    {
        // Body holds the expectations of the caller, so a browser that never reached OnShown would
        // let the test pass without checking anything. The flag turns that into a failure.
        bool ran = false;
        TBrwDocumentSite::OnShown = [&](TBrwDocumentSite& F) {
            // The selection has to be filled before Body runs, because the batch commands work on
            // the checked documents.
            F.FillSelection(Checked);
            Body(F);
            ran = true;
            // Closes the browser from inside its own handler, so that Execute can return without a
            // user.
            F.reject();
        };
        TBrwDocumentSite::Execute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), true, nullptr,
                                  nullptr);
        EXPECT_TRUE(ran);
    }
    QByteArray Content(int32_t Doc) { return TStoreWorld::Content(Store, Doc); }
    TDocumentSiteRec HeadOf(int32_t Doc)
    {
        TDocumentSiteRec h;
        Store->ReadHead(Doc, h);
        return h;
    }
    QStringList Warnings() const
    {
        QStringList lines;
        // Drops a leading icon mark and the one blank after it: in "<icon=3> text" the bracket is
        // at 7, so the text is taken from 9. Lines without the mark are kept whole.
        for (QString l : World.Progress->Lines)
            lines << (l.startsWith(u("<icon=")) ? l.mid(l.indexOf(QLatin1Char('>')) + 2) : l);
        return lines;
    }
    int Blocks(const QString& Caption) const
    {
        // Every step begun since the fixture was built must be closed by now, whatever its
        // caption; only then is the count for one caption returned.
        EXPECT_EQ(Steps->Ended, Steps->Captions.size());
        return int(Steps->Captions.count(Caption));
    }

    // Declared first, so the world is built before the doubles and stores below and destroyed
    // after them.
    TLinksWorld World;
    std::shared_ptr<TServer> Server;
    std::shared_ptr<TRights> Rights;
    std::shared_ptr<TBlockArchive> Steps;
    IDocumentSiteFilePtr Store;
    int32_t Jpeg = 0, PngDoc = 0, Bare = 0, WmfDoc = 0, Pdf = 0;
};

// ---------------------------------------------------------------- the site browser

TEST_F(PictureBatchesTest, RotatingChangesTheJpegsOnlyAndWarnsForTheOthers)
{
    // The bytes are read before the run, since afterwards the store is the only place to compare
    // with.
    const QByteArray jpeg = Content(Jpeg), png = Content(PngDoc);
    InSite({Jpeg, PngDoc, Pdf}, [](TBrwDocumentSite& F) { F.mniRotatePicturesClick(1); });
    EXPECT_NE(Content(Jpeg), jpeg);
    // Different bytes alone could come from a mere new encoding. Loading the result proves the
    // turn, as 40 x 30 has become 30 x 40.
    IGdiPicturePtr turned = TGdiPicture::Create();
    turned->LoadFromStream(NewMemoryIStream(Content(Jpeg)));
    EXPECT_EQ(turned->Width(), 30);
    EXPECT_EQ(turned->Height(), 40);
    EXPECT_EQ(Content(PngDoc), png);
    // The PDF was checked as well but gets no line: only a picture of an unsuitable type is warned
    // about, a document that is no picture is passed over in silence.
    EXPECT_EQ(Warnings(), QStringList{u("Typ obrázku plan.png neumožňuje transformaci")});
    // No question with the preset "do all".
    EXPECT_TRUE(World.Progress->Questions.isEmpty());
    // Three checked documents still make a single step, so one undo takes back the whole batch.
    EXPECT_EQ(Blocks(u("natočení obrázků")), 1);
}

// One format change on one document. Stored and Changed are separate because the bare JPEG gets a
// new head while its bytes stay the same.
struct TFormatCase
{
    const char* Name;
    // Handed to mniFormatPictureClick as it is. In the tests here 1 leads to .jpg, 2 to .bmp and 4
    // to .png.
    int Tag;
    int Doc; // 0 JPEG, 1 PNG, 2 bare JPEG, 3 WMF
    const char* SourceName;
    // Stored anew (a JPEG already a JPEG keeps its bytes, only its name).
    bool Stored;
    bool Changed;
    // Null means that the run must give no warning at all.
    const char* Warning;
};
// GoogleTest finds this by name lookup and prints the case by its name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const TFormatCase& C, std::ostream* Os) { *Os << C.Name; }

// The fixture is built anew for each case, so no conversion sees the result of another.
class FormatChanges : public PictureBatchesTest, public ::testing::WithParamInterface<TFormatCase>
{
};

TEST_P(FormatChanges, RenameAndConvertOnlyWhatNeedsIt)
{
    const TFormatCase& c = GetParam();
    const int32_t doc = QList<int32_t>{Jpeg, PngDoc, Bare, WmfDoc}[c.Doc];
    const QByteArray before = Content(doc);
    QString selected;
    // The selection belongs to the open browser, so its name is read inside the body and kept in a
    // local for the checks that follow.
    InSite({doc}, [&](TBrwDocumentSite& F) {
        F.mniFormatPictureClick(c.Tag);
        TidaRecordBuffer rec(F.SelectFile());
        F.SelectFile()->ActivatePrimaryIndex();
        // The primary index has to be active for this search by document id. If the record is not
        // found, selected stays empty and the check below fails for a stored case.
        if (F.SelectFile()->RecordFindF({doc}, rec.Data(), false))
            selected = F.SelectFile()->GetTrueValue(rec.Data(), u("SourceName")).toString();
    });
    const TDocumentSiteRec head = HeadOf(doc);
    EXPECT_EQ(head.SourceName, u(c.SourceName));
    // Compares two truth values, so the case fails both when bytes change unexpectedly and when an
    // expected change is missing.
    EXPECT_EQ(Content(doc) != before, c.Changed);
    if (c.Stored) {
        // The selection carries the changed head.
        EXPECT_EQ(selected, u(c.SourceName));
        // The head must be written together with the content: a converted picture has another
        // length, and a size left from the old bytes would show here.
        EXPECT_EQ(head.Size, Content(doc).size());
        EXPECT_EQ(head.History.UpdateUser, World.Admin->User);
        EXPECT_GT(head.History.UpdateTime, 0);
    }
    EXPECT_EQ(Warnings(), c.Warning ? QStringList{u(c.Warning)} : QStringList());
}

// The bare JPEG is document 2 with tag 1: it becomes bez_pripony.jpg with its bytes untouched. The
// JPEG already named .jpg is not stored again, the PNG gets new bytes and a new name, and the
// metafile keeps both and yields a warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatChanges,
    ::testing::Values(TFormatCase{"jpeg_without_extension", 1, 2, "bez_pripony.jpg", true, false, nullptr},
                      TFormatCase{"jpeg_with_extension", 1, 0, "foto.jpg", false, false, nullptr},
                      TFormatCase{"png_to_bmp", 2, 1, "plan.bmp", true, true, nullptr},
                      TFormatCase{"wmf_refused", 4, 3, "kresba.wmf", false, false,
                                  "Typ obrázku kresba.wmf neumožňuje změnu formátu"}),
    [](const auto& I) { return std::string(I.param.Name); });

TEST_F(PictureBatchesTest, ASelectionWithoutPicturesChangesNothingAndSaysNothing)
{
    const QByteArray pdf = Content(Pdf);
    InSite({Pdf}, [](TBrwDocumentSite& F) { F.mniFlipPicturesClick(1); });
    EXPECT_EQ(Content(Pdf), pdf);
    EXPECT_TRUE(Warnings().isEmpty());
    EXPECT_TRUE(World.Progress->Questions.isEmpty());
}

TEST_F(PictureBatchesTest, TheQuestionIsAskedWhenThePresetSaysSo)
{
    // The preset is changed before the browser opens. The answer is queued ahead because nobody is
    // there to give it while the batch runs.
    World.Cfg->Doc.ModifyPictures = gcsRequest;
    World.Progress->Answers = {csSkip};
    const QByteArray jpeg = Content(Jpeg);
    InSite({Jpeg}, [](TBrwDocumentSite& F) { F.mniFlipPicturesClick(2); });
    // ASSERT ends the test here if no question came, since the lines below index the first one.
    ASSERT_EQ(World.Progress->Questions.size(), 1);
    EXPECT_EQ(World.Progress->Questions[0].Caption, u("převrácení obrázků"));
    EXPECT_EQ(World.Progress->Questions[0].Info, u("foto.jpg"));
    EXPECT_EQ(World.Progress->Questions[0].Names, (QStringList{u("Provést"), u("Přeskočit")}));
    EXPECT_EQ(Content(Jpeg), jpeg);
}

TEST_F(PictureBatchesTest, AZeroPercentResizeLeavesEveryPictureWithItsWarning)
{
    const QByteArray jpeg = Content(Jpeg), png = Content(PngDoc);
    InSite({Jpeg, PngDoc}, [](TBrwDocumentSite& F) {
        // Both types may be resized, unlike in the rotation test, so each picture is refused for
        // its zero size and not for its type.
        F.ModifySelectedPictures(u("změna rozměrů obrázků"), ResizePictureProc(0, 0, true, pruPercent, 90));
    });
    EXPECT_EQ(Content(Jpeg), jpeg);
    EXPECT_EQ(Content(PngDoc), png);
    QStringList warnings = Warnings();
    // Sorted so that the check does not depend on the order in which the documents were processed.
    warnings.sort();
    EXPECT_EQ(warnings, (QStringList{u("Obrázek foto.jpg by měl nulový rozměr"), u("Obrázek plan.png by měl nulový rozměr")}));
}

TEST_F(PictureBatchesTest, AResizeKeepsTheTypeAndStoresTheNewSize)
{
    InSite({PngDoc}, [](TBrwDocumentSite& F) {
        F.ModifySelectedPictures(u("změna rozměrů obrázků"), ResizePictureProc(50, 50, true, pruPercent, 90));
    });
    IGdiPicturePtr p = TGdiPicture::Create();
    p->LoadFromStream(NewMemoryIStream(Content(PngDoc)));
    EXPECT_EQ(p->ImageType(), itPng);
    // Fifty percent of 20 x 10 gives 10 x 5.
    EXPECT_EQ(p->Width(), 10);
    EXPECT_EQ(p->Height(), 5);
    EXPECT_EQ(HeadOf(PngDoc).Size, Content(PngDoc).size());
}

// ---------------------------------------------------------------- the link browser

class LinkBatchesTest : public PictureBatchesTest
{
protected:
    // The base constructor has already run, so Map, the server double and MAPA_Doc exist. This
    // adds a store in a second database, which plays the archive, and a shared store beside
    // MAPA_Doc, then links documents of all three stores to one object.
    LinkBatchesTest()
    {
        // From here on the server double names this database for any module, which is what makes
        // ARCHIV_Doc count as the archive in the tests.
        Server->PelmoDb = u("Archiv");
        EXPECT_TRUE(World.Ida->GetSession(TStoreWorld::Applic)->DatabaseCreate(u("Archiv"), {FArchiveDir.path()}));
        TIdaError error;
        // The entry ties ARCHIV_Doc to the same application name that the base fixture gave the
        // server double. It is written and closed before the store itself is opened.
        const IPelmoInfoFilePtr info = TPelmoInfoFile::Open(TStoreWorld::Applic, u("Archiv"), cPelmoInfoTable, true, error);
        EXPECT_TRUE(info && info->Write(u("ARCHIV_Doc"), u("Karbolinex")));
        info->Close();
        Archive = TDocumentSiteFile::Open(TStoreWorld::Applic, u("Archiv"), u("ARCHIV_Doc"), QString(), true, error);
        Shared = World.Open(u("SDILENE_Doc"));
        ArchivedJpeg = Add(u("archiv.jpg"), dtPicture, exiffixtures::QtJpeg(40, 30), Archive);
        SharedJpeg = Add(u("sdileny.jpg"), dtPicture, exiffixtures::QtJpeg(40, 30), Shared);
        // A web link has no file name; its address is kept in the content, where WebLinkAddress()
        // reads it back.
        Url1 = Add(u(""), dtUrl, DocumentUrlContent(u("http://a.cz")));
        Url2 = Add(u(""), dtUrl, DocumentUrlContent(u("http://b.cz")));
        const auto links = World.Links(u("MAPA_Doc"));
        // The first argument is the key by which a link names its store. "Sdilene" differs from
        // the store name SDILENE_Doc, so the refusal text shows that the key is what the user
        // sees. Documents of MAPA_Doc itself are linked with an empty key.
        const auto sites = NewMapObject<TObjLinkDocSite>();
        sites->LinkAdd(u("ARCHIV_Doc"), u("Archiv"), u("ARCHIV_Doc"), QString());
        sites->LinkAdd(u("Sdilene"), TStoreWorld::Db, u("SDILENE_Doc"), QString());
        EXPECT_TRUE(links->WriteLinkTable(sites));
        for (const TDocumentLink& l : {TDocumentLink{QString(), Jpeg}, TDocumentLink{QString(), PngDoc},
                                       TDocumentLink{QString(), Url1}, TDocumentLink{QString(), Url2},
                                       TDocumentLink{u("ARCHIV_Doc"), ArchivedJpeg},
                                       TDocumentLink{u("Sdilene"), SharedJpeg}})
            EXPECT_TRUE(links->AddLink(Obj(1), l));
        links->Close();
    }
    ~LinkBatchesTest() override
    {
        // Both stores are closed before the archive database is deleted. The directory member is
        // destroyed only after this body, so the files are still in place for the deletion.
        Archive->Close();
        Shared->Close();
        World.Ida->GetSession(TStoreWorld::Applic)->DatabaseDelete(u("Archiv"));
    }
    // Counterpart of InSite() for the documents of Obj(1). Here the selection is filled by hand:
    // each link is looked up in the browsed file and its record copied to the selected one.
    void InLinks(const QList<TDocumentLink>& Checked, const std::function<void(TBrwDocumentLink&)>& Body)
    {
        bool ran = false;
        TBrwDocumentLink::OnShown = [&](TBrwDocumentLink& F) {
            for (const TDocumentLink& l : Checked) {
                TidaRecordBuffer rec(F.BrowseFile());
                F.BrowseFile()->ActivatePrimaryIndex();
                // The key is the store key together with the document id, because ids are unique
                // only within one store.
                EXPECT_TRUE(F.BrowseFile()->RecordFindF({l.Site, qlonglong(l.Id)}, rec.Data(), true));
                EXPECT_TRUE(F.SelectFile()->RecordAdd(rec.Data()));
            }
            Body(F);
            ran = true;
            F.reject();
        };
        TBrwDocumentLink::Execute(Obj(1), TStoreWorld::Db, u("MAPA_Doc"), QString(), true, ltGrf, AllDocumentTypes, 7);
        EXPECT_TRUE(ran);
    }
    // Content() reads from MAPA_Doc only; this takes the store as well.
    static QByteArray Of(const IDocumentSiteFilePtr& S, int32_t Doc) { return TStoreWorld::Content(S, Doc); }

    TempDir FArchiveDir;
    IDocumentSiteFilePtr Archive, Shared;
    int32_t ArchivedJpeg = 0, SharedJpeg = 0, Url1 = 0, Url2 = 0;
};

TEST_F(LinkBatchesTest, SharedStoresAreRefusedOneByOneAndTheArchiveNeedsTheRight)
{
    const QByteArray archived = Of(Archive, ArchivedJpeg), shared = Of(Shared, SharedJpeg), png = Content(PngDoc);
    // One picture that can be turned, one of an unsuitable type and one from each store that
    // refuses, so each reason must show up once without stopping the others.
    const QList<TDocumentLink> checked{{QString(), Jpeg}, {QString(), PngDoc}, {u("ARCHIV_Doc"), ArchivedJpeg},
                                       {u("Sdilene"), SharedJpeg}};
    InLinks(checked, [](TBrwDocumentLink& F) { F.mniRotatePicturesClick(2); });
    EXPECT_EQ(Of(Archive, ArchivedJpeg), archived);
    EXPECT_EQ(Of(Shared, SharedJpeg), shared);
    EXPECT_EQ(Content(PngDoc), png);
    QStringList warnings = Warnings();
    warnings.sort();
    EXPECT_EQ(warnings, (QStringList{u("Typ obrázku plan.png neumožňuje transformaci"),
                                     u("archiv.jpg: nemáte právo editovat archiv dokumentace!"),
                                     u("sdileny.jpg: dokumenty ve sdíleném úložišti Sdilene nelze měnit!")}));
    EXPECT_EQ(Blocks(u("natočení obrázků")), 1);

    // The lines pile up over runs in the same world, so the refusals above would otherwise spoil
    // the check for no warnings below.
    World.Progress->Lines.clear();
    // The same command on the same document now succeeds, which pins the earlier refusal on the
    // missing right alone.
    Rights->Granted << u("Tools\\Grf\\Pelmo\\Edit");
    InLinks({{u("ARCHIV_Doc"), ArchivedJpeg}}, [](TBrwDocumentLink& F) { F.mniRotatePicturesClick(2); });
    EXPECT_NE(Of(Archive, ArchivedJpeg), archived);
    EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join(u("|")).toStdString();
}

TEST_F(LinkBatchesTest, FormatCasesAsInTheSiteBrowser)
{
    // Tag 4 asks for PNG: the JPEG is converted and renamed, while plan.png already has the type
    // and keeps its name.
    InLinks({{QString(), Jpeg}, {QString(), PngDoc}}, [](TBrwDocumentLink& F) { F.mniFormatPictureClick(4); });
    EXPECT_EQ(HeadOf(Jpeg).SourceName, u("foto.png"));
    EXPECT_EQ(HeadOf(PngDoc).SourceName, u("plan.png"));
    IGdiPicturePtr p = TGdiPicture::Create();
    p->LoadFromStream(NewMemoryIStream(Content(Jpeg)));
    EXPECT_EQ(p->ImageType(), itPng);
}

TEST_F(LinkBatchesTest, EditingWebLinksChangesOnlyWebLinks)
{
    QStringList asked;
    // Stands in for the input dialog. Value brings the present address in and carries the new one
    // out, and returning true accepts it.
    TBrwDocumentLink::InputText = [&](const QString& Title, const QString&, QString& Value) {
        EXPECT_EQ(Title, u("Změnit odkaz do internetu"));
        asked << Value;
        Value = Value + u("/nove");
        return true;
    };
    const QByteArray jpeg = Content(Jpeg);
    InLinks({{QString(), Url1}, {QString(), Jpeg}}, [](TBrwDocumentLink& F) { F.mniEditUrlClick(); });
    // One question for two checked documents: the JPEG never reaches the dialog.
    EXPECT_EQ(asked, QStringList{u("http://a.cz")});
    EXPECT_EQ(WebLinkAddress(Content(Url1)), u("http://a.cz/nove"));
    EXPECT_EQ(Content(Jpeg), jpeg);
    EXPECT_EQ(Blocks(u("Změna odkazu URL")), 1);
}

TEST_F(LinkBatchesTest, ACancelledAddressOnTheFirstEndsTheRunWithNoneChanged)
{
    int asked = 0;
    TBrwDocumentLink::InputText = [&](const QString&, const QString&, QString&) {
        ++asked;
        // False stands for Cancel. The count below proves that the second link was not even asked
        // about, so the cancel ends the run and does not just skip one document.
        return false;
    };
    const QByteArray one = Content(Url1), two = Content(Url2);
    InLinks({{QString(), Url1}, {QString(), Url2}}, [](TBrwDocumentLink& F) { F.mniEditUrlClick(); });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Content(Url1), one);
    EXPECT_EQ(Content(Url2), two);
}

} // namespace

} // namespace picturebatchestest
