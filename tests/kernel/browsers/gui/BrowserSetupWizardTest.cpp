// The column setup wizard offscreen over the fields of a real table: rows in
// the order of a setup, the row commands, the warning for data that is no
// setup, the document it writes, and the wizard opened from the browser
// form's setup menu with the real template manager.
#include "kernel/browsers/gui/BrowserSetupWizardDlg.h"

#include "BrowserFormProbe.h"
#include "BrowserFormSupport.h"
#include "BrowserTemplatesWorld.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/browsers/gui/BrowserSetup.h"
#include "kernel/controls/CrTreeView.h"
#include "support/ShownMessages.h"

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace browsersetupwizardtest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
const QString Group = QStringLiteral("Lide");
// The order matters: the values index the wizard fields in Wizards() and the header sections of
// the browser in the last test. With no setup loaded they are also the row numbers of the wizard,
// so Druh is row 2.
enum { fId, fName, fKind, fBorn, fChanged, fCode, fAmount, fActive };

// The people's columns with the Boolean one never shown.
TWizardFields Wizards()
{
    TWizardFields w = PeopleWizards();
    w[fActive].Visible = wvNever;
    return w;
}

// A setup document: per field its position (and more when given).
QString Positions(const QList<std::pair<const char*, int>>& Fields)
{
    // Each field becomes an element under the setup root with one Position child. The empty string
    // only creates the element, so that the position can be hung on it. Visibility, width and the
    // rest stay out, which leaves the wizard to its defaults for them.
    const IXmlDocumentPtr doc = TXmlDocument::Create(BrowserSetupRoot);
    for (const auto& [name, position] : Fields)
        doc->DocumentElement()->WriteUniStr(u(name), QString())->WriteInteger(u("Position"), position);
    return doc->Text();
}

// Every test starts with a wizard that knows the fields but has no setup loaded yet. Most tests
// call LoadTemplateData first, since that is what fills the rows.
class BrowserSetupWizard : public BrowserTemplatesTest
{
protected:
    void SetUp() override
    {
        BrowserTemplatesTest::SetUp();
        Dlg = std::make_unique<TBrowserSetupWizardDlg>();
        Dlg->SetFields(T->GetFieldList(), Wizards());
    }
    void TearDown() override
    {
        // The dialog was given the table's field list, so it goes before the base class takes its
        // world down.
        Dlg.reset();
        BrowserTemplatesTest::TearDown();
    }
    // Column 1 holds the caption, so the list shows the row order as the user sees it. The other
    // columns are 0 visibility, 2 width, 3 alignment and 4 coding.
    QStringList Captions() const
    {
        QStringList out;
        for (int i = 0; i < Dlg->Rows().size(); ++i)
            out << Dlg->CellText(i, 1);
        return out;
    }
    std::unique_ptr<TBrowserSetupWizardDlg> Dlg;
};

TEST_F(BrowserSetupWizard, RowsFollowThePositionsAndColumnsNeverShownAreLeftOut)
{
    // The positions run against the field order on purpose: Amount 1, Name 2 and Id 3 become rows
    // 0 to 2. Active is named in the document too, yet gets no row because its visibility is
    // wvNever, so eight fields give seven rows.
    Dlg->LoadTemplateData(Positions({{"Amount", 1}, {"Name", 2}, {"Id", 3}, {"Active", 0}}));
    // Positioned fields first, the rest in field order after them.
    EXPECT_EQ(Captions(), (QStringList{u("Částka"), u("Jméno"), u("Číslo"), u("Druh"), u("Narozen"), u("Změněno"),
                                       u("Kód")}));
    // Defaults by type: a date 80, a date-time 130, a string of 30 the long width.
    EXPECT_EQ(Dlg->CellText(4, 2), u("80"));
    EXPECT_EQ(Dlg->CellText(5, 2), u("130"));
    EXPECT_EQ(Dlg->CellText(1, 2), u("200"));
    EXPECT_EQ(Dlg->CellText(0, 0), u("zobrazit"));
}

TEST_F(BrowserSetupWizard, ThinningStopsAtTenAndWideningAddsTen)
{
    const IXmlDocumentPtr doc = TXmlDocument::Create(BrowserSetupRoot);
    // Only the width of Id is given. It keeps its default place in row 0, and the other rows keep
    // their default widths.
    doc->DocumentElement()->WriteUniStr(u("Id"), QString())->WriteInteger(u("Width"), 15);
    Dlg->LoadTemplateData(doc->Text());
    Dlg->show();
    Dlg->LoadTemplateData(doc->Text());
    Dlg->SelectRows({0});
    ASSERT_EQ(Dlg->CellText(0, 2), u("15"));
    // Thinning 15 by a full ten would give 5, so the width is held at 10. The second call starts
    // on the limit and changes nothing, and widening then gives 20.
    Dlg->ThinMnu->trigger();
    EXPECT_EQ(Dlg->Rows()[0].Width, 10);
    Dlg->ThinMnu->trigger();
    EXPECT_EQ(Dlg->Rows()[0].Width, 10);
    Dlg->WideMnu->trigger();
    EXPECT_EQ(Dlg->Rows()[0].Width, 20);
    // Only the selected rows change.
    EXPECT_EQ(Dlg->Rows()[1].Width, 200);
    Dlg->hide();
}

TEST_F(BrowserSetupWizard, TheCodingColumnIsEmptyForPlainNumbersAndTogglesForCodedKinds)
{
    Dlg->LoadTemplateData(QString());
    ASSERT_EQ(Dlg->CellText(0, 1), u("Číslo"));
    EXPECT_EQ(Dlg->CellText(0, 4), QString());
    // Double clicking the empty coding cell must leave the value alone, because a plain number has
    // nothing to code.
    Dlg->CellDoubleClick(0, 4);
    EXPECT_FALSE(Dlg->Rows()[0].TrueValue);
    ASSERT_EQ(Dlg->CellText(2, 1), u("Druh"));
    EXPECT_EQ(Dlg->CellText(2, 4), u("kódovat"));
    // The cell text follows TrueValue: false reads "kódovat", true reads "nekódovat".
    Dlg->CellDoubleClick(2, 4);
    EXPECT_TRUE(Dlg->Rows()[2].TrueValue);
    EXPECT_EQ(Dlg->CellText(2, 4), u("nekódovat"));
    // The visibility and the alignment by double clicks.
    Dlg->CellDoubleClick(0, 0);
    EXPECT_EQ(Dlg->CellText(0, 0), u("skrýt"));
    // The text is compared with its earlier value, so the test does not depend on which alignment
    // comes first or next.
    const QString before = Dlg->CellText(0, 3);
    Dlg->CellDoubleClick(0, 3);
    EXPECT_NE(Dlg->CellText(0, 3), before);
}

TEST_F(BrowserSetupWizard, DataThatIsNoSetupIsReportedAndTheDefaultsShown)
{
    TShownMessages shown;
    // This is well-formed XML with a field and a position in it, so the message comes from the
    // wrong root element and not from a failed parse.
    Dlg->LoadTemplateData(u("<Filter><Id><Position>5</Position></Id></Filter>"));
    EXPECT_EQ(shown.Texts, QStringList{u("Chybná struktura dat")});
    EXPECT_EQ(Captions(), (QStringList{u("Číslo"), u("Jméno"), u("Druh"), u("Narozen"), u("Změněno"), u("Kód"),
                                       u("Částka")}));
    // A new, empty setup is no error.
    shown.Texts.clear();
    Dlg->LoadTemplateData(QString());
    EXPECT_TRUE(shown.Texts.isEmpty());
}

TEST_F(BrowserSetupWizard, TheWrittenDocumentNumbersThePositionsAndReadsBackInItsOrder)
{
    Dlg->LoadTemplateData(QString());
    Dlg->show();
    Dlg->LoadTemplateData(QString());
    Dlg->SelectRows({5, 6});
    // Rows 5 and 6 are Code and Amount. They move to the top together and keep their order between
    // themselves.
    Dlg->MoveSelected(0, false);
    EXPECT_EQ(Captions(), (QStringList{u("Kód"), u("Částka"), u("Číslo"), u("Jméno"), u("Druh"), u("Narozen"),
                                       u("Změněno")}));
    QString data;
    Dlg->GetTemplateData(data);
    const IXmlDocumentPtr doc = TXmlDocument::CreateFromXml(data);
    ASSERT_TRUE(doc && doc->DocumentElement());
    EXPECT_EQ(doc->DocumentElement()->Name(), BrowserSetupRoot);
    // Seven elements for eight fields, as Active has no row to write.
    ASSERT_EQ(doc->DocumentElement()->ChildCount(), 7);
    for (int i = 0; i < 7; ++i) {
        const IXmlNodePtr e = doc->DocumentElement()->GetChildNodes(i);
        // Positions count from 1 in row order, not field order: Code gets 1, Amount 2, Id 3 and
        // Changed 7.
        EXPECT_EQ(e->ReadInteger(u("Position"), 0, -1), i + 1) << e->Name().toStdString();
        EXPECT_FALSE(e->Find(u("Clip"))) << e->Name().toStdString();
        // These children are written for every row, even where the value is still the default.
        for (const char* child : {"Visible", "Caption", "Width", "Alignment", "TrueValue"})
            EXPECT_TRUE(e->Find(u(child))) << child;
    }
    EXPECT_FALSE(data.contains(u("<Active")));
    // A second dialog with the same fields holds nothing from the first, so equal rows can only
    // come from the document. Whole rows are compared, not just their order.
    TBrowserSetupWizardDlg again;
    again.SetFields(T->GetFieldList(), Wizards());
    again.LoadTemplateData(data);
    EXPECT_EQ(again.Rows(), Dlg->Rows());
    Dlg->hide();
}

TEST_F(BrowserSetupWizard, TheCaptionNamesANewSetup)
{
    Dlg->UpdateCaption();
    EXPECT_EQ(Dlg->windowTitle(), u("Tvorba nového nastavení seznamu"));
}

TEST_F(BrowserSetupWizard, TheSetupMenusItemOpensItAndTheBrowserTakesTheResult)
{
    // The wizard hook is shared by the whole program. The call hands back the one set before,
    // which is put back at the end so that other tests find it unchanged.
    const TBrowserSetupWizardRun previous = SetBrowserSetupWizard(nullptr);
    TBrowserSetupWizardDlg::Install();
    TBrowserDlg form;
    form.Show(T, Wizards(), Group, QString(), u("Lidé"));
    ASSERT_TRUE(form.isVisible());
    form.SetupMnuPopup();
    QAction* edit = form.SetupMnu->findChild<QAction*>(u("SetupEditMnu"));
    ASSERT_TRUE(edit);
    bool opened = false;
    // The callback has to be in place before the menu item is triggered, since the trigger does
    // not return until the modal wizard closes. The click on OK is what closes it.
    karbo::test::WhileModal<TBrowserSetupWizardDlg>([&](TBrowserSetupWizardDlg& d) {
        opened = true;
        EXPECT_EQ(d.windowTitle(), u("Tvorba nového nastavení seznamu"));
        // The name column hidden, then OK.
        d.SelectRows({1});
        d.HideMnu->trigger();
        d.OKBtn->click();
    });
    edit->trigger();
    // Without this flag the test could pass over a wizard that never opened, as the checks in the
    // callback would simply not run.
    EXPECT_TRUE(opened);
    EXPECT_TRUE(form.IdaBrowser->header()->isSectionHidden(fName));
    EXPECT_FALSE(form.IdaBrowser->header()->isSectionHidden(fId));
    // The result reaches the form's current setup as well as the visible header.
    EXPECT_TRUE(form.SetupTemplate().Data.contains(u("<Name>")));
    form.Hide();
    SetBrowserSetupWizard(previous);
}

} // namespace

} // namespace browsersetupwizardtest
