// A surveyor brings in a new DSPS action of three drawings, the second of
// them damaged part-way (its last element cut off). The progress window
// lists that drawing by its name with the reader's reason; the action of
// the other two drawings comes in, with their lines alone, and nothing
// tells that the action was not imported.
#include "journeys/DspsSteps.h"
#include "journeys/Journey.h"

#include "kernel/exchange/dgn/DgnFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace dspsdamagedjourney {

using journey::TJourney;
using journey::TScript;

const QString cEc = QStringLiteral("8/2026");
const QString cName = QStringLiteral("Vodovod Horní");

// Count line strings on DGN level 5 from Y 740 000 000, X X0 (millimetres
// of the national grid).
QByteArray Lines(int Count, int X0)
{
    QByteArray data;
    for (int i = 0; i < Count; ++i) {
        const int y = 740000000 + i * 10000;
        data += dgnfixtures::Vertices(4, {{y, X0}, {y + 4000, X0 + 1000}, {y + 8000, X0}}, {.Level = 5});
    }
    return data;
}

// a.dgn with two lines, b.dgn with three whole lines and half of a fourth,
// c.dgn with one line, in Folder.
bool WriteDrawings(const QString& Folder)
{
    if (!QDir().mkpath(Folder))
        return false;
    const QByteArray cut = Lines(1, 1047000000);
    return dgnfixtures::WriteFile(Folder + QStringLiteral("/a.dgn"),
                                  dgnfixtures::Seed() + Lines(2, 1045000000) + dgnfixtures::EndOfDesign()) &&
           dgnfixtures::WriteFile(Folder + QStringLiteral("/b.dgn"),
                                  dgnfixtures::Seed() + Lines(3, 1046000000) + cut.left(cut.size() / 2)) &&
           dgnfixtures::WriteFile(Folder + QStringLiteral("/c.dgn"),
                                  dgnfixtures::Seed() + Lines(1, 1048000000) + dgnfixtures::EndOfDesign());
}

TEST(DspsDamagedJourney, ADamagedDrawingIsListedByNameAndTheOthersComeInAsTheAction)
{
    TJourney j;
    const QString folder = QFileInfo(j.File(QStringLiteral("karbolinex.asc"))).absolutePath() + QStringLiteral("/pruzkum");
    ASSERT_TRUE(WriteDrawings(folder));
    QStringList messages, rows;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp =
            J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapUp;
        QWidget* found = nullptr;
        auto listed = journey::OpenDspsList(J, found);
        co_await listed;
        QPointer<QWidget> list(found);
        auto imported =
            journey::ImportDspsAction(J, list, cEc, cName, folder, QStringLiteral("c.dgn"), &messages, &rows);
        co_await imported;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    const QString said = messages.join(u'|');
    EXPECT_EQ(messages.filter(QStringLiteral("Výkres b.dgn nebyl importován: DGN soubor je poškozen")).size(), 1)
        << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("a.dgn"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("c.dgn"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("nebyla importována"))) << said.toStdString();
    // The lines of a.dgn and c.dgn, none of b.dgn.
    const QString listedRows = rows.join(u'|');
    EXPECT_TRUE(rows.contains(cName)) << listedRows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("3"))) << listedRows.toStdString();
    EXPECT_FALSE(listedRows.contains(QStringLiteral("Nedokončený import"))) << listedRows.toStdString();
}

} // namespace dspsdamagedjourney
