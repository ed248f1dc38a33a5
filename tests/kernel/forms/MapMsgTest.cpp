/*
 * Checks messages and yes/no questions that the user can switch off with a check box, together
 * with the configuration section where that choice is kept. The fixture points the global Map at a
 * registry over a fresh store and installs a presenter that records each dialog and replies with a
 * scripted tick and answer. A test calls the message functions and then compares two results: the
 * dialogs collected in Shown and the keys left in Store. Map lives outside the fixture, so SetUp
 * and TearDown must stay a matched pair.
 */
#include "kernel/forms/msg/MapMsg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "support/StoreCfgRegistry.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace mapmsgtest {

namespace {

// Literals with accented letters are decoded as UTF-8 explicitly; reading them as Latin-1 would
// split each such letter into several wrong characters.
QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

// One recorded dialog. Cursor is sampled while the presenter runs, so it tells which cursor was
// active during the dialog, not before or after it.
struct TShown
{
    TAniDialogType Kind;
    QString Caption;
    QString Text;
    bool ShowCheckBox;
    bool DisableNoWhenChecked;
    TCursor Cursor;
};

class OptionalMsgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The previous registry is kept apart from Map, so a test may replace Map again, as
        // NoStoreTest does, and TearDown still restores the right one.
        FSavedMap = Map;
        Store = TMapCfgStorage::Create();
        Map = std::make_shared<TCfgOnlyRegistry>(std::make_shared<TStoreCfg>(Store));
        // The lambda reads Tick and Answer when a dialog comes up, not when it is installed, so a
        // test can change them between two calls. It captures this and therefore must not outlive
        // the fixture.
        FMessages = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType Kind, TMsgAlign, const QString& Caption, const QString& Msg, int, bool Box,
                   bool DisableNo, bool& Checked) {
                Shown.push_back({Kind, Caption, Msg, Box, DisableNo, Screen::Cursor()});
                Checked = Tick;
                return Answer;
            });
    }
    void TearDown() override
    {
        FMessages.reset();
        Map = FSavedMap;
    }

    // Returns the stored section as key=value lines, so that one comparison covers names, values
    // and the absence of extra keys.
    QStringList Section() const
    {
        QStringList list;
        Store->GetSection(MapMessagesSection, list);
        return list;
    }

    std::shared_ptr<TMapCfgStorage> Store;
    std::vector<TShown> Shown;
    bool Tick = false;
    bool Answer = true;

private:
    IMapInterfacePtr FSavedMap;
    std::unique_ptr<TMessagePresenterScope> FMessages;
};

// ---- the three kinds of message ---------------------------------------------

struct TKindCase
{
    // Becomes the suffix of the generated test name, so it must be unique among the cases and use
    // only letters, digits and underscores.
    const char* Name;
    std::function<void(const QString&, const QString&)> Show;
    TAniDialogType Kind;
    const char* Word;
    TMsgType LogKind;
};

// GoogleTest finds this by argument-dependent lookup and names the case in failure messages
// instead of dumping its bytes.
void PrintTo(const TKindCase& Case, std::ostream* os)
{
    *os << Case.Name;
}

class OptionalKindTest : public OptionalMsgTest, public ::testing::WithParamInterface<TKindCase>
{
};

// Two calls under the identifier X with the box ticked give one dialog but two log lines: the box
// silences the dialog, not the log.
TEST_P(OptionalKindTest, SwitchedOffByTheBoxAndLoggedEveryTime)
{
    const TKindCase& c = GetParam();
    const karbo::test::LogCapture log;
    Tick = true;
    c.Show(QStringLiteral("X"), u("Vrstva chybí"));
    c.Show(QStringLiteral("X"), u("Vrstva chybí"));
    // ASSERT rather than EXPECT, because the lines below index Shown[0].
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Kind, c.Kind);
    EXPECT_EQ(Shown[0].Caption, ApplicationTitle() + QStringLiteral(" - ") + u(c.Word));
    EXPECT_EQ(Shown[0].Text, u("Vrstva chybí"));
    EXPECT_TRUE(Shown[0].ShowCheckBox);
    EXPECT_FALSE(Shown[0].DisableNoWhenChecked);
    EXPECT_EQ(log.Lines(c.LogKind), QStringList({u("Vrstva chybí"), u("Vrstva chybí")}));

    // Identifiers are compared exactly.
    c.Show(QStringLiteral("x"), u("Jiná"));
    EXPECT_EQ(Shown.size(), 2u);
}

// Notice and info differ in dialog kind and caption word but share the mtInf log type.
INSTANTIATE_TEST_SUITE_P(Kinds, OptionalKindTest,
                         ::testing::Values(TKindCase{"warning", &OptionalWarningMsg, dtWRN, "varování", mtWrn},
                                           TKindCase{"notice", &OptionalNoticeMsg, dtATT, "upozornění", mtInf},
                                           TKindCase{"info", &OptionalInfoMsg, dtINF, "oznámení", mtInf}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(OptionalMsgTest, UntickedMessageIsShownAgain)
{
    OptionalInfoMsg(QStringLiteral("A"), QStringLiteral("a"));
    OptionalInfoMsg(QStringLiteral("A"), QStringLiteral("a"));
    EXPECT_EQ(Shown.size(), 2u);
    // The -1 is the default passed to ReadInteger, so getting it back means that Count was never
    // written for an unticked message.
    EXPECT_EQ(Store->ReadInteger(MapMessagesSection, QStringLiteral("Count"), -1), -1);
}

TEST_F(OptionalMsgTest, DefaultCursorDuringTheDialogRestoredAfter)
{
    Screen::SetCursor(crHourGlass);
    OptionalWarningMsg(QStringLiteral("A"), QStringLiteral("a"));
    ShowOptionalQuestion(QStringLiteral("Q"), QStringLiteral("q?"), false);
    // The cursor is read first and then set back to default before any assertion, so a failing
    // ASSERT cannot leave the hourglass on for later tests.
    const TCursor after = Screen::Cursor();
    Screen::SetCursor(crDefault);
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown[0].Cursor, crDefault);
    EXPECT_EQ(Shown[1].Cursor, crDefault);
    EXPECT_EQ(after, crHourGlass);
}

// ---- questions --------------------------------------------------------------

TEST_F(OptionalMsgTest, QuestionCaptionAndRememberedYes)
{
    Tick = true;
    EXPECT_TRUE(ShowOptionalQuestion(QStringLiteral("Q"), u("Smazat?"), true));
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Kind, dtQST);
    EXPECT_EQ(Shown[0].Caption, ApplicationTitle() + u(" - potvrzení"));
    EXPECT_TRUE(Shown[0].ShowCheckBox);
    EXPECT_TRUE(Shown[0].DisableNoWhenChecked);

    // The presenter would now say No, so the expected Yes can only come from the remembered entry.
    Answer = false;
    EXPECT_TRUE(ShowOptionalQuestion(QStringLiteral("Q"), u("Smazat?"), true));
    EXPECT_EQ(Shown.size(), 1u);
}

TEST_F(OptionalMsgTest, RememberedAnswerReturnedWithoutAsking)
{
    // The section is written by hand: Count gives the number of entries, MSG0 and MSG1 hold
    // identifiers, and the -value key holds an answer. "Bare" has no such key and reads as Yes.
    Store->WriteInteger(MapMessagesSection, QStringLiteral("Count"), 2);
    Store->WriteString(MapMessagesSection, QStringLiteral("MSG0"), QStringLiteral("No"));
    Store->WriteBoolean(MapMessagesSection, QStringLiteral("MSG0-value"), false);
    Store->WriteString(MapMessagesSection, QStringLiteral("MSG1"), QStringLiteral("Bare"));
    Answer = false;
    EXPECT_FALSE(ShowOptionalQuestion(QStringLiteral("No"), QStringLiteral("?"), false));
    Answer = false;
    EXPECT_TRUE(ShowOptionalQuestion(QStringLiteral("Bare"), QStringLiteral("?"), false));
    // For "No" the presenter would have returned false as well, so only the empty list proves that
    // the stored answer was used.
    EXPECT_TRUE(Shown.empty());
    // A different case is another question.
    EXPECT_FALSE(ShowOptionalQuestion(QStringLiteral("no"), QStringLiteral("?"), false));
    EXPECT_EQ(Shown.size(), 1u);
}

// ---- the stored section -----------------------------------------------------

TEST_F(OptionalMsgTest, SectionHoldsEveryEntryAndResetStartsOver)
{
    Tick = true;
    OptionalWarningMsg(QStringLiteral("W"), QStringLiteral("w"));
    OptionalNoticeMsg(QStringLiteral("N"), QStringLiteral("n"));
    Answer = true;
    ShowOptionalQuestion(QStringLiteral("Q"), QStringLiteral("q?"), true);
    // Numbering starts at 0 while Count is the total, so three entries end at MSG2. Only the
    // question carries a -value key.
    EXPECT_EQ(Section(), QStringList({QStringLiteral("Count=3"), QStringLiteral("MSG0=W"),
                                      QStringLiteral("MSG1=N"), QStringLiteral("MSG2=Q"),
                                      QStringLiteral("MSG2-value=True")}));

    ResetOptionalMsgs();
    EXPECT_EQ(Store->ReadInteger(MapMessagesSection, QStringLiteral("Count"), -1), 0);
    // After the reset W is unknown again: it becomes the fourth dialog, after the three above, and
    // takes slot MSG0 anew, which brings Count to 1.
    OptionalWarningMsg(QStringLiteral("W"), QStringLiteral("w"));
    EXPECT_EQ(Shown.size(), 4u);
    EXPECT_EQ(Store->ReadString(MapMessagesSection, QStringLiteral("MSG0"), QString()), QStringLiteral("W"));
    EXPECT_EQ(Store->ReadInteger(MapMessagesSection, QStringLiteral("Count"), -1), 1);
}

TEST_F(OptionalMsgTest, PlainEntryDropsAStaleRememberedAnswer)
{
    Tick = true;
    // Answer is No throughout, so the Yes expected at the end cannot come from the presenter.
    Answer = false;
    Store->WriteInteger(MapMessagesSection, QStringLiteral("Count"), 1);
    Store->WriteString(MapMessagesSection, QStringLiteral("MSG0"), QStringLiteral("Old"));
    Store->WriteBoolean(MapMessagesSection, QStringLiteral("MSG0-value"), false);
    Store->WriteString(QStringLiteral("Other"), QStringLiteral("MSG0-value"), QStringLiteral("kept"));
    // The reset makes slot 0 free, and the plain message "New" then takes it. Were the old
    // MSG0-value=False left there, "New" would later read as a question answered No. The same key
    // in section "Other" must survive.
    ResetOptionalMsgs();
    OptionalInfoMsg(QStringLiteral("New"), QStringLiteral("n"));
    EXPECT_FALSE(Store->KeyExists(MapMessagesSection, QStringLiteral("MSG0-value")));
    EXPECT_EQ(Store->ReadString(QStringLiteral("Other"), QStringLiteral("MSG0-value"), QString()),
              QStringLiteral("kept"));
    // Asked as a question under the same identifier, the entry reads Yes.
    EXPECT_TRUE(ShowOptionalQuestion(QStringLiteral("New"), QStringLiteral("?"), false));
    EXPECT_EQ(Shown.size(), 1u);
}

// ---- without a manager ------------------------------------------------------

struct TRegistryCase
{
    const char* Name;
    std::function<IMapInterfacePtr()> Make;
};

void PrintTo(const TRegistryCase& Case, std::ostream* os)
{
    *os << Case.Name;
}

class NoStoreTest : public OptionalMsgTest, public ::testing::WithParamInterface<TRegistryCase>
{
};

// With no place to store the tick, it has no effect: two rounds of one warning and one question
// give four dialogs. Store stays empty because the replaced Map no longer leads to it.
TEST_P(NoStoreTest, ShownEveryTimeNothingStored)
{
    Map = GetParam().Make();
    Tick = true;
    for (int i = 0; i < 2; ++i) {
        OptionalWarningMsg(QStringLiteral("W"), QStringLiteral("w"));
        EXPECT_TRUE(ShowOptionalQuestion(QStringLiteral("Q"), QStringLiteral("q?"), true));
    }
    ResetOptionalMsgs();
    EXPECT_EQ(Shown.size(), 4u);
    EXPECT_EQ(Store->GetCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Registries, NoStoreTest,
    ::testing::Values(TRegistryCase{"no_registry", [] { return IMapInterfacePtr(); }},
                      TRegistryCase{"no_manager", [] { return std::make_shared<TCfgOnlyRegistry>(nullptr); }},
                      TRegistryCase{"no_user_store",
                                    [] {
                                        return std::make_shared<TCfgOnlyRegistry>(
                                            std::make_shared<TStoreCfg>(nullptr));
                                    }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// ---- through the progress routines ------------------------------------------

TEST_F(OptionalMsgTest, ProgressOptionalQuestionSwitchedOffIsNotAskedAgain)
{
    const TProgressPresenterScope presenter(std::make_shared<TMultiProgressPresenter>());
    Tick = true;
    EXPECT_TRUE(ProgressOptionalQuestion(QStringLiteral("K"), QStringLiteral("Pokračovat?")));
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_TRUE(Shown[0].DisableNoWhenChecked);
    // The second call must get its Yes from the store, under the same MSG0 entry that the ordinary
    // questions use.
    Answer = false;
    EXPECT_TRUE(ProgressOptionalQuestion(QStringLiteral("K"), QStringLiteral("Pokračovat?")));
    EXPECT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Store->ReadString(MapMessagesSection, QStringLiteral("MSG0"), QString()), QStringLiteral("K"));
}

} // namespace

} // namespace mapmsgtest
