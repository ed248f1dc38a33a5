/*
 * Drives the sharing dialogs as awaitable steps, so that a journey can chain them with co_await
 * inside one script. The steps that work on windows follow one rhythm: act, wait for the window or
 * the row count that proves the action took, and only then go on. The wait before the next action
 * matters because the dialogs are found by title and their lists by row count. Results leave
 * through references or pointers of the caller, which must outlive the awaited step.
 */
#include "journeys/SharingSteps.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/layers/sharing/LayerSgf.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

namespace sharingsteps {

using journey::TJourney;
using journey::TScript;

TScript AdministratorsFirstLogIn(TJourney& J)
{
    auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
    QWidget* notice = co_await noticeShown;
    J.Click(notice, QStringLiteral("Ok"));
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
}

// Looked up afresh on each call, so it can be polled while the map or its layers don't exist yet;
// a layer of another type under ltSgf also gives null.
std::shared_ptr<TLayerSgf> SharingLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? std::dynamic_pointer_cast<TLayerSgf>(layers->GetLayer(ltSgf)) : nullptr;
}

// Name is taken by value so that the coroutine keeps its own copy: a temporary passed by the
// caller is gone before the co_await. Listed is the total after the addition, not the number
// added: two calls on an empty list pass 1 and then 2.
TScript AddSharing(TJourney& J, QWidget* List, QString Name, int Listed, QString* Files)
{
    // A click that a busy machine lost before the list took it is clicked
    // again, as a person does when nothing happened; the second time the
    // button is pressed from the keyboard (Space), which no pointer state
    // left by an earlier step can swallow.
    // Whether a lost click reached the button at all says where it was lost.
    auto* add = List->findChild<QPushButton*>(QStringLiteral("btnAdd"));
    // Shared with the connected lambda, which can still be called after this step has ended, for
    // as long as List and the button live.
    auto clicks = std::make_shared<int>(0);
    if (add)
        QObject::connect(add, &QPushButton::clicked, List, [clicks] { ++*clicks; });
    // Up to 30 looks 300 ms apart, about 9 seconds. Turn 0 clicks, turn 10 presses Space, turn 20
    // clicks again, and the other turns only wait; without a found button turn 10 clicks too.
    for (int i = 0; i < 30 && !TJourney::ShownWindow(QStringLiteral("Nastavení sdílení")); ++i) {
        if (i == 10 && add) {
            J.Key(add, Qt::Key_Space);
        } else if (i % 10 == 0) {
            J.Click(List, QStringLiteral("btnAdd"));
        }
        auto looked = J.Pause(300);
        co_await looked;
    }
    if (!TJourney::ShownWindow(QStringLiteral("Nastavení sdílení")) && add) {
        // The position is relative to the button's parent, not to the screen.
        const QRect at = add->geometry();
        // A window is disabled with the window that owns it.
        const QWidget* owner = List->parentWidget();
        const QString ownerState =
            owner ? QStringLiteral("owned by %1 „%2“ (%3)")
                        .arg(QString::fromLatin1(owner->metaObject()->className()), owner->window()->windowTitle(),
                             owner->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"))
                  : QStringLiteral("owned by no window");
        // Each arg() fills the lowest marker left, whatever its place in the text. The calls
        // therefore follow the numbers: the list's state is the eighth, the screen the ninth and
        // the owner the tenth.
        const QString state =
            QStringLiteral("\"Přidat ...\" opened nothing, the list %8, %10: clicked %1 times, %2, %3, at %4,%5 %6×%7\n%9")
                .arg(*clicks)
                .arg(add->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"))
                .arg(add->isVisible() ? QStringLiteral("visible") : QStringLiteral("hidden"))
                .arg(at.x())
                .arg(at.y())
                .arg(at.width())
                .arg(at.height())
                .arg(List->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"))
                .arg(TJourney::Screen())
                .arg(ownerState);
        // Records the failure without leaving the step, so the wait for the window below still
        // runs.
        ADD_FAILURE() << state.toStdString();
    }
    auto editShown = J.Window(QStringLiteral("Nastavení sdílení"));
    QWidget* edit = co_await editShown;
    J.Type(edit, QStringLiteral("edtName"), Name);
    if (Files) {
        J.Click(edit, QStringLiteral("btnGrfAdd"));
        auto chooserShown = J.Window(QStringLiteral("Výběr databází a tabulek"));
        QWidget* chooser = co_await chooserShown;
        auto* tables = chooser->findChild<TcrTreeView*>(QStringLiteral("Tree"));
        // The file is in the database of the graphic files.
        auto waterChosen =
            journey::ClickTreeRow(J, tables, {QStringLiteral("KARBOLINEXGRF"), QStringLiteral("Voda")}, 0);
        co_await waterChosen;
        J.Click(chooser, QStringLiteral("OkBtn"));
        auto chooserGone = J.Gone(QStringLiteral("Výběr databází a tabulek"));
        co_await chooserGone;
        // Exactly one row must be there before its text is read; topLevelItem(0) would be null on
        // an empty tree.
        auto fileListed = J.UntilTrue(QStringLiteral("the water file in the sharing"), [edit] {
            const auto* files = edit->findChild<QTreeWidget*>(QStringLiteral("GrfTree"));
            return files && files->topLevelItemCount() == 1;
        });
        co_await fileListed;
        *Files = edit->findChild<QTreeWidget*>(QStringLiteral("GrfTree"))->topLevelItem(0)->text(0);
    }
    J.Click(edit, QStringLiteral("btnOk"));
    auto editGone = J.Gone(QStringLiteral("Nastavení sdílení"));
    co_await editGone;
    auto listed = J.UntilTrue(Name + QStringLiteral(" listed"), [List, Listed] {
        const auto* tree = List->findChild<QTreeWidget*>(QStringLiteral("Tree"));
        return tree && tree->topLevelItemCount() == Listed;
    });
    co_await listed;
}

TScript OpenSharings(TJourney& J, int Listed, QWidget*& List)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Správa sdílených souborů ...")});
    auto listShown = J.Window(QStringLiteral("Správa sdílených souborů"));
    QWidget* list = co_await listShown;
    auto rowsThere = J.UntilTrue(QStringLiteral("the stored sharings listed"), [list, Listed] {
        const auto* tree = list->findChild<QTreeWidget*>(QStringLiteral("Tree"));
        return tree && tree->topLevelItemCount() == Listed;
    });
    co_await rowsThere;
    List = list;
}

// Names is appended to, not cleared. Its order is the layer's own, which can differ from the order
// of adding.
TScript ConfirmSharings(TJourney& J, QWidget* List, int Taken, QStringList& Names)
{
    J.Click(List, QStringLiteral("btnOk"));
    auto listGone = J.Gone(QStringLiteral("Správa sdílených souborů"));
    co_await listGone;
    auto layerTook = J.UntilTrue(QStringLiteral("the layer to take the sharings"),
                                 [Taken] { return SharingLayer() && SharingLayer()->GetInfoCount() == Taken; });
    co_await layerTook;
    for (int i = 0; i < Taken; ++i)
        Names << SharingLayer()->GetInfoName(i);
}

// The definition must be gone before the list is clicked, so both windows have to be open on
// entry.
TScript LeaveAndEnd(TJourney& J, QWidget* Edit, QWidget* List)
{
    J.Click(Edit, QStringLiteral("btnCancel"));
    auto editGone = J.Gone(QStringLiteral("Nastavení sdílení"));
    co_await editGone;
    J.Click(List, QStringLiteral("btnCancel"));
    auto listGone = J.Gone(QStringLiteral("Správa sdílených souborů"));
    co_await listGone;
    auto closed = J.CloseProgram();
    co_await closed;
}

// A null List or a missing tree gives an empty result, the same as a list without rows.
QStringList ListedSharings(const QWidget* List)
{
    QStringList names;
    const auto* tree = List ? List->findChild<QTreeWidget*>(QStringLiteral("Tree")) : nullptr;
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
        names << tree->topLevelItem(i)->text(0);
    return names;
}

} // namespace sharingsteps
