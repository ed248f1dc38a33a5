// An analyst's data folder lies on a disk that fills up in the middle of a
// big police import. The program says that the write failed and that the
// import was taken back; what was imported before stays; once the disk has
// room again, the same file goes in whole, every accident new, once. An
// export onto a full disk says which file failed and leaves none of its
// files behind; with room again it is whole. So does the export of the
// collision places for external users, and the map window printed into a
// PDF file.
#include "journeys/AccidentCommandSteps.h"
#include "journeys/DiskFullSteps.h"
#include "journeys/Journey.h"
#include "journeys/PoliceFiles.h"
#include "journeys/PrintSteps.h"
#include "journeys/ShapefileSteps.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/ProgramEntry.h"

#include "kernel/exchange/shp/ShpFile.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/ida/IdaRoutines.h"
#include "support/StoreFile.h"
#include "tests/accidents/data/OdbcStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QToolBar>
#include <gtest/gtest.h>

#include <shapefil.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace diskfulljourney {

using journey::cDiskVariable;
using journey::DataOnASmallDisk;
using journey::FillDisk;
using journey::FreeBytes;
using journey::Mount;
using journey::RunOnASmallDisk;
using journey::TJourney;
using journey::TScript;

const char* const cOnTheDiskTest = "DiskFullJourney.DISABLED_TheImportThatFillsTheDisk";
const QString cPassword = QStringLiteral("Nove-Heslo-2026");
constexpr int cEarlier = 20;
constexpr int cBig = 20000;
// Room left on the disk for the big import: a few pages of its write-ahead
// log, far below what its accidents take.
constexpr qint64 cRoomLeft = 384 * 1024;

QList<journey::TPoliceAccident> Accidents(int First, int Count)
{
    QList<journey::TPoliceAccident> accidents;
    for (int i = First; i < First + Count; ++i)
        accidents << journey::TPoliceAccident{QStringLiteral("K%1").arg(i + 1),
                                              TMapCoordF(740000 + (i % 250) * 5, 1045000 + (i / 250) * 5)};
    return accidents;
}

journey::TImportFiles WriteAccidents(TJourney& J, const QString& Stem, int First, int Count)
{
    return journey::WriteImport(J, Stem, journey::TPoliceForm::Single,
                                journey::AccidentGrid(journey::TPoliceForm::Single, Accidents(First, Count)));
}

// The first login, its password changed, until the first map window shows.
TScript LogInToTheMap(TJourney& J)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword, cPassword);
    co_await loggedIn;
    auto mapUp =
        J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapUp;
}

struct TSeen
{
    journey::TImportSeen Earlier, Full, Again, EarlierAgain;
    QString BigFile;
    qint64 FreeBeforeFull = -1;
};

// The program on the small disk: a fresh installation whose data folder lies
// there, a small import, the disk filled by another file, the big import,
// the other file deleted, the big import again and the small one again.
TEST(DiskFullJourney, DISABLED_TheImportThatFillsTheDisk)
{
    TJourney j;
    const QString disk = DataOnASmallDisk(j, QStringLiteral("size=256m,mode=0700"));
    ASSERT_FALSE(disk.isEmpty()) << "the small disk could not be mounted (the case runs in a namespace that "
                                 << cDiskVariable << " names)";
    TSeen seen;
    // The failed write is the one fault this journey strikes.
    j.ExpectInLog(QStringLiteral("disk je plný"));
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto mapUp = LogInToTheMap(J);
        co_await mapUp;
        auto earlier = journey::ImportPolice(J, false, WriteAccidents(J, QStringLiteral("drivejsi"), 0, cEarlier),
                                             seen.Earlier);
        co_await earlier;
        if (!FillDisk(disk, cRoomLeft))
            co_return;
        seen.FreeBeforeFull = FreeBytes(disk);
        const journey::TImportFiles big = WriteAccidents(J, QStringLiteral("velky"), cEarlier, cBig);
        seen.BigFile = big.Accidents;
        auto full = journey::ImportPolice(J, false, big, seen.Full, false, 600000);
        co_await full;
        // The analyst makes room: the other file goes.
        QFile::remove(disk + QStringLiteral("/zaloha-fotografii.bin"));
        auto again = journey::ImportPolice(J, false, big, seen.Again, false, 600000);
        co_await again;
        auto earlierAgain = journey::ImportPolice(J, false, WriteAccidents(J, QStringLiteral("drivejsi"), 0, cEarlier),
                                                  seen.EarlierAgain);
        co_await earlierAgain;
        auto ended = journey::EndThroughTheMenu(J);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    const auto joined = [](const journey::TImportSeen& S) { return S.Report.join(QStringLiteral(" | ")).toStdString(); };
    EXPECT_TRUE(seen.Earlier.Report.contains(QStringLiteral("Nových záznamů: %1").arg(cEarlier))) << joined(seen.Earlier);
    ASSERT_GE(seen.FreeBeforeFull, 0) << "the disk could not be filled";
    EXPECT_LE(seen.FreeBeforeFull, cRoomLeft + 64 * 1024);
    // The full disk: said as the store's failure, the import taken back.
    const QString full = seen.Full.Report.join(QStringLiteral(" | "));
    EXPECT_TRUE(full.contains(QStringLiteral("Zápis do databáze se nezdařil, import byl vrácen!"))) << full.toStdString();
    // Every message of the run names the cause the analyst can mend.
    for (const QString& said : seen.Full.Report) {
        if (said.contains(QStringLiteral("Popis chyby")) || said.contains(QStringLiteral("Chyba"))) {
            EXPECT_TRUE(said.contains(QStringLiteral("disk je plný"))) << said.toStdString();
        }
    }
    EXPECT_TRUE(full.contains(QStringLiteral("Nic nebylo importováno."))) << full.toStdString();
    EXPECT_FALSE(full.contains(QStringLiteral("Nových záznamů: %1").arg(cBig))) << full.toStdString();
    // The wizard offers the file of the failed run as it was typed, for the
    // analyst to run it again.
    EXPECT_EQ(seen.Again.Offered, seen.BigFile);
    // Nothing of it stayed: with room again, every accident is new.
    EXPECT_TRUE(seen.Again.Report.contains(QStringLiteral("Nových záznamů: %1").arg(cBig))) << joined(seen.Again);
    EXPECT_TRUE(seen.Again.Report.contains(QStringLiteral("Nových objektů: %1").arg(cBig))) << joined(seen.Again);
    EXPECT_FALSE(seen.Again.Report.join(u' ').contains(QStringLiteral("Přepsáno"))) << joined(seen.Again);
    // What was there before the full disk is there still: each accident
    // found and passed over, none new.
    EXPECT_TRUE(seen.EarlierAgain.Report.contains(QStringLiteral("Přeskočeno záznamů: %1").arg(cEarlier)))
        << joined(seen.EarlierAgain);
    EXPECT_FALSE(seen.EarlierAgain.Report.join(u' ').contains(QStringLiteral("Nových záznamů"))) << joined(seen.EarlierAgain);
}

TEST(DiskFullJourney, TheDiskFullInTheMiddleOfAnImportIsSaidAndTakesNothingOfWhatWasThere)
{
    RunOnASmallDisk(cOnTheDiskTest);
}

// The first start of a fresh installation on a disk without room for it:
// the program says so; with room again, the next start installs it whole
// and the first login takes.
TEST(DiskFullJourney, DISABLED_TheFirstStartOnAFullDisk)
{
    TJourney j;
    const QString disk = DataOnASmallDisk(j, QStringLiteral("size=120k,mode=0700"));
    ASSERT_FALSE(disk.isEmpty()) << "the small disk could not be mounted (the case runs in a namespace that "
                                 << cDiskVariable << " names)";
    j.ExpectInLog(QStringLiteral("disk je plný"));
    j.ExpectInLog(QStringLiteral("Spuštění programu se nezdařilo."));
    QString said;
    j.Run([&](TJourney& J) -> TScript {
        auto full = J.Message(QStringLiteral("disk je plný"), 60000);
        QWidget* message = co_await full;
        said = TJourney::MessageText(message);
        J.Key(message, Qt::Key_Return);
    });
    EXPECT_FALSE(said.isEmpty());
    ASSERT_TRUE(Mount(disk, QStringLiteral("remount,size=64m"))) << "the small disk could not grow";
    bool mapShown = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto mapUp = LogInToTheMap(J);
        co_await mapUp;
        mapShown = true;
        auto ended = journey::EndThroughTheMenu(J);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(mapShown);
}

TEST(DiskFullJourney, TheFirstStartOnAFullDiskIsSaidAndTheNextWithRoomInstallsWhole)
{
    RunOnASmallDisk("DiskFullJourney.DISABLED_TheFirstStartOnAFullDisk");
}

// ---- an export onto a full disk ------------------------------------------------------

const char* const cExportTest = "DiskFullJourney.DISABLED_TheExportOntoAFullDisk";
constexpr int cExported = 2000;
// Room left on the export's disk: the export's files take several times it.
constexpr qint64 cExportRoom = 16 * 1024;

// Count points on a grid of 10 m, as GDAL's GeoJSON in the east-north form.
QByteArray GridPoints(int Count)
{
    QStringList features;
    for (int i = 0; i < Count; ++i)
        features << QStringLiteral("{\"type\":\"Feature\",\"properties\":{\"CISLO\":%1},\"geometry\":"
                                   "{\"type\":\"Point\",\"coordinates\":[%2,%3]}}")
                        .arg(i + 1)
                        .arg(-(740000 + (i % 50) * 10))
                        .arg(-(1045000 + (i / 50) * 10));
    return (QStringLiteral("{\"type\":\"FeatureCollection\",\"features\":[") + features.join(u',') +
            QStringLiteral("]}"))
        .toUtf8();
}

// The points of the export.
QByteArray ExportedPoints() { return GridPoints(cExported); }

struct TExportSeen
{
    QString Imported;
    int Objects = 0;
    qint64 FreeBeforeFull = -1;
    QStringList Full, Again;
    QStringList FilesAfterFull, FilesAfterAgain;
    QStringList ProblemsAfterFull, ProblemsAfterAgain;
};

// The export's files in Folder.
QStringList ExportFiles(const QString& Folder)
{
    return QDir(Folder).entryList({QStringLiteral("body-export*")}, QDir::Files, QDir::Name);
}

// The export's menu and wizard, into Stem.
TScript ExportToShapefile(TJourney& J, QString Stem, QStringList* Messages)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Exportovat"),
                  QStringLiteral("do souboru shapefile ...")});
    auto exported = journey::RunWizard(J, QStringLiteral("Export do souboru formátu shapefile"),
                                       {{QStringLiteral("cbeDestFileName"), Stem}}, Messages);
    co_await exported;
}

// The analyst's points brought into a graphic file of their own, the
// export's disk filled by another file, the active file exported onto it,
// the other file deleted, the export again.
TEST(DiskFullJourney, DISABLED_TheExportOntoAFullDisk)
{
    TJourney j;
    const QString disk = qEnvironmentVariable(cDiskVariable);
    ASSERT_FALSE(disk.isEmpty()) << "the case runs in a namespace that " << cDiskVariable << " names";
    ASSERT_TRUE(Mount(disk, QStringLiteral("size=1m,mode=0700"))) << "the small disk could not be mounted";
    const QString data = j.File(QStringLiteral("vstup"));
    ASSERT_TRUE(QDir().mkpath(data));
    QString error;
    ASSERT_TRUE(journey::MakeShapefile(data, QStringLiteral("body"), ExportedPoints(), error)) << error.toStdString();
    // The failed export is the one fault this journey strikes.
    j.ExpectInLog(QStringLiteral("disk je plný"));
    const QString stem = disk + QStringLiteral("/body-export");
    TExportSeen seen;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto mapUp = LogInToTheMap(J);
        co_await mapUp;
        auto created = journey::CreateGraphicFile(J, QStringLiteral("BODY"));
        co_await created;
        auto levelAdded = journey::AddLevelByHand(J, 100, QStringLiteral("Místní data\\Body"));
        co_await levelAdded;
        auto selecting = journey::ChooseSelectionMode(J);
        co_await selecting;
        auto imported = journey::ImportShapefile(J, data + QStringLiteral("/body.shp"), &seen.Imported);
        co_await imported;
        seen.Objects = journey::ActiveObjectCount();
        if (!FillDisk(disk, cExportRoom))
            co_return;
        seen.FreeBeforeFull = FreeBytes(disk);
        auto full = ExportToShapefile(J, stem, &seen.Full);
        co_await full;
        seen.FilesAfterFull = ExportFiles(disk);
        seen.ProblemsAfterFull = J.LogProblems();
        // The analyst makes room: the other file goes.
        QFile::remove(disk + QStringLiteral("/zaloha-fotografii.bin"));
        auto again = ExportToShapefile(J, stem, &seen.Again);
        co_await again;
        seen.FilesAfterAgain = ExportFiles(disk);
        seen.ProblemsAfterAgain = J.LogProblems();
        auto ended = journey::EndThroughTheMenu(J);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(seen.Imported.startsWith(QStringLiteral("Import úspěšně dokončen."))) << seen.Imported.toStdString();
    ASSERT_EQ(seen.Objects, cExported);
    ASSERT_GE(seen.FreeBeforeFull, 0) << "the disk could not be filled";
    EXPECT_LE(seen.FreeBeforeFull, cExportRoom + 64 * 1024);
    // The full disk: the failure said with the file and its cause, never
    // the export's success; none of its files left.
    const QString full = seen.Full.join(QStringLiteral(" | "));
    EXPECT_TRUE(full.contains(QStringLiteral("Export se nezdařil, soubor se nepodařilo zapsat!"))) << full.toStdString();
    EXPECT_TRUE(full.contains(stem + QStringLiteral("_point_100."))) << full.toStdString();
    EXPECT_TRUE(full.contains(QStringLiteral("disk je plný"))) << full.toStdString();
    EXPECT_TRUE(full.contains(QStringLiteral("Nic z exportu nezůstalo zapsáno."))) << full.toStdString();
    EXPECT_FALSE(full.contains(QStringLiteral("Export úspěšně dokončen."))) << full.toStdString();
    EXPECT_TRUE(seen.FilesAfterFull.isEmpty()) << seen.FilesAfterFull.join(u' ').toStdString();
    EXPECT_FALSE(seen.ProblemsAfterFull.filter(QStringLiteral("disk je plný")).isEmpty())
        << seen.ProblemsAfterFull.join(u'\n').toStdString();
    // With room again: done, the files whole, and nothing more in the log.
    const QString again = seen.Again.join(QStringLiteral(" | "));
    EXPECT_TRUE(again.contains(QStringLiteral("Export úspěšně dokončen."))) << again.toStdString();
    EXPECT_EQ(seen.FilesAfterAgain,
              (QStringList{QStringLiteral("body-export_point_100.cpg"), QStringLiteral("body-export_point_100.dbf"),
                           QStringLiteral("body-export_point_100.prj"), QStringLiteral("body-export_point_100.shp"),
                           QStringLiteral("body-export_point_100.shx")}));
    EXPECT_EQ(seen.ProblemsAfterAgain, seen.ProblemsAfterFull);
    // Read back by the program's shapefile reader (the accident
    // application's export writes by levels) and by shapelib's table
    // reader: every point, each with its record.
    TIdaError openError;
    const IShpFilePtr shp =
        TShpFile::Open(stem + QStringLiteral("_point_100.shp"), {ooReadOnly}, ctJTSK, uomtMetre, openError);
    ASSERT_TRUE(shp) << IdaErrorToStr(openError).toStdString();
    EXPECT_EQ(shp->GetElementCount(), cExported);
    int read = 0;
    for (IShpElementPtr element; shp->ElementRead(element);)
        read += element ? 1 : 0;
    EXPECT_EQ(read, cExported);
    shp->Close();
    DBFHandle dbf = DBFOpen(QFile::encodeName(stem + QStringLiteral("_point_100.dbf")).constData(), "rb");
    ASSERT_TRUE(dbf);
    EXPECT_EQ(DBFGetRecordCount(dbf), cExported);
    DBFClose(dbf);
}

TEST(DiskFullJourney, AnExportOntoAFullDiskIsSaidLeavesNoFileAndWithRoomIsWhole)
{
    RunOnASmallDisk(cExportTest);
}

// ---- a shapefile import into the active file onto a full disk ----------------------

const char* const cShpImportTest = "DiskFullJourney.DISABLED_TheShapefileImportOntoAFullDisk";
// Points enough that the store writes the run's pages before its commit
// (its cache holds fewer), and the disk fills in the middle of the run.
constexpr int cImportedPoints = 150000;
// Room left on the disk for the import: far below what its points take.
constexpr qint64 cImportRoom = 128 * 1024;

struct TShpImportSeen
{
    QStringList Full, Again;
    int ObjectsAfterFull = -1, ObjectsAfterAgain = -1;
    qint64 FreeBeforeFull = -1;
};

// The analyst's graphic file of his own, the disk filled by another file,
// a big shapefile imported into it; the other file deleted, the import again.
TEST(DiskFullJourney, DISABLED_TheShapefileImportOntoAFullDisk)
{
    TJourney j;
    const QString disk = DataOnASmallDisk(j, QStringLiteral("size=1g,mode=0700"));
    ASSERT_FALSE(disk.isEmpty()) << "the small disk could not be mounted (the case runs in a namespace that "
                                 << cDiskVariable << " names)";
    const QString data = j.File(QStringLiteral("vstup"));
    ASSERT_TRUE(QDir().mkpath(data));
    QString error;
    ASSERT_TRUE(journey::MakeShapefile(data, QStringLiteral("body"), GridPoints(cImportedPoints), error))
        << error.toStdString();
    j.ExpectInLog(QStringLiteral("disk je plný"));
    TShpImportSeen seen;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto mapUp = LogInToTheMap(J);
        co_await mapUp;
        auto created = journey::CreateGraphicFile(J, QStringLiteral("BODY"));
        co_await created;
        auto levelAdded = journey::AddLevelByHand(J, 100, QStringLiteral("Místní data\\Body"));
        co_await levelAdded;
        auto selecting = journey::ChooseSelectionMode(J);
        co_await selecting;
        if (!FillDisk(disk, cImportRoom))
            co_return;
        seen.FreeBeforeFull = FreeBytes(disk);
        QString said;
        auto full = journey::ImportShapefile(J, data + QStringLiteral("/body.shp"), &said);
        co_await full;
        seen.Full = said.split(QStringLiteral(" | "), Qt::SkipEmptyParts);
        seen.ObjectsAfterFull = journey::ActiveObjectCount();
        // The analyst makes room: the other file goes.
        QFile::remove(disk + QStringLiteral("/zaloha-fotografii.bin"));
        auto again = journey::ImportShapefile(J, data + QStringLiteral("/body.shp"), &said);
        co_await again;
        seen.Again = said.split(QStringLiteral(" | "), Qt::SkipEmptyParts);
        seen.ObjectsAfterAgain = journey::ActiveObjectCount();
        auto ended = journey::EndThroughTheMenu(J);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    ASSERT_GE(seen.FreeBeforeFull, 0) << "the disk could not be filled";
    const std::string full = seen.Full.join(QStringLiteral(" | ")).toStdString();
    // The full disk: nothing imported, said with its cause, and no box of
    // the archive's writes after the store gave the run up.
    EXPECT_EQ(seen.ObjectsAfterFull, 0);
    const QStringList told = seen.Full.filter(QStringLiteral("Import se nepodařilo uložit, cílový soubor zůstal beze změny!"));
    ASSERT_EQ(told.size(), 1) << full;
    EXPECT_TRUE(told[0].contains(QStringLiteral("disk je plný"))) << full;
    EXPECT_TRUE(seen.Full.filter(QStringLiteral("Archive_")).isEmpty()) << full;
    EXPECT_LE(seen.Full.size(), 2) << full;
    // With room again every point comes in, silently but for the summary.
    EXPECT_EQ(seen.ObjectsAfterAgain, cImportedPoints);
    // (the points lie outside the view, which offers to show them).
    ASSERT_FALSE(seen.Again.isEmpty());
    EXPECT_TRUE(seen.Again[0].startsWith(QStringLiteral("Import úspěšně dokončen."))) << seen.Again[0].toStdString();
    EXPECT_TRUE(seen.Again.filter(QStringLiteral("nepodařilo")).isEmpty() &&
                seen.Again.filter(QStringLiteral("disk")).isEmpty())
        << seen.Again.join(QStringLiteral(" | ")).toStdString();
}

TEST(DiskFullJourney, AShapefileImportOntoAFullDiskIsSaidWithoutTheArchivesBoxesAndWithRoomIsWhole)
{
    RunOnASmallDisk(cShpImportTest);
}

// ---- the export of collision places for external users onto a full disk -------------

const char* const cMSExportTest = "DiskFullJourney.DISABLED_TheMSExportOntoAFullDisk";
const QStringList cMSExport = {QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"),
                               QStringLiteral("Exportovat"),
                               QStringLiteral("export míst střetu a protokolů pro externí uživatele ...")};

// The collision places' export, without the protocols and unpacked, into
// Folder.
TScript ExportPlaces(TJourney& J, QString Folder, QStringList* Messages)
{
    J.ChooseMenu(cMSExport);
    auto exported = journey::RunWizard(J, QStringLiteral("Export míst střetů a protokolů"),
                                       {{QStringLiteral("dreExp"), Folder}}, Messages, [](QWidget* Wizard) {
                                           for (const char* box : {"chbProt", "chbKomp"}) {
                                               auto* b = qobject_cast<QAbstractButton*>(
                                                   TJourney::Control(Wizard, QString::fromLatin1(box)));
                                               if (b && b->isVisible() && b->isChecked())
                                                   b->click();
                                           }
                                       });
    co_await exported;
}

// In the RZV variant a collision place drawn with its protocol's case
// number, the folder for the external users on a disk that another file
// fills, the export of the places into it (unpacked: the tables go into a
// store of the folder's own), the other file deleted, the export again.
TEST(DiskFullJourney, DISABLED_TheMSExportOntoAFullDisk)
{
    const QString disk = qEnvironmentVariable(cDiskVariable);
    ASSERT_FALSE(disk.isEmpty()) << "the case runs in a namespace that " << cDiskVariable << " names";
    ASSERT_TRUE(Mount(disk, QStringLiteral("size=1m,mode=0700"))) << "the small disk could not be mounted";
    const QString folder = disk + QStringLiteral("/pro-obec");
    ASSERT_TRUE(QDir().mkpath(folder));
    QString why;
    ASSERT_TRUE(karbo::test::odbc::Reset(
        {QStringLiteral("CREATE TABLE Protokoly (CJ TEXT, _406 TEXT, SKODA TEXT, DCN TEXT, MISTO TEXT)"),
         QStringLiteral("INSERT INTO Protokoly VALUES ('KRPA-2/2026', 'řidič', '15000 Kč', '2026-03-04 17:45:00', "
                        "'Na návsi')")},
        why))
        << why.toStdString();
    TJourney j;
    {
        QByteArray name("karbolinex"), setup("/setup"), var("rzv=true");
        char* argv[] = {name.data(), setup.data(), var.data(), nullptr};
        ASSERT_EQ(MapProgramEntry(3, argv), 0);
    }
    // The failed export is the one fault this journey strikes.
    j.ExpectInLog(QStringLiteral("Export se nezdařil"));
    QStringList connection, created, notices, full, again, afterFull, afterAgain;
    qint64 freeBeforeFull = -1;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto mapUp = LogInToTheMap(J);
        co_await mapUp;
        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Přerušit režim")});
        auto configured = journey::ConfigureAccidentDatabase(J, QStringLiteral("Policie"), karbo::test::odbc::cDsn,
                                                             QStringLiteral("Protokoly"), connection);
        co_await configured;
        auto autoConnect = journey::SwitchStreetAutoConnect(J);
        co_await autoConnect;
        auto placed = journey::PlaceCollisionPlace(J, created, nullptr, &notices);
        co_await placed;
        if (!FillDisk(disk, 16 * 1024))
            co_return;
        freeBeforeFull = FreeBytes(disk);
        auto failed = ExportPlaces(J, folder, &full);
        co_await failed;
        afterFull = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        QFile::remove(disk + QStringLiteral("/zaloha-fotografii.bin"));
        auto whole = ExportPlaces(J, folder, &again);
        co_await whole;
        afterAgain = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        auto ended = journey::EndThroughTheMenu(J);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(created.value(2), QStringLiteral("KRPA-2/2026")) << created.join(u'|').toStdString();
    ASSERT_GE(freeBeforeFull, 0) << "the disk could not be filled";
    // The full disk: the store that could not be written named with the
    // cause, never the export's success, and nothing left in the folder.
    const QString said = full.join(QStringLiteral(" | "));
    EXPECT_TRUE(said.contains(QStringLiteral("Export se nezdařil, soubor se nepodařilo zapsat!"))) << said.toStdString();
    EXPECT_TRUE(said.contains(folder + QStringLiteral("/"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Nic z exportu nezůstalo zapsáno."))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("Export úspěšně dokončen."))) << said.toStdString();
    EXPECT_TRUE(afterFull.isEmpty()) << afterFull.join(u' ').toStdString();
    // With room again the place goes out whole, into the folder's store.
    const QString saidAgain = again.join(QStringLiteral(" | "));
    EXPECT_TRUE(saidAgain.contains(QStringLiteral("Export úspěšně dokončen."))) << saidAgain.toStdString();
    EXPECT_TRUE(afterAgain.contains(QStringLiteral("karbolinex.sqlite"))) << afterAgain.join(u' ').toStdString();
}

TEST(DiskFullJourney, TheMSExportOntoAFullDiskIsSaidAndLeavesNothingInTheFolder)
{
    RunOnASmallDisk(cMSExportTest);
}

} // namespace diskfulljourney

namespace diskfulljourney {

// ---- the analysis of the accidents refilled onto a full disk --------------------------

const char* const cAnalysisTest = "DiskFullJourney.DISABLED_TheAnalysisRefilledOntoAFullDisk";
const QStringList cAccidentAnalysis = {QStringLiteral("Seznamy"), QStringLiteral("Analýza dat"),
                                       QStringLiteral("Nehody policie ...")};
const QString cAnalysisCaption = QStringLiteral("Analýza dat nad nehodami");
// Room left for the analysis: far below what its rows take.
constexpr qint64 cAnalysisRoom = 384 * 1024;

// What the analysis showed: its messages (boxes and the run's list), and
// whether its browser came up.
struct TAnalysisSeen
{
    QStringList Said;
    bool Shown = false;
};

// The tool bar item of a browser by its name, as the grid shows it.
QWidget* ToolItem(QWidget* Browser, const QString& Name)
{
    for (QToolBar* bar : Browser->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->objectName() == Name && bar->widgetForAction(a))
                return bar->widgetForAction(a);
    return nullptr;
}

// "Seznamy → Analýza dat → Nehody policie ...": until its browser shows,
// which is closed by "Návrat" (with Refresh, first refilled by its
// "Aktualizovat obsah seznamu"), or its failure has been read and answered.
TScript OpenTheAnalysis(TJourney& J, TAnalysisSeen& Seen, bool Refresh = false)
{
    J.ChooseMenu(cAccidentAnalysis);
    for (int step = 0; step < 20; ++step) {
        auto next = J.UntilTrue(QStringLiteral("the analysis, its run's list or a message"), [] {
            return TJourney::ShownWindow(cAnalysisCaption) || journey::EndedProgressWindow() ||
                   !TJourney::MessageText(QApplication::activeModalWidget()).isEmpty();
        }, 600000);
        co_await next;
        if (QWidget* box = QApplication::activeModalWidget(); box && !TJourney::MessageText(box).isEmpty()) {
            Seen.Said << TJourney::MessageText(box);
            J.Key(box, Qt::Key_Return);
            auto answered = J.UntilTrue(QStringLiteral("the message to close"),
                                        [box = QPointer<QWidget>(box)] { return !box || !box->isVisible(); });
            co_await answered;
        } else if (TMultiProgressDlg* progress = journey::EndedProgressWindow()) {
            for (int i = 0; i < progress->MessageCount(); ++i)
                Seen.Said << progress->MessageText(i);
            J.Click(progress->sbtClose);
            auto closed =
                J.UntilTrue(QStringLiteral("the run's list closed"), [] { return !journey::EndedProgressWindow(); });
            co_await closed;
        } else if (QWidget* browser = TJourney::ShownWindow(cAnalysisCaption)) {
            QPointer<QWidget> shown(browser);
            if (Refresh) {
                Refresh = false;
                QWidget* item = ToolItem(browser, QStringLiteral("tbxRefresh"));
                if (!item)
                    co_return;
                J.Click(item);
                auto closed = J.UntilTrue(QStringLiteral("the browser closed for its refill"),
                                          [shown] { return !shown || !shown->isVisible(); });
                co_await closed;
                continue;
            }
            Seen.Shown = true;
            J.Click(browser, QStringLiteral("Návrat"));
            auto gone = J.UntilTrue(QStringLiteral("the browser closed"), [shown] { return !shown || !shown->isVisible(); });
            co_await gone;
            co_return;
        }
        auto settled = J.Pause(300);
        co_await settled;
        if (!TJourney::ShownWindow(cAnalysisCaption) && !journey::EndedProgressWindow() &&
            TJourney::MessageText(QApplication::activeModalWidget()).isEmpty() && !journey::RunningProgress())
            co_return;
    }
}

// The count a statement gives on the store of the data folder Data; -1
// where it cannot be read (a table that is not there).
int StoreCount(const QString& Data, const QString& Sql)
{
    bool ok = false;
    const int n = karbo::test::StoreFileRows(Data + QStringLiteral("/grf"), Sql).value(0).toInt(&ok);
    return ok ? n : -1;
}

// The rows of the analysis table in the store of the data folder Data.
int AnalysedRows(const QString& Data)
{
    return StoreCount(Data, QStringLiteral("SELECT count(*) FROM \"_ANAL_Nehody_NehPol\""));
}

// The data folder on the small disk of the variant with the analyses and
// the localisation to the nearest node; empty where it cannot be made.
QString AccidentVariantOnASmallDisk(TJourney& J, const QString& Size = QStringLiteral("256m"))
{
    const QString disk = DataOnASmallDisk(J, QStringLiteral("size=%1,mode=0700").arg(Size));
    return disk.isEmpty() || !journey::SetUpVariant("zefu=true") ? QString() : disk;
}

// In the variant with the analysis of the accidents, a big police file
// imported; the disk filled by another file, the analysis opened (its
// table made on the full disk); the other file deleted, the analysis opened
// again; the disk filled again and the analysis refilled through its
// "Aktualizovat obsah seznamu"; the other file deleted, the analysis opened
// once more.
TEST(DiskFullJourney, DISABLED_TheAnalysisRefilledOntoAFullDisk)
{
    TJourney j;
    const QString disk = AccidentVariantOnASmallDisk(j);
    ASSERT_FALSE(disk.isEmpty()) << "the small disk could not be mounted (the case runs in a namespace that "
                                 << cDiskVariable << " names) or the variant set up";
    // The failed write is the one fault this journey strikes.
    j.ExpectInLog(QStringLiteral("disk je plný"));
    journey::TImportSeen imported;
    TAnalysisSeen full, again, refilled, last;
    qint64 freeBeforeFull = -1;
    int rowsAfterFull = -2, rowsAfterAgain = -2, rowsAfterRefill = -2;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto mapUp = LogInToTheMap(J);
        co_await mapUp;
        auto filled = journey::ImportPolice(
            J, true,
            journey::WriteImport(J, QStringLiteral("rok"), journey::TPoliceForm::Text,
                                 journey::AccidentGrid(journey::TPoliceForm::Text, Accidents(0, cBig))),
            imported, false, 600000);
        co_await filled;
        if (!FillDisk(disk, cAnalysisRoom))
            co_return;
        freeBeforeFull = FreeBytes(disk);
        auto failed = OpenTheAnalysis(J, full);
        co_await failed;
        rowsAfterFull = AnalysedRows(disk + QStringLiteral("/data"));
        QFile::remove(disk + QStringLiteral("/zaloha-fotografii.bin"));
        auto whole = OpenTheAnalysis(J, again);
        co_await whole;
        rowsAfterAgain = AnalysedRows(disk + QStringLiteral("/data"));
        if (!FillDisk(disk, cAnalysisRoom))
            co_return;
        auto refill = OpenTheAnalysis(J, refilled, true);
        co_await refill;
        rowsAfterRefill = AnalysedRows(disk + QStringLiteral("/data"));
        QFile::remove(disk + QStringLiteral("/zaloha-fotografii.bin"));
        auto kept = OpenTheAnalysis(J, last);
        co_await kept;
        auto ended = journey::EndThroughTheMenu(J);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(imported.Report.contains(QStringLiteral("Nových záznamů: %1").arg(cBig)))
        << imported.Report.join(QStringLiteral(" | ")).toStdString();
    ASSERT_GE(freeBeforeFull, 0) << "the disk could not be filled";
    const QString table = QStringLiteral("Chyba zápisu tabulky: _ANAL_Nehody_NehPol - ");
    // The first fill on the full disk: said with the table and the cause,
    // no table left made and empty, no browser.
    const QString said = full.Said.join(QStringLiteral(" | "));
    EXPECT_TRUE(said.contains(table)) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("disk je plný"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Tabulka pro analýzu nebyla vytvořena, data se nezměnila.")))
        << said.toStdString();
    EXPECT_FALSE(full.Shown);
    EXPECT_EQ(rowsAfterFull, -1);
    // With room: the whole analysis, nothing said.
    EXPECT_TRUE(again.Shown);
    EXPECT_TRUE(again.Said.isEmpty()) << again.Said.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(rowsAfterAgain, cBig);
    // The refill on the full disk: said with what stays, the rows before
    // kept. A refill may also find its room: the store's log keeps the space
    // of the first fill's writes while the list reads it, and the refill's
    // rewrite of the same rows may fit there; then it is whole and says
    // nothing. Either way no row is lost.
    const QString saidRefill = refilled.Said.join(QStringLiteral(" | "));
    if (!refilled.Said.isEmpty()) {
        EXPECT_TRUE(saidRefill.contains(table)) << saidRefill.toStdString();
        EXPECT_TRUE(saidRefill.contains(QStringLiteral("disk je plný"))) << saidRefill.toStdString();
        EXPECT_TRUE(saidRefill.contains(QStringLiteral("Tabulka pro analýzu zůstala, jak byla před aktualizací.")))
            << saidRefill.toStdString();
    } else {
        EXPECT_TRUE(refilled.Shown) << "a refill that says nothing shows the list";
    }
    EXPECT_EQ(rowsAfterRefill, cBig);
    // The kept analysis is up to date: shown as it is.
    EXPECT_TRUE(last.Shown);
    EXPECT_TRUE(last.Said.isEmpty()) << last.Said.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(AnalysedRows(disk + QStringLiteral("/data")), cBig);
    EXPECT_EQ(karbo::test::StoreFileIntegrity(disk + QStringLiteral("/data/grf")), QStringLiteral("ok"));
}

TEST(DiskFullJourney, TheAnalysisRefilledOntoAFullDiskIsSaidKeepsNothingHalfAndWithRoomIsWhole)
{
    RunOnASmallDisk(cAnalysisTest);
}

} // namespace diskfulljourney

namespace diskfulljourney {

// ---- the localisation of the accidents onto a full disk ------------------------------

const char* const cLocalisationTest = "DiskFullJourney.DISABLED_TheLocalisationOntoAFullDisk";
constexpr int cNode = 11;
// Accidents enough that their repairs, with their archive, take far more
// than the room left, and fewer than the disk has room for.
constexpr int cLocalised = 5000;
// Accidents enough that the store runs out of room in the middle of the run.
const char* const cLocalisationManyTest = "DiskFullJourney.DISABLED_TheLocalisationOfManyOntoAFullDisk";
constexpr int cLocalisedMany = 20000;

// The localisation run to its end from its dialog: the boxes it shows on
// its way read into Boxes, the run's list into Said, its window and the
// dialog closed.
TScript LocaliseAndRead(TJourney& J, QStringList& Said, QStringList& Boxes)
{
    auto started = journey::StartLocalisationRepair(J);
    co_await started;
    // Each box the run shows on its way is read and answered, as a person
    // answers it.
    for (int box = 0; box < 50; ++box) {
        auto next = J.UntilTrue(QStringLiteral("the cross test's list"), [] {
            return journey::EndedProgressWindow() != nullptr ||
                   !TJourney::MessageText(QApplication::activeModalWidget()).isEmpty();
        }, 600000);
        co_await next;
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown || TJourney::MessageText(shown).isEmpty())
            break;
        Boxes << TJourney::MessageText(shown);
        J.Key(shown, Qt::Key_Return);
        auto answered = J.UntilTrue(QStringLiteral("the message to close"),
                                    [shown = QPointer<QWidget>(shown)] { return !shown || !shown->isVisible(); });
        co_await answered;
    }
    if (TMultiProgressDlg* progress = journey::EndedProgressWindow()) {
        for (int i = 0; i < progress->MessageCount(); ++i)
            Said << progress->MessageText(i);
        J.Click(progress->sbtClose);
        auto closed = J.UntilTrue(QStringLiteral("the run's list closed"), [] { return !journey::EndedProgressWindow(); });
        co_await closed;
    }
    if (QWidget* dialog = TJourney::ShownWindow(journey::CrossTestCaption)) {
        J.Click(dialog, QStringLiteral("CancelBtn"));
        auto gone = J.Gone(journey::CrossTestCaption);
        co_await gone;
    }
}

// The accidents localised to the node, in the store of the data folder Data.
int LocalisedAccidents(const QString& Data)
{
    return StoreCount(
        Data, QStringLiteral("SELECT count(*) FROM \"Nehody_NehPol\" WHERE \"Red1\" = %1 AND \"Red2\" = 0").arg(cNode));
}

// In the variant with the localisation to the nearest node, Count police
// accidents imported around the view and a node drawn by hand in its middle;
// the disk filled by another file, the cross test's localisation repair run;
// the other file deleted, the repair run again. The full disk's run says
// one thing, at its end: that the repairs could not be saved, why, and that
// none was; no box on its way, no line for each record it could not write
// once the store has given up its transaction, no count of repairs made.
void LocaliseOntoAFullDisk(int Count, const QString& DiskSize)
{
    TJourney j;
    const QString disk = AccidentVariantOnASmallDisk(j, DiskSize);
    ASSERT_FALSE(disk.isEmpty()) << "the small disk could not be mounted (the case runs in a namespace that "
                                 << cDiskVariable << " names) or the variant set up";
    // The failed write is the one fault this journey strikes.
    j.ExpectInLog(QStringLiteral("disk je plný"));
    journey::TImportSeen imported;
    QStringList full, again, fullBoxes, againBoxes;
    qint64 freeBeforeFull = -1;
    int localisedAfterFull = -2;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto mapUp = LogInToTheMap(J);
        co_await mapUp;
        auto filled = journey::ImportPolice(J, true, journey::AccidentsAroundTheView(J, QStringLiteral("rok"), Count),
                                            imported, false, 600000);
        co_await filled;
        auto node = journey::DrawNodeInTheView(J, cNode);
        co_await node;
        if (!FillDisk(disk, cAnalysisRoom))
            co_return;
        freeBeforeFull = FreeBytes(disk);
        auto failed = LocaliseAndRead(J, full, fullBoxes);
        co_await failed;
        localisedAfterFull = LocalisedAccidents(disk + QStringLiteral("/data"));
        QFile::remove(disk + QStringLiteral("/zaloha-fotografii.bin"));
        auto whole = LocaliseAndRead(J, again, againBoxes);
        co_await whole;
        auto ended = journey::EndThroughTheMenu(J);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(imported.Report.contains(QStringLiteral("Nových záznamů: %1").arg(Count)))
        << imported.Report.join(QStringLiteral(" | ")).toStdString();
    ASSERT_GE(freeBeforeFull, 0) << "the disk could not be filled";
    // The full disk: the repairs' failure said with its cause and that none
    // was kept, and none was.
    const QString said = full.value(full.size() - 1);
    EXPECT_TRUE(said.contains(QStringLiteral("Opravy nelze uložit - "))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("disk je plný"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Žádná oprava nebyla uložena, data zůstala, jak byla před testem.")))
        << said.toStdString();
    EXPECT_EQ(localisedAfterFull, 0);
    EXPECT_TRUE(fullBoxes.isEmpty()) << fullBoxes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(full.filter(QStringLiteral("nejde přepsat")).isEmpty())
        << full.filter(QStringLiteral("nejde přepsat")).size() << " lines, the first: "
        << full.filter(QStringLiteral("nejde přepsat")).value(0).toStdString();
    EXPECT_TRUE(full.filter(QStringLiteral("Opraveno - ")).isEmpty())
        << full.filter(QStringLiteral("Opraveno - ")).join(u'|').toStdString();
    EXPECT_EQ(full.filter(QStringLiteral("Opravy nelze uložit")).size(), 1) << said.toStdString();
    // With room again: every accident localised, nothing refused.
    EXPECT_TRUE(againBoxes.isEmpty()) << againBoxes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(again.value(again.size() - 1).contains(QStringLiteral("Opraveno - ")))
        << again.mid(std::max<qsizetype>(0, again.size() - 5)).join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(again.filter(QStringLiteral("nelze")).isEmpty()) << again.filter(QStringLiteral("nelze")).join(u'|').toStdString();
    EXPECT_EQ(LocalisedAccidents(disk + QStringLiteral("/data")), Count);
    EXPECT_EQ(karbo::test::StoreFileIntegrity(disk + QStringLiteral("/data/grf")), QStringLiteral("ok"));
}

// The repairs outgrow the room only as the run commits them.
TEST(DiskFullJourney, DISABLED_TheLocalisationOntoAFullDisk)
{
    LocaliseOntoAFullDisk(cLocalised, QStringLiteral("256m"));
}

TEST(DiskFullJourney, TheLocalisationOntoAFullDiskIsSaidKeepsNothingHalfAndWithRoomIsWhole)
{
    RunOnASmallDisk(cLocalisationTest);
}

// The repairs outgrow the room in the middle of the run: the store gives up
// the run's transaction there, and every write after it is refused. With
// room again, the repairs of all of them (with their archive, in the store's
// log and then in the store) want a larger disk.
TEST(DiskFullJourney, DISABLED_TheLocalisationOfManyOntoAFullDisk)
{
    LocaliseOntoAFullDisk(cLocalisedMany, QStringLiteral("1g"));
}

TEST(DiskFullJourney, TheLocalisationOfManyOntoAFullDiskStopsAtTheLostTransactionAndSaysItOnce)
{
    RunOnASmallDisk(cLocalisationManyTest);
}

// ---- the map window printed into a PDF file on a full disk ------------------

const char* const cPrintTest = "DiskFullJourney.DISABLED_TheMapWindowPrintedOntoAFullDisk";
// The window's picture takes about 13 KB of JPEG in its PDF.
constexpr qint64 cPrintedAtLeast = 8 * 1024;
const QByteArray cEarlierPrint = "%PDF-1.4 the print of last week\n%%EOF\n";

struct TPrintSeen
{
    QString Full;
    QByteArray AfterFull, AfterAgain;
    QStringList FilesAfterFull;
    QStringList ProblemsAfterFull, ProblemsAfterAgain;
    qint64 FreeBeforeFull = -1;
};

// The map window printed into File through the print dialog; what the
// program said after it (empty when nothing) into Said.
TScript PrintMapWindowInto(TJourney& J, QString File, QString& Said)
{
    QPointer<QWidget> guard;
    auto opened = journey::OpenMapWindowPrint(J, guard);
    co_await opened;
    J.Type(guard, QStringLiteral("filename"), File);
    J.Key(guard, Qt::Key_Return);
    // The dialog asks before it prints over a file of the name: "Ano".
    auto asked = J.Until(QStringLiteral("the dialog closed or its question"), [guard]() -> QWidget* {
        QWidget* front = QApplication::activeModalWidget();
        if (front && front != guard && TJourney::MessageText(front).contains(QStringLiteral("přepsat")))
            return front;
        return guard && guard->isVisible() ? nullptr : static_cast<QWidget*>(TJourney::MainWindow());
    });
    QWidget* question = co_await asked;
    if (question != TJourney::MainWindow() && TJourney::Control(question, QStringLiteral("Ano")))
        J.Click(question, QStringLiteral("Ano"));
    auto closed = J.Gone(QStringLiteral("Tisk mapového okna"));
    co_await closed;
    // The print runs once the dialog has closed; a failure shows a message.
    auto settled = J.Pause(1500);
    co_await settled;
    QWidget* front = QApplication::activeModalWidget();
    Said = front ? TJourney::MessageText(front) : QString();
    if (front && !Said.isEmpty()) {
        J.Key(front, Qt::Key_Return);
        auto read = J.UntilTrue(QStringLiteral("the message read"),
                                [q = QPointer<QWidget>(front)] { return !q || !q->isVisible(); });
        co_await read;
    }
}

// The user's print of last week on the disk, the disk filled by another
// file, the map window printed over it; the other file deleted, the print
// again.
TEST(DiskFullJourney, DISABLED_TheMapWindowPrintedOntoAFullDisk)
{
    TJourney j;
    const QString disk = qEnvironmentVariable(cDiskVariable);
    ASSERT_FALSE(disk.isEmpty()) << "the case runs in a namespace that " << cDiskVariable << " names";
    ASSERT_TRUE(Mount(disk, QStringLiteral("size=1m,mode=0700"))) << "the small disk could not be mounted";
    const QString pdf = disk + QStringLiteral("/mapa.pdf");
    {
        QFile earlier(pdf);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write(cEarlierPrint);
    }
    j.ExpectInLog(QStringLiteral("disk je plný"));
    TPrintSeen seen;
    const auto read = [](const QString& Path) {
        QFile f(Path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto mapUp = LogInToTheMap(J);
        co_await mapUp;
        auto drawn = J.Pause(500);
        co_await drawn;
        if (!journey::FillDiskToTheLastByte(disk))
            co_return;
        seen.FreeBeforeFull = FreeBytes(disk);
        auto full = PrintMapWindowInto(J, pdf, seen.Full);
        co_await full;
        seen.AfterFull = read(pdf);
        seen.FilesAfterFull = QDir(disk).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        seen.ProblemsAfterFull = J.LogProblems();
        QFile::remove(disk + QStringLiteral("/zaloha-fotografii.bin"));
        QString again;
        auto printed = PrintMapWindowInto(J, pdf, again);
        co_await printed;
        seen.AfterAgain = read(pdf);
        seen.ProblemsAfterAgain = J.LogProblems();
        EXPECT_TRUE(again.isEmpty()) << again.toStdString();
        auto ended = journey::EndThroughTheMenu(J);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(seen.FreeBeforeFull, 0) << "the disk could not be filled";
    // The full disk: the failure said with the file and its cause; the
    // earlier print stands as it was, and no cut file beside it.
    EXPECT_TRUE(seen.Full.contains(pdf)) << seen.Full.toStdString();
    EXPECT_TRUE(seen.Full.contains(QStringLiteral("disk je plný"))) << seen.Full.toStdString();
    EXPECT_TRUE(seen.Full.contains(QStringLiteral("Soubor zůstal, jak byl před tiskem."))) << seen.Full.toStdString();
    EXPECT_TRUE(seen.AfterFull == cEarlierPrint) << seen.AfterFull.size() << " bytes";
    EXPECT_EQ(seen.FilesAfterFull, (QStringList{QStringLiteral("mapa.pdf"), QStringLiteral("zaloha-fotografii.bin")}));
    EXPECT_FALSE(seen.ProblemsAfterFull.filter(QStringLiteral("disk je plný")).isEmpty())
        << seen.ProblemsAfterFull.join(u'\n').toStdString();
    // With room again: the print whole, and nothing more in the log.
    EXPECT_TRUE(seen.AfterAgain.startsWith("%PDF"));
    EXPECT_TRUE(seen.AfterAgain.contains("/Subtype /Image"));
    EXPECT_TRUE(seen.AfterAgain.trimmed().endsWith("%%EOF"));
    EXPECT_GT(seen.AfterAgain.size(), cPrintedAtLeast);
    EXPECT_EQ(seen.ProblemsAfterAgain, seen.ProblemsAfterFull);
}

TEST(DiskFullJourney, TheMapWindowPrintedOntoAFullDiskIsSaidAndTheEarlierPrintStays)
{
    RunOnASmallDisk(cPrintTest);
}

} // namespace diskfulljourney
