// Two users of one installation and an object one of them holds, in a
// line of a level of the administrator's own in the application's file,
// which every user works in. On the program's own store the administrator
// locks the line with "Objekt → Zamknout objekty" for a reason of his, and
// NOVAK, logged in after him, has his "Objekt → Grafická editace" of it
// refused with the administrator's name. On a server two programs run at
// once: NOVAK has the line in his graphic edit. In both, a batch change of
// the selection's pen width in "Nástroje → Aktivní soubor → Editace
// grafických atributů ..." by the other user leaves the line as it is and
// lists it with its holder, so that nobody's saved change is overwritten
// without a word.
#include "journeys/Journey.h"
#include "journeys/LayerDisplayRows.h"
#include "journeys/PgTwoPrograms.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/Variants.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/display/MapWindow.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfObject.h"
#include "support/PgCluster.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

#include <cmath>

namespace heldobjectsjourney {

using journey::TJourney;
using journey::TScript;

// The pen's width the tree of attributes shows for lines.
QString ShownPenWidth(TcrTreeView* Tree)
{
    for (PVirtualNode n = Tree ? Tree->GetFirst() : nullptr; n; n = Tree->GetNext(n))
        if (Tree->Text(n, 0) == QStringLiteral("Šířka pera") && n->Parent &&
            Tree->Text(n->Parent, 0) == QStringLiteral("Standardní obrys"))
            return Tree->Text(n, 1);
    return {};
}

// The pen's width of the object Idt of the active file as stored now.
QString StoredPenWidth(const TGrfIdt& Idt)
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr;
    const IGrfObjectPtr obj = file ? file->ObjectReadGrf(Idt) : nullptr;
    return obj ? VarToStr(obj->GetAttributeByKind(akLineWidth)) : QStringLiteral("(chybí)");
}

// The administrator's line across the middle of the view (At), of a level
// of his own in the application's file, drawn by hand; Line gets it.
TScript DrawTheLine(TJourney& J, TMapCoordF& At, TGrfIdt& Line)
{
    auto mapWindowUp =
        J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapWindowUp;
    const QString file = GrfLayer()->ActiveTableName();
    auto levelAdded = journey::AddLevelByHand(J, 100, QStringLiteral("Místní data\\Linie"));
    co_await levelAdded;
    auto chosen = journey::ChooseLevelAndKind(J, file, QStringLiteral("Místní data"), 100, QStringLiteral("Linie"), 2);
    co_await chosen;
    const TMapRectF view = TJourney::ActiveMapWindow()->GetProjection()->Rect();
    At = TMapCoordF((view.P1.Y + view.P2.Y) / 2, (view.P1.X + view.P2.X) / 2);
    auto zoomed = journey::ZoomInAt(J, At, 10000);
    co_await zoomed;
    const int before = journey::ActiveObjectCount();
    auto drawn = journey::DrawByHand(J, {TMapCoordF(At.Y - 30, At.X), TMapCoordF(At.Y + 30, At.X)});
    co_await drawn;
    auto written = J.UntilTrue(QStringLiteral("the line written"),
                               [before] { return journey::ActiveObjectCount() == before + 1; });
    co_await written;
    auto selected = journey::SelectOneAt(J, At);
    co_await selected;
    Line = GrfLayer()->WorkFirstIdt();
}

// NOVAK's first login: the administrator's level (its row Row) is in his
// layer display and his view is zoomed to At at Scale.
TScript NovakFinds(TJourney& J, TMapCoordF At, QString Row, double Scale)
{
    auto novak = journey::LogInAs(J, QStringLiteral("NOVAK"), QString(), QStringLiteral("Novak-Heslo-2026"));
    co_await novak;
    auto levelShown = J.UntilTrue(QStringLiteral("the level %1 in the layer display").arg(Row), [Row] {
        return journey::TreeRow(journey::DisplayTree(), Row) != nullptr;
    });
    co_await levelShown;
    auto zoomed = journey::ZoomInAt(J, At, Scale);
    co_await zoomed;
}

TScript NovakFindsTheLine(TJourney& J, TMapCoordF At)
{
    auto found = NovakFinds(J, At, QStringLiteral("100 Linie"), 10000);
    co_await found;
}

// The line at At selected and the pen width 3 given to the selection in
// "Nástroje → Aktivní soubor → Editace grafických atributů ...", its
// attributes read first; the run's list, when it has one, goes to Report
// and is closed. Ends when the dialog has closed.
TScript BatchPenWidth(TJourney& J, TMapCoordF At, QStringList& Report)
{
    auto selected = journey::SelectOneAt(J, At);
    co_await selected;
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"),
                  QStringLiteral("Editace grafických atributů ...")});
    auto loadAsked = J.Message(QStringLiteral("Chcete načíst atributy vybraných objektů"));
    QWidget* load = co_await loadAsked;
    J.Click(load, QStringLiteral("Ano"));
    auto attrShown = J.Window(QStringLiteral("Nastavení grafických atributů"));
    QWidget* attr = co_await attrShown;
    QPointer<TcrTreeView> tree = attr->findChild<TcrTreeView*>(QStringLiteral("trvAttributes"));
    auto filled =
        J.UntilTrue(QStringLiteral("the line's width shown"), [tree] { return !ShownPenWidth(tree).isEmpty(); });
    co_await filled;
    auto widthPicked = journey::ClickTreeRow(
        J, tree, {QStringLiteral("Linie"), QStringLiteral("Standardní obrys"), QStringLiteral("Šířka pera")}, 1);
    co_await widthPicked;
    auto editing = J.Until(QStringLiteral("the width's editor"), [tree]() -> QWidget* {
        QWidget* focus = QApplication::focusWidget();
        return tree && focus && tree->isAncestorOf(focus) && focus != tree ? focus : nullptr;
    });
    QWidget* widthEdit = co_await editing;
    J.Key(widthEdit, Qt::Key_A, Qt::ControlModifier);
    J.Key(widthEdit, Qt::Key_3);
    auto typed = J.UntilTrue(QStringLiteral("the new width in the tree"),
                             [tree] { return ShownPenWidth(tree) == QStringLiteral("3"); });
    co_await typed;
    J.Click(attr, QStringLiteral("sbtPerform"));
    // The run ends with its list, when it has one, in front of the dialog.
    auto answered = J.UntilTrue(QStringLiteral("the run's list or the dialog closed"), [] {
        return journey::EndedProgressWindow() || !TJourney::ShownWindow(QStringLiteral("Nastavení grafických atributů"));
    });
    co_await answered;
    if (TMultiProgressDlg* progress = journey::EndedProgressWindow()) {
        for (int i = 0; i < progress->MessageCount(); ++i)
            Report << progress->MessageText(i);
        J.Click(progress->sbtClose);
    }
    auto closed = J.Gone(QStringLiteral("Nastavení grafických atributů"));
    co_await closed;
}

bool EditingLine()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd && omd->ActiveMode() == omEditLine;
}

QString PointText(const TMapCoordF& P)
{
    return QStringLiteral("%1 %2").arg(P.Y, 0, 'f', 3).arg(P.X, 0, 'f', 3);
}

TMapCoordF PointOf(const QString& Text)
{
    const QStringList parts = Text.split(u' ');
    return parts.size() == 2 ? TMapCoordF(parts[0].toDouble(), parts[1].toDouble()) : TMapCoordF();
}

// ---- one after the other on the program's own store

TEST(HeldObjectsJourney, ALineLockedByOneUserKeepsItsWidthInTheOthersBatchChangeWhichNamesTheHolder)
{
    TJourney j;
    // NOVAK's edit of the locked line is refused, as its list says.
    j.ExpectInLog(QStringLiteral("uzamčeno uživatelem"));
    QString lockQuestion, editRefusal, widthBefore, widthAfter;
    bool editModeRan = true;
    QStringList report;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto added = journey::AdministratorAddsNovak(J);
        co_await added;
        TMapCoordF at;
        TGrfIdt line;
        auto drawn = DrawTheLine(J, at, line);
        co_await drawn;

        // He locks it for a reason of his.
        auto lockChosen = journey::SelectAndChoose(J, at, QStringLiteral("Zamknout objekty"));
        co_await lockChosen;
        auto askShown = J.Window(QStringLiteral("Zamknout objekt"));
        QWidget* ask = co_await askShown;
        lockQuestion = ask->windowTitle();
        J.Type(ask, QStringLiteral("Edi0"), QStringLiteral("měření provozu"));
        J.Click(ask, QStringLiteral("OK"));
        auto askGone = J.Gone(QStringLiteral("Zamknout objekt"));
        co_await askGone;
        widthBefore = StoredPenWidth(line);

        // NOVAK's first login after him.
        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Odhlášení uživatele")});
        auto found = NovakFindsTheLine(J, at);
        co_await found;
        // His graphic edit of the line is refused with the holder's name.
        auto editChosen = journey::SelectAndChoose(J, at, QStringLiteral("Grafická editace"));
        co_await editChosen;
        auto refused = J.Message(QStringLiteral("uzamčeno"));
        QWidget* box = co_await refused;
        editRefusal = TJourney::MessageText(box);
        editModeRan = EditingLine();
        J.Key(box, Qt::Key_Return);
        auto boxGone =
            J.UntilTrue(QStringLiteral("the refusal closed"), [] { return !QApplication::activeModalWidget(); });
        co_await boxGone;
        auto batch = BatchPenWidth(J, at, report);
        co_await batch;
        widthAfter = StoredPenWidth(line);
        auto ended = J.CloseProgram();
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(lockQuestion.startsWith(QStringLiteral("Zamknout objekt"))) << lockQuestion.toStdString();
    EXPECT_TRUE(editRefusal.contains(QStringLiteral("trvale uzamčeno uživatelem Správce")) &&
                editRefusal.contains(QStringLiteral("měření provozu")))
        << editRefusal.toStdString();
    EXPECT_FALSE(editModeRan);
    // The line keeps what its holder left, and the run says whose it is.
    EXPECT_FALSE(widthBefore.isEmpty());
    EXPECT_EQ(widthAfter, widthBefore);
    ASSERT_EQ(report.size(), 1) << report.join(u'|').toStdString();
    EXPECT_TRUE(report[0].contains(QStringLiteral("trvale uzamčeno uživatelem Správce")) &&
                report[0].contains(QStringLiteral("měření provozu")))
        << report[0].toStdString();
}

// ---- two programs at once on a server

const char* const cEditingPeerTest = "HeldObjectsJourney.DISABLED_NovakHasTheAdministratorsLineInHisEdit";
constexpr int cPeerPatienceMs = 90000;

journey::TWait OtherReached(TJourney& J, const QString& Folder, const QString& Step)
{
    return J.UntilTrue(QStringLiteral("the other program at the step \"%1\"").arg(Step),
                       [Folder, Step] { return journey::WasReached(Folder, Step); }, cPeerPatienceMs);
}

// NOVAK's program beside the administrator's: he takes the line into his
// graphic edit and, once the administrator has run his batch change, ends
// his edit, which writes his line.
TEST(HeldObjectsJourney, DISABLED_NovakHasTheAdministratorsLineInHisEdit)
{
    const QString folder = qEnvironmentVariable(journey::cPgPeerFolder);
    ASSERT_FALSE(folder.isEmpty()) << "run by the administrator's journey, which names " << journey::cPgPeerFolder;
    TJourney j;
    ASSERT_TRUE(journey::TakeConnectionFile(j, folder));
    const int code = j.Run([&](TJourney& J) -> TScript {
        const TMapCoordF at = PointOf(journey::ReachedText(folder, QStringLiteral("admin-drew")));
        auto found = NovakFindsTheLine(J, at);
        co_await found;
        auto edit = journey::SelectAndChoose(J, at, QStringLiteral("Grafická editace"));
        co_await edit;
        auto editing = J.UntilTrue(QStringLiteral("his edit of the line"), [] { return EditingLine(); });
        co_await editing;
        journey::MarkReached(folder, QStringLiteral("novak-editing"));
        auto changed = OtherReached(J, folder, QStringLiteral("admin-changed"));
        co_await changed;
        auto endMode = journey::EndModeOnceItCan(J);
        co_await endMode;
        auto saved = J.UntilTrue(QStringLiteral("his edit ended"),
                                 [] { return !EditingLine() && !QApplication::activeModalWidget(); });
        co_await saved;
        journey::MarkReached(folder, QStringLiteral("novak-saved"));
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
}

TEST(HeldObjectsJourney, ALineInOneUsersEditKeepsHisSaveAndTheOthersBatchChangeNamesHim)
{
    KARBO_REQUIRE_PG();
    TJourney j;
    // The batch's list names the line NOVAK holds.
    j.ExpectInLog(QStringLiteral("uzamčeno uživatelem"));
    journey::TTwoProgramServer server(j, QStringLiteral("h"));
    ASSERT_EQ(server.SetupCode, 0);
    const QString& folder = server.Folder;
    QProcess& peer = server.Peer;
    QString widthBefore, widthAfterBatch, widthAfterHisSave;
    QStringList report;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto added = journey::AdministratorAddsNovak(J);
        co_await added;
        TMapCoordF at;
        TGrfIdt line;
        auto drawn = DrawTheLine(J, at, line);
        co_await drawn;
        widthBefore = StoredPenWidth(line);
        journey::MarkReached(folder, QStringLiteral("admin-drew"), PointText(at));
        // NOVAK's program starts meanwhile on another machine and takes the
        // line into his edit.
        journey::StartSecondProgram(peer, cEditingPeerTest);
        auto editing = OtherReached(J, folder, QStringLiteral("novak-editing"));
        co_await editing;
        auto batch = BatchPenWidth(J, at, report);
        co_await batch;
        widthAfterBatch = StoredPenWidth(line);
        journey::MarkReached(folder, QStringLiteral("admin-changed"));
        auto hisSave = OtherReached(J, folder, QStringLiteral("novak-saved"));
        co_await hisSave;
        widthAfterHisSave = StoredPenWidth(line);
        auto peerEnded = J.UntilTrue(QStringLiteral("NOVAK's program ended"),
                                     [&peer] { return peer.state() == QProcess::NotRunning; }, cPeerPatienceMs);
        co_await peerEnded;
        auto ended = J.CloseProgram();
        co_await ended;
    });
    const auto [peerCode, peerOutput] = journey::EndPeer(peer);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(peerCode, 0) << "NOVAK's program:\n" << peerOutput.right(20000).toStdString();
    // Nothing of the batch is written over the line in his hand, and his
    // save finds nothing of it to overwrite: the width stays the one both saw.
    EXPECT_FALSE(widthBefore.isEmpty());
    EXPECT_EQ(widthAfterBatch, widthBefore);
    EXPECT_EQ(widthAfterHisSave, widthBefore);
    ASSERT_EQ(report.size(), 1) << report.join(u'|').toStdString();
    EXPECT_TRUE(report[0].contains(QStringLiteral("dočasně uzamčeno uživatelem Jan Novak")) &&
                report[0].contains(QStringLiteral("grafická editace")))
        << report[0].toStdString();
}

// ---- a record both open in its dialog

const char* const cRecordPeerTest = "HeldObjectsJourney.DISABLED_NovakEditsTheNodesRecord";
constexpr double cNodeScale = 2000;

// The record dialog of the object at At: selected, "Objekt → Editace
// databáze"; Shown gets the dialog, or the message the command answered.
TScript OpenTheRecord(TJourney& J, TMapCoordF At, QWidget*& Shown)
{
    auto chosen = journey::SelectAndChoose(J, At, QStringLiteral("Editace databáze"));
    co_await chosen;
    auto shown = J.Until(QStringLiteral("the record dialog or a message"), [] { return QApplication::activeModalWidget(); });
    Shown = co_await shown;
}

// NOVAK's program beside the administrator's: he opens the node's record,
// types a new name and, once the administrator's look at it is answered,
// confirms it.
TEST(HeldObjectsJourney, DISABLED_NovakEditsTheNodesRecord)
{
    const QString folder = qEnvironmentVariable(journey::cPgPeerFolder);
    ASSERT_FALSE(folder.isEmpty()) << "run by the administrator's journey, which names " << journey::cPgPeerFolder;
    TJourney j;
    ASSERT_TRUE(journey::TakeConnectionFile(j, folder));
    const int code = j.Run([&](TJourney& J) -> TScript {
        const TMapCoordF at = PointOf(journey::ReachedText(folder, QStringLiteral("admin-drew")));
        auto found = NovakFinds(J, at, QStringLiteral("1 Uzly"), cNodeScale);
        co_await found;
        QWidget* record = nullptr;
        auto opened = OpenTheRecord(J, at, record);
        co_await opened;
        // What the dialog shows him of the record the administrator made.
        QString shown = TJourney::MessageText(record);
        for (const QString& edit : {QStringLiteral("NumberEdi"), QStringLiteral("edtName1")})
            if (QWidget* e = TJourney::Control(record, edit))
                shown += edit + u'=' + e->property("text").toString() + u';';
        J.Type(record, QStringLiteral("edtName1"), QStringLiteral("Nádraží"));
        journey::MarkReached(folder, QStringLiteral("novak-editing"), shown);
        auto looked = OtherReached(J, folder, QStringLiteral("admin-refused"));
        co_await looked;
        J.Click(record, QStringLiteral("OKBtn"));
        // The node ties to no crossing of the street network: stored all the same.
        auto asked = J.Message(QStringLiteral("Číslo uzlu liniové sítě není zadáno"));
        QWidget* question = co_await asked;
        J.Click(question, QStringLiteral("Ano"));
        auto closed = J.UntilTrue(QStringLiteral("his record dialog closed"), [] { return !QApplication::activeModalWidget(); });
        co_await closed;
        journey::MarkReached(folder, QStringLiteral("novak-saved"));
        auto ended = J.CloseProgram();
        co_await ended;
    });
    EXPECT_EQ(code, 0);
}

TEST(HeldObjectsJourney, ARecordInOneUsersDialogIsRefusedToTheOtherWithHisNameAndHisSaveIsWhatTheOtherThenSees)
{
    KARBO_REQUIRE_PG();
    TJourney j;
    // The record NOVAK edits is refused to the administrator.
    j.ExpectInLog(QStringLiteral("uzamčeno uživatelem"));
    journey::TTwoProgramServer server(j, QStringLiteral("hr"));
    ASSERT_EQ(server.SetupCode, 0);
    const QString& folder = server.Folder;
    QProcess& peer = server.Peer;
    QString novakSaw = QStringLiteral("(nothing)"), refusal, nameAfter;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto added = journey::AdministratorAddsNovak(J);
        co_await added;
        auto mapWindowUp =
            J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapWindowUp;
        const TMapRectF view = TJourney::ActiveMapWindow()->GetProjection()->Rect();
        const TMapCoordF at(std::round((view.P1.Y + view.P2.Y) / 2), std::round((view.P1.X + view.P2.X) / 2));
        auto zoomed = journey::ZoomInAt(J, at, cNodeScale);
        co_await zoomed;
        auto selecting = journey::ChooseSelectionMode(J);
        co_await selecting;
        auto nodeLevel =
            journey::MakeAccidentLevelActive(J, {QStringLiteral("Liniová síť QXU"), QStringLiteral("1 Uzly")}, 1);
        co_await nodeLevel;
        QStringList created;
        auto drawn = journey::CreateObjectByHand(
            J, {at}, {{QStringLiteral("NumberEdi"), QStringLiteral("21")}, {QStringLiteral("edtName1"), QStringLiteral("Náměstí")}},
            created);
        co_await drawn;
        journey::MarkReached(folder, QStringLiteral("admin-drew"), PointText(at));
        journey::StartSecondProgram(peer, cRecordPeerTest);
        auto editing = OtherReached(J, folder, QStringLiteral("novak-editing"));
        co_await editing;
        novakSaw = journey::ReachedText(folder, QStringLiteral("novak-editing"));
        // His own look at the record while NOVAK has it open.
        QWidget* answer = nullptr;
        auto looked = OpenTheRecord(J, at, answer);
        co_await looked;
        refusal = TJourney::MessageText(answer);
        J.Key(answer, refusal.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
        auto answered = J.UntilTrue(QStringLiteral("the answer closed"), [] { return !QApplication::activeModalWidget(); });
        co_await answered;
        journey::MarkReached(folder, QStringLiteral("admin-refused"));
        auto saved = OtherReached(J, folder, QStringLiteral("novak-saved"));
        co_await saved;
        // Once NOVAK has saved, the record is his to open, with NOVAK's name.
        QWidget* again = nullptr;
        auto reopened = OpenTheRecord(J, at, again);
        co_await reopened;
        if (auto* name = qobject_cast<QLineEdit*>(TJourney::Control(again, QStringLiteral("edtName1"))))
            nameAfter = name->text();
        else
            nameAfter = QStringLiteral("(no dialog: ") + TJourney::MessageText(again) + u')';
        J.Key(again, Qt::Key_Escape);
        auto closed = J.UntilTrue(QStringLiteral("the record dialog closed"), [] { return !QApplication::activeModalWidget(); });
        co_await closed;
        auto peerEnded = J.UntilTrue(QStringLiteral("NOVAK's program ended"),
                                     [&peer] { return peer.state() == QProcess::NotRunning; }, cPeerPatienceMs);
        co_await peerEnded;
        auto ended = J.CloseProgram();
        co_await ended;
    });
    const auto [peerCode, peerOutput] = journey::EndPeer(peer);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(peerCode, 0) << "NOVAK's program:\n" << peerOutput.right(20000).toStdString();
    // He sees the record as the administrator stored it.
    EXPECT_EQ(novakSaw, QStringLiteral("NumberEdi=21;edtName1=Náměstí;")) << novakSaw.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("dočasně uzamčeno uživatelem Jan Novak")) &&
                refusal.contains(QStringLiteral("editace databáze")))
        << refusal.toStdString();
    EXPECT_EQ(nameAfter, QStringLiteral("Nádraží"));
}

} // namespace heldobjectsjourney
