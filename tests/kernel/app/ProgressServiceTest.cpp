// The progress service driven as a long operation drives it: runs of the
// three kinds, the meters, the hint and the title, the interrupt question,
// the log with its formatted messages, and the log saved as text and RTF.
#include "kernel/app/ProgressForm.h"
#include "kernel/app/ProgressService.h"
#include "kernel/app/RtfText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Log.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/GradientMeter.h"
#include "kernel/controls/Resources.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace progressservicetest {

namespace {

// Decodes literals as UTF-8, so the Czech captions and the marks beyond Latin-1 compare equal to
// what the dialog holds.
QString u(const char* s) { return QString::fromUtf8(s); }

// Every reading of the clock is 200 ms after the one before: each increment
// repaints.
class ProgressRun : public testing::Test
{
protected:
    // Members are built in the order they are declared, not in the order written here: the
    // presenter, the clock, its scope, then the service. So the service is created with the test's
    // clock already in force, and it is destroyed before the clock and the presenter.
    ProgressRun() : Clock(std::make_shared<TFixedClock>(QDateTime(QDate(2026, 3, 2), QTime(8, 0)), 200)), Scoped(Clock)
    {
        // The display name belongs to the whole process and a run writes its progress into it.
        // This fixed name is what the tests expect to find again after a run.
        QGuiApplication::setApplicationDisplayName(u("Karbolinex"));
    }
    // The cast is unchecked: it holds as long as CreateProgress returns a TProgress. The tests use
    // it to look at the widgets behind the interface.
    TfrmProgress& Dialog() { return static_cast<TProgress&>(*Progress).Dialog(); }
    int Questions = 0;
    bool Answer = true;
    // Stands in for the message box: it counts the question and replies with Answer at once, so no
    // test waits for a user. It captures this and uses Questions and Answer, which are declared
    // above it and so already initialised.
    TMessagePresenterScope Presenter{[this](TAniDialogType, TMsgAlign, const QString&, const QString&, int, bool,
                                            bool, bool&) {
        ++Questions;
        return Answer;
    }};
    std::shared_ptr<TFixedClock> Clock;
    TScopedClock Scoped;
    IProgressPtr Progress = CreateProgress();
};

TEST_F(ProgressRun, MaximumZeroGivesAFullMeter)
{
    // With a maximum of 0 there is no share to compute, so the meter is full before the first
    // Increment. The dialog still stays open until Terminate, as full here does not mean finished.
    Progress->Execute(0, u("Nic"), true);
    EXPECT_EQ(Dialog().gmtMeter->Percent(), 100);
    EXPECT_TRUE(Dialog().isVisible());
    Progress->Terminate();
    EXPECT_FALSE(Dialog().isVisible());
}

TEST_F(ProgressRun, MultipleRunAtStepTwoOfFourWithHalfTheSubMeterShows62)
{
    // Four main steps, so each is worth 100 / 4 = 25 points of the main meter. The sub meter
    // divides the step in progress.
    Progress->ExecuteMultiple(4, u("Kroky"), true);
    EXPECT_TRUE(Dialog().pnlSubMeter->isVisible());
    Progress->ExecuteSubProcess(10, QString());
    Progress->IncrementMutliple(2);
    EXPECT_EQ(Dialog().gmtMeter->Value(), 50); // 100 / 4 × 2
    Progress->Increment(5);
    EXPECT_EQ(Dialog().gmtSubMeter->Percent(), 50);
    // 50 / 4 + 25 × 2 = 62.5, halves to the even neighbour.
    EXPECT_EQ(Dialog().gmtMeter->Value(), 62);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), u("62 % 62%"));
    // The last step filled up ends the run.
    Progress->IncrementMutliple(2);
    // The calls now add up to 2 + 2 = 4 main steps and 5 + 5 = 10 units of the sub process. The
    // dialog closes and the title returns without a Terminate.
    Progress->Increment(5);
    EXPECT_EQ(Dialog().gmtMeter->Percent(), 100);
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), u("Karbolinex"));
}

TEST_F(ProgressRun, RunOfUnknownLengthBouncesEveryHundredSteps)
{
    // This overload takes no maximum: the first text is the title, the second the process caption.
    // Without a caption the bar shows the number of steps instead.
    Progress->Execute(u("Hledání"), QString(), true);
    EXPECT_FALSE(Dialog().HintLbl->isVisible());
    // Stops one step short of the turn: the value is 99 and the direction is still left to right.
    for (int i = 0; i < 99; ++i)
        Progress->Increment(1);
    EXPECT_TRUE(Dialog().LeftToRight());
    EXPECT_EQ(Dialog().gmtMeter->Value(), 99);
    EXPECT_EQ(Dialog().gmtMeter->DisplayText(), u("99"));
    // Step 100 turns the direction and sets the index within the sweep back to 0.
    Progress->Increment(1);
    EXPECT_FALSE(Dialog().LeftToRight());
    EXPECT_EQ(Dialog().StepIndex(), 0);
    for (int i = 0; i < 30; ++i)
        Progress->Increment(1);
    // 30 steps into the backward sweep the meter stands at 100 - 30 = 70, while its text goes on
    // counting all the steps: 100 + 30 = 130.
    EXPECT_EQ(Dialog().gmtMeter->Value(), 70);
    EXPECT_EQ(Dialog().gmtMeter->DirectionDrift(), ddRightToLeft);
    EXPECT_EQ(Dialog().gmtMeter->DisplayText(), u("130"));
    // 130 + 70 = 200 steps make the second turn, back to left to right. The title holds the bare
    // caption, as there is no percentage to put before it.
    for (int i = 0; i < 70; ++i)
        Progress->Increment(1);
    EXPECT_TRUE(Dialog().LeftToRight());
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), u("Hledání"));
    // A process caption stays on the bar.
    Progress->Terminate();
    Progress->Execute(u("Hledání"), u("Prohledávám"), true);
    Progress->Increment(1);
    EXPECT_EQ(Dialog().gmtMeter->DisplayText(), u("Prohledávám"));
    Progress->Terminate();
}

TEST(ProgressHint, CountedRunShowsCountElapsedAndRemainingTime)
{
    // This clock is given no step, unlike the fixture's, so time moves through Advance alone and
    // the seconds in the hint come out exact.
    auto clock = std::make_shared<TFixedClock>(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
    TScopedClock scoped(clock);
    QGuiApplication::setApplicationDisplayName(u("Karbolinex"));
    IProgressPtr progress = CreateProgress();
    TfrmProgress& dialog = static_cast<TProgress&>(*progress).Dialog();
    progress->Execute(10, u("Import"), true);
    clock->Advance(2000);
    progress->Increment(1);
    // One counted: no estimate yet.
    EXPECT_EQ(dialog.HintLbl->text(), u("1/10  0:00:02"));
    clock->Advance(2000);
    progress->Increment(1);
    // 4 s for 2: 2 s each for 8 more, and one second while unfinished.
    EXPECT_EQ(dialog.HintLbl->text(), u("2/10  0:00:04  0:00:17"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), u("20 % Import"));
    // Within 100 ms of the last repaint nothing is redrawn.
    clock->Advance(50);
    // The throttle holds back the drawing, not the counting: the hint still reads 2/10 while
    // GetValue already gives 3.
    progress->Increment(1);
    EXPECT_EQ(dialog.HintLbl->text(), u("2/10  0:00:04  0:00:17"));
    EXPECT_EQ(progress->GetValue(), 3);
    progress->Terminate();
}

TEST_F(ProgressRun, BeyondTheMaximumTheLogFileGetsAWarning)
{
    karbo::test::TempDir dir;
    // The log file name is shared by the whole process, so the old one is kept and put back after
    // the run.
    const QString saved = LogFileName();
    SetLogFileName(dir.file(u("karbo.log")));
    Progress->Execute(10, u("Import"), true);
    Progress->Increment(8);
    // 8 + 5 = 13 goes past the maximum of 10. The count is cut to 10 before the warning is
    // written, which is why the message reports 10 and not 13.
    Progress->Increment(5);
    // Put back before the first ASSERT, because a failing ASSERT leaves the test at once and later
    // tests would go on logging into a deleted directory.
    SetLogFileName(saved);
    QFile file(dir.file(u("karbo.log")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(log.contains(u("WRN: Metod: TfrmProgress.Increment, Msg: Value out of range Caption: Import "
                               "MaxValue: 10, Value: 10")))
        << log.toStdString();
    EXPECT_EQ(Dialog().gmtMeter->Value(), 10);
    // The count reached the maximum: the run ended.
    EXPECT_FALSE(Dialog().isVisible());
}

TEST(ProgressThrottle, AClockSetBackStillRepaints)
{
    // Again a clock without a step of its own, so the gaps between the reports are exactly the
    // ones given to Advance.
    auto clock = std::make_shared<TFixedClock>(QDateTime(QDate(2031, 5, 1), QTime(12, 0)));
    TScopedClock scoped(clock);
    IProgressPtr progress = CreateProgress();
    TfrmProgress& dialog = static_cast<TProgress&>(*progress).Dialog();
    progress->Execute(10, u("Import"), true);
    clock->Advance(500);
    progress->Increment(1);
    EXPECT_TRUE(dialog.HintLbl->text().startsWith(u("1/10"))) << dialog.HintLbl->text().toStdString();
    // Set back by an hour: the next report after 100 ms is drawn all the same.
    clock->Advance(-3600 * 1000);
    // The time since the last repaint is now about minus one hour. Compared simply with 100 ms it
    // would block the drawing until the clock had caught up, so a negative gap has to count as
    // due.
    progress->Increment(1);
    EXPECT_TRUE(dialog.HintLbl->text().startsWith(u("2/10"))) << dialog.HintLbl->text().toStdString();
    // 50 ms after that repaint the throttle works again, measured from the new, earlier time: the
    // count is 3 but the hint keeps 2/10.
    clock->Advance(50);
    progress->Increment(1);
    EXPECT_TRUE(dialog.HintLbl->text().startsWith(u("2/10")));
    // 50 + 100 = 150 ms since the last repaint, so the hint is drawn again and goes from 2/10
    // straight to 4/10.
    clock->Advance(100);
    progress->Increment(1);
    EXPECT_TRUE(dialog.HintLbl->text().startsWith(u("4/10")));
    progress->Terminate();
}

// --- the interrupt ---------------------------------------------------------------

struct TInterruptCase
{
    const char* Name;
    // Null leaves the service's default question in place; an empty text is set as the question
    // and makes the interrupt go through unasked.
    const char* Question;
    bool Answer;
    // 0 the button, 1 Escape, 2 the window's close button, 3 Enter
    int Way;
    // The number of questions the presenter must have counted, and below it whether the run must
    // have stopped.
    int Questions;
    bool Interrupted;
};

// GoogleTest finds this overload by the argument's type and shows the case's name in its messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const TInterruptCase& c, std::ostream* os) { *os << c.Name; }

class ProgressInterrupt : public ProgressRun, public testing::WithParamInterface<TInterruptCase>
{
};

TEST_P(ProgressInterrupt, AsksAndStops)
{
    const TInterruptCase& c = GetParam();
    // A second visible window, so that the dialog is modal over something.
    QWidget other;
    other.show();
    Answer = c.Answer;
    // Tests for null, not for emptiness, so the empty question does reach SetTerminateMsg.
    if (c.Question)
        Progress->SetTerminateMsg(u(c.Question));
    EXPECT_EQ(Progress->TerminateMsg(), c.Question ? u(c.Question) : u("Chcete skutečně přerušit průběh?"));
    Progress->Execute(100, u("Export"), true);
    // Execute makes the dialog modal and yet returns, so the code below goes on as a long
    // operation does between its reports.
    EXPECT_EQ(QApplication::activeModalWidget(), &Dialog());
    Progress->Increment(10);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), u("10 % Export"));
    switch (c.Way) {
    case 0:
        Dialog().sbtInterrupt->click();
        break;
    case 1:
        QTest::keyClick(&Dialog(), Qt::Key_Escape);
        break;
    case 2:
        Dialog().close();
        break;
    // Enter leads to the question as the button does. Its case answers no, so the run must survive
    // the key.
    case 3:
        QTest::keyClick(&Dialog(), Qt::Key_Return);
        break;
    }
    EXPECT_EQ(Questions, c.Questions);
    EXPECT_EQ(Progress->Interrupted(), c.Interrupted);
    EXPECT_EQ(Dialog().isVisible(), !c.Interrupted);
    // An interrupt gives back the title and the modality by itself, before any Terminate.
    if (c.Interrupted) {
        EXPECT_EQ(QGuiApplication::applicationDisplayName(), u("Karbolinex"));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // The same service runs again.
    Progress->Terminate();
    // A new Execute must clear the interrupted flag of the previous run; otherwise the caller
    // would stop at its first check. In the case answered no, the Terminate above is what ended
    // the old run.
    Progress->Execute(5, u("Znovu"), true);
    EXPECT_FALSE(Progress->Interrupted());
    EXPECT_TRUE(Dialog().isVisible());
    for (int i = 0; i < 5; ++i)
        Progress->Increment(1);
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), u("Karbolinex"));
}

// The fields run: name, question, answer, way, expected questions, interrupted. EnterAsks, for
// example, keeps the default question, presses Enter (3), answers no, expects one question and a
// run that goes on.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressInterrupt,
    testing::Values(TInterruptCase{"EmptyQuestionStopsWithoutAsking", "", true, 0, 0, true},
                    TInterruptCase{"YesStops", nullptr, true, 0, 1, true},
                    TInterruptCase{"NoKeepsRunning", nullptr, false, 0, 1, false},
                    TInterruptCase{"EscapeAsks", nullptr, true, 1, 1, true},
                    TInterruptCase{"EnterAsks", nullptr, false, 3, 1, false},
                    TInterruptCase{"CloseButtonAsks", nullptr, true, 2, 1, true}));

TEST_F(ProgressRun, WithoutBreakTheKeysDoNotInterrupt)
{
    Progress->Execute(10, u("Bez přerušení"), false);
    EXPECT_FALSE(Dialog().sbtInterrupt->isEnabled());
    QTest::keyClick(&Dialog(), Qt::Key_Escape);
    // Without leave to break, even the window's close is refused: the dialog stays visible and no
    // question is put.
    Dialog().close();
    EXPECT_EQ(Questions, 0);
    EXPECT_FALSE(Progress->Interrupted());
    EXPECT_TRUE(Dialog().isVisible());
    Progress->Terminate();
}

// --- the log -------------------------------------------------------------------------

class ProgressLog : public ProgressRun
{
protected:
    QTextDocument& Doc() { return *Dialog().redLog->document(); }
    // Returns the format of one character, with Offset counted from the start of the block. An
    // offset past the block's text gives a default format, not a failure.
    QTextCharFormat FormatAt(int Block, int Offset)
    {
        const QTextBlock b = Doc().findBlockByNumber(Block);
        // Fragment positions count from the start of the document, so the block's own position is
        // taken off. In the line "Chyba v souboru" the bold fragment covers 0 to 4, and offset 7
        // falls into the next one.
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (Offset >= it.fragment().position() - b.position() &&
                Offset < it.fragment().position() - b.position() + it.fragment().length())
                return it.fragment().charFormat();
        return QTextCharFormat();
    }
    // Splitting an empty text would give a list with one empty line, so an empty log is answered
    // separately with an empty list.
    QStringList Lines() { return Progress->LogIsEmpty() ? QStringList() : Dialog().LogText().split(QLatin1Char('\n')); }
};

TEST_F(ProgressLog, PlainMessagesAreLinesWithBreaks)
{
    Progress->Execute(10, u("Log"), true);
    EXPECT_TRUE(Progress->LogIsEmpty());
    Progress->AddMsgToLog(QString());
    EXPECT_TRUE(Progress->LogIsEmpty());
    Progress->AddMsgToLog(u("první<br>druhý"));
    Progress->AddMsgToLog(u("třetí"));
    EXPECT_EQ(Lines(), QStringList({u("první"), u("druhý"), u("třetí")}));
    EXPECT_TRUE(Dialog().sbtSaveLog->isVisible());
    EXPECT_TRUE(Dialog().redLog->isVisible());
    Progress->Terminate();
}

TEST_F(ProgressLog, MarksFormatTheText)
{
    Progress->Execute(10, u("Log"), true);
    // The tags are matched without regard to case, even within a pair: <s> is closed by </S>. In
    // the second line the words start at offsets 0, 8 and 12, which the checks below reach into.
    Progress->AddMsgToLog(u("<b>Chyba</b> v souboru<BR><I>kurzíva</i> <u>pod</u> <s>škrt</S>"));
    EXPECT_EQ(Lines(), QStringList({u("Chyba v souboru"), u("kurzíva pod škrt")}));
    EXPECT_EQ(FormatAt(0, 2).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt(0, 7).fontWeight(), QFont::Normal);
    EXPECT_TRUE(FormatAt(1, 1).fontItalic());
    EXPECT_TRUE(FormatAt(1, 9).fontUnderline());
    EXPECT_FALSE(FormatAt(1, 9).fontItalic());
    EXPECT_TRUE(FormatAt(1, 13).fontStrikeOut());
    // A second formatted message comes after a line holding one blank.
    Progress->AddMsgToLog(u("<b>Další</b>"));
    EXPECT_EQ(Lines(), QStringList({u("Chyba v souboru"), u("kurzíva pod škrt"), u(" "), u("Další")}));
    Progress->Terminate();
}

TEST_F(ProgressLog, FontColourReadsAsBlueGreenRed)
{
    Progress->Execute(10, u("Log"), true);
    // The digits after # and after $ are read alike, blue byte first: 0000FF gives red 255 and
    // FF0000 gives blue 255. A size that is not a number leaves the size as it was.
    Progress->AddMsgToLog(u("<font color=\"#0000FF\">červená</font> <font size=\"16\" face=\"Courier New\" "
                            "color=\"$FF0000\">modrá</font> konec <font size=\"x\">stejná</font>"));
    EXPECT_EQ(Lines(), QStringList({u("červená modrá konec stejná")}));
    EXPECT_EQ(FormatAt(0, 1).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(FormatAt(0, 10).foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(FormatAt(0, 10).fontPointSize(), 16);
    EXPECT_EQ(FormatAt(0, 10).fontFamilies().toStringList().value(0), u("Courier New"));
    // Offset 16 lies in "konec", between the two font tags. It shows that closing a tag restores
    // colour and size, and it is the measure for the last word.
    const QTextCharFormat plain = FormatAt(0, 16);
    EXPECT_EQ(plain.foreground().color(), QColor(Qt::black));
    EXPECT_NE(plain.fontPointSize(), 16);
    EXPECT_EQ(FormatAt(0, 22).fontPointSize(), plain.fontPointSize());
    Progress->Terminate();
}

struct TSaveCase
{
    const char* Name;
    const char* File;
    bool Rtf;
};

void PrintTo(const TSaveCase& c, std::ostream* os) { *os << c.Name; }

class ProgressLogSave : public ProgressLog, public testing::WithParamInterface<TSaveCase>
{
};

TEST_P(ProgressLogSave, KeepsEveryCharacter)
{
    const TSaveCase& c = GetParam();
    karbo::test::TempDir dir;
    // A maximum of 1 lets the single Increment below finish the run.
    Progress->Execute(1, u("Log"), true);
    Progress->AddMsgToLog(u("Příliš žluťoučký kůň"));
    // Chosen to strain the writers: braces and the backslash are control characters in RTF, and
    // the last sign lies outside the 16-bit range, so a QString holds it as two units.
    Progress->AddMsgToLog(u("<b>€</b> ✓ {a\\b} 𝄞"));
    const QString expected = u("Příliš žluťoučký kůň\n \n€ ✓ {a\\b} 𝄞");
    EXPECT_EQ(Dialog().LogText(), expected);
    // The run ends; the log stays for saving.
    Progress->Increment(1);
    ASSERT_TRUE(Dialog().isVisible());
    ASSERT_TRUE(Dialog().sbtSaveLog->isEnabled());
    // Saved through the button and the save dialog.
    const auto previous = TAplikRes::ExecDialog;
    const QString file = dir.file(u(c.File));
    // Plays the user: picks the path in the dialog it is handed and accepts, without running it.
    // The cast relies on the save button opening a QFileDialog.
    TAplikRes::ExecDialog = [&](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(file);
        return int(QDialog::Accepted);
    };
    Dialog().sbtSaveLog->click();
    TAplikRes::ExecDialog = previous;
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    if (c.Rtf) {
        EXPECT_TRUE(bytes.startsWith("{\\rtf1"));
        QTextDocument reread;
        // Latin-1 turns each byte into one character, so nothing is decoded here and the escapes
        // are left to the RTF reader.
        ASSERT_TRUE(RtfToDocument(QString::fromLatin1(bytes), reread));
        EXPECT_EQ(reread.toPlainText(), expected);
        // The bold euro sign stays bold, the tick does not.
        QTextCursor cursor(&reread);
        // A cursor's charFormat describes the character before it, so the position is one past the
        // sign looked for.
        cursor.setPosition(reread.toPlainText().indexOf(QChar(0x20AC)) + 1);
        EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
        cursor.setPosition(reread.toPlainText().indexOf(QChar(0x2713)) + 1);
        EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Normal);
    } else {
        EXPECT_FALSE(bytes.contains("rtf1"));
        QString text = QString::fromUtf8(bytes);
        // A byte order mark is dropped if there is one, so the comparison does not depend on it.
        // The lines must end in CR LF, the last one included.
        text.remove(QChar(0xFEFF));
        EXPECT_EQ(text, QString(expected).replace(u("\n"), u("\r\n")) + u("\r\n"));
    }
    EXPECT_EQ(Dialog().svdLog->Filter(), u("Soubor protokolu (*.log)|*.log|Soubor formátu RTF (*.rft)|*.rtf"));
    EXPECT_EQ(Dialog().svdLog->DefaultExt(), u("log"));
}

// The extension chooses the format, whatever its case: .RTF writes RTF, while .txt falls back to
// plain text.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressLogSave,
                         testing::Values(TSaveCase{"PlainLog", "zaznam.log", false},
                                         TSaveCase{"Rtf", "zaznam.rtf", true},
                                         TSaveCase{"RtfInCapitals", "X.RTF", true},
                                         TSaveCase{"OtherExtensionIsPlain", "zaznam.txt", false}));

TEST_F(ProgressLog, AFailedWriteLeavesTheOlderFileIntact)
{
    karbo::test::TempDir dir;
    const QString file = dir.file(u("old.log"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older log");
    }
    Progress->Execute(10, u("Log"), true);
    // 5000 characters, well above the 1024 bytes allowed below.
    Progress->AddMsgToLog(QString(5000, QLatin1Char('x')));
    // Files of this process may not grow beyond 1 kB for a moment: the
    // write fails for real.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write return an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers the soft limit and keeps the hard one, since a process without privileges could not
    // raise the latter again.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = Dialog().SaveLog(file);
    // The limit covers all files of the process, so it is lifted straight after the one call and
    // before the signal's old handler returns.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("older log"));
    // The same save succeeds once the limit is gone, so it was the limit that made the first one
    // fail.
    EXPECT_TRUE(Dialog().SaveLog(file));
    Progress->Terminate();
}

TEST_F(ProgressLog, ShowLogWaitsForCloseAndEndsTheRun)
{
    Progress->ShowLog(); // nothing to show: returns at once
    EXPECT_FALSE(Dialog().isVisible());
    Progress->Execute(3, u("Kontrola"), true);
    Progress->AddMsgToLog(u("<b>Pozor:</b> chybí údaj"));
    for (int i = 0; i < 3; ++i)
        Progress->Increment(1);
    // Finished with a message: the dialog stays for the user to read it.
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_TRUE(Dialog().sbtClose->isVisible());
    EXPECT_FALSE(Dialog().sbtInterrupt->isVisible());
    int waits = 0;
    // Called from inside ShowLog's wait in place of the user. Clicking the close button is what
    // lets ShowLog return here.
    TfrmProgress::OnShowLogWait = [&](TfrmProgress& d) {
        ++waits;
        EXPECT_TRUE(d.sbtSaveLog->isEnabled());
        EXPECT_TRUE(d.ProgressState() & TfrmProgress::psShowLog);
        d.sbtClose->click();
    };
    Progress->ShowLog();
    // The hook is static and holds a reference to the local counter, so it is cleared before the
    // test ends.
    TfrmProgress::OnShowLogWait = nullptr;
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(Dialog().ModalResult(), 1);
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), u("Karbolinex"));
}

// The ways to close a window other than its "Zavřít": each must end the
// run's wait for its log, never leave it waiting under a hidden window.
struct TCloseWay
{
    const char* Name;
    // A plain function pointer: the lambdas in the list below convert to it because they capture
    // nothing.
    void (*Close)(QDialog& Dialog);
};
void PrintTo(const TCloseWay& W, std::ostream* Os) { *Os << W.Name; }

class ProgressLogClosed : public ProgressLog, public testing::WithParamInterface<TCloseWay>
{
};

TEST_P(ProgressLogClosed, WhileTheLogIsShownEndsItsWait)
{
    Progress->Execute(3, u("Kontrola"), true);
    Progress->AddMsgToLog(u("zpráva"));
    // Ends the run but keeps its log, so ShowLog still has something to wait for.
    Progress->Terminate();
    // It reaches the wait from inside it.
    QMetaObject::invokeMethod(&Dialog(), [this] { GetParam().Close(Dialog()); }, Qt::QueuedConnection);
    Progress->ShowLog();
    // Each way must leave the same result as the close button does.
    EXPECT_EQ(Dialog().ModalResult(), 1);
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The last argument names each case after its Name field, in place of a running index.
INSTANTIATE_TEST_SUITE_P(
    Ways, ProgressLogClosed,
    testing::Values(TCloseWay{"escape", [](QDialog& D) { QTest::keyClick(&D, Qt::Key_Escape); }},
                    TCloseWay{"frame", [](QDialog& D) { D.close(); }},
                    TCloseWay{"rejected", [](QDialog& D) { D.reject(); }}),
    [](const testing::TestParamInfo<TCloseWay>& I) { return std::string(I.param.Name); });

} // namespace

} // namespace progressservicetest
