/*
 * Plays a user's steps through menus, dialogs and map clicks, so that journeys can share them.
 * ViewMiddle ties two of them together: the accident file and the hand-drawn node are both placed
 * around the point it returns, so they meet only if the view stays put between the two calls. The
 * variant is set up by running the program's own entry point, before a journey starts. The steps
 * that wait are coroutines, and a caller has to await each one before the next.
 */
#include "journeys/AccidentCommandSteps.h"

#include "kernel/app/ProgramEntry.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/controls/PageControl.h"
#include "kernel/display/MapWindow.h"

#include <QAbstractButton>
#include <QTest>

#include <cmath>

namespace journey {

const QString CrossTestCaption = QStringLiteral("Křížový test grafiky a databází");

bool SetUpVariant(const char* Variable)
{
    // The arrays own writable, null-terminated copies, since argv takes char* and not const char*;
    // they must live until the call returns.
    QByteArray name("karbolinex"), setup("/setup"), var(Variable);
    char* argv[] = {name.data(), setup.data(), var.data(), nullptr};
    return MapProgramEntry(3, argv) == 0;
}

TMapCoordF ViewMiddle()
{
    TMapWindow* window = TJourney::ActiveMapWindow();
    if (!window)
        return TMapCoordF(740000, 1045000);
    const TMapRectF view = window->GetProjection()->Rect();
    // Rounded to whole units, so that grid points and the clicked node get whole coordinates.
    return TMapCoordF(std::round((view.P1.Y + view.P2.Y) / 2), std::round((view.P1.X + view.P2.X) / 2));
}

TImportFiles AccidentsAroundTheView(TJourney& J, const QString& Stem, int Count)
{
    const TMapCoordF middle = ViewMiddle();
    // Rounded up: 250 accidents make one row, 251 make two; a Count of 0 gives an empty list.
    const int rows = (Count + 249) / 250;
    QList<TPoliceAccident> accidents;
    // Y runs from 625 below the middle to 620 above it, then a new row starts 5 further in X. With
    // 600 accidents there are 3 rows, the integer offset is 7, and the rows lie at -7, -2 and +3;
    // K251 opens the second.
    for (int i = 0; i < Count; ++i)
        accidents << TPoliceAccident{QStringLiteral("K%1").arg(i + 1),
                                     TMapCoordF(middle.Y - 625 + (i % 250) * 5, middle.X - rows * 5 / 2 + (i / 250) * 5)};
    return WriteImport(J, Stem, TPoliceForm::Text, AccidentGrid(TPoliceForm::Text, accidents));
}

TScript DrawNodeInTheView(TJourney& J, int Number)
{
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Přerušit režim")});
    // Taken before zooming, while the view is still the one the accident file was laid around.
    const TMapCoordF at = ViewMiddle();
    auto zoomed = ZoomInAt(J, at, 2000);
    co_await zoomed;
    auto selecting = ChooseSelectionMode(J);
    co_await selecting;
    auto nodeLevel = MakeAccidentLevelActive(J, {QStringLiteral("Redukovaná liniová síť"), QStringLiteral("1 Uzly")}, 1);
    co_await nodeLevel;
    QStringList created;
    auto drawn = CreateObjectByHand(J, {at}, {{QStringLiteral("NumberEdi"), QString::number(Number)}}, created);
    co_await drawn;
}

TScript StartLocalisationRepair(TJourney& J)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Křížový test ...")});
    auto shown = J.Window(CrossTestCaption);
    QWidget* dialog = co_await shown;
    auto* pages = dialog->findChild<TcrPageControl*>(QStringLiteral("PageControl"));
    // The drawn node may be selected: on the page "Výběr" the whole file.
    if (pages)
        QTest::mouseClick(pages, Qt::LeftButton, {}, pages->TabRect(3).center());
    auto scope = J.UntilTrue(QStringLiteral("the run's scope shown"), [dialog] {
        return TJourney::Control(dialog, QStringLiteral("AllObjectsRad")) != nullptr;
    });
    co_await scope;
    auto* all = qobject_cast<QAbstractButton*>(TJourney::Control(dialog, QStringLiteral("AllObjectsRad")));
    // Clicked only while unset, so a choice already made is left alone.
    if (all && !all->isChecked())
        ClickIndicator(all);
    if (pages)
        QTest::mouseClick(pages, Qt::LeftButton, {}, pages->TabRect(1).center());
    auto page = J.UntilTrue(QStringLiteral("the database tests shown"), [dialog] {
        return TJourney::Control(dialog, QStringLiteral("UseTestLokRedSite")) != nullptr;
    });
    co_await page;
    auto* use = qobject_cast<QAbstractButton*>(TJourney::Control(dialog, QStringLiteral("UseTestLokRedSite")));
    // A click on a set check box would clear it, hence the look at its state first.
    if (use && !use->isChecked())
        J.Click(dialog, QStringLiteral("UseTestLokRedSite"));
    J.Click(dialog, QStringLiteral("RepairChk"));
    auto ready = J.UntilTrue(QStringLiteral("the test button enabled"), [dialog] {
        QWidget* ok = TJourney::Control(dialog, QStringLiteral("OkBtn"));
        return ok && ok->isEnabled();
    });
    co_await ready;
    J.Click(dialog, QStringLiteral("OkBtn"));
}

} // namespace journey
