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
#include "kernel/ida/gui/IdaBrowser.h"
#include "support/StoreFile.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QPointer>
#include <QTest>
#include <QTimer>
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
bool WriteOfficeFolder(const QString& Folder, qint64 LargeSize, int Photographs = cPhotographs)
{
    QDir().mkpath(Folder);
    for (int i = 0; i < Photographs; ++i)
        if (!exiffixtures::WriteFile(QDir(Folder).filePath(QStringLiteral("foto-%1.jpg").arg(i, 4, 10, QLatin1Char('0'))),
                                     Photograph(i)))
            return false;
    if (LargeSize == 0)
        return true;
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

// Goes down the grid's rows from the first, as a person does with the keys,
// until the document SourceName is the browser's focused one; Found tells
// whether it was.
TScript FocusDocument(TJourney& J, TBrwDocumentSite* Site, QString SourceName, bool& Found)
{
    documentsteps::ClickRow(Site, 0);
    // The browser reads the focused row's document a turn after the key:
    // the next key waits for it.
    auto polls = std::make_shared<int>(0);
    auto focused = J.UntilTrue(QStringLiteral("the row of ") + SourceName, [Site, SourceName, polls] {
        if (Site->Focused().SourceName == SourceName)
            return true;
        if (++*polls % 4 == 0)
            QTimer::singleShot(0, Site->IdaBrowser, [tree = Site->IdaBrowser] { QTest::keyClick(tree, Qt::Key_Down); });
        return false;
    });
    co_await focused;
    auto settled = J.Pause(300);
    co_await settled;
    Found = Site->Focused().SourceName == SourceName;
}

// What the grid and the integrity test show once every document is in.
struct TTested
{
    int Rows = -1;
    QStringList Offered, Lines;
};

// Until the grid lists the folder's every document, then "Křížový test" of
// their contents.
TScript ListedAndTested(TJourney& J, TBrwDocumentSite* Site, TTested& Seen)
{
    auto listed = J.UntilTrue(QStringLiteral("every document in the grid"),
                              [Site] { return GridRows(Site) == cPhotographs + 1; });
    co_await listed;
    Seen.Rows = GridRows(Site);
    auto crossed = documentsteps::RunCrossTest(J, Site, {QStringLiteral("UseDocCorrect")}, Seen.Offered, Seen.Lines);
    co_await crossed;
}

// ---- the large import in one program

TEST(DocumentFaultsJourney, AnOfficesPhotographsAndALargePictureImportWholeWithoutHoldingItInMemory)
{
    karbo::test::TempDir office;
    ASSERT_TRUE(WriteOfficeFolder(office.path(), cLargeSize));
    TJourney j;
    QStringList summary;
    TTested seen;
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
            auto tested = ListedAndTested(J, site, seen);
            co_await tested;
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
    EXPECT_EQ(seen.Rows, cPhotographs + 1);
    ASSERT_GT(rssBefore, 0);
    ASSERT_GT(peak, 0);
    std::printf("the import of a %lld MB picture grew the program by %lld kB at its peak\n",
                static_cast<long long>(cLargeSize >> 20), static_cast<long long>(peak - rssBefore));
    // The picture goes through part by part: the program grows by much less
    // than the picture's size while it stores it.
#if !defined(__SANITIZE_ADDRESS__)
    // Under the address sanitizer freed blocks stay resident in its
    // quarantine (256 MB), and the resident size measures the sanitizer.
    EXPECT_LT((peak - rssBefore) * 1024, cLargeSize / 2) << "peak " << peak << " kB, before " << rssBefore << " kB";
#endif
    EXPECT_EQ(seen.Offered, QStringList{QStringLiteral("UseDocCorrect")});
    EXPECT_EQ(seen.Lines.filter(QStringLiteral("Testováno 301 dokumentů")).size(), 1)
        << seen.Lines.join(u'|').toStdString();
    EXPECT_EQ(seen.Lines.filter(QStringLiteral("Nenalezena žádná chyba")).size(), 1)
        << seen.Lines.join(u'|').toStdString();
}

// "Export → Uložení dokumentů ...." of the focused document into the file
// Path, which cannot take it: Title gets the title the file was asked with,
// Said the message box that follows, which is closed.
TScript SaveRefused(TJourney& J, TBrwDocumentSite* Site, QString Path, QString& Title, QString& Said)
{
    TBrwDocumentSite::SaveFileChooser = [Path, &Title](const QString& Asked, const QString&) {
        Title = Asked;
        return Path;
    };
    QTimer::singleShot(0, Site->mniDocumentsSave, &QAction::trigger);
    auto said = J.Until(QStringLiteral("the failed save said"), [] {
        QWidget* box = QApplication::activeModalWidget();
        return TJourney::MessageText(box).isEmpty() ? nullptr : box;
    });
    QWidget* box = co_await said;
    TBrwDocumentSite::SaveFileChooser = nullptr;
    Said = TJourney::MessageText(box);
    J.Key(box, Qt::Key_Return);
    auto closed = J.UntilTrue(QStringLiteral("the box to close"),
                              [box = QPointer<QWidget>(box)] { return !box || !box->isVisible(); });
    co_await closed;
}

// ---- a store damaged on the disk

// The office's photographs imported; the program ended; another program on
// the machine damages the stored bytes of one photograph and takes away the
// part of another; the next start's integrity test finds both and the rest
// sound, and the damaged one does not go into a file.
TEST(DocumentFaultsJourney, PhotographsDamagedInTheStoreFileAreFoundByTheIntegrityTestAndNotSaved)
{
    constexpr int photographs = 20;
    karbo::test::TempDir office;
    ASSERT_TRUE(WriteOfficeFolder(office.path(), 0, photographs));
    TJourney j;
    QStringList summary;
    bool closed = false;
    const int made = j.Run([&](TJourney& J) -> TScript {
        QWidget* shown = nullptr;
        auto opened = documentsteps::OpenFileDocumentation(J, shown);
        co_await opened;
        if (auto* site = qobject_cast<TBrwDocumentSite*>(shown)) {
            auto imported = documentsteps::ImportFolder(J, site, office.path(), cPhotographType, summary);
            co_await imported;
        }
        auto ended = documentsteps::CloseBrowserAndProgram(J, shown, closed);
        co_await ended;
    });
    ASSERT_EQ(made, 0);
    ASSERT_EQ(summary.filter(QStringLiteral("Uloženo: 20 dokumentů")).size(), 1)
        << summary.join(QStringLiteral(" | ")).toStdString();
    const QString store = QFileInfo(j.File(QStringLiteral("karbolinex.asc"))).absolutePath() + QStringLiteral("/data/grf");
    const QString of = QStringLiteral("(SELECT DocId FROM \"%1\" WHERE SourceName = '%2')").arg(cStore);
    karbo::test::StoreFileExec(store, QStringLiteral("UPDATE \"%1P\" SET Data = zeroblob(length(Data)) WHERE DocId = %2")
                                          .arg(cStore, of.arg(QStringLiteral("foto-0007.jpg"))));
    karbo::test::StoreFileExec(store, QStringLiteral("DELETE FROM \"%1P\" WHERE DocId = %2")
                                          .arg(cStore, of.arg(QStringLiteral("foto-0008.jpg"))));

    // The damage is what the integrity test and the save report.
    j.ExpectInLog(QStringLiteral("TDocumentSiteFile.Read"));
    j.ExpectInLog(QStringLiteral("Chyba při ukládání dokumentu"));
    TTested seen;
    QString saveTitle, saveSaid;
    QStringList left;
    closed = false;
    const QString saved = office.file(QStringLiteral("poskozeny.jpg"));
    const int code = j.Run([&](TJourney& J) -> TScript {
        QWidget* shown = nullptr;
        auto opened = documentsteps::LogInAndOpenDocumentation(J, cPassword, shown);
        co_await opened;
        if (auto* site = qobject_cast<TBrwDocumentSite*>(shown)) {
            auto listed = J.UntilTrue(QStringLiteral("every photograph in the grid"),
                                      [site] { return GridRows(site) == photographs; });
            co_await listed;
            seen.Rows = GridRows(site);
            auto crossed =
                documentsteps::RunCrossTest(J, site, {QStringLiteral("UseDocCorrect")}, seen.Offered, seen.Lines);
            co_await crossed;
            bool focused = false;
            auto found = FocusDocument(J, site, QStringLiteral("foto-0007.jpg"), focused);
            co_await found;
            auto refused = SaveRefused(J, site, saved, saveTitle, saveSaid);
            co_await refused;
            left = QDir(office.path()).entryList({QStringLiteral("poskozeny*")}, QDir::Files);
        }
        auto ended = documentsteps::CloseBrowserAndProgram(J, shown, closed);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen.Rows, photographs);
    const std::string lines = seen.Lines.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(seen.Lines.filter(QStringLiteral("Testováno 20 dokumentů")).size(), 1) << lines;
    EXPECT_EQ(seen.Lines.filter(QStringLiteral("Poškozený dokument - 2")).size(), 1) << lines;
    // Each with its cause: the bytes that do not match, the part that is not
    // there and that no server brings.
    EXPECT_EQ(seen.Lines.filter(QStringLiteral("Chyba kontrolního součtu dokumentu")).size(), 1) << lines;
    EXPECT_EQ(seen.Lines.filter(QStringLiteral("Synchronizace: ")).size(), 1) << lines;
    EXPECT_TRUE(seen.Lines.filter(QStringLiteral("Nenalezena žádná chyba")).isEmpty()) << lines;
    EXPECT_EQ(saveTitle, QStringLiteral("Uložit dokument foto-0007.jpg"));
    EXPECT_TRUE(saveSaid.startsWith(QStringLiteral("Chyba při ukládání dokumentufoto-0007.jpg - ")))
        << saveSaid.toStdString();
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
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
            journey::MarkReachedAndHold(folder, QStringLiteral("running"));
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
    QByteArray killedOutput;
    ASSERT_TRUE(journey::KillSecondProgramAt(cFolderVariable, folder, cKilledTest, QStringLiteral("running"),
                                             killedOutput))
        << "the program never got to the middle of the large picture:\n" << killedOutput.toStdString();
    ASSERT_FALSE(journey::WasReached(folder, QStringLiteral("ended"))) << killedOutput.toStdString();

    // As the killed program left it, before anything else opens it.
    const QString store = folder + QStringLiteral("/data/grf");
    const TStored left = ReadStored(store);
    EXPECT_EQ(left.Documents, cPhotographs) << testing::PrintToString(left);
    EXPECT_EQ(left.Broken, 0) << testing::PrintToString(left);
    EXPECT_EQ(left.Strays, 0) << testing::PrintToString(left);
    EXPECT_FALSE(left.Large);
    EXPECT_EQ(left.Integrity, QStringLiteral("ok"));

    QStringList loginMessages, summary;
    TTested seen;
    int rowsAtStart = -1;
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
            auto tested = ListedAndTested(J, site, seen);
            co_await tested;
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
    EXPECT_EQ(seen.Rows, cPhotographs + 1);
    EXPECT_EQ(seen.Lines.filter(QStringLiteral("Nenalezena žádná chyba")).size(), 1)
        << seen.Lines.join(u'|').toStdString();
    const TStored after = ReadStored(store);
    EXPECT_EQ(after.Documents, cPhotographs + 1) << testing::PrintToString(after);
    EXPECT_EQ(after.Broken, 0) << testing::PrintToString(after);
    EXPECT_EQ(after.Strays, 0) << testing::PrintToString(after);
    EXPECT_TRUE(after.Large);
    QDir(folder + QStringLiteral("/kancelar")).removeRecursively();
}

// ---- a disk that fills up

// "Export do lokálního úložiště ..." of the focused document into the store
// file File; Said gets what the run showed: a box, else the lines of its
// ended progress.
TScript ExportToLocalStore(TJourney& J, TBrwDocumentSite* Site, QString File, QStringList& Said)
{
    TBrwDocumentSite::StoreFileChooser = [File](bool) { return File; };
    // The command runs to its end inside the click, unless it shows a box.
    auto done = std::make_shared<bool>(false);
    QTimer::singleShot(0, Site->mniDocumentsCopyToLocal, [action = Site->mniDocumentsCopyToLocal, done] {
        action->trigger();
        *done = true;
    });
    auto ended = J.UntilTrue(QStringLiteral("the export to end"), [done] {
        return *done || !TJourney::MessageText(QApplication::activeModalWidget()).isEmpty();
    });
    co_await ended;
    auto settled = J.Pause(300);
    co_await settled;
    TBrwDocumentSite::StoreFileChooser = nullptr;
    if (QWidget* box = QApplication::activeModalWidget(); box && !TJourney::MessageText(box).isEmpty()) {
        Said << TJourney::MessageText(box);
        J.Key(box, Qt::Key_Return);
        auto closed = J.UntilTrue(QStringLiteral("the box to close"),
                                  [box = QPointer<QWidget>(box)] { return !box || !box->isVisible(); });
        co_await closed;
    }
    if (journey::EndedProgressWindow()) {
        auto read = documentsteps::ReadEndedProgress(J, QStringLiteral("the export's lines"), Said);
        co_await read;
    }
}

const char* const cDiskTest = "DocumentFaultsJourney.DISABLED_TheDiskFullUnderTheImportAndTheSave";
constexpr qint64 cDiskLarge = 64LL * 1024 * 1024;
const QString cNoRoom = QStringLiteral("disk je plný");

struct TDiskSeen
{
    QStringList Full, Again, Cross, Offered, FirstExport, Export;
    // The configuration's stores the full disk refused (each said so).
    QStringList ConfigRefused;
    int RowsAfterExport = -1;
    QString SaveTitle, SaveSaid;
    // The files the save left on the disk, with their sizes.
    QStringList Left;
    bool Filled = false, Refilled = false, Focused = false;
    int Rows = -1;
};

// The program on the small disk: the office's folder imported onto the disk
// filled by another file, the file deleted and the folder imported again;
// then the large picture saved into a file on the disk filled once more.
TEST(DocumentFaultsJourney, DISABLED_TheDiskFullUnderTheImportAndTheSave)
{
    karbo::test::TempDir office;
    ASSERT_TRUE(WriteOfficeFolder(office.path(), cDiskLarge));
    TJourney j;
    const QString disk = journey::DataOnASmallDisk(j, QStringLiteral("size=160m,mode=0700"));
    ASSERT_FALSE(disk.isEmpty()) << "the small disk could not be mounted (the case runs in a namespace that "
                                 << journey::cDiskVariable << " names)";
    const QString filler = disk + QStringLiteral("/zaloha-fotografii.bin");
    const QString saved = disk + QStringLiteral("/snimek.jpg");
    // The failed writes are the faults this journey strikes.
    j.ExpectInLog(cNoRoom);
    // The store's read into the file that refused its bytes.
    j.ExpectInLog(QStringLiteral("Stream write failed"));
    TDiskSeen seen;
    // The program stores its configuration shortly after a change (a folder
    // chosen, a window moved); on the full disk that store is refused with
    // a message of its own, whenever it falls: read and confirmed.
    QTimer configRefusals;
    configRefusals.setInterval(50);
    const int code = j.Run([&](TJourney& J) -> TScript {
        QObject::connect(&configRefusals, &QTimer::timeout, [&J, &seen] {
            QWidget* front = QApplication::activeModalWidget();
            const QString text = front ? TJourney::MessageText(front) : QString();
            if (!text.contains(QStringLiteral("Chyba při zápisu záznamu konfigurace")) ||
                front->property("karboConfirmed").toBool())
                return;
            front->setProperty("karboConfirmed", true);
            seen.ConfigRefused << text;
            J.Key(front, Qt::Key_Return);
        });
        configRefusals.start();
        QWidget* shown = nullptr;
        auto opened = documentsteps::OpenFileDocumentation(J, shown);
        co_await opened;
        auto* site = qobject_cast<TBrwDocumentSite*>(shown);
        if (site && journey::FillDisk(disk, 24 * 1024 * 1024)) {
            seen.Filled = true;
            auto full = documentsteps::ImportFolder(J, site, office.path(), cPhotographType, seen.Full);
            co_await full;
            // The administrator makes room: the other file goes.
            QFile::remove(filler);
            auto again = documentsteps::ImportFolder(J, site, office.path(), cPhotographType, seen.Again);
            co_await again;
            auto listed = J.UntilTrue(QStringLiteral("every document in the grid"),
                                      [site] { return GridRows(site) == cPhotographs + 1; });
            co_await listed;
            seen.Rows = GridRows(site);

            // A store of his own on the disk, made by the export of one
            // photograph while there is room.
            documentsteps::ClickRow(site, 0);
            auto photoFocused = J.UntilTrue(QStringLiteral("a photograph focused"),
                                            [site] { return site->Focused().SourceName.startsWith(u"foto-"); });
            co_await photoFocused;
            auto made = ExportToLocalStore(J, site, disk + QStringLiteral("/kopie.nx3"), seen.FirstExport);
            co_await made;
            auto focused = FocusDocument(J, site, cLarge, seen.Focused);
            co_await focused;
            seen.Refilled = journey::FillDiskToTheLastByte(disk);
            auto refused = SaveRefused(J, site, saved, seen.SaveTitle, seen.SaveSaid);
            co_await refused;
            for (const QFileInfo& f : QDir(disk).entryInfoList({QStringLiteral("snimek*")}, QDir::Files))
                seen.Left << f.fileName() + QLatin1Char(' ') + QString::number(f.size());
            // The large picture given to his store on the disk, whose room
            // opens the store but does not hold the picture.
            seen.Refilled = seen.Refilled && journey::FillDisk(disk, 8 * 1024 * 1024);
            auto exported = ExportToLocalStore(J, site, disk + QStringLiteral("/kopie.nx3"), seen.Export);
            co_await exported;
            seen.RowsAfterExport = GridRows(site);
            QFile::remove(filler);
            auto crossed = documentsteps::RunCrossTest(J, site, {QStringLiteral("UseDocCorrect")}, seen.Offered,
                                                       seen.Cross);
            co_await crossed;
        }
        bool browserClosed = false;
        auto ended = documentsteps::CloseBrowserAndProgram(J, shown, browserClosed);
        co_await ended;
    });
    configRefusals.stop();
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(seen.Filled) << "the disk could not be filled";
    EXPECT_TRUE(seen.Refilled);
    for (const QString& said : seen.ConfigRefused)
        EXPECT_TRUE(said.contains(cNoRoom) && said.contains(QStringLiteral("Nastavení uložené dříve zůstává beze změny.")))
            << said.toStdString();
    EXPECT_TRUE(seen.Focused);
    // The large picture does not go onto the full disk: said with the cause,
    // and every photograph before it kept.
    const std::string full = seen.Full.join(QStringLiteral(" | ")).toStdString();
    const QStringList failed = seen.Full.filter(QStringLiteral("Chyba při zápisu"));
    ASSERT_EQ(failed.size(), 1) << full;
    EXPECT_TRUE(failed.first().contains(cLarge)) << full;
    EXPECT_TRUE(failed.first().contains(cNoRoom)) << full;
    EXPECT_EQ(seen.Full.filter(QStringLiteral("Uloženo: 300 dokumentů")).size(), 1) << full;
    EXPECT_EQ(seen.Full.filter(QStringLiteral("Nalezeno chyb: 1")).size(), 1) << full;
    // With room again only the large picture is new.
    const std::string again = seen.Again.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(seen.Again.filter(QStringLiteral("Přidán dokumnet")).size(), 1) << again;
    EXPECT_EQ(seen.Again.filter(QStringLiteral("Uloženo: 1 dokumentů")).size(), 1) << again;
    EXPECT_EQ(seen.Rows, cPhotographs + 1);
    // The save onto the full disk says why and leaves no file behind.
    EXPECT_EQ(seen.SaveTitle, QStringLiteral("Uložit dokument ") + cLarge);
    EXPECT_TRUE(seen.SaveSaid.contains(QStringLiteral("Chyba při ukládání dokumentu"))) << seen.SaveSaid.toStdString();
    EXPECT_TRUE(seen.SaveSaid.contains(cNoRoom)) << seen.SaveSaid.toStdString();
    EXPECT_TRUE(seen.Left.isEmpty()) << seen.Left.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(seen.FirstExport.isEmpty()) << seen.FirstExport.join(QStringLiteral(" | ")).toStdString();
    // The export onto the full disk says why; the picture stays here.
    const QString exported = seen.Export.join(QStringLiteral(" | "));
    EXPECT_TRUE(exported.contains(QStringLiteral("Export dokumentů do ")) && exported.contains(cNoRoom) &&
                exported.contains(QStringLiteral("Dokumenty v tomto úložišti zůstaly, jak byly.")))
        << exported.toStdString();
    EXPECT_EQ(seen.RowsAfterExport, cPhotographs + 1);
    EXPECT_EQ(seen.Cross.filter(QStringLiteral("Nenalezena žádná chyba")).size(), 1)
        << seen.Cross.join(u'|').toStdString();
}

TEST(DocumentFaultsJourney, TheDiskFullUnderTheImportAndTheSaveIsSaidAndKeepsWhatWasStored)
{
    journey::RunOnASmallDisk(cDiskTest);
}

} // namespace documentfaultsjourney
