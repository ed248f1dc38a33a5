// The code-book picker offscreen over code books in a real store, read
// through the thread's code-book reference.
#include "kernel/browsers/gui/CrCodeBook.h"

#include "CodePickerWorld.h"
#include "kernel/forms/InputEditDlg.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace crcodebooktest {

using codepicker_world::CodePickerWorld;
using codepicker_world::RedPixels;

namespace {

// The book's name and its caption differ, so an expected hint shows which one was used: text hints
// begin with the caption "Barvy aut", while the picture hint "%CODEBOOK:Barvy:3" carries the name.
const QString Colours = QStringLiteral("Barvy");
const QString Caption = QStringLiteral("Barvy aut");

QStringList Lines(const QComboBox& Box)
{
    QStringList lines;
    for (int i = 0; i < Box.count(); ++i)
        lines << Box.itemText(i);
    return lines;
}

// Gives each test a freshly filled store: four root items and three children of code 1, with one
// inactive item at each level. The expected lines, codes and positions in the tests below rest on
// these items.
class CrCodeBookTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs without a manager.
        ASSERT_TRUE(World.Open());
        // Root items in their order: 2 is inactive and comes before 3 and 4.
        World.Put(Colours, Caption,
                  {{1, 0, 1, QStringLiteral("červená")},
                   {2, 0, 2, QStringLiteral("zelená"), false},
                   {3, 0, 3, QStringLiteral("modrá"), true, true},
                   {4, 0, 4, QStringLiteral("žlutá")},
                   {11, 1, 1, QStringLiteral("tmavě červená")},
                   {12, 1, 2, QStringLiteral("světle červená")},
                   {13, 1, 3, QStringLiteral("rudá"), false}});
    }

    // Its destructor puts back the reference held before the test, so a test may reset
    // CodeBookThreadMgr and needn't restore it.
    CodePickerWorld World;
};

// --- the single line of the current value -------------------------------------

struct LineCase {
    const char* name;
    bool reference;
    QString book;
    int64_t code;
    bool pictureHint;
    QString line;
    // Empty where the picker has no hint to give, as without a reference or a book name.
    QString hint;
    bool valid;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class CrCodeBookLine : public CrCodeBookTest, public testing::WithParamInterface<LineCase>
{
};

// The setters run without any drop-down, so the box must hold just the one line that describes the
// current value.
TEST_P(CrCodeBookLine, ShowsTheValueColourAndHint)
{
    const LineCase& c = GetParam();
    // The reference is dropped before the picker is made; the manager itself lives on in
    // World.Mgr.
    if (!c.reference)
        CodeBookThreadMgr.reset();
    TcrCodeBook box;
    box.SetPictureHint(c.pictureHint);
    box.SetCodeBookName(c.book);
    box.SetCode(c.code);
    EXPECT_EQ(Lines(box), QStringList{c.line});
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.Hint(), c.hint);
    EXPECT_EQ(box.Valid(), c.valid);
    // An invalid value's line is red, in the list and in the closed box.
    EXPECT_EQ(box.itemData(0, Qt::ForegroundRole).value<QColor>() == QColor(Qt::red), !c.valid);
    // A fixed width leaves room to draw the text, since the pixel check needs the line's letters
    // in the grabbed image.
    box.resize(200, box.height());
    EXPECT_EQ(RedPixels(box.grab().toImage()) > 0, !c.valid);
}

INSTANTIATE_TEST_SUITE_P(
    States, CrCodeBookLine,
    testing::Values(
        LineCase{"NoReference", false, Colours, 1, true, QStringLiteral("chybí propojení na databázi"), QString(), false},
        LineCase{"NoName", true, QString(), 1, true, QStringLiteral("číselník nezadán!"), QString(), false},
        LineCase{"EmptyBook", true, QStringLiteral("Prázdný"), 1, true, QStringLiteral("číselník nenaplněn!"),
                 QStringLiteral("číselník Prázdný neobsahuje ani jedinou položku!"), false},
        LineCase{"MissingCode", true, Colours, 7, true, QStringLiteral("7 - ???"),
                 QStringLiteral("Barvy aut, kód: 7 - není v číselníku"), false},
        LineCase{"InactiveItem", true, Colours, 2, true, QStringLiteral("zelená"),
                 QStringLiteral("Barvy aut: kód: 2 - není aktivní"), false},
        LineCase{"ActiveItem", true, Colours, 1, true, QStringLiteral("červená"),
                 QStringLiteral("Barvy aut: červená, kód: 1"), true},
        LineCase{"ActiveWithPicture", true, Colours, 3, true, QStringLiteral("modrá"),
                 QStringLiteral("%CODEBOOK:Barvy:3"), true},
        LineCase{"PictureHintOff", true, Colours, 3, false, QStringLiteral("modrá"),
                 QStringLiteral("Barvy aut: modrá, kód: 3"), true}),
    [](const testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

TEST_F(CrCodeBookTest, AChangedNameParentOrCodeShowsItsLine)
{
    TcrCodeBook box;
    box.SetCodeBookName(Colours);
    box.SetCode(12);
    EXPECT_EQ(Lines(box), QStringList{QStringLiteral("světle červená")});
    // A code from outside the parent's children gets no line of its own and
    // no selection.
    box.DropDown();
    // The parent code is still 0, so the list holds the active root items 1, 3 and 4, while 12 is
    // a child of 1.
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.currentIndex(), -1);
    // An unchanged code leaves the full list alone; a new parent code shows
    // the single line again.
    box.SetCode(12);
    EXPECT_EQ(box.count(), 3);
    box.SetParentCode(1);
    EXPECT_EQ(Lines(box), QStringList{QStringLiteral("světle červená")});
    // Code 13 is inactive and still exists; 7 belongs to no item of the book.
    EXPECT_TRUE(box.CodeExists(13));
    EXPECT_FALSE(box.CodeExists(7));
}

// --- the list ---------------------------------------------------------------------

struct ListCase {
    const char* name;
    int64_t parent;
    int64_t code;
    QStringList lines;
    int selected;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class CrCodeBookList : public CrCodeBookTest, public testing::WithParamInterface<ListCase>
{
};

TEST_P(CrCodeBookList, HoldsTheActiveSiblings)
{
    const ListCase& c = GetParam();
    TcrCodeBook box;
    box.SetCodeBookName(Colours);
    box.SetParentCode(c.parent);
    box.SetCode(c.code);
    box.DropDown();
    // For parent 0 and code 4 the items 1, 3 and 4 remain after 2 is left out, so code 4 sits at
    // index 2 and not 3.
    EXPECT_EQ(Lines(box), c.lines);
    EXPECT_EQ(box.currentIndex(), c.selected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrCodeBookList,
    testing::Values(
        // The inactive current code first and selected, then the active siblings only.
        ListCase{"InactiveCurrentFirst", 0, 2,
                 {QStringLiteral("zelená"), QStringLiteral("červená"), QStringLiteral("modrá"),
                  QStringLiteral("žlutá")},
                 0},
        // The inactive sibling before the current code moves no selection.
        ListCase{"InactiveSiblingBefore", 0, 4,
                 {QStringLiteral("červená"), QStringLiteral("modrá"), QStringLiteral("žlutá")}, 2},
        ListCase{"ChildrenOfParent", 1, 12, {QStringLiteral("tmavě červená"), QStringLiteral("světle červená")}, 1},
        // A missing code has no text: an empty first line stands for it.
        ListCase{"MissingCurrentFirst", 1, 7,
                 {QString(), QStringLiteral("tmavě červená"), QStringLiteral("světle červená")}, 0}),
    [](const testing::TestParamInfo<ListCase>& i) { return std::string(i.param.name); });

TEST_F(CrCodeBookTest, WithoutReferenceTheListKeepsTheFixedLine)
{
    // With no manager to read from, DropDown must leave the message line in place instead of an
    // empty list.
    CodeBookThreadMgr.reset();
    TcrCodeBook box;
    box.SetCodeBookName(Colours);
    box.SetCode(1);
    box.DropDown();
    EXPECT_EQ(Lines(box), QStringList{QStringLiteral("chybí propojení na databázi")});
}

TEST_F(CrCodeBookTest, OpeningTheListFillsIt)
{
    TcrCodeBook box;
    box.SetCodeBookName(Colours);
    box.SetCode(4);
    int dropped = 0;
    // Counts the event, since opening the popup must raise it once and not again while the list is
    // filled.
    box.OnDropDown = [&](QObject*) { ++dropped; };
    box.show();
    box.showPopup();
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(Lines(box), (QStringList{QStringLiteral("červená"), QStringLiteral("modrá"), QStringLiteral("žlutá")}));
    box.hidePopup();
}

TEST_F(CrCodeBookTest, EnteringTheControlFillsTheList)
{
    TcrCodeBook box;
    box.SetCodeBookName(Colours);
    box.SetCode(1);
    ASSERT_EQ(box.count(), 1);
    // The event is sent straight to the box, so the result doesn't depend on the window system
    // giving it the focus.
    QFocusEvent enter(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&box, &enter);
    EXPECT_EQ(Lines(box), (QStringList{QStringLiteral("červená"), QStringLiteral("modrá"), QStringLiteral("žlutá")}));
    EXPECT_EQ(box.currentIndex(), 0);
}

TEST_F(CrCodeBookTest, PickingALineSetsTheCodeAndRaisesOnChange)
{
    TcrCodeBook box;
    box.SetCodeBookName(Colours);
    // Code 2 is inactive, so the filled list is 2, 1, 3, 4 and starts at index 0. Down then moves
    // to code 1, and a second Down to code 3.
    box.SetCode(2);
    box.DropDown();
    ASSERT_EQ(box.currentIndex(), 0);
    ASSERT_FALSE(box.Valid());
    QList<int64_t> changes;
    box.OnChange = [&](QObject* Sender) {
        EXPECT_EQ(Sender, &box);
        changes << box.Code();
    };
    // The key moves to the next line as a user's pick does.
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(changes, QList<int64_t>{1});
    EXPECT_EQ(box.Code(), 1);
    EXPECT_TRUE(box.Valid());
    EXPECT_EQ(box.Hint(), QStringLiteral("Barvy aut: červená, kód: 1"));
    // The red colour of the first line goes once the value is valid.
    EXPECT_FALSE(box.itemData(0, Qt::ForegroundRole).isValid());
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(box.Code(), 3);
    EXPECT_EQ(box.Hint(), QStringLiteral("%CODEBOOK:Barvy:3"));
}

TEST_F(CrCodeBookTest, HeightIsTheFontsTextHeightPlusSix)
{
    TcrCodeBook box;
    QFont font = box.font();
    font.setPixelSize(31);
    box.setFont(font);
    // Loaded runs after the font is set, because the expected height is that of the new font.
    box.Loaded();
    EXPECT_EQ(box.height(), QFontMetrics(font).height() + 6);
}

// --- the value-entry dialog ----------------------------------------------------------

TEST_F(CrCodeBookTest, InputDialogRowShowsAPickerAndReturnsThePickedCode)
{
    // The factory is a static member shared by all input dialogs, so the earlier one is kept and
    // put back after the dialog.
    const TCodeBookFactory held = TInputEditDlg::CodeBookFactory;
    RegisterCodeBookPicker();
    QString shown;
    // Runs while Execute is showing the dialog, so it stands for the user: it reads the row, picks
    // a line and presses OK, which lets Execute return.
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& d) {
        auto* picker = dynamic_cast<TcrCodeBook*>(d.RowControl(0));
        ASSERT_NE(picker, nullptr);
        shown = picker->currentText();
        picker->DropDown();
        // End goes to the last line of červená, modrá, žlutá, which is code 4.
        QTest::keyClick(picker, Qt::Key_End);
        QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
    };
    // Serves as the starting value and receives the picked code, so it goes from 1 to 4.
    int64_t code = 1;
    bool accepted = false;
    {
        TInputEditDlg d;
        d.AddCodeBook(QStringLiteral("Barva"), 150, Colours, code, 0);
        accepted = d.Execute(QStringLiteral("Barva auta"));
    }
    // The hook captures locals of this test and must not outlive them.
    TInputEditDlg::OnShownForTest = nullptr;
    TInputEditDlg::CodeBookFactory = held;
    EXPECT_TRUE(accepted);
    EXPECT_EQ(shown, QStringLiteral("červená"));
    EXPECT_EQ(code, 4);
}

} // namespace

} // namespace crcodebooktest
