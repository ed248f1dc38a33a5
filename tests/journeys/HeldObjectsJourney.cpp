// Two users of one installation and an object one of them holds. The
// administrator adds the user NOVAK, draws a line of a level of his own in
// the application's file, which every user works in, and locks it with
// "Objekt → Zamknout objekty" for a reason of his. NOVAK logs in after him:
// his "Objekt → Grafická editace" of the line is refused with the
// administrator's name, and his batch change of the selection's pen width
// in "Nástroje → Aktivní soubor → Editace grafických atributů ..." leaves
// the line as it was and lists it with its holder, as every other edit does.
#include "journeys/Journey.h"
#include "journeys/LayerDisplayRows.h"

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

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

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

// What the journey saw on the way.
struct TSeen
{
    QString LockQuestion;
    QString EditRefusal;
    bool EditModeRan = false;
    QStringList Report;
    QString WidthBefore;
    QString WidthAfter;
    bool BatchDialogClosed = false;
};

TEST(HeldObjectsJourney, ALineLockedByOneUserKeepsItsWidthInTheOthersBatchChangeWhichNamesTheHolder)
{
    TJourney j;
    // NOVAK's edit of the locked line is refused, as its list says.
    j.ExpectInLog(QStringLiteral("uzamčeno uživatelem"));
    TSeen seen;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword, QStringLiteral("Spravce-Heslo-2026"));
        co_await loggedIn;
        QWidget* admin = nullptr;
        auto adminOpen = journey::OpenAdministration(J, admin);
        co_await adminOpen;
        auto added =
            journey::AddUser(J, admin, QStringLiteral("NOVAK"), QStringLiteral("Jan Novák"), QStringLiteral("Uživatelé"));
        co_await added;
        J.Key(admin, Qt::Key_Escape);
        auto adminGone = J.Gone(QStringLiteral("Administrace systému"));
        co_await adminGone;

        // The administrator's line in the application's file.
        auto mapWindowUp =
            J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapWindowUp;
        const QString file = GrfLayer()->ActiveTableName();
        auto levelAdded = journey::AddLevelByHand(J, 100, QStringLiteral("Místní data\\Linie"));
        co_await levelAdded;
        auto chosen = journey::ChooseLevelAndKind(J, file, QStringLiteral("Místní data"), 100, QStringLiteral("Linie"), 2);
        co_await chosen;
        const TMapRectF view = TJourney::ActiveMapWindow()->GetProjection()->Rect();
        const TMapCoordF at((view.P1.Y + view.P2.Y) / 2, (view.P1.X + view.P2.X) / 2);
        auto zoomed = journey::ZoomInAt(J, at, 10000);
        co_await zoomed;
        const int before = journey::ActiveObjectCount();
        auto drawn = journey::DrawByHand(J, {TMapCoordF(at.Y - 30, at.X), TMapCoordF(at.Y + 30, at.X)});
        co_await drawn;
        auto written = J.UntilTrue(QStringLiteral("the line written"),
                                   [before] { return journey::ActiveObjectCount() == before + 1; });
        co_await written;

        // He locks it for a reason of his.
        auto lockChosen = journey::SelectAndChoose(J, at, QStringLiteral("Zamknout objekty"));
        co_await lockChosen;
        const TGrfIdt line = GrfLayer()->WorkFirstIdt();
        auto askShown = J.Window(QStringLiteral("Zamknout objekt"));
        QWidget* ask = co_await askShown;
        seen.LockQuestion = ask->windowTitle();
        J.Type(ask, QStringLiteral("Edi0"), QStringLiteral("měření provozu"));
        J.Click(ask, QStringLiteral("OK"));
        auto askGone = J.Gone(QStringLiteral("Zamknout objekt"));
        co_await askGone;
        seen.WidthBefore = StoredPenWidth(line);

        // NOVAK's first login after him.
        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Odhlášení uživatele")});
        auto novak = journey::LogInAs(J, QStringLiteral("NOVAK"), QString(), QStringLiteral("Novak-Heslo-2026"));
        co_await novak;
        auto levelShown = J.UntilTrue(QStringLiteral("the administrator's level in the layer display"), [] {
            return journey::TreeRow(journey::DisplayTree(), QStringLiteral("100 Linie")) != nullptr;
        });
        co_await levelShown;
        auto zoomedAgain = journey::ZoomInAt(J, at, 10000);
        co_await zoomedAgain;

        // His graphic edit of the line is refused with the holder's name.
        auto editChosen = journey::SelectAndChoose(J, at, QStringLiteral("Grafická editace"));
        co_await editChosen;
        auto refused = J.Message(QStringLiteral("uzamčeno"));
        QWidget* box = co_await refused;
        seen.EditRefusal = TJourney::MessageText(box);
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        seen.EditModeRan = omd && omd->ActiveMode() == omEditLine;
        J.Key(box, Qt::Key_Return);
        auto boxGone =
            J.UntilTrue(QStringLiteral("the refusal closed"), [] { return !QApplication::activeModalWidget(); });
        co_await boxGone;

        // His batch change of the selection's pen width.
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
        // The run ends with its list, when it has one, in front of the
        // dialog: it is read and closed.
        auto answered = J.UntilTrue(QStringLiteral("the run's list or the dialog closed"), [] {
            return journey::EndedProgressWindow() || !TJourney::ShownWindow(QStringLiteral("Nastavení grafických atributů"));
        });
        co_await answered;
        if (TMultiProgressDlg* progress = journey::EndedProgressWindow()) {
            for (int i = 0; i < progress->MessageCount(); ++i)
                seen.Report << progress->MessageText(i);
            J.Click(progress->sbtClose);
        }
        auto closed = J.Gone(QStringLiteral("Nastavení grafických atributů"));
        co_await closed;
        seen.BatchDialogClosed = true;
        seen.WidthAfter = StoredPenWidth(line);
        auto ended = J.CloseProgram();
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(seen.LockQuestion.startsWith(QStringLiteral("Zamknout objekt"))) << seen.LockQuestion.toStdString();
    EXPECT_TRUE(seen.EditRefusal.contains(QStringLiteral("trvale uzamčeno uživatelem Správce")) &&
                seen.EditRefusal.contains(QStringLiteral("měření provozu")))
        << seen.EditRefusal.toStdString();
    EXPECT_FALSE(seen.EditModeRan);
    EXPECT_TRUE(seen.BatchDialogClosed);
    // The line keeps what its holder left, and the run says whose it is.
    EXPECT_FALSE(seen.WidthBefore.isEmpty());
    EXPECT_EQ(seen.WidthAfter, seen.WidthBefore);
    ASSERT_EQ(seen.Report.size(), 1) << seen.Report.join(u'|').toStdString();
    EXPECT_TRUE(seen.Report[0].contains(QStringLiteral("trvale uzamčeno uživatelem Správce")) &&
                seen.Report[0].contains(QStringLiteral("měření provozu")))
        << seen.Report[0].toStdString();
}

} // namespace heldobjectsjourney
