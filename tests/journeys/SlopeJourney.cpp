// The slope road as a user drives it, on a fresh installation set up for
// the slope export ("/setup export=slope"): the login, a reduced network of
// a few sections drawn by hand on the accident file's levels, the profile
// builder "Nástroje → Vytvoření průsečíků s vrstevnicemi" into the folder it
// proposes, then the slope export "Nástroje → Aktivní soubor → Exportovat →
// export sítě QXU s daty sklonu ...".
//
// A fresh installation has no contour lines, and no screen makes the street
// network's file "ContourLine" that the builder reads nor gives a contour
// its altitude: the builder's run tells so and writes nothing, the export
// then refuses. The one way a user finds is a back door: his own lines
// exported in the internal format into the street store's folder under that
// name; over them the road runs to its end, with flat profiles.
#include "journeys/AccidentCommandSteps.h"
#include "journeys/Journey.h"
#include "journeys/ReducedNetworkSteps.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/display/MapWindow.h"
#include "kernel/gui/ProgressForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QLineEdit>
#include <QPointer>

#include <cmath>
#include <unistd.h>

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

// "Vytvoření průsečíků s vrstevnicemi" over the contour level Level (the
// levels shown when 0) into the folder proposed (into Proposed when given);
// its report's lines into Report.
TScript BuildProfiles(TJourney& J, int Level, QStringList& Report, QString* Proposed = nullptr)
{
    J.ChooseMenu(cBuilder);
    auto builderShown = J.Window(cBuilderTitle);
    QWidget* builder = co_await builderShown;
    QPointer<QWidget> guard(builder);
    if (auto* edit = qobject_cast<QLineEdit*>(TJourney::Control(builder, QStringLiteral("dreVystup"))); edit && Proposed)
        *Proposed = edit->text();
    if (Level > 0) {
        J.Type(builder, QStringLiteral("edLv1m"), QString::number(Level));
        J.Type(builder, QStringLiteral("edLv5m"), QString::number(Level));
    }
    J.Click(builder, QStringLiteral("OK"));
    auto reported = J.Until(QStringLiteral("the builder's report"), [] { return ShownReport(); });
    auto* report = static_cast<TfrmProgress*>(co_await reported);
    Report = report->LogText().split(QLatin1Char('\n'));
    QPointer<QWidget> reportGuard(report);
    J.Click(report->sbtClose);
    auto reportGone = J.UntilTrue(QStringLiteral("the report closed"),
                                  [reportGuard] { return !reportGuard || !reportGuard->isVisible(); });
    co_await reportGone;
    J.Click(builder, QStringLiteral("Návrat"));
    auto builderGone = J.UntilTrue(QStringLiteral("the builder closed"), [guard] { return !guard || !guard->isVisible(); });
    co_await builderGone;
}

// The slope export of every section into File; the messages on the way.
TScript ExportSlopes(TJourney& J, QString File, QStringList& Messages)
{
    J.ChooseMenu(cExport);
    auto slope = journey::RunWizard(J, QStringLiteral("Export sítě QXU s daty sklonu"),
                                    {{QStringLiteral("cbeDestFileName"), File}}, &Messages, [&J](QWidget* W) {
                                        auto* all = qobject_cast<QAbstractButton*>(
                                            TJourney::Control(W, QStringLiteral("rbtAllObjects")));
                                        if (all && all->isVisible() && !all->isChecked())
                                            J.Click(W, QStringLiteral("rbtAllObjects"));
                                    });
    co_await slope;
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

    // The folder proposed is kept: the export looks for the table there.
    auto built = BuildProfiles(J, 0, S.Report, &S.ProposedFolder);
    co_await built;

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

// The back door a user finds on the screen: contour lines drawn on a level
// of his own in the accident file, the file exported in the internal format
// into the street store's folder under the name "ContourLine"; then the
// builder over that level into the folder it proposes, twice, and the
// slope export to CSV, to dBase and to a folder he cannot write.
struct TRoad
{
    QStringList Drawn;
    QStringList ExportGrf;
    QStringList Report;
    QStringList Again;
    QStringList Csv;
    QStringList Dbf;
    QStringList Refused;
    bool Through = false;
};

TScript ContourBackDoor(TJourney& J, TRoad& R, QString StreetStore, QString Out, QString Locked)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapUp;
    const QString file = GrfLayer()->ActiveTableName();
    auto drawn = DrawNetwork(J, R.Drawn);
    co_await drawn;
    const TMapCoordF middle = journey::ViewMiddle();
    auto levelAdded = journey::AddLevelByHand(J, 100, QStringLiteral("Místní data\\Vrstevnice"));
    co_await levelAdded;
    auto chosen = journey::ChooseLevelAndKind(J, file, QStringLiteral("Místní data"), 100, QStringLiteral("Vrstevnice"), 2);
    co_await chosen;
    // Across the first section, 40 m and 70 m from its start.
    for (double x : {40.0, 70.0}) {
        const double at = NodeAt(middle, 1).X + x;
        auto line = journey::DrawByHand(J, {TMapCoordF(middle.Y - 30, at), TMapCoordF(middle.Y + 30, at)});
        co_await line;
    }
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Exportovat"),
                  QStringLiteral("do souboru v interním formátu ...")});
    auto exported = journey::RunWizard(
        J, QStringLiteral("Export do souboru interního formátu"),
        {{QStringLiteral("cbeDestFileName"), QDir(StreetStore).filePath(QStringLiteral("ContourLine.nx3"))}},
        &R.ExportGrf);
    co_await exported;

    auto built = BuildProfiles(J, 100, R.Report);
    co_await built;
    auto csv = ExportSlopes(J, QDir(Out).filePath(QStringLiteral("sklon.csv")), R.Csv);
    co_await csv;
    // Again over the table of the first run; the folder and the levels kept.
    auto again = BuildProfiles(J, 0, R.Again);
    co_await again;
    auto dbf = ExportSlopes(J, QDir(Out).filePath(QStringLiteral("sklon.dbf")), R.Dbf);
    co_await dbf;
    auto refused = ExportSlopes(J, QDir(Locked).filePath(QStringLiteral("sklon.csv")), R.Refused);
    co_await refused;
    auto endedProgram = journey::EndThroughTheMenu(J);
    co_await endedProgram;
    R.Through = true;
}

// The rows of a CSV file the export wrote, each split into its columns.
QList<QStringList> CsvRows(const QString& File)
{
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    auto decode = QStringDecoder("windows-1250");
    for (const QString& line : QString(decode(f.readAll())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        for (const QString& l : line.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            rows << l.split(QLatin1Char(';'));
    return rows;
}

// The record count a dBase file's header gives; -1 without the file.
int DbfRecordCount(const QString& File)
{
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray h = f.read(8);
    if (h.size() < 8)
        return -1;
    return int(uint8_t(h[4]) | uint8_t(h[5]) << 8 | uint8_t(h[6]) << 16 | uint32_t(uint8_t(h[7])) << 24);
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


TEST(SlopeJourney, ContourLinesExportedIntoTheStreetStoreGiveProfilesThatTheExportReads)
{
    TJourney j;
    ASSERT_TRUE(journey::SetUpVariant("export=slope"));
    const QString out = j.File(QStringLiteral("vystup"));
    // A folder of his that he may only read; its modes do not stop root,
    // whom /proc stops.
    const QString own = j.File(QStringLiteral("zamceno"));
    ASSERT_TRUE(QDir().mkpath(out) && QDir().mkpath(own));
    ASSERT_TRUE(QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString locked = geteuid() == 0 ? QStringLiteral("/proc") : own;
    // The second section crosses no contour: the export reports it.
    j.ExpectInLog(QStringLiteral("Nenalezena data sklonu k úseku: 2 - 3"));
    const QString refusal = QStringLiteral("Chyba založení výstupního souboru: ") +
                            QDir(locked).filePath(QStringLiteral("sklon.csv")) + QStringLiteral(" !");
    j.ExpectInLog(refusal);
    TRoad road;
    const int code = j.Run([&](TJourney& J) { return ContourBackDoor(J, road, J.File(QStringLiteral("data/app")), out, locked); });
    QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(road.Through);
    EXPECT_EQ(road.ExportGrf, QStringList{QStringLiteral("Export úspěšně dokončen.")});
    const QStringList built{QStringLiteral("Zpracovávám objekty úseků sítě"), QStringLiteral("Zpracováno 2 úseků"),
                            QStringLiteral("Zapsán popis k 1 úsekům"), QStringLiteral("Zpracování ukončeno")};
    EXPECT_EQ(road.Report, built) << road.Report.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(road.Again, built) << road.Again.join(QLatin1Char('|')).toStdString();
    const QStringList exported{QStringLiteral("Nenalezena data sklonu k úseku: 2 - 3"),
                               QStringLiteral("Export úspěšně dokončen.")};
    EXPECT_EQ(road.Csv, exported) << road.Csv.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(road.Dbf, exported) << road.Dbf.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(road.Refused, QStringList{refusal}) << road.Refused.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(QFile::exists(QDir(locked).filePath(QStringLiteral("sklon.csv"))));

    const QList<QStringList> rows = CsvRows(QDir(out).filePath(QStringLiteral("sklon.csv")));
    ASSERT_EQ(rows.size(), 3);
    const QStringList& head = rows[0];
    const int min = int(head.indexOf(QStringLiteral("Min. nadmořská výška [m]")));
    const int length3D = int(head.indexOf(QStringLiteral("Délka úseku vypočítaná i s výškou [m]")));
    ASSERT_GE(min, 0);
    ASSERT_GE(length3D, 0);
    ASSERT_EQ(rows[1].size(), head.size());
    EXPECT_EQ(rows[1].mid(0, 2), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(rows[2].mid(0, 2), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    // No screen gives a contour its altitude ("minZ"): the profile of the
    // crossed section is flat at 0 m and its length with the height is its
    // drawn length; the uncrossed one has no slope data.
    EXPECT_EQ(rows[1].mid(min, 6), QStringList(6, QStringLiteral("0")));
    EXPECT_NEAR(rows[1][length3D].toDouble(), 100, 1);
    EXPECT_EQ(rows[2][length3D], QStringLiteral("0"));
    EXPECT_EQ(DbfRecordCount(QDir(out).filePath(QStringLiteral("sklon.dbf"))), 2);
    // The log holds the two answers the screen showed, and nothing else.
    for (const QString& line : j.LogProblems())
        EXPECT_TRUE(line.contains(refusal) || line.contains(QStringLiteral("Nenalezena data sklonu k úseku: 2 - 3")))
            << line.toStdString();
}

} // namespace slopejourney
