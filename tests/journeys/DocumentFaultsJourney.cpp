// An office's documentation when things go wrong: the administrator
// imports a folder of a few hundred photographs (some with what the camera
// wrote) and one large aerial picture into the documentation of a file of
// his own. The large one goes into the store part by part, never held whole
// in memory; the program killed in the middle of it leaves every document
// either whole or not there at all, and the next start logs in at once and
// imports the rest; a disk that fills up under the large picture says so
// and keeps every photograph imported before it.
#include "journeys/DiskFullSteps.h"
#include "journeys/DocumentSteps.h"
#include "journeys/Journey.h"
#include "journeys/PoliceFiles.h"

#include "kernel/documents/browsers/BrwDocumentSite.h"
#include "kernel/documents/metadata/ExifFixtures.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/ida/IdaIntf.h"
#include "support/StoreFile.h"

#include <QDir>
#include <cstdio>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QThread>
#include <gtest/gtest.h>

namespace documentfaultsjourney {

using journey::TJourney;
using journey::TScript;

const QString cPassword = QStringLiteral("Nove-Heslo-2026");
constexpr int cPhotographs = 300;
// The photographs' row in the import dialog's list of types.
constexpr int cPhotographType = 1;
// Walked after the photographs, whose names it follows.
const QString cLarge = QStringLiteral("zz-letecky-snimek.jpg");
constexpr qint64 cLargeSize = 192LL * 1024 * 1024;
const QString cStore = QStringLiteral("SILNICE_Doc");

// Photograph I of the folder: every third with the camera's own texts;
// each unlike the others in its comment.
QByteArray Photograph(int I)
{
    QList<QByteArray> segments;
    if (I % 3 == 0) {
        const exiffixtures::TTiffWriter tiff(I % 2 == 0);
        segments << exiffixtures::App1(tiff.Tiff({tiff.Ascii(0x013B, "Jan Nov\xC3\xA1k")}, {tiff.Short(0x9209, 0)}));
    }
    segments << exiffixtures::Segment(0xFE, QByteArray("snimek ") + QByteArray::number(I));
    return exiffixtures::Jpeg(segments);
}

// The folder of the office's photographs and the large picture: a JPEG's
// start and then bytes no compression shortens, written a chunk at a time.
bool WriteOfficeFolder(const QString& Folder, qint64 LargeSize)
{
    QDir().mkpath(Folder);
    for (int i = 0; i < cPhotographs; ++i)
        if (!exiffixtures::WriteFile(QDir(Folder).filePath(QStringLiteral("foto-%1.jpg").arg(i, 4, 10, QLatin1Char('0'))),
                                     Photograph(i)))
            return false;
    QFile large(QDir(Folder).filePath(cLarge));
    if (!large.open(QIODevice::WriteOnly))
        return false;
    const QByteArray start = exiffixtures::QtJpeg().left(2);
    if (large.write(start) != start.size())
        return false;
    quint64 x = 88172645463325252ULL;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (qint64 left = LargeSize - start.size(); left > 0;) {
        auto* words = reinterpret_cast<quint64*>(chunk.data());
        for (qsizetype w = 0; w < chunk.size() / 8; ++w) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            words[w] = x;
        }
        const qint64 n = std::min<qint64>(left, chunk.size());
        if (large.write(chunk.constData(), n) != n)
            return false;
        left -= n;
    }
    return true;
}

// A line of the process's own status ("VmRSS", "VmHWM") in kB; -1 unknown.
qint64 StatusKb(const char* Name)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(Name))
            return line.mid(qsizetype(qstrlen(Name)) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// What the store holds, read from its file beside the program once it has
// ended: the documents, those whose parts are not all there or whose size
// the parts do not make, and parts without their document.
struct TStored
{
    int Documents = -1;
    int Broken = -1;
    int Strays = -1;
    bool Large = false;
    QString Integrity;
};

void PrintTo(const TStored& S, std::ostream* Os)
{
    *Os << S.Documents << " documents, " << S.Broken << " broken, " << S.Strays << " stray parts, large "
        << S.Large << ", " << S.Integrity.toStdString();
}

TStored ReadStored(const QString& Folder)
{
    const auto count = [&Folder](const QString& Sql) {
        bool ok = false;
        const int n = karbo::test::StoreFileRows(Folder, Sql).value(0).toInt(&ok);
        return ok ? n : -1;
    };
    const QString head = QStringLiteral("\"") + cStore + QStringLiteral("\"");
    const QString parts = QStringLiteral("\"") + cStore + QStringLiteral("P\"");
    TStored s;
    s.Documents = count(QStringLiteral("SELECT count(*) FROM ") + head);
    s.Broken = count(QStringLiteral("SELECT count(*) FROM %1 h WHERE h.Size <= 0 OR (SELECT count(*) FROM %2 p WHERE "
                                    "p.DocId = h.DocId) != (h.Size - 1) / %3 + 1")
                         .arg(head, parts)
                         .arg(DocumentPartSize));
    s.Strays = count(QStringLiteral("SELECT count(*) FROM %2 p WHERE NOT EXISTS (SELECT 1 FROM %1 h WHERE h.DocId = "
                                    "p.DocId)")
                         .arg(head, parts));
    s.Large = count(QStringLiteral("SELECT count(*) FROM %1 WHERE SourceName = '%2' AND Size = %3")
                        .arg(head, cLarge)
                        .arg(cLargeSize)) == 1;
    s.Integrity = karbo::test::StoreFileIntegrity(Folder);
    return s;
}

// The grid's documents of the browser's focused topic.
int GridRows(TBrwDocumentSite* Site)
{
    return Site && Site->BrowseFile() ? Site->BrowseFile()->GetRecordCount() : -1;
}

// ---- the large import in one program

TEST(DocumentFaultsJourney, AnOfficesPhotographsAndALargePictureImportWholeWithoutHoldingItInMemory)
{
    karbo::test::TempDir office;
    ASSERT_TRUE(WriteOfficeFolder(office.path(), cLargeSize));
    TJourney j;
    QStringList summary, crossOffered, crossLines;
    int rows = -1;
    qint64 rssBefore = -1, peak = -1;
    bool closed = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        QWidget* shown = nullptr;
        auto opened = documentsteps::OpenFileDocumentation(J, shown);
        co_await opened;
        auto* site = qobject_cast<TBrwDocumentSite*>(shown);
        if (site) {
            // The peak resident size counted from here on.
            QFile clear(QStringLiteral("/proc/self/clear_refs"));
            if (clear.open(QIODevice::WriteOnly))
                clear.write("5");
            clear.close();
            rssBefore = StatusKb("VmRSS:");
            auto imported = documentsteps::ImportFolder(J, site, office.path(), cPhotographType, summary);
            co_await imported;
            peak = StatusKb("VmHWM:");
            auto listed = J.UntilTrue(QStringLiteral("every document in the grid"),
                                      [site] { return GridRows(site) == cPhotographs + 1; });
            co_await listed;
            rows = GridRows(site);
            auto crossed = documentsteps::RunCrossTest(J, site, {QStringLiteral("UseDocCorrect")}, crossOffered,
                                                       crossLines);
            co_await crossed;
        }
        auto ended = documentsteps::CloseBrowserAndProgram(J, shown, closed);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(closed);
    const std::string said = summary.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(summary.filter(QStringLiteral("Uloženo: 301 dokumentů")).size(), 1) << said;
    EXPECT_TRUE(summary.filter(QStringLiteral("Nalezeno chyb")).isEmpty()) << said;
    EXPECT_EQ(summary.filter(QStringLiteral("Přidán dokumnet")).size(), cPhotographs + 1) << said;
    EXPECT_EQ(rows, cPhotographs + 1);
    ASSERT_GT(rssBefore, 0);
    ASSERT_GT(peak, 0);
    std::printf("the import of a %lld MB picture grew the program by %lld kB at its peak\n",
                static_cast<long long>(cLargeSize >> 20), static_cast<long long>(peak - rssBefore));
    // The picture goes through part by part: the program grows by much less
    // than the picture's size while it stores it.
    EXPECT_LT((peak - rssBefore) * 1024, cLargeSize / 2) << "peak " << peak << " kB, before " << rssBefore << " kB";
    EXPECT_EQ(crossOffered, QStringList{QStringLiteral("UseDocCorrect")});
    EXPECT_EQ(crossLines.filter(QStringLiteral("Testováno 301 dokumentů")).size(), 1)
        << crossLines.join(u'|').toStdString();
    EXPECT_EQ(crossLines.filter(QStringLiteral("Nenalezena žádná chyba")).size(), 1)
        << crossLines.join(u'|').toStdString();
}

// ---- killed in the middle of the large picture

// The import stores the large picture: a hundred of its parts are in, more
// are to come.
bool InTheLargePicture()
{
    const TMultiProgressDlg* progress = journey::RunningProgress();
    if (!progress)
        return false;
    const TProgressStack& levels = progress->Levels();
    for (int i = 0; i < levels.Depth(); ++i)
        if (levels.Level(i).Caption == cLarge && levels.Level(i).Value >= 100)
            return true;
    return false;
}

const char* const cFolderVariable = "KARBO_JOURNEY_KILLED_IMPORT_FOLDER";
const char* const cKilledTest = "DocumentFaultsJourney.DISABLED_TheProgramKilledInTheMiddleOfTheImport";

// The killed program: a fresh installation's first login and the file of
// his own; at the next start its documentation, the office's folder
// imported; in the middle of the large picture the program holds still
// until the journey kills it.
TEST(DocumentFaultsJourney, DISABLED_TheProgramKilledInTheMiddleOfTheImport)
{
    const QString folder = qEnvironmentVariable(cFolderVariable);
    ASSERT_FALSE(folder.isEmpty()) << "run by the journey that kills it, which names " << cFolderVariable;
    TJourney j;
    QFile::remove(j.File(QStringLiteral("karbolinex.asc")));
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/karbolinex.asc"), j.File(QStringLiteral("karbolinex.asc"))));
    qputenv("XDG_RUNTIME_DIR", (folder + QStringLiteral("/run")).toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder + QStringLiteral("/config"));
    // The file of his own made and the program ended through the menu,
    // which keeps what he attached for the next start.
    const int made = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = documentsteps::LogInWithFileOfHisOwn(J, QStringLiteral("SILNICE"));
        co_await loggedIn;
        auto ended = journey::EndThroughTheMenu(J);
        co_await ended;
    });
    ASSERT_EQ(made, 0);
    j.Run([&](TJourney& J) -> TScript {
        QWidget* shown = nullptr;
        auto opened = documentsteps::LogInAndOpenDocumentation(J, cPassword, shown);
        co_await opened;
        auto* site = qobject_cast<TBrwDocumentSite*>(shown);
        if (!site)
            co_return;
        auto started = documentsteps::StartImport(J, site, folder + QStringLiteral("/kancelar"), cPhotographType);
        co_await started;
        auto struck = J.UntilTrue(QStringLiteral("the middle of the large picture"), [&] {
            if (!InTheLargePicture())
                return false;
            journey::MarkReached(folder, QStringLiteral("running"));
            QElapsedTimer held;
            held.start();
            while (held.elapsed() < 120000)
                QThread::msleep(20);
            return true;
        }, 300000);
        co_await struck;
        journey::MarkReached(folder, QStringLiteral("ended"));
    });
    ADD_FAILURE() << "the program was not killed";
}

TEST(DocumentFaultsJourney, KilledInTheMiddleOfTheImportEveryDocumentIsWholeOrNotThereAndTheNextStartImportsTheRest)
{
    TJourney j;
    const QString folder = QFileInfo(j.File(QStringLiteral("karbolinex.asc"))).absolutePath();
    ASSERT_TRUE(WriteOfficeFolder(folder + QStringLiteral("/kancelar"), cLargeSize));
    QProcess killed;
    journey::PrepareSecondProgram(killed, cFolderVariable, folder);
    journey::StartSecondProgram(killed, cKilledTest);
    ASSERT_TRUE(killed.waitForStarted(10000));
    QElapsedTimer clock;
    clock.start();
    while (!journey::WasReached(folder, QStringLiteral("running")) && killed.state() != QProcess::NotRunning &&
           clock.elapsed() < 300000)
        killed.waitForFinished(20);
    const bool running = journey::WasReached(folder, QStringLiteral("running"));
    killed.kill();
    killed.waitForFinished(10000);
    const QByteArray killedOutput = killed.readAll();
    ASSERT_TRUE(running) << "the program never got to the middle of the large picture:\n"
                         << killedOutput.toStdString();

    // As the killed program left it, before anything else opens it.
    const QString store = folder + QStringLiteral("/data/grf");
    const TStored left = ReadStored(store);
    EXPECT_EQ(left.Documents, cPhotographs) << testing::PrintToString(left);
    EXPECT_EQ(left.Broken, 0) << testing::PrintToString(left);
    EXPECT_EQ(left.Strays, 0) << testing::PrintToString(left);
    EXPECT_FALSE(left.Large);
    EXPECT_EQ(left.Integrity, QStringLiteral("ok"));

    QStringList loginMessages, summary, crossOffered, crossLines;
    int rowsAtStart = -1, rows = -1;
    bool closed = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        QWidget* shown = nullptr;
        auto opened = documentsteps::LogInAndOpenDocumentation(J, cPassword, shown);
        co_await opened;
        loginMessages = J.LoginMessages;
        auto* site = qobject_cast<TBrwDocumentSite*>(shown);
        if (site) {
            rowsAtStart = GridRows(site);
            auto imported =
                documentsteps::ImportFolder(J, site, folder + QStringLiteral("/kancelar"), cPhotographType, summary);
            co_await imported;
            auto listed = J.UntilTrue(QStringLiteral("every document in the grid"),
                                      [site] { return GridRows(site) == cPhotographs + 1; });
            co_await listed;
            rows = GridRows(site);
            auto crossed = documentsteps::RunCrossTest(J, site, {QStringLiteral("UseDocCorrect")}, crossOffered,
                                                       crossLines);
            co_await crossed;
        }
        auto ended = documentsteps::CloseBrowserAndProgram(J, shown, closed);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(loginMessages.isEmpty()) << loginMessages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(rowsAtStart, left.Documents);
    // The photographs stored before the kill are found and passed over: only
    // the large picture is new.
    const std::string said = summary.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(summary.filter(QStringLiteral("Uloženo: 1 dokumentů")).size(), 1) << said;
    EXPECT_EQ(summary.filter(QStringLiteral("Přidán dokumnet")).size(), 1) << said;
    EXPECT_TRUE(summary.filter(QStringLiteral("Nalezeno chyb")).isEmpty()) << said;
    EXPECT_EQ(rows, cPhotographs + 1);
    EXPECT_EQ(crossLines.filter(QStringLiteral("Nenalezena žádná chyba")).size(), 1)
        << crossLines.join(u'|').toStdString();
    const TStored after = ReadStored(store);
    EXPECT_EQ(after.Documents, cPhotographs + 1) << testing::PrintToString(after);
    EXPECT_EQ(after.Broken, 0) << testing::PrintToString(after);
    EXPECT_EQ(after.Strays, 0) << testing::PrintToString(after);
    EXPECT_TRUE(after.Large);
    QDir(folder + QStringLiteral("/kancelar")).removeRecursively();
}

} // namespace documentfaultsjourney
