// Delete, cut and copy of the objects in hand by the graphic-file layer, over
// real graphic files of a store of the embedded engine, with the real lock
// manager, the stand-in archive, a recording application and document links
// kept by a double in a real graphic file of the same database (so that a
// rolled-back step shows in the store). Map windows are doubles that record
// what is drawn into them; questions are answered by the test.
#include "LayerGrfFixture.h"

#include "kernel/base/MapWindowsIntf.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/display/MapProjection.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/layers/grf/LayerGrfEditFrame.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/server/LockMgr.h"
#include "kernel/server/StandInServer.h"
#include "support/ProgressLines.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <functional>
#include <ostream>

namespace layergrfedittest {

using namespace grftest;

namespace {

// Turns a UTF-8 literal into a QString, for the texts with Czech letters.
QString u(const char* s) { return QString::fromUtf8(s); }

// The other tables of the database: the application's records of the
// objects and the document links of the work file.
const QString RecordsTbl = QStringLiteral("Zaznamy");
const QString LinksTbl = QStringLiteral("Odkazy");

// The application as the edit operations ask it, recording every call.
class TRecordingApp : public IGrfAppInterface
{
public:
    // Entries read "call action" or "call action number" with the action as an integer. For a
    // delete these are "prepare 20", "begin 20", "accept 20 4", "dbadmin 20 4" and "end 20".
    // Checks on first() and last() rely on the order of arrival.
    QStringList Calls;
    bool Prepare = true;
    // Holds angle brackets on purpose: the message shown must have them escaped, as &lt; and &gt;.
    QString Refusal = u("Akce není povolena <teď>");
    // Numbers of objects turned away by AcceptObject, which is the earlier of the two refusals;
    // RefuseDbAdmin acts later, at the step that writes the record.
    QSet<int32_t> RefuseAccept;
    QSet<int32_t> RefuseDbAdmin;
    bool SkipUnexists = false;
    // The levels that permit pasting as application objects.
    QSet<uint16_t> PasteLevels;
    // An object without an entry is called "bod N", so most tests need to set no names.
    QHash<int32_t, QString> Names;
    // Names the object of a number instead of Names when set.
    std::function<QString(int32_t)> NameOf;
    // Counts how often the layer asks for a name, which shows both the caching of names and that
    // no name is fetched without need.
    int NameCalls = 0;
    // The application's own writes for an object (its record).
    std::function<void(TDBAction, const IGrfObjectPtr&)> Writes;
    // Thrown from DbAdmin for this object.
    int32_t ThrowAt = 0;

    bool PrepareAction(TDBAction Action, QString& LogText) override
    {
        // Recorded before the answer is given, so a refused action leaves its "prepare" entry too.
        Calls << QStringLiteral("prepare %1").arg(int(Action));
        LogText = Prepare ? QString() : Refusal;
        return Prepare;
    }
    void BeginAction(TDBAction Action) override { Calls << QStringLiteral("begin %1").arg(int(Action)); }
    void EndAction(TDBAction Action) override { Calls << QStringLiteral("end %1").arg(int(Action)); }
    bool AcceptObject(TDBAction Action, IGrfObject& GrfObj, QString& LogText) override
    {
        const int32_t n = GrfObj.GetIdt().Number;
        Calls << QStringLiteral("accept %1 %2").arg(int(Action)).arg(n);
        // The text decides the answer: an empty one means accepted. A refusal therefore always
        // comes with its reason.
        LogText = RefuseAccept.contains(n) ? QStringLiteral("nepřijato %1").arg(n) : QString();
        return LogText.isEmpty();
    }
    bool DbAdmin(TDBAction Action, IGrfObjectPtr& GrfObj, QString& LogText) override
    {
        const int32_t n = GrfObj->GetIdt().Number;
        Calls << QStringLiteral("dbadmin %1 %2").arg(int(Action)).arg(n);
        // The order of the checks matters. The call is recorded first, then the throw, then the
        // refusal, and Writes runs last, so an object that throws or is refused keeps its record.
        // Numbers start at 1, which lets ThrowAt use 0 for no throw.
        if (n == ThrowAt)
            throw Exception(QStringLiteral("selhání aplikace"));
        if (RefuseDbAdmin.contains(n)) {
            LogText = QStringLiteral("záznam %1 zamítnut").arg(n);
            return false;
        }
        if (Writes)
            Writes(Action, GrfObj);
        return true;
    }
    bool GetDeleteSkipUnexistsObjects() override { return SkipUnexists; }
    TGrfAppLevelRec GetLevel(uint16_t Level) override
    {
        TGrfAppLevelRec rec;
        rec.Number = Level;
        // The paste right is the one thing that varies between levels here; the rest of the record
        // keeps its defaults.
        if (PasteLevels.contains(Level))
            rec.PermitActions.Include(dbaAppPaste);
        return rec;
    }
    QString ObjectName(const std::shared_ptr<IMapObject>& MapObject) override
    {
        ++NameCalls;
        const int32_t n = MapObject->GetIdt().Number;
        if (NameOf)
            return NameOf(n);
        return Names.value(n, QStringLiteral("bod %1").arg(n));
    }
    // Has just the identifier to go by, with no object read. The different word in the text lets a
    // test see which of the two naming calls was used.
    QString ObjectNameFictive(const TGrfIdt& aIdt) override
    {
        return QStringLiteral("fiktivní %1").arg(aIdt.Number);
    }
};

// The document links of the work file, one point per linked object in a
// graphic file of the same database; each object has one document clip.
class TLinksDouble : public IDocumentLinkFile
{
public:
    QStringList Calls;
    // Result of Delete by object number. A number not listed gives lrOK.
    QHash<int32_t, TReadResult> Results;

    int CountDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return 0; }
    TDocumentObjectRecs ReadDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return {}; }
    TReadResult Delete(const TGrfIdt& Idt, TProgressMode, const QString& Caption) override
    {
        Calls << QStringLiteral("delete %1 %2").arg(Idt.Number).arg(Caption);
        const TReadResult r = Results.value(Idt.Number, lrOK);
        // Links are removed on lrOK alone; after an error or an abort they are still in the file,
        // as they would be when a real deletion did not take place.
        if (r == lrOK)
            Remove(Idt);
        return r;
    }
    bool DeleteDocLinks(const TGrfIdt& Idt) override
    {
        // A separate entry word, so a test can tell this removal of links from a full Delete. It
        // takes no result from Results and always succeeds.
        Calls << QStringLiteral("links %1").arg(Idt.Number);
        Remove(Idt);
        return true;
    }
    TDocumentClips ReadClips(const TGrfIdt& Idt) override
    {
        // The clip number is ten times the object's number, so the clipboard text shows whose
        // document it is: object 2 gives 20, object 3 gives 30.
        return {TDocumentClip{TIdaFullName::Make(Db, QStringLiteral("Foto"), QString()), Idt.Number * 10}};
    }

private:
    static void Remove(const TGrfIdt& Idt)
    {
        TIdaError error;
        // Opens the file anew for each removal, within the same database as the objects, so the
        // removal is undone together with a rolled-back step. When the file does not open, nothing
        // is removed and no error is raised.
        if (const IGrfFilePtr f = TGrfFile::Open(Db, LinksTbl, QString(), false, error))
            f->ObjectDelete(Idt);
    }
};

// Keeps the numbers in memory only, so unlike the document links these deletions do not come back
// after a rollback.
class TLRemDouble : public ILinkReminderFile
{
public:
    QList<int32_t> Deleted;
    bool RecordsDelete(const TGrfIdt& Idt) override
    {
        Deleted << Idt.Number;
        return true;
    }
};

// A map window that records the objects drawn into it and how.
class TDrawnWindow : public IMapWindow
{
public:
    TDrawnWindow(TWinID Id, const IMapProjectionPtr& Pr) : FId(Id), FPr(Pr) {}
    QList<TObjectCanvas> Drawn;
    int SelectRedraws = 0;
    TWinID GetWinID() const override { return FId; }
    IMapProjectionPtr GetProjection() const override { return FPr; }
    void RedrawMap() override {}
    void RedrawModes() override {}
    void Memory(const QString&, int, TWindowZoom) override {}
    void RedrawSelect() override { ++SelectRedraws; }
    // Only the way of drawing is kept, not the object, so the tests can count erasures but not
    // tell them apart.
    void DrawObject(const TObjectDraw&, TObjectCanvas Canvas, TLayerRenderQuality, bool) override
    {
        Drawn << Canvas;
    }

private:
    TWinID FId;
    IMapProjectionPtr FPr;
};

class TWindows : public IMapWindows
{
public:
    std::shared_ptr<TDrawnWindow> W0, W2;
    // Switches off the active window alone: the window with number 0 can still be reached through
    // GetWindow, so erasures go on being recorded.
    bool Active = true;
    IMapWindowPtr GetWindow(TWinID WinID) const override
    {
        // Two windows exist, 0 and 2, with a gap at 1; a search that expects consecutive numbers
        // gets null there.
        return WinID == 0 ? IMapWindowPtr(W0) : WinID == 2 ? IMapWindowPtr(W2) : nullptr;
    }
    IMapWindowPtr GetActiveWindow() const override { return Active ? W0 : nullptr; }
    void RedrawModes() override {}
    // Reaches both windows without a check, so W0 and W2 have to be set before a selection is
    // redrawn.
    void RedrawSelect() override
    {
        W0->RedrawSelect();
        W2->RedrawSelect();
    }
};

class TWindowsGui : public IMapGUI
{
public:
    std::shared_ptr<TWindows> Windows = std::make_shared<TWindows>();
    int Refreshes = 0;
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows; }
    void RefreshCfg() override {}
    void RefreshControls() override { ++Refreshes; }
};

class TTools : public IDbToolsMgr
{
public:
    ILockMgrPtr Lock;
    std::shared_ptr<ILockMgr> GetLock() override { return Lock; }
};

} // namespace

// Each of the objects 1 to 5 has three rows with the same number: the object in the work file, the
// application's record and the document link. A deletion that succeeds removes the three together,
// one that fails keeps the three, and the tests compare the tables to prove it. Doubles for the
// application, archive, windows, progress and links are put in by SetUp, and the global ones among
// them are taken out again by TearDown.
class LayerGrfEdit : public LayerGrfFixture
{
public:
    void SetUp() override
    {
        LayerGrfFixture::SetUp();
        Attach(Tbl, 5);
        // The application keeps one record per object, and every object
        // has its document links.
        Records = OpenFile(RecordsTbl);
        Links = OpenFile(LinksTbl);
        // Records and links use the object's number, so that the lists of the three tables can be
        // compared directly.
        for (int i = 1; i <= 5; ++i) {
            ASSERT_TRUE(Records->ObjectInsert(Point(1, 0, i), false));
            ASSERT_TRUE(Links->ObjectInsert(Point(1, 0, i), false));
        }
        Layer->Activate();
        App = std::make_shared<TRecordingApp>();
        Layer->SetApp(App);
        // Deletes the record on delete and cut only; copying and locking leave the records alone.
        // Tests that need a failure replace this function.
        App->Writes = [this](TDBAction Action, const IGrfObjectPtr& Obj) {
            if (Action == dbaDelete || Action == dbaCut)
                Records->ObjectDelete(Obj->GetIdt());
        };
        Standin = std::make_shared<TStandInArchiveMgr>();
        Map->SetArchive(Standin);
        // The manager asks for the user at the time of need through this function, so changing
        // User in the middle of a test changes who acts. Id 5 has a name of its own and the other
        // ids share a second one.
        Locks = std::make_shared<TLockMgr>(
            std::make_shared<TLockTable>(), [this] { return User; },
            [](uint32_t Id) { return Id == 5 ? u("Eva") : u("Petr"); }, [] { return 0; },
            std::make_shared<TLockTable>());
        Tools = std::make_shared<TTools>();
        Tools->Lock = Locks;
        Map->SetDbTools(Tools);
        Gui = std::make_shared<TWindowsGui>();
        auto pr = TMapProjection::Create(200, 200);
        // 200 pixels of 1 mm at 1:1000: 200 m around the five objects.
        pr->SetProjection(25.4, TMapCoordF(1020, 2020), 1000, 0);
        // Both windows share one projection, centred on 1020, 2020. With 200 m across, the view
        // runs from 920 to 1120 and from 1920 to 2120; an object at 5000, 5000 lies outside.
        Gui->Windows->W0 = std::make_shared<TDrawnWindow>(0, pr);
        Gui->Windows->W2 = std::make_shared<TDrawnWindow>(2, pr);
        Map->SetGUI(Gui);
        Progress = std::make_shared<karbo::test::TProgressLines>();
        ProgressScope = std::make_unique<TProgressPresenterScope>(Progress);
        // The opening of link files is a global hook. The former one is kept, since the new one
        // captures this fixture and must not outlive it.
        PreviousOpen = TDocumentLinkFile::SetOpen([this](const QString&, const QString&, const QString& Table,
                                                         const QString&, bool, TIdaError& Error) -> IDocumentLinkFilePtr {
            OpenedDocs << Table;
            // Imitates a work file without a link table: the error says that the table is unknown
            // and no file is returned.
            if (!HasDocTable) {
                Error = TIdaError(idaTblUnknown);
                return nullptr;
            }
            return Docs;
        });
        PreviousLRem = SetLinkReminderOpen(
            [this](const QString&, const QString&, const QString& Table, const QString&, TIdaError&) {
                OpenedLRem << Table;
                return LRem;
            });
        // The clipboard belongs to the whole process, so what an earlier test left there is
        // removed.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // The global hooks go first, because the functions in place refer to members of this
        // fixture.
        SetLinkReminderOpen(PreviousLRem);
        TDocumentLinkFile::SetOpen(PreviousOpen);
        ProgressScope.reset();
        Map->SetGUI(nullptr);
        Map->SetDbTools(nullptr);
        // The two files held open are let go before the base class takes its own world down.
        Records.reset();
        Links.reset();
        LayerGrfFixture::TearDown();
    }

    void SelectNumbers(const QList<int32_t>& Numbers)
    {
        TGrfIdts idts;
        for (int32_t n : Numbers)
            idts.push_back(P(n));
        Layer->SelectFile()->Make(idts);
    }
    // The numbers still in a file of the database.
    QList<int32_t> Numbers(const QString& Table)
    {
        QList<int32_t> out;
        IGrfFilePtr f = OpenFile(Table);
        // The upper bound covers the largest set of objects used, 1234. An object with a number
        // above 1300 would not be seen.
        for (int i = 1; i <= 1300; ++i)
            if (f->ObjectExists(P(i)))
                out << i;
        return out;
    }
    QList<int32_t> Numbers(const IMapObjects& Objects)
    {
        QList<int32_t> out;
        for (int i = 0; i < Objects.GetCount(); ++i)
            out << Objects.GetObject(i)->GetIdt().Number;
        return out;
    }
    // The archive calls as "begin caption", "obj N" (objects of the work
    // file only) and "end".
    QStringList ArchiveSteps() const
    {
        QStringList out;
        // Entries about other tables, the records and links, are left out, so the expected lists
        // hold the objects of the work file alone. Table names are compared without regard to
        // case.
        for (const TStandInArchiveStep& s : Standin->Steps())
            if (s.Kind == TStandInArchiveStep::skBegin)
                out << QStringLiteral("begin ") + s.Caption;
            else if (s.Kind == TStandInArchiveStep::skEnd)
                out << QStringLiteral("end");
            else if (s.Kind == TStandInArchiveStep::skObj && s.TableName.compare(Tbl, Qt::CaseInsensitive) == 0)
                out << QStringLiteral("obj %1").arg(s.Idt.Number);
        return out;
    }
    QStringList Questions() const { return ShownOf(dtQST); }
    QStringList Warnings() const { return ShownOf(dtWRN); }
    int Erased(const TDrawnWindow& W) const { return int(W.Drawn.count(ocErase)); }
    static const QMimeData* Clip() { return QGuiApplication::clipboard()->mimeData(); }
    // Tests for the presence of the format, not for its contents, since the marker has no data.
    static bool Marked() { return Clip() && Clip()->hasFormat(TLayerGRF::ClipFormat()); }
    // Reads the clipboard back the way a paste does, so the test covers what can be pasted and not
    // just what was written. The order is that of the objects on the clipboard.
    static QList<int32_t> ClipNumbers()
    {
        TMapObjects objects;
        QString log;
        EXPECT_TRUE(objects.PasteFromClipBoard(log)) << log.toStdString();
        QList<int32_t> out;
        for (int i = 0; i < objects.GetCount(); ++i)
            out << objects.GetObject(i)->GetIdt().Number;
        return out;
    }
    static QStringList ClipDocuments()
    {
        TMapObjects objects;
        QString log;
        objects.PasteFromClipBoard(log);
        QStringList out;
        // An object without documents adds an empty string, so the position in the list still
        // tells the object.
        for (int i = 0; i < objects.GetCount(); ++i)
            if (auto g = std::dynamic_pointer_cast<IGrfObject>(objects.GetObject(i)))
                out << g->GetAppData(QStringLiteral("Documents"));
        return out;
    }
    // Another user's lock (user 7) on object N.
    void LockedByPetr(int32_t N, bool Permanent)
    {
        const uint32_t me = User;
        // Acts as user 7 for the time of the lock and then restores the former identity, so the
        // layer afterwards meets the lock as a stranger. The permanent lock carries another
        // description than the temporary one.
        User = 7;
        if (Permanent)
            ASSERT_TRUE(Locks->AcquirePermanent(Db, Tbl, P(N), u("oprava"), PermanentLockNoExpiry));
        else
            ASSERT_TRUE(Locks->Acquire(Db, Tbl, P(N), u("editace"), false));
        User = me;
    }

    IGrfFilePtr Records;
    IGrfFilePtr Links;
    std::shared_ptr<TRecordingApp> App;
    std::shared_ptr<TStandInArchiveMgr> Standin;
    // Read by the lock manager at each request; tests assign it to act as somebody else.
    uint32_t User = 5;
    std::shared_ptr<TLockMgr> Locks;
    std::shared_ptr<TTools> Tools;
    std::shared_ptr<TWindowsGui> Gui;
    std::shared_ptr<karbo::test::TProgressLines> Progress;
    // The progress list, warnings as "W: " and errors as "E: ".
    QStringList Lines() const
    {
        QStringList out;
        // Loops over copies, because replace changes the string it is called on and the recorded
        // lines have to stay as they came.
        for (QString t : Progress->Lines)
            out << t.replace(QStringLiteral("<icon=491> "), QStringLiteral("W: "))
                       .replace(QStringLiteral("<icon=157> "), QStringLiteral("E: "));
        return out;
    }
    // Progress lines are collected for as long as this object lives; TearDown resets it to end
    // that.
    std::unique_ptr<TProgressPresenterScope> ProgressScope;
    std::shared_ptr<TLinksDouble> Docs = std::make_shared<TLinksDouble>();
    std::shared_ptr<TLRemDouble> LRem = std::make_shared<TLRemDouble>();
    bool HasDocTable = true;
    QStringList OpenedDocs;
    QStringList OpenedLRem;
    TDocumentLinkFile::TOpenProc PreviousOpen;
    TLinkReminderOpenProc PreviousLRem;
};

// --- the frame ----------------------------------------------------------------

TEST_F(LayerGrfEdit, RefusalBeforeTheLoopIsOneWarningAndNothingElse)
{
    // Two objects are in hand, and still one warning per operation is expected: the refusal comes
    // before the loop over the objects.
    SelectNumbers({1, 2});
    App->Prepare = false;
    for (const auto& op : {std::function<void()>([&] { Layer->Delete(); }), std::function<void()>([&] { Layer->Cut(); }),
                           std::function<void()>([&] { Layer->Copy(); }), std::function<void()>([&] { Layer->Lock(); }),
                           std::function<void()>([&] { Layer->Unlock(); })})
        op();
    EXPECT_EQ(Warnings(), QStringList(5, u("Akce není povolena &lt;teď&gt;")));
    EXPECT_EQ(ShownTexts().size(), 5) << "no question, no error";
    // Nothing beyond "prepare" was called, so a refused action opens no bracket and has none to
    // close.
    for (const QString& call : App->Calls)
        EXPECT_TRUE(call.startsWith(QStringLiteral("prepare"))) << call.toStdString();
    EXPECT_TRUE(Standin->Steps().isEmpty());
    EXPECT_EQ(Numbers(Tbl), (QList<int32_t>{1, 2, 3, 4, 5}));
    // The clipboard was emptied by SetUp, and a refused cut or copy must not put anything there.
    EXPECT_TRUE(!Clip() || Clip()->formats().isEmpty());
}

TEST_F(LayerGrfEdit, PerObjectRefusalsAreProgressWarningsWhileTheOthersGoOn)
{
    // Four objects meet four outcomes: 1 is not accepted, 2 is locked by another user, 3 has its
    // record refused and 4 is deleted.
    SelectNumbers({1, 2, 3, 4});
    App->RefuseAccept = {1};
    App->RefuseDbAdmin = {3};
    LockedByPetr(2, false);
    Layer->Delete();
    EXPECT_EQ(Lines().size(), 3);
    EXPECT_EQ(Lines().value(0), u("W: nepřijato 1"));
    // Only the beginning is compared, because the text goes on with the time of the lock, which
    // changes from run to run.
    EXPECT_TRUE(Lines().value(1).startsWith(u("W: bod 2 dočasně uzamčeno uživatelem Petr (od ")))
        << Lines().value(1).toStdString();
    EXPECT_EQ(Lines().value(2), u("W: záznam 3 zamítnut"));
    EXPECT_EQ(Numbers(Tbl), (QList<int32_t>{1, 2, 3, 5}));
    EXPECT_EQ(Numbers(RecordsTbl), (QList<int32_t>{1, 2, 3, 5}));
    // The three objects left in place have no archive entry, so an undo of this step would bring
    // back object 4 alone.
    EXPECT_EQ(ArchiveSteps(), (QStringList{u("begin vymazat"), u("obj 4"), u("end")}));
    EXPECT_EQ(App->Calls.first(), u("prepare 20"));
    EXPECT_EQ(App->Calls.filter(QStringLiteral("begin")), QStringList{u("begin 20")});
    EXPECT_EQ(App->Calls.last(), u("end 20"));
}

TEST_F(LayerGrfEdit, BracketsAndArchiveMemoryCloseAfterAThrow)
{
    SelectNumbers({1, 2, 3});
    App->ThrowAt = 2;
    // The test accepts the exception whether or not it leaves Delete; what matters here is the
    // state afterwards.
    try {
        Layer->Delete();
    } catch (const Exception&) {
    }
    EXPECT_EQ(App->Calls.last(), u("end 20"));
    EXPECT_EQ(Standin->Depth(), 0);
    // The "end" after the throw closes the archive step; with the depth at 0, later changes do not
    // fall into it.
    EXPECT_EQ(ArchiveSteps().last(), u("end"));
    EXPECT_FALSE(Layer->TranGrf) << "the held files are released";
    EXPECT_TRUE(Numbers(Tbl).contains(2)) << "the object whose step failed stays";
}

// --- delete -------------------------------------------------------------------

struct TQuestionCase
{
    const char* Name;
    QList<int32_t> Selected;
    // Whether a map window is active. Without one there is no view to compare with, and the
    // question leaves out the part about objects outside it.
    bool ActiveWindow;
    const char* Expected;
};
void PrintTo(const TQuestionCase& c, std::ostream* os) { *os << c.Name; }

class DeleteQuestion : public LayerGrfEdit, public testing::WithParamInterface<TQuestionCase>
{
};

TEST_P(DeleteQuestion, Asks)
{
    const TQuestionCase& c = GetParam();
    // Object 5 is moved far outside the view.
    IGrfFilePtr f = OpenFile(Tbl);
    // At 5000, 5000 the object is far from the view, which ends at 1120 and 2120.
    ASSERT_TRUE(f->ObjectWrite(Point(1, 0, 5, 5000, 5000), false));
    App->Names[2] = u("A<B");
    App->Names[5] = u("Zastávka");
    SelectNumbers(c.Selected);
    Gui->Windows->Active = c.ActiveWindow;
    // With No as the answer the objects stay, so a case checks the question and its refusal in one
    // run.
    Answer = false;
    Layer->Delete();
    // Names are escaped in the question: "A<B" appears as "A&lt;B". The line break, on the other
    // hand, is markup of the message and stays.
    EXPECT_EQ(Questions(), QStringList{u(c.Expected)});
    EXPECT_EQ(Numbers(Tbl), (QList<int32_t>{1, 2, 3, 4, 5})) << "No deletes nothing";
    // The question comes before the bracket, so after a No there is no begin that would need an
    // end.
    EXPECT_FALSE(App->Calls.contains(u("begin 20")));
}

// Objects 1, 2 and 5 appear twice. With an active window the question counts 1 of the 3 outside
// the view; without a window the same selection gives the plain question.
INSTANTIATE_TEST_SUITE_P(
    LayerGrf, DeleteQuestion,
    testing::Values(TQuestionCase{"one_inside", {2}, true, "Vymazat objekt A&lt;B?"},
                    TQuestionCase{"one_outside", {5}, true, "Vymazat objekt Zastávka<br>nalézající se mimo mapový výřez?"},
                    TQuestionCase{"one_outside_no_window", {5}, false, "Vymazat objekt Zastávka?"},
                    TQuestionCase{"three_one_outside", {1, 2, 5}, true,
                                  "Vymazat vybrané objekty (3) <br>z toho 1 mimo mapový výřez?"},
                    TQuestionCase{"three_inside", {1, 2, 3}, true, "Vymazat vybrané objekty (3) ?"},
                    TQuestionCase{"three_no_window", {1, 2, 5}, false, "Vymazat vybrané objekty (3) ?"}),
    [](const testing::TestParamInfo<TQuestionCase>& i) { return std::string(i.param.Name); });

TEST_F(LayerGrfEdit, ManyObjectsAreCountedInGroupsOfThree)
{
    IGrfFilePtr f = OpenFile(Tbl);
    const IidaDatabasePtr db = Layer->WorkDatabase();
    // The 1234 writes go into one transaction instead of one each.
    ASSERT_TRUE(db && db->TransactionStart(false));
    TGrfIdts idts;
    for (int i = 1; i <= 1234; ++i) {
        // 12 of them far away.
        const double at = i <= 12 ? 9000 : 1000 + i % 40;
        // ObjectWrite serves the objects 1 to 5, which already exist, and the new ones alike.
        // Numbers 1 to 12 land at 9000, outside the view; the rest lie between 1000 and 1039 and
        // inside it.
        ASSERT_TRUE(f->ObjectWrite(Point(1, 0, i, at, 2000 + i % 40), false));
        idts.push_back(P(i));
    }
    ASSERT_TRUE(db->TransactionCommit());
    Layer->SelectFile()->Make(idts);
    Answer = false;
    Layer->Delete();
    // Shows the grouping of digits: 1234 is written as "1 234", while 12 needs none.
    EXPECT_EQ(Questions(), QStringList{u("Vymazat vybrané objekty (1 234) <br>z toho 12 mimo mapový výřez?")});
}

TEST_F(LayerGrfEdit, ASingleLockedObjectIsNamedWithTheLockAndNothingIsDeleted)
{
    App->Names[3] = u("Přechod <3>");
    SelectNumbers({3});
    LockedByPetr(3, true);
    Layer->Delete();
    // With one object in hand the lock is found before the question, so the user gets a warning
    // and is asked nothing.
    ASSERT_EQ(Warnings().size(), 1);
    EXPECT_TRUE(Warnings().first().startsWith(u("Přechod &lt;3&gt; trvale uzamčeno uživatelem Petr (od ")))
        << Warnings().first().toStdString();
    // Beginning and end are checked separately, because the time of the lock stands between them.
    EXPECT_TRUE(Warnings().first().endsWith(u(") z důvodu oprava")));
    EXPECT_TRUE(Questions().isEmpty());
    EXPECT_EQ(Numbers(Tbl), (QList<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(LayerGrfEdit, DeletesTheObjectsRecordsAndLinksAndErasesThemEverywhere)
{
    SelectNumbers({2, 4});
    Layer->Delete();
    EXPECT_EQ(Questions(), QStringList{u("Vymazat vybrané objekty (2) ?")});
    EXPECT_EQ(Numbers(Tbl), (QList<int32_t>{1, 3, 5}));
    EXPECT_EQ(Numbers(RecordsTbl), (QList<int32_t>{1, 3, 5}));
    EXPECT_EQ(Numbers(LinksTbl), (QList<int32_t>{1, 3, 5}));
    // The caption is the object's name, fetched before the links are deleted.
    EXPECT_EQ(Docs->Calls, (QStringList{u("delete 2 bod 2"), u("delete 4 bod 4")}));
    EXPECT_EQ(LRem->Deleted, (QList<int32_t>{2, 4}));
    // One entry for two objects: the link file is opened once and used for the whole loop. The
    // same holds for the reminder file below.
    EXPECT_EQ(OpenedDocs, QStringList{Tbl + u("_Doc")});
    EXPECT_EQ(OpenedLRem, QStringList{Tbl + u("_LREM")});
    // The objects disappear from both windows, not just from the active one.
    EXPECT_EQ(Erased(*Gui->Windows->W0), 2);
    EXPECT_EQ(Erased(*Gui->Windows->W2), 2);
    // Neither the work list nor the selection may still point to objects that no longer exist.
    EXPECT_EQ(Layer->WorkCount(), 0);
    EXPECT_EQ(Layer->SelectFile()->Count(), 0);
    EXPECT_GE(Gui->Windows->W2->SelectRedraws, 1);
    EXPECT_EQ(ArchiveSteps(), (QStringList{u("begin vymazat"), u("obj 2"), u("obj 4"), u("end")}));
    EXPECT_TRUE(Progress->Lines.isEmpty());
}

TEST_F(LayerGrfEdit, MissingObjectsArePassedSilentlyOnlyWhenTheApplicationSaysSo)
{
    // Two passes over the same missing object, first with the application allowing it to be passed
    // over and then without.
    for (bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skip" : "no skip");
        SelectNumbers({1, 2});
        OpenFile(Tbl)->ObjectDelete(P(2));
        App->SkipUnexists = skip;
        App->Calls.clear();
        Progress->Lines.clear();
        // The read of the selection no longer finds object 2: the step is
        // run for it through DeleteOneObject, as other subsystems do.
        EXPECT_FALSE(Layer->DeleteOneObject(Point(1, 0, 2)));
        if (skip) {
            EXPECT_TRUE(Progress->Lines.isEmpty());
            // When the object may be missing, the step ends before the application is asked about
            // its record.
            EXPECT_FALSE(App->Calls.contains(u("dbadmin 20 2")));
        } else {
            EXPECT_TRUE(App->Calls.contains(u("dbadmin 20 2"))) << "the other steps run";
        }
        // Object and record are put back for the next pass. ObjectWrite is used since the record
        // may or may not have been deleted, depending on the pass.
        ASSERT_TRUE(OpenFile(Tbl)->ObjectWrite(Point(1, 0, 2), false));
        ASSERT_TRUE(Records->ObjectWrite(Point(1, 0, 2), false));
    }
}

TEST_F(LayerGrfEdit, DocumentLinksAbortStopsAndErrorKeepsTheObject)
{
    SelectNumbers({1, 2, 3});
    // The two results differ in reach: the error at 1 keeps that object and lets the loop go on,
    // the abort at 2 ends the loop.
    Docs->Results[1] = lrError;
    Docs->Results[2] = lrAbort;
    Layer->Delete();
    EXPECT_EQ(Lines(), QStringList{u("E: bod 1 chyba při mazání dokumentace!")});
    EXPECT_EQ(Numbers(Tbl), (QList<int32_t>{1, 2, 3, 4, 5})) << "the abort at 2 stopped the loop before 3";
    // The records of 1 and 2 were deleted by the application before the links failed, and came
    // back when the step was undone.
    EXPECT_EQ(Numbers(RecordsTbl), (QList<int32_t>{1, 2, 3, 4, 5})) << "the records came back";
    // Object 3 was not even offered to the application, which proves that the loop stopped and did
    // not merely fail again.
    EXPECT_FALSE(App->Calls.contains(u("accept 20 3")));
}

TEST_F(LayerGrfEdit, AFailedObjectDeleteLosesNothing)
{
    SelectNumbers({2, 3});
    // For object 3 the application removes the row behind the layer's
    // back, so that the layer's own delete of it fails.
    App->Writes = [this](TDBAction, const IGrfObjectPtr& Obj) {
        // The record goes first for both objects. For 3 the object's row goes with it, so the
        // layer's delete finds nothing to delete and fails.
        Records->ObjectDelete(Obj->GetIdt());
        if (Obj->GetIdt().Number == 3)
            OpenFile(Tbl)->ObjectDelete(Obj->GetIdt());
    };
    Layer->Delete();
    EXPECT_EQ(Lines(), QStringList{u("E: bod 3 se napodařilo smazat!")});
    // Object 3 is back in the table although its row had been removed: that removal belonged to
    // the same database step and was undone with it.
    EXPECT_EQ(Numbers(Tbl), (QList<int32_t>{1, 3, 4, 5}));
    EXPECT_EQ(Numbers(RecordsTbl), (QList<int32_t>{1, 3, 4, 5}));
    EXPECT_EQ(Numbers(LinksTbl), (QList<int32_t>{1, 3, 4, 5}));
    // Object 2 alone is erased from the window; 3 still exists and has to stay visible.
    EXPECT_EQ(Erased(*Gui->Windows->W0), 1);
}

TEST_F(LayerGrfEdit, AnObjectIsNamedOnlyForAMessageAndAsItsRecordWasBeforeItsStep)
{
    // Without document links no progress caption needs a name.
    HasDocTable = false;
    // The application names an object by its record, which its own step
    // deletes.
    App->NameOf = [this](int32_t N) {
        // The name depends on the moment of asking. Once the record of 3 is deleted, the answer
        // would be "bez záznamu 3", and the check of the first message would fail.
        return Records->ObjectExists(P(N)) ? QStringLiteral("bod %1").arg(N) : QStringLiteral("bez záznamu %1").arg(N);
    };
    App->Writes = [this](TDBAction, const IGrfObjectPtr& Obj) {
        Records->ObjectDelete(Obj->GetIdt());
        if (Obj->GetIdt().Number == 3)
            OpenFile(Tbl)->ObjectDelete(Obj->GetIdt());
    };
    SelectNumbers({1, 2, 3, 4});
    LockedByPetr(4, false);
    Layer->Delete();
    EXPECT_EQ(Lines().size(), 2) << Lines().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Lines().value(0), u("E: bod 3 se napodařilo smazat!"));
    EXPECT_TRUE(Lines().value(1).startsWith(u("W: bod 4 dočasně uzamčeno uživatelem Petr"))) << Lines().value(1).toStdString();
    // The two names are for the error about 3 and the warning about 4. Objects 1 and 2 went
    // without a message, so asking for their names would have been wasted work.
    EXPECT_EQ(App->NameCalls, 2) << "the deleted objects were never named";
    EXPECT_EQ(Numbers(Tbl), (QList<int32_t>{3, 4, 5}));
    EXPECT_EQ(Numbers(RecordsTbl), (QList<int32_t>{3, 4, 5}));
}

TEST_F(LayerGrfEdit, DeleteOneObjectKeepsTheHeldFilesAndUnselects)
{
    SelectNumbers({1, 4});
    const IGrfFilePtr held = OpenFile(Tbl);
    // Stands for a caller that already holds the work file open for a row of deletions of its own.
    Layer->TranGrf = held;
    EXPECT_TRUE(Layer->DeleteOneObject(Point(1, 0, 4)));
    // The file given by the caller is still the same one, while the link file, opened by the call
    // itself, is let go again.
    EXPECT_EQ(Layer->TranGrf, held);
    EXPECT_FALSE(Layer->TranDoc);
    // The deleted object leaves the selection; object 1, selected beside it, stays there.
    EXPECT_FALSE(Layer->SelectFile()->Exists(P(4)));
    EXPECT_TRUE(Layer->SelectFile()->Exists(P(1)));
    EXPECT_EQ(Numbers(Tbl), (QList<int32_t>{1, 2, 3, 5}));
    EXPECT_FALSE(App->Calls.contains(u("begin 20"))) << "the caller owns the bracket";
    EXPECT_FALSE(ArchiveSteps().contains(u("begin vymazat")));
    // The call left the file held, as it has to, so the test lets it go itself.
    Layer->TranGrf.reset();
}

// --- the delete's steps in groups ---------------------------------------------------

namespace {

// Ways a deletion can fail at one object. With fLinksAbort and fThrow the whole operation stops
// there, while the other faults cost just the one object.
enum TFault { fNone, fObjectDelete, fDbAdmin, fLinksError, fLinksAbort, fThrow };

struct TGroupCase
{
    const char* Name;
    // Used together with At; for fNone the number is 0, which no object has.
    TFault Fault;
    // The object the fault meets: in the second group of steps.
    int32_t At;
};
void PrintTo(const TGroupCase& c, std::ostream* os) { *os << c.Name; }

// What a delete left: the numbers still in the work file, the application's
// records and the links, the progress list, the objects of the work file
// archived as deleted (in order) and the erasures in one window.
struct TOutcome
{
    // The three lists have to be equal after a correct deletion, since an object keeps or loses
    // its three rows together.
    QList<int32_t> Objects;
    QList<int32_t> Records;
    QList<int32_t> Links;
    QStringList Lines;
    QList<int32_t> Archived;
    int Erased = 0;
};

void ExpectOutcome(const TOutcome& Got, const TOutcome& Expected)
{
    // Compared field by field, so a failure names the part that differs and the others are still
    // checked.
    EXPECT_EQ(Got.Objects, Expected.Objects);
    EXPECT_EQ(Got.Records, Expected.Records);
    EXPECT_EQ(Got.Links, Expected.Links);
    EXPECT_EQ(Got.Lines, Expected.Lines);
    EXPECT_EQ(Got.Archived, Expected.Archived) << "one archived deletion per deleted object";
    EXPECT_EQ(Got.Erased, Expected.Erased);
}

// Both ends belong to the list: Range(9, 11) gives 9, 10, 11. It is empty when To is smaller than
// From.
QList<int32_t> Range(int32_t From, int32_t To)
{
    QList<int32_t> out;
    for (int32_t i = From; i <= To; ++i)
        out << i;
    return out;
}

// Takes the list by value, so the caller's list is not changed.
QList<int32_t> Without(QList<int32_t> All, int32_t N)
{
    All.removeAll(N);
    return All;
}

// A delete's steps in groups of Group; Many objects fill two groups and a
// part of the third, Second lies in the second.
constexpr int Group = 8;
// 2 * 8 + 4 = 20 objects.
constexpr int32_t Many = 2 * Group + 4;
// 8 + 3 = 11, an object with others of its group before it and after it, so a fault there can be
// seen to act in both directions.
constexpr int32_t Second = Group + 3;

} // namespace

// Many objects in hand, each with its record and links, so that a delete's
// steps fill more than one group (groups made small for the test).
class LayerGrfManyObjects : public LayerGrfEdit
{
public:
    void SetUp() override
    {
        // The group size is a setting of the whole process. The former value is kept and put back
        // in TearDown, or later tests would run with groups of 8.
        PreviousGroup = TStepGroup::SetGroupSteps(Group);
        LayerGrfEdit::SetUp();
        // After a failed set-up the files and the layer that Fill needs may not exist.
        if (!HasFatalFailure())
            Fill();
    }
    void TearDown() override
    {
        LayerGrfEdit::TearDown();
        TStepGroup::SetGroupSteps(PreviousGroup);
    }
    int PreviousGroup = 0;
    // Writes again whatever of objects 1 to Many, their records and links is
    // missing, then starts the records of the run afresh.
    void Fill()
    {
        const IidaDatabasePtr db = Layer->WorkDatabase();
        ASSERT_TRUE(db && db->TransactionStart(false));
        const IGrfFilePtr f = OpenFile(Tbl);
        for (int32_t i = 1; i <= Many; ++i) {
            // Writes only what is missing, so the same method creates the objects at the start and
            // repairs them between two runs of one test.
            if (!f->ObjectExists(P(i))) {
                ASSERT_TRUE(f->ObjectWrite(Point(1, 0, i, 1000 + i % 40, 2000 + i % 40), false));
            }
            if (!Records->ObjectExists(P(i))) {
                ASSERT_TRUE(Records->ObjectWrite(Point(1, 0, i), false));
            }
            if (!Links->ObjectExists(P(i))) {
                ASSERT_TRUE(Links->ObjectWrite(Point(1, 0, i), false));
            }
        }
        ASSERT_TRUE(db->TransactionCommit());
        f->Close();
        // A new archive, so that the steps of the run before are not counted again; the map has to
        // be told, as it holds the old one.
        Standin = std::make_shared<TStandInArchiveMgr>();
        Map->SetArchive(Standin);
        Progress->Lines.clear();
        Gui->Windows->W0->Drawn.clear();
        Shown.clear();
    }
    void SelectAll() { SelectNumbers(Range(1, Many)); }
    TOutcome Outcome()
    {
        TOutcome o;
        o.Objects = Numbers(Tbl);
        o.Records = Numbers(RecordsTbl);
        o.Links = Numbers(LinksTbl);
        o.Lines = Lines();
        // Entries of the records and links are passed over, as an object counts as one archived
        // deletion however many rows it loses.
        for (const TStandInArchiveStep& s : Standin->Steps())
            if (s.Kind == TStandInArchiveStep::skObj && s.TableName.compare(Tbl, Qt::CaseInsensitive) == 0) {
                o.Archived << s.Idt.Number;
                // A deletion has an old row and no new one. Without the old row the undo would
                // have nothing to write back.
                EXPECT_FALSE(s.OldRec.isEmpty()) << "the deleted row is kept for undo: " << s.Idt.Number;
                EXPECT_TRUE(s.NewRec.isEmpty()) << s.Idt.Number;
            }
        o.Erased = Erased(*Gui->Windows->W0);
        return o;
    }
    // The steps one by one, each committed on its own, as other subsystems
    // delete single objects.
    void DeleteOneByOne()
    {
        // The same selection is deleted through single calls, without the question and the
        // brackets of Delete. Its result serves as the measure for the grouped run.
        SelectAll();
        Layer->WorkObjects(
            pmProgress, u("Vymazat objekty"), [this](const IGrfObjectPtr& Obj) { Layer->DeleteOneObject(Obj); },
            false);
    }
    bool InTransaction() { return Layer->WorkDatabase()->TransactionInProgress(); }
    // Catches the program's own Exception alone; another type passes through and fails the test.
    static bool Throws(const std::function<void()>& Run)
    {
        try {
            Run();
        } catch (const Exception&) {
            return true;
        }
        return false;
    }
};

class GroupedDelete : public LayerGrfManyObjects, public testing::WithParamInterface<TGroupCase>
{
public:
    void Fault(const TGroupCase& c)
    {
        switch (c.Fault) {
        case fNone:
            break;
        case fObjectDelete:
            // The application removes the object's row behind the layer's
            // back, so that the layer's own delete of it fails; the archive
            // does not hear of it either, as of another user's delete.
            App->Writes = [this, at = c.At](TDBAction, const IGrfObjectPtr& Obj) {
                Records->ObjectDelete(Obj->GetIdt());
                if (Obj->GetIdt().Number == at) {
                    Map->SetArchive(nullptr);
                    OpenFile(Tbl)->ObjectDelete(Obj->GetIdt());
                    Map->SetArchive(Standin);
                }
            };
            break;
        case fDbAdmin:
            // The other faults are set through the lists of the doubles, keyed by the object's
            // number. They stay set after the first run, so the second run meets the same fault.
            App->RefuseDbAdmin = {c.At};
            break;
        case fLinksError:
            Docs->Results[c.At] = lrError;
            break;
        case fLinksAbort:
            Docs->Results[c.At] = lrAbort;
            break;
        case fThrow:
            App->ThrowAt = c.At;
            break;
        }
    }
};

TEST_P(GroupedDelete, KeepsWhatTheStepsKeepAndEqualsTheStepsOneByOne)
{
    const TGroupCase& c = GetParam();
    // Tells the faults that end the loop from those that skip one object.
    const bool stops = c.Fault == fLinksAbort || c.Fault == fThrow;
    const QList<int32_t> deleted =
        c.Fault == fNone ? Range(1, Many) : stops ? Range(1, c.At - 1) : Without(Range(1, Many), c.At);
    // With a fault at 11, a stopping one deletes 1 to 10 and keeps 11 to 20; any other fault
    // deletes everything except 11. Objects 9 and 10, in the same group as the fault, are deleted
    // in both cases.
    const QList<int32_t> kept = c.Fault == fNone ? QList<int32_t>() : stops ? Range(c.At, Many) : QList<int32_t>{c.At};
    const QString at = QString::number(c.At);
    const QStringList lines = c.Fault == fObjectDelete ? QStringList{u("E: bod ") + at + u(" se napodařilo smazat!")}
                              : c.Fault == fDbAdmin    ? QStringList{u("W: záznam ") + at + u(" zamítnut")}
                              : c.Fault == fLinksError
                                  ? QStringList{u("E: bod ") + at + u(" chyba při mazání dokumentace!")}
                                  : QStringList();
    Fault(c);
    SelectAll();
    // The application's throw leaves the operation.
    EXPECT_EQ(Throws([this] { Layer->Delete(); }), c.Fault == fThrow);
    // An open transaction here would mean that the last group was neither stored nor taken back.
    EXPECT_FALSE(InTransaction()) << "what the delete kept is stored";
    const TOutcome grouped = Outcome();
    {
        SCOPED_TRACE("grouped against the case");
        ExpectOutcome(grouped, TOutcome{kept, kept, kept, lines, deleted, int(deleted.size())});
    }
    // The groups are a matter of the database. For the user the deletion is one step, so the
    // archive has a single begin and ends with "end".
    const QStringList steps = ArchiveSteps();
    EXPECT_EQ(steps.filter(QStringLiteral("begin")), QStringList{u("begin vymazat")}) << "one undo step";
    EXPECT_EQ(steps.value(steps.size() - 1), u("end"));
    EXPECT_TRUE(ShownOf(dtERR).isEmpty());

    // Puts back the missing rows and empties the recorders, but leaves the fault set, so both ways
    // of deleting start from the same state.
    Fill();
    EXPECT_EQ(Throws([this] { DeleteOneByOne(); }), c.Fault == fThrow);
    EXPECT_FALSE(InTransaction());
    SCOPED_TRACE("one by one against grouped");
    // The grouping may change the speed but not the result, so the two outcomes have to match in
    // every field.
    ExpectOutcome(Outcome(), grouped);
}

INSTANTIATE_TEST_SUITE_P(LayerGrf, GroupedDelete,
                         testing::Values(TGroupCase{"no_fault", fNone, 0},
                                         TGroupCase{"object_delete_fails", fObjectDelete, Second},
                                         TGroupCase{"application_refuses", fDbAdmin, Second},
                                         TGroupCase{"links_error", fLinksError, Second},
                                         TGroupCase{"links_abort", fLinksAbort, Second},
                                         TGroupCase{"application_throws", fThrow, Second}),
                         [](const testing::TestParamInfo<TGroupCase>& i) { return std::string(i.param.Name); });

TEST_F(LayerGrfManyObjects, AFailedCommitKeepsItsWholeGroupAndNothingElse)
{
    // At the object, the transaction can from then on only be rolled back:
    // its commit fails.
    App->Writes = [this](TDBAction, const IGrfObjectPtr& Obj) {
        // The steps up to 11 succeed by themselves, and the damage shows at the commit of their
        // group, after the objects were already taken as deleted.
        Records->ObjectDelete(Obj->GetIdt());
        if (Obj->GetIdt().Number == Second)
            Layer->WorkDatabase()->TransactionMarkCorrupted();
    };
    SelectAll();
    Layer->Delete();
    EXPECT_FALSE(InTransaction());
    const TOutcome o = Outcome();
    QList<int32_t> listed;
    // The failed commit is said once with its cause, besides the objects.
    static const QRegularExpression said(
        u("^E: <B>Zápis do databáze se nezdařil \\(.*transakce je porušená.*\\)\\.</B><BR>Nic z této změny nebylo "
          "uloženo, objekty zůstávají, jak byly uloženy dříve \\(počet: (\\d+)\\)\\.$"));
    // Each progress line is either the summary of the failed commit or names one object; a line of
    // a third form fails the test.
    QList<QRegularExpressionMatch> summaries;
    for (const QString& line : o.Lines) {
        const QRegularExpressionMatch summary = said.match(line);
        if (summary.hasMatch()) {
            summaries << summary;
            continue;
        }
        static const QRegularExpression form(u("^E: bod (\\d+) se napodařilo smazat!$"));
        const QRegularExpressionMatch m = form.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        listed << m.captured(1).toInt();
    }
    // The order in which the objects are reported is not part of the rule, so the numbers are
    // sorted first.
    std::sort(listed.begin(), listed.end());
    // Has to hold before first() and last() are used.
    ASSERT_FALSE(listed.isEmpty());
    // One group of steps around the object: those before it, whose steps
    // had succeeded, and those after it up to the group's end.
    EXPECT_EQ(listed, Range(listed.first(), listed.last()));
    ASSERT_EQ(summaries.size(), 1) << o.Lines.join(u'|').toStdString();
    // It counts the steps the commit lost; the steps after the fault failed
    // each by itself.
    EXPECT_GT(summaries[0].captured(1).toInt(), 0);
    // The summary may count fewer objects than are listed, because steps after the damage are
    // reported as failed on their own and were not lost by the commit.
    EXPECT_LE(summaries[0].captured(1).toInt(), listed.size());
    EXPECT_TRUE(listed.contains(Second));
    // Had the damage reached back into an earlier group, object 1 would be listed too.
    EXPECT_GT(listed.first(), 1) << "the groups before were stored";
    EXPECT_EQ(o.Objects, listed) << "each object of the group stays whole";
    EXPECT_EQ(o.Records, listed);
    EXPECT_EQ(o.Links, listed);
    // What should be gone is computed as the opposite of the list: with 9 to 16 listed, for
    // instance, 1 to 8 and 17 to 20 are deleted.
    QList<int32_t> deleted = Range(1, Many);
    for (int32_t n : listed)
        deleted.removeAll(n);
    // The erasing has to wait for the commit; done at each step, it would also count the objects
    // that came back.
    EXPECT_EQ(o.Erased, deleted.size()) << "only stored deletions leave the windows";
    EXPECT_EQ(o.Archived, deleted) << "the archive holds only stored deletions";
    EXPECT_TRUE(ShownOf(dtERR).isEmpty()) << "the progress list named them";
}

// --- cut and copy ---------------------------------------------------------------

struct TClipCase
{
    const char* Name;
    bool Cut;
    QList<int32_t> Selected;
    QList<uint16_t> PasteLevels;
    // Whether the clipboard gets the second format, which marks the objects as ones the
    // application may paste.
    bool Marked;
};
void PrintTo(const TClipCase& c, std::ostream* os) { *os << c.Name; }

class ClipMarker : public LayerGrfEdit, public testing::WithParamInterface<TClipCase>
{
};

TEST_P(ClipMarker, Case)
{
    const TClipCase& c = GetParam();
    // Object 1 lies on level 0.
    ASSERT_TRUE(OpenFile(Tbl)->ObjectWrite(Point(0, 0, 1), false));
    // The level is part of the identifier, so object 1 cannot be moved: it is written under the
    // new identifier and the row of the old one deleted.
    OpenFile(Tbl)->ObjectDelete(P(1));
    TGrfIdts idts;
    for (int32_t n : c.Selected)
        idts.push_back(n == 1 ? TGrfIdt::Make(1, 0, 0, 1) : P(n));
    Layer->SelectFile()->Make(idts);
    for (uint16_t l : c.PasteLevels)
        App->PasteLevels.insert(l);
    c.Cut ? Layer->Cut() : Layer->Copy();
    EXPECT_EQ(ClipNumbers(), c.Selected);
    EXPECT_EQ(Marked(), c.Marked);
    // The list is compared exactly: the objects' own format comes first, the marker second and
    // nothing else.
    QStringList formats{TMapObjects::ClipFormat()};
    if (c.Marked)
        formats << TLayerGRF::ClipFormat();
    EXPECT_EQ(Clip()->formats(), formats);
    EXPECT_TRUE(Clip()->data(TLayerGRF::ClipFormat()).isEmpty()) << "the marker carries nothing";
}

// In the last case level 0 does permit pasting and the marker is still missing, so the level is
// left out whatever the application says.
INSTANTIATE_TEST_SUITE_P(
    LayerGrf, ClipMarker,
    testing::Values(TClipCase{"copy_no_paste_level", false, {2, 3}, {}, false},
                    TClipCase{"copy_one_paste_level", false, {2, 3}, {1}, true},
                    TClipCase{"cut_no_paste_level", true, {2, 3}, {}, false},
                    TClipCase{"cut_one_paste_level", true, {2, 3}, {1}, true},
                    TClipCase{"level_0_never_marks", false, {1}, {0}, false}),
    [](const testing::TestParamInfo<TClipCase>& i) { return std::string(i.param.Name); });

TEST_F(LayerGrfEdit, DocumentsOnlyWithADocumentTable)
{
    SelectNumbers({2, 3});
    Layer->Copy();
    // Database, table, an empty part and the clip number, separated by semicolons; 20 and 30 are
    // ten times the object numbers.
    EXPECT_EQ(ClipDocuments(), (QStringList{Db + u(";Foto;;20"), Db + u(";Foto;;30")}));
    // The second copy has the same objects and merely lacks the documents, so a missing link table
    // costs the attachment and not the copy.
    HasDocTable = false;
    Layer->Copy();
    EXPECT_EQ(ClipDocuments(), (QStringList{QString(), QString()}));
    EXPECT_TRUE(Warnings().isEmpty() && ShownOf(dtERR).isEmpty()) << "a missing link table is no error";
    EXPECT_TRUE(Standin->Steps().isEmpty()) << "a copy makes no archive step";
    EXPECT_EQ(Numbers(Tbl), (QList<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(LayerGrfEdit, CutMovesTheObjectsToTheClipboardAsOneArchiveStep)
{
    SelectNumbers({2, 3, 4});
    // One of the three objects fails in the middle, so the test sees that those on both sides of
    // it still go through.
    App->RefuseDbAdmin = {3};
    Layer->Cut();
    EXPECT_EQ(Questions(), QStringList{u("Vyjmout vybrané objekty a přesunout je do schránky (3)?")});
    // Object 3 stayed in the file and is therefore not on the clipboard; otherwise a paste would
    // make a second one.
    EXPECT_EQ(ClipNumbers(), (QList<int32_t>{2, 4}));
    // The documents were read before the links were deleted, since afterwards there would be
    // nothing to read.
    EXPECT_EQ(ClipDocuments(), (QStringList{Db + u(";Foto;;20"), Db + u(";Foto;;40")}));
    EXPECT_EQ(Numbers(Tbl), (QList<int32_t>{1, 3, 5}));
    EXPECT_EQ(Numbers(LinksTbl), (QList<int32_t>{1, 3, 5}));
    EXPECT_EQ(Lines(), QStringList{u("W: záznam 3 zamítnut")});
    EXPECT_EQ(ArchiveSteps(), (QStringList{u("begin vyjmout do schránky"), u("obj 2"), u("obj 4"), u("end")}));
    EXPECT_TRUE(OpenedLRem.isEmpty()) << "a cut leaves the reminder links";
    EXPECT_EQ(Layer->SelectFile()->Count(), 0);
    EXPECT_EQ(Erased(*Gui->Windows->W2), 2);
}

TEST_F(LayerGrfEdit, TheApplicationsActionsReachTheLayersOwnOperations)
{
    // The application interface runs an accepted action through the layer's
    // actions, found beside its graphic-file interface.
    const ILayerGRFPtr grf = Layer;
    // Casts sideways, from one interface of the layer to another one of the same object. The
    // result is null when the layer does not offer it.
    auto* actions = dynamic_cast<ILayerGRFActions*>(grf.get());
    ASSERT_NE(actions, nullptr);
    SelectNumbers({2, 3});
    actions->Delete();
    EXPECT_EQ(Questions(), QStringList{u("Vymazat vybrané objekty (2) ?")});
    EXPECT_EQ(Numbers(Tbl), (QList<int32_t>{1, 4, 5}));
}

TEST_F(LayerGrfEdit, NoToTheCutQuestionLeavesFileAndClipboard)
{
    App->Names[2] = u("A<B");
    SelectNumbers({2});
    // A text put there beforehand shows whether the clipboard was touched; an empty clipboard
    // could not show that it had been cleared.
    QGuiApplication::clipboard()->setText(u("dříve"));
    Answer = false;
    Layer->Cut();
    EXPECT_EQ(Questions(), QStringList{u("Vyjmout objekt A&lt;B a přesunout jej do schránky?")});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u("dříve"));
    EXPECT_EQ(Numbers(Tbl), (QList<int32_t>{1, 2, 3, 4, 5}));
    // After a No the object is still selected, so the user can go on with it.
    EXPECT_EQ(Layer->SelectFile()->Count(), 1);
}

TEST_F(LayerGrfEdit, AFailedCutKeepsTheObjectOutOfTheClipboard)
{
    SelectNumbers({2, 3});
    App->Writes = [this](TDBAction, const IGrfObjectPtr& Obj) {
        Records->ObjectDelete(Obj->GetIdt());
        // For object 2 the row disappears before the layer deletes it, which makes the cut of that
        // object fail while 3 goes through.
        if (Obj->GetIdt().Number == 2)
            OpenFile(Tbl)->ObjectDelete(Obj->GetIdt());
    };
    Layer->Cut();
    EXPECT_EQ(Lines(), QStringList{u("W: bod 2 se nepodařilo smazat!")});
    // An object is put on the clipboard when its deletion has succeeded and not before.
    EXPECT_EQ(ClipNumbers(), QList<int32_t>{3});
    EXPECT_EQ(Numbers(Tbl), (QList<int32_t>{1, 2, 4, 5}));
    EXPECT_EQ(Numbers(RecordsTbl), (QList<int32_t>{1, 2, 4, 5}));
}

// --- names ----------------------------------------------------------------------

TEST_F(LayerGrfEdit, ObjectNameIsCachedAcrossCaseFictiveWhenNotAttachedAndFreshAfterAnEdit)
{
    App->Names[3] = u("Stará");
    EXPECT_EQ(Layer->ObjectName(Tbl, P(3)), u("Stará"));
    // The count is taken after the first request; a second request that leaves it unchanged was
    // answered without the application.
    const int calls = App->NameCalls;
    // Table names in other letter case lead to the same entry.
    EXPECT_EQ(Layer->ObjectName(Tbl.toUpper(), P(3)), u("Stará"));
    EXPECT_EQ(App->NameCalls, calls) << "answered from the cache";
    App->Names[3] = u("Nová");
    // The application already has a new name, but the old one is still given: the cache does not
    // notice such a change by itself.
    EXPECT_EQ(Layer->ObjectName(Tbl, P(3)), u("Stará"));
    SelectNumbers({1});
    // Copying object 1 is enough to forget the name of object 3, so the whole cache goes and not
    // just the entries of the objects in hand.
    Layer->Copy();
    EXPECT_EQ(Layer->ObjectName(Tbl, P(3)), u("Nová")) << "an edit operation forgets the cached name";
    // Two reasons for the substitute name: here the file is not attached, and below the file is
    // attached but has no object 99.
    EXPECT_EQ(Layer->ObjectName(u("Nepripojeny"), P(3)), u("fiktivní 3"));
    EXPECT_EQ(Layer->ObjectName(Tbl, P(99)), u("fiktivní 99"));
}

// --- permanent locks ---------------------------------------------------------------

namespace {

class TRights : public IRightsMgr
{
public:
    QStringList Granted;
    // A right counts as granted when its full name is on the list; at the start the list is empty,
    // so the user has no right at all.
    bool HasRight(const QString& RightName) override { return Granted.contains(RightName); }
    TDateTime GetUpdateTime() override { return 1; }
};

} // namespace

// Lets the lock dialog answer itself: the hook notes the title and labels, fills in Description
// and Expiry and presses a button according to Confirm. Tests set these three members before
// calling Lock and then ask the lock manager through LockOf.
class LayerGrfLocks : public LayerGrfEdit
{
public:
    void SetUp() override
    {
        LayerGrfEdit::SetUp();
        Rights = std::make_shared<TRights>();
        SysAdmin->UserRights = Rights;
        TInputEditDlg::OnShownForTest = [this](TInputEditDlg& d) {
            ++Dialogs;
            Title = d.windowTitle();
            // The labels are found by name, "Lab0" for the first row and "Lab1" for the second; a
            // row without one is passed over.
            for (int i = 0; i < d.RowCount(); ++i)
                if (auto* l = d.Panel1()->findChild<QLabel*>(QStringLiteral("Lab%1").arg(i)))
                    Labels << l->text();
            // Row 0 holds the description and row 1 the date. Both are filled in before the click
            // below, which ends the dialog.
            if (auto* desc = qobject_cast<QLineEdit*>(d.RowControl(0)))
                desc->setText(Description);
            if (auto* date = dynamic_cast<TcrDateEdit*>(d.RowControl(1)))
                date->SetDate(Expiry);
            (Confirm ? d.OkBtn() : d.CancelBtn())->click();
        };
    }
    void TearDown() override
    {
        // The hook is static and refers to this fixture, so it is removed before the fixture goes.
        TInputEditDlg::OnShownForTest = nullptr;
        LayerGrfEdit::TearDown();
    }
    TLockType LockOf(int32_t N, TLockRec& Rec) { return Locks->Info(Db, Tbl, P(N), Rec); }
    TLockType LockOf(int32_t N)
    {
        TLockRec rec;
        return LockOf(N, rec);
    }

    std::shared_ptr<TRights> Rights;
    int Dialogs = 0;
    QString Title;
    QStringList Labels;
    // The angle brackets have to reach the stored lock as they are; escaping belongs to the
    // messages.
    QString Description = u("oprava <mostu>");
    // 0 stands for no date entered.
    TDateTime Expiry = 0;
    bool Confirm = true;
};

TEST_F(LayerGrfLocks, OneObjectLockedByTheUserIsRefusedBeforeTheDialog)
{
    ASSERT_TRUE(Locks->AcquirePermanent(Db, Tbl, P(3), u("dřívější"), PermanentLockNoExpiry));
    SelectNumbers({3});
    Layer->Lock();
    // The state of the lock is checked first, so the user does not fill in a dialog for nothing.
    // The user's own lock refuses as well as a foreign one.
    EXPECT_EQ(Dialogs, 0);
    ASSERT_EQ(Warnings().size(), 1);
    EXPECT_TRUE(Warnings().first().startsWith(u("bod 3 trvale uzamčeno uživatelem Eva (od ")))
        << Warnings().first().toStdString();
    EXPECT_FALSE(App->Calls.contains(u("begin 44")));
}

TEST_F(LayerGrfLocks, LocksTheObjectsWithTheDescriptionAndWithoutEnd)
{
    SelectNumbers({1, 2, 4});
    Layer->Lock();
    EXPECT_EQ(Title, u("Zamknout vybrané objekty (3)?"));
    EXPECT_EQ(Labels, (QStringList{u("Popis"), u("Datum vypršení")}));
    for (int32_t n : {1, 2, 4}) {
        TLockRec rec;
        ASSERT_EQ(LockOf(n, rec), ltPermanent) << n;
        // No date was entered, and the lock is stored with 401768 as its end, the value that means
        // no expiry.
        EXPECT_EQ(rec.ExpireTime, 401768.0);
        EXPECT_EQ(rec.Description, u("oprava <mostu>"));
        EXPECT_EQ(rec.LockUser, 5u);
    }
    EXPECT_EQ(LockOf(3), ltUnlocked);
    // Locking makes a step in the archive but changes no object, so there is no "obj" entry
    // between begin and end.
    EXPECT_EQ(ArchiveSteps(), (QStringList{u("begin zamčení objektů"), u("end")}));
    EXPECT_EQ(App->Calls.filter(QStringLiteral("accept")).size(), 3);
    EXPECT_EQ(App->Calls.last(), u("end 44"));
    EXPECT_GE(Gui->Refreshes, 1);
    // Another user now meets the lock without end.
    User = 7;
    // As user 7 the object counts as locked, and the manager keeps the reason for the message.
    EXPECT_FALSE(Locks->Unlocked(Db, Tbl, P(2), true));
    EXPECT_TRUE(Locks->LastMsg().startsWith(u("trvale uzamčeno uživatelem Eva"))) << Locks->LastMsg().toStdString();
}

TEST_F(LayerGrfLocks, CancelLocksNothingAndPerObjectFailuresAreListed)
{
    SelectNumbers({1, 2});
    Confirm = false;
    Layer->Lock();
    EXPECT_EQ(LockOf(1), ltUnlocked);
    // A cancelled dialog ends the operation before the archive step is opened.
    EXPECT_TRUE(Standin->Steps().isEmpty());
    Confirm = true;
    LockedByPetr(2, false);
    // The same two objects now fail in two ways: 1 is turned away by the application, which is a
    // warning, and 2 is locked by somebody else, which is an error.
    App->RefuseAccept = {1};
    Layer->Lock();
    ASSERT_EQ(Lines().size(), 2);
    EXPECT_EQ(Lines().value(0), u("W: nepřijato 1"));
    EXPECT_TRUE(Lines().value(1).startsWith(u("E: bod 2 dočasně uzamčeno uživatelem Petr")))
        << Lines().value(1).toStdString();
    EXPECT_EQ(LockOf(1), ltUnlocked);
}

TEST_F(LayerGrfLocks, UnlockWithoutTheRightLeavesAnotherUsersLock)
{
    LockedByPetr(2, true);
    ASSERT_TRUE(Locks->AcquirePermanent(Db, Tbl, P(3), QString(), PermanentLockNoExpiry));
    SelectNumbers({2, 3});
    Layer->Unlock();
    EXPECT_EQ(Questions(), QStringList{u("Odemknout vybrané objekty (2)?")});
    // The foreign lock is reported and the loop goes on, so the user's own lock on 3 is still
    // released.
    EXPECT_EQ(Lines(), QStringList{u("E: bod 2 uzamčeno uživatelem Petr")});
    EXPECT_EQ(LockOf(2), ltPermanent);
    EXPECT_EQ(LockOf(3), ltUnlocked);
    EXPECT_EQ(ArchiveSteps(), (QStringList{u("begin odemčení objektů"), u("end")}));
    Progress->Lines.clear();
    // With this right the same call on the same foreign lock succeeds, which shows that the right
    // made the difference and not the kind of lock.
    Rights->Granted << u("Brw\\GrfLock\\UnlockAllUsers");
    SelectNumbers({2});
    Layer->Unlock();
    EXPECT_TRUE(Progress->Lines.isEmpty());
    EXPECT_EQ(LockOf(2), ltUnlocked);
}

TEST_F(LayerGrfLocks, TemporaryAndMissingLocksAreReportedWithTheManagersTexts)
{
    LockedByPetr(2, false);
    SelectNumbers({1, 2});
    Layer->Unlock();
    // Unlocking ends permanent locks only. Object 1 has no lock and object 2 a temporary one, and
    // each is refused with its own text.
    EXPECT_EQ(Lines(), (QStringList{u("E: bod 1 pokus o odemknutí nezamčeného"),
                                            u("E: bod 2 pokus o odemknutí dočasného zámku")}));
    EXPECT_EQ(LockOf(2), ltTemporary);
}

TEST_F(LayerGrfLocks, NoToTheUnlockQuestionReleasesNothing)
{
    App->Names[3] = u("A<B");
    ASSERT_TRUE(Locks->AcquirePermanent(Db, Tbl, P(3), QString(), PermanentLockNoExpiry));
    SelectNumbers({3});
    Answer = false;
    Layer->Unlock();
    EXPECT_EQ(Questions(), QStringList{u("Odemknout objekt A&lt;B?")});
    // The lock is the user's own and could have been released, so it is the answer No that kept
    // it.
    EXPECT_EQ(LockOf(3), ltPermanent);
}

} // namespace layergrfedittest
