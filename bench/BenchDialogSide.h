#pragma once
// The user's side of a benchmark that runs an import as a user does: the
// program offscreen on a fresh installation, driven by the journeys' driver
// (tests/journeys/Journey.h), in a home of the run's own as every journey
// has; and the wizard timed from the click on "Dokončit" until it has
// answered it with the run's end.
#include "journeys/Journey.h"
#include "kernel/app/ProgramEntry.h"
#include "support/OwnHome.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <cstdio>
#include <functional>
#include <memory>

// Under a profile of the timed part alone ("perf record --control
// fifo:CTL -D -1 ..." with KARBO_BENCH_PERF_CONTROL=CTL in the side's
// environment), tells perf to start ("enable") or stop ("disable") its
// events: from the click until the answer. Nothing without the variable.
inline void PerfControl(const char* Command)
{
    const QByteArray fifo = qgetenv("KARBO_BENCH_PERF_CONTROL");
    if (fifo.isEmpty())
        return;
    if (FILE* f = std::fopen(fifo.constData(), "w")) {
        std::fprintf(f, "%s\n", Command);
        std::fclose(f);
    }
}

// Notes the moment the button it watches takes the mouse's release, the
// click that runs the wizard, before the button acts on it.
class TClickClock : public QObject
{
public:
    TClickClock(QAbstractButton* Button, std::shared_ptr<QElapsedTimer> Clock)
        : QObject(Button), FClock(std::move(Clock))
    {
        Button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::MouseButtonRelease && !FClock->isValid()) {
            PerfControl("enable");
            FClock->start();
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    std::shared_ptr<QElapsedTimer> FClock;
};

// The wizard Title run as journey::RunWizard runs it (Typed, Messages,
// OnPage looking at each page first, Answer naming a message's button);
// Ms gets the milliseconds from the click on "Dokončit" (the button taking
// it) until the wizard answered it, as the driver's prompt wait sees it
// between two turns of the event loop rather than at its next poll.
inline journey::TScript TimedWizard(journey::TJourney& J, QString Title, QList<std::pair<QString, QString>> Typed,
                                    QStringList* Messages, double* Ms, std::function<void(QWidget*)> OnPage = {},
                                    std::function<QString(const QString&)> Answer = {})
{
    using journey::TJourney;
    auto clock = std::make_shared<QElapsedTimer>();
    auto watched = std::make_shared<bool>(false);
    auto wizard = journey::RunWizard(
        J, Title, Typed, Messages,
        [clock, watched, OnPage](QWidget* Wizard) {
            if (OnPage)
                OnPage(Wizard);
            auto* next = qobject_cast<QAbstractButton*>(TJourney::Control(Wizard, QStringLiteral("sbtNext")));
            if (next && TJourney::Plain(next->text()) == QStringLiteral("Dokončit") && !*watched) {
                new TClickClock(next, clock);
                *watched = true;
            }
        },
        [clock, Ms] {
            if (clock->isValid() && *Ms < 0) {
                *Ms = double(clock->nsecsElapsed()) / 1e6;
                PerfControl("disable");
            }
        },
        Answer);
    co_await wizard;
}

// The program driven by Script to its end; the problems of its log passed on
// to stderr; After, when Through (which Script sets at its end) is true,
// looks at the journey's files once the program has ended. Setup, when
// given, runs first on the journey's fresh installation (what the
// administrator does before anyone logs in, e.g. the program's "/setup");
// false from it ends the side. False, said on stderr, when the journey did
// not reach its end.
inline bool RunProgramSide(int argc, char** argv, const std::function<journey::TScript(journey::TJourney&)>& Script,
                           const bool& Through, const std::function<void(journey::TJourney&)>& After = {},
                           const std::function<bool(journey::TJourney&)>& Setup = {})
{
    const karbo::test::OwnHome home;
    QApplication app(argc, argv);
    {
        journey::TJourney J;
        if (Setup && !Setup(J)) {
            std::fprintf(stderr, "the installation's setup failed\n");
            return false;
        }
        J.Run(Script);
        for (const QString& line : J.LogProblems())
            std::fprintf(stderr, "log: %s\n", qPrintable(line));
        if (Through && After)
            After(J);
    }
    if (!Through) {
        std::fprintf(stderr, "the journey did not reach its end\n");
        return false;
    }
    return true;
}

// The administrator's setup of the installation for the application's
// variable Variant ("rzv=true"), as the program's command line takes it.
inline bool SetUpVariant(const char* Variant)
{
    QByteArray name("karbolinex"), setup("/setup"), variant(Variant);
    char* args[] = {name.data(), setup.data(), variant.data(), nullptr};
    return MapProgramEntry(3, args) == 0;
}
