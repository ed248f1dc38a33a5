// The slope road as a user drives it, on a fresh installation set up for
// the slope export ("/setup export=slope"): the login, a reduced network of
// a few sections drawn by hand on the accident file's levels, the profile
// builder "Nástroje → Vytvoření průsečíků s vrstevnicemi" into a folder the
// user picks, then the slope export "Nástroje → Aktivní soubor → Exportovat
// → export sítě QXU s daty sklonu ...".
//
// A fresh installation has no contour lines: nothing on the screen makes
// the street network's file "ContourLine" that the builder reads. The
// builder's run tells so in its report and writes nothing; the export then
// refuses with a message that says which table it looked for, where, and
// how it is made.
#include "journeys/AccidentCommandSteps.h"
#include "journeys/Journey.h"
#include "journeys/ReducedNetworkSteps.h"

#include "kernel/base/MapProjectionIntf.h"
#include "kernel/display/MapWindow.h"
#include "kernel/gui/ProgressForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QDir>
#include <QLineEdit>
#include <QPointer>

#include <cmath>

#include <gtest/gtest.h>

namespace slopejourney {

using journey::TJourney;
using journey::TScript;

namespace {

const QStringList cBuilder = {QStringLiteral("Nástroje"), QStringLiteral("Vytvoření průsečíků s vrstevnicemi")};
const QString cBuilderTitle = QStringLiteral("Vytvoření popisu prusečíků úseků a vrstevnic");
const QStringList cExport = {QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"),
                             QStringLiteral("Exportovat"), QStringLiteral("export sítě QXU s daty sklonu ...")};
constexpr int cSections = 2;

struct TSeen
{
    QStringList Drawn;
    int Objects = 0;
    QString ProposedFolder;
    QStringList Report;
    QString ExportMessage;
    bool Through = false;
};

// Node N of the network: a row across the middle of the view, 100 m apart.
TMapCoordF NodeAt(const TMapCoordF& Middle, int N)
{
    return TMapCoordF(Middle.Y, Middle.X + (N - 2) * 100);
}

// The progress window of a run that has ended and shows its log.
QWidget* ShownReport()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfrmProgress*>(w))
            if (p->isVisible() && (p->ProgressState() & TfrmProgress::psShowLog))
                return p;
    return nullptr;
}

TScript DrawNetwork(TJourney& J, QStringList& Seen)
{
    const TMapCoordF middle = journey::ViewMiddle();
    auto zoomed = journey::ZoomInAt(J, middle, 2000);
    co_await zoomed;
    auto selecting = journey::ChooseSelectionMode(J);
    co_await selecting;
    QList<TMapCoordF> nodes;
    for (int n = 1; n <= cSections + 1; ++n)
        nodes << NodeAt(middle, n);
    auto network = journey::DrawNodesAndSections(J, nodes, QStringLiteral("Horní"), Seen);
    co_await network;
}

TScript Slopes(TJourney& J, TSeen& S)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapUp;
    auto drawn = DrawNetwork(J, S.Drawn);
    co_await drawn;
    S.Objects = journey::ActiveObjectCount();

    J.ChooseMenu(cBuilder);
    auto builderShown = J.Window(cBuilderTitle);
    QWidget* builder = co_await builderShown;
    QPointer<QWidget> guard(builder);
    if (auto* edit = qobject_cast<QLineEdit*>(TJourney::Control(builder, QStringLiteral("dreVystup"))))
        S.ProposedFolder = edit->text();
    // The folder proposed is kept: the export looks for the table there.
    J.Click(builder, QStringLiteral("OK"));
    auto reported = J.Until(QStringLiteral("the builder's report"), [] { return ShownReport(); });
    auto* report = static_cast<TfrmProgress*>(co_await reported);
    S.Report = report->LogText().split(QLatin1Char('\n'));
    QPointer<QWidget> reportGuard(report);
    J.Click(report->sbtClose);
    auto reportGone = J.UntilTrue(QStringLiteral("the report closed"),
                                  [reportGuard] { return !reportGuard || !reportGuard->isVisible(); });
    co_await reportGone;
    J.Click(builder, QStringLiteral("Návrat"));
    auto builderGone = J.UntilTrue(QStringLiteral("the builder closed"), [guard] { return !guard || !guard->isVisible(); });
    co_await builderGone;

    J.ChooseMenu(cExport);
    auto refusal = J.UntilTrue(QStringLiteral("the export's answer"), [] {
        return !TJourney::MessageText(TJourney::FrontWindow()).isEmpty();
    });
    co_await refusal;
    QWidget* message = TJourney::FrontWindow();
    S.ExportMessage = TJourney::MessageText(message);
    J.Key(message, Qt::Key_Return);
    auto answered = J.UntilTrue(QStringLiteral("the message closed"), [] {
        return TJourney::MessageText(TJourney::FrontWindow()).isEmpty();
    });
    co_await answered;
    auto endedProgram = journey::EndThroughTheMenu(J);
    co_await endedProgram;
    S.Through = true;
}

} // namespace

TEST(SlopeJourney, WithoutContourLinesTheBuilderWritesNothingAndTheExportSaysWhatIsMissing)
{
    TJourney j;
    ASSERT_TRUE(journey::SetUpVariant("export=slope"));
    // The export's refusal is a warning the screen shows as its answer.
    j.ExpectInLog(QStringLiteral("Soubor (StnContourLine) s daty sklonu nebyl nalezen."));
    TSeen seen;
    const int code = j.Run([&](TJourney& J) { return Slopes(J, seen); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(seen.Through);
    EXPECT_EQ(seen.Objects, 2 * cSections + 1);
    // The builder proposes the folder of the graphic store, the work
    // database where the export reads the table.
    EXPECT_EQ(QDir(seen.ProposedFolder).canonicalPath(), QDir(j.File(QStringLiteral("data/grf"))).canonicalPath())
        << seen.ProposedFolder.toStdString();
    EXPECT_EQ(seen.Report,
              (QStringList{QStringLiteral("Zpracovávám objekty úseků sítě"),
                           QStringLiteral("Zdrojový grafický soubor vrstevnic (ContourLine) nebyl otevřen  - "
                                          "tabulka neexistuje (10024: ContourLine)"),
                           QStringLiteral("Zpracováno 0 úseků"), QStringLiteral("Zapsán popis k 0 úsekům"),
                           QStringLiteral("Zpracování ukončeno")}))
        << seen.Report.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(seen.ExportMessage,
              QStringLiteral("Soubor (StnContourLine) s daty sklonu nebyl nalezen.\nExport nemůže být proveden."));
    EXPECT_TRUE(j.LogProblems().filter(QStringLiteral("ERR")).isEmpty()) << j.LogProblems().join(QLatin1Char('\n')).toStdString();
}

} // namespace slopejourney
