// The browser form offscreen over a real table of the embedded engine, with
// the program's background record counter (its workers connect through the
// stand-in server) and a user configuration store.
#include "kernel/browsers/gui/BrowserDlg.h"

#include "BrowserFormSupport.h"
#include "BrowserWorld.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "support/ShownMessages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace {

using karbo::test::Column;

// A browser whose range call, made by the counter's worker, waits until the
// test lets it go, so that the form is seen while it counts.
class GatedBrowser : public TBrowserDlg
{
public:
    std::atomic<bool> Open{true};
    std::atomic<int> RangeCalls{0};
    bool Mark = false;
    void RangeApply(const IidaDataSourcePtr&) override
    {
        ++RangeCalls;
        while (!Open)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Marks every value it passes, so that a test sees whose hook a source has.
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override
    {
        TBrowserDlg::StoredProcedure(Rec, FieldIndex, FieldName, Value);
        if (Mark)
            Value = QString(QStringLiteral("browser:") + Value.toString());
    }
};

// A browser whose modal run fails.
class FailingBrowser : public GatedBrowser
{
public:
    int exec() override { throw EMsg(QStringLiteral("Nelze zobrazit")); }
};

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
        T.reset();
        World.reset();
    }

    static TWizardFields Wizards() { return {Column("Id"), Column("Name")}; }

    // Runs Body once the modal form is up; Body closes it.
    static void WhileOpen(const std::function<void(TBrowserDlg&)>& Body) { karbo::test::WhileModal<TBrowserDlg>(Body); }
    static bool WaitFor(const std::function<bool()>& Done) { return karbo::test::WaitFor(Done); }

    static QString Panel(TBrowserDlg& Form, int Index) { return Form.stbBaseBrowser->Panels().Items(Index)->Text(); }
    static int FocusedId(TBrowserDlg& Form)
    {
        std::vector<char> rec(size_t(Form.IdaBrowser->RecordSize()), 0);
        if (!Form.IdaBrowser->GetSelected(rec.data()))
            return -1;
        const int id = Form.IdaBrowser->DataSource()->GetValue(rec.data(), 0).toInt();
        Form.IdaBrowser->DataSource()->RecordNull(rec.data());
        return id;
    }
    static QList<int> Ids(TBrowserDlg& Form)
    {
        QList<int> ids;
        for (const auto& node : Form.IdaBrowser->RootNode()->Children)
            ids << Form.IdaBrowser->DataSource()->GetValue(Form.IdaBrowser->Row(node.get())->Record.data(), 0).toInt();
        return ids;
    }

    std::unique_ptr<BrowserWorld> World;
    IidaTablePtr T;
};

TEST_F(BrowserDlgTest, ShowsTheTableAndItsCountFromTheCounter)
{
    GatedBrowser form;
    form.Open = false;
    QStringList seen;
    WhileOpen([&](TBrowserDlg& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Osoby"));
        EXPECT_EQ(Ids(f), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        EXPECT_FALSE(f.OkBtn->isVisible());
        EXPECT_EQ(f.CancelBtn->text(), QStringLiteral("Návrat"));
        // While the worker is held, the counter says it counts.
        EXPECT_TRUE(WaitFor([&] { return Panel(f, 0) == QStringLiteral(" Počet záznamů: ???"); }))
            << Panel(f, 0).toStdString();
        seen << Panel(f, 0);
        form.Open = true;
        EXPECT_TRUE(WaitFor([&] { return Panel(f, 0) == QStringLiteral(" Počet záznamů: 7"); }))
            << Panel(f, 0).toStdString();
        // A filter counts both ways.
        EXPECT_TRUE(f.ApplyFilter(QStringLiteral("\"Id\" > 4")));
        EXPECT_TRUE(WaitFor([&] { return Panel(f, 0) == QStringLiteral(" Počet záznamů: 3 / 7"); }))
            << Panel(f, 0).toStdString();
        EXPECT_EQ(Panel(f, 1), QString());
    });
    form.InternalExecute(T, Wizards(), QStringLiteral("Persons"), QString(), QStringLiteral("Osoby"));
    EXPECT_EQ(seen.size(), 1);
    EXPECT_GE(form.RangeCalls, 2);
    // Closing drops the request.
    EXPECT_EQ(form.RecordCounterId(), 0);
    EXPECT_EQ(form.CfgSection(), QStringLiteral("Browser\\Persons"));
}

TEST_F(BrowserDlgTest, SelectOpensAtTheRecordAndReturnsTheChosenOne)
{
    std::vector<char> rec(size_t(T->GetRecordSize()), 0);
    T->SetValue(rec.data(), QStringLiteral("Id"), 4);
    WhileOpen([&](TBrowserDlg& f) {
        EXPECT_TRUE(f.OkBtn->isVisible());
        EXPECT_EQ(FocusedId(f), 4);
        EXPECT_TRUE(f.OkBtn->isEnabled());
        f.OkBtn->click();
    });
    EXPECT_TRUE(TBrowserDlg::Select(T, Wizards(), QStringLiteral("Persons"), QString(), QStringLiteral("Osoby"),
                                    rec.data()));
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
        TShownMessages shown;
        // Refused by the data source.
        EXPECT_FALSE(f.ApplyFilter(QStringLiteral("(\"Id\" > 4")));
        // Refused by the precompilation.
        EXPECT_FALSE(f.ApplyFilter(QStringLiteral("\"Id\" > CurrentDay(1")));
        EXPECT_EQ(shown.Texts.size(), 2);
        for (const QString& text : shown.Texts)
            EXPECT_TRUE(text.startsWith(QStringLiteral("Chybný filtr: "))) << text.toStdString();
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
    T->SetStoredProc([&](const void*, int, const QString&, QVariant&) { ++previousCalls; });
    const auto hookText = [&] {
        QVariant v = QStringLiteral("x");
        if (const TidaStoredProcedure p = T->GetStoredProc())
            p(nullptr, 1, QStringLiteral("Name"), v);
        return v.toString();
    };
    {
        GatedBrowser form;
        form.Mark = true;
        WhileOpen([&](TBrowserDlg&) { EXPECT_EQ(hookText(), QStringLiteral("browser:x")); });
        form.InternalExecute(T, Wizards(), QStringLiteral("Persons"), QString(), QStringLiteral("Osoby"));
    }
    EXPECT_EQ(hookText(), QStringLiteral("x"));
    {
        FailingBrowser form;
        form.Mark = true;
        EXPECT_THROW(form.InternalExecute(T, Wizards(), QStringLiteral("Persons"), QString(), QString()), EMsg);
    }
    EXPECT_EQ(hookText(), QStringLiteral("x"));
    // The form passed every value on to the hook it found.
    EXPECT_GE(previousCalls, 3);
    T->SetStoredProc(nullptr);
}

TEST_F(BrowserDlgTest, DescriptionsThatDoNotFitKeepTheFormClosed)
{
    TShownMessages shown;
    std::vector<char> rec(size_t(T->GetRecordSize()), 0);
    EXPECT_FALSE(TBrowserDlg::Select(T, {Column("Id")}, QStringLiteral("Persons"), QString(), QString(), rec.data()));
    TWizardFields wrongName = Wizards();
    wrongName[1].Name = QStringLiteral("Title");
    EXPECT_FALSE(TBrowserDlg::Select(T, wrongName, QStringLiteral("Persons"), QString(), QString(), rec.data()));
    TWizardFields clipped = Wizards();
    clipped[1].Clip = true;
    EXPECT_FALSE(TBrowserDlg::Select(T, clipped, QStringLiteral("Persons"), QString(), QString(), rec.data()));
    EXPECT_EQ(shown.Texts,
              (QStringList{QStringLiteral("Počet položek databáze (2) neodpovídá počtu položek wizardu (1)"),
                           QStringLiteral("Položka databáze Name neodpovídá položce wizardu Title"),
                           QStringLiteral("Položka databáze Name nesmí mít příznak ořezu")}));
    // A clipped number and names differing in case are fine.
    TWizardFields fine = Wizards();
    fine[0].Clip = true;
    fine[1].Name = QStringLiteral("NAME");
    WhileOpen([](TBrowserDlg& f) { f.CancelBtn->click(); });
    EXPECT_FALSE(TBrowserDlg::Select(T, fine, QStringLiteral("Persons"), QString(), QString(), rec.data()));
    EXPECT_EQ(shown.Texts.size(), 3);
}

TEST_F(BrowserDlgTest, AConfigurationNameMovesTheBrowsersSectionOnce)
{
    World->UserStore()->WriteBoolean(QStringLiteral("Browser\\Persons"), QStringLiteral("CurrentRecord"), true);
    GatedBrowser form;
    bool current = false;
    WhileOpen([&](TBrowserDlg& f) { current = f.CfgSection() == QStringLiteral("Browser\\Persons-A"); });
    form.InternalExecute(T, Wizards(), QStringLiteral("Persons"), QStringLiteral("A"), QString());
    EXPECT_TRUE(current);
    EXPECT_FALSE(World->UserStore()->ExistsSection(QStringLiteral("Browser\\Persons")));
    EXPECT_TRUE(World->UserStore()->ReadBoolean(QStringLiteral("Browser\\Persons-A"), QStringLiteral("CurrentRecord"), false));
}

} // namespace
