// An analyst imports files that came damaged: a police export whose line
// was broken on the way and a shapefile whose download stopped halfway.
// Each import says what is wrong with which file and writes nothing of it;
// the program goes on, and the intact files then go in whole.
#include "journeys/Journey.h"
#include "journeys/PoliceFiles.h"
#include "journeys/ShapefileSteps.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace damagedinputjourney {

using journey::TJourney;
using journey::TScript;

constexpr double cEast = 740000, cNorth = 1045000;

// Three lines of a road network as GeoJSON in S-JTSK (negative, as GDAL
// writes the national grid).
QByteArray RoadLines()
{
    QString features;
    for (int i = 0; i < 3; ++i) {
        const double x = cEast + 100 * i, y = cNorth + 50;
        if (i > 0)
            features += u',';
        features += QStringLiteral("{\"type\":\"Feature\",\"properties\":{\"NAZEV\":\"Silnice %1\"},"
                                   "\"geometry\":{\"type\":\"LineString\",\"coordinates\":[[-%2,-%3],[-%4,-%5],[-%6,-%7]]}}")
                        .arg(i + 1)
                        .arg(x, 0, 'f', 1)
                        .arg(y, 0, 'f', 1)
                        .arg(x + 40, 0, 'f', 1)
                        .arg(y + 20, 0, 'f', 1)
                        .arg(x + 80, 0, 'f', 1)
                        .arg(y + 10, 0, 'f', 1);
    }
    return (QStringLiteral("{\"type\":\"FeatureCollection\",\"features\":[") + features + QStringLiteral("]}")).toUtf8();
}

bool CopyFile(const QString& From, const QString& To, qint64 Keep = -1)
{
    QFile in(From), out(To);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray b = in.readAll();
    const QByteArray kept = Keep < 0 ? b : b.left(Keep);
    return out.write(kept) == kept.size();
}

// The shapefile Stem of Dir once more as Cut, its main file stopping in the
// middle of the second record, as a broken download leaves it; its index
// and table whole.
bool CutShapefile(const QString& Dir, const QString& Stem, const QString& Cut, qint64& CutAt)
{
    QFile shx(Dir + u'/' + Stem + QStringLiteral(".shx"));
    if (!shx.open(QIODevice::ReadOnly))
        return false;
    const QByteArray index = shx.readAll();
    if (index.size() < 100 + 3 * 8)
        return false;
    const auto be32 = [&index](int At) {
        return (quint32(uchar(index[At])) << 24) | (quint32(uchar(index[At + 1])) << 16) |
               (quint32(uchar(index[At + 2])) << 8) | quint32(uchar(index[At + 3]));
    };
    const qint64 second = 2 * qint64(be32(108)), length = 2 * qint64(be32(112));
    CutAt = second + 8 + length / 2;
    for (const QString& ext : {QStringLiteral(".shx"), QStringLiteral(".dbf"), QStringLiteral(".cpg")})
        if (QFile::exists(Dir + u'/' + Stem + ext) && !CopyFile(Dir + u'/' + Stem + ext, Dir + u'/' + Cut + ext))
            return false;
    return CopyFile(Dir + u'/' + Stem + QStringLiteral(".shp"), Dir + u'/' + Cut + QStringLiteral(".shp"), CutAt);
}

QList<journey::TPoliceAccident> Accidents()
{
    QList<journey::TPoliceAccident> a;
    for (int i = 0; i < 3; ++i)
        a << journey::TPoliceAccident{QStringLiteral("D%1").arg(i + 1), TMapCoordF(cEast + 10 * i, cNorth + 10 * i)};
    return a;
}

// The police file with its third line (the second accident) cut after its
// first few fields, as a copy that lost its line end's neighbourhood.
bool BreakThirdLine(const QString& File)
{
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QList<QByteArray> lines = f.readAll().split('\n');
    f.close();
    if (lines.size() < 4)
        return false;
    lines[2] = lines[2].left(lines[2].indexOf(';', lines[2].indexOf(';') + 1));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray b = lines.join('\n');
    return f.write(b) == b.size();
}

struct TSeen
{
    journey::TImportSeen Broken, Police;
    QString BrokenFile;
    QString CutMessages, GoodMessages;
    int ObjectsBefore = -2, ObjectsAfterCut = -2, ObjectsAfterGood = -2;
};

TEST(DamagedInputJourney, ABrokenPoliceFileAndACutShapefileAreRefusedAndTheIntactOnesGoIn)
{
    TJourney j;
    const QString data = j.File(QStringLiteral("prijato"));
    ASSERT_TRUE(QDir().mkpath(data));
    QString error;
    ASSERT_TRUE(journey::MakeShapefile(data, QStringLiteral("silnice"), RoadLines(), error)) << error.toStdString();
    qint64 cutAt = 0;
    ASSERT_TRUE(CutShapefile(data, QStringLiteral("silnice"), QStringLiteral("nedostazeno"), cutAt));
    const QString cutShp = data + QStringLiteral("/nedostazeno.shp");
    // The two failures are the journey's own: the log names them, nothing else.
    j.ExpectInLog(QStringLiteral("soubor je neúplný nebo poškozený, záznam podle indexu .shx leží za jeho koncem: ") + cutShp);
    j.ExpectInLog(QStringLiteral("spatne_nehody.csv"));
    j.ExpectInLog(QStringLiteral("Chyba při čtení zdrojového souboru!"));
    TSeen seen;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp =
            J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapUp;

        // 1. The police file with a broken line: refused, then the intact one.
        const journey::TPoliceGrid grid = journey::AccidentGrid(journey::TPoliceForm::Single, Accidents());
        const journey::TImportFiles broken =
            journey::WriteImport(J, QStringLiteral("spatne_nehody"), journey::TPoliceForm::Single, grid);
        seen.BrokenFile = broken.Accidents;
        if (!BreakThirdLine(broken.Accidents))
            co_return;
        auto refused = journey::ImportPolice(J, false, broken, seen.Broken, true);
        co_await refused;
        auto imported = journey::ImportPolice(
            J, false, journey::WriteImport(J, QStringLiteral("nehody"), journey::TPoliceForm::Single, grid), seen.Police);
        co_await imported;

        // 2. The shapefile cut short: refused, nothing written; then the whole one.
        auto created = journey::CreateGraphicFile(J, QStringLiteral("PRIJATO"));
        co_await created;
        auto levelAdded = journey::AddLevelByHand(J, 100, QStringLiteral("Místní data\\Silnice"));
        co_await levelAdded;
        auto selecting = journey::ChooseSelectionMode(J);
        co_await selecting;
        seen.ObjectsBefore = journey::ActiveObjectCount();
        auto cut = journey::ImportShapefile(J, cutShp, &seen.CutMessages);
        co_await cut;
        seen.ObjectsAfterCut = journey::ActiveObjectCount();
        auto good = journey::ImportShapefile(J, data + QStringLiteral("/silnice.shp"), &seen.GoodMessages);
        co_await good;
        seen.ObjectsAfterGood = journey::ActiveObjectCount();
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    // The broken police line: one message naming the file and its line, and
    // nothing of the file written (every accident of the intact one is new).
    ASSERT_EQ(seen.Broken.Report.size(), 1) << seen.Broken.Report.join(QStringLiteral(" | ")).toStdString();
    const QString refusal = seen.Broken.Report.first();
    EXPECT_TRUE(refusal.contains(seen.BrokenFile)) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("řádek 3"))) << refusal.toStdString();
    // The next run offers the refused file as it was typed: on a file system
    // that tells cases apart, a name spelled otherwise is another file.
    EXPECT_EQ(seen.Police.Offered, seen.BrokenFile);
    const QString police = seen.Police.Report.join(QStringLiteral(" | "));
    EXPECT_TRUE(seen.Police.Report.contains(QStringLiteral("Nových záznamů: 3"))) << police.toStdString();
    // The cut shapefile: the read error, the record and the file named, and
    // not one of its lines in the file, not even the first, which was whole.
    EXPECT_TRUE(seen.CutMessages.contains(QStringLiteral("Chyba při čtení zdrojového souboru!"))) << seen.CutMessages.toStdString();
    EXPECT_TRUE(seen.CutMessages.contains(QStringLiteral("Záznam 2: soubor je neúplný nebo poškozený, záznam podle indexu .shx leží za jeho koncem: ") + cutShp))
        << seen.CutMessages.toStdString();
    EXPECT_FALSE(seen.CutMessages.contains(QStringLiteral("Import úspěšně dokončen"))) << seen.CutMessages.toStdString();
    EXPECT_EQ(seen.ObjectsBefore, 0);
    EXPECT_EQ(seen.ObjectsAfterCut, 0);
    // The program goes on: the whole shapefile goes in, all three lines.
    EXPECT_TRUE(seen.GoodMessages.startsWith(QStringLiteral("Import úspěšně dokončen."))) << seen.GoodMessages.toStdString();
    EXPECT_TRUE(seen.GoodMessages.contains(QStringLiteral("Naimportováno 3 objektů"))) << seen.GoodMessages.toStdString();
    EXPECT_EQ(seen.ObjectsAfterGood, 3);
    // The log holds the two failures, each with its file (the shapefile's
    // reader line before the message the user read), and nothing else that
    // went wrong.
    const QStringList problems = j.LogProblems();
    EXPECT_EQ(problems.filter(cutShp).size(), 1) << problems.join(u'\n').toStdString();
    EXPECT_EQ(problems.filter(QStringLiteral("spatne_nehody.csv")).size(), 1) << problems.join(u'\n').toStdString();
    EXPECT_EQ(problems.size(), 3) << problems.join(u'\n').toStdString();
    for (const QString& line : problems)
        EXPECT_TRUE(line.contains(cutShp) || line.contains(QStringLiteral("spatne_nehody.csv")) ||
                    line.endsWith(QStringLiteral(" ERR: Chyba při čtení zdrojového souboru!")))
            << line.toStdString();
    if (HasFailure())
        ADD_FAILURE() << "the screen: " << TJourney::Screen().toStdString() << "\nthe log:\n"
                      << j.LogLines().join(u'\n').right(6000).toStdString();
}

} // namespace damagedinputjourney
