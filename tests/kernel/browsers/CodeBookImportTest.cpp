// Import into a code book, the update of tables older than 1.3 after their
// restructuring, and the change log, on real store files.
#include "BrowserFakes.h"
#include "CodeBookFixture.h"
#include "kernel/browsers/CodeChanges.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "support/ShownMessages.h"

#include <QBuffer>

#include <atomic>
#include <set>
#include <thread>

namespace codebookimporttest {

namespace {

// Kept apart from the table that SetUp opens under the name in Table, so that MakeOld can create
// this one with an older version.
const QString OldTable = QStringLiteral("OldCodeBook");

// ------------------------------------------------------------------ import

TEST_F(CodeBookMgr, ImportFindsARootTextAndWritesNothing)
{
    const auto archive = std::make_shared<TFakeArchive>();
    Put(Book, {{7, 0, 0, "Praha"}, {8, 7, 0, "Brno"}});
    // Attached after Put, so the preparatory writes cannot show up in Changes and an empty list
    // speaks for Import alone.
    Map->SetArchive(archive);
    // "PRAHA" finds "Praha": the lookup ignores case and answers the code of the existing item, 7.
    EXPECT_EQ(Mgr->Import(Book, QStringLiteral("PRAHA")), 7);
    EXPECT_TRUE(archive->Changes.isEmpty());
    EXPECT_EQ(Mgr->GetTotalCount(Book), 2);
    Map->SetArchive(nullptr);
}

TEST_F(CodeBookMgr, ImportAddsAnActiveRootItemWithTheCaption)
{
    const auto archive = std::make_shared<TFakeArchive>();
    Put(Book, {{7, 0, 0, "Praha"}, {8, 7, 0, "Brno"}});
    // MemoryCount is called on the concrete class, hence the cast from the interface pointer.
    auto* mgr = dynamic_cast<TCodeBookMgr*>(Mgr.get());
    ASSERT_TRUE(mgr);
    Map->SetArchive(archive);
    // "Brno" exists only under another parent: it does not count.
    EXPECT_EQ(Mgr->Import(Book, QStringLiteral("Brno")), 9);
    // One added item makes one change. The archive writes a null old record as "-" and the new one
    // as Code:Text; code 9 is one above the highest code present, 8.
    ASSERT_EQ(archive->Changes.size(), 1);
    EXPECT_EQ(archive->Changes[0].Old, "-");
    EXPECT_EQ(archive->Changes[0].New, "9:Brno");
    EXPECT_EQ(mgr->MemoryCount(), 0);
    TCodeBookRec rec;
    ASSERT_TRUE(Mgr->Read(Book, 9, rec));
    EXPECT_EQ(rec.ParentCode, 0);
    EXPECT_EQ(rec.Order, 0);
    EXPECT_TRUE(rec.Active);
    EXPECT_FALSE(rec.Fixed);
    // Import is given no caption, yet the new item carries the one that Put gave to the other
    // items of the book.
    EXPECT_EQ(rec.CodeBookCaption, QStringLiteral("Číselník\\Kraje"));
    Map->SetArchive(nullptr);
}

TEST_F(CodeBookMgr, ImportEdges)
{
    // In a book without items the first code is 0, so an answer of 0 can be the code of a new
    // item.
    EXPECT_EQ(Mgr->Import(QStringLiteral("Prázdný"), QStringLiteral("První")), 0);
    EXPECT_EQ(Mgr->GetText(QStringLiteral("Prázdný"), 0), QStringLiteral("První"));
    // An empty text also answers 0 but adds nothing, which the count of 1 below confirms. The
    // answer alone does not tell the two cases apart.
    EXPECT_EQ(Mgr->Import(QStringLiteral("Prázdný"), QString()), 0);
    EXPECT_EQ(Mgr->GetTotalCount(QStringLiteral("Prázdný")), 1);

    // No step of this test creates a table of this name. Import on such a manager answers 0, not
    // the -1 of a failed add.
    const ICodeBookMgrPtr closed = TCodeBookMgr::Attach(Db, QStringLiteral("Chybí"), false);
    EXPECT_EQ(closed->Import(Book, QStringLiteral("Cokoli")), 0);
}

TEST_F(CodeBookMgr, ImportThatCannotAddAnswersMinusOneAndKeepsTheError)
{
    // A text longer than the field is cut on the way in; its cut form then
    // collides with the existing item under the unique index "Text" only
    // when compared as stored, which the lookup before the add does not see.
    const QString stored = QString(64, QLatin1Char('a'));
    Put(Book, {{1, 0, 0, ""}});
    TCodeBookRec rec;
    rec.CodeBookName = Book;
    rec.Code = 2;
    rec.Text = stored;
    ASSERT_TRUE(Mgr->Write(rec));
    // The 65 characters differ from the stored 64, so the lookup misses. Cut to 64 they equal the
    // text of item 2, and the add fails.
    EXPECT_EQ(Mgr->Import(Book, stored + QStringLiteral("b")), -1);
    EXPECT_NE(Mgr->GetLastError().Number, idaNone);
    EXPECT_EQ(Mgr->GetTotalCount(Book), 2);
}

// ------------------------------------------------------------------ version update

// Records what the progress routines show.
class TRecordingDialog : public IProgressDialog
{
public:
    // Both pointers lead into the presenter, so the records outlive the dialog. They have to be
    // set before the first progress call, and the presenter has to outlive the dialog.
    QStringList* Messages = nullptr;
    int* Increments = nullptr;
    // With -1 the running total of positive steps never matches, so nothing is interrupted.
    int InterruptAfter = -1;
    void ProgressInit(TProgressMode, int, const QString&, const QString&) override {}
    void ProgressDone() override {}
    void ProgressMessage(const QString& LogText) override { Messages->append(LogText); }
    bool ProgressMessagesExists() const override { return !Messages->isEmpty(); }
    void ProgressMessagesClear() override {}
    void ProgressIncrement(int Step) override
    {
        *Increments += Step;
        // Compared for equality after the step is added: with steps of 1 and a limit of 1 the
        // interrupt comes during the first step. A larger step could jump over the limit.
        if (*Increments == InterruptAfter)
            ::ProgressInterrupt();
    }
    void ProgressSetTo(int) override {}
    void ProgressUpdate() override {}
};

// Hands out recording dialogs and keeps what they record, so a test can read messages and steps
// after the dialog is gone. Totals add up over all dialogs of one presenter.
class TRecordingPresenter : public TProgressPresenter
{
public:
    QStringList Messages;
    int Increments = 0;
    int InterruptAfter = -1;
    std::unique_ptr<IProgressDialog> CreateDialog() override
    {
        auto d = std::make_unique<TRecordingDialog>();
        d->Messages = &Messages;
        d->Increments = &Increments;
        // Copied at creation, so a test must set the limit before it opens the table.
        d->InterruptAfter = InterruptAfter;
        return d;
    }
};

// The values that differ between test items; MakeOld fills in the rest.
struct OldItem
{
    QString Book;
    int64_t Code;
    int64_t Parent;
    QString Text;
};

// MakeOld leaves a table of an earlier version on the store, OpenOld opens it through the manager,
// which sets off the update, and State turns the result into lines that can be compared with the
// expected ones.
class CodeBookUpdate : public CodeBookMgr
{
protected:
    // A code-book table as version Version left it: every item in the given
    // parent, not active, order 9.
    void MakeOld(TVersion Version, const std::vector<OldItem>& Items)
    {
        // Fields and indices are the current ones and just the version is lowered, so it is the
        // version number that makes the table old.
        TidaTableInfo info = TCodeBookMgr::TableInfo();
        info.Version = Version;
        const IidaTablePtr t =
            Ida->TableOpen(QStringLiteral("applic"), Db, OldTable, QString(), TCodeBookMgr::Fields(),
                           TCodeBookMgr::Indices(), info, {ooCanCreate}, nullptr, nullptr);
        ASSERT_TRUE(t) << Ida->GetLastErrorText().toStdString();
        for (const OldItem& i : Items) {
            // Records go straight into the table, past the manager, so parent and order are stored
            // exactly as given. A failed assertion here ends MakeOld but not the calling test.
            TidaRecordBuffer rec(t);
            rec.Set("CodeBookName", i.Book);
            rec.Set("CodeBookCaption", QStringLiteral("stará"));
            rec.Set("Code", qlonglong(i.Code));
            rec.Set("ParentCode", qlonglong(i.Parent));
            // No expected result of the update contains order 9, so a 9 read back means that the
            // item was not updated.
            rec.Set("Order", 9);
            rec.Set("Text", i.Text);
            // Item 9 alone is fixed, so that a test can see the flag survive the update.
            rec.Set("Fixed", i.Code == 9);
            ASSERT_TRUE(t->RecordAdd(rec.Data())) << t->GetLastErrorText().toStdString();
        }
        t->Close();
    }

    ICodeBookMgrPtr OpenOld()
    {
        TIdaError e;
        ICodeBookMgrPtr m = TCodeBookMgr::Open(Db, OldTable, QString(), false, e);
        // An ASSERT cannot be used in a function that returns a value, so a failed open comes back
        // as null and the caller has to check it.
        EXPECT_TRUE(m) << IdaErrorToStr(e).toStdString();
        return m;
    }

    // code:order:parent:active:caption of each item, by book and code.
    QStringList State(const ICodeBookMgrPtr& M, const QStringList& Books)
    {
        // Each line begins with the book: "Kraje:4:1:0:1:..." is code 4 of Kraje with order 1,
        // parent 0, active.
        QStringList lines;
        for (const QString& b : Books) {
            TCodeBookRecs recs;
            M->Read(b, recs);
            for (const TCodeBookRec& r : recs)
                lines << QStringLiteral("%1:%2:%3:%4:%5:%6")
                             .arg(b)
                             .arg(r.Code)
                             .arg(r.Order)
                             .arg(r.ParentCode)
                             .arg(r.Active ? 1 : 0)
                             .arg(r.CodeBookCaption);
        }
        return lines;
    }

    // Codes are out of sequence (3, 9, 4) and two items have a parent, so new orders and parents
    // are visible. "Kraje" is registered in TFakeApp, "Obce" is not.
    std::vector<OldItem> Fixture{{"Kraje", 3, 0, "Tři"}, {"Kraje", 9, 3, "Devět"}, {"Kraje", 4, 3, "Čtyři"},
                                 {"Obce", 1, 0, "Jedna"}};
};

TEST_F(CodeBookUpdate, OldTableGetsParentsOrdersActiveFlagsAndCaptions)
{
    MakeOld(TVersion::Make(1, 2), Fixture);
    // The layers must be in place before the open, because the update takes the captions from the
    // books registered there.
    Map->SetLayers(std::make_shared<TFakeLayers>());
    auto presenter = std::make_shared<TRecordingPresenter>();
    TProgressPresenterScope scope(presenter);
    const ICodeBookMgrPtr m = OpenOld();
    ASSERT_TRUE(m);
    // Orders follow the code, not the sequence of writing: 3, 4, 9 become 0, 1, 2, and counting
    // starts again in Obce. Obce keeps "stará" because the application does not register it.
    EXPECT_EQ(State(m, {"Kraje", "Obce"}),
              (QStringList{"Kraje:3:0:0:1:Územní\\Kraje", "Kraje:4:1:0:1:Územní\\Kraje", "Kraje:9:2:0:1:Územní\\Kraje",
                           "Obce:1:0:0:1:stará"}));
    TCodeBookRec nine;
    ASSERT_TRUE(m->Read("Kraje", 9, nine));
    EXPECT_TRUE(nine.Fixed);
    // One step for each of the four items.
    EXPECT_EQ(presenter->Increments, 4);
    EXPECT_TRUE(presenter->Messages.isEmpty()) << presenter->Messages.join('\n').toStdString();
    EXPECT_EQ(m->GetTableInfo().Version.Minor, 4);
    // Repaired once: the next open leaves the items alone.
    TCodeBookRec changed = nine;
    // A second repair would set this order back to 2, so a surviving 77 proves that none ran.
    changed.Order = 77;
    ASSERT_TRUE(m->Write(changed));
    m->Close();
    const ICodeBookMgrPtr again = OpenOld();
    ASSERT_TRUE(again);
    ASSERT_TRUE(again->Read("Kraje", 9, nine));
    EXPECT_EQ(nine.Order, 77);
    Map->SetLayers(nullptr);
}

TEST_F(CodeBookUpdate, TableOfVersion13RunsNothing)
{
    MakeOld(TVersion::Make(1, 3), Fixture);
    Map->SetLayers(std::make_shared<TFakeLayers>());
    const ICodeBookMgrPtr m = OpenOld();
    ASSERT_TRUE(m);
    // The table is still restructured; what 1.3 no longer gets is the update of the items, which
    // keep order 9, their parents and the old caption.
    EXPECT_TRUE(m->GetStateOptions().Contains(soRestructured));
    EXPECT_EQ(State(m, {"Kraje", "Obce"}),
              (QStringList{"Kraje:3:9:0:0:stará", "Kraje:4:9:3:0:stará", "Kraje:9:9:3:0:stará", "Obce:1:9:0:0:stará"}));
    Map->SetLayers(nullptr);
}

TEST_F(CodeBookUpdate, InterruptedAfterTheFirstRecordChangesNothingAndRunsWholeNextTime)
{
    MakeOld(TVersion::Make(1, 2), Fixture);
    Map->SetLayers(std::make_shared<TFakeLayers>());
    const QStringList before{"Kraje:3:9:0:0:stará", "Kraje:4:9:3:0:stará", "Kraje:9:9:3:0:stará",
                             "Obce:1:9:0:0:stará"};
    {
        auto presenter = std::make_shared<TRecordingPresenter>();
        presenter->InterruptAfter = 1;
        TProgressPresenterScope scope(presenter);
        const ICodeBookMgrPtr m = OpenOld();
        ASSERT_TRUE(m);
        // One item was counted before the interrupt, yet all four read as before, so the update
        // takes effect as a whole or not at all.
        EXPECT_EQ(presenter->Increments, 1);
        EXPECT_EQ(State(m, {"Kraje", "Obce"}), before);
        // The structure is already at 4 although the items are still old, so this number cannot
        // show that the update is pending.
        EXPECT_EQ(m->GetTableInfo().Version.Minor, 4);
    }
    auto presenter = std::make_shared<TRecordingPresenter>();
    TProgressPresenterScope scope(presenter);
    const ICodeBookMgrPtr m = OpenOld();
    ASSERT_TRUE(m);
    // Still 2 after the interrupted run, while the table version had already read 4.
    EXPECT_EQ(m->GetAuthenticVersion().Minor, 2);
    EXPECT_EQ(presenter->Increments, 4);
    EXPECT_EQ(State(m, {"Kraje", "Obce"}),
              (QStringList{"Kraje:3:0:0:1:Územní\\Kraje", "Kraje:4:1:0:1:Územní\\Kraje", "Kraje:9:2:0:1:Územní\\Kraje",
                           "Obce:1:0:0:1:stará"}));
    Map->SetLayers(nullptr);
}

TEST_F(CodeBookUpdate, ARecordThatCannotBeWrittenIsReportedAndTheRestUpdated)
{
    // As root items, "Tři" and "tři" of one code book collide under the
    // unique index "Text", which ignores case.
    MakeOld(TVersion::Make(1, 2), {{"Kraje", 3, 0, "Tři"}, {"Kraje", 5, 3, "tři"}, {"Kraje", 6, 3, "Šest"}});
    Map->SetLayers(std::make_shared<TFakeLayers>());
    auto presenter = std::make_shared<TRecordingPresenter>();
    TProgressPresenterScope scope(presenter);
    const ICodeBookMgrPtr m = OpenOld();
    ASSERT_TRUE(m);
    ASSERT_EQ(presenter->Messages.size(), 1);
    EXPECT_TRUE(presenter->Messages[0].contains(QStringLiteral("Chyba při zápisu položky č. 5 číselníku Kraje")))
        << presenter->Messages[0].toStdString();
    // Item 5 keeps all its old values, not just its parent. Its place in the sequence is used up
    // all the same: item 6 gets order 2, not 1.
    EXPECT_EQ(State(m, {"Kraje"}), (QStringList{"Kraje:3:0:0:1:Územní\\Kraje", "Kraje:5:9:3:0:stará",
                                                "Kraje:6:2:0:1:Územní\\Kraje"}));
    Map->SetLayers(nullptr);
}

TEST_F(CodeBookUpdate, WithoutTheGraphicFileLayerTheMessageShowsAndTheNextOpenRepairs)
{
    MakeOld(TVersion::Make(1, 2), Fixture);
    {
        TShownMessages shown;
        const ICodeBookMgrPtr m = OpenOld();
        ASSERT_TRUE(m);
        EXPECT_EQ(shown.Texts, QStringList{QStringLiteral(
                                   "Není k dispozici mapová vrstva GRF - číselník nebude zaktualizován korektně!")});
        // Even a book that the application does not register stays untouched when the layer is
        // absent.
        EXPECT_EQ(State(m, {"Obce"}), QStringList{"Obce:1:9:0:0:stará"});
    }
    Map->SetLayers(std::make_shared<TFakeLayers>());
    TShownMessages shown;
    const ICodeBookMgrPtr m = OpenOld();
    ASSERT_TRUE(m);
    // With the layer present the same table is updated without a message, so the first open did
    // not use up the pending repair.
    EXPECT_TRUE(shown.Texts.isEmpty());
    EXPECT_EQ(State(m, {"Kraje", "Obce"}),
              (QStringList{"Kraje:3:0:0:1:Územní\\Kraje", "Kraje:4:1:0:1:Územní\\Kraje", "Kraje:9:2:0:1:Územní\\Kraje",
                           "Obce:1:0:0:1:stará"}));
    Map->SetLayers(nullptr);
}

TEST_F(CodeBookUpdate, TheRepairMarkIsNoTableStreamOfTheCallers)
{
    MakeOld(TVersion::Make(1, 2), Fixture);
    {
        // Opening without the layers leaves the repair pending, and with it the mark that the rest
        // of the test tries to reach.
        TShownMessages shown;
        ASSERT_TRUE(OpenOld());
    }
    const IidaTablePtr t = Ida->TableOpen(QStringLiteral("applic"), Db, OldTable, QString());
    ASSERT_TRUE(t);
    QStringList streams;
    t->TableStreamList(streams);
    EXPECT_FALSE(streams.contains(QStringLiteral("REPAIR"), Qt::CaseInsensitive));
    // The buffer is open and writable, so a refused write is not due to the device.
    QBuffer empty;
    empty.open(QIODevice::ReadWrite);
    // The mark is hidden from the list and refused to callers in other spellings too, since a
    // deleted or overwritten mark would lose the pending repair.
    EXPECT_FALSE(t->TableStreamDelete(QStringLiteral("repair")));
    EXPECT_FALSE(t->TableStreamWrite(QStringLiteral("Repair"), empty));
    t->Close();
    // Still pending.
    TShownMessages shown;
    ASSERT_TRUE(OpenOld());
    // The message appears again, so the mark outlasted both attempts.
    EXPECT_EQ(shown.Texts.size(), 1);
}

// ------------------------------------------------------------------ change log

class CodeChanges : public CodeBookMgr
{
protected:
    // Every call opens the same log table anew, so a test can write through one object and read
    // through another.
    ICodeChangesPtr OpenLog()
    {
        TIdaError e;
        ICodeChangesPtr log = TCodeChanges::Open(QStringLiteral("applic"), Db, QStringLiteral("_CHG_Kraje"),
                                                 QString(), true, e);
        EXPECT_TRUE(log) << IdaErrorToStr(e).toStdString();
        return log;
    }
};

TEST(CodeChangesDefinition, RecordSizeIsThatOfTheFields)
{
    // The size is a constant beside the field list; a change to the fields has to be matched
    // there.
    EXPECT_EQ(IdaRecordSize(TCodeChanges::Fields()), TCodeChanges::TableRecordSize);
}

TEST_F(CodeChanges, IdsRunPerCodeName)
{
    const ICodeChangesPtr log = OpenLog();
    ASSERT_TRUE(log);
    ASSERT_TRUE(log->Write("B", 10, 11, QStringLiteral("Deset")));
    ASSERT_TRUE(log->Write("B", 12, 13, QStringLiteral("Dvanáct")));
    ASSERT_TRUE(log->Write("D", 1, 2, QStringLiteral("Jedna")));
    // Read under "b" what was written under "B": code names ignore case. The ids 1 and 2 belong to
    // B, and D starts at 1 again.
    const TCodeChangesRecs b = log->Read("b");
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].Id, 1);
    EXPECT_EQ(b[0].OldCode, 10);
    EXPECT_EQ(b[0].NewCode, 11);
    EXPECT_EQ(b[0].Text, QStringLiteral("Deset"));
    EXPECT_GT(b[0].UpdateTime, 0);
    EXPECT_EQ(b[1].Id, 2);
    EXPECT_EQ(b[1].Text, QStringLiteral("Dvanáct"));
    const TCodeChangesRecs d = log->Read("D");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].Id, 1);
    // C lies between the stored names B and D, and E below lies after the last. A search that
    // settles for the nearest key would wrongly find something.
    EXPECT_TRUE(log->Read("C").empty());
    EXPECT_TRUE(log->Exists("B"));
    EXPECT_TRUE(log->Exists("d"));
    EXPECT_FALSE(log->Exists("C"));
    EXPECT_FALSE(log->Exists("E"));
}

TEST_F(CodeChanges, OpenWithoutTheDatabaseManagerIsNotImplemented)
{
    Map->SetIda(nullptr);
    TIdaError e;
    // The failure is told by a null result and the error number in e.
    EXPECT_FALSE(TCodeChanges::Open(QStringLiteral("applic"), Db, QStringLiteral("_CHG_X"), QString(), true, e));
    EXPECT_EQ(e.Number, idaNotImplemented);
    // Put back before TearDown runs.
    Map->SetIda(Ida);
}

TEST_F(CodeChanges, TwoSessionsOnTwoThreadsNeverTakeTheSameId)
{
    // The log is opened here once before the two writers compete for it.
    ASSERT_TRUE(OpenLog());
    std::atomic<int> failed{0};
    auto writer = [&](int Base) {
        // Each thread has its own manager and session, so the writers meet only in the store and
        // distinct ids cannot come from a shared object.
        auto ida = std::make_shared<TidaManager>();
        TIdaError e;
        const ICodeChangesPtr log =
            TCodeChanges::Open(OpenOwnSession(ida), DatabaseDir(Db), QStringLiteral("_CHG_Kraje"), false, e);
        if (!log) {
            // Counts as the 100 writes that this thread will not make. Failures are gathered in an
            // atomic and checked on the main thread after the joins.
            failed += 100;
            return;
        }
        for (int i = 0; i < 100; ++i)
            if (!log->Write("Kraje", Base + i, Base + i + 1, QStringLiteral("Položka")))
                ++failed;
    };
    std::thread a(writer, 0);
    // The bases keep the old codes apart: 0 to 99 from one writer, 1000 to 1099 from the other.
    std::thread b(writer, 1000);
    a.join();
    b.join();
    EXPECT_EQ(failed.load(), 0);
    const TCodeChangesRecs all = OpenLog()->Read("Kraje");
    ASSERT_EQ(all.size(), 200u);
    std::set<int> ids;
    for (const TCodeChangesRec& r : all)
        ids.insert(r.Id);
    // 200 different ids with lowest 1 and highest 200 leave no gap and no duplicate.
    EXPECT_EQ(ids.size(), 200u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 200);
}

} // namespace

} // namespace codebookimporttest
