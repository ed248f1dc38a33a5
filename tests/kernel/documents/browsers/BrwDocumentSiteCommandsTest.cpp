// The document commands of the site browser offscreen over real stores with
// their link table: deleting with and without the links, loading chosen and
// dropped files under their two overwrite rules, editing web addresses, the
// real clipboard between two stores, document-link clips, and the commands
// that locate, report and select the documents' objects.
#include "../store/LinksWorld.h"

#include "kernel/base/gui/Clipboard.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/documents/browsers/BrwDocumentSite.h"
#include "kernel/documents/browsers/FrmDocument.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/documents/store/PelmoInfoFile.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaStreams.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjGroup.h"
#include "support/ScriptedMessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <ostream>

namespace brwdocumentsitecommandstest {

namespace {

using namespace karbo::test;
using namespace karbo::test::store;

// Records the captions and databases of the undo steps, and whether each
// was closed.
class TStepArchive : public TChangesArchive
{
public:
    // Grows by one entry per begun step, so counting a caption in it tells how many undo steps a
    // command made. A command that works on several documents is expected to add its caption once,
    // not once per document.
    QStringList Captions;
    QList<QStringList> Databases;
    // Balance of begins and ends. The tests expect 0 after a command, also after a refused,
    // cancelled or partly failed one, because a step left open would leave it at 1 or more.
    int Open = 0;
    void MemoryBegin(const QString& Caption, const QStringList& DatabaseNames, uint32_t User,
                     TDateTime Start) override
    {
        Captions << Caption;
        Databases << DatabaseNames;
        ++Open;
        // The base class is still called, here and in MemoryEnd, so the commands run against a
        // working archive and the recording is only an addition to it.
        TChangesArchive::MemoryBegin(Caption, DatabaseNames, User, Start);
    }
    void MemoryEnd() override
    {
        --Open;
        TChangesArchive::MemoryEnd();
    }
};

// The location search: the group it was asked to show.
class TLocalization : public ILocalizationMgr
{
public:
    QString Caption;
    // Stays null until Localize is called, which lets a test prove that no search was started. The
    // shared pointer keeps the group alive after the browser that built it has closed.
    std::shared_ptr<IGrfObject> Shown;
    void LoadConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void SaveConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>&, const QString&, const QString&) override {}
    void Localize(const QString& Caption4p, const std::shared_ptr<IGrfObject>& GrfObj) override
    {
        Caption = Caption4p;
        Shown = GrfObj;
    }
};

// The graphic-file layer of the registry: its active file, its selection
// and the names of its objects.
class TGrfLayer : public ILayerGRF
{
public:
    // May be null, which counts as nothing selected. Only the test that marks documents by
    // selected objects sets it.
    std::shared_ptr<ISelectFile> Selection;
    QMap<int32_t, QString> Names;
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
    QString ActiveDatabaseName() override { return TStoreWorld::Db; }
    QString ActiveTableName() override { return QStringLiteral("MAPA"); }
    int SelectCount() override { return Selection ? Selection->Count() : 0; }
    std::shared_ptr<ISelectFile> SelectFile() override { return Selection; }
    // An object without an entry gets an empty name. The report test depends on this for object 2,
    // which must then be listed by the text of its identifier.
    QString ObjectName(const TGrfIdt& Idt) override { return Names.value(Idt.Number); }
};

class TGrfLayers : public ILayerMgr
{
public:
    std::shared_ptr<TGrfLayer> Grf = std::make_shared<TGrfLayer>();
    // Only the graphic-file layer exists here. A request for another layer type gets null.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        return Layer == ltGrf ? std::shared_ptr<ILayerComm>(Grf) : nullptr;
    }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
};

class SiteCommands : public ::testing::Test
{
protected:
    // Sets up the link table that the tests count on: the photo is linked to objects 1 and 2, the
    // plan to objects 3 and 1. Object 1 is shared on purpose, so code that gathers the objects of
    // both documents meets a duplicate. The photo lies in no topic (0) and the plan in "Mosty".
    SiteCommands()
    {
        World.Asc->AppName = u("Karbolinex");
        Steps = std::make_shared<TStepArchive>();
        Map->SetArchive(Steps);
        Store = World.Open();
        Mosty = Store->WriteTopic(u("Mosty"));
        Foto = TLinksWorld::AddDoc(Store, u("foto.jpg"));
        Plan = TLinksWorld::AddDoc(Store, u("plan.pdf"), dtPdf, u("Mosty"));
        Links = World.Links();
        EXPECT_TRUE(Links);
        // An empty first part of the pair means a document of this file's own store. A document
        // moved elsewhere is found under the name of the link site instead, such as "Sklad" or
        // "A_Doc".
        EXPECT_TRUE(Links->AddLink(Obj(1), {QString(), Foto}));
        EXPECT_TRUE(Links->AddLink(Obj(2), {QString(), Foto}));
        EXPECT_TRUE(Links->AddLink(Obj(3), {QString(), Plan}));
        EXPECT_TRUE(Links->AddLink(Obj(1), {QString(), Plan}));
        // The clipboard is shared by the whole process, so it is emptied before and after each
        // test. Content left by an earlier test could otherwise be pasted, or be mistaken for a
        // successful copy.
        QGuiApplication::clipboard()->clear();
    }
    ~SiteCommands() override
    {
        // The hooks are static members and outlive the fixture, while the lambdas in them capture
        // the fixture or locals of a test by reference. They must be reset here, or the next
        // browser or dialog would call into destroyed objects.
        TBrwDocumentSite::OnShown = nullptr;
        TBrwDocumentSite::LoadFilesChooser = nullptr;
        TInputEditDlg::OnShownForTest = nullptr;
        QGuiApplication::clipboard()->clear();
        if (Links)
            Links->Close();
        Map->SetLayers(nullptr);
        Map->SetLocalization(nullptr);
    }

    // Runs Answer inside the browser of Table, then closes it (unless
    // Answer closed it).
    void Browse(const std::function<void(TBrwDocumentSite&)>& Answer, const QString& Table = u("MAPA_Doc"),
                const TOnGetObjectProc& Objects = nullptr)
    {
        // Guards against a browser that never opens. Answer would then not run, none of its
        // expectations would be checked, and the test would pass without having tested anything.
        bool shown = false;
        TBrwDocumentSite::OnShown = [&](TBrwDocumentSite& F) {
            shown = true;
            Answer(F);
            // A command may close the browser itself, as locating objects does with an accepted
            // result. Rejecting only a visible dialog leaves that result alone and still ends the
            // run of Execute in the other cases.
            if (F.isVisible())
                F.reject();
        };
        TBrwDocumentSite::Execute(TStoreWorld::Applic, TStoreWorld::Db, Table, QString(), true, Objects, nullptr);
        // The lambda refers to the local flag and to Answer, so it must not stay installed after
        // this call returns.
        TBrwDocumentSite::OnShown = nullptr;
        EXPECT_TRUE(shown);
    }
    // Focuses the grid's row of Doc.
    static void Focus(TBrwDocumentSite& F, int32_t Doc)
    {
        // Walks the grid's nodes, reads each record into one reused buffer and compares its DocId.
        // The commands called afterwards act on the focused row when nothing is marked.
        const IidaDataSourcePtr source = F.IdaBrowser->DataSource();
        TidaRecordBuffer rec(source);
        for (PVirtualNode n = F.IdaBrowser->GetFirst(); n; n = F.IdaBrowser->GetNext(n))
            if (F.IdaBrowser->GetRecord(n, rec.Data()) && source->GetTrueValue(rec.Data(), u("DocId")).toInt() == Doc) {
                F.IdaBrowser->SetFocusedNode(n);
                // Called directly, so the command that follows does not depend on an event loop
                // turn to learn of the new focus.
                F.FocusChanged();
                return;
            }
        // Reached only when no row matched. The failure is not fatal: the caller goes on with the
        // focus where it was, so later failures of the same test may be mere consequences of this
        // one.
        ADD_FAILURE() << "no row of document " << Doc;
    }
    // Marks the documents in the selection table of the browser's multi mode.
    void Marked(const QList<int32_t>& Docs, const std::function<void(TBrwDocumentSite&)>& Answer,
                const TOnGetObjectProc& Objects = nullptr)
    {
        bool shown = false;
        TBrwDocumentSite::OnShown = [&](TBrwDocumentSite& F) {
            shown = true;
            Answer(F);
            if (F.isVisible())
                F.reject();
        };
        // The browser gets a local copy of the list, so nothing it does to the list can reach the
        // caller's.
        QList<int32_t> docs = Docs;
        TBrwDocumentSite::MultiExecute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), docs, true,
                                       Objects, nullptr);
        TBrwDocumentSite::OnShown = nullptr;
        EXPECT_TRUE(shown);
    }
    QList<TGrfIdt> ObjectsOf(int32_t Doc) { return Links->ReadObjectLinks({QString(), Doc}); }
    // Each address dialog answered by the new address of the one it shows;
    // an address without a new one cancels.
    void AnswerAddresses(const QMap<QString, QString>& Answers)
    {
        // Kept in a member because the hook reads it after this function has returned, once for
        // each dialog that opens.
        FAddresses = Answers;
        TInputEditDlg::OnShownForTest = [this](TInputEditDlg& D) {
            const QString shown = qobject_cast<QLineEdit*>(D.RowControl(0))->text();
            Asked << D.windowTitle() + u(": ") + shown;
            const QString next = FAddresses.value(shown);
            // QMap::value gives an empty string for an address that is not in the map, and that
            // means cancel. An empty map therefore cancels the first dialog that comes.
            if (next.isEmpty()) {
                D.reject();
                return;
            }
            qobject_cast<QLineEdit*>(D.RowControl(0))->setText(next);
            // Confirms through the button, as a user would, so whatever the dialog attaches to its
            // OK button takes part in the test.
            D.OkBtn()->click();
        };
    }
    int32_t AddUrl(const QString& Address)
    {
        // Receives the number of the new document. The tests need it to read the content back and
        // to mark the document.
        int32_t doc = 0;
        EXPECT_EQ(WriteUrlDocument(Store, TDocumentSiteRec(), Address, doc), lrOK);
        return doc;
    }
    QString FileWith(const QString& Name, const QByteArray& Content)
    {
        const QString path = Files.path() + u("/") + Name;
        // The file is closed, and its buffered content written out, when f is destroyed at the
        // return. The command under test therefore finds the complete file at the returned path.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Content);
        return path;
    }

    // Declared first and so destroyed last: the stores, links and undo steps declared below it are
    // released while the world still exists.
    TLinksWorld World;
    TInstalledLinks Installed;
    std::shared_ptr<TStepArchive> Steps;
    IDocumentSiteFilePtr Store;
    std::shared_ptr<TDocumentStoreLinks> Links;
    int32_t Mosty = 0;
    int32_t Foto = 0;
    int32_t Plan = 0;
    TempDir Files;
    QStringList Asked;

private:
    QMap<QString, QString> FAddresses;
};

// ---------------------------------------------------------------- heads

TEST_F(SiteCommands, EditedHeadsAreWrittenAndAFailedOneReportedByItsNumber)
{
    // A third document that disappears while the dialog is open, so its head can no longer be
    // written. It shows that one failure neither stops the other two nor goes unreported.
    const int32_t gone = TLinksWorld::AddDoc(Store, u("zmizi.jpg"));
    QString caption;
    Marked({Foto, Plan, gone}, [&](TBrwDocumentSite& F) {
        // The edit command opens a modal dialog and does not return until that closes, so the
        // answer has to be queued beforehand. The timer fires inside the dialog's own event loop,
        // where the form is the active modal widget. Capturing locals by reference is fine because
        // the command returns only after the lambda has run.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TfrmDocument*>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            caption = form->windowTitle();
            form->ediCaption->setText(u("Most u Karlína"));
            // Another user removes one of the documents meanwhile.
            Store->ClearDoc(gone);
            form->sbtOK->click();
        });
        F.mniDocumentEditClick();
        // The marks carry the new heads.
        const IidaTablePtr marks = F.SelectFile();
        TidaRecordBuffer rec(marks);
        // The record is looked up by the document's number, which is the key of the primary index,
        // so that index has to be active before the search.
        marks->ActivatePrimaryIndex();
        ASSERT_TRUE(marks->RecordFindF({Plan}, rec.Data(), false));
        EXPECT_EQ(marks->GetTrueValue(rec.Data(), marks->FieldIndex(u("Caption"))).toString(), u("Most u Karlína"));
    });
    EXPECT_EQ(caption, u("Změna hlaviček dokumentů"));
    for (int32_t d : {Foto, Plan}) {
        TDocumentSiteRec head;
        ASSERT_TRUE(Store->ReadHead(d, head));
        EXPECT_EQ(head.Caption, u("Most u Karlína"));
    }
    // Compares the whole log, so it also proves that the two documents written successfully left
    // no message.
    EXPECT_EQ(World.Lines(), QStringList{u("Dokument ") + QString::number(gone) +
                                         u(": Chyba při změně záznamu hlavičky dokumentu!")});
    // Three documents and one failure still make a single undo step, and the next check shows that
    // the failure did not leave it open.
    EXPECT_EQ(Steps->Captions.count(u("editace hlavičky dokumentů")), 1);
    EXPECT_EQ(Steps->Open, 0);
}

// ---------------------------------------------------------------- deleting

struct TDeleteCase
{
    // Becomes the last part of the test's name through the generator at the instantiation.
    // GoogleTest accepts only letters, digits and underscores there, and the names must differ.
    const char* Name;
    bool Marked;     // both documents marked, or the photo focused
    // One character per question, in order: "YN" deletes the documents but keeps their links. The
    // refused case has a single "N", because the question about the links must not follow.
    const char* Script; // the answers: the deletion, then the links
    const char* Question;
    bool Deleted;
    // Separate from Deleted because links may outlive their document: in marked_links_kept the
    // store no longer has the documents while the link table still names their objects.
    bool LinksRemoved;
};
// GoogleTest finds this by argument-dependent lookup and prints the name of the case in its
// messages. Without it the bytes of the structure would be shown.
void PrintTo(const TDeleteCase& C, std::ostream* Os) { *Os << C.Name; }

class SiteDelete : public SiteCommands, public ::testing::WithParamInterface<TDeleteCase>
{
};

TEST_P(SiteDelete, AsksWithTheCountOrTheNameAndTheLinksOnce)
{
    const TDeleteCase& c = GetParam();
    TScriptedMessages answers;
    // Splits the script into single answers, so "YY" becomes two entries, used up one per
    // question.
    for (const char* a = c.Script; *a; ++a)
        answers.Script.push_back(*a);
    const auto run = [&](TBrwDocumentSite& F) {
        // In multi mode the marks decide what is deleted. The plain browser has no marks, so the
        // focus has to name the document.
        if (!c.Marked)
            Focus(F, Foto);
        F.mniDocumentsDeleteClick();
        // After a deletion the selection table must be empty, otherwise it would still hold
        // numbers of documents that no longer exist. This has to be checked here, while the
        // browser is open.
        if (c.Deleted) {
            EXPECT_EQ(F.SelectFile()->GetRecordCount(), 0);
        }
    };
    if (c.Marked)
        Marked({Foto, Plan}, run);
    else
        Browse(run);
    ASSERT_FALSE(answers.Texts.isEmpty());
    EXPECT_EQ(answers.Texts[0], u(c.Question));
    // Both documents when marked, only the photo when focused.
    const QList<int32_t> gone = c.Marked ? QList<int32_t>{Foto, Plan} : QList<int32_t>{Foto};
    for (int32_t d : gone) {
        // For marked_links_kept this expects Exists to be false while ObjectsOf still returns
        // entries. For the refused case both the document and its links must be there.
        EXPECT_EQ(Store->Exists(d), !c.Deleted) << d;
        EXPECT_EQ(ObjectsOf(d).isEmpty(), c.LinksRemoved) << d;
    }
    // The links are asked about once for the whole run.
    EXPECT_EQ(answers.Texts.count(u("Odstranit odkazy na dokumenty?")), c.Deleted ? 1 : 0);
    // A refused deletion must not even begin an undo step, so the caption is expected 0 times
    // there and once otherwise, however many documents were deleted.
    EXPECT_EQ(Steps->Captions.count(u("odstranění dokumentů")), c.Deleted ? 1 : 0);
    EXPECT_EQ(Steps->Open, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SiteDelete,
    ::testing::Values(TDeleteCase{"marked_with_their_links", true, "YY", "Odstranit vybrané dokumenty (2)?", true, true},
                      TDeleteCase{"marked_links_kept", true, "YN", "Odstranit vybrané dokumenty (2)?", true, false},
                      TDeleteCase{"focused_by_name", false, "YY", "Odstranit vybrané dokumenty (foto.jpg)?", true, true},
                      TDeleteCase{"refused", true, "N", "Odstranit vybrané dokumenty (2)?", false, false}),
    [](const auto& I) { return std::string(I.param.Name); });

// ---------------------------------------------------------------- documents dropped onto a topic

// Drags the grid's documents into the tree over the row of Code and drops
// them there (or below every row).
void DropOnTopic(TBrwDocumentSite& F, int32_t Code, bool OnRow = true)
{
    // Stays at (0, 0) when no node has the given Code. The centre of the found row is used so the
    // point lies clearly inside it.
    QPoint row;
    for (PVirtualNode n = F.TopicTree->GetFirst(); n; n = F.TopicTree->GetNext(n))
        if (const auto* t = F.TopicNode(n); t && t->Code == Code) {
            row = F.TopicTree->visualRect(F.TopicTree->IndexOf(n)).center();
            break;
        }
    // The missing drop aims 2 pixels above the lower edge of the viewport. That is below the last
    // row only while the tree is taller than its rows, which is why the callers enlarge the
    // browser first.
    const QPoint at = OnRow ? row : QPoint(5, F.TopicTree->viewport()->height() - 2);
    QMimeData mime;
    // The data is empty: the format alone marks the drag as one from the grid. Which documents
    // move is decided by the browser's marks or focus, not by the payload.
    mime.setData(TBrwDocumentSite::GridDragFormat(), QByteArray());
    // Always enters over the row, even when the drop is to miss. The entry must be accepted in
    // both cases, and only the later position decides whether a drop is possible.
    QDragEnterEvent enter(row, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(F.TopicTree->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(F.TopicTree->viewport(), &move);
    EXPECT_EQ(move.isAccepted(), OnRow);
    // Sent by hand even when the move before it was refused. The drop handler thus has to check
    // the position itself and cannot rely on the refused move.
    QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(F.TopicTree->viewport(), &drop);
}

TEST_F(SiteCommands, MarkedDocumentsDroppedOnATopicTakeItAfterTheQuestion)
{
    TScriptedMessages answers;
    answers.Script = {'Y'};
    QList<int32_t> shown;
    Marked({Foto, Plan}, [&](TBrwDocumentSite& F) {
        // The tree needs its final size and a finished layout before visualRect can give usable
        // coordinates. The resize alone is not enough, as pending layout events have to be
        // processed too.
        F.resize(900, 600);
        QApplication::processEvents();
        DropOnTopic(F, Mosty);
    });
    // The whole list is compared: two documents, one question, with their count in the
    // parentheses.
    EXPECT_EQ(answers.Texts, QStringList{u("Změnit téma dokumentů (2) na \"Mosty\"?")});
    for (int32_t d : {Foto, Plan}) {
        TDocumentSiteRec head;
        ASSERT_TRUE(Store->ReadHead(d, head));
        EXPECT_EQ(head.Topic, Mosty) << d;
    }
    EXPECT_EQ(Steps->Captions.count(u("změna tématu dokumentů")), 1);
    EXPECT_EQ(Steps->Open, 0);
}

TEST_F(SiteCommands, ARefusedOrMissedDropChangesNoTopic)
{
    TScriptedMessages answers;
    // One answer for two drops. The first is refused by it, and the second misses every topic and
    // must not ask at all, as the single recorded question confirms.
    answers.Script = {'N'};
    Browse([&](TBrwDocumentSite& F) {
        F.resize(900, 600);
        QApplication::processEvents();
        Focus(F, Foto);
        DropOnTopic(F, Mosty);
        // Below every topic there is nothing to drop onto.
        DropOnTopic(F, Mosty, false);
    });
    EXPECT_EQ(answers.Texts, QStringList{u("Změnit téma dokumentů (foto.jpg) na \"Mosty\"?")});
    TDocumentSiteRec head;
    ASSERT_TRUE(Store->ReadHead(Foto, head));
    // Topic 0 is what the photo started with.
    EXPECT_EQ(head.Topic, 0);
}

// ---------------------------------------------------------------- loading and dropping files

struct TLoadCase
{
    const char* Name;
    // True hands the files straight to the browser as a drop, false goes through the menu command
    // and its file chooser.
    bool Drop;
    TTriStateCollision LoadOverwrite;
    TTriStateCollision PasteOverwrite;
    // Tells which rule was used: the old content "zprava.txt content" when the file was skipped,
    // "nová zpráva" when it was overwritten.
    const char* Stored; // the base topic's zprava.txt afterwards
};
void PrintTo(const TLoadCase& C, std::ostream* Os) { *Os << C.Name; }

class SiteLoad : public SiteCommands, public ::testing::WithParamInterface<TLoadCase>
{
};

TEST_P(SiteLoad, ChosenFilesFollowTheLoadRuleAndDroppedOnesThePasteRule)
{
    const TLoadCase& c = GetParam();
    // Has the same name as one of the two files, and both lie in the base topic, so loading that
    // file collides. The other file, novy.txt, collides with nothing and must arrive in all cases.
    TLinksWorld::AddDoc(Store, u("zprava.txt"), dtTxt);
    // In each case the two rules are opposites, so a command that read the wrong one would leave
    // the wrong content. For example load_keeps_by_its_rule has skip for loading and overwrite for
    // pasting, and the old content must remain.
    World.Cfg->Doc.LoadOverwrite = c.LoadOverwrite;
    World.Cfg->Doc.PasteOverwrite = c.PasteOverwrite;
    const QStringList files{FileWith(u("zprava.txt"), "nová zpráva"), FileWith(u("novy.txt"), "nový text")};
    QStringList titles;
    // Stands in for the file dialog and records its title. A drop must not open it, so the list of
    // titles is expected to stay empty there.
    TBrwDocumentSite::LoadFilesChooser = [&](const QString& Title, const QString&, int&) {
        titles << Title;
        return files;
    };
    int32_t focused = -1;
    Browse([&](TBrwDocumentSite& F) {
        if (c.Drop)
            F.DropFiles(files);
        else
            F.mniDocumentsLoadClick();
        // Read while the browser still exists. In drop_keeps_by_the_paste_rule the first file is
        // skipped, yet the focus is still expected on the stored document of its name.
        focused = F.Focused().DocId;
    });
    TDocumentSiteRec photo, text;
    // The first argument is the topic, and 0 is the base topic, where files go when no other topic
    // is focused.
    ASSERT_TRUE(Store->FindDoc(0, u("zprava.txt"), photo));
    ASSERT_TRUE(Store->FindDoc(0, u("novy.txt"), text));
    EXPECT_EQ(TStoreWorld::Content(Store, photo.DocId), QByteArray(c.Stored));
    // The last loaded document, or the first dropped one, is focused.
    EXPECT_EQ(focused, c.Drop ? photo.DocId : text.DocId);
    EXPECT_EQ(titles, c.Drop ? QStringList() : QStringList{u("Nahrát dokumenty")});
    EXPECT_EQ(Steps->Captions.count(c.Drop ? u("přetažení dokumentů") : u("přidání dokumentů")), 1);
    EXPECT_EQ(Steps->Open, 0);
}

// Each way of loading appears with both outcomes, so neither rule can be ignored without one of
// the four cases failing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SiteLoad,
    ::testing::Values(TLoadCase{"load_keeps_by_its_rule", false, gcsSkipAll, gcsOverwriteAll, "zprava.txt content"},
                      TLoadCase{"load_replaces_by_its_rule", false, gcsOverwriteAll, gcsSkipAll, "nová zpráva"},
                      TLoadCase{"drop_replaces_by_the_paste_rule", true, gcsSkipAll, gcsOverwriteAll, "nová zpráva"},
                      TLoadCase{"drop_keeps_by_the_paste_rule", true, gcsOverwriteAll, gcsSkipAll,
                                "zprava.txt content"}),
    [](const auto& I) { return std::string(I.param.Name); });

// ---------------------------------------------------------------- web addresses

TEST_F(SiteCommands, EditingAddressesPassesOverOtherTypesAndRewritesTheUrlLine)
{
    const int32_t a = AddUrl(u("http://a.cz"));
    const int32_t b = AddUrl(u("http://b.cz"));
    AnswerAddresses({{u("http://a.cz"), u("http://nova-a.cz")}, {u("http://b.cz"), u("http://nova-b.cz")}});
    // Taken before the command, to prove afterwards that the photo's content was not replaced by
    // an address.
    const QByteArray photo = TStoreWorld::Content(Store, Foto);
    Marked({Foto, a, b}, [&](TBrwDocumentSite& F) { F.mniEditUrlClick(); });
    // Three documents are marked but only two dialogs may come, as the photo is passed over. The
    // order of the dialogs is left open, so the next line only looks for one of them.
    EXPECT_EQ(Asked.size(), 2);
    EXPECT_TRUE(Asked.contains(u("Změnit odkaz do internetu: http://a.cz")));
    EXPECT_EQ(TStoreWorld::Content(Store, a), DocumentUrlContent(u("http://nova-a.cz")));
    EXPECT_EQ(TStoreWorld::Content(Store, b), DocumentUrlContent(u("http://nova-b.cz")));
    EXPECT_EQ(TStoreWorld::Content(Store, Foto), photo);
    TDocumentSiteRec head;
    ASSERT_TRUE(Store->ReadHead(a, head));
    // The head keeps the size of the content, so it has to follow when the address changes its
    // length. The head must also name the user who made the change.
    EXPECT_EQ(head.Size, DocumentUrlContent(u("http://nova-a.cz")).size());
    EXPECT_EQ(head.History.UpdateUser, World.Admin->ActiveUser());
    EXPECT_EQ(Steps->Captions.count(u("Změna odkazu URL")), 1);
    EXPECT_EQ(Steps->Open, 0);
}

TEST_F(SiteCommands, ACancelledAddressEndsTheWholeRun)
{
    const int32_t a = AddUrl(u("http://a.cz"));
    const int32_t b = AddUrl(u("http://b.cz"));
    // No address has an answer, so the first dialog to open is cancelled, whichever document it
    // belongs to.
    AnswerAddresses({});
    Marked({a, b}, [&](TBrwDocumentSite& F) { F.mniEditUrlClick(); });
    // The first dialog is cancelled and the second address never asked.
    EXPECT_EQ(Asked.size(), 1);
    EXPECT_EQ(TStoreWorld::Content(Store, a), DocumentUrlContent(u("http://a.cz")));
    EXPECT_EQ(TStoreWorld::Content(Store, b), DocumentUrlContent(u("http://b.cz")));
    EXPECT_EQ(Steps->Open, 0);
}

// ---------------------------------------------------------------- the clipboard

TEST_F(SiteCommands, CopyWithoutMarksPutsTheFocusedDocumentAndAnotherStorePastesItWhole)
{
    Browse([&](TBrwDocumentSite& F) {
        Focus(F, Plan);
        F.mniDocumentsCopyClick();
    });
    // Read after the browser has closed, so the copy has to live on the clipboard independently of
    // the dialog that made it.
    const QByteArray data = QGuiApplication::clipboard()->mimeData()->data(TBrwDocumentSite::ClipFormat());
    ASSERT_FALSE(data.isEmpty());
    const IStreamPtr stream = NewMemoryIStream(data);
    TStreamReader in = IdaStreamReader(*stream);
    // The copied data begins with a 32-bit count of its documents. With nothing marked that is the
    // focused one alone.
    EXPECT_EQ(in.I32(), 1);

    const IDocumentSiteFilePtr other = World.Open(u("JINY_Doc"));
    Browse([&](TBrwDocumentSite& F) {
        EXPECT_TRUE(F.mniDocumentsPaste->isEnabled());
        F.mniDocumentsPasteClick();
        // Pasted into an empty store, the document keeps its number and gets the focus.
        EXPECT_EQ(F.Focused().DocId, Plan);
    }, u("JINY_Doc"));
    EXPECT_EQ(TStoreWorld::Heads(other), QList<int32_t>{Plan});
    EXPECT_EQ(TStoreWorld::Content(other, Plan), TStoreWorld::Content(Store, Plan));
    EXPECT_EQ(Steps->Captions.last(), u("vložení dokumentů"));
    // The step names the database of the store that was changed. Both stores lie in the same
    // database, so one name is expected.
    EXPECT_EQ(Steps->Databases.last(), QStringList{TStoreWorld::Db});
}

TEST_F(SiteCommands, APasteTakesTheWebAddressAndTheFileOfOneClipboard)
{
    const QString file = FileWith(u("zprava.txt"), "text zprávy");
    // Created with new and not deleted here, because QClipboard::setMimeData takes ownership of
    // the object.
    auto* mime = new QMimeData;
    // The file comes as a URL list and the web address as plain text of the same clipboard. Taking
    // one must not keep the other from being taken.
    mime->setUrls({QUrl::fromLocalFile(file)});
    mime->setText(u("http://nehody.cz"));
    QGuiApplication::clipboard()->setMimeData(mime);
    Browse([&](TBrwDocumentSite& F) { F.mniDocumentsPasteClick(); });
    TDocumentSiteRec text;
    ASSERT_TRUE(Store->FindDoc(0, u("zprava.txt"), text));
    EXPECT_EQ(TStoreWorld::Content(Store, text.DocId), QByteArray("text zprávy"));
    int urls = 0;
    // The name given to the new address document is not assumed, so all heads are read and those
    // of the URL type counted. The content is compared for each, and the count then shows there
    // was exactly one.
    Store->ReadDocs(pmNone, QString(), QString(), [&](const TDocumentSiteRec& H) {
        if (H.DocType == dtUrl) {
            ++urls;
            EXPECT_EQ(TStoreWorld::Content(Store, H.DocId), DocumentUrlContent(u("http://nehody.cz")));
        }
    });
    EXPECT_EQ(urls, 1);
}

TEST_F(SiteCommands, CutAsksCopiesAndDeletes)
{
    TScriptedMessages answers;
    // The first answer allows the cut. The second is for the links, whose removal is checked
    // below.
    answers.Script = {'Y', 'Y'};
    Browse([&](TBrwDocumentSite& F) {
        Focus(F, Foto);
        F.mniDocumentsCutClick();
    });
    ASSERT_FALSE(answers.Texts.isEmpty());
    EXPECT_EQ(answers.Texts[0], u("Vyjmout vybrané dokumenty (foto.jpg) do schránky?"));
    EXPECT_FALSE(Store->Exists(Foto));
    EXPECT_TRUE(ObjectsOf(Foto).isEmpty());
    EXPECT_TRUE(Steps->Captions.contains(u("vyjmutí dokumentů")));
    // What was cut comes back whole from the clipboard.
    const IDocumentSiteFilePtr other = World.Open(u("JINY_Doc"));
    // The photo is already gone from its store, so this works only if the clipboard carries the
    // content itself and not just a reference to the document.
    Browse([&](TBrwDocumentSite& F) { F.mniDocumentsPasteClick(); }, u("JINY_Doc"));
    EXPECT_EQ(TStoreWorld::Content(other, Foto), QByteArray("foto.jpg content"));
}

TEST_F(SiteCommands, ACutWhoseCopyFailsDeletesNothing)
{
    TScriptedMessages answers;
    answers.Script = {'Y', 'Y'};
    Browse([&](TBrwDocumentSite& F) {
        Focus(F, Foto);
        // The content is gone, so no whole copy can reach the clipboard.
        ASSERT_TRUE(Store->DeletePart(Foto, 0));
        F.mniDocumentsCutClick();
    });
    EXPECT_TRUE(Store->Exists(Foto));
    // The two links are those to objects 1 and 2 from the fixture.
    EXPECT_EQ(ObjectsOf(Foto).size(), 2);
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    // The clipboard must not hold an incomplete copy either. mimeData may return null, hence the
    // first half of the condition.
    EXPECT_FALSE(clip && clip->hasFormat(TBrwDocumentSite::ClipFormat()));
}

TEST_F(SiteCommands, DocumentLinkClipsAreCopiedFromTheirStoreUnderTheSameTopic)
{
    World.Cfg->Doc.PasteOverwrite = gcsOverwriteAll;
    const IDocumentSiteFilePtr other = World.Open(u("JINY_Doc"));
    // Three clips with three outcomes: an existing document, a number its store does not have, and
    // a store whose database does not exist. Only the first can arrive, and each of the others
    // must leave its own line in the log without stopping the paste.
    const TDocumentClips clips{{TIdaFullName::Make(TStoreWorld::Db, u("MAPA_Doc"), QString()), Plan},
                               {TIdaFullName::Make(TStoreWorld::Db, u("MAPA_Doc"), QString()), 999},
                               {TIdaFullName::Make(u("Nikde"), u("X_Doc"), QString()), 5}};
    auto* mime = new QMimeData;
    mime->setData(RegisterClipboardFormat(cDocumentLinksClipFormat), DocumentClipsToStream(clips)->AsMemory()->Data());
    QGuiApplication::clipboard()->setMimeData(mime);
    Browse([&](TBrwDocumentSite& F) { F.mniDocumentsPasteClick(); }, u("JINY_Doc"));
    EXPECT_EQ(TStoreWorld::Heads(other), QList<int32_t>{Plan});
    TDocumentSiteRec head;
    ASSERT_TRUE(other->ReadHead(Plan, head));
    // Topic numbers belong to a single store, so the topic is compared by its text after being
    // read from the target.
    EXPECT_EQ(other->ReadTopic(head.Topic, QString()), u("Mosty"));
    const QStringList lines = World.Lines();
    EXPECT_TRUE(lines.contains(u("Dokument 999 nenalezen v úložišti Dokumenty->MAPA_Doc"))) << lines.join(u("|")).toStdString();
    // Only the beginning of the line is compared, as the rest is the text of the database error.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& L) {
        return L.startsWith(u("Chyba při otevření úložiště Nikde->X_Doc - "));
    })) << lines.join(u("|")).toStdString();
}

// ---------------------------------------------------------------- the documents' objects

class SiteObjects : public SiteCommands
{
protected:
    // The base constructor has already made the stores and links. Objects 1 and 3 get names and
    // object 2 does not. The base destructor takes the layers and the localization off the map
    // again.
    SiteObjects()
    {
        Layers = std::make_shared<TGrfLayers>();
        Map->SetLayers(Layers);
        Localization = std::make_shared<TLocalization>();
        Map->SetLocalization(Localization);
        Layers->Grf->Names.insert(1, u("Most přes Vltavu"));
        Layers->Grf->Names.insert(3, u("Lávka"));
    }
    // The objects 1 and 3 exist, 2 does not.
    TOnGetObjectProc Objects()
    {
        // Captures nothing, so it stays usable in whatever dialog holds it. A null result for
        // object 2 plays an object that is still linked but cannot be found.
        return [](const TGrfIdt& Idt) -> std::shared_ptr<IGrfObject> {
            if (Idt.Number == 2)
                return nullptr;
            auto obj = NewMapObject<tObjGroup>();
            obj->SetIdt(Idt);
            // The layer type is set on each object because the located group is expected to report
            // the same one.
            obj->SetLayerType(ltGrf);
            return obj;
        };
    }
    std::shared_ptr<TGrfLayers> Layers;
    std::shared_ptr<TLocalization> Localization;
};

TEST_F(SiteObjects, LocatingShowsTheFoundObjectsAndWarnsOfTheMissingOne)
{
    // The links give objects 1 and 2 for the photo and 3 and 1 for the plan, that is 1, 2 and 3
    // without the duplicate. Object 2 is not found, so the group must hold two objects.
    bool closed = false;
    // Object 1 comes through both documents and is asked once.
    Marked({Foto, Plan}, [&](TBrwDocumentSite& F) {
        EXPECT_TRUE(F.mniObjectsView->isVisible());
        F.mniObjectsViewClick();
        // Has to be read inside the callback. It shows that the command closed the browser itself
        // with an accepted result, not the helper, which would reject it.
        closed = !F.isVisible() && F.result() == QDialog::Accepted;
    }, Objects());
    EXPECT_TRUE(closed);
    EXPECT_EQ(Localization->Caption, u("Vyhledat objekty dokumentů"));
    const auto group = std::dynamic_pointer_cast<IObjGroup>(Localization->Shown);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetObjectCount(), 2);
    QList<int32_t> numbers;
    for (const auto& o : group->GetObjects())
        numbers << o->GetIdt().Number;
    // The order of the objects in the group is not part of the expectation, so the numbers are
    // sorted before comparing.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (QList<int32_t>{1, 3}));
    EXPECT_EQ(group->GetLayerType(), ltGrf);
    EXPECT_EQ(World.Lines().count(u("Objekt ") + GrfIdtToStr(Obj(2)) + u(" nenalezen")), 1)
        << World.Lines().join(u("|")).toStdString();
}

TEST_F(SiteObjects, LocatingDocumentsWithoutObjectsWarnsAndStaysOpen)
{
    // A document with no link at all, so there is nothing to ask Objects() for.
    const int32_t alone = TLinksWorld::AddDoc(Store, u("sam.jpg"));
    TScriptedMessages shown;
    bool open = false;
    Browse([&](TBrwDocumentSite& F) {
        Focus(F, alone);
        F.mniObjectsViewClick();
        // Taken before the helper rejects the dialog, otherwise it would always be false.
        open = F.isVisible();
    }, u("MAPA_Doc"), Objects());
    EXPECT_TRUE(open);
    EXPECT_EQ(shown.Texts, QStringList{u("Nenalezen žádný objekt pro vybrané dokumenty")});
    EXPECT_FALSE(Localization->Shown);
}

TEST_F(SiteObjects, TheReportListsEachDocumentsObjectsOrNone)
{
    const int32_t alone = TLinksWorld::AddDoc(Store, u("sam.jpg"));
    QStringList body;
    QString title;
    // The hook is a static function object with a default of its own, so that is put back
    // afterwards instead of being set to null.
    const auto saved = THtmlReport::ShowWindow;
    THtmlReport::ShowWindow = [&](const QString& Title, const QString& FileName, const QStringList&) {
        title = Title;
        QFile f(FileName);
        // The page is read within the call, so the test does not depend on how long the report's
        // file lives. Decoding as Latin-1 accepts all bytes but spoils accented letters, which is
        // why the expected texts below stop before the first of them, as in "Most p" and "bez
        // objekt".
        if (f.open(QIODevice::ReadOnly))
            body = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'));
    };
    QList<int32_t> docs{Foto, alone};
    bool shown = false;
    TBrwDocumentSite::OnShown = [&](TBrwDocumentSite& F) {
        shown = true;
        F.mniObjectsReportClick();
        F.reject();
    };
    TBrwDocumentSite::MultiExecute(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA_Doc"), QString(), docs, true,
                                   Objects(), nullptr);
    THtmlReport::ShowWindow = saved;
    ASSERT_TRUE(shown);
    EXPECT_EQ(title, u("Objekty připojené k dokumentu"));
    const QString page = body.join(QLatin1Char('\n'));
    // The heading row of a document is its number and its name. The rows of its objects follow,
    // numbered from 1.
    const QString fotoRows = u("<tr><th align=\"right\">") + QString::number(Foto) +
                             u("</th><th align=\"left\">foto.jpg</th></tr>");
    EXPECT_TRUE(page.contains(fotoRows)) << page.toStdString();
    // An object with a name shows it; one without its identifier's text.
    EXPECT_TRUE(page.contains(u("<tr><td align=\"right\">1.</td><td align=\"left\">Most p")));
    EXPECT_TRUE(page.contains(u("<tr><td align=\"right\">2.</td><td align=\"left\">") + GrfIdtToStr(Obj(2)) +
                              u("</td></tr>")));
    const qsizetype aloneAt = page.indexOf(u("<tr><th align=\"right\">") + QString::number(alone) +
                                           u("</th><th align=\"left\">sam.jpg</th></tr>"));
    ASSERT_GE(aloneAt, 0) << page.toStdString();
    // Together with the count of 1 on the next line this places the note under sam.jpg: it stands
    // after that document's heading and nowhere else. A missing note gives -1, which cannot exceed
    // aloneAt and so fails as well.
    EXPECT_EQ(page.indexOf(u("<td align=\"left\">bez objekt")) > aloneAt, true);
    EXPECT_EQ(page.count(u("bez objekt")), 1);
}

TEST_F(SiteObjects, TheDocumentsOfTheSelectedObjectsAreMarkedExactly)
{
    const auto selection = TSelectFile::Create();
    selection->Assign(TStoreWorld::Applic, TStoreWorld::Db, u("MAPA"), QString(), true);
    // Object 3 is linked only to the plan, so the expected result is a single document.
    selection->Insert(Obj(3), 0);
    // Makes sure that the selection really belongs to a table before the browser is asked to use
    // it.
    ASSERT_FALSE(selection->GetTableName().isEmpty());
    Layers->Grf->Selection = selection;
    QList<int32_t> marked;
    Marked({Foto}, [&](TBrwDocumentSite& F) {
        EXPECT_TRUE(F.mniSelectByObjects->isVisible());
        // The photo was marked only to open the browser in multi mode. Clearing it first means
        // that what is read afterwards comes from the command alone.
        F.SelectFile()->Clear();
        F.mniSelectByObjectsClick();
        F.ReadSelect(pmNone, QString(), [&](const TDocumentSiteRec& H) { marked << H.DocId; });
    });
    EXPECT_EQ(marked, QList<int32_t>{Plan});
}

// ---------------------------------------------------------------- between stores

// The server client that names the archive's database and refuses one
// archive table.
class TArchiveServer : public TPartServer
{
public:
    QString PelmoDb;
    QString Refused;
    // Gives the same database whichever module is asked for.
    QString GetAppModuleProxy(TAppModule) override { return PelmoDb; }
    bool SyncTableAccess(const QString&, const QString& TableName, bool, QString& Msg) override
    {
        // Refuses just the named table. The text put into Msg is expected to reach the user word
        // for word.
        if (TableName == Refused) {
            Msg = u("úložiště je zamčeno");
            return false;
        }
        return true;
    }
};

class SiteStores : public SiteCommands
{
protected:
    SiteStores()
    {
        Source = World.Open(u("ZDROJ_Doc"));
        // The two documents lie in different topics, one of them nested, so keeping the source's
        // tree can be told from putting everything into one topic. The tests look the copies up in
        // the target under these same numbers.
        InA = TLinksWorld::AddDoc(Source, u("a.jpg"), dtPicture, u("Zdroj\\A"));
        InB = TLinksWorld::AddDoc(Source, u("b.pdf"), dtPdf, u("Jinde"));
    }
    ~SiteStores() override
    {
        TBrwDocumentSite::StoreTableChooser = nullptr;
        TBrwDocumentSite::StoreFileChooser = nullptr;
        TBrwDocumentSite::DocumentPicker = nullptr;
        TBrwDocumentSite::BeforeRepointLinks = nullptr;
        // Closed here because the base destructor, which runs next, knows nothing of this store.
        if (Source)
            Source->Close();
    }
    // The store chooser answers Table; the picker picks Docs.
    void Choose(const TIdaFullName& Table, const QList<int32_t>& Docs)
    {
        // Table is captured by value, as the hook is called long after Choose has returned. The
        // log gets the session and "+" when the store may be created or "-" when it must exist,
        // for example "applic -" for an import. Returning true means that the user confirmed.
        TBrwDocumentSite::StoreTableChooser = [this, Table](const QString& Session, TIdaFullName& T, bool Create) {
            Chosen << Session + u(Create ? " +" : " -");
            T = Table;
            return true;
        };
        TBrwDocumentSite::DocumentPicker = [this, Docs](const QString& Session, const TIdaFullName& Store,
                                                       QList<int32_t>& Picked) {
            // Leaves its own entry in the same list, so a test can tell that picking was never
            // reached and in what order the two choosers came.
            Chosen << u("pick ") + Session + u(" ") + Store.TableName;
            Picked = Docs;
            return true;
        };
    }
    // The next value-entry dialog answered with its second radio button
    // when Tree, its first otherwise.
    void AnswerTopicChoice(bool Tree)
    {
        TInputEditDlg::OnShownForTest = [this, Tree](TInputEditDlg& D) {
            Asked << D.windowTitle();
            // Records the text of the first option whichever one is then chosen, because it names
            // the focused topic.
            if (auto* first = qobject_cast<QAbstractButton*>(D.RowControl(0)))
                Asked << first->text();
            if (auto* radio = qobject_cast<QAbstractButton*>(D.RowControl(Tree ? 1 : 0)))
                radio->setChecked(true);
            D.OkBtn()->click();
        };
    }
    static QString TopicOf(const IDocumentSiteFilePtr& Store, int32_t Doc)
    {
        TDocumentSiteRec h;
        // A missing document gives a text of its own, so it cannot be confused with a document
        // that lies in no topic.
        if (!Store->ReadHead(Doc, h))
            return u("(none)");
        return Store->ReadTopic(h.Topic, QString());
    }
    // Browses this store with the topic of Code focused.
    void BrowseAtTopic(int32_t Code, const std::function<void(TBrwDocumentSite&)>& Answer)
    {
        Browse([&](TBrwDocumentSite& F) {
            // Looks for the topic by its code. If there is none, Answer still runs, with the focus
            // where the browser put it.
            for (PVirtualNode n = F.TopicTree->GetFirst(); n; n = F.TopicTree->GetNext(n))
                if (const auto* t = F.TopicNode(n); t && t->Code == Code) {
                    F.TopicTree->SetFocusedNode(n);
                    break;
                }
            Answer(F);
        });
    }
    IDocumentSiteFilePtr Source;
    int32_t InA = 0;
    int32_t InB = 0;
    QStringList Chosen;
};

TEST_F(SiteStores, CopyingFromThisVeryStoreIsRefusedBeforeAnythingIsPicked)
{
    TScriptedMessages shown;
    // Written in lower case on purpose: the database and table are those of the browsed store, and
    // the comparison must see that despite the different case.
    Choose(TIdaFullName::Make(u("dokumenty"), u("mapa_doc"), QString()), {Foto});
    BrowseAtTopic(Mosty, [&](TBrwDocumentSite& F) { F.mniDocumentsCopyFromServerClick(); });
    EXPECT_EQ(shown.Texts, QStringList{u("Zdrojový soubor má shodné jméno s cílem")});
    // The store was chosen but the entry of the picker is missing, so the refusal came before any
    // documents were offered.
    EXPECT_EQ(Chosen, QStringList{u("applic -")});
}

struct TCopyInCase
{
    const char* Name;
    // Picks the radio button: false puts everything into the focused topic, true keeps the topics
    // of the source.
    bool Tree;
    const char* TopicA;
    const char* TopicB;
};
void PrintTo(const TCopyInCase& C, std::ostream* Os) { *Os << C.Name; }

class SiteCopyIn : public SiteStores, public ::testing::WithParamInterface<TCopyInCase>
{
};

TEST_P(SiteCopyIn, PickedDocumentsComeIntoTheFocusedTopicOrTheSourcesTree)
{
    const TCopyInCase& c = GetParam();
    Choose(TIdaFullName::Make(TStoreWorld::Db, u("ZDROJ_Doc"), QString()), {InA, InB});
    AnswerTopicChoice(c.Tree);
    BrowseAtTopic(Mosty, [&](TBrwDocumentSite& F) { F.mniDocumentsCopyFromServerClick(); });
    EXPECT_EQ(Chosen, (QStringList{u("applic -"), u("pick applic ZDROJ_Doc")}));
    // One dialog for both documents: its title carries their count, and its first option names the
    // topic focused in the browser.
    EXPECT_EQ(Asked, (QStringList{u("Kopírovat dokumenty (2)"), u("Vše do zvoleného tématu \"Mosty\"")}));
    EXPECT_EQ(TopicOf(Store, InA), u(c.TopicA));
    EXPECT_EQ(TopicOf(Store, InB), u(c.TopicB));
    EXPECT_EQ(TStoreWorld::Content(Store, InA), QByteArray("a.jpg content"));
    // The source keeps its documents.
    EXPECT_TRUE(Source->Exists(InA));
    // Both documents belong to one undo step.
    EXPECT_EQ(Steps->Captions.count(u("import dokumentů")), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SiteCopyIn,
                         ::testing::Values(TCopyInCase{"all_into_the_focused_topic", false, "Mosty", "Mosty"},
                                           TCopyInCase{"the_tree_as_in_the_source", true, "Zdroj\\A", "Jinde"}),
                         [](const auto& I) { return std::string(I.param.Name); });

TEST_F(SiteStores, ALocalStoreFileIsReadFromItsFolder)
{
    TempDir folder;
    {
        TIdaError error;
        // The store is created in a block of its own and closed before the command runs, so the
        // import opens a finished file and not one still held by the test.
        const IDocumentSiteFilePtr local =
            TDocumentSiteFile::Open(TStoreWorld::Local, folder.path(), u("vylet"), QString(), true, error);
        ASSERT_TRUE(local) << IdaErrorToStr(error).toStdString();
        TLinksWorld::AddDoc(local, u("vylet.jpg"), dtPicture, u("Výlety"));
        local->Close();
    }
    TBrwDocumentSite::StoreFileChooser = [&](bool Save) -> QString {
        EXPECT_FALSE(Save);
        // The command gets a path and has to split it: the folder serves as the database and the
        // name without its extension as the table. The picker therefore sees "local vylet".
        return folder.path() + u("/vylet.nx3");
    };
    QString picked;
    TBrwDocumentSite::DocumentPicker = [&](const QString& Session, const TIdaFullName& Store, QList<int32_t>& Docs) {
        picked = Session + u(" ") + Store.TableName;
        TIdaError error;
        // The picker opens the store through the very name the command passed to it, which proves
        // that the name is usable. It closes the store again before returning, as the command
        // still has to read from it.
        const IDocumentSiteFilePtr local =
            TDocumentSiteFile::Open(Session, Store.DatabaseName, Store.TableName, QString(), false, error);
        if (local) {
            Docs = TStoreWorld::Heads(local);
            local->Close();
        }
        return true;
    };
    AnswerTopicChoice(true);
    BrowseAtTopic(0, [&](TBrwDocumentSite& F) { F.mniDocumentsCopyFromLocalClick(); });
    EXPECT_EQ(picked, u("local vylet"));
    TDocumentSiteRec head;
    // The topic did not exist in this store before. Finding the document under it shows that the
    // topic was created along with the copy.
    ASSERT_TRUE(Store->FindDoc(Store->FindTopic(u("Výlety")), u("vylet.jpg"), head));
    EXPECT_EQ(TStoreWorld::Content(Store, head.DocId), QByteArray("vylet.jpg content"));
}

TEST_F(SiteStores, ExportsCreateTheNetworkAndTheLocalStoreTheyName)
{
    // The list of documents is empty because an export takes the marked ones. The log below has no
    // entry of the picker.
    Choose(TIdaFullName::Make(TStoreWorld::Db, u("NOVY_Doc"), QString()), {});
    TempDir folder;
    TBrwDocumentSite::StoreFileChooser = [&](bool Save) -> QString {
        EXPECT_TRUE(Save);
        return folder.path() + u("/archiv.nx3");
    };
    // Both exports run in one browser, so the first must leave the marks in place for the second.
    Marked({Foto, Plan}, [&](TBrwDocumentSite& F) {
        F.mniDocumentsCopyToServerClick();
        F.mniDocumentsCopyToLocalClick();
    });
    EXPECT_EQ(Chosen, QStringList{u("applic +")});
    const IDocumentSiteFilePtr network = World.Open(u("NOVY_Doc"));
    QList<int32_t> heads = TStoreWorld::Heads(network);
    std::sort(heads.begin(), heads.end());
    QList<int32_t> both{Foto, Plan};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(heads, both);
    EXPECT_EQ(TopicOf(network, Plan), u("Mosty"));
    network->Close();
    TIdaError error;
    // Opened without permission to create it, so success here means that the export made the file.
    const IDocumentSiteFilePtr local =
        TDocumentSiteFile::Open(TStoreWorld::Local, folder.path(), u("archiv"), QString(), false, error);
    ASSERT_TRUE(local) << IdaErrorToStr(error).toStdString();
    EXPECT_EQ(TStoreWorld::Content(local, Plan), QByteArray("plan.pdf content"));
    local->Close();
    // Only the network export is an undo step, of the destination's database.
    EXPECT_EQ(Steps->Captions.count(u("export dokumentů")), 1);
    // Nothing left this store.
    EXPECT_TRUE(Store->Exists(Foto));
}

// The link file names one linked store, "Sklad", whose table does not exist yet.
class SiteMoveToLink : public SiteStores
{
protected:
    SiteMoveToLink()
    {
        // Only the row in the link table is written. The store SKLAD_Doc has to be created by the
        // first move into it.
        EXPECT_TRUE(Links->WriteLinkTable(TLinksWorld::Sites({{u("Sklad"), u("SKLAD_Doc")}})));
    }
};

TEST_F(SiteMoveToLink, TheSubmenuListsTheLinkSites)
{
    QStringList items;
    Browse([&](TBrwDocumentSite& F) {
        // The submenu is filled when it is about to open, so its handler has to run before the
        // actions can be read.
        F.mniDocumentsMoveToLinkPopup();
        for (QAction* a : F.mniDocumentsMoveToLink->actions())
            items << a->text();
    });
    EXPECT_EQ(items, QStringList{u("Sklad")});
}

TEST_F(SiteMoveToLink, AMovedDocumentLeavesWithItsLinksPointingToTheSite)
{
    TScriptedMessages answers;
    answers.Script = {'Y'};
    Browse([&](TBrwDocumentSite& F) {
        Focus(F, Foto);
        F.mniDocumentsMoveToLinkClick(u("Sklad"));
    });
    ASSERT_FALSE(answers.Texts.isEmpty());
    EXPECT_EQ(answers.Texts[0], u("Přemístit vybrané dokumenty (foto.jpg) do souboru Dokumenty->SKLAD_Doc?"));
    EXPECT_FALSE(Store->Exists(Foto));
    const IDocumentSiteFilePtr sklad = World.Open(u("SKLAD_Doc"));
    EXPECT_EQ(TStoreWorld::Content(sklad, Foto), QByteArray("foto.jpg content"));
    sklad->Close();
    // The links were neither lost nor doubled: none remain under this store's empty site name, and
    // objects 1 and 2 are now linked to the same number under "Sklad".
    EXPECT_TRUE(ObjectsOf(Foto).isEmpty());
    QList<int32_t> moved;
    for (const TGrfIdt& i : Links->ReadObjectLinks({u("Sklad"), Foto}))
        moved << i.Number;
    std::sort(moved.begin(), moved.end());
    EXPECT_EQ(moved, (QList<int32_t>{1, 2}));
    EXPECT_EQ(Steps->Captions.count(u("přesun dokumentů")), 1);
    EXPECT_EQ(Steps->Open, 0);
}

TEST_F(SiteMoveToLink, AFailedRepointingKeepsTheDocumentAndItsLinksHere)
{
    TScriptedMessages answers;
    answers.Script = {'Y'};
    // Makes the step that redirects the links fail. The original and its links must then stay,
    // since deleting it would leave the links pointing to nothing here.
    TBrwDocumentSite::BeforeRepointLinks = [](int32_t) { return false; };
    Browse([&](TBrwDocumentSite& F) {
        Focus(F, Foto);
        F.mniDocumentsMoveToLinkClick(u("Sklad"));
    });
    EXPECT_TRUE(Store->Exists(Foto));
    EXPECT_EQ(TStoreWorld::Content(Store, Foto), QByteArray("foto.jpg content"));
    EXPECT_EQ(ObjectsOf(Foto).size(), 2);
    // No link may point to the site either, otherwise the document would be linked in both places.
    EXPECT_TRUE(Links->ReadObjectLinks({u("Sklad"), Foto}).isEmpty());
    // One focused document runs without a progress window: the error is a message.
    EXPECT_TRUE(answers.Texts.contains(u("foto.jpg: chyba při přesunu dokumnetu")))
        << answers.Texts.join(u("|")).toStdString();
}

// The archive of the application: table "A_Doc" in the world's database.
class SiteArchive : public SiteStores
{
protected:
    SiteArchive()
    {
        Server = std::make_shared<TArchiveServer>();
        // Has to equal the name written beside "A_Doc" in the archive's table below. That pair is
        // what makes the browser offer the archive to this application.
        Server->AppName = u("Karbolinex");
        Server->PelmoDb = TStoreWorld::Db;
        // Replaces the client set up by the base fixture, which cannot refuse access to a table.
        Map->SetAsc(Server);
        TIdaError error;
        const IPelmoInfoFilePtr info =
            TPelmoInfoFile::Open(TStoreWorld::Applic, TStoreWorld::Db, cPelmoInfoTable, true, error);
        EXPECT_TRUE(info);
        if (info) {
            EXPECT_TRUE(info->Write(u("A_Doc"), u("Karbolinex")));
        }
        Archive = World.Open(u("A_Doc"));
    }
    ~SiteArchive() override
    {
        if (Archive)
            Archive->Close();
    }
    int SiteRows()
    {
        // A link table that cannot be read counts as having no sites.
        const auto sites = Links->ReadLinkTable();
        return sites ? sites->GetLinkCount() : 0;
    }
    std::shared_ptr<TArchiveServer> Server;
    IDocumentSiteFilePtr Archive;
};

TEST_F(SiteArchive, MovesToTheArchiveAddTheSiteOnceAndRepointTheLinks)
{
    TScriptedMessages answers;
    answers.Script = {'Y', 'Y'};
    Browse([&](TBrwDocumentSite& F) {
        // The index 0 passed to the commands below refers to this list, so its content is checked
        // first. A failed ASSERT inside the lambda leaves only the lambda, which is why the
        // browser is still closed afterwards.
        ASSERT_EQ(F.PelmoTables(), QStringList{u("A_Doc")});
        Focus(F, Foto);
        F.mniMoveToPelmoClick(0);
        Focus(F, Plan);
        F.mniMoveToPelmoClick(0);
    }, u("MAPA_Doc"), nullptr);
    EXPECT_EQ(answers.Texts.value(0), u("Přesunout vybrané dokumenty do archivu dokumentů A_Doc?"));
    // Two moves, one row: the first adds the archive as a link site and the second has to find and
    // reuse it.
    EXPECT_EQ(SiteRows(), 1);
    for (int32_t d : {Foto, Plan}) {
        EXPECT_FALSE(Store->Exists(d)) << d;
        EXPECT_TRUE(Archive->Exists(d)) << d;
        EXPECT_TRUE(ObjectsOf(d).isEmpty()) << d;
        // The site carries the name of the archive's table, so the moved documents are looked up
        // under "A_Doc".
        EXPECT_FALSE(Links->ReadObjectLinks({u("A_Doc"), d}).isEmpty()) << d;
    }
    EXPECT_EQ(TopicOf(Archive, Plan), u("Mosty"));
    EXPECT_EQ(Steps->Captions.count(u("Přesun dokumentů do archivu")), 2);
    // The step covers the database of this store and that of the archive. Here they are the same,
    // so the name appears twice.
    EXPECT_EQ(Steps->Databases.last(), (QStringList{TStoreWorld::Db, TStoreWorld::Db}));
    EXPECT_EQ(Steps->Open, 0);
}

TEST_F(SiteArchive, ARefusedAccessWarnsWithTheReasonAndChangesNothing)
{
    Server->Refused = u("A_Doc");
    TScriptedMessages answers;
    answers.Script = {'Y'};
    Browse([&](TBrwDocumentSite& F) {
        Focus(F, Foto);
        F.mniMoveToPelmoClick(0);
    });
    // The reason from the server is the only message. The access is checked before the question,
    // so the prepared "Y" is never used.
    EXPECT_EQ(answers.Texts, QStringList{u("úložiště je zamčeno")});
    EXPECT_TRUE(Store->Exists(Foto));
    EXPECT_FALSE(Archive->Exists(Foto));
    EXPECT_EQ(ObjectsOf(Foto).size(), 2);
    // The archive must not be entered as a link site when nothing could be moved to it.
    EXPECT_EQ(SiteRows(), 0);
}

TEST_F(SiteArchive, MovingBackRepointsOnlyThisFilesLinks)
{
    TScriptedMessages answers;
    // One answer for the move to the archive and one for the move back.
    answers.Script = {'Y', 'Y'};
    Browse([&](TBrwDocumentSite& F) {
        Focus(F, Foto);
        F.mniMoveToPelmoClick(0);
    });
    // The way back can be tested only if the first move succeeded, so a failure here ends the
    // test.
    ASSERT_TRUE(Archive->Exists(Foto));
    TBrwDocumentSite::DocumentPicker = [&](const QString&, const TIdaFullName& Store, QList<int32_t>& Docs) {
        Chosen << Store.TableName;
        Docs = {Foto};
        return true;
    };
    Browse([&](TBrwDocumentSite& F) { F.mniMoveFromPelmoClick(0); });
    EXPECT_EQ(Chosen, QStringList{u("A_Doc")});
    EXPECT_EQ(answers.Texts.value(1), u("Přesunout vybrané dokumenty z archivu dokumentace do místního úložiště "
                                        "aplikace?<br>Obkzay z jiných aplikací budou ztraceny!"));
    EXPECT_TRUE(Store->Exists(Foto));
    EXPECT_FALSE(Archive->Exists(Foto));
    // The photo has its links to objects 1 and 2 again under this store, and the next line shows
    // that none were left behind under the archive's name.
    EXPECT_EQ(ObjectsOf(Foto).size(), 2);
    EXPECT_TRUE(Links->ReadObjectLinks({u("A_Doc"), Foto}).isEmpty());
    EXPECT_EQ(Steps->Captions.count(u("Přesun dokumentů z archivu")), 1);
    EXPECT_EQ(Steps->Open, 0);
}

} // namespace

} // namespace brwdocumentsitecommandstest
