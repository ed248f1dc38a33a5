// The analysis wizard offscreen over the fields of a real table, and the
// browser form's analysis commands with the real template manager: the
// lists a recipe gives, moves between and within them, the checks of OK,
// recipes written and read again, the list menu's stored recipes and the
// page an analysis shows.
#include "kernel/browsers/gui/AnalyseWizardDlg.h"

#include "BrowserFormProbe.h"
#include "BrowserFormSupport.h"
#include "BrowserTemplatesWorld.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/HtmlReport.h"
#include "support/HtmlPages.h"
#include "support/ScriptedMessages.h"
#include "support/ShownMessages.h"

#include <QFile>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace analysewizardtest {

namespace {

using karbo::test::Column;
using karbo::test::MenuTexts;

// Decodes the literal as UTF-8, so Czech captions, field values and messages compare correctly
// with the program's strings.
QString u(const char* s) { return QString::fromUtf8(s); }

// The order here sets the FieldIndex of each field, so the enum below and Wizards() must follow
// it. Foto is the one blob, which the wizard never offers; Skryta is an ordinary integer that only
// its description hides.
const TidaFields Fields = MakeIdaFields({
    TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
    TidaField::Make("Obec", "", idaUniString, 30, fmData, "Obec"),
    TidaField::Make("Druh", "", idaInt32, 0, fmData, "Druh"),
    TidaField::Make("Datum", "", idaDate, 0, fmData, "Datum"),
    TidaField::Make("Castka", "", idaDouble, 0, fmData, "Škoda"),
    TidaField::Make("Foto", "", idaBlob, 0, fmData, "Foto"),
    TidaField::Make("Skryta", "", idaInt32, 0, fmData, "Skrytá"),
});
const TidaIndices Indices = MakeIdaIndices({TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false)});
// Positions in Fields, used both to index the descriptions and to read the expected lists.
enum { fId, fObec, fDruh, fDatum, fCastka, fFoto, fSkryta };

// Builds one description per field, in table order and under the same names. The Agregation values
// are the defaults an item gets when a recipe names the field without giving a way, so several
// expected results below rest on them.
TWizardFields Wizards()
{
    TWizardFields w{Column("Id"), Column("Obec"), Column("Druh"), Column("Datum"),
                    Column("Castka"), Column("Foto"), Column("Skryta")};
    w[fId].LinkIndex = QStringLiteral("ById");
    w[fId].DefaultIndex = true;
    w[fObec].Agregation = agList;
    w[fDruh].Agregation = agCase;
    w[fDatum].Agregation = agInterval;
    w[fCastka].Agregation = agSum;
    // Skryta has the same type as Druh, so this flag alone keeps it out of the wizard's lists.
    w[fSkryta].Visible = wvNever;
    return w;
}

// Reduces a list to its field positions, so that one comparison checks both membership and order.
QList<int> FieldsOf(const TAnalyseItems& Items)
{
    QList<int> out;
    for (const TAnalyseItem& i : Items)
        out << i.FieldIndex;
    return out;
}

// Gives each test a fresh dialog that already knows the fields. The dialog lives strictly inside
// the base fixture's set-up and tear-down, and no recipe is loaded until the test does it.
class AnalyseWizard : public BrowserTemplatesTest
{
protected:
    void SetUp() override
    {
        BrowserTemplatesTest::SetUp();
        Dlg = std::make_unique<TAnalyseWizardDlg>();
        Dlg->SetFields(Fields, Wizards());
    }
    void TearDown() override
    {
        Dlg.reset();
        BrowserTemplatesTest::TearDown();
    }
    // Brings the dialog's static row selection into the fixture under a short name; the rows are
    // positions in the tree, not field indexes.
    static void Select(TcrTreeView* Tree, const QList<int>& Rows) { TAnalyseWizardDlg::SelectRows(Tree, Rows); }
    std::unique_ptr<TAnalyseWizardDlg> Dlg;
};

TEST_F(AnalyseWizard, TheListsComeFromTheRecipeWithUnknownAndIneligibleFieldsLeftOut)
{
    // The grouping part mixes one usable field with Nic, which the table does not have, and Foto,
    // a blob. The summing part writes castka in lower case, so names must match regardless of
    // case, and the interval comes with a decimal comma.
    Dlg->LoadTemplateData(u("<Analyse><Agregate><Obec Sort=\"2\" Sum=\"True\" Interval=\"2,5\"/><Nic/>"
                            "<Foto/></Agregate><Sum><castka Sort=\"1\" Agregation=\"5\"/><Datum/></Sum></Analyse>"));
    // Of the three grouping entries just Obec is left; the other two are dropped without
    // disturbing its values.
    EXPECT_EQ(FieldsOf(Dlg->AgrItems()), QList<int>{fObec});
    EXPECT_EQ(Dlg->AgrItems()[0].Sort, sBackward);
    EXPECT_TRUE(Dlg->AgrItems()[0].Sum);
    EXPECT_DOUBLE_EQ(Dlg->AgrItems()[0].Interval, 2.5);
    // The chosen lists keep the recipe's order, not the table's: Castka at position 4 stands
    // before Datum at position 3.
    EXPECT_EQ(FieldsOf(Dlg->SumItems()), (QList<int>{fCastka, fDatum}));
    EXPECT_EQ(Dlg->SumItems()[0].Agregation, agAve);
    // Without the attribute the description's way.
    EXPECT_EQ(Dlg->SumItems()[1].Agregation, agInterval);
    // The rest, in field order; never the blob nor a column never shown.
    EXPECT_EQ(FieldsOf(Dlg->DbItems()), (QList<int>{fId, fDruh}));
    // A field the recipe does not mention also carries its description's way while it waits in the
    // first list.
    EXPECT_EQ(Dlg->DbItems()[1].Agregation, agCase);
    // The cells say it.
    EXPECT_EQ(Dlg->AgrTree->Text(Dlg->AgrTree->RootNode()->Children[0].get(), 0), u("sestupně"));
    // In the grouping tree column 0 shows the sorting, 1 the subtotal, 2 the field's caption and 3
    // the interval.
    EXPECT_EQ(Dlg->AgrTree->Text(Dlg->AgrTree->RootNode()->Children[0].get(), 1), u("Ano"));
    EXPECT_EQ(Dlg->AgrTree->Text(Dlg->AgrTree->RootNode()->Children[0].get(), 2), u("Obec"));
    // A list field has no interval to show.
    EXPECT_EQ(Dlg->AgrTree->Text(Dlg->AgrTree->RootNode()->Children[0].get(), 3), QString());
    EXPECT_EQ(Dlg->SumTree->Text(Dlg->SumTree->RootNode()->Children[0].get(), 2), u("průměr"));
    // An empty recipe: every eligible field waits in the first list.
    Dlg->LoadTemplateData(QString());
    // Loading replaces the earlier lists instead of adding to them, so Obec, Datum and Castka are
    // back in the first list and in field order.
    EXPECT_EQ(FieldsOf(Dlg->DbItems()), (QList<int>{fId, fObec, fDruh, fDatum, fCastka}));
    EXPECT_TRUE(Dlg->AgrItems().isEmpty());
}

TEST_F(AnalyseWizard, MovesBetweenListsKeepTheValuesAndSelectWhatFollows)
{
    Dlg->show();
    // Druh starts as a grouping field with non-default values, so that the moves below can show
    // whether its sorting and subtotal survive.
    Dlg->LoadTemplateData(u("<Analyse><Agregate><Druh Sort=\"1\" Sum=\"True\"/></Agregate><Sum/></Analyse>"));
    ASSERT_EQ(FieldsOf(Dlg->DbItems()), (QList<int>{fId, fObec, fDatum, fCastka}));
    // Rows 1 and 3 of Id, Obec, Datum, Castka are Obec and Castka, a selection with a gap between
    // its rows.
    Select(Dlg->DbTree, {1, 3});
    Dlg->SumAddBtn->click();
    EXPECT_EQ(FieldsOf(Dlg->SumItems()), (QList<int>{fObec, fCastka}));
    // The rows just moved are selected in the list that received them.
    EXPECT_EQ(TAnalyseWizardDlg::SelectedRows(Dlg->SumTree), (QList<int>{0, 1}));
    // The first list stands on the row that followed the first one taken.
    EXPECT_EQ(TAnalyseWizardDlg::SelectedRows(Dlg->DbTree), QList<int>{1});
    EXPECT_EQ(FieldsOf(Dlg->DbItems()), (QList<int>{fId, fDatum}));

    Select(Dlg->AgrTree, {0});
    Dlg->AgrDeleteBtn->click();
    // A field handed back goes to the end of the first list, not to its place in field order,
    // which is why Druh is then found at row 2.
    ASSERT_EQ(FieldsOf(Dlg->DbItems()), (QList<int>{fId, fDatum, fDruh}));
    // The values travel with the item: the sorting and subtotal read from the recipe are still
    // there in the first list, and again after the move back.
    EXPECT_EQ(Dlg->DbItems()[2].Sort, sForward);
    EXPECT_TRUE(Dlg->DbItems()[2].Sum);
    Select(Dlg->DbTree, {2});
    Dlg->AgrAddBtn->click();
    ASSERT_EQ(Dlg->AgrItems().size(), 1);
    EXPECT_EQ(Dlg->AgrItems()[0].Sort, sForward);
    EXPECT_TRUE(Dlg->AgrItems()[0].Sum);

    // Order buttons within a list.
    Select(Dlg->SumTree, {1});
    // Castka goes from row 1 to the top and stays selected. The Down click that follows therefore
    // moves Castka again without a new selection and restores the first order.
    Dlg->SumTopBtn->click();
    EXPECT_EQ(FieldsOf(Dlg->SumItems()), (QList<int>{fCastka, fObec}));
    Dlg->SumDownBtn->click();
    EXPECT_EQ(FieldsOf(Dlg->SumItems()), (QList<int>{fObec, fCastka}));
    EXPECT_EQ(TAnalyseWizardDlg::SelectedRows(Dlg->SumTree), QList<int>{1});
    Dlg->hide();
}

TEST_F(AnalyseWizard, OkNeedsARowInOneOfTheTwoLists)
{
    Dlg->show();
    Dlg->LoadTemplateData(QString());
    Dlg->UpdateTemplateMenu();
    // With an empty recipe both target lists are empty, so OK is off, and nothing is selected in
    // the first list, so there is nothing to add.
    EXPECT_FALSE(Dlg->OKBtn->isEnabled());
    EXPECT_FALSE(Dlg->AgrAddBtn->isEnabled());
    Select(Dlg->DbTree, {0});
    EXPECT_TRUE(Dlg->AgrAddBtn->isEnabled());
    // A single summed field is enough for OK; the grouping list is still empty here.
    Dlg->SumAddBtn->click();
    EXPECT_TRUE(Dlg->OKBtn->isEnabled());
    Dlg->hide();
}

TEST_F(AnalyseWizard, ASubtotalOnTheLastGroupingFieldIsQuestioned)
{
    Dlg->show();
    // Obec is the last grouping field and carries a subtotal. Both fields are sorted, so the check
    // for unsorted subtotals cannot be what stops OK.
    Dlg->LoadTemplateData(u("<Analyse><Agregate><Druh Sort=\"1\"/><Obec Sort=\"1\" Sum=\"True\"/></Agregate>"
                            "<Sum><Castka/></Sum></Analyse>"));
    TScriptedMessages answers;
    // The scripted answer is no: the flag stays, the dialog remains open and the row in question
    // is selected.
    answers.Script = {'N'};
    Dlg->OKBtn->click();
    EXPECT_TRUE(Dlg->isVisible());
    EXPECT_EQ(answers.Texts, QStringList{u("Poslední agregační položka je sumovaná automaticky!<br>Odebrat příznak?")});
    EXPECT_EQ(TAnalyseWizardDlg::SelectedRows(Dlg->AgrTree), QList<int>{1});
    EXPECT_TRUE(Dlg->AgrItems()[1].Sum);
    // Answering yes to the same question clears the flag, and the same click goes on to accept the
    // dialog.
    answers.Script = {'Y'};
    Dlg->OKBtn->click();
    EXPECT_FALSE(Dlg->AgrItems()[1].Sum);
    EXPECT_EQ(Dlg->result(), int(QDialog::Accepted));
}

TEST_F(AnalyseWizard, ASubtotalBelowAnUnsortedFieldIsRefusedWithItsRowSelected)
{
    Dlg->show();
    // Obec has a subtotal but no Sort attribute, which reads as unsorted. Datum stands last
    // without a subtotal, so the question about the last grouping field does not arise.
    Dlg->LoadTemplateData(u("<Analyse><Agregate><Druh Sort=\"1\"/><Obec Sum=\"True\"/><Datum Sort=\"1\"/></Agregate>"
                            "<Sum/></Analyse>"));
    TScriptedMessages answers;
    Dlg->OKBtn->click();
    EXPECT_TRUE(Dlg->isVisible());
    EXPECT_EQ(answers.Texts, QStringList{u("Všechny položky s mezisoučtem musejí být setříděné!")});
    EXPECT_EQ(TAnalyseWizardDlg::SelectedRows(Dlg->AgrTree), QList<int>{1});
    Dlg->hide();
}

TEST_F(AnalyseWizard, DoubleClicksCycleSortSubtotalAndSummingWay)
{
    Dlg->LoadTemplateData(u("<Analyse><Agregate><Obec/></Agregate><Sum><Castka/></Sum></Analyse>"));
    // Obec starts unsorted. Two double clicks on column 0 reach the backward order, and the third
    // returns to unsorted.
    Dlg->AgrCellDoubleClick(0, 0);
    Dlg->AgrCellDoubleClick(0, 0);
    EXPECT_EQ(Dlg->AgrItems()[0].Sort, sBackward);
    Dlg->AgrCellDoubleClick(0, 0);
    EXPECT_EQ(Dlg->AgrItems()[0].Sort, sUnsorted);
    Dlg->AgrCellDoubleClick(0, 1);
    EXPECT_TRUE(Dlg->AgrItems()[0].Sum);
    // A list field takes no interval: no editor, nothing changes.
    Dlg->AgrCellDoubleClick(0, 3);
    EXPECT_EQ(Dlg->AgrItems()[0].Interval, 0);
    // Castka starts with its description's agSum. Six steps lead to agList and the seventh is back
    // at agSum, so the cycle has seven ways.
    for (int i = 0; i < 6; ++i)
        Dlg->SumCellDoubleClick(0, 2);
    EXPECT_EQ(Dlg->SumItems()[0].Agregation, agList);
    Dlg->SumCellDoubleClick(0, 2);
    EXPECT_EQ(Dlg->SumItems()[0].Agregation, agSum);
}

TEST_F(AnalyseWizard, AWrittenRecipeReadsBackTheSame)
{
    // Each item has values that differ from its defaults, so an attribute lost in writing or
    // reading would show in the comparison.
    Dlg->LoadTemplateData(u("<Analyse><Agregate><Druh Sort=\"1\" Sum=\"True\"/><Datum Sort=\"2\" Interval=\"7.5\"/>"
                            "</Agregate><Sum><Castka Sort=\"2\" Agregation=\"4\"/><Obec Agregation=\"2\"/></Sum>"
                            "</Analyse>"));
    const TAnalyseItems agr = Dlg->AgrItems();
    const TAnalyseItems sum = Dlg->SumItems();
    QString data;
    Dlg->GetTemplateData(data);
    // A second dialog reads the text, so nothing left in the first one can hide a value that was
    // not written. It needs its fields before the recipe, because the recipe refers to them by
    // name.
    TAnalyseWizardDlg again;
    again.SetFields(Fields, Wizards());
    again.LoadTemplateData(data);
    EXPECT_EQ(again.AgrItems(), agr);
    EXPECT_EQ(again.SumItems(), sum);
    EXPECT_EQ(again.DbItems(), Dlg->DbItems());
    // The interval is written with a dot whatever the user's separator.
    EXPECT_TRUE(data.contains(u("Interval=\"7.5\""))) << data.toStdString();
}

TEST_F(AnalyseWizard, TheCaptionNamesTheTemplate)
{
    // No stored template has been chosen, so the caption ends with the words for a new setting in
    // place of a name.
    Dlg->UpdateCaption();
    EXPECT_EQ(Dlg->windowTitle(), u("Analýza databázových položek - nové nastavení"));
}

// The browser form's commands.
class BrowserAnalyse : public BrowserTemplatesTest
{
protected:
    void SetUp() override
    {
        BrowserTemplatesTest::SetUp();
        Table = World->OpenTable(u("Nehody"), Fields, Indices);
        ASSERT_TRUE(Table);
        std::vector<char> rec(size_t(Table->GetRecordSize()), 0);
        // Odd numbers go to Brno and even ones to Žďár, six each. The sums of Castka are
        // 10+30+50+70+90+110 = 360 and 20+40+60+80+100+120 = 420, the figures expected on the
        // page.
        for (int i = 1; i <= 12; ++i) {
            Table->SetValue(rec.data(), u("Id"), i);
            Table->SetValue(rec.data(), u("Obec"), i % 2 ? u("Brno") : u("Žďár"));
            Table->SetValue(rec.data(), u("Druh"), i % 3);
            Table->SetValue(rec.data(), u("Castka"), i * 10.0);
            ASSERT_TRUE(Table->RecordAdd(rec.data()));
            // One buffer serves all rows, so it is emptied after each one before new values are
            // set.
            Table->RecordNull(rec.data());
        }
    }
    void TearDown() override
    {
        // The table is released before the base fixture takes down the world that opened it.
        Table.reset();
        BrowserTemplatesTest::TearDown();
    }
    // Shows the form modeless, so the test goes on while it is open and has to hide it itself. A
    // failed ASSERT here returns from this helper only.
    void Open(TBrowserDlg& Form)
    {
        Form.Show(Table, Wizards(), u("Nehody"), QString(), u("Nehody"));
        ASSERT_TRUE(Form.isVisible());
    }
    IidaTablePtr Table;
    karbo::test::THtmlPagesScope Shown;
    // A reference into Shown, which must therefore be declared before it.
    QStringList& Pages = Shown.Pages;
};

TEST_F(BrowserAnalyse, TheWizardsRecipeIsAnalysedAndKeptAsTheLastOne)
{
    TBrowserDlg form;
    Open(form);
    // Set up before the trigger, because the command does not return until the modal wizard is
    // closed.
    karbo::test::WhileModal<TAnalyseWizardDlg>([](TAnalyseWizardDlg& d) {
        // Obec into the grouping fields, sorted; Castka summed.
        TAnalyseWizardDlg::SelectRows(d.DbTree, {1});
        d.AgrAddBtn->click();
        d.AgrCellDoubleClick(0, 0);
        // With Obec gone the first list is Id, Druh, Datum, Castka, so Castka is now row 3 and no
        // longer row 4.
        TAnalyseWizardDlg::SelectRows(d.DbTree, {3});
        d.SumAddBtn->click();
        d.OKBtn->click();
    });
    form.AnalyseMnu->trigger();
    ASSERT_EQ(Pages.size(), 1);
    EXPECT_TRUE(Pages[0].contains(u("<h1>Nehody - analýza</h1>"))) << Pages[0].toStdString();
    EXPECT_TRUE(Pages[0].contains(u("<b>Brno</b></td><th valign=\"top\" align=\"right\">6</th><td align=\"right\" "
                                    "valign=\"top\">360</td>")))
        << Pages[0].toStdString();
    EXPECT_TRUE(Pages[0].contains(u("<b>Žďár</b></td><th valign=\"top\" align=\"right\">6</th><td align=\"right\" "
                                    "valign=\"top\">420</td>")))
        << Pages[0].toStdString();
    // The recipe confirmed in the wizard is kept in the form as the current analysis template.
    EXPECT_TRUE(form.AnalyseTemplate().Data.contains(u("<Obec")));
    form.Hide();
}

TEST_F(BrowserAnalyse, TheListMenuOffersTheStoredRecipesAndRunsThem)
{
    const QString recipe = u("<Analyse><Agregate><Druh Sort=\"1\"/></Agregate><Sum><Castka/></Sum></Analyse>");
    ASSERT_TRUE(World->Templates()->Write(tmAnalyse, u("Nehody"), tacCommon, u("Podle druhu"), recipe, false));
    ASSERT_TRUE(World->Templates()->Write(tmAnalyse, u("Nehody"), tacPrivate, u("Moje"), recipe, false));
    TBrowserDlg form;
    Open(form);
    // The menu is prepared twice on purpose: the exact list below would show entries doubled if
    // the second call did not replace those of the first.
    form.ListMnuPopup();
    form.ListMnuPopup();
    EXPECT_EQ(MenuTexts(form.ListMnu), (QStringList{u("Výpis sestavy"), u("-"), u("Podle druhu"), u("-"), u("Moje"),
                                                    u("-"), u("Analýza položek ..."), u("-"),
                                                    u("Očíslovat záznamy")}));
    QAction* common = karbo::test::MenuItem(form.ListMnu, u("Podle druhu"));
    ASSERT_TRUE(common);
    // The number in the object name counts within its own group, so the first common and the first
    // private recipe both end in 0.
    EXPECT_EQ(common->objectName(), u("AnalayseTemplatePublic0"));
    EXPECT_EQ(karbo::test::MenuItem(form.ListMnu, u("Moje"))->objectName(), u("AnalayseTemplatePrivate0"));
    common->trigger();
    ASSERT_EQ(Pages.size(), 1);
    EXPECT_TRUE(Pages[0].contains(u("<h1>Nehody - Podle druhu</h1>")));
    // The closing row of the page counts all 12 records, whatever their Druh.
    EXPECT_TRUE(Pages[0].contains(u("colspan=\"1\"><b>&#931;</b></th><th valign=\"top\" align=\"right\">12</th>")))
        << Pages[0].toStdString();
    // Recipes run from the menu do not become the last one.
    EXPECT_TRUE(form.AnalyseTemplate().Name.isEmpty());

    // The recipe disappears from the store while its menu entry remains. Triggering the entry
    // reads the store again, so the result is a message and no second page.
    ASSERT_TRUE(World->Templates()->Delete(tmAnalyse, u("Nehody"), tacPrivate, u("Moje")));
    TShownMessages shown;
    karbo::test::MenuItem(form.ListMnu, u("Moje"))->trigger();
    EXPECT_EQ(shown.Texts, QStringList{u("Chyba při čtení záznamu šablony Moje")});
    EXPECT_EQ(Pages.size(), 1);
    form.Hide();
}

} // namespace

} // namespace analysewizardtest
