/*
 * Drives two bulk tools of the active file through their menus and dialogs as coroutine steps of a
 * journey. Each step posts input through TJourney, then suspends on a wait for the window, message
 * or state that the next input needs, so the order of the waits matters as much as that of the
 * clicks. The fast deletion finds tree rows by the number in their node data and ticks them by
 * keyboard. For the bulk update, OpenBulkUpdate must run first, because it hands out the dialog
 * that TypeBulkValueAndStart works in.
 */
#include "journeys/ActiveFileToolSteps.h"

#include "kernel/controls/CrTreeView.h"
#include "kernel/tools/DbUpdateDlg.h"
#include "kernel/tools/FastDeleteDlg.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

namespace journey {

namespace {

// The text a person reads on the row of the item numbered Number.
QString RowText(TcrTreeView* Tree, int Number)
{
    // A null Tree makes the start node null, so the loop ends before Tree is dereferenced.
    for (PVirtualNode n = Tree ? Tree->GetFirst() : nullptr; n; n = Tree->GetNext(n))
        if (const auto* d = Tree->GetNodeData<TFastDeleteDlg::TNode>(n); d && d->Number == Number)
            return Tree->Text(n, 0);
    return QString();
}

// Whether the row of the item numbered Number shows its tick.
bool RowTicked(TcrTreeView* Tree, int Number)
{
    for (PVirtualNode n = Tree ? Tree->GetFirst() : nullptr; n; n = Tree->GetNext(n))
        if (const auto* d = Tree->GetNodeData<TFastDeleteDlg::TNode>(n); d && d->Number == Number)
            return Tree->CheckState(n) == csCheckedNormal || Tree->CheckState(n) == csCheckedPressed;
    return false;
}

// He clicks the row under its root and ticks it with the space bar, and
// looks that the tick is there.
TScript TickRow(TJourney& J, QPointer<TcrTreeView> Tree, QString Root, int Number)
{
    const QString text = RowText(Tree, Number);
    // EXPECT rather than ASSERT, whose plain return is not allowed in a coroutine; the script
    // therefore goes on after a failure.
    EXPECT_FALSE(text.isEmpty()) << Number;
    auto clicked = ClickTreeRow(J, Tree, {Root, text}, 0);
    co_await clicked;
    J.Key(Tree, Qt::Key_Space);
    // The lambda holds the QPointer, so a tree destroyed during the wait reads as null and
    // RowTicked answers false.
    auto ticked = J.UntilTrue(text + QStringLiteral(" ticked"), [Tree, Number] { return RowTicked(Tree, Number); });
    co_await ticked;
}

} // namespace

TScript FastDeleteByHand(TJourney& J, int Kind, int Level, QString Question, QString* Asked)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"),
                  QStringLiteral("Rychlé odstranění objektů ...")});
    auto shown = J.Window(QStringLiteral("Rychle odstranění objektů "));
    QWidget* dialog = co_await shown;
    auto* kinds = dynamic_cast<TcrTreeView*>(TJourney::Control(dialog, QStringLiteral("KindTree")));
    auto* levels = dynamic_cast<TcrTreeView*>(TJourney::Control(dialog, QStringLiteral("LevelTree")));
    EXPECT_TRUE(kinds && levels);
    auto kindTicked = TickRow(J, kinds, QStringLiteral("Druhy"), Kind);
    co_await kindTicked;
    auto levelTicked = TickRow(J, levels, QStringLiteral("Vrstvy"), Level);
    co_await levelTicked;
    J.Click(dialog, QStringLiteral("OkBtn"));
    auto asked = J.Message(Question);
    QWidget* ask = co_await asked;
    // The text is read before the answer is clicked, while the question is still open.
    if (Asked)
        *Asked = TJourney::MessageText(ask);
    J.Click(ask, QStringLiteral("Ano"));
}

// Dialog and LevelText are written after suspensions, so the caller's variables must outlive the
// script.
TScript OpenBulkUpdate(TJourney& J, uint16_t Level, QWidget*& Dialog, QString& LevelText, int TimeoutMs)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"),
                  QStringLiteral("Editace interních databází ...")});
    auto asked = J.Message(QStringLiteral("Chcete načíst databázové položky existujících objektů"));
    QWidget* question = co_await asked;
    J.Click(question, QStringLiteral("Ano"));
    // This wait and the one for the level each get the full TimeoutMs: with 60000, the two
    // together may take 120000.
    auto shown = J.Window(QStringLiteral("Nastavení databázových položek"), TimeoutMs);
    QWidget* dialog = co_await shown;
    Dialog = dialog;
    auto read = J.UntilTrue(QStringLiteral("the level with its records"), [dialog, Level, &LevelText] {
        auto* tree = qobject_cast<QTreeWidget*>(TJourney::Control(dialog, QStringLiteral("Tree")));
        // The blank after the number keeps level 1 from matching a row that starts with "10 ". A
        // missing tree counts as not found yet, and the next poll looks it up again.
        for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0).startsWith(QString::number(Level) + QLatin1Char(' '))) {
                LevelText = tree->topLevelItem(i)->text(0);
                tree->setCurrentItem(tree->topLevelItem(i));
                return true;
            }
        return false;
    }, TimeoutMs);
    co_await read;
}

TScript TypeBulkValueAndStart(TJourney& J, QWidget* Dialog, uint16_t Level, TidaFields Fields, QString Field,
                              QString Value)
{
    // The position in Fields becomes part of the editor's name: the second field gives 1. With
    // duplicate names the last one wins.
    int index = -1;
    for (int i = 0; i < Fields.size(); ++i)
        if (Fields[i].Name == Field)
            index = i;
    EXPECT_GE(index, 0) << Field.toStdString();
    const QString editor = TDbUpdateDlg::EditorName(QStringLiteral("ED"), Level, index);
    auto page = J.UntilTrue(QStringLiteral("the field's editor"),
                            [Dialog, editor] { return TJourney::Control(Dialog, editor) != nullptr; });
    co_await page;
    // The first record's value stands in the editor: he selects it and
    // types the new one over it.
    QWidget* edit = TJourney::Control(Dialog, editor);
    J.Click(Dialog, editor);
    // Home comes first so that Shift+End spans the whole value; with the cursor after "12" in
    // "1234", typing 5 would otherwise leave "125".
    J.Key(edit, Qt::Key_Home);
    J.Key(edit, Qt::Key_End, Qt::ShiftModifier);
    J.Type(Dialog, editor, Value);
    // A disabled Qt button ignores clicks, so the script waits until it is enabled.
    auto ready = J.UntilTrue(QStringLiteral("\"Provést\" enabled"), [Dialog] {
        QWidget* start = TJourney::Control(Dialog, QStringLiteral("StartBtn"));
        return start && start->isEnabled();
    });
    co_await ready;
    // The script ends with this click; waiting for the update's outcome is left to the caller.
    J.Click(Dialog, QStringLiteral("StartBtn"));
}

} // namespace journey
