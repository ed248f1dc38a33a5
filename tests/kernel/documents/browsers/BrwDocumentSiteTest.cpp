// The document site browser offscreen over real stores: its captions, the
// enabling rules of its commands, the paste command following the
// clipboard, the calculated columns, the selection routines, the
// documentation archive's items, the class methods' answers and the
// settings kept.
#include "../store/LinksWorld.h"
#include "../store/StoreWorld.h"

#include "kernel/base/gui/Clipboard.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/documents/browsers/BrwDocumentSite.h"
#include "kernel/documents/browsers/FrmDocument.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/documents/store/PelmoInfoFile.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "support/ShownMessages.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <ostream>

namespace brwdocumentsitetest {

namespace {

using namespace karbo::test;
using namespace karbo::test::store;

// The server client that names the graphic-file layer's database and the
// archive's, and refuses one archive store.
class TSiteServer : public TPartServer
{
public:
    // Names the database that the graphic-file layer works on. CaptionsNameTheModeAndTheLocation
    // sets it to the store's own database to get a caption without the database name.
    QString GrfDb;
    QString PelmoDb;
    QString Refused;
    QString GetDbProxy(TLayerType) override { return GrfDb; }
    QString GetAppModuleProxy(TAppModule) override { return PelmoDb; }
    bool SyncTableAccess(const QString&, const QString& TableName, bool, QString& Msg) override
    {
        // The refusal concerns one table name and carries its reason out through Msg, so a test
        // can follow that text as far as the hint of a menu item.
        if (TableName == Refused) {
            Msg = u("úložiště je zamčeno");
            return false;
        }
        return true;
    }
};

// Gives each test a fresh store with one named topic and three documents, and drives the browser
// through its static OnShown hook. A test first sets the hook with WhenShown and then calls one of
// the browser's static routines, which runs the hook while the window is shown.
class BrwDocumentSiteTest : public ::testing::Test
{
protected:
    BrwDocumentSiteTest() : Server(std::make_shared<TSiteServer>())
    {
        // The archive test depends on this name: info rows written for the same application appear
        // in the menu, and a row written for another one does not.
        Server->AppName = u("Karbolinex");
        Map->SetAsc(Server);
        Store = World.Open();
        Topic = Store->WriteTopic(u("Mosty"));
        // Documents 11 and 12 are pictures and 13 is a PDF. Document 12 lies in Mosty, while 11
        // and 13 have topic 0, the base topic. Later expectations such as {11, 13} for the root
        // alone or one row for the PDF filter follow from this layout.
        for (int32_t id : {11, 12, 13}) {
            TDocumentSiteRec h = TStoreWorld::Head(id, id == 13 ? dtPdf : dtPicture, u("d%1.jpg").arg(id));
            h.Topic = id == 12 ? Topic : 0;
            // User 3 gets a name just below in the administration double, so the calculated user
            // columns have a name to show for this number.
            h.History.CreationUser = 3;
            EXPECT_EQ(Store->WriteDoc(h, NewMemoryIStream("obsah"), pmNone, QString()), lrOK);
        }
        World.Admin->UserNames.insert(3, u("Jana Nová"));
    }
    // OnShown is static and outlives the fixture, while the lambda stored in it holds this.
    // Clearing it keeps a later browser from calling into a destroyed test object.
    ~BrwDocumentSiteTest() override { TBrwDocumentSite::OnShown = nullptr; }

    // Runs Answer inside the shown browser, then closes it.
    void WhenShown(const std::function<void(TBrwDocumentSite&)>& Answer, bool Confirm = false)
    {
        // The lambda holds its own copies of Answer and Confirm because it runs after WhenShown
        // has returned. It stays set until it is replaced, so one WhenShown serves several
        // openings in the same test.
        TBrwDocumentSite::OnShown = [this, Answer, Confirm](TBrwDocumentSite& F) {
            Shown = true;
            Answer(F);
            // Closing the window is what lets the opening routine return. OK is pressed only on
            // request and only when the browser has that button; otherwise the window is rejected,
            // which is how the tests that merely look at it end.
            if (Confirm && F.OkBtn)
                F.OkBtn->click();
            else
                F.reject();
        };
    }

    TStoreWorld World;
    std::shared_ptr<TSiteServer> Server;
    IDocumentSiteFilePtr Store;
    // The code of Mosty given by the store, used instead of a fixed number when a test looks for
    // the topic or its node.
    int32_t Topic = 0;
    // Set by the hook, so a test can tell that a browser really appeared. Expectations placed
    // inside the hook say nothing if it never ran.
    bool Shown = false;
};

// ---------------------------------------------------------------- captions

TEST_F(BrwDocumentSiteTest, CaptionsNameTheModeAndTheLocation)
{
    QString caption;
    // The hook overwrites caption at each of the four openings below, so each expectation sees the
    // window opened just before it.
    WhenShown([&](TBrwDocumentSite& F) { caption = F.windowTitle(); });
    TBrwDocumentSite::Execute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), true, nullptr, nullptr);
    EXPECT_TRUE(Shown);
    EXPECT_EQ(caption, u("Editace úložiště dokumentace - Dokumenty -> MAPA_Doc"));

    // Once the graphic-file layer's database is the store's own, the caption drops the database
    // part: "Dokumenty -> MAPA_Doc" becomes "MAPA_Doc".
    Server->GrfDb = TStoreWorld::Db;
    TBrwDocumentSite::Execute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), false, nullptr, nullptr);
    EXPECT_EQ(caption, u("Prohlížení úložiště dokumentace - MAPA_Doc"));

    int32_t doc = 11;
    // The mask holds one bit per document type, at the position of the type's number. With only
    // some bits set the caption lists the plural names of those types in brackets.
    TBrwDocumentSite::Select(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), doc,
                             TDocumentTypesMask((1u << dtPicture) | (1u << dtPdf)));
    EXPECT_EQ(caption, u("Výběr dokumentu - MAPA_Doc (") + DocumentTypePluralCaptions()[dtPicture] + u(", ") +
                           DocumentTypePluralCaptions()[dtPdf] + u(")"));
    QList<int32_t> docs;
    // Shifting 1 by DocumentTypeCount and subtracting 1 sets the bit of every type. Such a mask
    // restricts nothing, and the caption then has no list of types.
    TBrwDocumentSite::MultiSelect(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), docs,
                                  TDocumentTypesMask((1u << DocumentTypeCount) - 1));
    EXPECT_EQ(caption, u("Výběr dokumentů - MAPA_Doc"));
}

TEST_F(BrwDocumentSiteTest, ATypeSubsetShowsOnlyThoseTypes)
{
    // Starts at a count no table can have, so the test fails if the browser was never shown. Of
    // the three documents only 13 is a PDF, hence the expected single row.
    int rows = -1;
    QString filter;
    WhenShown([&](TBrwDocumentSite& F) {
        rows = F.BrowseFile()->GetRecordCount();
    });
    int32_t doc = 0;
    TBrwDocumentSite::Select(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), doc,
                             TDocumentTypesMask(1u << dtPdf));
    EXPECT_EQ(rows, 1);
}

// ---------------------------------------------------------------- enabling rules

struct TRuleCase
{
    // One state of the browser: whether it may edit, whether it was opened to choose a document,
    // whether the store has a document to focus, and whether the topic panel is shown. The
    // expected state of the commands is computed from these four flags.
    const char* Name;
    bool Editable;
    bool Selecting;
    bool Record;
    bool TopicPanel;
};
void PrintTo(const TRuleCase& C, std::ostream* Os) { *Os << C.Name; }

class EnablingRules : public BrwDocumentSiteTest, public ::testing::WithParamInterface<TRuleCase>
{
};

TEST_P(EnablingRules, EveryItemFollowsItsRule)
{
    const TRuleCase& c = GetParam();
    // The documents are deleted before the browser opens, so it starts on an empty table and
    // HasRecord has to answer false.
    if (!c.Record)
        Store->DeleteDocs({11, 12, 13}, pmNone, QString());
    bool checked = false;
    WhenShown([&](TBrwDocumentSite& F) {
        if (!c.TopicPanel) {
            // In Qt, setChecked does not emit triggered, so the click handler is called by hand to
            // make the panel follow the new state.
            F.mniShowTopic->setChecked(false);
            F.mniShowTopicClick();
        }
        F.UpdateControls();
        checked = true;
        const bool record = F.HasRecord();
        EXPECT_EQ(record, c.Record);
        const bool sel = c.Selecting;
        const bool ed = c.Editable;
        // The enabled state is compared only for a visible item. A rule may therefore pass any
        // value for a hidden one, as mniDocumentEdit does while selecting.
        const auto is = [](QAction* A, bool Visible, bool Enabled, const char* Name) {
            EXPECT_EQ(A->isVisible(), Visible) << Name << " visible";
            if (Visible) {
                EXPECT_EQ(A->isEnabled(), Enabled) << Name << " enabled";
            }
        };
        is(F.mniDocumentsIn->menuAction(), !sel, ed, "mniDocumentsIn");
        is(F.mniDocumentsLoad, true, ed, "mniDocumentsLoad");
        is(F.mniDocumentAddUrl, true, ed, "mniDocumentAddUrl");
        is(F.mniDocumentsOut->menuAction(), !sel, ed, "mniDocumentsOut");
        is(F.mniDocumentsSave, true, ed, "mniDocumentsSave");
        is(F.mniDocumentShow, true, record, "mniDocumentShow");
        is(F.mniDocumentEdit, !sel, ed && record, "mniDocumentEdit");
        is(F.mniDocumentsDelete, !sel, ed && record, "mniDocumentsDelete");
        is(F.mniConversionPictures->menuAction(), !sel, ed && record, "mniConversionPictures");
        is(F.mniEditUrl, !sel, ed && record, "mniEditUrl");
        is(F.mniDocumentsCut, ed && !sel, ed && record, "mniDocumentsCut");
        is(F.mniDocumentsCopy, !sel, record, "mniDocumentsCopy");
        // Only the visibility is compared here, because the enabled state also depends on what the
        // clipboard holds at the moment. PasteFollowsTheClipboard covers that part.
        EXPECT_EQ(F.mniDocumentsPaste->isVisible(), ed && !sel);
        is(F.mniCrossTest, ed, true, "mniCrossTest");
        EXPECT_EQ(F.ShellBtn->isEnabled(), record);
        EXPECT_EQ(F.TopicInsertMnu->isEnabled(), ed && c.TopicPanel);
        EXPECT_EQ(F.TopicEditMnu->isEnabled(), ed && c.TopicPanel);
        // The base topic, focused on opening, is never deleted.
        EXPECT_EQ(F.TopicDeleteMnu->isEnabled(),
                  ed && c.TopicPanel && F.TopicTree->FocusedNode() != F.TopicTree->GetFirst());
        EXPECT_EQ(F.TopicDescendntsMnu->isEnabled(), c.TopicPanel);
        EXPECT_EQ(F.TopicPnl->isVisible(), c.TopicPanel);
        // Without a link file the link commands are hidden; the archive's
        // items also need archive tables (there are none here).
        const bool links = F.mniObjectsReport->isVisible();
        // Whether the link commands are present is taken from the browser itself. If the report
        // item is shown, it must follow the record; if it is hidden, there is nothing more to
        // compare.
        if (links) {
            EXPECT_EQ(F.mniObjectsReport->isEnabled(), record);
        }
        EXPECT_FALSE(F.mniObjectsView->isVisible()); // no OnGetObject given
        EXPECT_FALSE(F.mniMoveToPelmo->menuAction()->isVisible());
    });
    // Selecting goes through Select, which is given no editing flag, so the selecting cases have
    // Editable false. The other cases pass their flag to Execute.
    if (c.Selecting) {
        int32_t doc = 0;
        TBrwDocumentSite::Select(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), doc,
                                 TDocumentTypesMask((1u << DocumentTypeCount) - 1));
    } else {
        TBrwDocumentSite::Execute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), c.Editable,
                                  nullptr, nullptr);
    }
    // The expectations above sit in the hook, so this is the proof that they were evaluated at
    // all.
    EXPECT_TRUE(checked);
}

// Each flag is varied against a record and an empty store where that matters. The last case
// repeats the first with the panel hidden, so any difference in the topic commands comes from the
// panel alone.
INSTANTIATE_TEST_SUITE_P(
    Rules, EnablingRules,
    ::testing::Values(TRuleCase{"editable_record", true, false, true, true},
                      TRuleCase{"editable_no_record", true, false, false, true},
                      TRuleCase{"read_only_record", false, false, true, true},
                      TRuleCase{"read_only_no_record", false, false, false, true},
                      TRuleCase{"selecting_record", false, true, true, true},
                      TRuleCase{"selecting_no_record", false, true, false, true},
                      TRuleCase{"editable_topics_hidden", true, false, true, false}),
    [](const auto& I) { return std::string(I.param.Name); });

// ---------------------------------------------------------------- the clipboard

struct TClipCase
{
    const char* Name;
    // A factory rather than a ready object, because QClipboard::setMimeData takes ownership of
    // what it is given. Each run therefore has to create its own QMimeData.
    std::function<QMimeData*()> Make;
    bool Accepted;
};
void PrintTo(const TClipCase& C, std::ostream* Os) { *Os << C.Name; }

class PasteFollowsTheClipboard : public BrwDocumentSiteTest, public ::testing::WithParamInterface<TClipCase>
{
};

TEST_P(PasteFollowsTheClipboard, AfterTheApplicationBecomesActiveAgain)
{
    // before starts as true although false is expected, so the test also fails when the hook did
    // not run.
    bool before = true, after = false;
    WhenShown([&](TBrwDocumentSite& F) {
        // The commands are refreshed over an empty clipboard first. This gives a known disabled
        // state, so an enabled command later can only come from the new content.
        QGuiApplication::clipboard()->clear();
        F.UpdateControls();
        before = F.mniDocumentsPaste->isEnabled();
        QGuiApplication::clipboard()->setMimeData(GetParam().Make());
        // Emits by name the signal Qt sends when the application is activated, with no window
        // system needed. UpdateControls is deliberately not called after the clipboard changed, so
        // the paste command can become enabled only through the browser's reaction to this signal.
        QMetaObject::invokeMethod(qApp, "applicationStateChanged", Q_ARG(Qt::ApplicationState, Qt::ApplicationActive));
        after = F.mniDocumentsPaste->isEnabled();
    });
    TBrwDocumentSite::Execute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), true, nullptr, nullptr);
    EXPECT_FALSE(before);
    EXPECT_EQ(after, GetParam().Accepted);
}

// The first two cases are recognised by their format alone, since their data is just "x". The last
// two are both plain text and differ in content: a web address is accepted, an ordinary word is
// not.
INSTANTIATE_TEST_SUITE_P(
    Clipboard, PasteFollowsTheClipboard,
    ::testing::Values(
        TClipCase{"documents", [] {
                      auto* m = new QMimeData;
                      m->setData(TBrwDocumentSite::ClipFormat(), "x");
                      return m;
                  }, true},
        TClipCase{"document_links", [] {
                      auto* m = new QMimeData;
                      m->setData(RegisterClipboardFormat(cDocumentLinksClipFormat), "x");
                      return m;
                  }, true},
        TClipCase{"files", [] {
                      auto* m = new QMimeData;
                      m->setUrls({QUrl::fromLocalFile(u("/tmp/foto.jpg"))});
                      return m;
                  }, true},
        TClipCase{"web_address", [] {
                      auto* m = new QMimeData;
                      m->setText(u("http://www.example.cz/"));
                      return m;
                  }, true},
        TClipCase{"plain_text", [] {
                      auto* m = new QMimeData;
                      m->setText(u("nehoda"));
                      return m;
                  }, false}),
    [](const auto& I) { return std::string(I.param.Name); });

// ---------------------------------------------------------------- calculated columns

TEST_F(BrwDocumentSiteTest, CalculatedColumns)
{
    bool checked = false;
    WhenShown([&](TBrwDocumentSite& F) {
        const IidaTablePtr& t = F.BrowseFile();
        TidaRecordBuffer rec(t);
        t->ActivatePrimaryIndex();
        // A failed ASSERT leaves only this lambda, not the test. The flag checked then stays false
        // and the expectation after Execute reports the failure.
        ASSERT_TRUE(t->RecordFindF({12}, rec.Data(), false));
        // Passes Stored in as the raw field value and returns what StoredProcedure made of it
        // through the same reference. The record in the buffer is document 12 in each call, so a
        // column worked out from other fields, such as FullName, describes that document.
        const auto value = [&](const char* Field, const QVariant& Stored) {
            QVariant v = Stored;
            F.StoredProcedure(rec.Data(), t->FieldIndex(u(Field)), u(Field), v);
            return v;
        };
        EXPECT_EQ(value("Topic", 0).toString(), u("Základní téma"));
        EXPECT_EQ(value("Topic", Topic).toString(), u("Mosty"));
        EXPECT_EQ(value("topic", 999).toString(), u("???"));
        EXPECT_EQ(value("DocType", int(dtPdf)).toString(), DocumentTypeCaptions()[dtPdf]);
        // The stored number may be larger than the type by 128 and still has to give the caption
        // of the type itself.
        EXPECT_EQ(value("DocType", int(dtPdf) + 128).toString(), DocumentTypeCaptions()[dtPdf]);
        EXPECT_EQ(value("DocType", int(dtUnknown)).toString(), u("Nepodporovaný dokument"));
        EXPECT_EQ(value("CreationUser", 3).toString(), u("Jana Nová"));
        EXPECT_EQ(value("UpdateUser", 3).toString(), u("Jana Nová"));
        // The column stores nothing. Its value is the topic path of document 12, a backslash and
        // its source name: "Mosty" and "d12.jpg" give "Mosty\d12.jpg".
        EXPECT_EQ(value("FullName", QVariant()).toString(), u("Mosty\\d12.jpg"));
        // The picture column hands over a stream inside the variant. It is checked for the type
        // first, and then its bytes must be the content the fixture wrote for document 12.
        const QVariant picture = value("Picture", QVariant());
        ASSERT_TRUE(picture.canConvert<IStreamPtr>());
        EXPECT_EQ(picture.value<IStreamPtr>()->AsMemory()->Data(), QByteArray("obsah"));
        checked = true;
    });
    TBrwDocumentSite::Execute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), true, nullptr, nullptr);
    EXPECT_TRUE(checked);
}

TEST_F(BrwDocumentSiteTest, TheObjectCountComesFromTheStoresOwnLinkTable)
{
    // Stays in scope to the end of the test, so it covers both the writing of the links and the
    // browser that counts them.
    const TInstalledLinks installed;
    TIdaError error;
    const auto links = TDocumentStoreLinks::Open(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), true, error);
    ASSERT_TRUE(links);
    // Objects 1 and 2 are linked to document 12 and object 2 also to 13. Counting per document
    // gives 2 for 12, 1 for 13 and 0 for 11, which has no link; a count of distinct objects in the
    // whole table would give 2 everywhere.
    ASSERT_TRUE(links->AddLink(Obj(1), {QString(), 12}));
    ASSERT_TRUE(links->AddLink(Obj(2), {QString(), 12}));
    ASSERT_TRUE(links->AddLink(Obj(2), {QString(), 13}));
    // The link file is closed before the browser opens the same store, so the counts are read by
    // the browser's own access and not through this one.
    links->Close();
    QMap<int, int> counts;
    WhenShown([&](TBrwDocumentSite& F) {
        const IidaTablePtr& t = F.BrowseFile();
        TidaRecordBuffer rec(t);
        t->ActivatePrimaryIndex();
        for (int32_t id : {11, 12, 13}) {
            ASSERT_TRUE(t->RecordFindF({id}, rec.Data(), false));
            QVariant v;
            F.StoredProcedure(rec.Data(), t->FieldIndex(u("ObjectCount")), u("ObjectCount"), v);
            counts.insert(id, v.toInt());
        }
    });
    TBrwDocumentSite::Execute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), true, nullptr, nullptr);
    EXPECT_EQ(counts, (QMap<int, int>{{11, 0}, {12, 2}, {13, 1}}));
}

// ---------------------------------------------------------------- selection routines

TEST_F(BrwDocumentSiteTest, MultiExecuteMarksTheGivenDocumentsAndReturnsTheMarked)
{
    QList<int32_t> read;
    int answer = -1;
    WhenShown([&](TBrwDocumentSite& F) {
        // Three numbers are passed in, but 999 is not in the store and gets no mark, so two
        // remain.
        EXPECT_EQ(F.SelectFile()->GetRecordCount(), 2);
        // ReadSelect calls back once for each marked head and answers how the reading ended: 0
        // when it got through, 1 after an interruption and 2 after an exception, as the tests
        // below show.
        answer = F.ReadSelect(pmProgress, u("Čtení"), [&](const TDocumentSiteRec& H) { read << H.DocId; });
    });
    // The list works in both directions: it gives the documents to mark and comes back holding the
    // marked ones. The hook closes the window with reject and the list is rewritten even so,
    // losing 999.
    QList<int32_t> docs{13, 11, 999};
    TBrwDocumentSite::MultiExecute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), docs, true,
                                   nullptr, nullptr);
    EXPECT_EQ(answer, 0);
    // Both lists are sorted before comparing, so the test does not depend on the order in which
    // the marks are read.
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, (QList<int32_t>{11, 13}));
    std::sort(docs.begin(), docs.end());
    EXPECT_EQ(docs, (QList<int32_t>{11, 13}));
}

TEST_F(BrwDocumentSiteTest, ReadSelectWithoutMarksGivesTheFocusedHeadAndOneAfterAnAbort)
{
    QList<int32_t> focused;
    int aborted = -1;
    WhenShown([&](TBrwDocumentSite& F) {
        // Nothing is marked yet, so the callback gets the single focused head. Which of the three
        // it is depends on the opening order, and the test leaves that open.
        F.ReadSelect(pmNone, QString(), [&](const TDocumentSiteRec& H) { focused << H.DocId; });
        F.FillSelection({11, 12, 13});
        // The progress double interrupts at its first step. With three documents marked the
        // callback still runs once, so the interruption takes effect after a document was handled
        // and before the next one.
        World.Progress->InterruptAt = 1;
        int calls = 0;
        aborted = F.ReadSelect(pmProgress, u("Čtení"), [&](const TDocumentSiteRec&) { ++calls; });
        EXPECT_EQ(calls, 1);
    });
    TBrwDocumentSite::Execute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), true, nullptr, nullptr);
    ASSERT_EQ(focused.size(), 1);
    EXPECT_TRUE(QList<int32_t>({11, 12, 13}).contains(focused[0]));
    EXPECT_EQ(aborted, 1);
}

TEST_F(BrwDocumentSiteTest, ReadSelectAnswersTwoAfterAnException)
{
    int answer = -1;
    WhenShown([&](TBrwDocumentSite& F) {
        F.FillSelection({11});
        // The exception must not leave ReadSelect. It is turned into the answer 2, and the line
        // after the call in the caller is still reached.
        answer = F.ReadSelect(pmNone, QString(), [](const TDocumentSiteRec&) { throw Exception(u("porucha")); });
    });
    TBrwDocumentSite::Execute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), true, nullptr, nullptr);
    EXPECT_EQ(answer, 2);
}

TEST_F(BrwDocumentSiteTest, MultiSelectAnswersTheMarkedNumbers)
{
    // The second argument presses OK, which is needed here: the marks are returned together with
    // the answer true.
    WhenShown([&](TBrwDocumentSite& F) { F.FillSelection({12}); }, true);
    QList<int32_t> docs;
    EXPECT_TRUE(TBrwDocumentSite::MultiSelect(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), docs,
                                              TDocumentTypesMask((1u << DocumentTypeCount) - 1)));
    EXPECT_EQ(docs, QList<int32_t>{12});
}

TEST_F(BrwDocumentSiteTest, SelectAnswersTheChosenNumber)
{
    int32_t focused = 0;
    WhenShown([&](TBrwDocumentSite& F) { focused = F.Focused().DocId; }, true);
    // The number passed in decides which record is focused on opening. OK then returns the focused
    // document, so an untouched browser gives back the same 12.
    int32_t doc = 12;
    EXPECT_TRUE(TBrwDocumentSite::Select(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), doc,
                                         TDocumentTypesMask((1u << DocumentTypeCount) - 1)));
    EXPECT_EQ(doc, 12);
    EXPECT_EQ(focused, 12);
}

TEST_F(BrwDocumentSiteTest, AStoreThatCannotBeOpenedIsReportedAndSelectAnswersFalse)
{
    // Collects the messages the browser would show, so the test can read the report of the failed
    // opening. Only the name of the store is looked for in it, not the whole wording.
    TShownMessages shown;
    int32_t doc = 1;
    EXPECT_FALSE(TBrwDocumentSite::Select(TStoreWorld::Applic, u("Nikde"), u("MAPA_Doc"), QString(), doc,
                                          TDocumentTypesMask((1u << DocumentTypeCount) - 1)));
    EXPECT_FALSE(Shown);
    ASSERT_FALSE(shown.Texts.isEmpty());
    EXPECT_TRUE(shown.Texts[0].contains(u("MAPA_Doc"))) << shown.Texts[0].toStdString();
}

TEST_F(BrwDocumentSiteTest, NewDocumentHeadWithAndWithoutTheDialog)
{
    bool plain = false, dialog = false;
    TDocumentSiteRec a, b;
    WhenShown([&](TBrwDocumentSite& F) {
        // With the setting off the head is accepted at once, with no dialog and without a caption.
        // The setting is changed while the browser is open and counts from the next call.
        World.Cfg->Doc.NewDocumentDlg = false;
        plain = F.NewDocumentHead(a, u("Nové dokumenty"));
        World.Cfg->Doc.NewDocumentDlg = true;
        // The timer is set before the call because the dialog blocks in its own event loop. A zero
        // timer fires inside that loop, when the dialog is already the active modal widget and can
        // be filled in and confirmed.
        QTimer::singleShot(0, [] {
            auto* form = qobject_cast<TfrmDocument*>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            form->ediCaption->setText(u("Společný popis"));
            form->sbtOK->click();
        });
        dialog = F.NewDocumentHead(b, u("Nové dokumenty"));
    });
    TBrwDocumentSite::Execute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), true, nullptr, nullptr);
    EXPECT_TRUE(plain);
    EXPECT_EQ(a.Caption, QString());
    EXPECT_TRUE(dialog);
    EXPECT_EQ(b.Caption, u("Společný popis"));
}

// ---------------------------------------------------------------- the archive's items

TEST_F(BrwDocumentSiteTest, TheArchiveItemsComeFromTheInfoTableLastFirstWithRefusalsAsHints)
{
    // The info table is placed in the same database as the documents, so no second database has to
    // be prepared.
    Server->PelmoDb = TStoreWorld::Db;
    Server->Refused = u("B_Doc");
    {
        // The block releases the info file and its handle before the browser opens the table on
        // its own.
        TIdaError error;
        const IPelmoInfoFilePtr info =
            TPelmoInfoFile::Open(TStoreWorld::Applic, TStoreWorld::Db, cPelmoInfoTable, true, error);
        ASSERT_TRUE(info);
        ASSERT_TRUE(info->Write(u("A_Doc"), u("Karbolinex")));
        ASSERT_TRUE(info->Write(u("B_Doc"), u("Karbolinex")));
        // This row belongs to another application and has to be missing from the menus, which
        // leaves two tables out of three.
        ASSERT_TRUE(info->Write(u("C_Doc"), u("Jiná")));
    }
    QStringList items, tables;
    QList<bool> enabled;
    QString hint;
    WhenShown([&](TBrwDocumentSite& F) {
        tables = F.PelmoTables();
        // The texts, the enabled states and the hint are gathered in one walk over the menu, so
        // the two lists keep the same order and can be compared position by position.
        for (QAction* a : F.mniMoveToPelmo->actions()) {
            items << a->text();
            enabled << a->isEnabled();
            if (!a->isEnabled())
                hint = a->toolTip();
        }
        EXPECT_EQ(F.mniMoveFromPelmo->actions().size(), 2);
    });
    TBrwDocumentSite::Execute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), true, nullptr, nullptr);
    EXPECT_EQ(tables, (QStringList{u("A_Doc"), u("B_Doc")}));
    // The menu runs against the order of PelmoTables: A_Doc and B_Doc are listed as B_Doc and
    // A_Doc. The refused B_Doc therefore comes first, which is why enabled reads false, true.
    EXPECT_EQ(items, (QStringList{u("B_Doc"), u("A_Doc")}));
    EXPECT_EQ(enabled, (QList<bool>{false, true}));
    // The reason given by SyncTableAccess appears unchanged as the item's hint, so the user can
    // see why a disabled archive is not available.
    EXPECT_EQ(hint, u("úložiště je zamčeno"));
}

TEST_F(BrwDocumentSiteTest, AnInfoTableThatDoesNotOpenIsReportedAndLeavesTheArchiveItemsHidden)
{
    TShownMessages shown;
    Server->PelmoDb = u("NeniArchiv");
    bool hidden = false;
    WhenShown([&](TBrwDocumentSite& F) {
        // Both submenus have to disappear together. The browser itself still opens, and the
        // failure shows only as a message and as the missing items.
        hidden = !F.mniMoveToPelmo->menuAction()->isVisible() && !F.mniMoveFromPelmo->menuAction()->isVisible();
    });
    TBrwDocumentSite::Execute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), true, nullptr, nullptr);
    EXPECT_TRUE(hidden);
    ASSERT_FALSE(shown.Texts.isEmpty());
    EXPECT_TRUE(shown.Texts[0].contains(u("PelmoInfo"))) << shown.Texts[0].toStdString();
}

// ---------------------------------------------------------------- the class name

TEST_F(BrwDocumentSiteTest, TheClassNameOpensTheBrowserWithItsParameters)
{
    // The registry of class creators is shared, so it is emptied first to leave just the
    // registration made here, and emptied again at the end for the tests that follow.
    ClearClassCreators();
    TBrwDocumentSite::Register();
    QString caption;
    WhenShown([&](TBrwDocumentSite& F) { caption = F.windowTitle(); });
    EXPECT_TRUE(ExecuteBrwDocumentSite(TStoreWorld::Applic, TStoreWorld::Db, false, QString(), u("MAPA_Doc")));
    // The third argument of ExecuteBrwDocumentSite is false, and the caption names viewing instead
    // of editing, so the parameters did reach the browser through the registered class.
    EXPECT_EQ(caption, u("Prohlížení úložiště dokumentace - Dokumenty -> MAPA_Doc"));
    ClearClassCreators();
}

TEST_F(BrwDocumentSiteTest, TheClassNameChoosesDocumentsForTheFindCommand)
{
    ClearClassCreators();
    TBrwDocumentSite::Register();
    WhenShown([&](TBrwDocumentSite& F) { F.FillSelection({11, 13}); }, true);
    // The map carries the request and also brings back the answer: after OK the chosen numbers are
    // read from the same map under DocIds. The type mask travels as a plain integer with the bits
    // of all types set.
    QVariantMap params{{u("MultiSelect"), true},
                       {u("SessionName"), TStoreWorld::Applic},
                       {u("DatabaseName"), TStoreWorld::Db},
                       {u("TableName"), u("MAPA_Doc")},
                       {u("Password"), QString()},
                       {u("DocTypes"), int((1u << DocumentTypeCount) - 1)}};
    EXPECT_TRUE(RunClassCreator(u("TBrwDocumentSite"), params, u("test")));
    QList<int> ids;
    for (const QVariant& v : params.value(u("DocIds")).toList())
        ids << v.toInt();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<int>{11, 13}));
    ClearClassCreators();
}

TEST_F(BrwDocumentSiteTest, TheSettingsAreWrittenAndReadBack)
{
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    const QString section = u("Browsers\\DocumentSite\\MAPA_Doc");
    WhenShown([&](TBrwDocumentSite& F) {
        // The three switches are on in a browser opened without saved settings. The test turns
        // them off, so what it reads back later cannot be mistaken for these starting values.
        EXPECT_TRUE(F.TopicVisible());
        EXPECT_TRUE(F.PreviewVisible());
        EXPECT_TRUE(F.TopicDescendants());
        F.mniShowTopic->setChecked(false);
        F.mniShowPrevirew->setChecked(false);
        F.TopicDescendntsMnu->setChecked(false);
        F.SaveConfiguration(cfg, section);
    });
    TBrwDocumentSite::Execute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), true, nullptr, nullptr);
    // The default passed to each read is the opposite of the expected value. A key that was never
    // written would give true here and 0 for FileTypeIndex, and the test would fail.
    EXPECT_FALSE(cfg->ReadBoolean(section, u("TopicDescendnts"), true));
    EXPECT_FALSE(cfg->ReadBoolean(section, u("TopicVisible"), true));
    EXPECT_FALSE(cfg->ReadBoolean(section, u("PreviewVisible"), true));
    EXPECT_EQ(cfg->ReadInteger(section, u("FileTypeIndex"), 0), 1);
    // The archive link is written straight into the storage and not by a browser, so the second
    // half tests the reading of these two keys on their own.
    cfg->WriteString(section, u("Pelmolink-DatabaseName"), u("Archiv"));
    cfg->WriteString(section, u("Pelmolink-TableName"), u("ARCH_Doc"));

    bool read = false;
    WhenShown([&](TBrwDocumentSite& F) {
        // A new browser starts with the switches on and is then given the saved section. The
        // checks after it require the answers and the panel on the screen to follow at once,
        // without another click.
        F.LoadConfiguration(cfg, section);
        EXPECT_FALSE(F.TopicVisible());
        EXPECT_FALSE(F.PreviewVisible());
        EXPECT_FALSE(F.TopicDescendants());
        EXPECT_FALSE(F.TopicPnl->isVisible());
        EXPECT_EQ(F.PelmoLink().DatabaseName, u("Archiv"));
        EXPECT_EQ(F.PelmoLink().TableName, u("ARCH_Doc"));
        read = true;
    });
    TBrwDocumentSite::Execute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), true, nullptr, nullptr);
    EXPECT_TRUE(read);
}

TEST_F(BrwDocumentSiteTest, TheGridShowsATypeIconPerDocumentType)
{
    EXPECT_EQ(DocumentTypeIcons().size(), DocumentTypeCount);
    int images = -1;
    // The icons are counted on the grid itself, not just in the source list, so a list that was
    // never handed to the grid gives a different number.
    WhenShown([&](TBrwDocumentSite& F) { images = int(F.IdaBrowser->Images().size()); });
    TBrwDocumentSite::Execute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), true, nullptr, nullptr);
    EXPECT_EQ(images, DocumentTypeCount);
}

// The graphic-file layer of the registry: its active file and selection.
class TGrfLayer : public ILayerGRF
{
public:
    QString Db, Table;
    int Selected = 0;
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
    QString ActiveDatabaseName() override { return Db; }
    QString ActiveTableName() override { return Table; }
    int SelectCount() override { return Selected; }
};

class TGrfLayers : public ILayerMgr
{
public:
    std::shared_ptr<TGrfLayer> Grf = std::make_shared<TGrfLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        // Any other layer is answered with null, so the browser has to manage with the
        // graphic-file layer alone.
        return Layer == ltGrf ? std::shared_ptr<ILayerComm>(Grf) : nullptr;
    }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
};

// One state of the active graphic file against the store Dokumenty and MAPA_Doc. Enabled is
// compared only when Visible is true, so its value in the hidden cases carries no meaning.
struct TByObjectsCase
{
    const char* Name;
    const char* Db;
    const char* Table;
    int Selected;
    bool Visible;
    bool Enabled;
};
void PrintTo(const TByObjectsCase& C, std::ostream* Os) { *Os << C.Name; }

class SelectByObjects : public BrwDocumentSiteTest, public ::testing::WithParamInterface<TByObjectsCase>
{
};

TEST_P(SelectByObjects, OnlyForTheStoreOfTheActiveFileAndWithASelection)
{
    const TByObjectsCase& c = GetParam();
    const auto layers = std::make_shared<TGrfLayers>();
    layers->Grf->Db = u(c.Db);
    layers->Grf->Table = u(c.Table);
    layers->Grf->Selected = c.Selected;
    Map->SetLayers(layers);
    // Both start as the opposite of what the case expects, so a hook that never ran cannot pass.
    bool visible = !c.Visible, enabled = !c.Enabled;
    WhenShown([&](TBrwDocumentSite& F) {
        visible = F.mniSelectByObjects->isVisible();
        enabled = F.mniSelectByObjects->isEnabled();
    });
    TBrwDocumentSite::Execute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), true, nullptr, nullptr);
    // Takes the layers away again before the expectations, so the map does not keep this case's
    // layers for the next test.
    Map->SetLayers(nullptr);
    EXPECT_EQ(visible, c.Visible);
    if (c.Visible) {
        EXPECT_EQ(enabled, c.Enabled);
    }
}

// The active file MAPA belongs to the store MAPA_Doc, and names are compared without regard to
// case. A different table or database hides the command, while an empty selection in the right
// file only disables it.
INSTANTIATE_TEST_SUITE_P(
    ActiveFile, SelectByObjects,
    ::testing::Values(TByObjectsCase{"its_file_with_selection", "Dokumenty", "MAPA", 2, true, true},
                      TByObjectsCase{"its_file_any_case", "dokumenty", "mapa", 1, true, true},
                      TByObjectsCase{"its_file_no_selection", "Dokumenty", "MAPA", 0, true, false},
                      TByObjectsCase{"another_file", "Dokumenty", "JINA", 2, false, false},
                      TByObjectsCase{"another_database", "Jina", "MAPA", 2, false, false}),
    [](const auto& I) { return std::string(I.param.Name); });

} // namespace

// ---------------------------------------------------------------- the topic panel

class BrwDocumentSiteTopics : public BrwDocumentSiteTest
{
protected:
    // The base fixture has already run, so Mosty exists with document 12 in it. This adds two
    // subtopics and document 14 in Praha, which makes a subtree of three topics with two
    // documents; Brno stays empty.
    BrwDocumentSiteTopics()
    {
        Praha = Store->WriteTopic(u("Mosty\\Praha"));
        Brno = Store->WriteTopic(u("Mosty\\Brno"));
        TDocumentSiteRec h = TStoreWorld::Head(14, dtPicture, u("d14.jpg"));
        h.Topic = Praha;
        EXPECT_EQ(Store->WriteDoc(h, NewMemoryIStream("jiný obsah"), pmNone, QString()), lrOK);
    }
    ~BrwDocumentSiteTopics() override
    {
        // Both hooks are static and their lambdas refer to the fixture or to a test's local
        // variables, so they must not stay set after the test.
        TInputEditDlg::OnShownForTest = nullptr;
        TBrwDocumentSite::BeforeModifyTopic = nullptr;
    }
    // The node of the topic Code.
    static PVirtualNode NodeOf(TBrwDocumentSite& F, int32_t Code)
    {
        // Walks the whole tree in display order and compares topic codes. Code 0 is accepted only
        // at the first node, the base topic; another node carrying 0 is passed over. Null means
        // the topic has no node, which the deletion test relies on.
        for (PVirtualNode n = F.TopicTree->GetFirst(); n; n = F.TopicTree->GetNext(n))
            if (const auto* t = F.TopicNode(n); t && t->Code == Code && (Code != 0 || n == F.TopicTree->GetFirst()))
                return n;
        return nullptr;
    }
    static void Focus(TBrwDocumentSite& F, int32_t Code, bool Descendants)
    {
        // The switch is set and its handler run before the focus moves, so the filter of the newly
        // focused topic is already built for the wanted mode.
        F.TopicDescendntsMnu->setChecked(Descendants);
        F.TopicDescendntsMnuClick();
        F.TopicTree->SetFocusedNode(NodeOf(F, Code));
    }
    // The documents the grid shows.
    static QList<int32_t> GridDocs(TBrwDocumentSite& F)
    {
        QList<int32_t> out;
        const IidaTablePtr t = F.BrowseFile();
        TidaRecordBuffer rec(t);
        // Steps through the browser's own table, so its current filter and index decide what is
        // found. The numbers are sorted at the end, which makes the result the same under any
        // index.
        for (bool ok = t->First(); ok; ok = t->Next())
            if (t->RecordRead(rec.Data(), false))
                out << t->GetTrueValue(rec.Data(), u("DocId")).toInt();
        std::sort(out.begin(), out.end());
        return out;
    }
    // The next name dialog answered with Name.
    void AnswerName(const QString& Name)
    {
        // Name is copied into the hook, which stays in force for each following dialog until the
        // next AnswerName. The window title is recorded as well, so Titles also tells how many
        // dialogs were opened.
        TInputEditDlg::OnShownForTest = [this, Name](TInputEditDlg& D) {
            Titles << D.windowTitle();
            if (auto* e = qobject_cast<QLineEdit*>(D.RowControl(0)))
                e->setText(Name);
            D.OkBtn()->click();
        };
    }
    QStringList TopicNames()
    {
        QStringList out;
        // Reads the names from the store, not from the tree, so a test sees what was really saved
        // even if the panel shows something else.
        Store->ReadTopics(pmNone, QString(), QString(), [&](const TDocumentTopicRec& T) { out << T.Name; });
        out.sort();
        return out;
    }
    void Browse(const std::function<void(TBrwDocumentSite&)>& Answer)
    {
        WhenShown(Answer);
        TBrwDocumentSite::Execute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), true, nullptr,
                                  nullptr);
        EXPECT_TRUE(Shown);
    }
    int32_t Praha = 0;
    int32_t Brno = 0;
    QStringList Titles;
};

// One combination of the focused topic and the descendants switch. With mosty false the base topic
// is focused.
struct TFilterCase
{
    const char* name;
    bool mosty;
    bool descendants;
    QList<int32_t> docs;
    const char* filterName;
};
void PrintTo(const TFilterCase& C, std::ostream* Os) { *Os << C.name; }

class TopicFilters : public BrwDocumentSiteTopics, public ::testing::WithParamInterface<TFilterCase>
{
};

TEST_P(TopicFilters, TheGridShowsTheFocusedTopicOrItsSubtree)
{
    const TFilterCase& c = GetParam();
    Browse([&](TBrwDocumentSite& F) {
        // Documents 11 and 13 are in the base topic, 12 in Mosty and 14 in Praha below it. Mosty
        // alone gives {12} and with its subtree {12, 14}; the root alone gives {11, 13}, and with
        // its subtree there is nothing to filter, so the filter name is empty too.
        Focus(F, c.mosty ? Topic : 0, c.descendants);
        EXPECT_EQ(GridDocs(F), c.docs);
        EXPECT_EQ(F.FilterName(), u(c.filterName));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TopicFilters,
    ::testing::Values(TFilterCase{"the_root_with_its_subtree_shows_everything", false, true, {11, 12, 13, 14}, ""},
                      TFilterCase{"the_root_alone_shows_the_base_topic", false, false, {11, 13}, " Téma Základní téma"},
                      TFilterCase{"a_topic_with_its_subtree", true, true, {12, 14}, " Témata Mosty ... "},
                      TFilterCase{"a_topic_alone", true, false, {12}, " Téma Mosty"}),
    [](const ::testing::TestParamInfo<TFilterCase>& I) { return std::string(I.param.name); });

TEST_F(BrwDocumentSiteTopics, AOneTopicFilterSwitchesToTheTopicIndexOfTheSameOrderAndBack)
{
    Browse([&](TBrwDocumentSite& F) {
        for (const char* order : {"Caption", "Date", "Type"}) {
            // Each round starts from the root with its subtree, where no topic filter is in force,
            // so the plain order set next is not mixed up with the index left by the previous
            // round.
            F.TopicTree->SetFocusedNode(F.TopicTree->GetFirst());
            Focus(F, 0, true);
            F.BrowseFile()->SetActiveIndex(u(order));
            Focus(F, Topic, false);
            // For one topic the browser moves to the index whose name has Topic in front, for
            // example from Caption to TopicCaption, and so keeps the user's order. With the
            // subtree several topics are shown and the plain index comes back.
            EXPECT_EQ(F.BrowseFile()->GetActiveIndex(), u("Topic") + u(order));
            EXPECT_EQ(GridDocs(F), QList<int32_t>{12}) << order;
            Focus(F, Topic, true);
            EXPECT_EQ(F.BrowseFile()->GetActiveIndex(), u(order));
            EXPECT_EQ(GridDocs(F), (QList<int32_t>{12, 14})) << order;
        }
    });
}

TEST_F(BrwDocumentSiteTopics, ANewTopicGoesUnderTheFocusedOneAndBadNamesAreRefused)
{
    TShownMessages shown;
    Browse([&](TBrwDocumentSite& F) {
        F.TopicTree->SetFocusedNode(NodeOf(F, Topic));
        // The answer has to be set before the click, because the handler opens the name dialog and
        // returns only after it was closed.
        AnswerName(u("Nové"));
        F.TopicInsertMnuClick();
        const int32_t code = Store->FindTopic(u("Mosty\\Nové"));
        EXPECT_GT(code, 0);
        EXPECT_EQ(F.TopicNode(F.TopicTree->FocusedNode())->Code, code);
        // The new topic becomes the focused one and the filter follows it. It has no subtopics, so
        // the filter holds just its own code.
        EXPECT_EQ(F.FilterTopics(), QList<int32_t>{code});
        AnswerName(u("a\\b"));
        // The successful insertion moved the focus to the new topic, so Mosty has to be focused
        // again. After the refused name the focus stays there, and the next attempt collides with
        // Mosty\Praha.
        F.TopicTree->SetFocusedNode(NodeOf(F, Topic));
        F.TopicInsertMnuClick();
        AnswerName(u("Praha"));
        F.TopicInsertMnuClick();
    });
    // One title per attempt: a refused name ends the command with a message and does not open the
    // dialog again. The backslash is refused because it separates the levels of a topic path.
    EXPECT_EQ(Titles, (QStringList{u("Nové téma"), u("Nové téma"), u("Nové téma")}));
    EXPECT_EQ(shown.Texts, (QStringList{u("Jméno tématu nesmí obsahovat \"\\\""), u("Téma Mosty\\Praha již existuje")}));
    EXPECT_EQ(TopicNames(), (QStringList{u("Mosty"), u("Mosty\\Brno"), u("Mosty\\Nové"), u("Mosty\\Praha")}));
}

TEST_F(BrwDocumentSiteTopics, ARenameRewritesEveryDescendantsFullName)
{
    Browse([&](TBrwDocumentSite& F) {
        F.TopicTree->SetFocusedNode(NodeOf(F, Topic));
        AnswerName(u("Lávky"));
        F.TopicEditMnuClick();
    });
    EXPECT_EQ(Titles, QStringList{u("Přejmenovat téma")});
    EXPECT_EQ(TopicNames(), (QStringList{u("Lávky"), u("Lávky\\Brno"), u("Lávky\\Praha")}));
    // Reading by the old code shows that the topic was renamed in place and not written anew, so
    // documents that refer to the code still belong to it.
    EXPECT_EQ(Store->ReadTopic(Praha, u("???")), u("Lávky\\Praha"));
}

TEST_F(BrwDocumentSiteTopics, ARenameThatFailsOnTheThirdTopicLeavesEveryNameAsItWas)
{
    TShownMessages shown;
    int writes = 0;
    // The hook is asked before each topic is written and false makes that write fail. The first
    // two of the three topics go through and the third is refused, so there are already changed
    // names to take back.
    TBrwDocumentSite::BeforeModifyTopic = [&](int32_t, const QString&) { return ++writes < 3; };
    QString shownName;
    Browse([&](TBrwDocumentSite& F) {
        F.TopicTree->SetFocusedNode(NodeOf(F, Topic));
        AnswerName(u("Lávky"));
        F.TopicEditMnuClick();
        // Taken from the tree node after the failed rename, since the panel has to return to the
        // old name together with the store.
        shownName = F.TopicNode(NodeOf(F, Topic))->Name;
    });
    // Exactly three calls also mean that putting the old names back does not pass through the
    // hook.
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(TopicNames(), (QStringList{u("Mosty"), u("Mosty\\Brno"), u("Mosty\\Praha")}));
    EXPECT_EQ(shownName, u("Mosty"));
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts.first().startsWith(u("Chyba při změně názvu tématu "))) << shown.Texts.first().toStdString();
}

TEST_F(BrwDocumentSiteTopics, DeletingATopicAsksOnceAndRemovesItsSubtreeAndDocuments)
{
    TShownMessages shown;
    bool rootDeletable = true, topicDeletable = false;
    Browse([&](TBrwDocumentSite& F) {
        F.TopicTree->SetFocusedNode(F.TopicTree->GetFirst());
        rootDeletable = F.TopicDeleteMnu->isEnabled();
        F.TopicTree->SetFocusedNode(NodeOf(F, Topic));
        topicDeletable = F.TopicDeleteMnu->isEnabled();
        F.TopicDeleteMnuClick();
        EXPECT_FALSE(NodeOf(F, Topic));
    });
    EXPECT_FALSE(rootDeletable);
    EXPECT_TRUE(topicDeletable);
    // The question counts the whole subtree: Mosty, Praha and Brno make three topics, and 12 and
    // 14 make two documents. It is the only text shown, so there is no further question per topic
    // or document.
    EXPECT_EQ(shown.Texts, QStringList{u("Vymazat vybraná témata (3) a související dokumenty (2)?")});
    EXPECT_TRUE(TopicNames().isEmpty());
    EXPECT_FALSE(Store->Exists(12));
    EXPECT_FALSE(Store->Exists(14));
    // Documents 11 and 13 lie in the base topic, outside the deleted subtree, and have to survive.
    EXPECT_TRUE(Store->Exists(11));
    EXPECT_TRUE(Store->Exists(13));
}

TEST_F(BrwDocumentSiteTopics, TheDescendantsSwitchTellsWhatItWillShow)
{
    Browse([&](TBrwDocumentSite& F) {
        F.TopicDescendntsMnu->setChecked(true);
        F.TopicDescendntsMnuClick();
        // The hint describes what the next click will do and not the present state, so it offers
        // the single topic while the subtree is shown.
        EXPECT_EQ(F.TopicDescendntsMnu->toolTip(), u("Zobrazit dokumenty pouze ve vybraném tématu"));
        F.TopicDescendntsMnu->setChecked(false);
        F.TopicDescendntsMnuClick();
        EXPECT_EQ(F.TopicDescendntsMnu->toolTip(), u("Zobrazit dokumenty ve vybraném tématu a ve všech podtématech"));
    });
}

TEST_F(BrwDocumentSiteTopics, ATopicDraggedNeverIntoItsOwnSubtreeAndOntoTheRootBecomesTopLevel)
{
    bool rootDraggable = true, ontoChild = true, ontoSelf = true, ontoSibling = false, ontoRoot = false;
    Browse([&](TBrwDocumentSite& F) {
        rootDraggable = F.TopicTree->OnDragAllowed(F.TopicTree, F.TopicTree->GetFirst());
        // A topic may not be dropped on itself or anywhere below itself, because its path would
        // then have to contain itself. Another topic or the root is a valid target.
        ontoChild = F.TopicDropAllowed(NodeOf(F, Topic), NodeOf(F, Praha));
        ontoSelf = F.TopicDropAllowed(NodeOf(F, Topic), NodeOf(F, Topic));
        ontoSibling = F.TopicDropAllowed(NodeOf(F, Brno), NodeOf(F, Praha));
        ontoRoot = F.TopicDropAllowed(NodeOf(F, Praha), F.TopicTree->GetFirst());
        // The first drop turns Mosty\Brno into Mosty\Praha\Brno, and the second moves Praha with
        // its new child to the top level, giving Praha and Praha\Brno. The nodes are looked up by
        // code before each step, so the test does not depend on a node pointer staying valid after
        // a drop.
        F.TopicDrop(NodeOf(F, Brno), NodeOf(F, Praha));
        F.TopicDrop(NodeOf(F, Praha), F.TopicTree->GetFirst());
        EXPECT_EQ(F.TopicPath(NodeOf(F, Brno)), u("Praha\\Brno"));
    });
    EXPECT_FALSE(rootDraggable);
    EXPECT_FALSE(ontoChild);
    EXPECT_FALSE(ontoSelf);
    EXPECT_TRUE(ontoSibling);
    EXPECT_TRUE(ontoRoot);
    EXPECT_EQ(TopicNames(), (QStringList{u("Mosty"), u("Praha"), u("Praha\\Brno")}));
}

// ---------------------------------------------------------------- saving into files

struct TPlainNameCase
{
    // A stored document name and the single file name it has to become. No store or browser is
    // needed for these cases.
    const char* name;
    const char* stored;
    const char* plain;
};
void PrintTo(const TPlainNameCase& C, std::ostream* Os) { *Os << C.name; }

class DocumentPlainNames : public ::testing::TestWithParam<TPlainNameCase>
{
};

TEST_P(DocumentPlainNames, AStoredNameBecomesOneNameInsideTheFolder)
{
    EXPECT_EQ(DocumentPlainName(u(GetParam().stored)), u(GetParam().plain));
}

// Both kinds of slash split the name, parts such as ".." and empty ones are dropped, and the rest
// is joined with an underscore: "..\..\etc\passwd" leaves etc and passwd, so "etc_passwd". Dots
// within a part stay, and when no part is left the name is "dokument".
INSTANTIATE_TEST_SUITE_P(Cases, DocumentPlainNames,
                         ::testing::Values(TPlainNameCase{"plain", "foto 1.jpg", "foto 1.jpg"},
                                           TPlainNameCase{"parent_folder", "../x.pdf", "x.pdf"},
                                           TPlainNameCase{"backslashes", "..\\..\\etc\\passwd", "etc_passwd"},
                                           TPlainNameCase{"absolute", "/tmp/a.txt", "tmp_a.txt"},
                                           TPlainNameCase{"dots_inside_kept", "a..b.pdf", "a..b.pdf"},
                                           TPlainNameCase{"nothing_left", "..", "dokument"}),
                         [](const ::testing::TestParamInfo<TPlainNameCase>& I) { return std::string(I.param.name); });

class BrwDocumentSiteSave : public BrwDocumentSiteTest
{
protected:
    BrwDocumentSiteSave()
    {
        // Both the source name and the topic path of document 14 try to lead out of the target
        // folder, which tests the file name and the exported folders separately.
        TDocumentSiteRec h = TStoreWorld::Head(14, dtPdf, u("../x.pdf"));
        h.Topic = Store->WriteTopic(u("..\\ven"));
        EXPECT_EQ(Store->WriteDoc(h, NewMemoryIStream("pdf obsah"), pmNone, QString()), lrOK);
        // The target is a subfolder of the temporary folder, so a file that climbed one level too
        // high would still lie below Files and FilesBelow would list it.
        Folder = Files.path() + u("/cil");
        QDir().mkpath(Folder);
    }
    ~BrwDocumentSiteSave() override
    {
        TBrwDocumentSite::FolderChooser = nullptr;
        TBrwDocumentSite::SaveFileChooser = nullptr;
    }
    static QByteArray Read(const QString& Path)
    {
        QFile f(Path);
        // The substitute text keeps a file that cannot be opened apart from one that exists but is
        // empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    // Every file below the temporary folder, relative to it.
    QStringList FilesBelow()
    {
        QStringList out;
        QDirIterator it(Files.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(Files.path()).relativeFilePath(it.next());
        out.sort();
        return out;
    }
    karbo::test::TempDir Files;
    QString Folder;
    QStringList Titles;
};

TEST_F(BrwDocumentSiteSave, MarkedDocumentsLandInsideTheFolderWhateverTheirStoredNames)
{
    // Stands in for the folder dialog and keeps its title, which shows how many documents are
    // about to be saved.
    TBrwDocumentSite::FolderChooser = [this](const QString& Title) {
        Titles << Title;
        return Folder;
    };
    QList<int32_t> docs{11, 14};
    WhenShown([&](TBrwDocumentSite& F) { F.mniDocumentsSaveClick(); });
    TBrwDocumentSite::MultiExecute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), docs, true, nullptr,
                                   nullptr);
    EXPECT_EQ(Titles, QStringList{u("Uložit dokumenty (2)")});
    // The whole list is compared, so a file in a wrong place fails the test just like a missing
    // one. The name "../x.pdf" has become x.pdf inside the folder.
    EXPECT_EQ(FilesBelow(), (QStringList{u("cil/d11.jpg"), u("cil/x.pdf")}));
    EXPECT_EQ(Read(Folder + u("/x.pdf")), QByteArray("pdf obsah"));
}

TEST_F(BrwDocumentSiteSave, TheExportBuildsTheTopicTreeInsideTheFolder)
{
    TBrwDocumentSite::FolderChooser = [this](const QString& Title) {
        Titles << Title;
        return Folder;
    };
    QList<int32_t> docs{12, 14};
    WhenShown([&](TBrwDocumentSite& F) { F.mniDocumentsExportClick(); });
    TBrwDocumentSite::MultiExecute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), docs, true, nullptr,
                                   nullptr);
    EXPECT_EQ(Titles, QStringList{u("Exportovat dokumenty (2) do stromové struktury")});
    // Each topic level becomes a folder below the target. Document 12 goes to Mosty, and the topic
    // "..\ven" loses its first part, so 14 ends up in ven.
    EXPECT_EQ(FilesBelow(), (QStringList{u("cil/Mosty/d12.jpg"), u("cil/ven/x.pdf")}));
}

TEST_F(BrwDocumentSiteSave, AFailedReadLeavesTheExistingFileAsItWas)
{
    // The chosen target already exists with content of its own, which makes it visible if saving
    // emptied or replaced the file before the document was read.
    const QString target = Folder + u("/stary.jpg");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("starý obsah");
    }
    TShownMessages shown;
    TBrwDocumentSite::SaveFileChooser = [&](const QString& Title, const QString& Name) {
        Titles << Title + u(" | ") + Name;
        return target;
    };
    QString saved = u("(not asked)");
    WhenShown([&](TBrwDocumentSite& F) {
        // Nothing is marked here, so the save command works with the focused document and asks for
        // a file name instead of a folder. FocusChanged is called directly so that Focused answers
        // for the first row.
        F.IdaBrowser->SetFocusedNode(F.IdaBrowser->GetFirst());
        F.FocusChanged();
        saved = F.Focused().SourceName;
        // The document's content is gone from the store.
        EXPECT_TRUE(Store->DeletePart(F.Focused().DocId, 0));
        F.mniDocumentsSaveClick();
    });
    TBrwDocumentSite::Execute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), true, nullptr, nullptr);
    ASSERT_FALSE(saved.isEmpty());
    // The title carries the name as it is stored, while the name offered for the file has gone
    // through DocumentPlainName.
    EXPECT_EQ(Titles, QStringList{u("Uložit dokument ") + saved + u(" | ") + DocumentPlainName(saved)});
    EXPECT_EQ(Read(target), QByteArray("starý obsah"));
    // The message names the store's cause: the part the server could not bring.
    EXPECT_EQ(shown.Texts, QStringList{u("Chyba při ukládání dokumentu") + saved + u(" - Synchronizace: nic")});
    // The old file is the only one left, so the failed attempt leaves no partly written or
    // temporary file beside it.
    EXPECT_EQ(FilesBelow(), QStringList{u("cil/stary.jpg")});
}

// ---------------------------------------------------------------- web addresses

struct TUrlCase
{
    // What the user types, the address written into the shortcut and the caption the new document
    // gets.
    const char* name;
    const char* typed;
    const char* stored;
    const char* caption;
};
void PrintTo(const TUrlCase& C, std::ostream* Os) { *Os << C.name; }

class BrwDocumentSiteUrls : public BrwDocumentSiteTest, public ::testing::WithParamInterface<TUrlCase>
{
protected:
    ~BrwDocumentSiteUrls() override { TInputEditDlg::OnShownForTest = nullptr; }
};

TEST_P(BrwDocumentSiteUrls, ATypedAddressBecomesAShortcutDocument)
{
    const TUrlCase& c = GetParam();
    QString title;
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& D) {
        title = D.windowTitle();
        if (auto* e = qobject_cast<QLineEdit*>(D.RowControl(0)))
            e->setText(u(c.typed));
        D.OkBtn()->click();
    };
    int rows = -1;
    WhenShown([&](TBrwDocumentSite& F) {
        F.mniDocumentAddUrlClick();
        rows = F.BrowseFile()->GetRecordCount();
    });
    TBrwDocumentSite::Execute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), true, nullptr, nullptr);
    EXPECT_EQ(title, u("Nový odkaz do internetu"));
    // The three documents of the fixture and the new one. The count comes from the open browser,
    // so the new row is there without reopening it.
    EXPECT_EQ(rows, 4);
    TDocumentSiteRec added;
    int urls = 0;
    // The number of the new document is not known beforehand, so it is found by its type. The
    // fixture has no address document, and exactly one must turn up.
    Store->ReadDocs(pmNone, QString(), QString(), [&](const TDocumentSiteRec& R) {
        if (R.DocType == dtUrl) {
            added = R;
            ++urls;
        }
    });
    ASSERT_EQ(urls, 1);
    EXPECT_EQ(added.DocType, dtUrl);
    EXPECT_EQ(added.Caption, u(c.caption));
    // The content is compared byte for byte: the section header, a CR LF, and the URL line with no
    // line break after it, converted to the ANSI encoding.
    EXPECT_EQ(TStoreWorld::Content(Store, added.DocId),
              StrToAnsiBytes(u("[InternetShortcut]\r\nURL=") + u(c.stored)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrwDocumentSiteUrls,
    ::testing::Values(TUrlCase{"without_the_scheme", "www.nehody.cz/mapa", "http://www.nehody.cz/mapa",
                               "www.nehody.cz/mapa"},
                      TUrlCase{"with_the_scheme", "http://příklad.cz", "http://příklad.cz", "příklad.cz"},
                      TUrlCase{"a_path_with_a_backslash", "\\\\server\\dokumenty", "\\\\server\\dokumenty",
                               "r\\dokumenty"}),
    [](const ::testing::TestParamInfo<TUrlCase>& I) { return std::string(I.param.name); });

} // namespace brwdocumentsitetest
