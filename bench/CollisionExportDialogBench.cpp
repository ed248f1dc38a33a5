// The collision-place export as a user runs it, against the controller alone
// and its baseline on as many places, in the same run. A user has his
// collision places from the police department's packages, which the RZV
// import fetches from the provider's FTP server; so the user's side is the
// program offscreen in a process of its own on a fresh installation, driven
// by the journeys' driver (tests/journeys/Journey.h), the provider's account
// among the installation's settings as its deployment writes them. First,
// untimed: the login, "Nástroje → Aktivní soubor → Importovat → ze souboru z
// oddělení dopravních darad ..." through its wizard against an FTP server of
// this benchmark's process that holds one package of N places, and the end
// of the program. Then the administrator sets the installation up for the
// RZV variant ("/setup rzv=true"), whose menu has the export (and no longer
// the FTP import), and the program starts again: the login, "Nástroje →
// Aktivní soubor → Exportovat → export míst střetu a protokolů pro externí
// uživatele ...", every collision place, no protocols, packed, into a folder
// of the run's own; timed from the click on "Dokončit" until the wizard has
// answered it with the run's end: the application's hooks as the program
// installs them, the archive as a fresh installation configures it, the
// progress window.
//
// The package on the server is CollisionExportBench's export of its own N
// places ("package FOLDER"), put there again before each round (the import
// marks what it took); the controller's side and the baseline are
// CollisionExportBench's too ("controller": the export alone over a bare
// store; "raw": SQLite copying the two tables into a new store and the same
// zip packing), each in a process of its own. Three rounds (one in the test
// command's small run), each side's median, the dialog's path against the
// controller's (aim within 1.3×) and both against the baseline. Each side
// counts the places in what it wrote (the package's places with their
// objects, the copied records); a side that wrote another number ends the
// benchmark with exit code 1. MSBENCH_PLACES sets another count (50 000 by
// default). "dialog PORT USER PASSWORD" runs the user's side once against
// the server at PORT and prints "dialog <ms> <places>".
#include "BenchDialogSide.h"
#include "CollisionPackage.h"
#include "DialogBench.h"
#include "accidents/export/ExportMSController.h"
#include "accidents/import/ImportRZVController.h"
#include "journeys/Journey.h"
#include "kernel/app/ProgramEntry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "support/LoopbackFtp.h"
#include "support/OwnHome.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

const int Rounds = BenchSize(3, 1);
const QString ImportTitle = QStringLiteral("Import dat z oddělení dopravních darad");
const QString ExportTitle = QStringLiteral("Export míst střetů a protokolů");
const QStringList ImportCommand = {QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"),
                                   QStringLiteral("Importovat"),
                                   QStringLiteral("ze souboru z oddělení dopravních darad ...")};
const QStringList ExportCommand = {QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"),
                                   QStringLiteral("Exportovat"),
                                   QStringLiteral("export míst střetu a protokolů pro externí uživatele ...")};

journey::TScript untilEnabled(journey::TJourney& J, QStringList Command)
{
    auto enabled = J.UntilTrue(Command.last(), [Command] {
        QAction* a = journey::TJourney::MenuItem(Command);
        return a && a->isEnabled();
    });
    co_await enabled;
}

// The picking mode a start begins with ended, as the journeys end it
// before these commands.
journey::TScript endPicking(journey::TJourney& J)
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    if (!omd || !omd->RunningModes().Contains(omIdent))
        co_return;
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Přerušit režim")});
    auto idle = J.UntilTrue(QStringLiteral("no picking mode"), [] {
        const IMapOMDPtr o = Map ? Map->GetOMD() : nullptr;
        return o && !o->RunningModes().Contains(omIdent);
    });
    co_await idle;
}

// Toggles the check box Name of the wizard's page when it shows and is not
// in the state On, by its space key (the middle of a box as wide as its
// page lies beyond its caption).
void checkTo(journey::TJourney& J, QWidget* Wizard, const QString& Name, bool On)
{
    auto* box = qobject_cast<QAbstractButton*>(journey::TJourney::Control(Wizard, Name));
    if (box && box->isVisible() && box->isEnabled() && box->isChecked() != On)
        J.Key(box, Qt::Key_Space);
}

// The places from the provider's server, untimed: the installation's
// variant before the RZV one, whose import menu offers the FTP import.
journey::TScript userImports(journey::TJourney& J, bool& Through)
{
    auto loggedIn = dialogbench::LogInToTheMap(J);
    co_await loggedIn;
    auto idle = endPicking(J);
    co_await idle;
    auto importReady = untilEnabled(J, ImportCommand);
    co_await importReady;
    J.ChooseMenu(ImportCommand);
    QStringList imported;
    auto import = journey::RunWizard(J, ImportTitle, {}, &imported,
                                     [&J](QWidget* W) { checkTo(J, W, QStringLiteral("chbPasiv"), true); });
    co_await import;
    std::fprintf(stderr, "the import's messages: %s; the active file's objects: %d\n",
                 qPrintable(imported.join(QStringLiteral(" | "))), journey::ActiveObjectCount());
    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
    Through = true;
}

// The export, timed, once the administrator has set the installation up
// for the RZV variant.
journey::TScript userExports(journey::TJourney& J, QString Folder, dialogbench::TDialogRun& Run)
{
    using journey::TJourney;
    // The password the first login changed the first one to.
    auto loggedIn = J.LogIn(QStringLiteral("Nove-Heslo-2026"));
    co_await loggedIn;
    auto mapWindowUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapWindowUp;
    auto idle = endPicking(J);
    co_await idle;

    // Every place exported and packed; the output database named as the
    // user picks it from the list of the default session's databases: the
    // active file's own.
    const ILayerGRFPtr grf = Map && Map->GetLayers() ? Map->GetLayers()->GetGrf() : nullptr;
    const QString database = grf ? grf->ActiveDatabaseName() : QString();
    auto exportReady = untilEnabled(J, ExportCommand);
    co_await exportReady;
    J.ChooseMenu(ExportCommand);
    const QString out = QDir(Folder).filePath(QStringLiteral("export"));
    QDir().mkpath(out);
    auto exported = TimedWizard(
        J, ExportTitle, {{QStringLiteral("dreExp"), out}}, &Run.Messages, &Run.Ms, [&J, database](QWidget* W) {
            checkTo(J, W, QStringLiteral("chbMS"), true);
            checkTo(J, W, QStringLiteral("chbProt"), false);
            if (auto* all = qobject_cast<QAbstractButton*>(TJourney::Control(W, QStringLiteral("rbtAllObjects")));
                all && all->isVisible() && !all->isChecked())
                J.Click(W, QStringLiteral("rbtAllObjects"));
            auto* komp = qobject_cast<QAbstractButton*>(TJourney::Control(W, QStringLiteral("chbKomp")));
            if (komp && komp->isVisible()) {
                checkTo(J, W, QStringLiteral("chbKomp"), true);
                J.Type(W, QStringLiteral("cmbExport"), database);
            }
        });
    co_await exported;
    Run.Written = int(PackagePlaces(QDir(out).filePath(TExportMSController::ArchiveMS)));
    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
    Run.Through = true;
}

// The program offscreen on a fresh installation: the import, the RZV
// variant set up, the export; what both runs' logs hold passed on.
int runDialog(int argc, char** argv, int Port, const QString& User, const QString& Password)
{
    const karbo::test::OwnHome home;
    QApplication app(argc, argv);
    QTemporaryDir work;
    dialogbench::TDialogRun run;
    bool imported = false;
    {
        journey::TJourney J;
        WriteRzvFtpAccount({QStringLiteral("127.0.0.1"), Port, User, Password});
        J.Run([&](journey::TJourney& Journey) { return userImports(Journey, imported); });
        if (imported && SetUpVariant("rzv=true"))
            J.Run([&](journey::TJourney& Journey) { return userExports(Journey, work.path(), run); });
        for (const QString& line : J.LogProblems())
            std::fprintf(stderr, "log: %s\n", qPrintable(line));
    }
    if (!imported || !run.Through) {
        std::fprintf(stderr, "the journey did not reach its end (%s)\n", imported ? "the export" : "the import");
        return 1;
    }
    std::fprintf(stderr, "the export's messages: %s\n", qPrintable(run.Messages.join(QStringLiteral(" | "))));
    std::printf("dialog %.1f %d\n", run.Ms, run.Written);
    return 0;
}

// The package put (again) on the server's directory under its own name,
// the name the import gave it the round before gone.
bool publish(const karbo::test::TFtpServer& Server, const QString& Package)
{
    const QString dir = Server.File(QStringLiteral("nehody"));
    QDir(dir).removeRecursively();
    return QDir().mkpath(dir) && QFile::copy(Package, dir + u'/' + TExportMSController::ArchiveMS);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 5 && QByteArray(argv[1]) == "dialog")
        return runDialog(argc, argv, QByteArray(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]),
                         QString::fromLocal8Bit(argv[4]));

    QCoreApplication app(argc, argv);
    const int places = CollisionPlaces();
    QTemporaryDir work;
    const QString bench = QStringLiteral("CollisionExportBench");
    const std::optional<QStringList> made = RunSideProcess(bench, {QStringLiteral("package"), work.path()}, 3);
    if (!made)
        return 1;
    BenchCheck((*made)[2].toLongLong() == places, "the package holds %s of %d places", qPrintable((*made)[2]), places);
    const QString package = QDir(work.path()).filePath(TExportMSController::ArchiveMS);

    karbo::test::TFtpServer server;
    const QString counted = QStringLiteral("places");
    const auto side = [&](const QString& Name, const QString& Program, const QStringList& Arguments) {
        dialogbench::TSide s = dialogbench::CountedSide(Name, Program, QString(), {places}, counted);
        s.Arguments = QStringList{Name} + Arguments;
        return s;
    };
    const auto ms = dialogbench::RunSideRounds(
        {side(QStringLiteral("raw"), bench, {}), side(QStringLiteral("controller"), bench, {}),
         side(QStringLiteral("dialog"), QString(), {QString::number(server.Port), server.User, server.Password})},
        Rounds, [&](int) { return publish(server, package); });
    if (!ms)
        return 1;
    const std::vector<double>&raw = (*ms)[0], &controller = (*ms)[1], &dialog = (*ms)[2];
    const double r = Median(raw), c = Median(controller), d = Median(dialog);
    std::printf("collision-place export of %d places: through the wizard in the program %.1f ms, through the "
                "controller %.1f ms, SQLite copy and zip %.1f ms; dialog to controller %.2f (aim 1.3), dialog to raw "
                "%.2f, controller to raw %.2f\n",
                places, d, c, r, d / c, d / r, c / r);
    return 0;
}
