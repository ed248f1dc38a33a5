/*
 * Scripted steps, written as coroutines, that open the list of DSPS actions and import a new
 * action through its wizard. A journey opens the list first and passes it to the import, which
 * triggers the tool bar item, fills the first page, runs the wizard and reads the list's cells.
 * Waits on what the windows show keep later input from running ahead of the program.
 */
#include "journeys/DspsSteps.h"

#include "kernel/controls/CrTreeView.h"

#include <QAction>

namespace journey {

// List is a reference written only after the wait, so the caller's variable must outlive the
// coroutine.
TScript OpenDspsList(TJourney& J, QWidget*& List)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("DSPS"), QStringLiteral("Seznam akcí ...")});
    auto shown = J.Window(QStringLiteral("Seznam akcí DSPS"));
    List = co_await shown;
}

void ChooseDspsListItem(QWidget* List, const QString& Name)
{
    // Queued, so the action runs from the event loop after this call returns; a missing list or
    // item queues nothing.
    if (QAction* item = List ? List->findChild<QAction*>(Name) : nullptr)
        QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection);
}

TScript DspsFirstPage(TJourney& J, QPointer<QWidget> Wizard, QString Ec, QString Name, QString Folder, QString Shown)
{
    J.Type(Wizard, QStringLiteral("edtAkce"), Ec);
    J.Type(Wizard, QStringLiteral("edtNazev"), Name);
    J.Type(Wizard, QStringLiteral("edSource"), Folder);
    auto filesListed = J.UntilTrue(QStringLiteral("the drawing in the wizard's list"), [Wizard, Shown] {
        return Wizard && Cells(Wizard).contains(Shown);
    });
    co_await filesListed;
    if (QAction* all = Wizard ? Wizard->findChild<QAction*>(QStringLiteral("tbiAll")) : nullptr)
        QMetaObject::invokeMethod(all, &QAction::trigger, Qt::QueuedConnection);
    // Only the first row's check state is tested, standing for the whole list.
    auto chosen = J.UntilTrue(QStringLiteral("the drawings chosen"), [Wizard] {
        auto* files = Wizard ? Wizard->findChild<TcrTreeView*>(QStringLiteral("trvFiles")) : nullptr;
        return files && files->GetFirst() && files->CheckState(files->GetFirst()) == csCheckedNormal;
    }, 5000);
    co_await chosen;
}

TScript ImportDspsAction(TJourney& J, QPointer<QWidget> List, QString Ec, QString Name, QString Folder,
                         QString Shown, QStringList* Messages, QStringList* Rows)
{
    ChooseDspsListItem(List, QStringLiteral("NewMnu"));
    auto wizardShown = J.Window(QStringLiteral("Nová akce DSPS"));
    QPointer<QWidget> wizard = co_await wizardShown;
    auto firstPage = DspsFirstPage(J, wizard, Ec, Name, Folder, Shown);
    co_await firstPage;
    // Only the offer of another import is answered "Ne"; other messages get an empty string.
    auto imported = RunWizard(J, QStringLiteral("Nová akce DSPS"), {}, Messages, {}, {}, [](const QString& Message) {
        return Message.contains(QStringLiteral("Import další akce")) ? QStringLiteral("Ne") : QString();
    });
    co_await imported;
    // Rows is filled after this wait and before Escape closes the list; it must not be null.
    auto listed = J.UntilTrue(QStringLiteral("the new action in the list"),
                              [List, Ec] { return List && Cells(List).contains(Ec); }, 60000);
    co_await listed;
    *Rows = Cells(List);
    J.Key(List, Qt::Key_Escape);
    auto listGone = J.Gone(QStringLiteral("Seznam akcí DSPS"));
    co_await listGone;
}

} // namespace journey
