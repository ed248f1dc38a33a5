// A surveyor's edits of a map when things fail. The program dies (kill -9)
// while a line is in its graphic edit, a vertex dragged and not yet saved:
// the next start on the same data folder, runtime folder and settings logs
// in at once and asks nothing, the store is whole and holds the line as it
// was last saved, "Úpravy → Zpět" offers no step of the edit that never
// ended, and the line is taken into a graphic edit again at once, by him
// and by another user, whose saves are then stored.
// On a server, one program has the levels dialog of a file open while
// another imports a design file into it, whose levels the import adds to
// the file's level table: the import is refused, naming the holder, and
// nothing of it is written; the dialog's OK keeps its level, and the same
// import once the dialog has closed brings the drawing in with its levels.
// On a server restarted under a line in a user's graphic edit, his program
// tells him that the edit was not stored, and the line is another user's
// to edit at once, as it was saved.
// And the disk fills up under the save of a move of three thousand lines:
// the program says once that the write failed, why, and that nothing of the
// move was stored; every line is whole where it was, and with room again the
// same move is stored whole. So does it under the save of one line's
// graphic edit, the disk filled to its last byte: said once, the line as
// it was saved, nothing of it in the archive; with room, the edit is saved.
#include "journeys/DgnDrawingSteps.h"
#include "journeys/DiskFullSteps.h"
#include "journeys/EditSteps.h"
#include "journeys/Journey.h"
#include "journeys/LayerDisplayRows.h"
#include "journeys/PgTwoPrograms.h"
#include "journeys/PoliceFiles.h"
#include "journeys/ShapefileSteps.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/EditModesIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/display/MapWindow.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "kernel/objects/ObjLine.h"
#include "support/PgCluster.h"
#include "support/StoreFile.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <gtest/gtest.h>

#include <cmath>

namespace editfaultsjourney {

using journey::TJourney;
using journey::TScript;

const char* const cFolderVariable = "KARBO_JOURNEY_EDIT_FAULTS_FOLDER";
const char* const cKilledEditTest = "EditFaultsJourney.DISABLED_TheProgramKilledWithALineInItsGraphicEdit";
const QString cAdminPassword = QStringLiteral("Spravce-Heslo-2026");
const QString cNovakPassword = QStringLiteral("Novak-Heslo-2026");
constexpr int cLongRunMs = 300000;

QString PointText(const TMapCoordF& P)
{
    return QStringLiteral("%1 %2").arg(P.Y, 0, 'f', 3).arg(P.X, 0, 'f', 3);
}

TMapCoordF PointOf(const QString& Text)
{
    const QStringList parts = Text.split(u' ');
    return parts.size() == 2 ? TMapCoordF(parts[0].toDouble(), parts[1].toDouble()) : TMapCoordF();
}

bool WithinAMetre(const TMapCoordF& A, const TMapCoordF& B) { return std::hypot(A.Y - B.Y, A.X - B.X) < 1.0; }

// The line's two ends, drawn across the middle At of the view.
TMapCoordF LineStart(const TMapCoordF& At) { return TMapCoordF(At.Y - 30, At.X); }
TMapCoordF LineEnd(const TMapCoordF& At) { return TMapCoordF(At.Y + 30, At.X); }
// Where an edit drags the line's start to, Offset metres aside.
TMapCoordF Dragged(const TMapCoordF& At, double Offset) { return TMapCoordF(At.Y - 30, At.X + Offset); }

using journey::EditingLine;

// The first vertex of the line in the running edit mode.
TMapCoordF EditedStart()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const auto edit = omd ? std::dynamic_pointer_cast<IOMEdit>(omd->GetRunningMode(omEditLine)) : nullptr;
    const auto line = edit ? std::dynamic_pointer_cast<IObjLine>(edit->GetGrfObject()) : nullptr;
    return line && line->GetElementCount() > 0 && line->GetCoordCount(0) > 0 ? line->GetCoord(0, 0) : TMapCoordF();
}

// The vertices of the lines of level 100 that the active file stores now.
QList<QList<TMapCoordF>> StoredLines()
{
    QList<QList<TMapCoordF>> out;
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr;
    if (!file)
        return out;
    file->ReadObjects(pmNone, QString(), [&out](const IGrfObjectPtr& O) {
        const auto line = std::dynamic_pointer_cast<IObjLine>(O);
        if (!line || O->GetIdt().Level != 100 || line->GetElementCount() != 1)
            return;
        QList<TMapCoordF> points;
        for (int i = 0; i < line->GetCoordCount(0); ++i)
            points << line->GetCoord(0, i);
        out << points;
    });
    return out;
}

// Lines, as stored, are one line from From to To (the clicks of a person
// land on the window's pixels).
bool OneLine(const QList<QList<TMapCoordF>>& Lines, const TMapCoordF& From, const TMapCoordF& To)
{
    return Lines.size() == 1 && Lines[0].size() == 2 && WithinAMetre(Lines[0][0], From) && WithinAMetre(Lines[0][1], To);
}

std::string LinesText(const QList<QList<TMapCoordF>>& Lines)
{
    QStringList out;
    for (const QList<TMapCoordF>& line : Lines) {
        QStringList points;
        for (const TMapCoordF& p : line)
            points << PointText(p);
        out << points.join(QStringLiteral(" - "));
    }
    return out.join(QStringLiteral(" | ")).toStdString();
}

using journey::UndoOffer;

// The line at At taken into "Objekt → Grafická editace"; Refusal gets the
// message shown instead of the edit mode.
TScript TakeIntoEdit(TJourney& J, TMapCoordF At, QString& Refusal)
{
    auto chosen = journey::SelectAndChoose(J, At, QStringLiteral("Grafická editace"));
    co_await chosen;
    auto answered = J.Until(QStringLiteral("the line's edit mode, or a message"), []() -> QWidget* {
        if (EditingLine())
            return TJourney::MainWindow();
        QWidget* front = QApplication::activeModalWidget();
        return TJourney::MessageText(front).isEmpty() ? nullptr : front;
    });
    QWidget* front = co_await answered;
    if (front != TJourney::MainWindow()) {
        Refusal = TJourney::MessageText(front);
        J.Key(front, Qt::Key_Return);
        auto closed = J.UntilTrue(QStringLiteral("the message closed"),
                                  [box = QPointer<QWidget>(front)] { return !box || !box->isVisible(); });
        co_await closed;
    }
}

// The line's start dragged from From to To in the running edit mode.
TScript DragTheStart(TJourney& J, TMapCoordF From, TMapCoordF To)
{
    J.MapDrag(From, To);
    auto dragged = J.UntilTrue(QStringLiteral("the line's start dragged"), [To] { return WithinAMetre(EditedStart(), To); });
    co_await dragged;
}

// What a user's edit of the line met: the line as stored when he found it,
// the refusal of his edit, what his program told him as it ended, and the
// line as stored then.
struct TLineEdit
{
    QList<QList<TMapCoordF>> Stored;
    QString Refusal;
    QStringList Told;
    QList<QList<TMapCoordF>> Saved;
};

// The level "100 Linie" in the layer display, the line read as stored, the
// view zoomed in at At, the line (its middle Middle) taken into the graphic
// edit, its start dragged From To; with End the edit ended and the line
// read again.
TScript FindAndEditTheLine(TJourney& J, TMapCoordF At, TMapCoordF Middle, TMapCoordF From, TMapCoordF To,
                           TLineEdit& Seen, bool End = true)
{
    auto shown = J.UntilTrue(QStringLiteral("the level 100 Linie in the layer display"), [] {
        return journey::TreeRow(journey::DisplayTree(), QStringLiteral("100 Linie")) != nullptr;
    });
    co_await shown;
    Seen.Stored = StoredLines();
    auto zoomed = journey::ZoomInAt(J, At, 10000);
    co_await zoomed;
    auto taken = TakeIntoEdit(J, Middle, Seen.Refusal);
    co_await taken;
    if (!Seen.Refusal.isEmpty())
        co_return;
    auto moved = DragTheStart(J, From, To);
    co_await moved;
    if (!End)
        co_return;
    auto ended = journey::EndTheLineEdit(J, Seen.Told);
    co_await ended;
    Seen.Saved = StoredLines();
}

using journey::SameProgramAs;

// The killed program: the administrator's first login, in which he adds
// NOVAK, a line of a level of his own in the application's file drawn by
// hand and saved, then taken into his graphic edit with its start dragged
// aside; there the program holds still until the journey kills it.
TEST(EditFaultsJourney, DISABLED_TheProgramKilledWithALineInItsGraphicEdit)
{
    const QString folder = qEnvironmentVariable(cFolderVariable);
    ASSERT_FALSE(folder.isEmpty()) << "run by the journey that kills it, which names " << cFolderVariable;
    TJourney j;
    ASSERT_TRUE(SameProgramAs(j, folder));
    j.Run([&](TJourney& J) -> TScript {
        TMapCoordF at;
        auto drawn = journey::AdministratorAddsNovakAndDrawsALine(J, at);
        co_await drawn;
        journey::MarkReached(folder, QStringLiteral("undo-drawn"), UndoOffer());
        QString refusal;
        auto taken = TakeIntoEdit(J, at, refusal);
        co_await taken;
        EXPECT_EQ(refusal, QString());
        auto moved = DragTheStart(J, LineStart(at), Dragged(at, 15));
        co_await moved;
        // He works on for a while.
        auto working = J.Pause(1500);
        co_await working;
        journey::MarkReached(folder, QStringLiteral("editing"), PointText(at));
        // Held here, the edit in hand, until the kill comes.
        auto killed = J.UntilTrue(QStringLiteral("the kill"), [] { return false; }, 600000);
        co_await killed;
    });
    ADD_FAILURE() << "the program was not killed";
}

TEST(EditFaultsJourney, KilledWithALineInItsGraphicEditTheNextStartHoldsTheSavedLineAndLetsBothUsersEditIt)
{
    TJourney j;
    const QString folder = QFileInfo(j.File(QStringLiteral("karbolinex.asc"))).absolutePath();
    QProcess killed;
    ASSERT_TRUE(journey::StartSecondProgramUntil(killed, cFolderVariable, folder, cKilledEditTest,
                                                 QStringLiteral("editing")))
        << killed.readAll().toStdString();
    killed.kill();
    killed.waitForFinished(10000);
    const TMapCoordF at = PointOf(journey::ReachedText(folder, QStringLiteral("editing")));

    // Read as the killed program left it, before anything else opens it.
    EXPECT_EQ(karbo::test::StoreFileIntegrity(folder + QStringLiteral("/data/grf")), QStringLiteral("ok"));

    // He starts again: in at once, the line as he saved it, no step of the
    // unfinished edit to take back, and the line his to edit.
    QStringList adminLogin;
    QString adminUndo;
    TLineEdit admin;
    int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = journey::LogInAs(J, QStringLiteral("ADMIN"), cAdminPassword, QString());
        co_await loggedIn;
        adminLogin = J.LoginMessages;
        adminUndo = UndoOffer();
        auto edited = FindAndEditTheLine(J, at, at, LineStart(at), Dragged(at, 10), admin);
        co_await edited;
        auto closed = journey::EndThroughTheMenu(J);
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(adminLogin.isEmpty()) << adminLogin.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(OneLine(admin.Stored, LineStart(at), LineEnd(at))) << LinesText(admin.Stored);
    // The last step that ended, the line's creation, as before the edit.
    EXPECT_EQ(adminUndo, journey::ReachedText(folder, QStringLiteral("undo-drawn")));
    EXPECT_TRUE(adminUndo.startsWith(QStringLiteral("Zpět tvorba objektu"))) << adminUndo.toStdString();
    EXPECT_EQ(admin.Refusal, QString());
    EXPECT_TRUE(admin.Told.isEmpty()) << admin.Told.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(OneLine(admin.Saved, Dragged(at, 10), LineEnd(at))) << LinesText(admin.Saved);

    // Another user of the installation after him: the line his to edit too.
    TLineEdit novak;
    code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = journey::LogInAs(J, QStringLiteral("NOVAK"), QString(), cNovakPassword);
        co_await loggedIn;
        // The middle of the line as he saved it.
        auto edited = FindAndEditTheLine(J, at, TMapCoordF(at.Y, at.X + 5), Dragged(at, 10), Dragged(at, 20), novak);
        co_await edited;
        auto closed = journey::EndThroughTheMenu(J);
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(novak.Refusal, QString());
    EXPECT_TRUE(novak.Told.isEmpty()) << novak.Told.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(OneLine(novak.Saved, Dragged(at, 20), LineEnd(at))) << LinesText(novak.Saved);
    EXPECT_EQ(karbo::test::StoreFileIntegrity(folder + QStringLiteral("/data/grf")), QStringLiteral("ok"));
}

// ---- the levels dialog open in one program, an import in another

const char* const cImportingPeerTest = "EditFaultsJourney.DISABLED_TheSecondProgramImportsADrawingIntoTheFile";
const QString cDrawingFile = QStringLiteral("vykres.dgn");
const QString cFile = QStringLiteral("VYKRES");
const QString cLevelsTitle = QStringLiteral("Správce grafických vrstev");
constexpr int cPeerPatienceMs = 120000;

journey::TWait OtherReached(TJourney& J, const QString& Folder, const QString& Step)
{
    return J.UntilTrue(QStringLiteral("the other program at the step \"%1\"").arg(Step),
                       [Folder, Step] { return journey::WasReached(Folder, Step); }, cPeerPatienceMs);
}

// The levels of Numbers that the active file's level table holds now, and
// the levels of its objects.
QString StoredLevels(const QList<uint16_t>& Numbers)
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr;
    if (!file)
        return QStringLiteral("(no active file)");
    QStringList out;
    const auto levels =
        std::dynamic_pointer_cast<IObjLevels>(file->ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0)));
    for (const uint16_t n : Numbers)
        if (levels && levels->GetLevelExists(n))
            out << QString::number(n);
    QStringList objects;
    file->ReadObjects(pmNone, QString(), [&objects](const IGrfObjectPtr& O) {
        objects << QString::number(O->GetIdt().Level);
    });
    objects.sort();
    return QStringLiteral("levels ") + out.join(u',') + QStringLiteral("; objects on ") + objects.join(u',');
}

// The same user's program on another machine: once the first one has the
// levels dialog open, the drawing imported into the file, then again once
// that dialog has closed.
TEST(EditFaultsJourney, DISABLED_TheSecondProgramImportsADrawingIntoTheFile)
{
    const QString folder = qEnvironmentVariable(journey::cPgPeerFolder);
    ASSERT_FALSE(folder.isEmpty()) << "run by the journey beside it, which names " << journey::cPgPeerFolder;
    TJourney j;
    ASSERT_TRUE(journey::TakeConnectionFile(j, folder));
    // What his log holds goes to the first program's journey, which judges it.
    j.ReadsItsOwnLog();
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = journey::LogInAs(J, QStringLiteral("ADMIN"), cAdminPassword, QString());
        co_await loggedIn;
        auto listed = J.UntilTrue(QStringLiteral("the file in the layer display"),
                                  [] { return journey::TreeRow(journey::DisplayTree(), cFile) != nullptr; });
        co_await listed;
        journey::ClickActivePath({cFile});
        auto active = J.UntilTrue(QStringLiteral("the file active"), [] {
            const ILayerGRFPtr layer = GrfLayer();
            return layer && layer->ActiveTableName().compare(cFile, Qt::CaseInsensitive) == 0;
        });
        co_await active;
        auto selecting = journey::ChooseSelectionMode(J);
        co_await selecting;
        QStringList summary;
        QString offer;
        auto imported = journey::ImportDgnIntoActiveFile(J, folder + u'/' + cDrawingFile, summary, offer);
        co_await imported;
        journey::MarkReached(folder, QStringLiteral("peer-imported"), summary.join(u'\n'));
        auto closed = OtherReached(J, folder, QStringLiteral("levels-saved"));
        co_await closed;
        summary.clear();
        // The refusal stands in the log; the import after it adds nothing there.
        const qsizetype told = J.LogProblems().size();
        auto again = journey::ImportDgnIntoActiveFile(J, folder + u'/' + cDrawingFile, summary, offer);
        co_await again;
        for (const QString& line : J.LogProblems().mid(told))
            summary << QStringLiteral("log: ") + line;
        journey::MarkReached(folder, QStringLiteral("peer-imported-again"), summary.join(u'\n'));
        auto ended = J.CloseProgram();
        co_await ended;
    });
    EXPECT_EQ(code, 0);
}

TEST(EditFaultsJourney, AnImportIntoAFileWhoseLevelsAreOpenInAnotherProgramIsRefusedAndTheLevelsDialogKeepsAll)
{
    KARBO_REQUIRE_PG();
    TJourney j;
    journey::TTwoProgramServer server(j, QStringLiteral("ifedlv"));
    ASSERT_EQ(server.SetupCode, 0);
    const QString& folder = server.Folder;
    QProcess& peer = server.Peer;
    QString error;
    ASSERT_TRUE(journey::WriteDrawing(folder + u'/' + cDrawingFile, error)) << error.toStdString();
    QString levelsAfter;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = journey::FirstLogIn(J, cAdminPassword);
        co_await loggedIn;
        auto created = journey::CreateGraphicFile(J, cFile);
        co_await created;
        auto levelAdded = journey::AddLevelByHand(J, 100, QStringLiteral("Místní data\\Výkres"));
        co_await levelAdded;
        // The file's levels in his dialog, a level added, not yet confirmed.
        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Grafické vrstvy ...")});
        auto shown = J.Window(cLevelsTitle);
        QWidget* levels = co_await shown;
        J.Click(levels, QStringLiteral("InsertLevelBtn"));
        auto asked = J.Window(QStringLiteral("Přidej grafickou vrstvu"));
        QWidget* ask = co_await asked;
        journey::AnswerNewLevel(J, ask, 101, QStringLiteral("Druhá"));
        auto answered = J.Gone(QStringLiteral("Přidej grafickou vrstvu"));
        co_await answered;
        // His program on another machine imports meanwhile.
        journey::StartSecondProgram(peer, cImportingPeerTest);
        auto imported = OtherReached(J, folder, QStringLiteral("peer-imported"));
        co_await imported;
        J.Click(levels, QStringLiteral("OkBtn"));
        auto closed = J.Gone(cLevelsTitle);
        co_await closed;
        journey::MarkReached(folder, QStringLiteral("levels-saved"));
        auto again = OtherReached(J, folder, QStringLiteral("peer-imported-again"));
        co_await again;
        levelsAfter = StoredLevels({5, 7, 100, 101});
        auto peerEnded = J.UntilTrue(QStringLiteral("the other program ended"),
                                     [&peer] { return peer.state() == QProcess::NotRunning; }, cPeerPatienceMs);
        co_await peerEnded;
        auto ended = J.CloseProgram();
        co_await ended;
    });
    const auto [peerCode, peerOutput] = journey::EndPeer(peer);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(peerCode, 0) << peerOutput.right(20000).toStdString();
    // The import while the levels were open: refused whole, the holder named.
    const QString first = journey::ReachedText(folder, QStringLiteral("peer-imported"));
    EXPECT_TRUE(first.contains(QStringLiteral("Import neproběhl, soubor VYKRES zůstal beze změny")) &&
                first.contains(QStringLiteral("uzamčeno uživatelem Správce")))
        << first.toStdString();
    // Once they were confirmed: the drawing in, its log free of others' lines.
    const QString second = journey::ReachedText(folder, QStringLiteral("peer-imported-again"));
    EXPECT_TRUE(second.contains(QStringLiteral("Import úspěšně dokončen.<br>Naimportováno 3 objektů")))
        << second.toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("log: "))) << second.toStdString();
    // Nothing lost: the dialog's level and the drawing's, its three objects.
    EXPECT_EQ(levelsAfter, QStringLiteral("levels 5,7,100,101; objects on 5,5,7"));
}

// ---- the disk full under the save of a move

const char* const cFullDiskTest = "EditFaultsJourney.DISABLED_TheMoveOfManyLinesSavedOntoAFullDisk";
constexpr int cLines = 3000;
using journey::cColumns;
using journey::cGridX;
using journey::cGridY;
using journey::GridLines;
using journey::GridLineStart;
// Room left on the disk for the save: far below what the moved lines take.
constexpr qint64 cSaveRoom = 64 * 1024;

// How the active file's lines of level 100 lie now against the grid: each
// whole (5 m upwards) where the grid put it ("at home"), whole and off the
// grid ("moved": Offsets tells how many shifts, modulo the grid's step,
// they show between them), or else.
struct TLinesState
{
    int Home = 0;
    int Moved = 0;
    int Other = 0;
    int Offsets = 0;
    bool operator==(const TLinesState&) const = default;
};

void PrintTo(const TLinesState& S, std::ostream* Os)
{
    *Os << S.Home << " at home, " << S.Moved << " moved (" << S.Offsets << " offsets), " << S.Other << " else";
}

TLinesState LinesState()
{
    TLinesState out;
    QSet<QPair<int, int>> offsets;
    for (const QList<TMapCoordF>& line : StoredLines()) {
        const bool whole = line.size() == 2 && std::abs(line[1].Y - line[0].Y - 5) < 0.01 &&
                           std::abs(line[1].X - line[0].X) < 0.01;
        if (!whole) {
            ++out.Other;
            continue;
        }
        // The line's offset from the grid, in centimetres of one step.
        const auto offset = [](double V, double Origin) {
            return int(std::lround(std::fmod(std::fmod(V - Origin, 10) + 10, 10) * 100)) % 1000;
        };
        const QPair<int, int> o(offset(line[0].Y, cGridY), offset(line[0].X, cGridX));
        if (o == QPair<int, int>(0, 0)) {
            ++out.Home;
        } else {
            ++out.Moved;
            offsets.insert(o);
        }
    }
    out.Offsets = int(offsets.size());
    return out;
}

struct TMoveSeen
{
    QStringList Said;
    TLinesState After;
};

// Every one of Count lines selected ("Výběr → Vybrat vše"), "Objekt →
// Transformace", the selection dragged From To. Ends with the move in hand.
TScript TakeAllAndDrag(TJourney& J, TMapCoordF From, TMapCoordF To, int Count)
{
    J.ChooseMenu({QStringLiteral("Výběr"), QStringLiteral("Vybrat vše")});
    auto selected = J.UntilTrue(QStringLiteral("every line selected"),
                                [Count] { return GrfLayer()->SelectCount() == Count; }, cLongRunMs);
    co_await selected;
    J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Transformace")});
    auto transforming = J.UntilTrue(QStringLiteral("the transformation mode"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->ActiveMode() == omGrfTran;
    }, cLongRunMs);
    co_await transforming;
    J.MapDrag(From, To);
    auto dragged = J.Pause(300);
    co_await dragged;
}

// TakeAllAndDrag, then "Režimy → Ukončit reřim"; what the save's progress
// and its boxes said goes to Seen, then the lines as stored.
TScript MoveAll(TJourney& J, TMapCoordF From, TMapCoordF To, int Count, TMoveSeen& Seen)
{
    auto taken = TakeAllAndDrag(J, From, To, Count);
    co_await taken;
    auto endMode = journey::EndModeOnceItCan(J);
    co_await endMode;
    for (;;) {
        auto settled = J.Until(QStringLiteral("the save's end, its messages or a box"), []() -> QWidget* {
            if (TMultiProgressDlg* progress = journey::EndedProgressWindow())
                return progress;
            QWidget* front = QApplication::activeModalWidget();
            if (front && !TJourney::MessageText(front).isEmpty())
                return front;
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            return omd && omd->ActiveMode() != omGrfTran && !front && !journey::RunningProgress()
                       ? TJourney::MainWindow()
                       : nullptr;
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
            J.Key(shown, Qt::Key_Return);
        }
        auto closed = J.UntilTrue(QStringLiteral("the message closed"),
                                  [box = QPointer<QWidget>(shown)] { return !box || !box->isVisible(); });
        co_await closed;
    }
    Seen.After = LinesState();
}

// The program on the small disk: a graphic file of its own, the lines
// imported into it, the disk filled by another file, every line moved and
// saved; the other file deleted, the same move again.
TEST(EditFaultsJourney, DISABLED_TheMoveOfManyLinesSavedOntoAFullDisk)
{
    TJourney j;
    const QString disk = journey::DataOnASmallDisk(j, QStringLiteral("size=256m,mode=0700"));
    ASSERT_FALSE(disk.isEmpty()) << "the small disk could not be mounted (the case runs in a namespace that "
                                 << journey::cDiskVariable << " names)";
    const QString data = j.File(QStringLiteral("vstup"));
    ASSERT_TRUE(QDir().mkpath(data));
    QString error;
    ASSERT_TRUE(journey::MakeShapefile(data, QStringLiteral("linie"), GridLines(cLines), error)) << error.toStdString();
    j.ExpectInLog(QStringLiteral("disk je plný"));
    QString imported;
    TLinesState before;
    TMoveSeen full, again;
    qint64 freeBeforeFull = -1;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto mapUp = journey::FirstLogIn(J, cAdminPassword);
        co_await mapUp;
        auto created = journey::CreateGraphicFile(J, QStringLiteral("LINIE"));
        co_await created;
        auto levelAdded = journey::AddLevelByHand(J, 100, QStringLiteral("Místní data\\Linie"));
        co_await levelAdded;
        auto selecting = journey::ChooseSelectionMode(J);
        co_await selecting;
        auto read = journey::ImportShapefile(J, data + QStringLiteral("/linie.shp"), &imported);
        co_await read;
        before = LinesState();
        const TMapCoordF centre(cGridY + 300, cGridX + 250);
        auto zoomed = journey::ZoomInAt(J, centre, 10000);
        co_await zoomed;
        auto selectingAgain = journey::ChooseSelectionMode(J);
        co_await selectingAgain;
        if (!journey::FillDisk(disk, cSaveRoom))
            co_return;
        freeBeforeFull = journey::FreeBytes(disk);
        const TMapCoordF from = GridLineStart(cColumns * 25 + 30);
        const TMapCoordF to(from.Y + 100, from.X + 100);
        auto moved = MoveAll(J, from, to, cLines, full);
        co_await moved;
        // Room again: the other file goes, the same move once more.
        QFile::remove(disk + QStringLiteral("/zaloha-fotografii.bin"));
        auto movedAgain = MoveAll(J, from, to, cLines, again);
        co_await movedAgain;
        auto ended = journey::EndThroughTheMenu(J);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(imported.startsWith(QStringLiteral("Import úspěšně dokončen."))) << imported.toStdString();
    EXPECT_EQ(before, (TLinesState{cLines, 0, 0, 0}));
    ASSERT_GE(freeBeforeFull, 0) << "the disk could not be filled";
    // The full disk: nothing of the move stored, each line whole where it
    // was, and said once with its cause and what was kept.
    EXPECT_EQ(full.After, (TLinesState{cLines, 0, 0, 0}));
    const QStringList told = full.Said.filter(QStringLiteral("Zápis do databáze se nezdařil"));
    ASSERT_EQ(told.size(), 1) << full.Said.mid(0, 5).join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("disk je plný"))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("Nic z této změny nebylo uloženo, objekty zůstávají, jak byly "
                                                "uloženy dříve (počet: %1).")
                                     .arg(cLines)))
        << told[0].toStdString();
    // No line of the program's own workings.
    EXPECT_TRUE(full.Said.filter(QStringLiteral("MemoryBackToMark")).isEmpty())
        << full.Said.filter(QStringLiteral("MemoryBackToMark")).join(u' ').toStdString();
    // With room again the same move is stored whole and says nothing.
    EXPECT_EQ(again.After, (TLinesState{0, cLines, 0, 1}));
    EXPECT_TRUE(again.Said.isEmpty()) << again.Said.mid(0, 5).join(QStringLiteral(" | ")).toStdString();
}

TEST(EditFaultsJourney, TheMoveOfManyLinesSavedOntoAFullDiskIsSaidKeepsEachLineWholeAndWithRoomIsSaved)
{
    journey::RunOnASmallDisk(cFullDiskTest);
}

// ---- the disk full under the save of one line's graphic edit

const char* const cFullDiskEditTest = "EditFaultsJourney.DISABLED_TheLineEditSavedOntoAFullDisk";

// The archive of changes in the store of the data folder Data: the actions
// of the line's graphic edits, and the records of actions that are not
// there; -1 where it cannot be read.
struct TEditArchive
{
    int Edits = -1;
    int Orphans = -1;
    bool operator==(const TEditArchive&) const = default;
};

void PrintTo(const TEditArchive& A, std::ostream* Os)
{
    *Os << A.Edits << " edits, " << A.Orphans << " records of no action";
}

TEditArchive EditArchive(const QString& Data)
{
    const auto count = [&Data](const QString& Sql) {
        bool ok = false;
        const int n = karbo::test::StoreFileRows(Data + QStringLiteral("/grf"), Sql).value(0).toInt(&ok);
        return ok ? n : -1;
    };
    return {count(QStringLiteral("SELECT count(*) FROM Archive_Act WHERE GroupName = 'editace grafiky objektu'")),
            count(QStringLiteral("SELECT count(*) FROM Archive_Db WHERE GroupId NOT IN "
                                 "(SELECT GroupId FROM Archive_Act)"))};
}

// The program on the small disk: the administrator's line drawn and taken
// into his graphic edit, its start dragged aside; meanwhile another file
// fills the disk to its last byte, and he ends the edit. The other file
// deleted, the same edit again.
TEST(EditFaultsJourney, DISABLED_TheLineEditSavedOntoAFullDisk)
{
    TJourney j;
    const QString disk = journey::DataOnASmallDisk(j, QStringLiteral("size=128m,mode=0700"));
    ASSERT_FALSE(disk.isEmpty()) << "the small disk could not be mounted (the case runs in a namespace that "
                                 << journey::cDiskVariable << " names)";
    j.ExpectInLog(QStringLiteral("disk je plný"));
    TMapCoordF at;
    QString undoDrawn, undoFull, undoAgain;
    TLineEdit full, again;
    bool filled = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto drawn = journey::AdministratorAddsNovakAndDrawsALine(J, at);
        co_await drawn;
        undoDrawn = UndoOffer();
        auto taken = FindAndEditTheLine(J, at, at, LineStart(at), Dragged(at, 15), full, false);
        co_await taken;
        if (!full.Refusal.isEmpty())
            co_return;
        // He works on a while; the other file takes the disk to its last
        // byte, and once more after the stores gave back their logs' room.
        filled = journey::FillDiskToTheLastByte(disk);
        auto working = J.Pause(1500);
        co_await working;
        filled = journey::FillDiskToTheLastByte(disk) && filled;
        auto ended = journey::EndTheLineEdit(J, full.Told);
        co_await ended;
        full.Saved = StoredLines();
        undoFull = UndoOffer();
        // Room again: the other file goes, the same edit once more.
        QFile::remove(disk + QStringLiteral("/zaloha-fotografii.bin"));
        auto editedAgain = FindAndEditTheLine(J, at, at, LineStart(at), Dragged(at, 15), again);
        co_await editedAgain;
        undoAgain = UndoOffer();
        auto closed = journey::EndThroughTheMenu(J);
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(filled) << "the disk could not be filled to its last byte";
    EXPECT_EQ(full.Refusal, QString());
    // Said once: the disk is full, the edit not saved, the line as saved;
    // nothing of the archive's writes. (The user's configuration, stored
    // meanwhile on the same disk, may fail and say so by itself.)
    const std::string told = full.Told.join(QStringLiteral(" | ")).toStdString();
    const QStringList line = full.Told.filter(QStringLiteral("Linie"));
    ASSERT_EQ(line.size(), 1) << told;
    EXPECT_TRUE(line[0].contains(QStringLiteral("disk je plný"))) << told;
    EXPECT_TRUE(line[0].contains(QStringLiteral("Úprava nebyla uložena, objekt zůstává, jak byl uložen dříve."))) << told;
    EXPECT_TRUE(full.Told.filter(QStringLiteral("Archive_")).isEmpty()) << told;
    EXPECT_TRUE(OneLine(full.Saved, LineStart(at), LineEnd(at))) << LinesText(full.Saved);
    // Nothing of the failed save to take back.
    EXPECT_EQ(undoFull, undoDrawn);
    // With room again the same edit is saved, silently, and offered back.
    EXPECT_EQ(again.Refusal, QString());
    EXPECT_TRUE(again.Told.isEmpty()) << again.Told.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(OneLine(again.Saved, Dragged(at, 15), LineEnd(at))) << LinesText(again.Saved);
    EXPECT_NE(undoAgain, undoDrawn);
    // The archive holds the saved edit alone, and no record of the other.
    EXPECT_EQ(EditArchive(disk + QStringLiteral("/data")), (TEditArchive{1, 0}));
}

TEST(EditFaultsJourney, TheLineEditSavedOntoAFullDiskIsSaidOnceKeepsTheLineAndWithRoomIsSaved)
{
    journey::RunOnASmallDisk(cFullDiskEditTest);
}

// ---- killed with a move of many lines in hand, or in the middle of its save

const char* const cKilledMoveTest = "EditFaultsJourney.DISABLED_TheProgramKilledWithAMoveOfManyLines";
// Where the journey kills it: "InHand" or "Saving".
const char* const cKillAtVariable = "KARBO_JOURNEY_EDIT_FAULTS_KILL_AT";
// Enough lines that the save runs for a while past its first groups.
constexpr int cManyLines = 20000;

// The move of every line, its start and its end.
TMapCoordF MoveFrom() { return GridLineStart(cColumns * 25 + 30); }
// Off the grid's step, so that a line moved once, twice or not at all is
// told apart.
TMapCoordF MoveTo() { return TMapCoordF(MoveFrom().Y + 103, MoveFrom().X + 107); }

// The killed program: a graphic file of its own with the lines imported,
// every line taken into a move; with the move in hand, or in the middle of
// its save once the move is ended, the program holds still until the
// journey kills it.
TEST(EditFaultsJourney, DISABLED_TheProgramKilledWithAMoveOfManyLines)
{
    const QString folder = qEnvironmentVariable(cFolderVariable);
    ASSERT_FALSE(folder.isEmpty()) << "run by the journey that kills it, which names " << cFolderVariable;
    const bool inHand = qEnvironmentVariable(cKillAtVariable) == QStringLiteral("InHand");
    TJourney j;
    ASSERT_TRUE(SameProgramAs(j, folder));
    j.Run([&](TJourney& J) -> TScript {
        auto mapUp = journey::FirstLogIn(J, cAdminPassword);
        co_await mapUp;
        auto created = journey::CreateGraphicFile(J, QStringLiteral("LINIE"));
        co_await created;
        auto levelAdded = journey::AddLevelByHand(J, 100, QStringLiteral("Místní data\\Linie"));
        co_await levelAdded;
        auto selecting = journey::ChooseSelectionMode(J);
        co_await selecting;
        QString imported;
        auto read = journey::ImportShapefile(J, folder + QStringLiteral("/linie.shp"), &imported);
        co_await read;
        auto zoomed = journey::ZoomInAt(J, MoveFrom(), 10000);
        co_await zoomed;
        auto selectingAgain = journey::ChooseSelectionMode(J);
        co_await selectingAgain;
        // The import's step stored, as the next start offers it back.
        auto stored = J.Pause(1500);
        co_await stored;
        journey::MarkReached(folder, QStringLiteral("imported"), UndoOffer());
        auto taken = TakeAllAndDrag(J, MoveFrom(), MoveTo(), cManyLines);
        co_await taken;
        if (inHand) {
            // He looks at the move a while, and is killed.
            auto looked = J.Pause(1500);
            co_await looked;
            journey::MarkReached(folder, QStringLiteral("struck"));
            auto killed = J.UntilTrue(QStringLiteral("the kill"), [] { return false; }, 600000);
            co_await killed;
        }
        auto endMode = journey::EndModeOnceItCan(J);
        co_await endMode;
        // Past its first groups, which are stored by then.
        auto struck = journey::HoldInTheMiddle(J, folder, QStringLiteral("Transformuji objekty"), 0.75,
                                               QStringLiteral("struck"), cLongRunMs);
        co_await struck;
    });
    ADD_FAILURE() << "the program was not killed";
}

struct TKillAt
{
    const char* Name;
    // The save had begun: the groups stored before the kill are moved.
    bool Saving;
};

void PrintTo(const TKillAt& K, std::ostream* Os)
{
    *Os << K.Name;
}

class KilledWithAMoveOfManyLines : public testing::TestWithParam<TKillAt>
{
};

// The move commits its lines in groups as it goes, so that other writers of
// the file wait only a moment: killed in the middle of its save, it leaves
// some lines moved and the others where they were, each whole. Killed with
// the move in hand, it leaves every line where it was.
TEST_P(KilledWithAMoveOfManyLines, EachLineIsWholeNothingIsHeldAndTheNextStartMovesThemAgain)
{
    const TKillAt& killAt = GetParam();
    TJourney j;
    QString error;
    const QString folder = journey::FolderWithGridLines(j, cManyLines, error);
    ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
    QProcess killed;
    // The killed program's environment tells it where it is struck.
    qputenv(cKillAtVariable, killAt.Name);
    const bool struck = journey::StartSecondProgramUntil(killed, cFolderVariable, folder, cKilledMoveTest,
                                                         QStringLiteral("struck"));
    qunsetenv(cKillAtVariable);
    killed.kill();
    killed.waitForFinished(10000);
    ASSERT_TRUE(struck) << killed.readAll().right(20000).toStdString();
    ASSERT_FALSE(journey::WasReached(folder, QStringLiteral("ended")));
    EXPECT_EQ(karbo::test::StoreFileIntegrity(folder + QStringLiteral("/data/grf")), QStringLiteral("ok"));

    QStringList login;
    QString undo;
    TLinesState left;
    TMoveSeen again;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto back = journey::LogInWithFileActive(J, QStringLiteral("ADMIN"), cAdminPassword, QStringLiteral("LINIE"), login);
        co_await back;
        left = LinesState();
        undo = UndoOffer();
        auto zoomed = journey::ZoomInAt(J, MoveFrom(), 10000);
        co_await zoomed;
        auto selecting = journey::ChooseSelectionMode(J);
        co_await selecting;
        // The same move once more, to its end.
        auto moved = MoveAll(J, MoveFrom(), MoveTo(), cManyLines, again);
        co_await moved;
        auto ended = journey::EndThroughTheMenu(J);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(login.isEmpty()) << login.join(QStringLiteral(" | ")).toStdString();
    // Each line whole, moved or where it was; the groups stored before the
    // kill are moved.
    EXPECT_EQ(left.Other, 0) << testing::PrintToString(left);
    EXPECT_EQ(left.Home + left.Moved, cManyLines) << testing::PrintToString(left);
    if (killAt.Saving) {
        EXPECT_GT(left.Moved, 0) << testing::PrintToString(left);
        EXPECT_LE(left.Offsets, 1) << testing::PrintToString(left);
    } else {
        EXPECT_EQ(left.Home, cManyLines) << testing::PrintToString(left);
    }
    // The step offered back is the last that ended: the import. (The move's
    // stored groups stand in the archive, where its browser shows them.)
    EXPECT_EQ(undo, journey::ReachedText(folder, QStringLiteral("imported")));
    // The move again: those left moved now, those moved then moved twice.
    EXPECT_TRUE(again.Said.isEmpty()) << again.Said.mid(0, 5).join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(again.After, (TLinesState{0, cManyLines, 0, left.Moved > 0 ? 2 : 1}));
    EXPECT_EQ(karbo::test::StoreFileIntegrity(folder + QStringLiteral("/data/grf")), QStringLiteral("ok"));
}

INSTANTIATE_TEST_SUITE_P(EditFaultsJourney, KilledWithAMoveOfManyLines,
                         testing::Values(TKillAt{"InHand", false}, TKillAt{"Saving", true}),
                         [](const testing::TestParamInfo<TKillAt>& Info) { return std::string(Info.param.Name); });

// ---- the server restarted under an edit in hand

const char* const cRestartedPeerTest = "EditFaultsJourney.DISABLED_TheProgramWhoseServerGoesAwayUnderItsEdit";

// The administrator's program on another machine: the line he drew taken
// into his graphic edit, its start dragged aside; the server then goes
// away, and what his program tells him is noted before it ends itself.
TEST(EditFaultsJourney, DISABLED_TheProgramWhoseServerGoesAwayUnderItsEdit)
{
    const QString folder = qEnvironmentVariable(journey::cPgPeerFolder);
    ASSERT_FALSE(folder.isEmpty()) << "run by the journey beside it, which names " << journey::cPgPeerFolder;
    TJourney j;
    ASSERT_TRUE(journey::TakeConnectionFile(j, folder));
    j.ReadsItsOwnLog();
    j.Run([&](TJourney& J) -> TScript {
        const TMapCoordF at = PointOf(journey::ReachedText(folder, QStringLiteral("drawn")));
        auto loggedIn = journey::LogInAs(J, QStringLiteral("ADMIN"), cAdminPassword, QString());
        co_await loggedIn;
        TLineEdit edit;
        auto taken = FindAndEditTheLine(J, at, at, LineStart(at), Dragged(at, 15), edit, false);
        co_await taken;
        journey::MarkReached(folder, QStringLiteral("editing"), edit.Refusal);
        // The server goes away: he is told, or he ends his edit and is told.
        auto told = J.Message(QStringLiteral("spojení"), 15000);
        QWidget* box = co_await told;
        journey::MarkReached(folder, QStringLiteral("told"), TJourney::MessageText(box));
        // The program ends itself after the message.
        auto ended = J.UntilTrue(QStringLiteral("the program's end"), [] { return false; }, cLongRunMs);
        co_await ended;
    });
    ADD_FAILURE() << "the program went on without its server";
}

TEST(EditFaultsJourney, TheServerRestartedUnderAnEditInHandTellsWhatIsKeptAndLeavesNoLockOfTheLine)
{
    KARBO_REQUIRE_PG();
    TJourney j;
    journey::TTwoProgramServer server(j, QStringLiteral("ifedrs"));
    ASSERT_EQ(server.SetupCode, 0);
    const QString& folder = server.Folder;
    QProcess& peer = server.Peer;
    // The administrator adds NOVAK and draws the line.
    TMapCoordF at;
    int code = j.Run([&](TJourney& J) -> TScript {
        auto drawn = journey::AdministratorAddsNovakAndDrawsALine(J, at);
        co_await drawn;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    ASSERT_EQ(code, 0);
    journey::MarkReached(folder, QStringLiteral("drawn"), PointText(at));
    // His program on another machine has the line in its edit when the
    // database administrator restarts the server.
    journey::StartSecondProgram(peer, cRestartedPeerTest);
    QElapsedTimer clock;
    clock.start();
    while (!journey::WasReached(folder, QStringLiteral("editing")) && peer.state() != QProcess::NotRunning &&
           clock.elapsed() < cLongRunMs)
        peer.waitForFinished(50);
    ASSERT_TRUE(journey::WasReached(folder, QStringLiteral("editing"))) << peer.readAll().right(20000).toStdString();
    EXPECT_EQ(journey::ReachedText(folder, QStringLiteral("editing")), QString()) << "his edit was refused";
    ASSERT_TRUE(TPgCluster::Get().Restart());
    peer.waitForFinished(cLongRunMs);
    const auto [peerCode, peerOutput] = journey::EndPeer(peer);
    EXPECT_EQ(peerCode, TMapMainForm::EnforcedEndStatus) << peerOutput.right(20000).toStdString();
    // He is told that the server went away, what is kept and that the
    // edit in his hand is not.
    const QString told = journey::ReachedText(folder, QStringLiteral("told"));
    EXPECT_TRUE(told.startsWith(QString::fromUtf16(TMapMainForm::cConnectionLostText))) << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromUtf16(TMapMainForm::cEditLostText))) << told.toStdString();

    // NOVAK after him: the line as it was saved, and his to edit at once.
    TLineEdit novak;
    code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = journey::LogInAs(J, QStringLiteral("NOVAK"), QString(), cNovakPassword);
        co_await loggedIn;
        auto edited = FindAndEditTheLine(J, at, at, LineStart(at), Dragged(at, 20), novak);
        co_await edited;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(OneLine(novak.Stored, LineStart(at), LineEnd(at))) << LinesText(novak.Stored);
    EXPECT_EQ(novak.Refusal, QString());
    EXPECT_TRUE(novak.Told.isEmpty()) << novak.Told.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(OneLine(novak.Saved, Dragged(at, 20), LineEnd(at))) << LinesText(novak.Saved);
}

} // namespace editfaultsjourney
