// The DSPS import of a design file as a new action as a user runs it,
// against the controller alone on the same drawing and the import of the
// drawing into a reference file (the baseline DspsImportBench measures it
// against), in the same run. The user's path is the program itself, started
// offscreen in a process of its own on a fresh installation, driven by the
// journeys' driver (tests/journeys/Journey.h): the login, "Nástroje → DSPS →
// Seznam akcí ...", the list's "Nová akce", in the wizard the drawings'
// folder typed, the drawing checked in its list (a click on its row and the
// space bar), the action's number typed where the layer does not number
// its actions itself, the levels and parameters the wizard offers, and the
// run (the offer of another action declined at its end): the application's hooks, the archive as a fresh installation
// configures it, the progress window. Timed from the click on "Dokončit"
// until the wizard has answered it with the run's end. The controller's
// path and the baseline are DspsImportBench's ("controller DRAWING",
// "reference DRAWING": the DSPS layer over a bare application server's
// database, a progress without a window), each in a process of its own.
//
// DspsImportBench's drawing of 20 000 elements (GRFBENCH_OBJECTS sets
// another count): line strings of 2 to 300 vertices, closed rings and lines
// of no length, which give no reference object. Three rounds (one in the test
// command's small run), each side's median, the dialog's path against the
// controller's (aim within 1.3×) and both against the baseline. The DSPS
// sides must write every element (as their action's record counts them),
// the baseline every element of some length (the reference file's objects),
// or the benchmark ends with exit code 1. "dialog DRAWING" runs
// the user's side once and prints "dialog <ms> <elements>".
#include "BenchDialogSide.h"
#include "DgnBenchDrawing.h"
#include "DialogBench.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrTreeView.h"

#include <QAction>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

namespace {

const int Rounds = BenchSize(3, 1);
const QString ListTitle = QStringLiteral("Seznam akcí DSPS");
const QString WizardTitle = QStringLiteral("Nová akce DSPS");

int elementCount()
{
    return qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? grfbench::ObjectCount() : BenchSize(20000, 300);
}

// The elements the DSPS layer's actions hold, as their records count them;
// -1 without the layer.
int actionElements()
{
    const auto layers = Map ? Map->GetLayers() : nullptr;
    const auto dsp = layers ? layers->GetDsp() : nullptr;
    if (!dsp)
        return -1;
    int elements = 0;
    for (const int32_t id : dsp->Actions()) {
        TDspsDatRec rec;
        if (!dsp->ActionDatRead(id, rec))
            return -1;
        elements += rec.Count;
    }
    return elements;
}

journey::TScript userImports(journey::TJourney& J, QString Drawing, dialogbench::TDialogRun& Run)
{
    using journey::TJourney;
    auto loggedIn = dialogbench::LogInToTheMap(J);
    co_await loggedIn;

    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("DSPS"), QStringLiteral("Seznam akcí ...")});
    auto listShown = J.Window(ListTitle);
    QWidget* list = co_await listShown;
    // The tool bar's item, as the user chooses it (the bar may fold it into
    // its extension menu on a small screen).
    if (QAction* add = list->findChild<QAction*>(QStringLiteral("NewMnu")))
        QMetaObject::invokeMethod(add, &QAction::trigger, Qt::QueuedConnection);
    auto wizardShown = J.Window(WizardTitle);
    QWidget* wizard = co_await wizardShown;
    J.Type(wizard, QStringLiteral("edSource"), QFileInfo(Drawing).absolutePath());
    auto* files = wizard->findChild<TcrTreeView*>(QStringLiteral("trvFiles"));
    auto listed = J.UntilTrue(QStringLiteral("the folder's drawings listed"), [files] { return files->GetFirst() != nullptr; });
    co_await listed;
    journey::ClickTreePath(files, {QFileInfo(Drawing).fileName()}, 0);
    J.Key(files, Qt::Key_Space);
    auto checked = J.UntilTrue(QStringLiteral("the drawing checked"),
                               [files] { return files->GetFirst() && files->GetFirst()->CheckState == csCheckedNormal; });
    co_await checked;
    if (QWidget* number = TJourney::Control(wizard, QStringLiteral("edtAkce")); number && number->isEnabled())
        J.Type(wizard, QStringLiteral("edtAkce"), QStringLiteral("B1"));
    // One action: the offer of another is declined.
    auto imported = TimedWizard(J, WizardTitle, {}, &Run.Messages, &Run.Ms, {}, [](const QString& Message) {
        return Message.contains(QStringLiteral("Import další akce")) ? QStringLiteral("Ne") : QString();
    });
    co_await imported;
    Run.Written = actionElements();
    J.Key(list, Qt::Key_Escape);
    auto listGone = J.Gone(ListTitle);
    co_await listGone;
    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
    Run.Through = true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && QByteArray(argv[1]) == "dialog")
        return dialogbench::RunDialogScript(argc, argv, [Drawing = QString::fromLocal8Bit(argv[2])](
                                                            journey::TJourney& J, dialogbench::TDialogRun& Run) {
            return userImports(J, Drawing, Run);
        });

    QApplication app(argc, argv);
    const int count = elementCount();
    // Static, so that a side's failed check, which ends the process by exit
    // (BenchCheck), still takes the drawing's folder away.
    static QTemporaryDir work;
    const QString drawing = work.filePath(QStringLiteral("vykres.dgn"));
    std::mt19937 random(283);
    BenchCheck(grfbench::MakeDgnDrawing(work.path(), drawing, count, random), "the drawing could not be made");
    // Every third element, from the third on, is a line of no length: no
    // object of the reference file, an element of the pile all the same.
    const int lengthy = count - count / 3;
    const QString bench = QStringLiteral("DspsImportBench");
    const QString counted = QStringLiteral("elements");
    const auto ms = dialogbench::RunSideRounds(
        {dialogbench::CountedSide(QStringLiteral("reference"), bench, drawing, {lengthy}, counted),
         dialogbench::CountedSide(QStringLiteral("controller"), bench, drawing, {count}, counted),
         dialogbench::CountedSide(QStringLiteral("dialog"), QString(), drawing, {count}, counted)},
        Rounds);
    if (!ms)
        return 1;
    const double r = Median((*ms)[0]), c = Median((*ms)[1]), d = Median((*ms)[2]);
    std::printf("DSPS import of a drawing of %d elements (%d of some length) as a new action: through the wizard in "
                "the program %.1f ms, through the controller %.1f ms, into a reference file %.1f ms; dialog to "
                "controller %.2f (aim 1.3), dialog to the reference import %.2f, controller to the reference import "
                "%.2f\n",
                count, lengthy, d, c, r, d / c, d / r, c / r);
    return 0;
}
