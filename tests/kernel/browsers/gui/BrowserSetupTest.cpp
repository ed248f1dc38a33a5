// The browser form's column setup offscreen over a real table of the
// embedded engine and the real template manager: setups laid out on the
// grid, the defaults of fields without an element, the setup and header
// menus, the grid's changes written back, the column setup wizard's seam and
// the setup kept with the browser's state.
#include "kernel/browsers/gui/BrowserDlg.h"

#include "BrowserFormProbe.h"
#include "BrowserFormSupport.h"
#include "BrowserTemplatesWorld.h"
#include "kernel/base/Xml.h"
#include "kernel/browsers/gui/BrowserSetup.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <map>
#include <ostream>

namespace browsersetuptest {

namespace {

using karbo::test::Column;
using karbo::test::MenuItem;
using karbo::test::MenuTexts;
using karbo::test::StatusPanel;
using karbo::test::TValueAnswers;

const QString Group = QStringLiteral("Lide");
// Listed in the table's field order, so an index here is also the number of the column in the grid
// and of the description in PeopleWizards.
const QStringList Fields = {QStringLiteral("Id"),   QStringLiteral("Name"), QStringLiteral("Kind"),
                            QStringLiteral("Born"), QStringLiteral("Changed"), QStringLiteral("Code"),
                            QStringLiteral("Amount"), QStringLiteral("Active")};
// Names for those indexes. They must keep the order of Fields, because they are used for
// descriptions, columns and header sections alike.
enum { fId, fName, fKind, fBorn, fChanged, fCode, fAmount, fActive };

// The form with the header's column under the mouse set by the test.
class THoverBrowser : public TBrowserDlg
{
public:
    // Builds the header's menu as over that column (-2 right of the last,
    // -1 outside).
    QMenu* Hover(int Column)
    {
        // Stands in for the mouse: the handler reads this member to decide what to offer. Each
        // call rebuilds the one HeaderMnu, so items are looked up again after every call.
        FHeaderSelectColumn = Column;
        HeaderMnuPopup();
        return HeaderMnu;
    }
    void Open(const IidaTablePtr& Table, const TWizardFields& Wizards = PeopleWizards())
    {
        Show(Table, Wizards, Group, QString(), QStringLiteral("Lidé"));
    }
    // Takes the field's number, not its place on the screen, so it keeps finding the same column
    // after columns have been moved.
    TVirtualTreeColumn* Col(int Field) { return IdaBrowser->Header().Columns().Items(Field); }
    // The field names of the shown columns from the left.
    QStringList Order()
    {
        // Walks the places from the left and asks which section stands at each one. The logical
        // index is the field's number, and hidden sections are skipped.
        QStringList names;
        QHeaderView* h = IdaBrowser->header();
        for (int p = 0; p < h->count(); ++p)
            if (!h->isSectionHidden(h->logicalIndex(p)))
                names << Fields.value(h->logicalIndex(p));
        return names;
    }
};

// A setup document: per field its child values.
using TElements = std::map<QString, std::map<QString, QVariant>>;
// Writes one element per field with one child per value, choosing the writer by the variant's
// type. The map sorts fields by name, so an element's place in the document says nothing about the
// column order; only "Position" does.
QString SetupData(const TElements& Elements)
{
    const IXmlDocumentPtr doc = TXmlDocument::Create(BrowserSetupRoot);
    for (const auto& [field, values] : Elements) {
        const IXmlNodePtr e = doc->DocumentElement()->WriteUniStr(field, QString());
        for (const auto& [name, value] : values) {
            if (value.typeId() == QMetaType::Bool)
                e->WriteBoolean(name, value.toBool());
            else if (value.typeId() == QMetaType::Int)
                e->WriteInteger(name, value.toInt());
            else
                e->WriteUniStr(name, value.toString());
        }
    }
    return doc->Text();
}

// A document that puts the fields in Order, counting positions from Base.
QString OrderData(const QStringList& Order, int Base)
{
    // For {"Amount", "Born"} with Base 1 this gives Amount position 1 and Born position 2. Fields
    // left out of Order get no element at all.
    TElements elements;
    for (int i = 0; i < Order.size(); ++i)
        elements[Order[i]][QStringLiteral("Position")] = Base + i;
    return SetupData(elements);
}

// By default an unnamed private setup, the form that a user's own unsaved changes take.
TTemplateCfg SetupCfg(const QString& Data, const QString& Name = QString(), TTemplateAccess Access = tacPrivate)
{
    TTemplateCfg cfg;
    cfg.Make(Access, Name, Data);
    return cfg;
}

// The child value of a field's element in a setup's data; invalid when none.
QVariant Stored(const QString& Data, const QString& Field, const QString& Name)
{
    // Each step passes a null on, so a broken document, a missing field and a missing value end
    // alike. The invalid result reads as false or 0, so a test that must tell absent from false
    // has to ask isValid.
    const IXmlDocumentPtr doc = TXmlDocument::CreateFromXml(Data);
    const IXmlNodePtr root = doc ? doc->DocumentElement() : nullptr;
    const IXmlNodePtr e = root ? root->Find(Field) : nullptr;
    const IXmlNodePtr v = e ? e->Find(Name) : nullptr;
    return v ? v->Value() : QVariant();
}

// Adds nothing to its base and serves to give these tests a suite name of their own.
class BrowserSetupTest : public BrowserTemplatesTest
{
};

// Restores the installed column setup wizard.
class TWizardScope
{
public:
    // Installing a wizard returns the one before it, which is kept for the destructor. Scopes must
    // therefore end in the reverse order of their making.
    explicit TWizardScope(TBrowserSetupWizardRun Run) : FPrevious(SetBrowserSetupWizard(std::move(Run))) {}
    ~TWizardScope() { SetBrowserSetupWizard(FPrevious); }
    // A copy would put the previous wizard back a second time, possibly over one installed in
    // between.
    TWizardScope(const TWizardScope&) = delete;
    TWizardScope& operator=(const TWizardScope&) = delete;

private:
    TBrowserSetupWizardRun FPrevious;
};

// --- laying out -------------------------------------------------------------------------

struct TOrderCase
{
    const char* Name;
    // The number given to the first position: 1 or 0. Both ways of counting must lead to the same
    // order.
    int Base;
    QStringList Order;
};

void PrintTo(const TOrderCase& Case, std::ostream* Os) { *Os << Case.Name; }

// A parameterised suite without the shared fixture, so each test builds its own world.
class BrowserSetupOrder : public testing::TestWithParam<TOrderCase>
{
};

TEST_P(BrowserSetupOrder, PositionsFromOneAndFromZeroGiveTheStoredOrder)
{
    // Declared before the form so that it is destroyed after it; the form works on the world's
    // table.
    BrowserTemplatesWorld world;
    THoverBrowser form;
    form.Open(world.People());
    // Whatever the grid showed before.
    QStringList scrambled = Fields;
    // Two swaps move four columns away from their natural places, so the natural-order cases
    // cannot pass just because nothing was laid out.
    std::swap(scrambled[0], scrambled[5]);
    std::swap(scrambled[2], scrambled[7]);
    form.ApplySetupTemplate(SetupCfg(OrderData(scrambled, 0)));
    ASSERT_EQ(form.Order(), scrambled);
    // Only the relation between positions counts: 1 to 8 and 0 to 7 lay the columns out alike.
    form.ApplySetupTemplate(SetupCfg(OrderData(GetParam().Order, GetParam().Base)));
    EXPECT_EQ(form.Order(), GetParam().Order);
    form.Hide();
}

QStringList Reversed(QStringList L)
{
    std::reverse(L.begin(), L.end());
    return L;
}

// Rotates to the left: By 3 starts with Born and ends with Id, Name, Kind. By must lie between 0
// and the size of the list.
QStringList Rotated(QStringList L, int By)
{
    std::rotate(L.begin(), L.begin() + By, L.end());
    return L;
}

// Each order is tried from both bases, so a slip by one in reading positions shows in one of the
// pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserSetupOrder,
    testing::Values(TOrderCase{"natural_from_1", 1, Fields}, TOrderCase{"natural_from_0", 0, Fields},
                    TOrderCase{"reversed_from_1", 1, Reversed(Fields)},
                    TOrderCase{"reversed_from_0", 0, Reversed(Fields)},
                    TOrderCase{"rotated_from_1", 1, Rotated(Fields, 3)},
                    TOrderCase{"rotated_from_0", 0, Rotated(Fields, 3)}),
    [](const testing::TestParamInfo<TOrderCase>& Info) { return std::string(Info.param.Name); });

TEST_F(BrowserSetupTest, ColumnsWithoutAPositionFollowTheOthersInFieldOrder)
{
    THoverBrowser form;
    form.Open(T);
    // Only two of the eight fields have a position. They come first as 1 and 2, and the other six
    // keep their field order behind them.
    form.ApplySetupTemplate(SetupCfg(OrderData({QStringLiteral("Amount"), QStringLiteral("Born")}, 1)));
    EXPECT_EQ(form.Order(), (QStringList{QStringLiteral("Amount"), QStringLiteral("Born"), QStringLiteral("Id"),
                                         QStringLiteral("Name"), QStringLiteral("Kind"), QStringLiteral("Changed"),
                                         QStringLiteral("Code"), QStringLiteral("Active")}));
    form.Hide();
}

// What a column must look like when neither its description nor the document says anything about
// it.
struct TDefaultCase
{
    const char* Name;
    int Field;
    int Width;
    TAlignment Alignment;
    TcrIncSearchMode Search;
    QString Caption;
};

void PrintTo(const TDefaultCase& Case, std::ostream* Os) { *Os << Case.Name; }

class BrowserSetupDefaults : public testing::TestWithParam<TDefaultCase>
{
};

// The setup applied holds one element, for a field the table lacks. Its hidden state, position and
// width must not slip onto a real column, so every field shows its defaults.
TEST_P(BrowserSetupDefaults, AFieldWithoutAnElementTakesTheDefaultsOfItsType)
{
    BrowserTemplatesWorld world;
    THoverBrowser form;
    form.Open(world.People());
    // An element of a field the table does not have is passed over.
    form.ApplySetupTemplate(SetupCfg(SetupData({{QStringLiteral("Nic"),
                                              {{QStringLiteral("Visible"), false},
                                               {QStringLiteral("Position"), 0},
                                               {QStringLiteral("Width"), 5}}}}),
                                  QStringLiteral("Stará")));
    // The search mode belongs to the grid's own column class, hence the cast; the base column does
    // not offer it.
    auto* c = static_cast<TcrTreeViewColumn*>(form.Col(GetParam().Field));
    EXPECT_TRUE(c->Visible());
    EXPECT_EQ(c->Width(), GetParam().Width);
    EXPECT_EQ(c->Alignment(), GetParam().Alignment);
    EXPECT_EQ(c->IncSearchMode(), GetParam().Search);
    EXPECT_EQ(c->Text(), GetParam().Caption);
    EXPECT_EQ(c->Hint(), GetParam().Caption);
    // With no positions given, a column's place equals its field number.
    EXPECT_EQ(c->Position(), GetParam().Field);
    EXPECT_EQ(c->Name(), Fields[GetParam().Field]);
    EXPECT_FALSE(form.Uncoded(GetParam().Field));
    form.Hide();
}

// Numbers are 60 wide, right-aligned and searched as numbers; texts and dates are left-aligned and
// searched as text. The boolean has no search, and as its description has no caption it shows the
// field name "Active".
INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserSetupDefaults,
    testing::Values(TDefaultCase{"int32", fId, 60, taRightJustify, ismNumber, QStringLiteral("Číslo")},
                    TDefaultCase{"long_string", fName, 200, taLeftJustify, ismText, QStringLiteral("Jméno")},
                    TDefaultCase{"coded_int32", fKind, 60, taRightJustify, ismNumber, QStringLiteral("Druh")},
                    TDefaultCase{"date", fBorn, 80, taLeftJustify, ismText, QStringLiteral("Narozen")},
                    TDefaultCase{"date_time", fChanged, 130, taLeftJustify, ismText, QStringLiteral("Změněno")},
                    TDefaultCase{"short_string", fCode, 80, taLeftJustify, ismText, QStringLiteral("Kód")},
                    TDefaultCase{"double", fAmount, 60, taRightJustify, ismNumber, QStringLiteral("Částka")},
                    TDefaultCase{"boolean_no_caption", fActive, 60, taLeftJustify, ismNone,
                                 QStringLiteral("Active")}),
    [](const testing::TestParamInfo<TDefaultCase>& Info) { return std::string(Info.param.Name); });

TEST_F(BrowserSetupTest, TheDescriptionsGiveTheDefaultsTheyState)
{
    TWizardFields wizards = PeopleWizards();
    // Values stated in a description replace the defaults of the type, here 33 in place of 60 and
    // centre in place of right.
    wizards[fAmount].Width = 33;
    wizards[fAmount].Alignment = waCenter;
    // The only position given, so Active comes first even though it is the last field.
    wizards[fActive].Position = 1;
    // Hidden by default only: the document further down can show the column again, unlike with
    // wvNever.
    wizards[fCode].Visible = wvHide;
    THoverBrowser form;
    form.Open(T, wizards);
    EXPECT_EQ(form.Col(fAmount)->Width(), 33);
    EXPECT_EQ(form.Col(fAmount)->Alignment(), taCenter);
    EXPECT_EQ(form.Order().value(0), QStringLiteral("Active"));
    EXPECT_FALSE(form.Col(fCode)->Visible());
    // The document's values come first.
    form.ApplySetupTemplate(SetupCfg(SetupData({{QStringLiteral("Code"), {{QStringLiteral("Visible"), true}}},
                                             {QStringLiteral("Amount"),
                                              {{QStringLiteral("Width"), 90}, {QStringLiteral("Alignment"), 0}}}})));
    EXPECT_TRUE(form.Col(fCode)->Visible());
    EXPECT_EQ(form.Col(fAmount)->Width(), 90);
    // The document stores the alignment as a number: 0 is left, and it wins over the description's
    // centre.
    EXPECT_EQ(form.Col(fAmount)->Alignment(), taLeftJustify);
    form.Hide();
}

TEST_F(BrowserSetupTest, ANeverColumnIsNeitherShownNorStoredNorOffered)
{
    TWizardFields wizards = PeopleWizards();
    wizards[fKind].Visible = wvNever;
    THoverBrowser form;
    form.Open(T, wizards);
    // The document asks for the column to be shown, and the description's "never" must win over
    // it.
    form.ApplySetupTemplate(SetupCfg(SetupData({{QStringLiteral("Kind"), {{QStringLiteral("Visible"), true}}}})));
    EXPECT_FALSE(form.Col(fKind)->Visible());
    // Storing a setup of no document writes no element of the column.
    form.SetupDefaultClick();
    EXPECT_FALSE(form.Col(fKind)->Visible());
    form.StoreSetupTemplate();
    // Checks isValid and not the value: a stored false would read the same as nothing, and here no
    // element may be written. Name on the next line shows that storing did take place.
    EXPECT_FALSE(Stored(form.SetupTemplate().Data, QStringLiteral("Kind"), QStringLiteral("Visible")).isValid());
    EXPECT_TRUE(Stored(form.SetupTemplate().Data, QStringLiteral("Name"), QStringLiteral("Visible")).toBool());
    form.SetupMnuPopup();
    QMenu* shown = form.SetupMnu->findChild<QMenu*>(QStringLiteral("SetupVisibilityMnu"));
    ASSERT_TRUE(shown);
    EXPECT_FALSE(MenuTexts(shown).contains(QStringLiteral("Druh")));
    // Eight fields without Kind.
    EXPECT_EQ(MenuTexts(shown).size(), 7);
    // No other column is hidden, so the submenu for adding exists but is empty; Kind may not be
    // offered just because it is not visible.
    QMenu* add = form.Hover(-2)->findChild<QMenu*>(QStringLiteral("SetupAddMnu"));
    ASSERT_TRUE(add);
    EXPECT_TRUE(add->isEmpty());
    // Showing all shows every other column.
    form.Col(fBorn)->SetOptions(form.Col(fBorn)->Options() - TVTColumnOptions{coVisible});
    // With Born hidden the submenu lists it, then a separator and the item that shows all.
    // Triggering that item must pass Kind over.
    QMenu* insert = form.Hover(fName)->findChild<QMenu*>(QStringLiteral("SetupInsertMnu"));
    ASSERT_TRUE(insert);
    EXPECT_EQ(MenuTexts(insert), (QStringList{QStringLiteral("Narozen"), QStringLiteral("-"),
                                              QStringLiteral("Zobrazit všechny položky")}));
    MenuItem(insert, QStringLiteral("Zobrazit všechny položky"))->trigger();
    EXPECT_TRUE(form.Col(fBorn)->Visible());
    EXPECT_FALSE(form.Col(fKind)->Visible());
    form.Hide();
}

// --- the header's menu ------------------------------------------------------------------------

TEST_F(BrowserSetupTest, TheHeaderMenuFollowsThePlaceUnderTheMouse)
{
    THoverBrowser form;
    form.Open(T);
    EXPECT_EQ(MenuTexts(form.Hover(fName)),
              (QStringList{QStringLiteral("Vložit položku"), QStringLiteral("Skrýt položku - Jméno"), QStringLiteral("-"),
                           QStringLiteral("Přejmenovat"), QStringLiteral("Přesunout"), QStringLiteral("-"),
                           QStringLiteral("Rozšířit"), QStringLiteral("Zúžit"), QStringLiteral("-"),
                           QStringLiteral("Zarovnat doleva"), QStringLiteral("Zarovnat doprostřed"),
                           QStringLiteral("Zarovnat doprava")}));
    // Nothing hidden: nothing to insert.
    EXPECT_FALSE(form.HeaderMnu->findChild<QMenu*>(QStringLiteral("SetupInsertMnu"))->menuAction()->isEnabled());
    // A text column is left-aligned by default, and the check mark follows the column's present
    // alignment.
    EXPECT_TRUE(MenuItem(form.HeaderMnu, QStringLiteral("Zarovnat doleva"))->isChecked());
    EXPECT_FALSE(MenuItem(form.HeaderMnu, QStringLiteral("Zarovnat doprava"))->isChecked());
    // A coded kind can show its stored values.
    const QStringList coded = MenuTexts(form.Hover(fKind));
    // Only the tail is compared. The coding pair comes after the items every column has, which
    // were checked above for Name.
    EXPECT_EQ(coded.mid(coded.size() - 3),
              (QStringList{QStringLiteral("-"), QStringLiteral("Kódovat"), QStringLiteral("Nekódovat")}));
    // Right of the last column there is no column to hide, move or align, so adding is all that
    // remains; outside the header nothing does.
    EXPECT_EQ(MenuTexts(form.Hover(-2)), QStringList{QStringLiteral("Přidat položku")});
    EXPECT_TRUE(form.Hover(-1)->isEmpty());

    // The header's own context menu is the form's.
    form.resize(900, 300);
    // Lets the resize be laid out first, because the section positions read next depend on it.
    QCoreApplication::processEvents();
    QHeaderView* header = form.IdaBrowser->header();
    // A point five pixels inside the Born section at half the header's height, in the viewport's
    // coordinates.
    const QPoint at(header->sectionViewportPosition(fBorn) + 5, header->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, header->viewport()->mapToGlobal(at));
    // Sent to the viewport, where a real event would arrive, and handled before the call returns.
    // The menu is therefore open without blocking the test and can be checked at once.
    QCoreApplication::sendEvent(header->viewport(), &event);
    EXPECT_EQ(form.HeaderSelectColumn(), fBorn);
    EXPECT_TRUE(form.HeaderMnu->isVisible());
    EXPECT_TRUE(MenuItem(form.HeaderMnu, QStringLiteral("Skrýt položku - Narozen")));
    // The grid has a header menu of its own, which may not open together with the form's.
    EXPECT_FALSE(form.IdaBrowser->HeaderMenu() && form.IdaBrowser->HeaderMenu()->isVisible());
    form.HeaderMnu->close();
    form.Hide();
}

TEST_F(BrowserSetupTest, InsertingPutsTheColumnAtThePlaceOfTheOneUnderTheMouse)
{
    THoverBrowser form;
    form.Open(T);
    MenuItem(form.Hover(fBorn), QStringLiteral("Skrýt položku - Narozen"))->trigger();
    EXPECT_FALSE(form.Col(fBorn)->Visible());
    // Hiding through the menu is written to the setup at once, without a separate store.
    EXPECT_FALSE(Stored(form.SetupTemplate().Data, QStringLiteral("Born"), QStringLiteral("Visible")).toBool());
    // From the right of the place.
    QMenu* insert = form.Hover(fName)->findChild<QMenu*>(QStringLiteral("SetupInsertMnu"));
    // Born was in place 3 and takes place 1, where Name stood; Name and Kind move one to the
    // right.
    MenuItem(insert, QStringLiteral("Narozen"))->trigger();
    EXPECT_EQ(form.Order(), (QStringList{QStringLiteral("Id"), QStringLiteral("Born"), QStringLiteral("Name"),
                                         QStringLiteral("Kind"), QStringLiteral("Changed"), QStringLiteral("Code"),
                                         QStringLiteral("Amount"), QStringLiteral("Active")}));
    // Positions are stored counted from 0, so Born gets 1. The neighbour it pushed aside is stored
    // anew as well.
    EXPECT_EQ(Stored(form.SetupTemplate().Data, QStringLiteral("Born"), QStringLiteral("Position")).toInt(), 1);
    EXPECT_EQ(Stored(form.SetupTemplate().Data, QStringLiteral("Name"), QStringLiteral("Position")).toInt(), 2);
    // From the left of the place.
    MenuItem(form.Hover(fBorn), QStringLiteral("Skrýt položku - Narozen"))->trigger();
    // Born now stands at 1 and Code at 5. Taking Born out shifts Code to 4, so Born must land at
    // 4, right before Code; using 5 would put it behind.
    insert = form.Hover(fCode)->findChild<QMenu*>(QStringLiteral("SetupInsertMnu"));
    MenuItem(insert, QStringLiteral("Narozen"))->trigger();
    EXPECT_EQ(form.Order(), (QStringList{QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Kind"),
                                         QStringLiteral("Changed"), QStringLiteral("Born"), QStringLiteral("Code"),
                                         QStringLiteral("Amount"), QStringLiteral("Active")}));
    // Right of the last column: added at the end.
    MenuItem(form.Hover(fName), QStringLiteral("Skrýt položku - Jméno"))->trigger();
    QMenu* add = form.Hover(-2)->findChild<QMenu*>(QStringLiteral("SetupAddMnu"));
    ASSERT_EQ(MenuTexts(add), QStringList{QStringLiteral("Jméno")});
    // The column of the sort index is offered bold.
    EXPECT_TRUE(add->actions().value(0)->font().bold());
    // Name was hidden from the middle of the grid, but adding puts it at the end and not back in
    // its old place.
    add->actions().value(0)->trigger();
    EXPECT_EQ(form.Order().last(), QStringLiteral("Name"));
    // Moving to the front and to the end.
    MenuItem(form.Hover(fAmount)->findChild<QMenu*>(QStringLiteral("SetupMoveMnu")), QStringLiteral("Na začátek"))
        ->trigger();
    EXPECT_EQ(form.Order().first(), QStringLiteral("Amount"));
    // Hover is called again because the menu built for Amount acts on Amount; the move has to
    // apply to Id.
    MenuItem(form.Hover(fId)->findChild<QMenu*>(QStringLiteral("SetupMoveMnu")), QStringLiteral("Na konec"))->trigger();
    EXPECT_EQ(form.Order().last(), QStringLiteral("Id"));
    form.Hide();
}

// One step of widening or narrowing: the starting width, the menu item triggered and the width
// expected after it.
struct TWidthCase
{
    const char* Name;
    int Start;
    const char* Item;
    int Width;
};

void PrintTo(const TWidthCase& Case, std::ostream* Os) { *Os << Case.Name; }

class BrowserSetupWidth : public testing::TestWithParam<TWidthCase>
{
};

// Widening multiplies by 1.2 and narrowing divides by it, so 60 becomes 72 and 72 goes back to 60.
// 100 / 1.2 is 83.3 and gives 83. A width of 1 stays 1 both ways and cannot fall to 0.
TEST_P(BrowserSetupWidth, WideningAndNarrowingGoByAFifth)
{
    BrowserTemplatesWorld world;
    THoverBrowser form;
    form.Open(world.People());
    form.Col(fName)->SetWidth(GetParam().Start);
    ASSERT_EQ(form.Col(fName)->Width(), GetParam().Start);
    MenuItem(form.Hover(fName), QString::fromUtf8(GetParam().Item))->trigger();
    // The column, the header's section and the stored setup must all agree; a change that reached
    // only one of them would be lost or not seen.
    EXPECT_EQ(form.Col(fName)->Width(), GetParam().Width);
    EXPECT_EQ(form.IdaBrowser->header()->sectionSize(fName), GetParam().Width);
    EXPECT_EQ(Stored(form.SetupTemplate().Data, QStringLiteral("Name"), QStringLiteral("Width")).toInt(),
              GetParam().Width);
    form.Hide();
}

INSTANTIATE_TEST_SUITE_P(Cases, BrowserSetupWidth,
                         testing::Values(TWidthCase{"wide_60", 60, "Rozšířit", 72},
                                         TWidthCase{"thin_72", 72, "Zúžit", 60},
                                         TWidthCase{"wide_1", 1, "Rozšířit", 1},
                                         TWidthCase{"thin_1", 1, "Zúžit", 1},
                                         TWidthCase{"thin_100", 100, "Zúžit", 83}),
                         [](const testing::TestParamInfo<TWidthCase>& Info) { return std::string(Info.param.Name); });

TEST_F(BrowserSetupTest, AlignmentAndRenamingAreStored)
{
    THoverBrowser form;
    form.Open(T);
    MenuItem(form.Hover(fName), QStringLiteral("Zarovnat doprava"))->trigger();
    EXPECT_EQ(form.Col(fName)->Alignment(), taRightJustify);
    // Hover builds the menu anew, so the check mark read here comes from the column and not from
    // the click. The next trigger uses this same menu.
    EXPECT_TRUE(MenuItem(form.Hover(fName), QStringLiteral("Zarovnat doprava"))->isChecked());
    MenuItem(form.HeaderMnu, QStringLiteral("Zarovnat doprostřed"))->trigger();
    // Centre is stored as 2, and 0 is left.
    EXPECT_EQ(Stored(form.SetupTemplate().Data, QStringLiteral("Name"), QStringLiteral("Alignment")).toInt(), 2);
    {
        // Answers for two dialogs in turn, a new caption and then an empty one. The block ends
        // their effect before the form is hidden.
        TValueAnswers answers({QStringLiteral("Příjmení"), QString()});
        MenuItem(form.Hover(fName), QStringLiteral("Přejmenovat"))->trigger();
        EXPECT_EQ(form.Col(fName)->Text(), QStringLiteral("Příjmení"));
        EXPECT_EQ(Stored(form.SetupTemplate().Data, QStringLiteral("Name"), QStringLiteral("Caption")).toString(),
                  QStringLiteral("Příjmení"));
        // A caption is required: an empty one changes nothing.
        MenuItem(form.Hover(fName), QStringLiteral("Přejmenovat"))->trigger();
        EXPECT_EQ(form.Col(fName)->Text(), QStringLiteral("Příjmení"));
        // Each entry is the dialog's title, its label and the value offered. The second one offers
        // the new caption, so the dialog starts from the column's current text.
        EXPECT_EQ(answers.Shown, (QStringList{QStringLiteral("Přejmenovat položku|Název|Jméno"),
                                              QStringLiteral("Přejmenovat položku|Název|Příjmení")}));
    }
    form.Hide();
}

TEST_F(BrowserSetupTest, ACodedColumnSwitchesToItsStoredValues)
{
    // Gives the table a coded reading of Kind: a stored 1 is shown as "druh 1". Other fields pass
    // through unchanged.
    T->SetStoredProc([](const void*, int, const QString& Field, QVariant& Value) {
        if (Field == QStringLiteral("Kind"))
            Value = QString(QStringLiteral("druh ") + Value.toString());
    });
    THoverBrowser form;
    form.Open(T);
    // The root's first child is the node of the first record. It is used for all the readings
    // below, so the node must survive the switches between coded and stored values.
    PVirtualNode first = form.IdaBrowser->RootNode()->Children[0].get();
    EXPECT_EQ(form.IdaBrowser->Text(first, fKind), QStringLiteral("druh 1"));
    EXPECT_TRUE(MenuItem(form.Hover(fKind), QStringLiteral("Kódovat"))->isChecked());
    EXPECT_EQ(MenuItem(form.HeaderMnu, QStringLiteral("Nekódovat"))->toolTip(),
              QStringLiteral("Zobrazit hodnotu uloženou v databázi"));
    MenuItem(form.HeaderMnu, QStringLiteral("Nekódovat"))->trigger();
    EXPECT_TRUE(form.Uncoded(fKind));
    // The stored value comes back without the "druh " put before it, and the choice is kept as
    // "TrueValue" in the setup.
    EXPECT_EQ(form.IdaBrowser->Text(first, fKind), QStringLiteral("1"));
    EXPECT_TRUE(Stored(form.SetupTemplate().Data, QStringLiteral("Kind"), QStringLiteral("TrueValue")).toBool());
    EXPECT_TRUE(MenuItem(form.Hover(fKind), QStringLiteral("Nekódovat"))->isChecked());
    MenuItem(form.HeaderMnu, QStringLiteral("Kódovat"))->trigger();
    EXPECT_EQ(form.IdaBrowser->Text(first, fKind), QStringLiteral("druh 1"));
    // "TrueValue" on a kind that is not coded has no effect, nor "Clip" on
    // a column whose description does not clip.
    form.ApplySetupTemplate(SetupCfg(SetupData({{QStringLiteral("Name"), {{QStringLiteral("TrueValue"), true}}},
                                             {QStringLiteral("Kind"), {{QStringLiteral("TrueValue"), true}}},
                                             {QStringLiteral("Amount"), {{QStringLiteral("Clip"), true}}}})));
    EXPECT_FALSE(form.Uncoded(fName));
    EXPECT_TRUE(form.Uncoded(fKind));
    EXPECT_FALSE(form.Clip(fAmount));
    form.Hide();
    // The table belongs to the fixture and is opened again below, so the coded reading is taken
    // off first.
    T->SetStoredProc(nullptr);

    TWizardFields clipped = PeopleWizards();
    // A column may clip only when its description says so. The document can then switch clipping
    // off, but it could not switch it on for Amount above.
    clipped[fAmount].Clip = true;
    THoverBrowser other;
    other.Open(T, clipped);
    EXPECT_TRUE(other.Clip(fAmount));
    other.ApplySetupTemplate(SetupCfg(SetupData({{QStringLiteral("Amount"), {{QStringLiteral("Clip"), false}}}})));
    EXPECT_FALSE(other.Clip(fAmount));
    other.Hide();
}

// --- the setup's name and the grid's changes ----------------------------------------------------------

TEST_F(BrowserSetupTest, LayingOutStoresNothingAndTheFirstChangeDropsTheName)
{
    THoverBrowser form;
    form.Open(T);
    // Sets a width, hides a column and moves one, so that laying it out touches each kind of
    // change the grid reports back.
    const QString data = SetupData({{QStringLiteral("Name"), {{QStringLiteral("Width"), 123}}},
                                    {QStringLiteral("Born"), {{QStringLiteral("Visible"), false}}},
                                    {QStringLiteral("Id"), {{QStringLiteral("Position"), 3}}}});
    form.ApplySetupTemplate(SetupCfg(data, QStringLiteral("Moje")));
    EXPECT_EQ(form.SetupTemplate().Name, QStringLiteral("Moje"));
    // Laying out resizes, hides and moves columns just as a user would. The text must still be
    // identical afterwards, so those changes are not taken for the user's and written back.
    EXPECT_EQ(form.SetupTemplate().Data, data);
    EXPECT_EQ(StatusPanel(form, 2), QStringLiteral(" Nastavení: Moje  "));
    EXPECT_EQ(form.StatusTextColor(2), QColor(Qt::darkGreen));
    EXPECT_EQ(form.Col(fName)->Width(), 123);
    // The user widens a column on the grid.
    form.IdaBrowser->header()->resizeSection(fCode, 150);
    // The changed layout is no longer the one saved as "Moje", so the name goes from the setup and
    // the status panel, while the data stays and takes the change in.
    EXPECT_EQ(form.SetupTemplate().Name, QString());
    EXPECT_EQ(StatusPanel(form, 2), QString());
    EXPECT_EQ(Stored(form.SetupTemplate().Data, QStringLiteral("Code"), QStringLiteral("Width")).toInt(), 150);
    // The values laid out earlier must survive the write: Name keeps 123 and Born stays hidden.
    EXPECT_EQ(Stored(form.SetupTemplate().Data, QStringLiteral("Name"), QStringLiteral("Width")).toInt(), 123);
    EXPECT_FALSE(Stored(form.SetupTemplate().Data, QStringLiteral("Born"), QStringLiteral("Visible")).toBool());
    // Dragging a column stores its place, counted from 0.
    QHeaderView* h = form.IdaBrowser->header();
    // moveSection works with places and not with field numbers, hence the visualIndex for the
    // column being moved.
    h->moveSection(h->visualIndex(fActive), 0);
    EXPECT_EQ(Stored(form.SetupTemplate().Data, QStringLiteral("Active"), QStringLiteral("Position")).toInt(), 0);
    form.Hide();
}

TEST_F(BrowserSetupTest, TheSetupSurvivesClosingAndOpening)
{
    const QString data = OrderData(Reversed(Fields), 1);
    // Written as a common template, so that the access kept with the browser's state can be told
    // from the private default.
    ASSERT_TRUE(World->Templates()->Write(tmBrowserSetup, Group, tacCommon, QStringLiteral("Obráceně"), data, false));
    {
        THoverBrowser form;
        form.Open(T);
        form.SetupMnuPopup();
        QAction* item = MenuItem(form.SetupMnu, QStringLiteral("Obráceně"));
        ASSERT_TRUE(item);
        // The data is the template's access, 1 for common.
        EXPECT_EQ(item->data().toInt(), 1);
        item->trigger();
        // The first form is hidden and destroyed before the second opens, so the second can know
        // the setup only from the kept state.
        form.Hide();
    }
    {
        THoverBrowser form;
        form.Open(T);
        EXPECT_EQ(form.SetupTemplate().Name, QStringLiteral("Obráceně"));
        EXPECT_EQ(form.SetupTemplate().Access, tacCommon);
        EXPECT_EQ(form.Order(), Reversed(Fields));
        EXPECT_EQ(StatusPanel(form, 2), QStringLiteral(" Nastavení: Obráceně  "));
        // A change just before closing: Name goes from its default 200 to 240, and the setup loses
        // its name.
        MenuItem(form.Hover(fName), QStringLiteral("Rozšířit"))->trigger();
        form.Hide();
    }
    THoverBrowser form;
    form.Open(T);
    // The changed setup comes back unnamed, yet with the reversed order and the new width: the
    // data is kept and not just a reference to the template "Obráceně".
    EXPECT_EQ(form.SetupTemplate().Name, QString());
    EXPECT_EQ(form.Order(), Reversed(Fields));
    EXPECT_EQ(form.Col(fName)->Width(), 240);
    EXPECT_EQ(StatusPanel(form, 2), QString());
    form.Hide();
}

// --- the setup menu ------------------------------------------------------------------------------

TEST_F(BrowserSetupTest, TheSetupMenuShowsColumnsSortOrdersTemplatesAndTheWizard)
{
    ASSERT_TRUE(World->Templates()->Write(tmBrowserSetup, Group, tacPrivate, QStringLiteral("Úzká"),
                                          SetupData({{QStringLiteral("Name"), {{QStringLiteral("Width"), 50}}}}),
                                          false));
    THoverBrowser form;
    form.Open(T);
    form.SetupMnuPopup();
    // No setup data exists yet, so the default setup is not offered. Two separators stand together
    // because the group between them is empty and only the private one has an entry.
    EXPECT_EQ(MenuTexts(form.SetupMnu),
              (QStringList{QStringLiteral("Zobrazovat"), QStringLiteral("Třídění"), QStringLiteral("-"),
                           QStringLiteral("-"), QStringLiteral("Úzká"), QStringLiteral("-"),
                           QStringLiteral("Upravit nastavení ...")}));
    QMenu* shown = form.SetupMnu->findChild<QMenu*>(QStringLiteral("SetupVisibilityMnu"));
    QAction* name = MenuItem(shown, QStringLiteral("Jméno"));
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->isChecked());
    EXPECT_EQ(name->toolTip(), QStringLiteral("Skrýt položku Jméno"));
    name->trigger();
    EXPECT_FALSE(form.Col(fName)->Visible());
    EXPECT_FALSE(Stored(form.SetupTemplate().Data, QStringLiteral("Name"), QStringLiteral("Visible")).toBool());

    // Rebuilt after the click so that the tooltip turns round: for a hidden column the item now
    // offers to show it.
    form.SetupMnuPopup();
    shown = form.SetupMnu->findChild<QMenu*>(QStringLiteral("SetupVisibilityMnu"));
    EXPECT_EQ(MenuItem(shown, QStringLiteral("Jméno"))->toolTip(), QStringLiteral("Zobrazit položku Jméno"));
    QMenu* sort = form.SetupMnu->findChild<QMenu*>(QStringLiteral("SetupSortMnu"));
    ASSERT_TRUE(sort);
    EXPECT_EQ(MenuTexts(sort), (QStringList{QStringLiteral("Podle čísla"), QStringLiteral("Podle jména")}));
    // The form opened sorted by number. Name is hidden at this point, and the order by name is the
    // one in italics, while the order over the visible number column is upright.
    EXPECT_TRUE(MenuItem(sort, QStringLiteral("Podle čísla"))->isChecked());
    EXPECT_FALSE(MenuItem(sort, QStringLiteral("Podle čísla"))->font().italic());
    EXPECT_TRUE(MenuItem(sort, QStringLiteral("Podle jména"))->font().italic());
    EXPECT_EQ(MenuItem(sort, QStringLiteral("Podle jména"))->toolTip(), QStringLiteral("Jméno"));
    MenuItem(sort, QStringLiteral("Podle jména"))->trigger();
    EXPECT_EQ(T->GetActiveIndex(), QStringLiteral("ByName"));
    // With data the default setup is offered; it lays out every default.
    QStringList texts = MenuTexts(form.SetupMnu);
    // Hiding Name has produced setup data, so the menu built last now has the item that returns to
    // the defaults.
    EXPECT_EQ(texts.mid(texts.size() - 2),
              (QStringList{QStringLiteral("Výchozí nastavení"), QStringLiteral("Upravit nastavení ...")}));
    // Scrolled fully to the right beforehand, so that the 0 checked below comes from the default
    // setup and not from a grid that never moved.
    form.IdaBrowser->horizontalScrollBar()->setValue(form.IdaBrowser->horizontalScrollBar()->maximum());
    MenuItem(form.SetupMnu, QStringLiteral("Výchozí nastavení"))->trigger();
    EXPECT_TRUE(form.Col(fName)->Visible());
    // The default setup is stored as no data at all, not as a document that spells out every
    // default.
    EXPECT_TRUE(form.SetupTemplate().Data.isEmpty());
    EXPECT_EQ(form.IdaBrowser->horizontalScrollBar()->value(), 0);

    MenuItem(form.SetupMnu, QStringLiteral("Úzká"))->trigger();
    EXPECT_EQ(form.Col(fName)->Width(), 50);
    form.SetupMnuPopup();
    // With a named setup in use the last item changes its text: it offers a new setup based on
    // that one.
    EXPECT_EQ(MenuTexts(form.SetupMnu).last(), QStringLiteral("Nové nastavení podle Úzká ..."));
    form.Hide();
}

TEST_F(BrowserSetupTest, TheWizardSeamAnswersCancelUntilAWizardIsInstalled)
{
    THoverBrowser form;
    form.Open(T);
    form.ApplySetupTemplate(SetupCfg(OrderData(Rotated(Fields, 2), 0)));
    // A copy taken before the call, to show that a cancelled edit leaves name, access and data
    // alone.
    const TTemplateCfg before = form.SetupTemplate();
    // No wizard is installed yet, so this must end as a cancel and change neither the setup nor
    // the order.
    form.SetupEditClick();
    EXPECT_EQ(form.SetupTemplate(), before);
    EXPECT_EQ(form.Order(), Rotated(Fields, 2));
    {
        QString group;
        int fields = 0;
        TWizardScope wizard([&](const QString& G, const TidaFields& F, const TWizardFields&, TTemplateCfg& S) {
            group = G;
            fields = F.size();
            S.Make(tacPrivate, QStringLiteral("Nová"), OrderData(Reversed(Fields), 1));
            return true;
        });
        // The accepted setup also exists in the store under its name, as after saving in a wizard;
        // the next block deletes it there.
        World->Templates()->Write(tmBrowserSetup, Group, tacPrivate, QStringLiteral("Nová"),
                                  OrderData(Reversed(Fields), 1), false);
        form.SetupEditClick();
        EXPECT_EQ(group, Group);
        EXPECT_EQ(fields, 8);
        EXPECT_EQ(form.SetupTemplate().Name, QStringLiteral("Nová"));
        EXPECT_EQ(form.Order(), Reversed(Fields));
    }
    {
        // Deleted in the wizard and cancelled: the layout stays, the name goes.
        TWizardScope wizard([&](const QString&, const TidaFields&, const TWizardFields&, TTemplateCfg&) {
            // The template goes from the store although the wizard is then cancelled, so the form
            // must look again whether its setup's name still exists.
            World->Templates()->Delete(tmBrowserSetup, Group, tacPrivate, QStringLiteral("Nová"));
            return false;
        });
        form.SetupEditClick();
        EXPECT_EQ(form.SetupTemplate().Name, QString());
        // Losing the template costs only the name. The data stays in the form, so the columns do
        // not jump back to the defaults.
        EXPECT_EQ(form.SetupTemplate().Data, OrderData(Reversed(Fields), 1));
        EXPECT_EQ(form.Order(), Reversed(Fields));
    }
    // The scopes put the missing wizard back: Cancel, the setup untouched.
    TTemplateCfg untouched = SetupCfg(QStringLiteral("x"), QStringLiteral("y"));
    // The seam is called directly with contents that are no valid document. Without a wizard it
    // answers false and hands the setup back unchanged, which also proves that both scopes
    // restored the empty state.
    EXPECT_FALSE(RunBrowserSetupWizard(Group, T->GetFieldList(), PeopleWizards(), untouched));
    EXPECT_EQ(untouched, SetupCfg(QStringLiteral("x"), QStringLiteral("y")));
    form.Hide();
}

} // namespace

} // namespace browsersetuptest
