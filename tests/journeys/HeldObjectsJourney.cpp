// Two users of one installation and what one of them holds, in a line of a
// level of the administrator's own in the application's file, which every
// user works in. On the program's own store the administrator locks the
// line with "Objekt → Zamknout objekty" for a reason of his, and NOVAK,
// logged in after him, has his "Objekt → Grafická editace" of it refused
// with the administrator's name. On a server two programs run at once, and
// NOVAK has the line in his graphic edit. In both, a batch change of the
// selection's pen width in "Nástroje → Aktivní soubor → Editace grafických
// atributů ..." by the other user leaves the line as it is and lists it
// with its holder, so that nobody's saved change is overwritten without a
// word. The administrator's "Rychlé odstranění objektů" takes the line from
// under NOVAK's edit: his save is told once that it is gone, and it stays
// gone. And a node's record open in NOVAK's dialog is refused to the
// administrator with NOVAK's name; NOVAK's save is what he then opens.
#include "journeys/ActiveFileToolSteps.h"
#include "journeys/EditSteps.h"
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
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfObject.h"
#include "support/PgCluster.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace heldobjectsjourney {

using journey::TJourney;
using journey::TScript;

// The pen's width of the object Idt of the active file as stored now.
QString StoredPenWidth(const TGrfIdt& Idt)
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr;
    const IGrfObjectPtr obj = file ? file->ObjectReadGrf(Idt) : nullptr;
    return obj ? VarToStr(obj->GetAttributeByKind(akLineWidth)) : QStringLiteral("(chybí)");
}

// The administrator's first login, in which he adds NOVAK, and his line
// across the middle of the view (At), of a level of his own in the
// application's file, drawn by hand; Line gets it.
TScript NovakAddedAndTheLineDrawn(TJourney& J, TMapCoordF& At, TGrfIdt& Line)
{
    auto drawn = journey::AdministratorAddsNovakAndDrawsALine(J, At);
    co_await drawn;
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
        J.UntilTrue(QStringLiteral("the line's width shown"), [tree] { return !journey::ShownPenWidth(tree).isEmpty(); });
    co_await filled;
    auto typed = journey::TypePenWidth(J, tree, Qt::Key_3, QStringLiteral("3"));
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

using journey::EditingLine;

QString PointText(const TMapCoordF& P)
{
    return QStringLiteral("%1 %2").arg(P.Y, 0, 'f', 3).arg(P.X, 0, 'f', 3);
}

TMapCoordF PointOf(const QString& Text)
{
    const QStringList parts = Text.split(u' ');
    return parts.size() == 2 ? TMapCoordF(parts[0].toDouble(), parts[1].toDouble()) : TMapCoordF();
}

// The batch left the line as it was (Before, After) and listed it alone,
// with the holder's refusal Refusal and his reason Reason.
void ExpectLeftAndListed(const QString& Before, const QString& After, const QStringList& Report,
                         const QString& Refusal, const QString& Reason)
{
    EXPECT_FALSE(Before.isEmpty());
    EXPECT_EQ(After, Before);
    ASSERT_EQ(Report.size(), 1) << Report.join(u'|').toStdString();
    EXPECT_TRUE(Report[0].contains(Refusal) && Report[0].contains(Reason)) << Report[0].toStdString();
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
        TMapCoordF at;
        TGrfIdt line;
        auto drawn = NovakAddedAndTheLineDrawn(J, at, line);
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
    ExpectLeftAndListed(widthBefore, widthAfter, report, QStringLiteral("trvale uzamčeno uživatelem Správce"),
                        QStringLiteral("měření provozu"));
}

// ---- two programs at once on a server

const char* const cEditingPeerTest = "HeldObjectsNovaksProgram.DISABLED_NovakHasTheAdministratorsLineInHisEdit";
constexpr int cPeerPatienceMs = 90000;

journey::TWait OtherReached(TJourney& J, const QString& Folder, const QString& Step)
{
    return J.UntilTrue(QStringLiteral("the other program at the step \"%1\"").arg(Step),
                       [Folder, Step] { return journey::WasReached(Folder, Step); }, cPeerPatienceMs);
}

// NOVAK's program, run by the administrator's journey in a process of its
// own: the connection file of the administrator's installation (its Folder,
// which that journey names) taken beside it, as on every client.
class HeldObjectsNovaksProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        Folder = qEnvironmentVariable(journey::cPgPeerFolder);
        ASSERT_FALSE(Folder.isEmpty()) << "run by the administrator's journey, which names " << journey::cPgPeerFolder;
        ASSERT_TRUE(journey::TakeConnectionFile(Journey, Folder));
    }
    TJourney Journey;
    QString Folder;
};

// NOVAK's end: his last step marked, his program closed.
TScript NovakEnds(TJourney& J, QString Folder, QString Step, QString Seen = {})
{
    journey::MarkReached(Folder, Step, Seen);
    auto closed = J.CloseProgram();
    co_await closed;
}

// The administrator's end, once NOVAK's program has ended.
TScript AdministratorEnds(TJourney& J, QProcess& Peer)
{
    auto peerEnded = J.UntilTrue(QStringLiteral("NOVAK's program ended"),
                                 [&Peer] { return Peer.state() == QProcess::NotRunning; }, cPeerPatienceMs);
    co_await peerEnded;
    auto ended = J.CloseProgram();
    co_await ended;
}

// Both programs ended by themselves, the administrator's with Code.
void ExpectBothEnded(int Code, QProcess& Peer)
{
    const auto [peerCode, peerOutput] = journey::EndPeer(Peer);
    EXPECT_EQ(Code, 0);
    EXPECT_EQ(peerCode, 0) << "NOVAK's program:\n" << peerOutput.right(20000).toStdString();
}

// NOVAK's program beside the administrator's: he takes the line into his
// graphic edit and, once the administrator has run his batch change, ends
// his edit, which writes his line.
TEST_F(HeldObjectsNovaksProgram, DISABLED_NovakHasTheAdministratorsLineInHisEdit)
{
    TJourney& j = Journey;
    const QString& folder = Folder;
    // What his log holds goes to the administrator's journey, which judges it.
    j.ReadsItsOwnLog();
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
        // What his program tells him on the way is noted and confirmed.
        QStringList told;
        auto endEdit = journey::EndTheLineEdit(J, told);
        co_await endEdit;
        for (const QString& line : J.LogProblems())
            told << QStringLiteral("log: ") + line;
        auto ended = NovakEnds(J, folder, QStringLiteral("novak-saved"), told.join(u'\n'));
        co_await ended;
    });
    EXPECT_EQ(code, 0);
}

// The administrator's journey on a server of its own, with NOVAK's program
// prepared beside it; what NOVAK holds is refused to the administrator, as
// the log then says.
class HeldObjectsOnAServerJourney : public testing::Test
{
protected:
    void SetUp() override
    {
        KARBO_REQUIRE_PG();
        Journey.ExpectInLog(QStringLiteral("uzamčeno uživatelem"));
        static int journeys = 0;
        Server.emplace(Journey, QStringLiteral("held%1_").arg(++journeys));
        ASSERT_EQ(Server->SetupCode, 0);
    }
    TJourney Journey;
    std::optional<journey::TTwoProgramServer> Server;
};

TEST_F(HeldObjectsOnAServerJourney, ALineInOneUsersEditKeepsHisSaveAndTheOthersBatchChangeNamesHim)
{
    TJourney& j = Journey;
    const QString& folder = Server->Folder;
    QProcess& peer = Server->Peer;
    QString widthBefore, widthAfterBatch, widthAfterHisSave;
    QStringList report;
    const int code = j.Run([&](TJourney& J) -> TScript {
        TMapCoordF at;
        TGrfIdt line;
        auto drawn = NovakAddedAndTheLineDrawn(J, at, line);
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
        auto ended = AdministratorEnds(J, peer);
        co_await ended;
    });
    ExpectBothEnded(code, peer);
    // Nothing of the batch is written over the line in his hand, and his
    // save finds nothing of it to overwrite: the width stays the one both saw.
    EXPECT_EQ(journey::ReachedText(folder, QStringLiteral("novak-saved")), QString()) << "what NOVAK was told";
    EXPECT_EQ(widthAfterHisSave, widthBefore);
    ExpectLeftAndListed(widthBefore, widthAfterBatch, report, QStringLiteral("dočasně uzamčeno uživatelem Jan Novak"),
                        QStringLiteral("grafická editace"));
}

// The administrator's fast delete of the level's lines, which takes what
// others hold with it, while NOVAK has the line in his edit: his save is
// told that the line is gone, and nothing of it comes back.
TEST_F(HeldObjectsOnAServerJourney, ALineDeletedFastUnderTheOthersEditStaysGoneAndHisSaveIsToldSo)
{
    TJourney& j = Journey;
    const QString& folder = Server->Folder;
    QProcess& peer = Server->Peer;
    int linesAfterDelete = -1, linesAfterHisSave = -1;
    const int code = j.Run([&](TJourney& J) -> TScript {
        TMapCoordF at;
        TGrfIdt line;
        auto drawn = NovakAddedAndTheLineDrawn(J, at, line);
        co_await drawn;
        journey::MarkReached(folder, QStringLiteral("admin-drew"), PointText(at));
        journey::StartSecondProgram(peer, cEditingPeerTest);
        auto editing = OtherReached(J, folder, QStringLiteral("novak-editing"));
        co_await editing;
        auto asked = journey::FastDeleteByHand(J, 2, 100, QStringLiteral("Nenávratně odstranit"));
        co_await asked;
        auto gone = J.Gone(QStringLiteral("Rychle odstranění objektů "));
        co_await gone;
        if (TMultiProgressDlg* progress = journey::EndedProgressWindow())
            J.Click(progress->sbtClose);
        linesAfterDelete = journey::ActiveObjectCount();
        journey::MarkReached(folder, QStringLiteral("admin-changed"));
        auto hisSave = OtherReached(J, folder, QStringLiteral("novak-saved"));
        co_await hisSave;
        linesAfterHisSave = journey::ActiveObjectCount();
        auto ended = AdministratorEnds(J, peer);
        co_await ended;
    });
    ExpectBothEnded(code, peer);
    EXPECT_EQ(linesAfterDelete, 0);
    EXPECT_EQ(linesAfterHisSave, 0) << "his save brought the deleted line back";
    // One message says his line could not be written as it is no longer
    // there; nothing about a lock he no longer holds.
    QStringList messages, logged;
    for (const QString& line : journey::ReachedText(folder, QStringLiteral("novak-saved")).split(u'\n', Qt::SkipEmptyParts))
        (line.startsWith(QStringLiteral("log: ")) ? logged : messages) << line;
    ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("nelze přepsat")) &&
                messages[0].contains(QStringLiteral("objekt v souboru není")))
        << messages[0].toStdString();
    EXPECT_FALSE(logged.join(u'|').contains(QStringLiteral("odemknutí"))) << logged.join(u'|').toStdString();
}

// ---- a record both open in its dialog

const char* const cRecordPeerTest = "HeldObjectsNovaksProgram.DISABLED_NovakEditsTheNodesRecord";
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
TEST_F(HeldObjectsNovaksProgram, DISABLED_NovakEditsTheNodesRecord)
{
    TJourney& j = Journey;
    const QString& folder = Folder;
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
        auto ended = NovakEnds(J, folder, QStringLiteral("novak-saved"));
        co_await ended;
    });
    EXPECT_EQ(code, 0);
}

TEST_F(HeldObjectsOnAServerJourney, ARecordInOneUsersDialogIsRefusedToTheOtherWithHisNameAndHisSaveIsWhatTheOtherThenSees)
{
    TJourney& j = Journey;
    const QString& folder = Server->Folder;
    QProcess& peer = Server->Peer;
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
        auto ended = AdministratorEnds(J, peer);
        co_await ended;
    });
    ExpectBothEnded(code, peer);
    // He sees the record as the administrator stored it.
    EXPECT_EQ(novakSaw, QStringLiteral("NumberEdi=21;edtName1=Náměstí;")) << novakSaw.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("dočasně uzamčeno uživatelem Jan Novak")) &&
                refusal.contains(QStringLiteral("editace databáze")))
        << refusal.toStdString();
    EXPECT_EQ(nameAfter, QStringLiteral("Nádraží"));
}

} // namespace heldobjectsjourney
