// The browser form's filters offscreen over a real table of the embedded
// engine, the real template manager and the program's record counter: the
// quick text filter, stored filter templates in the filter menu, the filter
// wizard and the filter kept with the browser's state.
#include "kernel/browsers/gui/BrowserDlg.h"

#include "BrowserFormProbe.h"
#include "BrowserFormSupport.h"
#include "BrowserTemplatesWorld.h"
#include "kernel/base/Xml.h"
#include "kernel/browsers/gui/FilterWizardDlg.h"
#include "support/ScriptedMessages.h"

#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace browserfiltertest {

namespace {

using karbo::test::Column;
using karbo::test::MenuItem;
using karbo::test::MenuTexts;
using karbo::test::ShownIds;
using karbo::test::StatusPanel;
using karbo::test::TValueAnswers;

// Store writes templates under this group and the forms are shown with it. Both sides must use the
// same value, or the filter menu would not offer what a test has stored.
const QString Group = QStringLiteral("Lide");

// World and T come from the base fixture. A test that picks a template works in a fixed order:
// Store, Open, FilterMnuPopup to fill the menu, then trigger on the item. An item looked up before
// the popup has run would reflect the menu's previous state.
class BrowserFilterTest : public BrowserTemplatesTest
{
protected:
    // Shows the form modelessly over the people, sorted by Index.
    void Open(TBrowserDlg& Form, const QString& Index = QStringLiteral("ById"))
    {
        Form.Show(T, PeopleWizards(), Group, QString(), QStringLiteral("Lidé"));
        // A fatal assertion returns from this helper only, not from the calling test, which then
        // goes on and reports further failures of its own.
        ASSERT_TRUE(Form.isVisible());
        // The index is set explicitly even for the default, because a form may come back with the
        // index of an earlier one (see the last test). The index matters twice: it gives the order
        // ShownIds reports, and it picks the column the quick filter works on.
        Form.IdaBrowser->ChangeIndex(Index);
    }
    // Ida is the condition text and Description the words shown in brackets in the status bar.
    // FilterDocument packs both into the template's data, the same form in which a filter is
    // handed to ApplyFilterTemplate.
    void Store(TTemplateAccess Access, const QString& Name, const QString& Ida, const QString& Description)
    {
        ASSERT_TRUE(World->Templates()->Write(tmFilter, Group, Access, Name, FilterDocument(Ida, Description), false));
    }
    // The key goes to the grid, not to the form. The click is delivered synchronously, so the
    // value dialog has been shown and answered by the time this returns. A TValueAnswers object
    // must be alive whenever the dialog can appear, otherwise nothing would close it.
    static void PressF2(TBrowserDlg& Form) { QTest::keyClick(Form.IdaBrowser, Qt::Key_F2); }
};

TEST_F(BrowserFilterTest, F2OnANumericIndexAsksNothing)
{
    TBrowserDlg form;
    Open(form);
    // The queued answer is bait: if F2 did open the dialog on the index by Id, "ab" would be taken
    // and both the record of showings and the filter would give it away.
    TValueAnswers answers({QStringLiteral("ab")});
    PressF2(form);
    EXPECT_TRUE(answers.Shown.isEmpty());
    EXPECT_TRUE(form.Filter().isEmpty());
    form.FilterMnuPopup();
    EXPECT_FALSE(MenuTexts(form.FilterMnu).join(u'|').contains(QStringLiteral("Filtrovat")));
    form.Hide();
}

TEST_F(BrowserFilterTest, TheQuickFilterWritesTheConditionAndTheStatus)
{
    TBrowserDlg form;
    Open(form, QStringLiteral("ByName"));
    TValueAnswers answers({QStringLiteral("ab")});
    PressF2(form);
    // The parts are the title, the label and the edit's initial text. The last is empty because no
    // filter was set before.
    ASSERT_EQ(answers.Shown, QStringList{QStringLiteral("Položka Jméno|Obsahuje text|")});
    EXPECT_EQ(form.Filter(), QStringLiteral("Name like '%ab%' ignore case"));
    EXPECT_EQ(form.FilterDescription(), QStringLiteral("Jméno obsahuje ab"));
    EXPECT_TRUE(form.FilterResult());
    // A quick filter is a template without a name. It counts as private, and the empty name is
    // what later leaves a gap of two spaces after "Filtr:" in the status panel.
    EXPECT_EQ(form.FilterTemplate().Name, QString());
    EXPECT_EQ(form.FilterTemplate().Access, tacPrivate);
    // The document holds exactly the two elements the browser reads.
    const IXmlDocumentPtr doc = TXmlDocument::CreateFromXml(form.FilterTemplate().Data);
    // Fatal, because the following lines go through the root element and then its children by
    // position.
    ASSERT_TRUE(doc->DocumentElement());
    EXPECT_EQ(doc->DocumentElement()->Name(), QStringLiteral("Filter"));
    ASSERT_EQ(doc->DocumentElement()->ChildCount(), 2);
    EXPECT_EQ(doc->DocumentElement()->GetChildNodes(0)->Name(), QStringLiteral("Ida"));
    EXPECT_EQ(doc->DocumentElement()->GetChildNodes(1)->Name(), QStringLiteral("Description"));
    EXPECT_EQ(StatusPanel(form, 3), QStringLiteral(" Filtr:  (Jméno obsahuje ab)  "));
    // Blue marks a filter in force; a refused one turns the same panel red.
    EXPECT_EQ(form.StatusTextColor(3), QColor(Qt::blue));
    // Sorted by name: Abba, ABE, Kabát.
    EXPECT_EQ(ShownIds(form), (QList<int>{1, 6, 4}));
    // The menu offers the quick filter of the sort column with its key.
    form.FilterMnuPopup();
    QAction* quick = MenuItem(form.FilterMnu, QStringLiteral("Filtrovat Jméno"));
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->toolTip(), QStringLiteral("Filtrovat obsah položky Jméno"));
    EXPECT_EQ(quick->shortcut(), QKeySequence(Qt::Key_F2));
    form.Hide();
}

TEST_F(BrowserFilterTest, AnEmptyTextRemovesTheFilterAndCancelKeepsIt)
{
    TBrowserDlg form;
    Open(form, QStringLiteral("ByName"));
    // One answer for each of the three key presses. Cancel is a marker text and differs from the
    // empty string: the marker presses the dialog's Cancel button, while the empty text is entered
    // and confirmed with OK.
    TValueAnswers answers({QStringLiteral("brien"), TValueAnswers::Cancel, QString()});
    PressF2(form);
    EXPECT_EQ(ShownIds(form).size(), 3);
    PressF2(form);
    EXPECT_EQ(form.Filter(), QStringLiteral("Name like '%brien%' ignore case"));
    EXPECT_EQ(ShownIds(form).size(), 3);
    PressF2(form);
    // Three showings prove that the second press really opened the dialog and was cancelled, so
    // the unchanged filter above is not just the result of a key that did nothing.
    EXPECT_EQ(answers.Shown.size(), 3);
    EXPECT_TRUE(form.Filter().isEmpty());
    EXPECT_TRUE(form.FilterTemplate().Data.isEmpty());
    EXPECT_EQ(StatusPanel(form, 3), QString());
    // With the filter gone the whole table of eight people is back.
    EXPECT_EQ(ShownIds(form).size(), 8);
    form.Hide();
}

// --- typed texts are values ------------------------------------------------------------

struct TQuickCase
{
    const char* Name;
    QString Text;
    QList<int> Ids; // ascending
};

// GoogleTest finds this overload by the argument's namespace, so it has to stay next to the
// struct. A failure then names the case instead of dumping the bytes of the parameter.
void PrintTo(const TQuickCase& Case, std::ostream* Os) { *Os << Case.Name; }

// Derives from the parameter fixture directly, so there is no World, T or Open here and the test
// sets up its own.
class BrowserQuickFilter : public testing::TestWithParam<TQuickCase>
{
};

TEST_P(BrowserQuickFilter, TheTypedTextIsOnlyAValueOfTheCondition)
{
    // Declared before the form so that it is destroyed after it: the form works on a table that
    // belongs to this world.
    BrowserTemplatesWorld world;
    TBrowserDlg form;
    form.Show(world.People(), PeopleWizards(), Group, QString(), QString());
    form.IdaBrowser->ChangeIndex(QStringLiteral("ByName"));
    TScriptedMessages messages;
    TValueAnswers answers({GetParam().Text});
    QTest::keyClick(form.IdaBrowser, Qt::Key_F2);
    EXPECT_TRUE(form.FilterResult());
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'|').toStdString();
    QList<int> shown = ShownIds(form);
    // The rows come in order of name, the expected ids are ascending. For "b%n" the order on
    // screen is not part of the check, just the set 2, 3, 5.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, GetParam().Ids);
    // The description keeps the text as typed.
    EXPECT_EQ(form.FilterDescription(), QStringLiteral("Jméno obsahuje ") + GetParam().Text);
    form.Hide();
    // Counts the table itself after the form is hidden: whatever was typed, the eight records must
    // still be there.
    EXPECT_EQ(world.People()->GetRecordCount(), 8);
}

// The quote cases show that an apostrophe reaches the condition as a character: "'" alone finds
// record 2, as "O'Brien" does, and "x' or 1=1 --" finds nothing instead of everything. Percent and
// underscore keep their meaning as wildcards. The case names become part of the test names, so
// they may hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserQuickFilter,
    testing::Values(TQuickCase{"apostrophe", QStringLiteral("O'Brien"), {2}},
                    TQuickCase{"injection", QStringLiteral("x' or 1=1 --"), {}},
                    TQuickCase{"quote_only", QStringLiteral("'"), {2}},
                    TQuickCase{"percent_wildcard", QStringLiteral("b%n"), {2, 3, 5}},
                    TQuickCase{"underscore_wildcard", QStringLiteral("a_b"), {1, 8}},
                    TQuickCase{"diacritics_case", QStringLiteral("KABÁT"), {4}}),
    [](const testing::TestParamInfo<TQuickCase>& Info) { return std::string(Info.param.Name); });

// --- the menu and the templates --------------------------------------------------------------

TEST_F(BrowserFilterTest, TheMenuListsQuickFiltersTemplatesAndTheWizardInOrder)
{
    // B is stored before A on purpose: the menu must list A first, so its order cannot come from
    // the order of writing.
    Store(tacCommon, QStringLiteral("Společný B"), QStringLiteral("\"Id\" > 6"), QStringLiteral("nad šest"));
    Store(tacCommon, QStringLiteral("Společný A"), QStringLiteral("\"Id\" < 3"), QStringLiteral("pod tři"));
    Store(tacPrivate, QStringLiteral("Můj"), QStringLiteral("\"Kind\" = 0"), QStringLiteral("druh nula"));
    TBrowserDlg form;
    Open(form, QStringLiteral("ByName"));
    form.FilterMnuPopup();
    EXPECT_EQ(MenuTexts(form.FilterMnu),
              (QStringList{QStringLiteral("Filtrovat Jméno"), QStringLiteral("-"), QStringLiteral("Společný A"),
                           QStringLiteral("Společný B"), QStringLiteral("-"), QStringLiteral("Můj"), QStringLiteral("-"),
                           QStringLiteral("Vytvořit nový filtr ...")}));
    // The item's data carries the template's access, 1 for common and 0 for private. The text
    // alone would not tell two templates of the same name apart.
    EXPECT_EQ(MenuItem(form.FilterMnu, QStringLiteral("Společný A"))->data().toInt(), 1);
    EXPECT_EQ(MenuItem(form.FilterMnu, QStringLiteral("Můj"))->data().toInt(), 0);

    MenuItem(form.FilterMnu, QStringLiteral("Můj"))->trigger();
    EXPECT_EQ(form.FilterTemplate().Name, QStringLiteral("Můj"));
    EXPECT_EQ(form.FilterTemplate().Access, tacPrivate);
    EXPECT_EQ(StatusPanel(form, 3), QStringLiteral(" Filtr: Můj (druh nula)  "));
    // Kind = Id modulo 3 is 0 for 3 and 6; by name: ABE, OBrien.
    EXPECT_EQ(ShownIds(form), (QList<int>{6, 3}));
    // The menu is built anew because its last two items depend on the filter now in force: with a
    // named one they offer to switch it off and to create another after it.
    form.FilterMnuPopup();
    QStringList texts = MenuTexts(form.FilterMnu);
    EXPECT_EQ(texts.mid(texts.size() - 2),
              (QStringList{QStringLiteral("Vypnout filtr Můj"), QStringLiteral("Vytvořit filtr podle Můj ...")}));

    // A typed filter has no name.
    ASSERT_TRUE(form.ApplyFilter(QStringLiteral("\"Id\" = 2")));
    form.FilterMnuPopup();
    texts = MenuTexts(form.FilterMnu);
    EXPECT_EQ(texts.mid(texts.size() - 2),
              (QStringList{QStringLiteral("Vypnout filtr "), QStringLiteral("Upravit filtr ...")}));
    // The trailing space belongs to the text, since the empty name is appended to the caption.
    // MenuItem compares whole texts and returns null without it.
    MenuItem(form.FilterMnu, QStringLiteral("Vypnout filtr "))->trigger();
    EXPECT_TRUE(form.Filter().isEmpty());
    EXPECT_EQ(ShownIds(form).size(), 8);

    // Without the template manager the templates are left out.
    World->SetTemplatesServed(false);
    form.FilterMnuPopup();
    EXPECT_EQ(MenuTexts(form.FilterMnu), (QStringList{QStringLiteral("Filtrovat Jméno"), QStringLiteral("-"),
                                                      QStringLiteral("Vytvořit nový filtr ...")}));
    World->SetTemplatesServed(true);
    form.Hide();
}

TEST_F(BrowserFilterTest, ARefusedConditionIsShownInRedWithoutAMessage)
{
    TBrowserDlg form;
    Open(form);
    TScriptedMessages messages;
    // A valid filter comes first so that the refusal has something to replace. It leaves records
    // 6, 7 and 8; if it stayed in force after the refusal, the row count below would be 3 and not
    // 8.
    ASSERT_TRUE(form.ApplyFilter(QStringLiteral("\"Id\" > 5")));
    TTemplateCfg bad;
    // The opening bracket is never closed, which makes the condition invalid.
    bad.Make(tacCommon, QStringLiteral("Zlý"), FilterDocument(QStringLiteral("(\"Id\" > 4"), QStringLiteral("rozbitý")));
    form.ApplyFilterTemplate(bad);
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'|').toStdString();
    EXPECT_FALSE(form.FilterResult());
    // The refused template still becomes the form's current one, which is why the status panel can
    // name it.
    EXPECT_EQ(form.FilterTemplate(), bad);
    EXPECT_EQ(StatusPanel(form, 3), QStringLiteral(" Chyba ve fitru: Zlý (rozbitý)  "));
    EXPECT_EQ(form.StatusTextColor(3), QColor(Qt::red));
    // The refused condition filters nothing.
    EXPECT_EQ(ShownIds(form).size(), 8);
    // A condition that cannot be precompiled is refused the same way.
    bad.Make(tacPrivate, QStringLiteral("Datum"), FilterDocument(QStringLiteral("\"Born\" > CurrentDay(1"), QString()));
    form.ApplyFilterTemplate(bad);
    EXPECT_FALSE(form.FilterResult());
    // The empty description leaves the brackets standing with nothing in them.
    EXPECT_EQ(StatusPanel(form, 3), QStringLiteral(" Chyba ve fitru: Datum ()  "));
    EXPECT_EQ(ShownIds(form).size(), 8);
    EXPECT_TRUE(messages.Texts.isEmpty());
    form.Hide();
}

TEST_F(BrowserFilterTest, EveryChangeRestartsTheCount)
{
    Store(tacPrivate, QStringLiteral("Můj"), QStringLiteral("\"Id\" <= 2"), QStringLiteral("první dva"));
    TBrowserDlg form;
    Open(form, QStringLiteral("ByName"));
    // The count arrives while the event loop runs, so the panel is polled rather than read once.
    // On a time-out the result is false and the assertion prints the text actually shown.
    const auto counted = [&](const QString& Text) {
        return karbo::test::WaitFor([&] { return StatusPanel(form, 0) == Text; });
    };
    ASSERT_TRUE(counted(QStringLiteral(" Počet záznamů: 8"))) << StatusPanel(form, 0).toStdString();
    // Collects the counter's id after opening and after each change of filter, to be compared
    // pairwise at the end.
    QList<int> ids{form.RecordCounterId()};
    form.FilterMnuPopup();
    MenuItem(form.FilterMnu, QStringLiteral("Můj"))->trigger();
    ids << form.RecordCounterId();
    // Filtered count first, then the total: "Id" <= 2 keeps two of eight.
    EXPECT_TRUE(counted(QStringLiteral(" Počet záznamů: 2 / 8"))) << StatusPanel(form, 0).toStdString();
    TValueAnswers answers({QStringLiteral("brien")});
    PressF2(form);
    ids << form.RecordCounterId();
    // The quick filter replaces the template's filter and is not combined with it. Three names
    // contain "brien" in the whole table; limited to records 1 and 2 the count could not reach 3.
    EXPECT_TRUE(counted(QStringLiteral(" Počet záznamů: 3 / 8"))) << StatusPanel(form, 0).toStdString();
    form.FilterClearClick();
    ids << form.RecordCounterId();
    EXPECT_TRUE(counted(QStringLiteral(" Počet záznamů: 8"))) << StatusPanel(form, 0).toStdString();
    // Starts at 1 because each id is compared with the one before it. A new id means that a new
    // count was started, even where the numbers shown might have matched.
    for (int i = 1; i < ids.size(); ++i)
        EXPECT_NE(ids[i], ids[i - 1]) << i;
    form.Hide();
}

// --- the wizard ------------------------------------------------------------------------

TEST_F(BrowserFilterTest, TheWizardsFilterIsAppliedOnOk)
{
    TBrowserDlg form;
    Open(form);
    // Must be queued before FilterEditClick, which does not return until the wizard is closed. The
    // zero timer fires inside the wizard's own event loop, when it is the active modal window.
    karbo::test::WhileModal<TFilterWizardDlg>([](TFilterWizardDlg& d) {
        d.FilterEdi->setPlainText(QStringLiteral("\"Id\" >= 7"));
        d.OKBtn->click();
    });
    form.FilterEditClick();
    EXPECT_EQ(form.Filter(), QStringLiteral("\"Id\" >= 7"));
    EXPECT_TRUE(form.FilterResult());
    EXPECT_EQ(ShownIds(form), (QList<int>{7, 8}));
    // Cancelled (the changes not saved): the filter stays.
    TScriptedMessages messages;
    // Refuses the question about the changed condition, so that Cancel can close the wizard.
    messages.Script = {'N'};
    karbo::test::WhileModal<TFilterWizardDlg>([](TFilterWizardDlg& d) {
        d.FilterEdi->setPlainText(QStringLiteral("\"Id\" = 1"));
        d.CancelBtn->click();
    });
    form.FilterEditClick();
    EXPECT_EQ(form.Filter(), QStringLiteral("\"Id\" >= 7"));
    form.Hide();
}

TEST_F(BrowserFilterTest, ANamedFilterDeletedInTheWizardStaysWithoutItsName)
{
    Store(tacPrivate, QStringLiteral("Můj"), QStringLiteral("\"Id\" <= 2"), QStringLiteral("první dva"));
    TBrowserDlg form;
    Open(form);
    form.FilterMnuPopup();
    MenuItem(form.FilterMnu, QStringLiteral("Můj"))->trigger();
    ASSERT_EQ(form.FilterTemplate().Name, QStringLiteral("Můj"));
    TScriptedMessages messages;
    // Two answers, because this run goes through a deletion and then through Cancel. Y lets the
    // deletion go ahead, N leaves the rest unsaved.
    messages.Script = {'Y', 'N'};
    bool deleted = false;
    karbo::test::WhileModal<TFilterWizardDlg>([&](TFilterWizardDlg& d) {
        // Fills the menu by hand, as opening it would; the items do not have to be shown to be
        // triggered.
        d.DeleteTemplateMnuPopup();
        // The search goes down through child objects, so it reaches items in nested menus as well.
        // The flag stops a second item with the same text from being triggered.
        for (QAction* a : d.DeleteTemplateMnu->findChildren<QAction*>())
            if (a->text() == QStringLiteral("Můj") && !deleted) {
                a->trigger();
                deleted = true;
            }
        d.CancelBtn->click();
    });
    form.FilterEditClick();
    // Without a real deletion the checks below would be about an untouched template and prove
    // nothing.
    ASSERT_TRUE(deleted);
    EXPECT_FALSE(World->Templates()->Exists(tmFilter, Group, tacPrivate, QStringLiteral("Můj")));
    EXPECT_EQ(form.FilterTemplate().Name, QString());
    EXPECT_EQ(form.FilterTemplate().Access, tacPrivate);
    // Cancel does not bring the name back, and the deletion does not take the condition away: the
    // form goes on filtering with its own copy of the data as an unnamed private filter.
    EXPECT_EQ(form.Filter(), QStringLiteral("\"Id\" <= 2"));
    EXPECT_EQ(StatusPanel(form, 3), QStringLiteral(" Filtr:  (první dva)  "));
    EXPECT_EQ(ShownIds(form), (QList<int>{1, 2}));
    form.Hide();
}

// --- the browser's state -------------------------------------------------------------------

TEST_F(BrowserFilterTest, TheFilterSurvivesClosingAndOpening)
{
    Store(tacCommon, QStringLiteral("Společný"), QStringLiteral("\"Id\" > 6"), QStringLiteral("nad šest"));
    {
        TBrowserDlg form;
        Open(form);
        form.FilterMnuPopup();
        MenuItem(form.FilterMnu, QStringLiteral("Společný"))->trigger();
        // The form is hidden and then destroyed at the end of the block, so the next one can have
        // the filter from the kept state alone.
        form.Hide();
    }
    TBrowserDlg form;
    // Shown directly and not through Open, which would set the index itself.
    form.Show(T, PeopleWizards(), Group, QString(), QString());
    EXPECT_EQ(form.FilterTemplate().Name, QStringLiteral("Společný"));
    EXPECT_EQ(form.FilterTemplate().Access, tacCommon);
    EXPECT_EQ(form.Filter(), QStringLiteral("\"Id\" > 6"));
    EXPECT_EQ(StatusPanel(form, 3), QStringLiteral(" Filtr: Společný (nad šest)  "));
    EXPECT_EQ(ShownIds(form), (QList<int>{7, 8}));
    // The quick filter comes back too, unnamed.
    form.IdaBrowser->ChangeIndex(QStringLiteral("ByName"));
    {
        // The inner block limits how long the dialog is answered; the previous hook is back before
        // the form is hidden.
        TValueAnswers answers({QStringLiteral("ab")});
        PressF2(form);
    }
    form.Hide();
    TBrowserDlg again;
    again.Show(T, PeopleWizards(), Group, QString(), QString());
    EXPECT_EQ(again.FilterTemplate().Name, QString());
    EXPECT_EQ(again.Filter(), QStringLiteral("Name like '%ab%' ignore case"));
    EXPECT_EQ(StatusPanel(again, 3), QStringLiteral(" Filtr:  (Jméno obsahuje ab)  "));
    // No index was chosen on this form, yet the rows are in order of name (1, 6, 4) and not of id
    // (1, 4, 6), so the sort index has come back together with the filter.
    EXPECT_EQ(ShownIds(again), (QList<int>{1, 6, 4}));
    again.Hide();
}

} // namespace

} // namespace browserfiltertest
