// The document link browser offscreen over real stores: an object's own
// store, an archive table of the running application in a second database,
// a shared store, a link site whose table is missing, links of several
// objects and a selection set. The opening modes, the lists they build, the
// calculated columns, the state of the commands, the commands that change
// links and the settings kept.
#include "../store/LinksWorld.h"

#include "kernel/base/gui/Clipboard.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/documents/browsers/BrwDocumentLink.h"
#include "kernel/documents/browsers/BrwDocumentSite.h"
#include "kernel/documents/browsers/FrmDocument.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/documents/store/DocumentSiteFile.h"
#include "kernel/documents/store/PelmoInfoFile.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "platform/engine/SqlLiterals.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <ostream>

namespace brwdocumentlinktest {

namespace {

using namespace karbo::test;
using namespace karbo::test::store;

// The second database of the world. It lives in a temporary folder of its own and is created and
// deleted by the fixture.
const QString cArchiveDb = QStringLiteral("Archiv");

// The application server as the browser sees it, with two answers a test can steer: the database
// that holds the archive and one table whose access is refused.
class TLinkServer : public TPartServer
{
public:
    QString PelmoDb;
    QString Refused;
    // The module asked for is ignored; every module gets the same database.
    QString GetAppModuleProxy(TAppModule) override { return PelmoDb; }
    // The message is filled in on refusal only. The browser shows it as the hint of the disabled
    // site command, which a test below reads back word for word.
    bool SyncTableAccess(const QString&, const QString& TableName, bool, QString& Msg) override
    {
        if (TableName == Refused) {
            Msg = u("úložiště je zamčeno");
            return false;
        }
        return true;
    }
};

// Grants exactly the rights listed. The list starts empty, so a test that needs to edit the
// archive has to add the right first.
class TRights : public IRightsMgr
{
public:
    QStringList Granted;
    bool HasRight(const QString& RightName) override { return Granted.contains(RightName); }
    TDateTime GetUpdateTime() override { return 1; }
};

// The documents, stores and links of the world, by name.
class BrwDocumentLinkTest : public ::testing::Test
{
protected:
    // Builds the whole world before any browser opens: the server and rights, the archive
    // database, three stores with five documents, the site list and the links of two objects.
    BrwDocumentLinkTest() : Server(std::make_shared<TLinkServer>()), Rights(std::make_shared<TRights>())
    {
        Server->AppName = u("Karbolinex");
        Server->PelmoDb = cArchiveDb;
        Map->SetAsc(Server);
        World.Admin->UserRights = Rights;
        // The history keeps only the user's number; this entry lets the UpdateUser column turn 3
        // into a name.
        World.Admin->UserNames.insert(3, u("Jana Nová"));
        EXPECT_TRUE(World.Ida->GetSession(TStoreWorld::Applic)->DatabaseCreate(cArchiveDb, {FArchiveDir.path()}));
        TIdaError error;
        const IPelmoInfoFilePtr info =
            TPelmoInfoFile::Open(TStoreWorld::Applic, cArchiveDb, cPelmoInfoTable, true, error);
        // This row ties the table ARCHIV_Doc to the application Karbolinex, the same name the
        // server was given above. The browser is expected to offer the table as this application's
        // archive.
        EXPECT_TRUE(info && info->Write(u("ARCHIV_Doc"), u("Karbolinex")));
        info->Close();

        Own = World.Open(u("MAPA_Doc"));
        Links = World.Links(u("MAPA_Doc"));
        // The photo is the one document here with a topic. The report has none, so the tests can
        // compare how both are shown.
        Photo = TLinksWorld::AddDoc(Own, u("most.jpg"), dtPicture, u("Mosty"));
        Report = TLinksWorld::AddDoc(Own, u("zprava.pdf"), dtPdf);
        Second = TLinksWorld::AddDoc(Own, u("druhy.jpg"), dtPicture);
        TIdaError archiveError;
        // Opened with the create flag, which is what brings the archive table into being in the
        // second database.
        Archive = TDocumentSiteFile::Open(TStoreWorld::Applic, cArchiveDb, u("ARCHIV_Doc"), QString(), true,
                                          archiveError);
        EXPECT_TRUE(Archive);
        Archived = TLinksWorld::AddDoc(Archive, u("archiv.pdf"), dtPdf);
        Shared = World.Open(u("SDILENE_Doc"));
        SharedDoc = TLinksWorld::AddDoc(Shared, u("sdileny.jpg"), dtPicture);

        // Three sites are listed but only two have a table. CHYBI_Doc is never created, which
        // gives every test a link site that cannot be opened.
        const auto sites = NewMapObject<TObjLinkDocSite>();
        sites->LinkAdd(u("ARCHIV_Doc"), cArchiveDb, u("ARCHIV_Doc"), QString());
        sites->LinkAdd(u("Sdilene"), TStoreWorld::Db, u("SDILENE_Doc"), QString());
        sites->LinkAdd(u("Chybi"), TStoreWorld::Db, u("CHYBI_Doc"), QString());
        EXPECT_TRUE(Links->WriteLinkTable(sites));

        // Object A gets five links: two into the own store, one into the archive, one into the
        // shared store and one into the missing site. Four of them can be listed.
        for (const TDocumentLink& l : {TDocumentLink{QString(), Photo}, TDocumentLink{QString(), Report},
                                       TDocumentLink{u("ARCHIV_Doc"), Archived}, TDocumentLink{u("Sdilene"), SharedDoc},
                                       TDocumentLink{u("Chybi"), 77}})
            EXPECT_TRUE(Links->AddLink(A, l));
        // The photo is linked to both objects. This shared link is what the tests of several
        // objects count and merge.
        EXPECT_TRUE(Links->AddLink(B, {QString(), Photo}));
        EXPECT_TRUE(Links->AddLink(B, {QString(), Second}));
        // Closed so that the browser works through its own handle. A test that wants the links
        // again opens them anew.
        Links->Close();
    }
    // The hooks are static and hold lambdas with references to a finished test's locals, so each
    // must be cleared before the next test opens a browser.
    ~BrwDocumentLinkTest() override
    {
        TBrwDocumentLink::OnShown = nullptr;
        TBrwDocumentLink::ChooseFiles = nullptr;
        TBrwDocumentLink::InputText = nullptr;
        TBrwDocumentLink::ChooseSaveFile = nullptr;
        TBrwDocumentLink::ChooseFolder = nullptr;
        TBrwDocumentLink::ChooseSiteDocs = nullptr;
        // The stores are closed before their database is deleted. Any of them may be null if the
        // constructor failed to open it.
        for (const IDocumentSiteFilePtr& f : {Own, Archive, Shared})
            if (f)
                f->Close();
        World.Ida->GetSession(TStoreWorld::Applic)->DatabaseDelete(cArchiveDb);
    }

    // Runs Answer inside the shown browser, then closes it.
    void WhenShown(const std::function<void(TBrwDocumentLink&)>& Answer, bool Confirm = false)
    {
        // Must be called before the browser is executed, since execution blocks until this hook
        // closes the form. Answer is copied into the hook, but the locals it refers to have to
        // live until then.
        TBrwDocumentLink::OnShown = [this, Answer, Confirm](TBrwDocumentLink& F) {
            Shown = true;
            Answer(F);
            if (Confirm && F.OkBtn)
                F.OkBtn->click();
            // A confirmation the form did not take fails the test, never hangs it.
            if (F.isVisible()) {
                EXPECT_FALSE(Confirm) << "the browser did not take the confirmation";
                // Ends the modal run when OK was not asked for or was not taken; otherwise Execute
                // would never return.
                F.reject();
            }
        };
    }
    // Sites is a mask: 1 is the own store, 2 the shared stores, 4 the archive, and the default 7
    // allows all three.
    void Execute(bool Editable = true, uint32_t Sites = 7, TDocumentTypesMask Types = AllDocumentTypes,
                 const TGrfIdt& Idt = Obj(1))
    {
        TBrwDocumentLink::Execute(Idt, TStoreWorld::Db, u("MAPA_Doc"), QString(), Editable, ltGrf, Types, Sites);
    }
    ISelectFilePtr Selection(const QList<TGrfIdt>& Idts)
    {
        const std::shared_ptr<TSelectFile> set = TSelectFile::Create();
        set->Assign(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA"), QString(), false);
        for (const TGrfIdt& i : Idts)
            set->Insert(i, 1.0);
        return set;
    }
    // The listed documents as "site/number", in the primary order.
    static QStringList Listed(TBrwDocumentLink& F, const IidaTablePtr& Table = nullptr)
    {
        // Works on a duplicate, so walking through the rows and changing the index leave the
        // browser's own position alone.
        const IidaDataSourcePtr t = Table ? Table->Duplicate() : F.BrowseFile()->Duplicate();
        QStringList rows;
        t->ActivatePrimaryIndex();
        TidaRecordBuffer rec(t);
        // A record that cannot be read is left out and the walk goes on, so the result may be
        // shorter than the table.
        for (bool more = t->First(); more; more = t->Next())
            if (t->RecordRead(rec.Data(), false))
                rows << t->GetTrueValue(rec.Data(), u("DocSite")).toString() + QLatin1Char('/') +
                            t->GetTrueValue(rec.Data(), u("DocId")).toString();
        return rows;
    }
    // The own store has an empty site name, so its document 5 reads "/5", while one of a named
    // site reads "Sdilene/5".
    QString Row(const QString& Site, int32_t Doc) const { return Site + QLatin1Char('/') + QString::number(Doc); }
    // The value the browser shows for a field of a listed row.
    static QString Value(TBrwDocumentLink& F, const QString& Site, int32_t Doc, const char* Field)
    {
        const IidaTablePtr& t = F.BrowseFile();
        TidaRecordBuffer rec(t);
        t->ActivatePrimaryIndex();
        // A row that is not listed gives a text of its own, so a test can tell it from a row whose
        // field is empty.
        if (!t->RecordFindF({Site, Doc}, rec.Data(), false))
            return u("<none>");
        QVariant v = t->GetTrueValue(rec.Data(), u(Field));
        // The stored value goes in first and the browser may replace it. Calculated columns get
        // their text here, while plain fields come out unchanged.
        F.StoredProcedure(rec.Data(), t->FieldIndex(u(Field)), u(Field), v);
        return v.toString();
    }
    // Checks a row the way the user would, by adding a copy of its record to the table of checked
    // rows. The commands then work on the checked documents, and an edit has two tables to keep up
    // to date.
    static void Check(TBrwDocumentLink& F, const QString& Site, int32_t Doc)
    {
        TidaRecordBuffer rec(F.BrowseFile());
        F.BrowseFile()->ActivatePrimaryIndex();
        ASSERT_TRUE(F.BrowseFile()->RecordFindF({Site, Doc}, rec.Data(), true));
        ASSERT_TRUE(F.SelectFile()->RecordAdd(rec.Data()));
    }

    TLinksWorld World;
    TempDir FArchiveDir;
    std::shared_ptr<TLinkServer> Server;
    std::shared_ptr<TRights> Rights;
    IDocumentSiteFilePtr Own, Archive, Shared;
    std::shared_ptr<TDocumentStoreLinks> Links;
    // The stores choose the numbers, so tests name documents by these members and never by a
    // literal.
    int32_t Photo = 0, Report = 0, Second = 0, Archived = 0, SharedDoc = 0;
    // A has five links and B two; the other object numbers used below start without any link.
    const TGrfIdt A = Obj(1), B = Obj(2);
    // Set by the hook and never reset by itself. A test that opens the browser twice has to clear
    // it in between.
    bool Shown = false;
};

// ---------------------------------------------------------------- opening one object

struct TRefusedCase
{
    const char* Name;
    uint32_t Sites;
    TDocumentTypesMask Types;
    const char* Warning;
};
void PrintTo(const TRefusedCase& C, std::ostream* Os) { *Os << C.Name; }

// Here one of the two masks is zero, so there is nothing a list could hold and the browser must
// not appear at all.
class NothingToList : public BrwDocumentLinkTest, public ::testing::WithParamInterface<TRefusedCase>
{
};

TEST_P(NothingToList, WarnsAndOpensNothing)
{
    TShownMessages shown;
    // The hook is set although no form is expected: should one open, it is closed at once and the
    // test fails instead of hanging.
    WhenShown([](TBrwDocumentLink&) {});
    Execute(true, GetParam().Sites, GetParam().Types);
    EXPECT_FALSE(Shown);
    EXPECT_EQ(shown.Texts, QStringList{u(GetParam().Warning)});
}

// Each case empties one mask and leaves the other full, so the warning can only come from the
// empty one.
INSTANTIATE_TEST_SUITE_P(
    Refused, NothingToList,
    ::testing::Values(TRefusedCase{"no_type", 7, 0, "Seznam dokumentace není povolen pro žádný typ dokumentu!"},
                      TRefusedCase{"no_site", 0, AllDocumentTypes,
                                   "Seznam dokumentace není povolen pro žádný typ úložiště!"}),
    [](const auto& I) { return std::string(I.param.Name); });

struct TSitesCase
{
    const char* Name;
    uint32_t Sites;
    // Rows are written as site, slash and a placeholder, because the real numbers are not known
    // when the cases are built.
    QStringList Rows;
    bool Warned;
};
void PrintTo(const TSitesCase& C, std::ostream* Os) { *Os << C.Name; }

class SitesListed : public BrwDocumentLinkTest, public ::testing::WithParamInterface<TSitesCase>
{
};

TEST_P(SitesListed, OnlyTheAllowedSitesAndNeverTheMissingOne)
{
    TShownMessages shown;
    QStringList rows;
    WhenShown([&](TBrwDocumentLink& F) { rows = Listed(F); });
    Execute(true, GetParam().Sites);
    ASSERT_TRUE(Shown);
    // The numbers are random: the expected rows name the documents.
    QStringList expected;
    // Splits at the slash. "/photo" gives an empty site and the photo's number; "ARCHIV_Doc/arch"
    // gives that site and the archived document. Any other placeholder stands for the shared one.
    for (const QString& r : GetParam().Rows) {
        const QString site = r.section(u'/', 0, 0), doc = r.section(u'/', 1);
        const int32_t id = doc == u("photo")    ? Photo
                           : doc == u("report") ? Report
                           : doc == u("arch")   ? Archived
                                                : SharedDoc;
        expected << Row(site, id);
    }
    // Both lists are sorted, since random numbers leave the order within a site open.
    std::sort(expected.begin(), expected.end());
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, expected);
    // Only this one warning is looked for. Other messages, such as the one about the missing site,
    // do not decide the case.
    EXPECT_EQ(shown.Texts.contains(u("Nenalezeno žádné povolené úložiště!")), GetParam().Warned) << shown.Texts.join(QLatin1Char('|')).toStdString();
}

// The masks add up: 7 is 1 + 2 + 4, and 3 is 1 + 2. Chybi appears in no expected list, even where
// shared stores are allowed.
INSTANTIATE_TEST_SUITE_P(
    Sites, SitesListed,
    ::testing::Values(
        TSitesCase{"all", 7, {u("/photo"), u("/report"), u("ARCHIV_Doc/arch"), u("Sdilene/shared")}, false},
        TSitesCase{"local_only", 1, {u("/photo"), u("/report")}, false},
        TSitesCase{"archive_only", 4, {u("ARCHIV_Doc/arch")}, false},
        TSitesCase{"shared_only", 2, {u("Sdilene/shared")}, false},
        TSitesCase{"local_and_shared", 3, {u("/photo"), u("/report"), u("Sdilene/shared")}, false}),
    [](const auto& I) { return std::string(I.param.Name); });

TEST_F(BrwDocumentLinkTest, NoAllowedSiteWarnsAndShowsTheEmptyList)
{
    // Only shared stores asked for, and the link file lists none that exists.
    const auto links = World.Links(u("MAPA_Doc"));
    const auto sites = NewMapObject<TObjLinkDocSite>();
    sites->LinkAdd(u("ARCHIV_Doc"), cArchiveDb, u("ARCHIV_Doc"), QString());
    // Replaces the fixture's three sites. Only the archive stays, so the mask of shared stores
    // below matches no site.
    ASSERT_TRUE(links->WriteLinkTable(sites));
    links->Close();
    TShownMessages shown;
    // The start value tells a browser that never opened from one that opened with an empty list.
    int rows = -1;
    WhenShown([&](TBrwDocumentLink& F) { rows = F.BrowseFile()->GetRecordCount(); });
    Execute(true, DocumentSiteSharedBit);
    EXPECT_TRUE(Shown);
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(shown.Texts.contains(u("Nenalezeno žádné povolené úložiště!")));
}

TEST_F(BrwDocumentLinkTest, AStoreThatCannotBeOpenedShowsTheOpenErrorAndNothingElse)
{
    TShownMessages shown;
    WhenShown([](TBrwDocumentLink&) {});
    // No database of this name exists in the world, so the own store itself fails to open, before
    // any site is looked at.
    TBrwDocumentLink::Execute(A, u("Nikde"), u("MAPA_Doc"), QString(), true, ltGrf, AllDocumentTypes, 7);
    EXPECT_FALSE(Shown);
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts[0].contains(u("MAPA_Doc"))) << shown.Texts[0].toStdString();
}

TEST_F(BrwDocumentLinkTest, PicturesOnlyListsPicturesAndOffersOnlyPictures)
{
    QStringList rows;
    QString filter;
    WhenShown([&](TBrwDocumentLink& F) {
        rows = Listed(F);
        filter = F.FileFilter();
    });
    // The two PDF documents drop out, one from the own store and one from the archive. What stays
    // is a picture from each of the other two stores.
    Execute(true, 7, DocumentTypeBit(dtPicture));
    std::sort(rows.begin(), rows.end());
    QStringList expected{Row(QString(), Photo), Row(u("Sdilene"), SharedDoc)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rows, expected);
    // Each entry of the filter is a caption and a mask, both closed by a bar. The entry for all
    // documents comes first and the one allowed type follows.
    EXPECT_EQ(filter, u("Všechny dokumenty|*.*|") + DocumentTypePluralCaptions()[dtPicture] + QLatin1Char('|') +
                          DocumentTypeFileMasks()[dtPicture] + QLatin1Char('|'));
}

TEST_F(BrwDocumentLinkTest, TheCaptionWithoutAGraphicFileIsPlain)
{
    QString caption;
    bool countHidden = false;
    WhenShown([&](TBrwDocumentLink& F) {
        caption = F.windowTitle();
        // The flag stays false when the column is missing altogether, so the check needs a column
        // that exists and is never shown.
        for (const TWizardField& w : F.Wizards())
            if (w.Name == QLatin1String("ObjectCount"))
                countHidden = w.Visible == wvNever;
    });
    Execute();
    EXPECT_EQ(caption, u("Dokumentace"));
    // One object: no column of the objects' count.
    EXPECT_TRUE(countHidden);
}

TEST_F(BrwDocumentLinkTest, AnArchiveHeadEditedWithTheRightIsReplacedInBothTables)
{
    // Without this right the edit of an archive head is refused, as a later test shows.
    Rights->Granted << u("Tools\\Grf\\Pelmo\\Edit");
    QString listed, checked;
    WhenShown([&](TBrwDocumentLink& F) {
        Check(F, u("ARCHIV_Doc"), Archived);
        // The edit command blocks while its form is open. The answer is queued beforehand and runs
        // in the form's event loop, where it finds the form as the active modal widget.
        QTimer::singleShot(0, [] {
            auto* form = qobject_cast<TfrmDocument*>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            form->ediCaption->setText(u("Nová smlouva"));
            form->sbtOK->click();
        });
        F.mniDocumentEditClick();
        listed = Value(F, u("ARCHIV_Doc"), Archived, "Caption");
        // The checked table holds its own copy of the row. It stays stale unless the command
        // replaces the record there as well as in the list.
        const IidaTablePtr& sel = F.SelectFile();
        TidaRecordBuffer rec(sel);
        sel->ActivatePrimaryIndex();
        if (sel->RecordFindF({u("ARCHIV_Doc"), Archived}, rec.Data(), false))
            checked = sel->GetTrueValue(rec.Data(), u("Caption")).toString();
    });
    Execute();
    TDocumentSiteRec head;
    // Read from the store after the browser is closed, so the change is proven to be stored and
    // not merely shown.
    ASSERT_TRUE(Archive->ReadHead(Archived, head));
    EXPECT_EQ(head.Caption, u("Nová smlouva"));
    EXPECT_EQ(listed, u("Nová smlouva"));
    EXPECT_EQ(checked, u("Nová smlouva"));
}

// A store name with an apostrophe and LIKE's wildcards is a literal.
TEST_F(BrwDocumentLinkTest, SitesNamedWithQuotesAndWildcardsEachListOnlyTheirOwn)
{
    // Each site has a table and a document of its own, so a row filled from the wrong store shows
    // the wrong file name.
    const IDocumentSiteFilePtr first = World.Open(u("PRVNI_Doc")), second = World.Open(u("DRUHY_Doc"));
    const int32_t one = TLinksWorld::AddDoc(first, u("prvni.txt"), dtTxt);
    const int32_t two = TLinksWorld::AddDoc(second, u("druhy.txt"), dtTxt);
    const auto links = World.Links(u("MAPA_Doc"));
    const auto sites = NewMapObject<TObjLinkDocSite>();
    // As a LIKE pattern, the underscore of O'Brien_1 would also match the X of O'BrienX1. An
    // unescaped name would pull in the other site's link, and the bare apostrophe would end the
    // literal.
    sites->LinkAdd(u("O'Brien_1"), TStoreWorld::Db, u("PRVNI_Doc"), QString());
    sites->LinkAdd(u("O'BrienX1"), TStoreWorld::Db, u("DRUHY_Doc"), QString());
    ASSERT_TRUE(links->WriteLinkTable(sites));
    const TGrfIdt c = Obj(3);
    ASSERT_TRUE(links->AddLink(c, {u("O'Brien_1"), one}));
    ASSERT_TRUE(links->AddLink(c, {u("O'BrienX1"), two}));
    links->Close();
    first->Close();
    second->Close();
    TShownMessages shown;
    QStringList rows;
    QString firstName, secondName;
    WhenShown([&](TBrwDocumentLink& F) {
        rows = Listed(F);
        firstName = Value(F, u("O'Brien_1"), one, "SourceName");
        secondName = Value(F, u("O'BrienX1"), two, "SourceName");
    });
    Execute(true, DocumentSiteSharedBit, AllDocumentTypes, c);
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(QLatin1Char('|')).toStdString();
    // One row for each site. A pattern matching too much would try to bring a third.
    EXPECT_EQ(rows.size(), 2) << rows.join(u(",")).toStdString();
    EXPECT_EQ(firstName, u("prvni.txt"));
    EXPECT_EQ(secondName, u("druhy.txt"));
}

TEST(DocumentLinkStatements, TheSiteNameIsALiteralOfTheCondition)
{
    const QString like = DocumentSiteLikeSql(u("X.DocSite"), u("O'Brien_1%"));
    // The apostrophe is doubled, and the underscore and the percent sign each get a backslash.
    // O'Brien_1% thus becomes 'O''Brien\_1\%' and matches only itself.
    EXPECT_EQ(like, u("X.DocSite like 'O''Brien\\_1\\%' escape '\\' ignore case"));
    // Here the site name is a value in the select list and not a pattern, so a'b needs its
    // apostrophe doubled and nothing else.
    const QString sql = DocumentLinkInsertSql(u("<B1>"), u("a'b"), u("Db"), u("T"), u("SELECT * FROM \"X\""),
                                              u("TRUE"), DocumentTypeBit(dtPicture) | DocumentTypeBit(dtPdf));
    EXPECT_TRUE(sql.startsWith(u("INSERT INTO \"<B1>\" SELECT 'a''b' as DocSite, X.DocId"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(u("FROM (SELECT * FROM \"X\") as X LEFT JOIN \"Db\".\"T\" as D ON (D.DocId=X.DocId)")))
        << sql.toStdString();
    // The mask of two types is spelled out as the list of their numbers, 1 and 4, and not as the
    // mask's own value.
    EXPECT_TRUE(sql.endsWith(u("AND(D.DocType in (1,4))"))) << sql.toStdString();
}

// ---------------------------------------------------------------- calculated columns

TEST_F(BrwDocumentLinkTest, CalculatedColumnsAskEachRowsOwnStore)
{
    // A topic number has a meaning only in the store that issued it. The archive's topic is set up
    // so that asking the own store for it would give another text.
    const int32_t topic = Archive->WriteTopic(u("Smlouvy"));
    TDocumentSiteRec head;
    ASSERT_TRUE(Archive->ReadHead(Archived, head));
    head.Topic = topic;
    head.History.UpdateUser = 3;
    ASSERT_TRUE(Archive->ModifyHead(head));
    // A link whose document is gone from the own store.
    const auto links = World.Links(u("MAPA_Doc"));
    // The link can be written without its document, which gives a row that has a key but no head
    // behind it.
    ASSERT_TRUE(links->AddLink(A, {QString(), 1234567}));
    links->Close();
    bool checked = false;
    WhenShown([&](TBrwDocumentLink& F) {
        // A row without a head is still listed, and its caption is made up from the document's
        // number.
        EXPECT_EQ(Value(F, QString(), 1234567, "Caption"), u("Neznámý dokument 1 234 567"));
        EXPECT_EQ(Value(F, QString(), Photo, "Topic"), u("Mosty"));
        // A document without a topic shows the basic topic in this column, yet its full name below
        // is the bare file name with no topic in front.
        EXPECT_EQ(Value(F, QString(), Report, "Topic"), u("Základní téma"));
        EXPECT_EQ(Value(F, u("ARCHIV_Doc"), Archived, "Topic"), u("Smlouvy"));
        // The full name takes the site in front for a foreign store. For the own store it starts
        // with the topic.
        EXPECT_EQ(Value(F, u("ARCHIV_Doc"), Archived, "FullName"), u("ARCHIV_Doc: Smlouvy\\archiv.pdf"));
        EXPECT_EQ(Value(F, QString(), Photo, "FullName"), u("Mosty\\most.jpg"));
        EXPECT_EQ(Value(F, QString(), Report, "FullName"), u("zprava.pdf"));
        EXPECT_EQ(Value(F, u("ARCHIV_Doc"), Archived, "UpdateUser"), u("Jana Nová"));
        EXPECT_EQ(Value(F, u("Sdilene"), SharedDoc, "DocType"), DocumentTypeCaptions()[dtPicture]);
        // The picture's content comes from its own store.
        const IidaTablePtr& t = F.BrowseFile();
        TidaRecordBuffer rec(t);
        t->ActivatePrimaryIndex();
        ASSERT_TRUE(t->RecordFindF({u("Sdilene"), SharedDoc}, rec.Data(), false));
        QVariant picture;
        // The picture is not a text but a stream handed over in the variant, so it is fetched here
        // directly and not through Value.
        F.StoredProcedure(rec.Data(), t->FieldIndex(u("Picture")), u("Picture"), picture);
        ASSERT_TRUE(picture.canConvert<IStreamPtr>());
        EXPECT_EQ(picture.value<IStreamPtr>()->AsMemory()->Data(), QByteArray("sdileny.jpg content"));
        // Set last, because a failed ASSERT leaves only this lambda. The check after Execute then
        // still sees that the answer did not run to its end.
        checked = true;
    });
    Execute();
    EXPECT_TRUE(checked);
}

// ---------------------------------------------------------------- a selection set

TEST_F(BrwDocumentLinkTest, ASelectionListsEachDocumentOnceWithItsObjects)
{
    TShownMessages shown;
    QStringList rows;
    QString both, one, caption;
    bool countShown = false, shareShown = false;
    WhenShown([&](TBrwDocumentLink& F) {
        rows = Listed(F);
        both = Value(F, QString(), Photo, "ObjectCount");
        one = Value(F, QString(), Second, "ObjectCount");
        caption = F.windowTitle();
        // Brings the commands up to date first, so that the visibility read next belongs to the
        // current state.
        F.UpdateControls();
        shareShown = F.mniDocumentShare->isVisible();
        const TWizardFields columns = F.Wizards();
        countShown = F.ObjectCount() == 2 && std::any_of(columns.begin(), columns.end(), [](const TWizardField& W) {
                         return W.Name == QLatin1String("ObjectCount") && W.Visible == wvShow;
                     });
    });
    TBrwDocumentLink::ExecuteSelected(Selection({A, B}), TStoreWorld::Db, u("MAPA_Doc"), QString(), true);
    ASSERT_TRUE(Shown);
    // A gives four rows, as its link into the missing site cannot be listed. B adds the second
    // picture, while its photo is there already, which makes five.
    EXPECT_EQ(rows.size(), 5) << rows.join(u(",")).toStdString();
    EXPECT_EQ(rows.count(Row(QString(), Photo)), 1);
    // The photo belongs to both of the two objects and shows the text for all of them. The second
    // picture belongs to B alone and shows that object's identification.
    EXPECT_EQ(both, u("všechny objekty"));
    EXPECT_EQ(one, GrfIdtToStr(B));
    EXPECT_TRUE(caption.startsWith(u("Dokumentace vybraných objektů - "))) << caption.toStdString();
    EXPECT_TRUE(caption.endsWith(u(" ... (2)"))) << caption.toStdString();
    EXPECT_TRUE(countShown);
    EXPECT_TRUE(shareShown);
    // The site whose table is missing is reported, and only it.
    ASSERT_EQ(shown.Texts.size(), 1) << shown.Texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown.Texts[0], u("Úložiště dokumentace Dokumenty->CHYBI_Doc nenalezeno"));
}

TEST_F(BrwDocumentLinkTest, ThreeObjectsCountTheObjectsOfADocument)
{
    QString count;
    WhenShown([&](TBrwDocumentLink& F) { count = Value(F, QString(), Photo, "ObjectCount"); });
    // Obj(9) has no links, so the photo belongs to two of three objects. That is neither one nor
    // all, and the column gives the count.
    TBrwDocumentLink::ExecuteSelected(Selection({A, B, Obj(9)}), TStoreWorld::Db, u("MAPA_Doc"), QString(), false);
    EXPECT_EQ(count, u("objekty (2)"));
}

TEST_F(BrwDocumentLinkTest, MultiSelectChecksTheGivenLinksAndAnswersTheCheckedInOrder)
{
    QStringList checked;
    // OK is clicked once the answer has run, because only a confirmed browser hands its checked
    // links back.
    WhenShown([&](TBrwDocumentLink& F) {
        checked = Listed(F, F.SelectFile());
        F.IdaBrowser->SetFocusedNode(F.IdaBrowser->GetFirst());
    }, true);
    // Goes in as the links to check and comes back as the checked ones. Document 999999 is linked
    // to neither object, so three are given and two are checked.
    TDocumentLinks links{{u("Sdilene"), SharedDoc}, {QString(), Second}, {QString(), 999999}};
    ASSERT_TRUE(TBrwDocumentLink::MultiSelect({A, B}, TStoreWorld::Db, u("MAPA_Doc"), QString(), links));
    EXPECT_EQ(checked.size(), 2);
    ASSERT_EQ(links.size(), 2);
    // The primary order: the own store (empty name) first.
    EXPECT_EQ(links[0], (TDocumentLink{QString(), Second}));
    EXPECT_EQ(links[1], (TDocumentLink{u("Sdilene"), SharedDoc}));
}

// ---------------------------------------------------------------- the state of the commands

struct TStateCase
{
    const char* Name;
    bool Editable;
    uint32_t Sites;
    bool Several;
    bool Focused;
    bool Clip;
};
void PrintTo(const TStateCase& C, std::ostream* Os) { *Os << C.Name; }

class CommandStates : public BrwDocumentLinkTest, public ::testing::WithParamInterface<TStateCase>
{
};

TEST_P(CommandStates, EveryItemFollowsItsRule)
{
    const TStateCase& c = GetParam();
    bool checked = false;
    WhenShown([&](TBrwDocumentLink& F) {
        // The clipboard is shared by the whole process, so the content of an earlier case would
        // otherwise enable pasting here.
        QGuiApplication::clipboard()->clear();
        if (c.Clip) {
            // The clipboard takes over the ownership of the data, so it is not deleted here.
            auto* m = new QMimeData;
            m->setData(TBrwDocumentLink::ClipFormat(), "x");
            QGuiApplication::clipboard()->setMimeData(m);
        }
        F.UpdateControls();
        const bool sel = F.IdaBrowser->IsSelected();
        // Makes sure the case really has the focus it claims, since nearly all the rules below
        // depend on it.
        ASSERT_EQ(sel, c.Focused);
        const bool ed = c.Editable, local = c.Sites & 1, several = c.Several;
        // The enabled state is compared only for an item that should be visible; for a hidden one
        // it makes no difference to the user.
        const auto is = [](QAction* A, bool Visible, bool Enabled, const char* Name) {
            EXPECT_EQ(A->isVisible(), Visible) << Name << " visible";
            if (Visible) {
                EXPECT_EQ(A->isEnabled(), Enabled) << Name << " enabled";
            }
        };
        is(F.mniDocumentShow, true, sel, "show");
        // A submenu's visibility and state are read from the action that stands for it in the
        // parent menu.
        is(F.mniDocumentsAdd->menuAction(), ed, ed, "add");
        is(F.mniDocumentsAddNew, local, ed && local, "new");
        is(F.mniDocumentAddUrl, local, ed && local, "url");
        is(F.mniDocumentsAddLink, local, ed && local, "link");
        is(F.mniDocumentEdit, ed, ed && sel, "edit");
        is(F.mniDocumentsDelete, ed, ed && sel, "delete");
        is(F.mniDocumentsSave, true, sel, "save");
        // Sharing a document among the objects needs more than one object, and it does not depend
        // on a focused row.
        is(F.mniDocumentShare, ed && several, ed, "share");
        is(F.mniConversionPictures->menuAction(), ed, ed && sel, "pictures");
        is(F.mniEditUrl, ed, ed && sel, "url edit");
        is(F.ConfigBtn, true, true, "config");
        is(F.ShellBtn, true, sel, "shell");
        is(F.ViewBtn, several, sel && several, "view");
        is(F.CutBtn, ed && local, ed && local && sel, "cut");
        is(F.CopyBtn, true, sel, "copy");
        // Pasting depends on the clipboard's format and not on a focused row, so it must also work
        // on an empty list.
        is(F.PasteBtn, ed && local, ed && local && c.Clip, "paste");
        checked = true;
    });
    // A selection set is opened without a mask of sites, so the cases with several objects keep
    // the value 7, which includes the own store.
    if (c.Several)
        TBrwDocumentLink::ExecuteSelected(Selection({A, B}), TStoreWorld::Db, u("MAPA_Doc"), QString(), c.Editable);
    else
        Execute(c.Editable, c.Sites, AllDocumentTypes, c.Focused ? A : Obj(8));
    EXPECT_TRUE(checked);
}

// The case without focus has links on the clipboard: paste must be enabled while cut and copy are
// not. Mask 6 leaves out the own store, which hides the commands that write into it.
INSTANTIATE_TEST_SUITE_P(States, CommandStates,
                         ::testing::Values(TStateCase{"editable_local", true, 7, false, true, false},
                                           TStateCase{"editable_local_clip", true, 7, false, true, true},
                                           TStateCase{"editable_no_focus", true, 7, false, false, true},
                                           TStateCase{"editable_not_local", true, 6, false, true, true},
                                           TStateCase{"read_only", false, 7, false, true, true},
                                           TStateCase{"selection_set", true, 7, true, true, false},
                                           TStateCase{"selection_read_only", false, 7, true, true, false}),
                         [](const auto& I) { return std::string(I.param.Name); });

TEST_F(BrwDocumentLinkTest, ArchiveAndSharedItemsFollowTheRightAndTheAccess)
{
    QStringList pelmo, sites;
    QList<bool> pelmoEnabled, siteEnabled;
    QStringList siteHints;
    // Used twice, before and after the right and the refusal are set, so all the lists are emptied
    // first.
    const auto run = [&] {
        pelmo.clear(), sites.clear(), pelmoEnabled.clear(), siteEnabled.clear(), siteHints.clear();
        WhenShown([&](TBrwDocumentLink& F) {
            for (QAction* a : F.PelmoItems)
                pelmo << a->text(), pelmoEnabled << a->isEnabled();
            for (QAction* a : F.SiteItems)
                sites << a->text(), siteEnabled << a->isEnabled(), siteHints << a->toolTip();
        });
        Execute();
    };
    run();
    // Without the right the archive's item is still there and only disabled, so the user sees that
    // the archive exists.
    EXPECT_EQ(pelmo, QStringList{u("Nový dokument archivu: ARCHIV_Doc")});
    EXPECT_EQ(pelmoEnabled, QList<bool>{false});
    // The link-site list comes in the order of its names.
    EXPECT_EQ(sites, (QStringList{u("Odkaz do sdíleného úložiště: ARCHIV_Doc"), u("Odkaz do sdíleného úložiště: Chybi"),
                                  u("Odkaz do sdíleného úložiště: Sdilene")}));
    // Index 2 is Sdilene, the last of the three names. While access is granted, the hint names the
    // database and the table behind the site.
    EXPECT_EQ(siteHints[2], u("Připojí existující dokument ze sdíleného úložište Dokumenty->SDILENE_Doc k vybraným objektům"));
    Rights->Granted << u("Tools\\Grf\\Pelmo\\Edit");
    Server->Refused = u("SDILENE_Doc");
    run();
    EXPECT_EQ(pelmoEnabled, QList<bool>{true});
    // Only the refused table's item is disabled. Chybi stays enabled although its table does not
    // exist, because the access check did not refuse it.
    EXPECT_EQ(siteEnabled, (QList<bool>{true, true, false}));
    EXPECT_EQ(siteHints[2], u("úložiště je zamčeno"));
}

// ---------------------------------------------------------------- preview, shell and the viewer

TEST_F(BrwDocumentLinkTest, TheFocusedRecordCarriesItsStoreForThePreview)
{
    TDocumentObjectRec focused;
    TIdaFullName store;
    WhenShown([&](TBrwDocumentLink& F) {
        // The grid's first row in the primary order is of the own store.
        focused = F.Focused();
        store = F.StoreNameOf(u("Sdilene"));
    });
    // The own store is left out of the mask, so whichever row gets the focus must carry a site
    // name.
    Execute(true, DocumentSiteSharedBit | DocumentSitePelmoBit);
    EXPECT_FALSE(focused.Site.isEmpty());
    EXPECT_NE(focused.Head.DocId, 0);
    EXPECT_EQ(store.TableName, u("SDILENE_Doc"));
    EXPECT_EQ(store.DatabaseName, TStoreWorld::Db);
}

TEST_F(BrwDocumentLinkTest, TheViewerShowsTheGivenDocumentsOfTheOwnStore)
{
    TBrwDocumentLink viewer;
    // Show returns at once, unlike Execute, so the viewer is driven from here without the hook.
    ASSERT_TRUE(viewer.Show(A, TStoreWorld::Db, u("MAPA_Doc"), QString()));
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.BrowseFile()->GetRecordCount(), 0);
    // Each update replaces the list instead of adding to it: two documents first, then only the
    // one given last.
    viewer.Update({Photo, Report});
    EXPECT_EQ(Listed(viewer).size(), 2);
    // This document is not linked to A at all, yet it is listed. The viewer shows the numbers it
    // is given and does not ask for links.
    viewer.Update({Second});
    EXPECT_EQ(Listed(viewer), QStringList{Row(QString(), Second)});
    viewer.Hide();
    EXPECT_FALSE(viewer.isVisible());
}

// ---------------------------------------------------------------- commands

TEST_F(BrwDocumentLinkTest, ANewWebLinkGetsItsSchemeAndCaptionAndIsLinked)
{
    // Stands in for the input dialog. Returning true means the user confirmed the text put into
    // Value.
    TBrwDocumentLink::InputText = [](const QString& Title, const QString&, QString& Value) {
        EXPECT_EQ(Title, u("Nový odkaz do internetu"));
        Value = u("www.example.cz/nehody");
        return true;
    };
    int rows = 0;
    WhenShown([&](TBrwDocumentLink& F) {
        F.mniDocumentAddUrlClick();
        rows = F.BrowseFile()->GetRecordCount();
    });
    Execute();
    // Four rows could be listed before, and the new document makes the fifth without the browser
    // being opened again.
    EXPECT_EQ(rows, 5);
    const auto links = World.Links(u("MAPA_Doc"));
    TDocumentObjectRecs docs = links->ReadDocs(A, DocumentTypeBit(dtUrl), u("*"));
    links->Close();
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs[0].Head.Caption, u("www.example.cz/nehody"));
    EXPECT_EQ(TStoreWorld::Content(Own, docs[0].Head.DocId), DocumentUrlContent(u("http://www.example.cz/nehody")));
    EXPECT_EQ(docs[0].Head.History.CreationUser, World.Admin->User);
}

TEST_F(BrwDocumentLinkTest, DeletingRemovesTheLinksAndAsksForTheLastOwnDocument)
{
    WhenShown([&](TBrwDocumentLink& F) {
        Check(F, QString(), Report);
        Check(F, u("Sdilene"), SharedDoc);
        F.mniDocumentsDeleteClick();
        // Two of the four listed rows are gone while the browser is still open, so the list
        // follows the command at once.
        EXPECT_EQ(F.BrowseFile()->GetRecordCount(), 2);
    });
    TShownMessages shown;
    Execute();
    const auto links = World.Links(u("MAPA_Doc"));
    EXPECT_FALSE(links->ExistLink(A, {QString(), Report}));
    EXPECT_FALSE(links->ExistLink(A, {u("Sdilene"), SharedDoc}));
    EXPECT_TRUE(links->ExistLink(A, {QString(), Photo}));
    links->Close();
    // Only the own store's document is asked about (the presenter says yes).
    EXPECT_EQ(shown.Texts, QStringList{u("Chcete trvale odebrat dokument (zprava.pdf)?")});
    EXPECT_FALSE(Own->Exists(Report));
    EXPECT_TRUE(Shared->Exists(SharedDoc));
    // Deleting has to reach the archive of changes too, or the step could not be followed there.
    EXPECT_FALSE(World.Changes->Rows.isEmpty());
}

TEST_F(BrwDocumentLinkTest, EditingHeadsOfTwoStoresOrOfASharedStoreIsRefused)
{
    TShownMessages shown;
    WhenShown([&](TBrwDocumentLink& F) {
        Check(F, QString(), Report);
        Check(F, u("Sdilene"), SharedDoc);
        F.mniDocumentEditClick();
        // The checked rows are cleared between the tries. Otherwise the earlier ones would still
        // count and the first refusal would come again.
        F.SelectFile()->Clear();
        Check(F, u("Sdilene"), SharedDoc);
        F.mniDocumentEditClick();
        F.SelectFile()->Clear();
        // No right was granted in this test, so the archive is refused for the right and not for
        // being a foreign store.
        Check(F, u("ARCHIV_Doc"), Archived);
        F.mniDocumentEditClick();
    });
    Execute();
    // The comparison includes the order, one message for each of the three tries, so each refusal
    // is tied to its cause.
    EXPECT_EQ(shown.Texts, (QStringList{u("Jsou vybrány dokumenty z různých úložišť!"),
                                        u("Dokumenty ve sdíleném úložišti Sdilene nelze měnit!"),
                                        u("Nemáte právo editovat archiv dokumentace!")}));
}

TEST_F(BrwDocumentLinkTest, SavingSeveralKeepsStoredNamesInsideTheFolder)
{
    TDocumentSiteRec head;
    ASSERT_TRUE(Own->ReadHead(Report, head));
    // A stored name may hold any path. With this one, plain joining would leave the chosen folder.
    head.SourceName = u("../x.pdf");
    ASSERT_TRUE(Own->ModifyHead(head));
    TempDir target;
    // The folder lies one level below the temporary one, so a file written through ../ would land
    // in a place this test can look at and that is deleted afterwards.
    const QString folder = QDir(target.path()).filePath(u("vystup"));
    ASSERT_TRUE(QDir().mkpath(folder));
    TBrwDocumentLink::ChooseFolder = [&](const QString&, QString& Folder) {
        Folder = folder;
        return true;
    };
    WhenShown([&](TBrwDocumentLink& F) {
        // Two documents are checked, so the command asks for a folder and not for a single file
        // name.
        Check(F, QString(), Report);
        Check(F, QString(), Photo);
        F.mniDocumentsSaveClick();
    });
    Execute();
    // Only the last part of the stored name is used: ../x.pdf is saved as x.pdf inside the folder.
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(u("x.pdf"))));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(u("most.jpg"))));
    EXPECT_FALSE(QFile::exists(QDir(target.path()).filePath(u("x.pdf"))));
}

TEST_F(BrwDocumentLinkTest, CopiedLinksPastedToAnotherObjectLinkTheSameDocuments)
{
    WhenShown([&](TBrwDocumentLink& F) {
        Check(F, QString(), Report);
        Check(F, u("Sdilene"), SharedDoc);
        F.CopyBtnClick();
    });
    Execute();
    // The links must still be on the clipboard after the browser they were copied in is gone, as
    // they are pasted in another one.
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(TBrwDocumentLink::ClipFormat()));
    // Has to be set before the second browser pastes, since the command follows this setting.
    World.Cfg->Doc.PasteLink = gcsOverwriteAll;
    int rows = 0;
    WhenShown([&](TBrwDocumentLink& F) {
        F.PasteBtnClick();
        rows = F.BrowseFile()->GetRecordCount();
    });
    const TGrfIdt c = Obj(5);
    Execute(true, 7, AllDocumentTypes, c);
    const auto links = World.Links(u("MAPA_Doc"));
    EXPECT_TRUE(links->ExistLink(c, {QString(), Report}));
    EXPECT_TRUE(links->ExistLink(c, {u("Sdilene"), SharedDoc}));
    links->Close();
    // Obj(5) had no links, so the two rows are exactly the pasted ones.
    EXPECT_EQ(rows, 2);
    // The own store still has the three documents of the fixture. Pasting linked the report again
    // and did not store a second copy.
    EXPECT_EQ(TStoreWorld::Heads(Own).size(), 3);
}

TEST_F(BrwDocumentLinkTest, DroppedFilesAreLoadedWholeAndLinked)
{
    TempDir dir;
    // A path of 300 characters: folders of 40 characters each, then a file
    // name of what is left, whatever the length of the temporary folder.
    QString path = dir.path();
    // Each pass adds 41 characters, so the folder ends between 250 and 290 characters when the
    // temporary path is shorter than 250. That leaves room for a slash and a file name.
    while (path.size() < 250)
        path += QLatin1Char('/') + QString(40, u'a');
    ASSERT_TRUE(QDir().mkpath(path));
    QString file = path + QLatin1Char('/');
    // The name fills up what is left. With a folder of 290 characters and the slash there are 291,
    // so 5 letters and the 4 of .txt make 300.
    file += QString(300 - file.size() - 4, u'b') + u(".txt");
    ASSERT_EQ(file.size(), 300);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("obsah");
    // Closed before the drop, so that the content is written out when the browser reads the file.
    f.close();
    WhenShown([&](TBrwDocumentLink& F) { F.DropFiles({file}); });
    Execute();
    const auto links = World.Links(u("MAPA_Doc"));
    const TDocumentObjectRecs docs = links->ReadDocs(A, DocumentTypeBit(dtTxt), u("*"));
    links->Close();
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(TStoreWorld::Content(Own, docs[0].Head.DocId), QByteArray("obsah"));
}

// Notes the objects of each step as the commands record them.
class TObjInfoArchive : public TChangesArchive
{
public:
    QStringList Captions, Objects;
    int Ended = 0;
    void MemoryBegin(const QString& Caption, const QStringList& Databases, uint32_t User, TDateTime Start) override
    {
        Captions << Caption;
        // Passed on to the base class, so the step is really recorded and only noted here on the
        // side.
        TChangesArchive::MemoryBegin(Caption, Databases, User, Start);
    }
    void MemoryEnd() override
    {
        ++Ended;
        TChangesArchive::MemoryEnd();
    }
    void MemoryObjInfo(const QString& DatabaseName, const QString& ObjectName, const TMapRectF&) override
    {
        // Noted one entry for each call, without merging, so an object reported twice shows up as
        // two entries.
        Objects << DatabaseName + QLatin1Char('|') + ObjectName;
    }
};

TEST_F(BrwDocumentLinkTest, NewDocumentsAreLoadedIntoTheOwnStoreAndLinkedOnceInOneStep)
{
    const auto steps = std::make_shared<TObjInfoArchive>();
    // Takes the place of the world's own archive for this test, and has to be set before the
    // command begins its step.
    Map->SetArchive(steps);
    TempDir dir;
    const QString file = QDir(dir.path()).filePath(u("mapa.txt"));
    {
        // The inner block ends the file's life, which closes it and writes its content before the
        // browser loads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("obsah mapy");
    }
    QString title;
    TBrwDocumentLink::ChooseFiles = [&](const QString& Title, const QString&, QStringList& Files) {
        title = Title;
        Files = {file};
        return true;
    };
    int rows = 0;
    WhenShown([&](TBrwDocumentLink& F) {
        F.mniDocumentsAddClick();
        rows = F.BrowseFile()->GetRecordCount();
    });
    Execute();
    EXPECT_EQ(title, u("Připojit dokumenty"));
    EXPECT_EQ(rows, 5);
    const auto links = World.Links(u("MAPA_Doc"));
    const TDocumentObjectRecs docs = links->ReadDocs(A, DocumentTypeBit(dtTxt), u("*"));
    links->Close();
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs[0].Site, QString());
    EXPECT_EQ(docs[0].Head.SourceName, u("mapa.txt"));
    // Without the dialog the head comes in empty: no caption, no topic.
    EXPECT_EQ(docs[0].Head.Topic, 0);
    // One caption and one end belong together: the loading and the linking are a single step, so
    // they can be undone only as a whole.
    EXPECT_EQ(steps->Captions, QStringList{u("přidání nových dokumentů k objektu")});
    EXPECT_EQ(steps->Ended, 1);
    // The one object documented here, recorded once.
    EXPECT_EQ(steps->Objects.size(), 1);
    EXPECT_TRUE(steps->Objects[0].startsWith(TStoreWorld::Db + QLatin1Char('|')));
}

TEST_F(BrwDocumentLinkTest, ANewArchiveDocumentAddsTheSiteOnceAndLinksUnderTheTablesName)
{
    Rights->Granted << u("Tools\\Grf\\Pelmo\\Edit");
    // A list without the archive table: the command adds its row.
    {
        // Only the list of sites is replaced. The links of A stay, including those whose site is
        // no longer listed.
        const auto links = World.Links(u("MAPA_Doc"));
        const auto sites = NewMapObject<TObjLinkDocSite>();
        sites->LinkAdd(u("Sdilene"), TStoreWorld::Db, u("SDILENE_Doc"), QString());
        ASSERT_TRUE(links->WriteLinkTable(sites));
        links->Close();
    }
    TempDir dir;
    const QString file = QDir(dir.path()).filePath(u("smlouva.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("smlouva");
    }
    TBrwDocumentLink::ChooseFiles = [&](const QString&, const QString&, QStringList& Files) {
        Files = {file};
        return true;
    };
    QStringList siteItems;
    WhenShown([&](TBrwDocumentLink& F) {
        // Guards the index 0 used next, which counts in this list of archive tables.
        ASSERT_EQ(F.PelmoTables(), QStringList{u("ARCHIV_Doc")});
        F.mniDocumentsAddPelmo(0);
        // Read after the command, because the new site must appear among the items without the
        // browser being opened again.
        for (QAction* a : F.SiteItems)
            siteItems << a->text();
    });
    Execute();
    EXPECT_TRUE(siteItems.contains(u("Odkaz do sdíleného úložiště: ARCHIV_Doc"))) << siteItems.join(QLatin1Char('|')).toStdString();
    const auto links = World.Links(u("MAPA_Doc"));
    const std::shared_ptr<IObjLinkTable> sites = links->ReadLinkTable();
    ASSERT_TRUE(sites);
    EXPECT_EQ(sites->LinkIndex(u("ARCHIV_Doc")) >= 0, true);
    // The added row must lead to the archive's database and not to that of the own store, or the
    // new link could not be followed.
    EXPECT_EQ(sites->Link(u("ARCHIV_Doc")).DatabaseName, cArchiveDb);
    const TDocumentObjectRecs docs = links->ReadDocs(A, DocumentTypeBit(dtTxt), u("*"));
    links->Close();
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs[0].Site, u("ARCHIV_Doc"));
    // The number belongs to the archive's numbering, so the content is read from there; the own
    // store may not have it.
    EXPECT_EQ(TStoreWorld::Content(Archive, int32_t(docs[0].Id)), QByteArray("smlouva"));
}

TEST_F(BrwDocumentLinkTest, ExistingDocumentsOfASiteAreLinkedAsChosenAndAnUnknownSiteIsReported)
{
    // Checks the store it is asked to choose from and answers with a document that A is not linked
    // to yet.
    TBrwDocumentLink::ChooseSiteDocs = [&](const QString&, const QString& Database, const QString& Table,
                                           const QString&, QList<int32_t>& Docs, TDocumentTypesMask) {
        EXPECT_EQ(Database, TStoreWorld::Db);
        EXPECT_EQ(Table, u("MAPA_Doc"));
        Docs = {Second};
        return true;
    };
    // The index -1 means the own store and not a row of the site list, which is why the hook
    // expects MAPA_Doc.
    WhenShown([&](TBrwDocumentLink& F) { F.mniDocumentsAddLinkClick(-1); });
    Execute();
    const auto links = World.Links(u("MAPA_Doc"));
    EXPECT_TRUE(links->ExistLink(A, {QString(), Second}));
    links->Close();
}

TEST_F(BrwDocumentLinkTest, AWebLinkThatCannotBeWrittenShowsTheStoresErrorAndLeavesNoLink)
{
    TBrwDocumentLink::InputText = [](const QString&, const QString&, QString& Value) {
        Value = u("http://x.cz");
        return true;
    };
    TDocumentSiteFile::AfterOldDocRemoved = nullptr;
    TShownMessages shown;
    int before = -1, after = -1;
    WhenShown([&](TBrwDocumentLink& F) {
        before = F.BrowseFile()->GetRecordCount();
        // The store's head table taken away under the command.
        F.SiteFile()->Close();
        World.Ida->TableDelete(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"));
        F.mniDocumentAddUrlClick();
        after = F.BrowseFile()->GetRecordCount();
    });
    Execute();
    // The list must not show a row for a document that was never stored.
    EXPECT_EQ(before, after);
    // One failure gives one message; a second one would mean that the command went on to the link
    // after the store had failed.
    EXPECT_EQ(shown.Texts.size(), 1) << shown.Texts.join(QLatin1Char('|')).toStdString();
}

// ---------------------------------------------------------------- settings

TEST_F(BrwDocumentLinkTest, FileTypeIndexAndPreviewVisibleAreKept)
{
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    {
        TBrwDocumentLink f;
        // Nothing has been stored under this section yet, so these are the defaults: file type 1
        // and a visible preview.
        f.LoadConfiguration(cfg, u("Brw"));
        EXPECT_EQ(f.FileTypeIndex(), 1);
        EXPECT_TRUE(f.PreviewVisible());
        f.mniShowPrevirew->setChecked(false);
        f.SaveConfiguration(cfg, u("Brw"));
    }
    // Written over the value just saved, because the file type has no setter used here. The second
    // browser must take both settings from the storage.
    cfg->WriteInteger(u("Brw"), u("FileTypeIndex"), 3);
    TBrwDocumentLink g;
    g.LoadConfiguration(cfg, u("Brw"));
    EXPECT_EQ(g.FileTypeIndex(), 3);
    EXPECT_FALSE(g.PreviewVisible());
}

TEST_F(BrwDocumentLinkTest, TheClassNameOpensTheBrowserWithItsParameters)
{
    // Puts the real browser behind the class name; without it the calls below would find no
    // creator and return false.
    TBrwDocumentLink::Register();
    QString caption;
    WhenShown([&](TBrwDocumentLink& F) { caption = F.windowTitle(); });
    // The order differs from the browser's own Execute: the sites and types come before the layer
    // type, and the table name is last.
    EXPECT_TRUE(ExecuteBrwDocumentLink(A, TStoreWorld::Db, 7, AllDocumentTypes, ltGrf, false, QString(), u("MAPA_Doc")));
    EXPECT_TRUE(Shown);
    // Cleared by hand, so that the second check proves the second opening and not the first.
    Shown = false;
    EXPECT_TRUE(ExecuteBrwDocumentLinkSelected(Selection({A, B}), TStoreWorld::Db, u("MAPA_Doc"), QString(), false));
    EXPECT_TRUE(Shown);
    // The hook overwrote the caption at each opening, so this is the one of the selection, which
    // ends with its count of two objects.
    EXPECT_TRUE(caption.endsWith(u(" ... (2)")));
}

} // namespace

} // namespace brwdocumentlinktest
