// A surveyor groups and deletes the lines of a map window, few and many.
// The lines come in through the program's own Shapefile import into a file
// of his own; "Výběr → Vybrat vše" takes them, "Seskupit do skupiny" makes
// one group of them, "Úpravy → Zpět" takes it back and "Znovu" makes it
// again; "Rozpustit vybrané skupiny" gives the lines back as they were, and
// "Vymazat" deletes them. Each step ends with every line whole where the
// grid put it, in the group or outside it, and the log holds no ERR or WRN.
#include "journeys/DiskFullSteps.h"
#include "journeys/EditSteps.h"
#include "journeys/Journey.h"
#include "journeys/LayerDisplayRows.h"
#include "journeys/PoliceFiles.h"
#include "journeys/ShapefileSteps.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"
#include "support/StoreFile.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>

namespace groupanddeletejourney {

using journey::TJourney;
using journey::TScript;

const QString cAdminPassword = QStringLiteral("Spravce-Heslo-2026");
const QString cFile = QStringLiteral("LINIE");
constexpr int cLongRunMs = 300000;

// How the active file holds the grid's lines now: separate and whole at
// their place, whole members of groups (Groups of them), and anything else.
struct TStored
{
    int Lines = 0;
    int Groups = 0;
    int Members = 0;
    int Other = 0;
    bool operator==(const TStored&) const = default;
};

void PrintTo(const TStored& S, std::ostream* Os)
{
    *Os << S.Lines << " lines, " << S.Groups << " groups of " << S.Members << " lines, " << S.Other << " else";
}

// A line of the grid, whole (5 m upwards from a point of the grid).
bool GridLine(const IGrfObjectPtr& O)
{
    const auto line = std::dynamic_pointer_cast<IObjLine>(O);
    if (!line || line->GetElementCount() != 1 || line->GetCoordCount(0) != 2)
        return false;
    const TMapCoordF a = line->GetCoord(0, 0), b = line->GetCoord(0, 1);
    const auto onGrid = [](double V, double Origin) {
        const double r = std::fmod(V - Origin, 10);
        return std::abs(r) < 0.01 || std::abs(std::abs(r) - 10) < 0.01;
    };
    return std::abs(b.Y - a.Y - 5) < 0.01 && std::abs(b.X - a.X) < 0.01 && onGrid(a.Y, journey::cGridY) &&
           onGrid(a.X, journey::cGridX);
}

TStored Stored()
{
    TStored out;
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr;
    if (!file)
        return {-1, -1, -1, -1};
    file->ReadObjects(pmNone, QString(), [&out](const IGrfObjectPtr& O) {
        if (const auto group = std::dynamic_pointer_cast<IObjGroup>(O)) {
            ++out.Groups;
            for (const IGrfObjectPtr& M : group->GetObjects())
                if (GridLine(M))
                    ++out.Members;
                else
                    ++out.Other;
        } else if (GridLine(O))
            ++out.Lines;
        else
            ++out.Other;
    });
    return out;
}

// What a command said on its way, and the file as it left it.
struct TRun
{
    QStringList Said;
    TStored After;
};

const QStringList cGroup{QStringLiteral("Objekt"), QStringLiteral("Seskupit do skupiny")};
const QStringList cUngroup{QStringLiteral("Objekt"), QStringLiteral("Rozpustit vybrané skupiny")};
const QStringList cDelete{QStringLiteral("Úpravy"), QStringLiteral("Vymazat")};

// The question or message Box answered as a person who goes on: "Ano"
// where it asks, else confirmed.
void AnswerYes(TJourney& J, QWidget* Box)
{
    if (TJourney::Control(Box, QStringLiteral("Ano")))
        J.Click(Box, QStringLiteral("Ano"));
    else
        J.Key(Box, Qt::Key_Return);
}

// The command at Path chosen; each question it asks answered "Ano", each
// message confirmed, each progress window that waits for its reader read
// and closed, all noted in Seen.Said; ends once the program is idle again
// after at least one question, then reads the file.
TScript RunCommand(TJourney& J, QStringList Path, TRun& Seen)
{
    J.ChooseMenu(Path);
    bool asked = false;
    for (;;) {
        QElapsedTimer idle;
        auto settled = J.Until(QStringLiteral("the command's end, its messages or a box"), [&]() -> QWidget* {
            if (TMultiProgressDlg* progress = journey::EndedProgressWindow())
                return progress;
            QWidget* front = QApplication::activeModalWidget();
            if (front && !TJourney::MessageText(front).isEmpty())
                return front;
            if (!asked || front || journey::RunningProgress()) {
                idle.invalidate();
                return nullptr;
            }
            if (!idle.isValid())
                idle.start();
            return idle.elapsed() >= 500 ? TJourney::MainWindow() : nullptr;
        }, cLongRunMs);
        QWidget* shown = co_await settled;
        if (shown == TJourney::MainWindow())
            break;
        if (auto* progress = qobject_cast<TMultiProgressDlg*>(shown)) {
            for (int i = 0; i < progress->MessageCount(); ++i)
                Seen.Said << progress->MessageText(i);
            J.Click(progress->sbtClose);
        } else {
            Seen.Said << TJourney::MessageText(shown);
            asked = true;
            AnswerYes(J, shown);
        }
        auto closed = J.UntilTrue(QStringLiteral("the box closed"),
                                  [box = QPointer<QWidget>(shown)] { return !box || !box->isVisible(); }, cLongRunMs);
        co_await closed;
    }
    Seen.After = Stored();
}

// "Úpravy → Zpět …" or "Znovu …" (Caption) as it reads now, run by RunCommand.
TScript StepBack(TJourney& J, QString Caption, TRun& Seen)
{
    auto named = J.UntilTrue(QStringLiteral("the item „") + Caption + QStringLiteral("“ offered"), [Caption] {
        const QAction* a = journey::EditMenuItem(Caption);
        return a && a->isEnabled();
    });
    co_await named;
    const QString item = TJourney::Plain(journey::EditMenuItem(Caption)->text());
    auto run = RunCommand(J, {QStringLiteral("Úpravy"), item}, Seen);
    co_await run;
}

// Every line of the file selected.
TScript SelectAll(TJourney& J, int Count)
{
    J.ChooseMenu({QStringLiteral("Výběr"), QStringLiteral("Vybrat vše")});
    auto selected = J.UntilTrue(QStringLiteral("every object selected"),
                                [Count] { return GrfLayer()->SelectCount() == Count; }, cLongRunMs);
    co_await selected;
}

// The first login, a graphic file of his own with its level 100, the grid's
// lines imported from Shp into it, the window on them in the selection mode.
TScript FileOfLines(TJourney& J, QString Shp, QString& Imported)
{
    auto mapUp = journey::FirstLogIn(J, cAdminPassword);
    co_await mapUp;
    auto created = journey::CreateGraphicFile(J, cFile);
    co_await created;
    auto levelAdded = journey::AddLevelByHand(J, 100, QStringLiteral("Místní data\\Linie"));
    co_await levelAdded;
    // The group is made in the active level: his own.
    auto chosen = journey::ChooseLevelAndKind(J, cFile, QStringLiteral("Místní data"), 100, QStringLiteral("Linie"), 2);
    co_await chosen;
    auto selecting = journey::ChooseSelectionMode(J);
    co_await selecting;
    auto read = journey::ImportShapefile(J, Shp, &Imported);
    co_await read;
    auto zoomed = journey::ZoomInAt(J, journey::GridLineStart(0), 10000);
    co_await zoomed;
    auto selectingAgain = journey::ChooseSelectionMode(J);
    co_await selectingAgain;
}

// What the runs over every line of the file met.
struct TRuns
{
    TRun Group, Undo, Redo, Ungroup, Erase;
};

// Every one of the Count lines selected and grouped (Kept of them held out
// of the group), with TakeBack the group taken back and made again, the
// group dissolved, every line deleted; then the program ended.
TScript GroupDissolveAndDelete(TJourney& J, int Count, int Kept, bool TakeBack, TRuns& Seen)
{
    auto all = SelectAll(J, Count);
    co_await all;
    auto grouped = RunCommand(J, cGroup, Seen.Group);
    co_await grouped;
    if (TakeBack) {
        auto back = StepBack(J, QStringLiteral("Zpět"), Seen.Undo);
        co_await back;
        auto again = StepBack(J, QStringLiteral("Znovu"), Seen.Redo);
        co_await again;
    }
    auto theGroup = SelectAll(J, 1 + Kept);
    co_await theGroup;
    auto dissolved = RunCommand(J, cUngroup, Seen.Ungroup);
    co_await dissolved;
    auto allAgain = SelectAll(J, Count);
    co_await allAgain;
    auto deleted = RunCommand(J, cDelete, Seen.Erase);
    co_await deleted;
    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
}

struct TSize
{
    const char* Name;
    int Lines;
};

void PrintTo(const TSize& S, std::ostream* Os)
{
    *Os << S.Name;
}

class GroupedTakenBackAndDeleted : public testing::TestWithParam<TSize>
{
};

TEST_P(GroupedTakenBackAndDeleted, EachStepKeepsEveryLineWhole)
{
    const int n = GetParam().Lines;
    TJourney j;
    QString error;
    const QString folder = journey::FolderWithGridLines(j, n, error);
    ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
    QString imported;
    TStored before;
    TRuns seen;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto ready = FileOfLines(J, folder + QStringLiteral("/linie.shp"), imported);
        co_await ready;
        before = Stored();
        auto runs = GroupDissolveAndDelete(J, n, 0, true, seen);
        co_await runs;
    });
    EXPECT_EQ(code, 0);
    const auto said = [](const TRun& R) { return R.Said.mid(0, 6).join(QStringLiteral(" | ")).toStdString(); };
    EXPECT_TRUE(imported.startsWith(QStringLiteral("Import úspěšně dokončen."))) << imported.toStdString();
    EXPECT_EQ(before, (TStored{n, 0, 0, 0}));
    EXPECT_EQ(seen.Group.After, (TStored{0, 1, n, 0})) << said(seen.Group);
    EXPECT_EQ(seen.Undo.After, (TStored{n, 0, 0, 0})) << said(seen.Undo);
    EXPECT_EQ(seen.Redo.After, (TStored{0, 1, n, 0})) << said(seen.Redo);
    EXPECT_EQ(seen.Ungroup.After, (TStored{n, 0, 0, 0})) << said(seen.Ungroup);
    EXPECT_EQ(seen.Erase.After, (TStored{0, 0, 0, 0})) << said(seen.Erase);
}

INSTANTIATE_TEST_SUITE_P(GroupAndDeleteJourney, GroupedTakenBackAndDeleted,
                         testing::Values(TSize{"Few", 3}, TSize{"Many", 20000}),
                         [](const testing::TestParamInfo<TSize>& Info) { return std::string(Info.param.Name); });

// ---- killed in the middle of grouping or deleting many

const char* const cFolderVariable = "KARBO_JOURNEY_GROUP_DELETE_FOLDER";
// Where the journey kills it: in "Grouping" or in "Deleting".
const char* const cKillInVariable = "KARBO_JOURNEY_GROUP_DELETE_KILL_IN";
const char* const cKilledTest = "GroupAndDeleteJourney.DISABLED_TheProgramKilledInTheMiddleOfACommand";
constexpr int cMany = 20000;

struct TKilledIn
{
    const char* Name;
    QStringList Command;
    // The caption of the progress level inside whose run the kill comes.
    const char* Progress;
};

void PrintTo(const TKilledIn& K, std::ostream* Os)
{
    *Os << K.Name;
}

// Ungrouping runs on the group of every line, made before it; its progress
// bears the group's own name ("Skupina …").
const TKilledIn cKilledIn[] = {{"Grouping", cGroup, "Vytváření skupiny"},
                               {"Ungrouping", cUngroup, "Skupina"},
                               {"Deleting", cDelete, "Vymazat objekty"}};

using journey::UndoOffer;

// The killed program: his file of the grid's lines imported, every line
// selected (and grouped, for the ungrouping) and the command started; past the middle of its run the program
// holds still until the journey kills it.
TEST(GroupAndDeleteJourney, DISABLED_TheProgramKilledInTheMiddleOfACommand)
{
    const QString folder = qEnvironmentVariable(cFolderVariable);
    ASSERT_FALSE(folder.isEmpty()) << "run by the journey that kills it, which names " << cFolderVariable;
    const TKilledIn* killIn = nullptr;
    for (const TKilledIn& k : cKilledIn)
        if (qEnvironmentVariable(cKillInVariable) == QLatin1String(k.Name))
            killIn = &k;
    ASSERT_TRUE(killIn) << qPrintable(qEnvironmentVariable(cKillInVariable));
    TJourney j;
    ASSERT_TRUE(journey::SameProgramAs(j, folder));
    j.Run([&](TJourney& J) -> TScript {
        QString imported;
        auto ready = FileOfLines(J, folder + QStringLiteral("/linie.shp"), imported);
        co_await ready;
        // The import's step stored, as the next start offers it back.
        auto stored = J.Pause(1500);
        co_await stored;
        auto all = SelectAll(J, cMany);
        co_await all;
        if (killIn->Command == cUngroup) {
            TRun grouped;
            auto made = RunCommand(J, cGroup, grouped);
            co_await made;
            auto theGroup = SelectAll(J, 1);
            co_await theGroup;
        }
        journey::MarkReached(folder, QStringLiteral("before"), UndoOffer());
        J.ChooseMenu(killIn->Command);
        auto asked = J.Until(QStringLiteral("the command's question"), [] {
            QWidget* front = QApplication::activeModalWidget();
            return TJourney::MessageText(front).isEmpty() ? nullptr : front;
        });
        QWidget* question = co_await asked;
        AnswerYes(J, question);
        const QString progress = QString::fromUtf8(killIn->Progress);
        bool runSeen = false;
        QStringList seen;
        auto struck = J.UntilTrue(QStringLiteral("the middle of the run"), [&] {
            // Past its middle (a deletion's first groups are stored by then).
            if (!journey::InTheMiddle(progress, 0.5)) {
                // A run that ended before its middle was seen ends the wait.
                if (const TMultiProgressDlg* running = journey::RunningProgress()) {
                    runSeen = true;
                    const TProgressStack& levels = running->Levels();
                    for (int i = 0; i < levels.Depth(); ++i)
                        if (!seen.contains(levels.Level(i).Caption))
                            seen << levels.Level(i).Caption;
                    return false;
                }
                if (runSeen)
                    journey::MarkReached(folder, QStringLiteral("missed"), seen.join(QStringLiteral(" | ")));
                return runSeen;
            }
            journey::MarkReached(folder, QStringLiteral("struck"));
            // Held here, inside the run, until the kill comes.
            QElapsedTimer held;
            held.start();
            while (held.elapsed() < 120000)
                QThread::msleep(20);
            return true;
        }, cLongRunMs);
        co_await struck;
        journey::MarkReached(folder, QStringLiteral("ended"));
    });
    ADD_FAILURE() << "the program was not killed";
}

class KilledInTheMiddle : public testing::TestWithParam<TKilledIn>
{
};

// Grouping writes the group and takes its members out in one transaction,
// and so does ungrouping with the members of a group: killed in its middle
// either leaves every line as it was. Deleting commits its
// lines in groups as it goes: killed in its middle it leaves some lines
// gone and the others whole where they were. Either way the next start
// logs in at once, holds no lock of the run and runs the command again to
// its end; "Zpět" offers the last step that ended before it.
TEST_P(KilledInTheMiddle, TheNextStartFindsEachLineBeforeOrAfterAndRunsTheCommandAgain)
{
    const TKilledIn& killIn = GetParam();
    TJourney j;
    QString error;
    const QString folder = journey::FolderWithGridLines(j, cMany, error);
    ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
    QByteArray output;
    // The killed program's environment tells it where it is struck.
    qputenv(cKillInVariable, killIn.Name);
    const bool struck =
        journey::KillSecondProgramAt(cFolderVariable, folder, cKilledTest, QStringLiteral("struck"), output);
    qunsetenv(cKillInVariable);
    ASSERT_TRUE(struck) << journey::ReachedText(folder, QStringLiteral("missed")).right(3000).toStdString() << "\n"
                        << output.right(20000).toStdString();
    ASSERT_FALSE(journey::WasReached(folder, QStringLiteral("ended")));
    EXPECT_EQ(karbo::test::StoreFileIntegrity(folder + QStringLiteral("/data/grf")), QStringLiteral("ok"));

    QStringList login;
    QString undo;
    TStored left;
    TRun again;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto back = journey::LogInWithFileActive(J, QStringLiteral("ADMIN"), cAdminPassword, cFile, login);
        co_await back;
        left = Stored();
        undo = UndoOffer();
        auto zoomed = journey::ZoomInAt(J, journey::GridLineStart(0), 10000);
        co_await zoomed;
        auto selecting = journey::ChooseSelectionMode(J);
        co_await selecting;
        // The same command once more, to its end.
        auto all = SelectAll(J, left.Lines + left.Groups);
        co_await all;
        auto run = RunCommand(J, killIn.Command, again);
        co_await run;
        auto ended = journey::EndThroughTheMenu(J);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(login.isEmpty()) << login.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(left.Other, 0) << testing::PrintToString(left);
    if (killIn.Command == cGroup)
        EXPECT_EQ(left, (TStored{cMany, 0, 0, 0}));
    else if (killIn.Command == cUngroup)
        EXPECT_EQ(left, (TStored{0, 1, cMany, 0}));
    else
        EXPECT_TRUE(left.Groups == 0 && left.Lines > 0 && left.Lines < cMany) << testing::PrintToString(left);
    EXPECT_EQ(undo, journey::ReachedText(folder, QStringLiteral("before")));
    // Run again, it asks its question and says nothing else.
    EXPECT_EQ(again.Said.size(), 1) << again.Said.mid(0, 5).join(QStringLiteral(" | ")).toStdString();
    const TStored done = killIn.Command == cGroup     ? TStored{0, 1, cMany, 0}
                         : killIn.Command == cUngroup ? TStored{cMany, 0, 0, 0}
                                                      : TStored{0, 0, 0, 0};
    EXPECT_EQ(again.After, done);
    EXPECT_EQ(karbo::test::StoreFileIntegrity(folder + QStringLiteral("/data/grf")), QStringLiteral("ok"));
}

INSTANTIATE_TEST_SUITE_P(GroupAndDeleteJourney, KilledInTheMiddle, testing::ValuesIn(cKilledIn),
                         [](const testing::TestParamInfo<TKilledIn>& Info) { return std::string(Info.param.Name); });

// ---- a line of the selection held by its locker

// One line of the grid locked by him for a reason of his ("Objekt →
// Zamknout objekty"), his own locks no longer ignored ("Ignorovat vlastní
// zámky" switched off), then every line selected and grouped, the group
// dissolved and every line deleted: each run leaves the held line as it is
// and names it with its holder and the reason; the others are grouped,
// dissolved and deleted.
TEST(GroupAndDeleteJourney, AHeldLineIsNamedWithItsHolderAndLeftAsItIsTheOthersAreGroupedAndDeleted)
{
    constexpr int n = 50;
    TJourney j;
    QString error;
    const QString folder = journey::FolderWithGridLines(j, n, error);
    ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
    QString imported;
    TRuns seen;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto ready = FileOfLines(J, folder + QStringLiteral("/linie.shp"), imported);
        co_await ready;
        const TMapCoordF held(journey::GridLineStart(0).Y + 2.5, journey::GridLineStart(0).X);
        auto closer = journey::ZoomInAt(J, held, 500);
        co_await closer;
        auto lockChosen = journey::SelectAndChoose(J, held, QStringLiteral("Zamknout objekty"));
        co_await lockChosen;
        auto askShown = J.Window(QStringLiteral("Zamknout objekt"));
        QWidget* ask = co_await askShown;
        J.Type(ask, QStringLiteral("Edi0"), QStringLiteral("měření provozu"));
        J.Click(ask, QStringLiteral("OK"));
        auto askGone = J.Gone(QStringLiteral("Zamknout objekt"));
        co_await askGone;
        // His own locks stand in his way too, as a colleague's would.
        auto ownLocks = journey::SwitchConfigurationCheck(
            J, {QStringLiteral("Mapové vrstvy"), QStringLiteral("Aplikační soubory")},
            QStringLiteral("Ignorovat vlastní zámky"), false);
        co_await ownLocks;
        auto selecting = journey::ChooseSelectionMode(J);
        co_await selecting;
        auto runs = GroupDissolveAndDelete(J, n, 1, false, seen);
        co_await runs;
    });
    EXPECT_EQ(code, 0);
    const auto said = [](const TRun& R) { return R.Said.join(QStringLiteral(" | ")).toStdString(); };
    const auto namesTheHolder = [](const TRun& R) {
        return !R.Said.filter(QStringLiteral("uzamčeno uživatelem Správce")).filter(QStringLiteral("měření provozu"))
                    .isEmpty();
    };
    EXPECT_EQ(seen.Group.After, (TStored{1, 1, n - 1, 0})) << said(seen.Group);
    EXPECT_TRUE(namesTheHolder(seen.Group)) << said(seen.Group);
    EXPECT_EQ(seen.Ungroup.After, (TStored{n, 0, 0, 0})) << said(seen.Ungroup);
    EXPECT_EQ(seen.Erase.After, (TStored{1, 0, 0, 0})) << said(seen.Erase);
    EXPECT_TRUE(namesTheHolder(seen.Erase)) << said(seen.Erase);
}

// ---- the disk full under the group's and the deletion's save

const char* const cFullDiskTest = "GroupAndDeleteJourney.DISABLED_GroupedAndDeletedOntoAFullDisk";
constexpr int cLines = 3000;
// Room left on the disk for the save: far below what the lines take.
constexpr qint64 cSaveRoom = 64 * 1024;

struct TFullDiskRuns
{
    TStored Before;
    TRun GroupFull, Group, Ungroup, DeleteFull, Delete;
    QString UndoBefore, UndoAfterFull;
    bool Filled = false;
};

// The program on the small disk: his file of the lines; every line grouped
// with the disk filled by another file, then with room; the group
// dissolved; every line deleted with the disk filled, then with room.
TEST(GroupAndDeleteJourney, DISABLED_GroupedAndDeletedOntoAFullDisk)
{
    TJourney j;
    const QString disk = journey::DataOnASmallDisk(j, QStringLiteral("size=256m,mode=0700"));
    ASSERT_FALSE(disk.isEmpty()) << "the small disk could not be mounted (the case runs in a namespace that "
                                 << journey::cDiskVariable << " names)";
    const QString data = j.File(QStringLiteral("vstup"));
    ASSERT_TRUE(QDir().mkpath(data));
    QString error;
    ASSERT_TRUE(journey::MakeShapefile(data, QStringLiteral("linie"), journey::GridLines(cLines), error))
        << error.toStdString();
    j.ExpectInLog(QStringLiteral("disk je plný"));
    QString imported;
    TFullDiskRuns r;
    const QString other = disk + QStringLiteral("/zaloha-fotografii.bin");
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto ready = FileOfLines(J, data + QStringLiteral("/linie.shp"), imported);
        co_await ready;
        r.Before = Stored();
        auto all = SelectAll(J, cLines);
        co_await all;
        r.UndoBefore = UndoOffer();
        r.Filled = journey::FillDisk(disk, cSaveRoom);
        auto groupedFull = RunCommand(J, cGroup, r.GroupFull);
        co_await groupedFull;
        r.UndoAfterFull = UndoOffer();
        QFile::remove(other);
        auto allAgain = SelectAll(J, cLines);
        co_await allAgain;
        auto grouped = RunCommand(J, cGroup, r.Group);
        co_await grouped;
        auto theGroup = SelectAll(J, 1);
        co_await theGroup;
        auto dissolved = RunCommand(J, cUngroup, r.Ungroup);
        co_await dissolved;
        auto allLines = SelectAll(J, cLines);
        co_await allLines;
        // The deletion gives its pages back as it goes: the disk to its last byte.
        r.Filled = journey::FillDiskToTheLastByte(disk) && r.Filled;
        auto deletedFull = RunCommand(J, cDelete, r.DeleteFull);
        co_await deletedFull;
        QFile::remove(other);
        if (r.DeleteFull.After.Lines > 0) {
            auto allLeft = SelectAll(J, r.DeleteFull.After.Lines);
            co_await allLeft;
            auto deleted = RunCommand(J, cDelete, r.Delete);
            co_await deleted;
        } else {
            r.Delete.After = Stored();
        }
        auto ended = journey::EndThroughTheMenu(J);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(r.Filled) << "the disk could not be filled";
    const auto said = [](const TRun& R) { return R.Said.mid(0, 6).join(QStringLiteral(" | ")).toStdString(); };
    EXPECT_EQ(r.Before, (TStored{cLines, 0, 0, 0}));
    // The full disk: nothing of the group stored, said once with its cause
    // and what was kept.
    EXPECT_EQ(r.GroupFull.After, (TStored{cLines, 0, 0, 0})) << said(r.GroupFull);
    // (Its identifier's numbering or its own save is refused, as the room
    // left runs out.)
    const QStringList groupTold = r.GroupFull.Said.filter(QStringLiteral("Skupina"));
    ASSERT_EQ(groupTold.size(), 1) << said(r.GroupFull);
    EXPECT_TRUE(groupTold[0].contains(QStringLiteral("disk je plný"))) << groupTold[0].toStdString();
    EXPECT_TRUE(groupTold[0].contains(QStringLiteral("Nic z této změny nebylo uloženo, objekty zůstávají, jak byly "
                                                     "uloženy dříve (počet: %1).")
                                          .arg(cLines)) ||
                groupTold[0].contains(QStringLiteral("Skupina nebyla vytvořena, objekty zůstávají beze změny.")))
        << groupTold[0].toStdString();
    // Nothing of the failed group to take back.
    EXPECT_EQ(r.UndoAfterFull, r.UndoBefore);
    // With room the same group is stored, and dissolved.
    EXPECT_EQ(r.Group.After, (TStored{0, 1, cLines, 0})) << said(r.Group);
    EXPECT_EQ(r.Group.Said.size(), 1) << said(r.Group);
    EXPECT_EQ(r.Ungroup.After, (TStored{cLines, 0, 0, 0})) << said(r.Ungroup);
    // The deletion on the full disk: each line whole, gone or where it was;
    // those kept are said once with the cause. (A deletion gives pages back
    // as it goes, and mostly gets through.)
    EXPECT_EQ(r.DeleteFull.After.Other, 0) << said(r.DeleteFull);
    EXPECT_EQ(r.DeleteFull.After.Groups, 0) << said(r.DeleteFull);
    if (r.DeleteFull.After.Lines > 0) {
        const QStringList deleteTold = r.DeleteFull.Said.filter(QStringLiteral("Zápis do databáze se nezdařil"));
        ASSERT_EQ(deleteTold.size(), 1) << said(r.DeleteFull);
        EXPECT_TRUE(deleteTold[0].contains(QStringLiteral("disk je plný"))) << deleteTold[0].toStdString();
        EXPECT_TRUE(deleteTold[0].contains(QStringLiteral("(počet: %1)").arg(r.DeleteFull.After.Lines)))
            << deleteTold[0].toStdString();
        EXPECT_EQ(r.Delete.Said.size(), 1) << said(r.Delete);
    }
    EXPECT_EQ(r.Delete.After, (TStored{0, 0, 0, 0})) << said(r.Delete);
}

TEST(GroupAndDeleteJourney, GroupedAndDeletedOntoAFullDiskIsSaidKeepsEachLineWholeAndWithRoomIsStored)
{
    journey::RunOnASmallDisk(cFullDiskTest);
}

} // namespace groupanddeletejourney
