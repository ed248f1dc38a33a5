// The administrator fills reference files through the two wizards of the
// reference table. From Nástroje → Referenční soubory ... the table's
// Soubor → Importovat → ze souboru formátu DGN ... opens the DGN wizard: the
// drawing is typed and read ahead, its levels and element types are offered
// checked, the shift that puts the drawing into the working territory turns
// the extent read-out black, the destination is named; "Dokončit" imports,
// reports the count and asks whether to attach the file. Then Soubor →
// Importovat → ze souboru v interním formátu ... copies that reference file,
// taken as a network table, into a second one, all its levels chosen from
// the tree's menu; it is attached as well. The program ends through the
// menu.
#include "journeys/Journey.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/exchange/dgn/DgnFixtures.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/reference/LayerRef.h"
#include "kernel/objects/GrfObject.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace refimportwizardjourney {

using journey::TJourney;
using journey::TScript;

// The progress window whose run has ended and which waits to be read.
TMultiProgressDlg* EndedProgress()
{
    // All the conditions are needed together. A visible close button with no levels left marks a
    // run that has ended, and the message check skips a window that has nothing to tell. The first
    // match wins, and nullptr means none is waiting yet, so a caller can poll this function and
    // then call it again to get the window itself.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TMultiProgressDlg*>(w); p && p->isVisible() && p->sbtClose &&
                                                           p->sbtClose->isVisible() && p->Levels().IsEmpty() &&
                                                           p->ProgressMessagesExists())
            return p;
    return nullptr;
}

// Searches all descendants of the window, so an item deep in a submenu is found without opening
// any menu. The text must match exactly, including the space and dots at its end. Window is used
// without a null check.
QAction* MenuItem(QWidget* Window, const QString& Text)
{
    for (QAction* a : Window->findChildren<QAction*>())
        if (a->text() == Text)
            return a;
    return nullptr;
}

// Counts by reading the whole file and adding one for each object handed to the callback. A file
// that does not open gives 0, just like an empty one, so a caller that needs to tell them apart
// must also ask for more than 0. Map must still exist, so this has to run before the program ends.
int ObjectCount(const QString& Table)
{
    TIdaError error;
    const QString db = Map->GetAsc() ? Map->GetAsc()->GetDbProxy(ltRef) : QString();
    int count = 0;
    if (const IGrfFilePtr file = TGrfFile::Open(db, Table, QString(), false, error)) {
        file->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr&) { ++count; });
        file->Close();
    }
    return count;
}

// The steps run as a coroutine that only notes what it sees in the locals captured by reference;
// the checks come after Run has returned. ASSERT macros cannot stand inside the coroutine, because
// they leave with a plain return. The locals start with values that fail the checks, so a step
// that was never reached shows up as a failure.
TEST(RefImportWizardJourney, ADrawingAndThenACopyOfItBecomeAttachedReferenceFiles)
{
    // Declared before the journey, so it is destroyed after it: the directory and the drawing in
    // it stay on disk as long as the program may read them.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString drawing = dir.filePath(QStringLiteral("vykres.dgn"));
    ASSERT_TRUE(dgnfixtures::WriteFile(drawing, dgnfixtures::StandardDrawing().Data));
    TJourney j;
    bool dgnEnabled = false, grfEnabled = false;
    int levelRows = 0;
    QString defsCaption;
    QColor extentColour;
    QString extentText, workingRect;
    QString dgnCount, grfCount;
    // -1 stands for not attached, since 0 is already a valid index in the table.
    int dgnAttached = -1, grfAttached = -1;
    int dgnObjects = 0, grfObjects = 0;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        // The wait tests the cast as well as the layer, so the same cast just below gives a usable
        // pointer once the wait is over.
        auto layerThere = J.UntilTrue(QStringLiteral("the reference layer"), [] {
            const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
            return layers && std::dynamic_pointer_cast<TLayerRef>(layers->GetLayer(ltRef));
        });
        co_await layerThere;
        const auto layer = std::dynamic_pointer_cast<TLayerRef>(Map->GetLayers()->GetLayer(ltRef));
        const QString db = Map->GetAsc()->GetDbProxy(ltRef);
        {
            // Kept as text in the order Y X Y X, only to explain a failed check of the extent's
            // colour.
            const TMapRectF w = Map->GetAsc()->GetWorkingRect();
            workingRect = QStringLiteral("%1 %2 %3 %4").arg(w.P1.Y).arg(w.P1.X).arg(w.P2.Y).arg(w.P2.X);
        }

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Referenční soubory ...")});
        auto tableShown = J.Window(QStringLiteral("Tabulka připojených referenčních souborů"));
        QWidget* table = co_await tableShown;
        // The state is read from the action itself before the menu is used. If the item is
        // missing, the flag stays false and the check fails.
        if (QAction* a = MenuItem(table, QStringLiteral("ze souboru formátu DGN ...")))
            dgnEnabled = a->isEnabled();
        if (QAction* a = MenuItem(table, QStringLiteral("ze souboru v interním formátu ...")))
            grfEnabled = a->isEnabled();

        // ---- the DGN wizard
        J.ChooseWindowMenu(table, {QStringLiteral("Soubor"), QStringLiteral("Importovat"),
                                   QStringLiteral("ze souboru formátu DGN ...")});
        auto dgnShown = J.Window(QStringLiteral("Import ze souboru formátu DGN"));
        QWidget* dgn = co_await dgnShown;
        // The guard turns null by itself when the wizard is deleted, so the later wait can ask
        // about the window whether closing destroys it or merely hides it.
        QPointer<QWidget> dgnGuard(dgn);
        // The page index is how the journey knows where the wizard stands: 1 is levels, 2
        // geometry, 3 destination. Each wait for it comes before the page's controls are read or
        // filled.
        auto* dgnPages = dgn->findChild<TcrCustomPageControl*>();
        J.Type(dgn, QStringLiteral("cbeSourceFileName"), drawing);
        J.Click(dgn, QStringLiteral("sbtNext"));
        auto onLevels = J.UntilTrue(QStringLiteral("the levels page"),
                                    [&] { return dgnPages && dgnPages->ActivePageIndex() == 1; });
        co_await onLevels;
        if (auto* tree = dgn->findChild<TcrTreeView*>(QStringLiteral("trvLevelLinks")))
            for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
                ++levelRows;
        if (auto* defs = dgn->findChild<QAbstractButton*>(QStringLiteral("chbImportDefs")))
            defsCaption = defs->text();
        // Nothing is changed on the levels page, so the import takes the levels and types just as
        // they were offered.
        J.Click(dgn, QStringLiteral("sbtNext"));
        auto onGeometry = J.UntilTrue(QStringLiteral("the geometry page"),
                                      [&] { return dgnPages && dgnPages->ActivePageIndex() == 2; });
        co_await onGeometry;
        J.Type(dgn, QStringLiteral("edtMoveY"), QStringLiteral("740000"));
        J.Type(dgn, QStringLiteral("edtMoveX"), QStringLiteral("1045000"));
        auto* range = dgn->findChild<QPlainTextEdit*>(QStringLiteral("edtRange"));
        // The typing is played as the events come: the read-out follows it.
        auto* moveY = dgn->findChild<QLineEdit*>(QStringLiteral("edtMoveY"));
        auto* moveX = dgn->findChild<QLineEdit*>(QStringLiteral("edtMoveX"));
        // Both fields are compared with their full text, so a half-typed shift such as 104500 does
        // not end the wait. Reading the colour earlier could catch the extent for an unfinished
        // shift.
        auto shifted = J.UntilTrue(QStringLiteral("the shift to be typed"), [&] {
            return moveY && moveX && moveY->text() == QStringLiteral("740000") && moveX->text() == QStringLiteral("1045000");
        });
        co_await shifted;
        if (range) {
            extentColour = range->palette().color(QPalette::Text);
            extentText = range->toPlainText();
        }
        J.Click(dgn, QStringLiteral("sbtNext"));
        auto onDest = J.UntilTrue(QStringLiteral("the destination page"),
                                  [&] { return dgnPages && dgnPages->ActivePageIndex() == 3; });
        co_await onDest;
        // This name is used again below as the source of the second wizard, for the look-up in the
        // layer's table and for counting the objects, so all of them must change together.
        J.Type(dgn, QStringLiteral("cbeDestFileName"), QStringLiteral("vykres"));
        // On the last page the same button finishes the wizard, so this click starts the import.
        J.Click(dgn, QStringLiteral("sbtNext"));
        // The DGN import tells its end in the progress window.
        auto dgnDone = J.UntilTrue(QStringLiteral("the DGN import's summary"), [] { return EndedProgress() != nullptr; },
                                   600000);
        co_await dgnDone;
        // The wait only tells that such a window exists, so it is looked up again here. All its
        // messages are joined, because the summary may stand among others, and they are read
        // before the window is closed.
        if (TMultiProgressDlg* progress = EndedProgress()) {
            for (int i = 0; i < progress->MessageCount(); ++i)
                dgnCount += progress->MessageText(i) + QStringLiteral("\n");
            J.Click(progress->sbtClose);
        }
        auto dgnAsked = J.Message(QStringLiteral("Chcete importovaný soubor připojit do tabulky referenčních souborů?"));
        QWidget* dgnQuestion = co_await dgnAsked;
        J.Click(dgnQuestion, QStringLiteral("Ano"));
        auto dgnClosed =
            J.UntilTrue(QStringLiteral("the DGN wizard to close"), [dgnGuard] { return !dgnGuard || !dgnGuard->isVisible(); });
        co_await dgnClosed;

        // ---- the graphic-file wizard over the file just made
        J.ChooseWindowMenu(table, {QStringLiteral("Soubor"), QStringLiteral("Importovat"),
                                   QStringLiteral("ze souboru v interním formátu ...")});
        auto grfShown = J.Window(QStringLiteral("Import grafiky ze souboru interního formátu"));
        QWidget* grf = co_await grfShown;
        QPointer<QWidget> grfGuard(grf);
        auto* grfPages = grf->findChild<TcrCustomPageControl*>();
        // Index 1 takes the source as a network table, which fits the name typed next: the
        // database, an arrow and the table.
        if (auto* connection = grf->findChild<QComboBox*>(QStringLiteral("cmbSourceConnectionType")))
            connection->setCurrentIndex(1);
        J.Type(grf, QStringLiteral("cbeSourceFileName"), db + QStringLiteral("->vykres"));
        J.Click(grf, QStringLiteral("sbtNext"));
        auto onParams = J.UntilTrue(QStringLiteral("the parameters page"),
                                    [&] { return grfPages && grfPages->ActivePageIndex() == 1; });
        co_await onParams;
        // The action is triggered directly, without popping the menu up. Leaving a level
        // unselected would leave its objects out of the copy, and the two counts would no longer
        // agree.
        if (auto* menu = grf->findChild<QMenu*>(QStringLiteral("pmnSelectedLevels")))
            for (QAction* a : menu->actions())
                if (a->text() == QStringLiteral("Vybrat vše"))
                    a->trigger();
        J.Click(grf, QStringLiteral("sbtNext"));
        auto onGrfDest = J.UntilTrue(QStringLiteral("the destination page"),
                                     [&] { return grfPages && grfPages->ActivePageIndex() == 2; });
        co_await onGrfDest;
        J.Type(grf, QStringLiteral("cbeDestFileName"), QStringLiteral("kopie"));
        J.Click(grf, QStringLiteral("sbtNext"));
        // Unlike the DGN import, this one is awaited through a message box with the summary, and
        // the question about attaching is awaited after its Ok.
        auto grfDone = J.Message(QStringLiteral("Import úspěšně dokončen"), 600000);
        QWidget* grfSummary = co_await grfDone;
        grfCount = TJourney::MessageText(grfSummary);
        J.Click(grfSummary, QStringLiteral("Ok"));
        auto grfAsked = J.Message(QStringLiteral("Chcete importovaný soubor připojit do tabulky referenčních souborů?"));
        QWidget* grfQuestion = co_await grfAsked;
        J.Click(grfQuestion, QStringLiteral("Ano"));
        auto grfClosed =
            J.UntilTrue(QStringLiteral("the graphic-file wizard to close"), [grfGuard] { return !grfGuard || !grfGuard->isVisible(); });
        co_await grfClosed;
        // Closed only if one is waiting; the journey does not depend on this wizard leaving a
        // progress window behind.
        if (TMultiProgressDlg* progress = EndedProgress())
            J.Click(progress->sbtClose);

        // The table is left with its cancel button, yet both files are expected to be attached
        // afterwards: the answers to the wizards' questions must be enough.
        J.Click(table, QStringLiteral("CancelBtn"));
        auto tableGone = J.Gone(QStringLiteral("Tabulka připojených referenčních souborů"));
        co_await tableGone;
        if (const auto cfg = layer->GetCfg()) {
            dgnAttached = cfg->GetFileIndex(QStringLiteral("vykres"));
            grfAttached = cfg->GetFileIndex(QStringLiteral("kopie"));
        }
        // Counted while the program still runs, because the database name comes from Map.
        dgnObjects = ObjectCount(QStringLiteral("vykres"));
        grfObjects = ObjectCount(QStringLiteral("kopie"));

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* end = co_await questionShown;
        J.Click(end, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(dgnEnabled);
    EXPECT_TRUE(grfEnabled);
    EXPECT_GE(levelRows, 2);
    EXPECT_TRUE(defsCaption.startsWith(QStringLiteral("Importovat definice bodových objektů ("))) << defsCaption.toStdString();
    EXPECT_EQ(extentColour, QColor(Qt::black)) << extentText.toStdString() << " in " << workingRect.toStdString();
    EXPECT_TRUE(dgnCount.contains(QStringLiteral("Import úspěšně dokončen.<br>Naimportováno"))) << dgnCount.toStdString();
    EXPECT_GE(dgnAttached, 0);
    EXPECT_GE(grfAttached, 0);
    // Needed beside the next check, which two files that could not be opened would also pass with
    // 0 equal to 0.
    EXPECT_GT(dgnObjects, 0);
    EXPECT_EQ(grfObjects, dgnObjects);
    // The number is matched with the words around it, so 12 objects need "Naimportováno 12
    // objektů" and a reported 120 would not pass.
    EXPECT_TRUE(grfCount.contains(QStringLiteral("Naimportováno ") + QString::number(dgnObjects) + QStringLiteral(" objektů")))
        << grfCount.toStdString();
}

} // namespace refimportwizardjourney
