// The paged wizard walked through a dialog of five pages whose hooks the
// test scripts: which hooks run in which order, which page shows with which
// buttons, when the work runs and what Execute answers.
#include "kernel/controls/PageControl.h"
#include "kernel/exchange/Processing.h"

#include <QTest>
#include <QToolButton>

#include <array>
#include <ostream>

namespace processingtest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The defaults describe a page that loads, shows and lets the user leave in both directions.
// Refuse and Skip travel separately, one as LoadOptions' return value and the other through its
// out parameter.
struct TPageScript
{
    bool Refuse = false;      // LoadOptions refuses the page
    bool Skip = false;        // LoadOptions passes over it
    bool RefuseLeave = false; // SaveOptions keeps the user on it
};

// Owned by the test and shared with the wizard by pointer, so it has to outlive the dialog. The
// hooks and the clicking code append to the one Log, which is what makes their relative order
// visible.
struct TWizardScript
{
    // The size matches the wizard's five pages. The hooks read it with at(), so a page index
    // outside 0 to 4 throws instead of reading stray memory.
    std::array<TPageScript, 5> Pages;
    int ProcessAgainTimes = 0;
    bool WorkCompletes = true;
    QStringList Log;
};

class TScriptedWizard : public TfrmProcessing
{
public:
    // The base form already brings crPage1 at index 0, so the loop starts at 2 and adds four
    // pages; crPage5 ends up at index 4.
    TScriptedWizard()
    {
        for (int i = 2; i <= 5; ++i)
            AddPage(u("crPage%1").arg(i));
    }
    // Must be set before the dialog is executed, since the hooks dereference it without a check.
    TWizardScript* Script = nullptr;

    // The shown page and the buttons, as one log line.
    QString State() const
    {
        // For example "@2 off Další" is page index 2 with the back button disabled and more pages
        // to come; on the last page the caption is "Dokončit".
        return u("@%1 %2 %3")
            .arg(pgcProcessingOptions->ActivePageIndex())
            .arg(sbtPrev->isEnabled() ? u("on") : u("off"))
            .arg(sbtNext->text());
    }

protected:
    void InitOptions() override { Script->Log << u("init"); }
    bool LoadOptions(int PageIndex, bool& SkipPage) override
    {
        Script->Log << u("load %1").arg(PageIndex);
        const TPageScript& page = Script->Pages.at(size_t(PageIndex));
        // Assigned on each call, also when false, so no value from the page before can carry over.
        SkipPage = page.Skip;
        return !page.Refuse;
    }
    bool SaveOptions(int PageIndex, bool GoForward) override
    {
        // The arrow is the direction: "save 4 <" means page 4 was left backwards.
        Script->Log << u("save %1 %2").arg(PageIndex).arg(GoForward ? u(">") : u("<"));
        return !Script->Pages.at(size_t(PageIndex)).RefuseLeave;
    }
    bool PerformProcessing() override
    {
        Script->Log << u("work");
        // A false here turns the answer of Execute to false, yet the dialog still closes and
        // stores its configuration, as failed_work_is_not_reported_done expects.
        return Script->WorkCompletes;
    }
    // Counts down so that the restarts end: with ProcessAgainTimes 1 the first call logs "again"
    // and returns true, the second returns false and logs nothing.
    bool ProcessAgain() override
    {
        if (Script->ProcessAgainTimes == 0)
            return false;
        --Script->ProcessAgainTimes;
        Script->Log << u("again");
        return true;
    }
    // The storage itself is left untouched; the section is logged because the expected logs pin it
    // to the wizard's class name.
    void LoadConfiguration(const IMapCfgStoragePtr&, const QString& Section) override
    {
        Script->Log << u("restore ") + Section;
    }
    void SaveConfiguration(const IMapCfgStoragePtr&, const QString& Section) override
    {
        Script->Log << u("store ") + Section;
    }
};

// Answers the dialogs shown while it lives and forgets the answer afterwards.
class TShownScope
{
public:
    explicit TShownScope(std::function<void(TfrmProcessing&)> Answer)
    {
        TfrmProcessing::OnShownForTest = std::move(Answer);
    }
    // Empties the static hook instead of putting an earlier one back, so these scopes must not be
    // nested. Without this the hook would outlive the locals that its lambda captures by
    // reference.
    ~TShownScope() { TfrmProcessing::OnShownForTest = nullptr; }
    // A copy's destructor would empty the hook while the original still needs it.
    TShownScope(const TShownScope&) = delete;
    TShownScope& operator=(const TShownScope&) = delete;
};

struct TWizardCase
{
    const char* Name;
    // May be empty, which leaves the script at its defaults.
    std::function<void(TWizardScript&)> Prepare;
    // Once shown: N "Další"/"Dokončit", P "Zpět", C "Návrat", E the Esc key.
    const char* Clicks;
    // The log, its lines separated by "; ".
    const char* Log;
    // Kept apart from Result because the two can differ: with every page passed over the work
    // succeeds although no dialog comes up.
    bool Shown;
    bool Result;
};
// Makes googletest print the case's name in messages instead of the bytes of the struct.
void PrintTo(const TWizardCase& c, std::ostream* os) { *os << c.Name; }

class Wizard : public testing::TestWithParam<TWizardCase>
{
};

// Runs the wizard modally while the shown hook plays the clicks from inside Execute, then compares
// the collected log entry by entry. The expectations stand after Execute because "store" is logged
// only as the dialog closes.
TEST_P(Wizard, Walks)
{
    const TWizardCase& c = GetParam();
    TWizardScript script;
    if (c.Prepare)
        c.Prepare(script);
    bool shown = false;
    bool leftOpen = false;
    const TShownScope answer([&](TfrmProcessing& Form) {
        // State() exists only in the scripted class; the reference cast throws if some other
        // wizard is shown.
        auto& d = dynamic_cast<TScriptedWizard&>(Form);
        shown = true;
        script.Log << d.State();
        // Ends early once a click closes the dialog, so surplus letters in Clicks do nothing.
        for (const char* k = c.Clicks; *k && d.isVisible(); ++k) {
            switch (*k) {
            case 'N':
                d.sbtNext->click();
                break;
            case 'P':
                d.sbtPrev->click();
                break;
            case 'C':
                d.sbtCancel->click();
                break;
            case 'E':
                QTest::keyClick(&d, Qt::Key_Escape);
                break;
            }
            // The click that closes the dialog leaves no "@" entry, which is why the logs go from
            // "work" or the last state straight to "store".
            if (d.isVisible())
                script.Log << d.State();
        }
        // Too few clicks would leave the modal dialog waiting for a user. It is closed here and
        // the mistake reported after Execute returns.
        if (d.isVisible()) {
            leftOpen = true;
            d.sbtCancel->click();
        }
    });
    // The first callback hands over the script before any hook runs; the second has nothing to
    // collect.
    const bool result =
        TxForm::ExecuteWith<TScriptedWizard>([&](TScriptedWizard& d) { d.Script = &script; }, [](TScriptedWizard&) {});
    EXPECT_FALSE(leftOpen) << "the clicks left the dialog open";
    EXPECT_EQ(script.Log, QString::fromUtf8(c.Log).split(u("; ")));
    EXPECT_EQ(shown, c.Shown);
    EXPECT_EQ(result, c.Result);
}

// The walk from the first page to the last one, and the finish.
#define KARBO_TO_LAST                                                                                            \
    "save 0 >; load 1; @1 on Další; save 1 >; load 2; @2 on Další; save 2 >; load 3; @3 on Další; save 3 >; " \
    "load 4; @4 on Dokončit; save 4 >; work"

// In passed_over_forward_and_back pages 1 and 3 are skipped: the first N loads 1 and lands on 2,
// the second loads 3 and lands on 4, P walks back over 3 to 2, and C stores without a save. A
// click on a disabled back button changes nothing, so the same "@" entry simply repeats. The names
// become parts of test names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Processing, Wizard,
    testing::Values(
        TWizardCase{"passed_over_forward_and_back",
                    [](TWizardScript& s) { s.Pages[1].Skip = s.Pages[3].Skip = true; }, "NNPC",
                    "restore TScriptedWizard; init; load 0; @0 off Další; save 0 >; load 1; load 2; @2 on Další; "
                    "save 2 >; load 3; load 4; @4 on Dokončit; save 4 <; load 3; load 2; @2 on Další; "
                    "store TScriptedWizard",
                    true, false},
        TWizardCase{"load_refuses_a_page", [](TWizardScript& s) { s.Pages[2].Refuse = true; }, "NNC",
                    "restore TScriptedWizard; init; load 0; @0 off Další; save 0 >; load 1; @1 on Další; save 1 >; "
                    "load 2; @1 on Další; store TScriptedWizard",
                    true, false},
        TWizardCase{"back_to_the_first_page_disables_back", nullptr, "NPPC",
                    "restore TScriptedWizard; init; load 0; @0 off Další; save 0 >; load 1; @1 on Další; save 1 <; "
                    "load 0; @0 off Další; @0 off Další; store TScriptedWizard",
                    true, false},
        TWizardCase{"save_refuses_to_leave", [](TWizardScript& s) { s.Pages[0].RefuseLeave = true; }, "NC",
                    "restore TScriptedWizard; init; load 0; @0 off Další; save 0 >; @0 off Další; "
                    "store TScriptedWizard",
                    true, false},
        TWizardCase{"finish_on_the_last_page", nullptr, "NNNNN",
                    "restore TScriptedWizard; init; load 0; @0 off Další; " KARBO_TO_LAST "; store TScriptedWizard",
                    true, true},
        TWizardCase{"failed_work_is_not_reported_done",
                    [](TWizardScript& s) { s.WorkCompletes = false; }, "NNNNN",
                    "restore TScriptedWizard; init; load 0; @0 off Další; " KARBO_TO_LAST "; store TScriptedWizard",
                    true, false},
        TWizardCase{"back_disabled_after_passed_over_first_pages",
                    [](TWizardScript& s) { s.Pages[0].Skip = s.Pages[1].Skip = true; }, "PNPC",
                    "restore TScriptedWizard; init; load 0; load 1; load 2; @2 off Další; @2 off Další; save 2 >; "
                    "load 3; @3 on Další; save 3 <; load 2; @2 off Další; store TScriptedWizard",
                    true, false},
        TWizardCase{"process_again_once_restarts", [](TWizardScript& s) { s.ProcessAgainTimes = 1; }, "NNNNNNNNNN",
                    "restore TScriptedWizard; init; load 0; @0 off Další; " KARBO_TO_LAST "; again; load 0; "
                    "@0 off Další; " KARBO_TO_LAST "; store TScriptedWizard",
                    true, true},
        TWizardCase{"every_page_passed_over_runs_without_showing",
                    [](TWizardScript& s) {
                        // With no page to show, the configuration is restored a second time and
                        // the work runs at once; nothing is stored, since no dialog was closed.
                        for (TPageScript& p : s.Pages)
                            p.Skip = true;
                    },
                    "",
                    "restore TScriptedWizard; init; load 0; load 1; load 2; load 3; load 4; "
                    "restore TScriptedWizard; work",
                    false, true},
        TWizardCase{"esc_closes_like_return", nullptr, "E",
                    "restore TScriptedWizard; init; load 0; @0 off Další; store TScriptedWizard", true, false}),
    [](const testing::TestParamInfo<TWizardCase>& i) { return std::string(i.param.Name); });

#undef KARBO_TO_LAST

// Execute answers just true or false, so the modal result is checked here by calling ShowModal
// directly, once for each way of closing.
TEST(Processing, ReturnAndEscCloseWithTheCancelResult)
{
    for (const bool esc : {false, true}) {
        TWizardScript script;
        const TShownScope answer([esc](TfrmProcessing& d) {
            if (esc)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.sbtCancel->click();
        });
        // Declared after the script and the hook's scope, so it is destroyed before both and
        // cannot reach a dead script.
        TScriptedWizard d;
        d.Script = &script;
        EXPECT_EQ(d.ShowModal(), TfrmProcessing::mrCancel) << (esc ? "Esc" : "Návrat");
        EXPECT_FALSE(d.ProcessingCompleted());
    }
}

TEST(Processing, PagesHaveNoTabsAndTheButtonsTheirCaptions)
{
    TWizardScript script;
    TScriptedWizard d;
    d.Script = &script;
    // Fatal, because the loop below indexes five pages.
    ASSERT_EQ(d.pgcProcessingOptions->PageCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(d.pgcProcessingOptions->Pages(i)->TabVisible()) << i;
    // The form's own page has to stay in front of those added in the constructor.
    EXPECT_EQ(d.pgcProcessingOptions->Pages(0), d.crPage1);
    EXPECT_EQ(d.sbtPrev->text(), u("Zpět"));
    EXPECT_EQ(d.sbtNext->text(), u("Další"));
    EXPECT_EQ(d.sbtCancel->text(), u("Návrat"));
}

} // namespace

} // namespace processingtest
