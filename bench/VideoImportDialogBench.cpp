// The batch filling of a video manager as a user runs it, against the
// import alone and the plain adding of its records on the same files, in
// the same run. The user's side is the program offscreen in a process of its
// own on a fresh installation, driven by the journeys' driver
// (tests/journeys/Journey.h): the login; untimed, every file's street
// section delivered into the network's tables as its supplier delivers it
// (the video journeys' DeliverStreetLap, a street of its own each) and the
// next login, from which the network layer has them; then "Nástroje →
// Videopasport → Správa videopasportu", a new manager made active,
// "Dávkové naplnění obsahu správce videopasportu" with the folder and the
// extension typed (FillVideoManager); timed from the click on "Start" until the dialog
// enables it again at the run's end (the application's hooks, the archive
// as a fresh installation configures it). The other two sides are
// VideoImportBench's ("import FOLDER": the import alone over a bare store
// and a network stand-in; "add FOLDER": the same records by RecordsAdd),
// each in a process of its own. Every side must write a record for every
// file (the user's side: the files processed less those not placed). Three
// rounds (one in the test command's small run), each side's median, the
// dialog's path against the import's (aim within 1.3×).
//
// 2 000 files, as VideoImportBench (VIDBENCH_FILES sets another count for
// every side; 20 in the small run).
#include "BenchDialogSide.h"
#include "DialogBench.h"
#include "journeys/VideoJourneySupport.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/display/MapWindow.h"
#include "kernel/layers/video/ImportVid.h"

#include <QAbstractButton>
#include <QDate>

namespace {

const int Files = qEnvironmentVariableIsSet("VIDBENCH_FILES") ? qEnvironmentVariableIntValue("VIDBENCH_FILES")
                                                              : BenchSize(2000, 20);

TStreetLap sectionOf(int I) { return TStreetLap{I + 1, I + 100001}; }

QString fileName(int I)
{
    return journey::RecordedVideoName(QStringLiteral("ab"), sectionOf(I), QDate(2019, 5, 17), 1, QStringLiteral("mpg"));
}

// The moment the filling dialog's "Start" takes the click, and the moment
// the dialog enables it again once the run has ended.
class TStartClock : public QObject
{
public:
    double Ms = -1;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        auto* dialog = qobject_cast<TfrmImportVid*>(Watched->isWidgetType() ? static_cast<QWidget*>(Watched)->window()
                                                                            : nullptr);
        if (dialog && Watched == dialog->btnStart) {
            if (Event->type() == QEvent::MouseButtonRelease && !FClock.isValid()) {
                PerfControl("enable");
                FClock.start();
            } else if (Event->type() == QEvent::EnabledChange && dialog->btnStart->isEnabled() && FClock.isValid() &&
                       Ms < 0) {
                Ms = double(FClock.nsecsElapsed()) / 1e6;
                PerfControl("disable");
            }
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    QElapsedTimer FClock;
};

journey::TScript userFills(journey::TJourney& J, QString Folder, dialogbench::TDialogRun& Run)
{
    using journey::TJourney;
    auto loggedIn = dialogbench::LogInToTheMap(J);
    co_await loggedIn;
    const TMapCoordF centre = TJourney::ActiveMapWindow()->GetProjection()->Center();
    int delivered = 0;
    for (int i = 0; i < Files; ++i) {
        const TMapCoordF from = centre + TMapCoordF(10.0 * (i % 100), 60.0 * (i / 100));
        delivered += journey::DeliverStreetLap(sectionOf(i), i + 1, from, from + TMapCoordF(0, 50)) ? 1 : 0;
    }
    std::fprintf(stderr, "%d of %d sections delivered\n", delivered, Files);
    auto relogin = journey::LogOutAndIn(J, QStringLiteral("Nove-Heslo-2026"));
    co_await relogin;
    auto layerAgain = J.UntilTrue(QStringLiteral("the map window and the video layer again"), [] {
        return TJourney::ActiveMapWindow() != nullptr && journey::VideoLayer() != nullptr;
    });
    co_await layerAgain;

    TStartClock clock;
    qApp->installEventFilter(&clock);
    journey::TFilled counts;
    auto filled = journey::FillVideoManager(J, QStringLiteral("BENCH"), QStringLiteral("Benchmark"), Folder,
                                            QStringLiteral("MPG"), Files, counts);
    co_await filled;
    qApp->removeEventFilter(&clock);
    Run.Ms = clock.Ms;
    Run.Messages << QStringLiteral("processed ") + counts.Processed << QStringLiteral("not placed ") + counts.Unplaced;
    Run.Written = counts.Processed.toInt() - counts.Unplaced.toInt();
    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
    Run.Through = true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The same count for every side, VideoImportBench's too.
    qputenv("VIDBENCH_FILES", QByteArray::number(Files));
    if (argc == 3 && QByteArray(argv[1]) == "dialog") {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        return dialogbench::RunDialogScript(argc, argv, [folder](journey::TJourney& J, dialogbench::TDialogRun& Run) {
            return userFills(J, folder, Run);
        });
    }

    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    const QString folder = work.filePath(QStringLiteral("videa"));
    bool written = true;
    for (int i = 0; i < Files; ++i)
        written = written && journey::WriteRecordedVideo(folder, fileName(i));
    BenchCheck(written, "the video files could not be written");

    const QString bench = QStringLiteral("VideoImportBench");
    const QString counted = QStringLiteral("records");
    const auto ms = dialogbench::RunSideRounds(
        {dialogbench::CountedSide(QStringLiteral("add"), bench, folder, {Files}, counted),
         dialogbench::CountedSide(QStringLiteral("import"), bench, folder, {Files}, counted),
         dialogbench::CountedSide(QStringLiteral("dialog"), QString(), folder, {Files}, counted)},
        BenchSize(3, 1));
    if (!ms)
        return 1;
    const double a = Median((*ms)[0]), i = Median((*ms)[1]), d = Median((*ms)[2]);
    std::printf("video import of %d files into a new manager: through the dialog in the program %.1f ms, through the "
                "import alone %.1f ms, RecordsAdd of the same records %.1f ms; dialog to controller %.2f (aim 1.3), "
                "dialog to RecordsAdd %.2f, controller to RecordsAdd %.2f\n",
                Files, d, i, a, d / i, d / a, i / a);
    return 0;
}
