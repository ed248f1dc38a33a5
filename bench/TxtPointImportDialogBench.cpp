// The import of surveyed points from a text file as a user runs it, against
// the dialog's run alone over a bare store and ObjectInsert alone on the
// same file, in the same run. The user's side is the program offscreen in a
// process of its own on a fresh installation, driven by the journeys' driver
// (tests/journeys/Journey.h): the login, a graphic file of one's own with a
// level of its own, "Nástroje → Aktivní soubor → Importovat → bodové pole
// ...", the file typed and the level chosen; timed from the click on "Start"
// until the run's ended progress window shows (the application's hooks as
// the program installs them, the archive as a fresh installation configures
// it, the progress window). The other two sides are TxtPointImportBench's
// ("controller FILE": the same dialog run over a bare store without hooks,
// archive or progress window; "insert FILE": the points written by
// ObjectInsert alone), each in a process of its own. Every side must write
// every point. Three rounds (one in the test command's small run), each
// side's median, the dialog's path against the controller's (aim within
// 1.3×) and both against the inserts.
//
// 100 000 points, as TxtPointImportBench (GRFBENCH_OBJECTS sets another
// count; 300 in the small run).
#include "BenchDialogSide.h"
#include "DialogBench.h"
#include "TxtPoints.h"
#include "kernel/forms/ProgressDlg.h"

#include <QComboBox>

namespace {

const QString Caption = QStringLiteral("Import bodového pole z textového souboru");
const QString LevelName = QStringLiteral("Body");

journey::TScript userImports(journey::TJourney& J, QString Input, dialogbench::TDialogRun& Run)
{
    using journey::TJourney;
    auto loggedIn = dialogbench::LogInToTheMap(J);
    co_await loggedIn;
    auto created = journey::CreateGraphicFile(J, QStringLiteral("ZAMERENI"));
    co_await created;
    auto levelAdded = journey::AddLevelByHand(J, 100, LevelName);
    co_await levelAdded;

    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Importovat"),
                  QStringLiteral("bodové pole ...")});
    auto shown = J.Window(Caption);
    QWidget* dialog = co_await shown;
    J.Type(dialog, QStringLiteral("fneVstup"), Input);
    const QString level = QStringLiteral("100 .. ") + LevelName;
    auto listed = J.UntilTrue(QStringLiteral("the level in the list"), [dialog, level] {
        auto* levels = qobject_cast<QComboBox*>(TJourney::Control(dialog, QStringLiteral("cmbLevel")));
        return levels && levels->findText(level) > 0;
    });
    co_await listed;
    if (auto* levels = qobject_cast<QComboBox*>(TJourney::Control(dialog, QStringLiteral("cmbLevel"))))
        levels->setCurrentIndex(levels->findText(level));

    auto* start = qobject_cast<QAbstractButton*>(TJourney::Control(dialog, QStringLiteral("btnStart")));
    auto clock = std::make_shared<QElapsedTimer>();
    if (start)
        new TClickClock(start, clock);
    J.Click(dialog, QStringLiteral("btnStart"));
    auto ended = J.UntilTrue(QStringLiteral("the import's ended progress window"),
                             [] { return journey::EndedProgressWindow() != nullptr; }, 600000);
    ended.Prompt = true;
    co_await ended;
    if (clock->isValid())
        Run.Ms = double(clock->nsecsElapsed()) / 1e6;
    if (TMultiProgressDlg* progress = journey::EndedProgressWindow()) {
        for (int i = 0; i < progress->MessageCount(); ++i)
            Run.Messages << progress->MessageText(i);
        J.Click(progress->sbtClose);
    }
    auto closed = J.UntilTrue(QStringLiteral("the progress window closed"),
                              [] { return journey::EndedProgressWindow() == nullptr; });
    co_await closed;
    Run.Written = journey::ActiveObjectCount();
    J.Click(dialog, QStringLiteral("btnKonec"));
    auto gone = J.Gone(Caption);
    co_await gone;
    auto over = journey::EndThroughTheMenu(J);
    co_await over;
    Run.Through = true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && QByteArray(argv[1]) == "dialog") {
        const QString input = QString::fromLocal8Bit(argv[2]);
        return dialogbench::RunDialogScript(argc, argv, [input](journey::TJourney& J, dialogbench::TDialogRun& Run) {
            return userImports(J, input, Run);
        });
    }

    QCoreApplication app(argc, argv);
    const int count = qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? grfbench::ObjectCount() : BenchSize(100000, 300);
    QTemporaryDir work;
    const QString input = work.filePath(QStringLiteral("body.txt"));
    BenchCheck(grfbench::WriteTxtPoints(input, count), "the points' file could not be written");

    const QString bench = QStringLiteral("TxtPointImportBench");
    const QString counted = QStringLiteral("points");
    const auto ms = dialogbench::RunSideRounds(
        {dialogbench::CountedSide(QStringLiteral("insert"), bench, input, {count}, counted),
         dialogbench::CountedSide(QStringLiteral("controller"), bench, input, {count}, counted),
         dialogbench::CountedSide(QStringLiteral("dialog"), QString(), input, {count}, counted)},
        BenchSize(3, 1));
    if (!ms)
        return 1;
    const double i = Median((*ms)[0]), c = Median((*ms)[1]), d = Median((*ms)[2]);
    std::printf("import of %d surveyed points from a text file: through the dialog in the program %.1f ms, through the "
                "dialog's run alone %.1f ms, ObjectInsert alone %.1f ms; dialog to controller %.2f (aim 1.3), dialog "
                "to the inserts %.2f, controller to the inserts %.2f\n",
                count, d, c, i, d / c, d / i, c / i);
    return 0;
}
