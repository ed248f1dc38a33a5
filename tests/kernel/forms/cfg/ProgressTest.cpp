/*
 * Checks the global progress routines: the nesting of runs, the messages and questions inside
 * them, interruption and quiet mode. A fake presenter hands out a fake dialog, and both write what
 * is asked of them into one journal, so a test can compare the exact order of calls. Message boxes
 * are caught by a second hook and kept in lists. The routines share global state, so the fixture
 * closes runs that a test left open before its fakes go away.
 */
#include "kernel/forms/cfg/Progress.h"

#include "kernel/base/Messages.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace progresstest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Everything the routines ask of the display and of the presenter, in order.
struct Journal
{
    QStringList Events;
    // The fake dialog's answer when asked whether it has messages; a test may change it in the
    // middle of a run.
    bool MessagesExist = false;
    bool ThrowOnInit = false;
};

// Writes to a journal that it does not own. The routines under test create and free the dialog, so
// its record has to outlive it, down to the "free" entry.
class FakeDialog : public IProgressDialog
{
public:
    explicit FakeDialog(Journal& J) : FJ(J) { FJ.Events << QStringLiteral("create"); }
    ~FakeDialog() override { FJ.Events << QStringLiteral("free"); }

    void ProgressInit(TProgressMode Mode, int Count, const QString& Caption, const QString& TerminateMsg) override
    {
        // Throws before the entry is written, so a failed opening leaves no "init" in the journal.
        if (FJ.ThrowOnInit)
            throw Exception(QStringLiteral("no screen"));
        // The two texts go in with one call of arg, so a percent sign followed by a digit in the
        // caption is not taken for a place to fill. An empty last text leaves a space at the end
        // of the entry, which the expected lists repeat.
        FJ.Events << QStringLiteral("init %1 %2 %3 %4").arg(int(Mode)).arg(Count).arg(Caption, TerminateMsg);
    }
    void ProgressDone() override { FJ.Events << QStringLiteral("done"); }
    void ProgressMessage(const QString& LogText) override { FJ.Events << QStringLiteral("msg ") + LogText; }
    bool ProgressMessagesExists() const override { return FJ.MessagesExist; }
    void ProgressMessagesClear() override { FJ.Events << QStringLiteral("clear"); }
    void ProgressIncrement(int Step) override { FJ.Events << QStringLiteral("inc %1").arg(Step); }
    void ProgressSetTo(int Value) override { FJ.Events << QStringLiteral("set %1").arg(Value); }
    void ProgressUpdate() override { FJ.Events << QStringLiteral("update"); }

private:
    Journal& FJ;
};

// The arguments of one collision dialog as the presenter received them, after the routine has cut
// down the offered answers.
struct CollisionCall
{
    QString WndCaption, TableName, Info;
    TCollisionSolutions Offered;
    QStringList Names;
};

class FakePresenter : public TProgressPresenter
{
public:
    explicit FakePresenter(Journal& J) : FJ(J) {}
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<FakeDialog>(FJ); }
    bool OptionalQuestion(const QString& MsgId, const QString& Text, bool DisableNoWhenChecked) override
    {
        // The flag is written as 0 or 1, which is the last figure of the entry.
        FJ.Events << QStringLiteral("optional %1 %2 %3").arg(MsgId, Text).arg(int(DisableNoWhenChecked));
        return OptionalAnswer;
    }
    TCollisionSolution CollisionDialog(const QString& WndCaption, const QString& TableName, const QString& Info,
                                       TCollisionSolutions SolEnabled, const QStringList& SolNames) override
    {
        Collisions.append({WndCaption, TableName, Info, SolEnabled, SolNames});
        return CollisionAnswer;
    }

    bool OptionalAnswer = true;
    TCollisionSolution CollisionAnswer = csSkip;
    QList<CollisionCall> Collisions;

private:
    Journal& FJ;
};

class Progress : public ::testing::Test
{
protected:
    void SetUp() override
    {
        presenter = std::make_shared<FakePresenter>(journal);
        progressScope = std::make_unique<TProgressPresenterScope>(presenter);
        // Stands in for the message boxes: it records the text, kind and caption, and answers with
        // questionAnswer, which a test can change between two questions.
        messageScope = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType k, TMsgAlign, const QString& caption, const QString& msg, int, bool, bool, bool&) {
                boxes << msg;
                kinds << k;
                captions << caption;
                return questionAnswer;
            });
    }
    void TearDown() override
    {
        // Quiet mode has to end first. ProgressDone closes no level while it is on, so the loop
        // below would never finish.
        QuietMode = false;
        while (ProgressDepth() > 0)
            ProgressDone();
    }

    // Declared first and so destroyed last, because the presenter and its dialogs hold a reference
    // to it.
    Journal journal;
    std::shared_ptr<FakePresenter> presenter;
    std::unique_ptr<TProgressPresenterScope> progressScope;
    std::unique_ptr<TMessagePresenterScope> messageScope;
    QStringList boxes;
    QList<TAniDialogType> kinds;
    QStringList captions;
    bool questionAnswer = true;
};

TEST_F(Progress, NestedLevelsShareOneDisplayThatTheOutermostDoneFrees)
{
    ProgressInit(pmProgress, 2, u("Import"), u("Přerušit import?"));
    EXPECT_EQ(ProgressDepth(), 1);
    ProgressIncrement(1);
    ProgressInit(pmProgress, 3, u("Soubor"));
    EXPECT_EQ(ProgressDepth(), 2);
    ProgressSetTo(2);
    ProgressDone();
    EXPECT_EQ(ProgressDepth(), 1);
    ProgressDone();
    EXPECT_EQ(ProgressDepth(), 0);

    // Two levels give one "create" and one "free", but each level has its own "init" and "done".
    // The first number is the mode and the second the count.
    EXPECT_EQ(journal.Events, QStringList({u("create"), u("init 2 2 Import Přerušit import?"), u("inc 1"),
                                           u("init 2 3 Soubor "), u("set 2"), u("done"), u("done"), u("free")}));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(Progress, TheOutermostModeDecidesWhetherADisplayExists)
{
    ProgressInit(pmNone, 0, u("Tiše"));
    // The inner level asks for a bar, but the run began without a display and does not get one
    // later.
    ProgressInit(pmProgress, 10, u("Vnitřní"));
    ProgressIncrement(1);
    ProgressWarning(u("zahozeno"));
    EXPECT_FALSE(ProgressMessagesExist());
    ProgressDone();
    ProgressDone();
    EXPECT_TRUE(journal.Events.isEmpty());
    EXPECT_TRUE(boxes.isEmpty()) << "a run without a display drops its messages";

    // Only the hour-glass: the display is still what shows it.
    ProgressInit(pmCursor, 5, u("Čekejte"));
    ProgressDone();
    EXPECT_EQ(journal.Events, QStringList({u("create"), u("init 1 5 Čekejte "), u("done"), u("free")}));
}

TEST_F(Progress, WithoutAPresenterARunCountsButShowsNothing)
{
    SetProgressPresenter(nullptr);
    ProgressInit(pmProgress, 3, u("Bez obrazovky"));
    ProgressInit(pmProgress, 2, u("Vnořené"));
    // The depth is counted even when there is nothing to show, so init and done still pair up.
    EXPECT_EQ(ProgressDepth(), 2);
    ProgressIncrement(1);
    ProgressError(u("zahozeno"));
    EXPECT_FALSE(ProgressMessagesExist());
    ProgressDone();
    ProgressDone();
    EXPECT_EQ(ProgressDepth(), 0);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(Progress, DoneWithoutARunReportsAndDoesNotUnderflow)
{
    karbo::test::LogCapture log;
    ProgressDone();
    // The depth stays at 0. If it went below, the next run would not count as the outermost and
    // would open no display.
    EXPECT_EQ(ProgressDepth(), 0);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(kinds.first(), dtERR);
    EXPECT_EQ(boxes.first(), u("ProgressDone: Pokus o uvolnění neinicializovaného průběhu!"));
    EXPECT_TRUE(captions.first().endsWith(u(" - Chyba")));
    // The text of the box also goes to the log as an error.
    EXPECT_EQ(log.Lines(mtErr), QStringList({boxes.first()}));

    // The next run nests as usual.
    ProgressInit(pmProgress, 1, u("A"));
    EXPECT_EQ(ProgressDepth(), 1);
    ProgressDone();
    EXPECT_EQ(ProgressDepth(), 0);
    EXPECT_TRUE(journal.Events.endsWith(u("free")));
}

TEST_F(Progress, TheInterruptLastsUntilTheNextOutermostInit)
{
    ProgressInit(pmProgress, 2, u("Vnější"));
    EXPECT_FALSE(ProgressInterrupted());
    ProgressInterrupt();
    EXPECT_TRUE(ProgressInterrupted());
    ProgressInit(pmProgress, 2, u("Vnitřní"));
    EXPECT_TRUE(ProgressInterrupted()) << "an inner init keeps the user's interrupt";
    ProgressDone();
    EXPECT_TRUE(ProgressInterrupted());
    ProgressDone();
    EXPECT_TRUE(ProgressInterrupted()) << "the caller still sees it after the run";
    ProgressInit(pmProgress, 2, u("Další"));
    EXPECT_FALSE(ProgressInterrupted());
    ProgressDone();
}

TEST_F(Progress, TheBreakLastsUntilTheNextInitOrDone)
{
    // Each step opens or closes a level after a break; every one clears it.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"outer init", [] { ProgressInit(pmProgress, 2, u("Vnější")); }},
        {"inner init", [] { ProgressInit(pmNone, 2, u("Vnitřní")); }},
        {"inner done", [] { ProgressDone(); }},
        {"outer done", [] { ProgressDone(); }},
        {"init in quiet mode", [] { QuietMode = true; ProgressInit(pmProgress, 2, u("Tiše")); }},
        {"done in quiet mode", [] { ProgressDone(); QuietMode = false; }},
    };
    // The steps depend on their order. The first four take the depth through 1, 2, 1 and 0; the
    // last two form a pair in quiet mode, where no level opens but the break is still cleared.
    for (const auto& [name, step] : steps) {
        ProgressBreak();
        EXPECT_TRUE(ProgressInterrupted()) << "before " << name;
        step();
        EXPECT_FALSE(ProgressInterrupted()) << "after " << name;
    }
    EXPECT_EQ(ProgressDepth(), 0);
}

TEST_F(Progress, QuietModeShowsNothingCountsNothingAndAnswersForTheUser)
{
    QuietMode = true;
    ProgressInit(pmProgress, 3, u("Tiše"));
    EXPECT_EQ(ProgressDepth(), 0);
    ProgressInfo(u("nic"));
    EXPECT_FALSE(ProgressQuestion(u("k"), u("Pokračovat?")));
    // Quiet mode comes before the preset: gcsOverwriteAll would give csOverwrite, but the answer
    // is csAbort and nothing is overwritten unseen.
    EXPECT_EQ(CollisionQuestion(u("Přepsat"), u("T"), u("i"), {csAbort, csOverwrite}, {}, gcsOverwriteAll), csAbort);
    ProgressDone();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(journal.Events.isEmpty());
    EXPECT_TRUE(presenter->Collisions.isEmpty());

    // Quiet inside a run that shows: the display hears nothing meanwhile.
    QuietMode = false;
    ProgressInit(pmProgress, 3, u("Nahlas"));
    // Set to true so that the "no messages" answer below can come from quiet mode alone.
    journal.MessagesExist = true;
    QuietMode = true;
    // Not counted, and neither is its ProgressDone, so quiet mode must cover both. Turning it off
    // between them would make that ProgressDone close the outer run.
    ProgressInit(pmProgress, 2, u("Tiše"));
    ProgressIncrement(1);
    ProgressSetTo(2);
    ProgressWarning(u("nic"));
    EXPECT_FALSE(ProgressMessagesExist());
    ProgressDone();
    QuietMode = false;
    EXPECT_EQ(ProgressDepth(), 1);
    EXPECT_TRUE(ProgressMessagesExist());
    ProgressDone();
    EXPECT_EQ(journal.Events, QStringList({u("create"), u("init 2 3 Nahlas "), u("done"), u("free")}));
}

TEST_F(Progress, MessagesGoToTheDisplayOrBecomeMessageBoxesOutsideARun)
{
    struct Case
    {
        // The four message routines share one signature, so one body can test them all through a
        // pointer.
        void (*Routine)(const QString&);
        const char* Icon;
        TAniDialogType Kind;
        TMsgType Level;
    };
    const Case cases[] = {
        {&ProgressMessage, "", dtINF, mtInf},
        {&ProgressInfo, "<icon=40> ", dtINF, mtInf},
        {&ProgressError, "<icon=157> ", dtERR, mtErr},
        {&ProgressWarning, "<icon=491> ", dtWRN, mtWrn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Icon);
        // The cases share one fixture, so the records of the case before must go.
        journal.Events.clear();
        boxes.clear();
        kinds.clear();
        karbo::test::LogCapture log;
        // A percent sign is text, not a format.
        const QString text = u("Hotovo 100 % řádků");

        c.Routine(text);
        // Outside a run the text appears in a box as it is. The icon tag is added only for the
        // display, where one window shows messages of different kinds.
        ASSERT_EQ(boxes, QStringList({text}));
        EXPECT_EQ(kinds, QList<TAniDialogType>({c.Kind}));
        EXPECT_EQ(log.Lines(c.Level), QStringList({text}));

        ProgressInit(pmLog, 0, u("Kontrola"));
        c.Routine(text);
        // The empty text must leave no trace, so the journal below holds a single "msg" entry.
        c.Routine(QString());
        ProgressDone();
        EXPECT_EQ(journal.Events, QStringList({u("create"), u("init 3 0 Kontrola "),
                                               u("msg ") + QString::fromUtf8(c.Icon) + text, u("done"), u("free")}));
        EXPECT_EQ(boxes.size(), 1) << "nothing more is shown in a run";

        c.Routine(QString());
        EXPECT_EQ(boxes.size(), 1) << "an empty text is ignored";
    }
}

TEST_F(Progress, MessagesExistAsTheDisplaySays)
{
    EXPECT_FALSE(ProgressMessagesExist());
    ProgressInit(pmProgress, 1, u("A"));
    EXPECT_FALSE(ProgressMessagesExist());
    journal.MessagesExist = true;
    EXPECT_TRUE(ProgressMessagesExist());
    ProgressDone();
    // The flag in the journal is still true, but with no display left the answer is false.
    EXPECT_FALSE(ProgressMessagesExist()) << "the display has gone";
}

TEST_F(Progress, AQuestionIsAskedOncePerKeyWithinARunWithADisplay)
{
    ProgressInit(pmProgress, 2, u("Import"));
    questionAnswer = false;
    EXPECT_FALSE(ProgressQuestion(u("Přepsat soubor"), u("Přepsat 50 % souboru?")));
    // The answer is turned round before the key is used again. Getting false once more shows that
    // it was remembered and not asked for.
    questionAnswer = true;
    EXPECT_FALSE(ProgressQuestion(u("PŘEPSAT SOUBOR"), u("znovu?"))) << "the same key in other letter case";
    EXPECT_TRUE(ProgressQuestion(u("Jiný klíč"), u("Jiný dotaz?")));
    ProgressDone();
    // Two boxes for three questions: the text "znovu?" was not shown to anyone.
    EXPECT_EQ(boxes, QStringList({u("Přepsat 50 % souboru?"), u("Jiný dotaz?")}));
    EXPECT_EQ(kinds, QList<TAniDialogType>({dtQST, dtQST}));

    // The next run has forgotten the answers.
    ProgressInit(pmProgress, 2, u("Import"));
    // The answer kept for this key was false, and the new run gets true, so it did ask.
    EXPECT_TRUE(ProgressQuestion(u("Přepsat soubor"), u("Přepsat 50 % souboru?")));
    ProgressDone();
    EXPECT_EQ(boxes.size(), 3);
}

TEST_F(Progress, WithoutADisplayAQuestionIsAskedEveryTime)
{
    const std::vector<std::pair<const char*, std::function<void()>>> settings = {
        {"outside a run", [] {}},
        {"in a run without a display", [] { ProgressInit(pmNone, 2, u("Tiše")); }},
    };
    for (const auto& [name, open] : settings) {
        SCOPED_TRACE(name);
        boxes.clear();
        open();
        EXPECT_TRUE(ProgressQuestion(u("k"), u("Dotaz?")));
        // Outside a display nothing is remembered: the same key brings a second box.
        EXPECT_TRUE(ProgressQuestion(u("k"), u("Dotaz?")));
        EXPECT_EQ(boxes.size(), 2);
        // Closes the run that the setting may have opened, so that the next case starts at depth
        // 0.
        while (ProgressDepth() > 0)
            ProgressDone();
    }
}

TEST_F(Progress, AnOptionalQuestionGoesToThePresenterAndIsRemembered)
{
    ProgressInit(pmProgress, 2, u("Export"));
    presenter->OptionalAnswer = false;
    EXPECT_FALSE(ProgressOptionalQuestion(u("ExportPrepsat"), u("Přepsat?")));
    presenter->OptionalAnswer = true;
    // The message id is the key and its letter case does not count, so the first answer holds
    // although the presenter would now say yes.
    EXPECT_FALSE(ProgressOptionalQuestion(u("exportprepsat"), u("Přepsat?")));
    ProgressDone();
    // A single entry shows that the presenter was asked once. The 1 at its end is the flag that
    // the routine passes when the caller gives none.
    EXPECT_EQ(journal.Events.filter(u("optional")), QStringList({u("optional ExportPrepsat Přepsat? 1")}));
    EXPECT_TRUE(boxes.isEmpty());

    // The presenter of a process without a user interface asks the plain question.
    SetProgressPresenter(nullptr);
    questionAnswer = true;
    EXPECT_TRUE(ProgressOptionalQuestion(u("ExportPrepsat"), u("Přepsat 100 %?")));
    EXPECT_EQ(boxes, QStringList({u("Přepsat 100 %?")}));
    EXPECT_EQ(kinds, QList<TAniDialogType>({dtQST}));
}

TEST_F(Progress, APresetAnswersTheCollisionWithoutAsking)
{
    const std::pair<TTriStateCollision, TCollisionSolution> cases[] = {
        {gcsOverwriteAll, csOverwrite}, {gcsSkipAll, csSkip}, {gcsInsertAll, csInsert}};
    ProgressInit(pmProgress, 5, u("Import"));
    // The preset decides even though csAbort is the one answer offered, so the caller must be able
    // to handle it.
    for (const auto& [preset, expected] : cases)
        EXPECT_EQ(CollisionQuestion(u("Přepsat"), u("T"), u("i"), {csAbort}, {}, preset), expected);
    ProgressDone();
    EXPECT_TRUE(presenter->Collisions.isEmpty());
}

TEST_F(Progress, AnAllAnswerHoldsForTheRunAndASingleOneIsAskedAgain)
{
    const TCollisionSolutions all = {csAbort, csOverwrite, csSkip, csInsert, csOverwriteAll, csSkipAll, csInsertAll};
    const QStringList names = {u("Přepsat"), u("Přeskočit"), u("Přejmenovat")};
    ProgressInit(pmProgress, 5, u("Import"));

    presenter->CollisionAnswer = csSkip;
    // A single answer settles this one item. The next question under the same caption goes to the
    // dialog again.
    EXPECT_EQ(CollisionQuestion(u("Přepsat dokument"), u("Doc"), u("Přepsat a.jpg?"), all, names, gcsRequest), csSkip);
    presenter->CollisionAnswer = csOverwriteAll;
    // The dialog returns csOverwriteAll, but the caller gets the plain csOverwrite; the "all" part
    // is kept by the routine and the caller need not handle it.
    EXPECT_EQ(CollisionQuestion(u("Přepsat dokument"), u("Doc"), u("Přepsat b.jpg?"), all, names, gcsRequest),
              csOverwrite);
    // Answered from memory. The key is the window caption without regard to case, and the
    // different info text plays no part.
    EXPECT_EQ(CollisionQuestion(u("PŘEPSAT DOKUMENT"), u("Doc"), u("Přepsat c.jpg?"), all, names, gcsRequest),
              csOverwrite);
    presenter->CollisionAnswer = csInsert;
    // Another caption is another key, so the dialog opens. Four questions have now led to three
    // dialogs.
    EXPECT_EQ(CollisionQuestion(u("Připojit dokument"), u("Doc"), u("d"), all, names, gcsRequest), csInsert);
    ASSERT_EQ(presenter->Collisions.size(), 3);
    const CollisionCall& first = presenter->Collisions.first();
    EXPECT_EQ(first.WndCaption, u("Přepsat dokument"));
    EXPECT_EQ(first.TableName, u("Doc"));
    EXPECT_EQ(first.Info, u("Přepsat a.jpg?"));
    EXPECT_EQ(first.Offered, all);
    EXPECT_EQ(first.Names, names);
    ProgressDone();

    // After the run the dialog asks again.
    presenter->CollisionAnswer = csAbort;
    ProgressInit(pmProgress, 5, u("Import"));
    EXPECT_EQ(CollisionQuestion(u("Přepsat dokument"), u("Doc"), u("e"), all, names, gcsRequest), csAbort);
    ProgressDone();
    EXPECT_EQ(presenter->Collisions.size(), 4);
}

TEST_F(Progress, AllAnswersAreOfferedOnlyWhenARunHasMoreThanOneItem)
{
    const TCollisionSolutions all = {csAbort, csOverwrite, csSkip, csInsert, csOverwriteAll, csSkipAll, csInsertAll};
    const TCollisionSolutions singles = {csAbort, csOverwrite, csSkip, csInsert};
    auto ask = [&] {
        // The result is ignored; the test looks at what the dialog was offered.
        CollisionQuestion(u("Přepsat"), u("T"), u("i"), all, {}, gcsRequest);
        return presenter->Collisions.last().Offered;
    };
    // A single answer is not remembered. With an "all" answer the later questions would skip the
    // dialog, and the last call on record would be an old one.
    presenter->CollisionAnswer = csSkip;

    EXPECT_EQ(ask(), singles) << "outside a run";
    ProgressInit(pmProgress, 1, u("Jeden"));
    ProgressInit(pmNone, 1, u("Jeden"));
    // Counts are not added up: two nested levels of one item each are still one item.
    EXPECT_EQ(ask(), singles) << "every level counts one item";
    ProgressInit(pmProgress, 7, u("Sedm"));
    EXPECT_EQ(ask(), all);
    ProgressDone();
    // The level with 7 items is closed, but the "all" answers stay on offer until the run ends.
    EXPECT_EQ(ask(), all) << "the run once had more than one item";
    ProgressDone();
    ProgressDone();

    ProgressInit(pmProgress, 1, u("Jeden"));
    EXPECT_EQ(ask(), singles) << "a new run starts single again";
    ProgressDone();
}

TEST_F(Progress, WithoutAPresenterACollisionAborts)
{
    SetProgressPresenter(nullptr);
    ProgressInit(pmProgress, 3, u("Import"));
    // Nobody can be asked, so the item is neither overwritten nor skipped: the caller is told to
    // stop.
    EXPECT_EQ(CollisionQuestion(u("Přepsat"), u("T"), u("i"), {csAbort, csSkip}, {}, gcsRequest), csAbort);
    ProgressDone();
}

TEST_F(Progress, ACollisionAnswerDoesNotAnswerAYesNoQuestionOfTheSameKey)
{
    ProgressInit(pmProgress, 3, u("Import"));
    presenter->CollisionAnswer = csSkipAll;
    // csSkipAll is now remembered for the key "Soubor" and would count as an answer if both kinds
    // of question shared one memory.
    EXPECT_EQ(CollisionQuestion(u("Soubor"), u("T"), u("i"), {csSkip, csSkipAll}, {}, gcsRequest), csSkip);
    questionAnswer = true;
    // The plain question still opens its box, so one key may serve both kinds in the same run.
    EXPECT_TRUE(ProgressQuestion(u("Soubor"), u("Pokračovat?")));
    EXPECT_EQ(boxes, QStringList({u("Pokračovat?")}));
    ProgressDone();
}

TEST_F(Progress, ALevelWhoseDisplayFailsToOpenIsNotLeftOpen)
{
    journal.ThrowOnInit = true;
    // The exception reaches the caller after the level is taken back and the dialog freed. As no
    // level is open, the caller must not call ProgressDone for it.
    EXPECT_THROW(ProgressInit(pmProgress, 3, u("A")), Exception);
    EXPECT_EQ(ProgressDepth(), 0);
    EXPECT_EQ(journal.Events, QStringList({u("create"), u("free")}));
    journal.ThrowOnInit = false;
    // The failure leaves nothing behind: the next run starts at depth 1.
    ProgressInit(pmProgress, 3, u("B"));
    EXPECT_EQ(ProgressDepth(), 1);
    ProgressDone();
}

TEST_F(Progress, TheGuardClosesTheLevelOnEveryWayOut)
{
    try {
        ProgressInit(pmProgress, 3, u("A"));
        // Made after ProgressInit has succeeded. If it stood before, a failed init would be
        // followed by a ProgressDone without a run, which reports an error.
        TProgressDoneGuard done;
        ProgressIncrement(1);
        // Unwinding destroys the guard before the handler runs, so "done" and "free" are in the
        // journal without a call by hand.
        throw EAbort();
    } catch (const EAbort&) {
    }
    EXPECT_EQ(ProgressDepth(), 0);
    EXPECT_EQ(journal.Events, QStringList({u("create"), u("init 2 3 A "), u("inc 1"), u("done"), u("free")}));
}

} // namespace

} // namespace progresstest
