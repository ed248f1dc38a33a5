#include "kernel/forms/ProgressDlg.h"

#include "kernel/controls/HtmlText.h"
#include "kernel/controls/Resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include <QTimeZone>
#include <gtest/gtest.h>

#include "support/TestSupport.h"

#include <chrono>
#include <climits>
#include <functional>
#include <thread>

namespace progressdlgtest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

TMultiProgressDlg* openDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<TMultiProgressDlg*>(w))
            return d;
    return nullptr;
}

// The display throttles its updates to one per 100 ms across the program.
void letThrottlePass()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
}

class ProgressDlg : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QGuiApplication::setApplicationDisplayName(u("Karbolinex"));
        savedShowReport = TMultiProgressDlg::ShowReport;
        progressScope = std::make_unique<TProgressPresenterScope>(std::make_shared<TMultiProgressPresenter>());
        messageScope = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType, TMsgAlign, const QString&, const QString& msg, int, bool, bool, bool&) {
                questions << msg;
                return answer;
            });
    }
    void TearDown() override
    {
        // The program's own report window stays for the tests that follow.
        TMultiProgressDlg::ShowReport = savedShowReport;
        // A run left open by a failed test must not wait for a person.
        while (ProgressDepth() > 0) {
            if (TMultiProgressDlg* d = openDialog())
                d->sbtClose->click();
            ProgressDone();
        }
        if (previousClock)
            SetClock(previousClock);
    }
    // Runs Check once the final wait has begun, then closes the list.
    void closeWhenWaiting(std::function<void(TMultiProgressDlg&)> Check = {})
    {
        QTimer::singleShot(0, [Check] {
            TMultiProgressDlg* d = openDialog();
            ASSERT_NE(d, nullptr);
            if (Check)
                Check(*d);
            d->sbtClose->click();
        });
    }

    // The program's clock pinned until the test ends, to be moved by hand.
    std::shared_ptr<TFixedClock> pinClock()
    {
        auto clock = std::make_shared<TFixedClock>(QDateTime(QDate(2026, 5, 3), QTime(10, 0), QTimeZone::utc()));
        previousClock = SetClock(clock);
        return clock;
    }
    // Ends the outermost level after a finding, so that the end waits for
    // the user, and checks the time and percentage the end shows.
    void endWithAFinding(const QString& Time, const QString& Percent)
    {
        ProgressWarning(u("Nehoda mimo lokalizační plochu: A1"));
        closeWhenWaiting([Time, Percent](TMultiProgressDlg& d) {
            EXPECT_EQ(d.TimeLbl->text(), Time);
            EXPECT_EQ(d.PercentLbl->text(), Percent);
        });
        ProgressDone();
    }

    std::shared_ptr<IClock> previousClock;
    std::unique_ptr<TProgressPresenterScope> progressScope;
    std::unique_ptr<TMessagePresenterScope> messageScope;
    QStringList questions;
    bool answer = true;
    decltype(TMultiProgressDlg::ShowReport) savedShowReport;
};

TEST_F(ProgressDlg, ShowsAllLevelsAsOneBarAndGoesAwayAtTheEnd)
{
    ProgressInit(pmProgress, 4, u("Import"));
    TMultiProgressDlg* d = openDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(d->windowTitle(), u("Průběh akce"));
    EXPECT_EQ(d->InterruptBtn->text(), u("Přerušit"));
    EXPECT_EQ(d->sbtClose->text(), u("Zavřít"));
    EXPECT_FALSE(d->ReportBtn->isVisible());
    EXPECT_FALSE(d->sbtSave->isVisible());
    EXPECT_EQ(d->sbtSave->toolTip(), u("Uložit jako"));

    ProgressIncrement(1);
    ProgressInit(pmProgress, 10, u("Soubor"));
    ProgressIncrement(3);
    letThrottlePass();
    ProgressIncrement(1);
    EXPECT_EQ(d->windowTitle(), u("Import - Soubor"));
    EXPECT_EQ(d->PercentLbl->text(), u("35 %"));
    EXPECT_EQ(d->ProgressBar->value(), 35);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), u("35 % Import - Soubor"));
    EXPECT_TRUE(d->TimeLbl->text().contains(u(" / "))) << d->TimeLbl->text().toStdString();
    EXPECT_TRUE(d->InterruptBtn->isEnabled());

    ProgressDone();
    EXPECT_EQ(openDialog(), d) << "an inner level keeps the dialog";
    ProgressDone();
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), u("Karbolinex"));
}

// A run without a count over reads with counts, a message on the way; 35 seconds later its end shows the whole
// time the run took, not that of its last read.
TEST_F(ProgressDlg, TheEndOfANestedRunShowsTheWholeTime)
{
    const std::shared_ptr<TFixedClock> clock = pinClock();
    ProgressInit(pmProgress, 0, u("Křížový test"));
    for (int read = 0; read < 5; ++read) {
        ProgressInit(pmProgress, 10, u("Test všech objektů"));
        for (int i = 0; i < 10; ++i) {
            clock->Advance(700);
            ProgressIncrement(1);
        }
        ProgressDone();
    }
    endWithAFinding(u("36 sec"), u("50"));
}

// The cross test's run: a log over its databases, each read with its
// count. On the way it shows the share done of the reads, at its end
// "100%" and the whole time from its start.
TEST_F(ProgressDlg, ALogOverCountedReadsShowsTheirShareAndEndsAtAHundred)
{
    const std::shared_ptr<TFixedClock> clock = pinClock();
    QString halfOfTheFirst;
    ProgressInit(pmLog, 0, u("Křížový test"));
    ProgressInit(pmProgress, 2, u("Databázový test"));
    for (int database = 0; database < 2; ++database) {
        ProgressInit(pmProgress, 10, u("NEHODY"));
        for (int i = 0; i < 10; ++i) {
            clock->Advance(700);
            ProgressIncrement(1);
            if (database == 0 && i == 4)
                if (TMultiProgressDlg* d = openDialog())
                    halfOfTheFirst = d->PercentLbl->text();
        }
        ProgressDone();
        ProgressIncrement(1);
    }
    ProgressDone();
    endWithAFinding(u("15 sec"), u("100%"));
    EXPECT_EQ(halfOfTheFirst, u("25 %"));
}

TEST_F(ProgressDlg, ARunWithoutACountShowsTheStepsDone)
{
    ProgressInit(pmProgress, 0, u("Hledání"));
    TMultiProgressDlg* d = openDialog();
    ASSERT_NE(d, nullptr);
    for (int i = 0; i < 3; ++i)
        ProgressIncrement(500);
    letThrottlePass();
    ProgressIncrement(500);
    EXPECT_EQ(d->ProgressBar->maximum(), 0) << "a moving bar";
    EXPECT_EQ(d->PercentLbl->text(), u("2 000"));

    ProgressWarning(u("Nenalezeno"));
    closeWhenWaiting([](TMultiProgressDlg& d) {
        EXPECT_EQ(d.PercentLbl->text(), u("2 000")) << "the steps done, grouped as while the run went";
        EXPECT_EQ(d.ProgressBar->maximum(), 100);
        EXPECT_EQ(d.ProgressBar->value(), 100);
    });
    ProgressDone();
}

TEST_F(ProgressDlg, TheHourGlassAloneShowsNoWindow)
{
    const TCursor before = Screen::Cursor();
    ProgressInit(pmCursor, 3, u("Čekejte"));
    EXPECT_EQ(Screen::Cursor(), crHourGlass);
    ASSERT_NE(openDialog(), nullptr);
    EXPECT_FALSE(openDialog()->isVisible());
    ProgressDone();
    EXPECT_EQ(Screen::Cursor(), before);
    EXPECT_EQ(openDialog(), nullptr);
}

TEST_F(ProgressDlg, MessagesStayOnScreenUntilTheUserClosesThem)
{
    bool reported = false;
    QString reportTitle, reportHtml;
    TMultiProgressDlg::ShowReport = [&](const QString& Title, const QString& Html, const QList<TReportIcon>&) {
        reported = true;
        reportTitle = Title;
        reportHtml = Html;
    };
    ProgressInit(pmLog, 0, u("Kontrola"));
    ProgressWarning(u("Chybí soubor"));
    EXPECT_TRUE(ProgressMessagesExist());

    bool waited = false;
    closeWhenWaiting([&](TMultiProgressDlg& d) {
        waited = true;
        EXPECT_FALSE(d.InterruptBtn->isVisible());
        EXPECT_FALSE(d.InterruptBtn->isEnabled());
        EXPECT_TRUE(d.sbtSave->isVisible());
        EXPECT_TRUE(d.sbtSave->isEnabled());
        EXPECT_TRUE(d.ReportBtn->isVisible());
        d.ReportBtn->click();
    });
    ProgressDone();
    EXPECT_TRUE(waited);
    EXPECT_TRUE(reported);
    EXPECT_EQ(reportTitle, u("Kontrola"));
    EXPECT_EQ(reportHtml, u("<h1>Kontrola</h1>\n<p><img src=\"Icon491.png\"> Chybí soubor</p>"));
    EXPECT_EQ(openDialog(), nullptr);
}

TEST_F(ProgressDlg, TheCloseBoxInterruptsAfterTheQuestionAndEndsTheFinalWait)
{
    ProgressInit(pmProgress, 5, u("Export"), u("Opravdu přerušit export?"));
    TMultiProgressDlg* d = openDialog();
    ASSERT_NE(d, nullptr);

    answer = false;
    d->close();
    EXPECT_EQ(questions, QStringList({u("Opravdu přerušit export?")}));
    EXPECT_FALSE(ProgressInterrupted());
    EXPECT_TRUE(d->isVisible()) << "the work goes on; only the operation may stop it";

    answer = true;
    d->close();
    EXPECT_TRUE(ProgressInterrupted());
    EXPECT_EQ(d->ModalResult(), 2);

    // The user already asked to close: the list does not wait at the end.
    ProgressError(u("Přerušeno uživatelem"));
    ProgressDone();
    EXPECT_EQ(openDialog(), nullptr);
}

TEST_F(ProgressDlg, EscInterruptsAtOnceWithoutAQuestion)
{
    ProgressInit(pmProgress, 5, u("Export"));
    TMultiProgressDlg* d = openDialog();
    ASSERT_NE(d, nullptr);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(d, &esc);
    EXPECT_TRUE(ProgressInterrupted());
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(d->isVisible());
    ProgressDone();
}

// A long run whose every step updates the progress while other work takes
// the shared painting interval (a map window redrawn meanwhile): the press
// of "Přerušit" is taken in the next few milliseconds and asks at once, the
// window keeps the run's caption while the other work runs from its event
// turns, and the end shows where the run stopped, not 100 %.
TEST_F(ProgressDlg, APressOfInterruptDuringALongRunAsksAtOnceAndTheRunKeepsItsCaption)
{
    ProgressInit(pmProgress, 100000, u("Import dopravních darad"), u("Chcete skutečně přerušit průběh?"));
    TMultiProgressDlg* d = openDialog();
    ASSERT_NE(d, nullptr);
    QStringList titles;
    // The other work: started from an event turn of the dialog, with a run
    // of its own.
    QTimer redraw;
    redraw.setInterval(5);
    QObject::connect(&redraw, &QTimer::timeout, [&] {
        if (titles.size() >= 3)
            return;
        // Its updates come when the painting interval has passed.
        letThrottlePass();
        ProgressInit(pmProgress, 3, u("Překreslení mapy"));
        ProgressIncrement();
        titles << d->windowTitle();
        ProgressDone();
    });
    redraw.start();
    QElapsedTimer clock;
    clock.start();
    qint64 pressedAt = -1, askedAfter = -1;
    int step = 0;
    for (; step < 100000 && !ProgressInterrupted(); ++step) {
        // The other work keeps the painting interval for itself.
        IntervalElapsed(100);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (step == 200) {
            // The user presses the button once, as the run goes on.
            pressedAt = clock.elapsed();
            QTimer::singleShot(0, d->InterruptBtn, [d] { QTest::mousePress(d->InterruptBtn, Qt::LeftButton); });
        }
        ProgressIncrement();
        if (!questions.isEmpty() && askedAfter < 0)
            askedAfter = clock.elapsed() - pressedAt;
    }
    redraw.stop();
    QTest::mouseRelease(d->InterruptBtn, Qt::LeftButton);
    EXPECT_TRUE(ProgressInterrupted());
    EXPECT_EQ(questions, QStringList{u("Chcete skutečně přerušit průběh?")});
    EXPECT_GE(askedAfter, 0);
    EXPECT_LT(step, 2000) << "the press waited " << askedAfter << " ms";
    EXPECT_FALSE(titles.isEmpty()) << "the other work ran while the run went on";
    for (const QString& t : titles)
        EXPECT_FALSE(t.contains(u("Překreslení mapy"))) << t.toStdString();
    ProgressWarning(u("Přerušeno uživatelem"));
    closeWhenWaiting([](TMultiProgressDlg& dlg) {
        EXPECT_NE(dlg.PercentLbl->text(), u("100%"));
        EXPECT_NE(dlg.ProgressBar->value(), 100);
    });
    ProgressDone();
}

TEST_F(ProgressDlg, TheReportTurnsIconTagsIntoPictures)
{
    TMultiProgressDlg d;
    d.ProgressInit(pmNone, 0, u("Test"), QString());
    d.ProgressMessage(u("<icon=491> Varování <B>tučně</B>"));
    d.ProgressMessage(u(" "));
    d.ProgressMessage(u("<ICON=abc>a<icon=491>b"));
    QList<TReportIcon> icons;
    EXPECT_EQ(d.ReportHtml(icons), u("<h1>Průběh akce</h1>\n"
                                     "<p><img src=\"Icon491.png\"> Varování <B>tučně</B></p>\n"
                                     "<p>&nbsp;</p>\n"
                                     "<p><img src=\"Icon0.png\">a<img src=\"Icon491.png\">b</p>"));
    EXPECT_EQ(icons, QList<TReportIcon>({{u("Icon491.png"), 491}, {u("Icon0.png"), 0}}));
}

TEST_F(ProgressDlg, LinesStackUpAndTheListScrollsToTheLast)
{
    TMultiProgressDlg d;
    d.ProgressMessage(u("první"));
    d.ProgressMessage(u("druhý"));
    ASSERT_EQ(d.MessageCount(), 2);
    const int one = d.MessageBottom(0);
    EXPECT_GT(one, 0);
    EXPECT_EQ(d.MessageBottom(1), 2 * one) << "lines of one row are equally high";
    EXPECT_FALSE(d.ScrollBar->isEnabled());

    const QString longLine = QString(u("slovo ")).repeated(80);
    d.ProgressMessage(longLine);
    EXPECT_GT(d.MessageBottom(2) - d.MessageBottom(1), one) << "a long line wraps";

    d.ProgressMessagesClear();
    EXPECT_EQ(d.MessageCount(), 0);
    EXPECT_FALSE(d.ProgressMessagesExists());
    for (int i = 0; i < 30; ++i)
        d.ProgressMessage(QStringLiteral("řádek %1").arg(i));
    d.ProgressInit(pmLog, 0, u("Konec"), QString());
    closeWhenWaiting([](TMultiProgressDlg& d) {
        EXPECT_TRUE(d.ScrollBar->isEnabled());
        EXPECT_GT(d.ScrollBar->maximum(), 0);
        EXPECT_EQ(d.ScrollBar->value(), d.ScrollBar->maximum());
        EXPECT_EQ(d.ScrollBar->maximum(), d.MessageBottom(29) - d.Paint->height());
    });
    d.ProgressDone();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.ModalResult(), 1);
}

TEST_F(ProgressDlg, TheListIsSavedAsPdfPageByPage)
{
    karbo::test::TempDir dir;
    auto pages = [](const QString& File) {
        QFile f(File);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    };

    TMultiProgressDlg d;
    for (int i = 0; i < 3; ++i)
        d.ProgressMessage(QStringLiteral("<icon=40> řádek %1").arg(i));
    ASSERT_TRUE(d.SaveToPdf(dir.file(u("kratky.pdf"))));
    EXPECT_EQ(pages(dir.file(u("kratky.pdf"))), 1);

    // Some 25 lines of 10 points with 20 points between them fill an A4 page.
    for (int i = 3; i < 60; ++i)
        d.ProgressMessage(QStringLiteral("řádek %1").arg(i));
    ASSERT_TRUE(d.SaveToPdf(dir.file(u("dlouhy.pdf"))));
    EXPECT_EQ(pages(dir.file(u("dlouhy.pdf"))), 3);

    EXPECT_FALSE(d.SaveToPdf(dir.file(u("neni/slozka.pdf"))));
}

TEST_F(ProgressDlg, TheSaveButtonAsksForTheFileName)
{
    karbo::test::TempDir dir;
    const QString file = dir.file(u("protokol.pdf"));
    auto previous = TAplikRes::ExecDialog;
    QString title, filter;
    TAplikRes::ExecDialog = [&](QDialog& dialog) {
        auto& save = static_cast<QFileDialog&>(dialog);
        title = save.windowTitle();
        filter = save.nameFilters().join(u(";"));
        save.selectFile(file);
        return int(QDialog::Accepted);
    };
    ProgressInit(pmLog, 0, u("Kontrola"));
    ProgressInfo(u("Vše v pořádku"));
    closeWhenWaiting([](TMultiProgressDlg& d) { d.sbtSave->click(); });
    ProgressDone();
    TAplikRes::ExecDialog = previous;

    EXPECT_EQ(title, u("Uložit"));
    EXPECT_EQ(filter, u("Soubor Adobe PDF (*.pdf)"));
    EXPECT_TRUE(QFile::exists(file));
}

// How far down each message reaches, against the text engine laying the
// message out word by word as the list draws it: plain messages that fit
// their line are measured without the engine, and must end where it ends.
struct TMeasuredCase
{
    const char* Name;
    std::function<QStringList(int Width)> Texts; // given the list's text width
};

void PrintTo(const TMeasuredCase& c, std::ostream* os) { *os << c.Name; }

class MessageHeights : public ::testing::TestWithParam<TMeasuredCase>
{
};

TEST_P(MessageHeights, EndWhereTheTextEngineEndsThem)
{
    TMultiProgressDlg d;
    d.resize(640, 480);
    d.ProgressMessage(u("první"));
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    probe.setDotsPerMeterX(qRound(d.Paint->logicalDpiX() / 0.0254));
    probe.setDotsPerMeterY(qRound(d.Paint->logicalDpiY() / 0.0254));
    QFont font = d.font();
    font.setPointSize(10);
    const int right = qMax(d.Paint->width() - 15, 6);
    const QStringList texts = GetParam().Texts(right - 5);
    ASSERT_FALSE(texts.isEmpty());
    for (const QString& text : texts) {
        QPainter p(&probe);
        p.setFont(font);
        QRect r(QPoint(5, 20), QPoint(right, INT_MAX / 4));
        DrawHTMLText(p, text, r, htMeasureOnly, 1.0, 0, 0);
        const int before = d.MessageBottom(d.MessageCount() - 1);
        d.ProgressMessage(text);
        EXPECT_EQ(d.MessageBottom(d.MessageCount() - 1) - before, r.bottom()) << qPrintable(text);
    }
}

// Plain words from one up to past two lines of the list's width, a narrow
// letter at a time after each word.
QStringList wordsAcross(int Width, const QString& Word)
{
    QStringList texts;
    QFont font;
    font.setPointSize(10);
    const int letters = qMax(1, Width / qMax(1, QFontMetrics(font).averageCharWidth()));
    QString text;
    while (text.size() < 3 * letters) {
        text += Word;
        // A narrow letter at a time: a step of a few pixels past each word.
        for (int narrow = 0; narrow <= 12; ++narrow)
            texts << text + QString(narrow, QLatin1Char('i'));
    }
    return texts;
}

const TMeasuredCase measuredCases[] = {
    {"accident_without_coordinates",
     [](int) {
         return QStringList{u("Nehoda 1234567 nemá souřadnice ani není zařazena k úzlu či úseku"),
                            u("<icon=40> Nehoda N20000 nemá souřadnice ani není zařazena k úzlu či úseku")};
     }},
    {"icon_then_words_across_the_edge",
     [](int W) {
         QStringList texts;
         for (const QString& words : wordsAcross(W, u("slovo ")))
             texts << u("<icon=40> ") + words << u("<icon=7>") + words;
         texts << u("<icon=4x> slovo") << u("<icon=> slovo") << u("<icon=40> <b>tučně</b>");
         return texts;
     }},
    {"short_words_across_the_edge", [](int W) { return wordsAcross(W, u("a ")); }},
    {"czech_words_across_the_edge", [](int W) { return wordsAcross(W, u("Žluťoučký kůň ")); }},
    {"one_word_longer_than_the_line", [](int W) { return QStringList{QString(W / 2, QLatin1Char('W'))}; }},
    {"one_word_about_the_line",
     [](int W) {
         QStringList texts;
         QFont font;
         font.setPointSize(10);
         const int letters = qMax(1, W / qMax(1, QFontMetrics(font).horizontalAdvance(QLatin1Char('x'))));
         for (int n = letters * 7 / 10; n <= letters * 13 / 10 + 2; ++n)
             texts << u("slovo ") + QString(n, QLatin1Char('x'));
         return texts;
     }},
    {"blanks_around_and_alone",
     [](int) { return QStringList{u("  okraje  "), u(" "), QString(), u("\t\tTabulátor\r")}; }},
    {"tags_and_breaks",
     [](int) {
         return QStringList{u("<b>tučně</b> a dál"), u("první řádek\ndruhý řádek"), u("<icon=491> Varování"),
                            u("<font size=16>veliké</font>")};
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, MessageHeights, ::testing::ValuesIn(measuredCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace

} // namespace progressdlgtest
