/*
 * Checks the message routines by putting a recording presenter in place of the real dialogs. A
 * message is formatted if its routine takes arguments, written to the log and handed to the
 * presenter; a question goes to the presenter without being logged, and its answer is returned.
 * QuietMode suppresses the dialogs of its own thread and sends questions to the log instead. The
 * fixture sets the log file and the presenter before each test and restores the global state
 * afterwards, so a test has just to choose the answer and look at what was shown and logged.
 */
#include "kernel/base/Messages.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <gtest/gtest.h>
#include <thread>

namespace messagestest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Holds the arguments of one presenter call. The texts are copies, so they remain valid after the
// call has returned.
struct Shown
{
    TAniDialogType kind;
    TMsgAlign align;
    QString caption;
    QString msg;
    int countDown;
    bool showCheckBox;
    bool disableNo;
};

// Records every dialog and answers it as the test says.
class MessagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logPath = dir.file(QStringLiteral("m.log"));
        SetLogFileName(logPath);
        // The callback captures the fixture, so the scope must end before the fixture does. The
        // return value is the dialog's answer, and "checked" is an output that must be set on each
        // call.
        scope = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType k, TMsgAlign a, const QString& c, const QString& m, int cd, bool scb, bool dis,
                   bool& checked) {
                shown.push_back(Shown{k, a, c, m, cd, scb, dis});
                checked = answerChecked;
                return answer;
            });
    }
    void TearDown() override
    {
        // Ending the scope first withdraws the callback that points to this fixture. QuietMode is
        // reset because it would otherwise carry over to the next test on the same thread.
        scope.reset();
        SetLogFileName(QString());
        QuietMode = false;
    }

    // A missing file gives an empty string, so logTails then returns an empty list.
    QString log() const
    {
        QFile f(logPath);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        // The log is written in the ANSI code page.
        QStringDecoder dec("windows-1250");
        return dec.decode(f.readAll());
    }
    // Strips what changes from run to run by cutting each line after its second space: "5.3.2021
    // 14:07:09 ERR: x" becomes "ERR: x". It relies on both a date and a time standing in front of
    // the tag.
    QStringList logTails() const
    {
        QStringList r;
        for (const QString& line : log().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const qsizetype p = line.indexOf(QLatin1Char(' '), line.indexOf(QLatin1Char(' ')) + 1);
            r << line.mid(p + 1);
        }
        return r;
    }

    karbo::test::TempDir dir;
    QString logPath;
    std::unique_ptr<TMessagePresenterScope> scope;
    std::vector<Shown> shown;
    bool answer = true;
    bool answerChecked = false;
};

// Pairs the formatting routine with its text-only twin, so that one test body can hold both to the
// same dialog kind, caption suffix and log tag.
struct KindCase
{
    void (*fmtRoutine)(const QString&, const TVarRecs&, int);
    void (*textRoutine)(const QString&);
    TAniDialogType kind;
    const char* suffix;
    const char* tag;
    friend void PrintTo(const KindCase& c, std::ostream* o)
    {
        auto& os = *o;
        os << c.tag;
    }
};

class MessageKinds : public MessagesTest, public ::testing::WithParamInterface<KindCase>
{
};

// The format is filled in once, %s with a.txt and %d with 3, and the same result goes to the
// dialog and the log with its markup. The last argument, 7, is the countdown and doesn't belong to
// the format.
TEST_P(MessageKinds, ShowsDialogAndLogsWithMarkUp)
{
    const KindCase& c = GetParam();
    c.fmtRoutine(u("<B>Soubor</B> %s<BR>chybí: %d"), {u("a.txt"), 3}, 7);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, c.kind);
    EXPECT_EQ(shown[0].align, maLeft);
    EXPECT_EQ(shown[0].caption, ApplicationTitle() + u(c.suffix));
    EXPECT_EQ(shown[0].msg, u("<B>Soubor</B> a.txt<BR>chybí: 3"));
    EXPECT_EQ(shown[0].countDown, 7);
    EXPECT_FALSE(shown[0].showCheckBox);
    EXPECT_FALSE(shown[0].disableNo);
    EXPECT_EQ(logTails(), QStringList{u(c.tag) + u(": <B>Soubor</B> a.txt<BR>chybí: 3")});

    // The text-only twin: CountDown 0, the text as it is, never a format:
    // it may hold a file name or a value read.
    c.textRoutine(u("sleva 50 % dnes, 100%% a %s z 1.%d.2024"));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].msg, u("sleva 50 % dnes, 100%% a %s z 1.%d.2024"));
    EXPECT_EQ(shown[1].countDown, 0);
    EXPECT_EQ(logTails().value(1), u(c.tag) + u(": sleva 50 % dnes, 100%% a %s z 1.%d.2024"));
}

// Formatting comes before any output, so a wrong argument type or a missing argument leaves
// neither a dialog nor a log file behind.
TEST_P(MessageKinds, AFormatThatDoesNotFitItsArgumentsRaisesBeforeDialogOrLog)
{
    const KindCase& c = GetParam();
    EXPECT_THROW(c.fmtRoutine(u("%d kusů"), {u("x")}, 0), EConvertError);
    EXPECT_THROW(c.fmtRoutine(u("%s a %s"), {u("x")}, 0), EConvertError);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(QFile::exists(logPath));
}

// Quiet mode takes away the dialog but not the record: the log entry is the same as with a dialog.
// The fixture switches the mode off again.
TEST_P(MessageKinds, QuietModeLogsWithoutDialog)
{
    const KindCase& c = GetParam();
    QuietMode = true;
    c.textRoutine(u("tiše"));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(logTails(), QStringList{u(c.tag) + u(": tiše")});
}

TEST_P(MessageKinds, WithoutLogFileTheDialogStillShows)
{
    const KindCase& c = GetParam();
    // An empty name turns logging off. The dialog must not depend on whether the entry could be
    // written.
    SetLogFileName(QString());
    c.textRoutine(u("bez logu"));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_FALSE(QFile::exists(logPath));
}

INSTANTIATE_TEST_SUITE_P(Kinds, MessageKinds,
                         ::testing::Values(KindCase{&MessageErrorFmt, &MessageError, dtERR, " - Chyba", "ERR"},
                                           KindCase{&MessageWarningFmt, &MessageWarning, dtWRN, " - Varování",
                                                    "WRN"},
                                           KindCase{&MessageInfoFmt, &MessageInfo, dtINF, " - Informace",
                                                    "INF"}));

TEST(ApplicationTitle, WithoutAUserInterfaceIsTheApplicationsName)
{
    // With an empty name the comparison below could pass without proving anything.
    ASSERT_FALSE(QCoreApplication::applicationName().isEmpty());
    EXPECT_EQ(ApplicationTitle(), QCoreApplication::applicationName());
}

// The presenter's result is the answer. Questions are left out of the log, unlike errors, warnings
// and information.
TEST_F(MessagesTest, QuestionsAnswerAndAreNotLogged)
{
    answer = true;
    EXPECT_TRUE(MessageQuestion(u("Smazat?")));
    answer = false;
    EXPECT_FALSE(MessageQuestionFmt(u("Smazat %d záznamů?"), {4}));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, dtQST);
    EXPECT_EQ(shown[0].caption, ApplicationTitle() + u(" - Potvrzení"));
    EXPECT_EQ(shown[1].msg, u("Smazat 4 záznamů?"));
    EXPECT_EQ(shown[1].countDown, 0);
    EXPECT_FALSE(QFile::exists(logPath));
    // The text-only form takes the percent sequence literally. The answer is still the false set
    // above.
    EXPECT_FALSE(MessageQuestion(u("Smazat soubor 100 %d.dbf?")));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].msg, u("Smazat soubor 100 %d.dbf?"));
    // The bad format raises before the presenter is called, so the number of dialogs stays at
    // three.
    EXPECT_THROW(MessageQuestionFmt(u("100 %?"), {}), EConvertError);
    EXPECT_EQ(shown.size(), 3u);
}

// Two results come back: the return value is false when the user cancels, and the reference tells
// yes from no. Callers must look at the return value first, since "no" and "cancel" both leave the
// reference false.
TEST_F(MessagesTest, QuestionWithCancel)
{
    struct Case
    {
        bool result;    // what the dialog returns
        bool checked;   // "Ano" chosen
        bool expectResult;
        bool expectYes;
    } cases[] = {
        {true, true, true, true},     // Ano
        {true, false, true, false},   // Ne
        {false, false, false, false}, // Zrušit
    };
    for (const Case& c : cases) {
        answer = c.result;
        answerChecked = c.checked;
        // Starts as the opposite of the expected value, so a routine that left it alone would
        // fail. The third case shows that it is written on cancel too.
        bool yes = !c.expectYes;
        EXPECT_EQ(MessageQuestionCancel(u("Uložit změny? 100 %"), yes), c.expectResult);
        EXPECT_EQ(yes, c.expectYes);
        EXPECT_EQ(shown.back().kind, dtTSQ);
        // Shown as it is: a single percent sign is no format error here.
        EXPECT_EQ(shown.back().msg, u("Uložit změny? 100 %"));
    }
    EXPECT_FALSE(QFile::exists(logPath));
}

// The presenter would answer yes, so a false result proves that it wasn't asked. Nobody can reply
// in quiet mode, so the question is refused and logged as an error with its text in quotes.
TEST_F(MessagesTest, QuietQuestionsAnswerNoAndLogTheQuestion)
{
    QuietMode = true;
    answer = true;
    EXPECT_FALSE(MessageQuestionFmt(u("Smazat %s?"), {u("vrstvu")}));
    // Unlike a cancelled dialog, a quiet question doesn't write to the reference. The caller's
    // earlier value survives, so the return value must be checked.
    bool yes = true;
    EXPECT_FALSE(MessageQuestionCancel(u("Uložit?"), yes));
    EXPECT_TRUE(yes);   // left untouched
    EXPECT_TRUE(shown.empty());
    const QString prefix = u("ERR: Použití dotazu v tichém režimu. Dotaz:");
    EXPECT_EQ(logTails(), (QStringList{prefix + u("\"Smazat vrstvu?\""), prefix + u("\"Uložit?\"")}));
}

// Each thread has its own QuietMode, which starts as false. The message from the second thread is
// therefore shown although this thread is quiet, and the later one from this thread is not. Both
// are logged, which gives one dialog and two entries.
TEST_F(MessagesTest, QuietModeBelongsToOneThread)
{
    QuietMode = true;
    // Starts as true, so the check below can pass only if the thread has really stored false.
    bool otherQuiet = true;
    size_t shownInOther = 0;
    std::thread t([&] {
        otherQuiet = QuietMode;
        MessageInfo(u("z jiného vlákna"));
        shownInOther = shown.size();
    });
    // The thread writes to the shared vector and to these locals, so they may be read here only
    // after the join.
    t.join();
    EXPECT_FALSE(otherQuiet);
    EXPECT_EQ(shownInOther, 1u);
    MessageInfo(u("z hlavního"));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(logTails().size(), 2);
}

// The file name contains "<a>", which would be read as markup; the PlainText tags make it appear
// as it is. The table forms leave out the file line and name the table instead.
TEST_F(MessagesTest, OpenErrorsShowTheFileNameLiterally)
{
    // An error with a native code and text shows both in brackets after the general description,
    // as in "(8710: nenalezeno)". The two errors below have neither, so their brackets are left
    // out.
    MessageOpenError(u("archiv změn - akce"), u("data"), u("C:\\x\\<a>.nx1"),
                     TIdaError(idaTblUnknown, 8710, u("nenalezeno")));
    MessageOpenTableError(u("data"), u("Nehody"), TIdaError(idaTblInvalidPassword));
    // The full name supplies the database and the table. Its third part, "pw", must not reach the
    // dialog, and the exact text compared below makes sure of that.
    MessageOpenTableError(TIdaFullName::Make(u("db"), u("Obce"), u("pw")), TIdaError(idaTblExists));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].kind, dtERR);
    EXPECT_EQ(shown[0].countDown, 0);
    EXPECT_EQ(shown[0].msg, u("<B>Nepodařilo se otevřít archiv změn - akce ...</B><BR>Databáze: <I>data</I><BR>"
                              "Soubor: <I><PlainText>C:\\x\\<a>.nx1</PlainText></I><BR>"
                              "Popis chyby: <I>tabulka neexistuje (8710: nenalezeno)</I>"));
    EXPECT_EQ(shown[1].msg, u("<B>Nepodařilo se otevřít soubor</B><BR>Databáze: <I>data</I><BR>"
                              "Tabulka: <I>Nehody</I><BR>Popis chyby: <I>chybné heslo</I>"));
    EXPECT_EQ(shown[2].msg, u("<B>Nepodařilo se otevřít soubor</B><BR>Databáze: <I>db</I><BR>"
                              "Tabulka: <I>Obce</I><BR>Popis chyby: <I>tabulka již existuje</I>"));
    EXPECT_EQ(logTails().size(), 3);
    EXPECT_TRUE(logTails().value(0).startsWith(u("ERR: <B>Nepoda")));
}

// The text is formatted once, when the exception is built, and is kept finished from then on.
// Show() passes it to an error dialog without formatting it again.
TEST_F(MessagesTest, EMsgKeepsItsFormattedText)
{
    const EMsg e(u("Chyba %d"), {5});
    EXPECT_EQ(e.Msg(), u("Chyba 5"));
    EXPECT_EQ(e.Message(), u("Chyba 5"));
    EXPECT_EQ(e.ClassName(), u("EMsg"));
    e.Show();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, dtERR);
    EXPECT_EQ(shown[0].msg, u("Chyba 5"));

    try {
        RaiseMsgFmt(u("%s: %d"), {u("a"), 2});
        // Reached just when the routine returns instead of raising; without it the test would pass
        // silently, as the catch block would be skipped.
        FAIL() << "RaiseMsgFmt returned";
    } catch (const EMsg& m) {
        EXPECT_EQ(m.Msg(), u("a: 2"));
    }
    // A finished text is kept and shown as it is, a "%" of its data too.
    try {
        // The argument itself contains "%d". A second round of formatting, in the constructor or
        // in Show(), would raise or change the text.
        RaiseMsgFmt(u("Soubor %s nelze číst"), {u("sleva 100 %d.txt")});
        FAIL() << "RaiseMsgFmt returned";
    } catch (const EMsg& m) {
        EXPECT_EQ(m.Msg(), u("Soubor sleva 100 %d.txt nelze číst"));
        m.Show();
        EXPECT_EQ(shown.back().msg, u("Soubor sleva 100 %d.txt nelze číst"));
    }
    try {
        RaiseMsg(u("hotovo 100 %"));
        FAIL() << "RaiseMsg returned";
    } catch (const EMsg& m) {
        EXPECT_EQ(m.Msg(), u("hotovo 100 %"));
        m.Show();
        EXPECT_EQ(shown.back().msg, u("hotovo 100 %"));
    }
    // With a single argument the constructor takes the text as finished, so even an invalid format
    // is kept unchanged.
    EXPECT_EQ(EMsg(u("%s %d %")).Msg(), u("%s %d %"));
}

// TrapClear goes first, while the list of dialogs is still empty, so that a dialog from it
// couldn't be mistaken for the warning from TrapShow.
TEST_F(MessagesTest, TrapShowWarnsTrapClearDoesNothing)
{
    TrapClear();
    EXPECT_TRUE(shown.empty());
    TrapShow();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, dtWRN);
    EXPECT_EQ(shown[0].msg, u("Není zkompilováno s direktivou TRAP"));
}

TEST(MessagePresenter, WithoutPresenterAMessageIsAnsweredWithCancel)
{
    // An empty presenter replaces the current one for the life of this object, which stands for a
    // program without a user interface.
    TMessagePresenterScope none{TMessagePresenter()};
    // Starts as true to show that the output is cleared even though no dialog ran. Together with
    // the false result this equals a cancelled dialog, so code that asks before a risky step
    // doesn't go ahead.
    bool checked = true;
    EXPECT_FALSE(PresentMessage(dtQST, maLeft, u("t"), u("otázka"), 0, false, false, checked));
    EXPECT_FALSE(checked);
    EXPECT_FALSE(MessageQuestion(u("Pokračovat?")));
}

struct SingleLineCase
{
    const char* text;
    const char* expected;
    // Writes CR and LF as visible escapes, so that the name of a failing case stays on one line of
    // the test report.
    friend void PrintTo(const SingleLineCase& c, std::ostream* o)
    {
        auto& os = *o;
        os << '"';
        for (const char* p = c.text; *p; ++p)
            os << (*p == '\r' ? "\\r" : *p == '\n' ? "\\n" : std::string(1, *p));
        os << '"';
    }
};

class SingleLine : public ::testing::TestWithParam<SingleLineCase>
{
};

TEST_P(SingleLine, FlattensMessage)
{
    EXPECT_EQ(MessageToSingleLine(u(GetParam().text)), u(GetParam().expected));
}

// A line break tag becomes "; " in any letter case and also as <Br/>, and other tags are removed
// with their content kept. In "x < y" the sign isn't taken for a tag. With a ">" ahead of the
// first tag, as in "a > b <b>c</b>", the text comes back unchanged. A CR also becomes "; ", but
// the LF after it stays, so the result can still hold a line feed.
INSTANTIATE_TEST_SUITE_P(Cases, SingleLine,
                         ::testing::Values(SingleLineCase{"jedna<br>dva", "jedna; dva"},
                                           SingleLineCase{"jedna<BR>dva<Br/>tři", "jedna; dva; tři"},
                                           SingleLineCase{"<b>slovo</b>", "slovo"},
                                           SingleLineCase{"a > b <b>c</b>", "a > b <b>c</b>"},
                                           SingleLineCase{"a\r\nb", "a; \nb"},
                                           SingleLineCase{"x < y", "x < y"},
                                           SingleLineCase{"<B>Soubor</B><BR>Popis: <I>chyba</I>",
                                                          "Soubor; Popis: chyba"},
                                           SingleLineCase{"", ""}));

} // namespace

} // namespace messagestest
