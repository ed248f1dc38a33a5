// The custom tool bar editor: a text read into the tree with the editor's
// defaults and written back, the commands that add, remove, rename and
// change images, the drag-and-drop placement rules, and the registry that
// rebuilds the bars after a confirmed edit.
#include "kernel/app/CustomToolBarsEdit.h"

#include "kernel/app/GuiActions.h"
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/TbCustom.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Xml.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "GuiRegistryFixture.h"
#include "support/ScriptedMessages.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The literals are UTF-8 source text, so this conversion is what lets the accented Czech captions
// compare equal to the texts shown by the widgets.
QString u(const char* s) { return QString::fromUtf8(s); }

// A document as the program keeps it in a template: the text of its UTF-8
// bytes, as the XML model saves it.
QString TextForm(const QString& Xml)
{
    // Stored data and plain captions differ outside ASCII: the ý of Druhý is two bytes in UTF-8,
    // and it is the text of those bytes that a template holds. Input with accents and searches in
    // stored data therefore go through this helper, while pure ASCII documents such as cMoves can
    // be used as they are.
    QByteArray bytes = Xml.toUtf8();
    return AnsiBytesToStr(bytes);
}

// Supplies the actions that the editor offers. Zoom lies in a visible category and carries every
// property that a dropped item copies. Inner lies in an internal category and counts its runs, so
// a test can see that a button reached it.
class TModuleView : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TModuleView(QObject* Owner = nullptr) : TMapActionModule(Owner)
    {
        setObjectName(u("ModuleView"));
        // The caption ends in " ..." on purpose: the action tree and the items made from it show
        // only "Přiblížit".
        Zoom = AddAction(u("A_ZoomIn"), u("Přiblížit ..."));
        // The backslash parts two levels, so the tree shows Okna with the child "Zobrazit, skrýt";
        // the comma belongs to the name.
        Zoom->setProperty("Category", u("Okna\\Zobrazit, skrýt"));
        Zoom->setStatusTip(u("Přiblíží mapu"));
        Zoom->setProperty("ImageIndex", 40);
        Inner = AddAction(u("A_Inner"), u("Vnitřní"));
        // This category is the one the action tree leaves out, so Inner can be reached only by
        // naming it in a template.
        Inner->setProperty("Category", u("xSkryté"));
        connect(Inner, &QAction::triggered, this, [this] { ++InnerRuns; });
    }
    QAction* Zoom;
    QAction* Inner;
    int InnerRuns = 0;
};

// One document for several reading rules: a bar with all its attributes, an unknown wrapper around
// a separator, a group with a nested label, and a bar with no attributes at all. The tests address
// its nodes by position, so a new element here shifts the indexes they use.
const QString cText = TextForm(u("<CustomToolbars>"
                        "<toolbar Caption=\"Moje\" Name=\"TB7\" ImageIndex=\"12\">"
                        "<action Caption=\"Blíž\" Hint=\"Přiblížit\" Name=\"A_ZoomIn\" ImageIndex=\"40\"/>"
                        "<obal><separator/></obal>"
                        "<submenu Caption=\"Skupina\" Hint=\"Akce\" ImageIndex=\"524\">"
                        "<text Caption=\"uvnitř\"/>"
                        "</submenu>"
                        "</toolbar>"
                        "<toolbar/>"
                        "</CustomToolbars>"));

// Puts a registry, one module and a fresh editor before each test. The helpers turn the editor's
// tree into text and fetch single nodes, so that the tests can state a whole expected tree.
class CustomToolBarsEditor : public TGuiRegistryTest
{
protected:
    void SetUp() override
    {
        // The order matters: the base creates the registry in Gui, the module is registered with
        // it, and the editor comes last, because the tests read its action tree without any
        // further call to fill it.
        TGuiRegistryTest::SetUp();
        Module = Gui->RegisterActionModule<TModuleView>();
        Edi = std::make_unique<TCustomToolBarsEdi>();
    }
    void TearDown() override
    {
        // The editor goes before the base takes the registry down, so it does not outlive what it
        // was built from.
        Edi.reset();
        TGuiRegistryTest::TearDown();
    }
    // Prepares the reply to the next input dialog. It has to run before the command, since the
    // dialog opens and closes inside that call; Ok = false stands for cancelling.
    static void Answer(const QString& Text, bool Ok = true) { AnswerInput(Text, Ok); }
    // One line per node: indent, kind, caption, and for a tool bar its name.
    QStringList Tree() const
    {
        // Walks the tree depth first. A label inside a group of the first bar gives "    4
        // uvnitř": two spaces per level, the kind as a number, the caption. The numbers are the
        // values of the kind enumeration (0 bar, 1 submenu, 2 action, 3 separator, 4 label), so
        // reordering it changes every expected list. Names and images are checked through Node
        // instead.
        QStringList lines;
        // A std::function rather than a plain lambda, because the walk has to call itself by name.
        std::function<void(QTreeWidgetItem*, const QString&)> walk = [&](QTreeWidgetItem* i, const QString& indent) {
            // The cast is unchecked and relies on the editor putting nothing but TBarItem nodes
            // into this tree.
            auto* n = static_cast<TBarItem*>(i);
            lines << indent + QString::number(n->Kind) + u(" ") + n->Caption;
            for (int k = 0; k < i->childCount(); ++k)
                walk(i->child(k), indent + u("  "));
        };
        for (int k = 0; k < Edi->ToolBarTree->topLevelItemCount(); ++k)
            walk(Edi->ToolBarTree->topLevelItem(k), QString());
        return lines;
    }
    // Finds a node by position; -1 stops the descent, so Node(1) is the second bar itself. A
    // position that does not exist gives null. The look-up is made at the call, so after an
    // insertion or a move the same indexes may mean another node.
    TBarItem* Node(int Top, int Child = -1, int GrandChild = -1) const
    {
        QTreeWidgetItem* i = Edi->ToolBarTree->topLevelItem(Top);
        if (i && Child >= 0)
            i = i->child(Child);
        if (i && GrandChild >= 0)
            i = i->child(GrandChild);
        return static_cast<TBarItem*>(i);
    }
    QString Stored()
    {
        QString data;
        Edi->GetTemplateData(data);
        return data;
    }

    TModuleView* Module = nullptr;
    std::unique_ptr<TCustomToolBarsEdi> Edi;
};

} // namespace

// Checks reading and writing separately, then together: first the tree and the node fields, next
// the written XML through its own parser, and last a second load of that output. A round trip
// alone would not notice an attribute that is lost on both sides.
TEST_F(CustomToolBarsEditor, ATextIsReadWithTheEditorsDefaultsAndWrittenBackInItsOwnShape)
{
    Edi->LoadTemplateData(cText);
    // An element of another name adds no node; its children go under the
    // nearest enclosing one.
    EXPECT_EQ(Tree(), QStringList({u("0 Moje"), u("  2 Blíž"), u("  3 "), u("  1 Skupina"), u("    4 uvnitř"),
                                   u("0 ???")}));
    EXPECT_EQ(Node(0)->Name, u("TB7"));
    EXPECT_EQ(Node(0)->ImageIndex, 12);
    EXPECT_EQ(Node(1)->Name, QString());
    EXPECT_EQ(Node(1)->ImageIndex, CustomToolBarImage);
    // Neither the separator nor the label has an ImageIndex in the text, yet each gets a tree
    // picture of its own, 525 and 526.
    EXPECT_EQ(Node(0, 1)->TreeImage(), 525);
    EXPECT_EQ(Node(0, 2, 0)->TreeImage(), 526);

    const QString data = Stored();
    TXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromXml(data));
    const IXmlNodePtr root = doc.DocumentElement();
    EXPECT_EQ(root->Name(), u("CustomToolbars"));
    // The fatal checks on the counts guard the indexed look-ups after them.
    ASSERT_EQ(root->ChildCount(), 2);
    const IXmlNodePtr bar = root->GetChildNodes(0);
    EXPECT_EQ(bar->Name(), u("toolbar"));
    // The order of the attributes is part of the written shape, so they are checked by index and
    // not only by name.
    EXPECT_EQ(bar->AttributeName(0), u("Caption"));
    EXPECT_EQ(bar->AttributeName(1), u("Name"));
    EXPECT_EQ(bar->AttributeName(2), u("ImageIndex"));
    // Three children, not four: the unknown wrapper is not written back, and its separator stands
    // directly under the bar.
    ASSERT_EQ(bar->ChildCount(), 3);
    const IXmlNodePtr action = bar->GetChildNodes(0);
    EXPECT_EQ(action->Name(), u("action"));
    EXPECT_EQ(action->GetAttributes(u("Hint")).toString(), u("Přiblížit"));
    EXPECT_EQ(action->GetAttributes(u("Name")).toString(), u("A_ZoomIn"));
    EXPECT_EQ(bar->GetChildNodes(1)->Name(), u("separator"));
    EXPECT_EQ(bar->GetChildNodes(2)->GetChildNodes(0)->Name(), u("text"));
    // Read again, the written text gives the same tree.
    const QStringList before = Tree();
    // Loading replaces the old content. If it only added to it, the tree would have twelve lines
    // here instead of six.
    Edi->LoadTemplateData(data);
    EXPECT_EQ(Tree(), before);
}

// Leaving an action out of the offer must not cut off templates that already name it. The first
// half looks at the tree, the second builds a bar around the internal action and presses its
// button.
TEST_F(CustomToolBarsEditor, TheActionTreeLeavesOutInternalActionsButTheirButtonsStillWork)
{
    ASSERT_EQ(Edi->ActionTree->topLevelItemCount(), 1);
    QTreeWidgetItem* okna = Edi->ActionTree->topLevelItem(0);
    EXPECT_EQ(okna->text(0), u("Okna"));
    ASSERT_EQ(okna->childCount(), 1);
    EXPECT_EQ(okna->child(0)->text(0), u("Zobrazit, skrýt"));
    EXPECT_EQ(okna->child(0)->child(0)->text(0), u("Přiblížit"));

    Gui->CustomToolBarsTemplate.Make(
        tacPrivate, QString(), u("<CustomToolbars><toolbar Name=\"TB1\"><action Caption=\"V\" Name=\"A_Inner\"/></toolbar></CustomToolbars>"));
    Gui->BuildCustomToolBars();
    // Custom bars come after the registered ones, so the bar just built is the last in the list.
    auto* bar = qobject_cast<TTbCustom*>(Gui->ToolBars().last());
    ASSERT_NE(bar, nullptr);
    // The button is the only element of the bar, so it is the first action; the settings button
    // comes behind it.
    bar->ToolBar()->actions().first()->trigger();
    EXPECT_EQ(Module->InnerRuns, 1);
}

// Each new item takes the focus, which decides where the next one goes. The separator goes to
// place 0 and pushes Blíž to 1, the submenu added after Blíž gets 2, and the label gets 3: with a
// submenu focused a new item goes after the group, not into it.
TEST_F(CustomToolBarsEditor, NewItemsGoFirstIntoABarOrAfterTheFocusedItem)
{
    Edi->LoadTemplateData(cText);
    Edi->ToolBarTree->setCurrentItem(Node(0));
    Edi->AddSeparatorClick();
    EXPECT_EQ(Node(0, 0)->Kind, bikSeparator);
    EXPECT_EQ(Edi->FocusedNode(), Node(0, 0));
    Edi->ToolBarTree->setCurrentItem(Node(0, 1));
    Answer(u("Nástroje"));
    Edi->AddSubmenuClick();
    EXPECT_EQ(Node(0, 2)->Kind, bikSubmenu);
    EXPECT_EQ(Node(0, 2)->Caption, u("Nástroje"));
    EXPECT_EQ(Node(0, 2)->ImageIndex, 524);
    Answer(u("Pozor"));
    Edi->AddLabelClick();
    EXPECT_EQ(Node(0, 3)->Kind, bikText);
    EXPECT_EQ(Node(0, 3)->Caption, u("Pozor"));
    // A cancelled question adds nothing.
    const int count = Node(0)->childCount();
    // The focus is still on the label just added, so only the cancelled answer keeps the count
    // from growing.
    Answer(u("x"), false);
    Edi->AddLabelClick();
    EXPECT_EQ(Node(0)->childCount(), count);
}

// Both bars keep the offered caption, so only their names tell them apart. The names must differ
// because each bar's settings are stored under its name.
TEST_F(CustomToolBarsEditor, ANewBarGetsADefaultCaptionAndAName)
{
    // The hook runs while the modal dialog is shown; without a click on OK the command would not
    // return. The same hook serves both dialogs.
    TInputEditDlg::OnShownForTest = [](TInputEditDlg& d) {
        EXPECT_EQ(qobject_cast<QLineEdit*>(d.RowControl(0))->text(), QStringLiteral("Nový panel"));
        d.OkBtn()->click();
    };
    Edi->AddToolbarClick();
    Edi->AddToolbarClick();
    ASSERT_EQ(Edi->ToolBarNodes().size(), 2);
    // Ten digits are enough for any non-negative int, the largest being 2147483647, and the
    // pattern leaves no room for a sign.
    const QRegularExpression name(u("^TB\\d{1,10}$"));
    for (const TBarItem* bar : Edi->ToolBarNodes()) {
        EXPECT_EQ(bar->Caption, u("Nový panel"));
        EXPECT_TRUE(name.match(bar->Name).hasMatch()) << bar->Name.toStdString();
        EXPECT_EQ(bar->ImageIndex, CustomToolBarImage);
    }
    EXPECT_NE(Edi->ToolBarNodes()[0]->Name, Edi->ToolBarNodes()[1]->Name);
    EXPECT_EQ(Edi->FocusedNode(), Edi->ToolBarNodes()[1]);
}

// Replaces the random source with known numbers to reach both ways of getting a unique name:
// drawing again and counting on.
TEST_F(CustomToolBarsEditor, NewBarNamesStayUniqueWhenTheDrawRepeatsItself)
{
    TInputEditDlg::OnShownForTest = [](TInputEditDlg& d) { d.OkBtn()->click(); };
    // The first bar uses one draw and becomes TB42. The second draws 42 twice more, finds it
    // taken, and settles on 7. That uses up the list exactly, so one more draw would take from an
    // empty list.
    QList<int> draws = {42, 42, 42, 7};
    // The source is a static member shared by all tests, so the old one is kept. The lambda refers
    // to the local list and must not stay installed after the test.
    const auto saved = std::exchange(TCustomToolBarsEdi::NewBarNumber, [&draws] { return draws.takeFirst(); });
    Edi->AddToolbarClick();
    Edi->AddToolbarClick();
    TCustomToolBarsEdi::NewBarNumber = [] { return 42; };
    Edi->AddToolbarClick();
    // Restored before the first fatal check, because a failing ASSERT leaves the test at once.
    TCustomToolBarsEdi::NewBarNumber = saved;
    ASSERT_EQ(Edi->ToolBarNodes().size(), 3);
    EXPECT_EQ(Edi->ToolBarNodes()[0]->Name, u("TB42"));
    EXPECT_EQ(Edi->ToolBarNodes()[1]->Name, u("TB7"));
    // A draw that never gives anything new ends in the next free number.
    EXPECT_EQ(Edi->ToolBarNodes()[2]->Name, u("TB43"));
}

TEST_F(CustomToolBarsEditor, RemovingABarIsConfirmedAndTheNextNodeTakesTheFocus)
{
    Edi->LoadTemplateData(cText);
    TScriptedMessages answers;
    // One answer per question, in order: the first delete is refused and the second goes through.
    answers.Script = {'N', 'Y'};
    Edi->ToolBarTree->setCurrentItem(Node(0));
    Edi->DeleteClick();
    EXPECT_EQ(Edi->ToolBarNodes().size(), 2);
    Edi->DeleteClick();
    EXPECT_EQ(answers.Texts, QStringList({u("Odebrat nástrojový panel Moje?"), u("Odebrat nástrojový panel Moje?")}));
    ASSERT_EQ(Edi->ToolBarNodes().size(), 1);
    // The second bar has moved up to place 0 and has the focus.
    EXPECT_EQ(Edi->FocusedNode(), Node(0));
    // An item goes without a question.
    Edi->LoadTemplateData(cText);
    Edi->ToolBarTree->setCurrentItem(Node(0, 0));
    Edi->DeleteClick();
    EXPECT_EQ(answers.Texts.size(), 2);
    // The bar had three items. With the action gone the separator is the first of the remaining
    // two and takes the focus.
    EXPECT_EQ(Node(0)->childCount(), 2);
    EXPECT_EQ(Edi->FocusedNode(), Node(0, 0));
}

TEST_F(CustomToolBarsEditor, ImagesAndNamesChangeOnTheFocusedItem)
{
    Edi->LoadTemplateData(cText);
    Edi->ToolBarTree->setCurrentItem(Node(0, 0));
    ASSERT_TRUE(Edi->A_IconDelete->isEnabled());
    // Deleting the icon leaves -1 in the item, and the tree then shows the picture for a missing
    // image.
    Edi->IconDeleteClick();
    EXPECT_EQ(Node(0, 0)->ImageIndex, -1);
    EXPECT_EQ(Node(0, 0)->TreeImage(), MissingActionImage);
    // The cell in column 3 of row 2, both counted from zero. With 20 columns that is 3 + 2 * 20 =
    // 43.
    Edi->SetFocusedImage(3 + 2 * IconPaletteColumns);
    EXPECT_EQ(Node(0, 0)->ImageIndex, 43);

    TInputEditDlg::OnShownForTest = [](TInputEditDlg& d) {
        // An action has two rows, caption and hint, in this order.
        ASSERT_EQ(d.RowCount(), 2);
        qobject_cast<QLineEdit*>(d.RowControl(0))->setText(QStringLiteral("Zvětšit"));
        qobject_cast<QLineEdit*>(d.RowControl(1))->setText(QStringLiteral("Zvětší mapu"));
        d.OkBtn()->click();
    };
    Edi->RenameClick();
    EXPECT_EQ(Node(0, 0)->Caption, u("Zvětšit"));
    EXPECT_EQ(Node(0, 0)->Hint, u("Zvětší mapu"));
    // A label has no hint to rename; a separator neither name nor image.
    Edi->ToolBarTree->setCurrentItem(Node(0, 2, 0));
    EXPECT_TRUE(Edi->A_Rename->isEnabled());
    EXPECT_FALSE(Edi->A_IconDelete->isEnabled());
    Edi->ToolBarTree->setCurrentItem(Node(0, 1));
    EXPECT_FALSE(Edi->A_Rename->isEnabled());
    // A separator takes no image: the call has no effect and the tree picture stays 525.
    Edi->SetFocusedImage(7);
    EXPECT_EQ(Node(0, 1)->TreeImage(), 525);
}

// The row count is the number of images divided by 20 and rounded up, so 20 images fill one row
// and the 21st opens a second.
TEST_F(CustomToolBarsEditor, PaletteRowsCoverTheImageList)
{
    EXPECT_EQ(IconPaletteRows(1), 1);
    EXPECT_EQ(IconPaletteRows(20), 1);
    EXPECT_EQ(IconPaletteRows(21), 2);
    EXPECT_EQ(IconPaletteRows(640), 32);
}

// One drag: what is moved, the node it is dropped on, the place relative to that node, and the
// whole tree expected afterwards. Comparing the whole tree also shows items that were lost or
// moved by mistake.
struct TMoveCase
{
    const char* Name;
    // Dragged and target as (top, child) with -1 for a bar itself.
    int DragTop, DragChild, TargetTop, TargetChild;
    TBarDropPlace Place;
    QStringList Expected;
};

// GoogleTest finds this overload through the namespace of TMoveCase, so both have to stay in the
// same one. It prints the case's name in a failure instead of raw bytes.
void PrintTo(const TMoveCase& c, std::ostream* os) { *os << c.Name; }

// Adds the parameter to the existing fixture. WithParamInterface is used because the fixture
// already derives from the test class.
class CustomToolBarsMoves : public CustomToolBarsEditor, public testing::WithParamInterface<TMoveCase>
{
};

const QString cMoves = u("<CustomToolbars>"
                         "<toolbar Caption=\"A\"><action Caption=\"a1\"/><submenu Caption=\"s\"><text Caption=\"t\"/></submenu>"
                         "<action Caption=\"a2\"/></toolbar>"
                         "<toolbar Caption=\"B\"><action Caption=\"b1\"/></toolbar>"
                         "</CustomToolbars>");
// The tree of cMoves as loaded, and so the expected result of each refused move.
const QStringList cUnmoved = {u("0 A"), u("  2 a1"), u("  1 s"), u("    4 t"), u("  2 a2"), u("0 B"), u("  2 b1")};

TEST_P(CustomToolBarsMoves, FollowThePlacementRules)
{
    const TMoveCase& c = GetParam();
    Edi->LoadTemplateData(cMoves);
    // The nodes are fetched after loading and before the move, while the indexes still mean the
    // positions given in the case.
    TBarItem* dragged = Node(c.DragTop, c.DragChild);
    TBarItem* target = Node(c.TargetTop, c.TargetChild);
    Edi->MoveNode(dragged, target, c.Place);
    EXPECT_EQ(Tree(), c.Expected);
}

// A bar moves only relative to another bar: dropped on an earlier one it goes before it, below a
// later one after it. An item dropped on a bar becomes its first child even with bdpBelow. On a
// submenu, bdpOn means first child and bdpAbove means before the group. On a later item, bdpOn
// means after it: a1 dropped on a2 turns a1, s, a2 into s, a2, a1.
INSTANTIATE_TEST_SUITE_P(
    Editor, CustomToolBarsMoves,
    testing::Values(
        TMoveCase{"BarOntoSubmenuStays", 1, -1, 0, 1, bdpOn, cUnmoved},
        TMoveCase{"ItemOntoItselfStays", 0, 0, 0, 0, bdpOn, cUnmoved},
        TMoveCase{"NowhereStays", 0, 0, 1, -1, bdpNowhere, cUnmoved},
        TMoveCase{"BarOntoItemStays", 0, -1, 1, 0, bdpAbove, cUnmoved},
        TMoveCase{"BarOnEarlierBarGoesBefore", 1, -1, 0, -1, bdpOn,
                  {u("0 B"), u("  2 b1"), u("0 A"), u("  2 a1"), u("  1 s"), u("    4 t"), u("  2 a2")}},
        TMoveCase{"BarBelowLaterBarGoesAfter", 0, -1, 1, -1, bdpBelow,
                  {u("0 B"), u("  2 b1"), u("0 A"), u("  2 a1"), u("  1 s"), u("    4 t"), u("  2 a2")}},
        TMoveCase{"ItemOntoBarBecomesFirst", 0, 2, 1, -1, bdpBelow,
                  {u("0 A"), u("  2 a1"), u("  1 s"), u("    4 t"), u("0 B"), u("  2 a2"), u("  2 b1")}},
        TMoveCase{"ItemOnSubmenuBecomesFirstChild", 0, 2, 0, 1, bdpOn,
                  {u("0 A"), u("  2 a1"), u("  1 s"), u("    2 a2"), u("    4 t"), u("0 B"), u("  2 b1")}},
        TMoveCase{"ItemAboveSubmenuGoesBefore", 0, 2, 0, 1, bdpAbove,
                  {u("0 A"), u("  2 a1"), u("  2 a2"), u("  1 s"), u("    4 t"), u("0 B"), u("  2 b1")}},
        TMoveCase{"ItemOnLaterItemGoesAfter", 0, 0, 0, 2, bdpOn,
                  {u("0 A"), u("  1 s"), u("    4 t"), u("  2 a2"), u("  2 a1"), u("0 B"), u("  2 b1")}},
        TMoveCase{"ItemBelowItemInOtherBar", 0, 0, 1, 0, bdpBelow,
                  {u("0 A"), u("  1 s"), u("    4 t"), u("  2 a2"), u("0 B"), u("  2 b1"), u("  2 a1")}}));

TEST_F(CustomToolBarsEditor, AGroupNeverMovesIntoItself)
{
    Edi->LoadTemplateData(cMoves);
    // The target is the label inside the dragged group. Taking the group out and hanging it under
    // its own child would cut the whole branch off the tree.
    Edi->MoveNode(Node(0, 1), Node(0, 1, 0), bdpBelow);
    EXPECT_EQ(Tree(), cUnmoved);
}

TEST_F(CustomToolBarsEditor, AnActionDroppedOnTheTreeBecomesAnItem)
{
    Edi->LoadTemplateData(cMoves);
    // The path is Okna, then "Zobrazit, skrýt", then the action. The check after it makes sure
    // that the node is an action and not a category.
    auto* zoom = static_cast<TActionTreeItem*>(Edi->ActionTree->topLevelItem(0)->child(0)->child(0));
    ASSERT_FALSE(zoom->IsCategory());
    // The target is a bar, so the new item goes first in it although the place says below.
    Edi->DropAction(zoom, Node(1), bdpBelow);
    TBarItem* added = Node(1, 0);
    EXPECT_EQ(added->Kind, bikAction);
    EXPECT_EQ(added->Caption, u("Přiblížit"));
    // The hint comes from the action's status tip and the image from its ImageIndex property.
    EXPECT_EQ(added->Hint, u("Přiblíží mapu"));
    EXPECT_EQ(added->Name, u("A_ZoomIn"));
    EXPECT_EQ(added->ImageIndex, 40);
    EXPECT_EQ(Edi->FocusedNode(), added);
    // On the group the action becomes the first child, and the label that was there moves to
    // second place.
    Edi->DropAction(zoom, Node(0, 1), bdpOn);
    EXPECT_EQ(Node(0, 1, 0)->Name, u("A_ZoomIn"));
    Edi->DropAction(zoom, Node(0, 0), bdpBelow);
    EXPECT_EQ(Node(0, 1)->Name, u("A_ZoomIn"));
    const int count = int(Tree().size());
    // Two drops that must add nothing: one without a target node and one of a whole category.
    Edi->DropAction(zoom, nullptr, bdpOn);
    Edi->DropAction(static_cast<TActionTreeItem*>(Edi->ActionTree->topLevelItem(0)), Node(0), bdpOn);
    EXPECT_EQ(Tree().size(), count);
}

TEST_F(CustomToolBarsEditor, CaptionNamesTheTemplate)
{
    Edi->UpdateCaption();
    EXPECT_EQ(Edi->windowTitle(), u("Úprava uživatelských nástrojových panelů"));
}

// Runs the complete path: template, bars, modal editor, nested input dialog, and the bars built
// again from the confirmed tree.
TEST_F(CustomToolBarsEditor, AConfirmedEditRebuildsTheBarsAndTheOldOnesKeepTheirSettings)
{
    Gui->CustomToolBarsTemplate.Make(tacPrivate, QString(),
                                     u("<CustomToolbars><toolbar Caption=\"Moje\" Name=\"TB7\"/></CustomToolbars>"));
    Gui->BuildCustomToolBars();
    auto* old = qobject_cast<TTbCustom*>(Gui->ToolBars().last());
    ASSERT_NE(old, nullptr);
    // The setting that has to survive. It belongs to the bar and is not part of the template text,
    // so the rebuild has to carry it over separately.
    old->VisibleLabelsBtn->setChecked(true);
    bool seen = false;
    // CustomToolBarsEdit does not return until its dialog closes, so the steps are queued first
    // and run from the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TCustomToolBarsEdi*>(QApplication::activeModalWidget());
        if (!d)
            return;
        seen = true;
        EXPECT_EQ(d->ToolBarNodes().size(), 1);
        TInputEditDlg::OnShownForTest = [](TInputEditDlg& i) {
            qobject_cast<QLineEdit*>(i.RowControl(0))->setText(QStringLiteral("Druhý"));
            i.OkBtn()->click();
        };
        d->AddToolbarClick();
        d->OKBtn->click();
    });
    Gui->CustomToolBarsEdit();
    ASSERT_TRUE(seen);
    // The list is fetched again, since the pointer taken before the edit need not be valid after a
    // rebuild.
    QList<TTbCustom*> bars;
    for (TMapToolBar* bar : Gui->ToolBars())
        if (auto* c = qobject_cast<TTbCustom*>(bar))
            bars << c;
    ASSERT_EQ(bars.size(), 2);
    EXPECT_EQ(bars[0]->objectName(), u("TB7"));
    // The bar kept its name TB7 and with it the checked labels; the new bar starts with its labels
    // off.
    EXPECT_TRUE(bars[0]->VisibleLabelsBtn->isChecked());
    EXPECT_EQ(bars[1]->ToolBar()->windowTitle(), u("Druhý"));
    EXPECT_FALSE(bars[1]->VisibleLabelsBtn->isChecked());
    EXPECT_TRUE(Gui->CustomToolBarsTemplate.Data.contains(TextForm(u("Druhý"))));
}

TEST_F(CustomToolBarsEditor, ACancelledEditLeavesTheBars)
{
    Gui->CustomToolBarsTemplate.Make(tacPrivate, QString(),
                                     u("<CustomToolbars><toolbar Caption=\"Moje\" Name=\"TB7\"/></CustomToolbars>"));
    Gui->BuildCustomToolBars();
    // The guarded pointer turns null if the bar is destroyed, so it shows that cancelling did not
    // rebuild anything.
    QPointer<TMapToolBar> old = Gui->ToolBars().last();
    const TTemplateCfg before = Gui->CustomToolBarsTemplate;
    QTimer::singleShot(0, [] {
        if (auto* d = dynamic_cast<TCustomToolBarsEdi*>(QApplication::activeModalWidget())) {
            // Emptying the tree gives the cancel a real change to discard; otherwise an unchanged
            // template would prove nothing.
            d->ToolBarTree->clear();
            d->CancelBtn->click();
        }
    });
    // The script has to be in place before the modal call, so that a question raised while closing
    // is answered with no.
    TScriptedMessages answers;
    answers.Script = {'N'};
    Gui->CustomToolBarsEdit();
    EXPECT_FALSE(old.isNull());
    EXPECT_EQ(Gui->CustomToolBarsTemplate, before);
}

TEST_F(CustomToolBarsEditor, DropsOnTheTreesReachThePlacementRules)
{
    Edi->LoadTemplateData(cMoves);
    auto* bars = dynamic_cast<TEditorDragTree*>(Edi->ToolBarTree);
    auto* actions = dynamic_cast<TEditorDragTree*>(Edi->ActionTree);
    ASSERT_TRUE(bars && actions);
    // The focused node onto the group: its first child.
    Edi->ToolBarTree->setCurrentItem(Node(0, 2));
    // Drop takes the source widget, not a node: what moves is the current item of that tree, which
    // is why each step sets it first.
    EXPECT_TRUE(bars->Drop(bars, Node(0, 1), bdpOn));
    const QStringList moved = {u("0 A"), u("  2 a1"), u("  1 s"), u("    2 a2"), u("    4 t"), u("0 B"), u("  2 b1")};
    EXPECT_EQ(Tree(), moved);
    // Onto the empty part of the tree: nowhere.
    Edi->ToolBarTree->setCurrentItem(Node(1, 0));
    // The result tells whether the source is accepted, not whether something moved: it is true
    // here although the tree stays the same.
    EXPECT_TRUE(bars->Drop(bars, nullptr, bdpNowhere));
    EXPECT_EQ(Tree(), moved);
    // The focused action onto the second bar becomes its first button.
    Edi->ActionTree->setCurrentItem(Edi->ActionTree->topLevelItem(0)->child(0)->child(0));
    EXPECT_TRUE(bars->Drop(Edi->ActionTree, Node(1), bdpOn));
    ASSERT_EQ(Node(1)->childCount(), 2);
    EXPECT_EQ(Node(1, 0)->Kind, bikAction);
    EXPECT_EQ(Node(1, 0)->Name, u("A_ZoomIn"));
    EXPECT_EQ(Node(1, 0)->Caption, u("Přiblížit"));
    // A drag from elsewhere is refused and adds nothing.
    QWidget stranger;
    EXPECT_FALSE(bars->Drop(&stranger, Node(1), bdpOn));
    EXPECT_EQ(Node(1)->childCount(), 2);
    // A node dragged back onto the action tree leaves the bars.
    Edi->ToolBarTree->setCurrentItem(Node(1, 1));
    EXPECT_TRUE(actions->Drop(Edi->ToolBarTree, nullptr, bdpNowhere));
    ASSERT_EQ(Node(1)->childCount(), 1);
    EXPECT_EQ(Node(1, 0)->Name, u("A_ZoomIn"));
    // The action tree's own nodes do not move within it.
    EXPECT_FALSE(actions->Accepts(Edi->ActionTree));
}

#include "CustomToolBarsEditTest.moc"
