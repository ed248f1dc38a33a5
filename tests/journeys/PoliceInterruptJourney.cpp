// An analyst starts the import of a police file of 20 000 accidents into a
// fresh installation and, as soon as its progress shows, clicks "Přerušit"
// once with the mouse: the question comes at once, says what stays, and the
// window keeps the import's caption; answered "Ano", the import stops and
// says so, and the program ends through its menu with a log free of errors
// and warnings.
#include "journeys/Journey.h"
#include "journeys/PoliceFiles.h"

#include "kernel/forms/ProgressDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

namespace policeinterruptjourney {

using journey::TJourney;
using journey::TScript;
using journey::RunningProgress;

struct TSeen
{
    QString ProgressCaption;
    QString Question;
    QString CaptionWhenAsked;
    qint64 AskedAfterMs = -1;
    QStringList Report;
    // What the log gained from the click to the closed report.
    QStringList Logged;
};

TScript Steps(TJourney& J, TSeen& S)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapUp;

    // 20 000 accidents on a grid of 5 m around the middle of the national grid.
    QList<journey::TPoliceAccident> accidents;
    for (int i = 0; i < 20000; ++i)
        accidents << journey::TPoliceAccident{QStringLiteral("P%1").arg(i + 1),
                                              TMapCoordF(740000 + (i % 200) * 5, 1045000 + (i / 200) * 5)};
    const journey::TImportFiles files =
        journey::WriteImport(J, QStringLiteral("velky"), journey::TPoliceForm::Single,
                             journey::AccidentGrid(journey::TPoliceForm::Single, accidents));

    QPointer<QWidget> guard, progressGuard;
    auto started = journey::StartPoliceImport(J, files.Accidents, guard, progressGuard);
    co_await started;
    QWidget* progress = progressGuard;
    S.ProgressCaption = progress->windowTitle();

    const qsizetype logged = J.LogLines().size();
    // One click of the mouse.
    QElapsedTimer clock;
    clock.start();
    J.Click(progress, QStringLiteral("InterruptBtn"));
    auto asked = J.Message(QStringLiteral("přerušit"), 10000);
    QWidget* question = co_await asked;
    S.AskedAfterMs = clock.elapsed();
    S.Question = TJourney::MessageText(question);
    if (progressGuard)
        S.CaptionWhenAsked = progressGuard->windowTitle();
    J.Click(question, QStringLiteral("Ano"));

    auto reported = J.Until(QStringLiteral("the report of the interrupted import"),
                            [] { return static_cast<QWidget*>(journey::FinishedProgress()); }, 120000);
    QWidget* report = co_await reported;
    auto* finished = qobject_cast<TMultiProgressDlg*>(report);
    for (int i = 0; i < finished->MessageCount(); ++i)
        S.Report << TJourney::Plain(QTextDocumentFragment::fromHtml(finished->MessageText(i)).toPlainText());
    J.Click(report, QStringLiteral("sbtClose"));
    auto closed = J.UntilTrue(QStringLiteral("the wizard to close"), [guard] { return !guard || !guard->isVisible(); });
    co_await closed;
    S.Logged = J.LogLines().mid(logged);

    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
}

TEST(PoliceInterruptJourney, OneClickOfInterruptDuringABigImportAsksAtOnce)
{
    TJourney journey;
    TSeen seen;
    const int code = journey.Run([&](TJourney& J) { return Steps(J, seen); });
    EXPECT_EQ(code, 0);
    // The first click asks, within a moment, what stays.
    EXPECT_GE(seen.AskedAfterMs, 0);
    EXPECT_LT(seen.AskedAfterMs, 3000);
    EXPECT_TRUE(seen.Question.contains(QStringLiteral("Chcete skutečně přerušit průběh?"))) << seen.Question.toStdString();
    EXPECT_TRUE(seen.Question.contains(QStringLiteral("zůstanou"))) << seen.Question.toStdString();
    EXPECT_TRUE(seen.Question.contains(QStringLiteral("Zpět"))) << seen.Question.toStdString();
    // The window kept the import's caption while the map was drawn meanwhile.
    EXPECT_TRUE(seen.ProgressCaption.startsWith(QStringLiteral("Import dopravních darad")))
        << seen.ProgressCaption.toStdString();
    EXPECT_TRUE(seen.CaptionWhenAsked.startsWith(QStringLiteral("Import dopravních darad")))
        << seen.CaptionWhenAsked.toStdString();
    EXPECT_TRUE(seen.Report.contains(QStringLiteral("Přerušeno uživatelem")))
        << seen.Report.join(QStringLiteral(" | ")).toStdString();
    // The interruption is a normal path: it logs no error and no warning of
    // its own, and the wizard closes every table it opened: none is left
    // for its last owner to release unclosed ("TidaFile.Destroy: …").
    const QStringList& log = seen.Logged;
    EXPECT_TRUE(log.filter(QStringLiteral(" ERR: ")).isEmpty()) << log.filter(QStringLiteral(" ERR: ")).join(u'\n').toStdString();
    EXPECT_TRUE(log.filter(QStringLiteral(" WRN: ")).isEmpty()) << log.filter(QStringLiteral(" WRN: ")).join(u'\n').toStdString();
    const QStringList unclosed = log.filter(QStringLiteral("Uvolnění neuzavřené tabulky"));
    EXPECT_TRUE(unclosed.isEmpty()) << unclosed.join(u'\n').toStdString();
}

} // namespace policeinterruptjourney
