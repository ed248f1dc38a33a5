// The asset-register history browser offscreen over a real history table
// beside a real graphic file: the order rules of new and edited events, the
// event dialog answered through its seam, record locks of the logged-in
// user and of another one, the overview, the rights and the objects made
// the layer's selection.
#include "RegisterGuiFixture.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/registers/PERoutines.h"
#include "kernel/registers/gui/PEActions.h"
#include "kernel/registers/gui/PEHistoryBrw.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/registers/gui/PEHistoryDlg.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <ostream>

namespace pehistorybrwtest {

namespace {

const QString Work = QStringLiteral("VODOVOD_OBJ");
// The table name under which the tests lock history records; a lock taken under another name would
// not meet the one the browser asks for.
const QString HistoryTable = Work + PEHistorySuffix;

// Plays the application that may veto an action: an empty Refusal accepts, any other text refuses
// and is passed on as the reason. The action is noted before the answer, so Asked holds refused
// requests too.
class TApp : public IGrfAppInterface
{
public:
    QString Refusal;
    QList<int> Asked;
    bool AcceptAction(TDBAction Action, QString& LogText) override
    {
        Asked << int(Action);
        LogText = Refusal;
        return Refusal.isEmpty();
    }
};

class TModes : public IMapOMD
{
public:
    TOperatingModeType Mode = omNone;
    void RefreshCfg() override {}
    TOperatingModeType ActiveMode() override { return Mode; }
};

// The defaults describe a layer on which the commands are available: an active file, one selected
// object and a work file. Tests switch off one condition at a time. HasWorkFile is independent of
// File, so a test can claim there is no work file while the opened one stays in place.
class TWorkLayer : public ILayerGRF
{
public:
    IGrfFilePtr File;
    std::shared_ptr<TApp> App = std::make_shared<TApp>();
    bool Active = true;
    int Selected = 1;
    TGrfIdt First;
    bool IgnoreOwn = false;
    std::shared_ptr<ISelectFile> Selection;
    // How often the work file was opened.
    int WorkFileOpened = 0;
    bool HasWorkFile = true;
    std::shared_ptr<IGrfFile> WorkFile(bool) override
    {
        // Counted on every call, whatever is returned, so a test can prove that a command got its
        // answer without asking for the file.
        ++WorkFileOpened;
        return File;
    }
    bool IsWorkFile() override { return HasWorkFile; }
    QString WorkDatabaseName() override { return Db; }
    QString WorkTableName() override { return Work; }
    IGrfAppInterfacePtr GetApp() override { return App; }
    bool IsActiveFile() override { return Active; }
    int SelectCount() override { return Selected; }
    TGrfIdt WorkFirstIdt() override { return First; }
    bool IgnoreOwnLock() override { return IgnoreOwn; }
    std::shared_ptr<ISelectFile> SelectFile() override { return Selection; }
    void SetSelectFile(const std::shared_ptr<ISelectFile>& Value) override { Selection = Value; }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TWorkLayer> Grf = std::make_shared<TWorkLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    ILayerGRFPtr GetGrf() override { return Grf; }
};

// The other parts of the identifier are fixed, so the number alone tells the test objects apart
// and is enough to find a row by its Number column.
TGrfIdt Pipe(int32_t Number) { return TGrfIdt::Make(2, 7, 0, Number); }

QString Caption(uint8_t Type) { return u'"' + PETypeText(Type) + u'"'; }

// Joins the history browser's test world with a layer, a history file and the code tables. A test
// sets OnBrowser and OnDialog, starts a browser through Browse or RunHistory, and afterwards
// checks the collected messages and the records in File.
class PEHistoryBrwGui : public RegisterGuiWorld<TPEHistoryBrw>
{
protected:
    PEHistoryBrwGui() : RegisterGuiWorld({QStringLiteral("PEHistoryBrw"), QStringLiteral("PEHistoryDlg")}) {}

    void SetUp() override
    {
        RegisterGuiWorld::SetUp();
        Map->SetLayers(Layers);
        TIdaError e;
        Layers->Grf->File = TGrfFile::Open(Db, Work, QString(), true, e);
        ASSERT_TRUE(Layers->Grf->File) << IdaErrorToStr(e).toStdString();
        File = TPEHistoryFile::Open(PEHistoryBrowseOptions(), e);
        ASSERT_TRUE(File) << IdaErrorToStr(e).toStdString();
        // The event dialog shows its codes from these.
        Codes = TPECodeFile::Open(ftUndetermined, Db, e, PECodeFileTable);
        ASSERT_TRUE(Codes) << IdaErrorToStr(e).toStdString();
        Lists = TCodeFile::Open(ftUndetermined, Db, PECodeListTable, true, e);
        ASSERT_TRUE(Lists) << IdaErrorToStr(e).toStdString();
    }
    void TearDown() override
    {
        // The files are closed before the base class takes its world down. The selection is among
        // them because the browser may have stored one in the layer during the test.
        File.reset();
        Codes.reset();
        Lists.reset();
        Layers->Grf->Selection.reset();
        Layers->Grf->File.reset();
        RegisterGuiWorld::TearDown();
    }
    // Both kinds of dialog arrive here, and the calls nest: OnBrowser triggers a command, which
    // opens the event dialog and comes back into this method before the command has returned.
    void Modal(QDialog& D) override
    {
        if (auto* b = dynamic_cast<TPEHistoryBrw*>(&D)) {
            if (OnBrowser)
                OnBrowser(*b);
        } else if (auto* f = dynamic_cast<TPEHistoryDlg*>(&D)) {
            ++DialogRuns;
            // Sampled before OnDialog acts, because confirming the dialog ends the edit and with
            // it the lock that is to be observed.
            LocksDuringDialog = Locks->Count();
            if (OnDialog)
                OnDialog(*f);
        }
    }
    void Add(const TGrfIdt& Idt, int32_t Order, uint8_t Type, double Date)
    {
        TPEHistoryRec r;
        r.Idt = Idt;
        r.Order = Order;
        r.PEType = Type;
        r.FinishDate = Date;
        // The request identifier is built from object and order, for example RQ1-2 for the second
        // event of object 1, so records added by a test do not share one.
        r.IdReq = QStringLiteral("RQ%1-%2").arg(Idt.Number).arg(Order);
        // A fatal assertion in a helper leaves just the helper. The test itself is marked as
        // failed but carries on with its next line.
        ASSERT_TRUE(File->AddRec(r, false, false)) << File->GetLastErrorStr().toStdString();
    }
    // The event dialog confirmed with a date and a fresh request identifier.
    static void Confirm(TPEHistoryDlg& D, const QString& IdReq)
    {
        D.dtFinish->setDateTime(QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
        D.edtIdReq->setText(IdReq);
        D.btnOK->click();
        QApplication::processEvents();
    }
    static QList<int> Orders(TPEHistoryBrw& F)
    {
        QList<int> out;
        for (const QVariant& v : Column(F, "Order"))
            out << v.toInt();
        return out;
    }
    // Gives each row as object/order, so 2/1 is the first event of object 2. The overview needs
    // both parts, since the order numbers start again with each object.
    static QStringList Objects(TPEHistoryBrw& F)
    {
        QStringList out;
        for (const auto& node : F.IdaBrowser->RootNode()->Children) {
            const void* rec = F.IdaBrowser->Row(node.get())->Record.data();
            out << F.IdaBrowser->DataSource()->GetValue(rec, "Number").toString() + u'/' +
                       F.IdaBrowser->DataSource()->GetValue(rec, "Order").toString();
        }
        return out;
    }
    // Enough for the history of one object, where an order occurs once; in the overview several
    // objects can have the same order, so tests look for the Number there.
    static void FocusOrder(TPEHistoryBrw& F, int Order) { Focus(F, "Order", Order); }
    void RunHistory(const TGrfIdt& Idt, bool Edit = true)
    {
        Browse([&] { TPEHistoryBrw::Execute(Idt, Work, false, Edit, QString()); });
    }

    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    IPEHistoryFilePtr File;
    IPECodeFilePtr Codes;
    ICodeFilePtr Lists;
    std::function<void(TPEHistoryDlg&)> OnDialog;
    int DialogRuns = 0;
    // Minus one means that no event dialog has run, which keeps that case apart from a dialog that
    // ran with no lock held.
    int LocksDuringDialog = -1;
};

// ------------------------------------------------------------------ the order rules as tables

struct TNewCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and consist of
    // letters and digits, without spaces.
    const char* Name;
    bool HasReceipt;
    bool HasIssue;
    uint8_t Type;
    // 0 allowed, 1 existence, 2 issue, 3 no receipt.
    int Refusal;
};
// Found by the test framework through the argument's type; without it a failure would print the
// bytes of the structure instead of the case's name.
void PrintTo(const TNewCase& C, std::ostream* Os) { *Os << C.Name; }

class PENewEventRule : public testing::TestWithParam<TNewCase>
{
};

TEST_P(PENewEventRule, AllowsOrRefusesWithTheRulesMessage)
{
    const TNewCase& c = GetParam();
    QString message;
    const bool allowed = TPEHistoryBrw::NewEventAllowed(c.Type, c.HasReceipt, c.HasIssue, message);
    EXPECT_EQ(allowed, c.Refusal == 0);
    // Refusal is the index into this array. IssuedPriceChange, for example, has 2: the call must
    // return false and the message must be the one about an existing issue. Index 0 is the empty
    // string, so an allowed event must leave the message empty.
    const QString expected[] = {
        QString(),
        QStringLiteral("Událost ") + Caption(c.Type) + QStringLiteral(" již existuje!"),
        QStringLiteral("Nelze založit událost ") + Caption(c.Type) +
            QStringLiteral(",\rprotože již existuje událost \"Výdej\"!"),
        QStringLiteral("Nelze založit událost ") + Caption(c.Type) +
            QStringLiteral(",\rprotože doposud neexistuje událost \"Příjem\"!"),
    };
    EXPECT_EQ(message, expected[c.Refusal]);
}

// The table also fixes which rule wins when several apply. With both events present a second issue
// is refused as already existing (1), not because of the issue (2). A receipt missing beside an
// existing issue gives 2, so the issue blocks even the one event that an empty history accepts.
INSTANTIATE_TEST_SUITE_P(
    Table, PENewEventRule,
    testing::Values(TNewCase{"EmptyReceipt", false, false, tpe_Prijem, 0},
                    TNewCase{"EmptyIssue", false, false, tpe_Vydej, 3},
                    TNewCase{"EmptyPriceChange", false, false, tpe_ZmenaCeny, 3},
                    TNewCase{"EmptyImprovement", false, false, tpe_TechZh, 3},
                    TNewCase{"EmptyOther", false, false, tpe_OstZmeny, 3},
                    TNewCase{"ReceivedReceipt", true, false, tpe_Prijem, 1},
                    TNewCase{"ReceivedIssue", true, false, tpe_Vydej, 0},
                    TNewCase{"ReceivedPriceChange", true, false, tpe_ZmenaCeny, 0},
                    TNewCase{"ReceivedImprovement", true, false, tpe_TechZh, 0},
                    TNewCase{"ReceivedOther", true, false, tpe_OstZmeny, 0},
                    TNewCase{"IssuedReceipt", true, true, tpe_Prijem, 1},
                    TNewCase{"IssuedIssue", true, true, tpe_Vydej, 1},
                    TNewCase{"IssuedPriceChange", true, true, tpe_ZmenaCeny, 2},
                    TNewCase{"IssuedImprovement", true, true, tpe_TechZh, 2},
                    TNewCase{"IssuedOther", true, true, tpe_OstZmeny, 2},
                    TNewCase{"IssueWithoutReceiptReceipt", false, true, tpe_Prijem, 2}),
    [](const testing::TestParamInfo<TNewCase>& I) { return std::string(I.param.Name); });

// One row of the edit rule: the event the user has selected against the last event of the same
// history. Type and order are given separately because the rule looks at both.
struct TEditCase
{
    const char* Name;
    uint8_t SelectedType;
    int32_t SelectedOrder;
    uint8_t LastType;
    int32_t LastOrder;
    // 0 allowed, 1 not the last, 2 the issue itself, 3 before an issue.
    int Refusal;
};
void PrintTo(const TEditCase& C, std::ostream* Os) { *Os << C.Name; }

class PEEditRule : public testing::TestWithParam<TEditCase>
{
};

TEST_P(PEEditRule, AllowsOnlyTheLastEventThatIsNotAnIssue)
{
    const TEditCase& c = GetParam();
    QString message;
    EXPECT_EQ(TPEHistoryBrw::EditAllowed(c.SelectedType, c.SelectedOrder, c.LastType, c.LastOrder, message),
              c.Refusal == 0);
    // The three refusals share this beginning and differ in the reason. The issue itself gets
    // none, just the exclamation mark, so a wrong choice among the rules shows up in the text as
    // well as in the result.
    const QString start = QStringLiteral("Nelze editovat tuto událost ") + Caption(c.SelectedType);
    const QString expected[] = {
        QString(),
        start + QStringLiteral(",\rprotože není poslední událostí!"),
        start + u'!',
        start + QStringLiteral(",\rprotože již existuje událost \"Výdej\"!"),
    };
    EXPECT_EQ(message, expected[c.Refusal]);
}

// In NoEvents the last order is 0, for a history without events, and editing is allowed although
// the selected order 1 differs from it. When the last event is an issue, an earlier event is
// refused because of the issue (3) and not for being earlier (1): order 1 against an issue with
// order 3 gives 3.
INSTANTIATE_TEST_SUITE_P(
    Table, PEEditRule,
    testing::Values(TEditCase{"NoEvents", tpe_Prijem, 1, 0, 0, 0},
                    TEditCase{"LastOfThree", tpe_TechZh, 3, tpe_TechZh, 3, 0},
                    TEditCase{"FirstOfThree", tpe_Prijem, 1, tpe_TechZh, 3, 1},
                    TEditCase{"SecondOfThree", tpe_ZmenaCeny, 2, tpe_TechZh, 3, 1},
                    TEditCase{"TheIssueItself", tpe_Vydej, 3, tpe_Vydej, 3, 2},
                    TEditCase{"ReceiptBeforeAnIssue", tpe_Prijem, 1, tpe_Vydej, 3, 3},
                    TEditCase{"ChangeBeforeAnIssue", tpe_ZmenaCeny, 2, tpe_Vydej, 3, 3}),
    [](const testing::TestParamInfo<TEditCase>& I) { return std::string(I.param.Name); });

} // namespace

// ------------------------------------------------------------------ the browser

TEST_F(PEHistoryBrwGui, OneObjectsHistoryListsOnlyItsEventsNewestFirstWithoutTheFindItem)
{
    Add(Pipe(1), 1, tpe_Prijem, 46000);
    Add(Pipe(1), 2, tpe_ZmenaCeny, 46100);
    // Event 3 is dated before event 2, so sorting by order would give 3, 2, 1 while sorting by
    // date gives the expected 2, 3, 1. Object 2 has the newest event of all and must still be
    // missing from this list.
    Add(Pipe(1), 3, tpe_TechZh, 46050);
    Add(Pipe(2), 1, tpe_Prijem, 46200);
    QList<int> orders;
    QString title;
    // Starts as the opposite of what is expected, so the check cannot pass when the browser
    // callback has not run.
    bool findVisible = true;
    QStringList captions;
    OnBrowser = [&](TPEHistoryBrw& f) {
        orders = Orders(f);
        title = f.windowTitle();
        findVisible = f.FindBtn->isVisible();
        for (QAction* a : f.NewItems)
            captions << a->text() + u'=' + QString::number(a->data().toInt());
    };
    RunHistory(Pipe(1));
    ASSERT_EQ(BrowserRuns, 1);
    EXPECT_EQ(orders, (QList<int>{2, 3, 1}));
    EXPECT_EQ(title, QStringLiteral("Historie majetkové evidence  (Id obj.: ") + GrfIdtToStr(Pipe(1)) + u')');
    EXPECT_FALSE(findVisible);
    // The data of each menu item equals its position, which is why the tests can reach the command
    // for an event type as NewItems indexed by that type.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Příjem=0"), QStringLiteral("Výdej=1"),
                                     QStringLiteral("Změna ceny=2"), QStringLiteral("Technické zhodnocení=3"),
                                     QStringLiteral("Ostatní změny=4")}));
}

// Dates 46200, 46100 and 46000 give the rows 2/1, 1/2, 1/1, so the events of different objects are
// sorted together by date and not grouped by object.
TEST_F(PEHistoryBrwGui, TheReviewListsAllObjectsNewestFirstAndMissingObjectsAreNotFoundInTheMap)
{
    Add(Pipe(1), 1, tpe_Prijem, 46000);
    Add(Pipe(2), 1, tpe_Prijem, 46200);
    Add(Pipe(1), 2, tpe_Vydej, 46100);
    QStringList rows;
    bool findVisible = false;
    bool editVisible = true;
    OnBrowser = [&](TPEHistoryBrw& f) {
        rows = Objects(f);
        findVisible = f.FindBtn->isVisible();
        editVisible = f.EditBtn->isVisible();
        // Object 2 was added to the history alone and not to the graphic file, so the search for
        // it in the map must end with the message.
        Focus(f, "Number", 2);
        f.FindBtn->trigger();
    };
    Browse([] { TPEHistoryBrw::Review(); });
    EXPECT_EQ(rows, (QStringList{QStringLiteral("2/1"), QStringLiteral("1/2"), QStringLiteral("1/1")}));
    EXPECT_TRUE(findVisible);
    EXPECT_FALSE(editVisible);
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Objekt ") + GrfIdtToStr(Pipe(2)) + QStringLiteral(" nenalezen")});
}

TEST_F(PEHistoryBrwGui, AReceiptIsAddedWithTheTablesOrderAndASecondOneIsRefused)
{
    OnDialog = [&](TPEHistoryDlg& d) { Confirm(d, QStringLiteral("RQ-NEW")); };
    QList<int> after;
    OnBrowser = [&](TPEHistoryBrw& f) {
        // The three clicks depend on their order: the issue is refused while the history is empty,
        // the receipt is accepted, and the second receipt meets the first. Both refusals come
        // without a dialog, hence a single dialog run for three clicks.
        f.NewItems[tpe_Vydej]->trigger();
        f.NewItems[tpe_Prijem]->trigger();
        after = Orders(f);
        f.NewItems[tpe_Prijem]->trigger();
    };
    RunHistory(Pipe(4));
    EXPECT_EQ(DialogRuns, 1);
    ASSERT_EQ(after.size(), 1);
    TPEHistoryRec back;
    // The record is read with the order the browser lists, because the table chooses that number.
    // The test asks just that it is above zero and does not rely on a particular value.
    ASSERT_TRUE(File->ReadRec(Pipe(4), after[0], true, back));
    EXPECT_EQ(back.PEType, tpe_Prijem);
    EXPECT_EQ(back.IdReq, QStringLiteral("RQ-NEW"));
    EXPECT_GT(back.Order, 0);
    EXPECT_EQ(Shown, (QStringList{QStringLiteral("Nelze založit událost \"Výdej\",\rprotože doposud neexistuje "
                                                 "událost \"Příjem\"!"),
                                  QStringLiteral("Událost \"Příjem\" již existuje!")}));
}

TEST_F(PEHistoryBrwGui, AnOrderTheServerRefusesWarnsAndAddsNothing)
{
    // In this state the new order has to come from the server, which answers with an error. The
    // dialog has already been confirmed by then, so it counts one run, and yet no receipt may be
    // stored. The user gets the server's reason first and the browser's own message second.
    Asc->Synchronised = true;
    Asc->NumberError = QStringLiteral("Server pořadí nevydal");
    OnDialog = [&](TPEHistoryDlg& d) { Confirm(d, QStringLiteral("RQ-SYNC")); };
    OnBrowser = [&](TPEHistoryBrw& f) { f.NewItems[tpe_Prijem]->trigger(); };
    RunHistory(Pipe(6));
    EXPECT_EQ(DialogRuns, 1);
    EXPECT_FALSE(File->ExistPEType(Pipe(6), tpe_Prijem));
    ASSERT_EQ(Shown.size(), 2) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("Server pořadí nevydal"))) << Shown[0].toStdString();
    EXPECT_EQ(Shown[1], QStringLiteral("Nepodařilo se určit nové pořadí!"));
}

TEST_F(PEHistoryBrwGui, OnlyTheLastEventIsEditedUnderItsLockWhichIsGivenBack)
{
    Add(Pipe(1), 1, tpe_Prijem, 46000);
    Add(Pipe(1), 2, tpe_ZmenaCeny, 46100);
    Add(Pipe(1), 3, tpe_TechZh, 46200);
    OnDialog = [&](TPEHistoryDlg& d) {
        d.edtPopis->setText(QStringLiteral("opraveno"));
        d.btnOK->click();
        QApplication::processEvents();
    };
    OnBrowser = [&](TPEHistoryBrw& f) {
        // The first event is refused before a dialog or a lock, the third goes through. That gives
        // one dialog run with one lock held during it; the count of zero after the browser proves
        // that the lock was returned.
        FocusOrder(f, 1);
        f.EditBtn->trigger();
        FocusOrder(f, 3);
        f.EditBtn->trigger();
    };
    RunHistory(Pipe(1));
    EXPECT_EQ(DialogRuns, 1);
    EXPECT_EQ(LocksDuringDialog, 1);
    EXPECT_EQ(Locks->Count(), 0);
    TPEHistoryRec back;
    ASSERT_TRUE(File->ReadRec(Pipe(1), 3, true, back));
    EXPECT_EQ(back.Popis, QStringLiteral("opraveno"));
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Nelze editovat tuto událost \"Příjem\",\rprotože není poslední "
                                                "událostí!")});
}

TEST_F(PEHistoryBrwGui, ARecordAnotherUserLocksIsNeitherEditedNorDeleted)
{
    Add(Pipe(1), 1, tpe_Prijem, 46000);
    TPEHistoryRec rec;
    ASSERT_TRUE(File->ReadRec(Pipe(1), 1, true, rec));
    // A history record has no graphic identifier of its own for locking, so its key is put into
    // the number part and the rest is zero. The browser's lock can collide with this one only if
    // both build the identifier in the same way.
    const TGrfIdt lock = TGrfIdt::Make(0, 0, 0, int32_t(PEHistoryKey(rec, 1)));
    // A second manager over the same lock table, acting as user 4. Sharing Locks is what makes its
    // lock visible to the browser.
    TLockMgr other(Locks, [] { return 4u; }, [](uint32_t) { return QStringLiteral("Svoboda"); }, [] { return 2; });
    ASSERT_TRUE(other.Acquire(Db, HistoryTable, lock, QStringLiteral("editace"), false));
    OnBrowser = [&](TPEHistoryBrw& f) {
        FocusOrder(f, 1);
        f.EditBtn->trigger();
        f.DeleteBtn->trigger();
    };
    RunHistory(Pipe(1));
    EXPECT_EQ(DialogRuns, 0);
    EXPECT_TRUE(File->ExistId(Pipe(1), 1));
    QString name;
    PEHistoryRecName(Pipe(1), 1, name);
    const QString prefix = QStringLiteral("Záznam historie majetkové evidence ") + name + u' ';
    // Editing gives one message, the lock. Deleting gives two: the question comes first and is
    // answered with yes, and the lock is met after that. The text behind the record's name is only
    // required to be there, not compared.
    ASSERT_EQ(Shown.size(), 3) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(Shown[0].startsWith(prefix)) << Shown[0].toStdString();
    EXPECT_GT(Shown[0].size(), prefix.size());
    EXPECT_EQ(Shown[1], QStringLiteral("Vymazat záznam historie majetkové evidence ") + name + u'?');
    EXPECT_TRUE(Shown[2].startsWith(prefix)) << Shown[2].toStdString();
}

TEST_F(PEHistoryBrwGui, TheUsersOwnPermanentLockBlocksDeletingOnlyWithoutIgnoreOwnLock)
{
    Add(Pipe(1), 1, tpe_Prijem, 46000);
    Add(Pipe(1), 2, tpe_ZmenaCeny, 46100);
    const auto permanent = std::make_shared<TLockTable>();
    // Replaces the manager with one that has a table for permanent locks beside the ordinary one.
    // It must be in place before the lock is acquired, since the lock belongs to the manager's
    // permanent table.
    Tools->Lock = std::make_shared<TLockMgr>(
        Locks, [] { return 3u; }, [](uint32_t u) { return QStringLiteral("uživatel %1").arg(u); },
        [] { return 1; }, permanent);
    TPEHistoryRec rec;
    ASSERT_TRUE(File->ReadRec(Pipe(1), 1, true, rec));
    ASSERT_TRUE(Tools->Lock->AcquirePermanent(Db, HistoryTable, TGrfIdt::Make(0, 0, 0, int32_t(PEHistoryKey(rec, 1))),
                                              QStringLiteral("trvalý"), 60000));
    OnBrowser = [&](TPEHistoryBrw& f) {
        FocusOrder(f, 1);
        f.DeleteBtn->trigger();
    };
    RunHistory(Pipe(1));
    // In the first run the layer does not ignore the user's own locks, so the record survives. The
    // second run repeats the same clicks with nothing changed but IgnoreOwn, so the different
    // outcome comes from that setting. Its single message shows that no lock was reported.
    EXPECT_TRUE(File->ExistId(Pipe(1), 1));
    // The receipt goes although a later event stays.
    Layers->Grf->IgnoreOwn = true;
    Shown.clear();
    RunHistory(Pipe(1));
    EXPECT_FALSE(File->ExistId(Pipe(1), 1));
    EXPECT_TRUE(File->ExistId(Pipe(1), 2));
    EXPECT_EQ(Shown.size(), 1) << Shown.join(u'|').toStdString();
}

TEST_F(PEHistoryBrwGui, WithoutTheViewRightNoBrowserOpens)
{
    SysAdmin->Denying->Denied << QStringLiteral("Brw\\PE\\View");
    // Both ways into the browser are tried, the history of one object and the overview. Each has
    // to check the right by itself, so the same message appears twice.
    RunHistory(Pipe(1));
    Browse([] { TPEHistoryBrw::Review(); });
    EXPECT_EQ(BrowserRuns, 0);
    EXPECT_EQ(Shown, (QStringList{QStringLiteral("Nemáte právo prohlížet historii majetkové evidence"),
                                  QStringLiteral("Nemáte právo prohlížet historii majetkové evidence")}));
}

TEST_F(PEHistoryBrwGui, WithoutTheEditRightOrTableAccessTheRecordCommandsAreHidden)
{
    bool editVisible = true;
    // The two buttons are joined by or, so a false result means that neither is visible.
    OnBrowser = [&](TPEHistoryBrw& f) { editVisible = f.NewBtn->isVisible() || f.EditBtn->isVisible(); };
    SysAdmin->Denying->Denied << QStringLiteral("Brw\\PE\\EditHistory");
    RunHistory(Pipe(1));
    EXPECT_FALSE(editVisible);
    // The right is given back first, so in the second run the access error alone can hide the
    // commands. The one message expected at the end belongs to that error: a missing right hides
    // them silently.
    SysAdmin->Denying->Denied.clear();
    Asc->AccessError = QStringLiteral("Tabulka je synchronizována jinde");
    // Set back to true because the first run left it false; otherwise the second check would pass
    // even if the browser had not opened.
    editVisible = true;
    RunHistory(Pipe(1));
    EXPECT_FALSE(editVisible);
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Tabulka je synchronizována jinde")});
}

TEST_F(PEHistoryBrwGui, TheListedObjectsBecomeTheSelectionAfterTheQuestion)
{
    Add(Pipe(1), 1, tpe_Prijem, 46000);
    Add(Pipe(1), 2, tpe_Vydej, 46100);
    Add(Pipe(2), 1, tpe_Prijem, 46200);
    Add(Pipe(3), 1, tpe_Prijem, 46300);
    OnBrowser = [&](TPEHistoryBrw& f) {
        // Focusing one row must not narrow the result: the command takes the whole list. Four
        // events of three objects are listed, and object 1 with its two events counts once, which
        // gives the 3 in the question and in the selection.
        Focus(f, "Number", 3);
        f.SelectBtn->trigger();
    };
    Browse([] { TPEHistoryBrw::Review(); });
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Nalezeno 3 objektů. Ustavit je jako nový výběr?")});
    ASSERT_TRUE(Layers->Grf->Selection);
    EXPECT_EQ(Layers->Grf->Selection->Count(), 3);
    // The selection of the first run is dropped so that an empty one after the second run proves
    // that answering no sets nothing.
    Layers->Grf->Selection.reset();
    Shown.clear();
    Answer = [](const QString&) { return false; };
    Browse([] { TPEHistoryBrw::Review(); });
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_FALSE(Layers->Grf->Selection);
}

// ------------------------------------------------------------------ the register's actions

namespace {

// Writes each registered right as one line, path, default groups and description, so that a test
// can compare all three parts with a single string.
class TRightsLog : public IRightsReg
{
public:
    void RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description) override
    {
        Lines << Name.join(u'\\') + QStringLiteral(" | ") + QString::number(DefaultGroups) + QStringLiteral(" | ") +
                     Description.join(u'\\');
    }
    QStringList Lines;
};

} // namespace

TEST_F(PEHistoryBrwGui, TheActionsRegisterTheFiveRightsAndShowByViewAndSetting)
{
    TPEActions module;
    const auto log = std::make_shared<TRightsLog>();
    module.RegisterRights(log);
    // The lines are looked up by content, so the order of registration does not matter. If one is
    // missing, the failure prints everything that was registered.
    for (const QString& line :
         {QStringLiteral("Brw\\PE\\View | 1 | Seznamy\\Majetková evidence\\Prohlížení"),
          QStringLiteral("Brw\\PE\\EditCodeBook | 1 | Seznamy\\Majetková evidence\\Editace číselníků"),
          QStringLiteral("Brw\\PE\\EditHistory | 2 | Seznamy\\Majetková evidence\\Editace historie"),
          QStringLiteral("Brw\\PE\\DeleteHistory | 2 | Seznamy\\Majetková evidence\\Mazání historie"),
          QStringLiteral("Tools\\PE\\SettingHistory | 2 | Nástroje\\Majetková evidence\\Dávkové nastavení")})
        EXPECT_TRUE(log->Lines.contains(line)) << line.toStdString() << "\n" << log->Lines.join(u'\n').toStdString();
    SysAdmin->Denying->Denied << QStringLiteral("Brw\\PE\\View");
    module.RefreshRights(SysAdmin->Denying);
    EXPECT_FALSE(module.A_PEHistory->isVisible());
    EXPECT_FALSE(module.A_PECodeFile[0]->isVisible());
    // The batch setting has a right of its own, so denying the view of the lists leaves it
    // visible.
    EXPECT_TRUE(module.A_SettingPE_Prijem->isVisible());
    // A code-book action reached without the menu still refuses.
    module.A_PECodeFile[2]->trigger();
    module.A_PEHistory->trigger();
    EXPECT_EQ(Shown, (QStringList{QStringLiteral("Nemáte právo prohlížet číselníky majetkové evidence"),
                                  QStringLiteral("Nemáte právo prohlížet historii majetkové evidence")}));
}

TEST_F(PEHistoryBrwGui, TheActionsNeedAnActiveFileAndTheBatchOnesASelectionWithoutAnEditingMode)
{
    TPEActions module;
    module.RefreshRights(SysAdmin->Denying);
    const auto modes = std::make_shared<TModes>();
    Map->SetOMD(modes);
    // The first value joins its actions by and, the second by or. A true first value thus means
    // that the history and the code book are both enabled, and a false second one that neither
    // batch action is.
    const auto enabled = [&] {
        module.UpdateActions();
        return std::make_pair(module.A_PEHistory->isEnabled() && module.A_PECodeFileTD->isEnabled(),
                              module.A_SettingPE_Prijem->isEnabled() || module.A_SettingPE_Vydej->isEnabled());
    };
    Layers->Grf->Active = false;
    EXPECT_EQ(enabled(), std::make_pair(false, false));
    Layers->Grf->Active = true;
    // Without a selected object the lists stay available and just the batch actions go off. The
    // same split is expected for an editing mode with two objects selected, so the mode alone
    // blocks them there.
    Layers->Grf->Selected = 0;
    EXPECT_EQ(enabled().first, true);
    EXPECT_EQ(enabled().second, false);
    Layers->Grf->Selected = 2;
    modes->Mode = omEditLine;
    EXPECT_EQ(enabled(), std::make_pair(true, false));
    modes->Mode = omNone;
    module.UpdateActions();
    // Called after the update, because this step can take actions away again. The checks below
    // therefore see the final state.
    module.DisableMissingPieces();
    // The batch setting's form is in the program: its actions stay on.
    EXPECT_TRUE(module.A_SettingPE_Prijem->isEnabled());
    EXPECT_TRUE(module.A_SettingPE_TechZh->isEnabled());
    EXPECT_FALSE(module.A_SettingPE_Prijem->toolTip().contains(TMapActionModule::NotBuiltReason))
        << module.A_SettingPE_Prijem->toolTip().toStdString();
    // The map was given the modes of this test and is told to forget them before it ends.
    Map->SetOMD(nullptr);
}

// The refresh of the commands runs at every change of the screen: the code
// book commands learn whether the work file's database has the code book
// without the file being opened.
TEST_F(PEHistoryBrwGui, TheCodeBookCommandsFollowTheCodeBookWithoutOpeningTheWorkFile)
{
    TPEActions module;
    module.RefreshRights(SysAdmin->Denying);
    for (const bool work : {true, false}) {
        Layers->Grf->HasWorkFile = work;
        // Set to zero in each pass, so that openings before the update do not count and both
        // passes are checked separately.
        Layers->Grf->WorkFileOpened = 0;
        module.UpdateActions();
        module.DisableMissingPieces();
        EXPECT_EQ(Layers->Grf->WorkFileOpened, 0);
        for (QAction* a : module.A_PECodeFile) {
            // With a work file the commands are enabled, because SetUp has created the code book
            // in its database. Without one they are disabled and the status tip has to give the
            // reason, so state and tip are checked as opposites.
            EXPECT_EQ(a->isEnabled(), work) << a->text().toStdString();
            EXPECT_EQ(a->statusTip().contains(QStringLiteral("nemá zatím data")), !work) << a->statusTip().toStdString();
        }
    }
}

TEST_F(PEHistoryBrwGui, TheApplicationsDatabaseActionsOpenTheFirstWorkObjectsHistory)
{
    Add(Pipe(5), 1, tpe_Prijem, 46000);
    Layers->Grf->First = Pipe(5);
    // A veto of the application stops the action before a browser opens, and its own text is what
    // the user sees.
    Layers->Grf->App->Refusal = QStringLiteral("Objekt nemá majetkovou evidenci");
    Browse([] { TPEActions::ShowPEExecute(); });
    EXPECT_EQ(BrowserRuns, 0);
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Objekt nemá majetkovou evidenci")});
    Layers->Grf->App->Refusal.clear();
    Shown.clear();
    // The application now agrees, so the refusal that follows comes from the missing right to
    // edit. Its message differs from the one for viewing.
    SysAdmin->Denying->Denied << QStringLiteral("Brw\\PE\\EditHistory");
    Browse([] { TPEActions::EditPEExecute(); });
    EXPECT_EQ(BrowserRuns, 0);
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Nemáte právo editovat historii majetkové evidence")});
    QList<int> orders;
    bool editable = true;
    OnBrowser = [&](TPEHistoryBrw& f) {
        orders = Orders(f);
        editable = f.Editable();
    };
    QVariantMap params{{QStringLiteral("Action"), int(dbaShowPE)}};
    // The action can be run by its name only after it has been registered, so this has to come
    // before RunClassCreator. The action's kind is passed as a plain number in the parameters.
    RegisterPEActions();
    Browse([&] { RunClassCreator(QStringLiteral("TPEActions.ActionExecute"), params, QStringLiteral("test")); });
    EXPECT_EQ(BrowserRuns, 1);
    EXPECT_EQ(orders, QList<int>{1});
    // The edit right is still denied from the step before. Showing works all the same, and the
    // browser it opens does not allow editing.
    EXPECT_FALSE(editable);
    // Three requests in the order they were made: the vetoed show, the edit that then failed on
    // the right, and the show started by name. The application was therefore asked about the edit
    // although the user had no right to it.
    EXPECT_EQ(Layers->Grf->App->Asked, (QList<int>{int(dbaShowPE), int(dbaEditPE), int(dbaShowPE)}));
}

} // namespace pehistorybrwtest
