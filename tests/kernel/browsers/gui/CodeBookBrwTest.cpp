// The code-book browser offscreen over a real code-book table of the
// embedded engine, with the program's lock manager and the stand-in archive.
// The browser's modal run and the messages are answered through their seams.
#include "kernel/browsers/gui/CodeBookBrw.h"

#include "BrowserFormSupport.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/ElfHash.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/server/LockMgr.h"
#include "kernel/server/StandInServer.h"
#include "kernel/base/IStream.h"
#include "kernel/base/PictureIntf.h"
#include "kernel/controls/CommonDialogs.h"
#include "support/RecordingReport.h"
#include "support/StandInWorld.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace codebookbrwtest {

namespace {

// The same name is handed to the world's start, to the application's settings and to each
// code-book table opened here, so the browser and the tests work on one database.
const QString Db = QStringLiteral("AppData");

// Stands in for the administration so that the enabled states checked below depend on the
// selection, the level and the sort, not on who is logged in.
class TRightsAdmin : public TStandInSysAdminMgr
{
public:
    class TRights : public IRightsMgr
    {
    public:
        // Grants whatever is asked. Overriding one overload hides the base's others, so the using
        // line below brings them back for callers.
        bool HasRight(const QString&) override { return true; }
        using IRightsMgr::HasRight;
        TDateTime GetUpdateTime() override { return 1; }
    };
    // Each call makes a fresh object, which is enough because TRights keeps no state.
    IRightsMgrPtr Rights() override { return std::make_shared<TRights>(); }
};

// Hands out the lock manager and the code books the fixture put in. Both are empty until SetUp
// fills them and again after TearDown, while the object itself lives as long as the fixture.
class TTools : public IDbToolsMgr
{
public:
    ILockMgrPtr Lock;
    std::shared_ptr<ICodeBookMgr> Books;
    std::shared_ptr<ILockMgr> GetLock() override { return Lock; }
    std::shared_ptr<ICodeBookMgr> GetCodeBook() override { return Books; }
};

// Registered code books; the item dialog is answered by OnEdit.
class TApp : public IGrfAppInterface
{
public:
    QList<TGrfAppCodeBookRec> Books;
    // Plays the user in the item dialog: it may change the record, and its result says whether the
    // dialog was confirmed. A test that leaves it unset gets every edit cancelled.
    std::function<bool(TCodeBookRec&)> OnEdit;
    int StyleRegistrations = 0;
    int GetCodeBookCount() override { return int(Books.size()); }
    bool GetCodeBook(int Index, TGrfAppCodeBookRec& Rec) override
    {
        // QList::value gives a default record for an index outside the list, so Rec is overwritten
        // even then; the result tells the caller whether it means anything.
        Rec = Books.value(Index);
        return Index >= 0 && Index < Books.size();
    }
    bool CodeBookEdit(TCodeBookAction, TCodeBookRec& Rec, const QString&) override
    {
        // The check for an unset function comes first because calling an empty std::function
        // throws. Rec is passed by reference, so what the test changes reaches the browser.
        return OnEdit && OnEdit(Rec);
    }
    void DoRegisterStyles() override { ++StyleRegistrations; }
    // Items with further data show 40 as their state and 41 as its overlay.
    int CodeBookDataImageIndex(const QString&, const IStreamPtr& Data, int Kind) override
    {
        // The kind is added to 40 so that a test can tell from the number alone which kind was
        // asked for; -1 stands for no image.
        return Data ? 40 + Kind : -1;
    }
};

class TGrf : public ILayerGRF
{
public:
    std::shared_ptr<TApp> App = std::make_shared<TApp>();
    IGrfAppInterfacePtr GetApp() override { return App; }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TGrf> Grf = std::make_shared<TGrf>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    ILayerGRFPtr GetGrf() override { return Grf; }
};

// The progress display's message list, kept for the test to read.
class TRecordedProgress : public IProgressDialog
{
public:
    // The list is borrowed, not owned. It belongs to the presenter, which has to outlive the
    // dialogs it creates.
    explicit TRecordedProgress(QStringList* Lines) : FLines(Lines) {}
    void ProgressInit(TProgressMode, int, const QString&, const QString&) override {}
    void ProgressDone() override {}
    void ProgressMessage(const QString& LogText) override { *FLines << LogText; }
    bool ProgressMessagesExists() const override { return !FLines->isEmpty(); }
    // Clearing empties the presenter's own list, so a test reads just the messages written since
    // the last clear.
    void ProgressMessagesClear() override { FLines->clear(); }
    void ProgressIncrement(int) override {}
    void ProgressSetTo(int) override {}
    void ProgressUpdate() override {}

private:
    QStringList* FLines;
};

class TRecordingPresenter : public TProgressPresenter
{
public:
    QStringList Lines;
    // Every dialog from one presenter writes to the same list, so the messages can still be read
    // after the dialog is gone.
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TRecordedProgress>(&Lines); }
};

// Min and Max bound the codes a user may enter, and Level is how many levels may be opened below
// the root, 0 for a flat book. The texts are decoded as UTF-8 because captions hold Czech letters.
TGrfAppCodeBookRec Book(const char* Name, const char* Caption, int64_t Min = 0, int64_t Max = 0, int Level = 0)
{
    return TGrfAppCodeBookRec{QString::fromUtf8(Name), QString(), QString::fromUtf8(Caption), Min, Max, Level};
}

class CodeBookBrw : public testing::Test, protected karbo::test::TStandInWorld<TStandInAsc, TRightsAdmin>
{
protected:
    // The callback answers each message without showing it. It notes the text in Shown and reads
    // Answer at the moment of the question, so a test can set Answer at any time before the
    // browser asks.
    CodeBookBrw()
        : TStandInWorld(QStringLiteral("Karbolinex"), Db),
          FPresenter([this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool,
                            bool& Checked) {
              Checked = false;
              Shown << Msg;
              return Answer;
          })
    {
        App.AppDbName = Db;
    }

    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, but TearDown still runs, so the cleanup
        // there has to cope with managers that were never created.
        ASSERT_TRUE(Start({Db}));
        ASSERT_TRUE(LogIn({{1, QStringLiteral("novak")}}, 1));
        Install();
        TIdaError e;
        // The manager works on the fixture's lock table as user 1, the user logged in above. The
        // callback for names turns a number into a text, 1 becoming "uživatel 1".
        Tools->Lock = std::make_shared<TLockMgr>(Locks, [] { return 1u; }, [](uint32_t u) {
            return QStringLiteral("uživatel %1").arg(u);
        }, [] { return 1; });
        // The table is opened once the world runs. On failure the reason in e goes into the
        // assertion's message, and the test stops before a null manager can be used.
        Tools->Books = TCodeBookMgr::Open(Db, QStringLiteral("CodeBook"), QString(), true, e);
        ASSERT_TRUE(Tools->Books) << IdaErrorToStr(e).toStdString();
        Map->SetDbTools(Tools);
        Map->SetLayers(Layers);
        Map->SetArchive(std::make_shared<TStandInArchiveMgr>());
    }

    void TearDown() override
    {
        // The hook is static and would outlive the test that set it, answering input dialogs in
        // later tests.
        TInputEditDlg::OnShownForTest = nullptr;
        // Both managers are released before the world they work over is stopped.
        Tools->Books.reset();
        Tools->Lock.reset();
        Stop();
    }

    // Writes an active item straight to the table, past the browser and its checks, so a test can
    // store codes the browser would refuse. Parent 0 puts the item at the root. A failed assertion
    // leaves just this helper: the test goes on, though it is marked as failed.
    void Item(const QString& Name, int64_t Code, const QString& Text, int64_t Parent = 0, int Order = 0)
    {
        TCodeBookRec r;
        r.CodeBookName = Name;
        r.Code = Code;
        r.Text = Text;
        r.ParentCode = Parent;
        r.Order = Order;
        r.Active = true;
        ASSERT_TRUE(Tools->Books->Write(r));
    }

    // Runs the browser; Body acts once it is up (Execute runs its own
    // modal loop). Dialogs it opens are answered by OnDialog.
    void Browse(const std::function<void(TCodeBookBrw&)>& Body)
    {
        // Execute does not return until the browser closes, so the work is queued beforehand and
        // runs inside its modal loop. Body is captured by value, so the queued call has its own
        // copy.
        QTimer::singleShot(0, [this, Body] {
            auto* f = qobject_cast<TCodeBookBrw*>(QApplication::activeModalWidget());
            if (!f)
                return;
            // Counted once the browser has been found. The tests compare Runs afterwards, since
            // expectations inside a body that never ran would pass unnoticed.
            ++Runs;
            // A fatal assertion in Body returns from Body alone, so the lines below still close
            // the browser and let Execute return.
            Body(*f);
            // Body may have closed the form itself; otherwise rejecting it is what ends the modal
            // loop.
            if (f->isVisible())
                f->reject();
        });
        TCodeBookBrw::Execute();
        // Handles events still queued when the browser closed, before the test looks at the
        // results.
        QApplication::processEvents();
    }

    // Reads the codes from the records behind the grid's top nodes, in the order shown, so one
    // comparison checks both which rows are there and how they are sorted. An empty grid gives an
    // empty list.
    static QList<int64_t> RowCodes(TCodeBookBrw& f)
    {
        QList<int64_t> codes;
        for (const auto& node : f.IdaBrowser->RootNode()->Children)
            codes << f.IdaBrowser->DataSource()
                         ->GetTrueValue(f.IdaBrowser->Row(node.get())->Record.data(), "Code")
                         .toLongLong();
        return codes;
    }

    std::shared_ptr<TTools> Tools = std::make_shared<TTools>();
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    TLockTablePtr Locks = std::make_shared<TLockTable>();
    QStringList Shown;
    // What the questions are answered.
    bool Answer = true;
    int Runs = 0;

private:
    // Declared after Shown and Answer, which its callback uses. Members are destroyed in reverse
    // order, so the callback is gone before they are.
    TMessagePresenterScope FPresenter;
};

} // namespace

TEST_F(CodeBookBrw, FoldersOfCaptionsMergeWithoutRegardToCase)
{
    // A backslash separates folders, and the last part is the book itself. "A" and "a" become one
    // folder spelled as it first came, with a single B below it holding both books.
    Layers->Grf->App->Books = {Book("C1", "A\\B\\C"), Book("D1", "a\\B\\D")};
    Browse([](TCodeBookBrw& f) {
        ASSERT_EQ(f.Tree->topLevelItemCount(), 1);
        QTreeWidgetItem* a = f.Tree->topLevelItem(0);
        EXPECT_EQ(a->text(0), QStringLiteral("A"));
        ASSERT_EQ(a->childCount(), 1);
        QTreeWidgetItem* b = a->child(0);
        ASSERT_EQ(b->childCount(), 2);
        EXPECT_EQ(b->child(0)->text(0), QStringLiteral("C"));
        EXPECT_EQ(b->child(1)->text(0), QStringLiteral("D"));
        // A folder shows no items and offers no item command.
        f.Tree->setCurrentItem(b);
        EXPECT_EQ(f.LevelFilter(), QStringLiteral("False"));
        EXPECT_FALSE(f.InsertBtn->isEnabled());
        EXPECT_FALSE(f.EditBtn->isEnabled());
    });
    EXPECT_EQ(Runs, 1);
    EXPECT_EQ(Layers->Grf->App->StyleRegistrations, 1);
}

TEST_F(CodeBookBrw, AGridShowsOnlyItsOwnCodeBookThoughItsNameHoldsAWildcard)
{
    // In an SQL LIKE pattern the underscore matches any one character, so a filter built as a
    // pattern from A_B would let in the item of AXB too. The codes 1 and 2 show whose rows are in
    // the grid.
    Layers->Grf->App->Books = {Book("A_B", "Kraje"), Book("AXB", "Okresy")};
    Item(QStringLiteral("A_B"), 1, QStringLiteral("Praha"));
    Item(QStringLiteral("AXB"), 2, QStringLiteral("Brno"));
    Browse([](TCodeBookBrw& f) {
        ASSERT_TRUE(f.FocusCodeBook(QStringLiteral("A_B")));
        EXPECT_EQ(RowCodes(f), QList<int64_t>({1}));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Číselníky interních databází - Kraje"));
    });
    EXPECT_EQ(Runs, 1);
}

TEST_F(CodeBookBrw, AddingProposesTheMinimumAndRefusesACodeOutsideTheInterval)
{
    Layers->Grf->App->Books = {Book("K", "Kódy", 100, 200)};
    // The stored codes 1 to 5 lie below the interval. One more than the highest would be 6, which
    // is not allowed, so the proposal has to rise to the minimum of 100.
    for (int c = 1; c <= 5; ++c)
        Item(QStringLiteral("K"), c, QStringLiteral("T%1").arg(c));
    int64_t proposed = 0;
    // Notes the code at the moment the dialog opens, before anything is changed. It stays 0 if the
    // dialog never comes.
    Layers->Grf->App->OnEdit = [&](TCodeBookRec& r) {
        proposed = r.Code;
        r.Text = QStringLiteral("Nová");
        return true;
    };
    Browse([](TCodeBookBrw& f) {
        ASSERT_TRUE(f.FocusCodeBook(QStringLiteral("K")));
        f.InsertBtnClick();
    });
    EXPECT_EQ(proposed, 100);
    EXPECT_EQ(Tools->Books->GetText(QStringLiteral("K"), 100), QStringLiteral("Nová"));

    // This time the user types over the proposed code. 300 is above the maximum of 200, so the
    // check has to come after the dialog, and nothing may be written.
    Layers->Grf->App->OnEdit = [](TCodeBookRec& r) {
        r.Code = 300;
        r.Text = QStringLiteral("Mimo");
        return true;
    };
    Browse([](TCodeBookBrw& f) {
        ASSERT_TRUE(f.FocusCodeBook(QStringLiteral("K")));
        f.InsertBtnClick();
    });
    EXPECT_TRUE(Shown.contains(QStringLiteral("Kód 300 je mimo povolený interval (100-200)!")));
    EXPECT_FALSE(Tools->Books->GetCodeExists(QStringLiteral("K"), 300));
    EXPECT_EQ(Runs, 2);
}

TEST_F(CodeBookBrw, EditingToASiblingsTextIsRefusedButACaseChangeIsNot)
{
    Layers->Grf->App->Books = {Book("K", "Kódy")};
    Item(QStringLiteral("K"), 1, QStringLiteral("Praha"));
    Item(QStringLiteral("K"), 2, QStringLiteral("Brno"), 0, 1);
    QString text;
    // Set once for both runs. It holds text by reference, so each editFirst call decides what the
    // dialog types.
    Layers->Grf->App->OnEdit = [&](TCodeBookRec& r) {
        r.Text = text;
        return true;
    };
    const auto editFirst = [&](const QString& To) {
        text = To;
        Browse([](TCodeBookBrw& f) {
            ASSERT_TRUE(f.FocusCodeBook(QStringLiteral("K")));
            f.IdaBrowser->SetFocusedNode(f.IdaBrowser->RootNode()->Children.front().get());
            f.EditBtnClick();
        });
    };
    // Brno belongs to code 2, so giving that text to code 1 is refused and the stored text stays
    // as it was.
    editFirst(QStringLiteral("Brno"));
    EXPECT_TRUE(Shown.contains(QStringLiteral("Název \"Brno\" již existuje s jiným kódem!")));
    EXPECT_EQ(Tools->Books->GetText(QStringLiteral("K"), 1), QStringLiteral("Praha"));
    // This differs from the item's present text in case alone. The comparison must leave out the
    // edited item itself, or it would clash with its own text.
    editFirst(QStringLiteral("PRAHA"));
    EXPECT_EQ(Tools->Books->GetText(QStringLiteral("K"), 1), QStringLiteral("PRAHA"));
    // The edit's lock is given back whatever the outcome.
    EXPECT_TRUE(Tools->Lock->Unlocked(Tools->Books->GetDatabaseName(), Tools->Books->GetTableName(),
                                      TGrfIdt::Make(0, 0, int32_t(ElfHash(StrToAnsiBytes(QStringLiteral("K")))), 1),
                                      false));
    EXPECT_EQ(Runs, 2);
}

TEST_F(CodeBookBrw, MovingToTheEndsTakesOrdersBeyondTheSiblings)
{
    Layers->Grf->App->Books = {Book("K", "Kódy")};
    Item(QStringLiteral("K"), 10, QStringLiteral("a"), 0, 0);
    Item(QStringLiteral("K"), 11, QStringLiteral("b"), 0, 1);
    Item(QStringLiteral("K"), 12, QStringLiteral("c"), 0, 2);
    Browse([](TCodeBookBrw& f) {
        ASSERT_TRUE(f.FocusCodeBook(QStringLiteral("K")));
        f.IdaBrowser->SetFocusedNode(f.IdaBrowser->RootNode()->Children.back().get());
        // Called directly, so the button's enabled state plays no part. The focused row is code
        // 12, the last by code and by order.
        f.TopBtnClick();
    });
    EXPECT_EQ(Runs, 1);
    // The lowest order among the siblings is 0, so the top place is 0 - 1 = -1. That already sorts
    // before 0 and 1, and the siblings can keep their orders.
    EXPECT_EQ(Tools->Books->GetOrder(QStringLiteral("K"), 12), -1);
}

TEST_F(CodeBookBrw, ImportMatchesByTextRenumbersAndRemapsChildrenThroughTheOlderCodes)
{
    Layers->Grf->App->Books = {Book("K", "Kódy")};
    Item(QStringLiteral("K"), 5, QStringLiteral("Praha"));
    TIdaError e;
    // The older state lives in a second table of the same database, so the import reads one
    // manager and writes through the other.
    const ICodeBookMgrPtr older = TCodeBookMgr::Open(Db, QStringLiteral("CodeBookOld"), QString(), true, e);
    ASSERT_TRUE(older) << IdaErrorToStr(e).toStdString();
    const auto put = [&](int64_t Code, const char* Text, int64_t Parent) {
        TCodeBookRec r;
        r.CodeBookName = QStringLiteral("K");
        r.Code = Code;
        r.Text = QString::fromUtf8(Text);
        r.ParentCode = Parent;
        r.Active = true;
        ASSERT_TRUE(older->Write(r));
    };
    // Praha is 1 here and 5 now; Beroun's older code 5 is taken by Praha.
    put(1, "Praha", 0);
    put(5, "Beroun", 0);
    put(2, "Karlín", 1);
    put(3, "Lhota", 5);
    put(9, "Sirotek", 77); // a parent the older table lacks
    const auto presenter = std::make_shared<TRecordingPresenter>();
    const TProgressPresenterScope progress(presenter);
    // Runs whenever an input dialog is shown. The question about saving the code changes gets a
    // file name and is confirmed, which is what makes the log checked below; other input dialogs
    // are cancelled.
    TInputEditDlg::OnShownForTest = [](TInputEditDlg& d) {
        if (d.windowTitle() == QStringLiteral("Nahrát změny kódů do souboru?")) {
            qobject_cast<QLineEdit*>(d.RowControl(0))->setText(QStringLiteral("Kody"));
            d.OkBtn()->click();
        } else {
            d.reject();
        }
    };
    ICodeChangesPtr log;
    Browse([&](TCodeBookBrw& f) {
        f.ImportFrom(older);
        // Fetched while the browser is up, because the form reference is good just inside the
        // body.
        log = f.Changes();
    });
    EXPECT_EQ(Runs, 1);
    const ICodeBookMgrPtr books = Tools->Books;
    // Beroun has no match by text and its code 5 is held by Praha, so it gets the next free code
    // above, 5 + 1 = 6.
    EXPECT_EQ(books->GetText(QStringLiteral("K"), 6), QStringLiteral("Beroun"));
    EXPECT_EQ(books->GetParentCode(QStringLiteral("K"), 2), 5) << "Karlín follows Praha to its current code";
    EXPECT_EQ(books->GetParentCode(QStringLiteral("K"), 3), 6) << "Lhota follows Beroun, not the code 5 it had";
    // Its parent 77 cannot be traced to the root, so the item is left out and reported instead of
    // being hung somewhere else.
    EXPECT_FALSE(books->GetCodeExists(QStringLiteral("K"), 9));
    EXPECT_TRUE(presenter->Lines.join(u'\n').contains(QStringLiteral("není spojena s kořenem číselníku")));
    EXPECT_TRUE(presenter->Lines.join(u'\n').contains(QStringLiteral("změněno 2 položek")));
    EXPECT_TRUE(presenter->Lines.join(u'\n').contains(QStringLiteral("přidáno 2 položek")));
    ASSERT_TRUE(log);
    const TCodeChangesRecs changes = log->Read(QStringLiteral("K"));
    // Karlín and Lhota kept their codes 2 and 3 and got new parents alone, so they have no entry;
    // the log is about codes that changed.
    ASSERT_EQ(changes.size(), 2u);
    // The pairs 1 to 5 and 5 to 6 are to be read as one mapping from old codes. Applied one after
    // another in this order they would turn 1 into 6.
    EXPECT_EQ(changes[0].OldCode, 1);
    EXPECT_EQ(changes[0].NewCode, 5);
    EXPECT_EQ(changes[1].OldCode, 5);
    EXPECT_EQ(changes[1].NewCode, 6);
    older->Close();
}

// --- pictures, grid images, hints, search values, open folders -----------------------

namespace {

QByteArray PngOf(int Width, int Height)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The shared file dialogs answer with a file of the folder; every other
// dialog runs as it would.
class TFileAnswer
{
public:
    // Swaps the program's static dialog hook for the life of this object. The new hook keeps a
    // pointer to the object, so it must outlive every dialog it answers, and copying is forbidden
    // below.
    explicit TFileAnswer(const QString& File) : FPrevious(TAplikRes::ExecDialog)
    {
        TAplikRes::ExecDialog = [this, File, previous = FPrevious](QDialog& d) {
            auto* dialog = dynamic_cast<TFileDialog*>(&d);
            // Dialogs of other kinds go to the hook that was there before, so the browser's own
            // modal run still works.
            if (!dialog)
                return previous(d);
            // The proposed name is noted first, since selecting the file replaces it. The dialog
            // is then reported as accepted without being shown.
            Offered << dialog->FileName();
            dialog->selectFile(File);
            return int(QDialog::Accepted);
        };
    }
    ~TFileAnswer() { TAplikRes::ExecDialog = FPrevious; }
    TFileAnswer(const TFileAnswer&) = delete;
    TFileAnswer& operator=(const TFileAnswer&) = delete;
    QStringList Offered;

private:
    // The program's shared dialogs live in its resources.
    TAplikRes FRes;
    std::function<int(QDialog&)> FPrevious;
};

// One picture load: the size in the file, the user's answer, whether the question must appear, and
// the size that must end up in the table.
struct TPictureCase
{
    const char* Name;
    QSize Loaded;
    bool Yes;
    bool Asked;
    QSize Stored;
};
// The suite takes its test names from this output, so each Name must be unique and hold just
// letters, digits and underscores.
void PrintTo(const TPictureCase& c, std::ostream* os) { *os << c.Name; }

class CodeBookPictures : public CodeBookBrw, public testing::WithParamInterface<TPictureCase>
{
};

} // namespace

TEST_P(CodeBookPictures, ALoadedPictureLargerThan350IsReducedOnlyWhenTheUserAgrees)
{
    const TPictureCase& c = GetParam();
    Layers->Grf->App->Books = {Book("K", "Kódy")};
    Item(QStringLiteral("K"), 1, QStringLiteral("Praha"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("obraz.png"));
    {
        // The inner block closes the file, so its content is on disk before the browser loads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(PngOf(c.Loaded.width(), c.Loaded.height()));
    }
    Answer = c.Yes;
    TFileAnswer answer(file);
    Browse([](TCodeBookBrw& f) {
        ASSERT_TRUE(f.FocusCodeBook(QStringLiteral("K")));
        f.IdaBrowser->SetFocusedNode(f.IdaBrowser->RootNode()->Children.front().get());
        EXPECT_TRUE(f.PicLoadBtn->isEnabled());
        EXPECT_FALSE(f.PicSaveBtn->isEnabled());
        f.PicLoadBtnClick();
        // The load refreshes the buttons by itself: saving and deleting become possible without
        // the test calling UpdateControls.
        EXPECT_TRUE(f.PicSaveBtn->isEnabled());
        EXPECT_TRUE(f.PicDeleteBtn->isEnabled());
    });
    EXPECT_EQ(Shown.contains(QStringLiteral("Obrázek je příliš veliký - zmenšit jej?")), c.Asked) << Shown.join(u'|').toStdString();
    const IPicturePtr stored = Tools->Books->GetPicture(QStringLiteral("K"), 1);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(QSize(stored->Width(), stored->Height()), c.Stored);
    // The picture stays a PNG even when it has been scaled down.
    EXPECT_EQ(stored->ImageType(), itPng);
    // The load's lock is given back.
    EXPECT_TRUE(Tools->Lock->Unlocked(Tools->Books->GetDatabaseName(), Tools->Books->GetTableName(),
                                      TGrfIdt::Make(0, 0, int32_t(ElfHash(StrToAnsiBytes(QStringLiteral("K")))), 1),
                                      false));
}

// The longer side decides, and the proportions stay. 1000x500 shrinks by 350/1000 to 350x175, and
// 200x700 by 350/700 to 100x350. A side of exactly 350 is not too large, so the last case brings
// no question.
INSTANTIATE_TEST_SUITE_P(Cases, CodeBookPictures,
                         testing::Values(TPictureCase{"ReducedOnYes", {1000, 500}, true, true, {350, 175}},
                                         TPictureCase{"KeptOnNo", {1000, 500}, false, true, {1000, 500}},
                                         TPictureCase{"TallReducedByItsHeight", {200, 700}, true, true, {100, 350}},
                                         TPictureCase{"SmallIsNotAsked", {350, 120}, true, false, {350, 120}}),
                         testing::PrintToStringParamName());

TEST_F(CodeBookBrw, ASavedPictureIsConvertedByTheChosenExtensionAndNamedByTheTextWithoutSeparators)
{
    Layers->Grf->App->Books = {Book("K", "Kódy")};
    TCodeBookRec r;
    r.CodeBookName = QStringLiteral("K");
    r.Code = 1;
    r.Text = QStringLiteral("Praha/Brno: hlavní");
    r.Active = true;
    r.Picture = NewMemoryIStream(PngOf(40, 20));
    ASSERT_TRUE(Tools->Books->Write(r));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("uloz.jpg"));
    TFileAnswer answer(file);
    Browse([](TCodeBookBrw& f) {
        ASSERT_TRUE(f.FocusCodeBook(QStringLiteral("K")));
        f.IdaBrowser->SetFocusedNode(f.IdaBrowser->RootNode()->Children.front().get());
        f.PicSaveBtnClick();
    });
    ASSERT_EQ(answer.Offered.size(), 1);
    // The slash and the colon cannot stand in a file name and are dropped, while the space inside
    // stays.
    EXPECT_EQ(answer.Offered.first(), QStringLiteral("PrahaBrno hlavní"));
    QImageReader reader(file);
    // The stored picture is a PNG, so a JPEG here shows that the chosen extension led to a real
    // conversion at the same size.
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_EQ(reader.size(), QSize(40, 20));
    EXPECT_EQ(TCodeBookBrw::PictureFileName(QStringLiteral(" a\\b<>|c ")), QStringLiteral("abc"));
    // When nothing is left after the cleaning, a fixed name is offered instead of an empty one.
    EXPECT_EQ(TCodeBookBrw::PictureFileName(QStringLiteral("//")), QStringLiteral("obrazek"));
}

TEST_F(CodeBookBrw, GridCellsShowPictureAndChildrenImagesAndTheRowsHintNamesTheItem)
{
    // One level below the root is allowed, which the step into Praha's children further down
    // needs.
    Layers->Grf->App->Books = {Book("K", "Kódy", 0, 0, 1)};
    TCodeBookRec r;
    r.CodeBookName = QStringLiteral("K");
    r.Code = 1234;
    r.Text = QStringLiteral("Praha");
    r.Active = true;
    r.Picture = NewMemoryIStream(PngOf(10, 10));
    r.Data = NewMemoryIStream(QByteArray("další údaje"));
    ASSERT_TRUE(Tools->Books->Write(r));
    Item(QStringLiteral("K"), 2, QStringLiteral("Brno"), 0, 1);
    Item(QStringLiteral("K"), 7, QStringLiteral("Nové Město"), 1234);
    Tools->Books->UpdateAll();
    Browse([](TCodeBookBrw& f) {
        ASSERT_TRUE(f.FocusCodeBook(QStringLiteral("K")));
        const IidaDataSourcePtr source = f.IdaBrowser->DataSource();
        const int picture = source->FieldIndex(QStringLiteral("Picture"));
        const int children = source->FieldIndex(QStringLiteral("ChildrenCount"));
        const int text = source->FieldIndex(QStringLiteral("Text"));
        // The grid opens ordered by code.
        ASSERT_EQ(RowCodes(f), (QList<int64_t>{2, 1234}));
        // Brno is written with the later order but has the lower code, so it comes first. The
        // assertion above makes sure front and back are the rows named here.
        PVirtualNode brno = f.IdaBrowser->RootNode()->Children.front().get();
        PVirtualNode praha = f.IdaBrowser->RootNode()->Children.back().get();
        EXPECT_EQ(f.CellImageIndex(praha, ikState, picture), 274);
        EXPECT_EQ(f.CellImageIndex(praha, ikNormal, children), 164);
        EXPECT_EQ(f.CellImageIndex(praha, ikOverlay, children), -1);
        EXPECT_EQ(f.CellImageIndex(praha, ikState, text), -1);
        const int data = source->FieldIndex(QStringLiteral("DataAsText"));
        // The number comes from TApp::CodeBookDataImageIndex: the state cell asks for one kind and
        // the overlay for the other. Brno has no further data and so gets -1.
        EXPECT_EQ(f.CellImageIndex(praha, ikState, data), 40 + cbikState);
        EXPECT_EQ(f.CellImageIndex(praha, ikOverlay, data), 40 + cbikState2);
        EXPECT_EQ(f.CellImageIndex(brno, ikState, data), -1);
        EXPECT_EQ(f.CellImageIndex(brno, ikState, picture), -1);
        EXPECT_EQ(f.CellImageIndex(brno, ikState, children), -1);
        EXPECT_EQ(f.CellHint(praha), QStringLiteral("%CODEBOOK:K:1234"));
        EXPECT_EQ(f.CellHint(brno), QStringLiteral("%CODEBOOK:K:2"));
        // The search types only the code or text: the level's other key
        // parts are fixed.
        const auto constOf = [&f](const char* Field) {
            // A field without a search entry gives "?", which no expectation matches, so a missing
            // entry cannot pass for an empty value.
            for (const TWizardField& w : f.IdaBrowser->Wizards())
                if (w.Name == QLatin1String(Field))
                    return w.SearchConst;
            return QStringLiteral("?");
        };
        EXPECT_EQ(constOf("CodeBookName"), QStringLiteral("K"));
        EXPECT_EQ(constOf("ParentCode"), QStringLiteral("0"));
        f.IdaBrowser->SetFocusedNode(praha);
        // Despite its name, this opens the children of the focused item. The fixed parent in the
        // search must follow, from 0 to 1234, and return to 0 on the way back.
        f.LevelUpBtnClick();
        EXPECT_EQ(RowCodes(f), QList<int64_t>{7});
        EXPECT_EQ(constOf("ParentCode"), QStringLiteral("1234"));
        f.LevelBackBtnClick();
        EXPECT_EQ(constOf("ParentCode"), QStringLiteral("0"));
    });
    EXPECT_EQ(Runs, 1);
}

TEST_F(CodeBookBrw, TheOpenFoldersOfTheTreeComeBackTheNextTime)
{
    Layers->Grf->App->Books = {Book("C1", "A\\B\\C"), Book("D1", "A\\E"), Book("F1", "G\\H")};
    Browse([](TCodeBookBrw& f) {
        ASSERT_EQ(f.Tree->topLevelItemCount(), 2);
        QTreeWidgetItem* a = f.Tree->topLevelItem(0);
        a->setExpanded(true);
        a->child(0)->setExpanded(true);
        // Each open folder is noted by its full path, so folders of the same name under different
        // parents stay apart. G was never opened and is not in the list.
        EXPECT_EQ(f.ExpandedFolders(), (QStringList{QStringLiteral("A"), QStringLiteral("A\\B")}));
    });
    Browse([](TCodeBookBrw& f) {
        ASSERT_EQ(f.Tree->topLevelItemCount(), 2);
        // This is a new form, so the state must have been kept when the first one closed. The
        // closed G shows that the tree is not simply opened throughout.
        EXPECT_TRUE(f.Tree->topLevelItem(0)->isExpanded());
        EXPECT_TRUE(f.Tree->topLevelItem(0)->child(0)->isExpanded());
        EXPECT_FALSE(f.Tree->topLevelItem(1)->isExpanded());
    });
    EXPECT_EQ(Runs, 2);
}

TEST_F(CodeBookBrw, TheReportMenusFollowTheChosenItem)
{
    karbo::test::TRecordingReportScope report;
    Layers->Grf->App->Books = {Book("K", "Kódy")};
    Item(QStringLiteral("K"), 1, QStringLiteral("Praha"));
    Browse([](TCodeBookBrw& f) {
        // The older report menu holds nothing to run: it stays hidden.
        EXPECT_FALSE(f.ReportMnu->menuAction()->isVisible());
        EXPECT_TRUE(f.mniFastReportAction->isVisible());
        f.Tree->setCurrentItem(nullptr);
        // Called by hand so that the check does not depend on when the form refreshes its
        // controls.
        f.UpdateControls();
        EXPECT_FALSE(f.mniFastReportAction->isEnabled());
        ASSERT_TRUE(f.FocusCodeBook(QStringLiteral("K")));
        f.IdaBrowser->SetFocusedNode(f.IdaBrowser->RootNode()->Children.front().get());
        f.UpdateControls();
        EXPECT_TRUE(f.mniFastReportAction->isEnabled());
    });
    EXPECT_EQ(Runs, 1);
}

TEST_F(CodeBookBrw, TwoLevelsDownAndOneUpShowTheFirstItemsChildrenUnderItsName)
{
    // The items of K form a chain, 1 then 11 then 111, so each level shows a single row whose code
    // tells where the browser stands.
    Layers->Grf->App->Books = {Book("K", "Kódy", 0, 0, 2), Book("P", "Ploché")};
    Item(QStringLiteral("K"), 1, QStringLiteral("Praha"));
    Item(QStringLiteral("K"), 11, QStringLiteral("Praha 1"), 1);
    Item(QStringLiteral("K"), 111, QStringLiteral("Vinohrady"), 11);
    Item(QStringLiteral("P"), 5, QStringLiteral("Jediná"));
    Browse([](TCodeBookBrw& f) {
        ASSERT_TRUE(f.FocusCodeBook(QStringLiteral("K")));
        EXPECT_FALSE(f.LevelBackBtn->isEnabled());
        f.IdaBrowser->SetFocusedNode(f.IdaBrowser->RootNode()->Children.front().get());
        f.UpdateControls();
        ASSERT_TRUE(f.LevelUpBtn->isEnabled());
        f.LevelUpBtnClick();
        EXPECT_EQ(RowCodes(f), QList<int64_t>{11});
        f.IdaBrowser->SetFocusedNode(f.IdaBrowser->RootNode()->Children.front().get());
        f.LevelUpBtnClick();
        EXPECT_EQ(RowCodes(f), QList<int64_t>{111});
        EXPECT_EQ(f.Level(), 2);
        // The title gathers the text of each item passed on the way down, after the book's
        // caption.
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Číselníky interních databází - Kódy - Praha - Praha 1"));
        // The deepest level allowed opens nothing further.
        f.IdaBrowser->SetFocusedNode(f.IdaBrowser->RootNode()->Children.front().get());
        f.UpdateControls();
        EXPECT_FALSE(f.LevelUpBtn->isEnabled());
        EXPECT_TRUE(f.LevelBackBtn->isEnabled());
        f.LevelBackBtnClick();
        EXPECT_EQ(RowCodes(f), QList<int64_t>{11});
        EXPECT_EQ(f.Level(), 1);
        // Going back must restore the parent of the level reached: the rows are again the children
        // of 1, not of 11, and the title loses its last part.
        EXPECT_EQ(f.ParentCode(), 1);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Číselníky interních databází - Kódy - Praha"));
        // A flat code book has no levels to open.
        ASSERT_TRUE(f.FocusCodeBook(QStringLiteral("P")));
        f.IdaBrowser->SetFocusedNode(f.IdaBrowser->RootNode()->Children.front().get());
        f.UpdateControls();
        EXPECT_FALSE(f.LevelUpBtn->isEnabled());
        // Choosing another book while one level down starts again at the root, so there is nothing
        // to go back to.
        EXPECT_FALSE(f.LevelBackBtn->isEnabled());
    });
    EXPECT_EQ(Runs, 1);
}

TEST_F(CodeBookBrw, MovesNeedTheOrderSortAndClosingSortedByTextSortsPickersByText)
{
    Layers->Grf->App->Books = {Book("K", "Kódy")};
    // By order the rows run 10, 11, 12, but by text 11, 10, 12. A move by one place makes sense
    // just where neighbours in the grid are neighbours in order.
    Item(QStringLiteral("K"), 10, QStringLiteral("b"), 0, 0);
    Item(QStringLiteral("K"), 11, QStringLiteral("a"), 0, 1);
    Item(QStringLiteral("K"), 12, QStringLiteral("c"), 0, 2);
    Browse([](TCodeBookBrw& f) {
        ASSERT_TRUE(f.FocusCodeBook(QStringLiteral("K")));
        f.IdaBrowser->ChangeIndex(QStringLiteral("Order"));
        f.IdaBrowser->SetFocusedNode(f.IdaBrowser->RootNode()->Children.front().get());
        f.UpdateControls();
        // At the top: down only.
        EXPECT_FALSE(f.UpBtn->isEnabled());
        EXPECT_FALSE(f.TopBtn->isEnabled());
        EXPECT_TRUE(f.DownBtn->isEnabled());
        f.IdaBrowser->SetFocusedNode(f.IdaBrowser->RootNode()->Children.back().get());
        f.UpdateControls();
        EXPECT_TRUE(f.UpBtn->isEnabled());
        EXPECT_FALSE(f.DownBtn->isEnabled());
        EXPECT_FALSE(f.BottomBtn->isEnabled());
        // The sequence matters: Text comes last, so the grid is sorted by text when the browser
        // closes, and the check after the run relies on that.
        for (const char* index : {"Code", "Text"}) {
            f.IdaBrowser->ChangeIndex(QString::fromLatin1(index));
            f.IdaBrowser->SetFocusedNode(f.IdaBrowser->RootNode()->Children.front().get());
            f.UpdateControls();
            EXPECT_FALSE(f.UpBtn->isEnabled()) << index;
            EXPECT_FALSE(f.DownBtn->isEnabled()) << index;
        }
    });
    // Read after the browser has closed, because closing is what passes the grid's sort on to the
    // code books.
    EXPECT_EQ(Tools->Books->GetSortOrder(), dsoText);
    EXPECT_EQ(Runs, 1);
}

} // namespace codebookbrwtest
