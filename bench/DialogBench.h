#pragma once
// An import into the active file or an export of it as a user runs it,
// against its controller alone on the same data, in the same run. The
// user's path is the program itself, started offscreen in a process of its
// own on a fresh installation (the journeys' driver,
// tests/journeys/Journey.h): the login, a graphic file of one's own with a
// level of its own, the selection mode, what the benchmark does first (an
// export's data imported), the menu item, the wizard with the parameters
// it offers, and its run: the application's hooks the program installs, the
// archive as a fresh installation configures it, the progress window. Timed
// from the click on "Dokončit" until the wizard has answered it with the
// run's end (TimedWizard: the button taking the click, the driver's prompt
// look between two turns of the event loop). The controller runs over a bare store, no hooks, a progress
// without a window, in a process of its own too. ogr2ogr converting the
// same source into a GeoPackage is the baseline of both, or the baseline the
// controller's own benchmark measures against (Baseline).
//
// A benchmark fills in a TDialogBench and returns RunDialogBench's answer
// from its main. Three rounds (one in the
// test command's small run), each side's median, the dialog's path against
// the controller's (aim within 1.3×) and both against ogr2ogr. "controller
// FILE" and "dialog FILE" run one side once and print
// "<side> <ms> <written>"; a side that wrote another count than Expected
// ends the benchmark with exit code 1.
#include "BenchDialogSide.h"
#include "BenchSideProcess.h"
#include "BenchSize.h"
#include "BenchTiming.h"
#include "BenchTool.h"
#include "GrfBenchStore.h"
#include "ImportBenchLayer.h"
#include "journeys/Journey.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfObjectClasses.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

struct TDialogBench
{
    // What runs, as the result line names it ("shapefile import").
    QString What;
    // The source's file name in the run's folder and what its units are
    // called in the result line ("lines", "elements").
    QString SourceName;
    QString Units;
    // The menu's path to the command and the wizard's title.
    QStringList Menu;
    QString WizardTitle;
    // The wizard's edits and what the user types into them, given the
    // source and a new empty folder of the run's own.
    std::function<QList<std::pair<QString, QString>>(const QString& Source, const QString& Folder)> Typed;
    // Instead of the menu and the wizard: the command as the user runs it,
    // the wizard timed by TimedWizard into Ms, its messages into Messages.
    std::function<journey::TScript(journey::TJourney& J, QString Source, QString Folder, QStringList* Messages,
                                   double* Ms)>
        Command;
    // The level the user adds by hand to a graphic file of his own made
    // active first (number, name); no file of his own when the name is empty.
    uint16_t Level = 100;
    QString LevelName;
    // Writes the source of Count units at Path; false when it could not.
    std::function<bool(const QString& Path, int Count)> Make;
    // What the user does before the timed command (none when empty).
    std::function<journey::TScript(journey::TJourney& J, QString Source)> Before;
    // The controller's run over the active file of a bare store, given the
    // source, the folder and the file: what it wrote, or -1 when it failed;
    // timed. Before it, untimed, ControllerBefore (none when empty).
    std::function<int(const QString& Source, const QString& Folder, const IGrfFilePtr& File)> Controller;
    std::function<bool(const QString& Source)> ControllerBefore;
    // What the user's run wrote, once the wizard has closed: by default the
    // objects of the active file.
    std::function<int(const QString& Folder)> Written;
    // The units written into the source and what each side must write.
    int Count = 0;
    int Expected = 0;
    // The baseline its controller's benchmark measures against, instead of
    // ogr2ogr, when given: what the result line calls it, its run over the
    // active file of a bare store as Controller's (timed, in a process of its
    // own: "baseline FILE"), and what it must write (Expected when negative).
    QString BaselineName;
    std::function<int(const QString& Source, const QString& Folder, const IGrfFilePtr& File)> Baseline;
    int BaselineExpected = -1;
};

namespace dialogbench {

// A new empty folder beside the source for Side's run.
inline QString SideFolder(const QString& Source, const QString& Side)
{
    const QString folder = QFileInfo(Source).absoluteDir().filePath(
        Side + u'-' + QString::number(QCoreApplication::applicationPid()));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

// The controller alone (or the baseline, Side "baseline") into a new file
// of the bench store.
inline int RunController(int argc, char** argv, const TDialogBench& B, const QString& Source,
                         const QString& Side = QStringLiteral("controller"))
{
    QApplication app(argc, argv);
    grfbench::TStore store(QStringLiteral("BenchDialog"));
    RegisterGrfObjectClasses();
    RegisterDefinitionClasses();
    const grfbench::TImportBenchStand stand(store.Db);
    stand.Layers->Grf->File = store.Open(QStringLiteral("Cil"));
    const QString folder = SideFolder(Source, Side);
    if (B.ControllerBefore && !B.ControllerBefore(Source)) {
        std::fprintf(stderr, "the controller's preparation failed\n");
        return 1;
    }
    int written = -1;
    const IGrfFilePtr file = stand.Layers->Grf->File;
    const auto& run = Side == u"baseline" ? B.Baseline : B.Controller;
    const double ms = Millis([&] { return written = run(Source, folder, file); });
    stand.Layers->Grf->File.reset();
    std::printf("%s %.1f %d\n", qPrintable(Side), ms, written);
    return 0;
}

// What the user's run saw.
struct TDialogRun
{
    double Ms = -1;
    int Written = -1;
    // Further counts of what it wrote, printed after Written.
    QList<long long> More;
    QStringList Messages;
    bool Through = false;
};

// The first login of a fresh installation, until the first map window shows.
inline journey::TScript LogInToTheMap(journey::TJourney& J)
{
    using journey::TJourney;
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapWindowUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapWindowUp;
}

inline journey::TScript UserRuns(journey::TJourney& J, const TDialogBench& B, QString Source, TDialogRun& Run)
{
    auto loggedIn = LogInToTheMap(J);
    co_await loggedIn;
    if (!B.LevelName.isEmpty()) {
        auto created = journey::CreateGraphicFile(J, QStringLiteral("IMPORT"));
        co_await created;
        auto levelAdded = journey::AddLevelByHand(J, B.Level, B.LevelName);
        co_await levelAdded;
        auto selecting = journey::ChooseSelectionMode(J);
        co_await selecting;
    }
    if (B.Before) {
        auto before = B.Before(J, Source);
        co_await before;
    }

    const QString folder = SideFolder(Source, QStringLiteral("dialog"));
    if (B.Command) {
        auto command = B.Command(J, Source, folder, &Run.Messages, &Run.Ms);
        co_await command;
    } else {
        J.ChooseMenu(B.Menu);
        auto wizard = TimedWizard(J, B.WizardTitle, B.Typed(Source, folder), &Run.Messages, &Run.Ms);
        co_await wizard;
    }
    Run.Written = B.Written ? B.Written(folder) : journey::ActiveObjectCount();
    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
    Run.Through = true;
}

// The program offscreen on a fresh installation driven by Script, which
// fills the run's record; its time and count printed as RunSide reads them.
// Setup, when given, prepares the installation first (RunProgramSide).
inline int RunDialogScript(int argc, char** argv,
                           const std::function<journey::TScript(journey::TJourney&, TDialogRun&)>& Script,
                           const std::function<bool(journey::TJourney&)>& Setup = {})
{
    TDialogRun run;
    if (!RunProgramSide(
            argc, argv, [&](journey::TJourney& Journey) { return Script(Journey, run); }, run.Through, {}, Setup))
        return 1;
    std::fprintf(stderr, "the wizard's messages: %s\n", qPrintable(run.Messages.join(QStringLiteral(" | "))));
    QString more;
    for (long long m : run.More)
        more += u' ' + QString::number(m);
    std::printf("dialog %.1f %d%s\n", run.Ms, run.Written, qPrintable(more));
    return 0;
}

// The program offscreen on a fresh installation, the import through its wizard.
inline int RunDialog(int argc, char** argv, const TDialogBench& B, const QString& Source)
{
    return RunDialogScript(argc, argv, [&](journey::TJourney& J, TDialogRun& Run) { return UserRuns(J, B, Source, Run); });
}

// One side run in a process of its own: its milliseconds, none when it
// failed; a side that wrote another count than Expected ends the benchmark.
inline std::optional<double> RunSide(const TDialogBench& B, const QString& Side, const QString& Source)
{
    const std::optional<QStringList> out = RunSideProcess(QString(), {Side, Source}, 3);
    if (!out)
        return std::nullopt;
    const int written = (*out)[2].toInt();
    const int expected = Side == u"baseline" && B.BaselineExpected >= 0 ? B.BaselineExpected : B.Expected;
    BenchCheck(written == expected, "the %s path wrote %d of %d %s, %d expected", qPrintable(Side), written, B.Count,
               qPrintable(B.Units), expected);
    const double ms = (*out)[1].toDouble();
    BenchCheck(ms > 0, "the %s path was not timed", qPrintable(Side));
    return ms;
}

// The objects of the reference file Name that the user's import made; -1
// when it cannot be opened.
inline int ReferenceObjects(const QString& Name)
{
    const QString db = Map && Map->GetAsc() ? Map->GetAsc()->GetDbProxy(ltRef) : QString();
    TIdaError error;
    const IGrfFilePtr file = TGrfFile::Open(db, Name, QString(), false, error);
    if (!file)
        return -1;
    int objects = 0;
    file->ReadObjects(pmNone, QString(), [&objects](const IGrfObjectPtr&) { ++objects; });
    file->Close();
    return objects;
}

// An import into a new reference file as the user runs it: "Nástroje →
// Referenční soubory ...", in its table "Soubor → Importovat → Item", the
// wizard Title timed with Typed (TimedWizard; Shown given the wizard once
// it shows, OnPage each page), the table closed after.
inline journey::TScript ReferenceImport(journey::TJourney& J, QString Item, QString Title,
                                        QList<std::pair<QString, QString>> Typed, QStringList* Messages, double* Ms,
                                        std::function<void(QWidget*)> Shown = {},
                                        std::function<void(QWidget*)> OnPage = {})
{
    const QString tableTitle = QStringLiteral("Tabulka připojených referenčních souborů");
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Referenční soubory ...")});
    auto tableShown = J.Window(tableTitle);
    QWidget* table = co_await tableShown;
    J.ChooseWindowMenu(table, {QStringLiteral("Soubor"), QStringLiteral("Importovat"), Item});
    if (Shown) {
        auto shown = J.Window(Title);
        QWidget* wizard = co_await shown;
        Shown(wizard);
    }
    auto wizard = TimedWizard(J, Title, Typed, Messages, Ms, OnPage);
    co_await wizard;
    J.Click(table, QStringLiteral("CancelBtn"));
    auto tableGone = J.Gone(tableTitle);
    co_await tableGone;
}

// A side of a benchmark whose controller and baseline are the modes of
// another benchmark (its own stand, as that benchmark has it): Program (this
// benchmark when empty) run with Arguments, the first of which its last
// line begins with, of Words words; Check holds what they say it did and
// ends the benchmark with exit code 1 when it did not (BenchCheck).
struct TSide
{
    QString Program;
    QStringList Arguments;
    int Words = 3;
    std::function<void(const QStringList& Words)> Check;
};

// The side Name of Program run on Source, whose answer's words after its
// milliseconds must be the counts Expected (what Counted calls them), or
// the benchmark ends.
inline TSide CountedSide(const QString& Name, const QString& Program, const QString& Source,
                         const QList<long long>& Expected, const QString& Counted)
{
    TSide side{Program, {Name, Source}, int(2 + Expected.size()), {}};
    side.Check = [Name, Expected, Counted](const QStringList& Words) {
        QStringList got, wanted;
        for (qsizetype i = 0; i < Expected.size(); ++i) {
            got << Words.value(2 + i);
            wanted << QString::number(Expected[i]);
        }
        BenchCheck(got == wanted, "the %s path wrote %s %s, %s expected", qPrintable(Name),
                   qPrintable(got.join(QStringLiteral(", "))), qPrintable(Counted),
                   qPrintable(wanted.join(QStringLiteral(", "))));
    };
    return side;
}

// Rounds rounds of Sides in turn, each run a process of its own: each
// side's milliseconds by round, in Sides' order; none when a run failed.
// BeforeRound, when given, prepares each round (its index from 0) first; its
// false ends the benchmark (BenchCheck).
inline std::optional<std::vector<std::vector<double>>> RunSideRounds(const std::vector<TSide>& Sides, int Rounds,
                                                                     const std::function<bool(int)>& BeforeRound = {})
{
    std::vector<std::vector<double>> ms(Sides.size());
    for (int round = 0; round < Rounds; ++round) {
        BenchCheck(!BeforeRound || BeforeRound(round), "round %d could not be prepared", round + 1);
        QStringList line;
        for (size_t i = 0; i < Sides.size(); ++i) {
            const std::optional<QStringList> out = RunSideProcess(Sides[i].Program, Sides[i].Arguments, Sides[i].Words);
            if (!out)
                return std::nullopt;
            if (Sides[i].Check)
                Sides[i].Check(*out);
            const double t = (*out)[1].toDouble();
            BenchCheck(t > 0, "the %s path was not timed", qPrintable(Sides[i].Arguments.value(0)));
            ms[i].push_back(t);
            line << QStringLiteral("%1 %2 ms").arg(Sides[i].Arguments.value(0)).arg(t, 0, 'f', 1);
        }
        std::fprintf(stderr, "round %d: %s\n", round + 1, qPrintable(line.join(QStringLiteral(", "))));
    }
    return ms;
}

} // namespace dialogbench

inline int RunDialogBench(int argc, char** argv, const TDialogBench& B)
{
    using namespace dialogbench;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && QByteArray(argv[1]) == "controller")
        return RunController(argc, argv, B, QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && QByteArray(argv[1]) == "dialog")
        return RunDialog(argc, argv, B, QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && QByteArray(argv[1]) == "baseline" && B.Baseline)
        return RunController(argc, argv, B, QString::fromLocal8Bit(argv[2]), QStringLiteral("baseline"));

    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    const QString source = work.filePath(B.SourceName);
    BenchCheck(B.Make(source, B.Count), "the source %s could not be written", qPrintable(B.SourceName));

    const int rounds = BenchSize(3, 1);
    std::vector<double> dialog, controller, gdal;
    for (int round = 0; round < rounds; ++round) {
        if (B.Baseline) {
            const std::optional<double> b = RunSide(B, QStringLiteral("baseline"), source);
            if (!b)
                return 1;
            gdal.push_back(*b);
        } else {
            const QString gpkg = work.filePath(QStringLiteral("kopie%1.gpkg").arg(round));
            gdal.push_back(Millis([&] {
                return grfbench::RunTool(QStringLiteral("ogr2ogr"),
                                         {QStringLiteral("-f"), QStringLiteral("GPKG"), gpkg, source});
            }));
        }
        const std::optional<double> c = RunSide(B, QStringLiteral("controller"), source);
        const std::optional<double> d = RunSide(B, QStringLiteral("dialog"), source);
        if (!c || !d)
            return 1;
        controller.push_back(*c);
        dialog.push_back(*d);
        std::fprintf(stderr, "round %d: dialog %.1f ms, controller %.1f ms, %s %.1f ms\n", round + 1, *d, *c,
                     B.Baseline ? qPrintable(B.BaselineName) : "ogr2ogr", gdal.back());
    }
    const double d = Median(dialog), c = Median(controller), g = Median(gdal);
    if (B.Baseline) {
        std::printf("%s of %d %s (%d written): through the wizard in the program %.1f ms, through the controller "
                    "%.1f ms, %s %.1f ms; dialog to controller %.2f (aim 1.3), dialog to the baseline %.2f, "
                    "controller to the baseline %.2f\n",
                    qPrintable(B.What), B.Count, qPrintable(B.Units), B.Expected, d, c, qPrintable(B.BaselineName), g,
                    d / c, d / g, c / g);
        return 0;
    }
    std::printf("%s of %d %s (%d written): through the wizard in the program %.1f ms, through the controller %.1f ms, "
                "ogr2ogr to GeoPackage %.1f ms; dialog to controller %.2f (aim 1.3), dialog to "
                "ogr2ogr %.2f, controller to ogr2ogr %.2f\n",
                qPrintable(B.What), B.Count, qPrintable(B.Units), B.Expected, d, c, g, d / c, d / g, c / g);
    return 0;
}
