// The shortcut editor: the actions offered by category, the shortcuts
// shown from a text and the defaults, the text that stores only what
// differs, adding, changing, removing and swapping with their refusals and
// questions, and the registry that applies the result.
#include "kernel/app/ShortCutsEdit.h"

#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Xml.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/InputEditDlg.h"
#include "GuiRegistryFixture.h"
#include "support/ScriptedMessages.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Decodes a literal as UTF-8, which the Czech captions need; a Latin-1 conversion would garble
// letters such as "ž".
QString u(const char* s) { return QString::fromUtf8(s); }

class TModuleFile : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TModuleFile(QObject* Owner = nullptr) : TMapActionModule(Owner)
    {
        setObjectName(u("ModuleFile"));
        // The trailing " ..." is there to be stripped: the editor shows "Uložit".
        Save = Add("A_Save", u("Uložit ..."), u("Soubor"), scCtrl | 'S');
        // A backslash separates the levels of a category, shown as "soubor - Tisk". The small "s"
        // differs from the category of A_Save on purpose: both actions must land under one node.
        Print = Add("A_Print", u("Tisk"), u("soubor\\Tisk"), scCtrl | 'P');
        // The comma belongs to the name of the level and does not split it. Key 0 means no
        // shortcut, so this action is the one that tests give a key to.
        Zoom = Add("A_Zoom", u("Přiblížit"), u("Okna\\Zobrazit, skrýt"), 0);
        // The editor leaves out an action whose category starts with "x", even though this one has
        // a key; A_Loose below is left out for its empty category.
        Inner = Add("A_Inner", u("Vnitřní"), u("xVnitřní"), scCtrl | 'I');
        Loose = Add("A_Loose", u("Bez kategorie"), QString(), 0);
    }
    QAction* Add(const char* Name, const QString& Caption, const QString& Category, TShortCut Key)
    {
        QAction* a = AddAction(QLatin1String(Name), Caption, Key);
        // AddAction takes no category, so it travels as a dynamic property of the action, under
        // this exact name.
        a->setProperty("Category", Category);
        return a;
    }
    QAction* Save;
    QAction* Print;
    QAction* Zoom;
    QAction* Inner;
    QAction* Loose;
};

// A shortcut as the editor's text form writes it.
const QString CtrlS = ShortCutText(scCtrl | 'S');
const QString CtrlP = ShortCutText(scCtrl | 'P');

class ShortCutsEditor : public TGuiRegistryTest
{
protected:
    void SetUp() override
    {
        TGuiRegistryTest::SetUp();
        Module = Gui->RegisterActionModule<TModuleFile>();
        Gui->Activate();
        // Created only after the module is registered and the GUI activated: the first test reads
        // the action tree with no load in between, so the tree has to be complete once the editor
        // is built.
        Edi = std::make_unique<TShortCutsEdi>();
    }
    void TearDown() override
    {
        // The editor goes while the GUI it was built beside still exists.
        Edi.reset();
        TGuiRegistryTest::TearDown();
    }
    // Sets up the reply to the input question and so has to come before the command that asks it.
    // Ok = false stands for cancelling.
    static void Answer(const QString& Text, bool Ok = true) { AnswerInput(Text, Ok); }
    // "key | caption" of every assignment, in list order.
    QStringList Lines() const
    {
        QStringList lines;
        for (const TShortCutItem* item : Edi->Assignments())
            lines << item->text(0) + u(" | ") + item->text(1);
        return lines;
    }
    // The commands work on the current item of a tree, so focusing is how a test picks their
    // target. A name without a node gives null, which leaves nothing focused.
    void FocusAction(const char* Name) { Edi->ActionTree->setCurrentItem(Edi->ActionNode(QLatin1String(Name))); }
    void FocusAssignment(const char* Name)
    {
        Edi->ShortCutList->setCurrentItem(Edi->AssignmentOf(QLatin1String(Name)));
    }
    QString Stored()
    {
        QString data;
        Edi->GetTemplateData(data);
        return data;
    }
    // The stored shortcut of an action; -1 when the text names none.
    static int StoredKey(const QString& Data, const char* Name)
    {
        // The results are kept apart: -2 for a text that does not parse or has no root, -1 for an
        // action the text does not name, 0 for a shortcut stored as removed. A value that is no
        // number also reads as 0, because toInt falls back to it.
        TXmlDocument doc;
        if (!doc.LoadFromXml(Data) || !doc.DocumentElement())
            return -2;
        const IXmlNodePtr n = doc.DocumentElement()->Find(QLatin1String(Name));
        return n ? n->Value().toInt() : -1;
    }

    TModuleFile* Module = nullptr;
    std::unique_ptr<TShortCutsEdi> Edi;
};

// Lists a node before its children, each level two spaces deeper, so that one string list pins
// order and nesting together.
QStringList TreeText(QTreeWidgetItem* Item, const QString& Indent = QString())
{
    QStringList lines{Indent + Item->text(0)};
    for (int i = 0; i < Item->childCount(); ++i)
        lines << TreeText(Item->child(i), Indent + u("  "));
    return lines;
}

} // namespace

TEST_F(ShortCutsEditor, OffersTheActionsByCategoryWithoutTheInternalOnes)
{
    QStringList lines;
    for (int i = 0; i < Edi->ActionTree->topLevelItemCount(); ++i)
        lines << TreeText(Edi->ActionTree->topLevelItem(i));
    // Categories first, then actions, by caption; the levels of a category
    // are found without regard to case (the first action's text names
    // it); " ..." leaves the caption.
    EXPECT_EQ(lines, QStringList({u("Okna"), u("  Zobrazit, skrýt"), u("    Přiblížit"), u("soubor"), u("  Tisk"),
                                  u("    Tisk"), u("  Uložit")}));
    EXPECT_EQ(Edi->ActionNode(u("A_Inner")), nullptr);
    EXPECT_EQ(Edi->ActionNode(u("A_Loose")), nullptr);
    // The path joins the levels with " - " and leaves the caption out.
    EXPECT_EQ(Edi->ActionNode(u("A_Print"))->CategoryPath, u("soubor - Tisk"));
    EXPECT_EQ(Edi->ActionNode(u("A_Print"))->OwnerClass, u("TModuleFile"));
}

TEST_F(ShortCutsEditor, OpeningShowsEveryDefaultShortcut)
{
    Edi->LoadTemplateData(QString());
    // The lines are in the order of the key text, Ctrl+P before Ctrl+S. The path keeps the
    // spelling of each action's own category, hence "Soubor" here although the tree node is called
    // "soubor".
    EXPECT_EQ(Lines(), QStringList({CtrlP + u(" | soubor - Tisk - Tisk"), CtrlS + u(" | Soubor - Uložit")}));
    EXPECT_EQ(Edi->ActionNode(u("A_Save"))->text(1), CtrlS);
    EXPECT_EQ(Edi->ActionNode(u("A_Zoom"))->text(1), QString());
    // Nothing differs from the defaults: nothing to store.
    EXPECT_EQ(StoredKey(Stored(), "A_Save"), -1);
    // -1 means left out, not removed. Leaving defaults out is what keeps them free to follow the
    // program's own keys.
    EXPECT_EQ(StoredKey(Stored(), "A_Print"), -1);
}

TEST_F(ShortCutsEditor, ARemovedDefaultIsStoredAsZeroAndTheActionLosesItsShortcut)
{
    TScriptedMessages answers;
    // The answers to the yes/no questions, used in turn; 'Y' confirms the removal.
    answers.Script = {'Y'};
    Edi->LoadTemplateData(QString());
    FocusAssignment("A_Save");
    ASSERT_TRUE(Edi->A_Delete->isEnabled());
    Edi->DeleteClick();
    EXPECT_EQ(answers.Texts, QStringList{u("Odebrat horkou klávesu ") + CtrlS + u(" z akce Soubor - Uložit?")});
    EXPECT_EQ(Lines(), QStringList{CtrlP + u(" | soubor - Tisk - Tisk")});
    EXPECT_EQ(Edi->ActionNode(u("A_Save"))->ShortCut, 0);
    const QString data = Stored();
    // The removal needs an explicit 0: leaving A_Save out would mean its default, and Ctrl+S would
    // return on the next load. A_Print is unchanged and stays out.
    EXPECT_EQ(StoredKey(data, "A_Save"), 0);
    EXPECT_EQ(StoredKey(data, "A_Print"), -1);
    // Carries the text on to the registry, to show that it reads 0 as "no shortcut" and a missing
    // name as the default.
    Gui->ApplyShortCuts(data);
    EXPECT_TRUE(Module->Save->shortcut().isEmpty());
    EXPECT_EQ(KeySequenceToShortCut(Module->Print->shortcut()), scCtrl | 'P');
}

TEST_F(ShortCutsEditor, NoOnTheRemovalKeepsTheShortcut)
{
    TScriptedMessages answers;
    answers.Script = {'N'};
    Edi->LoadTemplateData(QString());
    FocusAssignment("A_Save");
    Edi->DeleteClick();
    // Both default lines remain, and the action node must agree with the list, since the two are
    // kept separately.
    EXPECT_EQ(Lines().size(), 2);
    EXPECT_EQ(Edi->ActionNode(u("A_Save"))->ShortCut, scCtrl | 'S');
}

TEST_F(ShortCutsEditor, AStoredTextIsShownAndAnActionNoLongerThereIsDroppedAtTheNextStore)
{
    // Three kinds of entry: a key for an action without a default, a 0 that removes the default of
    // A_Print, and a name that no registered action has. A_Save is not named and so keeps Ctrl+S.
    const QString text = u("<ShortCuts><A_Zoom>%1</A_Zoom><A_Print>0</A_Print><A_Gone>%2</A_Gone></ShortCuts>")
                             .arg(int(scAlt | 'Z'))
                             .arg(int(scCtrl | 'G'));
    Edi->LoadTemplateData(text);
    EXPECT_EQ(Lines(), QStringList({ShortCutText(scAlt | 'Z') + u(" | Okna - Zobrazit, skrýt - Přiblížit"),
                                    CtrlS + u(" | Soubor - Uložit")}));
    const QString data = Stored();
    EXPECT_EQ(StoredKey(data, "A_Zoom"), scAlt | 'Z');
    EXPECT_EQ(StoredKey(data, "A_Print"), 0);
    // The unknown name is ignored on loading and not carried through, so storing cleans it out of
    // the text.
    EXPECT_EQ(StoredKey(data, "A_Gone"), -1);
}

TEST_F(ShortCutsEditor, GivingBackExactlyTheDefaultStoresNothing)
{
    TScriptedMessages answers;
    Edi->LoadTemplateData(u("<ShortCuts><A_Save>0</A_Save></ShortCuts>"));
    // The starting point is a removed default; the final check must see this 0 turn into -1, not
    // into the number of Ctrl+S.
    EXPECT_EQ(StoredKey(Stored(), "A_Save"), 0);
    FocusAction("A_Save");
    ASSERT_TRUE(Edi->A_Add->isEnabled());
    Answer(CtrlS);
    Edi->AddClick();
    // No other action holds Ctrl+S, so adding it asks nothing.
    EXPECT_TRUE(answers.Texts.isEmpty()) << answers.Texts.join('\n').toStdString();
    EXPECT_EQ(StoredKey(Stored(), "A_Save"), -1);
    // The new line is focused, and the action now has its shortcut.
    EXPECT_EQ(Edi->ShortCutList->currentItem(), Edi->AssignmentOf(u("A_Save")));
    // An action has at most one line, so adding is switched off as soon as it has its key.
    EXPECT_FALSE(Edi->A_Add->isEnabled());
}

TEST_F(ShortCutsEditor, ASharedShortcutIsAskedForOncePerHolder)
{
    // Two actions hold Ctrl+S already.
    Edi->LoadTemplateData(u("<ShortCuts><A_Print>%1</A_Print></ShortCuts>").arg(int(scCtrl | 'S')));
    {
        TScriptedMessages answers;
        // One question for each of the two holders, A_Save and A_Print. A single 'N' is enough to
        // give up the whole addition, even after a 'Y'.
        answers.Script = {'Y', 'N'};
        FocusAction("A_Zoom");
        Answer(u("ctrl+s"));
        Edi->AddClick();
        EXPECT_EQ(answers.Texts.size(), 2);
        EXPECT_EQ(Edi->AssignmentOf(u("A_Zoom")), nullptr);
        EXPECT_EQ(Edi->ActionNode(u("A_Zoom"))->ShortCut, 0);
    }
    // A new script, started only after the block above has ended the first one. A_Zoom is still
    // focused from there, so only the key has to be answered again.
    TScriptedMessages answers;
    answers.Script = {'Y', 'Y'};
    Answer(u("ctrl+s"));
    Edi->AddClick();
    ASSERT_EQ(answers.Texts.size(), 2);
    // The question quotes the text as typed, "ctrl+s", while the assignment below holds the parsed
    // key. Which holder is asked about first is left open.
    EXPECT_TRUE(answers.Texts[0].startsWith(u("Klávesa \"ctrl+s\" je již použita u akce ")));
    EXPECT_TRUE(answers.Texts[0].endsWith(u(".<br> Přesto přidat?")));
    ASSERT_NE(Edi->AssignmentOf(u("A_Zoom")), nullptr);
    EXPECT_EQ(Edi->AssignmentOf(u("A_Zoom"))->ShortCut, scCtrl | 'S');
    EXPECT_EQ(StoredKey(Stored(), "A_Zoom"), scCtrl | 'S');
}

TEST_F(ShortCutsEditor, AddingIsRefusedWithAWarning)
{
    Edi->LoadTemplateData(QString());
    TScriptedMessages answers;
    // A category is no action.
    Edi->ActionTree->setCurrentItem(Edi->ActionTree->topLevelItem(0));
    // The handler is called directly, as the command itself would be disabled here; it has to
    // check its target on its own.
    Edi->AddClick();
    // An action that has its line already.
    FocusAction("A_Save");
    Edi->AddClick();
    // A text that names no key, and one that is empty after trimming.
    FocusAction("A_Zoom");
    Answer(u("Ctrl+Žirafa"));
    Edi->AddClick();
    Answer(u("   "));
    Edi->AddClick();
    // Four refusals in the order of the calls. The texts quote the input untrimmed: the blank one
    // appears with its three spaces.
    EXPECT_EQ(answers.Texts, QStringList({u("Vyberte akci v pravé polovině okna!"),
                                          u("K akci A_Save je již přiřazena horká klávesa!"),
                                          u("Klávesa \"Ctrl+Žirafa\" nenalezena!"), u("Klávesa \"   \" nenalezena!")}));
    // A cancelled question adds nothing either.
    Answer(u("F5"), false);
    // F5 is a valid key that nobody holds, so only the cancelling can be what prevents the
    // addition.
    Edi->AddClick();
    // Still just the two default lines.
    EXPECT_EQ(Lines().size(), 2);
    EXPECT_EQ(Edi->ActionNode(u("A_Zoom"))->ShortCut, 0);
}

TEST_F(ShortCutsEditor, ChangingAShortcutUpdatesTheActionAndAsksAboutAnotherHolder)
{
    Edi->LoadTemplateData(QString());
    TScriptedMessages answers;
    answers.Script = {'N'};
    FocusAssignment("A_Print");
    Answer(CtrlS);
    Edi->EditClick();
    // The question appears because A_Save holds the key; after 'N' the old Ctrl+P stays in place.
    EXPECT_EQ(answers.Texts,
              QStringList{u("Zklávesa \"") + CtrlS + u("\" je již použita v akci Soubor - Uložit.<br> Přesto změnit?")});
    EXPECT_EQ(Edi->ActionNode(u("A_Print"))->ShortCut, scCtrl | 'P');

    // The assignment is still focused after the refused change. F5 has no holder, so no second
    // answer is needed in the script.
    Answer(u("F5"));
    Edi->EditClick();
    EXPECT_EQ(Edi->ActionNode(u("A_Print"))->ShortCut, TextToShortCut(u("F5")));
    // The line and the action node both have to follow the change.
    EXPECT_EQ(Edi->AssignmentOf(u("A_Print"))->text(0), u("F5"));
    // The list stays sorted by its keys.
    EXPECT_EQ(Lines().first(), CtrlS + u(" | Soubor - Uložit"));
}

TEST_F(ShortCutsEditor, SwappingExchangesTheActionsWhileTheKeysStay)
{
    Edi->LoadTemplateData(QString());
    TScriptedMessages answers;
    answers.Script = {'Y'};
    // The lines are passed in directly, so the focus plays no part. Ctrl+S moves to A_Print and
    // Ctrl+P to A_Save.
    Edi->SwapAssignments(Edi->AssignmentOf(u("A_Save")), Edi->AssignmentOf(u("A_Print")));
    EXPECT_EQ(answers.Texts,
              QStringList{u("Prohodit horké klávesy u akcí Soubor - Uložit a soubor - Tisk - Tisk?")});
    EXPECT_EQ(Edi->ActionNode(u("A_Save"))->ShortCut, scCtrl | 'P');
    EXPECT_EQ(Edi->ActionNode(u("A_Print"))->ShortCut, scCtrl | 'S');
    // Both actions now differ from their defaults, so both are stored, although the set of keys in
    // use is the same as before.
    const QString data = Stored();
    EXPECT_EQ(StoredKey(data, "A_Save"), scCtrl | 'P');
    EXPECT_EQ(StoredKey(data, "A_Print"), scCtrl | 'S');
    // Onto itself: nothing asked, nothing changed.
    Edi->SwapAssignments(Edi->AssignmentOf(u("A_Save")), Edi->AssignmentOf(u("A_Save")));
    EXPECT_EQ(answers.Texts.size(), 1);
}

TEST_F(ShortCutsEditor, SortingByTheActionColumn)
{
    Edi->LoadTemplateData(u("<ShortCuts><A_Zoom>%1</A_Zoom></ShortCuts>").arg(int(scCtrl | 'A')));
    EXPECT_EQ(Edi->Assignments().first()->Name, u("A_Zoom"));
    // Emits the header's signal itself, which stands for a click on the second column without
    // needing its position on screen.
    Edi->ShortCutList->header()->sectionClicked(1);
    QStringList names;
    for (const TShortCutItem* item : Edi->Assignments())
        names << item->Name;
    EXPECT_EQ(names, QStringList({u("A_Zoom"), u("A_Print"), u("A_Save")}));
}

TEST_F(ShortCutsEditor, CommandsFollowTheFocusedNodes)
{
    Edi->LoadTemplateData(QString());
    // Both trees have to lose their current item: adding depends on the focused action, editing
    // and removing on the focused assignment.
    Edi->ShortCutList->setCurrentItem(nullptr);
    Edi->ActionTree->setCurrentItem(nullptr);
    EXPECT_FALSE(Edi->A_Add->isEnabled());
    EXPECT_FALSE(Edi->A_Edit->isEnabled());
    EXPECT_FALSE(Edi->A_Delete->isEnabled());
    FocusAction("A_Zoom");
    EXPECT_TRUE(Edi->A_Add->isEnabled());
    // A_Print has its key already, so there is nothing to add, unlike A_Zoom before it.
    FocusAction("A_Print");
    EXPECT_FALSE(Edi->A_Add->isEnabled());
    FocusAssignment("A_Print");
    EXPECT_TRUE(Edi->A_Edit->isEnabled());
    EXPECT_TRUE(Edi->A_Delete->isEnabled());
}

TEST_F(ShortCutsEditor, CaptionNamesTheTemplate)
{
    Edi->UpdateCaption();
    EXPECT_EQ(Edi->windowTitle(), u("Editace horkých kláves"));
}

TEST_F(ShortCutsEditor, TheRegistryAppliesTheConfirmedShortcutsAtOnce)
{
    Gui->ShortCutsTemplate.Make(tacPrivate, QString(), u("<ShortCuts><A_Save>0</A_Save></ShortCuts>"));
    // Making the template only sets its data; the keys change when that data is applied.
    Gui->ApplyShortCuts(Gui->ShortCutsTemplate.Data);
    EXPECT_TRUE(Module->Save->shortcut().isEmpty());
    bool seen = false;
    // ShortCutsEdit blocks in the dialog's own event loop, so the steps are queued beforehand and
    // run once that loop is going.
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TShortCutsEdi*>(QApplication::activeModalWidget());
        if (!d)
            return;
        // Proves that the steps ran at all; without the flag, the checks inside would be skipped
        // unnoticed.
        seen = true;
        // The stored text is shown: Save has no line.
        EXPECT_EQ(d->AssignmentOf(u("A_Save")), nullptr);
        d->ActionTree->setCurrentItem(d->ActionNode(u("A_Zoom")));
        // AddClick opens a second modal dialog and waits for it, so the hook that fills in F7 and
        // confirms has to be set first.
        TInputEditDlg::OnShownForTest = [](TInputEditDlg& i) {
            qobject_cast<QLineEdit*>(i.RowControl(0))->setText(QStringLiteral("F7"));
            i.OkBtn()->click();
        };
        d->AddClick();
        // Confirming closes the editor and lets ShortCutsEdit return.
        d->OKBtn->click();
    });
    Gui->ShortCutsEdit();
    EXPECT_TRUE(seen);
    // No call of ApplyShortCuts follows the dialog here: confirming alone must bring F7 to the
    // action and into the template. A_Save shows that the earlier removal survives the round.
    EXPECT_EQ(Module->Zoom->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_TRUE(Module->Save->shortcut().isEmpty());
    EXPECT_EQ(StoredKey(Gui->ShortCutsTemplate.Data, "A_Zoom"), TextToShortCut(u("F7")));
}

TEST_F(ShortCutsEditor, DropsOnTheTreesAddSwapAndRemoveAssignments)
{
    Edi->LoadTemplateData(QString());
    auto* list = dynamic_cast<TEditorDragTree*>(Edi->ShortCutList);
    auto* actions = dynamic_cast<TEditorDragTree*>(Edi->ActionTree);
    ASSERT_TRUE(list && actions);
    // An action without a shortcut dropped on the list asks for its key.
    FocusAction("A_Zoom");
    Answer(u("F7"));
    // The dragged item is the current one of the source tree, hence the focusing before each drop.
    // A null target with bdpNowhere is a drop on no particular line.
    EXPECT_TRUE(list->Drop(Edi->ActionTree, nullptr, bdpNowhere));
    ASSERT_NE(Edi->AssignmentOf(u("A_Zoom")), nullptr);
    EXPECT_EQ(Edi->ActionNode(u("A_Zoom"))->ShortCut, TextToShortCut(u("F7")));
    // An action that holds one already asks nothing and adds nothing.
    const int lines = Lines().size();
    TScriptedMessages answers;
    FocusAction("A_Save");
    // The drop is still reported as handled, although it changes nothing.
    EXPECT_TRUE(list->Drop(Edi->ActionTree, nullptr, bdpNowhere));
    EXPECT_EQ(Lines().size(), lines);
    EXPECT_TRUE(answers.Texts.isEmpty());
    // A line dropped on another swaps their actions.
    answers.Script = {'Y'};
    FocusAssignment("A_Save");
    // The source is the list itself, and the target line decides the partner: A_Save and A_Print
    // exchange Ctrl+S and Ctrl+P.
    EXPECT_TRUE(list->Drop(list, Edi->AssignmentOf(u("A_Print")), bdpOn));
    EXPECT_EQ(Edi->ActionNode(u("A_Save"))->ShortCut, scCtrl | 'P');
    EXPECT_EQ(Edi->ActionNode(u("A_Print"))->ShortCut, scCtrl | 'S');
    // A line dragged back onto the actions is removed after the question.
    answers.Script = {'Y'};
    FocusAssignment("A_Zoom");
    EXPECT_TRUE(actions->Drop(Edi->ShortCutList, nullptr, bdpNowhere));
    EXPECT_EQ(Edi->AssignmentOf(u("A_Zoom")), nullptr);
    EXPECT_EQ(Edi->ActionNode(u("A_Zoom"))->ShortCut, 0);
    // The texts add up over both scripts: one question for the swap and one for the removal. The
    // drop of A_Save in between asked none.
    EXPECT_EQ(answers.Texts.size(), 2);
}

#include "ShortCutsEditTest.moc"
