/*
 * Drives the in-place cell editors of a tree with key, mouse and focus events, then checks the
 * reported values, the text written back and the release of the editor. The fixture's tree asks
 * for a link when an edit starts; the link is built from the fields kind, prompt and prepare, so a
 * test sets those before calling edit(). Results come back by two paths: the link's change event
 * fills changes, while the tree's new-text event fills newTexts and stores the text in the node.
 * The cases at the end check colour parsing, the refusal of a foreign tree type and a helper on
 * expanded parents without the fixture.
 */
#include "kernel/controls/VTEditors.h"

#include "kernel/base/DateTime.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PropertyTree.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>

#include "support/LogCapture.h"

namespace vteditorstest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Lives in the std::any of a node's Data. Writers reach it with any_cast to a reference, which
// throws if the node holds another type.
struct TCell
{
    QString Text[2];
};

// One report from a link's change event. Node is a plain pointer, so it may be compared while the
// node exists but not followed after the node is deleted.
struct TChange
{
    PVirtualNode Node;
    int Column;
    QVariant Value;
};

// A window with a two-column tree of editable nodes and a line edit that
// can take the focus away; every edit makes a link of Kind.
class VTEditors : public ::testing::Test
{
protected:
    // Builds the window, hooks up the tree's events and adds the nodes before the window is shown
    // and given the focus, so a test can start editing at once.
    void SetUp() override
    {
        auto* layout = new QHBoxLayout(&window);
        tree = new TcrTreeView(&window);
        other = new QLineEdit(&window);
        layout->addWidget(tree);
        layout->addWidget(other);
        for (const char* caption : {"Název", "Hodnota"}) {
            auto* c = static_cast<TcrTreeViewColumn*>(tree->Header().Columns().Add());
            c->SetText(u(caption));
            c->SetWidth(120);
        }
        TStringTreeOptions& o = tree->TreeOptions();
        // Adds to the options already set instead of replacing them, so the tree's other defaults
        // stay in force.
        o.SetMiscOptions(o.MiscOptions() + toEditable);
        tree->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, TVSTTextType,
                             QString& Text) {
            // A node without a TCell leaves Text as it came. Column 1 reads the second text; any
            // other column number, -1 included, falls to the first.
            if (const auto* c = Sender->GetNodeData<TCell>(Node))
                Text = c->Text[Column == 1 ? 1 : 0];
        };
        tree->OnNewText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, const QString& Text) {
            newTexts << Text;
            std::any_cast<TCell&>(Node->Data).Text[Column == 1 ? 1 : 0] = Text;
        };
        // Runs when an edit starts, so kind, prompt and prepare are read at that moment; changing
        // them during an edit has no effect on the link already made.
        tree->OnCreateEditor = [this](TCustomVirtualStringTree* Sender, PVirtualNode, int, IVTEditLinkPtr& Link) {
            auto link = TcrVTEditorLink::Create(Sender, kind);
            link->SetPromptChangeValue(prompt);
            link->SetOnPrepareEditor(prepare);
            link->SetOnChangeEditedValue([this](IcrVTEditorLink&, TCustomVirtualStringTree*, PVirtualNode Node,
                                                int Column, const QVariant& Value) {
                changes.push_back({Node, Column, Value});
            });
            // This second owner lets editor() reach the widget, but it also keeps the link alive
            // after the edit. Tests that check the link's release must reset it first.
            lastLink = link;
            Link = link;
        };
        for (const char* name : {"a", "b", "c"}) {
            PVirtualNode n = tree->AddChild(nullptr);
            // The "5" in column 1 suits text and numeric editors alike, and several tests expect
            // it to be still there after a cancelled edit.
            n->Data = TCell{{u(name), u("5")}};
        }
        window.resize(500, 300);
        window.show();
        // Qt gives the keyboard focus to a widget only in the active window; without this the
        // hasFocus() checks and the focus-loss tests could not work.
        QApplication::setActiveWindow(&window);
        tree->setFocus();
    }

    // Index is not checked. It counts the top-level nodes present now, so deleting one shifts
    // those after it.
    PVirtualNode node(int Index) { return tree->RootNode()->Children[size_t(Index)].get(); }
    // Asks the tree, and so goes through OnGetText, instead of reading the TCell directly.
    QString cell(int Index, int Column = 1) { return tree->Text(node(Index), Column); }
    QWidget* editor() { return lastLink ? lastLink->Editor() : nullptr; }
    // Moves the focused node and column to the cell before opening it, since the Tab test follows
    // the focused node from there. Returns whether the tree accepted the edit.
    bool edit(int Index, int Column = 1)
    {
        tree->SetFocusedNode(node(Index));
        tree->SetFocusedColumn(Column);
        return tree->EditNode(node(Index), Column);
    }
    // Objects passed to deleteLater() are not destroyed by processEvents() alone when no event
    // loop is running, so the deferred deletes are sent by name first. Checks that an editor is
    // gone depend on this order.
    void flush()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Owns tree and other as child widgets. A test may still delete the tree itself, because Qt
    // then takes it off the window's list of children.
    QWidget window;
    TcrTreeView* tree = nullptr;
    QLineEdit* other = nullptr;
    TVTEditorType kind = etEdit;
    // True reports every change while typing; false holds the report back until the edit is
    // accepted.
    bool prompt = true;
    // Gets the link with its editor already made, but before the cell's text is loaded: items
    // added here can be matched by that text, and a value set here stays if the text cannot be
    // read.
    TVTPrepareEditorEvent prepare;
    std::shared_ptr<TcrVTEditorLink> lastLink;
    std::vector<TChange> changes;
    QStringList newTexts;
};

// Typed must be three characters that each change the value, because the test expects exactly
// three reports. Final is the value after the last one, and Typed must also be the text the cell
// shows afterwards.
struct TypingCase
{
    const char* Name;
    TVTEditorType Kind;
    const char* Typed;
    QVariant Final;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. It prints the case name in place of a byte dump.
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.Name; }

class VTEditorsTyping : public VTEditors, public ::testing::WithParamInterface<TypingCase>
{
};

TEST_P(VTEditorsTyping, PromptReportsEachChangeOtherwiseOnceAtTheEnd)
{
    kind = GetParam().Kind;
    ASSERT_TRUE(edit(0));
    QTest::keyClicks(editor(), u(GetParam().Typed));
    // The typing replaces the old "5": "xyz" is reported as "x", "xy" and "xyz".
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes.back().Value, GetParam().Final);
    EXPECT_EQ(changes.back().Node, node(0));
    EXPECT_EQ(changes.back().Column, 1);
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_FALSE(tree->IsEditing());
    // Enter adds no fourth report, since the last value has already gone out; it still writes the
    // text to the cell.
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_EQ(cell(0), u(GetParam().Typed));

    changes.clear();
    prompt = false;
    ASSERT_TRUE(edit(1));
    QTest::keyClicks(editor(), u(GetParam().Typed));
    EXPECT_TRUE(changes.empty());
    // The link knows of the change although nothing has been reported yet; the single report
    // follows on Enter.
    EXPECT_TRUE(lastLink->EditedValueChanged());
    QTest::keyClick(editor(), Qt::Key_Return);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].Value, GetParam().Final);
    EXPECT_EQ(cell(1), u(GetParam().Typed));
}

// The last argument turns the case name into the test's suffix, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, VTEditorsTyping,
                         ::testing::Values(TypingCase{"Edit", etEdit, "xyz", QVariant(u("xyz"))},
                                           TypingCase{"Numeric", etNumeric, "123", QVariant(123.0)},
                                           TypingCase{"ComboBox", etComboBox, "qrs", QVariant(u("qrs"))}),
                         [](const auto& i) { return std::string(i.param.Name); });

// An accepted edit gives at least one report: Enter on an untouched cell sends its value even with
// prompt on, where typed changes would have been reported already.
TEST_F(VTEditors, EnterWithoutChangeReportsTheValueOnceEscNever)
{
    ASSERT_TRUE(edit(0));
    QTest::keyClick(editor(), Qt::Key_Return);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].Value, QVariant(u("5")));

    changes.clear();
    newTexts.clear();
    // With prompt on, the two typed letters would be reported before Esc and changes would not
    // stay empty.
    prompt = false;
    ASSERT_TRUE(edit(0));
    QTest::keyClicks(editor(), u("zz"));
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_FALSE(tree->IsEditing());
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(newTexts.isEmpty());
    EXPECT_EQ(cell(0), u("5"));
    EXPECT_TRUE(tree->hasFocus());
}

TEST_F(VTEditors, TabMovesTheEditToTheNextOrPreviousVisibleNode)
{
    ASSERT_TRUE(edit(1));
    QTest::keyClicks(editor(), u("B"));
    QTest::keyClick(editor(), Qt::Key_Tab);
    // Tab accepts the running edit before it opens the next one, so the typed text is already in
    // node 1.
    EXPECT_EQ(cell(1), u("B"));
    ASSERT_TRUE(tree->IsEditing());
    EXPECT_EQ(tree->FocusedNode(), node(2));
    EXPECT_TRUE(tree->Selected(node(2)));
    EXPECT_FALSE(tree->Selected(node(1)));

    // Shift+Tab is sent here as Key_Tab with the modifier and further down as Key_Backtab, the
    // code Qt itself uses for it; the editor has to take both.
    QTest::keyClick(editor(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(tree->IsEditing());
    EXPECT_EQ(tree->FocusedNode(), node(1));

    // On the last node the edit ends and the tree takes the focus.
    QTest::keyClick(editor(), Qt::Key_Escape);
    ASSERT_TRUE(edit(2));
    QTest::keyClick(editor(), Qt::Key_Tab);
    EXPECT_FALSE(tree->IsEditing());
    EXPECT_TRUE(tree->hasFocus());
    ASSERT_TRUE(edit(0));
    QTest::keyClick(editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(tree->IsEditing());
    EXPECT_TRUE(tree->hasFocus());
}

// Plain Enter neither ends the edit nor alters the text on a multi-line node, so Ctrl+Enter is the
// key that accepts it.
TEST_F(VTEditors, MultiLineNodeSwallowsEnterAndEndsOnCtrlEnter)
{
    tree->SetMultiLine(node(0), true);
    ASSERT_TRUE(edit(0));
    QTest::keyClicks(editor(), u("m"));
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_TRUE(tree->IsEditing());
    EXPECT_EQ(static_cast<QLineEdit*>(editor())->text(), u("m"));
    QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(tree->IsEditing());
    EXPECT_EQ(cell(0), u("m"));
}

TEST_F(VTEditors, LosingTheFocusEndsOrCancelsAsTheTreeSays)
{
    ASSERT_TRUE(edit(0));
    QTest::keyClicks(editor(), u("k"));
    other->setFocus();
    flush();
    EXPECT_FALSE(tree->IsEditing());
    EXPECT_EQ(cell(0), u("k"));

    TStringTreeOptions& o = tree->TreeOptions();
    // o refers to the tree's own options, so this takes effect at once. Without the flag, losing
    // the focus drops the typed "j" and the cell keeps its "5".
    o.SetStringOptions(o.StringOptions() - toAutoAcceptEditChange);
    ASSERT_TRUE(edit(1));
    QTest::keyClicks(editor(), u("j"));
    other->setFocus();
    flush();
    EXPECT_FALSE(tree->IsEditing());
    EXPECT_EQ(cell(1), u("5"));
}

// Selected is the expected item index, with -1 for no item; Value is what the link should return,
// which can differ from the text shown.
struct ComboCase
{
    const char* Name;
    const char* CellText;
    int Selected;
    const char* Value;
};
void PrintTo(const ComboCase& c, std::ostream* os) { *os << c.Name; }

class VTEditorsCombo : public VTEditors, public ::testing::WithParamInterface<ComboCase>
{
};

// A cell's text is compared with the part before "=" and with the whole item. A match selects the
// item and yields its name part; otherwise the text stays as free text and is itself the value.
TEST_P(VTEditorsCombo, CellTextSelectsByNameThenWholeItemElseStaysText)
{
    kind = etComboBox;
    prepare = [](IcrVTEditorLink& Link, TCustomVirtualStringTree*, PVirtualNode, int) {
        static_cast<QComboBox*>(Link.Editor())->addItems({u("A=Alfa"), u("B=Beta"), u("Gama")});
    };
    std::any_cast<TCell&>(node(0)->Data).Text[1] = u(GetParam().CellText);
    ASSERT_TRUE(edit(0));
    auto* combo = static_cast<QComboBox*>(editor());
    EXPECT_EQ(combo->currentIndex(), GetParam().Selected);
    EXPECT_EQ(combo->currentText(), GetParam().Selected >= 0 ? combo->itemText(GetParam().Selected)
                                                             : u(GetParam().CellText));
    EXPECT_EQ(lastLink->GetEditedValue(), QVariant(u(GetParam().Value)));
    // Selecting the matching item while loading must not count as a change by the user.
    EXPECT_FALSE(lastLink->EditedValueChanged());
    QTest::keyClick(editor(), Qt::Key_Return);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].Value, QVariant(u(GetParam().Value)));
}

// Against the items "A=Alfa", "B=Beta" and "Gama": "B" hits a name at index 1, "Gama" has no
// separator and matches whole at index 2, "A=Alfa" matches whole at index 0 but gives "A", and
// "Delta" matches nothing.
INSTANTIATE_TEST_SUITE_P(Texts, VTEditorsCombo,
                         ::testing::Values(ComboCase{"Name", "B", 1, "B"}, ComboCase{"WholeItem", "Gama", 2, "Gama"},
                                           ComboCase{"WholeNameValueItem", "A=Alfa", 0, "A"},
                                           ComboCase{"FreeText", "Delta", -1, "Delta"}),
                         [](const auto& i) { return std::string(i.param.Name); });

TEST_F(VTEditors, AChoiceIsTheValueOfTheItemPickedEvenWhenCaptionsRepeatOrHoldTheSeparator)
{
    kind = etComboBox;
    prepare = [](IcrVTEditorLink& Link, TCustomVirtualStringTree*, PVirtualNode, int) {
        auto* combo = static_cast<QComboBox*>(Link.Editor());
        combo->addItem(u("Stejný=Stejný"), 1);
        combo->addItem(u("Stejný=Stejný"), 2);
        combo->addItem(u("a=b=a=b"), 3);
    };
    ASSERT_TRUE(edit(0));
    auto* combo = static_cast<QComboBox*>(editor());
    // Starts with the second of two equal captions: a lookup by text would find the first and give
    // 1, while the picked item holds 2. The item data are 1, 2 and 3 at indexes 0, 1 and 2, hence
    // pick + 1.
    for (int pick : {1, 2, 0}) {
        combo->setCurrentIndex(pick);
        QVariant value;
        ASSERT_TRUE(ComboEditorChoice(*lastLink, lastLink->GetEditedValue(), value)) << pick;
        EXPECT_EQ(value, QVariant(pick + 1)) << pick;
    }
}

TEST_F(VTEditors, ComboDropDownIsAsWideAsItsWidestValue)
{
    kind = etComboBox;
    prepare = [](IcrVTEditorLink& Link, TCustomVirtualStringTree*, PVirtualNode, int) {
        auto* combo = static_cast<QComboBox*>(Link.Editor());
        combo->addItems({u("k=") + QString(60, u'W'), u("x=") + QString(2, u'i')});
        // With a limit of 8 the first two items need no scroll bar, while the 12 present after the
        // loop do.
        combo->setMaxVisibleItems(8);
    };
    ASSERT_TRUE(edit(0));
    auto* combo = static_cast<TcrVTComboBox*>(editor());
    const QFontMetrics fm(combo->view()->font());
    // Measures the part after "=" alone, in the font of the list and not of the box, plus 4
    // pixels.
    const int widest = fm.horizontalAdvance(QString(60, u'W')) + 4;
    EXPECT_EQ(combo->DropDownWidth(), std::max(widest, combo->width()));
    // More items than the list shows: room for the scroll bar.
    for (int i = 0; i < 10; ++i)
        combo->addItem(u("n"));
    EXPECT_EQ(combo->DropDownWidth(),
              std::max(widest + combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo),
                       combo->width()));
    // Short items: never narrower than the box.
    combo->clear();
    combo->addItem(u("i"));
    EXPECT_EQ(combo->DropDownWidth(), combo->width());
}

TEST_F(VTEditors, Int64CellReadsTheTextAndKeepsThePreparedValueForNoNumber)
{
    kind = etNumeric;
    prepare = [](IcrVTEditorLink& Link, TCustomVirtualStringTree*, PVirtualNode, int) {
        auto* e = static_cast<TcrNumericEdit*>(Link.Editor());
        // Makes the edited value a qint64; the numeric typing case, which sets no type, gets a
        // double.
        e->SetNumberType(ntInt64);
        e->SetValue(qint64(77));
    };
    // Nine thousand million does not fit in 32 bits, so a narrower conversion on the way would
    // show. It also has to override the prepared 77.
    std::any_cast<TCell&>(node(0)->Data).Text[1] = u("9000000000");
    ASSERT_TRUE(edit(0));
    EXPECT_EQ(lastLink->GetEditedValue(), QVariant(qint64(9000000000)));
    QTest::keyClick(editor(), Qt::Key_Escape);

    // This text is no number, so the 77 set by prepare for this new edit remains.
    std::any_cast<TCell&>(node(0)->Data).Text[1] = u("nic");
    ASSERT_TRUE(edit(0));
    EXPECT_EQ(lastLink->GetEditedValue(), QVariant(qint64(77)));
}

TEST_F(VTEditors, ColourTextThatIsNoColourKeepsTheButtonsColourWithAWarning)
{
    karbo::test::LogCapture log;
    kind = etColor;
    prepare = [](IcrVTEditorLink& Link, TCustomVirtualStringTree*, PVirtualNode, int) {
        static_cast<TColorPickerButton*>(Link.Editor())->SetColor(clRed);
    };
    std::any_cast<TCell&>(node(0)->Data).Text[1] = u("modrá");
    ASSERT_TRUE(edit(0));
    EXPECT_EQ(lastLink->GetEditedValue(), QVariant(int32_t(clRed)));
    // clRed is logged as 255 because a TColor keeps red in its lowest byte.
    EXPECT_EQ(log.Lines(mtWrn), QStringList{u("Cell editor: \"modrá\" is not a colour, kept 255")});
    QTest::keyClick(editor(), Qt::Key_Escape);

    std::any_cast<TCell&>(node(0)->Data).Text[1] = u("clBtnFace");
    ASSERT_TRUE(edit(0));
    EXPECT_EQ(lastLink->GetEditedValue(), QVariant(int32_t(clBtnFace)));
}

TEST(VTEditorColour, NamesAndNumbers)
{
    struct C
    {
        const char* Text;
        bool Ok;
        TColor Color;
    };
    // Names ignore case, and numbers may be decimal, negative, or hexadecimal after "$" or "0x".
    // Red is the low byte: 65535 is 0x00FFFF, so red and green are 255 and blue is 0. Empty text,
    // an unknown name and a number beyond 32 bits are refused.
    const C cases[] = {{"clRed", true, RGB(255, 0, 0)}, {"CLNAVY", true, RGB(0, 0, 128)},
                       {"$0000FF00", true, RGB(0, 255, 0)}, {"0x10", true, 16},
                       {"65535", true, RGB(255, 255, 0)}, {"-16777201", true, clBtnFace},
                       {"", false, 0}, {"červená", false, 0}, {"99999999999", false, 0}};
    for (const C& c : cases) {
        // A start value that no case expects, so a success that forgot to set the result would be
        // noticed.
        TColor got = 12345;
        EXPECT_EQ(TryStringToColor(u(c.Text), got), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_EQ(got, c.Color) << c.Text;
        }
    }
}

TEST_F(VTEditors, DateAndTimeCellsAreWrittenBackAsTheyReadBack)
{
    kind = etDate;
    std::any_cast<TCell&>(node(0)->Data).Text[1] = u("3.4.2021");
    ASSERT_TRUE(edit(0));
    // The text is read day first: "3.4.2021" is 3 April. Writing back must not pad the day, month
    // or hour with zeros.
    EXPECT_EQ(lastLink->GetEditedValue().toDouble(), EncodeDate(2021, 4, 3));
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(cell(0), u("3.4.2021"));

    kind = etTime;
    std::any_cast<TCell&>(node(1)->Data).Text[1] = u("7:05:09");
    ASSERT_TRUE(edit(1));
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(cell(1), u("7:05:09"));
}

TEST_F(VTEditors, CheckBoxReadsBooleanTextAndReportsClicks)
{
    kind = etCheckBox;
    std::any_cast<TCell&>(node(0)->Data).Text[1] = u("true");
    ASSERT_TRUE(edit(0));
    auto* box = static_cast<QCheckBox*>(editor());
    EXPECT_TRUE(box->isChecked());
    QStyleOptionButton option;
    option.initFrom(box);
    // The box may be wider than the area that reacts to a click, so the style is asked for that
    // area instead of aiming at the widget's centre.
    const QRect hit = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, hit.center());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].Value, QVariant(false));
    // A check box does not end on losing the focus.
    other->setFocus();
    flush();
    EXPECT_TRUE(tree->IsEditing());
    QTest::keyClick(box, Qt::Key_Return);
    // Reading accepts "true" in lower case, but writing back uses a capital, so the text is not
    // restored letter for letter.
    EXPECT_EQ(cell(0), u("False"));
}

TEST_F(VTEditors, EditorIsReleasedAfterTheEditAndTheLinkWithIt)
{
    ASSERT_TRUE(edit(0));
    QPointer<QWidget> e = editor();
    std::weak_ptr<TcrVTEditorLink> weak = lastLink;
    // Drops the fixture's own reference, so that weak expires once the tree and the editor let go.
    // From here editor() returns null, which is why the widget is followed through e.
    lastLink.reset();
    EXPECT_EQ(e->parentWidget(), tree->viewport());
    QTest::keyClick(e, Qt::Key_Return);
    // The editor is hidden as soon as the edit ends, but destroyed later, when flush() sends the
    // deferred deletes.
    EXPECT_FALSE(e->isVisible());
    flush();
    EXPECT_TRUE(e.isNull());
    EXPECT_TRUE(weak.expired());
}

TEST_F(VTEditors, TreeOrNodeGoneMidEditLeavesNothingBehind)
{
    ASSERT_TRUE(edit(1));
    QPointer<QWidget> e = editor();
    // Deleting the node being edited must end the edit at once; the editor itself may wait for
    // flush().
    tree->DeleteNode(node(1));
    EXPECT_FALSE(tree->IsEditing());
    flush();
    EXPECT_TRUE(e.isNull());

    ASSERT_TRUE(edit(0));
    e = editor();
    std::weak_ptr<TcrVTEditorLink> weak = lastLink;
    lastLink.reset();
    delete tree;
    tree = nullptr;
    // Checked before flush(): the editor is a child of the tree's viewport, so it dies together
    // with the tree and not by a deferred delete.
    EXPECT_TRUE(e.isNull());
    flush();
    EXPECT_TRUE(weak.expired());
}

// An unused key must neither end the edit nor circulate between editor and tree. The typing and
// Enter that follow show that the editor still takes input.
TEST_F(VTEditors, KeyTheEditorDoesNotUseGoesOnWithoutBouncing)
{
    ASSERT_TRUE(edit(0));
    QTest::keyClick(editor(), Qt::Key_F5);
    EXPECT_TRUE(tree->IsEditing());
    QTest::keyClicks(editor(), u("ok"));
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(cell(0), u("ok"));
}

TEST(VTEditorLink, TreeThatIsNotTheProgramsTreeViewIsRefused)
{
    TCustomVirtualStringTree plain;
    PVirtualNode n = plain.AddChild(nullptr);
    // Creating the link for a plain tree succeeds; the refusal comes from PrepareEdit.
    auto link = TcrVTEditorLink::Create(&plain, etEdit);
    // Caught by hand because the message is checked too, which EXPECT_THROW alone would not do.
    try {
        link->PrepareEdit(&plain, n, -1);
        FAIL() << "no exception";
    } catch (const EInvalidCast& e) {
        EXPECT_EQ(e.Message(), u("Invalid class typecast"));
    }
}

// Only the ancestors count, not the node's own state: a passes while collapsed because it has no
// parent node, and c fails until both a and b are expanded. A null node gives false.
TEST(VTEditorLink, AllParentsExpanded)
{
    TcrTreeView tree;
    PVirtualNode a = tree.AddChild(nullptr);
    PVirtualNode b = tree.AddChild(a);
    PVirtualNode c = tree.AddChild(b);
    EXPECT_TRUE(AllParentsExpanded(tree, a));
    tree.SetExpanded(a, true);
    EXPECT_TRUE(AllParentsExpanded(tree, b));
    EXPECT_FALSE(AllParentsExpanded(tree, c));
    tree.SetExpanded(b, true);
    EXPECT_TRUE(AllParentsExpanded(tree, c));
    EXPECT_FALSE(AllParentsExpanded(tree, nullptr));
}

} // namespace

} // namespace vteditorstest
