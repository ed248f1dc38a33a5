// The browser form offscreen over a real table of the embedded engine, with
// the program's background record counter (its workers connect through the
// stand-in server) and a user configuration store.
#include "kernel/browsers/gui/BrowserDlg.h"

#include "BrowserFormSupport.h"
#include "BrowserWorld.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/browsers/FilterConditions.h"
#include "kernel/forms/TemplateDlg.h"
#include "support/ShownMessages.h"

#include <QHeaderView>
#include <QTest>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace browserdlgtest {

namespace {

using karbo::test::Column;
using karbo::test::WhileModal;

// The stored form of a typed filter.
QString TFilterTreeData(const QString& Text) { return TFilterTree().GetTemplateData(Text, true); }

// A browser whose range call, made by the counter's worker, waits until the
// test lets it go, so that the form is seen while it counts.
class GatedBrowser : public TBrowserDlg
{
public:
    // Atomic, as the test changes it on the main thread while the counter's worker polls it.
    std::atomic<bool> Open{true};
    // Counts just the calls made outside the main thread, since RangeApply returns before the
    // increment for the form's own.
    std::atomic<int> RangeCalls{0};
    bool Mark = false;
    void RangeApply(const IidaDataSourcePtr&) override
    {
        // The form also restricts its own source when the index changes.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            return;
        // Counted before the wait, so a call that is being held is already included.
        ++RangeCalls;
        // The worker leaves this loop only when Open becomes true, so a test that closes the gate
        // has to open it again before it can expect a count.
        while (!Open)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Marks every value it passes, so that a test sees whose hook a source has.
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override
    {
        // The base runs first and may pass the value to the hook found on the table, so the mark
        // goes in front of the final text: x becomes browser:x.
        TBrowserDlg::StoredProcedure(Rec, FieldIndex, FieldName, Value);
        if (Mark)
            Value = QString(QStringLiteral("browser:") + Value.toString());
    }
};

// A browser whose modal run fails.
class FailingBrowser : public GatedBrowser
{
public:
    // Throws in place of the modal loop, so that InternalExecute is left by an exception after it
    // has prepared the form.
    int exec() override { throw EMsg(QStringLiteral("Nelze zobrazit")); }
};

// Each test gets its own world with a table of seven persons, Id 1 to 7 and Name "Osoba 1" to
// "Osoba 7". The forms run modally, so the checks go into a body registered before the call that
// opens the form.
class BrowserDlgTest : public testing::Test
{
protected:
    void SetUp() override
    {
        World = std::make_unique<BrowserWorld>();
        T = World->Table();
        ASSERT_TRUE(T);
    }
    void TearDown() override
    {
        // The table goes before the world it came from.
        T.reset();
        World.reset();
    }

    // Matches the table's two fields in number, names and order; the tests of mismatches start
    // from this pair and spoil one thing.
    static TWizardFields Wizards() { return {Column("Id"), Column("Name")}; }

    // Runs Body once the modal form is up; Body closes it.
    static void WhileOpen(const std::function<void(TBrowserDlg&)>& Body) { karbo::test::WhileModal<TBrowserDlg>(Body); }
    // For results that arrive from the counter's worker, which a plain comparison right after the
    // action could miss.
    static bool WaitFor(const std::function<bool()>& Done) { return karbo::test::WaitFor(Done); }

    // Panel 0 holds the record count and panel 3 the filter or its error.
    static QString Panel(TBrowserDlg& Form, int Index) { return Form.stbBaseBrowser->Panels().Items(Index)->Text(); }
    // Copies the focused record into a buffer of its own and reads field 0, the Id. Returns -1
    // when no row is selected.
    static int FocusedId(TBrowserDlg& Form)
    {
        std::vector<char> rec(size_t(Form.IdaBrowser->RecordSize()), 0);
        if (!Form.IdaBrowser->GetSelected(rec.data()))
            return -1;
        // The number is taken out first, because RecordNull empties the buffer.
        const int id = Form.IdaBrowser->DataSource()->GetValue(rec.data(), 0).toInt();
        Form.IdaBrowser->DataSource()->RecordNull(rec.data());
        return id;
    }
    // Reads the Ids of the loaded top-level rows in their displayed order, directly from the
    // records the grid holds; these belong to the grid and are not cleared here.
    static QList<int> Ids(TBrowserDlg& Form)
    {
        QList<int> ids;
        for (const auto& node : Form.IdaBrowser->RootNode()->Children)
            ids << Form.IdaBrowser->DataSource()->GetValue(Form.IdaBrowser->Row(node.get())->Record.data(), 0).toInt();
        return ids;
    }

    std::unique_ptr<BrowserWorld> World;
    // Declared after World, so it is also destroyed before it.
    IidaTablePtr T;
};

TEST_F(BrowserDlgTest, ShowsTheTableAndItsCountFromTheCounter)
{
    GatedBrowser form;
    // The gate is closed before the form opens; otherwise the count could arrive before the
    // question marks were seen.
    form.Open = false;
    QStringList seen;
    WhileOpen([&](TBrowserDlg& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Osoby"));
        EXPECT_EQ(Ids(f), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        // Opened just for viewing, the form has no OK button and its other button says "Návrat".
        EXPECT_FALSE(f.OkBtn->isVisible());
        EXPECT_EQ(f.CancelBtn->text(), QStringLiteral("Návrat"));
        // While the worker is held, the counter says it counts.
        EXPECT_TRUE(WaitFor([&] { return Panel(f, 0) == QStringLiteral(" Počet záznamů: ???"); }))
            << Panel(f, 0).toStdString();
        seen << Panel(f, 0);
        // Lets the held worker finish, after which the panel changes from question marks to 7.
        form.Open = true;
        EXPECT_TRUE(WaitFor([&] { return Panel(f, 0) == QStringLiteral(" Počet záznamů: 7"); }))
            << Panel(f, 0).toStdString();
        // A filter counts both ways.
        EXPECT_TRUE(f.ApplyFilter(QStringLiteral("\"Id\" > 4")));
        // Ids 5, 6 and 7 pass the filter, so the panel shows 3 of 7.
        EXPECT_TRUE(WaitFor([&] { return Panel(f, 0) == QStringLiteral(" Počet záznamů: 3 / 7"); }))
            << Panel(f, 0).toStdString();
        EXPECT_EQ(Panel(f, 1), QString());
    });
    // Returns only once the form is closed; the body registered above runs inside this call.
    form.InternalExecute(T, Wizards(), QStringLiteral("Persons"), QString(), QStringLiteral("Osoby"));
    EXPECT_EQ(seen.size(), 1);
    // A lower bound, since the test does not fix how many range calls one count takes.
    EXPECT_GE(form.RangeCalls, 2);
    // Closing drops the request.
    EXPECT_EQ(form.RecordCounterId(), 0);
    // Without a configuration name the section is made from the browser's name alone.
    EXPECT_EQ(form.CfgSection(), QStringLiteral("Browser\\Persons"));
}

TEST_F(BrowserDlgTest, SelectOpensAtTheRecordAndReturnsTheChosenOne)
{
    std::vector<char> rec(size_t(T->GetRecordSize()), 0);
    // Only the key is filled in. That is enough for the form to find and focus the record.
    T->SetValue(rec.data(), QStringLiteral("Id"), 4);
    WhileOpen([&](TBrowserDlg& f) {
        EXPECT_TRUE(f.OkBtn->isVisible());
        EXPECT_EQ(FocusedId(f), 4);
        EXPECT_TRUE(f.OkBtn->isEnabled());
        f.OkBtn->click();
    });
    EXPECT_TRUE(TBrowserDlg::Select(T, Wizards(), QStringLiteral("Persons"), QString(), QStringLiteral("Osoby"),
                                    rec.data()));
    // OK fills the caller's buffer with the whole chosen record: Name was empty before the call.
    EXPECT_EQ(T->GetValue(rec.data(), QStringLiteral("Name")).toString(), QStringLiteral("Osoba 4"));
    T->RecordNull(rec.data());

    // Cancelled: false.
    T->SetValue(rec.data(), QStringLiteral("Id"), 6);
    WhileOpen([&](TBrowserDlg& f) {
        EXPECT_EQ(FocusedId(f), 6);
        f.CancelBtn->click();
    });
    EXPECT_FALSE(TBrowserDlg::Select(T, Wizards(), QStringLiteral("Persons"), QString(), QStringLiteral("Osoby"),
                                     rec.data()));
    T->RecordNull(rec.data());
}

TEST_F(BrowserDlgTest, ABadFilterIsShownAndThePreviousOneStays)
{
    WhileOpen([&](TBrowserDlg& f) {
        ASSERT_TRUE(f.ApplyFilter(QStringLiteral("\"Id\" > 2")));
        EXPECT_EQ(Ids(f), (QList<int>{3, 4, 5, 6, 7}));
        // Collects messages from here on, after the valid filter has been applied, so both texts
        // belong to the refused ones.
        TShownMessages shown;
        // Refused by the data source.
        EXPECT_FALSE(f.ApplyFilter(QStringLiteral("(\"Id\" > 4")));
        // Refused by the precompilation.
        EXPECT_FALSE(f.ApplyFilter(QStringLiteral("\"Id\" > CurrentDay(1")));
        // Each refused filter gives exactly one message, whichever stage refuses it.
        EXPECT_EQ(shown.Texts.size(), 2);
        for (const QString& text : shown.Texts)
            EXPECT_TRUE(text.startsWith(QStringLiteral("Chybný filtr: "))) << text.toStdString();
        // A refusal changes neither the filter text nor the rows, so the form still shows what Id
        // > 2 selects.
        EXPECT_EQ(f.Filter(), QStringLiteral("\"Id\" > 2"));
        EXPECT_EQ(Ids(f), (QList<int>{3, 4, 5, 6, 7}));
        // No filter: everything again.
        EXPECT_TRUE(f.ApplyFilter(QString()));
        EXPECT_EQ(Ids(f).size(), 7);
    });
    TBrowserDlg::Execute(T, Wizards(), QStringLiteral("Persons"), QString(), QStringLiteral("Osoby"));
}

TEST_F(BrowserDlgTest, TheValueHookIsOnOnlyWhileTheFormIsOpen)
{
    int previousCalls = 0;
    // Stands for a hook the table had before the form came. It only counts and leaves the value
    // alone, so any change of the text must come from the browser.
    T->SetStoredProc([&](const void*, int, const QString&, QVariant&) { ++previousCalls; });
    // Sends "x" through whatever hook the table has at the moment; the answer tells whether the
    // browser's hook is in the way.
    const auto hookText = [&] {
        QVariant v = QStringLiteral("x");
        if (const TidaStoredProcedure p = T->GetStoredProc())
            p(nullptr, 1, QStringLiteral("Name"), v);
        return v.toString();
    };
    {
        GatedBrowser form;
        form.Mark = true;
        // While the form is open its hook is the one on the table, and it marks the value.
        WhileOpen([&](TBrowserDlg&) { EXPECT_EQ(hookText(), QStringLiteral("browser:x")); });
        form.InternalExecute(T, Wizards(), QStringLiteral("Persons"), QString(), QStringLiteral("Osoby"));
    }
    EXPECT_EQ(hookText(), QStringLiteral("x"));
    {
        // The exception leaves InternalExecute without a normal close, and the previous hook has
        // to be back all the same.
        FailingBrowser form;
        form.Mark = true;
        EXPECT_THROW(form.InternalExecute(T, Wizards(), QStringLiteral("Persons"), QString(), QString()), EMsg);
    }
    EXPECT_EQ(hookText(), QStringLiteral("x"));
    // The form passed every value on to the hook it found.
    EXPECT_GE(previousCalls, 3);
    // The hook refers to a local variable of this test, while the table lives on until TearDown,
    // so it is removed before returning.
    T->SetStoredProc(nullptr);
}

TEST_F(BrowserDlgTest, DescriptionsThatDoNotFitKeepTheFormClosed)
{
    TShownMessages shown;
    std::vector<char> rec(size_t(T->GetRecordSize()), 0);
    // One description for two fields is refused on the count, before any names are compared. No
    // body is registered for these calls, because the form must not open.
    EXPECT_FALSE(TBrowserDlg::Select(T, {Column("Id")}, QStringLiteral("Persons"), QString(), QString(), rec.data()));
    TWizardFields wrongName = Wizards();
    wrongName[1].Name = QStringLiteral("Title");
    EXPECT_FALSE(TBrowserDlg::Select(T, wrongName, QStringLiteral("Persons"), QString(), QString(), rec.data()));
    TWizardFields clipped = Wizards();
    clipped[1].Clip = true;
    EXPECT_FALSE(TBrowserDlg::Select(T, clipped, QStringLiteral("Persons"), QString(), QString(), rec.data()));
    // One message per refused call, in the order of the calls, each naming the numbers or the
    // field concerned.
    EXPECT_EQ(shown.Texts,
              (QStringList{QStringLiteral("Počet položek databáze (2) neodpovídá počtu položek wizardu (1)"),
                           QStringLiteral("Položka databáze Name neodpovídá položce wizardu Title"),
                           QStringLiteral("Položka databáze Name nesmí mít příznak ořezu")}));
    // A clipped number and names differing in case are fine.
    TWizardFields fine = Wizards();
    fine[0].Clip = true;
    fine[1].Name = QStringLiteral("NAME");
    WhileOpen([](TBrowserDlg& f) { f.CancelBtn->click(); });
    // False here means cancelled, not refused; the unchanged count of messages in the next check
    // tells the two apart.
    EXPECT_FALSE(TBrowserDlg::Select(T, fine, QStringLiteral("Persons"), QString(), QString(), rec.data()));
    EXPECT_EQ(shown.Texts.size(), 3);
}

TEST_F(BrowserDlgTest, AConfigurationNameMovesTheBrowsersSectionOnce)
{
    // The value is set to true under the plain name. A browser with no earlier state stores false
    // for it, as the test of the round trip shows, so true in the new section must have come from
    // the old one.
    World->UserStore()->WriteBoolean(QStringLiteral("Browser\\Persons"), QStringLiteral("CurrentRecord"), true);
    GatedBrowser form;
    bool current = false;
    // The section already has its longer name while the form is open, so the move belongs to the
    // opening and not to the closing.
    WhileOpen([&](TBrowserDlg& f) { current = f.CfgSection() == QStringLiteral("Browser\\Persons-A"); });
    form.InternalExecute(T, Wizards(), QStringLiteral("Persons"), QStringLiteral("A"), QString());
    EXPECT_TRUE(current);
    // The state is moved and not copied: the old section no longer exists.
    EXPECT_FALSE(World->UserStore()->ExistsSection(QStringLiteral("Browser\\Persons")));
    EXPECT_TRUE(World->UserStore()->ReadBoolean(QStringLiteral("Browser\\Persons-A"), QStringLiteral("CurrentRecord"), false));
}

} // namespace

namespace {

// --- the descriptions as a table --------------------------------------------------------

struct TWizardCase
{
    // Also becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* Name;
    // Spoils or varies a description list that fits the table, so each case shows the effect of a
    // single change.
    std::function<void(TWizardFields&)> Change;
    QString Message; // empty: accepted
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of the struct;
// failures then show the case's name instead of its bytes.
void PrintTo(const TWizardCase& Case, std::ostream* Os) { *Os << Case.Name; }

class BrowserWizardCheck : public testing::TestWithParam<TWizardCase>
{
};

TEST_P(BrowserWizardCheck, SelectAnswersFalseWithoutShowingOnAMismatch)
{
    BrowserWorld world;
    const IidaTablePtr t = world.Table();
    TWizardFields wizards{Column("Id"), Column("Name")};
    GetParam().Change(wizards);
    TShownMessages shown;
    std::vector<char> rec(size_t(t->GetRecordSize()), 0);
    bool opened = false;
    // The closing body is registered just for accepted cases. For a mismatch Select has to return
    // by itself, with no form to close.
    if (GetParam().Message.isEmpty())
        WhileModal<TBrowserDlg>([&](TBrowserDlg& f) {
            opened = true;
            f.CancelBtn->click();
        });
    // False in both kinds of case, after a cancel as after a refusal, so the opened flag and the
    // messages make the distinction.
    EXPECT_FALSE(TBrowserDlg::Select(t, wizards, QStringLiteral("Persons"), QString(), QString(), rec.data()));
    if (GetParam().Message.isEmpty()) {
        EXPECT_TRUE(opened);
        EXPECT_TRUE(shown.Texts.isEmpty());
    } else {
        EXPECT_EQ(shown.Texts, QStringList{GetParam().Message});
    }
}

// Both directions of a wrong count are covered, and the last two cases are the permitted
// neighbours of the two before them: a name that differs in case only, and clipping on a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserWizardCheck,
    testing::Values(
        TWizardCase{"one_too_few", [](TWizardFields& W) { W.removeLast(); },
                    QStringLiteral("Počet položek databáze (2) neodpovídá počtu položek wizardu (1)")},
        TWizardCase{"one_too_many", [](TWizardFields& W) { W << Column("Note"); },
                    QStringLiteral("Počet položek databáze (2) neodpovídá počtu položek wizardu (3)")},
        TWizardCase{"other_name", [](TWizardFields& W) { W[1].Name = QStringLiteral("Title"); },
                    QStringLiteral("Položka databáze Name neodpovídá položce wizardu Title")},
        TWizardCase{"clip_on_text", [](TWizardFields& W) { W[1].Clip = true; },
                    QStringLiteral("Položka databáze Name nesmí mít příznak ořezu")},
        TWizardCase{"name_case_differs", [](TWizardFields& W) { W[1].Name = QStringLiteral("nAME"); }, QString()},
        TWizardCase{"clip_on_number", [](TWizardFields& W) { W[0].Clip = true; }, QString()}),
    [](const testing::TestParamInfo<TWizardCase>& Info) { return std::string(Info.param.Name); });

// --- the state of a browser ----------------------------------------------------------------

TEST_F(BrowserDlgTest, EveryKeyOfTheStateRoundTripsThroughTheUserStore)
{
    const IMapCfgStoragePtr store = World->UserStore();
    const QString section = QStringLiteral("Browser\\Persons");
    WhileOpen([&](TBrowserDlg& f) {
        ASSERT_TRUE(f.ApplyFilter(QStringLiteral("\"Id\" > 2")));
        EXPECT_EQ(Panel(f, 3), QStringLiteral(" Filtr:  (\"Id\" > 2)  "));
        EXPECT_EQ(f.StatusTextColor(3), QColor(Qt::blue));
        EXPECT_EQ(Panel(f, 2), QString());
        // These settings are moved away from the values a new form has, so that finding them later
        // proves they were stored.
        f.ListNumberedMnu->setChecked(false);
        f.mniCodeSetByItems->setChecked(true);
        // The filter leaves 3, 4, 5, 6, 7, so child 2 is the record with Id 5.
        f.IdaBrowser->SetFocusedNode(f.IdaBrowser->RootNode()->Children[2].get());
        EXPECT_EQ(FocusedId(f), 5);
    });
    TBrowserDlg::Execute(T, Wizards(), QStringLiteral("Persons"), QString(), QStringLiteral("Osoby"));
    // In these reads the default differs from the expected value, so a key that was never written
    // fails the check instead of passing by accident.
    EXPECT_FALSE(store->ReadBoolean(section, QStringLiteral("ListNumbered"), true));
    EXPECT_TRUE(store->ReadBoolean(section, QStringLiteral("CodeSetByItems"), false));
    EXPECT_FALSE(store->ReadBoolean(section, QStringLiteral("CurrentRecord"), true));
    EXPECT_EQ(store->ReadString(section, QStringLiteral("ActiveIndex"), QString()), QStringLiteral("ById"));
    EXPECT_EQ(store->ReadInteger(section, QStringLiteral("OffsetX"), -1), 0);
    EXPECT_TRUE(store->ReadXml(section, QStringLiteral("RecordXml"), QString())->DocumentElement());
    // The subsections must exist after closing, even for the dialogs this test never opened.
    for (const char* sub : {"Setup", "Filter", "Analyse", "FastReport"})
        EXPECT_TRUE(store->ExistsSection(section + u'\\' + QString::fromUtf8(sub))) << sub;

    // The next opening finds all of it again.
    WhileOpen([&](TBrowserDlg& f) {
        // Execute makes a new form, so everything seen here was read back from the user store.
        EXPECT_EQ(f.Filter(), QStringLiteral("\"Id\" > 2"));
        EXPECT_TRUE(f.FilterResult());
        EXPECT_EQ(Ids(f), (QList<int>{3, 4, 5, 6, 7}));
        EXPECT_EQ(FocusedId(f), 5);
        EXPECT_FALSE(f.ListNumberedMnu->isChecked());
        EXPECT_TRUE(f.mniCodeSetByItems->isChecked());
        EXPECT_EQ(Panel(f, 3), QStringLiteral(" Filtr:  (\"Id\" > 2)  "));
    });
    TBrowserDlg::Execute(T, Wizards(), QStringLiteral("Persons"), QString(), QStringLiteral("Osoby"));
}

TEST_F(BrowserDlgTest, ARejectedIndexOrFilterOfTheStoreIsHandledWithoutAMessage)
{
    const IMapCfgStoragePtr store = World->UserStore();
    const QString section = QStringLiteral("Browser\\Persons");
    // The table has no such index; the form is expected to fall back to ById.
    store->WriteString(section, QStringLiteral("ActiveIndex"), QStringLiteral("NoSuchIndex"));
    TTemplateCfg bad;
    // A well-formed filter under a name of its own, but on a column the table does not have. It
    // passes as stored data and fails only when it is applied.
    bad.Make(tacPrivate, QStringLiteral("Rozbitý"), TFilterTreeData(QStringLiteral("\"Nic\" = 1")));
    TTemplateDlg::SaveCfg(store, section + QStringLiteral("\\Filter"), bad);
    TShownMessages shown;
    WhileOpen([&](TBrowserDlg& f) {
        EXPECT_EQ(f.IdaBrowser->DataSource()->GetActiveIndex(), QStringLiteral("ById"));
        EXPECT_FALSE(f.FilterResult());
        // The error appears in the status panel with the template's name and text, in red, where a
        // valid filter is blue.
        EXPECT_EQ(Panel(f, 3), QStringLiteral(" Chyba ve fitru: Rozbitý (\"Nic\" = 1)  "));
        EXPECT_EQ(f.StatusTextColor(3), QColor(Qt::red));
        // A rejected filter restricts nothing, so all seven rows are there.
        EXPECT_EQ(Ids(f).size(), 7);
    });
    TBrowserDlg::Execute(T, Wizards(), QStringLiteral("Persons"), QString(), QStringLiteral("Osoby"));
    // Unlike a filter refused through ApplyFilter, one that comes from the store brings up no
    // message box during opening.
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'|').toStdString();
}

TEST_F(BrowserDlgTest, ACancelledSelectLeavesTheCallersRecordAsItWas)
{
    std::vector<char> rec(size_t(T->GetRecordSize()), 0);
    T->SetValue(rec.data(), QStringLiteral("Id"), 4);
    WhileOpen([&](TBrowserDlg& f) {
        EXPECT_EQ(FocusedId(f), 4);
        // Child 5 is the record with Id 6, so the focus differs from the caller's record when the
        // form is cancelled.
        f.IdaBrowser->SetFocusedNode(f.IdaBrowser->RootNode()->Children[5].get());
        EXPECT_EQ(FocusedId(f), 6);
        f.CancelBtn->click();
    });
    EXPECT_FALSE(TBrowserDlg::Select(T, Wizards(), QStringLiteral("Persons"), QString(), QString(), rec.data()));
    EXPECT_EQ(T->GetValue(rec.data(), QStringLiteral("Id")).toInt(), 4);
    // Name stays empty: a cancel does not even complete the record from the row it was opened at.
    EXPECT_EQ(T->GetValue(rec.data(), QStringLiteral("Name")).toString(), QString());
    T->RecordNull(rec.data());
    // An empty record opens where the last choice stood ("RecordXml").
    WhileOpen([&](TBrowserDlg& f) {
        // The position was stored although that selection was cancelled; it is where the focus
        // stood, not a confirmed choice.
        EXPECT_EQ(FocusedId(f), 6);
        f.CancelBtn->click();
    });
    EXPECT_FALSE(TBrowserDlg::Select(T, Wizards(), QStringLiteral("Persons"), QString(), QString(), rec.data()));
    EXPECT_TRUE(T->RecordIsNull(rec.data()));
}

TEST_F(BrowserDlgTest, ADoubleClickOnAnEmptyGridDoesNotChoose)
{
    // A selection without rows that still has the fields of T, so the usual descriptions fit it.
    const IidaTablePtr empty = World->Selection(QStringLiteral("<Empty>"), T);
    ASSERT_TRUE(empty);
    std::vector<char> rec(size_t(empty->GetRecordSize()), 0);
    bool stayed = false;
    WhileOpen([&](TBrowserDlg& f) {
        QTest::mouseDClick(f.IdaBrowser->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        f.OkBtn->click();
        // Read after both the double click and the OK click but before Cancel, so it shows that
        // neither of them closed the form.
        stayed = f.isVisible();
        f.CancelBtn->click();
    });
    EXPECT_FALSE(TBrowserDlg::Select(empty, Wizards(), QStringLiteral("Empty"), QString(), QString(), rec.data()));
    EXPECT_TRUE(stayed);
}

TEST_F(BrowserDlgTest, ModelessShowingTwiceLeavesNoHookBehind)
{
    int calls = 0;
    T->SetStoredProc([&](const void*, int, const QString&, QVariant&) { ++calls; });
    // True when one call through the table reaches the counting hook exactly once. A lost hook
    // would add nothing, and one chained twice would add two.
    const auto hooked = [&] {
        QVariant v = 1;
        const int before = calls;
        if (const TidaStoredProcedure p = T->GetStoredProc())
            p(nullptr, 0, QStringLiteral("Id"), v);
        return calls == before + 1;
    };
    {
        GatedBrowser form;
        form.Mark = true;
        // The second round shows that Hide leaves the form ready for another Show and that the
        // hook is installed and taken off anew each time.
        for (int i = 0; i < 2; ++i) {
            form.Show(T, Wizards(), QStringLiteral("Persons"), QString(), QStringLiteral("Osoby"));
            EXPECT_TRUE(form.isVisible());
            EXPECT_TRUE(form.ShowMode());
            EXPECT_EQ(Ids(form).size(), 7);
            QVariant v = QStringLiteral("x");
            T->GetStoredProc()(nullptr, 1, QStringLiteral("Name"), v);
            EXPECT_EQ(v.toString(), QStringLiteral("browser:x"));
            form.Hide();
            EXPECT_FALSE(form.isVisible());
            EXPECT_FALSE(form.ShowMode());
            // Hiding also detaches the grid from the table, so the form holds no data source
            // between two showings.
            EXPECT_EQ(form.IdaBrowser->DataSource(), nullptr);
            EXPECT_TRUE(hooked());
        }
        // Shown again and freed while shown: the hook goes back too.
        form.Show(T, Wizards(), QStringLiteral("Persons"), QString(), QStringLiteral("Osoby"));
    }
    EXPECT_TRUE(hooked());
    // The hook counts into a local variable and must not stay on the table after this test ends.
    T->SetStoredProc(nullptr);
}

TEST_F(BrowserDlgTest, UncodedFieldsShowTheStoredValue)
{
    // Replaces every Name with one fixed text, so a decoded cell cannot be mistaken for a stored
    // one.
    T->SetStoredProc([](const void*, int, const QString& Field, QVariant& Value) {
        if (Field == QStringLiteral("Name"))
            Value = QStringLiteral("dekódováno");
    });
    WhileOpen([&](TBrowserDlg& f) {
        PVirtualNode first = f.IdaBrowser->RootNode()->Children[0].get();
        EXPECT_EQ(f.IdaBrowser->Text(first, 1), QStringLiteral("dekódováno"));
        // Switches decoding off for column 1 alone; the same cell then gives the stored "Osoba 1"
        // although the hook is still on the table.
        f.SetUncoded(1, true);
        EXPECT_TRUE(f.Uncoded(1));
        EXPECT_EQ(f.IdaBrowser->Text(first, 1), QStringLiteral("Osoba 1"));
    });
    TBrowserDlg::Execute(T, Wizards(), QStringLiteral("Persons"), QString(), QStringLiteral("Osoby"));
    T->SetStoredProc(nullptr);
}

struct TControlsCase
{
    const char* Name;
    QStringList Rights;
    // Turns the Name column into a code text, which decides whether the single export command or
    // the submenu is offered.
    bool CodeSet;
    bool Exports;  // mniExports shown
    bool Exports1; // mniExports1 shown
};

void PrintTo(const TControlsCase& Case, std::ostream* Os) { *Os << Case.Name; }

class BrowserControls : public testing::TestWithParam<TControlsCase>
{
};

TEST_P(BrowserControls, ExportsFollowTheRightsTheCodeSetsAndTheSelection)
{
    BrowserWorld world;
    world.Grant(GetParam().Rights);
    // The code set is the only difference between the two groups of cases; the table is the same.
    TWizardFields wizards{Column("Id"), Column("Name", GetParam().CodeSet ? wtCodeText : wtUnchanged)};
    WhileModal<TBrowserDlg>([&](TBrowserDlg& f) {
        // The form opens with a record focused, so the selected state comes first; clearing the
        // focus then gives the other one.
        for (bool selected : {true, false}) {
            if (!selected)
                f.IdaBrowser->SetFocusedNode(nullptr);
            f.UpdateControls();
            SCOPED_TRACE(selected ? "selected" : "none selected");
            // Visibility follows the rights and the code set and stays the same without a
            // selection. Being enabled needs a selected record as well.
            EXPECT_EQ(f.mniExports->isVisible(), GetParam().Exports);
            EXPECT_EQ(f.mniExports1->menuAction()->isVisible(), GetParam().Exports1);
            EXPECT_EQ(f.mniExports->isEnabled(), GetParam().Exports && selected);
            EXPECT_EQ(f.mniExports1->menuAction()->isEnabled(), GetParam().Exports1 && selected);
            EXPECT_EQ(f.ListMnu->menuAction()->isEnabled(), selected);
            EXPECT_TRUE(f.AnalyseMnu->isVisible());
            // The report menu stays hidden in all these cases, whatever the export rights.
            EXPECT_FALSE(f.ReportMnu->menuAction()->isVisible());
        }
    });
    TBrowserDlg::Execute(world.Table(), wizards, QStringLiteral("Persons"), QString(), QString());
}

// Either export right is enough to show an export entry, and having both changes nothing. With a
// code set the entry moves from mniExports to mniExports1, and without rights neither is shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserControls,
    testing::Values(TControlsCase{"csv", {QStringLiteral("Brw\\Export\\Csv")}, false, true, false},
                    TControlsCase{"dbase", {QStringLiteral("Brw\\Export\\dBase")}, false, true, false},
                    TControlsCase{"both", {QStringLiteral("Brw\\Export\\Csv"), QStringLiteral("Brw\\Export\\dBase")},
                                  false, true, false},
                    TControlsCase{"none", {}, false, false, false},
                    TControlsCase{"csv_codeset", {QStringLiteral("Brw\\Export\\Csv")}, true, false, true},
                    TControlsCase{"dbase_codeset", {QStringLiteral("Brw\\Export\\dBase")}, true, false, true},
                    TControlsCase{"none_codeset", {}, true, false, false}),
    [](const testing::TestParamInfo<TControlsCase>& Info) { return std::string(Info.param.Name); });

TEST(BrowserForm, ModifiedMarkIsAppendedOnce)
{
    EXPECT_EQ(TBrowserDlg::SetModifiedMark(QStringLiteral("Filtr"), true), QStringLiteral("Filtr *"));
    EXPECT_EQ(TBrowserDlg::SetModifiedMark(QStringLiteral("Filtr *"), true), QStringLiteral("Filtr *"));
    EXPECT_EQ(TBrowserDlg::SetModifiedMark(QStringLiteral("Filtr *"), false), QStringLiteral("Filtr"));
    // The mark is a space and an asterisk together, so an asterisk that directly follows the text
    // is part of the name and stays.
    EXPECT_EQ(TBrowserDlg::SetModifiedMark(QStringLiteral("Filtr*"), false), QStringLiteral("Filtr*"));
}

} // namespace

namespace {

TEST_F(BrowserDlgTest, SearchAndHintValuesOfCodeBooksAndGraphicKinds)
{
    // Gives the code book two entries, so that a number can be turned into its text and a text
    // into its number.
    World->AddCodeBook(QStringLiteral("Obce"), {{1, QStringLiteral("Příbram")}, {2, QStringLiteral("Čáslav")}});
    TWizardFields wizards = Wizards();
    wizards[0].DataType = wtCodeBook;
    wizards[0].Params = QStringLiteral("Obce");
    TWizardFields kinds = Wizards();
    kinds[0].DataType = wtGrfKind;
    // Works on a copy of the input, which the form's handler changes in place, and returns what
    // became of it.
    const auto convert = [](TBrowserDlg& F, const QString& Field, TibrChangeFor For, const QVariant& In) {
        QVariant v = In;
        F.IdaBrowserChangeValueBeforeSearch(Field, For, v);
        return v;
    };
    WhileOpen([&](TBrowserDlg& f) {
        // A hint goes from the stored code to the text, 2 to Čáslav, and a search the other way,
        // Příbram to 1.
        EXPECT_EQ(convert(f, QStringLiteral("Id"), cfHint, qlonglong(2)).toString(), QStringLiteral("Čáslav"));
        EXPECT_EQ(convert(f, QStringLiteral("Id"), cfSearch, QStringLiteral("Příbram")).toLongLong(), 1);
        // What the code book does not know stays as typed.
        EXPECT_EQ(convert(f, QStringLiteral("Id"), cfSearch, QStringLiteral("Kolín")).toString(), QStringLiteral("Kolín"));
        // Other columns are left alone.
        EXPECT_EQ(convert(f, QStringLiteral("Name"), cfHint, QStringLiteral("2")).toString(), QStringLiteral("2"));
    });
    TBrowserDlg::Execute(T, wizards, QStringLiteral("Persons"), QString(), QString());
    WhileOpen([&](TBrowserDlg& f) {
        // Searching a column of graphic kinds turns a typed abbreviation into its number: "o" into
        // 9 and "PL" into 3.
        EXPECT_EQ(convert(f, QStringLiteral("Id"), cfSearch, QStringLiteral("o")).toInt(), 9);
        EXPECT_EQ(convert(f, QStringLiteral("Id"), cfSearch, QStringLiteral("PL")).toInt(), 3);
        EXPECT_EQ(convert(f, QStringLiteral("Id"), cfHint, QStringLiteral("258")).toString(), QStringLiteral("Linie"));
        // The two numbers without a usual name differ: 0 shows question marks and 12 an empty
        // text.
        EXPECT_EQ(convert(f, QStringLiteral("Id"), cfHint, QStringLiteral("0")).toString(), QStringLiteral("???"));
        EXPECT_EQ(convert(f, QStringLiteral("Id"), cfHint, QStringLiteral("12")).toString(), QString());
    });
    TBrowserDlg::Execute(T, kinds, QStringLiteral("Persons"), QString(), QString());
    // A search constant keeps the column out of the conversion.
    kinds[0].SearchConst = QStringLiteral("1");
    WhileOpen([&](TBrowserDlg& f) {
        // The same "o" that gave 9 above now comes back unchanged.
        EXPECT_EQ(convert(f, QStringLiteral("Id"), cfSearch, QStringLiteral("o")).toString(), QStringLiteral("o"));
    });
    TBrowserDlg::Execute(T, kinds, QStringLiteral("Persons"), QString(), QString());
}

} // namespace

namespace {

TEST_F(BrowserDlgTest, HintsNameTheColumnAndTheCellUnderTheMouse)
{
    WhileOpen([&](TBrowserDlg& f) {
        // A fixed size leaves free space below the seven rows and to the right of the last column,
        // which the checks of empty places need.
        f.resize(400, 300);
        // The header takes its place in the tree's layout pass, as it would
        // before a user could move the mouse over it.
        QCoreApplication::processEvents();
        // Child 1 is the person with Id 2 and column 1 is the name, so the hint joins the caption
        // "Jméno" with "Osoba 2".
        const QRect cell = f.IdaBrowser->visualRect(f.IdaBrowser->IndexOf(f.IdaBrowser->RootNode()->Children[1].get(), 1));
        QTest::mouseMove(f.IdaBrowser->viewport(), cell.center());
        EXPECT_EQ(f.IdaBrowser->viewport()->toolTip(), QStringLiteral("Jméno: Osoba 2"));
        // Near the lower edge there is no row, and the hint of the previous cell must be cleared.
        QTest::mouseMove(f.IdaBrowser->viewport(), QPoint(5, f.IdaBrowser->viewport()->height() - 2));
        EXPECT_EQ(f.IdaBrowser->viewport()->toolTip(), QString());
        QHeaderView* header = f.IdaBrowser->header();
        // Five pixels inside the second column; the header's hint is the caption alone.
        QTest::mouseMove(header->viewport(), QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        EXPECT_EQ(header->viewport()->toolTip(), QStringLiteral("Jméno"));
        EXPECT_EQ(f.HeaderSelectColumn(), 1);
        // Beyond the end of the last section no column is hit, which HeaderSelectColumn reports as
        // -2.
        QTest::mouseMove(header->viewport(), QPoint(header->length() + 20, header->height() / 2));
        EXPECT_EQ(f.HeaderSelectColumn(), -2);
        EXPECT_EQ(header->viewport()->toolTip(), QString());
    });
    TBrowserDlg::Execute(T, Wizards(), QStringLiteral("Persons"), QString(), QStringLiteral("Osoby"));
}

} // namespace

} // namespace browserdlgtest
