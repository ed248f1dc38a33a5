// The database records and the documents of the objects in hand, and the
// definition objects of the active file, on a real store with the real lock
// manager and link table (see LayerGrfPasteWorld.h): what the application
// edits is written back in one step with its record, or not at all; the
// locks of the record and document operations go back on every path.
#include "LayerGrfPasteWorld.h"

#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/objects/GrfRoutines.h"

#include <ostream>

namespace layergrfdbrecordstest {

using namespace grfpaste;

// The stand-in archive with the notes of objects recorded.
class TInfoArchive : public TStandInArchiveMgr
{
public:
    // One entry per call, in call order, as database name, a bar and object name; the rectangle is
    // not kept.
    QStringList Infos;
    void MemoryObjInfo(const QString& DatabaseName, const QString& ObjectName, const TMapRectF&) override
    {
        Infos << DatabaseName + QLatin1Char('|') + ObjectName;
    }
};

// Takes any registration and drops it, because the rights test compares only the pointer that
// reaches the application.
class TRegistry : public IRightsReg
{
public:
    void RegisterRight(const QStringList&, TSystemGroup, const QStringList&) override {}
};

class TRightsApp : public TPasteApp
{
public:
    // Holds the registry that came in, so that the test can compare it with the one it gave to the
    // layer.
    IRightsRegPtr Registered;
    void RegisterRights(const IRightsRegPtr& Rights) override { Registered = Rights; }
};

// Fixture with three objects, numbers 1 to 3, each with one document link. The application and the
// two document browsers are replaced by recorders, which note the locks at the moment they are
// called. A test sets Edit or OnBrowser to act inside such a call and reads the recorded lists
// afterwards.
class DbRecords : public PasteWorld
{
public:
    void SetUp() override
    {
        PasteWorld::SetUp();
        Info = std::make_shared<TInfoArchive>();
        // Both pointers lead to one archive: the base fixture's own and the typed one through
        // which the tests reach Infos.
        Standin = Info;
        Map->SetArchive(Info);
        const IGrfFilePtr file = OpenFile(Tbl);
        // Object n lies at (900, 1900 + n), so number 2 starts at (900, 1902); the position checks
        // below count from these values.
        for (int32_t n = 1; n <= 3; ++n)
            ASSERT_TRUE(file->ObjectInsert(Obj(1, 1, 0, n, 900, 1900 + n), false));
        TIdaError error;
        // The link table carries the name of the object table with _Doc added, the same name that
        // the browsers are expected to get as TableName.
        Links = TDocumentLinkTable::Open(Map->GetIda()->GetDefaultSession(), Db, Tbl + QStringLiteral("_Doc"),
                                         QString(), true, error);
        ASSERT_TRUE(Links);
        for (int32_t n = 1; n <= 3; ++n)
            ASSERT_TRUE(Links->AddLink(Idt(n), TDocumentLink{QString(), 100 + n}));
        // The application's lock of the object is seen while it edits.
        Paste->OnAdmin = [this](TDBAction A, IGrfObjectPtr& O) {
            // The lock is read before Edit runs, because Edit may renumber the object. After
            // SetNumber(20) the lookup would ask for the lock of 20 and miss the one held on 2.
            LockSeen << LockReason(O->GetIdt().Number);
            DepthSeen << Info->Depth();
            // Edit acts only for the record actions; in a document action the hook records the
            // lock and the depth and leaves the object alone.
            if (Edit && (A == dbaDbEdit || A == dbaDbShow))
                Edit(O);
        };
        Registered << BrwDocumentLinkClass << BrwDocumentSiteClass;
        // The name is captured by copy, since the loop variable is a reference into a temporary
        // list that is gone when a browser is created later.
        for (const QString& name : {BrwDocumentLinkClass, BrwDocumentSiteClass})
            RegisterClassCreator(name, [this, name](QVariantMap& Params) {
                // Recorded before OnBrowser is called, so a run counts even when OnBrowser throws,
                // and the parameters are noted as they came from the layer.
                Runs.append({name, Params});
                QStringList locks;
                // Unlocked numbers are left out. With 1 and 2 locked by the layer and 3 by the
                // other user the entry is "1 editace dokumentace,2 editace dokumentace,3 jiná
                // práce"; with no lock it is one empty string, which still shows that the browser
                // ran.
                for (int32_t n = 1; n <= 3; ++n)
                    if (!LockReason(n).isEmpty())
                        locks << QStringLiteral("%1 %2").arg(n).arg(LockReason(n));
                LocksInBrowser << locks.join(QLatin1Char(','));
                if (OnBrowser)
                    OnBrowser(Params);
                return true;
            });
    }
    void TearDown() override
    {
        // The table was opened on the default session of the map, so it is let go before the base
        // fixture is taken down.
        Links.reset();
        PasteWorld::TearDown();
    }
    // Static, so that the captureless lambdas of the case table can build identifiers without a
    // fixture at hand.
    static TGrfIdt Idt(int32_t Number) { return TGrfIdt::Make(1, 1, 0, Number); }
    void Select(const QList<int32_t>& Numbers)
    {
        TGrfIdts idts;
        for (int32_t n : Numbers)
            idts << Idt(n);
        Layer->SelectFile()->Make(idts);
    }
    // Gives the description of a temporary lock, whoever holds it. Without a lock, or with a lock
    // of another type, the text is empty, so an empty result means only that no temporary lock was
    // found.
    QString LockReason(int32_t Number)
    {
        TLockRec lock;
        return Locks->Info(Db, Tbl, Idt(Number), lock) == ltTemporary ? lock.Description : QString();
    }
    void LockedByOther(int32_t Number)
    {
        // The lock is taken as user 7 and the user is then set back to 5, so the layer calls that
        // follow meet a lock that is not their own.
        User = 7;
        ASSERT_TRUE(Locks->Acquire(Db, Tbl, Idt(Number), cz("jiná práce"), false));
        User = 5;
    }
    int LinksOf(int32_t Number) { return Links->CountDocs(Idt(Number), AllDocumentTypes, QStringLiteral("*")); }
    // Counts entries equal to the whole text, not entries that contain it. The calls are noted as
    // "begin", "end" or "dbadmin" with the number of the action, and "dbadmin" also with the
    // number of the object.
    int Count(const QString& Call) const { return int(Paste->Calls.count(Call)); }

    std::shared_ptr<TInfoArchive> Info;
    std::shared_ptr<TDocumentLinkTable> Links;
    // Left empty, the application changes nothing.
    std::function<void(IGrfObjectPtr&)> Edit;
    // Runs inside the browser call; pointers handed over in the parameters are looked at here,
    // while the layer's call is still going on.
    std::function<void(QVariantMap&)> OnBrowser;
    // One entry per call of the application. An empty entry means it was called without a lock, an
    // empty list that it was not called at all.
    QStringList LockSeen;
    // Filled together with LockSeen, so entries with the same index belong to the same call.
    QList<int> DepthSeen;
    // One entry per browser run, built from objects 1 to 3.
    QStringList LocksInBrowser;
};

// --- DbEditation ----------------------------------------------------------------

struct TEditCase
{
    // Becomes part of the test's name, so it must be unique in the suite and made of letters and
    // digits.
    const char* Name;
    // Prepares the world before the edit (a refusal, a trigger of the store).
    std::function<void(DbRecords&)> Arrange;
    // What the application does to the object of number 2.
    std::function<void(IGrfObjectPtr&)> Edit;
    // What DbEditation returns. It is false for a refusal or a failure, and also when the
    // application left the object as it was.
    bool Result;
    // The numbers stored afterwards and the one that is selected.
    QList<int32_t> Stored;
    // Follows the object: 2 while it keeps its number, 20 once it was stored under the new one.
    int32_t Selected;
    // Warnings and errors shown, joined.
    const char* Shown;
    // Further checks of the case.
    std::function<void(DbRecords&)> Check;
};

// GoogleTest finds this by the argument's type and prints the case name in failures instead of the
// raw bytes of the struct.
void PrintTo(const TEditCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

void MoveBy(IGrfObjectPtr& O, double D)
{
    // The position is a member of the test class, not reached through the interface. A failed
    // check leaves only this helper, and the calling test goes on as failed.
    auto* t = dynamic_cast<TTestObj<1>*>(O.get());
    ASSERT_TRUE(t);
    // Changes the given object in place and on both axes: with D = 5, (900, 1902) becomes (905,
    // 1907).
    t->Position = TMapCoordF(t->Position.Y + D, t->Position.X + D);
}

class RecordEdit : public DbRecords, public testing::WithParamInterface<TEditCase>
{
};

// Each case edits object 2 alone. The checks in the body hold for success and refusal alike; what
// differs comes from the case's fields and its Check.
TEST_P(RecordEdit, WritesBackWhatTheApplicationChangedInOneStepAndReleasesTheLock)
{
    const TEditCase& c = GetParam();
    // Runs after SetUp has stored the three objects, so a refusal arranged here does not hit the
    // fixture's own inserts.
    if (c.Arrange)
        c.Arrange(*this);
    Edit = c.Edit;
    Select({2});
    EXPECT_EQ(Layer->DbEditation(), c.Result) << All().toStdString();
    QList<int32_t> stored;
    // The range reaches past 20, the new number used by the cases, so an object stored under both
    // its old and its new number would show up as an extra entry.
    for (int32_t n = 1; n <= 30; ++n)
        if (OpenFile(Tbl)->ObjectExists(Idt(n)))
            stored << n;
    EXPECT_EQ(stored, c.Stored);
    // Together with the count of 1 below, this says that the selection holds exactly this object.
    EXPECT_TRUE(Layer->SelectFile()->Exists(Idt(c.Selected))) << c.Selected;
    EXPECT_EQ(Layer->SelectFile()->Count(), 1);
    // Warnings come first and errors after them, joined by " / "; a case therefore fixes the text
    // but not which of the two kinds it was.
    EXPECT_EQ((Warnings() + Errors()).join(QStringLiteral(" / ")), cz(c.Shown));
    // The object was locked while the application edited it, and only then.
    EXPECT_EQ(LockSeen, QStringList{cz("editace databáze")});
    EXPECT_EQ(DepthSeen, QList<int>{1});
    // No lock may stay behind in any case, the refused and failed ones included.
    EXPECT_EQ(LockTable->Count(), 0);
    EXPECT_EQ(Info->Depth(), 0);
    // Begin and end must pair up once each, also when the edit is refused or the store fails, and
    // no transaction document may be left in the layer.
    EXPECT_EQ(Count(QStringLiteral("begin %1").arg(int(dbaDbEdit))), 1);
    EXPECT_EQ(Count(QStringLiteral("end %1").arg(int(dbaDbEdit))), 1);
    EXPECT_FALSE(Layer->TranDoc);
    if (c.Check)
        c.Check(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, RecordEdit,
    testing::Values(
        TEditCase{"NoChange", nullptr, [](IGrfObjectPtr&) {}, false, {1, 2, 3}, 2, "",
                  [](DbRecords& W) {
                      // Only the object's note goes to the archive; its record stays.
                      EXPECT_EQ(W.Info->Infos, QStringList{Db + QLatin1Char('|') + W.Obj(1, 1, 0, 2)->GetObjectName()});
                      EXPECT_TRUE(W.Records->ObjectExists(DbRecords::Idt(2)));
                  }},
        TEditCase{"ChangedObject", nullptr, [](IGrfObjectPtr& O) { MoveBy(O, 5); }, true, {1, 2, 3}, 2, "",
                  [](DbRecords& W) {
                      // Both axes moved by 5 from (900, 1902).
                      EXPECT_EQ(W.StoredPosition(DbRecords::Idt(2)), TMapCoordF(905, 1907));
                      // The note goes to the archive only for an unchanged object; here the object
                      // itself was written.
                      EXPECT_TRUE(W.Info->Infos.isEmpty());
                      EXPECT_TRUE(W.Records->ObjectExists(DbRecords::Idt(2)));
                  }},
        TEditCase{"NewFreeIdentifier", nullptr, [](IGrfObjectPtr& O) { O->SetNumber(20); }, true, {1, 3, 20}, 20,
                  "",
                  [](DbRecords& W) {
                      const IGrfObjectPtr moved = W.Stored(DbRecords::Idt(20));
                      ASSERT_TRUE(moved);
                      // The object under its new number remembers the old one, and its document
                      // link moves along: 20 has the one link that 2 had before.
                      EXPECT_EQ(moved->GetIdtHistory(), TGrfIdts{DbRecords::Idt(2)});
                      EXPECT_EQ(W.LinksOf(20), 1);
                      EXPECT_EQ(W.LinksOf(2), 0);
                      EXPECT_TRUE(W.Records->ObjectExists(DbRecords::Idt(20)));
                  }},
        TEditCase{"TakenIdentifier", nullptr,
                  [](IGrfObjectPtr& O) {
                      // Moved as well as renumbered, so the position checks show that the whole
                      // edit is dropped and not just the new number.
                      MoveBy(O, 5);
                      O->SetNumber(3);
                  },
                  false, {1, 2, 3}, 2,
                  "Objekt objekt 3 nelze zapsat: identifikátor Bod 1/0/3 již má jiný objekt!",
                  [](DbRecords& W) {
                      EXPECT_EQ(W.StoredPosition(DbRecords::Idt(2)), TMapCoordF(900, 1902));
                      EXPECT_EQ(W.StoredPosition(DbRecords::Idt(3)), TMapCoordF(900, 1903));
                      // The record the application wrote went back.
                      EXPECT_FALSE(W.Records->ObjectExists(DbRecords::Idt(3)));
                      // The document link stays with the old number, since the object was not
                      // moved to 3.
                      EXPECT_EQ(W.LinksOf(2), 1);
                  }},
        TEditCase{"FailedInsert", [](DbRecords& W) { W.RefuseInsertOf(20); },
                  [](IGrfObjectPtr& O) { O->SetNumber(20); }, false, {1, 2, 3}, 2,
                  "objekt 2 chyba při zápisu objektu!",
                  [](DbRecords& W) {
                      // An empty history shows that the stored object 2 carries no trace of the
                      // failed renumbering; its record and link are checked for the same reason.
                      EXPECT_TRUE(W.Stored(DbRecords::Idt(2))->GetIdtHistory().isEmpty());
                      EXPECT_FALSE(W.Records->ObjectExists(DbRecords::Idt(20)));
                      EXPECT_EQ(W.LinksOf(2), 1);
                  }},
        TEditCase{"RefusedByTheApplication",
                  [](DbRecords& W) {
                      // The application is still called once and moves the object, but its refusal
                      // keeps the change out of the store.
                      W.Paste->Admit = false;
                      // The angle brackets test the escaping: the text must be shown with &lt; and
                      // &gt;, not be taken as markup.
                      W.Paste->AdminText = cz("Záznam <zamčen>");
                  },
                  [](IGrfObjectPtr& O) { MoveBy(O, 5); }, false, {1, 2, 3}, 2, "Záznam &lt;zamčen&gt;",
                  [](DbRecords& W) { EXPECT_EQ(W.StoredPosition(DbRecords::Idt(2)), TMapCoordF(900, 1902)); }}),
    [](const testing::TestParamInfo<TEditCase>& I) { return std::string(I.param.Name); });

TEST_F(DbRecords, ARecordEditOfAnObjectLockedByAnotherUserIsAWarningAndChangesNothing)
{
    LockedByOther(2);
    Select({2});
    Edit = [](IGrfObjectPtr& O) { MoveBy(O, 5); };
    EXPECT_FALSE(Layer->DbEditation());
    ASSERT_EQ(Warnings().size(), 1) << All().toStdString();
    EXPECT_TRUE(Warnings().first().startsWith(cz("objekt 2 "))) << Warnings().first().toStdString();
    // The lock is tried before the application is called, so there is neither an entry here nor a
    // begin.
    EXPECT_TRUE(LockSeen.isEmpty());
    EXPECT_EQ(Count(QStringLiteral("begin %1").arg(int(dbaDbEdit))), 0);
    // The one lock left is the other user's; a failed edit must not remove it.
    EXPECT_EQ(LockTable->Count(), 1);
}

TEST_F(DbRecords, ARefusedRecordEditIsAnErrorBeforeAnythingIsRead)
{
    // With the action refused up front, the hook is not reached, and the refusal is reported as an
    // error, not as a warning as for a foreign lock.
    Paste->Prepare = false;
    Select({2});
    EXPECT_FALSE(Layer->DbEditation());
    EXPECT_EQ(Errors(), QStringList{cz("Akce není povolena")});
    EXPECT_TRUE(LockSeen.isEmpty());
}

TEST_F(DbRecords, DbShowLocksNothingAndWritesNothing)
{
    Select({2});
    Edit = [](IGrfObjectPtr& O) { MoveBy(O, 5); };
    Layer->DbShow();
    // One empty entry: the application was called, but the object was not locked. The depth of 0
    // likewise sets this apart from an edit, where it is 1.
    EXPECT_EQ(LockSeen, QStringList{QString()});
    EXPECT_EQ(DepthSeen, QList<int>{0});
    // The hook did move the object, so the old position shows that changes made during a show are
    // thrown away, and without a message.
    EXPECT_EQ(StoredPosition(Idt(2)), TMapCoordF(900, 1902));
    EXPECT_EQ(Count(QStringLiteral("begin %1").arg(int(dbaDbShow))), 0);
    EXPECT_EQ(Count(QStringLiteral("dbadmin %1 2").arg(int(dbaDbShow))), 1);
    EXPECT_TRUE(Texts().isEmpty()) << All().toStdString();
}

// Drawn is expected only when the file and the level both show labels and there is an active
// window; each of the other cases switches off exactly one of the three.
struct TLabelCase
{
    const char* Name;
    bool FileLabels;
    bool LevelLabels;
    bool ActiveWindow;
    bool Drawn;
};

void PrintTo(const TLabelCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class ShownLabels : public DbRecords, public testing::WithParamInterface<TLabelCase>
{
};

TEST_P(ShownLabels, TheRecordsObjectDrawsItsLabelsAsTheActiveWindowShowsThem)
{
    const TLabelCase& c = GetParam();
    FileCfg()->SetLabelDraw(Window, c.FileLabels);
    FileCfg()->SetLevelCfg(1, Window, lcLabelDraw, c.LevelLabels);
    Gui->Windows->HasActive = c.ActiveWindow;
    // Collects one value per call of the application, first from DbShow and then from DbEditation,
    // so both must give the same answer. The hook only reads, so the edit has nothing to write.
    QList<bool> seen;
    Edit = [&seen](IGrfObjectPtr& O) { seen << O->GetLabelDraw(); };
    Select({2});
    Layer->DbShow();
    Layer->DbEditation();
    EXPECT_EQ(seen, QList<bool>({c.Drawn, c.Drawn}));
}

INSTANTIATE_TEST_SUITE_P(Labels, ShownLabels,
                         testing::Values(TLabelCase{"FileAndLevel", true, true, true, true},
                                         TLabelCase{"FileOnly", true, false, true, false},
                                         TLabelCase{"LevelOnly", false, true, true, false},
                                         TLabelCase{"NoActiveWindow", true, true, false, false}),
                         [](const testing::TestParamInfo<TLabelCase>& I) { return std::string(I.param.Name); });

// --- documents ----------------------------------------------------------------

TEST_F(DbRecords, DocumentsEditOfObjectsAllLockedByOthersReportsEachAndFindsNone)
{
    // With both selected objects locked by user 7, none is left to open the browser for.
    LockedByOther(1);
    LockedByOther(2);
    Select({1, 2});
    Layer->DocumentsEdit();
    // Each refused object gives its own progress line, in the order of the numbers; the single
    // warning sums up that none was left.
    ASSERT_EQ(Progress->Lines.size(), 2) << All().toStdString();
    const QString name1 = Obj(1, 1, 0, 1)->GetObjectName(), name2 = Obj(1, 1, 0, 2)->GetObjectName();
    EXPECT_TRUE(Progress->Lines.value(0).contains(name1 + QLatin1Char(' '))) << ProgressText().toStdString();
    EXPECT_TRUE(Progress->Lines.value(1).contains(name2 + QLatin1Char(' '))) << ProgressText().toStdString();
    EXPECT_EQ(Warnings(), QStringList{cz("Nenalezeney žádné vhodné objekty pro editaci dokumentace")});
    EXPECT_TRUE(Runs.isEmpty());
    // Both locks belong to the other user and must survive.
    EXPECT_EQ(LockTable->Count(), 2);
    EXPECT_EQ(Count(QStringLiteral("begin %1").arg(int(dbaDocumentsEdit))), 0);
}

TEST_F(DbRecords, DocumentsEditOpensTheBrowserOverTheLockedObjectsAndReleasesEveryLockAfterwards)
{
    LockedByOther(3);
    Select({1, 2, 3});
    OnBrowser = [](QVariantMap& P) {
        // The parameter holds the address of the shared pointer, passed as void*, so it has to be
        // cast back to exactly this type before it is followed twice.
        auto* select = static_cast<ISelectFilePtr*>(P.value(QStringLiteral("SelectFile")).value<void*>());
        ASSERT_TRUE(select && *select);
        // Object 3 was selected too but is locked by the other user, so it is left out and the
        // browser opens over the other two.
        EXPECT_EQ((*select)->Count(), 2);
        EXPECT_TRUE((*select)->Exists(DbRecords::Idt(1)));
        EXPECT_FALSE((*select)->Exists(DbRecords::Idt(3)));
    };
    Layer->DocumentsEdit();
    ASSERT_EQ(Runs.size(), 1) << All().toStdString();
    EXPECT_EQ(Runs.first().ClassName, BrwDocumentLinkClass);
    EXPECT_EQ(Runs.first().Params.value(QStringLiteral("TableName")).toString(), Tbl + QStringLiteral("_Doc"));
    EXPECT_TRUE(Runs.first().Params.value(QStringLiteral("Editable")).toBool());
    EXPECT_EQ(LocksInBrowser, QStringList{cz("1 editace dokumentace,2 editace dokumentace,3 jiná práce")});
    // Write access is asked for the link table, the one that the browser edits.
    EXPECT_TRUE(LayerAsc->AccessAsked.contains(Db + QStringLiteral("/") + Tbl + QStringLiteral("_Doc")));
    // Afterwards the application saw each object, and only the other
    // user's lock is left.
    EXPECT_EQ(Count(QStringLiteral("dbadmin %1 1").arg(int(dbaDocumentsEdit))), 1);
    EXPECT_EQ(Count(QStringLiteral("dbadmin %1 2").arg(int(dbaDocumentsEdit))), 1);
    EXPECT_EQ(Count(QStringLiteral("end %1").arg(int(dbaDocumentsEdit))), 1);
    EXPECT_EQ(LockTable->Count(), 1);
    EXPECT_EQ(LockReason(3), cz("jiná práce"));
}

TEST_F(DbRecords, DocumentsEditOfATableThatMayNotChangeOpensTheBrowserReadOnlyWithTheReason)
{
    // The refusal does not stop the browser; it turns Editable off and is shown as a warning with
    // its text escaped.
    LayerAsc->AllowWrite = false;
    Paste->KernelPrepare = false;
    Select({1});
    Layer->DocumentsEdit();
    ASSERT_EQ(Runs.size(), 1) << All().toStdString();
    EXPECT_FALSE(Runs.first().Params.value(QStringLiteral("Editable")).toBool());
    EXPECT_EQ(Warnings(), QStringList{LayerAsc->WriteRefusal.toHtmlEscaped()});
    EXPECT_EQ(LockTable->Count(), 0);
}

TEST_F(DbRecords, DocumentsEditReleasesTheLocksAlsoWhenTheBrowserFails)
{
    Select({1, 2});
    // Stands for a browser that fails while both objects are locked. The exception must reach the
    // caller, and the locks must be gone by then.
    OnBrowser = [](QVariantMap&) { throw EMsg(QStringLiteral("prohlížeč selhal")); };
    EXPECT_THROW(Layer->DocumentsEdit(), EMsg);
    EXPECT_EQ(LockTable->Count(), 0);
}

TEST_F(DbRecords, DocumentsEditOfOneObjectLocksItWhileTheBrowserShowsItsDocuments)
{
    // Nothing is selected here: this overload works from the identifier it is given.
    Layer->DocumentsEdit(Idt(2), 6);
    ASSERT_EQ(Runs.size(), 1) << All().toStdString();
    const QVariantMap& p = Runs.first().Params;
    // The identifier travels as a list of its four parts, (1, 1, 0, 2) for object 2, and the
    // document types are passed on unchanged.
    EXPECT_EQ(p.value(QStringLiteral("Idt")).toList(), QVariantList({1u, 1u, 0, 2}));
    EXPECT_EQ(p.value(QStringLiteral("DocTypes")).toUInt(), 6u);
    EXPECT_EQ(p.value(QStringLiteral("LayerType")).toInt(), int(ltGrf));
    EXPECT_TRUE(p.value(QStringLiteral("Editable")).toBool());
    EXPECT_EQ(LocksInBrowser, QStringList{cz("2 editace dokumentace")});
    EXPECT_EQ(LockTable->Count(), 0);
    EXPECT_EQ(Count(QStringLiteral("dbadmin %1 2").arg(int(dbaDocumentsEdit))), 1);
}

TEST_F(DbRecords, DocumentsEditOfAMissingObjectNamesItsIdentifier)
{
    // Number 44 was not stored, so there is no object name to show and the warning gives the
    // identifier.
    Layer->DocumentsEdit(Idt(44), AllDocumentTypes);
    EXPECT_EQ(Warnings(), QStringList{cz("Objetkt ") + GrfIdtToStr(Idt(44)) + cz(" nenalezen")});
    EXPECT_TRUE(Runs.isEmpty());
}

TEST_F(DbRecords, DocumentsShowLocksNothingAndAsksNoSynchronisation)
{
    Select({1, 2});
    Layer->DocumentsShow();
    ASSERT_EQ(Runs.size(), 1) << All().toStdString();
    EXPECT_FALSE(Runs.first().Params.value(QStringLiteral("Editable")).toBool());
    // One empty entry means the browser ran with no object locked.
    EXPECT_EQ(LocksInBrowser, QStringList{QString()});
    EXPECT_TRUE(LayerAsc->AccessAsked.isEmpty());
    // Unlike DbShow, showing the documents of a selection is enclosed in a begin and an end.
    EXPECT_EQ(Count(QStringLiteral("begin %1").arg(int(dbaDocumentsShow))), 1);
    EXPECT_EQ(Count(QStringLiteral("end %1").arg(int(dbaDocumentsShow))), 1);

    // The recorders add up over calls, so they are emptied before the overload for a single object
    // is checked. AccessAsked is not emptied and must stay empty over both calls.
    Runs.clear();
    LocksInBrowser.clear();
    Layer->DocumentsShow(Idt(3), AllDocumentTypes);
    ASSERT_EQ(Runs.size(), 1);
    EXPECT_FALSE(Runs.first().Params.value(QStringLiteral("Editable")).toBool());
    EXPECT_EQ(LocksInBrowser, QStringList{QString()});
    EXPECT_TRUE(LayerAsc->AccessAsked.isEmpty());
}

TEST_F(DbRecords, DocumentsShowWithEveryObjectRefusedFindsNone)
{
    // Both selected objects are refused by the application and not by a lock; each gives a
    // progress line, and the browser stays closed.
    Paste->RefuseAccept = {1, 2};
    Select({1, 2});
    Layer->DocumentsShow();
    EXPECT_TRUE(Runs.isEmpty());
    EXPECT_EQ(Warnings(), QStringList{cz("Nenalezeney žádné vhodné objekty pro zobrazení dokumentace")});
    EXPECT_EQ(Progress->Lines.size(), 2);
}

TEST_F(DbRecords, DocumentsBrwRefusedBySynchronisationWarnsAndBrowsesReadOnly)
{
    LayerAsc->AllowWrite = false;
    // Each flag starts with the value that would fail its check, so the test cannot pass if the
    // browser callback did not run.
    bool found = false, exists = false, missing = true;
    OnBrowser = [&](QVariantMap& P) {
        // The browser gets an object source instead of a selection. It must return object 2 on
        // request and tell a stored number, 3, from one that is not, 33.
        auto* objects = static_cast<TDocumentSiteObjects*>(P.value(QStringLiteral("Objects")).value<void*>());
        ASSERT_TRUE(objects);
        const IGrfObjectPtr o = objects->GetObject(DbRecords::Idt(2));
        found = o && o->GetIdt() == DbRecords::Idt(2);
        exists = objects->ExistObject(DbRecords::Idt(3));
        missing = objects->ExistObject(DbRecords::Idt(33));
    };
    Layer->DocumentsBrw();
    // The warning joins a fixed sentence, a line break as markup and the escaped reason, so only
    // the reason is escaped.
    EXPECT_EQ(Warnings(), QStringList{cz("Dokumenty nelze editovat<br>") + LayerAsc->WriteRefusal.toHtmlEscaped()});
    ASSERT_EQ(Runs.size(), 1);
    const QVariantMap& p = Runs.first().Params;
    EXPECT_EQ(Runs.first().ClassName, BrwDocumentSiteClass);
    EXPECT_EQ(p.value(QStringLiteral("SessionName")).toString(), QStringLiteral("applic"));
    EXPECT_EQ(p.value(QStringLiteral("TableName")).toString(), Tbl + QStringLiteral("_Doc"));
    EXPECT_FALSE(p.value(QStringLiteral("Editable")).toBool());
    EXPECT_TRUE(found);
    EXPECT_TRUE(exists);
    EXPECT_FALSE(missing);
}

// --- definition objects and rights ------------------------------------------------

TEST_F(DbRecords, TheDefinitionAccessorsReadThroughTheCacheAndAreNullWhenAbsent)
{
    // The styles table has style themes and no label themes.
    ASSERT_TRUE(OpenFile(QStringLiteral("Styles"))->ObjectWrite(NewMapObject<TObjStyleThemes>(), false));
    // The cached entry is dropped so that the accessors below do not answer from a state before
    // the write.
    Cache->DeleteDefinition(Db, Tbl, 128, 0, 0);
    ASSERT_TRUE(Layer->ActiveLevelObj());
    EXPECT_TRUE(Layer->ActiveLevelObj()->GetLevelExists(3));
    EXPECT_TRUE(Layer->StyleThemeObj());
    EXPECT_FALSE(Layer->LabelThemeObj());
    EXPECT_FALSE(Layer->ActivePaletteObj());
    ASSERT_TRUE(OpenFile(Tbl)->ObjectWrite(NewMapObject<TObjPalette>(), false));
    // The palette was asked for just before and was absent. Its cached entry is dropped after the
    // write, so that the next call finds the palette now stored.
    Cache->DeleteDefinition(Db, Tbl, 130, 0, 0);
    EXPECT_TRUE(Layer->ActivePaletteObj());
}

TEST_F(DbRecords, RegisterRightsPassesTheRegistryToTheApplication)
{
    auto app = std::make_shared<TRightsApp>();
    // Replaces the fixture's application for this test, so the registry arrives at the recording
    // one.
    Layer->SetApp(app);
    const auto registry = std::make_shared<TRegistry>();
    Layer->RegisterRights(registry);
    // Compares the pointers: the application must get the very same registry, not another one in
    // its place.
    EXPECT_EQ(app->Registered, registry);
}

} // namespace layergrfdbrecordstest
